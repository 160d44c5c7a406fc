// TShapeArrange: the z-order, alignment and moves of the selected objects.
#include "document/ShapeArrange.h"

#include <algorithm>

#include "document/ImgShape.h"
#include "document/ObjectCounts.h"
#include "document/ObjectRows.h"

using ImageDrawRows::RowShape;

namespace {
constexpr Integer VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;

// A fixed or selected object at the end of the table that a step forward
// (or backward) would move towards: it and those beyond it stay.
bool HeldInPlace(const TImgShape* Shape) { return Shape && (Shape->Fixed() || Shape->Selected()); }

Integer IndexOfRow(const TDataTable& Table, const TRow* Row)
{
    for (Integer i = 0; i < Table.ItemCount(); ++i)
        if (Table.GetItem(i) == Row) return i;
    return -1;
}
}  // namespace

Integer TShapeArrange::TopArrangeIndex() const
{
    Integer Top = FDoc.DT()->ItemCount() - 1;
    if (Top >= 0) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(Top));
        if (Shape && IsFrameKind(Shape->ShapeType())) --Top;
    }
    return Top;
}

std::vector<TRow*> TShapeArrange::ArrangedRows() const
{
    std::vector<TRow*> Rows;
    for (Integer i = 0; i <= TopArrangeIndex(); ++i) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(i));
        if (Shape && Shape->Selected() && !IsFrameKind(Shape->ShapeType())) Rows.push_back(FDoc.DT()->GetItem(i));
    }
    return Rows;
}

void TShapeArrange::BringToFront()
{
    if (ShapeEditableCount(*FDoc.DT()) < 2) return;
    // Bottom to top, each to the top: they keep their order above the others.
    for (TRow* Row : ArrangedRows()) FDoc.DT()->MoveItem(IndexOfRow(*FDoc.DT(), Row), TopArrangeIndex());
    FDoc.SetChanged(true);
}

void TShapeArrange::SendToBack()
{
    if (ShapeEditableCount(*FDoc.DT()) < 2) return;
    std::vector<TRow*> Rows = ArrangedRows();
    for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) FDoc.DT()->MoveItem(IndexOfRow(*FDoc.DT(), *It), 0);
    FDoc.SetChanged(true);
}

void TShapeArrange::BringForward()
{
    if (ShapeEditableCount(*FDoc.DT()) < 2) return;
    // The run at the top cannot climb; below it each selected row climbs one
    // place, so that adjacent selected rows climb together.
    Integer i = TopArrangeIndex();
    while (i >= 0 && HeldInPlace(RowShape(FDoc.DT()->GetItem(i)))) --i;
    for (; i >= 0; --i) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(i));
        if (!Shape || !Shape->Selected()) continue;
        FDoc.DT()->MoveItem(i, i + 1);
        FDoc.SetChanged(true);
    }
}

void TShapeArrange::SendBackward()
{
    if (ShapeEditableCount(*FDoc.DT()) < 2) return;
    const Integer Top = TopArrangeIndex();
    Integer i = 0;
    while (i <= Top && HeldInPlace(RowShape(FDoc.DT()->GetItem(i)))) ++i;
    for (; i <= Top; ++i) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(i));
        if (!Shape || !Shape->Selected()) continue;
        FDoc.DT()->MoveItem(i, i - 1);
        FDoc.SetChanged(true);
    }
}

void TShapeArrange::AlignShape(Integer Mode)
{
    std::vector<TImgShape*> Shapes;
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(i));
        if (Shape && Shape->Selected()) Shapes.push_back(Shape);
    }
    if (Shapes.empty()) return;
    TRect R{0, 0, FDoc.Bitmap()->Width(), FDoc.Bitmap()->Height()};
    if (Shapes.size() > 1) {
        R = Shapes.front()->SRect();
        for (TImgShape* Shape : Shapes) {
            const TRect& S = Shape->SRect();
            R = TRect{Min(R.Left, S.Left), Min(R.Top, S.Top), Max(R.Right, S.Right), Max(R.Bottom, S.Bottom)};
        }
    }
    for (TImgShape* Shape : Shapes) {
        // The unturned rectangle, so that a turned object aligns as drawn unturned.
        const TRect& S = Shape->SRect();
        switch (Mode) {
        case 0: Shape->OffsetShape(R.Left - S.Left, 0); break;
        case 1: Shape->OffsetShape(R.Left + (R.Right - R.Left) / 2 - (S.Right - S.Left) / 2 - S.Left, 0); break;
        case 2: Shape->OffsetShape(R.Right - S.Right, 0); break;
        case 3: Shape->OffsetShape(0, R.Top - S.Top); break;
        case 4: Shape->OffsetShape(0, R.Top + (R.Bottom - R.Top) / 2 - (S.Bottom - S.Top) / 2 - S.Top); break;
        case 5: Shape->OffsetShape(0, R.Bottom - S.Bottom); break;
        default: break;
        }
    }
    FDoc.SetChanged(true);
}

void TShapeArrange::MoveShapes(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    for (Integer i = FDoc.DT()->ItemCount() - 1; i >= 0; --i) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(i));
        if (Shape && Shape->Selected()) Shape->MoveShape(X1, Y1, X2, Y2);
    }
    FDoc.SetModified(true);
    // A drag step: only what changed within the view is composed again (on
    // a large picture a whole composition takes longer than a mouse step).
    FDoc.DrawChanged(FDoc.VisibleImageRect());
    FDoc.SetChanged(true);
}

void TShapeArrange::MoveShapesOver(Integer DX, Integer DY)
{
    for (Integer i = FDoc.DT()->ItemCount() - 1; i >= 0; --i) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(i));
        if (Shape && Shape->Selected()) Shape->MoveShapeOver(DX, DY);
    }
}

void TShapeArrange::MoveShapeByArrowKey(Integer Key)
{
    Integer dx = 0, dy = 0;
    switch (Key) {
    case VkLeft: dx = -1; break;
    case VkUp: dy = -1; break;
    case VkRight: dx = 1; break;
    case VkDown: dy = 1; break;
    default: return;
    }
    for (Integer i = FDoc.DT()->ItemCount() - 1; i >= 0; --i) {
        TImgShape* Shape = RowShape(FDoc.DT()->GetItem(i));
        // A crop frame or selection moves whether selected or not.
        if (!Shape || !(Shape->Selected() || IsFrameKind(Shape->ShapeType()))) continue;
        Shape->OffsetShape(dx, dy);
        Shape->MoveShapeOver(dx, dy);
        FDoc.SetChanged(true);
    }
    if (FDoc.ObjectSelectedCount() == 1) FDoc.ShapeModified();
}
