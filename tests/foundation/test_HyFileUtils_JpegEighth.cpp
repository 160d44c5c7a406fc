// The thumbnails' JPEG decode at an eighth from the DC codes: the plain files
// it takes give libjpeg's pixels to the byte, read in pieces of any size;
// every other kind is left to libjpeg; damaged or cut data is never taken
// for a picture libjpeg would not give. Fixtures are made here with libjpeg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JpegEighthCheck.h"

using namespace JpegEighthCheck;

namespace {

struct TJpegSpec {
    const char* Name;
    int Width, Height;
    int Components = 3;          // 1 grey, 3 colour, 4 CMYK
    int H = 1, V = 1;            // the luma's sampling; the chroma's is 1 x 1
    bool ChromaAlike = false;    // every component sampled H x V, as the luma
    int Quality = 90;
    unsigned Restart = 0;        // MCUs between restart markers
    bool Optimize = false;       // tables made for the picture (longer codes)
    bool Progressive = false;
    bool Arithmetic = false;
    bool Adobe = false;          // an Adobe marker (a colour transform named)
    bool Rgb = false;            // stored as RGB, not YCbCr
};

// A picture with smooth gradients and a little grain, as a JPEG file.
std::vector<uint8_t> MakeJpeg(const TJpegSpec& S)
{
    jpeg_compress_struct Info;
    jpeg_error_mgr Err;
    Info.err = jpeg_std_error(&Err);
    jpeg_create_compress(&Info);
    unsigned char* Out = nullptr;
    unsigned long OutSize = 0;
    jpeg_mem_dest(&Info, &Out, &OutSize);
    Info.image_width = static_cast<JDIMENSION>(S.Width);
    Info.image_height = static_cast<JDIMENSION>(S.Height);
    Info.input_components = S.Components;
    Info.in_color_space = S.Components == 1 ? JCS_GRAYSCALE : S.Components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, S.Quality, TRUE);
    if (S.Rgb) jpeg_set_colorspace(&Info, JCS_RGB);
    Info.comp_info[0].h_samp_factor = S.H;
    Info.comp_info[0].v_samp_factor = S.V;
    for (int C = 1; C < Info.num_components; ++C) {
        Info.comp_info[C].h_samp_factor = S.ChromaAlike ? S.H : 1;
        Info.comp_info[C].v_samp_factor = S.ChromaAlike ? S.V : 1;
    }
    Info.restart_interval = S.Restart;
    Info.optimize_coding = S.Optimize;
    Info.arith_code = S.Arithmetic;
    Info.write_Adobe_marker = S.Adobe;
    if (S.Progressive) jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);
    std::vector<uint8_t> Row(size_t(S.Width) * S.Components);
    uint32_t Seed = 7;
    while (Info.next_scanline < Info.image_height) {
        const int Y = static_cast<int>(Info.next_scanline);
        for (int X = 0; X < S.Width; ++X)
            for (int C = 0; C < S.Components; ++C) {
                Seed = Seed * 1103515245u + 12345u;
                const int Base = C == 0 ? X * 255 / S.Width : C == 1 ? Y * 255 / S.Height : 128 + ((X ^ Y) & 63);
                Row[size_t(X) * S.Components + C] = static_cast<uint8_t>(std::clamp(Base + int(Seed >> 28) - 8, 0, 255));
            }
        JSAMPROW R = Row.data();
        jpeg_write_scanlines(&Info, &R, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    std::vector<uint8_t> Bytes(Out, Out + OutSize);
    std::free(Out);
    return Bytes;
}

}  // namespace

TEST(JpegEighth, PlainFilesGiveLibjpegsPixelsReadInAnyPieces)
{
    const TJpegSpec Specs[] = {
        {"colour", 37, 29},
        {"one block", 8, 8},
        {"one pixel", 1, 1},
        {"grey", 50, 21, 1},
        {"grey sampled 2 x 2", 50, 21, 1, 2, 2},
        {"every component 2 x 1", 45, 33, 3, 2, 1, true},
        {"every component 1 x 3", 45, 33, 3, 1, 3, true},
        {"restart every MCU", 40, 24, 3, 1, 1, false, 90, 1},
        {"restart every 7 MCUs", 123, 77, 3, 2, 1, true, 90, 7},
        {"own tables, long codes", 96, 64, 3, 1, 1, false, 100, 0, true},
        {"low quality", 64, 48, 3, 1, 1, false, 10},
        {"larger than the buffer", 640, 480, 3, 1, 1, false, 95},
        // Cameras' chroma: sides that are no multiple of the MCU, and 1 and 2 pixels.
        {"4:2:0", 117, 83, 3, 2, 2},
        {"4:2:0 one pixel", 1, 1, 3, 2, 2},
        {"4:2:0 two pixels high", 75, 2, 3, 2, 2},
        {"4:2:0 one pixel wide", 1, 41, 3, 2, 2},
        {"4:2:0 restart every 3 MCUs", 99, 61, 3, 2, 2, false, 90, 3},
        {"4:2:0 own tables, long codes", 130, 98, 3, 2, 2, false, 100, 0, true},
        {"4:2:0 low quality", 67, 45, 3, 2, 2, false, 5},
        {"4:2:0 larger than the buffer", 646, 482, 3, 2, 2, false, 97},
        {"4:2:2", 117, 83, 3, 2, 1},
        {"4:2:2 two pixels wide", 2, 37, 3, 2, 1},
        {"4:2:2 one pixel high", 53, 1, 3, 2, 1},
        {"4:2:2 restart every 5 MCUs", 99, 61, 3, 2, 1, false, 90, 5},
    };
    for (const TJpegSpec& S : Specs) {
        SCOPED_TRACE(S.Name);
        const std::vector<uint8_t> File = MakeJpeg(S);
        const TPicture Expected = LibjpegEighth(File.data(), File.size());
        ASSERT_TRUE(Expected.Read);
        for (size_t Step : {size_t(1), size_t(7), size_t(4096), File.size()}) {
            SCOPED_TRACE(Step);
            TPicture Ours;
            ASSERT_EQ(Eighth(File.data(), File.size(), Step, Ours), TJpegEighthResult::Decoded);
            EXPECT_TRUE(AgreesWithLibjpeg(Ours, Expected));
        }
    }
}

TEST(JpegEighth, OtherKindsAreLeftToLibjpeg)
{
    // Each is a good file libjpeg reads; this road only refuses it.
    const TJpegSpec Specs[] = {
        {"chroma 4:4:0", 48, 32, 3, 1, 2},
        {"chroma 4:1:1", 48, 32, 3, 4, 1},
        {"progressive", 48, 32, 3, 1, 1, false, 90, 0, false, true},
        {"arithmetic", 48, 32, 3, 1, 1, false, 90, 0, false, false, true},
        {"Adobe marker", 48, 32, 3, 1, 1, false, 90, 0, false, false, false, true},
        {"RGB", 48, 32, 3, 1, 1, false, 90, 0, false, false, false, false, true},
        {"CMYK", 48, 32, 4},
    };
    for (const TJpegSpec& S : Specs) {
        SCOPED_TRACE(S.Name);
        const std::vector<uint8_t> File = MakeJpeg(S);
        TPicture Ours;
        EXPECT_EQ(Eighth(File.data(), File.size(), File.size(), Ours), TJpegEighthResult::Refused);
    }
}

TEST(JpegEighth, DamagedDataIsNeverAPictureLibjpegWouldNotGive)
{
    const TJpegSpec Specs[] = {
        {"4:4:4 with restarts", 72, 40, 3, 1, 1, false, 90, 4},
        {"4:2:0 with restarts", 72, 40, 3, 2, 2, false, 90, 2},
        {"4:2:2", 72, 40, 3, 2, 1},
    };
    for (const TJpegSpec& S : Specs) {
        SCOPED_TRACE(S.Name);
        const std::vector<uint8_t> File = MakeJpeg(S);
        // Cut anywhere before its end-of-image marker: refused (libjpeg makes up
        // the rest, which the caller then gets from libjpeg, said to be cut).
        for (size_t Size = 0; Size + 2 < File.size(); Size += 3) {
            TPicture Ours;
            EXPECT_EQ(Eighth(File.data(), Size, 64, Ours), TJpegEighthResult::Refused) << Size;
        }
        // Any byte changed: refused, or exactly the picture libjpeg reads from it whole.
        uint32_t Seed = 3;
        for (size_t At = 2; At < File.size(); ++At) {
            std::vector<uint8_t> Bad = File;
            Seed = Seed * 1103515245u + 12345u;
            Bad[At] = static_cast<uint8_t>(At % 5 == 0 ? 0xFF : Bad[At] ^ (1u << (Seed >> 29)));
            TPicture Ours;
            if (Eighth(Bad.data(), Bad.size(), 4096, Ours) == TJpegEighthResult::Decoded)
                EXPECT_TRUE(AgreesWithLibjpeg(Ours, LibjpegEighth(Bad.data(), Bad.size()))) << "byte " << At;
        }
    }
}

TEST(JpegEighth, TheTargetMayDeclineThePicture)
{
    const std::vector<uint8_t> File = MakeJpeg({"colour", 640, 480});
    TStepSource Source(File.data(), File.size(), File.size());
    TMemoryTarget Small(100);  // 80 x 60 is more
    std::vector<uint8_t> Buffer(4096);
    EXPECT_EQ(DecodeJpegEighth(Source, Small, Buffer.data(), Buffer.size()), TJpegEighthResult::Stopped);
    // Too small a buffer for the reads ahead.
    TStepSource Again(File.data(), File.size(), File.size());
    TMemoryTarget Target;
    EXPECT_EQ(DecodeJpegEighth(Again, Target, Buffer.data(), 100), TJpegEighthResult::Refused);
}
