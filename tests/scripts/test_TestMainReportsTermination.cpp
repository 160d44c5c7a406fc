// A test program ended by an exception thrown on a helper thread, which
// GoogleTest cannot catch. Its ctest entry passes only when the run's output
// names the exception and the test it ended (tests/TestMain.cpp).
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

TEST(TestMain, AnExceptionOnAHelperThreadIsReportedWithItsTest)
{
    std::thread Helper([] { throw std::runtime_error("thrown on a helper"); });
    Helper.join();
}
