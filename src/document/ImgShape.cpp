/*
 * Keeps the frame, selection state and cached picture that drawn objects share, and converts
 * floats and points between object-table text and numbers. Work on the editing handles is passed
 * to FHandles and the extent of effects to FEffects, while subclasses override the empty virtuals.
 * FRect, FCenterPoint and the handle points must shift together, which OffsetShape does. Drawing
 * at another place relies on this too: the object is offset, drawn and offset back. An object
 * without an owner uses neutral view values and notifies no document.
 */
#include "document/ImgShape.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/SysUtils.h"

String FloatToCellText(Extended Value, Integer Decimals)
{
    // The runtime's float text is "."-separated whatever the locale.
    Extended Scale = std::pow(static_cast<Extended>(10), Decimals);
    // Rounding happens on the scaled value: 1.23456 with 2 decimals becomes 123.456, then 123,
    // then 1.23.
    return FloatToStr(Round(Value * Scale) / Scale);
}

Single CellTextToFloat(const String& Text, Single Default)
{
    Single Value;
    // Value has no initial content, so it is read only after a successful parse.
    return TryStrToFloat(Text, Value) ? Value : Default;
}

TPoint ClampStoredPoint(const TPoint& P)
{
    return TPoint{std::clamp(P.X, -MaxStoredCoordinate, MaxStoredCoordinate),
                  std::clamp(P.Y, -MaxStoredCoordinate, MaxStoredCoordinate)};
}

bool TextToStoredPoints(const String& Text, TArrayOfPoint& Points)
{
    // On failure no point is clamped, so callers must not use Points after false.
    if (!TextToPoints(Text, Points)) return false;
    for (TPoint& P : Points) P = ClampStoredPoint(P);
    return true;
}

// ---------------------------------------------------------------------------
// TImgShape

TImgShape::TImgShape(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : FParent(AOwner), FId(ShapeId),
      FBitmap(AOwner ? AOwner->Bitmap() : ABitmap)
{
}

TImgShape::~TImgShape() = default;

void TImgShape::Draw(TCustomBitmap32*) {}

// Without an owner, scale 1 and offsets 0 make view and image coordinates the same.
Single TImgShape::ViewScale() const { return FParent ? FParent->Scale() : 1.0f; }
Integer TImgShape::ViewOffsetHorz() const { return FParent ? FParent->OffsetHorz() : 0; }
Integer TImgShape::ViewOffsetVert() const { return FParent ? FParent->OffsetVert() : 0; }
bool TImgShape::ShiftHeld() const { return FParent && FParent->Pointer().Keys.Shift; }
const THandlePictures* TImgShape::HandlePictures() const { return FParent ? &FParent->HandlePictures() : nullptr; }
Single TImgShape::CropFixedRate() const { return FParent ? FParent->NewObjects().CropFixedRate : 0; }

TFloatPoint TImgShape::RectCenter() const { return FrameCenter(FRect); }

void TImgShape::CalcControlPoints() { FHandles.LayOut(); }

void TImgShape::DrawControlPoint(TCustomBitmap32* ToBitmap) { FHandles.Paint(ToBitmap); }

bool TImgShape::PtInControl(Integer X, Integer Y) { return FHandles.HitTest(X, Y); }

bool TImgShape::PtInShape(Integer X, Integer Y)
{
    // Right and bottom edges are outside: a frame from 10 to 20 is hit at 10 through 19, and an
    // empty frame is never hit. A miss leaves the handle state as it was.
    if (X >= FRect.Left && X < FRect.Right && Y >= FRect.Top && Y < FRect.Bottom) {
        FHandles.SetCurrentCtrIndex(-1);
        FHandles.SetCurrentCursor(crSizeAll);
        return true;
    }
    return false;
}

void TImgShape::Click()
{
    FHandles.Press();
    Select();
}

void TImgShape::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2) { FHandles.DragFrame(X1, Y1, X2, Y2); }

void TImgShape::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    // The first step of a drag has no start yet and takes it from (X1, Y1).
    if (FHandles.StartX() == NoStartPoint) FHandles.SetStartX(X1);
    if (FHandles.StartY() == NoStartPoint) FHandles.SetStartY(Y1);
    // The qualified call bypasses overrides. An override that also shifts style points would move
    // them twice, since MoveShapeAndPoints shifts them itself.
    TImgShape::OffsetShape(X2 - FHandles.StartX(), Y2 - FHandles.StartY());
}

void TImgShape::MoveShapeAndPoints(std::initializer_list<std::span<TPoint>> Points, Integer X1, Integer Y1, Integer X2,
                                   Integer Y2)
{
    TImgShape::MoveShape(X1, Y1, X2, Y2);
    // Read only after MoveShape, which may just have set the start. With the start at 100 and X2
    // at 107 the points move by 7; the start then becomes 107, so a next step to 110 adds only 3.
    const Integer DX = X2 - FHandles.StartX(), DY = Y2 - FHandles.StartY();
    for (std::span<TPoint> Array : Points)
        for (TPoint& P : Array) IncPoint(P, DX, DY);
    FHandles.SetStartX(X2);
    FHandles.SetStartY(Y2);
}

void TImgShape::OffsetShapeAndPoints(std::initializer_list<std::span<TPoint>> Points, Integer DX, Integer DY)
{
    // A virtual call here would recurse without end when an OffsetShape override calls this
    // helper.
    TImgShape::OffsetShape(DX, DY);
    for (std::span<TPoint> Array : Points)
        for (TPoint& P : Array) IncPoint(P, DX, DY);
}

void TImgShape::MoveShapeOver(Integer, Integer) {}

void TImgShape::OffsetShape(Integer DX, Integer DY)
{
    FRect.Left += DX;
    FRect.Right += DX;
    FRect.Top += DY;
    FRect.Bottom += DY;
    IncFloatPoint(FCenterPoint, DX, DY);
    for (TPoint& P : FHandles.PointsA()) IncPoint(P, DX, DY);
}

void TImgShape::InitPoints(bool) {}
void TImgShape::CalcPoints(bool) {}
void TImgShape::CalcRect() {}
void TImgShape::CalcPointsRatio() {}

void TImgShape::CalcCenterPoint() { FCenterPoint = RectCenter(); }

void TImgShape::Select()
{
    // The guard keeps a repeated Select from adding the id to the document's list twice.
    if (FSelected) return;
    FSelected = true;
    if (FParent) FParent->SelectedIds()->AddItem(FId);
}

void TImgShape::UnSelect()
{
    if (!FSelected) return;
    FSelected = false;
    if (FParent) FParent->SelectedIds()->RemoveItemByValue(FId);
}

void TImgShape::StartDraw(TColor BGColor)
{
    FBitmap->Clear(ColorToColor32(BGColor));
    // The hover frame wins over the current-style frame.
    if ((FSelectMode & 1) != 0)
        FBitmap->FrameRectS(0, 0, FBitmap->Width(), FBitmap->Height(), ColorToColor32(0x0000FF));
    else if ((FSelectMode & 2) != 0)
        FBitmap->FrameRectS(0, 0, FBitmap->Width(), FBitmap->Height(), ColorToColor32(0x800000));
    Draw(nullptr);
}

void TImgShape::SetControlMode(Integer Value)
{
    if (FControlMode == Value) return;
    FControlMode = Value;
    // FCreating starts out true, so a new object changes mode silently until SetCreating(false).
    if (!FCreating && !FLoading && FParent) FParent->ShapeStateChanged();
}

void TImgShape::PrepareMove() { FHandles.PrepareMove(); }

void TImgShape::SetAngleByPoint(Integer X, Integer Y)
{
    TFloatPoint C = RectCenter();
    FAngle = 270 - CalcAngle(X, Y, C.X, C.Y);
}

TRect TImgShape::GetRotateRect() const
{
    if (FAngle == 0) return FRect;
    TArrayOfPoint Corners{{FRect.Left, FRect.Top}, {FRect.Right, FRect.Top},
                          {FRect.Right, FRect.Bottom}, {FRect.Left, FRect.Bottom}};
    // The corners turn about the stored FCenterPoint, not a fresh RectCenter, so it must be
    // current after SetSRect. A frame (0, 0)-(100, 20) turned by 90 about (50, 10) gives (40,
    // -40)-(60, 60).
    for (TPoint& P : Corners) RotatePoint(FCenterPoint, P, P, FAngle);
    TRect R;
    GetPointsRect(Corners, R);
    return R;
}

void TImgShape::ClampSingle(Single& Value, Single AMin, Single AMax)
{
    // Written as a negated comparison so that NaN also becomes AMin; Value < AMin would let it
    // through.
    if (!(Value >= AMin)) Value = AMin;
    if (Value > AMax) Value = AMax;
}

Integer TImgShape::EffectReach()
{
    // Only the callout styles with a pointer reach out of their frame.
    return FShapeType == shCallout && (FStyleId == 1 || FStyleId == 8 || FStyleId == 9) ? GetMaxLengthOfOutPoint() : 0;
}

void TImgShape::DrawMoved(TCustomBitmap32& Target, Integer DX, Integer DY)
{
    // This call is virtual, so points a subclass keeps move along with the frame.
    OffsetShape(DX, DY);
    // The object goes back even when its Draw fails.
    auto Back = ScopeExit([&] { OffsetShape(-DX, -DY); });
    Draw(&Target);
}

bool TImgShape::DrawnBounds(bool WithEffects, TRect& Bounds)
{
    Bounds = PictureBounds();
    if (Bounds.Right <= Bounds.Left || Bounds.Bottom <= Bounds.Top) return false;
    if (!WithEffects) return true;
    FEffects.AddBounds(Bounds);
    return true;
}

bool TImgShape::DrawPicture(TCustomBitmap32* Target, TCustomBitmap32* Hidden)
{
    // A picture larger than this is not kept: the memory of a few such
    // objects would outweigh the time saved.
    constexpr Int64 MaxKeptPicturePixels = Int64(4) << 20;
    if (!CachesPicture()) {
        FPicture.Reset();
        return false;
    }
    const TRect R = PictureBounds();
    // Sides are taken in 64 bits so that neither the differences nor W * H can overflow before the
    // limit check.
    const Int64 W = Int64(R.Right) - R.Left, H = Int64(R.Bottom) - R.Top;
    if (!Target || W <= 0 || H <= 0 || W * H > MaxKeptPicturePixels) {
        FPicture.Reset();
        return false;
    }
    TCustomBitmap32* Kept = FPicture.Get();
    // A changed origin or size also forces a redraw, even with both change flags clear. The flags
    // are not reset here, so while either stays set each call redraws.
    if (!Kept || FPictureOwed || FChanged2 || FRotated2 || FPictureOrigin != TPoint{R.Left, R.Top} ||
        Kept->Width() != W || Kept->Height() != H) {
        if (!FPicture.Size(KeptPictures().Objects, static_cast<Integer>(W), static_cast<Integer>(H))) return false;
        Kept = FPicture.Get();
        FPictureOrigin = TPoint{R.Left, R.Top};
        // Set before drawing, so that if Draw throws, the half-made picture is not reused on the
        // next call.
        FPictureOwed = true;
        if (!Hidden) Kept->Clear(0);
        // Brings the picture area's corner to (0, 0) of the kept bitmap. R is a copy taken before
        // the shift, so the way back uses the same amounts.
        OffsetShape(-R.Left, -R.Top);
        auto Back = ScopeExit([&] { OffsetShape(R.Left, R.Top); });
        if (!Hidden) Draw(Kept);
        else if (DrawKeepsWork()) Draw(Hidden);
        // A hidden object's picture stays owed, and the next call without Hidden clears and draws
        // it.
        FPictureOwed = Hidden != nullptr;
    }
    if (!Hidden) Kept->DrawTo(Target, FPictureOrigin.X, FPictureOrigin.Y);
    return true;
}
