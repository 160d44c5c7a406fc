// SystemErrorText: the system's text for an error code, for the messages of
// the exceptions that report a failed call. The runtime's Windows shims in
// SysUtils.cpp define it; this header needs only the basic types, so that
// SysUtils and the units above it include it without a loop.
#pragma once

#include "framework/runtime/System.h"

// The text for Code (GetLastError's), or "System error N" when the system has none.
String SystemErrorText(Cardinal Code);
