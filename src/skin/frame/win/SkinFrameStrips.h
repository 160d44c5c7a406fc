// SkinFrameStrips: the four border strips a skinned frame is painted from,
// kept from one paint to the next: a live resize paints the frame on every
// step, and four pictures made and freed per step cost more under the
// platform than drawing them.
#pragma once

#include <windows.h>

#include <memory>

#include "skin/frame/SkinFrameGeometry.h"
#include "skin/model/SFBitmap.h"
#include "skin/model/SkinData.h"

class TsfFrameStrips {
public:
    enum TSide { Left, Top, Right, Bottom };

    // The strips of Src (the frame picture in use) for the geometry's size.
    // Fresh: each in a picture of exactly its size, made anew, for an effect
    // that reads the whole picture.
    void Build(const TsfSkinContent& S, const TsfFrameGeometry& G, const TsfBitmap& Src, bool Fresh);
    // A strip that was drawn (the skin has it at this size).
    bool Has(TSide Side) const { return FSizes[Side].cx > 0 && FSizes[Side].cy > 0; }
    TsfBitmap& Strip(TSide Side) { return *FStrips[Side]; }
    // The strips copied to the frame of a form of that size.
    void Draw(HDC DC, Integer FormWidth, Integer FormHeight) const;

private:
    std::unique_ptr<TsfBitmap> FStrips[4];
    TSize FSizes[4];
};
