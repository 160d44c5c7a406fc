// What our GIF decoder must agree with: giflib's decode of the same bytes
// (DecodeGifByGiflib), its result, picture, depth, alpha flag and where it
// leaves the stream. Shared by the test and the fuzz target.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/HyFileUtils_Decode.h"
#include "foundation/HyFileUtils_Gif.h"

namespace GifCheck {

struct TGifDecoded {
    TImageLoadResult Result = ilrMissing;
    bool HasAlpha = false;
    Integer BitDepth = -1, Width = 0, Height = 0;
    Int64 Position = -1;  // the stream's, after the decode
    // The pixels, or for a picture larger than MaxKept pixels (a tiny file
    // can claim a screen of 64 megapixels) a hash of them, so that the fuzz
    // target holds one such picture at a time.
    std::vector<TColor32> Pixels;
    uint64_t Hash = 0;

    bool operator==(const TGifDecoded& O) const
    {
        return Result == O.Result && HasAlpha == O.HasAlpha && BitDepth == O.BitDepth && Width == O.Width &&
               Height == O.Height && Position == O.Position && Pixels == O.Pixels && Hash == O.Hash;
    }

    void Take(const TCustomBitmap32& Bitmap)
    {
        constexpr size_t MaxKept = size_t(1) << 22;
        Width = Bitmap.Width();
        Height = Bitmap.Height();
        const size_t Count = size_t(Width) * size_t(Height);
        if (Count <= MaxKept) {
            Pixels.assign(Bitmap.Bits(), Bitmap.Bits() + Count);
            return;
        }
        Hash = 14695981039346656037ull;  // FNV-1a over the words
        for (size_t I = 0; I < Count; ++I) Hash = (Hash ^ Bitmap.Bits()[I]) * 1099511628211ull;
    }
};

using TGifDecoder = TImageLoadResult (*)(TStream*, TCustomBitmap32*, bool&, Integer&);

inline TGifDecoded Decode(TGifDecoder Decoder, const uint8_t* Data, size_t Size)
{
    TMemoryStream Stream;
    if (Size) Stream.WriteBuffer(Data, static_cast<Integer>(Size));
    Stream.SetPosition(0);
    TCustomBitmap32 Bitmap;
    TGifDecoded D;
    D.Result = Decoder(&Stream, &Bitmap, D.HasAlpha, D.BitDepth);
    D.Position = Stream.Position();
    D.Take(Bitmap);
    return D;
}

// Our decoder alone: true with its picture (as DecodeGif would report it),
// false when it leaves the file to giflib.
inline bool Ours(const uint8_t* Data, size_t Size, TGifDecoded& D)
{
    TCustomBitmap32 Bitmap;
    size_t Used = 0;
    bool Damaged = false;
    if (!DecodeGifFrame(Data, Size, &Bitmap, Used, Damaged)) return false;
    D = TGifDecoded{};
    D.Result = ilrLoaded;
    D.BitDepth = 8;
    D.Position = static_cast<Int64>(Used);
    D.Take(Bitmap);
    return true;
}

// The laws: a picture our decoder gives is giflib's, and DecodeGif's every
// answer is giflib's.
inline bool Agrees(const uint8_t* Data, size_t Size)
{
    const TGifDecoded Giflib = Decode(DecodeGifByGiflib, Data, Size);
    TGifDecoded Own;
    return (!Ours(Data, Size, Own) || Own == Giflib) && Decode(DecodeGif, Data, Size) == Giflib;
}

}  // namespace GifCheck
