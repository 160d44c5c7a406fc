#include <gtest/gtest.h>

#include <tuple>

#include "skin/frame/SkinFormPaintCore.h"

namespace {

std::tuple<Integer, Integer, Integer, Integer> Span(const TsfTileRange& S)
{
    return {S.FirstX, S.FirstY, S.LastX, S.LastY};
}

} // namespace

TEST(SkinFormPaintCore, TheTilesAPaintCopies)
{
    // A 100 x 50 client under 16 x 16 tiles: columns 0..6, rows 0..3 (the last ones cut).
    const TRect Band{30, 40, 31, 50};   // a thin band exposed by a resize step
    const TRect Edge{32, 16, 48, 32};   // exactly one tile: its right and bottom edges are outside
    const TRect Beyond{-20, -20, 500, 500};
    const struct {
        const TRect* Clip;
        std::tuple<Integer, Integer, Integer, Integer> Want;
    } Cases[] = {
        {nullptr, {0, 0, 6, 3}},
        {&Band, {1, 2, 1, 3}},
        {&Edge, {2, 1, 2, 1}},
        {&Beyond, {0, 0, 6, 3}},
    };
    for (const auto& C : Cases) EXPECT_EQ(Span(TilesToPaint(100, 50, 16, 16, C.Clip)), C.Want);
    // A tile of no area: nothing to copy (and nothing divided by it).
    const TsfTileRange None = TilesToPaint(100, 50, 0, 16, nullptr);
    EXPECT_GT(None.FirstX, None.LastX);
}
