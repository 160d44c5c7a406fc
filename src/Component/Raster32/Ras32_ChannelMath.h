// Ras32_ChannelMath: the integer helpers of colour channel arithmetic:
// clamping to a byte, the largest and smallest of three, and the divisions
// by 255, 256 and 512 the blends use.
#pragma once

#include "framework/runtime/System.h"

inline Integer ClampByte(Integer Value) { return Value > 255 ? 255 : (Value < 0 ? 0 : Value); }
inline Integer MaxOf3(Integer A, Integer B, Integer C)
{
    Integer M = A > B ? A : B;
    return M > C ? M : C;
}
inline Integer MinOf3(Integer A, Integer B, Integer C)
{
    Integer M = A < B ? A : B;
    return M < C ? M : C;
}
// Value / 255, exact for every product of two bytes: (Value * 0x8081) shr 23.
inline Integer DivBy255(Cardinal Value)
{
    return static_cast<Integer>((static_cast<UInt64>(Value) * 0x8081u) >> 23);
}
// Division by 256 or 512 truncated toward zero.
inline Integer DivTrunc256(Integer Value) { return (Value < 0 ? Value + 255 : Value) >> 8; }
inline Integer DivTrunc512(Integer Value) { return (Value < 0 ? Value + 511 : Value) >> 9; }
