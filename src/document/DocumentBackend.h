// DocumentBackend: what the document's drawing takes from the platform, as one
// object passed in. The document's view gives it to the document
// (TImageDrawView::Backend), the document to what it paints (its objects, the
// selection, the crop frame, the frame runs, its control layer), and the maker
// of a stand-alone object (a style preview, the highlighter's pen) hands it
// over with TImgShape::SetBackend. The base draws nothing, measures every text
// as 0 wide and gives an ants timer that never ticks: what the host build and
// the portable tests get. The program's is TGdiDocumentBackend
// (win/DocumentBackend_Win); a test derives its own.
#pragma once

#include <functional>
#include <memory>

#include "Component/Raster32/Ras32.h"

class TImgFreeShape;
class TImgLine;
class TImgLines;
class TImgPolygon;
class TImgShape;
class TImgText;
class TShapePath;
struct TClosedShapeDraw;
struct TLinesDrawing;
struct TTextDrawing;

// The marching-ants timer. The base never ticks by itself: it only records
// whether it runs.
class TSelectionTimer {
public:
    virtual ~TSelectionTimer() = default;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value) { FEnabled = Value; }

private:
    bool FEnabled = false;
};

class TDocumentBackend {
public:
    virtual ~TDocumentBackend() = default;

    // ---- The objects' painters ----
    // The line: its widened shaft, heads and dots.
    virtual void PaintLine(TImgLine&, TCustomBitmap32& /*Target*/) {}
};
