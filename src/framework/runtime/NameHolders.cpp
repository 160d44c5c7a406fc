#include "framework/runtime/NameHolders.h"

#include <algorithm>

#ifdef _WIN32
#include "framework/runtime/win/WinPlatform.h"
#else
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#endif

namespace {
[[noreturn]] void RefuseSave(const String& FileName, TFileFault Fault)
{
    throw EFCreateError(u"Cannot create file \"" + FileName + u"\".", Fault);
}
}  // namespace

#ifdef _WIN32

bool NameShown(const String& Name)
{
    // A link's own attributes, wherever it leads.
    if (GetFileAttributesW(WStr(Name)) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD Error = GetLastError();
    return Error != ERROR_FILE_NOT_FOUND && Error != ERROR_PATH_NOT_FOUND;
}

bool NameTaken(const String& Name)
{
    if (GetFileAttributesW(WStr(Name)) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD Error = GetLastError();
    if (Error == ERROR_PATH_NOT_FOUND) return false;
    if (Error != ERROR_FILE_NOT_FOUND) return true;
    // Wine sees no link that leads nowhere, but the name made new refuses
    // it; a file made so is this call's own and goes as it closes.
    const HANDLE H = CreateFileW(WStr(Name), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (H != INVALID_HANDLE_VALUE) {
        CloseHandle(H);
        return false;
    }
    return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS;
}

String SaveTargetName(const String& FileName)
{
    const String Name = ExpandFileName(FileName);
    // Opened through every link, as the system opens a file to read it
    // (Windows' links, and the host's links Wine shows as plain files).
    const HANDLE H = CreateFileW(WStr(Name), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (H == INVALID_HANDLE_VALUE) {
        const DWORD Error = GetLastError();
        // Nothing found, yet something holds the name: a link leading nowhere.
        if ((Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND) && NameTaken(Name))
            RefuseSave(FileName, TFileFault::LinkNowhere);
        return Name;
    }
    // The attributes alone: the whole file information asks Wine for the
    // volume's serial, a millisecond at every save.
    FILE_BASIC_INFO Info = {};
    const bool Known = GetFileInformationByHandleEx(H, FileBasicInfo, &Info, sizeof Info) != 0;
    std::wstring Final(MAX_PATH, L'\0');
    DWORD Length = GetFinalPathNameByHandleW(H, Final.data(), static_cast<DWORD>(Final.size()), FILE_NAME_NORMALIZED);
    if (Length >= Final.size()) {
        Final.resize(Length + 1);
        Length = GetFinalPathNameByHandleW(H, Final.data(), static_cast<DWORD>(Final.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(H);
    if (Known && (Info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return Name;
    if (Known && (Info.FileAttributes & FILE_ATTRIBUTE_READONLY)) RefuseSave(FileName, TFileFault::ReadOnly);
    if (Length == 0 || Length >= Final.size()) return Name;
    Final.resize(Length);
    String Reached = FromWStr(Final.c_str());
    // "\\?\C:\..." as a drive's name; a share's keeps its long form.
    if (Reached.size() > 6 && Reached.compare(0, 4, u"\\\\?\\") == 0 && Reached[5] == u':') Reached.erase(0, 4);
    // The name itself when it is no link: its own spelling kept.
    return SameText(Reached, Name) ? Name : Reached;
}

#else

bool NameTaken(const String& Name)
{
    struct stat St;
    return lstat(HostPath(Name).c_str(), &St) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool NameShown(const String& Name) { return NameTaken(Name); }

String SaveTargetName(const String& FileName)
{
    const String Name = ExpandFileName(FileName);
    const std::string Path = HostPath(Name);
    struct stat St;
    if (lstat(Path.c_str(), &St) != 0) return Name;
    String Reached = Name;
    if (S_ISLNK(St.st_mode)) {
        char* Real = realpath(Path.c_str(), nullptr);
        if (!Real) {
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) RefuseSave(FileName, TFileFault::LinkNowhere);
            return Name;
        }
        // A Windows path, as every name in the program.
        Reached = UTF8ToString(Real);
        std::replace(Reached.begin(), Reached.end(), u'/', PathDelim);
        const bool Found = stat(Real, &St) == 0;
        std::free(Real);
        if (!Found) return Reached;
    }
    // Marked read-only as Windows shows it: no write permission for its owner.
    if (S_ISREG(St.st_mode) && !(St.st_mode & S_IWUSR)) RefuseSave(FileName, TFileFault::ReadOnly);
    return Reached;
}

#endif
