// ShapeArrange: the commands that arrange the selected objects
// (TShapeArrange, owned by TImageDraw): their order, alignment and moves.
#pragma once

#include <vector>

#include "foundation/HyDataTable.h"

#include "Component/Raster32/Ras32.h"

// What the arrangement needs of its document.
class TArrangeDocument {
public:
    virtual TDataTable* DT() const = 0;
    virtual TCustomBitmap32* Bitmap() const = 0;
    virtual Integer ObjectSelectedCount() const = 0;
    virtual void SetChanged(bool UndoStateDue) = 0;
    virtual void SetModified(bool Value) = 0;
    // Composes what changed within Visible; the part of the image the view shows.
    virtual TRect DrawChanged(const TRect& Visible) = 0;
    virtual TRect VisibleImageRect() const = 0;
    // The current object's geometry changed.
    virtual void ShapeModified() = 0;

protected:
    ~TArrangeDocument() = default;
};

class TShapeArrange {
public:
    explicit TShapeArrange(TArrangeDocument& Doc) : FDoc(Doc) {}

    // The z-order of the selected objects (with at least two editable ones);
    // a crop frame or selection on top stays on top.
    void BringToFront();
    void BringForward();
    void SendBackward();
    void SendToBack();
    // Mode 0 left, 1 horizontal centre, 2 right, 3 top, 4 vertical centre,
    // 5 bottom: to the image with one selected object, else to their union.
    void AlignShape(Integer Mode);
    // A drag step of every selected object; the caller calls MovePrepare first.
    void MoveShapes(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void MoveShapesOver(Integer DX, Integer DY);
    // Nudges the selected objects (and a crop frame or selection, selected or
    // not) one pixel for the arrow keys 37 to 40.
    void MoveShapeByArrowKey(Integer Key);

private:
    // The selected rows, bottom to top, that z-order commands move, and the
    // row above which they stay (a crop frame or selection keeps the top).
    std::vector<TRow*> ArrangedRows() const;
    Integer TopArrangeIndex() const;

    TArrangeDocument& FDoc;
};
