// TOriginalThumbnail: the original image's thumbnail and its worker.
#include "document/OriginalThumbnail.h"

#include "Component/Raster32/Ras32_Resamplers.h"
#include "foundation/HyFileUtils_ImageInfo.h"

void TOriginalThumbnail::MakeThumbOfOriBmp(Integer ThumbWidth, Integer ThumbHeight)
{
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FChanged && FMadeWidth == ThumbWidth && FMadeHeight == ThumbHeight) return;
    try {
        TCustomBitmap32* Original = FOriginal.get();
        Integer W, H;
        FitSize(Original->Width(), Original->Height(), ThumbWidth, ThumbHeight, W, H);
        if (W < Original->Width() || H < Original->Height()) {
            // The draft shrink FitBitmap32 makes, read from the original itself:
            // its copy first would be a whole picture of fresh memory, made while
            // a photo just opened is being shown.
            FThumb->SetSize(W, H);
            ResampleDraft(FThumb.get(), FThumb->BoundsRect(), FThumb->BoundsRect(), Original, Original->BoundsRect(),
                          dmOpaque, TPixelCombineEvent());
            FThumb->Changed();
        } else {
            FitBitmap32(Original, FThumb.get(), ThumbWidth, ThumbHeight);
        }
    } catch (const std::exception&) {
        // Out of memory (the worker runs beside a large edit): no thumbnail
        // rather than an end of the program; an exception leaving the worker
        // would end it. The next change of the picture tries again.
        FThumb->SetSize(0, 0);
    }
    FChanged = false;
    FMadeWidth = ThumbWidth;
    FMadeHeight = ThumbHeight;
}

void TOriginalThumbnail::MakeThumbOfOriBmpAsync(Integer ThumbWidth, Integer ThumbHeight, std::function<void()> Done)
{
    WaitThumbWorker();
    FWorker = std::thread([this, ThumbWidth, ThumbHeight, Done = std::move(Done)] {
        MakeThumbOfOriBmp(ThumbWidth, ThumbHeight);
        if (Done) Done();
    });
}

void TOriginalThumbnail::WaitThumbWorker()
{
    if (FWorker.joinable()) FWorker.join();
}
