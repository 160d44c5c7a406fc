// SkinFormTypes: the small declarations the skinned form's component and its
// parts share: the caption buttons a form shows and the shapes of the events
// its frame objects report.
#pragma once

#include "framework/controls/win/Controls.h"

enum TSwitchState : Byte { swsOn, swsOff };

using TsfBorderIcons = Byte;
constexpr TsfBorderIcons sfbiSystemMenu = 1 << 0;
constexpr TsfBorderIcons sfbiMinimize = 1 << 1;
constexpr TsfBorderIcons sfbiMaximize = 1 << 2;
constexpr TsfBorderIcons sfbiRollUp = 1 << 3;
constexpr TsfBorderIcons sfbiMinimizeToTray = 1 << 4;

// A window's bounds on the screen, as the platform has them now.
inline TRect SkinFormWindowBounds(HWND Wnd)
{
    RECT R{};
    GetWindowRect(Wnd, &R);
    return {R.left, R.top, R.right, R.bottom};
}

using TsfCaptionPaintEvent = TEvent<TCanvas* /*Cnvs*/, TRect /*R*/, bool /*AActive*/>;
// Frame-object events: the object's IDName first.
using TsfMouseObjectEvent = TEvent<const String& /*IDName*/, Integer /*X*/, Integer /*Y*/, TRect /*ObjectRect*/,
                                   TMouseButton /*Button*/>;
using TsfMouseMoveObjectEvent = TEvent<const String& /*IDName*/, Integer /*X*/, Integer /*Y*/, TRect /*ObjectRect*/>;
using TsfObjectEvent = TEvent<const String& /*IDName*/>;
using TsfPaintObjectEvent = TEvent<const String& /*IDName*/, TCanvas* /*Canvas*/, TRect /*ObjectRect*/>;
// Whether a skin's cmDefault caption button shows (Visible comes in False).
using TsfActivateCustomObjectEvent = TEvent<const String& /*IDName*/, bool& /*Visible*/>;
using TSwitchChangeStateEvent = TEvent<const String& /*IDName*/, TSwitchState /*State*/>;
using TTrackBarChangeValueEvent = TEvent<const String& /*IDName*/, Integer /*Value*/>;
using TFrameRegulatorChangeValueEvent = TEvent<const String& /*IDName*/, Integer /*Value*/>;
