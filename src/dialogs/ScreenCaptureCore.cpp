/*
 * Tracks one selection run as state and offers stateless helpers for placement, colour notation
 * and window geometry. Pointer moves and presses feed TSnapSelection, which updates the marked
 * rectangle according to the mode and latches the first result passed to Finish. SetSnapMode comes
 * before the input it should govern, since the mode decides how each move and press is read. The
 * helpers take screen sizes and colours as arguments; the one piece of shared state outside the
 * class is the gallery flag, which CaptureRefusal receives through its caller.
 */
#include "dialogs/ScreenCaptureCore.h"

#include <algorithm>

#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

namespace ScreenCapture {

// W and H count only in smFixRect, where the rectangle is placed at the last known cursor at once,
// without waiting for a move. A start point, corners or result already recorded stay as they are.
void TSnapSelection::SetSnapMode(TSnapMode Mode, Integer W, Integer H)
{
    FMode = Mode;
    if (Mode == smFixRect) {
        FSnapWidth = W;
        FSnapHeight = H;
        FCurRect = TRect{FCurPoint.X, FCurPoint.Y, FCurPoint.X + W, FCurPoint.Y + H};
    }
}

// In smRect the rectangle follows the pointer only after the first press. From a start at (10, 10)
// to a pointer at (14, 12) it becomes {10, 10, 15, 13}, 5 by 3 pixels.
bool TSnapSelection::MouseMove(Integer X, Integer Y)
{
    // Stored in every mode, because a press given as -1 and SetSnapMode fall back on this point.
    FCurPoint = TPoint{X, Y};
    if (FMode == smRect && FStarted)
        // Both the start pixel and the one under the pointer lie inside.
        FCurRect = TRect{std::min(X, FStartPoint.X), std::min(Y, FStartPoint.Y), std::max(X, FStartPoint.X) + 1,
                         std::max(Y, FStartPoint.Y) + 1};
    else if (FMode == smFixRect)
        FCurRect = TRect{X, Y, X + FSnapWidth, Y + FSnapHeight};
    return FMode == smRect || FMode == smPolygon || FMode == smFixRect || FMode == smPickColor;
}

void TSnapSelection::PressLeft(Integer X, Integer Y)
{
    // Once a result is set, late presses must not alter the rectangle the caller is about to read.
    if (FResult != srRunning) return;
    // A -1 in either coordinate replaces both.
    if (X == -1 || Y == -1) {
        X = FCurPoint.X;
        Y = FCurPoint.Y;
    }
    switch (FMode) {
    case smRect:
        if (!FStarted) {
            FStartPoint = TPoint{X, Y};
            FStarted = true;
            // Gives a 1 by 1 rectangle straight away, so one exists even if the pointer never
            // moves.
            MouseMove(X, Y);
        } else {
            // Brings the rectangle up to the confirming press before the run ends; the press may
            // differ from the last move.
            MouseMove(X, Y);
            Finish(srOk);
        }
        break;
    // The first press only arms the mode and the second confirms. The position is not used: the
    // rectangle comes from SetWindowRect.
    case smWindow:
        if (!FStarted)
            FStarted = true;
        else
            Finish(srOk);
        break;
    case smPolygon:
        // A repeated press on the same pixel, as a double click brings, adds no second corner.
        if (FPoints.empty() || !(FPoints.back() == TPoint{X, Y})) FPoints.push_back(TPoint{X, Y});
        break;
    case smFixRect:
        // The part hanging off the screen is cut before the result is fixed. On a 1920 by 1080
        // screen, 300 by 200 at (1800, 1000) shrinks to 120 by 80.
        FCurRect.Left = std::max<Integer>(FCurRect.Left, 0);
        FCurRect.Top = std::max<Integer>(FCurRect.Top, 0);
        FCurRect.Right = std::min(FCurRect.Right, FScreenW);
        FCurRect.Bottom = std::min(FCurRect.Bottom, FScreenH);
        Finish(FCurRect.Width() > 0 && FCurRect.Height() > 0 ? srOk : srCancel);
        break;
    // This mode marks no rectangle, so the run does not end with srOk, which would announce one in
    // CurRect().
    case smPickColor:
        Finish(srCancel);
        break;
    default:
        break;
    }
}

void TSnapSelection::DoubleClick()
{
    if (FMode != smPolygon || FResult != srRunning) return;
    if (FPoints.size() < 3) {
        Finish(srCancel);
        return;
    }
    // Seeded from the first corner, not from zeros, which would pull the box to the screen origin.
    // Corners (10, 10), (50, 10), (30, 40) give {10, 10, 50, 40}; corners all on one horizontal or
    // vertical line give an empty box and cancel.
    TRect Box{FPoints[0].X, FPoints[0].Y, FPoints[0].X, FPoints[0].Y};
    for (const TPoint& P : FPoints) {
        Box.Left = std::min(Box.Left, P.X);
        Box.Top = std::min(Box.Top, P.Y);
        Box.Right = std::max(Box.Right, P.X);
        Box.Bottom = std::max(Box.Bottom, P.Y);
    }
    FCurRect = Box;
    Finish(Box.Width() > 0 && Box.Height() > 0 ? srOk : srCancel);
}

void TSnapSelection::SetWindowRect(const TRect& R)
{
    if (FMode == smWindow) FCurRect = ClampToScreen(R, FScreenW, FScreenH);
}

// Only reports what the key means; the caller has to carry out the press, the cancel or the cursor
// move.
TKeyAction TSnapSelection::Key(Integer VirtualKey) const
{
    TKeyAction A;
    switch (VirtualKey) {
    case 13: A.Press = true; break;
    case 27: A.Cancel = true; break;
    case 37: A.Dx = -1; break;
    case 38: A.Dy = -1; break;
    case 39: A.Dx = 1; break;
    case 40: A.Dy = 1; break;
    default: return A;
    }
    // Reached by the listed keys only, since the default case returns with Handled still false.
    A.Handled = true;
    return A;
}

// Each axis flips on its own. With a width of 220 on a 1920 screen, a cursor at X 1679 puts the
// box at 1699, while 1680 reaches the edge and flips it to 1440.
TRect InfoBoxRect(TSnapMode Mode, const TPoint& Cursor, Integer SnapHeight, Integer ScreenW, Integer ScreenH,
                  Integer Width)
{
    Integer Right = 20, Down = 13, Left = 20, Up = 13;
    // The cursor is the top-left corner of the fixed rectangle here, so the box goes 8 pixels
    // below that rectangle instead of over it.
    if (Mode == smFixRect) {
        Right = 0;
        Down = SnapHeight + 8;
        Left = 8;
        Up = 8;
    }
    const Integer L = Cursor.X + Right + Width < ScreenW ? Cursor.X + Right : Cursor.X - Width - Left;
    const Integer T = Cursor.Y + Down + InfoBoxH < ScreenH ? Cursor.Y + Down : Cursor.Y - InfoBoxH - Up;
    return TRect{L, T, L + Width, T + InfoBoxH};
}

// Touching the screen edge still counts as fitting: with W 100 on a 1920 screen, X 1800 gives 1820
// and X 1801 flips to 1681.
TPoint ShowColorPlace(Integer X, Integer Y, Integer W, Integer H, Integer ScreenW, Integer ScreenH)
{
    return TPoint{X + 20 + W <= ScreenW ? X + 20 : X - 20 - W, Y + H <= ScreenH ? Y : Y - H};
}

namespace {
Integer R(uint32_t C) { return C & 0xFF; }
Integer G(uint32_t C) { return (C >> 8) & 0xFF; }
Integer B(uint32_t C) { return (C >> 16) & 0xFF; }
String Hex2(Integer V) { return IntToHex(V, 2); }
} // namespace

String ColorRgbText(uint32_t Color)
{
    return u"(" + IntToStr(R(Color)) + u", " + IntToStr(G(Color)) + u", " + IntToStr(B(Color)) + u")";
}

// The order of the values is part of the result. 0x00336699 has red 153, green 102 and blue 51,
// giving "153, 102, 51", "3368601", "#996633", "0x336699" and "$00336699".
std::vector<String> ColorPickerValues(uint32_t Color)
{
    Color &= 0xFFFFFF;
    const String Bgr = Hex2(B(Color)) + Hex2(G(Color)) + Hex2(R(Color));
    return {IntToStr(R(Color)) + u", " + IntToStr(G(Color)) + u", " + IntToStr(B(Color)), IntToStr(Color),
            u"#" + Hex2(R(Color)) + Hex2(G(Color)) + Hex2(B(Color)), u"0x" + Bgr, u"$00" + Bgr};
}

// The position in Names is the code, so clColor is 1 and clFillColor 2, as PickSourceShowsMarker
// expects. ColorPickSources bounds the loop and must equal the table's length.
Integer PickSourceCode(const String& Name)
{
    // The effects dialog's colour button and the frames dialog's three follow
    // the fifteen of the main window and the other dialogs.
    static const char16_t* const Names[] = {
        u"clColor",           u"clFillColor",   u"clFontColor",   u"cbDrawEffectBrushColor", u"clGradientForeColor",
        u"clGradientBackColor", u"cbNewColor",  u"cbCanvasColor", u"clWMTransColor",         u"clFontStrokeColor",
        u"clShadowColor",     u"cbPointColor",  u"clPointColor",  u"clHatchForeColor",       u"clHatchBackColor",
        u"cbColor",           u"cbColor1",      u"cbColor2",      u"cbColor3"};
    for (Integer i = 0; i < ColorPickSources; ++i)
        if (Name == Names[i]) return i + 1;
    if (Name == u"muTrayColorPicker") return 99;
    return 0;
}

TPickEnd PickEndAction(Integer Code, TPickEndCause Cause)
{
    TPickEnd E;
    if (Code == 0) return E;
    // Tested before the code is looked at, so the tray's pick releases the button too and no
    // colour is delivered.
    if (Cause != peLeftUp) {
        E.ReleaseLeft = true;
        return E;
    }
    E.ApplyColor = Code >= 1 && Code <= ColorPickSources;
    E.ShowPicker = Code == 99;
    return E;
}

// Y fixes the layout, not the order of the vector: the size line is added third but sits at 36,
// between the coordinates at 14 and the colour at 58.
std::vector<TInfoLine> InfoBoxLines(TSnapMode Mode, bool Started, const TPoint& Cursor, uint32_t Color,
                                    const TRect& CurRect, const String (&Strings)[ssCount])
{
    std::vector<TInfoLine> L;
    if (Mode == smWindow) return L;
    Color &= 0xFFFFFF;
    const String Rgb = u"(" + IntToStr(R(Color)) + u", " + IntToStr(G(Color)) + u", " + IntToStr(B(Color)) + u")";
    if (Mode == smPickColor) {
        const String Bgr = Hex2(B(Color)) + Hex2(G(Color)) + Hex2(R(Color));
        L.push_back({102, 14, true, u"RGB  " + Rgb});
        L.push_back({102, 36, true, u"INT  " + IntToStr(Color)});
        L.push_back({102, 58, true, u"$HEX  $00" + Bgr});
        L.push_back({102, 80, true, u"HTML  #" + Hex2(R(Color)) + Hex2(G(Color)) + Hex2(B(Color))});
        return L;
    }
    L.push_back({102, 14, true, Strings[ssCoord] + u" (" + IntToStr(Cursor.X) + u", " + IntToStr(Cursor.Y) + u")"});
    L.push_back({102, 58, true, Strings[ssColor] + u" " + Rgb});
    if ((Mode == smRect && Started) || Mode == smFixRect)
        L.push_back({102, 36, true,
                     Strings[ssSize] + u" (" + IntToStr(CurRect.Width()) + u" \u00D7 " + IntToStr(CurRect.Height()) + u")"});
    if (Mode == smRect) L.push_back({17, 97, false, Strings[Started ? ssOK : ssStart]});
    if (Mode == smFixRect) L.push_back({17, 97, false, Strings[ssOK]});
    if (Mode == smPolygon) L.push_back({17, 97, false, Strings[ssMultiClick]});
    if (Mode == smRect || Mode == smPolygon || Mode == smFixRect) L.push_back({17, 113, false, Strings[ssArrowKey]});
    return L;
}

// Returns the TSnapMode as a number; smRect is 0, so "no capture" has to be -1.
Integer HotkeyRowMode(Integer Row)
{
    switch (Row) {
    case 5: return smRect;
    case 6: return smMenu;
    case 7: return smActiveWindow;
    case 8: return smFullScreen;
    default: return -1;
    }
}

Integer CountdownTextNumber(TSnapMode Mode, bool IncludeCursor)
{
    if (Mode == smMenu) return LangRow(CaptureText::OpenMenuToCapture);
    return IncludeCursor ? LangRow(CaptureText::MovePointerToCapture) : 0;
}

// A rectangle wholly off the screen comes back inverted, not emptied: 2000 to 2100 on a 1920
// screen gets a Right of 1920, below its Left.
TRect ClampToScreen(TRect R, Integer ScreenW, Integer ScreenH)
{
    R.Left = std::max<Integer>(R.Left, 0);
    R.Top = std::max<Integer>(R.Top, 0);
    R.Right = std::min(R.Right, ScreenW);
    R.Bottom = std::min(R.Bottom, ScreenH);
    return R;
}

// The order of the tests identifies the side: a Left above 0 means right, then a Top above 0 means
// bottom, then reaching the full width means top, and what remains is left. The inner comparisons
// keep a window that ends before the taskbar from being enlarged.
TRect CutOffTaskbar(TRect R, const TRect& T, Integer ScreenW)
{
    if (T.Left > 0) {
        if (T.Left < R.Right) R.Right = T.Left;
    } else if (T.Top > 0) {
        if (T.Top < R.Bottom) R.Bottom = T.Top;
    } else if (T.Right == ScreenW) {
        if (T.Bottom > R.Top) R.Top = T.Bottom;
    } else if (T.Right > R.Left) {
        R.Left = T.Right;
    }
    return R;
}

bool IsMenuWindow(const TWindowFacts& W)
{
    return W.Visible && W.Topmost && !W.ControlParent && !W.SizeFrame && !W.Disabled &&
           ((W.ToolWindow && !W.Transparent) || W.ClipSiblings) && W.Width > 60 && W.Width < 800;
}

// Each rectangle is compared with its predecessor only, and the first gap ends the chain. {0, 0,
// 100, 200}, {95, 20, 200, 150}, {300, 0, 400, 100} give 2 and the union {0, 0, 200, 200}.
size_t MenuChainLength(const std::vector<TRect>& Rects, TRect& Union)
{
    Union = TRect{};
    size_t N = 0;
    for (; N < Rects.size(); ++N) {
        const TRect& Rc = Rects[N];
        if (N > 0) {
            const TRect& P = Rects[N - 1];
            // Strict comparisons: rectangles that merely share an edge do not overlap.
            const bool Overlap = std::max(Rc.Left, P.Left) < std::min(Rc.Right, P.Right) &&
                                 std::max(Rc.Top, P.Top) < std::min(Rc.Bottom, P.Bottom);
            if (!Overlap) break;
            Union = TRect{std::min(Union.Left, Rc.Left), std::min(Union.Top, Rc.Top), std::max(Union.Right, Rc.Right),
                          std::max(Union.Bottom, Rc.Bottom)};
        } else {
            Union = Rc;
        }
    }
    return N;
}

namespace {
bool GGalleryAdding = false;
} // namespace

// A running capture takes precedence, so crBusy is reported even when a dialog is open as well.
TCaptureRefusal CaptureRefusal(bool CaptureRunning, bool DialogOpen, bool GalleryAdding)
{
    if (CaptureRunning) return crBusy;
    if (DialogOpen || GalleryAdding) return crDialogOpen;
    return crNone;
}

void SetGalleryAddingImages(bool Adding) { GGalleryAdding = Adding; }
bool GalleryAddingImages() { return GGalleryAdding; }

TCaptureOutput CaptureOutputOf(Integer Cell)
{
    // The range is checked before the cast, so no value outside the enumeration gets through.
    return Cell >= 0 && Cell <= 4 ? static_cast<TCaptureOutput>(Cell) : coEditor;
}

} // namespace ScreenCapture
