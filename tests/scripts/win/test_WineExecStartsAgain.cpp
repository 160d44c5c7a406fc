// A Windows test program that fails without a word the first time it is
// started, as one does that Wine could not start, and runs its test the
// second time: scripts/wine-exec.sh starts such a program once more, so its
// ctest entry passes. The mark of the first start is a file beside the
// program, taken away by the second.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

const bool FirstStartEnded = [] {
    wchar_t Path[MAX_PATH];
    const DWORD Length = GetModuleFileNameW(nullptr, Path, MAX_PATH);
    if (Length == 0 || Length + 8 >= MAX_PATH) return false;
    wcscat(Path, L".started");
    if (GetFileAttributesW(Path) == INVALID_FILE_ATTRIBUTES) {
        CloseHandle(CreateFileW(Path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ExitProcess(1);
    }
    DeleteFileW(Path);
    return true;
}();

TEST(WineExec, AProgramThatFailedBeforeItsMainIsStartedOnceMore)
{
    EXPECT_TRUE(FirstStartEnded);
}

}  // namespace
