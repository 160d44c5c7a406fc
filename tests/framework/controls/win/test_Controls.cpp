// Controls on real windows (Wine on an X display without a window manager):
// mouse routing to windowed and windowless controls, hover and capture,
// layout, the replaceable window procedure, painting into a caller's context,
// focus and keys, the wheel, notifications and reflected messages.
#include "GuiTest.h"
#include "HandleCount.h"

#include "framework/controls/win/ComCtrls.h"
#include "framework/controls/win/StdCtrls.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace guitest;

namespace {

// Shared log that the recorders and event handlers append to while messages are processed, and
// that the tests then compare as one ordered list. It lives outside the fixture so that
// captureless lambdas, such as those given to PumpUntil, can read it. It outlives a test, so SetUp
// clears it, and MakeForm clears it again after showing the form, which drops what the showing
// itself logged.
std::vector<std::string> Events;
// Moves, hover changes and property notifications are logged on request, because they would
// otherwise turn up between the clicks in exact comparisons. A test sets its flag after its setup
// has run; SetUp puts all three back to false.
bool RecordMoves = false;
bool RecordHover = false;
bool RecordNotifications = false;

// Gives the form used in the expected strings: Xy(-130, 230) is "-130,230", without a space.
std::string Xy(Integer X, Integer Y)
{
    return std::to_string(X) + "," + std::to_string(Y);
}

// Records the mouse events and notifications it receives under its name.
template <class Base>
class TRecorder : public Base {
public:
    explicit TRecorder(TComponent* AOwner) : Base(AOwner) {}
    // Assigned by the test after construction, so whatever a control logs before that carries the
    // question mark.
    std::string Id = "?";

protected:
    // The entry is written before Base runs, so that anything the base handler sets off is logged
    // after its cause. The other mouse overrides keep the same order. X and Y are logged as
    // received, which lets the tests check the translation into the control's own coordinates.
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override
    {
        // The suffix marks a press that is the second half of a double click, so that "down 10,10
        // double" can be told from an ordinary press at the same place.
        Events.push_back(Id + " down " + Xy(X, Y) + (Shift & ssDouble ? " double" : ""));
        Base::MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override
    {
        if (RecordMoves) Events.push_back(Id + " move " + Xy(X, Y));
        Base::MouseMove(Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override
    {
        Events.push_back(Id + " up " + Xy(X, Y));
        Base::MouseUp(Button, Shift, X, Y);
    }
    // Logged separately from MouseUp because the tests pin their order: on release a control gets
    // its click first and its up second.
    void Click() override
    {
        Events.push_back(Id + " click");
        Base::Click();
    }
    void DblClick() override
    {
        Events.push_back(Id + " dblclick");
        Base::DblClick();
    }
    void CMMouseEnter(TMessage& Message) override
    {
        if (RecordHover) Events.push_back(Id + " enter");
        Base::CMMouseEnter(Message);
    }
    void CMMouseLeave(TMessage& Message) override
    {
        if (RecordHover) Events.push_back(Id + " leave");
        Base::CMMouseLeave(Message);
    }
    // Sees the notifications at the entry of the control's message handling, before a CM handler
    // has acted on them. It works for windowed and windowless controls alike, since both take
    // their messages through WndProc. The other messages pass to Base unlogged.
    void WndProc(TMessage& Message) override
    {
        if (RecordNotifications) {
            switch (Message.Msg) {
            case CM_ENABLEDCHANGED: Events.push_back(Id + " enabled"); break;
            case CM_VISIBLECHANGED: Events.push_back(Id + " visible"); break;
            case CM_TEXTCHANGED: Events.push_back(Id + " text"); break;
            case CM_FONTCHANGED: Events.push_back(Id + " font"); break;
            case CM_COLORCHANGED: Events.push_back(Id + " color"); break;
            }
        }
        Base::WndProc(Message);
    }
};

using TWinRecorder = TRecorder<TCustomControl>;
using TGraphicRecorder = TRecorder<TGraphicControl>;
using TFormRecorder = TRecorder<TForm>;

// Fixture for the tests in both namespaces. Tests that need one windowed and one windowless child
// call MakeForm and use the three pointers; the others build their own form with NewForm.
// Googletest constructs a new fixture for each test, so the pointers start as null, while the log
// and its flags are globals that have to be reset by hand.
class Controls : public FormTest {
protected:
    void SetUp() override
    {
        Events.clear();
        // Needed because a test that turned a flag on does not turn it off again; the next one
        // would find extra entries in its log.
        RecordMoves = RecordHover = RecordNotifications = false;
        // Keep the pointer away from the forms until a test moves it.
        MovePointer(Point(Screen->Width() - 1, Screen->Height() - 1));
    }
    void TearDown() override
    {
        // A failed drag must not leave the button held for the next test.
        if (GetAsyncKeyState(VK_LBUTTON) < 0) LeftButton(false);
        FormTest::TearDown();
    }
    // A form with a windowed child "win" at (10, 10, 100, 60) and a windowless
    // child "gfx" at (150, 20, 80, 40).
    void MakeForm()
    {
        // Both children are owned by the form as well as parented to it, so freeing the form frees
        // them. Tests rely on these exact bounds when they turn form coordinates into child
        // coordinates, so a change here alters the expected numbers throughout.
        Form = NewForm<TFormRecorder>();
        Form->Id = "form";
        // Without a window manager nothing else arranges the windows; staying on top keeps another
        // window from taking the real pointer input meant for this form.
        Form->SetFormStyle(fsStayOnTop);
        Win = new TWinRecorder(Form);
        Win->Id = "win";
        Win->SetParent(Form);
        Win->SetBounds(10, 10, 100, 60);
        Gfx = new TGraphicRecorder(Form);
        Gfx->Id = "gfx";
        Gfx->SetParent(Form);
        Gfx->SetBounds(150, 20, 80, 40);
        ShowAndWait(Form);
        // Showing can already produce events; from here on the log holds what the test itself
        // causes.
        Events.clear();
    }
    // These do not own their objects. A test that deletes the form or a child itself must not use
    // the pointer afterwards; calling MakeForm again replaces all three.
    TFormRecorder* Form = nullptr;
    TWinRecorder* Win = nullptr;
    TGraphicRecorder* Gfx = nullptr;
};

// Messages posted to the form at (160, 30) lie inside gfx, whose corner is (150, 20), so gfx must
// see (10, 10); the release one pixel further on becomes (11, 11) and still counts as a click. Win
// has its own window, so (5, 6) is already in its coordinates and must come through unchanged.
// (300, 200) lies in neither child and stays with the form.
TEST_F(Controls, PostedClicksReachTheControlUnderThePointerInItsCoordinates)
{
    MakeForm();
    HWND form = Form->Handle();
    PostMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, Pos(160, 30));
    PostMessageW(form, WM_LBUTTONUP, 0, Pos(161, 31));
    PostMessageW(Win->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Pos(5, 6));
    PostMessageW(Win->Handle(), WM_LBUTTONUP, 0, Pos(5, 6));
    PostMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, Pos(300, 200));
    PostMessageW(form, WM_LBUTTONUP, 0, Pos(300, 200));
    // Posted messages wait in the queue until it is pumped, so nothing is logged before this call.
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"gfx down 10,10", "gfx click", "gfx up 11,11", "win down 5,6",
                                                "win click", "win up 5,6", "form down 300,200", "form click",
                                                "form up 300,200"}));
}

// Hover has to be followed across two kinds of boundary: from one window to another, and between a
// windowless control and the form that shares its window. Leaving one control must be reported
// before entering the next, and reaching gfx must not log an enter for the form first.
TEST_F(Controls, RealInputHoversAndClicksWindowedAndWindowlessControls)
{
    MakeForm();
    RecordHover = true;
    MovePointer(Win->ClientToScreen(Point(20, 20)));
    MovePointer(Gfx->ClientToScreen(Point(5, 5)));
    LeftButton(true);
    LeftButton(false);
    // Real input arrives in its own time, so the test waits for the last expected event instead of
    // pumping once. The check for an empty log comes first because back() on an empty vector is
    // undefined.
    ASSERT_TRUE(PumpUntil([] { return !Events.empty() && Events.back() == "gfx up 5,5"; }));
    MovePointer(Form->ClientToScreen(Point(300, 200)));
    // The log already holds the gfx entries here, so back() needs no check for emptiness.
    ASSERT_TRUE(PumpUntil([] { return Events.back() == "form enter"; }));
    EXPECT_EQ(Events, (std::vector<std::string>{"win enter", "win leave", "gfx enter", "gfx down 5,5", "gfx click",
                                                "gfx up 5,5", "gfx leave", "form enter"}));
    EXPECT_EQ(MouseControl(), Form);
}

// A windowless control cannot hold the system's mouse capture itself, so the form's window has to
// hold it and route moves to the control. The coordinates stay relative to gfx at (150, 20): form
// point (20, 250) becomes (-130, 230), and (-40, 250), outside the form, becomes (-190, 230).
TEST_F(Controls, ADragStartedOnAWindowlessControlStaysWithItUntilRelease)
{
    MakeForm();
    RecordMoves = true;
    MovePointer(Gfx->ClientToScreen(Point(10, 10)));
    LeftButton(true);
    // The press must have been handled before the pointer moves away, since the capture that keeps
    // later moves with gfx begins with it.
    ASSERT_TRUE(PumpUntil([] { return !Events.empty() && Events.back() == "gfx down 10,10"; }));
    EXPECT_TRUE(Gfx->MouseCapture());
    // Out of its bounds, and out of the form altogether.
    TPoint outside = Form->ClientToScreen(Point(-40, 250));
    MovePointer(Form->ClientToScreen(Point(20, 250)));
    MovePointer(outside);
    LeftButton(false);
    // rfind with position 0 tests for a prefix. The wait accepts an up at whatever coordinates, so
    // that a wrong position fails in the comparison below, with both lists printed, and not as a
    // timeout.
    ASSERT_TRUE(PumpUntil([] { return Events.back().rfind("gfx up", 0) == 0; }));
    EXPECT_FALSE(Gfx->MouseCapture());
    std::vector<std::string> expected{"gfx down 10,10", "gfx move -130,230", "gfx move -190,230", "gfx up -190,230"};
    std::vector<std::string> got;
    // Whether the move to the starting point gets logged depends on what the system delivers, so
    // that one entry is dropped before comparing. The drag itself never returns to (10, 10), so no
    // wanted entry is lost.
    for (auto& e : Events)
        if (e != "gfx move 10,10") got.push_back(e);  // the move to the start point
    EXPECT_EQ(got, expected);
    // Released: the next move belongs to the control under the pointer.
    Events.clear();
    // The capture ended with the release, so the pointer's position decides again: (300, 200) is
    // outside gfx and the move goes to the form.
    MovePointer(Form->ClientToScreen(Point(300, 200)));
    ASSERT_TRUE(PumpUntil([] { return !Events.empty(); }));
    EXPECT_EQ(Events.back(), "form move 300,200");
}

// For a control that wants double clicks, the second press gives dblclick, then a down marked
// double, and its release gives no further click. For a control without csDoubleClicks the same
// messages are two ordinary clicks. Both are driven through the form's window, because both are
// windowless.
TEST_F(Controls, ADoubleClickFiresDblClickBeforeTheSecondPress)
{
    MakeForm();
    auto* plain = new TGraphicRecorder(Form);  // does not want double clicks
    plain->Id = "plain";
    // Clears the one bit and leaves the other style bits as the class set them.
    plain->SetControlStyle(plain->ControlStyle() & ~csDoubleClicks);
    plain->SetParent(Form);
    plain->SetBounds(150, 100, 80, 40);
    HWND form = Form->Handle();
    // The two heights pick the control: y = 30 falls in gfx, which starts at 20, and y = 110 in
    // plain, which starts at 100. Both therefore report (10, 10).
    for (int y : {30, 110}) {
        PostMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, Pos(160, y));
        PostMessageW(form, WM_LBUTTONUP, 0, Pos(160, y));
        PostMessageW(form, WM_LBUTTONDBLCLK, MK_LBUTTON, Pos(160, y));
        PostMessageW(form, WM_LBUTTONUP, 0, Pos(160, y));
    }
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"gfx down 10,10", "gfx click", "gfx up 10,10", "gfx dblclick",
                                                "gfx down 10,10 double", "gfx up 10,10", "plain down 10,10",
                                                "plain click", "plain up 10,10", "plain down 10,10", "plain click",
                                                "plain up 10,10"}));
}

// The expected places follow from taking strips off the client area. At 400 by 300, the tops take
// 30 and 20, leaving y from 50; the bottom takes 25, leaving it to 275; left takes 50 and right
// 60, so client gets x from 50 to 340. The alNone control must not be touched by this.
TEST_F(Controls, AlignLaysOutTheSixKindsAlsoAfterAResize)
{
    TForm* form = NewForm(100, 100, 400, 300);
    // The bounds are set before the alignment because they carry the thickness to keep: the height
    // for top and bottom, the width for left and right. The other dimension is overwritten by the
    // layout.
    auto add = [&](TAlign Align, TRect Bounds) {
        auto* c = new TGraphicControl(form);
        c->SetParent(form);
        c->SetBoundsRect(Bounds);
        c->SetAlign(Align);
        return c;
    };
    TControl* top1 = add(alTop, Rect(0, 0, 10, 30));
    TControl* top2 = add(alTop, Rect(0, 100, 10, 120));  // lower, so placed after top1
    TControl* bottom = add(alBottom, Rect(0, 0, 10, 25));
    TControl* left = add(alLeft, Rect(0, 0, 50, 10));
    TControl* right = add(alRight, Rect(0, 0, 60, 10));
    TControl* client = add(alClient, Rect(0, 0, 5, 5));
    TControl* free = add(alNone, Rect(7, 8, 9, 10));
    struct {
        int W, H;
        std::vector<TRect> Expected;  // top1, top2, bottom, left, right, client
    } cases[] = {
        {400, 300,
         {Rect(0, 0, 400, 30), Rect(0, 30, 400, 50), Rect(0, 275, 400, 300), Rect(0, 50, 50, 275),
          Rect(340, 50, 400, 275), Rect(50, 50, 340, 275)}},
        {500, 400,
         {Rect(0, 0, 500, 30), Rect(0, 30, 500, 50), Rect(0, 375, 500, 400), Rect(0, 50, 50, 375),
          Rect(440, 50, 500, 375), Rect(50, 50, 440, 375)}},
    };
    // The first pass runs before the form is shown, the second after, so the layout is checked in
    // both states. The second pass also shrinks the form from 500 by 400 back to 400 by 300, so
    // strips have to move back as well as out.
    for (bool shown : {false, true}) {
        if (shown) ShowAndWait(form);
        for (auto& c : cases) {
            // Width and height are set one after the other, so the layout passes through an
            // intermediate size; the places are compared once both are in force.
            form->SetClientWidth(c.W);
            form->SetClientHeight(c.H);
            Pump();
            SCOPED_TRACE(std::to_string(c.W) + (shown ? " shown" : " not shown"));
            TControl* controls[] = {top1, top2, bottom, left, right, client};
            for (int i = 0; i < 6; ++i) EXPECT_EQ(controls[i]->BoundsRect(), c.Expected[i]) << "control " << i;
            EXPECT_EQ(free->BoundsRect(), Rect(7, 8, 9, 10));
        }
    }
    // A hidden control leaves its place to the others.
    right->Hide();
    EXPECT_EQ(client->BoundsRect(), Rect(50, 50, 500, 375));
}

// An anchored edge keeps its distance from the parent's edge of that side. Growing by 100 both
// ways moves corner, held at right and bottom, by (100, 100) with its size kept; wide, held left
// and right, stretches from 380 to 480; and all grows in both directions.
TEST_F(Controls, AnchorsKeepTheirDistancesWhenTheParentResizes)
{
    // Each pass builds its own form, so the anchors start from the first size in both.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        TForm* form = NewForm(100, 100, 400, 300);
        auto add = [&](TAnchors Anchors, TRect Bounds) {
            auto* c = new TGraphicControl(form);
            c->SetParent(form);
            c->SetBoundsRect(Bounds);
            // Set after the bounds, so that the distances to keep are those of the final place in
            // the parent.
            c->SetAnchors(Anchors);
            return c;
        };
        TControl* corner = add(akRight | akBottom, Rect(300, 250, 350, 270));
        TControl* wide = add(akLeft | akTop | akRight, Rect(10, 10, 390, 30));
        TControl* centred = add(0, Rect(175, 140, 225, 160));
        TControl* all = add(akLeft | akTop | akRight | akBottom, Rect(20, 40, 380, 240));
        if (shown) ShowAndWait(form);
        form->SetClientWidth(500);
        form->SetClientHeight(400);
        Pump();
        EXPECT_EQ(corner->BoundsRect(), Rect(400, 350, 450, 370));
        EXPECT_EQ(wide->BoundsRect(), Rect(10, 10, 490, 30));
        // The centre keeps its proportion: 200 of 400 becomes 250 of 500, 150 of 300 becomes 200 of 400.
        EXPECT_EQ(centred->BoundsRect(), Rect(225, 190, 275, 210));
        EXPECT_EQ(all->BoundsRect(), Rect(20, 40, 480, 340));
        // Back to the first size: back to the first places.
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        Pump();
        EXPECT_EQ(corner->BoundsRect(), Rect(300, 250, 350, 270));
        EXPECT_EQ(centred->BoundsRect(), Rect(175, 140, 225, 160));
        EXPECT_EQ(all->BoundsRect(), Rect(20, 40, 380, 240));
    }
}

// Limits apply to the size and leave the corner alone. Asking for (5, 6, 305, 86) means 300 by 80,
// which is cut to 200 by 50 and ends at (205, 56); 50 by 5 is raised to 100 by 10; 150 by 30 is
// within the limits and stays.
TEST_F(Controls, ConstraintsHoldForSetBoundsAlignmentAndTheWindowFrame)
{
    TForm* form = NewForm(100, 100, 400, 300);
    auto* c = new TGraphicControl(form);
    c->SetParent(form);
    c->Constraints()->SetMinWidth(100);
    c->Constraints()->SetMaxWidth(200);
    c->Constraints()->SetMinHeight(10);
    c->Constraints()->SetMaxHeight(50);
    struct {
        TRect Asked, Got;
    } cases[] = {
        {Rect(0, 0, 50, 5), Rect(0, 0, 100, 10)},
        {Rect(5, 6, 305, 86), Rect(5, 6, 205, 56)},
        {Rect(1, 2, 151, 32), Rect(1, 2, 151, 32)},
    };
    for (auto& k : cases) {
        c->SetBoundsRect(k.Asked);
        EXPECT_EQ(c->BoundsRect(), k.Got);
    }
    // Aligned to the client area, it still keeps its limits.
    c->SetAlign(alClient);
    EXPECT_EQ(c->BoundsRect(), Rect(0, 0, 200, 50));
    // A new limit applies at once.
    c->SetAlign(alNone);
    // The width is 200 at this point, so the new maximum has to shrink the control without a
    // further SetBounds.
    c->Constraints()->SetMaxWidth(120);
    EXPECT_EQ(c->Width(), 120);

    form->Constraints()->SetMaxWidth(500);
    form->Constraints()->SetMinHeight(150);
    ShowAndWait(form);
    // One dimension is too large and the other too small, so both kinds of limit act in a single
    // call on a window that is already showing.
    form->SetBounds(form->Left(), form->Top(), 900, 100);
    Pump();
    EXPECT_EQ(form->Width(), 500);
    EXPECT_EQ(form->Height(), 150);
    MINMAXINFO info = {};
    // Windows asks with this message how far a frame may be sized, so the limits must also be
    // reported here to hold when the user drags the border. Just the two values that were set are
    // compared; the other sides have no limit to check.
    SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, 500);
    EXPECT_EQ(info.ptMinTrackSize.y, 150);
}

// The hook sits in front of the form's whole message handling, so it must see messages sent,
// posted and caused by property changes. What it passes on has its normal effect, what it keeps
// has none, and putting the old procedure back takes it out of the path.
TEST_F(Controls, AReplacedWindowProcSeesEveryMessageAndPassesThemOn)
{
    MakeForm();
    std::vector<UINT> seen;
    bool resized = false;
    Form->OnResize = [&](TObject*) { resized = true; };
    // Taken before the replacement, since the hook must call the earlier procedure; calling
    // Form->WindowProc from inside the hook would lead back into the hook.
    TWndMethod old = Form->WindowProc;
    auto hook = [&](TMessage& Message) {
        // Recorded before the decision to swallow, so that a message the hook keeps still counts
        // as seen.
        seen.push_back(Message.Msg);
        if (Message.Msg == WM_USER + 8) return;  // swallowed
        old(Message);
    };
    Form->WindowProc = TWndMethod::OfCallable(hook);
    auto saw = [&](UINT Msg) { return std::find(seen.begin(), seen.end(), Msg) != seen.end(); };

    // The caption has to reach the native window through the hook as WM_SETTEXT; reading it back
    // with GetWindowTextW proves that the message was passed on.
    Form->SetCaption(u"Hooked");
    wchar_t text[32] = {};
    GetWindowTextW(Form->Handle(), text, 32);
    EXPECT_TRUE(saw(WM_SETTEXT));
    EXPECT_EQ(std::wstring(text), L"Hooked");

    PostMessageW(Form->Handle(), WM_USER + 7, 0, 0);
    // Aimed at gfx through the form, to show that routing to windowless children still works
    // behind the hook: (160, 30) arrives as (10, 10).
    PostMessageW(Form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Pos(160, 30));
    PostMessageW(Form->Handle(), WM_LBUTTONUP, 0, Pos(160, 30));
    Pump();
    EXPECT_TRUE(saw(WM_USER + 7));
    EXPECT_TRUE(saw(WM_LBUTTONDOWN));
    EXPECT_EQ(Events, (std::vector<std::string>{"gfx down 10,10", "gfx click", "gfx up 10,10"}));

    // No pump follows, because the size messages are sent and handled before SetClientWidth
    // returns. That OnResize ran shows that they got past the hook to the form.
    Form->SetClientWidth(420);
    EXPECT_TRUE(saw(WM_WINDOWPOSCHANGED));
    EXPECT_TRUE(saw(WM_SIZE));
    EXPECT_TRUE(resized);
    EXPECT_EQ(Form->ClientWidth(), 420);

    // What the hook keeps does not reach the form.
    Events.clear();
    Form->Perform(WM_USER + 8, 0, 0);
    EXPECT_TRUE(saw(WM_USER + 8));

    // The hook refers to locals of this test, while the form lives on until TearDown, so the old
    // procedure has to be back before the test ends.
    Form->WindowProc = old;
    // Cleared after the restore, so that one single message in the list would mean the hook is
    // still connected.
    seen.clear();
    PostMessageW(Form->Handle(), WM_USER + 7, 0, 0);
    Form->SetCaption(u"Free");
    Pump();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Form->Caption(), u"Free");
}

// Paints a white field with a red block; its windowless child paints green with a black frame.
class TPainted : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    // The white fill covers the whole client area first, so no pixel depends on what the context
    // held before. That matters for the comparison with a bitmap that starts with contents of its
    // own. The red block ends well clear of the child at (60, 40).
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(ClientRect());
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(Rect(10, 10, 40, 30));
    }
};

class TPaintedChild : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    // Rectangle draws the outline with the pen and the inside with the brush, so the corner pixel
    // is black and the middle green. The coordinates start at the child's own (0, 0); its place in
    // the parent must come from the canvas.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clLime);
        Canvas()->Pen()->SetColor(clBlack);
        Canvas()->Rectangle(ClientRect());
    }
};

// Paints the same control twice, once on its window and once into a bitmap through WM_PAINT, and
// requires the two to agree pixel by pixel. The form and its windowless child are included, so the
// child's offset and clipping are tested with it.
TEST_F(Controls, PaintingIntoACallersContextMatchesTheScreen)
{
    TForm* form = NewForm(120, 140, 300, 200);
    form->SetFormStyle(fsStayOnTop);
    auto* painted = new TPainted(form);
    painted->SetParent(form);
    painted->SetBounds(20, 20, 200, 120);
    auto* child = new TPaintedChild(form);
    child->SetParent(painted);
    child->SetBounds(60, 40, 50, 30);
    ShowAndWait(form);
    // Brings the window's contents up to date before they are copied; otherwise the copy could
    // catch a half-painted control.
    painted->Repaint();

    // What the control shows, read from its own window: the display's copy
    // of it follows when the platform gets round to it, and another window
    // may cover it there.
    TDib screen(200, 120);
    HDC wdc = GetDC(painted->Handle());
    BitBlt(screen.DC(), 0, 0, 200, 120, wdc, 0, 0, SRCCOPY);
    ReleaseDC(painted->Handle(), wdc);
    TDib memory(200, 120);
    // Passing a context in WParam asks the control to paint there and not on its window. The
    // bitmap has the control's size, 200 by 120, so its corner is the control's corner.
    painted->Perform(WM_PAINT, reinterpret_cast<WPARAM>(memory.DC()), 0);

    EXPECT_EQ(memory.Pixel(5, 5), 0xFFFFFFu);
    // Pixel gives red in the high byte, as 0xFF0000. This is the reverse of the COLORREF order
    // used by RGB and ScreenPixel elsewhere.
    EXPECT_EQ(memory.Pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(memory.Pixel(60, 40), 0x000000u);  // the child's frame, at its place
    EXPECT_EQ(memory.Pixel(80, 55), 0x00FF00u);
    // Counting first gives one failure with a number, where a check inside the loops could give up
    // to 24,000.
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) differing += memory.Pixel(x, y) != screen.Pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// The focus travels b3, b1, b2, then into the panel to inner, and round again. A container without
// a tab stop is not a station itself but gets enter and exit events when the focus crosses its
// border: outermost first on the way in, innermost first on the way out.
TEST_F(Controls, TabMovesTheFocusInTabOrderWithEnterAndExit)
{
    TForm* form = NewForm();
    form->SetFormStyle(fsStayOnTop);
    auto add = [&](const char* Name, TWinControl* Parent, int X) {
        auto* b = new TTestButton(form);
        b->SetParent(Parent);
        b->SetLeft(X);
        // Name is captured as a pointer, which holds because the callers pass string literals, and
        // those last as long as the program.
        b->OnEnter = [Name](TObject*) { Events.push_back(std::string(Name) + " enter"); };
        b->OnExit = [Name](TObject*) { Events.push_back(std::string(Name) + " exit"); };
        return b;
    };
    TTestButton* b1 = add("b1", form, 0);
    TTestButton* b2 = add("b2", form, 80);
    TTestButton* b3 = add("b3", form, 160);
    // Moving b3 to the front shifts the others down, b1 to 1 and b2 to 2, so the tab order no
    // longer follows the order of creation or the positions.
    b3->SetTabOrder(0);  // b3, b1, b2
    EXPECT_EQ(b2->TabOrder(), 2);
    auto* panel = add("panel", form, 240);  // a parent without a tab stop of its own
    panel->SetTabStop(false);
    panel->SetControlStyle(panel->ControlStyle() | csAcceptsControls);
    panel->SetBounds(10, 100, 200, 80);
    TTestButton* inner = add("inner", panel, 10);
    // Both messages are posted before either is handled, so both go to the control that had the
    // focus, and its change happens during the pump. The focus is read afresh at each call, which
    // lets the test repeat tab() without naming the control.
    auto tab = [&] {
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC00F0001));
        Pump();
    };

    ShowAndWait(form);
    // The first control in tab order gets the focus when the form shows. Its "b3 enter" is logged
    // then, which is why the list below begins with it.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == b3->Handle(); }));
    EXPECT_EQ(form->ActiveControl(), b3);
    tab();
    EXPECT_EQ(GetFocus(), b1->Handle());
    EXPECT_EQ(Screen->ActiveControl(), b1);
    EXPECT_EQ(Screen->ActiveCustomForm(), form);
    // Disabled while b1 has the focus, so that nothing is taken from b3; it matters when the order
    // wraps round later.
    b3->SetEnabled(false);
    tab();
    tab();
    EXPECT_EQ(GetFocus(), inner->Handle());
    EXPECT_EQ(Events, (std::vector<std::string>{"b3 enter", "b3 exit", "b1 enter", "b1 exit", "b2 enter", "b2 exit",
                                                "panel enter", "inner enter"}));
    Events.clear();
    tab();  // past the disabled b3, round to b1
    EXPECT_EQ(GetFocus(), b1->Handle());
    EXPECT_EQ(Events, (std::vector<std::string>{"inner exit", "panel exit", "b1 enter"}));
}

// One key yields three events in order: the virtual key code going down, the character, and the
// code going up. The code for A is 65 whatever the case, while the character is "a" because Shift
// is not held.
TEST_F(Controls, KeysReachTheFocusedControlsEvents)
{
    TForm* form = NewForm();
    auto* b = new TTestButton(form);
    b->SetParent(form);
    b->OnKeyDown = [](TObject*, Word& Key, TShiftState) { Events.push_back("down " + std::to_string(Key)); };
    b->OnKeyPress = [](TObject*, Char& Key) { Events.push_back(std::string("press ") + static_cast<char>(Key)); };
    b->OnKeyUp = [](TObject*, Word& Key, TShiftState) { Events.push_back("up " + std::to_string(Key)); };
    ShowAndWait(form);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == b->Handle(); }));
    // The loop translates the key into its character.
    PostMessageW(b->Handle(), WM_KEYDOWN, 'A', 0x001E0001);
    // Pumped before the key-up is posted, so the character produced by the translation is handled
    // between the two.
    Pump();
    PostMessageW(b->Handle(), WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001));
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"down 65", "press a", "up 65"}));
}

// Windows sends the wheel to the window with the focus, but the control under the pointer is asked
// first. Each control gets the general event and then the one for the direction, and if neither
// marks the message handled, its parent is asked. The win control has the message's window but is
// passed over when the pointer is elsewhere.
TEST_F(Controls, TheWheelGoesToTheControlUnderThePointerThenUpItsParents)
{
    MakeForm();
    auto log = [](TControl* C, const char* Name) {
        // Logs and leaves the handled flag as it came, so that the event for the direction follows
        // on the same control.
        C->OnMouseWheel = [Name](TObject*, TShiftState, Integer Delta, const TPoint&, bool&) {
            Events.push_back(std::string(Name) + " wheel " + std::to_string(Delta));
        };
        C->OnMouseWheelDown = [Name](TObject*, TShiftState, const TPoint&, bool& Handled) {
            Events.push_back(std::string(Name) + " down");
            // The form alone accepts, which ends the chain there and makes both steps visible in
            // the log.
            Handled = std::string(Name) == "form";
        };
    };
    log(Gfx, "gfx");
    log(Form, "form");
    log(Win, "win");
    // Wheel messages carry screen coordinates, unlike button messages, so the point has to be
    // converted.
    TPoint overGfx = Gfx->ClientToScreen(Point(5, 5));
    // The message goes to the focused window; the pointer is over gfx.
    PostMessageW(Win->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 Pos(overGfx.X, overGfx.Y));
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"gfx wheel -120", "gfx down", "form wheel -120", "form down"}));

    // Away from the program's windows: the window that got it.
    Events.clear();
    // The screen's last pixel is over none of the controls, so the search begins at the window the
    // message was sent to, and climbs from win to the form.
    PostMessageW(Win->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 Pos(Screen->Width() - 1, Screen->Height() - 1));
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"win wheel -120", "win down", "form wheel -120", "form down"}));
}

// Checks three things for each change: that the notification goes out, that the native window
// follows where there is one, and that children take over a parent's font and colour for as long
// as they have set none of their own.
TEST_F(Controls, PropertyChangesSendTheirNotifications)
{
    MakeForm();
    auto* own = new TWinRecorder(Form);
    own->Id = "own";
    own->SetParent(Form);
    own->Font()->SetName(u"Courier New");  // no longer the parent's font
    // Turned on after own has been given its font, so that the preparation leaves nothing in the
    // log.
    RecordNotifications = true;

    Win->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Win->Handle()));
    Win->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(Win->Handle()));
    Win->SetVisible(true);
    Win->SetCaption(u"Hi");
    Gfx->SetCaption(u"G");
    // The hiding and the showing send one notification each, hence the repeated entry. Gfx has no
    // window to hold a text, yet sends the same notification.
    EXPECT_EQ(Events, (std::vector<std::string>{"win enabled", "win visible", "win visible", "win text", "gfx text"}));
    wchar_t text[8] = {};
    GetWindowTextW(Win->Handle(), text, 8);
    EXPECT_EQ(std::wstring(text), L"Hi");
    EXPECT_EQ(Win->Caption(), u"Hi");
    EXPECT_EQ(Gfx->Text(), u"G");

    Events.clear();
    // Win and gfx follow the form's font and take the new height; own left it when its name was
    // changed, so its height stays too.
    Form->Font()->SetHeight(-20);
    EXPECT_EQ(Win->Font()->Height(), -20);
    EXPECT_EQ(Gfx->Font()->Height(), -20);
    EXPECT_NE(own->Font()->Height(), -20);
    EXPECT_TRUE(Win->ParentFont());
    // Searched for and not compared as a whole, because this part makes no demand on how many font
    // notifications go out or in which order.
    EXPECT_NE(std::find(Events.begin(), Events.end(), "gfx font"), Events.end());

    Form->SetColor(clRed);
    EXPECT_EQ(Gfx->Color(), clRed);
    // The brush is checked along with the colour because it is what a windowed control's
    // background is painted with, so it has to follow as well.
    EXPECT_EQ(Win->Brush()->Color(), clRed);
    // Setting a colour, even once, ends the link to the parent. The form's later change to green
    // therefore reaches win and passes gfx by.
    Gfx->SetColor(clBlue);
    Form->SetColor(clGreen);
    EXPECT_EQ(Gfx->Color(), clBlue);
    EXPECT_FALSE(Gfx->ParentColor());
    EXPECT_EQ(Win->Color(), clGreen);
}

// A native push button wrapped as a control.
class TNativeButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    // This name becomes the native window class, as the test below reads back with GetClassNameW.
    String ClassName() const override { return u"TNativeButton"; }
    std::vector<Word> Notifications;

protected:
    // The base fills in the parameters first; the subclass call then builds on the system's BUTTON
    // class. The style is added with an or, so the bits the base chose, such as those of a child
    // window, stay set.
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"BUTTON");
        Params.Style |= BS_PUSHBUTTON;
    }
    // The high word of WParam holds the notification code, here BN_CLICKED. The message number is
    // stored as well, to show that it came in its reflected form and not as the plain WM_COMMAND.
    void CNCommand(TMessage& Message) override
    {
        Notifications.push_back(HIWORD(Message.WParam));
        Messages.push_back(Message.Msg);
    }

public:
    std::vector<UINT> Messages;
};

// A native button reports its click to its parent window, not to itself. The form must therefore
// send the command back to the control that belongs to the button, where CNCommand receives it
// exactly once.
TEST_F(Controls, ANativeChildGetsItsCommandsReflected)
{
    TForm* form = NewForm();
    auto* button = new TNativeButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 90, 30);
    button->SetCaption(u"Native");
    ShowAndWait(form);
    wchar_t cls[32] = {};
    GetClassNameW(button->Handle(), cls, 32);
    EXPECT_EQ(std::wstring(cls), L"TNativeButton");
    // BM_CLICK makes the button go through its own press and release, so the notification comes
    // from the native code and is not forged by the test.
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(button->Notifications, std::vector<Word>{BN_CLICKED});
    EXPECT_EQ(button->Messages, std::vector<UINT>{0xBD11});  // CN_BASE + WM_COMMAND
    EXPECT_EQ(button->Caption(), u"Native");
}

// A native owner-drawn list box of variable item heights: its parent asks it
// through reflected messages for each item's height and picture.
class TNativeOwnerDrawList : public TWinControl {
public:
    using TWinControl::TWinControl;
    String ClassName() const override { return u"TNativeOwnerDrawList"; }
    std::vector<UINT> Measured;  // item ids asked for
    std::vector<UINT> Drawn;
    std::vector<UINT> Deleted;

protected:
    // The variable style makes the list ask for a height for each item separately. LBS_HASSTRINGS
    // makes the list keep the strings itself even though it does not draw them.
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"LISTBOX");
        Params.Style |= LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_HASSTRINGS;
    }
    // The structure belongs to the list box, which reads the height back from it after the call.
    // The height grows with the item, 10, 15 and 20 for items 0 to 2, so a mixed-up item would
    // show. A result of 1 reports the message as handled.
    void CNMeasureItem(TMessage& Message) override
    {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        Measured.push_back(mi->itemID);
        mi->itemHeight = 10 + 5 * mi->itemID;
        Message.Result = 1;
    }
    void CNDrawItem(TMessage& Message) override
    {
        Drawn.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->itemID);
        Message.Result = 1;
    }
    // Takes the deletion message at the dispatch step, ahead of the handlers, and returns at once
    // so that the base does not treat it a second time. Other messages go on to the base
    // unchanged.
    void Dispatch(TMessage& Message) override
    {
        switch (Message.Msg) {
        case CN_DELETEITEM:
            Deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam)->itemID);
            Message.Result = 1;
            return;
        }
        TWinControl::Dispatch(Message);
    }
};

// Measuring and drawing requests go to the parent window, which has to find the right child for
// them. With two lists of the same class on one form, a lookup by class or by position would be
// caught, because the second must stay without entries.
TEST_F(Controls, OwnerDrawnItemMessagesReachTheNativeChild)
{
    TForm* form = NewForm();
    auto* list = new TNativeOwnerDrawList(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 120);
    // A sibling made first: the item messages must not go to it.
    auto* other = new TNativeOwnerDrawList(form);
    other->SetParent(form);
    other->SetBounds(200, 10, 150, 120);
    ShowAndWait(form);
    // The list asks for the height while the string is being added, so Measured is complete when
    // the loop ends. The list is unsorted, which makes the ids run 0, 1, 2.
    for (const wchar_t* s : {L"a", L"b", L"c"}) SendMessageW(list->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(list->Measured, (std::vector<UINT>{0, 1, 2}));
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 2, 0), 20);
    RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    // At least three, since showing may already have drawn some of them. The heights add up to 45
    // of the 120 pixels available, so all three are in view.
    EXPECT_EQ(list->Drawn.size() >= 3u, true);
    EXPECT_TRUE(other->Measured.empty());
    EXPECT_TRUE(other->Drawn.empty());
}

// Destroying a window takes its child windows along, so after RecreateWnd both the form and win
// need new ones. Caption, bounds and visibility must survive this in the control objects and be
// applied to the new windows, with win again a child of the form.
TEST_F(Controls, RecreateWndKeepsTheStateAndTheChildren)
{
    MakeForm();
    Win->SetCaption(u"Child");
    Form->SetCaption(u"Parent");
    // Reading the handles here makes sure that both windows exist before the form's is replaced;
    // the values are kept for the comparison.
    HWND oldForm = Form->Handle(), oldChild = Win->Handle();
    TRect bounds = Win->BoundsRect();
    Form->RecreateWnd();
    Pump();
    ASSERT_TRUE(Form->HandleAllocated());
    EXPECT_NE(Form->Handle(), oldForm);
    EXPECT_FALSE(IsWindow(oldForm));
    EXPECT_TRUE(Win->HandleAllocated());
    EXPECT_NE(Win->Handle(), oldChild);
    EXPECT_EQ(GetParent(Win->Handle()), Form->Handle());
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    EXPECT_TRUE(IsWindowVisible(Win->Handle()));
    EXPECT_EQ(Win->BoundsRect(), bounds);
    EXPECT_EQ(Win->Caption(), u"Child");
    EXPECT_EQ(Form->Caption(), u"Parent");
}

// A control of class T owned by Owner, placed on Parent at R; a plain
// windowed control given csAcceptsControls is a panel.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const TRect& R, TControlStyle Extra = 0)
{
    auto* c = new T(Owner);
    c->SetControlStyle(c->ControlStyle() | Extra);
    c->SetParent(Parent);
    c->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    return c;
}

TEST_F(Controls, AFormFreedTakesItsNestedWindowsWithItAndTheNextFormWorks)
{
    // A panel holding an edit with the focus, a tree view with nodes and a
    // control the user holds the mouse button on (the capture and the mouse
    // control), drawing through a device context kept outside a paint; the
    // form is freed meanwhile. Three rounds: the process's GDI objects stay as
    // after the first, and every node is deleted.
    int gdiAfterFirst = -1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto* form = NewForm<TFormRecorder>();
        form->SetFormStyle(fsStayOnTop);
        auto* panel = Place<TCustomControl>(form, form, Rect(0, 0, 300, 200), csAcceptsControls);
        auto* edit = Place<TEdit>(form, panel, Rect(10, 10, 110, 34));
        auto* held = Place<TWinRecorder>(form, panel, Rect(10, 60, 110, 120), csCaptureMouse);
        held->Id = "held";
        // Owned by the panel and not by the form, so it is freed by a nested owner, one level
        // further down than the others.
        auto* tree = Place<TTreeView>(panel, panel, Rect(150, 10, 270, 110));
        int deleted = 0;
        // The counter is local to the round, and the form, with the tree on it, is deleted within
        // the same round, so the reference stays valid for the last node.
        tree->OnDeletion = [&deleted](TObject*, TTreeNode*) { ++deleted; };
        // The inner call makes the root and the outer one hangs the leaf under it: two nodes,
        // which is the count expected after the form is gone.
        tree->Items()->AddChild(tree->Items()->Add(nullptr, u"root"), u"leaf");
        ShowAndWait(form);
        edit->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit->Handle(); }));
        // Drawing outside a paint makes the canvas obtain a device context of its own, which has
        // to be given back when the control is freed.
        held->Canvas()->FillRect(Rect(0, 0, 4, 4));
        const TPoint at = held->ClientToScreen(Point(20, 20));
        MovePointer(at);
        LeftButton(true);
        // Reaching the capture is the point of the press: the form must be freed while one of its
        // controls holds the mouse.
        ASSERT_TRUE(PumpUntil([&] { return GetCapture() == held->Handle(); }));
        // The handles are copied while the controls exist, since they cannot be asked for them
        // after the delete.
        const std::vector<HWND> windows = {form->Handle(), panel->Handle(), edit->Handle(), held->Handle(),
                                           tree->Handle()};

        // The fixture is told before the deletion, the order kept wherever a test here frees a
        // form itself.
        Forget(form);
        delete form;
        // The button is still down for the system although its window is gone; left so, it would
        // spoil the click on the next form.
        LeftButton(false);
        Pump();
        for (HWND h : windows) {
            EXPECT_FALSE(IsWindow(h));
            EXPECT_EQ(FindControl(h), nullptr);
        }
        // Capture, mouse control and active control are the places where a reference to a freed
        // control could linger, so all three must be empty.
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(MouseControl(), nullptr);
        EXPECT_EQ(Screen->ActiveControl(), nullptr);
        EXPECT_EQ(deleted, 2);
        if (round == 0) gdiAfterFirst = LiveGdiObjects();
        else EXPECT_EQ(LiveGdiObjects(), gdiAfterFirst);

        // The next form, made at once, takes the user's click.
        MakeForm();
        // A form made straight afterwards shows that the freed one left no state behind that would
        // misdirect input.
        const TPoint click = Win->ClientToScreen(Point(5, 5));
        MovePointer(click);
        LeftButton(true);
        LeftButton(false);
        EXPECT_TRUE(PumpUntil([] { return std::find(Events.begin(), Events.end(), "win click") != Events.end(); }));
        Forget(Form);
        delete Form;
        Events.clear();
    }
}

// The first half replaces a parent's window and checks what lived in the child's native window,
// the list's strings and selection. The second half frees one control while its form and siblings
// continue.
TEST_F(Controls, AControlFreedAloneGoesWithItsWindowAndARecreatedOneKeepsItsChildrensItems)
{
    MakeForm();
    auto* panel = Place<TCustomControl>(Form, Form, Rect(150, 80, 350, 230), csAcceptsControls);
    auto* list = Place<TListBox>(Form, panel, Rect(5, 5, 125, 105));
    list->Items()->Add(u"one");
    list->Items()->Add(u"two");
    list->SetItemIndex(1);
    ShowAndWait(Form);

    const HWND oldList = list->Handle();
    // The list is not asked to do anything itself; its window goes because the panel's does, and
    // its contents have to be saved before that and filled in again after.
    panel->RecreateWnd();
    Pump();
    EXPECT_FALSE(IsWindow(oldList));
    ASSERT_TRUE(list->HandleAllocated());
    // The count is read from the new native window, and the text through the control, so both
    // sides are known to have the items.
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(list->Items()->Strings(1), u"two");
    EXPECT_EQ(list->ItemIndex(), 1);

    // Freed alone, a leaf takes its own window; its form and siblings stay.
    const HWND winWindow = Win->Handle();
    delete Win;
    // The fixture still holds this pointer, and it would otherwise name a freed control.
    Win = nullptr;
    EXPECT_FALSE(IsWindow(winWindow));
    EXPECT_EQ(FindControl(winWindow), nullptr);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    EXPECT_TRUE(IsWindowVisible(list->Handle()));
    EXPECT_EQ(list->Items()->Count(), 2);
}

// The parent's list runs from back to front, so the last control is on top and is hit first. Point
// (170, 40) lies in both gfx, which ends at (230, 60), and over, which starts at (160, 30), and
// goes to whichever stands later in the list.
TEST_F(Controls, ZOrderDecidesWhoIsHitAndWhichWindowIsOnTop)
{
    MakeForm();
    auto* over = new TGraphicRecorder(Form);
    over->SetParent(Form);
    over->SetBounds(160, 30, 80, 40);  // overlaps gfx
    EXPECT_EQ(Form->ControlAtPos(Point(170, 40), false), over);
    Gfx->BringToFront();
    EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), Gfx);
    EXPECT_EQ(Form->ControlAtPos(Point(170, 40), false), Gfx);
    Gfx->SendToBack();
    EXPECT_EQ(Form->Controls(0), Gfx);
    EXPECT_EQ(Form->ControlAtPos(Point(170, 40), false), over);
    // Windowed controls are left out of the search unless the extra argument asks for them, so the
    // same point inside win gives nothing first and win second.
    EXPECT_EQ(Form->ControlAtPos(Point(20, 20), false), nullptr);
    EXPECT_EQ(Form->ControlAtPos(Point(20, 20), false, true), Win);

    auto* win2 = new TWinRecorder(Form);
    win2->SetParent(Form);
    win2->SetBounds(20, 20, 100, 60);
    // GW_CHILD returns the topmost child window. A new control goes on top, and the native order
    // has to follow each later change of the list.
    EXPECT_EQ(GetWindow(Form->Handle(), GW_CHILD), win2->Handle());  // the top child window
    Win->BringToFront();
    EXPECT_EQ(GetWindow(Form->Handle(), GW_CHILD), Win->Handle());
    Win->SendToBack();
    EXPECT_EQ(GetWindow(Form->Handle(), GW_CHILD), win2->Handle());
}

// Windows puts a new child window on top of or below its siblings according to when it is made,
// while the framework promises the order of its own list. Windows made early, late or together
// with their parent must all end up where the list says.
TEST_F(Controls, WindowsStackInTheOrderOfTheirControlsHoweverTheyAreMade)
{
    // Children made with the form's window, one whose window is needed on its
    // own before, one added once the form has its window, one at its showing,
    // and a panel whose children come with it: the platform's order, top
    // first, is each list from its end.
    auto* form = NewForm<TFormRecorder>();
    std::vector<TWinControl*> made;
    auto add = [&](TWinControl* Parent, Integer X) {
        auto* c = new TWinRecorder(form);
        c->SetParent(Parent);
        c->SetBounds(X, 10, 30, 30);
        made.push_back(c);
        return c;
    };
    add(form, 10);
    // Asking for this window creates the parent's first, and the child added before it too, so the
    // later children join a form that already has a window.
    add(form, 50)->HandleNeeded();  // its form's window and the first one's with it
    add(form, 90);
    auto* panel = new TCustomControl(form);
    panel->SetControlStyle(panel->ControlStyle() | csAcceptsControls);
    panel->SetParent(form);
    panel->SetBounds(130, 0, 120, 60);
    add(panel, 5);
    add(panel, 45);
    add(form, 260);
    form->HandleNeeded();
    add(form, 300)->HandleNeeded();
    add(form, 340);  // made when the form shows
    ShowAndWait(form);
    // The same check runs for the form and for the nested panel, whose children got their windows
    // together with it.
    for (TWinControl* parent : {static_cast<TWinControl*>(form), static_cast<TWinControl*>(panel)}) {
        std::vector<HWND> expected, actual;
        // Walks the list from its end, because the last control is the topmost one, while the
        // system's walk begins at the top.
        for (Integer i = parent->ControlCount() - 1; i >= 0; --i)
            expected.push_back(static_cast<TWinControl*>(parent->Controls(i))->Handle());
        for (HWND h = GetWindow(parent->Handle(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) actual.push_back(h);
        EXPECT_EQ(actual, expected);
        for (HWND h : actual) EXPECT_TRUE(IsWindowVisible(h));
    }

    // The panel goes with its children; the form stays shown and repaints where it was.
    const HWND panelWindow = panel->Handle();
    delete panel;
    EXPECT_FALSE(IsWindow(panelWindow));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_VISIBLE);
    RECT update{};
    // Read without pumping in between, so the area the panel left is still waiting to be painted.
    // Its left edge must be the panel's, 130.
    EXPECT_TRUE(GetUpdateRect(form->Handle(), &update, FALSE));
    EXPECT_EQ(update.left, 130);
}

// Three levels decide the cursor: a screen-wide one, if set, wins over the control's own, and a
// number without a registered cursor falls back to the default.
TEST_F(Controls, CursorsFollowTheControlUnderThePointerAndTheScreen)
{
    MakeForm();
    HCURSOR custom = CopyCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS)));
    Screen->SetCursors(10, custom);
    EXPECT_EQ(Screen->Cursors(10), custom);
    EXPECT_EQ(Screen->Cursors(12345), Screen->Cursors(crDefault));
    Gfx->SetCursor(10);
    MovePointer(Gfx->ClientToScreen(Point(5, 5)));
    // The message is sent to the form's window because gfx has none; the form has to find the
    // control from the pointer's real position. That is why the pointer is moved over gfx before
    // the first call. It is sent, so GetCursor already shows the effect.
    auto setCursor = [&] {
        SendMessageW(Form->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Form->Handle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(setCursor(), custom);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(setCursor(), Screen->Cursors(crHourGlass));
    Screen->SetCursor(crDefault);
    EXPECT_EQ(setCursor(), custom);
    // Removing the registration makes number 10 behave like an unknown number again.
    Screen->SetCursors(10, nullptr);
    EXPECT_EQ(Screen->Cursors(10), Screen->Cursors(crDefault));
}

// Sizes itself to a content of its own, as an image control does.
class TContentSized : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // The size the control should take when it sizes itself, 64 wide and 48 high.
    TSize Content{64, 48};

protected:
    // The proposed size comes in by reference and is replaced, so whatever a caller asked for has
    // no influence while automatic sizing is on. Returning true accepts the new values.
    bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override
    {
        NewWidth = Content.cx;
        NewHeight = Content.cy;
        return true;
    }
};

// The panel ends at the farthest right and bottom edges of its children. Here b reaches 30 + 100 =
// 130 and 40 + 30 = 70, so the panel at (5, 5) ends at (135, 75); a lies inside that and adds
// nothing.
TEST_F(Controls, AutoSizeFitsAParentToItsChildrenAndAControlToItsContent)
{
    TForm* form = NewForm();
    auto* panel = new TCustomControl(form);
    panel->SetParent(form);
    panel->SetBounds(5, 5, 300, 200);
    auto* a = new TGraphicControl(form);
    a->SetParent(panel);
    a->SetBounds(10, 10, 50, 20);
    auto* b = new TGraphicControl(form);
    b->SetParent(panel);
    b->SetBounds(30, 40, 100, 30);
    panel->SetAutoSize(true);
    EXPECT_EQ(panel->BoundsRect(), Rect(5, 5, 135, 75));
    // The right edge of b moves to 180, so the panel's moves to 185, though nothing was set on the
    // panel itself.
    b->SetBounds(30, 40, 150, 30);  // a child that grows takes its parent along
    EXPECT_EQ(panel->BoundsRect(), Rect(5, 5, 185, 75));
    panel->SetBounds(5, 5, 20, 20);  // asked sizes give way to the content
    EXPECT_EQ(panel->BoundsRect(), Rect(5, 5, 185, 75));

    auto* image = new TContentSized(form);
    image->SetParent(form);
    image->SetBounds(0, 100, 10, 10);
    image->SetAutoSize(true);
    EXPECT_EQ(image->BoundsRect(), Rect(0, 100, 64, 148));
    // With automatic sizing off, a size that was refused before is accepted.
    image->SetAutoSize(false);
    image->SetBounds(0, 100, 10, 10);
    EXPECT_EQ(image->Width(), 10);
}

// Takes the Enter key for itself instead of leaving it to the dialog.
class TWantsReturn : public TTestButton {
public:
    using TTestButton::TTestButton;

protected:
    // Asked before a special key is treated as a dialog key. A result of 1 for Enter keeps it with
    // the control; the other keys get 0 and stay with the form.
    void CMWantSpecialKey(TMessage& Message) override { Message.Result = Message.WParam == VK_RETURN; }
};

// The same key is sent twice, to different focused buttons. With plain focused, Enter clicks the
// default button; with wants focused, it arrives as key 13 in that control's own event, and the
// default button is not clicked.
TEST_F(Controls, EnterGoesToTheDefaultButtonUnlessTheFocusedControlWantsIt)
{
    TForm* form = NewForm();
    auto* ok = new TTestButton(form);
    ok->SetParent(form);
    ok->Default = true;
    ok->OnClick = [](TObject*) { Events.push_back("ok click"); };
    auto* plain = new TTestButton(form);
    plain->SetParent(form);
    plain->SetLeft(100);
    auto* wants = new TWantsReturn(form);
    wants->SetParent(form);
    wants->SetLeft(200);
    wants->OnKeyDown = [](TObject*, Word& Key, TShiftState) { Events.push_back("key " + std::to_string(Key)); };
    ShowAndWait(form);
    // The cast gives both list elements one pointer type, which the deduction of the list needs.
    for (TTestButton* focused : {plain, static_cast<TTestButton*>(wants)}) {
        focused->SetFocus();
        PostMessageW(focused->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
        Pump();
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"ok click", "key 13"}));
}

// Answers its accelerator character, as a captioned button does.
class TAccelerated : public TTestButton {
public:
    using TTestButton::TTestButton;
    Char Accel = u'x';

protected:
    // The form offers the character to its controls in turn. A result of 1 claims it and ends the
    // search; for other characters the base decides.
    void CMDialogChar(TMessage& Message) override
    {
        if (Message.WParam == Accel) {
            Events.push_back("accel");
            Message.Result = 1;
            return;
        }
        TTestButton::CMDialogChar(Message);
    }
};

// A character is offered to the accelerators before the focused control's key press event. Nobody
// claims y, so it is pressed normally; x is claimed, so no "press x" appears, with or without Alt.
TEST_F(Controls, CharactersTheFocusedControlDoesNotWantReachTheFormsAccelerators)
{
    TForm* form = NewForm();
    auto* focused = new TTestButton(form);
    focused->SetParent(form);
    focused->OnKeyPress = [](TObject*, Char& Key) { Events.push_back(std::string("press ") + char(Key)); };
    // Between the form and the accelerator, so that the offer has to travel through a nested
    // parent to arrive.
    auto* panel = new TCustomControl(form);  // the accelerator sits one level down
    panel->SetParent(form);
    panel->SetBounds(0, 50, 200, 100);
    auto* accel = new TAccelerated(form);
    accel->SetParent(panel);
    ShowAndWait(form);
    focused->SetFocus();
    PostMessageW(focused->Handle(), WM_CHAR, 'y', 0x00150001);
    PostMessageW(focused->Handle(), WM_CHAR, 'x', 0x002D0001);
    PostMessageW(focused->Handle(), WM_SYSCHAR, 'x', 0x202D0001);  // with Alt
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"press y", "accel", "accel"}));
}

// The host is a plain system window with no control behind it. Setting it as the parent window
// must create the control's window at once. The host is a popup without a border at (50, 50), so
// the control at (10, 10) has its origin at screen point (60, 60).
TEST_F(Controls, AControlCanLiveInAWindowOfAnotherKind)
{
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    auto* c = new TCustomControl(nullptr);
    c->SetBounds(10, 10, 50, 30);
    c->SetParentWindow(host);
    ASSERT_TRUE(c->HandleAllocated());
    EXPECT_EQ(GetParent(c->Handle()), host);
    EXPECT_TRUE(IsWindowVisible(c->Handle()));
    EXPECT_EQ(c->ClientOrigin(), Point(60, 60));
    // There is no owner to free the control, and it goes before the host so that its window is
    // removed by the control itself.
    delete c;
    DestroyWindow(host);
}

// Follows the same rule as font and colour: the value comes from the parent until the control is
// given its own, which ends the link.
TEST_F(Controls, ShowHintFollowsTheParentUntilSetOnItsOwn)
{
    MakeForm();
    EXPECT_TRUE(Gfx->ParentShowHint());
    Form->SetShowHint(true);
    EXPECT_TRUE(Gfx->ShowHint());
    EXPECT_TRUE(Win->ShowHint());
    Gfx->SetShowHint(false);
    EXPECT_FALSE(Gfx->ParentShowHint());
    // Switched off and on again so that the form really changes and tells its children; gfx must
    // ignore it.
    Form->SetShowHint(false);
    Form->SetShowHint(true);
    EXPECT_FALSE(Gfx->ShowHint());
    Gfx->SetHint(u"A tip");
    EXPECT_EQ(Gfx->Hint(), u"A tip");
}

// Goes both ways: a pointer moved by the test is read through Mouse, and one set through Mouse is
// read back. The second point differs from the first, so an unchanged position would be noticed.
TEST_F(Controls, TheMouseTellsWhereThePointerIs)
{
    MovePointer(Point(321, 123));
    EXPECT_EQ(Mouse->CursorPos(), Point(321, 123));
    Mouse->SetCursorPos(Point(322, 124));
    EXPECT_EQ(Mouse->CursorPos(), Point(322, 124));
    EXPECT_EQ(Mouse->DragThreshold(), 5);
}

// Handle creates the window when it is first needed, and a child window needs a parent, so the
// request must fail with an exception. The control stays whole after it and is deleted normally.
TEST_F(Controls, AControlWithoutAParentWindowCannotGetOne)
{
    auto* orphan = new TCustomControl(nullptr);
    EXPECT_THROW(orphan->Handle(), EInvalidOperation);
    delete orphan;
}

// Records each frame, focus, scroll, timer and print handler it receives.
class THandlerRecorder : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> Seen;

protected:
    // The name is stored without its WM or CM prefix, in the spelling of the Handler column of the
    // test's table.
    void Note(const char* Name) { Seen.push_back(Name); }
    // This handler and those after it note their name first and then hand the message to the base,
    // so the control still behaves as usual and a nested message is listed after the one that
    // caused it.
    void WMNCCalcSize(TMessage& M) override { Note("NCCalcSize"); TCustomControl::WMNCCalcSize(M); }
    void WMNCPaint(TMessage& M) override { Note("NCPaint"); TCustomControl::WMNCPaint(M); }
    void WMNCHitTest(TMessage& M) override { Note("NCHitTest"); TCustomControl::WMNCHitTest(M); }
    void WMNCActivate(TMessage& M) override { Note("NCActivate"); TCustomControl::WMNCActivate(M); }
    // The non-client mouse handlers take the message in its mouse form, with the same name scheme;
    // an override with another parameter type would not match the base's.
    void WMNCMouseMove(TWMMouse& M) override { Note("NCMouseMove"); TCustomControl::WMNCMouseMove(M); }
    void WMNCMouseLeave(TMessage& M) override { Note("NCMouseLeave"); TCustomControl::WMNCMouseLeave(M); }
    void WMNCLButtonDown(TWMMouse& M) override { Note("NCLButtonDown"); TCustomControl::WMNCLButtonDown(M); }
    void WMNCLButtonUp(TWMMouse& M) override { Note("NCLButtonUp"); TCustomControl::WMNCLButtonUp(M); }
    void WMNCLButtonDblClk(TWMMouse& M) override { Note("NCLButtonDblClk"); TCustomControl::WMNCLButtonDblClk(M); }
    void WMNCRButtonDown(TWMMouse& M) override { Note("NCRButtonDown"); TCustomControl::WMNCRButtonDown(M); }
    void WMNCRButtonUp(TWMMouse& M) override { Note("NCRButtonUp"); TCustomControl::WMNCRButtonUp(M); }
    void WMNCRButtonDblClk(TWMMouse& M) override { Note("NCRButtonDblClk"); TCustomControl::WMNCRButtonDblClk(M); }
    void WMNCMButtonDown(TWMMouse& M) override { Note("NCMButtonDown"); TCustomControl::WMNCMButtonDown(M); }
    void WMNCMButtonUp(TWMMouse& M) override { Note("NCMButtonUp"); TCustomControl::WMNCMButtonUp(M); }
    void WMNCMButtonDblClk(TWMMouse& M) override { Note("NCMButtonDblClk"); TCustomControl::WMNCMButtonDblClk(M); }
    void WMNCXButtonDown(TWMMouse& M) override { Note("NCXButtonDown"); TCustomControl::WMNCXButtonDown(M); }
    void WMNCXButtonUp(TWMMouse& M) override { Note("NCXButtonUp"); TCustomControl::WMNCXButtonUp(M); }
    void WMNCXButtonDblClk(TWMMouse& M) override { Note("NCXButtonDblClk"); TCustomControl::WMNCXButtonDblClk(M); }
    void WMSysCommand(TMessage& M) override { Note("SysCommand"); TCustomControl::WMSysCommand(M); }
    void WMSetText(TMessage& M) override { Note("SetText"); TCustomControl::WMSetText(M); }
    void WMWindowPosChanging(TMessage& M) override { Note("WindowPosChanging"); TCustomControl::WMWindowPosChanging(M); }
    void WMWindowPosChanged(TMessage& M) override { Note("WindowPosChanged"); TCustomControl::WMWindowPosChanged(M); }
    void WMGetDlgCode(TMessage& M) override { Note("GetDlgCode"); TCustomControl::WMGetDlgCode(M); }
    void WMSetFocus(TMessage& M) override { Note("SetFocus"); TCustomControl::WMSetFocus(M); }
    void WMKillFocus(TMessage& M) override { Note("KillFocus"); TCustomControl::WMKillFocus(M); }
    void WMHScroll(TMessage& M) override { Note("HScroll"); TCustomControl::WMHScroll(M); }
    void WMVScroll(TMessage& M) override { Note("VScroll"); TCustomControl::WMVScroll(M); }
    void WMTimer(TMessage& M) override { Note("Timer"); TCustomControl::WMTimer(M); }
    void WMContextMenu(TMessage& M) override { Note("ContextMenu"); TCustomControl::WMContextMenu(M); }
    void WMPrintClient(TMessage& M) override { Note("PrintClient"); TCustomControl::WMPrintClient(M); }
    void WMEraseBkgnd(TMessage& M) override { Note("EraseBkgnd"); TCustomControl::WMEraseBkgnd(M); }
    void WMMouseWheel(TMessage& M) override { Note("MouseWheel"); TCustomControl::WMMouseWheel(M); }
    void CMCancelMode(TMessage& M) override { Note("CancelMode"); TCustomControl::CMCancelMode(M); }
    void CMWantSpecialKey(TMessage& M) override { Note("WantSpecialKey"); TCustomControl::CMWantSpecialKey(M); }
    void CMTabStopChanged(TMessage& M) override { Note("TabStopChanged"); TCustomControl::CMTabStopChanged(M); }
};

// A table of messages, each sent to a showing control, with the handler that has to be reached. It
// guards against a wrong or absent entry in the dispatch from message numbers to methods.
TEST_F(Controls, EachMessageReachesTheHandlerNamedAfterIt)
{
    TForm* form = NewForm();
    auto* control = new THandlerRecorder(form);
    control->SetParent(form);
    control->SetBounds(10, 10, 100, 50);
    ShowAndWait(form);
    HWND wnd = control->Handle();
    RECT calc{0, 0, 100, 50};
    // The flags say that neither place, size, order nor activation changes, so the two position
    // messages pass through the handlers without altering the control.
    WINDOWPOS pos{wnd, nullptr, 10, 10, 100, 50, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE};
    TDib dib(100, 50);
    const wchar_t text[] = L"named";
    const LPARAM screenPos = Pos(20, 20);
    struct {
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        const char* Handler;
    } cases[] = {
        {WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc), "NCCalcSize"},
        {WM_NCPAINT, 1, 0, "NCPaint"},
        {WM_NCHITTEST, 0, screenPos, "NCHitTest"},
        {WM_NCACTIVATE, TRUE, 0, "NCActivate"},
        {WM_NCMOUSEMOVE, HTBORDER, screenPos, "NCMouseMove"},
        {WM_NCMOUSELEAVE, 0, 0, "NCMouseLeave"},
        {WM_NCLBUTTONDOWN, HTBORDER, screenPos, "NCLButtonDown"},
        {WM_NCLBUTTONUP, HTBORDER, screenPos, "NCLButtonUp"},
        {WM_NCLBUTTONDBLCLK, HTBORDER, screenPos, "NCLButtonDblClk"},
        {WM_NCRBUTTONDOWN, HTBORDER, screenPos, "NCRButtonDown"},
        {WM_NCRBUTTONUP, HTBORDER, screenPos, "NCRButtonUp"},
        {WM_NCRBUTTONDBLCLK, HTBORDER, screenPos, "NCRButtonDblClk"},
        {WM_NCMBUTTONDOWN, HTBORDER, screenPos, "NCMButtonDown"},
        {WM_NCMBUTTONUP, HTBORDER, screenPos, "NCMButtonUp"},
        {WM_NCMBUTTONDBLCLK, HTBORDER, screenPos, "NCMButtonDblClk"},
        {WM_NCXBUTTONDOWN, MAKEWPARAM(HTBORDER, XBUTTON1), screenPos, "NCXButtonDown"},
        {WM_NCXBUTTONUP, MAKEWPARAM(HTBORDER, XBUTTON1), screenPos, "NCXButtonUp"},
        {WM_NCXBUTTONDBLCLK, MAKEWPARAM(HTBORDER, XBUTTON1), screenPos, "NCXButtonDblClk"},
        {WM_SYSCOMMAND, 0, 0, "SysCommand"},
        {WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), "SetText"},
        {WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos), "WindowPosChanging"},
        {WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos), "WindowPosChanged"},
        {WM_GETDLGCODE, 0, 0, "GetDlgCode"},
        {WM_SETFOCUS, 0, 0, "SetFocus"},
        {WM_KILLFOCUS, 0, 0, "KillFocus"},
        {WM_HSCROLL, SB_LINEDOWN, 0, "HScroll"},
        {WM_VSCROLL, SB_LINEDOWN, 0, "VScroll"},
        {WM_TIMER, 7, 0, "Timer"},
        {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), screenPos, "ContextMenu"},
        {WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.DC()), PRF_CLIENT, "PrintClient"},
        {WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib.DC()), 0, "EraseBkgnd"},
        {WM_MOUSEWHEEL, 0, screenPos, "MouseWheel"},
        {CM_CANCELMODE, 0, 0, "CancelMode"},
        {CM_WANTSPECIALKEY, VK_RETURN, 0, "WantSpecialKey"},
        {CM_TABSTOPCHANGED, 0, 0, "TabStopChanged"},
    };
    // The list is emptied for each message, so an earlier case cannot satisfy a later one. The
    // name is searched for and the list not compared as a whole, because default handling may send
    // further messages to the same control.
    for (const auto& c : cases) {
        control->Seen.clear();
        // Sent and not posted: the handler has finished on return, and the parameters point to
        // locals of this test.
        SendMessageW(wnd, c.Msg, c.WParam, c.LParam);
        EXPECT_NE(std::find(control->Seen.begin(), control->Seen.end(), std::string(c.Handler)), control->Seen.end())
            << "message 0x" << std::hex << c.Msg << " did not reach WM/CM" << c.Handler;
    }
    // The WM_SETTEXT case went through to the base, so the control's caption has changed with it.
    EXPECT_EQ(control->Caption(), u"named");
}

// A windowless control with a timer of its own and a context menu handler.
class TTimedGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::vector<std::string> Seen;

protected:
    // WParam is the number the timer was started with, here 3 or 4. Stopping it on its first tick
    // gives exactly one entry for each timer and brings the thread's timer count back down.
    void WMTimer(TMessage& Message) override
    {
        Seen.push_back("timer " + std::to_string(Message.WParam));
        StopTimer(Message.WParam);
    }
    void WMContextMenu(TMessage&) override { Seen.push_back("context menu"); }
};

// System timers belong to windows, which this control lacks, so its timers run through a window
// shared by the thread. The counts are taken relative to the start, since other parts may have
// timers running.
TEST_F(Controls, AWindowlessControlHasTimersAndHandlersOfItsOwn)
{
    TForm* form = NewForm();
    auto* control = new TTimedGraphic(form);
    control->SetParent(form);
    HWND timerWindow = ThreadTimerWindow();
    Integer timers = ThreadTimerCount();
    control->StartTimer(3, 10);
    control->StartTimer(4, 10);
    EXPECT_EQ(ThreadTimerCount(), timers + 2);
    ASSERT_TRUE(PumpUntil([&] { return control->Seen.size() == 2; }));
    // Two timers with the same interval may fire in either order, so the entries are sorted before
    // comparing.
    std::sort(control->Seen.begin(), control->Seen.end());
    EXPECT_EQ(control->Seen, (std::vector<std::string>{"timer 3", "timer 4"}));
    EXPECT_EQ(ThreadTimerCount(), timers);
    // Compared just when the shared window existed beforehand; otherwise the first timer had to
    // create it.
    if (timerWindow) EXPECT_EQ(ThreadTimerWindow(), timerWindow);
    control->Seen.clear();
    control->Perform(WM_CONTEXTMENU, 0, -1);
    EXPECT_EQ(control->Seen, (std::vector<std::string>{"context menu"}));
    // A control that goes stops its timers.
    control->StartTimer(5, 10);
    // No message is pumped after the start, so the timer has not fired, and the count can fall
    // only through the control's deletion.
    delete control;
    EXPECT_EQ(ThreadTimerCount(), timers);
}

// Fills itself with one colour and notes the context it painted on.
class TFillControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    using TWinControl::PaintBuffer;
    // Changed between paints so that the pixel read afterwards proves which paint is on the
    // screen.
    TColor Fill = clRed;
    std::vector<HDC> PaintedOn;
    DWORD LastKind = 0;  // what the last paint's context was (OBJ_DC, OBJ_MEMDC)

protected:
    // The context is noted before drawing, and its kind is taken at once, because the context need
    // not exist any more when the test looks at it.
    void Paint() override
    {
        PaintedOn.push_back(Canvas()->Handle());
        LastKind = GetObjectType(Canvas()->Handle());
        Canvas()->Brush()->SetColor(Fill);
        Canvas()->FillRect(ClientRect());
    }
};

// Without buffering, Paint gets the window's own context and there is no bitmap. With it, Paint
// gets a memory context, and one bitmap is kept between paints and replaced only when the control
// outgrows it. Turning the buffering off gives the bitmap up.
TEST_F(Controls, ADoubleBufferedControlPaintsThroughOneKeptBitmap)
{
    TForm* form = NewForm();
    auto* control = new TFillControl(form);
    control->SetParent(form);
    control->SetBounds(20, 20, 60, 40);
    ShowAndWait(form);
    // Returns the kind of context used by this repaint, or 0 if Paint did not run, which equals
    // neither OBJ_DC nor OBJ_MEMDC and so fails the comparison.
    auto repaint = [&] {
        control->PaintedOn.clear();
        control->Repaint();
        Pump();
        return control->PaintedOn.empty() ? 0 : static_cast<int>(control->LastKind);
    };
    // Straight onto the window...
    EXPECT_EQ(repaint(), OBJ_DC);
    EXPECT_EQ(control->PaintBuffer(), nullptr);
    // ...or into the off-screen bitmap, copied to the screen.
    control->SetDoubleBuffered(true);
    control->Fill = clBlue;
    EXPECT_EQ(repaint(), OBJ_MEMDC);
    HBITMAP buffer = control->PaintBuffer();
    ASSERT_NE(buffer, nullptr);
    TPoint centre = control->ClientToScreen(Point(30, 20));
    // A pixel from the middle of the 60 by 40 control, read from the screen: painting into the
    // bitmap is not enough, it must have been copied out as well.
    EXPECT_EQ(ScreenPixel(centre.X, centre.Y), RGB(0, 0, 255));
    control->Fill = clLime;
    EXPECT_EQ(repaint(), OBJ_MEMDC);
    EXPECT_EQ(control->PaintBuffer(), buffer);  // kept, not made again
    EXPECT_EQ(ScreenPixel(centre.X, centre.Y), RGB(0, 255, 0));
    // A larger control needs a larger bitmap; a smaller one keeps it.
    control->SetBounds(20, 20, 120, 40);
    repaint();
    HBITMAP larger = control->PaintBuffer();
    BITMAP info{};
    GetObjectW(larger, sizeof info, &info);
    // At least the new width; a bitmap made with room to spare would do too.
    EXPECT_GE(info.bmWidth, 120);
    control->SetBounds(20, 20, 50, 30);
    repaint();
    EXPECT_EQ(control->PaintBuffer(), larger);

    // WM_PRINTCLIENT paints straight into the context handed in.
    TDib picture(50, 30);
    control->PaintedOn.clear();
    control->Fill = clYellow;
    // The caller has already provided a target, so even with buffering on, the control's own
    // bitmap is left out. The handle noted by Paint must be the very one that was passed.
    SendMessageW(control->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.DC()), PRF_CLIENT);
    ASSERT_EQ(control->PaintedOn.size(), 1u);
    EXPECT_EQ(control->PaintedOn[0], picture.DC());
    EXPECT_EQ(picture.Pixel(25, 15), 0xFFFF00u);
    control->SetDoubleBuffered(false);
    EXPECT_EQ(control->PaintBuffer(), nullptr);
}

} // namespace

namespace {

// Records which of the property notifications' handlers it receives.
template <class Base>
class TNotificationHandlers : public Base {
public:
    explicit TNotificationHandlers(TComponent* AOwner) : Base(AOwner) {}
    std::vector<std::string> Seen;

protected:
    // These overrides sit one step behind TRecorder's check in WndProc: they show that the
    // notification was passed on to its handler, not merely that it arrived. The name is noted
    // before the base reacts, since that reaction may cause further notifications.
    void CMEnabledChanged(TMessage& M) override { Seen.push_back("EnabledChanged"); Base::CMEnabledChanged(M); }
    void CMVisibleChanged(TMessage& M) override { Seen.push_back("VisibleChanged"); Base::CMVisibleChanged(M); }
    void CMTextChanged(TMessage& M) override { Seen.push_back("TextChanged"); Base::CMTextChanged(M); }
    void CMFontChanged(TMessage& M) override { Seen.push_back("FontChanged"); Base::CMFontChanged(M); }
    void CMColorChanged(TMessage& M) override { Seen.push_back("ColorChanged"); Base::CMColorChanged(M); }
    void CMCursorChanged(TMessage& M) override { Seen.push_back("CursorChanged"); Base::CMCursorChanged(M); }
    void CMParentFontChanged(TMessage& M) override
    {
        Seen.push_back("ParentFontChanged");
        Base::CMParentFontChanged(M);
    }
    void CMParentColorChanged(TMessage& M) override
    {
        Seen.push_back("ParentColorChanged");
        Base::CMParentColorChanged(M);
    }
};

// Each change is applied to a windowed and a windowless control, and its handler must be among
// those called. The last two cases change the panel and not the control, to check that the news
// travels down to children that follow it.
TEST_F(Controls, EachPropertyChangeReachesTheHandlerNamedAfterItsNotification)
{
    TForm* form = NewForm();
    auto* panel = new TCustomControl(form);
    panel->SetControlStyle(panel->ControlStyle() | csAcceptsControls);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 200, 100);
    auto* win = new TNotificationHandlers<TCustomControl>(form);
    win->SetParent(panel);
    auto* gfx = new TNotificationHandlers<TGraphicControl>(form);
    gfx->SetParent(panel);
    ShowAndWait(form);
    struct {
        const char* Change;
        std::function<void(TControl*)> Apply;
        const char* Handler;
    } cases[] = {
        {"Enabled", [](TControl* C) { C->SetEnabled(false); }, "EnabledChanged"},
        {"Visible", [](TControl* C) { C->SetVisible(false); }, "VisibleChanged"},
        {"Text", [](TControl* C) { C->SetText(u"changed"); }, "TextChanged"},
        {"Font", [](TControl* C) { C->Font()->SetName(u"Courier New"); }, "FontChanged"},
        {"Color", [](TControl* C) { C->SetColor(clRed); }, "ColorChanged"},
        {"Cursor", [](TControl* C) { C->SetCursor(crHandPoint); }, "CursorChanged"},
        // The parent's changes reach the children that follow it.
        {"parent's Font", [&](TControl* C) { panel->Font()->SetHeight(C == win ? -18 : -19); }, "ParentFontChanged"},
        {"parent's Color", [&](TControl* C) { panel->SetColor(C == win ? clAqua : clYellow); }, "ParentColorChanged"},
    };
    // For each case win comes before gfx, and the controls keep what earlier cases did, so both
    // are disabled and hidden by the time their text changes. The panel's cases use a different
    // value for each control, since setting the same one twice would be no change for the second.
    for (const auto& c : cases)
        for (auto* control : std::initializer_list<TControl*>{win, gfx}) {
            auto& seen = control == win ? win->Seen : gfx->Seen;
            // The Font and Color cases have given the control values of its own, which cut it off
            // from the panel. The link has to be restored, or the parent's change would not
            // arrive.
            if (std::string(c.Change).rfind("parent", 0) == 0) {
                control->SetParentFont(true);
                control->SetParentColor(true);
            }
            // Cleared after the links are restored, because restoring them can send notifications
            // too.
            seen.clear();
            c.Apply(control);
            EXPECT_NE(std::find(seen.begin(), seen.end(), c.Handler), seen.end())
                << c.Change << " on the " << (control == win ? "windowed" : "windowless") << " control";
        }
    // Following the parent: its font and colour are theirs; a font of their own stops that.
    EXPECT_EQ(win->Font()->Height(), -19);
    EXPECT_EQ(gfx->Font()->Height(), -19);
    EXPECT_EQ(gfx->Color(), clYellow);
    gfx->Font()->SetHeight(-30);
    EXPECT_FALSE(gfx->ParentFont());
    // Win still follows and takes the name; gfx, with its own height of -30, is not touched.
    // Linking it again brings back the panel's -19.
    panel->Font()->SetName(u"Arial");
    EXPECT_EQ(gfx->Font()->Height(), -30);
    EXPECT_EQ(win->Font()->Name(), u"Arial");
    gfx->SetParentFont(true);
    EXPECT_EQ(gfx->Font()->Height(), -19);
}

// A native single-line edit as a control.
class TNativeEdit : public TWinControl {
public:
    // The tab stop is switched on here so that the edit takes part in the tab order unless a test
    // turns it off.
    explicit TNativeEdit(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }
    String ClassName() const override { return u"TNativeEdit"; }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"EDIT");
        Params.Style |= WS_BORDER | ES_AUTOHSCROLL;
    }
};

// Each pair is a virtual key and whether it is released. The whole sequence goes to SendInput in
// one call, so no other input can fall between Shift and Tab. It lands in whichever window has the
// keyboard focus, which is why the caller brings its form to the front first.
void SendKeys(std::initializer_list<std::pair<WORD, bool>> Keys)
{
    std::vector<INPUT> in;
    for (auto [key, up] : Keys) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Uses real key presses over a mix of native edits and the framework's own buttons. Of six
// controls three can be visited, b2, b1 and edit; hidden, disabled and noStop each fail for a
// different reason. Both directions must skip them and wrap round.
TEST_F(Controls, TabAndShiftTabVisitNativeAndOwnControlsInTabOrderSkippingDisabledAndHidden)
{
    TForm* form = NewForm();
    form->SetFormStyle(fsStayOnTop);
    auto* b1 = new TTestButton(form);
    auto* edit = new TNativeEdit(form);
    auto* hidden = new TTestButton(form);
    auto* disabled = new TNativeEdit(form);
    auto* b2 = new TTestButton(form);
    auto* noStop = new TTestButton(form);
    noStop->SetTabStop(false);
    int x = 0;
    for (TWinControl* c : std::initializer_list<TWinControl*>{b1, edit, hidden, disabled, b2, noStop}) {
        c->SetParent(form);
        // Each control is 60 wide and the next starts 64 further on, so none covers another.
        c->SetBounds(x, 10, 60, 24);
        x += 64;
    }
    hidden->SetVisible(false);
    disabled->SetEnabled(false);
    b2->SetTabOrder(0);  // b2, b1, edit, hidden, disabled, noStop
    ShowAndWait(form);
    SetForegroundWindow(form->Handle());
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == b2->Handle(); }));
    // Waits for the focus to arrive, then drains the queue so that the key releases are handled
    // before the next press.
    auto press = [&](bool Shift, TWinControl* Expected) {
        // Shift goes down before Tab and comes up after it, so it counts as held for the whole of
        // the Tab key.
        if (Shift) SendKeys({{VK_SHIFT, false}, {VK_TAB, false}, {VK_TAB, true}, {VK_SHIFT, true}});
        else SendKeys({{VK_TAB, false}, {VK_TAB, true}});
        EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Expected->Handle(); }))
            << "expected the control of tab order " << Expected->TabOrder();
        Pump();
    };
    press(false, b1);
    press(false, edit);
    press(false, b2);  // past the hidden, the disabled and the one without a tab stop, round to the start
    // Backwards from the first control means round to the end, past noStop, disabled and hidden,
    // to edit.
    press(true, edit);
    press(true, b1);
    EXPECT_EQ(form->ActiveControl(), b1);
}

// A windowed control that paints nothing: what shows is its erase.
class TBlankControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

// Two points of the blank control are compared. Point (80, 50) lies over (110, 80) of the form,
// bare background; (15, 15) lies over (45, 45), inside the square from 40 to 60. With the style
// set they show the form's red and the square's green; without it both show the control's own
// blue.
TEST_F(Controls, AControlWithParentBackgroundShowsItsParentsBackgroundNotItsColour)
{
    for (bool parentBackground : {false, true}) {
        TForm* form = NewForm();
        form->SetColor(clRed);
        auto* square = new TColourSquare(form);
        square->SetParent(form);
        square->SetBounds(40, 40, 20, 20);
        square->SetColor(clLime);
        auto* blank = new TBlankControl(form);
        blank->SetParent(form);
        blank->SetBounds(30, 30, 100, 60);
        blank->SetParentColor(false);
        blank->SetColor(clBlue);
        // Set before the form is shown, so the first erase already follows it.
        if (parentBackground) blank->SetControlStyle(blank->ControlStyle() | csParentBackground);
        ShowAndWait(form);
        TPoint edge = blank->ClientToScreen(Point(80, 50));
        TPoint under = blank->ClientToScreen(Point(15, 15));  // the form's windowless square lies there
        EXPECT_EQ(ScreenPixel(edge.X, edge.Y), parentBackground ? RGB(255, 0, 0) : RGB(0, 0, 255));
        EXPECT_EQ(ScreenPixel(under.X, under.Y), parentBackground ? RGB(0, 255, 0) : RGB(0, 0, 255));
        // The next round puts another form up, and its pixels are read from the screen, so this
        // one must not lie over it.
        form->Hide();
    }
}

// ---------------------------------------------------------------------------
// Controls freed inside their own messages

// Runs After once it has handled a message, and notes its going.
template <class Base>
class TFreeLogged : public Base {
public:
    using Base::Base;
    // Marks the moment the object really ends, which the tests compare with the moment delete was
    // called. Id is still usable here, since members are destroyed after the destructor's body.
    ~TFreeLogged() override { Events.push_back(Id + " freed"); }
    std::string Id = "?";
    std::function<void(TMessage&)> After;

protected:
    // The hook runs after the base has finished with the message, so messages sent during it have
    // had their hooks run already. The log therefore shows inner messages first.
    void WndProc(TMessage& Message) override
    {
        Base::WndProc(Message);
        if (After) After(Message);
    }
};
using TFreeLoggedButton = TFreeLogged<TNativeButton>;
using TFreeLoggedPanel = TFreeLogged<TCustomControl>;

// The click is handled several levels deep: the button's WM_LBUTTONUP makes the native code notify
// the panel, which reflects the command back to the button. A delete at the innermost level must
// take the button off its parent and the screen at once, but the destructor has to wait until
// WM_LBUTTONUP has returned. Each case therefore ends with "button up done" before "button freed".
TEST_F(Controls, AControlFreedInsideItsOwnMessageGoesWhenTheOutermostIsDone)
{
    // A native button owned by Owner on a panel of the form; the user clicks
    // it, and what the case arranges frees it.
    struct TScene {
        // Separate from the form and the panel, so that a case can tell the button leaving its
        // owner from it leaving its parent.
        TComponent* Owner;
        TFreeLoggedPanel* Panel;
        TFreeLoggedButton* Button;
        HWND Wnd;
        // Called when the button has received its own click notification; left empty by the cases
        // that act from the panel.
        std::function<void()> Clicked;
    };
    struct TCase {
        const char* Name;
        std::function<void(TScene&)> Arrange;
        std::vector<std::string> Expected;
    };
    const TCase cases[] = {
        {"the button frees itself in its click",
         [](TScene& S) {
             // Works on the scene by reference: the window's handle is filled in after the form is
             // shown, later than this assignment.
             S.Clicked = [&S] {
                 delete S.Button;
                 // Still whole, but off its parent, its owner and the screen.
                 bool gone = !S.Button->Parent() && !S.Button->Owner() && !IsWindowVisible(S.Wnd) &&
                             GetParent(S.Wnd) != S.Panel->Handle() && S.Panel->ControlCount() == 0;
                 Events.push_back(gone ? "clicked: left at once" : "clicked: still placed");
             };
         },
         {"clicked: left at once", "button up done", "button freed"}},
        {"its parent frees it in its handler of the button's notification",
         [](TScene& S) {
             // At this point the reflected notification has already come back from the button,
             // since the hook follows the panel's own handling of WM_COMMAND. The button is still
             // inside its WM_LBUTTONUP.
             S.Panel->After = [&S](TMessage& M) {
                 if (M.Msg != WM_COMMAND || HIWORD(M.WParam) != BN_CLICKED) return;
                 delete S.Button;
                 Events.push_back("panel freed it");
             };
         },
         {"panel freed it", "button up done", "button freed"}},
        {"its parent frees itself, and the button with it, in that handler",
         [](TScene& S) {
             // The panel has no message of its own outside this one, so it ends as soon as
             // WM_COMMAND is done; the button waits longer, for its mouse message. Hence "panel
             // freed" comes before "button up done".
             S.Panel->After = [&S](TMessage& M) {
                 if (M.Msg != WM_COMMAND || HIWORD(M.WParam) != BN_CLICKED) return;
                 delete S.Panel;
                 Events.push_back("panel freed itself");
             };
         },
         {"panel freed itself", "panel freed", "button up done", "button freed"}},
        {"nested: a message it sends itself frees it, then the click frees it again",
         [](TScene& S) {
             S.Clicked = [&S] {
                 // Opens a message inside the click. The delete made in it must not take effect
                 // when this inner message ends, because the click around it is still running; the
                 // caption read afterwards tests exactly that.
                 SendMessageW(S.Wnd, WM_APP, 0, 0);
                 Events.push_back(S.Button->Caption() == u"Native" ? "caption still readable" : "caption lost");
                 delete S.Button;  // a second free while the first waits does nothing more
             };
             TFreeLoggedButton* button = S.Button;
             // The hook already in place logs the release and starts the click action, so it is
             // copied and called first by the one that replaces it.
             auto logUp = button->After;
             button->After = [button, logUp](TMessage& M) {
                 logUp(M);
                 if (M.Msg != WM_APP) return;
                 delete button;
                 Events.push_back("freed in WM_APP");
             };
         },
         {"freed in WM_APP", "caption still readable", "button up done", "button freed"}},
        {"the platform destroys its parent's window meanwhile",
         [](TScene& S) {
             S.Clicked = [&S] {
                 delete S.Button;
                 // Normally a child window is destroyed with its parent. The waiting button has
                 // left the panel by now, so its window must survive until the native code running
                 // on it has returned.
                 DestroyWindow(S.Panel->Handle());
                 // The native procedure still runs on the button's window.
                 Events.push_back(IsWindow(S.Wnd) && !S.Panel->HandleAllocated() ? "button's window kept"
                                                                                 : "button's window lost");
             };
         },
         {"button's window kept", "button up done", "button freed"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm();
        TScene s{};
        s.Owner = new TComponent(nullptr);
        s.Panel = new TFreeLoggedPanel(form);
        s.Panel->Id = "panel";
        s.Panel->SetParent(form);
        s.Panel->SetBounds(0, 0, 300, 200);
        s.Button = new TFreeLoggedButton(s.Owner);
        s.Button->Id = "button";
        s.Button->SetParent(s.Panel);
        s.Button->SetBounds(10, 10, 90, 30);
        s.Button->SetCaption(u"Native");
        // Installed before Arrange, because one case wraps this hook. The click is recognised by
        // the reflected command, and the release is logged once the whole handling of the mouse
        // message is over.
        s.Button->After = [&s](TMessage& M) {
            if (M.Msg == CN_COMMAND && HIWORD(M.WParam) == BN_CLICKED && s.Clicked) s.Clicked();
            if (M.Msg == WM_LBUTTONUP) Events.push_back("button up done");
        };
        c.Arrange(s);
        ShowAndWait(form);
        // Kept apart from the button, which no longer exists when the handle is checked at the
        // end.
        s.Wnd = s.Button->Handle();
        TPoint at = s.Button->ClientToScreen(Point(20, 10));
        Events.clear();
        MovePointer(at);
        LeftButton(true);
        LeftButton(false);
        // The destructor's entry is awaited because it is the last step; the pump after it lets
        // anything still queued add to the log, which would then fail the comparison.
        EXPECT_TRUE(PumpUntil([] { return std::find(Events.begin(), Events.end(), "button freed") != Events.end(); }));
        Pump();
        EXPECT_EQ(Events, c.Expected);
        EXPECT_FALSE(IsWindow(s.Wnd));
        // The button left this owner when it was freed, so the owner has nothing to delete a
        // second time.
        delete s.Owner;
        Forget(form);
        delete form;  // with the panel, whose handler knows this scene
        Events.clear();
    }
}

// The same rule for a control without a window: the hook deletes it in the middle of its timer
// message, carries on to log "timer done", and the destructor follows once the message is
// finished.
TEST_F(Controls, AControlFreedByItsOwnTimerGoesWhenTheTimerMessageIsDone)
{
    TForm* form = NewForm();
    auto* gfx = new TFreeLogged<TGraphicControl>(form);
    gfx->Id = "gfx";
    gfx->SetParent(form);
    // The pointer is captured by value, so the hook does not depend on the test's local variable.
    gfx->After = [gfx](TMessage& M) {
        if (M.Msg != WM_TIMER) return;
        delete gfx;
        Events.push_back("timer done");
    };
    Events.clear();
    gfx->StartTimer(1, 10);
    // Two entries are the whole story, one from the hook and one from the destructor; a timer that
    // kept running after the delete would have no control left to reach.
    ASSERT_TRUE(PumpUntil([] { return Events.size() == 2; }));
    EXPECT_EQ(Events, (std::vector<std::string>{"timer done", "gfx freed"}));
    // The control has also left the form's list, so the form does not try to free it again.
    EXPECT_EQ(form->ControlCount(), 0);
}

} // namespace
