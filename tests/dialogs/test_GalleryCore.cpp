// The gallery window's rules without a window: the category tree's order and
// moves, the tile grid, selection, dragging tiles into a new order and the
// lists handed to the editor and the clipboard.
#include <gtest/gtest.h>

#include "dialogs/GalleryCore.h"

using namespace Gallery;

namespace {

// A catalogue from (position, parent, name, deleted) rows.
struct TCat {
    Integer Pos, Parent;
    const char16_t* Name;
    bool Deleted = false;
};

std::unique_ptr<TDataTable> MakeCatalog(std::initializer_list<TCat> Rows)
{
    auto T = NewCatalogTable();
    for (const TCat& C : Rows) {
        auto R = std::make_unique<TRow>(T.get());
        R->AddItem(C.Pos);
        R->AddItem(C.Parent);
        R->AddItem(String(C.Name));
        R->AddItem(0);
        R->AddItem(C.Deleted ? u"-1" : u"0");
        for (Integer I = 5; I < CategoryCellCount; ++I) R->AddItem(String());
        T->AddItem(std::move(R));
    }
    return T;
}

// An image table of N rows named "n0".."n<N-1>", stored names "<i>.jpg".
std::unique_ptr<TDataTable> MakeImages(Integer N)
{
    auto T = NewImageTable();
    for (Integer I = 0; I < N; ++I) {
        auto R = std::make_unique<TRow>(T.get());
        for (Integer C = 0; C < ImageCellCount; ++C) R->AddItem(String());
        R->GetItem(icName)->SetText(u"n" + IntToStr(I));
        R->GetItem(icFile)->SetText(u"n" + IntToStr(I));
        R->GetItem(icId)->SetValue(I + 1);
        T->AddItem(std::move(R));
    }
    return T;
}

String Names(TDataTable* T)
{
    String S;
    for (Integer I = 0; I < T->ItemCount(); ++I) S += T->GetItem(I)->GetItem(icName)->Text() + u" ";
    return S;
}

void Select(TDataTable* T, std::initializer_list<Integer> Rows)
{
    SelectImage(T, -2, false);
    for (Integer R : Rows) T->GetItem(R)->GetItem(icSelected)->SetAsBool(true);
}

std::vector<Integer> Ints(std::initializer_list<Integer> L) { return std::vector<Integer>(L); }

}  // namespace

TEST(GalleryTree, ChildrenComeByPositionAndDeletedBranchesAreLeftOut)
{
    // Row 3's own flag is clear, but its parent (row 2) is deleted.
    auto C = MakeCatalog({{1, -1, u"b"}, {0, -1, u"a"}, {0, 0, u"x", true}, {0, 2, u"orphan"}, {0, 0, u"y"}});
    EXPECT_EQ(ChildCategories(C.get(), -1), Ints({1, 0}));
    EXPECT_EQ(ChildCategories(C.get(), 0), Ints({4}));
    EXPECT_TRUE(ChildCategories(C.get(), 2).size() == 1);  // only reached through a deleted node
}

// A catalogue from elsewhere whose flag cells hold no boolean: the tree
// still loads (a flag that does not read is off) and the walks end.
TEST(GalleryTree, FlagCellsThatAreNoBooleanReadAsOff)
{
    auto C = NewCatalogTable();
    C->Init(u"0,-1,Top,0,yes|0,0,Mid,0,ja,0|1,-1,Gone,0,-1");
    EXPECT_EQ(ChildCategories(C.get(), -1), Ints({0}));
    EXPECT_EQ(ChildCategories(C.get(), 0), Ints({1}));
    EXPECT_EQ(CategoryPath(C.get(), 1, u"/"), u"Top/Mid");
    EXPECT_TRUE(IsInSubtree(C.get(), 1, 0));
}

TEST(GalleryTree, NodeTextShowsTheCountOnlyAboveZero)
{
    EXPECT_EQ(CategoryNodeText(u"Photos", 0), u"Photos");
    EXPECT_EQ(CategoryNodeText(u"Photos", -1), u"Photos");
    EXPECT_EQ(CategoryNodeText(u"Photos", 12), u"Photos(12)");
}

TEST(GalleryTree, DropModeByThirdsOfTheRow)
{
    struct {
        Integer Y, Mode;
    } Cases[] = {{100, 1}, {105, 1}, {106, 3}, {112, 3}, {113, 2}, {114, 2}, {117, 2}};
    for (auto& K : Cases) EXPECT_EQ(TreeDropMode(K.Y, 100, 118), K.Mode) << K.Y;
}

TEST(GalleryTree, ADropOntoItselfOrADescendantIsRefused)
{
    // 0 > 1 > 2, and 3 at the top.
    auto C = MakeCatalog({{0, -1, u"a"}, {0, 0, u"b"}, {0, 1, u"c"}, {1, -1, u"d"}});
    for (Integer Mode : {1, 2, 3}) {
        EXPECT_FALSE(MoveCategory(C.get(), 0, 2, Mode));
        EXPECT_FALSE(MoveCategory(C.get(), 0, 0, Mode));
        EXPECT_FALSE(MoveCategory(C.get(), 1, 2, Mode));
    }
    EXPECT_EQ(C->GetItem(1)->GetItem(ccParent)->Value(), 0);
    EXPECT_EQ(C->GetItem(2)->GetItem(ccParent)->Value(), 1);
    EXPECT_TRUE(MoveCategory(C.get(), 2, 0, 1));  // upward is fine
}

TEST(GalleryTree, MovesRenumberTheSiblings)
{
    // Top: a(0) b(1) c(2); a has children x(0) y(1).
    auto C = MakeCatalog({{0, -1, u"a"}, {1, -1, u"b"}, {2, -1, u"c"}, {0, 0, u"x"}, {1, 0, u"y"}});
    ASSERT_TRUE(MoveCategory(C.get(), 2, 0, 1));  // c before a
    EXPECT_EQ(ChildCategories(C.get(), -1), Ints({2, 0, 1}));
    ASSERT_TRUE(MoveCategory(C.get(), 2, 1, 2));  // c after b
    EXPECT_EQ(ChildCategories(C.get(), -1), Ints({0, 1, 2}));
    ASSERT_TRUE(MoveCategory(C.get(), 1, 0, 3));  // b into a, last
    EXPECT_EQ(ChildCategories(C.get(), 0), Ints({3, 4, 1}));
    EXPECT_EQ(C->GetItem(1)->GetItem(ccParent)->Value(), 0);
    EXPECT_EQ(C->GetItem(1)->GetItem(ccPosition)->Value(), 2);
    EXPECT_EQ(C->GetItem(2)->GetItem(ccPosition)->Value(), 1);  // the siblings b left
    ASSERT_TRUE(MoveCategory(C.get(), 3, 4, 2));  // x after y
    EXPECT_EQ(ChildCategories(C.get(), 0), Ints({4, 3, 1}));
}

TEST(GalleryTree, PathAndRoot)
{
    auto C = MakeCatalog({{0, -1, u"Top"}, {0, 0, u"Mid"}, {0, 1, u"Leaf"}});
    EXPECT_EQ(CategoryPath(C.get(), 2, u" >> "), u"Top >> Mid >> Leaf");
    EXPECT_EQ(CategoryPath(C.get(), 0, u" >> "), u"Top");
    EXPECT_EQ(RootCategory(C.get(), 2), 0);
    EXPECT_EQ(RootCategory(C.get(), 0), 0);
}

TEST(GalleryTree, ADamagedParentCycleEndsTheWalks)
{
    auto C = MakeCatalog({{0, 1, u"a"}, {0, 0, u"b"}});
    EXPECT_FALSE(IsInSubtree(C.get(), 0, 5));
    EXPECT_FALSE(CategoryPath(C.get(), 0, u"/").empty());
    RootCategory(C.get(), 0);
}

TEST(GalleryGrid, TileSizesAndPitchFollowTheSlider)
{
    struct {
        Integer W, IW, IH, DW, DH, TH;
    } Cases[] = {{60, 75, 76, 87, 88, 45}, {200, 215, 181, 227, 193, 150}, {110, 125, 113, 137, 125, 82}};
    for (auto& K : Cases) {
        const TThumbGeometry G = ThumbGeometry(K.W);
        EXPECT_EQ(G.ImageWidth, K.IW);
        EXPECT_EQ(G.ImageHeight, K.IH);
        EXPECT_EQ(G.DisplayWidth, K.DW);
        EXPECT_EQ(G.DisplayHeight, K.DH);
        EXPECT_EQ(G.ThumbHeight, K.TH);
    }
}

TEST(GalleryGrid, AtLeastOneColumn)
{
    const TThumbGeometry G = ThumbGeometry(60);
    EXPECT_EQ(GridColumns(50, 0, G), 1);
    EXPECT_EQ(GridColumns(0, 0, G), 1);
    EXPECT_EQ(GridColumns(12 + 87 * 3, 0, G), 3);
    EXPECT_EQ(GridColumns(12 + 87 * 3 - 1, 0, G), 2);
}

TEST(GalleryGrid, TilesAndTheDropMarker)
{
    const TThumbGeometry G = ThumbGeometry(60);
    EXPECT_EQ(TileBounds(4, 3, G, 0), Rect(12 + 87, 12 + 88, 12 + 87 + 75, 12 + 88 + 76));
    EXPECT_EQ(TileBounds(4, 3, G, 30).Top, 12 + 88 - 30);
    EXPECT_EQ(DropMarkerPos(4, 1, 3, G, 0), Point(87 + 6, 88 + 12));
    EXPECT_EQ(DropMarkerPos(4, 2, 3, G, 0), Point(2 * 87 + 6, 88 + 12));
    // After the last tile of a row: beyond it, on the same row.
    EXPECT_EQ(DropMarkerPos(5, 2, 3, G, 0), Point(3 * 87 + 6, 88 + 12));
    EXPECT_EQ(TileDropMode(10, 75), 1);
    EXPECT_EQ(TileDropMode(40, 75), 2);
}

TEST(GalleryGrid, RubberBandPicksTilesByAQuarter)
{
    const TThumbGeometry G = ThumbGeometry(60);  // 75 x 76
    const TRect Tile = Rect(12, 12, 87, 88);
    EXPECT_FALSE(BandPicksTile(Rect(0, 0, 5, 5), Tile, G));
    EXPECT_FALSE(BandPicksTile(Rect(12, 12, 30, 30), Tile, G));  // 18 x 18
    EXPECT_TRUE(BandPicksTile(Rect(12, 12, 32, 14), Tile, G));   // 20 wide > 18
    EXPECT_TRUE(BandPicksTile(Rect(32, 14, 12, 12), Tile, G));   // either corner order
    // Inside the caption strip only: nothing.
    EXPECT_FALSE(BandPicksTile(Rect(0, 70, 100, 100), Tile, G));
}

TEST(GalleryGrid, ThumbnailCentredAboveTheCaption)
{
    const TThumbGeometry G = ThumbGeometry(60);
    EXPECT_EQ(ThumbOrigin(60, 45, G), Point(7, 6));
    EXPECT_EQ(ThumbOrigin(20, 10, G), Point(27, 24));
}

TEST(GalleryGrid, ScrollBringsTheCurrentTileIntoView)
{
    const TThumbGeometry G = ThumbGeometry(60);
    EXPECT_EQ(ScrollToShow(0, 3, G, 0, 300), -1);
    EXPECT_EQ(ScrollToShow(9, 3, G, 0, 300), 88 * (3 - 3 + 1));
    EXPECT_EQ(ScrollToShow(0, 3, G, 200, 300), 0);
    EXPECT_EQ(ScrollToShow(6, 3, G, 300, 300), 2 * 88 - 6);
}

TEST(GalleryGrid, TilesInViewAreTheRowsTheViewCrosses)
{
    // Rows of 60-wide tiles span 12 + 88 r - scroll down by 76.
    const TThumbGeometry G = ThumbGeometry(60);
    const struct {
        Integer Count, Cols, Scroll, View, First, End;
    } Cases[] = {
        {10, 3, 0, 300, 0, 10},   // the last row cut short by the count
        {30, 3, 0, 300, 0, 12},   // the fourth row starts at 276, inside
        {30, 3, 87, 100, 0, 6},   // the first row's last pixel still shows
        {30, 3, 88, 100, 3, 6},   // gone; the third row starts at the view's end
        {30, 3, 89, 100, 3, 9},   // and now one pixel inside
        {6, 3, 1000, 300, 6, 6},  // scrolled past every tile: none
        {0, 3, 0, 300, 0, 0},
        {30, 3, 0, 0, 0, 0},
    };
    for (const auto& C : Cases) {
        const std::pair<Integer, Integer> R = TilesInView(C.Count, C.Cols, G, C.Scroll, C.View);
        EXPECT_EQ(R.first, C.First) << C.Count << " at " << C.Scroll << " in " << C.View;
        EXPECT_EQ(R.second, C.End) << C.Count << " at " << C.Scroll << " in " << C.View;
    }
}

TEST(GallerySelection, ClicksWithAndWithoutKeys)
{
    auto T = MakeImages(6);
    PressSelect(T.get(), 2, false, false);
    EXPECT_EQ(SelectedRows(T.get()), Ints({2}));
    EXPECT_EQ(T->RowIndex(), 2);
    PressSelect(T.get(), 4, true, false);
    EXPECT_EQ(SelectedRows(T.get()), Ints({2, 4}));
    EXPECT_EQ(T->RowIndex(), 4);
    PressSelect(T.get(), 4, true, false);  // Ctrl again: off, no current row
    EXPECT_EQ(SelectedRows(T.get()), Ints({2}));
    EXPECT_EQ(T->RowIndex(), -1);
    // Shift without a current row is a plain click.
    PressSelect(T.get(), 5, false, true);
    EXPECT_EQ(SelectedRows(T.get()), Ints({5}));
    PressSelect(T.get(), 1, false, true);
    EXPECT_EQ(SelectedRows(T.get()), Ints({1, 2, 3, 4, 5}));
    EXPECT_EQ(T->RowIndex(), 5);
    // A press inside a multiple selection keeps it.
    PressSelect(T.get(), 3, false, false);
    EXPECT_EQ(SelectedRows(T.get()).size(), 5u);
    EXPECT_EQ(T->RowIndex(), 3);
}

TEST(GallerySelection, AllNoneInvert)
{
    auto T = MakeImages(4);
    SelectImage(T.get(), 1, false);
    SelectImage(T.get(), 0, true);
    EXPECT_EQ(SelectedRows(T.get()), Ints({0, 2, 3}));
    SelectImage(T.get(), -1, false);
    EXPECT_EQ(SelectedRows(T.get()).size(), 4u);
    SelectImage(T.get(), -2, false);
    EXPECT_TRUE(SelectedRows(T.get()).empty());
    EXPECT_EQ(T->RowIndex(), -1);
}

TEST(GallerySelection, KeyboardSteps)
{
    struct {
        Integer Cur, Dir, Want;
    } Cases[] = {{-1, 0, -1}, {0, 0, -1}, {3, 0, 2}, {-1, 1, 0}, {6, 1, -1}, {2, 1, 3}, {-1, 2, 0}, {2, 2, -1},
                 {4, 2, 1}, {-1, 3, 0}, {3, 3, 6}, {4, 3, -1}};
    for (auto& K : Cases) EXPECT_EQ(NavigateTarget(K.Cur, 7, 3, K.Dir), K.Want) << K.Cur << " " << K.Dir;
}

TEST(GalleryCommands, InsertPassesTheLastSelectedFirst)
{
    auto T = MakeImages(6);
    Select(T.get(), {2, 5});
    EXPECT_EQ(InsertFileList(T.get()), u"n5|n2|");
    Select(T.get(), {});
    EXPECT_EQ(InsertFileList(T.get()), u"");
}

TEST(GalleryCommands, DraggedTilesLandBeforeOrAfterTheTarget)
{
    struct {
        std::initializer_list<Integer> Sel;
        Integer Start, Over, Mode;
        const char16_t* Want;
        Integer Current;
    } Cases[] = {
        {{1, 2}, 1, 5, 1, u"n0 n3 n4 n1 n2 n5 ", 4},
        {{4, 5}, 4, 1, 1, u"n0 n4 n5 n1 n2 n3 ", 1},
        {{1, 2}, 1, 5, 2, u"n0 n3 n4 n5 n1 n2 ", 5},
        {{4}, 4, 0, 2, u"n0 n4 n1 n2 n3 n5 ", 1},
        // Rows on both sides of the drop keep their order behind it.
        {{0, 5}, 0, 3, 1, u"n1 n2 n0 n5 n3 n4 ", 2},
        {{0, 5}, 0, 3, 2, u"n1 n2 n3 n0 n5 n4 ", 3},
    };
    for (auto& K : Cases) {
        auto T = MakeImages(6);
        Select(T.get(), K.Sel);
        const Integer Cur = ReorderRows(T.get(), SelectedRows(T.get()), K.Start, K.Over, K.Mode);
        EXPECT_EQ(Names(T.get()), K.Want);
        EXPECT_EQ(Cur, K.Current);
    }
}

TEST(GalleryCommands, FileListAndFolderParameters)
{
    const String L = FileDropList({u"C:\\g\\Files\\1.jpg", u"C:\\g\\Files\\\u00e9\u4e2d.png"});
    EXPECT_EQ(L, String(u"C:\\g\\Files\\1.jpg") + u'\0' + u"C:\\g\\Files\\\u00e9\u4e2d.png" + u'\0' + u'\0');
    EXPECT_TRUE(FileDropList({}).empty());
    EXPECT_EQ(ShowInFolderParams(u"C:\\My Pics,old\\1.jpg"), u"/n,/select,\"C:\\My Pics,old\\1.jpg\"");
}

TEST(GalleryCommands, CaptionStripHit)
{
    const TThumbGeometry G = ThumbGeometry(60);
    EXPECT_FALSE(InCaptionStrip(55, G));
    EXPECT_TRUE(InCaptionStrip(56, G));
    EXPECT_TRUE(InCaptionStrip(75, G));
    EXPECT_FALSE(InCaptionStrip(76, G));
}

// A notice said once in a session, each event in each state: the first of a
// thing is said; the same again is not; another notice of the same thing is
// news, and so is one of another thing; once the thing is over (Forget), the
// same notice is said again.
TEST(GalleryNotices, EachNoticeOfAThingIsSaidOnceUntilItIsOver)
{
    struct TEvent {
        const char* Key;
        const char* Text;  // null: Forget
        bool Said;
    };
    const struct {
        const char* Name;
        std::vector<TEvent> Events;
    } Cases[] = {
        {"nothing said yet", {{"A", "full", true}}},
        {"the same again", {{"A", "full", true}, {"A", "full", false}, {"A", "full", false}}},
        {"another cause of the same thing", {{"A", "full", true}, {"A", "no rights", true}, {"A", "full", true}}},
        {"the same cause of another thing", {{"A", "full", true}, {"B", "full", true}, {"A", "full", false}}},
        {"over, then the same again", {{"A", "full", true}, {"A", nullptr, false}, {"A", "full", true}}},
        {"another thing over", {{"A", "full", true}, {"B", nullptr, false}, {"A", "full", false}}},
        {"over before anything was said", {{"A", nullptr, false}, {"A", "full", true}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TSaidOnce Said;
        Integer Step = 0;
        for (const TEvent& E : C.Events) {
            SCOPED_TRACE(++Step);
            if (!E.Text) {
                Said.Forget(UTF8ToString(E.Key));
                continue;
            }
            EXPECT_EQ(Said.Tell(UTF8ToString(E.Key), UTF8ToString(E.Text)), E.Said);
        }
    }
}
