// SaveFault: why a file could not be written, in the user's language. One
// wording for every road that writes a user's file (saving a picture and its
// document, batch processing, the gallery's store, the settings at exit): the
// platform's own messages ("Stream write error", an English file error) are
// never what the user reads.
#pragma once

#include <exception>

#include "framework/runtime/System.h"

// The cause of a failed write: a full disk or a write that failed; a file
// that could not be made or replaced, for the reason the system gave
// (another program holds it, access denied, a full disk, its folder gone, a
// folder at its name); any other failure as FailureCause says it (a refusal
// worded for the user its message, else a lack of memory or a fault the
// program did not expect).
String SaveFailureCause(const std::exception& E);
