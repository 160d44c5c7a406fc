// TKeptPicture: an object's picture, counted against what all objects keep.
#include "document/KeptPicture.h"

#include <atomic>
#include <new>

#include "framework/runtime/SysUtils.h"

namespace {
// Objects live on the main thread; the count is atomic all the same.
std::atomic<Int64> KeptPixels{0};
}  // namespace

Int64 TKeptPicture::Total() { return KeptPixels; }

bool TKeptPicture::Size(Integer W, Integer H)
{
    const Int64 Want = Int64(W) * H;
    if (FBitmap && FBitmap->Width() == W && FBitmap->Height() == H) return true;
    if (W <= 0 || H <= 0 || KeptPixels - FPixels + Want > KeptPicturePixels) {
        Reset();
        return false;
    }
    if (!FBitmap) {
        FBitmap = std::make_unique<TCustomBitmap32>();
        FBitmap->SetDrawMode(dmBlend);
        FBitmap->SetCombineMode(cmMerge);
    }
    try {
        FBitmap->SetSize(W, H);
    } catch (const EOutOfMemory&) {
        Reset();  // drawn directly then
        return false;
    } catch (const std::bad_alloc&) {
        Reset();
        return false;
    }
    KeptPixels += Want - FPixels;
    FPixels = Want;
    return true;
}

void TKeptPicture::Reset()
{
    FBitmap.reset();
    KeptPixels -= FPixels;
    FPixels = 0;
}
