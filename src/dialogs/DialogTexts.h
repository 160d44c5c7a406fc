// DialogTexts: the texts the dialogs take from the menus that open them.
#pragma once

#include "framework/runtime/System.h"

// A window's caption from the text of the command that opens it: the menu's
// "..." (which says a dialog follows) is left out, blanks before it too.
String WindowCaption(const String& CommandText);
