// The area opaque rectangles cover: a rectangle counts as covered only when
// every pixel of it on the raster lies under the rectangles added since the
// last clear; on a raster too large for a cell a pixel, the answer errs only
// towards "not covered".
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/CoveredArea.h"

namespace {
// One row of the table: the rectangles added to a W x H raster, the one asked about and the
// expected answer. Right and Bottom are exclusive, so asking up to 51 of a rectangle that ends at
// 50 goes one pixel too far.
struct TCoverCase {
    const char* Name;
    Integer W, H;
    std::vector<TRect> Added;
    TRect Asked;
    bool Covered;
};

// A rectangle with no pixel on the raster counts as covered, even with nothing added. With cells
// of 4 x 4, adding up to column 402 fills only half of the cell 400..403, so asking up to 401 is
// refused although column 400 is held.
const TCoverCase CoverCases[] = {
    {"nothing added", 100, 80, {}, {10, 10, 20, 20}, false},
    {"inside one", 100, 80, {{10, 10, 50, 40}}, {10, 10, 50, 40}, true},
    {"one pixel beyond it on the right", 100, 80, {{10, 10, 50, 40}}, {10, 10, 51, 40}, false},
    {"one pixel beyond it at the top", 100, 80, {{10, 10, 50, 40}}, {10, 9, 50, 40}, false},
    {"across two that touch", 100, 80, {{10, 10, 30, 40}, {30, 10, 60, 40}}, {20, 15, 55, 35}, true},
    {"across two with a column between", 100, 80, {{10, 10, 30, 40}, {31, 10, 60, 40}}, {20, 15, 55, 35}, false},
    {"across two rows of them", 100, 80, {{0, 0, 100, 30}, {0, 30, 100, 80}}, {5, 5, 95, 75}, true},
    {"a hole in the middle", 100, 80, {{0, 0, 100, 30}, {0, 31, 100, 80}}, {5, 5, 95, 75}, false},
    {"reaching off the raster", 100, 80, {{0, 0, 100, 80}}, {-50, -50, 150, 150}, true},
    {"wholly off the raster", 100, 80, {}, {200, 10, 220, 20}, true},
    {"empty", 100, 80, {}, {30, 30, 30, 40}, true},
    {"a rectangle added off the raster", 100, 80, {{-40, -40, -1, -1}}, {0, 0, 5, 5}, false},
    // 4000 x 3000 is 12 million pixels: cells of 4 x 4.
    {"large raster, cells held whole", 4000, 3000, {{0, 0, 400, 400}}, {0, 0, 400, 400}, true},
    {"large raster, a cell held in part", 4000, 3000, {{0, 0, 402, 400}}, {0, 0, 401, 400}, false},
    {"large raster, the last column narrower", 4001, 3000, {{3000, 0, 4001, 400}}, {3999, 0, 4001, 400}, true},
};
}  // namespace

TEST(CoveredArea, CoversOnlyWhatTheAddedRectanglesHold)
{
    for (const TCoverCase& C : CoverCases) {
        SCOPED_TRACE(C.Name);
        TCoveredArea A(C.W, C.H);
        for (const TRect& R : C.Added) A.Add(R);
        EXPECT_EQ(A.Covers(C.Asked), C.Covered);
        A.Clear();
        // Once cleared, only a rectangle without pixels on the raster is covered. The expectation
        // tests just zero width and lying off the right side, so a row that is empty or outside in
        // another way needs it extended.
        EXPECT_EQ(A.Covers(C.Asked), C.Asked.Right <= C.Asked.Left || C.Asked.Left >= C.W) << "after a clear";
    }
}

TEST(CoveredArea, AgreesWithAPixelMaskOverRandomRectangles)
{
    for (const Integer W : {97, 1500}) {
        const Integer H = W * 3 / 4;
        SCOPED_TRACE(W);
        // The fixed seed repeats the same rectangles each run, so a reported step can be replayed.
        std::mt19937 R(W);
        TCoveredArea A(W, H);
        std::vector<char> Mask(size_t(W) * H, 0);
        // Hi is exclusive and must be greater than Lo.
        auto Rand = [&](Integer Lo, Integer Hi) { return Lo + Integer(R() % unsigned(Hi - Lo)); };
        Integer Yes = 0;
        for (Integer Step = 0; Step < 400; ++Step) {
            const Integer S = W / 4;
            const Integer X = Rand(-S / 4, W), Y = Rand(-S / 4, H);
            const TRect Q{X, Y, X + Rand(1, S), Y + Rand(1, S)};
            // Step 99 is odd, so a question follows straight after the clear. Area and mask must
            // be emptied together.
            if (Step % 100 == 99) {
                A.Clear();
                std::fill(Mask.begin(), Mask.end(), 0);
            }
            if (Step % 2 == 0) {
                A.Add(Q);
                for (Integer y = std::max(Q.Top, 0); y < std::min(Q.Bottom, H); ++y)
                    for (Integer x = std::max(Q.Left, 0); x < std::min(Q.Right, W); ++x) Mask[size_t(y) * W + x] = 1;
                continue;
            }
            // Starts true so that a rectangle wholly off the raster counts as covered.
            bool Truth = true;
            for (Integer y = std::max(Q.Top, 0); y < std::min(Q.Bottom, H) && Truth; ++y)
                for (Integer x = std::max(Q.Left, 0); x < std::min(Q.Right, W); ++x) Truth = Truth && Mask[size_t(y) * W + x];
            const bool Said = A.Covers(Q);
            // A wrong "not covered" passes here, as larger cells may give it; cells of one pixel
            // must agree exactly.
            ASSERT_TRUE(!Said || Truth) << "step " << Step << ": said covered, a pixel is not";
            Yes += Said;
            if (A.CellSide() == 1) ASSERT_EQ(Said, Truth) << "step " << Step;
        }
        // Without this, a Covers that always refused could pass on the larger cells.
        EXPECT_GT(Yes, 10);
    }
}
