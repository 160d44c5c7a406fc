/*
 * Turns values into pictures and mouse input into values for the objects a skin places on a form.
 * Constructors copy ranges and geometry from the skin's data; setters store the value or state
 * and, depending on the setter, ask the parent's painter for a repaint and report through the
 * parent's object events. Draw works from the stored state, so a setter has to update that state
 * before it asks for the repaint. Press, move and release handlers turn window coordinates into
 * object-relative ones where they need a position, and end in the base class handler.
 */
#include "skin/frame/win/SkinValueObjects.h"

#include <algorithm>

#include "skin/model/SFUtils.h"

namespace {

// A skin colour (0x00BBGGRR) as the bitmap's pixels hold it (0xRRGGBB).
TsfColor PixelRGB(TColor C)
{
    // Red and blue change places and the top byte is dropped: 0x00332211 becomes 0x112233.
    const Cardinal c = static_cast<Cardinal>(C);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// R of Src onto Dst at (X, Y), leaving out the pixels of colour Key when UseKey; cut at Dst's edges.
void DrawKeyed(TsfBitmap& Dst, Integer X, Integer Y, const TsfBitmap* Src, const TRect& R, bool UseKey, TColor Key)
{
    // Without a picture or a source rectangle nothing is drawn, so the track still appears when
    // the skin gives no thumb.
    if (!Src || IsNullRect(R)) return;
    // GDI may still hold batched drawing for the bitmap, such as the track copied through its DC.
    // Flushing first keeps that from landing on top of the pixels set below.
    GdiFlush();
    const TsfColor K = PixelRGB(Key);
    for (Integer y = 0; y < R.Height(); ++y)
        for (Integer x = 0; x < R.Width(); ++x) {
            const Integer SX = R.Left + x, SY = R.Top + y, DX = X + x, DY = Y + y;
            // A pixel outside the source picture is skipped and leaves what Dst already shows
            // there.
            if (SX < 0 || SY < 0 || SX >= Src->Width() || SY >= Src->Height()) continue;
            if (DX < 0 || DY < 0 || DX >= Dst.Width() || DY >= Dst.Height()) continue;
            const TsfColor P = Src->GetPixel(SX, SY);
            // The key has a zero top byte, so the pixel's top byte is masked off before comparing;
            // otherwise a set top byte would defeat the match.
            if (UseKey && (P & 0xFFFFFF) == K) continue;
            Dst.SetPixel(DX, DY, P);
        }
}

// The part [From, To) of an object-sized bitmap along one axis, cut from R of P.
void CopySpan(TsfBitmap& B, bool Horizontal, Integer From, Integer To, const TsfBitmap* P, const TRect& R)
{
    // Callers pass an empty span when the edge lies at either end of the object.
    if (To <= From) return;
    // The same offset applies to source and target, so two spans from different pictures meet
    // without a shift. With R.Left 10, the span 30 to 100 reads source columns 40 to 110.
    if (Horizontal)
        CopySkinPart(B.DC(), {From, 0, To, B.Height()}, P, {R.Left + From, R.Top, R.Left + To, R.Bottom});
    else
        CopySkinPart(B.DC(), {0, From, B.Width(), To}, P, {R.Left, R.Top + From, R.Right, R.Top + To});
}

// Everything except fpVertical counts as horizontal.
TsfFramesPlacement Placement(TFramesPlacement P)
{
    return P == fpVertical ? TsfFramesPlacement::Vertical : TsfFramesPlacement::Horizontal;
}

} // namespace

// ---------------------------------------------------------------------------
// Track bar

TsfSkinTrackBarObject::TsfSkinTrackBarObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfActiveSkinObject(AParent, AData)
{
    // Data of another type leaves the header's defaults: empty rectangles and a range of 0 to 0.
    if (const auto* D = dynamic_cast<const TsfDataSkinTrackBar*>(AData)) {
        ButtonRect = D->ButtonRect;
        ActiveButtonRect = D->ActiveButtonRect;
        BeginPoint = D->BeginPoint;
        EndPoint = D->EndPoint;
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        MouseDownChangeValue = D->MouseDownChangeValue;
        ButtonTransparent = D->ButtonTransparent;
        ButtonTransparentColor = D->ButtonTransparentColor;
    }
    // The direction follows from the two end points and must be known before a value can be turned
    // into a thumb position.
    TrackKind = TrackKindOf(BeginPoint, EndPoint);
    FValue = MinValue;
    FButtonPos = FOldButtonPos = TrackValueToPos(TrackKind, BeginPoint, EndPoint, FValue, MinValue, MaxValue);
}

void TsfSkinTrackBarObject::SimplySetValue(Integer AValue)
{
    FValue = ClampValue(AValue, MinValue, MaxValue);
    FOldButtonPos = FButtonPos;
    FButtonPos = TrackValueToPos(TrackKind, BeginPoint, EndPoint, FValue, MinValue, MaxValue);
    Parent->Objects().DoTrackBarChangeValue(IDName, FValue);
}

void TsfSkinTrackBarObject::SetValue(Integer Value)
{
    if (Value == FValue) return;
    FValue = ClampValue(Value, MinValue, MaxValue);
    FOldButtonPos = FButtonPos;
    FButtonPos = TrackValueToPos(TrackKind, BeginPoint, EndPoint, FValue, MinValue, MaxValue);
    // The repaint is requested before the report, when value and thumb position already agree, so
    // an event handler reads consistent state.
    Parent->Painter().DrawSkinObject(this);
    Parent->Objects().DoTrackBarChangeValue(IDName, FValue);
}

// Works the opposite way from SetValue: the position is kept as given and the value is derived
// from it, so a dragged thumb doesn't snap to the value's own position. On a track of 100 pixels
// with a range of 0 to 10 several positions share one value, so the event can repeat a value.
void TsfSkinTrackBarObject::SetThumbPos(const TPoint& Pos)
{
    if (Pos.X == FButtonPos.X && Pos.Y == FButtonPos.Y) return;
    FOldButtonPos = FButtonPos;
    FButtonPos = Pos;
    FValue = TrackPosToValue(TrackKind, BeginPoint, EndPoint, Pos, MinValue, MaxValue);
    Parent->Painter().DrawSkinObject(this);
    Parent->Objects().DoTrackBarChangeValue(IDName, FValue);
}

// Track and thumb are put together in an off-screen bitmap and reach the canvas in one step, so no
// half-drawn state shows.
void TsfSkinTrackBarObject::Draw(TCanvas* Cnvs, bool)
{
    if (!SkinLoaded()) return;
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    if (W <= 0 || H <= 0) return;
    const TsfBitmap* NormalPic = SkinRectInAPicture ? ActivePicture : Picture;
    TsfBitmap B;
    B.SetSize(W, H);
    const bool Horizontal = TrackKind == TsfTrackKind::Horizontal;
    const Integer Len = Horizontal ? W : H;
    // With no active track picture the normal look covers the whole length.
    if (IsNullRect(ActiveSkinRect)) {
        CopySpan(B, Horizontal, 0, Len, NormalPic, SkinRect);
    } else {
        // The track behind the thumb shows filled: left of it, or below it on a vertical track.
        const Integer Edge = std::clamp(Horizontal ? FButtonPos.X : FButtonPos.Y, 0, Len);
        // With W 200 and the thumb at X 60, columns 0 to 60 come from the active look and 60 to
        // 200 from the normal one.
        if (Horizontal) {
            CopySpan(B, true, 0, Edge, ActivePicture, ActiveSkinRect);
            CopySpan(B, true, Edge, Len, NormalPic, SkinRect);
        } else {
            // Rows count from the top, so the filled part is the second span: with H 100 and the
            // thumb at Y 30, rows 30 to 100 are filled.
            CopySpan(B, false, 0, Edge, NormalPic, SkinRect);
            CopySpan(B, false, Edge, Len, ActivePicture, ActiveSkinRect);
        }
    }
    const TRect Thumb = ThumbRect();
    // The dragged look is used just when the skin has one. The place comes from ThumbRect, which
    // is built on ButtonRect, so both looks start at the same top left corner.
    const TRect& Look = MoveActive && !IsNullRect(ActiveButtonRect) ? ActiveButtonRect : ButtonRect;
    DrawKeyed(B, Thumb.Left, Thumb.Top, ActivePicture, Look, ButtonTransparent, ButtonTransparentColor);
    B.Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
}

void TsfSkinTrackBarObject::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    const TPoint P{X - ObjectRect.Left, Y - ObjectRect.Top};
    if (Button == mbLeft) {
        const TRect T = ThumbRect();
        // Right and bottom edges are excluded: a thumb from 40 to 50 is hit at 40 through 49.
        if (P.X >= T.Left && P.X < T.Right && P.Y >= T.Top && P.Y < T.Bottom) {
            MoveActive = true;
            // MouseMove measures its first step from this point.
            FOldMPoint = P;
            if (!IsNullRect(ActiveButtonRect)) Parent->Painter().DrawSkinObject(this);
        } else if (MouseDownChangeValue) {
            // A press beside the thumb moves it there but starts no drag, as MoveActive stays
            // false.
            SetThumbPos(TrackJumpPos(TrackKind, BeginPoint, EndPoint, P));
        }
    }
    TsfActiveSkinObject::MouseDown(X, Y, Button);
}

void TsfSkinTrackBarObject::MouseMove(Integer X, Integer Y)
{
    const TPoint P{X - ObjectRect.Left, Y - ObjectRect.Top};
    if (MoveActive) {
        TPoint Pos = FButtonPos;
        // The thumb follows the pointer along the track's own axis; movement across it is ignored.
        if (TrackKind == TsfTrackKind::Horizontal) Pos.X += P.X - FOldMPoint.X;
        else Pos.Y += P.Y - FOldMPoint.Y;
        // A step that would leave the track is dropped whole and the thumb stays where it was. The
        // reference point moves on regardless, so the next step is measured from the latest
        // pointer position.
        if (TrackPosOnTrack(TrackKind, BeginPoint, EndPoint, Pos)) SetThumbPos(Pos);
        FOldMPoint = P;
    }
    TsfActiveSkinObject::MouseMove(X, Y);
}

void TsfSkinTrackBarObject::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    if (Button == mbLeft && MoveActive) {
        // Cleared before the repaint because Draw picks the thumb's look from it. The value was
        // already set during the drag.
        MoveActive = false;
        if (!IsNullRect(ActiveButtonRect)) Parent->Painter().DrawSkinObject(this);
    }
    TsfActiveSkinObject::MouseUp(X, Y, Button);
}

// ---------------------------------------------------------------------------
// Switch

void TsfSkinSwitchObject::SetState(TSwitchState Value)
{
    // State and Active are set before Redraw, which has to show the new look. Setting the state it
    // already has redraws and reports again.
    FState = Value;
    Active = Value == swsOn;
    Redraw();
    Parent->Objects().DoSwitchChangeState(IDName, FState);
}

void TsfSkinSwitchObject::SimpleSetState(TSwitchState Value)
{
    FState = Value;
    Active = Value == swsOn;
    // Puts the morph factor straight at its on value, since no Redraw follows here.
    if (Value == swsOn) SetMorphKf(1);
}

void TsfSkinSwitchObject::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    // The toggle happens on the press, and SetState does the redraw and the report.
    if (Button == mbLeft) SetState(FState == swsOn ? swsOff : swsOn);
    TsfActiveSkinObject::MouseDown(X, Y, Button);
}

// Hovering keeps the look: the active look is the on state.
void TsfSkinSwitchObject::MouseEnter()
{
    FMouseIn = true;
    Parent->Objects().DoMouseEnterEvent(IDName);
}

void TsfSkinSwitchObject::MouseLeave()
{
    FMouseIn = false;
    Parent->Objects().DoMouseLeaveEvent(IDName);
}

// ---------------------------------------------------------------------------
// Gauge

TsfSkinGaugeObject::TsfSkinGaugeObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfActiveSkinObject(AParent, AData)
{
    if (const auto* D = dynamic_cast<const TsfDataSkinGauge*>(AData)) {
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        Kind = D->Kind == gkVertical ? TsfGaugeKind::Vertical : TsfGaugeKind::Horizontal;
    }
    FValue = MinValue;
    // The fill is measured on the size of SkinRect; Draw later limits it to the object's own size.
    FProgressPos = FOldProgressPos = GaugeFillPos(Kind, SkinRect.Width(), SkinRect.Height(), FValue, MinValue, MaxValue);
}

// Moves the fill with the value but neither repaints nor reports, so the change shows with the
// next paint.
void TsfSkinGaugeObject::SimplySetValue(Integer AValue)
{
    if (AValue == FValue) return;
    FValue = ClampValue(AValue, MinValue, MaxValue);
    FOldProgressPos = FProgressPos;
    FProgressPos = GaugeFillPos(Kind, SkinRect.Width(), SkinRect.Height(), FValue, MinValue, MaxValue);
}

// Repaints even when the value stays the same. The gauge raises no value event.
void TsfSkinGaugeObject::SetValue(Integer Value)
{
    SimplySetValue(Value);
    Parent->Painter().DrawSkinObject(this);
}

// An update at MinValue still has to paint, because an earlier fill may be on screen and must be
// covered by the empty look.
void TsfSkinGaugeObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    if (!SkinLoaded()) return;
    // The frame picture already shows the empty gauge.
    if (!UpDate && FValue == MinValue) return;
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    if (W <= 0 || H <= 0) return;
    const TsfBitmap* NormalPic = SkinRectInAPicture ? ActivePicture : Picture;
    TsfBitmap B;
    B.SetSize(W, H);
    if (Kind == TsfGaugeKind::Horizontal) {
        // With W 120 and a fill of 45, columns 0 to 45 are filled. A fill of 130 is cut to 120 and
        // the second span is then empty.
        const Integer Edge = std::clamp(FProgressPos.X, 0, W);
        CopySpan(B, true, 0, Edge, ActivePicture, ActiveSkinRect);
        CopySpan(B, true, Edge, W, NormalPic, SkinRect);
    } else {
        const Integer Edge = std::clamp(FProgressPos.Y, 0, H);
        // The Y position is the top of the fill, which reaches down to the bottom edge: with H 80
        // and Y 60, rows 60 to 80 are filled.
        CopySpan(B, false, 0, Edge, NormalPic, SkinRect);
        CopySpan(B, false, Edge, H, ActivePicture, ActiveSkinRect);
    }
    B.Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
}

void TsfSkinGaugeObject::MouseEnter()
{
    // Active changes without a repaint here, as this object's Draw does not read it.
    FMouseIn = Active = true;
    Parent->Objects().DoMouseEnterEvent(IDName);
}

void TsfSkinGaugeObject::MouseLeave()
{
    FMouseIn = Active = false;
    Parent->Objects().DoMouseLeaveEvent(IDName);
}

// ---------------------------------------------------------------------------
// Frame objects

void TsfSkinFrameObject::SetStrip(Integer ACountFrames, TFramesPlacement APlacement)
{
    CountFrames = ACountFrames;
    FramesPlacement = Placement(APlacement);
    // The frame size is worked out once from the strip's rectangle, count and direction, so a
    // change to one of them needs another SetStrip.
    StripFrameSize(ActiveSkinRect, CountFrames, FramesPlacement, FrameW, FrameH);
}

void TsfSkinFrameObject::Draw(TCanvas* Cnvs, bool)
{
    // The frame size stays 0 until SetStrip has run, and until then nothing is drawn.
    if (!SkinLoaded() || FrameW <= 0 || FrameH <= 0) return;
    CopyLook(Cnvs, ActivePicture, StripFrame(ActiveSkinRect, FFrame, FrameW, FrameH, FramesPlacement));
}

TsfSkinFrameGaugeObject::TsfSkinFrameGaugeObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfSkinFrameObject(AParent, AData)
{
    if (const auto* D = dynamic_cast<const TsfDataSkinFrameGaugeObject*>(AData)) {
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        SetStrip(D->CountFrames, D->FramesPlacement);
    }
}

void TsfSkinFrameGaugeObject::SimplySetValue(Integer AValue)
{
    if (AValue != FValue && AValue >= MinValue && AValue <= MaxValue) FValue = AValue;
}

void TsfSkinFrameGaugeObject::SetValue(Integer Value)
{
    if (Value == FValue || Value < MinValue || Value > MaxValue) return;
    FValue = Value;
    Parent->Painter().DrawSkinObject(this);
}

void TsfSkinFrameGaugeObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    // The frame is derived from the value at each paint, so setters need to store just the value.
    FFrame = ValueToFrame(FValue, MinValue, MaxValue, CountFrames);
    TsfSkinFrameObject::Draw(Cnvs, UpDate);
}

void TsfSkinFrameGaugeObject::MouseEnter()
{
    FMouseIn = Active = true;
    Parent->Objects().DoMouseEnterEvent(IDName);
}

void TsfSkinFrameGaugeObject::MouseLeave()
{
    FMouseIn = Active = false;
    Parent->Objects().DoMouseLeaveEvent(IDName);
}

TsfSkinFrameRegulatorObject::TsfSkinFrameRegulatorObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfSkinFrameObject(AParent, AData)
{
    if (const auto* D = dynamic_cast<const TsfDataSkinFrameRegulatorObject*>(AData)) {
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        SetStrip(D->CountFrames, D->FramesPlacement);
        // A kind other than horizontal or vertical is treated as round.
        Kind = D->Kind == rkHorizontal ? TsfRegulatorKind::Horizontal
               : D->Kind == rkVertical ? TsfRegulatorKind::Vertical
                                       : TsfRegulatorKind::Round;
    }
    // Starts at the value in range nearest to 0: a range of 10 to 50 starts at 10, and -20 to 20
    // at 0.
    FValue = ClampValue(0, MinValue, MaxValue);
}

void TsfSkinFrameRegulatorObject::SimplySetValue(Integer AValue)
{
    if (AValue == FValue || AValue < MinValue || AValue > MaxValue) return;
    FValue = AValue;
    Parent->Objects().DoFrameRegulatorChangeValue(IDName, FValue);
}

void TsfSkinFrameRegulatorObject::SetValue(Integer Value)
{
    if (Value == FValue || Value < MinValue || Value > MaxValue) return;
    FValue = Value;
    Parent->Painter().DrawSkinObject(this);
    Parent->Objects().DoFrameRegulatorChangeValue(IDName, FValue);
}

void TsfSkinFrameRegulatorObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    FFrame = ValueToFrame(FValue, MinValue, MaxValue, CountFrames);
    TsfSkinFrameObject::Draw(Cnvs, UpDate);
}

// Reduces the pointer to the single number a drag compares, in coordinates relative to the object
// and according to its kind.
Integer TsfSkinFrameRegulatorObject::Reading(Integer X, Integer Y) const
{
    return RegulatorReading(Kind, {X - ObjectRect.Left, Y - ObjectRect.Top}, ObjectRect.Width(), ObjectRect.Height());
}

void TsfSkinFrameRegulatorObject::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    // The drag starts with whichever button is pressed.
    FDown = true;
    Drag.TempValue = FValue;
    // All three readings start equal, so movement counts from the press point and the press alone
    // changes no value.
    Drag.StartV = Drag.CurV = Drag.OldCurV = Reading(X, Y);
    TsfActiveSkinObject::MouseDown(X, Y, Button);
}

void TsfSkinFrameRegulatorObject::MouseMove(Integer X, Integer Y)
{
    // FDown is tested first, so moves without a press leave the drag record alone. SetValue still
    // ignores a value that is unchanged or out of range.
    if (FDown && RegulatorStep(Drag, Kind, Reading(X, Y), FrameW, FrameH, CountFrames, MinValue, MaxValue))
        SetValue(Drag.TempValue);
    TsfActiveSkinObject::MouseMove(X, Y);
}

void TsfSkinFrameRegulatorObject::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    FDown = false;
    TsfActiveSkinObject::MouseUp(X, Y, Button);
}
