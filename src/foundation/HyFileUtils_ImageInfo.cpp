#include "foundation/HyFileUtils_ImageInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "filters/HyRas32Filters.h"
#include "framework/graphics/BmpFormat.h"
#include "framework/graphics/PngChunkWalk.h"
#include "framework/runtime/StreamReadAhead.h"
#include "framework/runtime/SysUtils.h"

TImageFormat GetImageTypeByExt(const String& FileName)
{
    struct TExt {
        const char16_t* Ext;
        TImageFormat Format;
    };
    static const TExt Exts[] = {
        {u".bmp", ifBmp}, {u".png", ifPng},  {u".jpg", ifJpg},  {u".jpe", ifJpg},
        {u".jpeg", ifJpg}, {u".gif", ifGif}, {u".emf", ifEmf}, {u".tif", ifTiff}, {u".tiff", ifTiff},
    };
    String Ext = ExtractFileExt(FileName);
    for (const TExt& E : Exts)
        if (SameText(Ext, E.Ext)) return E.Format;
    return ifUnknown;
}

void GetImageTypeExt(Byte Format, String& Ext)
{
    static const char16_t* const Exts[] = {u"bmp", u"png", u"jpg", u"gif", u"", u"wmf", u"emf", u"tiff", u"ico"};
    Byte F = Format & 0x7F;
    if (F < std::size(Exts)) Ext = Exts[F];
}

void FitSize(Integer W, Integer H, Integer BoxW, Integer BoxH, Integer& NewW, Integer& NewH)
{
    // The scaled side, truncated; a degenerate quotient (a zero side) gives
    // 0, which is raised to 1 below.
    auto Scaled = [](Extended Numerator, Extended Denominator, Integer Side, Integer Limit) {
        Extended V = Numerator / Denominator * Side;
        if (!std::isfinite(V) || V < 1) return Integer(0);
        return V >= Limit ? Limit : static_cast<Integer>(Trunc(V));
    };
    if (W <= BoxW && H <= BoxH) {
        NewW = W;
        NewH = H;
    } else if (static_cast<Extended>(BoxW) / BoxH >= static_cast<Extended>(W) / H) {
        // Relatively taller than the box: the height fills it.
        NewH = BoxH;
        NewW = Scaled(BoxH, H, W, W);
    } else {
        NewW = BoxW;
        NewH = Scaled(BoxW, W, H, H);
    }
    if (NewW < 1) NewW = 1;
    if (NewH < 1) NewH = 1;
}


bool ReducedSourceSizeAllowed(Int64 W, Int64 H) { return W > 0 && H > 0 && W <= MaxReducedSourcePixels / H; }

namespace {

// Reads exactly Count bytes; false at the end of the data.
bool ReadExact(TStream* S, void* Buffer, Integer Count) { return S->Read(Buffer, Count) == Count; }

uint32_t BigEndian16(const uint8_t* P) { return (uint32_t(P[0]) << 8) | P[1]; }
uint32_t BigEndian32(const uint8_t* P) { return (BigEndian16(P) << 16) | BigEndian16(P + 2); }
uint32_t LittleEndian16(const uint8_t* P) { return (uint32_t(P[1]) << 8) | P[0]; }
uint32_t LittleEndian32(const uint8_t* P) { return (LittleEndian16(P + 2) << 16) | LittleEndian16(P); }

bool PngSize(TStream* S, Int64& W, Int64& H)
{
    // After the signature, the header where the decoders find it, by the
    // readers' one chunk walk: ancillary chunks before it passed over, any
    // other chunk first damage. The size needs the header's data alone, not
    // its check sum.
    const Int64 End = S->Size();
    PngChunkRules::TPngChunkWalk Walk;
    for (;;) {
        uint8_t B[16];
        const Int64 At = S->Position(), Left = End - At;
        if (Left >= 8 && !ReadExact(S, B, 8)) return false;
        const PngChunkRules::TChunkKind Kind = Walk.Next(B, Left);
        const bool HeaderData = Left >= 8 + 8 && std::memcmp(B + 4, "IHDR", 4) == 0 &&
                                PngChunkRules::ChunkLength(B) == PngChunkRules::HeaderLength;
        if (Kind == PngChunkRules::TChunkKind::Header || (Kind == PngChunkRules::TChunkKind::Cut && HeaderData)) {
            if (!ReadExact(S, B + 8, 8)) return false;
            W = BigEndian32(B + 8);
            H = BigEndian32(B + 12);
            return true;
        }
        if (Kind != PngChunkRules::TChunkKind::Ancillary) return false;
        S->SetPosition(At + 12 + Int64(PngChunkRules::ChunkLength(B)));
    }
}

bool JpegSize(TStream* S, Int64& W, Int64& H, Integer& Components)
{
    // Passes over the bytes up to and including the next FF, in chunks (a
    // damaged file may hold many); false at the end.
    auto SkipPastFF = [S] {
        uint8_t Chunk[256];
        for (;;) {
            const Int64 At = S->Position();
            const Integer Got = S->Read(Chunk, sizeof Chunk);
            if (Got <= 0) return false;
            if (const void* Hit = std::memchr(Chunk, 0xFF, static_cast<size_t>(Got))) {
                const Int64 After = At + (static_cast<const uint8_t*>(Hit) - Chunk) + 1;
                return S->Seek(After, soBeginning) == After;
            }
        }
    };
    // The next marker as the decoder finds it: bytes before its FF (after a
    // segment whose length falls short of its data) and FF 00 pairs are
    // passed over, FF fill bytes skipped. A file the decoder reads must not
    // go to another reader for want of a size here.
    auto NextMarker = [S, &SkipPastFF](uint8_t& Marker) {
        for (;;) {
            if (!SkipPastFF()) return false;
            do
                if (!ReadExact(S, &Marker, 1)) return false;
            while (Marker == 0xFF);
            if (Marker != 0) return true;
        }
    };
    // Walk the marker segments up to the first start of frame (SOF0..SOF15
    // without DHT C4, JPG C8 and DAC CC).
    for (Integer Segments = 0; Segments < 4096; ++Segments) {
        uint8_t Marker;
        if (!NextMarker(Marker)) return false;
        if (Marker == 0xD8 || Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD7)) continue;  // no length
        if (Marker == 0xD9 || Marker == 0xDA) return false;  // end of image or scan before a frame
        uint8_t L[2];
        if (!ReadExact(S, L, 2)) return false;
        uint32_t Length = BigEndian16(L);
        if (Length < 2) return false;
        if (Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC) {
            uint8_t F[6];  // precision, height, width, components
            if (Length < 8 || !ReadExact(S, F, 6)) return false;
            H = BigEndian16(F + 1);
            W = BigEndian16(F + 3);
            Components = F[5];
            return true;
        }
        Int64 Next = S->Position() + Length - 2;
        if (Next > S->Size() || S->Seek(Next, soBeginning) != Next) return false;
    }
    return false;
}

bool GifSize(TStream* Stream, Int64& W, Int64& H)
{
    // Through a read-ahead: sub-blocks are at most 255 bytes, and a file may
    // hold millions of them before its first frame. The stream is left where
    // the reading got to.
    TStreamReadAhead S(Stream);
    const auto Settle = ScopeExit([&] { S.Settle(); });
    uint8_t B[7];  // after the 6-byte signature: screen width, height, flags, background, aspect
    if (!S.Read(B, 7)) return false;
    W = LittleEndian16(B);
    H = LittleEndian16(B + 2);
    auto SkipColorTable = [&S](uint8_t Flags) { return !(Flags & 0x80) || S.Skip(3 * (Int64(2) << (Flags & 7))); };
    if (!SkipColorTable(B[4])) return true;
    // Extensions up to the first image descriptor, whose frame may reach
    // beyond the logical screen: however many there are (each takes bytes of
    // the file), or the size would be the screen's where the decoders find a
    // larger frame.
    for (;;) {
        uint8_t Intro;
        if (!S.Read(&Intro, 1)) return true;
        if (Intro == 0x2C) {
            uint8_t D[8];  // left, top, width, height
            if (!S.Read(D, 8)) return true;
            W = std::max<Int64>(W, Int64(LittleEndian16(D)) + LittleEndian16(D + 4));
            H = std::max<Int64>(H, Int64(LittleEndian16(D + 2)) + LittleEndian16(D + 6));
            return true;
        }
        if (Intro != 0x21) return true;
        uint8_t Label;
        if (!S.Read(&Label, 1)) return true;
        for (;;) {  // data sub-blocks up to the empty one
            uint8_t Size;
            if (!S.Read(&Size, 1)) return true;
            if (Size == 0) break;
            if (!S.Skip(Size)) return true;
        }
    }
    return true;
}

bool BmpSize(TStream* S, Int64& W, Int64& H)
{
    // The BMP reader's own judgement of its headers: what it would not read
    // has no size here either, and is damaged rather than too large.
    uint8_t B[BmpHeadersMaxSize] = {'B', 'M'};
    const Integer Got = S->Read(B + 2, static_cast<Integer>(sizeof B - 2));
    return Got > 0 && ReadBmpSize(B, 2 + static_cast<size_t>(Got), W, H);
}

bool TiffSize(TStream* S, bool BigEndian, Int64& W, Int64& H)
{
    auto U16 = [BigEndian](const uint8_t* P) { return BigEndian ? BigEndian16(P) : LittleEndian16(P); };
    auto U32 = [BigEndian](const uint8_t* P) { return BigEndian ? BigEndian32(P) : LittleEndian32(P); };
    uint8_t B[4];  // after the 4-byte signature: offset of the first directory
    if (!ReadExact(S, B, 4)) return false;
    Int64 Ifd = U32(B);
    if (Ifd > S->Size() || S->Seek(Ifd, soBeginning) != Ifd || !ReadExact(S, B, 2)) return false;
    uint32_t Count = U16(B);
    bool HasW = false, HasH = false;
    for (uint32_t I = 0; I < Count && !(HasW && HasH); ++I) {
        uint8_t E[12];  // tag, type, count, value
        if (!ReadExact(S, E, 12)) return false;
        uint32_t Tag = U16(E), Type = U16(E + 2);
        if (Tag != 256 && Tag != 257) continue;
        Int64 V;
        if (Type == 3) V = U16(E + 8);       // SHORT
        else if (Type == 4) V = U32(E + 8);  // LONG
        else return false;
        (Tag == 256 ? W : H) = V;
        (Tag == 256 ? HasW : HasH) = true;
    }
    return HasW && HasH;
}

// The kind the signature at the stream's position names, the stream left
// after the signature's bytes (2 for BMP and JPEG, 4 for TIFF, 6 for GIF, 8
// for PNG); ifUnknown when none. BigEndian: a TIFF's byte order.
TImageFormat ReadSignature(TStream* Stream, bool& BigEndian)
{
    struct TSignature {
        TImageFormat Format;
        Integer Length;
        const char* Bytes;
    };
    static const TSignature Signatures[] = {
        {ifBmp, 2, "BM"},       {ifJpg, 2, "\xFF\xD8"},  {ifTiff, 4, "II*\0"},
        {ifTiff, 4, "MM\0*"},   {ifGif, 6, "GIF87a"}, {ifGif, 6, "GIF89a"},
        {ifPng, 8, "\x89PNG\r\n\x1A\n"},
    };
    const Int64 Start = Stream->Position();
    uint8_t Sig[8];
    const Integer Got = Stream->Read(Sig, 8);
    for (const TSignature& S : Signatures)
        if (Got >= S.Length && std::memcmp(Sig, S.Bytes, size_t(S.Length)) == 0) {
            Stream->SetPosition(Start + S.Length);
            BigEndian = Sig[0] == 'M';
            return S.Format;
        }
    return ifUnknown;
}

}  // namespace

TImageFormat ReadImageSignature(TStream* Stream)
{
    bool BigEndian = false;
    return ReadSignature(Stream, BigEndian);
}

bool ReadImageHeader(TStream* Stream, TImageHeader& Header)
{
    Header = TImageHeader();
    TImageHeader& H = Header;
    bool BigEndian = false;
    bool Known = false;
    switch (H.Format = ReadSignature(Stream, BigEndian)) {
        case ifBmp: Known = BmpSize(Stream, H.Width, H.Height); break;
        case ifJpg: Known = JpegSize(Stream, H.Width, H.Height, H.Components); break;
        case ifTiff: Known = TiffSize(Stream, BigEndian, H.Width, H.Height); break;
        case ifGif: Known = GifSize(Stream, H.Width, H.Height); break;
        case ifPng: Known = PngSize(Stream, H.Width, H.Height); break;
        default: break;
    }
    if (!Known) Header = TImageHeader();
    return Known;
}

bool ReadImageFileHeader(const String& FileName, TImageHeader& Header)
{
    Header = TImageHeader();
    try {
        TFileStream F(FileName, fmOpenRead | fmShareDenyNone);
        return ReadImageHeader(&F, Header);
    } catch (const EStreamError&) {
        return false;
    }
}

bool ClaimsMoreThanPictureLimit(TStream* Stream, TImageHeader& Header)
{
    const Int64 At = Stream->Position();
    const bool Read = ReadImageHeader(Stream, Header);
    Stream->SetPosition(At);
    return Read && PicturePixelsOverLimit(Header.Width, Header.Height);
}

TImageLoadResult AllocateBitmap(TCustomBitmap32* Bitmap, Int64 W, Int64 H)
{
    Bitmap->SetSize(0, 0);
    if (!PictureSizeAllowed(W, H)) return ilrTooLarge;
    try {
        Bitmap->SetSize(static_cast<Integer>(W), static_cast<Integer>(H));
    } catch (const std::bad_alloc&) {
        Bitmap->SetSize(0, 0);
        return ilrTooLarge;
    } catch (const Exception&) {  // a backend that cannot get its memory
        Bitmap->SetSize(0, 0);
        return ilrTooLarge;
    }
    return Bitmap->Empty() ? ilrTooLarge : ilrLoaded;
}

bool FitBitmap32(TCustomBitmap32* Src, TCustomBitmap32* Dst, Integer BoxW, Integer BoxH)
{
    if (Src->Width() > BoxW || Src->Height() > BoxH) {
        Integer W, H;
        FitSize(Src->Width(), Src->Height(), BoxW, BoxH, W, H);
        ResizeBitmap(Src, Dst, W, H);
    } else {
        Dst->Assign(Src);
    }
    return true;
}
