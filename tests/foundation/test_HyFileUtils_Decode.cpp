// The portable decoders: PNG of every colour type and depth with the depth
// codes and alpha flags of the pixel-format table, the reduced PNG decode,
// the first frame of a GIF whose later frames are damaged, and BMPs with alpha
// masks. Fixtures are made here with libpng and giflib.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include "Component/Raster32/Ras32_System.h"
#include "ImageFixtures.h"
#include "PictureClaims.h"
#include "PngVerdicts.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/HyFileUtils_ImageInfo.h"

using namespace ImageFixtures;

namespace {

struct TDecoded {
    TImageLoadResult Result;
    bool HasAlpha = false;
    Integer BitDepth = -1;
    TCustomBitmap32 Bitmap;
};

// A stream over a copy of some bytes that is not a memory stream: what a
// file looks like to the decoders.
class TPlainStream : public TStream {
public:
    explicit TPlainStream(std::string Bytes) : FBytes(std::move(Bytes)) {}
    Integer Read(void* Buffer, Integer Count) override
    {
        const Int64 N = std::max<Int64>(0, std::min<Int64>(Count, Int64(FBytes.size()) - FPos));
        if (N > 0) std::memcpy(Buffer, FBytes.data() + FPos, static_cast<size_t>(N));
        FPos += N;
        return static_cast<Integer>(N);
    }
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override
    {
        FPos = (Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : Int64(FBytes.size())) + Offset;
        return FPos;
    }

private:
    std::string FBytes;
    Int64 FPos = 0;
};

// What libpng's own reading makes of a PNG, as 0xAARRGGBB.
std::vector<uint32_t> LibpngPixels(const std::string& Png)
{
    png_image Image{};
    Image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&Image, Png.data(), Png.size())) return {};
    Image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> Pixels(size_t(Image.width) * Image.height);
    if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr)) return {};
    return Pixels;
}

// An 8-bit RGB PNG around Raw (filter bytes and samples as given), one IDAT.
std::string RawRgbPng(uint32_t W, uint32_t H, const std::string& Raw)
{
    auto Be = [](std::string& S, uint32_t V) {
        for (int K = 3; K >= 0; --K) S += char(V >> (8 * K));
    };
    auto Chunk = [&](std::string& Out, const char* Type, const std::string& Data) {
        Be(Out, static_cast<uint32_t>(Data.size()));
        const std::string Body = Type + Data;
        Out += Body;
        Be(Out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(Body.data()), uInt(Body.size()))));
    };
    std::string Ihdr;
    Be(Ihdr, W);
    Be(Ihdr, H);
    Ihdr += std::string("\x08\x02\0\0\0", 5);
    uLongf ZSize = compressBound(uLong(Raw.size()));
    std::string Z(ZSize, '\0');
    compress(reinterpret_cast<Bytef*>(&Z[0]), &ZSize, reinterpret_cast<const Bytef*>(Raw.data()), uLong(Raw.size()));
    Z.resize(ZSize);
    std::string Out("\x89PNG\r\n\x1A\n", 8);
    Chunk(Out, "IHDR", Ihdr);
    Chunk(Out, "IDAT", Z);
    Chunk(Out, "IEND", "");
    return Out;
}

// A line of /proc/self/status in MB (0 where it is not known).
long StatusMB(const char* Key)
{
    long KB = 0;
#if defined(__linux__)
    if (FILE* F = std::fopen("/proc/self/status", "r")) {
        char Line[256];
        const size_t N = std::strlen(Key);
        while (std::fgets(Line, sizeof Line, F))
            if (std::strncmp(Line, Key, N) == 0) KB = std::atol(Line + N);
        std::fclose(F);
    }
#else
    (void)Key;
#endif
    return KB / 1024;
}

long HeldAtReset = 0;

// The high-water mark of the process's memory set back to what it holds
// now, so that PeakMemoryMB measures what comes after; false where the
// system does not allow it.
bool ResetPeakMemory()
{
#if defined(__linux__)
    FILE* F = std::fopen("/proc/self/clear_refs", "w");
    if (!F) return false;
    const bool Done = std::fputs("5", F) >= 0;
    HeldAtReset = StatusMB("VmRSS:");
    return std::fclose(F) == 0 && Done;
#else
    return true;
#endif
}

// What the process held at the last reset, and the most since, in MB.
long HeldBeforeMB() { return HeldAtReset; }
long PeakMemoryMB() { return StatusMB("VmHWM:"); }

// A decoder of the four-argument form (DecodeGif has a longer one beside it).
using TDecoder = TImageLoadResult (*)(TStream*, TCustomBitmap32*, bool&, Integer&);

void Decode(TDecoder Decoder, const std::string& Bytes, TDecoded& D)
{
    TMemoryStream S;
    if (!Bytes.empty()) S.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    S.SetPosition(0);
    D.Result = Decoder(&S, &D.Bitmap, D.HasAlpha, D.BitDepth);
}

}  // namespace

TEST(HyFileUtils_Decode, PngDepthCodesAndAlphaFollowTheFilesPixelFormat)
{
    const int W = 5, H = 3;
    std::vector<png_color> Four = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0x10, 0x20, 0x30}};
    struct {
        const char* Name;
        TPngSpec Spec;
        unsigned Sample;     // every sample's value
        int Channels;        // samples per pixel in the file
        Integer BitDepth;
        bool HasAlpha;
        TColor32 Pixel;      // what every pixel decodes to
    } Cases[] = {
        {"grey 1", {W, H, PNG_COLOR_TYPE_GRAY, 1}, 1, 1, 1, false, 0xFFFFFFFF},
        {"grey 2", {W, H, PNG_COLOR_TYPE_GRAY, 2}, 2, 1, 4, false, 0xFFAAAAAA},
        {"grey 4", {W, H, PNG_COLOR_TYPE_GRAY, 4}, 5, 1, 4, false, 0xFF555555},
        {"grey 8", {W, H, PNG_COLOR_TYPE_GRAY, 8}, 0x80, 1, 8, false, 0xFF808080},
        {"grey 16", {W, H, PNG_COLOR_TYPE_GRAY, 16}, 0x8080, 1, 16, false, 0xFF808080},
        {"grey 8 keyed", {W, H, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, true, {0, 0, 0, 0, 0x80}}, 0x80, 1, 32, true,
         0x00808080},
        {"rgb 8", {W, H, PNG_COLOR_TYPE_RGB, 8}, 0x40, 3, 24, false, 0xFF404040},
        {"rgb 16", {W, H, PNG_COLOR_TYPE_RGB, 16}, 0xC0C0, 3, 32, false, 0xFFC0C0C0},
        {"rgb 8 keyed", {W, H, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, true, {0, 0x40, 0x40, 0x40, 0}}, 0x40, 3, 32,
         true, 0x00404040},
        {"palette 2", {W, H, PNG_COLOR_TYPE_PALETTE, 2, false, Four}, 3, 1, 4, false, 0xFF102030},
        {"palette 8 transparent", {W, H, PNG_COLOR_TYPE_PALETTE, 8, false, Four, {255, 255, 255, 0}}, 3, 1, 8, false,
         0x00102030},
        {"grey alpha 8", {W, H, PNG_COLOR_TYPE_GRAY_ALPHA, 8}, 0x7F, 2, 32, true, 0x7F7F7F7F},
        {"rgba 16", {W, H, PNG_COLOR_TYPE_RGB_ALPHA, 16}, 0xFFFF, 4, 32, true, 0xFFFFFFFF},
        {"rgb 8 interlaced", {W, H, PNG_COLOR_TYPE_RGB, 8, true}, 0x40, 3, 24, false, 0xFF404040},
    };
    for (auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Png =
            MakePng(C.Spec, [&](int) { return Samples(W * C.Channels, C.Spec.Depth, C.Sample); });
        TDecoded D;
        Decode(DecodePng, Png, D);
        ASSERT_EQ(D.Result, ilrLoaded);
        EXPECT_EQ(D.BitDepth, C.BitDepth);
        EXPECT_EQ(D.HasAlpha, C.HasAlpha);
        ASSERT_EQ(D.Bitmap.Width(), W);
        ASSERT_EQ(D.Bitmap.Height(), H);
        for (Integer I = 0; I < W * H; ++I) ASSERT_EQ(D.Bitmap.Bits()[I], C.Pixel) << I;
    }
}

TEST(HyFileUtils_Decode, PngPixelsKeepTheirPlacesInEveryLayout)
{
    // Colour by position, through the plain and the interlaced layouts.
    const int W = 13, H = 11;
    for (bool Interlaced : {false, true}) {
        SCOPED_TRACE(Interlaced);
        const std::string Png = MakePng({W, H, PNG_COLOR_TYPE_RGB_ALPHA, 8, Interlaced}, [&](int Y) {
            std::vector<png_byte> R;
            for (int X = 0; X < W; ++X) R.insert(R.end(), {png_byte(X * 10), png_byte(Y * 20), 7, png_byte(X + Y)});
            return R;
        });
        TDecoded D;
        Decode(DecodePng, Png, D);
        ASSERT_EQ(D.Result, ilrLoaded);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                ASSERT_EQ(D.Bitmap.Pixel(X, Y), TColor32(X + Y) << 24 | TColor32(X * 10) << 16 | TColor32(Y * 20) << 8 | 7)
                    << X << "," << Y;
    }
}

TEST(HyFileUtils_Decode, RgbPngsGiveLibpngsPixelsWhateverTheFiltersAndChunks)
{
    // 8-bit RGB is inflated whole and unfiltered by the decoder itself: every
    // filter, narrow and odd widths (the last pixel of a row is read apart),
    // one IDAT chunk or many, from memory and from a plain stream.
    const int Filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH,
                           PNG_ALL_FILTERS};
    for (int Filter : Filters)
        for (int W : {1, 2, 7, 301})
            for (size_t Idat : {size_t(0), size_t(64), size_t(1) << 20}) {
                SCOPED_TRACE(testing::Message() << "filter " << Filter << ", width " << W << ", IDAT " << Idat);
                const int H = 9;
                TPngSpec Spec{W, H, PNG_COLOR_TYPE_RGB, 8};
                Spec.Filters = Filter;
                Spec.IdatSize = Idat;
                uint32_t Seed = static_cast<uint32_t>(W * 31 + Filter);
                const std::string Png = MakePng(Spec, [&](int Y) {
                    // Gradients with noise: every predictor has work, and sums wrap.
                    std::vector<png_byte> R(size_t(W) * 3);
                    for (int X = 0; X < W; ++X) {
                        Seed = Seed * 1103515245u + 12345u;
                        R[3 * X] = png_byte(X * 9 + Y * 5 + (Seed >> 28));
                        R[3 * X + 1] = png_byte(255 - X * 3 + (Seed >> 24));
                        R[3 * X + 2] = png_byte(Y * 40 + (Seed >> 30));
                    }
                    return R;
                });
                const std::vector<uint32_t> Expected = LibpngPixels(Png);
                ASSERT_EQ(Expected.size(), size_t(W) * H);
                for (bool Plain : {false, true}) {
                    SCOPED_TRACE(Plain ? "plain stream" : "memory stream");
                    TDecoded D;
                    TMemoryStream Memory;
                    Memory.WriteBuffer(Png.data(), static_cast<Integer>(Png.size()));
                    Memory.SetPosition(0);
                    TPlainStream File(Png);
                    D.Result = DecodePng(Plain ? static_cast<TStream*>(&File) : &Memory, &D.Bitmap, D.HasAlpha,
                                         D.BitDepth);
                    ASSERT_EQ(D.Result, ilrLoaded);
                    EXPECT_EQ(D.BitDepth, 24);
                    EXPECT_FALSE(D.HasAlpha);
                    ASSERT_EQ(D.Bitmap.Width(), W);
                    ASSERT_EQ(D.Bitmap.Height(), H);
                    ASSERT_EQ(0, std::memcmp(D.Bitmap.Bits(), Expected.data(), Expected.size() * 4));
                    // The memory stream's bytes are the caller's: never changed.
                    EXPECT_EQ(0, std::memcmp(Memory.Memory(), Png.data(), Png.size()));
                }
            }
}

TEST(HyFileUtils_Decode, PalettePngsGiveLibpngsPixelsAtEveryDepth)
{
    // Indexes mapped by the decoder itself (not interlaced) or expanded by
    // libpng (interlaced): every depth, a transparency table shorter than the
    // palette or none, narrow and odd widths.
    for (int Depth : {1, 2, 4, 8})
        for (bool Alphas : {false, true})
            for (bool Interlaced : {false, true})
                for (int W : {1, 7, 13}) {
                    SCOPED_TRACE(testing::Message() << "depth " << Depth << (Alphas ? ", alphas" : "")
                                                    << (Interlaced ? ", interlaced" : "") << ", width " << W);
                    const int H = 5, Entries = Depth == 8 ? 200 : 1 << Depth;
                    TPngSpec Spec{W, H, PNG_COLOR_TYPE_PALETTE, Depth, Interlaced};
                    for (int I = 0; I < Entries; ++I)
                        Spec.Palette.push_back({png_byte(I * 37), png_byte(255 - I), png_byte(I * 11 + 5)});
                    if (Alphas)
                        for (int I = 0; I < std::max(1, Entries / 2); ++I) Spec.PaletteAlpha.push_back(png_byte(I * 29));
                    const std::string Png = MakePng(Spec, [&](int Y) {
                        std::vector<png_byte> R((size_t(W) * Depth + 7) / 8, 0);
                        for (int X = 0; X < W; ++X) {
                            const int Index = (X * 5 + Y * 3) % Entries, Bit = X * Depth;
                            R[size_t(Bit / 8)] |= png_byte(Index << (8 - Depth - Bit % 8));
                        }
                        return R;
                    });
                    const std::vector<uint32_t> Expected = LibpngPixels(Png);
                    ASSERT_EQ(Expected.size(), size_t(W) * H);
                    TDecoded D;
                    Decode(DecodePng, Png, D);
                    ASSERT_EQ(D.Result, ilrLoaded);
                    EXPECT_EQ(D.BitDepth, Depth == 1 ? 1 : Depth <= 4 ? 4 : 8);
                    EXPECT_FALSE(D.HasAlpha);
                    ASSERT_EQ(0, std::memcmp(D.Bitmap.Bits(), Expected.data(), Expected.size() * 4));
                }
}

TEST(HyFileUtils_Decode, DamagedPngsGiveReasons)
{
    const std::string Good = MakePng({64, 64, PNG_COLOR_TYPE_RGB, 8}, [](int Y) {
        std::vector<png_byte> R(64 * 3);
        for (size_t I = 0; I < R.size(); ++I) R[I] = png_byte(I * 7 + Y * 13);
        return R;
    });
    std::string BadCrc = Good;
    BadCrc[40] ^= 0x55;  // inside the compressed data
    // 100,000 x 100,000: no bitmap holds it; nothing is decoded.
    std::string Huge = Good;
    const char Side[4] = {0, 1, char(0x86), char(0xA0)};
    std::memcpy(&Huge[16], Side, 4);
    std::memcpy(&Huge[20], Side, 4);
    // Rows of 4 x 2 pixels whose filter bytes and lengths are wrong, the check sums right.
    const std::string Row(1 + 4 * 3, '\x10');
    struct {
        const char* Name;
        std::string Bytes;
        TImageLoadResult Result;
    } const Cases[] = {
        {"cut", Good.substr(0, Good.size() / 2), ilrDamaged},
        {"filter 5", RawRgbPng(4, 2, Row + "\x05" + Row.substr(1)), ilrDamaged},
        {"a row short", RawRgbPng(4, 2, Row), ilrDamaged},
        {"bad crc", BadCrc, ilrDamaged},
        {"empty", "", ilrDamaged},
        {"not png", "GIF89a and more", ilrDamaged},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDecoded D;
        D.HasAlpha = true;
        D.BitDepth = 7;
        Decode(DecodePng, C.Bytes, D);
        EXPECT_EQ(D.Result, C.Result);
        EXPECT_TRUE(D.Bitmap.Empty());
        EXPECT_TRUE(D.HasAlpha);  // untouched
        EXPECT_EQ(D.BitDepth, 7);
    }
    // A header claiming more than a bitmap holds, its check sum mended: refused
    // as too large before any pixel memory is taken.
    png_uint_32 Crc = static_cast<png_uint_32>(crc32(0, reinterpret_cast<const Bytef*>(&Huge[12]), 17));
    const char CrcBytes[4] = {char(Crc >> 24), char(Crc >> 16), char(Crc >> 8), char(Crc)};
    std::memcpy(&Huge[29], CrcBytes, 4);
    TDecoded D;
    Decode(DecodePng, Huge, D);
    EXPECT_EQ(D.Result, ilrTooLarge);
    EXPECT_TRUE(D.Bitmap.Empty());
}

// One table of files through every portable road: the whole decode from
// memory and from a file, the decode by rows, the reduced decode of the
// thumbnails and the size reader. Each gives the table's verdict, the
// decoders its pixels (the picture class reads the same table, test_PngImage).
TEST(HyFileUtils_Decode, EveryPngRoadGivesATableFileOneVerdictAndThePixels)
{
    for (const PngVerdicts::TCase& C : PngVerdicts::Cases()) {
        SCOPED_TRACE(C.Name);
        const std::string Bytes(C.File.begin(), C.File.end());
        auto Check = [&](const char* Road, TImageLoadResult Result, TCustomBitmap32& Bitmap) {
            SCOPED_TRACE(Road);
            EXPECT_EQ(Result, C.Reads ? ilrLoaded : ilrDamaged);
            if (!C.Reads || Result != ilrLoaded) return;
            ASSERT_EQ(Bitmap.Width(), Integer(PngVerdicts::Width));
            ASSERT_EQ(Bitmap.Height(), Integer(PngVerdicts::Height));
            const std::vector<uint32_t> Got(Bitmap.Bits(), Bitmap.Bits() + C.Pixels.size());
            EXPECT_EQ(Got, C.Pixels);
        };
        TDecoded Whole, ByRows, FromFile, Reduced;
        Decode(DecodePng, Bytes, Whole);
        Check("whole", Whole.Result, Whole.Bitmap);
        Decode(DecodePngByRows, Bytes, ByRows);
        Check("by rows", ByRows.Result, ByRows.Bitmap);
        TPlainStream File(Bytes);
        Check("from a file", DecodePng(&File, &FromFile.Bitmap, FromFile.HasAlpha, FromFile.BitDepth),
              FromFile.Bitmap);
        TPlainStream Thumb(Bytes);
        Int64 W = 0, H = 0;
        Check("reduced", DecodePngReduced(&Thumb, 3, 2, &Reduced.Bitmap, W, H), Reduced.Bitmap);
        TPlainStream Head(Bytes);
        TImageHeader Header;
        EXPECT_EQ(ReadImageHeader(&Head, Header), C.SizeKnown);
        if (C.SizeKnown) {
            EXPECT_EQ(Header.Format, ifPng);
            EXPECT_EQ(Header.Width, Int64(PngVerdicts::Width));
            EXPECT_EQ(Header.Height, Int64(PngVerdicts::Height));
        }
        // A file that reads has a size: the routines that go by the size
        // reader send it to these decoders.
        if (C.Reads) EXPECT_TRUE(C.SizeKnown);
    }
}

// The chunks the decoders do not read are passed over, whatever their type:
// their contents are never held, whatever length a header claims, and a
// picture that carries one decodes as one without it. The chunks they read
// (the critical ones, the transparency) are held to their own sizes.
TEST(HyFileUtils_Decode, PngChunksNotReadAreNeverHeld)
{
    using namespace PictureClaims;
    const std::string Good = MakePng({16, 8, PNG_COLOR_TYPE_RGB, 8}, [](int Y) {
        std::vector<png_byte> R(16 * 3);
        for (size_t I = 0; I < R.size(); ++I) R[I] = png_byte(I * 5 + Y * 11);
        return R;
    });
    const TBytes GoodBytes(Good.begin(), Good.end());
    auto With = [&](const char* Type, uint32_t Length, const TBytes& Data) {
        const TBytes P = PngWithChunk(GoodBytes, Type, Length, Data);
        return std::string(P.begin(), P.end());
    };
    TDecoded Plain;
    Decode(DecodePng, Good, Plain);
    ASSERT_EQ(Plain.Result, ilrLoaded);
    ASSERT_TRUE(ResetPeakMemory());
    for (const char* Type : PngChunkTypes) {
        SCOPED_TRACE(Type);
        if (PngChunkIsAncillary(Type)) {
            const TBytes Data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0, 'h', 'e', 'l', 'l', 'o'};
            TDecoded D;
            Decode(DecodePng, With(Type, uint32_t(Data.size()), Data), D);
            ASSERT_EQ(D.Result, ilrLoaded);
            EXPECT_EQ(0, std::memcmp(D.Bitmap.Bits(), Plain.Bitmap.Bits(), 16 * 8 * 4));
        }
        // A header claiming 1.6 GB in a file of a few hundred bytes, read
        // from memory and from a file, whole and reduced.
        const std::string Claim = With(Type, PngChunkClaim, {'d', 'd', 'd', 'd'});
        ASSERT_TRUE(ResetPeakMemory());
        TDecoded Cut, FromFile, Reduced;
        Decode(DecodePng, Claim, Cut);
        EXPECT_EQ(Cut.Result, ilrDamaged);
        TPlainStream File(Claim);
        EXPECT_EQ(DecodePng(&File, &FromFile.Bitmap, FromFile.HasAlpha, FromFile.BitDepth), ilrDamaged);
        TMemoryStream S;
        S.WriteBuffer(Claim.data(), static_cast<Integer>(Claim.size()));
        S.SetPosition(0);
        Int64 W = 0, H = 0;
        EXPECT_EQ(DecodePngReduced(&S, 2, 2, &Reduced.Bitmap, W, H), ilrDamaged);
        EXPECT_LT(PeakMemoryMB(), HeldBeforeMB() + 64);
    }
}

TEST(HyFileUtils_Decode, LargePngDecodesAlikeOnEveryThread)
{
    // Large enough for the pages to be brought in on several threads while
    // the data is inflated: the pixels are libpng's all the same.
    const int W = 1600, H = 1500;
    const std::string Png = MakePng({W, H, PNG_COLOR_TYPE_RGB, 8}, [&](int Y) {
        std::vector<png_byte> R(size_t(W) * 3);
        for (size_t I = 0; I < R.size(); ++I) R[I] = png_byte((I * 7) ^ (size_t(Y) * 13) ^ (I * Y >> 9));
        return R;
    });
    const std::vector<uint32_t> Expected = LibpngPixels(Png);
    ASSERT_EQ(Expected.size(), size_t(W) * H);
    // From memory and from a file (read into a new block, then into the one
    // kept from the read before), on one thread and on every processor; a
    // file cut short after a good one still goes to libpng's verdict.
    auto Limit = ScopeExit([] { SetPassThreadLimit(0); });
    for (size_t Threads : {size_t(1), size_t(0)})
        for (const char* Road : {"memory", "file", "file again", "file cut", "file after the cut"}) {
            SCOPED_TRACE(testing::Message() << Road << ", threads " << Threads);
            SetPassThreadLimit(Threads);
            const bool Cut = std::strcmp(Road, "file cut") == 0;
            TDecoded D;
            TPlainStream File(Cut ? Png.substr(0, Png.size() - 5000) : Png);
            if (Road[0] == 'm')
                Decode(DecodePng, Png, D);
            else
                D.Result = DecodePng(&File, &D.Bitmap, D.HasAlpha, D.BitDepth);
            if (Cut) {
                EXPECT_EQ(D.Result, ilrDamaged);
                EXPECT_TRUE(D.Bitmap.Empty());
                continue;
            }
            ASSERT_EQ(D.Result, ilrLoaded);
            ASSERT_EQ(0, std::memcmp(D.Bitmap.Bits(), Expected.data(), Expected.size() * 4));
        }
}

TEST(HyFileUtils_Decode, FreshMemoryHoldsWhatItsFillWrote)
{
    // The helpers touch pages only ahead of the fill: nothing they write
    // survives, however the fill's pace, the block's size and the number of
    // helpers allowed fall.
    for (size_t Limit : {SIZE_MAX, size_t(1), size_t(0)}) {
        SCOPED_TRACE(Limit);
        const TFreshHelperLimit Helpers(Limit);
        for (size_t Count : {size_t(1000), size_t(3) << 20, (size_t(5) << 20) + 123}) {
            SCOPED_TRACE(Count);
            std::unique_ptr<uint32_t[]> Bits(new uint32_t[Count]);
            FillFreshMemory(Bits.get(), Count, [&](const TFreshReady& Ready) {
                for (size_t From = 0; From < Count; From += 4099) {
                    const size_t To = std::min(Count, From + 4099);
                    Ready(To);
                    for (size_t I = From; I < To; ++I) Bits[I] = static_cast<uint32_t>(I * 2654435761u) | 1;
                }
            });
            for (size_t I = 0; I < Count; ++I)
                ASSERT_EQ(Bits[I], static_cast<uint32_t>(I * 2654435761u) | 1) << I;
        }
    }
}

TEST(HyFileUtils_Decode, FreshBlocksAreReadyInTheOrderGiven)
{
    // Two blocks taken end first: Ready counts along that order, and each
    // block holds what the fill wrote, whoever touched its pages.
    const size_t Count = (size_t(3) << 20) + 77, Split = size_t(1) << 20;
    std::unique_ptr<uint32_t[]> Bits(new uint32_t[Count]);
    const std::vector<TFreshBlock> Blocks = {{Bits.get() + Split, Count - Split}, {Bits.get(), Split}};
    FillFreshBlocks(Blocks, [&](const TFreshReady& Ready) {
        size_t Run = 0;
        for (const TFreshBlock& B : Blocks) {
            for (size_t From = 0; From < B.Count; From += 5003) {
                const size_t To = std::min(B.Count, From + 5003);
                Ready(Run + To);
                for (size_t I = From; I < To; ++I) B.Bits[I] = static_cast<uint32_t>((B.Bits + I - Bits.get()) * 7) | 1;
            }
            Run += B.Count;
        }
    });
    for (size_t I = 0; I < Count; ++I) ASSERT_EQ(Bits[I], static_cast<uint32_t>(I * 7) | 1) << I;
}

TEST(HyFileUtils_Decode, ReducedPngIsTheBlockMeanOfTheWhole)
{
    // 1000 x 700 shrunk for a 100 x 100 box: the largest whole factor that
    // keeps at least 100 x 70 is 10. Every output pixel is its block's mean.
    const int W = 1000, H = 700;
    auto Row = [&](int Y) {
        std::vector<png_byte> R;
        for (int X = 0; X < W; ++X)
            R.insert(R.end(), {png_byte(X % 256), png_byte(Y % 200), png_byte((X / 10) & 1 ? 255 : 0)});
        return R;
    };
    const std::string Png = MakePng({W, H, PNG_COLOR_TYPE_RGB, 8}, Row);
    TMemoryStream S;
    S.WriteBuffer(Png.data(), static_cast<Integer>(Png.size()));
    S.SetPosition(0);
    TCustomBitmap32 Small;
    Int64 FullW = 0, FullH = 0;
    ASSERT_EQ(DecodePngReduced(&S, 100, 70, &Small, FullW, FullH), ilrLoaded);
    EXPECT_EQ(FullW, W);
    EXPECT_EQ(FullH, H);
    ASSERT_EQ(Small.Width(), 100);
    ASSERT_EQ(Small.Height(), 70);
    for (auto [X, Y] : {std::pair{0, 0}, std::pair{37, 21}, std::pair{99, 69}}) {
        unsigned R = 0, G = 0;
        for (int J = 0; J < 10; ++J)
            for (int I = 0; I < 10; ++I) R += (X * 10 + I) % 256, G += (Y * 10 + J) % 200;
        const TColor32 P = Small.Pixel(X, Y);
        EXPECT_EQ(P >> 24, 255u);
        EXPECT_EQ((P >> 16) & 0xFF, (R + 50) / 100) << X << "," << Y;
        EXPECT_EQ((P >> 8) & 0xFF, (G + 50) / 100) << X << "," << Y;
        EXPECT_EQ(P & 0xFF, X & 1 ? 255u : 0u);
    }
    // A box as large as the picture: no reduction.
    S.SetPosition(0);
    ASSERT_EQ(DecodePngReduced(&S, W, H, &Small, FullW, FullH), ilrLoaded);
    EXPECT_EQ(Small.Width(), W);
}

TEST(HyFileUtils_Decode, GifOpensItsFirstFrameWhateverFollows)
{
    const std::string Whole = MakeAnimatedGif(40, 30, 3, false);
    const std::string Interlaced = MakeAnimatedGif(40, 30, 3, true);
    // Where the second frame's graphic control starts: a cut there leaves the first whole.
    const size_t Second = Whole.find("\x21\xF9", Whole.find("\x21\xF9") + 2);
    ASSERT_NE(Second, std::string::npos);
    std::string Garbled = Whole;
    for (size_t I = Second + 30; I < Garbled.size() - 1; ++I) Garbled[I] = char(0xFF);
    struct {
        const char* Name;
        std::string Bytes;
        TImageLoadResult Result;
    } const Cases[] = {
        {"whole", Whole, ilrLoaded},
        {"interlaced", Interlaced, ilrLoaded},
        {"later frame cut", Whole.substr(0, Second + 25), ilrLoaded},
        {"later frames garbled", Garbled, ilrLoaded},
        {"first frame cut", Whole.substr(0, Second - 20), ilrDamaged},
        {"header only", Whole.substr(0, 13), ilrDamaged},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDecoded D;
        Decode(DecodeGif, C.Bytes, D);
        ASSERT_EQ(D.Result, C.Result);
        if (C.Result != ilrLoaded) {
            EXPECT_TRUE(D.Bitmap.Empty());
            continue;
        }
        EXPECT_EQ(D.BitDepth, 8);
        EXPECT_FALSE(D.HasAlpha);  // an indexed format, though an index is transparent
        ASSERT_EQ(D.Bitmap.Width(), 40);
        ASSERT_EQ(D.Bitmap.Height(), 30);
        EXPECT_EQ(D.Bitmap.Pixel(0, 0) >> 24, 0u);
        for (int Y = 1; Y < 30; ++Y) ASSERT_EQ(D.Bitmap.Pixel(0, Y), 0xFFFF0000u) << Y;
        EXPECT_EQ(D.Bitmap.Pixel(39, 0), 0xFFFF0000u);
    }
}

TEST(HyFileUtils_Decode, GifFrameSmallerThanItsScreenIsFramedByTransparency)
{
    // A 4 x 3 frame at (3, 2) on a 10 x 8 screen, and one that overhangs it
    // (the screen grows to hold the frame): transparent black around the frame.
    for (const int Left : {3, 8}) {
        SCOPED_TRACE(Left);
        std::string Bytes;
        int Error = 0;
        GifFileType* Gif = EGifOpen(&Bytes, GifWrite, &Error);
        GifColorType Colors[2] = {{0, 0, 0}, {255, 0, 0}};
        ColorMapObject* Map = GifMakeMapObject(2, Colors);
        EGifPutScreenDesc(Gif, 10, 8, 1, 0, Map);
        EGifPutImageDesc(Gif, Left, 2, 4, 3, false, nullptr);
        std::vector<GifPixelType> Line(4, 1);
        for (int Y = 0; Y < 3; ++Y) EGifPutLine(Gif, Line.data(), 4);
        EGifCloseFile(Gif, &Error);
        GifFreeMapObject(Map);
        TDecoded D;
        Decode(DecodeGif, Bytes, D);
        ASSERT_EQ(D.Result, ilrLoaded);
        ASSERT_EQ(D.Bitmap.Width(), std::max(10, Left + 4));
        ASSERT_EQ(D.Bitmap.Height(), 8);
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < D.Bitmap.Width(); ++X) {
                const bool In = X >= Left && X < Left + 4 && Y >= 2 && Y < 5;
                ASSERT_EQ(D.Bitmap.Pixel(X, Y), In ? 0xFFFF0000u : 0u) << X << "," << Y;
            }
    }
}

TEST(HyFileUtils_Decode, BmpAlphaMasksAndDepthCodes)
{
    // 2 x 1 pixels each.
    struct {
        const char* Name;
        std::string Bytes;
        Integer BitDepth;
        bool HasAlpha;
        TColor32 Left, Right;
    } const Cases[] = {
        {"32-bit with alpha mask", MakeV5Bmp(2, 1, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, Le32(0x80112233) + Le32(0x00445566)),
         32, true, 0x80112233, 0x00445566},
        {"32-bit without alpha mask", MakeV5Bmp(2, 1, 32, {0xFF0000, 0xFF00, 0xFF, 0}, Le32(0x00112233) + Le32(0x12445566)),
         32, false, 0xFF112233, 0xFF445566},
        {"4-4-4-4", MakeV5Bmp(2, 1, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, Le16(0xF12F) + Le16(0x0FFF) + Le32(0)),
         32, true, 0xFF1122FF, 0x00FFFFFF},
        {"1-5-5-5", MakeV5Bmp(2, 1, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, Le16(0xFC00) + Le16(0x001F) + Le32(0)),
         32, true, 0xFFFF0000, 0x000000FF},
        {"5-6-5", MakeV5Bmp(2, 1, 16, {0xF800, 0x07E0, 0x001F, 0}, Le16(0xF800) + Le16(0x07E0) + Le32(0)), 16,
         false, 0xFFFF0000, 0xFF00FF00},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDecoded D;
        Decode(DecodeBmp, C.Bytes, D);
        ASSERT_EQ(D.Result, ilrLoaded);
        EXPECT_EQ(D.BitDepth, C.BitDepth);
        EXPECT_EQ(D.HasAlpha, C.HasAlpha);
        EXPECT_EQ(D.Bitmap.Pixel(0, 0), C.Left);
        EXPECT_EQ(D.Bitmap.Pixel(1, 0), C.Right);
    }

    // RLE8: depth 8.
    const std::string Rle = "BM" + Le32(0) + Le32(0) + Le32(14 + 40 + 8) + Le32(40) + Le32(4) + Le32(1) + Le16(1) +
                            Le16(8) + Le32(1) + Le32(4) + Le32(0) + Le32(0) + Le32(2) + Le32(0) + Le32(0x000000) +
                            Le32(0x00FF00) + std::string("\x04\x01\x00\x01", 4);
    TDecoded D;
    Decode(DecodeBmp, Rle, D);
    ASSERT_EQ(D.Result, ilrLoaded);
    EXPECT_EQ(D.BitDepth, 8);
    EXPECT_FALSE(D.HasAlpha);
    EXPECT_EQ(D.Bitmap.Pixel(3, 0), 0xFF00FF00u);
}
