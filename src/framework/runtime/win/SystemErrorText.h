// SystemErrorText: the system's text for an error code, for the messages of
// the exceptions that report a failed call.
#pragma once

#include "framework/runtime/SysUtils.h"

// The text for Code (GetLastError's), or "System error N" when the system has none.
String SystemErrorText(Cardinal Code);
