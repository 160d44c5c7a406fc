// The drawing cache's comparison of what was drawn with what is drawn now:
// the area each kind of change makes stale, and what is kept for later when
// it lies outside the visible part.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#if !defined(_WIN32)
#include <time.h>
#endif

#include "document/DrawCache.h"

namespace {
// The cache compares objects by address only: three distinct stand-ins.
char Tags[3];
TImgShape* Obj(Integer i) { return reinterpret_cast<TImgShape*>(&Tags[i]); }

const TRect Whole{0, 0, 100, 100};
const TCustomBitmap32& Base()
{
    static TCustomBitmap32 B;
    if (B.Empty()) B.SetSize(100, 100);
    return B;
}

TDrawCache Remembered(std::vector<TDrawnObject> Drawn)
{
    TDrawCache C;
    C.Remember(std::move(Drawn), true, Base());
    return C;
}
}  // namespace

TEST(DrawCache, AreaOfEachKindOfChange)
{
    const TRect A{10, 10, 20, 20}, B{30, 30, 40, 40}, Moved{50, 50, 60, 60};
    const struct {
        const char* Name;
        std::vector<TDrawnObject> Before, Now;
        TRect Want;
    } Cases[] = {
        {"nothing changed", {{Obj(0), A, false}}, {{Obj(0), A, false}}, TRect{}},
        {"moved", {{Obj(0), A, false}}, {{Obj(0), Moved, false}}, TRect{10, 10, 60, 60}},
        {"gone", {{Obj(0), A, false}, {Obj(1), B, false}}, {{Obj(1), B, false}}, A},
        {"new", {{Obj(0), A, false}}, {{Obj(0), A, false}, {Obj(1), B, false}}, B},
        {"look changed", {{Obj(0), A, false}}, {{Obj(0), A, false, true}}, A},
        {"being edited now", {{Obj(0), A, false}}, {{Obj(0), A, true}}, A},
        {"edited before", {{Obj(0), A, true}}, {{Obj(0), A, false}}, A},
        {"order swapped", {{Obj(0), A, false}, {Obj(1), B, false}}, {{Obj(1), B, false}, {Obj(0), A, false}},
         TRect{10, 10, 40, 40}},
        {"beyond the view bitmap", {{Obj(0), TRect{90, 90, 120, 120}, false}}, {}, TRect{90, 90, 100, 100}},
    };
    for (const auto& c : Cases) {
        TDrawCache C = Remembered(c.Before);
        EXPECT_EQ(C.Update(c.Now, Whole, Whole), c.Want) << c.Name;
        EXPECT_EQ(C.Drawn().size(), c.Now.size()) << c.Name;
        // Nothing is left stale: with the change flags cleared and any editing
        // over (an object that was edited is composed once more), nothing is
        // found again.
        std::vector<TDrawnObject> Settled = c.Now;
        for (TDrawnObject& D : Settled) D.Editing = D.Changed = false;
        C.Update(Settled, Whole, Whole);
        EXPECT_EQ(C.Update(Settled, Whole, Whole), TRect{}) << c.Name;
    }
}

TEST(DrawCache, ChangeOutsideTheVisiblePartIsComposedLater)
{
    TDrawCache C = Remembered({{Obj(0), TRect{10, 10, 20, 20}, false}});
    const TRect Seen{0, 0, 15, 100};
    const std::vector<TDrawnObject> Now{{Obj(0), TRect{10, 10, 20, 20}, false, true}};
    EXPECT_EQ(C.Update(Now, Whole, Seen), (TRect{10, 10, 15, 20}));
    // Unchanged since, the part that was not seen is still owed.
    const std::vector<TDrawnObject> Same{{Obj(0), TRect{10, 10, 20, 20}, false}};
    EXPECT_EQ(C.Update(Same, Whole, Whole), (TRect{10, 10, 20, 20}));
    EXPECT_EQ(C.Update(Same, Whole, Whole), TRect{});
}

TEST(DrawCache, HoldsOnlyForTheRasterItWasComposedFrom)
{
    TCustomBitmap32 Raster, View, Other;
    Raster.SetSize(8, 8);
    View.SetSize(8, 8);
    Other.SetSize(8, 8);
    TDrawCache C;
    EXPECT_FALSE(C.Holds(Raster, View)) << "nothing composed yet";
    C.Remember({}, true, Raster);
    EXPECT_TRUE(C.Holds(Raster, View));
    EXPECT_FALSE(C.Holds(Other, View));
    C.Remember({}, false, Raster);
    EXPECT_FALSE(C.Holds(Raster, View)) << "an invalid composition";
    C.Remember({}, true, Raster);
    Raster.SetSize(9, 8);
    EXPECT_FALSE(C.Holds(Raster, View)) << "the raster was resized";
    View.SetSize(9, 8);
    EXPECT_FALSE(C.Holds(Raster, View));
}

#if !defined(_WIN32)
namespace {
// The processor time of this thread, in seconds: what the work took,
// whatever else the machine runs.
double ThreadSeconds()
{
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

// The processor time of one update over Count objects, each moved by a pixel
// and the order turned round.
double UpdateTime(Integer Count)
{
    std::vector<char> Stand(static_cast<size_t>(Count));
    std::vector<TDrawnObject> Before, Now;
    for (Integer i = 0; i < Count; ++i) {
        const TRect R{i % 90, i % 80, i % 90 + 10, i % 80 + 10};
        Before.push_back({reinterpret_cast<TImgShape*>(&Stand[static_cast<size_t>(i)]), R, false});
    }
    Now.assign(Before.rbegin(), Before.rend());
    for (TDrawnObject& D : Now) D.Bounds = TRect{D.Bounds.Left + 1, D.Bounds.Top, D.Bounds.Right + 1, D.Bounds.Bottom};
    TDrawCache C = Remembered(Before);
    const double Start = ThreadSeconds();
    C.Update(std::move(Now), Whole, Whole);
    return ThreadSeconds() - Start;
}
}  // namespace
#endif

// A document of the most objects the program opens is compared in time
// that grows with its objects: ten times as many take about ten times the
// processor time (a hundred times before, 16 s for 9,990 objects).
TEST(DrawCache, UpdateTakesTimeInProportionToTheObjects)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a thread's processor time is measured on the host";
#else
    // The least of several of each, taken in turn, so that both sizes meet the
    // same moods of a loaded machine (measured apart, at a load of 35 they
    // once came out 36 times apart). Time that grows with the square
    // of the objects takes a hundred times as long for ten times as many;
    // in proportion about ten times, a little more as the caches fill.
    double Small = std::numeric_limits<double>::max(), Large = Small;
    for (int Run = 0; Run < 9; ++Run) {
        Small = std::min(Small, UpdateTime(1000));
        Large = std::min(Large, UpdateTime(10000));
    }
    EXPECT_LT(Large, 30 * Small) << Small << " s for 1000 objects, " << Large << " s for 10000";
#endif
}
