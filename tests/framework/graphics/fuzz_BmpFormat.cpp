// Fuzz target of the BMP reader of the framework: the first byte chooses the
// BMP file reader or the packed DIB reader (bitmap resources, the clipboard),
// the rest is their input. A picture read must be as large as it says, and
// must read back the same from what the writer makes of it; where the rows
// are found in place, they are the rows the reader gives.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "framework/graphics/BmpFormat.h"

namespace {

void CheckImage(const TDibImage& Image)
{
    FuzzCheck(Image.Width >= 0 && Image.Height >= 0, "negative size");
    FuzzCheck(Image.Bits.size() == (Image.Empty() ? 0 : static_cast<size_t>(Image.Stride()) * Image.Height),
              "pixel buffer of the wrong size");
    if (IsIndexedFormat(Image.PixelFormat))
        FuzzCheck(Image.Palette.size() <= (size_t(1) << PixelFormatBits(Image.PixelFormat)), "palette too long");
}

void RoundTrip(const TDibImage& Image)
{
    // Large pictures are read (the cap is the reader's), not copied again.
    if (Image.Empty() || static_cast<uint64_t>(Image.Width) * Image.Height > (uint64_t(1) << 22)) return;
    TMemoryStream Written;
    WriteBmp(&Written, Image);
    Written.SetPosition(0);
    TDibImage Again;
    ReadBmp(&Written, Again);
    FuzzCheck(Written.Position() == Written.Size(), "the written file is not read to its end");
    FuzzCheck(Again.Width == Image.Width && Again.Height == Image.Height && Again.PixelFormat == Image.PixelFormat,
              "the written picture reads back in another layout");
    // Bytes past a row's last pixel are the file's padding: not compared.
    const size_t Used = (static_cast<size_t>(Image.Width) * PixelFormatBits(Image.PixelFormat) + 7) / 8;
    for (Integer Y = 0; Y < Image.Height; ++Y)
        FuzzCheck(std::memcmp(Again.ScanLine(Y), Image.ScanLine(Y), Used) == 0, "the written picture reads back differently");
}

// FindBmpRows on the same bytes: found only where ReadBmp reads, and then
// the same pixels.
void CheckRowsInPlace(const uint8_t* Data, size_t Size, const TDibImage* Read)
{
    TBmpRows Rows;
    if (!FindBmpRows(Data, Size, Rows)) return;
    FuzzCheck(Read != nullptr, "rows found in a file the reader refuses");
    FuzzCheck(Rows.Width == Read->Width && Rows.Height == Read->Height && Rows.PixelFormat == Read->PixelFormat &&
                  Rows.FileBitCount == Read->FileBitCount && Rows.FileAlpha == Read->FileAlpha,
              "rows in place in another layout");
    std::vector<uint32_t> A(static_cast<size_t>(Rows.Width)), B(A.size());
    for (Integer Y = 0; Y < Rows.Height; ++Y) {
        DecodeScanline(Rows.ScanLine(Y), Rows.PixelFormat, Rows.Palette, Rows.Width, A.data());
        DecodeScanline(Read->ScanLine(Y), Read->PixelFormat, Read->Palette, Read->Width, B.data());
        FuzzCheck(A == B, "rows in place read differently");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0) return 0;
    TDibImage Image;
    try {
        if (Data[0] & 1) {
            ReadPackedDib(Data + 1, Size - 1, Image);
        } else {
            TMemoryStream Stream;
            FuzzStream(Stream, Data + 1, Size - 1);
            ReadBmp(&Stream, Image);
            FuzzCheck(Stream.Position() <= Stream.Size(), "read past the stream");
        }
    } catch (const EInvalidGraphic&) {
        if (!(Data[0] & 1)) CheckRowsInPlace(Data + 1, Size - 1, nullptr);
        return 0;
    } catch (const EReadError&) {
        if (!(Data[0] & 1)) CheckRowsInPlace(Data + 1, Size - 1, nullptr);
        return 0;
    }
    if (!(Data[0] & 1)) CheckRowsInPlace(Data + 1, Size - 1, &Image);
    CheckImage(Image);
    RoundTrip(Image);
    return 0;
}
