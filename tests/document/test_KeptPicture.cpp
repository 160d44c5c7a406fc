// The pictures composition keeps: an object's own picture is refused over its
// pool's budget; of the shadows and reflections a document of many shadowed
// objects holds no more than the budget, the least recently used dropped
// first, and one composed under a budget too small for any of them is, pixel
// for pixel, the one composed with every picture kept.
#include <gtest/gtest.h>

#include "ComposedPair.h"
#include "HeapPeak.h"
#include "document/ImageEllipse.h"
#include "document/ImageRectangle.h"
#include "document/KeptPicture.h"

namespace {
// Closed shapes where the platform has no painter: the object's rectangle
// filled and framed at its opacity.
struct TBoxBackend : TDocumentBackend {
    void DrawClosedShape(TImgShape& Shape, TCustomBitmap32& Target, const TClosedShapeDraw&) override
    {
        const TRect R = Shape.SRect();
        const TColor32 A = static_cast<TColor32>(std::clamp(Shape.Opacity(), 0, 255)) << 24;
        Target.FillRectTS(R, (ColorToColor32(Shape.FillColor()) & 0x00FFFFFF) | A);
        Target.FrameRectTS(R, (ColorToColor32(Shape.Color()) & 0x00FFFFFF) | A);
    }
};

struct TDocument : TComposedSide {
    TDocument(Integer W, Integer H, TKeptPictures* Pictures = nullptr) : TComposedSide(W, H, true, Pictures)
    {
        View.GivenBackend = &Backend;
    }
    TBoxBackend Backend;
};

struct TLook {
    const char* Name;
    TShapeType Kind;
    Single Turn;
    Integer Zoom, Blur, Distance;  // of the shadow, Zoom -1 for none
    bool Reflection;
};

TImgShape* AddShaped(TImageDraw& Doc, Integer Id, const TLook& L, const TRect& Box)
{
    TImgShape* S = L.Kind == shEllipse ? static_cast<TImgShape*>(AddObject<TImgEllipse>(Doc, Id, shEllipse))
                                       : AddObject<TImgRectangle>(Doc, Id, shRectangle);
    S->SetColor(0x203040 + Id * 0x10305);
    S->SetFillColor(0x805020 + Id * 0x3011);
    S->SetOpacity(150 + Id % 100);
    S->SetIsFill(true);
    S->SetIsOutline(true);
    S->SetOutWidth(1 + Id % 5);
    S->SetSRect(Box);
    S->CalcCenterPoint();
    S->InitPoints(false);
    S->CalcPoints(true);
    S->SetAngle(L.Turn);
    if (L.Zoom >= 0) {
        S->Effects().SetShadowMode(0);
        S->Effects().SetShadowOpacity(150);
        S->Effects().SetShadowAngle(45);
        S->Effects().SetShadowDistance(L.Distance);
        S->Effects().SetShadowZoomValue(L.Zoom);
        S->Effects().SetShadowBlurSize(L.Blur);
    }
    if (L.Reflection) {
        S->Effects().SetReflectMode(0);
        S->Effects().SetReflectOpacity(120);
        S->Effects().SetReflectDistance(3);
        S->Effects().SetReflectHeight(60);
        S->Effects().SetReflectBlurSize(1);
    }
    S->SetCreating(false);
    return S;
}
}  // namespace

TEST(KeptPictures, AnObjectsPictureOverTheBudgetIsRefused)
{
    TPicturePool Pool(250);
    TKeptPicture A, B;
    ASSERT_TRUE(A.Size(Pool, 10, 10));
    EXPECT_TRUE(B.Size(Pool, 10, 15));
    EXPECT_EQ(Pool.Total(), 250);
    // Resized within what it held; then beyond the budget: refused, and
    // nothing of it kept.
    EXPECT_TRUE(A.Size(Pool, 5, 20));
    EXPECT_FALSE(B.Size(Pool, 20, 10));
    EXPECT_EQ(B.Get(), nullptr);
    EXPECT_EQ(Pool.Total(), 100);
    EXPECT_FALSE(A.Size(Pool, 0, 10));
    EXPECT_EQ(Pool.Total(), 0);
}

TEST(KeptPictures, TheLeastRecentlyUsedRemadeGoFirst)
{
    TPicturePool Pool(2 * 100), Other(100);
    TKeptPicture A, B, C, D;
    for (TKeptPicture* P : {&A, &B}) {
        P->Make().SetSize(10, 10);
        P->Keep(Pool);
    }
    // A pool of its own: nothing of the first goes for it.
    D.Make().SetSize(10, 10);
    D.Keep(Other);
    A.Use();
    C.Make().SetSize(10, 10);
    C.Keep(Pool);
    EXPECT_NE(A.Get(), nullptr);
    EXPECT_EQ(B.Get(), nullptr);
    EXPECT_NE(C.Get(), nullptr);
    EXPECT_NE(D.Get(), nullptr);
    EXPECT_EQ(Pool.Total(), 200);
    EXPECT_EQ(Other.Total(), 100);
    // One alone over the budget is kept until another is.
    A.Make().SetSize(20, 20);
    A.Keep(Pool);
    EXPECT_EQ(C.Get(), nullptr);
    EXPECT_EQ(Pool.Total(), 400);
    C.Make().SetSize(10, 10);
    C.Keep(Pool);
    EXPECT_EQ(A.Get(), nullptr);
    EXPECT_EQ(Pool.Total(), 100);
    // Kept in another pool, it counts there alone.
    C.Keep(Other);
    EXPECT_EQ(Pool.Total(), 0);
    EXPECT_EQ(D.Get(), nullptr);
    EXPECT_EQ(Other.Total(), 100);
}

TEST(KeptPictures, ComposingUnderATinyBudgetDrawsTheSamePixels)
{
    constexpr TLook Looks[] = {
        {"ellipses with zoomed blurred shadows", shEllipse, 0, 100, 3, 8, false},
        {"ellipses with shadows and reflections", shEllipse, 0, 0, 2, 5, true},
        {"turned rectangles with shadows", shRectangle, 30, 20, 1, 6, false},
        {"turned ellipses with reflections only", shEllipse, 135, -1, 0, 0, true},
        {"rectangles with shrunk shadows and reflections", shRectangle, 0, -40, 2, 4, true},
    };
    constexpr Integer W = 300, H = 220;
    for (const TLook& L : Looks) {
        SCOPED_TRACE(L.Name);
        // Every shadow and reflection kept, and none.
        TKeptPictures All(KeptPicturePixels, Int64(1) << 40), Tiny(KeptPicturePixels, 1);
        TDocument Kept(W, H, &All), Remade(W, H, &Tiny);
        for (TDocument* D : {&Kept, &Remade})
            for (Integer i = 0; i < 24; ++i) {
                const Integer X = (i * 37) % (W - 40) - 10, Y = (i * 53) % (H - 30) - 10;
                AddShaped(*D->Doc, i + 1, L, TRect{X, Y, X + 20 + i % 7 * 9, Y + 14 + i % 5 * 8});
            }
        auto Compose = [&](bool Whole) {
            for (TDocument* D : {&Kept, &Remade}) {
                if (Whole) D->Doc->Draw();
                else D->Doc->DrawChanged(TRect{});
            }
        };
        Compose(true);
        EXPECT_EQ(Differences(Kept, Remade, TRect{0, 0, W, H}), 0);
        // Moved, an object is drawn again over the pictures of those below
        // and above it, which the tiny budget keeps none of.
        for (TDocument* D : {&Kept, &Remade}) {
            D->Object(10)->OffsetShape(17, 9);
            D->Object(10)->SetChanged2(true);
        }
        Compose(false);
        EXPECT_EQ(Differences(Kept, Remade, TRect{0, 0, W, H}), 0);
    }
}

TEST(KeptPictures, AWholeCompositionHoldsNoMoreThanTheBudget)
{
    // 300 ellipses of 160 x 120 whose shadows, zoomed to twice their size,
    // hold 420 KB each: 125 MB were all kept.
    TDocument D(800, 600);
    const TLook L{"", shEllipse, 0, 100, 3, 8, false};
    for (Integer i = 0; i < 300; ++i) {
        const Integer X = (i * 71) % 640, Y = (i * 43) % 480;
        AddShaped(*D.Doc, i + 1, L, TRect{X, Y, X + 160, Y + 120});
    }
    const size_t Before = HeapPeak::Live;
    D.Doc->Draw();
    const Int64 Held = Int64(HeapPeak::Live) - Int64(Before);
    // The pool of kept drawing, and a few megabytes of what each object
    // works out as it is drawn.
    EXPECT_LT(Held, MemoryBudget::KeptPictures + (Int64(4) << 20));
}
