// CanvasInputCore: the canvas's mouse state machine. A press, the moves of a
// drag and the release are turned into calls on the live document by the
// current tool; what needs the window (focus, timers, cursors, labels, menus,
// zoom) goes through TCanvasInputHost, which win/CanvasInput implements.
#pragma once

#include "document/ImageDraw.h"
#include "framework/runtime/UITypes.h"

// Where the canvas shows the picture: its offsets and its (uniform) scale.
struct TCanvasViewGeometry {
    Single OffsetHorz = 0, OffsetVert = 0;
    Single Scale = 1;
    TRect BitmapRect;  // the scaled picture in view coordinates
};

// The current tool and the properties the mouse steps hand to the document.
struct TCanvasTool {
    TShapeType Type = shNone;
    Integer StyleId = 0;      // for the selection tool, its kind (see TSelectionStyle)
    Integer PolygonType = 0;  // the polygon style: 0 and 5 are built point by point
    Integer OutWidth = 1;
    Integer Opacity = 255;
    TColor FillColor = 0;
    Integer BrushIndex = 0;
};

namespace TSelectionStyle {
constexpr Integer Rectangle = 0, Ellipse = 1, PolygonLasso = 2, FreeLasso = 3, NodeLasso = 4, Wand = 5, Move = 7,
                  SingleRow = 9, SingleColumn = 10;
}

// Screen cursor slots of the canvas.
namespace CanvasCursor {
constexpr TCursor Zoom = 10, Pencil = 11, Fill = 12, Hand = 14, AddNodeActive = 22, Cross = 30, Lasso = 33,
                  PolygonLasso = 36, NodeLasso = 39, Wand = 42, MoveCut = 45, Move = 46, MoveCopy = 47;
}

class TCanvasInputHost {
public:
    virtual ~TCanvasInputHost() = default;
    virtual TImageDraw* Document() = 0;
    virtual TCanvasViewGeometry ViewGeometry() = 0;
    virtual void FocusCanvas() = 0;
    // The drag's auto-scroll timer.
    virtual void SetAutoScroll(bool Enabled) = 0;
    // The clone stamp has no source yet.
    virtual void ShowNoStampSource() = 0;
    // A new object was refused (the document holds as many as it may).
    virtual void ShowRefusal(const String& Text) = 0;
    // The edit menu at view point (X, Y).
    virtual void PopupEditMenu(Integer X, Integer Y) = 0;
    virtual void ScrollViewBy(Integer DX, Integer DY) = 0;
    // A zoom click: false while the previous one is too recent.
    virtual bool ZoomClickAllowed() = 0;
    // Zooms in or out, centres on image point (X, Y) and starts the pause.
    virtual void ZoomClick(bool ZoomIn, Integer X, Integer Y) = 0;
    virtual void SetCanvasCursor(TCursor Cursor) = 0;
    // The pointer's image coordinates and pixel for the status bar ("" clears).
    virtual void ShowPointer(const String& XY, const String& ARGB) = 0;
    virtual bool ShowPixelValue() = 0;
    virtual void DrawRulers(bool Full) = 0;
    // The tool's default properties into the document and the panels.
    virtual void LoadToolProperties() = 0;
    virtual bool SelectionAntialiasing() = 0;
    virtual void WandOptions(Integer& Tolerance, bool& Continuous) = 0;
    virtual void GradientDo() = 0;
    virtual void ApplyCanvasDrag() = 0;
    // A new text or callout: the caret to the end of the text box.
    virtual void FocusTextBox() = 0;
    // The add-node button of the polygon or free-shape panel goes up.
    virtual void ReleaseAddNodeButton(TShapeType Tool) = 0;
};

class TCanvasInputCore {
public:
    explicit TCanvasInputCore(TCanvasInputHost& AHost) : FHost(AHost) {}

    TCanvasTool Tool;

    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void MouseMove(TShiftState Shift, Integer X, Integer Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void DblClick();
    void MouseLeave();
    // Key 16 Shift, 17 Ctrl, 18 Alt.
    void SetModifierKeyState(Integer Key, bool Down);
    void UpdateCanvasCursor();
    void CheckFreeShapeAppend();
    void CommitDeletedSelection();
    // The edit menu closed.
    void EditMenuClosed();
    // The edit menu asked for by the keyboard (the menu key, Shift+F10) on a
    // view of ViewWidth x ViewHeight: it opens at the centre of the current
    // object or selection when that shows in the view, else at the view's
    // centre. Nothing while a drag holds the pointer.
    void KeyboardMenu(Integer ViewWidth, Integer ViewHeight);

    TPoint ImagePoint(Integer X, Integer Y);
    bool MouseDownLeft() const { return FMouseDownLeft; }
    bool PressSht() const { return FPointer.Keys.Shift; }
    bool PressCtl() const { return FPointer.Keys.Ctrl; }
    bool PressAlt() const { return FPointer.Keys.Alt; }
    // The last pointer position in view coordinates (-1 once it left).
    TPoint LastViewPoint() const { return FLastView; }
    // The image point of the last press and of the last pointer move.
    TPoint PressImagePoint() const { return FPress; }
    TPoint LastImagePoint() const { return FLast; }
    // What the document's hit test found under the pointer when it last
    // hovered (what a press then drags: a guide, the ruler, a canvas handle).
    const TCanvasHit& Hit() const { return FHit; }
    TCursor Cursor() const { return FCursor; }
    Integer ModifySelection() const { return FModifySelection; }
    // The pointer as the documents on the canvas read it (through their
    // view): the keys and button held, whether a press is dragged, the last
    // point, a gradient or canvas-handle drag, whether selections add.
    const TCanvasPointer& Pointer() const { return FPointer; }

private:
    bool PointByPoint() const;
    bool IsPaintTool() const;
    bool EffectPaintsWithAnyButton(TImageDraw& Doc) const;
    enum class TPressStep { Stop, End, HitTest };
    TPressStep PressSpecial(TImageDraw& Doc, TMouseButton Button, TShiftState Shift, bool& MenuFlag);
    void PressSelectOrCreate(TImageDraw& Doc, TMouseButton Button, TShiftState Shift, Integer X, Integer Y,
                             bool& MenuFlag);
    void PressEnd(TImageDraw& Doc, TMouseButton Button, TShiftState Shift, Integer X, Integer Y, bool MenuFlag);
    // One step of a drag to view point View, image point Img.
    void DragMove(TImageDraw& Doc, const TPoint& View, const TPoint& Img);
    // Asks Doc what lies under the last pointer position and keeps it.
    const TCanvasHit& HitTest(TImageDraw& Doc);
    bool CreatedTooSmall(TImageDraw& Doc);
    void Release(TImageDraw& Doc);
    TCursor ToolCursor() const;

    TCanvasInputHost& FHost;
    // The last press and the last pointer move, in image and view pixels.
    TPoint FPress{}, FPressView{}, FLast{}, FLastView{-1, -1};
    TCanvasHit FHit;
    TCanvasPointer FPointer;
    const TImageDraw* FHitDoc = nullptr;
    // The ruler's ends where its drag began.
    TPoint FRulerFrom1{}, FRulerFrom2{};
    bool FMouseDownLeft = false;
    bool FMouseDownLeftAndMoved = false;
    bool FShapeMoved = false;
    bool FCancelCreatingShape = false;
    bool FDblClick = false;
    Integer FModifySelection = 0;
    bool FDeleteSelectionOrCopSuccess = false;
    bool FShapeAppending = false;
    TCursor FCursor = crDefault;
};
