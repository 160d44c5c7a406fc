// CoveredArea: the part of a raster that objects composed later paint over
// opaquely (TCoveredArea). Composition gathers it from the topmost object
// down, so that an object wholly under it, whose pixels none of the picture
// would show, is not painted (a document of thousands of overlapping
// rectangles otherwise spends nearly all its time painting hidden ones).
#pragma once

#include <memory>
#include <vector>

#include "Component/Raster32/Ras32.h"

class TCoveredArea {
public:
    // The area over a raster of W x H pixels, kept in square cells of a side
    // that holds their number to MaxCells: a cell counts as covered only when
    // an opaque rectangle holds all of it, so the answer errs only towards
    // "not covered". Nothing is covered at first.
    TCoveredArea(Integer W, Integer H);

    // Every pixel of R on the raster is covered (an R off the raster is).
    bool Covers(const TRect& R);
    // R is painted opaquely over everything below it.
    void Add(const TRect& R);
    // Nothing covered any more.
    void Clear() { ++FStamp; }

    Integer CellSide() const { return FSide; }
    static constexpr Int64 MaxCells = Int64(1) << 20;

private:
    // The first cell at or after Col of Row that is not covered (FCols when
    // none). Each row keeps, for each cell, the next cell that may be
    // uncovered: runs of covered cells are jumped over, so that adding and
    // asking cost in proportion to the rows of a rectangle, not its area.
    Integer NextOpen(Integer Row, Integer Col);
    Integer* RowLinks(Integer Row);

    Integer FWidth, FHeight, FSide = 1, FCols = 0, FRows = 0;
    // FCols + 1 links a row, made at the first Add and set up for a row when
    // it is first covered (a row whose stamp is not FStamp has nothing covered).
    std::unique_ptr<Integer[]> FLinks;
    std::vector<Cardinal> FRowStamp;
    Cardinal FStamp = 1;
};
