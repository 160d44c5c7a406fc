// A JPEG decoded at an eighth of its size from the DC coefficients alone,
// for thumbnails: each 8 x 8 block's average is its one pixel, which is what
// libjpeg's scaled decode gives at 1/8, and the AC codes are only skipped.
// Chroma at half the luma's width and height (4:2:0, most cameras' photos)
// gets 2 x 2 pixels a block from a few of its AC coefficients, as libjpeg
// gives it; at half the width only (4:2:2) its one pixel is doubled across.
// Only these files take this road (baseline or extended sequential Huffman,
// 8-bit samples, grey or YCbCr with every component at the same sampling,
// 4:2:2 or 4:2:0, one scan); anything else, and any damage or doubt, is
// refused before a pixel is promised, and the caller decodes with libjpeg
// instead.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the bytes come from: Read fills up to Size bytes and returns how
// many (0 at the end of the data or on a failure).
class TJpegEighthSource {
public:
    virtual ~TJpegEighthSource() = default;
    virtual size_t Read(uint8_t* Buffer, size_t Size) = 0;
};

// Where the picture goes: Start is told its size once the header is read and
// returns false to give up; Row gives row Y's Width BGRA pixels (the fourth
// byte 255) to be written.
class TJpegEighthTarget {
public:
    virtual ~TJpegEighthTarget() = default;
    virtual bool Start(uint32_t Width, uint32_t Height) = 0;
    virtual uint8_t* Row(uint32_t Y) = 0;
};

enum class TJpegEighthResult {
    Decoded,  // every row written, the data whole up to its end-of-image marker
    Refused,  // not this road's kind of file, or damaged: nothing promised
    Stopped,  // the target gave up at Start
};

// Buffer (BufferSize bytes, at least 4 KB) holds the bytes read ahead; the
// caller may keep it from one picture to the next.
TJpegEighthResult DecodeJpegEighth(TJpegEighthSource& Source, TJpegEighthTarget& Target, uint8_t* Buffer,
                                   size_t BufferSize);
