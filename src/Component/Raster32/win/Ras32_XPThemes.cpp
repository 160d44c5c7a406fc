/*
 * Loads the Windows theming library at run time and draws scroll bar parts through it, keeping
 * copies of small parts that hide their background. The first call of ThemeNexus() creates a
 * window and fills the function table, the flag and the theme handles that the drawing code reads.
 * On WM_THEMECHANGED these are torn down and built again, together with the kept pictures. Until
 * the themes are open, drawing a part does nothing.
 */
#include "Component/Raster32/win/Ras32_XPThemes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "framework/controls/win/Messages.h"
#include "framework/graphics/win/Graphics.h"

TVisualStyleApi VisualStyleApi;
bool UseVisualStyles = false;
HTHEME ScrollBarTheme = nullptr;
HTHEME GlobalsTheme = nullptr;

namespace {

HMODULE VisualStyleLibrary = nullptr;

template <class F>
void Resolve(F& Proc, const char* Name)
{
    Proc = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(VisualStyleLibrary, Name)));
}

// A part's picture over one background, in a top-down 32-bit DIB section.
struct TPartPicture {
    TGdiObject<HBITMAP> Bitmap;
    // Points into the memory of Bitmap, so it is valid only while that bitmap lives.
    uint32_t* Bits = nullptr;
};

TPartPicture DrawPartOver(HDC Screen, int Part, int State, int Width, int Height, uint32_t Background)
{
    BITMAPINFO Info = {};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    TPartPicture P;
    void* Bits = nullptr;
    P.Bitmap.Reset(CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0));
    if (!P.Bitmap.Handle() || !Bits) return TPartPicture{};
    P.Bits = static_cast<uint32_t*>(Bits);
    std::fill(P.Bits, P.Bits + size_t(Width) * Height, Background);
    TMemoryDC Memory(Screen);
    TSelectedObject Use(Memory, P.Bitmap);
    RECT R{0, 0, Width, Height};
    VisualStyleApi.DrawThemeBackground(ScrollBarTheme, Memory, Part, State, &R, nullptr);
    // GDI may batch its calls; the flush makes sure the pixels are finished before the caller
    // compares them through Bits.
    GdiFlush();
    return P;
}

// Part, state, width, height.
using TPartKey = std::tuple<int, int, int, int>;
// A null bitmap: the part lets the background through.
std::map<TPartKey, TGdiObject<HBITMAP>> KeptParts;

}  // namespace

void DrawScrollBarThemePart(HDC DC, int Part, int State, const RECT& R)
{
    const int W = R.right - R.left, H = R.bottom - R.top;
    if (W <= 0 || H <= 0 || !ScrollBarTheme || !VisualStyleApi.DrawThemeBackground) return;
    // Large parts (a long track) are few and cheap to draw: only small ones are kept.
    const bool Keepable = size_t(W) * H <= 64 * 64;
    const TPartKey Key{Part, State, W, H};
    auto It = Keepable ? KeptParts.find(Key) : KeptParts.end();
    // On the first request for a small part, it is drawn over black and over white. If both
    // pictures match byte for byte, no background shows through and one copy serves for later
    // calls. Otherwise, or if a DIB section could not be made, a null entry records the result, so
    // the test is not repeated and the part is drawn directly each time. A 17 x 200 part (3400
    // pixels) is within the limit of 4096; 17 x 300 (5100) is not and leaves It at end().
    if (Keepable && It == KeptParts.end()) {
        TClientDC Screen(nullptr);
        TPartPicture Black = DrawPartOver(Screen, Part, State, W, H, 0x000000);
        TPartPicture White = DrawPartOver(Screen, Part, State, W, H, 0xFFFFFF);
        const bool Opaque = Black.Bits && White.Bits &&
                            std::memcmp(Black.Bits, White.Bits, size_t(W) * H * sizeof(uint32_t)) == 0;
        It = KeptParts.emplace(Key, Opaque ? std::move(Black.Bitmap) : TGdiObject<HBITMAP>()).first;
    }
    if (It != KeptParts.end() && It->second.Handle()) {
        TMemoryDC Memory(DC);
        TSelectedObject Use(Memory, It->second);
        BitBlt(DC, R.left, R.top, W, H, Memory, 0, 0, SRCCOPY);
        return;
    }
    VisualStyleApi.DrawThemeBackground(ScrollBarTheme, DC, Part, State, &R, nullptr);
}

size_t KeptScrollBarThemeParts()
{
    size_t N = 0;
    for (const auto& [Key, Bitmap] : KeptParts) N += Bitmap.Handle() ? 1 : 0;
    return N;
}

bool LoadVisualStyleApi()
{
    if (VisualStyleLibrary) return true;
    VisualStyleLibrary = LoadLibraryW(L"uxtheme.dll");
    if (!VisualStyleLibrary) return false;
    TVisualStyleApi& A = VisualStyleApi;
    Resolve(A.OpenThemeData, "OpenThemeData");
    Resolve(A.CloseThemeData, "CloseThemeData");
    Resolve(A.DrawThemeBackground, "DrawThemeBackground");
    Resolve(A.DrawThemeEdge, "DrawThemeEdge");
    Resolve(A.GetThemeColor, "GetThemeColor");
    Resolve(A.GetThemeMetric, "GetThemeMetric");
    Resolve(A.GetThemeMargins, "GetThemeMargins");
    Resolve(A.SetWindowTheme, "SetWindowTheme");
    Resolve(A.IsThemeActive, "IsThemeActive");
    Resolve(A.IsAppThemed, "IsAppThemed");
    Resolve(A.EnableTheming, "EnableTheming");
    // Only these five are required. The other pointers may be null after a successful load, so
    // they need a test before use, as DrawScrollBarThemePart does for DrawThemeBackground.
    if (!A.OpenThemeData || !A.CloseThemeData || !A.IsThemeActive || !A.IsAppThemed || !A.EnableTheming) {
        UnloadVisualStyleApi();
        return false;
    }
    return true;
}

void UnloadVisualStyleApi()
{
    if (!VisualStyleLibrary) return;
    FreeLibrary(VisualStyleLibrary);
    VisualStyleLibrary = nullptr;
    // The old pointers lead into the freed library, so the whole table goes back to null.
    VisualStyleApi = TVisualStyleApi{};
}

bool VisualStylesActive()
{
    // The library test comes first: a loaded library implies that both function pointers are set.
    return VisualStyleLibrary && VisualStyleApi.IsAppThemed() && VisualStyleApi.IsThemeActive();
}

TThemeNexus::TThemeNexus()
{
    FWindowHandle = AllocateHWnd(TWndMethod::Of<&TThemeNexus::WndProc>(this));
    // Comes after the window is created, because OpenThemeData is given its handle.
    OpenThemes();
}

void TThemeNexus::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_THEMECHANGED) {
        CloseThemes();
        OpenThemes();
    }
    Message.Result = DefWindowProcW(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
}

TThemeNexus::~TThemeNexus()
{
    CloseThemes();
    if (FWindowHandle) DeallocateHWnd(FWindowHandle);
}

void TThemeNexus::OpenThemes()
{
    // Stays false when the library fails to load or styles are off; the theme handles then remain
    // null.
    UseVisualStyles = false;
    if (LoadVisualStyleApi()) UseVisualStyles = VisualStylesActive();
    if (UseVisualStyles) {
        ScrollBarTheme = VisualStyleApi.OpenThemeData(FWindowHandle, L"SCROLLBAR");
        GlobalsTheme = VisualStyleApi.OpenThemeData(FWindowHandle, L"GLOBALS");
    }
}

void TThemeNexus::CloseThemes()
{
    if (VisualStylesActive()) {
        if (ScrollBarTheme) VisualStyleApi.CloseThemeData(ScrollBarTheme);
        if (GlobalsTheme) VisualStyleApi.CloseThemeData(GlobalsTheme);
    }
    ScrollBarTheme = nullptr;
    GlobalsTheme = nullptr;
    // The pictures show the old theme, and their key holds no theme, so they would be found again
    // after a change.
    KeptParts.clear();
    // Comes last, since CloseThemeData is called through the library's table.
    UnloadVisualStyleApi();
}

TThemeNexus* ThemeNexus()
{
    static std::unique_ptr<TThemeNexus> Nexus = std::make_unique<TThemeNexus>();
    return Nexus.get();
}
