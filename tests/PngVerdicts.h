// One table of PNG files for every road that reads a PNG (the picture class,
// the image-file routines whole, by rows and reduced, the size reader): each
// file with the one verdict every road must give it, and its pixels when it
// reads. The files are the edges where the readers' chunk walks part: what
// comes before the header, after the image data, palettes of every length in
// every colour type, chunk types and claims. Made here, with stored deflate
// blocks, so that nothing but these bytes decides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PictureClaims.h"

namespace PngVerdicts {

using PictureClaims::TBytes;

// Every picture of the table is 3 x 2.
constexpr uint32_t Width = 3, Height = 2;

struct TCase {
    std::string Name;
    TBytes File;
    bool Reads;                    // else damaged, on every road
    std::vector<uint32_t> Pixels;  // 0xAARRGGBB, rows top to bottom, when it reads
    bool SizeKnown;                // the size reader finds 3 x 2, else nothing
};

inline uint32_t Adler32(const TBytes& Data)
{
    uint32_t A = 1, B = 0;
    for (uint8_t Byte : Data) {
        A = (A + Byte) % 65521;
        B = (B + A) % 65521;
    }
    return B << 16 | A;
}

// Raw as a zlib stream of one stored block.
inline TBytes Zlib(const TBytes& Raw)
{
    TBytes Z = {0x78, 0x01, 0x01};
    const uint16_t N = static_cast<uint16_t>(Raw.size());
    Z.insert(Z.end(), {static_cast<uint8_t>(N), static_cast<uint8_t>(N >> 8), static_cast<uint8_t>(~N),
                       static_cast<uint8_t>(~N >> 8)});
    Z.insert(Z.end(), Raw.begin(), Raw.end());
    PictureClaims::Be(Z, Adler32(Raw));
    return Z;
}

inline TBytes Header(uint8_t Depth, uint8_t ColourType)
{
    TBytes H;
    PictureClaims::Be(H, Width);
    PictureClaims::Be(H, Height);
    H.insert(H.end(), {Depth, ColourType, 0, 0, 0});
    return H;
}

// A palette of Count entries: entry I is (I * 7, 255 - I, I * 3) mod 256,
// entry 0 and 1 as given.
inline TBytes Palette(int Count, uint32_t First = 0x0C2238, uint32_t Second = 0xFA8000)
{
    TBytes P;
    for (int I = 0; I < Count; ++I) {
        const uint32_t C = I == 0 ? First : I == 1 ? Second : uint32_t((I * 7) & 255) << 16 |
                                                                uint32_t((255 - I) & 255) << 8 | uint32_t((I * 3) & 255);
        P.insert(P.end(), {static_cast<uint8_t>(C >> 16), static_cast<uint8_t>(C >> 8), static_cast<uint8_t>(C)});
    }
    return P;
}

struct TChunk {
    const char* Type;
    TBytes Data;
    int64_t Claim = -1;  // the length the header claims, when not the data's
    bool BadSum = false;
};

inline TBytes File(const std::vector<TChunk>& Chunks)
{
    TBytes F = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const TChunk& C : Chunks) {
        PictureClaims::PngChunk(F, C.Type, C.Data,
                                C.Claim >= 0 ? static_cast<uint32_t>(C.Claim) : static_cast<uint32_t>(C.Data.size()));
        if (C.BadSum) F.back() ^= 0x55;
    }
    return F;
}

inline std::vector<TCase> Cases()
{
    // The truecolour picture: red, green, blue / a dark blue-grey, brown, white.
    const std::vector<uint32_t> Rgb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0A141E, 0xFFC86432, 0xFFFFFFFF};
    TBytes RgbRaw;
    for (uint32_t Y = 0; Y < Height; ++Y) {
        RgbRaw.push_back(0);
        for (uint32_t X = 0; X < Width; ++X) {
            const uint32_t C = Rgb[Y * Width + X];
            RgbRaw.insert(RgbRaw.end(), {static_cast<uint8_t>(C >> 16), static_cast<uint8_t>(C >> 8),
                                         static_cast<uint8_t>(C)});
        }
    }
    const TBytes Data = Zlib(RgbRaw), Ihdr = Header(8, 2);
    const TChunk H{"IHDR", Ihdr}, D{"IDAT", Data}, E{"IEND", {}}, Text{"tEXt", {'a', 0, 'b'}};
    const TBytes FirstHalf(Data.begin(), Data.begin() + 9), SecondHalf(Data.begin() + 9, Data.end());
    // 1-bit indexes 1 0 1 / 0 1 1 through entries 0 and 1.
    const std::vector<uint32_t> Indexed = {0xFFFA8000, 0xFF0C2238, 0xFFFA8000, 0xFF0C2238, 0xFFFA8000, 0xFFFA8000};
    const TBytes Bits = Zlib({0, 0xA0, 0, 0x60});
    // 8-bit indexes 0 1 5 / 1 0 5, two entries: 5 is past the palette's end, opaque black.
    const TBytes Past = Zlib({0, 0, 1, 5, 0, 1, 0, 5});
    const std::vector<uint32_t> PastPixels = {0xFF0C2238, 0xFFFA8000, 0xFF000000, 0xFFFA8000, 0xFF0C2238, 0xFF000000};
    // 8-bit grey 0 128 255 / 1 2 3.
    const TBytes Grey = Zlib({0, 0, 128, 255, 0, 1, 2, 3});
    const std::vector<uint32_t> GreyPixels = {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF010101, 0xFF020202, 0xFF030303};
    // Green is the transparent colour.
    std::vector<uint32_t> Keyed = Rgb;
    Keyed[1] = 0x0000FF00;
    TBytes Cut = File({H, D});
    Cut.resize(Cut.size() - 10);

    return {
        {"truecolour", File({H, D, E}), true, Rgb, true},
        {"truecolour, image data in two chunks", File({H, {"IDAT", FirstHalf}, {"IDAT", SecondHalf}, E}), true, Rgb,
         true},
        {"truecolour with a suggested palette of 256 colours", File({H, {"PLTE", Palette(256)}, D, E}), true, Rgb, true},
        {"truecolour with a suggested palette of 300 colours", File({H, {"PLTE", Palette(300)}, D, E}), true, Rgb, true},
        {"truecolour with a palette of 300 colours whose check sum is wrong",
         File({H, {"PLTE", Palette(300), -1, true}, D, E}), false, {}, true},
        {"truecolour with a palette of 2 colours whose check sum is wrong", File({H, {"PLTE", Palette(2), -1, true}, D, E}),
         false, {}, true},
        {"truecolour with two palettes", File({H, {"PLTE", Palette(4)}, {"PLTE", Palette(4)}, D, E}), false, {}, true},
        {"truecolour with a palette of no whole colour", File({H, {"PLTE", {1, 2, 3, 4}}, D, E}), true, Rgb, true},
        {"truecolour with a palette that claims past the file's end", File({H, {"PLTE", Palette(2), 900}}), false, {},
         true},
        {"grey with a palette", File({{"IHDR", Header(8, 0)}, {"PLTE", Palette(300)}, {"IDAT", Grey}, E}), true,
         GreyPixels, true},
        {"1-bit indexed with a palette of 256 colours",
         File({{"IHDR", Header(1, 3)}, {"PLTE", Palette(256)}, {"IDAT", Bits}, E}), true, Indexed, true},
        {"1-bit indexed with a palette of 2 colours", File({{"IHDR", Header(1, 3)}, {"PLTE", Palette(2)}, {"IDAT", Bits}, E}),
         true, Indexed, true},
        {"8-bit indexed with a palette of 300 colours",
         File({{"IHDR", Header(8, 3)}, {"PLTE", Palette(300)}, {"IDAT", Past}, E}), false, {}, true},
        {"8-bit indexed using an entry past its palette's end",
         File({{"IHDR", Header(8, 3)}, {"PLTE", Palette(2)}, {"IDAT", Past}, E}), true, PastPixels, true},
        {"indexed without a palette", File({{"IHDR", Header(8, 3)}, {"IDAT", Past}, E}), false, {}, true},
        {"truecolour with a transparent colour", File({H, {"tRNS", {0, 0, 0, 255, 0, 0}}, D, E}), true, Keyed, true},
        {"no end chunk", File({H, D}), true, Rgb, true},
        {"a chunk after the image data claims 1.6 GB",
         File({H, D, {"tEXt", {'d', 'd', 'd', 'd'}, PictureClaims::PngChunkClaim}}), true, Rgb, true},
        {"a chunk type holding a digit after the image data", File({H, D, {"tE5t", {'a', 0, 'b'}}, E}), true, Rgb, true},
        {"a chunk of no known critical type after the image data", File({H, D, {"QUAL", {1}}, E}), true, Rgb, true},
        {"a chunk type holding a digit before the image data", File({H, {"tE5t", {'a', 0, 'b'}}, D, E}), false, {},
         true},
        {"a text chunk before the header", File({Text, H, D, E}), true, Rgb, true},
        {"a critical chunk of no known type before the header", File({{"QUAL", {1}}, H, D, E}), false, {}, false},
        {"a text chunk before the header claims past the file's end", File({{"tEXt", {'a', 0}, 5000}, H, D, E}), false,
         {}, false},
        {"the image data before any header", File({D, H, E}), false, {}, false},
        {"a header of the wrong length", File({{"IHDR", TBytes(Ihdr.begin(), Ihdr.end() - 1)}, D, E}), false, {},
         false},
        {"a text chunk cuts the image data apart", File({H, {"IDAT", FirstHalf}, Text, {"IDAT", SecondHalf}, E}), false,
         {}, true},
        {"the file ends inside the image data", Cut, false, {}, true},
        {"the image data's check sum is wrong", File({H, {"IDAT", Data, -1, true}, E}), false, {}, true},
        {"a text chunk claims past the file's end before the image data", File({H, {"tEXt", {'a', 0}, 5000}, D, E}),
         false, {}, true},
        {"the end chunk before the image data", File({H, E, D, E}), false, {}, true},
    };
}

}  // namespace PngVerdicts
