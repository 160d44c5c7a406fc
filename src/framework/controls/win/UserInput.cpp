/*
 * Remembers the latest press and counts presses in two unlocked globals that NoteUserInput changes
 * together; UserInputOf only classifies message numbers.
 */
#include "framework/controls/win/UserInput.h"

#include <windows.h>

namespace {
TUserInput GLastUserInput = TUserInput::None;
// Unsigned, so it wraps to 0; compare counts for equality, not order.
unsigned GPresses = 0;
}

TUserInput LastUserInput() { return GLastUserInput; }

void NoteUserInput(TUserInput Kind)
{
    GLastUserInput = Kind;
    // Kind is not checked: None counts too.
    ++GPresses;
}

unsigned UserPressCount() { return GPresses; }

TUserInput UserInputOf(unsigned Message)
{
    switch (Message) {
    case WM_KEYDOWN:
    // Alt combinations and F10 arrive as WM_SYSKEYDOWN.
    case WM_SYSKEYDOWN: return TUserInput::Keyboard;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN: return TUserInput::Pointer;
    default: return TUserInput::None;
    }
}
