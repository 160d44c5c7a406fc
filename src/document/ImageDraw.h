// ImageDraw: the document of one open image (TImageDraw), which owns its
// drawn objects (TImgShape, document/ImgShape.h) and is the owner they see.
// Portable: the document reaches its image view through TImageDrawView and
// the platform's picture decoder through ImageDrawHooks, both supplied by
// win/ImageDraw_Win (and by the tests).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_Layers.h"
#include "document/CanvasCommands.h"
#include "document/CanvasOverlay.h"
#include "document/CanvasPointer.h"
#include "document/DocumentClipboard.h"
#include "document/DocumentFile.h"
#include "document/DrawCache.h"
#include "document/FreeShapeCommands.h"
#include "document/GuidesAndRuler.h"
#include "document/ImageDrawHooks.h"
#include "document/ImageDrawView.h"
#include "document/ImageEffectBrush.h"
#include "document/ImageEffectRun.h"
#include "document/ImageFill.h"
#include "document/ImageFrameRun.h"
#include "document/ImagePaint.h"
#include "document/ImageUndo.h"
#include "document/ImgShape.h"
#include "document/NewObjectSettings.h"
#include "document/ObjectCounts.h"
#include "document/ObjectRows.h"
#include "document/OriginalThumbnail.h"
#include "document/SelectionCommands.h"
#include "document/ShapeArrange.h"
#include "document/WatermarkLayer.h"
#include "document/base/ImageDrawTypes.h"
#include "document/base/ViDuza.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "framework/runtime/UITypes.h"

class TImageDraw;
class TImgSelection;
class TImgSmall;
class TImgWarping;


// An image file its opener has already read and decoded, handed to the
// document whole: the bytes become the kept original file and the picture the
// working raster, so that neither is read or copied again.
struct TOpenedPicture {
    std::unique_ptr<TMemoryStream> Bytes;
    std::unique_ptr<TCustomBitmap32> Picture;
};

// What a document is built from, in the order the document looks: a
// document stream, an image file (with the document file beside it when there
// is one), a clipboard picture, else a blank canvas. The caller keeps what the
// pointers point to; Opened is taken over.
struct TImageDrawOptions {
    TStream* Stream = nullptr;
    String ImageFile{};
    // The image file's picture as its opener decoded it (copied), or null.
    TCustomBitmap32* Decoded = nullptr;
    // The image file as its opener read it: bytes and picture taken over (a
    // part left empty is read or decoded by the document).
    TOpenedPicture Opened{};
    // A clipboard or screen picture (copied), used when FromClipboard.
    TCustomBitmap32* ClipboardPicture = nullptr;
    bool FromClipboard = false;
    // A blank canvas: W x H tiled with CanvasPattern, else transparent white
    // when Transparent, else Color.
    Integer Width = 0, Height = 0;
    TColor Color = 0;
    TCustomBitmap32* CanvasPattern = nullptr;
    bool Transparent = false;
    // The raster's bits per pixel; -1: from the file information read.
    Integer BitsPerPixel = 24;
    // The watermark settings row (null: none).
    TRow* WatermarkRow = nullptr;
    Integer LanguageIndex = 0;
    // A whole composition leaves out the objects it finds wholly covered
    // (off: every object painted, a composition to compare with).
    bool SkipCoveredObjects = true;
    // The pools composition keeps pictures of objects and effects in (null:
    // the program's, shared with every other document). A given one
    // outlives the document.
    TKeptPictures* KeptPictures = nullptr;
};

using TShapeSelectedEvent = TEvent<TImageDraw* /*Sender*/>;
using TShapeModifiedEvent = TEvent<TImageDraw* /*Sender*/>;
using TShapeStateChangedEvent = TEvent<TImageDraw* /*Sender*/>;
using TGodoEvent = TEvent<TImageDraw* /*Sender*/, const String& /*StateName*/>;
using TProcessingDoneEvent = TEvent<TImageDraw* /*Sender*/, TProcessingMode, bool /*BoolData*/>;
using TRulerChangedEvent = TEvent<TImageDraw* /*Sender*/, Integer, Integer, Integer, Integer>;

// What a document reports to its owner, who fills in the events it wants
// (Doc->Events().OnChanged = ...); each may be empty.
struct TImageDrawEvents {
    // The set of selected objects changed.
    TShapeSelectedEvent OnShapeSelected;
    // The current object or the lone selection changed.
    TShapeModifiedEvent OnShapeModified;
    // The original image was replaced by the raster.
    TNotifyEvent OnOriBmpChanged;
    // An undo state is about to be restored.
    TGodoEvent OnGodoStart;
    // A run changed the raster's size.
    TProcessingDoneEvent OnProcessingDone;
    // An object changed its state (a node added, a mode switched).
    TShapeStateChangedEvent OnShapeStateChanged;
    TNotifyEvent OnTimeStringChanged;
    TRulerChangedEvent OnRulerChanged;
    // The document was marked changed or saved.
    TNotifyEvent OnChanged;
    TNotifyEvent OnCountChanged;
};


// ---------------------------------------------------------------------------
// The document

class TImageDraw : public TPersistent, public TShapeOwner, public TPaintSurface, public TEffectBrushDocument,
                   public TUndoDocument, public TEffectRunDocument, public TFrameRunDocument,
                   public TCanvasCommandsDocument, public TCanvasOverlayDocument, public TClipboardDocument,
                   public TFileDocument, public TFreeShapeDocument, public TFillDocument, public TArrangeDocument,
                   public TSelectionDocument {
public:
    // Builds the document from Options (see TImageDrawOptions), on AOwner's
    // view. An image file with no decoded picture given is read once: its
    // bytes are decoded in memory (ImageDrawHooks.DecodePicture) and kept as
    // the original; a file that does not decode raises EImageDraw. With a
    // document file beside it the image file is not read at all. An image
    // file's picture with transparent pixels opens on a transparent canvas
    // whatever Options.Transparent says.
    TImageDraw(TImageDrawView* AOwner, TImageDrawOptions Options);
    ~TImageDraw() override;
    String ClassName() const override { return u"TImageDraw"; }

    // Marks the document changed (Changed: it differs from its saved files)
    // and, when UndoStateDue, marks that an undo state is due (Modified),
    // which the caller's SaveUndo then takes; saves no state itself.
    void SetChanged(bool UndoStateDue) override;
    void ShapeStateChanged() override;
    TImgShape* GetShapeByName(const String& ShapeName) const;
    // What the document reports to its owner.
    TImageDrawEvents& Events() { return FEvents; }
    void SetSrcBmpChanged(bool Value) override { FSrcBmpChanged = Value; }
    Integer IndexOfShapeId(Integer Id) const override;
    void SetCurrentShape(Integer Id) override;

    // Sizes the view bitmap to the raster, reads the canvas settings and
    // renders the watermark layer.
    void InitBitmap() override;
    // The watermark layer (document/WatermarkLayer.h), drawn by InitBitmap only.
    TWatermarkLayer& Watermark() const { return *FWatermark; }

    // Composition. Draw: the view bitmap from the raster (dimmed outside a
    // crop frame of style 0), the watermark layer and every visible object
    // in table order, each over its shadow's reflection, reflection and
    // shadow; an object being created or adjusted is drawn without effects
    // and keeps its change flags. Then the control layer repaints.
    void Draw() override;
    // Composes only what changed since the last composition, with the pixels
    // Draw gives: the union of every changed object's area before and after
    // (its effects included), of objects that appeared, went or changed
    // places in the order, limited to Visible (image pixels; an empty
    // rectangle: the whole view bitmap). What changed outside Visible is
    // composed by a later call whose Visible reaches it. An object says it
    // changed by Changed2 or Rotated2, by being created or adjusted, or by
    // moving; the raster, the watermark and the crop frame are composed by
    // Draw, which this falls back to when they changed since, when an object
    // names no picture area (PictureBounds), or before any Draw. Returns the
    // area composed.
    TRect DrawChanged(const TRect& Visible) override;
    // The part of the image the view shows now (image pixels).
    TRect VisibleImageRect() const override;
    // The objects alone into ABitmap: Mode 0 all, 1 only pictures, 2 all but
    // pictures; never hidden, crop or selection objects.
    void DrawTo(TCustomBitmap32* ABitmap, Integer Mode) override;
    // Burns every object (bAll) or the selected ones into the raster and
    // deletes them.
    void Flatten(bool bAll);
    // Deletes the objects with the ids in Ids (their rows and the objects),
    // in list order; when any went, the change and selection are reported.
    void DeleteShapes(const TRow& Ids) override;
    bool SrcBmpChanged() const override { return FSrcBmpChanged; }

    // ---- Undo and redo (document/ImageUndo.h: TUndoHistory) ----
    TUndoHistory& UndoHistory() const override { return *FUndo; }
    // The first undo state of the document just built: it lends the
    // original when the building copied the raster to it.
    void SaveFirstUndoState();
    void ReplaceSrcBmp(std::unique_ptr<TCustomBitmap32> Value) override { FSrcBmp = std::move(Value); }
    TShapeOwner& ShapeOwner() override { return *this; }
    void UndoStateRestoring(const String& StateName) override
    {
        if (FEvents.OnGodoStart) FEvents.OnGodoStart(this, StateName);
    }
    // Takes the undo state due (UndoHistory().SaveUndo()).
    void SaveUndo() { FUndo->SaveUndo(); }
    // Set by the effect brush while it draws: its states are named "EffectDraw".
    bool EffectDrawing() const override { return FEffectBrush->EffectDrawing(); }

    // ---- Effect runs (document/ImageEffectRun.h: TEffectRun) ----
    TEffectRun& EffectRun() const { return *FEffectRun; }
    // The pristine copy of the open effect or frame run, else the effect
    // brush's source; null outside them.
    TCustomBitmap32* SrcBmp_T() const
    {
        if (TCustomBitmap32* P = FEffectRun->Pristine()) return P;
        if (TCustomBitmap32* P = FFrameRun->Pristine()) return P;
        return FEffectBrush->Source();
    }
    // The image as first loaded back into the raster; false, changing
    // nothing, when there is none (ImageRestoreEnabled).
    bool ImageRestore();
    bool ImageRestoreEnabled() const { return FOriBmp && !FOriBmp->Empty(); }
    // A run's change of the raster's size, reported through OnProcessingDone.
    void ProcessingDone(TProcessingMode Mode) override { ProcessingDone(Mode, false); }
    void ProcessingDone(TProcessingMode Mode, bool LargeDrop) override
    {
        if (FEvents.OnProcessingDone) FEvents.OnProcessingDone(this, Mode, LargeDrop);
    }
    // Reported through OnShapeModified and OnShapeSelected.
    void ShapeModified() override
    {
        if (FEvents.OnShapeModified) FEvents.OnShapeModified(this);
    }
    void ShapeSelected() override
    {
        if (FEvents.OnShapeSelected) FEvents.OnShapeSelected(this);
    }

    // ---- Effect brush (document/ImageEffectBrush.h: TEffectBrush) ----
    TEffectBrush& EffectBrush() const override { return *FEffectBrush; }

    // ---- Frames (document/ImageFrameRun.h: TFrameRun) ----
    TFrameRun& FrameRun() const { return *FFrameRun; }

    // ---- Fill, wand and gradient (document/ImageFill.h: TFillTools) ----
    TFillTools& FillTools() const { return *FFillTools; }

    // ---- The control layer (document/CanvasOverlay.h: TCanvasOverlay) ----
    TCanvasOverlay& Overlay() const { return *FOverlay; }

    // ---- Clipboard and property transfer (document/DocumentClipboard.h: TDocumentClipboard) ----
    TDocumentClipboard& Clipboard() const { return *FClipboard; }

    // ---- The document file and stream (document/DocumentFile.h: TDocumentFile) ----
    TDocumentFile& File() const { return *FFile; }

    // ---- Z-order, alignment and moves of the selected objects
    // (document/ShapeArrange.h: TShapeArrange) ----
    TShapeArrange& Arrange() const { return *FArrange; }

    // ---- Free-shape and polygon node commands (document/FreeShapeCommands.h) ----
    TFreeShapeCommands& FreeShapes() const { return *FFreeShapes; }

    // ---- Cropping, turning and resizing the raster (document/CanvasCommands.h) ----
    TCanvasCommands& Canvas() const { return *FCanvas; }

    // ---- The original image's thumbnail (document/OriginalThumbnail.h) ----
    TOriginalThumbnail& Thumbnail() const { return *FThumbnail; }


    // ---- Deleting objects and the current picture object (ImageDraw_Arrange.cpp) ----
    // Removes one object; false for an id not in the table.
    bool DeleteShapeById(Integer Id) override;
    // Every selected object, from the top row down.
    void DeleteShapes() override;
    // What follows deleting objects: the change and the selection reported.
    void ShapesDeleted() override;
    // Shifts every object and guide.
    void ResetShapeLocation(Integer dx, Integer dy) override;
    // The id of the lowest object named ShapeName, else -1.
    Integer GetShapeIdByName(const String& ShapeName) const;
    // Polylines are editable (else fixed); new ones take it too
    // (NewObjects().PencilEditable).
    void SetPencilEditable(bool Value);

    // The raster becomes the original image.
    void SrcBmpToOriBmp();

    // ---- Paint tools (document/ImagePaint.h: TPaintTools) ----
    TPaintTools& PaintTools() const override { return *FPaintTools; }
    // The stroke layer of brush and stamp, the effect brush's unfiltered
    // copy; null outside their strokes and runs.
    TCustomBitmap32* SrcBmp_T2() const
    {
        return FPaintTools->StrokeLayer() ? FPaintTools->StrokeLayer() : FEffectBrush->Unfiltered();
    }

    TEffectMode EffectMode() const override { return FEffectMode; }
    void SetEffectMode(TEffectMode Value) override { FEffectMode = Value; }

    // ---- The selection commands (document/SelectionCommands.h: TSelectionCommands) ----
    TSelectionCommands& Selection() const { return *FSelection; }
    // The selection object: the current object when it is one, else the
    // top row's; null without a selection.
    TImgSelection* SelectionShape() const override;


    // ---- Objects: creation, rows, selection and mouse editing (ImageDraw_Shapes.cpp) ----
    // Coordinates with the suffix A are view pixels; all others image pixels.
    //
    // Starts drawing a new object of AType, which must be a kind with an
    // object class (else EImageDraw, and nothing changes): its row is a copy
    // of the kind's default row of PropDT, with the presets of its effect
    // modes copied in, cell 0 the next id (table property 1, then counted
    // up). It becomes current and ShapeCreating is set; no event fires. An
    // object beyond the document's limit is refused (CheckRoomForObjects,
    // document/DocumentFile.h; document/ObjectCounts.h counts the objects
    // each way); a selection or crop frame is no object.
    void CreateShape(TShapeType AType) override;
    // Appends a finished object from a row given as text (pasting): the next
    // id, ABitmap as the picture of a picture object, moved by the offset and
    // then pulled back 20 pixels inside the view bitmap when it starts beyond
    // it; selected unless fixed. True when the row's kind made an object.
    bool CreateShapeAuto(const String& S, TCustomBitmap32* ABitmap, Integer OffsetX, Integer OffsetY) override;
    // The same for a row given cell by cell (a cell holding a comma
    // stays one cell).
    bool CreateShapeFromRow(std::unique_ptr<TRow> Row, TCustomBitmap32* ABitmap, Integer OffsetX,
                            Integer OffsetY) override;
    // Rebuilds the object of row Index (every row when -1) from its cells. A
    // row whose kind has no object class keeps its cells and gets no object.
    void CreateShapeObjects(Integer Index) override;
    // Writes every object's state back into its row.
    void StoreShapeGeometry() override;
    // Ends drawing the new object: kept and selected, or (bInvalid) removed.
    void CreateShapeOver(bool bInvalid);
    // Ends a handle drag of the current object.
    void AdjustShapeOver();
    // The topmost object (not fixed) with a handle at (XA, YA), else with its
    // body at (X, Y), becomes current; false (none current) when there is none.
    bool LocateShape(Integer XA, Integer YA, Integer X, Integer Y);
    // A click on object ShapeId: selOne selects it alone, selOneInvert
    // toggles it, selMulti adds it; each Click starts its move or handle drag.
    void ClickShape(TSelectMode SelectMode, Integer ShapeId);
    // selNone, selAll, or selSame (the objects of ShapeId's kind).
    void SelectShape(TSelectMode SelectMode, Integer ShapeId);
    // Reports a changed set of selected ids (OnShapeSelected, or
    // OnShapeModified for a lone selection object); nothing when unchanged.
    void ShapeSelectStateChanged(bool IsSetAsCurrentShape) override;
    bool IsSelected(Integer ShapeId) const;
    // Every selected object records where a move starts.
    void MovePrepare();
    // One mouse step of drawing (ShapeCreating), resizing or turning the
    // current object; (X1, Y1) is the press point.
    void DrawShape(Integer X1, Integer Y1, Integer X2, Integer Y2);
    // One mouse step of moving the current object, its edges or middle
    // pulled onto guides within reach.
    void MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2);
    // What lies under the point and the cursor it shows: a polygon's or free
    // shape's outline while nodes are added, the ruler, a guide (unless
    // locked), a canvas handle, an object's handle (one object selected) or
    // body; Cursor NoDocumentCursor when nothing of the document is there
    // (the tool's own cursor then). The document keeps nothing of it (an
    // object marks the handle under the point, as its own cursor needs).
    TCanvasHit HitTest(Integer XA, Integer YA, Integer X, Integer Y);
    // A named style value for every selected object; composed when IsDraw.
    void SetProperty(const String& AName, Integer V, bool IsDraw);
    void SetPropertyStr(const String& AName, const String& V, bool IsDraw);
    // -1 free, 0 the picture's own ratio, 1 to 9 the fixed ratios of new crop
    // frames (NewObjects().CropRateIndex and CropFixedRate).
    void SetCropRateIndex(Integer Value);


    // ---- Guides and ruler (document/GuidesAndRuler.h: TGuidesAndRuler) ----
    // A change of them marks the document changed (no undo step); the
    // ruler's is announced through OnRulerChanged.
    TGuidesAndRuler& Guides() const override { return *FGuides; }


    // Properties.
    TImageDrawView* Owner() const override { return FOwner; }
    TDocumentBackend* Backend() const override { return FOwner ? FOwner->Backend() : nullptr; }
    TKeptPictures& KeptPictures() const override { return FKeptPictures; }
    TPositionedLayer* ControlLayer() const override { return FControlLayer; }
    TControlMode ControlMode() const override { return FControlMode; }
    void SetControlMode(TControlMode Value);
    Single Scale() const override { return FScale; }
    void SetScale(Single Value);
    Integer OffsetHorz() const override;
    Integer OffsetVert() const override;
    Integer Width() const { return FBitmap->Width(); }
    Integer Height() const { return FBitmap->Height(); }
    Integer ScaleWidth() const { return static_cast<Integer>(Round(Width() * FScale)); }
    Integer ScaleHeight() const { return static_cast<Integer>(Round(Height() * FScale)); }
    const String& TimeString() const { return FTimeString; }
    void SetTimeString(const String& Value);
    Integer ObjectSelectedCount() const override { return FSelectedIds->ItemCount(); }
    bool CropExists() const override { return TopRowKind(*FDT) == shCrop; }
    bool SelectionExists() const override { return TopRowKind(*FDT) == shSelection; }

    // The pointer over the document's view, as the canvas input reports it.
    const TCanvasPointer& Pointer() const override { return FOwner->Pointer(); }
    Integer LanguageIndex() const override { return FLanguageIndex; }
    void SetLanguageIndex(Integer Value) { FLanguageIndex = Value; }
    bool Changed() const { return FChanged; }
    void SetChangedFlag(bool Value) { FChanged = Value; }
    bool Modified() const override { return FModified; }
    void SetModified(bool Value) override { FModified = Value; }
    // What new objects take: their style presets, the pencil's and the
    // selection's switches, the crop frame's ratio (document/NewObjectSettings.h).
    TNewObjectSettings& NewObjects() override { return FNewObjects; }
    const TNewObjectSettings& NewObjects() const override { return FNewObjects; }
    TDataTable* ActionDT() const override { return FActionDT; }
    void SetActionDT(TDataTable* Value) { FActionDT = Value; }
    Integer UndoIndex() const { return FUndo->UndoIndex(); }
    TCustomBitmap32* CustomBmp() const override { return FCustomBmp; }
    void SetCustomBmp(TCustomBitmap32* Value) { FCustomBmp = Value; }
    TDataTable* DT() const override { return FDT.get(); }
    TDataTable* FileDT() const override { return FFileDT.get(); }
    TDataTable* SelectionDT() const override { return FSelectionDT.get(); }
    TMemoryStream* OriBmpFileMS() const override { return FOriBmpFileMS.get(); }
    TCustomBitmap32* Bitmap() const override { return FBitmap; }
    TCustomBitmap32* OriBmp() const override { return FOriBmp.get(); }
    TCustomBitmap32* SrcBmp() const override { return FSrcBmp.get(); }
    const TRect& SrcBmpRect() const { return FSrcBmpRect; }
    Integer SrcBmpBitsPixelPer() const { return FSrcBmpBitsPixelPer; }
    const THandlePictures& HandlePictures() const override { return FHandles; }
    TColor32 CanvasColor() const override { return FCanvasColor; }
    bool CanvasTransparent() const override { return FCanvasTransparent; }
    TImgShape* Shape() const override { return FCurrentShape; }
    Integer ShapeId() const override { return FShapeId; }
    TShapeType ShapeType() const override { return FObjectType; }
    TShapeType ToolType() const override { return FToolType; }
    void SetToolType(TShapeType Value) { FToolType = Value; }
    bool ShapeCreating() const override { return FShapeCreating; }
    void SetShapeCreating(bool Value) override { FShapeCreating = Value; }
    TRow* SelectedIds() const override { return FSelectedIds.get(); }
    // A display switch of developer builds; switching it composes the view
    // again. Nothing else reads it.
    bool PixelsTesting() const { return FPixelsTesting; }
    void PixelsTest()
    {
        FPixelsTesting = !FPixelsTesting;
        Draw();
    }
    const String& MsgString() const { return FMsgString; }
    void SetMsgString(const String& Value) override { FMsgString = Value; }
    void SetSrcBmpBitsPixelPer(Integer Value) override { FSrcBmpBitsPixelPer = Value; }
    void TakeContent(TDocumentContent Content) override;
    void MarkSaved() override;
    Integer Count() const { return FCount; }

private:
    // The object of the current id, else null.
    TImgShape* FindCurrentShape() const;
    void InitNewTables(TColor CanvasColor, bool Transparent);
    // The effect steps of one object before its Draw, into Target (null: the
    // object's own bitmap).
    static void DrawEffects(TImgShape* Shape, TCustomBitmap32* Target);
    // For each object row, whether a whole composition leaves the object
    // unpainted: it lies wholly under opaque rectangles drawn after it. Also
    // prepares the effects of every object not being edited.
    std::vector<bool> CoveredObjects();
    // Objects (ImageDraw_Shapes.cpp): the object of one row from its cells,
    // and the next object id (table property 1, counted up).
    void CreateShapeObject(TRow& Row);
    Integer TakeNextShapeId();
    TImageDrawView* FOwner;
    TPositionedLayer* FControlLayer = nullptr;
    TControlMode FControlMode = cmObject;
    Integer FLanguageIndex;
    const bool FSkipCoveredObjects;
    TKeptPictures& FKeptPictures;
    bool FChanged = false;
    bool FModified = false;
    TNewObjectSettings FNewObjects;
    TImageDrawEvents FEvents;
    std::unique_ptr<TDataTable> FSelectionDT;
    TDataTable* FActionDT = nullptr;
    std::unique_ptr<TDataTable> FDT;
    std::unique_ptr<TDataTable> FFileDT;
    TCustomBitmap32* FCustomBmp = nullptr;
    std::unique_ptr<TMemoryStream> FOriBmpFileMS;
    std::unique_ptr<TCustomBitmap32> FOriBmp;
    std::unique_ptr<TCustomBitmap32> FSrcBmp;
    bool FSrcBmpChanged = false;
    bool FRasterIsOriginal = false;  // built with the original copied from the raster
    TRect FSrcBmpRect;
    Integer FSrcBmpBitsPixelPer;
    std::unique_ptr<TWatermarkLayer> FWatermark;
    THandlePictures FHandles;
    TCustomBitmap32* FBitmap = nullptr;
    TColor32 FCanvasColor = 0;
    bool FCanvasTransparent = false;
    Single FScale = 1;
    Integer FShapeId = -1;
    bool FShapeCreating = false;
    TImgShape* FCurrentShape = nullptr;
    TShapeType FObjectType = shNone;
    TShapeType FToolType = shNone;
    std::unique_ptr<TRow> FSelectedIds;
    std::unique_ptr<TGuidesAndRuler> FGuides;
    TEffectMode FEffectMode = emNone;
    std::unique_ptr<TEffectRun> FEffectRun;
    std::unique_ptr<TEffectBrush> FEffectBrush;
    std::unique_ptr<TFrameRun> FFrameRun;
    std::unique_ptr<TPaintTools> FPaintTools;
    // What the last composition drew (DrawChanged).
    TDrawCache FDrawCache;
    std::unique_ptr<TUndoHistory> FUndo;
    bool FPixelsTesting = false;
    String FMsgString;
    String FTimeString;
    Integer FCount = 0;

    // The parts, made first; the thumbnail's worker ends before the original
    // image it reads goes.
    std::unique_ptr<TFillTools> FFillTools = std::make_unique<TFillTools>(*this);
    std::unique_ptr<TCanvasOverlay> FOverlay = std::make_unique<TCanvasOverlay>(*this);
    std::unique_ptr<TDocumentClipboard> FClipboard = std::make_unique<TDocumentClipboard>(*this);
    std::unique_ptr<TDocumentFile> FFile = std::make_unique<TDocumentFile>(*this);
    std::unique_ptr<TShapeArrange> FArrange = std::make_unique<TShapeArrange>(*this);
    std::unique_ptr<TFreeShapeCommands> FFreeShapes = std::make_unique<TFreeShapeCommands>(*this);
    std::unique_ptr<TCanvasCommands> FCanvas = std::make_unique<TCanvasCommands>(*this);
    std::unique_ptr<TSelectionCommands> FSelection = std::make_unique<TSelectionCommands>(*this);
    std::unique_ptr<TOriginalThumbnail> FThumbnail = std::make_unique<TOriginalThumbnail>(FOriBmp);
};
