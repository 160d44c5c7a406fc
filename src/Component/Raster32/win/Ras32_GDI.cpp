/*
 * Implements the GDI-backed bitmap as a thin layer over its backend: each service call asks the
 * backend for the interface it needs and forwards to it, so text, canvas and device context work
 * depends on what that backend offers. While a backend is attached, its font and canvas
 * notifications are routed to the bitmap, and they are unhooked before the two part. Start-up
 * installs the platform hooks once. The larger pieces of work here are tiled stretching onto a
 * device context and anti-aliased text, which both build a temporary bitmap first and then combine
 * or copy it to the target.
 */
#include "Component/Raster32/win/Ras32_GDI.h"

#include <algorithm>
#include <mutex>

#include "Component/Raster32/win/Ras32_Pictures.h"
#include "Component/Raster32/Ras32_Resamplers.h"
#include "Component/Raster32/Ras32_Startup.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/win/PlatformFileIdentity.h"

namespace {


template <class T>
TIntfPtr<T> Service(TCustomBackend* Backend)
{
    // The returned pointer is a temporary in the callers below, so it lasts until the end of the
    // calling statement, past the forwarded call. A backend without the interface raises here,
    // before anything is forwarded.
    return IntfAs<T>(Backend);
}

// Builds the font's handle again with the given quality (3 aliased, 4 anti-aliased, 0 default).
void SetFontQuality(TFont* Font, TFontQuality Quality) { Font->SetQuality(Quality); }

}  // namespace

// ---------------------------------------------------------------------------
// Start-up

void InstallRasterPlatform()
{
    // Concurrent callers wait until the first run has finished. If that run throws, the flag stays
    // unset and the next call tries again.
    static std::once_flag Once;
    std::call_once(Once, [] {
        InstallRuntimePlatform();
        InstallRasterEngine();
        // The TBitmap32 constructor calls this hook for its backend and makes a TGDIBackend
        // directly while the hook is still unset.
        NativeBackendClass = []() -> TCustomBackend* { return new TGDIBackend; };
        SysColorFunc = [](Integer Index) -> Cardinal { return GetSysColor(Index); };
        PlatformSizeOf = PlatformPictureSize;
        PictureFileLoader = LoadPictureFile;
        PlatformAssignFrom = ImportPlatformPicture;
        PlatformAssignTo = ExportPlatformPicture;
    });
}

// ---------------------------------------------------------------------------
// Life cycle and backend

TBitmap32::TBitmap32()
{
    // The base made a memory backend (a virtual call from its constructor
    // cannot reach this class); the native one replaces it.
    SetBackend(NativeBackendClass ? NativeBackendClass() : new TGDIBackend);
}

TBitmap32::~TBitmap32()
{
    // The base destructor detaches the backend without this class's part:
    // nothing must call back into a bitmap that is going.
    OnHandleChanged = nullptr;
    // The same unhooking as in DetachBackend, needed here because virtual calls from the base
    // destructor no longer reach that override. The handlers capture a raw this, so a backend that
    // others still reference must not keep them.
    TIntfPtr<IFontSupport> Font;
    if (Supports<IFontSupport>(FBackend, Font)) Font->SetOnFontChange(nullptr);
    TIntfPtr<ICanvasSupport> Canvas;
    if (Supports<ICanvasSupport>(FBackend, Canvas)) Canvas->SetCanvasChange(nullptr);
}

void TBitmap32::SetBackend(TCustomBackend* Value)
{
    // A new backend has no reference yet: the queries below would free it.
    TIntfPtr<TCustomBackend> Keep(Value);
    // Setting the current backend again leaves its handlers as they are, and null has nothing to
    // hook. The handlers go in before the base call, so a notification raised during the switch
    // already reaches this bitmap.
    if (Value && Value != FBackend) {
        TIntfPtr<IFontSupport> Font;
        if (Supports<IFontSupport>(Value, Font))
            Font->SetOnFontChange([this](TObject* Sender) { FontChangeReceived(Sender); });
        TIntfPtr<ICanvasSupport> Canvas;
        if (Supports<ICanvasSupport>(Value, Canvas))
            Canvas->SetCanvasChange([this](TObject* Sender) { CanvasChangeReceived(Sender); });
    }
    TCustomBitmap32::SetBackend(Value);
}

// Unhooks while FBackend still points at the old backend; after the base call it could no longer
// be relied on to reach it.
void TBitmap32::DetachBackend()
{
    TIntfPtr<IFontSupport> Font;
    if (Supports<IFontSupport>(FBackend, Font)) Font->SetOnFontChange(nullptr);
    TIntfPtr<ICanvasSupport> Canvas;
    if (Supports<ICanvasSupport>(FBackend, Canvas)) Canvas->SetCanvasChange(nullptr);
    TCustomBitmap32::DetachBackend();
}

void TBitmap32::HandleBackendChanging()
{
    TCustomBitmap32::HandleBackendChanging();
    TIntfPtr<ICanvasSupport> Canvas;
    if (Supports<ICanvasSupport>(FBackend, Canvas)) Canvas->DeleteCanvas();
}

void TBitmap32::HandleBackendChanged()
{
    TCustomBitmap32::HandleBackendChanged();
    NotifyHandleChanged();
}

void TBitmap32::NotifyHandleChanged()
{
    if (OnHandleChanged) OnHandleChanged(this);
}

// The font is copied only when Dst is itself a TBitmap32 and both backends have a font; otherwise
// just the base settings are copied.
void TBitmap32::CopySettingsTo(TCustomBitmap32* Dst)
{
    TCustomBitmap32::CopySettingsTo(Dst);
    TIntfPtr<IFontSupport> Mine, Theirs;
    if (dynamic_cast<TBitmap32*>(Dst) && Supports<IFontSupport>(FBackend, Mine) &&
        Supports<IFontSupport>(Dst->Backend(), Theirs))
        Theirs->SetFont(Mine->GetFont());
}

// ---------------------------------------------------------------------------
// Services of the backend

TCanvas* TBitmap32::Canvas() { return Service<ICanvasSupport>(FBackend)->GetCanvas(); }
bool TBitmap32::CanvasAllocated() { return Service<ICanvasSupport>(FBackend)->CanvasAllocated(); }
void TBitmap32::DeleteCanvas() { Service<ICanvasSupport>(FBackend)->DeleteCanvas(); }
HDC TBitmap32::Handle() { return Service<IDeviceContextSupport>(FBackend)->GetHandle(); }
HBITMAP TBitmap32::BitmapHandle() { return Service<IBitmapContextSupport>(FBackend)->GetBitmapHandle(); }
BITMAPINFO TBitmap32::BitmapInfo() { return Service<IBitmapContextSupport>(FBackend)->GetBitmapInfo(); }
// The font stays owned by the backend: changing it changes the bitmap's text directly, and the
// pointer must not be kept across a change of backend.
TFont* TBitmap32::Font() { return Service<IFontSupport>(FBackend)->GetFont(); }
void TBitmap32::SetFont(TFont* Value) { Service<IFontSupport>(FBackend)->SetFont(Value); }
void TBitmap32::UpdateFont() { Service<IFontSupport>(FBackend)->UpdateFont(); }

void TBitmap32::Textout(Integer X, Integer Y, const String& Text) { Service<ITextSupport>(FBackend)->Textout(X, Y, Text); }

void TBitmap32::Textout(Integer X, Integer Y, const TRect& ClipRect, const String& Text)
{
    Service<ITextSupport>(FBackend)->Textout(X, Y, ClipRect, Text);
}

void TBitmap32::Textout(const TRect& DstRect, Cardinal Flags, const String& Text)
{
    // The backend's form takes the rectangle by reference and may change it; the copy keeps the
    // caller's rectangle as it was.
    TRect R = DstRect;
    Service<ITextSupport>(FBackend)->Textout(R, Flags, Text);
}

void TBitmap32::TextoutW(Integer X, Integer Y, const String& Text)
{
    Service<ITextSupport>(FBackend)->TextoutW(X, Y, Text);
}

void TBitmap32::TextoutW(Integer X, Integer Y, const TRect& ClipRect, const String& Text)
{
    Service<ITextSupport>(FBackend)->TextoutW(X, Y, ClipRect, Text);
}

void TBitmap32::TextoutW(const TRect& DstRect, Cardinal Flags, const String& Text)
{
    TRect R = DstRect;
    Service<ITextSupport>(FBackend)->TextoutW(R, Flags, Text);
}

TSize TBitmap32::TextExtent(const String& Text) { return Service<ITextSupport>(FBackend)->TextExtent(Text); }
TSize TBitmap32::TextExtentW(const String& Text) { return Service<ITextSupport>(FBackend)->TextExtentW(Text); }

void TBitmap32::Draw(const TRect& DstRect, const TRect& SrcRect, HDC hSrc)
{
    Service<IDeviceContextSupport>(FBackend)->Draw(DstRect, SrcRect, hSrc);
}

void TBitmap32::DrawTo(HDC hDst, Integer DstX, Integer DstY)
{
    // Tested before the service is looked up, so an empty bitmap returns quietly even on a backend
    // that has no device context.
    if (Empty()) return;
    Service<IDeviceContextSupport>(FBackend)->DrawTo(hDst, DstX, DstY);
}

void TBitmap32::DrawTo(HDC hDst, const TRect& DstRect, const TRect& SrcRect)
{
    if (Empty()) return;
    Service<IDeviceContextSupport>(FBackend)->DrawTo(hDst, DstRect, SrcRect);
}

// ---------------------------------------------------------------------------
// Tiles

std::vector<TRect> TileRects(Integer Width, Integer Height)
{
    std::vector<TRect> Tiles;
    // Example: 2500 x 1100 gives columns 0-1024, 1024-2048 and 2048-2500 in rows 0-1024 and
    // 1024-1100, six tiles in all.
    if (Width <= 0 || Height <= 0) return Tiles;
    constexpr Integer S = TBitmap32::TileSize;
    for (Integer T = 0; T < Height; T += S)
        for (Integer L = 0; L < Width; L += S) Tiles.push_back(TRect{L, T, std::min(L + S, Width), std::min(T + S, Height)});
    return Tiles;
}

void TBitmap32::TileTo(HDC hDst, const TRect& DstRect, const TRect& SrcRect)
{
    Integer W = DstRect.Width(), H = DstRect.Height();
    // One tile bitmap, reused: no intermediate bitmap grows beyond a tile.
    TBitmap32 Tile;
    for (const TRect& R : TileRects(W, H)) {
        Tile.SetSize(R.Width(), R.Height());
        // The tile is reused, and a blending draw mode would otherwise mix with the pixels of the
        // tile before.
        Tile.Clear(0);
        // The whole destination is passed, shifted by the tile's origin, and the tile's bounds
        // clip it. Every tile thus keeps the same scale and the seams line up: with W = 2500, the
        // tile at Left = 1024 gets the span -1024 to 1476 and shows its 0 to 1024.
        TransferStretched(&Tile, TRect{-R.Left, -R.Top, W - R.Left, H - R.Top}, Tile.BoundsRect(), this, SrcRect,
                          Resampler(), DrawMode(), OnPixelCombine);
        Tile.DrawTo(hDst, TRect{DstRect.Left + R.Left, DstRect.Top + R.Top, DstRect.Left + R.Right,
                                DstRect.Top + R.Bottom},
                    Tile.BoundsRect());
    }
}

// ---------------------------------------------------------------------------
// Anti-aliased text

namespace {

// The blue byte of each white-on-black text pixel is its coverage: it
// becomes the alpha of Color's RGB; untouched pixels stay 0.
void CoverageToColor(TCustomBitmap32& T, TColor32 RGB)
{
    // RGB must have a zero top byte, or the sum would disturb the alpha. The shift drops all but
    // the blue byte: 0x00808080 with RGB 0x112233 becomes 0x80112233.
    PColor32 P = T.Bits();
    for (Integer I = 0, N = T.Width() * T.Height(); I < N; ++I)
        if (P[I] != 0) P[I] = RGB + (P[I] << 24);
}

// Each pixel of T is the mean coverage of a F x F block of the supersampled
// text B (F = 2^Level): (sum of the block's blue bytes) shr Level shr Level.
void AverageBlocks(TCustomBitmap32& T, const TCustomBitmap32& B, Integer Level, TColor32 RGB)
{
    // B must measure at least F times T in both directions, since the blocks are read unchecked.
    // At level 4 a fully covered block sums to 256 * 255 = 65280, and two shifts by 4 give 255, so
    // the alpha never overflows its byte.
    const Integer F = 1 << Level;
    for (Integer Y = 0; Y < T.Height(); ++Y)
        for (Integer X = 0; X < T.Width(); ++X) {
            Cardinal Sum = 0;
            for (Integer J = 0; J < F; ++J) {
                const TColor32* Row = B.GetPixelPtr(X * F, Y * F + J);
                for (Integer I = 0; I < F; ++I) Sum += Row[I] & 0xFF;
            }
            T.SetPixel(X, Y, RGB + (((Sum >> Level) >> Level) << 24));
        }
}

// The narrow and the wide form differ where their callers rely on it: the wide
// one measures and writes with the wide calls, supersamples in whole blocks
// plus one, and does not clip its plain text to the bitmap.
void RenderTextOn(TBitmap32& Dst, Integer X, Integer Y, const String& Text, Integer AALevel, TColor32 Color,
                  bool Wide)
{
    if (Dst.Empty()) return;
    Cardinal Alpha = Color >> 24;
    TColor32 RGB = Color & 0xFFFFFF;
    AALevel = ConstrainLow(AALevel, -1, 4);
    // Only the measuring uses the extra space; it leaves room to the right of the last glyph, as
    // for a slanted letter that overhangs.
    String Measured = Text + u" ";
    auto Extent = [&](TBitmap32& B) { return Wide ? B.TextExtentW(Measured) : B.TextExtent(Measured); };
    auto Write = [&](TBitmap32& B) { Wide ? B.TextoutW(0, 0, Text) : B.Textout(0, 0, Text); };
    SetFontQuality(Dst.Font(), AALevel == -1 ? fqAntialiased : fqNonAntialiased);
    {
        // Dst's own font is altered for the rendering, so the default quality is put back on every
        // way out, exceptions included.
        auto Restore = ScopeExit([&] { SetFontQuality(Dst.Font(), fqDefault); });
        TBitmap32 T;
        if (AALevel > 0) {
            const Integer F = 1 << AALevel;
            TBitmap32 B;
            B.Font()->Assign(Dst.Font());
            B.Font()->SetHeight(Dst.Font()->Height() * F);
            B.Font()->SetColor(clWhite);
            // B has no surface yet: it measures on the shared picture.
            TSize Size = Extent(B);
            // Both forms give T the same size, Size >> AALevel plus one. With F = 4 and a width of
            // 10, the narrow B is 14 wide and the wide one 12, and T is 3 in both; the 2 columns
            // left over in the narrow B are not averaged.
            Integer Cx = Size.cx + F, Cy = Size.cy + F;
            if (Wide) {
                Cx = ((Size.cx >> AALevel) + 1) << AALevel;
                Cy = ((Size.cy >> AALevel) + 1) << AALevel;
            }
            B.SetSize(Cx, Cy);
            B.Clear(0);
            Write(B);
            T.SetSize(Cx >> AALevel, Cy >> AALevel);
            AverageBlocks(T, B, AALevel, RGB);
        } else {
            TSize Size = Extent(Dst);
            if (Wide)
                T.SetSize(Size.cx, Size.cy);
            else
                T.SetSize(std::min(Size.cx, Dst.Width()), std::min(Size.cy, Dst.Height()));
            T.Font()->Assign(Dst.Font());
            T.Clear(0);
            // Must follow Assign, which brings Dst's font colour along. White on the cleared black
            // makes each colour byte the pixel's coverage.
            T.Font()->SetColor(clWhite);
            Write(T);
            CoverageToColor(T, RGB);
        }
        // T's alpha holds the coverage and the master alpha scales it by the strength of Color, so
        // Color's alpha takes effect only here.
        T.SetDrawMode(dmBlend);
        T.SetMasterAlpha(Alpha);
        T.SetCombineMode(Dst.CombineMode());
        T.DrawTo(&Dst, X, Y);
    }
}

}  // namespace

void TBitmap32::RenderText(Integer X, Integer Y, const String& Text, Integer AALevel, TColor32 Color)
{
    RenderTextOn(*this, X, Y, Text, AALevel, Color, false);
}

void TBitmap32::RenderTextW(Integer X, Integer Y, const String& Text, Integer AALevel, TColor32 Color)
{
    RenderTextOn(*this, X, Y, Text, AALevel, Color, true);
}
