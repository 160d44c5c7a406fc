// The original's thumbnail when memory runs out on its worker. The test
// replaces the aligned allocation the bitmaps' surfaces take (one form of
// the global operator new, allowed to a program), which the sanitizers of
// the host build do not let a test do: it runs in the Windows build.
#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "document/OriginalThumbnail.h"

namespace {
std::atomic<bool> FailSurfaces{false};
}

void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    if (FailSurfaces) return nullptr;
    try {
        return ::operator new(Size, Alignment);
    } catch (...) {
        return nullptr;
    }
}

TEST(OriginalThumbnail, OutOfMemoryOnTheWorkerLeavesNoThumbnailAndTheProgramRunning)
{
    auto Original = std::make_unique<TCustomBitmap32>();
    Original->SetSize(400, 200);
    TOriginalThumbnail Thumbnail(Original);

    // An exception leaving the worker thread would end the process here.
    std::atomic<bool> Done{false};
    FailSurfaces = true;
    Thumbnail.MakeThumbOfOriBmpAsync(100, 100, [&Done] { Done = true; });
    Thumbnail.WaitThumbWorker();
    FailSurfaces = false;
    EXPECT_TRUE(Done);
    // No thumbnail, and no second try for the same picture (the panel would
    // ask again and again).
    EXPECT_FALSE(Thumbnail.OriBmpThumbChanged());
    EXPECT_EQ(Thumbnail.OriBmpThumb()->Width(), 0);

    // The next change of the picture makes it.
    Thumbnail.SetOriBmpThumbChanged(true);
    Thumbnail.MakeThumbOfOriBmp(100, 100);
    EXPECT_EQ(Thumbnail.OriBmpThumb()->Width(), 100);
    EXPECT_EQ(Thumbnail.OriBmpThumb()->Height(), 50);
}
