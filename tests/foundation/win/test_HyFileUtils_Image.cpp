// Image files under Windows: decoding every kind through GDI+ (JPEG through
// the JPEG class) with its depth and alpha, the size limit, thumbnails, the
// writers and the JPEG size measurement. Fixtures are made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include "../ImageFixtures.h"
#include "../../BmpKinds.h"
#include "../../PictureClaims.h"
#include "SaveFaults.h"
#include "../TempFolder.h"
#include "filters/HyRas32Filters.h"
#include "Component/Raster32/Ras32_System.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/graphics/win/Jpeg.h"
#include "framework/runtime/Maths.h"
#include "framework/graphics/win/PngImage.h"

// After WinPlatform.h (through the unit's header), which they need.
#include <psapi.h>
#include <shlwapi.h>

namespace {

std::unique_ptr<TBitmap32> NewBitmap32(Integer W, Integer H, TColor32 Fill)
{
    auto B = std::make_unique<TBitmap32>();
    B->SetSize(W, H);
    B->Clear(Fill);
    return B;
}

// Opaque pixels whose colour tells where they are.
std::unique_ptr<TBitmap32> Gradient(Integer W, Integer H)
{
    auto B = NewBitmap32(W, H, 0);
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X)
            B->SetPixel(X, Y, 0xFF000000u | (TColor32(X * 255 / Max(W - 1, 1)) << 16) |
                                  (TColor32(Y * 255 / Max(H - 1, 1)) << 8) | 0x40);
    return B;
}

// A pixel over opaque white, each channel rounded to the nearest.
TColor32 OverWhite(TColor32 C)
{
    const double A = (C >> 24) / 255.0;
    TColor32 Out = 0xFF000000u;
    for (int Shift : {0, 8, 16})
        Out |= TColor32(std::lround(((C >> Shift) & 0xFF) * A + 255 * (1 - A))) << Shift;
    return Out;
}

std::string FileBytes(const String& Name)
{
    TFileStream F(Name, fmOpenRead | fmShareDenyNone);
    std::string S(static_cast<size_t>(F.Size()), '\0');
    if (!S.empty()) F.ReadBuffer(S.data(), static_cast<Integer>(S.size()));
    return S;
}

void WriteBytes(const String& Name, const std::string& Bytes)
{
    TFileStream F(Name, fmCreate);
    if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
}

// What one libjpeg compression with its standard settings writes: W x H
// rows in Space (Row gives row Y), at Quality (0: libjpeg's own), a restart
// marker every RestartInterval MCUs (0: none).
std::string LibjpegBytes(Integer W, Integer H, J_COLOR_SPACE Space, int Components, Integer Quality,
                         unsigned RestartInterval, const std::function<JSAMPROW(Integer Y)>& Row)
{
    jpeg_compress_struct Enc;
    jpeg_error_mgr EncErr;
    Enc.err = jpeg_std_error(&EncErr);
    jpeg_create_compress(&Enc);
    unsigned char* Out = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Enc, &Out, &Size);
    Enc.image_width = static_cast<JDIMENSION>(W);
    Enc.image_height = static_cast<JDIMENSION>(H);
    Enc.input_components = Components;
    Enc.in_color_space = Space;
    jpeg_set_defaults(&Enc);
    if (Quality > 0) jpeg_set_quality(&Enc, Quality, TRUE);
    Enc.restart_interval = RestartInterval;
    jpeg_start_compress(&Enc, TRUE);
    while (Enc.next_scanline < Enc.image_height) {
        JSAMPROW R = Row(Integer(Enc.next_scanline));
        jpeg_write_scanlines(&Enc, &R, 1);
    }
    jpeg_finish_compress(&Enc);
    jpeg_destroy_compress(&Enc);
    std::string Bytes(reinterpret_cast<char*>(Out), Size);
    std::free(Out);
    return Bytes;
}

// What one libjpeg compression of the opaque picture's BGRA rows writes with
// the writer's settings at Quality, a restart marker every RestartInterval
// MCUs (0: none).
std::string OneCompression(TBitmap32& B, Integer Quality, unsigned RestartInterval)
{
    return LibjpegBytes(B.Width(), B.Height(), JCS_EXT_BGRA, 4, Quality, RestartInterval,
                        [&](Integer Y) { return reinterpret_cast<JSAMPROW>(B.GetRowPtr(Y)); });
}

// The BGRA pixels libjpeg decodes from a JPEG's bytes.
std::vector<TColor32> PlainDecode(const std::string& File)
{
    jpeg_decompress_struct Dec;
    jpeg_error_mgr DecErr;
    Dec.err = jpeg_std_error(&DecErr);
    jpeg_create_decompress(&Dec);
    jpeg_mem_src(&Dec, reinterpret_cast<const unsigned char*>(File.data()), static_cast<unsigned long>(File.size()));
    jpeg_read_header(&Dec, TRUE);
    Dec.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&Dec);
    const size_t W = Dec.output_width;
    std::vector<TColor32> Pixels(W * Dec.output_height);
    while (Dec.output_scanline < Dec.output_height) {
        JSAMPROW R = reinterpret_cast<JSAMPROW>(Pixels.data() + size_t(Dec.output_scanline) * W);
        jpeg_read_scanlines(&Dec, &R, 1);
    }
    jpeg_finish_decompress(&Dec);
    jpeg_destroy_decompress(&Dec);
    return Pixels;
}

// The restart interval a JPEG declares (its DRI segment), 0 without one.
unsigned DeclaredRestartInterval(const std::string& File)
{
    const size_t Dri = File.find(std::string("\xFF\xDD\x00\x04", 4));
    const size_t Sos = File.find("\xFF\xDA");
    if (Dri == std::string::npos || Dri > Sos) return 0;
    return unsigned(Byte(File[Dri + 4])) << 8 | Byte(File[Dri + 5]);
}

// A photo-like picture: smooth shading with a little noise.
std::unique_ptr<TBitmap32> PhotoLike(Integer W, Integer H)
{
    auto B = NewBitmap32(W, H, 0);
    uint32_t Seed = 7;
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            Seed = Seed * 1103515245u + 12345u;
            const Integer Noise = Integer(Seed >> 28) - 8;
            auto C = [&](Integer V) { return TColor32(EnsureRange(V + Noise, 0, 255)); };
            B->GetRowPtr(Y)[X] = 0xFF000000u | C(X * 200 / W + 20) << 16 | C(Y * 180 / H + 40) << 8 |
                                 C((X + Y) * 120 / (W + H) + 60);
        }
    return B;
}

void SavePlatformBitmap(const String& Name, TPixelFormat Format, Integer W, Integer H)
{
    TBitmap B(W, H);
    B.Canvas()->Brush()->SetColor(0x3366CC);
    B.Canvas()->FillRect(Rect(0, 0, W, H));
    B.Canvas()->Brush()->SetColor(0x000000);
    B.Canvas()->FillRect(Rect(0, 0, W / 2, H / 2));
    B.SetPixelFormat(Format);
    B.SaveToFile(Name);
}

// A JPEG of one flat sample per component (grey or CMYK), which the JPEG
// class cannot write.
void SaveRawJpeg(const String& Name, Integer W, Integer H, J_COLOR_SPACE Space, int Components, const uint8_t* Sample)
{
    std::vector<uint8_t> Row(static_cast<size_t>(W) * Components);
    for (size_t I = 0; I < Row.size(); ++I) Row[I] = Sample[I % Components];
    WriteBytes(Name, LibjpegBytes(W, H, Space, Components, 0, 0, [&](Integer) { return Row.data(); }));
}

bool AllAlpha(const TBitmap32& B, TColor32 A)
{
    for (Integer I = 0; I < B.Width() * B.Height(); ++I)
        if (B.Bits()[I] >> 24 != A) return false;
    return true;
}

Int64 PeakCommit()
{
    PROCESS_MEMORY_COUNTERS C{};
    C.cb = sizeof C;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &C, sizeof C);
    return static_cast<Int64>(C.PeakPagefileUsage);
}

Int64 CurrentCommit()
{
    PROCESS_MEMORY_COUNTERS C{};
    C.cb = sizeof C;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &C, sizeof C);
    return static_cast<Int64>(C.PagefileUsage);
}

using ImageFixtures::Le16;
using ImageFixtures::Le32;
std::string Be32(uint32_t V) { return {char(V >> 24), char(V >> 16), char(V >> 8), char(V)}; }

}  // namespace

// ---------------------------------------------------------------------------
// Large pictures (first in the program: the peak-memory figures start low)

namespace {

// A large photo-like JPEG written row by row straight to the file, so
// that making it takes no picture-sized memory.
// Chroma at the luma's size when FullChroma, else at half of it each way (libjpeg's default).
void SaveLargeJpeg(const String& Name, Integer W, Integer H, bool FullChroma = false)
{
    FILE* F = _wfopen(reinterpret_cast<const wchar_t*>(Name.c_str()), L"wb");
    ASSERT_NE(F, nullptr);
    jpeg_compress_struct Info;
    jpeg_error_mgr Err;
    Info.err = jpeg_std_error(&Err);
    jpeg_create_compress(&Info);
    jpeg_stdio_dest(&Info, F);
    Info.image_width = W;
    Info.image_height = H;
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 85, TRUE);
    if (FullChroma) Info.comp_info[0].h_samp_factor = Info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&Info, TRUE);
    std::vector<uint8_t> Row(static_cast<size_t>(W) * 3);
    uint32_t Seed = 1;
    while (Info.next_scanline < Info.image_height) {
        const Integer Y = static_cast<Integer>(Info.next_scanline);
        for (Integer X = 0; X < W; ++X) {
            Seed = Seed * 1103515245u + 12345u;
            Row[3 * X] = static_cast<uint8_t>(X * 255 / W);
            Row[3 * X + 1] = static_cast<uint8_t>(Y * 255 / H);
            Row[3 * X + 2] = static_cast<uint8_t>(0x60 + (Seed >> 28));  // a little grain
        }
        JSAMPROW R = Row.data();
        jpeg_write_scanlines(&Info, &R, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    std::fclose(F);
}

void PngToFile(png_structp Png, png_bytep Data, size_t Length)
{
    std::fwrite(Data, 1, Length, static_cast<FILE*>(png_get_io_ptr(Png)));
}
void PngNoFlush(png_structp) {}

// A W x H RGB PNG written row by row to the file: red across, green down.
void SaveLargePng(const String& Name, Integer W, Integer H)
{
    FILE* F = _wfopen(reinterpret_cast<const wchar_t*>(Name.c_str()), L"wb");
    ASSERT_NE(F, nullptr);
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    png_set_write_fn(Png, F, PngToFile, PngNoFlush);
    png_set_compression_level(Png, 1);
    png_set_IHDR(Png, Info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    std::vector<png_byte> Row(static_cast<size_t>(W) * 3);
    for (Integer Y = 0; Y < H; ++Y) {
        for (Integer X = 0; X < W; ++X) {
            Row[3 * X] = static_cast<png_byte>(X * 255 / W);
            Row[3 * X + 1] = static_cast<png_byte>(Y * 255 / H);
            Row[3 * X + 2] = 0x40;
        }
        png_write_row(Png, Row.data());
    }
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
    std::fclose(F);
}

}  // namespace

TEST(HyFileUtils_Image, LargePicturesGetSmallThumbnailsAndPicturesOverTheLimitNone)
{
    // 6000 x 5000 JPEG and PNG, at the picture limit of 30,000,000 pixels:
    // their thumbnails come from reduced decoding and cost a small part of
    // the full picture's memory. 7200 x 5000 (36 megapixels) and 7000 x 5000,
    // beyond the limit: the open refuses them from the header, before their
    // memory is taken, and so does the thumbnail road on both paths (it
    // once made them thumbnails the open would not open).
    TTempFolder Dir;
    SaveLargeJpeg(Dir / u"30mp.jpg", 6000, 5000);
    SaveLargePng(Dir / u"30mp.png", 6000, 5000);
    SaveLargeJpeg(Dir / u"36mp.jpg", 7200, 5000);
    SaveLargePng(Dir / u"35mp.png", 7000, 5000);
    struct {
        const char16_t* Name;
        Integer W, H;
        bool Opens;
    } const Cases[] = {
        {u"30mp.jpg", 6000, 5000, true}, {u"30mp.png", 6000, 5000, true},
        {u"36mp.jpg", 7200, 5000, false}, {u"35mp.png", 7000, 5000, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        const Int64 Full = Int64(C.W) * C.H * 4;
        for (bool FullLoad : {true, false}) {
            // The peak after the call over the memory in use before it: an
            // upper bound of what the call took.
            const Int64 Before = CurrentCommit();
            TBitmap32 Thumb;
            Integer W = 0, H = 0;
            TImageLoadStatus Status;
            const bool Made = LoadThumbnailFile(Dir / C.Name, &Thumb, 160, 120, FullLoad, W, H, &Status);
            const Int64 Peak = PeakCommit() - Before;
            std::printf("thumbnail of %s (%s path): peak memory +%.1f MB, the whole picture %.1f MB\n",
                        UTF8Encode(C.Name).c_str(), FullLoad ? "full" : "quick", Peak / 1048576.0,
                        Full / 1048576.0);
            EXPECT_LT(Peak, Full / 8);
            if (!C.Opens) {
                EXPECT_FALSE(Made);
                EXPECT_EQ(Status.Result, ilrTooLarge);
                EXPECT_EQ(Status.Width, C.W);
                EXPECT_EQ(Status.Height, C.H);
                EXPECT_EQ(W, 0);
                continue;
            }
            ASSERT_TRUE(Made);
            EXPECT_EQ(Status.Result, ilrLoaded);
            EXPECT_EQ(W, C.W);
            EXPECT_EQ(H, C.H);
            Integer BoxW, BoxH;
            FitSize(C.W, C.H, 160, 120, BoxW, BoxH);
            ASSERT_EQ(Thumb.Width(), BoxW);
            ASSERT_EQ(Thumb.Height(), BoxH);
            // Red grows to the right, green downwards.
            const TColor32 TopLeft = Thumb.Pixel(5, 5), BottomRight = Thumb.Pixel(BoxW - 6, BoxH - 6);
            EXPECT_LT((TopLeft >> 16) & 0xFF, 0x20u);
            EXPECT_GT((BottomRight >> 16) & 0xFF, 0xE0u);
            EXPECT_GT((BottomRight >> 8) & 0xFF, 0xE0u);
        }
        if (C.Opens) continue;
        bool HasAlpha = true;
        Integer BitDepth = 0;
        TImageLoadStatus Status;
        const Int64 Before = CurrentCommit();
        auto Whole = LoadImageToBitmap32(Dir / C.Name, HasAlpha, BitDepth, &Status);
        const Int64 Peak = PeakCommit() - Before;
        std::printf("whole picture of %s: peak memory +%.1f MB\n", UTF8Encode(C.Name).c_str(), Peak / 1048576.0);
        EXPECT_LT(Peak, Full / 8);
        EXPECT_EQ(Status.Result, ilrTooLarge);
        EXPECT_EQ(Status.Width, C.W);
        EXPECT_EQ(Status.Height, C.H);
        EXPECT_TRUE(Whole->Empty());
    }
}

// ---------------------------------------------------------------------------
// Decoding

TEST(HyFileUtils_Image, DecodesEveryKindWithItsDepthAndAlpha)
{
    TTempFolder Dir;
    // A 24-bit JPEG through the JPEG class.
    {
        TBitmap B(24, 16);
        B.SetPixelFormat(pf24bit);
        B.Canvas()->Brush()->SetColor(0x2080E0);
        B.Canvas()->FillRect(Rect(0, 0, 24, 16));
        TJPEGImage J;
        J.Assign(&B);
        J.SaveToFile(Dir / u"photo.jpg");
    }
    // An RGBA PNG with partly transparent pixels, and an RGB one.
    const Byte Alphas[4] = {0x00, 0x7B, 0xBD, 0xFF};
    for (bool WithAlpha : {true, false}) {
        auto Png = TPngImage::CreateBlank(WithAlpha ? COLOR_RGBALPHA : COLOR_RGB, 8, 4, 2);
        for (Integer Y = 0; Y < 2; ++Y)
            for (Integer X = 0; X < 4; ++X) {
                Png->Scanline(Y)[3 * X] = 0x30;      // blue
                Png->Scanline(Y)[3 * X + 1] = 0x60;  // green
                Png->Scanline(Y)[3 * X + 2] = 0x90;  // red
                if (WithAlpha) Png->AlphaScanline(Y)[X] = Alphas[X];
            }
        Png->SaveToFile(Dir / (WithAlpha ? u"rgba.png" : u"rgb.png"));
    }
    // An 8-bit GIF with a transparent palette entry (pixels 0 and 5).
    {
        auto B = NewBitmap32(6, 2, 0xFF0000FF);
        B->SetPixel(1, 0, 0xFF00FF00);
        B->SetPixel(0, 0, 0x00000000);
        B->SetPixel(5, 0, 0x10FF0000);
        SaveBitmap32ToFile(B.get(), Dir / u"anim.gif", ifGif, 0);
    }
    // 16 bits as 5-5-5: Wine's decoder turns 5-6-5 bit fields into 32-bit RGB
    // (Windows reports 16 for both).
    for (TPixelFormat F : {pf1bit, pf4bit, pf8bit, pf15bit, pf24bit})
        SavePlatformBitmap(Dir / (u"depth" + IntToStr(PixelFormatBits(F)) + u".bmp"), F, 10, 6);
    WriteBytes(Dir / u"garbage.png", "this is not a picture at all");
    const uint8_t Grey[1] = {0x80}, Cmyk[4] = {0xFF, 0xFF, 0xFF, 0xFF};  // Adobe-style: no ink
    SaveRawJpeg(Dir / u"grey.jpg", 8, 8, JCS_GRAYSCALE, 1, Grey);
    SaveRawJpeg(Dir / u"cmyk.jpg", 8, 8, JCS_CMYK, 4, Cmyk);
    // Two stray bytes after its first segment (Adobe's, 18 bytes in): the
    // decoder passes over them, so the file is a JPEG all the same.
    WriteBytes(Dir / u"cmyk_stray.jpg", FileBytes(Dir / u"cmyk.jpg").insert(2 + 2 + 14, "\x12\x34"));

    struct {
        const char16_t* Name;
        Integer W, H, BitDepth;
        bool HasAlpha;
    } const Cases[] = {
        {u"photo.jpg", 24, 16, 24, false}, {u"grey.jpg", 8, 8, 8, false},    {u"cmyk.jpg", 8, 8, 32, false},
        {u"cmyk_stray.jpg", 8, 8, 32, false},
        {u"rgba.png", 4, 2, 32, true},   {u"rgb.png", 4, 2, 24, false},
        {u"anim.gif", 6, 2, 8, false},     {u"depth1.bmp", 10, 6, 1, false}, {u"depth4.bmp", 10, 6, 4, false},
        {u"depth8.bmp", 10, 6, 8, false},  {u"depth16.bmp", 10, 6, 16, false}, {u"depth24.bmp", 10, 6, 24, false},
        {u"missing.png", 0, 0, -1, false}, {u"garbage.png", 0, 0, -1, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        bool HasAlpha = true;
        Integer BitDepth = 99;
        std::unique_ptr<TBitmap32> B = LoadImageToBitmap32(Dir / C.Name, HasAlpha, BitDepth);
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->Width(), C.W);
        EXPECT_EQ(B->Height(), C.H);
        EXPECT_EQ(BitDepth, C.BitDepth);
        EXPECT_EQ(HasAlpha, C.HasAlpha);
        if (C.W > 0 && !C.HasAlpha && std::u16string_view(C.Name) != u"anim.gif") {
            EXPECT_TRUE(AllAlpha(*B, 0xFF));
        }
        // The same bytes already in memory decode alike, with no file opened.
        if (!FileExists(Dir / C.Name)) continue;
        TMemoryStream Bytes;
        Bytes.LoadFromFile(Dir / C.Name);
        bool MemAlpha = true;
        Integer MemDepth = 99;
        std::unique_ptr<TBitmap32> M = LoadImageBytesToBitmap32(Bytes, MemAlpha, MemDepth);
        ASSERT_NE(M, nullptr);
        EXPECT_TRUE(M->SameContent(B.get()));
        EXPECT_EQ(MemDepth, C.BitDepth);
        EXPECT_EQ(MemAlpha, C.HasAlpha);
        EXPECT_EQ(Bytes.Position(), 0);
    }

    bool HasAlpha;
    Integer BitDepth;
    auto Jpeg = LoadImageToBitmap32(Dir / u"photo.jpg", HasAlpha, BitDepth);
    TColor32 C = Jpeg->Pixel(5, 5);  // 0x2080E0 is TColor's blue-green-red: red 0xE0, green 0x80, blue 0x20
    EXPECT_NEAR(int((C >> 16) & 0xFF), 0xE0, 3);
    EXPECT_NEAR(int((C >> 8) & 0xFF), 0x80, 3);
    EXPECT_NEAR(int(C & 0xFF), 0x20, 3);

    EXPECT_NEAR(int(LoadImageToBitmap32(Dir / u"grey.jpg", HasAlpha, BitDepth)->Pixel(3, 3) & 0xFF), 0x80, 2);
    // libjpeg marks CMYK the Adobe way (255 = no ink): white.
    EXPECT_EQ(LoadImageToBitmap32(Dir / u"cmyk.jpg", HasAlpha, BitDepth)->Pixel(3, 3), 0xFFFFFFFFu);

    auto Rgba = LoadImageToBitmap32(Dir / u"rgba.png", HasAlpha, BitDepth);
    for (Integer X = 0; X < 4; ++X) {
        EXPECT_EQ(Rgba->Pixel(X, 1) >> 24, Alphas[X]) << X;  // alpha values unchanged
        if (Alphas[X]) {
            EXPECT_EQ(Rgba->Pixel(X, 1) & 0xFFFFFF, 0x906030u) << X;
        }
    }

    auto Gif = LoadImageToBitmap32(Dir / u"anim.gif", HasAlpha, BitDepth);
    EXPECT_EQ(Gif->Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(Gif->Pixel(5, 0) >> 24, 0u);
    EXPECT_EQ(Gif->Pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(Gif->Pixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(Gif->Pixel(5, 1), 0xFF0000FFu);
}

// A file of the program's own formats up to a few megabytes is read whole
// with one read into memory the thread keeps, and decoded from there: the
// same pixels, depth and alpha as each decoder gives reading the file's
// stream, for a file above that size (read as before) and for small files
// after it (the kept memory reused, larger than the file).
TEST(HyFileUtils_Image, SmallFilesReadWholeDecodeAsFromTheFile)
{
    TTempFolder Dir;
    auto Picture = Gradient(61, 37);
    for (Integer X = 0; X < 61; ++X) Picture->SetPixel(X, 3, TColor32(X * 4) << 24 | 0x102030);
    SaveBitmap32ToFile(Picture.get(), Dir / u"a.png", ifPng, 0);
    SaveBitmap32ToFile(Picture.get(), Dir / u"a.bmp", ifBmp, 32);
    SaveBitmap32ToFile(Picture.get(), Dir / u"a.gif", ifGif, 0);
    SaveBitmap32ToFile(Picture.get(), Dir / u"a.jpg", ifJpg, 9);
    auto Large = Gradient(1300, 1100);  // 4.3 MB as a 24-bit BMP
    SaveBitmap32ToFile(Large.get(), Dir / u"large.bmp", ifBmp, 24);
    struct TCase {
        const char16_t* Name;
        TImageLoadResult (*Decode)(TStream*, TCustomBitmap32*, bool&, Integer&);
    };
    const TCase Cases[] = {{u"large.bmp", DecodeBmp}, {u"a.png", DecodePng}, {u"a.bmp", DecodeBmp},
                           {u"a.gif", DecodeGif},     {u"a.jpg", nullptr}};
    for (int Round = 0; Round < 2; ++Round)
        for (const TCase& C : Cases) {
            SCOPED_TRACE(UTF8Encode(C.Name));
            bool HasAlpha = false, PlainAlpha = false;
            Integer BitDepth = 0, PlainDepth = 0;
            auto Read = LoadImageToBitmap32(Dir / C.Name, HasAlpha, BitDepth);
            ASSERT_FALSE(Read->Empty());
            // The plain road: the decoder on the file's stream; the JPEG's
            // from the file's bytes, as it always read them.
            std::unique_ptr<TCustomBitmap32> Plain;
            if (C.Decode) {
                TFileStream F(Dir / C.Name, fmOpenRead | fmShareDenyNone);
                Plain = std::make_unique<TCustomBitmap32>();
                ASSERT_EQ(C.Decode(&F, Plain.get(), PlainAlpha, PlainDepth), ilrLoaded);
            } else {
                TMemoryStream Bytes;
                Bytes.LoadFromFile(Dir / C.Name);
                Plain = LoadImageBytesToBitmap32(Bytes, PlainAlpha, PlainDepth);
            }
            ASSERT_EQ(Read->Width(), Plain->Width());
            ASSERT_EQ(Read->Height(), Plain->Height());
            EXPECT_EQ(HasAlpha, PlainAlpha);
            EXPECT_EQ(BitDepth, PlainDepth);
            EXPECT_EQ(std::memcmp(Read->Bits(), Plain->Bits(), size_t(Read->Width()) * Read->Height() * 4), 0);
        }
    // A file cut short on the new road is damaged or incomplete as before.
    const std::string Png = FileBytes(Dir / u"a.png");
    WriteBytes(Dir / u"cut.png", Png.substr(0, Png.size() / 2));
    bool HasAlpha;
    Integer BitDepth;
    TImageLoadStatus Status;
    EXPECT_TRUE(LoadImageToBitmap32(Dir / u"cut.png", HasAlpha, BitDepth, &Status)->Empty());
    EXPECT_EQ(Status.Result, ilrDamaged);
    EXPECT_EQ(Status.Width, 61);
}

TEST(HyFileUtils_Image, GdiplusBitmapOf16BitArgbComesOutAs32Bits)
{
    TGPPtr<IGPBitmap> Image(new TGPBitmap(3, 1, PixelFormat16bppARGB1555));
    Image->BitmapSetPixel(0, 0, GPColorFromARGB(0xFFFF0000));
    Image->BitmapSetPixel(1, 0, GPColorFromARGB(0x000000FF));
    Image->BitmapSetPixel(2, 0, GPColorFromARGB(0xFF00FF00));
    bool HasAlpha = false;
    Integer BitDepth = -1;
    auto B = GPBitmapToBitmap32(std::move(Image), HasAlpha, BitDepth);
    ASSERT_EQ(B->Width(), 3);
    EXPECT_TRUE(HasAlpha);
    EXPECT_EQ(BitDepth, 32);
    EXPECT_EQ(B->Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(B->Pixel(1, 0) >> 24, 0u);
    EXPECT_EQ(B->Pixel(2, 0), 0xFF00FF00u);

    // Nothing decoded: the caller's values stay.
    HasAlpha = true;
    BitDepth = 7;
    B = GPBitmapToBitmap32(nullptr, HasAlpha, BitDepth);
    EXPECT_TRUE(B->Empty());
    EXPECT_TRUE(HasAlpha);
    EXPECT_EQ(BitDepth, 7);
}

TEST(HyFileUtils_Image, HugeHeadersAreRefusedWithoutAllocating)
{
    TTempFolder Dir;
    // Headers claiming 100,000 x 100,000 pixels, with a little data after them.
    const std::string Png = std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(100000) + Be32(100000) +
                            std::string("\x08\x06\0\0\0", 5) + Be32(0) + std::string(64, '\0');
    const std::string Bmp = "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(100000) + Le32(100000) + Le16(1) +
                            Le16(32) + std::string(24 + 64, '\0');
    const std::string Gif = "GIF89a" + Le16(100) + Le16(100) + std::string(3, '\0') + "\x2C" + Le32(0) +
                            Le16(60000) + Le16(60000) + std::string(1, '\0') + std::string(16, '\0');
    WriteBytes(Dir / u"huge.png", Png);
    WriteBytes(Dir / u"huge.bmp", Bmp);
    WriteBytes(Dir / u"huge.gif", Gif);
    // Beyond the picture limit, not beyond what a bitmap holds: an RLE8 BMP of
    // 243 x 262,149 in 88 bytes, and a GIF of 77 bytes whose frame at x =
    // 31,388 makes a canvas of 50 million pixels.
    const PictureClaims::TBytes Rle = PictureClaims::HugeRle8Bmp(), Far = PictureClaims::FarFrameGif();
    WriteBytes(Dir / u"rle8.bmp", std::string(Rle.begin(), Rle.end()));
    WriteBytes(Dir / u"far.gif", std::string(Far.begin(), Far.end()));
    const Int64 Before = PeakCommit();
    for (const char16_t* Name : {u"huge.png", u"huge.bmp", u"huge.gif", u"rle8.bmp", u"far.gif"}) {
        bool HasAlpha = true;
        Integer BitDepth = 0;
        auto B = LoadImageToBitmap32(Dir / Name, HasAlpha, BitDepth);
        EXPECT_TRUE(B->Empty()) << UTF8Encode(Name);
        EXPECT_EQ(BitDepth, -1) << UTF8Encode(Name);
        EXPECT_FALSE(HasAlpha) << UTF8Encode(Name);
        EXPECT_TRUE(LoadImageToBitmap(Dir / Name)->Empty()) << UTF8Encode(Name);
        auto Thumb = NewBitmap32(1, 1, 0);
        Integer W = -1, H = -1;
        EXPECT_FALSE(LoadThumbnailFile(Dir / Name, Thumb.get(), 16, 16, false, W, H)) << UTF8Encode(Name);
        EXPECT_EQ(W, 0);
    }
    EXPECT_LT(PeakCommit() - Before, Int64(64) << 20);  // no picture-sized block was ever taken
}

TEST(HyFileUtils_Image, PlatformBitmapForTheClipboard)
{
    TTempFolder Dir;
    auto Src = NewBitmap32(5, 3, 0xFF336699);
    SaveBitmap32ToFile(Src.get(), Dir / u"a.png", ifPng, -1);
    std::unique_ptr<TBitmap> B = LoadImageToBitmap(Dir / u"a.png");
    ASSERT_FALSE(B->Empty());
    EXPECT_EQ(B->Width(), 5);
    EXPECT_EQ(B->Height(), 3);
    EXPECT_EQ(B->PixelFormat(), pf32bit);
    EXPECT_EQ(B->AlphaFormat(), afDefined);
    EXPECT_EQ(static_cast<const uint32_t*>(B->ScanLine(1))[2] & 0xFFFFFF, 0x336699u);
    EXPECT_TRUE(LoadImageToBitmap(Dir / u"missing.png")->Empty());
}

TEST(HyFileUtils_Image, DepthAndAlphaOfTheFilesOwnPixelFormat)
{
    // The codes of the pixel-format table for what the file really holds, so
    // that saving again at the depth it was read with keeps the depth; the
    // alpha flag only where the format can hold alpha.
    using ImageFixtures::MakeAnimatedGif;
    using ImageFixtures::MakePng;
    using ImageFixtures::MakeV5Bmp;
    using ImageFixtures::Samples;
    TTempFolder Dir;
    auto Grey = [](int Depth, unsigned V) {
        return MakePng({4, 2, PNG_COLOR_TYPE_GRAY, Depth}, [=](int) { return Samples(4, Depth, V); });
    };
    std::vector<png_color> Four = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    WriteBytes(Dir / u"grey2.png", Grey(2, 1));
    WriteBytes(Dir / u"grey4.png", Grey(4, 3));
    WriteBytes(Dir / u"grey8.png", Grey(8, 0x80));
    WriteBytes(Dir / u"grey16.png", Grey(16, 0x8080));
    WriteBytes(Dir / u"rgb16.png",
               MakePng({4, 2, PNG_COLOR_TYPE_RGB, 16}, [](int) { return Samples(12, 16, 0x4040); }));
    WriteBytes(Dir / u"palette2.png",
               MakePng({4, 2, PNG_COLOR_TYPE_PALETTE, 2, false, Four}, [](int) { return Samples(4, 2, 3); }));
    WriteBytes(Dir / u"opaque.gif", MakeAnimatedGif(6, 4, 3, false, false));
    WriteBytes(Dir / u"v5alpha.bmp", MakeV5Bmp(2, 1, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                                               Le32(0x80112233) + Le32(0x00445566)));
    WriteBytes(Dir / u"argb4444.bmp",
               MakeV5Bmp(2, 1, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, Le16(0xF12F) + Le16(0x0FFF) + Le32(0)));
    // 5-6-5 and RLE8 from the platform bitmap class.
    SavePlatformBitmap(Dir / u"rgb565.bmp", pf16bit, 10, 6);
    const std::string Rle = "BM" + Le32(0) + Le32(0) + Le32(14 + 40 + 8) + Le32(40) + Le32(4) + Le32(1) + Le16(1) +
                            Le16(8) + Le32(1) + Le32(4) + Le32(0) + Le32(0) + Le32(2) + Le32(0) + Le32(0x000000) +
                            Le32(0x00FF00) + std::string("\x04\x01\x00\x01", 4);
    WriteBytes(Dir / u"rle8.bmp", Rle);
    struct {
        const char16_t* Name;
        Integer BitDepth;
        bool HasAlpha;
        TColor32 Pixel;  // of (1, 0)
    } const Cases[] = {
        {u"grey2.png", 4, false, 0xFF555555},    {u"grey4.png", 4, false, 0xFF333333},
        {u"grey8.png", 8, false, 0xFF808080},    {u"grey16.png", 16, false, 0xFF808080},
        {u"rgb16.png", 32, false, 0xFF404040},   {u"palette2.png", 4, false, 0xFF0000FF},
        {u"opaque.gif", 8, false, 0xFFFF0000},   {u"v5alpha.bmp", 32, true, 0x00445566},
        {u"argb4444.bmp", 32, true, 0x00FFFFFF}, {u"rgb565.bmp", 16, false, 0xFF000000},
        {u"rle8.bmp", 8, false, 0xFF00FF00},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        bool HasAlpha = !C.HasAlpha;
        Integer BitDepth = 0;
        auto B = LoadImageToBitmap32(Dir / C.Name, HasAlpha, BitDepth);
        ASSERT_FALSE(B->Empty());
        EXPECT_EQ(BitDepth, C.BitDepth);
        EXPECT_EQ(HasAlpha, C.HasAlpha);
        EXPECT_EQ(B->Pixel(1, 0), C.Pixel);
    }
}

TEST(HyFileUtils_Image, DamagedFilesBehaveAlikeOnEveryPath)
{
    // An animated GIF cut inside its second frame (the first is whole), and a
    // JPEG cut at two thirds: every path opens them, the JPEG's missing part
    // grey and reported as missing (the whole JPEG is not).
    TTempFolder Dir;
    const std::string Gif = ImageFixtures::MakeAnimatedGif(40, 30, 3, false);
    const size_t Second = Gif.find("\x21\xF9", Gif.find("\x21\xF9") + 2);
    ASSERT_NE(Second, std::string::npos);
    WriteBytes(Dir / u"cut.gif", Gif.substr(0, Second + 25));
    {
        auto B = Gradient(240, 180);
        SaveBitmap32ToFile(B.get(), Dir / u"whole.jpg", ifJpg, 9);
        const std::string Jpeg = FileBytes(Dir / u"whole.jpg");
        WriteBytes(Dir / u"cut.jpg", Jpeg.substr(0, Jpeg.size() * 2 / 3));
    }
    {
        bool HasAlpha;
        Integer BitDepth;
        TImageLoadStatus Status;
        EXPECT_FALSE(LoadImageToBitmap32(Dir / u"whole.jpg", HasAlpha, BitDepth, &Status)->Empty());
        EXPECT_EQ(Status.Result, ilrLoaded);
        EXPECT_FALSE(Status.Incomplete);
    }
    for (const char16_t* Name : {u"cut.gif", u"cut.jpg"}) {
        SCOPED_TRACE(UTF8Encode(Name));
        const bool IsJpeg = String(Name) == u"cut.jpg";
        const Integer W = IsJpeg ? 240 : 40, H = IsJpeg ? 180 : 30;
        // The gradient's blue is 0x40 everywhere; the GIF's first frame is red.
        auto IsTop = [&](TColor32 C) {
            return IsJpeg ? ((C & 0xFF) < 0x50 && ((C >> 16) & 0xFF) < 0x40) : C == 0xFFFF0000;
        };
        auto IsGrey = [](TColor32 C) {
            return ((C >> 16) & 0xFF) == ((C >> 8) & 0xFF) && ((C >> 8) & 0xFF) == (C & 0xFF) && (C & 0xFF) > 0x40 &&
                   (C & 0xFF) < 0xC0;
        };
        bool HasAlpha;
        Integer BitDepth;
        TImageLoadStatus Status;
        auto Whole = LoadImageToBitmap32(Dir / Name, HasAlpha, BitDepth, &Status);
        EXPECT_EQ(Status.Result, ilrLoaded);
        EXPECT_EQ(Status.Incomplete, IsJpeg);
        ASSERT_EQ(Whole->Width(), W);
        ASSERT_EQ(Whole->Height(), H);
        EXPECT_TRUE(IsTop(Whole->Pixel(5, 5)));
        if (IsJpeg) {
            EXPECT_TRUE(IsGrey(Whole->Pixel(120, 175)));
        }

        // The same from the bytes in memory, as the open command reads them.
        {
            TMemoryStream Bytes;
            Bytes.LoadFromFile(Dir / Name);
            TImageLoadStatus FromBytes;
            EXPECT_FALSE(LoadImageBytesToBitmap32(Bytes, HasAlpha, BitDepth, &FromBytes)->Empty());
            EXPECT_EQ(FromBytes.Incomplete, IsJpeg);
        }

        std::unique_ptr<TBitmap> Platform = LoadImageToBitmap(Dir / Name);
        ASSERT_EQ(Platform->Width(), W);
        EXPECT_TRUE(IsTop(static_cast<const uint32_t*>(Platform->ScanLine(5))[5]));

        for (bool FullLoad : {true, false}) {
            SCOPED_TRACE(FullLoad ? "full thumbnail" : "quick thumbnail");
            TBitmap32 Thumb;
            Integer OrigW = 0, OrigH = 0;
            TImageLoadStatus ThumbStatus;
            ASSERT_TRUE(LoadThumbnailFile(Dir / Name, &Thumb, 20, 20, FullLoad, OrigW, OrigH, &ThumbStatus));
            EXPECT_EQ(ThumbStatus.Incomplete, IsJpeg);
            EXPECT_EQ(OrigW, W);
            EXPECT_EQ(OrigH, H);
            EXPECT_TRUE(IsTop(Thumb.Pixel(1, 1)));
            if (IsJpeg) {
                EXPECT_TRUE(IsGrey(Thumb.Pixel(Thumb.Width() / 2, Thumb.Height() - 1)));
            }
        }
    }
}

TEST(HyFileUtils_Image, FailuresSayWhyAndHowLarge)
{
    TTempFolder Dir;
    const std::string Png = std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(100000) + Be32(100000) +
                            std::string("\x08\x06\0\0\0", 5) + Be32(0) + std::string(64, '\0');
    WriteBytes(Dir / u"huge.png", Png);
    WriteBytes(Dir / u"garbage.png", "this is not a picture at all");
    {
        auto B = NewBitmap32(30, 20, 0xFF808080);
        SaveBitmap32ToFile(B.get(), Dir / u"whole.png", ifPng, 0);
        const std::string Bytes = FileBytes(Dir / u"whole.png");
        WriteBytes(Dir / u"cut.png", Bytes.substr(0, Bytes.size() - 30));
        // A JPEG whose frame is of 12-bit samples: not damaged, but no
        // decoder here reads it.
        SaveBitmap32ToFile(B.get(), Dir / u"eight.jpg", ifJpg, 9);
        std::string Jpeg = FileBytes(Dir / u"eight.jpg");
        const size_t Sof = Jpeg.find("\xFF\xC0");
        ASSERT_NE(Sof, std::string::npos);
        Jpeg[Sof + 1] = '\xC1';
        Jpeg[Sof + 4] = 12;
        WriteBytes(Dir / u"twelve.jpg", Jpeg);
    }
    // A text that begins as a BMP does is damaged (its "size" is no header's),
    // and OS/2's 16-bit sides are held to the limit.
    const BmpKinds::TBytes Text = BmpKinds::TextBeginningBm(), Os2 = BmpKinds::Os2Claiming(65535, 65535);
    WriteBytes(Dir / u"notes.bmp", std::string(Text.begin(), Text.end()));
    WriteBytes(Dir / u"os2huge.bmp", std::string(Os2.begin(), Os2.end()));
    struct {
        const char16_t* Name;
        TImageLoadResult Result;
        Int64 W, H;
    } const Cases[] = {
        {u"missing.png", ilrMissing, 0, 0},
        {u"garbage.png", ilrUnsupported, 0, 0},
        {u"cut.png", ilrDamaged, 30, 20},
        {u"huge.png", ilrTooLarge, 100000, 100000},
        {u"twelve.jpg", ilrUnreadableKind, 30, 20},
        {u"notes.bmp", ilrDamaged, 0, 0},
        {u"os2huge.bmp", ilrTooLarge, 65535, 65535},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        bool HasAlpha;
        Integer BitDepth;
        TImageLoadStatus Status;
        EXPECT_TRUE(LoadImageToBitmap32(Dir / C.Name, HasAlpha, BitDepth, &Status)->Empty());
        EXPECT_EQ(BitDepth, -1);
        EXPECT_EQ(Status.Result, C.Result);
        EXPECT_EQ(Status.Width, C.W);
        EXPECT_EQ(Status.Height, C.H);
        Status = TImageLoadStatus{ilrLoaded, -1, -1};
        EXPECT_TRUE(LoadImageToBitmap(Dir / C.Name, &Status)->Empty());
        EXPECT_EQ(Status.Result, C.Result);
        for (bool FullLoad : {true, false}) {
            TBitmap32 Thumb;
            Integer W = -1, H = -1;
            Status = TImageLoadStatus{ilrLoaded, -1, -1};
            EXPECT_FALSE(LoadThumbnailFile(Dir / C.Name, &Thumb, 16, 16, FullLoad, W, H, &Status));
            EXPECT_EQ(W, 0);  // nothing decoded; the claimed size is in the status
            EXPECT_EQ(Status.Result, C.Result);
            EXPECT_EQ(Status.Width, C.W);
        }
    }
}

TEST(HyFileUtils_Image, PlatformBitmapIsOpaqueOverWhite)
{
    // Straight alpha (afDefined) over colours already composited over white:
    // the only consistent alpha is 255, so an alpha-aware paste target shows
    // what the gallery shows.
    TTempFolder Dir;
    auto Src = NewBitmap32(3, 1, 0xFF336699);
    Src->SetPixel(1, 0, 0x80FF0000);  // half-transparent red
    Src->SetPixel(2, 0, 0x00000000);  // fully transparent
    SaveBitmap32ToFile(Src.get(), Dir / u"a.png", ifPng, -1);
    std::unique_ptr<TBitmap> B = LoadImageToBitmap(Dir / u"a.png");
    ASSERT_EQ(B->Width(), 3);
    EXPECT_EQ(B->AlphaFormat(), afDefined);
    const auto* Row = static_cast<const uint32_t*>(B->ScanLine(0));
    EXPECT_EQ(Row[0], 0xFF336699u);
    EXPECT_EQ(Row[1], 0xFFFF7F7Fu);  // 255 * 128 + 255 * 127, and 255 * 127, over 255
    EXPECT_EQ(Row[2], 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// Thumbnails

TEST(HyFileUtils_Image, FitBitmapShrinksOnlyWhatIsLarger)
{
    auto Src = Gradient(400, 200);
    TBitmap32 Dst;
    EXPECT_TRUE(FitBitmap32(Src.get(), &Dst, 100, 100));
    EXPECT_EQ(Dst.Width(), 100);
    EXPECT_EQ(Dst.Height(), 50);
    auto Small = Gradient(50, 40);
    EXPECT_TRUE(FitBitmap32(Small.get(), &Dst, 100, 100));
    EXPECT_TRUE(Dst.SameContent(Small.get()));
}

// What other programs write besides the plain Windows BMP (OS/2's headers,
// 2 bits a pixel) opens on every road to the pixels it was written from: the
// open from the file and from its bytes, the clipboard's bitmap, both
// thumbnail paths, and the header the pattern's size check reads.
TEST(HyFileUtils_Image, Os2AndTwoBitBitmapsOpenOnEveryRoad)
{
    TTempFolder Dir;
    for (const BmpKinds::TKind& K : BmpKinds::All()) {
        SCOPED_TRACE(K.Name);
        const String File = Dir / String(UTF8Decode(K.FileName));
        WriteBytes(File, std::string(K.Bytes.begin(), K.Bytes.end()));
        auto PixelsOf = [&](TCustomBitmap32& B) {
            std::vector<uint32_t> P;
            for (Integer Y = 0; Y < B.Height(); ++Y)
                for (Integer X = 0; X < B.Width(); ++X) P.push_back(B.Pixel(X, Y));
            return P;
        };
        bool HasAlpha = true;
        Integer BitDepth = 0;
        TImageLoadStatus Status;
        auto B = LoadImageToBitmap32(File, HasAlpha, BitDepth, &Status);
        EXPECT_EQ(Status.Result, ilrLoaded);
        EXPECT_EQ(BitDepth, K.Depth);
        EXPECT_FALSE(HasAlpha);
        EXPECT_EQ(PixelsOf(*B), K.Pixels);

        TMemoryStream Bytes;
        Bytes.LoadFromFile(File);
        auto FromBytes = LoadImageBytesToBitmap32(Bytes, HasAlpha, BitDepth, &Status);
        EXPECT_EQ(Status.Result, ilrLoaded);
        EXPECT_EQ(PixelsOf(*FromBytes), K.Pixels);

        std::unique_ptr<TBitmap> Platform = LoadImageToBitmap(File);
        ASSERT_EQ(Platform->Width(), K.Width);
        ASSERT_EQ(Platform->Height(), K.Height);
        for (Integer Y = 0; Y < K.Height; ++Y)
            for (Integer X = 0; X < K.Width; ++X)
                EXPECT_EQ(static_cast<const uint32_t*>(Platform->ScanLine(Y))[X], K.Pixels[Y * K.Width + X]);

        for (bool FullLoad : {true, false}) {
            SCOPED_TRACE(FullLoad ? "full thumbnail" : "quick thumbnail");
            TBitmap32 Thumb;
            Integer W = 0, H = 0;
            ASSERT_TRUE(LoadThumbnailFile(File, &Thumb, 16, 16, FullLoad, W, H, &Status));
            EXPECT_EQ(W, K.Width);
            EXPECT_EQ(H, K.Height);
            EXPECT_EQ(PixelsOf(Thumb), K.Pixels);
        }

        TImageHeader Header;
        ASSERT_TRUE(ReadImageFileHeader(File, Header));
        EXPECT_EQ(Header.Format, ifBmp);
        EXPECT_EQ(Header.Width, K.Width);
        EXPECT_EQ(Header.Height, K.Height);
    }
}

// GDI+'s quick thumbnail, for what no signature names, is held to the
// picture limit as the open is: a metafile whose frame is 8000 x 5000 pixels
// gets none and says how large it is; one of 800 x 500 gets its thumbnail.
TEST(HyFileUtils_Image, TheQuickThumbnailRefusesWhatTheOpenRefuses)
{
    TTempFolder Dir;
    HDC Screen = GetDC(nullptr);
    const Integer Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    auto WriteEmf = [&](const String& Name, Integer W, Integer H) {
        const RECT Frame{0, 0, MulDiv(W, 2540, Dpi) - 1, MulDiv(H, 2540, Dpi) - 1};
        HDC Dc = CreateEnhMetaFileW(nullptr, reinterpret_cast<const wchar_t*>(Name.c_str()), &Frame, nullptr);
        const RECT Part{0, 0, W / 2, H};
        FillRect(Dc, &Part, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DeleteEnhMetaFile(CloseEnhMetaFile(Dc));
        return Name;
    };
    const struct {
        const char16_t* Name;
        Integer W, H;
        bool Opens;
    } Cases[] = {{u"small.emf", 800, 500, true}, {u"large.emf", 8000, 5000, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        const String File = WriteEmf(Dir / C.Name, C.W, C.H);
        TImageHeader Header;
        ASSERT_FALSE(ReadImageFileHeader(File, Header));  // no signature names it: GDI+'s road
        TBitmap32 Thumb;
        Integer W = -1, H = -1;
        TImageLoadStatus Status;
        const bool Made = LoadThumbnailFile(File, &Thumb, 160, 120, false, W, H, &Status);
        // The frame is kept in hundredths of a millimetre: its pixels within 1 %.
        EXPECT_NEAR(Status.Width, C.W, C.W / 100);
        EXPECT_NEAR(Status.Height, C.H, C.H / 100);
        if (C.Opens) {
            EXPECT_TRUE(Made);
            EXPECT_EQ(Status.Result, ilrLoaded);
            EXPECT_NEAR(W, C.W, C.W / 100);
            continue;
        }
        EXPECT_FALSE(Made);
        EXPECT_EQ(Status.Result, ilrTooLarge);
        EXPECT_EQ(W, 0);
        EXPECT_EQ(Thumb.Width(), 160);  // the white box of a file that cannot be read
    }
}

TEST(HyFileUtils_Image, ThumbnailsOnBothPaths)
{
    TTempFolder Dir;
    auto Src = NewBitmap32(400, 300, 0xFF2050A0);
    SaveBitmap32ToFile(Src.get(), Dir / u"big.png", ifPng, 0);
    for (bool FullLoad : {true, false}) {
        SCOPED_TRACE(FullLoad ? "full" : "quick");
        TBitmap32 Thumb;
        Integer W = 0, H = 0;
        EXPECT_TRUE(LoadThumbnailFile(Dir / u"big.png", &Thumb, 160, 120, FullLoad, W, H));
        EXPECT_EQ(W, 400);
        EXPECT_EQ(H, 300);
        EXPECT_EQ(Thumb.Width(), 160);
        EXPECT_EQ(Thumb.Height(), 120);
        TColor32 C = Thumb.Pixel(80, 60);
        EXPECT_NEAR(int((C >> 16) & 0xFF), 0x20, 2);
        EXPECT_NEAR(int((C >> 8) & 0xFF), 0x50, 2);
        EXPECT_NEAR(int(C & 0xFF), 0xA0, 2);
    }
}

TEST(HyFileUtils_Image, JpegThumbnailDecodedSmallMatchesTheWholeDecode)
{
    // A large JPEG's thumbnail comes from a reduced decode: the same size and
    // nearly the same pixels as shrinking the whole picture.
    TTempFolder Dir;
    {
        TBitmap B(800, 600);
        B.SetPixelFormat(pf24bit);
        B.Canvas()->Brush()->SetColor(0x20A040);
        B.Canvas()->FillRect(Rect(0, 0, 800, 600));
        B.Canvas()->Brush()->SetColor(0xF0F0F0);
        B.Canvas()->FillRect(Rect(0, 0, 400, 300));
        TJPEGImage J;
        J.Assign(&B);
        J.SaveToFile(Dir / u"large.jpg");
    }
    for (Integer Box : {60, 150, 399}) {
        SCOPED_TRACE(Box);
        TBitmap32 Thumb;
        Integer W = 0, H = 0;
        ASSERT_TRUE(LoadThumbnailFile(Dir / u"large.jpg", &Thumb, Box, Box, true, W, H));
        EXPECT_EQ(W, 800);
        EXPECT_EQ(H, 600);
        bool HasAlpha;
        Integer BitDepth;
        auto Whole = LoadImageToBitmap32(Dir / u"large.jpg", HasAlpha, BitDepth);
        TBitmap32 Expected;
        FitBitmap32(Whole.get(), &Expected, Box, Box);
        ASSERT_EQ(Thumb.Width(), Expected.Width());
        ASSERT_EQ(Thumb.Height(), Expected.Height());
        for (auto [X, Y] : {std::pair{Box / 8, Box / 8}, std::pair{Box - Box / 8, Box / 2}}) {
            TColor32 A = Thumb.Pixel(X, Y), B = Expected.Pixel(X, Y);
            for (Integer Shift : {0, 8, 16, 24}) EXPECT_NEAR(int((A >> Shift) & 0xFF), int((B >> Shift) & 0xFF), 6);
        }
    }
}

namespace {

// The plain road of a reduced JPEG thumbnail: the whole file in memory,
// decoded by libjpeg at 1/Denom of its size into BGRA, then shrunk to the box.
void ReducedThumbnailFromMemory(const std::vector<uint8_t>& Bytes, Integer Denom, Integer BoxW, Integer BoxH,
                                TBitmap32& Thumb)
{
    jpeg_decompress_struct Info;
    jpeg_error_mgr Err;
    Info.err = jpeg_std_error(&Err);
    Err.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Bytes.data(), static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGRA;
    Info.scale_num = 1;
    Info.scale_denom = static_cast<unsigned>(Denom);
    jpeg_start_decompress(&Info);
    TBitmap32 Reduced;
    Reduced.SetSize(static_cast<Integer>(Info.output_width), static_cast<Integer>(Info.output_height));
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = reinterpret_cast<JSAMPROW>(Reduced.GetRowPtr(static_cast<Integer>(Info.output_scanline)));
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    Integer W, H;
    FitSize(3200, 2400, BoxW, BoxH, W, H);
    if (Reduced.Width() == W && Reduced.Height() == H)
        Thumb.Assign(&Reduced);
    else
        ResizeBitmap(&Reduced, &Thumb, W, H);
}

}  // namespace

TEST(HyFileUtils_Image, JpegThumbnailReadInPiecesIsTheReducedDecodeOfTheWholeFile)
{
    // The thumbnail's reduced decode reads the file in pieces as it goes; its
    // pixels are those of the same decode from the whole file in memory, for
    // a file of many pieces and for one that ends early (the rest grey), with
    // its chroma subsampled and at full size (at an eighth both take the DC
    // codes' road, which leaves a cut file to libjpeg).
    TTempFolder Dir;
    SaveLargeJpeg(Dir / u"photo.jpg", 3200, 2400);
    SaveLargeJpeg(Dir / u"full.jpg", 3200, 2400, true);
    auto Read = [&](const char16_t* Name) {
        TFileStream F(Dir / Name, fmOpenRead);
        std::vector<uint8_t> Bytes(static_cast<size_t>(F.Size()));
        F.ReadBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        return Bytes;
    };
    auto Write = [&](const char16_t* Name, const std::vector<uint8_t>& Bytes) {
        TFileStream F(Dir / Name, fmCreate);
        F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    };
    auto CutOf = [](const std::vector<uint8_t>& Bytes) {
        return std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Bytes.size() * 3 / 5));
    };
    const std::vector<uint8_t> Whole = Read(u"photo.jpg"), Full = Read(u"full.jpg");
    ASSERT_GT(Whole.size(), size_t(2) * 64 * 1024);  // more than two of the reader's pieces
    const std::vector<uint8_t> Cut = CutOf(Whole), FullCut = CutOf(Full);
    Write(u"cut.jpg", Cut);
    Write(u"fullcut.jpg", FullCut);
    struct {
        const char16_t* Name;
        const std::vector<uint8_t>& Bytes;
        bool Incomplete;
    } const Files[] = {
        {u"photo.jpg", Whole, false}, {u"cut.jpg", Cut, true}, {u"full.jpg", Full, false}, {u"fullcut.jpg", FullCut, true}};
    // Boxes that decode at an eighth, a quarter and a half of the size.
    const std::pair<Integer, Integer> Boxes[] = {{100, 8}, {500, 4}, {1000, 2}};
    for (const auto& F : Files)
        for (auto [Box, Denom] : Boxes) {
            SCOPED_TRACE(UTF8Encode(F.Name) + " box " + std::to_string(Box));
            TBitmap32 Thumb;
            Integer W = 0, H = 0;
            TImageLoadStatus Status;
            ASSERT_TRUE(LoadThumbnailFile(Dir / F.Name, &Thumb, Box, Box, true, W, H, &Status));
            EXPECT_EQ(Status.Incomplete, F.Incomplete);
            TBitmap32 Expected;
            ReducedThumbnailFromMemory(F.Bytes, Denom, Box, Box, Expected);
            ASSERT_EQ(Thumb.Width(), Expected.Width());
            ASSERT_EQ(Thumb.Height(), Expected.Height());
            EXPECT_EQ(std::memcmp(Thumb.Bits(), Expected.Bits(), size_t(Thumb.Width()) * Thumb.Height() * 4), 0);
        }
}

TEST(HyFileUtils_Image, ThumbnailOfAMissingFile)
{
    TTempFolder Dir;
    for (bool FullLoad : {true, false}) {
        SCOPED_TRACE(FullLoad ? "full" : "quick");
        TBitmap32 Thumb;
        Integer W = -1, H = -1;
        EXPECT_FALSE(LoadThumbnailFile(Dir / u"gone.jpg", &Thumb, 120, 90, FullLoad, W, H));
        EXPECT_EQ(W, 0);
        EXPECT_EQ(H, 0);
        ASSERT_EQ(Thumb.Width(), 120);
        ASSERT_EQ(Thumb.Height(), 90);
        Integer Grey = 0, Other = 0;
        for (Integer I = 0; I < 120 * 90; ++I) {
            TColor32 P = Thumb.Bits()[I];
            Byte R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
            if (P == 0xFFFFFFFF) continue;
            if (R == G && G == B && R < 0xFF && (I / 120) >= 20) ++Grey;
            else ++Other;
        }
        EXPECT_EQ(Other, 0);
        if (FullLoad) {
            EXPECT_GT(Grey, 20);  // the name, in grey, from y = 22 down
        } else {
            EXPECT_EQ(Grey, 0);  // a plain white box
        }
    }
}

// ---------------------------------------------------------------------------
// Writers

TEST(HyFileUtils_Image, PngWithAndWithoutAlpha)
{
    TTempFolder Dir;
    auto B = NewBitmap32(3, 2, 0xFF102030);
    B->SetPixel(1, 0, 0x00123456);  // fully transparent, with a colour
    B->SetPixel(2, 1, 0x80654321);
    SaveBitmap32ToFile(B.get(), Dir / u"flat.png", ifPng, 0);
    SaveBitmap32ToFile(B.get(), Dir / u"alpha.png", ifPng, -1);
    EXPECT_EQ(FileBytes(Dir / u"flat.png")[25], char(COLOR_RGB));  // the colour type of IHDR
    EXPECT_EQ(FileBytes(Dir / u"alpha.png")[25], char(COLOR_RGBALPHA));

    TPngImage Flat, Alpha;
    Flat.LoadFromFile(Dir / u"flat.png");
    Alpha.LoadFromFile(Dir / u"alpha.png");
    EXPECT_EQ(Flat.ColorType(), COLOR_RGB);
    ASSERT_EQ(Alpha.ColorType(), COLOR_RGBALPHA);
    EXPECT_EQ(Alpha.AlphaScanline(0)[1], 0);
    EXPECT_EQ(Alpha.AlphaScanline(1)[2], 0x80);
    EXPECT_EQ(Alpha.AlphaScanline(1)[0], 0xFF);
    const uint8_t* Row = Alpha.Scanline(0);
    EXPECT_EQ(Row[3], 0x56);  // blue, green, red of the transparent pixel unchanged
    EXPECT_EQ(Row[4], 0x34);
    EXPECT_EQ(Row[5], 0x12);
    // Without alpha the transparent pixel is what shows through it: white.
    EXPECT_EQ(Flat.Scanline(0)[4], 0xFF);
}

// Every writer without alpha lays the picture over white: the colour under a
// transparent pixel (here red, as a picture drawn over nothing may hold) is
// not what the file shows.
TEST(HyFileUtils_Image, WritersWithoutAlphaLayTransparentPixelsOverWhite)
{
    TTempFolder Dir;
    constexpr Integer W = 32, H = 32;
    auto B = NewBitmap32(W, H, 0xFF2050A0);
    B->FillRect(16, 0, W, H, 0x00FF0000);  // transparent, red beneath
    B->FillRect(0, 16, 16, H, 0x80000000);  // half-transparent black
    struct Case {
        const char16_t* Name;
        TImageFormat Format;
        Integer Param;
        int Tolerance;  // per channel
    };
    const Case Cases[] = {{u"flat.png", ifPng, 0, 0},
                          {u"d24.bmp", ifBmp, 24, 0},
                          {u"d16.bmp", ifBmp, 16, 8},
                          {u"d8.bmp", ifBmp, 8, 24},
                          {u"q9.jpg", ifJpg, 9, 6}};
    struct Spot {
        Integer X, Y;
        TColor32 Want;
    };
    // 0x80 over white: (0 * 128 + 255 * 127) / 255 rounded is 127.
    const Spot Spots[] = {{8, 8, 0xFF2050A0}, {24, 8, 0xFFFFFFFF}, {24, 24, 0xFFFFFFFF}, {8, 24, 0xFF7F7F7F}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        SaveBitmap32ToFile(B.get(), Dir / C.Name, C.Format, C.Param);
        bool HasAlpha = true;
        Integer Depth = 0;
        std::unique_ptr<TBitmap32> Back = LoadImageToBitmap32(Dir / C.Name, HasAlpha, Depth);
        ASSERT_EQ(Back->Width(), W);
        EXPECT_FALSE(HasAlpha);
        for (const Spot& S : Spots) {
            const TColor32 Got = Back->Pixel(S.X, S.Y);
            EXPECT_EQ(Got >> 24, 0xFFu) << S.X << "," << S.Y;
            for (int Shift : {0, 8, 16})
                EXPECT_NEAR(int((Got >> Shift) & 0xFF), int((S.Want >> Shift) & 0xFF), C.Tolerance)
                    << S.X << "," << S.Y << " channel at bit " << Shift;
        }
    }
}

// Large enough for the writer to compress the rows in several slices and
// join them; every pixel comes back through GDI+ and through libpng.
TEST(HyFileUtils_Image, PngFromTheWriterDecodesToTheSamePixelsElsewhere)
{
    TTempFolder Dir;
    constexpr Integer W = 1200, H = 700;
    auto B = NewBitmap32(W, H, 0);
    uint32_t Seed = 12345;
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            Seed = Seed * 1664525u + 1013904223u;
            const TColor32 Noise = Seed >> 8, Smooth = TColor32(X * 255 / W) << 16 | TColor32(Y * 255 / H) << 8 | 0x40;
            const TColor32 A = (X / 50 + Y / 50) % 3 == 0 ? 0xFF : (X ^ Y) & 0xFF;
            B->SetPixel(X, Y, A << 24 | ((Y / 20) % 2 ? Noise & 0xFFFFFF : Smooth));
        }
    for (Integer Param : {0, -1}) {
        SCOPED_TRACE(Param);
        const bool WithAlpha = Param == -1;
        const String Name = Dir / (WithAlpha ? u"alpha.png" : u"flat.png");
        SaveBitmap32ToFile(B.get(), Name, ifPng, Param);
        bool HasAlpha = false;
        Integer Depth = 0;
        auto Gdiplus = GPBitmapToBitmap32(TGPBitmap::FromFile(Name), HasAlpha, Depth);
        TPngImage Png;
        Png.LoadFromFile(Name);
        ASSERT_EQ(W, Gdiplus->Width());
        ASSERT_EQ(H, Gdiplus->Height());
        ASSERT_EQ(W, Png.Width());
        Integer Wrong = 0;
        for (Integer Y = 0; Y < H; ++Y) {
            const uint8_t* Rgb = Png.Scanline(Y);
            const uint8_t* Alpha = Png.AlphaScanline(Y);
            for (Integer X = 0; X < W; ++X) {
                const TColor32 Want = WithAlpha ? B->Pixel(X, Y) : OverWhite(B->Pixel(X, Y));
                const TColor32 FromPng = TColor32(Alpha ? Alpha[X] : 0xFF) << 24 | TColor32(Rgb[3 * X + 2]) << 16 |
                                         TColor32(Rgb[3 * X + 1]) << 8 | Rgb[3 * X];
                // GDI+ need not keep the colour of a fully transparent pixel.
                const TColor32 FromGdiplus = Gdiplus->Pixel(X, Y);
                const bool GdiplusRight = FromGdiplus == Want || (Want >> 24 == 0 && FromGdiplus >> 24 == 0);
                Wrong += (FromPng != Want) + !GdiplusRight;
            }
        }
        EXPECT_EQ(0, Wrong);
    }
}

TEST(HyFileUtils_Image, LargeJpegsAreOneThreadsBytesBothWays)
{
    // A noisy 2000 x 1600 picture: its file (over 1 MB, encoded in stripes)
    // is the bytes libjpeg makes in memory with the writer's settings and the
    // restart interval the file declares, and opening it (its pages brought in on other threads while
    // one decodes) gives the pixels a plain decode gives.
    const Integer W = 2000, H = 1600;
    TBitmap32 Picture;
    Picture.SetSize(W, H);
    uint32_t Seed = 5;
    for (Integer I = 0; I < W * H; ++I) {
        Seed = Seed * 1103515245u + 12345u;
        Picture.Bits()[I] = 0xFF000000u | (Seed >> 8);
    }
    TTempFolder Dir;
    const String Name = Dir / u"large.jpg";
    SaveBitmap32ToFile(&Picture, Name, ifJpg, 10);

    // Encoded in stripes with a restart marker between them: one
    // compression's bytes with that restart interval (whole MCU rows).
    const std::string File = FileBytes(Name);
    const unsigned Interval = DeclaredRestartInterval(File);
    ASSERT_GT(Interval, 0u);
    EXPECT_EQ(Interval % ((W + 15) / 16), 0u);
    const std::string Expected = OneCompression(Picture, 100, Interval);
    ASSERT_GT(File.size(), size_t(1) << 20);
    ASSERT_EQ(File.size(), Expected.size());
    ASSERT_TRUE(File == Expected);
    const std::vector<TColor32> Plain = PlainDecode(File);
    EXPECT_TRUE(Plain == PlainDecode(OneCompression(Picture, 100, 0)));

    TMemoryStream Bytes;
    Bytes.WriteBuffer(File.data(), static_cast<Integer>(File.size()));
    bool HasAlpha;
    Integer BitDepth;
    for (bool FromMemory : {false, true}) {
        SCOPED_TRACE(FromMemory ? "from memory" : "from the file");
        auto Opened = FromMemory ? LoadImageBytesToBitmap32(Bytes, HasAlpha, BitDepth)
                                 : LoadImageToBitmap32(Name, HasAlpha, BitDepth);
        ASSERT_EQ(Opened->Width(), W);
        ASSERT_EQ(Opened->Height(), H);
        EXPECT_EQ(std::memcmp(Opened->Bits(), Plain.data(), Plain.size() * 4), 0);
    }
}

TEST(HyFileUtils_Image, JpegStripesAreOneCompressionWithRestartMarkers)
{
    // Pictures of every kind of edge (the last MCU row and column full or
    // not, one MCU, one pixel) cut into stripes of 1, 2 or 3 MCU rows: each
    // the bytes of one compression with a restart marker every stripe, and
    // the pixels of one compression without restart markers. A stripe as
    // tall as the picture or taller is one compression without markers.
    const struct {
        Integer W, H;
    } Sizes[] = {{1, 1}, {15, 17}, {33, 8}, {16, 16}, {17, 33}, {48, 32}, {99, 47}, {250, 161}};
    for (const auto& Size : Sizes)
        for (Integer Quality : {10, 50, 90, 100})
            for (Integer Stripe : {1, 2, 3}) {
                SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " q" + std::to_string(Quality) +
                             " stripe " + std::to_string(Stripe));
                auto B = PhotoLike(Size.W, Size.H);
                const std::string Ours = [&] {
                    const std::vector<uint8_t> V = EncodeJpegBytes(B.get(), Quality, Stripe);
                    return std::string(V.begin(), V.end());
                }();
                const unsigned McusPerRow = unsigned(Size.W + 15) / 16;
                const bool Cut = Stripe * 16 < Size.H;
                ASSERT_TRUE(Ours == OneCompression(*B, Quality, Cut ? unsigned(Stripe) * McusPerRow : 0));
                EXPECT_TRUE(PlainDecode(Ours) == PlainDecode(OneCompression(*B, Quality, 0)));
            }

    // A 2000 x 1500 photo: the writer's own stripes, the same bytes on one
    // thread as on all, in the file as in memory; a small picture keeps the
    // one compression without markers it always had.
    auto Photo = PhotoLike(2000, 1500);
    const std::vector<uint8_t> All = EncodeJpegBytes(Photo.get(), 90);
    SetPassThreadLimit(1);
    const std::vector<uint8_t> One = EncodeJpegBytes(Photo.get(), 90);
    SetPassThreadLimit(0);
    EXPECT_TRUE(All == One);
    const std::string Bytes(All.begin(), All.end());
    const unsigned Interval = DeclaredRestartInterval(Bytes);
    ASSERT_GT(Interval, 0u);
    EXPECT_EQ(Interval % 125, 0u);
    EXPECT_TRUE(Bytes == OneCompression(*Photo, 90, Interval));
    EXPECT_TRUE(PlainDecode(Bytes) == PlainDecode(OneCompression(*Photo, 90, 0)));
    TTempFolder Dir;
    SaveBitmap32ToFile(Photo.get(), Dir / u"photo.jpg", ifJpg, 9);
    EXPECT_TRUE(FileBytes(Dir / u"photo.jpg") == Bytes);
    auto Small = PhotoLike(1000, 1000);
    const std::vector<uint8_t> SmallBytes = EncodeJpegBytes(Small.get(), 90);
    EXPECT_TRUE(std::string(SmallBytes.begin(), SmallBytes.end()) == OneCompression(*Small, 90, 0));

    // A disk that fills in the middle of the stripes (a stripe written from
    // a pass thread fails, or on one thread while the stripes are being
    // compressed): the save fails and the old file stays whole.
    for (size_t Threads : {0, 1})
        for (Int64 Limit : {Int64(0), Int64(100000), Int64(Bytes.size() - 10)}) {
            SCOPED_TRACE(std::to_string(Threads) + " threads, " + std::to_string(Limit));
            SetPassThreadLimit(Threads);
            TScopedSaveFault Fault(Limit);
            EXPECT_THROW(SaveBitmap32ToFile(Photo.get(), Dir / u"photo.jpg", ifJpg, 9), EWriteError);
            SetPassThreadLimit(0);
            EXPECT_TRUE(FileBytes(Dir / u"photo.jpg") == Bytes);
            TSearchRec R;
            EXPECT_NE(FindFirst(Dir / u"~*", faAnyFile, R), 0);
            FindClose(R);
        }
}

namespace {

// Photo-like pixels with alpha in some rows: whole rows transparent, rows of
// mixed alpha, rows with one pixel not opaque at either end, and opaque rows
// between them.
std::unique_ptr<TBitmap32> PhotoWithAlphaRows(Integer W, Integer H)
{
    auto B = PhotoLike(W, H);
    for (Integer Y = 0; Y < H; ++Y) {
        TColor32* Row = B->GetRowPtr(Y);
        for (Integer X = 0; X < W; ++X) {
            TColor32 A = 0xFF;
            if (Y % 11 == 0)
                A = 0;
            else if (Y % 7 == 3)
                A = TColor32(X * 37 + Y) & 0xFF;
            else if ((Y % 13 == 5 && X == W - 1) || (Y % 13 == 9 && X == 0))
                A = 0x80;
            Row[X] = (Row[X] & 0xFFFFFF) | A << 24;
        }
    }
    return B;
}

// FNV-1a of a file's bytes.
uint64_t Fnv1a(const uint8_t* P, size_t Size)
{
    uint64_t H = 14695981039346656037ull;
    for (size_t I = 0; I < Size; ++I) H = (H ^ P[I]) * 1099511628211ull;
    return H;
}

}  // namespace

TEST(HyFileUtils_Image, JpegWriterKeepsItsBytes)
{
    // The writer's bytes for pictures of every kind of edge, at several
    // qualities, in stripes of its own choosing (0) or of 1, 2 or 3 MCU rows:
    // sizes just over and at a megapixel, wide and tall ones whose last stripe
    // is short, rows with and without alpha on either side of a stripe's
    // edge. The sizes and hashes are those of the files the writer has
    // always made, so a faster encoder must make the same files; each is
    // also libjpeg's one compression of the pixels laid over white with the
    // restart interval the file declares.
    struct Case {
        Integer W, H;
        bool Alpha;
        Integer Quality, Stripe;
        size_t Size;
        uint64_t Hash;
    };
    const Case Cases[] = {
        {1, 1, false, 90, 0, 633, 0xb098746f34e8e6e3ull},
        {15, 17, true, 50, 1, 714, 0xbbb43f1eb98eef37ull},
        {99, 47, true, 90, 2, 3456, 0x89968cba6d6cc51cull},
        {250, 161, true, 100, 3, 51904, 0x17fbc567779a6463ull},
        {250, 161, false, 10, 0, 1401, 0xd58447556aeffd72ull},
        {1024, 1024, true, 90, 0, 552858, 0x447b6707732d5751ull},
        {1025, 1024, false, 90, 0, 239890, 0x4b451fd631b1d37full},
        {1025, 1024, true, 75, 0, 337993, 0x6cb78c5c168ba44full},
        {6000, 200, false, 90, 0, 285262, 0xaff0e9041c3ef33eull},
        {6000, 200, true, 30, 0, 205734, 0xcb851d518ef8b65eull},
        {300, 4000, true, 90, 0, 646379, 0xf2fcc3e670dd27adull},
        {2000, 1500, true, 100, 0, 3663658, 0x23c859d894067047ull},
        {64, 640, true, 90, 1, 23204, 0xfebad64454e284d7ull},
    };
    for (const Case& C : Cases) {
        const std::string Name = std::to_string(C.W) + "x" + std::to_string(C.H) + (C.Alpha ? " alpha" : "") + " q" +
                                 std::to_string(C.Quality) + " stripe " + std::to_string(C.Stripe);
        SCOPED_TRACE(Name);
        auto B = C.Alpha ? PhotoWithAlphaRows(C.W, C.H) : PhotoLike(C.W, C.H);
        // On one thread (one run of stripes), on three and on all (runs
        // whose restart markers are renumbered when joined).
        std::vector<uint8_t> Ours;
        for (size_t Threads : {1, 3, 0}) {
            SCOPED_TRACE(Threads);
            SetPassThreadLimit(Threads);
            const std::vector<uint8_t> Bytes = EncodeJpegBytes(B.get(), C.Quality, C.Stripe);
            SetPassThreadLimit(0);
            if (Ours.empty()) Ours = Bytes;
            EXPECT_TRUE(Bytes == Ours);
        }
        const uint64_t Hash = Fnv1a(Ours.data(), Ours.size());
        EXPECT_EQ(Ours.size(), C.Size);
        EXPECT_EQ(Hash, C.Hash);
        for (Integer Y = 0; Y < C.H; ++Y)
            for (Integer X = 0; X < C.W; ++X) B->GetRowPtr(Y)[X] = OverWhite(B->GetRowPtr(Y)[X]);
        const std::string Bytes(Ours.begin(), Ours.end());
        EXPECT_TRUE(Bytes == OneCompression(*B, C.Quality, DeclaredRestartInterval(Bytes)));
    }

    // One translucent pixel a row, at every place of a row (each lane of the
    // steps of the opacity check and the pixels after the last step): every
    // such row is laid over white, as its one pixel asks.
    {
        auto B = PhotoLike(37, 74);
        for (Integer Y = 0; Y < 74; ++Y) {
            TColor32& P = B->GetRowPtr(Y)[Y % 37];
            P = (P & 0x00FFFFFF) | 0x80000000u;
        }
        const std::vector<uint8_t> Ours = EncodeJpegBytes(B.get(), 90);
        for (Integer Y = 0; Y < 74; ++Y)
            for (Integer X = 0; X < 37; ++X) B->GetRowPtr(Y)[X] = OverWhite(B->GetRowPtr(Y)[X]);
        const std::string Bytes(Ours.begin(), Ours.end());
        EXPECT_TRUE(Bytes == OneCompression(*B, 90, DeclaredRestartInterval(Bytes)));
    }

    // The measurement's road: 24-bit rows of a platform bitmap.
    TBitmap Rgb(1200, 1000);
    Rgb.SetPixelFormat(pf24bit);
    auto Photo = PhotoLike(1200, 1000);
    for (Integer Y = 0; Y < 1000; ++Y)
        for (Integer X = 0; X < 1200; ++X)
            std::memcpy(static_cast<uint8_t*>(Rgb.ScanLine(Y)) + 3 * X, &Photo->GetRowPtr(Y)[X], 3);
    IStream* S = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &S), S_OK);
    EXPECT_TRUE(EncodeBitmapToStream(&Rgb, 90, S));
    HGLOBAL Memory = nullptr;
    GetHGlobalFromStream(S, &Memory);
    STATSTG Stat{};
    S->Stat(&Stat, STATFLAG_NONAME);
    const size_t Size = static_cast<size_t>(Stat.cbSize.QuadPart);
    const uint64_t Hash = Fnv1a(static_cast<const uint8_t*>(GlobalLock(Memory)), Size);
    GlobalUnlock(Memory);
    S->Release();
    EXPECT_EQ(Size, size_t(271916));
    EXPECT_EQ(Hash, 0x67355b275303e10bull);
}

TEST(HyFileUtils_Image, JpegAtQualitySteps)
{
    TTempFolder Dir;
    auto B = Gradient(64, 48);
    SaveBitmap32ToFile(B.get(), Dir / u"q8.jpg", ifJpg, 8);
    SaveBitmap32ToFile(B.get(), Dir / u"q3.jpg", ifJpg, 3);

    // Param 8 is quality 80: the same bytes as the JPEG class at 80.
    TBitmap Rgb(64, 48);
    Rgb.SetPixelFormat(pf24bit);
    for (Integer Y = 0; Y < 48; ++Y)
        for (Integer X = 0; X < 64; ++X) {
            uint8_t* P = static_cast<uint8_t*>(Rgb.ScanLine(Y)) + 3 * X;
            TColor32 C = B->Pixel(X, Y);
            P[0] = C & 0xFF, P[1] = (C >> 8) & 0xFF, P[2] = (C >> 16) & 0xFF;
        }
    TJPEGImage J;
    J.Assign(&Rgb);
    J.SetCompressionQuality(80);
    TMemoryStream Expected;
    J.SaveToStream(&Expected);
    std::string Q8 = FileBytes(Dir / u"q8.jpg");
    ASSERT_EQ(Q8.size(), static_cast<size_t>(Expected.Size()));
    EXPECT_EQ(std::memcmp(Q8.data(), Expected.Memory(), Q8.size()), 0);
    EXPECT_LT(FileBytes(Dir / u"q3.jpg").size(), Q8.size());

    bool HasAlpha;
    Integer BitDepth;
    EXPECT_EQ(LoadImageToBitmap32(Dir / u"q8.jpg", HasAlpha, BitDepth)->Width(), 64);
}

TEST(HyFileUtils_Image, BmpAtEveryDepth)
{
    TTempFolder Dir;
    auto B = Gradient(9, 5);
    struct {
        Integer Param;
        uint16_t BitCount;
        uint32_t Compression;
    } const Cases[] = {{1, 1, 0}, {4, 4, 0}, {8, 8, 0}, {16, 16, 3}, {24, 24, 0}, {32, 32, 0}, {0, 32, 0}, {15, 32, 0}};
    for (const auto& C : Cases) {
        String Name = Dir / (u"d" + IntToStr(C.Param) + u".bmp");
        SaveBitmap32ToFile(B.get(), Name, ifBmp, C.Param);
        std::string S = FileBytes(Name);
        ASSERT_GE(S.size(), 54u) << C.Param;
        EXPECT_EQ(S.substr(0, 2), "BM");
        uint16_t BitCount;
        uint32_t Compression;
        int32_t Width, Height;
        std::memcpy(&Width, S.data() + 18, 4);
        std::memcpy(&Height, S.data() + 22, 4);
        std::memcpy(&BitCount, S.data() + 28, 2);
        std::memcpy(&Compression, S.data() + 30, 4);
        EXPECT_EQ(Width, 9) << C.Param;
        EXPECT_EQ(std::abs(Height), 5) << C.Param;
        EXPECT_EQ(BitCount, C.BitCount) << C.Param;
        EXPECT_EQ(Compression, C.Compression) << C.Param;
        bool HasAlpha;
        Integer BitDepth;
        EXPECT_EQ(LoadImageToBitmap32(Name, HasAlpha, BitDepth)->Width(), 9) << C.Param;
    }
}

TEST(HyFileUtils_Image, GifTransparencyOnlyWhereThePictureHasIt)
{
    TTempFolder Dir;
    // Opaque: no graphic control extension at all.
    auto Opaque = Gradient(20, 10);
    SaveBitmap32ToFile(Opaque.get(), Dir / u"opaque.gif", ifGif, 0);
    TGIFImage G;
    G.LoadFromFile(Dir / u"opaque.gif");
    ASSERT_EQ(G.Images().size(), 1u);
    EXPECT_EQ(G.Images()[0]->GraphicControlExtension(), nullptr);
    EXPECT_FALSE(G.Transparent());
}

TEST(HyFileUtils_Image, GifWithAllIndexesInUseKeepsOpaquePixelsOpaque)
{
    // 512 distinct opaque colours fill all 256 palette indexes; one pixel of
    // alpha 31 (below the threshold 32) must not take any opaque pixel along.
    auto B = NewBitmap32(32, 17, 0);
    for (Integer I = 0; I < 32 * 16; ++I)
        B->Bits()[I] = 0xFF000000u | TColor32((I * 37) % 256) << 16 | TColor32((I * 11) % 256) << 8 | TColor32(I % 256);
    for (Integer X = 0; X < 32; ++X) B->SetPixel(X, 16, X == 3 ? 0x1F000000u : 0x20FFFFFFu);  // alpha 31, then 32
    std::unique_ptr<TGIFImage> Gif = MakeGifImage(B.get(), 32, 0xFFFFFF);
    ASSERT_EQ(Gif->Images().size(), 1u);
    TGIFFrame* F = Gif->Images()[0].get();
    TGIFGraphicControlExtension* Control = F->GraphicControlExtension();
    ASSERT_NE(Control, nullptr);
    EXPECT_TRUE(Control->Transparent());
    const Byte Index = Control->TransparentColorIndex();
    EXPECT_EQ(Index, 255);  // reduced to 255 colours, the last index left free
    Integer Transparent = 0;
    for (Integer I = 0; I < 32 * 17; ++I)
        if (F->Data()[I] == Index) ++Transparent;
    EXPECT_EQ(Transparent, 1);
    EXPECT_EQ(F->Data()[16 * 32 + 3], Index);
    EXPECT_EQ(F->ActiveColorMap()->Colors(Index), 0xFFFFFF);
}

TEST(HyFileUtils_Image, FailedWritesLeaveTheOldFile)
{
    TTempFolder Dir;
    const String Name = Dir / u"keep.jpg";
    WriteBytes(Name, "the old picture");
    TBitmap32 Empty;
    EXPECT_ANY_THROW(SaveBitmap32ToFile(&Empty, Name, ifJpg, 8));  // nothing to compress
    EXPECT_ANY_THROW(SaveBitmap32ToFile(&Empty, Name, ifPng, 0));
    EXPECT_ANY_THROW(SaveBitmap32ToFile(&Empty, Name, ifGif, 0));
    EXPECT_EQ(FileBytes(Name), "the old picture");

    // A target that cannot be replaced: another program holds it open without
    // letting it go. (Read-only attributes and folders would do on Windows,
    // but not under Wine run as root, where they restrict nothing.)
    auto B = Gradient(8, 8);
    HANDLE Holder = CreateFileW(WStr(Name), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
    for (TImageFormat F : {ifBmp, ifPng, ifJpg, ifGif}) EXPECT_ANY_THROW(SaveBitmap32ToFile(B.get(), Name, F, 8));
    CloseHandle(Holder);
    EXPECT_EQ(FileBytes(Name), "the old picture");
    TSearchRec R;
    EXPECT_NE(FindFirst(Dir / u"~*", faAnyFile, R), 0);  // no temporary file left behind
    FindClose(R);

    // A folder that does not exist.
    EXPECT_ANY_THROW(SaveBitmap32ToFile(B.get(), Dir / u"no such folder\\x.png", ifPng, 0));
    // Other kinds write nothing.
    SaveBitmap32ToFile(B.get(), Dir / u"x.tif", ifTiff, 0);
    EXPECT_FALSE(FileExists(Dir / u"x.tif"));
}

// ---------------------------------------------------------------------------
// JPEG size measurement

TEST(HyFileUtils_Image, MeasuredJpegSizeIsTheFileSize)
{
    TTempFolder Dir;
    auto B = Gradient(120, 80);
    TBitmap Rgb(120, 80);
    Rgb.SetPixelFormat(pf24bit);
    for (Integer Y = 0; Y < 80; ++Y)
        for (Integer X = 0; X < 120; ++X) {
            uint8_t* P = static_cast<uint8_t*>(Rgb.ScanLine(Y)) + 3 * X;
            TColor32 C = B->Pixel(X, Y);
            P[0] = C & 0xFF, P[1] = (C >> 8) & 0xFF, P[2] = (C >> 16) & 0xFF;
        }
    auto Measure = [&](Integer Quality) -> Int64 {
        IStream* S = nullptr;
        EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &S), S_OK);
        EXPECT_TRUE(EncodeBitmapToStream(&Rgb, Quality, S));
        STATSTG Stat{};
        S->Stat(&Stat, STATFLAG_NONAME);
        S->Release();
        return static_cast<Int64>(Stat.cbSize.QuadPart);
    };
    for (Integer Step : {1, 5, 8, 10}) {
        String Name = Dir / (u"q" + IntToStr(Step) + u".jpg");
        SaveBitmap32ToFile(B.get(), Name, ifJpg, Step);
        EXPECT_EQ(Measure(Step * 10), static_cast<Int64>(FileBytes(Name).size())) << Step;
    }
    EXPECT_LT(Measure(10), Measure(100));  // the quality counts

    // Failures are answered with false.
    IStream* ReadOnly = nullptr;
    WriteBytes(Dir / u"ro.bin", "x");
    ASSERT_EQ(SHCreateStreamOnFileW(WStr(Dir / u"ro.bin"), STGM_READ, &ReadOnly), S_OK);
    EXPECT_FALSE(EncodeBitmapToStream(&Rgb, 80, ReadOnly));
    ReadOnly->Release();
    TBitmap Empty;
    IStream* S = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &S);
    EXPECT_FALSE(EncodeBitmapToStream(&Empty, 80, S));
    EXPECT_FALSE(EncodeBitmapToStream(nullptr, 80, S));
    S->Release();
}
