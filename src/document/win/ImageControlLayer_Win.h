// ImageControlLayer_Win: the control layer's platform drawing on the view's
// back buffer (a TBitmap32): the focus frame and the size label's text, the
// program's document backend's (TGdiDocumentBackend). On any other bitmap
// nothing is drawn and texts measure 0.
#pragma once

#include "Component/Raster32/Ras32.h"

// The platform's dotted XOR frame around R, within the buffer's clip rectangle.
void LabelFocusRect(TCustomBitmap32& Buffer, const TRect& R);
Integer MeasureLabelText(TCustomBitmap32& Buffer, const String& Text, Integer FontSize);
// Text in black at (X, Y), top left, on a transparent background.
void WriteLabelText(TCustomBitmap32& Buffer, Integer X, Integer Y, const String& Text, Integer FontSize);
