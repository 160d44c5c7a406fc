// What the benchmarks of the main window share: the program set up as they
// run it, and waiting until every window of it is painted again.
#pragma once

#include <windows.h>

#include "BenchProgram.h"
#include "WinTiming.h"
#include "document/win/ImageDraw_Win.h"
#include "framework/runtime/Classes.h"

inline BOOL CALLBACK FindUnpainted(HWND Wnd, LPARAM Data)
{
    if (IsWindowVisible(Wnd) && GetUpdateRect(Wnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(Data) = true;
        return FALSE;
    }
    return TRUE;
}

// Messages handled until Wnd and every visible window in it are painted
// (30 s at most).
inline void PumpUntilPainted(HWND Wnd)
{
    const double Start = NowMs();
    for (;;) {
        Pump();
        bool Unpainted = GetUpdateRect(Wnd, nullptr, FALSE) != 0;
        if (!Unpainted) EnumChildWindows(Wnd, FindUnpainted, reinterpret_cast<LPARAM>(&Unpainted));
        if (!Unpainted || NowMs() - Start > 30000) return;
        Sleep(0);
    }
}

// The platform's parts installed, the program's globals over a data folder
// of the benchmark's own (Prefix and the process id, in the temporary
// folder; its pictures go beside), the language table loaded. The folder,
// ending in a backslash.
inline String StartProgramForBench(const String& Prefix)
{
    InstallImageDrawHooks();
    const String Data = SystemTemp() + Prefix + IntToStr(static_cast<Integer>(GetCurrentProcessId())) + u"\\";
    SetEnvironmentVariableW(L"APPDATA", reinterpret_cast<const wchar_t*>((Data + u"AppData").c_str()));
    StartBenchProgram(Data + u"AppData\\");
    EditionTitle = GetLangText(0, 163);
    return Data;
}
