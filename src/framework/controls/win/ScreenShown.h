// ScreenShown: whether the screen shows what the program's windows hold. What
// a window paints reaches the display a while later (under Wine when its
// thread next waits for messages), and where a top-level window of the
// program went out of sight the display goes on showing it until the windows
// under it have been painted there again: on a loaded machine a closed
// drop-down or menu stays on the screen for a while. A reader of the screen
// (the colour pick's frozen screen) first waits until the screen no longer
// shows what closed in answer to the press that started it. Windows only
// (user-interface thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/runtime/Types.h"

struct HWND__;

// The virtual screen: every monitor together (screen coordinates).
TRect VirtualScreenRect();

// What the screen shows over R (screen coordinates), pixels 0x00RRGGBB row by
// row from the top; empty when it cannot be read.
std::vector<uint32_t> ScreenPixelsOver(const TRect& R);

// What the windows hold over R, as ScreenPixelsOver gives the screen: at each
// point the topmost visible top-level window of this process, its own pixels
// within its window region; NoScreenColor (ClosedWindowPixels.h) where another
// process's window, a layered one (the screen shows it blended) or no window
// is on top.
std::vector<uint32_t> WindowPixelsOver(const TRect& R);

// Paints now, in each visible window of this thread, what waits to be painted;
// with an Area (screen coordinates), first marks what the window has there,
// its frame too, to be painted again. What was painted reaches the display
// when the thread next waits for messages.
void PaintThreadWindows(const TRect* Area = nullptr);

// A drop-down or menu of the program that a command is chosen from is going
// out of sight (hidden, or destroyed while shown): its place and its own
// pixels are kept with the user's press it answers (UserPressCount), until
// the next press. Only such windows are noted (those of a TCommandPopup
// class): the copy would cost every other window's hide.
void NoteWindowHiding(HWND__* Window);

// Marks a window class as a drop-down or menu that a command is chosen from.
class TCommandPopup {
protected:
    virtual ~TCommandPopup() = default;
};

// Waits until the screen no longer shows the windows that went out of sight
// in answer to the user's last press (the drop-down or menu a command was
// just chosen from: ClosedWindowPixels says how that is judged), or until Ms
// milliseconds have passed on Clock (the platform's tick count when empty),
// and forgets them. Where the screen still shows one, the windows under it
// are painted again, at once and then once a second. Handles no message but
// the display's own (its exposures, the copies of what was painted), so it
// may run in the middle of any handler. True once none shows.
bool WaitUntilClosedWindowsGone(unsigned Ms, const std::function<unsigned()>& Clock = {});

// Whether a picture of the screen may still show a window that went out of
// sight in answer to the user's last press: where it shows an edge of an
// opaque one in its place (two of its colours side by side, each as it was),
// or where a translucent one lay. The picture is Width x Height pixels
// 0x??RRGGBB from Origin (screen coordinates), its top row at Top, each next
// row Stride pixels on (negative for a bottom-up picture). No read of the
// screen or the windows: a reader that has its picture already asks this
// first, and waits (WaitUntilClosedWindowsGone) and reads again only when it
// says so; false forgets the windows.
bool ShotMayShowClosedWindows(const uint32_t* Top, std::ptrdiff_t Stride, int Width, int Height,
                              const TPoint& Origin);
