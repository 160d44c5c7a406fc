#include "framework/graphics/win/GifImg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "HeapPeak.h"
#include "PictureClaims.h"

namespace {

// A 24-bit picture with far more than 256 colours.
std::unique_ptr<TBitmap> Photo(int W, int H)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    for (int y = 0; y < H; ++y) {
        uint8_t* row = static_cast<uint8_t*>(b->ScanLine(y));
        for (int x = 0; x < W; ++x) {
            row[3 * x] = static_cast<uint8_t>(255 * x / (W - 1));
            row[3 * x + 1] = static_cast<uint8_t>(255 * y / (H - 1));
            row[3 * x + 2] = static_cast<uint8_t>(128 + 100 * std::sin((x + 2 * y) / 11.0));
        }
    }
    return b;
}

void SaveLoad(TGIFImage& From, TGIFImage& To, TMemoryStream& Ms)
{
    From.SaveToStream(&Ms);
    Ms.WriteBuffer("tail", 4);
    Ms.SetPosition(0);
    To.LoadFromStream(&Ms);
    EXPECT_EQ(Ms.Position(), Ms.Size() - 4);  // up to the trailer only
}

}  // namespace

TEST(GifImg, PhotoIsReducedTo256ColoursAndLooksRight)
{
    auto photo = Photo(120, 80);
    TGIFImage gif;
    EXPECT_EQ(gif.ColorReduction(), rmQuantize);
    EXPECT_EQ(gif.DitherMode(), dmFloydSteinberg);
    gif.Assign(photo.get());
    ASSERT_EQ(gif.Images().size(), 1u);
    EXPECT_LE(gif.GlobalColorMap()->Count(), 256);

    TMemoryStream ms;
    TGIFImage back;
    SaveLoad(gif, back, ms);
    const uint8_t* b = static_cast<const uint8_t*>(ms.Memory());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 6), "GIF87a");  // no extension needed
    TBitmap shown;
    shown.Assign(&back);
    ASSERT_EQ(shown.Width(), 120);
    shown.SetPixelFormat(pf24bit);
    // Dithering scatters single pixels; over 4 x 4 blocks the colour must be close.
    double sum = 0;
    int blocks = 0;
    std::set<uint32_t> colours;
    for (int by = 0; by < 80; by += 4)
        for (int bx = 0; bx < 120; bx += 4, ++blocks)
            for (int k = 0; k < 3; ++k) {
                int a = 0, c = 0;
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x) {
                        const uint8_t* p = static_cast<uint8_t*>(photo->ScanLine(y)) + 3 * x;
                        const uint8_t* q = static_cast<uint8_t*>(shown.ScanLine(y)) + 3 * x;
                        a += p[k];
                        c += q[k];
                        colours.insert(q[0] | q[1] << 8 | q[2] << 16);
                    }
                sum += std::abs(a - c) / 16.0;
            }
    EXPECT_LT(sum / (3.0 * blocks), 4.0);
    EXPECT_LE(colours.size(), 256u);
}

TEST(GifImg, FewColoursStayExact)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(5, 3);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 5, 3));
    b.Canvas()->SetPixels(2, 1, clBlue);
    b.Canvas()->SetPixels(4, 2, clWhite);
    TGIFImage gif;
    gif.Assign(&b);
    EXPECT_EQ(gif.GlobalColorMap()->Count(), 3);
    TMemoryStream ms;
    TGIFImage back;
    SaveLoad(gif, back, ms);
    EXPECT_EQ(back.GlobalColorMap()->Count(), 4);  // padded to a power of two
    TBitmap c;
    c.Assign(&back);
    EXPECT_EQ(c.Canvas()->Pixels(2, 1), clBlue);
    EXPECT_EQ(c.Canvas()->Pixels(4, 2), clWhite);
    EXPECT_EQ(c.Canvas()->Pixels(0, 0), clRed);
}

TEST(GifImg, TransparentIndexAndExtensionRoundTrip)
{
    auto photo = Photo(16, 8);
    TGIFImage gif;
    gif.Assign(photo.get());
    TGIFFrame* f = gif.Images()[0].get();
    // Mark the first row transparent with an index of its own, the way the image writer does.
    Byte idx = 255;
    for (int x = 0; x < 16; ++x) f->Data()[x] = idx;
    f->FreeBitmap();
    auto gce = std::make_unique<TGIFGraphicControlExtension>();
    gce->SetTransparentColorIndex(idx);
    gce->SetTransparent(true);
    gce->SetDelay(7);
    f->AddExtension(std::move(gce));
    f->ActiveColorMap()->SetColors(idx, clWhite);
    EXPECT_TRUE(gif.Transparent());

    TMemoryStream ms;
    TGIFImage back;
    SaveLoad(gif, back, ms);
    EXPECT_EQ(std::string(static_cast<const char*>(ms.Memory()), 6), "GIF89a");
    TGIFGraphicControlExtension* g = back.Images()[0]->GraphicControlExtension();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Transparent());
    EXPECT_EQ(g->TransparentColorIndex(), idx);
    EXPECT_EQ(g->Delay(), 7);
    EXPECT_EQ(back.Images()[0]->ActiveColorMap()->Colors(idx), clWhite);

    TBitmap b;
    b.Assign(&back);
    EXPECT_EQ(b.AlphaFormat(), afDefined);
    EXPECT_EQ(static_cast<uint32_t*>(b.ScanLine(0))[3] >> 24, 0u);
    EXPECT_EQ(static_cast<uint32_t*>(b.ScanLine(1))[3] >> 24, 255u);
}

TEST(GifImg, DamagedDataAndMisuseRaise)
{
    TGIFImage gif;
    EXPECT_THROW(gif.SaveToStream(nullptr), EGIFError);
    auto photo = Photo(8, 8);
    gif.Assign(photo.get());
    TMemoryStream ms;
    gif.SaveToStream(&ms);
    TMemoryStream cut;
    cut.WriteBuffer(ms.Memory(), static_cast<Integer>(ms.Size() / 2));
    cut.SetPosition(0);
    TGIFImage back;
    EXPECT_THROW(back.LoadFromStream(&cut), EInvalidGraphic);
    TMemoryStream junk;
    junk.WriteBuffer("\x89PNG not a gif", 14);
    junk.SetPosition(0);
    EXPECT_THROW(back.LoadFromStream(&junk), EInvalidGraphic);
    // A frame of one pixel on a screen of 58368 x 61440: no bitmap holds it.
    static const unsigned char HugeScreen[] = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0xE4, 0x00, 0xF0, 0, 0, 0, 0x2C, 0, 0,
                                               0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    TMemoryStream huge;
    huge.WriteBuffer(HugeScreen, sizeof HugeScreen);
    huge.SetPosition(0);
    EXPECT_THROW(back.LoadFromStream(&huge), EInvalidGraphic);
    EXPECT_THROW(gif.SetWidth(3), EInvalidGraphicOperation);
}

TEST(GifImg, AFileWithoutAnyColourMapDrawsBlackAndWritesBack)
{
    // One pixel, no global and no local colour map.
    static const unsigned char Bytes[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1,
                                          0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    TMemoryStream In;
    In.WriteBuffer(Bytes, sizeof Bytes);
    In.SetPosition(0);
    TGIFImage Gif;
    Gif.LoadFromStream(&In);
    TGIFImage Back;
    TMemoryStream Written;
    SaveLoad(Gif, Back, Written);
    EXPECT_EQ(Back.Width(), 1);
    EXPECT_EQ(Back.Height(), 1);
    TBitmap B;
    B.Assign(&Back);
    EXPECT_EQ(B.Canvas()->Pixels(0, 0) & 0xFFFFFF, TColor(clBlack));
}

TEST(GifImg, CopyIsIndependent)
{
    auto photo = Photo(8, 4);
    TGIFImage a;
    a.Assign(photo.get());
    TGIFImage b;
    b.Assign(&a);
    a.Images()[0]->Data()[0] = static_cast<uint8_t>(b.Images()[0]->Data()[0] + 1);
    EXPECT_NE(a.Images()[0]->Data()[0], b.Images()[0]->Data()[0]);
    EXPECT_EQ(b.Images()[0]->Image(), &b);
}

// A few hundred kilobytes can hold an animation whose frames take gigabytes:
// the first frame is read alone for a reader that uses only it (the rest of
// the file unread), and a whole read holds the frames to the picture limit
// together, refusing the file before any frame is read.
TEST(GifImg, FramesReadHoldNoMoreThanThePictureLimit)
{
    auto Stream = [](uint32_t Frames) {
        auto S = std::make_unique<TMemoryStream>();
        const PictureClaims::TBytes G = PictureClaims::ManyFramesGif(1000, 1000, Frames);
        S->WriteBuffer(G.data(), static_cast<Integer>(G.size()));
        S->SetPosition(0);
        return S;
    };
    auto Many = Stream(400);  // 400 million pixels in 800 KB
    size_t Before = HeapPeak::Mark();
    TGIFImage First;
    First.LoadFirstFrame(Many.get());
    EXPECT_LT(HeapPeak::Peak - Before, size_t(8) << 20);
    ASSERT_EQ(First.Images().size(), 1u);
    EXPECT_EQ(First.Width(), 1000);
    EXPECT_EQ(First.Images()[0]->ActiveColorMap()->Colors(0), clRed);
    EXPECT_LT(Many->Position(), Many->Size() / 100);
    Many->SetPosition(0);
    Before = HeapPeak::Mark();
    TGIFImage All;
    EXPECT_THROW(All.LoadFromStream(Many.get()), EGIFError);
    EXPECT_LT(HeapPeak::Peak - Before, size_t(8) << 20);
    EXPECT_TRUE(All.Empty());
    // What the frames hold counts, a byte a pixel, against what a picture at
    // the limit holds (4 bytes a pixel), and they are held once: 232 frames
    // of 480 x 270 (30 million pixels) and 119 frames of a million read,
    // 121 of a million do not.
    struct {
        uint16_t W, H;
        uint32_t Frames;
        bool Reads;
    } const Cases[] = {{480, 270, 232, true}, {1000, 1000, 119, true}, {1000, 1000, 121, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Frames << " frames of " << C.W << " x " << C.H);
        const PictureClaims::TBytes Bytes = PictureClaims::ManyFramesGif(C.W, C.H, C.Frames);
        TMemoryStream S;
        S.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        S.SetPosition(0);
        TGIFImage G;
        const size_t Indexes = size_t(C.W) * C.H * C.Frames;
        Before = HeapPeak::Mark();
        if (C.Reads) {
            G.LoadFromStream(&S);
            EXPECT_EQ(G.Images().size(), C.Frames);
            EXPECT_EQ(G.Images().back()->ActiveColorMap()->Colors(0), clWhite);
            EXPECT_EQ(S.Position(), S.Size());
            EXPECT_LT(HeapPeak::Peak - Before, Indexes + Indexes / 20 + (size_t(4) << 20));
        } else {
            EXPECT_THROW(G.LoadFromStream(&S), EGIFError);
            EXPECT_LT(HeapPeak::Peak - Before, size_t(8) << 20);
        }
    }
}

// A GIF may carry any number of extension blocks before a frame (a pattern
// of one pixel after megabytes of comments): a read holds only what a frame
// uses, the graphic control extension and, read whole, the animation's loop,
// whatever the rest holds, on the first frame's road and the whole one.
TEST(GifImg, ExtensionsNoFrameUsesAreNotHeld)
{
    using PictureClaims::TBytes;
    constexpr size_t SubBlocks = 1 << 15;
    TBytes G = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF};  // red, blue
    G.insert(G.end(), {0x21, 0xFE});  // a comment of 32,768 one-byte sub-blocks
    for (size_t I = 0; I < SubBlocks; ++I) G.insert(G.end(), {1, 'x'});
    G.push_back(0);
    G.insert(G.end(), {0x21, 0xFF, 11, 'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P'});  // another application's
    for (size_t I = 0; I < SubBlocks / 4; ++I) G.insert(G.end(), {1, 'y'});
    G.push_back(0);
    G.insert(G.end(), {0x21, 0xF9, 4, 1, 7, 0, 1, 0});  // index 1 transparent, a delay of 7
    G.insert(G.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    G.insert(G.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B});
    for (bool Whole : {false, true}) {
        SCOPED_TRACE(Whole ? "whole" : "first frame");
        TMemoryStream S;
        S.WriteBuffer(G.data(), static_cast<Integer>(G.size()));
        S.WriteBuffer("tail", 4);
        S.SetPosition(0);
        TGIFImage Gif;
        const size_t Before = HeapPeak::Mark();
        if (Whole)
            Gif.LoadFromStream(&S);
        else
            Gif.LoadFirstFrame(&S);
        EXPECT_LT(HeapPeak::Peak - Before, size_t(256) << 10);
        ASSERT_EQ(Gif.Images().size(), 1u);
        TGIFFrame* F = Gif.Images()[0].get();
        ASSERT_NE(F->GraphicControlExtension(), nullptr);
        EXPECT_TRUE(F->GraphicControlExtension()->Transparent());
        EXPECT_EQ(F->GraphicControlExtension()->TransparentColorIndex(), 1);
        EXPECT_EQ(F->GraphicControlExtension()->Delay(), 7);
        // The bytes kept: the loop's name and its sub-block, on the whole road alone.
        size_t Kept = 0;
        for (const auto& E : F->Extensions())
            for (const auto& B : E->Blocks) Kept += B.size();
        EXPECT_EQ(Kept, Whole ? 14u : 0u);
        if (!Whole) continue;
        EXPECT_EQ(S.Position(), S.Size() - 4);
        // Written back, the animation still loops.
        TMemoryStream Written;
        TGIFImage Back;
        SaveLoad(Gif, Back, Written);
        const std::string Bytes(static_cast<const char*>(Written.Memory()), static_cast<size_t>(Written.Size()));
        EXPECT_NE(Bytes.find(std::string("NETSCAPE2.0\x03\x01\0\0", 15)), std::string::npos);
    }
}
