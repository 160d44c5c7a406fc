// ShapeArrange: the commands that arrange the selected objects
// (TShapeArrange, owned by TImageDraw): their order, alignment and moves.
#pragma once

#include <vector>

#include "foundation/HyDataTable.h"

class TImageDraw;

class TShapeArrange {
public:
    explicit TShapeArrange(TImageDraw& Doc) : FDoc(Doc) {}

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

    TImageDraw& FDoc;
};
