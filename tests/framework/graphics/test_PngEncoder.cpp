/*
 * Encodes generated pictures and byte runs and checks the result from outside the encoder: Decode
 * walks the PNG chunks, leans on zlib for checksums and inflating, and undoes the row filters
 * itself. MakeSamples feeds Encode, whose bytes go to Decode, and the samples must come back
 * equal. Other tests hold the bytes the same for different thread counts and pin their checksum
 * and length. The generated input is fixed by its size and seed, so changing how it is made also
 * changes the pinned values.
 */
#include "framework/graphics/PngEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Big-endian, as PNG stores its numbers: 00 00 03 84 gives 900. The top bytes are widened before
// the shift, since 0x89 << 24 would not fit a signed int.
uint32_t Get32(const uint8_t* P) { return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3]; }

// A picture whose rows favour each filter somewhere: flat runs, gradients,
// noise and a repeated row.
std::vector<uint8_t> MakeSamples(Integer W, Integer H, Integer Bpp, unsigned Seed)
{
    std::vector<uint8_t> P(size_t(W) * H * Bpp);
    // The seed and the order of the draws (row, column, channel) settle the noise, so reordering
    // the loops below would change the pictures.
    std::mt19937 Rng(Seed);
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X)
            for (Integer C = 0; C < Bpp; ++C) {
                uint8_t& V = P[(size_t(Y) * W + X) * Bpp + C];
                // Bands of seven rows: 0 to 6 take case 0, 7 to 13 the noise, and row 28 starts
                // over. A picture 11 rows high sees only the first two cases.
                switch ((Y / 7) % 4) {
                    case 0: V = static_cast<uint8_t>(X * 3 + C * 40); break;
                    case 1: V = static_cast<uint8_t>(Rng()); break;
                    case 2: V = static_cast<uint8_t>((X + Y) * (C + 1)); break;
                    default: V = static_cast<uint8_t>(Y * 11 + C); break;
                }
            }
    return P;
}

// What a reader does: the chunks checked, the IDAT data inflated as one zlib
// stream (which checks the Adler-32) and the rows unfiltered.
struct TDecodedPng {
    Integer Width = 0, Height = 0, ColorType = -1, Idats = 0;
    std::vector<uint8_t> Samples;
};

// The order of the comparisons settles ties: left, then up, then upper left. With A = 10, B = 25,
// C = 20, P is 15 and both PA and PC are 5, so the answer is 10. The sum runs from -255 to 510 and
// needs an int.
uint8_t Paeth(int A, int B, int C)
{
    const int P = A + B - C, PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
    return static_cast<uint8_t>(PA <= PB && PA <= PC ? A : PB <= PC ? B : C);
}

TDecodedPng Decode(const std::vector<uint8_t>& File)
{
    TDecodedPng D;
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(0, std::memcmp(File.data(), Signature, 8));
    std::vector<uint8_t> Zlib;
    size_t At = 8;
    std::string Order;
    // Twelve bytes are the least a chunk takes: length, type and CRC of four each. Fewer left over
    // end the loop, and the comparison of At with the file size then reports them.
    while (At + 12 <= File.size()) {
        const uint32_t Length = Get32(&File[At]);
        const std::string Type(reinterpret_cast<const char*>(&File[At + 4]), 4);
        EXPECT_LE(At + 12 + Length, File.size());
        // The CRC covers the type and the data but not the length field, hence the start at At + 4
        // and the four extra bytes.
        EXPECT_EQ(crc32(0, &File[At + 4], Length + 4), Get32(&File[At + 8 + Length])) << Type;
        const uint8_t* Data = &File[At + 8];
        if (Type == "IHDR") {
            D.Width = static_cast<Integer>(Get32(Data));
            D.Height = static_cast<Integer>(Get32(Data + 4));
            EXPECT_EQ(8, Data[8]);
            D.ColorType = Data[9];
            EXPECT_EQ(0, Data[10] | Data[11] | Data[12]);
        } else if (Type == "IDAT") {
            Zlib.insert(Zlib.end(), Data, Data + Length);
            ++D.Idats;
        }
        // A run of one letter counts once, so several IDATs in a row still give HDE, while IDATs
        // parted by a tEXt chunk would give HDEDE.
        if (Order.empty() || Order.back() != Type[1]) Order += Type[1];  // H, D, E
        At += 12 + Length;
    }
    EXPECT_EQ(File.size(), At);
    EXPECT_EQ("HDE", Order);
    const Integer Bpp = D.ColorType == 6 ? 4 : 3;
    const size_t RowBytes = size_t(D.Width) * Bpp;
    // Each row has a filter byte in front. The one byte more at the end lets a stream that is a
    // byte too long inflate and then fail the size check below.
    std::vector<uint8_t> Filtered(size_t(D.Height) * (RowBytes + 1) + 1);
    uLongf Size = static_cast<uLongf>(Filtered.size());
    EXPECT_EQ(Z_OK, uncompress(Filtered.data(), &Size, Zlib.data(), static_cast<uLong>(Zlib.size())));
    EXPECT_EQ(Filtered.size() - 1, Size);
    D.Samples.assign(size_t(D.Height) * RowBytes, 0);
    for (Integer Y = 0; Y < D.Height; ++Y) {
        const uint8_t* F = &Filtered[size_t(Y) * (RowBytes + 1)];
        EXPECT_LE(F[0], 4);
        uint8_t* Row = &D.Samples[size_t(Y) * RowBytes];
        const uint8_t* Up = Y ? Row - RowBytes : nullptr;
        for (size_t I = 0; I < RowBytes; ++I) {
            // Neighbours are taken from rows already decoded, a whole pixel back rather than a
            // byte back. Those outside the picture count as 0.
            const int A = I >= size_t(Bpp) ? Row[I - Bpp] : 0, B = Up ? Up[I] : 0,
                      C = Up && I >= size_t(Bpp) ? Up[I - Bpp] : 0;
            const int Pred = F[0] == 0 ? 0 : F[0] == 1 ? A : F[0] == 2 ? B : F[0] == 3 ? (A + B) / 2 : Paeth(A, B, C);
            // The sum wraps modulo 256, as the filters require: 250 with a prediction of 10 gives
            // 4.
            Row[I] = static_cast<uint8_t>(F[1 + I] + Pred);
        }
    }
    return D;
}

std::vector<uint8_t> Encode(const std::vector<uint8_t>& Samples, Integer W, Integer H, bool Alpha, Integer Level,
                            Integer Threads)
{
    const size_t RowBytes = size_t(W) * (Alpha ? 4 : 3);
    return EncodePng(
        W, H, Alpha, [&](Integer Y, uint8_t* Out) { std::memcpy(Out, &Samples[size_t(Y) * RowBytes], RowBytes); },
        Level, Threads);
}

// Small pictures are one slice; the large ones are cut into several, whose
// deflate streams are joined into the one zlib stream.
TEST(PngEncoder, DecodesToTheSamplesInEveryColourTypeAndSize)
{
    // MinIdats is a lower bound. The pictures asked for two hold over 2,100,000 bytes of samples.
    // In the 3 pixel wide one a row is 9 bytes plus its filter byte, so a slip at a row boundary
    // has 300,000 places to show.
    struct TCase {
        Integer W, H;
        bool Alpha;
        Integer Level;
        Integer MinIdats;
    } const Cases[] = {
        {1, 1, false, PngDefaultLevel, 1},    {1, 1, true, PngFastestLevel, 1},
        {37, 11, true, PngDefaultLevel, 1},   {37, 11, false, PngMaxLevel, 1},
        {900, 800, false, PngDefaultLevel, 2}, {700, 800, true, PngFastestLevel, 2},
        {700, 800, true, PngMaxLevel, 2},     {3, 300000, false, PngDefaultLevel, 2},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.W) + "x" + std::to_string(C.H) + (C.Alpha ? " RGBA" : " RGB"));
        const std::vector<uint8_t> Samples = MakeSamples(C.W, C.H, C.Alpha ? 4 : 3, unsigned(C.W + C.H));
        const TDecodedPng D = Decode(Encode(Samples, C.W, C.H, C.Alpha, C.Level, 0));
        EXPECT_EQ(C.W, D.Width);
        EXPECT_EQ(C.H, D.Height);
        EXPECT_EQ(C.Alpha ? 6 : 2, D.ColorType);
        EXPECT_GE(D.Idats, C.MinIdats);
        EXPECT_TRUE(D.Samples == Samples);
    }
}

TEST(PngEncoder, TheBytesDoNotDependOnTheThreads)
{
    const std::vector<uint8_t> Samples = MakeSamples(700, 800, 4, 5);
    const std::vector<uint8_t> One = Encode(Samples, 700, 800, true, PngDefaultLevel, 1);
    EXPECT_TRUE(One == Encode(Samples, 700, 800, true, PngDefaultLevel, 3));
    EXPECT_TRUE(One == Encode(Samples, 700, 800, true, PngDefaultLevel, 0));
}

TEST(PngEncoder, RefusesAnEmptyPicture)
{
    const TPngRowReader Nothing = [](Integer, uint8_t*) {};
    EXPECT_THROW(EncodePng(0, 5, false, Nothing), Exception);
    EXPECT_THROW(EncodePng(5, -1, true, Nothing), Exception);
}

}  // namespace

TEST(DeflateZlib, AnyInflaterReadsBackTheInput)
{
    // Around the slice size, compressible and not, at the ends of the levels.
    std::mt19937 Random(9);
    for (size_t Size : {size_t(0), size_t(1), size_t(2) << 20, (size_t(5) << 20) + 3}) {
        std::vector<uint8_t> In(Size);
        // Each 3000 bytes start with 1500 of a slow ramp and end with 1500 of noise, so both kinds
        // occur within one slice and across its edges.
        for (size_t I = 0; I < Size; ++I) In[I] = static_cast<uint8_t>(I % 3000 < 1500 ? I / 7 : Random());
        // Level 12 lies above zlib's own highest, 9, yet the output must still be a stream that
        // uncompress reads.
        for (Integer Level : {1, 9, 12}) {
            const std::vector<uint8_t> Z = DeflateZlib(
                Size, [&](size_t Offset, size_t N, uint8_t* Out) { std::memcpy(Out, In.data() + Offset, N); }, Level);
            // The spare 16 bytes let an output slightly too long show up as a wrong BackSize, and
            // keep the buffer from being empty when Size is 0.
            std::vector<uint8_t> Back(Size + 16);
            uLongf BackSize = static_cast<uLongf>(Back.size());
            ASSERT_EQ(uncompress(Back.data(), &BackSize, Z.data(), static_cast<uLong>(Z.size())), Z_OK)
                << Size << " " << Level;
            ASSERT_EQ(BackSize, Size);
            Back.resize(Size);
            EXPECT_EQ(Back, In) << Size << " " << Level;
            // The same bytes whatever the number of threads.
            EXPECT_EQ(DeflateZlib(
                          Size, [&](size_t Offset, size_t N, uint8_t* Out) { std::memcpy(Out, In.data() + Offset, N); },
                          Level, 1),
                      Z);
        }
    }
}

// The compressed bytes stay those that earlier versions wrote (files compared
// or cached by their bytes keep matching): pictures and data of several
// slices, compressible and not, at the ends of the levels.
TEST(DeflateZlib, WritesTheBytesEarlierVersionsWrote)
{
    struct TCase {
        const char* What;
        // Counts pixels for the pictures and bytes for the other data: 900 * 800 is divided by the
        // width below to get the height back.
        size_t Size;
        Integer Level;
        uint32_t Crc;
        size_t Bytes;
    } const Cases[] = {
        {"picture RGB", 900 * 800, PngDefaultLevel, 0x9F3725D3, 559664},
        {"picture RGBA", 700 * 800, PngFastestLevel, 0xED35CA79, 580278},
        {"picture RGBA", 700 * 800, PngMaxLevel, 0xF100FC9E, 575709},
        {"mixed data", (size_t(5) << 20) + 3, 1, 0x700E6BB9, 2680815},
        {"mixed data", (size_t(5) << 20) + 3, 9, 0x10527A2F, 2654671},
        {"noise", (size_t(3) << 20) + 77, 9, 0xF0D1A32F, 3146081},
    };
    for (const TCase& C : Cases) {
        std::vector<uint8_t> Out;
        const std::string What(C.What);
        if (What.rfind("picture", 0) == 0) {
            const bool Alpha = What == "picture RGBA";
            const Integer W = Alpha ? 700 : 900;
            const Integer H = static_cast<Integer>(C.Size / W);
            // These sizes, levels and seeds also occur in
            // DecodesToTheSamplesInEveryColourTypeAndSize, so the pinned pictures are known to
            // decode.
            Out = Encode(MakeSamples(W, H, Alpha ? 4 : 3, unsigned(W + H)), W, H, Alpha, C.Level, 0);
        } else {
            // Seeded anew for each case, so the two mixed inputs are identical and differ only in
            // level, and adding a case does not disturb the others.
            std::mt19937 Random(11);
            std::vector<uint8_t> In(C.Size);
            for (size_t I = 0; I < C.Size; ++I)
                In[I] = static_cast<uint8_t>(What == "noise" || I % 3000 >= 1500 ? Random() : I / 7);
            Out = DeflateZlib(
                C.Size, [&](size_t Offset, size_t N, uint8_t* Into) { std::memcpy(Into, In.data() + Offset, N); },
                C.Level);
        }
        const uint32_t Crc = static_cast<uint32_t>(crc32(0, Out.data(), static_cast<uInt>(Out.size())));
        // A stream may decode correctly and still fail here, as another choice of matches or
        // slices is enough to change the checksum.
        EXPECT_EQ(C.Crc, Crc) << What << " level " << C.Level;
        EXPECT_EQ(C.Bytes, Out.size()) << What << " level " << C.Level;
    }
}
