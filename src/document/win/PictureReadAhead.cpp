#include "document/win/PictureReadAhead.h"

#include <future>
#include <mutex>

#include "document/base/SidecarNames.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/SysUtils.h"

namespace {
struct TAhead {
    String Name;
    std::future<TReadPicture> Result;
};
std::mutex AheadLock;
TAhead Ahead;
}  // namespace

TReadPicture ReadPicture(const String& FileName)
{
    TReadPicture R;
    R.Bytes = std::make_unique<TMemoryStream>();
    try {
        R.Bytes->LoadFromFile(FileName);
    } catch (const Exception&) {
        R.Bytes.reset();
    }
    R.Picture = R.Bytes ? LoadImageBytesToBitmap32(*R.Bytes, R.HasAlpha, R.BitDepth, &R.Status)
                        : LoadImageToBitmap32(FileName, R.HasAlpha, R.BitDepth, &R.Status);
    return R;
}

void StartPictureReadAhead(const String& FileName)
{
    DropPictureReadAhead();
    const String Name = ExpandFileName(FileName);
    if (Name.empty() || !FileExists(Name) || HasSidecar(Name)) return;
    std::lock_guard<std::mutex> Lock(AheadLock);
    try {
        Ahead.Result = std::async(std::launch::async, [Name] { return ReadPicture(Name); });
        Ahead.Name = Name;
    } catch (const std::system_error&) {
        // No thread: the file is read when it is opened.
    }
}

bool TakePictureReadAhead(const String& FileName, TReadPicture& Out)
{
    std::future<TReadPicture> Result;
    {
        std::lock_guard<std::mutex> Lock(AheadLock);
        if (!Ahead.Result.valid() || FileName.empty() || !SameText(Ahead.Name, ExpandFileName(FileName))) return false;
        Result = std::move(Ahead.Result);
        Ahead.Name.clear();
    }
    Out = Result.get();
    return true;
}

void DropPictureReadAhead()
{
    std::future<TReadPicture> Result;
    {
        std::lock_guard<std::mutex> Lock(AheadLock);
        Result = std::move(Ahead.Result);
        Ahead.Name.clear();
    }
    if (Result.valid()) Result.wait();
}
