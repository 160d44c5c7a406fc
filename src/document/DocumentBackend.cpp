/*
 * Polygons go to the closed-shape drawing, except while clicks are placing them.
 */
#include "document/DocumentBackend.h"

#include "document/ImagePolygon.h"

void TDocumentBackend::PaintPolygon(TImgPolygon& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Outline)
{
    if (!Shape.PlacingByClicks()) DrawClosedShape(Shape, Target, Outline);
}
