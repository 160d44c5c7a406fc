// TsfFormAlpha: a skinned form's translucency, fade-in and drop shadow, a
// part its component owns. A form shown with alpha blending, its animation or
// the skin's animation for all windows fades in on the skin clock (the steps
// are the portable skin/frame/SkinFormFade's); the timers' target is the
// component, so that stopping its timers stops the fade.
#pragma once

#include "framework/runtime/System.h"
#include "skin/frame/SkinFormFade.h"
#include "skin/frame/win/SkinFormPart.h"



class TsfFormAlpha : public TsfFormPart<TsfFormPartHost> {
public:
    using TsfFormPart::TsfFormPart;

    // The form's window layered at AlphaBlendValue (applied at once unless loading or designed).
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value);
    // A fade to a value of 0 would leave the form unseen: it fades to opaque.
    void FadeToOpaqueIfClear()
    {
        if (FAlphaBlendValue == 0) FAlphaBlendValue = 255;
    }
    // The form fades in when shown.
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    // The window class's drop shadow; AHideFormBefore: the form hidden around the switch.
    void EnableShadow(bool AShowShadow, bool AHideFormBefore);
    bool HaveShadow() const { return FHaveShadow; }

    const TsfFormFade& Fade() const { return FFade; }
    // A show fades the form in (the layered border fades with it then).
    bool FadeWanted() const;
    // The form is shown: transparent now, the fade starts at the clock's next tick.
    void StartFadeIn();
    // The window goes: no step reaches it.
    void Stop() { FFade.Stop(); }

private:
    void FadeTimerProc();
    void FadeStepTimerProc();
    void SetWindowAlphaValue(Byte Alpha);
    void SetLayered(bool On);

    TsfFormFade FFade;
    bool FAlphaBlend = false;
    bool FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 200;
    bool FHaveShadow = false;
    bool DisableDWMAnimation = false;  // the platform's own show animation, switched off once
};
