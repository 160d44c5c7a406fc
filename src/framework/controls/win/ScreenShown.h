// ScreenShown: whether the screen shows what the program's windows hold. What
// a window paints reaches the display a while later (under Wine when its
// thread next waits for messages), and where a top-level window of the
// program went out of sight the display goes on showing it until the windows
// under it have been painted there again: on a loaded machine a closed
// drop-down or menu stays on the screen for a while. A reader of the screen
// (the colour pick's frozen screen) first waits until the places the
// program's windows left show what lies under them. Windows only
// (user-interface thread).
#pragma once

#include "framework/runtime/Types.h"

// How many pixels under Area (screen coordinates) the screen shows otherwise
// than the windows there hold them: at each point the topmost visible
// top-level window of this process, its own pixels within its window region.
// Points of no window, of another process's window or of a layered one (which
// the screen shows blended) are not compared.
int ScreenPixelsBehind(const TRect& Area);

// A top-level window of the program went out of sight from Area (screen
// coordinates): hidden, or destroyed while shown. The last few are kept, for
// ten seconds.
void NoteWindowLeft(const TRect& Area);

// Waits until the screen shows the program's windows wherever its top-level
// windows left (the places kept), or Ms milliseconds have passed, and forgets
// those places. Where the screen still differs the windows there are
// painted again. Handles no message but the display's own (its exposures, the
// copies of what was painted), so it may run in the middle of any handler.
// True once every place is shown.
bool WaitUntilLeftPlacesShown(unsigned Ms);
