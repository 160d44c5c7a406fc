/*
 * Turns mouse, focus and key events into the down, hover and morph state of a skinned button, and
 * derives from that state which picture, glyph, colour or frame is to be drawn. Event methods
 * change the flags, then start timers on the shared skin clock or ask the host for a repaint; the
 * timer ticks move the morph or frame on and repaint again. The host is asked afresh for its
 * environment at each decision, so a change of focus or effects takes hold at the next tick. The
 * free functions hold no state and work only on a look filled by the skin lookup.
 */
#include "skin/controls/SkinButtonCore.h"

#include <algorithm>
#include <cmath>

#include "skin/controls/SkinClock.h"
#include "skin/model/SFUtils.h"

namespace {

// The morph moves in fifths; counting them keeps 1 and 0 exact, so the hot
// and normal pictures are reached on the fifth tick and not one later.
double MorphStep(double Kf, Integer Direction)
{
    // Rounding takes out the error of the stored fraction before dividing again: 0.6 upwards gives
    // round(3 + 1) / 5 = 0.8. The exact ends matter because StateFace compares the value with 1
    // and MorphShown with both 0 and 1.
    return std::clamp(std::round(Kf * 5 + Direction) / 5, 0.0, 1.0);
}

// The wait before repeating begins; RepeatTick then changes over to the button's own interval.
constexpr Cardinal RepeatDelay = 500;
constexpr Cardinal MorphInterval = 20;

}  // namespace

void ReadButtonSkin(const TsfDataSkinButtonControl& D, TsfButtonKind Kind, bool Flat, TsfButtonSkinLook& Look)
{
    Look.FontName = D.FontName;
    Look.FontColor = D.FontColor;
    Look.ActiveFontColor = D.ActiveFontColor;
    Look.DownFontColor = D.DownFontColor;
    Look.FontStyle = D.FontStyle;
    Look.FontHeight = D.FontHeight;
    Look.ActiveSkinRect = D.ActiveSkinRect;
    Look.DownSkinRect = D.DownSkinRect;
    Look.Morphing = D.Morphing;
    Look.MorphKind = D.MorphKind;
    Look.DisabledSkinRect = D.DisabledSkinRect;
    Look.DisabledFontColor = D.DisabledFontColor;
    Look.AnimateSkinRect = D.AnimateSkinRect;
    Look.FrameCount = D.FrameCount;
    Look.AnimateInterval = D.AnimateInterval;
    Look.MenuMarkerRect = D.MenuMarkerRect;
    Look.MenuMarkerActiveRect = D.MenuMarkerActiveRect;
    Look.MenuMarkerDownRect = D.MenuMarkerDownRect;
    Look.MenuMarkerFlatRect = D.MenuMarkerFlatRect;
    Look.MenuMarkerTransparentColor = D.MenuMarkerTransparentColor;
    Look.FocusedSkinRect = D.FocusedSkinRect;
    Look.ShowFocus = D.ShowFocus;
    Look.GlowLayerPictureIndex = D.GlowLayerPictureIndex;
    Look.GlowLayerMaskPictureIndex = D.GlowLayerMaskPictureIndex;
    Look.GlowLayerOffsetLeft = D.GlowLayerOffsetLeft;
    Look.GlowLayerOffsetTop = D.GlowLayerOffsetTop;
    Look.GlowLayerOffsetRight = D.GlowLayerOffsetRight;
    Look.GlowLayerOffsetBottom = D.GlowLayerOffsetBottom;
    Look.GlowLayerShowOffsetX = D.GlowLayerShowOffsetX;
    Look.GlowLayerShowOffsetY = D.GlowLayerShowOffsetY;
    Look.GlowLayerAlphaBlendValue = D.GlowLayerAlphaBlendValue;

    // The order of these fallbacks matters: the down picture takes the hot one after that has had
    // its own fallback, so a skin with only SkinRect ends with all three alike. The disabled and
    // focused pictures stay empty, which StateFace tests.
    if (IsNullRect(Look.ActiveSkinRect)) Look.ActiveSkinRect = D.SkinRect;
    if (IsNullRect(Look.DownSkinRect)) Look.DownSkinRect = Look.ActiveSkinRect;
    if (Kind == TsfButtonKind::Speed && Flat) Look.Morphing = false;
    if (IsNullRect(Look.MenuMarkerActiveRect)) Look.MenuMarkerActiveRect = Look.MenuMarkerRect;
    if (IsNullRect(Look.MenuMarkerDownRect)) Look.MenuMarkerDownRect = Look.MenuMarkerActiveRect;
    if (Kind == TsfButtonKind::Speed && IsNullRect(Look.MenuMarkerFlatRect)) Look.MenuMarkerFlatRect = Look.MenuMarkerRect;
    if (Look.DisabledFontColor == Look.FontColor) Look.DisabledFontColor = 0x808080;
}

void NoButtonSkin(TsfButtonKind Kind, TsfButtonSkinLook& Look)
{
    // The other fields keep what the last lookup gave them. A tool button's frames may stay, since
    // AnimationApplies also asks for a description.
    Look.Morphing = false;
    if (Kind == TsfButtonKind::Push) Look.AnimateSkinRect = TRect{};
}

TRect AnimationFrameRect(const TRect& AnimateRect, const TRect& SkinRect, Integer FrameCount, Integer Frame)
{
    if (FrameCount < 1 || Frame < 1 || Frame > FrameCount) return TRect{};
    // The width comparison alone decides how the strip is laid out. Division drops the remainder:
    // a strip 100 wide with 3 frames gives parts of 33, frame 3 covers 66 to 99, and the last
    // column is not used.
    if (RectWidth(AnimateRect) > RectWidth(SkinRect)) {
        const Integer W = RectWidth(AnimateRect) / FrameCount;
        if (W < 1) return TRect{};
        const Integer L = AnimateRect.Left + (Frame - 1) * W;
        return TRect{L, AnimateRect.Top, L + W, AnimateRect.Bottom};
    }
    const Integer H = RectHeight(AnimateRect) / FrameCount;
    if (H < 1) return TRect{};
    const Integer T = AnimateRect.Top + (Frame - 1) * H;
    return TRect{AnimateRect.Left, T, AnimateRect.Right, T + H};
}

Integer GetGlyphNum(bool ADown, bool AMouseIn, bool Enabled, Integer NumGlyphs)
{
    // The tests run from the most special glyph to the plainest. With 3 glyphs a hovered, enabled
    // button that is not down falls through to 1, because the hot glyph needs a fourth.
    if (ADown && AMouseIn && NumGlyphs > 2) return 3;
    if (AMouseIn && NumGlyphs > 3) return 4;
    if (Enabled || NumGlyphs < 2) return 1;
    return 2;
}

TColor ButtonFontColor(const TsfButtonSkinLook& Look, bool Enabled, bool UseSkinFontColor, bool ADown,
                       bool AMouseIn, TColor DefaultColor)
{
    // The switch for skin colours counts only while the button is enabled; a disabled caption
    // takes the skin's disabled colour either way.
    if (Enabled && !UseSkinFontColor) return DefaultColor;
    if (!Enabled) return Look.DisabledFontColor;
    // Down alone is not enough: with the pointer flag off, the caption goes back to the normal
    // colour.
    if (ADown && AMouseIn) return Look.DownFontColor;
    if (AMouseIn) return Look.ActiveFontColor;
    return Look.FontColor;
}

TRect GrowClientRect(const TRect& ClRect, Integer DW, Integer DH)
{
    return TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom + DH};
}

TsfArrowTriangle ArrowTriangle(Integer ArrowMode, Integer Width, Integer Height, Integer TextWidth)
{
    const Integer D = Width - TextWidth;
    // With 40 or more to spare the arrow stands 10 right of a centred caption: width 100 and text
    // 40 give 40 + 30 + 10 = 80. With less it is placed from the right edge: width 60 and text 40
    // give 60 - 5 - 3 = 52, so the arrow ends at 58.
    const Integer X = D >= 40 ? TextWidth + D / 2 + 10 : Width - D / 4 - 3;
    if (ArrowMode == 1) {
        const Integer Y = Height / 2 + 1;
        return {{{X, Y}, {X + 6, Y}, {X + 3, Y - 3}}};
    }
    const Integer Y = Height / 2 - 2;
    return {{{X, Y}, {X + 6, Y}, {X + 3, Y + 3}}};
}

TsfGlowPlan PlanButtonGlow(const TsfButtonSkinLook& Look, Integer ResizeMode, bool UseSkinSize, Integer Width,
                           Integer Height, const TRect& SkinRect, const std::vector<TDibImage>& Pictures)
{
    TsfGlowPlan Plan;
    const Integer Count = Integer(Pictures.size());
    const Integer Index = Look.GlowLayerPictureIndex;
    // The index is checked before the list is read, and the untouched plan returned here already
    // means no glow.
    if (Index < 0 || Index >= Count || Pictures[size_t(Index)].Empty()) return Plan;
    const Integer Mask = Look.GlowLayerMaskPictureIndex;
    Plan.PictureIndex = Index;
    Plan.MaskIndex = Mask >= 0 && Mask < Count && !Pictures[size_t(Mask)].Empty() ? Mask : -1;
    const Integer PW = Pictures[size_t(Index)].Width, PH = Pictures[size_t(Index)].Height;
    Plan.DW = Width - RectWidth(SkinRect);
    Plan.DH = Height - RectHeight(SkinRect);
    if (ResizeMode == 0) {
        Plan.Resize = TsfGlowResize::AsIs;
    } else if (ResizeMode == 2 && UseSkinSize) {
        Plan.Resize = TsfGlowResize::Horizontal;
        Plan.LeftEnd = std::clamp(Look.GlowLayerOffsetLeft, 0, PW);
        // The right end gets only what the left one leaves: for a picture 20 wide with offsets 15
        // and 10 the ends are 15 and 5, so they cannot overlap.
        Plan.RightEnd = std::clamp(Look.GlowLayerOffsetRight, 0, PW - Plan.LeftEnd);
    } else if (ResizeMode == 1) {
        Plan.Resize = TsfGlowResize::Stretch;
        const Integer L = std::clamp(Look.GlowLayerOffsetLeft, 0, PW);
        const Integer T = std::clamp(Look.GlowLayerOffsetTop, 0, PH);
        // The far edges are held at or beyond L and T, so borders that are too large give an empty
        // inner part and not a reversed one. This also keeps the lower bound of each clamp from
        // passing the upper.
        Plan.Inner = TRect{L, T, std::clamp(PW - Look.GlowLayerOffsetRight, L, PW),
                           std::clamp(PH - Look.GlowLayerOffsetBottom, T, PH)};
    } else {
        // Clears the picture and mask numbers set above as well, so a caller testing either the
        // index or the resize kind sees no glow. Mode 2 without UseSkinSize ends here.
        Plan = TsfGlowPlan{};
    }
    return Plan;
}

// ---------------------------------------------------------------------------

TsfSkinButtonCore::TsfSkinButtonCore(TsfButtonKind Kind, TsfButtonHost* Host) : FKind(Kind), FHost(Host)
{
    // Replaces the member's default of true, so a tool button starts without focus handling.
    FCanFocused = Kind == TsfButtonKind::Push;
}

// The timer callbacks hold this pointer, so none may be left on the clock once the object is gone.
TsfSkinButtonCore::~TsfSkinButtonCore() { SkinClock()->StopTimers(this); }

void TsfSkinButtonCore::SetCheckedMode(bool Value)
{
    FCheckedMode = Value;
    if (Value) {
        // Group -1 makes the button latch like a grouped one, as the tests for a group other than
        // 0 hold, while the test for a group above 0 in SetDown keeps it from raising others.
        // Leaving the mode resets the group only if it is still -1.
        FGroupIndex = -1;
    } else if (FGroupIndex == -1) {
        FGroupIndex = 0;
    }
}

void TsfSkinButtonCore::SetDown(bool Value)
{
    FDown = Value;
    const TsfButtonEnv E = Env();
    if (E.CanMorphing) {
        // A press shows the full hot state at once. A release starts from there: MorphTick fades
        // it out if the button is no longer hot, or just stops the timer if it is.
        FMorphKf = 1;
        if (Value) {
            StopMorph();
        } else {
            StartMorph();
        }
    }
    // MouseLeave keeps a grouped flat button opaque while it is down. When it is raised later with
    // the pointer elsewhere, this is where it becomes transparent again.
    if (FKind == TsfButtonKind::Speed && FFlat && !Value && !FMouseIn && !E.Designing && !FHost->TransparentStyle())
        FHost->SetTransparentStyle(true);
    FHost->RepaintButton();
    // Only a button going down releases its group, so raising the others through SetDown(false)
    // does not come back here.
    if (Value && FGroupIndex > 0 && !FAllowAllUp) FHost->ReleaseGroup();
}

bool TsfSkinButtonCore::Animating() const { return SkinClock()->TimerRunning(this, btAnimate); }
bool TsfSkinButtonCore::Morphing() const { return SkinClock()->TimerRunning(this, btMorph); }
bool TsfSkinButtonCore::Repeating() const { return SkinClock()->TimerRunning(this, btRepeat); }

// ---------------------------------------------------------------------------
// Mouse

void TsfSkinButtonCore::MouseDownLeft()
{
    // A hover animation still running would otherwise go on over the pressed look.
    if (Animating()) StopAnimate();
    FMouseDown = true;
    if (!FDown) {
        FMouseIn = true;
        SetDown(true);
        if (FCheckedMode) {
            // In checked mode the press that latches the button also clicks. The flag makes its
            // release do nothing; the next press finds the button down, leaves the flag off, and
            // that release unlatches and clicks.
            FStopMouseUp = true;
            FHost->ButtonClick();
        } else if (FRepeatMode && FGroupIndex == 0) {
            // No click here: an ungrouped repeat button clicks from RepeatTick and once more on
            // release, while a grouped button below clicks on the press.
            StartRepeat();
        } else if (FGroupIndex != 0) {
            FHost->ButtonClick();
        }
        FAllowAllUpCheck = false;
    } else if (FGroupIndex != 0) {
        // Remembers that the button was already down when pressed. Without it, the release of the
        // press that put a grouped button down would raise it again at once.
        FAllowAllUpCheck = true;
    }
}

void TsfSkinButtonCore::MouseUpLeft(Integer X, Integer Y, Integer Width, Integer Height)
{
    FMouseDown = false;
    const bool Inside = X >= 0 && Y >= 0 && X < Width && Y < Height;
    if (FCheckedMode) {
        if (FStopMouseUp) {
            FStopMouseUp = false;
        } else {
            SetDown(false);
            FHost->ButtonClick();
        }
    } else if (FGroupIndex == 0) {
        if (Inside) {
            const bool WasDown = FDown;
            // The button is up and the repeat timer off before the click goes out, so the click's
            // handler finds the button at rest. WasDown keeps a release without a press from
            // clicking.
            SetDown(false);
            StopRepeat();
            if (WasDown) FHost->ButtonClick();
        } else {
            // The flag is cleared directly, which skips the repaint and morph of SetDown, and no
            // click follows.
            FDown = false;
            StopRepeat();
        }
    } else if (FAllowAllUp && FAllowAllUpCheck && Inside && FDown) {
        SetDown(false);
        FHost->ButtonClick();
    }
}

Integer TsfSkinButtonCore::MouseMoveCrossing(Integer X, Integer Y, Integer Width, Integer Height) const
{
    const bool Outside = X < 0 || Y < 0 || X > Width || Y > Height;
    // FMouseIn is compared with the position, so a crossing is reported only while the two
    // disagree. Once MouseEnter or MouseLeave has updated the flag, further moves on the same side
    // give 0.
    if (FDown && FMouseIn && Outside) return -1;
    if (FDown && !FMouseIn && !Outside) return 1;
    return 0;
}

void TsfSkinButtonCore::MouseEnter()
{
    const TsfButtonEnv E = Env();
    const bool Ungrouped = FGroupIndex == 0;
    if (FKind == TsfButtonKind::Speed) {
        if ((Ungrouped || !FDown) && E.Enabled && FFlat && !E.Designing) FHost->SetTransparentStyle(false);
        if (!E.Enabled || E.Designing) return;
    } else if (E.Designing) {
        return;
    }
    FMouseIn = true;
    // A grouped button that is down keeps its look. An ungrouped push button that has the focus is
    // already hot, so hovering starts nothing unless it is down.
    const bool Act = FKind == TsfButtonKind::Speed ? Ungrouped || !FDown : (!Ungrouped ? !FDown : !E.Focused || FDown);
    if (Act) {
        if (FDown) {
            if (E.CanMorphing) FMorphKf = 1;
            FHost->RepaintButton();
        } else {
            if (AnimationApplies()) StartAnimate(true);
            BeginMorph();
        }
    }
    // Coming back with the button still held begins the repeat anew, with the long first wait.
    if (FMouseDown && FRepeatMode && Ungrouped) StartRepeat();
}

void TsfSkinButtonCore::MouseLeave()
{
    const TsfButtonEnv E = Env();
    const bool Ungrouped = FGroupIndex == 0;
    if (FKind == TsfButtonKind::Speed) {
        if ((Ungrouped || !FDown) && E.Enabled && FFlat && !E.Designing) FHost->SetTransparentStyle(true);
        if (!E.Enabled || E.Designing) return;
    } else if (E.Designing) {
        return;
    }
    // A default push button keeps its hot look while the focus is in a control that is no push button.
    const bool KeepHot = FKind == TsfButtonKind::Push && FCanFocused && FDefault && FActive && !E.Focused;
    if (!KeepHot) FMouseIn = false;
    const bool Act = FKind == TsfButtonKind::Speed ? Ungrouped || !FDown : (!Ungrouped ? !FDown : !E.Focused || FDown);
    if (Act) {
        if (AnimationApplies()) StartAnimate(false);
        BeginMorph();
    }
    if (FMouseDown && FRepeatMode && Ungrouped) StopRepeat();
}

void TsfSkinButtonCore::EnabledChanged()
{
    if (Env().CanMorphing) {
        StopMorph();
        FMorphKf = 0;
    }
    // A button enabled again under a resting pointer stays cold until the next MouseEnter.
    FMouseIn = false;
    FHost->RepaintButton();
}

// ---------------------------------------------------------------------------
// Push button: focus and keys

void TsfSkinButtonCore::FocusEnter()
{
    if (!FCanFocused) return;
    if (AnimationApplies()) StartAnimate(true);
    BeginMorph();
}

void TsfSkinButtonCore::FocusLeave()
{
    // Forgetting the Space press here means a later SpaceUp cannot click. An ungrouped button held
    // down goes up without a click, while a grouped one stays latched.
    FSpacePressed = false;
    StopRepeat();
    if (FDown && FGroupIndex == 0) FDown = false;
    if (!FCanFocused) return;
    if (AnimationApplies()) StartAnimate(false);
    const TsfButtonEnv E = Env();
    if (E.CanMorphing && E.HasDescription) {
        StartMorph();
    } else {
        FHost->RepaintButton();
    }
}

void TsfSkinButtonCore::FocusChanged(bool ToSelf, bool ToPushButton)
{
    // Enter follows this flag in DialogKey: a focused push button takes it, and when the focus is
    // in another kind of control the default button does.
    FActive = ToPushButton ? ToSelf : FDefault;
    if (!FCanFocused || !FDefault) return;
    if (ToPushButton && !ToSelf) {
        FMouseIn = false;
        BeginMorph();
    } else if (!ToPushButton) {
        // The default button becomes hot at once, without a fade, by borrowing the hover flag; the
        // branch above gives it back when another push button gets the focus.
        FMouseIn = true;
        if (Env().CanMorphing) FMorphKf = 1;
        FHost->RepaintButton();
    }
}

void TsfSkinButtonCore::SpaceDown()
{
    if (!FSpaceSupport) return;
    FSpacePressed = true;
    SetDown(true);
    if (FRepeatMode) FHost->ButtonClick();
}

void TsfSkinButtonCore::SpaceUp()
{
    if (!FSpaceSupport || !FSpacePressed) return;
    FSpacePressed = false;
    SetDown(false);
    FHost->ButtonClick();
}

void TsfSkinButtonCore::KeyClick()
{
    const bool WasIn = FMouseIn;
    MouseDownLeft();
    // The point 0, 0 in a 1 x 1 button counts as inside, so the release clicks where a real one
    // would. It also stops the repeat timer the press may have started.
    MouseUpLeft(0, 0, 1, 1);
    FMouseIn = WasIn;
    FHost->RepaintButton();
}

bool TsfSkinButtonCore::DialogKey(bool Enter, bool PlainKey, bool CanTakeFocus)
{
    if (!PlainKey) return false;
    const bool Takes = Enter ? FActive && Env().Enabled : FCancel && FCanFocused && CanTakeFocus;
    if (Takes) FHost->ButtonClick();
    return Takes;
}

// ---------------------------------------------------------------------------
// Effects

bool TsfSkinButtonCore::AnimationApplies() const
{
    const TsfButtonEnv E = Env();
    return E.HasDescription && E.CanAnimate && !IsNullRect(Look.AnimateSkinRect) && Look.FrameCount > 0 &&
           !(FKind == TsfButtonKind::Speed && FFlat);
}

void TsfSkinButtonCore::BeginMorph()
{
    const TsfButtonEnv E = Env();
    const bool SeeThrough = FKind == TsfButtonKind::Speed && (FFlat || FHost->TransparentStyle());
    if (!E.CanMorphing || !E.HasDescription || SeeThrough) {
        // Without a morph the new state is painted at once, so callers need no repaint of their
        // own; otherwise the ticks do it.
        FHost->RepaintButton();
    } else {
        StartMorph();
    }
}

void TsfSkinButtonCore::StartMorph()
{
    // A running timer is left alone: MorphTick reads the direction anew each time, so a hover
    // ending at 0.6 goes on to 0.4 without a jump.
    if (!Morphing()) SkinClock()->StartTimer(this, btMorph, MorphInterval, [this] { MorphTick(); });
}

void TsfSkinButtonCore::StopMorph() { SkinClock()->StopTimer(this, btMorph); }

void TsfSkinButtonCore::StartAnimate(bool Forward)
{
    FAnimateInc = Forward;
    // Each start begins at an end of the strip, even when the opposite run was broken off halfway.
    FCurrentFrame = Forward ? 1 : Look.FrameCount;
    SkinClock()->StartTimer(this, btAnimate, Cardinal(std::max(Look.AnimateInterval, 1)), [this] { AnimateTick(); });
}

void TsfSkinButtonCore::StopAnimate()
{
    SkinClock()->StopTimer(this, btAnimate);
    // Frames count from 1, so 0 stands for none and AnimationFrameRect answers it with an empty
    // rectangle.
    FCurrentFrame = 0;
}

void TsfSkinButtonCore::StartRepeat()
{
    FRepeatFirstTick = true;
    SkinClock()->StartTimer(this, btRepeat, RepeatDelay, [this] { RepeatTick(); });
}

void TsfSkinButtonCore::StopRepeat() { SkinClock()->StopTimer(this, btRepeat); }

void TsfSkinButtonCore::StopTimers()
{
    StopRepeat();
    StopMorph();
    StopAnimate();
}

void TsfSkinButtonCore::SkinChanged()
{
    // The frame number and timer belong to the old look. The morph then takes its end value
    // directly, with no fade, and the repaint is left to the caller.
    StopAnimate();
    StopMorph();
    FMorphKf = 0;
    const TsfButtonEnv E = Env();
    if (E.CanMorphing && E.HasDescription && HotForMorph(E)) FMorphKf = 1;
}

void TsfSkinButtonCore::Refresh()
{
    const TsfButtonEnv E = Env();
    FMouseIn = false;
    // Set directly, so the group is not touched. A morph timer still running is harmless: it finds
    // the new state and settles at its next tick.
    FDown = false;
    if (E.CanMorphing) FMorphKf = 0;
    if (E.CanAnimate) StopAnimate();
    FHost->RepaintButton();
}

bool TsfSkinButtonCore::HotForMorph(const TsfButtonEnv& E) const
{
    return FMouseIn || (FKind == TsfButtonKind::Push && E.Focused);
}

void TsfSkinButtonCore::RepeatTick()
{
    if (FRepeatFirstTick) {
        FRepeatFirstTick = false;
        // The first tick only changes the pace and does not click: with the default interval the
        // first repeated click comes at 500 + 100 = 600, then one every 100.
        SkinClock()->StartTimer(this, btRepeat, Cardinal(std::max(FRepeatInterval, 1)), [this] { RepeatTick(); });
        return;
    }
    FHost->ButtonClick();
}

void TsfSkinButtonCore::MorphTick()
{
    const TsfButtonEnv E = Env();
    // A one-time request to skip the fade: a focused push button jumps to the full hot look and
    // the flag is used up.
    if (FKind == TsfButtonKind::Push && FStopAnimate && E.Focused && E.CanMorphing) {
        FStopAnimate = false;
        FMorphKf = 1;
        StopMorph();
        FHost->RepaintButton();
        return;
    }
    const bool Hot = HotForMorph(E);
    if (!E.HasDescription || !E.CanMorphing) {
        // The description or the effects went away during the fade, so the value settles at the
        // end that fits the state.
        FMorphKf = Hot ? 1 : 0;
        StopMorph();
        return;
    }
    if (Hot && FMorphKf < 1) {
        // From 0 the ticks give 0.2, 0.4, 0.6, 0.8 and 1; the sixth finds nothing left to do and
        // stops the timer below.
        FMorphKf = MorphStep(FMorphKf, 1);
    } else if (!Hot && FMorphKf > 0) {
        FMorphKf = MorphStep(FMorphKf, -1);
    } else {
        FMorphKf = Hot ? 1 : 0;
        StopMorph();
    }
    FHost->RepaintButton();
}

void TsfSkinButtonCore::AnimateTick()
{
    if (FAnimateInc) {
        // With 4 frames the run starts at 1 and the fourth tick reaches 5 and stops; backwards it
        // starts at 4 and the fourth tick reaches 0. The repaint after the stop brings back the
        // ordinary picture.
        if (++FCurrentFrame > Look.FrameCount) StopAnimate();
    } else if (--FCurrentFrame <= 0) {
        StopAnimate();
    }
    FHost->RepaintButton();
}

// ---------------------------------------------------------------------------
// Looks

TsfButtonFace TsfSkinButtonCore::StateFace() const
{
    const TsfButtonEnv E = Env();
    // Without a disabled picture the tests below choose, as for an enabled button.
    if (!E.Enabled && !IsNullRect(Look.DisabledSkinRect)) return {TsfButtonPicture::Disabled, false, false};
    const bool Push = FKind == TsfButtonKind::Push;
    const bool Focused = Push && E.Focused && FCanFocused;
    // A grouped button looks down wherever the pointer is. An ungrouped one does so only while
    // hovered, or when held by Space, which is focus without the mouse button; dragging the
    // pointer off shows it raised.
    if (FDown && (FGroupIndex != 0 || FMouseIn || (Focused && !FMouseDown))) return {TsfButtonPicture::Down, true, true};
    // Waits for the animation to end, since the frames belong to the hot picture chosen next.
    if (Focused && !IsNullRect(Look.FocusedSkinRect) && !Animating()) return {TsfButtonPicture::Focused, false, true};
    // A morph still at 1 keeps the hot picture after the pointer has left, so the normal one does
    // not flash up before the first fading tick.
    if (Focused || FMouseIn || (E.CanMorphing && FMorphKf == 1)) return {TsfButtonPicture::Active, false, true};
    return {TsfButtonPicture::Normal, false, false};
}

bool TsfSkinButtonCore::MorphShown() const
{
    const TsfButtonEnv E = Env();
    // The ends are left out because there one picture is enough and StateFace names it.
    return E.CanMorphing && E.HasDescription && E.Enabled && FMorphKf > 0 && FMorphKf < 1;
}

TRect TsfSkinButtonCore::AnimationFrame(const TRect& SkinRect) const
{
    if (!Animating() || !Env().CanAnimate) return TRect{};
    return AnimationFrameRect(Look.AnimateSkinRect, SkinRect, Look.FrameCount, FCurrentFrame);
}
