#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FilterTestUtils.h"
#include "filters/HyRas32Filters.h"

// ---------------------------------------------------------------------------
// Colour and tone filters

TEST(ColourFilters, ColorsSimilar)
{
    struct Case {
        TColor32 A, B;
        Integer Tolerance;
        bool Expected;
    };
    const Case Cases[] = {
        {0xFF646464, 0xFF6C6C6C, 10, true},
        {0xFF646E64, 0xFF6E6464, 10, false},  // dR - dG is 20
        {0xFF646464, 0x80646464, 0, false},   // alpha counts at tolerance 0
        {0xFF646464, 0x80646464, 1, true},    // and is ignored otherwise
        {0xFF000000, 0xFF000000, 0, true},
    };
    for (const Case& C : Cases) EXPECT_EQ(ColorsSimilar(C.A, C.B, C.Tolerance), C.Expected) << std::hex << C.A << " " << C.B;
}

TEST(ColourFilters, ReduceRedEye)
{
    auto B = MakeBitmap(3, 1, std::vector<TColor32>{0x80FF0000, 0xFF808080, 0xFFC83232});
    ReduceRedEye(B.get());
    EXPECT_EQ(B->Bits()[0], 0x80000000u);  // pure red becomes black, alpha kept
    EXPECT_EQ(B->Bits()[1], 0xFF808080u);  // grey is not red
    EXPECT_NE(B->Bits()[2], 0xFFC83232u);
    EXPECT_LT(RedOf(B->Bits()[2]), 0xC8);
}

TEST(ColourFilters, BrightnessUsesEvenRounding)
{
    // Percent 30: b = round(76.5) = 76; 0 -> 76, 255 stays, transparent skipped.
    auto B = MakeBitmap(3, 1, std::vector<TColor32>{0xFF000000, 0xFFFFFFFF, 0x00000000});
    AdjustBrightness(B.get(), 30);
    EXPECT_EQ(B->Bits()[0], 0xFF4C4C4Cu);
    EXPECT_EQ(B->Bits()[1], 0xFFFFFFFFu);
    EXPECT_EQ(B->Bits()[2], 0x00000000u);
    // Negative: c + (b * c) div 255 with truncation toward zero: 100 + (-76 * 100) div 255 = 71.
    B = MakeBitmap(1, 1, 0xFF646464);
    AdjustBrightness(B.get(), -30);
    EXPECT_EQ(B->Bits()[0], 0xFF474747u);
    // Beyond the range the channels stay bytes.
    B = MakeBitmap(1, 1, 0xFF101010);
    AdjustBrightness(B.get(), 500);
    EXPECT_EQ(B->Bits()[0], 0xFFFFFFFFu);
}

TEST(ColourFilters, Contrast)
{
    auto B = MakeBitmap(2, 1, std::vector<TColor32>{0xFF00807F, 0x00FFFFFF});
    AdjustContrast(B.get(), 255);
    EXPECT_EQ(B->Bits()[0], 0xFF00817Fu);
    EXPECT_EQ(B->Bits()[1], 0x00FFFFFFu);
    AdjustContrast(B.get(), -255);  // toward 127
    EXPECT_EQ(B->Bits()[0], 0xFF7F7F7Fu);
    EXPECT_EQ(B->Bits()[1], 0x007F7F7Fu);
}

TEST(ColourFilters, SaturationAndMapPercent)
{
    EXPECT_EQ(MapPercent(0, 0, 510), 255);
    EXPECT_EQ(MapPercent(-100, 0, 510), 0);
    EXPECT_EQ(MapPercent(100, 0, 510), 510);
    EXPECT_EQ(MapPercent(0x100 + 100, 0, 510), 510);  // only the low byte counts
    EXPECT_EQ(MapRange(50, 0, 0, 0, 10), 0);
    EXPECT_EQ(MapRange(500, 0, 100, 0, 10), 10);
    EXPECT_EQ(MapRange(-5, 0, 100, 0, 10), 0);
    EXPECT_EQ(MapRange(5, 0, 20, 0, 10), 2);  // 2.5 rounds to even

    // S = 255 at Percent 0: a colour loses a trace of saturation.
    auto B = MakeBitmap(2, 1, std::vector<TColor32>{0x80FF0000, 0xFF808080});
    AdjustSaturation(B.get(), 0);
    // y = 85, base = 85 - 84 = 1: red 1 + 254 = 255, green and blue 1.
    EXPECT_EQ(B->Bits()[0], 0x80FF0101u);
    AdjustSaturation(B.get(), -100);  // grey
    EXPECT_EQ(B->Bits()[0], 0x80555555u);
}

TEST(ColourFilters, HueSaturationLeavesGreyAlone)
{
    const Integer Degrees[] = {0, 90, -400, 720};
    const Integer Amounts[] = {0, 100, 255, 300, 100000, -255, -100000};
    for (Integer D : Degrees)
        for (Integer A : Amounts) {
            auto B = MakeBitmap(2, 1, std::vector<TColor32>{0xFF7F7F7F, 0x11000000});
            AdjustHueSaturation(B.get(), D, A);
            EXPECT_EQ(B->Bits()[0], 0xFF7F7F7Fu);
            EXPECT_EQ(B->Bits()[1], 0x11000000u);
        }
    // Amount -255 takes every channel to the lightness; a hue turn of 120
    // moves red's maximum to green.
    Byte R = 200, G = 50, Bl = 50;
    AdjustPixelHueSaturation(R, G, Bl, 0, -255);
    EXPECT_EQ(R, 125);
    EXPECT_EQ(G, 125);
    R = 200, G = 50, Bl = 50;
    AdjustPixelHueSaturation(R, G, Bl, 120, 0);
    EXPECT_EQ(G, 200);
    EXPECT_EQ(std::min(R, Bl), 50);
}

TEST(ColourFilters, NoiseFillTintAndSolid)
{
    auto B = RandomBitmap(8, 8, 3);
    const auto Before = PixelsOf(B.get());
    AddNoise(B.get(), 0, false);
    EXPECT_EQ(PixelsOf(B.get()), Before);
    AddNoise(B.get(), 40, true);
    for (size_t I = 0; I < Before.size(); ++I) {
        EXPECT_EQ(B->Bits()[I] >> 24, Before[I] >> 24);
        if ((Before[I] >> 24) == 0) EXPECT_EQ(B->Bits()[I], Before[I]);
    }

    FillColorKeepAlpha(B.get(), 0x00123456);
    for (size_t I = 0; I < Before.size(); ++I) EXPECT_EQ(B->Bits()[I], (Before[I] & 0xFF000000) | 0x123456);

    auto Dst = MakeBitmap(8, 8);
    SolidColorWithAlpha(Dst.get(), B.get(), 0xFFABCDEF);
    for (size_t I = 0; I < Before.size(); ++I) EXPECT_EQ(Dst->Bits()[I], (Before[I] & 0xFF000000) | 0xABCDEF);

    // Tint 0 percent changes nothing; 100 percent soft-lights the colour in.
    auto T = MakeBitmap(2, 1, std::vector<TColor32>{0xFF808080, 0x00808080});
    TintBitmap(T.get(), 0xFFFF0000, 0);
    EXPECT_EQ(T->Bits()[0], 0xFF808080u);
    TintBitmap(T.get(), 0xFFFF0000, 100);
    EXPECT_GT(RedOf(T->Bits()[0]), 0x80);
    EXPECT_LT(GreenOf(T->Bits()[0]), 0x80);
    EXPECT_EQ(T->Bits()[1], 0x00808080u);  // its own alpha 0 carries no tint
}

// ---------------------------------------------------------------------------
// Region and edge effects

TEST(EdgeEffects, FadeEdgesAlphaThumbnailPreset)
{
    auto B = MakeBitmap(100, 50, 0xFF000000);
    FadeEdgesAlpha(B.get(), 45, sideRight);
    EXPECT_EQ(AlphaOf(B->Pixel(99, 10)), 6);
    EXPECT_EQ(AlphaOf(B->Pixel(55, 10)), 249);
    EXPECT_EQ(AlphaOf(B->Pixel(54, 10)), 255);
    EXPECT_EQ(AlphaOf(B->Pixel(0, 0)), 255);
}

TEST(EdgeEffects, FadeBorderAlpha)
{
    // N = round(0.1 * 15 * 0.95) = 1: nothing changes, not even the inversion.
    auto B = MakeBitmap(30, 40, 0xFF000000);
    FadeBorderAlpha(B.get(), 10, 100);
    EXPECT_EQ(PixelsOf(B.get()), PixelsOf(MakeBitmap(30, 40, 0xFF000000).get()));
    // A wide band: alpha A at the edge, 0 inside.
    B = MakeBitmap(40, 40, 0xFF000000);
    FadeBorderAlpha(B.get(), 50, 100);  // A = 128, N = round(9.5) = 10 (even)
    EXPECT_EQ(AlphaOf(B->Pixel(20, 20)), 0);
    EXPECT_GT(AlphaOf(B->Pixel(0, 20)), 100);
    EXPECT_GT(AlphaOf(B->Pixel(0, 20)), AlphaOf(B->Pixel(5, 20)));
    // Sizes above 100 percent keep the band inside the bitmap.
    B = MakeBitmap(6, 3, 0xFF000000);
    FadeBorderAlpha(B.get(), 1000, 100);
}

TEST(EdgeEffects, LightenEdgesBevel)
{
    auto B = MakeBitmap(20, 20, 0xFF808080);
    LightenEdges(B.get(), 5, sideLeft | sideTop | sideRight | sideBottom);
    EXPECT_EQ(B->Pixel(0, 10), 0xFFFFFFFFu);  // 128 + 155
    EXPECT_EQ(B->Pixel(19, 10), 0xFF000000u);  // 128 - 155
    EXPECT_EQ(B->Pixel(10, 10), 0xFF808080u);
    // The second band: 155 - round(31 * 1) = 124.
    EXPECT_EQ(B->Pixel(1, 10), 0xFFFCFCFCu);
}

TEST(EdgeEffects, RadialAndCircularFades)
{
    auto B = MakeBitmap(11, 11, 0xFFFFFFFF);
    AlphaRadialFade(B.get(), 100);
    EXPECT_LE(AlphaOf(B->Pixel(5, 5)), 60);
    EXPECT_EQ(AlphaOf(B->Pixel(0, 0)), 255);  // pixel (0, 0) is the corner point itself
    AlphaRadialFade(B.get(), 0);  // the ramp ends at 0: all transparent
    for (TColor32 C : PixelsOf(B.get())) EXPECT_EQ(C >> 24, 0u);

    B = MakeBitmap(10, 10, 0xFFFFFFFF);
    FadeAlphaInCircle(B.get(), TRect{0, 0, 10, 10}, 255);
    EXPECT_EQ(AlphaOf(B->Pixel(0, 0)), 0);  // outside the circle
    EXPECT_GT(AlphaOf(B->Pixel(5, 5)), 200);
    // Offsets: the bitmap stands at (max(Left, 0), max(Top, 0)).
    auto Cut = MakeBitmap(5, 5, 0xFFFFFFFF);
    FadeAlphaInCircle(Cut.get(), TRect{-5, -5, 5, 5}, 255);
    EXPECT_EQ(AlphaOf(Cut->Pixel(0, 0)), 255);  // the centre (0, 0)
    EXPECT_EQ(AlphaOf(Cut->Pixel(4, 4)), 0);  // point (4, 4) lies 5.66 from (0, 0)
    // A circle of width 0 holds nothing.
    B = MakeBitmap(3, 3, 0xFFFFFFFF);
    FadeAlphaInCircle(B.get(), TRect{1, 1, 1, 5}, 255);
    for (TColor32 C : PixelsOf(B.get())) EXPECT_EQ(C, 0x00FFFFFFu);
}

TEST(EdgeEffects, PixelateAveragesCutCells)
{
    auto B = MakeBitmap(101, 1, 0xFF000000);
    B->Bits()[100] = 0xFF102030;
    B->Bits()[0] = 0xFF0A0A0A;
    PixelateBitmap(B.get(), 10, true, 0);
    EXPECT_EQ(B->Bits()[100], 0xFF102030u);  // the last column is a cell of its own
    EXPECT_EQ(B->Bits()[5], 0xFF010101u);    // 10 div 10
    // Without UseWhite a partly transparent pixel is first merged over Color.
    auto M = MakeBitmap(2, 1, std::vector<TColor32>{0x80FFFFFF, 0x00000000});
    PixelateBitmap(M.get(), 2, false, 0xFF000000);
    EXPECT_EQ(M->Bits()[0] >> 24, 0xFFu);
    EXPECT_EQ(M->Bits()[1] & 0x00FFFFFF, M->Bits()[0] & 0x00FFFFFF);
    EXPECT_EQ(M->Bits()[1] >> 24, 0u);
    PixelateBitmap(M.get(), 0, false, 0);  // no cells
    PixelateBitmap(M.get(), -3, false, 0);
}

TEST(EdgeEffects, JaggedEdges)
{
    auto B = MakeBitmap(60, 40, 0xFF000000);
    RandomJaggedEdges(B.get(), 10, sideLeft | sideRight | sideTop | sideBottom, false, 1234);
    Integer Cleared = 0;
    for (Integer Y = 0; Y < 40; ++Y)
        for (Integer X = 0; X < 60; ++X) {
            const TColor32 C = B->Pixel(X, Y);
            if (C == 0x00FFFFFF) ++Cleared;
            if (X >= 10 && X < 50 && Y >= 10 && Y < 30) EXPECT_EQ(C, 0xFF000000u);
        }
    EXPECT_GT(Cleared, 0);
    // The same seed gives the same edges; depths too small for a step do nothing.
    auto Again = MakeBitmap(60, 40, 0xFF000000);
    RandomJaggedEdges(Again.get(), 10, sideLeft | sideRight | sideTop | sideBottom, false, 1234);
    EXPECT_EQ(PixelsOf(Again.get()), PixelsOf(B.get()));
    for (Integer Depth : {0, 1, 3}) {
        auto Small = MakeBitmap(8, 8, 0xFF000000);
        RandomJaggedEdges(Small.get(), Depth, 15, false);
        EXPECT_EQ(PixelsOf(Small.get()), PixelsOf(MakeBitmap(8, 8, 0xFF000000).get()));
    }
    // A depth beyond the bitmap uses its whole side, and terminates.
    auto Deep = MakeBitmap(5, 300, 0xFF000000);
    RandomJaggedEdges(Deep.get(), 1000, sideLeft, true, 5);
}

TEST(EdgeEffects, AlphaMasks)
{
    auto Dst = MakeBitmap(4, 4, 0x80FFFFFF);
    auto Src = MakeBitmap(4, 4, 0x40000000);
    MultiplyAlphaInRect(Dst.get(), Src.get(), TRect{-10, -10, 2, 100});  // clipped to both bitmaps
    EXPECT_EQ(Dst->Pixel(1, 3), 0x20FFFFFFu);  // round(64 * 128 / 255) = 32
    EXPECT_EQ(Dst->Pixel(2, 3), 0x80FFFFFFu);
    CopyAlphaInRect(Dst.get(), Src.get(), TRect{2, 0, 4, 1});
    EXPECT_EQ(Dst->Pixel(3, 0), 0x40FFFFFFu);
    EXPECT_EQ(Dst->Pixel(3, 1), 0x80FFFFFFu);

    auto Big = MakeBitmap(2, 1, std::vector<TColor32>{0x00FFFFFF, 0x11FFFFFF});
    auto White = MakeBitmap(1, 1, 0x00FFFFFF);
    SetAlphaFromIntensity(Big.get(), White.get(), false);  // alpha 0 stays 0
    EXPECT_EQ(Big->Bits()[0], 0x00FFFFFFu);
    SetAlphaFromIntensity(Big.get(), White.get(), true);
    EXPECT_EQ(Big->Bits()[0], 0xFFFFFFFFu);
    EXPECT_EQ(Big->Bits()[1], 0x11FFFFFFu);  // only Src's pixel count
    SetAlphaFromIntensity(White.get(), Big.get(), true);  // Dst smaller: no overrun
}

class HueSaturationVariants : public VariantTest {};

TEST_F(HueSaturationVariants, BitmapMatchesThePixelRoutine)
{
    std::vector<TColor32> Pixels;
    for (Integer R = 0; R < 256; R += 9)
        for (Integer G = 0; G < 256; G += 7)
            for (Integer B = 0; B < 256; B += 5) Pixels.push_back(Color32FromRGBA(R, G, B, 255));
    const Integer Degrees[] = {0, 45, -90, -359, 359, 725, -2147483647};
    const Integer Amounts[] = {0, 100, 255, 400, -128, -1000, 2147483647, -2147483647};
    std::mt19937 Rng(9);
    for (Integer I = 0; I < 3000; ++I) Pixels.push_back(Rng());
    for (const TVariantSet& Set : RunnableVariantSets()) {
    BindForCpuFeatures(Set.Features);
    SCOPED_TRACE(Set.Name);
    for (Integer D : Degrees)
        for (Integer A : Amounts) {
            auto B = MakeBitmap(static_cast<Integer>(Pixels.size()), 1, Pixels);
            AdjustHueSaturation(B.get(), D, A);
            for (size_t I = 0; I < Pixels.size(); ++I) {
                Byte R = RedOf(Pixels[I]), G = GreenOf(Pixels[I]), Bl = BlueOf(Pixels[I]);
                AdjustPixelHueSaturation(R, G, Bl, D, A);
                ASSERT_EQ(B->Bits()[I], (Pixels[I] & 0xFF000000) | (Color32FromRGBA(R, G, Bl, 0)))
                    << std::hex << Pixels[I] << std::dec << " " << D << " " << A;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Large pictures, whose passes are shared among the processors (and the
// border fade taken row by row): the same pixels, and the same numbers drawn,
// as one pass in the plain order gives.

namespace {
inline Integer RefScale(Integer V, Integer A) { return (2 * V * A + 255) / 510; }
inline TColor32 RefWithAlpha(TColor32 C, Integer A) { return (C & 0x00FFFFFF) | static_cast<TColor32>(A) << 24; }

void NoiseInOnePass(TCustomBitmap32* B, Integer Range, bool Mono)
{
    const Integer Half = Range >> 1;
    TColor32* P = B->Bits();
    for (Integer I = 0; I < B->Width() * B->Height(); ++I) {
        const TColor32 C = P[I];
        if ((C >> 24) == 0) continue;
        Integer nR = Random(Range) - Half, nG = nR, nB = nR;
        if (!Mono) {
            nG = Random(Range) - Half;
            nB = Random(Range) - Half;
        }
        P[I] = (C & 0xFF000000) | static_cast<TColor32>(ClampByte(RedOf(C) + nR)) << 16 |
               static_cast<TColor32>(ClampByte(GreenOf(C) + nG)) << 8 | static_cast<TColor32>(ClampByte(BlueOf(C) + nB));
    }
}

// The border fade by its definition: band after band, column, row, column, row.
void BorderFadeByBands(TCustomBitmap32* B, Integer Size, Integer Strength)
{
    const Integer W = B->Width(), H = B->Height();
    TColor32* P = B->Bits();
    const Integer A = ClampByte(static_cast<Integer>(Round(std::clamp(Size / 100.0 * 255 * Strength / 100, -1.0, 256.0))));
    Int64 N = Round(std::clamp(Size / 100.0 * std::min(W / 2.0, H / 2.0) * 0.95, -1.0, 1e9));
    if (N < 2) return;
    N = std::min<Int64>(N, std::min(W, H));
    const double Step = static_cast<double>(A) / N;
    auto S = [&](TColor32& C, Integer V) { C = RefWithAlpha(C, RefScale(V, static_cast<Integer>(C >> 24))); };
    for (Integer I = 0; I < N; ++I) {
        const Integer V = 255 - A + static_cast<Integer>(Round(I * Step));
        for (Integer Y = 0; Y < H; ++Y) S(P[static_cast<size_t>(Y) * W + I], V);
        for (Integer X = 0; X < W; ++X) S(P[static_cast<size_t>(I) * W + X], V);
        for (Integer Y = 0; Y < H; ++Y) S(P[static_cast<size_t>(Y) * W + (W - 1 - I)], V);
        for (Integer X = 0; X < W; ++X) S(P[static_cast<size_t>(H - 1 - I) * W + X], V);
    }
    for (Integer I = 0; I < W * H; ++I) P[I] = RefWithAlpha(P[I], 255 - static_cast<Integer>(P[I] >> 24));
}

// A picture with a transparent pixel now and then (they draw no noise).
std::unique_ptr<TCustomBitmap32> LargePicture(Integer W, Integer H)
{
    auto B = RandomBitmap(W, H, 11);
    for (Integer I = 0; I < W * H; I += 97) B->Bits()[I] &= 0x00FFFFFF;
    return B;
}
}  // namespace

TEST(LargePictures, NoiseDrawsTheNumbersOfOnePass)
{
    for (bool Mono : {true, false}) {
        auto B = LargePicture(1700, 1300);
        auto Ref = CloneBitmap(B.get());
        RandSeed() = 12345;
        NoiseInOnePass(Ref.get(), 37, Mono);
        const Cardinal After = RandSeed();
        RandSeed() = 12345;
        AddNoise(B.get(), 37, Mono);
        EXPECT_EQ(PixelsOf(B.get()), PixelsOf(Ref.get())) << Mono;
        EXPECT_EQ(RandSeed(), After) << Mono;  // the next number drawn is the same too
    }
}

TEST(LargePictures, BorderFadeAsBandAfterBand)
{
    struct Case {
        Integer W, H, Size, Strength;
    };
    // Bands meeting in the middle of the narrow side, and past it.
    const Case Cases[] = {{1700, 1300, 60, 80}, {1300, 1700, 100, 100}, {1600, 1400, 150, 70}, {1500, 1500, 5, 100}};
    for (const Case& C : Cases) {
        auto B = LargePicture(C.W, C.H);
        auto Ref = CloneBitmap(B.get());
        BorderFadeByBands(Ref.get(), C.Size, C.Strength);
        FadeBorderAlpha(B.get(), C.Size, C.Strength);
        EXPECT_EQ(PixelsOf(B.get()), PixelsOf(Ref.get())) << C.W << "x" << C.H << " " << C.Size;
    }
}

TEST(LargePictures, PixelPassesAsOnePass)
{
    auto B = LargePicture(1700, 1300);
    // Hue and saturation: each pixel as the single-pixel form gives it.
    auto Hue = CloneBitmap(B.get());
    AdjustHueSaturation(Hue.get(), 40, -30);
    std::vector<TColor32> Expected = PixelsOf(B.get());
    for (TColor32& C : Expected) {
        Byte R = static_cast<Byte>(RedOf(C)), G = static_cast<Byte>(GreenOf(C)), Bl = static_cast<Byte>(BlueOf(C));
        AdjustPixelHueSaturation(R, G, Bl, 40, -30);
        C = (C & 0xFF000000) | static_cast<TColor32>(R) << 16 | static_cast<TColor32>(G) << 8 | Bl;
    }
    EXPECT_EQ(PixelsOf(Hue.get()), Expected);

    // Alpha multiplied in a rectangle, from another picture.
    auto Dst = CloneBitmap(B.get());
    auto Src = RandomBitmap(1700, 1300, 12);
    const TRect R{13, 7, 1690, 1299};
    MultiplyAlphaInRect(Dst.get(), Src.get(), R);
    Expected = PixelsOf(B.get());
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
        for (Integer X = R.Left; X < R.Right; ++X) {
            TColor32& C = Expected[static_cast<size_t>(Y) * 1700 + X];
            C = RefWithAlpha(C, RefScale(static_cast<Integer>(Src->Pixel(X, Y) >> 24), static_cast<Integer>(C >> 24)));
        }
    EXPECT_EQ(PixelsOf(Dst.get()), Expected);
}
