// HyFileUtils_Decode: the portable decoders of the image-file routines. PNG
// is read by libpng straight into the bitmap's rows, GIF (its first frame) by
// our own LZW decoder with giflib behind it, BMP by the framework's BMP reader. Each reports the bit-depth code
// and alpha flag of the pixel format the file really holds (the codes of the
// platform decoder's pixel-format table, so that a picture saved again at the
// depth it was read with keeps it). Files are hostile: every size is checked
// against the data, and only what a bitmap can hold is decoded.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Component/Raster32/Ras32.h"
#include "foundation/HyFileUtils_ImageInfo.h"

// While it lives, the fresh-memory fills on this thread take at most Helpers
// helpers. Fresh pages come in little faster on many threads than on one, so
// a decode beside other work (the picture read ahead while the window is
// built) keeps the processors for that work.
class TFreshHelperLimit {
public:
    explicit TFreshHelperLimit(size_t Helpers);
    ~TFreshHelperLimit();
    TFreshHelperLimit(const TFreshHelperLimit&) = delete;
    TFreshHelperLimit& operator=(const TFreshHelperLimit&) = delete;

private:
    size_t FOuter;
};

// Calls Fill, which writes the Count fresh words at Bits in order, while the
// other processors bring their pages into memory ahead of it (the first
// write to a page of fresh memory costs a fault, which one thread pays for
// alone at a fraction of the speed of several). Fill calls Ready(Words)
// before it writes below word Words; Ready returns once those pages are in.
// The helpers write only pages Fill has not reached, so what Fill writes is
// what the memory holds, whatever the number of threads. Small blocks are
// left to Fill alone. Fill must not raise.
using TFreshReady = std::function<void(size_t Words)>;
void FillFreshMemory(uint32_t* Bits, size_t Count, const std::function<void(const TFreshReady& Ready)>& Fill);
// The same over several blocks taken as one run of words, in the order
// given: Ready(Words) counts along the run (the first block's words, then the
// second's), so a fill that needs its blocks in another order than their
// addresses (the file's bytes first, then the end of the bitmap, then its
// start) has the pages brought in in that order.
struct TFreshBlock {
    uint32_t* Bits;
    size_t Count;
};
void FillFreshBlocks(const std::vector<TFreshBlock>& Blocks,
                     const std::function<void(const TFreshReady& Ready)>& Fill);

// Each decoder reads one picture from the stream's position into Bitmap.
// ilrLoaded: Bitmap holds the pixels as straight ARGB and HasAlpha and
// BitDepth are set; any other result: Bitmap is empty, HasAlpha and BitDepth
// are untouched. Never raises for bad data.

// PNG, any colour type, depth and interlacing. An 8-bit RGB picture (the
// photo's layout) is inflated whole into the bitmap's own memory with
// libdeflate and unfiltered there; anything else, and anything that road
// finds amiss, is read by libpng, whose verdict stands (a palette picture
// that is not interlaced as indexes, mapped through its colours here). Depth codes: palette and grey
// 1, 4 (2- and 4-bit), 8; 16-bit grey 16; RGB 24; 16-bit RGB 32; alpha
// channel or transparent colour 32 with HasAlpha (a palette's transparent
// entries make pixels transparent without HasAlpha, as indexed formats do).
TImageLoadResult DecodePng(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth);
// The same by libpng alone, row by row, whatever the layout.
TImageLoadResult DecodePngByRows(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth);
// The PNG shrunk while it is read, by the largest whole factor that keeps it
// at least MinW x MinH (each output pixel is the alpha-weighted mean of its
// block), so that only a row of the full picture is ever held. An interlaced
// PNG is decoded whole. Width and Height receive the full size when the
// header was read (also when decoding then fails).
TImageLoadResult DecodePngReduced(TStream* Stream, Integer MinW, Integer MinH, TCustomBitmap32* Bitmap,
                                  Int64& Width, Int64& Height);
// GIF: the first frame on the logical screen (enlarged to hold the frame);
// the frames after it are not read, so damage there does not matter. Pixels
// of the transparent index and outside the frame have alpha 0. Depth 8,
// HasAlpha false (an indexed format). A clean file is decoded by our own
// decoder (HyFileUtils_Gif) from its bytes in memory, anything else by
// giflib, whose verdict stands: the pixels and results are giflib's.
// Incomplete: the frame's data does not end where its pixels do (damage that
// giflib decodes into wrong pixels); the picture is given, to be shown with
// a word that the file is damaged. A file larger than the decoder reads into
// memory is giflib's alone and not judged so.
TImageLoadResult DecodeGif(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth,
                           bool& Incomplete);
TImageLoadResult DecodeGif(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth);
// The same by giflib alone, line by line.
TImageLoadResult DecodeGifByGiflib(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth);
// BMP, every header version and layout the BMP reader takes. Depth: the
// file's bits per pixel (RLE8 8, 5-6-5 16); alpha only where the header's
// masks hold it (V4 and V5 headers, bit fields), then depth 32 and HasAlpha.
// 32-bit pixels without an alpha mask are opaque.
TImageLoadResult DecodeBmp(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth);
