// Ras32_BlendModeRow: the shapes of a blend mode's routines, shared by the
// modes and their processor-specific row forms.
#pragma once

#include "Component/Raster32/Ras32_Types.h"

constexpr Integer BlendModeCount = 28;

using TBlendModeProc = void(TColor32 F, TColor32& B, Cardinal M);
// Src[i] over Dst[i] by one mode; Count <= 0 does nothing.
using TBlendModeRow = void(const TColor32* Src, TColor32* Dst, Integer Count, Cardinal M);
