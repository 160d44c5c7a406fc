// DocumentBackend_Win: the program's document backend, the platform's drawing
// of the objects (GDI+, the painters of win/ImageShapes_Win and the units
// beside it).
#pragma once

#include "document/DocumentBackend.h"

class TGdiDocumentBackend : public TDocumentBackend {
public:
    void PaintLine(TImgLine& Shape, TCustomBitmap32& Target) override;
};
