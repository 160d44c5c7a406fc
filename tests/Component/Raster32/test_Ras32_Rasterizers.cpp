// The transformer, the rasterizers and TransformBitmap.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "Component/Raster32/Ras32_Rasterizers.h"
#include "framework/runtime/SysUtils.h"

namespace {

// Draws random bitmaps through affine and projective transformations and compares the result with
// pixels worked out by hand or asked of the transformer one at a time. A typical test gives the
// source's bounds to the transformation as SrcRect and calls TransformBitmap, which takes the
// resampler, draw mode and master alpha from the source bitmap. The transformer tests call it
// directly instead, with sampling between PrepareSampling and FinalizeSampling. One generator with
// a fixed seed serves the tests, so the values a test gets depend on which tests ran before it in
// the process.
std::mt19937& Rng()
{
    static std::mt19937 G(77);
    return G;
}

// Alpha is random as well unless Opaque is set, which forces the top byte to 255: 0x12345678
// becomes 0xFF345678. Blending and kernel comparisons that need exact colours ask for that.
std::unique_ptr<TCustomBitmap32> NewBitmap(Integer W, Integer H, bool Opaque = false)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetSize(W, H);
    for (Integer i = 0; i < W * H; ++i) B->Bits()[i] = static_cast<TColor32>(Rng()()) | (Opaque ? 0xFF000000 : 0);
    return B;
}

// Returns a copy, so a result taken before a call can still be compared after the bitmap has been
// drawn on.
std::vector<TColor32> PixelsOf(const TCustomBitmap32& B)
{
    return std::vector<TColor32>(B.Bits(), B.Bits() + B.Width() * B.Height());
}

// Right and Bottom are exclusive: a 23 by 17 bitmap gives (0, 0, 23, 17).
TFloatRect BoundsOf(const TCustomBitmap32& B)
{
    return TFloatRect{0, 0, static_cast<Single>(B.Width()), static_cast<Single>(B.Height())};
}

// The handler set by Attach captures this, so the log must stay at its address for as long as the
// bitmap can report to it.
struct TAreaLog {
    std::vector<TRect> Areas;
    void Attach(TCustomBitmap32& B)
    {
        B.OnAreaChanged = [this](TObject*, const TRect& Area, Cardinal) { Areas.push_back(Area); };
    }
};

}  // namespace

TEST(Ras32_TransformBitmap, IdentityCopiesExactly)
{
    auto Src = NewBitmap(23, 17);
    TAffineTransformation Affine;
    Affine.SetSrcRect(BoundsOf(*Src));
    // The destination begins with random pixels of its own, so a pixel the call left out would
    // almost surely differ from the source.
    auto Dst = NewBitmap(23, 17);
    TransformBitmap(Dst.get(), Src.get(), &Affine);
    EXPECT_EQ(PixelsOf(*Dst), PixelsOf(*Src));

    // Only the non-zero corner coordinates are set. With the others at 0 the corners are (0, 0),
    // (23, 0), (23, 17) and (0, 17), which is the source rectangle itself.
    TProjectiveTransformation Projective;
    Projective.SetSrcRect(BoundsOf(*Src));
    Projective.SetX1(23);
    Projective.SetX2(23);
    Projective.SetY2(17);
    Projective.SetY3(17);
    Dst = NewBitmap(23, 17);
    TransformBitmap(Dst.get(), Src.get(), &Projective);
    EXPECT_EQ(PixelsOf(*Dst), PixelsOf(*Src));

    // The kernel resampler with its box kernel, on opaque pixels, likewise.
    Src = NewBitmap(23, 17, true);
    Src->SetResamplerClassName(u"TKernelResampler");
    Dst = NewBitmap(23, 17);
    // Affine can be used again without a new SrcRect because the new source has the same 23 by 17
    // size.
    TransformBitmap(Dst.get(), Src.get(), &Affine);
    EXPECT_EQ(PixelsOf(*Dst), PixelsOf(*Src));
}

TEST(Ras32_TransformBitmap, RotationByAQuarterTurn)
{
    auto Src = NewBitmap(6, 4);
    TAffineTransformation Affine;
    Affine.SetSrcRect(BoundsOf(*Src));
    // Counter-clockwise on the screen, then moved back into view.
    Affine.Rotate(90);
    // The turn takes (x, y) to (y, -x), so the 6 pixel wide picture lies between y = -6 and y = 0.
    // Adding 6 moves it to rows 0 to 5 of the 4 by 6 destination.
    Affine.Translate(0, 6);
    auto Dst = NewBitmap(4, 6);
    TransformBitmap(Dst.get(), Src.get(), &Affine);
    // Source pixel (5, 0) must land at (0, 0) and source pixel (0, 3) at (3, 5).
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 4; ++x) EXPECT_EQ(Dst->Pixel(x, y), Src->Pixel(5 - y, x)) << x << "," << y;
}

TEST(Ras32_TransformBitmap, ClipAndChangeReports)
{
    auto Src = NewBitmap(8, 8);
    auto Dst = NewBitmap(10, 10);
    TAffineTransformation Affine;
    Affine.SetSrcRect(BoundsOf(*Src));
    TAreaLog Log;
    Log.Attach(*Dst);
    // A clip that misses the destination's clip rectangle: nothing drawn, one report of (0, 0, 0, 0).
    Dst->SetClipRect(TRect{0, 0, 5, 5});
    std::vector<TColor32> Before = PixelsOf(*Dst);
    TransformBitmap(Dst.get(), Src.get(), &Affine, TRect{6, 6, 9, 9});
    EXPECT_EQ(PixelsOf(*Dst), Before);
    // ASSERT ends the test on a wrong count, because the next line indexes the list.
    ASSERT_EQ(Log.Areas.size(), 1u);
    EXPECT_EQ(Log.Areas[0], TRect{});

    // A clip partly outside: only pixels inside both clips change.
    Log.Areas.clear();
    // Moving the picture by -3 makes destination pixel (x, y) show source pixel (x + 3, y + 3).
    // The clip (-4, -4, 3, 4) cut by the bitmap's (0, 0, 5, 5) leaves (0, 0, 3, 4), and the moved
    // source covers all of that.
    Affine.Translate(-3, -3);
    TransformBitmap(Dst.get(), Src.get(), &Affine, TRect{-4, -4, 3, 4});
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 10; ++x) {
            bool Inside = x < 3 && y < 4;
            // Before still describes the destination here, since the first call changed nothing.
            // Its index counts rows of 10 pixels.
            EXPECT_EQ(Dst->Pixel(x, y), Inside ? Src->Pixel(x + 3, y + 3) : Before[static_cast<size_t>(x + 10 * y)]);
        }
    // The rasterizer reports its rows, then TransformBitmap the whole rectangle.
    EXPECT_EQ(Log.Areas, (std::vector<TRect>{TRect{0, 0, 3, 4}, TRect{0, 0, 3, 4}}));

    // Measuring: the report only.
    std::vector<TRect> Measured;
    Dst->ResetClipRect();
    // Taken afresh, because the clipped drawing above changed twelve pixels.
    Before = PixelsOf(*Dst);
    Dst->BeginMeasuring([&](TObject*, const TRect& Area, Cardinal) { Measured.push_back(Area); });
    TransformBitmap(Dst.get(), Src.get(), &Affine, TRect{1, 2, 3, 4});
    Dst->EndMeasuring();
    // One rectangle here, not the two of a call that draws.
    EXPECT_EQ(Measured, (std::vector<TRect>{TRect{1, 2, 3, 4}}));
    EXPECT_EQ(PixelsOf(*Dst), Before);
}

TEST(Ras32_TransformBitmap, SourceDrawSettingsDecideTheStore)
{
    auto Src = NewBitmap(4, 4);
    Src->Clear(0xFFFFFFFF);
    auto Dst = NewBitmap(4, 4);
    Dst->Clear(0xFF000000);
    TAffineTransformation Affine;
    Affine.SetSrcRect(BoundsOf(*Src));
    Src->SetDrawMode(dmBlend);
    Src->SetMasterAlpha(128);
    TransformBitmap(Dst.get(), Src.get(), &Affine);
    TColor32 Half = 0xFF000000;
    // The expected pixel comes from the blend routine itself, with the master alpha as weight and
    // the black in Half as background, so the comparison can be exact. The looser check on red
    // then makes sure that this value is about mid grey.
    BlendPixelMasterInPlace(0xFFFFFFFF, Half, 128);
    EXPECT_EQ(Dst->Pixel(2, 2), Half);
    EXPECT_NEAR(RedOf(Half), 128, 2);
    // Master alpha is still 128, yet white must arrive in full: the opaque store does not use it.
    Src->SetDrawMode(dmOpaque);
    TransformBitmap(Dst.get(), Src.get(), &Affine);
    EXPECT_EQ(Dst->Pixel(2, 2), 0xFFFFFFFFu);
    Src->SetDrawMode(dmTransparent);
    // The whole source now equals the outer colour, which the transparent store leaves out. The
    // destination is cleared to black first, because the opaque pass left it white and would hide
    // a wrong write.
    Src->SetOuterColor(0xFFFFFFFF);
    Dst->Clear(0xFF000000);
    TransformBitmap(Dst.get(), Src.get(), &Affine);
    EXPECT_EQ(Dst->Pixel(2, 2), 0xFF000000u);
}

// Property: the transformer's row form gives exactly the colours of its
// pixel form, for every resampler it serves and every access mode.
TEST(Ras32_Transformer, RowsEqualPixels)
{
    // The factors both reduce and enlarge, and a shift of up to 30 pushes much of the 40 by 30
    // source out of the sampled rows, so edges are met as often as inner pixels.
    std::uniform_real_distribution<Single> Angle(-180, 180), Factor(0.4f, 2.5f), Shift(-30, 30);
    auto Src = NewBitmap(40, 30);
    Src->SetOuterColor(0x55AA55AA);
    Src->SetWrapMode(wmMirror);
    // The clip rectangle stops 2, 1, 3 and 1 pixels short of the bitmap's edges, so a row form
    // that limited its reads to the bitmap instead of the clip would give other colours.
    Src->SetClipRect(TRect{2, 1, 37, 29});
    int Rows = 0;
    for (const char16_t* Name : {u"TNearestResampler", u"TLinearResampler", u"TDraftResampler"})
        for (TPixelAccessMode Mode : {pamSafe, pamWrap, pamTransparentEdge})
            for (int Case = 0; Case < 6; ++Case) {
                Src->SetResamplerClassName(Name);
                // The mode belongs to the resampler object, so it is set after the class name has
                // chosen that object.
                Src->Resampler()->SetPixelAccessMode(Mode);
                TAffineTransformation Affine;
                Affine.SetSrcRect(BoundsOf(*Src));
                // (20, 15) is the centre of the source, so the turn by itself keeps the picture in
                // place.
                Affine.Rotate(20, 15, Angle(Rng()));
                Affine.Scale(Factor(Rng()), Factor(Rng()));
                Affine.Translate(Shift(Rng()), Shift(Rng()));
                TTransformer Transformer(Src->Resampler(), &Affine);
                // Access mode and transformation are final by now. Both forms are then asked
                // between the same PrepareSampling and FinalizeSampling, so they work from the
                // same settings.
                Transformer.PrepareSampling();
                std::vector<TColor32> Row(60);
                // Y runs from -5 to 58 in steps of 3, which is 22 rows for each case, and the
                // columns run from -10 to 49. The rows therefore start outside the untransformed
                // source.
                for (Integer Y = -5; Y < 60; Y += 3) {
                    ASSERT_TRUE(Transformer.GetSampleRow(-10, Y, 60, Row.data()));
                    for (Integer i = 0; i < 60; ++i)
                        ASSERT_EQ(Row[static_cast<size_t>(i)], Transformer.GetSampleInt(i - 10, Y));
                    ++Rows;
                }
                Transformer.FinalizeSampling();
            }
    // Unsafe reads: a reduction that keeps every read inside the source.
    for (const char16_t* Name : {u"TNearestResampler", u"TLinearResampler"}) {
        Src->SetResamplerClassName(Name);
        Src->Resampler()->SetPixelAccessMode(pamUnsafe);
        TAffineTransformation Affine;
        Affine.SetSrcRect(BoundsOf(*Src));
        Affine.Translate(-3, -3);
        // Destination x reads near source 2x + 3. Columns 0 to 14 thus reach about 3 to 32 and
        // rows 0 to 10 about 3 to 24, neighbours included, inside the 40 by 30 bitmap. Larger
        // loops below would break what pamUnsafe requires.
        Affine.Scale(0.5f);
        TTransformer Transformer(Src->Resampler(), &Affine);
        Transformer.PrepareSampling();
        std::vector<TColor32> Row(15);
        for (Integer Y = 0; Y < 11; ++Y) {
            ASSERT_TRUE(Transformer.GetSampleRow(0, Y, 15, Row.data()));
            for (Integer i = 0; i < 15; ++i) ASSERT_EQ(Row[static_cast<size_t>(i)], Transformer.GetSampleInt(i, Y));
            ++Rows;
        }
    }
    // A transformation the row form does not cover: the pixel form is used.
    TProjectiveTransformation Projective;
    TTransformer Other(Src->Resampler(), &Projective);
    std::vector<TColor32> Row(4);
    EXPECT_FALSE(Other.GetSampleRow(0, 0, 4, Row.data()));
    // 54 cases of 22 rows and two unsafe passes of 11 rows make 1210.
    std::printf("compared %d rows\n", Rows);
}

TEST(Ras32_Transformer, BoundsAndNestedErrors)
{
    auto Src = NewBitmap(10, 20);
    Src->Resampler()->SetPixelAccessMode(pamTransparentEdge);
    TAffineTransformation Affine;
    // The 10 by 20 clip rectangle grows to (-1, -1, 11, 21). SrcRect cuts its right side to 5 and
    // leaves the other sides alone, and the scale of 2 then gives (-2, -2, 10, 42).
    Affine.SetSrcRect(TFloatRect{-5, -5, 5, 30});
    Affine.Scale(2);
    TTransformer Transformer(Src->Resampler(), &Affine);
    EXPECT_TRUE(Transformer.HasBounds());
    // The source's clip rectangle one pixel wider, cut by SrcRect, then mapped.
    EXPECT_EQ(Transformer.GetSampleBounds(), (TFloatRect{-2, -2, 10, 42}));
    // A wrapped source has a colour at every coordinate, so there is no rectangle to report. The
    // transformer built earlier answers by the new mode without being rebuilt.
    Src->Resampler()->SetPixelAccessMode(pamWrap);
    EXPECT_FALSE(Transformer.HasBounds());

    TNestedSampler Empty;
    // Written as try and catch because the message is checked too, which EXPECT_THROW cannot do.
    try {
        Empty.PrepareSampling();
        FAIL();
    } catch (const ENestedException& E) {
        EXPECT_EQ(E.Message(), u"Nested sampler is nil");
    }
    EXPECT_THROW(Empty.HasBounds(), ENestedException);
    EXPECT_THROW(Empty.GetSampleBounds(), ENestedException);
    EXPECT_THROW(Empty.FinalizeSampling(), ENestedException);
}

TEST(Ras32_Rasterizer, RowReportsSettingsAndAssign)
{
    auto Src = NewBitmap(5, 7);
    auto Dst = NewBitmap(5, 7);
    TAffineTransformation Affine;
    Affine.SetSrcRect(BoundsOf(*Src));
    TRegularRasterizer Rasterizer;
    Rasterizer.SetUpdateRowCount(3);
    TAreaLog Log;
    Log.Attach(*Dst);
    TransformBitmap(Dst.get(), Src.get(), &Affine, &Rasterizer);
    // Seven rows reported in threes give 0 to 3, 3 to 6 and the remaining row 6 to 7. The last
    // entry is the whole rectangle, added by TransformBitmap.
    EXPECT_EQ(Log.Areas, (std::vector<TRect>{TRect{0, 0, 5, 3}, TRect{0, 3, 5, 6}, TRect{0, 6, 5, 7},
                                             TRect{0, 0, 5, 7}}));
    EXPECT_EQ(Rasterizer.Sampler(), nullptr);  // handed back as it came

    // Without a sampler nothing happens.
    std::vector<TColor32> Before = PixelsOf(*Dst);
    Rasterizer.Rasterize(Dst.get());
    EXPECT_EQ(PixelsOf(*Dst), Before);

    // Update brackets left open by a sampler are closed.
    class TBracketing : public TCustomSampler {
    public:
        TCustomBitmap32* Target = nullptr;
        TColor32 GetSampleFixed(TFixed, TFixed) override
        {
            // Opened on each sample and never closed here, so the update count returns to 0 only
            // if the rasterizer restores it.
            Target->BeginUpdate();
            return 0xFF123456;
        }
    } Bracketing;
    Bracketing.Target = Dst.get();
    Rasterizer.SetSampler(&Bracketing);
    Rasterizer.Rasterize(Dst.get(), TRect{0, 0, 2, 2});
    EXPECT_EQ(Dst->UpdateCount(), 0);
    EXPECT_EQ(Dst->Pixel(1, 1), 0xFF123456u);
    // Index 12 is column 2 of row 2 in a bitmap 5 wide. It lies just outside the exclusive corner
    // (2, 2) of the rasterized area and must be untouched.
    EXPECT_EQ(Dst->Pixel(2, 2), Before[12]);

    TRegularRasterizer Copy;
    Copy.Assign(&Rasterizer);
    EXPECT_EQ(Copy.UpdateRowCount(), 3);
    Src->SetDrawMode(dmCustom);
    TCombineInfo Info = TRasterizer::CombineInfoOf(Src.get());
    EXPECT_EQ(Info.DrawMode, dmOpaque);  // no callback
    // A bitmap is accepted as the source of Assign too; the test asks only that the call does not
    // raise.
    Copy.Assign(Src.get());
    EXPECT_EQ(DefaultRasterizerClass->ClassName, u"TRegularRasterizer");
}

// Large pictures are rasterized on several threads: every pixel is the one
// the transformer gives for it (opaque store), and a blended store gives the
// pixels of the one-thread pass (forced by reporting rows on the way), for
// the perspective and affine mappings over each resampler the split serves.
TEST(Ras32_TransformBitmap, SplitPassesGiveTheOneThreadPixels)
{
    const Integer W = 640, H = 420;
    auto Src = NewBitmap(W, H);
    // Takes the corners as x, y pairs in order from X0 to Y3. All eight values are read by index,
    // so a shorter list would be read past its end.
    auto Projective = [&](std::initializer_list<Single> C) {
        auto P = std::make_unique<TProjectiveTransformation>();
        P->SetSrcRect(BoundsOf(*Src));
        const Single* V = C.begin();
        P->SetX0(V[0]), P->SetY0(V[1]), P->SetX1(V[2]), P->SetY1(V[3]);
        P->SetX2(V[4]), P->SetY2(V[5]), P->SetX3(V[6]), P->SetY3(V[7]);
        return std::unique_ptr<TTransformation>(std::move(P));
    };
    // Build runs after SrcRect is set and receives the object by reference, so the steps it adds
    // stay in the transformation that is returned.
    auto Affine = [&](auto Build) {
        auto A = std::make_unique<TAffineTransformation>();
        A->SetSrcRect(BoundsOf(*Src));
        Build(*A);
        return std::unique_ptr<TTransformation>(std::move(A));
    };
    // Owns its transformation; the transformers and TransformBitmap calls below only borrow the
    // pointer.
    struct TCase {
        const char* Name;
        std::unique_ptr<TTransformation> X;
    };
    TCase Cases[] = {
        {"top shortened", Projective({100, 0, 540, 0, 640, 420, 0, 420})},
        {"turned square", Projective({320, -40, 680, 210, 320, 460, -40, 210})},
        {"leaning, wider", Projective({0, 25, 700, 0, 630, 420, 80, 390})},
        {"rotated", Affine([](TAffineTransformation& A) { A.Rotate(320, 210, 33); })},
        {"scaled and skewed", Affine([](TAffineTransformation& A) {
             A.Scale(1.3f, 0.8f);
             A.Skew(0.2f, 0.05f);
         })},
    };
    int Compared = 0;
    for (TCase& Case : Cases)
        for (const char16_t* Name : {u"TNearestResampler", u"TLinearResampler", u"TDraftResampler"})
            for (TPixelAccessMode Mode : {pamSafe, pamWrap, pamTransparentEdge}) {
                SCOPED_TRACE(testing::Message() << Case.Name << " " << UTF8Encode(Name) << " mode " << int(Mode));
                Src->SetResamplerClassName(Name);
                Src->Resampler()->SetPixelAccessMode(Mode);
                // Opaque: each pixel against the transformer asked for it alone.
                Src->SetDrawMode(dmOpaque);
                TCustomBitmap32 Dst;
                // The destination is 740 by 480, so corners as far out as x = 700 and y = 460 fit,
                // while the turned square's negative corners are still cut off at the edge.
                Dst.SetSize(W + 100, H + 60);
                Dst.Clear(0x00FFFFFF);
                TransformBitmap(&Dst, Src.get(), Case.X.get());
                TTransformer T(Src->Resampler(), Case.X.get());
                T.PrepareSampling();
                // With bounds, pixels outside them must keep the fill colour, so they are rounded
                // outwards to whole pixels. Without bounds, as under pamWrap, the whole
                // destination is expected to be drawn.
                const TRect Bounds = T.HasBounds() ? FloatRectToRect(T.GetSampleBounds(), rrOutside) : Dst.BoundsRect();
                for (Integer Y = 0; Y < Dst.Height(); ++Y)
                    for (Integer X = 0; X < Dst.Width(); ++X) {
                        const bool Inside = X >= Bounds.Left && X < Bounds.Right && Y >= Bounds.Top && Y < Bounds.Bottom;
                        const TColor32 Want = Inside ? T.GetSampleInt(X, Y) : 0x00FFFFFF;
                        // Compared by hand and left at the first difference: a picture has 355200
                        // pixels, and a failure message for each would bury the first one.
                        if (Dst.Pixel(X, Y) != Want) {
                            ADD_FAILURE() << "pixel " << X << "," << Y;
                            return;
                        }
                    }
                T.FinalizeSampling();
                // Blended onto a picture: the same as one thread gives.
                Src->SetDrawMode(dmBlend);
                // Both passes start from copies of one opaque picture, since a blended result
                // depends on what lies below it.
                auto Under = NewBitmap(W + 100, H + 60, true);
                TCustomBitmap32 Split, One;
                Split.Assign(Under.get());
                One.Assign(Under.get());
                TransformBitmap(&Split, Src.get(), Case.X.get());
                TRegularRasterizer Reporting;
                Reporting.SetUpdateRowCount(7);
                TransformBitmap(&One, Src.get(), Case.X.get(), &Reporting);
                ASSERT_EQ(PixelsOf(Split), PixelsOf(One));
                Src->SetDrawMode(dmOpaque);
                ++Compared;
            }
    // Five transformations, three resamplers and three access modes make 45 pictures.
    std::printf("compared %d pictures of %d x %d\n", Compared, W + 100, H + 60);
}
