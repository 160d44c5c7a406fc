/*
 * Fills and copies runs of 32-bit words, and brings coordinates into a range by clipping,
 * clamping, repeating or mirroring. Fills go through the FillDwords pointer, which starts at a
 * portable routine and may be rebound once RegisterLowLevelBindings has offered the candidates to
 * a registry. The wide variants cut big jobs into page-sized parts for ParallelParts, and the fill
 * still goes through that pointer. The wrap selectors return a plain function pointer, so a caller
 * can choose once per range and then call it per coordinate.
 */
#include "Component/Raster32/Ras32_LowLevel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Component/Raster32/Ras32_Bindings.h"
#include "Component/Raster32/Ras32_System.h"
#include "framework/runtime/SysUtils.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// ---------------------------------------------------------------------------
// FillDwords

void FillDwords_Pas(Cardinal* Dst, Integer Count, Cardinal Value)
{
    // From the last word down to the first.
    for (Integer i = Count - 1; i >= 0; --i) Dst[i] = Value;
}

void FillDwords_Store(Cardinal* Dst, Integer Count, Cardinal Value)
{
    if (Count > 0) std::fill_n(Dst, Count, Value);
}

#if defined(__SSE2__)

// Fills of more words than this go around the caches: the stores need not
// read the lines first, and a block this size would push everything else out
// anyway.
constexpr Integer StreamingFillDwords = 4 << 20;

// Dst must lie on a 4-byte boundary, or the single stores would never reach a 16-byte one.
void FillDwords_SSE2(Cardinal* Dst, Integer Count, Cardinal Value)
{
    // Short runs leave early, which also guarantees that the at most 3 alignment stores below
    // cannot use up Count.
    if (Count < 32) {
        FillDwords_Store(Dst, Count, Value);
        return;
    }
    // Single stores up to a 16-byte boundary, then 16 bytes a step, then the tail.
    while ((reinterpret_cast<uintptr_t>(Dst) & 15) != 0) {
        *Dst++ = Value;
        --Count;
    }
    __m128i V = _mm_set1_epi32(static_cast<int>(Value));
    __m128i* P = reinterpret_cast<__m128i*>(Dst);
    Integer Blocks = Count >> 2;
    if (Count >= StreamingFillDwords) {
        for (Integer i = 0; i < Blocks; ++i) _mm_stream_si128(P + i, V);
        // Streaming stores are weakly ordered; the fence makes them visible before any store that
        // follows, such as a flag telling another thread the block is ready.
        _mm_sfence();
    } else {
        for (Integer i = 0; i < Blocks; ++i) _mm_store_si128(P + i, V);
    }
    Dst += Blocks * 4;
    FillDwords_Store(Dst, Count & 3, Value);
}

// The target attribute permits AVX2 instructions here even when the rest of the build does not
// assume them, so this may run only on a processor that has them. Registration ties it to ciAVX2
// for that reason.
__attribute__((target("avx2"))) void FillDwords_AVX2(Cardinal* Dst, Integer Count, Cardinal Value)
{
    if (Count < 64) {
        FillDwords_SSE2(Dst, Count, Value);
        return;
    }
    // Aligned 32-byte stores fault on other addresses. At most 7 words go here, so at least 57
    // remain.
    while ((reinterpret_cast<uintptr_t>(Dst) & 31) != 0) {
        *Dst++ = Value;
        --Count;
    }
    __m256i V = _mm256_set1_epi32(static_cast<int>(Value));
    __m256i* P = reinterpret_cast<__m256i*>(Dst);
    Integer Blocks = Count >> 3;
    Integer i = 0;
    if (Count >= StreamingFillDwords) {
        for (; i + 4 <= Blocks; i += 4) {
            _mm256_stream_si256(P + i, V);
            _mm256_stream_si256(P + i + 1, V);
            _mm256_stream_si256(P + i + 2, V);
            _mm256_stream_si256(P + i + 3, V);
        }
        _mm_sfence();
    }
    // i carries on from the streaming loop, which leaves fewer than 4 blocks; after a streamed
    // fill this loop does nothing and the next one finishes.
    for (; i + 4 <= Blocks; i += 4) {
        _mm256_store_si256(P + i, V);
        _mm256_store_si256(P + i + 1, V);
        _mm256_store_si256(P + i + 2, V);
        _mm256_store_si256(P + i + 3, V);
    }
    for (; i < Blocks; ++i) _mm256_store_si256(P + i, V);
    Dst += Blocks * 8;
    FillDwords_Store(Dst, Count & 7, Value);
}

#else

// Without SSE2 both names still exist, so callers of the individual routines link, but they are
// not registered.
void FillDwords_SSE2(Cardinal* Dst, Integer Count, Cardinal Value) { FillDwords_Store(Dst, Count, Value); }
void FillDwords_AVX2(Cardinal* Dst, Integer Count, Cardinal Value) { FillDwords_Store(Dst, Count, Value); }

#endif

// Bound before any dynamic initialisation runs, so a caller during start-up
// gets a correct routine; the registry below then picks the best one.
TFillDwordsProc* FillDwords = FillDwords_Store;

// ---------------------------------------------------------------------------

void MoveDwords(const Cardinal* Src, Cardinal* Dst, Integer Count)
{
    if (Src == Dst || Count <= 0) return;
    std::memmove(Dst, Src, static_cast<size_t>(Count) * sizeof(Cardinal));
}

namespace {
// Parts are whole pages long.
constexpr size_t PageDwords = 4096 / sizeof(Cardinal);
}  // namespace

void FillDwordsWide(Cardinal* Dst, Int64 Count, Cardinal Value)
{
    if (Count <= 0) return;
    ParallelParts(static_cast<size_t>(Count), static_cast<size_t>(WideDwords), PageDwords,
                  [Dst, Value](size_t From, size_t To) {
                      for (size_t I = From; I < To;) {
                          // FillDwords takes a 32-bit Integer count, so a part longer than that is
                          // fed to it in pieces of at most 2^30 words.
                          const size_t N = std::min<size_t>(To - I, 0x40000000);
                          FillDwords(Dst + I, static_cast<Integer>(N), Value);
                          I += N;
                      }
                  });
}

// Parts may run at the same time and use memcpy, so the two areas must not overlap at all, unlike
// in MoveDwords.
void MoveDwordsWide(const Cardinal* Src, Cardinal* Dst, Int64 Count)
{
    if (Src == Dst || Count <= 0) return;
    ParallelParts(static_cast<size_t>(Count), static_cast<size_t>(WideDwords), PageDwords,
                  [Src, Dst](size_t From, size_t To) {
                      std::memcpy(Dst + From, Src + From, (To - From) * sizeof(Cardinal));
                  });
}

// Stop is exclusive. With Start 0 and Stop 10, the pair 12, -3 becomes 0, 9 and gives true; 12, 15
// becomes 12, 9 and gives false. A and B are changed even when the result is false.
bool ClipSpan(Integer& A, Integer& B, Integer Start, Integer Stop)
{
    if (B < A) SwapValues(A, B);
    if (A < Start) A = Start;
    if (B >= Stop) B = Stop - 1;
    return B >= A;
}

// The wrap routines work in 64 bits so that no coordinate, however far out,
// overflows.
Integer WrapRange(Integer Value, Integer Min, Integer Max)
{
    Int64 D = static_cast<Int64>(Max) - Min + 1;
    if (D <= 0) return Min;
    // C++ remainders take the sign of the dividend, so values below Min are measured back from
    // Max. In 2..5, the value 0 gives -5 % 4 = -1, hence 4.
    if (Value < Min) return static_cast<Integer>(Max + (static_cast<Int64>(Value) - Max) % D);
    return static_cast<Integer>(Min + (static_cast<Int64>(Value) - Min) % D);
}

Integer MirrorRange(Integer Value, Integer Min, Integer Max)
{
    Int64 D = static_cast<Int64>(Max) - Min + 1;
    if (D <= 0) return Min;
    Int64 Q, R;
    if (Value < Min) {
        Int64 N = static_cast<Int64>(Value) - Max;
        Q = N / D;
        R = N % D + Max;
    } else {
        Int64 N = static_cast<Int64>(Value) - Min;
        Q = N / D;
        R = N % D + Min;
    }
    // Q counts the range lengths crossed, and an odd count means a reflected copy. In 0..3, the
    // value 4 has Q = 1 and R = 0, giving 3; -1 has Q = -1 and R = 3, giving 0. The edge
    // coordinate therefore appears twice in a row.
    return static_cast<Integer>((Q & 1) != 0 ? Min + Max - R : R);
}

Integer WrapRangePow2(Integer Value, Integer Min, Integer Max)
{
    // Mask is the length minus one. Unsigned subtraction wraps modulo 2^32, a multiple of the
    // length, so values below Min come out right without a branch.
    Cardinal Mask = static_cast<Cardinal>(Max) - static_cast<Cardinal>(Min);
    return static_cast<Integer>(static_cast<Cardinal>(Min) +
                                ((static_cast<Cardinal>(Value) - static_cast<Cardinal>(Min)) & Mask));
}

Integer MirrorRangePow2(Integer Value, Integer Min, Integer Max)
{
    Cardinal Mask = static_cast<Cardinal>(Max) - static_cast<Cardinal>(Min);
    Cardinal Offset = static_cast<Cardinal>(Value) - static_cast<Cardinal>(Min);
    Cardinal T = Offset & Mask;
    // The bit just above the mask tells odd copies from even ones. In 0..3, the value 5 has T = 1
    // and that bit set, giving 2.
    if ((Offset & (Mask + 1)) != 0) return static_cast<Integer>(static_cast<Cardinal>(Max) - T);
    return static_cast<Integer>(static_cast<Cardinal>(Min) + T);
}

Single WrapFloat(Single Value, Single Max)
{
    if (!(Max > 0)) return 0;  // no range to wrap into (and no endless loop)
    while (Value >= Max) Value -= Max;
    while (Value < 0) Value += Max;
    return Value;
}

// The remainder has the sign of Dividend: -7 by 2 gives -3 and -1. A zero divisor throws before
// Remainder is written.
Integer DivRem(Integer Dividend, Integer Divisor, Integer& Remainder)
{
    if (Divisor == 0) throw EInvalidArgument(u"Division by zero");
    // In 64 bits: the lowest Integer divided by -1 has no 32-bit quotient.
    Remainder = static_cast<Integer>(static_cast<Int64>(Dividend) % Divisor);
    return static_cast<Integer>(static_cast<Int64>(Dividend) / Divisor);
}

TWrapProcEx WrapProcFor(TWrapMode Mode)
{
    switch (Mode) {
    case wmRepeat: return WrapRange;
    case wmMirror: return MirrorRange;
    default: return ClampRange;
    }
}

TWrapProcEx OptimalWrapProcFor(TWrapMode Mode, Integer Min, Integer Max)
{
    // With Min not negative, Max - Min cannot overflow. Span is the length minus one, so it shares
    // no bits with Span + 1 exactly when the length is a power of two: 0..255 passes, 0..99 does
    // not. Clamping has no faster form here and falls through.
    if (Min >= 0 && Max >= Min) {
        Cardinal Span = static_cast<Cardinal>(Max - Min);
        if ((Span & (Span + 1)) == 0) {
            if (Mode == wmRepeat) return WrapRangePow2;
            if (Mode == wmMirror) return MirrorRangePow2;
        }
    }
    return WrapProcFor(Mode);
}

// ---------------------------------------------------------------------------
// Bindings

void RegisterLowLevelBindings()
{
    TFunctionRegistry* Registry = NewFunctionRegistry(u"Ras32_LowLevel bindings");
    // The registry receives the address of the pointer itself, so rebinding takes effect for
    // callers that go through FillDwords.
    Registry->RegisterBinding(0, &FillDwords);
    Registry->Add(0, FillDwords_Pas);
    Registry->Add(0, FillDwords_Store);
#if defined(__SSE2__)
    Registry->Add(0, FillDwords_SSE2, CpuFeature(ciSSE2));
    Registry->Add(0, FillDwords_AVX2, CpuFeature(ciAVX2));
#endif
    Registry->RebindAll();
}
