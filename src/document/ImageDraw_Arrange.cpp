// TImageDraw: deleting and shifting objects, and the commands on the current
// picture object (the members are declared in ImageDraw.h).
#include "document/ImageDraw.h"
#include "document/ObjectRows.h"

#include <algorithm>

#include "document/ImageSmall.h"
#include "filters/HyRas32Filters.h"

using namespace ImageDrawRows;

// ---------------------------------------------------------------------------
// Deleting

void TImageDraw::ShapesDeleted()
{
    SetChanged(true);
    ShapeSelectStateChanged(true);
}

// Takes out one row and tells nobody, so that a caller deleting several can report once through
// ShapesDeleted. False means a negative or unknown id, with nothing touched.
bool TImageDraw::DeleteShapeById(Integer Id)
{
    if (Id < 0) return false;
    const Integer Index = IndexOfShapeId(Id);
    if (Index < 0) return false;
    if (TImgShape* Shape = RowShape(FDT->GetItem(Index))) {
        Shape->UnSelect();
        // The current object is dropped while its row still exists, so FCurrentShape is not left
        // pointing at an object whose row is gone.
        if (Shape == FCurrentShape) SetCurrentShape(-1);
    } else if (Id == FShapeId) {
        // A row without an object offers no pointer to compare, so the id decides.
        SetCurrentShape(-1);
    }
    FSelectedIds->RemoveItemByValue(Id);
    FDT->RemoveItemByIndex(Index);
    return true;
}

void TImageDraw::DeleteShapes(const TRow& Ids)
{
    bool Deleted = false;
    // The call stands left of ||, or the first success would short-circuit the remaining
    // deletions.
    for (Integer k = 0; k < Ids.ItemCount(); ++k) Deleted = DeleteShapeById(Ids.GetItem(k)->Value()) || Deleted;
    if (Deleted) ShapesDeleted();
}

void TImageDraw::DeleteShapes()
{
    // Ids are gathered first because deleting removes rows from the table this loop walks.
    TRow Ids;
    for (Integer i = FDT->ItemCount() - 1; i >= 0; --i) {
        TImgShape* Shape = RowShape(FDT->GetItem(i));
        if (Shape && Shape->Selected()) Ids.AddItem(Shape->Id());
    }
    DeleteShapes(Ids);
}

// ---------------------------------------------------------------------------
// Shifting and naming

void TImageDraw::ResetShapeLocation(Integer dx, Integer dy)
{
    // A zero shift leaves the document unmarked; a caller with other changes marks it itself, as
    // Crop does.
    if (dx == 0 && dy == 0) return;
    for (Integer i = FDT->ItemCount() - 1; i >= 0; --i)
        if (TImgShape* Shape = RowShape(FDT->GetItem(i))) Shape->OffsetShape(dx, dy);
    FGuides->Offset(dx, dy);
    SetChanged(true);
}

Integer TImageDraw::GetShapeIdByName(const String& ShapeName) const
{
    for (Integer i = 0; i < FDT->ItemCount(); ++i) {
        TRow* Row = FDT->GetItem(i);
        // Rows too short to hold a name are passed over; among equal names the lowest row wins.
        if (Row->ItemCount() > ObjCol::Name && Row->GetItem(ObjCol::Name)->Text() == ShapeName) return IdOf(*Row);
    }
    return -1;
}

void TImageDraw::SetPencilEditable(bool Value)
{
    FNewObjects.PencilEditable = Value;
    for (Integer i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* Shape = RowShape(FDT->GetItem(i));
        if (Shape && Shape->ShapeType() == shLines) Shape->SetFixed(!Value);
    }
}
