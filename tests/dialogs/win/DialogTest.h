// What the dialogs' and the main window's window tests share: the program-wide
// set-up over a temporary APPDATA with the program's language table, and
// clicks by the system's own input.
#pragma once

#include "../../framework/controls/win/GuiTest.h"

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/model/win/SFKernels_Win.h"
#include "skin/model/win/SkinData_Win.h"

// The skin platform the program installs at its start: every skinned
// surface draws through it.
class TSkinStartup : public testing::Environment {
public:
    void SetUp() override
    {
        InstallSkinKernelsWin();
        InstallSkinDataWin();
    }
    void TearDown() override { UninstallSkinKernels(); }
};
inline testing::Environment* const GSkinStartup = testing::AddGlobalTestEnvironment(new TSkinStartup);

class GlobalsTest : public guitest::FormTest {
protected:
    TTempFolder Dir{u"lm_dlg_"};
    TScopedEnv EnvAppData{u"APPDATA", Dir / u"AppData"};
    TScopedEnv EnvHomeDrive{u"HOMEDRIVE", ExtractFileDrive(Dir.Path())};
    TScopedEnv EnvHomePath{u"HOMEPATH", Copy(Dir.Path(), 3, 4096) + u"Home"};
    void SetUp() override
    {
        ForceDirectories(Dir / u"AppData");
        InitGlobals(u"LumatraStd", 5);
        LoadLangTable();
        EditionTitle = GetLangText(0, 163);
    }
    void TearDown() override
    {
        guitest::FormTest::TearDown();
        DoneGlobals();
    }
};

// The centre of a control on the screen.
inline TPoint ScreenCentre(TControl* C)
{
    POINT P{C->Left() + C->Width() / 2, C->Top() + C->Height() / 2};
    ::ClientToScreen(C->Parent()->Handle(), &P);
    return TPoint{P.x, P.y};
}

// A left click at a screen point by the system's input: the pointer moves
// there first (the control sees it enter), then the press and the release,
// each handled before the next.
inline void Click(const TPoint& P)
{
    guitest::MovePointer(P);
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::LeftButton(false);
    guitest::Pump();
}

// Clicks a screen point over Target (a window, or one of its controls) as a
// user does until Done shows the click took effect, and says whether it did.
// Each try waits until Target is what the pointer finds there (a window shown
// over it goes first). A click is sent once and its arrival at this thread
// waited for: a press and release Target took were the program's to act on,
// and are not sent again (their effect is waited for the whole bound). On a
// loaded machine a click on a dialog just shown now and then goes by: when the
// press did not reach Target (the button never went down), it is clicked
// again, as a user whose click did nothing does (three tries in all); so is
// one whose effect another program's window undid by taking the activation
// (a drop-down closes as its window is left), once the activation is back. A
// failure names what the pointer found there, instead of the test waiting for
// ever (a dialog whose closing click went by).
template <class F>
bool ClickAtUntil(const TPoint& P, HWND Target, F Done, const char* What = "the click")
{
    std::string Went;
    for (int Try = 0; Try < 3; ++Try) {
        if (Try > 0 && !IsWindowVisible(Target)) break;
        guitest::PumpUntil([&] {
            const HWND At = WindowFromPoint({P.X, P.Y});
            return At == Target || IsChild(Target, At);
        });
        guitest::TButtonsTaken Taken;
        Click(P);
        // Handled with the release, and what handling it posted.
        guitest::PumpUntil([&] { return Done() || Taken.Released(); });
        guitest::Pump();
        if (Done()) return true;
        if (!Taken.Released()) {
            Went = "; the release never reached this program";
            break;
        }
        if (Taken.PressedOn(Target) && Taken.ReleasedOn(Target)) {
            // What it set off may take its time (a posted step, a timer).
            guitest::PumpUntil([&] { return Done() || guitest::TActivationRecord::TakenByAnotherProgram(); });
            if (Done()) return true;
            // Another program's window took the activation, which undoes what
            // the click opened (a drop-down closes as its window is left): as a
            // user, click again once the window is back.
            if (guitest::TActivationRecord::TakenByAnotherProgram() && guitest::TakeActivationBack("a click")) {
                // What the click posted has been handled by now.
                guitest::Pump();
                if (Done()) return true;
                continue;
            }
            Went = "; the control took the press and the release";
            break;
        }
        Went = "; the press went to " +
               (Taken.PressedAt() ? guitest::DescribeWindow(Taken.PressedAt()) : std::string("no window of this program"));
        std::fprintf(stderr, "a click sent again: %s\n", Went.c_str() + 2);
    }
    if (Done()) return true;
    ADD_FAILURE() << "timed out waiting for the effect of " << What << Went << "; the pointer finds "
                  << guitest::WindowAt(P);
    return false;
}

// ... at the centre of a control.
template <class F>
bool ClickUntil(TControl* C, F Done, const char* What = "the click")
{
    auto* Own = dynamic_cast<TWinControl*>(C);
    return ClickAtUntil(ScreenCentre(C), Own ? Own->Handle() : C->Parent()->Handle(), Done, What);
}

// A click that ends Form's modal loop: it takes effect once the form has its
// modal result. Should no click take, the loop is ended by mrAbort, so that
// the test fails instead of waiting for ever.
inline bool ClickToClose(TCustomForm* Form, TControl* Button)
{
    if (ClickUntil(Button, [Form] { return Form->ModalResult() != mrNone; }, "the click that closes the form"))
        return true;
    Form->SetModalResult(mrAbort);
    return false;
}

// Waits until Form is on the screen, the window the pointer finds there, with
// its controls painted, so that input reaches them (an activation comes
// before the platform maps the window).
inline void WaitShown(TCustomForm* Form)
{
    EXPECT_TRUE(guitest::PumpUntil([&] {
        POINT P{Form->ClientWidth() / 2, Form->ClientHeight() / 2};
        ::ClientToScreen(Form->Handle(), &P);
        const HWND At = WindowFromPoint(P);
        return IsWindowVisible(Form->Handle()) && (At == Form->Handle() || IsChild(Form->Handle(), At));
    })) << "timed out waiting for the form on the screen, under the pointer";
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    guitest::Pump();
}

// Whether Wnd takes keys: it is the foreground window and the focus is on it
// or one of its controls.
inline bool TakesKeys(HWND Wnd)
{
    const HWND Focus = GetFocus();
    return GetForegroundWindow() == Wnd && Focus && (Focus == Wnd || IsChild(Wnd, Focus));
}

// Waits until Wnd takes keys. On a loaded machine the platform may grant the
// activation well after the window is on the screen, and without a window
// manager a late focus event of a window closed just before can take it back
// from the new one for good; a user would click the window then, the test
// asks for the activation once. A key sent before goes to the window that had
// it.
inline void WaitTakesKeys(HWND Wnd, const char* What = "the form")
{
    if (guitest::PumpUntil([&] { return TakesKeys(Wnd); }, 3000)) return;
    SetForegroundWindow(Wnd);
    EXPECT_TRUE(guitest::PumpUntil([&] { return TakesKeys(Wnd); }))
        << "timed out waiting for " << What << " to be active with the focus on it";
}

inline void WaitTakesKeys(TCustomForm* Form) { WaitTakesKeys(Form->Handle()); }

// Runs Script once Form's modal loop handles messages (its activation comes
// while the platform is still showing the window, too early for input) and
// the form takes keys.
template <class F>
void WhenModal(TCustomForm* Form, F Script)
{
    auto* Start = new TTimer(Form);
    Start->SetInterval(1);
    Start->OnTimer = [Form, Start, Script](TObject*) {
        Start->SetEnabled(false);
        WaitShown(Form);
        WaitTakesKeys(Form);
        Script();
    };
}

// Opens the list's drop-down by a click and clicks its item Index.
inline void ChooseItem(TsfSkinComboBox* Combo, Integer Index)
{
    Click(ScreenCentre(Combo));
    if (!guitest::PumpUntil([&] { return Combo->IsPopupVisible(); })) {
        ADD_FAILURE() << "timed out waiting for the drop-down to open";
        return;
    }
    TsfPopupListBox* List = Combo->ListBox();
    const TRect R = List->ItemRect(Index);
    TWinControl* Inner = List->ListBox();
    Click(Inner->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}));
    EXPECT_TRUE(guitest::PumpUntil([&] { return !Combo->IsPopupVisible(); }))
        << "timed out waiting for the drop-down to close after the click on its item";
}

inline void QueueKey(WORD Key)
{
    INPUT In[2] = {};
    In[0].type = In[1].type = INPUT_KEYBOARD;
    In[0].ki.wVk = In[1].ki.wVk = Key;
    In[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, In, sizeof(INPUT));
}
