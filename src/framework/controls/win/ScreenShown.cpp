#include "framework/controls/win/ScreenShown.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

struct TLeftPlace {
    TRect Area;
    DWORD Tick;
};

std::vector<TLeftPlace>& LeftPlaces()
{
    static std::vector<TLeftPlace> Places;
    return Places;
}

// More than a menu's levels with their hints. A place left longer ago than
// that many milliseconds has been shown since (the program's own loop lets the
// display's exposures through), or never will be.
constexpr size_t KeptPlaces = 16;
constexpr DWORD KeptFor = 10000;

struct TRepaint {
    RECT Area;  // screen coordinates
};

// A named callback: the 32-bit platform calls it by its own convention, which
// a lambda's function pointer does not have.
BOOL CALLBACK RepaintOver(HWND Wnd, LPARAM Data)
{
    const RECT& Area = reinterpret_cast<const TRepaint*>(Data)->Area;
    RECT Window, Common;
    if (!IsWindowVisible(Wnd) || IsIconic(Wnd) || !GetWindowRect(Wnd, &Window) ||
        !IntersectRect(&Common, &Window, &Area))
        return TRUE;
    // The update rectangle is in client coordinates; the frame is part of it.
    MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&Common), 2);
    RedrawWindow(Wnd, &Common, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

}  // namespace

int ScreenPixelsBehind(const TRect& Area)
{
    const TRect Screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const TRect R{std::max(Area.Left, Screen.Left), std::max(Area.Top, Screen.Top),
                  std::min(Area.Right, Screen.Right), std::min(Area.Bottom, Screen.Bottom)};
    if (R.Left >= R.Right || R.Top >= R.Bottom) return 0;
    const int Width = R.Right - R.Left, Height = R.Bottom - R.Top;
    // Want: what the windows hold; Known: white where a window of this
    // process is on top; Seen: the screen.
    TScreenDib Want(Width, Height), Known(Width, Height), Seen(Width, Height);
    if (!Want.Made() || !Known.Made() || !Seen.Made()) return 0;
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
    {
        const TClientDC Screen(nullptr);
        BitBlt(Seen.DC(), 0, 0, Width, Height, Screen, R.Left, R.Top, SRCCOPY);
    }
    GdiFlush();
    int Behind = 0;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            if (Known.Pixel(X, Y) && Seen.Pixel(X, Y) != Want.Pixel(X, Y)) ++Behind;
    return Behind;
}

void NoteWindowLeft(const TRect& Area)
{
    if (Area.Left >= Area.Right || Area.Top >= Area.Bottom) return;
    std::vector<TLeftPlace>& Places = LeftPlaces();
    if (Places.size() >= KeptPlaces) Places.erase(Places.begin());
    Places.push_back({Area, GetTickCount()});
}

bool WaitUntilLeftPlacesShown(unsigned Ms)
{
    const DWORD Start = GetTickCount();
    std::vector<TRect> Places;
    for (const TLeftPlace& P : LeftPlaces())
        if (Start - P.Tick <= KeptFor) Places.push_back(P.Area);
    LeftPlaces().clear();
    DWORD Repainted = 0;
    bool EverRepainted = false;
    for (;;) {
        // A place that cannot be compared (no context to read it through) is
        // not waited for.
        Places.erase(std::remove_if(Places.begin(), Places.end(),
                                    [](const TRect& P) {
                                        try {
                                            return ScreenPixelsBehind(P) == 0;
                                        } catch (...) {
                                            return true;
                                        }
                                    }),
                     Places.end());
        if (Places.empty()) return true;
        const DWORD Now = GetTickCount();
        if (Now - Start > Ms) return false;
        // The display's exposure of the place may be lost or come late:
        // the windows there are painted again, now and then once a second.
        if (!EverRepainted || Now - Repainted >= 1000) {
            for (const TRect& P : Places) {
                TRepaint Over{RECT{P.Left, P.Top, P.Right, P.Bottom}};
                EnumThreadWindows(GetCurrentThreadId(), RepaintOver, reinterpret_cast<LPARAM>(&Over));
            }
            GdiFlush();
            Repainted = Now;
            EverRepainted = true;
        }
        // Waiting is what copies the painted pixels to the display; the
        // display's exposures are handled, no other message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_PAINT);
    }
}
