/*
 * Draws scroll bars made of arrow buttons, track and thumb, and turns mouse presses, drags, wheel
 * turns and timer ticks into a position. TArrowBar knows only zones: the mouse methods record the
 * pressed zone and the hot zone, Paint draws from them, and one timer serves both auto-repeat and
 * hot tracking. TCustomRangeBar adds range, window and position; it supplies the thumb rectangle
 * and overrides HandleTimer so that a held zone moves the position. Position changes go through
 * SetPosition, which clamps, repaints and fires events, except in SetParams and Resize, which
 * adjust the position silently. The placement arithmetic is delegated to the geometry and range
 * bar functions.
 */
#include "Component/Raster32/win/Ras32_RangeBars.h"

#include <algorithm>

#include "Component/Raster32/win/Ras32_XPThemes.h"
#include "framework/controls/win/Forms.h"

namespace {

// Arrow directions: 0 left, 1 up, 2 right, 3 down.
Integer PrevDirection(bool Horz) { return Horz ? 0 : 1; }
Integer NextDirection(bool Horz) { return Horz ? 2 : 3; }

// Theme-independent drawing passes its colours through here first, so that system colours such as
// clWindowFrame become plain RGB values before they are mixed, shifted or compared.
COLORREF Rgb(TColor Color)
{
    return static_cast<COLORREF>(ColorToRGB(Color));
}

void FillSolid(HDC DC, const TRect& R, COLORREF Color)
{
    if (RectIsEmpty(R)) return;
    TSolidBrush Brush(static_cast<TColor>(Color));
    RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
    FillRect(DC, &Rc, Brush);
}

// The 8 x 8 checkered pattern of two colours (one colour fills solid).
void FillPatternRect(HDC DC, const TRect& R, COLORREF C1, COLORREF C2)
{
    if (RectIsEmpty(R)) return;
    if (C1 == C2) {
        FillSolid(DC, R, C1);
        return;
    }
    struct {
        BITMAPINFOHEADER Header;
        DWORD Bits[64];
    } Pattern = {};
    Pattern.Header.biSize = sizeof(BITMAPINFOHEADER);
    Pattern.Header.biWidth = 8;
    // A negative height makes the bitmap top-down, so Bits[Y * 8 + X] really is row Y counted from
    // the top.
    Pattern.Header.biHeight = -8;
    Pattern.Header.biPlanes = 1;
    Pattern.Header.biBitCount = 32;
    // COLORREF keeps red in the low byte, a 32-bit DIB pixel keeps blue there, so the two are
    // swapped: pure red 0x0000FF becomes 0xFF0000.
    auto Bgr = [](COLORREF C) { return static_cast<DWORD>(GetRValue(C) << 16 | GetGValue(C) << 8 | GetBValue(C)); };
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X) Pattern.Bits[Y * 8 + X] = ((X + Y) & 1) ? Bgr(C2) : Bgr(C1);
    TPatternBrush Brush(&Pattern);
    RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
    FillRect(DC, &Rc, Brush);
}

// One-pixel lines on every side but the one facing the track; each takes its
// row or column off R.
void DrawSides(HDC DC, TRect& R, COLORREF Color, Integer Direction)
{
    // A button that points down (3) sits below its track, so its top side stays open. The top and
    // bottom rows come off R before the columns are drawn, so the side lines do not paint the
    // corners again.
    if (Direction != 3) {
        FillSolid(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, Color);
        ++R.Top;
    }
    if (Direction != 1) {
        FillSolid(DC, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, Color);
        --R.Bottom;
    }
    if (Direction != 2) {
        FillSolid(DC, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, Color);
        ++R.Left;
    }
    if (Direction != 0) {
        FillSolid(DC, TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, Color);
        --R.Right;
    }
}

// C1 along the left and top edges, C2 along the right and bottom.
void DrawBevel(HDC DC, const TRect& R, COLORREF C1, COLORREF C2)
{
    if (RectIsEmpty(R)) return;
    FillSolid(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, C1);
    FillSolid(DC, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, C1);
    // Drawn after the C1 edges, so the bottom left and top right corners, which both colours
    // claim, end up in C2.
    FillSolid(DC, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, C2);
    FillSolid(DC, TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, C2);
}

void DrawArrowGlyph(HDC DC, const TRect& R, Integer Direction, COLORREF Color)
{
    // Right and Bottom are exclusive, hence the -1. In a 16 x 16 rectangle at the origin the
    // centre is (7, 7) and Sz is 7 * 3 / 4 - 1 = 4; the left arrow then has its tip at x = 7 - 4 +
    // 5 / 3 = 4 and its base at x = 8, from y = 3 to y = 11.
    Integer CX = (R.Left + R.Right - 1) / 2, CY = (R.Top + R.Bottom - 1) / 2;
    Integer Sz = std::min(CX - R.Left, CY - R.Top) * 3 / 4 - 1;
    // Tiny rectangles would give zero or less, which would collapse or flip the triangle; 1 is the
    // smallest that still points the right way.
    if (Sz <= 0) Sz = 1;
    POINT P[3];
    switch (Direction) {
    case 0: {
        Integer Tip = CX - Sz + (Sz + 1) / 3;
        P[0] = {Tip, CY};
        P[1] = {Tip + Sz, CY - Sz};
        P[2] = {Tip + Sz, CY + Sz};
        break;
    }
    case 1: {
        Integer Tip = CY - Sz + (Sz + 1) / 3;
        P[0] = {CX, Tip};
        P[1] = {CX + Sz, Tip + Sz};
        P[2] = {CX - Sz, Tip + Sz};
        break;
    }
    case 2: {
        Integer Tip = CX + Sz - Sz / 3;
        P[0] = {Tip, CY};
        P[1] = {Tip - Sz, CY + Sz};
        P[2] = {Tip - Sz, CY - Sz};
        break;
    }
    default: {
        Integer Tip = CY + Sz - Sz / 3;
        P[0] = {CX, Tip};
        P[1] = {CX - Sz, Tip - Sz};
        P[2] = {CX + Sz, Tip - Sz};
        break;
    }
    }
    // The pen has the brush's colour because Polygon also draws the outline. The selections are
    // declared after the brush and the pen, so they are undone before those two are destroyed.
    TSolidBrush Brush(static_cast<TColor>(Color));
    TSolidPen Pen(static_cast<TColor>(Color));
    TSelectedObject UseBrush(DC, Brush), UsePen(DC, Pen);
    Polygon(DC, P, 3);
}

}  // namespace

// ---------------------------------------------------------------------------
// TArrowBar

TArrowBar::TArrowBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Without csDoubleClicks the second of two quick clicks arrives as an ordinary press, so fast
    // clicking on an arrow loses no step.
    SetControlStyle((ControlStyle() & ~(csAcceptsControls | csDoubleClicks)) | csOpaque);
    SetBounds(0, 0, 100, 16);
    SetColor(clScrollBar);
    SetParentColor(false);
    FTimer = new TTimer(this);
    FTimer->OnTimer = [this](TObject*) { HandleTimer(); };
    ThemeNexus();  // the themes are followed from the first bar on
}

TArrowBar::~TArrowBar()
{
    // The timer belongs to the bar as a component and outlives this body, so its handler, which
    // captures this, is detached before the rest of the bar goes away.
    FTimer->OnTimer = nullptr;
}

// Collects the current settings for the placement functions. Sizes come from the client area, so a
// border taken off by WMNCCalcSize is already excluded.
TArrowBarGeometry TArrowBar::Geometry()
{
    TArrowBarGeometry G;
    TRect C = ClientRect();
    G.Width = C.Width();
    G.Height = C.Height();
    G.Horizontal = FKind == sbHorizontal;
    G.ShowArrows = FShowArrows;
    G.ButtonSize = FButtonSize;
    G.Style = FStyle;
    return G;
}

TRect TArrowBar::ZoneRect(TRBZone Zone)
{
    return Geometry().ZoneRect(Zone, GetThumbRect(), ShowsEnabled());
}

// The enabled state plays no part here, unlike in ZoneRect. MouseMove therefore tests ShowsEnabled
// itself, and the range bar's MouseDown turns presses away when there is nothing to scroll.
TRBZone TArrowBar::ZoneAt(Integer X, Integer Y)
{
    return Geometry().ZoneAt(X, Y, GetThumbRect());
}

// These properties affect only the look or layout inside the client area, so a changed value needs
// a repaint but no new window, unlike the border style.
#define LM_ARROWBAR_SETTER(Name, Type, Field) \
    void TArrowBar::Set##Name(Type Value)     \
    {                                         \
        if (Value == Field) return;           \
        Field = Value;                        \
        Invalidate();                         \
    }
LM_ARROWBAR_SETTER(Backgnd, TRBBackgnd, FBackgnd)
LM_ARROWBAR_SETTER(ButtonSize, Integer, FButtonSize)
LM_ARROWBAR_SETTER(HandleColor, TColor, FHandleColor)
LM_ARROWBAR_SETTER(ButtonColor, TColor, FButtoncolor)
LM_ARROWBAR_SETTER(HighLightColor, TColor, FHighLightColor)
LM_ARROWBAR_SETTER(ShadowColor, TColor, FShadowColor)
LM_ARROWBAR_SETTER(BorderColor, TColor, FBorderColor)
LM_ARROWBAR_SETTER(ShowArrows, bool, FShowArrows)
LM_ARROWBAR_SETTER(ShowHandleGrip, bool, FShowHandleGrip)
#undef LM_ARROWBAR_SETTER

void TArrowBar::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();  // the non-client area changes
}

void TArrowBar::SetStyle(TRBStyle Value)
{
    FStyle = Value;
    if (HandleAllocated()) RecreateWnd();
    Invalidate();
}

void TArrowBar::SetKind(TScrollBarKind Value)
{
    if (Value == FKind) return;
    FKind = Value;
    // In the designer a change of kind turns the bar round: 100 x 16 becomes 16 x 100. While
    // loading this is skipped, since the swap would disturb bounds that are being read; at run
    // time the bounds are left to the owner.
    if ((ComponentState() & csDesigning) && !(ComponentState() & csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

// GenChange marks a change made by the user. The range bar raises it around SetPosition for drags,
// wheel turns and timer steps, so a position set by code fires OnChange alone.
void TArrowBar::FireChange()
{
    if (OnChange) OnChange(this);
    if (GenChange && OnUserChange) OnUserChange(this);
}

bool TArrowBar::ShowsEnabled()
{
    return Enabled();
}

void TArrowBar::WMEraseBkgnd(TMessage& Message)
{
    Message.Result = -1;  // the bar paints all of itself
}

// LParam points to NCCALCSIZE_PARAMS when WParam is nonzero and to a bare RECT otherwise. With
// bsSingle a window of 100 x 16 is left a client area of 98 x 14.
void TArrowBar::WMNCCalcSize(TMessage& Message)
{
    TCustomControl::WMNCCalcSize(Message);
    if (FBorderStyle != bsSingle) return;
    // The one-pixel border comes off the client area.
    auto* R = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    InflateRect(R, -1, -1);
}

// Draws the sunken edge in the strip that WMNCCalcSize reserved; the two must agree on a width of
// one pixel.
void TArrowBar::WMNCPaint(TMessage& Message)
{
    TCustomControl::WMNCPaint(Message);
    if (FBorderStyle != bsSingle || !HandleAllocated()) return;
    TNonClientCanvas Frame(Handle());
    TRect W = Frame.WindowRect();
    RECT R{W.Left, W.Top, W.Right, W.Bottom};
    DrawEdge(Frame.Handle(), &R, BDR_SUNKENOUTER, BF_RECT);
}

void TArrowBar::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

void TArrowBar::CMMouseLeave(TMessage& Message)
{
    TCustomControl::CMMouseLeave(Message);
    HandleMouseLeft();
}

void TArrowBar::HandleMouseLeft()
{
    EndHotPolling();
}

void TArrowBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // The zone must be stored before BeginRepeat, because that call makes the first step at once
    // and HandleTimer chooses the step by FDragZone. The stored point is where a thumb drag is
    // measured from.
    FDragZone = ZoneAt(X, Y);
    Invalidate();
    StoredX = X;
    StoredY = Y;
    BeginRepeat();
}

void TArrowBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // While a zone is held the hot zone is frozen, so dragging across other parts neither
    // highlights them nor switches the shared timer to hot polling.
    if (FDragZone != zNone || !ShowsEnabled()) return;
    TRBZone Z = ZoneAt(X, Y);
    if (Z == FHotZone) return;
    FHotZone = Z;
    if (Z != zNone) BeginHotPolling();
    Invalidate();
}

void TArrowBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FDragZone = zNone;
    Invalidate();
    EndRepeat();
}

// Gives the usual key-repeat rhythm: a step at 0 ms, the next after 600 ms, then one about every
// 100 ms. Mode 2 during the direct call keeps HandleTimer from taking it for the end of the first
// delay or for a hot poll.
void TArrowBar::BeginRepeat()
{
    FTimer->SetInterval(600);
    FTimerMode = 2;
    HandleTimer();  // the first step at once
    FTimerMode = 1;
    FTimer->SetEnabled(true);
}

// Polls every 150 ms to notice that the pointer has left the bar. It takes over the timer that
// auto-repeat uses, so only one of the two can run at a time.
void TArrowBar::BeginHotPolling()
{
    FTimer->SetInterval(150);
    FTimerMode = 3;
    FTimer->SetEnabled(true);
}

void TArrowBar::EndHotPolling()
{
    FTimer->SetEnabled(false);
    FHotZone = zNone;
    Invalidate();
}

// FTimerMode is 1 during the first long delay, 2 while repeating and 3 while polling the hot zone.
// This base version handles only the timing; the range bar's override moves the position
// afterwards.
void TArrowBar::HandleTimer()
{
    switch (FTimerMode) {
    case 1:
        FTimer->SetInterval(100);
        FTimerMode = 2;
        break;
    case 3: {
        TPoint P = ScreenToClient(Mouse->CursorPos());
        TRect C = ClientRect();
        // Right and Bottom lie outside: in a client area 100 wide, x = 99 is still in and x = 100
        // ends the polling.
        if (P.X < C.Left || P.X >= C.Right || P.Y < C.Top || P.Y >= C.Bottom) {
            EndHotPolling();
            Invalidate();
        }
        break;
    }
    }
}

void TArrowBar::Paint()
{
    bool Horz = FKind == sbHorizontal;
    bool E = ShowsEnabled();
    Integer S = ArrowButtonSize();
    if (FShowArrows && S > 0) {
        DrawArrowButton(ZoneRect(zBtnPrev), PrevDirection(Horz), FDragZone == zBtnPrev, E, FHotZone == zBtnPrev);
        DrawArrowButton(ZoneRect(zBtnNext), NextDirection(Horz), FDragZone == zBtnNext, E, FHotZone == zBtnNext);
    }
    // A disabled bar gets an empty thumb rectangle and so shows no thumb. For a range bar this
    // includes the case where the window covers the whole range.
    TRect H = E ? GetThumbRect() : TRect{};
    DrawTrackPart(ZoneRect(zTrackPrev), PrevDirection(Horz), FDragZone == zTrackPrev, E, FHotZone == zTrackPrev);
    DrawTrackPart(ZoneRect(zTrackNext), NextDirection(Horz), FDragZone == zTrackNext, E, FHotZone == zTrackNext);
    if (!RectIsEmpty(H)) DrawThumb(H, Horz, FDragZone == zHandle, FHotZone == zHandle);
}

void TArrowBar::DrawArrowButton(const TRect& R, Integer Direction, bool Pushed, bool Enabled, bool Hot)
{
    HDC DC = Canvas()->Handle();
    if (FStyle == rbsMac) {
        DrawMacArrowButton(DC, R, Direction, Pushed, Enabled);
        return;
    }
    RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
    if (UseVisualStyles && ScrollBarTheme) {
        // First theme state for left, up, right and down; each direction has four in a row:
        // normal, hot, pressed, disabled. Disabled wins over pushed, pushed over hot: a hot right
        // arrow gives 13 + 1 = 14.
        static const int Base[4] = {9, 1, 13, 5};
        int State = Base[Direction] + (!Enabled ? 3 : Pushed ? 2 : Hot ? 1 : 0);
        DrawScrollBarThemePart(DC, 1, State, Rc);
        return;
    }
    static const UINT Arrow[4] = {DFCS_SCROLLLEFT, DFCS_SCROLLUP, DFCS_SCROLLRIGHT, DFCS_SCROLLDOWN};
    UINT Flags = Arrow[Direction];
    if (!Enabled) Flags |= DFCS_INACTIVE;
    if (Pushed) Flags |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(DC, &Rc, DFC_SCROLL, Flags);
}

void TArrowBar::DrawTrackPart(const TRect& R, Integer Direction, bool Pushed, bool Enabled, bool Hot)
{
    (void)Hot;
    if (RectIsEmpty(R)) return;
    HDC DC = Canvas()->Handle();
    if (FStyle == rbsMac) {
        DrawMacTrackPart(DC, R, Direction, Pushed, Enabled);
        return;
    }
    if (UseVisualStyles && ScrollBarTheme) {
        // Theme parts by Direction: 4 and 5 for the horizontal track, 6 and 7 for the vertical
        // one. Only a press changes the state; hot and disabled look normal here.
        static const int Part[4] = {4, 6, 5, 7};
        RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
        VisualStyleApi.DrawThemeBackground(ScrollBarTheme, DC, Part[Direction], Pushed ? 3 : 1, &Rc, nullptr);
        return;
    }
    if (Pushed) FillSolid(DC, R, Rgb(clWindowFrame));
    else FillPatternRect(DC, R, Rgb(clBtnHighlight), Rgb(Color()));
}

void TArrowBar::DrawThumb(const TRect& R, bool Horz, bool Pushed, bool Hot)
{
    HDC DC = Canvas()->Handle();
    if (FStyle == rbsMac) {
        DrawMacThumb(DC, R, Horz, Hot);
        return;
    }
    RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
    if (UseVisualStyles && ScrollBarTheme) {
        // Counts states as the arrow buttons do, from a base of 1. The grip is a separate theme
        // part drawn over the thumb, so it has to come second.
        int State = 1 + (!Enabled() ? 3 : Pushed ? 2 : Hot ? 1 : 0);
        VisualStyleApi.DrawThemeBackground(ScrollBarTheme, DC, Horz ? 2 : 3, State, &Rc, nullptr);
        if (FShowHandleGrip) VisualStyleApi.DrawThemeBackground(ScrollBarTheme, DC, Horz ? 8 : 9, 0, &Rc, nullptr);
        return;
    }
    DrawEdge(DC, &Rc, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
}

void TArrowBar::DrawMacArrowButton(HDC DC, TRect R, Integer Direction, bool Pushed, bool Enabled)
{
    COLORREF Border = Rgb(FBorderColor), Button = Rgb(FButtoncolor);
    COLORREF Highlight = Rgb(FHighLightColor), Shadow = Rgb(FShadowColor);
    if (!Enabled) {
        DrawSides(DC, R, Shadow, Direction);
        FillSolid(DC, R, Button);
        GrowRect(R, -1, -1);
        // The disabled arrow looks engraved: a highlight copy one pixel down and right, then the
        // shadow-coloured arrow over it. In the other order the highlight would cover part of the
        // arrow.
        TRect Engraved = R;
        ShiftRect(Engraved, 1, 1);
        DrawArrowGlyph(DC, Engraved, Direction, Highlight);
        DrawArrowGlyph(DC, R, Direction, Shadow);
        return;
    }
    DrawSides(DC, R, Border, Direction);
    // A pushed button loses its bevel and its arrow moves one pixel down and right, which makes it
    // look pressed in.
    if (Pushed) {
        FillSolid(DC, R, Button);
        ShiftRect(R, 1, 1);
        GrowRect(R, -1, -1);
    } else {
        DrawBevel(DC, R, Highlight, Shadow);
        GrowRect(R, -1, -1);
        FillSolid(DC, R, Button);
    }
    DrawArrowGlyph(DC, R, Direction, Border);
}

void TArrowBar::DrawMacTrackPart(HDC DC, TRect R, Integer Direction, bool Pushed, bool Enabled)
{
    COLORREF Border = Rgb(FBorderColor), Highlight = Rgb(FHighLightColor), Back = Rgb(Color());
    DrawSides(DC, R, Enabled ? Border : Rgb(FShadowColor), Direction);
    if (Pushed) {
        FillPatternRect(DC, R, Border, Border);
        return;
    }
    if (!Enabled) {
        FillSolid(DC, R, Rgb(FButtoncolor));
        return;
    }
    COLORREF Shade = static_cast<COLORREF>(
        MixColors(static_cast<Integer>(Border), MixColors(static_cast<Integer>(Highlight), static_cast<Integer>(Back), 127),
                  32));
    // The shaded edge suggests depth at the track's outer sides. Both previous parts get it at the
    // top and left, the horizontal next part only at the top and the vertical next part only at
    // the left, so there is no shade line right after the thumb.
    bool Prev = Direction == 0 || Direction == 1;
    bool Horz = Direction == 0 || Direction == 2;
    if (Prev || Horz) {  // the top edge
        FillSolid(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, Shade);
        ++R.Top;
    }
    if (Prev || !Horz) {  // the left edge
        FillSolid(DC, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, Shade);
        ++R.Left;
    }
    if (FBackgnd == bgSolid) FillPatternRect(DC, R, Back, Back);
    else FillPatternRect(DC, R, Highlight, Back);
}

void TArrowBar::DrawMacThumb(HDC DC, TRect R, bool Horz, bool Hot)
{
    Integer Handle = static_cast<Integer>(Rgb(FHandleColor)), Border = static_cast<Integer>(Rgb(FBorderColor));
    RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
    FrameRect(DC, &Rc, TSolidBrush(Border));
    GrowRect(R, -1, -1);
    // The hot thumb has its bevel reversed, with the darker shade at the top left, so it looks
    // sunken.
    if (Hot) DrawBevel(DC, R, static_cast<COLORREF>(ShiftColor(Handle, -24)), static_cast<COLORREF>(Handle));
    else
        DrawBevel(DC, R, static_cast<COLORREF>(ShiftColor(Handle, 24)),
                  static_cast<COLORREF>(MixColors(Border, Handle, 96)));
    GrowRect(R, -1, -1);
    FillSolid(DC, R, static_cast<COLORREF>(Handle));
    if (!FShowHandleGrip) return;
    TRect T = R;
    GrowRect(T, 1, 1);  // the thumb before the bevel
    if (Hot) ShiftRect(T, 1, 1);
    Integer Start = Horz ? T.Left : T.Top, End = Horz ? T.Right : T.Bottom;
    Integer C = (Start + End) / 2;
    // Starts of the two-pixel grip marks relative to the middle, one pixel apart. With T from 0 to
    // 20 the middle is 10 and the marks begin at 6, 9, 12 and 15; a thumb of 10 pixels or less has
    // room for just two, at 4 and 7 when it starts at 0.
    static const Integer Long[] = {-4, -1, 2, 5}, Short[] = {-1, 2};
    const Integer* Offsets = End - Start <= 10 ? Short : Long;
    Integer Count = End - Start <= 10 ? 2 : 4;
    COLORREF Light = static_cast<COLORREF>(ShiftColor(Handle, 24)), Dark = static_cast<COLORREF>(ShiftColor(Handle, -24));
    for (Integer I = 0; I < Count; ++I) {
        Integer P = C + Offsets[I];
        TRect Mark = Horz ? TRect{P, T.Top + 1, P + 2, T.Bottom - 1} : TRect{T.Left + 1, P, T.Right - 1, P + 2};
        DrawBevel(DC, Mark, Light, Dark);
    }
}

// ---------------------------------------------------------------------------
// TCustomRangeBar

TCustomRangeBar::TCustomRangeBar(TComponent* AOwner) : TArrowBar(AOwner)
{
    // The base constructor sets the size before this class exists, so its virtual calls cannot
    // reach the Resize below; the effective window is worked out here instead.
    RefreshEffectiveWindow();
}

void TCustomRangeBar::SetIncrement(Integer Value)
{
    // The lower limit of 1 keeps an arrow step from standing still or running backwards: 0 or a
    // negative value becomes 1.
    FIncrement = std::clamp(Value, 1, 32768);
}

// Negative values count as 0, and a window of 0 means the bar's own length. Recentring or clamping
// may move the position here, but no event is fired, so an owner that depends on the position has
// to read it again.
void TCustomRangeBar::SetParams(Integer NewRange, Integer NewWindow)
{
    NewRange = std::max(NewRange, 0);
    NewWindow = std::max(NewWindow, 0);
    if (NewRange == FRange && NewWindow == FEffectiveWindow) return;
    // Recentring needs the range and window that the old position belonged to, so both are saved
    // before they are overwritten.
    Integer OldRange = FRange, OldWindow = FEffectiveWindow;
    FRange = NewRange;
    FWindow = NewWindow;
    RefreshEffectiveWindow();
    if (FCentered && FEffectiveWindow < FRange)
        FPosition = RecentredPosition(OldRange, OldWindow, FPosition, FRange, FEffectiveWindow);
    ClampPosition();
    Invalidate();
}

void TCustomRangeBar::SetPosition(Single Value)
{
    if (Value == FPosition) return;
    Single Old = FPosition;
    FPosition = Value;
    ClampPosition();
    // Compared again after clamping: a step past the end is clamped back to the old position, so
    // it causes neither a repaint nor an event. HandleTimer relies on this unchanged position to
    // see that the end is reached.
    if (FPosition == Old) return;
    Invalidate();
    FireChange();
}

void TCustomRangeBar::ClampPosition()
{
    FPosition = ClampRangeBarPosition(FPosition, FRange, FEffectiveWindow);
}

// Must run again after FWindow or the size changes. With FWindow at 0, a horizontal bar 200 pixels
// wide shows a window of 200.
void TCustomRangeBar::RefreshEffectiveWindow()
{
    FEffectiveWindow = FWindow > 0 ? FWindow : (Kind() == sbVertical ? Height() : Width());
}

bool TCustomRangeBar::ShowsEnabled()
{
    // Equality counts as nothing to scroll: a window of 200 over a range of 200 disables the bar's
    // look, although Enabled itself is unchanged.
    return Enabled() && FEffectiveWindow < FRange;
}

TRect TCustomRangeBar::GetThumbRect()
{
    return RangeBarThumbRect(Geometry(), FRange, FEffectiveWindow, FPosition);
}

void TCustomRangeBar::Resize()
{
    if (FCentered) {
        // The old window is kept because recentring compares it with the new one; the range is the
        // same on both sides, as only the length has changed. Like SetParams, this fires no event.
        Integer OldWindow = FEffectiveWindow;
        RefreshEffectiveWindow();
        if (FEffectiveWindow < FRange)
            FPosition = RecentredPosition(FRange, OldWindow, FPosition, FRange, FEffectiveWindow);
    }
    ClampPosition();
    TArrowBar::Resize();
}

bool TCustomRangeBar::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos)
{
    if (!TArrowBar::DoMouseWheel(Shift, WheelDelta, MousePos)) {
        // The wheel is the user's doing, like a drag: the owner follows it.
        GenChange = true;
        auto Restore = ScopeExit([&] { GenChange = false; });
        // A full notch is 120, and the division is done in floating point, so finer wheels are not
        // rounded away: with an increment of 8, a delta of -60 moves the position by -4.
        SetPosition(FPosition + static_cast<Single>(WheelDelta) * static_cast<Single>(FIncrement) / 120);
    }
    // The wheel counts as handled even when the position is already at its end.
    return true;
}

void TCustomRangeBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (FEffectiveWindow >= FRange) {
        FDragZone = zNone;  // nothing to scroll: presses are ignored
        return;
    }
    TArrowBar::MouseDown(Button, Shift, X, Y);
    // The base call has already started the repeat, whose first step does nothing for the thumb.
    // The position is stored as the fixed start of the drag.
    if (FDragZone == zHandle) {
        EndRepeat();  // hot polling instead of repeating
        PosBeforeDrag = FPosition;
    }
}

void TCustomRangeBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TArrowBar::MouseMove(Shift, X, Y);
    if (FDragZone != zHandle || FRange <= FEffectiveWindow) return;
    bool Horz = Kind() == sbHorizontal;
    Integer D = Horz ? X - StoredX : Y - StoredY;
    TRect C = ClientRect();
    Single Delta = ThumbDragDelta(Horz ? C.Width() : C.Height(), ArrowButtonSize(), BorderStyle() == bsSingle, FRange,
                                  FEffectiveWindow, D);
    GenChange = true;
    auto Restore = ScopeExit([&] { GenChange = false; });
    // Each move is computed from the position at the press plus the whole distance since then, not
    // from the previous move. Rounding does not add up, and after overshooting an end the thumb
    // meets the pointer again at the same place.
    SetPosition(PosBeforeDrag + Delta);
}

// Moves the cursor to the nearest client pixel, so a held track keeps paging when the pointer
// strays sideways: on a 100 x 16 client area, (50, 40) becomes (50, 15). The inner max keeps the
// upper bound from falling below 0 in an empty client area, where clamp would be undefined.
TPoint TCustomRangeBar::ClampedCursorPos()
{
    TPoint P = ScreenToClient(Mouse->CursorPos());
    TRect C = ClientRect();
    P.X = std::clamp(P.X, 0, std::max(C.Width() - 1, 0));
    P.Y = std::clamp(P.Y, 0, std::max(C.Height() - 1, 0));
    return P;
}

// The base call comes first to shorten the interval after the first delay; then the held zone
// makes its step. With no zone or the thumb held, as during hot polling, nothing moves.
void TCustomRangeBar::HandleTimer()
{
    TArrowBar::HandleTimer();
    GenChange = true;
    {
        auto Restore = ScopeExit([&] { GenChange = false; });
        auto PointerIn = [this](TRBZone A, TRBZone B) {
            TPoint P = ClampedCursorPos();
            TRBZone Z = ZoneAt(P.X, P.Y);
            return Z == A || Z == B;
        };
        Single Old = FPosition;
        switch (FDragZone) {
        case zBtnPrev:
            SetPosition(FPosition - static_cast<Single>(FIncrement));
            // No movement means the end is reached, so the repeat stops instead of ticking on
            // until the button is released.
            if (FPosition == Old) EndRepeat();
            break;
        case zTrackPrev:
            // Pages by one window only while the pointer is still before the thumb. Once the thumb
            // arrives under it the zone is zHandle and the stepping pauses, so a held press does
            // not run past the pointer.
            if (PointerIn(zBtnPrev, zTrackPrev)) SetPosition(FPosition - static_cast<Single>(FEffectiveWindow));
            break;
        case zTrackNext:
            if (PointerIn(zTrackNext, zBtnNext)) SetPosition(FPosition + static_cast<Single>(FEffectiveWindow));
            break;
        case zBtnNext:
            SetPosition(FPosition + static_cast<Single>(FIncrement));
            if (FPosition == Old) EndRepeat();
            break;
        default: break;
        }
    }
}
