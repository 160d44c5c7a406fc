// Fuzz target of the portable picture decoders (PNG, reduced PNG, GIF, BMP).
// The first byte chooses the decoder, the rest is the file; a PNG is read
// from memory and as a file, which must agree. Built as a
// libFuzzer program in a clang build (LM_FUZZ), and replayed over the saved
// corpus by test_ImageDecodeFuzzReplay in every build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzPictureCost.h"
#include "foundation/HyFileUtils_Decode.h"

namespace {

void Check(bool Condition)
{
    if (!Condition) std::abort();
}

// The bytes as a stream that is not a memory stream: the road of a file.
class TPlainStream : public TStream {
public:
    TPlainStream(const uint8_t* Data, size_t Size) : FData(Data), FSize(static_cast<Int64>(Size)) {}
    Integer Read(void* Buffer, Integer Count) override
    {
        const Int64 N = std::max<Int64>(0, std::min<Int64>(Count, FSize - FPos));
        if (N > 0) std::memcpy(Buffer, FData + FPos, static_cast<size_t>(N));
        FPos += N;
        return static_cast<Integer>(N);
    }
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override
    {
        FPos = (Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : FSize) + Offset;
        return FPos;
    }

private:
    const uint8_t* FData;
    Int64 FSize, FPos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1) return 0;
    // Pictures too large to decode thousands of times a second are left out.
    const uint8_t* File = Data + 1;
    const size_t FileSize = Size - 1;
    const Int64 Cost = Data[0] % 4 == 2   ? FuzzPictureCost::Gif(File, FileSize)
                       : Data[0] % 4 == 3 ? FuzzPictureCost::Bmp(File, FileSize)
                                          : FuzzPictureCost::Png(File, FileSize, Data[0] % 4 == 1);
    if (Cost > FuzzPictureCost::MostPixels) return 0;
    TMemoryStream Stream;
    if (Size > 1) Stream.WriteBuffer(Data + 1, static_cast<Integer>(Size - 1));
    Stream.SetPosition(0);
    TCustomBitmap32 Bitmap;
    bool HasAlpha = false;
    Integer BitDepth = -1;
    TImageLoadResult Result;
    switch (Data[0] % 4) {
        case 0: {
            Result = DecodePng(&Stream, &Bitmap, HasAlpha, BitDepth);
            // Read as a file is (in pieces, into memory of its own): the same verdict and pixels.
            TPlainStream File(Data + 1, Size - 1);
            TCustomBitmap32 FromFile;
            bool FileAlpha = false;
            Integer FileDepth = -1;
            Check(DecodePng(&File, &FromFile, FileAlpha, FileDepth) == Result);
            Check(FileAlpha == HasAlpha && FileDepth == BitDepth && FromFile.Width() == Bitmap.Width() &&
                  FromFile.Height() == Bitmap.Height());
            Check(Bitmap.Empty() || std::memcmp(FromFile.Bits(), Bitmap.Bits(),
                                                size_t(Bitmap.Width()) * size_t(Bitmap.Height()) * 4) == 0);
            break;
        }
        case 1: {
            Int64 W = 0, H = 0;
            Result = DecodePngReduced(&Stream, 1 + Data[0] / 4 % 16, 1 + Data[0] / 64, &Bitmap, W, H);
            BitDepth = Result == ilrLoaded ? 32 : -1;
            if (Result == ilrLoaded) Check(Bitmap.Width() <= W && Bitmap.Height() <= H);
            break;
        }
        case 2: Result = DecodeGif(&Stream, &Bitmap, HasAlpha, BitDepth); break;
        default: Result = DecodeBmp(&Stream, &Bitmap, HasAlpha, BitDepth); break;
    }
    // Decoded: a picture and a depth code of the table; else nothing at all.
    if (Result == ilrLoaded) {
        Check(!Bitmap.Empty());
        Check(BitDepth == 1 || BitDepth == 4 || BitDepth == 8 || BitDepth == 16 || BitDepth == 24 || BitDepth == 32);
        Check(!HasAlpha || BitDepth == 32);
        // Every pixel readable (the sanitizers check the memory).
        uint32_t Sum = 0;
        for (Integer I = 0; I < Bitmap.Width() * Bitmap.Height(); ++I) Sum += Bitmap.Bits()[I];
        (void)Sum;
    } else {
        Check(Bitmap.Empty());
        Check(BitDepth == -1 && !HasAlpha);
    }
    return 0;
}
