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
    // The polygon: the rubber band while a free polygon or polyline is
    // placed, else Outline by the closed-shape drawing (the base: that
    // drawing alone).
    virtual void PaintPolygon(TImgPolygon& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Outline);
    // The free shape: the pen's chain while it is placed, else the filled and
    // outlined path.
    virtual void PaintFreeShape(TImgFreeShape&, TCustomBitmap32& /*Target*/) {}
    // The pencil stroke by its drawing plan.
    virtual void PaintLines(TImgLines&, TCustomBitmap32& /*Target*/, const TLinesDrawing& /*Plan*/) {}
    // The text and the callout by their drawing plan.
    virtual void PaintText(TImgText&, TCustomBitmap32& /*Target*/, const TTextDrawing& /*Drawing*/) {}
    // The size the platform's text layout gives the text of Drawing in its
    // layout box: its lines wrapped to the box's width (its height for
    // vertical text), all of them however far they reach; where a letter is
    // wider than the box, the size of the lines as typed, unwrapped. False
    // when it cannot tell (the base).
    virtual bool TextLayoutSize(const TImgText&, const TTextDrawing& /*Drawing*/, Single& /*Width*/,
                                Single& /*Height*/)
    {
        return false;
    }
    // The closed shapes' fill, edging and outline along Args.Path (the
    // closed-shape fill procedure, with the draw-mode variants).
    virtual void DrawClosedShape(TImgShape&, TCustomBitmap32& /*Target*/, const TClosedShapeDraw& /*Args*/) {}

    // ---- Frames ----
    // Strokes Path on Target with an anti-aliased pen Width pixels wide of
    // Color, centred on the path; with Texture a texture-cache row (not -1)
    // fills the path widened by that pen with the tiled texture instead.
    virtual void StrokePath(TCustomBitmap32& /*Target*/, const TShapePath& /*Path*/, Single /*Width*/,
                            TColor32 /*Color*/, Integer /*Texture*/)
    {
    }

    // ---- The control layer ----
    // The platform's dotted XOR frame around R.
    virtual void FocusRect(TCustomBitmap32& /*Buffer*/, const TRect& /*R*/) {}
    virtual Integer MeasureText(TCustomBitmap32& /*Buffer*/, const String& /*Text*/, Integer /*FontSize*/) { return 0; }
    // Text in black at (X, Y), top left, on a transparent background.
    virtual void WriteText(TCustomBitmap32& /*Buffer*/, Integer /*X*/, Integer /*Y*/, const String& /*Text*/,
                           Integer /*FontSize*/)
    {
    }

    // ---- The selection ----
    // A timer calling Tick every Interval milliseconds on the user-interface
    // thread while enabled; it starts disabled.
    virtual std::unique_ptr<TSelectionTimer> NewTimer(Cardinal /*Interval*/, std::function<void()> /*Tick*/)
    {
        return std::make_unique<TSelectionTimer>();
    }
};
