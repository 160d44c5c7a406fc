// CanvasCommands: the commands on the raster as a whole (TCanvasCommands,
// owned by TImageDraw): cropping it to the crop frame or the selection,
// deleting either, turning, mirroring and resizing it and its canvas.
#pragma once

#include "Component/Raster32/Ras32.h"
#include "framework/runtime/UITypes.h"

#include "document/base/ImageDrawTypes.h"
#include "foundation/HyDataTable.h"

class TImgShape;
class TImgSelection;

// What the canvas commands need of their document.
class TCanvasCommandsDocument {
public:
    virtual TDataTable* DT() const = 0;
    virtual TCustomBitmap32* Bitmap() const = 0;
    virtual TCustomBitmap32* SrcBmp() const = 0;
    virtual TCustomBitmap32* OriBmp() const = 0;
    virtual TImgShape* Shape() const = 0;
    virtual TImgSelection* SelectionShape() const = 0;
    virtual bool SelectionExists() const = 0;
    virtual bool CropExists() const = 0;
    virtual TColor32 CanvasColor() const = 0;
    virtual bool CanvasTransparent() const = 0;
    virtual void SetChanged(bool UndoStateDue) = 0;
    virtual void SetModified(bool Value) = 0;
    virtual void SetSrcBmpChanged(bool Value) = 0;
    virtual void InitBitmap() = 0;
    virtual bool DeleteShapeById(Integer Id) = 0;
    virtual void ShapesDeleted() = 0;
    virtual void ResetShapeLocation(Integer dx, Integer dy) = 0;
    // The raster's size changed (LargeDrop: a crop dropped most of a large original).
    virtual void ProcessingDone(TProcessingMode Mode, bool LargeDrop) = 0;
    // The current object's geometry changed.
    virtual void ShapeModified() = 0;

protected:
    ~TCanvasCommandsDocument() = default;
};

class TCanvasCommands {
public:
    explicit TCanvasCommands(TCanvasCommandsDocument& Doc) : FDoc(Doc) {}

    // The rectangle Crop cuts to (the crop frame on top, else the selection's
    // bounds) overlaps the raster.
    bool CropEnabled() const;
    // Cuts the raster to that rectangle, shifts every object and guide with
    // it, rebuilds the view bitmaps and reports pmCrop (BoolData: a large
    // original lost more than half its pixels). The crop frame stays.
    void Crop();
    // Delete the crop frame on top (failing that, the selection on top, its
    // lifted pixels first stamped into the raster when IsFlattenSelection);
    // false when nothing of the kind is there.
    bool DeleteCropShape();
    bool DeleteSelectionCropShape(bool IsFlattenSelection);
    // The current object's size (the crop-size presets).
    void ShapeSetSize(Integer W, Integer H);
    // The raster: Mode 0 a quarter turn counter-clockwise, 1 clockwise, else
    // a half turn; Flip: 0 left-right, else top-bottom. Objects stay.
    void Rotate(Integer Mode);
    void Flip(Integer Mode);
    // These three make the raster no larger than the largest picture the
    // program opens (PictureSizeAllowed): a larger one could not be opened
    // again, nor the document file that holds it. A size over it changes
    // nothing and gives false, as a size that does not change does; callers
    // ask first to tell the user why.
    // False when the size does not change (or is not at least 1 x 1).
    bool ResizeImage(Integer W, Integer H);
    // The canvas W x H with the raster centred on it.
    bool ResizeCanvas(Integer W, Integer H);
    // Each side grown (or cut, when negative); never below 1 x 1.
    bool ExtendCanvas(Integer iLeft, Integer iRight, Integer iTop, Integer iBottom);
    // The raster's size after ExtendCanvas with these sides.
    TSize ExtendedSize(Integer iLeft, Integer iRight, Integer iTop, Integer iBottom) const;

private:
    // The rectangle Crop cuts to (raster pixels, clipped).
    TRect CropSourceRect() const;

    TCanvasCommandsDocument& FDoc;
};
