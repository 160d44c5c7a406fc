// DocumentClipboard: the document's clipboard commands (TDocumentClipboard,
// owned by TImageDraw): copying, cutting and pasting objects, selected pixels
// and pictures, and the property template. Objects go through the
// program-wide object clipboard, pixels through the image clipboard and the
// system clipboard (ImageClipboard.h).
#pragma once

#include <memory>

#include "Component/Raster32/Ras32.h"
#include "foundation/HyDataTable.h"

class TImgShape;
class TImgSelection;

// What the clipboard commands need of their document.
class TClipboardDocument {
public:
    virtual TDataTable* DT() const = 0;
    virtual TCustomBitmap32* Bitmap() const = 0;
    virtual TCustomBitmap32* SrcBmp() const = 0;
    virtual TColor32 CanvasColor() const = 0;
    virtual TImgShape* Shape() const = 0;
    virtual Integer ShapeId() const = 0;
    virtual Integer IndexOfShapeId(Integer Id) const = 0;
    virtual TImgSelection* SelectionShape() const = 0;
    virtual void StoreShapeGeometry() = 0;
    virtual void DrawTo(TCustomBitmap32* ABitmap, Integer Mode) = 0;
    virtual bool CreateShapeAuto(const String& S, TCustomBitmap32* ABitmap, Integer OffsetX, Integer OffsetY) = 0;
    virtual bool CreateShapeFromRow(std::unique_ptr<TRow> Row, TCustomBitmap32* ABitmap, Integer OffsetX,
                                    Integer OffsetY) = 0;
    virtual void DeleteShapes() = 0;
    virtual void ShapeSelectStateChanged(bool IsSetAsCurrentShape) = 0;
    virtual void SetChanged(bool UndoStateDue) = 0;

protected:
    ~TClipboardDocument() = default;
};

class TDocumentClipboard {
public:
    explicit TDocumentClipboard(TClipboardDocument& Doc) : FDoc(Doc) {}

    // The selected objects, bottom to top, to the object clipboard (a
    // picture object's row with a copy of its picture); crop frames and
    // selections stay behind. The image clipboard is freed.
    void CopyShape();
    // CopyShape, then the selected objects are deleted.
    void CutShape();
    // The object clipboard has rows, the system clipboard a bitmap, or the
    // image clipboard exists.
    bool GetPasteEnabled() const;
    // Copied objects (no ABmp, not IsFromClipboard), their group's top-left
    // at (X, Y); else one picture object of ABmp, the system clipboard's
    // bitmap (IsFromClipboard, or without an image clipboard) or the image
    // clipboard, at (X, Y) or centred on it (IsCenterXY). A clipboard
    // without a readable bitmap pastes nothing; one over the picture limit
    // raises EPictureSizeRefused, and objects or pictures beyond the
    // document's limits EImageDraw (none of them is added), the document as
    // it was.
    void Paste(Integer X, Integer Y, TCustomBitmap32* ABmp, bool IsFromClipboard, bool IsCenterXY);
    // The selected pixels (the lifted ones when there are, else those under
    // the selection, with every object composed over them when bMerged) to
    // the image clipboard and, over the canvas colour, to the system
    // clipboard; the object clipboard is emptied. The area of the raster
    // they came from, empty for lifted pixels or without a selection on the
    // raster.
    TRect CopySelection(bool bMerged);
    // CopySelection, then the copied raster pixels become transparent white.
    void CutSelection();
    // The selected raster pixels become transparent white.
    void DeleteSelection();
    // The view bitmap to the image clipboard; the object clipboard is emptied.
    void CopyImage();
    // The view bitmap (bMerged) or the raster, over the canvas colour, to
    // the system clipboard.
    void CopyImageToClipboard(bool bMerged);
    // The current picture object's prepared picture over opaque white to the
    // system clipboard.
    void CopySmallToClipboard();
    void CopyText(const String& S);
    // The current object's row becomes the property template (CopyProp),
    // tagged with its kind.
    void CopyProperty();
    // Mode 0 every group, 1 colour and outline, 2 outline width, 3 pen
    // style, 4 fill, 5 opacity, 6 shadow, 7 reflection, 8 gradient: from the
    // template to every selected object.
    void PasteProperty(Integer Mode);
    // A template of the kind of every selected object.
    bool GetPastePropEnabled() const;
    TRow* CopyProp() const { return FCopyProp.get(); }

private:
    TClipboardDocument& FDoc;
    std::unique_ptr<TRow> FCopyProp = std::make_unique<TRow>();
};
