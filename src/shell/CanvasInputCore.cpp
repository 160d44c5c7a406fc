/*
 * Turns the canvas's mouse and modifier key events into work on the current document: selecting,
 * creating, dragging, painting and cursor choice. Hovering records in FHit what lies under the
 * pointer, and a press acts on that record, so moves must arrive before presses. MouseDown runs
 * PressSpecial, then perhaps PressSelectOrCreate, then PressEnd; MouseMove hands a held drag to
 * DragMove; MouseUp finishes it through Release and saves the undo step. FPress and FLast are
 * image pixels, FPressView and FLastView the same points in view pixels. Shapes built point by
 * point stay open over several presses until a double click or a closing press ends them.
 */
#include "shell/CanvasInputCore.h"

#include <cmath>
#include <cstdlib>

#include "document/CanvasCommands.h"
#include "document/ImageFreeShape.h"
#include "document/ImageLines.h"
#include "document/ImagePaint.h"
#include "document/ImagePolygon.h"
#include "document/ImageSelection.h"
#include "foundation/Global_Helpers.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/SysUtils.h"
#include "shell/ImageCommandRules.h"

namespace S = TSelectionStyle;

namespace {
bool OneOf(Integer V, std::initializer_list<Integer> Values)
{
    for (Integer W : Values)
        if (V == W) return true;
    return false;
}

// Null when the document has no current shape or one of another class, so callers must test the
// result.
TImgPolygon* PolygonOf(TImageDraw& Doc) { return dynamic_cast<TImgPolygon*>(Doc.Shape()); }
TImgFreeShape* FreeShapeOf(TImageDraw& Doc) { return dynamic_cast<TImgFreeShape*>(Doc.Shape()); }
}  // namespace

// Converts a view point to an image pixel. With offset 10.4 and scale 2, X = 25 gives (25 - 10) /
// 2 = 7.5, so pixel 7. Truncation goes towards zero: X = 9 gives -0.5 and also pixel 0, so the
// result alone does not prove that the pointer is over the picture.
TPoint TCanvasInputCore::ImagePoint(Integer X, Integer Y)
{
    const TCanvasViewGeometry G = FHost.ViewGeometry();
    // A scale of zero or less would make the division meaningless, so it counts as 1.
    const Single Scale = G.Scale > 0 ? G.Scale : 1;
    // The view scales uniformly: the horizontal scale serves both axes.
    return {static_cast<Integer>(std::trunc((X - std::lround(G.OffsetHorz)) / Scale)),
            static_cast<Integer>(std::trunc((Y - std::lround(G.OffsetVert)) / Scale))};
}

// Tools whose shape takes one press for each point. For them a release does not finish the shape,
// and a further press while creating adds a point instead of being ignored.
bool TCanvasInputCore::PointByPoint() const
{
    switch (Tool.Type) {
        case shFreeShape: return true;
        case shPolygon: return Tool.PolygonType == 0 || Tool.PolygonType == 5;
        case shSelection: return Tool.StyleId == S::PolygonLasso || Tool.StyleId == S::NodeLasso;
        default: return false;
    }
}

// The tools whose stroke Release closes with ProcessBitmapEnd. Fill is absent because it does all
// its work on the press.
bool TCanvasInputCore::IsPaintTool() const
{
    return OneOf(Tool.Type, {shEraser, shPencil, shBrush, shCloneStamp});
}

// In these two modes a right press also starts a stroke, so PressEnd treats it like a left press
// and opens no menu.
bool TCanvasInputCore::EffectPaintsWithAnyButton(TImageDraw& Doc) const
{
    return Doc.EffectDrawing() && (Doc.EffectMode() == emZooming || Doc.EffectMode() == emTwirling);
}

// ---------------------------------------------------------------------------
// Press

void TCanvasInputCore::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // DblClick sets the flag and the next MouseUp clears it. A press in between is part of the
    // double click and must not start a new shape.
    if (FDblClick) return;
    TImageDraw* Doc = FHost.Document();
    if (!Doc) return;
    FHost.FocusCanvas();
    // Without a source there is nothing to stamp. An Alt press is let through, since that is how
    // the source is taken.
    if (Tool.Type == shCloneStamp && !StampSourceBitmap && !(Shift & ssAlt)) {
        FHost.ShowNoStampSource();
        return;
    }
    FPointer.Keys.LeftDown = Button == mbLeft;
    // Zooming happens on release, so the press records no drag.
    if (Tool.Type == shZoom) return;
    // A shape drawn in one drag is still open here, for example when the right button goes down
    // during a left drag; that second press is ignored.
    if (Doc->ShapeCreating() && !PointByPoint()) return;

    // What the pointer hovered belongs to the document it hovered.
    if (FHitDoc != Doc) FHit = TCanvasHit{};
    // Both forms are kept because the hand and the canvas handles measure in view pixels while
    // shapes and painting use image pixels.
    FPressView = {X, Y};
    FPress = ImagePoint(X, Y);
    FCancelCreatingShape = false;
    FMouseDownLeftAndMoved = false;
    Doc->Guides().SetRulerCreating(false);
    Doc->SetTimeString(String());
    // While this stays true, a press that does not draw opens the edit menu in PressEnd; the grabs
    // that use up the press clear it.
    bool MenuFlag = true;
    const TPressStep Step = PressSpecial(*Doc, Button, Shift, MenuFlag);
    // Stop also skips PressEnd, so FMouseDownLeft keeps the value it had; End skips just the hit
    // test for shapes.
    if (Step == TPressStep::Stop) return;
    if (Step == TPressStep::HitTest) PressSelectOrCreate(*Doc, Button, Shift, X, Y, MenuFlag);
    PressEnd(*Doc, Button, Shift, X, Y, MenuFlag);
}

// The grabs that come before the hit test, first match wins.
TCanvasInputCore::TPressStep TCanvasInputCore::PressSpecial(TImageDraw& Doc, TMouseButton Button, TShiftState Shift,
                                                            bool& MenuFlag)
{
    const bool Creating = Doc.ShapeCreating();
    if (FHit.Is(TCanvasHitKind::CanvasHandle))
        // The drag starts from nothing: a click without a move changes no size.
        FPointer.CanvasDrag = TCanvasDrag{FHit.Index, {}, {}};
    // These tools act on pixels or on the view, and guides and handles are not shapes, so no shape
    // may be selected or created under them.
    if (OneOf(Tool.Type, {shEraser, shFill, shPencil, shBrush, shHand, shCloneStamp}) ||
        FHit.Is(TCanvasHitKind::Guide) || FHit.Is(TCanvasHitKind::CanvasHandle)) {
        MenuFlag = false;
        return TPressStep::End;
    }
    if (FHit.Is(TCanvasHitKind::Ruler)) {
        // The ruler is dragged from where its ends are now.
        FRulerFrom1 = Doc.Guides().RulerP1();
        FRulerFrom2 = Doc.Guides().RulerP2();
        MenuFlag = false;
        return TPressStep::End;
    }
    // Comes after the test for a hovered ruler: a press on the existing ruler drags it, and a
    // press elsewhere starts a new one.
    if (Tool.Type == shRuler) {
        Doc.Guides().SetRulerCreating(true);
        MenuFlag = false;
        return TPressStep::End;
    }
    if (Tool.Type == shGradientFill) {
        if (Button != mbLeft) return TPressStep::Stop;
        // The start point doubles as the sign that a gradient drag is on: DragMove and Release
        // compare its X with NoStartPoint.
        FPointer.GradientStart = FPress;
        return TPressStep::End;
    }
    if (Doc.EffectDrawing()) {
        if (Button == mbLeft || EffectPaintsWithAnyButton(Doc)) {
            // Prepare must come before the first dab, which is drawn at once so that a click
            // without a move has an effect too.
            Doc.EffectBrush().EffectDrawPrepare(Shift, FPress.X, FPress.Y);
            Doc.EffectBrush().EffectDrawDo(true, Shift, FPress.X, FPress.Y);
        }
        MenuFlag = false;
        return TPressStep::End;
    }
    TImgSelection* Sel = Doc.SelectionExists() ? Doc.SelectionShape() : nullptr;
    if (Tool.Type == shSelection && Tool.StyleId == S::Move) {
        // The move tool has nothing to grab without a selection, so the press ends.
        // PressSelectOrCreate turns the move mode off again.
        if (!Sel) return TPressStep::Stop;
        Sel->SetUseMoveSelection(true);
        Doc.ClickShape(selOne, Doc.ShapeId());
        MenuFlag = false;
        return TPressStep::End;
    }
    // A right press outside a finished node lasso adds a node there. Inside the region it falls
    // through to the hit test, so the menu can still open.
    if (Tool.Type == shSelection && Tool.StyleId == S::NodeLasso && Button == mbRight && !Creating && Sel &&
        !Sel->RegionHandle().Contains(FPress.X, FPress.Y)) {
        Sel->AddNodePoint(FPress.X, FPress.Y);
        Doc.SetChanged(true);
        Doc.SaveUndo();
        MenuFlag = false;
        return TPressStep::End;
    }
    const bool LassoCreating = Tool.Type == shSelection && Creating &&
                               (Tool.StyleId == S::PolygonLasso || Tool.StyleId == S::NodeLasso);
    const bool PolygonCreating = Tool.Type == shPolygon && Creating && PointByPoint();
    if (LassoCreating || PolygonCreating) {
        if (Button == mbRight) {
            // A right press drops the unfinished lasso or polygon.
            Doc.CreateShapeOver(true);
            Doc.Draw();
            // The shape is already closed, so the release must not finish it again.
            // FCancelCreatingShape sends MouseUp down its short path, which skips Release.
            FMouseDownLeft = false;
            FCancelCreatingShape = true;
        } else if (LassoCreating) {
            if (TImgSelection* Lasso = Doc.SelectionShape()) {
                // The shape's own tracked point replaces the raw pointer position, so the point
                // added is the one the shape was last showing.
                FPress = Lasso->PointMoved();
                Lasso->AddNewPoint(FPress.X, FPress.Y);
            }
        } else if (TImgPolygon* Poly = PolygonOf(Doc)) {
            FPress = Poly->PointMoved();
            Poly->AddNewPoint(FPress.X, FPress.Y);
        }
        // The first press already set FMouseDownLeft and it is still set, so a later point needs
        // nothing from PressEnd.
        return TPressStep::Stop;
    }
    if (Tool.Type == shPolygon) {
        // While the polygon waits for a new node, a press does that or nothing. The cursor chosen
        // by the last hover is the test for being over a spot that takes a node; the press itself
        // does not measure it again.
        if (TImgPolygon* Poly = PolygonOf(Doc); Poly && Poly->PointAdding()) {
            if (Button == mbLeft && FCursor == CanvasCursor::AddNodeActive) {
                Poly->AddNodePoint(FPress.X, FPress.Y);
                Poly->SetPointAdding(false);
                FHost.ReleaseAddNodeButton(shPolygon);
                Doc.Draw();
                Doc.SaveUndo();
            }
            return TPressStep::Stop;
        }
    }
    if (Tool.Type == shFreeShape && Creating) {
        if (TImgFreeShape* F = FreeShapeOf(Doc)) {
            if (Button == mbRight) {
                // Marks the shape alone; MouseUp sees the mark and lets Release close it.
                F->SetTerminateCreate(true);
            } else {
                FPress = F->PointMoved();
                // Pressing the first point again closes the outline, provided there are at least
                // two Beziers. A shape being appended to is not closed this way.
                if (F->BezierCount() > 1 && F->PtInFirstPoint({FPress.X, FPress.Y}) && !FShapeAppending)
                    F->SetFinalPointAdding(true);
                F->AddNewPoint(FPress.X, FPress.Y);
            }
        }
        return TPressStep::Stop;
    }
    if (Tool.Type == shFreeShape) {
        if (TImgFreeShape* F = FreeShapeOf(Doc); F && F->PointAdding()) {
            if (Button == mbLeft && FCursor == CanvasCursor::AddNodeActive) {
                F->AddNodePoint();
                F->SetPointAdding(false);
                FHost.ReleaseAddNodeButton(shFreeShape);
                Doc.Draw();
                Doc.SaveUndo();
            }
            return TPressStep::Stop;
        }
    }
    return TPressStep::HitTest;
}

void TCanvasInputCore::PressSelectOrCreate(TImageDraw& Doc, TMouseButton Button, TShiftState Shift, Integer X,
                                           Integer Y, bool& MenuFlag)
{
    // Bit 1 is add and bit 2 is subtract, so Shift with Alt gives 3. The bits are fixed at the
    // press and last until the gesture ends, whatever the keys do meanwhile.
    FModifySelection = 0;
    FPointer.SelectionExpanding = false;
    if (TImgSelection* Sel = Doc.SelectionExists() ? Doc.SelectionShape() : nullptr) {
        // Combining needs an existing selection, a tool of a listed style and a selection that is
        // not a node lasso. Otherwise the value stays 0 and the press may drop the old selection
        // below.
        if (Tool.Type == shSelection &&
            OneOf(Tool.StyleId, {S::Rectangle, S::Ellipse, S::PolygonLasso, S::FreeLasso, S::Wand, S::SingleRow,
                                 S::SingleColumn}) &&
            (Shift & (ssShift | ssAlt)) && Sel->StyleId() != S::NodeLasso) {
            if (Shift & ssShift) {
                FModifySelection |= 1;
                FPointer.SelectionExpanding = true;
            }
            if (Shift & ssAlt) FModifySelection |= 2;
        }
        Sel->SetUseMoveSelection(false);
    }
    // Alt skips the search, so a new shape can be started on top of an existing one, and so does a
    // combining press, which must not grab the selection it extends. LocateShape makes what it
    // finds the current shape, read back on the next line.
    if (!(Shift & ssAlt) && FModifySelection == 0 && Doc.LocateShape(X, Y, FPress.X, FPress.Y)) {
        TImgShape* Hit = Doc.Shape();
        const Integer Id = Doc.ShapeId();
        // Pressing an ordinary shape drops an open selection or crop frame, and that gets an undo
        // step of its own before the shape is touched.
        if (!IsFrameKind(Hit->ShapeType()) && Doc.Canvas().DeleteSelectionCropShape(true))
            Doc.SaveUndo();
        if (Button == mbRight) {
            // A shape that is already selected keeps the whole group, so the menu applies to all
            // of it.
            if (!Doc.IsSelected(Id)) Doc.ClickShape((Shift & ssCtrl) ? selMulti : selOne, Id);
        } else if (Hit->Handles().CurrentCtrIndex() == -1) {
            if (Shift & ssCtrl)
                Doc.ClickShape(selOneInvert, Id);
            else if (!Doc.IsSelected(Id))
                Doc.ClickShape(selOne, Id);
            Doc.MovePrepare();
        } else {
            Doc.ClickShape(selOne, Id);
        }
        Doc.Draw();
        MenuFlag = true;
        return;
    }
    // Selections and crops may start outside the picture; the pointer tools create nothing; other
    // tools must start inside it.
    bool MayCreate;
    switch (Tool.Type) {
        case shCrop:
        case shSelection: MayCreate = true; break;
        case shNone:
        case shSmall: MayCreate = false; break;
        default: {
            // With one object selected, a press by these tools first deselects it and starts no
            // new shape, except when appending to it.
            const bool OneSelectedNoAppend = Doc.ObjectSelectedCount() == 1 && !FShapeAppending;
            if ((Tool.Type == shFreeShape || (Tool.Type == shPolygon && PointByPoint())) && OneSelectedNoAppend) {
                MayCreate = false;
            } else {
                const TRect R = FHost.ViewGeometry().BitmapRect;
                // Right and bottom edges are outside: for a rectangle from 0 to 100, X = 99 may
                // create and X = 100 may not.
                MayCreate = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
            }
        }
    }
    // The deletion is not saved yet, since the shape about to be made may share its undo step. The
    // done mark is cleared here so CommitDeletedSelection can see whether anything saved it in the
    // meantime.
    if (FModifySelection == 0 && Doc.Canvas().DeleteSelectionCropShape(true)) {
        FDeleteSelectionOrCopSuccess = true;
        Doc.UndoHistory().SetSaveUndoDone(false);
    }
    if (Doc.ObjectSelectedCount() > 0)
        Doc.SelectShape(selNone, -1);
    else
        FHost.LoadToolProperties();
    Doc.Draw();
    if (Button == mbLeft && MayCreate) {
        if (Tool.Type == shSelection) Doc.NewObjects().Antialiasing = FHost.SelectionAntialiasing();
        try {
            Doc.CreateShape(Tool.Type);
        } catch (const EImageDraw& E) {
            // Nothing was made: the press ends here, the document as it was.
            FHost.ShowRefusal(E.Message());
            return;
        }
        // Without this, a click with no move would be measured by CreatedTooSmall from an older
        // pointer position.
        FLast.X = FPress.X, FLast.Y = FPress.Y;
    }
    MenuFlag = true;
}

void TCanvasInputCore::PressEnd(TImageDraw& Doc, TMouseButton Button, TShiftState Shift, Integer X, Integer Y,
                                bool MenuFlag)
{
    // Read again here, because PressSelectOrCreate may just have started a shape.
    const bool Creating = Doc.ShapeCreating();
    if (Button == mbLeft || EffectPaintsWithAnyButton(Doc)) {
        FMouseDownLeft = true;
        // The hand scrolls the view itself, and automatic scrolling would fight it.
        if (Tool.Type != shHand) FHost.SetAutoScroll(true);
        switch (Tool.Type) {
            case shLines:
                if (Creating)
                    if (auto* L = dynamic_cast<TImgLines*>(Doc.Shape())) L->AddNewPoint(FPress.X, FPress.Y);
                break;
            case shPolygon:
                if (Creating && PointByPoint())
                    if (TImgPolygon* Poly = PolygonOf(Doc)) Poly->AddNewPoint(FPress.X, FPress.Y);
                break;
            case shSelection:
                if (!Creating) break;
                if (TImgSelection* Sel = Doc.SelectionShape()) {
                    if (Tool.StyleId == S::PolygonLasso || Tool.StyleId == S::NodeLasso) {
                        // Places the first point; later presses add theirs in PressSpecial.
                        Sel->AddNewPoint(FPress.X, FPress.Y);
                    } else if (Tool.StyleId == S::Wand) {
                        // The wand's outline is computed whole on the press. The defaults, no
                        // tolerance and connected pixels, stand for whatever the host does not
                        // set.
                        Integer Tolerance = 0;
                        bool Continuous = true;
                        FHost.WandOptions(Tolerance, Continuous);
                        Doc.FillTools().CalcSelectionWandPoints(FPress.X, FPress.Y, Tolerance, Continuous);
                    } else if (Tool.StyleId == S::SingleRow || Tool.StyleId == S::SingleColumn) {
                        Sel->SetPointMoved({FPress.X, FPress.Y});
                        Doc.SetChanged(true);
                    }
                }
                break;
            case shFreeShape:
                if (Creating)
                    if (TImgFreeShape* F = FreeShapeOf(Doc)) {
                        F->SetAppending(FShapeAppending);
                        F->AddNewPoint(FPress.X, FPress.Y);
                    }
                break;
            case shFill: Doc.FillTools().Fill(FPress.X, FPress.Y, Tool.FillColor); break;
            case shEraser:
            case shPencil:
                Doc.PaintTools().ProcessBitmapBegin(FPress.X, FPress.Y, Tool.Opacity, Tool.FillColor, -1);
                // Draws the first dab, so a click without a move leaves a mark; moves pass true
                // instead.
                Doc.PaintTools().ProcessBitmap(false, FPress.X, FPress.Y);
                break;
            case shCloneStamp:
                // Alt picks the source and paints nothing. Without Alt the stamp paints just as
                // the brush does.
                if (Shift & ssAlt) {
                    Doc.PaintTools().TakeStampSource(FPress.X, FPress.Y);
                    Doc.PaintTools().SetProcessStampStartX(-100000);
                    break;
                }
                [[fallthrough]];
            case shBrush: {
                // Shifts the dab so the pointer is at its centre: a width of 15 gives 7, so a
                // press at 100 starts at 93. MouseMove must use the same shift or the stroke would
                // jump.
                const Integer H = Tool.OutWidth / 2;
                Doc.PaintTools().ProcessBitmapBegin(FPress.X - H, FPress.Y - H, Tool.Opacity, Tool.FillColor, Tool.BrushIndex);
                Doc.PaintTools().ProcessBitmap(false, FPress.X - H, FPress.Y - H);
                break;
            }
            default: break;
        }
    } else if (MenuFlag) {
        FHost.PopupEditMenu(X, Y);
    }
    // Set for a press of either button that gets this far; MouseUp or EditMenuClosed clears it.
    FPointer.Busy = true;
}

// ---------------------------------------------------------------------------
// Move

void TCanvasInputCore::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TImageDraw* Doc = FHost.Document();
    if (!Doc) return;
    FLastView = {X, Y};
    const TPoint Img = ImagePoint(X, Y);
    FLast = Img;
    // Hovering, the hit is found again (or not at all, by a tool with a cursor of its own).
    if (!FMouseDownLeft) FHit = TCanvasHit{};
    String ARGB;
    if (FHost.ShowPixelValue()) {
        TCustomBitmap32* B = Doc->Bitmap();
        // The pointer can be outside the picture, so the range is tested before the pixel is read;
        // otherwise the text stays empty.
        if (B && FLast.X >= 0 && FLast.Y >= 0 && FLast.X < B->Width() && FLast.Y < B->Height() && !Doc->EffectDrawing() &&
            Tool.Type != shBrush && Tool.Type != shHand)
            ARGB = Color32ToText(B->Pixel(FLast.X, FLast.Y), true);
    }
    FHost.ShowPointer(IntToStr(FLast.X) + u", " + IntToStr(FLast.Y), ARGB);
    FPointer.Moved = FLast;
    FHost.DrawRulers(false);
    CheckFreeShapeAppend();

    if (Doc->EffectDrawing()) {
        FHost.SetCanvasCursor(FCursor = crNone);
        // Hovering passes false. The red-eye mode passes false during a drag as well, so it acts
        // on the press alone.
        Doc->EffectBrush().EffectDrawDo(FMouseDownLeft && Doc->EffectMode() != emRedEye, Shift, FLast.X, FLast.Y);
        return;
    }
    switch (Tool.Type) {
        case shZoom: FHost.SetCanvasCursor(FCursor = CanvasCursor::Zoom); return;
        case shFill: FHost.SetCanvasCursor(FCursor = CanvasCursor::Fill); return;
        case shHand:
            FHost.SetCanvasCursor(FCursor = CanvasCursor::Hand);
            if (FMouseDownLeft) {
                // Each move scrolls by the step since the last one, because FPressView then
                // follows the pointer: from 100 to 110 to 115 scrolls by -10, then by -5.
                FHost.ScrollViewBy(FPressView.X - FLastView.X, FPressView.Y - FLastView.Y);
                FPressView.X = FLastView.X, FPressView.Y = FLastView.Y;
            }
            return;
        case shEraser:
        case shPencil:
        case shBrush:
        case shCloneStamp: {
            FHost.SetCanvasCursor(FCursor = crNone);
            // While Alt is held the tool is choosing a source, so a move must not paint.
            if (Tool.Type == shCloneStamp && FPointer.Keys.Alt) return;
            const Integer H = (Tool.Type == shBrush || Tool.Type == shCloneStamp) ? Tool.OutWidth / 2 : 0;
            Doc->PaintTools().ProcessBitmap(true, FLast.X - H, FLast.Y - H);
            return;
        }
        default: break;
    }
    // Nothing is held, so the move is a hover: the cursor update also runs the hit test the next
    // press relies on.
    if (!FMouseDownLeft) {
        UpdateCanvasCursor();
        return;
    }
    if (!FMouseDownLeftAndMoved) {
        // A press becomes a drag once the pointer leaves its starting point; after that, returning
        // there still counts. The rectangle selection compares view pixels: at scale 4 with no
        // offset, X = 8 and X = 10 are both image pixel 2, and that small move is enough to select
        // the pixel.
        const bool Unchanged = (Tool.Type == shSelection && Tool.StyleId == S::Rectangle)
                                   ? (X == FPressView.X && Y == FPressView.Y)
                                   : (Img.X == FPress.X && Img.Y == FPress.Y);
        if (Unchanged) return;
        FMouseDownLeftAndMoved = true;
    }
    DragMove(*Doc, {X, Y}, Img);
}

// The first matching branch wins, so tool modes and grabbed guides come before shapes. Most
// branches work from the press point and the current point, not from the previous move.
void TCanvasInputCore::DragMove(TImageDraw& Doc, const TPoint& View, const TPoint& Img)
{
    const bool LeftDown = Doc.Pointer().Keys.LeftDown;
    TImgFreeShape* Free = Tool.Type == shFreeShape ? FreeShapeOf(Doc) : nullptr;
    // With the button held, the drag bends the latest point of the free shape. Between presses
    // this fails and the move reaches DrawShape below.
    if (Free && Doc.ShapeCreating() && LeftDown) {
        Free->SetControlPoint(Img.X, Img.Y);
        Doc.Draw();
    } else if (Doc.Guides().RulerCreating()) {
        Doc.Guides().CreateRuler(FPress.X, FPress.Y, Img.X, Img.Y);
        Doc.Draw();
    } else if (FHit.Is(TCanvasHitKind::Ruler)) {
        // The new position is the ends stored at the press plus the whole offset, so rounding does
        // not build up over many moves.
        Doc.Guides().SetRulerPosition(FHit, FRulerFrom1, FRulerFrom2, Img.X - FPress.X, Img.Y - FPress.Y);
        Doc.Draw();
    } else if (FHit.Is(TCanvasHitKind::Guide)) {
        Doc.Guides().SetGuidesPosition(FHit, Img.X, Img.Y);
        Doc.Draw();
    } else if (FPointer.GradientStart.X != NoStartPoint) {
        // Just a redraw: the gradient is applied on release.
        Doc.Draw();
    } else if (FHit.Is(TCanvasHitKind::CanvasHandle)) {
        const TPoint ImageDelta{Img.X - FPress.X, Img.Y - FPress.Y};
        // The size is worked out from the image offset while the drag also stores the view offset.
        // A size over the picture limit stores zero offsets and a true mark, so releasing there
        // does not ask for the refused size.
        const TCanvasSides S = CanvasDragSides(FHit.Index, ImageDelta.X, ImageDelta.Y);
        const TSize New = Doc.Canvas().ExtendedSize(S.Left, S.Right, S.Top, S.Bottom);
        if (PictureSizeAllowed(New.cx, New.cy))
            FPointer.CanvasDrag = TCanvasDrag{FHit.Index, {View.X - FPressView.X, View.Y - FPressView.Y}, ImageDelta};
        else
            FPointer.CanvasDrag = TCanvasDrag{FHit.Index, {}, {}, true};
        Doc.Draw();
    } else if (Tool.Type == shNone) {
        Doc.Arrange().MoveShapes(FPress.X, FPress.Y, Img.X, Img.Y);
        FShapeMoved = true;
    } else if (Doc.ShapeCreating() || (Doc.Shape() && Doc.Shape()->Handles().CurrentCtrIndex() != -1)) {
        Doc.DrawShape(FPress.X, FPress.Y, Img.X, Img.Y);
        // The node lasso is drawn free-hand: each move starts where the last ended.
        if (Tool.Type == shSelection && Tool.StyleId == S::NodeLasso && Doc.ShapeCreating() && LeftDown)
            FPress = Img;
    } else if (Doc.Shape()) {
        Doc.MoveShape(FPress.X, FPress.Y, Img.X, Img.Y);
        FShapeMoved = true;
    }
}

// ---------------------------------------------------------------------------
// Release

bool TCanvasInputCore::CreatedTooSmall(TImageDraw& Doc)
{
    // Distances run from the press to the last move, in image pixels.
    const Integer DX = std::abs(FLast.X - FPress.X), DY = std::abs(FLast.Y - FPress.Y);
    switch (Tool.Type) {
        case shLines: {
            auto* L = dynamic_cast<TImgLines*>(Doc.Shape());
            // These line styles collect points and need at least two; lower styles are kept at any
            // length.
            return Tool.StyleId >= 2 && (!L || L->PointsCount() <= 1);
        }
        case shSelection: {
            TImgSelection* Sel = Doc.SelectionShape();
            switch (Tool.StyleId) {
                // Any drag counts, even inside one image pixel, which lets a single pixel be
                // selected.
                case S::Rectangle: return !FMouseDownLeftAndMoved;
                // Either side being too short is enough to drop an ellipse: 1 by 40 goes.
                case S::Ellipse: return DX <= 1 || DY <= 1;
                case S::Wand: return !Sel || Sel->PointsCount() == 0;
                case S::SingleRow:
                case S::SingleColumn: return false;
                // The lassos need three points to enclose an area.
                default: return !Sel || Sel->PointsCount() < 3;
            }
        }
        case shFreeShape: {
            TImgFreeShape* F = FreeShapeOf(Doc);
            return !F || F->BezierCount() < 2;
        }
        // Both sides must be short for the shape to be dropped: 2 by 2 goes, while 2 by 40 stays
        // as a thin shape.
        default: return DX < 3 && DY < 3;
    }
}

void TCanvasInputCore::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // This release ends a double click whose work DblClick has already done.
    if (FDblClick) {
        FDblClick = false;
        return;
    }
    TImageDraw* Doc = FHost.Document();
    if (!Doc) return;
    FPointer.Busy = false;
    FPointer.Keys.LeftDown = false;
    const TPoint Img = ImagePoint(X, Y);
    // The press dropped the shape, so there is no drag to finish, just the leftover state to clear
    // and a deleted selection to save.
    if (FCancelCreatingShape) {
        FHost.SetAutoScroll(false);
        FModifySelection = 0;
        FPointer.SelectionExpanding = false;
        CommitDeletedSelection();
        return;
    }
    if (Tool.Type == shZoom) {
        const TCanvasViewGeometry G = FHost.ViewGeometry();
        // Unlike ImagePoint, this compares view coordinates with the scaled picture, so a click
        // beside it does not zoom.
        const bool Inside = X >= G.OffsetHorz && X <= G.OffsetHorz + Doc->Width() * G.Scale && Y >= G.OffsetVert &&
                            Y <= G.OffsetVert + Doc->Height() * G.Scale;
        if (Inside && FHost.ZoomClickAllowed()) FHost.ZoomClick(Button == mbLeft, Img.X, Img.Y);
        return;
    }
    // The shape stays open and FMouseDownLeft stays true, so moves between presses keep stretching
    // it. A free shape marked as closing or ended goes on to Release.
    if (Doc->ShapeCreating() && PointByPoint()) {
        TImgFreeShape* F = Tool.Type == shFreeShape ? FreeShapeOf(*Doc) : nullptr;
        if (!F || !(F->FinalPointAdding() || F->TerminateCreate())) return;
    }
    FHost.SetAutoScroll(false);
    // Release reads the moved and hit state, so it must run before the flags below are cleared.
    if (FMouseDownLeft) Release(*Doc);
    FMouseDownLeft = false;
    FShapeMoved = false;
    FShapeAppending = false;
    FModifySelection = 0;
    FPointer.SelectionExpanding = false;
    Doc->SaveUndo();
    // Must follow SaveUndo: it adds a step for the deleted selection when that call did not save
    // one.
    CommitDeletedSelection();
    // The pointer has not moved, but the state has: running the move again shows the effect brush
    // as hovering.
    if (Button == mbRight && EffectPaintsWithAnyButton(*Doc)) MouseMove(Shift, X, Y);
}

// Finishes the drag by the same kinds that DragMove tells apart; each early return keeps the shape
// handling at the end from running for something else.
void TCanvasInputCore::Release(TImageDraw& Doc)
{
    if (FPointer.GradientStart.X != NoStartPoint) {
        // A click without a drag has no direction and applies nothing; the start mark is reset
        // either way.
        if (FMouseDownLeftAndMoved) FHost.GradientDo();
        FPointer.GradientStart.X = NoStartPoint;
        return;
    }
    if (Doc.EffectDrawing()) {
        Doc.EffectBrush().EffectDrawEnd();
        Doc.Draw();
        return;
    }
    if (FHit.Is(TCanvasHitKind::CanvasHandle)) {
        // The host must apply the drag before it is cleared on the next line.
        FHost.ApplyCanvasDrag();
        FPointer.CanvasDrag = TCanvasDrag{};
        Doc.Draw();
        return;
    }
    if (IsPaintTool()) {
        Doc.PaintTools().ProcessBitmapEnd();
        return;
    }
    if (Tool.Type == shFill || Tool.Type == shHand || Doc.Guides().RulerCreating() || FHit.Is(TCanvasHitKind::Ruler) ||
        FHit.Is(TCanvasHitKind::Guide))
        return;
    if (Doc.ShapeCreating()) {
        // A shape that is too small is cancelled by passing true to CreateShapeOver.
        const bool Invalid = CreatedTooSmall(Doc);
        Doc.CreateShapeOver(Invalid);
        if (!Invalid && IsTextKind(Tool.Type)) FHost.FocusTextBox();
        Doc.Draw();
        return;
    }
    // A move is committed with its total offset. A plain click on one shape of a group now selects
    // that shape alone, which the press put off so that the group could be dragged; Ctrl is left
    // out, or its toggle would be undone. What remains is a handle drag, finished if the pointer
    // ended elsewhere.
    if (FShapeMoved)
        Doc.Arrange().MoveShapesOver(FLast.X - FPress.X, FLast.Y - FPress.Y);
    else if (Tool.Type == shNone && !FPointer.Keys.Ctrl)
        Doc.ClickShape(selOne, Doc.ShapeId());
    else if (FLast.X != FPress.X || FLast.Y != FPress.Y)
        Doc.AdjustShapeOver();
    Doc.Draw();
}

void TCanvasInputCore::DblClick()
{
    // Set before any return, because the release that follows a double click must be swallowed
    // even when there was no shape to close.
    FDblClick = true;
    TImageDraw* Doc = FHost.Document();
    if (!Doc || !Doc->ShapeCreating() || !PointByPoint()) return;
    // Stays true when no matching shape is found, so creation is cancelled. Otherwise a free shape
    // needs two Beziers, and a polygon or lasso three points.
    bool Invalid = true;
    if (Tool.Type == shFreeShape) {
        TImgFreeShape* F = FreeShapeOf(*Doc);
        Invalid = !F || F->BezierCount() < 2;
    } else if (Tool.Type == shPolygon) {
        TImgPolygon* P = PolygonOf(*Doc);
        Invalid = !P || P->PointsCount() < 3;
    } else if (TImgSelection* Sel = Doc->SelectionShape()) {
        Invalid = Sel->PointsCount() < 3;
    }
    Doc->CreateShapeOver(Invalid);
    Doc->Draw();
    // Does the clearing and saving MouseUp would have done, since the coming release just resets
    // FDblClick.
    FHost.SetAutoScroll(false);
    FMouseDownLeft = false;
    FShapeAppending = false;
    FModifySelection = 0;
    FPointer.SelectionExpanding = false;
    Doc->SaveUndo();
    CommitDeletedSelection();
}

// Gives the selection or crop dropped by a press its undo step. If something saved during the
// gesture, that step already covers the deletion and no second one is made.
void TCanvasInputCore::CommitDeletedSelection()
{
    if (!FDeleteSelectionOrCopSuccess) return;
    if (TImageDraw* Doc = FHost.Document(); Doc && !Doc->UndoHistory().SaveUndoDone()) {
        Doc->SetModified(true);
        Doc->SaveUndo();
    }
    FDeleteSelectionOrCopSuccess = false;
}

void TCanvasInputCore::MouseLeave()
{
    TImageDraw* Doc = FHost.Document();
    if (Doc && (Tool.Type == shEraser || Tool.Type == shPencil)) Doc->Draw();
    FHost.ShowPointer(String(), String());
    // A position outside the view, so the rulers are redrawn without a pointer on the canvas.
    FLastView = {-1, -1};
    FHost.DrawRulers(false);
}

void TCanvasInputCore::EditMenuClosed()
{
    FPointer.Busy = false;
}

// Opens the menu without a mouse position: at the centre of the current shape if that is visible,
// otherwise in the middle of the view. A drag in progress or an empty view opens nothing.
void TCanvasInputCore::KeyboardMenu(Integer ViewWidth, Integer ViewHeight)
{
    TImageDraw* Doc = FHost.Document();
    if (!Doc || FMouseDownLeft || ViewWidth <= 0 || ViewHeight <= 0) return;
    TPoint At{ViewWidth / 2, ViewHeight / 2};
    const TImgShape* Current = Doc->Shape();
    if (Current && (Doc->ObjectSelectedCount() > 0 || Doc->SelectionExists())) {
        const TCanvasViewGeometry G = FHost.ViewGeometry();
        const Single Scale = G.Scale > 0 ? G.Scale : 1;
        const TRect& R = Current->SRect();
        // Dividing by 2.0 keeps half pixels: edges 20 and 41 at scale 2 and offset 10 give 30.5 *
        // 2 + 10 = 71, where integer division would give 70.
        const TPoint Centre{static_cast<Integer>(std::lround(G.OffsetHorz + (R.Left + R.Right) / 2.0 * Scale)),
                            static_cast<Integer>(std::lround(G.OffsetVert + (R.Top + R.Bottom) / 2.0 * Scale))};
        if (Centre.X >= 0 && Centre.Y >= 0 && Centre.X < ViewWidth && Centre.Y < ViewHeight) At = Centre;
    }
    FHost.PopupEditMenu(At.X, At.Y);
}

// ---------------------------------------------------------------------------
// Keys and cursor

void TCanvasInputCore::CheckFreeShapeAppend()
{
    TImageDraw* Doc = FHost.Document();
    // Appending is looked for while hovering with Alt held; during a drag the state chosen before
    // the press must hold.
    if (!Doc || !FPointer.Keys.Alt || FMouseDownLeft || Tool.Type != shFreeShape) return;
    if (Doc->FreeShapes().FreeShapeCheckAppendState(FShapeAppending)) Doc->Draw();
}

void TCanvasInputCore::SetModifierKeyState(Integer Key, bool Down)
{
    TImageDraw* Doc = FHost.Document();
    switch (Key) {
        // The numbers are Windows' virtual key codes for Shift, Ctrl and Alt; other keys return
        // without touching the cursor.
        case 16:
            FPointer.Keys.Shift = Down;
            break;
        case 17:
            FPointer.Keys.Ctrl = Down;
            break;
        case 18:
            FPointer.Keys.Alt = Down;
            if (!Doc) break;
            if (Tool.Type == shCloneStamp) Doc->Draw();
            if (Down) {
                // Checks at once, so pressing Alt over a shape works without moving the mouse.
                CheckFreeShapeAppend();
            } else if (!Doc->ShapeCreating()) {
                FShapeAppending = false;
                Doc->FreeShapes().FreeShapeClearAppendState();
                Doc->Draw();
            }
            break;
        default: return;
    }
    UpdateCanvasCursor();
}

// The tool's own cursor: plain, add or subtract form for the selection kinds.
TCursor TCanvasInputCore::ToolCursor() const
{
    if (Tool.Type == shCrop) return CanvasCursor::Cross;
    if (Tool.Type == shLines) return CanvasCursor::Pencil;
    if (Tool.Type != shSelection) return crDefault;
    TCursor Base;
    switch (Tool.StyleId) {
        case S::PolygonLasso: Base = CanvasCursor::PolygonLasso; break;
        case S::FreeLasso: Base = CanvasCursor::Lasso; break;
        case S::Wand: Base = CanvasCursor::Wand; break;
        case S::NodeLasso: return CanvasCursor::NodeLasso;
        default: Base = CanvasCursor::Cross; break;
    }
    // The mode fixed at the press outranks the keys held now, so releasing a key during the drag
    // does not change the cursor. Subtract is tested first and wins when both bits are set. Each
    // base cursor must be followed directly by its add and subtract forms.
    if (FModifySelection & 2) return Base + 2;
    if (FModifySelection & 1) return Base + 1;
    if (FPointer.Keys.Alt) return Base + 2;
    if (FPointer.Keys.Shift) return Base + 1;
    return Base;
}

const TCanvasHit& TCanvasInputCore::HitTest(TImageDraw& Doc)
{
    // Uses the last pointer position, so a key change can test again without a mouse move.
    FHit = Doc.HitTest(FLastView.X, FLastView.Y, FLast.X, FLast.Y);
    // Remembered so MouseDown can discard a hit that was found in another document.
    FHitDoc = &Doc;
    return FHit;
}

void TCanvasInputCore::UpdateCanvasCursor()
{
    TImageDraw* Doc = FHost.Document();
    if (!Doc || Doc->ControlMode() != cmObject) return;
    // A plain selection keeps the cursor it started with while it is drawn.
    if (Tool.Type == shSelection && Doc->ShapeCreating() && FModifySelection == 0) return;
    TCursor C;
    if (Tool.Type == shRuler) {
        C = HitTest(*Doc).Cursor == CanvasCursor::Move ? CanvasCursor::Move : CanvasCursor::Cross;
    } else if (Tool.Type == shGradientFill) {
        C = CanvasCursor::Cross;
    } else if (Tool.Type == shSelection && Tool.StyleId == S::Move) {
        TImgSelection* Sel = Doc->SelectionExists() ? Doc->SelectionShape() : nullptr;
        if (!Sel)
            C = CanvasCursor::Move;
        else if (FPointer.Keys.Alt)
            C = CanvasCursor::MoveCopy;
        else
            C = (!Sel->SelBitmap() || Sel->SelBitmap()->Empty()) ? CanvasCursor::MoveCut : CanvasCursor::Move;
    } else if (!FPointer.Keys.Alt && FModifySelection == 0 &&
               !(Tool.Type == shSelection && FPointer.Keys.Shift && Tool.StyleId != S::NodeLasso)) {
        C = HitTest(*Doc).Cursor;
    } else {
        // With Alt, a combining selection or Shift on a selection tool, the hit test is skipped
        // and the tool's cursor is used, matching a press that will not grab a shape.
        C = NoDocumentCursor;
    }
    if (C == NoDocumentCursor) C = ToolCursor();
    // Kept as well as shown: PressSpecial reads it to decide whether a press may add a node.
    FCursor = C;
    FHost.SetCanvasCursor(C);
}
