#include "framework/runtime/FreeNames.h"

#include <algorithm>
#include <map>

#include "framework/runtime/Classes.h"
#include "framework/runtime/SysUtils.h"

#ifdef _WIN32
#include "framework/runtime/win/SystemErrorText.h"
#include "framework/runtime/win/WinPlatform.h"
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The bytes of OldName, or false with the reason.
bool ReadWhole(const String& OldName, TMemoryStream& Bytes, String& Why)
{
    try {
        Bytes.LoadFromFile(OldName);
        return true;
    } catch (const Exception& E) {
        Why = E.Message();
        return false;
    }
}

}  // namespace

#ifdef _WIN32

namespace {
// The system refused a name made new because something holds it.
bool NameHeldError(DWORD Error) { return Error == ERROR_FILE_EXISTS || Error == ERROR_ALREADY_EXISTS; }

// Name made new, open for writing; whatever holds it (a file, a folder, a
// link) refuses. On failure INVALID_HANDLE_VALUE, with the reason and
// whether the name was held.
HANDLE CreateNewFile(const String& Name, String& Why, bool* Held)
{
    const HANDLE H = CreateFileW(WStr(Name), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H != INVALID_HANDLE_VALUE) return H;
    const DWORD Error = GetLastError();
    if (Held) *Held = NameHeldError(Error);
    Why = SystemErrorText(Error);
    return INVALID_HANDLE_VALUE;
}
}  // namespace

bool RenameFileSayingWhy(const String& OldName, const String& NewName, String& Why, bool* Held)
{
    if (Held) *Held = false;
    // The new name made first, as the copy makes it: whatever holds it
    // refuses. A move alone replaces a link leading nowhere under Wine,
    // which sees no file there.
    const HANDLE H = CreateNewFile(NewName, Why, Held);
    if (H == INVALID_HANDLE_VALUE) return false;
    CloseHandle(H);
    // Over the empty file this call made: no one else's.
    if (MoveFileExW(WStr(OldName), WStr(NewName), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD Error = GetLastError();
    DeleteFileW(WStr(NewName));
    Why = SystemErrorText(Error);
    return false;
}

bool CopyFileSayingWhy(const String& OldName, const String& NewName, String& Why, bool* Held)
{
    if (Held) *Held = false;
    TMemoryStream Bytes;
    if (!ReadWhole(OldName, Bytes, Why)) return false;
    const HANDLE H = CreateNewFile(NewName, Why, Held);
    if (H == INVALID_HANDLE_VALUE) return false;
    const auto* At = static_cast<const Byte*>(Bytes.Memory());
    Int64 Left = Bytes.Size();
    DWORD Error = 0;
    while (Left > 0 && !Error) {
        const DWORD Chunk = static_cast<DWORD>(std::min<Int64>(Left, 1 << 20));
        DWORD Done = 0;
        if (!WriteFile(H, At, Chunk, &Done, nullptr) || Done == 0) Error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        At += Done;
        Left -= Done;
    }
    if (!Error && !FlushFileBuffers(H)) Error = GetLastError();
    if (!CloseHandle(H) && !Error) Error = GetLastError();
    if (!Error) return true;
    // The file is the one this call made: no one else's.
    DeleteFileW(WStr(NewName));
    Why = SystemErrorText(Error);
    return false;
}

#else

bool RenameFileSayingWhy(const String& OldName, const String& NewName, String& Why, bool* Held)
{
    const std::string To = HostPath(NewName);
    struct stat St;
    // As on Windows, nothing at the new name is replaced.
    if (lstat(To.c_str(), &St) == 0)
        errno = EEXIST;
    else if (rename(HostPath(OldName).c_str(), To.c_str()) == 0)
        return true;
    if (Held) *Held = errno == EEXIST;
    Why = UTF8ToString(std::strerror(errno));
    return false;
}

bool CopyFileSayingWhy(const String& OldName, const String& NewName, String& Why, bool* Held)
{
    if (Held) *Held = false;
    TMemoryStream Bytes;
    if (!ReadWhole(OldName, Bytes, Why)) return false;
    const std::string To = HostPath(NewName);
    // Made new: whatever holds the name (a link leading nowhere too) refuses it.
    const int Fd = ::open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd < 0) {
        if (Held) *Held = errno == EEXIST;
        Why = UTF8ToString(std::strerror(errno));
        return false;
    }
    const auto* At = static_cast<const Byte*>(Bytes.Memory());
    size_t Left = static_cast<size_t>(Bytes.Size());
    int Error = 0;
    while (Left > 0 && !Error) {
        const ssize_t Done = ::write(Fd, At, Left);
        if (Done <= 0) {
            Error = Done < 0 ? errno : ENOSPC;
            break;
        }
        At += Done;
        Left -= static_cast<size_t>(Done);
    }
    if (!Error && ::fsync(Fd) != 0) Error = errno;
    if (::close(Fd) != 0 && !Error) Error = errno;
    if (!Error) return true;
    // The file is the one this call made: no one else's.
    ::unlink(To.c_str());
    Why = UTF8ToString(std::strerror(Error));
    return false;
}

#endif

namespace {
struct TListedAside {
    Int64 Size = 0;
    TDateTime Written = 0;
};
// The marks of Name + Mark, Name + Mark + "2" ... Name + Mark + "1000" (1 for
// the first) that one listing of the folder shows taken, each with its size
// and when it was written. A link leading nowhere may be missing from it: the
// create that puts the file aside refuses its name.
std::map<Integer, TListedAside> ListedAsides(const String& Name, const String& Mark)
{
    std::map<Integer, TListedAside> Taken;
    const String First = ExtractFileName(Name) + Mark;
    TSearchRec F;
    if (FindFirst(ExtractFilePath(Name) + First + u"*", faAnyFile, F) != 0) return Taken;
    do {
        if (F.Name.size() < First.size() || !SameText(F.Name.substr(0, First.size()), First)) continue;
        const String Tail = F.Name.substr(First.size());
        Integer K = 1;
        if (!Tail.empty()) {
            // Only the names the search makes: "2" ... "1000", no sign, no leading zero.
            if (Tail.size() > 4 || Tail[0] < u'1' || Tail[0] > u'9' ||
                !std::all_of(Tail.begin(), Tail.end(), [](Char C) { return C >= u'0' && C <= u'9'; }))
                continue;
            K = StrToInt(Tail);
            if (K < 2 || K > 1000) continue;
        }
        Taken.emplace(K, TListedAside{F.Size, F.TimeStamp});
    } while (FindNext(F) == 0);
    FindClose(F);
    return Taken;
}
}  // namespace

String KeepFileAside(const String& Name, const String& Mark, TKeepAside How, String* Why,
                     const std::function<bool(const String& Aside, Int64 Size)>& Kept)
{
    const auto Put = [&](const String& Aside, String& Cause, bool* Held = nullptr) {
        return How == TKeepAside::Move ? RenameFileSayingWhy(Name, Aside, Cause, Held)
                                       : CopyFileSayingWhy(Name, Aside, Cause, Held);
    };
    const auto AsideName = [&](Integer K) { return Name + Mark + (K == 1 ? String() : IntToStr(K)); };
    // One look at the folder, whatever number of names is taken: each name
    // then costs nothing more until one is free. The first name free (the
    // common case) needs no listing; a link leading nowhere there, which the
    // look does not show, is refused by the create that puts the file aside.
    const std::map<Integer, TListedAside> Taken =
        NameShown(AsideName(1)) ? ListedAsides(Name, Mark) : std::map<Integer, TListedAside>();
    // The copy kept last is the one a file met again would be: only it is
    // asked about, so that a thousand copies cost no thousand reads.
    if (Kept && !Taken.empty()) {
        auto Last = Taken.begin();
        for (auto T = Taken.begin(); T != Taken.end(); ++T)
            if (T->second.Written >= Last->second.Written) Last = T;
        if (Kept(AsideName(Last->first), Last->second.Size)) return AsideName(Last->first);
    }
    String Cause;
    for (Integer K = 1; K <= 1000; ++K) {
        const String Aside = AsideName(K);
        // Whatever holds a name (a folder, a link) is passed over, as a file is.
        if (Taken.count(K)) continue;
        bool Held = false;
        if (Put(Aside, Cause, &Held)) return Aside;
        // The next name only when this one is taken: the create refused it as
        // held (a link leading nowhere, which the listing may not show), or
        // it was taken meanwhile. Any other failure (a read-only folder, the
        // file gone) fails them all.
        if (!Held && !NameTaken(Aside)) break;
    }
    // Every name taken: the system's word on the first.
    if (Cause.empty()) Put(Name + Mark, Cause);
    if (Why) *Why = Cause;
    return String();
}
