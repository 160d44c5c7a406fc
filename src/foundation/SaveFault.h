// SaveFault: why a file could not be written, in the user's language. One
// wording for every road that writes a user's file (saving a picture and its
// document, batch processing, the gallery's store, the settings at exit): the
// platform's own messages ("Stream write error", an English file error) are
// never what the user reads.
#pragma once

#include <exception>

#include "framework/runtime/System.h"

// The cause of a failed write: a full disk or a write that failed, a file
// that could not be made, a lack of memory; any other failure (the program's
// own refusals, already worded from the language table) says its message.
String SaveFailureCause(const std::exception& E);
