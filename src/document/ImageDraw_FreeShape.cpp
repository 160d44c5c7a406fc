// TImageDraw: the commands of free-shape and polygon node editing and
// appending a new stroke to an open end (the members are declared in
// ImageDraw.h).
#include "document/ImageDraw.h"
#include "document/ImageFreeShape.h"
#include "document/ImagePolygon.h"

namespace {
// Null for a null pointer as well as for another kind of object, so callers need a single test.
TImgFreeShape* FreeShapeOf(TImgShape* S) { return dynamic_cast<TImgFreeShape*>(S); }
}  // namespace

bool TImageDraw::FreeShapeSetControlMode(Integer Mode)
{
    TImgFreeShape* S = FreeShapeOf(FCurrentShape);
    if (!S || S->ControlMode() == Mode) return false;
    S->SetPointAdding(false);
    if (S->ControlMode() == 1) {
        // Only box editing turns the drawing: the nodes take the turn.
        S->RotateToCurrent();
        // The nodes now hold the turn, so an angle left in place would turn them a second time.
        // The rectangle, centre and point ratios are then worked out again from the moved nodes.
        S->SetAngle(0);
        S->SetChanged2(true);
        S->CalcRect();
        S->CalcCenterPoint();
        S->CalcPointsRatio();
    }
    // The qualified name calls the base class's setter directly, bypassing any override in the
    // free shape.
    S->TImgShape::SetControlMode(Mode);
    SetChanged(true);
    return true;
}

bool TImageDraw::FreeShapeSetCommonTangent(bool Value)
{
    TImgFreeShape* S = FreeShapeOf(FCurrentShape);
    if (!S || !S->SetCommonTangent(Value)) return false;
    SetChanged(true);
    return true;
}

bool TImageDraw::FreeShapeHideTangent()
{
    TImgFreeShape* S = FreeShapeOf(FCurrentShape);
    if (!S || !S->HideTangent()) return false;
    SetChanged(true);
    return true;
}

void TImageDraw::FreeShapeDeleteNode()
{
    TImgFreeShape* S = FreeShapeOf(FCurrentShape);
    if (!S || S->SelectPointCount() == 0) return;
    S->DeleteSelectPoints();
    SetChanged(true);
    // With no curve left the object has nothing to draw, so it is deleted whole; S must not be
    // used after that.
    if (S->BezierCount() > 0) return;
    TRow Ids;
    Ids.AddItem(S->Id());
    DeleteShapes(Ids);
}

void TImageDraw::FreeShapeCloseShape()
{
    TImgFreeShape* S = FreeShapeOf(FCurrentShape);
    if (!S) return;
    S->CloseShape();
    SetChanged(true);
}

void TImageDraw::FreeShapeBreakNode()
{
    TImgFreeShape* S = FreeShapeOf(FCurrentShape);
    if (!S) return;
    S->BreakNode();
    SetChanged(true);
}

// Reports a change of the hover state, not the state itself: true only when an end's flag flips,
// with bAppending telling whether it was set or cleared. On false bAppending keeps the caller's
// value. Higher rows are asked first.
bool TImageDraw::FreeShapeCheckAppendState(bool& bAppending)
{
    const TPoint P = FPointer.Moved;
    for (Integer i = FDT->ItemCount() - 1; i >= 0; --i) {
        TImgFreeShape* S = FreeShapeOf(RowShape(FDT->GetItem(i)));
        if (!S || S->Fixed() || S->Closed()) continue;
        const bool OnFirst = S->PtInFirstPoint(P), OnLast = S->PtInLastPoint(P);
        // One flip is handled per call. If the pointer jumps from the first point to the last,
        // this call clears the start flag and gives bAppending false; the next call sets the end
        // flag and gives true.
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

void TImageDraw::FreeShapeClearAppendState()
{
    for (Integer i = 0; i < FDT->ItemCount(); ++i)
        if (TImgFreeShape* S = FreeShapeOf(RowShape(FDT->GetItem(i)))) {
            // Closed and fixed shapes are cleared too, although FreeShapeCheckAppendState skips
            // them, so a flag set before a shape was closed does not linger.
            S->SetAppendFromStartPoint(false);
            S->SetAppendFromEndPoint(false);
        }
}

void TImageDraw::FreeShapeCreateOver()
{
    TImgFreeShape* New = FreeShapeOf(FCurrentShape);
    if (!New) return;
    New->CreateOver();
    // The search leaves out the last row and takes the first shape with a flagged end; without one
    // the new stroke stays an object of its own.
    for (Integer i = 0; i < FDT->ItemCount() - 1; ++i) {
        TImgFreeShape* Armed = FreeShapeOf(RowShape(FDT->GetItem(i)));
        if (!Armed || Armed == New || !(Armed->AppendFromStartPoint() || Armed->AppendFromEndPoint())) continue;
        // The stroke is joined before its own object is deleted, since AppendShape reads from it.
        // Deleting the current object also resets the current shape, so the joined one is made
        // current last.
        Armed->AppendShape(*New);
        DeleteShapeById(New->Id());
        SetCurrentShape(Armed->Id());
        return;
    }
}

void TImageDraw::PolygonDeleteNode()
{
    auto* Polygon = dynamic_cast<TImgPolygon*>(FCurrentShape);
    if (!Polygon || Polygon->PointIndex() < 0) return;
    Polygon->DeleteNodePoint();
    // Three points are the least a polygon keeps: a square losing one stays as a triangle, while a
    // triangle losing one is deleted.
    if (Polygon->PointsCount() > 2) {
        SetChanged(true);
        return;
    }
    // A copy: deleting unselects, which edits the document's own list.
    TRow Ids;
    for (Integer k = 0; k < FSelectedIds->ItemCount(); ++k)
        Ids.AddItem(FSelectedIds->GetItem(k)->Value());
    DeleteShapes(Ids);
}
