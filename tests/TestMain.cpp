// The main of every test executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "TestStartup.h"

#ifdef _WIN32
#include <windows.h>

#include "framework/runtime/win/CrashGuard.h"
#endif

#ifdef _WIN32
namespace {

// Run beside other tests on one display (cmake/Lumatra.cmake says so in
// LM_TEST_SHARED_DESKTOP), a program must not activate a window: the focus
// would leave a window test that holds the display.
LRESULT CALLBACK SharedDesktopGuard(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HCBT_ACTIVATE)
        ADD_FAILURE() << "a window was activated by a test that shares the display with others: "
                         "give its test the RESOURCE_LOCK desktop";
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

} // namespace
#endif

namespace {

// "Suite.Name", or what the program was doing when no test was running.
void PrintWhere(std::FILE* To)
{
    const testing::TestInfo* Test = testing::UnitTest::GetInstance()->current_test_info();
    if (Test) std::fprintf(To, "in %s.%s\n", Test->test_suite_name(), Test->name());
    else std::fprintf(To, "outside any test\n");
}

// An exception nothing caught (one thrown on a helper thread, or from a
// destructor while another unwinds) ends the program before GoogleTest can
// report it: say what and where on the error stream first.
[[noreturn]] void ReportTermination()
{
    std::fflush(stdout);
    std::fprintf(stderr, "\nThe test program was terminated ");
    try {
        if (std::exception_ptr Current = std::current_exception()) std::rethrow_exception(Current);
        std::fprintf(stderr, "with no exception ");
    } catch (const std::exception& E) {
        std::fprintf(stderr, "by an exception (%s) ", E.what());
    } catch (...) {
        std::fprintf(stderr, "by an exception of an unknown type ");
    }
    PrintWhere(stderr);
    std::fflush(stderr);
    // The status abort gives on Windows, without the signal that would make
    // the test runner ignore what the output says.
    std::_Exit(3);
}

#ifdef _WIN32
// A crash likewise, on any thread: the program's output is otherwise cut
// where it was, and a crash before the first test leaves none at all. Said by
// the crash guard's thread, which then ends the program (passed on, Wine would
// start its debugger, which waits).
void ReportCrash(const TCrash& Crash)
{
    char Line[160];
    DescribeCrash(Crash, Line, sizeof Line);
    std::fflush(stdout);
    std::fprintf(stderr, "\nThe test program crashed: %s ", Line);
    PrintWhere(stderr);
    std::fflush(stderr);
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // A crash must fail the test, not open an error dialog nobody can click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    InstallCrashGuard(ReportCrash);
    if (GetEnvironmentVariableW(L"LM_TEST_SHARED_DESKTOP", nullptr, 0) != 0)
        SetWindowsHookExW(WH_CBT, SharedDesktopGuard, nullptr, GetCurrentThreadId());
#endif
    std::set_terminate(ReportTermination);
    InstallTestProgram();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
