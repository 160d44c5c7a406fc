// The common controls on real windows (Wine on an X display): tabs and pages
// switched by the mouse and the keyboard, tree nodes expanded, hit-tested,
// drawn and edited, the up-down, track bar, progress bar and status bar,
// controls freed inside their own events, and handles left flat by a loop.
#include "GuiTest.h"
#include "HandleCount.h"
#include "ModalDriver.h"

#include <functional>
#include <string>

#include "framework/controls/win/ComCtrls.h"
#include "framework/controls/win/Menus.h"

using namespace guitest;

namespace {

// A native edit, the associate of an up-down.
class TTestEdit : public TWinControl {
public:
    // Starts at 60 by 22 as a tab stop. The tests that need another place or size call SetBounds
    // afterwards or align the edit to its parent.
    explicit TTestEdit(TComponent* AOwner) : TWinControl(AOwner)
    {
        SetBounds(0, 0, 60, 22);
        SetTabStop(true);
    }
    String ClassName() const override { return u"TTestEdit"; }

protected:
    // The base class fills Params first. CreateSubClass then turns it into the platform's EDIT
    // class, and the sunken edge is or-ed into the style bits already there, so neither step may
    // come before the base call.
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"EDIT");
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
};

// A zero or negative width or height counts as empty. Tests ask this before taking the centre of a
// reported rectangle, since the centre of an empty one lies on nothing.
bool Empty(const TRect& R)
{
    return R.Width() <= 0 || R.Height() <= 0;
}

// Integer division drops the half: Left 10 and Right 21 give 15. For a non-empty rectangle in
// client coordinates the result lies inside it, so it can serve as a click point or a pixel to
// sample.
TPoint Centre(const TRect& R)
{
    return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

// Gives a test an empty white form that is not yet shown. The tests put their controls on it first
// and then call ShowAndWait, so that pixels and mouse positions are those of a finished window.
class ComCtrlsTest : public FormTest {
protected:
    void SetUp() override
    {
        Form = NewForm(100, 100, 480, 360);
        Form->SetColor(clWhite);
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test in the middle of a drag. A negative state means the
        // button is down now; releasing it here keeps the next test from starting with a pressed
        // button.
        if (GetAsyncKeyState(VK_LBUTTON) < 0) LeftButton(false);
        FormTest::TearDown();
    }
    // Presses and releases the left button at a client point of Control.
    void Click(TControl* Control, const TPoint& P)
    {
        // The point is turned into screen coordinates at the moment of the click, so the control
        // must already be in its final place. Callers then pump until the effect they expect has
        // come.
        MovePointer(Control->ClientToScreen(P));
        LeftButton(true);
        LeftButton(false);
    }
    // Reads the display and not the control's own drawing surface, so the control has to be
    // visible, painted and uncovered. The result is a COLORREF, with red in the low byte, and
    // compares directly with RGB().
    COLORREF Pixel(TControl* Control, const TPoint& P)
    {
        TPoint s = Control->ClientToScreen(P);
        return ScreenPixel(s.X, s.Y);
    }
    TForm* Form = nullptr;
};

// ---------------------------------------------------------------------------
// Pages and tabs

class PageControlTest : public ComCtrlsTest {
protected:
    // Builds a page control with three sheets before the window exists. The handlers are set
    // before the form is shown, so an event fired by showing would be counted too, and the exact
    // counts in the tests would catch it.
    void SetUp() override
    {
        ComCtrlsTest::SetUp();
        Pages = new TPageControl(Form);
        Pages->SetParent(Form);
        Pages->SetBounds(10, 10, 300, 200);
        for (const char16_t* caption : {u"One", u"Two", u"Three"}) {
            auto* sheet = new TTabSheet(Form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(Pages);
            Sheets.push_back(sheet);
        }
        // Counts the question whether or not it is granted. A test can therefore wait for Changing
        // to rise even when the change itself is refused.
        Pages->OnChanging = [this](TObject*, bool& Allow) {
            ++Changing;
            Allow = !Refuse;
        };
        Pages->OnChange = [this](TObject*) { ++Changed; };
        ShowAndWait(Form);
    }
    TPageControl* Pages = nullptr;
    std::vector<TTabSheet*> Sheets;
    // Changing counts requests and Changed counts completed switches. After one accepted and one
    // refused click they stand at 2 and 1.
    int Changing = 0;
    int Changed = 0;
    bool Refuse = false;
};

TEST_F(PageControlTest, ClickingTabsSwitchesPagesUnlessRefused)
{
    ASSERT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Pages->Tabs()->Count(), 3);
    // The active sheet fills the display area; the others are hidden.
    TRect display = Pages->DisplayRect();
    EXPECT_EQ(Sheets[0]->BoundsRect(), display);
    EXPECT_TRUE(IsWindowVisible(Sheets[0]->Handle()));

    Click(Pages, Centre(Pages->TabRect(1)));
    // The tab click arrives through the message queue, so the test waits for OnChange before it
    // looks at the page, the tab index and the two sheet windows.
    ASSERT_TRUE(PumpUntil([&] { return Changed == 1; }));
    EXPECT_EQ(Changing, 1);
    EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
    EXPECT_EQ(Pages->TabIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(Sheets[1]->Handle()));
    EXPECT_FALSE(IsWindowVisible(Sheets[0]->Handle()));

    Refuse = true;
    Click(Pages, Centre(Pages->TabRect(2)));
    // A change that does not happen cannot be waited for, so the wait is for the second question.
    // The extra Pump then gives a wrong OnChange the time to arrive before Changed is checked.
    ASSERT_TRUE(PumpUntil([&] { return Changing == 2; }));
    Pump();
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
    EXPECT_EQ(Pages->TabIndex(), 1);
}

TEST_F(PageControlTest, CtrlTabGoesThroughThePagesWithShownTabs)
{
    // A hidden tab leaves the page in place but takes no slot in the strip. The second sheet's tab
    // index becomes -1 and the third sheet's falls from 2 to 1, so page and tab indexes no longer
    // match.
    Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(Pages->Tabs()->Count(), 2);
    EXPECT_EQ(Sheets[1]->TabIndex(), -1);
    EXPECT_EQ(Sheets[2]->TabIndex(), 1);
    // Injected keys go to the window with the focus, so the chords may be sent only after the page
    // control has it.
    Pages->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Pages->Focused(); }));

    Chord({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(PumpUntil([&] { return Changed == 1; }));
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);  // the hidden tab's page is skipped
    EXPECT_EQ(Pages->TabIndex(), 1);
    // Shift turns the direction round: from the third sheet back past the hidden one to the first.
    Chord({VK_CONTROL, VK_SHIFT, VK_TAB});
    ASSERT_TRUE(PumpUntil([&] { return Changed == 2; }));
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);

    Refuse = true;
    Chord({VK_CONTROL, VK_TAB});
    // Two accepted chords asked twice; the refused one makes the third question. The page and
    // Changed must stay as the second chord left them.
    ASSERT_TRUE(PumpUntil([&] { return Changing == 3; }));
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Changed, 2);
}

TEST_F(PageControlTest, PagesSurviveTheWindowAndLeaveInOrder)
{
    // The page is chosen from code here, which must leave Changed at 0. That is checked at the end
    // of the test, after the active page has been freed as well.
    Pages->SetActivePage(Sheets[2]);
    Sheets[0]->SetCaption(u"First");
    // A style change makes the window again: tabs, captions and the page stay.
    Pages->SetTabPosition(tpBottom);
    Pump();
    EXPECT_EQ(Pages->Tabs()->Strings(0), u"First");
    EXPECT_EQ(Pages->TabIndex(), 2);
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    // With the tabs at the bottom, the first tab starts at or below the end of the display area.
    // Bottom is exclusive, so its last row is Bottom - 1.
    EXPECT_GT(Pages->TabRect(0).Top, Pages->DisplayRect().Bottom - 1);

    // Moving the first sheet to index 2 turns One, Two, Three into Two, Three, First. The tab
    // caption must move along with the page.
    Sheets[0]->SetPageIndex(2);
    EXPECT_EQ(Pages->Pages(2), Sheets[0]);
    EXPECT_EQ(Pages->Tabs()->Strings(2), u"First");
    // Freeing the active page shows another; no event fires for code.
    delete Sheets[2];
    EXPECT_EQ(Pages->PageCount(), 2);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Changed, 0);
    // Two and First remain. First is the last page, so going forward from it wraps round to Two.
    EXPECT_EQ(Pages->FindNextPage(Sheets[0], true, true), Sheets[1]);
}

TEST_F(ComCtrlsTest, TabControlHitTestsAndOwnerDrawnTabs)
{
    auto* tabs = new TTabControl(Form);
    tabs->SetParent(Form);
    tabs->SetBounds(10, 10, 360, 120);
    for (const char16_t* caption : {u"Alpha", u"Beta", u"Gamma", u"Delta"}) tabs->Tabs()->Add(caption);
    tabs->SetOwnerDraw(true);
    // One paint counter for each of the four tabs. The wait below uses them so that pixels are
    // read after painting has reached both ends of the strip.
    std::vector<int> drawn(4, 0);
    tabs->OnDrawTab = [&](TCustomTabControl* Control, Integer Index, const TRect& R, bool Active) {
        ++drawn[static_cast<size_t>(Index)];
        // A TColor holds red in its low byte, so 0x0000FF is red and 0x00FF00 green. The pixel
        // checks expect RGB(255, 0, 0) for the active tab and RGB(0, 255, 0) for the others.
        Control->Canvas()->Brush()->SetColor(Active ? TColor(0x0000FF) : TColor(0x00FF00));
        Control->Canvas()->FillRect(R);
    };
    tabs->SetTabIndex(2);
    ShowAndWait(Form);
    ASSERT_TRUE(PumpUntil([&] { return drawn[0] > 0 && drawn[3] > 0; }));
    for (Integer i = 0; i < 4; ++i) {
        TRect r = tabs->TabRect(i);
        ASSERT_FALSE(Empty(r)) << i;
        EXPECT_EQ(tabs->IndexOfTabAt(Centre(r).X, Centre(r).Y), i);
        EXPECT_EQ(Pixel(tabs, Centre(r)), i == 2 ? RGB(255, 0, 0) : RGB(0, 255, 0)) << i;
    }
    TRect display = tabs->DisplayRect();
    // A point in the display area is inside the control but on no tab, which the hit test reports
    // as -1.
    EXPECT_EQ(tabs->IndexOfTabAt(Centre(display).X, Centre(display).Y), -1);
    EXPECT_GE(display.Top, tabs->TabRect(0).Bottom);
    // A child aligned to the client sits in the display area.
    auto* child = new TTestEdit(Form);
    child->SetParent(tabs);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), display);

    tabs->Tabs()->Delete(0);
    // Gamma was selected at index 2. With Alpha gone it stands at 1.
    EXPECT_EQ(tabs->TabIndex(), 1);  // the platform keeps the same tab selected
    tabs->Tabs()->SetStrings(0, u"B");
    EXPECT_EQ(tabs->Tabs()->Strings(0), u"B");
}

// ---------------------------------------------------------------------------
// Tree view

class TreeViewTest : public ComCtrlsTest {
protected:
    // Builds the tree the tests share: A holding A1 and A2, A2 holding A2a, and B beside A. Add
    // takes a sibling as its first argument and AddChild a parent, so passing A puts B at the
    // root.
    void SetUp() override
    {
        ComCtrlsTest::SetUp();
        Tree = new TTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(10, 10, 260, 300);
        Tree->SetHideSelection(false);
        A = Tree->Items()->Add(nullptr, u"A");
        A1 = Tree->Items()->AddChild(A, u"A1");
        A2 = Tree->Items()->AddChild(A, u"A2");
        A2a = Tree->Items()->AddChild(A2, u"A2a");
        B = Tree->Items()->Add(A, u"B");
        // The four expand and collapse handlers and the deletion handler write to one log, so a
        // test can check the order across kinds of event. Refuse makes both the expanding and the
        // collapsing question answer no.
        Tree->OnExpanding = [this](TObject*, TTreeNode* N, bool& Allow) {
            Log.push_back("expanding " + Utf8(N));
            Allow = !Refuse;
        };
        Tree->OnExpanded = [this](TObject*, TTreeNode* N) { Log.push_back("expanded " + Utf8(N)); };
        Tree->OnCollapsing = [this](TObject*, TTreeNode* N, bool& Allow) {
            Log.push_back("collapsing " + Utf8(N));
            Allow = !Refuse;
        };
        Tree->OnCollapsed = [this](TObject*, TTreeNode* N) { Log.push_back("collapsed " + Utf8(N)); };
        Tree->OnDeletion = [this](TObject*, TTreeNode* N) { Log.push_back("deleted " + Utf8(N)); };
        ShowAndWait(Form);
    }
    // A null node gives "nil", so a root's missing parent can be compared as text like any other
    // parent.
    static std::string Utf8(TTreeNode* N) { return N ? UTF8Encode(N->Text()) : "nil"; }
    // The client x of a node's button, found through the hit tests.
    Integer ButtonX(TTreeNode* N)
    {
        // Walks the middle of the node's row from the left edge up to its label and returns the
        // first x that hits the button. A node without a button gives -1, so callers check the
        // result before clicking.
        TRect row = N->DisplayRect(false);
        Integer y = Centre(row).Y;
        for (Integer x = 0; x < N->DisplayRect(true).Left; ++x)
            if (Tree->GetHitTestInfoAt(x, y) & htOnButton) return x;
        return -1;
    }
    TTreeView* Tree = nullptr;
    TTreeNode *A = nullptr, *A1 = nullptr, *A2 = nullptr, *A2a = nullptr, *B = nullptr;
    std::vector<std::string> Log;
    bool Refuse = false;
};

TEST_F(TreeViewTest, NodesNavigateInTreeOrder)
{
    // Level counts from 0 at the root, Index is the place among siblings and Count takes direct
    // children alone: A has 2, though three nodes lie below it.
    struct TRow {
        const char* Text;
        Integer Level, Index, Count;
        const char* Parent;
    };
    // The rows stand in tree order, a parent before its children and these before the parent's
    // next sibling. The row number is therefore also the node's absolute index.
    const TRow rows[] = {
        {"A", 0, 0, 2, "nil"}, {"A1", 1, 0, 0, "A"}, {"A2", 1, 1, 1, "A"}, {"A2a", 2, 0, 0, "A2"}, {"B", 0, 1, 0, "nil"},
    };
    ASSERT_EQ(Tree->Items()->Count(), 5);
    TTreeNode* prev = nullptr;
    for (Integer i = 0; i < 5; ++i) {
        TTreeNode* n = Tree->Items()->Item(i);
        const TRow& r = rows[i];
        EXPECT_EQ(Utf8(n), r.Text);
        EXPECT_EQ(n->Level(), r.Level) << r.Text;
        EXPECT_EQ(n->Index(), r.Index) << r.Text;
        EXPECT_EQ(n->Count(), r.Count) << r.Text;
        EXPECT_EQ(n->HasChildren(), r.Count > 0) << r.Text;
        EXPECT_EQ(Utf8(n->Parent()), r.Parent) << r.Text;
        EXPECT_EQ(n->AbsoluteIndex(), i);
        // Previous and next follow tree order across levels: the node before the root B is A2a,
        // two levels down.
        EXPECT_EQ(n->GetPrev(), prev) << r.Text;
        if (prev) EXPECT_EQ(prev->GetNext(), n);
        prev = n;
    }
    EXPECT_EQ(B->GetNext(), nullptr);
    EXPECT_EQ(A->getFirstChild(), A1);
    EXPECT_EQ(A->GetLastChild(), A2);
    EXPECT_EQ(A1->GetNextSibling(), A2);
    EXPECT_EQ(A2->GetPrevSibling(), A1);
    EXPECT_EQ(A->Item(1), A2);
    EXPECT_TRUE(A2a->HasAsParent(A));
    // A's children have indexes 0 and 1 and the whole tree 0 to 4, so both calls ask for the first
    // index past the end and must throw.
    EXPECT_THROW(A->Item(2), EListError);
    EXPECT_THROW(Tree->Items()->Item(5), EListError);
}

TEST_F(TreeViewTest, ButtonsExpandByMouseAndKeysByKeyboard)
{
    Integer x = ButtonX(A);
    ASSERT_GE(x, 0);
    const TPoint button = Point(x, Centre(A->DisplayRect(false)).Y);
    // The refused click must log the question and nothing more. The Pump after the wait lets a
    // stray "expanded A" arrive before the log is compared.
    Refuse = true;
    Click(Tree, button);
    ASSERT_TRUE(PumpUntil([&] { return !Log.empty(); }));
    Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding A"}));
    EXPECT_FALSE(A->Expanded());

    Log.clear();
    Refuse = false;
    Click(Tree, button);
    ASSERT_TRUE(PumpUntil([&] { return A->Expanded(); }));
    Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding A", "expanded A"}));
    EXPECT_TRUE(A1->IsVisible());

    // The keyboard: the selected node opens with the right arrow.
    Refuse = false;
    Log.clear();
    Tree->SetFocus();
    // The right arrow acts on the selected node, so A2 is selected before the key. A2 can be seen
    // by now because the click above opened A.
    A2->SetSelected(true);
    Key(VK_RIGHT, true);
    Key(VK_RIGHT, false);
    ASSERT_TRUE(PumpUntil([&] { return A2->Expanded(); }));
    Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding A2", "expanded A2"}));

    // From code the events fire too, and FullCollapse closes every level.
    Log.clear();
    // A parent's two events come before its child's: A is asked and closed first, then A2.
    Tree->FullCollapse();
    EXPECT_FALSE(A->Expanded());
    EXPECT_FALSE(A2->Expanded());
    EXPECT_EQ(Log, (std::vector<std::string>{"collapsing A", "collapsed A", "collapsing A2", "collapsed A2"}));
}

// The platform tells the tree's parent of a right click; the tree's own menu
// opens all the same, for the tree.
TEST_F(TreeViewTest, ARightClickOpensTheTreesMenu)
{
    // The menu lives on the stack while the tree belongs to the form, so the tree must let go of
    // the menu before this test returns.
    TPopupMenu Menu(nullptr);
    auto* Item = new TMenuItem(&Menu);
    Item->SetCaption(u"Item");
    Menu.Items()->Add(Item);
    TComponent* For = nullptr;
    Menu.OnPopup = [&](TObject*) { For = Menu.PopupComponent(); };
    Tree->SetPopupMenu(&Menu);
    {
        // An open popup menu runs its own message loop and holds up the pump that opened it until
        // it closes. The driver is given Escape and stays in scope for as long as the wait lasts.
        TModalDriver Driver(std::vector<std::vector<WORD>>{{VK_ESCAPE}});
        MovePointer(Tree->ClientToScreen(Centre(B->DisplayRect(true))));
        for (const DWORD Flag : {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}) {
            INPUT In = {};
            In.type = INPUT_MOUSE;
            In.mi.dwFlags = Flag;
            SendInput(1, &In, sizeof(INPUT));
        }
        EXPECT_TRUE(PumpUntil([&] { return For != nullptr; }))
            << "timed out waiting for the context menu's control";
    }
    EXPECT_EQ(For, Tree);
    Tree->SetPopupMenu(nullptr);
}

TEST_F(TreeViewTest, HitTestsAndRectanglesMatchWhatIsDrawn)
{
    // A1's label is painted in a colour of its own by custom draw.
    const TColor mark = TColor(0x00C0FF);  // orange, in BGR order
    Tree->OnCustomDrawItem = [&](TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState, bool&) {
        if (Node == A1) Sender->Canvas()->Brush()->SetColor(mark);
    };
    // A1 has no rectangle until its parent is open, so this comes before its label is measured.
    A->Expand(false);
    Tree->Invalidate();
    Tree->Update();
    Pump();
    TRect label = A1->DisplayRect(true);
    ASSERT_FALSE(Empty(label));
    // The samples sit one or two pixels inside two opposite corners and just outside the right and
    // bottom edges. Together they show that the reported label rectangle ends where the painted
    // colour ends.
    EXPECT_EQ(Pixel(Tree, Point(label.Left + 1, label.Top + 1)), RGB(0xFF, 0xC0, 0x00));
    EXPECT_EQ(Pixel(Tree, Point(label.Right - 2, label.Bottom - 2)), RGB(0xFF, 0xC0, 0x00));
    EXPECT_NE(Pixel(Tree, Point(label.Right + 2, Centre(label).Y)), RGB(0xFF, 0xC0, 0x00));
    EXPECT_NE(Pixel(Tree, Point(label.Left + 1, label.Bottom + 1)), RGB(0xFF, 0xC0, 0x00));

    // Has lists the bits that must be set; the check masks with it, so further bits in the answer
    // do not fail a case.
    struct TCase {
        TPoint At;
        THitTests Has;
        TTreeNode* Node;
    };
    TRect row = A1->DisplayRect(false);
    // The points to the right of the label and in the indent still belong to A1's row, so
    // GetNodeAt gives A1 there. Thirty pixels below B, the last row, there is no node.
    const TCase cases[] = {
        {Centre(label), htOnLabel | htOnItem, A1},
        {Point(label.Right + 20, Centre(label).Y), htOnRight, A1},
        {Point(2, Centre(row).Y), htOnIndent, A1},
        {Point(Centre(label).X, B->DisplayRect(false).Bottom + 30), htNowhere, nullptr},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Tree->GetHitTestInfoAt(c.At.X, c.At.Y) & c.Has, c.Has) << c.At.X << "," << c.At.Y;
        EXPECT_EQ(Tree->GetNodeAt(c.At.X, c.At.Y), c.Node) << c.At.X << "," << c.At.Y;
    }
    // A node hidden under a collapsed parent has no rectangle.
    A->Collapse(false);
    EXPECT_TRUE(Empty(A1->DisplayRect(true)));
}

TEST_F(TreeViewTest, LabelsAreEditedByTyping)
{
    String edited;
    // Refuses A and allows the other nodes, so the same EditText call can be tried both ways.
    Tree->OnEditing = [&](TObject*, TTreeNode* N, bool& Allow) { Allow = N != A; };
    // S is passed by reference and the node takes what the handler leaves in it: the typed "Zed"
    // is kept in edited, and the node ends as "Zed!".
    Tree->OnEdited = [&](TObject*, TTreeNode*, String& S) {
        edited = S;
        S += u"!";
    };
    EXPECT_FALSE(A->EditText());  // refused by OnEditing
    EXPECT_FALSE(Tree->IsEditing());
    ASSERT_TRUE(B->EditText());
    // EditText returning true is not enough for typing: the label's edit window must also have the
    // focus, or the keys would go elsewhere.
    ASSERT_TRUE(PumpUntil([&] { return Tree->IsEditing() && GetFocus() == Tree->EditHandle(); }));
    // Selects the old label, so that the typed text replaces "B" instead of joining it.
    Chord({VK_CONTROL, 'A'});
    TypeUnicode(u"Zed");
    // Return is sent after the edit window is seen to hold the full text, so the edit cannot end
    // on part of the word.
    ASSERT_TRUE(PumpUntil([&] {
        wchar_t text[16] = {};
        GetWindowTextW(Tree->EditHandle(), text, 16);
        return std::wstring(text) == L"Zed";
    }));
    Key(VK_RETURN, true);
    Key(VK_RETURN, false);
    ASSERT_TRUE(PumpUntil([&] { return !Tree->IsEditing(); }));
    EXPECT_EQ(edited, u"Zed");
    EXPECT_EQ(B->Text(), u"Zed!");
    // Escape cancels: the text stays.
    ASSERT_TRUE(B->EditText());
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Tree->EditHandle(); }));
    TypeUnicode(u"x");
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    ASSERT_TRUE(PumpUntil([&] { return !Tree->IsEditing(); }));
    // Had Escape accepted the edit, OnEdited would have run again and the label would end in "x!".
    EXPECT_EQ(B->Text(), u"Zed!");
    Tree->SetReadOnly(true);
    EXPECT_FALSE(B->EditText());
}

TEST_F(TreeViewTest, NodesSurviveANewWindowAndFollowTheNativeItems)
{
    A->Expand(false);
    A2->SetSelected(true);
    Tree->SetBorderStyle(bsNone);  // a new window
    Pump();
    EXPECT_EQ(Tree->Items()->Count(), 5);
    // The same node object must be found again at index 3, not a new one with equal text, since
    // callers keep pointers to nodes across a new window.
    EXPECT_EQ(Tree->Items()->Item(3), A2a);
    EXPECT_TRUE(A->Expanded());
    EXPECT_FALSE(A2->Expanded());
    EXPECT_EQ(Tree->Selected(), A2);

    // Moving keeps the node and its children.
    A2->MoveTo(B, naAddChildFirst);
    // A2 goes under B with its child. B is at level 0 and A2 at 1, so A2a stays at level 2, and
    // A's child count falls from 2 to 1 while the total stays 5.
    EXPECT_EQ(A2->Parent(), B);
    EXPECT_EQ(A2->getFirstChild(), A2a);
    EXPECT_EQ(A2a->Level(), 2);
    EXPECT_EQ(A->Count(), 1);
    EXPECT_EQ(Tree->Items()->Count(), 5);
    // A2a now lies below B, so this move would make B its own ancestor. It must throw and leave
    // the tree as it was.
    EXPECT_THROW(B->MoveTo(A2a, naAdd), EInvalidOperation);
    // naInsert puts A1 in front of B at B's level, so the roots become A, A1, B and A is left
    // without children.
    A1->MoveTo(B, naInsert);
    EXPECT_EQ(Tree->Items()->GetFirstNode(), A);
    EXPECT_EQ(A->GetNextSibling(), A1);
    EXPECT_FALSE(A->HasChildren());

    // The platform deletes an item: its node (and its children's) go with it.
    Log.clear();
    // The message goes straight to the native tree and so passes by the node classes; they must
    // follow the platform's own notice. B, A2 and A2a go, which leaves 2 of the 5 nodes.
    SendMessageW(Tree->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(B->ItemId()));
    EXPECT_EQ(Tree->Items()->Count(), 2);
    // The order of the three deletions is not part of the check, so the log is sorted before it is
    // compared.
    std::sort(Log.begin(), Log.end());
    EXPECT_EQ(Log, (std::vector<std::string>{"deleted A2", "deleted A2a", "deleted B"}));
    delete A;
    EXPECT_EQ(Tree->Items()->Count(), 1);
    EXPECT_EQ(Tree->Items()->GetFirstNode(), A1);
    Tree->Items()->Clear();
    EXPECT_EQ(Tree->Items()->Count(), 0);
}

TEST_F(TreeViewTest, SortingByTextOrByTheCompareEvent)
{
    Tree->Items()->Clear();
    for (const char16_t* s : {u"pear", u"Apple", u"fig"}) Tree->Items()->Add(nullptr, s);
    // Joins the root nodes in sibling order with a space after each, including the last, which is
    // why the expected strings end in a space.
    auto texts = [&] {
        std::string all;
        for (TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNextSibling()) all += Utf8(n) + " ";
        return all;
    };
    Tree->AlphaSort();
    EXPECT_EQ(texts(), "Apple fig pear ");
    // Compares by length; a negative C puts L first. With lengths 3, 4 and 5 the order is fig,
    // pear, Apple, which differs from the order by text and so shows that the event decided it.
    Tree->CustomSort([](TObject*, TTreeNode* L, TTreeNode* R, Integer, Integer& C) {
        C = static_cast<Integer>(L->Text().size()) - static_cast<Integer>(R->Text().size());
    }, 0);
    EXPECT_EQ(texts(), "fig pear Apple ");
    // A sorted tree puts new nodes in their place.
    Tree->SetSortType(stText);
    Tree->Items()->Add(nullptr, u"banana");
    EXPECT_EQ(texts(), "Apple banana fig pear ");
}

TEST_F(TreeViewTest, ScrollingTopItemAndDropTarget)
{
    {
        // Holds the tree's update while 60 rows are added. The inner block ends it before the rows
        // are measured.
        auto Update = UpdateScope(*Tree->Items());
        for (int i = 0; i < 60; ++i) Tree->Items()->Add(nullptr, u"row " + IntToStr(i));
    }
    TTreeNode* last = Tree->Items()->Item(Tree->Items()->Count() - 1);
    EXPECT_GE(last->DisplayRect(false).Top, Tree->ClientHeight());  // below the visible rows
    EXPECT_EQ(Tree->TopItem(), A);
    last->MakeVisible();
    EXPECT_NE(Tree->TopItem(), A);
    TRect r = last->DisplayRect(false);
    ASSERT_FALSE(Empty(r));
    EXPECT_LE(r.Bottom, Tree->ClientHeight());
    EXPECT_EQ(Tree->GetNodeAt(Centre(r).X, Centre(r).Y), last);
    // A tree scrolls no further than its last page. The 60 rows after B leave enough below it for
    // B to reach the very top, where its rectangle starts at 0.
    Tree->SetTopItem(B);
    EXPECT_EQ(Tree->TopItem(), B);
    EXPECT_EQ(B->DisplayRect(false).Top, 0);

    EXPECT_EQ(Tree->DropTarget(), nullptr);
    // The tree and the node show the same state: setting it through the tree is seen on B, and
    // clearing it through B empties the tree's drop target.
    Tree->SetDropTarget(B);
    EXPECT_EQ(Tree->DropTarget(), B);
    EXPECT_TRUE(B->DropTarget());
    B->SetDropTarget(false);
    EXPECT_EQ(Tree->DropTarget(), nullptr);
}

// ---------------------------------------------------------------------------
// Up-down, track bar, progress bar

TEST_F(ComCtrlsTest, UpDownArrowsChangeTheAssociate)
{
    auto* edit = new TTestEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(20, 20, 80, 24);
    auto* updown = new TUpDown(Form);
    updown->SetParent(Form);
    // A range of 0 to 2 keeps the end near for the wrap at the end of the test.
    updown->SetMax(2);
    updown->SetAssociate(edit);
    std::vector<TUDBtnType> clicks;
    bool refuse = false;
    int asked = 0;
    updown->OnClick = [&](TObject*, TUDBtnType B) { clicks.push_back(B); };
    updown->OnChangingEx = [&](TObject*, bool& Allow, Integer, TUpDownDirection) {
        ++asked;
        Allow = !refuse;
    };
    ShowAndWait(Form);
    EXPECT_EQ(edit->Text(), u"0");
    // It sits at the associate's right edge.
    EXPECT_EQ(updown->Left(), edit->Left() + edit->Width());

    // The upper half of the control counts up and the lower half down. The points lie 4 pixels in
    // from each end, well within their own arrow.
    const TPoint up = Point(updown->Width() / 2, 4);
    const TPoint down = Point(updown->Width() / 2, updown->Height() - 4);
    Click(updown, up);
    ASSERT_TRUE(PumpUntil([&] { return clicks.size() == 1; }));
    EXPECT_EQ(updown->Position(), 1);
    EXPECT_EQ(edit->Text(), u"1");
    EXPECT_EQ(clicks.back(), btNext);
    Click(updown, down);
    ASSERT_TRUE(PumpUntil([&] { return clicks.size() == 2; }));
    EXPECT_EQ(updown->Position(), 0);
    EXPECT_EQ(clicks.back(), btPrev);

    refuse = true;
    Click(updown, up);
    // Each of the two accepted clicks asked once, so the refused one is the third question.
    // OnClick must not follow it, and the position and the text stay at 0.
    ASSERT_TRUE(PumpUntil([&] { return asked == 3; }));
    Pump();
    EXPECT_EQ(clicks.size(), 2u);  // no click without a change
    EXPECT_EQ(updown->Position(), 0);
    EXPECT_EQ(edit->Text(), u"0");

    // Past the end it wraps when asked to.
    refuse = false;
    updown->SetWrap(true);
    // Puts the position at the maximum, so the next step up has to wrap to 0. OnClick is the
    // user's event: the third entry in clicks comes from the mouse.
    updown->SetPosition(2);
    Click(updown, up);
    ASSERT_TRUE(PumpUntil([&] { return clicks.size() == 3; }));
    EXPECT_EQ(updown->Position(), 0);
}

TEST_F(ComCtrlsTest, TrackBarFollowsTheDraggedThumb)
{
    auto* track = new TTrackBar(Form);
    track->SetParent(Form);
    track->SetBounds(10, 10, 300, 45);
    track->SetMax(100);
    track->SetFrequency(10);
    int changes = 0;
    track->OnChange = [&](TObject*) { ++changes; };
    ShowAndWait(Form);
    EXPECT_EQ(changes, 0);

    TRect thumb = track->ThumbRect();
    TRect channel = track->ChannelRect();
    TPoint start = Centre(thumb);
    MovePointer(track->ClientToScreen(start));
    LeftButton(true);
    // Capture shows that the track bar has handled the press and follows the mouse. The moves come
    // after that, so they count as a drag.
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == track->Handle(); }));
    MovePointer(track->ClientToScreen(Point(start.X + 40, start.Y)));
    MovePointer(track->ClientToScreen(Point(start.X + 100, start.Y)));
    LeftButton(false);
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
    Pump();
    // The thumb is where the pointer let go, and the position says so.
    EXPECT_NEAR(Centre(track->ThumbRect()).X, start.X + 100, 2);
    // The thumb's centre can travel the channel's width less the thumb's. With a channel from 10,
    // 280 wide, and a thumb 11 wide, the span is 269, and a centre at 149 gives 100 * (149 - 10 -
    // 5) / 269 = 49.
    Integer span = channel.Width() - thumb.Width();
    EXPECT_NEAR(track->Position(), 100 * (Centre(track->ThumbRect()).X - channel.Left - thumb.Width() / 2) / span, 1);
    EXPECT_GT(changes, 0);

    // Keys step by LineSize; code changes fire OnChange once, out-of-range values are held.
    changes = 0;
    Integer before = track->Position();
    track->SetFocus();
    Key(VK_RIGHT, true);
    Key(VK_RIGHT, false);
    ASSERT_TRUE(PumpUntil([&] { return track->Position() == before + 1; }));
    EXPECT_EQ(changes, 1);
    // The key made one change and this call makes the second, with 500 held at the maximum of 100.
    // Setting 100 again changes nothing and fires nothing.
    track->SetPosition(500);
    EXPECT_EQ(track->Position(), 100);
    EXPECT_EQ(changes, 2);
    track->SetPosition(100);
    EXPECT_EQ(changes, 2);
}

TEST_F(ComCtrlsTest, ProgressBarPositionsStepsAndFill)
{
    auto* bar = new TProgressBar(Form);
    bar->SetParent(Form);
    bar->SetBounds(10, 10, 200, 20);
    // A smooth bar is filled without gaps between blocks, so two points inside the filled part can
    // be expected to have the same colour.
    bar->SetSmooth(true);
    struct TStepCase {
        const char* Name;
        std::function<void(TProgressBar*)> Do;
        Integer Expected;
    };
    // Each case sets its own starting position, so none depends on the one before. StepIt adds the
    // default 10 and wraps, 95 giving 105 and then 5, while StepBy stops at the end, 90 plus 25
    // giving 100.
    const TStepCase cases[] = {
        {"set", [](TProgressBar* P) { P->SetPosition(30); }, 30},
        {"above max", [](TProgressBar* P) { P->SetPosition(130); }, 100},
        {"below min", [](TProgressBar* P) { P->SetPosition(-5); }, 0},
        {"step", [](TProgressBar* P) { P->SetPosition(50); P->StepIt(); }, 60},
        {"step past the end wraps", [](TProgressBar* P) { P->SetPosition(95); P->StepIt(); }, 5},
        {"step by", [](TProgressBar* P) { P->SetPosition(50); P->StepBy(-20); }, 30},
        {"step by is held", [](TProgressBar* P) { P->SetPosition(90); P->StepBy(25); }, 100},
    };
    // Before the window exists and through it, the same answers.
    for (bool shown : {false, true}) {
        if (shown) ShowAndWait(Form);
        for (const TStepCase& c : cases) {
            c.Do(bar);
            EXPECT_EQ(bar->Position(), c.Expected) << c.Name << (shown ? " (window)" : "");
        }
    }
    // Half of a bar 200 pixels wide is filled to about x = 100. So 50 and 150 lie on either side
    // of the edge, and 30 and 70 both lie in the fill.
    bar->SetPosition(50);
    bar->Update();
    Pump();
    EXPECT_NE(Pixel(bar, Point(50, 10)), Pixel(bar, Point(150, 10)));
    EXPECT_EQ(Pixel(bar, Point(30, 10)), Pixel(bar, Point(70, 10)));
}

// ---------------------------------------------------------------------------
// Status bar

TEST_F(ComCtrlsTest, StatusPanelsAreDrawnWhereReported)
{
    auto* status = new TStatusBar(Form);
    status->SetParent(Form);
    status->SetSizeGrip(false);
    TStatusPanel* text = status->Panels()->Add();
    text->SetText(u"WWWW");
    text->SetWidth(80);
    TStatusPanel* owner = status->Panels()->Add();
    owner->SetWidth(100);
    owner->SetStyle(psOwnerDraw);
    status->Panels()->Add()->SetText(u"last");
    TRect drawnRect;
    int draws = 0;
    // The expectation runs at each draw, so a text panel passed to this event fails the test. The
    // rectangle is kept to be compared with PanelRect later.
    status->OnDrawPanel = [&](TStatusBar* Bar, TStatusPanel* Panel, const TRect& R) {
        EXPECT_EQ(Panel, owner);
        ++draws;
        drawnRect = R;
        // Magenta has equal red and blue parts and so reads the same in either byte order.
        Bar->Canvas()->Brush()->SetColor(TColor(0xFF00FF));
        Bar->Canvas()->FillRect(R);
    };
    ShowAndWait(Form);
    ASSERT_TRUE(PumpUntil([&] { return draws > 0; }));
    // At the bottom of the form, across it.
    EXPECT_EQ(status->Top() + status->Height(), Form->ClientHeight());
    EXPECT_EQ(status->Width(), Form->ClientWidth());

    EXPECT_EQ(drawnRect, status->PanelRect(1));
    EXPECT_EQ(Pixel(status, Centre(drawnRect)), RGB(255, 0, 255));
    EXPECT_NE(Pixel(status, Centre(status->PanelRect(2))), RGB(255, 0, 255));
    // The first two panels end at 80 and at 80 + 100 = 180, give or take the borders. The last one
    // takes the rest of the bar whatever its own width says.
    EXPECT_NEAR(status->PanelRect(0).Right, 80, 2);
    EXPECT_NEAR(status->PanelRect(1).Right, 180, 2);
    EXPECT_EQ(status->PanelRect(2).Right, status->ClientWidth());
    // The text panel's text is dark ink inside its own rectangle.
    auto inked = [&](const TRect& R) {
        // Counts pixels with little red, leaving out a border of 2 pixels so that the panel's
        // edges are not taken for text. Clearing the text must bring the count to 0, which shows
        // that the ink was the text.
        int n = 0;
        for (Integer y = R.Top + 2; y < R.Bottom - 2; ++y)
            for (Integer x = R.Left + 2; x < R.Right - 2; ++x)
                if (GetRValue(Pixel(status, Point(x, y))) < 80) ++n;
        return n;
    };
    EXPECT_GT(inked(status->PanelRect(0)), 10);
    text->SetText(u"");
    status->Update();
    Pump();
    EXPECT_EQ(inked(status->PanelRect(0)), 0);

    status->SetSimpleText(u"simple");
    status->SetSimplePanel(true);
    EXPECT_TRUE(status->SimplePanel());
    // Removing a panel works while the simple text is shown, because the panels are kept behind
    // it: three less one leaves 2.
    status->Panels()->Delete(1);
    EXPECT_EQ(status->Panels()->Count(), 2);
}

// ---------------------------------------------------------------------------
// A control freed inside its own event, and handles in a loop

struct TFreeCase {
    // Name marks the failing case in the messages. Build runs before the form is shown, and the
    // function it returns runs after.
    const char* Name;
    // Makes the control on Form; returns what the user does, which first
    // sets the event that calls Free.
    std::function<std::function<void()>(TForm* Form, std::function<void(TWinControl*)> Free)> Build;
};

TEST_F(ComCtrlsTest, ControlFreedInsideItsOwnEvent)
{
    // Returns the click as a function to be run later. It keeps its control and point by value,
    // because the case that made it has returned by then.
    auto clickAt = [](TControl* C, TPoint P) {
        return [C, P] {
            MovePointer(C->ClientToScreen(P));
            LeftButton(true);
            LeftButton(false);
        };
    };
    // Each event is set when the user's action starts, not when the control is built, so an event
    // fired while the form is being shown cannot free the control too early.
    const TFreeCase cases[] = {
        {"up-down click",
         [&](TForm* F, std::function<void(TWinControl*)> Free) {
             auto* edit = new TTestEdit(F);
             edit->SetParent(F);
             edit->SetBounds(10, 10, 60, 24);
             auto* updown = new TUpDown(F);
             updown->SetParent(F);
             updown->SetAssociate(edit);
             return std::function<void()>([updown, edit, clickAt, Free] {
                 updown->OnClick = [updown, edit, Free](TObject*, TUDBtnType) {
                     // Deleting the control can destroy its handler, and with it the captured
                     // Free. The local copy lives until the call is over; the other cases copy it
                     // for the same reason.
                     auto free = Free;
                     // The associate goes first, so the up-down is without its edit when it is
                     // freed in the middle of its own click.
                     delete edit;
                     free(updown);
                 };
                 clickAt(updown, Point(updown->Width() / 2, 4))();
             });
         }},
        {"tree selection",
         [&](TForm* F, std::function<void(TWinControl*)> Free) {
             auto* tree = new TTreeView(F);
             tree->SetParent(F);
             tree->SetBounds(10, 10, 200, 200);
             tree->Items()->Add(nullptr, u"one");
             TTreeNode* two = tree->Items()->Add(nullptr, u"two");
             tree->Items()->AddChild(two, u"child");
             return std::function<void()>([tree, two, clickAt, Free] {
                 tree->OnChange = [tree, Free](TObject*, TTreeNode*) { auto free = Free; free(tree); };
                 clickAt(tree, Centre(two->DisplayRect(true)))();
             });
         }},
        {"tree expansion",
         [&](TForm* F, std::function<void(TWinControl*)> Free) {
             auto* tree = new TTreeView(F);
             tree->SetParent(F);
             tree->SetBounds(10, 10, 200, 200);
             TTreeNode* one = tree->Items()->Add(nullptr, u"one");
             tree->Items()->AddChild(one, u"child");
             return std::function<void()>([tree, one, Free] {
                 // The node is selected before OnExpanded is set, and the right arrow then opens
                 // it. It needs the child, since a node without children has nothing to expand.
                 tree->SetFocus();
                 one->SetSelected(true);
                 tree->OnExpanded = [tree, Free](TObject*, TTreeNode*) { auto free = Free; free(tree); };
                 Key(VK_RIGHT, true);
                 Key(VK_RIGHT, false);
             });
         }},
        {"page change",
         [&](TForm* F, std::function<void(TWinControl*)> Free) {
             auto* pages = new TPageControl(F);
             pages->SetParent(F);
             pages->SetBounds(10, 10, 300, 200);
             for (int i = 0; i < 2; ++i) (new TTabSheet(F))->SetPageControl(pages);
             pages->Pages(1)->SetCaption(u"Second");
             return std::function<void()>([pages, clickAt, Free] {
                 pages->OnChange = [pages, Free](TObject*) { auto free = Free; free(pages); };
                 clickAt(pages, Centre(pages->TabRect(1)))();
             });
         }},
        {"track bar drag",
         [&](TForm* F, std::function<void(TWinControl*)> Free) {
             auto* track = new TTrackBar(F);
             track->SetParent(F);
             track->SetBounds(10, 10, 200, 45);
             return std::function<void()>([track, clickAt, Free] {
                 track->OnChange = [track, Free](TObject*) { auto free = Free; free(track); };
                 // The point lies on the channel to the right of the thumb, which stands at the
                 // minimum. A press there steps the position and fires OnChange.
                 clickAt(track, Point(150, Centre(track->ThumbRect()).Y))();
             });
         }},
    };
    // Each case gets a form of its own, so windows or messages left by one control cannot satisfy
    // the checks of the next.
    for (const TFreeCase& c : cases) {
        TForm* form = NewForm(100, 100, 400, 300);
        bool freed = false;
        auto trigger = c.Build(form, [&](TWinControl* Control) {
            delete Control;
            freed = true;
        });
        ShowAndWait(form);
        trigger();

        ASSERT_TRUE(PumpUntil([&] { return freed; })) << c.Name;
        // Runs the messages still waiting after the free, so that a late one for the control is
        // handled before the form is examined.
        Pump();

        EXPECT_EQ(form->ControlCount(), 0) << c.Name;
        // The window went once its message was over.
        EXPECT_TRUE(PumpUntil([&] { return ThreadWindowCount() > 0 && GetWindow(form->Handle(), GW_CHILD) == nullptr; }))
            << c.Name;
        Forget(form);
        delete form;
        Pump();
    }
}

TEST_F(ComCtrlsTest, CreatingAndFreeingLeavesHandleCountsFlat)
{
    // Builds a form with one of each control, image lists and owner drawing included, shows it and
    // frees it. Nothing may outlive a call, or the counts taken between calls would drift.
    auto once = [&] {
        auto* form = new TForm(nullptr);
        form->SetBounds(100, 100, 420, 320);
        auto* images = new TImageList(form);
        TBitmap picture;
        // One picture 32 wide serves two image indexes: 0 and 1 are used by the sheets, and 1 by
        // the tree's child node.
        picture.SetSize(32, 16);
        picture.Canvas()->Brush()->SetColor(clRed);
        picture.Canvas()->FillRect(Rect(0, 0, 32, 16));
        images->Add(&picture);
        auto* pages = new TPageControl(form);
        pages->SetParent(form);
        pages->SetBounds(0, 0, 200, 150);
        pages->SetImages(images);
        for (int i = 0; i < 2; ++i) {
            auto* sheet = new TTabSheet(form);
            sheet->SetCaption(u"Page");
            sheet->SetImageIndex(i);
            sheet->SetPageControl(pages);
        }
        auto* tabs = new TTabControl(form);
        tabs->SetParent(form);
        tabs->SetBounds(200, 0, 200, 100);
        tabs->Tabs()->Add(u"Tab");
        tabs->SetOwnerDraw(true);
        // The tree belongs to the first sheet and not to the form, so the loop also covers a
        // control freed through its owner one level down.
        auto* tree = new TTreeView(pages->Pages(0));
        tree->SetParent(pages->Pages(0));
        tree->SetBounds(0, 0, 150, 100);
        tree->SetImages(images);
        TTreeNode* root = tree->Items()->Add(nullptr, u"root");
        tree->Items()->AddChild(root, u"child")->SetImageIndex(1);
        root->Expand(true);
        auto* updown = new TUpDown(form);
        updown->SetParent(form);
        updown->SetBounds(0, 160, 20, 30);
        auto* track = new TTrackBar(form);
        track->SetParent(form);
        track->SetBounds(30, 160, 150, 40);
        auto* progress = new TProgressBar(form);
        progress->SetParent(form);
        progress->SetBounds(200, 160, 150, 16);
        progress->SetPosition(40);
        auto* status = new TStatusBar(form);
        status->SetParent(form);
        status->Panels()->Add()->SetText(u"status");
        status->Panels()->Add()->SetStyle(psOwnerDraw);
        form->Show();
        form->Update();
        Pump();
        // Changing the border makes a new native tree, so the old window and what it held must be
        // released during the form's life and not just at its end.
        tree->SetBorderStyle(bsNone);  // a window made again
        delete form;
        Pump();
    };
    // Two runs come before the counts are taken, so that objects the platform creates once and
    // keeps are already part of the baseline.
    once();  // the platform's own first-use objects
    once();
    const int gdi = LiveGdiObjects();
    const int windows = ThreadWindowCount();
    // A count of 0 would make the comparison below hold without measuring anything.
    ASSERT_GT(gdi, 0);
    // Thirty rounds turn a leak of one object per round into a difference of 30. The counts are
    // compared exactly, with no allowance.
    for (int i = 0; i < 30; ++i) once();
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(ThreadWindowCount(), windows);
}

}  // namespace
