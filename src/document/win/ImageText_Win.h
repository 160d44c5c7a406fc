// ImageText_Win: the GDI+ painter of the text object: the frame through the
// closed-shape fill procedure, then the text as a string or as letter shapes
// (filled solid, by a gradient or a texture, and outlined), following the
// drawing plan the portable object works out.
#pragma once

#include "document/ImageText.h"

void PaintText(TImgText& Shape, TCustomBitmap32& Target, const TTextDrawing& Drawing);
// The size of the text laid out as PaintText lays it out, in the layout
// box's width (its height for vertical text) and unbounded the other way.
bool MeasureTextLayout(const TImgText& Shape, const TTextDrawing& Drawing, Single& Width, Single& Height);
