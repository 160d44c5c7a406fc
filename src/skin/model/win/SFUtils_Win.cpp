/*
 * Finds platform functions at run time and draws the skin's marks, captions, glyph faces and
 * parent backgrounds through TCanvas and GDI. The function pointers are shared state:
 * LoadSkinPlatformFunctions has to run before the window and monitor routines can use them, and a
 * null pointer makes those routines do nothing or take a fallback. The face routines first ask
 * PlaceGlyphAndText for positions, then draw the caption, the glyph and the colour marker from its
 * answer. Text output and measuring share DrawWideText, where DT_CALCRECT makes the difference
 * between the two.
 */
#include "skin/model/win/SFUtils_Win.h"

#include <algorithm>
#include <vector>

#include "framework/controls/win/Forms.h"
#include "framework/graphics/win/Jpeg.h"

// The pointers stay null until the start-up lookup and become null again when a lookup finds no
// such export, so test a pointer before calling through it.
TMonitorFromWindowProc SfMonitorFromWindow = nullptr;
TGetMonitorInfoAProc SfGetMonitorInfoA = nullptr;
TGetScrollBarInfoProc SfGetScrollBarInfo = nullptr;
TSetLayeredWindowAttributesProc SfSetLayeredWindowAttributes = nullptr;
TUpdateLayeredWindowProc SfUpdateLayeredWindow = nullptr;
TDwmIsCompositionEnabledProc SfDwmIsCompositionEnabled = nullptr;
TDwmSetWindowAttributeProc SfDwmSetWindowAttribute = nullptr;
TDwmEnableBlurBehindWindowProc SfDwmEnableBlurBehindWindow = nullptr;

namespace {

// Holds the module reference taken by LoadLibraryW until FreeSkinPlatformFunctions gives it back;
// null before loading and after a failed load.
HMODULE GDwmApi = nullptr;
bool GIsNT = false;

// Stores null for a missing module or export, replacing whatever Proc held. The type comes from
// the variable passed in and nothing checks it against the export, so a name and its pointer type
// must be changed together.
template <class P>
void LookUp(HMODULE Module, const char* Name, P& Proc)
{
    Proc = Module ? reinterpret_cast<P>(reinterpret_cast<void*>(GetProcAddress(Module, Name))) : nullptr;
}

// GetVersion has the WINAPI calling convention; this wrapper gives it the plain function form that
// is assigned to SfGetVersion.
Cardinal PlatformVersion() { return GetVersion(); }

// PaintWindow is the parent's own painting, which the background of a
// see-through child needs without the parent's other children.
struct TPaintWindowAccess : TWinControl {
    // Naming the member through the derived struct satisfies protected access, while the member
    // pointer can still be applied to a TWinControl that is not a TPaintWindowAccess.
    static void PaintWindowOf(TWinControl* Control, HDC DC)
    {
        (Control->*(&TPaintWindowAccess::PaintWindow))(DC);
    }
};

// LineTo leaves out the end point, so callers pass one past the last pixel: X1 = 3 and X2 = 6 on
// one row paint 3, 4 and 5.
void Line(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

// The inside is filled with the current brush, so callers set bsClear first to get a bare outline.
// The right and bottom edges fall on X2 - 1 and Y2 - 1.
void OutlineRect(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Canvas->Rectangle(X1, Y1, X2, Y2);
}

// Lets the parent paint itself into the canvas with the origin shifted so that the part under
// Control lands at the canvas's corner, then paints the overlapping windowless siblings below
// Control in the same way. DX and DY shift the origin further, for a canvas that covers just a
// part of the control.
void DrawParentBackgroundBy(TControl* Control, Integer DX, Integer DY, TCanvas* Canvas)
{
    if (!Control || !Control->Parent()) return;
    TWinControl* Parent = Control->Parent();
    HDC DC = Canvas->Handle();
    {
        // The block confines the csPaintCopy flag and the saved DC to the parent's own painting;
        // the siblings further down get an origin and a clip of their own.
        Parent->SetControlState(Parent->ControlState() | csPaintCopy);
        auto Clear = ScopeExit([&] { Parent->SetControlState(Parent->ControlState() & ~csPaintCopy); });
        TSavedDC Saved(DC);
        // For a control at (30, 10) and no extra shift the origin becomes (-30, -10), so the
        // parent's point (30, 10) is drawn at (0, 0).
        SetViewportOrgEx(DC, -Control->Left() - DX, -Control->Top() - DY, nullptr);
        // The clip rectangle is given in logical coordinates, so it has to follow the origin
        // change to cover the parent's client area.
        IntersectClipRect(DC, 0, 0, Parent->ClientWidth(), Parent->ClientHeight());
        auto* Form = dynamic_cast<TCustomForm*>(Parent);
        // In an MDI form the MDICLIENT window fills the client area, so that window is asked for
        // the background instead of the form.
        if (Form && Form->FormStyle() == fsMDIForm) {
            if (HWND Client = FindWindowExW(Form->Handle(), nullptr, L"MDICLIENT", nullptr))
                SendMessageW(Client, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
        } else if (auto* Tab = dynamic_cast<TsfSkinTabBackground*>(Parent)) {
            Tab->PaintBG(DC);
        } else {
            Parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
            if (!Form) TPaintWindowAccess::PaintWindowOf(Parent, DC);
        }
    }
    const TRect Bounds = Control->BoundsRect();
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        TControl* Child = Parent->Controls(i);
        // Siblings after Control in the child list lie above it and are no part of its background.
        if (Child == Control) break;
        if (!dynamic_cast<TGraphicControl*>(Child) || !Child->Visible()) continue;
        const TRect CB = Child->BoundsRect();
        // Right and bottom edges are exclusive, so siblings that merely touch Control do not count
        // as overlapping.
        if (CB.Left >= Bounds.Right || Bounds.Left >= CB.Right || CB.Top >= Bounds.Bottom || Bounds.Top >= CB.Bottom)
            continue;
        Child->SetControlState(Child->ControlState() | csPaintCopy);
        auto Clear = ScopeExit([&] { Child->SetControlState(Child->ControlState() & ~csPaintCopy); });
        TSavedDC Saved(DC);
        // With Control at (30, 10) and a sibling at (50, 15) the origin is (20, 5), the sibling's
        // place as seen from Control.
        SetViewportOrgEx(DC, CB.Left - Control->Left() - DX, CB.Top - Control->Top() - DY, nullptr);
        IntersectClipRect(DC, 0, 0, CB.Width(), CB.Height());
        Child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

}  // namespace

void LoadSkinPlatformFunctions()
{
    OSVERSIONINFOW Info{};
    // GetVersionExW fails unless the size field is filled in first; a failure leaves GIsNT false.
    Info.dwOSVersionInfoSize = sizeof(Info);
    GIsNT = GetVersionExW(&Info) && Info.dwPlatformId == VER_PLATFORM_WIN32_NT;
    SfGetVersion = PlatformVersion;
    // user32 is loaded with every program: it is looked up, not loaded again.
    const HMODULE User32 = GetModuleHandleW(L"user32.dll");
    LookUp(User32, "MonitorFromWindow", SfMonitorFromWindow);
    // The ANSI export serves as well as the wide one, because MONITORINFO holds no text.
    LookUp(User32, "GetMonitorInfoA", SfGetMonitorInfoA);
    LookUp(User32, "GetScrollBarInfo", SfGetScrollBarInfo);
    LookUp(User32, "SetLayeredWindowAttributes", SfSetLayeredWindowAttributes);
    LookUp(User32, "UpdateLayeredWindow", SfUpdateLayeredWindow);
    LoadDwmApi();
}

// Loads the library once however often it is called, so the single FreeLibrary at shut-down
// balances it. The lookups are repeated each time, and after a failed load they store null.
void LoadDwmApi()
{
    if (!GDwmApi) GDwmApi = LoadLibraryW(L"dwmapi.dll");
    LookUp(GDwmApi, "DwmIsCompositionEnabled", SfDwmIsCompositionEnabled);
    LookUp(GDwmApi, "DwmSetWindowAttribute", SfDwmSetWindowAttribute);
    LookUp(GDwmApi, "DwmEnableBlurBehindWindow", SfDwmEnableBlurBehindWindow);
}

void FreeSkinPlatformFunctions()
{
    // The pointers lead into dwmapi.dll and are cleared before the module is released, so that
    // none of them outlives its code.
    SfDwmIsCompositionEnabled = nullptr;
    SfDwmSetWindowAttribute = nullptr;
    SfDwmEnableBlurBehindWindow = nullptr;
    if (GDwmApi) FreeLibrary(GDwmApi);
    GDwmApi = nullptr;
    SfMonitorFromWindow = nullptr;
    SfGetMonitorInfoA = nullptr;
    SfGetScrollBarInfo = nullptr;
}

bool IsNTPlatform() { return GIsNT; }

// ---------------------------------------------------------------------------

void DrawParentBackground(TControl* Control, TCanvas* Canvas) { DrawParentBackgroundBy(Control, 0, 0, Canvas); }

// R's size plays no part here: its corner moves the origin, and R does not clip the painting.
void DrawParentBackgroundAt(TControl* Control, const TRect& R, TCanvas* Canvas)
{
    DrawParentBackgroundBy(Control, R.Left, R.Top, Canvas);
}

// ---------------------------------------------------------------------------

void DrawSkinFocusRect(TCanvas* Canvas, const TRect& R)
{
    // The dots take the font's colour, so the focus rectangle matches the caption drawn with the
    // same canvas.
    const TColor Color = Canvas->Font()->Color();
    Canvas->Pen()->SetColor(Color);
    for (const TPoint& P : SkinFocusRectDots(R)) Canvas->SetPixels(P.X, P.Y, Color);
}

void DrawDropArrowImage(TCanvas* Canvas, const TRect& R, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    const Integer CX = R.Left + RectWidth(R) / 2, CY = R.Top + RectHeight(R) / 2;
    // Rows shrink downwards around CX: five pixels at CY, three at CY + 1 and one at CY + 2.
    for (Integer N = 2; N >= 0; --N) Line(Canvas, CX - N, CY + 2 - N, CX + N + 1, CY + 2 - N);
}

void DrawArrowImage(TCanvas* Canvas, const TRect& R, TColor Color, Integer Kind)
{
    Canvas->Pen()->SetColor(Color);
    const Integer CX = R.Left + RectWidth(R) / 2, CY = R.Top + RectHeight(R) / 2;
    switch (Kind) {
    case 1:
        // The tip is one pixel at column CX - 2; the columns grow by two to seven pixels at CX +
        // 1.
        for (Integer i = 0; i <= 3; ++i) Line(Canvas, CX - 2 + i, CY - i, CX - 2 + i, CY + i + 1);
        break;
    case 2:
        // Runs from the seven-pixel column at CX - 1 to the tip at CX + 2. These lines go upwards,
        // so the end point left out is the top one, CY - N - 1.
        for (Integer N = 3; N >= 0; --N) Line(Canvas, CX + 2 - N, CY + N, CX + 2 - N, CY - N - 1);
        break;
    case 3:
        // The tip is at row CY - 2 and the seven-pixel base at row CY + 1.
        for (Integer i = 0; i <= 3; ++i) Line(Canvas, CX - i, CY - 2 + i, CX + i + 1, CY - 2 + i);
        break;
    case 4:
        // Mirrors the upward arrow: the base is at row CY - 1 and the tip at row CY + 2.
        for (Integer N = 3; N >= 0; --N) Line(Canvas, CX - N, CY + 2 - N, CX + N + 1, CY + 2 - N);
        break;
    default:
        break;
    }
}

void DrawRadioImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    // Pen and brush share the colour, so border and inside merge into one 6 x 6 block.
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetColor(Color);
    Canvas->Rectangle(X, Y, X + 6, Y + 6);
}

void DrawCheckImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    // Three copies of the same tick, each one pixel higher, give a stroke three pixels tall. The
    // first goes from (X, Y + 5) down to (X + 2, Y + 7) and up to (X + 6, Y + 3), as the last
    // point is left out.
    for (Integer i = 0; i <= 2; ++i) {
        Canvas->MoveTo(X, Y + 5 - i);
        Canvas->LineTo(X + 2, Y + 7 - i);
        Canvas->LineTo(X + 7, Y + 2 - i);
    }
}

void DrawCloseImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    // Each diagonal is drawn twice, one pixel apart sideways, which makes the strokes two pixels
    // wide. The end points are left out, so the cross covers X + 1 to X + 9 and Y + 1 to Y + 8.
    Line(Canvas, X + 1, Y + 1, X + 9, Y + 9);
    Line(Canvas, X + 9, Y + 1, X + 1, Y + 9);
    Line(Canvas, X + 2, Y + 1, X + 10, Y + 9);
    Line(Canvas, X + 8, Y + 1, X + 0, Y + 9);
}

void DrawSysMenuImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    // Without the clear brush the rectangle would fill its inside and cover the caption behind the
    // image.
    Canvas->Brush()->SetStyle(bsClear);
    OutlineRect(Canvas, X + 1, Y + 3, X + 9, Y + 6);
}

void DrawMinimizeImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    // Two rows, Y + 8 and Y + 9, from X + 1 to X + 8 make up the bar.
    Line(Canvas, X + 1, Y + 8, X + 9, Y + 8);
    Line(Canvas, X + 1, Y + 9, X + 9, Y + 9);
}

void DrawMaximizeImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsClear);
    OutlineRect(Canvas, X, Y, X + 11, Y + 10);
    // A rectangle two pixels high is all outline, so this thickens the frame's top edge to rows Y
    // and Y + 1, like a title bar.
    OutlineRect(Canvas, X, Y, X + 11, Y + 2);
}

void DrawRestoreImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsClear);
    // The back window comes first, then the front one. The back window's lower edge at Y + 5 falls
    // on the front window's two-row title at Y + 4 and Y + 5, so no line of the back shows inside
    // the front despite the clear brush.
    OutlineRect(Canvas, X + 2, Y, X + 10, Y + 6);
    OutlineRect(Canvas, X + 2, Y, X + 10, Y + 2);
    OutlineRect(Canvas, X, Y + 4, X + 7, Y + 10);
    OutlineRect(Canvas, X, Y + 4, X + 7, Y + 6);
}

void DrawRollDownImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    // The rows widen upwards: two pixels at Y + 5, then four, six and eight at Y + 2, so the
    // triangle points down.
    for (Integer i = 0; i <= 3; ++i) Line(Canvas, X + 4 - i, Y + 5 - i, X + 6 + i, Y + 5 - i);
}

void DrawRollUpImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    // The same triangle turned over: two pixels at Y + 3, widening to eight at Y + 6.
    for (Integer i = 0; i <= 3; ++i) Line(Canvas, X + 4 - i, Y + 3 + i, X + 6 + i, Y + 3 + i);
}

void DrawTrayImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetColor(Color);
    // Other images here leave the brush at bsClear, so the solid style is set again to get a
    // filled 5 x 5 block.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Rectangle(X + 2, Y + 2, X + 7, Y + 7);
}

// ---------------------------------------------------------------------------

bool IsOddFontHeight(TCanvas* Canvas) { return Canvas->Font()->Height() % 2 != 0; }

TsfGlyphTextPlace PlaceGlyphAndText(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing,
                                    TsfButtonLayout Layout, const String& Caption, Integer GlyphWidth,
                                    Integer GlyphHeight, bool Pressed)
{
    // An empty caption keeps its text size at the struct's zero, and the layout then has just the
    // glyph to place.
    TsfGlyphTextPlace P;
    if (!Caption.empty()) {
        TRect M{0, 0, RectWidth(R), RectHeight(R)};
        // The caption gives up the glyph's width when they sit side by side and its height when
        // they are stacked. In an R of width 100 a 16-pixel glyph at the left makes the caption
        // wrap at 84.
        if (Layout == blGlyphLeft || Layout == blGlyphRight)
            M.Right -= GlyphWidth;
        else
            M.Bottom -= GlyphHeight;
        // DT_CALCRECT draws nothing and sets M to the wrapped text's size. Its tab and word-break
        // flags match those in SkinCaptionFormat, so the caption breaks the same way when it is
        // drawn.
        DrawWideText(Canvas, Caption, M, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
        P.TextWidth = RectWidth(M);
        P.TextHeight = RectHeight(M);
    }
    Integer TextX = 0, TextY = 0;
    LayoutGlyphAndText(Layout, R, GlyphWidth, GlyphHeight, P.TextWidth, P.TextHeight, Spacing, Margin, TextX, TextY,
                       P.GlyphX, P.GlyphY);
    // Glyph and text move by the same pixel, which keeps the gap between them.
    if (Pressed) {
        ++P.GlyphX;
        ++P.GlyphY;
        ++TextX;
        ++TextY;
    }
    P.TextRect = TRect{TextX, TextY, TextX + P.TextWidth + 2, TextY + P.TextHeight};
    // Font heights may be negative, and the remainder of an odd one is then -1, which is why
    // IsOddFontHeight compares with 0 and not with 1.
    if (IsOddFontHeight(Canvas)) --P.TextRect.Top;
    return P;
}

void DrawMarkerLines(TCanvas* Canvas, Integer X1, Integer X2, Integer Y, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    for (Integer D = 2; D >= 0; --D) Line(Canvas, X1, Y - D, X2, Y - D);
}

bool HasListImage(TCustomImageList* ImageList, Integer ImageIndex)
{
    return ImageList && ImageIndex >= 0 && ImageIndex < ImageList->Count();
}

void FillMarkerBar(TCanvas* Canvas, const TRect& Bar, TColor Color)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(Bar);
}

void DrawImageAndText(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TsfButtonLayout Layout,
                      const String& Caption, Integer ImageIndex, TCustomImageList* ImageList, bool Pressed,
                      bool Enabled, bool DrawColorMarker, TColor MarkerColor)
{
    const bool HasGlyph = HasListImage(ImageList, ImageIndex);
    // Without an image both sizes are 0, so the caption is measured against the whole of R.
    const Integer GW = HasGlyph ? ImageList->Width() : 0, GH = HasGlyph ? ImageList->Height() : 0;
    Canvas->Brush()->SetStyle(bsClear);
    const TsfGlyphTextPlace P = PlaceGlyphAndText(Canvas, R, Margin, Spacing, Layout, Caption, GW, GH, Pressed);
    if (!Caption.empty()) {
        // DrawTextW receives a writable rectangle, so the text is drawn with a copy and P keeps
        // its values for the marker below.
        TRect T = P.TextRect;
        DrawWideText(Canvas, Caption, T, SkinCaptionFormat);
    }
    if (HasGlyph) ImageList->Draw(Canvas, P.GlyphX, P.GlyphY, ImageIndex, Enabled);
    if (!DrawColorMarker) return;
    // The marker goes under the glyph if there is one, else under the caption, else it fills a
    // bar. A glyph at Y = 10 and 16 high has its lines at 24, 25 and 26, so they cover its last
    // two rows and one row below.
    if (HasGlyph)
        DrawMarkerLines(Canvas, P.GlyphX, P.GlyphX + ImageList->Width(), P.GlyphY + GH, MarkerColor);
    else if (!Caption.empty())
        DrawMarkerLines(Canvas, P.TextRect.Left, P.TextRect.Right, P.TextRect.Bottom + 1, MarkerColor);
    else if (Pressed)
        FillMarkerBar(Canvas, TRect{R.Left + 2, R.Top + 5, R.Right - 2, R.Bottom - 3}, MarkerColor);
    else
        FillMarkerBar(Canvas, TRect{R.Left + 2, R.Top + 4, R.Right - 2, R.Bottom - 2}, MarkerColor);
}

void DrawGlyphAndText(TCanvas* Canvas, const TRect& R, Integer Margin, Integer Spacing, TsfButtonLayout Layout,
                      const String& Caption, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum, bool Pressed,
                      bool DrawColorMarker, TColor MarkerColor)
{
    // A strip that claims no frames has no glyph to show (and nothing to divide by).
    const bool HasGlyph = Glyph && !Glyph->Empty() && NumGlyphs >= 1;
    // The strip is divided into equal frames, and a remainder is dropped: 64 pixels with 4 glyphs
    // give frames of 16.
    const Integer GW = HasGlyph ? Glyph->Width() / NumGlyphs : 0, GH = HasGlyph ? Glyph->Height() : 0;
    // A clear brush lets the face show through behind the letters; without a caption the caller's
    // brush is left alone at this point.
    if (!Caption.empty()) Canvas->Brush()->SetStyle(bsClear);
    const TsfGlyphTextPlace P = PlaceGlyphAndText(Canvas, R, Margin, Spacing, Layout, Caption, GW, GH, Pressed);
    if (!Caption.empty()) {
        TRect T = P.TextRect;
        DrawWideText(Canvas, Caption, T, SkinCaptionFormat);
    }
    if (HasGlyph) DrawBitmapGlyph(Canvas, P.GlyphX, P.GlyphY, Glyph, NumGlyphs, GlyphNum);
    if (!DrawColorMarker) return;
    if (HasGlyph) {
        DrawMarkerLines(Canvas, P.GlyphX, P.GlyphX + Glyph->Width(), P.GlyphY + GH, MarkerColor);
    } else if (!Caption.empty()) {
        DrawMarkerLines(Canvas, P.TextRect.Left, P.TextRect.Right, P.TextRect.Bottom + 1, MarkerColor);
    } else if (Pressed) {
        FillMarkerBar(Canvas, TRect{R.Left + 2, R.Top + 5, R.Right - 2, R.Bottom - 3}, MarkerColor);
    } else {
        // Unlike the pressed bar, this one gets a border in clBtnFace around the marker colour, so
        // the pen is changed as well as the brush.
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(MarkerColor);
        Canvas->Pen()->SetColor(clBtnFace);
        Canvas->Rectangle(TRect{R.Left + 2, R.Top + 4, R.Right - 2, R.Bottom - 2});
    }
}

void DrawBitmapGlyph(TCanvas* Canvas, Integer X, Integer Y, TBitmap* B, Integer ACount, Integer AIndex)
{
    // A count of 0 or an index off the strip would copy from outside it.
    if (!B || B->Empty() || ACount < 1 || AIndex < 1 || AIndex > ACount) return;
    // A strip narrower than its count gives a width of 0, as 3 / 4 does, and the next test then
    // leaves without drawing.
    const Integer W = B->Width() / ACount, H = B->Height();
    if (W < 1) return;
    // The frame is copied into a bitmap of its own, so transparency can be turned on for it
    // without changing the strip.
    TBitmap Part;
    Part.SetPixelFormat(pf24bit);
    Part.SetSize(W, H);
    // Frames count from 1: with W = 16, frame 2 is copied from column 16.
    BitBlt(Part.Canvas()->Handle(), 0, 0, W, H, B->Canvas()->Handle(), W * (AIndex - 1), 0, SRCCOPY);
    Part.SetTransparentColor(B->TransparentColor());
    Part.SetTransparent(true);
    Canvas->Draw(X, Y, &Part);
}

// ---------------------------------------------------------------------------

Integer DrawWideText(TCanvas* Canvas, const String& Text, TRect& R, UINT Flags)
{
    // The wide call serves every platform this program runs on; the older
    // family's conversion between string forms left the text as it was.
    Canvas->RequiredState(csHandleValid | csFontValid | csBrushValid);
    // The length is passed explicitly, so DrawTextW does not search for a terminator. The cast
    // requires TRect to keep RECT's layout of left, top, right and bottom. With DT_CALCRECT in
    // Flags, R is overwritten with the measured size.
    return DrawTextW(Canvas->Handle(), reinterpret_cast<LPCWSTR>(Text.c_str()), static_cast<int>(Text.size()),
                     reinterpret_cast<RECT*>(&R), Flags);
}

namespace {

// Whether the canvas's font has a glyph for every character of Text but
// controls, blanks and surrogate halves.
bool HasAllGlyphs(TCanvas* Canvas, const String& Text)
{
    if (Text.empty()) return true;
    Canvas->RequiredState(csHandleValid | csFontValid);
    std::vector<WORD> Indexes(Text.size());
    // A failed query counts as having every glyph, so an error never makes FallBackToGlyphsOf
    // change the font.
    if (GetGlyphIndicesW(Canvas->Handle(), reinterpret_cast<LPCWSTR>(Text.c_str()), static_cast<int>(Text.size()), Indexes.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return true;
    // 0xFFFF marks a missing glyph. The lookup handles each UTF-16 unit by itself, so a surrogate
    // half cannot be judged and is passed over, as are blanks and control characters.
    for (size_t I = 0; I < Text.size(); ++I)
        if (Indexes[I] == 0xFFFF && Text[I] > u' ' && !(Text[I] >= 0xD800 && Text[I] <= 0xDFFF)) return false;
    return true;
}

}  // namespace

bool FallBackToGlyphsOf(TCanvas* Canvas, const String& Text)
{
    if (HasAllGlyphs(Canvas, Text)) return false;
    // Kept to put the face back when no candidate has all the glyphs. After a result of true the
    // new face stays on the canvas, so a caller that needs the old one must save the name
    // beforehand.
    const String Face = Canvas->Font()->Name();
    // Faces with the Chinese, Japanese and Korean characters besides Latin.
    for (const char16_t* Other : {u"微软雅黑", u"SimSun", u"MS Gothic", u"Gulim"}) {
        // The current face has already failed the test above, so trying it again is pointless.
        if (Face == Other) continue;
        Canvas->Font()->SetName(Other);
        if (HasAllGlyphs(Canvas, Text)) return true;
    }
    Canvas->Font()->SetName(Face);
    return false;
}

Integer GetWideTextWidth(TCanvas* Canvas, const String& Text)
{
    TRect R;
    // Without DT_WORDBREAK the text wraps at its own line breaks alone, so the result is the width
    // of the widest line.
    DrawWideText(Canvas, Text, R, DT_CALCRECT);
    return RectWidth(R);
}

Integer GetWideTextHeight(TCanvas* Canvas, const String& Text)
{
    TRect R;
    DrawWideText(Canvas, Text, R, DT_CALCRECT);
    return RectHeight(R);
}

void CutTextToWidth(TCanvas* Canvas, String& Text, Integer MaxWidth)
{
    // Calls the overload that takes a measuring function, so the cutting itself needs no canvas
    // and this lambda supplies the widths in the current font.
    CutTextToWidth(Text, MaxWidth, [Canvas](const String& S) { return GetWideTextWidth(Canvas, S); });
}

void DrawVCenterText(TCanvas* Canvas, const String& Text, TRect R)
{
    if (Text.empty()) return;
    // R is passed by value, so raising its top does not reach the caller.
    if (IsOddFontHeight(Canvas)) --R.Top;
    // DT_VCENTER takes effect only together with DT_SINGLELINE; DT_NOPREFIX shows an ampersand as
    // it is instead of underlining the next letter.
    DrawWideText(Canvas, Text, R, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

namespace {

void DrawClippedAt(TCanvas* Canvas, const String& Text, const TRect& R, Integer X)
{
    if (Text.empty()) return;
    // Both halves round down: a top of 10, a height of 21 and text 13 high give 10 + 10 - 6 = 14,
    // and an odd font height makes it 13.
    Integer Y = R.Top + RectHeight(R) / 2 - Canvas->TextHeight(Text) / 2;
    if (IsOddFontHeight(Canvas)) --Y;
    Canvas->TextRect(R, X, Y, Text);
}

}  // namespace

void DrawClippedText(TCanvas* Canvas, const String& Text, const TRect& R)
{
    DrawClippedAt(Canvas, Text, R, R.Left + 1);
}

void DrawClippedTextIndent(TCanvas* Canvas, const String& Text, const TRect& R, Integer Indent)
{
    DrawClippedAt(Canvas, Text, R, R.Left + Indent + 2);
}

// ---------------------------------------------------------------------------

void SetWindowAlpha(HWND Wnd, uint8_t Alpha)
{
    // The window needs the WS_EX_LAYERED style for this to work. The colour key of 0 has no
    // effect, since LWA_ALPHA selects the alpha value alone.
    if (SfSetLayeredWindowAttributes) SfSetLayeredWindowAttributes(Wnd, 0, Alpha, LWA_ALPHA);
}

void GrabScreen(Integer X, Integer Y, TBitmap* Bitmap)
{
    // A null window stands for the whole screen, so X and Y are screen coordinates. The bitmap
    // must have its size before the call, as that decides how much is copied.
    TClientDC Screen(nullptr);
    BitBlt(Bitmap->Canvas()->Handle(), 0, 0, Bitmap->Width(), Bitmap->Height(), Screen, X, Y, SRCCOPY);
}

void LoadJpegToBitmap(TBitmap* Bitmap, const String& FileName)
{
    TJPEGImage Jpeg;
    // The file is read before Bitmap is touched, so an exception from the reader leaves Bitmap as
    // it was.
    Jpeg.LoadFromFile(FileName);
    Bitmap->SetSize(Jpeg.Width(), Jpeg.Height());
    Bitmap->Canvas()->Draw(0, 0, &Jpeg);
}

void AssignPngToSpBitmap(TsfBitmap* Dest, TPngImage* Png)
{
    const Integer W = Png->Width(), H = Png->Height();
    Dest->SetSize(W, H);
    // A zero-sized image has no scan lines to write to.
    if (Dest->Empty()) return;
    for (Integer y = 0; y < H; ++y) {
        const uint8_t* Rgb = Png->Scanline(y);
        // A null alpha line means the image has no alpha channel, and 255 stands in for each
        // pixel. The colour bytes come in blue, green, red order: 0x10, 0x20, 0x30 without alpha
        // become 0xFF302010.
        const uint8_t* A = Png->AlphaScanline(y);
        TsfColor* D = Dest->ScanLineAddress(y);
        for (Integer x = 0; x < W; ++x, Rgb += 3)
            D[x] = (TsfColor(A ? A[x] : 255) << 24) | (TsfColor(Rgb[2]) << 16) | (TsfColor(Rgb[1]) << 8) | Rgb[0];
    }
    // Comes after the copy because the flag is worked out from the finished pixels.
    Dest->CheckingAlphaBlend();
}

// ---------------------------------------------------------------------------

bool MultiMonitorAvailable() { return GetSystemMetrics(SM_CMONITORS) > 1 && SfGetMonitorInfoA != nullptr; }

void GetScreenRect(bool AWorkArea, TRect& R)
{
    RECT W;
    // Without a work area the whole screen stands for it: R is always set.
    if (AWorkArea && SystemParametersInfoW(SPI_GETWORKAREA, 0, &W, 0))
        R = TRect{W.left, W.top, W.right, W.bottom};
    else
        R = TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void GetMonitorRect(HWND Wnd, bool AWorkArea, TRect& R)
{
    MONITORINFO Info{};
    // GetMonitorInfo rejects the structure unless its size is filled in first.
    Info.cbSize = sizeof(Info);
    const HMONITOR Monitor =
        MultiMonitorAvailable() && SfMonitorFromWindow ? SfMonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST) : nullptr;
    // A lookup that fails (no monitor for a window already gone, say) leaves
    // the screen's rectangle rather than whatever R held.
    if (!Monitor || !SfGetMonitorInfoA(Monitor, &Info)) {
        GetScreenRect(AWorkArea, R);
        return;
    }
    // These are virtual-screen coordinates, so Left and Top can be negative for a monitor to the
    // left of or above the primary one.
    const RECT& M = AWorkArea ? Info.rcWork : Info.rcMonitor;
    R = TRect{M.left, M.top, M.right, M.bottom};
}

bool IsCompositionEnabled()
{
    BOOL Enabled = FALSE;
    // The call's own success is tested before the value, so a missing library, a missing function
    // or a failed query all report composition as off.
    return GDwmApi && SfDwmIsCompositionEnabled && SUCCEEDED(SfDwmIsCompositionEnabled(&Enabled)) && Enabled;
}

void SetDwmTransitions(HWND Wnd, bool AEnable)
{
    if (!SfDwmSetWindowAttribute) return;
    constexpr DWORD DWMWA_TRANSITIONS_FORCEDISABLED_ = 3;
    // The attribute switches transitions off, so the sense is reversed: enabling writes 0 and
    // disabling writes a nonzero value.
    const LONG Value = AEnable ? 0 : -1;
    // The 4 is the size in bytes of the LONG passed; change both together.
    SfDwmSetWindowAttribute(Wnd, DWMWA_TRANSITIONS_FORCEDISABLED_, &Value, 4);
}

void SetBlurBehind(HWND Wnd, bool AEnable, HRGN ARgn)
{
    if (!SfDwmEnableBlurBehindWindow) return;
    constexpr DWORD BB_ENABLE = 1, BB_BLURREGION = 2;
    // The region flag is set just when a region is given; without the flag hRgnBlur is not taken
    // into account.
    const TsfDwmBlurBehind Blur{BB_ENABLE | (ARgn ? BB_BLURREGION : 0u), AEnable ? TRUE : FALSE, ARgn, FALSE};
    SfDwmEnableBlurBehindWindow(Wnd, &Blur);
}
