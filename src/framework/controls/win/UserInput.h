// What the user pressed last: a key, or a button of the pointer (moves do not
// count). The application's loop notes each press before it is dispatched;
// input the program learns of otherwise (the tray icon's clicks come as
// notices) is noted by its receiver. Whatever opens in answer asks: a menu
// opened by a click opens with no row chosen, one opened by a key on its
// first row, as the platform's menus do. Windows only (user-interface thread).
#pragma once

enum class TUserInput { None, Keyboard, Pointer };

TUserInput LastUserInput();
void NoteUserInput(TUserInput Kind);
// How many presses were noted: what happens in answer to the last one (a
// drop-down closed as its row was chosen) happens under the same count.
unsigned UserPressCount();
// The kind of press a queued message is (None for any other message).
TUserInput UserInputOf(unsigned Message);
