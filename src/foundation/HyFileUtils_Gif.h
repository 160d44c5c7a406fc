// HyFileUtils_Gif: the first frame of a GIF decoded from the file's bytes in
// memory by a decoder of our own, giving exactly the picture giflib gives
// (DecodeGif's road), several times faster: each LZW code's string is copied
// from where it first appeared in the frame's indexes, and the indexes are
// mapped through the colours a row at a time.
// Only a clean file takes this road: the structure giflib reads before the
// frame, a code size of 2 to 8, the frame's data blocks whole up to their
// terminator, and codes that give every pixel before the end code or the
// data end, each one the table holds. Anything else (damage, odd codes, a
// frame outside its screen, a size no bitmap holds) is refused before a
// picture is promised, and the caller decodes with giflib, whose verdict
// stands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Component/Raster32/Ras32.h"

// The GIF in Data (Size bytes) into Bitmap: true with the picture DecodeGif
// gives (depth 8, no alpha flag), Used the bytes up to the end of the first
// frame's data (where giflib leaves its stream); false with Bitmap empty.
// Damaged, whatever the result: the frame's LZW data does not end where its
// pixels do (a code the table does not hold, codes after the last pixel other
// than clears and the end code, a last string past the frame's end). giflib
// gives pixels for such data all the same, the wrong ones after the damage.
bool DecodeGifFrame(const uint8_t* Data, size_t Size, TCustomBitmap32* Bitmap, size_t& Used, bool& Damaged);
