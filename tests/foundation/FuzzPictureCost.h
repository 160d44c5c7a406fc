// What a picture file will cost the portable decoders, read from its header
// as they read it: the pixels they allocate. A file of a few bytes can claim
// a picture of millions of pixels, which the program decodes (up to its
// picture limit), and the decoders' fuzz targets then run a few inputs a
// second. They leave out such pictures: small ones take the decoders' roads
// as well, and what only large ones do (memory brought in by several
// threads, buffers not kept) is the tests' to check. A claim above the limit
// costs nothing (it is refused before anything is allocated) and is kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/HyFileUtils_ImageInfo.h"
#include "framework/graphics/BmpFormat.h"
#include "framework/graphics/PictureLimit.h"

namespace FuzzPictureCost {

// The most pixels a fuzzed picture may cost.
constexpr Int64 MostPixels = Int64(1) << 16;

// Width x Height when a decoder would allocate it (PictureSizeAllowed), else 0.
inline Int64 Allocated(Int64 Width, Int64 Height) { return PictureSizeAllowed(Width, Height) ? Width * Height : 0; }

// GIF: giflib's bitmap is the logical screen widened to hold the first frame;
// our decoder also decodes the frame's indexes, even for a frame outside its
// screen. The records are read as both decoders read them (any signature
// that starts with "GIF"); a file that ends before the frame costs nothing.
inline Int64 Gif(const uint8_t* Data, size_t Size)
{
    auto Word = [Data](size_t At) { return Int64(Data[At]) | Int64(Data[At + 1]) << 8; };
    if (Size < 13) return 0;
    size_t At = 13;
    if (Data[10] & 0x80) At += size_t(3) << ((Data[10] & 7) + 1);
    while (At < Size && Data[At] == '!') {
        At += 2;  // the label
        while (At < Size && Data[At] != 0) At += size_t(Data[At]) + 1;
        ++At;  // the terminator
    }
    if (At >= Size || Data[At] != ',' || Size - At < 10) return 0;
    const Int64 Left = Word(At + 1), Top = Word(At + 3), Width = Word(At + 5), Height = Word(At + 7);
    return std::max(Allocated(std::max(Word(6), Left + Width), std::max(Word(8), Top + Height)),
                    Allocated(Width, Height));
}

// PNG: the header's size (the first chunk, as the decoders want it), held
// to the limit of a reduced decode when Reduced (its memory is the reduced
// picture's, its time the full one's).
inline Int64 Png(const uint8_t* Data, size_t Size, bool Reduced)
{
    if (Size < 24) return 0;
    auto Long = [Data](size_t At) {
        return Int64(Data[At]) << 24 | Int64(Data[At + 1]) << 16 | Int64(Data[At + 2]) << 8 | Data[At + 3];
    };
    const Int64 Width = Long(16), Height = Long(20);
    if (Reduced) return ReducedSourceSizeAllowed(Width, Height) ? Width * Height : 0;
    return Allocated(Width, Height);
}

// BMP: the sides its headers claim, as the reader reads them (OS/2's first
// header has 16-bit ones); headers it refuses cost nothing.
inline Int64 Bmp(const uint8_t* Data, size_t Size)
{
    Int64 Width = 0, Height = 0;
    return ReadBmpSize(Data, Size, Width, Height) ? Allocated(Width, Height) : 0;
}

}  // namespace FuzzPictureCost
