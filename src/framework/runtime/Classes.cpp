/*
 * Implements the runtime's base classes: objects that copy themselves into one another, byte
 * streams over memory and files, text encodings, lists of pointers and strings, and owned
 * components and collections. Text is loaded from a TStream through GetBufferEncoding and
 * GetString into SetText, and saved back through Text and GetBytes. SaveFileAtomically writes a
 * temporary beside the target, flushes and closes it, and only then renames it over the target.
 * String lists and collections fold the changes made between nested BeginUpdate and EndUpdate
 * calls into one report. Components tell their owner and those that registered with them before
 * they go, so that references can be dropped.
 */
#include "framework/runtime/Classes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstring>

#include "framework/runtime/NameHolders.h"

#ifdef _WIN32
#include "framework/runtime/win/SystemErrorText.h"
#include "framework/runtime/win/WinPlatform.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// ---------------------------------------------------------------------------
// TPersistent

void TPersistent::Assign(TPersistent* Source)
{
    // The target does not know the source's class here, so the source is asked to write itself
    // into the target. A class may therefore support a copy from either side: by overriding Assign
    // for sources it knows, or AssignTo for targets it knows.
    if (Source) Source->AssignTo(this);
    else AssignError(nullptr);
}

// Reached when neither side knew the other. The error is raised on Dest, so that the message names
// both classes, and an AssignTo override that falls back to this one ends in EConvertError and not
// in a silent no-op.
void TPersistent::AssignTo(TPersistent* Dest)
{
    Dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* Source)
{
    // A null Source is legal here and is reported as nil, for example "Cannot assign a nil to a
    // TStringList".
    String SourceName = Source ? Source->ClassName() : String(u"nil");
    throw EConvertError(Format(u"Cannot assign a %s to a %s", {SourceName, ClassName()}));
}

// ---------------------------------------------------------------------------
// TStream

void TStream::ReadBuffer(void* Buffer, Integer Count)
{
    // All or nothing: a short read raises, though the bytes that did arrive are in Buffer and the
    // position has moved past them. A Count of 0 succeeds without calling Read, so Buffer may then
    // be null.
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Integer Count)
{
    // The writing twin of ReadBuffer: Write may return a short count, and this turns it into an
    // exception so that callers need not compare counts.
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError(u"Stream write error");
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count)
{
    // A Count of 0 or less means the whole source from its beginning, wherever it stood. A
    // positive Count copies from the source's current position.
    if (Count <= 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    const Integer BufSize = 0xF000;
    // The extra byte keeps the buffer from being empty when the source is. The buffer is no larger
    // than the copy needs: 100000 bytes go through 61440 bytes of it, as one piece of 61440 and
    // one of 38560.
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<Int64>(Count, BufSize)) + 1);
    Int64 done = 0;
    while (done < Count) {
        Integer n = static_cast<Integer>(std::min<Int64>(Count - done, BufSize));
        Source->ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        done += n;
    }
    return done;
}

// Measured by seeking to the end and back, so it needs a stream that can seek. The position is the
// same afterwards, but the stream must not be used by another thread in between.
Int64 TStream::Size()
{
    Int64 pos = Seek(0, soCurrent);
    Int64 size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

// Does nothing by default; streams whose length can change override it.
void TStream::SetSize(Int64) {}

// ---------------------------------------------------------------------------
// TCustomMemoryStream / TMemoryStream

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count)
{
    // A position outside the data gives 0 bytes, not an error; ReadBuffer is what turns that into
    // an exception.
    if (Count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
    Int64 n = std::min<Int64>(Count, FSize - FPosition);
    std::memcpy(Buffer, FMemory + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return static_cast<Integer>(n);
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    // The position is not held within the data: it may go past the end, where Write fills the gap
    // with zeros, or below 0, where Read and Write both return 0.
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FSize + Offset; break;
    }
    return FPosition;
}

// Only points the stream at a block. The former block is not freed and the position is not moved,
// so the caller answers for both.
void TCustomMemoryStream::SetPointer(void* Ptr, Int64 Size)
{
    FMemory = static_cast<uint8_t*>(Ptr);
    FSize = Size;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream)
{
    Int64 done = 0;
    while (done < FSize) {
        // Write counts are Integers, so a large block goes out in pieces of at most 1 GB
        // (0x40000000 bytes).
        Integer n = static_cast<Integer>(std::min<Int64>(FSize - done, 0x40000000));
        Stream->WriteBuffer(FMemory + done, n);
        done += n;
    }
}

void TCustomMemoryStream::SaveToFile(const String& FileName)
{
    SaveFileAtomically(FileName, [this](TStream* File) { SaveToStream(File); });
}

TMemoryStream::~TMemoryStream()
{
    // The block comes from std::realloc, so it must go back through std::free and not delete.
    std::free(FMemory);
}

// SetCapacity(0) frees the block and FCapacity becomes 0 with it, so the next write allocates
// afresh.
void TMemoryStream::Clear()
{
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

// Returns the block for NewCapacity and rounds that argument up in place, so the caller must store
// both results together. It does not touch the fields itself.
void* TMemoryStream::Realloc(Int64& NewCapacity)
{
    // Rounds up to a multiple of 8192: 10000 becomes (10000 + 8191) with the low 13 bits cleared,
    // which is 16384. A request equal to the current size is taken exactly, which lets a stream be
    // trimmed to its contents.
    if (NewCapacity > 0 && NewCapacity != FSize) {
        // Grow in 8 KB steps.
        NewCapacity = (NewCapacity + 0x1FFF) & ~Int64(0x1FFF);
    }
    if (NewCapacity == FCapacity) return FMemory;
    if (NewCapacity == 0) {
        std::free(FMemory);
        return nullptr;
    }
    // Checked before the cast to size_t, which on a 32-bit build would cut a larger value down to
    // a small allocation.
    if (static_cast<UInt64>(NewCapacity) > SIZE_MAX / 2) throw EOutOfMemory(u"Out of memory while expanding memory stream");
    // When realloc fails the old block stays valid. The exception leaves before SetCapacity stores
    // anything, so FMemory and FCapacity still belong together and the contents are kept.
    void* p = std::realloc(FMemory, static_cast<size_t>(NewCapacity));
    if (!p) throw EOutOfMemory(u"Out of memory while expanding memory stream");
    return p;
}

void TMemoryStream::SetCapacity(Int64 NewCapacity)
{
    if (NewCapacity < 0) NewCapacity = 0;
    FMemory = static_cast<uint8_t*>(Realloc(NewCapacity));
    FCapacity = NewCapacity;
    // Shrinking below the contents cuts them off, so that FSize never passes FCapacity.
    if (FSize > FCapacity) FSize = FCapacity;
}

void TMemoryStream::SetSize(Int64 NewSize)
{
    if (NewSize < 0) NewSize = 0;
    // Both values are taken before SetCapacity, which may already lower FSize. The old size marks
    // where the new zero bytes begin.
    Int64 oldPos = FPosition;
    Int64 oldSize = FSize;
    SetCapacity(NewSize);
    FSize = NewSize;
    // Bytes added by growing read as zero.
    if (NewSize > oldSize) std::memset(FMemory + oldSize, 0, static_cast<size_t>(NewSize - oldSize));
    // A position beyond the new end is pulled back to it; one within the data stays where it was.
    if (oldPos > NewSize) Seek(0, soEnd);
}

Integer TMemoryStream::Write(const void* Buffer, Integer Count)
{
    if (Count <= 0 || FPosition < 0) return 0;
    Int64 end = FPosition + Count;
    if (end > FSize) {
        // Grows by at least half, so that many small writes do not each reallocate. With a
        // capacity of 8192, a write ending at 8200 asks for 12288, which Realloc rounds to 16384.
        if (end > FCapacity) SetCapacity(std::max(end, FCapacity + FCapacity / 2));
        // A gap left by seeking past the end reads as zero.
        if (FPosition > FSize) std::memset(FMemory + FSize, 0, static_cast<size_t>(FPosition - FSize));
        FSize = end;
    }
    std::memcpy(FMemory + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    // Takes the whole source from its start, not from its current position. The stream gets its
    // full size first and is then filled in pieces an Integer can count; if a read fails midway,
    // the new size stays.
    Stream->SetPosition(0);
    Int64 count = Stream->Size();
    SetSize(count);
    Int64 done = 0;
    while (done < count) {
        Integer n = static_cast<Integer>(std::min<Int64>(count - done, 0x40000000));
        Stream->ReadBuffer(FMemory + done, n);
        done += n;
    }
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName)
{
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

// ---------------------------------------------------------------------------
// TBytesStream / TStringStream

TBytesStream::TBytesStream(const TBytes& Bytes)
{
    // Writing moves the position to the end, so it is set back to 0 for the first reader.
    if (!Bytes.empty()) WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    SetPosition(0);
}

TBytes TBytesStream::Bytes() const
{
    // Copies the whole contents, whatever the position is.
    return TBytes(FMemory, FMemory + FSize);
}

TStringStream::TStringStream(const String& S, bool Utf8) : FUtf8(Utf8)
{
    WriteString(S);
    SetPosition(0);
}

TStringStream::TStringStream(const RawByteString& Bytes)
{
    if (!Bytes.empty()) WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    SetPosition(0);
}

RawByteString TStringStream::Bytes() const
{
    return RawByteString(reinterpret_cast<const char*>(FMemory), static_cast<size_t>(FSize));
}

String TStringStream::DataString() const
{
    return FUtf8 ? UTF8ToString(Bytes()) : AnsiToString(Bytes());
}

void TStringStream::WriteString(const String& S)
{
    // The text is encoded by the stream's own kind, the same one DataString and ReadString decode
    // with, and lands at the current position, over what is there.
    RawByteString b = FUtf8 ? UTF8Encode(S) : StringToAnsi(S);
    if (!b.empty()) WriteBuffer(b.data(), static_cast<Integer>(b.size()));
}

String TStringStream::ReadString(Integer Count)
{
    // Count is in encoded bytes, not characters, and is cut to what is left, so reading past the
    // end gives a shorter or empty string and no exception. A Count that ends inside a multi-byte
    // character hands the decoder only part of it.
    Int64 n = std::max<Int64>(0, std::min<Int64>(Count, FSize - FPosition));
    RawByteString b(static_cast<size_t>(n), '\0');
    if (n) ReadBuffer(b.data(), static_cast<Integer>(n));
    return FUtf8 ? UTF8ToString(b) : AnsiToString(b);
}

// ---------------------------------------------------------------------------
// TFileStream

#ifdef _WIN32

static String LastErrorText()
{
    return SystemErrorText(GetLastError());
}

// The kind of the failure just met on FileName: the system refuses a folder
// at a file's name as it refuses a file it denies.
static TFileFault FaultAt(const String& FileName)
{
    // DirectoryExists may overwrite the thread's last error, so the code is kept and put back: the
    // caller builds its message from it through LastErrorText afterwards.
    const DWORD Code = GetLastError();
    const TFileFault Fault = LastFileFault();
    const bool Folder = Fault == TFileFault::AccessDenied && DirectoryExists(FileName);
    SetLastError(Code);
    return Folder ? TFileFault::NotAFile : Fault;
}

TFileStream::TFileStream(const String& FileName, Word Mode) : FFileName(FileName)
{
    static const DWORD Share[5] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
    // Bits 4 to 7 of Mode choose the sharing: 0 and 1 share nothing, 2 lets others read, 3 lets
    // them write, 4 and above allow both. A Mode with 0x20 set alone there gives index 2,
    // FILE_SHARE_READ.
    DWORD share = Share[std::min<int>((Mode & 0xF0) >> 4, 4)];
    HANDLE h;
    // The whole fmCreate pattern must be present, not just one of its bits. Creating empties an
    // existing file and gives both reading and writing, whatever the low bits say.
    if ((Mode & fmCreate) == fmCreate) {
        h = CreateFileW(WStr(FileName), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            // Taken before the message is put together, while the system's error is still the one
            // CreateFileW left.
            const TFileFault Fault = FaultAt(FileName);
            throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + LastErrorText(), Fault);
        }
    } else {
        static const DWORD Access[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
        // The two low bits choose reading, writing or both; the unused value 3 is held to the last
        // entry.
        DWORD access = Access[std::min<int>(Mode & 3, 2)];
        h = CreateFileW(WStr(FileName), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const TFileFault Fault = FaultAt(FileName);
            throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + LastErrorText(), Fault);
        }
    }
    FHandle = reinterpret_cast<intptr_t>(h);
}

TFileStream::~TFileStream()
{
    // A handle of -1 means that Close has already run, so it is not closed twice.
    if (FHandle != -1) CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

void TFileStream::Flush()
{
    // Waits until the system has put the file's data on the disk. A write that was accepted into
    // the cache may first be reported as failed here.
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(FHandle)))
        throw EWriteError(u"Cannot write file \"" + FFileName + u"\". " + LastErrorText());
}

void TFileStream::Close()
{
    if (FHandle == -1) return;
    HANDLE h = reinterpret_cast<HANDLE>(FHandle);
    // Cleared before the result is looked at, so that a failing close is reported once and the
    // destructor does not close the handle again.
    FHandle = -1;
    if (!CloseHandle(h)) throw EWriteError(u"Cannot write file \"" + FFileName + u"\". " + LastErrorText());
}

Integer TFileStream::Read(void* Buffer, Integer Count)
{
    DWORD n = 0;
    // An error and the end of the file both give 0; ReadBuffer makes either an EReadError.
    if (Count <= 0 || !ReadFile(reinterpret_cast<HANDLE>(FHandle), Buffer, static_cast<DWORD>(Count), &n, nullptr))
        return 0;
    return static_cast<Integer>(n);
}

Integer TFileStream::Write(const void* Buffer, Integer Count)
{
    DWORD n = 0;
    if (Count <= 0 || !WriteFile(reinterpret_cast<HANDLE>(FHandle), Buffer, static_cast<DWORD>(Count), &n, nullptr))
        return 0;
    return static_cast<Integer>(n);
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    LARGE_INTEGER d, r;
    d.QuadPart = Offset;
    // Origin goes to the system as it is, so the values of TSeekOrigin must stay equal to
    // FILE_BEGIN, FILE_CURRENT and FILE_END. A refused seek returns -1.
    if (!SetFilePointerEx(reinterpret_cast<HANDLE>(FHandle), d, &r, static_cast<DWORD>(Origin))) return -1;
    return r.QuadPart;
}

void TFileStream::SetSize(Int64 NewSize)
{
    // SetEndOfFile cuts or extends at the current position, so the seek has to come first. The
    // stream is left at the new end.
    Seek(NewSize, soBeginning);
    if (!SetEndOfFile(reinterpret_cast<HANDLE>(FHandle)))
        throw EStreamError(u"Cannot set the size of \"" + FFileName + u"\". " + LastErrorText());
}

#else

static String ErrnoText(int e)
{
    return Str(std::strerror(e));
}

TFileStream::TFileStream(const String& FileName, Word Mode) : FFileName(FileName)
{
    std::string path = HostPath(FileName);
    int fd;
    // The share bits of Mode have no part on this system; only fmCreate and the two access bits
    // are used.
    if ((Mode & fmCreate) == fmCreate) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + ErrnoText(errno), LastFileFault());
    } else {
        static const int Access[3] = {O_RDONLY, O_WRONLY, O_RDWR};
        fd = ::open(path.c_str(), Access[std::min<int>(Mode & 3, 2)] | O_CLOEXEC);
        if (fd < 0) throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + ErrnoText(errno), LastFileFault());
    }
    struct stat st;
    // open accepts a folder for reading, so it is refused here as a file of that name. The
    // descriptor is closed by hand because the destructor does not run when a constructor throws.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if ((Mode & fmCreate) == fmCreate)
            throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + ErrnoText(EISDIR), TFileFault::NotAFile);
        throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + ErrnoText(EISDIR), TFileFault::NotAFile);
    }
    FHandle = fd;
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) ::close(static_cast<int>(FHandle));
}

void TFileStream::Flush()
{
    if (::fsync(static_cast<int>(FHandle)) != 0)
        throw EWriteError(u"Cannot write file \"" + FFileName + u"\". " + ErrnoText(errno));
}

void TFileStream::Close()
{
    if (FHandle < 0) return;
    int fd = static_cast<int>(FHandle);
    // Cleared before throwing for the same reason as on Windows: the descriptor number may soon
    // belong to another file, which a second close would hit.
    FHandle = -1;
    // EINTR leaves the descriptor closed on Linux: only a real error counts.
    if (::close(fd) != 0 && errno != EINTR)
        throw EWriteError(u"Cannot write file \"" + FFileName + u"\". " + ErrnoText(errno));
}

Integer TFileStream::Read(void* Buffer, Integer Count)
{
    if (Count <= 0) return 0;
    size_t done = 0;
    // read may return less than asked for, so it is repeated until Count is reached, the file ends
    // or an error comes. EINTR only means that a signal came in between and is tried again.
    while (done < static_cast<size_t>(Count)) {
        ssize_t n = ::read(static_cast<int>(FHandle), static_cast<char*>(Buffer) + done, Count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return static_cast<Integer>(done);
}

Integer TFileStream::Write(const void* Buffer, Integer Count)
{
    if (Count <= 0) return 0;
    size_t done = 0;
    // Partial writes are continued from where they stopped. On an error such as a full disk, the
    // count written so far is returned, and WriteBuffer raises because it is short.
    while (done < static_cast<size_t>(Count)) {
        ssize_t n = ::write(static_cast<int>(FHandle), static_cast<const char*>(Buffer) + done, Count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return static_cast<Integer>(done);
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    static const int Whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Whence is indexed by Origin, so its order must follow soBeginning, soCurrent, soEnd.
    return ::lseek(static_cast<int>(FHandle), static_cast<off_t>(Offset), Whence[Origin]);
}

void TFileStream::SetSize(Int64 NewSize)
{
    if (::ftruncate(static_cast<int>(FHandle), static_cast<off_t>(NewSize)) != 0)
        throw EStreamError(u"Cannot set the size of \"" + FFileName + u"\". " + ErrnoText(errno));
    // ftruncate leaves the position alone; the seek brings it to the new end, as on Windows.
    Seek(NewSize, soBeginning);
}

#endif

// ---------------------------------------------------------------------------
// Saving a user's file

TSaveStreamFactory SaveStreamFactory;

namespace {

}  // namespace

// Finds out why a rename onto FileName failed. It must be called straight after the failure, since
// it starts from the system's last error, and only a denied access is looked into further.
TFileFault RenameFault(const String& FileName)
{
    const TFileFault Fault = LastFileFault();
    if (Fault != TFileFault::AccessDenied) return Fault;
    if (DirectoryExists(FileName)) return TFileFault::NotAFile;
#ifdef _WIN32
    // Opening for DELETE while sharing everything fails with a sharing violation only if another
    // holder of the file does not allow it. That tells a file in use from one that the rights
    // protect. The handle is only a probe and is closed at once.
    const HANDLE H = CreateFileW(WStr(FileName), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H != INVALID_HANDLE_VALUE)
        CloseHandle(H);
    else if (GetLastError() == ERROR_SHARING_VIOLATION)
        return TFileFault::InUse;
#endif
    return Fault;
}

namespace {

// The temporary of a save: deleted when the scope ends unless it took the
// target's place.
class TSaveTemporary {
public:
    explicit TSaveTemporary(const String& FileName)
    {
        // Shared by all saves of the process, so that two threads saving the same file at the same
        // tick still get different names.
        static std::atomic<unsigned> Counter{0};
        const String Path = ExpandFileName(FileName);
        const auto Tick = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // The temporary lies in the target's folder, which keeps the later rename within one
        // volume. For pic.png with tick bits 0x12AB and counter 1 the name is
        // ~pic.png.12AB0001.tmp.
        FName = ExtractFilePath(Path) + u"~" + ExtractFileName(Path) + u"." +
                IntToHex(static_cast<Int64>(((Tick >> 10) & 0xFFFF) * 65536 + (++Counter & 0xFFFF)), 8) + u".tmp";
    }
    ~TSaveTemporary()
    {
        // Covers every way out by exception. The file must be closed by then, which holds in
        // SaveFileAtomicallyAt because the stream is declared after this object and so is
        // destroyed first.
        if (!FPlaced) DeleteFile(FName);
    }
    TSaveTemporary(const TSaveTemporary&) = delete;
    TSaveTemporary& operator=(const TSaveTemporary&) = delete;
    const String& Name() const { return FName; }
    void Placed() { FPlaced = true; }

private:
    String FName;
    bool FPlaced = false;
};

// The temporary as the writer sees it: every byte goes straight to File, and
// once a few megabytes are written a helper has the system put them on the
// disk while the writer (an encoder streaming its output) goes on, so the
// flush before the rename finds little left. A flush failing on the helper is
// raised by Finish: the system may report a lost write to one flush only.
class TFlushingAhead : public TStream {
public:
    explicit TFlushingAhead(TFileStream& File) : FFile(File) {}
    // Stops the helper without raising its failure, since a destructor may run while the writer's
    // own exception is passing through.
    ~TFlushingAhead() override { Stop(); }
    TFlushingAhead(const TFlushingAhead&) = delete;
    TFlushingAhead& operator=(const TFlushingAhead&) = delete;

    Integer Read(void* Buffer, Integer Count) override { return FFile.Read(Buffer, Count); }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override { return FFile.Seek(Offset, Origin); }
    void SetSize(Int64 NewSize) override { FFile.SetSize(NewSize); }
    Integer Write(const void* Buffer, Integer Count) override
    {
        const Integer Written = FFile.Write(Buffer, Count);
        // FUnflushed belongs to the writing thread alone and needs no lock. FWanted, FStopped and
        // FFailure are shared with the helper and are guarded by FLock.
        FUnflushed += std::max<Integer>(Written, 0);
        if (FUnflushed >= FlushStep) {
            std::lock_guard<std::mutex> Lock(FLock);
            // While a flush is still running FWanted stays true: nothing is queued, the count goes
            // on growing, and the next Write tries again. The writer never waits for the disk
            // here.
            if (!FWanted) {
                FWanted = true;
                FUnflushed = 0;
                // The thread starts with the first flush wanted, so a save of less than 2 MB runs
                // without one.
                if (!FHelper.joinable()) FHelper = std::thread([this] { Run(); });
                FWake.notify_one();
            }
        }
        return Written;
    }
    // Waits for the helper; raises what its flush raised.
    void Finish()
    {
        Stop();
        // FFailure can be read without the lock, because Stop has joined the helper.
        if (!FFailure.empty()) throw EWriteError(FFailure);
    }

private:
    // The amount written between two flushes: 2 shifted left by 20 bits, 2097152 bytes.
    static constexpr Int64 FlushStep = Int64(2) << 20;

    void Run()
    {
        std::unique_lock<std::mutex> Lock(FLock);
        for (;;) {
            FWake.wait(Lock, [this] { return FWanted || FStopped; });
            // Stopping comes before a wanted flush. One that was asked for but not begun is
            // dropped, which loses nothing, because SaveFileAtomicallyAt flushes the file itself
            // after Finish.
            if (FStopped) return;
            // The flush runs without the lock; held, it would block the writer in Write for as
            // long as the disk takes.
            Lock.unlock();
            String Failure;
            // An exception leaving a thread's function ends the process, so the failure is kept as
            // text and Finish raises it on the writer's thread.
            try {
                FFile.Flush();
            } catch (const Exception& E) {
                Failure = E.Message();
            } catch (...) {
                Failure = u"Stream write error";
            }
            Lock.lock();
            // The first failure is kept; later flushes may succeed although data is already lost.
            if (FFailure.empty()) FFailure = Failure;
            FWanted = false;
        }
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> Lock(FLock);
            FStopped = true;
            FWake.notify_one();
        }
        // After the join the thread is no longer joinable, so the second call, from the destructor
        // after Finish, does nothing.
        if (FHelper.joinable()) FHelper.join();
    }

    TFileStream& FFile;
    Int64 FUnflushed = 0;
    std::mutex FLock;
    std::condition_variable FWake;
    bool FWanted = false, FStopped = false;
    String FFailure;
    std::thread FHelper;
};

}  // namespace

void SaveFileAtomically(const String& FileName, const std::function<void(TStream* Stream)>& Write)
{
    // Through a link, the file it leads to changes, its temporary beside it,
    // and the link stays.
    SaveFileAtomicallyAt(SaveTargetName(FileName), FileName, Write);
}

// Target is the path written and replaced; FileName is the name shown in messages. Until the
// rename the old file is untouched, so a failure in any step before it leaves the user with the
// former contents.
void SaveFileAtomicallyAt(const String& Target, const String& FileName,
                          const std::function<void(TStream* Stream)>& Write)
{
    // Declared before File on purpose: on an exception the stream is closed first, and then the
    // temporary can be deleted.
    TSaveTemporary Temp(Target);
    std::unique_ptr<TFileStream> File;
    try {
        // SaveStreamFactory, when set, supplies the stream in place of a plain exclusive file.
        File = SaveStreamFactory ? SaveStreamFactory(Temp.Name())
                                 : std::make_unique<TFileStream>(Temp.Name(), fmCreate | fmShareExclusive);
    } catch (const EFCreateError& E) {
        // The temporary's name means nothing to the user: report the file asked
        // for. A new name refused is the folder's refusal, not the file's.
        const TFileFault Fault = E.Fault() == TFileFault::AccessDenied ? TFileFault::FolderDenied : E.Fault();
        throw EFCreateError(StringReplace(E.Message(), Temp.Name(), FileName, rfReplaceAll), Fault);
    }
    {
        // The inner scope ends the helper before File is flushed, closed and destroyed, since the
        // helper works on that same stream.
        TFlushingAhead Ahead(*File);
        Write(&Ahead);
        Ahead.Finish();
    }
    // On the disk before it replaces anything: a crash or a failing disk
    // must not put a file in place that was never written.
    File->Flush();
    // Closed explicitly because Close reports an error that the destructor would swallow. It must
    // also come before the rename, which Windows refuses while the file is open without delete
    // sharing.
    File->Close();
    File.reset();
    if (!RenameFileReplacing(Temp.Name(), Target)) {
        // Asked first, before building the message can disturb the system's last error.
        const TFileFault Fault = RenameFault(Target);
        throw EFCreateError(u"Cannot create file \"" + FileName + u"\".", Fault);
    }
    // From here the temporary's name no longer exists, and the destructor must not delete by it.
    Temp.Placed();
}

// ---------------------------------------------------------------------------
// TEncoding

const TEncoding* TEncoding::ANSI()
{
    // Code page 0 stands for the system's ANSI page, which CodePage looks up. The encodings are
    // static objects, so the pointers stay valid, may be stored, and are not to be freed.
    static const TEncoding e(ekAnsi, 0);
    return &e;
}
const TEncoding* TEncoding::Default() { return ANSI(); }
const TEncoding* TEncoding::UTF8()
{
    static const TEncoding e(ekUTF8);
    return &e;
}
const TEncoding* TEncoding::Unicode()
{
    static const TEncoding e(ekUnicode);
    return &e;
}
const TEncoding* TEncoding::BigEndianUnicode()
{
    static const TEncoding e(ekBigEndianUnicode);
    return &e;
}
const TEncoding* TEncoding::GetCodePage(Cardinal CodePage)
{
    // Only the pages listed here have an encoding of their own; another number, such as 1251,
    // gives the system's ANSI encoding and no error.
    static const TEncoding e936(ekAnsi, 936), e1252(ekAnsi, 1252);
    if (CodePage == 65001) return UTF8();
    if (CodePage == 1200) return Unicode();
    if (CodePage == 1201) return BigEndianUnicode();
    if (CodePage == 936) return &e936;
    if (CodePage == 1252) return &e1252;
    return ANSI();
}

Cardinal TEncoding::CodePage() const
{
    switch (FKind) {
    case ekUTF8: return 65001;
    case ekUnicode: return 1200;
    case ekBigEndianUnicode: return 1201;
    default: return FCodePage ? FCodePage : AnsiCodePage();
    }
}

TBytes TEncoding::GetPreamble() const
{
    switch (FKind) {
    case ekUTF8: return {0xEF, 0xBB, 0xBF};
    case ekUnicode: return {0xFF, 0xFE};
    case ekBigEndianUnicode: return {0xFE, 0xFF};
    default: return {};
    }
}

TBytes TEncoding::GetBytes(const String& S) const
{
    switch (FKind) {
    case ekUTF8: {
        std::string b = UTF8Encode(S);
        return TBytes(b.begin(), b.end());
    }
    case ekUnicode:
    case ekBigEndianUnicode: {
        TBytes b(S.size() * 2);
        for (size_t i = 0; i < S.size(); ++i) {
            // Each 16-bit unit is split by hand, which makes the result independent of the
            // machine's byte order: u'A' (0x0041) becomes 41 00 for ekUnicode and 00 41 for
            // ekBigEndianUnicode. A surrogate pair is simply two units.
            uint8_t lo = S[i] & 0xFF, hi = S[i] >> 8;
            b[2 * i] = FKind == ekUnicode ? lo : hi;
            b[2 * i + 1] = FKind == ekUnicode ? hi : lo;
        }
        return b;
    }
    default: {
        std::string b = StringToAnsi(S, FCodePage);
        return TBytes(b.begin(), b.end());
    }
    }
}

String TEncoding::GetString(const uint8_t* Bytes, size_t Count) const
{
    switch (FKind) {
    case ekUTF8: return UTF8ToString(std::string(reinterpret_cast<const char*>(Bytes), Count));
    case ekUnicode:
    case ekBigEndianUnicode: {
        // An odd last byte is dropped: 5 bytes give 2 characters. The bytes are taken as text
        // throughout, so the caller must have skipped a preamble, as LoadFromStream does.
        String s(Count / 2, u'\0');
        for (size_t i = 0; i < s.size(); ++i) {
            uint8_t a = Bytes[2 * i], b = Bytes[2 * i + 1];
            s[i] = FKind == ekUnicode ? static_cast<Char>(a | (b << 8)) : static_cast<Char>(b | (a << 8));
        }
        return s;
    }
    default: return AnsiToString(std::string(reinterpret_cast<const char*>(Bytes), Count), FCodePage);
    }
}

// Recognises an encoding by its preamble alone. Without one it returns nullptr and a length of 0,
// leaving the choice to the caller. Count is tested before any byte is read, so an empty buffer
// may be null.
const TEncoding* TEncoding::GetBufferEncoding(const uint8_t* Buffer, size_t Count, size_t& PreambleLength)
{
    PreambleLength = 0;
    if (Count >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF) {
        PreambleLength = 3;
        return UTF8();
    }
    if (Count >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE) {
        PreambleLength = 2;
        return Unicode();
    }
    if (Count >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF) {
        PreambleLength = 2;
        return BigEndianUnicode();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// TList

TList::~TList()
{
    // TObjectList frees its objects in its own destructor; here only the array goes.
}

void TList::Error(const String& Msg, NativeInt Data)
{
    throw EListError(Format(Msg, {static_cast<Int64>(Data)}));
}

void TList::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= Count()) Error(u"List index out of bounds (%d)", Index);
}

Integer TList::Add(void* Item)
{
    // The item is stored before Notify, so an override finds it in the list. Null items are
    // allowed and are not notified.
    FList.push_back(Item);
    if (Item) Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(Integer Index, void* Item)
{
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count()) Error(u"List index out of bounds (%d)", Index);
    FList.insert(FList.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index)
{
    CheckIndex(Index);
    void* p = FList[Index];
    // Taken out before the notification: when TObjectList frees the object there, the list no
    // longer holds its pointer.
    FList.erase(FList.begin() + Index);
    if (p) Notify(p, lnDeleted);
}

Integer TList::Remove(void* Item)
{
    Integer i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
}

void* TList::Extract(void* Item)
{
    Integer i = IndexOf(Item);
    if (i < 0) return nullptr;
    FList.erase(FList.begin() + i);
    // Announced as extracted and not as deleted, so TObjectList does not free the object and the
    // caller takes it over.
    Notify(Item, lnExtracted);
    return Item;
}

void TList::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // NewIndex is the place after the removal: in A, B, C, D moving 0 to 2 gives B, C, A, D. Both
    // indexes are checked before anything changes, and no notification is sent because the
    // contents stay the same.
    void* p = FList[CurIndex];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, p);
}

void TList::Exchange(Integer Index1, Integer Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[Index1], FList[Index2]);
}

Integer TList::IndexOf(void* Item) const
{
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

void* TList::First() const
{
    CheckIndex(0);
    return FList.front();
}

void* TList::Last() const
{
    // On an empty list this checks index -1 and so raises EListError.
    CheckIndex(Count() - 1);
    return FList.back();
}

void TList::Clear()
{
    // Goes through SetCount so that every non-null item is notified, which is how an owning list
    // frees its objects.
    SetCount(0);
    FList.shrink_to_fit();
}

void TList::Pack()
{
    // Removes the null entries and keeps the order of the rest. Nulls are never notified, so
    // nothing is announced.
    FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void TList::Sort(const TListSortCompare& Compare)
{
    // Equal items keep their order. Compare must be a consistent ordering, where a negative result
    // puts the first item ahead.
    std::stable_sort(FList.begin(), FList.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
}

void TList::SetCount(Integer NewCount)
{
    if (NewCount < 0) Error(u"List count out of bounds (%d)", NewCount);
    if (NewCount > Count()) {
        FList.resize(NewCount, nullptr);
    } else {
        // Removed from the end one by one so that each is notified.
        for (Integer i = Count() - 1; i >= NewCount; --i) Delete(i);
    }
}

void TList::SetCapacity(Integer NewCapacity)
{
    if (NewCapacity < Count()) Error(u"List capacity out of bounds (%d)", NewCapacity);
    // Only reserves room; a smaller value does not give memory back.
    FList.reserve(NewCapacity);
}

void* TList::Items(Integer Index) const
{
    CheckIndex(Index);
    return FList[Index];
}

void TList::SetItems(Integer Index, void* Item)
{
    CheckIndex(Index);
    void* old = FList[Index];
    // Needed for an owning list: storing the same pointer again would otherwise free the object
    // the list still holds.
    if (old == Item) return;
    FList[Index] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

TObjectList::~TObjectList()
{
    // Has to happen in this destructor. In TList's, calls to Notify no longer reach the override
    // below, and the owned objects would not be freed.
    Clear();
}

void TObjectList::Notify(void* Ptr, TListNotification Action)
{
    // Only lnDeleted frees, so extracted objects survive. The cast from void* adjusts nothing, so
    // items must have been stored as TObject pointers.
    if (FOwnsObjects && Action == lnDeleted) delete static_cast<TObject*>(Ptr);
}

// ---------------------------------------------------------------------------
// TStrings

void TStrings::Error(const String& Msg, Integer Data) const
{
    throw EStringListError(Format(Msg, {Data}));
}

Integer TStrings::CompareStrings(const String& S1, const String& S2) const
{
    return AnsiCompareText(S1, S2);
}

void TStrings::SetStrings(Integer Index, const String& S)
{
    // The general way for a list that can only insert and delete: the object is fetched first and
    // put back with the new text. TStringList replaces the text in place instead.
    TObject* obj = Objects(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

TObject* TStrings::Objects(Integer) const
{
    // Lists without objects give nullptr and ignore SetObjects; a class that keeps objects must
    // override both.
    return nullptr;
}

void TStrings::SetObjects(Integer, TObject*) {}

Integer TStrings::Add(const String& S)
{
    Integer i = Count();
    Insert(i, S);
    return i;
}

Integer TStrings::AddObject(const String& S, TObject* Obj)
{
    Integer i = Add(S);
    SetObjects(i, Obj);
    return i;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* Obj)
{
    Insert(Index, S);
    SetObjects(Index, Obj);
}

void TStrings::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex) return;
    auto Update = UpdateScope(*this);
    // NewIndex counts positions after the removal, as in TList::Move.
    String s = Strings(CurIndex);
    TObject* obj = Objects(CurIndex);
    SetObjects(CurIndex, nullptr);
    Delete(CurIndex);
    InsertObject(NewIndex, s, obj);
}

void TStrings::Exchange(Integer Index1, Integer Index2)
{
    BeginUpdate();
    String s1 = Strings(Index1), s2 = Strings(Index2);
    TObject *o1 = Objects(Index1), *o2 = Objects(Index2);
    SetStrings(Index1, s2);
    SetObjects(Index1, o2);
    SetStrings(Index2, s1);
    SetObjects(Index2, o1);
    EndUpdate();
}

Integer TStrings::IndexOf(const String& S) const
{
    // Compares with the virtual CompareStrings, so a derived list's rule on case applies here and
    // in IndexOfName too.
    for (Integer i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Strings(i), S) == 0) return i;
    return -1;
}

Integer TStrings::IndexOfName(const String& Name) const
{
    for (Integer i = 0, n = Count(); i < n; ++i) {
        const String s = Strings(i);
        size_t p = s.find(FNameValueSeparator);
        // The name ends at the first separator: "a=b=c" has the name "a" when the separator is
        // "=". Lines without a separator have no name and are passed over.
        if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
    }
    return -1;
}

Integer TStrings::IndexOfObject(TObject* Obj) const
{
    for (Integer i = 0, n = Count(); i < n; ++i)
        if (Objects(i) == Obj) return i;
    return -1;
}

void TStrings::AddStrings(TStrings* Strings)
{
    BeginUpdate();
    // The count is taken once, so that adding a list to itself ends after the original number of
    // items.
    for (Integer i = 0, n = Strings->Count(); i < n; ++i) AddObject(Strings->Strings(i), Strings->Objects(i));
    EndUpdate();
}

void TStrings::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        if (src == this) return;
        {
            // Clearing, settings and strings fall into one update, so listeners hear of a single
            // change. The settings are copied along, so that the text forms of both lists agree.
            auto Update = UpdateScope(*this);
            Clear();
            FDelimiter = src->FDelimiter;
            FQuoteChar = src->FQuoteChar;
            FNameValueSeparator = src->FNameValueSeparator;
            FStrictDelimiter = src->FStrictDelimiter;
            FLineBreak = src->FLineBreak;
            AddStrings(src);
        }
        return;
    }
    TPersistent::Assign(Source);
}

bool TStrings::Equals(TStrings* Strings) const
{
    if (Count() != Strings->Count()) return false;
    // An exact comparison of the strings in order, not through CompareStrings: case counts even in
    // a list that otherwise ignores it. Objects are not compared.
    for (Integer i = 0, n = Count(); i < n; ++i)
        if (this->Strings(i) != Strings->Strings(i)) return false;
    return true;
}

void TStrings::BeginUpdate()
{
    // Calls nest, and only the outermost pair reaches SetUpdateState.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, so the count never goes below 0.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

String TStrings::Text() const
{
    String r;
    for (Integer i = 0, n = Count(); i < n; ++i) {
        r += Strings(i);
        // A break follows every item, the last one too. SetText relies on this: a break at the
        // very end does not make another item.
        r += FLineBreak;
    }
    return r;
}

void TStrings::SetText(const String& Value)
{
    {
        auto Update = UpdateScope(*this);
        Clear();
        size_t i = 0, n = Value.size();
        while (i < n) {
            size_t start = i;
            while (i < n && Value[i] != u'\r' && Value[i] != u'\n') ++i;
            Add(Value.substr(start, i - start));
            // CR, LF and CR LF each end one line, whatever FLineBreak is. "a\r\n\r\nb" gives a, an
            // empty item and b; LF CR counts as two breaks.
            if (i < n && Value[i] == u'\r') ++i;
            if (i < n && Value[i] == u'\n') ++i;
        }
    }
}

String TStrings::DelimitedText() const
{
    const Integer n = Count();
    // A single empty item would come out as empty text, the same as an empty list, so it is
    // written as a pair of quotes.
    if (n == 1 && Strings(0).empty()) return String(2, FQuoteChar);
    String r;
    for (Integer i = 0; i < n; ++i) {
        const String s = Strings(i);
        bool quote = false;
        // An item is quoted when SetDelimitedText could not read it back bare: when it holds a
        // zero, the quote, the delimiter or, unless strict, a blank. With comma and double quote,
        // the items a b and c give "a b",c.
        for (Char c : s)
            if (c == 0 || c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && c <= u' ')) {
                quote = true;
                break;
            }
        if (i) r += FDelimiter;
        r += quote ? QuotedStr(s, FQuoteChar) : s;
    }
    return r;
}

void TStrings::SetDelimitedText(const String& Value)
{
    // Blank means the characters 1 to 32, and none in strict mode. Zero is left out because it
    // ends the text.
    auto blank = [&](Char c) { return !FStrictDelimiter && c >= 1 && c <= u' '; };
    {
        auto Update = UpdateScope(*this);
        Clear();
        size_t p = 0, n = Value.size();
        while (p < n && blank(Value[p])) ++p;
        while (p < n && Value[p] != 0) {
            String s;
            if (Value[p] == FQuoteChar) {
                // Quoted item: doubled quotes stand for one; ends at the lone closing quote.
                ++p;
                while (p < n) {
                    if (Value[p] == FQuoteChar) {
                        // With comma and double quote, the text a,"b ""x""", gives the items a,
                        // then b "x", then an empty one. Each doubled quote yields one, and the
                        // third quote in a row closes the item.
                        if (p + 1 < n && Value[p + 1] == FQuoteChar) {
                            s += FQuoteChar;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    s += Value[p++];
                }
            } else {
                // Unless strict, a bare item also ends at a blank, so a b without quotes is read
                // as two items.
                size_t start = p;
                while (p < n && Value[p] != 0 && Value[p] != FDelimiter && (FStrictDelimiter || Value[p] > u' ')) ++p;
                s = Value.substr(start, p - start);
            }
            Add(s);
            while (p < n && blank(Value[p])) ++p;
            if (p < n && Value[p] == FDelimiter) {
                // A delimiter as the last character means that an empty item follows it, which the
                // loop would not reach.
                if (p + 1 >= n) Add(String());
                do {
                    ++p;
                } while (p < n && blank(Value[p]));
            }
        }
    }
}

String TStrings::CommaText() const
{
    // DelimitedText reads its settings from the fields, so they are swapped for those of comma
    // text and put back afterwards. Although const, this writes to the object, so two threads must
    // not call it on one list.
    auto* self = const_cast<TStrings*>(this);
    Char d = FDelimiter, q = FQuoteChar;
    bool strict = FStrictDelimiter;
    self->FDelimiter = u',';
    self->FQuoteChar = u'"';
    self->FStrictDelimiter = false;
    String r = DelimitedText();
    self->FDelimiter = d;
    self->FQuoteChar = q;
    self->FStrictDelimiter = strict;
    return r;
}

void TStrings::SetCommaText(const String& Value)
{
    Char d = FDelimiter, q = FQuoteChar;
    bool strict = FStrictDelimiter;
    FDelimiter = u',';
    FQuoteChar = u'"';
    FStrictDelimiter = false;
    // Puts the caller's settings back also when adding an item raises, for instance on a
    // duplicate.
    auto Restore = ScopeExit([&] { FDelimiter = d, FQuoteChar = q, FStrictDelimiter = strict; });
    SetDelimitedText(Value);
}

String TStrings::Names(Integer Index) const
{
    const String s = Strings(Index);
    size_t p = s.find(FNameValueSeparator);
    // The line is split at the first separator here and in ValueFromIndex, so k=a=b has the name k
    // and the value a=b. A line without a separator gives an empty result in both.
    return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::ValueFromIndex(Integer Index) const
{
    const String s = Strings(Index);
    size_t p = s.find(FNameValueSeparator);
    return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value)
{
    // An empty value removes the line altogether, as in SetValues; the indexes after it then move
    // down by one.
    if (Value.empty()) {
        Delete(Index);
        return;
    }
    SetStrings(Index, Names(Index) + FNameValueSeparator + Value);
}

String TStrings::Values(const String& Name) const
{
    Integer i = IndexOfName(Name);
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(const String& Name, const String& Value)
{
    Integer i = IndexOfName(Name);
    if (!Value.empty()) {
        String s = Name + FNameValueSeparator + Value;
        if (i < 0) Add(s);
        else SetStrings(i, s);
    } else if (i >= 0) {
        Delete(i);
    }
}

void TStrings::LoadFromStream(TStream* Stream, const TEncoding* Encoding)
{
    // Loads from the current position to the end, unlike TMemoryStream::LoadFromStream, which
    // rewinds.
    Int64 size = Stream->Size() - Stream->Position();
    if (size < 0) size = 0;
    // ReadBuffer takes an Integer count, so more than 2147483647 bytes cannot be read in one go.
    if (size > 0x7FFFFFFF) throw EOutOfMemory(u"Out of memory");
    TBytes buf(static_cast<size_t>(size));
    if (size) Stream->ReadBuffer(buf.data(), static_cast<Integer>(size));
    size_t bom = 0;
    // A preamble in the data wins over the Encoding asked for; without either, the ANSI default is
    // taken. The choice is kept in FEncoding, so that a later save without an encoding writes the
    // same kind.
    const TEncoding* found = TEncoding::GetBufferEncoding(buf.data(), buf.size(), bom);
    if (!found) found = Encoding ? Encoding : TEncoding::Default();
    FEncoding = found;
    SetText(found->GetString(buf.data() + bom, buf.size() - bom));
}

void TStrings::LoadFromFile(const String& FileName, const TEncoding* Encoding)
{
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f, Encoding);
}

void TStrings::SaveToStream(TStream* Stream, const TEncoding* Encoding)
{
    if (!Encoding) Encoding = FEncoding ? FEncoding : TEncoding::Default();
    if (FWriteBOM) {
        TBytes pre = Encoding->GetPreamble();
        if (!pre.empty()) Stream->WriteBuffer(pre.data(), static_cast<Integer>(pre.size()));
    }
    TBytes b = Encoding->GetBytes(Text());
    if (!b.empty()) Stream->WriteBuffer(b.data(), static_cast<Integer>(b.size()));
}

void TStrings::SaveToFile(const String& FileName, const TEncoding* Encoding)
{
    // The list is encoded into a temporary first, so a failure while writing leaves the old file
    // as it was.
    SaveFileAtomically(FileName, [&](TStream* File) { SaveToStream(File, Encoding); });
}

// ---------------------------------------------------------------------------
// TStringList

TStringList::~TStringList()
{
    // The handlers are dropped first, so freeing the owned objects cannot call back into a list
    // that is going away.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (auto& it : FList) delete it.FObject;
}

void TStringList::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= Count()) Error(u"List index out of bounds (%d)", Index);
}

void TStringList::Changed()
{
    // Quiet during an update; SetUpdateState reports for the whole of it.
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating)
{
    // Calls the handlers directly because Changing would stay silent: the update count is already
    // 1 when this runs at the start. One OnChanging opens the outermost update and one OnChange
    // closes it.
    if (Updating) {
        if (OnChanging) OnChanging(this);
    } else {
        if (OnChange) OnChange(this);
    }
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const
{
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

String TStringList::Strings(Integer Index) const
{
    CheckIndex(Index);
    return FList[Index].FString;
}

void TStringList::SetStrings(Integer Index, const String& S)
{
    // Replacing the text in place could break the order that Find's binary search depends on.
    if (FSorted) Error(u"Operation not allowed on sorted list", 0);
    CheckIndex(Index);
    Changing();
    FList[Index].FString = S;
    Changed();
}

TObject* TStringList::Objects(Integer Index) const
{
    CheckIndex(Index);
    return FList[Index].FObject;
}

void TStringList::SetObjects(Integer Index, TObject* Obj)
{
    CheckIndex(Index);
    Changing();
    // An owning list frees the object it replaces, but not when the same object is set again.
    if (FOwnsObjects && FList[Index].FObject != Obj) delete FList[Index].FObject;
    FList[Index].FObject = Obj;
    Changed();
}

Integer TStringList::Add(const String& S)
{
    return AddObject(S, nullptr);
}

Integer TStringList::AddObject(const String& S, TObject* Obj)
{
    Integer i;
    if (!FSorted) {
        i = Count();
    } else if (Find(S, i)) {
        switch (FDuplicates) {
        // The index of the existing item is returned and Obj is not stored, so the caller still
        // has to deal with it.
        case dupIgnore: return i;
        // Error throws, so control does not run on into the next case.
        case dupError: Error(u"String list does not allow duplicates", 0);
        case dupAccept: break;
        }
    }
    InsertItem(i, S, Obj);
    return i;
}

void TStringList::Insert(Integer Index, const String& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(Integer Index, const String& S, TObject* Obj)
{
    if (FSorted) Error(u"Operation not allowed on sorted list", 0);
    if (Index < 0 || Index > Count()) Error(u"List index out of bounds (%d)", Index);
    InsertItem(Index, S, Obj);
}

void TStringList::InsertItem(Integer Index, const String& S, TObject* Obj)
{
    // Checks neither index nor order; AddObject and InsertObject have done so before calling.
    Changing();
    FList.insert(FList.begin() + Index, TItem{S, Obj});
    Changed();
}

void TStringList::Delete(Integer Index)
{
    CheckIndex(Index);
    Changing();
    TObject* obj = FList[Index].FObject;
    // The item leaves the list before its object is freed, so a destructor that looks at the list
    // does not find the dying object.
    FList.erase(FList.begin() + Index);
    if (FOwnsObjects) delete obj;
    Changed();
}

void TStringList::Clear()
{
    if (FList.empty()) return;
    Changing();
    std::vector<TItem> old;
    // The items are moved out first, so that destructors of owned objects meet an empty list. An
    // already empty list returns above without any event.
    old.swap(FList);
    if (FOwnsObjects)
        for (auto& it : old) delete it.FObject;
    Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[Index1], FList[Index2]);
    Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex) return;
    if (FSorted) Error(u"Operation not allowed on sorted list", 0);
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    Changing();
    // String and object move together as one item, so an owning list frees nothing here.
    TItem it = std::move(FList[CurIndex]);
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, std::move(it));
    Changed();
}

bool TStringList::Find(const String& S, Integer& Index) const
{
    // Binary search; with duplicates accepted, the first equal item is found.
    Integer lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        // Searching b in a, b, b, c: mid 1 matches and hi becomes 0, mid 0 is smaller and lo
        // becomes 1, so Index is 1. When nothing matches, lo is where S belongs. The list must be
        // ordered by the same CompareStrings.
        Integer mid = lo + (hi - lo) / 2;
        Integer c = CompareStrings(FList[mid].FString, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;
        }
    }
    Index = lo;
    return found;
}

Integer TStringList::IndexOf(const String& S) const
{
    if (!FSorted) return TStrings::IndexOf(S);
    Integer i;
    return Find(S, i) ? i : -1;
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    if (FList.size() < 2) return;
    Changing();
    // Sort indexes with the caller's comparison (which reads the list by index), then permute.
    std::vector<Integer> idx(FList.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<Integer>(i);
    std::stable_sort(idx.begin(), idx.end(), [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(FList.size());
    // Items are moved only once all comparisons are done, since Compare reads the list through its
    // indexes.
    for (Integer i : idx) sorted.push_back(std::move(FList[i]));
    FList.swap(sorted);
    Changed();
}

void TStringList::Sort()
{
    CustomSort([](TStringList* L, Integer a, Integer b) {
        // The same comparison Find uses; a sorted list must not be ordered by another.
        return L->CompareStrings(L->FList[a].FString, L->FList[b].FString);
    });
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value) return;
    // Ordered before the flag is set, because from then on Find trusts the order.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // The two comparisons order strings differently, so a sorted list has to be sorted again
    // before the next Find.
    if (FSorted) Sort();
}

// ---------------------------------------------------------------------------
// TComponent

bool IsValidIdent(const String& Ident)
{
    if (Ident.empty()) return false;
    auto alpha = [](Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
    // A digit may not come first: Edit1 passes and 1Edit does not. Only ASCII letters, digits and
    // the underscore count.
    if (!alpha(Ident[0])) return false;
    for (Char c : Ident)
        if (!alpha(c) && !(c >= u'0' && c <= u'9')) return false;
    return true;
}

TComponent::TComponent(TComponent* AOwner)
{
    // The owner's opInsert notification runs from here, before the constructors of derived
    // classes, so the receiver may use only the TComponent part of the new component.
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Tell everyone who asked, then free what this component owns.
    while (!FFreeNotifies.empty()) {
        TComponent* c = FFreeNotifies.back();
        // Taken off the list before the call, because the receiver's Notification edits this same
        // list through RemoveFreeNotification. The loop therefore reads the end of the list afresh
        // each time.
        FFreeNotifies.pop_back();
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    // Comes last, when the owned components are gone. The owner then sends opRemove to its other
    // components and forgets this one.
    if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(Integer Index) const
{
    if (Index < 0 || Index >= ComponentCount()) TList::Error(u"List index out of bounds (%d)", Index);
    return FComponents[Index];
}

Integer TComponent::ComponentIndex() const
{
    if (!FOwner) return -1;
    auto& v = FOwner->FComponents;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<Integer>(it - v.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const
{
    // Several components may be without a name, so an empty one finds nothing. Only directly owned
    // components are searched, and case is ignored.
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    // Clearing FOwner is what keeps a component's destructor from calling back into an owner that
    // has already let go of it.
    AComponent->FOwner = nullptr;
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end()) FComponents.erase(it);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // A component has one owner at most, so it leaves the old one, with the opRemove
    // notifications, before it joins the new one.
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    ValidateRename(AComponent, String(), AComponent->FName);
    Insert(AComponent);
    if (FComponentState & csDesigning) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // Sent while the component is still in the list, so it is told of its own removal as well.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::DestroyComponents()
{
    // Newest first: the reverse order of creation.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        // Detached before it is deleted: its destructor then finds no owner and does not search
        // this list again.
        Remove(c);
        delete c;
    }
}

void TComponent::Destroying()
{
    // The flag also guards against repeated calls. The whole tree is marked before the first
    // component is freed, so notifications meanwhile can see what is going away.
    if (FComponentState & csDestroying) return;
    FComponentState |= csDestroying;
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Pass it on to the owned components; one of them may go meanwhile.
    Integer i = ComponentCount() - 1;
    while (i >= 0) {
        FComponents[i]->Notification(AComponent, Operation);
        --i;
        // If component 3 of 5 was called and only 2 are left, i is 2 after the decrement and is
        // brought down to 1, the last one that exists.
        if (i >= ComponentCount()) i = ComponentCount() - 1;
    }
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this) return;
    // Components of the same owner hear of each other through the owner already.
    if (FOwner && AComponent->FOwner == FOwner) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        // Registration is mutual, so whichever goes first tells the other. The call back ends
        // there: it finds this component's entry already made and adds nothing.
        AComponent->FreeNotification(this);
    }
    FComponentState |= csFreeNotification;
}

void TComponent::RemoveNotification(TComponent* AComponent)
{
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    RemoveNotification(AComponent);
    // Both sides drop the entry; one left behind would make a later destructor call a component
    // that no longer exists.
    AComponent->RemoveNotification(this);
}

void TComponent::Loaded()
{
    FComponentState &= ~csLoading;
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    if (Value) FComponentState |= csDesigning;
    else FComponentState &= ~csDesigning;
    if (SetChildren)
        for (TComponent* c : FComponents) c->SetDesigning(Value);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName)
{
    // A change of case only, as from Edit1 to edit1, passes because SameText treats both as the
    // same name. An empty new name passes too, since FindComponent finds nothing for it.
    if (AComponent && !SameText(CurName, NewName) && AComponent->FOwner == this && FindComponent(NewName))
        throw EComponentError(u"A component named " + NewName + u" already exists");
}

void TComponent::SetName(const String& NewName)
{
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(u"'" + NewName + u"' is not a valid component name");
    // Checked before FName changes, so a refused name leaves the old one. Without an owner there
    // are no neighbours to clash with.
    if (FOwner) FOwner->ValidateRename(this, FName, NewName);
    else ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

// ---------------------------------------------------------------------------
// TCollectionItem / TCollection

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    // Deleting an item is enough to take it out of its collection; the loops that empty a
    // collection depend on this.
    if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    if (FCollection == Value) return;
    // RemoveItem clears FCollection and InsertItem sets it again, so with a null Value the item
    // ends up in no collection.
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

Integer TCollectionItem::Index() const
{
    if (!FCollection) return -1;
    auto& v = FCollection->FItems;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<Integer>(it - v.begin());
}

void TCollectionItem::SetIndex(Integer Value)
{
    Integer cur = Index();
    if (cur < 0 || cur == Value) return;
    auto& v = FCollection->FItems;
    // Raised before the vector changes, so a bad index leaves the order as it was. Value is the
    // final position of the item.
    if (Value < 0 || Value >= static_cast<Integer>(v.size())) TList::Error(u"List index out of bounds (%d)", Value);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + Value, this);
    Changed(true);
}

void TCollectionItem::Changed(bool AllItems)
{
    // Update gets the one item that changed, or nullptr when all may have, as after a move.
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemFactory ItemFactory) : FItemFactory(std::move(ItemFactory)) {}

TCollection::~TCollection()
{
    OnChange = nullptr;
    // The count is raised and never lowered, so the items' removals below do not reach Update,
    // whose override in a derived class is already gone.
    ++FUpdateCount;
    while (!FItems.empty()) delete FItems.back();
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    FItems.push_back(Item);
    Item->FCollection = this;
    // IDs count up and are not given out again, so FindItemID does not mistake a new item for a
    // deleted one. An item moved to another collection gets a new ID there.
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    // Told while the item is still listed and still knows its collection.
    Notify(Item, cnExtracting);
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
    Item->FCollection = nullptr;
    Changed();
}

TCollectionItem* TCollection::Add()
{
    // The collection does not store the result itself: the TCollectionItem constructor inserts the
    // item when it is given this collection.
    return FItemFactory(this);
}

TCollectionItem* TCollection::Insert(Integer Index)
{
    // Checked before the item is created, so a bad index leaves no stray one. Index may equal the
    // old Count, which is the last valid position once the item is added.
    if (Index < 0 || Index > Count()) TList::Error(u"List index out of bounds (%d)", Index);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(Integer Index)
{
    TCollectionItem* item = Items(Index);
    // Sent only for this way of removing; the item's destructor then brings cnExtracting through
    // RemoveItem.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear()
{
    if (FItems.empty()) return;
    // Without the scope every deleted item would cause its own Update.
    auto Update = UpdateScope(*this);
    while (!FItems.empty()) delete FItems.back();
}

void TCollection::Exchange(Integer Index1, Integer Index2)
{
    // Called only for their index checks, before anything is swapped.
    Items(Index1);
    Items(Index2);
    std::swap(FItems[Index1], FItems[Index2]);
    Changed();
}

TCollectionItem* TCollection::Items(Integer Index) const
{
    if (Index < 0 || Index >= Count()) TList::Error(u"List index out of bounds (%d)", Index);
    return FItems[Index];
}

TCollectionItem* TCollection::FindItemID(Integer ID) const
{
    for (TCollectionItem* i : FItems)
        if (i->FID == ID) return i;
    return nullptr;
}

void TCollection::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TCollection*>(Source)) {
        if (src == this) return;
        {
            auto Update = UpdateScope(*this);
            Clear();
            // New items of this collection's own class are made and filled one by one, so they get
            // new IDs. The item class has to support Assign from the source's items, or
            // EConvertError comes after the old items are gone.
            for (TCollectionItem* i : src->FItems) Add()->Assign(i);
        }
        return;
    }
    TPersistent::Assign(Source);
}

void TCollection::EndUpdate()
{
    // Reports once when the outermost update ends, whether or not anything changed.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Changed()
{
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*)
{
    // The item is not passed on here; an override that wants to react to a single item receives it
    // as the argument.
    if (OnChange) OnChange(this);
}
