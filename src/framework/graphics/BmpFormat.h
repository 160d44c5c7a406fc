// BmpFormat: the pixel layouts of device-independent bitmaps and the BMP file
// format that stores them. Reading accepts every common variant (1, 2, 4, 8,
// 16, 24 and 32 bits per pixel, RLE4 and RLE8, bit fields, bottom-up and
// top-down rows, Windows headers of 40 to 124 bytes, OS/2's headers of 12
// bytes with 3-byte colour entries and of 16 and 64 bytes); writing produces
// a plain BMP of the image's own layout. Portable: the picture classes put
// the result into a GDI bitmap.
#pragma once

#include <vector>

#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/Classes.h"

// Pixel layouts. pfDevice and pfCustom are kept as 32 bits per pixel.
// pf15bit is 5-5-5 and pf16bit 5-6-5 (red in the high bits of the 16-bit word).
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };


Integer PixelFormatBits(TPixelFormat Format);
bool IsIndexedFormat(TPixelFormat Format);  // pf1bit, pf4bit, pf8bit
// Bytes of one row: whole 32-bit words.
Integer BytesPerScanline(Integer Width, Integer BitCount);

// A picture in one of the layouts: rows top to bottom, each BytesPerScanline
// long (the layout of a top-down DIB section). Indexed layouts carry a palette
// of 0x00RRGGBB entries, at most 2^bits of them.
struct TDibImage {
    Integer Width = 0;
    Integer Height = 0;
    TPixelFormat PixelFormat = pf24bit;
    std::vector<uint32_t> Palette;
    std::vector<uint8_t> Bits;
    // What a file read into the image stored: its bits per pixel, and whether
    // its bit-field masks include alpha (0 and false for images made here).
    Integer FileBitCount = 0;
    bool FileAlpha = false;

    Integer Stride() const { return BytesPerScanline(Width, PixelFormatBits(PixelFormat)); }
    uint8_t* ScanLine(Integer Y) { return Bits.data() + static_cast<size_t>(Y) * Stride(); }
    const uint8_t* ScanLine(Integer Y) const { return Bits.data() + static_cast<size_t>(Y) * Stride(); }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    // Sizes Bits for Width x Height (zero-filled).
    void Allocate(Integer AWidth, Integer AHeight, TPixelFormat AFormat);
};

// Reads the BMP file that starts at the stream's position and leaves the
// position at its end: the size its file header gives, or where its pixels end
// when that size is too small or runs past the stream. Raises EInvalidGraphic
// for anything that is not a readable BMP, including pixels the stream does
// not hold, and EPictureSizeRefused for more pixels than MaxPicturePixels
// (a side of 0 gives an empty image). Layouts: 1, 4, 8 bits (and RLE4, RLE8) keep their indexes and
// palette, 2 bits become pf4bit with the same indexes and palette (FileBitCount
// 2); 16 bits 5-5-5 or 5-6-5, 24 and 32 bits (with the standard masks)
// keep their bytes; other bit fields become pf32bit, with 255 as alpha unless
// the header has an alpha mask.
void ReadBmp(TStream* Stream, TDibImage& Image);
// The same for a packed DIB (header, masks, colour table and pixels without the
// file header), as in bitmap resources and on the clipboard.
void ReadPackedDib(const uint8_t* Data, size_t Size, TDibImage& Image);
// The size the headers of the BMP file starting at Data (Size bytes of it)
// claim, when they are headers ReadBmp reads: the file's signature, a header
// size, bits per pixel and compression of the format, no negative width. No
// limit is applied to the size, nor is the rest of the file looked at. False
// for anything else (a text that begins "BM").
bool ReadBmpSize(const uint8_t* Data, size_t Size, Int64& Width, Int64& Height);
// The most bytes of a file ReadBmpSize looks at: the file header and the
// largest info header.
constexpr size_t BmpHeadersMaxSize = 14 + 124;

// The rows of a BMP file in memory where they lie, in the layout of
// PixelFormat: the top row at Top, the next Step bytes on (negative for a
// file stored bottom-up). Palette, FileBitCount and FileAlpha as ReadBmp
// gives them.
struct TBmpRows {
    Integer Width = 0;
    Integer Height = 0;
    TPixelFormat PixelFormat = pf24bit;
    std::vector<uint32_t> Palette;
    const uint8_t* Top = nullptr;
    ptrdiff_t Step = 0;
    Integer FileBitCount = 0;
    bool FileAlpha = false;
    const uint8_t* ScanLine(Integer Y) const { return Top + Y * Step; }
};
// Finds the rows of the BMP file at Data (Size bytes) without copying
// them: true for every uncompressed layout whose rows ReadBmp keeps as they
// are stored. False (never raising) for run-lengths, bit fields ReadBmp
// converts, an empty picture and anything damaged: ReadBmp reads those,
// and says what is wrong.
bool FindBmpRows(const uint8_t* Data, size_t Size, TBmpRows& Rows);

// Writes a complete BMP: file header, 40-byte header (5-6-5 masks for
// pf16bit), the palette of an indexed image, rows bottom-up.
void WriteBmp(TStream* Stream, const TDibImage& Image);
// The same without the file header.
std::vector<uint8_t> MakePackedDib(const TDibImage& Image);

// Width pixels of a row in Format to 0xAARRGGBB; formats without alpha give 255.
void DecodeScanline(const uint8_t* Src, TPixelFormat Format, const std::vector<uint32_t>& Palette, Integer Width,
                    uint32_t* Dst);
// Width 0xAARRGGBB pixels to a row of a non-indexed Format.
void EncodeScanline(const uint32_t* Src, TPixelFormat Format, Integer Width, uint8_t* Dst);
// Width palette indexes to a row of an indexed Format.
void PackIndexes(const uint8_t* Indexes, TPixelFormat Format, Integer Width, uint8_t* Dst);

// The image in another layout. Reducing to an indexed layout picks an optimal
// palette for the picture (its own colours when they fit) and spreads the
// rounding error (Floyd-Steinberg); pf1bit uses black and white. Alpha becomes
// 255 when a layout without alpha turns into pf32bit.
TDibImage ConvertDib(const TDibImage& Src, TPixelFormat NewFormat);

// A default palette for a new indexed image: black and white, the 16 VGA
// colours, or a 6x6x6 colour cube followed by 40 greys.
std::vector<uint32_t> DefaultPalette(TPixelFormat Format);
