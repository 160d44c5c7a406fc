// ImageSelection_Win: the selection object's marching-ants timer on the
// user-interface thread's timer window (the document backend's NewTimer).
// Windows only.
#pragma once

#include <functional>
#include <memory>

#include "document/DocumentBackend.h"

// A timer calling Tick every Interval milliseconds while enabled; it starts
// disabled.
std::unique_ptr<TSelectionTimer> NewAntTimer(Cardinal Interval, std::function<void()> Tick);
