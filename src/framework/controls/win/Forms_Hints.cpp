// The application's hints: which control's hint is due, its pauses on the
// hint clock, and the hint window made from HintWindowClass.
#include <algorithm>

#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Forms.h"
#include "framework/runtime/ComponentLinks.h"

namespace {

// The control whose hint the pointer over Control shows: the nearest one up
// the parents with a hint text.
TControl* HintOwnerOf(TControl* Control)
{
    while (Control && Control->Hint().empty()) Control = Control->Parent();
    return Control;
}

} // namespace

// Every hint time is read here, so a clock set through SetHintClock governs both the start of a
// wait and the elapsed time measured against it. An empty clock falls back to the system tick
// count.
Cardinal TApplication::HintNow() const
{
    return FHintClock ? FHintClock() : static_cast<Cardinal>(GetTickCount());
}

void TApplication::SetHintClock(THintClock Clock)
{
    FHintClock = std::move(Clock);
}

void TApplication::SetShowHint(bool Value)
{
    if (FShowHint == Value) return;
    FShowHint = Value;
    // The early return above means the window is created only on a real change from off to on, so
    // a repeated true cannot make a second one.
    if (Value) {
        FHintWindowClass = HintWindowClass;
        FHintWindow = FHintWindowClass->Create(this);
        FHintWindow->SetColor(FHintColor);
    } else {
        // Cancelled while the window still exists, because HideHint releases its handle through
        // FHintWindow.
        CancelHint();
        delete FHintWindow;
        FHintWindow = nullptr;
        FHintWindowClass = nullptr;
    }
}

void TApplication::SetHintColor(TColor Value)
{
    FHintColor = Value;
    if (FHintWindow) FHintWindow->SetColor(Value);
}

void TApplication::SetHint(const String& Value)
{
    if (FHint == Value) return;
    FHint = Value;
    if (OnHint) OnHint(this);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The pending or shown hint belongs to a control that is going away, so the timer stops and
    // the state returns to idle before a tick can use the pointer.
    if (AComponent == FHintControl) {
        FHintControl = nullptr;
        FHintState = hsIdle;
        if (FHintTimer) FHintTimer->SetEnabled(false);
        if (FHintWindow) FHintWindow->ReleaseHandle();
    }
    // The window can also be destroyed from elsewhere. With both fields cleared, ActivateHint
    // creates a new one for the next hint.
    if (AComponent == FHintWindow) {
        FHintWindow = nullptr;
        FHintWindowClass = nullptr;
    }
}

void TApplication::SetHintControl(TControl* Control)
{
    ReferTo(*this, FHintControl, Control);
}

void TApplication::ArmHintTimer(Integer Milliseconds)
{
    if (!FHintTimer) {
        // The timer has no owner because the unique_ptr alone deletes it.
        FHintTimer = std::make_unique<TTimer>(nullptr);
        FHintTimer->SetEnabled(false);
        FHintTimer->OnTimer = [this](TObject*) { HintTimerTick(); };
    }
    FHintTimer->SetEnabled(false);
    // A wait of 0 becomes 1 ms, so even an immediate hint arrives through HintTimerTick.
    FHintTimer->SetInterval(static_cast<Cardinal>(std::max<Integer>(Milliseconds, 1)));
    FHintTimer->SetEnabled(true);
}

void TApplication::StartHintPause(Integer Pause)
{
    FHintState = hsPending;
    FHintStart = HintNow();
    // Negative pauses are cut to 0, since HintTimerTick casts the wait to unsigned, where -1 would
    // be an enormous wait.
    FHintWait = std::max<Integer>(Pause, 0);
    ArmHintTimer(FHintWait);
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message)
{
    TControl* owner = HintOwnerOf(Control);
    // The long hint is published before the FShowHint test, so OnHint still fires when hint
    // windows are turned off.
    SetHint(owner ? GetLongHint(owner->Hint()) : String());
    if (!FShowHint) return;
    // The message position is relative to Control, not to owner, which may be one of its parents.
    const TPoint screenPos = Control->ClientToScreen(Point(Message.XPos(), Message.YPos()));
    if (!owner || !owner->ShowHint()) {
        CancelHint();
        return;
    }
    // Moves within the same owner do not restart a pending pause. Nor do they bring back a hint in
    // state hsHidden; that takes another owner or CancelHint.
    if (owner != FHintControl) {
        // Moving on from a hint that is up shows the next one sooner.
        const bool wasShown = FHintState == hsShown;
        if (FHintWindow) FHintWindow->ReleaseHandle();
        SetHintControl(owner);
        StartHintPause(wasShown ? FHintShortPause : FHintPause);
        return;
    }
    // This is in screen coordinates, with the right and bottom edges outside: a hint shown for X
    // 300 to 380 ends at X 380.
    const TRect& shownFor = FHintCursorRect;
    const bool inside = screenPos.X >= shownFor.Left && screenPos.X < shownFor.Right && screenPos.Y >= shownFor.Top &&
                        screenPos.Y < shownFor.Bottom;
    if (FHintState == hsShown && !inside) {
        if (FHintWindow) FHintWindow->ReleaseHandle();
        StartHintPause(FHintShortPause);
    }
}

void TApplication::HintTimerTick()
{
    // The timer only wakes this method; the hint clock decides. With a wait of 500 and 480
    // elapsed, the timer is armed again for the last 20. Unsigned subtraction keeps the difference
    // right when the tick count wraps round to 0.
    const Cardinal elapsed = HintNow() - FHintStart;
    switch (FHintState) {
    case hsPending:
        if (elapsed >= static_cast<Cardinal>(FHintWait)) {
            POINT p;
            GetCursorPos(&p);
            ActivateHint(Point(p.x, p.y));
        } else {
            ArmHintTimer(FHintWait - static_cast<Integer>(elapsed));
        }
        break;
    case hsShown:
        // A hide pause of 0 or less leaves the hint up until something else hides it.
        if (FHintWait <= 0) {
            FHintTimer->SetEnabled(false);
        } else if (elapsed >= static_cast<Cardinal>(FHintWait)) {
            HideHint();
        } else {
            ArmHintTimer(FHintWait - static_cast<Integer>(elapsed));
        }
        break;
    default:
        FHintTimer->SetEnabled(false);
        break;
    }
}

void TApplication::ActivateHint(const TPoint& CursorPos)
{
    TControl* control = FHintControl;
    if (!control || !FShowHint) return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = HintWindowClass;
    // Below the pointer's picture.
    info.HintPos = Point(CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3);
    info.HintMaxWidth = Screen->Width();
    info.HintColor = FHintColor;
    info.CursorRect = control->ClientRect();
    info.CursorPos = control->ScreenToClient(CursorPos);
    info.HideTimeout = FHintHidePause;
    info.HintStr = GetShortHint(control->Hint());
    // The control gets info by pointer and may change the text, place, colours or window class; a
    // result other than 0 refuses the hint. OnShowHint then has the last word.
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
    if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
    // The control or the handler may have gone meanwhile.
    if (FHintControl != control) return;
    // Set before the exits below, so a refused or empty hint counts as dealt with and is not tried
    // again on each mouse move.
    FHintState = hsHidden;
    if (FHintTimer) FHintTimer->SetEnabled(false);
    if (!canShow || info.HintStr.empty() || !info.HintWindowClass) return;
    if (!FHintWindow || FHintWindowClass != info.HintWindowClass) {
        delete FHintWindow;
        // Assigned after the delete, because Notification clears FHintWindowClass when the old
        // window is removed.
        FHintWindowClass = info.HintWindowClass;
        FHintWindow = FHintWindowClass->Create(this);
    }
    FHintWindow->SetColor(info.HintColor);
    TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    // CalcHintRect supplies only the size here: 86 by 19 at HintPos (100, 200) becomes 100, 200,
    // 186, 219.
    r = Rect(info.HintPos.X, info.HintPos.Y, info.HintPos.X + r.Width(), info.HintPos.Y + r.Height());
    FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
    const TPoint origin = control->ClientToScreen(Point(0, 0));
    FHintCursorRect = Rect(origin.X + info.CursorRect.Left, origin.Y + info.CursorRect.Top,
                           origin.X + info.CursorRect.Right, origin.Y + info.CursorRect.Bottom);
    FHintState = hsShown;
    // From here the same start and wait fields time how long the hint stays up.
    FHintStart = HintNow();
    FHintWait = info.HideTimeout;
    if (FHintWait > 0) ArmHintTimer(FHintWait);
}

void TApplication::HideHint()
{
    if (FHintWindow) FHintWindow->ReleaseHandle();
    if (FHintTimer) FHintTimer->SetEnabled(false);
    // FHintControl is kept, so the hint stays away while the pointer remains on that control.
    if (FHintState != hsIdle) FHintState = hsHidden;
}

void TApplication::CancelHint()
{
    HideHint();
    // Follows HideHint, which would leave hsHidden. With the control forgotten as well, entering
    // it again starts a full FHintPause.
    FHintState = hsIdle;
    SetHintControl(nullptr);
}
