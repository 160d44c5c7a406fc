// Bitmaps of the kinds other programs write besides the plain Windows BMP:
// OS/2's first header (12 bytes, 16-bit sides, colour entries of 3 bytes) at
// 1, 4, 8 and 24 bits, its later header (64 bytes, or its first 16), and 2
// bits a pixel. Each file is written byte by byte from a known picture of 7 x
// 3 (rows padded, stored bottom-up), so the pixels every reader must give are
// known by construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BmpKinds {

using TBytes = std::vector<uint8_t>;

enum class THeader { Os2Core, Os2Short, Os2, Windows };

struct TKind {
    const char* Name;
    const char* FileName;
    TBytes Bytes;
    int Width, Height;
    std::vector<uint32_t> Pixels;  // 0xAARRGGBB, the top row first
    int Depth;                     // the depth code the decoder reports
    bool TableByOffset;            // shorter than its header says: the pixels' offset ends it
};

inline void Le(TBytes& B, uint32_t V, int Bytes)
{
    for (int I = 0; I < Bytes; ++I) B.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

// A colour of its own for each palette index.
inline uint32_t IndexColour(uint32_t I) { return ((I * 97 + 31) & 0xFF) << 16 | ((I * 53 + 200) & 0xFF) << 8 | ((I * 29 + 7) & 0xFF); }

// A file of Bits per pixel with Header: Colours entries of palette (fewer
// than the depth holds make a short table, whose end the pixel offset marks),
// or none for 24 bits.
inline TKind Make(const char* Name, const char* FileName, THeader Header, int Bits, uint32_t Colours)
{
    const int W = 7, H = 3;
    auto Value = [&](int X, int Y) -> uint32_t {
        if (Bits == 24) return uint32_t(X * 36) << 16 | uint32_t(Y * 120 + 5) << 8 | uint32_t(255 - X * 30 - Y);
        return uint32_t(X * 3 + Y * 5 + 1) % Colours;
    };
    TBytes Info;
    const uint32_t InfoSize = Header == THeader::Os2Core ? 12 : Header == THeader::Os2Short ? 16
                              : Header == THeader::Os2   ? 64 : 40;
    Le(Info, InfoSize, 4);
    Le(Info, W, Header == THeader::Os2Core ? 2 : 4);
    Le(Info, H, Header == THeader::Os2Core ? 2 : 4);
    Le(Info, 1, 2);
    Le(Info, static_cast<uint32_t>(Bits), 2);
    if (InfoSize >= 40) {
        const uint32_t Stride = (W * Bits + 31) / 32 * 4;
        for (uint32_t V : {0u, Stride * H, 2835u, 2835u, Colours, 0u}) Le(Info, V, 4);  // no compression
        Info.resize(InfoSize, 0);  // OS/2's units, rendering and colour encoding: 0
    }
    const bool Indexed = Bits <= 8;
    const int Entry = Header == THeader::Os2Core ? 3 : 4;
    TBytes Table;
    for (uint32_t I = 0; Indexed && I < Colours; ++I) {
        const uint32_t C = IndexColour(I);
        Le(Table, C, 3);
        if (Entry == 4) Table.push_back(0);
    }
    TBytes Rows;
    for (int Y = H - 1; Y >= 0; --Y) {
        TBytes Row((W * Bits + 31) / 32 * 4, 0);
        for (int X = 0; X < W; ++X) {
            const uint32_t V = Value(X, Y);
            if (Bits == 24) {
                Row[3 * X] = static_cast<uint8_t>(V), Row[3 * X + 1] = static_cast<uint8_t>(V >> 8);
                Row[3 * X + 2] = static_cast<uint8_t>(V >> 16);
            } else {
                const int Bit = X * Bits, PerByte = 8 / Bits;
                Row[Bit / 8] |= static_cast<uint8_t>(V << ((PerByte - 1 - X % PerByte) * Bits));
            }
        }
        Rows.insert(Rows.end(), Row.begin(), Row.end());
    }
    const uint32_t Offset = static_cast<uint32_t>(14 + Info.size() + Table.size());
    const bool NoCount = Header == THeader::Os2Core || Header == THeader::Os2Short;
    TKind K{Name, FileName, {'B', 'M'}, W, H, {}, Bits == 2 ? 4 : Bits, Indexed && NoCount && Colours < (1u << Bits)};
    Le(K.Bytes, Offset + static_cast<uint32_t>(Rows.size()), 4);
    Le(K.Bytes, 0, 4);
    Le(K.Bytes, Offset, 4);
    for (const TBytes* Part : {&Info, &Table, &Rows}) K.Bytes.insert(K.Bytes.end(), Part->begin(), Part->end());
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            K.Pixels.push_back(0xFF000000u | (Indexed ? IndexColour(Value(X, Y)) : Value(X, Y)));
    return K;
}

// One file of each kind.
inline std::vector<TKind> All()
{
    return {
        Make("OS/2, 1 bit", "os2_1.bmp", THeader::Os2Core, 1, 2),
        Make("OS/2, 4 bits", "os2_4.bmp", THeader::Os2Core, 4, 16),
        Make("OS/2, 8 bits", "os2_8.bmp", THeader::Os2Core, 8, 256),
        Make("OS/2, 8 bits, 11 colours", "os2_8_short.bmp", THeader::Os2Core, 8, 11),
        Make("OS/2, 24 bits", "os2_24.bmp", THeader::Os2Core, 24, 0),
        Make("OS/2 later header, 16 bytes, 1 bit", "os2v2_16_1.bmp", THeader::Os2Short, 1, 2),
        Make("OS/2 later header, 64 bytes, 8 bits", "os2v2_64_8.bmp", THeader::Os2, 8, 200),
        Make("OS/2 later header, 64 bytes, 24 bits", "os2v2_64_24.bmp", THeader::Os2, 24, 0),
        Make("2 bits", "win_2.bmp", THeader::Windows, 2, 4),
        Make("2 bits, 3 colours", "win_2_3.bmp", THeader::Windows, 2, 3),
    };
}

// A text file that begins as a BMP does: no picture at all.
inline TBytes TextBeginningBm()
{
    const std::string Text = "BM: minutes of the meeting of 3 May.\r\nPresent: everyone who was there.\r\n";
    return TBytes(Text.begin(), Text.end());
}

// OS/2's first header claiming Width x Height (16-bit sides), 24 bits, no
// pixels behind it.
inline TBytes Os2Claiming(uint16_t Width, uint16_t Height)
{
    TBytes B{'B', 'M'};
    for (uint32_t V : {26u, 0u, 26u, 12u}) Le(B, V, 4);
    for (uint32_t V : {uint32_t(Width), uint32_t(Height), 1u, 24u}) Le(B, V, 2);
    return B;
}

}  // namespace BmpKinds
