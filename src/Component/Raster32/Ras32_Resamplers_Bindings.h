// Ras32_Resamplers_Bindings: the two pixel routines of "Ras32_Resamplers
// bindings" (the block average and the bilinear mix of a pixel pair), which
// the bitmap's sub-pixel reads and the resamplers call, with their portable
// forms. Ras32_Resamplers registers them with the processor-specific forms.
#pragma once

#include "Component/Raster32/Ras32_Types.h"

// The mean of a Width x Height block (rows RowStride bytes apart), per
// channel: with q = 2^24 div (Width * Height), (sum * q) shr 24, the floor of
// the mean or one less where q was rounded down. Blocks of more than 2^24
// pixels give the exact floor of the mean.
using TAverageBlockProc = TColor32(Integer Width, Integer Height, const TColor32* Src, Integer RowStride);
// Bilinear mix of (x, y) = C11[0], (x + 1, y) = C11[1], (x, y + 1) = C21[0] and
// (x + 1, y + 1) = C21[1]; WX is the weight of column x, WY that of row y, in
// 0 .. 256: top = (C11[0] WX + C11[1] (256 - WX)) shr 8, likewise bottom, then
// (top WY + bottom (256 - WY)) shr 8 per channel. (The portable form, bound
// only without MMX, combines with CombinePixel and weights limited to 255.)
using TInterpolatePairProc = TColor32(Integer WX, Integer WY, const TColor32* C11, const TColor32* C21);

enum TResamplersBindingID : Integer { FID_AverageBlock, FID_InterpolatePair };

extern TAverageBlockProc* AverageBlock;
extern TInterpolatePairProc* InterpolatePair;

// The implementations, for the comparison tests and the benchmarks.
TColor32 AverageBlock_Pas(Integer Width, Integer Height, const TColor32* Src, Integer RowStride);
TColor32 AverageBlock_SSE2(Integer Width, Integer Height, const TColor32* Src, Integer RowStride);
TColor32 InterpolatePair_Pas(Integer WX, Integer WY, const TColor32* C11, const TColor32* C21);
// The arithmetic of the processor-specific forms, written portably.
TColor32 InterpolatePair_MMX(Integer WX, Integer WY, const TColor32* C11, const TColor32* C21);
TColor32 InterpolatePair_SSE2(Integer WX, Integer WY, const TColor32* C11, const TColor32* C21);

// Per channel (blue, green, red, alpha) sums of Count pixels to the block
// average of AverageBlock.
TColor32 AverageOfSums(const UInt64 Sum[4], Int64 Count);
