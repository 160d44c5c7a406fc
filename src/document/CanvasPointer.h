// CanvasPointer: what the canvas input keeps of the pointer, and what the
// document's hit test finds under it. The document keeps neither: it reads the
// pointer (TCanvasPointer) through its view, which the canvas input's record
// stands behind; what was hit (TCanvasHit) is handed back to the drag steps
// that need it.
#pragma once

#include "document/ShapeHandles.h"
#include "framework/runtime/UITypes.h"

// The hit test over a point where nothing of the document lies.
constexpr TCursor NoDocumentCursor = 100;

// The modifier keys and the left button as the canvas input last saw them;
// the objects and paint tools read them while the pointer acts on them.
struct TPointerKeys {
    bool Ctrl = false, Shift = false, Alt = false;
    bool LeftDown = false;
};

// A drag of one of the eight canvas handles, as the control layer shows it.
struct TCanvasDrag {
    // 1 to 8; 0 while no handle is dragged.
    Integer Handle = 0;
    // How far the pointer went: in view pixels (the frame drawn) and in
    // image pixels (the canvas size it gives).
    TPoint ViewDelta{};
    TPoint ImageDelta{};
    // The pointer went where the canvas would pass the picture limit: the
    // deltas stay 0 (the frame shows the picture as it is), and the release
    // changes nothing and says why.
    bool OverLimit = false;
};

// The pointer as the canvas input keeps it and the document draws from it.
struct TCanvasPointer {
    TPointerKeys Keys;
    // A press is being dragged (a selection's outline waits for its end).
    bool Busy = false;
    // New selections add to the selection (else they cut it).
    bool SelectionExpanding = false;
    // The last pointer position, image pixels.
    TPoint Moved{};
    // Where a gradient drag began (X NoStartPoint: none under way).
    TPoint GradientStart{NoStartPoint, 0};
    TCanvasDrag CanvasDrag;
};

// What lies under a point of the canvas, in the order the hit test looks.
enum class TCanvasHitKind { None, AddNode, Ruler, Guide, CanvasHandle, Object };

struct TCanvasHit {
    TCanvasHitKind Kind = TCanvasHitKind::None;
    // The cursor the point shows; NoDocumentCursor over nothing of the document.
    TCursor Cursor = NoDocumentCursor;
    // Ruler: 0 the whole ruler, 1 its first end, 2 its second end. Guide: its
    // index in its row. CanvasHandle: 1 to 8. Object: its id.
    Integer Index = -1;
    // A horizontal guide (else a vertical one).
    bool Horizontal = false;
    bool Is(TCanvasHitKind K) const { return Kind == K; }
};
