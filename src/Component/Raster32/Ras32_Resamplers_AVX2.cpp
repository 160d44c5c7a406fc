// AVX2 forms of the kernel stretch's passes, bit for bit the results of the
// portable ones. Vertical: eight pixels a step, their sums kept in registers
// over every tap (no pass over the row buffer per tap). Horizontal: two
// destination pixels a step, with one 32-bit multiply per channel. Everything after the
// pragma is compiled for AVX2 only; the stretch calls it only on a processor
// (and system) that has it.
#include "Component/Raster32/Ras32_Resamplers_Variants.h"

#if defined(LM_RAS32_RESAMPLERS_SSE2)

#include <algorithm>
#include <vector>

#include "Component/Raster32/Ras32_TargetAVX2.h"

LM_BEGIN_AVX2

void KernelVerticalPass_AVX2(const TCustomBitmap32* Src, const TCluster& Cluster, Integer XLo, Integer Count,
                             TBufferEntry* Buffer)
{
    // pmaddwd takes 16-bit weights; a kernel with larger ones goes the portable way.
    for (const TPointRec& Tap : Cluster)
        if (Tap.Weight < -32768 || Tap.Weight > 32767) {
            KernelVerticalPass_Pas(Src, Cluster, XLo, Count, Buffer);
            return;
        }
    // Taps two at a time: the bytes of both rows interleaved, so that one
    // multiply-add gives w0 p0 + w1 p1 for each channel of a pixel.
    struct TPair {
        const TColor32* Row0;
        const TColor32* Row1;
        int Weights;
    };
    std::vector<TPair> Pairs;
    Pairs.reserve((Cluster.size() + 1) / 2);
    for (size_t t = 0; t < Cluster.size(); t += 2) {
        const bool Pair = t + 1 < Cluster.size();
        const Integer W1 = Pair ? Cluster[t + 1].Weight : 0;
        const TColor32* Row0 = Src->GetPixelPtr(XLo, Cluster[t].Pos);
        Pairs.push_back({Row0, Pair ? Src->GetPixelPtr(XLo, Cluster[t + 1].Pos) : Row0,
                         static_cast<int>((static_cast<Cardinal>(W1) << 16) |
                                          (static_cast<Cardinal>(Cluster[t].Weight) & 0xFFFF))});
    }
    const __m256i Zero = _mm256_setzero_si256();
    Integer x = 0;
    for (; x + 8 <= Count; x += 8) {
        // Within each 128-bit half: S0 pixels 0 and 4, S1 1 and 5, S2 2 and 6, S3 3 and 7.
        __m256i S0 = Zero, S1 = Zero, S2 = Zero, S3 = Zero;
        for (const TPair& P : Pairs) {
            const __m256i W = _mm256_set1_epi32(P.Weights);
            const __m256i A = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P.Row0 + x));
            const __m256i B = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P.Row1 + x));
            const __m256i Lo = _mm256_unpacklo_epi8(A, B), Hi = _mm256_unpackhi_epi8(A, B);
            S0 = _mm256_add_epi32(S0, _mm256_madd_epi16(_mm256_unpacklo_epi8(Lo, Zero), W));
            S1 = _mm256_add_epi32(S1, _mm256_madd_epi16(_mm256_unpackhi_epi8(Lo, Zero), W));
            S2 = _mm256_add_epi32(S2, _mm256_madd_epi16(_mm256_unpacklo_epi8(Hi, Zero), W));
            S3 = _mm256_add_epi32(S3, _mm256_madd_epi16(_mm256_unpackhi_epi8(Hi, Zero), W));
        }
        __m256i* Out = reinterpret_cast<__m256i*>(Buffer + x);
        _mm256_storeu_si256(Out, _mm256_permute2x128_si256(S0, S1, 0x20));
        _mm256_storeu_si256(Out + 1, _mm256_permute2x128_si256(S2, S3, 0x20));
        _mm256_storeu_si256(Out + 2, _mm256_permute2x128_si256(S0, S1, 0x31));
        _mm256_storeu_si256(Out + 3, _mm256_permute2x128_si256(S2, S3, 0x31));
    }
    const __m128i Zero128 = _mm_setzero_si128();
    for (; x < Count; ++x) {
        __m128i Sum = Zero128;
        for (const TPair& P : Pairs) {
            const __m128i A = _mm_cvtsi32_si128(static_cast<int>(P.Row0[x]));
            const __m128i B = _mm_cvtsi32_si128(static_cast<int>(P.Row1[x]));
            Sum = _mm_add_epi32(
                Sum, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(A, B), Zero128), _mm_set1_epi32(P.Weights)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Buffer + x), Sum);
    }
}

namespace {

// Sum's four channels limited to 0 .. 0xFF0000 and shifted to bytes, in the
// low 32 bits.
inline __m128i ToBytes(__m128i Sum)
{
    Sum = _mm_min_epi32(_mm_max_epi32(Sum, _mm_setzero_si128()), _mm_set1_epi32(0xFF0000));
    Sum = _mm_srli_epi32(Sum, 16);
    Sum = _mm_packs_epi32(Sum, Sum);
    return _mm_packus_epi16(Sum, Sum);
}

inline __m128i Tap(const __m128i* In, const TPointRec& T, Integer XLo)
{
    return _mm_mullo_epi32(_mm_loadu_si128(In + (T.Pos - XLo)), _mm_set1_epi32(T.Weight));
}

}  // namespace

void KernelHorizontalPass_AVX2(const TBufferEntry* Buffer, Integer XLo, const TMappingTable& Map, TColor32* Colors)
{
    const __m128i* In = reinterpret_cast<const __m128i*>(Buffer);
    size_t k = 0;
    for (; k + 2 <= Map.size(); k += 2) {
        const TCluster& A = Map[k];
        const TCluster& B = Map[k + 1];
        const size_t Common = std::min(A.size(), B.size());
        // Pixel k in the low half, k + 1 in the high half, over their common taps.
        __m256i Sum = _mm256_setzero_si256();
        for (size_t t = 0; t < Common; ++t) {
            const __m256i P = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(In + (A[t].Pos - XLo))),
                                                      _mm_loadu_si128(In + (B[t].Pos - XLo)), 1);
            const __m256i W = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(A[t].Weight)),
                                                      _mm_set1_epi32(B[t].Weight), 1);
            Sum = _mm256_add_epi32(Sum, _mm256_mullo_epi32(P, W));
        }
        __m128i SumA = _mm256_castsi256_si128(Sum), SumB = _mm256_extracti128_si256(Sum, 1);
        for (size_t t = Common; t < A.size(); ++t) SumA = _mm_add_epi32(SumA, Tap(In, A[t], XLo));
        for (size_t t = Common; t < B.size(); ++t) SumB = _mm_add_epi32(SumB, Tap(In, B[t], XLo));
        Colors[k] = static_cast<TColor32>(_mm_cvtsi128_si32(ToBytes(SumA)));
        Colors[k + 1] = static_cast<TColor32>(_mm_cvtsi128_si32(ToBytes(SumB)));
    }
    for (; k < Map.size(); ++k) {
        __m128i Sum = _mm_setzero_si128();
        for (const TPointRec& T : Map[k]) Sum = _mm_add_epi32(Sum, Tap(In, T, XLo));
        Colors[k] = static_cast<TColor32>(_mm_cvtsi128_si32(ToBytes(Sum)));
    }
}

LM_END_AVX2

#endif
