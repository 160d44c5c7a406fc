// The form component's translucency, fade-in on the skin clock and drop shadow.
#include "skin/frame/win/SkinFormAlpha.h"

#include <windows.h>

#include "framework/controls/win/Forms.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/model/SkinData.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// Timers of the component on the skin clock (target: the component).
constexpr Cardinal FadeTimerId = 2;       // the show's first tick
// The steps have an id of their own, so StartFadeIn can stop those of an earlier show while it
// arms the first tick.
constexpr Cardinal FadeStepTimerId = 3;   // the fade's steps

} // namespace

// Reads the extended style first and writes it only on a real change, with the other style bits
// kept, so repeated calls cost nothing. A form without a window is left alone.
void TsfFormAlpha::SetLayered(bool On)
{
    TCustomForm* Form = FHost.Form();
    if (!Form->HandleAllocated()) return;
    const HWND Wnd = Form->Handle();
    const LONG_PTR Ex = GetWindowLongPtrW(Wnd, GWL_EXSTYLE);
    const bool Has = (Ex & WS_EX_LAYERED) != 0;
    if (On && !Has) SetWindowLongPtrW(Wnd, GWL_EXSTYLE, Ex | WS_EX_LAYERED);
    if (!On && Has) SetWindowLongPtrW(Wnd, GWL_EXSTYLE, Ex & ~LONG_PTR(WS_EX_LAYERED));
}

void TsfFormAlpha::SetWindowAlphaValue(Byte Alpha)
{
    if (FHost.Form()->HandleAllocated()) SetWindowAlpha(FHost.Form()->Handle(), Alpha);
}

void TsfFormAlpha::SetAlphaBlend(bool Value)
{
    if (FAlphaBlend == Value) return;
    FAlphaBlend = Value;
    // In these states only the field is recorded and the window is not touched.
    if (FHost.Component().ComponentState() & (csLoading | csDesigning | csDestroying)) return;
    if (Value) {
        // The layered style goes on before the alpha, because Windows applies a window-wide alpha
        // only to a layered window.
        SetLayered(true);
        SetWindowAlphaValue(FAlphaBlendValue);
    } else {
        SetLayered(false);
    }
}

// The value is stored even with blending off; the next SetAlphaBlend(true) or fade reads it from
// the field.
void TsfFormAlpha::SetAlphaBlendValue(Byte Value)
{
    if (FAlphaBlendValue == Value) return;
    FAlphaBlendValue = Value;
    if (FAlphaBlend && !(FHost.Component().ComponentState() & (csLoading | csDesigning | csDestroying)))
        SetWindowAlphaValue(Value);
}

bool TsfFormAlpha::FadeWanted() const
{
    const TsfSkinData* SD = FHost.SkinData();
    return IsWindows2000OrLater() && (FAlphaBlend || FAlphaBlendAnimation || (SD && SD->AnimationForAllWindows));
}

void TsfFormAlpha::StartFadeIn()
{
    if (IsWindowsVistaOrLater() && !DisableDWMAnimation) {
        SetDwmTransitions(FHost.Form()->Handle(), false);
        DisableDWMAnimation = true;
    }
    SetLayered(true);
    SetWindowAlphaValue(0);
    // A fade still running from an earlier show is dropped here, or its step timer would raise the
    // alpha before the new first tick.
    FFade.Stop();
    SkinClock()->StopTimer(&FHost.Component(), FadeStepTimerId);
    SkinClock()->StartTimer(&FHost.Component(), FadeTimerId, 1, [this] { FadeTimerProc(); });
}

void TsfFormAlpha::FadeTimerProc()
{
    SkinClock()->StopTimer(&FHost.Component(), FadeTimerId);  // the fade runs once per show
    TCustomForm* Form = FHost.Form();
    // Asked again, since the settings or the window may have changed between the show and this
    // tick.
    if (!FadeWanted() || !Form->HandleAllocated()) return;
    // A focused push button shows its final look at once instead of morphing in under the fade.
    if (auto* Button = dynamic_cast<TsfSkinButton*>(Form->ActiveControl())) Button->SetStopAnimate(true);
    const TsfSkinData* SD = FHost.SkinData();
    const bool Animation = FAlphaBlendAnimation || (SD && SD->AnimationForAllWindows);
    const Integer Target = TsfFormFade::TargetAlpha(FAlphaBlend, Animation, FAlphaBlendValue);
    if (Animation) {
        // Stepped by the clock: the interface answers messages between the steps.
        FFade.Start(Target);
        // The first step is taken at once instead of one interval later. If it already completes
        // the fade, the step timer is not started.
        FadeStepTimerProc();
        if (FFade.Running())
            SkinClock()->StartTimer(&FHost.Component(), FadeStepTimerId, TsfFormFade::StepInterval,
                                    [this] { FadeStepTimerProc(); });
        return;
    }
    // Without animation the form jumps to its final look; at 255 the layered style is dropped, as
    // an opaque window has no need of it.
    if (Target != 255) SetWindowAlphaValue(static_cast<Byte>(FAlphaBlendValue));
    else SetLayered(false);
}

void TsfFormAlpha::FadeStepTimerProc()
{
    if (!FHost.Form()->HandleAllocated()) {
        SkinClock()->StopTimer(&FHost.Component(), FadeStepTimerId);
        return;
    }
    // Running is asked after the step, so the last alpha reaches the window before the timer
    // stops.
    SetWindowAlphaValue(static_cast<Byte>(FFade.Next()));
    if (FFade.Running()) return;
    SkinClock()->StopTimer(&FHost.Component(), FadeStepTimerId);
    if (FFade.Target() == 255) SetLayered(false);
}

void TsfFormAlpha::EnableShadow(bool AShowShadow, bool AHideFormBefore)
{
    if (!IsWindows2000OrLater() || FHaveShadow == AShowShadow) return;
    FHaveShadow = AShowShadow;
    TCustomForm* Form = FHost.Form();
    const HWND Wnd = Form->Handle();
    // Only a visible form is hidden, so the Show below cannot bring up a form that was hidden
    // before the call.
    const bool Hide = AHideFormBefore && Form->Visible();
    if (Hide) Form->Hide();
    const ULONG_PTR Style = GetClassLongPtrW(Wnd, GCL_STYLE);
    // The style bit belongs to the window class, so windows of the same class share it.
    SetClassLongPtrW(Wnd, GCL_STYLE, AShowShadow ? Style | CS_DROPSHADOW : Style & ~ULONG_PTR(CS_DROPSHADOW));
    if (Hide) Form->Show();
}
