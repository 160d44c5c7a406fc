// The bitmap's 32-bit BMP stream, other BMPs through the framework's decoder,
// files, the form-streaming pixel data and the content comparison.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Component/Raster32/Ras32.h"
#include "framework/graphics/BmpFormat.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/SysUtils.h"

// The largest single allocation while Tracking is on: a hostile header must
// not make the reader allocate what it claims.
namespace {
// Checks that a 32-bit bitmap survives being written out and read back, as a BMP stream, as a file
// and as raw pixel data, and that bad input leaves its pixels alone. The tests fill a bitmap with
// a fixed pattern, save it, then either examine the raw bytes or load them into a second bitmap
// and compare. Streams must be rewound between writing and loading, since loading starts at the
// current position. The replaced global operator new feeds a shared record of the largest request,
// which one test switches on around its loads.
std::atomic<bool> Tracking{false};
std::atomic<size_t> Largest{0};

// A zero size becomes 1, because malloc(0) may return null, which would be taken for exhausted
// memory and raise bad_alloc.
void* Allocate(size_t Size)
{
    if (Tracking && Size > Largest) Largest = Size;
    if (void* P = std::malloc(Size ? Size : 1)) return P;
    throw std::bad_alloc();
}
}  // namespace

// The forms of new and delete are replaced together, because memory from malloc must go back
// through free. The sized deletes are there since the compiler may choose them; the size is
// ignored.
void* operator new(size_t Size) { return Allocate(Size); }
void* operator new[](size_t Size) { return Allocate(Size); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, size_t) noexcept { std::free(P); }
void operator delete[](void* P, size_t) noexcept { std::free(P); }

namespace {

// The multiplier spreads one byte over all four channels and the last XOR makes the colour
// channels differ, so swapped channels or a lost alpha show up. Pixel (0, 0) is 0x005A3C0F and (1,
// 0) is 0x257F192A.
void FillPattern(TCustomBitmap32& B, Integer W, Integer H)
{
    B.SetSize(W, H);
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X)
            B.SetPixel(X, Y, static_cast<TColor32>((X * 37 + Y * 101) * 0x01010101u) ^ (Y * 0x01000000u) ^ 0x5A3C0F);
}

// Copies from the start of the buffer, whatever the stream's position is.
std::vector<uint8_t> Bytes(TMemoryStream& S)
{
    const uint8_t* P = static_cast<const uint8_t*>(S.Memory());
    return std::vector<uint8_t>(P, P + S.Size());
}

// Little-endian: 3E 00 00 00 gives 62. At + 3 must lie inside B, which is not checked. The top
// byte is cast first, because a value of 0x80 or more shifted by 24 does not fit a signed int.
Cardinal Get32(const std::vector<uint8_t>& B, size_t At)
{
    return B[At] | (B[At + 1] << 8) | (B[At + 2] << 16) | (static_cast<Cardinal>(B[At + 3]) << 24);
}

// A native header claiming Width x Height, followed by Extra bytes.
TMemoryStream* NativeHeader(Integer Width, Integer Height, Integer Extra)
{
    // The caller owns the returned stream.
    auto* S = new TMemoryStream;
    // Fields not set below stay zero, among them the file size, the compression and the image
    // size.
    uint8_t H[54] = {'B', 'M'};
    auto Put32 = [&](Integer At, Cardinal V) {
        for (Integer i = 0; i < 4; ++i) H[At + i] = static_cast<uint8_t>(V >> (8 * i));
    };
    Put32(10, 54);
    Put32(14, 40);
    // The cast keeps the bits of a negative number: -5 is stored as 0xFFFFFFFB.
    Put32(18, static_cast<Cardinal>(Width));
    Put32(22, static_cast<Cardinal>(Height));
    H[26] = 1;
    H[28] = 32;
    S->WriteBuffer(H, 54);
    std::vector<uint8_t> Fill(static_cast<size_t>(Extra), 0x77);
    if (Extra) S->WriteBuffer(Fill.data(), Extra);
    S->SetPosition(0);
    return S;
}

bool SamePixels(const TCustomBitmap32& A, const TCustomBitmap32& B)
{
    // Sizes are compared first, so that memcmp reads equally long buffers and a 2 x 3 bitmap never
    // equals a 3 x 2 one.
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    return std::memcmp(A.Bits(), B.Bits(), static_cast<size_t>(A.Width()) * A.Height() * 4) == 0;
}

// The shared prefix lets the search for leftover temporaries match just the files these tests
// make.
String TempName(const String& Name) { return GetTempDirectory() + u"lm_ras32_stream_" + Name; }

}  // namespace

// ---------------------------------------------------------------------------
// The native stream

TEST(Ras32_Stream, TwoByOneIs62Bytes)
{
    TCustomBitmap32 B;
    B.SetSize(2, 1);
    B.SetPixel(0, 0, 0x11223344);
    B.SetPixel(1, 0, 0x55667788);
    for (bool BottomUp : {false, true}) {
        TMemoryStream S;
        B.SaveToStream(&S, BottomUp);
        std::vector<uint8_t> D = Bytes(S);
        // 54 header bytes plus 2 * 1 * 4 pixel bytes. An ASSERT, since the reads below would run
        // past a shorter vector.
        ASSERT_EQ(D.size(), 62u);
        EXPECT_EQ(D[0], 'B');
        EXPECT_EQ(D[1], 'M');
        EXPECT_EQ(Get32(D, 2), 62u);   // file size
        EXPECT_EQ(Get32(D, 10), 54u);  // pixel offset
        EXPECT_EQ(Get32(D, 14), 40u);  // header size
        EXPECT_EQ(Get32(D, 18), 2u);
        // Top-down rows carry a negative height.
        EXPECT_EQ(Get32(D, 22), BottomUp ? 1u : 0xFFFFFFFFu);
        // Planes and bit depth are 16-bit fields side by side, so Get32 would read both at once.
        EXPECT_EQ(D[26] | (D[27] << 8), 1);
        EXPECT_EQ(D[28] | (D[29] << 8), 32);
        EXPECT_EQ(Get32(D, 30), 0u);
        EXPECT_EQ(Get32(D, 34), 8u);
        // Pixels in memory order: blue, green, red, alpha.
        const uint8_t Want[] = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
        EXPECT_EQ(std::memcmp(D.data() + 54, Want, 8), 0);
    }
}

TEST(Ras32_Stream, BothRowOrdersRoundTrip)
{
    TCustomBitmap32 A;
    // Unequal sides expose a mix-up of width and height.
    FillPattern(A, 7, 5);
    for (bool BottomUp : {false, true}) {
        TMemoryStream S;
        A.SaveToStream(&S, BottomUp);
        // Bottom-up: the last row is stored first.
        std::vector<uint8_t> D = Bytes(S);
        EXPECT_EQ(Get32(D, 54), A.Pixel(0, BottomUp ? 4 : 0));
        S.SetPosition(0);
        TCustomBitmap32 B;
        Integer Changes = 0;
        B.OnChange = [&](TObject*) { ++Changes; };
        B.LoadFromStream(&S);
        EXPECT_TRUE(SamePixels(A, B)) << BottomUp;
        EXPECT_GT(Changes, 0);
        // The load consumes the stream exactly: 54 + 7 * 5 * 4 = 194 bytes.
        EXPECT_EQ(S.Position(), S.Size());
    }
}

TEST(Ras32_Stream, EmptyBitmapIsTheHeaderAlone)
{
    TCustomBitmap32 A;
    TMemoryStream S;
    A.SaveToStream(&S, false);
    EXPECT_EQ(S.Size(), 54);
    TCustomBitmap32 B;
    // The target starts with pixels, so loading an empty picture has to clear it.
    FillPattern(B, 3, 3);
    S.SetPosition(0);
    B.LoadFromStream(&S);
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(B.Width(), 0);
    EXPECT_EQ(B.Height(), 0);
}

TEST(Ras32_Stream, HostileHeadersAreRejectedBeforeAllocating)
{
    // A size over the picture limit is refused as such (the message names the
    // limit); any other hostile header is a read error.
    struct TCase {
        const char* Name;
        // Extra is the number of pixel bytes really present. The 3000 x 3000 case is one byte
        // short of its 36,000,000, and the 5 x 5 case has 99 of 100. With 65536 x 32768 the byte
        // count is 2^33, which wraps to 0 in 32 bits.
        Integer Width, Height, Extra;
        // Chooses the expected exception. The 20000 x 20000 case is also short of data, yet the
        // size refusal is expected, so the limit comes before the length check. A zero width makes
        // the pixel count 0, hence no size refusal for it.
        bool OverLimit;
    } Cases[] = {
        {"negative width", -5, 4, 1000, false},
        {"lowest height", 4, INT32_MIN, 1000, true},
        {"lowest height, no width", 0, INT32_MIN, 1000, false},
        {"2^31 pixels", 65536, 32768, 1000, true},
        {"2^31 pixels bottom-up", 32768, -65536, 1000, true},
        {"more than the stream holds", 3000, 3000, 4 * 3000 * 3000 - 1, false},
        {"far more than the stream holds", 20000, 20000, 100, true},
        {"a short row", 5, 5, 99, false},
    };
    for (const auto& C : Cases) {
        TCustomBitmap32 B;
        FillPattern(B, 3, 2);
        TCustomBitmap32 Before;
        FillPattern(Before, 3, 2);
        // Handlers are attached after the fill, so its own events are not counted.
        Integer Events = 0;
        B.OnChange = [&](TObject*) { ++Events; };
        B.OnResize = [&](TObject*) { ++Events; };
        // Built before Tracking goes on, so the growth of its buffer is not recorded.
        std::unique_ptr<TMemoryStream> S(NativeHeader(C.Width, C.Height, C.Extra));
        Largest = 0;
        Tracking = true;
        if (C.OverLimit)
            EXPECT_THROW(B.LoadFromStream(S.get()), EPictureSizeRefused) << C.Name;
        else
            EXPECT_THROW(B.LoadFromStream(S.get()), EReadError) << C.Name;
        // Switched off before the checks, which may allocate for their messages. For 20000 x 20000
        // the bound is about 8 MiB, against 1,600,000,000 claimed bytes.
        Tracking = false;
        // The stream's own memory aside, nothing near the claimed size.
        EXPECT_LT(Largest.load(), static_cast<size_t>(C.Extra) * 2 + (8u << 20)) << C.Name;
        EXPECT_TRUE(SamePixels(B, Before)) << C.Name;
        EXPECT_EQ(Events, 0) << C.Name;
    }
}

TEST(Ras32_Stream, ShortStreamsRaiseTheReadError)
{
    TCustomBitmap32 B;
    TMemoryStream S;
    // The signature is right but the other 52 header bytes are missing, which counts as a read
    // error and not as an unknown format.
    S.WriteBuffer("BM", 2);
    S.SetPosition(0);
    EXPECT_THROW(B.LoadFromStream(&S), EReadError);
}

// ---------------------------------------------------------------------------
// Other BMPs

TEST(Ras32_Stream, OtherDepthsGoThroughTheDecoderWithOpaqueAlpha)
{
    TDibImage Image;
    Image.Allocate(3, 2, pf24bit);
    for (Integer Y = 0; Y < 2; ++Y)
        for (Integer X = 0; X < 3; ++X) {
            uint8_t* P = Image.ScanLine(Y) + X * 3;
            P[0] = static_cast<uint8_t>(10 * X);       // blue
            P[1] = static_cast<uint8_t>(100 + Y);      // green
            P[2] = static_cast<uint8_t>(200 + X + Y);  // red
        }
    TMemoryStream S;
    // Puts the BMP at offset 6, so the reader must start at the current position and count the
    // pixel offset from there.
    S.WriteBuffer("prefix", 6);
    WriteBmp(&S, Image);
    S.SetPosition(6);
    TCustomBitmap32 B;
    B.LoadFromStream(&S);
    ASSERT_EQ(B.Width(), 3);
    ASSERT_EQ(B.Height(), 2);
    for (Integer Y = 0; Y < 2; ++Y)
        for (Integer X = 0; X < 3; ++X)
            EXPECT_EQ(B.Pixel(X, Y), Color32FromRGBA(200 + X + Y, 100 + Y, 10 * X, 255)) << X << "," << Y;

    // An indexed picture takes its palette's colours.
    TDibImage Indexed;
    Indexed.Allocate(2, 1, pf8bit);
    // The two pixels use the entries in reverse order, so a reader that ignored the indices would
    // be noticed.
    Indexed.Palette = {0x00112233, 0x00445566};
    Indexed.ScanLine(0)[0] = 1;
    Indexed.ScanLine(0)[1] = 0;
    TMemoryStream S2;
    WriteBmp(&S2, Indexed);
    S2.SetPosition(0);
    B.LoadFromStream(&S2);
    EXPECT_EQ(B.Pixel(0, 0), 0xFF445566u);
    EXPECT_EQ(B.Pixel(1, 0), 0xFF112233u);
}

TEST(Ras32_Stream, AnythingElseRaisesAndKeepsTheBitmap)
{
    TCustomBitmap32 B;
    FillPattern(B, 4, 4);
    TCustomBitmap32 Before;
    FillPattern(Before, 4, 4);
    // 0x42 is 'B', so the first signature byte matches and the second does not. At 200 bytes the
    // stream is longer than a header, so its length is not the cause.
    std::vector<uint8_t> Junk(200, 0x42);
    TMemoryStream S;
    S.WriteBuffer(Junk.data(), 200);
    S.SetPosition(0);
    EXPECT_THROW(B.LoadFromStream(&S), EInvalidGraphic);
    EXPECT_TRUE(SamePixels(B, Before));
}

// ---------------------------------------------------------------------------
// Files

TEST(Ras32_Stream, FilesRoundTrip)
{
    TCustomBitmap32 A, B;
    FillPattern(A, 9, 4);
    String Name = TempName(u"roundtrip.bmp");
    A.SaveToFile(Name, true);
    B.LoadFromFile(Name);
    EXPECT_TRUE(SamePixels(A, B));
    // Saving again replaces the file whole and leaves no temporary behind.
    FillPattern(A, 2, 2);
    A.SaveToFile(Name, false);
    // The first save took 54 + 9 * 4 * 4 = 198 bytes; a file merely overwritten from the start
    // would keep that length.
    EXPECT_EQ(FileSizeOf(Name), 54 + 16);
    TSearchRec Rec;
    Integer Temporaries = 0;
    // FindFirst returns 0 on a match and has already filled the first record, hence the do loop.
    // The search is closed only if it was opened.
    if (FindFirst(TempName(u"*.tmp"), faAnyFile, Rec) == 0) {
        do ++Temporaries;
        while (FindNext(Rec) == 0);
        FindClose(Rec);
    }
    EXPECT_EQ(Temporaries, 0);
    DeleteFile(Name);
}

TEST(Ras32_Stream, SavingWhereNoFileCanBeCreatedRaises)
{
    TCustomBitmap32 A;
    FillPattern(A, 2, 2);
    String Name = TempName(u"no such folder\\x.bmp");
    try {
        A.SaveToFile(Name, false);
        FAIL() << "no error";
    } catch (EFCreateError& E) {
        EXPECT_NE(E.Message().find(Name), String::npos);  // the file asked for, not the temporary
    }
}

TEST(Ras32_Stream, PicturesOtherThanBmpGoToTheLoader)
{
    // The upper-case extension shows that the message reports it in lower case.
    String Name = TempName(u"tiny.GIF");
    {
        // Shorter than a BMP header.
        TFileStream F(Name, fmCreate);
        F.WriteBuffer("GIF89a", 6);
    }
    TCustomBitmap32 B;
    try {
        B.LoadFromFile(Name);
        FAIL() << "no error";
    } catch (EInvalidGraphic& E) {
        EXPECT_EQ(E.Message(), u"Unknown picture file extension (.gif)");
    }
    // The hook is global. Storing the name's length in the pixel proves that the full file name
    // reached it.
    PictureFileLoader = [](TCustomBitmap32* Bitmap, const String& FileName) {
        Bitmap->SetSize(1, 1);
        Bitmap->SetPixel(0, 0, static_cast<TColor32>(FileName.size()));
    };
    B.LoadFromFile(Name);
    // Reset so that later tests find no loader installed.
    PictureFileLoader = nullptr;
    EXPECT_EQ(B.Pixel(0, 0), Name.size());
    DeleteFile(Name);
}

// ---------------------------------------------------------------------------
// Pixel data and content

TEST(Ras32_Stream, PixelDataRoundTripsAndRejectsDamage)
{
    TCustomBitmap32 A, B;
    FillPattern(A, 5, 3);
    TMemoryStream S;
    A.WritePixelData(&S);
    // Two 4-byte integers, width and height, then the pixels: 8 + 60 bytes.
    EXPECT_EQ(S.Size(), 8 + 5 * 3 * 4);
    S.SetPosition(0);
    B.ReadPixelData(&S);
    EXPECT_TRUE(SamePixels(A, B));

    for (Integer W : {-1, 1 << 20}) {
        TMemoryStream D;
        D.WriteValue<Integer>(W);
        // With a width of 2^20 the pixel count is 2^32, which wraps to 0 in 32 bits and would then
        // look like an empty picture. No pixels follow either pair.
        D.WriteValue<Integer>(1 << 12);
        D.SetPosition(0);
        Integer Changes = 0;
        B.OnChange = [&](TObject*) { ++Changes; };
        EXPECT_THROW(B.ReadPixelData(&D), EReadError) << W;
        EXPECT_TRUE(SamePixels(A, B));
        EXPECT_EQ(Changes, 1);  // the change still comes at the end
        // The handler refers to a counter local to this loop pass, while B lives on.
        B.OnChange = nullptr;
    }
}

TEST(Ras32_Stream, SameContent)
{
    class TOtherBitmap32 : public TCustomBitmap32 {
    public:
        // The pixels match those of A, so the class name is what makes the comparison fail.
        String ClassName() const override { return u"TOtherBitmap32"; }
    };
    TCustomBitmap32 E1, E2, A, B;
    TOtherBitmap32 O;
    EXPECT_TRUE(E1.SameContent(&E2));
    FillPattern(A, 3, 3);
    FillPattern(B, 3, 3);
    FillPattern(O, 3, 3);
    EXPECT_FALSE(E1.SameContent(&A));
    EXPECT_FALSE(A.SameContent(&E1));
    EXPECT_TRUE(A.SameContent(&B));
    EXPECT_FALSE(A.SameContent(&O));  // another class
    // One differing pixel is enough; it was 0x174F291B.
    B.SetPixel(2, 2, 0);
    EXPECT_FALSE(A.SameContent(&B));
    EXPECT_FALSE(A.SameContent(nullptr));
}
