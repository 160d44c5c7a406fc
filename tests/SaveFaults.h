// Failing disks for the tests of the writers of users' files, which all save
// through SaveFileAtomically:
//   TScopedSaveFault  the saves of its scope go to a stream that takes Limit
//                     bytes and refuses the rest (a full disk), or whose close
//                     fails (a disk that loses the data late), every save
//                     or those into one folder;
//   TSmallDisk        a real file system of a few kilobytes (a tmpfs mounted
//                     for the test: the host, as root; skipped elsewhere),
//                     which can be made read-only (a folder the user may read
//                     but not change, root included);
//   MarkReadOnly      a file marked read-only, or writable again, as a user
//                     marks it (on the host: its owner's write permission).
#pragma once

#include <algorithm>
#include <limits>
#include <mutex>
#include <vector>

#include "framework/runtime/Classes.h"
#include "framework/runtime/SysUtils.h"

#ifdef _WIN32
#include "framework/runtime/win/WinPlatform.h"
#else
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#endif

inline bool MarkReadOnly(const String& File, bool ReadOnly)
{
#ifdef _WIN32
    return SetFileAttributesW(WStr(File), ReadOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL) != 0;
#else
    return chmod(HostPath(File).c_str(), ReadOnly ? 0444 : 0644) == 0;
#endif
}

class TFailingSaveStream : public TFileStream {
public:
    TFailingSaveStream(const String& FileName, Int64 Limit, bool FailClose)
        : TFileStream(FileName, fmCreate), FLimit(Limit), FFailClose(FailClose)
    {
    }
    Integer Write(const void* Buffer, Integer Count) override
    {
        const Int64 Room = std::max<Int64>(0, FLimit - Size());
        return TFileStream::Write(Buffer, static_cast<Integer>(std::min<Int64>(Count, Room)));
    }
    void Close() override
    {
        TFileStream::Close();
        // What the system answers when it could not write the data after all.
        if (FFailClose) throw EWriteError(u"Cannot write file \"" + FileName() + u"\". Input/output error");
    }

private:
    Int64 FLimit;
    bool FFailClose;
};

class TScopedSaveFault {
public:
    // Folder (with its trailing backslash), when given: only the saves into
    // it fail, the others are written.
    explicit TScopedSaveFault(Int64 Limit, bool FailClose = false, const String& Folder = String())
    {
        // A document's image and document file are written at once.
        SaveStreamFactory = [this, Limit, FailClose,
                             Folder = LowerCase(Folder)](const String& TempName) -> std::unique_ptr<TFileStream> {
            if (!Folder.empty() && LowerCase(TempName).compare(0, Folder.size(), Folder) != 0)
                return std::make_unique<TFileStream>(TempName, fmCreate | fmShareExclusive);
            std::lock_guard<std::mutex> Lock(FLock);
            TempNames.push_back(TempName);
            return std::make_unique<TFailingSaveStream>(TempName, Limit, FailClose);
        };
    }
    ~TScopedSaveFault() { SaveStreamFactory = nullptr; }
    TScopedSaveFault(const TScopedSaveFault&) = delete;
    TScopedSaveFault& operator=(const TScopedSaveFault&) = delete;

    // The temporaries the saves made, in order.
    std::vector<String> TempNames;

private:
    std::mutex FLock;
};

#ifndef _WIN32
class TSmallDisk {
public:
    explicit TSmallDisk(Integer KiloBytes)
    {
        std::random_device Device;
        FPath = GetTempDirectory() + u"lm_disk_" + IntToStr(Device() % 100000000) + u"\\";
        ForceDirectories(FPath);
        const std::string Options = "size=" + std::to_string(KiloBytes) + "k";
        FMounted = ::mount("tmpfs", HostPath(ExcludeTrailingPathDelimiter(FPath)).c_str(), "tmpfs", 0,
                           Options.c_str()) == 0;
    }
    ~TSmallDisk()
    {
        if (FMounted) ::umount2(HostPath(ExcludeTrailingPathDelimiter(FPath)).c_str(), MNT_DETACH);
        RemoveDir(ExcludeTrailingPathDelimiter(FPath));
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    // Mounted again read-only, or writable: nothing in it can be created,
    // renamed or deleted while it is read-only.
    bool SetReadOnly(bool ReadOnly)
    {
        return FMounted && ::mount(nullptr, HostPath(ExcludeTrailingPathDelimiter(FPath)).c_str(), nullptr,
                                   MS_REMOUNT | (ReadOnly ? MS_RDONLY : 0), nullptr) == 0;
    }
    // The disk's folder, with a trailing backslash.
    const String& Path() const { return FPath; }

private:
    String FPath;
    bool FMounted = false;
};
#endif
