// SkinFormPaintCore: the arithmetic of a skinned form's client background.
// Portable: the form component's painter (win/SkinFormPainter) copies the
// tiles these name.
#pragma once

#include "framework/runtime/System.h"
#include "framework/runtime/Types.h"

// The tiles of a TileW x TileH picture laid from the client's origin that a
// paint copies, by their column and row (both ends included): those covering
// a ClientW x ClientH client that meet the paint's clip box (Clip null: the
// whole client). A tile of no area has none (First past Last).
struct TsfTileRange {
    Integer FirstX = 0, FirstY = 0, LastX = -1, LastY = -1;
};
TsfTileRange TilesToPaint(Integer ClientW, Integer ClientH, Integer TileW, Integer TileH, const TRect* Clip);
