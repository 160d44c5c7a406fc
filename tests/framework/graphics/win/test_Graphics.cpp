/*
 * Drives the GDI wrappers for colours, fonts, canvases, bitmaps, icons, pictures and scoped
 * handles, and checks the results against raw GDI calls and pixel values. The canvas tests attach
 * a TCanvas to the memory DC of a TDibDC, draw, and read the pixels back straight from the
 * section's memory. The bitmap tests write through one route, such as scan lines, canvas, stream
 * or handle, and read through another, so both views have to agree. Colours come in two byte
 * orders: TColor keeps red in the low byte, while section memory and the expected values keep blue
 * there. The leak tests compare GdiObjectCount before and after many cycles.
 */
#include "framework/graphics/win/Graphics.h"

#include "framework/graphics/win/Picture.h"
#include "framework/runtime/win/Classes_Win.h"

#include <gtest/gtest.h>

#include <cstring>

#include "SaveFaults.h"

namespace {

// A 32-bit top-down DIB section in a memory DC, for reading back what a canvas drew.
class TDibDC {
public:
    TDibDC(int W, int H, uint32_t Fill = 0x00FFFFFF) : FWidth(W), FHeight(H)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = W;
        // The negative height puts row 0 first in memory, and 32-bit rows need no padding, so At
        // can index Y * FWidth + X directly.
        bi.bmiHeader.biHeight = -H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        FBitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
        FDC = CreateCompatibleDC(nullptr);
        FOld = SelectObject(FDC, FBitmap);
        for (int i = 0; i < W * H; ++i) FBits[i] = Fill;
    }
    ~TDibDC()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the DC's first bitmap
        // goes back before the section is released.
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
        DeleteObject(FBitmap);
    }
    HDC DC() const { return FDC; }
    // 0x00RRGGBB without the alpha byte.
    uint32_t At(int X, int Y) const
    {
        // GDI may batch drawing calls, so they must be flushed before the memory is read directly.
        // X and Y are not checked and must lie inside the section.
        GdiFlush();
        return FBits[Y * FWidth + X] & 0xFFFFFF;
    }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    int FWidth, FHeight;
    // The pixels belong to FBitmap and vanish with it, so this pointer is not freed on its own.
    uint32_t* FBits = nullptr;
    HBITMAP FBitmap;
    HDC FDC;
    HGDIOBJ FOld;
};

}  // namespace

TEST(Colors, SystemColorsResolveOthersStay)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(ColorToRGB(clWindowText), static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT)));
    // TColor is 0x00BBGGRR, so a dark blue has its 0x80 in the third byte: 0x800000.
    EXPECT_EQ(ColorToRGB(clNavy), 0x800000);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    // The 0xFF in the top byte marks a system colour and the low byte is its GetSysColor index,
    // here COLOR_BTNFACE = 15 = 0x0F. The top bit also makes such values negative as a signed
    // TColor, which the next check relies on.
    EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000F));
    EXPECT_LT(clBtnShadow, 0);
}

TEST(Font, SizeAndHeightFollowEachOther)
{
    TFont f;
    f.SetPixelsPerInch(96);
    f.SetSize(9);
    // A point is 1/72 inch, so 9 points at 96 pixels per inch are 9 * 96 / 72 = 12 pixels. The
    // sign is negative because GDI reads a negative height as character height without the
    // internal leading. Backwards, 16 * 72 / 96 gives 12 points.
    EXPECT_EQ(f.Height(), -12);
    f.SetHeight(-16);
    EXPECT_EQ(f.Size(), 12);
}

TEST(Font, ChangesNotifyAndRenewTheHandle)
{
    TFont f;
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    HFONT h1 = f.Handle();
    f.SetColor(clRed);  // colour is drawn, not part of the handle
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.Handle(), h1);
    f.SetStyle(fsBold | fsItalic);
    EXPECT_EQ(changes, 2);
    LOGFONTW lf{};
    // The style is checked on GDI's side. GetObjectW returns the number of bytes it filled in, so
    // a full LOGFONTW also shows that the handle is a live font.
    ASSERT_EQ(GetObjectW(f.Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic);
    f.SetStyle(fsBold | fsItalic);  // same value: nothing
    EXPECT_EQ(changes, 2);

    TFont g;
    // Assign copies the properties, so g ends up with the style, colour and name of f while
    // remaining a separate font.
    g.Assign(&f);
    EXPECT_EQ(g.Style(), fsBold | fsItalic);
    EXPECT_EQ(g.Color(), clRed);
    EXPECT_EQ(g.Name(), f.Name());
}

TEST(Font, HandleSetIsAdoptedWithItsProperties)
{
    LOGFONTW lf{};
    lf.lfHeight = -20;
    lf.lfUnderline = 1;
    wcscpy(lf.lfFaceName, L"Courier New");
    TFont f;
    // The font takes the handle over, so the test does not delete it. The properties below have to
    // be read back from the handle, because nothing else has set them.
    f.SetHandle(CreateFontIndirectW(&lf));
    EXPECT_EQ(f.Height(), -20);
    EXPECT_EQ(f.Style(), fsUnderline);
    EXPECT_EQ(f.Name(), u"Courier New");
}

TEST(Canvas, WithoutAContextItRefusesToDraw)
{
    // SetHandle is not called, so there is no DC to paint on and drawing must raise instead of
    // being lost silently.
    TCanvas c;
    EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

TEST(Canvas, FillFrameAndLinesExcludeTheEndPoint)
{
    TDibDC d(20, 20);
    TCanvas c;
    c.SetHandle(d.DC());
    c.Brush()->SetColor(clRed);
    // Right and bottom are exclusive: the fill covers 2 to 5 in both directions, so (5, 5) is the
    // last red pixel and (6, 6) stays white.
    c.FillRect(Rect(2, 2, 6, 6));
    EXPECT_EQ(d.At(2, 2), 0xFF0000u);
    EXPECT_EQ(d.At(5, 5), 0xFF0000u);
    EXPECT_EQ(d.At(6, 6), 0xFFFFFFu);

    c.Brush()->SetColor(clBlue);
    // FrameRect draws a border one pixel wide with the brush, not the pen. Pixel (10, 12) is on
    // the left edge, while (12, 12) lies inside and keeps the background.
    c.FrameRect(Rect(10, 10, 15, 15));
    EXPECT_EQ(d.At(10, 12), 0x0000FFu);
    EXPECT_EQ(d.At(12, 12), 0xFFFFFFu);

    c.Pen()->SetColor(clLime);
    c.MoveTo(0, 18);
    // The line paints x = 0 to 9 and leaves out its end point, yet the pen position moves to (10,
    // 18), so that a following LineTo would start there without a gap.
    c.LineTo(10, 18);
    EXPECT_EQ(d.At(0, 18), 0x00FF00u);
    EXPECT_EQ(d.At(9, 18), 0x00FF00u);
    EXPECT_EQ(d.At(10, 18), 0xFFFFFFu);
    EXPECT_EQ(c.PenPos(), Point(10, 18));

    c.SetPixels(19, 0, clYellow);
    EXPECT_EQ(c.Pixels(19, 0), clYellow);
    // This only detaches the canvas. The DC still belongs to d, which deletes it.
    c.SetHandle(nullptr);
}

TEST(Canvas, PenModes)
{
    // Each mode combines the blue pen with the background bit by bit. pmNot ignores the pen and
    // inverts, 0x123456 to 0xEDCBA9; pmXor of blue on blue gives 0 and pmNotXor its inverse,
    // white. pmBlack, pmWhite and pmNop ignore the pen as well.
    struct Case {
        TPenMode Mode;
        uint32_t Background;  // 0x00RRGGBB
        uint32_t Expected;
    } cases[] = {
        {pmCopy, 0xFFFFFF, 0x0000FF},  {pmBlack, 0xFFFFFF, 0x000000}, {pmWhite, 0x000000, 0xFFFFFF},
        {pmNot, 0x123456, 0xEDCBA9},   {pmXor, 0x0000FF, 0x000000},   {pmNotXor, 0x0000FF, 0xFFFFFF},
        {pmNop, 0x123456, 0x123456},
    };
    for (const Case& k : cases) {
        TDibDC d(8, 4, k.Background);
        TCanvas c;
        c.SetHandle(d.DC());
        c.Pen()->SetColor(clBlue);  // 0x0000FF as RGB
        c.Pen()->SetMode(k.Mode);
        c.MoveTo(0, 1);
        // The end point at x = 8 is just outside the 8-pixel row, so the whole of row 1 is drawn.
        // Row 2 must keep its background, which shows that the pen is one pixel wide.
        c.LineTo(8, 1);
        EXPECT_EQ(d.At(3, 1), k.Expected) << "mode " << k.Mode;
        EXPECT_EQ(d.At(3, 2), k.Background) << "mode " << k.Mode;
    }
}

TEST(Canvas, ShapesUseBrushAndPen)
{
    TDibDC d(40, 40);
    TCanvas c;
    c.SetHandle(d.DC());
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetColor(clRed);
    // The pen draws the outline and the brush fills within it. The right and bottom edges are
    // exclusive, so the outline ends at 9 and (10, 10) stays white.
    c.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(d.At(0, 0), 0x000000u);
    EXPECT_EQ(d.At(5, 5), 0xFF0000u);
    EXPECT_EQ(d.At(10, 10), 0xFFFFFFu);

    c.Brush()->SetStyle(bsClear);
    c.Ellipse(12, 0, 32, 20);
    EXPECT_EQ(d.At(22, 10), 0xFFFFFFu);  // hollow inside
    EXPECT_EQ(d.At(12, 10), 0x000000u);

    c.Brush()->SetColor(clLime);  // a colour makes the clear brush solid again
    EXPECT_EQ(c.Brush()->Style(), bsSolid);
    // The last point is joined to the first, and the inside is filled with the brush, which has to
    // be solid again for the lime to appear.
    c.Polygon({{0, 20}, {20, 20}, {20, 39}, {0, 39}});
    EXPECT_EQ(d.At(10, 30), 0x00FF00u);
}

TEST(Canvas, TextWidthMatchesTheDrawnText)
{
    TDibDC d(300, 40);
    TCanvas c;
    c.SetHandle(d.DC());
    c.Font()->SetHeight(-12);
    c.Brush()->SetColor(clBlack);  // the text cell background is painted with the brush
    const String text = u"Hello, Canvas";
    c.TextOut(5, 5, text);
    int w = c.TextWidth(text);
    int h = c.TextHeight(text);
    EXPECT_GT(w, 0);
    // The black cell background makes the full extent of the text visible. Scanning one row
    // through the middle of the cell gives its first and last column, whose distance plus one must
    // equal TextWidth.
    int first = -1, last = -1;
    for (int x = 0; x < d.Width(); ++x)
        if (d.At(x, 5 + h / 2) != 0xFFFFFFu) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last - first + 1, w);
    // TextOut leaves the pen position behind the text, at the start x plus the measured width.
    EXPECT_EQ(c.PenPos().X, 5 + w);

    // A bigger font while the old one is selected: the canvas picks up the change.
    c.Font()->SetHeight(-24);
    EXPECT_GT(c.TextWidth(text), w);
}

TEST(Canvas, ClearBrushDrawsTransparentText)
{
    TDibDC d(100, 30, 0x00FF0000);
    TCanvas c;
    c.SetHandle(d.DC());
    c.Brush()->SetStyle(bsClear);
    // White text on a red section: if the cell were filled, no red would be left inside it, and if
    // nothing were drawn, there would be no other colour. Anti-aliased edge pixels are counted as
    // white, since only pure red goes to the other counter.
    c.Font()->SetColor(clWhite);
    c.TextOut(0, 0, u"WWW");
    int white = 0, red = 0;
    for (int y = 0; y < c.TextHeight(u"W"); ++y)
        for (int x = 0; x < c.TextWidth(u"WWW"); ++x) {
            if (d.At(x, y) == 0xFF0000u) ++red;
            else ++white;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
}

TEST(Canvas, TextRectClipsAndFills)
{
    TDibDC d(100, 30);
    TCanvas c;
    c.SetHandle(d.DC());
    c.Brush()->SetColor(clBlue);
    // The text is wider than the 20-pixel rectangle, so it has to be cut off at x = 30. The last
    // pixel inside is (29, 24), because right and bottom are exclusive.
    c.TextRect(Rect(10, 5, 30, 25), 10, 5, u"Long text beyond the rectangle");
    EXPECT_EQ(d.At(29, 24), 0x0000FFu);  // filled inside
    EXPECT_EQ(d.At(30, 10), 0xFFFFFFu);  // nothing right of it
}

TEST(Canvas, CopyRectStretchesWithCopyMode)
{
    TDibDC src(4, 4, 0x00FF0000), dst(8, 8);
    TCanvas a, b;
    a.SetHandle(src.DC());
    b.SetHandle(dst.DC());
    // The 4 x 4 source is doubled to 8 x 8, so (7, 7) is red only if the copy really stretches.
    b.CopyRect(Rect(0, 0, 8, 8), &a, Rect(0, 0, 4, 4));
    EXPECT_EQ(dst.At(7, 7), 0xFF0000u);
    // cmNotSrcCopy writes the inverted source: red 0xFF0000 becomes cyan 0x00FFFF. The target's
    // copy mode counts, not that of the source canvas.
    b.SetCopyMode(cmNotSrcCopy);
    b.CopyRect(Rect(0, 0, 2, 2), &a, Rect(0, 0, 2, 2));
    EXPECT_EQ(dst.At(0, 0), 0x00FFFFu);
}

TEST(Canvas, Frame3DDrawsNestedFramesAndShrinksTheRect)
{
    TDibDC d(20, 20);
    TCanvas c;
    c.SetHandle(d.DC());
    TRect r = Rect(2, 2, 12, 12);
    // A width of 2 means two nested frames of one pixel each. The rectangle shrinks by one on
    // every side per frame, from (2, 2, 12, 12) to (4, 4, 10, 10), and comes back as the area
    // still free inside.
    Frame3D(&c, r, clRed, clBlue, 2);
    EXPECT_EQ(r, Rect(4, 4, 10, 10));
    EXPECT_EQ(d.At(2, 2), 0xFF0000u);    // top-left corner: top colour
    EXPECT_EQ(d.At(11, 2), 0x0000FFu);   // top-right corner: bottom colour
    EXPECT_EQ(d.At(2, 11), 0x0000FFu);   // bottom-left corner: bottom colour
    EXPECT_EQ(d.At(11, 11), 0x0000FFu);
    EXPECT_EQ(d.At(3, 3), 0xFF0000u);    // second frame
    EXPECT_EQ(d.At(10, 10), 0x0000FFu);
    EXPECT_EQ(d.At(5, 5), 0xFFFFFFu);
}

TEST(Canvas, ChangeEventsAroundDrawing)
{
    TDibDC d(4, 4);
    TCanvas c;
    c.SetHandle(d.DC());
    std::string log;
    c.OnChanging = [&](TObject*) { log += "<"; };
    c.OnChange = [&](TObject*) { log += ">"; };
    // One drawing call gives exactly one pair, with OnChanging before the painting and OnChange
    // after it.
    c.FillRect(Rect(0, 0, 1, 1));
    c.TextExtent(u"x");  // measuring changes nothing
    EXPECT_EQ(log, "<>");
}

TEST(Canvas, LockNests)
{
    TCanvas c;
    c.Lock();
    c.Lock();
    EXPECT_EQ(c.LockCount(), 2);
    // TryLock succeeds because the lock is already held by this same thread. It adds a third
    // level, which is why three Unlock calls follow.
    EXPECT_TRUE(c.TryLock());
    c.Unlock();
    c.Unlock();
    c.Unlock();
    EXPECT_EQ(c.LockCount(), 0);
}

// ---------------------------------------------------------------------------
// Pictures

namespace {

uint32_t PixelAt(TBitmap& B, int X, int Y)  // 0x00RRGGBB as GDI reads it
{
    TColor c = B.Canvas()->Pixels(X, Y);
    // Swaps the red and blue bytes of a TColor, so clRed 0x0000FF comes out as 0xFF0000. Reading
    // through the canvas makes GDI translate the pixel format and colour table.
    return static_cast<uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// Only meaningful for a pf32bit bitmap, where one uint32_t is one pixel. Fetch the row again after
// changing size or format instead of keeping the pointer.
uint32_t* Row32(TBitmap& B, int Y) { return static_cast<uint32_t*>(B.ScanLine(Y)); }

// The process's GDI objects: GetGuiResources where the system has it; else
// (Wine) the live entries of the GDI handle table the process environment
// block points to.
int GdiObjectCount()
{
    // A result of zero is taken to mean that the system offers no count, and the table walk below
    // is used instead. If that is impossible too, the function returns -1, which a caller can tell
    // from a real count.
    DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (n) return static_cast<int>(n);
    struct TEntry {
        uint64_t Object;
        uint16_t ProcessId, Count, Unique;
        uint8_t Type, Flags;
        uint64_t User;
    };
    // The walk steps through memory the system laid out, so the entry size must match exactly or
    // each index would land inside a neighbouring entry.
    static_assert(sizeof(TEntry) == 24);
#ifdef _WIN64
    using TGetPeb = uint8_t* (WINAPI*)();
    // The function is looked up at run time, so a system without it yields -1 instead of a link
    // error. The cast by way of void* avoids compiler warnings about unrelated function pointer
    // types.
    auto getPeb = reinterpret_cast<TGetPeb>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetCurrentPeb")));
    if (!getPeb) return -1;
    auto* table = *reinterpret_cast<TEntry**>(getPeb() + 0xF8);
    if (!table) return -1;
    int count = 0;
    // The table is walked over its 65,536 slots, and a slot with a nonzero Type counts as live.
    for (int i = 0; i < 0x10000; ++i)
        if (table[i].Type) ++count;
    return count;
#else
    return -1;
#endif
}

std::vector<uint8_t> Bytes(TMemoryStream& S)
{
    const uint8_t* p = static_cast<const uint8_t*>(S.Memory());
    return std::vector<uint8_t>(p, p + S.Size());
}

String TempDir()
{
    wchar_t buf[MAX_PATH];
    GetTempPathW(MAX_PATH, buf);
    // GetTempPathW returns a path that ends in a backslash, so the folder name is appended
    // directly. The result ends in one too, and callers append plain file names. A folder left
    // from an earlier run is fine, since the result of CreateDirectoryW is not checked.
    String dir = FromWStr(buf) + u"lm_graphics_test\\";
    CreateDirectoryW(WStr(dir), nullptr);
    return dir;
}

}  // namespace

TEST(Bitmap, NewAreaIsWhiteAndResizingKeepsTheTopLeft)
{
    TBitmap b(4, 3);
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.PixelFormat(), pfDevice);
    EXPECT_EQ(PixelAt(b, 3, 2), 0xFFFFFFu);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 4, 3));
    // The old 4 x 3 area keeps its pixels. Column 4 and row 4 are new and must be white, although
    // the canvas brush is still red.
    b.SetSize(6, 5);
    EXPECT_EQ(PixelAt(b, 3, 2), 0xFF0000u);
    EXPECT_EQ(PixelAt(b, 4, 2), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(b, 0, 4), 0xFFFFFFu);
    // One zero side is enough to make the bitmap empty. The height of 5 is remembered all the
    // same, but there are no pixels, so ScanLine raises.
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Height(), 5);
    EXPECT_THROW(b.ScanLine(0), EInvalidGraphic);
}

TEST(Bitmap, IndexedResizeKeepsPartlyUsedBytes)
{
    TBitmap b;
    b.SetPixelFormat(pf1bit);
    b.SetSize(3, 1);
    EXPECT_EQ(b.ColorTable(), (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
    *static_cast<uint8_t*>(b.ScanLine(0)) = 0x40;  // black, white, black
    b.SetSize(10, 1);
    uint8_t row = *static_cast<uint8_t*>(b.ScanLine(0));
    // The leftmost pixel is the top bit. 0x40 is 0100 0000, of which three bits are pixels; the
    // five after them, unused padding until now, become white. That gives 010 followed by 11111,
    // or 0x5F.
    EXPECT_EQ(row, 0x5F);  // 0 1 0 kept, the new pixels white (index 1)
}

TEST(Bitmap, PaletteHandleFollowsTheColourTable)
{
    TBitmap b(2, 2);
    EXPECT_EQ(b.Palette(), nullptr);  // not indexed
    b.SetPixelFormat(pf4bit);
    HPALETTE p = b.Palette();
    ASSERT_NE(p, nullptr);
    // With no output buffer GetPaletteEntries returns the size of the palette, which must match
    // the colour table.
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), b.ColorTable().size());
    b.SetColorTable({0x112233, 0x445566});
    PALETTEENTRY e[2]{};
    // The palette is asked for again, as p was made for the old colour table. Table entries are
    // 0x00RRGGBB, so 0x445566 must give red 0x44 and blue 0x66.
    ASSERT_EQ(GetPaletteEntries(b.Palette(), 0, 2, e), 2u);
    EXPECT_EQ(e[1].peRed, 0x44);
    EXPECT_EQ(e[1].peBlue, 0x66);
}

TEST(Bitmap, ScanLinesAndCanvasShareThePixels)
{
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(3, 3);
    Row32(b, 1)[2] = 0x00123456;
    EXPECT_EQ(PixelAt(b, 2, 1), 0x123456u);
    // As a TColor 0x0000FF is red, and the scan line then holds it as 0xFF0000.
    b.Canvas()->SetPixels(0, 2, static_cast<TColor>(0x0000FF));  // red
    EXPECT_EQ(Row32(b, 2)[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);

    // The handle leaves the canvas's DC, so it can be selected into another one.
    HBITMAP h = b.Handle();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, h);
    // A bitmap can be selected into only one DC at a time, and SelectObject returns null for one
    // that is still held elsewhere. It is deselected again below for the same reason, or the
    // canvas could not take it back.
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0x12, 0x34, 0x56));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(PixelAt(b, 2, 1), 0x123456u);  // and the canvas comes back
}

TEST(Bitmap, EveryPixelFormatSavesAndLoadsBack)
{
    const uint32_t colors[5] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF80, 0x2040C0};
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(f);
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        // An odd width exercises row padding and half-used bytes: seven pixels take 3.5 bytes at 4
        // bits and 21 bytes at 24 bits, while rows are padded to multiples of four.
        b.SetSize(7, 2);
        for (int i = 0; i < 14; ++i) Row32(b, i / 7)[i % 7] = 0xFF000000u | colors[i % 5];
        b.SetPixelFormat(f);
        EXPECT_EQ(b.PixelFormat(), f);
        TMemoryStream ms;
        b.SaveToStream(&ms);
        ms.SetPosition(0);
        TBitmap c;
        c.LoadFromStream(&ms);
        EXPECT_EQ(c.PixelFormat(), f);
        // Loading must consume exactly what saving wrote, so that data following a bitmap in a
        // stream stays readable.
        EXPECT_EQ(ms.Position(), ms.Size());
        for (int i = 0; i < 14; ++i) {
            uint32_t got = PixelAt(c, i % 7, i / 7), want = colors[i % 5];
            // With two colours left, which of them a colour maps to is not tested, only that
            // nothing but black or white comes back.
            if (f == pf1bit) {
                EXPECT_TRUE(got == 0 || got == 0xFFFFFF);
                continue;
            }
            // Five bits per channel give steps of 255 / 31, about 8, so the nearest value is off
            // by at most 4. The other formats must return the five colours exactly.
            int tolerance = f == pf15bit || f == pf16bit ? 4 : 0;
            for (int k = 0; k < 24; k += 8)
                EXPECT_NEAR(static_cast<int>((got >> k) & 0xFF), static_cast<int>((want >> k) & 0xFF), tolerance)
                    << "pixel " << i;
        }
    }
}

TEST(Bitmap, LoadsBmpVariantsAsGdiSeesThem)
{
    // A 5-6-5 file and a run-length file: GDI must read the section with the
    // file's masks and colour table.
    const uint8_t rgb565[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0,
                              40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 16, 0, 3, 0, 0, 0,
                              4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,
                              0xE0, 0x07, 0x1F, 0x00};
    TMemoryStream ms;
    ms.WriteBuffer(rgb565, sizeof rgb565);
    ms.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(&ms);
    EXPECT_EQ(b.PixelFormat(), pf16bit);
    EXPECT_EQ(PixelAt(b, 0, 0), 0x00FF00u);
    EXPECT_EQ(PixelAt(b, 1, 0), 0x0000FFu);

    const uint8_t rle8[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                            40, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,
                            6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0xFF, 0, 0xFF, 0, 0, 0,  // red, blue
                            2, 1, 1, 0, 0, 1};
    TMemoryStream rs;
    rs.WriteBuffer(rle8, sizeof rle8);
    rs.SetPosition(0);
    // Loads into the same bitmap again, so the 16-bit format of the first file has to give way
    // completely to the 8-bit one.
    b.LoadFromStream(&rs);
    EXPECT_EQ(b.PixelFormat(), pf8bit);
    EXPECT_EQ(PixelAt(b, 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(b, 1, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(b, 2, 0), 0xFF0000u);
}

TEST(Bitmap, DamagedFileRaisesAndLeavesTheBitmap)
{
    TBitmap b(2, 2);
    const uint8_t liar[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                            40, 0, 0, 0, 0x10, 0x27, 0, 0, 0x10, 0x27, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    TMemoryStream ms;
    ms.WriteBuffer(liar, sizeof liar);
    ms.SetPosition(0);
    // The size announced in the header is far beyond the data supplied. The load must fail before
    // the current image is given up, so the 2 x 2 bitmap is still there afterwards.
    EXPECT_THROW(b.LoadFromStream(&ms), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_FALSE(b.Empty());
}

TEST(Bitmap, LoadFromResource)
{
    TBitmap b;
    // A null module name gives the running executable, so the TINY8 and 101 bitmaps must be linked
    // into the test program as resources.
    b.LoadFromResourceName(GetModuleHandleW(nullptr), u"TINY8");
    EXPECT_EQ(b.PixelFormat(), pf8bit);
    ASSERT_EQ(b.Width(), 3);
    EXPECT_EQ(PixelAt(b, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(b, 2, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(b, 0, 1), 0xFFFFFFu);
    TBitmap c;
    c.LoadFromResourceID(GetModuleHandleW(nullptr), 101);
    EXPECT_EQ(PixelAt(c, 1, 0), 0x00FF00u);
    EXPECT_THROW(c.LoadFromResourceName(GetModuleHandleW(nullptr), u"MISSING"), EResNotFound);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixel)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(2, 2);
    b.Canvas()->Brush()->SetColor(clLime);
    b.Canvas()->FillRect(Rect(0, 0, 2, 2));
    // The red pixel is at the top right, so the bottom-left one stays lime and sets the automatic
    // transparent colour.
    b.Canvas()->SetPixels(1, 0, clRed);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), clLime);
    b.SetTransparent(true);
    TDibDC d(4, 4, 0x000000FF);
    TCanvas c;
    c.SetHandle(d.DC());
    // Drawn at (1, 1), the lime pixel (0, 0) leaves the blue at (1, 1) alone, and the red pixel
    // (1, 0) lands on (2, 1).
    c.Draw(1, 1, &b);
    EXPECT_EQ(d.At(1, 1), 0x0000FFu);  // lime left out
    EXPECT_EQ(d.At(2, 1), 0xFF0000u);

    // Setting a colour switches the mode to fixed, and clDefault switches it back to automatic.
    b.SetTransparentColor(clRed);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    b.SetTransparentColor(clDefault);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
}

TEST(Bitmap, AlphaFormatBlendsWhenDrawn)
{
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(1, 1);
    Row32(b, 0)[0] = 0x80FF0000;  // half-transparent red, straight alpha
    b.SetAlphaFormat(afDefined);
    TDibDC d(2, 1, 0x00FFFFFF);
    TCanvas c;
    c.SetHandle(d.DC());
    c.Draw(0, 0, &b);
    uint32_t p = d.At(0, 0);
    EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);
    // Alpha 0x80 is 128 / 255. Over white, green becomes 255 - 128 = 127, while red adds up to 128
    // + 127 = 255. The tolerance allows for rounding. GDI blending expects premultiplied colours,
    // so the drawing has to convert them without touching the bitmap's own pixels, as checked
    // below.
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 127, 2);
    EXPECT_EQ(Row32(b, 0)[0], 0x80FF0000u);  // the bitmap itself stays straight
    c.StretchDraw(Rect(1, 0, 2, 1), &b);
    EXPECT_NEAR(static_cast<int>(d.At(1, 0) & 0xFF), 127, 2);
}

TEST(Bitmap, AdoptsSectionsAndDeviceBitmaps)
{
    // A bottom-up 24-bit section, as GDI+ hands them out.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    uint8_t* bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    bits[0] = 0xFF;  // bottom-left blue
    // Two 24-bit pixels take 6 bytes, padded to 8, so the second stored row starts at 8. Red is
    // the third byte of a blue, green, red pixel.
    bits[8 + 2] = 0xFF;  // top-left red (second stored row)
    TBitmap b;
    b.SetHandle(h);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_EQ(static_cast<uint8_t*>(b.ScanLine(0))[2], 0xFF);  // row 0 is the top
    EXPECT_EQ(PixelAt(b, 0, 1), 0x0000FFu);
    TMemoryStream ms;
    b.SaveToStream(&ms);
    ms.SetPosition(0);
    TBitmap c;
    c.LoadFromStream(&ms);
    EXPECT_EQ(PixelAt(c, 0, 0), 0xFF0000u);

    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 3, 2);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, ddb);
    SetPixel(dc, 2, 1, RGB(1, 2, 3));
    // The bitmap must leave this DC before b takes it over, since it could not be selected into
    // another one meanwhile.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    b.SetHandle(ddb);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(PixelAt(b, 2, 1), 0x010203u);
    EXPECT_NE(b.Handle(), ddb);  // copied into a section
}

TEST(Bitmap, AssignCopiesAndNilEmpties)
{
    TBitmap a(2, 2);
    a.Canvas()->SetPixels(0, 0, clBlue);
    a.SetTransparent(true);
    TBitmap b;
    b.Assign(&a);
    // Changing the source after Assign must not show in b, so the two may not share pixels that
    // can still change.
    a.Canvas()->SetPixels(0, 0, clRed);
    EXPECT_EQ(PixelAt(b, 0, 0), 0x0000FFu);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.PixelFormat(), a.PixelFormat());
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
    TFont f;
    EXPECT_THROW(b.Assign(&f), EConvertError);
}

TEST(Bitmap, ChangesReachOnChange)
{
    TBitmap b(2, 2);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.Canvas()->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(changes, 1);
    b.SetSize(3, 3);
    EXPECT_EQ(changes, 2);
}

TEST(Bitmap, BrushWithAPatternBitmap)
{
    TBitmap pattern;
    pattern.SetPixelFormat(pf24bit);
    pattern.SetSize(8, 8);
    pattern.Canvas()->Brush()->SetColor(clRed);
    pattern.Canvas()->FillRect(Rect(0, 0, 8, 8));
    TDibDC d(4, 4);
    TCanvas c;
    c.SetHandle(d.DC());
    // A pattern bitmap takes the place of the brush colour, so a solid red pattern makes the fill
    // red.
    c.Brush()->SetBitmap(&pattern);
    c.FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(d.At(3, 3), 0xFF0000u);
    c.Brush()->SetBitmap(nullptr);
}

TEST(Graphic, SaveToFileReplacesOnlyWhenComplete)
{
    String dir = TempDir();
    String name = dir + u"keep.bmp";
    TBitmap b(3, 3);
    b.SaveToFile(name);
    Int64 size = FileSizeOf(name);
    // 54 bytes are the two BMP headers, 14 + 40, so a larger file also holds pixels.
    EXPECT_GT(size, 54);

    struct TFailing : TBitmap {
        void SaveToStream(TStream* Stream) override
        {
            // Two bytes are written before the error, so writing directly into the target would
            // already have damaged the old file.
            Stream->WriteBuffer("BM", 2);
            throw EWriteError(u"Stream write error");
        }
    } failing;
    failing.SetSize(50, 50);
    EXPECT_THROW(failing.SaveToFile(name), EWriteError);
    EXPECT_EQ(FileSizeOf(name), size);  // the old file is untouched
    // A disk that fills, and one whose close fails.
    for (bool failClose : {false, true}) {
        // The two faults are tried separately. On the first pass 100 is far too little for a 50 x
        // 50 bitmap; on the second, 1 << 40 is far more than it needs, so only the close fails.
        TScopedSaveFault fault(failClose ? Int64(1) << 40 : 100, failClose);
        TBitmap big(50, 50);
        EXPECT_THROW(big.SaveToFile(name), EWriteError);
        EXPECT_EQ(FileSizeOf(name), size);
    }
    TSearchRec sr;
    // FindFirst returns nonzero when nothing matches. Failed saves must clean up their temporary
    // file, whose name would start with a tilde.
    EXPECT_NE(FindFirst(dir + u"~*", faAnyFile, sr), 0);  // no temporary file left
    FindClose(sr);

    EXPECT_THROW(b.SaveToFile(dir + u"no such folder\\x.bmp"), EFCreateError);
    DeleteFileW(WStr(name));
}

TEST(Icon, SavesLoadsAndBecomesABitmap)
{
    // A 16 x 16 icon: opaque red with a half-transparent blue corner.
    std::vector<uint32_t> px(16 * 16, 0xFFFF0000);
    px[0] = 0x800000FF;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 16;
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::memcpy(bits, px.data(), px.size() * 4);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO ii{TRUE, 0, 0, mask, color};
    TIcon icon;
    icon.SetHandle(CreateIconIndirect(&ii));
    // CreateIconIndirect copies both bitmaps, so the originals still belong to the test.
    DeleteObject(color);
    DeleteObject(mask);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_THROW(icon.SetWidth(32), EInvalidGraphicOperation);

    TMemoryStream ms;
    icon.SaveToStream(&ms);
    // Extra bytes behind the icon show that loading stops at its end: the position must be 4 short
    // of the stream size.
    ms.WriteBuffer("tail", 4);
    ms.SetPosition(0);
    TIcon back;
    back.LoadFromStream(&ms);
    EXPECT_EQ(ms.Position(), ms.Size() - 4);
    EXPECT_EQ(back.Height(), 16);

    TBitmap b;
    b.Assign(&back);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_EQ(b.AlphaFormat(), afDefined);
    // The half-transparent corner keeps full blue, so the bitmap holds straight alpha, not
    // premultiplied colours.
    EXPECT_EQ(Row32(b, 0)[0], 0x800000FFu);
    EXPECT_EQ(Row32(b, 5)[5], 0xFFFF0000u);

    // Saving what was loaded writes the same file.
    TMemoryStream again;
    back.SaveToStream(&again);
    std::vector<uint8_t> all = Bytes(ms);
    // Cuts off the four bytes of the tail, which were not part of the icon.
    all.resize(all.size() - 4);
    EXPECT_EQ(Bytes(again), all);

    const uint8_t junk[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0};
    TMemoryStream js;
    js.WriteBuffer(junk, sizeof junk);
    js.SetPosition(0);
    EXPECT_THROW(back.LoadFromStream(&js), EInvalidGraphic);
}

TEST(Picture, ChoosesTheClassByExtension)
{
    String dir = TempDir();
    TBitmap b(2, 1);
    b.Canvas()->SetPixels(1, 0, clBlue);
    // The upper-case extension shows that the class is found without regard to case.
    b.SaveToFile(dir + u"pic.BMP");
    TPicture p;
    int changes = 0;
    p.OnChange = [&](TObject*) { ++changes; };
    p.LoadFromFile(dir + u"pic.BMP");
    ASSERT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 2);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(PixelAt(*p.Bitmap(), 1, 0), 0x0000FFu);
    try {
        // No such file was created, so the message also shows that the extension is judged before
        // the file is opened.
        p.LoadFromFile(dir + u"pic.xyz");
        ADD_FAILURE();
    } catch (EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), u"Unknown picture file extension (.xyz)");
    }

    // Assigning copies; the picture's bitmap can be assigned to a bitmap.
    TPicture q;
    q.Assign(&p);
    EXPECT_NE(q.Graphic(), p.Graphic());
    TBitmap c;
    c.Assign(&q);
    EXPECT_EQ(PixelAt(c, 1, 0), 0x0000FFu);
    // Asking for the icon while a bitmap is held replaces the graphic with a TIcon.
    q.Icon();
    EXPECT_NE(dynamic_cast<TIcon*>(q.Graphic()), nullptr);
    q.Assign(nullptr);
    EXPECT_EQ(q.Graphic(), nullptr);
    DeleteFileW(WStr(dir + u"pic.BMP"));
}

TEST(Gdi, NoHandlesLeakOverManyCycles)
{
    // The varying height and colours make each round ask for different GDI objects. The local
    // objects are destroyed when the lambda returns, so their handles must be gone by then.
    auto cycle = [](int i) {
        TFont f;
        f.SetHeight(-10 - i % 7);
        TPen p;
        p.SetColor(i);
        TBrush br;
        br.SetColor(i * 3);
        TBitmap b(8, 8);
        b.Canvas()->SetFont(&f);
        b.Canvas()->SetPen(&p);
        b.Canvas()->SetBrush(&br);
        b.Canvas()->Rectangle(0, 0, 8, 8);
        b.Canvas()->TextOut(0, 0, u"x");
        b.Canvas()->Font()->SetStyle(fsBold);  // replaced while selected
        b.Canvas()->TextOut(0, 0, u"y");
        (void)f.Handle(), (void)p.Handle(), (void)br.Handle();
        b.SetPixelFormat(pf8bit);
        (void)b.Palette();
        (void)b.Handle();
    };
    cycle(0);  // first use makes a few stock objects
    int before = GdiObjectCount();
    // Rejects the -1 of a system without a count, where the comparison at the end would prove
    // nothing.
    ASSERT_GT(before, 0);
    // A single object lost per cycle would show up as 10,000 more at the end.
    for (int i = 0; i < 10000; ++i) cycle(i);
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST(ScopedGdi, EachScopeGivesBackWhatItTook)
{
    TBitmap target;
    target.SetSize(20, 20);
    HDC dc = target.Canvas()->Handle();
    // The STATIC class is built into Windows and needs no registration. The window is not made
    // visible, and its border gives it a non-client area.
    HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_BORDER, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    auto cycle = [&] {
        HGDIOBJ brushBefore = GetCurrentObject(dc, OBJ_BRUSH), penBefore = GetCurrentObject(dc, OBJ_PEN);
        {
            // The order of declaration matters: destructors run backwards, so the DC state is
            // restored and the objects are deselected before the pen and brush are deleted.
            TSolidBrush brush(clRed);
            TSolidPen pen(clBlue, 2);
            TSelectedObject useBrush(dc, brush), usePen(dc, pen);
            EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush.Handle());
            TSavedDC saved(dc);
            SetViewportOrgEx(dc, 5, 5, nullptr);
            TRegion clip(Rect(0, 0, 4, 4));
            // SelectClipRgn works with a copy of the region, so clip may be destroyed while the DC
            // still has the clipping.
            SelectClipRgn(dc, clip);
            Rectangle(dc, 0, 0, 4, 4);
        }
        // Origin, clip and objects are back.
        POINT org;
        GetViewportOrgEx(dc, &org);
        EXPECT_EQ(org.x, 0);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brushBefore);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), penBefore);
        { TMemoryDC memory(dc); TCompatibleBitmap bitmap(dc, 4, 4); TSelectedObject use(memory, bitmap); }
        { TClientDC screen(nullptr); TClientDC client(wnd, DCX_CACHE); TWindowDC frame(wnd); }
        {
            TNonClientCanvas canvas(wnd);
            // The rectangle is relative to the window's own corner, border included, hence (0, 0,
            // 40, 30).
            EXPECT_EQ(canvas.WindowRect(), Rect(0, 0, 40, 30));
            canvas.Brush()->SetColor(clLime);
            canvas.FrameRect(canvas.WindowRect());
        }
        // Handed over: no longer deleted by the scope.
        TGdiObject<HBRUSH> kept(TSolidBrush(clBlack).Release());
        HBRUSH raw = kept.Release();
        EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_BRUSH));
        TGdiObject<HBRUSH> again(raw);
    };
    // The first run lets the system create what it keeps for later, so that it does not count as a
    // leak.
    cycle();
    int before = GdiObjectCount();
    for (int i = 0; i < 200; ++i) cycle();
    EXPECT_EQ(GdiObjectCount(), before);
    DestroyWindow(wnd);
}
