// The shadows and reflections composition keeps: a document of many shadowed
// objects holds no more of them than the budget, the least recently used
// dropped first, and one composed under a budget too small for any of them
// is, pixel for pixel, the one composed with every picture kept.
#include <gtest/gtest.h>

#include "ComposedPair.h"
#include "HeapPeak.h"
#include "document/ImageEllipse.h"
#include "document/ImageRectangle.h"
#include "document/RemadePicture.h"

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
    TDocument(Integer W, Integer H) : TComposedSide(W, H) { View.GivenBackend = &Backend; }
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

// The budget for the scope of a test, put back after.
struct TBudget {
    const Int64 Was = TRemadePicture::Budget();
    explicit TBudget(Int64 Pixels) { TRemadePicture::SetBudget(Pixels); }
    ~TBudget() { TRemadePicture::SetBudget(Was); }
};
}  // namespace

TEST(RemadePictures, TheLeastRecentlyUsedGoFirst)
{
    TBudget Two(2 * 100);
    TRemadePicture A, B, C;
    for (TRemadePicture* P : {&A, &B}) {
        P->Make().SetSize(10, 10);
        P->Keep();
    }
    A.Use();
    C.Make().SetSize(10, 10);
    C.Keep();
    EXPECT_NE(A.Get(), nullptr);
    EXPECT_EQ(B.Get(), nullptr);
    EXPECT_NE(C.Get(), nullptr);
    EXPECT_EQ(TRemadePicture::Total(), 200);
    // One alone over the budget is kept until another is.
    TBudget None(1);
    EXPECT_EQ(TRemadePicture::Total(), 100);
    A.Make().SetSize(20, 20);
    A.Keep();
    EXPECT_EQ(C.Get(), nullptr);
    EXPECT_EQ(TRemadePicture::Total(), 400);
}

TEST(RemadePictures, ComposingUnderATinyBudgetDrawsTheSamePixels)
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
        TDocument Kept(W, H), Remade(W, H);
        for (TDocument* D : {&Kept, &Remade})
            for (Integer i = 0; i < 24; ++i) {
                const Integer X = (i * 37) % (W - 40) - 10, Y = (i * 53) % (H - 30) - 10;
                AddShaped(*D->Doc, i + 1, L, TRect{X, Y, X + 20 + i % 7 * 9, Y + 14 + i % 5 * 8});
            }
        auto Compose = [&](bool Whole) {
            {
                TBudget All(Int64(1) << 40);
                if (Whole) Kept.Doc->Draw();
                else Kept.Doc->DrawChanged(TRect{});
            }
            TBudget Tiny(1);
            if (Whole) Remade.Doc->Draw();
            else Remade.Doc->DrawChanged(TRect{});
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

TEST(RemadePictures, AWholeCompositionHoldsNoMoreThanTheBudget)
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
