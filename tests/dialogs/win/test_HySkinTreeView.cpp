// The gallery's category tree on a real window: built from a category table,
// nodes dragged by the real mouse (refused onto their own branch, moved and
// renumbered otherwise, auto-expanded while hovering), names edited in place
// within their length limit, and no menu over empty space.
#include "DialogTest.h"

#include "dialogs/GalleryCore.h"
#include "dialogs/win/HySkinTreeView.h"
#include "framework/controls/win/Menus.h"
#include "skin/controls/SkinClock.h"

using namespace guitest;
using namespace Gallery;

namespace {

// These tests drive the category tree through its table: Make writes rows, the tree builds nodes
// from them, and real mouse input or direct calls change both. A row's index in the table is its
// identity, which nodes map back to through RowOf and children name as their parent, while the
// position cell orders siblings. Most checks therefore come in pairs, the visible tree through
// Texts and the stored cells through Cell. The class here stands in for the owner of the image
// tables, giving counts computed from the row index and noting which tables were let go.
class TCounts : public TCategoryTables {
public:
    Integer ImageCount(Integer Category) override { return Category * 10 + 4; }
    void FreeTable(Integer Category) override { Freed.push_back(Category); }
    void ClearTable(Integer) override {}
    // As the gallery's store appends, in the catalogue's layout.
    TRow* AppendCategory(const String& Name, Integer Parent, Integer Position, Integer Kind) override
    {
        // All cells are added empty first, since the setters below address them by index. The row
        // then passes to the catalogue, which owns it.
        auto R = std::make_unique<TRow>(Catalog);
        for (Integer I = 0; I < CategoryCellCount; ++I) R->AddItem(String());
        R->GetItem(ccPosition)->SetValue(Position);
        R->GetItem(ccParent)->SetValue(Parent);
        R->GetItem(ccName)->SetText(Name);
        R->GetItem(ccKind)->SetValue(Kind);
        R->GetItem(ccDeleted)->SetValue(0);
        return Catalog->AddItem(std::move(R));
    }
    std::vector<Integer> Freed;
    // Not owned; Make points it at the fixture's table before the tree gets this object.
    TDataTable* Catalog = nullptr;
};

// (position, parent, name, deleted, count, expanded)
struct TCat {
    // Parent is the table row of the parent, or -1 at the top level; Pos orders the rows under one
    // parent.
    Integer Pos, Parent;
    const char16_t* Name;
    bool Deleted;
    Integer Count;
    bool Expanded;
};

class TreeTest : public GlobalsTest {
protected:
    TSkinClockScope Clock;
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Moves the pointer to the far corner of the screen, away from the form, so it does not
        // hover over a node as the test starts.
        SendPointer(Point(Screen->Width() - 1, Screen->Height() - 1));
    }
    void TearDown() override
    {
        // An assertion that fails in the middle of a drag leaves the real button down, which would
        // spoil the tests that follow.
        if (GetAsyncKeyState(VK_LBUTTON) < 0) LeftButton(false);
        Pump();
        GlobalsTest::TearDown();
    }
    void Make(std::initializer_list<TCat> Rows)
    {
        Catalog = NewCatalogTable();
        for (const TCat& C : Rows) {
            auto R = std::make_unique<TRow>(Catalog.get());
            // These cells are filled by order alone, so they must follow the catalogue's columns.
            // Flags are written as the texts "-1" and "0".
            R->AddItem(C.Pos);
            R->AddItem(C.Parent);
            R->AddItem(String(C.Name));
            R->AddItem(0);
            R->AddItem(C.Deleted ? u"-1" : u"0");
            R->AddItem(C.Count);
            R->AddItem(C.Expanded ? u"-1" : u"0");
            // Pads the row to the full width, the same as the rows AppendCategory makes.
            for (Integer I = 7; I < CategoryCellCount; ++I) R->AddItem(String());
            Catalog->AddItem(std::move(R));
        }
        Form = NewForm(100, 100, 300, 400);
        // Real mouse input goes to the topmost window at a point, so no other window may cover the
        // form.
        Form->SetFormStyle(fsStayOnTop);
        Tree = new THySkinTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(10, 10, 250, 360);
        Counts.Catalog = Catalog.get();
        Tree->InitData(Catalog.get(), &Counts, String(), 0);
        // Loads from -1, the parent that top-level rows carry, and only after InitData has given
        // the tree its table.
        Tree->LoadData(-1, nullptr);
        ShowAndWait(Form);
        Tree->RefreshDisplay(false);
        Pump();
    }
    TTreeNode* Node(const char16_t* Name)
    {
        // Compares the name in the table, because the node's text may have a count behind it, such
        // as "A(3)". Rows without a node are never found, so the result is null for them.
        for (Integer I = 0; I < Tree->Items()->Count(); ++I)
            if (Catalog->GetItem(THySkinTreeView::RowOf(Tree->Items()->Item(I)))->GetItem(ccName)->Text() == Name)
                return Tree->Items()->Item(I);
        return nullptr;
    }
    TPoint At(TTreeNode* N, Integer DY = 0)
    {
        const TRect R = N->DisplayRect(true);
        // A point just inside the text, at mid-height of the row; DY moves it up or down from
        // there, which decides between dropping before a node and into it.
        return Tree->ClientToScreen(Point(R.Left + 6, (R.Top + R.Bottom) / 2 + DY));
    }
    String Texts()
    {
        String S;
        for (Integer I = 0; I < Tree->Items()->Count(); ++I) {
            TTreeNode* N = Tree->Items()->Item(I);
            // One dot for each level and a space after each node: A with a child A1 reads "A .A1
            // ".
            S += String(static_cast<size_t>(N->Level()), u'.') + N->Text() + u" ";
        }
        return S;
    }
    // Presses on From, moves in steps to To, and releases there.
    void Drag(const TPoint& From, const TPoint& To, bool Release = true)
    {
        SendPointer(From);
        LeftButton(true);
        // The press alone starts the drag, so this waits for it before the first move. The moves
        // then go by way of a halfway point, not in one jump.
        ASSERT_TRUE(PumpUntil([&] { return Tree->Dragging(); }));
        SendPointer(Point(From.X + 8, From.Y + 8));
        SendPointer(Point((From.X + To.X) / 2, (From.Y + To.Y) / 2));
        SendPointer(To);
        // The button stays down; the caller has to release it and wait for the end of the drag.
        if (!Release) return;
        LeftButton(false);
        ASSERT_TRUE(PumpUntil([&] { return !Tree->Dragging() && !ActiveDragObject(); }));
    }
    Integer Cell(Integer Row, Integer C) { return Catalog->GetItem(Row)->GetItem(C)->Value(); }

    // The tree works on plain pointers to the table and the counts. As members they still exist
    // while TearDown runs.
    std::unique_ptr<TDataTable> Catalog;
    TCounts Counts;
    TForm* Form = nullptr;
    THySkinTreeView* Tree = nullptr;
};

}  // namespace

TEST_F(TreeTest, BuildsFromTheTableWithCountsAndSavedExpansion)
{
    // B stands first in the table but has position 1, so A, in row 1, must come first in the tree.
    // UnderGone hangs from row 3, which is deleted, so it must not appear either.
    Make({{1, -1, u"B", false, 0, false},
          {0, -1, u"A", false, 3, true},
          {0, 1, u"A1", false, 0, false},
          {1, 1, u"Gone", true, 0, false},
          {0, 3, u"UnderGone", false, 0, false},
          {0, 0, u"B1", false, 0, false}});
    EXPECT_EQ(Texts(), u"A(3) .A1 B .B1 ");
    EXPECT_TRUE(Node(u"A")->Expanded());
    EXPECT_FALSE(Node(u"B")->Expanded());
    EXPECT_EQ(Node(u"UnderGone"), nullptr);
    EXPECT_EQ(Tree->GetNodePathString(Node(u"A1"), u" >> "), u"A >> A1");
    // The result is A's table row, 1, and not its place in the tree, 0.
    EXPECT_EQ(Tree->GetRootNodeIndex(Node(u"A1")), 1);
    // A recount shows the owner's number; expansion goes back into the table.
    Tree->RefreshNodeText(5);
    EXPECT_EQ(Node(u"B1")->Text(), u"B1(54)");
    EXPECT_EQ(Cell(5, ccCount), 54);
    Node(u"B")->Expand(false);
    Tree->SaveInfo();
    EXPECT_EQ(Catalog->GetItem(0)->GetItem(ccExpanded)->Text(), u"-1");
    // Deleting marks the row and lets its table go; the row stays.
    Tree->DeleteNode(2);
    EXPECT_EQ(Texts(), u"A(3) B .B1(54) ");
    EXPECT_EQ(Catalog->ItemCount(), 6);
    EXPECT_TRUE(Catalog->GetItem(2)->GetItem(ccDeleted)->AsBool());
    EXPECT_EQ(Counts.Freed, std::vector<Integer>{2});
}

TEST_F(TreeTest, ANewNodeGoesLastAndIsSelected)
{
    Make({{0, -1, u"A", false, 0, true}, {0, 0, u"A1", false, 0, false}});
    // With true the node becomes a child of A, with false a sibling. Each takes the position after
    // the last one at its level, which is 1 in both cases.
    Tree->CreateNode(Node(u"A"), u"Kid", true, 0, 0);
    Tree->CreateNode(Node(u"A"), u"Top", false, 0, 0);
    EXPECT_EQ(Texts(), u"A .A1 .Kid Top ");
    ASSERT_EQ(Catalog->ItemCount(), 4);
    EXPECT_EQ(Cell(2, ccParent), 0);
    EXPECT_EQ(Cell(2, ccPosition), 1);
    EXPECT_EQ(Cell(3, ccParent), -1);
    EXPECT_EQ(Cell(3, ccPosition), 1);
    EXPECT_EQ(Catalog->GetItem(3)->ItemCount(), CategoryCellCount);
    EXPECT_EQ(Tree->Selected(), Node(u"Top"));
}

TEST_F(TreeTest, ADropOntoItsOwnBranchIsRefused)
{
    Make({{0, -1, u"A", false, 0, true}, {0, 0, u"A1", false, 0, true}, {0, 1, u"A11", false, 0, false},
          {1, -1, u"B", false, 0, false}});
    bool Finished = false;
    Tree->OnDragDropFinished = [&](TObject*, TTreeNode*, TTreeNode*) { Finished = true; };
    // A11 is a grandchild of A: the refusal has to look up the whole chain of parents, not just
    // one level. A drop onto the node itself is refused as well.
    Drag(At(Node(u"A")), At(Node(u"A11")));
    EXPECT_FALSE(Finished);
    EXPECT_EQ(Texts(), u"A .A1 ..A11 B ");
    EXPECT_EQ(Cell(0, ccParent), -1);
    Drag(At(Node(u"A1")), At(Node(u"A1")));
    EXPECT_FALSE(Finished);
    EXPECT_EQ(Texts(), u"A .A1 ..A11 B ");
}

TEST_F(TreeTest, NodesMoveBeforeAndIntoOthers)
{
    Make({{0, -1, u"A", false, 0, false}, {1, -1, u"B", false, 0, false}, {2, -1, u"C", false, 0, false},
          {0, 1, u"B1", false, 0, false}});
    TTreeNode* Src = nullptr;
    TTreeNode* Dest = nullptr;
    Tree->OnDragDropFinished = [&](TObject*, TTreeNode* S, TTreeNode* D) {
        Src = S;
        Dest = D;
    };
    // Top third of A: before it.
    const TRect RA = Node(u"A")->DisplayRect(false);
    // Half the row's height up from the middle, then one pixel down, lands just inside its top
    // edge: for a height of 18 that is 9 - 9 + 1 = 1.
    Drag(At(Node(u"C")), At(Node(u"A"), -(RA.Bottom - RA.Top) / 2 + 1));
    EXPECT_EQ(Texts(), u"C A B .B1 ");
    EXPECT_EQ(Src, Node(u"C"));
    EXPECT_EQ(Dest, Node(u"A"));
    // Only C was dragged, but all three siblings are renumbered from 0 in their new order; the
    // rows themselves keep their places in the table.
    EXPECT_EQ(Cell(2, ccPosition), 0);
    EXPECT_EQ(Cell(0, ccPosition), 1);
    EXPECT_EQ(Cell(1, ccPosition), 2);
    // The middle of collapsed B, held there: it opens, and the drop makes C its last child.
    ASSERT_FALSE(Node(u"B")->Expanded());
    Drag(At(Node(u"C")), At(Node(u"B")), false);
    EXPECT_TRUE(Tree->MarkShown());
    ASSERT_TRUE(PumpUntil([&] { return Node(u"B")->Expanded(); }));
    // Aims at B again once it is open, so that the drop is judged by where B stands now.
    SendPointer(At(Node(u"B")));
    LeftButton(false);
    ASSERT_TRUE(PumpUntil([&] { return !ActiveDragObject(); }));
    EXPECT_EQ(Texts(), u"A B .B1 .C ");
    // C now names row 1, B, as its parent and follows B1 at position 1. The top level closes up to
    // A at 0 and B at 1.
    EXPECT_EQ(Cell(2, ccParent), 1);
    EXPECT_EQ(Cell(2, ccPosition), 1);
    EXPECT_EQ(Cell(0, ccPosition), 0);
    EXPECT_EQ(Cell(1, ccPosition), 1);
}

TEST_F(TreeTest, NamesOfOneToThirtyCharactersAreTaken)
{
    Make({{0, -1, u"A", false, 4, false}});
    // The cases build on one another: the refused 31 characters and the refused empty name must
    // both leave the 30 x of the first case.
    struct {
        String Typed;
        const char16_t* Name;
        const char16_t* Shown;
    } Cases[] = {{String(30, u'x'), u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx(4)"},
                 {String(31, u'y'), u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx(4)"},
                 {String(), u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx(4)"},
                 {u"Fotos, 2026", u"Fotos, 2026", u"Fotos, 2026(4)"}};
    Tree->SetSelected(Tree->Items()->Item(0));
    for (auto& K : Cases) {
        Tree->ModifyNodeName(false);
        ASSERT_TRUE(PumpUntil([&] { return Tree->IsEditing(); }));
        EXPECT_FALSE(Tree->ReadOnly());
        // Setting the window text is not held back by an edit control's typing limit, so the 31
        // characters reach the tree's own check. The cast is sound because both character types
        // have 16 bits on Windows.
        SetWindowTextW(Tree->EditHandle(), reinterpret_cast<const wchar_t*>(K.Typed.c_str()));
        // False means the edit is accepted and not cancelled, so a refusal can only come from the
        // tree.
        Tree->Items()->Item(0)->EndEdit(false);
        ASSERT_TRUE(PumpUntil([&] { return !Tree->IsEditing(); }));
        // The refresh after the edit, on the skin clock.
        Clock.Clock.Advance(300);
        EXPECT_FALSE(Tree->EditTimerRunning());
        EXPECT_EQ(Catalog->GetItem(0)->GetItem(ccName)->Text(), K.Name) << K.Typed.size();
        EXPECT_EQ(Tree->Items()->Item(0)->Text(), K.Shown) << K.Typed.size();
        // The tree is read-only except while a name is being edited.
        EXPECT_TRUE(Tree->ReadOnly());
    }
}

TEST_F(TreeTest, NoMenuOverEmptySpace)
{
    Make({{0, -1, u"A", false, 0, false}});
    auto* Menu = new TPopupMenu(Form);
    Tree->SetPopupMenu(Menu);
    bool Handled = false;
    // Called directly with client coordinates; y 300 lies well below the single node. Handled set
    // to true is what keeps the menu from opening.
    Tree->OnContextPopup(Tree, Point(100, 300), Handled);
    EXPECT_TRUE(Handled);
    EXPECT_EQ(Tree->SelectNode(), nullptr);
    // Reset, so that the true of the first call cannot carry over into the second, where the
    // handler must leave it false.
    Handled = false;
    const TRect R = Tree->Items()->Item(0)->DisplayRect(true);
    Tree->OnContextPopup(Tree, Point(R.Left + 2, R.Top + 2), Handled);
    EXPECT_FALSE(Handled);
    EXPECT_EQ(Tree->SelectNode(), Tree->Items()->Item(0));
    EXPECT_EQ(Tree->SelectNodeIndex(), 0);
}
