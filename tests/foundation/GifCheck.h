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
    std::vector<TColor32> Pixels;

    bool operator==(const TGifDecoded& O) const
    {
        return Result == O.Result && HasAlpha == O.HasAlpha && BitDepth == O.BitDepth && Width == O.Width &&
               Height == O.Height && Position == O.Position && Pixels == O.Pixels;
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
    D.Width = Bitmap.Width();
    D.Height = Bitmap.Height();
    D.Pixels.assign(Bitmap.Bits(), Bitmap.Bits() + size_t(D.Width) * size_t(D.Height));
    return D;
}

// Our decoder alone: true with its picture (as DecodeGif would report it),
// false when it leaves the file to giflib.
inline bool Ours(const uint8_t* Data, size_t Size, TGifDecoded& D)
{
    TCustomBitmap32 Bitmap;
    size_t Used = 0;
    if (!DecodeGifFrame(Data, Size, &Bitmap, Used)) return false;
    D = TGifDecoded{};
    D.Result = ilrLoaded;
    D.BitDepth = 8;
    D.Position = static_cast<Int64>(Used);
    D.Width = Bitmap.Width();
    D.Height = Bitmap.Height();
    D.Pixels.assign(Bitmap.Bits(), Bitmap.Bits() + size_t(D.Width) * size_t(D.Height));
    return true;
}

// The laws: a picture our decoder gives is giflib's, and DecodeGif's every
// answer is giflib's.
inline bool OursAgrees(const uint8_t* Data, size_t Size)
{
    TGifDecoded Own;
    return !Ours(Data, Size, Own) || Own == Decode(DecodeGifByGiflib, Data, Size);
}

inline bool DecodeGifAgrees(const uint8_t* Data, size_t Size)
{
    return Decode(DecodeGif, Data, Size) == Decode(DecodeGifByGiflib, Data, Size);
}

}  // namespace GifCheck
