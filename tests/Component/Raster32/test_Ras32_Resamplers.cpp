// Kernels, resamplers, the bound block and pair routines, and the block and
// stretch transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Component/Raster32/Ras32_Bindings.h"
#include "Component/Raster32/Ras32_Resamplers.h"
#include "Component/Raster32/Ras32_Resamplers_Variants.h"
#include "Component/Raster32/Ras32_System.h"
#include "Component/Raster32/Ras32_Transforms.h"
#include "framework/runtime/SysUtils.h"

namespace {

// Checks the scaling and copying of bitmaps from the smallest routine upwards: block averages and
// pair mixes, kernel values, single samples, mapping tables, stretches, and at last the transfers
// that clip and choose between them. Faster variants are compared with a reference variant, and
// threaded stretches with the same work done in single rows or with a mapping computed here. The
// block and pair routines are called through global pointers that a test may rebind, so it must
// bind them back. The tests share one generator with a fixed seed, so a test's random pixels
// depend on what ran before it.
std::mt19937& Rng()
{
    static std::mt19937 G(20240607);
    return G;
}

TColor32 RandomColor() { return static_cast<TColor32>(Rng()()); }

void FillRandom(TCustomBitmap32& B)
{
    for (Integer i = 0; i < B.Width() * B.Height(); ++i) B.Bits()[i] = RandomColor();
}

// With Random false the pixels stay as SetSize left them. Tests that read such a bitmap clear it
// or write it first.
std::unique_ptr<TCustomBitmap32> NewBitmap(Integer W, Integer H, bool Random = true)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetSize(W, H);
    if (Random) FillRandom(*B);
    return B;
}

// A copy, so it can serve as the picture before a call or as the expected result after it.
std::vector<TColor32> PixelsOf(const TCustomBitmap32& B)
{
    return std::vector<TColor32>(B.Bits(), B.Bits() + B.Width() * B.Height());
}

// Every area a bitmap reported.
struct TAreaLog {
    std::vector<TRect> Areas;
    // The handler keeps a pointer to this log, which therefore must not move or end while the
    // bitmap can still report.
    void Attach(TCustomBitmap32& B)
    {
        B.OnAreaChanged = [this](TObject*, const TRect& Area, Cardinal) { Areas.push_back(Area); };
    }
};

// Runs the test body once per variant of the bound routines.
struct TBindingScope {
    // Rebinds the global routine pointers for as long as the object lives. The destructor binds
    // for the processor again, also when an ASSERT leaves the test early, so later tests do not
    // run on the reduced set.
    explicit TBindingScope(TCPUFeatures Features) { BindForCpuFeatures(Features); }
    ~TBindingScope() { BindForProcessor(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// "Ras32_Resamplers bindings"

TEST(Ras32_ResamplersBindings, AverageBlockExamplesAndVariantsAgree)
{
    using TProc = TAverageBlockProc*;
    // The portable routine is in the list on every build; the SSE2 one joins it only where it is
    // compiled in, and is then also expected to be the one bound.
    std::vector<TProc> Variants{AverageBlock_Pas};
#if defined(LM_RAS32_RESAMPLERS_SSE2)
    Variants.push_back(AverageBlock_SSE2);
    EXPECT_EQ(AverageBlock, AverageBlock_SSE2);
#endif
    const TColor32 White[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    for (TProc Average : Variants) {
        // 3 pixels: the reciprocal 2^24 div 3 is rounded down, so 255 becomes 254.
        EXPECT_EQ(Average(3, 1, White, 12), 0xFEFEFEFEu);
        // Four divides 2^24 exactly, so a channel sum of 1020 times 4194304 is 255 * 2^24 and
        // white stays white. With three pixels 765 * 5592405 falls just short of that, which gives
        // the 254 above.
        EXPECT_EQ(Average(2, 2, White, 8), 0xFFFFFFFFu);
        // More than 2^24 pixels (every row the same memory): the exact floor of the mean.
        std::vector<TColor32> Row(5000, 0x80402011);
        // 5000 by 4000 is 20000000 pixels, more than 2^24, where the reciprocal 2^24 div count
        // would be 0. A row stride of 0 lets one row of memory stand for all 4000.
        EXPECT_EQ(Average(5000, 4000, Row.data(), 0), 0x80402011u);
    }
    std::vector<TColor32> Pixels(80 * 30);
    for (TColor32& C : Pixels) C = RandomColor();
    int Compared = 0;
    for (Integer W = 1; W <= 70; W += 3)
        for (Integer H = 1; H <= 30; H += 4) {
            TColor32 Expected = AverageBlock_Pas(W, H, Pixels.data(), 80 * 4);
            for (TProc Average : Variants) EXPECT_EQ(Average(W, H, Pixels.data(), 80 * 4), Expected) << W << "x" << H;
            ++Compared;
        }
    std::printf("compared %d blocks\n", Compared);
}

TEST(Ras32_ResamplersBindings, InterpolatePairVariants)
{
    const TColor32 Top[2] = {0x80FF4010, 0x20103070}, Bottom[2] = {0xFF000000, 0x00FFFFFF};
    std::vector<TInterpolatePairProc*> Variants{InterpolatePair_MMX};
#if defined(LM_RAS32_RESAMPLERS_SSE2)
    Variants.push_back(InterpolatePair_SSE2);
    EXPECT_EQ(InterpolatePair, InterpolatePair_SSE2);
#endif
    // The first weight is the share of the left pixel and the second that of the top row, with 256
    // as the whole. So (256, 256) gives the top left pixel, (0, 256) the top right and (0, 0) the
    // bottom right.
    for (auto* Interpolate : Variants) {
        EXPECT_EQ(Interpolate(256, 256, Top, Bottom), Top[0]);
        EXPECT_EQ(Interpolate(0, 0, Top, Bottom), Bottom[1]);
        EXPECT_EQ(Interpolate(0, 256, Top, Bottom), Top[1]);
    }
    // The portable form limits the weights to 255 and rounds as CombinePixel.
    EXPECT_EQ(InterpolatePair_Pas(256, 256, Top, Bottom), CombinePixel(CombinePixel(Top[0], Top[1], 255),
                                                                        CombinePixel(Bottom[0], Bottom[1], 255), 255));
    int Compared = 0;
    for (int i = 0; i < 20000; ++i) {
        TColor32 C11[2] = {RandomColor(), RandomColor()}, C21[2] = {RandomColor(), RandomColor()};
        // The remainder by 257 gives 0 to 256, so both ends of the weight range occur.
        Integer WX = static_cast<Integer>(Rng()() % 257), WY = static_cast<Integer>(Rng()() % 257);
        // The MMX form is the reference, and it is also the first entry of Variants, so the loop
        // tells something new only about the forms after it.
        TColor32 Expected = InterpolatePair_MMX(WX, WY, C11, C21);
        for (auto* Interpolate : Variants) EXPECT_EQ(Interpolate(WX, WY, C11, C21), Expected);
        ++Compared;
    }
    {
        // The inner braces end the portable binding right after the two checks.
        TBindingScope Portable(NoCpuFeatures);
        EXPECT_EQ(InterpolatePair, InterpolatePair_Pas);
        EXPECT_EQ(AverageBlock, AverageBlock_Pas);
    }
    std::printf("compared %d pairs\n", Compared);
}

// ---------------------------------------------------------------------------
// Kernels

TEST(Ras32_Kernels, FilterValues)
{
    // The kernels are held by pointer, so they are declared before the table and outlive it.
    struct TCase {
        TCustomKernel* Kernel;
        Single X, Expected;
    };
    TBoxKernel Box;
    TLinearKernel Linear;
    TCosineKernel Cosine;
    TSplineKernel Spline;
    TCubicKernel Cubic;
    TMitchellKernel Mitchell;
    THermiteKernel Hermite;
    TLanczosKernel Lanczos;
    THannKernel Hann;
    THammingKernel Hamming;
    TBlackmanKernel Blackman;
    TGaussianKernel Gaussian;
    TAlbrechtKernel Albrecht;
    TSinshKernel Sinsh;
    // Points are chosen where the value is easy to work out. The box still counts its edge at 0.5;
    // the cubic at 1.5 is -0.5 * (3.375 - 11.25 + 12 - 4) = -0.0625; the Hann window is one half
    // at 1.5, midway to its width of 3.
    const TCase Cases[] = {
        {&Box, 0.5f, 1},          {&Box, 0.51f, 0},
        {&Linear, -0.25f, 0.75f}, {&Linear, 1, 0},
        {&Cosine, 0.5f, 0.5f},    {&Spline, 0, 2.0f / 3},  {&Spline, 1, 1.0f / 6},
        {&Cubic, 0, 1},           {&Cubic, 1.5f, -0.0625f}, {&Mitchell, 0, 16.0f / 18},
        {&Mitchell, 1, 1.0f / 18}, {&Hermite, 0, 1},       {&Hermite, -1, 0},
        {&Lanczos, 0, 1},         {&Lanczos, 1, 0},        {&Lanczos, 3, 0},
        {&Lanczos, 0.5f, NormalizedSinc(0.5f) * NormalizedSinc(0.5f / 3)},
        {&Hann, 1.5f, NormalizedSinc(1.5f) * 0.5f},       {&Hamming, 0, 1},
        {&Blackman, 0, 1},        {&Gaussian, 0, 1},       {&Albrecht, 0, 1},
        {&Sinsh, 0, 1},           {&Sinsh, 1, 0},
    };
    for (const TCase& C : Cases) EXPECT_NEAR(C.Kernel->Filter(C.X), C.Expected, 2e-6) << UTF8Encode(C.Kernel->ClassName()) << " " << C.X;
    // A kernel with negative lobes, such as the cubic with its -0.0625 at 1.5, can push a weighted
    // sum outside the range of a channel. Box and cosine weights are not negative, so their sums
    // cannot leave it.
    EXPECT_FALSE(Box.MayOvershoot());
    EXPECT_FALSE(Cosine.MayOvershoot());
    EXPECT_TRUE(Cubic.MayOvershoot());
    EXPECT_TRUE(Lanczos.MayOvershoot());
    EXPECT_EQ(Mitchell.GetWidth(), 2);
    EXPECT_EQ(Lanczos.GetWidth(), 3);
}

TEST(Ras32_Kernels, SettersLimitAndNotify)
{
    TCustomBitmap32 Bitmap;
    // Handed to the bitmap by SetResampler and not deleted in the test.
    auto* Resampler = new TKernelResampler;
    Bitmap.SetResampler(Resampler);
    int Changes = 0;
    Bitmap.OnChange = [&](TObject*) { ++Changes; };

    Resampler->SetKernelClassName(u"TLanczosKernel");
    EXPECT_EQ(Changes, 1);
    // Fetched after the class name is set, since that is what puts a Lanczos kernel in place and
    // makes the cast valid.
    auto* Lanczos = static_cast<TWindowedSincKernel*>(Resampler->Kernel());
    Lanczos->SetWidth(20);
    EXPECT_EQ(Lanczos->Width(), 16);
    EXPECT_EQ(Changes, 2);  // the kernel tells its resampler, which tells the bitmap
    // The width is 16 already after the limit, so setting 16 changes nothing and must not notify
    // again.
    Lanczos->SetWidth(16);
    EXPECT_EQ(Changes, 2);

    TAlbrechtKernel Albrecht;
    // The number of terms is held between 2 and 11: 1 is raised to 2 and 12 lowered to 11.
    Albrecht.SetTerms(1);
    EXPECT_EQ(Albrecht.Terms(), 2);
    Albrecht.SetTerms(12);
    EXPECT_EQ(Albrecht.Terms(), 11);
    EXPECT_NEAR(Albrecht.WindowWeight(0), 1, 1e-6);  // each row sums to 1

    TGaussianKernel Gaussian;
    Gaussian.SetSigma(2);
    EXPECT_EQ(Gaussian.Sigma(), 2);
    Gaussian.SetSigma(0);
    Gaussian.SetSigma(3);  // a Sigma of 0 is kept
    EXPECT_EQ(Gaussian.Sigma(), 0);
    // With a Sigma of 0 the filter gives 0 even at its centre, where the default Sigma gives 1.
    EXPECT_EQ(Gaussian.Filter(0), 0);

    // A table needs at least two entries, so 1 is raised to 2.
    Resampler->SetTableSize(1);
    EXPECT_EQ(Resampler->TableSize(), 2);
    // Neither name is found: the first does not exist and the second differs from TCubicKernel in
    // case. Both are passed over without an error and the Lanczos kernel stays.
    Resampler->SetKernelClassName(u"TNoSuchKernel");
    Resampler->SetKernelClassName(u"tcubickernel");
    EXPECT_EQ(Resampler->KernelClassName(), u"TLanczosKernel");
}

TEST(Ras32_ClassLists, RegisteredInOrder)
{
    TStringList Names;
    ResamplerClassList()->GetClassNames(&Names);
    // ASSERT, because the lines below index the list up to this count.
    ASSERT_EQ(Names.Count(), 4);
    EXPECT_EQ(Names[0], u"TNearestResampler");
    EXPECT_EQ(Names[1], u"TLinearResampler");
    EXPECT_EQ(Names[2], u"TDraftResampler");
    EXPECT_EQ(Names[3], u"TKernelResampler");
    // Emptied first, so that the count below is of the kernels alone.
    Names.Clear();
    KernelClassList()->GetClassNames(&Names);
    const char16_t* Expected[] = {u"TBoxKernel",      u"TLinearKernel",   u"TCosineKernel",  u"TSplineKernel",
                                  u"TCubicKernel",    u"TMitchellKernel", u"TAlbrechtKernel", u"TLanczosKernel",
                                  u"TGaussianKernel", u"TBlackmanKernel", u"THannKernel",     u"THammingKernel",
                                  u"TSinshKernel",    u"THermiteKernel"};
    ASSERT_EQ(Names.Count(), 14);
    for (Integer i = 0; i < 14; ++i) EXPECT_EQ(Names[i], Expected[i]);

    TCustomBitmap32 B;
    EXPECT_EQ(B.ResamplerClassName(), u"TNearestResampler");
    // Index 2 is the draft resampler only as long as the order checked above holds; code that
    // picks a class by index depends on that order too.
    B.SetResamplerClassName(ResamplerClassList()->Items(2)->ClassName);
    EXPECT_EQ(B.ResamplerClassName(), u"TDraftResampler");
    // The resampler created from the name must point back at the bitmap it was created for.
    EXPECT_EQ(B.Resampler()->Bitmap(), &B);
    // An unknown name leaves the present resampler in place.
    B.SetResamplerClassName(u"TNoSuchResampler");
    EXPECT_EQ(B.ResamplerClassName(), u"TDraftResampler");
}

TEST(Ras32_Resamplers, AssignCopiesTheKernelAndItsSettings)
{
    TKernelResampler Src, Dst;
    Src.SetPixelAccessMode(pamWrap);
    Src.SetKernelClassName(u"TCubicKernel");
    // Differs from the default of -0.5 that the filter values show, so a copy that only created a
    // kernel of the same class would be noticed.
    static_cast<TCubicKernel*>(Src.Kernel())->SetCoeff(-0.75f);
    Src.SetKernelMode(kmTableNearest);
    Src.SetTableSize(64);
    Dst.Assign(&Src);
    EXPECT_EQ(Dst.PixelAccessMode(), pamWrap);
    EXPECT_EQ(Dst.KernelClassName(), u"TCubicKernel");
    // The copy has a kernel object of its own, so changing or destroying one resampler leaves the
    // other's kernel alone.
    EXPECT_NE(Dst.Kernel(), Src.Kernel());
    EXPECT_EQ(static_cast<TCubicKernel*>(Dst.Kernel())->Coeff(), -0.75f);
    EXPECT_EQ(Dst.KernelMode(), kmTableNearest);
    EXPECT_EQ(Dst.TableSize(), 64);
    TNearestResampler Nearest;
    // Between different resampler classes the setting they share is carried over, here the access
    // mode.
    Nearest.Assign(&Src);
    EXPECT_EQ(Nearest.PixelAccessMode(), pamWrap);
    TBoxKernel Kernel;
    // A kernel cannot take its settings from a resampler, so Assign raises.
    EXPECT_THROW(Kernel.Assign(&Src), EConvertError);
}

// ---------------------------------------------------------------------------
// Point sampling

TEST(Ras32_Resamplers, NearestSamplingByAccessMode)
{
    auto B = NewBitmap(4, 5);
    B->SetOuterColor(0x12345678);
    TNearestResampler* R = new TNearestResampler;
    B->SetResampler(R);
    R->PrepareSampling();
    EXPECT_EQ(R->GetSampleFloat(2.5f, 3.5f), B->Pixel(2, 4));  // halves to even
    // In fixed point 1.5 goes down to 1, while 0x8001, one step above a half, goes up to 1. The
    // float form in the line before takes halves to the even number instead.
    EXPECT_EQ(R->GetSampleFixed(FixedOne + 0x8000, 0x8001), B->Pixel(1, 1));
    EXPECT_EQ(R->GetSampleInt(-1, 0), 0x12345678u);
    // In this test each change of access mode is followed by PrepareSampling before the next
    // sample is read.
    R->SetPixelAccessMode(pamWrap);
    B->SetWrapMode(wmRepeat);
    R->PrepareSampling();
    // On a bitmap 4 wide and 5 high, x = -1 wraps to 3 and y = 6 to 1.
    EXPECT_EQ(R->GetSampleInt(-1, 6), B->Pixel(3, 1));
    R->SetPixelAccessMode(pamTransparentEdge);
    R->PrepareSampling();
    EXPECT_EQ(R->GetSampleInt(3, 4), B->Pixel(3, 4));
    // x = 9 is held at the last column, 3, and the pixel found there is returned with its alpha
    // cleared. The colour is kept so that mixing at the edge does not darken.
    EXPECT_EQ(R->GetSampleInt(9, 4), B->Pixel(3, 4) & 0x00FFFFFF);
    // These coordinates are far beyond the range of an Integer, so they must be limited before
    // they are converted. They end at the corner (3, 0).
    EXPECT_EQ(R->GetSampleFloat(1e30f, -1e30f), B->Pixel(3, 0) & 0x00FFFFFF);
    R->FinalizeSampling();
}

TEST(Ras32_Resamplers, KernelSamplingOutsideAndInside)
{
    auto B = NewBitmap(8, 8);
    B->SetOuterColor(0x80FF0000);
    B->SetClipRect(TRect{1, 1, 7, 7});
    auto* R = new TKernelResampler;
    B->SetResampler(R);
    R->PrepareSampling();
    // Both points lie farther from the clip rectangle than the kernel reaches, so only the outer
    // colour is left; the second also tries a coordinate of 1e9.
    EXPECT_EQ(R->GetSampleFloat(-50, 3), 0x80FF0000u);
    EXPECT_EQ(R->GetSampleFloat(3, 1e9f), 0x80FF0000u);
    // The box kernel at a whole pixel is that pixel (an opaque one exactly).
    B->SetPixel(3, 4, 0xFF336699);
    EXPECT_EQ(R->GetSampleFloat(3, 4), 0xFF336699u);
    R->SetPixelAccessMode(pamTransparentEdge);
    R->PrepareSampling();
    // Under pamTransparentEdge the same far point gives transparent black and not the outer
    // colour.
    EXPECT_EQ(R->GetSampleFloat(-50, 3), 0u);
    // Weights from the tables come close to the computed ones.
    R->SetKernelClassName(u"TLinearKernel");
    R->SetPixelAccessMode(pamSafe);
    for (TKernelMode Mode : {kmDynamic, kmTableNearest, kmTableLinear}) {
        // Mode and table size are set before PrepareSampling, so the samples of this round use
        // them.
        R->SetKernelMode(Mode);
        R->SetTableSize(257);
        R->PrepareSampling();
        B->SetPixel(3, 3, 0xFF000000);
        B->SetPixel(4, 3, 0xFFFFFFFF);
        B->SetPixel(3, 4, 0xFF000000);
        B->SetPixel(4, 4, 0xFFFFFFFF);
        // A quarter of the way from black at x = 3 to white at x = 4 gives 0.25 * 255, about 64.
        // All four pixels are opaque, so alpha must stay at exactly 255.
        TColor32 C = R->GetSampleFloat(3.25f, 3);
        EXPECT_NEAR(BlueOf(C), 64, 1) << Mode;
        EXPECT_EQ(AlphaOf(C), 255);
        R->FinalizeSampling();
    }
    // A sinh kernel wider than the tap arrays is cut to 16 taps a side.
    R->SetKernelClassName(u"TSinshKernel");
    // The cast holds because the class name was set just above.
    static_cast<TSinshKernel*>(R->Kernel())->SetWidth(40);
    R->SetKernelMode(kmTableLinear);
    R->PrepareSampling();
    // The colour is not looked at. The call has to get through with a kernel whose reach of 40 is
    // more than the 16 taps a side, first with tables and then with computed weights.
    R->GetSampleFloat(4.5f, 4.5f);
    R->SetKernelMode(kmDynamic);
    R->PrepareSampling();
    R->GetSampleFloat(4.5f, 4.5f);
    R->FinalizeSampling();
}

TEST(Ras32_Resamplers, LinearTransparentEdge)
{
    auto B = NewBitmap(4, 4, false);
    B->Clear(0xFF808080);
    auto* R = new TLinearResampler;
    B->SetResampler(R);
    R->SetPixelAccessMode(pamTransparentEdge);
    R->PrepareSampling();
    // Two pixels left of the clip rectangle: transparent black.
    EXPECT_EQ(R->GetSampleFixed(-2 * FixedOne, FixedOne), 0u);
    // Half a pixel outside the left edge: the colour, partly transparent
    // (the outside neighbour weighs GammaCurve[127] of 255).
    TColor32 C = R->GetSampleFixed(-FixedOne / 2, FixedOne + FixedOne / 2);
    EXPECT_EQ(C & 0x00FFFFFF, 0x808080u);
    // The outside neighbour is the same grey with alpha 0, so the mix leaves the colour alone and
    // lowers only the alpha. The two limits after it say that the result is roughly half.
    EXPECT_EQ(AlphaOf(C), AlphaOf(CombinePixel(0x00808080, 0xFF808080, GammaCurve[127])));
    EXPECT_GT(AlphaOf(C), 64);
    EXPECT_LT(AlphaOf(C), 192);
    // Inside: the pixel.
    EXPECT_EQ(R->GetSampleFixed(FixedOne, FixedOne), 0xFF808080u);
    R->SetPixelAccessMode(pamSafe);
    B->SetOuterColor(0x11223344);
    R->PrepareSampling();
    // pamSafe replaces what lies outside by the outer colour, where pamTransparentEdge gave 0 for
    // the same column.
    EXPECT_EQ(R->GetSampleFixed(-2 * FixedOne, 0), 0x11223344u);
    R->SetPixelAccessMode(pamWrap);
    R->PrepareSampling();
    // The bitmap is one flat grey, so any wrapped position gives that grey. The check tells it
    // apart from the outer colour and from transparent black.
    EXPECT_EQ(R->GetSampleFixed(7 * FixedOne, -FixedOne), 0xFF808080u);
}

// A turned or scaled row sampled whole gives, pixel for pixel, the colours
// of the transformer asked pixel by pixel (the indirect road), under every
// bound variant of the pair mix: across the edges, on a clip rectangle
// smaller than the bitmap with its outer colour, and without clipping where
// every sample lies inside.
TEST(Ras32_Resamplers, LinearRowsMatchTheSamplesOneByOne)
{
    auto B = NewBitmap(37, 29);
    B->SetOuterColor(0x11223344);
    auto* R = new TLinearResampler;
    B->SetResampler(R);
    struct TCase {
        const char* Name;
        TPixelAccessMode Mode;
        TRect Clip;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*Build)(TAffineTransformation&);
        TRect Rows;  // the destination rows and columns sampled
    };
    const TRect Whole{0, 0, 37, 29}, Part{3, 2, 30, 25};
    // The turned cases sample well beyond all sides of the source. The unclipped case must not:
    // column 107 falls near 107 / 3.1, about 34.5, and row 61 near 61 / 2.3, about 26.5, so the
    // next pixel to the right and below is still inside 37 by 29.
    const TCase Cases[] = {
        {"turned, clipped to the whole", pamSafe, Whole, [](TAffineTransformation& A) { A.Rotate(18, 14, 30); },
         {-12, -12, 50, 42}},
        {"turned, clipped to a part", pamSafe, Part, [](TAffineTransformation& A) { A.Rotate(18, 14, -47); },
         {-12, -12, 50, 42}},
        {"enlarged and skewed, clipped", pamSafe, Part,
         [](TAffineTransformation& A) {
             A.Scale(2.7f, 1.9f);
             A.Skew(0.3f, -0.1f);
         },
         {-5, -5, 110, 60}},
        {"enlarged, unclipped, inside", pamUnsafe, Whole, [](TAffineTransformation& A) { A.Scale(3.1f, 2.3f); },
         {2, 2, 108, 62}},
    };
    // Binds in turn for no features, for SSE2 alone and for what the processor has.
    for (TCPUFeatures Features : {TCPUFeatures(0), CpuFeature(ciSSE2), GetCpuFeatures()}) {
        TBindingScope Scope(Features);
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(testing::Message() << Case.Name << ", features " << int(Features));
            // Set for each case, since the one before may have left a smaller clip, and the
            // unclipped case needs the whole bitmap.
            B->SetClipRect(Case.Clip);
            R->SetPixelAccessMode(Case.Mode);
            TAffineTransformation A;
            A.SetSrcRect(TFloatRect{0, 0, 37, 29});
            Case.Build(A);
            TTransformer T(R, &A);
            T.PrepareSampling();
            const Integer W = Case.Rows.Right - Case.Rows.Left;
            // Entry 0 belongs to column Case.Rows.Left, hence the subtraction when the row is
            // compared.
            std::vector<TColor32> Row(static_cast<size_t>(W));
            for (Integer Y = Case.Rows.Top; Y < Case.Rows.Bottom; ++Y) {
                ASSERT_TRUE(T.GetSampleRow(Case.Rows.Left, Y, W, Row.data()));
                for (Integer X = Case.Rows.Left; X < Case.Rows.Right; ++X)
                    ASSERT_EQ(Row[static_cast<size_t>(X - Case.Rows.Left)], T.GetSampleInt(X, Y)) << X << "," << Y;
            }
            T.FinalizeSampling();
        }
    }
    B->SetClipRect(Whole);
}

// ---------------------------------------------------------------------------
// Mapping tables and stretches

TEST(Ras32_KernelMapping, ClustersSumTo256AndStayInside)
{
    int Clusters = 0;
    for (Integer i = 0; i < KernelClassList()->Count(); ++i) {
        std::unique_ptr<TCustomKernel> Kernel(static_cast<TCustomKernel*>(KernelClassList()->Items(i)->Create()));
        // The destination starts at 10 and the source at 3, so a mapping that dropped an origin
        // would show up as taps out of range. The pairs reduce, enlarge, keep the size and start
        // from a single pixel.
        for (auto [Src, Dst] : {std::pair{100, 50}, {100, 33}, {7, 3}, {10, 31}, {2, 9}, {640, 17}, {5, 5}, {1, 4}}) {
            TMappingTable Map = BuildKernelMapping(10, 10 + Dst, 10, 10 + Dst, 3, 3 + Src, Kernel.get());
            ASSERT_EQ(Map.size(), static_cast<size_t>(Dst));
            for (const TCluster& Cluster : Map) {
                // Weights are fixed point with 256 as one. A sum of 255 or 257 would darken or
                // brighten even a flat area, so the rounding must be made up for within each
                // cluster.
                Integer Sum = 0;
                for (const TPointRec& Tap : Cluster) {
                    Sum += Tap.Weight;
                    EXPECT_GE(Tap.Pos, 3);
                    EXPECT_LT(Tap.Pos, 3 + Src);
                }
                EXPECT_EQ(Sum, 256) << UTF8Encode(Kernel->ClassName()) << " " << Src << "->" << Dst;
                ++Clusters;
            }
        }
    }
    // Halving with the box kernel: two taps of 128.
    TBoxKernel Box;
    TMappingTable Map = BuildKernelMapping(0, 4, 0, 4, 0, 8, &Box);
    for (size_t k = 0; k < 4; ++k) {
        ASSERT_EQ(Map[k].size(), 2u);
        EXPECT_EQ(Map[k][0].Pos, static_cast<Integer>(2 * k));
        EXPECT_EQ(Map[k][0].Weight, 128);
        EXPECT_EQ(Map[k][1].Weight, 128);
    }
    // An empty source range has no pixel to tap, so the table comes back empty and not as clusters
    // without taps.
    EXPECT_TRUE(BuildKernelMapping(0, 4, 0, 4, 5, 5, &Box).empty());
    // The eight pairs have 152 destination pixels together, and 14 kernels make that 2128
    // clusters.
    std::printf("checked %d clusters\n", Clusters);
}

namespace {
// A kernel that never gives weight: every cluster would be empty.
class TZeroKernel : public TCustomKernel {
public:
    Single Filter(Single) const override { return 0; }
    Single GetWidth() const override { return 1; }
};
}  // namespace

TEST(Ras32_KernelMapping, ClusterWithoutTapsTakesTheNearestPixel)
{
    TZeroKernel Zero;
    // One pair enlarges and the other reduces. In both, the lone tap carries the full 256, so the
    // rule on the sum also holds when the kernel gives nothing.
    for (auto [Src, Dst] : {std::pair{4, 10}, {10, 4}}) {
        TMappingTable Map = BuildKernelMapping(0, Dst, 0, Dst, 0, Src, &Zero);
        for (const TCluster& Cluster : Map) {
            ASSERT_EQ(Cluster.size(), 1u);
            EXPECT_EQ(Cluster[0].Weight, 256);
            EXPECT_GE(Cluster[0].Pos, 0);
            EXPECT_LT(Cluster[0].Pos, Src);
        }
    }
}

TEST(Ras32_Stretch, KernelPassesMatchThePortableOnes)
{
#if defined(LM_RAS32_RESAMPLERS_SSE2)
    // The test has a body only where the SSE2 routines are built in.
    auto Src = NewBitmap(61, 40);
    int Compared = 0;
    for (Integer i = 0; i < KernelClassList()->Count(); ++i) {
        std::unique_ptr<TCustomKernel> Kernel(static_cast<TCustomKernel*>(KernelClassList()->Items(i)->Create()));
        // These are the widths for the horizontal pass: reducing, enlarging and unchanged. From is
        // at most 61, the number of entries the vertical pass produces, so the tap positions stay
        // inside the buffer.
        for (auto [From, To] : {std::pair{61, 23}, {40, 97}, {61, 61}}) {
            TMappingTable Map = BuildKernelMapping(0, To, 0, To, 0, From, Kernel.get());
            // The vertical pass uses a table of its own, always 40 rows to 17. Each cluster mixes
            // source rows into one entry per column, and the horizontal pass turns those entries
            // into the colours of one destination row.
            TMappingTable Rows = BuildKernelMapping(0, 17, 0, 17, 0, 40, Kernel.get());
            Integer XLo = 0, Count = 61;
            std::vector<TBufferEntry> A(static_cast<size_t>(Count)), B(static_cast<size_t>(Count));
            for (const TCluster& Cluster : Rows) {
                KernelVerticalPass_Pas(Src.get(), Cluster, XLo, Count, A.data());
                KernelVerticalPass_SSE2(Src.get(), Cluster, XLo, Count, B.data());
                // Compared as bytes, so the intermediate entries must agree exactly and not merely
                // round to the same colour later.
                ASSERT_EQ(std::memcmp(A.data(), B.data(), A.size() * sizeof(TBufferEntry)), 0);
                // Asked at run time, because the AVX2 routines can be built in and still not run
                // on this processor.
                if (CpuSupports(ciAVX2)) {
                    // Overwrites the SSE2 result, which would otherwise pass for the AVX2 one if
                    // that routine left entries unwritten.
                    std::fill(B.begin(), B.end(), TBufferEntry{-1, -1, -1, -1});
                    KernelVerticalPass_AVX2(Src.get(), Cluster, XLo, Count, B.data());
                    ASSERT_EQ(std::memcmp(A.data(), B.data(), A.size() * sizeof(TBufferEntry)), 0)
                        << UTF8Encode(Kernel->ClassName());
                }
                std::vector<TColor32> CA(Map.size()), CB(Map.size());
                KernelHorizontalPass_Pas(A.data(), XLo, Map, CA.data());
                // Reads the portable entries in A and not B, so that a difference here can only
                // come from the horizontal pass.
                KernelHorizontalPass_SSE2(A.data(), XLo, Map, CB.data());
                ASSERT_EQ(CA, CB) << UTF8Encode(Kernel->ClassName());
                if (CpuSupports(ciAVX2)) {
                    // Cleared to a marker for the same reason as the entries above.
                    std::fill(CB.begin(), CB.end(), 0x12345678u);
                    KernelHorizontalPass_AVX2(A.data(), XLo, Map, CB.data());
                    ASSERT_EQ(CA, CB) << UTF8Encode(Kernel->ClassName()) << " (AVX2)";
                }
                ++Compared;
            }
        }
    }
    // 14 kernels, three width pairs and 17 rows make 714.
    std::printf("compared %d rows\n", Compared);
#endif
}

// A large stretch runs in bands of rows on several threads: the pixels are
// those of the same stretch clipped to one row at a time (which one thread
// does alone), reducing and enlarging, opaque and blended, with each kernel
// the photo roads use.
TEST(Ras32_Stretch, BandsOnSeveralThreadsGiveTheOneThreadPixels)
{
    auto Src = NewBitmap(600, 400);
    TLanczosKernel Lanczos;
    TLinearKernel Linear;
    TBoxKernel Box;
    struct TCase {
        const char* Name;
        TCustomKernel* Kernel;
        TRect DstRect, Clip;
        TDrawMode Op;
    };
    const TCase Cases[] = {
        {"lanczos, reducing by 2.9", &Lanczos, {0, 0, 210, 140}, {0, 0, 210, 140}, dmOpaque},
        {"linear, reducing, clipped", &Linear, {-20, 5, 400, 300}, {10, 30, 330, 290}, dmOpaque},
        {"box, enlarging, blended", &Box, {0, 0, 900, 700}, {0, 0, 900, 700}, dmBlend},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The blended case also runs with a master alpha of 200, so the weight has to reach the
        // bands too.
        Src->SetMasterAlpha(Case.Op == dmBlend ? 200 : 255);
        auto Whole = NewBitmap(900, 700);
        TCustomBitmap32 ByRows;
        // Both start from the same random picture, which the blended case mixes into the result.
        ByRows.Assign(Whole.get());
        ResampleWithKernel(Whole.get(), Case.DstRect, Case.Clip, Src.get(), Src->BoundsRect(), Case.Kernel, Case.Op, {});
        // DstRect stays the full rectangle and only the clip shrinks to one row, so the mapping
        // from source to destination is the same as in the whole stretch.
        for (Integer Y = Case.Clip.Top; Y < Case.Clip.Bottom; ++Y)
            ResampleWithKernel(&ByRows, Case.DstRect, TRect{Case.Clip.Left, Y, Case.Clip.Right, Y + 1}, Src.get(),
                               Src->BoundsRect(), Case.Kernel, Case.Op, {});
        // The whole bitmaps are compared, so a band that wrote outside the clip rectangle would
        // show as well.
        ASSERT_EQ(PixelsOf(*Whole), PixelsOf(ByRows));
    }
    Src->SetMasterAlpha(255);
}

// A large nearest-neighbour stretch runs in bands of rows on several threads
// and reads the next source row ahead: every pixel is still the one the map
// names (column trunc(x * SrcW / DstW), row likewise, from the rectangles'
// corners), across band edges, on rows repeating the one above and on a
// width that is no multiple of four.
TEST(Ras32_Stretch, NearestNeighbourInBandsPicksTheMappedPixels)
{
    auto Src = NewBitmap(2003, 1501);
    struct TCase {
        const char* Name;
        TRect SrcRect, DstRect, Clip;
    };
    const TCase Cases[] = {
        {"reducing", {0, 0, 2003, 1501}, {0, 0, 1001, 999}, {0, 0, 1001, 999}},
        {"reducing a lot", {0, 0, 2003, 1501}, {0, 0, 161, 1000}, {0, 0, 161, 1000}},
        {"a thumbnail (a cache line for each pixel)", {0, 0, 2003, 1501}, {0, 0, 160, 120}, {0, 0, 160, 120}},
        {"a strip of a thumbnail, clipped", {3, 2, 2003, 1501}, {-5, 7, 150, 1090}, {0, 9, 140, 1090}},
        {"a few columns far apart (nothing asked ahead)", {0, 0, 2003, 1501}, {0, 0, 3, 1000}, {0, 0, 3, 1000}},
        {"enlarging, clipped", {100, 50, 900, 450}, {-30, -10, 2200, 1100}, {7, 3, 1203, 1100}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto Dst = NewBitmap(1300, 1100);
        const std::vector<TColor32> Before = PixelsOf(*Dst);
        StretchNearestNeighbour(Dst.get(), Case.DstRect, Case.Clip, Src.get(), Case.SrcRect, dmOpaque, nullptr);
        // The scale comes from the unclipped rectangles, since the clip must not move the picture.
        // In the enlarging case it is 800 / 2230, so x = 7 is (7 + 30) * 0.3587 + 100 = 113.27 and
        // column 113 is read.
        const double Sx = double(Case.SrcRect.Right - Case.SrcRect.Left) / (Case.DstRect.Right - Case.DstRect.Left);
        const double Sy = double(Case.SrcRect.Bottom - Case.SrcRect.Top) / (Case.DstRect.Bottom - Case.DstRect.Top);
        TRect Clip;
        // The given clip may reach past the bitmap, so only its common part with the destination
        // counts as drawn.
        IntersectRects(Clip, Case.Clip, Dst->BoundsRect());
        for (Integer Y = 0; Y < Dst->Height(); ++Y)
            for (Integer X = 0; X < Dst->Width(); ++X) {
                const bool In = X >= Clip.Left && X < Clip.Right && Y >= Clip.Top && Y < Clip.Bottom;
                // The source pixel is read only when In holds. Outside the clip the mapped
                // position can lie beyond the source, and there the old destination pixel is
                // expected.
                const TColor32 Want =
                    In ? Src->Pixel(Integer((X - Case.DstRect.Left) * Sx + Case.SrcRect.Left),
                                    Integer((Y - Case.DstRect.Top) * Sy + Case.SrcRect.Top))
                       : Before[size_t(Y) * size_t(Dst->Width()) + size_t(X)];
                ASSERT_EQ(Dst->Pixel(X, Y), Want) << X << "," << Y;
            }
    }
}

TEST(Ras32_Stretch, UniformColourStaysUniformThroughEveryKernel)
{
    auto Src = NewBitmap(37, 23, false);
    // The four channels have four different values, so a swap of channels would be noticed. The
    // result can be exact because the weights of each cluster sum to 256: 200 * 256 / 256 is 200
    // again.
    Src->Clear(0xC8641E0A);
    for (Integer i = 0; i < KernelClassList()->Count(); ++i) {
        std::unique_ptr<TCustomKernel> Kernel(static_cast<TCustomKernel*>(KernelClassList()->Items(i)->Create()));
        // The sizes reduce both ways, enlarge both ways, and keep the width while enlarging the
        // height.
        for (auto [W, H] : {std::pair{11, 7}, {80, 50}, {37, 60}}) {
            auto Dst = NewBitmap(W, H, false);
            ResampleWithKernel(Dst.get(), Dst->BoundsRect(), Dst->BoundsRect(), Src.get(), Src->BoundsRect(),
                               Kernel.get(), dmOpaque, nullptr);
            for (TColor32 C : PixelsOf(*Dst)) ASSERT_EQ(C, 0xC8641E0Au) << UTF8Encode(Kernel->ClassName()) << " " << W << "x" << H;
        }
    }
}

TEST(Ras32_Stretch, DraftReducesByBlockMeansAndEnlargesBilinearly)
{
    auto Src = NewBitmap(4, 4);
    auto Dst = NewBitmap(2, 2, false);
    ResampleDraft(Dst.get(), Dst->BoundsRect(), Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmOpaque, nullptr);
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 2; ++x) {
            TColor32 Expected = 0;
            // Takes the channels one by one, alpha included. Each is the sum over a 2 by 2 block
            // divided by 4 and rounded down: a sum of 1019 gives 254.
            for (int Shift = 0; Shift < 32; Shift += 8) {
                Cardinal Sum = 0;
                for (Integer j = 0; j < 2; ++j)
                    for (Integer i = 0; i < 2; ++i) Sum += (Src->Pixel(2 * x + i, 2 * y + j) >> Shift) & 0xFF;
                Expected |= (Sum / 4) << Shift;
            }
            EXPECT_EQ(Dst->Pixel(x, y), Expected);
        }
    // When enlarging there are no blocks to average, so the draft stretch must give the very
    // pixels of the bilinear one.
    auto Big = NewBitmap(8, 8, false), Bilinear = NewBitmap(8, 8, false);
    ResampleDraft(Big.get(), Big->BoundsRect(), Big->BoundsRect(), Src.get(), Src->BoundsRect(), dmOpaque, nullptr);
    StretchBilinear(Bilinear.get(), Bilinear->BoundsRect(), Bilinear->BoundsRect(), Src.get(), Src->BoundsRect(),
                    dmOpaque, nullptr);
    EXPECT_EQ(PixelsOf(*Big), PixelsOf(*Bilinear));
    // A bilinear enlargement keeps the source pixels where the grids meet.
    auto Double = NewBitmap(3, 3);
    auto Tripled = NewBitmap(9, 9, false);
    StretchBilinear(Tripled.get(), Tripled->BoundsRect(), Tripled->BoundsRect(), Double.get(), Double->BoundsRect(),
                    dmOpaque, nullptr);
    // With pixel centres as reference, destination 1 lies at (1 + 0.5) / 3 - 0.5 = 0 and
    // destination 4 at 1, so these pixels sit exactly on a source pixel and need no mixing.
    EXPECT_EQ(Tripled->Pixel(1, 1), Double->Pixel(0, 0));
    EXPECT_EQ(Tripled->Pixel(4, 4), Double->Pixel(1, 1));
}

TEST(Ras32_Stretch, LinearResamplerEnlargesNarrowSourcesThroughTheKernel)
{
    // A source one pixel wide has no neighbour to mix with across, so the plain bilinear step does
    // not apply. The resampler must then agree with the linear kernel.
    auto Src = NewBitmap(1, 5);
    auto ByResampler = NewBitmap(6, 10, false), ByKernel = NewBitmap(6, 10, false);
    TLinearResampler Linear;
    Linear.Resample(ByResampler.get(), ByResampler->BoundsRect(), ByResampler->BoundsRect(), Src.get(),
                    Src->BoundsRect(), dmOpaque, nullptr);
    TLinearKernel Kernel;
    ResampleWithKernel(ByKernel.get(), ByKernel->BoundsRect(), ByKernel->BoundsRect(), Src.get(), Src->BoundsRect(),
                       &Kernel, dmOpaque, nullptr);
    EXPECT_EQ(PixelsOf(*ByResampler), PixelsOf(*ByKernel));
    // One column: every destination column is that column.
    for (Integer y = 0; y < 10; ++y) EXPECT_EQ(ByKernel->Pixel(0, y), ByKernel->Pixel(5, y));
}

TEST(Ras32_Stretch, NearestNeighbour)
{
    auto Src = NewBitmap(3, 2);
    auto Dst = NewBitmap(6, 4, false);
    StretchNearestNeighbour(Dst.get(), Dst->BoundsRect(), Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmOpaque,
                            nullptr);
    // At twice the size a source pixel fills a 2 by 2 block, hence the halved indexes.
    for (Integer y = 0; y < 4; ++y)
        for (Integer x = 0; x < 6; ++x) EXPECT_EQ(Dst->Pixel(x, y), Src->Pixel(x / 2, y / 2));
    // Blending a half-transparent source leaves half of the destination.
    Src->Clear(0x80FFFFFF);
    Src->SetDrawMode(dmBlend);
    Dst->Clear(0xFF000000);
    StretchNearestNeighbour(Dst.get(), Dst->BoundsRect(), Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmBlend,
                            nullptr);
    EXPECT_EQ(Dst->Pixel(5, 3), BlendPixel(0x80FFFFFF, 0xFF000000));
    // A source rectangle outside the source raises, unless nothing would be drawn.
    EXPECT_THROW(StretchNearestNeighbour(Dst.get(), Dst->BoundsRect(), Dst->BoundsRect(), Src.get(),
                                         TRect{0, 0, 4, 2}, dmOpaque, nullptr),
                 Exception);
    // The clip starts at 10 while the destination is 6 by 4, so nothing would be drawn and the
    // same unfit source rectangle goes through without an exception.
    StretchNearestNeighbour(Dst.get(), Dst->BoundsRect(), TRect{10, 10, 20, 20}, Src.get(), TRect{0, 0, 4, 2},
                            dmOpaque, nullptr);
}

// ---------------------------------------------------------------------------
// Transfers

namespace {

// The one-to-one copy the transfer must equal: every source pixel of
// SrcRect ∩ Src that lands in DstClip ∩ Dst, stored by the draw mode.
std::vector<TColor32> ReferenceBlock(const TCustomBitmap32& Dst, Integer DstX, Integer DstY, const TRect& DstClip,
                                     const TCustomBitmap32& Src, const TRect& SrcRect, TRect& Changed)
{
    // Works on a copy of Dst, so the bitmap is still unchanged when the real transfer runs on it.
    std::vector<TColor32> Out = PixelsOf(Dst);
    Changed = TRect{};
    bool Any = false;
    for (Integer sy = std::max(SrcRect.Top, 0); sy < std::min(SrcRect.Bottom, Src.Height()); ++sy)
        for (Integer sx = std::max(SrcRect.Left, 0); sx < std::min(SrcRect.Right, Src.Width()); ++sx) {
            // The offset counts from the uncut SrcRect. With DstX = 2 and SrcRect.Left = -3,
            // source column 0 lands at 5 and not at 2.
            Integer dx = DstX + sx - SrcRect.Left, dy = DstY + sy - SrcRect.Top;
            if (dx < std::max(DstClip.Left, 0) || dx >= std::min(DstClip.Right, Dst.Width()) ||
                dy < std::max(DstClip.Top, 0) || dy >= std::min(DstClip.Bottom, Dst.Height()))
                continue;
            // A plain copy without regard to alpha, so the result is the one to expect of an
            // opaque transfer.
            Out[static_cast<size_t>(dx + dy * Dst.Width())] = Src.Pixel(sx, sy);
            // The first pixel that lands sets the rectangle. Starting the minimum and maximum from
            // the empty one would pull the corner to (0, 0).
            if (!Any) Changed = TRect{dx, dy, dx + 1, dy + 1};
            Any = true;
            Changed.Left = std::min(Changed.Left, dx);
            Changed.Top = std::min(Changed.Top, dy);
            Changed.Right = std::max(Changed.Right, dx + 1);
            Changed.Bottom = std::max(Changed.Bottom, dy + 1);
        }
    return Out;
}

}  // namespace

TEST(Ras32_Transfer, BlockCopiesExactlyThePixelsThatLandInsideTheClip)
{
    // Bitmaps are 1 to 21 pixels a side, while corners range from -12 to 30, so rectangles often
    // hang over an edge or miss altogether. SrcRect may have size 0; the clip is at least 5 either
    // way.
    std::uniform_int_distribution<Integer> Coord(-12, 30), Size(0, 20);
    int Cases = 0;
    for (int Case = 0; Case < 3000; ++Case) {
        auto Src = NewBitmap(1 + Size(Rng()), 1 + Size(Rng()));
        auto Dst = NewBitmap(1 + Size(Rng()), 1 + Size(Rng()));
        Integer L = Coord(Rng()), T = Coord(Rng());
        TRect SrcRect{L, T, L + Size(Rng()), T + Size(Rng())};
        Integer CL = Coord(Rng()), CT = Coord(Rng());
        TRect Clip{CL, CT, CL + Size(Rng()) + 5, CT + Size(Rng()) + 5};
        Integer DstX = Coord(Rng()), DstY = Coord(Rng());
        TRect Expected;
        // Must run before the transfer, because it reads the destination as it was.
        std::vector<TColor32> Want = ReferenceBlock(*Dst, DstX, DstY, Clip, *Src, SrcRect, Expected);
        TAreaLog Log;
        Log.Attach(*Dst);
        TransferBlock(Dst.get(), DstX, DstY, Clip, Src.get(), SrcRect, dmOpaque);
        ASSERT_EQ(PixelsOf(*Dst), Want) << Case;
        // When no pixel lands, the transfer reports nothing at all, not even an empty rectangle.
        if (RectIsEmpty(Expected)) {
            EXPECT_TRUE(Log.Areas.empty());
        } else {
            ASSERT_EQ(Log.Areas.size(), 1u);
            EXPECT_EQ(Log.Areas[0], Expected);
        }
        ++Cases;
    }
    std::printf("compared %d transfers\n", Cases);
}

TEST(Ras32_Transfer, DrawModesAndNilBitmaps)
{
    auto Src = NewBitmap(3, 1, false), Dst = NewBitmap(3, 1, false);
    Src->Bits()[0] = 0x80FF0000;
    Src->Bits()[1] = 0x00000001;
    Src->Bits()[2] = 0xFF00FF00;
    // The transparent store skips pixels that equal the outer colour, here the middle one. The
    // first pixel has half alpha but does not match, so it is copied as it stands.
    Src->SetOuterColor(0x00000001);
    Dst->Clear(0xFF0000FF);
    TransferBlock(Dst.get(), 0, 0, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmTransparent);
    EXPECT_EQ(PixelsOf(*Dst), (std::vector<TColor32>{0x80FF0000, 0xFF0000FF, 0xFF00FF00}));
    Dst->Clear(0xFF0000FF);
    TransferBlock(Dst.get(), 0, 0, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmBlend);
    EXPECT_EQ(Dst->Pixel(0, 0), BlendPixel(0x80FF0000, 0xFF0000FF));
    // The middle source pixel has alpha 0, so blending leaves the blue below it.
    EXPECT_EQ(Dst->Pixel(1, 0), 0xFF0000FFu);
    Dst->Clear(0);
    // Mixes the master alpha into the result to show that it reaches the callback as M: 0xFF00FF00
    // ^ 7 is 0xFF00FF07.
    TPixelCombineEvent Swap = [](TColor32 F, TColor32& B, Cardinal M) { B = F ^ M; };
    Src->SetMasterAlpha(7);
    TransferBlock(Dst.get(), 0, 0, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmCustom, Swap);
    EXPECT_EQ(Dst->Pixel(2, 0), 0xFF00FF07u);
    // dmCustom without a callback copies.
    TransferBlock(Dst.get(), 0, 0, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmCustom);
    EXPECT_EQ(Dst->Pixel(2, 0), 0xFF00FF00u);

    // Caught by hand, as the message must name which of the two bitmaps is nil.
    try {
        TransferBlock(nullptr, 0, 0, TRect{}, Src.get(), TRect{}, dmOpaque);
        FAIL();
    } catch (const EBitmapException& E) {
        EXPECT_EQ(E.Message(), u"Destination bitmap is nil");
    }
    try {
        TransferStretched(Dst.get(), TRect{}, TRect{}, nullptr, TRect{}, nullptr, dmOpaque);
        FAIL();
    } catch (const EBitmapException& E) {
        EXPECT_EQ(E.Message(), u"Source bitmap is nil");
    }
}

TEST(Ras32_Transfer, OntoItselfReadsEachRowBeforeOverwritingIt)
{
    // In each pair source and destination overlap: down and right, up and left, along the row, and
    // straight up. With (1, 0) a plain left to right copy would smear the first pixel of a row
    // over the rest.
    for (auto [Dx, Dy] : {std::pair{2, 3}, {-3, -1}, {1, 0}, {0, -2}}) {
        auto B = NewBitmap(9, 7);
        auto Copy = NewBitmap(9, 7, false);
        // The reference needs the pixels from before the transfer, and B itself is about to be
        // overwritten. The size is 9 by 7 pixels of 4 bytes.
        std::memcpy(Copy->Bits(), B->Bits(), 9 * 7 * 4);
        TRect Expected;
        std::vector<TColor32> Want = ReferenceBlock(*B, Dx, Dy, B->BoundsRect(), *Copy, Copy->BoundsRect(), Expected);
        TransferBlock(B.get(), Dx, Dy, B->BoundsRect(), B.get(), B->BoundsRect(), dmOpaque);
        EXPECT_EQ(PixelsOf(*B), Want) << Dx << "," << Dy;
    }
}

namespace {
// Counts its stretches and draws nothing.
class TSpyResampler : public TNearestResampler {
public:
    int Calls = 0;
    void Resample(TCustomBitmap32*, const TRect&, const TRect&, TCustomBitmap32*, const TRect&, TDrawMode,
                  const TPixelCombineEvent&) override
    {
        ++Calls;
    }
};
}  // namespace

TEST(Ras32_Transfer, StretchedCutsTheSourceAndReportsTheDestination)
{
    auto Src = NewBitmap(10, 10), Dst = NewBitmap(100, 100);
    TSpyResampler Spy;
    TAreaLog Log;
    Log.Attach(*Dst);
    // SrcRect from x = -10 at a scale of 2: the destination's left edge moves right by 20.
    TransferStretched(Dst.get(), TRect{0, 0, 40, 20}, Dst->BoundsRect(), Src.get(), TRect{-10, 0, 10, 10}, &Spy,
                      dmOpaque);
    // The spy draws and reports nothing, so this one area must come from TransferStretched itself.
    ASSERT_EQ(Log.Areas.size(), 1u);
    EXPECT_EQ(Log.Areas[0], (TRect{20, 0, 40, 20}));
    EXPECT_EQ(Spy.Calls, 1);
    // Right and bottom beyond the source: floor of the overhang times the scale.
    Log.Areas.clear();
    TransferStretched(Dst.get(), TRect{0, 0, 30, 30}, Dst->BoundsRect(), Src.get(), TRect{0, 0, 15, 15}, &Spy,
                      dmOpaque);
    // The scale is 2 and the source ends 5 pixels short of SrcRect, so 10 come off the right and
    // the bottom: 30 becomes 20.
    EXPECT_EQ(Log.Areas[0], (TRect{0, 0, 20, 20}));
    // Equal sizes copy without the resampler.
    Spy.Calls = 0;
    Log.Areas.clear();
    TransferStretched(Dst.get(), TRect{5, 5, 15, 15}, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), &Spy, dmOpaque);
    EXPECT_EQ(Spy.Calls, 0);
    // The spy would have left these pixels as they were, so finding the source's corners here
    // shows that the copy was made by other means.
    EXPECT_EQ(Dst->Pixel(5, 5), Src->Pixel(0, 0));
    EXPECT_EQ(Dst->Pixel(14, 14), Src->Pixel(9, 9));
    // Blending with master alpha 0: nothing at all.
    Log.Areas.clear();
    // Tried for both transfers, since each has to leave early before it draws or reports.
    Src->SetMasterAlpha(0);
    TransferStretched(Dst.get(), TRect{0, 0, 50, 50}, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), &Spy, dmBlend);
    TransferBlock(Dst.get(), 0, 0, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmBlend);
    EXPECT_TRUE(Log.Areas.empty());
    EXPECT_EQ(Spy.Calls, 0);
    // Measuring: the destination rectangle is reported, nothing drawn.
    Src->SetMasterAlpha(255);
    std::vector<TRect> Measured;
    std::vector<TColor32> Before = PixelsOf(*Dst);
    Dst->BeginMeasuring([&](TObject*, const TRect& Area, Cardinal) { Measured.push_back(Area); });
    TransferStretched(Dst.get(), TRect{0, 0, 50, 50}, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), &Spy,
                      dmOpaque);
    TransferBlock(Dst.get(), 3, 4, Dst->BoundsRect(), Src.get(), Src->BoundsRect(), dmOpaque);
    Dst->EndMeasuring();
    // The block of 10 by 10 placed at (3, 4) is reported as (3, 4, 13, 14). The reports arrive in
    // the order of the two calls.
    EXPECT_EQ(Measured, (std::vector<TRect>{TRect{0, 0, 50, 50}, TRect{3, 4, 13, 14}}));
    EXPECT_EQ(Spy.Calls, 0);
    EXPECT_EQ(PixelsOf(*Dst), Before);
}

TEST(Ras32_Transfer, StretchedThroughEachResampler)
{
    auto Src = NewBitmap(40, 30, false);
    Src->Clear(0xFF204060);
    for (Integer i = 0; i < ResamplerClassList()->Count(); ++i) {
        Src->SetResamplerClassName(ResamplerClassList()->Items(i)->ClassName);
        // One size reduces, one enlarges, and one keeps the width of 40 while reducing the height,
        // so a resampler meets both directions at once.
        for (auto [W, H] : {std::pair{13, 11}, {97, 61}, {40, 7}}) {
            // Leaves a border of 2 pixels around the drawn rectangle, which must keep the 0 it is
            // cleared to.
            auto Dst = NewBitmap(W + 4, H + 4, false);
            Dst->Clear(0);
            TransferStretched(Dst.get(), TRect{2, 2, 2 + W, 2 + H}, Dst->BoundsRect(), Src.get(), Src->BoundsRect(),
                              Src->Resampler(), dmOpaque);
            // The draft average may come out one below the mean (its rounded-down reciprocal).
            bool Draft = Src->ResamplerClassName() == u"TDraftResampler";
            for (Integer y = 0; y < H + 4; ++y)
                for (Integer x = 0; x < W + 4; ++x) {
                    bool Inside = x >= 2 && x < 2 + W && y >= 2 && y < 2 + H;
                    TColor32 C = Dst->Pixel(x, y);
                    if (!Inside) {
                        ASSERT_EQ(C, 0u);
                        continue;
                    }
                    for (int Shift = 0; Shift < 32; Shift += 8) {
                        // Channels are checked apart, because the draft average can lower one and
                        // leave another: 255 over a block of three pixels becomes 254, while 0
                        // stays 0. Other resamplers must match exactly.
                        Integer Got = (C >> Shift) & 0xFF, Want = (0xFF204060u >> Shift) & 0xFF;
                        ASSERT_TRUE(Got == Want || (Draft && Got == Want - 1))
                            << UTF8Encode(Src->ResamplerClassName()) << " " << W << "x" << H << " at " << x << "," << y;
                    }
                }
        }
    }
}
