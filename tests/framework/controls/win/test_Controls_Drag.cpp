// Drag and drop between controls driven by the real mouse and keyboard
// (SendInput) on Wine's X display, and files dropped the way the shell drops
// them (a DROPFILES block posted with WM_DROPFILES).
#include "GuiTest.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace guitest;

namespace {

// These tests move the real pointer, press real buttons and check what the drag handlers report.
// The handlers write short texts through Log into this one list, and the tests compare it as a
// whole sequence, so the order of enter, move, leave, drop and end counts as much as their
// presence. MakeForm builds the usual scene; after that a test presses, waits for Dragging, moves,
// and waits for the awaited entry before it goes on, because input arrives only while messages are
// pumped. The last test leaves the mouse out: MakeDrop builds a block of file names that is posted
// straight to a form.
std::vector<std::string> Events;

void Log(const std::string& Event)
{
    // A pointer move may come as more than one message: keep one of each in a row.
    if (Events.empty() || Events.back() != Event) Events.push_back(Event);
}

std::string Xy(Integer X, Integer Y)
{
    return std::to_string(X) + "," + std::to_string(Y);
}

// Press and release go in one SendInput call, so no other input can come between them. The key
// reaches whichever window has the keyboard, so the caller brings its form to the front first.
void SendKey(WORD Key)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = Key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// A native list box as a control.
class TTestList : public TWinControl {
public:
    using TWinControl::TWinControl;
    String ClassName() const override { return u"TTestList"; }
    void Add(const String& Item) { SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WStr(Item))); }
    int Count() { return static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0)); }
    // LB_ERR, which is -1, when nothing is selected.
    int ItemIndex() { return static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)); }
    // LB_GETTEXT takes no buffer length, so the text with its NUL has to fit the 256 characters
    // here.
    String Item(int Index)
    {
        wchar_t buf[256] = {};
        SendMessageW(Handle(), LB_GETTEXT, Index, reinterpret_cast<LPARAM>(buf));
        return FromWStr(buf);
    }
    // The list gives the rectangle in client coordinates, while SendPointer wants a screen point.
    // The item must be scrolled into view for the point to lie on it.
    TPoint ItemCentre(int Index)
    {
        RECT r{};
        SendMessageW(Handle(), LB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&r));
        return ClientToScreen(Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

protected:
    // The base class fills Params first, then the system class and the list styles are added to
    // it. LBS_NOTIFY lets the parent hear of selection changes, and LBS_NOINTEGRALHEIGHT keeps the
    // height that was set instead of cutting it to whole rows.
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"LISTBOX");
        Params.Style |= WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    }
};

// What a source may drag instead of itself: its own cursor over an accepting target.
class TTestDragObject : public TDragObject {
public:
    // Finished appends here rather than assigning, so a second call would show up as extra text.
    std::string Ends;
    TCursor GetDragCursor(bool Accepted, Integer, Integer) override { return Accepted ? crHandPoint : crNoDrop; }
    void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override
    {
        Ends += std::string(Target ? "target " : "none ") + Xy(X, Y) + (Accepted ? " accepted" : "");
    }
};

class ControlsDrag : public FormTest {
protected:
    void SetUp() override
    {
        // The list is global and would otherwise carry entries over from the test before.
        Events.clear();
        // The far corner of the screen keeps the pointer off the form, which covers 100,100 to
        // 500,400.
        SendPointer(Point(Screen->Width() - 1, Screen->Height() - 1));
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test at once, perhaps with the button still held. The release
        // is sent and pumped before the base class tears down, so the next test starts with the
        // button up.
        if (GetAsyncKeyState(VK_LBUTTON) < 0) LeftButton(false);
        Pump();
        FormTest::TearDown();
    }
    // Two lists side by side, "a" (three items, dmAutomatic) and "b" (empty,
    // accepts drops from "a" only), and below them a spot that refuses drops.
    void MakeForm()
    {
        Form = NewForm(100, 100, 400, 300);
        // Staying on top keeps other windows from covering the spots the pointer is sent to.
        Form->SetFormStyle(fsStayOnTop);
        A = new TTestList(Form);
        A->SetParent(Form);
        A->SetBounds(10, 10, 150, 150);
        A->SetDragMode(dmAutomatic);
        B = new TTestList(Form);
        B->SetParent(Form);
        B->SetBounds(200, 10, 150, 150);
        Refuse = new TColourSquare(Form);
        Refuse->SetParent(Form);
        Refuse->SetBounds(10, 200, 340, 60);
        ShowAndWait(Form);
        for (const char16_t* item : {u"one", u"two", u"three"}) A->Add(item);

        // The drag object is left as it came, so targets see the list itself as Source; the check
        // against A in B's handler relies on that.
        A->OnStartDrag = [](TObject*, TDragObject*&) { Log("start"); };
        A->OnEndDrag = [this](TObject*, TObject* Target, Integer X, Integer Y) {
            // The null test has to come first: once a test has freed B and set it to nullptr, a
            // missing target would also equal B and be logged as "b".
            Log(std::string("end ") + (!Target ? "none " : Target == B ? "b " : "? ") + Xy(X, Y));
        };
        A->OnClick = [](TObject*) { Log("a click"); };
        // Indexed by TDragState, so the order must match the enum's values. Being static, the
        // array can be used in the lambdas without a capture.
        static const char* const States[] = {"enter", "leave", "move"};
        B->OnDragOver = [this](TObject*, TObject* Source, Integer, Integer, TDragState State, bool& Accept) {
            Log(std::string("b ") + States[State]);
            Accept = Source == A;
        };
        B->OnDragDrop = [this](TObject*, TObject* Source, Integer X, Integer Y) {
            // The cast holds because OnDragOver accepts nothing but A, which is a TTestList. The
            // item to copy is the one the press selected in it.
            auto* from = static_cast<TTestList*>(Source);
            B->Add(from->Item(from->ItemIndex()));
            Log("b drop " + Xy(X, Y));
        };
        Refuse->OnDragOver = [](TObject*, TObject*, Integer, Integer, TDragState State, bool& Accept) {
            Log(std::string("refuse ") + States[State]);
            Accept = false;
        };
    }
    // All four are null until MakeForm runs, and the three controls are created with Form as their
    // owner.
    TForm* Form = nullptr;
    TTestList* A = nullptr;
    TTestList* B = nullptr;
    TColourSquare* Refuse = nullptr;
};

TEST_F(ControlsDrag, AnItemDraggedFromOneListToTheOtherIsDroppedWhereTheTargetAccepts)
{
    MakeForm();
    SendPointer(A->ItemCentre(1));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return A->Dragging(); }));
    // The press still selects as it does without a drag.
    EXPECT_EQ(A->ItemIndex(), 1);
    // Within the threshold the drag has not started: no target hears of it.
    TPoint start = A->ItemCentre(1);
    SendPointer(Point(start.X + 3, start.Y));
    // OnStartDrag comes with the press itself, before the pointer has moved far enough for targets
    // to be told.
    EXPECT_EQ(Events, (std::vector<std::string>{"start"}));

    SendPointer(B->ClientToScreen(Point(60, 60)));
    // The move entry follows the enter entry, so waiting for it means both are in the log. Events
    // cannot be empty here, as "start" was logged before Dragging was seen.
    ASSERT_TRUE(PumpUntil([] { return Events.back() == "b move"; }));
    EXPECT_EQ(GetCursor(), Screen->Cursors(crDrag));
    EXPECT_EQ(ActiveDragObject()->DragTarget(), B);

    SendPointer(Refuse->ClientToScreen(Point(30, 30)));
    ASSERT_TRUE(PumpUntil([] { return Events.back() == "refuse move"; }));
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));

    SendPointer(B->ClientToScreen(Point(30, 40)));
    LeftButton(false);
    // rfind with position 0 matches only at the beginning, so this asks whether the entry starts
    // with "end", whatever target and point follow.
    ASSERT_TRUE(PumpUntil([] { return Events.back().rfind("end", 0) == 0; }));
    // Leaving is reported when the pointer moves on to another target, but not before a drop. The
    // drop and the end both carry 30,40, the point within B where the button was released.
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "b enter", "b move", "b leave", "refuse enter",
                                                "refuse move", "refuse leave", "b enter", "b move", "b drop 30,40",
                                                "end b 30,40"}));
    ASSERT_EQ(B->Count(), 1);
    EXPECT_EQ(B->Item(0), u"two");
    EXPECT_FALSE(A->Dragging());
    EXPECT_EQ(ActiveDragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlsDrag, EscapeAndTheRightButtonCancelWithoutADrop)
{
    MakeForm();
    struct {
        // Lambdas without captures convert to a plain function pointer, which is why the cases use
        // nothing of the fixture.
        const char* Name;
        void (*Cancel)();
    } cases[] = {
        {"escape", [] { SendKey(VK_ESCAPE); }},
        {"right button",
         [] {
             INPUT in = {};
             in.type = INPUT_MOUSE;
             in.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
             SendInput(1, &in, sizeof(INPUT));
             in.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
             SendInput(1, &in, sizeof(INPUT));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Events.clear();
        // Escape goes to the foreground window, so the form has to be in front before the key is
        // sent.
        SetForegroundWindow(Form->Handle());
        SendPointer(A->ItemCentre(0));
        LeftButton(true);
        ASSERT_TRUE(PumpUntil([&] { return A->Dragging(); }));
        SendPointer(B->ClientToScreen(Point(60, 60)));
        ASSERT_TRUE(PumpUntil([] { return Events.back() == "b move"; }));
        c.Cancel();
        ASSERT_TRUE(PumpUntil([] { return Events.back().rfind("end", 0) == 0; }));
        // A cancelled drag still tells the target that it was left, and then ends with no target
        // and the point 0,0.
        EXPECT_EQ(Events, (std::vector<std::string>{"start", "b enter", "b move", "b leave", "end none 0,0"}));
        EXPECT_FALSE(A->Dragging());
        EXPECT_EQ(GetCapture(), nullptr);
        // The release that follows drops nothing.
        LeftButton(false);
        // Pumping gives a late drop the chance to show before the counts are checked.
        Pump();
        EXPECT_EQ(B->Count(), 0);
        EXPECT_EQ(Events.back(), "end none 0,0");
    }
}

TEST_F(ControlsDrag, APressAndReleaseInPlaceIsAClickThatEndsTheDragUnstarted)
{
    MakeForm();
    SendPointer(A->ItemCentre(2));
    LeftButton(true);
    LeftButton(false);
    // Unlike the tests that first wait for Dragging, nothing here guarantees an entry yet, so the
    // empty check must precede back().
    ASSERT_TRUE(PumpUntil([] { return !Events.empty() && Events.back() == "a click"; }));
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "end none 0,0", "a click"}));
    EXPECT_EQ(A->ItemIndex(), 2);
    EXPECT_EQ(B->Count(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlsDrag, AWindowlessSourceDragsItsOwnObjectOntoAWindowlessTarget)
{
    MakeForm();
    auto* source = new TColourSquare(Form);
    source->SetParent(Form);
    source->SetBounds(360, 10, 30, 30);
    auto* target = new TColourSquare(Form);
    target->SetParent(Form);
    target->SetBounds(360, 100, 30, 30);
    TTestDragObject object;
    // dmManual: the control begins the drag itself, at once.
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { source->BeginDrag(true); };
    // Putting another object in the reference makes it the Source that targets receive. It lives
    // on the stack of this test, so the drag must be over before the test returns.
    source->OnStartDrag = [&](TObject*, TDragObject*& DragObject) { DragObject = &object; };
    source->OnEndDrag = [&](TObject*, TObject* Target, Integer X, Integer Y) {
        Log(std::string("end ") + (Target == target ? "target " : "? ") + Xy(X, Y));
    };
    // The target's OnDragOver logs nothing, so the test waits on this pointer instead, and the log
    // holds the drop and the end alone.
    TObject* seen = nullptr;
    target->OnDragOver = [&](TObject*, TObject* Source, Integer, Integer, TDragState, bool& Accept) {
        seen = Source;
        Accept = true;
    };
    target->OnDragDrop = [&](TObject*, TObject*, Integer X, Integer Y) { Log("drop " + Xy(X, Y)); };

    SendPointer(source->ClientToScreen(Point(10, 10)));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return source->Dragging(); }));
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));  // over itself, which does not accept
    SendPointer(target->ClientToScreen(Point(5, 7)));
    ASSERT_TRUE(PumpUntil([&] { return seen != nullptr; }));
    EXPECT_EQ(seen, &object);  // its own object, not the control
    EXPECT_EQ(FindDragTarget(target->ClientToScreen(Point(5, 7)), false), target);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
    LeftButton(false);
    ASSERT_TRUE(PumpUntil([] { return !Events.empty() && Events.back().rfind("end", 0) == 0; }));
    EXPECT_EQ(Events, (std::vector<std::string>{"drop 5,7", "end target 5,7"}));
    EXPECT_EQ(object.Ends, "target 5,7 accepted");
    EXPECT_TRUE(object.Dropped());
    EXPECT_FALSE(source->MouseCapture());
}

TEST_F(ControlsDrag, ATargetFreedByItsDropAndASourceFreedWhileDraggingEndTheDragSafely)
{
    MakeForm();
    B->OnDragDrop = [this](TObject*, TObject*, Integer, Integer) {
        Log("b drop");
        delete B;
        B = nullptr;
    };
    SendPointer(A->ItemCentre(0));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return A->Dragging(); }));
    SendPointer(B->ClientToScreen(Point(60, 60)));
    LeftButton(false);
    ASSERT_TRUE(PumpUntil([] { return Events.back().rfind("end", 0) == 0; }));
    // The drop did happen, but with its target freed the source is told of none, at 0,0.
    EXPECT_EQ(Events.back(), "end none 0,0");  // the target is gone
    EXPECT_EQ(B, nullptr);

    // The source goes in the middle of its drag.
    Events.clear();
    SendPointer(A->ItemCentre(0));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return A->Dragging(); }));
    SendPointer(Refuse->ClientToScreen(Point(30, 30)));
    ASSERT_TRUE(PumpUntil([] { return Events.back() == "refuse move"; }));
    delete A;
    // Checked without pumping: deleting the source ends the drag before delete returns. The last
    // entry is the target's leave, so the source being freed gets no OnEndDrag.
    EXPECT_EQ(ActiveDragObject(), nullptr);
    EXPECT_EQ(Events.back(), "refuse leave");
    LeftButton(false);
    Pump();
}

// A DROPFILES block as the shell hands it over: the header, then the names,
// each ended by a NUL, and one more NUL at the end.
HGLOBAL MakeDrop(const std::vector<std::wstring>& Names, POINT At)
{
    // Starts at 1 for the NUL that closes the list. The names "ab" and "c" give 1 + 3 + 2 = 6
    // characters.
    size_t chars = 1;
    for (const auto& n : Names) chars += n.size() + 1;
    // GMEM_ZEROINIT supplies that closing NUL, since the loop below writes only the names with
    // their own.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(mem));
    // An offset in bytes from the start of the block; the names are written at drop + 1, the same
    // place.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = At;
    // FALSE means the point is in client coordinates of the window, so 12,34 should arrive
    // unchanged.
    drop->fNC = FALSE;
    drop->fWide = TRUE;
    auto* p = reinterpret_cast<wchar_t*>(drop + 1);
    for (const auto& n : Names) {
        std::memcpy(p, n.c_str(), (n.size() + 1) * sizeof(wchar_t));
        p += n.size() + 1;
    }
    GlobalUnlock(mem);
    // The block goes with the message to the receiving window, which frees it; the caller must
    // not.
    return mem;
}

TEST_F(ControlsDrag, FilesDroppedFromTheShellArriveWithTheirFullWideNames)
{
    TForm* form = NewForm();
    form->SetAcceptFiles(true);
    ShowAndWait(form);
    EXPECT_NE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    std::vector<String> got;
    // A point the drop does not use, so a handler that left it unset would be noticed.
    TPoint at{-1, -1};
    form->OnDropFiles = [&](TObject*, const std::vector<String>& Names, const TPoint& Pos) {
        got = Names;
        at = Pos;
    };
    // Past MAX_PATH, and outside the ANSI code page.
    std::wstring deep = L"C:\\\u56fe\u7247\\";
    while (deep.size() < 300) deep += L"\u65e5\u843d \u00fcber\\";
    // The folder part starts with 6 characters and grows by 8 a turn until it has 302; with
    // "x.jpg" the name is 307 long, past the 260 of MAX_PATH.
    const std::vector<std::wstring> names{L"C:\\\u56fe\u7247\\\u65e5\u843d \u00fcber.png", deep + L"x.jpg"};
    HGLOBAL drop = MakeDrop(names, POINT{12, 34});
    PostMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    ASSERT_EQ(got.size(), 2u);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(got[i], FromWStr(names[i].c_str()));
    EXPECT_EQ(at.X, 12);
    EXPECT_EQ(at.Y, 34);
    // The framework let go of the drop once the handler was done.
    EXPECT_EQ(GlobalSize(drop), 0u);

    // The window made again accepts files still; switched off it does not.
    form->RecreateWnd();
    Pump();
    // Handle is read afresh, because the window made again has a new one.
    EXPECT_NE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    form->SetAcceptFiles(false);
    EXPECT_EQ(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

} // namespace
