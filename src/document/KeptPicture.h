// KeptPicture: the pictures composition keeps so as not to draw them again
// (TKeptPicture), each counted in a pool of pixels (TPicturePool) that the
// pictures of every document share. A document of thousands of objects keeps
// pictures of some and draws the others directly, instead of holding a
// surface for each (10,000 rectangles of 300 x 200 took 2.5 GB, more than a
// 32-bit process has; a zoomed shadow of such an object holds a megabyte).
// A picture is kept by one of two rules:
// - an object's own picture (Size) is refused when its pool would then hold
//   more than the budget: the object is drawn directly instead;
// - a picture composition can make again whenever it needs it (an object's
//   shadow, its reflection, its shadow's reflection: Make, Keep, Use) is kept,
//   and the least recently used others are dropped while the pool holds more.
#pragma once

#include <memory>

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_MemoryBudget.h"

class TKeptPicture;

// The pixels a set of kept pictures hold together, and the most they may.
// Pictures live on the main thread: the pool has no lock. A pool outlives
// the pictures counted in it.
class TPicturePool {
public:
    explicit TPicturePool(Int64 Budget) : FBudget(Budget) {}
    TPicturePool(const TPicturePool&) = delete;
    TPicturePool& operator=(const TPicturePool&) = delete;

    Int64 Budget() const { return FBudget; }
    // The pixels its pictures hold now.
    Int64 Total() const { return FTotal; }

private:
    friend class TKeptPicture;
    const Int64 FBudget;
    Int64 FTotal = 0;
    // The pictures kept by the dropping rule, least recently used first.
    TKeptPicture* FOldest = nullptr;
    TKeptPicture* FNewest = nullptr;
};

// The pools of a composition: the objects' own pictures, and what is made
// again (shadows and reflections).
struct TKeptPictures {
    TKeptPictures(Int64 ObjectPixels, Int64 RemadePixels) : Objects(ObjectPixels), Remade(RemadePixels) {}
    TPicturePool Objects;
    TPicturePool Remade;
    // The program's, which every document shares unless it is given its own:
    // the pool of kept drawing of the memory budget, half for each.
    static TKeptPictures& Program();
};
constexpr Int64 KeptPicturePixels = MemoryBudget::KeptPictures / 2 / 4;

class TKeptPicture {
public:
    TKeptPicture() = default;
    TKeptPicture(const TKeptPicture&) = delete;
    TKeptPicture& operator=(const TKeptPicture&) = delete;
    ~TKeptPicture() { Reset(); }

    TCustomBitmap32* Get() const { return FBitmap.get(); }
    // Drops the picture.
    void Reset();

    // The refusing rule: the picture sized W x H (made when there is none, to
    // be blended over a target) and counted in Pool: false, and no picture
    // kept, when Pool would then hold more than its budget or the memory
    // cannot be had.
    bool Size(TPicturePool& Pool, Integer W, Integer H);

    // The dropping rule. The bitmap to make the picture in (a new one when
    // there is none), counted when it is kept.
    TCustomBitmap32& Make();
    // The picture as made is counted in Pool and is its most recently used:
    // the least recently used others are dropped while the pool holds more
    // than its budget (this one stays until another is kept, so that it can
    // be drawn).
    void Keep(TPicturePool& Pool);
    // The picture was drawn: it is the most recently used.
    void Use();

private:
    // No longer counted (nor listed) in its pool; the bitmap stays.
    void Uncount();
    void Unlink();
    void LinkNewest();

    std::unique_ptr<TCustomBitmap32> FBitmap;
    TPicturePool* FPool = nullptr;
    Int64 FPixels = 0;
    TKeptPicture* FOlder = nullptr;
    TKeptPicture* FNewer = nullptr;
    bool FListed = false;
};
