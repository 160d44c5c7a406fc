#include "foundation/HyFileUtils_Gif.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/HyFileUtils_ImageInfo.h"

namespace {

constexpr uint32_t MaxCodes = 4096;  // 12-bit codes

// The file read from the front: every read checks the bytes are there.
struct TGifBytes {
    const uint8_t* Data;
    size_t Size, At = 0;

    bool Has(size_t Count) const { return Count <= Size - At; }
    uint32_t Word(size_t Offset) const { return uint32_t(Data[At + Offset]) | uint32_t(Data[At + Offset + 1]) << 8; }
};

// What the file says before the first frame's data, read as giflib reads it:
// the signature's first three bytes, the screen, the global colours, the
// extensions (the last graphic control's first block of at least four bytes
// sets the transparent index), the frame's place and colours, the code size.
struct TGifFrameFacts {
    uint32_t ScreenW, ScreenH, Left, Top, Width, Height, CodeSize;
    bool Interlaced;
    int Transparent = -1;
    const uint8_t* Colors = nullptr;  // red, green, blue a colour
    uint32_t ColorCount = 0;
};

// A colour table of 2 << (Flags & 7) entries when the flag's top bit says so.
bool ReadColorTable(TGifBytes& In, uint8_t Flags, const uint8_t*& Colors, uint32_t& Count)
{
    if (!(Flags & 0x80)) return true;
    const uint32_t N = 2u << (Flags & 7);
    if (!In.Has(size_t(N) * 3)) return false;
    Colors = In.Data + In.At;
    Count = N;
    In.At += size_t(N) * 3;
    return true;
}

bool ReadFrameFacts(TGifBytes& In, TGifFrameFacts& F)
{
    if (!In.Has(13) || std::memcmp(In.Data, "GIF", 3) != 0) return false;
    F.ScreenW = In.Word(6);
    F.ScreenH = In.Word(8);
    const uint8_t ScreenFlags = In.Data[10];
    In.At = 13;
    if (!ReadColorTable(In, ScreenFlags, F.Colors, F.ColorCount)) return false;
    for (;;) {
        if (!In.Has(1)) return false;
        const uint8_t Record = In.Data[In.At++];
        if (Record == ',') break;
        if (Record != '!' || !In.Has(1)) return false;  // the trailer before a frame, or not a record
        const uint8_t Label = In.Data[In.At++];
        for (bool First = true;; First = false) {
            if (!In.Has(1)) return false;
            const uint8_t Length = In.Data[In.At++];
            if (Length == 0) break;
            if (!In.Has(Length)) return false;
            if (First && Label == 0xF9 && Length >= 4)
                F.Transparent = (In.Data[In.At] & 1) ? In.Data[In.At + 3] : -1;
            In.At += Length;
        }
    }
    if (!In.Has(9)) return false;
    F.Left = In.Word(0);
    F.Top = In.Word(2);
    F.Width = In.Word(4);
    F.Height = In.Word(6);
    const uint8_t FrameFlags = In.Data[In.At + 8];
    F.Interlaced = (FrameFlags & 0x40) != 0;
    In.At += 9;
    if (!ReadColorTable(In, FrameFlags, F.Colors, F.ColorCount) || !In.Has(1)) return false;
    F.CodeSize = In.Data[In.At++];
    return true;
}

// Memory the thread keeps from one frame to the next: the data blocks' bytes
// joined, the frame's indexes and the code table. Fresh memory is dear under
// Wine (new pages every time), dearer than decoding a small picture.
struct TGifWork {
    std::unique_ptr<uint8_t[]> Codes, Indexes;
    size_t CodesSize = 0, IndexesSize = 0;
    struct TEntry {
        uint32_t Pos, Len;  // where the code's string first appeared in the indexes, and its length
    } Table[MaxCodes];
};

// Bytes to spare past the end of the joined data (the bit reader loads eight
// at a time) and of the indexes (a short string is copied sixteen at a time).
constexpr size_t CodeSlack = 8, IndexSlack = 16;
// Above this a buffer is not kept for the next frame.
constexpr size_t KeptBytes = size_t(8) << 20;

bool Reserve(std::unique_ptr<uint8_t[]>& Buffer, size_t& Have, size_t Need)
{
    if (Have >= Need) return true;
    Buffer.reset();
    Have = 0;
    // Grown in steps of 64 KB, so that frames of similar sizes share it.
    const size_t Grown = (Need + 0xFFFF) & ~size_t(0xFFFF);
    Buffer.reset(new (std::nothrow) uint8_t[Grown]);
    if (!Buffer) return false;
    Have = Grown;
    return true;
}

void Release(std::unique_ptr<uint8_t[]>& Buffer, size_t& Have)
{
    if (Have <= KeptBytes) return;
    Buffer.reset();
    Have = 0;
}

// The data blocks from In's position joined into Work.Codes (Count bytes,
// then CodeSlack zeros); In is left after their terminator. False when a
// block or the terminator is cut off: giflib then fails, on the block or
// when it passes over the blocks after the last pixel.
bool JoinDataBlocks(TGifBytes& In, TGifWork& Work, size_t& Count)
{
    // The blocks' lengths first: the frame's data alone is joined, not the
    // frames after it (an animation's file can be many times its first frame).
    Count = 0;
    size_t At = In.At;
    for (;;) {
        if (At >= In.Size) return false;
        const uint8_t Length = In.Data[At++];
        if (Length == 0) break;
        if (Length > In.Size - At) return false;
        Count += Length;
        At += Length;
    }
    if (!Reserve(Work.Codes, Work.CodesSize, Count + CodeSlack)) return false;
    uint8_t* To = Work.Codes.get();
    while (const uint8_t Length = In.Data[In.At++]) {
        std::memcpy(To, In.Data + In.At, Length);
        To += Length;
        In.At += Length;
    }
    std::memset(To, 0, CodeSlack);
    return true;
}

// A string of at most IndexSlack indexes copied whole: the bytes past its
// end are written over by the strings after it (or lie in the slack), and
// the source may run into the destination, so it is read first.
inline void CopyShort(uint8_t* To, const uint8_t* From)
{
    uint8_t Chunk[IndexSlack];
    std::memcpy(Chunk, From, IndexSlack);
    std::memcpy(To, Chunk, IndexSlack);
}

// How the LZW codes of a frame told its pixels.
enum class TCodesRead {
    Clean,    // every pixel, then clear codes and the end code, or nothing but zero bits
    Overrun,  // every pixel giflib gives, but the data does not end there: the last
              // string runs past the frame, or codes follow the last pixel (damage)
    Refused,  // no picture giflib is sure to give (see DecodeCodes)
};

// True when every bit of Codes (Count bytes) from bit BitAt on is 0: the
// padding of the last byte, without an end code.
bool OnlyZeroBits(const uint8_t* Codes, size_t Count, uint64_t BitAt)
{
    size_t At = static_cast<size_t>(BitAt >> 3);
    if (At >= Count) return true;
    if (Codes[At] >> (BitAt & 7)) return false;
    while (++At < Count)
        if (Codes[At]) return false;
    return true;
}

// The LZW codes in Codes (Count bytes) decoded into Out's Total indexes, the
// codes read as giflib reads them: least significant bit first, each as wide
// as giflib's count of codes read since the last clear says, the table full
// at 4096 codes. Refused for anything giflib would fail on or answer with
// pixels of its own making: the end code or the end of the data before the
// last pixel, a code the table does not hold yet. A frame's data ends where
// its pixels do; one that does not is damaged (a changed byte puts every
// code after it out of step), though giflib gives its pixels.
TCodesRead DecodeCodes(const uint8_t* Codes, size_t Count, uint32_t CodeSize, uint8_t* Out, size_t Total,
                       TGifWork::TEntry* Table)
{
    const uint32_t Clear = 1u << CodeSize, End = Clear + 1;
    // giflib's counters, which set the width of the next code.
    uint32_t Running = End + 1, Bits = CodeSize + 1, Limit = 1u << Bits;
    uint32_t Next = End + 1;  // the first code the table does not hold
    bool HaveLast = false;    // a string since the last clear, to grow the table from
    size_t LastPos = 0;
    uint32_t LastLen = 0;
    const uint64_t DataBits = uint64_t(Count) * 8;
    uint64_t BitAt = 0;
    auto ReadCode = [&](uint32_t Width) {
        const uint8_t* P = Codes + (BitAt >> 3);
        const uint32_t Window = uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16;
        const uint32_t Code = (Window >> (BitAt & 7)) & ((1u << Width) - 1);
        BitAt += Width;
        if (Running < MaxCodes + 1 && ++Running > Limit && Bits < 12) {
            Limit <<= 1;
            ++Bits;
        }
        if (Code == Clear) {
            Running = End + 1;
            Bits = CodeSize + 1;
            Limit = 1u << Bits;
        }
        return Code;
    };
    bool Overrun = false;
    size_t Pos = 0;
    while (Pos < Total) {
        if (BitAt + Bits > DataBits) return TCodesRead::Refused;
        const uint32_t Code = ReadCode(Bits);
        if (Code == Clear) {
            Next = End + 1;
            HaveLast = false;
            continue;
        }
        uint32_t Len;
        if (Code < Clear) {
            Out[Pos] = static_cast<uint8_t>(Code);
            Len = 1;
        } else if (Code > End && Code < Next) {
            // A string the table holds: it lies earlier in the indexes, whole.
            const TGifWork::TEntry E = Table[Code];
            Len = E.Len;
            if (Len <= IndexSlack)
                CopyShort(Out + Pos, Out + E.Pos);
            else
                std::memcpy(Out + Pos, Out + E.Pos, std::min<size_t>(Len, Total - Pos));
        } else if (Code == Next && HaveLast && Next < MaxCodes) {
            // The code being defined: the last string and its own first index,
            // which is the last string's first.
            Len = LastLen + 1;
            if (Len <= IndexSlack)
                CopyShort(Out + Pos, Out + LastPos);
            else
                std::memcpy(Out + Pos, Out + LastPos, std::min<size_t>(LastLen, Total - Pos));
            if (LastLen < Total - Pos) Out[Pos + LastLen] = Out[LastPos];
        } else {
            return TCodesRead::Refused;
        }
        // The last string and this one's first index make the next code.
        if (HaveLast && Next < MaxCodes) Table[Next++] = {static_cast<uint32_t>(LastPos), LastLen + 1};
        HaveLast = true;
        LastPos = Pos;
        LastLen = Len;
        Overrun = Len > Total - Pos;
        Pos += std::min<size_t>(Len, Total - Pos);
    }
    if (Overrun) return TCodesRead::Overrun;
    // After the last pixel: clear codes, then the end code (a short one when
    // the data ends inside it) or only the last byte's zero bits.
    for (;;) {
        if (OnlyZeroBits(Codes, Count, BitAt)) return TCodesRead::Clean;
        const uint32_t Width = static_cast<uint32_t>(std::min<uint64_t>(Bits, DataBits - BitAt));
        const uint32_t Code = ReadCode(Width);
        if (Code == (End & ((1u << Width) - 1))) return TCodesRead::Clean;
        if (Width < Bits || Code != Clear) return TCodesRead::Overrun;
    }
}

}  // namespace

bool DecodeGifFrame(const uint8_t* Data, size_t Size, TCustomBitmap32* Bitmap, size_t& Used, bool& Damaged)
{
    Bitmap->SetSize(0, 0);
    Damaged = false;
    TGifBytes In{Data, Size};
    TGifFrameFacts F{};
    if (!ReadFrameFacts(In, F)) return false;
    // A code size giflib reads oddly or refuses, and the sizes DecodeGif
    // refuses, are left to it.
    if (F.Width == 0 || F.Height == 0 || F.CodeSize < 2 || F.CodeSize > 8) return false;
    const uint64_t Total = uint64_t(F.Width) * F.Height;
    if (!PictureSizeAllowed(F.Width, F.Height) || Total > 4096 * uint64_t(Size - In.At) + 4096) return false;
    // A frame outside its screen is left to giflib too, once its data has
    // said whether it is damaged.
    const bool Inside = F.Left + F.Width <= F.ScreenW && F.Top + F.Height <= F.ScreenH;
    if (Inside && !PictureSizeAllowed(F.ScreenW, F.ScreenH)) return false;

    thread_local std::unique_ptr<TGifWork> Kept;
    if (!Kept) Kept.reset(new (std::nothrow) TGifWork);
    if (!Kept) return false;
    TGifWork& Work = *Kept;
    size_t Count = 0;
    TCodesRead Read = TCodesRead::Refused;
    if (JoinDataBlocks(In, Work, Count) &&
        Reserve(Work.Indexes, Work.IndexesSize, static_cast<size_t>(Total) + IndexSlack)) {
        Read = DecodeCodes(Work.Codes.get(), Count, F.CodeSize, Work.Indexes.get(), static_cast<size_t>(Total),
                           Work.Table);
        Damaged = Read != TCodesRead::Clean;
    }
    auto Keep = [&] {
        Release(Work.Codes, Work.CodesSize);
        Release(Work.Indexes, Work.IndexesSize);
    };
    if (!Inside || Read == TCodesRead::Refused || AllocateBitmap(Bitmap, F.ScreenW, F.ScreenH) != ilrLoaded) {
        Keep();
        Bitmap->SetSize(0, 0);
        return false;
    }
    // Transparent around a frame smaller than the screen.
    if (F.Width < F.ScreenW || F.Height < F.ScreenH) Bitmap->Clear(0);

    // The frame's own colours, else the global ones; indexes past the end are black.
    TColor32 Colors[256];
    std::fill_n(Colors, 256, TColor32(0xFF000000));
    for (uint32_t I = 0; I < F.ColorCount; ++I)
        Colors[I] = 0xFF000000u | TColor32(F.Colors[3 * I]) << 16 | TColor32(F.Colors[3 * I + 1]) << 8 |
                    F.Colors[3 * I + 2];
    if (F.Transparent >= 0) Colors[F.Transparent] &= 0xFFFFFF;

    // The rows in the file's order: an interlaced frame's every eighth row
    // from 0, every eighth from 4, every fourth from 2, every second from 1.
    static const uint32_t Start[4] = {0, 4, 2, 1}, Step[4] = {8, 8, 4, 2};
    const uint8_t* Row = Work.Indexes.get();
    for (uint32_t Pass = F.Interlaced ? 0 : 3; Pass < 4; ++Pass)
        for (uint32_t Y = F.Interlaced ? Start[Pass] : 0; Y < F.Height; Y += F.Interlaced ? Step[Pass] : 1) {
            TColor32* Dst = Bitmap->GetRowPtr(static_cast<Integer>(F.Top + Y)) + F.Left;
            for (uint32_t X = 0; X < F.Width; ++X) Dst[X] = Colors[Row[X]];
            Row += F.Width;
        }
    Keep();
    Used = In.At;
    return true;
}
