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
// and fastest milliseconds of each, each median over the first's, and the
// runs' own ratios (each program over the first in the same run, which a
// load that changes during the session moves less): their median, its 95%
// interval from the runs drawn again at random (2,000 draws), and their
// quartiles.
#include <algorithm>
#include <cstdio>
#include <random>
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

// The processor time Process has taken, in milliseconds, all its threads.
double ProcessorMs(HANDLE Process)
{
    FILETIME Created, Exited, Kernel, User;
    if (!GetProcessTimes(Process, &Created, &Exited, &Kernel, &User)) return 0;
    const auto Ms = [](const FILETIME& T) {
        return static_cast<double>((static_cast<unsigned long long>(T.dwHighDateTime) << 32) | T.dwLowDateTime) /
               10000.0;
    };
    return Ms(Kernel) + Ms(User);
}

// Until the running copy has done what its start began (its show's posted
// work, the workers it started): 250 ms in which it took under 5 ms of the
// processors, or 20 s. A fixed pause left a loaded machine's copy still at
// it now and then, so that the hand-over shared the processors with it.
void Quiet(const PROCESS_INFORMATION& Info)
{
    const double Begin = NowMs();
    double Before = ProcessorMs(Info.hProcess);
    while (NowMs() - Begin < 20000) {
        Sleep(250);
        const double Now = ProcessorMs(Info.hProcess);
        if (Now - Before < 5) return;
        Before = Now;
    }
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
    // Settled from its start: what its show posted is done, its workers too.
    if (Window) Quiet(Running);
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

double MedianOf(std::vector<double> Ms)
{
    if (Ms.empty()) return -1;
    std::sort(Ms.begin(), Ms.end());
    const size_t N = Ms.size();
    return N % 2 ? Ms[N / 2] : (Ms[N / 2 - 1] + Ms[N / 2]) / 2;
}

// The value at fraction At (0..1) of the sorted Ms, between neighbours.
double QuantileOf(std::vector<double> Ms, double At)
{
    if (Ms.empty()) return -1;
    std::sort(Ms.begin(), Ms.end());
    const double Pos = At * static_cast<double>(Ms.size() - 1);
    const size_t Low = static_cast<size_t>(Pos);
    const size_t High = std::min(Low + 1, Ms.size() - 1);
    return Ms[Low] + (Ms[High] - Ms[Low]) * (Pos - static_cast<double>(Low));
}

// Times of the runs where both programs finished: each program's in turn.
void Print(const std::wstring& Exe, const char* What, const std::vector<double>& Ms,
           const std::vector<double>& First)
{
    const std::string Name(Exe.begin(), Exe.end());
    std::vector<double> Mine, Theirs, Ratios;
    for (size_t R = 0; R < Ms.size(); ++R)
        if (Ms[R] >= 0 && First[R] >= 0) {
            Mine.push_back(Ms[R]);
            Theirs.push_back(First[R]);
            Ratios.push_back(Ms[R] / First[R]);
        }
    if (Mine.empty()) {
        std::printf("%-8s %s: did not settle\n", What, Name.c_str());
        return;
    }
    const double Median = MedianOf(Mine);
    const double Ratio = MedianOf(Ratios);
    // The runs drawn again, as many, at random: the spread of the median of
    // the runs' ratios that runs like these give. Each run's ratio is of two
    // times taken together, so that a load that changes during the session
    // moves both.
    std::mt19937 Random(7);
    std::uniform_int_distribution<size_t> Pick(0, Ratios.size() - 1);
    std::vector<double> Drawn;
    for (int D = 0; D < 2000; ++D) {
        std::vector<double> A;
        for (size_t K = 0; K < Ratios.size(); ++K) A.push_back(Ratios[Pick(Random)]);
        Drawn.push_back(MedianOf(A));
    }
    const double Low = QuantileOf(Drawn, 0.025), High = QuantileOf(Drawn, 0.975);
    std::printf("%-8s median %7.1f ms   fastest %7.1f ms   median over the first's %5.3f   runs' ratios: median %5.3f "
                "[95%%: %5.3f-%5.3f, +-%4.1f%%], quartiles %5.3f-%5.3f   (%zu runs) %s\n",
                What, Median, *std::min_element(Mine.begin(), Mine.end()), Median / MedianOf(Theirs), Ratio, Low,
                High, (High - Low) / 2 / Ratio * 100, QuantileOf(Ratios, 0.25), QuantileOf(Ratios, 0.75), Mine.size(),
                Name.c_str());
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
    std::printf("a picture handed over by a second start, from the second start, under Wine\n");
    for (int R = 0; R < Runs; ++R) {
        std::printf("run %2d  shown", R + 1);
        for (size_t I = 0; I < Exes.size(); ++I) std::printf(" %7.1f", Shown[I][static_cast<size_t>(R)]);
        std::printf("   settled");
        for (size_t I = 0; I < Exes.size(); ++I) std::printf(" %7.1f", Settled[I][static_cast<size_t>(R)]);
        std::printf(" ms\n");
    }
    for (size_t I = 0; I < Exes.size(); ++I) Print(Exes[I], "shown", Shown[I], Shown[0]);
    for (size_t I = 0; I < Exes.size(); ++I) Print(Exes[I], "settled", Settled[I], Settled[0]);
    return 0;
}
