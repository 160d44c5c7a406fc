// ErrorReports: how the program tells of an error that ends it or that
// happens on its way out, when the message loop can no longer report it.
#pragma once

#include "framework/runtime/SysUtils.h"
#include "framework/runtime/win/CrashGuard.h"

// Tells the user of an error that ends the program: a message box when a
// window can be shown, the standard error stream otherwise.
void ReportFatalError(const String& Text);
// Tells the user of an error the message loop caught (a fault no road
// expected): its cause in the user's words in a message box, and the
// program's own English text on the standard error stream and the debugger's.
void ReportLoopError(const Exception& E);
// Tells of an error on the way out, when no window may be shown any more:
// the standard error stream and the debugger's. Nothing for an empty text.
void ReportExitError(const String& Text);
// Tells of a crash that ends the program (the crash guard's report, made on
// its own thread while the crashed one waits): the standard error stream and
// the debugger's, with no window, lock or allocation that the crashed thread
// may hold.
void ReportCrash(const TCrash& Crash);
