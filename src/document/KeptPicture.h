// KeptPicture: the picture composition keeps of an object (TKeptPicture), so
// that an unchanged object is blended instead of drawn anew. The pictures of
// all objects of all documents together hold at most KeptPicturePixels: a
// document of thousands of objects keeps pictures of some and draws the
// others directly, instead of holding a surface for each (10,000 rectangles
// of 300 x 200 took 2.5 GB, more than a 32-bit process has).
#pragma once

#include <memory>

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_MemoryBudget.h"

// A cache of drawing, beside the documents' rasters, counted in the budget:
// half the pool (the shadows and reflections have the other, RemadePicture.h).
constexpr Int64 KeptPicturePixels = MemoryBudget::KeptPictures / 2 / 4;

class TKeptPicture {
public:
    TKeptPicture() = default;
    TKeptPicture(const TKeptPicture&) = delete;
    TKeptPicture& operator=(const TKeptPicture&) = delete;
    ~TKeptPicture() { Reset(); }

    TCustomBitmap32* Get() const { return FBitmap.get(); }
    // The picture sized W x H (made when there is none, to be blended over a
    // target): false, and no picture kept, when all kept pictures would then
    // hold more than KeptPicturePixels or its memory cannot be had.
    bool Size(Integer W, Integer H);
    void Reset();
    // The pixels all kept pictures hold now.
    static Int64 Total();

private:
    std::unique_ptr<TCustomBitmap32> FBitmap;
    Int64 FPixels = 0;
};
