// Ras32_KernelTaps: the records of the kernel stretch, shared by the
// resamplers and their processor-specific passes: the taps of each
// destination coordinate and the row buffer of channel sums.
#pragma once

#include <vector>

#include "framework/runtime/System.h"

// One pixel of the kernel stretch's row buffer: channel sums, straight alpha.
struct TBufferEntry {
    Integer B, G, R, A;
};

// One tap of a mapping table: a source coordinate and its weight (1/256 units).
struct TPointRec {
    Integer Pos;
    Integer Weight;
};
using TCluster = std::vector<TPointRec>;
using TMappingTable = std::vector<TCluster>;
