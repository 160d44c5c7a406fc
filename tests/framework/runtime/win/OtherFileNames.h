// Other names the system gives one file: its short 8.3 name, and under Wine
// its name through the drive Z:, which Wine maps to the root of the host's
// file system.
#pragma once

#include <windows.h>

#include "framework/runtime/SysUtils.h"

// Empty when the system gives none.
inline String ShortFileName(const String& FileName)
{
    wchar_t Buf[MAX_PATH * 2];
    const DWORD N = GetShortPathNameW(WStr(FileName), Buf, MAX_PATH * 2);
    return N > 0 && N < MAX_PATH * 2 ? FromWStr(Buf) : String();
}

// Empty outside Wine.
inline String RootDriveFileName(const String& FileName)
{
    using TUnixName = char*(CDECL*)(LPCWSTR);
    const auto UnixName = reinterpret_cast<TUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!UnixName) return String();
    char* Unix = UnixName(WStr(FileName));
    if (!Unix) return String();
    String Name = u"Z:" + UTF8ToString(Unix);
    HeapFree(GetProcessHeap(), 0, Unix);
    for (Char& C : Name)
        if (C == u'/') C = u'\\';
    return Name;
}
