/*
 * Works out zoom levels, wheel handling and scroll steps as plain arithmetic: results depend on
 * the arguments and fixed constants, and nothing is stored between calls. The two step functions
 * search one table from opposite ends, and the two track functions are rough inverses that meet at
 * 100. A wheel notch involves two separate decisions: WheelTargetFor picks the receiver, and
 * WheelActionFor chooses between zooming and scrolling.
 */
#include "shell/ZoomSteps.h"

#include <algorithm>
#include <cmath>

// The order must stay ascending: both searches return the first match they meet, one from the top,
// the other from the bottom.
const Integer ZoomSteps[ZoomStepCount] = {1, 5, 10, 25, 50, 100, 400, 800, 1600};

Integer ZoomStepOut(Integer Current)
{
    for (Integer I = ZoomStepCount - 1; I >= 0; --I)
        if (ZoomSteps[I] < Current) return ZoomSteps[I];
    return MinZoom;
}

Integer ZoomStepIn(Integer Current)
{
    for (Integer Step : ZoomSteps)
        if (Step > Current) return Step;
    return MaxZoom;
}

Integer ZoomToTrack(Integer Percent)
{
    // Halves round to even, as the rest of the program rounds.
    const Integer Position =
        Percent <= 100 ? Percent : static_cast<Integer>(std::nearbyint((Percent - 100) / 15.0)) + 100;
    return std::clamp(Position, TrackMin, TrackMax);
}

// Position 101 gives 115 and 200 gives 1600. Going back, 110 percent rounds to position 101, so a
// round trip can change the zoom.
Integer TrackToZoom(Integer Position) { return Position <= 100 ? Position : Position * 15 - 1400; }

Integer FitZoom(Integer ViewWidth, Integer ViewHeight, Integer BitmapWidth, Integer BitmapHeight, Integer Margin)
{
    // A view not laid out yet (or minimised) has no side to fit to.
    if (ViewWidth <= 0 || ViewHeight <= 0 || BitmapWidth <= 0 || BitmapHeight <= 0) return 100;
    const Integer W = std::max(ViewWidth - 2 * std::max(Margin, 0), 1);
    const Integer H = std::max(ViewHeight - 2 * std::max(Margin, 0), 1);
    // An 800 x 600 view with Margin 10 leaves 780 x 580, so a 1000 x 1000 picture gets min(0.78,
    // 0.58), or 58 percent. The 1e-9 below keeps a product that lands just short of 58 from being
    // floored to 57.
    const double Factor = std::min(static_cast<double>(W) / BitmapWidth, static_cast<double>(H) / BitmapHeight);
    // Down to a whole percent: rounded up, the picture would pass the view.
    Integer Percent = std::clamp(static_cast<Integer>(std::floor(Factor * 100 + 1e-9)), MinZoom, MaxZoom);
    const auto Shown = [](Integer Side, Integer P) { return static_cast<Integer>(std::nearbyint(Side * (P / 100.0))); };
    while (Percent > MinZoom && (Shown(BitmapWidth, Percent) > W || Shown(BitmapHeight, Percent) > H)) --Percent;
    return Percent;
}

TWheelAction WheelActionFor(Integer Mode, Integer BitmapHeight, Integer ViewportHeight, Integer OverSize)
{
    switch (Mode) {
        case 0: return BitmapHeight <= ViewportHeight - 2 * OverSize ? TWheelAction::Zoom : TWheelAction::Scroll;
        case 1: return TWheelAction::Scroll;
        case 2: return TWheelAction::Zoom;
        default: return TWheelAction::None;
    }
}

TPoint AutoScrollStep(TPoint P, TPoint Origin, Integer Width, Integer Height)
{
    const Integer Right = Origin.X + Width - AutoScrollMargin, Bottom = Origin.Y + Height - AutoScrollMargin;
    // The vertical tests come first, so a pointer past a corner scrolls vertically until its Y is
    // back inside.
    if (P.Y < Origin.Y) return {0, -AutoScrollPixels};
    if (P.Y > Bottom) return {0, AutoScrollPixels};
    if (P.X < Origin.X) return {-AutoScrollPixels, 0};
    if (P.X > Right) return {AutoScrollPixels, 0};
    return {0, 0};
}

TWheelTarget WheelTargetFor(const TWheelPanels& P)
{
    if (P.PresetBarVisible && P.RightVisible && P.OverRight) return TWheelTarget::PresetPanel;
    if (P.StripBarVisible && P.OverStrip) return TWheelTarget::OpenDocuments;
    if (P.TextVisible && P.MemoFocused && P.MemoLines > 4 && P.OverText) return TWheelTarget::TextMemo;
    return TWheelTarget::Canvas;
}
