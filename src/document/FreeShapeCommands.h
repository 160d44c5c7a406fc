// FreeShapeCommands: the commands of free-shape and polygon node editing and
// of appending a new stroke to an open end (TFreeShapeCommands, owned by
// TImageDraw).
#pragma once

#include "framework/runtime/UITypes.h"

#include "document/CanvasPointer.h"
#include "foundation/HyDataTable.h"

class TImgShape;

// What the node commands need of their document.
class TFreeShapeDocument {
public:
    virtual TDataTable* DT() const = 0;
    virtual TImgShape* Shape() const = 0;
    virtual TRow* SelectedIds() const = 0;
    virtual void SetCurrentShape(Integer Id) = 0;
    virtual void SetChanged(bool UndoStateDue) = 0;
    virtual bool DeleteShapeById(Integer Id) = 0;
    virtual void DeleteShapes(const TRow& Ids) = 0;
    // The pointer as the canvas input last reported it.
    virtual const TCanvasPointer& Pointer() const = 0;

protected:
    ~TFreeShapeDocument() = default;
};

class TFreeShapeCommands {
public:
    explicit TFreeShapeCommands(TFreeShapeDocument& Doc) : FDoc(Doc) {}

    // Commands on the current object, which must be a free shape; each marks
    // the document changed when it changes something. The control mode (1
    // box, 2 nodes, 4 skew; leaving 1 turns the nodes by the angle, which
    // becomes 0); false when it is the mode already.
    bool FreeShapeSetControlMode(Integer Mode);
    // The selected nodes smooth (true) or corners; true when any changed.
    bool FreeShapeSetCommonTangent(bool Value);
    // The selected nodes' handles collapse onto them; true when any moved.
    bool FreeShapeHideTangent();
    // The selected nodes go; a shape left without a segment is deleted.
    void FreeShapeDeleteNode();
    void FreeShapeCloseShape();
    // The current polygon's selected node goes (nothing when none is); a
    // polygon left with 2 nodes or fewer is deleted with the other selected
    // objects.
    void PolygonDeleteNode();
    void FreeShapeBreakNode();
    // The open free shape whose first or last node lies under the pointer's
    // Moved point is armed to take the next stroke drawn from there, and one the
    // pointer left is disarmed; bAppending follows. True when one changed.
    bool FreeShapeCheckAppendState(bool& bAppending);
    void FreeShapeClearAppendState();
    // The end of drawing the current free shape: its path finished, and
    // appended to a shape armed for it (which becomes current, the new object
    // deleted).
    void FreeShapeCreateOver();

private:
    TFreeShapeDocument& FDoc;
};
