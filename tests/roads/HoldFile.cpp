// hold_file SECONDS FILE...: holds each FILE open, shared with no one, for
// SECONDS, as a backup or sync tool holds a file for a moment; then lets go.
// For driving the program by hand while a file of its is taken.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: hold_file SECONDS FILE...\n");
        return 2;
    }
    const unsigned long Seconds = std::wcstoul(argv[1], nullptr, 10);
    std::vector<HANDLE> Held;
    for (int I = 2; I < argc; ++I) {
        const HANDLE H =
            CreateFileW(argv[I], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (H == INVALID_HANDLE_VALUE) {
            std::fwprintf(stderr, L"cannot hold %ls (error %lu)\n", argv[I], GetLastError());
            return 1;
        }
        Held.push_back(H);
    }
    std::wprintf(L"held\n");
    std::fflush(stdout);
    Sleep(Seconds * 1000);
    for (HANDLE H : Held) CloseHandle(H);
    std::wprintf(L"let go\n");
    return 0;
}
