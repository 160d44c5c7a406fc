// The one bound of the window tests' waits, shared by the helpers that pump
// the test's thread (GuiTest.h) and those that drive a modal loop from a
// thread of their own (ModalDriver.h).
#pragma once

#include "framework/runtime/win/WinPlatform.h"

namespace guitest {

// How long the display may take to show a step's effect, and a window or
// the program to take one: it holds at a load of 40 on the test machine.
// Only the time a wait gives up after: a screen that shows the effect ends
// the wait at once. A wait that shows something does NOT happen names a
// shorter time of its own.
constexpr DWORD DisplayBound = 30000;

}  // namespace guitest
