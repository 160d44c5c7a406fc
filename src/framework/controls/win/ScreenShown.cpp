#include "framework/controls/win/ScreenShown.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/controls/ClosedWindowPixels.h"
#include "framework/controls/win/UserInput.h"
#include "framework/graphics/win/Graphics.h"

namespace {

// A 32-bit top-down picture with its own memory context.
class TScreenDib {
public:
    TScreenDib(int Width, int Height)
        : FWidth(Width), FBitmap(MakeBitmap(Width, Height, FBits)), FSelected(FDC, FBitmap)
    {
    }
    TScreenDib(const TScreenDib&) = delete;
    TScreenDib& operator=(const TScreenDib&) = delete;
    bool Made() const { return FBits != nullptr && FSelected.Selected(); }
    HDC DC() const { return FDC; }
    uint32_t Pixel(int X, int Y) const { return FBits[Y * FWidth + X] & 0xFFFFFF; }
    const uint32_t* Bits() const { return FBits; }  // rows of Width pixels, top down

private:
    static HBITMAP MakeBitmap(int Width, int Height, uint32_t*& Bits)
    {
        BITMAPINFO Info = {};
        Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        return CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
    }

    int FWidth;
    uint32_t* FBits = nullptr;
    TMemoryDC FDC;
    TGdiObject<HBITMAP> FBitmap;
    TSelectedObject FSelected;
};

TRect Intersection(const TRect& A, const TRect& B)
{
    return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                 std::min(A.Bottom, B.Bottom)};
}

// What the windows hold over R (screen coordinates, on the screen): Want, the
// topmost visible top-level window's own pixels within its region; Known,
// white where that window is this process's and not layered.
void ReadWindows(const TRect& R, TScreenDib& Want, TScreenDib& Known)
{
    std::vector<HWND> Windows;  // topmost first
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT))
        if (IsWindowVisible(W) && !IsIconic(W)) Windows.push_back(W);
    for (auto It = Windows.rbegin(); It != Windows.rend(); ++It) {  // each over the ones below
        RECT WR;
        GetWindowRect(*It, &WR);
        if (WR.right <= R.Left || WR.left >= R.Right || WR.bottom <= R.Top || WR.top >= R.Bottom) continue;
        const int X = WR.left - R.Left, Y = WR.top - R.Top, W = WR.right - WR.left, H = WR.bottom - WR.top;
        TRegion Shape(TRect{0, 0, W, H});
        GetWindowRgn(*It, Shape);  // left whole when the window has no region
        OffsetRgn(Shape, X, Y);
        SelectClipRgn(Want.DC(), Shape);
        SelectClipRgn(Known.DC(), Shape);
        DWORD Process = 0;
        GetWindowThreadProcessId(*It, &Process);
        const bool Own = Process == GetCurrentProcessId() && !(GetWindowLongW(*It, GWL_EXSTYLE) & WS_EX_LAYERED);
        if (Own) {
            const TClientDC Window(*It, DCX_WINDOW | DCX_CACHE);
            BitBlt(Want.DC(), X, Y, W, H, Window, 0, 0, SRCCOPY);
        }
        PatBlt(Known.DC(), X, Y, W, H, Own ? WHITENESS : BLACKNESS);
        SelectClipRgn(Want.DC(), nullptr);
        SelectClipRgn(Known.DC(), nullptr);
    }
    GdiFlush();
}

// A window gone out of sight: its place, its own pixels as it went
// (NoScreenColor outside its shape), and the press it answered.
struct TClosedWindow {
    TRect Area;
    std::vector<uint32_t> Pixels;
    Byte Alpha = 255;
    unsigned Press = 0;
    DWORD Tick = 0;
};

std::vector<TClosedWindow>& ClosedWindows()
{
    static std::vector<TClosedWindow> Closed;
    return Closed;
}

// More than a menu's levels with their hints, closed by one press. A window
// that went longer ago than that many milliseconds has been shown since (the
// program's own loop lets the display's exposures through), or never will be.
constexpr size_t KeptWindows = 16;
constexpr DWORD KeptFor = 10000;

// Whether the screen, as Seen holds it over R from its top row on (each next
// row Stride pixels on), shows an edge of C's own pixels in place.
bool ShowsAnEdgeOf(const TClosedWindow& C, const TRect& R, const uint32_t* Seen, std::ptrdiff_t Stride)
{
    const std::ptrdiff_t AreaWidth = C.Area.Right - C.Area.Left;
    const uint32_t* Closed = C.Pixels.data() + std::ptrdiff_t(R.Top - C.Area.Top) * AreaWidth + (R.Left - C.Area.Left);
    return ScreenShowsAnEdge(Closed, AreaWidth, Seen, Stride, R.Right - R.Left, R.Bottom - R.Top);
}

// Whether the screen still shows C, judged where it lies on the screen. The
// screen is read first: where it shows none of an opaque window's edges (as
// it mostly does by the time a pick starts), the windows over the place need
// not be read.
bool StillShown(const TClosedWindow& C)
{
    const TRect R = Intersection(C.Area, VirtualScreenRect());
    if (R.Left >= R.Right || R.Top >= R.Bottom) return false;
    const int Width = R.Right - R.Left, Height = R.Bottom - R.Top;
    const size_t AreaWidth = size_t(C.Area.Right - C.Area.Left);
    const std::vector<uint32_t> Seen = ScreenPixelsOver(R);
    if (Seen.empty()) return false;
    if (C.Alpha == 255 && !ShowsAnEdgeOf(C, R, Seen.data(), Width)) return false;
    const std::vector<uint32_t> Under = WindowPixelsOver(R);
    if (Under.empty()) return false;
    std::vector<uint32_t> Closed;
    Closed.reserve(Seen.size());
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Closed.push_back(C.Pixels[size_t(R.Top - C.Area.Top + Y) * AreaWidth + size_t(R.Left - C.Area.Left + X)]);
    TClosedWindowPlace Place;
    Place.Closed = Closed.data();
    Place.Alpha = C.Alpha;
    Place.Under = Under.data();
    Place.Seen = Seen.data();
    Place.Width = Width;
    Place.Height = Height;
    return ScreenShowsClosedWindow(Place);
}

struct TRepaint {
    bool Whole;  // only what waits to be painted
    RECT Area;   // else this, screen coordinates
};

// A named callback: the 32-bit platform calls it by its own convention, which
// a lambda's function pointer does not have.
BOOL CALLBACK RepaintWindow(HWND Wnd, LPARAM Data)
{
    const TRepaint& Repaint = *reinterpret_cast<const TRepaint*>(Data);
    if (!IsWindowVisible(Wnd) || IsIconic(Wnd)) return TRUE;
    if (Repaint.Whole) {
        RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        return TRUE;
    }
    RECT Window, Both;
    if (!GetWindowRect(Wnd, &Window) || !IntersectRect(&Both, &Window, &Repaint.Area)) return TRUE;
    // The update rectangle is in client coordinates; the frame is part of it.
    MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&Both), 2);
    RedrawWindow(Wnd, &Both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

}  // namespace

TRect VirtualScreenRect()
{
    return TRect{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<uint32_t> ScreenPixelsOver(const TRect& R)
{
    const int Width = R.Right - R.Left, Height = R.Bottom - R.Top;
    if (Width <= 0 || Height <= 0) return {};
    TScreenDib Seen(Width, Height);
    if (!Seen.Made()) return {};
    {
        const TClientDC Screen(nullptr);
        BitBlt(Seen.DC(), 0, 0, Width, Height, Screen, R.Left, R.Top, SRCCOPY);
    }
    GdiFlush();
    std::vector<uint32_t> Pixels;
    Pixels.reserve(size_t(Width) * size_t(Height));
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) Pixels.push_back(Seen.Pixel(X, Y));
    return Pixels;
}

std::vector<uint32_t> WindowPixelsOver(const TRect& R)
{
    const int Width = R.Right - R.Left, Height = R.Bottom - R.Top;
    if (Width <= 0 || Height <= 0) return {};
    TScreenDib Want(Width, Height), Known(Width, Height);
    if (!Want.Made() || !Known.Made()) return {};
    ReadWindows(R, Want, Known);
    std::vector<uint32_t> Pixels;
    Pixels.reserve(size_t(Width) * size_t(Height));
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) Pixels.push_back(Known.Pixel(X, Y) ? Want.Pixel(X, Y) : NoScreenColor);
    return Pixels;
}

void PaintThreadWindows(const TRect* Area)
{
    TRepaint Repaint{Area == nullptr, Area ? RECT{Area->Left, Area->Top, Area->Right, Area->Bottom} : RECT{}};
    EnumThreadWindows(GetCurrentThreadId(), RepaintWindow, reinterpret_cast<LPARAM>(&Repaint));
    GdiFlush();
}

void NoteWindowHiding(HWND Window)
{
    RECT WR;
    if (!Window || !IsWindowVisible(Window) || IsIconic(Window) || (GetWindowLongW(Window, GWL_STYLE) & WS_CHILD) ||
        !GetWindowRect(Window, &WR) || WR.left >= WR.right || WR.top >= WR.bottom)
        return;
    const unsigned Press = UserPressCount();
    const DWORD Now = GetTickCount();
    std::vector<TClosedWindow>& Closed = ClosedWindows();
    Closed.erase(std::remove_if(Closed.begin(), Closed.end(),
                                [&](const TClosedWindow& C) { return C.Press != Press || Now - C.Tick > KeptFor; }),
                 Closed.end());
    TClosedWindow C;
    C.Area = TRect{WR.left, WR.top, WR.right, WR.bottom};
    C.Press = Press;
    C.Tick = Now;
    COLORREF Key = 0;
    bool Keyed = false;
    if (GetWindowLongW(Window, GWL_EXSTYLE) & WS_EX_LAYERED) {
        // A window that gives its pixels with each update has no constant
        // opacity to judge by.
        BYTE Alpha = 255;
        DWORD Flags = 0;
        if (!GetLayeredWindowAttributes(Window, &Key, &Alpha, &Flags)) return;
        if (Flags & LWA_ALPHA) C.Alpha = Alpha;
        Keyed = (Flags & LWA_COLORKEY) != 0;
    }
    const int W = WR.right - WR.left, H = WR.bottom - WR.top;
    TScreenDib Own(W, H), Shape(W, H);
    if (!Own.Made() || !Shape.Made()) return;
    {
        const TClientDC Dc(Window, DCX_WINDOW | DCX_CACHE);
        BitBlt(Own.DC(), 0, 0, W, H, Dc, 0, 0, SRCCOPY);
    }
    TRegion Region(TRect{0, 0, W, H});
    GetWindowRgn(Window, Region);  // left whole when the window has no region
    PatBlt(Shape.DC(), 0, 0, W, H, BLACKNESS);
    SelectClipRgn(Shape.DC(), Region);
    PatBlt(Shape.DC(), 0, 0, W, H, WHITENESS);
    SelectClipRgn(Shape.DC(), nullptr);
    GdiFlush();
    const uint32_t KeyPixel = uint32_t(GetRValue(Key)) << 16 | uint32_t(GetGValue(Key)) << 8 | GetBValue(Key);
    C.Pixels.reserve(size_t(W) * size_t(H));
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const uint32_t P = Own.Pixel(X, Y);
            C.Pixels.push_back(!Shape.Pixel(X, Y) || (Keyed && P == KeyPixel) ? NoScreenColor : P);
        }
    if (Closed.size() >= KeptWindows) Closed.erase(Closed.begin());
    Closed.push_back(std::move(C));
}

bool WaitUntilClosedWindowsGone(unsigned Ms, const std::function<unsigned()>& Clock)
{
    const auto Now = [&]() -> unsigned { return Clock ? Clock() : GetTickCount(); };
    const unsigned Start = Now();
    const unsigned Press = UserPressCount();
    const DWORD Tick = GetTickCount();
    std::vector<TClosedWindow> Closed;
    for (TClosedWindow& C : ClosedWindows())
        if (C.Press == Press && Tick - C.Tick <= KeptFor) Closed.push_back(std::move(C));
    ClosedWindows().clear();
    unsigned Repainted = 0;
    bool EverRepainted = false;
    for (;;) {
        // What was painted reaches the display when the thread next waits
        // for messages: a wait of no time lets it go before each look.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        // A place that cannot be compared (no context to read it through) is
        // not waited for.
        Closed.erase(std::remove_if(Closed.begin(), Closed.end(),
                                    [](const TClosedWindow& C) {
                                        try {
                                            return !StillShown(C);
                                        } catch (...) {
                                            return true;
                                        }
                                    }),
                     Closed.end());
        if (Closed.empty()) return true;
        const unsigned At = Now();
        if (At - Start > Ms) return false;
        // The display's exposure of the place may be lost or come late: the
        // windows there are painted again, at once and then once a second.
        if (!EverRepainted || At - Repainted >= 1000) {
            for (const TClosedWindow& C : Closed) PaintThreadWindows(&C.Area);
            Repainted = At;
            EverRepainted = true;
        }
        // Waiting is what copies the painted pixels to the display; the
        // display's exposures are handled, no other message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_PAINT);
    }
}

bool ShotMayShowClosedWindows(const uint32_t* Top, std::ptrdiff_t Stride, int Width, int Height,
                              const TPoint& Origin)
{
    const unsigned Press = UserPressCount();
    const DWORD Tick = GetTickCount();
    std::vector<TClosedWindow>& Closed = ClosedWindows();
    const TRect Shot{Origin.X, Origin.Y, Origin.X + Width, Origin.Y + Height};
    for (const TClosedWindow& C : Closed) {
        if (C.Press != Press || Tick - C.Tick > KeptFor) continue;
        const TRect R = Intersection(C.Area, Shot);
        if (R.Left >= R.Right || R.Top >= R.Bottom) continue;
        if (C.Alpha != 255) return true;
        if (ShowsAnEdgeOf(C, R, Top + std::ptrdiff_t(R.Top - Origin.Y) * Stride + (R.Left - Origin.X), Stride))
            return true;
    }
    Closed.clear();
    return false;
}
