// A file held open by another program, which shares it with no one, made
// for real (Windows only: the host has no sharing modes, and Held() is false
// there).
#pragma once

#include "framework/runtime/SysUtils.h"

#ifdef _WIN32
#include "framework/runtime/win/WinPlatform.h"
#endif

class THeldFile {
public:
    explicit THeldFile(const String& FileName)
    {
#ifdef _WIN32
        FHandle = CreateFileW(WStr(FileName), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        (void)FileName;
#endif
    }
    ~THeldFile() { Release(); }
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

    bool Held() const
    {
#ifdef _WIN32
        return FHandle != INVALID_HANDLE_VALUE;
#else
        return false;
#endif
    }
    void Release()
    {
#ifdef _WIN32
        if (FHandle != INVALID_HANDLE_VALUE) CloseHandle(FHandle);
        FHandle = INVALID_HANDLE_VALUE;
#endif
    }

private:
#ifdef _WIN32
    HANDLE FHandle = INVALID_HANDLE_VALUE;
#endif
};
