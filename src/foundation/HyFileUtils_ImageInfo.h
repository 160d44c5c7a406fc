// HyFileUtils_ImageInfo: what the image-file routines know about a picture
// file without decoding it: its kind by extension, the size its header
// claims, and the size a picture takes in a box. Portable; the decoders and
// writers over GDI+ and the picture classes are in HyFileUtils_Image.
#pragma once

#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/Classes.h"

class TCustomBitmap32;

// Image file kinds. The values are stored in documents and passed between
// subsystems: never reorder them.
enum TImageFormat : Byte { ifBmp, ifPng, ifJpg, ifGif, ifUnknown, ifWmf, ifEmf, ifTiff, ifIco };

// The largest picture a thumbnail is decoded from at a reduced size (a JPEG
// by its DCT, a PNG shrunk row by row as it is read): a photo beyond the
// picture limit still gets its thumbnail, whose memory is the reduced
// picture's (held to the limit itself); this bounds the decode's time.
constexpr Int64 MaxReducedSourcePixels = Int64(1) << 26;

// Why a picture file gave no picture, for the callers' messages.
enum TImageLoadResult : Byte {
    ilrLoaded,       // decoded
    ilrMissing,      // the file does not exist or cannot be opened
    ilrDamaged,      // a known kind whose data cannot be decoded
    ilrTooLarge,     // the claimed size cannot be held in memory
    ilrUnsupported,  // no decoder knows the data
    ilrUnreadableKind,  // a known format, but a kind of it the decoder does not read (a 12-bit JPEG)
};
// What a decoder found: the result and the size the file claims (0 x 0 when
// not even a header was read), given also when decoding was refused.
struct TImageLoadStatus {
    TImageLoadResult Result = ilrMissing;
    Int64 Width = 0;
    Int64 Height = 0;
    // Loaded, but the file's data ended before the picture did (a JPEG cut
    // short: the rows it lacked are grey), or did not end where it did (a GIF
    // whose codes went out of step: the pixels after the damage are wrong).
    // The picture is shown, and the user told that the file is damaged.
    bool Incomplete = false;
};

// By the extension, without regard to case: ".bmp", ".png", ".jpg"/".jpe"/
// ".jpeg", ".gif", ".emf", ".tif"/".tiff"; anything else (".wmf" and ".ico"
// too) is ifUnknown.
TImageFormat GetImageTypeByExt(const String& FileName);
// The extension text of Format without a dot ("bmp", "png", "jpg", "gif", "",
// "wmf", "emf", "tiff", "ico"). Only the low 7 bits of Format count; a value
// above 8 leaves Ext as it was.
void GetImageTypeExt(Byte Format, String& Ext);

// The size that fits W x H into BoxW x BoxH keeping the aspect ratio, never
// larger than the picture and at least 1 x 1. The quotient is taken first and
// then multiplied, then truncated.
void FitSize(Integer W, Integer H, Integer BoxW, Integer BoxH, Integer& NewW, Integer& NewH);
// Dst := Src shrunk with ResizeBitmap to the FitSize of the box when Src is
// wider or taller than the box, else a copy of Src. Always true.
bool FitBitmap32(TCustomBitmap32* Src, TCustomBitmap32* Dst, Integer BoxW, Integer BoxH);

// Whether a picture may be decoded is the picture limit's check
// (PictureSizeAllowed); this is the same for the full size of a picture
// decoded reduced (MaxReducedSourcePixels).
bool ReducedSourceSizeAllowed(Int64 W, Int64 H);
// Sizes Bitmap to W x H (emptied first): ilrLoaded, or ilrTooLarge when a
// bitmap cannot hold that size or the memory cannot be had.
TImageLoadResult AllocateBitmap(TCustomBitmap32* Bitmap, Int64 W, Int64 H);

// What a picture file's header says, read without decoding anything.
struct TImageHeader {
    TImageFormat Format = ifUnknown;  // by the signature: ifBmp, ifPng, ifJpg, ifGif or ifTiff
    Int64 Width = 0;                  // the size the header claims
    Int64 Height = 0;
    Integer Components = 0;           // JPEG: components of the frame (1 grey, 3 colour, 4 CMYK)
};

// Reads the header of a BMP, PNG, JPEG, GIF or TIFF picture from the
// stream's position (for a GIF the size is the larger of the logical screen
// and the first frame). False when the data is none of those or ends before
// the size. Leaves the position anywhere.
bool ReadImageHeader(TStream* Stream, TImageHeader& Header);
// The same for a file; false when it cannot be opened.
bool ReadImageFileHeader(const String& FileName, TImageHeader& Header);
// The kind the first bytes at the stream's position name (the signature of a
// BMP, PNG, JPEG, GIF or TIFF), whatever follows them; ifUnknown for none.
// Leaves the position anywhere.
TImageFormat ReadImageSignature(TStream* Stream);
// The header of the picture at the stream's position claims more pixels than
// the picture limit allows (PicturePixelsOverLimit): refused from it before
// anything is decoded, since a few bytes of compressed rows can claim more
// than the document would ever take. Header is what was read; the position
// is kept.
bool ClaimsMoreThanPictureLimit(TStream* Stream, TImageHeader& Header);
