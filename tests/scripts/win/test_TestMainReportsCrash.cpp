// A Windows test program that crashes in its test. Its ctest entry passes
// only when the run's output names the exception and the test it happened
// in (tests/TestMain.cpp), which a crash otherwise leaves unsaid.
#include <gtest/gtest.h>

#include <cstdint>

TEST(TestMain, ACrashIsReportedWithItsTest)
{
    // Through a variable, so that the compiler cannot see the null and put a
    // trap of its own in the write's place.
    volatile std::uintptr_t Nowhere = 0;
    *reinterpret_cast<volatile int*>(Nowhere) = 1;
}
