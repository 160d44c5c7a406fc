#include "framework/runtime/win/CrashGuard.h"

#include "framework/runtime/win/WinPlatform.h"

#include <atomic>
#include <cstdint>

namespace {
void (*GReport)(const TCrash&) = nullptr;
HANDLE GCrashed = nullptr;
DWORD GGuardThread = 0;
TCrash GCrash;
std::atomic<bool> GClaimed{false};

DWORD WINAPI RunReport(void*)
{
    if (GReport) GReport(GCrash);
    return 0;
}

// The report runs on a thread of its own, given ten seconds: one that waits
// for a lock the crashed thread holds still lets the process end.
DWORD WINAPI Guard(void*)
{
    WaitForSingleObject(GCrashed, INFINITE);
    if (HANDLE Reporter = CreateThread(nullptr, 0, RunReport, nullptr, 0, nullptr)) {
        WaitForSingleObject(Reporter, 10000);
        CloseHandle(Reporter);
    }
    TerminateProcess(GetCurrentProcess(), GCrash.Code);
    return 0;
}

// On the crashed thread, with what stack is left: the first crash is handed
// to the guard's thread, and every crashed thread waits for the end.
LONG Hand(EXCEPTION_POINTERS* Info)
{
    const DWORD Code = Info->ExceptionRecord->ExceptionCode;
    // The guard crashed: nothing is left to hand it to. (A report that
    // crashes waits here until the guard stops waiting for it.)
    if (GetCurrentThreadId() == GGuardThread) TerminateProcess(GetCurrentProcess(), Code);
    if (!GClaimed.exchange(true)) {
        GCrash.Code = Code;
        GCrash.Address = Info->ExceptionRecord->ExceptionAddress;
        GCrash.ThreadId = GetCurrentThreadId();
        SetEvent(GCrashed);
    }
    for (;;) Sleep(INFINITE);
}

// First of all handlers, but only for a stack overflow: any other exception
// may still be caught, and reaches the last filter when it is not.
LONG WINAPI StackOverflow(EXCEPTION_POINTERS* Info)
{
    if (Info->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) return EXCEPTION_CONTINUE_SEARCH;
    return Hand(Info);
}

LONG WINAPI Unhandled(EXCEPTION_POINTERS* Info) { return Hand(Info); }

const char* CrashName(unsigned long Code)
{
    switch (Code) {
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "division by zero";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_IN_PAGE_ERROR: return "page not read";
    case EXCEPTION_BREAKPOINT: return "breakpoint";
    default: return nullptr;
    }
}

// Appends to a zero-ended buffer of Size, cutting what does not fit.
struct TLine {
    char* At;
    char* End;
    void Text(const char* S)
    {
        while (*S && At + 1 < End) *At++ = *S++;
        *At = 0;
    }
    void Number(std::uint64_t V, unsigned Base, unsigned MinDigits)
    {
        char Digits[24];
        unsigned N = 0;
        do {
            Digits[N++] = "0123456789abcdef"[V % Base];
            V /= Base;
        } while (V != 0 || N < MinDigits);
        char Out[25];
        for (unsigned i = 0; i < N; ++i) Out[i] = Digits[N - 1 - i];
        Out[N] = 0;
        Text(Out);
    }
};
}  // namespace

void InstallCrashGuard(void (*Report)(const TCrash& Crash))
{
    if (GCrashed) return;
    GReport = Report;
    GCrashed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!GCrashed) return;
    if (!CreateThread(nullptr, 0, Guard, nullptr, 0, &GGuardThread)) return;
    AddVectoredExceptionHandler(1, StackOverflow);
    SetUnhandledExceptionFilter(Unhandled);
}

void DescribeCrash(const TCrash& Crash, char* Buffer, std::size_t Size)
{
    if (Size == 0) return;
    TLine L{Buffer, Buffer + Size};
    *L.At = 0;
    L.Text("exception 0x");
    L.Number(Crash.Code, 16, 8);
    if (const char* Name = CrashName(Crash.Code)) {
        L.Text(" (");
        L.Text(Name);
        L.Text(")");
    }
    L.Text(" at 0x");
    L.Number(reinterpret_cast<std::uintptr_t>(Crash.Address), 16, 1);
    L.Text(" on thread ");
    L.Number(Crash.ThreadId, 10, 1);
}
