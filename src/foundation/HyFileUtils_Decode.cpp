#include "foundation/HyFileUtils_Decode.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <gif_lib.h>
#include <libdeflate.h>
#include <png.h>

#include "Component/Raster32/Ras32_MemoryBudget.h"
#include "Component/Raster32/Ras32_System.h"
#include "foundation/HyFileUtils_Gif.h"
#include "framework/graphics/BmpFormat.h"
#include "framework/graphics/PngChunkRules.h"
#include "framework/graphics/PngChunkWalk.h"
#include "framework/runtime/StreamReadAhead.h"
#include "framework/runtime/SysUtils.h"

namespace {

// Reads exactly Count bytes from Stream; false at the end of the data or on
// a read error (never raises: the callers are C libraries).
bool ReadSome(TStream* Stream, void* Buffer, size_t Count)
{
    auto* P = static_cast<uint8_t*>(Buffer);
    while (Count > 0) {
        Integer Got = 0;
        try {
            Got = Stream->Read(P, static_cast<Integer>(std::min<size_t>(Count, size_t(1) << 30)));
        } catch (const Exception&) {
            return false;
        }
        if (Got <= 0) return false;
        P += Got;
        Count -= static_cast<size_t>(Got);
    }
    return true;
}

// The Left bytes from Start (the stream's position) to its end in memory: a
// memory stream's own, else read once into Own. Null when they cannot be had.
const uint8_t* BytesToEnd(TStream* Stream, Int64 Start, Int64 Left, std::unique_ptr<uint8_t[]>& Own)
{
    if (auto* Memory = dynamic_cast<TCustomMemoryStream*>(Stream))
        return static_cast<const uint8_t*>(Memory->Memory()) + Start;
    if (Left <= 0 || Left > 0x7FFFFFFF) return nullptr;
    Own.reset(new (std::nothrow) uint8_t[static_cast<size_t>(Left)]);
    return Own && ReadSome(Stream, Own.get(), static_cast<size_t>(Left)) ? Own.get() : nullptr;
}

// ---------------------------------------------------------------------------
// PNG. libpng reports errors by longjmp: the functions that call it hold only
// C data between setjmp and the calls, and the C++ objects live in their callers.

void PngError(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp Png, png_bytep Data, size_t Length)
{
    if (!ReadSome(static_cast<TStream*>(png_get_io_ptr(Png)), Data, Length)) png_error(Png, "truncated");
}

// Owns libpng's read structures.
struct TPngReader {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    explicit TPngReader(TStream* Stream)
    {
        Png = PngChunkRules::CreateReader(nullptr, PngError, PngWarning);
        if (Png) Info = png_create_info_struct(Png);
        if (!Info) return;
        png_set_read_fn(Png, Stream, PngRead);
    }
    ~TPngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;
};

struct TPngFacts {
    png_uint_32 Width, Height;
    Integer BitDepth;
    bool HasAlpha;
    int Passes;
    uint64_t RawBytes;  // the filtered rows the compressed data must give
    // Rows of palette indexes, a byte each, mapped through Colors once read
    // (one table look-up a pixel, where libpng's expansion, order of the
    // colours and filler are three passes over the row).
    bool Indexes = false;
    TColor32 Colors[256];
};

// Deflate gives at most 1032 bytes for one compressed byte: a header that
// claims more rows than the rest of the file could hold is damaged, and is
// refused before its picture's memory is taken.
bool PngDataCanHold(TStream* Stream, const TPngFacts& Facts)
{
    const Int64 Left = Stream->Size() - Stream->Position();
    return Facts.RawBytes <= 1032 * static_cast<uint64_t>(std::max<Int64>(Left, 0)) + 1032;
}

// The header, the depth code and alpha flag of the file's pixel format, and
// the transformations that give 8-bit blue, green, red, alpha in that order
// for every colour type. With Indexes, a palette picture that is not
// interlaced gives its indexes instead (Facts.Indexes, and Facts.Colors the
// pixels libpng's expansion would give: the palette's colours, its
// transparency, opaque black past its end). False on a libpng error.
bool ReadPngHeader(png_structp Png, png_infop Info, TPngFacts& Facts, bool Indexes = false)
{
    if (setjmp(png_jmpbuf(Png))) return false;
    png_read_info(Png, Info);
    Facts.Width = png_get_image_width(Png, Info);
    Facts.Height = png_get_image_height(Png, Info);
    const int Type = png_get_color_type(Png, Info), Depth = png_get_bit_depth(Png, Info);
    const bool Key = png_get_valid(Png, Info, PNG_INFO_tRNS) != 0;
    Facts.RawBytes = (uint64_t(Facts.Width) * png_get_channels(Png, Info) * Depth + 7) / 8 * Facts.Height + Facts.Height;
    // 2-bit samples have no code of their own: the next indexed format holds them.
    const Integer Indexed = Depth == 1 ? 1 : Depth <= 4 ? 4 : 8;
    switch (Type) {
        case PNG_COLOR_TYPE_PALETTE: Facts.BitDepth = Indexed, Facts.HasAlpha = false; break;
        case PNG_COLOR_TYPE_GRAY:
            Facts.HasAlpha = Key;
            Facts.BitDepth = Key ? 32 : Depth == 16 ? 16 : Indexed;
            break;
        case PNG_COLOR_TYPE_RGB:
            Facts.HasAlpha = Key;
            Facts.BitDepth = Key || Depth == 16 ? 32 : 24;
            break;
        default: Facts.BitDepth = 32, Facts.HasAlpha = true; break;  // grey or colour with alpha
    }
    if (Indexes && Type == PNG_COLOR_TYPE_PALETTE && png_get_interlace_type(Png, Info) == PNG_INTERLACE_NONE) {
        png_colorp Palette = nullptr;
        int Count = 0;
        png_get_PLTE(Png, Info, &Palette, &Count);
        png_bytep Alphas = nullptr;
        int AlphaCount = 0;
        if (Key) png_get_tRNS(Png, Info, &Alphas, &AlphaCount, nullptr);
        std::fill_n(Facts.Colors, 256, TColor32(0xFF000000));
        for (int I = 0; Palette && I < std::min(Count, 256); ++I)
            Facts.Colors[I] = TColor32(Alphas && I < AlphaCount ? Alphas[I] : 255) << 24 |
                              TColor32(Palette[I].red) << 16 | TColor32(Palette[I].green) << 8 | Palette[I].blue;
        Facts.Indexes = true;
        if (Depth < 8) png_set_packing(Png);
        Facts.Passes = png_set_interlace_handling(Png);
        png_read_update_info(Png, Info);
        return png_get_rowbytes(Png, Info) == size_t(Facts.Width);
    }
    if (Type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
    if (Type == PNG_COLOR_TYPE_GRAY && Depth < 8) png_set_expand_gray_1_2_4_to_8(Png);
    if (Key) png_set_tRNS_to_alpha(Png);
    if (Depth == 16) png_set_scale_16(Png);
    if (!(Type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(Png);
    png_set_bgr(Png);
    if (!(Type & PNG_COLOR_MASK_ALPHA) && !Key) png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
    Facts.Passes = png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);
    return png_get_rowbytes(Png, Info) == size_t(Facts.Width) * 4;
}

// Where row Y goes, and what happens once it is there (per row: a plain
// function pointer, no exceptions).
struct TPngRows {
    png_bytep (*Target)(void* Context, png_uint_32 Y);
    void (*Done)(void* Context, png_uint_32 Y);
    void* Context;
};

bool ReadPngRows(png_structp Png, const TPngFacts& Facts, const TPngRows& Rows)
{
    if (setjmp(png_jmpbuf(Png))) return false;
    // Interlaced pictures: every pass adds its pixels to the rows in place.
    for (int Pass = 0; Pass < Facts.Passes; ++Pass)
        for (png_uint_32 Y = 0; Y < Facts.Height; ++Y) {
            png_read_row(Png, Rows.Target(Rows.Context, Y), nullptr);
            if (Rows.Done && Pass == Facts.Passes - 1) Rows.Done(Rows.Context, Y);
        }
    return true;
}

png_bytep BitmapRow(void* Context, png_uint_32 Y)
{
    return reinterpret_cast<png_bytep>(static_cast<TCustomBitmap32*>(Context)->GetRowPtr(static_cast<Integer>(Y)));
}

// A row of indexes read into the start of its bitmap row, mapped in place
// from the right (pixel X's four bytes lie at or after index X).
struct TPngIndexRows {
    TCustomBitmap32* Bitmap;
    const TPngFacts* Facts;
};

png_bytep IndexRow(void* Context, png_uint_32 Y)
{
    return BitmapRow(static_cast<TPngIndexRows*>(Context)->Bitmap, Y);
}

void MapIndexRow(void* Context, png_uint_32 Y)
{
    const auto& R = *static_cast<TPngIndexRows*>(Context);
    TColor32* Row = R.Bitmap->GetRowPtr(static_cast<Integer>(Y));
    const uint8_t* Index = reinterpret_cast<const uint8_t*>(Row);
    for (png_uint_32 X = R.Facts->Width; X-- > 0;) Row[X] = R.Facts->Colors[Index[X]];
}

// Shrinking by Factor while reading: the rows of a block are summed into
// Sums (alpha, and the colours weighted by alpha), then written out.
struct TPngShrink {
    TCustomBitmap32* Out;
    png_uint_32 Width, Height, Factor;
    uint8_t* Row;    // one row of the full picture
    uint64_t* Sums;  // 4 per output pixel: alpha, blue, green, red
};

png_bytep ShrinkRow(void* Context, png_uint_32) { return static_cast<TPngShrink*>(Context)->Row; }

void ShrinkDone(void* Context, png_uint_32 Y)
{
    auto& S = *static_cast<TPngShrink*>(Context);
    const uint8_t* P = S.Row;
    for (png_uint_32 X = 0; X < S.Width; ++X, P += 4) {
        uint64_t* Sum = S.Sums + 4 * (X / S.Factor);
        const uint64_t A = P[3];
        Sum[0] += A;
        Sum[1] += P[0] * A;
        Sum[2] += P[1] * A;
        Sum[3] += P[2] * A;
    }
    const png_uint_32 Band = Y / S.Factor;
    if (Y + 1 != S.Height && (Y + 1) % S.Factor != 0) return;
    const png_uint_32 Rows = Y + 1 - Band * S.Factor;
    TColor32* Dst = S.Out->GetRowPtr(static_cast<Integer>(Band));
    for (Integer X = 0; X < S.Out->Width(); ++X) {
        uint64_t* Sum = S.Sums + 4 * X;
        const uint64_t Cols = std::min<uint64_t>(S.Factor, S.Width - uint64_t(X) * S.Factor);
        const uint64_t N = Cols * Rows, A = Sum[0];
        // Rounded means: alpha over the block, colours over the alpha.
        TColor32 C = static_cast<TColor32>((A + N / 2) / N) << 24;
        if (A)
            C |= static_cast<TColor32>((Sum[3] + A / 2) / A) << 16 | static_cast<TColor32>((Sum[2] + A / 2) / A) << 8 |
                 static_cast<TColor32>((Sum[1] + A / 2) / A);
        Dst[X] = C;
        Sum[0] = Sum[1] = Sum[2] = Sum[3] = 0;
    }
}

// ---------------------------------------------------------------------------
// 8-bit RGB PNG inflated whole. libdeflate inflates a whole buffer about
// twice as fast as zlib does in libpng's pieces; the inflated rows (one
// filter byte and 3 bytes a pixel) are smaller than the bitmap (4 bytes a
// pixel), so they go into the bitmap's own memory, at its end, and are
// unfiltered from the top: row Y's pixels end no later than row Y + 1's
// filtered bytes begin, so each row is read before anything overwrites it.

uint32_t Be32(const uint8_t* P)
{
    return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3];
}

constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr png_uint_32 PngSideLimit = 1000000;  // libpng's own limit of a side

bool ChunkCrcMatches(const uint8_t* Chunk, uint32_t Length)
{
    return libdeflate_crc32(0, Chunk + 4, size_t(Length) + 4) == Be32(Chunk + 8 + Length);
}

// The left, upper and upper-left neighbours' predictor of the Paeth filter.
inline int Paeth(int A, int B, int C)
{
    const int Pa = std::abs(B - C), Pb = std::abs(A - C), Pc = std::abs(A + B - 2 * C);
    return Pa <= Pb && Pa <= Pc ? A : Pb <= Pc ? B : C;
}

// Row := the unfiltered bytes of Raw (N bytes, 3 a pixel) over Prior; false
// for a filter type PNG does not have.
bool UnfilterRgbRow(uint8_t Filter, const uint8_t* Raw, const uint8_t* Prior, uint8_t* Row, size_t N)
{
    constexpr size_t Bpp = 3;
    switch (Filter) {
        case 0: std::memcpy(Row, Raw, N); return true;
        case 1:
            std::memcpy(Row, Raw, Bpp);
            for (size_t I = Bpp; I < N; ++I) Row[I] = uint8_t(Raw[I] + Row[I - Bpp]);
            return true;
        case 2:
            for (size_t I = 0; I < N; ++I) Row[I] = uint8_t(Raw[I] + Prior[I]);
            return true;
        case 3: {
            for (size_t I = 0; I < Bpp; ++I) Row[I] = uint8_t(Raw[I] + (Prior[I] >> 1));
            for (size_t I = Bpp; I < N; ++I) Row[I] = uint8_t(Raw[I] + ((Row[I - Bpp] + Prior[I]) >> 1));
            return true;
        }
        case 4: {
            size_t I = 0;
#if defined(__SSE2__)
            // A pixel at a time in 16-bit lanes (the filter runs along the row);
            // 4 bytes are loaded, so the last pixel is left to the plain loop.
            const __m128i Zero = _mm_setzero_si128();
            __m128i A = Zero, C = Zero;
            auto Load = [&](const uint8_t* P) {
                int32_t V;
                std::memcpy(&V, P, 4);
                return _mm_unpacklo_epi8(_mm_cvtsi32_si128(V), Zero);
            };
            auto Abs = [&](__m128i V) { return _mm_max_epi16(V, _mm_sub_epi16(Zero, V)); };
            auto Pick = [](__m128i Mask, __m128i Yes, __m128i No) {
                return _mm_or_si128(_mm_and_si128(Mask, Yes), _mm_andnot_si128(Mask, No));
            };
            for (; I + Bpp < N; I += Bpp) {
                const __m128i B = Load(Prior + I), D = Load(Raw + I);
                const __m128i Pa = Abs(_mm_sub_epi16(B, C)), Pb = Abs(_mm_sub_epi16(A, C));
                const __m128i Pc = Abs(_mm_add_epi16(_mm_sub_epi16(B, C), _mm_sub_epi16(A, C)));
                const __m128i Least = _mm_min_epi16(Pc, _mm_min_epi16(Pa, Pb));
                __m128i P = Pick(_mm_cmpeq_epi16(Least, Pc), C, B);
                P = Pick(_mm_cmpeq_epi16(Least, Pb), B, P);
                P = Pick(_mm_cmpeq_epi16(Least, Pa), A, P);
                A = _mm_and_si128(_mm_add_epi16(P, D), _mm_set1_epi16(0xFF));
                const int32_t Out = _mm_cvtsi128_si32(_mm_packus_epi16(A, Zero));
                std::memcpy(Row + I, &Out, Bpp);
                C = B;
            }
#endif
            for (; I < N; ++I) {
                const int Left = I >= Bpp ? Row[I - Bpp] : 0, UpLeft = I >= Bpp ? Prior[I - Bpp] : 0;
                Row[I] = uint8_t(Raw[I] + Paeth(Left, Prior[I], UpLeft));
            }
            return true;
        }
        default: return false;
    }
}

struct TDeflater {
    libdeflate_decompressor* D = libdeflate_alloc_decompressor();
    ~TDeflater() { libdeflate_free_decompressor(D); }
    TDeflater() = default;
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
};

// Memory a large PNG file is read into, kept for the next file of about its
// size (photos of one camera opened one after another): a new block is fresh
// pages, whose first writes under Wine cost about what the read itself does.
// One block of at most the memory budget's share; a decode takes it and gives it back, so two
// decodes at once never share it.
class TKeptFileBlock {
public:
    static constexpr size_t MaxWords = static_cast<size_t>(MemoryBudget::FileBlock) / 4;
    // A block of at least Words: the kept one when it is at most a quarter
    // larger (Fresh false), else a new one (Fresh true); null without memory.
    std::unique_ptr<uint32_t[]> Take(size_t Words, size_t& Got, bool& Fresh)
    {
        {
            std::lock_guard<std::mutex> Guard(FLock);
            if (FBlock && FWords >= Words && FWords - Words <= Words / 4) {
                Got = FWords;
                Fresh = false;
                FWords = 0;
                return std::move(FBlock);
            }
        }
        Got = Words;
        Fresh = true;
        return std::unique_ptr<uint32_t[]>(new (std::nothrow) uint32_t[Words]);
    }
    // Keeps Block (Words long) in place of the one kept, or frees it.
    void Give(std::unique_ptr<uint32_t[]> Block, size_t Words)
    {
        if (!Block || Words > MaxWords) return;
        std::unique_ptr<uint32_t[]> Dropped;
        std::lock_guard<std::mutex> Guard(FLock);
        Dropped = std::move(FBlock);
        FBlock = std::move(Block);
        FWords = Words;
    }

private:
    std::mutex FLock;
    std::unique_ptr<uint32_t[]> FBlock;
    size_t FWords = 0;
};

TKeptFileBlock& KeptFileBlock()
{
    // Never freed: a decode on another thread may give its block back at any time.
    static auto* Kept = new TKeptFileBlock;
    return *Kept;
}

// Where the image data of a PNG's bytes lies: each IDAT's bytes (Parts) and
// their total (ZSize), by the readers' one chunk walk from the chunk after
// the header. False for what this road leaves to libpng: no data, a
// transparent colour, a critical chunk libpng judges (a palette too, which
// may be damage), a chunk the walk calls damage, damage.
bool FindImageData(const uint8_t* Data, size_t Size, std::vector<std::pair<size_t, size_t>>& Parts, size_t& ZSize)
{
    ZSize = 0;
    PngChunkRules::TPngChunkWalk Walk(true);
    for (size_t At = 33;; ) {
        const uint32_t Length = Size - At >= 8 ? PngChunkRules::ChunkLength(Data + At) : 0;
        switch (Walk.Next(Data + At, static_cast<int64_t>(Size - At))) {
            case PngChunkRules::TChunkKind::DataEnded: return !Parts.empty();
            case PngChunkRules::TChunkKind::ImageData:
                if (!ChunkCrcMatches(Data + At, Length)) return false;
                if (Length) Parts.emplace_back(At + 8, Length);
                ZSize += Length;
                break;
            case PngChunkRules::TChunkKind::Ancillary: break;
            default: return false;
        }
        At += size_t(Length) + 12;
    }
}

// The IDATs' bytes one after another at To (which may be Data itself: each
// part moves down or stays).
void JoinImageData(const uint8_t* Data, const std::vector<std::pair<size_t, size_t>>& Parts, uint8_t* To)
{
    size_t At = 0;
    for (const auto& [From, N] : Parts) {
        std::memmove(To + At, Data + From, N);
        At += N;
    }
}

// An 8-bit RGB PNG, neither interlaced nor with a transparent colour, from
// the stream's position; true when Bitmap holds it. False leaves Bitmap
// empty and the decision to libpng: another layout, damage of any kind, a
// chunk this road does not read, memory that cannot be had.
//
// A file is read in pieces into the kept block while the other processors
// bring in the pages of the bitmap (the end, where the inflater writes,
// first; then the start, which the unfiltered rows reach last), so that the
// inflate starts as soon as the file is in; a memory stream is read where it lies.
bool DecodeRgbPngWhole(TStream* Stream, TCustomBitmap32* Bitmap)
{
    const Int64 Start = Stream->Position(), Left = Stream->Size() - Start;
    uint8_t Head[33];
    if (Left < Int64(sizeof Head) || Left > 0x7FFFFFFF || !ReadSome(Stream, Head, sizeof Head)) return false;
    if (std::memcmp(Head, PngSignature, 8) != 0 || Be32(Head + 8) != 13 || std::memcmp(Head + 12, "IHDR", 4) != 0 ||
        !ChunkCrcMatches(Head + 8, 13))
        return false;
    const png_uint_32 W = Be32(Head + 16), H = Be32(Head + 20);
    if (W == 0 || H == 0 || W > PngSideLimit || H > PngSideLimit || Head[24] != 8 || Head[25] != PNG_COLOR_TYPE_RGB ||
        Head[26] != 0 || Head[27] != 0 || Head[28] != 0 || !PictureSizeAllowed(W, H))
        return false;
    const size_t Size = static_cast<size_t>(Left);
    const uint64_t RowBytes = uint64_t(W) * 3, RawBytes = (RowBytes + 1) * H;
    // Deflate expands at most 1032 times: a file too short to hold the picture
    // takes no bitmap (libpng says what is wrong with it).
    if (RawBytes > 1032 * uint64_t(Size) + 1032) return false;

    // A memory stream's bytes: the image data found, and joined into a block of
    // its own when it lies in several chunks.
    auto* Memory = dynamic_cast<TCustomMemoryStream*>(Stream);
    std::vector<std::pair<size_t, size_t>> Parts;
    size_t ZSize = 0;
    const uint8_t* Z = nullptr;
    std::unique_ptr<uint32_t[]> Joined;
    try {
        if (Memory) {
            const uint8_t* Data = static_cast<const uint8_t*>(Memory->Memory()) + Start;
            if (!FindImageData(Data, Size, Parts, ZSize) || RawBytes > 1032 * uint64_t(ZSize) + 1032) return false;
            Z = Data + Parts[0].first;
            if (Parts.size() > 1) {
                Joined.reset(new (std::nothrow) uint32_t[ZSize / 4 + 1]);
                if (!Joined) return false;
                auto* To = reinterpret_cast<uint8_t*>(Joined.get());
                FillFreshMemory(Joined.get(), ZSize / 4 + 1, [&](const TFreshReady& Ready) {
                    Ready(ZSize / 4 + 1);
                    JoinImageData(Data, Parts, To);
                });
                Z = To;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    // A file's bytes: into the kept block, given back however this ends.
    size_t FileWords = 0;
    bool FreshFile = false;
    std::unique_ptr<uint32_t[]> Own;
    auto GiveBack = ScopeExit([&] { KeptFileBlock().Give(std::move(Own), FileWords); });
    if (!Memory) {
        Own = KeptFileBlock().Take(Size / 4 + 1, FileWords, FreshFile);
        if (!Own) return false;
    }

    TDeflater Inflater;
    std::vector<uint8_t> Rows;
    try {
        Rows.assign(2 * RowBytes + 16, 0);  // this row and the one above, padded for 4-byte loads
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!Inflater.D || AllocateBitmap(Bitmap, W, H) != ilrLoaded) return false;
    auto* Bits = reinterpret_cast<uint8_t*>(Bitmap->Bits());
    const size_t Words = size_t(W) * H, Offset = Words * 4 - static_cast<size_t>(RawBytes), TailFrom = Offset / 4;
    // Pages in the order they are written: the file's (when new), the
    // bitmap's end (the inflater's output), the bitmap's start.
    std::vector<TFreshBlock> Fresh;
    const size_t ReadWords = FreshFile ? FileWords : 0;
    if (FreshFile) Fresh.push_back({Own.get(), FileWords});
    Fresh.push_back({Bitmap->Bits() + TailFrom, Words - TailFrom});
    Fresh.push_back({Bitmap->Bits(), TailFrom});
    bool Ok = false;
    FillFreshBlocks(Fresh, [&](const TFreshReady& Ready) {
        if (Own) {
            auto* Data = reinterpret_cast<uint8_t*>(Own.get());
            std::memcpy(Data, Head, sizeof Head);
            constexpr size_t Piece = size_t(4) << 20;
            for (size_t At = sizeof Head; At < Size; At += Piece) {
                const size_t N = std::min(Piece, Size - At);
                if (FreshFile) Ready((At + N) / 4 + 1);
                if (!ReadSome(Stream, Data + At, N)) return;
            }
            try {
                if (!FindImageData(Data, Size, Parts, ZSize)) return;
            } catch (const std::bad_alloc&) {
                return;
            }
            if (RawBytes > 1032 * uint64_t(ZSize) + 1032) return;
            JoinImageData(Data, Parts, Data);  // the chunks' bytes are read once, moved down in place
            Z = Data;
        }
        // The inflater writes from Offset to the end, in one call.
        Ready(ReadWords + Words - TailFrom);
        Ok = libdeflate_zlib_decompress(Inflater.D, Z, ZSize, Bits + Offset, static_cast<size_t>(RawBytes),
                                        nullptr) == LIBDEFLATE_SUCCESS;
        Ready(ReadWords + Words);
    });
    uint8_t *Prior = Rows.data(), *Row = Rows.data() + RowBytes + 8;
    for (png_uint_32 Y = 0; Ok && Y < H; ++Y) {
        const uint8_t* Raw = Bits + Offset + size_t(Y) * (RowBytes + 1);
        if (!UnfilterRgbRow(Raw[0], Raw + 1, Prior, Row, RowBytes)) {
            Ok = false;
            break;
        }
        TColor32* Dst = Bitmap->GetRowPtr(static_cast<Integer>(Y));
        const uint8_t* P = Row;
        for (png_uint_32 X = 0; X < W; ++X, P += 3)
            Dst[X] = 0xFF000000u | TColor32(P[0]) << 16 | TColor32(P[1]) << 8 | P[2];
        std::swap(Prior, Row);
    }
    if (!Ok) Bitmap->SetSize(0, 0);
    return Ok;
}

// ---------------------------------------------------------------------------
// GIF

// giflib asks for a sub-block's length and then its bytes, a read each: a
// file of one-byte blocks would cost two stream reads a byte (minutes for a
// large one). It reads through a read-ahead instead.
int GifRead(GifFileType* Gif, GifByteType* Buffer, int Length)
{
    if (Length <= 0) return 0;
    return static_cast<TStreamReadAhead*>(Gif->UserData)->Read(Buffer, static_cast<size_t>(Length)) ? Length : 0;
}

struct TGifCloser {
    void operator()(GifFileType* Gif) const
    {
        int Error = 0;
        DGifCloseFile(Gif, &Error);
    }
};

}  // namespace

// ---------------------------------------------------------------------------

namespace {
thread_local size_t FreshHelperLimit = SIZE_MAX;
}

TFreshHelperLimit::TFreshHelperLimit(size_t Helpers) : FOuter(FreshHelperLimit)
{
    FreshHelperLimit = std::min(FreshHelperLimit, Helpers);
}

TFreshHelperLimit::~TFreshHelperLimit() { FreshHelperLimit = FOuter; }

void FillFreshMemory(uint32_t* Bits, size_t Count, const std::function<void(const TFreshReady& Ready)>& Fill)
{
    FillFreshBlocks({{Bits, Count}}, Fill);
}

void FillFreshBlocks(const std::vector<TFreshBlock>& Blocks, const std::function<void(const TFreshReady& Ready)>& Fill)
{
    constexpr size_t PageWords = 4096 / sizeof(uint32_t), ChunkWords = size_t(1) << 16;  // 256 KB
    constexpr size_t MinWords = size_t(8) << 18;                                         // from 8 MB
    const size_t Helpers = std::min<size_t>(static_cast<size_t>(std::max(ProcessorCount(), 1)),
                                            static_cast<size_t>(MemoryBudget::PassThreads)) -
                           1;
    size_t Count = 0;
    for (const TFreshBlock& B : Blocks) Count += B.Count;
    if (Count < MinWords || Helpers == 0) {
        Fill([](size_t) {});
        return;
    }
    // Chunks of each block, in the run's order: where each starts in memory
    // and in the run. Each is taken by one thread and marked when touched.
    struct TChunk {
        uint32_t* Bits;
        size_t Words, RunStart;
    };
    std::vector<TChunk> Chunks;
    size_t RunAt = 0;
    for (const TFreshBlock& B : Blocks)
        for (size_t I = 0; I < B.Count; I += ChunkWords) {
            Chunks.push_back({B.Bits + I, std::min(ChunkWords, B.Count - I), RunAt});
            RunAt += Chunks.back().Words;
        }
    std::unique_ptr<std::atomic<bool>[]> Touched(new std::atomic<bool>[Chunks.size()]);
    for (size_t C = 0; C < Chunks.size(); ++C) Touched[C].store(false, std::memory_order_relaxed);
    std::atomic<size_t> Next{0};
    std::atomic<bool> Filled{false};
    auto TouchNext = [&]() {
        const size_t C = Next.fetch_add(1);
        if (C >= Chunks.size()) return false;
        for (size_t I = 0; I < Chunks[C].Words; I += PageWords) Chunks[C].Bits[I] = 0;
        Touched[C].store(true, std::memory_order_release);
        return true;
    };
    size_t Reached = 0;  // chunks known to be in
    const TFreshReady Ready = [&](size_t Words) {
        for (; Reached < Chunks.size() && Chunks[Reached].RunStart < Words; ++Reached)
            while (!Touched[Reached].load(std::memory_order_acquire))
                if (!TouchNext()) std::this_thread::yield();  // another thread is on it
    };
    // The first share fills, the others touch until every chunk is taken or the fill is done.
    ParallelParts(std::min(Helpers, FreshHelperLimit) + 1, 1, 1, [&](size_t From, size_t To) {
        for (size_t K = From; K < To; ++K) {
            if (K == 0) {
                Fill(Ready);
                Filled.store(true);
            } else {
                while (!Filled.load() && TouchNext()) {
                }
            }
        }
    });
}

TImageLoadResult DecodePng(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth)
{
    Bitmap->SetSize(0, 0);
    const Int64 Start = Stream->Position();
    if (DecodeRgbPngWhole(Stream, Bitmap)) {
        HasAlpha = false;
        BitDepth = 24;
        return ilrLoaded;
    }
    Stream->SetPosition(Start);
    return DecodePngByRows(Stream, Bitmap, HasAlpha, BitDepth);
}

TImageLoadResult DecodePngByRows(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth)
{
    Bitmap->SetSize(0, 0);
    TPngReader Reader(Stream);
    if (!Reader.Info) return ilrTooLarge;  // libpng could not allocate its state
    TPngFacts Facts{};
    if (!ReadPngHeader(Reader.Png, Reader.Info, Facts, true)) return ilrDamaged;
    if (!PictureSizeAllowed(Facts.Width, Facts.Height)) return ilrTooLarge;
    if (!PngDataCanHold(Stream, Facts)) return ilrDamaged;
    if (TImageLoadResult R = AllocateBitmap(Bitmap, Facts.Width, Facts.Height); R != ilrLoaded) return R;
    TPngIndexRows Indexes{Bitmap, &Facts};
    if (!ReadPngRows(Reader.Png, Facts,
                     Facts.Indexes ? TPngRows{IndexRow, MapIndexRow, &Indexes} : TPngRows{BitmapRow, nullptr, Bitmap})) {
        Bitmap->SetSize(0, 0);
        return ilrDamaged;
    }
    HasAlpha = Facts.HasAlpha;
    BitDepth = Facts.BitDepth;
    return ilrLoaded;
}

TImageLoadResult DecodePngReduced(TStream* Stream, Integer MinW, Integer MinH, TCustomBitmap32* Bitmap,
                                  Int64& Width, Int64& Height)
{
    Bitmap->SetSize(0, 0);
    Width = Height = 0;
    TPngReader Reader(Stream);
    if (!Reader.Info) return ilrTooLarge;
    TPngFacts Facts{};
    if (!ReadPngHeader(Reader.Png, Reader.Info, Facts)) return ilrDamaged;
    Width = Facts.Width;
    Height = Facts.Height;
    // The bitmap made is held to the picture limit where it is allocated.
    if (!ReducedSourceSizeAllowed(Width, Height)) return ilrTooLarge;
    if (!PngDataCanHold(Stream, Facts)) return ilrDamaged;
    png_uint_32 Factor = 1;
    auto Fits = [&](png_uint_32 F) {
        return (Facts.Width + F - 1) / F >= png_uint_32(std::max(MinW, 1)) &&
               (Facts.Height + F - 1) / F >= png_uint_32(std::max(MinH, 1));
    };
    if (Facts.Passes == 1)
        while (Factor < Facts.Width && Factor < Facts.Height && Fits(Factor + 1)) ++Factor;
    if (Factor == 1) {
        if (TImageLoadResult R = AllocateBitmap(Bitmap, Width, Height); R != ilrLoaded) return R;
        if (ReadPngRows(Reader.Png, Facts, {BitmapRow, nullptr, Bitmap})) return ilrLoaded;
        Bitmap->SetSize(0, 0);
        return ilrDamaged;
    }
    const png_uint_32 OutW = (Facts.Width + Factor - 1) / Factor, OutH = (Facts.Height + Factor - 1) / Factor;
    std::vector<uint8_t> Row;
    std::vector<uint64_t> Sums;
    try {
        Row.resize(size_t(Facts.Width) * 4);
        Sums.assign(size_t(OutW) * 4, 0);
    } catch (const std::bad_alloc&) {
        return ilrTooLarge;
    }
    if (TImageLoadResult R = AllocateBitmap(Bitmap, OutW, OutH); R != ilrLoaded) return R;
    TPngShrink Shrink{Bitmap, Facts.Width, Facts.Height, Factor, Row.data(), Sums.data()};
    if (ReadPngRows(Reader.Png, Facts, {ShrinkRow, ShrinkDone, &Shrink})) return ilrLoaded;
    Bitmap->SetSize(0, 0);
    return ilrDamaged;
}

TImageLoadResult DecodeGif(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth,
                           bool& Incomplete)
{
    Bitmap->SetSize(0, 0);
    Incomplete = false;
    // The bytes in memory: a memory stream's own, else the rest of the file
    // read once, unless it is large (an animation read whole for its first
    // frame would cost more than giflib's slower decode of that frame).
    const Int64 Start = Stream->Position(), Left = Stream->Size() - Start;
    constexpr Int64 LargestRead = Int64(16) << 20;
    if (!dynamic_cast<TCustomMemoryStream*>(Stream) && Left > LargestRead)
        return DecodeGifByGiflib(Stream, Bitmap, HasAlpha, BitDepth);
    std::unique_ptr<uint8_t[]> Own;
    const uint8_t* Data = BytesToEnd(Stream, Start, Left, Own);
    size_t Used = 0;
    bool Damaged = false;
    if (Data && Left > 0 && DecodeGifFrame(Data, static_cast<size_t>(Left), Bitmap, Used, Damaged)) {
        Stream->SetPosition(Start + static_cast<Int64>(Used));  // where giflib leaves it
        HasAlpha = false;
        BitDepth = 8;
        Incomplete = Damaged;
        return ilrLoaded;
    }
    Own.reset();
    Stream->SetPosition(Start);
    const TImageLoadResult Result = DecodeGifByGiflib(Stream, Bitmap, HasAlpha, BitDepth);
    Incomplete = Result == ilrLoaded && Damaged;
    return Result;
}

TImageLoadResult DecodeGif(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth)
{
    bool Incomplete = false;
    return DecodeGif(Stream, Bitmap, HasAlpha, BitDepth, Incomplete);
}

TImageLoadResult DecodeGifByGiflib(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth)
{
    Bitmap->SetSize(0, 0);
    int Error = 0;
    TStreamReadAhead In(Stream);
    // The stream is left where giflib stopped reading, not where the read-ahead did.
    const auto Reposition = ScopeExit([&] { In.Settle(); });
    std::unique_ptr<GifFileType, TGifCloser> Gif(DGifOpen(&In, GifRead, &Error));
    if (!Gif) return ilrDamaged;
    // Extensions up to the first image: only its graphic control counts.
    int Transparent = -1;
    for (;;) {
        GifRecordType Type;
        if (DGifGetRecordType(Gif.get(), &Type) == GIF_ERROR) return ilrDamaged;
        if (Type == IMAGE_DESC_RECORD_TYPE) break;
        if (Type == TERMINATE_RECORD_TYPE) return ilrDamaged;  // no frame at all
        if (Type != EXTENSION_RECORD_TYPE) continue;
        int Code = 0;
        GifByteType* Block = nullptr;
        if (DGifGetExtension(Gif.get(), &Code, &Block) == GIF_ERROR) return ilrDamaged;
        if (Code == GRAPHICS_EXT_FUNC_CODE && Block && Block[0] >= 4)
            Transparent = (Block[1] & 1) ? Block[4] : -1;
        while (Block)
            if (DGifGetExtensionNext(Gif.get(), &Block) == GIF_ERROR) return ilrDamaged;
    }
    if (DGifGetImageDesc(Gif.get()) == GIF_ERROR) return ilrDamaged;
    const GifImageDesc& Frame = Gif->Image;
    if (Frame.Width <= 0 || Frame.Height <= 0 || Frame.Left < 0 || Frame.Top < 0) return ilrDamaged;
    const Int64 W = std::max<Int64>(Gif->SWidth, Int64(Frame.Left) + Frame.Width);
    const Int64 H = std::max<Int64>(Gif->SHeight, Int64(Frame.Top) + Frame.Height);
    // A 12-bit LZW code stands for at most 4096 pixels: a frame larger than
    // the rest of the file could hold is damaged, refused before its memory
    // is taken.
    if (!PictureSizeAllowed(W, H)) return ilrTooLarge;
    if (Int64(Frame.Width) * Frame.Height > 4096 * std::max<Int64>(Stream->Size() - In.Position(), 0) + 4096)
        return ilrDamaged;
    if (TImageLoadResult R = AllocateBitmap(Bitmap, W, H); R != ilrLoaded) return R;
    // Transparent around a frame smaller than the screen; a frame that covers
    // it writes every pixel itself.
    if (Frame.Left > 0 || Frame.Top > 0 || Frame.Width < W || Frame.Height < H) Bitmap->Clear(0);

    // The frame's own colours, else the global ones; indexes past the end are black.
    TColor32 Colors[256];
    std::fill_n(Colors, 256, TColor32(0xFF000000));
    if (const ColorMapObject* Map = Frame.ColorMap ? Frame.ColorMap : Gif->SColorMap)
        for (int I = 0; I < std::min(Map->ColorCount, 256); ++I)
            Colors[I] = 0xFF000000u | TColor32(Map->Colors[I].Red) << 16 | TColor32(Map->Colors[I].Green) << 8 |
                        Map->Colors[I].Blue;
    if (Transparent >= 0) Colors[Transparent] &= 0xFFFFFF;

    std::vector<GifPixelType> Line(static_cast<size_t>(Frame.Width));
    auto PutLine = [&](Integer Y) {
        if (DGifGetLine(Gif.get(), Line.data(), Frame.Width) == GIF_ERROR) return false;
        TColor32* Dst = Bitmap->GetRowPtr(Frame.Top + Y) + Frame.Left;
        for (Integer X = 0; X < Frame.Width; ++X) Dst[X] = Colors[Line[static_cast<size_t>(X)]];
        return true;
    };
    bool Whole = true;
    if (Frame.Interlace) {
        static const Integer Start[4] = {0, 4, 2, 1}, Step[4] = {8, 8, 4, 2};
        for (Integer Pass = 0; Pass < 4 && Whole; ++Pass)
            for (Integer Y = Start[Pass]; Y < Frame.Height && Whole; Y += Step[Pass]) Whole = PutLine(Y);
    } else {
        for (Integer Y = 0; Y < Frame.Height && Whole; ++Y) Whole = PutLine(Y);
    }
    if (!Whole) {
        Bitmap->SetSize(0, 0);
        return ilrDamaged;
    }
    HasAlpha = false;
    BitDepth = 8;
    return ilrLoaded;
}

namespace {

// The rows of a BMP read (a TDibImage or TBmpRows: size, layout, palette,
// the file's depth and alpha) into Bitmap, Row(Y) giving row Y's bytes.
template <class TRead, class TRowOf>
TImageLoadResult PutBmpRows(const TRead& Read, TRowOf Row, TCustomBitmap32* Bitmap, bool& HasAlpha,
                            Integer& BitDepth)
{
    if (TImageLoadResult R = AllocateBitmap(Bitmap, Read.Width, Read.Height); R != ilrLoaded) return R;
    for (Integer Y = 0; Y < Read.Height; ++Y) {
        TColor32* Dst = Bitmap->GetRowPtr(Y);
        DecodeScanline(Row(Y), Read.PixelFormat, Read.Palette, Read.Width, Dst);
        // The fourth byte of 32-bit pixels is alpha only under an alpha mask.
        if (!Read.FileAlpha && Read.PixelFormat == pf32bit)
            for (Integer X = 0; X < Read.Width; ++X) Dst[X] |= 0xFF000000u;
    }
    HasAlpha = Read.FileAlpha;
    // Two bits a pixel count as the four they are kept in: a depth the writer has.
    BitDepth = Read.FileAlpha ? 32 : Read.FileBitCount == 2 ? 4 : Read.FileBitCount;
    return ilrLoaded;
}

}  // namespace

TImageLoadResult DecodeBmp(TStream* Stream, TCustomBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth)
{
    Bitmap->SetSize(0, 0);
    // The rows where they lie, straight into the bitmap: a memory stream's
    // own bytes, else the file read once into memory that is not cleared
    // first. Fresh memory is dear (under Wine a large block is new pages every
    // time), and the copies of the file and of its rows were two more blocks
    // of it.
    const Int64 Start = Stream->Position(), Left = Stream->Size() - Start;
    std::unique_ptr<uint8_t[]> Own;
    const uint8_t* Data = BytesToEnd(Stream, Start, Left, Own);
    TBmpRows Rows;
    if (Data && Left > 0 && FindBmpRows(Data, static_cast<size_t>(Left), Rows))
        return PutBmpRows(Rows, [&](Integer Y) { return Rows.ScanLine(Y); }, Bitmap, HasAlpha, BitDepth);
    Own.reset();
    Stream->SetPosition(Start);
    TDibImage Dib;
    try {
        ReadBmp(Stream, Dib);
    } catch (const std::bad_alloc&) {
        return ilrTooLarge;
    } catch (const EPictureSizeRefused&) {
        return ilrTooLarge;
    } catch (const Exception&) {
        return ilrDamaged;
    }
    return PutBmpRows(Dib, [&](Integer Y) { return Dib.ScanLine(Y); }, Bitmap, HasAlpha, BitDepth);
}
