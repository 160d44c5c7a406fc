#include "document/win/PictureReadAhead.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "Component/Raster32/Ras32_MemoryBudget.h"
#include "document/base/SidecarNames.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/runtime/StepTimes.h"
#include "framework/runtime/SysUtils.h"

namespace {

// The document built from a picture makes one more whole-picture surface of
// its size at once: its original beside the working picture (its first undo
// state lends that original). In a process just started it would be fresh
// memory, whose first touch under Wine costs a fraction of a second for a
// photo. Made and freed here while the window is built, its block waits in
// the raster backend's spares (a few hundred megabytes of them) for that
// surface. Once the picture is asked for, none is made: the opener would wait.
constexpr Integer SpareSurfaceCount = 1;
constexpr Int64 SpareBytesLimit = MemoryBudget::SpareSurfaces;

void PrepareSpareSurfaces(const TCustomBitmap32& Picture, const std::atomic<bool>& Wanted)
{
    const Int64 Bytes = Int64(Picture.Width()) * Picture.Height() * Int64(sizeof(TColor32));
    std::vector<std::unique_ptr<TCustomBitmap32>> Surfaces;
    for (Integer I = 1; I <= SpareSurfaceCount && I * Bytes <= SpareBytesLimit && !Wanted; ++I) {
        auto S = std::make_unique<TCustomBitmap32>();
        try {
            S->SetSize(Picture.Width(), Picture.Height());  // cleared: every page written once
        } catch (const Exception&) {
            break;  // no memory to spare: the document asks for it itself
        }
        Surfaces.push_back(std::move(S));
        MarkStep("read-ahead: spare surface made");
    }
}

struct TAhead {
    String Key;  // of the file read (FileKey)
    std::future<TReadPicture> Result;
    std::shared_ptr<std::atomic<bool>> Wanted;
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
    // A picture larger than a document takes is refused from its header:
    // the opener names its size, and nothing is decoded.
    TImageHeader Header;
    const bool TooLarge = R.Bytes ? ClaimsMoreThanPictureLimit(R.Bytes.get(), Header)
                                  : ReadImageFileHeader(FileName, Header) &&
                                        PicturePixelsOverLimit(Header.Width, Header.Height);
    if (TooLarge) {
        R.Picture = std::make_unique<TBitmap32>();
        R.Status.Result = ilrTooLarge;
        R.Status.Width = Header.Width;
        R.Status.Height = Header.Height;
        return R;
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
        auto Wanted = std::make_shared<std::atomic<bool>>(false);
        Ahead.Result = std::async(std::launch::async, [Name, Wanted] {
            // One helper brings the picture's pages in ahead of the decode:
            // more took the processors the window's building runs on.
            const TFreshHelperLimit OneHelper(1);
            TReadPicture R = ReadPicture(Name);
            MarkStep("read-ahead: decoded");
            if (R.Picture && !R.Picture->Empty()) PrepareSpareSurfaces(*R.Picture, *Wanted);
            return R;
        });
        Ahead.Key = FileKey(Name);
        Ahead.Wanted = std::move(Wanted);
    } catch (const std::system_error&) {
        // No thread: the file is read when it is opened.
    }
}

bool TakePictureReadAhead(const String& FileName, TReadPicture& Out)
{
    if (FileName.empty()) return false;
    const String Key = FileKey(FileName);
    std::future<TReadPicture> Result;
    {
        std::lock_guard<std::mutex> Lock(AheadLock);
        if (!Ahead.Result.valid() || Ahead.Key != Key) return false;
        Result = std::move(Ahead.Result);
        Ahead.Key.clear();
        if (Ahead.Wanted) *Ahead.Wanted = true;
    }
    const TTimedStep Step("read-ahead: waited for");
    Out = Result.get();
    return true;
}

void DropPictureReadAhead()
{
    std::future<TReadPicture> Result;
    {
        std::lock_guard<std::mutex> Lock(AheadLock);
        Result = std::move(Ahead.Result);
        Ahead.Key.clear();
        if (Ahead.Wanted) *Ahead.Wanted = true;
    }
    if (Result.valid()) Result.wait();
}
