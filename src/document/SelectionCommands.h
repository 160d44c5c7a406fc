// SelectionCommands: the commands on a document's pixel selection
// (TSelectionCommands, owned by TImageDraw): select the whole raster or
// invert, saved selections, the work bitmaps of the lifted pixels, burning
// them in, and the end of drawing a new selection.
#pragma once

#include "Component/Raster32/Ras32.h"
#include "document/base/ImageDrawTypes.h"
#include "foundation/HyDataTable.h"

class TImgSelection;
class TImgShape;
struct TNewObjectSettings;

// What the selection commands need of their document.
class TSelectionDocument {
public:
    virtual TDataTable* DT() const = 0;
    // The saved selections.
    virtual TDataTable* SelectionDT() const = 0;
    virtual TCustomBitmap32* SrcBmp() const = 0;
    virtual void SetSrcBmpChanged(bool Value) = 0;
    // The selection object, null without one.
    virtual TImgSelection* SelectionShape() const = 0;
    virtual bool SelectionExists() const = 0;
    // The current object.
    virtual TImgShape* Shape() const = 0;
    virtual void SetCurrentShape(Integer Id) = 0;
    // A new object of AType becomes current, being created.
    virtual void CreateShape(TShapeType AType) = 0;
    virtual void SetShapeCreating(bool Value) = 0;
    virtual bool DeleteShapeById(Integer Id) = 0;
    virtual void DeleteShapes(const TRow& Ids) = 0;
    // What new objects take; new selections' smoothing is read and written.
    virtual TNewObjectSettings& NewObjects() = 0;
    virtual void SetMsgString(const String& Value) = 0;
    virtual void SetChanged(bool UndoStateDue) = 0;
    virtual void SetModified(bool Value) = 0;
    // Reported to the document's owner (OnShapeSelected, OnShapeModified).
    virtual void ShapeSelected() = 0;
    virtual void ShapeModified() = 0;

protected:
    ~TSelectionDocument() = default;
};

class TSelectionCommands {
public:
    explicit TSelectionCommands(TSelectionDocument& Doc) : FDoc(Doc) {}

    // The whole raster (bAll) or the inverse of the selection; a selection
    // inverted to nothing is deleted, and without one both select the whole
    // raster. New selections' smoothing (the document's NewObjects) applies.
    void SelectImage(bool bAll);
    // Saves the selection's region under sName (a row of SelectionDT,
    // replaced when the name is there in any case). A new name beyond
    // MaxSavedSelections raises EImageDraw, naming the limit, and keeps nothing.
    void SaveSelection(const String& sName);
    // A new selection from the row named sName. False, with no selection
    // made, when there is no such row or its region text is damaged. The
    // row's smoothing becomes new selections'.
    bool LoadSelection(const String& sName);
    // Fills the selection's work bitmaps Z and F; DestRect is the raster
    // area they cover.
    void MakeBitmapOfSelection(TRect& DestRect);
    // Burns the lifted pixels of the first selection object into the raster.
    void FlattenSelection();
    // The current object's width times height.
    Integer SelectionSize() const;
    // The end of drawing a new selection (the current object): merged into
    // the selection below, or its region built; false when it enclosed
    // nothing and was dropped.
    bool FinishNewSelectionShape();

private:
    // A new selection object made current on top of the table, replacing
    // the one there (its lifted pixels put down first).
    TImgSelection* NewSelectionShape();
    void RemoveSelectionObject(TImgSelection* S);
    // A new selection ends its creation selected, its rectangle its region's box.
    void FinishNewSelection(TImgSelection* S);
    TSelectionDocument& FDoc;
};
