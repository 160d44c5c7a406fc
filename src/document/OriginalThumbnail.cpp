// TOriginalThumbnail: the original image's thumbnail and its worker.
#include "document/OriginalThumbnail.h"

#include "foundation/HyFileUtils_ImageInfo.h"

void TOriginalThumbnail::MakeThumbOfOriBmp(Integer ThumbWidth, Integer ThumbHeight)
{
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FChanged) return;
    FitBitmap32(FOriginal.get(), FThumb.get(), ThumbWidth, ThumbHeight);
    FChanged = false;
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
