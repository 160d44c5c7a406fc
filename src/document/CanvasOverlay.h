// CanvasOverlay: what the document paints on its control layer, over the
// composed picture and in view pixels whatever the zoom (TCanvasOverlay, owned
// by TImageDraw): the objects' handles, the paint tool's or effect brush's
// outline, the canvas handles and a canvas drag, the guides, a gradient drag
// and the ruler, from the pointer the canvas input reports.
#pragma once

#include <array>

#include "Component/Raster32/Ras32.h"
#include "document/CanvasPointer.h"
#include "framework/runtime/UITypes.h"

#include "document/base/ImageDrawTypes.h"
#include "foundation/HyDataTable.h"

class TDocumentBackend;
class TEffectBrush;
class TGuidesAndRuler;
class TImageDrawView;
class TPaintTools;

// What the control layer's painter reads of its document.
class TCanvasOverlayDocument {
public:
    virtual TImageDrawView* Owner() const = 0;
    virtual TDataTable* DT() const = 0;
    virtual TCustomBitmap32* Bitmap() const = 0;
    virtual Single Scale() const = 0;
    virtual Integer OffsetHorz() const = 0;
    virtual Integer OffsetVert() const = 0;
    virtual const THandlePictures& HandlePictures() const = 0;
    virtual TDocumentBackend* Backend() const = 0;
    virtual TControlMode ControlMode() const = 0;
    virtual TEffectMode EffectMode() const = 0;
    virtual TShapeType ShapeType() const = 0;
    virtual bool ShapeCreating() const = 0;
    virtual TPaintTools& PaintTools() const = 0;
    virtual TEffectBrush& EffectBrush() const = 0;
    virtual TGuidesAndRuler& Guides() const = 0;
    // The pointer as the canvas input last reported it: the keys, the last
    // point, a gradient drag's start and a canvas-handle drag.
    virtual const TCanvasPointer& Pointer() const = 0;

protected:
    ~TCanvasOverlayDocument() = default;
};

class TCanvasOverlay {
public:
    explicit TCanvasOverlay(TCanvasOverlayDocument& Doc) : FDoc(Doc) {}

    // The layer's paint handler: the objects' handles, the paint tool's or
    // effect brush's outline (by ControlMode), the canvas handles and a canvas
    // drag's frame and size label, the guides, a gradient drag and the ruler.
    void PaintControlLayer(TObject* Sender, TCustomBitmap32* Buffer);
    // Lays the eight canvas handles out around the view bitmap as the view
    // shows it now; the paint handler does it first, the cursor test reads them.
    void CalcCanvasCtrRects();
    // The view rectangle of canvas handle Handle (1 to 8) from the last
    // layout; an empty rectangle is no handle.
    const TRect& CanvasCtrRect(Integer Handle) const { return FCanvasCtrRect.at(static_cast<size_t>(Handle - 1)); }
    // The canvas size the canvas drag (Pointer) gives, each side at least 1.
    TSize CanvasDragSize() const;
    // An image point in view pixels: Round(offset + coordinate x Scale).
    TPoint ImageToView(Integer X, Integer Y) const;

private:
    // The steps of PaintControlLayer.
    void PaintObjectHandles(TCustomBitmap32& Buffer);
    void PaintProcessOutline(TCustomBitmap32& Buffer);
    void PaintEffectDrawOutline(TCustomBitmap32& Buffer);
    void PaintCanvasHandles(TCustomBitmap32& Buffer);
    void PaintCanvasDrag(TCustomBitmap32& Buffer);
    void PaintGuides(TCustomBitmap32& Buffer);
    void PaintGradientDrag(TCustomBitmap32& Buffer);
    void PaintRuler(TCustomBitmap32& Buffer);

    TCanvasOverlayDocument& FDoc;
    // The canvas handles, view pixels.
    std::array<TRect, 8> FCanvasCtrRect{};
};
