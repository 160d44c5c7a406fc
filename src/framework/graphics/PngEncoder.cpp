#include "framework/graphics/PngEncoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <libdeflate.h>

#include "framework/runtime/SysUtils.h"

namespace {

// Raw bytes a slice aims at: small enough for every processor to get several,
// large enough that the restart of the matches at its start costs little.
constexpr size_t SliceBytes = size_t(2) << 20;

uint8_t Paeth(uint8_t A, uint8_t B, uint8_t C)
{
    const int P = int(A) + B - C, PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
    return PA <= PB && PA <= PC ? A : PB <= PC ? B : C;
}

// The filtered row of each of the five filters, and the one to keep: the
// smallest sum of the bytes taken as signed differences.
class TRowFilter {
public:
    TRowFilter(size_t RowBytes, Integer Bpp) : FBytes(RowBytes), FBpp(Bpp), FTrial(5 * RowBytes) {}

    // Writes the filter type and the filtered row to Out (1 + RowBytes bytes).
    void Filter(const uint8_t* Raw, const uint8_t* Prior, uint8_t* Out)
    {
        const size_t N = FBytes, B = static_cast<size_t>(FBpp);
        uint8_t* T[5];
        for (int F = 0; F < 5; ++F) T[F] = FTrial.data() + F * N;
        for (size_t I = 0; I < B; ++I) {
            T[0][I] = Raw[I];
            T[1][I] = Raw[I];
            T[2][I] = static_cast<uint8_t>(Raw[I] - Prior[I]);
            T[3][I] = static_cast<uint8_t>(Raw[I] - (Prior[I] >> 1));
            T[4][I] = static_cast<uint8_t>(Raw[I] - Prior[I]);  // Paeth(0, up, 0) is up
        }
        uint64_t Sums[5] = {};
        for (size_t I = 0; I < B; ++I)
            for (int F = 0; F < 5; ++F) Sums[F] += Magnitude(T[F][I]);
        size_t I = B;
#if defined(__SSE2__)
        // Sixteen bytes at a time; the sums are the same as one by one.
        I = FilterSse2(Raw, Prior, B, N, T, Sums);
#endif
        for (; I < N; ++I) {
            T[0][I] = Raw[I];
            T[1][I] = static_cast<uint8_t>(Raw[I] - Raw[I - B]);
            T[2][I] = static_cast<uint8_t>(Raw[I] - Prior[I]);
            T[3][I] = static_cast<uint8_t>(Raw[I] - ((Raw[I - B] + Prior[I]) >> 1));
            T[4][I] = static_cast<uint8_t>(Raw[I] - Paeth(Raw[I - B], Prior[I], Prior[I - B]));
            for (int F = 0; F < 5; ++F) Sums[F] += Magnitude(T[F][I]);
        }
        int Best = 0;
        uint64_t BestSum = UINT64_MAX;
        for (int F = 0; F < 5; ++F) {
            const uint64_t Sum = Sums[F];
            if (Sum < BestSum) {
                BestSum = Sum;
                Best = F;
            }
        }
        Out[0] = static_cast<uint8_t>(Best);
        std::memcpy(Out + 1, T[Best], N);
    }

private:
    // The byte taken as a signed difference, without its sign.
    static uint64_t Magnitude(uint8_t V) { return static_cast<uint64_t>(std::abs(static_cast<int8_t>(V))); }

#if defined(__SSE2__)
    // The five filters of bytes From .. up to N in steps of sixteen, each
    // into its row of T and its sum; returns where the steps stopped.
    static size_t FilterSse2(const uint8_t* Raw, const uint8_t* Prior, size_t From, size_t N, uint8_t* const* T,
                             uint64_t* Sums)
    {
        const __m128i Zero = _mm_setzero_si128(), One = _mm_set1_epi8(1);
        __m128i Acc[5] = {Zero, Zero, Zero, Zero, Zero};
        const auto Abs16 = [&](__m128i V) { return _mm_max_epi16(V, _mm_sub_epi16(Zero, V)); };
        // Paeth on sixteen-bit lanes: a left, b up, c up-left.
        const auto Paeth16 = [&](__m128i A, __m128i B, __m128i C) {
            const __m128i PA = Abs16(_mm_sub_epi16(B, C)), PB = Abs16(_mm_sub_epi16(A, C)),
                          PC = Abs16(_mm_sub_epi16(_mm_add_epi16(A, B), _mm_add_epi16(C, C)));
            const __m128i NotA = _mm_or_si128(_mm_cmpgt_epi16(PA, PB), _mm_cmpgt_epi16(PA, PC));
            const __m128i NotB = _mm_cmpgt_epi16(PB, PC);
            const __m128i BC = _mm_or_si128(_mm_andnot_si128(NotB, B), _mm_and_si128(NotB, C));
            return _mm_or_si128(_mm_andnot_si128(NotA, A), _mm_and_si128(NotA, BC));
        };
        const auto Load = [](const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); };
        size_t I = From;
        for (; I + 16 <= N; I += 16) {
            const __m128i X = Load(Raw + I), A = Load(Raw + I - From), B = Load(Prior + I),
                          C = Load(Prior + I - From);
            const __m128i Floor = _mm_sub_epi8(_mm_avg_epu8(A, B), _mm_and_si128(_mm_xor_si128(A, B), One));
            const __m128i Predicted = _mm_packus_epi16(
                Paeth16(_mm_unpacklo_epi8(A, Zero), _mm_unpacklo_epi8(B, Zero), _mm_unpacklo_epi8(C, Zero)),
                Paeth16(_mm_unpackhi_epi8(A, Zero), _mm_unpackhi_epi8(B, Zero), _mm_unpackhi_epi8(C, Zero)));
            const __m128i F[5] = {X, _mm_sub_epi8(X, A), _mm_sub_epi8(X, B), _mm_sub_epi8(X, Floor),
                                  _mm_sub_epi8(X, Predicted)};
            for (int K = 0; K < 5; ++K) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(T[K] + I), F[K]);
                // |signed byte| as an unsigned byte: the smaller of v and -v.
                const __m128i Magnitudes = _mm_min_epu8(F[K], _mm_sub_epi8(Zero, F[K]));
                Acc[K] = _mm_add_epi64(Acc[K], _mm_sad_epu8(Magnitudes, Zero));
            }
        }
        for (int K = 0; K < 5; ++K) {
            uint64_t Halves[2];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Halves), Acc[K]);
            Sums[K] += Halves[0] + Halves[1];
        }
        return I;
    }
#endif

    size_t FBytes;
    Integer FBpp;
    std::vector<uint8_t> FTrial;
};

// The Adler-32 of A's data followed by B's data of LengthB bytes.
uint32_t CombineAdler32(uint32_t AdlerA, uint32_t AdlerB, uint64_t LengthB)
{
    constexpr uint64_t Base = 65521;
    const uint64_t Rem = LengthB % Base;
    uint64_t Sum1 = AdlerA & 0xFFFF;
    uint64_t Sum2 = (Rem * Sum1) % Base;
    Sum1 += (AdlerB & 0xFFFF) + Base - 1;
    Sum2 += (AdlerA >> 16) + (AdlerB >> 16) + Base - Rem;
    Sum1 %= Base;
    Sum2 %= Base;
    return static_cast<uint32_t>(Sum2 << 16 | Sum1);
}

// The block structure of a raw deflate stream, walked without producing its
// output: only the code lengths and the symbols are read, which costs a small
// part of inflating it. Data must be followed by 8 readable bytes (any value).
class TBlockWalker {
public:
    TBlockWalker(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

    // The bit positions of the final block's header and of the end of the
    // final block.
    void Walk(uint64_t& FinalHeader, uint64_t& End)
    {
        for (;;) {
            const uint64_t Header = FPos;
            const bool Final = Take(1) != 0;
            switch (Take(2)) {
            case 0: Stored(); break;
            case 1: FixedCodes(); Symbols(); break;
            case 2: DynamicCodes(); Symbols(); break;
            default: Fail();
            }
            if (Final) {
                FinalHeader = Header;
                End = FPos;
                return;
            }
        }
    }

private:
    // A code's table, indexed by its next Bits bits: the symbol << 4 | its length (0: no code).
    struct TCode {
        std::vector<uint16_t> Table;
        int Bits = 0;
    };

    [[noreturn]] static void Fail() { throw Exception(u"The compressed data could not be joined"); }

    uint32_t Peek(int N)
    {
        if (FPos > uint64_t(FSize) * 8) Fail();
        uint64_t W;
        std::memcpy(&W, FData + (FPos >> 3), 8);
        return static_cast<uint32_t>((W >> (FPos & 7)) & ((uint64_t(1) << N) - 1));
    }
    uint32_t Take(int N)
    {
        const uint32_t V = Peek(N);
        FPos += static_cast<uint64_t>(N);
        return V;
    }
    uint32_t Decode(const TCode& C)
    {
        const uint16_t E = C.Table[Peek(C.Bits)];
        if ((E & 15) == 0) Fail();
        FPos += E & 15;
        return E >> 4;
    }

    // The canonical code of the lengths (RFC 1951, 3.2.2), by reversed codes.
    static void Build(const uint8_t* Lengths, int Count, TCode& C)
    {
        int PerLength[16] = {};
        for (int S = 0; S < Count; ++S) ++PerLength[Lengths[S]];
        PerLength[0] = 0;
        C.Bits = 1;
        for (int L = 1; L < 16; ++L)
            if (PerLength[L]) C.Bits = L;
        C.Table.assign(size_t(1) << C.Bits, 0);
        int Next[16] = {}, Code = 0;
        for (int L = 1; L < 16; ++L) {
            Code = (Code + PerLength[L - 1]) << 1;
            Next[L] = Code;
        }
        for (int S = 0; S < Count; ++S) {
            const int L = Lengths[S];
            if (L == 0) continue;
            const int Value = Next[L]++;
            if (Value >= (1 << L)) Fail();  // more codes than the lengths allow
            int Reversed = 0;
            for (int K = 0; K < L; ++K) Reversed |= ((Value >> K) & 1) << (L - 1 - K);
            for (size_t At = size_t(Reversed); At < C.Table.size(); At += size_t(1) << L)
                C.Table[At] = static_cast<uint16_t>(S << 4 | L);
        }
    }

    void Stored()
    {
        FPos = (FPos + 7) & ~uint64_t(7);
        const uint32_t Length = Take(16), Check = Take(16);
        if ((Length ^ Check) != 0xFFFF) Fail();
        FPos += uint64_t(Length) * 8;
    }

    void FixedCodes()
    {
        uint8_t L[288 + 30];
        std::fill(L, L + 144, uint8_t(8));
        std::fill(L + 144, L + 256, uint8_t(9));
        std::fill(L + 256, L + 280, uint8_t(7));
        std::fill(L + 280, L + 288, uint8_t(8));
        std::fill(L + 288, L + 318, uint8_t(5));
        Build(L, 288, FLiteral);
        Build(L + 288, 30, FDistance);
    }

    void DynamicCodes()
    {
        const int Literals = static_cast<int>(Take(5)) + 257, Distances = static_cast<int>(Take(5)) + 1,
                  LengthCodes = static_cast<int>(Take(4)) + 4;
        static const uint8_t Order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        uint8_t CodeLengths[19] = {};
        for (int I = 0; I < LengthCodes; ++I) CodeLengths[Order[I]] = static_cast<uint8_t>(Take(3));
        TCode LengthCode;
        Build(CodeLengths, 19, LengthCode);
        uint8_t L[288 + 32] = {};
        for (int I = 0; I < Literals + Distances;) {
            const uint32_t S = Decode(LengthCode);
            if (S < 16) {
                L[I++] = static_cast<uint8_t>(S);
                continue;
            }
            if (S == 16 && I == 0) Fail();
            const uint8_t Value = S == 16 ? L[I - 1] : 0;
            const int Repeat = S == 16 ? 3 + static_cast<int>(Take(2)) : S == 17 ? 3 + static_cast<int>(Take(3))
                                                                               : 11 + static_cast<int>(Take(7));
            if (I + Repeat > Literals + Distances) Fail();
            std::fill(L + I, L + I + Repeat, Value);
            I += Repeat;
        }
        Build(L, Literals, FLiteral);
        Build(L + Literals, Distances, FDistance);
    }

    // The symbols of a block up to its end code.
    void Symbols()
    {
        static const uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            const uint32_t S = Decode(FLiteral);
            if (S < 256) continue;
            if (S == 256) return;
            if (S > 285) Fail();
            FPos += LengthExtra[S - 257];
            const uint32_t D = Decode(FDistance);
            if (D > 29) Fail();
            FPos += DistanceExtra[D];
        }
    }

    const uint8_t* FData;
    size_t FSize;
    uint64_t FPos = 0;
    TCode FLiteral, FDistance;
};

// The raw deflate stream Made bytes long at the start of Buffer (which has 8
// bytes to spare behind them), made to continue into Out: the final flag of
// its last block is cleared and an empty stored block brings it to a byte
// boundary, so that the next slice's blocks can follow.
void TakeJoinable(std::vector<uint8_t>& Buffer, size_t Made, std::vector<uint8_t>& Out)
{
    std::fill(Buffer.begin() + static_cast<ptrdiff_t>(Made), Buffer.begin() + static_cast<ptrdiff_t>(Made) + 8, 0);
    uint64_t LastHeader = 0, End = 0;
    TBlockWalker(Buffer.data(), Made).Walk(LastHeader, End);
    const size_t Used = static_cast<size_t>((End + 7) / 8);
    if (Used > Made) throw Exception(u"The compressed data could not be joined");
    const int Unused = static_cast<int>(uint64_t(Used) * 8 - End);
    Out.reserve(Used + 5);
    Out.assign(Buffer.begin(), Buffer.begin() + static_cast<ptrdiff_t>(Used));
    // The end of the final block: its unused bits are cleared, the flag too.
    if (Unused) Out.back() &= static_cast<uint8_t>(0xFF >> Unused);
    Out[LastHeader / 8] &= static_cast<uint8_t>(~(1u << (LastHeader % 8)));
    // Type 00, not final: three zero bits, then LEN 0 and NLEN 0xFFFF.
    if (Unused < 3) Out.push_back(0);
    for (uint8_t Byte : {0x00, 0x00, 0xFF, 0xFF}) Out.push_back(Byte);
}

// Runs Work once on each of Threads threads (the caller's among them; 0 or
// less: one a processor, never more than Count). Work takes slice numbers
// through its argument, Take(I), which is false once all Count are taken or a
// thread has failed; the first failure is raised again when all have ended.
template <class TWork>
void RunOnThreads(Integer Threads, size_t Count, const TWork& Work)
{
    if (Threads <= 0) Threads = static_cast<Integer>(std::max(1u, std::thread::hardware_concurrency()));
    Threads = std::min<Integer>(Threads, static_cast<Integer>(Count));
    std::atomic<size_t> Next{0};
    std::atomic<bool> Failed{false};
    auto Take = [&](size_t& I) { return !Failed && (I = Next++) < Count; };
    auto Run = [&](std::exception_ptr& Error) {
        try {
            Work(Take);
        } catch (...) {
            Error = std::current_exception();
            Failed = true;
        }
    };
    std::vector<std::exception_ptr> Errors(static_cast<size_t>(Threads));
    std::vector<std::thread> Pool;
    for (Integer T = 1; T < Threads; ++T) Pool.emplace_back(Run, std::ref(Errors[static_cast<size_t>(T)]));
    Run(Errors[0]);
    for (std::thread& T : Pool) T.join();
    for (std::exception_ptr& E : Errors)
        if (E) std::rethrow_exception(E);
}

struct TSlice {
    Integer Top = 0, Bottom = 0;  // rows Top .. Bottom - 1
    std::vector<uint8_t> Deflated;
    uint32_t Adler = 1;
    uint64_t RawSize = 0;
};

struct TFreeCompressor {
    void operator()(libdeflate_compressor* C) const { libdeflate_free_compressor(C); }
};
using TCompressor = std::unique_ptr<libdeflate_compressor, TFreeCompressor>;

// One thread's compressor and buffers, reused from slice to slice: fresh
// memory costs a fault a page, which on some systems is most of the time.
struct TWorker {
    TCompressor Compressor;
    std::vector<uint8_t> Prior, Raw, Filtered, Deflated;
    std::unique_ptr<TRowFilter> Filter;

    TWorker(Integer Level, size_t RowBytes, Integer Bpp)
        : Compressor(libdeflate_alloc_compressor(Level)), Prior(RowBytes), Raw(RowBytes),
          Filter(std::make_unique<TRowFilter>(RowBytes, Bpp))
    {
        if (!Compressor) throw std::bad_alloc();
    }

    void Encode(TSlice& S, bool Last, size_t RowBytes, const TPngRowReader& Row)
    {
        const size_t Rows = static_cast<size_t>(S.Bottom - S.Top), Size = Rows * (RowBytes + 1);
        if (Filtered.size() < Size) Filtered.resize(Size);
        if (S.Top > 0)
            Row(S.Top - 1, Prior.data());
        else
            std::fill(Prior.begin(), Prior.end(), uint8_t(0));
        for (size_t I = 0; I < Rows; ++I) {
            Row(S.Top + static_cast<Integer>(I), Raw.data());
            Filter->Filter(Raw.data(), Prior.data(), Filtered.data() + I * (RowBytes + 1));
            std::swap(Raw, Prior);
        }
        S.RawSize = Size;
        S.Adler = libdeflate_adler32(1, Filtered.data(), Size);
        const size_t Bound = libdeflate_deflate_compress_bound(Compressor.get(), Size) + 8;
        if (Deflated.size() < Bound) Deflated.resize(Bound);
        const size_t Made =
            libdeflate_deflate_compress(Compressor.get(), Filtered.data(), Size, Deflated.data(), Deflated.size() - 8);
        if (Made == 0) throw Exception(u"The PNG image data could not be compressed");
        if (Last)
            S.Deflated.assign(Deflated.begin(), Deflated.begin() + static_cast<ptrdiff_t>(Made));
        else
            TakeJoinable(Deflated, Made, S.Deflated);
    }
};

// Chunks are built in one small buffer and handed to the sink whole.
class TChunkWriter {
public:
    explicit TChunkWriter(const TPngSink& Sink) : FSink(Sink) {}
    void Put(const char* Type, const std::vector<const std::vector<uint8_t>*>& Parts)
    {
        size_t Size = 0;
        for (const auto* P : Parts) Size += P->size();
        uint32_t Crc = libdeflate_crc32(0, Type, 4);
        for (const auto* P : Parts)  // a null buffer would restart the CRC
            if (!P->empty()) Crc = libdeflate_crc32(Crc, P->data(), P->size());
        uint8_t Head[8];
        Be32(Head, static_cast<uint32_t>(Size));
        std::memcpy(Head + 4, Type, 4);
        FSink(Head, 8);
        for (const auto* P : Parts)
            if (!P->empty()) FSink(P->data(), P->size());
        uint8_t Tail[4];
        Be32(Tail, Crc);
        FSink(Tail, 4);
    }
    static void Be32(uint8_t* P, uint32_t V)
    {
        for (int K = 0; K < 4; ++K) P[K] = static_cast<uint8_t>(V >> (24 - 8 * K));
    }

private:
    const TPngSink& FSink;
};

}  // namespace

void EncodePng(Integer Width, Integer Height, bool Alpha, const TPngRowReader& Row, const TPngSink& Sink, Integer Level,
               Integer Threads)
{
    if (Width <= 0 || Height <= 0) throw Exception(u"Invalid PNG picture size");
    Level = std::clamp(Level, PngFastestLevel, PngMaxLevel);
    const Integer Bpp = Alpha ? 4 : 3;
    const size_t RowBytes = static_cast<size_t>(Width) * Bpp;
    try {
        const Integer RowsPerSlice =
            static_cast<Integer>(std::clamp<size_t>(SliceBytes / (RowBytes + 1), 1, static_cast<size_t>(Height)));
        std::vector<TSlice> Slices(static_cast<size_t>((Height + RowsPerSlice - 1) / RowsPerSlice));
        for (size_t I = 0; I < Slices.size(); ++I) {
            Slices[I].Top = static_cast<Integer>(I) * RowsPerSlice;
            Slices[I].Bottom = std::min(Height, Slices[I].Top + RowsPerSlice);
        }

        RunOnThreads(Threads, Slices.size(), [&](auto& Take) {
            TWorker Worker(Level, RowBytes, Bpp);
            for (size_t I; Take(I);) Worker.Encode(Slices[I], I + 1 == Slices.size(), RowBytes, Row);
        });

        static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Sink(Signature, 8);
        TChunkWriter Chunks(Sink);
        std::vector<uint8_t> Header(13, 0);
        TChunkWriter::Be32(&Header[0], static_cast<uint32_t>(Width));
        TChunkWriter::Be32(&Header[4], static_cast<uint32_t>(Height));
        Header[8] = 8;              // bits a sample
        Header[9] = Alpha ? 6 : 2;  // colour type; compression, filter and interlace 0
        Chunks.Put("IHDR", {&Header});

        // One IDAT a slice: the zlib header goes before the first, the
        // checksum of all the filtered rows after the last.
        uint32_t Adler = 1;
        const std::vector<uint8_t> None;
        for (size_t I = 0; I < Slices.size(); ++I) {
            TSlice& S = Slices[I];
            std::vector<uint8_t> Before, After;
            if (I == 0) Before = {0x78, static_cast<uint8_t>(Level < 2 ? 0x01 : Level < 6 ? 0x5E : Level == 6 ? 0x9C : 0xDA)};
            Adler = I == 0 ? S.Adler : CombineAdler32(Adler, S.Adler, S.RawSize);
            if (I + 1 == Slices.size()) {
                After.resize(4);
                TChunkWriter::Be32(After.data(), Adler);
            }
            Chunks.Put("IDAT", {&Before, &S.Deflated, &After});
            std::vector<uint8_t>().swap(S.Deflated);
        }
        Chunks.Put("IEND", {&None});
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(u"Out of memory while writing the PNG image");
    }
}

std::vector<uint8_t> EncodePng(Integer Width, Integer Height, bool Alpha, const TPngRowReader& Row, Integer Level,
                               Integer Threads)
{
    std::vector<uint8_t> Out;
    EncodePng(
        Width, Height, Alpha, Row, [&Out](const uint8_t* Data, size_t Size) { Out.insert(Out.end(), Data, Data + Size); },
        Level, Threads);
    return Out;
}

void DeflateZlib(size_t Size, const TDeflateReader& Read, const TPngSink& Sink, Integer Level, Integer Threads)
{
    Level = std::clamp(Level, PngFastestLevel, PngMaxLevel);
    try {
        const size_t Count = std::max<size_t>((Size + SliceBytes - 1) / SliceBytes, 1);
        std::vector<TSlice> Slices(Count);
        RunOnThreads(Threads, Count, [&](auto& Take) {
            TCompressor Compressor(libdeflate_alloc_compressor(Level));
            if (!Compressor) throw std::bad_alloc();
            std::vector<uint8_t> In, Out;
            for (size_t I; Take(I);) {
                const size_t From = I * SliceBytes, N = std::min(SliceBytes, Size - std::min(Size, From));
                In.resize(N);
                if (N) Read(From, N, In.data());
                Out.resize(libdeflate_deflate_compress_bound(Compressor.get(), N) + 8);
                const size_t Made =
                    libdeflate_deflate_compress(Compressor.get(), In.data(), N, Out.data(), Out.size() - 8);
                if (Made == 0) throw Exception(u"The data could not be compressed");
                TSlice& S = Slices[I];
                if (I + 1 < Count)
                    TakeJoinable(Out, Made, S.Deflated);
                else
                    S.Deflated.assign(Out.begin(), Out.begin() + static_cast<ptrdiff_t>(Made));
                S.Adler = libdeflate_adler32(1, In.data(), N);
                S.RawSize = N;
            }
        });
        const uint8_t Head[2] = {0x78,
                                 static_cast<uint8_t>(Level < 2 ? 0x01 : Level < 6 ? 0x5E : Level == 6 ? 0x9C : 0xDA)};
        Sink(Head, 2);
        uint32_t Adler = 1;
        for (size_t I = 0; I < Count; ++I) {
            Adler = I == 0 ? Slices[I].Adler : CombineAdler32(Adler, Slices[I].Adler, Slices[I].RawSize);
            if (!Slices[I].Deflated.empty()) Sink(Slices[I].Deflated.data(), Slices[I].Deflated.size());
            std::vector<uint8_t>().swap(Slices[I].Deflated);
        }
        uint8_t Tail[4];
        TChunkWriter::Be32(Tail, Adler);
        Sink(Tail, 4);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(u"Out of memory while compressing");
    }
}

std::vector<uint8_t> DeflateZlib(size_t Size, const TDeflateReader& Read, Integer Level, Integer Threads)
{
    std::vector<uint8_t> Z;
    DeflateZlib(
        Size, Read, [&Z](const uint8_t* Data, size_t N) { Z.insert(Z.end(), Data, Data + N); }, Level, Threads);
    return Z;
}
