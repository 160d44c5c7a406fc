// The timer component, the tray icon, and the extra controls (panel, bevel,
// shape, image, splitter, paint box) with the screen's cursors over them.
#include "GuiTest.h"
#include "HandleCount.h"
#include "ModalDriver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Menus.h"

using namespace guitest;

namespace {

// Handles messages until a timer of 10 ms started now has ticked three times:
// a timer of that interval still running would have ticked by then as well,
// however busy the machine.
void TicksOfAnotherTimer()
{
    // The helper needs a timer of its own, since the caller's timer is expected to stay silent and
    // could not end the wait. Three ticks rather than one leave room for a caller's timer of the
    // same interval to come due first.
    TTimer other(nullptr);
    other.SetInterval(10);
    int ticks = 0;
    other.OnTimer = [&](TObject*) { ++ticks; };
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; })) << "timed out waiting for another timer's ticks";
}

// Goes through the ways to stop a timer one after the other. Each time the count is saved right
// after the stop and compared once another timer has ticked, so silence is measured against ticks
// that did arrive and not against a fixed sleep.
TEST(ExtCtrls, ATimerCallsOnTimerWhileEnabled)
{
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    timer.SetInterval(10);
    int calls = 0;
    timer.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &timer);
        ++calls;
    };
    ASSERT_TRUE(PumpUntil([&] { return calls >= 3; }));
    timer.SetEnabled(false);
    int at = calls;
    TicksOfAnotherTimer();
    EXPECT_EQ(calls, at);
    // Enabled again, the timer must go on with the interval and the handler it had, as neither is
    // set a second time.
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return calls > at; }));
    // Interval 0 stops it too.
    timer.SetInterval(0);
    at = calls;
    TicksOfAnotherTimer();
    EXPECT_EQ(calls, at);
}

TEST(ExtCtrls, AnExceptionInOnTimerReachesTheApplicationAndTheTimerGoesOn)
{
    String seen;
    // The message is copied out as a string, because the exception object is gone once the handler
    // returns.
    Application->OnException = [&](TObject*, Exception& E) { seen = E.Message(); };
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int calls = 0;
    timer.OnTimer = [&](TObject*) {
        // Throws on the first tick alone. Reaching three calls then proves that two more ticks
        // came after the exception had left the handler.
        if (++calls == 1) throw EConvertError(u"tick failed");
    };
    ASSERT_TRUE(PumpUntil([&] { return calls >= 3; }));
    EXPECT_EQ(seen, u"tick failed");
    // Application outlives the test while the handler refers to the local string, so it must be
    // taken off before that string goes.
    Application->OnException = nullptr;
}

TEST(ExtCtrls, ATimerOwnedByAFormGoesWithIt)
{
    // The form is never shown: the timer ticks through the thread's messages and needs no visible
    // owner.
    auto* form = new TForm(nullptr);
    auto* timer = new TTimer(form);
    timer->SetInterval(10);
    int calls = 0;
    timer->OnTimer = [&](TObject*) { ++calls; };
    ASSERT_TRUE(PumpUntil([&] { return calls >= 1; }));
    delete form;
    // The counter is a local of the test and outlives the timer, so a tick arriving after the
    // delete would still be counted here and fail the comparison.
    int at = calls;
    TicksOfAnotherTimer();
    EXPECT_EQ(calls, at);
}

// The message-only windows of the timer class this process has. The search
// sees every process of the desktop, and test programs run side by side.
int TimerWindows()
{
    int n = 0;
    // Each call continues after the window found last. A null start gives the first match, and a
    // null result ends the loop.
    for (HWND w = nullptr; (w = FindWindowExW(HWND_MESSAGE, w, L"TPTimerWindow", nullptr));) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) ++n;
    }
    return n;
}

int ThreadWindows()
{
    int n = 0;
    // The callback captures nothing, as it has to convert to a plain function pointer, so the
    // address of the count travels through the LPARAM. The comma expression counts the window and
    // then returns TRUE, which keeps the enumeration going.
    EnumThreadWindows(GetCurrentThreadId(), [](HWND, LPARAM P) CALLBACK -> BOOL { return ++*reinterpret_cast<int*>(P), TRUE; },
                      reinterpret_cast<LPARAM>(&n));
    return n;
}

// Takes the counts of windows, timers and handles once one timer exists, then makes and frees a
// thousand more in two rounds. Growth of the window count inside a round would mean a window per
// timer, and a difference after a round would mean something was left behind.
TEST(ExtCtrls, AThousandTimersShareOneWindowAndLeaveNoHandlesBehind)
{
    TTimer first(nullptr);  // the thread's timer window exists from here on
    ASSERT_NE(ThreadTimerWindow(), nullptr);
    // These base values include the timer above, so it has to live until the end of the test.
    // Freed earlier, it would make the timer comparisons below off by one.
    const int windows = ThreadWindows(), timerWindows = TimerWindows(), timers = ThreadTimerCount();
    EXPECT_EQ(timerWindows, 1);
    const DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // The second round starts from what the first one left, so an entry that survived its timer
    // would show here as well.
    for (int round = 0; round < 2; ++round) {
        auto* owner = new TComponent(nullptr);
        std::vector<TTimer*> list;
        for (int i = 0; i < 1000; ++i) {
            auto* t = new TTimer(owner);
            // A minute is far longer than the test runs, so the timers are registered but none
            // comes due.
            t->SetInterval(60000);
            list.push_back(t);
        }
        EXPECT_EQ(ThreadTimerCount(), timers + 1000);
        EXPECT_EQ(TimerWindows(), 1);
        EXPECT_EQ(ThreadWindows(), windows);
        // Half freed one by one, the rest with their owner.
        for (int i = 0; i < 1000; i += 2) FreeAndNil(list[i]);
        EXPECT_EQ(ThreadTimerCount(), timers + 500);
        // Takes the 500 timers at the odd positions with it, which brings the count back to the
        // base value.
        delete owner;
        EXPECT_EQ(ThreadTimerCount(), timers);
    }
    EXPECT_EQ(TimerWindows(), 1);
    EXPECT_EQ(ThreadWindows(), windows);
    // (GetGuiResources answers 0 where the platform does not count.)
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userObjects);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
}

// The handler changes the registration of the very timer whose tick is being handled. Three calls
// show that the entry made inside the handler is a live one, and that the code dispatching the
// tick copes with its entry being replaced meanwhile.
TEST(ExtCtrls, ATimerThatStopsAndRestartsInItsOwnHandlerKeepsTicking)
{
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int calls = 0;
    timer.OnTimer = [&](TObject*) {
        ++calls;
        timer.SetEnabled(false);  // the entry goes while its message is handled...
        timer.SetEnabled(true);   // ...and comes back
    };
    ASSERT_TRUE(PumpUntil([&] { return calls >= 3; }));
}

// Whether the shell knows the icon: only a known icon can be modified.
bool ShellHasIcon(const TTrayIcon& Tray)
{
    // The window and the number together identify an icon. No flag is set, so the call asks to
    // modify nothing and leaves the icon as it is, and its result alone answers the question.
    NOTIFYICONDATAW Data = {};
    Data.cbSize = sizeof(Data);
    Data.hWnd = Tray.Handle();
    Data.uID = Tray.ID();
    return Shell_NotifyIconW(NIM_MODIFY, &Data) != FALSE;
}

TEST(TrayIcon, ShownToTheShellAndReAddedWhenItRestarts)
{
    TTrayIcon Tray(nullptr);
    Tray.SetHint(String(300, u'x'));  // longer than the shell's field: cut, not overrun
    // A balloon hangs on an icon the shell shows. Before SetVisible there is none, so the call has
    // to report failure.
    EXPECT_FALSE(Tray.ShowBalloonHint());
    Tray.SetVisible(true);
    EXPECT_TRUE(ShellHasIcon(Tray));
    Tray.SetBalloonTitle(u"Title");
    // Also longer than the shell's field, which holds 256 characters. The balloon must still be
    // accepted, so the text has to be cut to fit before it is handed over.
    Tray.SetBalloonHint(String(400, u'y'));
    Tray.SetBalloonFlags(bfWarning);
    EXPECT_TRUE(Tray.ShowBalloonHint());

    // The shell restarts: it forgot the icon and broadcasts "TaskbarCreated".
    NOTIFYICONDATAW Data = {};
    Data.cbSize = sizeof(Data);
    Data.hWnd = Tray.Handle();
    Data.uID = Tray.ID();
    // Removes the icon behind the component's back, so the shell no longer has it while the
    // component still counts itself visible. That is the state a restarted shell leaves.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &Data));
    EXPECT_FALSE(ShellHasIcon(Tray));
    // RegisterWindowMessageW gives the same number to everyone who asks for the same name, so this
    // is the message the component listens for. Broadcasts go to top-level windows and pass
    // message-only ones by, so the listening window has to be a top-level one.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return ShellHasIcon(Tray); }));

    Tray.SetVisible(false);
    EXPECT_FALSE(ShellHasIcon(Tray));
    // Hidden, the broadcast adds nothing.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    // There is no event to wait for when nothing should happen. The broadcast is already posted,
    // so emptying the queue once is enough to have it handled.
    Pump();
    EXPECT_FALSE(ShellHasIcon(Tray));
}

TEST(TrayIcon, ClicksReachItsEvents)
{
    TTrayIcon Tray(nullptr);
    int Clicks = 0, DoubleClicks = 0, Chosen = 0;
    std::vector<TMouseButton> Downs;
    Tray.OnClick = [&](TObject*) { ++Clicks; };
    Tray.OnDblClick = [&](TObject*) { ++DoubleClicks; };
    Tray.OnMouseDown = [&](TObject*, TMouseButton B, TShiftState, Integer, Integer) { Downs.push_back(B); };
    Tray.SetVisible(true);

    // A real click on the icon in the shell's tray window.
    HWND TrayWindow = FindWindowW(L"Shell_TrayWnd", nullptr);
    // Looks for the tray as a window of its own, found by its title. The handle above serves only
    // the failure message, to tell whether some other tray was there.
    HWND Standalone = FindWindowW(nullptr, L"Wine System Tray");
    if (Standalone && IsWindowVisible(Standalone)) {
        RECT R;
        GetClientRect(Standalone, &R);
        // A point 8 pixels from the left edge and at half the height, which lies on the first icon
        // of the row. It is in client coordinates, so it must be converted before the pointer can
        // be moved there.
        POINT P{8, (R.bottom - R.top) / 2};
        ClientToScreen(Standalone, &P);
        MovePointer(Point(P.x, P.y));
        LeftButton(true);
        LeftButton(false);
        EXPECT_TRUE(PumpUntil([&] { return Clicks == 1; }));
    } else {
        ADD_FAILURE() << "no tray window to click (Shell_TrayWnd " << TrayWindow << ")";
    }
    // The shell's callbacks: a double click, a right click with the popup menu.
    SendMessageW(Tray.Handle(), TTrayIcon::WM_TRAYNOTIFY, Tray.ID(), WM_LBUTTONDBLCLK);
    EXPECT_EQ(DoubleClicks, 1);
    TPopupMenu Menu(nullptr);
    auto* Item = new TMenuItem(&Menu);
    Item->SetCaption(u"Restore");
    Item->OnClick = [&](TObject*) { ++Chosen; };
    Menu.Items()->Add(Item);
    Tray.SetPopupMenu(&Menu);
    {
        // An open menu runs a message loop of its own and holds up the SendMessageW that opened
        // it. The keys must therefore be arranged beforehand: Down selects the only item and
        // Return chooses it.
        TModalDriver Driver(TKeys{{VK_DOWN}, {VK_RETURN}});
        SendMessageW(Tray.Handle(), TTrayIcon::WM_TRAYNOTIFY, Tray.ID(), WM_RBUTTONDOWN);
        SendMessageW(Tray.Handle(), TTrayIcon::WM_TRAYNOTIFY, Tray.ID(), WM_RBUTTONUP);
    }
    // Handles whatever the closed menu left in the queue before the choice is counted.
    Pump();
    EXPECT_EQ(Chosen, 1);
    EXPECT_EQ(Menu.PopupComponent(), &Tray);
    // Guards the call of back() below, which must not be made on an empty vector. The last button
    // counts, as the earlier left click may have been recorded too.
    ASSERT_FALSE(Downs.empty());
    EXPECT_EQ(Downs.back(), mbRight);
    // Another icon's message is not ours.
    SendMessageW(Tray.Handle(), TTrayIcon::WM_TRAYNOTIFY, Tray.ID() + 100, WM_LBUTTONUP);
    // Still the one real click from above: the number did not match, so the message was dropped
    // before it reached OnClick.
    EXPECT_EQ(Clicks, 1);
}

// ---------------------------------------------------------------------------
// The extra controls, on a real form

// 0x00RRGGBB of a colour, as the screen shows it.
DWORD Rgb(TColor Color)
{
    // ColorToRGB first turns system colours such as clBtnFace into real ones. A COLORREF keeps red
    // in its lowest byte while the captured pixels keep blue there, so the bytes are put back in
    // reverse: FormColor 0x00E0C8B4 becomes 0x00B4C8E0.
    const COLORREF C = static_cast<COLORREF>(ColorToRGB(Color));
    return (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C);
}

// What the screen shows of a control's area, pixel for pixel.
std::unique_ptr<TDib> Capture(TControl* Control, int Width = -1, int Height = -1)
{
    // Reads the display itself and not the control's own drawing, so whatever covers the control
    // is captured too. A negative size stands for the control's full size. For a form the origin
    // is that of its client area.
    const TPoint Origin = Control->ClientToScreen(Point(0, 0));
    return CaptureScreen(TRect{Origin.X, Origin.Y, Origin.X + (Width < 0 ? Control->Width() : Width),
                               Origin.Y + (Height < 0 ? Control->Height() : Height)});
}

const TColor FormColor = 0x00E0C8B4;  // none of the 3-D colours

// Fixture for tests that look at real pixels. A test calls MakeForm, adds controls with Add and
// calls Show, in that order, since Add and Show use Form unchecked. After each later change it
// calls Settle before Capture, or the picture could still be the old one.
class ExtControls : public FormTest {
protected:
    // Parks the pointer on the last pixel of the screen, away from the controls, so that no test
    // starts with it over one of them.
    void SetUp() override { MovePointer(Point(Screen->Width() - 1, Screen->Height() - 1)); }
    // Tests with several cases call this by hand between them, and the framework calls it once
    // more at the end, so it has to bear being run twice in a row.
    void TearDown() override
    {
        // A test that stopped in the middle of a drag leaves the button down, which would disturb
        // the tests after it. The result is negative while the button is held, because the state
        // is in the top bit.
        if (GetAsyncKeyState(VK_LBUTTON) < 0) LeftButton(false);
        FormTest::TearDown();
    }
    void MakeForm()
    {
        Form = NewForm();
        // Captures are taken from the screen, so another window lying over the form would spoil
        // them.
        Form->SetFormStyle(fsStayOnTop);
        Form->SetColor(FormColor);
    }
    void Show()
    {
        ShowAndWait(Form);
        Settle();
    }
    // Paints what is invalid and lets the platform put it on the screen (it
    // copies the windows' pictures to the display when the thread would wait).
    void Settle()
    {
        // Has the form and its children paint what is invalid at once, without waiting for their
        // paint messages to come up in the queue.
        RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // GDI may hold back a thread's drawing calls in a batch. Flushing puts them through before
        // the screen is read.
        GdiFlush();
        // With no handles and a timeout of 0 this returns at once. It is called for the effect of
        // entering a wait, not for its result.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        Pump();
    }
    template <class T>
    T* Add(int Left, int Top, int Width, int Height, TAlign Align = alNone)
    {
        // The form is both owner and parent, so the control goes with the form and the pointer
        // must not be deleted or kept beyond it.
        auto* C = new T(Form);
        C->SetParent(Form);
        C->SetBounds(Left, Top, Width, Height);
        // Alignment comes after the bounds, so that the layout starts from the given size and
        // position.
        if (Align != alNone) C->SetAlign(Align);
        return C;
    }
    TForm* Form = nullptr;
};

// Reuses one panel for all cases, so each setter must also cause a repaint. The rings are read
// along the middle row and the middle column, where the corners do not interfere.
TEST_F(ExtControls, PanelRingsLieFromTheOutsideInAsTheBevelsSay)
{
    enum { F, H, S };  // face, highlight, shadow
    const struct {
        TPanelBevel Outer, Inner;
        int BevelWidth, BorderWidth;
        std::vector<int> Left, Right;  // colours of the rings from the edge in, then the inside
    } Cases[] = {
        {bvRaised, bvNone, 1, 0, {H, F}, {S, F}},
        {bvLowered, bvNone, 1, 0, {S, F}, {H, F}},
        {bvLowered, bvRaised, 2, 1, {S, S, F, H, H, F}, {H, H, F, S, S, F}},
        {bvSpace, bvLowered, 1, 0, {F, S, F}, {F, H, F}},
        {bvNone, bvNone, 1, 3, {F, F, F, F}, {F, F, F, F}},
    };
    MakeForm();
    auto* Panel = Add<TPanel>(10, 10, 60, 40);
    Show();
    // In the order of the enum F, H, S, whose values are the indices.
    const DWORD Colors[] = {Rgb(clBtnFace), Rgb(clBtnHighlight), Rgb(clBtnShadow)};
    for (const auto& c : Cases) {
        Panel->SetBevelOuter(c.Outer);
        Panel->SetBevelInner(c.Inner);
        Panel->SetBevelWidth(c.BevelWidth);
        Panel->SetBorderWidth(c.BorderWidth);
        Settle();
        auto Shot = Capture(Panel);
        SCOPED_TRACE(testing::Message() << "outer " << c.Outer << " inner " << c.Inner);
        for (size_t i = 0; i < c.Left.size(); ++i) {
            EXPECT_EQ(Shot->Pixel(int(i), 20), Colors[c.Left[i]]) << "left ring " << i;
            // The panel is 60 pixels wide, so its last column is 59 and the rings are counted
            // inwards from there.
            EXPECT_EQ(Shot->Pixel(59 - int(i), 20), Colors[c.Right[i]]) << "right ring " << i;
            EXPECT_EQ(Shot->Pixel(30, int(i)), Colors[c.Left[i]]) << "top ring " << i;
        }
        // The children go inside the rings.
        const int Frame = c.BorderWidth + (c.Outer != bvNone) * c.BevelWidth + (c.Inner != bvNone) * c.BevelWidth;
        EXPECT_EQ(Panel->InnerRect(), Rect(Frame, Frame, 60 - Frame, 40 - Frame));
    }
}

// Finds the caption by its ink: the smallest box around every pixel that is not the face colour.
// The centre of that box must fall into the expected third, which holds for any font that leaves
// the text small against the panel.
TEST_F(ExtControls, PanelCaptionFollowsBothAlignments)
{
    const struct {
        TAlignment Horizontal;
        TVerticalAlignment Vertical;
        int Column, Row;  // third of the panel where the ink's centre lies
    } Cases[] = {
        {taLeftJustify, taAlignTop, 0, 0},
        {taCenter, taVerticalCenter, 1, 1},
        {taRightJustify, taAlignBottom, 2, 2},
        {taLeftJustify, taAlignBottom, 0, 2},
    };
    MakeForm();
    auto* Panel = Add<TPanel>(10, 10, 150, 90);
    // A bevel line would count as ink and stretch the box to the panel's edges.
    Panel->SetBevelOuter(bvNone);
    Panel->SetCaption(u"Wg");
    Show();
    for (const auto& c : Cases) {
        Panel->SetAlignment(c.Horizontal);
        Panel->SetVerticalAlignment(c.Vertical);
        Settle();
        auto Shot = Capture(Panel);
        // Starts with an inverted box, so the first pixel of ink sets all four sides. If there is
        // none, R stays at -1, which the check below catches.
        int L = 1000, T = 1000, R = -1, B = -1;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 150; ++x)
                if (Shot->Pixel(x, y) != Rgb(clBtnFace)) {
                    L = std::min(L, x), T = std::min(T, y), R = std::max(R, x), B = std::max(B, y);
                }
        ASSERT_GE(R, 0) << "no caption drawn";
        // The panel of 150 by 90 divides into cells of 50 by 30. Ink from column 60 to 89, for
        // example, has its centre at 74, and 74 / 50 is cell 1, the middle.
        EXPECT_EQ((L + R) / 2 / 50, c.Column) << c.Horizontal;
        EXPECT_EQ((T + B) / 2 / 30, c.Row) << c.Vertical;
    }
}

// Switches the setting both ways on a visible panel. The second half also shows that turning it
// off repaints the panel in its own colour.
TEST_F(ExtControls, PanelWithParentBackgroundShowsItsParentsColour)
{
    MakeForm();
    auto* Panel = Add<TPanel>(10, 10, 60, 40);
    Panel->SetBevelOuter(bvNone);
    Panel->SetParentBackground(true);
    Show();
    EXPECT_EQ(Capture(Panel)->Pixel(30, 20), Rgb(FormColor));
    Panel->SetParentBackground(false);
    Settle();
    EXPECT_EQ(Capture(Panel)->Pixel(30, 20), Rgb(clBtnFace));
}

TEST_F(ExtControls, BevelShapesDrawTheirLines)
{
    enum { G, H, S };  // the form's ground, highlight, shadow
    struct TProbe {
        int X, Y, Color;
    };
    // The control measures 20 by 20, so 19 is its last row and column. A box has one line, dark at
    // the left and top when lowered, and swapped when raised. A frame is two boxes one pixel
    // apart: when lowered, shadow at 0 and 18, highlight at 1 and 19.
    const struct {
        TBevelShape Shape;
        TBevelStyle Style;
        std::vector<TProbe> Probes;
    } Cases[] = {
        {bsBox, bsLowered, {{0, 5, S}, {5, 0, S}, {19, 5, H}, {5, 19, H}, {10, 10, G}}},
        {bsBox, bsRaised, {{0, 5, H}, {19, 5, S}}},
        {bsFrame, bsLowered, {{0, 5, S}, {1, 5, H}, {18, 5, S}, {19, 5, H}, {10, 10, G}}},
        {bsTopLine, bsLowered, {{5, 0, S}, {5, 1, H}, {5, 2, G}, {5, 19, G}}},
        {bsBottomLine, bsLowered, {{5, 18, S}, {5, 19, H}, {5, 17, G}}},
        {bsLeftLine, bsRaised, {{0, 5, H}, {1, 5, S}, {2, 5, G}}},
        {bsRightLine, bsLowered, {{18, 5, S}, {19, 5, H}, {17, 5, G}}},
        {bsSpacer, bsLowered, {{0, 0, G}, {10, 10, G}, {19, 19, G}}},
    };
    MakeForm();
    auto* Bevel = Add<TBevel>(10, 10, 20, 20);
    Show();
    // In the order of the enum G, H, S, whose values the probes use as indices.
    const DWORD Colors[] = {Rgb(FormColor), Rgb(clBtnHighlight), Rgb(clBtnShadow)};
    for (const auto& c : Cases) {
        Bevel->SetShape(c.Shape);
        Bevel->SetStyle(c.Style);
        Settle();
        auto Shot = Capture(Bevel);
        for (const auto& p : c.Probes)
            EXPECT_EQ(Shot->Pixel(p.X, p.Y), Colors[p.Color]) << "shape " << c.Shape << " at " << p.X << "," << p.Y;
    }
}

TEST_F(ExtControls, ShapesFillWithTheBrushAndOutlineWithThePen)
{
    enum { G, P, B };  // ground, pen, brush
    struct TProbe {
        int X, Y, Color;
    };
    // In the 40 by 30 control a square or a circle takes the shorter side, 30, and is centred: (40
    // - 30) / 2 = 5. The square's left edge is therefore at column 5, and columns 2 and 37 still
    // show the form.
    const struct {
        TShapeKind Shape;
        std::vector<TProbe> Probes;
    } Cases[] = {
        {stRectangle, {{0, 0, P}, {39, 29, P}, {20, 15, B}}},
        {stSquare, {{2, 15, G}, {5, 15, P}, {20, 15, B}, {37, 15, G}}},
        {stRoundRect, {{0, 0, G}, {20, 0, P}, {20, 15, B}}},
        {stEllipse, {{1, 1, G}, {0, 15, P}, {20, 15, B}}},
        {stCircle, {{2, 15, G}, {20, 15, B}, {38, 15, G}}},
    };
    MakeForm();
    auto* Shape = Add<TShape>(10, 10, 40, 30);
    // A TColor has blue in its high byte, so the pen is blue and the brush red. The table of
    // expected colours below is written the other way round, as the capture gives them.
    Shape->Pen()->SetColor(0x00FF0000);
    Shape->Brush()->SetColor(0x000000FF);
    Show();
    const DWORD Colors[] = {Rgb(FormColor), 0x0000FF, 0xFF0000};
    for (const auto& c : Cases) {
        Shape->SetShape(c.Shape);
        Settle();
        auto Shot = Capture(Shape);
        for (const auto& p : c.Probes)
            EXPECT_EQ(Shot->Pixel(p.X, p.Y), Colors[p.Color]) << "shape " << c.Shape << " at " << p.X << "," << p.Y;
    }
    // A change of the brush repaints.
    Shape->Brush()->SetColor(0x0000FF00);
    Settle();
    EXPECT_EQ(Capture(Shape)->Pixel(20, 15), 0x00FF00u);
}

// Checks the calculated rectangle alone, so the image needs neither a form nor a window.
TEST_F(ExtControls, ImagePlacesItsPictureByStretchCenterAndProportional)
{
    // Proportional scaling takes the smaller of the two ratios. For 40 x 20 stretched, that is the
    // smaller of 100/40 and 80/20, so 2.5, giving 100 x 50; centring adds (80 - 50) / 2 = 15 at
    // the top. For 20 x 40 the height decides with 2, giving 40 x 80 and 30 at the left.
    const struct {
        int PictureWidth, PictureHeight;
        bool Stretch, Center, Proportional;
        TRect Expected;  // in a 100 x 80 control
    } Cases[] = {
        {40, 20, false, false, false, {0, 0, 40, 20}},
        {40, 20, false, true, false, {30, 30, 70, 50}},
        {40, 20, true, false, false, {0, 0, 100, 80}},
        {40, 20, true, false, true, {0, 0, 100, 50}},
        {40, 20, true, true, true, {0, 15, 100, 65}},
        {20, 40, true, true, true, {30, 0, 70, 80}},
        {40, 20, false, false, true, {0, 0, 40, 20}},   // smaller: left as it is
        {200, 100, false, false, true, {0, 0, 100, 50}},  // larger: shrunk
        {200, 100, false, false, false, {0, 0, 200, 100}},
    };
    TImage Image(nullptr);
    Image.SetBounds(0, 0, 100, 80);
    for (const auto& c : Cases) {
        TBitmap Picture(c.PictureWidth, c.PictureHeight);
        Image.Picture()->SetGraphic(&Picture);
        Image.SetStretch(c.Stretch);
        Image.SetCenter(c.Center);
        Image.SetProportional(c.Proportional);
        EXPECT_EQ(Image.DestRect(), c.Expected) << c.PictureWidth << "x" << c.PictureHeight << " stretch " << c.Stretch
                                                << " center " << c.Center << " proportional " << c.Proportional;
    }
}

TEST_F(ExtControls, ImageCanvasDrawsIntoItsBitmapAndTheScreenFollows)
{
    MakeForm();
    auto* Image = Add<TImage>(10, 10, 50, 40);
    Show();
    EXPECT_EQ(Image->Picture()->Graphic(), nullptr);
    // Asking for the canvas is what creates the bitmap, in the size of the control. Before this
    // call the picture holds no graphic.
    TCanvas* Canvas = Image->Canvas();
    auto* Bitmap = dynamic_cast<TBitmap*>(Image->Picture()->Graphic());
    ASSERT_NE(Bitmap, nullptr);
    EXPECT_EQ(Bitmap->Width(), 50);
    EXPECT_EQ(Bitmap->Height(), 40);
    Canvas->Brush()->SetColor(0x000000FF);
    // Drawn while the form is already visible. Nothing here invalidates the image by hand, so
    // drawing on the canvas has to bring the screen up to date by itself.
    Canvas->FillRect(Rect(10, 10, 20, 20));
    Settle();
    auto Shot = Capture(Image);
    EXPECT_EQ(Shot->Pixel(15, 15), 0xFF0000u);
    EXPECT_EQ(Shot->Pixel(30, 30), 0xFFFFFFu);  // a new bitmap is white
    // Transparent: the colour of the bottom-left pixel lets the form through.
    Image->SetTransparent(true);
    Settle();
    Shot = Capture(Image);
    EXPECT_EQ(Shot->Pixel(15, 15), 0xFF0000u);
    // The bottom-left pixel was never drawn on and is white, so the white parts vanish and the red
    // square stays.
    EXPECT_EQ(Shot->Pixel(30, 30), Rgb(FormColor));
    // AutoSize takes the picture's size.
    TBitmap Small(30, 20);
    Image->Picture()->SetGraphic(&Small);
    // Set after the picture, so switching it on must resize the control at once, from 50 x 40 to
    // 30 x 20.
    Image->SetAutoSize(true);
    EXPECT_EQ(Image->Width(), 30);
    EXPECT_EQ(Image->Height(), 20);
    // An icon cannot be drawn on.
    Image->Picture()->Icon()->SetHandle(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
    try {
        Image->Canvas();
        ADD_FAILURE() << "no exception";
    } catch (EInvalidOperation& E) {
        EXPECT_EQ(E.Message(), u"Can only modify an image if it contains a bitmap");
    }
}

// Paints an inner square of the box and leaves a border of 5 pixels. The border must show the
// form, since a paint box draws no background of its own.
TEST_F(ExtControls, PaintBoxPaintsThroughOnPaint)
{
    MakeForm();
    auto* Box = Add<TPaintBox>(10, 10, 30, 30);
    int Paints = 0;
    Box->OnPaint = [&](TObject* Sender) {
        ++Paints;
        EXPECT_EQ(Sender, Box);
        Box->Canvas()->Brush()->SetColor(0x0000FF00);
        Box->Canvas()->FillRect(Rect(5, 5, 25, 25));
    };
    Show();
    // At least one and not exactly one, because the platform may ask for a repaint whenever it
    // likes.
    EXPECT_GE(Paints, 1);
    auto Shot = Capture(Box);
    EXPECT_EQ(Shot->Pixel(15, 15), 0x00FF00u);
    EXPECT_EQ(Shot->Pixel(1, 1), Rgb(FormColor));
}

// A 32-bit picture file, top-down, with no compression.
void WriteBmp(const std::string& Path, const TDib& Dib)
{
    std::ofstream Out(Path, std::ios::binary);
    BITMAPFILEHEADER File = {};
    BITMAPINFOHEADER Info = {};
    // Four bytes per pixel make each row a multiple of four, so the format needs no padding
    // between rows. A picture of 200 x 120 takes 96000 bytes.
    const DWORD Size = DWORD(Dib.Width() * Dib.Height() * 4);
    // The letters "BM" that open every bitmap file, as a little-endian word.
    File.bfType = 0x4D42;
    // The pixels follow directly after the two headers, at 14 + 40 = 54. ReadBmp counts on that
    // and does not look at this field.
    File.bfOffBits = sizeof(File) + sizeof(Info);
    File.bfSize = File.bfOffBits + Size;
    Info.biSize = sizeof(Info);
    Info.biWidth = Dib.Width();
    // A negative height marks the rows as running from the top down, the order in which the loop
    // below writes them.
    Info.biHeight = -Dib.Height();
    Info.biPlanes = 1;
    Info.biBitCount = 32;
    Out.write(reinterpret_cast<const char*>(&File), sizeof(File));
    Out.write(reinterpret_cast<const char*>(&Info), sizeof(Info));
    for (int y = 0; y < Dib.Height(); ++y)
        for (int x = 0; x < Dib.Width(); ++x) {
            // A value of 0x00RRGGBB lies in memory as blue, green, red and zero, which is the byte
            // order a 32-bit bitmap wants.
            const DWORD P = Dib.Pixel(x, y);
            Out.write(reinterpret_cast<const char*>(&P), 4);
        }
}

// The pixels of a file WriteBmp wrote; empty when it is missing or not of that shape.
std::vector<DWORD> ReadBmp(const std::string& Path, int Width, int Height)
{
    std::ifstream In(Path, std::ios::binary);
    BITMAPFILEHEADER File = {};
    BITMAPINFOHEADER Info = {};
    In.read(reinterpret_cast<char*>(&File), sizeof(File));
    In.read(reinterpret_cast<char*>(&Info), sizeof(Info));
    // A file that cannot be opened or is shorter than the headers has already put the stream into
    // its failed state, so the first test covers both. The height is compared negated, as WriteBmp
    // stored it.
    if (!In || File.bfType != 0x4D42 || Info.biWidth != Width || Info.biHeight != -Height || Info.biBitCount != 32)
        return {};
    std::vector<DWORD> Pixels(size_t(Width) * Height);
    In.read(reinterpret_cast<char*>(Pixels.data()), std::streamsize(Pixels.size() * 4));
    // A file cut short in the pixels fails the read, and a half-filled picture is not handed out.
    return In ? Pixels : std::vector<DWORD>{};
}

TEST_F(ExtControls, PanelsBevelsAndShapesMatchTheGoldenPicture)
{
    MakeForm();
    auto* Panel = Add<TPanel>(10, 10, 80, 50);
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);
    Panel->SetBorderWidth(2);
    Add<TBevel>(100, 10, 40, 40)->SetShape(bsFrame);
    auto* Line = Add<TBevel>(100, 60, 80, 10);
    Line->SetShape(bsTopLine);
    Line->SetStyle(bsRaised);
    auto* Circle = Add<TShape>(150, 10, 40, 40);
    Circle->SetShape(stCircle);
    Circle->Pen()->SetWidth(2);
    Circle->Pen()->SetColor(0x00800000);
    Circle->Brush()->SetColor(0x000000C0);
    auto* Round = Add<TShape>(10, 70, 60, 40);
    Round->SetShape(stRoundRect);
    Round->Brush()->SetStyle(bsDiagCross);
    Show();
    // Takes a fixed 200 x 120 from the form's client origin, which is the size of the stored
    // picture. Controls placed outside that area would not be compared.
    auto Shot = Capture(Form, 200, 120);
    const char* Root = std::getenv("LM_TEST_DATA");
    const std::string Golden = std::string(Root ? Root : "tests/data") + "/framework/ExtCtrls_golden.bmp";
    // With the variable set, to whatever value, the stored picture is replaced first and the
    // comparison then runs against what was just written. Such a run therefore passes and proves
    // nothing about the drawing.
    if (std::getenv("LM_UPDATE_GOLDEN")) WriteBmp(Golden, *Shot);
    const std::vector<DWORD> Expected = ReadBmp(Golden, 200, 120);
    ASSERT_FALSE(Expected.empty()) << "cannot read " << Golden;
    int Differences = 0;
    // Rows lie one after the other, so pixel (3, 2) is entry 2 * 200 + 3 = 403. Every differing
    // pixel raises the count, but only the first five are reported singly, which keeps a wholly
    // different picture from flooding the log.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            if (Shot->Pixel(x, y) != Expected[size_t(y) * 200 + x] && Differences++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
    if (Differences) {
        WriteBmp("ExtCtrls_actual.bmp", *Shot);  // beside the test, to look at
        FAIL() << Differences << " pixels differ";
    }
}

// ---------------------------------------------------------------------------
// The splitter, dragged with the mouse

class Splitters : public ExtControls {
protected:
    // A neighbour of 100 pixels on the Align side, the splitter, a client panel.
    void MakeSplit(TAlign Align, TResizeStyle Style = rsUpdate)
    {
        MakeForm();
        Neighbour = Add<TPanel>(0, 0, 100, 100, Align);
        const bool Across = Align == alLeft || Align == alRight;
        // Puts the neighbour against its own side, 100 pixels thick. At the right it starts at 300
        // and the splitter of 3 pixels goes before it at 297; at the bottom the numbers are 200
        // and 197.
        Neighbour->SetBounds(Align == alRight ? 300 : 0, Align == alBottom ? 200 : 0, 100, 100);
        Split = new TSplitter(Form);
        Split->SetParent(Form);
        // Placed beside the neighbour, so that the layout keeps it there.
        Split->SetAlign(Align);
        if (Across) Split->SetBounds(Align == alLeft ? 100 : 297, 0, 3, 300);
        else Split->SetBounds(0, Align == alTop ? 100 : 197, 400, 3);
        Split->SetResizeStyle(Style);
        Split->OnMoved = [this](TObject*) { ++Moved; };
        // Runs in the splitter's own painting, so the pixel read here shows whether the background
        // was filled before the handler was called.
        Split->OnPaint = [this](TObject*) {
            ++Paints;
            EXPECT_EQ(Split->Canvas()->Pixels(0, 0), ColorToRGB(Split->Color()));  // the bar is filled first
        };
        // Created last, to take whatever room the neighbour and the splitter leave.
        Rest = Add<TPanel>(0, 0, 10, 10, alClient);
        Show();
        // Only the recorded sizes start afresh. Moved runs on, so a test that counts the moves of
        // several splits clears it itself.
        Sizes.clear();
    }
    Integer Size() const
    {
        // The dimension the drag changes: the width for a neighbour at the left or right, the
        // height for one at the top or bottom.
        return Split->Align() == alLeft || Split->Align() == alRight ? Neighbour->Width() : Neighbour->Height();
    }
    TPoint Middle() const { return Split->ClientToScreen(Point(Split->Width() / 2, Split->Height() / 2)); }
    // Presses on the splitter, moves by Delta along its axis in steps, records
    // the size after each, and releases unless told not to.
    void Drag(int Delta, bool Release = true)
    {
        // Taken once before the press. The splitter may move with the drag, so a middle asked for
        // again in each step would add up the distances.
        const TPoint Start = Middle();
        const bool Across = Split->Align() == alLeft || Split->Align() == alRight;
        MovePointer(Start);
        LeftButton(true);
        Pump();
        for (int step = 1; step <= 2; ++step) {
            // Two steps, at half and at the full distance: a Delta of 40 moves to 20 and then to
            // 40 from the start.
            const int d = Delta * step / 2;
            MovePointer(Across ? Point(Start.X + d, Start.Y) : Point(Start.X, Start.Y + d));
            Sizes.push_back(Size());
        }
        // Leaves the button down for a test that looks at the drag in progress. The test must then
        // release it; TearDown does so if it did not get that far.
        if (!Release) return;
        LeftButton(false);
        Pump();
    }
    TPanel* Neighbour = nullptr;
    TPanel* Rest = nullptr;
    TSplitter* Split = nullptr;
    // How often OnMoved was called since the count was last cleared.
    int Moved = 0;
    int Paints = 0;
    // The neighbour's size after each step of the drags since MakeSplit, read while the button was
    // still down.
    std::vector<Integer> Sizes;
};

TEST_F(Splitters, DraggingResizesTheNeighbourLiveOnEachSide)
{
    // The splitter follows the pointer, so the side decides the sign. Moving 40 to the right
    // widens a left neighbour to 140 but narrows a right one to 60; moving 40 up shrinks a top
    // neighbour and grows a bottom one.
    const struct {
        TAlign Align;
        int Delta;
        Integer Halfway, Final;
    } Cases[] = {
        {alLeft, 40, 120, 140},
        {alRight, 40, 80, 60},
        {alTop, -40, 80, 60},
        {alBottom, -40, 120, 140},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.Align);
        MakeSplit(c.Align);
        EXPECT_EQ(Split->Cursor(), c.Align == alLeft || c.Align == alRight ? crHSplit : crVSplit);
        Drag(c.Delta);
        ASSERT_EQ(Sizes.size(), 2u);
        EXPECT_EQ(Sizes[0], c.Halfway);  // while the button is still down
        EXPECT_EQ(Sizes[1], c.Final);
        EXPECT_EQ(Size(), c.Final);
        EXPECT_GE(Moved, 3);  // each applied step, and the end
        EXPECT_GE(Paints, 1);
        // The splitter stays against its neighbour and the rest fills up.
        if (c.Align == alLeft) EXPECT_EQ(Split->Left(), Neighbour->Width());
        if (c.Align == alBottom) EXPECT_EQ(Split->Top() + Split->Height(), Neighbour->Top());
        // The control being resized is known during a drag only. Null shows that the release has
        // ended it.
        EXPECT_EQ(Split->ResizeControl(), nullptr);
        // Ends this case's form, since the next MakeSplit builds a new one.
        TearDown();
        Moved = 0;
    }
}

TEST_F(Splitters, MinSizeAutoSnapAndOnCanResizeBoundTheSize)
{
    enum TRule { None, RefuseAbove150, RoundTo50 };
    // The neighbour starts at 100. With -90 it would be 10, below 30, so it snaps to 0 or is held
    // at 30. With 80 the steps ask for 140, which is accepted, and 180, which is refused, so 140
    // stays.
    const struct {
        Integer MinSize;
        bool AutoSnap;
        TRule Rule;
        int Delta;
        Integer Expected;
    } Cases[] = {
        {30, true, None, -90, 0},     // below MinSize: snapped shut
        {30, false, None, -90, 30},   // held at MinSize
        {60, false, None, -50, 60},
        {30, true, None, 400, 367},   // the rest keeps MinSize: 400 - 30 - 3
        {30, true, RefuseAbove150, 80, 140},
        {30, true, RoundTo50, 30, 150},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.MinSize << " snap " << c.AutoSnap << " rule " << c.Rule
                                        << " delta " << c.Delta);
        MakeSplit(alLeft);
        Split->SetMinSize(c.MinSize);
        Split->SetAutoSnap(c.AutoSnap);
        int Asked = 0;
        if (c.Rule == RefuseAbove150)
            Split->OnCanResize = [&](TObject*, Integer& NewSize, bool& Accept) {
                ++Asked;
                Accept = NewSize <= 150;
            };
        if (c.Rule == RoundTo50)
            Split->OnCanResize = [&](TObject*, Integer& NewSize, bool&) {
                ++Asked;
                // Rounds to the nearest multiple of 50 and hands the result back through the
                // reference. The two steps ask for 115 and 130: (115 + 25) / 50 is 2, giving 100,
                // and (130 + 25) / 50 is 3, giving 150.
                NewSize = (NewSize + 25) / 50 * 50;
            };
        Drag(c.Delta);
        EXPECT_EQ(Size(), c.Expected);
        // Each of the two steps has to ask, so a handler consulted only at the release would not
        // be enough.
        if (c.Rule != None) EXPECT_GE(Asked, 2);
        // Done inside the loop body, while the counter that the handler refers to still exists.
        TearDown();
    }
}

TEST_F(Splitters, AHiddenControlOnTheSameSideTakesNoRoomFromTheDrag)
{
    for (TAlign Align : {alTop, alLeft}) {
        SCOPED_TRACE(testing::Message() << "align " << Align);
        MakeSplit(Align);
        // Aligned to the same side and 50 pixels thick. If it were counted although hidden, the
        // drag would stop 50 pixels early, at 217 or 317.
        auto* Hidden = Add<TPanel>(0, 0, 50, 50, Align);
        Hidden->SetVisible(false);
        // Asks for 500 pixels, more than the form has in either direction, so the limit alone
        // decides the size.
        Drag(400);
        // All but MinSize and the bar itself: 300 - 30 - 3 high, 400 - 30 - 3 wide.
        EXPECT_EQ(Size(), Align == alTop ? 267 : 367);
        TearDown();
    }
}

TEST_F(Splitters, ALineStyleResizesOnReleaseAndEscapeDropsTheDrag)
{
    MakeSplit(alLeft, rsLine);
    Drag(30, false);
    // Both steps leave the neighbour at 100, because this style shows the new place without
    // applying it. The 30 pixels are added at the release.
    EXPECT_EQ(Sizes, (std::vector<Integer>{100, 100}));
    LeftButton(false);
    Pump();
    EXPECT_EQ(Size(), 130);
    // Escape on the focused control ends a drag where it is.
    auto* Button = new TTestButton(Form);
    Button->SetParent(Rest);
    Form->SetActiveControl(Button);
    Pump();
    int Keys = 0;
    // Set before the drag, so that the splitter finds a handler it has to put back afterwards.
    Button->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++Keys; };
    // The first drag has already been counted; from here the count belongs to the second.
    Moved = 0;
    Drag(30, false);
    EXPECT_NE(Split->ResizeControl(), nullptr);
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    ASSERT_TRUE(PumpUntil([&] { return Split->ResizeControl() == nullptr; }));
    // Ending by Escape reports one move although the new size was not applied, as the size of 130
    // below shows.
    EXPECT_EQ(Moved, 1);
    LeftButton(false);
    Pump();
    EXPECT_EQ(Size(), 130);
    // The focused control has its own key handler back.
    Key('A', true);
    Key('A', false);
    ASSERT_TRUE(PumpUntil([&] { return Keys == 1; }));
}

// ---------------------------------------------------------------------------
// Cursors over the controls

TEST_F(ExtControls, RegisteredCursorsShowOverControlsAndTheScreenCursorOverridesThem)
{
    // The stock cursors all exist; those drawn here differ from each other.
    const TCursor Stock[] = {crArrow, crCross, crIBeam, crSize, crSizeNESW, crSizeNS, crSizeNWSE, crSizeWE,
                             crUpArrow, crHourGlass, crDrag, crNoDrop, crHSplit, crVSplit, crMultiDrag,
                             crSQLWait, crNo, crAppStart, crHelp, crHandPoint, crSizeAll};
    for (TCursor c : Stock) EXPECT_NE(Screen->Cursors(c), nullptr) << c;
    const HCURSOR Drawn[] = {Screen->Cursors(crDrag), Screen->Cursors(crMultiDrag), Screen->Cursors(crHSplit),
                             Screen->Cursors(crVSplit)};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(Drawn[i], Drawn[j]);

    MakeForm();
    auto* Panel = Add<TPanel>(0, 0, 150, 100, alLeft);
    auto* Split = Add<TSplitter>(150, 0, 3, 100, alLeft);
    auto* Shape = Add<TShape>(250, 50, 40, 40);
    const TCursor Own = 7;
    // LoadCursorW returns a shared cursor. The copy has a handle of its own, so a match further
    // down cannot come from the stock cross.
    HCURSOR Custom = CopyCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS)));
    Screen->SetCursors(Own, Custom);
    Panel->SetCursor(Own);
    Shape->SetCursor(crHandPoint);
    auto* Other = NewForm(520, 100, 100, 100);
    Show();
    ShowAndWait(Other);
    // GetCursor reads the cursor in force now, so the answer is right only once the messages of
    // the move have been handled.
    auto cursorAt = [](const TPoint& P) {
        MovePointer(P);
        return GetCursor();
    };
    const struct {
        TControl* Over;
        HCURSOR Expected;
    } Cases[] = {
        {Panel, Custom},
        {Split, Screen->Cursors(crHSplit)},
        {Shape, Screen->Cursors(crHandPoint)},
    };
    // One pixel from the left edge is inside even the splitter, which is 3 pixels wide.
    for (const auto& c : Cases)
        EXPECT_EQ(cursorAt(c.Over->ClientToScreen(Point(1, c.Over->Height() / 2))), c.Expected) << UTF8Encode(c.Over->ClassName());
    // A busy cursor shows over every form until it is reset.
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHourGlass));  // at once, without a move
    for (const auto& c : Cases)
        EXPECT_EQ(cursorAt(c.Over->ClientToScreen(Point(2, c.Over->Height() / 2))), Screen->Cursors(crHourGlass));
    EXPECT_EQ(cursorAt(Other->ClientToScreen(Point(50, 50))), Screen->Cursors(crHourGlass));
    // crDefault lifts the override, after which the control under the pointer decides again.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(cursorAt(Panel->ClientToScreen(Point(3, 3))), Custom);
    // Screen outlives the test, so the entry made for it is taken out again.
    Screen->SetCursors(Own, nullptr);
}

// ---------------------------------------------------------------------------
// Handles

TEST_F(ExtControls, MakingAndFreeingTheControlsLeavesTheHandleCountsFlat)
{
    // Made outside the round, so its handles are part of the base counts and do not vary with the
    // rounds.
    TBitmap Picture(16, 16);
    auto round = [&] {
        MakeForm();
        auto* Panel = Add<TPanel>(0, 0, 100, 100, alLeft);
        Panel->SetCaption(u"Panel");
        Panel->SetBevelInner(bvLowered);
        Add<TSplitter>(100, 0, 3, 100, alLeft);
        Add<TBevel>(150, 10, 40, 40);
        Add<TShape>(200, 10, 40, 40)->SetShape(stCircle);
        auto* Image = Add<TImage>(250, 10, 40, 40);
        Image->Picture()->SetGraphic(&Picture);
        // Drawing makes the image create and use its canvas, so the handles behind that are
        // covered by the count too.
        Image->Canvas()->Ellipse(0, 0, 10, 10);
        Add<TPaintBox>(300, 10, 40, 40);
        auto* Inner = new TPanel(Panel);
        Inner->SetParent(Panel);
        Inner->SetAlign(alClient);
        Show();
        // Frees the form before the next round makes another. The base version is enough, as no
        // mouse button was pressed here.
        FormTest::TearDown();
    };
    round();  // the classes are registered and the caches filled
    const int Gdi = LiveGdiObjects(), Windows = ThreadWindowCount();
    // Twenty rounds make even a single object lost per round stand out as a difference of 20. The
    // counts must match exactly, with no tolerance.
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(LiveGdiObjects(), Gdi);
    EXPECT_EQ(ThreadWindowCount(), Windows);
}

} // namespace
