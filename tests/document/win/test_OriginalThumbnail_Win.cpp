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

// The thumbnail is made again for another size, though the original did not
// change: the same pixels as a thumbnail made for that size alone.
TEST(OriginalThumbnail, AThumbnailAskedForAnotherSizeIsMadeForIt)
{
    auto Original = std::make_unique<TCustomBitmap32>();
    Original->SetSize(400, 200);
    for (Integer y = 0; y < 200; ++y)
        for (Integer x = 0; x < 400; ++x) Original->SetPixel(x, y, 0xFF000000u | TColor32(x * 0x010305 + y * 0x070301));
    struct Size {
        Integer W, H;
    };
    for (const Size& First : {Size{100, 100}, Size{60, 60}, Size{400, 400}})
        for (const Size& Then : {Size{100, 100}, Size{60, 60}, Size{120, 40}, Size{400, 400}}) {
            SCOPED_TRACE(testing::Message() << "made for " << First.W << "x" << First.H << ", then asked for "
                                            << Then.W << "x" << Then.H);
            TOriginalThumbnail Primed(Original);
            Primed.MakeThumbOfOriBmp(First.W, First.H);
            Primed.MakeThumbOfOriBmp(Then.W, Then.H);
            TOriginalThumbnail Fresh(Original);
            Fresh.MakeThumbOfOriBmp(Then.W, Then.H);
            const TCustomBitmap32& P = *Primed.OriBmpThumb();
            const TCustomBitmap32& F = *Fresh.OriBmpThumb();
            ASSERT_GT(F.Width(), 0);
            ASSERT_EQ(P.Width(), F.Width());
            ASSERT_EQ(P.Height(), F.Height());
            Integer Differ = 0;
            for (Integer y = 0; y < F.Height(); ++y)
                for (Integer x = 0; x < F.Width(); ++x) Differ += P.Pixel(x, y) != F.Pixel(x, y);
            EXPECT_EQ(Differ, 0);
        }
}
