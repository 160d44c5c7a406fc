// ClosedWindowPixels: whether the screen still shows a window that went out
// of sight. The display goes on showing a closed window's last pixels until
// what lies under it has been painted there again, late on a loaded machine.
// The judgement compares the screen with the closed window's own pixels, kept
// as it closed, where a window of the program lies on top now: there the
// screen shows the closed window late, or what the window on top holds, or
// neither, when a window of another program that the platform does not list
// (a plain client of the display) stands over the place. Such a window must
// not hold a reader of the screen, even where its colours happen to be the
// closed window's: the screen is taken to show the closed window only where
// it shows an edge of it (two of its colours side by side, in place), and
// only while such edges are at least an eighth of the edges that something
// else covers. Portable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/runtime/Types.h"

// A point an array has no colour for: outside the closed window's shape, or
// where no window of the program is on top now.
constexpr uint32_t NoScreenColor = 0xFF000000u;

// Three pictures of one place, row by row, Width x Height, pixels 0xRRGGBB.
struct TClosedWindowPlace {
    const uint32_t* Closed = nullptr;  // the closed window's pixels, or NoScreenColor
    Byte Alpha = 255;                  // its constant opacity (the screen showed it blended)
    const uint32_t* Under = nullptr;   // what the program's windows on top hold now, or NoScreenColor
    const uint32_t* Seen = nullptr;    // what the screen shows
    int Width = 0, Height = 0;
};

bool ScreenShowsClosedWindow(const TClosedWindowPlace& Place);

// Whether Seen shows an edge of an opaque closed window in place: two
// neighbours of two of its colours, each exactly as it was. Where it shows
// none, ScreenShowsClosedWindow says no whatever lies on top, so a reader
// that has only the screen's pixels asks this first. Closed and Seen are
// Width x Height, each next row Stride pixels on (negative for a bottom-up
// picture); Seen's top byte is ignored.
bool ScreenShowsAnEdge(const uint32_t* Closed, std::ptrdiff_t ClosedStride, const uint32_t* Seen,
                       std::ptrdiff_t SeenStride, int Width, int Height);
