// Ras32_MemoryBudget: what the program may commit, and the caps of the memory
// it keeps for the whole session, sized so that the largest picture it opens
// fits beside them in a 32-bit process (2 GB of address space). The 64-bit
// program keeps the same pools; only its undo history may grow further.
#pragma once

#include <cstdint>

#include "framework/graphics/PictureLimit.h"

namespace MemoryBudget {

constexpr int64_t MB = int64_t(1) << 20;
constexpr bool Is32Bit = sizeof(void*) < 8;

// Of the 2 GB a 32-bit process can address, the program's code, the
// system's libraries, thread stacks, the heaps' own use and the gaps that
// keep a large block from fitting take about a quarter.
constexpr int64_t AddressSpace32 = 2048 * MB;
constexpr int64_t Commit32 = 1536 * MB;

// One raster of the largest picture the program holds (MaxPicturePixels).
constexpr int64_t LargestRaster = MaxPicturePixels * 4;  // 114.4 MB

// Kept for the whole session (each pool frees what goes over its cap):
// the file block the decoders read a picture's file into,
constexpr int64_t FileBlock = 128 * MB;
// whole-picture surfaces freed lately (a 32-bit program keeps three rasters
// of the largest picture at most),
constexpr int64_t SpareSurfaces = Is32Bit ? 3 * LargestRaster : 400 * MB;
// small surfaces, and the drawing sections of the screen's bitmaps,
constexpr int64_t SmallSurfaces = 16 * MB;
constexpr int64_t SpareSections = 16 * MB;
// and each thread that shares the decoding and whole-picture passes (its
// stack, the decoders' state and the small file it keeps read).
constexpr int64_t PerPassThread = 20 * MB;
constexpr int64_t PassThreads = Is32Bit ? 8 : 16;
// The pictures composition keeps of drawn objects and of their shadows and
// reflections, all documents together, half each (a cache of their drawing:
// objects beyond it are drawn directly, effects made again when next drawn).
constexpr int64_t KeptPictures = Is32Bit ? 16 * MB : 64 * MB;
constexpr int64_t SessionPools = FileBlock + SpareSurfaces + SmallSurfaces + SpareSections +
                                 PassThreads * PerPassThread + KeptPictures;

// The document of the largest picture: its working raster, its original, an
// effect's preview copy, and the undo history's copies up to their limit.
constexpr int64_t UndoHistory = Is32Bit ? 512 * MB : 2048 * MB;
constexpr int64_t LargestDocument = 3 * LargestRaster + (Is32Bit ? UndoHistory : 0);

static_assert(!Is32Bit || SessionPools + LargestDocument <= Commit32,
              "the session's pools and the largest document do not fit a 32-bit process");

}  // namespace MemoryBudget
