#include "foundation/HyFileUtils_JpegEighth.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

// Named, not anonymous: the units of a unity build share one scope.
namespace JpegEighth {

// Codes of up to this many bits are found with one look-up.
constexpr int LookupBits = 11;
// The AC codes are passed over several at a time: the next GroupBits bits
// say how many whole codes (with their extra bits) they hold.
constexpr int GroupBits = 12;

// A Huffman table as the file gives it: the number of codes of each length
// and the symbols in code order.
struct THuffmanSpec {
    bool Defined = false;
    uint8_t Counts[17] = {};
    uint8_t Symbols[256] = {};
};

// A table ready to decode. Fast[the next LookupBits bits] for codes that
// short, 0 for longer ones (found through MaxCode, as canonical codes are).
// A DC entry is the code's length | the difference's size << 5. An AC entry
// says only how to pass over the code: the bits of the code and of its
// extra bits together | how far the coefficient index moves << 5, with
// AcEnd set for the end of the block.
// Group[the next GroupBits bits], for AC tables: the bits of the codes
// that lie whole in them (bits 0-7), how far they move the coefficient index
// together (bits 8-15), AcGroupEnd when the last of them ends the block, and
// their number (bits 24-31); 0 when not even the first code is that short.
struct TDecodeTable {
    std::array<uint16_t, 1 << LookupBits> Fast;
    // The code's length | its symbol << 8, for the blocks whose coefficients are kept.
    std::array<uint16_t, 1 << LookupBits> FastSymbol;
    // For AC codes that fit with their extra bits: the bits of both | the
    // zero run + 1 << 8 | the coefficient << 16; 0 for the others.
    std::array<int32_t, 1 << LookupBits> FastValue;
    std::vector<uint32_t> Group;
    int32_t MaxCode[18];
    int32_t ValueOffset[17];
    uint8_t Symbols[256];
};
constexpr uint16_t AcEnd = 0x8000;
constexpr uint32_t AcGroupEnd = 0x10000;

// The signed value of Size extra bits Raw, as JPEG codes differences and coefficients.
constexpr int Extend(int Raw, int Size) { return Raw < (1 << (Size - 1)) ? Raw - (1 << Size) + 1 : Raw; }

// The entry of an AC symbol (the code Length bits long).
uint16_t AcEntry(int Length, uint8_t Symbol)
{
    const int Run = Symbol >> 4, Size = Symbol & 15;
    if (Size) return static_cast<uint16_t>((Length + Size) | (Run + 1) << 5);
    if (Run == 15) return static_cast<uint16_t>(Length | 16 << 5);  // sixteen zeros
    return static_cast<uint16_t>(Length | AcEnd);  // any other run without a size ends the block, as in libjpeg
}

// False for a table libjpeg would refuse too (codes that do not fit their
// lengths, DC sizes above 15) or one the file never defined (libjpeg would
// take its standard one).
bool Prepare(const THuffmanSpec& Spec, bool Dc, TDecodeTable& Table)
{
    if (!Spec.Defined) return false;
    uint8_t Lengths[257];
    uint32_t Codes[256];
    int Count = 0;
    for (int L = 1; L <= 16; ++L)
        for (int I = 0; I < Spec.Counts[L]; ++I) Lengths[Count++] = static_cast<uint8_t>(L);
    Lengths[Count] = 0;
    uint32_t Code = 0;
    int Length = Lengths[0], P = 0;
    while (Lengths[P]) {
        while (Lengths[P] == Length) Codes[P++] = Code++;
        if (Code >= (1u << Length)) return false;
        Code <<= 1;
        ++Length;
    }
    P = 0;
    for (int L = 1; L <= 16; ++L) {
        if (Spec.Counts[L]) {
            Table.ValueOffset[L] = P - static_cast<int32_t>(Codes[P]);
            P += Spec.Counts[L];
            Table.MaxCode[L] = static_cast<int32_t>(Codes[P - 1]);
        } else {
            Table.MaxCode[L] = -1;
        }
    }
    Table.MaxCode[17] = 0x7FFFFFFF;
    std::memcpy(Table.Symbols, Spec.Symbols, sizeof Table.Symbols);
    Table.Fast.fill(0);
    Table.FastSymbol.fill(0);
    Table.FastValue.fill(0);
    for (int I = 0; I < Count; ++I) {
        const uint8_t Symbol = Spec.Symbols[I];
        if (Dc && Symbol > 15) return false;
        if (Lengths[I] > LookupBits) continue;
        const int Spare = LookupBits - Lengths[I];
        const uint16_t Entry = Dc ? static_cast<uint16_t>(Lengths[I] | Symbol << 5) : AcEntry(Lengths[I], Symbol);
        const uint16_t Plain = static_cast<uint16_t>(Lengths[I] | Symbol << 8);
        const int Size = Symbol & 15;
        for (uint32_t J = 0; J < (1u << Spare); ++J) {
            Table.Fast[(Codes[I] << Spare) | J] = Entry;
            Table.FastSymbol[(Codes[I] << Spare) | J] = Plain;
            if (!Dc && Size && Size <= Spare) {
                const int Raw = static_cast<int>(J >> (Spare - Size));
                const int Value = Extend(Raw, Size);
                const uint32_t Packed = (Lengths[I] + Size) | ((Symbol >> 4) + 1) << 8 | static_cast<uint32_t>(Value) << 16;
                Table.FastValue[(Codes[I] << Spare) | J] = static_cast<int32_t>(Packed);
            }
        }
    }
    if (!Dc) {
        Table.Group.assign(size_t(1) << GroupBits, 0);
        for (uint32_t Bits = 0; Bits < (1u << GroupBits); ++Bits) {
            uint32_t Used = 0, Advance = 0, Symbols = 0, End = 0;
            // The codes in Bits one after the other, each found as a canonical code is.
            while (!End) {
                int L = 1;
                int32_t Code = 0;
                for (; L <= 16 && Used + L <= GroupBits; ++L) {
                    Code = static_cast<int32_t>((Bits >> (GroupBits - Used - L)) & ((1u << L) - 1));
                    if (Code <= Table.MaxCode[L]) break;
                }
                if (L > 16 || Used + L > GroupBits) break;
                const uint16_t Entry = AcEntry(L, Table.Symbols[(Table.ValueOffset[L] + Code) & 0xFF]);
                const uint32_t Drop = Entry & 31, Move = Entry & AcEnd ? 0 : (Entry >> 5) & 31;
                // The first code always (its extra bits may lie beyond), the others while whole;
                // the index may not pass 63 within a group.
                if (Symbols && (Used + Drop > GroupBits || Advance + Move > 63)) break;
                Used += Drop;
                Advance += Move;
                ++Symbols;
                if (Entry & AcEnd) End = AcGroupEnd;
                if (Used >= GroupBits) break;
            }
            if (Symbols) Table.Group[Bits] = Used | Advance << 8 | End | Symbols << 24;
        }
    }
    return true;
}

// The bytes of the file, read ahead into the caller's buffer, and the bits
// of the entropy-coded data. Bits holds Count bits at its top. After a
// marker (or the end of the data) the bits are zeros, counted in Padded:
// a decode that reaches them has run past its data.
class TReader {
public:
    TReader(TJpegEighthSource& Source, uint8_t* Buffer, size_t Size) : FSource(Source), FBuffer(Buffer), FSize(Size) {}

    // The next byte, -1 at the end of the data.
    int Byte()
    {
        if (P == End && !Fetch()) return -1;
        return *P++;
    }

    // A big-endian 16-bit value, -1 at the end of the data.
    int Word()
    {
        const int High = Byte(), Low = Byte();
        return High < 0 || Low < 0 ? -1 : High << 8 | Low;
    }

    bool Skip(size_t Count)
    {
        while (Count) {
            if (P == End && !Fetch()) return false;
            const size_t Step = std::min(Count, static_cast<size_t>(End - P));
            P += Step;
            Count -= Step;
        }
        return true;
    }

    // At least 57 bits in Bits (zeros past a marker).
    void Refill()
    {
        if (End - P >= 8 && !Marker) {
            uint64_t Next;
            std::memcpy(&Next, P, 8);
            Next = __builtin_bswap64(Next);
            // Eight bytes at once when none of them is 0xFF (stuffing or a marker).
            if (!((~Next - 0x0101010101010101ull) & Next & 0x8080808080808080ull)) {
                Bits |= Next >> Count;
                const int Taken = (63 - Count) >> 3;
                P += Taken;
                Count += Taken << 3;
                return;
            }
        }
        while (Count <= 56) {
            int Value = 0;
            if (!Marker) {
                int C = Byte();
                if (C == 0xFF) {
                    do C = Byte();
                    while (C == 0xFF);
                    if (C == 0)
                        Value = 0xFF;  // a stuffed 0xFF
                    else
                        Marker = C < 0 ? EndOfData : C;
                } else if (C < 0) {
                    Marker = EndOfData;
                } else {
                    Value = C;
                }
            }
            if (Marker) Padded += 8;
            Bits |= static_cast<uint64_t>(Value) << (56 - Count);
            Count += 8;
        }
    }

    // Past the entropy-coded data of an interval or the scan: true when the
    // data used no made-up bits, left no whole byte unread and the marker
    // that follows is Expected.
    bool EndOfSegment(int Expected)
    {
        if (Count < Padded || Count - Padded >= 8) return false;
        int Found = Marker;
        if (!Found) {
            if (Byte() != 0xFF) return false;
            do Found = Byte();
            while (Found == 0xFF);
        }
        Bits = 0;
        Count = Padded = Marker = 0;
        return Found == Expected;
    }

    uint64_t Bits = 0;
    int Count = 0;
    int Padded = 0;
    int Marker = 0;  // the marker met in the entropy-coded data, EndOfData, or 0

    static constexpr int EndOfData = 0x100;

private:
    bool Fetch()
    {
        const size_t Got = FSource.Read(FBuffer, FSize);
        if (Got == 0 || Got > FSize) return false;
        P = FBuffer;
        End = FBuffer + Got;
        return true;
    }

    TJpegEighthSource& FSource;
    uint8_t* FBuffer;
    size_t FSize;
    const uint8_t* P = nullptr;
    const uint8_t* End = nullptr;
};

// A code longer than LookupBits bits: its symbol, or -1 for a code the table
// does not have (libjpeg would go on with zeros and call the data corrupt).
int SlowSymbol(const TDecodeTable& Table, TReader& R, int& Length)
{
    Length = LookupBits + 1;
    int32_t Code = static_cast<int32_t>(R.Bits >> (64 - Length));
    while (Length <= 16 && Code > Table.MaxCode[Length]) {
        ++Length;
        Code = static_cast<int32_t>(R.Bits >> (64 - Length));
    }
    if (Length > 16) return -1;
    return Table.Symbols[(Table.ValueOffset[Length] + Code) & 0xFF];
}

struct TScanComponent {
    int Id = 0, H = 1, V = 1, QuantTable = 0, DcTable = 0, AcTable = 0;
    const TDecodeTable* Dc = nullptr;
    const TDecodeTable* Ac = nullptr;
    int Quant = 0;                // the DC step
    const int32_t* Steps = nullptr;  // every step, in natural order
    int Previous = 0;  // the DC value of the last block
};

// One block of the scan: its DC value into Component.Previous, its AC codes
// passed over. False on a code the table does not have, or a DC value that
// leaves the range of libjpeg's coefficients.
inline bool DecodeBlock(TReader& R, TScanComponent& Component)
{
    // The bits in locals, where the compiler keeps them in registers.
    uint64_t Bits = R.Bits;
    int Count = R.Count;
    auto Refill = [&] {
        R.Bits = Bits;
        R.Count = Count;
        R.Refill();
        Bits = R.Bits;
        Count = R.Count;
    };
    auto Slow = [&](const TDecodeTable& Table, int& Length) {
        R.Bits = Bits;
        return SlowSymbol(Table, R, Length);
    };
    if (Count < 32) Refill();
    const TDecodeTable& Dc = *Component.Dc;
    int Length, Size;
    if (const uint16_t Entry = Dc.Fast[Bits >> (64 - LookupBits)]) {
        Length = Entry & 31;
        Size = Entry >> 5;
    } else {
        Size = Slow(Dc, Length);
        if (Size < 0) return false;
    }
    Bits <<= Length;
    Count -= Length;
    if (Size) {
        const int Raw = static_cast<int>(Bits >> (64 - Size));
        Bits <<= Size;
        Count -= Size;
        Component.Previous += Extend(Raw, Size);
        if (Component.Previous < -32768 || Component.Previous > 32767) return false;
    }
    const TDecodeTable& Ac = *Component.Ac;
    const uint32_t* Groups = Ac.Group.data();
    for (int K = 1; K < 64;) {
        if (Count < 32) Refill();
        // Several codes at once while the index stays inside the block.
        const uint32_t Group = Groups[Bits >> (64 - GroupBits)];
        const int Move = (Group >> 8) & 255;
        if (Group && (K + Move < 64 || Group >> 24 == 1)) {
            Bits <<= Group & 255;
            Count -= Group & 255;
            if (Group & AcGroupEnd) break;
            K += Move;
            continue;
        }
        uint16_t Entry = Ac.Fast[Bits >> (64 - LookupBits)];
        if (!Entry) {
            const int Symbol = Slow(Ac, Length);
            if (Symbol < 0) return false;
            Entry = AcEntry(Length, static_cast<uint8_t>(Symbol));
        }
        const int Drop = Entry & 31;
        Bits <<= Drop;
        Count -= Drop;
        if (Entry & AcEnd) break;
        K += (Entry >> 5) & 31;
    }
    R.Bits = Bits;
    R.Count = Count;
    return true;
}

// libjpeg's range limit after an inverse DCT: centred on 128, wrapping at
// ten bits first.
inline uint8_t RangeLimit(int64_t Value)
{
    const int Wrapped = ((static_cast<int>(Value & 1023)) ^ 512) - 512;
    return static_cast<uint8_t>(std::clamp(Wrapped + 128, 0, 255));
}

// libjpeg's one-pixel inverse DCT: the DC value dequantised, divided by 8
// and rounded.
inline uint8_t EighthSample(int Dc, int Quant) { return RangeLimit((Dc * Quant + 4) >> 3); }

// The natural index of each coefficient in the file's zigzag order; an index
// run past 63 lands on 63, as in libjpeg.
constexpr uint8_t Natural[64 + 16] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,
    6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
    39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// Whether libjpeg's 2 x 2 inverse DCT reads the coefficient at a natural
// index: the first and the odd rows and columns.
constexpr bool ReadBy2x2(int Index)
{
    const int Row = Index >> 3, Column = Index & 7;
    return (Row == 0 || (Row & 1)) && (Column == 0 || (Column & 1));
}
constexpr uint64_t Read2x2Mask = [] {
    uint64_t Mask = 0;
    for (int I = 0; I < 64; ++I)
        if (ReadBy2x2(I)) Mask |= uint64_t(1) << I;
    return Mask;
}();
// The same by the index in the file's zigzag order.
constexpr uint64_t Read2x2ZigzagMask = [] {
    uint64_t Mask = 0;
    for (int K = 0; K < 64; ++K)
        if (ReadBy2x2(Natural[K])) Mask |= uint64_t(1) << K;
    return Mask;
}();

// Coefficients dequantised beyond this are refused, so that no sum of the
// 2 x 2 inverse DCT leaves 32 bits (libjpeg's arithmetic is 32 bits wide
// under Windows) or 16 (its SIMD code keeps the products and the work rows
// in 16 bits). No real picture comes near it: a block's DC value stays
// within 1024 of 0.
constexpr int DequantisedLimit = 2047;

// One block whose coefficients the 2 x 2 inverse DCT reads: those kept,
// dequantised, in Z (natural order; the caller zeroes them), the rest decoded
// past, one code at a time as libjpeg decodes them (those it does not read
// several at a time). Present gets bit N for each AC coefficient kept at
// natural index N. False as DecodeBlock, or for a value past DequantisedLimit.
inline bool DecodeBlockKept(TReader& R, TScanComponent& Component, int32_t* Z, uint64_t& Present)
{
    uint64_t Bits = R.Bits;
    int Count = R.Count;
    auto Refill = [&] {
        if (Count >= 32) return;
        R.Bits = Bits;
        R.Count = Count;
        R.Refill();
        Bits = R.Bits;
        Count = R.Count;
    };
    // The next code's symbol, -1 for a code the table does not have.
    auto Next = [&](const TDecodeTable& Table) {
        Refill();
        int Length, Symbol;
        if (const uint16_t Entry = Table.FastSymbol[Bits >> (64 - LookupBits)]) {
            Length = Entry & 31;
            Symbol = Entry >> 8;
        } else {
            R.Bits = Bits;
            Symbol = SlowSymbol(Table, R, Length);
            if (Symbol < 0) return -1;
        }
        Bits <<= Length;
        Count -= Length;
        return Symbol;
    };
    // The Size extra bits after a code (at least 16 bits are left after any code).
    auto Extra = [&](int Size) {
        const int Raw = static_cast<int>(Bits >> (64 - Size));
        Bits <<= Size;
        Count -= Size;
        return Extend(Raw, Size);
    };
    const int Size = Next(*Component.Dc);
    if (Size < 0) return false;
    if (Size) {
        Component.Previous += Extra(Size);
        if (Component.Previous < -32768 || Component.Previous > 32767) return false;
    }
    const int32_t* Steps = Component.Steps;
    Z[0] = Component.Previous * Steps[0];
    bool Fits = Z[0] >= -DequantisedLimit && Z[0] <= DequantisedLimit;
    const uint32_t* Groups = Component.Ac->Group.data();
    const int32_t* FastValues = Component.Ac->FastValue.data();
    // A coefficient at natural index At: kept when the inverse DCT reads it.
    auto Keep = [&](int At, int Value) {
        if (!(Read2x2Mask >> At & 1)) return;
        Z[At] = Value * Steps[At];
        Fits = Fits && Z[At] >= -DequantisedLimit && Z[At] <= DequantisedLimit;
        Present |= uint64_t(1) << At;
    };
    for (int K = 1; K < 64; ++K) {
        Refill();
        // A code and its extra bits in one look-up.
        if (const int32_t Fast = FastValues[Bits >> (64 - LookupBits)]) {
            Bits <<= Fast & 255;
            Count -= Fast & 255;
            K += ((Fast >> 8) & 255) - 1;
            Keep(Natural[K], Fast >> 16);
            continue;
        }
        // Several codes at once while none of them lands where the inverse
        // DCT reads (the index stays inside the block).
        const uint32_t Group = Groups[Bits >> (64 - GroupBits)];
        const int Move = (Group >> 8) & 255;
        if (Group && K + Move < 64 && !((Read2x2ZigzagMask >> K) & ((uint64_t(1) << Move) - 1))) {
            Bits <<= Group & 255;
            Count -= Group & 255;
            if (Group & AcGroupEnd) break;
            K += Move - 1;
            continue;
        }
        const int Symbol = Next(*Component.Ac);
        if (Symbol < 0) return false;
        const int Run = Symbol >> 4, Bits4 = Symbol & 15;
        if (Bits4) {
            K += Run;
            Keep(Natural[K], Extra(Bits4));
        } else {
            if (Run != 15) break;
            K += 15;
        }
    }
    R.Bits = Bits;
    R.Count = Count;
    return Fits;
}

// A block's 2 x 2 pixels by libjpeg's reduced inverse DCT from the
// dequantised coefficients DecodeBlockKept kept (Present as it gave it):
// Out[row * 2 + column].
inline void Idct2x2(const int32_t* Z, uint64_t Present, uint8_t* Out)
{
    // The odd part: sqrt(2) times sums of the cosines, 13 fraction bits.
    auto Odd = [](int32_t Z1, int32_t Z3, int32_t Z5, int32_t Z7) {
        return Z1 * 29692 - Z3 * 10426 + Z5 * 6967 - Z7 * 5906;
    };
    // 1. Columns 0, 1, 3, 5 and 7 into two work rows, two fraction bits kept.
    int32_t Work[2][8];
    for (int Column : {0, 1, 3, 5, 7}) {
        const int32_t* C = Z + Column;
        // Rows 1, 3, 5 and 7 of the column all 0 (libjpeg tests the same).
        if (!((Present >> Column) & 0x0100010001000100ull)) {
            Work[0][Column] = Work[1][Column] = C[0] * 4;
            continue;
        }
        const int32_t Even = C[0] * 32768, OddSum = Odd(C[8], C[24], C[40], C[56]);
        Work[0][Column] = (Even + OddSum + 4096) >> 13;
        Work[1][Column] = (Even - OddSum + 4096) >> 13;
    }
    // 2. The two work rows into pixels.
    for (int Row = 0; Row < 2; ++Row) {
        const int32_t* W = Work[Row];
        if (!W[1] && !W[3] && !W[5] && !W[7]) {
            Out[Row * 2] = Out[Row * 2 + 1] = RangeLimit((W[0] + 16) >> 5);
            continue;
        }
        const int32_t Even = W[0] * 32768, OddSum = Odd(W[1], W[3], W[5], W[7]);
        Out[Row * 2] = RangeLimit((Even + OddSum + (1 << 19)) >> 20);
        Out[Row * 2 + 1] = RangeLimit((Even - OddSum + (1 << 19)) >> 20);
    }
}

// libjpeg's YCbCr to RGB tables (16 fraction bits, rounded as it rounds).
struct TColourTables {
    int CrR[256], CbB[256], CrG[256], CbG[256];
    TColourTables()
    {
        constexpr int Half = 1 << 15;
        auto Fix = [](double X) { return static_cast<int>(X * 65536.0 + 0.5); };
        for (int I = 0; I < 256; ++I) {
            const int X = I - 128;
            CrR[I] = (Fix(1.40200) * X + Half) >> 16;
            CbB[I] = (Fix(1.77200) * X + Half) >> 16;
            CrG[I] = -Fix(0.71414) * X;
            CbG[I] = -Fix(0.34414) * X + Half;
        }
    }
};

inline uint8_t Clamp255(int X) { return static_cast<uint8_t>(std::clamp(X, 0, 255)); }

// The JPEG markers the header reader knows.
enum : int {
    SOF0 = 0xC0, SOF1 = 0xC1, DHT = 0xC4, RST0 = 0xD0, SOI = 0xD8, EOI = 0xD9, SOS = 0xDA, DQT = 0xDB,
    DRI = 0xDD, APP0 = 0xE0, APP14 = 0xEE, APP15 = 0xEF, COM = 0xFE
};

TJpegEighthResult Decode(TJpegEighthSource& Source, TJpegEighthTarget& Target, uint8_t* Buffer, size_t BufferSize)
{
    constexpr auto Refused = TJpegEighthResult::Refused;
    if (!Buffer || BufferSize < 4096) return Refused;
    TReader R(Source, Buffer, BufferSize);
    if (R.Byte() != 0xFF || R.Byte() != SOI) return Refused;

    THuffmanSpec DcSpecs[4], AcSpecs[4];
    int Quant[4] = {-1, -1, -1, -1};
    int32_t Steps[4][64] = {};
    TScanComponent Components[3];
    int ComponentCount = 0;
    uint32_t Width = 0, Height = 0;
    int Interval = 0;
    // Chroma at half the luma's width: at an eighth libjpeg gives each chroma
    // block 2 x 2 pixels by a reduced inverse DCT when the height is halved
    // too, else one pixel, doubled across.
    bool Subsampled = false;
    // 1. The markers up to the scan: tables, the frame and the restart interval.
    for (bool Scan = false; !Scan;) {
        int Marker = R.Byte();
        if (Marker != 0xFF) return Refused;
        do Marker = R.Byte();
        while (Marker == 0xFF);
        const int Length = R.Word() - 2;
        if (Marker < 0 || Length < 0) return Refused;
        int Left = Length;
        switch (Marker) {
            case DQT:
                while (Left > 0) {
                    const int Spec = R.Byte(), Precision = Spec >> 4, Index = Spec & 15;
                    const int Bytes = Precision ? 128 : 64;
                    if (Spec < 0 || Precision > 1 || Index > 3 || Left < 1 + Bytes) return Refused;
                    // Steps above 32767 turn negative in libjpeg's 16-bit tables: refused.
                    for (int K = 0; K < 64; ++K) {
                        const int Step = Precision ? R.Word() : R.Byte();
                        if (Step < 0 || Step > 32767) return Refused;
                        Steps[Index][Natural[K]] = Step;
                    }
                    Quant[Index] = Steps[Index][0];
                    Left -= 1 + Bytes;
                }
                break;
            case DHT:
                while (Left > 0) {
                    // The class (DC 0, AC 1) in the high nibble, the index (0-3) in the low one.
                    const int Spec = R.Byte();
                    if (Spec < 0 || (Spec & 0xEC) || Left < 17) return Refused;
                    THuffmanSpec& Table = (Spec & 0x10 ? AcSpecs : DcSpecs)[Spec & 3];
                    int Total = 0;
                    for (int L = 1; L <= 16; ++L) {
                        const int Count = R.Byte();
                        if (Count < 0) return Refused;
                        Table.Counts[L] = static_cast<uint8_t>(Count);
                        Total += Count;
                    }
                    Left -= 17;
                    if (Total > 256 || Total > Left) return Refused;
                    std::fill(std::begin(Table.Symbols), std::end(Table.Symbols), uint8_t(0));
                    for (int I = 0; I < Total; ++I) {
                        const int Symbol = R.Byte();
                        if (Symbol < 0) return Refused;
                        Table.Symbols[I] = static_cast<uint8_t>(Symbol);
                    }
                    Left -= Total;
                    Table.Defined = true;
                }
                break;
            case DRI:
                if (Length != 2 || (Interval = R.Word()) < 0) return Refused;
                Left = 0;
                break;
            case SOF0:
            case SOF1: {
                if (ComponentCount || Length < 6) return Refused;
                const int Precision = R.Byte(), H = R.Word(), W = R.Word(), N = R.Byte();
                // libjpeg's limits: 65500 pixels a side.
                if (Precision != 8 || H <= 0 || W <= 0 || H > 65500 || W > 65500 || (N != 1 && N != 3) ||
                    Length != 6 + 3 * N)
                    return Refused;
                for (int I = 0; I < N; ++I) {
                    TScanComponent& C = Components[I];
                    C.Id = R.Byte();
                    const int Sampling = R.Byte();
                    C.QuantTable = R.Byte();
                    C.H = Sampling >> 4;
                    C.V = Sampling & 15;
                    if (C.Id < 0 || Sampling < 0 || C.QuantTable < 0 || C.QuantTable > 3 || C.H < 1 || C.H > 4 ||
                        C.V < 1 || C.V > 4)
                        return Refused;
                    for (int J = 0; J < I; ++J)
                        if (Components[J].Id == C.Id) return Refused;
                }
                // Every component sampled alike, or the chroma at half the
                // luma's width (and height) once each: others go to libjpeg.
                if (N == 3 && !(Components[1].H == Components[0].H && Components[1].V == Components[0].V &&
                                Components[2].H == Components[0].H && Components[2].V == Components[0].V)) {
                    const bool HalfChroma = Components[1].H == 1 && Components[1].V == 1 && Components[2].H == 1 &&
                                            Components[2].V == 1 && Components[0].H == 2 && Components[0].V <= 2;
                    if (!HalfChroma) return Refused;
                    Subsampled = true;
                }
                // libjpeg's limit: ten blocks an MCU.
                int Blocks = 0;
                for (int I = 0; I < N; ++I) Blocks += Components[I].H * Components[I].V;
                if (N > 1 && Blocks > 10) return Refused;
                // Components named R, G and B may be RGB rather than YCbCr: libjpeg decides.
                if (N == 3 && Components[0].Id == 'R' && Components[1].Id == 'G' && Components[2].Id == 'B')
                    return Refused;
                ComponentCount = N;
                Width = static_cast<uint32_t>(W);
                Height = static_cast<uint32_t>(H);
                Left = 0;
                break;
            }
            case SOS: {
                if (!ComponentCount || R.Byte() != ComponentCount || Length != 4 + 2 * ComponentCount)
                    return Refused;
                for (int I = 0; I < ComponentCount; ++I) {
                    const int Id = R.Byte(), Tables = R.Byte();
                    if (Id != Components[I].Id || Tables < 0) return Refused;
                    Components[I].DcTable = Tables >> 4;
                    Components[I].AcTable = Tables & 15;
                }
                if (R.Byte() != 0 || R.Byte() != 63 || R.Byte() != 0) return Refused;
                Left = 0;
                Scan = true;
                break;
            }
            default:
                // An Adobe marker may name another colour transform: libjpeg reads it.
                if (!((Marker >= APP0 && Marker <= APP15 && Marker != APP14) || Marker == COM)) return Refused;
                if (!R.Skip(static_cast<size_t>(Length))) return Refused;
                Left = 0;
                break;
        }
        if (Left != 0) return Refused;
    }

    // 2. The tables the scan uses.
    std::vector<TDecodeTable> Tables(2 * ComponentCount);
    for (int I = 0; I < ComponentCount; ++I) {
        TScanComponent& C = Components[I];
        if (C.DcTable > 3 || C.AcTable > 3 || Quant[C.QuantTable] < 0) return Refused;
        if (!Prepare(DcSpecs[C.DcTable], true, Tables[2 * I]) || !Prepare(AcSpecs[C.AcTable], false, Tables[2 * I + 1]))
            return Refused;
        C.Dc = &Tables[2 * I];
        C.Ac = &Tables[2 * I + 1];
        C.Quant = Quant[C.QuantTable];
        C.Steps = Steps[C.QuantTable];
    }

    // 3. The scan, a row of MCUs at a time, each row's block averages turned
    // into BGRA rows. One component: one block an MCU; several: H x V blocks
    // of each (of the luma's only, when the chroma is subsampled), in the
    // frame's order. Each plane holds the MCU row's pixels of its component.
    const uint32_t OutW = (Width + 7) / 8, OutH = (Height + 7) / 8;
    const int BlocksH = ComponentCount == 1 ? 1 : Components[0].H, BlocksV = ComponentCount == 1 ? 1 : Components[0].V;
    const uint32_t McusX = (OutW + BlocksH - 1) / BlocksH, McusY = (OutH + BlocksV - 1) / BlocksV;
    const size_t PlaneW = static_cast<size_t>(McusX) * BlocksH;
    std::vector<uint8_t> Planes(PlaneW * BlocksV * ComponentCount);
    if (!Target.Start(OutW, OutH)) return TJpegEighthResult::Stopped;
    static const TColourTables Colour;
    int32_t Z[64] = {};  // a chroma block's kept coefficients, zeros between blocks
    uint32_t UntilRestart = static_cast<uint32_t>(Interval);
    int NextRestart = 0;
    for (uint32_t My = 0; My < McusY; ++My) {
        for (uint32_t Mx = 0; Mx < McusX; ++Mx) {
            if (Interval && UntilRestart == 0) {
                if (!R.EndOfSegment(RST0 + NextRestart)) return Refused;
                NextRestart = (NextRestart + 1) & 7;
                UntilRestart = static_cast<uint32_t>(Interval);
                for (int C = 0; C < ComponentCount; ++C) Components[C].Previous = 0;
            }
            --UntilRestart;
            for (int C = 0; C < ComponentCount; ++C) {
                TScanComponent& Component = Components[C];
                uint8_t* Plane = Planes.data() + PlaneW * BlocksV * C;
                if (C && Subsampled) {
                    // One chroma block an MCU, spread over the MCU's pixels.
                    uint8_t* At = Plane + Mx * 2;
                    if (BlocksV == 1) {
                        if (!DecodeBlock(R, Component)) return Refused;
                        At[0] = At[1] = EighthSample(Component.Previous, Component.Quant);
                        continue;
                    }
                    uint64_t Present = 0;
                    if (!DecodeBlockKept(R, Component, Z, Present)) return Refused;
                    if (!Present) {
                        // The DC value alone: the four pixels are its one.
                        At[0] = At[1] = At[PlaneW] = At[PlaneW + 1] = RangeLimit((Z[0] + 4) >> 3);
                        continue;
                    }
                    uint8_t Pixels[4];
                    Idct2x2(Z, Present, Pixels);
                    for (; Present; Present &= Present - 1) Z[__builtin_ctzll(Present)] = 0;
                    At[0] = Pixels[0], At[1] = Pixels[1], At[PlaneW] = Pixels[2], At[PlaneW + 1] = Pixels[3];
                    continue;
                }
                for (int By = 0; By < BlocksV; ++By)
                    for (int Bx = 0; Bx < BlocksH; ++Bx) {
                        if (!DecodeBlock(R, Component)) return Refused;
                        Plane[PlaneW * By + Mx * BlocksH + Bx] = EighthSample(Component.Previous, Component.Quant);
                    }
            }
        }
        // A row that used made-up bits is not the file's.
        if (R.Count < R.Padded) return Refused;
        for (int By = 0; By < BlocksV; ++By) {
            const uint32_t Y = My * BlocksV + By;
            if (Y >= OutH) break;
            uint8_t* Out = Target.Row(Y);
            const uint8_t* Luma = Planes.data() + PlaneW * By;
            if (ComponentCount == 1) {
                for (uint32_t X = 0; X < OutW; ++X, Out += 4) Out[0] = Out[1] = Out[2] = Luma[X], Out[3] = 255;
                continue;
            }
            const uint8_t* Cb = Luma + PlaneW * BlocksV;
            const uint8_t* Cr = Cb + PlaneW * BlocksV;
            for (uint32_t X = 0; X < OutW; ++X, Out += 4) {
                const int Y0 = Luma[X];
                Out[0] = Clamp255(Y0 + Colour.CbB[Cb[X]]);
                Out[1] = Clamp255(Y0 + ((Colour.CbG[Cb[X]] + Colour.CrG[Cr[X]]) >> 16));
                Out[2] = Clamp255(Y0 + Colour.CrR[Cr[X]]);
                Out[3] = 255;
            }
        }
    }
    // 4. The end-of-image marker right after the scan: anything else (a
    // cut file, more scans, a DNL marker) is libjpeg's to judge.
    return R.EndOfSegment(EOI) ? TJpegEighthResult::Decoded : Refused;
}

}  // namespace JpegEighth

TJpegEighthResult DecodeJpegEighth(TJpegEighthSource& Source, TJpegEighthTarget& Target, uint8_t* Buffer,
                                   size_t BufferSize)
{
    return JpegEighth::Decode(Source, Target, Buffer, BufferSize);
}
