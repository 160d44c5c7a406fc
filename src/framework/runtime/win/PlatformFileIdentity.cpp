/*
 * Turns a file name into a text key, so that names of one file compare equal. IdentityOf tries the
 * volume and file index first and falls back to the spelled-out path; the prefixes name:, file:
 * and path: keep the three kinds of key apart.
 */
#include "framework/runtime/win/PlatformFileIdentity.h"

#include <mutex>

#include "framework/runtime/win/WinPlatform.h"

#include "framework/runtime/SysUtils.h"

namespace {

// "C:\..." or "\\server\share\...": what the system takes as a file's path
// whatever its current folder.
bool IsAbsolutePath(const String& Name)
{
    // "C:\a" and "C:/a" pass, but "C:a" does not, as it depends on the drive's current folder.
    const bool Drive = Name.size() >= 3 && Name[1] == u':' && (Name[2] == u'\\' || Name[2] == u'/');
    const bool Share = Name.size() >= 2 && (Name[0] == u'\\' || Name[0] == u'/') && (Name[1] == u'\\' || Name[1] == u'/');
    return Drive || Share;
}

String LongPathOf(const String& FullPath)
{
    const DWORD N = GetLongPathNameW(WStr(FullPath), nullptr, 0);
    if (N == 0) return FullPath;
    std::wstring Buf(N, L'\0');
    const DWORD Got = GetLongPathNameW(WStr(FullPath), Buf.data(), N);
    // The first call counts the closing zero and the second does not: a path of 10 characters
    // gives N = 11 and Got = 10. Got >= N means the path grew in between.
    if (Got == 0 || Got >= N) return FullPath;
    Buf.resize(Got);
    return FromWStr(Buf.c_str());
}

}  // namespace

String TPlatformFileIdentity::IdentityOf(const String& FileName) const
{
    if (!IsAbsolutePath(FileName)) return u"name:" + AnsiUpperCase(FileName);
    const String Full = ExpandFileName(FileName);
    // No access asked: only the file's identity is read, even of a file
    // another program holds open.
    const HANDLE File = CreateFileW(WStr(Full), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened here too.
    if (File != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION Info{};
        const bool Known = GetFileInformationByHandle(File, &Info) != 0;
        CloseHandle(File);
        if (Known)
            return u"file:" + IntToHex(static_cast<Int64>(Info.dwVolumeSerialNumber), 8) + u":" +
                   IntToHex(static_cast<Int64>(Info.nFileIndexHigh), 8) +
                   IntToHex(static_cast<Int64>(Info.nFileIndexLow), 8);
    }
    return u"path:" + AnsiUpperCase(LongPathOf(Full));
}

void InstallRuntimePlatform()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        // Static, so the object outlives this call and stays valid for whoever holds the
        // reference.
        static const TPlatformFileIdentity Identity;
        SetSystemFileIdentity(Identity);
    });
}
