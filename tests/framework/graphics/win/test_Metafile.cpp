// Metafiles over GDI: an EMF drawn by GDI itself, its size, EMF and WMF files
// both ways, drawing, the picture container and the clipboard.
#include "framework/graphics/win/Metafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "framework/graphics/win/Clipbrd.h"
#include "framework/graphics/win/Picture.h"
#include "framework/runtime/SysUtils.h"

namespace {

// W x H pixels at the screen's resolution, with a green rectangle over the
// left half and nothing drawn on the right half.
HENHMETAFILE MakeEmf(Integer W, Integer H)
{
    HDC Screen = GetDC(nullptr);
    const Integer Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    // The frame in hundredths of a millimetre, both ends included.
    const RECT Frame{0, 0, MulDiv(W, 2540, Dpi) - 1, MulDiv(H, 2540, Dpi) - 1};
    HDC Dc = CreateEnhMetaFileW(nullptr, nullptr, &Frame, nullptr);
    HBRUSH Green = CreateSolidBrush(RGB(0, 200, 0));
    const RECT Left{0, 0, W / 2, H};
    FillRect(Dc, &Left, Green);
    DeleteObject(Green);
    return CloseEnhMetaFile(Dc);
}

// The colour of (X, Y) after drawing M over white into a W x H bitmap.
TColor PixelDrawn(TGraphic& M, Integer W, Integer H, Integer X, Integer Y)
{
    TBitmap B(W, H);
    B.Canvas()->Brush()->SetColor(0xFFFFFF);
    B.Canvas()->FillRect(Rect(0, 0, W, H));
    B.Canvas()->Draw(0, 0, &M);
    return B.Canvas()->Pixels(X, Y);
}

void Put16(std::string& B, Integer V)
{
    B += static_cast<char>(V & 0xFF);
    B += static_cast<char>((V >> 8) & 0xFF);
}

// A placeable WMF of the box (Left, Top)-(Right, Bottom) at 1440 units per
// inch whose records draw nothing: its size is the box's alone.
std::string PlaceableWmf(Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    std::string B;
    for (Integer V : {0xCDD7, 0x9AC6, 0, Left, Top, Right, Bottom, 1440, 0, 0}) Put16(B, V);
    Integer Sum = 0;
    for (size_t I = 0; I < B.size(); I += 2) Sum ^= static_cast<uint8_t>(B[I]) | (static_cast<uint8_t>(B[I + 1]) << 8);
    Put16(B, Sum);
    // Header (type 1, 9 words, version 3.0, 12 words in all, no objects,
    // largest record 3 words), then the end record.
    for (Integer V : {1, 9, 0x0300, 12, 0, 0, 3, 0, 0, 3, 0, 0}) Put16(B, V);
    return B;
}

std::string EmfBits(HENHMETAFILE H)
{
    std::string B(GetEnhMetaFileBits(H, 0, nullptr), '\0');
    GetEnhMetaFileBits(H, static_cast<UINT>(B.size()), reinterpret_cast<BYTE*>(B.data()));
    DeleteEnhMetaFile(H);
    return B;
}

// The placeable WMF above whose end record (after the 22-byte placeable
// header and the 18-byte header) says it is of no size.
std::string WmfWithRecordOfNoSize()
{
    std::string B = PlaceableWmf(0, 0, 1440, 720);
    B[40] = 0;
    return B;
}

// A 60 x 40 EMF with a line of three points whose record counts a thousand.
std::string EmfWithPointsPastItsRecord()
{
    HDC Screen = GetDC(nullptr);
    const Integer Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    const RECT Frame{0, 0, MulDiv(60, 2540, Dpi) - 1, MulDiv(40, 2540, Dpi) - 1};
    HDC Dc = CreateEnhMetaFileW(nullptr, nullptr, &Frame, nullptr);
    const POINT Line[3] = {{5, 5}, {50, 30}, {10, 35}};
    Polyline(Dc, Line, 3);
    std::string B = EmfBits(CloseEnhMetaFile(Dc));
    for (size_t At = 0; At + 28 <= B.size();) {
        uint32_t Type, Size;
        std::memcpy(&Type, B.data() + At, 4);
        std::memcpy(&Size, B.data() + At + 4, 4);
        if (Type == EMR_POLYLINE16 || Type == EMR_POLYLINE) {
            const uint32_t Count = 1000;
            std::memcpy(B.data() + At + 24, &Count, 4);
            return B;
        }
        if (Size < 8) break;
        At += Size;
    }
    ADD_FAILURE() << "no line record";
    return B;
}

// A 60 x 40 EMF whose record after the header (its size at offset 4) is told
// to be Size bytes: of no size, or reaching past the end of the file.
std::string EmfWithRecordSized(uint32_t Size)
{
    std::string B = EmfBits(MakeEmf(60, 40));
    uint32_t Header;
    std::memcpy(&Header, B.data() + 4, 4);
    std::memcpy(B.data() + Header + 4, &Size, 4);
    return B;
}

// The 60 x 40 EMF above with one more record of the given type, its fields
// given as 32-bit words, played right after the header.
std::string EmfWithRecord(uint32_t Type, std::initializer_list<uint32_t> Fields)
{
    std::string B = EmfBits(MakeEmf(60, 40));
    uint32_t Header, Bytes, Records;
    std::memcpy(&Header, B.data() + 4, 4);
    const uint32_t Size = static_cast<uint32_t>(8 + Fields.size() * 4);
    std::string Record(Size, '\0');
    std::memcpy(Record.data(), &Type, 4);
    std::memcpy(Record.data() + 4, &Size, 4);
    std::memcpy(Record.data() + 8, Fields.begin(), Fields.size() * 4);
    B.insert(Header, Record);
    std::memcpy(&Bytes, B.data() + 48, 4);
    std::memcpy(&Records, B.data() + 52, 4);
    Bytes += static_cast<uint32_t>(Record.size());
    ++Records;
    std::memcpy(B.data() + 48, &Bytes, 4);
    std::memcpy(B.data() + 52, &Records, 4);
    return B;
}

// The placeable WMF above with one more record of the given function and
// parameters before its end record; its header counts Objects places.
std::string WmfWithRecord(Integer Function, std::initializer_list<Integer> Params, Integer Objects)
{
    std::string B = PlaceableWmf(0, 0, 1440, 720);
    std::string Record;
    const Integer Words = 3 + static_cast<Integer>(Params.size());
    for (Integer V : {Words, 0, Function}) Put16(Record, V);
    for (Integer V : Params) Put16(Record, V);
    const size_t End = B.size() - 6;  // the end record
    B.insert(End, Record);
    // The header (after the 22-byte placeable one): size in words, objects.
    const Integer Size = (static_cast<Integer>(B.size()) - 22) / 2;
    B[22 + 6] = static_cast<char>(Size & 0xFF);
    B[22 + 7] = static_cast<char>((Size >> 8) & 0xFF);
    B[22 + 10] = static_cast<char>(Objects);
    return B;
}

// A 60 x 40 EMF of a header counting one object place (the metafile's own),
// one record of the given type and fields, and the end record.
std::string EmfOfOneRecord(uint32_t Type, std::initializer_list<uint32_t> Fields)
{
    HDC Screen = GetDC(nullptr);
    const Integer Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    std::string B(88, '\0');
    auto Put = [&B](size_t At, uint32_t V) { std::memcpy(B.data() + At, &V, 4); };
    Put(0, EMR_HEADER);
    Put(4, 88);
    Put(16, 59);
    Put(20, 39);
    Put(32, MulDiv(60, 2540, Dpi) - 1);
    Put(36, MulDiv(40, 2540, Dpi) - 1);
    Put(40, ENHMETA_SIGNATURE);
    Put(44, 0x10000);
    Put(52, 3);  // records
    Put(56, 1);  // object places
    Put(72, 1280);
    Put(76, 800);
    Put(80, 320);
    Put(84, 200);
    const uint32_t Size = static_cast<uint32_t>(8 + Fields.size() * 4);
    B.resize(88 + Size + 20);
    Put(88, Type);
    Put(92, Size);
    std::memcpy(B.data() + 96, Fields.begin(), Fields.size() * 4);
    Put(88 + Size, EMR_EOF);
    Put(88 + Size + 4, 20);
    Put(88 + Size + 16, 20);
    Put(48, static_cast<uint32_t>(B.size()));
    return B;
}

// A 60 x 40 EMF with a record of no size after its end record, the header
// counting it in the file's size: as the header gives it, and its size up to
// the end record.
std::string EmfWithRecordOfNoSizeAfterItsEnd(uint32_t& EndsAt)
{
    std::string B = EmfBits(MakeEmf(60, 40));
    EndsAt = static_cast<uint32_t>(B.size());
    B.append(8, '\0');
    const uint32_t Bytes = static_cast<uint32_t>(B.size());
    std::memcpy(B.data() + 48, &Bytes, 4);
    return B;
}

}  // namespace

TEST(Metafile, EmfDrawnByGdiKeepsItsSizeAndDrawing)
{
    TMetafile M;
    EXPECT_TRUE(M.Empty());
    M.SetHandle(MakeEmf(60, 40));
    ASSERT_FALSE(M.Empty());
    EXPECT_NEAR(M.Width(), 60, 1);
    EXPECT_NEAR(M.Height(), 40, 1);
    EXPECT_TRUE(M.Transparent());
    EXPECT_EQ(PixelDrawn(M, 60, 40, 10, 20), TColor(0x00C800));
    EXPECT_EQ(PixelDrawn(M, 60, 40, 50, 20), TColor(0xFFFFFF));  // not drawn: what was there

    TMetafile Copy;
    Copy.Assign(&M);
    EXPECT_EQ(Copy.Width(), M.Width());
    EXPECT_NE(Copy.Handle(), M.Handle());
    EXPECT_EQ(PixelDrawn(Copy, 60, 40, 10, 20), TColor(0x00C800));
    Copy.Assign(nullptr);
    EXPECT_TRUE(Copy.Empty());
}

TEST(Metafile, EmfAndWmfFilesBothWays)
{
    const String Dir = GetTempDirectory();
    TMetafile M;
    M.SetHandle(MakeEmf(60, 40));
    for (bool Enhanced : {true, false}) {
        SCOPED_TRACE(Enhanced ? "emf" : "wmf");
        const String Name = Dir + (Enhanced ? u"lm_test.emf" : u"lm_test.wmf");
        M.SetEnhanced(Enhanced);
        M.SaveToFile(Name);
        TPicture P;
        P.LoadFromFile(Name);  // by the extension
        DeleteFile(Name);
        auto* Back = dynamic_cast<TMetafile*>(P.Graphic());
        ASSERT_NE(Back, nullptr);
        EXPECT_NEAR(Back->Width(), 60, 2);
        EXPECT_NEAR(Back->Height(), 40, 2);
        EXPECT_EQ(PixelDrawn(*Back, Back->Width(), Back->Height(), 10, 20), TColor(0x00C800));
        EXPECT_EQ(PixelDrawn(*Back, Back->Width(), Back->Height(), Back->Width() - 5, 20), TColor(0xFFFFFF));
    }
    // Neither kind: refused.
    for (const char* Bytes : {"not a metafile at all, just some text", "\x01\0\0\0"}) {
        TMemoryStream S;
        S.WriteBuffer(Bytes, static_cast<Integer>(std::strlen(Bytes) + 1));
        S.SetPosition(0);
        TMetafile Bad;
        EXPECT_THROW(Bad.LoadFromStream(&S), EInvalidGraphic);
        EXPECT_TRUE(Bad.Empty());
    }
    TMetafile Empty;
    TMemoryStream Out;
    EXPECT_THROW(Empty.SaveToStream(&Out), EInvalidGraphic);
}

TEST(Metafile, ClipboardHoldingOnlyAMetafile)
{
    TMetafile M;
    M.SetHandle(MakeEmf(60, 40));
    Clipboard()->Assign(&M);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_DIB));
    TPicture P;
    P.Assign(Clipboard());
    auto* Back = dynamic_cast<TMetafile*>(P.Graphic());
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->Width(), M.Width());
    EXPECT_EQ(PixelDrawn(*Back, 60, 40, 10, 20), TColor(0x00C800));
    TMetafile Direct;
    Direct.Assign(Clipboard());
    EXPECT_FALSE(Direct.Empty());
    Clipboard()->Clear();
    EXPECT_THROW(Direct.Assign(Clipboard()), EInvalidGraphic);

    // Another program's metafile that a file of it would not be taken as:
    // the platform takes it, the picture does not (a record of no size,
    // drawn, would never end; a frame upside down is a picture of no size).
    std::string Inverted = EmfBits(MakeEmf(60, 40));
    std::swap_ranges(Inverted.begin() + 28, Inverted.begin() + 32, Inverted.begin() + 36);
    for (const std::string& Damaged : {EmfWithRecordSized(0), Inverted}) {
        HENHMETAFILE H =
            SetEnhMetaFileBits(static_cast<UINT>(Damaged.size()), reinterpret_cast<const BYTE*>(Damaged.data()));
        ASSERT_NE(H, nullptr);
        Clipboard()->Open();
        Clipboard()->Clear();
        Clipboard()->SetAsHandle(CF_ENHMETAFILE, H);
        Clipboard()->Close();
        TMetafile FromOther;
        EXPECT_THROW(FromOther.Assign(Clipboard()), EInvalidGraphic);
        EXPECT_TRUE(FromOther.Empty());
        Clipboard()->Clear();
    }
}

// A metafile whose frame comes out with no width or height (upside down or
// empty), or whose records hold less than they name, is refused when read,
// and the picture held before stays as it was. The platform's playback takes
// the object place a record names as it stands: a place beyond the header's
// count (a colour space deleted at place 0xC0000000 ended the program) is
// refused too; stock objects (the high bit set) are named by selections only,
// and places within the count are read and drawn.
TEST(Metafile, DamagedMetafilesAreRefusedAndThePictureKept)
{
    std::string InvertedEmf = EmfBits(MakeEmf(60, 40));
    // rclFrame (offset 24): top and bottom swapped.
    std::swap_ranges(InvertedEmf.begin() + 28, InvertedEmf.begin() + 32, InvertedEmf.begin() + 36);
    // Read: its size (the placeable WMF is 96 x 48 pixels); refused: 0 x 0.
    const struct {
        const char* Name;
        std::string Bytes;
        Integer W = 0, H = 0;
    } Cases[] = {
        {"placeable wmf", PlaceableWmf(0, 0, 1440, 720), 96, 48},
        {"placeable wmf, a record of no size", WmfWithRecordOfNoSize()},
        {"placeable wmf, box upside down", PlaceableWmf(-1, 32767, 1, 40)},
        {"emf, frame upside down", InvertedEmf},
        {"emf, a record of no size", EmfWithRecordSized(0)},
        {"emf, a record past the end", EmfWithRecordSized(1u << 20)},
        {"emf, a line counting points past its record", EmfWithPointsPastItsRecord()},
        // A region record of 20 bytes: its brush, stroke and region lie past it.
        {"emf, a region record shorter than its fields", EmfWithRecord(EMR_FRAMERGN, {0, 0, 0})},
        {"emf, a region counting rectangles past its data",
         EmfWithRecord(EMR_FILLRGN, {0, 0, 10, 10, 32, 1, 32, RDH_RECTANGLES, 100, 0, 0, 0, 10, 10})},
        // A 100 x 100 24-bit picture with 16 bytes of bits.
        {"emf, a picture record whose bits are short",
         EmfWithRecord(EMR_STRETCHDIBITS, {0, 0, 10, 10, 0, 0, 0, 0, 10, 10, 80, 40, 120, 16, DIB_RGB_COLORS,
                        SRCCOPY, 10, 10, 40, 100, 100, 1 | (24 << 16), BI_RGB, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"emf, text counting characters past its record",
         EmfWithRecord(EMR_EXTTEXTOUTW, {0, 0, 10, 10, GM_COMPATIBLE, 0, 0, 5, 5, 1000, 76, 0, 0, 0, 10, 10, 0,
                        0x410041})},
        {"emf, a gradient naming a vertex it lacks",
         EmfWithRecord(EMR_GRADIENTFILL, {0, 0, 10, 10, 2, 1, GRADIENT_FILL_RECT_H, 0, 0, 0, 0, 10, 10, 0, 0, 0,
                        5})},
        {"emf, a colour space deleted at place 0xC0000000", EmfOfOneRecord(EMR_DELETECOLORSPACE, {0xC0000000})},
        {"emf, a colour space set at place 1 of 1", EmfOfOneRecord(EMR_SETCOLORSPACE, {1})},
        {"emf, an object selected at place 0x7000", EmfWithRecord(EMR_SELECTOBJECT, {0x7000})},
        {"emf, a stock object deleted", EmfWithRecord(EMR_DELETEOBJECT, {0x80000000u | WHITE_BRUSH})},
        {"emf, a brush made at place 5000", EmfWithRecord(EMR_CREATEBRUSHINDIRECT, {5000, BS_SOLID, 0, 0})},
        {"emf, a pen made at place 0", EmfWithRecord(EMR_CREATEPEN, {0, PS_SOLID, 1, 0, 0})},
        {"emf, a palette selected at place 2", EmfWithRecord(EMR_SELECTPALETTE, {2})},
        {"emf, a region filled with the brush of place 9",
         EmfWithRecord(EMR_FILLRGN, {0, 0, 10, 10, 48, 9, 32, RDH_RECTANGLES, 1, 16, 0, 0, 10, 10, 0, 0, 10, 10})},
        {"wmf, an object selected at place 3 of none", WmfWithRecord(META_SELECTOBJECT, {3}, 0)},
        {"wmf, an object deleted at place 2 of 2", WmfWithRecord(META_DELETEOBJECT, {2}, 2)},
        // The 60 x 40 EMF of a green fill counts two places: its own and the brush's.
        {"emf, a stock brush selected", EmfWithRecord(EMR_SELECTOBJECT, {0x80000000u | BLACK_BRUSH}), 60, 40},
        {"emf, the stock palette selected", EmfWithRecord(EMR_SELECTPALETTE, {0x80000000u | DEFAULT_PALETTE}), 60,
         40},
        {"emf, the object of place 1 selected", EmfWithRecord(EMR_SELECTOBJECT, {1}), 60, 40},
        {"emf, a brush made at place 1", EmfWithRecord(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF, 0}), 60, 40},
        {"wmf, an object deleted at place 1 of 2", WmfWithRecord(META_DELETEOBJECT, {1}, 2), 96, 48},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMetafile M;
        M.SetHandle(MakeEmf(60, 40));
        const HENHMETAFILE Before = M.Handle();
        TMemoryStream S;
        S.WriteBuffer(Case.Bytes.data(), static_cast<Integer>(Case.Bytes.size()));
        S.SetPosition(0);
        if (Case.W > 0) {
            M.LoadFromStream(&S);
            EXPECT_NEAR(M.Width(), Case.W, 1);
            EXPECT_NEAR(M.Height(), Case.H, 1);
            PixelDrawn(M, M.Width(), M.Height(), 1, 1);
            continue;
        }
        EXPECT_THROW(M.LoadFromStream(&S), EInvalidGraphic);
        EXPECT_EQ(M.Handle(), Before);
        EXPECT_NEAR(M.Width(), 60, 1);
        EXPECT_NEAR(M.Height(), 40, 1);
    }
}

// Every kind of record GDI writes for a picture (region, bitmap, text,
// gradient, pen with a style, palette, comment) holds what it names, so a
// metafile of them all is read and drawn.
TEST(Metafile, RecordsOfEveryKindGdiWritesAreRead)
{
    HDC Screen = GetDC(nullptr);
    const Integer Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    const RECT Frame{0, 0, MulDiv(60, 2540, Dpi) - 1, MulDiv(40, 2540, Dpi) - 1};
    HDC Dc = CreateEnhMetaFileW(nullptr, nullptr, &Frame, nullptr);
    // The text first: its opaque background would cover the region's fill.
    ExtTextOutW(Dc, 2, 2, 0, nullptr, L"Text", 4, nullptr);
    const INT Dx[2] = {6, 6};
    ExtTextOutW(Dc, 2, 20, 0, nullptr, L"ab", 2, Dx);
    HBRUSH Green = CreateSolidBrush(RGB(0, 200, 0));
    HRGN Region = CreateRectRgn(0, 0, 20, 40);
    FillRgn(Dc, Region, Green);
    FrameRgn(Dc, Region, Green, 2, 2);
    SelectClipRgn(Dc, Region);
    SelectClipRgn(Dc, nullptr);
    DeleteObject(Region);
    DeleteObject(Green);
    BITMAPINFO Info{};
    Info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const uint8_t Bits[4 * 12] = {};
    StretchDIBits(Dc, 20, 0, 8, 8, 0, 0, 4, 4, Bits, &Info, DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDevice(Dc, 30, 0, 4, 4, 0, 0, 0, 4, Bits, &Info, DIB_RGB_COLORS);
    PatBlt(Dc, 40, 0, 5, 5, BLACKNESS);
    TRIVERTEX Corners[2] = {{40, 10, 0xFF00, 0, 0, 0}, {60, 40, 0, 0, 0xFF00, 0}};
    GRADIENT_RECT Rect{0, 1};
    GdiGradientFill(Dc, Corners, 2, &Rect, 1, GRADIENT_FILL_RECT_H);
    const DWORD Dashes[2] = {3, 2};
    LOGBRUSH B{BS_SOLID, RGB(0, 0, 255), 0};
    HPEN Pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &B, 2, Dashes);
    HGDIOBJ Old = SelectObject(Dc, Pen);
    MoveToEx(Dc, 0, 38, nullptr);
    LineTo(Dc, 59, 38);
    SelectObject(Dc, Old);
    DeleteObject(Pen);
    struct {
        WORD Version, Entries;
        PALETTEENTRY Entry[2];
    } Palette{0x300, 2, {{255, 0, 0, 0}, {0, 0, 255, 0}}};
    HPALETTE Pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&Palette));
    SelectPalette(Dc, Pal, FALSE);
    GdiComment(Dc, 5, reinterpret_cast<const BYTE*>("note"));
    const std::string Bytes = EmfBits(CloseEnhMetaFile(Dc));
    DeleteObject(Pal);

    TMemoryStream S;
    S.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    S.SetPosition(0);
    TMetafile M;
    M.LoadFromStream(&S);
    EXPECT_NEAR(M.Width(), 60, 1);
    EXPECT_EQ(PixelDrawn(M, 60, 40, 10, 30), TColor(0x00C800));
}

// Records that reach far beyond any device (a polygon, an ellipse or a line
// of a wide pen across a billion pixels, text a billion pixels tall) cost GDI
// time in proportion to that reach, before it clips: such a metafile would
// keep the program busy for minutes. Each is drawn as far as it stays within
// reach: the far records are left out, the rest of the picture is drawn.
TEST(Metafile, RecordsFarBeyondTheDeviceAreLeftOut)
{
    HDC Screen = GetDC(nullptr);
    const Integer Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    const RECT Frame{0, 0, MulDiv(60, 2540, Dpi) - 1, MulDiv(40, 2540, Dpi) - 1};
    constexpr LONG Far = 1 << 29;
    const struct {
        const char* Name;
        void (*Record)(HDC Dc);
    } Cases[] = {
        {"polygon", [](HDC Dc) {
             const POINT P[3] = {{30, -Far}, {Far, Far}, {-Far, Far}};
             Polygon(Dc, P, 3);
         }},
        {"ellipse", [](HDC Dc) { Ellipse(Dc, -Far, -Far, Far, Far); }},
        {"wide pen", [](HDC Dc) {
             LOGBRUSH B{BS_SOLID, RGB(0, 0, 255), 0};
             HPEN Pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND, Far, &B, 0, nullptr);
             HGDIOBJ Old = SelectObject(Dc, Pen);
             MoveToEx(Dc, 40, 10, nullptr);
             LineTo(Dc, 50, 30);
             SelectObject(Dc, Old);
             DeleteObject(Pen);
         }},
        {"scaled polygon", [](HDC Dc) {
             SetMapMode(Dc, MM_ANISOTROPIC);
             SetWindowExtEx(Dc, 1, 1, nullptr);
             SetViewportExtEx(Dc, 1 << 24, 1 << 24, nullptr);
             const POINT P[3] = {{0, -30}, {30, 30}, {-30, 30}};
             Polygon(Dc, P, 3);
             SetMapMode(Dc, MM_TEXT);
         }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        HDC Dc = CreateEnhMetaFileW(nullptr, nullptr, &Frame, nullptr);
        HBRUSH Green = CreateSolidBrush(RGB(0, 200, 0));
        const RECT Left{0, 0, 30, 40};
        FillRect(Dc, &Left, Green);
        DeleteObject(Green);
        Case.Record(Dc);
        TMetafile M;
        M.SetHandle(CloseEnhMetaFile(Dc));
        ASSERT_FALSE(M.Empty());
        EXPECT_EQ(PixelDrawn(M, 60, 40, 10, 20), TColor(0x00C800));
        EXPECT_EQ(PixelDrawn(M, 60, 40, 55, 5), TColor(0xFFFFFF));
    }
}

// The platform's playback does not stop at the end record of an EMF but goes
// on as far as the header's size says: a record of no size after the end
// record held it for ever. The picture keeps the records up to the end
// record, read from a file or from the clipboard, and is drawn.
TEST(Metafile, BytesAfterTheEndRecordAreDropped)
{
    uint32_t EndsAt = 0;
    const std::string Bytes = EmfWithRecordOfNoSizeAfterItsEnd(EndsAt);
    for (bool FromClipboard : {false, true}) {
        SCOPED_TRACE(FromClipboard ? "clipboard" : "file");
        TMetafile M;
        if (FromClipboard) {
            HENHMETAFILE H =
                SetEnhMetaFileBits(static_cast<UINT>(Bytes.size()), reinterpret_cast<const BYTE*>(Bytes.data()));
            ASSERT_NE(H, nullptr);
            Clipboard()->Open();
            Clipboard()->Clear();
            Clipboard()->SetAsHandle(CF_ENHMETAFILE, H);
            Clipboard()->Close();
            M.Assign(Clipboard());
            Clipboard()->Clear();
        } else {
            TMemoryStream S;
            S.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
            S.SetPosition(0);
            M.LoadFromStream(&S);
        }
        ASSERT_FALSE(M.Empty());
        // Checked before drawing: drawn with the bytes after it, it would not end.
        ASSERT_EQ(GetEnhMetaFileBits(M.Handle(), 0, nullptr), EndsAt);
        ENHMETAHEADER Header{};
        ASSERT_TRUE(GetEnhMetaFileHeader(M.Handle(), sizeof Header, &Header));
        EXPECT_EQ(Header.nBytes, EndsAt);
        EXPECT_NEAR(M.Width(), 60, 1);
        EXPECT_EQ(PixelDrawn(M, 60, 40, 10, 20), TColor(0x00C800));
        EXPECT_EQ(PixelDrawn(M, 60, 40, 50, 20), TColor(0xFFFFFF));
    }
}
