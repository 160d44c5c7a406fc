#include "skin/controls/win/SkinKeyStop.h"

TsfKeyStop::TsfKeyStop(TComponent* AOwner, TsfKeyStopHost& Host) : TCustomControl(AOwner), FHost(Host)
{
    SetBounds(0, 0, 0, 0);
    SetTabStop(true);
}

bool TsfKeyStop::CanFocus() { return FHost.KeyStopUsable() && TCustomControl::CanFocus(); }

void TsfKeyStop::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    FHost.KeyStopFocusChanged();
}

void TsfKeyStop::WMKillFocus(TMessage& Message)
{
    // Forgotten with the focus: if Space goes down here and the focus leaves, a later release
    // presses nothing.
    FKeyHeld = 0;
    TCustomControl::WMKillFocus(Message);
    FHost.KeyStopFocusChanged();
}

void TsfKeyStop::WMKeyDown(TWMKey& Message)
{
    const WPARAM K = Message.WParam;
    if ((K == VK_SPACE || K == VK_RETURN) && FHost.KeyStopUsable()) {
        // A key held down repeats its press: still one press, at the release.
        FKeyHeld = K;
        return;
    }
    TCustomControl::WMKeyDown(Message);
}

void TsfKeyStop::WMKeyUp(TWMKey& Message)
{
    const WPARAM K = Message.WParam;
    if ((K == VK_SPACE || K == VK_RETURN) && FKeyHeld == K) {
        FKeyHeld = 0;
        // Asked again, since the host may have become unusable between press and release.
        if (FHost.KeyStopUsable()) FHost.KeyStopPress();
        return;
    }
    TCustomControl::WMKeyUp(Message);
}

void TsfKeyStop::CMWantSpecialKey(TMessage& Message)
{
    // Enter presses the control in focus, not the form's default button.
    if (Message.WParam == VK_RETURN) {
        // A nonzero result claims Enter for this control, so it arrives as an ordinary key press.
        Message.Result = 1;
        return;
    }
    TCustomControl::CMWantSpecialKey(Message);
}
