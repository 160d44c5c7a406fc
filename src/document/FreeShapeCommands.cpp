// TFreeShapeCommands: free-shape and polygon node editing, and appending a
// new stroke to an open end.
#include "document/FreeShapeCommands.h"

#include "document/ImageFreeShape.h"
#include "document/ImagePolygon.h"
#include "document/ObjectRows.h"

using ImageDrawRows::RowShape;

namespace {
// Gives null for a null shape as well as for another type, so one test in the callers covers both.
TImgFreeShape* FreeShapeOf(TImgShape* S) { return dynamic_cast<TImgFreeShape*>(S); }
}  // namespace

bool TFreeShapeCommands::FreeShapeSetControlMode(Integer Mode)
{
    TImgFreeShape* S = FreeShapeOf(FDoc.Shape());
    if (!S || S->ControlMode() == Mode) return false;
    S->SetPointAdding(false);
    if (S->ControlMode() == 1) {
        // Only box editing turns the drawing: the nodes take the turn.
        S->RotateToCurrent();
        // The nodes have just taken the turn, so an angle left standing would turn the drawing
        // twice.
        S->SetAngle(0);
        S->SetChanged2(true);
        S->CalcRect();
        S->CalcCenterPoint();
        S->CalcPointsRatio();
    }
    // Qualified, so the base class's setter runs even where TImgFreeShape overrides it.
    S->TImgShape::SetControlMode(Mode);
    FDoc.SetChanged(true);
    return true;
}

bool TFreeShapeCommands::FreeShapeSetCommonTangent(bool Value)
{
    TImgFreeShape* S = FreeShapeOf(FDoc.Shape());
    if (!S || !S->SetCommonTangent(Value)) return false;
    FDoc.SetChanged(true);
    return true;
}

bool TFreeShapeCommands::FreeShapeHideTangent()
{
    TImgFreeShape* S = FreeShapeOf(FDoc.Shape());
    if (!S || !S->HideTangent()) return false;
    FDoc.SetChanged(true);
    return true;
}

void TFreeShapeCommands::FreeShapeDeleteNode()
{
    TImgFreeShape* S = FreeShapeOf(FDoc.Shape());
    if (!S || S->SelectPointCount() == 0) return;
    S->DeleteSelectPoints();
    FDoc.SetChanged(true);
    if (S->BezierCount() > 0) return;
    TRow Ids;
    // Just this shape goes, not the selection as in PolygonDeleteNode.
    Ids.AddItem(S->Id());
    FDoc.DeleteShapes(Ids);
}

void TFreeShapeCommands::FreeShapeCloseShape()
{
    TImgFreeShape* S = FreeShapeOf(FDoc.Shape());
    if (!S) return;
    S->CloseShape();
    FDoc.SetChanged(true);
}

void TFreeShapeCommands::FreeShapeBreakNode()
{
    TImgFreeShape* S = FreeShapeOf(FDoc.Shape());
    if (!S) return;
    S->BreakNode();
    FDoc.SetChanged(true);
}

bool TFreeShapeCommands::FreeShapeCheckAppendState(bool& bAppending)
{
    const TPoint P = FDoc.Pointer().Moved;
    // Searched from the last row, the one drawn last. One call changes at most one flag, so a
    // pointer going straight from one shape's end to another's takes two calls.
    for (Integer i = FDoc.DT()->ItemCount() - 1; i >= 0; --i) {
        TImgFreeShape* S = FreeShapeOf(RowShape(FDoc.DT()->GetItem(i)));
        if (!S || S->Fixed() || S->Closed()) continue;
        const bool OnFirst = S->PtInFirstPoint(P), OnLast = S->PtInLastPoint(P);
        // Compares with the flag already set, so a pointer resting on a node, or staying away from
        // the ends, reports nothing.
        if (OnFirst != S->AppendFromStartPoint()) {
            S->SetAppendFromStartPoint(OnFirst);
            bAppending = OnFirst;
            return true;
        }
        if (OnLast != S->AppendFromEndPoint()) {
            S->SetAppendFromEndPoint(OnLast);
            bAppending = OnLast;
            return true;
        }
    }
    return false;
}

void TFreeShapeCommands::FreeShapeClearAppendState()
{
    // Reaches fixed and closed shapes too, which FreeShapeCheckAppendState passes over.
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i)
        if (TImgFreeShape* S = FreeShapeOf(RowShape(FDoc.DT()->GetItem(i)))) {
            S->SetAppendFromStartPoint(false);
            S->SetAppendFromEndPoint(false);
        }
}

void TFreeShapeCommands::FreeShapeCreateOver()
{
    TImgFreeShape* New = FreeShapeOf(FDoc.Shape());
    if (!New) return;
    New->CreateOver();
    // The last row is left out, and New is skipped wherever it stands, so a stroke is not appended
    // to itself. The first armed shape in table order takes it.
    for (Integer i = 0; i < FDoc.DT()->ItemCount() - 1; ++i) {
        TImgFreeShape* Armed = FreeShapeOf(RowShape(FDoc.DT()->GetItem(i)));
        if (!Armed || Armed == New || !(Armed->AppendFromStartPoint() || Armed->AppendFromEndPoint())) continue;
        // AppendShape reads New, so the deletion must come after it; the current object was New,
        // so Armed is made current last.
        Armed->AppendShape(*New);
        FDoc.DeleteShapeById(New->Id());
        FDoc.SetCurrentShape(Armed->Id());
        return;
    }
}

void TFreeShapeCommands::PolygonDeleteNode()
{
    auto* Polygon = dynamic_cast<TImgPolygon*>(FDoc.Shape());
    if (!Polygon || Polygon->PointIndex() < 0) return;
    Polygon->DeleteNodePoint();
    // Three nodes are the least that stay a polygon: from 4 one may go, from 3 the deletion takes
    // the object and the rest of the selection.
    if (Polygon->PointsCount() > 2) {
        FDoc.SetChanged(true);
        return;
    }
    // A copy: deleting unselects, which edits the document's own list.
    TRow Ids;
    for (Integer k = 0; k < FDoc.SelectedIds()->ItemCount(); ++k)
        Ids.AddItem(FDoc.SelectedIds()->GetItem(k)->Value());
    FDoc.DeleteShapes(Ids);
}
