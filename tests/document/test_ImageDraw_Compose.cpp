// Composition of what changed: after random moves, drags, resizes, changes
// of order, style, visibility, new and deleted objects, DrawChanged leaves
// the view bitmap as Draw makes it, byte for byte, over the part it was told
// the view shows, and everywhere once the view shows everything.
// Composition of covered objects: an object wholly under opaque plain
// rectangles drawn after it is not painted, and the picture is byte for byte
// the one painting every object makes, then and after later steps.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "ComposedPair.h"
#include "ObjectKinds.h"
#include "document/ImageEffects.h"

namespace {
// The closed-shape painter where the platform has none: the object's
// rectangle filled with its fill colour at its opacity and framed in its
// colour, so that objects, pictures and effects all have pixels.
void PaintBox(TImgShape& Shape, TCustomBitmap32& Target, const TClosedShapeDraw&)
{
    const TRect R = Shape.SRect();
    const TColor32 A = static_cast<TColor32>(std::clamp(Shape.Opacity(), 0, 255)) << 24;
    Target.FillRectTS(R, (ColorToColor32(Shape.FillColor()) & 0x00FFFFFF) | A);
    Target.FrameRectTS(R, (ColorToColor32(Shape.Color()) & 0x00FFFFFF) | A);
}

constexpr Integer W = 320, H = 200;

struct TBoxBackend : TDocumentBackend {
    void DrawClosedShape(TImgShape& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Args) override
    {
        PaintBox(Shape, Target, Args);
    }
};

// One document of the pair: the same steps go to both; its objects are boxes.
struct TSide : TComposedSide {
    TSide() : TComposedSide(W, H) { View.GivenBackend = &Backend; }
    TBoxBackend Backend;
};

void AddBox(TSide& S, Integer Id, std::mt19937& R)
{
    auto* B = AddObject<TImgRectangle>(*S.Doc, Id, shRectangle);
    const Integer X = Integer(R() % (W - 20)) - 10, Y = Integer(R() % (H - 20)) - 10;
    B->SetSRect({X, Y, X + 8 + Integer(R() % 90), Y + 8 + Integer(R() % 70)});
    B->CalcCenterPoint();
    B->SetIsFill(true);
    B->SetIsOutline(true);
    B->SetOutWidth(1 + Integer(R() % 4));
    B->SetColor(Integer(R() & 0xFFFFFF));
    B->SetFillColor(Integer(R() & 0xFFFFFF));
    B->SetOpacity(120 + Integer(R() % 136));
    if (R() % 2) {
        B->Effects().SetShadowMode(0);
        B->Effects().SetShadowOpacity(150);
        B->Effects().SetShadowDistance(Integer(R() % 12));
        B->Effects().SetShadowAngle(Integer(R() % 360));
        B->Effects().SetShadowBlurSize(Integer(R() % 3));
    }
    if (R() % 3 == 0) {
        B->Effects().SetReflectMode(0);
        B->Effects().SetReflectOpacity(120);
        B->Effects().SetReflectDistance(Integer(R() % 6));
        B->Effects().SetReflectHeight(60);
        B->Effects().SetReflectBlurSize(1);
    }
    B->SetCreating(false);
}

}  // namespace

TEST(ComposingWhatChanged, EqualsAFullCompositionAfterRandomSteps)
{
    for (const unsigned Seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(Seed);
        TSide Partial, Full;
        std::mt19937 RP(Seed), RF(Seed);
        Integer NextId = 1;
        for (Integer i = 0; i < 12; ++i) {
            AddBox(Partial, NextId, RP);
            AddBox(Full, NextId++, RF);
        }
        Partial.Doc->Draw();
        Full.Doc->Draw();
        std::mt19937 R(Seed * 7919);
        Integer Composed = 0;
        for (Integer Step = 0; Step < 300; ++Step) {
            const Integer Count = Partial.Doc->DT()->ItemCount();
            const Integer K = Count > 0 ? Integer(R() % Count) : 0;
            const Integer Op = Integer(R() % 10);
            const Integer DX = Integer(R() % 31) - 15, DY = Integer(R() % 31) - 15;
            const Integer To = Count > 0 ? Integer(R() % Count) : 0;
            const Integer Pick = Integer(R() % 1000);
            for (TSide* S : {&Partial, &Full}) {
                if (Count == 0 && Op != 9) break;
                TImgShape* B = Count > 0 ? S->Object(K) : nullptr;
                switch (Op) {
                case 0: B->OffsetShape(DX, DY); break;  // a move by the keys
                case 1:                                  // a mouse drag step, without effects
                    B->SetAdjusting(true);
                    B->PrepareMove();
                    B->MoveShape(0, 0, DX, DY);
                    break;
                case 2: B->SetAdjusting(false); break;  // the release: effects come back
                case 3: {                               // resized
                    const TRect Rc = B->SRect();
                    B->SetSRect({Rc.Left, Rc.Top, Rc.Right + DX / 2 + 8, Rc.Bottom + DY / 2 + 8});
                    B->CalcCenterPoint();
                    B->SetChanged2(true);
                    break;
                }
                case 4: S->Doc->DT()->MoveItem(K, To); break;  // another place in the order
                case 5:                                           // a style change
                    B->SetFillColor(Pick * 0x10307);
                    B->SetOpacity(100 + Pick % 156);
                    B->SetChanged2(true);
                    break;
                case 6:  // an effect switched
                    B->Effects().SetShadowMode(B->Effects().ShadowMode() == -1 ? 0 : -1);
                    B->Effects().SetShadowDistance(Pick % 10);
                    B->SetChanged2(true);
                    break;
                case 7: B->SetHided(!B->Hided()); break;
                case 8: S->Doc->DT()->RemoveItemByIndex(K); break;
                case 9: {
                    std::mt19937 New(Seed * 1000 + static_cast<unsigned>(Step));
                    AddBox(*S, 100 + Step, New);
                    break;
                }
                }
            }
            // Mostly the whole picture in view; now and then only a part (what
            // changed outside it waits for a later step).
            const bool All = Step % 4 != 3;
            const TRect Visible =
                All ? TRect{} : TRect{Integer(Pick % 120) - 20, Integer(Pick % 80) - 20, Integer(Pick % 120) + 180, Integer(Pick % 80) + 140};
            const TRect Area = Partial.Doc->DrawChanged(Visible);
            Composed += Area.Right > Area.Left;
            Full.Doc->Draw();
            ASSERT_EQ(Differences(Partial, Full, All ? TRect{0, 0, W, H} : Visible), 0)
                << "step " << Step << " op " << Op;
        }
        EXPECT_GT(Composed, 50);  // the partial path was taken, not only full ones
    }
}

TEST(ComposingWhatChanged, ComposesOnlyTheUnionOfTheOldAndNewPlace)
{
    TSide S;
    std::mt19937 R(5);
    AddBox(S, 1, R);
    TImgShape* B = S.Object(0);
    B->Effects().SetShadowMode(-1);
    B->Effects().SetReflectMode(-1);
    // The path runs on the last pixels inside the rectangle; the pen's corner
    // reaches 1.41 beyond it, anti-aliasing 2 more, rounded outward.
    B->SetOutWidth(2);
    B->SetSRect({50, 40, 90, 70});
    B->CalcCenterPoint();
    EXPECT_EQ(S.Doc->DrawChanged(TRect{}), (TRect{0, 0, W, H}));  // before any Draw: a full one
    EXPECT_EQ(S.Doc->DrawChanged(TRect{}), TRect{});             // nothing changed
    B->OffsetShape(10, 5);
    EXPECT_EQ(S.Doc->DrawChanged(TRect{}), (TRect{46, 36, 103, 78}));
    // Outside the view: nothing now, the stale part when the view reaches it.
    B->OffsetShape(100, 0);
    EXPECT_EQ(S.Doc->DrawChanged(TRect{0, 0, 40, 40}), TRect{});
    EXPECT_EQ(S.Doc->DrawChanged(TRect{0, 0, W, H}), (TRect{56, 41, 203, 78}));
    EXPECT_EQ(S.Doc->DrawChanged(TRect{}), TRect{});
}

namespace {
using TSeenBackend = TSeenBackendOf<TBoxBackend>;

struct TSeenSide : TComposedSide {
    explicit TSeenSide(bool SkipCovered, Integer AW = W, Integer AH = H) : TComposedSide(AW, AH, SkipCovered)
    {
        View.GivenBackend = &Backend;
        Backend.View = Doc->Bitmap();
    }
    TSeenBackend Backend;
    Integer NextId = 1;
    // An opaque plain rectangle: filled, framed 2 pixels wide.
    TImgRectangle* Plain(const TRect& R, TColor Fill = 0x30A050)
    {
        return objectkinds::AddPlainRectangle(*Doc, NextId++, R, Fill);
    }
    void Compose()
    {
        Backend.Shown.clear();
        Doc->Draw();
    }
};

struct TCoverCase {
    const char* Name;
    // Adds the objects; returns the one asked about.
    std::function<TImgShape*(TSeenSide&)> Build;
    bool Painted;
};

const TRect Under{100, 60, 160, 110}, Over{80, 40, 180, 130};

const TCoverCase CoverCases[] = {
    {"under one opaque rectangle",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over); return T; }, false},
    {"under two that together cover it",
     [](TSeenSide& S) {
         TImgShape* T = S.Plain(Under, 0xC08080);
         S.Plain({80, 40, 135, 130});
         S.Plain({125, 40, 180, 130});
         return T;
     },
     false},
    {"half under one", [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain({80, 40, 130, 130}); return T; },
     true},
    {"under one just short of its frame",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain({99, 59, 161, 111}); return T; }, true},
    {"under a translucent one",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over)->SetOpacity(254); return T; }, true},
    {"under a turned one",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain({60, 20, 200, 150})->SetAngle(5); return T; }, true},
    {"under one with a gradient",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over)->Gradient().SetGradientMode(0); return T; }, true},
    {"under one not filled",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over)->SetIsFill(false); return T; }, true},
    {"under a rounded one",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over)->SetStyleId(1); return T; }, true},
    {"under one drawn in another mode",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over)->SetDrawMode2(1); return T; }, true},
    {"under one being dragged",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over)->SetAdjusting(true); return T; }, true},
    {"under a hidden one",
     [](TSeenSide& S) { TImgShape* T = S.Plain(Under, 0xC08080); S.Plain(Over)->SetHided(true); return T; }, true},
    {"over the opaque one",
     [](TSeenSide& S) { S.Plain(Over); return S.Plain(Under, 0xC08080); }, true},
    {"being dragged under one",
     [](TSeenSide& S) {
         TImgShape* T = S.Plain(Under, 0xC08080);
         T->SetAdjusting(true);
         S.Plain(Over);
         return T;
     },
     true},
    {"under one, its shadow reaching past it",
     [](TSeenSide& S) {
         TImgShape* T = S.Plain(Under, 0xC08080);
         T->Effects().SetShadowMode(0);
         T->Effects().SetShadowOpacity(200);
         T->Effects().SetShadowDistance(40);
         S.Plain(Over);
         return T;
     },
     true},
    {"under one, its shadow under it too",
     [](TSeenSide& S) {
         TImgShape* T = S.Plain(Under, 0xC08080);
         T->Effects().SetShadowMode(0);
         T->Effects().SetShadowOpacity(200);
         T->Effects().SetShadowDistance(3);
         S.Plain(Over);
         return T;
     },
     false},
    // A highlighter between reads the pixels under it: what it shows of the
    // object must be drawn.
    {"under one with a highlighter between that shows",
     [](TSeenSide& S) {
         TImgShape* T = S.Plain(Under, 0xC08080);
         auto* HL = AddObject<TImgHLRect>(*S.Doc, S.NextId++, shHLRect);
         HL->SetSRect({200, 60, 260, 110});
         HL->SetFillColor(0x00FFFF);
         HL->SetOpacity(255);
         HL->SetCreating(false);
         S.Plain(Over);
         return T;
     },
     true},
    {"under one with a highlighter between, itself under it",
     [](TSeenSide& S) {
         TImgShape* T = S.Plain(Under, 0xC08080);
         auto* HL = AddObject<TImgHLRect>(*S.Doc, S.NextId++, shHLRect);
         HL->SetSRect({110, 70, 150, 100});
         HL->SetFillColor(0x00FFFF);
         HL->SetOpacity(255);
         HL->SetCreating(false);
         S.Plain(Over);
         return T;
     },
     false},
};

// The index of Shape among the objects of S.
Integer IndexOf(const TSeenSide& S, const TImgShape* Shape)
{
    for (Integer i = 0; i < S.Doc->DT()->ItemCount(); ++i)
        if (S.Object(i) == Shape) return i;
    return -1;
}
}  // namespace

TEST(ComposingCoveredObjects, LeavesOutOnlyWhatOpaquePlainRectanglesAboveHideWhole)
{
    for (const TCoverCase& C : CoverCases) {
        SCOPED_TRACE(C.Name);
        TSeenSide Skipping(true), Painting(false);
        TImgShape* T = C.Build(Skipping);
        C.Build(Painting);
        Skipping.Compose();
        Painting.Compose();
        EXPECT_EQ(Skipping.Backend.Shown.contains(T), C.Painted);
        EXPECT_TRUE(Painting.Backend.Shown.contains(Painting.Object(IndexOf(Skipping, T))));
        EXPECT_EQ(Differences(Skipping, Painting, TRect{0, 0, W, H}), 0);
        // Nothing changed: the same again, the picture kept as it was.
        Skipping.Compose();
        EXPECT_EQ(Differences(Skipping, Painting, TRect{0, 0, W, H}), 0);
        // The cover moved off: what was left out shows as painted.
        for (TSeenSide* S : {&Skipping, &Painting}) {
            TImgShape* Top = S->Object(S->Doc->DT()->ItemCount() - 1);
            if (Top->Adjusting() || Top->Hided()) continue;
            Top->OffsetShape(0, 100);
            Top->SetChanged2(true);
        }
        Skipping.Doc->DrawChanged(TRect{});
        Painting.Compose();
        EXPECT_EQ(Differences(Skipping, Painting, TRect{0, 0, W, H}), 0) << "after the cover moved";
    }
}

TEST(ComposingCoveredObjects, ManyOverlappingRectanglesPaintOnlyThoseThatShow)
{
    // The document at the object limit in small: rectangles of 301 x 201
    // stepped across a picture of 1200 x 900, each over those before.
    constexpr Integer Count = 2000;
    TSeenSide Skipping(true, 1200, 900), Painting(false, 1200, 900);
    for (TSeenSide* S : {&Skipping, &Painting})
        for (Integer i = 0; i < Count; ++i) {
            const Integer X = (i * 37) % 900, Y = (i * 53) % 700;
            S->Plain({X, Y, X + 301, Y + 201}, Integer(0x10305 * i) & 0xFFFFFF);
        }
    Skipping.Compose();
    Painting.Compose();
    EXPECT_EQ(Integer(Painting.Backend.Shown.size()), Count);
    EXPECT_LT(Integer(Skipping.Backend.Shown.size()), Count / 4);
    EXPECT_EQ(Differences(Skipping, Painting, TRect{0, 0, 1200, 900}), 0);
}

TEST(ComposingCoveredObjects, EqualsPaintingEveryObjectAfterRandomSteps)
{
    for (const unsigned Seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(Seed);
        TSeenSide Skipping(true), Painting(false);
        std::mt19937 RS(Seed), RP(Seed);
        for (Integer i = 0; i < 30; ++i) {
            // Translucent boxes with effects among opaque plain ones.
            for (auto [S, R] : {std::pair{&Skipping, &RS}, std::pair{&Painting, &RP}}) {
                if ((*R)() % 2) {
                    const Integer X = Integer((*R)() % 280) - 20, Y = Integer((*R)() % 170) - 20;
                    S->Plain({X, Y, X + 30 + Integer((*R)() % 90), Y + 30 + Integer((*R)() % 60)},
                             Integer((*R)() & 0xFFFFFF));
                } else {
                    auto* B = AddObject<TImgRectangle>(*S->Doc, S->NextId++, shRectangle);
                    const Integer X = Integer((*R)() % 280), Y = Integer((*R)() % 170);
                    B->SetSRect({X, Y, X + 8 + Integer((*R)() % 40), Y + 8 + Integer((*R)() % 30)});
                    B->CalcCenterPoint();
                    B->SetIsFill(true);
                    B->SetIsOutline(true);
                    B->SetOutWidth(1 + Integer((*R)() % 3));
                    B->SetColor(Integer((*R)() & 0xFFFFFF));
                    B->SetFillColor(Integer((*R)() & 0xFFFFFF));
                    B->SetOpacity(120 + Integer((*R)() % 135));
                    if ((*R)() % 2) {
                        B->Effects().SetShadowMode(0);
                        B->Effects().SetShadowOpacity(150);
                        B->Effects().SetShadowDistance(Integer((*R)() % 12));
                        B->Effects().SetShadowBlurSize(1);
                    }
                    B->SetCreating(false);
                }
            }
        }
        std::mt19937 R(Seed * 31);
        Integer Left = 0;
        for (Integer Step = 0; Step < 60; ++Step) {
            const Integer Count = Skipping.Doc->DT()->ItemCount();
            const Integer K = Integer(R() % unsigned(Count)), Op = Integer(R() % 4);
            const Integer DX = Integer(R() % 41) - 20, DY = Integer(R() % 41) - 20, To = Integer(R() % unsigned(Count));
            for (TSeenSide* S : {&Skipping, &Painting}) {
                TImgShape* B = S->Object(K);
                switch (Op) {
                case 0: B->OffsetShape(DX, DY); B->SetChanged2(true); break;
                case 1: S->Doc->DT()->MoveItem(K, To); break;
                case 2: B->SetHided(!B->Hided()); break;
                case 3: B->SetOpacity(B->Opacity() == 255 ? 200 : 255); B->SetChanged2(true); break;
                }
            }
            if (Step % 3 == 0) {
                Skipping.Doc->DrawChanged(TRect{});
            } else {
                Skipping.Compose();
                for (Integer i = 0; i < Count; ++i)
                    Left += !Skipping.Object(i)->Hided() && !Skipping.Backend.Shown.contains(Skipping.Object(i));
            }
            Painting.Compose();
            ASSERT_EQ(Differences(Skipping, Painting, TRect{0, 0, W, H}), 0) << "step " << Step << " op " << Op;
        }
        EXPECT_GT(Left, 0);  // objects were left out
    }
}
