/*
 * Draws a picture stretched to the shape's rectangle and, when FAngle is not zero, turned about
 * that rectangle's centre. FSrcBmp keeps the picture at its own size; DrawPrepare stretches it
 * into FTmpBmp, which the drawing methods put on the target. DrawByRect and PtInShape use FTmpBmp
 * as it stands, so DrawPrepare must have run before them. All turned paths share one
 * FTransformation and set it anew for their own rectangle before using it.
 */
#include "document/ImageSmall.h"

#include <algorithm>

#include "Component/Raster32/Ras32_Rasterizers.h"
#include "Component/Raster32/Ras32_Resamplers.h"
#include "document/PictureArea.h"

namespace {
// Bilinear, reading transparent beyond the picture's edge.
void UseLinearResampler(TCustomBitmap32* Bitmap)
{
    auto* R = new TLinearResampler();
    Bitmap->SetResampler(R);
    R->SetPixelAccessMode(pamTransparentEdge);
}
}  // namespace

TImgSmall::TImgSmall(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap), FSrcBmp(std::make_unique<TCustomBitmap32>()),
      FTmpBmp(std::make_unique<TCustomBitmap32>()), FTransformation(std::make_unique<TAffineTransformation>())
{
    FShapeType = shSmall;
    TImgShape::SetControlMode(3);
    UseLinearResampler(FSrcBmp.get());
    UseLinearResampler(FTmpBmp.get());
    // Merging computes the alpha of the result too, so the picture also blends properly onto a
    // target that is itself partly transparent.
    FTmpBmp->SetDrawMode(dmBlend);
    FTmpBmp->SetCombineMode(cmMerge);
}

TImgSmall::~TImgSmall() = default;

void TImgSmall::DrawPrepare()
{
    // A new size, opacity or source picture reaches FTmpBmp only while FChanged2 is set.
    if (!FChanged2) return;
    // A rectangle with negative width or height gives an empty bitmap, and the stretch below is
    // skipped.
    FTmpBmp->SetSize(Max(Width(), 0), Max(Height(), 0));
    FTmpBmp->Clear(0);
    if (!FTmpBmp->Empty() && !FSrcBmp->Empty())
        FTmpBmp->Draw(FTmpBmp->BoundsRect(), FSrcBmp->BoundsRect(), FSrcBmp.get());
    FTmpBmp->SetMasterAlpha(static_cast<Cardinal>(EnsureRange(FOpacity, 0, 255)));
    // The source rectangle is the stretched size, so the matrix only has to turn and move, not
    // scale.
    FTransformation->SetSrcRect(TFloatRect{0, 0, static_cast<Single>(FTmpBmp->Width()),
                                           static_cast<Single>(FTmpBmp->Height())});
}

void TImgSmall::PrepareTransformation(const TRect& R)
{
    if (FAngle == 0) return;
    Single W = static_cast<Single>(R.Right - R.Left), H = static_cast<Single>(R.Bottom - R.Top);
    FTransformation->Clear();
    // The order matters: centre to the origin, turn, then out to the rectangle's centre. For R =
    // (10, 20, 110, 60) the moves are (-50, -20) and (60, 40).
    FTransformation->Translate(-W / 2, -H / 2);
    FTransformation->Rotate(0, 0, FAngle);
    FTransformation->Translate(R.Left + W / 2, R.Top + H / 2);
}

TRect TImgSmall::TransformedBounds()
{
    return FloatRectToRect(FTransformation->GetTransformedBounds(), rrClosest);
}

TRect TImgSmall::PictureBounds()
{
    // The picture at the rectangle's corner, as large as the rectangle or as
    // the picture last prepared.
    const Integer W = std::max({Width(), FTmpBmp->Width(), 0}), H = std::max({Height(), FTmpBmp->Height(), 0});
    if (FAngle == 0) return TRect{FRect.Left, FRect.Top, FRect.Left + std::max(W, 1), FRect.Top + std::max(H, 1)};
    // Turned about the rectangle's centre; either way round holds it.
    const TFloatPoint C{FRect.Left + (FRect.Right - FRect.Left) / 2.0f, FRect.Top + (FRect.Bottom - FRect.Top) / 2.0f};
    TPictureArea A;
    for (const Single Turn : {FAngle, -FAngle}) {
        A.SetTurn(Turn, C);
        A.AddBox(static_cast<Single>(FRect.Left), static_cast<Single>(FRect.Top), static_cast<Single>(FRect.Left + W),
                 static_cast<Single>(FRect.Top + H));
    }
    return A.Bounds(TPoint{FRect.Left, FRect.Top});
}

void TImgSmall::Draw(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    DrawPrepare();
    if (FAngle != 0) {
        PrepareTransformation(FRect);
        if (!FTmpBmp->Empty()) TransformBitmap(Dst, FTmpBmp.get(), FTransformation.get());
        // PtInShape tests against this box, so it follows the last drawing.
        FMaxRect = TransformedBounds();
    } else {
        Dst->Draw(FRect.Left, FRect.Top, FTmpBmp.get());
        FMaxRect = FRect;
    }
}

void TImgSmall::DrawByRect(TCustomBitmap32* DstBmp, Integer X, Integer Y, Integer AlphaValue)
{
    // A negative AlphaValue keeps the opacity already set; values above 255 count as 255.
    if (AlphaValue >= 0) FTmpBmp->SetMasterAlpha(static_cast<Cardinal>(Min(AlphaValue, 255)));
    if (FAngle != 0) {
        PrepareTransformation(TRect{X, Y, X + FTmpBmp->Width(), Y + FTmpBmp->Height()});
        if (!FTmpBmp->Empty()) TransformBitmap(DstBmp, FTmpBmp.get(), FTransformation.get());
    } else {
        DstBmp->Draw(X, Y, FTmpBmp.get());
    }
}

TRect TImgSmall::GetMaxRect()
{
    if (FAngle == 0) return FRect;
    // Uses the current size rather than FTmpBmp's, which may still be that of the last
    // preparation.
    FTransformation->SetSrcRect(TFloatRect{0, 0, static_cast<Single>(Width()), static_cast<Single>(Height())});
    PrepareTransformation(FRect);
    return TransformedBounds();
}

void TImgSmall::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    TImgShape::AdjustShape(X1, Y1, X2, Y2);
    FDataChanged = true;
}

void TImgSmall::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    TImgShape::MoveShape(X1, Y1, X2, Y2);
    FHandles.SetStartX(X2);
    FHandles.SetStartY(Y2);
}

bool TImgSmall::PtInShape(Integer X, Integer Y)
{
    if (FAngle == 0) return TImgShape::PtInShape(X, Y);
    const TRect& M = FMaxRect;
    // A quick rejection; the box's corners can still lie outside the turned picture, hence the
    // exact test below.
    if (!(X >= M.Left && X < M.Right && Y >= M.Top && Y < M.Bottom)) return false;
    // Back into the stretched picture: transparent pixels hit too.
    PrepareTransformation(FRect);
    TPoint P = FTransformation->ReverseTransform(TPoint{X, Y});
    if (!(P.X >= 0 && P.X < FTmpBmp->Width() && P.Y >= 0 && P.Y < FTmpBmp->Height())) return false;
    FHandles.SetCurrentCtrIndex(-1);
    FHandles.SetCurrentCursor(crSizeAll);
    return true;
}

void TImgSmall::FlipPicture(Integer Mode)
{
    if (Mode == 0) FSrcBmp->FlipHorz();
    else FSrcBmp->FlipVert();
    // The source itself is flipped, so FTmpBmp is out of date until FChanged2 makes DrawPrepare
    // stretch it again.
    SetDataChanged(true);
    SetChanged2(true);
    if (FParent) FParent->SetChanged(true);
}

void TImgSmall::ReplacePicture(TCustomBitmap32* B32)
{
    if (!B32) return;
    FSrcBmp->Assign(B32);
    const TRect R = SRect();
    // The top-left corner stays and the size becomes the new picture's: 64 by 48 at (10, 20) gives
    // (10, 20, 74, 68).
    SetSRect(TRect{R.Left, R.Top, R.Left + B32->Width(), R.Top + B32->Height()});
    SetDataChanged(true);
    SetChanged2(true);
    if (FParent) FParent->SetChanged(true);
}
