// GdiPlus: the program's object layer over the flat API of gdiplus.dll. Each
// GDI+ object (graphics, path, region, matrix, brush, pen, line cap, font
// family, font, string format, image, bitmap) is owned by one wrapper object
// and used through a counted interface named IGP...; the last reference frees
// the native object. Statuses are returned, never raised; getters return 0
// (or their stated initial value) when GDI+ fails; only misuse (an empty
// array, a nil object where one is required) raises the assertion failure.
//
// GDI+ starts with the first unit that includes this header and shuts down
// after the static objects of the last one are gone; the shared cached
// objects (generic font families and string formats, the standard encoders)
// are released just before.
//
// The operations of an interface are written as non-virtual members over the
// interface's native handle (GetNativeHandle): each interface has exactly one
// implementing class, so a virtual slot per operation would add nothing.
#pragma once

#include "gdiplus/win/GdiPlusHelpers.h"

// These names are declared ahead because the interfaces refer to one another in a circle: a path
// takes a graphics and a pen, while a graphics takes paths and pens. Signatures that pass counted
// pointers need no more than the name, so the full definitions can follow in an order that suits
// the reader.
struct IGPGraphics;
struct IGPGraphicsPath;
struct IGPRegion;
struct IGPMatrix;
struct IGPBrush;
struct IGPPen;
struct IGPCustomLineCap;
struct IGPFontFamily;
struct IGPFont;
struct IGPStringFormat;
struct IGPImage;
struct IGPBitmap;
struct IGPImageFormat;
struct IGPEncoderParameters;
struct IGPColorPalette;
struct IGPPropertyItem;
struct IGPBlend;
struct IGPColorBlend;
struct IGPPathData;

template <class I>
using TGPPtr = TIntfPtr<I>;

// ---------------------------------------------------------------------------
// Start-up and shut-down, counted over the units that include this header.
class TGdiplusStartup {
public:
    // Start-up is counted up here and counted down in the destructor, so the object's lifetime
    // stands for its unit's need of GDI+. The first count starts the library and the last one
    // removed shuts it down.
    TGdiplusStartup();
    ~TGdiplusStartup();
    // A copy would run the destructor without a matching constructor. The count would then reach
    // zero while units still hold native objects, so copying and assignment are ruled out.
    TGdiplusStartup(const TGdiplusStartup&) = delete;
    TGdiplusStartup& operator=(const TGdiplusStartup&) = delete;
};
// The keyword static gives each including unit its own object. Within a unit, static objects are
// built in the order of their definitions and destroyed in reverse, so a static that holds a GDI+
// object and is defined after the include is built after start-up and gone before this count is
// given back. Keep such definitions below the include.
static TGdiplusStartup GdiplusStartupOfThisUnit;

// ---------------------------------------------------------------------------
// The base of every wrapper with a native object.

struct IGdiplusBase : virtual IInterface {
    // The virtual inheritance is needed here. A solid brush reaches this interface twice, through
    // TGPBrush and through IGPSolidBrush; with one shared base subobject, the single override in
    // TGdiplusBase answers for both paths. The price is that a pointer to a virtual base cannot be
    // turned into a derived one by static_cast.
    static constexpr TGUID IID = StringToGUIDConst("{992B5C41-2AE7-4213-A3B9-07B9A4D334B9}");
    // The native GDI+ object; null when its creation failed.
    virtual void* GetNativeHandle() const = 0;
    // Replaces the native object without freeing the old one.
    virtual void SetNativeHandle(void* Value) = 0;
};

// Declared for the optional arguments that take them; no class of the
// program implements them, so they are always passed as nil.
struct IGPFontCollection : virtual IGdiplusBase {
    // No operation is added: the inherited native handle is all that a call taking a font
    // collection could hand to GDI+.
    static constexpr TGUID IID = StringToGUIDConst("{1FD98EB1-570B-41CA-8F17-EFBA9C19F940}");
};
// Stands for GDI+'s colour adjustments when an image is drawn. Passing nil draws the image with
// its colours as they are.
struct IGPImageAttributes : virtual IGdiplusBase {
    static constexpr TGUID IID = StringToGUIDConst("{5032E337-A066-461E-8ABE-CB918EA7FDA3}");
};

// Instance memory comes from GDI+'s allocator. A new object has no reference:
// hand it to a TIntfPtr at once.
class TGdiplusBase : public TInterfacedObject, public virtual IGdiplusBase {
public:
    // The wrapper classes below repeat this override with their own name. A new class that leaves
    // it out reports the name of its parent.
    String ClassName() const override { return u"TGdiplusBase"; }
    // The handle is untyped, so the compiler cannot check the cast to GDI+'s own pointer type. A
    // wrapper must therefore hold the native kind that its interface works on: a pen handle in a
    // matrix object would reach GDI+ unnoticed.
    void* GetNativeHandle() const override { return FNativeHandle; }
    // The destructor can see just the handle held at the end. Whoever replaces one must first have
    // freed the previous object or handed it to another owner.
    void SetNativeHandle(void* Value) override { FNativeHandle = Value; }
    // Classes derived from this one inherit both operators. Since instance memory belongs to
    // GDI+'s allocator, a wrapper must be created after start-up and destroyed before shut-down.
    // The plain data objects, such as TGPPathData and TGPBlend, derive from TInterfacedObject
    // directly and do not get their memory this way.
    static void* operator new(size_t Size);
    // Must stay the counterpart of operator new above: a block from GDI+'s allocator cannot be
    // returned to the C++ heap, nor the other way round.
    static void operator delete(void* P) noexcept;
    // A delete through TObject gives the memory back to GDI+ too.
    TDeallocator InstanceDeallocator() const override { return &TGdiplusBase::operator delete; }

protected:
    // For constructors that make the native object in their own body. Until they store one, the
    // wrapper counts as having no native object.
    TGdiplusBase() = default;
    // Adopts the object without copying it. The handle must have no other owner, because it would
    // then be freed twice. Being protected, this form is reached through derived constructors,
    // whose typed parameters make sure of the native kind.
    explicit TGdiplusBase(void* NativeHandle) : FNativeHandle(NativeHandle) {}
    // Answers a query for an interface by its identifier. A class that adds an interface overrides
    // this as well; without an override of its own, a new class could not be queried for the
    // interface it adds.
    bool GetInterface(const TGUID& IID, void** Obj) override;

    // Null from the outset, so a constructor whose GDI+ call fails needs no extra step to keep the
    // promise made at GetNativeHandle.
    void* FNativeHandle = nullptr;
};

// ---------------------------------------------------------------------------
// Matrices

struct IGPMatrix : virtual IGdiplusBase {
    // An affine transform of six numbers, applied to points as rows: x' = x*M11 + y*M21 + DX and
    // y' = x*M12 + y*M22 + DY. With the elements (2, 0, 0, 3, 10, 20) the point (1, 1) goes to (2
    // + 10, 3 + 20) = (12, 23).
    static constexpr TGUID IID = StringToGUIDConst("{9878EC54-C06D-42CB-9D1E-F4B43209BE18}");
    // Check the status before using Elements: it is the only sign that the six numbers were really
    // read.
    TGPStatus GetMatrixElements(TGPMatrixElements& Elements);
    TGPStatus SetMatrixElements(const TGPMatrixElements& Elements);
    // The fifth element, DX. A result of 0 can mean either no shift or a failed call; where the
    // difference matters, use GetMatrixElements, which gives a status.
    Single GetOffsetX();
    Single GetOffsetY();
    // A matrix can be undone when M11*M22 - M12*M21 is not 0. A scale of (0, 1) gives 0*1 - 0*0 =
    // 0, since it flattens the plane onto a line. A failed call also reads as false.
    bool IsMatrixInvertible();
    bool IsMatrixIdentity();
    // The copy has a native matrix of its own, so later changes to one do not show in the other.
    TGPPtr<IGPMatrix> Clone();
    // Back to the identity (1, 0, 0, 1, 0, 0).
    TGPStatus Reset();
    // Replaces the whole transform. To combine with what is already there, use MultiplyMatrix or
    // one of the step methods.
    TGPStatus SetMatrixElements(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY);
    // Order 0 prepends, 1 appends.
    TGPStatus MultiplyMatrix(const TGPPtr<IGPMatrix>& Matrix, Integer Order = 0);
    // Order decides which step a point meets first: 0 puts the new step before the existing ones,
    // 1 after them. On a matrix that doubles, a shift of (10, 0) sends the point (0, 0) to (20, 0)
    // with Order 0, as the shift is doubled too, and to (10, 0) with Order 1.
    TGPStatus TranslateMatrix(Single OffsetX, Single OffsetY, Integer Order = 0);
    // A factor of 0 makes the matrix impossible to invert, and a negative one mirrors the axis.
    TGPStatus ScaleMatrix(Single ScaleX, Single ScaleY, Integer Order = 0);
    // Angle is in degrees. Positive values turn clockwise on GDI+'s usual axes, where y grows
    // downwards.
    TGPStatus RotateMatrix(Single Angle, Integer Order = 0);
    // A rotation about Center: three steps, all in Order; the last status.
    TGPStatus RotateAt(Single Angle, const TGPPointF& Center, Integer Order = 0);
    // Slants the axes: x' = x + ShearX*y and y' = y + ShearY*x. A shear of (1, 0) moves (0, 10) to
    // (10, 10) and leaves points on the x axis in place.
    TGPStatus ShearMatrix(Single ShearX, Single ShearY, Integer Order = 0);
    // Works in place, so clone first if the forward transform is needed as well. A matrix without
    // an inverse gives an error status; IsMatrixInvertible tells beforehand.
    TGPStatus InvertMatrix();
    // In place.
    TGPStatus TransformPoint(TGPPointF& Point);
    // The result is stored in whole numbers, so fractions are lost. For a chain of transforms,
    // combine the matrices or use the real form, or the rounding adds up.
    TGPStatus TransformPointI(TGPPoint& Point);
    // Overwrites the caller's array, which must not be empty. One call for many points saves a
    // trip into GDI+ for each of them.
    TGPStatus TransformPoints(std::span<TGPPointF> Points);
    TGPStatus TransformPointsI(std::span<TGPPoint> Points);
    // Treats the point as a direction and leaves out the shift. With the elements (2, 0, 0, 2, 10,
    // 10) the vector (3, 4) becomes (6, 8), where TransformPoint would give (16, 18). Use it for
    // sizes and distances.
    TGPStatus VectorTransformPoint(TGPPointF& Point);
    TGPStatus VectorTransformPointI(TGPPoint& Point);
    TGPStatus VectorTransformPoints(std::span<TGPPointF> Points);
    TGPStatus VectorTransformPointsI(std::span<TGPPoint> Points);
    // False may also mean that the comparison itself failed, so it is no proof that the elements
    // differ.
    bool Equals(const TGPPtr<IGPMatrix>& Matrix);
};

// Shows the pattern of the wrapper classes: the class deals with the native object's life (making,
// adopting and freeing it), its name and the interface query, while the operations come from the
// interface it inherits. Add a new operation to the interface, not here.
class TGPMatrix : public TGdiplusBase, public virtual IGPMatrix {
public:
    TGPMatrix();  // the identity
    TGPMatrix(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY);
    // The matrix that maps Rect onto the parallelogram.
    TGPMatrix(const TGPRectF& Rect, const TGPPlgPointsF& DstPlg);
    // The three points of DstPlg are where the upper left, upper right and lower left corners of
    // Rect go; the fourth corner follows from them. A rectangle (0, 0, 10, 10) sent to (0, 0),
    // (20, 0) and (0, 30) gives a scale of 2 across and 3 down.
    TGPMatrix(const TGPRect& Rect, const TGPPlgPoints& DstPlg);
    // Takes over a native matrix.
    explicit TGPMatrix(Gdiplus::GpMatrix* NativeMatrix) : TGdiplusBase(NativeMatrix) {}
    // GDI+ has a separate delete function for each kind of object, which is why the kinds of
    // wrapper have destructors of their own and the common base does not free the handle.
    ~TGPMatrix() override;
    String ClassName() const override { return u"TGPMatrix"; }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// Paths

struct IGPPathData : virtual IInterface {
    // Two parallel arrays: the type at an index says how the point at that index is reached. In
    // GDI+ the low bits mean 0 for the start of a figure, 1 for the end of a line and 3 for a
    // Bezier point, and 0x80 marks the last point of a closed figure. A triangle thus has the
    // types 0, 1 and 0x81. There is no native object behind this, so it derives from IInterface
    // directly.
    static constexpr TGUID IID = StringToGUIDConst("{F86BDD9F-C805-4ACE-807B-DBDE45DF5667}");
    virtual Integer GetCount() const = 0;
    // Changing the count can move the arrays in memory. Addresses obtained earlier from GetPoints,
    // GetTypes or GetNativePathData must not be used afterwards.
    virtual void SetCount(Integer Value) = 0;
    virtual TGPPointF GetPoint(Integer Index) const = 0;
    virtual Byte GetType(Integer Index) const = 0;
    // Direct access for filling or reading many points at once; the address is good while the
    // object lives and its count stays unchanged.
    virtual TGPPointF* GetPoints() = 0;
    virtual Byte* GetTypes() = 0;
    // The record GDI+ fills: count, address of the points, address of the types.
    virtual void* GetNativePathData() = 0;
};

class TGPPathData : public TInterfacedObject, public virtual IGPPathData {
public:
    // Count fixes the length of both arrays before GDI+ writes into them, so it must be at least
    // the number of points of the path to be read.
    explicit TGPPathData(Integer Count);
    String ClassName() const override { return u"TGPPathData"; }
    Integer GetCount() const override { return static_cast<Integer>(FPoints.size()); }
    // GetCount looks at the points alone. The types have to be resized in the same step, or
    // GetType would read past the end of its array.
    void SetCount(Integer Value) override;
    // The caller keeps Index between 0 and GetCount() - 1; the vector's operator[] makes no check.
    TGPPointF GetPoint(Integer Index) const override { return FPoints[static_cast<size_t>(Index)]; }
    Byte GetType(Integer Index) const override { return FTypes[static_cast<size_t>(Index)]; }
    TGPPointF* GetPoints() override { return FPoints.data(); }
    Byte* GetTypes() override { return FTypes.data(); }
    // The record holds the addresses of the two vectors, which SetCount may move. Ask for it again
    // after a change of the count instead of keeping the old pointer.
    void* GetNativePathData() override;

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;

private:
    std::vector<TGPPointF> FPoints;
    std::vector<Byte> FTypes;
    // Has the layout of GDI+'s own path data record: an INT, then the address of the points, then
    // that of the types. Since the record is passed as an untyped pointer, a change of order or
    // type here would not be noticed by the compiler.
    struct {
        INT Count;
        TGPPointF* Points;
        Byte* Types;
    } FNative{};
};

struct IGPGraphicsPath : virtual IGdiplusBase {
    static constexpr TGUID IID = StringToGUIDConst("{123B028F-102F-4082-8CD7-28CCC1828508}");
    // With the alternate mode, an area enclosed an even number of times stays unfilled: a
    // rectangle inside another leaves a hole. With the winding mode, the direction of the figures
    // decides. A failed call reads as 0, which is the alternate mode.
    TGPFillMode GetPathFillMode();
    TGPStatus SetPathFillMode(TGPFillMode FillMode);
    // Fetches points and types together, so the two belong to the same state of the path.
    TGPStatus GetPathData(TGPPtr<IGPPathData>& Data);
    // Counts stored points, not shapes. A Bezier curve adds three points after its start, so an
    // ellipse, stored as four curves, takes 1 + 4*3 = 13.
    Integer GetPointCount();
    // In step with GetPathPoints: the same index in both arrays describes the same point.
    TGPPtr<IGPArray<Byte>> GetPathTypes();
    TGPPtr<IGPArray<TGPPointF>> GetPathPoints();
    // Coordinates come back as whole numbers, so a path rebuilt from them may differ slightly from
    // this one.
    TGPPtr<IGPArray<TGPPoint>> GetPathPointsI();
    // Hands the copy out through Path and returns a status, unlike the Clone members of the other
    // interfaces, which return the copy itself.
    TGPStatus Clone(TGPPtr<IGPGraphicsPath>& Path);
    // Removes the points and also sets the fill mode back to alternate. Set a winding mode again
    // before the path is reused.
    TGPStatus ResetPath();
    // The next segment starts a new figure without a joining line. The current figure stays open,
    // so stroking draws no closing edge for it.
    TGPStatus StartPathFigure();
    // Adds a line from the last point back to the first one of the current figure. Closing joins
    // the two ends with the pen's line join, where merely drawing back to the start would leave
    // two line caps.
    TGPStatus ClosePathFigure();
    TGPStatus ClosePathFigures();
    // Marks the last point, so that a path can be divided into sections. Markers do not change
    // what is drawn.
    TGPStatus SetPathMarker();
    TGPStatus ClearPathMarkers();
    // Reverses the order of the points. The outline looks the same, but start and end caps change
    // places, a dash pattern runs from the other end, and the direction used by the winding fill
    // mode is turned round.
    TGPStatus ReversePath();
    // This is the point from which a segment added to an open figure would be joined.
    TGPStatus GetPathLastPoint(TGPPointF& Point);
    TGPStatus AddPathLine(const TGPPointF& Pt1, const TGPPointF& Pt2);
    TGPStatus AddPathLine(Single X1, Single Y1, Single X2, Single Y2);
    TGPStatus AddPathLineI(const TGPPoint& Pt1, const TGPPoint& Pt2);
    TGPStatus AddPathLineI(Integer X1, Integer Y1, Integer X2, Integer Y2);
    // A run of connected lines: n points give n - 1 segments. The run is not closed; use
    // AddPathPolygon for that.
    TGPStatus AddPathLine2(std::span<const TGPPointF> Points);
    TGPStatus AddPathLine2I(std::span<const TGPPoint> Points);
    // Rect bounds the whole ellipse of which the arc is a part. Angles are in degrees, clockwise
    // from the positive x axis. In (0, 0, 100, 100) a start of 0 and a sweep of 90 run from (100,
    // 50) to (50, 100). A negative sweep goes the other way.
    TGPStatus AddPathArc(const TGPRectF& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus AddPathArc(Single X, Single Y, Single Width, Single Height, Single StartAngle, Single SweepAngle);
    TGPStatus AddPathArcI(const TGPRect& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus AddPathArcI(Integer X, Integer Y, Integer Width, Integer Height, Single StartAngle, Single SweepAngle);
    // Pt1 and Pt4 are the ends of the curve; Pt2 and Pt3 pull it towards them and in general do
    // not lie on it.
    TGPStatus AddPathBezier(const TGPPointF& Pt1, const TGPPointF& Pt2, const TGPPointF& Pt3, const TGPPointF& Pt4);
    TGPStatus AddPathBezier(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4, Single Y4);
    TGPStatus AddPathBezierI(const TGPPoint& Pt1, const TGPPoint& Pt2, const TGPPoint& Pt3, const TGPPoint& Pt4);
    TGPStatus AddPathBezierI(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
                             Integer Y4);
    // The curves share their end points, so the array must hold 3*n + 1 points. Seven points give
    // two curves, 0 to 3 and 3 to 6; six points do not fit the scheme and GDI+ refuses them.
    TGPStatus AddPathBeziers(std::span<const TGPPointF> Points);
    TGPStatus AddPathBeziersI(std::span<const TGPPoint> Points);
    // A cardinal spline that passes through the given points, with GDI+'s default tension of 0.5.
    TGPStatus AddPathCurve(std::span<const TGPPointF> Points);
    // Tension 0 gives straight lines between the points; larger values make the curve rounder.
    TGPStatus AddPathCurve2(std::span<const TGPPointF> Points, Single Tension);
    // Adds part of the spline: Offset is the index of the first point used and NumberOfSegments
    // the number of stretches from there. With five points, an offset of 1 and 2 segments run from
    // point 1 to point 3. The neighbours outside the part still shape its ends. The sum of offset
    // and segments must stay below the number of points.
    TGPStatus AddPathCurve3(std::span<const TGPPointF> Points, Integer Offset, Integer NumberOfSegments,
                            Single Tension);
    TGPStatus AddPathCurveI(std::span<const TGPPoint> Points);
    TGPStatus AddPathCurve2I(std::span<const TGPPoint> Points, Single Tension);
    TGPStatus AddPathCurve3I(std::span<const TGPPoint> Points, Integer Offset, Integer NumberOfSegments,
                             Single Tension);
    // Like AddPathCurve, but the last point is joined to the first by a further stretch of curve.
    // The first point need not be repeated.
    TGPStatus AddPathClosedCurve(std::span<const TGPPointF> Points);
    TGPStatus AddPathClosedCurve2(std::span<const TGPPointF> Points, Single Tension);
    TGPStatus AddPathClosedCurveI(std::span<const TGPPoint> Points);
    TGPStatus AddPathClosedCurve2I(std::span<const TGPPoint> Points, Single Tension);
    // A closed figure, so no line joins it to what was added before.
    TGPStatus AddPathRectangle(const TGPRectF& Rect);
    TGPStatus AddPathRectangleI(const TGPRect& Rect);
    TGPStatus AddPathRectangles(std::span<const TGPRectF> Rects);
    TGPStatus AddPathRectanglesI(std::span<const TGPRect> Rects);
    TGPStatus AddPathEllipse(const TGPRectF& Rect);
    TGPStatus AddPathEllipse(Single X, Single Y, Single Width, Single Height);
    TGPStatus AddPathEllipseI(const TGPRect& Rect);
    TGPStatus AddPathEllipseI(Integer X, Integer Y, Integer Width, Integer Height);
    // An arc together with the two lines from its ends to the centre of the ellipse, closed as one
    // figure. The angles work as in AddPathArc.
    TGPStatus AddPathPie(const TGPRectF& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus AddPathPie(Single X, Single Y, Single Width, Single Height, Single StartAngle, Single SweepAngle);
    TGPStatus AddPathPieI(const TGPRect& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus AddPathPieI(Integer X, Integer Y, Integer Width, Integer Height, Single StartAngle, Single SweepAngle);
    // Closes itself: the last point is joined to the first without the first being given twice.
    TGPStatus AddPathPolygon(std::span<const TGPPointF> Points);
    TGPStatus AddPathPolygonI(std::span<const TGPPoint> Points);
    // With Connect true, the first added figure continues the last one here through a joining
    // line. That needs both figures to be open; otherwise the added path keeps its own figures.
    TGPStatus AddPathPath(const TGPPtr<IGPGraphicsPath>& AddingPath, bool Connect);
    // Glyph outlines; Format may be nil.
    TGPStatus AddPathString(const String& Text, const TGPPtr<IGPFontFamily>& Family, TGPFontStyle Style,
                            Single EmSize, const TGPRectF& LayoutRect, const TGPPtr<IGPStringFormat>& Format);
    // The text starts at Origin and has no rectangle to wrap or be cut at. EmSize is measured in
    // the path's own units, not in points: at 96 dots per inch, text of 12 points needs an EmSize
    // of 16 when one unit is one pixel.
    TGPStatus AddPathString(const String& Text, const TGPPtr<IGPFontFamily>& Family, TGPFontStyle Style,
                            Single EmSize, const TGPPointF& Origin, const TGPPtr<IGPStringFormat>& Format);
    TGPStatus AddPathStringI(const String& Text, const TGPPtr<IGPFontFamily>& Family, TGPFontStyle Style,
                             Single EmSize, const TGPRect& LayoutRect, const TGPPtr<IGPStringFormat>& Format);
    TGPStatus AddPathStringI(const String& Text, const TGPPtr<IGPFontFamily>& Family, TGPFontStyle Style,
                             Single EmSize, const TGPPoint& Origin, const TGPPtr<IGPStringFormat>& Format);
    // A nil matrix leaves the path as it is.
    TGPStatus TransformPath(const TGPPtr<IGPMatrix>& Matrix);
    // Matrix and pen may be nil.
    TGPStatus GetPathWorldBounds(TGPRectF& Bounds, const TGPPtr<IGPMatrix>& Matrix = nullptr,
                                 const TGPPtr<IGPPen>& Pen = nullptr);
    // With a pen, the bounds make room for the stroke, including its caps and mitred corners, and
    // may be larger than what is drawn. Without one they enclose the bare outline.
    TGPStatus GetPathWorldBoundsI(TGPRect& Bounds, const TGPPtr<IGPMatrix>& Matrix = nullptr,
                                  const TGPPtr<IGPPen>& Pen = nullptr);
    // Replaces curves by short lines. Flatness is the largest distance allowed between a curve and
    // its lines, so a smaller value gives more points. If a matrix is given it is applied first;
    // flatten after scaling up, or the lines become visible.
    TGPStatus FlattenPath(const TGPPtr<IGPMatrix>& Matrix = nullptr, Single Flatness = 0.25f);
    // The lines FlattenPath gives, for a path of many small curves (glyph
    // outlines): GDI+ is called once for all of them, not once a curve.
    TGPStatus FlattenManyCurves(Single Flatness = 0.25f);
    // Replaces the path by the outline of the stroke that Pen would draw along it, so filling the
    // result covers what stroking covered. The original line is lost; clone the path first if it
    // is still needed.
    TGPStatus WidenPath(const TGPPtr<IGPPen>& Pen, const TGPPtr<IGPMatrix>& Matrix = nullptr, Single Flatness = 0.25f);
    // Replaces the path by an outline of its filled area, meant to be filled in the winding mode.
    // Curves are turned into lines as in FlattenPath.
    TGPStatus WindingModeOutline(const TGPPtr<IGPMatrix>& Matrix = nullptr, Single Flatness = 0.25f);
    // Bends the path so that SrcRect lands on DestPoints. Three points describe a parallelogram
    // and four a free quadrilateral; GDI+ takes no other number. WarpMode 0 is perspective and 1
    // bilinear. Curves become lines in the process.
    TGPStatus WarpPath(std::span<const TGPPointF> DestPoints, const TGPRectF& SrcRect,
                       const TGPPtr<IGPMatrix>& Matrix = nullptr, Integer WarpMode = 0, Single Flatness = 0.25f);
    // Graphics and pen may be nil.
    bool IsVisiblePathPoint(Single X, Single Y, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    // Asks whether the point lies in the filled area, according to the path's fill mode. A
    // graphics brings in its transforms; without one the test is made in the path's own
    // coordinates. A failed call reads as false.
    bool IsVisiblePathPoint(const TGPPointF& Point, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisiblePathPointI(Integer X, Integer Y, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisiblePathPointI(const TGPPoint& Point, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    // Asks whether the point lies on the stroke that Pen would draw, so the pen's width counts.
    // For a vertical line at x = 10 and a pen of width 4, the stroke covers 8 to 12: a point at x
    // = 11 is on it and one at x = 13 is not.
    bool IsOutlineVisiblePathPoint(Single X, Single Y, const TGPPtr<IGPPen>& Pen,
                                   const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsOutlineVisiblePathPoint(const TGPPointF& Point, const TGPPtr<IGPPen>& Pen,
                                   const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsOutlineVisiblePathPointI(Integer X, Integer Y, const TGPPtr<IGPPen>& Pen,
                                    const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsOutlineVisiblePathPointI(const TGPPoint& Point, const TGPPtr<IGPPen>& Pen,
                                    const TGPPtr<IGPGraphics>& Graphics = nullptr);
};

class TGPGraphicsPath : public TGdiplusBase, public virtual IGPGraphicsPath {
public:
    // Starts with no points. The default mode is the same one that ResetPath returns to.
    explicit TGPGraphicsPath(TGPFillMode FillMode = FillModeAlternate);
    // Both arrays non-empty and of one length.
    TGPGraphicsPath(std::span<const TGPPointF> Points, std::span<const Byte> Types,
                    TGPFillMode FillMode = FillModeAlternate);
    TGPGraphicsPath(std::span<const TGPPoint> Points, std::span<const Byte> Types,
                    TGPFillMode FillMode = FillModeAlternate);
    // The wrapper becomes the owner of NativePath and frees it with the last reference, so the
    // caller must not delete it as well.
    explicit TGPGraphicsPath(Gdiplus::GpPath* NativePath) : TGdiplusBase(NativePath) {}
    ~TGPGraphicsPath() override;
    String ClassName() const override { return u"TGPGraphicsPath"; }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// Regions

struct IGPRegion : virtual IGdiplusBase {
    // An area that the combining methods change in place. Take a region covering 0 to 10 along a
    // line and an argument covering 5 to 15: Intersect leaves 5 to 10, Union 0 to 15, Xor 0 to 5
    // and 10 to 15, Exclude 0 to 5, and Complement 10 to 15.
    static constexpr TGUID IID = StringToGUIDConst("{E9C59DD7-9EBD-4F4A-AFD4-AE1DEA66B348}");
    TGPPtr<IGPRegion> Clone();
    // The whole plane. It is the right start for cutting down with Intersect or Exclude.
    TGPStatus MakeInfinite();
    // Call this before collecting areas with Union. A region made by the default constructor is
    // infinite, and a union with the whole plane stays the whole plane.
    TGPStatus MakeEmpty();
    // The region's data; a buffer of size 0 when GDI+ reports none.
    TGPPtr<IGPBuffer> GetRegionData();
    // The overloads take a rectangle in whole or real numbers, a path or another region. A path is
    // taken as its filled area, not as its outline.
    TGPStatus Intersect(const TGPRect& Rect);
    TGPStatus Intersect(const TGPRectF& Rect);
    TGPStatus Intersect(const TGPPtr<IGPGraphicsPath>& Path);
    TGPStatus Intersect(const TGPPtr<IGPRegion>& Region);
    TGPStatus Union(const TGPRect& Rect);
    TGPStatus Union(const TGPRectF& Rect);
    TGPStatus Union(const TGPPtr<IGPGraphicsPath>& Path);
    TGPStatus Union(const TGPPtr<IGPRegion>& Region);
    // Keeps what lies in exactly one of the two areas, so applying the same argument twice brings
    // the first region back.
    TGPStatus Xor(const TGPRect& Rect);
    TGPStatus Xor(const TGPRectF& Rect);
    TGPStatus Xor(const TGPPtr<IGPGraphicsPath>& Path);
    TGPStatus Xor(const TGPPtr<IGPRegion>& Region);
    TGPStatus Exclude(const TGPRect& Rect);
    TGPStatus Exclude(const TGPRectF& Rect);
    TGPStatus Exclude(const TGPPtr<IGPGraphicsPath>& Path);
    TGPStatus Exclude(const TGPPtr<IGPRegion>& Region);
    // The argument minus this region.
    TGPStatus Complement(const TGPRect& Rect);
    // Not the same as Exclude: there the argument is taken away from this region, here this region
    // is taken away from the argument.
    TGPStatus Complement(const TGPRectF& Rect);
    TGPStatus Complement(const TGPPtr<IGPGraphicsPath>& Path);
    TGPStatus Complement(const TGPPtr<IGPRegion>& Region);
    // Shifts the area without changing its shape. TransformRegion does the same for a general
    // matrix.
    TGPStatus TranslateRegion(Single DX, Single DY);
    TGPStatus TranslateRegionI(Integer DX, Integer DY);
    TGPStatus TransformRegion(const TGPPtr<IGPMatrix>& Matrix);
    // These need a graphics for the device's resolution.
    TGPStatus GetRegionBoundsI(TGPRect& Rect, const TGPPtr<IGPGraphics>& Graphics);
    TGPStatus GetRegionBounds(TGPRectF& Rect, const TGPPtr<IGPGraphics>& Graphics);
    // Creates a new GDI region that belongs to the caller, who frees it with DeleteObject. It is
    // in device units, hence the graphics.
    HRGN GetRegionHRgn(const TGPPtr<IGPGraphics>& Graphics);
    // False covers a failed call too, so it does not prove that the region has an area.
    bool IsEmptyRegion(const TGPPtr<IGPGraphics>& Graphics);
    bool IsInfiniteRegion(const TGPPtr<IGPGraphics>& Graphics);
    // Graphics may be nil.
    bool IsVisiblePointI(Integer X, Integer Y, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisiblePointI(const TGPPoint& Point, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisiblePoint(Single X, Single Y, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisiblePoint(const TGPPointF& Point, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    // True as soon as a part of the rectangle touches the region; it does not mean that the
    // rectangle lies wholly inside.
    bool IsVisibleRectI(Integer X, Integer Y, Integer Width, Integer Height,
                        const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisibleRectI(const TGPRect& Rect, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisibleRect(Single X, Single Y, Single Width, Single Height, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    bool IsVisibleRect(const TGPRectF& Rect, const TGPPtr<IGPGraphics>& Graphics = nullptr);
    // Compares the areas as they come out on the given graphics, so two regions built in different
    // ways can be equal.
    bool Equals(const TGPPtr<IGPRegion>& Region, const TGPPtr<IGPGraphics>& Graphics);
    // The region as a list of rectangles that together cover it, after Matrix has been applied. An
    // L-shaped area, for example, comes back as two. Curved edges turn into many thin rectangles,
    // so the list can be long.
    TGPPtr<IGPArray<TGPRectF>> GetRegionScans(const TGPPtr<IGPMatrix>& Matrix);
    TGPPtr<IGPArray<TGPRect>> GetRegionScansI(const TGPPtr<IGPMatrix>& Matrix);
};

class TGPRegion : public TGdiplusBase, public virtual IGPRegion {
public:
    TGPRegion();  // the infinite region
    explicit TGPRegion(const TGPRectF& Rect);
    explicit TGPRegion(const TGPRect& Rect);
    explicit TGPRegion(const TGPPtr<IGPGraphicsPath>& Path);
    // Rebuilds a region from the bytes that GetRegionData delivers; Size is the length of that
    // block in bytes.
    TGPRegion(const Byte* RegionData, Integer Size);
    // GDI+ builds a region of its own from the GDI one. Rgn still belongs to the caller, who must
    // delete it.
    explicit TGPRegion(HRGN Rgn);
    explicit TGPRegion(Gdiplus::GpRegion* NativeRegion) : TGdiplusBase(NativeRegion) {}
    ~TGPRegion() override;
    String ClassName() const override { return u"TGPRegion"; }
    // Nil when GDI+ refuses the region.
    static TGPPtr<IGPRegion> FromHRGN(HRGN Rgn);

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// Brushes and their blends

struct IGPBlend : virtual IInterface {
    // Tells a gradient how to mix its two colours. At a position between 0 and 1 along the
    // gradient, a factor of 0 gives the start colour and 1 the end colour. Factors 0, 1, 0 at
    // positions 0, 0.5, 1 run from the start colour to the end colour and back.
    static constexpr TGUID IID = StringToGUIDConst("{FC8B0142-493A-44ED-8A8B-A316E2760BB6}");
    virtual Integer GetCount() const = 0;
    virtual Single GetFactor(Integer Index) const = 0;
    virtual void SetFactor(Integer Index, Single Value) = 0;
    virtual Single GetPosition(Integer Index) const = 0;
    virtual void SetPosition(Integer Index, Single Value) = 0;
    // The addresses let GDI+ read or fill the arrays directly. They lead to as many values as
    // GetCount tells.
    virtual Single* GetFactors() = 0;
    virtual Single* GetPositions() = 0;
};

class TGPBlend : public TInterfacedObject, public virtual IGPBlend {
public:
    // Non-empty arrays of one length.
    TGPBlend(std::span<const Single> Factors, std::span<const Single> Positions);
    // Makes room for Count entries. Before the object is given to a brush the positions must be
    // filled in, rising from 0.0 in the first to 1.0 in the last.
    explicit TGPBlend(Integer Count);
    String ClassName() const override { return u"TGPBlend"; }
    // Taken from the factors alone; the positions must have the same length, which is why no
    // member changes the size of one array.
    Integer GetCount() const override { return static_cast<Integer>(FFactors.size()); }
    Single GetFactor(Integer Index) const override { return FFactors[static_cast<size_t>(Index)]; }
    void SetFactor(Integer Index, Single Value) override { FFactors[static_cast<size_t>(Index)] = Value; }
    Single GetPosition(Integer Index) const override { return FPositions[static_cast<size_t>(Index)]; }
    void SetPosition(Integer Index, Single Value) override { FPositions[static_cast<size_t>(Index)] = Value; }
    Single* GetFactors() override { return FFactors.data(); }
    Single* GetPositions() override { return FPositions.data(); }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;

private:
    std::vector<Single> FFactors;
    std::vector<Single> FPositions;
};

struct IGPColorBlend : virtual IInterface {
    // Gives a gradient its own colour at each position, where IGPBlend merely mixes the brush's
    // existing colours. Red, white and blue at 0, 0.5 and 1 make a gradient of three colours,
    // which two colours with factors cannot do.
    static constexpr TGUID IID = StringToGUIDConst("{DC0C7C5F-D3EA-4233-B011-CB62AF17B2A0}");
    virtual Integer GetCount() const = 0;
    virtual TGPColor GetColor(Integer Index) const = 0;
    virtual void SetColor(Integer Index, TGPColor Value) = 0;
    virtual Single GetPosition(Integer Index) const = 0;
    virtual void SetPosition(Integer Index, Single Value) = 0;
    virtual TGPColor* GetColors() = 0;
    virtual Single* GetPositions() = 0;
};

class TGPColorBlend : public TInterfacedObject, public virtual IGPColorBlend {
public:
    // Non-empty arrays of one length; positions run from 0.0 to 1.0.
    TGPColorBlend(std::span<const TGPColor> Colors, std::span<const Single> Positions);
    // Colours and positions are to be filled through the setters or the array addresses before a
    // brush uses them.
    explicit TGPColorBlend(Integer Count);
    String ClassName() const override { return u"TGPColorBlend"; }
    Integer GetCount() const override { return static_cast<Integer>(FColors.size()); }
    TGPColor GetColor(Integer Index) const override { return FColors[static_cast<size_t>(Index)]; }
    // Index must lie between 0 and GetCount() - 1; nothing checks it here.
    void SetColor(Integer Index, TGPColor Value) override { FColors[static_cast<size_t>(Index)] = Value; }
    Single GetPosition(Integer Index) const override { return FPositions[static_cast<size_t>(Index)]; }
    void SetPosition(Integer Index, Single Value) override { FPositions[static_cast<size_t>(Index)] = Value; }
    TGPColor* GetColors() override { return FColors.data(); }
    Single* GetPositions() override { return FPositions.data(); }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;

private:
    std::vector<TGPColor> FColors;
    std::vector<Single> FPositions;
};

struct IGPBrush : virtual IGdiplusBase {
    // The type that the filling methods of IGPGraphics take, whatever the kind of brush. What
    // belongs to one kind sits in the interfaces derived from it.
    static constexpr TGUID IID = StringToGUIDConst("{F72C5B86-F7CF-4BB6-8F88-B757F75F59D6}");
    // GDI+'s brush type; -1 when it cannot be read.
    Integer GetBrushType();
    // Always a plain brush, whatever the kind.
    TGPPtr<IGPBrush> Clone();
};

class TGPBrush : public TGdiplusBase, public virtual IGPBrush {
public:
    // Adopts a native brush of whatever kind, but offers just the common operations. Code that
    // needs those of a kind must use the class of that kind.
    explicit TGPBrush(Gdiplus::GpBrush* NativeBrush) : TGdiplusBase(NativeBrush) {}
    // The derived brush classes declare no destructor, because GDI+ frees brushes of all kinds
    // with the same function.
    ~TGPBrush() override;
    String ClassName() const override { return u"TGPBrush"; }

protected:
    TGPBrush() = default;  // no native brush yet
    bool GetInterface(const TGUID& IID, void** Obj) override;
    // Gives IGPPen the protected constructor without a native brush. GetPenBrushFill can thus pick
    // the wrapper class by the pen's fill type and put the native brush in afterwards.
    friend struct IGPPen;
};

struct IGPSolidBrush : virtual IGPBrush {
    static constexpr TGUID IID = StringToGUIDConst("{865B8383-EB72-46CE-92D1-01CE4221251E}");
    // Colours are held as alpha, red, green and blue from the highest byte down: 0xFF000000 is
    // opaque black and 0x80FF0000 red at about half strength. A failed call gives 0, which is the
    // same value as fully transparent black.
    TGPColor GetSolidFillColor();
    TGPStatus SetSolidFillColor(TGPColor Color);
};

// Adds a typed interface and creation to TGPBrush; handle, memory and freeing are inherited.
class TGPSolidBrush : public TGPBrush, public virtual IGPSolidBrush {
public:
    explicit TGPSolidBrush(TGPColor Color);
    String ClassName() const override { return u"TGPSolidBrush"; }

protected:
    TGPSolidBrush() = default;
    bool GetInterface(const TGUID& IID, void** Obj) override;
    friend struct IGPPen;
};

struct IGPTextureBrush : virtual IGPBrush {
    static constexpr TGUID IID = StringToGUIDConst("{26FB648D-FF57-43E3-80B2-FC18EC2A3687}");
    // A new matrix holding the transform.
    TGPStatus GetTextureTransform(TGPPtr<IGPMatrix>& Matrix);
    // Moves, turns or scales the picture inside the brush, without moving the shapes that are
    // filled with it.
    TGPStatus SetTextureTransform(const TGPPtr<IGPMatrix>& Matrix);
    // Says what happens outside the first tile: repeated, repeated with mirroring, or left
    // unpainted when clamped.
    TGPWrapMode GetTextureWrapMode();
    TGPStatus SetTextureWrapMode(TGPWrapMode WrapMode);
    TGPPtr<IGPImage> GetTextureImage();
    TGPStatus ResetTextureTransform();
    // Order has the same meaning as in the matrix methods: with 0 the new step comes before the
    // existing transform, with 1 after it.
    TGPStatus MultiplyTextureTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order = 0);
    TGPStatus TranslateTextureTransform(Single DX, Single DY, Integer Order = 0);
    TGPStatus ScaleTextureTransform(Single SX, Single SY, Integer Order = 0);
    TGPStatus RotateTextureTransform(Single Angle, Integer Order = 0);
};

class TGPTextureBrush : public TGPBrush, public virtual IGPTextureBrush {
public:
    explicit TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode = WrapModeTile);
    TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, const TGPRectF& DstRect);
    // In spite of its name, the rectangle picks the part of the image that serves as the tile. It
    // does not say where the tile is drawn; that is the business of the brush transform.
    TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, const TGPRect& DstRect);
    TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, Single DstX, Single DstY, Single DstWidth,
                    Single DstHeight);
    TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, Integer DstX, Integer DstY,
                    Integer DstWidth, Integer DstHeight);
    // Attributes may be nil.
    TGPTextureBrush(const TGPPtr<IGPImage>& Image, const TGPRectF& DstRect,
                    const TGPPtr<IGPImageAttributes>& ImageAttributes);
    // There is no wrap mode here, because in this form GDI+ takes it from the image attributes.
    TGPTextureBrush(const TGPPtr<IGPImage>& Image, const TGPRect& DstRect,
                    const TGPPtr<IGPImageAttributes>& ImageAttributes);
    String ClassName() const override { return u"TGPTextureBrush"; }

protected:
    TGPTextureBrush() = default;
    bool GetInterface(const TGUID& IID, void** Obj) override;
    friend struct IGPPen;
};

struct IGPLinearGradientBrush : virtual IGPBrush {
    // Colours change along one direction. The course between them is set by a blend of factors, by
    // preset colours or by one of the two focus shapes; the last one set is the one that counts.
    static constexpr TGUID IID = StringToGUIDConst("{39402FB3-98B0-459C-82C7-8CB393ABF081}");
    // Element 0 is the start colour and element 1 the end colour.
    TGPStatus GetLineColors(std::array<TGPColor, 2>& Colors);
    TGPStatus SetLineColors(const std::array<TGPColor, 2>& Colors);
    TGPStatus GetLineRect(TGPRectF& Rect);
    // Picked by the type of the argument. It yields whole numbers, as GetLineRectI does, so
    // fractions of the brush's rectangle are not seen.
    TGPStatus GetLineRect(TGPRect& Rect);
    TGPStatus GetLineRectI(TGPRect& Rect);
    bool GetLineGammaCorrection();
    TGPStatus SetLineGammaCorrection(bool UseGammaCorrection);
    // The arrays are a copy of the brush's state. Changing them has no effect until the object is
    // passed to SetLineBlend.
    TGPPtr<IGPBlend> GetLineBlend();
    // GDI+ expects the first position to be 0.0 and the last 1.0, and otherwise refuses the blend
    // with an error status.
    TGPStatus SetLineBlend(const TGPPtr<IGPBlend>& Blend);
    TGPPtr<IGPColorBlend> GetLinePresetBlend();
    // The preset colours take the place of the two line colours, so a blend of factors no longer
    // matters once they are set.
    TGPStatus SetLinePresetBlend(const TGPPtr<IGPColorBlend>& Blend);
    TGPStatus GetLineTransform(TGPPtr<IGPMatrix>& Matrix);
    TGPStatus SetLineTransform(const TGPPtr<IGPMatrix>& Matrix);
    TGPWrapMode GetLineWrapMode();
    // GDI+ refuses the clamping mode for a linear gradient. To hide the repetition, make the
    // brush's rectangle larger than the shape.
    TGPStatus SetLineWrapMode(TGPWrapMode WrapMode);
    // Focus, from 0 to 1, is where the end colour is strongest, and Scale, also from 0 to 1, is
    // how strong it gets there. Focus 0.5 with Scale 1 goes from the start colour to the full end
    // colour in the middle and back, along a bell curve.
    TGPStatus SetLineSigmaBlend(Single Focus, Single Scale = 1.0f);
    // The same two values as the sigma form, but with a straight rise and fall, so the peak shows
    // as a visible edge.
    TGPStatus SetLineLinearBlend(Single Focus, Single Scale = 1.0f);
    TGPStatus ResetLineTransform();
    // Acts on the brush's own transform, which comes on top of the world transform of the
    // graphics.
    TGPStatus MultiplyLineTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order = 0);
    TGPStatus TranslateLineTransform(Single DX, Single DY, Integer Order = 0);
    TGPStatus ScaleLineTransform(Single SX, Single SY, Integer Order = 0);
    TGPStatus RotateLineTransform(Single Angle, Integer Order = 0);
};

class TGPLinearGradientBrush : public TGPBrush, public virtual IGPLinearGradientBrush {
public:
    // Every form tiles (WrapModeTile).
    TGPLinearGradientBrush(const TGPPointF& Point1, const TGPPointF& Point2, TGPColor Color1, TGPColor Color2);
    // The two points fix the direction and the length of one run of the gradient; beyond them the
    // tiling starts again.
    TGPLinearGradientBrush(const TGPPoint& Point1, const TGPPoint& Point2, TGPColor Color1, TGPColor Color2);
    TGPLinearGradientBrush(const TGPRectF& Rect, TGPColor Color1, TGPColor Color2, TGPLinearGradientMode Mode);
    // Mode picks one of four directions across the rectangle: horizontal, vertical or along one of
    // the diagonals.
    TGPLinearGradientBrush(const TGPRect& Rect, TGPColor Color1, TGPColor Color2, TGPLinearGradientMode Mode);
    TGPLinearGradientBrush(const TGPRectF& Rect, TGPColor Color1, TGPColor Color2, Single Angle,
                           bool IsAngleScalable);
    // Angle is in degrees clockwise from the x axis. With IsAngleScalable true, GDI+ adapts it to
    // the proportions of the rectangle, so 45 degrees follows the diagonal in a wide rectangle;
    // with false the angle is kept as given.
    TGPLinearGradientBrush(const TGPRect& Rect, TGPColor Color1, TGPColor Color2, Single Angle, bool IsAngleScalable);
    String ClassName() const override { return u"TGPLinearGradientBrush"; }

protected:
    TGPLinearGradientBrush() = default;
    bool GetInterface(const TGUID& IID, void** Obj) override;
    friend struct IGPPen;
};

struct IGPHatchBrush : virtual IGPBrush {
    // There are getters but no setters, since GDI+ fixes the pattern and its colours at creation.
    // For another look, make a new brush.
    static constexpr TGUID IID = StringToGUIDConst("{4B2B93BD-2540-4B9E-8F30-44EB9B126C0C}");
    Integer GetHatchStyle();
    TGPColor GetHatchForegroundColor();
    TGPColor GetHatchBackgroundColor();
};

class TGPHatchBrush : public TGPBrush, public virtual IGPHatchBrush {
public:
    // The background defaults to opaque black.
    TGPHatchBrush(Integer HatchStyle, TGPColor ForeColor, TGPColor BackColor = TGPColor{0xFF000000});
    String ClassName() const override { return u"TGPHatchBrush"; }

protected:
    TGPHatchBrush() = default;
    bool GetInterface(const TGUID& IID, void** Obj) override;
    friend struct IGPPen;
};

struct IGPPathGradientBrush : virtual IGPBrush {
    // Colours run from a centre point out to the edge of a path, whose points can carry colours of
    // their own. The brush belongs to the place of its path: a shape elsewhere does not take the
    // gradient along.
    static constexpr TGUID IID = StringToGUIDConst("{2E5251F7-3531-4D4E-B8DF-8AF865A24611}");
    TGPColor GetPathGradientCenterColor();
    TGPStatus SetPathGradientCenterColor(TGPColor Color);
    // The number of points of the edge path. It is the upper limit for the surround colours, as
    // each of them belongs to one point.
    Integer GetPathGradientPointCount();
    // The surround colours; the array holds as many as GDI+ gave.
    TGPPtr<IGPArray<TGPColor>> GetPathGradientSurroundColorsWithCount();
    // The array's count becomes the number GDI+ accepted.
    TGPStatus SetPathGradientSurroundColorsWithCount(const TGPPtr<IGPArray<TGPColor>>& Colors);
    // An empty path object: GDI+ is given no path to fill.
    TGPPtr<IGPGraphicsPath> GetPathGradientPath();
    // Nothing for a nil path.
    TGPStatus SetPathGradientPath(const TGPPtr<IGPGraphicsPath>& Path);
    // GDI+ starts with the centre of gravity of the edge path. The point can be moved, for
    // instance towards a corner to suggest light from that side.
    TGPStatus GetPathGradientCenterPoint(TGPPointF& Point);
    TGPStatus SetPathGradientCenterPoint(const TGPPointF& Point);
    TGPStatus GetPathGradientCenterPointI(TGPPoint& Point);
    TGPStatus SetPathGradientCenterPointI(const TGPPoint& Point);
    // The smallest rectangle around the edge path; outside it a clamped brush paints nothing.
    TGPStatus GetPathGradientRect(TGPRectF& Rect);
    TGPStatus GetPathGradientRectI(TGPRect& Rect);
    bool GetPathGradientGammaCorrection();
    TGPStatus SetPathGradientGammaCorrection(bool UseGammaCorrection);
    // Positions count from the edge inwards: 0 is the edge path and 1 the centre, the reverse of
    // what one may expect.
    TGPPtr<IGPBlend> GetPathGradientBlend();
    TGPStatus SetPathGradientBlend(const TGPPtr<IGPBlend>& Blend);
    TGPPtr<IGPColorBlend> GetPathGradientPresetBlend();
    // The first colour of the list lies at the edge and the last one at the centre. It replaces
    // both the centre colour and the surround colours.
    TGPStatus SetPathGradientPresetBlend(const TGPPtr<IGPColorBlend>& Blend);
    TGPStatus GetPathGradientTransform(TGPPtr<IGPMatrix>& Matrix);
    TGPStatus SetPathGradientTransform(const TGPPtr<IGPMatrix>& Matrix);
    TGPWrapMode GetPathGradientWrapMode();
    TGPStatus SetPathGradientWrapMode(TGPWrapMode WrapMode);
    // The focus is measured from the edge, 0, to the centre, 1. With Focus 1 the centre colour is
    // reached in the middle, and Scale sets how much of it is mixed in there.
    TGPStatus SetPathGradientSigmaBlend(Single Focus, Single Scale = 1.0f);
    TGPStatus SetPathGradientLinearBlend(Single Focus, Single Scale = 1.0f);
    TGPStatus ResetPathGradientTransform();
    TGPStatus MultiplyPathGradientTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order = 0);
    TGPStatus TranslatePathGradientTransform(Single DX, Single DY, Integer Order = 0);
    TGPStatus ScalePathGradientTransform(Single SX, Single SY, Integer Order = 0);
    TGPStatus RotatePathGradientTransform(Single Angle, Integer Order = 0);
    // The scales describe an inner copy of the edge path, shrunk about the centre, that is filled
    // evenly with the centre colour. With 0.5 and 0.5 the inner half of each radius is even and
    // the change of colour takes place outside it. With 0 and 0 the centre colour is met at a
    // single point.
    TGPStatus GetPathGradientFocusScales(Single& XScale, Single& YScale);
    TGPStatus SetPathGradientFocusScales(Single XScale, Single YScale);
    // Colours given directly; Count reports the number GDI+ accepted.
    TGPStatus SetPathGradientSurroundColorsWithCount(std::span<const TGPColor> Colors, Integer& Count);
};

class TGPPathGradientBrush : public TGPBrush, public virtual IGPPathGradientBrush {
public:
    explicit TGPPathGradientBrush(const TGPPtr<IGPGraphicsPath>& Path);
    // The points are the corners of the edge, which GDI+ closes from the last to the first. With
    // the clamping mode, whatever lies outside that edge stays unpainted.
    TGPPathGradientBrush(std::span<const TGPPointF> Points, TGPWrapMode WrapMode);
    TGPPathGradientBrush(std::span<const TGPPoint> Points, TGPWrapMode WrapMode);
    String ClassName() const override { return u"TGPPathGradientBrush"; }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// Pens and line caps

struct IGPCustomLineCap : virtual IGdiplusBase {
    // A shape drawn at the end of a line in place of a built-in cap. It is made once and given to
    // pens, and it grows with the width of the pen.
    static constexpr TGUID IID = StringToGUIDConst("{B1BB29E5-DCB0-40B0-81BC-60CF469857C7}");
    Integer GetCustomLineCapStrokeJoin();
    TGPStatus SetCustomLineCapStrokeJoin(Integer LineJoin);
    Integer GetCustomLineCapBaseCap();
    TGPStatus SetCustomLineCapBaseCap(Integer BaseCap);
    // The distance by which the line is shortened before the cap begins, so that a thick line does
    // not stick out beyond the point of an arrow.
    Single GetCustomLineCapBaseInset();
    TGPStatus SetCustomLineCapBaseInset(Single Inset);
    // The size of the cap in relation to the pen. With a scale of 1 it follows the pen's width;
    // with 2 it is twice as large on the same pen.
    Single GetCustomLineCapWidthScale();
    TGPStatus SetCustomLineCapWidthScale(Single WidthScale);
    TGPPtr<IGPCustomLineCap> Clone();
    // Cap as both the start and the end cap.
    TGPStatus SetStrokeCap(Integer Cap);
    // These are the caps at the ends of the lines that make up the cap shape itself, not those of
    // the pen that uses it.
    TGPStatus SetCustomLineCapStrokeCaps(Integer StartCap, Integer EndCap);
    TGPStatus GetCustomLineCapStrokeCaps(Integer& StartCap, Integer& EndCap);
};

class TGPCustomLineCap : public TGdiplusBase, public virtual IGPCustomLineCap {
public:
    // Either path may be nil.
    TGPCustomLineCap(const TGPPtr<IGPGraphicsPath>& FillPath, const TGPPtr<IGPGraphicsPath>& StrokePath,
                     Integer BaseCap = 0, Single BaseInset = 0);
    explicit TGPCustomLineCap(Gdiplus::GpCustomLineCap* NativeCap) : TGdiplusBase(NativeCap) {}
    ~TGPCustomLineCap() override;
    String ClassName() const override { return u"TGPCustomLineCap"; }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

struct IGPPen : virtual IGdiplusBase {
    // Collects what governs a stroke: width, fill, caps, joins and dashes. A pen can be changed
    // between two drawing calls, so one object may serve many lines, but a change made by one user
    // is seen by the others who share it.
    static constexpr TGUID IID = StringToGUIDConst("{AA65F28F-D91F-4F31-BCEE-909D8BCAAFDE}");
    Single GetPenWidth();
    // The width is scaled along with the world transform. A width of 0 still draws, as a line of
    // one device pixel whatever the scale.
    TGPStatus SetPenWidth(Single Width);
    Integer GetPenStartCap();
    TGPStatus SetPenStartCap(Integer StartCap);
    Integer GetPenEndCap();
    TGPStatus SetPenEndCap(Integer EndCap);
    // Shapes the ends of the single dashes; the start and end cap apply to the ends of the whole
    // line. The digits belong to the name of GDI+'s own function.
    Integer GetPenDashCap197819();
    TGPStatus SetPenDashCap197819(Integer DashCap);
    Integer GetPenLineJoin();
    TGPStatus SetPenLineJoin(Integer LineJoin);
    TGPPtr<IGPCustomLineCap> GetPenCustomStartCap();
    TGPStatus SetPenCustomStartCap(const TGPPtr<IGPCustomLineCap>& CustomCap);
    TGPPtr<IGPCustomLineCap> GetPenCustomEndCap();
    TGPStatus SetPenCustomEndCap(const TGPPtr<IGPCustomLineCap>& CustomCap);
    // Bounds how far the point of a sharp corner may stick out, as a multiple of the pen width,
    // and matters for mitred joins. With a limit of 10 and a width of 2 the corner may reach 20
    // units; beyond that it is cut off.
    Single GetPenMiterLimit();
    TGPStatus SetPenMiterLimit(Single MiterLimit);
    // Mode 0 centres the stroke on the path and mode 1 puts it inside a closed figure. A centred
    // pen of width 4 around a rectangle reaches 2 units outwards; an inset pen does not leave the
    // rectangle.
    Integer GetPenMode();
    TGPStatus SetPenMode(Integer PenMode);
    TGPStatus GetPenTransform(TGPPtr<IGPMatrix>& Matrix);
    // Affects the shape of the pen's tip, not the position of the line. A scale of (1, 4) makes
    // horizontal lines four times as thick as vertical ones.
    TGPStatus SetPenTransform(const TGPPtr<IGPMatrix>& Matrix);
    Integer GetPenFillType();
    // Has a meaning for a pen with a solid fill. With another kind of fill there is no single
    // colour and the result is 0; GetPenFillType tells which case applies.
    TGPColor GetPenColor();
    TGPStatus SetPenColor(TGPColor Color);
    // A brush of the class of the pen's fill; nil for an unknown fill type.
    TGPPtr<IGPBrush> GetPenBrushFill();
    // The stroke takes its colours from the brush, so a pen can draw with a gradient or a picture.
    TGPStatus SetPenBrushFill(const TGPPtr<IGPBrush>& Brush);
    Integer GetPenDashStyle();
    TGPStatus SetPenDashStyle(Integer DashStyle);
    Single GetPenDashOffset();
    // Shifts the start of the dash pattern, measured in pen widths like the dashes themselves.
    TGPStatus SetPenDashOffset(Single DashOffset);
    TGPPtr<IGPArray<Single>> GetPenDashArray();
    // Lengths of dashes and gaps in turn, as multiples of the pen width. With a width of 3, the
    // array 2, 1 draws 6 units and leaves 3 free. The values must be greater than 0. Setting an
    // array turns the dash style into the custom one.
    TGPStatus SetPenDashArray(std::span<const Single> Dashes);
    TGPPtr<IGPArray<Single>> GetPenCompoundArray();
    // Splits the stroke lengthwise into parallel lines. The values are fractions of the width in
    // rising order from 0 to 1, in pairs of start and end. For a width of 10, the values 0, 0.2,
    // 0.8, 1 give two lines of 2 units with a gap of 6 between them.
    TGPStatus SetPenCompoundArray(const TGPPtr<IGPArray<Single>>& CompoundArray);
    TGPPtr<IGPPen> Clone();
    // Sets three caps in one call; the dash cap has its own set of values, so the numbers of the
    // line caps do not all apply to it.
    TGPStatus SetPenLineCap197819(Integer StartCap, Integer EndCap, Integer DashCap);
    TGPStatus ResetPenTransform();
    TGPStatus MultiplyPenTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order = 0);
    // GDI+ ignores the shift when it strokes, since the pen transform works on the shape of the
    // tip alone.
    TGPStatus TranslatePenTransform(Single DX, Single DY, Integer Order = 0);
    TGPStatus ScalePenTransform(Single SX, Single SY, Integer Order = 0);
    TGPStatus RotatePenTransform(Single Angle, Integer Order = 0);
    // For a list that is already in a counted array, such as the one GetPenDashArray returns.
    TGPStatus SetPenDashArray(const TGPPtr<IGPArray<Single>>& Dashes);
};

class TGPPen : public TGdiplusBase, public virtual IGPPen {
public:
    // Widths in world units.
    explicit TGPPen(TGPColor Color, Single Width = 1.0f);
    explicit TGPPen(const TGPPtr<IGPBrush>& Brush, Single Width = 1.0f);
    explicit TGPPen(Gdiplus::GpPen* NativePen) : TGdiplusBase(NativePen) {}
    ~TGPPen() override;
    String ClassName() const override { return u"TGPPen"; }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// Fonts and text formats

struct IGPFontFamily : virtual IGdiplusBase {
    // The metrics below are in the design units of the font, and GetEmHeight is the scale to
    // convert them. With an em height of 2048, an ascent of 1536 means 16 * 1536 / 2048 = 12
    // pixels for a font of 16 pixels.
    static constexpr TGUID IID = StringToGUIDConst("{4A0B6602-589E-4C97-B964-5CF725D49081}");
    // At most 32 characters.
    String GetFamilyName(Word Language = 0);
    TGPPtr<IGPFontFamily> Clone();
    // Worth asking after making a family by name, because an unknown name raises nothing and
    // merely leaves the wrapper without a native family.
    bool IsAvailable();
    // False on any status but Ok.
    bool IsStyleAvailable(TGPFontStyle Style);
    // Style matters, because the bold or italic cut of a family is a font of its own with its own
    // measures. A result of 0 means failure; check for it before dividing by the em height.
    Word GetEmHeight(TGPFontStyle Style);
    Word GetCellAscent(TGPFontStyle Style);
    Word GetCellDescent(TGPFontStyle Style);
    // The distance from one baseline to the next. It may be larger than ascent and descent
    // together, as a font can ask for extra room between lines.
    Word GetLineSpacing(TGPFontStyle Style);
};

class TGPFontFamily : public TGdiplusBase, public virtual IGPFontFamily {
public:
    TGPFontFamily() = default;  // no native family
    // Collection nil: the installed fonts. An unknown name leaves no native family.
    explicit TGPFontFamily(const String& Name, const TGPPtr<IGPFontCollection>& FontCollection = nullptr);
    explicit TGPFontFamily(Gdiplus::GpFontFamily* NativeFamily) : TGdiplusBase(NativeFamily) {}
    ~TGPFontFamily() override;
    String ClassName() const override { return u"TGPFontFamily"; }
    // Cached: every call returns the same object.
    static TGPPtr<IGPFontFamily> GenericSansSerif();
    static TGPPtr<IGPFontFamily> GenericSerif();
    // The object is shared by its callers, so its native handle must not be replaced. To work on a
    // separate object, take a Clone.
    static TGPPtr<IGPFontFamily> GenericMonospace();

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// The names of the families of the installed fonts, as GDI+ lists them:
// the names a TGPFontFamily of the installed fonts is made by.
std::vector<String> GPInstalledFamilyNames();
// How many families GDI+ lists of the installed fonts: one call, where
// their names take one each.
Integer GPInstalledFamilyCount();

struct IGPFont : virtual IGdiplusBase {
    // A family at a given size and style. There are no setters: for another size or style, make a
    // new font.
    static constexpr TGUID IID = StringToGUIDConst("{C3AFA8B0-EA9D-4769-A2D3-D50A9875E37C}");
    // A set of bits, with bold as 1 and italic as 2, so 3 is bold italic. Test single bits instead
    // of comparing the whole value. A regular font and a failed call both give 0.
    TGPFontStyle GetFontStyle();
    // Without GetFontUnit the number says little: 12 can be points, pixels or another unit.
    Single GetFontSize();
    TGPUnit GetFontUnit();
    TGPPtr<IGPFontFamily> GetFamily();
    TGPPtr<IGPFont> Clone();
    // Graphics may be nil.
    TGPStatus GetLogFontA(const TGPPtr<IGPGraphics>& Graphics, LOGFONTA& LogFont);
    // The graphics supplies the resolution and scale used to turn the font's size into the pixel
    // height of the GDI record.
    TGPStatus GetLogFontW(const TGPPtr<IGPGraphics>& Graphics, LOGFONTW& LogFont);
    bool IsAvailable();
    // The line spacing, in the units of the given graphics. Add it to the y position of one line
    // to get that of the next.
    Single GetFontHeight(const TGPPtr<IGPGraphics>& Graphics = nullptr);
    // In pixels at the given resolution. A font of 12 points at 96 dots per inch has an em of 12 *
    // 96 / 72 = 16 pixels; if its line spacing is 1.25 times the em, the result is 20.
    Single GetFontHeightGivenDPI(Single Dpi);
};

class TGPFont : public TGdiplusBase, public virtual IGPFont {
public:
    TGPFont(const TGPPtr<IGPFontFamily>& Family, Single EmSize, TGPFontStyle Style = 0,
            TGPUnit MeasureUnit = UnitPoint);
    // Looks up the family by name and then works like the form above. With nil for the collection,
    // the installed fonts are searched.
    TGPFont(const String& FamilyName, Single EmSize, TGPFontStyle Style = 0, TGPUnit MeasureUnit = UnitPoint,
            const TGPPtr<IGPFontCollection>& FontCollection = nullptr);
    // Takes the font that is selected into the context at this moment; later selections do not
    // affect it. GDI+ works with TrueType outlines, so a bitmap font in the context leaves no
    // native font.
    explicit TGPFont(HDC DC);
    TGPFont(HDC DC, const LOGFONTA& LogFont);
    TGPFont(HDC DC, const LOGFONTW& LogFont);
    // From the font's logical description; the DC's font when FontHandle is 0 or unreadable.
    TGPFont(HDC DC, HFONT FontHandle);
    explicit TGPFont(Gdiplus::GpFont* NativeFont) : TGdiplusBase(NativeFont) {}
    ~TGPFont() override;
    String ClassName() const override { return u"TGPFont"; }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

struct IGPStringFormat : virtual IGdiplusBase {
    // Layout rules for drawing and measuring text. Measure with the same format that is used for
    // drawing, or the measured size will not match the result.
    static constexpr TGUID IID = StringToGUIDConst("{4F8B4827-568D-48BF-912F-86B9FEB6FC87}");
    // A set of bits. To change one, read the flags, alter that bit and write the whole value back.
    TGPStringFormatFlags GetStringFormatFlags();
    TGPStatus SetStringFormatFlags(TGPStringFormatFlags Flags);
    // Along the direction of reading: 0 is near, 1 centre and 2 far. Near is the left side for
    // text read from left to right and the right side for text read the other way.
    Integer GetStringFormatAlign();
    TGPStatus SetStringFormatAlign(Integer Align);
    // The same three values across the lines, which for horizontal text means top, middle and
    // bottom of the layout rectangle.
    Integer GetStringFormatLineAlign();
    TGPStatus SetStringFormatLineAlign(Integer Align);
    // Deals with the ampersand in text such as menu captions: 0 draws it as it is, 1 underlines
    // the letter after it, 2 removes the ampersand without underlining.
    Integer GetStringFormatHotkeyPrefix();
    TGPStatus SetStringFormatHotkeyPrefix(Integer HotkeyPrefix);
    Word GetDigitSubstitutionLanguage();
    Integer GetDigitSubstitutionMethod();
    // Says how text that does not fit is shortened: cut at a character or word, or ended with an
    // ellipsis. It takes effect when the text has a layout rectangle.
    Integer GetStringFormatTrimming();
    TGPStatus SetStringFormatTrimming(Integer Trimming);
    // The number of ranges set before, and so the number of regions that MeasureCharacterRanges
    // has to make room for.
    Integer GetStringFormatMeasurableCharacterRangeCount();
    TGPPtr<IGPStringFormat> Clone();
    TGPPtr<IGPArray<Single>> GetStringFormatTabStops(Single& FirstTabOffset);
    // Each value is the distance from the stop before it, not a position. With a first offset of
    // 0, the values 50 and 100 put the stops at 50 and 150.
    TGPStatus SetStringFormatTabStops(Single FirstTabOffset, std::span<const Single> TabStops);
    TGPStatus SetStringFormatDigitSubstitution(Word Language, Integer Substitute);
    // GDI+ accepts at most 32 ranges. They stay in the format and are used by later calls of
    // MeasureCharacterRanges.
    TGPStatus SetStringFormatMeasurableCharacterRanges(const TGPPtr<IGPArray<TGPCharacterRange>>& Ranges);
};

class TGPStringFormat : public TGdiplusBase, public virtual IGPStringFormat {
public:
    // FormatFlags of 0 gives wrapping text that is read from left to right and cut at its layout
    // rectangle.
    explicit TGPStringFormat(TGPStringFormatFlags FormatFlags = 0, Word Language = 0);
    // A copy of Format.
    explicit TGPStringFormat(const TGPPtr<IGPStringFormat>& Format);
    explicit TGPStringFormat(Gdiplus::GpStringFormat* NativeFormat) : TGdiplusBase(NativeFormat) {}
    ~TGPStringFormat() override;
    String ClassName() const override { return u"TGPStringFormat"; }
    // Cached: every call returns the same object.
    static TGPPtr<IGPStringFormat> GenericDefault();
    // Leaves out the small margin that the default format adds at the ends of a text, so it suits
    // exact measuring. Since the object is shared, a setter called on it would change the layout
    // for its other users: make a copy with the constructor that takes a format, and change that.
    static TGPPtr<IGPStringFormat> GenericTypographic();

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// Images, bitmaps and codecs

// A format identifier with the identifier of the encoder that writes it.
struct IGPImageFormat : virtual IInterface {
    static constexpr TGUID IID = StringToGUIDConst("{ADFA1296-4AD3-4EB0-9AC6-CE6C0BDB4704}");
    virtual TGUID GetGuid() const = 0;
    virtual TGUID GetCodecId() const = 0;
};

class TGPImageFormat : public TInterfacedObject, public virtual IGPImageFormat {
public:
    explicit TGPImageFormat(const TGUID& Guid, const TGUID& CodecId = TGUID{}) : FGuid(Guid), FCodecId(CodecId) {}
    String ClassName() const override { return u"TGPImageFormat"; }
    TGUID GetGuid() const override { return FGuid; }
    TGUID GetCodecId() const override { return FCodecId; }
    // The standard format with that identifier (BMP, GIF, JPEG, PNG, TIFF), or nil.
    static TGPPtr<IGPImageFormat> FindByFormatId(const TGUID& FormatId);

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;

private:
    TGUID FGuid;
    TGUID FCodecId;
};

// GDI+'s image format identifiers. The platform's headers declare the plain
// names (ImageFormatBMP ...) with C linkage in namespace Gdiplus, and a global
// variable may not share a name with one of those.
constexpr TGUID GPImageFormatBMP = StringToGUIDConst("{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}");
// Names a format that can be read and recognised, but GDI+ has no encoder for it, so it is not
// among the formats of FindByFormatId.
constexpr TGUID GPImageFormatEMF = StringToGUIDConst("{B96B3CAC-0728-11D3-9D7B-0000F81EF32E}");
constexpr TGUID GPImageFormatJPEG = StringToGUIDConst("{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}");
constexpr TGUID GPImageFormatPNG = StringToGUIDConst("{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}");
constexpr TGUID GPImageFormatGIF = StringToGUIDConst("{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}");
constexpr TGUID GPImageFormatTIFF = StringToGUIDConst("{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}");
// The encoder parameter of JPEG quality (one long, 0 to 100).
constexpr TGUID GPEncoderQuality = StringToGUIDConst("{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}");

// The JPEG format object of the encoder lookup (which runs once per run).
TGPPtr<IGPImageFormat> GetJpegCodec();

// Declared here because GetEnumerator returns this class by value before it can be defined; the
// class in turn needs the full list interface. A return type may still be incomplete where a
// function is merely declared.
class TGPEncoderParameterEnumerator;

// The option list handed to an encoder: GDI+'s own parameter records, their
// values in one block owned by the list.
struct IGPEncoderParameters : virtual IInterface {
    static constexpr TGUID IID = StringToGUIDConst("{6F302D80-EC12-417C-83F4-2E0B5A5BCDB6}");
    virtual Integer GetCount() const = 0;
    // The address leads into the list's own storage. An Add can move that storage, so do not keep
    // the pointer across a change.
    virtual Gdiplus::EncoderParameter* GetParam(Integer Index) = 0;
    // The native list (its count, then the records); rebuilt after a change.
    virtual Gdiplus::EncoderParameters* GetNativeParams() = 0;
    // The walker it returns holds a reference to the list, so the list lives at least as long as
    // the walk.
    TGPEncoderParameterEnumerator GetEnumerator();
    virtual void Clear() = 0;
    // The C++ type of the argument decides the type written into the record. A plain number such
    // as 80 is an Integer and becomes one long, which is what GPEncoderQuality needs; the same
    // value as a Byte would become a byte record that the JPEG encoder does not expect.
    virtual void Add(const TGUID& ParamType, Integer Value) = 0;                      // one long
    virtual void Add(const TGUID& ParamType, std::span<const Integer> Values) = 0;    // longs
    virtual void Add(const TGUID& ParamType, Byte Value) = 0;                         // one byte
    virtual void Add(const TGUID& ParamType, std::span<const Byte> Values) = 0;       // bytes
    virtual void Add(const TGUID& ParamType, SmallInt Value) = 0;                     // one short
    virtual void Add(const TGUID& ParamType, std::span<const SmallInt> Values) = 0;   // shorts
    virtual void Add(const TGUID& ParamType, Cardinal Value) = 0;                     // one long
    virtual void Add(const TGUID& ParamType, std::span<const Cardinal> Values) = 0;   // longs
    virtual void Add(const TGUID& ParamType, Gdiplus::EncoderValue Value) = 0;        // one long
    virtual void Add(const TGUID& ParamType, std::span<const Int64> Values) = 0;      // low 32 bits, longs
    virtual void Add(const TGUID& ParamType, const String& Value) = 0;                // ASCII, 0-terminated
    virtual void Add(const TGUID& ParamType, Byte Value, bool Undefined) = 0;         // undefined or byte
    virtual void Add(const TGUID& ParamType, std::span<const Byte> Values, bool Undefined) = 0;
    // A fraction kept as two numbers, so 1/3 is stored exactly. The form with arrays pairs
    // numerators and denominators by index, so both must have one length.
    virtual void Add(const TGUID& ParamType, Integer Numerator, Integer Denominator) = 0;  // rational
    virtual void Add(const TGUID& ParamType, std::span<const Integer> Numerators,
                     std::span<const Integer> Denominators) = 0;  // rationals
    // One record that holds a lowest and a highest value, not a pair of separate values.
    virtual void AddRange(const TGUID& ParamType, Integer RangeBegin, Integer RangeEnd) = 0;  // long range
    virtual void AddRange(const TGUID& ParamType, std::span<const Integer> RangesBegin,
                          std::span<const Integer> RangesEnd) = 0;  // long ranges
    // The general form: NumberOfValues values of ValueType (1 to 8) copied from Values.
    virtual void Add(const TGUID& ParamType, Cardinal NumberOfValues, Cardinal ValueType, const void* Values) = 0;
    virtual void Add(const TGUID& ParamType, Integer Numerator1, Integer Denominator1, Integer Numerator2,
                     Integer Denominator2) = 0;  // rational range
    virtual void Add(const TGUID& ParamType, std::span<const Integer> Numerators1,
                     std::span<const Integer> Denominators1, std::span<const Integer> Numerators2,
                     std::span<const Integer> Denominators2) = 0;  // rational ranges
};

class TGPEncoderParameters : public TInterfacedObject, public virtual IGPEncoderParameters {
public:
    TGPEncoderParameters() = default;  // empty
    // A copy of every entry of a native list.
    explicit TGPEncoderParameters(const Gdiplus::EncoderParameters* NativeParams);
    // The value block and the native list are held by plain pointers, so they are released here;
    // the records in the vector look after themselves.
    ~TGPEncoderParameters() override;
    String ClassName() const override { return u"TGPEncoderParameters"; }

    Integer GetCount() const override { return FParamCount; }
    // Index must be below GetCount(). The vector is grown in steps and can be longer than that, so
    // an entry past the count may exist in memory and yet mean nothing.
    Gdiplus::EncoderParameter* GetParam(Integer Index) override { return &FParams[static_cast<size_t>(Index)]; }
    // Call this last, after the final Add, and pass the result straight on: the native list
    // belongs to this object and is replaced when the parameters have changed.
    Gdiplus::EncoderParameters* GetNativeParams() override;
    void Clear() override;
    void Add(const TGUID& ParamType, Integer Value) override;
    void Add(const TGUID& ParamType, std::span<const Integer> Values) override;
    void Add(const TGUID& ParamType, Byte Value) override;
    void Add(const TGUID& ParamType, std::span<const Byte> Values) override;
    void Add(const TGUID& ParamType, SmallInt Value) override;
    void Add(const TGUID& ParamType, std::span<const SmallInt> Values) override;
    void Add(const TGUID& ParamType, Cardinal Value) override;
    void Add(const TGUID& ParamType, std::span<const Cardinal> Values) override;
    void Add(const TGUID& ParamType, Gdiplus::EncoderValue Value) override;
    void Add(const TGUID& ParamType, std::span<const Int64> Values) override;
    void Add(const TGUID& ParamType, const String& Value) override;
    void Add(const TGUID& ParamType, Byte Value, bool Undefined) override;
    void Add(const TGUID& ParamType, std::span<const Byte> Values, bool Undefined) override;
    void Add(const TGUID& ParamType, Integer Numerator, Integer Denominator) override;
    void Add(const TGUID& ParamType, std::span<const Integer> Numerators,
             std::span<const Integer> Denominators) override;
    void AddRange(const TGUID& ParamType, Integer RangeBegin, Integer RangeEnd) override;
    void AddRange(const TGUID& ParamType, std::span<const Integer> RangesBegin,
                  std::span<const Integer> RangesEnd) override;
    // NumberOfValues counts values, not bytes; the size follows from ValueType. In GDI+'s
    // numbering, type 5 is a rational of two 32-bit numbers, so 2 values of it take 2 * 8 = 16
    // bytes of Values. A wrong type would make the copy read too little or too much.
    void Add(const TGUID& ParamType, Cardinal NumberOfValues, Cardinal ValueType, const void* Values) override;
    void Add(const TGUID& ParamType, Integer Numerator1, Integer Denominator1, Integer Numerator2,
             Integer Denominator2) override;
    void Add(const TGUID& ParamType, std::span<const Integer> Numerators1, std::span<const Integer> Denominators1,
             std::span<const Integer> Numerators2, std::span<const Integer> Denominators2) override;

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;

private:
    std::vector<Gdiplus::EncoderParameter> FParams;  // grown in steps of 4 entries
    // The number of entries in use; FParams.size() also includes the reserve.
    Integer FParamCount = 0;
    Byte* FValues = nullptr;  // the values of all entries, one after another
    // Bytes in use, as against FValueAllocated, the bytes available. When an entry does not fit,
    // the block has to grow and may move, and addresses into the old block are then no longer
    // valid.
    size_t FValueSize = 0;
    size_t FValueAllocated = 0;
    Gdiplus::EncoderParameters* FNativeParams = nullptr;
    // Tells GetNativeParams that FNativeParams no longer matches the entries. A new method that
    // changes the list has to set it, or the encoder would get the old options.
    bool FModified = false;
};

// Walks a parameter list: MoveNext before each entry; holds the list.
class TGPEncoderParameterEnumerator : public TObject {
public:
    // Takes a plain pointer but keeps it in a counted one, so a list that is otherwise released
    // during the walk stays alive.
    explicit TGPEncoderParameterEnumerator(IGPEncoderParameters* Params) : FParams(Params) {}
    String ClassName() const override { return u"TGPEncoderParameterEnumerator"; }
    bool MoveNext();
    // Valid after a MoveNext that returned true. Before the first one the index is -1 and names no
    // entry.
    Gdiplus::EncoderParameter* GetCurrent() { return FParams->GetParam(FIndex); }

private:
    Integer FIndex = -1;
    TGPPtr<IGPEncoderParameters> FParams;
};

struct IGPColorPalette : virtual IInterface {
    // The colours of an image with an indexed pixel format, whose pixels hold positions in this
    // list. Palettes read from an image are copies: after a change, SetImagePalette must be called
    // for it to take effect.
    static constexpr TGUID IID = StringToGUIDConst("{E574677A-6599-4C02-9F3C-0839BD4768F4}");
    // Bits that describe the colours: whether some have transparency, whether they are greys, and
    // whether they are a halftone set.
    virtual TGPPaletteFlags GetFlags() const = 0;
    virtual void SetFlags(TGPPaletteFlags Value) = 0;
    virtual Integer GetCount() const = 0;
    virtual TGPColor GetEntry(Integer Index) const = 0;
    virtual void SetEntry(Integer Index, TGPColor Value) = 0;
    virtual TGPColor* GetEntries() = 0;
    virtual Gdiplus::ColorPalette* GetNativePalette() = 0;
};

class TGPColorPalette : public TInterfacedObject, public virtual IGPColorPalette {
public:
    // Flags 0 and Count entries of 0.
    explicit TGPColorPalette(Integer Count);
    // Takes over a palette block GDI+ filled.
    explicit TGPColorPalette(std::vector<Byte> NativeBlock);
    String ClassName() const override { return u"TGPColorPalette"; }
    TGPPaletteFlags GetFlags() const override { return Native()->Flags; }
    void SetFlags(TGPPaletteFlags Value) override { Native()->Flags = Value; }
    Integer GetCount() const override { return static_cast<Integer>(Native()->Count); }
    // Reads straight from the block; Index must lie between 0 and GetCount() - 1.
    TGPColor GetEntry(Integer Index) const override { return GetEntriesOf()[Index]; }
    void SetEntry(Integer Index, TGPColor Value) override { GetEntries()[Index] = Value; }
    // The cast drops a const added by GetEntriesOf, not one of the data: the object is not const
    // here, so writing through the result is allowed.
    TGPColor* GetEntries() override { return const_cast<TGPColor*>(GetEntriesOf()); }
    Gdiplus::ColorPalette* GetNativePalette() override { return Native(); }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;

private:
    // Views the byte block as GDI+'s palette record: flags, count, then the colours one after
    // another. At 4 bytes each, 256 colours need 4 + 4 + 256 * 4 = 1032 bytes. The record declares
    // one entry, so its own sizeof must not be used for the size of the block.
    Gdiplus::ColorPalette* Native() const
    {
        return reinterpret_cast<Gdiplus::ColorPalette*>(const_cast<Byte*>(FData.data()));
    }
    const TGPColor* GetEntriesOf() const { return reinterpret_cast<const TGPColor*>(Native()->Entries); }
    // The palette lives in this single block, flags and count included. There is no separate count
    // that could get out of step with it.
    std::vector<Byte> FData;
};

// A property of an image (EXIF and the like). An item made for an absent
// property has no block: its getters answer 0 and its setters do nothing.
struct IGPPropertyItem : virtual IInterface {
    static constexpr TGUID IID = StringToGUIDConst("{24E8F728-8FCA-444F-9508-681A2A719715}");
    virtual Cardinal GetId() const = 0;
    virtual void SetId(Cardinal Value) = 0;
    // In bytes, not in values: three shorts have a length of 6.
    virtual Cardinal GetLength() const = 0;
    virtual void SetLength(Cardinal Value) = 0;
    // Tells how to read the value, by the numbers that TIFF and EXIF also use: 1 for bytes, 2 for
    // text, 3 for shorts, 4 for longs and 5 for rationals.
    virtual Word GetValueType() const = 0;
    virtual void SetValueType(Word Value) = 0;
    // An untyped address; use GetValueType and GetLength together to read it. It belongs to the
    // item, so it must not be freed or used after the item is gone.
    virtual void* GetValue() const = 0;
    virtual void SetValue(void* Value) = 0;
    virtual Gdiplus::PropertyItem* GetNativeItem() = 0;
};

class TGPPropertyItem : public TInterfacedObject, public virtual IGPPropertyItem {
public:
    TGPPropertyItem();  // a header block of zeros
    // Takes over a block that starts with the item's header (none: an absent property).
    explicit TGPPropertyItem(std::vector<Byte> NativeBlock);
    String ClassName() const override { return u"TGPPropertyItem"; }
    // The test for a header is what lets an item for an absent property answer 0. The other
    // getters follow the same pattern, so callers need no check of their own.
    Cardinal GetId() const override { return Item() ? Item()->id : 0; }
    void SetId(Cardinal Value) override;
    Cardinal GetLength() const override { return Item() ? Item()->length : 0; }
    void SetLength(Cardinal Value) override;
    Word GetValueType() const override { return Item() ? Item()->type : 0; }
    void SetValueType(Word Value) override;
    void* GetValue() const override { return Item() ? Item()->value : nullptr; }
    void SetValue(void* Value) override;
    Gdiplus::PropertyItem* GetNativeItem() override { return Item(); }

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;

private:
    Gdiplus::PropertyItem* Item() const
    {
        // An empty block stands for an absent property. The block must otherwise be at least as
        // large as the header, as it is read as one.
        return FData.empty() ? nullptr : reinterpret_cast<Gdiplus::PropertyItem*>(const_cast<Byte*>(FData.data()));
    }
    // In a block filled by GDI+ the header's value pointer is an absolute address inside the same
    // block. Moving the vector keeps its memory in place and so keeps the pointer right; in a
    // copied vector it would still lead to the first block.
    std::vector<Byte> FData;
};

struct IGPImage : virtual IGdiplusBase {
    // What bitmaps and metafiles have in common: size, resolution, palette, properties, frames and
    // saving. Pixel access is added by IGPBitmap.
    static constexpr TGUID IID = StringToGUIDConst("{C20817F9-5BEC-448F-BDD0-9B3661D9F496}");
    // GDI+ answers 1 for a bitmap and 2 for a metafile; 0 stands for an unknown kind as well as
    // for a failed call.
    Integer GetImageType();
    Cardinal GetImageWidth();
    Cardinal GetImageHeight();
    // In dots per inch. It influences how large DrawImage without a size draws the image, not how
    // many pixels it has.
    Single GetImageHorizontalResolution();
    Single GetImageVerticalResolution();
    Cardinal GetImageFlags();
    // Compare the result with the GPImageFormat constants to learn which kind of file the image
    // came from. A bitmap made in memory has an identifier of its own that matches none of those.
    TGPStatus GetImageRawFormat(TGUID& Format);
    Integer GetImagePixelFormat();
    // A palette of count 0 when the image has none.
    TGPPtr<IGPColorPalette> GetImagePalette();
    // Makes sense for an indexed pixel format. The pixels stay as they are and change their look
    // through the new colours.
    TGPStatus SetImagePalette(const TGPPtr<IGPColorPalette>& Palette);
    // The identifiers can be passed one by one to GetPropertyItem; GetAllPropertyItems fetches the
    // whole set at once.
    TGPPtr<IGPArray<Cardinal>> GetPropertyIdList();
    TGPPtr<IGPArray<TGPPtr<IGPPropertyItem>>> GetAllPropertyItems();
    TGPPtr<IGPImage> Clone();
    // Encodes with the encoder of Format (Params may be nil).
    TGPStatus Save(const String& FileName, const TGPPtr<IGPImageFormat>& Format,
                   const TGPPtr<IGPEncoderParameters>& Params = nullptr);
    // Writes from the current position of the stream. The position is not put back, so rewind the
    // stream before reading the image from it.
    TGPStatus Save(IStream* Stream, const TGPPtr<IGPImageFormat>& Format,
                   const TGPPtr<IGPEncoderParameters>& Params = nullptr);
    // Encodes with the encoder named by its identifier.
    TGPStatus Save(const String& FileName, const TGUID& EncoderClsid,
                   const TGPPtr<IGPEncoderParameters>& Params = nullptr);
    TGPStatus Save(IStream* Stream, const TGUID& EncoderClsid, const TGPPtr<IGPEncoderParameters>& Params = nullptr);
    // For files with several frames, such as a TIFF of many pages. The first page is written by
    // Save with a parameter that announces more frames; this form then adds the active frame of
    // the image itself, and a last call with the flush parameter closes the file.
    TGPStatus SaveAdd(const TGPPtr<IGPEncoderParameters>& Params);
    // Adds another image as the next frame. It is called on the image whose Save started the file,
    // not on the image being added.
    TGPStatus SaveAdd(const TGPPtr<IGPImage>& NewImage, const TGPPtr<IGPEncoderParameters>& Params);
    TGPStatus GetImageDimension(Single& Width, Single& Height);
    TGPStatus GetImageBounds(TGPRectF& Rect, TGPUnit& Unit);
    // An image file may carry a small preview, which GDI+ prefers to scaling the full picture.
    // Enlarged to a big thumbnail it looks coarse; in that case draw the image into a bitmap of
    // the wanted size. With 0 for both sizes GDI+ picks its own.
    TGPPtr<IGPImage> GetImageThumbnail(Cardinal ThumbWidth, Cardinal ThumbHeight,
                                       Gdiplus::GetThumbnailImageAbort Callback = nullptr,
                                       void* CallbackData = nullptr);
    // The first of three steps to the frames of an image: get the dimensions (pages or time), ask
    // ImageGetFrameCount for the number in one of them, then choose with ImageSelectActiveFrame.
    TGPPtr<IGPArray<TGUID>> ImageGetFrameDimensionsList();
    Cardinal ImageGetFrameCount(const TGUID& DimensionId);
    // FrameIndex starts at 0. Later reading, drawing and saving refer to the chosen frame, so the
    // choice is a state shared by the users of the image.
    TGPStatus ImageSelectActiveFrame(const TGUID& DimensionId, Cardinal FrameIndex);
    // Changes the image itself. A quarter turn swaps width and height: 200 by 100 becomes 100 by
    // 200, so sizes read before are out of date.
    TGPStatus ImageRotateFlip(Integer RotateFlipType);
    TGPPtr<IGPPropertyItem> GetPropertyItem(Cardinal PropId);
    // Changes the image in memory. A file gets the property when the image is saved, provided that
    // its format can hold it.
    TGPStatus SetPropertyItem(const TGPPtr<IGPPropertyItem>& Item);
    TGPStatus RemovePropertyItem(Cardinal PropId);
    // Empty when GDI+ cannot say.
    TGPPtr<IGPEncoderParameters> GetEncoderParameterList(const TGUID& ClsidEncoder);
};

class TGPImage : public TGdiplusBase, public virtual IGPImage {
public:
    // A file or stream GDI+ cannot decode leaves no native image (width, height
    // and pixel format then read 0).
    explicit TGPImage(const String& FileName, bool UseEmbeddedColorManagement = false);
    explicit TGPImage(IStream* Stream, bool UseEmbeddedColorManagement = false);
    // Takes ownership of the native image, which must not be disposed of elsewhere.
    explicit TGPImage(Gdiplus::GpImage* NativeImage) : TGdiplusBase(NativeImage) {}
    ~TGPImage() override;
    String ClassName() const override { return u"TGPImage"; }
    // GDI+ keeps the file open while the image lives. The file cannot be overwritten or deleted
    // until the last reference to the image is gone; this also rules out saving back to the same
    // name.
    static TGPPtr<IGPImage> FromFile(const String& FileName, bool UseEmbeddedColorManagement = false);
    // GDI+ may go back to the stream after loading, so its contents must stay unchanged for the
    // life of the image.
    static TGPPtr<IGPImage> FromStream(IStream* Stream, bool UseEmbeddedColorManagement = false);

protected:
    // Leaves the handle null, for TGPBitmap's constructors that make their native bitmap
    // themselves.
    TGPImage() = default;
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

struct IGPBitmap : virtual IGPImage {
    static constexpr TGUID IID = StringToGUIDConst("{6FC02C3F-1A40-425F-8C65-7729C474FEFF}");
    // Goes through GDI+ for one single pixel. For more than a few, lock the bits and read the
    // memory directly.
    TGPColor BitmapGetPixel(Integer X, Integer Y);
    // GDI+ refuses this for indexed pixel formats, where a pixel holds a place in the palette and
    // not a colour.
    TGPStatus BitmapSetPixel(Integer X, Integer Y, TGPColor Color);
    // The whole bitmap in its own pixel format, or a part in Format.
    TGPPtr<IGPBitmap> Clone();
    // The part must lie within the bitmap; otherwise GDI+ makes no copy. Format may differ from
    // the source, and the pixels are then converted.
    TGPPtr<IGPBitmap> Clone(const TGPRect& Rect, Integer Format);
    TGPPtr<IGPBitmap> Clone(Integer X, Integer Y, Integer Width, Integer Height, Integer Format);
    TGPPtr<IGPBitmap> Clone(const TGPRectF& Rect, Integer Format);
    TGPPtr<IGPBitmap> Clone(Single X, Single Y, Single Width, Single Height, Integer Format);
    // Gives direct access to the pixels until BitmapUnlockBits. Step from row to row by the stride
    // in LockedData, not by width times pixel size: rows are padded, and the stride is negative
    // when they are stored bottom up. If Format differs from the bitmap's own, GDI+ works on a
    // converted copy. Flags say whether the memory is read, written or both.
    TGPStatus BitmapLockBits(const TGPRect& Rect, Cardinal Flags, Integer Format, Gdiplus::BitmapData& LockedData);
    // Takes the same record that the lock filled. Changes made to a converted copy reach the
    // bitmap in this step, and until then GDI+ refuses other work on the locked pixels.
    TGPStatus BitmapUnlockBits(Gdiplus::BitmapData& LockedData);
    // Changes the stated resolution and leaves the pixels alone. At 192 dots per inch, 200 pixels
    // are drawn without a given size as 100 pixels on a surface of 96.
    TGPStatus BitmapSetResolution(Single DpiX, Single DpiY);
    // The pixels over ColorBackground as a new GDI bitmap (0 on failure).
    HBITMAP GetHBitmap(TGPColor ColorBackground);
    // A new icon that belongs to the caller, who destroys it with DestroyIcon.
    HICON GetHIcon();
};

class TGPBitmap : public TGPImage, public virtual IGPBitmap {
public:
    explicit TGPBitmap(const String& FileName, bool UseEmbeddedColorManagement = false);
    explicit TGPBitmap(IStream* Stream, bool UseEmbeddedColorManagement = false);
    // The GDI bitmap must not be selected into a device context during the call. GDI+ takes a copy
    // of the pixels, so both handles still belong to the caller. Palette matters for bitmaps whose
    // pixels are palette positions.
    TGPBitmap(HBITMAP BitmapHandle, HPALETTE Palette);
    // GDI+ allocates the pixels, all 0.
    TGPBitmap(Integer Width, Integer Height, Integer Format = PixelFormat32bppARGB);
    // Over the caller's pixels, which must outlive the bitmap.
    TGPBitmap(Integer Width, Integer Height, Integer Stride, Integer Format, Byte* Scan0);
    // Target supplies the resolution alone. The new bitmap does not share its pixels and nothing
    // is drawn on it.
    TGPBitmap(Integer Width, Integer Height, const TGPPtr<IGPGraphics>& Target);
    TGPBitmap(const BITMAPINFO& BitmapInfo, void* BitmapData);
    // Instance is the module whose resources hold the bitmap, and BitmapName the name of the
    // resource there.
    TGPBitmap(HINSTANCE Instance, const String& BitmapName);
    explicit TGPBitmap(HICON IconHandle);
    // Asserts that the surface is a version-7 DirectDraw surface.
    explicit TGPBitmap(IUnknown* DirectDrawSurface7);
    explicit TGPBitmap(Gdiplus::GpBitmap* NativeBitmap) : TGPImage(NativeBitmap) {}
    String ClassName() const override { return u"TGPBitmap"; }
    // These functions match the constructors and return the object in a counted pointer at once,
    // so no instance is left without a reference.
    static TGPPtr<IGPBitmap> FromFile(const String& FileName, bool UseEmbeddedColorManagement = false);
    static TGPPtr<IGPBitmap> FromStream(IStream* Stream, bool UseEmbeddedColorManagement = false);
    static TGPPtr<IGPBitmap> FromHBitmap(HBITMAP BitmapHandle, HPALETTE Palette);
    static TGPPtr<IGPBitmap> FromHIcon(HICON IconHandle);
    static TGPPtr<IGPBitmap> FromResource(HINSTANCE Instance, const String& BitmapName);
    static TGPPtr<IGPBitmap> FromBitmapInfo(const BITMAPINFO& BitmapInfo, void* BitmapData);
    static TGPPtr<IGPBitmap> FromDirectDrawSurface7(IUnknown* Surface);

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// The drawing surface

struct IGPGraphics : virtual IGdiplusBase {
    // Holds a drawing surface together with its state: transform, units, quality settings and
    // clip. A shape passes through the world transform into page units, through page unit and
    // scale into device pixels, and is then cut by the clip. The state stays in force until it is
    // changed, so code that borrows a graphics should bracket its changes with SaveGraphics and
    // RestoreGraphics.
    static constexpr TGUID IID = StringToGUIDConst("{E0143C9C-6A97-4E42-8DB2-6B9F24B8C42B}");
    // The pixel at which hatch patterns and dithering begin. Shift it along with scrolled
    // contents, or the pattern will not meet at the seams.
    TGPStatus GetRenderingOrigin(Integer& X, Integer& Y);
    TGPStatus SetRenderingOrigin(Integer X, Integer Y);
    Integer GetCompositingMode();
    // Mode 0 blends a colour with what lies below according to its alpha. Mode 1 overwrites, so
    // drawing with a transparent colour erases.
    TGPStatus SetCompositingMode(Integer CompositingMode);
    Integer GetCompositingQuality();
    TGPStatus SetCompositingQuality(Integer CompositingQuality);
    Integer GetTextRenderingHint();
    // Rules text alone; the smoothing mode has no effect on it.
    TGPStatus SetTextRenderingHint(Integer Hint);
    Cardinal GetTextContrast();
    TGPStatus SetTextContrast(Cardinal Contrast);
    Integer GetInterpolationMode();
    // Decides how pixels are computed when an image is drawn larger or smaller. Better modes cost
    // more time.
    TGPStatus SetInterpolationMode(Integer InterpolationMode);
    Integer GetSmoothingMode();
    // Softens the edges of lines, curves and filled shapes. Text follows its own hint, and the
    // edge of a clip area stays hard.
    TGPStatus SetSmoothingMode(Integer SmoothingMode);
    Integer GetPixelOffsetMode();
    // Decides whether a pixel's coordinates mean its centre or its corner. The half pixel in
    // question shows when images are enlarged or thin lines are smoothed.
    TGPStatus SetPixelOffsetMode(Integer PixelOffsetMode);
    // A new matrix holding the transform.
    TGPStatus GetWorldTransform(TGPPtr<IGPMatrix>& Matrix);
    // Replaces the transform as a whole; the methods further down combine a step with the existing
    // one.
    TGPStatus SetWorldTransform(const TGPPtr<IGPMatrix>& Matrix);
    TGPUnit GetPageUnit();
    // The size of one page unit, before the page scale. With inches, a scale of 1 and 96 dots per
    // inch, a length of 2 covers 192 pixels.
    TGPStatus SetPageUnit(TGPUnit Unit);
    Single GetPageScale();
    TGPStatus SetPageScale(Single Scale);
    Single GetDpiX();
    Single GetDpiY();
    // A new region holding the clip.
    TGPStatus GetClip(TGPPtr<IGPRegion>& Region);
    // In world coordinates, so the numbers change with the transform even if the clip does not.
    // Without a clip GDI+ reports a very large rectangle.
    TGPStatus GetClipBounds(TGPRectF& Rect);
    TGPStatus GetClipBoundsI(TGPRect& Rect);
    bool IsClipEmpty();
    // The clip cut by the surface itself. This is the area that is worth drawing, for instance to
    // skip shapes outside it.
    TGPStatus GetVisibleClipBounds(TGPRectF& Rect);
    TGPStatus GetVisibleClipBoundsI(TGPRect& Rect);
    bool IsVisibleClipEmpty();
    // Intention 0 sends off pending drawing without waiting, and 1 waits until it is done. Flush
    // before other code reads the surface directly.
    TGPStatus Flush(Integer Intention = 0);
    // The device context (0 when GDI+ gives none); give it back with ReleaseDC.
    HDC GetDC();
    // Must follow GetDC with the same handle. In between, GDI+ answers calls on this graphics with
    // a busy status, so drawing through it has no effect until the context is back.
    TGPStatus ReleaseDC(HDC DC);
    TGPStatus GetRenderingOrigin(TGPPoint& Origin);
    TGPStatus SetRenderingOrigin(const TGPPoint& Origin);
    TGPStatus ResetWorldTransform();
    // Order 0 prepends, 1 appends.
    TGPStatus MultiplyWorldTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order = 0);
    // With Order 0 the step written last meets the points first. Translate by 100 and then scale
    // by 2: x = 10 goes to 10*2 + 100 = 120. With Order 1 the steps work in the order written: (10
    // + 100)*2 = 220.
    TGPStatus TranslateWorldTransform(Single DX, Single DY, Integer Order = 0);
    TGPStatus ScaleWorldTransform(Single SX, Single SY, Integer Order = 0);
    TGPStatus RotateWorldTransform(Single Angle, Integer Order = 0);
    // Converts points in place between the coordinate spaces: 0 is world, 1 page and 2 device.
    // From 2 to 0 it turns a mouse position into drawing coordinates.
    TGPStatus TransformPoints(Integer DestSpace, Integer SrcSpace, std::span<TGPPointF> Points);
    TGPStatus TransformPointsI(Integer DestSpace, Integer SrcSpace, std::span<TGPPoint> Points);
    // The colour the surface can really show. It differs from the argument on devices with few
    // colours.
    TGPColor GetNearestColor(TGPColor Color);

    TGPStatus DrawLine(const TGPPtr<IGPPen>& Pen, Single X1, Single Y1, Single X2, Single Y2);
    TGPStatus DrawLine(const TGPPtr<IGPPen>& Pen, const TGPPointF& Pt1, const TGPPointF& Pt2);
    TGPStatus DrawLineI(const TGPPtr<IGPPen>& Pen, Integer X1, Integer Y1, Integer X2, Integer Y2);
    TGPStatus DrawLineI(const TGPPtr<IGPPen>& Pen, const TGPPoint& Pt1, const TGPPoint& Pt2);
    // Draws the points as one connected line, so the corners get the pen's joins. Separate
    // DrawLine calls would put caps there instead.
    TGPStatus DrawLines(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points);
    // The first Count points (at least one, at most the array's length).
    TGPStatus DrawLinesI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Integer Count);
    // The rectangle bounds the full ellipse, and the angles run in degrees clockwise from the x
    // axis, as in the path method for arcs.
    TGPStatus DrawArc(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height, Single StartAngle,
                      Single SweepAngle);
    TGPStatus DrawArc(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus DrawArcI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height,
                       Single StartAngle, Single SweepAngle);
    TGPStatus DrawArcI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus DrawBezier(const TGPPtr<IGPPen>& Pen, Single X1, Single Y1, Single X2, Single Y2, Single X3,
                         Single Y3, Single X4, Single Y4);
    TGPStatus DrawBezier(const TGPPtr<IGPPen>& Pen, const TGPPointF& Pt1, const TGPPointF& Pt2, const TGPPointF& Pt3,
                         const TGPPointF& Pt4);
    TGPStatus DrawBezierI(const TGPPtr<IGPPen>& Pen, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3,
                          Integer Y3, Integer X4, Integer Y4);
    TGPStatus DrawBezierI(const TGPPtr<IGPPen>& Pen, const TGPPoint& Pt1, const TGPPoint& Pt2, const TGPPoint& Pt3,
                          const TGPPoint& Pt4);
    // Takes 3*n + 1 points, because the end of one curve is the start of the next: 4 points draw
    // one curve and 7 draw two.
    TGPStatus DrawBeziers(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points);
    TGPStatus DrawBeziersI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points);
    // The stroke runs along the edge itself, so a pen of one pixel around (0, 0, 10, 10) touches
    // columns 0 to 10, eleven in all, while FillRectangle covers 0 to 9. Subtract 1 from width and
    // height to frame a filled area exactly.
    TGPStatus DrawRectangle(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect);
    TGPStatus DrawRectangleI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect);
    TGPStatus DrawRectangle(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height);
    TGPStatus DrawRectangleI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height);
    TGPStatus DrawRectangles(const TGPPtr<IGPPen>& Pen, std::span<const TGPRectF> Rects);
    TGPStatus DrawRectanglesI(const TGPPtr<IGPPen>& Pen, std::span<const TGPRect> Rects);
    TGPStatus DrawEllipse(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect);
    TGPStatus DrawEllipse(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height);
    TGPStatus DrawEllipseI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect);
    TGPStatus DrawEllipseI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height);
    TGPStatus DrawPie(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus DrawPie(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height, Single StartAngle,
                      Single SweepAngle);
    TGPStatus DrawPieI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus DrawPieI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height,
                       Single StartAngle, Single SweepAngle);
    // The last point is joined to the first by GDI+, with a proper join at that corner.
    TGPStatus DrawPolygon(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points);
    // The first Count points (at least one, at most the array's length).
    TGPStatus DrawPolygonI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Integer Count);
    // Strokes the outline of the path; its fill mode plays no part here.
    TGPStatus DrawPath(const TGPPtr<IGPPen>& Pen, const TGPPtr<IGPGraphicsPath>& Path);
    TGPStatus DrawCurve(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points);
    TGPStatus DrawCurve2(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points, Single Tension);
    // Draws a part of the curve, chosen by the first point and the number of stretches. The points
    // outside the part still influence its shape.
    TGPStatus DrawCurve3(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points, Integer Offset,
                         Integer NumberOfSegments, Single Tension);
    TGPStatus DrawCurveI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points);
    TGPStatus DrawCurve2I(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Single Tension);
    TGPStatus DrawCurve3I(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Integer Offset,
                          Integer NumberOfSegments, Single Tension);
    TGPStatus DrawClosedCurve(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points);
    TGPStatus DrawClosedCurve2(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points, Single Tension);
    TGPStatus DrawClosedCurveI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points);
    TGPStatus DrawClosedCurve2I(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Single Tension);
    // Overwrites the surface within the clip, alpha included, without blending. A colour of 0
    // makes a bitmap with alpha fully transparent.
    TGPStatus Clear(TGPColor Color);
    // Fills inside the edge and leaves out the right and lower border, so rectangles that share an
    // edge meet without overlapping.
    TGPStatus FillRectangle(const TGPPtr<IGPBrush>& Brush, const TGPRectF& Rect);
    TGPStatus FillRectangleI(const TGPPtr<IGPBrush>& Brush, const TGPRect& Rect);
    TGPStatus FillRectangle(const TGPPtr<IGPBrush>& Brush, Single X, Single Y, Single Width, Single Height);
    TGPStatus FillRectangleI(const TGPPtr<IGPBrush>& Brush, Integer X, Integer Y, Integer Width, Integer Height);
    // One call for many rectangles. With a half transparent brush, places where they overlap are
    // painted more than once and come out darker.
    TGPStatus FillRectangles(const TGPPtr<IGPBrush>& Brush, std::span<const TGPRectF> Rects);
    TGPStatus FillRectanglesI(const TGPPtr<IGPBrush>& Brush, std::span<const TGPRect> Rects);
    TGPStatus FillPolygon(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPointF> Points,
                          TGPFillMode FillMode = FillModeAlternate);
    // The first Count points (at least one, at most the array's length).
    TGPStatus FillPolygonI(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPoint> Points, Integer Count,
                           TGPFillMode FillMode = FillModeAlternate);
    TGPStatus FillEllipse(const TGPPtr<IGPBrush>& Brush, const TGPRectF& Rect);
    TGPStatus FillEllipse(const TGPPtr<IGPBrush>& Brush, Single X, Single Y, Single Width, Single Height);
    TGPStatus FillEllipseI(const TGPPtr<IGPBrush>& Brush, const TGPRect& Rect);
    TGPStatus FillEllipseI(const TGPPtr<IGPBrush>& Brush, Integer X, Integer Y, Integer Width, Integer Height);
    TGPStatus FillPie(const TGPPtr<IGPBrush>& Brush, const TGPRectF& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus FillPie(const TGPPtr<IGPBrush>& Brush, Single X, Single Y, Single Width, Single Height,
                      Single StartAngle, Single SweepAngle);
    TGPStatus FillPieI(const TGPPtr<IGPBrush>& Brush, const TGPRect& Rect, Single StartAngle, Single SweepAngle);
    TGPStatus FillPieI(const TGPPtr<IGPBrush>& Brush, Integer X, Integer Y, Integer Width, Integer Height,
                       Single StartAngle, Single SweepAngle);
    // Which parts count as inside follows from the path's own fill mode. Open figures are filled
    // as if they were closed.
    TGPStatus FillPath(const TGPPtr<IGPBrush>& Brush, const TGPPtr<IGPGraphicsPath>& Path);
    TGPStatus FillClosedCurve(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPointF> Points);
    // FillMode matters where the curve crosses itself: alternate leaves areas enclosed twice
    // empty, winding may fill them.
    TGPStatus FillClosedCurve2(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPointF> Points, Single Tension,
                               TGPFillMode FillMode = FillModeAlternate);
    TGPStatus FillClosedCurveI(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPoint> Points);
    TGPStatus FillClosedCurve2I(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPoint> Points, Single Tension,
                                TGPFillMode FillMode = FillModeAlternate);
    TGPStatus FillRegion(const TGPPtr<IGPBrush>& Brush, const TGPPtr<IGPRegion>& Region);

    // Text in a layout rectangle, or unbounded from an origin; Format may be nil.
    TGPStatus DrawString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                         const TGPPtr<IGPStringFormat>& Format, const TGPPtr<IGPBrush>& Brush);
    // Origin is a reference point: with centred alignment in Format the text spreads to both sides
    // of it. Near alignment puts its upper left corner there.
    TGPStatus DrawString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                         const TGPPtr<IGPStringFormat>& Format, const TGPPtr<IGPBrush>& Brush);
    TGPStatus DrawString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                         const TGPPtr<IGPBrush>& Brush);
    // CodepointsFitted and LinesFilled tell how much of the text the rectangle can take, which
    // serves for splitting text over pages. The box includes a small margin for overhanging
    // letters, so placing pieces side by side by their measured widths leaves gaps; use the
    // typographic format for that.
    TGPStatus MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                            const TGPPtr<IGPStringFormat>& Format, TGPRectF& BoundingBox, Integer& CodepointsFitted,
                            Integer& LinesFilled);
    TGPStatus MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                            const TGPPtr<IGPStringFormat>& Format, TGPRectF& BoundingBox);
    TGPStatus MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                            TGPRectF& BoundingBox);
    // Origin just shifts the resulting box. With no rectangle there is no wrapping other than at
    // line breaks in the text.
    TGPStatus MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                            const TGPPtr<IGPStringFormat>& Format, TGPRectF& BoundingBox);
    TGPStatus MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                            TGPRectF& BoundingBox);
    // For when the size alone matters: a size goes in and a size comes out, without a position.
    TGPStatus MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPSizeF& LayoutRectSize,
                            const TGPPtr<IGPStringFormat>& Format, TGPSizeF& Size, Integer& CodepointsFitted,
                            Integer& LinesFilled);
    TGPStatus MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPSizeF& LayoutRectSize,
                            const TGPPtr<IGPStringFormat>& Format, TGPSizeF& Size);
    // One region per measurable character range of Format.
    TGPPtr<IGPArray<TGPPtr<IGPRegion>>> MeasureCharacterRanges(const String& Text, const TGPPtr<IGPFont>& Font,
                                                               const TGPRectF& LayoutRect,
                                                               const TGPPtr<IGPStringFormat>& Format);
    // Places glyphs without layout, wrapping or alignment. Text holds character codes or glyph
    // numbers, depending on Flags, and Positions points to one place per entry, unless Flags ask
    // GDI+ to work out the advance from the first place. The position means the baseline, not the
    // top of the letters.
    TGPStatus DrawDriverString(std::span<const Word> Text, const TGPPtr<IGPFont>& Font,
                               const TGPPtr<IGPBrush>& Brush, const TGPPointF* Positions, Integer Flags,
                               const TGPPtr<IGPMatrix>& Matrix);
    // Needs the same text, positions, flags and matrix as the drawing call, or the box describes
    // something else.
    TGPStatus MeasureDriverString(std::span<const Word> Text, const TGPPtr<IGPFont>& Font,
                                  const TGPPointF* Positions, Integer Flags, const TGPPtr<IGPMatrix>& Matrix,
                                  TGPRectF& BoundingBox);
    // CachedBitmap: a native cached bitmap made outside this layer.
    TGPStatus DrawCachedBitmap(Gdiplus::GpCachedBitmap* CachedBitmap, Integer X, Integer Y);

    // Without a size the image is drawn in its physical size, worked out from its resolution and
    // that of the surface. Use DrawImageRect where the size in pixels must be certain.
    TGPStatus DrawImage(const TGPPtr<IGPImage>& Image, Single X, Single Y);
    TGPStatus DrawImage(const TGPPtr<IGPImage>& Image, const TGPPointF& Point);
    // Fits the whole image into the rectangle and ignores its resolution. The proportions are kept
    // just when the rectangle has those of the image.
    TGPStatus DrawImageRect(const TGPPtr<IGPImage>& Image, Single X, Single Y, Single Width, Single Height);
    TGPStatus DrawImageRect(const TGPPtr<IGPImage>& Image, const TGPRectF& Rect);
    TGPStatus DrawImageI(const TGPPtr<IGPImage>& Image, Integer X, Integer Y);
    TGPStatus DrawImageI(const TGPPtr<IGPImage>& Image, const TGPPoint& Point);
    TGPStatus DrawImageRectI(const TGPPtr<IGPImage>& Image, const TGPRect& Rect);
    TGPStatus DrawImageRectI(const TGPPtr<IGPImage>& Image, Integer X, Integer Y, Integer Width, Integer Height);
    // Onto the parallelogram of the first three points.
    TGPStatus DrawImagePoints(const TGPPtr<IGPImage>& Image, std::span<const TGPPointF> DestPoints);
    TGPStatus DrawImagePointsI(const TGPPtr<IGPImage>& Image, std::span<const TGPPoint> DestPoints);
    // Draws a part of the image at a point without a target size, so the resolutions decide how
    // large it comes out.
    TGPStatus DrawImagePointRect(const TGPPtr<IGPImage>& Image, Single X, Single Y, Single SrcX, Single SrcY,
                                 Single SrcWidth, Single SrcHeight, TGPUnit SrcUnit);
    // Attributes may be nil.
    TGPStatus DrawImageRectRect(const TGPPtr<IGPImage>& Image, const TGPRectF& DestRect, Single SrcX, Single SrcY,
                                Single SrcWidth, Single SrcHeight, TGPUnit SrcUnit,
                                const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr,
                                Gdiplus::DrawImageAbort Callback = nullptr, void* CallbackData = nullptr);
    // The source rectangle is cut out of the image and scaled to fill the target one: a source of
    // 50 by 50 on a target of 100 by 100 is doubled. Callback is asked during the drawing and can
    // stop it by returning true; GDI+ hands it CallbackData untouched.
    TGPStatus DrawImageRectRect(const TGPPtr<IGPImage>& Image, Single DstX, Single DstY, Single DstWidth,
                                Single DstHeight, Single SrcX, Single SrcY, Single SrcWidth, Single SrcHeight,
                                TGPUnit SrcUnit, const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr,
                                Gdiplus::DrawImageAbort Callback = nullptr, void* CallbackData = nullptr);
    // The three points receive the upper left, upper right and lower left corner of the source
    // part. Image parts can thus be slanted, turned or mirrored without a world transform.
    TGPStatus DrawImagePointsRect(const TGPPtr<IGPImage>& Image, std::span<const TGPPointF> DestPoints, Single SrcX,
                                  Single SrcY, Single SrcWidth, Single SrcHeight, TGPUnit SrcUnit,
                                  const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr,
                                  Gdiplus::DrawImageAbort Callback = nullptr, void* CallbackData = nullptr);
    TGPStatus DrawImagePointRectI(const TGPPtr<IGPImage>& Image, Integer X, Integer Y, Integer SrcX, Integer SrcY,
                                  Integer SrcWidth, Integer SrcHeight, TGPUnit SrcUnit);
    TGPStatus DrawImageRectRectI(const TGPPtr<IGPImage>& Image, const TGPRect& DestRect, Integer SrcX, Integer SrcY,
                                 Integer SrcWidth, Integer SrcHeight, TGPUnit SrcUnit,
                                 const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr,
                                 Gdiplus::DrawImageAbort Callback = nullptr, void* CallbackData = nullptr);
    TGPStatus DrawImageRectRectI(const TGPPtr<IGPImage>& Image, Integer DstX, Integer DstY, Integer DstWidth,
                                 Integer DstHeight, Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight,
                                 TGPUnit SrcUnit, const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr,
                                 Gdiplus::DrawImageAbort Callback = nullptr, void* CallbackData = nullptr);
    TGPStatus DrawImagePointsRectI(const TGPPtr<IGPImage>& Image, std::span<const TGPPoint> DestPoints, Integer SrcX,
                                   Integer SrcY, Integer SrcWidth, Integer SrcHeight, TGPUnit SrcUnit,
                                   const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr,
                                   Gdiplus::DrawImageAbort Callback = nullptr, void* CallbackData = nullptr);

    // Metafile playback through a record callback; ImageAttributes may be nil.
    TGPStatus EnumerateMetafileDestPoint(const TGPPtr<IGPImage>& Metafile, const TGPPointF& DestPoint,
                                         Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                         const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    // The callback is called once for each record and must play the record itself for it to be
    // drawn; it can also drop or alter it. Returning false ends the playback.
    TGPStatus EnumerateMetafileDestPointI(const TGPPtr<IGPImage>& Metafile, const TGPPoint& DestPoint,
                                          Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                          const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    // Scales the metafile to fill the rectangle; the forms with a point draw it in its own size.
    TGPStatus EnumerateMetafileDestRect(const TGPPtr<IGPImage>& Metafile, const TGPRectF& DestRect,
                                        Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                        const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    TGPStatus EnumerateMetafileDestRectI(const TGPPtr<IGPImage>& Metafile, const TGPRect& DestRect,
                                         Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                         const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    // Three points describe a parallelogram for the picture: upper left, upper right and lower
    // left corner.
    TGPStatus EnumerateMetafileDestPoints(const TGPPtr<IGPImage>& Metafile, std::span<const TGPPointF> DestPoints,
                                          Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                          const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    TGPStatus EnumerateMetafileDestPointsI(const TGPPtr<IGPImage>& Metafile, std::span<const TGPPoint> DestPoints,
                                           Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                           const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    // The SrcRect forms play the metafile so that just this part of the picture is mapped to the
    // target; SrcUnit is the unit in which that part is measured.
    TGPStatus EnumerateMetafileSrcRectDestPoint(const TGPPtr<IGPImage>& Metafile, const TGPPointF& DestPoint,
                                                const TGPRectF& SrcRect, TGPUnit SrcUnit,
                                                Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                                const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    TGPStatus EnumerateMetafileSrcRectDestPointI(const TGPPtr<IGPImage>& Metafile, const TGPPoint& DestPoint,
                                                 const TGPRect& SrcRect, TGPUnit SrcUnit,
                                                 Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                                 const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    TGPStatus EnumerateMetafileSrcRectDestRect(const TGPPtr<IGPImage>& Metafile, const TGPRectF& DestRect,
                                               const TGPRectF& SrcRect, TGPUnit SrcUnit,
                                               Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                               const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    TGPStatus EnumerateMetafileSrcRectDestRectI(const TGPPtr<IGPImage>& Metafile, const TGPRect& DestRect,
                                                const TGPRect& SrcRect, TGPUnit SrcUnit,
                                                Gdiplus::EnumerateMetafileProc Callback, void* CallbackData = nullptr,
                                                const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    TGPStatus EnumerateMetafileSrcRectDestPoints(const TGPPtr<IGPImage>& Metafile,
                                                 std::span<const TGPPointF> DestPoints, const TGPRectF& SrcRect,
                                                 TGPUnit SrcUnit, Gdiplus::EnumerateMetafileProc Callback,
                                                 void* CallbackData = nullptr,
                                                 const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);
    TGPStatus EnumerateMetafileSrcRectDestPointsI(const TGPPtr<IGPImage>& Metafile,
                                                  std::span<const TGPPoint> DestPoints, const TGPRect& SrcRect,
                                                  TGPUnit SrcUnit, Gdiplus::EnumerateMetafileProc Callback,
                                                  void* CallbackData = nullptr,
                                                  const TGPPtr<IGPImageAttributes>& ImageAttributes = nullptr);

    // Clip: CombineMode 0 replace, 1 intersect, 2 union, 3 xor, 4 exclude, 5 complement.
    TGPStatus SetClip(const TGPPtr<IGPGraphics>& Graphics, Integer CombineMode = 0);
    // With the default mode the earlier clip is dropped. To narrow it instead, use mode 1 or
    // IntersectClip. The rectangle is in world coordinates and is converted with the transform in
    // force at the call.
    TGPStatus SetClip(const TGPRectF& Rect, Integer CombineMode = 0);
    TGPStatus SetClip(const TGPRect& Rect, Integer CombineMode = 0);
    TGPStatus SetClip(const TGPPtr<IGPGraphicsPath>& Path, Integer CombineMode = 0);
    TGPStatus SetClip(const TGPPtr<IGPRegion>& Region, Integer CombineMode = 0);
    // A GDI region is in device pixels, so the world transform is not applied to it.
    TGPStatus SetClip(HRGN Rgn, Integer CombineMode = 0);
    // The clip can only shrink this way, which makes it the right call inside code that must
    // respect a clip set by its caller.
    TGPStatus IntersectClip(const TGPRectF& Rect);
    TGPStatus IntersectClip(const TGPRect& Rect);
    TGPStatus IntersectClip(const TGPPtr<IGPRegion>& Region);
    TGPStatus ExcludeClip(const TGPRectF& Rect);
    TGPStatus ExcludeClip(const TGPRect& Rect);
    TGPStatus ExcludeClip(const TGPPtr<IGPRegion>& Region);
    // Makes the clip infinite. A clip set by a caller is lost as well; RestoreGraphics brings it
    // back if the state was saved before.
    TGPStatus ResetClip();
    // Shifts the clip area alone; what is already drawn and the world transform stay in place.
    TGPStatus TranslateClip(Single DX, Single DY);
    TGPStatus TranslateClipI(Integer DX, Integer DY);
    // These tests ask whether a point or a part of a rectangle lies in the visible clip, and so
    // whether drawing there can show. False also stands for a failed call.
    bool IsVisiblePointI(Integer X, Integer Y);
    bool IsVisiblePointI(const TGPPoint& Point);
    bool IsVisibleRectI(Integer X, Integer Y, Integer Width, Integer Height);
    bool IsVisibleRectI(const TGPRect& Rect);
    bool IsVisiblePoint(Single X, Single Y);
    bool IsVisiblePoint(const TGPPointF& Point);
    bool IsVisibleRect(Single X, Single Y, Single Width, Single Height);
    bool IsVisibleRect(const TGPRectF& Rect);
    // Stores transform, clip and quality settings and returns a number for them. Saves can be
    // nested; restoring an outer one also discards those made after it. A result of 0 means that
    // nothing was saved.
    Cardinal SaveGraphics();
    TGPStatus RestoreGraphics(Cardinal State);
    // Opens a nested state in which SrcRect is mapped onto DstRect. With (0, 0, 100, 100) mapped
    // onto (0, 0, 200, 200), shapes come out doubled. Transform and clip set inside are combined
    // with those outside, so the contents cannot escape the outer clip.
    Cardinal BeginContainer(const TGPRectF& DstRect, const TGPRectF& SrcRect, TGPUnit Unit);
    Cardinal BeginContainerI(const TGPRect& DstRect, const TGPRect& SrcRect, TGPUnit Unit);
    Cardinal BeginContainer();
    // State must be the number that the matching BeginContainer returned. Containers opened inside
    // it and still open end with it.
    TGPStatus EndContainer(Cardinal State);
    // Writes the bytes as a comment record when a metafile is being recorded; on other surfaces
    // there is nowhere to keep them.
    TGPStatus Comment(std::span<const Byte> Data);
};

class TGPGraphics : public TGdiplusBase, public virtual IGPGraphics {
public:
    // Draws into the image (asserts that it is not nil).
    explicit TGPGraphics(const TGPPtr<IGPImage>& Image);
    // Draws straight into the context: release the graphics before the
    // context's bitmap is read or drawn by other means.
    explicit TGPGraphics(HDC DC);
    // Device is the handle of the printer behind the context, which GDI+ can use to ask for its
    // abilities.
    TGPGraphics(HDC DC, HANDLE Device);
    // Draws into the client area of the window. ICM true turns on colour management for the
    // output.
    TGPGraphics(HWND Window, bool ICM);
    explicit TGPGraphics(Gdiplus::GpGraphics* NativeGraphics) : TGdiplusBase(NativeGraphics) {}
    ~TGPGraphics() override;
    String ClassName() const override { return u"TGPGraphics"; }
    // Creates the wrapper and returns it counted. As with the constructors, the context still
    // belongs to the caller and must outlive the graphics.
    static TGPPtr<IGPGraphics> FromHDC(HDC DC);
    static TGPPtr<IGPGraphics> FromHDC(HDC DC, HANDLE Device);
    static TGPPtr<IGPGraphics> FromHWnd(HWND Window, bool ICM = false);
    static TGPPtr<IGPGraphics> FromImage(const TGPPtr<IGPImage>& Image);

protected:
    bool GetInterface(const TGUID& IID, void** Obj) override;
};

// ---------------------------------------------------------------------------
// Bookkeeping for tests: wrapper objects with a native object made and freed
// since start-up. Every native object a wrapper owns is freed with it.
struct TGPObjectCounts {
    // The difference between the two numbers is what is alive at the moment. The shared cached
    // fonts and formats stay counted as created until shut-down, so compare the difference before
    // and after a piece of work instead of expecting 0.
    Int64 Created = 0;
    Int64 Freed = 0;
};
// Returned by value: the numbers are those of the moment of the call and do not follow later
// changes.
TGPObjectCounts GPObjectCounts();
