// What the Windows benchmarks that run the program's windows share: the
// message pump they handle waiting messages with, and the program started
// as they run it.
#pragma once

#include "TestStartup.h"
#include "foundation/Global.h"
#include "foundation/win/Global_Win.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/win/WinPlatform.h"
#include "skin/model/win/SFKernels_Win.h"
#include "skin/model/win/SkinData_Win.h"

// Handles every message waiting now, as the program's loop would.
inline void Pump()
{
    MSG M;
    while (PeekMessageW(&M, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&M);
        DispatchMessageW(&M);
    }
}

// The system's temporary folder, ending in a backslash (the program's
// TempFolder is set only once the program has started).
inline String SystemTemp()
{
    wchar_t Path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Path);
    return String(reinterpret_cast<const char16_t*>(Path));
}

// The platform's parts and the skins' installed, the program's globals over
// the data folder Data (made when missing; ending in a backslash), the
// language table loaded.
inline void StartBenchProgram(const String& Data)
{
    InstallTestProgram();
    InstallSkinKernelsWin();
    InstallSkinDataWin();
    ForceDirectories(Data);
    InitGlobals(u"LumatraStd", 5, Data);
    LoadLangTable();
}
