// RemadePicture: a picture composition can make again whenever it needs it
// (TRemadePicture: an object's shadow, its reflection, its shadow's
// reflection). All of them together are kept while they hold at most a
// budget of pixels, the least recently used dropped first: a document of
// thousands of shadowed objects (a zoomed shadow of an object of 300 x 200
// holds a megabyte) keeps the shadows of some, not a surface for each.
#pragma once

#include <memory>

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_MemoryBudget.h"

// Half the pool of kept drawing; the objects' own pictures have the other.
constexpr Int64 RemadePicturePixels = MemoryBudget::KeptPictures / 2 / 4;

class TRemadePicture {
public:
    TRemadePicture() = default;
    TRemadePicture(const TRemadePicture&) = delete;
    TRemadePicture& operator=(const TRemadePicture&) = delete;
    ~TRemadePicture() { Reset(); }

    TCustomBitmap32* Get() const { return FBitmap.get(); }
    // The bitmap to make the picture in (a new one when there is none),
    // counted when it is kept.
    TCustomBitmap32& Make();
    // The picture as made is kept and is the most recently used: the least
    // recently used others are dropped while all hold more than the budget
    // (this one stays until another is kept, so that it can be drawn).
    void Keep();
    // The picture was drawn: it is the most recently used.
    void Use();
    void Reset();

    // The pixels all remade pictures hold now, and the most they may hold.
    static Int64 Total();
    static Int64 Budget();
    // A budget of pixels other than RemadePicturePixels (the tests' tiny
    // one); the pictures over it go at once.
    static void SetBudget(Int64 Pixels);

private:
    void Unlink();

    std::unique_ptr<TCustomBitmap32> FBitmap;
    Int64 FPixels = 0;
    // In the list of kept pictures, least recently used first.
    TRemadePicture* FOlder = nullptr;
    TRemadePicture* FNewer = nullptr;
    bool FListed = false;
};
