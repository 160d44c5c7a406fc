/*
 * Forwards the document's drawing, measuring and timer requests to the free functions of the
 * platform units. Each call passes its object, target bitmap and drawing plan straight on, and no
 * state is kept here between calls. DrawClosedShape is the one method that makes a choice, between
 * direct pixel painting and the general painter.
 */
#include "document/win/DocumentBackend_Win.h"

#include "document/PlainRectangle.h"
#include "document/win/ImageControlLayer_Win.h"
#include "document/win/ImageEffects_Win.h"
#include "document/win/ImageFreeShape_Win.h"
#include "document/win/ImageLines_Win.h"
#include "document/win/ImageSelection_Win.h"
#include "document/win/ImageShapes_Win.h"
#include "document/win/ImageText_Win.h"

// The leading :: is needed here and in the other painters that share a member's name: without it
// the lookup finds the member itself, and the call would recurse without end.
void TGdiDocumentBackend::PaintLine(TImgLine& Shape, TCustomBitmap32& Target) { ::PaintLine(Shape, Target); }

void TGdiDocumentBackend::PaintPolygon(TImgPolygon& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Outline)
{
    ::PaintPolygon(Shape, Target, Outline);
}

void TGdiDocumentBackend::PaintFreeShape(TImgFreeShape& Shape, TCustomBitmap32& Target)
{
    ::PaintFreeShape(Shape, Target);
}

void TGdiDocumentBackend::PaintLines(TImgLines& Shape, TCustomBitmap32& Target, const TLinesDrawing& Plan)
{
    ::PaintLines(Shape, Target, Plan);
}

void TGdiDocumentBackend::PaintText(TImgText& Shape, TCustomBitmap32& Target, const TTextDrawing& Drawing)
{
    ::PaintText(Shape, Target, Drawing);
}

bool TGdiDocumentBackend::TextLayoutSize(const TImgText& Shape, const TTextDrawing& Drawing, Single& Width,
                                         Single& Height)
{
    return MeasureTextLayout(Shape, Drawing, Width, Height);
}

void TGdiDocumentBackend::DrawClosedShape(TImgShape& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Args)
{
    // A plain rectangle is a pass over its pixels; the painter's set-up of
    // path, brush and pen costs far more.
    TPlainRectangle Plain;
    // Of both decides whether the shape qualifies and fills Plain, so Plain is used only when it
    // returns true; any other shape goes on to PaintClosedShape.
    if (TPlainRectangle::Of(Shape, Args, Plain)) {
        Plain.Paint(Target);
        // This branch returns before the general painter runs, so it reports the change to Target
        // itself.
        Target.Changed();
        return;
    }
    PaintClosedShape(Shape, Target, Args);
}

void TGdiDocumentBackend::StrokePath(TCustomBitmap32& Target, const TShapePath& Path, Single Width, TColor32 Color,
                                     Integer Texture)
{
    StrokeFramePath(Target, Path, Width, Color, Texture);
}

void TGdiDocumentBackend::FocusRect(TCustomBitmap32& Buffer, const TRect& R) { LabelFocusRect(Buffer, R); }

Integer TGdiDocumentBackend::MeasureText(TCustomBitmap32& Buffer, const String& Text, Integer FontSize)
{
    return MeasureLabelText(Buffer, Text, FontSize);
}

void TGdiDocumentBackend::WriteText(TCustomBitmap32& Buffer, Integer X, Integer Y, const String& Text,
                                    Integer FontSize)
{
    WriteLabelText(Buffer, X, Y, Text, FontSize);
}

std::unique_ptr<TSelectionTimer> TGdiDocumentBackend::NewTimer(Cardinal Interval, std::function<void()> Tick)
{
    // Tick arrives by value and is moved on, which spares a second copy of the callable; the
    // returned pointer makes the caller the timer's owner.
    return NewAntTimer(Interval, std::move(Tick));
}
