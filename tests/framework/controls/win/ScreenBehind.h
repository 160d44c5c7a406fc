// Whether the screen shows what the program's windows hold: the window
// tests' judge of a step's effect on the display (GuiTest.h waits on it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/controls/ClosedWindowPixels.h"
#include "framework/controls/win/ScreenShown.h"

namespace guitest {

// How many pixels under Area (screen coordinates) the screen shows otherwise
// than the windows there hold them: at each point the topmost visible
// top-level window of this process, its own pixels within its window region.
// Points of no window, of another process's window or of a layered one (which
// the screen shows blended) are not compared. The windows are read first: a
// screen read after them has had the time to show what they held.
inline int ScreenPixelsBehind(const TRect& Area)
{
    const TRect Screen = VirtualScreenRect();
    const TRect R{std::max(Area.Left, Screen.Left), std::max(Area.Top, Screen.Top), std::min(Area.Right, Screen.Right),
                  std::min(Area.Bottom, Screen.Bottom)};
    if (R.Left >= R.Right || R.Top >= R.Bottom) return 0;
    const std::vector<uint32_t> Windows = WindowPixelsOver(R);
    const std::vector<uint32_t> Seen = ScreenPixelsOver(R);
    if (Windows.empty() || Seen.size() != Windows.size()) return 0;
    int Behind = 0;
    for (size_t I = 0; I < Seen.size(); ++I)
        if (Windows[I] != NoScreenColor && Seen[I] != Windows[I]) ++Behind;
    return Behind;
}

}  // namespace guitest
