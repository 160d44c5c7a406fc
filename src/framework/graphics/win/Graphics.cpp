/*
 * Wraps GDI for the rest of the framework: drawing attributes, a canvas over a device context,
 * bitmaps, icons and scoped handles. Font, pen and brush objects hold plain attributes and build
 * their GDI handle on first use; a change drops the handle and tells the owning canvas. The canvas
 * selects those objects into its context on demand, with state bits recording which selections are
 * current, so drawing methods first declare what they need. A bitmap holds its pixels in a DIB
 * section that it and its own canvas's memory context share, and that context must let the section
 * go before it is deleted or handed out. Pictures report changes through Changed, and the wrappers
 * at the end release their GDI resource on destruction.
 */
#include "framework/graphics/win/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/runtime/win/Classes_Win.h"

namespace {

// Holds an optional owner lock for a scope.
class TOwnerLockGuard {
public:
    // A null lock means the object belongs to no canvas, and both ends of the scope then do
    // nothing. Critical sections are recursive, so a thread that already holds the canvas lock can
    // pass through here again.
    explicit TOwnerLockGuard(CRITICAL_SECTION* Lock) : FLock(Lock)
    {
        if (FLock) EnterCriticalSection(FLock);
    }
    ~TOwnerLockGuard()
    {
        if (FLock) LeaveCriticalSection(FLock);
    }
    // A copy would leave the critical section twice for one entry, so copying is ruled out.
    TOwnerLockGuard(const TOwnerLockGuard&) = delete;
    TOwnerLockGuard& operator=(const TOwnerLockGuard&) = delete;

private:
    CRITICAL_SECTION* FLock;
};

// Vertical pixels per inch of the screen, asked for once and kept for the life of the process. 96
// stands in when there is no screen context or the answer is not positive, so callers can divide
// by the result.
Integer ScreenLogPixels()
{
    static const Integer Value = [] {
        HDC dc = GetDC(nullptr);
        Integer v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return Value;
}

[[noreturn]] void OutOfResources()
{
    throw EOutOfResources(u"Out of system resources");
}

// Valid because TRect has the same layout as RECT: four integers in the order left, top, right,
// bottom. Reordering or adding fields in TRect would break the calls that go through this cast.
const RECT* AsRECT(const TRect& R) { return reinterpret_cast<const RECT*>(&R); }

}  // namespace

// Negative values denote system colours, with the index for GetSysColor in the low byte:
// 0x8000000F asks for index 15. The lookup happens at the time of the call, so a pen or brush
// handle keeps the colour that was current when it was built.
TColor ColorToRGB(TColor Color)
{
    if (Color < 0) return static_cast<TColor>(GetSysColor(Color & 0xFF));
    return Color;
}

// ---------------------------------------------------------------------------
// TGraphicsObject

void TGraphicsObject::Lock()
{
    if (FOwnerLock) EnterCriticalSection(FOwnerLock);
}

void TGraphicsObject::Unlock()
{
    if (FOwnerLock) LeaveCriticalSection(FOwnerLock);
}

void TGraphicsObject::Changed()
{
    if (OnChange) OnChange(this);
}

// Takes ownership of Value and disposes of the previous handle if it was owned. Changed must run
// before DeleteObject: the canvas answers it by selecting a stock object, and GDI does not delete
// a pen or brush properly while it is selected in a context. The swap itself is done under the
// owner's lock, the notification after that guard has ended.
void TGraphicsObject::ReplaceHandle(HGDIOBJ Value)
{
    HGDIOBJ old;
    bool owns;
    {
        TOwnerLockGuard guard(FOwnerLock);
        old = FHandle;
        owns = FOwnsHandle;
        FHandle = Value;
        FOwnsHandle = true;
    }
    Changed();
    if (old && owns && old != Value) DeleteObject(old);
}

// Unlike ReplaceHandle this sends no notification, which suits the destructors that call it. A
// handle that is not owned, such as the stock brush for bsClear, is merely forgotten.
void TGraphicsObject::DestroyHandle()
{
    if (FHandle && FOwnsHandle) DeleteObject(FHandle);
    FHandle = nullptr;
    FOwnsHandle = true;
}

// ---------------------------------------------------------------------------
// TFont

TFont::TFont() : FName(u"Tahoma"), FPixelsPerInch(ScreenLogPixels())
{
    // A negative height asks GDI for character height without internal leading. 8 points at 96
    // pixels per inch give 8 * 96 / 72 = 10.67, rounded by MulDiv to 11, so the field starts as
    // -11.
    FHeight = -MulDiv(8, FPixelsPerInch, 72);
}

TFont::~TFont() { DestroyHandle(); }

// The attributes are copied, not the handle, so each font builds and deletes its own. They change
// together under the canvas lock, which keeps Handle from building a font out of half old and half
// new values.
void TFont::Assign(TPersistent* Source)
{
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (f == this) return;
        {
            TOwnerLockGuard guard(OwnerCriticalSection());
            FName = f->FName;
            FHeight = f->FHeight;
            FStyle = f->FStyle;
            FColor = f->FColor;
            FCharset = f->FCharset;
            FOrientation = f->FOrientation;
            FPitch = f->FPitch;
            FQuality = f->FQuality;
            FPixelsPerInch = f->FPixelsPerInch;
        }
        HandleChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// Builds the GDI font from the attributes on first use and keeps it until one of them changes. The
// font remains the owner of the returned handle, which goes stale as soon as a setter drops it, so
// callers should ask again and not store it.
HFONT TFont::Handle()
{
    TOwnerLockGuard guard(OwnerCriticalSection());
    if (!FHandle) {
        LOGFONTW lf{};
        lf.lfHeight = FHeight;
        lf.lfEscapement = FOrientation;
        lf.lfOrientation = FOrientation;
        lf.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (FStyle & fsItalic) ? 1 : 0;
        lf.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = FCharset;
        // Rotated text needs an outline font.
        lf.lfOutPrecision = FOrientation != 0 ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        // Indexed by TFontQuality, so the entries must stay in the order of that enumeration. The
        // pitch table further down depends on TFontPitch in the same way.
        static const BYTE Qualities[] = {DEFAULT_QUALITY,         DRAFT_QUALITY,     PROOF_QUALITY,
                                         NONANTIALIASED_QUALITY,  ANTIALIASED_QUALITY, CLEARTYPE_QUALITY,
                                         CLEARTYPE_NATURAL_QUALITY};
        lf.lfQuality = Qualities[FQuality];
        // The faces that hold the Chinese, Japanese and Korean sets ask for
        // smoothing at every size, which leaves small captions thin and
        // light grey beside the Latin ones drawn crisp: below 17 pixels such
        // a set, or a face named in one of those scripts, is drawn
        // unsmoothed unless a quality was asked for.
        const bool EastAsianSet = FCharset == SHIFTJIS_CHARSET || FCharset == HANGUL_CHARSET ||
                                  FCharset == GB2312_CHARSET || FCharset == CHINESEBIG5_CHARSET ||
                                  std::any_of(FName.begin(), FName.end(), [](Char C) {
                                      // The ranges take in the East Asian radicals, kana and
                                      // ideographs, the Hangul syllables and the compatibility
                                      // ideographs. One such character in the face name is enough,
                                      // whatever the charset says.
                                      return (C >= 0x2E80 && C <= 0x9FFF) || (C >= 0xAC00 && C <= 0xD7AF) ||
                                             (C >= 0xF900 && C <= 0xFAFF);
                                  });
        // The absolute value is needed because heights may be negative (character height) or
        // positive (cell height). With the default quality, -16 is switched to unsmoothed and -17
        // is left alone.
        if (FQuality == fqDefault && EastAsianSet && std::abs(FHeight) < 17) lf.lfQuality = NONANTIALIASED_QUALITY;
        static const BYTE Pitches[] = {DEFAULT_PITCH, VARIABLE_PITCH, FIXED_PITCH};
        lf.lfPitchAndFamily = Pitches[FPitch];
        String face = SameText(FName, u"Default") ? String(u"Tahoma") : FName;
        // lfFaceName has room for LF_FACESIZE characters with the terminator. Cutting to one less
        // leaves the last zero of the cleared structure in place, so the name stays terminated.
        face = face.substr(0, LF_FACESIZE - 1);
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        FHandle = CreateFontIndirectW(&lf);
        if (!FHandle) OutOfResources();
        FOwnsHandle = true;
    }
    return static_cast<HFONT>(FHandle);
}

// Adopts a foreign font: its properties are read back into the attributes, and ReplaceHandle makes
// this object the owner. Colour is not part of a LOGFONT and stays as it was. With a null Value
// the attributes also stay, and the next call of Handle builds a font from them.
void TFont::SetHandle(HFONT Value)
{
    if (Value == FHandle) return;
    LOGFONTW lf{};
    if (Value && GetObjectW(Value, sizeof lf, &lf) == sizeof lf) {
        TOwnerLockGuard guard(OwnerCriticalSection());
        FHeight = lf.lfHeight;
        FOrientation = lf.lfOrientation;
        // Weight is reduced to bold or not bold. A font of weight 800 is used as it is while its
        // handle lasts, but once an attribute changes it is rebuilt with FW_BOLD, 700.
        FStyle = (lf.lfWeight >= FW_BOLD ? fsBold : 0) | (lf.lfItalic ? fsItalic : 0) |
                 (lf.lfUnderline ? fsUnderline : 0) | (lf.lfStrikeOut ? fsStrikeOut : 0);
        FCharset = lf.lfCharSet;
        FName = FromWStr(lf.lfFaceName);
        // The low two bits hold the pitch; the rest of the byte is the font family, which is not
        // kept.
        switch (lf.lfPitchAndFamily & 3) {
        case VARIABLE_PITCH: FPitch = fpVariable; break;
        case FIXED_PITCH: FPitch = fpFixed; break;
        default: FPitch = fpDefault;
        }
        switch (lf.lfQuality) {
        case DRAFT_QUALITY: FQuality = fqDraft; break;
        case PROOF_QUALITY: FQuality = fqProof; break;
        case NONANTIALIASED_QUALITY: FQuality = fqNonAntialiased; break;
        case ANTIALIASED_QUALITY: FQuality = fqAntialiased; break;
        case CLEARTYPE_QUALITY: FQuality = fqClearType; break;
        case CLEARTYPE_NATURAL_QUALITY: FQuality = fqClearTypeNatural; break;
        default: FQuality = fqDefault;
        }
    }
    ReplaceHandle(Value);
}

void TFont::SetName(const String& Value)
{
    if (Value.empty() || Value == FName) return;
    FName = Value;
    HandleChanged();
}

void TFont::SetHeight(Integer Value)
{
    if (Value == FHeight) return;
    FHeight = Value;
    HandleChanged();
}

// The inverse of SetSize. A height of -11 at 96 pixels per inch gives 11 * 72 / 96 = 8.25, rounded
// to 8 points. A positive, cell-based height comes out as a negative size.
Integer TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle) return;
    FStyle = Value;
    HandleChanged();
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor) return;
    FColor = Value;
    Changed();  // the colour is not part of the handle
}

void TFont::SetCharset(TFontCharset Value)
{
    if (Value == FCharset) return;
    FCharset = Value;
    HandleChanged();
}

void TFont::SetOrientation(Integer Value)
{
    if (Value == FOrientation) return;
    FOrientation = Value;
    HandleChanged();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == FPitch) return;
    FPitch = Value;
    HandleChanged();
}

void TFont::SetQuality(TFontQuality Value)
{
    if (Value == FQuality) return;
    FQuality = Value;
    HandleChanged();
}

// ---------------------------------------------------------------------------
// TPen

TPen::~TPen() { DestroyHandle(); }

// The mode is not part of the GDI pen, but the HandleChanged at the end covers it as well, so no
// separate notification is needed for it.
void TPen::Assign(TPersistent* Source)
{
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p == this) return;
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        HandleChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HPEN TPen::Handle()
{
    TOwnerLockGuard guard(OwnerCriticalSection());
    if (!FHandle) {
        // Indexed by TPenStyle, so the order must follow that enumeration.
        static const UINT Styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        LOGPEN lp{};
        lp.lopnStyle = Styles[FStyle];
        lp.lopnWidth.x = FWidth;
        lp.lopnColor = static_cast<COLORREF>(ColorToRGB(FColor));
        FHandle = CreatePenIndirect(&lp);
        if (!FHandle) OutOfResources();
        FOwnsHandle = true;
    }
    return static_cast<HPEN>(FHandle);
}

void TPen::SetColor(TColor Value)
{
    if (Value == FColor) return;
    FColor = Value;
    HandleChanged();
}

// Negative widths are ignored without an error. Zero is accepted, and GDI draws such a pen one
// pixel wide.
void TPen::SetWidth(Integer Value)
{
    if (Value < 0 || Value == FWidth) return;
    FWidth = Value;
    HandleChanged();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == FStyle) return;
    FStyle = Value;
    HandleChanged();
}

void TPen::SetMode(TPenMode Value)
{
    if (Value == FMode) return;
    FMode = Value;
    // The mode goes to the context through SetROP2 and not into the pen handle, so the handle can
    // stay. The notification makes the canvas drop its pen state, and CreatePen then sends the new
    // mode.
    Changed();
}

// ---------------------------------------------------------------------------
// TBrush

TBrush::~TBrush() { DestroyHandle(); }

// The bitmap is shared by pointer, not copied. Neither brush deletes it, so whoever owns it must
// keep it alive while a brush may still build a handle from it.
void TBrush::Assign(TPersistent* Source)
{
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b == this) return;
        FColor = b->FColor;
        FStyle = b->FStyle;
        FBitmap = b->FBitmap;
        HandleChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// The attributes are tried in a fixed order: a bitmap wins over the style, and the colour counts
// for solid and hatched brushes. TBitmap::Handle first releases the bitmap's own canvas context,
// so the pattern is taken from a bitmap that is not selected there.
HBRUSH TBrush::Handle()
{
    TOwnerLockGuard guard(OwnerCriticalSection());
    if (!FHandle) {
        FOwnsHandle = true;
        if (FBitmap) {
            FHandle = CreatePatternBrush(FBitmap->Handle());
        } else if (FStyle == bsClear) {
            FHandle = GetStockObject(NULL_BRUSH);
            // Stock objects belong to the system. Clearing the flag keeps ReplaceHandle and
            // DestroyHandle from deleting this one.
            FOwnsHandle = false;
        } else if (FStyle == bsSolid) {
            FHandle = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(FColor)));
        } else {
            static const int Hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                          HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
            // The hatch styles must follow bsHorizontal without gaps and in the order of the
            // table, since the style is turned into an index by subtraction.
            FHandle = CreateHatchBrush(Hatches[FStyle - bsHorizontal], static_cast<COLORREF>(ColorToRGB(FColor)));
        }
        if (!FHandle) OutOfResources();
    }
    return static_cast<HBRUSH>(FHandle);
}

void TBrush::SetColor(TColor Value)
{
    if (Value == FColor) return;
    FColor = Value;
    // A colour given to a clear brush is meant to be painted.
    if (FStyle == bsClear) FStyle = bsSolid;
    HandleChanged();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == FStyle) return;
    FStyle = Value;
    HandleChanged();
}

void TBrush::SetBitmap(TBitmap* Value)
{
    if (Value == FBitmap) return;
    FBitmap = Value;
    HandleChanged();
}

// ---------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas()
{
    // The section is set up before the three objects receive its address. They share it with the
    // canvas, so building a handle and holding the canvas lock exclude each other between threads,
    // and each object's OnChange leads back to the method that drops its selection.
    InitializeCriticalSection(&FLock);
    FFont = std::make_unique<TFont>();
    FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
    FFont->SetOwnerCriticalSection(&FLock);
    FPen = std::make_unique<TPen>();
    FPen->OnChange = [this](TObject* Sender) { PenChanged(Sender); };
    FPen->SetOwnerCriticalSection(&FLock);
    FBrush = std::make_unique<TBrush>();
    FBrush->OnChange = [this](TObject* Sender) { BrushChanged(Sender); };
    FBrush->SetOwnerCriticalSection(&FLock);
}

TCanvas::~TCanvas()
{
    // The context is let go first, so that stock objects replace the font, pen and brush before
    // those are deleted. The back references are cleared next, because the three objects are
    // destroyed after this body, when the critical section no longer exists.
    SetHandle(nullptr);
    FFont->OnChange = nullptr;
    FPen->OnChange = nullptr;
    FBrush->OnChange = nullptr;
    FFont->SetOwnerCriticalSection(nullptr);
    FPen->SetOwnerCriticalSection(nullptr);
    FBrush->SetOwnerCriticalSection(nullptr);
    DeleteCriticalSection(&FLock);
}

HDC TCanvas::Handle()
{
    RequiredState(csHandleValid);
    return FHandle;
}

// Attaches the canvas to another context, or to none when Value is null. The canvas does not
// release the old context; that stays with whoever made it. The pen position is read from the old
// context and set in the new one, so a canvas whose context is made anew goes on drawing from the
// same point.
void TCanvas::SetHandle(HDC Value)
{
    if (Value == FHandle) return;
    if (FHandle) {
        DeselectHandles();
        POINT p{};
        if (GetCurrentPositionEx(FHandle, &p)) FPenPos = TPoint{p.x, p.y};
        FHandle = nullptr;
        FState &= ~csHandleValid;
    }
    if (Value) {
        FHandle = Value;
        FState |= csHandleValid;
        MoveToEx(FHandle, FPenPos.X, FPenPos.Y, nullptr);
    }
}

// The base canvas has no way to make a context. A derived class does so here and passes it to
// SetHandle; if FHandle is still null afterwards, RequiredState raises EInvalidOperation.
void TCanvas::CreateHandle() {}

// Brings the context into the state a drawing method asks for and does just the missing part. With
// a valid handle and font, a request for handle, font and brush leaves the brush alone to be
// created. The handle has to come first, since the other three select into it.
void TCanvas::RequiredState(TCanvasState ReqState)
{
    TCanvasState needed = ReqState & ~FState;
    if (!needed) return;
    if (needed & csHandleValid) {
        CreateHandle();
        if (!FHandle) throw EInvalidOperation(u"Canvas does not allow drawing");
    }
    if (needed & csFontValid) CreateFont();
    if (needed & csPenValid) CreatePen();
    if (needed & csBrushValid) CreateBrush();
}

// The text colour is set together with the font. TFont::SetColor therefore needs no new font
// handle: its notification clears csFontValid, and this method sends the colour again before the
// next text.
void TCanvas::CreateFont()
{
    SelectObject(FHandle, FFont->Handle());
    SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
    FState |= csFontValid;
}

void TCanvas::CreatePen()
{
    // Indexed by TPenMode, so the order must match that enumeration.
    static const int Rops[] = {R2_BLACK,       R2_WHITE,       R2_NOP,         R2_NOT,
                               R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                               R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,    R2_NOTMERGEPEN,
                               R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};
    SelectObject(FHandle, FPen->Handle());
    SetROP2(FHandle, Rops[FPen->Mode()]);
    FState |= csPenValid;
}

// Besides the brush this sets the background colour and mode, which GDI uses behind text and in
// the gaps of dashed lines. That is why the text and line methods ask for csBrushValid although
// they fill nothing.
void TCanvas::CreateBrush()
{
    HBRUSH b = FBrush->Handle();
    UnrealizeObject(b);
    SelectObject(FHandle, b);
    COLORREF c = static_cast<COLORREF>(ColorToRGB(FBrush->Color()));
    if (FBrush->Style() == bsSolid) {
        SetBkColor(FHandle, c);
        SetBkMode(FHandle, OPAQUE);
    } else {
        // Hatches are drawn over a transparent background; a background colour
        // equal to the hatch colour would hide them on some systems.
        SetBkColor(FHandle, ~c & 0xFFFFFF);
        // The inverted colour keeps hatch and background apart: a hatch of 0x0000FF gets the
        // background 0xFFFF00.
        SetBkMode(FHandle, TRANSPARENT);
    }
    FState |= csBrushValid;
}

// Puts stock objects in place of the canvas's own, which frees those for deletion. The context
// stays attached, and with the bits cleared the next RequiredState selects everything needed
// again.
void TCanvas::DeselectHandles()
{
    if (!FHandle) return;
    if (FState & csFontValid) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    if (FState & csPenValid) SelectObject(FHandle, GetStockObject(BLACK_PEN));
    if (FState & csBrushValid) SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    FState &= ~(csFontValid | csPenValid | csBrushValid);
}

// Runs while the old font handle still exists, because ReplaceHandle notifies before it deletes.
// Selecting the stock font here is what allows that deletion. With the bit already clear the font
// is not in the context and nothing has to be done. The pen and brush handlers work alike.
void TCanvas::FontChanged(TObject*)
{
    if (FState & csFontValid) {
        FState &= ~csFontValid;
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
}

void TCanvas::PenChanged(TObject*)
{
    if (FState & csPenValid) {
        FState &= ~csPenValid;
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    }
}

void TCanvas::BrushChanged(TObject*)
{
    if (FState & csBrushValid) {
        FState &= ~csBrushValid;
        SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    }
}

void TCanvas::Changing()
{
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange) OnChange(this);
}

void TCanvas::Lock()
{
    EnterCriticalSection(&FLock);
    // The count is changed only by a thread that holds the section: raised after entering and, in
    // Unlock, lowered before leaving. TryLock keeps to the same order.
    ++FLockCount;
}

void TCanvas::Unlock()
{
    --FLockCount;
    LeaveCriticalSection(&FLock);
}

bool TCanvas::TryLock()
{
    if (!TryEnterCriticalSection(&FLock)) return false;
    ++FLockCount;
    return true;
}

void TCanvas::Refresh() { DeselectHandles(); }

TSavedCanvasDC::TSavedCanvasDC(TCanvas* Canvas) : FCanvas(Canvas)
{
    // Refresh comes before SaveDC so that the saved state refers to stock objects. Had the
    // canvas's own font or brush been saved, it could be replaced and deleted before RestoreDC
    // selected it again.
    FCanvas->Refresh();
    FDC = FCanvas->Handle();
    FSaved = SaveDC(FDC);
}

TSavedCanvasDC::~TSavedCanvasDC()
{
    RestoreDC(FDC, FSaved);
    FCanvas->ContextRestored();
}

TPoint TCanvas::PenPos()
{
    RequiredState(csHandleValid);
    POINT p{};
    GetCurrentPositionEx(FHandle, &p);
    return TPoint{p.x, p.y};
}

TRect TCanvas::ClipRect()
{
    RequiredState(csHandleValid);
    TRect r;
    GetClipBox(FHandle, reinterpret_cast<RECT*>(&r));
    return r;
}

void TCanvas::MoveTo(Integer X, Integer Y)
{
    RequiredState(csHandleValid);
    MoveToEx(FHandle, X, Y, nullptr);
}

// Changing and Changed bracket the drawing, as in the other methods that alter pixels. On a
// bitmap's canvas the second one marks the bitmap as modified. GDI leaves out the end point
// itself, so a line from (0,0) to (5,0) covers x from 0 to 4.
void TCanvas::LineTo(Integer X, Integer Y)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::LineTo(FHandle, X, Y);
    Changed();
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

// The right and bottom edges are not painted: a rectangle from 0 to 10 covers the pixels 0 to 9.
// The brush is passed explicitly, so the pen plays no part and no outline is drawn.
void TCanvas::FillRect(const TRect& R)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::FillRect(FHandle, AsRECT(R), FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::FrameRect(FHandle, AsRECT(R), FBrush->Handle());
    Changed();
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Polygon(const TPoint* Points, Integer Count)
{
    // Nothing to draw means no notifications either, so an empty list does not mark a picture as
    // modified.
    if (Count <= 0) return;
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polygon(FHandle, reinterpret_cast<const POINT*>(Points), Count);
    Changed();
}

void TCanvas::Polyline(const TPoint* Points, Integer Count)
{
    if (Count <= 0) return;
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polyline(FHandle, reinterpret_cast<const POINT*>(Points), Count);
    Changed();
}

// GDI draws this rectangle by XOR, so a second call with the same rectangle removes it again.
void TCanvas::DrawFocusRect(const TRect& R)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::DrawFocusRect(FHandle, AsRECT(R));
    Changed();
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text)
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    ExtTextOutW(FHandle, X, Y, static_cast<UINT>(FTextFlags), nullptr, WStr(Text), static_cast<UINT>(Text.size()),
                nullptr);
    // The pen position moves to the end of the text, so that a following call can continue from
    // PenPos. The vertical position is that of Y, whatever the height of the text.
    MoveTo(X + TextWidth(Text), Y);
    Changed();
}

void TCanvas::TextRect(const TRect& R, Integer X, Integer Y, const String& Text)
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    UINT options = ETO_CLIPPED | static_cast<UINT>(FTextFlags);
    // With ETO_OPAQUE the whole rectangle is filled with the background colour, not just the cells
    // behind the characters. A clear brush leaves what was there.
    if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
    ExtTextOutW(FHandle, X, Y, options, AsRECT(R), WStr(Text), static_cast<UINT>(Text.size()), nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const String& Text)
{
    RequiredState(csHandleValid | csFontValid);
    SIZE s{};
    GetTextExtentPoint32W(FHandle, WStr(Text), static_cast<int>(Text.size()), &s);
    return TSize{s.cx, s.cy};
}

TColor TCanvas::Pixels(Integer X, Integer Y)
{
    RequiredState(csHandleValid);
    // For a point outside the clipping region GetPixel returns CLR_INVALID, which is passed on as
    // it is.
    return static_cast<TColor>(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value)
{
    Changing();
    RequiredState(csHandleValid | csPenValid);
    SetPixel(FHandle, X, Y, static_cast<COLORREF>(ColorToRGB(Value)));
    Changed();
}

// Draws at the picture's own size through StretchDraw, which sends the notifications.
void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty()) return;
    StretchDraw(TRect{X, Y, X + Graphic->Width(), Y + Graphic->Height()}, Graphic);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState(csHandleValid);
    // Monochrome pictures take their two colours from the canvas.
    SetBkColor(FHandle, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
    SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
    Graphic->Draw(this, R);
    Changed();
}

// The source canvas also gets its context made ready, and its FHandle is read directly afterwards.
// COLORONCOLOR drops surplus rows and columns when shrinking instead of combining them, which
// would distort colours. The font and brush are required on the target because a blit between
// monochrome and colour uses its text and background colours.
void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    Canvas->RequiredState(csHandleValid | csBrushValid);
    SetStretchBltMode(FHandle, COLORONCOLOR);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.Left, Source.Top,
               Source.Width(), Source.Height(), static_cast<DWORD>(FCopyMode));
    Changed();
}

// Draws Width nested one-pixel frames and shrinks R to the area inside them. For R from (0,0) to
// (10,10) and Width 1 the corners become 0 and 9, the arms are drawn along them, and R ends as
// (1,1) to (9,9). The bottom arm is drawn second and so decides the colour of the corners both
// arms reach. The canvas's pen keeps width 1 and the last colour used.
void Frame3D(TCanvas* Canvas, TRect& R, TColor TopColor, TColor BottomColor, Integer Width)
{
    Canvas->Pen()->SetWidth(1);
    // Work on the inclusive corners: the last column and row belong to the frame.
    --R.Bottom;
    --R.Right;
    for (; Width > 0; --Width) {
        Canvas->Pen()->SetColor(TopColor);
        const TPoint topLeftArm[3] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
        Canvas->Polyline(topLeftArm, 3);
        Canvas->Pen()->SetColor(BottomColor);
        // Polyline leaves out its last point, so the bottom arm runs one pixel further left.
        const TPoint bottomRightArm[3] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left - 1, R.Bottom}};
        Canvas->Polyline(bottomRightArm, 3);
        ++R.Left;
        ++R.Top;
        --R.Right;
        --R.Bottom;
    }
    ++R.Bottom;
    ++R.Right;
}

// ---------------------------------------------------------------------------
// TGraphic

void TGraphic::SetSize(Integer AWidth, Integer AHeight)
{
    SetWidth(AWidth);
    SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value)
{
    if (Value == FTransparent) return;
    FTransparent = Value;
    Changed();
}

// Setting the flag goes through Changed and notifies the owner; clearing it, as after a save, is
// silent.
void TGraphic::SetModified(bool Value)
{
    if (Value) Changed();
    else FModified = false;
}

void TGraphic::Changed()
{
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName)
{
    SaveFileAtomically(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

// ---------------------------------------------------------------------------
// TBitmap

namespace {

struct TSection {
    HBITMAP Handle = nullptr;
    uint8_t* Bits = nullptr;
};

// A top-down DIB section; the palette of an indexed format goes into its colour table.
TSection CreateSection(Integer Width, Integer Height, TPixelFormat Format, const std::vector<uint32_t>& Palette)
{
    // BITMAPINFO declares a single colour entry. This structure has room for 256, enough for an
    // 8-bit table, and the first three can hold the 16-bit masks.
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
    } bi{};
    bi.Header.biSize = sizeof(BITMAPINFOHEADER);
    bi.Header.biWidth = Width;
    // A negative height makes the section top-down, so row 0 is at the start of the bits.
    // NewSection relies on this when it sets FTopDown.
    bi.Header.biHeight = -Height;
    bi.Header.biPlanes = 1;
    bi.Header.biBitCount = static_cast<WORD>(PixelFormatBits(Format));
    bi.Header.biCompression = BI_RGB;
    if (Format == pf16bit) {
        bi.Header.biCompression = BI_BITFIELDS;
        // Without masks GDI reads 16 bits as 5-5-5. These give 5 bits to red, 6 to green and 5 to
        // blue.
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(bi.Colors, masks, sizeof masks);
    } else if (IsIndexedFormat(Format)) {
        // The table cannot hold more than 2^bits colours, 16 for pf4bit, so a longer palette is
        // cut. Its entries are 0xRRGGBB, which is why red comes from the third byte.
        size_t n = std::min(Palette.size(), size_t(1) << PixelFormatBits(Format));
        bi.Header.biClrUsed = static_cast<DWORD>(n);
        for (size_t i = 0; i < n; ++i) {
            bi.Colors[i].rgbRed = static_cast<BYTE>(Palette[i] >> 16);
            bi.Colors[i].rgbGreen = static_cast<BYTE>(Palette[i] >> 8);
            bi.Colors[i].rgbBlue = static_cast<BYTE>(Palette[i]);
        }
    }
    TSection s;
    void* bits = nullptr;
    s.Handle = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!s.Handle || !bits) {
        if (s.Handle) DeleteObject(s.Handle);
        OutOfResources();
    }
    s.Bits = static_cast<uint8_t*>(bits);
    return s;
}

// Normalises the palette for a format: none for direct colour, the default one when an indexed
// format has none, and at most 2^bits entries. A 300-colour palette for pf8bit is cut to 256.
std::vector<uint32_t> PaletteFor(TPixelFormat Format, const std::vector<uint32_t>& Palette)
{
    if (!IsIndexedFormat(Format)) return {};
    std::vector<uint32_t> p = Palette.empty() ? DefaultPalette(Format) : Palette;
    if (p.size() > (size_t(1) << PixelFormatBits(Format))) p.resize(size_t(1) << PixelFormatBits(Format));
    return p;
}

// Fills a row of Width pixels with white (the palette entry nearest to white).
void FillWhite(uint8_t* Row, Integer Stride, TPixelFormat Format, const std::vector<uint32_t>& Palette)
{
    switch (Format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
        // The entry with the largest sum of red, green and blue is taken; among equals the first
        // one stays. The index is then repeated across a byte so that memset can fill the row: 15
        // in a 4-bit format becomes 0xFF, 7 becomes 0x77.
        int best = 0, bestSum = -1;
        for (size_t i = 0; i < Palette.size(); ++i) {
            int sum = static_cast<int>(((Palette[i] >> 16) & 0xFF) + ((Palette[i] >> 8) & 0xFF) + (Palette[i] & 0xFF));
            if (sum > bestSum) bestSum = sum, best = static_cast<int>(i);
        }
        uint8_t v = Format == pf8bit ? static_cast<uint8_t>(best)
                    : Format == pf4bit ? static_cast<uint8_t>(best << 4 | best)
                                       : static_cast<uint8_t>(best ? 0xFF : 0x00);
        std::memset(Row, v, static_cast<size_t>(Stride));
        break;
    }
    case pf15bit:
        // Each pixel is 0x7FFF, low byte first: five bits set for each channel and the unused top
        // bit clear.
        for (Integer i = 0; i + 1 < Stride; i += 2) Row[i] = 0xFF, Row[i + 1] = 0x7F;
        break;
    case pf16bit:
    case pf24bit: std::memset(Row, 0xFF, static_cast<size_t>(Stride)); break;
    default:
        // As GDI paints white on 32 bits: alpha 0.
        for (Integer i = 0; i + 3 < Stride; i += 4) Row[i] = Row[i + 1] = Row[i + 2] = 0xFF, Row[i + 3] = 0;
    }
}

TColor PixelToColor(uint32_t Pixel)
{
    // Swaps red and blue, since pixels are 0xRRGGBB and TColor is 0xBBGGRR: 0x112233 becomes
    // 0x332211. The top byte, alpha, is dropped.
    return static_cast<TColor>(((Pixel >> 16) & 0xFF) | (Pixel & 0xFF00) | ((Pixel & 0xFF) << 16));
}

}  // namespace

TBitmapCanvas::~TBitmapCanvas() { FreeContext(); }

// Called by RequiredState when drawing needs a context. It reads FHandle and not
// TBitmap::Handle(), which would free this very context. GDI lets a bitmap be selected in one
// context at a time, so the previous bitmap is remembered for FreeContext to put back.
void TBitmapCanvas::CreateHandle()
{
    if (FDC) return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) OutOfResources();
    FOldBitmap = FBitmap->FHandle ? SelectObject(dc, FBitmap->FHandle) : nullptr;
    FDC = dc;
    SetHandle(dc);
}

// The order matters: the canvas's font, pen and brush leave the context first, then the bitmap,
// and then the context is deleted. Afterwards the section can be deleted or selected elsewhere.
// Drawing later makes a new context through CreateHandle.
void TBitmapCanvas::FreeContext()
{
    if (!FDC) return;
    Lock();
    SetHandle(nullptr);
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
    FDC = nullptr;
    FOldBitmap = nullptr;
    Unlock();
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(Integer AWidth, Integer AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap()
{
    // The canvas goes first because its context may still have the section selected, which would
    // stand in the way of deleting it.
    FCanvas.reset();
    DeleteSection();
}

void TBitmap::FreeContext()
{
    if (FCanvas) FCanvas->FreeContext();
}

// Leaves size, format and colour table as they are, so the callers set what should hold next.
// FreeContext must have been called before.
void TBitmap::DeleteSection()
{
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
    FBits = nullptr;
    // The palette handle follows the colour table, which goes with the section.
    if (FPaletteHandle) DeleteObject(FPaletteHandle);
    FPaletteHandle = nullptr;
}

// Made on first use and kept until the section is deleted or released. The bitmap owns the handle,
// so callers must not delete it. The result is null for direct-colour formats and for a bitmap
// without a section.
HPALETTE TBitmap::Palette()
{
    if (!FPaletteHandle && FHandle && IsIndexedFormat(FPixelFormat) && !FPalette.empty()) {
        std::vector<uint8_t> buf(sizeof(LOGPALETTE) + FPalette.size() * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(FPalette.size());
        for (size_t i = 0; i < FPalette.size(); ++i)
            lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(FPalette[i] >> 16), static_cast<BYTE>(FPalette[i] >> 8),
                                              static_cast<BYTE>(FPalette[i]), 0};
        FPaletteHandle = CreatePalette(lp);
    }
    return FPaletteHandle;
}

// Makes the new section before giving up the old one, so a failure to allocate leaves the bitmap
// unchanged. The palette is copied at the start because APalette may be FPalette itself, as it is
// when SetSize calls. No Changed is sent here: the callers do that once the pixels are in place.
void TBitmap::NewSection(Integer AWidth, Integer AHeight, TPixelFormat AFormat, const std::vector<uint32_t>& APalette)
{
    std::vector<uint32_t> palette = PaletteFor(AFormat, APalette);
    TSection s = CreateSection(AWidth, AHeight, AFormat, palette);
    FreeContext();
    DeleteSection();
    FHandle = s.Handle;
    FBits = s.Bits;
    FWidth = AWidth;
    FHeight = AHeight;
    FStride = BytesPerScanline(AWidth, PixelFormatBits(AFormat));
    FTopDown = true;
    FPixelFormat = AFormat;
    FPalette = std::move(palette);
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // An equal size is no reason to return if both sides are positive and no section exists yet;
    // it still has to be made then.
    if (AWidth == FWidth && AHeight == FHeight && (FHandle || AWidth == 0 || AHeight == 0)) return;
    // A size with a zero side has no section, but both numbers are kept. Setting the width to 100
    // and then the height to 50 therefore passes through 100 x 0 and ends with a 100 x 50 bitmap.
    if (AWidth == 0 || AHeight == 0) {
        FreeContext();
        DeleteSection();
        FWidth = AWidth;
        FHeight = AHeight;
        Changed();
        return;
    }
    TDibImage old;
    if (FHandle) GetDib(old);
    NewSection(AWidth, AHeight, FPixelFormat, FPalette);
    for (Integer y = 0; y < FHeight; ++y) FillWhite(Row(y), FStride, FPixelFormat, FPalette);
    if (!old.Empty()) {
        // The old picture stays in the top-left corner.
        Integer bits = PixelFormatBits(FPixelFormat), w = std::min(old.Width, FWidth);
        // Whole bytes are copied at once and the pixels of a shared last byte singly. A 1-bit row
        // of 13 pixels has one whole byte and 5 pixels over; a 4-bit row of 3 pixels has one byte
        // and 1 pixel over. From 8 bits upward the rest is 0.
        size_t whole = static_cast<size_t>(w) * bits / 8;
        Integer rest = static_cast<Integer>((static_cast<size_t>(w) * bits % 8) / bits);
        for (Integer y = 0; y < std::min(old.Height, FHeight); ++y) {
            const uint8_t* src = old.ScanLine(y);
            uint8_t* dst = Row(y);
            std::memcpy(dst, src, whole);
            for (Integer i = 0; i < rest; ++i) {
                // Pixels of a last, partly used byte of a 1- or 4-bit row.
                Integer shift = 8 - bits * (i + 1);
                // For that third 4-bit pixel the shift is 4 and the mask 0xF0. The low half of the
                // byte keeps the white that was filled in before.
                uint8_t mask = static_cast<uint8_t>(((1 << bits) - 1) << shift);
                dst[whole] = static_cast<uint8_t>((dst[whole] & ~mask) | (src[whole] & mask));
            }
        }
    }
    Changed();
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->OnChange = [this](TObject*) { Changed(); };
    }
    return FCanvas.get();
}

// Releases the canvas's context first, so the caller can select the bitmap into a context of its
// own. The bitmap remains the owner; ReleaseHandle is the way to take it over.
HBITMAP TBitmap::Handle()
{
    FreeContext();
    return FHandle;
}

// Takes ownership of Value. A DIB section is adopted as it is, with its bits, stride and row
// order; another kind of bitmap is copied into a new section and then deleted, so the caller must
// not use Value after a successful call. If EInvalidGraphic is raised, Value has not been deleted
// and the old picture is still here.
void TBitmap::SetHandle(HBITMAP Value)
{
    if (Value == FHandle) return;
    FreeContext();
    if (!Value) {
        DeleteSection();
        FWidth = FHeight = 0;
        Changed();
        return;
    }
    DIBSECTION ds{};
    // GetObject fills the complete DIBSECTION only for a DIB section; for a device-dependent
    // bitmap it returns a smaller size, and the code goes on to the copy below.
    if (GetObjectW(Value, sizeof ds, &ds) == static_cast<int>(sizeof ds) && ds.dsBm.bmBits) {
        TPixelFormat fmt;
        switch (ds.dsBmih.biBitCount) {
        case 1: fmt = pf1bit; break;
        case 4: fmt = pf4bit; break;
        case 8: fmt = pf8bit; break;
        case 16:
            // Both layouts report 16 bits. The green mask decides: 0x07E0 is six bits wide and
            // means 5-6-5, otherwise 5-5-5 is taken.
            fmt = ds.dsBmih.biCompression == BI_BITFIELDS && ds.dsBitfields[1] == 0x07E0 ? pf16bit : pf15bit;
            break;
        case 24: fmt = pf24bit; break;
        default: fmt = pf32bit;
        }
        std::vector<uint32_t> palette;
        if (IsIndexedFormat(fmt)) {
            RGBQUAD q[256];
            HDC dc = CreateCompatibleDC(nullptr);
            // The colour table can be read only through a context that has the section selected,
            // hence the temporary one.
            HGDIOBJ old = SelectObject(dc, Value);
            UINT n = GetDIBColorTable(dc, 0, 256, q);
            SelectObject(dc, old);
            DeleteDC(dc);
            for (UINT i = 0; i < n; ++i)
                palette.push_back(static_cast<uint32_t>(q[i].rgbRed) << 16 | q[i].rgbGreen << 8 | q[i].rgbBlue);
        }
        DeleteSection();
        FHandle = Value;
        FBits = static_cast<uint8_t*>(ds.dsBm.bmBits);
        FWidth = ds.dsBm.bmWidth;
        FHeight = std::abs(ds.dsBmih.biHeight);
        FTopDown = ds.dsBmih.biHeight < 0;
        FStride = ds.dsBm.bmWidthBytes;
        FPixelFormat = fmt;
        FPalette = std::move(palette);
        Changed();
        return;
    }
    // A device-dependent bitmap: its pixels are copied into a section.
    BITMAP bm{};
    if (!GetObjectW(Value, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        throw EInvalidGraphic(u"Bitmap image is not valid");
    TPixelFormat fmt = bm.bmBitsPixel == 1 ? pf1bit
                       : bm.bmBitsPixel == 4 ? pf4bit
                       : bm.bmBitsPixel == 8 ? pf8bit
                       : bm.bmBitsPixel == 16 ? pf16bit
                       : bm.bmBitsPixel == 24 ? pf24bit
                                               : pf32bit;
    TDibImage img;
    img.Allocate(bm.bmWidth, bm.bmHeight, fmt);
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
    } bi{};
    bi.Header.biSize = sizeof(BITMAPINFOHEADER);
    bi.Header.biWidth = img.Width;
    bi.Header.biHeight = -img.Height;
    bi.Header.biPlanes = 1;
    bi.Header.biBitCount = static_cast<WORD>(PixelFormatBits(fmt));
    // The masks ask GetDIBits for the same 5-6-5 layout that CreateSection uses, so SetDib can
    // copy the rows byte by byte.
    if (fmt == pf16bit) {
        bi.Header.biCompression = BI_BITFIELDS;
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(bi.Colors, masks, sizeof masks);
    }
    HDC dc = GetDC(nullptr);
    int rows = GetDIBits(dc, Value, 0, static_cast<UINT>(img.Height), img.Bits.data(),
                         reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows == 0) throw EInvalidGraphic(u"Bitmap image is not valid");
    if (IsIndexedFormat(fmt))
        for (size_t i = 0; i < (size_t(1) << PixelFormatBits(fmt)); ++i)
            img.Palette.push_back(static_cast<uint32_t>(bi.Colors[i].rgbRed) << 16 | bi.Colors[i].rgbGreen << 8 |
                                  bi.Colors[i].rgbBlue);
    // Deleted only after the pixels have been read. SetDib then makes the section this bitmap will
    // own.
    DeleteObject(Value);
    SetDib(img);
}

// Gives the section to the caller, who has to delete it from then on. The bitmap becomes empty but
// keeps its format and colours for the next section.
HBITMAP TBitmap::ReleaseHandle()
{
    FreeContext();
    HBITMAP h = FHandle;
    FHandle = nullptr;
    FBits = nullptr;
    FWidth = FHeight = 0;
    if (FPaletteHandle) DeleteObject(FPaletteHandle);
    FPaletteHandle = nullptr;
    Changed();
    return h;
}

// Without a section this only records the format, and the palette is cleared so that the next
// section gets the default one. Otherwise the pixels are converted through a copy.
void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == FPixelFormat) return;
    if (!FHandle) {
        FPixelFormat = Value;
        FPalette.clear();
        return;
    }
    TDibImage img;
    GetDib(img);
    SetDib(ConvertDib(img, Value));
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value)
{
    if (Value == FAlphaFormat) return;
    FAlphaFormat = Value;
    Changed();
}

// Changes the colours and leaves the pixel indexes alone, so the picture is recoloured. The
// section is made anew, and pointers from ScanLine are no longer valid afterwards.
void TBitmap::SetColorTable(const std::vector<uint32_t>& Value)
{
    if (!IsIndexedFormat(FPixelFormat)) return;
    TDibImage img;
    GetDib(img);
    img.Palette = PaletteFor(FPixelFormat, Value);
    SetDib(img);
}

void* TBitmap::ScanLine(Integer Row)
{
    if (!FHandle || Row < 0 || Row >= FHeight) throw EInvalidGraphic(u"Scan line index out of range");
    // GDI may still be holding drawing calls in its batch. Flushing makes them reach the bits
    // before the caller reads or writes them directly.
    GdiFlush();
    return this->Row(Row);
}

// In tmAuto mode the colour is that of the bottom-left pixel, read anew on each call, so drawing
// there changes which colour is transparent. An empty bitmap gives clDefault.
TColor TBitmap::TransparentColor()
{
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (!FHandle) return clDefault;
    GdiFlush();
    uint32_t px = 0;
    DecodeScanline(Row(FHeight - 1), FPixelFormat, FPalette, 1, &px);
    return PixelToColor(px);
}

// clDefault is not stored as a fixed colour but switches back to tmAuto. The test for no change
// looks at the mode too, since the same colour can be given under another mode.
void TBitmap::SetTransparentColor(TColor Value)
{
    if (Value == FTransparentColor && FTransparentMode == (Value == clDefault ? tmAuto : tmFixed)) return;
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode) return;
    // Fixing the mode keeps the colour that was in use.
    FTransparentColor = Value == tmAuto ? clDefault : TransparentColor();
    // The mode is set last: TransparentColor above samples the corner pixel only while the mode is
    // still tmAuto.
    FTransparentMode = Value;
    Changed();
}

// Copies the picture into plain memory, independent of the section. A bitmap without one yields no
// pixels but passes on its width and height, so the size survives a trip through SetDib.
void TBitmap::GetDib(TDibImage& Image)
{
    Image.Allocate(FHandle ? FWidth : 0, FHandle ? FHeight : 0, FPixelFormat);
    Image.Palette = FPalette;
    if (!FHandle) {
        Image.Width = FWidth;
        Image.Height = FHeight;
        return;
    }
    GdiFlush();
    // The strides can differ when the section was adopted through SetHandle, so no more than the
    // shorter one is copied.
    size_t n = static_cast<size_t>(std::min(Image.Stride(), FStride));
    for (Integer y = 0; y < FHeight; ++y) std::memcpy(Image.ScanLine(y), Row(y), n);
}

void TBitmap::SetDib(const TDibImage& Image)
{
    if (Image.Empty()) {
        FreeContext();
        DeleteSection();
        FWidth = std::max(Image.Width, 0);
        FHeight = std::max(Image.Height, 0);
        FPixelFormat = Image.PixelFormat;
        FPalette = PaletteFor(Image.PixelFormat, Image.Palette);
        Changed();
        return;
    }
    NewSection(Image.Width, Image.Height, Image.PixelFormat, Image.Palette);
    size_t n = static_cast<size_t>(std::min(Image.Stride(), FStride));
    for (Integer y = 0; y < FHeight; ++y) std::memcpy(Row(y), Image.ScanLine(y), n);
    Changed();
}

// Takes a copy of the pixels, so the two bitmaps share no handle and can be changed independently.
// Format and palette come along with the DIB. A null Source empties the bitmap but leaves its
// pixel format.
void TBitmap::Assign(TPersistent* Source)
{
    if (!Source) {
        FreeContext();
        DeleteSection();
        FWidth = FHeight = 0;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        TDibImage img;
        b->GetDib(img);
        FAlphaFormat = b->FAlphaFormat;
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        SetTransparent(b->Transparent());
        SetDib(img);
        return;
    }
    TGraphic::Assign(Source);
}

// Chooses one of three ways. Alpha blending comes first and applies to 32-bit bitmaps whose alpha
// is not ignored; then the transparent colour; then a plain copy with the canvas's copy mode. A
// bitmap that has both alpha and Transparent set is therefore blended.
void TBitmap::Draw(TCanvas* ACanvas, const TRect& R)
{
    if (!FHandle || !ACanvas) return;
    HDC dst = ACanvas->Handle();
    HDC src = Canvas()->Handle();
    Integer w = R.Width(), h = R.Height();
    if (PixelFormatBits(FPixelFormat) == 32 && FAlphaFormat != afIgnored) {
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        if (FAlphaFormat == afPremultiplied) {
            AlphaBlend(dst, R.Left, R.Top, w, h, src, 0, 0, FWidth, FHeight, bf);
            return;
        }
        // Blending needs premultiplied colours: a multiplied copy, the bitmap stays as it is.
        TSection s = CreateSection(FWidth, FHeight, pf32bit, {});
        GdiFlush();
        for (Integer y = 0; y < FHeight; ++y) {
            const uint8_t* p = Row(y);
            // A 32-bit row needs no padding, so its stride in the new section is exactly four
            // bytes a pixel.
            uint8_t* q = s.Bits + static_cast<size_t>(y) * FWidth * 4;
            for (Integer x = 0; x < FWidth * 4; x += 4) {
                uint32_t a = p[x + 3];
                // c * a / 255, rounded to nearest.
                q[x] = static_cast<uint8_t>((p[x] * a + 127) / 255);
                q[x + 1] = static_cast<uint8_t>((p[x + 1] * a + 127) / 255);
                q[x + 2] = static_cast<uint8_t>((p[x + 2] * a + 127) / 255);
                // For c = 200 and a = 128 the colour bytes above give (25600 + 127) / 255 = 100.
                // Alpha itself is copied unchanged.
                q[x + 3] = static_cast<uint8_t>(a);
            }
        }
        HDC tdc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(tdc, s.Handle);
        AlphaBlend(dst, R.Left, R.Top, w, h, tdc, 0, 0, FWidth, FHeight, bf);
        SelectObject(tdc, old);
        DeleteDC(tdc);
        DeleteObject(s.Handle);
        return;
    }
    if (Transparent()) {
        TransparentBlt(dst, R.Left, R.Top, w, h, src, 0, 0, FWidth, FHeight,
                       static_cast<UINT>(ColorToRGB(TransparentColor())));
        return;
    }
    SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, R.Left, R.Top, w, h, src, 0, 0, FWidth, FHeight, static_cast<DWORD>(ACanvas->CopyMode()));
}

void TBitmap::LoadFromStream(TStream* Stream)
{
    TDibImage img;
    // The picture is decoded into a local image first; if that raises an exception, the bitmap
    // keeps what it had.
    ReadBmp(Stream, img);
    SetDib(img);
}

void TBitmap::SaveToStream(TStream* Stream)
{
    TDibImage img;
    GetDib(img);
    WriteBmp(Stream, img);
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName)
{
    TResourceStream rs(Instance, ResName, RT_BITMAP);
    TDibImage img;
    // A bitmap resource has no file header and begins with the info header, so it is read as a
    // packed DIB and not by ReadBmp.
    ReadPackedDib(static_cast<const uint8_t*>(rs.Memory()), static_cast<size_t>(rs.Size()), img);
    SetDib(img);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, Integer ResID)
{
    TResourceStream rs(Instance, ResID, RT_BITMAP);
    TDibImage img;
    ReadPackedDib(static_cast<const uint8_t*>(rs.Memory()), static_cast<size_t>(rs.Size()), img);
    SetDib(img);
}

// ---------------------------------------------------------------------------
// TIcon

namespace {

[[noreturn]] void InvalidIcon() { throw EInvalidGraphic(u"Icon image is not valid"); }

// The icon's pixels as 32-bit rows top to bottom: colour with alpha, and the
// AND mask (0 where the icon covers, 0xFFFFFF where it does not).
bool IconPixels(HICON Icon, Integer& W, Integer& H, std::vector<uint32_t>& Color, std::vector<uint32_t>& Mask)
{
    ICONINFO ii{};
    // GetIconInfo hands out new copies of both bitmaps, and they have to be deleted below whether
    // or not the size is usable.
    if (!GetIconInfo(Icon, &ii)) return false;
    BITMAP bm{};
    GetObjectW(ii.hbmMask, sizeof bm, &bm);
    W = bm.bmWidth;
    // Without a colour bitmap the mask holds two pictures, one above the other: a 32 x 32 icon
    // then has a mask 64 rows high.
    H = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    auto read = [&](HBITMAP b, Integer rows, std::vector<uint32_t>& out) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = W;
        bi.bmiHeader.biHeight = -rows;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        out.assign(static_cast<size_t>(W) * rows, 0);
        HDC dc = GetDC(nullptr);
        GetDIBits(dc, b, 0, static_cast<UINT>(rows), out.data(), &bi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
    };
    bool ok = W > 0 && H > 0;
    if (ok) {
        if (ii.hbmColor) {
            read(ii.hbmColor, H, Color);
            read(ii.hbmMask, H, Mask);
        } else {
            // A monochrome icon: the AND mask above the XOR picture in one bitmap.
            std::vector<uint32_t> both;
            read(ii.hbmMask, 2 * H, both);
            Mask.assign(both.begin(), both.begin() + static_cast<size_t>(W) * H);
            Color.assign(both.begin() + static_cast<size_t>(W) * H, both.end());
        }
    }
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return ok;
}

}  // namespace

TIcon::~TIcon()
{
    if (FHandle) DestroyIcon(FHandle);
}

// Takes ownership of Value, destroys the former icon and reads the size from the mask, which a
// monochrome icon also has. The stored file bytes and the notification are left to the callers.
void TIcon::Reset(HICON Value)
{
    if (FHandle && FHandle != Value) DestroyIcon(FHandle);
    FHandle = Value;
    FWidth = FHeight = 0;
    if (!Value) return;
    ICONINFO ii{};
    if (GetIconInfo(Value, &ii)) {
        BITMAP bm{};
        GetObjectW(ii.hbmMask, sizeof bm, &bm);
        FWidth = bm.bmWidth;
        FHeight = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
    }
}

void TIcon::SetHandle(HICON Value)
{
    if (Value == FHandle) return;
    Reset(Value);
    // The stored bytes describe the previous icon. Left in place, SaveToStream would write that
    // one.
    FData.clear();
    Changed();
}

HICON TIcon::ReleaseHandle()
{
    HICON h = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    FData.clear();
    Changed();
    return h;
}

bool TIcon::Empty() const { return FHandle == nullptr; }

Integer TIcon::Width() const { return FWidth; }

Integer TIcon::Height() const { return FHeight; }

std::unique_ptr<TGraphic> TIcon::NewOfSameClass() const { return std::make_unique<TIcon>(); }

// An icon that exists cannot be resized, though setting the size it already has is accepted.
// Without an icon the value is a wish that guides which image LoadFromStream picks; Width goes on
// returning 0.
void TIcon::SetWidth(Integer Value)
{
    if (FHandle) {
        if (Value != FWidth) throw EInvalidGraphicOperation(u"Cannot change the size of an icon");
        return;
    }
    FRequestedWidth = Value;
}

void TIcon::SetHeight(Integer Value)
{
    if (FHandle) {
        if (Value != FHeight) throw EInvalidGraphicOperation(u"Cannot change the size of an icon");
        return;
    }
    FRequestedHeight = Value;
}

void TIcon::Assign(TPersistent* Source)
{
    if (!Source) {
        Reset(nullptr);
        FData.clear();
        Changed();
        return;
    }
    if (auto* i = dynamic_cast<TIcon*>(Source)) {
        if (i == this) return;
        // Both objects destroy their handle, so each needs its own copy. The file bytes go along,
        // which lets the copy be saved with all its images.
        Reset(i->FHandle ? CopyIcon(i->FHandle) : nullptr);
        FData = i->FData;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& R)
{
    if (!FHandle || !ACanvas) return;
    DrawIconEx(ACanvas->Handle(), R.Left, R.Top, FHandle, R.Width(), R.Height(), 0, nullptr, DI_NORMAL);
}

// Reads a complete icon file, creates the image that fits best and keeps the bytes for
// SaveToStream. The existing icon is replaced only after the new one has been created, so a bad
// file leaves it untouched. Reading stops after the last image named in the directory, and data
// behind it stays in the stream.
void TIcon::LoadFromStream(TStream* Stream)
{
    auto rd16 = [](const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); };
    auto rd32 = [&](const uint8_t* p) { return rd16(p) | (rd16(p + 2) << 16); };
    Int64 avail = Stream->Size() - Stream->Position();
    if (avail < 6) InvalidIcon();
    std::vector<uint8_t> data(6);
    Stream->ReadBuffer(data.data(), 6);
    uint32_t count = rd16(data.data() + 4);
    if (rd16(data.data()) != 0 || rd16(data.data() + 2) != 1 || count == 0) InvalidIcon();
    size_t dirEnd = 6 + 16 * static_cast<size_t>(count);
    // Checked before the buffer grows, so a count the stream cannot satisfy allocates nothing.
    if (static_cast<Int64>(dirEnd) > avail) InvalidIcon();
    data.resize(dirEnd);
    Stream->ReadBuffer(data.data() + 6, static_cast<Integer>(dirEnd - 6));
    // The file ends with its last image.
    uint64_t end = dirEnd;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data.data() + 6 + 16 * i;
        // The 64-bit type matters: two 32-bit values can add up past 2^32, and a wrapped sum would
        // pass the test against the stream's size. Offsets count from the start of the icon header
        // and may not point into the directory.
        uint64_t size = rd32(e + 8), offset = rd32(e + 12);
        if (size == 0 || offset < dirEnd || offset + size > static_cast<uint64_t>(avail)) InvalidIcon();
        end = std::max(end, offset + size);
    }
    data.resize(static_cast<size_t>(end));
    Stream->ReadBuffer(data.data() + dirEnd, static_cast<Integer>(end - dirEnd));

    // The image nearest to the wanted size, the most colours among equals.
    Integer wantW = FRequestedWidth > 0 ? FRequestedWidth : GetSystemMetrics(SM_CXICON);
    Integer wantH = FRequestedHeight > 0 ? FRequestedHeight : GetSystemMetrics(SM_CYICON);
    int best = -1;
    int64_t bestScore = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data.data() + 6 + 16 * i;
        // The size fields are single bytes, so 256 is stored as 0.
        Integer w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        const uint8_t* img = data.data() + rd32(e + 12);
        bool png = rd32(e + 8) >= 8 && img[0] == 0x89 && img[1] == 'P';
        // The depth is taken from the directory if given. Otherwise a PNG image counts as 32 bits,
        // and the rest go by their number of colours: 2 gives 1 bit, 16 gives 4, other values 8.
        Integer bits = rd16(e + 6) ? static_cast<Integer>(rd16(e + 6)) : png ? 32 : e[2] == 2 ? 1 : e[2] == 16 ? 4 : 8;
        // One pixel of difference costs 64, more than usual depths of up to 32 can make up for. If
        // 32 x 32 is wanted, an image of that size with 8 bits scores 8 and one with 32 bits
        // scores 32, while a 48 x 48 image with 32 bits scores -32 * 64 + 32 = -2016.
        int64_t score = -(static_cast<int64_t>(std::abs(w - wantW)) + std::abs(h - wantH)) * 64 + bits;
        if (best < 0 || score > bestScore) best = static_cast<int>(i), bestScore = score;
    }
    const uint8_t* e = data.data() + 6 + 16 * best;
    Integer w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    HICON icon = CreateIconFromResourceEx(data.data() + rd32(e + 12), rd32(e + 8), TRUE, 0x00030000, w, h,
                                          LR_DEFAULTCOLOR);
    if (!icon) InvalidIcon();
    Reset(icon);
    FData = std::move(data);
    Changed();
}

// An icon that was loaded is written back byte for byte with all its images. One that came from a
// handle is written as a file with a single 32-bit image, built here from its pixels. An empty
// icon writes nothing.
void TIcon::SaveToStream(TStream* Stream)
{
    if (!FData.empty()) {
        Stream->WriteBuffer(FData.data(), static_cast<Integer>(FData.size()));
        return;
    }
    if (!FHandle) return;
    Integer w = 0, h = 0;
    std::vector<uint32_t> color, mask;
    if (!IconPixels(FHandle, w, h, color, mask)) InvalidIcon();
    Integer maskStride = BytesPerScanline(w, 1);
    uint32_t xorBytes = static_cast<uint32_t>(w) * h * 4, andBytes = static_cast<uint32_t>(maskStride) * h;
    std::vector<uint8_t> b;
    auto put16 = [&](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);
    put16(1);
    put16(1);
    b.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));
    b.push_back(static_cast<uint8_t>(h >= 256 ? 0 : h));
    b.push_back(0);
    b.push_back(0);
    put16(1);
    put16(32);
    put32(40 + xorBytes + andBytes);
    // The image follows the 6-byte header and one 16-byte directory entry, so it starts at 22. For
    // a 32 x 32 icon it is 40 + 4096 + 128 = 4264 bytes long.
    put32(22);
    put32(40);
    put32(static_cast<uint32_t>(w));
    // The format counts the rows of both parts in the height, which is therefore twice that of the
    // icon.
    put32(static_cast<uint32_t>(2 * h));  // colour and mask
    put16(1);
    put16(32);
    put32(0);
    put32(xorBytes + andBytes);
    for (int i = 0; i < 4; ++i) put32(0);
    // Both parts are stored bottom row first, while IconPixels delivers the top row first.
    for (Integer y = h - 1; y >= 0; --y)
        for (Integer x = 0; x < w; ++x) put32(color[static_cast<size_t>(y) * w + x]);
    for (Integer y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<size_t>(maskStride), 0);
        for (Integer x = 0; x < w; ++x)
            if (mask[static_cast<size_t>(y) * w + x] & 0xFFFFFF) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in the second byte.
        // A set bit marks a pixel the icon does not cover.
        b.insert(b.end(), row.begin(), row.end());
    }
    Stream->WriteBuffer(b.data(), static_cast<Integer>(b.size()));
}

void TIcon::AssignTo(TPersistent* Dest)
{
    auto* bmp = dynamic_cast<TBitmap*>(Dest);
    if (!bmp) {
        TGraphic::AssignTo(Dest);
        return;
    }
    if (!FHandle) {
        bmp->Assign(nullptr);
        return;
    }
    Integer w = 0, h = 0;
    std::vector<uint32_t> color, mask;
    if (!IconPixels(FHandle, w, h, color, mask)) InvalidIcon();
    // Older icons carry zero in the alpha byte throughout. Taken literally the whole icon would
    // vanish, so one pixel with a non-zero value is required before alpha is used; otherwise it is
    // derived from the mask.
    bool alpha = std::any_of(color.begin(), color.end(), [](uint32_t c) { return (c >> 24) != 0; });
    TDibImage img;
    img.Allocate(w, h, pf32bit);
    for (Integer y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(img.ScanLine(y));
        for (Integer x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            // Without an alpha channel the mask says what the icon covers.
            row[x] = alpha ? color[i] : (color[i] & 0xFFFFFF) | ((mask[i] & 0xFFFFFF) ? 0 : 0xFF000000u);
        }
    }
    bmp->SetDib(img);
    bmp->SetAlphaFormat(afDefined);
}

// ---------------------------------------------------------------------------
// Scoped GDI

void DeleteGdiObject(HGDIOBJ Handle)
{
    if (Handle) DeleteObject(Handle);
}

// The base class holds the handle from here on. A failed creation is reported at once, so a brush
// that was constructed has a handle, and the pen, bitmap and region constructors below follow the
// same rule.
TSolidBrush::TSolidBrush(TColor Color) : TGdiObject(CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color))))
{
    if (!Handle()) throw EOutOfResources(u"Out of system resources");
}

TSolidPen::TSolidPen(TColor Color, Integer Width, Integer Style)
    : TGdiObject(CreatePen(Style, Width, static_cast<COLORREF>(ColorToRGB(Color))))
{
    if (!Handle()) throw EOutOfResources(u"Out of system resources");
}

TPatternBrush::TPatternBrush(const void* PackedDib) : TGdiObject(CreateDIBPatternBrushPt(PackedDib, DIB_RGB_COLORS))
{
    if (!Handle()) throw EOutOfResources(u"Out of system resources");
}

TCompatibleBitmap::TCompatibleBitmap(HDC DC, Integer Width, Integer Height)
    : TGdiObject(CreateCompatibleBitmap(DC, Width, Height))
{
    if (!Handle()) throw EOutOfResources(u"Out of system resources");
}

TRegion::TRegion(const TRect& R) : TGdiObject(CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom))
{
    if (!Handle()) throw EOutOfResources(u"Out of system resources");
}

// Returns an empty object if there is no source or the copy fails, and raises nothing, so the
// caller has to look at Handle. CombineRgn needs an existing target, hence the empty region made
// first.
TRegion TRegion::CopyOf(HRGN Source)
{
    TRegion r;
    if (!Source) return r;
    r.Reset(CreateRectRgn(0, 0, 0, 0));
    if (!r.Handle() || CombineRgn(r.Handle(), Source, nullptr, RGN_COPY) == ERROR) r.Reset();
    return r;
}

// BeginPaint belongs to the handling of WM_PAINT, and the destructor supplies the EndPaint that
// has to follow it.
TPaintDC::TPaintDC(HWND Wnd) : FWnd(Wnd), FDC(BeginPaint(Wnd, &FPaint)) {}

TPaintDC::~TPaintDC()
{
    EndPaint(FWnd, &FPaint);
}

TReleasedDC::TReleasedDC(TReleasedDC&& Other) noexcept : FWnd(Other.FWnd), FDC(Other.FDC)
{
    // The source is emptied so that the context is released once, by its new holder.
    Other.FWnd = nullptr;
    Other.FDC = nullptr;
}

TReleasedDC& TReleasedDC::operator=(TReleasedDC&& Other) noexcept
{
    if (this != &Other) {
        Reset();
        FWnd = Other.FWnd;
        FDC = Other.FDC;
        Other.FWnd = nullptr;
        Other.FDC = nullptr;
    }
    return *this;
}

TReleasedDC TReleasedDC::Adopt(HWND Wnd, HDC DC)
{
    TReleasedDC r;
    r.FWnd = Wnd;
    r.FDC = DC;
    return r;
}

// Can be called repeatedly, since the fields are cleared. ReleaseDC needs the same window the
// context was obtained for, so the two are kept and moved as a pair.
void TReleasedDC::Reset()
{
    if (FDC) ReleaseDC(FWnd, FDC);
    FDC = nullptr;
    FWnd = nullptr;
}

TClientDC::TClientDC(HWND Wnd, DWORD Flags)
{
    FWnd = Wnd;
    FDC = Flags ? GetDCEx(Wnd, nullptr, Flags) : GetDC(Wnd);
    if (!FDC) throw EOutOfResources(u"Cannot get a device context");
}

TWindowDC::TWindowDC(HWND Wnd)
{
    FWnd = Wnd;
    FDC = GetWindowDC(Wnd);
    if (!FDC) throw EOutOfResources(u"Cannot get a device context");
}

TWindowDC::TWindowDC(HWND Wnd, HRGN UpdateRegion)
{
    FWnd = Wnd;
    // 1 stands for the whole window. GetDCEx takes the region over, so it gets a copy.
    if (UpdateRegion && UpdateRegion != reinterpret_cast<HRGN>(1)) {
        TRegion clip = TRegion::CopyOf(UpdateRegion);
        FDC = GetDCEx(Wnd, clip.Handle(), DCX_WINDOW | DCX_INTERSECTRGN | DCX_CACHE | DCX_CLIPSIBLINGS);
        // On success the system owns the copied region, and deleting it here as well would be an
        // error. On failure the copy is still held by clip, which deletes it, and the whole
        // window's context is tried next.
        if (FDC) clip.Release();
    }
    if (!FDC) FDC = GetWindowDC(Wnd);
    if (!FDC) throw EOutOfResources(u"Cannot get a device context");
}

TMemoryDC::TMemoryDC(HDC DC) : FDC(CreateCompatibleDC(DC))
{
    if (!FDC) throw EOutOfResources(u"Cannot make a memory device context");
}

TMemoryDC::~TMemoryDC()
{
    DeleteDC(FDC);
}

TNonClientCanvas::TNonClientCanvas(HWND Wnd) : FDC(Wnd)
{
    SetHandle(FDC.Handle());
}

TNonClientCanvas::TNonClientCanvas(HWND Wnd, HRGN UpdateRegion) : FDC(Wnd, UpdateRegion)
{
    SetHandle(FDC.Handle());
}

TNonClientCanvas::~TNonClientCanvas()
{
    // The canvas's objects leave the context before it is released.
    SetHandle(nullptr);
}

// Shifts the screen rectangle to the origin a window context uses, the window's top-left corner. A
// window from (100,50) to (500,350) gives (0,0) to (400,300).
TRect TNonClientCanvas::WindowRect() const
{
    RECT r;
    GetWindowRect(FDC.Window(), &r);
    return Rect(0, 0, r.right - r.left, r.bottom - r.top);
}
