// Pictures of a few bytes whose headers claim more pixels than the program's
// picture limit, as the tests of the readers feed them: the bytes of the
// file (or packed DIB), with no pixel data worth the name behind the header.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace PictureClaims {

using TBytes = std::vector<uint8_t>;

inline void Le(TBytes& B, uint32_t V, int Bytes)
{
    for (int I = 0; I < Bytes; ++I) B.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

inline void Be(TBytes& B, uint32_t V)
{
    for (int I = 3; I >= 0; --I) B.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

// A packed RLE8 DIB of 243 x 262,149 (63.7 million pixels) whose runs end at
// once, with 8 palette entries: 74 bytes.
inline TBytes HugeRle8Dib()
{
    TBytes B;
    for (uint32_t V : {40u, 243u, 262149u}) Le(B, V, 4);
    Le(B, 1, 2);
    Le(B, 8, 2);
    for (uint32_t V : {1u, 2u, 0u, 0u, 8u, 0u}) Le(B, V, 4);  // RLE8, 2 bytes of runs, 8 colours
    B.insert(B.end(), 32, 0);
    B.insert(B.end(), {0, 1});  // end of the picture
    return B;
}

// The same as a BMP file of 88 bytes.
inline TBytes HugeRle8Bmp()
{
    const TBytes Dib = HugeRle8Dib();
    TBytes B = {'B', 'M'};
    Le(B, 14 + static_cast<uint32_t>(Dib.size()), 4);
    Le(B, 0, 4);
    Le(B, 14 + 40 + 32, 4);
    B.insert(B.end(), Dib.begin(), Dib.end());
    return B;
}

// A GIF of a ScreenW x ScreenH screen and one frame of FrameW x FrameH at
// (Left, 0) whose codes give one pixel; a global table of two colours.
// With BlockOf44 the codes are one block of 44 zero bytes instead.
inline TBytes Gif(uint32_t ScreenW, uint32_t ScreenH, uint32_t Left, uint32_t FrameW, uint32_t FrameH,
                  bool BlockOf44 = false)
{
    TBytes G = {'G', 'I', 'F', '8', '9', 'a'};
    Le(G, ScreenW, 2);
    Le(G, ScreenH, 2);
    G.insert(G.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C});
    for (uint32_t V : {Left, 0u, FrameW, FrameH}) Le(G, V, 2);
    G.insert(G.end(), {0, 2});  // no local table, code size 2
    if (BlockOf44) {
        G.push_back(44);
        G.insert(G.end(), 44, 0);
    } else {
        G.insert(G.end(), {2, 0x44, 0x01});  // clear, index 0, end
    }
    G.insert(G.end(), {0, 0x3B});
    return G;
}

// The LZW codes (code size 2, in data sub-blocks and their terminator) of
// Pixels pixels of index 0, as giflib's encoder makes them: each code one
// pixel longer than the one before, a clear when the table is full. A few
// kilobytes give a million pixels.
inline TBytes GifZeroRun(uint64_t Pixels)
{
    TBytes Codes;
    uint32_t Bits = 0, Width = 3, Next = 6;  // clear 4, end 5
    int Held = 0;
    auto Put = [&](uint32_t Code) {
        Bits |= Code << Held;
        for (Held += static_cast<int>(Width); Held >= 8; Held -= 8, Bits >>= 8) Codes.push_back(uint8_t(Bits));
        if (Next >= (1u << Width) && Width < 12) ++Width;
    };
    // The code of the run of Length zeros: 0 for one, else the table's entry.
    auto CodeOf = [](uint64_t Length) { return Length == 1 ? 0u : uint32_t(6 + Length - 2); };
    Put(4);
    uint64_t Length = 1;  // the run the next code stands for
    for (uint64_t Left = Pixels - 1; Left > 0; --Left) {
        if (Length + 1 <= Next - 5) {  // the table holds one longer
            ++Length;
            continue;
        }
        Put(CodeOf(Length));
        Length = 1;
        if (Next >= 4095) {
            Put(4);
            Width = 3, Next = 6;
        } else {
            ++Next;
        }
    }
    Put(CodeOf(Length));
    Put(5);
    if (Held > 0) Codes.push_back(uint8_t(Bits));
    TBytes Blocks = {2};  // the code size
    for (size_t At = 0; At < Codes.size(); At += 255) {
        const size_t N = std::min<size_t>(255, Codes.size() - At);
        Blocks.push_back(uint8_t(N));
        Blocks.insert(Blocks.end(), Codes.begin() + static_cast<std::ptrdiff_t>(At),
                      Codes.begin() + static_cast<std::ptrdiff_t>(At + N));
    }
    Blocks.push_back(0);
    return Blocks;
}

// An animation of Frames frames of W x H, each of colour 0: white in the
// global table, red in the first frame's own. Each frame's LZW data is a few
// kilobytes: 60 frames of 5000 x 5000 are 1 MB.
inline TBytes ManyFramesGif(uint16_t W, uint16_t H, uint32_t Frames)
{
    TBytes G = {'G', 'I', 'F', '8', '9', 'a'};
    Le(G, W, 2);
    Le(G, H, 2);
    G.insert(G.end(), {0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0});  // white, black
    const TBytes Run = GifZeroRun(uint64_t(W) * H);
    for (uint32_t F = 0; F < Frames; ++F) {
        G.push_back(0x2C);
        for (uint32_t V : {0u, 0u, uint32_t(W), uint32_t(H)}) Le(G, V, 2);
        if (F == 0)
            G.insert(G.end(), {0x80, 0xFF, 0, 0, 0, 0, 0});  // red, black
        else
            G.push_back(0);
        G.insert(G.end(), Run.begin(), Run.end());
    }
    G.push_back(0x3B);
    return G;
}

// A GIF of 77 bytes: a screen of 1 x 1,593 and a frame of 1 x 1,593 at
// x = 31,388: a canvas of 50 million pixels around 1,593 of them.
inline TBytes FarFrameGif() { return Gif(1, 1593, 31388, 1, 1593, true); }

// A baseline grey JPEG of W x H that ends after its scan header.
inline TBytes JpegHeader(uint16_t W, uint16_t H)
{
    TBytes J = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    J.insert(J.end(), 64, 1);
    J.insert(J.end(), {0xFF, 0xC0, 0, 11, 8, static_cast<uint8_t>(H >> 8), static_cast<uint8_t>(H),
                       static_cast<uint8_t>(W >> 8), static_cast<uint8_t>(W), 1, 1, 0x11, 0});
    J.insert(J.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0xFF, 0xD9});
    return J;
}

// A PNG chunk appended to P: length, type, Data and its check sum. Length is
// what the header claims, whatever Data holds.
inline void PngChunk(TBytes& P, const char* Type, const TBytes& Data, uint32_t Length)
{
    Be(P, Length);
    TBytes Crc(Type, Type + 4);
    Crc.insert(Crc.end(), Data.begin(), Data.end());
    P.insert(P.end(), Crc.begin(), Crc.end());
    uint32_t C = 0xFFFFFFFFu;
    for (uint8_t Byte : Crc) {
        C ^= Byte;
        for (int K = 0; K < 8; ++K) C = C & 1 ? (C >> 1) ^ 0xEDB88320u : C >> 1;
    }
    Be(P, ~C);
}

// An 8-bit RGB PNG of W x H whose image data is a zlib header alone.
inline TBytes PngHeader(uint32_t W, uint32_t H)
{
    TBytes P = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto Chunk = [&](const char* Type, const TBytes& Data) {
        PngChunk(P, Type, Data, static_cast<uint32_t>(Data.size()));
    };
    TBytes Ihdr;
    Be(Ihdr, W);
    Be(Ihdr, H);
    Ihdr.insert(Ihdr.end(), {8, 2, 0, 0, 0});
    Chunk("IHDR", Ihdr);
    Chunk("IDAT", {0x78, 0x9C});
    Chunk("IEND", {});
    return P;
}

// Every chunk type libpng knows, critical and ancillary, and one it does not
// know (an ancillary, private one).
inline const char* const PngChunkTypes[] = {"IHDR", "PLTE", "IDAT", "IEND", "bKGD", "cHRM", "eXIf",
                                            "gAMA", "hIST", "iCCP", "iTXt", "oFFs", "pCAL", "pHYs",
                                            "sBIT", "sCAL", "sPLT", "sRGB", "sTER", "tEXt", "tIME",
                                            "tRNS", "zTXt", "quAl"};

// An ancillary chunk changes no pixel of a picture whose reader does not
// read it; the transparency chunk does (these tests give it data of a length
// no RGB picture's takes, which is passed over too).
inline bool PngChunkIsAncillary(const char* Type) { return (Type[0] & 0x20) != 0; }

// Png (a PNG file) with a chunk of Type right after its header, whose
// header claims Length bytes and which holds Data: a claim of 1.6 GB in a
// file of a few hundred bytes, the check sum over what is there.
inline TBytes PngWithChunk(const TBytes& Png, const char* Type, uint32_t Length, const TBytes& Data)
{
    TBytes P(Png.begin(), Png.begin() + 33);
    PngChunk(P, Type, Data, Length);
    P.insert(P.end(), Png.begin() + 33, Png.end());
    return P;
}

// The claim the tests make: 1.6 GB.
constexpr uint32_t PngChunkClaim = 1600u << 20;

}  // namespace PictureClaims
