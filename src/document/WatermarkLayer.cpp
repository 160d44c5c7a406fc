/*
 * Keeps a watermark picture as a drawn object and renders it, once or tiled, into a transparent
 * bitmap that is then laid over a target. SetPicture builds the object, Render draws it into the
 * layer, and DrawOnto copies the layer out. A new picture or setting shows only after the next
 * Render, since the bitmap and the blank flag change only there.
 */
#include "document/WatermarkLayer.h"

#include "document/ImageDrawHooks.h"
#include "document/ImageSmall.h"
#include "filters/Ras32_Filters.h"
#include "framework/runtime/Maths.h"

// Blending lets the target show through wherever the layer is transparent.
TWatermarkLayer::TWatermarkLayer(TShapeOwner& Owner) : FOwner(Owner), FBitmap(std::make_unique<TCustomBitmap32>())
{
    FBitmap->SetDrawMode(dmBlend);
    FBitmap->SetCombineMode(cmMerge);
}

TWatermarkLayer::~TWatermarkLayer() = default;

// A null or empty picture removes the watermark. Otherwise the pixels are copied, so the caller
// may free the picture afterwards.
void TWatermarkLayer::SetPicture(TCustomBitmap32* Picture, const TWatermarkSettings& Settings)
{
    FShape.reset();
    if (!Picture || Picture->Width() == 0 || Picture->Height() == 0) {
        FEnabled = false;
        return;
    }
    FShape = std::make_unique<TImgSmall>(&FOwner, -1, nullptr);
    FShape->SetOpacity(Settings.Opacity);
    FShape->SetAngle(static_cast<Single>(Settings.Angle));
    FShape->SetSRect(TRect{0, 0, Picture->Width(), Picture->Height()});
    FShape->CalcCenterPoint();
    TCustomBitmap32* Src = FShape->SrcBmp();
    Src->SetSize(Picture->Width(), Picture->Height());
    Src->Clear(0);
    Src->Draw(0, 0, Picture);
    // The colour is removed from the copy, so the caller's picture stays intact.
    if (Settings.UseTC) MakeColorTransparent(Src, ColorToColor32(Settings.TC));
    FEnabled = true;
    FSettings = Settings;
}

void TWatermarkLayer::AddWatermarkPicture(TCustomBitmap32* Picture, const TWatermarkSettings& Settings)
{
    SetPicture(Picture, Settings);
    FOwner.SetChanged(false);
}

// With no loader set, or when it returns null, the old watermark is removed.
void TWatermarkLayer::AddWatermark(const TWatermarkSettings& Settings)
{
    std::unique_ptr<TCustomBitmap32> Picture;
    if (ImageDrawHooks.LoadPicture) Picture = ImageDrawHooks.LoadPicture(Settings.FileName);
    AddWatermarkPicture(Picture.get(), Settings);
}

void TWatermarkLayer::Render(Integer BW, Integer BH, const TRect& Clip)
{
    // Without a watermark the layer holds no memory (a whole-picture raster
    // that would only ever be transparent).
    FBlank = !FShape || !FEnabled;
    if (FBlank) {
        FBitmap->SetSize(0, 0);
        return;
    }
    FBitmap->SetSize(BW, BH);
    FBitmap->Clear(0x00FFFFFF);
    // Clamped before the cast, because a negative opacity would turn into a huge unsigned value.
    FBitmap->SetMasterAlpha(static_cast<Cardinal>(EnsureRange(FShape->Opacity(), 0, 255)));
    FBitmap->SetClipRect(Clip);
    FShape->DrawPrepare();
    BW = FBitmap->Width(), BH = FBitmap->Height();
    const TWatermarkSettings& S = FSettings;
    if (S.LocationType != 0) {
        TRect M = FShape->GetMaxRect();
        Integer w = M.Right - M.Left, h = M.Bottom - M.Top;
        // A tile is placed while about a third of it would show; the steps
        // are at least one pixel, so a picture with no extent cannot loop.
        Integer StepX = Max(w + S.LocationSD1, 1), StepY = Max(h + S.LocationSD2, 1);
        Integer x = 0, y = 0;
        // With BW = 1000, w = 300 and a spacing of 50 the step is 350 and the limit 900, so tiles
        // start at 0, 350 and 700; 1050 passes the limit and begins the next row.
        while (x < BW - w / 3 && y < BH - h / 3) {
            FShape->DrawByRect(FBitmap.get(), x, y, 255);
            x += StepX;
            if (x >= BW - w / 3) {
                x = 0;
                y += StepY;
            }
        }
    } else {
        Integer w = FShape->Width(), h = FShape->Height();
        // Margins are percentages of the layer: 5 of a width of 1000 gives 50, so a picture 200
        // wide at the right starts at 1000 - 200 - 50 = 750. Centring ignores them.
        Integer a = static_cast<Integer>(Round(BW * static_cast<Extended>(S.LocationED1) / 100));
        Integer b = static_cast<Integer>(Round(BH * static_cast<Extended>(S.LocationED2) / 100));
        Integer x = a, y = b;
        switch (S.Location) {
        case 1: x = BW - w - a; y = b; break;
        case 2: x = a; y = BH - h - b; break;
        case 3: x = BW - w - a; y = BH - h - b; break;
        case 4: x = (BW - w) / 2; y = (BH - h) / 2; break;
        default: break;  // 0 and anything else: top-left
        }
        // Only the position changes; the size is kept, so rendering again starts from the same
        // width and height.
        FShape->SetSRect(TRect{x, y, x + w, y + h});
        FShape->CalcCenterPoint();
        FShape->DrawByRect(FBitmap.get(), x, y, 255);
    }
}

// Area serves as both source and destination, so layer and target must share coordinates.
void TWatermarkLayer::DrawOnto(TCustomBitmap32& Target, const TRect& Area) const
{
    // A layer left fully transparent by Render adds nothing.
    if (!Blank()) Target.Draw(Area.Left, Area.Top, Area, FBitmap.get());
}

void TWatermarkLayer::DrawOnto(TCustomBitmap32& Target) const
{
    if (!Blank()) Target.Draw(0, 0, FBitmap.get());
}
