// TCoveredArea: what opaque rectangles composed above an object cover.
#include "document/CoveredArea.h"

#include <algorithm>

// Keeps each row of cells as a chain of links: an open cell points to itself, a covered one
// further right. Add links the cells a rectangle holds whole, and Covers asks NextOpen whether a
// touched row still has an open one. Until Add sets a row up under the current FStamp, its links
// are not read.
TCoveredArea::TCoveredArea(Integer W, Integer H) : FWidth(std::max(W, 0)), FHeight(std::max(H, 0))
{
    // A 2000 x 1000 raster has 2000000 cells at side 1, above MaxCells, so side 2 leaves 500000.
    auto Cells = [&](Integer Side) {
        return ((Int64(FWidth) + Side - 1) / Side) * ((Int64(FHeight) + Side - 1) / Side);
    };
    while (Cells(FSide) > MaxCells) ++FSide;
    FCols = static_cast<Integer>((Int64(FWidth) + FSide - 1) / FSide);
    FRows = static_cast<Integer>((Int64(FHeight) + FSide - 1) / FSide);
    FRowStamp.assign(static_cast<size_t>(FRows), 0);
}

Integer* TCoveredArea::RowLinks(Integer Row)
{
    return FLinks.get() + static_cast<size_t>(Row) * (static_cast<size_t>(FCols) + 1);
}

Integer TCoveredArea::NextOpen(Integer Row, Integer Col)
{
    if (FRowStamp[static_cast<size_t>(Row)] != FStamp) return Col;
    Integer* Next = RowLinks(Row);
    while (Next[Col] != Col) {
        Next[Col] = Next[Next[Col]];  // halve the path for the next ask
        Col = Next[Col];
    }
    return Col;
}

bool TCoveredArea::Covers(const TRect& R)
{
    const Integer L = std::max(R.Left, 0), T = std::max(R.Top, 0);
    const Integer Rt = std::min(R.Right, FWidth), B = std::min(R.Bottom, FHeight);
    if (Rt <= L || B <= T) return true;
    // The cells that hold any pixel of R.
    const Integer C0 = L / FSide, C1 = (Rt - 1) / FSide + 1;
    for (Integer Row = T / FSide; Row <= (B - 1) / FSide; ++Row)
        if (NextOpen(Row, C0) < C1) return false;
    return true;
}

void TCoveredArea::Add(const TRect& R)
{
    // With side 4 on an 18 wide raster, 3 to 18 covers cells 1 to 4, the last only 2 pixels wide.
    const Integer L = std::max(R.Left, 0), T = std::max(R.Top, 0);
    const Integer Rt = std::min(R.Right, FWidth), B = std::min(R.Bottom, FHeight);
    if (Rt <= L || B <= T) return;
    // The cells R holds whole (the last column and row may be narrower).
    const Integer C0 = (L + FSide - 1) / FSide, C1 = Rt == FWidth ? FCols : Rt / FSide;
    const Integer R0 = (T + FSide - 1) / FSide, R1 = B == FHeight ? FRows : B / FSide;
    if (C1 <= C0 || R1 <= R0) return;
    if (!FLinks) FLinks.reset(new Integer[static_cast<size_t>(FCols + 1) * static_cast<size_t>(FRows)]);
    for (Integer Row = R0; Row < R1; ++Row) {
        Integer* Next = RowLinks(Row);
        if (FRowStamp[static_cast<size_t>(Row)] != FStamp) {
            for (Integer c = 0; c <= FCols; ++c) Next[c] = c;
            FRowStamp[static_cast<size_t>(Row)] = FStamp;
        }
        // The link at FCols points to itself, which ends the walk when no open cell is left in the
        // row.
        for (Integer c = NextOpen(Row, C0); c < C1; c = NextOpen(Row, c + 1)) Next[c] = c + 1;
    }
}
