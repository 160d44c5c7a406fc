// ImgShape: the drawn-object base (TImgShape) and the narrow view of the
// document its objects have (TShapeOwner). Every object kind derives from
// TImgShape and sees its document only through TShapeOwner, which the
// document (TImageDraw) implements: the objects' units never include the
// document's header.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "Component/Raster32/Ras32.h"
#include "document/CanvasPointer.h"
#include "document/KeptPicture.h"
#include "document/NewObjectSettings.h"
#include "document/ShapeEffects.h"
#include "document/ShapeHandles.h"
#include "document/base/ImageDrawTypes.h"
#include "document/base/ViDuza.h"
#include "foundation/HyDataTable.h"
#include "framework/runtime/UITypes.h"

class TDocumentBackend;
class TPositionedLayer;

// The main window's own cursors the hit test gives over a polygon's edge
// while nodes are added (and off it) and over the ruler.
constexpr TCursor crAddPointOff = 21, crAddPointOn = 22, crRulerPick = 46;
// Floats in object-table cells: always written with "." whatever the user's
// locale, read with "." or ","; an unreadable cell reads as Default.
String FloatToCellText(Extended Value, Integer Decimals);
Single CellTextToFloat(const String& Text, Single Default = 0);
// Coordinates read from object rows stay within this, far beyond any canvas:
// a damaged row's offsets, sums and products of ratios must not overflow.
constexpr Integer MaxStoredCoordinate = 1 << 28;
// A point held within that range; points read from a row's text, each so.
TPoint ClampStoredPoint(const TPoint& P);
bool TextToStoredPoints(const String& Text, TArrayOfPoint& Points);

// The object-table columns every object row has.
namespace ObjCol {
constexpr Integer Id = 0, Kind = 1, Name = 2, Fixed = 3, Hidden = 4;
}

// ---------------------------------------------------------------------------
// What an object sees of its document

class TShapeOwner {
public:
    // The view bitmap the objects draw into, the view's zoom and offsets.
    virtual TCustomBitmap32* Bitmap() const = 0;
    virtual Single Scale() const = 0;
    virtual Integer OffsetHorz() const = 0;
    virtual Integer OffsetVert() const = 0;
    // The pointer as the canvas input last reported it: the keys and button
    // held, whether a press is dragged, whether new selections add.
    virtual const TCanvasPointer& Pointer() const = 0;
    // The handle pictures and the marching ants' pattern.
    virtual const THandlePictures& HandlePictures() const = 0;
    // The layer of handles and outlines, marked changed when they move.
    virtual TPositionedLayer* ControlLayer() const = 0;
    // Document settings the objects follow: what new objects take (the crop
    // frame's ratio, whether strokes stay editable).
    virtual const TNewObjectSettings& NewObjects() const = 0;
    virtual Integer LanguageIndex() const = 0;
    // The ids of the selected objects, which Select and UnSelect keep.
    virtual TRow* SelectedIds() const = 0;
    // Changes an object makes to the document.
    virtual void SetChanged(bool UndoStateDue) = 0;
    virtual void ShapeStateChanged() = 0;
    // The raster, which the selection lifts pixels from and drops them into.
    virtual TCustomBitmap32* SrcBmp() const = 0;
    virtual void SetSrcBmpChanged(bool Value) = 0;
    // The platform's drawing the objects paint with (null: nothing painted).
    virtual TDocumentBackend* Backend() const = 0;
    // The pools the objects' pictures and effects are kept in.
    virtual TKeptPictures& KeptPictures() const = 0;

protected:
    ~TShapeOwner() = default;
};

// ---------------------------------------------------------------------------
// The drawn-object base

class TImgShape : public TObject, public TShapeEffectsHost, public TShapeHandlesHost {
public:
    // Owner null: a stand-alone object (a style preview) drawing into ABitmap.
    TImgShape(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap);
    ~TImgShape() override;
    String ClassName() const override { return u"TImgShape"; }

    // The virtual operations, in slot order.
    virtual void Draw(TCustomBitmap32* ToBitmap);                           // 0
    virtual void DrawControlPoint(TCustomBitmap32* ToBitmap);               // 1
    virtual bool PtInControl(Integer X, Integer Y);                         // 2, view coordinates
    virtual bool PtInShape(Integer X, Integer Y);                           // 3, image coordinates
    virtual void Click();                                                   // 4
    virtual void AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2);  // 5
    virtual void MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2);    // 6
    virtual void MoveShapeOver(Integer DX, Integer DY);                     // 7
    virtual void OffsetShape(Integer DX, Integer DY);                       // 8
    virtual void InitPoints(bool IsDrawStyle);                              // 9
    virtual void CalcPoints(bool IsForceCalc);                              // 10
    virtual void CalcControlPoints();                                       // 11
    virtual void CalcRect();                                                // 12
    virtual void CalcCenterPoint();                                         // 13
    virtual void CalcPointsRatio();                                         // 14
    virtual void Select();                                                  // 15
    virtual void UnSelect();                                                // 16

    // A style preview: FBitmap cleared to BGColor, framed red while the
    // pointer is over it (SelectMode bit 0), else navy for the current style
    // (bit 1), then drawn.
    void StartDraw(TColor BGColor);
    void PrepareMove();
    // The angle that puts the rotation handle under (X, Y): 270 - CalcAngle.
    void SetAngleByPoint(Integer X, Integer Y);
    static void ClampSingle(Single& Value, Single AMin, Single AMax);

    TShapeOwner* Parent() const { return FParent; }
    // What the object paints with: the one it was given, else its document's
    // (null for a stand-alone object given none: nothing is painted).
    TDocumentBackend* Backend() const { return FBackend ? FBackend : FParent ? FParent->Backend() : nullptr; }
    void SetBackend(TDocumentBackend* Value) { FBackend = Value; }
    Integer Id() const { return FId; }
    TCustomBitmap32* Bitmap32() const override { return FBitmap; }
    // The editing handles, and the maths of the frame's handles.
    TShapeHandles& Handles() { return FHandles; }
    const TShapeHandles& Handles() const { return FHandles; }
    Integer ControlMode() const override { return FControlMode; }
    void SetControlMode(Integer Value);
    TShapeType ShapeType() const override { return FShapeType; }
    void SetShapeType(TShapeType Value) { FShapeType = Value; }
    const TRect& SRect() const override { return FRect; }
    void SetSRect(const TRect& Value) override { FRect = Value; }
    TRect RotateRect() const override { return GetRotateRect(); }
    const TFloatPoint& CenterPoint() const { return FCenterPoint; }
    void SetCenterPoint(const TFloatPoint& Value) { FCenterPoint = Value; }
    Integer Width() const { return FRect.Right - FRect.Left; }
    Integer Height() const { return FRect.Bottom - FRect.Top; }
    bool Selected() const override { return FSelected; }
    bool Fixed() const { return FFixed; }
    void SetFixed(bool Value) { FFixed = Value; }
    bool Hided() const { return FHided; }
    void SetHided(bool Value) { FHided = Value; }
    bool Changed2() const { return FChanged2; }
    void SetChanged2(bool Value) { FChanged2 = Value; }
    bool Rotated2() const { return FRotated2; }
    void SetRotated2(bool Value) { FRotated2 = Value; }
    bool DataChanged() const { return FDataChanged; }
    void SetDataChanged(bool Value) { FDataChanged = Value; }
    Integer DrawMode2() const { return FDrawMode2; }
    void SetDrawMode2(Integer Value) override { FDrawMode2 = Value; }
    bool Creating() const { return FCreating; }
    void SetCreating(bool Value) { FCreating = Value; }
    bool Adjusting() const { return FAdjusting; }
    void SetAdjusting(bool Value) { FAdjusting = Value; }
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }
    Integer SelectMode() const { return FSelectMode; }
    void SetSelectMode(Integer Value) { FSelectMode = Value; }

    // Style values every kind shares.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor Value) { FFillColor = Value; }
    Integer Opacity() const override { return FOpacity; }
    void SetOpacity(Integer Value) { FOpacity = Value; }
    Integer OutWidth() const override { return FOutWidth; }
    void SetOutWidth(Integer Value) { FOutWidth = Value; }
    Single Angle() const override { return FAngle; }
    void SetAngle(Single Value) { FAngle = Value; }
    bool IsOutline() const override { return FIsOutline; }
    void SetIsOutline(bool Value) { FIsOutline = Value; }
    bool IsFill() const { return FIsFill; }
    void SetIsFill(bool Value) { FIsFill = Value; }
    Integer PenStyle() const { return FPenStyle; }
    void SetPenStyle(Integer Value) { FPenStyle = Value; }
    Integer StyleId() const { return FStyleId; }
    void SetStyleId(Integer Value) { FStyleId = Value; }
    bool Antialias() const { return FAntialias; }
    void SetAntialias(bool Value) { FAntialias = Value; }

    // The gradient fill, and the shadow and reflection of the object.
    TShapeGradient& Gradient() { return FGradient; }
    const TShapeGradient& Gradient() const { return FGradient; }
    TShapeEffects& Effects() { return FEffects; }
    const TShapeEffects& Effects() const { return FEffects; }
    Integer EffectReach() override;
    bool EffectsStale() const override { return FChanged2 || FRotated2; }
    // Its document's pools; a stand-alone object's are the program's.
    TKeptPictures& KeptPictures() const override
    {
        return FParent ? FParent->KeptPictures() : TKeptPictures::Program();
    }
    void DrawMoved(TCustomBitmap32& Target, Integer DX, Integer DY) override;
    // What the handles see of the document (see TShapeHandlesHost).
    Single ViewScale() const override;
    Integer ViewOffsetHorz() const override;
    Integer ViewOffsetVert() const override;
    bool ShiftHeld() const override;
    const THandlePictures* HandlePictures() const override;
    Single CropFixedRate() const override;

    // The area the object's composition touches: its picture area (see
    // PictureBounds) and, WithEffects, where its effect bitmaps go as they
    // are built now. False when the class names no picture area (its drawing
    // may reach anywhere).
    bool DrawnBounds(bool WithEffects, TRect& Bounds);
    // How far a callout's pointer reaches beyond its frame (0 for others).
    virtual Integer GetMaxLengthOfOutPoint() { return 0; }

    // ---- Points of older documents (the document file reader) ----
    // Text and callout objects of documents written by early versions hold
    // their points in an older form: UpgradePoints converts them in place.
    // The reader then applies them again through SetPoints(GetPoints()). The
    // base has no points text and nothing to convert.
    virtual void UpgradePoints() {}
    virtual String GetPoints() const { return String(); }
    virtual void SetPoints(const String&) {}

    // The area Draw touches as the object is now (document/PictureArea.h
    // gathers it from what the painter is handed): its outline's pen and
    // line ends included, its shadow and reflection not (DrawnBounds adds
    // them). Composition recomposes only where objects changed by it. An
    // empty area (the default) is no known area: composition then composes
    // everything.
    virtual TRect PictureBounds() { return TRect{}; }
    // The picture cache of composition. A class whose Draw only blends over
    // what lies below it (reads nothing of the target) may say so; composition
    // then draws it once into a picture of its PictureBounds and blends the
    // picture while the object is unchanged (Changed2 and Rotated2 clear),
    // instead of drawing it anew on every mouse step. Drawn through a picture
    // the pixels may differ in the last bit from drawn directly.
    virtual bool CachesPicture() const { return false; }
    // Blends the object's cached picture into Target, first drawing it when
    // the object changed or has none; false when the object keeps no picture
    // (CachesPicture), or one too large to keep, or none while the pictures
    // of all objects hold all they may (drawn directly then).
    // Hidden: composition found the object wholly covered. The picture is
    // kept as it would be (so the same objects keep pictures) but drawn when
    // next blended, and nothing is blended; where it would be drawn and its
    // drawing keeps work of its own (DrawKeepsWork), it is drawn into Hidden
    // instead (a scratch raster no one sees), so that the work is done.
    bool DrawPicture(TCustomBitmap32* Target, TCustomBitmap32* Hidden = nullptr);
    // The rectangle in which Draw paints every pixel opaquely, whatever lies
    // below it; false when the class cannot be sure of one (the default).
    virtual bool OpaqueArea(TRect& /*Area*/) { return false; }
    // Whether Draw works out and keeps anything besides its pixels and what
    // PictureBounds works out (a cache rebuilt while Changed2 is set): an
    // object composition leaves unpainted is then drawn where nothing shows.
    // The default says yes.
    virtual bool DrawKeepsWork() const { return true; }
    void FreePicture() { FPicture.Reset(); }
    TCustomBitmap32* Picture() const { return FPicture.Get(); }

protected:
    TRect GetRotateRect() const;
    // The float centre of FRect the handles turn about.
    TFloatPoint RectCenter() const;
    // Moving and offsetting an object that keeps points of its own beside its
    // rectangle (style points): the base step, then the same offset for
    // Points; a move step then starts from (X2, Y2).
    void MoveShapeAndPoints(std::initializer_list<std::span<TPoint>> Points, Integer X1, Integer Y1, Integer X2,
                            Integer Y2);
    void OffsetShapeAndPoints(std::initializer_list<std::span<TPoint>> Points, Integer DX, Integer DY);

    Integer FControlMode = 0;
    TShapeOwner* FParent;
    TDocumentBackend* FBackend = nullptr;
    Integer FId;
    bool FChanged2 = true;
    bool FRotated2 = false;
    bool FDataChanged = true;
    bool FCreating = true;
    bool FAdjusting = false;
    bool FLoading = false;
    Integer FDrawMode2 = 0;
    TCustomBitmap32* FBitmap;
    TShapeType FShapeType = shNone;
    TRect FRect;
    TFloatPoint FCenterPoint;
    bool FSelected = false;
    bool FFixed = false;
    bool FHided = false;
    TColor FColor = 0, FFillColor = 0;
    Integer FOpacity = 0;
    Integer FOutWidth = 0;
    Single FAngle = 0;
    bool FIsOutline = false, FIsFill = false;
    Integer FPenStyle = 0;
    Integer FStyleId = 0;
    bool FAntialias = true;
    TShapeGradient FGradient;
    TShapeEffects FEffects{*this, FGradient};
    TShapeHandles FHandles{*this};
    TKeptPicture FPicture;
    TPoint FPictureOrigin;
    // The kept picture was sized but not drawn (DrawPicture with Hidden).
    bool FPictureOwed = false;
    Integer FSelectMode = 0;
};
