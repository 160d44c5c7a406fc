// WatermarkLayer: the document's watermark: a picture laid once or tiled
// over the picture by its settings, rendered into a layer of its own that
// composition lays over the raster.
#pragma once

#include <memory>

#include "Component/Raster32/Ras32.h"
#include "document/WatermarkSettings.h"

class TImgSmall;
class TShapeOwner;

class TWatermarkLayer {
public:
    // Owner: the document the watermark's picture object draws for.
    explicit TWatermarkLayer(TShapeOwner& Owner);
    ~TWatermarkLayer();

    // Picture becomes the watermark, placed by Settings (turned and made
    // transparent in one colour as they say) and switched on; a picture of
    // size 0 (or none) switches it off. The caller keeps Picture.
    void SetPicture(TCustomBitmap32* Picture, const TWatermarkSettings& Settings);
    // The same, marking the document changed (no undo step).
    void AddWatermarkPicture(TCustomBitmap32* Picture, const TWatermarkSettings& Settings);
    // The same with the picture of Settings' file (one that does not load
    // switches the watermark off).
    void AddWatermark(const TWatermarkSettings& Settings);
    // Lays the watermark out over a W x H picture, clipped to Clip; without
    // a watermark switched on the layer is left empty (it holds no memory).
    void Render(Integer W, Integer H, const TRect& Clip);
    // The rendered layer's pixels of Area onto Target at Area's top-left;
    // nothing when the layer is blank.
    void DrawOnto(TCustomBitmap32& Target, const TRect& Area) const;
    void DrawOnto(TCustomBitmap32& Target) const;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    const TWatermarkSettings& Settings() const { return FSettings; }
    // The picture object, null without a watermark.
    TImgSmall* Shape() const { return FShape.get(); }
    // The rendered layer.
    TCustomBitmap32* Bitmap() const { return FBitmap.get(); }

private:
    bool Blank() const { return FBlank || FBitmap->Empty(); }
    TShapeOwner& FOwner;
    TWatermarkSettings FSettings;
    std::unique_ptr<TImgSmall> FShape;
    std::unique_ptr<TCustomBitmap32> FBitmap;
    bool FEnabled = false;
    // Render left the layer fully transparent.
    bool FBlank = false;
};
