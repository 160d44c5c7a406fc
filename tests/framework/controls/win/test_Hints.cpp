// The application's hints over real controls, timed on a test clock; the
// replaceable hint window class; the balloon hint.
#include "GuiTest.h"
#include "HandleCount.h"

#include <commctrl.h>

#include <string>

#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Hints.h"

using namespace guitest;

namespace {

// Runs the application's hints without waiting in real time: the fixture swaps the hint clock for
// a counter, and Advance moves that counter and calls the hint timer's handler by hand. The hint
// tests build a form with two panels, put the pointer on a control, advance the clock and then
// look at the hint window's visibility, text, place and pixels. Application outlives each test, so
// SetUp puts its hint settings to known values and TearDown takes the clock and handlers off
// again. The balloon tests leave the counter alone and pump messages until the balloon's window
// appears or goes.
COLORREF Colorref(TColor Color) { return static_cast<COLORREF>(ColorToRGB(Color)); }

// A hint window of the program's own, recording what it was asked to show.
class TRecordingHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
    String ClassName() const override { return u"TRecordingHintWindow"; }
    // A fixed size, so a test can tell from the window's measurements that this override was used.
    TRect CalcHintRect(Integer, const String&, void*) override { return Rect(0, 0, 100, 30); }
    // Records first, then passes the call on, so the window still appears as usual.
    void ActivateHintData(const TRect& Rect, const String& AHint, void* AData) override
    {
        Shown.push_back(AHint);
        LastRect = Rect;
        THintWindow::ActivateHintData(Rect, AHint, AData);
    }
    // Static, because the application makes the window itself; the values outlast any one window,
    // so a test clears the list before using it.
    static inline std::vector<String> Shown;
    static inline TRect LastRect;
};

class Hints : public FormTest {
protected:
    void SetUp() override
    {
        // Parks the pointer in the far corner, so that a later Rest is a real move onto a control.
        MovePointer(Point(Screen->Width() - 1, Screen->Height() - 1));
        // The lambda reads this fixture's counter, so TearDown must take it off before the fixture
        // is gone.
        Application->SetHintClock([this] { return Now; });
        Application->SetShowHint(true);
        Application->SetHintPause(500);
        Application->SetHintShortPause(50);
        Application->SetHintHidePause(2500);
        Application->CancelHint();
    }
    // Looping tests also call this, followed by SetUp, between their rounds. Form, First and
    // Second keep their old values until the next MakeForm.
    void TearDown() override
    {
        // A negative value means the button is down now; a test that ended between press and
        // release would otherwise leave it pressed for the next one.
        if (GetAsyncKeyState(VK_LBUTTON) < 0) LeftButton(false);
        Application->CancelHint();
        Application->SetHintClock(nullptr);
        Application->OnShowHint = nullptr;
        Application->OnHint = nullptr;
        FormTest::TearDown();
    }
    // A form with two panels side by side, each with a hint.
    void MakeForm()
    {
        Form = NewForm();
        // Other windows must not cover the form, since the tests read screen pixels and move the
        // real pointer.
        Form->SetFormStyle(fsStayOnTop);
        // The part before the bar is the hint window's text, the part after it goes to
        // Application->Hint().
        First = AddPanel(10, 10, u"Save the picture|Saves the picture to its file");
        Second = AddPanel(200, 10, u"Open");
        ShowAndWait(Form);
    }
    TPanel* AddPanel(int Left, int Top, const String& Hint)
    {
        auto* P = new TPanel(Form);
        P->SetParent(Form);
        P->SetBounds(Left, Top, 150, 100);
        P->SetHint(Hint);
        P->SetShowHint(true);
        return P;
    }
    // Moves the test clock on and lets the hint timer look at it.
    void Advance(Cardinal Milliseconds)
    {
        Now += Milliseconds;
        // Calling the handler directly makes the check happen exactly at the new time, not
        // whenever a real tick arrives. Without a timer only the clock moves.
        if (TTimer* T = Application->HintTimer()) T->OnTimer(T);
        Pump();
    }
    void Rest(TControl* Control) { MovePointer(Control->ClientToScreen(Point(20, 20))); }
    bool HintShowing() const
    {
        THintWindow* W = Application->HintWindow();
        return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
    }
    // Call only while a hint window exists, as the pointer is not checked here. Text beyond 255
    // characters is cut off.
    String HintText() const
    {
        wchar_t Text[256] = {};
        GetWindowTextW(Application->HintWindow()->Handle(), Text, 256);
        return FromWStr(Text);
    }
    // In milliseconds. It is not reset by SetUp, so in a looping test time runs on from round to
    // round.
    Cardinal Now = 100000;
    TForm* Form = nullptr;
    TPanel* First = nullptr;
    TPanel* Second = nullptr;
};

TEST_F(Hints, AHintShowsAfterHintPauseOnTheClockAndHidesAfterHintHidePause)
{
    int HintEvents = 0;
    Application->OnHint = [&](TObject*) { ++HintEvents; };
    MakeForm();
    Rest(First);
    // The status line's part at once.
    EXPECT_EQ(Application->Hint(), u"Saves the picture to its file");
    EXPECT_EQ(HintEvents, 1);
    // One millisecond short of the pause, then exactly on it: the clock goes from 100000 to 100499
    // and 100500. The hide pause is counted from there, so the hint is still up at 102999 and gone
    // at 103000.
    Advance(499);
    EXPECT_FALSE(HintShowing());
    Advance(1);
    ASSERT_TRUE(HintShowing());
    EXPECT_EQ(HintText(), u"Save the picture");
    // Below the pointer, in the hint colours, with a shadow-coloured border.
    RECT R;
    GetWindowRect(Application->HintWindow()->Handle(), &R);
    const TPoint Pointer = First->ClientToScreen(Point(20, 20));
    EXPECT_GT(R.top, Pointer.Y);
    EXPECT_EQ(R.left, Pointer.X);
    EXPECT_EQ(ScreenPixel(R.left + 1, R.top + 1), Colorref(clInfoBk));
    EXPECT_EQ(ScreenPixel(R.left, R.top), Colorref(clBtnShadow));
    // Looks inside the border for a first pixel that differs from the background, and stops there.
    bool Ink = false;
    for (int x = R.left + 2; x < R.right - 2 && !Ink; ++x)
        for (int y = R.top + 2; y < R.bottom - 2 && !Ink; ++y) Ink = ScreenPixel(x, y) != Colorref(clInfoBk);
    EXPECT_TRUE(Ink) << "no text drawn";
    Advance(2499);
    EXPECT_TRUE(HintShowing());
    Advance(1);
    EXPECT_FALSE(HintShowing());
    // Resting on, it does not come back; another control's hint does.
    Advance(5000);
    EXPECT_FALSE(HintShowing());
    Rest(Second);
    EXPECT_EQ(Application->Hint(), u"Open");
    Advance(500);
    ASSERT_TRUE(HintShowing());
    EXPECT_EQ(HintText(), u"Open");
}

TEST_F(Hints, WhetherAHintShowsFollowsShowHintUpTheParents)
{
    const struct {
        // With ChildParentShowHint set, Child is not applied at all. In the fifth case the child
        // thus takes false from its parent and shows nothing, although the application allows
        // hints.
        bool Application, Parent, Child, ChildParentShowHint;
        const char16_t* ChildHint;
        const char16_t* Expected;  // null: no hint
    } Cases[] = {
        {true, false, true, false, u"child", u"child"},
        {false, false, true, false, u"child", nullptr},
        {true, true, false, false, u"child", nullptr},
        {true, true, false, true, u"child", u"child"},     // taken from the parent
        {true, false, false, true, u"child", nullptr},
        {true, true, true, false, u"", u"parent"},         // no text: the parent's hint
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - Cases));
        MakeForm();
        First->SetHint(u"parent");
        First->SetShowHint(c.Parent);
        auto* Child = new TShape(Form);
        Child->SetParent(First);
        Child->SetBounds(10, 10, 60, 60);
        Child->SetHint(c.ChildHint);
        if (c.ChildParentShowHint) Child->SetParentShowHint(true);
        else Child->SetShowHint(c.Child);
        Application->SetShowHint(c.Application);
        Rest(Child);
        Advance(500);
        EXPECT_EQ(HintShowing(), c.Expected != nullptr);
        // EXPECT_EQ does not end the test, so the text is read only if the window is really there.
        if (c.Expected && HintShowing()) EXPECT_EQ(HintText(), c.Expected);
        Application->SetShowHint(true);
        TearDown();
        SetUp();
    }
}

TEST_F(Hints, TheControlAndOnShowHintMayChangeOrRefuseTheHint)
{
    enum TRefuse { NoOne, ByTheControl, ByTheEvent };
    for (TRefuse Refuse : {NoOne, ByTheControl, ByTheEvent}) {
        SCOPED_TRACE(testing::Message() << "refused " << Refuse);
        MakeForm();
        TWindowHook Hook;
        THintInfo Seen;
        // Stands in for the control's own answer to CM_HINTSHOW. LParam points at the caller's
        // structure, so Seen copies the defaults before the fields are overwritten. A result other
        // than zero refuses the hint.
        auto Proc = [&](TMessage& M) {
            if (M.Msg == CM_HINTSHOW) {
                auto* Info = reinterpret_cast<THintInfo*>(M.LParam);
                Seen = *Info;
                Info->HintStr = u"Changed";
                Info->HintColor = 0x0080FFFF;
                Info->HintPos = Point(Info->HintPos.X + 30, Info->HintPos.Y);
                M.Result = Refuse == ByTheControl;
                return;
            }
            Hook.CallPrevious(M);
        };
        Hook.Hook(First, TWndMethod::OfCallable(Proc));
        Application->OnShowHint = [&](String& HintStr, bool& CanShow, THintInfo& Info) {
            EXPECT_EQ(Info.HintControl, First);
            // Appending shows the order: the event receives the text the control has already
            // changed, giving "Changed twice".
            HintStr += u" twice";
            CanShow = Refuse != ByTheEvent;
        };
        Rest(First);
        Advance(500);
        EXPECT_EQ(Seen.HintControl, First);
        EXPECT_EQ(Seen.HintStr, u"Save the picture");
        EXPECT_EQ(Seen.CursorPos, Point(20, 20));
        EXPECT_EQ(Seen.CursorRect, Rect(0, 0, 150, 100));
        EXPECT_EQ(Seen.HideTimeout, 2500);
        EXPECT_EQ(Seen.HintWindowClass, HintWindowClass);
        EXPECT_EQ(HintShowing(), Refuse == NoOne);
        if (Refuse == NoOne) {
            EXPECT_EQ(HintText(), u"Changed twice");
            RECT R;
            GetWindowRect(Application->HintWindow()->Handle(), &R);
            // The left edge is normally at the pointer's X, so the control's shift of 30 must show
            // up here in full.
            EXPECT_EQ(R.left, First->ClientToScreen(Point(20, 20)).X + 30);
            EXPECT_EQ(ScreenPixel(R.left + 1, R.top + 1), COLORREF(0x0080FFFF));
        }
        Hook.Unhook();
        Application->OnShowHint = nullptr;
        TearDown();
        SetUp();
    }
}

TEST_F(Hints, AReplacedHintWindowClassMakesTheApplicationsHintWindow)
{
    const THintWindowClass Saved = HintWindowClass;
    // The hint window is made when ShowHint goes on, so restoring the class takes an off and on
    // again. This also runs when an ASSERT leaves the test early.
    auto Restore = ScopeExit([&] {
        HintWindowClass = Saved;
        Application->SetShowHint(false);
        Application->SetShowHint(true);
    });
    HintWindowClass = HintWindowClassOf<TRecordingHintWindow>();
    Application->SetShowHint(false);
    EXPECT_EQ(Application->HintWindow(), nullptr);
    Application->SetShowHint(true);
    ASSERT_NE(dynamic_cast<TRecordingHintWindow*>(Application->HintWindow()), nullptr);
    TRecordingHintWindow::Shown.clear();
    MakeForm();
    Rest(Second);
    Advance(500);
    ASSERT_TRUE(HintShowing());
    // The whole list is compared, so a second activation would fail as well.
    EXPECT_EQ(TRecordingHintWindow::Shown, std::vector<String>{u"Open"});
    EXPECT_EQ(TRecordingHintWindow::LastRect.Width(), 100);
    EXPECT_EQ(TRecordingHintWindow::LastRect.Height(), 30);
    RECT R;
    GetWindowRect(Application->HintWindow()->Handle(), &R);
    EXPECT_EQ(R.right - R.left, 100);
}

TEST_F(Hints, MovingOnFromAShownHintTakesTheShortPauseAndAPressCancelsIt)
{
    MakeForm();
    Rest(First);
    Advance(500);
    ASSERT_TRUE(HintShowing());
    Rest(Second);
    EXPECT_FALSE(HintShowing());
    // 49 and then 1 make the short pause of 50; the full pause would need 500.
    Advance(49);
    EXPECT_FALSE(HintShowing());
    Advance(1);
    ASSERT_TRUE(HintShowing());
    EXPECT_EQ(HintText(), u"Open");
    // A press takes it away; the pointer resting on starts the full pause again.
    LeftButton(true);
    LeftButton(false);
    // The press reaches the application as messages, so the test pumps until it has taken effect.
    ASSERT_TRUE(PumpUntil([&] { return !HintShowing(); }));
    // A different point from the one Rest uses, so the pointer really moves.
    MovePointer(Second->ClientToScreen(Point(30, 30)));
    Advance(499);
    EXPECT_FALSE(HintShowing());
    Advance(1);
    EXPECT_TRUE(HintShowing());
    // A freed control takes its hint with it.
    delete Second;
    Second = nullptr;
    Pump();
    EXPECT_FALSE(HintShowing());
    // Far longer than either pause, so a hint still pending for the freed panel would have
    // appeared.
    Advance(5000);
    EXPECT_FALSE(HintShowing());
}

TEST_F(Hints, APressWhileTheHintIsPendingCancelsIt)
{
    MakeForm();
    Rest(First);
    Advance(300);
    LeftButton(true);
    LeftButton(false);
    Pump();
    // 600 in all since the pointer came to rest, which is past the pause of 500 had the press not
    // cancelled it.
    Advance(300);
    EXPECT_FALSE(HintShowing());
}

TEST_F(Hints, HintHidePauseOfZeroKeepsTheHintUntilThePointerMovesOn)
{
    // Must follow SetUp, which sets 2500 for each test.
    Application->SetHintHidePause(0);
    MakeForm();
    Rest(First);
    Advance(500);
    ASSERT_TRUE(HintShowing());
    Advance(60000);
    EXPECT_TRUE(HintShowing());
    // The panels end at y 110, so this point is on the bare form.
    MovePointer(Form->ClientToScreen(Point(180, 250)));  // the form has no hint
    EXPECT_FALSE(HintShowing());
}

TEST_F(Hints, ABalloonShowsItsTextAtAPointUntilHidden)
{
    MakeForm();
    TBalloonHint Balloon(Form);
    Balloon.SetTitle(u"Careful");
    Balloon.SetDescription(u"The picture is not saved");
    Balloon.SetIcon(bhiWarning);
    const TPoint At = First->ClientToScreen(Point(75, 50));
    Balloon.ShowHint(At);
    ASSERT_NE(Balloon.Handle(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Balloon.Handle()) != 0; }));
    EXPECT_TRUE(Balloon.ShowingHint());
    wchar_t Text[128] = {};
    TTTOOLINFOW Tool = {};
    Tool.cbSize = sizeof(Tool);
    // The tool tip finds a tool by its window and id together, so both must match what the balloon
    // registered; the window stays null here.
    Tool.uId = 1;
    Tool.lpszText = Text;
    SendMessageW(Balloon.Handle(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&Tool));
    EXPECT_EQ(FromWStr(Text), u"The picture is not saved");
    // Its stem points at the point: the window lies round it.
    RECT R;
    GetWindowRect(Balloon.Handle(), &R);
    // A wide tolerance across, as the width depends on the text; vertically the window must lie
    // wholly above or below the point, give or take 5 pixels.
    EXPECT_LE(std::abs(R.left - At.X), 400);
    EXPECT_TRUE(R.top >= At.Y - 5 || R.bottom <= At.Y + 5);
    Balloon.HideHint();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Balloon.Handle()) == 0; }));
    EXPECT_FALSE(Balloon.ShowingHint());
    // Under a control: below its middle.
    Balloon.ShowHint(Second);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Balloon.Handle()) != 0; }));
}

TEST_F(Hints, ABalloonWithOnlyATitleShowsTheTitle)
{
    // A tool tip without text would stay hidden.
    MakeForm();
    TBalloonHint Balloon(Form);
    Balloon.SetTitle(u"Thumbnail size: 60 \u00d7 45");
    Balloon.ShowHint(First->ClientToScreen(Point(75, 50)));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Balloon.Handle()) != 0; }));
    wchar_t Text[128] = {};
    TTTOOLINFOW Tool = {};
    Tool.cbSize = sizeof(Tool);
    Tool.uId = 1;
    Tool.lpszText = Text;
    SendMessageW(Balloon.Handle(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&Tool));
    EXPECT_EQ(FromWStr(Text), u"Thumbnail size: 60 \u00d7 45");
}

TEST_F(Hints, ShowingAndHidingHintsLeavesTheHandleCountsFlat)
{
    MakeForm();
    // One round covers both ways a hint ends: First's goes when the pointer moves on, Second's
    // comes after the short pause and times out after 2500. The last move leaves the panels, so
    // the next round enters First afresh.
    auto round = [&] {
        Rest(First);
        Advance(500);
        Rest(Second);
        Advance(50);
        Advance(2500);
        MovePointer(Form->ClientToScreen(Point(180, 250)));
    };
    // Objects made on first use come before the counts are taken; after that, one object lost per
    // round would show as a difference of 20.
    round();
    const int Gdi = LiveGdiObjects(), Windows = ThreadWindowCount();
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(LiveGdiObjects(), Gdi);
    EXPECT_EQ(ThreadWindowCount(), Windows);
}

} // namespace
