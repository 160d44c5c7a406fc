// ImageDrawView: what a document needs of its image view (TImageDrawView):
// the layers, the view bitmap it composes into, the offsets, the viewport,
// the platform's drawing and the pointer over it. win/ImageDraw_Win wraps the window's view; host
// tests pass their own.
#pragma once

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_Layers.h"
#include "document/CanvasPointer.h"
#include "framework/runtime/UITypes.h"

class TDocumentBackend;

class TImageDrawView {
public:
    virtual ~TImageDrawView() = default;
    virtual TLayerCollection* Layers() = 0;
    // The view bitmap the document composes into.
    virtual TCustomBitmap32* Bitmap() = 0;
    virtual Single OffsetHorz() = 0;
    virtual Single OffsetVert() = 0;
    virtual TRect GetViewportRect() = 0;
    // The size of the view control, which the back buffer covers.
    virtual TSize ControlSize()
    {
        TRect R = GetViewportRect();
        return TSize{R.Right - R.Left, R.Bottom - R.Top};
    }
    // The platform's drawing, which the document passes to what it paints
    // (null: nothing of it is painted).
    virtual TDocumentBackend* Backend() { return nullptr; }
    // The pointer over the view as the canvas input last reported it (idle
    // when nothing reports one).
    virtual const TCanvasPointer& Pointer() const
    {
        static const TCanvasPointer Idle;
        return Idle;
    }
};
