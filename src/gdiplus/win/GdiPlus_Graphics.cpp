// Part of the GDI+ object layer (gdiplus/win/GdiPlus.h).
#include "gdiplus/win/GdiPlus_Private.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/runtime/SysUtils.h"

// ---------------------------------------------------------------------------
// TGPGraphics

TGPGraphics::TGPGraphics(const TGPPtr<IGPImage>& Image)
{
    // Image is required: this stops a null pointer before Nat reads a native handle from it.
    GPAssert(Image != nullptr);
    // G starts as null, so a native call that fails before writing its result leaves a null handle
    // rather than a random one. The other constructors do the same.
    gp::GpGraphics* G = nullptr;
    // The context draws straight into the image's own pixels. The constructor takes no reference
    // to Image, so the caller has to keep the image alive while drawing. GDI+ refuses a context
    // for images in indexed pixel formats, in which case no usable handle results.
    GdipGetImageGraphicsContext(Nat<gp::GpImage>(Image), &G);
    FNativeHandle = G;
}

// Wraps a device context that remains the caller's: the destructor deletes the GDI+ object built
// over DC, not DC itself. GDI+ picks up the state of DC at this moment, so a mapping mode or
// viewport has to be set before construction.
TGPGraphics::TGPGraphics(HDC DC)
{
    gp::GpGraphics* G = nullptr;
    GdipCreateFromHDC(DC, &G);
    FNativeHandle = G;
}

// As the form above, but Device goes along with DC so that GDI+ can ask the device itself, such as
// a printer, about its abilities.
TGPGraphics::TGPGraphics(HDC DC, HANDLE Device)
{
    gp::GpGraphics* G = nullptr;
    GdipCreateFromHDC2(DC, Device, &G);
    FNativeHandle = G;
}

// Draws on the client area of Window. ICM chooses between the two native constructors, because
// colour management is fixed when the graphics object is created and there is no later call for it
// here.
TGPGraphics::TGPGraphics(HWND Window, bool ICM)
{
    gp::GpGraphics* G = nullptr;
    // The two calls take the same arguments and fill the same G, so the handle is stored once
    // below for both.
    if (ICM)
        GdipCreateFromHWNDICM(Window, &G);
    else
        GdipCreateFromHWND(Window, &G);
    FNativeHandle = G;
}

// Releases the native object created by whichever constructor ran. This has to happen while GDI+
// is still started, so no graphics object may outlive the GDI+ shutdown.
TGPGraphics::~TGPGraphics() { GdipDeleteGraphics(Nat<gp::GpGraphics>(this)); }

// The factories wrap the new object in a TGPPtr at once, so the caller receives an owning pointer
// and has no delete to write. As constructors return no status, a native failure shows in the
// statuses of later calls.
TGPPtr<IGPGraphics> TGPGraphics::FromHDC(HDC DC) { return TGPPtr<IGPGraphics>(new TGPGraphics(DC)); }

TGPPtr<IGPGraphics> TGPGraphics::FromHDC(HDC DC, HANDLE Device)
{
    return TGPPtr<IGPGraphics>(new TGPGraphics(DC, Device));
}

TGPPtr<IGPGraphics> TGPGraphics::FromHWnd(HWND Window, bool ICM)
{
    return TGPPtr<IGPGraphics>(new TGPGraphics(Window, ICM));
}

TGPPtr<IGPGraphics> TGPGraphics::FromImage(const TGPPtr<IGPImage>& Image)
{
    return TGPPtr<IGPGraphics>(new TGPGraphics(Image));
}

// Answers for IGPGraphics first and falls back to the base class for other interfaces. The ||
// stops at the first match, so Obj is filled by one of the two and not overwritten by the other.
bool TGPGraphics::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPGraphics>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
// The one place where a wrapper becomes the native graphics handle. The methods below pass this
// through it, so they all work on the handle that the constructors stored.
gp::GpGraphics* GraphicsOf(IGPGraphics* Graphics) { return Nat<gp::GpGraphics>(Graphics); }

// Shared body of the parameterless yes/no queries: Test is the native function itself, such as
// GdipIsClipEmpty. The native status is dropped, and since R starts as FALSE, a call that fails
// without writing R reads as false.
template <class TTest>
bool GraphicsTest(TTest Test, IGPGraphics* Graphics)
{
    BOOL R = FALSE;
    Test(GraphicsOf(Graphics), &R);
    // BOOL is an integer in which any nonzero value means true, hence the comparison rather than a
    // cast.
    return R != FALSE;
}

// The first Count points of an array: at least one, and no more than it holds.
template <class T>
INT CountOf(std::span<const T> Points, Integer Count, std::source_location Where = std::source_location::current())
{
    // The order of the tests matters: Count >= 1 is settled before the cast to size_t, where a
    // negative Count would turn into a huge value. With 5 points, a Count of 3 passes and returns
    // 3, while 0, -1 and 6 fail. Where defaults to the place of the call, so a failure is reported
    // there and not in this helper.
    GPAssert(!Points.empty() && Count >= 1 && static_cast<size_t>(Count) <= Points.size(), Where);
    return Count;
}

// The destination parallelogram of the point forms of DrawImage.
template <class T>
void ThreePoints(std::span<const T> Points, std::source_location Where = std::source_location::current())
{
    // More than three points are accepted, but the callers hand GDI+ a literal 3, so a fourth
    // point is ignored. GDI+ takes the points as the upper-left, upper-right and lower-left
    // corners and works out the fourth corner itself.
    GPAssert(Points.size() >= 3, Where);
}

// Path drawn with Pen, its curves flattened here first (GdiPlus_Private.h)
// within the device unit GDI+ flattens a pen's path to.
TGPStatus DrawFlat(gp::GpGraphics* Graphics, gp::GpPen* Pen, gp::GpPath* Path)
{
    // The flattening depends on Graphics, so it has to be done for each drawing; a copy made under
    // one transform is not reused under another.
    gp::GpPath* Flat = FlatCopyFor(Graphics, Path, 1.0);
    // A null Flat means there is no flattened copy to use. The original path is then drawn and
    // GDI+ flattens it itself, so the figure still appears.
    const TGPStatus Status = GdipDrawPath(Graphics, Pen, Flat ? Flat : Path);
    // The copy belongs to this function and is freed whether or not the drawing succeeded. Path
    // stays with the caller and is not freed here.
    if (Flat) GdipDeletePath(Flat);
    return Status;
}

// A figure with curves drawn with a pen: made a path by Add (the GDI+ call
// that adds it, whose status an invalid figure returns) and drawn by DrawFlat.
template <class TAdd>
TGPStatus DrawAsPath(IGPGraphics* Graphics, const TGPPtr<IGPPen>& Pen, TAdd Add)
{
    // Lifetime of the temporary path: created here, filled by Add, drawn, then deleted on the
    // single way out below. Add runs before this function returns, which is why the callers'
    // lambdas can capture their parameters by reference.
    gp::GpPath* Path = nullptr;
    // The fill mode has no effect on the result, as the path is outlined with a pen and not
    // filled.
    TGPStatus Status = GdipCreatePath(gp::FillModeAlternate, &Path);
    // Nothing has been created at this point, so there is nothing to delete before leaving.
    if (Status != gp::Ok) return Status;
    Status = Add(Path);
    // Drawing is skipped when Add failed, so that a half-built or empty path is not drawn and the
    // status of Add reaches the caller. For example, five points given to DrawBeziers fail in Add,
    // and that error is what DrawBeziers returns.
    if (Status == gp::Ok) Status = DrawFlat(GraphicsOf(Graphics), Nat<gp::GpPen>(Pen), Path);
    GdipDeletePath(Path);
    return Status;
}
}  // namespace

TGPStatus IGPGraphics::GetRenderingOrigin(Integer& X, Integer& Y)
{
    // X and Y are references, so GDI+ writes straight into the caller's variables; go by the
    // status before using them. The origin is the reference point for dithering and for hatch
    // brushes.
    return GdipGetRenderingOrigin(GraphicsOf(this), &X, &Y);
}

TGPStatus IGPGraphics::SetRenderingOrigin(Integer X, Integer Y) { return GdipSetRenderingOrigin(GraphicsOf(this), X, Y); }

// Passes the fields of Origin by reference, so the two-integer form fills the point in place.
TGPStatus IGPGraphics::GetRenderingOrigin(TGPPoint& Origin) { return GetRenderingOrigin(Origin.X, Origin.Y); }

TGPStatus IGPGraphics::SetRenderingOrigin(const TGPPoint& Origin) { return SetRenderingOrigin(Origin.X, Origin.Y); }

Integer IGPGraphics::GetCompositingMode()
{
    // The enum getters share this pattern: ReadEnum supplies a variable of the native enum type,
    // the lambda has GDI+ fill it, and the value comes back as an Integer. The native status does
    // not reach the caller.
    return ReadEnum<gp::CompositingMode>(
        [this](gp::CompositingMode* R) { return GdipGetCompositingMode(GraphicsOf(this), R); });
}

TGPStatus IGPGraphics::SetCompositingMode(Integer CompositingMode)
{
    // The Integer is cast to the native enum without a range check here; a refusal by GDI+ comes
    // back in the status. The other enum setters work the same way.
    return GdipSetCompositingMode(GraphicsOf(this), static_cast<gp::CompositingMode>(CompositingMode));
}

Integer IGPGraphics::GetCompositingQuality()
{
    // Compositing quality is separate from the compositing mode above: the mode decides whether
    // colours blend or overwrite, the quality how carefully blending is done.
    return ReadEnum<gp::CompositingQuality>(
        [this](gp::CompositingQuality* R) { return GdipGetCompositingQuality(GraphicsOf(this), R); });
}

TGPStatus IGPGraphics::SetCompositingQuality(Integer CompositingQuality)
{
    return GdipSetCompositingQuality(GraphicsOf(this), static_cast<gp::CompositingQuality>(CompositingQuality));
}

Integer IGPGraphics::GetTextRenderingHint()
{
    return ReadEnum<gp::TextRenderingHint>(
        [this](gp::TextRenderingHint* R) { return GdipGetTextRenderingHint(GraphicsOf(this), R); });
}

TGPStatus IGPGraphics::SetTextRenderingHint(Integer Hint)
{
    return GdipSetTextRenderingHint(GraphicsOf(this), static_cast<gp::TextRenderingHint>(Hint));
}

Cardinal IGPGraphics::GetTextContrast()
{
    // The contrast comes back as a plain number rather than an enum, so ReadEnum is not used. A
    // call that fails without writing leaves 0.
    UINT R = 0;
    GdipGetTextContrast(GraphicsOf(this), &R);
    return R;
}

// The contrast matters for antialiased and ClearType text; GDI+ checks the range and reports a
// value outside it in the status.
TGPStatus IGPGraphics::SetTextContrast(Cardinal Contrast) { return GdipSetTextContrast(GraphicsOf(this), Contrast); }

Integer IGPGraphics::GetInterpolationMode()
{
    // The interpolation mode governs how images are scaled by the DrawImage family further down,
    // not how lines or curves are drawn.
    return ReadEnum<gp::InterpolationMode>(
        [this](gp::InterpolationMode* R) { return GdipGetInterpolationMode(GraphicsOf(this), R); });
}

TGPStatus IGPGraphics::SetInterpolationMode(Integer InterpolationMode)
{
    return GdipSetInterpolationMode(GraphicsOf(this), static_cast<gp::InterpolationMode>(InterpolationMode));
}

Integer IGPGraphics::GetSmoothingMode()
{
    return ReadEnum<gp::SmoothingMode>(
        [this](gp::SmoothingMode* R) { return GdipGetSmoothingMode(GraphicsOf(this), R); });
}

TGPStatus IGPGraphics::SetSmoothingMode(Integer SmoothingMode)
{
    // Applies to lines, curves and the edges of filled shapes. Text follows the text rendering
    // hint instead, so both have to be set when a whole drawing should look smooth.
    return GdipSetSmoothingMode(GraphicsOf(this), static_cast<gp::SmoothingMode>(SmoothingMode));
}

Integer IGPGraphics::GetPixelOffsetMode()
{
    return ReadEnum<gp::PixelOffsetMode>(
        [this](gp::PixelOffsetMode* R) { return GdipGetPixelOffsetMode(GraphicsOf(this), R); });
}

TGPStatus IGPGraphics::SetPixelOffsetMode(Integer PixelOffsetMode)
{
    return GdipSetPixelOffsetMode(GraphicsOf(this), static_cast<gp::PixelOffsetMode>(PixelOffsetMode));
}

TGPStatus IGPGraphics::GetWorldTransform(TGPPtr<IGPMatrix>& Matrix)
{
    // ReadTransform supplies the native matrix that the lambda has GDI+ fill, and Matrix is the
    // caller's output. It holds the transform as it is now; changing that matrix later has no
    // effect on the graphics until it is given to SetWorldTransform.
    return ReadTransform(Matrix, [this](gp::GpMatrix* M) { return GdipGetWorldTransform(GraphicsOf(this), M); });
}

TGPStatus IGPGraphics::SetWorldTransform(const TGPPtr<IGPMatrix>& Matrix)
{
    // Replaces the current world transform outright. To build on the existing one, use
    // MultiplyWorldTransform or the translate, scale and rotate calls.
    return GdipSetWorldTransform(GraphicsOf(this), Nat<gp::GpMatrix>(Matrix));
}

TGPUnit IGPGraphics::GetPageUnit()
{
    // UnitWorld is what the caller sees if the call fails without writing. It is not a unit that
    // SetPageUnit accepts, so it can be told apart from a real answer.
    gp::Unit R = UnitWorld;
    GdipGetPageUnit(GraphicsOf(this), &R);
    return R;
}

// The page unit and page scale together map page coordinates to device pixels, after the world
// transform has been applied. With UnitInch and a scale of 1, a length of 1 becomes 96 pixels at
// 96 dpi.
TGPStatus IGPGraphics::SetPageUnit(TGPUnit Unit) { return GdipSetPageUnit(GraphicsOf(this), Unit); }

Single IGPGraphics::GetPageScale()
{
    // 0 is not a valid page scale, so a result of 0 shows that the query failed.
    Single R = 0;
    GdipGetPageScale(GraphicsOf(this), &R);
    return R;
}

TGPStatus IGPGraphics::SetPageScale(Single Scale) { return GdipSetPageScale(GraphicsOf(this), Scale); }

Single IGPGraphics::GetDpiX()
{
    // The dpi getters return 0 when the query fails without writing, so check for that before
    // dividing by the result.
    Single R = 0;
    GdipGetDpiX(GraphicsOf(this), &R);
    return R;
}

Single IGPGraphics::GetDpiY()
{
    Single R = 0;
    GdipGetDpiY(GraphicsOf(this), &R);
    return R;
}

TGPStatus IGPGraphics::GetClip(TGPPtr<IGPRegion>& Region)
{
    // GDI+ copies the clip into a region that already exists, so an empty wrapper is made first.
    // Whatever Region held before is replaced, even when the native call then fails. The result is
    // a copy: changing it does not change the clip until it is passed to SetClip.
    Region = TGPPtr<IGPRegion>(new TGPRegion());
    return GdipGetClip(GraphicsOf(this), Nat<gp::GpRegion>(Region));
}

// RF presents the caller's rectangle as the native type, so GDI+ writes into Rect itself. The
// bounds are in world coordinates and shift with the world transform.
TGPStatus IGPGraphics::GetClipBounds(TGPRectF& Rect) { return GdipGetClipBounds(GraphicsOf(this), RF(&Rect)); }
TGPStatus IGPGraphics::GetClipBoundsI(TGPRect& Rect) { return GdipGetClipBoundsI(GraphicsOf(this), RI(&Rect)); }
// Tests the clip that was set on this object, whereas IsVisibleClipEmpty also takes the drawing
// surface into account. A clip lying wholly outside the window is not empty here but leaves
// nothing visible.
bool IGPGraphics::IsClipEmpty() { return GraphicsTest(GdipIsClipEmpty, this); }

TGPStatus IGPGraphics::GetVisibleClipBounds(TGPRectF& Rect)
{
    // The visible clip is the set clip intersected with the drawing surface, so with no clip set
    // this yields the surface bounds, where GetClipBounds yields a practically infinite rectangle.
    return GdipGetVisibleClipBounds(GraphicsOf(this), RF(&Rect));
}

TGPStatus IGPGraphics::GetVisibleClipBoundsI(TGPRect& Rect)
{
    return GdipGetVisibleClipBoundsI(GraphicsOf(this), RI(&Rect));
}

bool IGPGraphics::IsVisibleClipEmpty() { return GraphicsTest(GdipIsVisibleClipEmpty, this); }

TGPStatus IGPGraphics::Flush(Integer Intention)
{
    // Pushes out drawing that GDI+ has batched. Intention decides whether the call just starts the
    // work or also waits for it to finish, which matters before GDI draws on the same surface.
    return GdipFlush(GraphicsOf(this), static_cast<gp::FlushIntention>(Intention));
}

HDC IGPGraphics::GetDC()
{
    // Stays null when GDI+ grants no device context, so test the result before using it.
    HDC R = nullptr;
    // From here until ReleaseDC the graphics object is busy, and GDI+ answers other drawing calls
    // on it with ObjectBusy. Keep the GDI work between the two calls short and do not mix in calls
    // from this class.
    GdipGetDC(GraphicsOf(this), &R);
    return R;
}

// DC has to be the handle that GetDC returned. Calling the Windows function of the same name
// instead would leave the graphics object busy.
TGPStatus IGPGraphics::ReleaseDC(HDC DC) { return GdipReleaseDC(GraphicsOf(this), DC); }

// Goes back to the identity matrix. The page unit and page scale are not part of the world
// transform and stay as they are.
TGPStatus IGPGraphics::ResetWorldTransform() { return GdipResetWorldTransform(GraphicsOf(this)); }

TGPStatus IGPGraphics::MultiplyWorldTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order)
{
    // Order decides whether Matrix is applied before the existing transform or after it, and MO
    // turns the Integer into the native order type. The translate, scale and rotate calls use it
    // alike.
    return GdipMultiplyWorldTransform(GraphicsOf(this), Nat<gp::GpMatrix>(Matrix), MO(Order));
}

TGPStatus IGPGraphics::TranslateWorldTransform(Single DX, Single DY, Integer Order)
{
    // Order changes the outcome once the transform is more than a shift. With a scale of 2 in
    // force, translating by 10 moves drawing by 20 device units when prepended and by 10 when
    // appended.
    return GdipTranslateWorldTransform(GraphicsOf(this), DX, DY, MO(Order));
}

TGPStatus IGPGraphics::ScaleWorldTransform(Single SX, Single SY, Integer Order)
{
    return GdipScaleWorldTransform(GraphicsOf(this), SX, SY, MO(Order));
}

TGPStatus IGPGraphics::RotateWorldTransform(Single Angle, Integer Order)
{
    // Angle is in degrees and turns clockwise on the usual surface, where Y grows downwards. The
    // turn is about the origin, so rotating about another point needs a translation before and
    // after.
    return GdipRotateWorldTransform(GraphicsOf(this), Angle, MO(Order));
}

TGPStatus IGPGraphics::TransformPoints(Integer DestSpace, Integer SrcSpace, std::span<TGPPointF> Points)
{
    // Done before the data pointer and the length go to GDI+, so an empty span is dealt with here.
    // The other point and rectangle lists use the same check.
    NotEmpty(Points);
    // The points are converted in place, so the span is both input and output and the old
    // coordinates are gone afterwards. Destination comes before source, as in the native call;
    // swapping them applies the inverse conversion.
    return GdipTransformPoints(GraphicsOf(this), static_cast<gp::CoordinateSpace>(DestSpace),
                               static_cast<gp::CoordinateSpace>(SrcSpace), PF(Points.data()), Len(Points));
}

TGPStatus IGPGraphics::TransformPointsI(Integer DestSpace, Integer SrcSpace, std::span<TGPPoint> Points)
{
    NotEmpty(Points);
    // The integer form writes whole numbers back, so fractions produced by scaling or rotation are
    // lost, and converting there and back need not return the starting points.
    return GdipTransformPointsI(GraphicsOf(this), static_cast<gp::CoordinateSpace>(DestSpace),
                                static_cast<gp::CoordinateSpace>(SrcSpace), PI(Points.data()), Len(Points));
}

// Color is a by-value copy that serves as input and output: GDI+ replaces it with the nearest
// colour the device can show. If the call fails without writing, the colour comes back as it was
// passed in.
TGPColor IGPGraphics::GetNearestColor(TGPColor Color)
{
    GdipGetNearestColor(GraphicsOf(this), AC(&Color));
    return Color;
}

// Lines and curves

TGPStatus IGPGraphics::DrawLine(const TGPPtr<IGPPen>& Pen, Single X1, Single Y1, Single X2, Single Y2)
{
    // A straight line has no curve to flatten, so it goes directly to GDI+ without the temporary
    // path that arcs and curves use.
    return GdipDrawLine(GraphicsOf(this), Nat<gp::GpPen>(Pen), X1, Y1, X2, Y2);
}

TGPStatus IGPGraphics::DrawLine(const TGPPtr<IGPPen>& Pen, const TGPPointF& Pt1, const TGPPointF& Pt2)
{
    return DrawLine(Pen, Pt1.X, Pt1.Y, Pt2.X, Pt2.Y);
}

TGPStatus IGPGraphics::DrawLineI(const TGPPtr<IGPPen>& Pen, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    return GdipDrawLineI(GraphicsOf(this), Nat<gp::GpPen>(Pen), X1, Y1, X2, Y2);
}

TGPStatus IGPGraphics::DrawLineI(const TGPPtr<IGPPen>& Pen, const TGPPoint& Pt1, const TGPPoint& Pt2)
{
    return DrawLineI(Pen, Pt1.X, Pt1.Y, Pt2.X, Pt2.Y);
}

TGPStatus IGPGraphics::DrawLines(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    // Joins the points in order and leaves the figure open: 4 points give 3 segments. DrawPolygon
    // below adds the closing one.
    return GdipDrawLines(GraphicsOf(this), Nat<gp::GpPen>(Pen), PF(Points.data()), Len(Points));
}

// Count lets a caller draw the first part of a larger buffer. It is checked against the span and
// not cut to fit: 10 points with a Count of 4 draw 3 segments, while a Count of 11 fails in
// CountOf.
TGPStatus IGPGraphics::DrawLinesI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Integer Count)
{
    INT N = CountOf(Points, Count);
    return GdipDrawLinesI(GraphicsOf(this), Nat<gp::GpPen>(Pen), PI(Points.data()), N);
}

TGPStatus IGPGraphics::DrawArc(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height,
                               Single StartAngle, Single SweepAngle)
{
    // The rectangle bounds the whole ellipse of which the arc is a part. Angles are in degrees,
    // clockwise from the positive X axis. A box at 0,0 of 100 by 50 with start 0 and sweep 90 runs
    // from (100,25) to (50,50).
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathArc(P, X, Y, Width, Height, StartAngle, SweepAngle); });
}

TGPStatus IGPGraphics::DrawArc(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect, Single StartAngle, Single SweepAngle)
{
    // The rectangle overloads of the figures unpack their fields and call the coordinate form, so
    // a change to how a figure is drawn belongs in the coordinate form.
    return DrawArc(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::DrawArcI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height,
                                Single StartAngle, Single SweepAngle)
{
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathArcI(P, X, Y, Width, Height, StartAngle, SweepAngle); });
}

TGPStatus IGPGraphics::DrawArcI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect, Single StartAngle, Single SweepAngle)
{
    return DrawArcI(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::DrawBezier(const TGPPtr<IGPPen>& Pen, Single X1, Single Y1, Single X2, Single Y2, Single X3,
                                  Single Y3, Single X4, Single Y4)
{
    // The curve starts at point 1 and ends at point 4; points 2 and 3 pull it towards them and are
    // in general not touched by it.
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathBezier(P, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

TGPStatus IGPGraphics::DrawBezier(const TGPPtr<IGPPen>& Pen, const TGPPointF& Pt1, const TGPPointF& Pt2,
                                  const TGPPointF& Pt3, const TGPPointF& Pt4)
{
    return DrawBezier(Pen, Pt1.X, Pt1.Y, Pt2.X, Pt2.Y, Pt3.X, Pt3.Y, Pt4.X, Pt4.Y);
}

TGPStatus IGPGraphics::DrawBezierI(const TGPPtr<IGPPen>& Pen, Integer X1, Integer Y1, Integer X2, Integer Y2,
                                   Integer X3, Integer Y3, Integer X4, Integer Y4)
{
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathBezierI(P, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

TGPStatus IGPGraphics::DrawBezierI(const TGPPtr<IGPPen>& Pen, const TGPPoint& Pt1, const TGPPoint& Pt2,
                                   const TGPPoint& Pt3, const TGPPoint& Pt4)
{
    return DrawBezierI(Pen, Pt1.X, Pt1.Y, Pt2.X, Pt2.Y, Pt3.X, Pt3.Y, Pt4.X, Pt4.Y);
}

TGPStatus IGPGraphics::DrawBeziers(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    // Consecutive curves share an end point, so the number of points has to be one more than a
    // multiple of three. 4 points give one curve and 7 give two; a count such as 6 is refused by
    // GDI+ and the refusal is returned.
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathBeziers(P, PF(Points.data()), Len(Points)); });
}

TGPStatus IGPGraphics::DrawBeziersI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathBeziersI(P, PI(Points.data()), Len(Points)); });
}

TGPStatus IGPGraphics::DrawRectangle(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect)
{
    return DrawRectangle(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::DrawRectangleI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect)
{
    return DrawRectangleI(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::DrawRectangle(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height)
{
    // Rectangles have straight sides and skip the flattening path. The outline is centred on the
    // edge, so a wide pen also paints outside X, Y, Width and Height.
    return GdipDrawRectangle(GraphicsOf(this), Nat<gp::GpPen>(Pen), X, Y, Width, Height);
}

TGPStatus IGPGraphics::DrawRectangleI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height)
{
    return GdipDrawRectangleI(GraphicsOf(this), Nat<gp::GpPen>(Pen), X, Y, Width, Height);
}

TGPStatus IGPGraphics::DrawRectangles(const TGPPtr<IGPPen>& Pen, std::span<const TGPRectF> Rects)
{
    NotEmpty(Rects);
    // Gives GDI+ the whole list in one call, with a single status for all the rectangles. RF reads
    // the span as an array of native rectangles, which relies on both types having the same
    // layout.
    return GdipDrawRectangles(GraphicsOf(this), Nat<gp::GpPen>(Pen), RF(Rects.data()), Len(Rects));
}

TGPStatus IGPGraphics::DrawRectanglesI(const TGPPtr<IGPPen>& Pen, std::span<const TGPRect> Rects)
{
    NotEmpty(Rects);
    return GdipDrawRectanglesI(GraphicsOf(this), Nat<gp::GpPen>(Pen), RI(Rects.data()), Len(Rects));
}

TGPStatus IGPGraphics::DrawEllipse(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect)
{
    return DrawEllipse(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::DrawEllipse(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height)
{
    // An ellipse is curved all the way round, so it takes the path route, unlike FillEllipse,
    // which goes to GDI+ directly.
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathEllipse(P, X, Y, Width, Height); });
}

TGPStatus IGPGraphics::DrawEllipseI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect)
{
    return DrawEllipseI(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::DrawEllipseI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height)
{
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathEllipseI(P, X, Y, Width, Height); });
}

TGPStatus IGPGraphics::DrawPie(const TGPPtr<IGPPen>& Pen, const TGPRectF& Rect, Single StartAngle, Single SweepAngle)
{
    return DrawPie(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::DrawPie(const TGPPtr<IGPPen>& Pen, Single X, Single Y, Single Width, Single Height,
                               Single StartAngle, Single SweepAngle)
{
    // The pie is the arc plus the two lines from its ends to the centre of the ellipse, added as
    // one closed figure, so the pen joins the corners rather than capping them.
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathPie(P, X, Y, Width, Height, StartAngle, SweepAngle); });
}

TGPStatus IGPGraphics::DrawPieI(const TGPPtr<IGPPen>& Pen, const TGPRect& Rect, Single StartAngle, Single SweepAngle)
{
    return DrawPieI(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::DrawPieI(const TGPPtr<IGPPen>& Pen, Integer X, Integer Y, Integer Width, Integer Height,
                                Single StartAngle, Single SweepAngle)
{
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathPieI(P, X, Y, Width, Height, StartAngle, SweepAngle); });
}

TGPStatus IGPGraphics::DrawPolygon(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    // GDI+ joins the last point back to the first, so the starting point need not be repeated: 4
    // points give 4 sides.
    return GdipDrawPolygon(GraphicsOf(this), Nat<gp::GpPen>(Pen), PF(Points.data()), Len(Points));
}

TGPStatus IGPGraphics::DrawPolygonI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Integer Count)
{
    // N is the checked count. The points of the span beyond N are ignored, so the closing side
    // runs from point N back to the first one.
    INT N = CountOf(Points, Count);
    return GdipDrawPolygonI(GraphicsOf(this), Nat<gp::GpPen>(Pen), PI(Points.data()), N);
}

TGPStatus IGPGraphics::DrawPath(const TGPPtr<IGPPen>& Pen, const TGPPtr<IGPGraphicsPath>& Path)
{
    // The caller's path is already a path, so it goes to DrawFlat directly without DrawAsPath.
    // DrawFlat frees its own flattened copy and leaves this path to its owner.
    return DrawFlat(GraphicsOf(this), Nat<gp::GpPen>(Pen), Nat<gp::GpPath>(Path));
}

TGPStatus IGPGraphics::DrawCurve(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    // A smooth curve through every point, at the default tension of GDI+. It is open: the last
    // point is not joined to the first.
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathCurve(P, PF(Points.data()), Len(Points)); });
}

TGPStatus IGPGraphics::DrawCurve2(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points, Single Tension)
{
    NotEmpty(Points);
    // Tension sets how tight the curve is: 0 gives straight lines between the points, and larger
    // values bend it more.
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathCurve2(P, PF(Points.data()), Len(Points), Tension); });
}

// Draws part of a curve. The whole span is still passed, because the points next to the drawn part
// shape its ends. With 5 points, an Offset of 1 and 2 segments, the line runs from Points[1] to
// Points[3].
TGPStatus IGPGraphics::DrawCurve3(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points, Integer Offset,
                                  Integer NumberOfSegments, Single Tension)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) {
        // Offset plus NumberOfSegments must stay below the number of points. GDI+ checks this, and
        // DrawAsPath returns its error without drawing.
        return GdipAddPathCurve3(P, PF(Points.data()), Len(Points), Offset, NumberOfSegments, Tension);
    });
}

TGPStatus IGPGraphics::DrawCurveI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathCurveI(P, PI(Points.data()), Len(Points)); });
}

TGPStatus IGPGraphics::DrawCurve2I(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Single Tension)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathCurve2I(P, PI(Points.data()), Len(Points), Tension); });
}

TGPStatus IGPGraphics::DrawCurve3I(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Integer Offset,
                                   Integer NumberOfSegments, Single Tension)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) {
        // Offset and NumberOfSegments count points and segments, not coordinates, so they mean the
        // same here as in the floating-point form.
        return GdipAddPathCurve3I(P, PI(Points.data()), Len(Points), Offset, NumberOfSegments, Tension);
    });
}

TGPStatus IGPGraphics::DrawClosedCurve(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    // The curve carries on smoothly from the last point to the first, so the first point should
    // not be repeated at the end. GDI+ needs at least three points for this.
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathClosedCurve(P, PF(Points.data()), Len(Points)); });
}

TGPStatus IGPGraphics::DrawClosedCurve2(const TGPPtr<IGPPen>& Pen, std::span<const TGPPointF> Points, Single Tension)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) {
        // Same closed curve with the caller's tension; at 0 it becomes the polygon through the
        // points.
        return GdipAddPathClosedCurve2(P, PF(Points.data()), Len(Points), Tension);
    });
}

TGPStatus IGPGraphics::DrawClosedCurveI(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) { return GdipAddPathClosedCurveI(P, PI(Points.data()), Len(Points)); });
}

TGPStatus IGPGraphics::DrawClosedCurve2I(const TGPPtr<IGPPen>& Pen, std::span<const TGPPoint> Points, Single Tension)
{
    NotEmpty(Points);
    return DrawAsPath(this, Pen, [&](gp::GpPath* P) {
        return GdipAddPathClosedCurve2I(P, PI(Points.data()), Len(Points), Tension);
    });
}

// Fills

TGPStatus IGPGraphics::Clear(TGPColor Color) { return GdipGraphicsClear(GraphicsOf(this), Color.FArgb); }

TGPStatus IGPGraphics::FillRectangle(const TGPPtr<IGPBrush>& Brush, const TGPRectF& Rect)
{
    return FillRectangle(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::FillRectangleI(const TGPPtr<IGPBrush>& Brush, const TGPRect& Rect)
{
    return FillRectangleI(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::FillRectangle(const TGPPtr<IGPBrush>& Brush, Single X, Single Y, Single Width, Single Height)
{
    // Fills go to GDI+ directly: DrawFlat deals with paths drawn with a pen, and there is no pen
    // here. A fill and an outline of the same figure therefore take different routes.
    return GdipFillRectangle(GraphicsOf(this), Nat<gp::GpBrush>(Brush), X, Y, Width, Height);
}

TGPStatus IGPGraphics::FillRectangleI(const TGPPtr<IGPBrush>& Brush, Integer X, Integer Y, Integer Width,
                                      Integer Height)
{
    return GdipFillRectangleI(GraphicsOf(this), Nat<gp::GpBrush>(Brush), X, Y, Width, Height);
}

TGPStatus IGPGraphics::FillRectangles(const TGPPtr<IGPBrush>& Brush, std::span<const TGPRectF> Rects)
{
    NotEmpty(Rects);
    // One brush for the whole list. Where rectangles overlap, a half-transparent brush should not
    // be expected to give the same result as one rectangle.
    return GdipFillRectangles(GraphicsOf(this), Nat<gp::GpBrush>(Brush), RF(Rects.data()), Len(Rects));
}

TGPStatus IGPGraphics::FillRectanglesI(const TGPPtr<IGPBrush>& Brush, std::span<const TGPRect> Rects)
{
    NotEmpty(Rects);
    return GdipFillRectanglesI(GraphicsOf(this), Nat<gp::GpBrush>(Brush), RI(Rects.data()), Len(Rects));
}

TGPStatus IGPGraphics::FillPolygon(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPointF> Points,
                                   TGPFillMode FillMode)
{
    NotEmpty(Points);
    // FillMode settles what counts as inside when the outline crosses itself. For a five-pointed
    // star drawn in one stroke, alternate leaves the middle pentagon empty and winding fills it.
    return GdipFillPolygon(GraphicsOf(this), Nat<gp::GpBrush>(Brush), PF(Points.data()), Len(Points), FillMode);
}

TGPStatus IGPGraphics::FillPolygonI(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPoint> Points, Integer Count,
                                    TGPFillMode FillMode)
{
    // Same check as in DrawPolygonI: Count between 1 and the size of the span, and the points
    // after it are left unused.
    INT N = CountOf(Points, Count);
    return GdipFillPolygonI(GraphicsOf(this), Nat<gp::GpBrush>(Brush), PI(Points.data()), N, FillMode);
}

TGPStatus IGPGraphics::FillEllipse(const TGPPtr<IGPBrush>& Brush, const TGPRectF& Rect)
{
    return FillEllipse(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::FillEllipse(const TGPPtr<IGPBrush>& Brush, Single X, Single Y, Single Width, Single Height)
{
    // Covers the ellipse that fits in the given box. Drawing the outline with the same numbers
    // places the pen half inside and half outside this area.
    return GdipFillEllipse(GraphicsOf(this), Nat<gp::GpBrush>(Brush), X, Y, Width, Height);
}

TGPStatus IGPGraphics::FillEllipseI(const TGPPtr<IGPBrush>& Brush, const TGPRect& Rect)
{
    return FillEllipseI(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::FillEllipseI(const TGPPtr<IGPBrush>& Brush, Integer X, Integer Y, Integer Width,
                                    Integer Height)
{
    return GdipFillEllipseI(GraphicsOf(this), Nat<gp::GpBrush>(Brush), X, Y, Width, Height);
}

TGPStatus IGPGraphics::FillPie(const TGPPtr<IGPBrush>& Brush, const TGPRectF& Rect, Single StartAngle,
                               Single SweepAngle)
{
    return FillPie(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::FillPie(const TGPPtr<IGPBrush>& Brush, Single X, Single Y, Single Width, Single Height,
                               Single StartAngle, Single SweepAngle)
{
    // Angles follow the same rule as in DrawPie: degrees, clockwise from the positive X axis, with
    // SweepAngle relative to StartAngle and not an end angle. Start 90 with sweep 90 ends at 180.
    return GdipFillPie(GraphicsOf(this), Nat<gp::GpBrush>(Brush), X, Y, Width, Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::FillPieI(const TGPPtr<IGPBrush>& Brush, const TGPRect& Rect, Single StartAngle,
                                Single SweepAngle)
{
    return FillPieI(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::FillPieI(const TGPPtr<IGPBrush>& Brush, Integer X, Integer Y, Integer Width, Integer Height,
                                Single StartAngle, Single SweepAngle)
{
    return GdipFillPieI(GraphicsOf(this), Nat<gp::GpBrush>(Brush), X, Y, Width, Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphics::FillPath(const TGPPtr<IGPBrush>& Brush, const TGPPtr<IGPGraphicsPath>& Path)
{
    // The fill mode is a property of the path itself, which is why there is no FillMode parameter
    // here. Open figures are filled as if closed by a straight line.
    return GdipFillPath(GraphicsOf(this), Nat<gp::GpBrush>(Brush), Nat<gp::GpPath>(Path));
}

TGPStatus IGPGraphics::FillClosedCurve(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    // This form gives GDI+ neither tension nor fill mode, so its defaults apply; use
    // FillClosedCurve2 to choose them.
    return GdipFillClosedCurve(GraphicsOf(this), Nat<gp::GpBrush>(Brush), PF(Points.data()), Len(Points));
}

TGPStatus IGPGraphics::FillClosedCurve2(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPointF> Points,
                                        Single Tension, TGPFillMode FillMode)
{
    NotEmpty(Points);
    // Tension should match the one given to DrawClosedCurve2 when the same curve is also outlined,
    // or the outline and the filled area will not meet.
    return GdipFillClosedCurve2(GraphicsOf(this), Nat<gp::GpBrush>(Brush), PF(Points.data()), Len(Points), Tension,
                                FillMode);
}

TGPStatus IGPGraphics::FillClosedCurveI(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipFillClosedCurveI(GraphicsOf(this), Nat<gp::GpBrush>(Brush), PI(Points.data()), Len(Points));
}

TGPStatus IGPGraphics::FillClosedCurve2I(const TGPPtr<IGPBrush>& Brush, std::span<const TGPPoint> Points,
                                         Single Tension, TGPFillMode FillMode)
{
    NotEmpty(Points);
    return GdipFillClosedCurve2I(GraphicsOf(this), Nat<gp::GpBrush>(Brush), PI(Points.data()), Len(Points), Tension,
                                 FillMode);
}

TGPStatus IGPGraphics::FillRegion(const TGPPtr<IGPBrush>& Brush, const TGPPtr<IGPRegion>& Region)
{
    // A region is already an area, so no fill mode is involved.
    return GdipFillRegion(GraphicsOf(this), Nat<gp::GpBrush>(Brush), Nat<gp::GpRegion>(Region));
}

// Text

TGPStatus IGPGraphics::DrawString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                                  const TGPPtr<IGPStringFormat>& Format, const TGPPtr<IGPBrush>& Brush)
{
    // The length is passed explicitly, so GDI+ does not look for a terminating zero. LayoutRect
    // limits the text: lines wrap at its width and, depending on Format, text beyond its height is
    // cut. The text colour comes from Brush, not from the font.
    return GdipDrawString(GraphicsOf(this), W(Text), Len(Text), Nat<gp::GpFont>(Font), RF(&LayoutRect),
                          Nat<gp::GpStringFormat>(Format), Nat<gp::GpBrush>(Brush));
}

TGPStatus IGPGraphics::DrawString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                                  const TGPPtr<IGPStringFormat>& Format, const TGPPtr<IGPBrush>& Brush)
{
    // A layout rectangle of zero width and height means no limit to GDI+, so the text neither
    // wraps nor gets cut. An origin of (10,20) becomes {10,20,0,0}, and alignment in Format is
    // then relative to that point.
    return DrawString(Text, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, Format, Brush);
}

TGPStatus IGPGraphics::DrawString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                                  const TGPPtr<IGPBrush>& Brush)
{
    // The nullptr stands for no string format, so the default layout of GDI+ applies.
    return DrawString(Text, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, nullptr, Brush);
}

TGPStatus IGPGraphics::MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                                     const TGPPtr<IGPStringFormat>& Format, TGPRectF& BoundingBox,
                                     Integer& CodepointsFitted, Integer& LinesFilled)
{
    // CodepointsFitted and LinesFilled tell how much of the text fits in LayoutRect. If
    // CodepointsFitted is less than the length of Text, the rest did not fit, which is how a
    // caller can find where to break a page.
    return GdipMeasureString(GraphicsOf(this), W(Text), Len(Text), Nat<gp::GpFont>(Font), RF(&LayoutRect),
                             Nat<gp::GpStringFormat>(Format), RF(&BoundingBox), &CodepointsFitted, &LinesFilled);
}

TGPStatus IGPGraphics::MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                                     const TGPPtr<IGPStringFormat>& Format, TGPRectF& BoundingBox)
{
    // The two null pointers tell GDI+ that the fitted counts are not wanted, so callers need no
    // dummy variables.
    return GdipMeasureString(GraphicsOf(this), W(Text), Len(Text), Nat<gp::GpFont>(Font), RF(&LayoutRect),
                             Nat<gp::GpStringFormat>(Format), RF(&BoundingBox), nullptr, nullptr);
}

TGPStatus IGPGraphics::MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPRectF& LayoutRect,
                                     TGPRectF& BoundingBox)
{
    return MeasureString(Text, Font, LayoutRect, nullptr, BoundingBox);
}

TGPStatus IGPGraphics::MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                                     const TGPPtr<IGPStringFormat>& Format, TGPRectF& BoundingBox)
{
    // Zero width and height again mean no limit, so the box is the natural size of the text
    // without wrapping. Use the same Font and Format as in the matching DrawString, or the
    // measured box will not fit what is drawn.
    return MeasureString(Text, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, Format, BoundingBox);
}

TGPStatus IGPGraphics::MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPPointF& Origin,
                                     TGPRectF& BoundingBox)
{
    return MeasureString(Text, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, nullptr, BoundingBox);
}

TGPStatus IGPGraphics::MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPSizeF& LayoutRectSize,
                                     const TGPPtr<IGPStringFormat>& Format, TGPSizeF& Size, Integer& CodepointsFitted,
                                     Integer& LinesFilled)
{
    TGPRectF Box;
    // The size is placed at 0,0, as just the extent matters here. An area of 200 by 50 is measured
    // as {0,0,200,50}.
    TGPStatus Status = MeasureString(Text, Font, TGPRectF{0, 0, LayoutRectSize.Width, LayoutRectSize.Height}, Format,
                                     Box, CodepointsFitted, LinesFilled);
    // The position in Box is dropped: alignment in Format can move the box inside the area, and
    // the caller sees its size alone. Size is assigned whatever the status, so check the returned
    // status before relying on it.
    Size = TGPSizeF{Box.Width, Box.Height};
    return Status;
}

TGPStatus IGPGraphics::MeasureString(const String& Text, const TGPPtr<IGPFont>& Font, const TGPSizeF& LayoutRectSize,
                                     const TGPPtr<IGPStringFormat>& Format, TGPSizeF& Size)
{
    TGPRectF Box;
    // Calls the overload without the fitted counts; otherwise it works like the form above.
    TGPStatus Status =
        MeasureString(Text, Font, TGPRectF{0, 0, LayoutRectSize.Width, LayoutRectSize.Height}, Format, Box);
    Size = TGPSizeF{Box.Width, Box.Height};
    return Status;
}

TGPPtr<IGPArray<TGPPtr<IGPRegion>>> IGPGraphics::MeasureCharacterRanges(const String& Text,
                                                                        const TGPPtr<IGPFont>& Font,
                                                                        const TGPRectF& LayoutRect,
                                                                        const TGPPtr<IGPStringFormat>& Format)
{
    // The ranges to measure are stored in Format beforehand, and their number sets the size of
    // everything below. A null Format has no ranges, so Count is 0, the loop does not run and the
    // result is an empty array.
    Integer Count = Format ? Format->GetStringFormatMeasurableCharacterRangeCount() : 0;
    auto Result = NewGPArray<TGPPtr<IGPRegion>>(Count);
    // GDI+ wants a plain array of native handles, while the caller gets wrappers. This vector
    // holds the handles for the length of the call and owns none of them; the wrappers in Result
    // do.
    std::vector<gp::GpRegion*> Regions(static_cast<size_t>(Count));
    for (Integer I = 0; I < Count; ++I) {
        Result->SetItem(I, TGPPtr<IGPRegion>(new TGPRegion()));
        Regions[static_cast<size_t>(I)] = Nat<gp::GpRegion>(Result->GetItem(I));
    }
    // The native call takes this rectangle by reference and not by pointer, so a native copy is
    // built field by field.
    gp::RectF Layout(LayoutRect.X, LayoutRect.Y, LayoutRect.Width, LayoutRect.Height);
    // The status is not returned, so the caller receives one region for each range in any case.
    // GDI+ sets each region to the area its range covers inside Layout.
    GdipMeasureCharacterRanges(GraphicsOf(this), W(Text), Len(Text), Nat<gp::GpFont>(Font), Layout,
                               Nat<gp::GpStringFormat>(Format), Count, Regions.data());
    return Result;
}

// Low-level text output without layout: no wrapping, no alignment and no string format. Depending
// on Flags, the elements of Text are characters or glyph indices of Font.
TGPStatus IGPGraphics::DrawDriverString(std::span<const Word> Text, const TGPPtr<IGPFont>& Font,
                                        const TGPPtr<IGPBrush>& Brush, const TGPPointF* Positions, Integer Flags,
                                        const TGPPtr<IGPMatrix>& Matrix)
{
    // Positions is a bare pointer with no length. It needs one point for each element of Text,
    // unless Flags asks GDI+ to work out the advances from the first point. The cast relies on
    // TGPPointF having the layout of the native point, two floats.
    return GdipDrawDriverString(GraphicsOf(this), Text.data(), Len(Text), Nat<gp::GpFont>(Font),
                                Nat<gp::GpBrush>(Brush), reinterpret_cast<const gp::PointF*>(Positions), Flags,
                                Nat<gp::GpMatrix>(Matrix));
}

TGPStatus IGPGraphics::MeasureDriverString(std::span<const Word> Text, const TGPPtr<IGPFont>& Font,
                                           const TGPPointF* Positions, Integer Flags, const TGPPtr<IGPMatrix>& Matrix,
                                           TGPRectF& BoundingBox)
{
    // Pass the same Flags, Positions and Matrix as for DrawDriverString, since all three change
    // the extent. BoundingBox is written in place by GDI+ through the cast.
    return GdipMeasureDriverString(GraphicsOf(this), Text.data(), Len(Text), Nat<gp::GpFont>(Font),
                                   reinterpret_cast<const gp::PointF*>(Positions), Flags, Nat<gp::GpMatrix>(Matrix),
                                   reinterpret_cast<gp::RectF*>(&BoundingBox));
}

// Takes the native handle itself rather than a wrapper; this call does not free it, so ownership
// stays with the caller. The cached bitmap is tied to the device format it was made for, and GDI+
// returns an error when that no longer matches, after which it has to be built again.
TGPStatus IGPGraphics::DrawCachedBitmap(gp::GpCachedBitmap* CachedBitmap, Integer X, Integer Y)
{
    return GdipDrawCachedBitmap(GraphicsOf(this), CachedBitmap, X, Y);
}

// Images

TGPStatus IGPGraphics::DrawImage(const TGPPtr<IGPImage>& Image, Single X, Single Y)
{
    // No size is given, so GDI+ uses the physical size of the image, from its pixels and its dpi.
    // An image 300 pixels wide at 300 dpi covers 96 pixels on a 96 dpi screen. Use DrawImageRect
    // when the size on screen has to be exact.
    return GdipDrawImage(GraphicsOf(this), Nat<gp::GpImage>(Image), X, Y);
}

TGPStatus IGPGraphics::DrawImage(const TGPPtr<IGPImage>& Image, const TGPPointF& Point)
{
    return DrawImage(Image, Point.X, Point.Y);
}

TGPStatus IGPGraphics::DrawImageRect(const TGPPtr<IGPImage>& Image, Single X, Single Y, Single Width, Single Height)
{
    // Stretches the whole image to Width by Height whatever its dpi, without keeping the
    // proportions; the caller works those out.
    return GdipDrawImageRect(GraphicsOf(this), Nat<gp::GpImage>(Image), X, Y, Width, Height);
}

TGPStatus IGPGraphics::DrawImageRect(const TGPPtr<IGPImage>& Image, const TGPRectF& Rect)
{
    return DrawImageRect(Image, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::DrawImageI(const TGPPtr<IGPImage>& Image, Integer X, Integer Y)
{
    // Integer coordinates change the position alone; the physical size of the image still sets how
    // large it appears.
    return GdipDrawImageI(GraphicsOf(this), Nat<gp::GpImage>(Image), X, Y);
}

TGPStatus IGPGraphics::DrawImageI(const TGPPtr<IGPImage>& Image, const TGPPoint& Point)
{
    return DrawImageI(Image, Point.X, Point.Y);
}

TGPStatus IGPGraphics::DrawImageRectI(const TGPPtr<IGPImage>& Image, const TGPRect& Rect)
{
    return DrawImageRectI(Image, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphics::DrawImageRectI(const TGPPtr<IGPImage>& Image, Integer X, Integer Y, Integer Width,
                                      Integer Height)
{
    return GdipDrawImageRectI(GraphicsOf(this), Nat<gp::GpImage>(Image), X, Y, Width, Height);
}

TGPStatus IGPGraphics::DrawImagePoints(const TGPPtr<IGPImage>& Image, std::span<const TGPPointF> DestPoints)
{
    ThreePoints(DestPoints);
    // The count is the literal 3 and not the size of the span, because GDI+ accepts three points
    // for this call. ThreePoints has made sure that they are there.
    return GdipDrawImagePoints(GraphicsOf(this), Nat<gp::GpImage>(Image), PF(DestPoints.data()), 3);
}

TGPStatus IGPGraphics::DrawImagePointsI(const TGPPtr<IGPImage>& Image, std::span<const TGPPoint> DestPoints)
{
    ThreePoints(DestPoints);
    return GdipDrawImagePointsI(GraphicsOf(this), Nat<gp::GpImage>(Image), PI(DestPoints.data()), 3);
}

TGPStatus IGPGraphics::DrawImagePointRect(const TGPPtr<IGPImage>& Image, Single X, Single Y, Single SrcX, Single SrcY,
                                          Single SrcWidth, Single SrcHeight, TGPUnit SrcUnit)
{
    // Draws a part of the image at its physical size. SrcUnit is the unit of the source numbers;
    // the destination follows the page unit of the graphics.
    return GdipDrawImagePointRect(GraphicsOf(this), Nat<gp::GpImage>(Image), X, Y, SrcX, SrcY, SrcWidth, SrcHeight,
                                  SrcUnit);
}

TGPStatus IGPGraphics::DrawImageRectRect(const TGPPtr<IGPImage>& Image, const TGPRectF& DestRect, Single SrcX,
                                         Single SrcY, Single SrcWidth, Single SrcHeight, TGPUnit SrcUnit,
                                         const TGPPtr<IGPImageAttributes>& ImageAttributes,
                                         gp::DrawImageAbort Callback, void* CallbackData)
{
    return DrawImageRectRect(Image, DestRect.X, DestRect.Y, DestRect.Width, DestRect.Height, SrcX, SrcY, SrcWidth,
                             SrcHeight, SrcUnit, ImageAttributes, Callback, CallbackData);
}

TGPStatus IGPGraphics::DrawImageRectRect(const TGPPtr<IGPImage>& Image, Single DstX, Single DstY, Single DstWidth,
                                         Single DstHeight, Single SrcX, Single SrcY, Single SrcWidth,
                                         Single SrcHeight, TGPUnit SrcUnit,
                                         const TGPPtr<IGPImageAttributes>& ImageAttributes,
                                         gp::DrawImageAbort Callback, void* CallbackData)
{
    // The source part is scaled to the destination. A source of 50 by 50 drawn to 100 by 100 is
    // doubled, with the interpolation mode filling in the pixels between. GDI+ calls Callback
    // during drawing with CallbackData, and a TRUE result from it stops the drawing, leaving what
    // has been drawn so far.
    return GdipDrawImageRectRect(GraphicsOf(this), Nat<gp::GpImage>(Image), DstX, DstY, DstWidth, DstHeight, SrcX,
                                 SrcY, SrcWidth, SrcHeight, SrcUnit, Nat<gp::GpImageAttributes>(ImageAttributes),
                                 Callback, CallbackData);
}

TGPStatus IGPGraphics::DrawImagePointsRect(const TGPPtr<IGPImage>& Image, std::span<const TGPPointF> DestPoints,
                                           Single SrcX, Single SrcY, Single SrcWidth, Single SrcHeight,
                                           TGPUnit SrcUnit, const TGPPtr<IGPImageAttributes>& ImageAttributes,
                                           gp::DrawImageAbort Callback, void* CallbackData)
{
    ThreePoints(DestPoints);
    // Combines the two ideas above: a part of the image is chosen by the source rectangle, then
    // mapped onto the parallelogram, so it can be turned, sheared or mirrored without touching the
    // world transform.
    return GdipDrawImagePointsRect(GraphicsOf(this), Nat<gp::GpImage>(Image), PF(DestPoints.data()), 3, SrcX, SrcY,
                                   SrcWidth, SrcHeight, SrcUnit, Nat<gp::GpImageAttributes>(ImageAttributes),
                                   Callback, CallbackData);
}

TGPStatus IGPGraphics::DrawImagePointRectI(const TGPPtr<IGPImage>& Image, Integer X, Integer Y, Integer SrcX,
                                           Integer SrcY, Integer SrcWidth, Integer SrcHeight, TGPUnit SrcUnit)
{
    // Source and destination are both integer here, so a part that starts between two pixels needs
    // the floating-point form.
    return GdipDrawImagePointRectI(GraphicsOf(this), Nat<gp::GpImage>(Image), X, Y, SrcX, SrcY, SrcWidth, SrcHeight,
                                   SrcUnit);
}

TGPStatus IGPGraphics::DrawImageRectRectI(const TGPPtr<IGPImage>& Image, const TGPRect& DestRect, Integer SrcX,
                                          Integer SrcY, Integer SrcWidth, Integer SrcHeight, TGPUnit SrcUnit,
                                          const TGPPtr<IGPImageAttributes>& ImageAttributes,
                                          gp::DrawImageAbort Callback, void* CallbackData)
{
    return DrawImageRectRectI(Image, DestRect.X, DestRect.Y, DestRect.Width, DestRect.Height, SrcX, SrcY, SrcWidth,
                              SrcHeight, SrcUnit, ImageAttributes, Callback, CallbackData);
}

TGPStatus IGPGraphics::DrawImageRectRectI(const TGPPtr<IGPImage>& Image, Integer DstX, Integer DstY, Integer DstWidth,
                                          Integer DstHeight, Integer SrcX, Integer SrcY, Integer SrcWidth,
                                          Integer SrcHeight, TGPUnit SrcUnit,
                                          const TGPPtr<IGPImageAttributes>& ImageAttributes,
                                          gp::DrawImageAbort Callback, void* CallbackData)
{
    // Same order of arguments as the floating-point form: destination first, then source. Mixing
    // them up still compiles, as they are all integers.
    return GdipDrawImageRectRectI(GraphicsOf(this), Nat<gp::GpImage>(Image), DstX, DstY, DstWidth, DstHeight, SrcX,
                                  SrcY, SrcWidth, SrcHeight, SrcUnit, Nat<gp::GpImageAttributes>(ImageAttributes),
                                  Callback, CallbackData);
}

TGPStatus IGPGraphics::DrawImagePointsRectI(const TGPPtr<IGPImage>& Image, std::span<const TGPPoint> DestPoints,
                                            Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight,
                                            TGPUnit SrcUnit, const TGPPtr<IGPImageAttributes>& ImageAttributes,
                                            gp::DrawImageAbort Callback, void* CallbackData)
{
    ThreePoints(DestPoints);
    // The destination points are integers too, so a small rotated image can look slightly
    // distorted by rounding; the floating-point form avoids that.
    return GdipDrawImagePointsRectI(GraphicsOf(this), Nat<gp::GpImage>(Image), PI(DestPoints.data()), 3, SrcX, SrcY,
                                    SrcWidth, SrcHeight, SrcUnit, Nat<gp::GpImageAttributes>(ImageAttributes),
                                    Callback, CallbackData);
}

// Metafiles

namespace {
// Downcast from the general image handle to the metafile handle the enumeration calls need. A
// static_cast does no check at run time, so the caller has to pass an image that really is a
// metafile and not a bitmap.
gp::GpMetafile* MetafileOf(const TGPPtr<IGPImage>& Image)
{
    return static_cast<gp::GpMetafile*>(Nat<gp::GpImage>(Image));
}
}  // namespace

TGPStatus IGPGraphics::EnumerateMetafileDestPoint(const TGPPtr<IGPImage>& Metafile, const TGPPointF& DestPoint,
                                                  gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                  const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    // GDI+ calls Callback for each record of the metafile and hands it CallbackData. The records
    // are not drawn by themselves: the callback plays those it wants, and returning FALSE ends the
    // enumeration. The flat function takes the point by reference, hence the dereferenced PF.
    return GdipEnumerateMetafileDestPoint(GraphicsOf(this), MetafileOf(Metafile), *PF(&DestPoint), Callback,
                                          CallbackData, Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileDestPointI(const TGPPtr<IGPImage>& Metafile, const TGPPoint& DestPoint,
                                                   gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                   const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    return GdipEnumerateMetafileDestPointI(GraphicsOf(this), MetafileOf(Metafile), *PI(&DestPoint), Callback,
                                           CallbackData, Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileDestRect(const TGPPtr<IGPImage>& Metafile, const TGPRectF& DestRect,
                                                 gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                 const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    // The frame of the metafile is scaled to DestRect, so records played by the callback land
    // inside it.
    return GdipEnumerateMetafileDestRect(GraphicsOf(this), MetafileOf(Metafile), *RF(&DestRect), Callback,
                                         CallbackData, Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileDestRectI(const TGPPtr<IGPImage>& Metafile, const TGPRect& DestRect,
                                                  gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                  const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    return GdipEnumerateMetafileDestRectI(GraphicsOf(this), MetafileOf(Metafile), *RI(&DestRect), Callback,
                                          CallbackData, Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileDestPoints(const TGPPtr<IGPImage>& Metafile,
                                                   std::span<const TGPPointF> DestPoints,
                                                   gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                   const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    ThreePoints(DestPoints);
    // As with images, the first three points describe the parallelogram and further points are
    // ignored.
    return GdipEnumerateMetafileDestPoints(GraphicsOf(this), MetafileOf(Metafile), PF(DestPoints.data()), 3,
                                           Callback, CallbackData, Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileDestPointsI(const TGPPtr<IGPImage>& Metafile,
                                                    std::span<const TGPPoint> DestPoints,
                                                    gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                    const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    ThreePoints(DestPoints);
    return GdipEnumerateMetafileDestPointsI(GraphicsOf(this), MetafileOf(Metafile), PI(DestPoints.data()), 3,
                                            Callback, CallbackData, Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileSrcRectDestPoint(const TGPPtr<IGPImage>& Metafile, const TGPPointF& DestPoint,
                                                         const TGPRectF& SrcRect, TGPUnit SrcUnit,
                                                         gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                         const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    // SrcRect selects the part of the metafile to show, measured in SrcUnit, while DestPoint
    // places it in the coordinates of the graphics.
    return GdipEnumerateMetafileSrcRectDestPoint(GraphicsOf(this), MetafileOf(Metafile), *PF(&DestPoint),
                                                 *RF(&SrcRect), SrcUnit, Callback, CallbackData,
                                                 Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileSrcRectDestPointI(const TGPPtr<IGPImage>& Metafile, const TGPPoint& DestPoint,
                                                          const TGPRect& SrcRect, TGPUnit SrcUnit,
                                                          gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                          const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    return GdipEnumerateMetafileSrcRectDestPointI(GraphicsOf(this), MetafileOf(Metafile), *PI(&DestPoint),
                                                  *RI(&SrcRect), SrcUnit, Callback, CallbackData,
                                                  Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileSrcRectDestRect(const TGPPtr<IGPImage>& Metafile, const TGPRectF& DestRect,
                                                        const TGPRectF& SrcRect, TGPUnit SrcUnit,
                                                        gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                        const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    // Destination comes before source, and both are rectangles of the same type, so the compiler
    // will not notice if they are swapped.
    return GdipEnumerateMetafileSrcRectDestRect(GraphicsOf(this), MetafileOf(Metafile), *RF(&DestRect),
                                                *RF(&SrcRect), SrcUnit, Callback, CallbackData,
                                                Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileSrcRectDestRectI(const TGPPtr<IGPImage>& Metafile, const TGPRect& DestRect,
                                                         const TGPRect& SrcRect, TGPUnit SrcUnit,
                                                         gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                         const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    return GdipEnumerateMetafileSrcRectDestRectI(GraphicsOf(this), MetafileOf(Metafile), *RI(&DestRect),
                                                 *RI(&SrcRect), SrcUnit, Callback, CallbackData,
                                                 Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileSrcRectDestPoints(const TGPPtr<IGPImage>& Metafile,
                                                          std::span<const TGPPointF> DestPoints,
                                                          const TGPRectF& SrcRect, TGPUnit SrcUnit,
                                                          gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                          const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    ThreePoints(DestPoints);
    // Here the count 3 stands between the points and the source rectangle, as the flat function
    // expects.
    return GdipEnumerateMetafileSrcRectDestPoints(GraphicsOf(this), MetafileOf(Metafile), PF(DestPoints.data()), 3,
                                                  *RF(&SrcRect), SrcUnit, Callback, CallbackData,
                                                  Nat<gp::GpImageAttributes>(ImageAttributes));
}

TGPStatus IGPGraphics::EnumerateMetafileSrcRectDestPointsI(const TGPPtr<IGPImage>& Metafile,
                                                           std::span<const TGPPoint> DestPoints,
                                                           const TGPRect& SrcRect, TGPUnit SrcUnit,
                                                           gp::EnumerateMetafileProc Callback, void* CallbackData,
                                                           const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    ThreePoints(DestPoints);
    // Integer form of the call above; SrcRect is integer as well, so RI is used for it instead of
    // RF.
    return GdipEnumerateMetafileSrcRectDestPointsI(GraphicsOf(this), MetafileOf(Metafile), PI(DestPoints.data()), 3,
                                                   *RI(&SrcRect), SrcUnit, Callback, CallbackData,
                                                   Nat<gp::GpImageAttributes>(ImageAttributes));
}

// Clip, visibility and state

TGPStatus IGPGraphics::SetClip(const TGPPtr<IGPGraphics>& Graphics, Integer CombineMode)
{
    // Takes the clip of another graphics object and combines it with the one here. The other
    // object is read and keeps its own clip.
    return GdipSetClipGraphics(GraphicsOf(this), Nat<gp::GpGraphics>(Graphics), CM(CombineMode));
}

TGPStatus IGPGraphics::SetClip(const TGPRectF& Rect, Integer CombineMode)
{
    // CombineMode says how Rect joins the present clip: replace discards the old one, while
    // intersect, union, xor and exclude build on it. CM turns the Integer into the native type.
    // The rectangle is in world coordinates, so the transform in force at the time of the call
    // counts.
    return GdipSetClipRect(GraphicsOf(this), Rect.X, Rect.Y, Rect.Width, Rect.Height, CM(CombineMode));
}

TGPStatus IGPGraphics::SetClip(const TGPRect& Rect, Integer CombineMode)
{
    return GdipSetClipRectI(GraphicsOf(this), Rect.X, Rect.Y, Rect.Width, Rect.Height, CM(CombineMode));
}

TGPStatus IGPGraphics::SetClip(const TGPPtr<IGPGraphicsPath>& Path, Integer CombineMode)
{
    return GdipSetClipPath(GraphicsOf(this), Nat<gp::GpPath>(Path), CM(CombineMode));
}

TGPStatus IGPGraphics::SetClip(const TGPPtr<IGPRegion>& Region, Integer CombineMode)
{
    // Region is combined into the clip of the graphics; the object itself remains the caller's and
    // can be reused or freed afterwards.
    return GdipSetClipRegion(GraphicsOf(this), Nat<gp::GpRegion>(Region), CM(CombineMode));
}

TGPStatus IGPGraphics::SetClip(HRGN Rgn, Integer CombineMode)
{
    // Accepts a GDI region. The handle is not deleted here, so the caller still has to delete it.
    return GdipSetClipHrgn(GraphicsOf(this), Rgn, CM(CombineMode));
}

// Can shrink the clip but not enlarge it. A clip at 0,0 of 100 by 100 intersected with one at
// 50,50 of 100 by 100 leaves 50,50 with a size of 50 by 50.
TGPStatus IGPGraphics::IntersectClip(const TGPRectF& Rect) { return SetClip(Rect, gp::CombineModeIntersect); }
TGPStatus IGPGraphics::IntersectClip(const TGPRect& Rect) { return SetClip(Rect, gp::CombineModeIntersect); }
TGPStatus IGPGraphics::IntersectClip(const TGPPtr<IGPRegion>& Region)
{
    return SetClip(Region, gp::CombineModeIntersect);
}
// Cuts the area out of the present clip. Excluding 0,0 of 100 by 40 from a clip at 0,0 of 100 by
// 100 leaves the lower part, 60 high.
TGPStatus IGPGraphics::ExcludeClip(const TGPRectF& Rect) { return SetClip(Rect, gp::CombineModeExclude); }
TGPStatus IGPGraphics::ExcludeClip(const TGPRect& Rect) { return SetClip(Rect, gp::CombineModeExclude); }
TGPStatus IGPGraphics::ExcludeClip(const TGPPtr<IGPRegion>& Region) { return SetClip(Region, gp::CombineModeExclude); }
// Makes the clip infinite again, so it also drops a clip set by a caller further up. To undo just
// your own clip, use SaveGraphics and RestoreGraphics around it.
TGPStatus IGPGraphics::ResetClip() { return GdipResetClip(GraphicsOf(this)); }
// Moves the existing clip and leaves the drawing coordinates alone, unlike
// TranslateWorldTransform.
TGPStatus IGPGraphics::TranslateClip(Single DX, Single DY) { return GdipTranslateClip(GraphicsOf(this), DX, DY); }
TGPStatus IGPGraphics::TranslateClipI(Integer DX, Integer DY) { return GdipTranslateClipI(GraphicsOf(this), DX, DY); }

bool IGPGraphics::IsVisiblePointI(Integer X, Integer Y)
{
    // FALSE is the answer when the query fails without writing, so a failure reads as not visible.
    // The other visibility tests start the same way.
    BOOL R = FALSE;
    GdipIsVisiblePointI(GraphicsOf(this), X, Y, &R);
    return R != FALSE;
}

bool IGPGraphics::IsVisiblePointI(const TGPPoint& Point) { return IsVisiblePointI(Point.X, Point.Y); }

bool IGPGraphics::IsVisibleRectI(Integer X, Integer Y, Integer Width, Integer Height)
{
    BOOL R = FALSE;
    // A rectangle counts as visible as soon as part of it overlaps the visible clip, so true does
    // not mean that it can be seen in full.
    GdipIsVisibleRectI(GraphicsOf(this), X, Y, Width, Height, &R);
    return R != FALSE;
}

bool IGPGraphics::IsVisibleRectI(const TGPRect& Rect) { return IsVisibleRectI(Rect.X, Rect.Y, Rect.Width, Rect.Height); }

bool IGPGraphics::IsVisiblePoint(Single X, Single Y)
{
    BOOL R = FALSE;
    // Not built on GraphicsTest, as these native functions take coordinates ahead of the result
    // pointer. The point is in world coordinates.
    GdipIsVisiblePoint(GraphicsOf(this), X, Y, &R);
    return R != FALSE;
}

bool IGPGraphics::IsVisiblePoint(const TGPPointF& Point) { return IsVisiblePoint(Point.X, Point.Y); }

bool IGPGraphics::IsVisibleRect(Single X, Single Y, Single Width, Single Height)
{
    BOOL R = FALSE;
    GdipIsVisibleRect(GraphicsOf(this), X, Y, Width, Height, &R);
    return R != FALSE;
}

bool IGPGraphics::IsVisibleRect(const TGPRectF& Rect) { return IsVisibleRect(Rect.X, Rect.Y, Rect.Width, Rect.Height); }

Cardinal IGPGraphics::SaveGraphics()
{
    // Stays 0 if nothing was saved, in which case there is no state to restore.
    gp::GraphicsState R = 0;
    // Stores the transform, the clip and the quality settings on a stack inside the graphics
    // object. R is a ticket for that entry and has meaning for this object alone.
    GdipSaveGraphics(GraphicsOf(this), &R);
    return R;
}

// Takes the value returned by SaveGraphics. States saved after it are dropped with it: after
// saving A and then B, restoring A makes B unusable, so nested saves are undone from the inside
// out.
TGPStatus IGPGraphics::RestoreGraphics(Cardinal State) { return GdipRestoreGraphics(GraphicsOf(this), State); }

Cardinal IGPGraphics::BeginContainer(const TGPRectF& DstRect, const TGPRectF& SrcRect, TGPUnit Unit)
{
    gp::GraphicsContainer R = 0;
    // Saves the state and adds a transform that maps SrcRect onto DstRect. With a source of 100 by
    // 100 and a destination of 200 by 200, both at 0,0, drawing inside the container comes out
    // twice as large. Unit is the unit of SrcRect.
    GdipBeginContainer(GraphicsOf(this), RF(&DstRect), RF(&SrcRect), Unit, &R);
    return R;
}

Cardinal IGPGraphics::BeginContainerI(const TGPRect& DstRect, const TGPRect& SrcRect, TGPUnit Unit)
{
    gp::GraphicsContainer R = 0;
    // Maps integer rectangles in the same way. The scale is the ratio of the sizes, so SrcRect
    // must not have a zero width or height.
    GdipBeginContainerI(GraphicsOf(this), RI(&DstRect), RI(&SrcRect), Unit, &R);
    return R;
}

Cardinal IGPGraphics::BeginContainer()
{
    gp::GraphicsContainer R = 0;
    // Opens a container without an extra transform: the coordinates stay as they are, and changes
    // made inside are undone by EndContainer.
    GdipBeginContainer2(GraphicsOf(this), &R);
    return R;
}

// State is the value returned by one of the BeginContainer forms. It puts back the state from
// before the container; containers opened inside it end as well, so close them in reverse order.
TGPStatus IGPGraphics::EndContainer(Cardinal State) { return GdipEndContainer(GraphicsOf(this), State); }

TGPStatus IGPGraphics::Comment(std::span<const Byte> Data)
{
    // Stores the bytes as a comment record when the graphics object is recording a metafile;
    // nothing is drawn. The size is passed next to the pointer, so Data may contain zero bytes. An
    // enumeration callback can read the record back later.
    return GdipComment(GraphicsOf(this), static_cast<UINT>(Data.size()), Data.data());
}
