/*
 * Gives a bitmap its pixels as a GDI DIB section, so the same memory is reached directly through
 * FBits and drawn on by GDI. AllocateSurface makes the section, GetHandle adds a device context
 * only when something needs one, and ReleaseSurface takes both down, with the canvas and font
 * detached first. The text methods and Draw follow one path: get the context, draw, flush GDI,
 * then report the touched area through the owner's Changed. Released sections can be kept in a
 * process-wide pool, guarded by a mutex, for later bitmaps of the same size.
 */
#include "Component/Raster32/win/Ras32_Backends_GDI.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "Component/Raster32/Ras32_MemoryBudget.h"
#include "framework/runtime/SysUtils.h"

// A stock object, which needs no deletion. DeselectFont puts it into the context to push the
// backend's own font out.
HFONT SystemFontHandle = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));

namespace {

// A canvas that asks the backend for its context when it first draws, so
// that making the canvas does not make the context.
class TBackendCanvas : public TCanvas {
public:
    explicit TBackendCanvas(TGDIBackend* Backend) : FBackend(Backend) {}
    String ClassName() const override { return u"TBackendCanvas"; }

protected:
    void CreateHandle() override { SetHandle(FBackend->GetHandle()); }

private:
    // Not owned: the backend holds this canvas in FCanvas and deletes it in its own destructor.
    TGDIBackend* FBackend;
};

RECT ToRECT(const TRect& R) { return RECT{R.Left, R.Top, R.Right, R.Bottom}; }

// Sections of small pictures released lately, each for the next bitmap of its
// exact size (a section's size is fixed): a few, each at most 4 MB, 16 MB in
// all; the oldest goes first. Emptied at exit; a section released after that
// is deleted at once.
class TSpareSections {
public:
    struct TSection {
        HBITMAP Handle;
        void* Bits;
        Integer Width, Height;
    };
    // A kept section of Width x Height, or one with a null handle.
    TSection Take(Integer Width, Integer Height)
    {
        std::lock_guard<std::mutex> Lock(FLock);
        // Searched from the newest back. The caller owns the section it gets, and the pixels still
        // hold the previous picture, so AllocateSurface has to clear them.
        for (size_t I = FKept.size(); I-- > 0;)
            if (FKept[I].Width == Width && FKept[I].Height == Height) {
                const TSection S = FKept[I];
                FTotal -= BytesOf(S);
                FKept.erase(FKept.begin() + static_cast<std::ptrdiff_t>(I));
                return S;
            }
        return {nullptr, nullptr, 0, 0};
    }
    // Keeps the section or deletes it.
    void Give(const TSection& S)
    {
        // Handles are gathered under the lock and deleted after it is released, so other threads
        // do not wait on DeleteObject.
        std::vector<HBITMAP> Dropped;
        {
            std::lock_guard<std::mutex> Lock(FLock);
            if (FClosed || BytesOf(S) > MaxBytes) {
                Dropped.push_back(S.Handle);
            } else {
                FKept.push_back(S);
                FTotal += BytesOf(S);
                // New sections go to the back, so the front is the oldest. With a 16 MB total, a
                // fifth 1024 x 1024 section (4 MB each) brings 20 MB and pushes out the first.
                while (FKept.size() > MaxSections || FTotal > MaxTotal) {
                    Dropped.push_back(FKept.front().Handle);
                    FTotal -= BytesOf(FKept.front());
                    FKept.erase(FKept.begin());
                }
            }
        }
        for (HBITMAP H : Dropped) DeleteObject(H);
    }
    // Deletes all kept sections and returns how many there were. Close is lasting: once it has
    // been passed as true, Give deletes whatever it receives.
    Integer Empty(bool Close)
    {
        std::vector<TSection> Kept;
        {
            std::lock_guard<std::mutex> Lock(FLock);
            Kept.swap(FKept);
            FTotal = 0;
            FClosed = FClosed || Close;
        }
        for (const TSection& S : Kept) DeleteObject(S.Handle);
        return static_cast<Integer>(Kept.size());
    }

private:
    static constexpr size_t MaxSections = 8, MaxBytes = size_t(4) << 20,
                            MaxTotal = static_cast<size_t>(MemoryBudget::SpareSections);
    // Widened before multiplying, so the product is not computed in Integer; a pixel takes 4
    // bytes.
    static size_t BytesOf(const TSection& S) { return size_t(S.Width) * size_t(S.Height) * 4; }
    std::mutex FLock;
    std::vector<TSection> FKept;
    size_t FTotal = 0;
    bool FClosed = false;
};

TSpareSections& SpareSections()
{
    // Never destroyed (a bitmap of static lifetime may release its section
    // after every static object has gone), but emptied at exit.
    static TSpareSections* Spares = [] {
        // The initialiser runs once, even with several threads. The exit handler may call
        // SpareSections again because it is only registered here and runs after Spares has been
        // set.
        auto* S = new TSpareSections;
        std::atexit([] { SpareSections().Empty(true); });
        return S;
    }();
    return *Spares;
}

}  // namespace

void ShareReleasedSections(TCustomBitmap32* Bitmap)
{
    // Other kinds of backend are left as they are. The setting acts on later allocations and
    // releases, not on the surface already held.
    if (auto* Backend = dynamic_cast<TGDIBackend*>(Bitmap->Backend())) Backend->SetSharesSections(true);
}

// The pool stays open, so sections released afterwards are kept again.
Integer ReleaseSpareSections() { return SpareSections().Empty(false); }

TBitmap* MeasureBitmap()
{
    // Created at the first call and owned by the static, so callers must not delete it. Its canvas
    // is shared, which is why TextExtent locks it.
    static const std::unique_ptr<TBitmap> Bitmap = [] {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(8, 8);
        return B;
    }();
    return Bitmap.get();
}

// ---------------------------------------------------------------------------
// Life cycle and surface

TGDIBackend::TGDIBackend()
{
    // Must precede the font, which is handed this lock a few lines below.
    InitializeCriticalSection(&FFontLock);
    BITMAPINFOHEADER& H = FBitmapInfo.bmiHeader;
    H.biSize = sizeof(BITMAPINFOHEADER);
    H.biPlanes = 1;
    H.biBitCount = 32;
    H.biCompression = BI_RGB;
    FFont = std::make_unique<TFont>();
    FFont->SetOwnerCriticalSection(&FFontLock);
    FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
}

TGDIBackend::~TGDIBackend()
{
    // The surface went in BeforeDestruction (TCustomBackend::Clear).
    DeleteCanvas();
    // The font still refers to FFontLock, so it goes before the critical section is deleted.
    FFont.reset();
    DeleteCriticalSection(&FFontLock);
}

bool TGDIBackend::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<ITextSupport, IFontSupport, ICanvasSupport, IDeviceContextSupport,
                                IBitmapContextSupport, IPaintSupport>(this, IID, Obj) ||
           TCustomBackend::GetInterface(IID, Obj);
}

void TGDIBackend::AllocateSurface(Integer NewWidth, Integer NewHeight, bool)
{
    // A new section reads 0 everywhere, whatever ClearBuffer asks.
    BITMAPINFOHEADER& H = FBitmapInfo.bmiHeader;
    Int64 Bytes = static_cast<Int64>(NewWidth) * NewHeight * 4;
    H.biWidth = NewWidth;
    H.biHeight = -NewHeight;  // rows top-down: Bits row 0 is the top row
    // The field cannot hold more than its limit, and GDI accepts 0 here for BI_RGB.
    H.biSizeImage = Bytes <= 0x7FFFFFFF ? static_cast<DWORD>(Bytes) : 0;
    PrepareSectionMemory(NewWidth, NewHeight);
    // Only sections without a file mapping take part. ReleaseSurface applies the same test, so a
    // section backed by FMapHandle never enters the pool.
    if (FSharesSections && !FMapHandle) {
        const TSpareSections::TSection Kept = SpareSections().Take(NewWidth, NewHeight);
        if (Kept.Handle) {
            std::memset(Kept.Bits, 0, static_cast<size_t>(Bytes));  // as a new section reads
            FBitmapHandle = Kept.Handle;
            FBits = static_cast<PColor32Array>(Kept.Bits);
            return;
        }
    }
    void* Bits = nullptr;
    // Pixel data over 0x7FFFFFFF bytes is refused without asking GDI: 23170 x 23170 still passes,
    // 23171 x 23171 raises the exception below.
    HBITMAP Section = Bytes <= 0x7FFFFFFF
                          ? CreateDIBSection(nullptr, &FBitmapInfo, DIB_RGB_COLORS, &Bits, FMapHandle, 0)
                          : nullptr;
    if (!Section || !Bits) {
        if (Section) DeleteObject(Section);
        throw EOutOfResources(u"Can't allocate the DIB handle");
    }
    // The members are set only after success, so a throw above does not leave a dead handle in
    // them.
    FBitmapHandle = Section;
    FBits = static_cast<PColor32Array>(Bits);
}

void TGDIBackend::ReleaseSurface()
{
    // The context goes before the bitmap, because GDI will not delete a bitmap that is still
    // selected into a context.
    if (FHDC) {
        // Canvas objects and the font come out before the context goes.
        if (FCanvas) FCanvas->SetHandle(nullptr);
        DeselectFont();
        DeleteDC(FHDC);
        FHDC = nullptr;
    }
    // The size comes from the header, where the height is stored negated. It must still describe
    // the old surface, so this has to run before AllocateSurface writes a new size.
    if (FBitmapHandle && FSharesSections && !FMapHandle)
        SpareSections().Give({FBitmapHandle, FBits, FBitmapInfo.bmiHeader.biWidth, -FBitmapInfo.bmiHeader.biHeight});
    else if (FBitmapHandle)
        DeleteObject(FBitmapHandle);
    FBitmapHandle = nullptr;
    FBits = nullptr;
}

HDC TGDIBackend::GetHandle()
{
    // Without a surface this returns null, which the text methods take as nothing to draw on.
    if (!FHDC && FBitmapHandle) {
        HDC DC = CreateCompatibleDC(nullptr);
        if (!DC) throw EOutOfResources(u"Can't create compatible DC");
        // FHDC is stored only after the bitmap is selected, so a failure here leaves no half-made
        // context behind.
        if (!SelectObject(DC, FBitmapHandle)) {
            DeleteDC(DC);
            throw EOutOfResources(u"Can't select an object into DC");
        }
        FHDC = DC;
    }
    return FHDC;
}

void TGDIBackend::Changed()
{
    if (FCanvas) FCanvas->SetHandle(FHDC);
    TCustomBackend::Changed();
}

// ---------------------------------------------------------------------------
// Canvas and font

TCanvas* TGDIBackend::GetCanvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TBackendCanvas>(this);
        // FHDC may still be null; TBackendCanvas then fetches the context through CreateHandle.
        FCanvas->SetHandle(FHDC);
        // FOnCanvasChange is looked up when the event fires, so a handler set after the canvas was
        // made is also called.
        FCanvas->OnChange = [this](TObject* Sender) {
            if (FOnCanvasChange) FOnCanvasChange(Sender);
        };
    }
    return FCanvas.get();
}

void TGDIBackend::DeleteCanvas()
{
    if (!FCanvas) return;
    // The context belongs to the backend and is deleted in ReleaseSurface, so the canvas lets go
    // of it before it is destroyed.
    FCanvas->SetHandle(nullptr);
    FCanvas.reset();
}

void TGDIBackend::SetFont(TFont* Font)
{
    // FFont stays the same object, so pointers to it remain valid.
    FFont->Assign(Font);
    if (FOnFontChange) FOnFontChange(this);
}

void TGDIBackend::DeselectFont()
{
    // A font must not be deleted while it is selected, so the stock font takes its place. Clearing
    // FFontHandle makes the next UpdateFont fetch a new handle.
    if (FFontHandle && FHDC) SelectObject(FHDC, SystemFontHandle);
    FFontHandle = nullptr;
}

void TGDIBackend::FontChanged(TObject*)
{
    DeselectFont();
    if (FOnFontChange) FOnFontChange(this);
}

void TGDIBackend::UpdateFont()
{
    if (!FHDC) return;
    // The handle is kept until DeselectFont clears it, while the colour is set again on every
    // call. The transparent mode set below leaves the pixels between the glyphs alone.
    if (!FFontHandle) FFontHandle = FFont->Handle();
    SelectObject(FHDC, FFontHandle);
    SetTextColor(FHDC, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
    SetBkMode(FHDC, TRANSPARENT);
}

// ---------------------------------------------------------------------------
// Text

TSize TGDIBackend::TextExtent(const String& Text)
{
    SIZE Size{0, 0};  // a failed measurement reports (0, 0)
    if (FHDC) {
        UpdateFont();
        GetTextExtentPoint32W(FHDC, WStr(Text), static_cast<int>(Text.size()), &Size);
    } else {
        // No context yet: measure on the shared picture rather than make one.
        TCanvas* Canvas = MeasureBitmap()->Canvas();
        // The shared canvas serves every backend without a context, so it is held for the whole
        // select, measure and restore.
        auto Locked = LockScope(*Canvas);
        HDC DC = Canvas->Handle();
        HGDIOBJ Old = SelectObject(DC, FFont->Handle());
        GetTextExtentPoint32W(DC, WStr(Text), static_cast<int>(Text.size()), &Size);
        // Restores the previous font so that the shared context does not keep hold of this
        // backend's one.
        SelectObject(DC, Old);
    }
    return TSize{Size.cx, Size.cy};
}

void TGDIBackend::Textout(Integer X, Integer Y, const String& Text)
{
    // GetHandle is part of the test because it makes the context on demand. In measuring mode
    // nothing is drawn, but the area is still reported below.
    if (FOwner && !FOwner->MeasuringMode() && GetHandle()) {
        UpdateFont();
        if (FOwner->Clipping()) {
            RECT Clip = ToRECT(FOwner->ClipRect());
            ExtTextOutW(FHDC, X, Y, ETO_CLIPPED, &Clip, WStr(Text), static_cast<UINT>(Text.size()), nullptr);
        } else {
            ExtTextOutW(FHDC, X, Y, 0, nullptr, WStr(Text), static_cast<UINT>(Text.size()), nullptr);
        }
        // GDI batches: the pixels are read directly right after.
        GdiFlush();
    }
    TSize Extent = TextExtent(Text);
    // The reported area is one pixel wider and higher than the text: an extent of 50 x 12 at (10,
    // 5) gives (10, 5, 61, 18).
    if (FOwner) FOwner->Changed(TRect{X, Y, X + Extent.cx + 1, Y + Extent.cy + 1}, AreaInfoRect);
}

void TGDIBackend::Textout(Integer X, Integer Y, const TRect& ClipRect, const String& Text)
{
    if (FOwner && !FOwner->MeasuringMode() && GetHandle()) {
        UpdateFont();
        RECT Clip = ToRECT(ClipRect);
        // The given rectangle is used instead of the owner's clip rectangle. It limits the pixels
        // drawn, not the area reported below.
        ExtTextOutW(FHDC, X, Y, ETO_CLIPPED, &Clip, WStr(Text), static_cast<UINT>(Text.size()), nullptr);
        GdiFlush();
    }
    TSize Extent = TextExtent(Text);
    if (FOwner) FOwner->Changed(TRect{X, Y, X + Extent.cx + 1, Y + Extent.cy + 1}, AreaInfoRect);
}

void TGDIBackend::Textout(TRect& DstRect, Cardinal Flags, const String& Text)
{
    if (FOwner && !FOwner->MeasuringMode() && GetHandle()) {
        UpdateFont();
        RECT R = ToRECT(DstRect);
        // DrawTextW may adjust R, and with DT_CALCRECT in Flags it only measures, so R is copied
        // back to the caller. In measuring mode this block is skipped and DstRect keeps its value.
        DrawTextW(FHDC, WStr(Text), static_cast<int>(Text.size()), &R, Flags);
        GdiFlush();
        DstRect = TRect{R.left, R.top, R.right, R.bottom};
    }
    if (FOwner) FOwner->Changed(DstRect, AreaInfoRect);
}

// ---------------------------------------------------------------------------
// Blits

void TGDIBackend::Draw(const TRect& DstRect, const TRect& SrcRect, HDC hSrc)
{
    if (!FOwner || FOwner->Empty()) return;
    if (!FOwner->MeasuringMode()) {
        // The picture is scaled when the two rectangles differ in size.
        StretchBlt(GetHandle(), DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height(), hSrc, SrcRect.Left,
                   SrcRect.Top, SrcRect.Width(), SrcRect.Height(), SRCCOPY);
        GdiFlush();
    }
    FOwner->Changed(DstRect, AreaInfoRect);
}

void TGDIBackend::DrawTo(HDC hDst, Integer DstX, Integer DstY)
{
    if (!FOwner || !FBits) return;
    Integer W = FOwner->Width(), H = FOwner->Height();
    // Copies straight from the pixel memory, so drawing this way does not make a context for the
    // bitmap.
    StretchDIBits(hDst, DstX, DstY, W, H, 0, 0, W, H, FBits, &FBitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}

void TGDIBackend::DrawTo(HDC hDst, const TRect& DstRect, const TRect& SrcRect)
{
    if (!FBitmapHandle) return;
    // StretchBlt reads from a context, so GetHandle makes one here if there is none yet.
    StretchBlt(hDst, DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height(), GetHandle(), SrcRect.Left,
               SrcRect.Top, SrcRect.Width(), SrcRect.Height(), SRCCOPY);
}

void TGDIBackend::DoPaint(TCustomBitmap32* ABuffer, const std::vector<TRect>& AInvalidRects, TCanvas* ACanvas,
                          const TRect& ViewportRect)
{
    if (!ABuffer || !ACanvas) return;
    TIntfPtr<IDeviceContextSupport> Buffer;
    // A buffer that offers no device context is not painted at all.
    if (!Supports<IDeviceContextSupport>(ABuffer, Buffer)) return;
    HDC Src = Buffer->GetHandle();
    HDC Dst = ACanvas->Handle();
    // No list of invalid rectangles means the whole viewport is copied. Buffer and canvas share
    // one coordinate system, so source and target positions are the same.
    if (AInvalidRects.empty()) {
        const TRect& R = ViewportRect;
        BitBlt(Dst, R.Left, R.Top, R.Width(), R.Height(), Src, R.Left, R.Top, SRCCOPY);
        return;
    }
    for (const TRect& R : AInvalidRects) BitBlt(Dst, R.Left, R.Top, R.Width(), R.Height(), Src, R.Left, R.Top, SRCCOPY);
}
