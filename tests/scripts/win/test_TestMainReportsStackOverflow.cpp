// A Windows test program whose test overflows the stack, on the main thread
// or on a thread of its own (its two ctest entries pick one test each). An
// entry passes only when the run's output names the stack overflow and the
// test: the overflowed thread has no stack left to report with, so the
// report comes from the crash guard's thread (tests/TestMain.cpp).
#include <gtest/gtest.h>

#include <thread>

namespace {
// Never reached: the stack ends first. Read at run time, so that the
// compiler can neither see the recursion end nor make it a loop.
volatile int Deepest = 1 << 30;

int Down(int Depth)
{
    volatile char Frame[256];
    Frame[0] = static_cast<char>(Depth);
    if (Depth >= Deepest) return Frame[0];
    return Down(Depth + 1) + Frame[0];
}
}  // namespace

TEST(TestMain, AStackOverflowOnTheMainThreadIsReportedWithItsTest) { Down(0); }

TEST(TestMain, AStackOverflowOnAWorkerThreadIsReportedWithItsTest)
{
    std::thread Worker([] { Down(0); });
    Worker.join();
}
