/*
 * Turns pointer, key and timer input into a clamped position and keeps the rectangles of the parts
 * in step with it. Repaint recalculates the parts from the size last given to CalcRects and then
 * calls the paint hook, so a size must be supplied before hit tests mean anything. A press
 * captures a part or starts paging, FTimerMode tells Timer what to repeat, and the release undoes
 * both. Dragging inverts the geometry: CalcRects turns a position into a thumb offset,
 * GetNewPosition turns an offset back into a position.
 */
#include "skin/controls/SkinScrollBarCore.h"

#include <algorithm>

#include "skin/controls/SkinClock.h"

namespace {

// Built-in look: arrow buttons of 17 pixels at both ends, a thumb of at least 16.
constexpr Integer DefaultButtonSize = 17;
constexpr Integer DefaultThumbSize = 16;

Integer RoundI(double X) { return static_cast<Integer>(Round(X)); }

}  // namespace

// ---------------------------------------------------------------------------
// Range and position

Integer TsfSkinScrollBarCore::ClampPosition(Integer Value) const
{
    if (Value < FMin) return FMin;
    // 64 bits: Max - PageSize + 1 may pass the 32-bit range with a skin's or a caller's extremes.
    const Int64 Upper = FPageSize > 0 ? Int64(FMax) - FPageSize + 1 : Int64(FMax);
    return static_cast<Integer>(std::min<Int64>(Value, Upper));
}

void TsfSkinScrollBarCore::SetPosition(Integer Value)
{
    const Integer NewPos = ClampPosition(Value);
    // Callers may pass the same value repeatedly, as a drag within one step does; neither a
    // repaint nor OnChange follows.
    if (NewPos == FPosition) return;
    FPosition = NewPos;
    Repaint();
    // Fired last, so a handler already sees the new position and the moved thumb.
    Fire(OnChange);
}

void TsfSkinScrollBarCore::SimplySetPosition(Integer Value)
{
    // For an owner that moves its content itself: OnChange would make it move a second time.
    FPosition = ClampPosition(Value);
    Repaint();
}

void TsfSkinScrollBarCore::SetRange(Integer AMin, Integer AMax, Integer APosition, Integer APageSize)
{
    const Integer OldMin = FMin, OldMax = FMax, OldPage = FPageSize, OldPos = FPosition;
    FMin = AMin;
    FMax = AMax;
    FPageSize = APageSize;
    // ClampPosition reads the fields, so the new range and page must be stored first.
    FPosition = ClampPosition(APosition);
    // A list brings its bar up to date at every erase: the same range again
    // would repaint the bar for nothing.
    if (FMin != OldMin || FMax != OldMax || FPageSize != OldPage || FPosition != OldPos) Repaint();
}

void TsfSkinScrollBarCore::SetMin(Integer Value)
{
    FMin = Value;
    // The position is only lifted to the new minimum, and no OnChange tells of it.
    if (FPosition < FMin) FPosition = FMin;
    Repaint();
}

void TsfSkinScrollBarCore::SetMax(Integer Value)
{
    FMax = Value;
    if (FPageSize == 0) {
        if (FPosition > FMax) FPosition = FMax;
    } else if (Int64(FMax) - FMin < Int64(FPageSize) + FPosition) {
        // With Min 0, a page of 20 and position 80, lowering Max to 50 moves the position to 31,
        // the start of the last page. OnChange does not fire.
        FPosition = static_cast<Integer>(std::max<Int64>(Int64(FMax) - FMin - FPageSize + 1, FMin));
    }
    Repaint();
}

void TsfSkinScrollBarCore::SetPageSize(Integer Value)
{
    // The check uses the current range and position, so widen the range first. With 0 to 99 and
    // position 80, a page of 20 is taken and 21 refused.
    if (Int64(FPosition) + Value <= Int64(FMax) - FMin + 1) FPageSize = Value;
    Repaint();
}

// The steps show nowhere: changing one repaints nothing.
void TsfSkinScrollBarCore::SetSmallChange(Integer Value) { FSmallChange = Value; }

void TsfSkinScrollBarCore::SetLargeChange(Integer Value) { FLargeChange = Value; }

void TsfSkinScrollBarCore::SetVertical(bool Value)
{
    if (FVertical == Value) return;
    FVertical = Value;
    Repaint();
}

void TsfSkinScrollBarCore::SetBothMarkerWidth(Integer Value)
{
    if (Value < 0) return;
    FBothMarkerWidth = Value;
    // A skin's geometry does not use the marker width, so only the built-in look changes.
    if (!FSkinInUse) Repaint();
}

void TsfSkinScrollBarCore::SetFocused(bool Value)
{
    if (FFocused == Value) return;
    FFocused = Value;
    Repaint();
}

// ---------------------------------------------------------------------------
// Geometry

void TsfSkinScrollBarCore::SetSkinGeometry(const TsfScrollBarSkinGeometry* Value)
{
    // The description is copied and need not outlive the call. The parts keep their old places
    // until the next CalcRects or Repaint.
    FSkinInUse = Value != nullptr;
    if (Value) FSkin = *Value;
}

void TsfSkinScrollBarCore::CalcRects(Integer Width, Integer Height)
{
    // Kept for Repaint, which has no size of its own.
    FWidth = Width;
    FHeight = Height;
    TRect Up, Down, Track;
    Integer Breadth = 0;  // the thumb across the bar; 0: the whole track
    Integer T;
    const Int64 Span = Int64(FMax) - FMin + 1;
    if (!FSkinInUse) {
        if (FVertical) {
            // The down button sits at the start because it lowers the position.
            Down = {1, 1, Width - 1, DefaultButtonSize};
            Up = {1, Height - DefaultButtonSize, Width - 1, Height - 1};
            Track = {1, DefaultButtonSize, Width - 1, Height - DefaultButtonSize};
        } else {
            const Integer L = FBoth ? Width - FBothMarkerWidth : Width;
            Down = {1, 1, DefaultButtonSize, Height - 1};
            Up = {L - DefaultButtonSize, 1, L - 1, Height - 1};
            Track = {DefaultButtonSize, 1, L - DefaultButtonSize, Height - 1};
        }
        const Integer TrackLen = FVertical ? Track.Height() : Track.Width();
        T = DefaultThumbSize;
        // The thumb takes the page's share of the track: 200 pixels, a page of 25 and a span of
        // 100 give 50. A page of 2 would give 4 and is raised to 16. A span of 0 is tested to
        // avoid the division.
        if (FPageSize != 0)
            T = std::max(Span == 0 ? 0 : RoundI(double(TrackLen) * FPageSize / double(Span)), DefaultThumbSize);
    } else {
        // The track and the buttons beyond the stretchable middle follow the size; the
        // corner point is the first column (row) of the far end, so a button starting there moves.
        if (FVertical) {
            // D is how far the bar is longer than the skin's picture. For a picture 100 high and a
            // bar of 300, a button at 84 with the corner at 80 moves to 284, while one at 2 stays.
            const Integer D = Height - FSkin.SkinRect.Height();
            Track = FSkin.TrackArea;
            Track.Bottom += D;
            Up = FSkin.UpButtonRect;
            Down = FSkin.DownButtonRect;
            if (Up.Top >= FSkin.LBPt.Y) Up.Top += D, Up.Bottom += D;
            if (Down.Top >= FSkin.LBPt.Y) Down.Top += D, Down.Bottom += D;
            Breadth = FSkin.ThumbRect.Width();
            T = FSkin.ThumbRect.Height();
        } else {
            const Integer D = Width - FSkin.SkinRect.Width();
            Track = FSkin.TrackArea;
            Track.Right += D;
            Up = FSkin.UpButtonRect;
            Down = FSkin.DownButtonRect;
            if (Up.Left >= FSkin.RTPt.X) Up.Left += D, Up.Right += D;
            if (Down.Left >= FSkin.RTPt.X) Down.Left += D, Down.Right += D;
            Breadth = FSkin.ThumbRect.Height();
            T = FSkin.ThumbRect.Width();
        }
        // ThumbMinSize replaces the picture's thumb length first. The result is the fixed length
        // without a page, unless ThumbMinPageSize is set, and the lower limit with one.
        if (FSkin.ThumbMinSize != 0) T = FSkin.ThumbMinSize;
        const Integer TrackLen = FVertical ? Track.Height() : Track.Width();
        if (FPageSize == 0) {
            if (FSkin.ThumbMinPageSize != 0) T = FSkin.ThumbMinPageSize;
        } else {
            T = std::max(Span == 0 ? 0 : RoundI(double(TrackLen) * FPageSize / double(Span)), T);
        }
    }
    FNewTrackArea = Track;
    Buttons[sbUpButton].R = Up;
    Buttons[sbDownButton].R = Down;
    FThumbLength = T;

    // The offsets bound the thumb's centre, half a thumb inside each end of the track. A built-in
    // vertical bar 200 high has its track from 17 to 183 and, with a thumb of 16, offsets 25 and
    // 175.
    const Integer H = T / 2;
    const Integer TrackStart = FVertical ? Track.Top : Track.Left;
    const Integer TrackEnd = FVertical ? Track.Bottom : Track.Right;
    FOffset1 = TrackStart + H;
    FOffset2 = TrackEnd - H;
    double Q;
    if (FPageSize == 0) {
        const Int64 Range = Int64(FMax) - FMin;
        Q = Range == 0 ? 0.0 : double(Int64(FPosition) - FMin) / double(Range);
    } else {
        // With a page the position ends at the last page's start, so that start must give 1: for 0
        // to 99 and a page of 20 the divisor is 80. A page covering the whole range leaves no
        // divisor, and a fixed end is taken.
        const Int64 Divisor = Int64(FMax) - FPageSize + 1 - FMin;
        Q = Divisor > 0 ? double(Int64(FPosition) - FMin) / double(Divisor) : (FVertical ? 0.0 : 1.0);
    }
    // The centre's distance from FOffset1, which a drag starts from. With offsets 25 and 175 and
    // position 50 of 0 to 100 it is 75, so the thumb runs from 92 to 108.
    FBOffset = RoundI((FOffset2 - FOffset1) * Q);
    const Integer Centre = FOffset1 + FBOffset;
    TRect Thumb;
    if (FVertical) {
        Thumb.Top = Centre - H;
        Thumb.Bottom = Centre + H;
        if (Breadth == 0) {
            Thumb.Left = Track.Left, Thumb.Right = Track.Right;
        } else {
            // Centred across the track: a track 15 wide and a thumb of 9 leave 7 - 4 = 3 pixels
            // before it.
            Thumb.Left = Track.Left + Track.Width() / 2 - Breadth / 2;
            Thumb.Right = Thumb.Left + Breadth;
        }
    } else {
        Thumb.Left = Centre - H;
        Thumb.Right = Centre + H;
        if (Breadth == 0) {
            Thumb.Top = Track.Top, Thumb.Bottom = Track.Bottom;
        } else {
            Thumb.Top = Track.Top + Track.Height() / 2 - Breadth / 2;
            Thumb.Bottom = Thumb.Top + Breadth;
        }
    }
    Buttons[sbThumb].R = Thumb;
}

TsfPartState TsfSkinScrollBarCore::PartState(Integer Part) const
{
    const TsfCBButtonX& B = Buttons[Part];
    if (B.Down && B.MouseIn) return psPressed;
    // A held thumb looks pressed even when the pointer has slipped off it, unlike an arrow.
    if (Part == sbThumb && (B.Down || (FFocused && FCanFocused))) return psPressed;
    return B.MouseIn ? psHot : psNormal;
}

Integer TsfSkinScrollBarCore::GetNewPosition(Integer D)
{
    if (FPageSize != 0) {
        const Integer TrackStart = FVertical ? FNewTrackArea.Top : FNewTrackArea.Left;
        const Integer TrackEnd = FVertical ? FNewTrackArea.Bottom : FNewTrackArea.Right;
        FOffset1 = TrackStart + FThumbLength / 2;
        FOffset2 = TrackEnd - FThumbLength / 2;
    }
    const Integer Diff = FOffset2 - FOffset1;
    // The share of the travel becomes a share of the range: D 75 of 150 gives 50 in 0 to 100.
    // Clamping lets a drag beyond the track stop at an end, and a track without travel gives Min.
    double Q = Diff > 0 ? double(D) / Diff : 0.0;
    Q = std::clamp(Q, 0.0, 1.0);
    const Int64 Range = FPageSize != 0 ? Int64(FMax) - FMin - FPageSize + 1 : Int64(FMax) - FMin;
    return static_cast<Integer>(FMin + Round(double(Range) * Q));
}

// ---------------------------------------------------------------------------
// Pointer, timer, keys

void TsfSkinScrollBarCore::Repaint()
{
    // The parts follow at once: the repeat and the hit tests use them before the next paint.
    CalcRects(FWidth, FHeight);
    if (OnRepaint) OnRepaint();
}

void TsfSkinScrollBarCore::Fire(const TNotifyEvent& Event)
{
    if (Event) Event(Sender);
}

// The timer's callback holds this object's address, so it must not outlive the object.
TsfSkinScrollBarCore::~TsfSkinScrollBarCore() { SkinClock()->StopTimers(this); }

void TsfSkinScrollBarCore::StartTimer(Integer Interval)
{
    // One timer number serves arrows and paging alike; FTimerMode tells them apart.
    SkinClock()->StartTimer(this, 1, Cardinal(Interval), [this] { Timer(); });
}

void TsfSkinScrollBarCore::StopTimer()
{
    SkinClock()->StopTimer(this, 1);
    FTimerMode = sbtmNone;
}

void TsfSkinScrollBarCore::UpStep()
{
    // A handler replaces the step altogether: the position then changes only if the handler does
    // it.
    if (OnUpButtonClick)
        OnUpButtonClick(Sender);
    else
        SetPosition(FPosition + FSmallChange);
}

void TsfSkinScrollBarCore::DownStep()
{
    if (OnDownButtonClick)
        OnDownButtonClick(Sender);
    else
        SetPosition(FPosition - FSmallChange);
}

void TsfSkinScrollBarCore::PageUp()
{
    // Paging up goes towards Min, whereas UpStep goes towards Max. The event follows even when the
    // clamp left the position where it was.
    SetPosition(FPosition - FLargeChange);
    Fire(OnPageUp);
}

void TsfSkinScrollBarCore::PageDown()
{
    SetPosition(FPosition + FLargeChange);
    Fire(OnPageDown);
}

void TsfSkinScrollBarCore::TestActive(Integer X, Integer Y)
{
    if (!MoveHotButton(Buttons, X, Y, FCaptureButton, FActiveButton, FOldActiveButton)) return;
    // The old part is left before the new one is entered; -1 stands for no part.
    if (FOldActiveButton != -1) ButtonLeave(FOldActiveButton);
    if (FActiveButton != -1) ButtonEnter(FActiveButton);
}

void TsfSkinScrollBarCore::ButtonEnter(Integer Part)
{
    Buttons[Part].MouseIn = true;
    Repaint();
    // Coming back onto an arrow still held resumes the repeat at the fast interval.
    if (Part != sbThumb && Buttons[Part].Down) StartTimer(ScrollBarRepeatInterval);
}

void TsfSkinScrollBarCore::ButtonLeave(Integer Part)
{
    // A dragged thumb keeps its hot look.
    if (!(Part == sbThumb && FDown)) Buttons[Part].MouseIn = false;
    Repaint();
    // Only the clock stops. StopTimer would also clear FTimerMode, and ButtonEnter could not
    // resume the repeat.
    if (Part != sbThumb && Buttons[Part].Down) SkinClock()->StopTimer(this, 1);
}

void TsfSkinScrollBarCore::ButtonDown(Integer Part, Integer X, Integer Y)
{
    Buttons[Part].Down = true;
    Repaint();
    switch (Part) {
    case sbThumb:
        // The drag is measured from these two values, so the thumb does not jump to the pointer.
        // Grabbed at 100 with offset 75 and moved to 130, it asks for offset 105.
        OMPos = Along(X, Y);
        OldBOffset = FBOffset;
        FDown = true;
        Repaint();
        break;
    case sbUpButton:
        // The first step comes with the press itself; the timer only adds the repeats.
        UpStep();
        FTimerMode = sbtmUpButton;
        StartTimer(ScrollBarRepeatDelay);
        break;
    case sbDownButton:
        DownStep();
        FTimerMode = sbtmDownButton;
        StartTimer(ScrollBarRepeatDelay);
        break;
    }
}

void TsfSkinScrollBarCore::ButtonUp(Integer Part)
{
    Buttons[Part].Down = false;
    // Released elsewhere, the part loses its hot look; released under the pointer, it keeps it.
    if (Part != FActiveButton) Buttons[Part].MouseIn = false;
    if (Part == sbThumb)
        FDown = false;
    else
        StopTimer();
    Repaint();
}

void TsfSkinScrollBarCore::MouseDown(bool Left, Integer X, Integer Y)
{
    if (!Left) return;
    MouseD = true;
    // SetBoth and SetSkinGeometry do not move the parts, so the hit test needs fresh rectangles.
    CalcRects(FWidth, FHeight);
    FTimerMode = sbtmNone;
    FWaitMode = true;
    // The thumb has index 0 and so wins where it overlaps an arrow.
    for (Integer I = 0; I < 3; ++I)
        if (PtInRectX(Buttons[I].R, X, Y)) {
            FCaptureButton = I;
            ButtonDown(I, X, Y);
            return;
        }
    if (!PtInRectX(FNewTrackArea, X, Y)) return;
    const TRect& Thumb = Buttons[sbThumb].R;
    if (FVertical ? Y < Thumb.Top : X < Thumb.Left) {
        SetPosition(FPosition - FLargeChange);
        FTimerMode = sbtmPageUp;
        StartTimer(ScrollBarRepeatDelay);
        Fire(OnPageUp);
    } else {
        SetPosition(FPosition + FLargeChange);
        FTimerMode = sbtmPageDown;
        StartTimer(ScrollBarRepeatDelay);
        Fire(OnPageDown);
    }
}

void TsfSkinScrollBarCore::MouseMove(Integer X, Integer Y)
{
    // Timer gets no coordinates and compares the thumb with this last place.
    MX = X;
    MY = Y;
    TestActive(X, Y);
    // TestActive comes first, so the hot part is judged before the thumb moves.
    if (FDown) SetPosition(GetNewPosition(Along(X, Y) - OMPos + OldBOffset));
}

void TsfSkinScrollBarCore::MouseUp(bool Left, Integer X, Integer Y)
{
    (void)X, (void)Y;
    MouseD = false;
    // Paging captures no part, so ButtonUp would not end its repeat.
    if (FTimerMode == sbtmPageUp || FTimerMode == sbtmPageDown) StopTimer();
    const Integer Captured = FCaptureButton;
    if (Captured != -1) ButtonUp(Captured);
    // Marks the end of a thumb press, whether or not the position changed.
    if (Left && Captured == sbThumb) Fire(OnLastChange);
    FCaptureButton = -1;
}

void TsfSkinScrollBarCore::MouseLeave()
{
    // A captured part keeps its state until the release, wherever the pointer goes.
    if (FCaptureButton == -1 && !FDown && FActiveButton != -1) {
        Buttons[FActiveButton].MouseIn = false;
        FActiveButton = -1;
        Repaint();
    }
    // Paging beyond the thumb ends when the pointer leaves the bar; paging
    // back towards the start goes on until the thumb passes the pointer.
    if (MouseD && FTimerMode == sbtmPageDown) StopTimer();
}

void TsfSkinScrollBarCore::Timer()
{
    // The first tick only switches to the fast interval: after the step at the press, the first
    // repeat comes at 500 + 50.
    if (FWaitMode) {
        FWaitMode = false;
        StartTimer(ScrollBarRepeatInterval);
        return;
    }
    // A reference, so the tests below see the thumb where TestActive's repaint may have put it.
    const TRect& Thumb = Buttons[sbThumb].R;
    switch (FTimerMode) {
    case sbtmDownButton:
        DownStep();
        break;
    case sbtmUpButton:
        UpStep();
        break;
    case sbtmPageUp:
        // The thumb moves under a resting pointer, so the hot part is looked up again.
        TestActive(MX, MY);
        // Paging ends once the thumb has reached the pointer: with the pointer at 40 it goes on
        // while Thumb.Top is above 40 in value.
        if (FVertical ? MY < Thumb.Top : MX < Thumb.Left)
            PageUp();
        else
            StopTimer();
        break;
    case sbtmPageDown:
        TestActive(MX, MY);
        if (FVertical ? MY > Thumb.Bottom : MX > Thumb.Right)
            PageDown();
        else
            StopTimer();
        break;
    }
}

bool TsfSkinScrollBarCore::KeyDown(Integer Key)
{
    if (!FCanFocused) return false;
    switch (Key) {
    case sfVK_LEFT:
    case sfVK_UP:
        // Both axes' arrows work whatever the bar's direction, and a key counts as handled even at
        // the end of the range.
        SetPosition(FPosition - FSmallChange);
        return true;
    case sfVK_RIGHT:
    case sfVK_DOWN:
        SetPosition(FPosition + FSmallChange);
        return true;
    }
    return false;
}

void TsfSkinScrollBarCore::MouseWheel(Integer WheelDelta)
{
    if (!FFocused || !FCanFocused) return;
    // One call moves one SmallChange, however large the delta.
    SetPosition(WheelDelta > 0 ? FPosition - FSmallChange : FPosition + FSmallChange);
}
