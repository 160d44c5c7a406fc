#include "document/win/DocumentBackend_Win.h"

#include "document/win/ImageShapes_Win.h"

void TGdiDocumentBackend::PaintLine(TImgLine& Shape, TCustomBitmap32& Target) { ::PaintLine(Shape, Target); }
