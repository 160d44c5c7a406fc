/*
 * Turns a bar's size, range, window and position into pixel rectangles, and turns pixels back into
 * zones and position changes. The arrow button size is worked out first, and the track, the zones
 * and the hit test all build on it, so they agree on where the buttons end. The thumb is laid out
 * inside the track, and a drag applies the same minimum-size rule in reverse. No state is kept
 * between calls: the thumb and the position are passed in, and a position is limited only where
 * ClampRangeBarPosition is called.
 */
#include "Component/Raster32/Ras32_RangeBarCore.h"

#include <algorithm>

#include "framework/runtime/SysUtils.h"

Integer TArrowBarGeometry::ArrowButtonSize() const
{
    if (!ShowArrows) return 0;
    Integer S = ButtonSize != 0 ? ButtonSize : std::min(Thickness(), 32);
    // Two buttons may not take more than the whole bar: 32-pixel buttons on a bar 50 long shrink
    // to 25 each.
    if (2 * S >= Length()) S = Length() / 2;
    if (Style == rbsMac) --S;
    return S <= 1 ? 0 : S;
}

TRect TArrowBarGeometry::TrackRect() const
{
    Integer S = ArrowButtonSize();
    TRect R = ClientRect();
    if (Horizontal) {
        R.Left += S;
        R.Right -= S;
    } else {
        R.Top += S;
        R.Bottom -= S;
    }
    return R;
}

TRect TArrowBarGeometry::ZoneRect(TRBZone Zone, const TRect& Thumb, bool ShownEnabled) const
{
    Integer S = ArrowButtonSize();
    TRect R = ClientRect();
    switch (Zone) {
    case zNone: return TRect{};
    case zBtnPrev:
        if (Horizontal) R.Right = S;
        else R.Bottom = S;
        return R;
    case zBtnNext:
        if (Horizontal) R.Left = R.Right - S;
        else R.Top = R.Bottom - S;
        return R;
    default: break;
    }
    TRect T = TrackRect();
    TRect H = Thumb;
    // With no thumb to show, an empty rectangle at the centre makes the two track zones meet
    // there, each taking half of the track.
    if (!ShownEnabled || RectIsEmpty(H)) {
        Integer CX = (T.Left + T.Right) / 2, CY = (T.Top + T.Bottom) / 2;
        H = TRect{CX, CY, CX, CY};
    }
    if (Zone == zHandle) return H;
    if (Horizontal) {
        if (Zone == zTrackPrev) T.Right = H.Left;
        else T.Left = H.Right;
    } else {
        if (Zone == zTrackPrev) T.Bottom = H.Top;
        else T.Top = H.Bottom;
    }
    return T;
}

TRBZone TArrowBarGeometry::ZoneAt(Integer X, Integer Y, const TRect& Thumb) const
{
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) return zNone;
    Integer S = ArrowButtonSize();
    Integer P = Horizontal ? X : Y;
    Integer Len = Length();
    // The buttons are tested before the thumb, so they win where a thumb rectangle overlaps them.
    if (P < S) return zBtnPrev;
    if (P >= Len - S) return zBtnNext;
    if (X >= Thumb.Left && X < Thumb.Right && Y >= Thumb.Top && Y < Thumb.Bottom) return zHandle;
    Integer Start = Horizontal ? Thumb.Left : Thumb.Top;
    Integer End = Horizontal ? Thumb.Right : Thumb.Bottom;
    if (P > 0 && P < Start) return zTrackPrev;
    if (P >= End && P < Len - 1) return zTrackNext;
    return zNone;
}

TRect RangeBarThumbRect(const TArrowBarGeometry& G, Integer Range, Integer Window, Single Position)
{
    TRect T = G.TrackRect();
    Integer L = G.Horizontal ? T.Width() : T.Height();
    if (L <= RangeBarMinThumb) return TRect{};
    // Leaving here also keeps Range - Window above zero for the division below.
    if (Window >= Range) return T;
    // The product is formed in 64 bits so that a long range cannot overflow it. A 200-pixel track
    // with Range 1000 and Window 250 gives a thumb of 50; Position 100 then gives offset 20.
    Integer Size = static_cast<Integer>(Round(static_cast<double>(static_cast<Int64>(L) * Window) / Range));
    Integer Offset;
    if (Size < RangeBarMinThumb) {
        Size = RangeBarMinThumb;
        // A thumb held at the minimum is larger than its share, so its travel is scaled to the
        // track left over. With L 117, Range 1000 and Window 100, the last position, 900, gives
        // offset 100 and the thumb ends exactly at the track's end.
        Offset = static_cast<Integer>(Round((L - RangeBarMinThumb) * Position / (Range - Window)));
    } else {
        Offset = static_cast<Integer>(Round(Position * L / Range));
    }
    if (G.Horizontal) {
        T.Left += Offset;
        T.Right = T.Left + Size;
    } else {
        T.Top += Offset;
        T.Bottom = T.Top + Size;
    }
    return T;
}

Single ClampRangeBarPosition(Single Position, Integer Range, Integer Window)
{
    // The upper limit is applied first: a window larger than the range makes it negative, and the
    // second step still brings the result to 0.
    Position = std::min(Position, static_cast<Single>(Range - Window));
    return std::max(Position, 0.0f);
}

Single RecentredPosition(Integer OldRange, Integer OldWindow, Single Position, Integer NewRange, Integer NewWindow)
{
    Single Fraction = 0.5f;
    // Range 1000, window 200 and position 300 have their centre at 0.4; a new range of 2000 with
    // the same window gives 800 - 100 = 700. The result is not limited and can be negative when
    // the new window exceeds the new range.
    if (OldRange != 0 && OldWindow < OldRange)
        Fraction = (static_cast<Single>(OldWindow) * 0.5f + Position) / static_cast<Single>(OldRange);
    return static_cast<Single>(NewRange) * Fraction - static_cast<Single>(NewWindow) * 0.5f;
}

Single ThumbDragDelta(Integer ClientLength, Integer ButtonSize, bool Bordered, Integer Range, Integer Window,
                      Integer D)
{
    Integer L = ClientLength - 2 * ButtonSize - (Bordered ? 2 : 0);
    if (L <= 0 || Range <= 0) return 0;
    // A rounded size above 16 is the case where RangeBarThumbRect keeps the proportional thumb, so
    // drawing and dragging use the same scale. With L 200 and Range 1000, 10 pixels move the
    // position by 50.
    if (Round(static_cast<double>(Window) * L / Range) > 16)
        return static_cast<Single>(static_cast<double>(Range) * D / L);
    // A minimum-size thumb moves over what is left of the track.
    if (L - RangeBarMinThumb <= 0) return 0;
    return static_cast<Single>(Round(static_cast<double>(D) * (Range - Window) / (L - RangeBarMinThumb)));
}

Integer MixColors(Integer A, Integer B, Integer W)
{
    Assert(W < 256, u"Assertion failure");
    Integer Result = 0;
    for (Integer Shift = 0; Shift < 24; Shift += 8) {
        Integer CA = (A >> Shift) & 0xFF, CB = (B >> Shift) & 0xFF;
        // The weights add up to 255 but the shift divides by 256, so even W 255 lowers a non-zero
        // channel by one: 200 becomes 199.
        Result |= (((W * CA + (255 - W) * CB) >> 8) & 0xFF) << Shift;
    }
    return Result;
}

Integer ShiftColor(Integer Color, Integer Delta)
{
    Integer Result = 0;
    // Each channel is limited before it is shifted back, so it cannot carry into its neighbour:
    // 230 + 40 becomes 255.
    for (Integer Shift = 0; Shift < 24; Shift += 8)
        Result |= std::clamp(((Color >> Shift) & 0xFF) + Delta, 0, 255) << Shift;
    return Result;
}
