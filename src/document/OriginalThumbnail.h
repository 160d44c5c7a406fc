// OriginalThumbnail: the thumbnail of a document's original image, made on
// the caller's thread or on a worker of its own (TOriginalThumbnail, owned by
// TImageDraw).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Component/Raster32/Ras32.h"

class TOriginalThumbnail {
public:
    // Original: the document's slot of the original image, read by the
    // worker; whoever replaces or changes the picture in it holds
    // LockOriBmp() meanwhile.
    explicit TOriginalThumbnail(const std::unique_ptr<TCustomBitmap32>& Original) : FOriginal(Original) {}
    // Waits for the worker: it reads the original and writes the thumbnail.
    ~TOriginalThumbnail() { WaitThumbWorker(); }
    TOriginalThumbnail(const TOriginalThumbnail&) = delete;
    TOriginalThumbnail& operator=(const TOriginalThumbnail&) = delete;

    // Fits the original into ThumbWidth x ThumbHeight, under the lock, when
    // it changed since the last thumbnail or that was made for another size.
    // The Async form runs it on the worker (one at a time, Done called on
    // the worker).
    void MakeThumbOfOriBmp(Integer ThumbWidth, Integer ThumbHeight);
    void MakeThumbOfOriBmpAsync(Integer ThumbWidth, Integer ThumbHeight, std::function<void()> Done);
    void WaitThumbWorker();
    // Whoever reads the thumbnail or replaces the original image holds it.
    std::unique_lock<std::mutex> LockOriBmp() { return std::unique_lock<std::mutex>(FLock); }
    TCustomBitmap32* OriBmpThumb() const { return FThumb.get(); }
    bool OriBmpThumbChanged() const { return FChanged; }
    void SetOriBmpThumbChanged(bool Value) { FChanged = Value; }

private:
    const std::unique_ptr<TCustomBitmap32>& FOriginal;
    std::unique_ptr<TCustomBitmap32> FThumb = std::make_unique<TCustomBitmap32>();
    bool FChanged = true;
    // The size the last thumbnail was made for.
    Integer FMadeWidth = -1, FMadeHeight = -1;
    std::mutex FLock;
    std::thread FWorker;
};
