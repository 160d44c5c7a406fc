#include "framework/runtime/FreeNames.h"

#include "framework/runtime/SysUtils.h"

#ifdef _WIN32
#include "framework/runtime/win/SystemErrorText.h"
#include "framework/runtime/win/WinPlatform.h"
#else
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#endif

#ifdef _WIN32

bool NameTaken(const String& Name)
{
    // A link's own attributes, wherever it leads.
    if (GetFileAttributesW(WStr(Name)) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD Error = GetLastError();
    return Error != ERROR_FILE_NOT_FOUND && Error != ERROR_PATH_NOT_FOUND;
}

bool RenameFileSayingWhy(const String& OldName, const String& NewName, String& Why)
{
    if (MoveFileW(WStr(OldName), WStr(NewName))) return true;
    Why = SystemErrorText(GetLastError());
    return false;
}

#else

bool NameTaken(const String& Name)
{
    struct stat St;
    return lstat(HostPath(Name).c_str(), &St) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool RenameFileSayingWhy(const String& OldName, const String& NewName, String& Why)
{
    const std::string To = HostPath(NewName);
    struct stat St;
    // As on Windows, nothing at the new name is replaced.
    if (lstat(To.c_str(), &St) == 0)
        errno = EEXIST;
    else if (rename(HostPath(OldName).c_str(), To.c_str()) == 0)
        return true;
    Why = UTF8ToString(std::strerror(errno));
    return false;
}

#endif
