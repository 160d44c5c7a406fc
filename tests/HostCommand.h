// A command of the host's shell, run from a Windows test or benchmark under
// Wine. Wine starts a host program without a process to wait for: the
// command's end is a mark file that holds its exit status, written aside and
// renamed, so that it is never read half written. Every test and benchmark
// starts host programs here: the process information Wine gives back for one
// holds no handles of it, only what its memory held (once a handle the test
// process needed), so none of it is closed.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

namespace hostcommand {

// Starts CommandLine in the host's shell without waiting for it; false when
// it could not be started.
inline bool StartOnHost(const std::wstring& CommandLine)
{
    std::wstring Command = L"Z:\\bin\\sh -c \"" + CommandLine + L"\"";
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    return CreateProcessW(L"Z:\\bin\\sh", Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start,
                          &Process) != FALSE;
}

// Runs CommandLine in the host's shell and gives its exit status once it has
// ended: -1 when it could not be started, or had not ended after BoundMs.
// WhileWaiting runs before each look at the mark (a window test handles its
// messages there, at least once); without it the thread sleeps.
inline int RunOnHost(const std::wstring& CommandLine, const std::function<void()>& WhileWaiting = {},
                     DWORD BoundMs = 30000)
{
    // Its own for this call: another test run's Wine server hands out the
    // same process ids, and the performance counter tells the two apart.
    static unsigned Calls = 0;
    LARGE_INTEGER Ticks;
    QueryPerformanceCounter(&Ticks);
    const std::wstring Mark = L"/tmp/lm_onhost_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                              std::to_wstring(static_cast<unsigned>(Ticks.QuadPart)) + L"_" + std::to_wstring(++Calls);
    std::wstring WinMark = L"Z:" + Mark;
    for (wchar_t& C : WinMark)
        if (C == L'/') C = L'\\';
    // In a subshell of its own: an exit in the command ends that, not the
    // shell that writes the mark.
    if (!StartOnHost(L"(" + CommandLine + L"); echo $? >" + Mark + L".part && mv " + Mark + L".part " + Mark))
        return -1;
    const DWORD Start = GetTickCount();
    for (;;) {
        if (WhileWaiting) {
            WhileWaiting();
            // Until the next message or a moment: the mark is looked for again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        } else {
            Sleep(10);
        }
        if (FILE* F = _wfopen(WinMark.c_str(), L"rb")) {
            int Status = -1;
            const bool Read = std::fscanf(F, "%d", &Status) == 1;
            std::fclose(F);
            DeleteFileW(WinMark.c_str());
            return Read ? Status : -1;
        }
        if (GetTickCount() - Start > BoundMs) return -1;
    }
}

}  // namespace hostcommand
