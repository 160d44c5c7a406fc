/*
 * Averages pixel blocks and mixes four neighbouring pixels with integer arithmetic, one 8-bit
 * channel at a time. Callers go through two function pointers that start on the portable forms, so
 * they work before registration. The block average sums first and leaves the division to a helper
 * shared with the SSE2 form, which keeps both results identical.
 */
#include "Component/Raster32/Ras32_Resamplers_Bindings.h"

#include <algorithm>

#include "Component/Raster32/Ras32_Blend.h"

TColor32 AverageBlock_Pas(Integer Width, Integer Height, const TColor32* Src, Integer RowStride)
{
    Int64 Count = static_cast<Int64>(Width) * Height;
    if (Width <= 0 || Height <= 0) return 0;
    // 64 bits wide, since a 32-bit sum could overflow beyond about 16.8 million pixels.
    UInt64 Sum[4] = {};
    for (Integer y = 0; y < Height; ++y) {
        const TColor32* Row = reinterpret_cast<const TColor32*>(reinterpret_cast<const Byte*>(Src) + Int64(y) * RowStride);
        for (Integer x = 0; x < Width; ++x) {
            TColor32 C = Row[x];
            Sum[0] += C & 0xFF;
            Sum[1] += (C >> 8) & 0xFF;
            Sum[2] += (C >> 16) & 0xFF;
            Sum[3] += C >> 24;
        }
    }
    return AverageOfSums(Sum, Count);
}

TColor32 AverageOfSums(const UInt64 Sum[4], Int64 Count)
{
    TColor32 Result = 0;
    // Count must be at least 1, as both branches divide by it; AverageBlock_Pas returns early for
    // empty blocks.
    if (Count <= (Int64(1) << 24)) {
        // The reciprocal in 24 fraction bits, rounded down: a block whose size
        // is not a power of two may come out one below the floor of the mean.
        UInt64 Q = (UInt64(1) << 24) / static_cast<UInt64>(Count);
        // Three pixels of 255: Q = 5592405, 765 * Q = 4278189825, shifted to 254.
        for (int c = 0; c < 4; ++c) Result |= static_cast<TColor32>(((Sum[c] * Q) >> 24) & 0xFF) << (8 * c);
    } else {
        // The reciprocal would be 0: the exact floor of the mean instead.
        for (int c = 0; c < 4; ++c)
            Result |= static_cast<TColor32>((Sum[c] / static_cast<UInt64>(Count)) & 0xFF) << (8 * c);
    }
    return Result;
}

TColor32 InterpolatePair_Pas(Integer WX, Integer WY, const TColor32* C11, const TColor32* C21)
{
    // A weight of 256 becomes 255 here, while InterpolatePair_MMX takes it whole.
    Cardinal X = static_cast<Cardinal>(std::min(WX, 255)), Y = static_cast<Cardinal>(std::min(WY, 255));
    TColor32 Top = CombinePixel(C11[0], C11[1], X);
    TColor32 Bottom = CombinePixel(C21[0], C21[1], X);
    return CombinePixel(Top, Bottom, Y);
}

TColor32 InterpolatePair_MMX(Integer WX, Integer WY, const TColor32* C11, const TColor32* C21)
{
    Cardinal X = static_cast<Cardinal>(WX), Y = static_cast<Cardinal>(WY);
    TColor32 Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        // Weight 256 returns the left channel exactly; 128 between 255 and 0 gives 32640 >> 8 =
        // 127.
        Cardinal Top = (((C11[0] >> Shift) & 0xFF) * X + ((C11[1] >> Shift) & 0xFF) * (256 - X)) >> 8;
        Cardinal Bottom = (((C21[0] >> Shift) & 0xFF) * X + ((C21[1] >> Shift) & 0xFF) * (256 - X)) >> 8;
        Result |= ((Top * Y + Bottom * (256 - Y)) >> 8) << Shift;
    }
    return Result;
}

TAverageBlockProc* AverageBlock = AverageBlock_Pas;
TInterpolatePairProc* InterpolatePair = InterpolatePair_Pas;
