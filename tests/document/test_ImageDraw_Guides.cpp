// The document's guides and ruler: made, dragged, cleared, announced, and
// kept in the object table's properties.
#include <gtest/gtest.h>

#include "DocumentTestView.h"
#include "StoredDocument.h"
#include "framework/runtime/SysUtils.h"

namespace {
// Returns the row's numbers in stored order, without sorting, so a comparison also checks the
// order in which guides were added. An empty row gives an empty vector.
std::vector<Integer> Values(const TRow& Row)
{
    std::vector<Integer> V;
    for (Integer i = 0; i < Row.ItemCount(); ++i) V.push_back(Row.GetItem(i)->Value());
    return V;
}

class Guides : public ::testing::Test {
protected:
    // Each ruler announcement is kept as a TRect holding the two ends: Left and Top are the first
    // end, Right and Bottom the second. The ends need not be in ascending order.
    void SetUp() override
    {
        Doc = NewBlankDocument(View, 400, 300, false);
        Doc->Events().OnRulerChanged = [this](TImageDraw*, Integer X1, Integer Y1, Integer X2, Integer Y2) {
            Announced.push_back({X1, Y1, X2, Y2});
        };
    }
    // Declared before Doc because members are destroyed in reverse order, so the view outlives the
    // document built on it.
    TTestView View;
    std::unique_ptr<TImageDraw> Doc;
    std::vector<TRect> Announced;
};
}  // namespace

TEST_F(Guides, MadeOnceEach)
{
    Doc->SetChangedFlag(false);
    // With true the guide is horizontal and only the second number counts; with false it is
    // vertical and only the first does. That is why 5 and 6 below make the same guide at 100.
    Doc->Guides().CreateGuides(5, 100, true);
    EXPECT_TRUE(Doc->Changed());
    EXPECT_FALSE(Doc->Modified());  // changed, not a step to undo
    Doc->SetChangedFlag(false);
    Doc->Guides().CreateGuides(6, 100, true);
    EXPECT_FALSE(Doc->Changed());  // already there
    // A vertical guide at 100 is no duplicate of the horizontal one at 100, as each row is checked
    // by itself.
    Doc->Guides().CreateGuides(100, 7, false);
    Doc->Guides().CreateGuides(100, 8, true);
    EXPECT_EQ(Values(*Doc->Guides().HorzGuidesRow()), (std::vector<Integer>{100, 8}));
    EXPECT_EQ(Values(*Doc->Guides().VertGuidesRow()), (std::vector<Integer>{100}));
}

TEST_F(Guides, TheCursorPicksTheGuideThatIsDragged)
{
    Doc->Guides().CreateGuides(0, 40, true);
    Doc->Guides().CreateGuides(0, 80, true);
    Doc->Guides().CreateGuides(25, 0, false);
    // The point lies left of the picture, at the height of the second guide. The hit carries which
    // guide was picked, so the drag turns 80 into 90, leaves 40 alone and ignores the 33.
    const TCanvasHit Horz = Doc->HitTest(-1, 80, -1, 80);
    EXPECT_EQ(Horz.Cursor, crVSplit);
    Doc->Guides().SetGuidesPosition(Horz, 33, 90);
    EXPECT_EQ(Values(*Doc->Guides().HorzGuidesRow()), (std::vector<Integer>{40, 90}));
    EXPECT_EQ(Values(*Doc->Guides().VertGuidesRow()), (std::vector<Integer>{25}));
    const TCanvasHit Vert = Doc->HitTest(25, -1, 25, -1);
    EXPECT_EQ(Vert.Cursor, crHSplit);
    Doc->Guides().SetGuidesPosition(Vert, 33, 90);
    EXPECT_EQ(Values(*Doc->Guides().VertGuidesRow()), (std::vector<Integer>{33}));
    Doc->Guides().ClearGuides();
    EXPECT_EQ(Doc->Guides().HorzGuidesRow()->ItemCount() + Doc->Guides().VertGuidesRow()->ItemCount(), 0);
    // Vert still refers to a guide that has been cleared, so the call has to cope with an outdated
    // hit.
    Doc->Guides().SetGuidesPosition(Vert, 1, 1);  // nothing left to drag
}

TEST_F(Guides, RulerDragsFromWhereTheDragBegan)
{
    Doc->Guides().CreateRuler(10, 20, 110, 20);
    EXPECT_TRUE(Doc->Guides().RulerEnabled());
    struct Case {
        TPoint At;       // where the press was picked (view = image here)
        Integer Pick;
        TPoint P1, P2;   // after a drag from (10, 10) to (15, 30) in several steps
    };
    const Case Cases[] = {
        {{60, 22}, 0, {15, 40}, {115, 40}},
        {{12, 20}, 1, {15, 40}, {110, 20}},
        {{108, 18}, 2, {10, 20}, {115, 40}},
        {{60, 60}, -1, {10, 20}, {110, 20}},
    };
    for (const Case& C : Cases) {
        // Made afresh for each case, since the previous drag may have moved it.
        Doc->Guides().CreateRuler(10, 20, 110, 20);
        const TCanvasHit Hit = Doc->HitTest(C.At.X, C.At.Y, C.At.X, C.At.Y);
        ASSERT_EQ(Hit.Is(TCanvasHitKind::Ruler) ? Hit.Index : -1, C.Pick);
        // The ends are read once, before the first step, because every step passes the whole
        // offset from (10, 10). The last step gives (5, 20), taking (10, 20) to (15, 40); adding
        // up the three offsets would end at (46, 29) instead.
        const TPoint From1 = Doc->Guides().RulerP1(), From2 = Doc->Guides().RulerP2();
        for (TPoint Step : {TPoint{11, 12}, TPoint{40, -3}, TPoint{15, 30}})
            Doc->Guides().SetRulerPosition(Hit, From1, From2, Step.X - 10, Step.Y - 10);
        EXPECT_EQ(Doc->Guides().RulerP1(), C.P1) << C.Pick;
        EXPECT_EQ(Doc->Guides().RulerP2(), C.P2) << C.Pick;
        EXPECT_EQ(Announced.back(), (TRect{C.P1.X, C.P1.Y, C.P2.X, C.P2.Y}));
    }
    // Cleared, it is announced with its last ends.
    Announced.clear();
    Doc->Guides().ClearRuler();
    EXPECT_FALSE(Doc->Guides().RulerEnabled());
    ASSERT_EQ(Announced.size(), 1u);
    // The last case missed the ruler, so these are still the ends it was created with.
    EXPECT_EQ(Announced[0], (TRect{10, 20, 110, 20}));
}

TEST_F(Guides, KeptInTheTableProperties)
{
    Doc->Guides().CreateGuides(0, 40, true);
    Doc->Guides().CreateGuides(0, 80, true);
    Doc->Guides().Store(*Doc->DT()->PropertyRow());
    EXPECT_EQ(Doc->DT()->GetProp(ObjProp::HorzGuides)->Text(), u"40.80");
    EXPECT_EQ(Doc->DT()->GetProp(ObjProp::VertGuides)->Text(), u"");
    EXPECT_EQ(Doc->DT()->GetProp(ObjProp::Ruler)->Text(), u"");
    Doc->Guides().CreateRuler(1, 2, -3, 4);
    Doc->Guides().CreateGuides(7, 0, false);
    Doc->Guides().Store(*Doc->DT()->PropertyRow());
    // The leading -1 marks the ruler as enabled, followed by x and y of both ends. The dot only
    // separates, so the minus of -3 survives.
    EXPECT_EQ(Doc->DT()->GetProp(ObjProp::Ruler)->Text(), u"-1.1.2.-3.4");
    EXPECT_EQ(Doc->DT()->GetProp(ObjProp::VertGuides)->Text(), u"7");
}

TEST_F(Guides, ReadWhenADocumentOpens)
{
    struct Case {
        const char16_t* Horz;
        const char16_t* Ruler;
        // For "12.x..9" the x and the empty field are dropped, leaving 12 and 9.
        std::vector<Integer> Guides;
        bool Enabled;
        // Ruler fields keep their places: "-1.7" is enabled with 7 as the first x and 0 for the
        // rest. A disabled ruler still has its ends read.
        TPoint P1, P2;
    };
    // A document made elsewhere may hold anything: what is no number is left out or read as 0.
    const Case Cases[] = {
        {u"40.80", u"-1.1.2.-3.4", {40, 80}, true, {1, 2}, {-3, 4}},
        {u"", u"0.5.6.7.8", {}, false, {5, 6}, {7, 8}},
        {u"12.x..9", u"-1.7", {12, 9}, true, {7, 0}, {0, 0}},
        {u"..", u"junk", {}, false, {0, 0}, {0, 0}},
    };
    for (const Case& C : Cases) {
        // An image file that exists, and the document file beside it.
        const String File = u"test_ImageDraw_Guides.png";
        // The temporary stream closes at the end of this statement, so the file is free to be
        // opened below.
        TFileStream(File, fmCreate).Write("x", 1);
        TStoredDocument Stored;
        Stored.Table.SetPropCount(50);
        Stored.Table.GetProp(ObjProp::HorzGuides)->SetText(C.Horz);
        Stored.Table.GetProp(ObjProp::Ruler)->SetText(C.Ruler);
        TDataTable Info;
        Info.Init(5, 20);
        Stored.FileInfo = Info.ToString(true);
        TCustomBitmap32 Raster;
        Raster.SetSize(10, 10);
        Stored.Src = Zlib(BitmapStream(Raster));
        WriteFileBytes(File + u".vuxa", StoredDocumentBytes(Stored));
        auto Opened = std::make_unique<TImageDraw>(
            &View, TImageDrawOptions{.ImageFile = File, .Width = 10, .Height = 10, .BitsPerPixel = 24});
        // Both files go before the assertion, which would leave the test early on failure and
        // leave them behind.
        DeleteFile(File);
        DeleteFile(File + u".vuxa");
        ASSERT_EQ(Opened->MsgString(), String());
        EXPECT_EQ(Values(*Opened->Guides().HorzGuidesRow()), C.Guides) << UTF8Encode(C.Horz);
        EXPECT_EQ(Opened->Guides().RulerEnabled(), C.Enabled) << UTF8Encode(C.Ruler);
        EXPECT_EQ(Opened->Guides().RulerP1(), C.P1) << UTF8Encode(C.Ruler);
        EXPECT_EQ(Opened->Guides().RulerP2(), C.P2) << UTF8Encode(C.Ruler);
    }
}
