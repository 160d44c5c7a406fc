#include "document/win/PictureReadAhead.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "Component/Raster32/win/Ras32_Backends_GDI.h"
#include "document/base/SidecarNames.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/StepTimes.h"

namespace {

// The document built from a picture makes two more whole-picture surfaces of
// its size at once: its original beside the working picture, and the first
// undo state; the window's view draws it into a bitmap of its size too. In a
// process just started all three would be fresh memory, whose first touch
// under Wine costs a fraction of a second for a photo on the window's thread.
// Made (and the first two freed) here while the window is built, the two
// blocks wait in the raster backend's spares (a few hundred megabytes of
// them) for those surfaces, and the view's section is kept for the view.
// Once the picture is asked for, no more are begun: the opener would wait.
constexpr Integer SpareSurfaceCount = 2;
constexpr Int64 SpareBytesLimit = Int64(384) << 20;

void PrepareSurfaces(Integer Width, Integer Height, const std::atomic<bool>& Wanted)
{
    const Int64 Bytes = Int64(Width) * Height * Int64(sizeof(TColor32));
    if ((SpareSurfaceCount + 1) * Bytes > SpareBytesLimit) return;
    {
        // Held until both are made: one freed early would be the other's block.
        std::vector<std::unique_ptr<TCustomBitmap32>> Spares;
        for (Integer I = 0; I < SpareSurfaceCount && !Wanted; ++I) {
            auto S = std::make_unique<TCustomBitmap32>();
            try {
                S->SetSize(Width, Height);  // cleared: every page written once
            } catch (const Exception&) {
                return;  // no memory to spare: the document asks for it itself
            }
            Spares.push_back(std::move(S));
            MarkStep("read-ahead: spare surface made");
        }
    }
    if (Wanted) return;
    MakeSectionAhead(Width, Height);
    MarkStep("read-ahead: view's section made");
}

// The file's bytes, or null when it cannot be read.
std::unique_ptr<TMemoryStream> ReadBytes(const String& FileName)
{
    auto Bytes = std::make_unique<TMemoryStream>();
    try {
        Bytes->LoadFromFile(FileName);
    } catch (const Exception&) {
        return nullptr;
    }
    return Bytes;
}

// R's bytes (FileName's, when they could not be read) decoded into R.
void Decode(TReadPicture& R, const String& FileName)
{
    R.Picture = R.Bytes ? LoadImageBytesToBitmap32(*R.Bytes, R.HasAlpha, R.BitDepth, &R.Status)
                        : LoadImageToBitmap32(FileName, R.HasAlpha, R.BitDepth, &R.Status);
}

// The read ahead: the bytes, then the decode, while one more thread makes the
// other surfaces of the size the header gives, one after the other (the
// decoder's own helpers bring in the picture's pages; a thread for each
// surface took more from the window's thread than it gave on a busy
// machine). Without that thread, or a header that gives no size, they come
// after the decode.
TReadPicture ReadAhead(const String& FileName, const std::atomic<bool>& Wanted)
{
    TReadPicture R;
    R.Bytes = ReadBytes(FileName);
    MarkStep("read-ahead: file read");
    TImageHeader Header;
    std::future<void> Surfaces;
    try {
        if (R.Bytes && ReadImageHeader(R.Bytes.get(), Header) && ImageSizeAllocatable(Header.Width, Header.Height)) {
            const Integer W = static_cast<Integer>(Header.Width), H = static_cast<Integer>(Header.Height);
            Surfaces = std::async(std::launch::async, [W, H, &Wanted] { PrepareSurfaces(W, H, Wanted); });
        }
    } catch (const Exception&) {
        // A header the decoder judges: the surfaces wait for its picture.
    } catch (const std::system_error&) {
        // No thread: the surfaces come after the decode.
    }
    if (R.Bytes) R.Bytes->SetPosition(0);
    Decode(R, FileName);
    MarkStep("read-ahead: decoded");
    if (Surfaces.valid())
        Surfaces.wait();
    else if (R.Picture && !R.Picture->Empty())
        PrepareSurfaces(R.Picture->Width(), R.Picture->Height(), Wanted);
    return R;
}

struct TAhead {
    String Name;
    std::future<TReadPicture> Result;
    std::shared_ptr<std::atomic<bool>> Wanted;
};
std::mutex AheadLock;
TAhead Ahead;
}  // namespace

TReadPicture ReadPicture(const String& FileName)
{
    TReadPicture R;
    R.Bytes = ReadBytes(FileName);
    Decode(R, FileName);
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
        Ahead.Result = std::async(std::launch::async, [Name, Wanted] { return ReadAhead(Name, *Wanted); });
        Ahead.Name = Name;
        Ahead.Wanted = std::move(Wanted);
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
        Ahead.Name.clear();
        if (Ahead.Wanted) *Ahead.Wanted = true;
    }
    if (Result.valid()) Result.wait();
    DropSectionAhead();
}
