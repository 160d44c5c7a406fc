/*
 * Keeps a polygon as a list of nodes whose source depends on the style: styles 0 and 5 hold freely
 * edited nodes, style 1 takes four from the rectangle, and styles in the layout table are
 * generated round a centre. A node drag needs PtInControl to find the handle, Click to record its
 * start, AdjustShape to apply the movement and CalcPoints to rebuild the generated nodes. Handles
 * are hit where they were last drawn, so CalcControlPoints and then DrawControlPoint come before
 * PtInControl. For drawing, the nodes are copied into an outline that the backend paints.
 */
#include "document/ImagePolygon.h"
#include "document/DocumentBackend.h"
#include "document/PictureArea.h"

#include <cmath>
#include <numbers>


// Gives node count, angle of node 0 in degrees and inner radius ratio; a ratio of 0 means a plain
// polygon. Style 4, for instance, has 10 nodes alternating between the full radius and 0.4 of it,
// a star with five points. False leaves Layout untouched and tells callers that the style has no
// generated nodes.
bool GetPolygonLayout(Integer Style, TPolygonLayout& Layout)
{
    switch (Style) {
    case 2: Layout = {5, -18, 0}; return true;
    case 3: Layout = {6, 0, 0}; return true;
    case 4: Layout = {10, 18, 0.4f}; return true;
    case 6: Layout = {8, 0, 0.4f}; return true;
    case 7: Layout = {12, 0, 0.4f}; return true;
    case 8: Layout = {3, 30, 0}; return true;
    case 9: Layout = {4, 45, 0}; return true;
    case 10: Layout = {7, 36, 0}; return true;
    case 11: Layout = {8, 45, 0}; return true;
    case 12: Layout = {6, 30, 0.25f}; return true;
    case 13: Layout = {14, 0, 0.4f}; return true;
    case 14: Layout = {16, 0, 0.4f}; return true;
    default: return false;
    }
}

TImgPolygon::TImgPolygon(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shPolygon;
    FControlMode = 2;
    Resize(2);
}

// Keeps the node, handle point and handle rectangle arrays at one length, because the handle code
// indexes all three with the same node number. FPointsCount is not changed, so a caller that
// shrinks the arrays must keep it within the new capacity.
void TImgPolygon::Resize(Integer Capacity)
{
    FPointsAllocatedCount = Capacity;
    FPoints.resize(Capacity);
    FCtrPoints.resize(Capacity);
    FCtrRects.resize(Capacity);
}

void TImgPolygon::AddNewPoint(Integer X, Integer Y)
{
    TPoint P{X, Y};
    if (FPointsCount > 0 && FPoints[FPointsCount - 1] == P) return;
    // Doubling from 0 would stay at 0, so the capacity becomes at least 2; this matters after
    // SetPoints or DeleteNodePoint has left no nodes.
    if (FPointsCount == FPointsAllocatedCount) Resize(Max(2, FPointsAllocatedCount * 2));
    FPoints[FPointsCount++] = P;
}

void TImgPolygon::AddNodePoint(Integer X, Integer Y)
{
    // An edge index that is not a node's inserts at the end.
    Integer After = FPointAddToIndex >= 0 && FPointAddToIndex < FPointsCount ? FPointAddToIndex : FPointsCount - 1;
    FPoints.resize(FPointsCount);
    // Edge i runs from node i to the next, so the new node goes to i + 1. With 4 nodes, a hit on
    // the closing edge 3 inserts at index 4, between the last node and the first; with no nodes
    // After is -1 and the insert is at 0.
    FPoints.insert(FPoints.begin() + (After + 1), TPoint{X, Y});
    ++FPointsCount;
    Resize(FPointsCount);
    SetPointIndex(After + 1);
    CalcRect();
    FChanged2 = true;
}

void TImgPolygon::DeleteNodePoint()
{
    if (FPointIndex < 0 || FPointIndex >= FPointsCount) return;
    FPoints.resize(FPointsCount);
    FPoints.erase(FPoints.begin() + FPointIndex);
    --FPointsCount;
    Resize(FPointsCount);
    // The old index would now name the following node, or none, so the selection is dropped.
    SetPointIndex(-1);
    CalcRect();
    FChanged2 = true;
}

void TImgPolygon::SetPointIndex(Integer Value)
{
    // The owner hears only of real changes, and not while the shape is being created or loaded.
    if (FPointIndex == Value) return;
    FPointIndex = Value;
    if (!FCreating && !FLoading && FParent) FParent->ShapeStateChanged();
}

// Returns the first edge within Limit in node order, which need not be the nearest, or -1. An open
// shape has no edge from the last node back to the first; below two nodes there are no edges,
// since the wrap would join a single node to itself.
Integer TImgPolygon::EdgeWithin(const TPoint& P, Single Limit) const
{
    Integer Edges = IsOpen() ? FPointsCount - 1 : FPointsCount;
    if (FPointsCount < 2) Edges = 0;
    for (Integer i = 0; i < Edges; ++i)
        if (PointToSegmentDistance(FPoints[i], FPoints[(i + 1) % FPointsCount], P) <= Limit) return i;
    return -1;
}

bool TImgPolygon::PtInPath(Integer X, Integer Y)
{
    if (!(X >= FRect.Left - 10 && X < FRect.Right + 10 && Y >= FRect.Top - 10 && Y < FRect.Bottom + 10))
        return false;
    // The division is whole: a pen 5 wide gives 2 + 3 = 5 pixels of reach.
    Integer Edge = EdgeWithin(TPoint{X, Y}, static_cast<Single>(FOutWidth / 2 + 3));
    if (Edge < 0) return false;
    // Remembered for AddNodePoint, which inserts after this edge's first node; a miss leaves the
    // earlier value in place.
    FPointAddToIndex = Edge;
    return true;
}

// Text that can't be read counts as no nodes. The style and rectangle must already be set, because
// the node count is checked against the style and a replacement layout is sized from the
// rectangle.
void TImgPolygon::SetPoints(const String& S)
{
    TArrayOfPoint Loaded;
    if (!TextToStoredPoints(S, Loaded)) Loaded.clear();
    FPointsCount = static_cast<Integer>(Loaded.size());
    Resize(FPointsCount);
    std::copy(Loaded.begin(), Loaded.end(), FPoints.begin());
    TPolygonLayout Layout;
    bool Generated = GetPolygonLayout(FStyleId, Layout);
    if ((Generated && FPointsCount != Layout.N) || (FStyleId == 1 && FPointsCount != 4)) {
        // A damaged row: the style's own layout in the object's rectangle
        // rather than nodes the drags would read past.
        if (Generated) FCenterPoint = RectCenter();
        CalcPoints(true);
    }
}

String TImgPolygon::GetPoints() const { return PointsToText(FPoints, FPointsCount); }

void TImgPolygon::LayOut(Integer N, Single A0, Single R, Single RI)
{
    // Every vertex is kept, even where a tiny shape rounds two onto one
    // pixel: node k stays vertex k, so a star's inner and outer nodes keep
    // their parity for the drags.
    Resize(N);
    FPointsCount = N;
    for (Integer k = 0; k < N; ++k) {
        // Y grows downward, so 270 degrees points up: with 5 nodes from -18, node 4 lies at -18 +
        // 4 * 72 = 270, the top.
        Extended A = (A0 + k * 360.0 / N) * std::numbers::pi_v<Extended> / 180;
        // Only a negative RI means no inner radius. A tiny star with R = 1 and ratio 0.4 rounds
        // its inner radius to 0 and must still alternate.
        Extended Radius = (RI >= 0 && k % 2 == 1) ? RI : R;
        FPoints[k] = TPoint{static_cast<Integer>(Round(FCenterPoint.X + std::cos(A) * Radius)),
                            static_cast<Integer>(Round(FCenterPoint.Y + std::sin(A) * Radius))};
    }
}

void TImgPolygon::CalcPoints(bool IsForceCalc)
{
    if (FStyleId == 1) {
        Integer CX = static_cast<Integer>(Round(FCenterPoint.X)), CY = static_cast<Integer>(Round(FCenterPoint.Y));
        // Starting from no nodes, the order is left, top, right, bottom; PtInControl, Click and
        // AdjustShape pick the side to move by these indexes.
        FPointsCount = 0;
        AddNewPoint(FRect.Left, CY);
        AddNewPoint(CX, FRect.Top);
        AddNewPoint(FRect.Right, CY);
        AddNewPoint(CX, FRect.Bottom);
        return;
    }
    TPolygonLayout L;
    if (!GetPolygonLayout(FStyleId, L)) return;
    bool Star = L.InnerRatio > 0;
    if (FCreating || IsForceCalc || FPointsCount < 2) {
        // Half the mean side: a rectangle of 100 by 60 gives radius 40, and a star with ratio 0.4
        // an inner radius of 16.
        Integer R = (Width() + Height()) / 4;
        LayOut(L.N, L.A0, static_cast<Single>(R), Star ? static_cast<Single>(Round(R * L.InnerRatio)) : -1);
        return;
    }
    // A node was dragged: the shape turns and scales to put it under the pointer.
    Single A = CalcAngle(FPointAdjusted.X, FPointAdjusted.Y, FCenterPoint.X, FCenterPoint.Y);
    Single D = FloatGPPointDistance(FCenterPoint, FPointAdjusted);
    if (!Star) {
        // Node 0 takes the pointer's angle whichever node is dragged; the equal spacing still puts
        // a corner under the pointer.
        LayOut(L.N, A, D, -1);
    } else if (FHandles.CurrentCtrIndex() % 2 == 1) {
        // An inner node is dragged, so node 1 must land on the pointer: at 90 degrees with 10
        // nodes, node 0 starts at 54 and node 1 falls on 90. The outer radius is read from node 0,
        // which this drag has not moved.
        LayOut(L.N, A - 360.0f / L.N, FloatGPPointDistance(FCenterPoint, FPoints[0]), D);
    } else {
        LayOut(L.N, A, D, FloatGPPointDistance(FCenterPoint, FPoints[1]));
    }
}

void TImgPolygon::CalcCenterPoint()
{
    // Generated styles keep their centre after creation, because LayOut turns and scales about it
    // and the middle of the bounds can differ. A triangle of radius 100 spans from 100 above its
    // centre to 50 below, so using the middle would shift it by 25.
    if (FCreating || FStyleId == 0 || FStyleId == 1 || FStyleId == 5) TImgShape::CalcCenterPoint();
}

void TImgPolygon::CalcRect()
{
    // In style 1 the nodes follow the rectangle, not the reverse; with no nodes the last rectangle
    // stays.
    if (FStyleId == 1 || FPointsCount == 0) return;
    TRect R;
    GetGPPointsRect(FPoints.data(), FPointsCount, R);
    SetSRect(R);
}

void TImgPolygon::CalcControlPoints()
{
    if (!FSelected) return;
    FHandles.PointsToView(FPoints.data(), FCtrPoints.data(), FPointsCount);
}

void TImgPolygon::DrawControlPoint(TCustomBitmap32* ToBitmap)
{
    if (!FSelected || !FParent) return;
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    TCustomBitmap32* Pic = FParent->HandlePictures().CtrBmpY.get();
    Integer s = Pic->Width();
    bool Free = FStyleId == 0 || FStyleId == 5;
    for (Integer i = 0; i < FPointsCount; ++i) {
        TPoint P = FCtrPoints[i];
        // Adding s back to the halved offset keeps the full size for odd pictures: 7 wide runs
        // from -3 to +4.
        FCtrRects[i] = TRect{P.X - s / 2, P.Y - s / 2, P.X - s / 2 + s, P.Y - s / 2 + s};
        Dst->Draw(FCtrRects[i].Left, FCtrRects[i].Top, Free && i == FPointIndex ? FParent->HandlePictures().CtrBmpG.get() : Pic);
    }
}

bool TImgPolygon::PtInControl(Integer X, Integer Y)
{
    // Cleared first, so that after a miss Click and AdjustShape find no node to act on. Where
    // handles overlap, the lowest index wins.
    FHandles.SetCurrentCtrIndex(-1);
    if (!FSelected) return false;
    for (Integer i = 0; i < FPointsCount; ++i) {
        const TRect& R = FCtrRects[i];
        if (!(X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom)) continue;
        if (FStyleId == 1)
            FHandles.SetCurrentCursor((i == 0 || i == 2) ? crSizeWE : crSizeNS);
        else
            FHandles.SetCurrentCursor(crHandPoint);
        FHandles.SetCurrentCtrIndex(i);
        return true;
    }
    return false;
}

void TImgPolygon::Click()
{
    TImgShape::Click();
    Integer i = FHandles.CurrentCtrIndex();
    if (i < 0 || i >= FPointsCount) return;
    if (FStyleId == 1) {
        switch (i) {
        case 0: FHandles.SetStartX(FRect.Left); break;
        case 1: FHandles.SetStartY(FRect.Top); break;
        case 2: FHandles.SetStartX(FRect.Right); break;
        default: FHandles.SetStartY(FRect.Bottom); break;
        }
    } else {
        FHandles.SetStartX(FPoints[i].X);
        FHandles.SetStartY(FPoints[i].Y);
    }
    // Only freely edited styles select a node; elsewhere DeleteNodePoint finds none, which keeps
    // the count the style requires.
    SetPointIndex(FStyleId == 0 || FStyleId == 5 ? i : -1);
}

void TImgPolygon::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Integer i = FHandles.CurrentCtrIndex();
    if (i < 0 || i >= FPointsCount) return;
    // The offset is added to the start Click stored, so X1, Y1 must stay the press point
    // throughout the drag: start 40, press 100 and pointer 115 give 55, however many moves came
    // between.
    Integer DX = X2 - X1, DY = Y2 - Y1;
    if (FStyleId == 1) {
        TRect R = FRect;
        switch (i) {
        case 0: R.Left = FHandles.StartX() + DX; break;
        case 1: R.Top = FHandles.StartY() + DY; break;
        case 2: R.Right = FHandles.StartX() + DX; break;
        default: R.Bottom = FHandles.StartY() + DY; break;
        }
        SetSRect(R);
        return;
    }
    FPoints[i] = TPoint{FHandles.StartX() + DX, FHandles.StartY() + DY};
    // Generated styles read this in CalcPoints to find the new angle and radius.
    FPointAdjusted = FPoints[i];
}

void TImgPolygon::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    MoveShapeAndPoints({NodesInUse()}, X1, Y1, X2, Y2);
}

void TImgPolygon::OffsetShape(Integer DX, Integer DY) { OffsetShapeAndPoints({NodesInUse()}, DX, DY); }

void TImgPolygon::UnSelect()
{
    TImgShape::UnSelect();
    FPointAdding = false;
    SetPointIndex(-1);
}

bool TImgPolygon::PtInShape(Integer X, Integer Y)
{
    if (!(X >= FRect.Left && X < FRect.Right && Y >= FRect.Top && Y < FRect.Bottom)) return false;
    TPoint P{X, Y};
    // With a fill or gradient the whole inside counts as a hit; otherwise only the outline does,
    // within 3 pixels for a pen 4 wide.
    bool Hit = (FIsFill || FGradient.GradientMode() != -1) ? PtInGPPolygon(P, FPoints.data(), FPointsCount)
                                                : EdgeWithin(P, static_cast<Single>(FOutWidth / 2 + 1)) >= 0;
    if (!Hit) return false;
    FHandles.SetCurrentCursor(crSizeAll);
    FHandles.SetCurrentCtrIndex(-1);
    return true;
}

TClosedShapeDraw TImgPolygon::BuildOutline() const
{
    TClosedShapeDraw Args;
    Args.Bounds = TShapeBounds{FRect.Left, FRect.Top, Width(), Height()};
    Args.Smooth = FAntialias;
    Args.Center = FCenterPoint;
    std::vector<TFloatPoint> Nodes(FPointsCount);
    for (Integer i = 0; i < FPointsCount; ++i)
        Nodes[i] = TFloatPoint{static_cast<Single>(FPoints[i].X), static_cast<Single>(FPoints[i].Y)};
    if (IsOpen())
        Args.Path.AddLines(std::move(Nodes));
    else
        Args.Path.AddPolygon(std::move(Nodes));
    return Args;
}

// Returns a box round the centre whose inscribed ellipse encloses every node. With the farthest
// node at 50, the square of side 100 grows to 120 and the test gives 2500 / 3600, below 1.
TRect TImgPolygon::EllipticGradientBox() const
{
    const TFloatPoint C = FCenterPoint;
    Single D = 0;
    for (Integer i = 0; i < FPointsCount; ++i) D = Max(D, FloatGPPointDistance(C, FPoints[i]));
    TRect B{static_cast<Integer>(Round(C.X - D)), static_cast<Integer>(Round(C.Y - D)),
            static_cast<Integer>(Round(C.X + D)), static_cast<Integer>(Round(C.Y + D))};
    auto AllInside = [&] {
        // The box has grown before this test, so even with all nodes on the centre the half sides
        // are 10 and not a zero divisor.
        Extended A = (B.Right - B.Left) / 2.0, H = (B.Bottom - B.Top) / 2.0;
        for (Integer i = 0; i < FPointsCount; ++i) {
            Extended DX = FPoints[i].X - C.X, DY = FPoints[i].Y - C.Y;
            if (DX * DX / (A * A) + DY * DY / (H * H) > 1) return false;
        }
        return true;
    };
    // The first growth already encloses every node but for rounding; the
    // bound only guards against a centre no number can reach.
    for (Integer Guard = 0; Guard < 1000; ++Guard) {
        B = TRect{B.Left - 10, B.Top - 10, B.Right + 10, B.Bottom + 10};
        if (AllInside()) break;
    }
    return B;
}

TRect TImgPolygon::PictureBounds()
{
    if (!PlacingByClicks()) return ClosedShapeArea(*this, BuildOutline());
    // The rubber band: the nodes so far and the pointer, with the outline's pen.
    std::vector<TFloatPoint> Band;
    for (const TPoint& P : Nodes()) Band.push_back(TFloatPoint{static_cast<Single>(P.X), static_cast<Single>(P.Y)});
    Band.push_back(TFloatPoint{static_cast<Single>(FPointMoved.X), static_cast<Single>(FPointMoved.Y)});
    TPictureArea A;
    A.AddPolyline(Band, false, static_cast<Single>(std::max(FOutWidth, 0)));
    return A.Bounds(TPoint{FRect.Left, FRect.Top});
}

// The backend's default painter is defined with the polygon, whose whole
// class it needs, so that the backend's unit does not depend on an object's.
void TDocumentBackend::PaintPolygon(TImgPolygon& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Outline)
{
    // While nodes are still being placed by clicks, this default painter draws nothing.
    if (!Shape.PlacingByClicks()) DrawClosedShape(Shape, Target, Outline);
}

void TImgPolygon::Draw(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Target = ToBitmap ? ToBitmap : FBitmap;
    if (!Target) return;
    // The gradients span the rectangle: bring it up to date with the nodes first.
    const Integer Fill = FGradient.GradientFillMode();
    if (FChanged2 && FGradient.GradientMode() != -1 && Fill >= 0 && Fill <= 2 && !PlacingByClicks())
        CalcRect();
    // Built after CalcRect because it copies the rectangle into its bounds.
    TClosedShapeDraw Outline = BuildOutline();
    if (TDocumentBackend* B = Backend()) B->PaintPolygon(*this, *Target, Outline);
}
