// The variants behind "Ras32_Filters bindings", for the registration, the
// comparison tests and the benchmarks. FiltersPas is the reference.
#pragma once

#include "Component/Raster32/Ras32_Types.h"

// Declares one set of six row routines once per namespace, so each variant has the same signatures
// and can be bound or compared in place of another. The set is written once as a macro, which is
// undefined at the end of the header.
#define LM_RAS32_FILTERS_DECLARE_ROWS                                                 \
    void AndRowInPlace(TColor32* Dst, TColor32 Mask, Integer Count);                  \
    void OrRowInPlace(TColor32* Dst, TColor32 Mask, Integer Count);                   \
    void XorRowInPlace(TColor32* Dst, TColor32 Mask, Integer Count);                  \
    void AndRow(const TColor32* Src, TColor32* Dst, Integer Count, TColor32 Mask);    \
    void OrRow(const TColor32* Src, TColor32* Dst, Integer Count, TColor32 Mask);     \
    void XorRow(const TColor32* Src, TColor32* Dst, Integer Count, TColor32 Mask);

namespace FiltersPas {
LM_RAS32_FILTERS_DECLARE_ROWS
}

#if defined(__SSE2__)
// Defined together with the two SIMD namespaces, so other code can test one macro before naming
// either.
#define LM_RAS32_FILTERS_SSE2 1
namespace FiltersSSE2 {
LM_RAS32_FILTERS_DECLARE_ROWS
}
namespace FiltersAVX2 {
LM_RAS32_FILTERS_DECLARE_ROWS
}
#endif

#undef LM_RAS32_FILTERS_DECLARE_ROWS
