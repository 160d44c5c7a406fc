// What the benchmarks of the main window share: the program set up as they
// run it, and waiting until every window of it is painted again.
#pragma once

#include <windows.h>

#include "TestStartup.h"
#include "WinTiming.h"
#include "document/win/ImageDraw_Win.h"
#include "foundation/Global.h"
#include "foundation/win/Global_Win.h"
#include "framework/runtime/Classes.h"
#include "skin/model/win/SFKernels_Win.h"
#include "skin/model/win/SkinData_Win.h"

inline void Pump()
{
    MSG M;
    while (PeekMessageW(&M, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&M);
        DispatchMessageW(&M);
    }
}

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

inline String Temp()
{
    wchar_t Path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Path);
    return String(reinterpret_cast<const char16_t*>(Path));
}

// The platform's parts installed, the program's globals over a data folder
// of the benchmark's own (Prefix and the process id, in the temporary
// folder; its pictures go beside), the language table loaded. The folder,
// ending in a backslash.
inline String StartProgramForBench(const String& Prefix)
{
    InstallTestProgram();
    InstallSkinKernelsWin();
    InstallSkinDataWin();
    InstallImageDrawHooks();
    const String Data = Temp() + Prefix + IntToStr(static_cast<Integer>(GetCurrentProcessId())) + u"\\";
    ForceDirectories(Data + u"AppData");
    SetEnvironmentVariableW(L"APPDATA", reinterpret_cast<const wchar_t*>((Data + u"AppData").c_str()));
    InitGlobals(u"LumatraStd", 5, Data + u"AppData\\");
    LoadLangTable();
    EditionTitle = GetLangText(0, 163);
    return Data;
}
