// ImageDraw_Win: the document's Windows side: its view over the window's
// image view (TImgView32) and the platform's picture decoder, installed as
// the document's hook at start-up.
#pragma once

#include "Component/Raster32/win/Ras32_Image.h"
#include "document/ImageDraw.h"
#include "document/win/DocumentBackend_Win.h"

// The image view as the document sees it. The view outlives the documents
// drawn into it; the view bitmap writes in Tahoma at size 9. Its documents
// draw through the platform's backend unless a test sets its own.
class TImgViewDrawView : public TImageDrawView {
public:
    explicit TImgViewDrawView(TImgView32* AView);
    TLayerCollection* Layers() override { return FView->Layers(); }
    TCustomBitmap32* Bitmap() override { return FView->Bitmap(); }
    Single OffsetHorz() override { return FView->OffsetHorz(); }
    Single OffsetVert() override { return FView->OffsetVert(); }
    TRect GetViewportRect() override { return FView->GetViewportRect(); }
    TSize ControlSize() override { return TSize{FView->Width(), FView->Height()}; }
    TDocumentBackend* Backend() override { return FBackend; }
    void SetBackend(TDocumentBackend* Value) { FBackend = Value ? Value : &FPlatformBackend; }
    TImgView32* View() const { return FView; }
    // The pointer the canvas input keeps for the view (null: idle); it
    // outlives the documents drawn here.
    const TCanvasPointer& Pointer() const override { return FPointer ? *FPointer : TImageDrawView::Pointer(); }
    void SetPointer(const TCanvasPointer* Value) { FPointer = Value; }

private:
    TImgView32* FView;
    const TCanvasPointer* FPointer = nullptr;
    TGdiDocumentBackend FPlatformBackend;
    TDocumentBackend* FBackend = &FPlatformBackend;
};

// Points the document's picture decoder and image writer at the image-file
// routines (GDI+, libjpeg-turbo) and its free-memory query at the system's,
// installs the document file readers, the texture cache's remote-drive test
// (InstallImageEffectsHooks), the gradient fill's (InstallImageFillHooks) and
// the system clipboard (InstallImageClipboardHooks). The objects' drawing is
// the views' document backend, not installed.
// Called once at start-up.
void InstallImageDrawHooks();
