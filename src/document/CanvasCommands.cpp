// TCanvasCommands: cropping the document to the crop frame or the selection
// and deleting either; turning, mirroring and resizing the raster and its
// canvas.
#include "document/CanvasCommands.h"

#include "document/ObjectRows.h"
#include "document/ImageSelection.h"
#include "filters/HyRas32Filters.h"
#include "framework/graphics/PictureLimit.h"

#include <algorithm>
#include <limits>
#include <utility>

using namespace ImageDrawRows;

namespace {
// Originals above this many pixels report a crop that keeps less than half
// of them, so that the caller can offer to free what is no longer needed.
constexpr Int64 LargeOriginalPixels = 2560000;
// Raster becomes W x H of the canvas colour with its old pixels at (X, Y).
void PlaceOnCanvas(TCustomBitmap32& Raster, Integer W, Integer H, Integer X, Integer Y, TColor32 Canvas)
{
    TCustomBitmap32 Old;
    Old.Assign(&Raster);
    Old.SetDrawMode(dmOpaque);
    Raster.SetSize(W, H);
    Raster.Clear(Canvas);
    Raster.Draw(X, Y, &Old);
}
}  // namespace

TRect TCanvasCommands::CropSourceRect() const
{
    TRect R;
    if (FDoc.CropExists()) {
        TImgShape* Frame = RowShape(FDoc.DT()->GetItem(FDoc.DT()->ItemCount() - 1));
        if (!Frame) return TRect{};
        R = Frame->SRect();
    } else if (TImgSelection* Sel = FDoc.SelectionShape()) {
        R = Sel->RegionRect();
    } else {
        return TRect{};
    }
    // A frame dragged up or left may come with its corners swapped.
    if (R.Right < R.Left) std::swap(R.Left, R.Right);
    if (R.Bottom < R.Top) std::swap(R.Top, R.Bottom);
    R.Left = Max(R.Left, 0);
    R.Top = Max(R.Top, 0);
    R.Right = Min(R.Right, FDoc.SrcBmp()->Width());
    R.Bottom = Min(R.Bottom, FDoc.SrcBmp()->Height());
    return R;
}

bool TCanvasCommands::CropEnabled() const
{
    const TRect R = CropSourceRect();
    return R.Left < R.Right && R.Top < R.Bottom;
}

void TCanvasCommands::Crop()
{
    const TRect R = CropSourceRect();
    // Offered only while enabled; a call without a rectangle keeps the raster.
    if (!(R.Left < R.Right && R.Top < R.Bottom)) return;
    TCustomBitmap32 Part;
    Part.SetSize(R.Right - R.Left, R.Bottom - R.Top);
    FDoc.SrcBmp()->SetDrawMode(dmOpaque);
    Part.Draw(0, 0, R, FDoc.SrcBmp());
    FDoc.SrcBmp()->Assign(&Part);
    FDoc.SrcBmp()->SetDrawMode(dmOpaque);
    FDoc.SetSrcBmpChanged(true);
    // A crop at the origin shifts nothing, but the raster changed all the same.
    FDoc.SetChanged(true);
    FDoc.ResetShapeLocation(-R.Left, -R.Top);
    FDoc.InitBitmap();
    const Int64 Original = static_cast<Int64>(FDoc.OriBmp()->Width()) * FDoc.OriBmp()->Height();
    const Int64 Kept = static_cast<Int64>(FDoc.SrcBmp()->Width()) * FDoc.SrcBmp()->Height();
    FDoc.ProcessingDone(TProcessingMode::pmCrop, Kept < Original / 2 && Original > LargeOriginalPixels);
}

bool TCanvasCommands::DeleteCropShape()
{
    if (!FDoc.CropExists()) return false;
    if (!FDoc.DeleteShapeById(IdOf(*FDoc.DT()->GetItem(FDoc.DT()->ItemCount() - 1)))) return false;
    FDoc.SetModified(true);
    FDoc.ShapesDeleted();
    return true;
}

bool TCanvasCommands::DeleteSelectionCropShape(bool IsFlattenSelection)
{
    if (DeleteCropShape()) return true;
    if (!FDoc.SelectionExists()) return false;
    if (IsFlattenSelection)
        if (auto* Sel = dynamic_cast<TImgSelection*>(RowShape(FDoc.DT()->GetItem(FDoc.DT()->ItemCount() - 1))))
            Sel->FlattenBitmap(false);
    if (!FDoc.DeleteShapeById(IdOf(*FDoc.DT()->GetItem(FDoc.DT()->ItemCount() - 1)))) return false;
    FDoc.SetModified(true);
    FDoc.ShapesDeleted();
    return true;
}

void TCanvasCommands::ShapeSetSize(Integer W, Integer H)
{
    if (!FDoc.Shape() || (FDoc.Shape()->Width() == W && FDoc.Shape()->Height() == H)) return;
    const TRect R = FDoc.Shape()->SRect();
    FDoc.Shape()->SetSRect(TRect{R.Left, R.Top, R.Left + W, R.Top + H});
    FDoc.Shape()->CalcPoints(false);
    FDoc.SetChanged(true);
    FDoc.ShapeModified();
}
// ---------------------------------------------------------------------------
// The raster

void TCanvasCommands::Rotate(Integer Mode)
{
    if (Mode == 0) FDoc.SrcBmp()->Rotate270();
    else if (Mode == 1) FDoc.SrcBmp()->Rotate90();
    else FDoc.SrcBmp()->Rotate180();
    FDoc.SetSrcBmpChanged(true);
    FDoc.InitBitmap();
    FDoc.SetChanged(true);
    FDoc.ProcessingDone(TProcessingMode::pmTransform, false);
}

void TCanvasCommands::Flip(Integer Mode)
{
    if (Mode == 0) FDoc.SrcBmp()->FlipHorz();
    else FDoc.SrcBmp()->FlipVert();
    FDoc.SetSrcBmpChanged(true);
    FDoc.SetChanged(true);
}

bool TCanvasCommands::ResizeImage(Integer W, Integer H)
{
    if (W < 1 || H < 1 || (W == FDoc.SrcBmp()->Width() && H == FDoc.SrcBmp()->Height())) return false;
    if (!PictureSizeAllowed(W, H)) return false;
    ResizeBitmap(FDoc.SrcBmp(), FDoc.SrcBmp(), W, H);
    FDoc.SetSrcBmpChanged(true);
    FDoc.SetChanged(true);
    return true;
}

bool TCanvasCommands::ResizeCanvas(Integer W, Integer H)
{
    if (W < 1 || H < 1 || (W == FDoc.Bitmap()->Width() && H == FDoc.Bitmap()->Height())) return false;
    if (!PictureSizeAllowed(W, H)) return false;
    PlaceOnCanvas(*FDoc.SrcBmp(), W, H, (W - FDoc.SrcBmp()->Width()) / 2, (H - FDoc.SrcBmp()->Height()) / 2,
                  FDoc.CanvasTransparent() ? 0x00FFFFFF : FDoc.CanvasColor());
    FDoc.SetSrcBmpChanged(true);
    FDoc.SetChanged(true);
    return true;
}

TSize TCanvasCommands::ExtendedSize(Integer iLeft, Integer iRight, Integer iTop, Integer iBottom) const
{
    const Int64 W = FDoc.SrcBmp()->Width(), H = FDoc.SrcBmp()->Height();
    // However much is cut away, a pixel of the image stays; a side beyond
    // what an Integer holds is far over the picture limit all the same.
    auto Side = [](Int64 Old, Int64 Before, Int64 After) {
        Before = std::max(Before, 1 - Old);
        const Int64 New = Old + std::max(Before + After, 1 - Old);
        return static_cast<Integer>(std::min<Int64>(New, std::numeric_limits<Integer>::max()));
    };
    return TSize{Side(W, iLeft, iRight), Side(H, iTop, iBottom)};
}

bool TCanvasCommands::ExtendCanvas(Integer iLeft, Integer iRight, Integer iTop, Integer iBottom)
{
    if (iLeft == 0 && iRight == 0 && iTop == 0 && iBottom == 0) return false;
    const TSize New = ExtendedSize(iLeft, iRight, iTop, iBottom);
    if (!PictureSizeAllowed(New.cx, New.cy)) return false;
    iLeft = Max(iLeft, 1 - FDoc.SrcBmp()->Width());
    iTop = Max(iTop, 1 - FDoc.SrcBmp()->Height());
    PlaceOnCanvas(*FDoc.SrcBmp(), New.cx, New.cy, iLeft, iTop,
                  FDoc.CanvasTransparent() ? 0x00FFFFFF : FDoc.CanvasColor());
    FDoc.SetSrcBmpChanged(true);
    FDoc.SetChanged(true);
    return true;
}
