#include "shell/win/ErrorReports.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/FailureCause.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/Forms.h"

void ReportFatalError(const String& Text)
{
    const String Caption = EditionTitle.empty() ? String(u"Quorvan Lumatra Standard") : EditionTitle;
    // Without a window station a message box cannot be shown: the text goes
    // to the standard error stream instead.
    if (MessageBoxW(nullptr, WStr(Text), WStr(Caption), MB_OK | MB_ICONERROR | MB_TASKMODAL) == 0) {
        std::fprintf(stderr, "%s: %s\n", UTF8Encode(Caption).c_str(), UTF8Encode(Text).c_str());
        std::fflush(stderr);
    }
}

void ReportLoopError(const Exception& E)
{
    ReportExitError(E.Message());
    Application->MessageBox(FailureCause(E), EditionTitle, MB_OK | MB_ICONSTOP);
}

void ReportExitError(const String& Text)
{
    if (Text.empty()) return;
    // No window and no allocation that could fail again: the standard error
    // stream, and the debugger's.
    const std::string Line = UTF8Encode(u"Lumatra: " + Text);
    std::fprintf(stderr, "%s\n", Line.c_str());
    std::fflush(stderr);
    OutputDebugStringA(Line.c_str());
}

void ReportCrash(const TCrash& Crash)
{
    static const char Lead[] = "Lumatra: the program crashed: ";
    char Line[200];
    const size_t LeadLength = sizeof Lead - 1;
    std::memcpy(Line, Lead, LeadLength);
    DescribeCrash(Crash, Line + LeadLength, sizeof Line - LeadLength - 1);
    const size_t Length = std::strlen(Line);
    Line[Length] = '\n';
    DWORD Written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), Line, static_cast<DWORD>(Length + 1), &Written, nullptr);
    Line[Length] = 0;
    OutputDebugStringA(Line);
}
