// SkinKeyStop: the keyboard's way to a windowless control. A windowless
// control cannot take the focus, so a windowed control of no size stands in
// for it in its parent's tab order: Tab gives the stand-in the focus, the
// control shows its focus mark while the stand-in has it, and Space (on its
// release, after its press came here) or Enter presses the control.
#pragma once

#include "framework/controls/win/Controls.h"

// What the stand-in asks of the control it stands for.
class TsfKeyStopHost {
public:
    // Whether the control can be worked now (visible and enabled).
    virtual bool KeyStopUsable() = 0;
    // The stand-in took or lost the focus: the control repaints its mark.
    virtual void KeyStopFocusChanged() = 0;
    // Space or Enter: what a click does.
    virtual void KeyStopPress() = 0;

protected:
    ~TsfKeyStopHost() = default;
};

class TsfKeyStop : public TCustomControl {
public:
    TsfKeyStop(TComponent* AOwner, TsfKeyStopHost& Host);
    String ClassName() const override { return u"TsfKeyStop"; }
    bool CanFocus() override;

protected:
    void Paint() override {}
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMKeyDown(TWMKey& Message) override;
    void WMKeyUp(TWMKey& Message) override;
    void CMWantSpecialKey(TMessage& Message) override;

private:
    TsfKeyStopHost& FHost;
    // The key whose press came here (0 none): only its release presses.
    WPARAM FKeyHeld = 0;
};
