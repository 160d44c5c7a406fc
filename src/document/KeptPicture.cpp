// TKeptPicture: a picture composition keeps, counted in its pool and kept by
// the refusing or the dropping rule.
#include "document/KeptPicture.h"

#include <new>

#include "framework/runtime/SysUtils.h"

TKeptPictures& TKeptPictures::Program()
{
    // Never freed: a picture may still be dropped while the program ends.
    static TKeptPictures* const Pools = new TKeptPictures(KeptPicturePixels, KeptPicturePixels);
    return *Pools;
}

namespace {
std::unique_ptr<TCustomBitmap32> NewPicture()
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetDrawMode(dmBlend);
    B->SetCombineMode(cmMerge);
    return B;
}
}  // namespace

void TKeptPicture::Unlink()
{
    if (!FListed) return;
    (FOlder ? FOlder->FNewer : FPool->FOldest) = FNewer;
    (FNewer ? FNewer->FOlder : FPool->FNewest) = FOlder;
    FOlder = FNewer = nullptr;
    FListed = false;
}

void TKeptPicture::LinkNewest()
{
    FOlder = FPool->FNewest;
    (FPool->FNewest ? FPool->FNewest->FNewer : FPool->FOldest) = this;
    FPool->FNewest = this;
    FListed = true;
}

void TKeptPicture::Uncount()
{
    if (!FPool) return;
    // Unlink reaches the ends of the list through FPool, so it must run before FPool is cleared.
    Unlink();
    FPool->FTotal -= FPixels;
    FPixels = 0;
    FPool = nullptr;
}

void TKeptPicture::Reset()
{
    Uncount();
    FBitmap.reset();
}

bool TKeptPicture::Size(TPicturePool& Pool, Integer W, Integer H)
{
    // A picture of another pool, or one Make left uncounted, is dropped, so what FPixels holds
    // below is already in this pool's total.
    if (&Pool != FPool) Reset();
    const Int64 Want = Int64(W) * H;
    if (FBitmap && FBitmap->Width() == W && FBitmap->Height() == H) return true;
    // The picture's own pixels are taken off first: with a budget of 100 and a total of 90, 30 of
    // them its own, 40 are granted (90 - 30 + 40 = 100) and 41 refused.
    if (W <= 0 || H <= 0 || Pool.FTotal - FPixels + Want > Pool.FBudget) {
        Reset();
        return false;
    }
    if (!FBitmap) FBitmap = NewPicture();
    try {
        FBitmap->SetSize(W, H);
    } catch (const EOutOfMemory&) {
        Reset();  // drawn directly then
        return false;
    } catch (const std::bad_alloc&) {
        Reset();
        return false;
    }
    // Counted only once SetSize has succeeded: until then FPixels is still the amount in FTotal,
    // which Reset gives back on failure.
    FPool = &Pool;
    Pool.FTotal += Want - FPixels;
    FPixels = Want;
    return true;
}

TCustomBitmap32& TKeptPicture::Make()
{
    if (!FBitmap) FBitmap = NewPicture();
    return *FBitmap;
}

void TKeptPicture::Use()
{
    if (!FListed || FPool->FNewest == this) return;
    Unlink();
    LinkNewest();
}

void TKeptPicture::Keep(TPicturePool& Pool)
{
    if (!FBitmap) return;
    // Uncount, not Reset: the bitmap just made must survive a change of pool.
    if (&Pool != FPool) Uncount();
    const Int64 Pixels = Int64(FBitmap->Width()) * FBitmap->Height();
    FPool = &Pool;
    Pool.FTotal += Pixels - FPixels;
    FPixels = Pixels;
    // As the newest, this picture is reached last, so the loop stops at it even when it alone
    // exceeds the budget.
    if (!FListed) LinkNewest();
    else Use();
    while (Pool.FTotal > Pool.FBudget && Pool.FOldest && Pool.FOldest != this) Pool.FOldest->Reset();
}
