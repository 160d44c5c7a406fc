// ShapeHandles: the nine editing handles of a drawn object (TShapeHandles)
// and the view of the object they need (TShapeHandlesHost). The handles keep
// where they lie in the image and in the view, the one under the pointer and
// its cursor, and where a drag began; they lay themselves out around the
// turned frame, paint themselves, answer the hit test, and carry out the
// press and the drag of a frame handle, which every kind starts from. They
// also map image points into the view. The object owns its handles and
// implements the host; callers reach them through TImgShape::Handles().
#pragma once

#include <memory>

#include "Component/Raster32/Ras32.h"
#include "document/base/ImageDrawTypes.h"
#include "document/base/ViDuza.h"
#include "framework/runtime/UITypes.h"

// The program's rotate cursor, shown over an object's rotation handle.
constexpr TCursor crRotate = 20;
// StartX / StartY / a gradient drag's start ... when nothing is under way.
constexpr Integer NoStartPoint = -100000;

// The pictures of the handles the objects draw, made once by their document,
// and the 8 x 8 pattern of the selection's marching ants.
struct THandlePictures {
    std::unique_ptr<TCustomBitmap32> CtrBmpY, CtrBmpY2, CtrBmpY3, CtrBmpG, CtrBmpG2, CtrBmpW, CtrBmpW2, CtrBmpB,
        CtrBmpAH, CtrBmpAV;
    std::unique_ptr<TCustomBitmap32> BrushBitmap;
};

// The float centre of a frame, which the handles turn about.
TFloatPoint FrameCenter(const TRect& R);

// What the handles see of their object.
class TShapeHandlesHost {
public:
    // The object's frame in image coordinates, its turn and its kind.
    virtual const TRect& SRect() const = 0;
    virtual void SetSRect(const TRect& Value) = 0;
    virtual Single Angle() const = 0;
    virtual TShapeType ShapeType() const = 0;
    // Bit 0: the frame handles resize; 4: the free shape's skew handles.
    virtual Integer ControlMode() const = 0;
    virtual bool Selected() const = 0;
    // The bitmap the object draws into (the view's in a document).
    virtual TCustomBitmap32* Bitmap32() const = 0;
    // The document's zoom and view offsets (1 and 0 without a document).
    virtual Single ViewScale() const = 0;
    virtual Integer ViewOffsetHorz() const = 0;
    virtual Integer ViewOffsetVert() const = 0;
    // The document's Shift state (false without a document).
    virtual bool ShiftHeld() const = 0;
    // The document's handle pictures (null without a document: no handles
    // are painted).
    virtual const THandlePictures* HandlePictures() const = 0;
    // The crop frame's fixed width-to-height ratio (0: none).
    virtual Single CropFixedRate() const = 0;

protected:
    ~TShapeHandlesHost() = default;
};

class TShapeHandles {
public:
    explicit TShapeHandles(TShapeHandlesHost& Host) : FHost(Host), FPointsA(9), FCtrPoints(9), FCtrRect(9) {}
    TShapeHandles(const TShapeHandles&) = delete;
    TShapeHandles& operator=(const TShapeHandles&) = delete;

    // The handles in image coordinates (0 the rotation handle, 1 to 4 the
    // corners, 5 to 8 the middles of the edges; kinds may keep more), in view
    // coordinates, and the view rectangles they were painted in (the hit
    // test's).
    TArrayOfPoint& PointsA() { return FPointsA; }
    const TArrayOfPoint& PointsA() const { return FPointsA; }
    TArrayOfPoint& CtrPoints() { return FCtrPoints; }
    const TArrayOfPoint& CtrPoints() const { return FCtrPoints; }
    TArrayOfRect& CtrRect() { return FCtrRect; }
    const TArrayOfRect& CtrRect() const { return FCtrRect; }
    // The handle under the pointer (-1: none) and the cursor it shows.
    Integer CurrentCtrIndex() const { return FCurrentCtrIndex; }
    void SetCurrentCtrIndex(Integer Value) { FCurrentCtrIndex = Value; }
    TCursor CurrentCursor() const { return FCurrentCursor; }
    void SetCurrentCursor(TCursor Value) { FCurrentCursor = Value; }
    // The smallest frame a handle drag leaves.
    Integer MinSize() const { return FMinSize; }
    void SetMinSize(Integer Value) { FMinSize = Value; }
    // Where a drag began: the dragged point (NoStartPoint before a move's
    // first step), the corner opposite a dragged corner, the width-to-height
    // ratio a corner keeps and the frame as a move began.
    Integer StartX() const { return FStartX; }
    void SetStartX(Integer Value) { FStartX = Value; }
    Integer StartY() const { return FStartY; }
    void SetStartY(Integer Value) { FStartY = Value; }
    Single StartRate() const { return FStartRate; }
    const TRect& StartRect() const { return FStartRect; }

    // The frame's handles around the turned frame, in the view too (only
    // while the object is selected).
    void LayOut();
    // Paints the handles of the object's kind into ToBitmap (null: the
    // object's bitmap) and records their view rectangles.
    void Paint(TCustomBitmap32* ToBitmap);
    // Whether view point (X, Y) lies on a handle: it becomes the current one
    // and sets the cursor.
    bool HitTest(Integer X, Integer Y);
    // A press on the current handle (or on the body: a move begins).
    void Press();
    // Drags the current frame handle from (X1, Y1) to (X2, Y2).
    void DragFrame(Integer X1, Integer Y1, Integer X2, Integer Y2);
    // A move begins: no start point yet, the frame as it is.
    void PrepareMove();

    // Image points into the view: times the zoom, rounded, plus the offsets.
    void PointToView(TPoint& P) const;
    void PointsToView(TPoint* Points, Integer Count) const;
    // Count points of From in view coordinates into To.
    void PointsToView(const TPoint* From, TPoint* To, Integer Count) const;
    // The frame (clamped to the drawing bitmap when Clip) in view coordinates.
    void GetViewRect(bool Clip, TRect& R) const;
    void ClipRectToBitmap(TRect& R) const;

private:
    TShapeHandlesHost& FHost;
    TArrayOfPoint FPointsA;
    TArrayOfPoint FCtrPoints;
    TArrayOfRect FCtrRect;
    Integer FMinSize = 1;
    Integer FStartX = 0, FStartY = 0;
    Integer FStartX0 = 0, FStartY0 = 0;
    Single FStartRate = 0;
    TRect FStartRect;
    TCursor FCurrentCursor = 0;
    Integer FCurrentCtrIndex = -1;
};
