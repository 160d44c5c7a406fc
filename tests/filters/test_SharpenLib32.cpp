/*
 * Checks the sharpen, blur, soften, denoise and smooth filters against slow references written
 * straight from their definitions. The filters change their bitmap in place, so each test builds
 * the expected pixels, or clones the bitmap, before it calls the filter. Variant tests repeat this
 * for each runnable set of CPU features and demand identical bits. The rest covers inputs that
 * must come back unchanged, such as uniform or very small bitmaps, and a few pixels worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "FilterTestUtils.h"
#include "filters/SharpenLib32.h"
#include "filters/SharpenLib32_Variants.h"

namespace {

// The window of a pixel summed afresh (from tables of the sums above and to
// the left of every pixel), with a plain division, as the definition reads.
std::vector<TColor32> BoxReference(const TCustomBitmap32* B, Integer Radius, bool Denoise, Integer Threshold)
{
    const Integer W = B->Width(), H = B->Height();
    std::vector<TColor32> Out = PixelsOf(B);
    // Below three pixels either way the filters do nothing, so the copy is already the answer.
    if (W < 3 || H < 3) return Out;
    // Sums[c][(y * (W + 1) + x)] over the pixels left of x and above y: red, green, blue, count.
    std::vector<Int64> Sums[4];
    // The tables have an extra row and column of zeros, so a window that starts at the edge needs
    // no special case.
    for (auto& S : Sums) S.assign(static_cast<size_t>(W + 1) * (H + 1), 0);
    auto At = [&](Integer Ch, Integer X, Integer Y) -> Int64& { return Sums[Ch][static_cast<size_t>(Y) * (W + 1) + X]; };
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            const TColor32 C = B->Pixel(X, Y);
            const Int64 V[4] = {RedOf(C), GreenOf(C), BlueOf(C), 1};
            // Each entry is the pixel plus the sums to the left and above, minus the corner they
            // both contain. Transparent pixels add neither colour nor count, so they do not weigh
            // on the mean.
            for (Integer Ch = 0; Ch < 4; ++Ch)
                At(Ch, X + 1, Y + 1) = ((C >> 24) ? V[Ch] : 0) + At(Ch, X, Y + 1) + At(Ch, X + 1, Y) - At(Ch, X, Y);
        }
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            // X1 and Y1 are one past the window. For the pixel at 0, 0 with radius 1 the range is
            // 0 to 2 both ways, so the mean is over at most four pixels.
            const Integer X0 = std::max(X - Radius, 0), X1 = std::min(X + Radius, W - 1) + 1;
            const Integer Y0 = std::max(Y - Radius, 0), Y1 = std::min(Y + Radius, H - 1) + 1;
            // Sum of the window from four table entries: the part left of it and the part above it
            // are taken off, and their common corner, removed twice, is added back.
            auto Window = [&](Integer Ch) { return At(Ch, X1, Y1) - At(Ch, X0, Y1) - At(Ch, X1, Y0) + At(Ch, X0, Y0); };
            const Int64 R = Window(0), G = Window(1), Bl = Window(2), N = Window(3);
            const TColor32 C = B->Pixel(X, Y);
            // Transparent pixels keep their value. An opaque one is part of its own window, so N
            // is then at least 1 and the division is defined.
            if (N == 0 || (C >> 24) == 0) continue;
            const Integer mR = static_cast<Integer>(R / N), mG = static_cast<Integer>(G / N),
                          mB = static_cast<Integer>(Bl / N);
            TColor32& O = Out[static_cast<size_t>(Y) * W + X];
            if (Denoise) {
                // One channel close to its mean is enough to replace all three. With a threshold
                // of 20, red 110 against a mean of 100 lets the pixel change even if green and
                // blue are far off.
                if (std::abs(mR - RedOf(C)) <= Threshold || std::abs(mG - GreenOf(C)) <= Threshold ||
                    std::abs(mB - BlueOf(C)) <= Threshold)
                    O = (C & 0xFF000000) | static_cast<TColor32>(mR) << 16 | static_cast<TColor32>(mG) << 8 |
                        static_cast<TColor32>(mB);
            } else {
                // Moves a third of the way to the mean, cut towards zero: 100 goes to 103 for a
                // mean of 110 and to 97 for a mean of 90.
                auto Move = [](Integer M, Integer c) { return ClampByte(c + (M - c) / 3); };
                O = (C & 0xFF000000) | static_cast<TColor32>(Move(mR, RedOf(C))) << 16 |
                    static_cast<TColor32>(Move(mG, GreenOf(C))) << 8 | static_cast<TColor32>(Move(mB, BlueOf(C)));
            }
        }
    return Out;
}

std::vector<TColor32> SharpenReference(const TCustomBitmap32* B, bool Odd)
{
    const Integer W = B->Width(), H = B->Height();
    // In both kernels the eight outer weights sum to -12, so with the centre of 28 the total is
    // 16, the divisor used below.
    static const Integer Even[9] = {-1, -2, -1, -2, 28, -2, -1, -2, -1};
    static const Integer OddK[9] = {-2, -1, -2, -1, 28, -1, -2, -1, -2};
    const Integer* K = Odd ? OddK : Even;
    std::vector<TColor32> Out(static_cast<size_t>(W) * H);
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            TColor32 O = 0;
            for (Integer Shift = 0; Shift < 32; Shift += 8) {
                Integer Sum = 0;
                for (Integer J = -1; J <= 1; ++J)
                    for (Integer I = -1; I <= 1; ++I) {
                        const bool Inside = X + I >= 0 && X + I < W && Y + J >= 0 && Y + J < H;
                        // A neighbour outside the bitmap is replaced by the pixel itself. The
                        // weights still total 16, so edges are not darkened or brightened.
                        const TColor32 C = Inside ? B->Pixel(X + I, Y + J) : B->Pixel(X, Y);
                        Sum += K[(J + 1) * 3 + I + 1] * static_cast<Integer>((C >> Shift) & 0xFF);
                    }
                // The sum may leave the byte range on both sides. A 255 among zeros gives 7140 /
                // 16 = 446, clamped to 255, and a 0 among 255s gives a negative sum, clamped to 0.
                O |= static_cast<TColor32>(ClampByte(Sum / 16)) << Shift;
            }
            Out[static_cast<size_t>(Y) * W + X] = O;
        }
    return Out;
}

}  // namespace

class SharpenVariants : public VariantTest {};

TEST_F(SharpenVariants, ExponentialBlurVariantsGiveTheReferenceBits)
{
    struct Size {
        Integer W, H;
    };
    // Single pixels, single rows and single columns are included, along with widths just below, on
    // and above 8, so that leftover pixels after whole vector groups are compared too.
    const Size Sizes[] = {{1, 1}, {2, 1}, {1, 9}, {3, 3}, {5, 4}, {7, 9}, {8, 8}, {9, 17}, {13, 5}, {67, 33}};
    // 0 and 65535 are the ends of the unsigned 16-bit range, while 32767 and 32768 lie on either
    // side of the sign bit, where signed and unsigned multiplication part ways.
    const Integer Ks[] = {0, 1, 100, 32767, 32768, 44770, 65535, ExpBlurCoefficient(2), ExpBlurCoefficient(20)};
    Integer Compared = 0;
    for (const TVariantSet& Set : RunnableVariantSets()) {
        BindForCpuFeatures(Set.Features);
        for (const Size& S : Sizes)
            for (Integer K : Ks) {
                auto Got = RandomBitmap(S.W, S.H, static_cast<uint32_t>(S.W * 131 + S.H + K));
                auto Expected = CloneBitmap(Got.get());
                // The columns work on what the rows left behind, so the reference below has to run
                // in the same order.
                ExpBlurRows(Got->Bits(), S.W, S.H, K);
                ExpBlurColumns(Got->Bits(), S.W, S.H, K);
                SharpenPas::ExpBlurRows(Expected->Bits(), S.W, S.H, K);
                SharpenPas::ExpBlurColumns(Expected->Bits(), S.W, S.H, K);
                ASSERT_EQ(PixelsOf(Got.get()), PixelsOf(Expected.get()))
                    << Set.Name << " " << S.W << "x" << S.H << " K " << K;
                ++Compared;
            }
    }
    std::printf("compared %d blurs\n", Compared);
}

TEST_F(SharpenVariants, SharpenVariantsGiveTheDefinition)
{
    Integer Compared = 0;
    for (const TVariantSet& Set : RunnableVariantSets()) {
        BindForCpuFeatures(Set.Features);
        for (Integer W : {1, 2, 3, 4, 6, 11})
            for (Integer H : {1, 2, 3, 5})
                for (Integer Amount : {0, 1, 2, -1}) {
                    auto B = RandomBitmap(W, H, static_cast<uint32_t>(W * 7 + H + Amount));
                    // Only the lowest bit of Amount picks the kernel, so -1 counts as odd. The
                    // reference must be taken before SharpenBitmap overwrites the bitmap.
                    const auto Expected = SharpenReference(B.get(), (Amount & 1) != 0);
                    SharpenBitmap(B.get(), Amount);
                    ASSERT_EQ(PixelsOf(B.get()), Expected) << Set.Name << " " << W << "x" << H << " " << Amount;
                    ++Compared;
                }
    }
    std::printf("compared %d sharpened bitmaps\n", Compared);
}

// SmoothRect as it reads: in place, row by row, each pixel the mean of its
// four neighbours, those above and to the left as already smoothed.
void SmoothReference(std::vector<TColor32>& P, Integer W, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    for (Integer Y = Y1; Y <= Y2; ++Y)
        for (Integer X = X1; X <= X2; ++X) {
            // The neighbours are reached by offsets from this reference, so the caller must keep
            // the rectangle at least one pixel away from every edge. X2 and Y2 are included.
            TColor32& C = P[static_cast<size_t>(Y) * W + X];
            const TColor32 N[4] = {(&C)[-W], (&C)[W], (&C)[-1], (&C)[1]};
            TColor32 Out = 0;
            for (Integer Shift = 0; Shift < 32; Shift += 8) {
                Cardinal Sum = 0;
                for (TColor32 V : N) Sum += (V >> Shift) & 0xFF;
                // Four channels can add up to 1020, so the sum is held in a wider type and each
                // byte is cut to a whole number on its own.
                Out |= (Sum / 4) << Shift;
            }
            C = Out;
        }
}

TEST_F(SharpenVariants, SmoothVariantsGiveTheDefinition)
{
    struct Case {
        Integer W, H, X1, Y1, X2, Y2;
    };
    // Whole bitmaps of every row length around the four-pixel groups, and
    // parts whose first and last columns are not on a group's edge.
    const Case Cases[] = {{3, 3, 0, 0, 3, 3},   {4, 3, 0, 0, 4, 3},     {5, 4, 0, 0, 5, 4},   {6, 5, 0, 0, 6, 5},
                          {7, 3, 0, 0, 7, 3},   {10, 6, 0, 0, 10, 6},   {37, 9, 0, 0, 37, 9}, {37, 9, 3, 2, 20, 6},
                          {64, 5, 5, 1, 62, 3}, {19, 19, 7, 7, 8, 8},   {9, 9, 4, 4, 4, 4}};
    Integer Compared = 0;
    for (const TVariantSet& Set : RunnableVariantSets()) {
        BindForCpuFeatures(Set.Features);
        for (const Case& C : Cases)
            for (Integer Passes : {1, 3}) {
                auto B = RandomBitmap(C.W, C.H, static_cast<uint32_t>(C.W * 17 + C.H + C.X1));
                // Channels at 255 as well: four of them sum past a byte.
                for (Integer X = 0; X < C.W; X += 3) B->SetPixel(X, C.H / 2, 0xFFFFFFFF);
                std::vector<TColor32> Expected = PixelsOf(B.get());
                for (Integer I = 0; I < Passes; ++I) {
                    // The last two arguments are bottom, then right, unlike the order of the
                    // fields in Case.
                    SmoothRect(B.get(), C.X1, C.Y1, C.Y2, C.X2);
                    // The outermost pixels lack a neighbour and never change, so the reference is
                    // limited by hand: a 37 x 9 bitmap is smoothed over x 1 to 35 and y 1 to 7.
                    SmoothReference(Expected, C.W, std::max(C.X1, 1), std::max(C.Y1, 1), std::min(C.X2, C.W - 2),
                                    std::min(C.Y2, C.H - 2));
                }
                ASSERT_EQ(PixelsOf(B.get()), Expected) << Set.Name << " " << C.W << "x" << C.H << " from " << C.X1
                                                       << "," << C.Y1 << " passes " << Passes;
                ++Compared;
            }
    }
    std::printf("compared %d smoothed bitmaps\n", Compared);
}

TEST(SharpenLib32, SharpenLeavesUniformAlone)
{
    auto B = MakeBitmap(9, 7, 0x80336699);
    // The amounts 0 and 1 exercise both kernels. As the weights total 16, a uniform value v gives
    // 16 * v / 16 = v, alpha included.
    SharpenBitmap(B.get(), 0);
    SharpenBitmap(B.get(), 1);
    EXPECT_EQ(PixelsOf(B.get()), PixelsOf(MakeBitmap(9, 7, 0x80336699).get()));
}

TEST(SharpenLib32, ExponentialBlur)
{
    auto B = RandomBitmap(9, 7, 5);
    const auto Before = PixelsOf(B.get());
    ExponentialBlur(B.get(), 0);
    // A radius of zero or below leaves the bitmap as it is.
    ExponentialBlur(B.get(), -3);
    EXPECT_EQ(PixelsOf(B.get()), Before);
    auto U = MakeBitmap(9, 7, 0xC0405060);
    ExponentialBlur(U.get(), 5);
    // The rounding must not lose a single step on a uniform bitmap, in either direction or in
    // alpha.
    EXPECT_EQ(PixelsOf(U.get()), PixelsOf(MakeBitmap(9, 7, 0xC0405060).get()));
    EXPECT_EQ(ExpBlurCoefficient(1), 44785);
    EXPECT_EQ(ExpBlurCoefficient(0x7FFFFFFF), 0);
}

TEST(SharpenLib32, SoftenAndDenoiseMatchTheirDefinition)
{
    struct TCase {
        Integer W, H, Radius;
        Integer TransparentEvery;  // every n-th pixel made transparent (0: none)
        TColor32 Or;               // set in every pixel: 0xFFF0F0F0 for bright opaque sums near their limit
    };
    std::vector<TCase> Cases;
    // Twelve small cases with every third pixel transparent. A radius of 40 is larger than any of
    // these bitmaps, so each window is then the whole bitmap.
    for (Integer Radius : {1, 2, 5, 40})
        for (Integer Size : {3, 4, 9}) Cases.push_back({Size + 2, Size, Radius, 3, 0});
    // At the middle of the 256 x 256 bitmaps the window holds all 65536 pixels. With 300 x 260 and
    // radius 200 it reaches 78000.
    const TCase Larger[] = {
        {37, 50, 3, 7, 0},            // many rows leave the window and return from the saved ones
        {50, 37, 36, 5, 0},           // the window reaches past every edge
        {256, 256, 128, 0, 0xFFF0F0F0},  // the largest window divided by the reciprocal table, all opaque
        {256, 256, 128, 11, 0},
        {300, 260, 200, 0, 0xFFF0F0F0},  // windows beyond the table: divided plainly
        {300, 260, 1000, 13, 0},
    };
    Cases.insert(Cases.end(), std::begin(Larger), std::end(Larger));
    for (const TCase& T : Cases) {
        SCOPED_TRACE(testing::Message() << T.W << " x " << T.H << " radius " << T.Radius);
        auto B = RandomBitmap(T.W, T.H, static_cast<uint32_t>(T.Radius * 17 + T.W));
        for (Integer I = 0; I < T.W * T.H; ++I) {
            // Setting bits comes first, because the alpha bits in Or would otherwise make the
            // cleared pixels opaque again.
            B->Bits()[I] |= T.Or;
            if (T.TransparentEvery && I % T.TransparentEvery == 0) B->Bits()[I] &= 0x00FFFFFF;
        }
        // Cloned before SoftenBitmap runs, so that both filters start from the same pixels.
        auto D = CloneBitmap(B.get());
        const auto Soft = BoxReference(B.get(), T.Radius, false, 0);
        const auto Den = BoxReference(D.get(), T.Radius, true, 20);
        SoftenBitmap(B.get(), T.Radius, -1);
        DenoiseBitmap(D.get(), T.Radius, 20);
        EXPECT_EQ(PixelsOf(B.get()), Soft);
        EXPECT_EQ(PixelsOf(D.get()), Den);
    }
    // Too small a bitmap is left alone.
    auto Thin = RandomBitmap(2, 100, 9);
    const auto Before = PixelsOf(Thin.get());
    // The height of 100 does not help: a width of 2 alone is enough to be left alone.
    SoftenBitmap(Thin.get(), 3, -1);
    DenoiseBitmap(Thin.get(), 3, 255);
    EXPECT_EQ(PixelsOf(Thin.get()), Before);
}

TEST(SharpenLib32, Smooth)
{
    auto B = MakeBitmap(3, 3, 0);
    B->SetPixel(1, 0, 0x04040404);
    B->SetPixel(0, 1, 0x08080808);
    SmoothBitmap(B.get(), 1);
    EXPECT_EQ(B->Pixel(1, 1), 0x03030303u);  // (4 + 8 + 0 + 0) shr 2
    SmoothBitmap(B.get(), 0);
    auto Two = RandomBitmap(2, 2, 4);
    const auto Before = PixelsOf(Two.get());
    // A 2 x 2 bitmap has no pixel with four neighbours, so even five passes change nothing.
    SmoothBitmap(Two.get(), 5);
    EXPECT_EQ(PixelsOf(Two.get()), Before);
    // In place, row by row: the right pixel sees its left neighbour's new value.
    auto Row = MakeBitmap(4, 3, 0);
    Row->SetPixel(1, 0, 0x40404040);
    SmoothRect(Row.get(), 2, 1, 1, 1);  // corners out of order: x 1..2, y 1
    // The only set neighbour is the 0x40 above, and 64 / 4 = 16 = 0x10. The next pixel finds that
    // new 16 on its left and becomes 16 / 4 = 4, where the old value would have given 0.
    EXPECT_EQ(Row->Pixel(1, 1), 0x10101010u);
    EXPECT_EQ(Row->Pixel(2, 1), 0x04040404u);
}

TEST(SharpenLib32, Gaussian3x3)
{
    auto B = RandomBitmap(6, 5, 8);
    auto Expected = PixelsOf(B.get());
    // Only the inner 4 x 3 pixels are computed. The frame keeps the copied source values, as the
    // filter is expected to do.
    for (Integer Y = 1; Y < 4; ++Y)
        for (Integer X = 1; X < 5; ++X) {
            TColor32 O = 0;
            for (Integer Shift = 0; Shift < 32; Shift += 8) {
                // The weights total 16, so the shift by 4 is the division, and a sum of 16 * 255
                // comes out as exactly 255 with no clamping.
                static const Integer K[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
                Integer Sum = 0;
                for (Integer J = -1; J <= 1; ++J)
                    for (Integer I = -1; I <= 1; ++I)
                        Sum += K[(J + 1) * 3 + I + 1] * static_cast<Integer>((B->Pixel(X + I, Y + J) >> Shift) & 0xFF);
                O |= static_cast<TColor32>(Sum >> 4) << Shift;
            }
            // Written to the copy and never to B, so each window reads unblurred neighbours.
            Expected[static_cast<size_t>(Y) * 6 + X] = O;
        }
    GaussianBlur3x3(B.get());
    EXPECT_EQ(PixelsOf(B.get()), Expected);
    auto Small = RandomBitmap(2, 2, 1);
    const auto Before = PixelsOf(Small.get());
    GaussianBlur3x3(Small.get());
    EXPECT_EQ(PixelsOf(Small.get()), Before);
}
