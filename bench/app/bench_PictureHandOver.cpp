// A picture handed over by a second start, from outside: a copy of
// Lumatra.exe runs with its main window painted and in front, a second copy is
// started with a picture on its command line, and this program times how long
// until the running copy's window names the picture with every window in it
// painted ("shown"), and until the second copy has ended too ("settled").
// Run under Wine by scripts/bench-handover.sh:
//   bench_PictureHandOver PICTURE RUNS LUMATRA_EXE...
// Each run times every program once, in an order turned at each run, so
// that the programs share the machine's moods; each has a data folder of its
// own, its tables made by a start before the first run. Prints the median
// and fastest milliseconds of each, and each median over the first's.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "WinTiming.h"

namespace {

struct TFound {
    DWORD Process;
    HWND Window;
};

BOOL CALLBACK FindShown(HWND Wnd, LPARAM Data)
{
    auto* F = reinterpret_cast<TFound*>(Data);
    DWORD Process = 0;
    GetWindowThreadProcessId(Wnd, &Process);
    if (Process != F->Process || !IsWindowVisible(Wnd) || GetWindow(Wnd, GW_OWNER)) return TRUE;
    RECT R;
    GetWindowRect(Wnd, &R);
    if (R.right - R.left < 100) return TRUE;  // the tray's and the utility windows
    F->Window = Wnd;
    return FALSE;
}

BOOL CALLBACK FindUnpainted(HWND Wnd, LPARAM Data)
{
    if (IsWindowVisible(Wnd) && GetUpdateRect(Wnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(Data) = true;
        return FALSE;
    }
    return TRUE;
}

// Whether Wnd and every visible window in it have been painted.
bool Painted(HWND Wnd)
{
    if (GetUpdateRect(Wnd, nullptr, FALSE)) return false;
    bool Unpainted = false;
    EnumChildWindows(Wnd, FindUnpainted, reinterpret_cast<LPARAM>(&Unpainted));
    return !Unpainted;
}

bool TitleHolds(HWND Wnd, const std::wstring& Part)
{
    wchar_t Title[512] = {};
    GetWindowTextW(Wnd, Title, 512);
    return std::wstring(Title).find(Part) != std::wstring::npos;
}

PROCESS_INFORMATION Start(const std::wstring& CommandLine, const std::wstring& Folder)
{
    SetEnvironmentVariableW(L"APPDATA", Folder.c_str());
    STARTUPINFOW Startup = {};
    Startup.cb = sizeof(Startup);
    PROCESS_INFORMATION Info = {};
    std::wstring Line = CommandLine;
    if (!CreateProcessW(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Info))
        Info = {};
    return Info;
}

void End(PROCESS_INFORMATION& Info)
{
    if (!Info.hProcess) return;
    TerminateProcess(Info.hProcess, 0);
    WaitForSingleObject(Info.hProcess, 10000);
    CloseHandle(Info.hProcess);
    CloseHandle(Info.hThread);
    Info = {};
}

// The running copy's main window once painted, or null after 60 s.
HWND ShownPainted(const PROCESS_INFORMATION& Info)
{
    TFound F{Info.dwProcessId, nullptr};
    const double Begin = NowMs();
    while (NowMs() - Begin < 60000) {
        if (WaitForSingleObject(Info.hProcess, 0) == WAIT_OBJECT_0) return nullptr;
        if (!F.Window) EnumWindows(FindShown, reinterpret_cast<LPARAM>(&F));
        if (F.Window && Painted(F.Window) && GetForegroundWindow() == F.Window) return F.Window;
        Sleep(1);
    }
    return nullptr;
}

struct TTimes {
    double Shown = -1, Settled = -1;
};

// One hand-over: a copy started and painted, then a second with the picture.
TTimes HandOver(const std::wstring& Exe, const std::wstring& Folder, const std::wstring& Picture,
                const std::wstring& PictureName)
{
    TTimes T;
    PROCESS_INFORMATION Running = Start(L"\"" + Exe + L"\"", Folder);
    if (!Running.hProcess) return T;
    const HWND Window = ShownPainted(Running);
    // Settled from its start: what its show posted is done.
    Sleep(500);
    if (Window) {
        const double Begin = NowMs();
        PROCESS_INFORMATION Second = Start(L"\"" + Exe + L"\" \"" + Picture + L"\"", Folder);
        while (Second.hProcess && NowMs() - Begin < 60000 && (T.Shown < 0 || T.Settled < 0)) {
            if (T.Shown < 0 && TitleHolds(Window, PictureName) && Painted(Window)) T.Shown = NowMs() - Begin;
            if (T.Settled < 0 && T.Shown >= 0 && WaitForSingleObject(Second.hProcess, 0) == WAIT_OBJECT_0)
                T.Settled = NowMs() - Begin;
            Sleep(1);
        }
        End(Second);
    }
    End(Running);
    return T;
}

void Print(const std::wstring& Exe, const char* What, std::vector<double> Ms, double First)
{
    std::sort(Ms.begin(), Ms.end());
    const std::string Name(Exe.begin(), Exe.end());
    if (Ms.empty() || Ms.front() < 0) {
        std::printf("%-8s %s: did not settle\n", What, Name.c_str());
        return;
    }
    const double Median = Ms[Ms.size() / 2];
    std::printf("%-8s median %7.1f ms   fastest %7.1f ms   %5.2f of the first   (%zu runs) %s\n", What, Median,
                Ms.front(), First > 0 ? Median / First : 0.0, Ms.size(), Name.c_str());
}

}  // namespace

int wmain(int Argc, wchar_t** Argv)
{
    if (Argc < 4) {
        std::fprintf(stderr, "usage: bench_PictureHandOver PICTURE RUNS LUMATRA_EXE...\n");
        return 2;
    }
    const std::wstring Picture = Argv[1];
    const std::wstring PictureName = Picture.substr(Picture.find_last_of(L"\\/") + 1);
    const int Runs = std::max(1, _wtoi(Argv[2]));
    const std::vector<std::wstring> Exes(Argv + 3, Argv + Argc);
    wchar_t Temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Temp);
    const std::wstring Base = std::wstring(Temp) + L"lm_bench_start_handover_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(Base.c_str(), nullptr);
    std::vector<std::wstring> Folders;
    for (size_t I = 0; I < Exes.size(); ++I) {
        Folders.push_back(Base + L"\\" + std::to_wstring(I));
        CreateDirectoryW(Folders.back().c_str(), nullptr);
        // The tables made, and a first hand-over's caches filled.
        HandOver(Exes[I], Folders[I], Picture, PictureName);
    }
    std::vector<std::vector<double>> Shown(Exes.size()), Settled(Exes.size());
    for (int R = 0; R < Runs; ++R)
        for (size_t K = 0; K < Exes.size(); ++K) {
            const size_t I = (K + static_cast<size_t>(R)) % Exes.size();
            const TTimes T = HandOver(Exes[I], Folders[I], Picture, PictureName);
            Shown[I].push_back(T.Shown);
            Settled[I].push_back(T.Settled);
        }
    const auto Median = [](std::vector<double> Ms) {
        std::sort(Ms.begin(), Ms.end());
        return Ms.empty() ? -1.0 : Ms[Ms.size() / 2];
    };
    std::printf("a picture handed over by a second start, from the second start, under Wine\n");
    for (size_t I = 0; I < Exes.size(); ++I) Print(Exes[I], "shown", Shown[I], Median(Shown[0]));
    for (size_t I = 0; I < Exes.size(); ++I) Print(Exes[I], "settled", Settled[I], Median(Settled[0]));
    return 0;
}
