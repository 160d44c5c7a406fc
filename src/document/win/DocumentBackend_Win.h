// DocumentBackend_Win: the program's document backend, the platform's drawing
// for the document and its objects: the GDI+ painters of the units beside it
// (ImageShapes_Win, ImageFreeShape_Win, ImageLines_Win, ImageText_Win, the
// closed shapes and frame outlines of ImageEffects_Win), the control layer's
// GDI focus frame and text (ImageControlLayer_Win) and the ants' timer
// (ImageSelection_Win). It holds no state: each view and style strip has its own.
#pragma once

#include "document/DocumentBackend.h"

class TGdiDocumentBackend : public TDocumentBackend {
public:
    void PaintLine(TImgLine& Shape, TCustomBitmap32& Target) override;
    void PaintPolygon(TImgPolygon& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Outline) override;
    void PaintFreeShape(TImgFreeShape& Shape, TCustomBitmap32& Target) override;
    void PaintLines(TImgLines& Shape, TCustomBitmap32& Target, const TLinesDrawing& Plan) override;
    void PaintText(TImgText& Shape, TCustomBitmap32& Target, const TTextDrawing& Drawing) override;
    bool TextLayoutSize(const TImgText& Shape, const TTextDrawing& Drawing, Single& Width, Single& Height) override;
    void DrawClosedShape(TImgShape& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Args) override;
    void StrokePath(TCustomBitmap32& Target, const TShapePath& Path, Single Width, TColor32 Color,
                    Integer Texture) override;
    void FocusRect(TCustomBitmap32& Buffer, const TRect& R) override;
    Integer MeasureText(TCustomBitmap32& Buffer, const String& Text, Integer FontSize) override;
    void WriteText(TCustomBitmap32& Buffer, Integer X, Integer Y, const String& Text, Integer FontSize) override;
    std::unique_ptr<TSelectionTimer> NewTimer(Cardinal Interval, std::function<void()> Tick) override;
};
