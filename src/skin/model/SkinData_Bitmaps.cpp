// TsfSkinContent's pictures as skin bitmaps (declared in SkinData.h).
#include "skin/model/SFBitmap.h"
#include "skin/model/SkinData.h"

namespace {
using TBitmaps = std::vector<std::unique_ptr<TsfBitmap>>;
}

// The returned pointer is never null, but the bitmap may be empty, so callers test Empty().
std::unique_ptr<TsfBitmap> SkinPictureToBitmap(const TDibImage& Picture)
{
    auto Bitmap = std::make_unique<TsfBitmap>();
    // A damaged picture (fewer bytes than its size needs) is no picture.
    if (Picture.Empty() || Picture.Bits.size() < size_t(Picture.Stride()) * size_t(Picture.Height)) return Bitmap;
    Bitmap->SetSize(Picture.Width, Picture.Height);
    // Rows are decoded straight into the bitmap's own memory, so SetSize has to come first.
    for (Integer y = 0; y < Picture.Height; ++y)
        DecodeScanline(Picture.ScanLine(y), Picture.PixelFormat, Picture.Palette, Picture.Width,
                       Bitmap->ScanLineAddress(y));
    return Bitmap;
}

TsfBitmap* TsfSkinContent::ActiveBitmap(Integer Index) const
{
    if (Index < 0 || Index >= static_cast<Integer>(FActivePictures.size())) return nullptr;
    const TDibImage& picture = FActivePictures[size_t(Index)];
    if (picture.Empty()) return nullptr;
    if (!FActiveBitmaps) FActiveBitmaps = std::make_shared<TBitmaps>();
    auto& bitmaps = *static_cast<TBitmaps*>(FActiveBitmaps.get());
    // Growing the list moves only the owning pointers, so bitmaps handed out earlier stay where
    // they are.
    if (bitmaps.size() != FActivePictures.size()) bitmaps.resize(FActivePictures.size());
    auto& cached = bitmaps[size_t(Index)];
    // A picture is decoded at its first request. A damaged one is kept as an empty bitmap, so it
    // is not tried again and yields null.
    if (!cached) cached = SkinPictureToBitmap(picture);
    return cached->Empty() ? nullptr : cached.get();
}
