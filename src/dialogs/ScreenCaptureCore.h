// ScreenCaptureCore: what the capture selection window and the screen colour
// pick decide without a window: the rectangle marked from two corners, a
// fixed-size rectangle, polygon corners, the keys, the ways out, where the
// info box and the colour follower go, and the colour notations.
#pragma once

#include "framework/runtime/System.h"
#include <vector>

#include "framework/runtime/Types.h"

namespace ScreenCapture {

enum TSnapMode { smRect, smPolygon, smFixRect, smWindow, smActiveWindow, smMenu, smFullScreen, smPickColor };

// How a selection run ends.
enum TSnapResult { srRunning, srOk, srCancel };

// What a key does in the selection window.
struct TKeyAction {
    bool Handled = false;
    bool Press = false;  // Enter: a press at the cursor
    bool Cancel = false; // Esc
    Integer Dx = 0, Dy = 0;  // arrows: the cursor moves by one pixel
};

// The selection window's state: the screen is ScreenW by ScreenH.
class TSnapSelection {
public:
    TSnapSelection(Integer ScreenW, Integer ScreenH) : FScreenW(ScreenW), FScreenH(ScreenH) {}

    void SetSnapMode(TSnapMode Mode, Integer W, Integer H);
    TSnapMode Mode() const { return FMode; }
    bool Started() const { return FStarted; }
    const TPoint& CurPoint() const { return FCurPoint; }
    const TRect& CurRect() const { return FCurRect; }
    const std::vector<TPoint>& Points() const { return FPoints; }
    TSnapResult Result() const { return FResult; }

    // The pointer moved to (X, Y); true when the window must repaint.
    bool MouseMove(Integer X, Integer Y);
    // A press of any button but the right one; X or Y of -1 means at the
    // last known cursor position. On srOk, CurRect() is what to copy.
    void PressLeft(Integer X, Integer Y);
    // The right button's release cancels in every mode.
    void ReleaseRight() { Finish(srCancel); }
    // A double click finishes a polygon: srOk with CurRect() the corners'
    // bounding box, or srCancel with fewer than 3 distinct corners or an
    // empty box.
    void DoubleClick();
    // Escape cancels at any time; other keys change nothing here.
    TKeyAction Key(Integer VirtualKey) const;
    void Cancel() { Finish(srCancel); }
    // Window mode: the highlighted window's rectangle (what a confirmation
    // hands back), clamped to the screen.
    void SetWindowRect(const TRect& R);

private:
    void Finish(TSnapResult R)
    {
        if (FResult == srRunning) FResult = R;
    }

    Integer FScreenW, FScreenH;
    TSnapMode FMode = smRect;
    bool FStarted = false;
    TPoint FStartPoint, FCurPoint;
    TRect FCurRect;
    std::vector<TPoint> FPoints;
    Integer FSnapWidth = 0, FSnapHeight = 0;
    TSnapResult FResult = srRunning;
};

// The 220 by 130 info box beside the cursor, flipped near the right and
// bottom screen edges.
constexpr Integer InfoBoxW = 220, InfoBoxH = 130;
// The room kept right of the info box's longest line.
constexpr Integer InfoBoxMargin = 10;
// Width: the box's width, InfoBoxW or more when its lines need more.
TRect InfoBoxRect(TSnapMode Mode, const TPoint& Cursor, Integer SnapHeight, Integer ScreenW, Integer ScreenH,
                  Integer Width = InfoBoxW);

// The colour follower's top-left corner for a pointer at (X, Y): right of and
// level with the pointer, left of it near the right edge, above it near the
// bottom edge.
TPoint ShowColorPlace(Integer X, Integer Y, Integer W, Integer H, Integer ScreenW, Integer ScreenH);

// Colour notations of a platform colour value 0x00BBGGRR.
String ColorRgbText(uint32_t Color);        // "(R, G, B)" for the follower
// The colour picker dialog's five values: "R, G, B", the integer, "#RRGGBB",
// "0xBBGGRR", "$00BBGGRR".
std::vector<String> ColorPickerValues(uint32_t Color);

// Which colour button started a screen colour pick, by its name (1 to
// ColorPickSources, 99 for the tray's colour picker); 0 for a name that
// starts none.
inline constexpr Integer ColorPickSources = 19;
Integer PickSourceCode(const String& Name);
// The two buttons whose colour marker is switched on before they take a pick.
inline bool PickSourceShowsMarker(Integer Code) { return Code == 1 || Code == 2; }

// How a pick ends. The pick holds a synthesised left press so that the
// frozen screen gets the moves of a drag; every end other than a left release
// (another button, Escape, or the loss of the mouse capture to another
// window) must release it, or the system believes the left button is down.
struct TPickEnd {
    bool ApplyColor = false;    // the source button takes the colour
    bool ShowPicker = false;    // the colour picker dialog shows it
    bool ReleaseLeft = false;   // synthesise the left release
};
enum TPickEndCause { peLeftUp, peOtherButtonUp, peEscape, peCaptureLost };
TPickEnd PickEndAction(Integer Code, TPickEndCause Cause);

// ---- The capture info box's text lines.
// The seven texts the main window's localisation gives the capture front end.
enum TSnapString { ssSize, ssColor, ssCoord, ssStart, ssOK, ssMultiClick, ssArrowKey, ssCount };
struct TInfoLine {
    Integer X, Y;   // relative to the info box's top-left corner
    bool Yellow;    // else white
    String Text;
};
// The lines drawn in and below the info box for a pointer at Cursor over a
// pixel of platform colour Color (0x00BBGGRR); CurRect is the marked
// rectangle. Window mode has no info box.
std::vector<TInfoLine> InfoBoxLines(TSnapMode Mode, bool Started, const TPoint& Cursor, uint32_t Color,
                                    const TRect& CurRect, const String (&Strings)[ssCount]);
// The magnifier's centre marker is drawn black on mid grey, where an
// inverted outline would not show.
inline bool CentreMarkerBlack(uint32_t Color) { return (Color & 0xFFFFFF) == 0x808080; }

// ---- Capture commands.
// The capture a global hotkey row starts (rows 5 to 8); -1 for other rows.
Integer HotkeyRowMode(Integer Row);
// The row of the CaptureText counted down before a capture; 0 for none. A menu
// grab always counts down (the user opens the menu meanwhile), the others
// only when the pointer is captured too (the user places it).
Integer CountdownTextNumber(TSnapMode Mode, bool IncludeCursor);
TRect ClampToScreen(TRect R, Integer ScreenW, Integer ScreenH);
// The active window's rectangle with the taskbar (rectangle Taskbar) cut off
// on whichever screen side it sits.
TRect CutOffTaskbar(TRect R, const TRect& Taskbar, Integer ScreenW);

// What a top-level window shows of itself, for finding open menus.
struct TWindowFacts {
    bool Visible = false, Topmost = false, ControlParent = false, SizeFrame = false, Disabled = false,
         ToolWindow = false, Transparent = false, ClipSiblings = false;
    Integer Width = 0;
};
// Whether a top-level window looks like an open menu.
bool IsMenuWindow(const TWindowFacts& W);
// Of the menu windows' rectangles in z-order (topmost first), how many form
// one chain of overlapping menus (a menu with its open submenus), with their
// union in Union; 0 for none.
size_t MenuChainLength(const std::vector<TRect>& Rects, TRect& Union);

// Whether a capture may start now. One capture runs at a time (the front end
// has one result bitmap); none starts while a dialog is open or while the
// gallery adds images (it lets messages run and would be freed mid-add).
enum TCaptureRefusal { crNone, crBusy, crDialogOpen };
TCaptureRefusal CaptureRefusal(bool CaptureRunning, bool DialogOpen, bool GalleryAdding);
// Set by the gallery for as long as it adds images.
void SetGalleryAddingImages(bool Adding);
bool GalleryAddingImages();

// Where a capture goes (the output setting).
enum TCaptureOutput { coEditor = 0, coClipboard = 1, coGallery = 2, coGalleryEdit = 3, coPaste = 4 };
// An unknown stored output falls back to the editor.
TCaptureOutput CaptureOutputOf(Integer Cell);

} // namespace ScreenCapture
