// Our GIF decoder against giflib: the files giflib writes, the tree's GIFs
// and streams of random codes (full tables with and without a clear, strings
// across rows and past the frame's end) give giflib's pictures to the byte;
// cut and changed files, frames outside their screen and odd code sizes get
// giflib's answer, whatever it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "GifCheck.h"
#include "ImageFixtures.h"

using namespace GifCheck;
using namespace ImageFixtures;

namespace {

const uint8_t* Bytes(const std::string& S) { return reinterpret_cast<const uint8_t*>(S.data()); }

struct TGifSpec {
    const char* Name;
    int ScreenW, ScreenH, Left, Top, Width, Height;
    int Colors;                 // entries of the colour table (a power of two)
    enum { Noise, Smooth, Stripes, Grid } Content;
    bool Interlaced = false;
    bool LocalColors = false;   // the frame's own table, beside a global one of 2 entries
    int Transparent = -1;       // a graphic control's transparent index
    bool Comment = false;       // a comment extension of several blocks before the frame
};

// A GIF written by giflib: one frame (a second one after it), its pixels by
// Content.
std::string MakeGif(const TGifSpec& S)
{
    std::string Out;
    int Error = 0;
    GifFileType* Gif = EGifOpen(&Out, GifWrite, &Error);
    std::vector<GifColorType> Colors(static_cast<size_t>(S.Colors));
    for (size_t I = 0; I < Colors.size(); ++I)
        Colors[I] = {GifByteType(I * 37), GifByteType(255 - I * 11), GifByteType(I * 5 + 3)};
    GifColorType Two[2] = {{1, 2, 3}, {4, 5, 6}};
    ColorMapObject* Map = GifMakeMapObject(S.Colors, Colors.data());
    ColorMapObject* Global = S.LocalColors ? GifMakeMapObject(2, Two) : Map;
    EGifSetGifVersion(Gif, true);
    EGifPutScreenDesc(Gif, S.ScreenW, S.ScreenH, 8, 0, Global);
    if (S.Comment) {
        EGifPutExtensionLeader(Gif, COMMENT_EXT_FUNC_CODE);
        const std::string Text(200, 'c');
        for (int I = 0; I < 3; ++I) EGifPutExtensionBlock(Gif, 200, Text.data());
        EGifPutExtensionTrailer(Gif);
    }
    if (S.Transparent >= 0) {
        GraphicsControlBlock Gcb{};
        Gcb.TransparentColor = S.Transparent;
        GifByteType Ext[4];
        EGifGCBToExtension(&Gcb, Ext);
        EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, Ext);
    }
    std::mt19937 Random(static_cast<unsigned>(S.Width * 131 + S.Height));
    for (int Frame = 0; Frame < 2; ++Frame) {
        EGifPutImageDesc(Gif, S.Left, S.Top, S.Width, S.Height, S.Interlaced, S.LocalColors ? Map : nullptr);
        std::vector<GifPixelType> Line(static_cast<size_t>(S.Width));
        for (int Y = 0; Y < S.Height; ++Y) {
            for (int X = 0; X < S.Width; ++X)
                Line[size_t(X)] = GifPixelType(
                    S.Content == TGifSpec::Noise    ? Random() % unsigned(S.Colors)
                    : S.Content == TGifSpec::Smooth ? (X / 7 + Y / 5) % S.Colors
                    : S.Content == TGifSpec::Grid
                        ? (X % 10 == 0 || Y % 10 == 0 ? 0 : 1 + (X / 10 + Y / 10) % (S.Colors - 1))
                        : (X / 40 + Frame) % S.Colors);
            EGifPutLine(Gif, Line.data(), S.Width);
        }
    }
    EGifCloseFile(Gif, &Error);
    if (Global != Map) GifFreeMapObject(Global);
    GifFreeMapObject(Map);
    return Out;
}

const TGifSpec Specs[] = {
    {"noise, 256 colours (full tables, clears)", 300, 200, 0, 0, 300, 200, 256, TGifSpec::Noise},
    {"noise, 4 colours", 97, 61, 0, 0, 97, 61, 4, TGifSpec::Noise},
    {"noise, 2 colours", 64, 64, 0, 0, 64, 64, 2, TGifSpec::Noise},
    {"smooth, 16 colours, interlaced", 123, 77, 0, 0, 123, 77, 16, TGifSpec::Smooth, true},
    {"stripes, long strings", 640, 40, 0, 0, 640, 40, 8, TGifSpec::Stripes},
    {"one column (strings across rows)", 1, 300, 0, 0, 1, 300, 4, TGifSpec::Stripes},
    {"one row", 900, 1, 0, 0, 900, 1, 32, TGifSpec::Smooth},
    {"interlaced, 5 rows", 9, 5, 0, 0, 9, 5, 64, TGifSpec::Noise, true},
    {"frame inside the screen, own colours", 50, 40, 7, 9, 30, 20, 128, TGifSpec::Smooth, false, true},
    {"transparent index, a comment first", 33, 21, 0, 0, 33, 21, 16, TGifSpec::Noise, false, false, 5, true},
    {"transparent index past the colours", 20, 10, 0, 0, 20, 10, 4, TGifSpec::Noise, false, false, 200},
    {"a small frame on a large screen", 3000, 2000, 10, 20, 8, 6, 4, TGifSpec::Noise},
};

// GIF89a with one W x H frame (a global table of 1 << CodeSize colours) whose
// LZW data is Codes, packed as giflib reads them, in blocks of 255 bytes.
std::string GifWithCodes(int W, int H, uint32_t CodeSize, const std::vector<uint32_t>& Codes)
{
    std::string Out = "GIF89a" + Le16(uint32_t(W)) + Le16(uint32_t(H)) + char(0x80 | (CodeSize - 1)) + '\0' + '\0';
    for (uint32_t I = 0; I < (1u << CodeSize); ++I) Out += {char(I), char(I * 3), char(255 - I)};
    Out += ",";
    Out += Le16(0) + Le16(0) + Le16(uint32_t(W)) + Le16(uint32_t(H)) + '\0' + char(CodeSize);
    // The widths: one more bit once the codes read since the last clear
    // reach the next power of two, up to 12.
    const uint32_t Clear = 1u << CodeSize;
    uint32_t Running = Clear + 2, Bits = CodeSize + 1, Limit = 1u << Bits;
    std::string Data;
    uint64_t Acc = 0;
    uint32_t Have = 0;
    for (uint32_t Code : Codes) {
        Acc |= uint64_t(Code) << Have;
        Have += Bits;
        for (; Have >= 8; Have -= 8, Acc >>= 8) Data += char(Acc & 0xFF);
        if (Running < 4097 && ++Running > Limit && Bits < 12) Limit <<= 1, ++Bits;
        if (Code == Clear) Running = Clear + 2, Bits = CodeSize + 1, Limit = 1u << Bits;
    }
    if (Have) Data += char(Acc & 0xFF);
    for (size_t At = 0; At < Data.size(); At += 255) {
        const size_t N = std::min<size_t>(255, Data.size() - At);
        Out += char(N) + Data.substr(At, N);
    }
    return Out + '\0' + ';';
}

// Where the first frame's data blocks start in a file of MakeGif without a
// comment, a transparent index or colours of the frame's own.
size_t FirstFrameData(const TGifSpec& S) { return 13 + size_t(S.Colors) * 3 + 10 + 1; }

// Random codes any decoder must take, giving at least W x H indexes: literals,
// codes the table holds, the code being defined; a clear now and then when
// Clears, so without them the table fills and stays full.
std::vector<uint32_t> RandomCodes(uint32_t CodeSize, size_t Pixels, bool Clears, unsigned Seed)
{
    std::mt19937 Random(Seed);
    const uint32_t Clear = 1u << CodeSize, End = Clear + 1;
    std::vector<uint32_t> Lengths(4096, 1), Codes{Clear};
    uint32_t Next = End + 1, Last = 0;
    bool HaveLast = false;
    for (size_t Given = 0; Given < Pixels;) {
        const unsigned Pick = Random() % 1000;
        uint32_t Code;
        if (Clears && Pick < 2) {
            Codes.push_back(Clear);
            Next = End + 1;
            HaveLast = false;
            continue;
        }
        if (!HaveLast || Pick < 300) Code = Random() % Clear;
        else if (Pick < 400 && Next < 4096) Code = Next;
        else Code = Next > End + 1 ? End + 1 + Random() % (Next - End - 1) : Random() % Clear;
        const uint32_t Len = Code == Next ? Lengths[Last] + 1 : Code < Clear ? 1 : Lengths[Code];
        if (HaveLast && Next < 4096) Lengths[Next++] = Lengths[Last] + 1;
        Codes.push_back(Code);
        Given += Len;
        Last = Code;
        HaveLast = true;
    }
    return Codes;
}

// The bytes as a stream that is not a memory stream, as a file's is: the
// decoder reads them into memory of its own.
class TPlainStream : public TStream {
public:
    explicit TPlainStream(const std::string& Bytes) : FBytes(Bytes) {}
    Integer Read(void* Buffer, Integer Count) override
    {
        const Int64 N = std::max<Int64>(0, std::min<Int64>(Count, Int64(FBytes.size()) - FPos));
        if (N > 0) std::memcpy(Buffer, FBytes.data() + FPos, size_t(N));
        FPos += N;
        return static_cast<Integer>(N);
    }
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override
    {
        return FPos = (Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : Int64(FBytes.size())) + Offset;
    }

private:
    const std::string& FBytes;
    Int64 FPos = 0;
};

std::string ReadFile(const std::string& Name)
{
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

}  // namespace

TEST(HyFileUtils_Gif, GivesGiflibsPicturesOfCleanFiles)
{
    std::vector<std::pair<std::string, std::string>> Files;
    for (const TGifSpec& S : Specs) Files.emplace_back(S.Name, MakeGif(S));
    Files.emplace_back("animated", MakeAnimatedGif(40, 30, 3, false));
    Files.emplace_back("animated, interlaced", MakeAnimatedGif(40, 30, 3, true, false));
    for (const char* Name : {"g_g.gif", "g_h.gif", "g_i.gif"})
        Files.emplace_back(Name, ReadFile(std::string(LM_GIF_CORPUS) + "/" + Name).substr(1));  // after the fuzz byte
    struct {
        uint32_t CodeSize;
        bool Clears;
        int W, H;
    } const Streams[] = {{2, false, 300, 300}, {8, false, 200, 700}, {8, true, 500, 400}, {5, true, 3, 9000},
                         {3, false, 1, 20000}, {7, true, 64, 64}};
    unsigned Seed = 1;
    for (const auto& R : Streams)
        Files.emplace_back("random codes, size " + std::to_string(R.CodeSize) + (R.Clears ? ", clears" : ""),
                           GifWithCodes(R.W, R.H, R.CodeSize, RandomCodes(R.CodeSize, size_t(R.W) * R.H, R.Clears, Seed++)));
    for (const auto& [Name, File] : Files) {
        SCOPED_TRACE(Name);
        ASSERT_GT(File.size(), 13u);
        const TGifDecoded Giflib = Decode(DecodeGifByGiflib, Bytes(File), File.size());
        ASSERT_EQ(Giflib.Result, ilrLoaded);
        TGifDecoded Own;
        ASSERT_TRUE(Ours(Bytes(File), File.size(), Own));
        EXPECT_TRUE(Own == Giflib);
        EXPECT_TRUE(Decode(DecodeGif, Bytes(File), File.size()) == Giflib);
        // Read from a stream that is not in memory: the same picture, the stream left where giflib leaves it.
        TPlainStream Plain(File);
        TCustomBitmap32 Bitmap;
        TGifDecoded FromFile;
        FromFile.Result = DecodeGif(&Plain, &Bitmap, FromFile.HasAlpha, FromFile.BitDepth);
        FromFile.Position = Plain.Position();
        FromFile.Take(Bitmap);
        EXPECT_TRUE(FromFile == Giflib);
    }
}

TEST(HyFileUtils_Gif, LeavesToGiflibWhatItDoesNotTake)
{
    // Each refused by our decoder; DecodeGif answers as giflib does.
    const std::string Plain = GifWithCodes(4, 2, 2, {4, 1, 2, 3, 0, 1, 2, 3, 0, 5});
    auto With = [&](size_t At, char Byte) {
        std::string S = Plain;
        S[At] = Byte;
        return S;
    };
    const size_t CodeSizeAt = 13 + 12 + 10;  // header, 4 colours, the frame's descriptor
    struct {
        const char* Name;
        std::string Bytes;
        TImageLoadResult Giflib;
    } const Cases[] = {
        {"frame past the screen's right", MakeGif({"", 20, 10, 15, 0, 10, 10, 4, TGifSpec::Noise}), ilrLoaded},
        {"frame past the screen's bottom", MakeGif({"", 20, 10, 0, 5, 20, 10, 4, TGifSpec::Noise}), ilrLoaded},
        {"code size 1", GifWithCodes(4, 2, 1, {2, 1, 0, 1, 0, 1, 0, 1, 0, 3}), ilrLoaded},
        {"code size 9", With(CodeSizeAt, 9), ilrDamaged},
        {"the end code before the last pixel", GifWithCodes(4, 2, 2, {4, 1, 2, 5}), ilrDamaged},
        {"a code the table does not hold", GifWithCodes(4, 2, 2, {4, 1, 7, 1, 1, 1, 1, 1, 1, 1}), ilrLoaded},
        {"the code being defined first", GifWithCodes(4, 2, 2, {4, 6, 1, 1, 1, 1, 1, 1, 1}), ilrDamaged},
        {"data blocks without their terminator", Plain.substr(0, Plain.size() - 2), ilrDamaged},
        {"no frame, only the trailer", Plain.substr(0, 13 + 12) + ";", ilrDamaged},
        {"an empty frame", With(13 + 12 + 5, 0), ilrDamaged},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TGifDecoded Own;
        EXPECT_FALSE(Ours(Bytes(C.Bytes), C.Bytes.size(), Own));
        const TGifDecoded Giflib = Decode(DecodeGifByGiflib, Bytes(C.Bytes), C.Bytes.size());
        EXPECT_EQ(Giflib.Result, C.Giflib);
        EXPECT_TRUE(Decode(DecodeGif, Bytes(C.Bytes), C.Bytes.size()) == Giflib);
    }
}

TEST(HyFileUtils_Gif, CutAndChangedFilesGetGiflibsAnswer)
{
    const std::string Files[] = {
        MakeGif({"", 21, 13, 0, 0, 21, 13, 8, TGifSpec::Noise, false, false, 3}),
        MakeGif({"", 30, 20, 2, 3, 17, 11, 4, TGifSpec::Smooth, true, true}),
        GifWithCodes(16, 12, 3, RandomCodes(3, 16 * 12, true, 99)),
    };
    for (const std::string& File : Files) {
        SCOPED_TRACE(File.size());
        for (size_t Cut = 0; Cut < File.size(); ++Cut) {
            ASSERT_TRUE(Agrees(Bytes(File), Cut)) << "cut at " << Cut;
        }
        for (size_t At = 0; At < File.size(); ++At)
            for (const uint8_t Change : {0x01, 0x10, 0x80, 0xFF}) {
                std::string Changed = File;
                Changed[At] = char(uint8_t(Changed[At]) ^ Change);
                ASSERT_TRUE(Agrees(Bytes(Changed), Changed.size())) << "byte " << At << " ^ " << int(Change);
            }
    }
}

// A frame's data ends where its pixels do: a changed byte puts the codes
// after it out of step, and giflib then gives wrong pixels without a word.
// Such a file is decoded as giflib decodes it and said to be incomplete; a
// clean one is not, whether or not its data has the end code.
TEST(HyFileUtils_Gif, DataThatDoesNotEndWithItsPixelsIsIncomplete)
{
    const TGifSpec Grid{"grid", 100, 100, 0, 0, 100, 100, 8, TGifSpec::Grid};
    const std::string Clean = MakeGif(Grid);
    // Two bytes of the LZW data turned over, Offset bytes after the first
    // block's length (places where giflib gives a picture, not an error).
    auto Flipped = [&](size_t Offset) {
        std::string S = Clean;
        const size_t At = FirstFrameData(Grid) + Offset;
        S[At] = char(~S[At]);
        S[At + 1] = char(~S[At + 1]);
        return S;
    };
    struct {
        const char* Name;
        std::string Bytes;
        bool Incomplete;
    } const Cases[] = {
        {"a grid written by giflib", Clean, false},
        {"noise written by giflib", MakeGif(Specs[0]), false},
        {"interlaced, written by giflib", MakeGif(Specs[3]), false},
        {"the end code after the last pixel", GifWithCodes(4, 2, 2, {4, 1, 2, 3, 0, 1, 2, 3, 0, 5}), false},
        {"no end code", GifWithCodes(4, 2, 2, {4, 1, 2, 3, 0, 1, 2, 3, 0}), false},
        {"a clear, then the end code", GifWithCodes(4, 2, 2, {4, 1, 2, 3, 0, 1, 2, 3, 0, 4, 5}), false},
        {"a code after the last pixel", GifWithCodes(4, 2, 2, {4, 1, 2, 3, 0, 1, 2, 3, 0, 1, 5}), true},
        {"the last string past the frame's end", GifWithCodes(4, 2, 2, {4, 1, 2, 3, 0, 1, 2, 3, 6, 5}), true},
        {"a code the table does not hold", GifWithCodes(4, 2, 2, {4, 1, 7, 1, 1, 1, 1, 1, 1, 1}), true},
        {"the grid, two bytes turned over near its start", Flipped(20), true},
        {"the grid, two bytes turned over half-way", Flipped(110), true},
        {"the grid, two bytes turned over further on", Flipped(206), true},
        {"a frame past the screen, a code after its last pixel",
         [] {
             std::string S = GifWithCodes(4, 2, 2, {4, 1, 2, 3, 0, 1, 2, 3, 0, 1, 5});
             S[6] = 2;  // the screen 2 pixels wide
             return S;
         }(),
         true},
    };
    const TGifDecoded Whole = Decode(DecodeGifByGiflib, Bytes(Clean), Clean.size());
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TGifDecoded Giflib = Decode(DecodeGifByGiflib, Bytes(C.Bytes), C.Bytes.size());
        ASSERT_EQ(Giflib.Result, ilrLoaded);  // giflib gives a picture of each
        TMemoryStream Stream;
        Stream.WriteBuffer(C.Bytes.data(), static_cast<Integer>(C.Bytes.size()));
        Stream.SetPosition(0);
        TCustomBitmap32 Bitmap;
        bool HasAlpha = false, Incomplete = !C.Incomplete;
        Integer Depth = 0;
        EXPECT_EQ(DecodeGif(&Stream, &Bitmap, HasAlpha, Depth, Incomplete), ilrLoaded);
        EXPECT_EQ(Incomplete, C.Incomplete);
        TGifDecoded Ours;
        Ours.Take(Bitmap);
        EXPECT_TRUE(Ours.Pixels == Giflib.Pixels);  // giflib's pixels, flagged or not
        // The same through a stream that is not in memory.
        TPlainStream Plain(C.Bytes);
        Incomplete = !C.Incomplete;
        EXPECT_EQ(DecodeGif(&Plain, &Bitmap, HasAlpha, Depth, Incomplete), ilrLoaded);
        EXPECT_EQ(Incomplete, C.Incomplete);
        if (C.Bytes.size() == Clean.size() && C.Incomplete) {
            // The damage the user would otherwise not be told of: most of the grid is wrong.
            size_t Wrong = 0;
            for (size_t I = 0; I < Giflib.Pixels.size(); ++I) Wrong += Giflib.Pixels[I] != Whole.Pixels[I];
            EXPECT_GT(Wrong, Giflib.Pixels.size() / 10);
        }
    }
}
