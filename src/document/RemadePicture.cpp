// TRemadePicture: the pictures made again when needed, kept while the budget
// allows, the least recently used dropped first.
#include "document/RemadePicture.h"

namespace {
// Objects live on the main thread: the list has no lock.
TRemadePicture* OldestRemade = nullptr;
TRemadePicture* NewestRemade = nullptr;
// The sum of FPixels over all pictures, changed only in Keep and Reset. A bitmap fresh from Make
// is not in it until Keep counts it.
Int64 RemadePixels = 0;
Int64 RemadeBudget = RemadePicturePixels;
}  // namespace

Int64 TRemadePicture::Total() { return RemadePixels; }
Int64 TRemadePicture::Budget() { return RemadeBudget; }

TCustomBitmap32& TRemadePicture::Make()
{
    if (!FBitmap) {
        FBitmap = std::make_unique<TCustomBitmap32>();
        FBitmap->SetDrawMode(dmBlend);
        FBitmap->SetCombineMode(cmMerge);
    }
    return *FBitmap;
}

// A null neighbour means this picture is at that end of the list, so the list's own end pointer is
// moved instead of a neighbour's link.
void TRemadePicture::Unlink()
{
    if (!FListed) return;
    (FOlder ? FOlder->FNewer : OldestRemade) = FNewer;
    (FNewer ? FNewer->FOlder : NewestRemade) = FOlder;
    FOlder = FNewer = nullptr;
    FListed = false;
}

void TRemadePicture::Use()
{
    if (!FListed || NewestRemade == this) return;
    Unlink();
    FOlder = NewestRemade;
    (NewestRemade ? NewestRemade->FNewer : OldestRemade) = this;
    NewestRemade = this;
    FListed = true;
}

void TRemadePicture::Keep()
{
    if (!FBitmap) return;
    const Int64 Pixels = Int64(FBitmap->Width()) * FBitmap->Height();
    // Only the difference is added, so that a picture kept again counts once: kept at 100 x 50 it
    // adds 5000, kept again at 100 x 60 it adds 1000 more.
    RemadePixels += Pixels - FPixels;
    FPixels = Pixels;
    if (!FListed) {
        FListed = true;  // linked as the newest below
        FOlder = NewestRemade;
        (NewestRemade ? NewestRemade->FNewer : OldestRemade) = this;
        NewestRemade = this;
    } else {
        Use();
    }
    while (RemadePixels > RemadeBudget && OldestRemade && OldestRemade != this) OldestRemade->Reset();
}

void TRemadePicture::Reset()
{
    // Also right for a picture never kept: Unlink returns at once and FPixels is 0, so the total
    // stays as it was.
    Unlink();
    FBitmap.reset();
    RemadePixels -= FPixels;
    FPixels = 0;
}

void TRemadePicture::SetBudget(Int64 Pixels)
{
    // The loop stops at the newest picture, which stays even when it alone exceeds the budget.
    RemadeBudget = Pixels;
    while (RemadePixels > RemadeBudget && OldestRemade && OldestRemade != NewestRemade) OldestRemade->Reset();
}
