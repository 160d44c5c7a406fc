/*
 * Keeps a curve as table rows, one cubic Bezier segment per row, and derives samples, rectangle,
 * handles and text from them. Neighbouring rows each store the node they share, so an edit at a
 * row's start must also write the end of the row before it. In node editing (control mode 2) the
 * rows lead and the rectangle is measured from their samples; in the other modes the rows are
 * recomputed from fractions of the rectangle. The samples are a cache that FChanged2 marks stale
 * and Resample renews at once. A drag starts in Click, which records a snapshot or a handle's
 * position, and AdjustShape then works from that record.
 */
#include "document/ImageFreeShape.h"
#include "document/DocumentBackend.h"

#include <algorithm>
#include <cmath>

#include "document/ImageControlLayer.h"
#include "document/ObjectRows.h"
#include "framework/runtime/SysUtils.h"
#include "document/PictureArea.h"

using namespace ImageDrawRows;


namespace {
// Cells 0 to 7 hold the x and y of start, first control, second control and end point; cells 16 to
// 23 hold the same eight values as fractions of the rectangle.
constexpr Integer CellSmooth = 9, CellStartSelected = 12, CellEndSelected = 13, CellRatios = 16;
constexpr Integer RowCells = 25;
// The mode and the selected index are written here just before saving; the closed flag lives in
// the property row all the time.
constexpr Integer PropMode = 0, PropSelectIndex = 1, PropClosed = 9;
// Samples of one segment at most: a segment spanning more pixels than this
// (only a damaged document has one) is sampled more coarsely.
constexpr Integer MaxSamples = 1 << 16;

Integer ClampCoordinate(Extended V)
{
    // NaN is the one value unequal to itself. It must go before the clamp, which would pass it on
    // to the integer cast.
    if (!(V == V)) return 0;
    // The clamp comes before the cast because converting a floating value outside the Integer
    // range is undefined in C++.
    return static_cast<Integer>(Round(std::clamp(V, static_cast<Extended>(-MaxStoredCoordinate),
                                                 static_cast<Extended>(MaxStoredCoordinate))));
}

// The row text of a new node: start and first control point at the node,
// smooth, not selected.
String NewRowText(Integer X, Integer Y)
{
    // Cells 4 to 7 stay blank: the second control and end point are filled in when the next node
    // is added. The -1 lands in cell 9, the smooth flag.
    const String XY = IntToStr(X) + u"," + IntToStr(Y);
    return XY + u"," + XY + u",,,,,,-1,,,0,0,,,,,,,,,,,";
}

TPoint RoundPoint(const TFloatPoint& P)
{
    return TPoint{ClampCoordinate(P.X), ClampCoordinate(P.Y)};
}

// Half-open, so a node at x = 10 takes 7 to 12, six pixels.
bool InSquare(const TPoint& Pt, const TPoint& Node)
{
    return Pt.X >= Node.X - 3 && Pt.X < Node.X + 3 && Pt.Y >= Node.Y - 3 && Pt.Y < Node.Y + 3;
}

// Right and bottom are excluded, so an empty rectangle contains no point. DrawControlPoint relies
// on this to switch handles off.
bool InRect(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// The partner handle of a dragged one, turned to the opposite side of node N
// and keeping its own length; unchanged when either has no direction.
TPoint Mirrored(const TPoint& Q, const TPoint& N, const TPoint& Partner)
{
    // With N at (0,0), Q at (10,0) and Partner at (0,5), the length 5 is kept and the partner goes
    // to (-5,0).
    const Single L = GPPointDistance(Partner, N);
    if (Q == N || !(L > 0)) return Partner;
    TFloatPoint F;
    PointBeyond(Q, N, L, F);
    return RoundPoint(F);
}

// The point t of the way from A to B.
TFloatPoint Lerp(const TFloatPoint& A, const TFloatPoint& B, Single t)
{
    TFloatPoint F;
    // The distance is counted back from B: for t = 0.25 on a line of 40, the point lies 30 before
    // B.
    PointBeforeF(A, B, GPPointFDistance(A, B) * (1 - t), F);
    return F;
}

TFloatPoint ToFloat(const TPoint& P) { return TFloatPoint{static_cast<Single>(P.X), static_cast<Single>(P.Y)}; }

// A fraction cell in double precision (written with up to 15 digits); 0 when
// it is no number.
Double RatioOf(const TRow& Row, Integer Index)
{
    Double V;
    // V is read only once the parse has succeeded, and V == V turns a parsed NaN into 0.
    return TryStrToFloat(Trim(TextOf(Row, Index)), V) && V == V ? V : 0.0;
}
}  // namespace

// There are four tangent handles at most: 0 and 1 are the controls of the segment before the
// selected node, 2 and 3 those of the selected row. FBeDT_B holds the snapshot a drag works from.
TImgFreeShape::TImgFreeShape(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap), FBeDT(std::make_unique<TDataTable>()),
      FBeDT_B(std::make_unique<TDataTable>()), FCtrTangPoints(4), FCtrTangRects(4)
{
    FShapeType = shFreeShape;
    FControlMode = 2;
    FHandles.SetMinSize(10);
}

TImgFreeShape::~TImgFreeShape() = default;

// ---------------------------------------------------------------------------
// Cells

TPoint TImgFreeShape::BezierPoint(Integer Row, Integer K) const
{
    // K runs from 0 to 3, and Row is not checked here, so callers must keep it below
    // BezierCount().
    const TRow& R = *FBeDT->GetItem(Row);
    return TPoint{IntOf(R, 2 * K), IntOf(R, 2 * K + 1)};
}

// Writes the two cells only. Samples, rectangle and fractions stay as they were until the caller
// renews them.
void TImgFreeShape::SetBezierPoint(Integer Row, Integer K, const TPoint& P)
{
    TRow& R = *FBeDT->GetItem(Row);
    SetInt(R, 2 * K, P.X);
    SetInt(R, 2 * K + 1, P.Y);
}

bool TImgFreeShape::RowFlag(Integer Row, Integer Cell) const { return BoolOf(*FBeDT->GetItem(Row), Cell); }

void TImgFreeShape::SetRowFlag(Integer Row, Integer Cell, bool Value) { SetBool(*FBeDT->GetItem(Row), Cell, Value); }

bool TImgFreeShape::Closed() const { return BoolOf(*FBeDT->PropertyRow(), PropClosed); }

void TImgFreeShape::SetClosed(bool Value) { SetBool(*FBeDT->PropertyRow(), PropClosed, Value); }

Integer TImgFreeShape::SelectPointCount() const
{
    Integer N = 0;
    for (Integer r = 0; r < BezierCount(); ++r) N += RowFlag(r, CellStartSelected) + RowFlag(r, CellEndSelected);
    return N;
}

// Handle 2r is the start of row r and 2r + 1 its end. Call this after each change of the row
// count, since the handle arrays are indexed by row.
void TImgFreeShape::SizeNodeHandles()
{
    FCtrPoints.resize(static_cast<size_t>(2 * BezierCount()));
    FCtrRects.resize(static_cast<size_t>(2 * BezierCount()));
}

// Row 0 wraps round to the last row, which is its neighbour only in a closed shape; callers test
// Closed() first where that matters. An empty table gives -1.
Integer TImgFreeShape::PrevRow(Integer Row) const { return Row > 0 ? Row - 1 : BezierCount() - 1; }

// Index 5, for example, is the end point of row 2.
TPoint TImgFreeShape::NodeOfIndex(Integer Index) const
{
    return BezierPoint(Index / 2, Index % 2 == 0 ? 0 : 3);
}

// An even index is a start node. The first one has a segment before it only when the shape is
// closed; an end node shows just the two handles of its own row.
bool TImgFreeShape::TangentHandlesBeforeExist() const
{
    return FSelectPointIndex >= 0 && FSelectPointIndex % 2 == 0 && (FSelectPointIndex > 0 || Closed());
}

std::vector<TBezierSegment> TImgFreeShape::Segments() const
{
    std::vector<TBezierSegment> Out(static_cast<size_t>(BezierCount()));
    for (Integer r = 0; r < BezierCount(); ++r)
        Out[r] = TBezierSegment{BezierPoint(r, 0), BezierPoint(r, 1), BezierPoint(r, 2), BezierPoint(r, 3)};
    return Out;
}

// ---------------------------------------------------------------------------
// Creating

void TImgFreeShape::AddNewPoint(Integer X, Integer Y)
{
    const Integer Rows = BezierCount();
    // The closing click is moved exactly onto the first node, so that both ends share one
    // coordinate however far off the press was.
    if (FFinalPointAdding && Rows > 0) {
        const TPoint First = BezierPoint(0, 0);
        X = First.X;
        Y = First.Y;
    }
    // A repeated press on the current node adds nothing, which avoids a segment without length.
    if (FBeIndex >= 0 && FBeIndex < Rows && BezierPoint(FBeIndex, 0) == TPoint{X, Y}) return;
    ++FBeIndex;
    // Each row owns two handle indices, so the next start node is two further on; from -2 this
    // gives 0, the first node.
    FSelectPointIndex += 2;
    FLastPoint = TPoint{X, Y};
    if (Rows > 0) {
        // The row before had no end yet. Its second control and its end both go to the new node,
        // so it arrives without a curve until SetControlPoint pulls the handle out.
        SetBezierPoint(Rows - 1, 2, FLastPoint);
        SetBezierPoint(Rows - 1, 3, FLastPoint);
    }
    FBeDT->AddItem(NewRowText(X, Y));
    // The first node of a shape is a corner.
    if (Rows == 0) SetRowFlag(0, CellSmooth, false);
    SizeNodeHandles();
}

void TImgFreeShape::SetControlPoint(Integer X, Integer Y)
{
    const Integer Last = BezierCount() - 1;
    if (Last < 0) return;
    const TPoint P{X, Y};
    SetBezierPoint(Last, 1, P);
    // The first node has no segment before it whose handle could be mirrored.
    if (Last == 0) return;
    TFloatPoint F;
    // The handle on the other side gets the same length in the opposite direction: a node at
    // (100,100) with P at (110,100) gives (90,100).
    PointBeyond(P, FLastPoint, GPPointDistance(P, FLastPoint), F);
    SetBezierPoint(Last - 1, 2, RoundPoint(F));
}

void TImgFreeShape::CreateOver()
{
    FSelectPointIndex = -1;
    // The newest row has a start but no end, so it is no segment. Three placed nodes make three
    // rows, and two segments remain.
    if (BezierCount() > 0) FBeDT->RemoveItemByIndex(BezierCount() - 1);
    if (FFinalPointAdding) {
        // The closing click put its node on the first one, so the last remaining row already ends
        // there. The first node now has two sides and can be smooth.
        SetClosed(true);
        if (BezierCount() > 0) SetRowFlag(0, CellSmooth, true);
    }
    FFinalPointAdding = false;
    FTerminateCreate = false;
    SizeNodeHandles();
    FChanged2 = true;
}

bool TImgFreeShape::PtInFirstPoint(const TPoint& Pt) const
{
    return BezierCount() > 0 && InSquare(Pt, BezierPoint(0, 0));
}

bool TImgFreeShape::PtInLastPoint(const TPoint& Pt) const
{
    return BezierCount() > 0 && InSquare(Pt, BezierPoint(BezierCount() - 1, 3));
}

// ---------------------------------------------------------------------------
// Sampling, rectangle and fractions

void TImgFreeShape::Resample()
{
    // The row count alone does not reveal a moved node, so the flag is needed to get past the
    // early return in CalcBezierPoints.
    FChanged2 = true;
    CalcBezierPoints();
}

void TImgFreeShape::CalcBezierPoints()
{
    const Integer Rows = BezierCount();
    // Samples are reused only while nothing is marked stale and there is one sample list per row.
    if (!FChanged2 && static_cast<Integer>(FPathPoints.size()) == Rows) return;
    // Points and parameters are parallel lists: FPathTs[r][i] is the t of FPathPoints[r][i], which
    // PtInPath needs to split a segment.
    FPathPoints.assign(static_cast<size_t>(Rows), TArrayOfPoint());
    FPathTs.assign(static_cast<size_t>(Rows), std::vector<Single>());
    FPathAllPoints.clear();
    for (Integer r = 0; r < Rows; ++r) {
        const TFloatPoint P[4] = {ToFloat(BezierPoint(r, 0)), ToFloat(BezierPoint(r, 1)), ToFloat(BezierPoint(r, 2)),
                                  ToFloat(BezierPoint(r, 3))};
        auto Sample = [&](Integer n) {
            TArrayOfPoint& Pts = FPathPoints[r];
            std::vector<Single>& Ts = FPathTs[r];
            Pts.resize(static_cast<size_t>(n + 1));
            Ts.resize(static_cast<size_t>(n + 1));
            for (Integer i = 0; i <= n; ++i) {
                const Extended t = static_cast<Extended>(i) / n, u = 1 - t;
                // The Bernstein weights add up to 1. At i = 0 only a is left and at i = n only d,
                // so the samples begin and end exactly on the nodes.
                const Extended a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
                Pts[i] = TPoint{ClampCoordinate(a * P[0].X + b * P[1].X + c * P[2].X + d * P[3].X),
                                ClampCoordinate(a * P[0].Y + b * P[1].Y + c * P[2].Y + d * P[3].Y)};
                Ts[i] = static_cast<Single>(t);
            }
        };
        // A first pass of 100 steps measures the segment, because its extent is not known before
        // it is sampled.
        Sample(100);
        TRect B;
        GetPointsRect(FPathPoints[r], B);
        const Integer n = Max(B.Right - B.Left, B.Bottom - B.Top);
        // One step per pixel of the longer side keeps neighbouring samples close together, as the
        // hit tests compare against samples only. A segment 400 wide and 150 high gets 400 steps,
        // thus 401 points.
        if (n > 100) Sample(Min(n, MaxSamples));
        // The joined list repeats each shared node, once as an end and once as a start.
        FPathAllPoints.insert(FPathAllPoints.end(), FPathPoints[r].begin(), FPathPoints[r].end());
    }
}

// The reverse of CalcPointsRatio, to be used after the rectangle has changed. The fractions must
// have been written before that: a missing one reads as 0 and puts the point on the left or top
// edge.
void TImgFreeShape::CalcPoints(bool)
{
    // In node editing the nodes are the truth; elsewhere they follow the rectangle.
    if (FCreating || FControlMode == 2) return;
    for (Integer r = 0; r < BezierCount(); ++r) {
        TRow& Row = *FBeDT->GetItem(r);
        for (Integer k = 0; k < 8; k += 2) {
            // A fraction of 0.25 in a rectangle 200 wide with Left 50 gives 50 + 50 = 100.
            const Extended X = Round(Width() * static_cast<Extended>(RatioOf(Row, CellRatios + k)));
            const Extended Y = Round(Height() * static_cast<Extended>(RatioOf(Row, CellRatios + k + 1)));
            SetInt(Row, k, ClampCoordinate(X + FRect.Left));
            SetInt(Row, k + 1, ClampCoordinate(Y + FRect.Top));
        }
    }
}

void TImgFreeShape::CalcPointsRatio()
{
    // A flat shape has no ratio across its flat side: 0 rather than a division by 0.
    const Integer W = Width(), H = Height();
    // V = 100 with origin 50 and size 200 is stored as 0.25.
    auto Ratio = [](Integer V, Integer Origin, Integer Size) {
        return Size != 0 ? FloatToStr(static_cast<Extended>(V - Origin) / Size) : String(u"0");
    };
    for (Integer r = 0; r < BezierCount(); ++r) {
        TRow& Row = *FBeDT->GetItem(r);
        for (Integer k = 0; k < 8; k += 2) {
            // A control point may lie outside the rectangle, so fractions below 0 or above 1 are
            // normal and are kept.
            SetText(Row, CellRatios + k, Ratio(IntOf(Row, k), FRect.Left, W));
            SetText(Row, CellRatios + k + 1, Ratio(IntOf(Row, k + 1), FRect.Top, H));
        }
    }
}

void TImgFreeShape::CalcRect()
{
    CalcBezierPoints();
    // Without samples there is nothing to measure, and the rectangle keeps its last value.
    if (FPathAllPoints.empty()) return;
    TRect R;
    // The box encloses the curve's samples, not its control points, which may stick out of it.
    GetPointsRect(FPathAllPoints, R);
    SetSRect(R);
}

// ---------------------------------------------------------------------------
// Moving

void TImgFreeShape::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    TImgShape::MoveShape(X1, Y1, X2, Y2);
    // The shift is counted from the last recorded position, which then moves to (X2, Y2). Going
    // from 10 to 15 and on to 18 shifts by 5 and then by 3; without the update the second step
    // would shift by 8.
    ShiftPoints(X2 - FHandles.StartX(), Y2 - FHandles.StartY());
    FHandles.SetStartX(X2);
    FHandles.SetStartY(Y2);
}

void TImgFreeShape::OffsetShape(Integer DX, Integer DY)
{
    TImgShape::OffsetShape(DX, DY);
    ShiftPoints(DX, DY);
}

void TImgFreeShape::ShiftPoints(Integer DX, Integer DY)
{
    for (Integer r = 0; r < BezierCount(); ++r)
        for (Integer k = 0; k < 4; ++k) {
            TPoint P = BezierPoint(r, k);
            IncPoint(P, DX, DY);
            SetBezierPoint(r, k, P);
        }
    // The samples move with the nodes rather than being taken again.
    for (TArrayOfPoint& Pts : FPathPoints)
        for (TPoint& P : Pts) IncPoint(P, DX, DY);
    // Both sample lists must move: PtInPath reads the one per segment, PtInShape the joined one.
    for (TPoint& P : FPathAllPoints) IncPoint(P, DX, DY);
}

// ---------------------------------------------------------------------------
// Hit tests

bool TImgFreeShape::PtInShape(Integer X, Integer Y)
{
    TPoint P{X, Y};
    // The stored nodes are not turned, so the point is turned back by the angle instead of turning
    // the whole curve.
    if (FAngle != 0) RotatePoint(FCenterPoint, P, P, -FAngle);
    // FRect is the samples' bounding box, its Right and Bottom the largest
    // coordinates themselves: one larger it holds every sample, so that a
    // flat shape keeps a body. An outline is hit within its reach of the
    // curve, beyond the box too.
    const Integer Reach = FIsFill ? 0 : FOutWidth / 2 + 1;
    // Int64 keeps the sums from overflowing when a coordinate lies near the end of the Integer
    // range.
    auto InBox = [&](Integer Grow) {
        return Int64(P.X) >= Int64(FRect.Left) - Grow && Int64(P.X) <= Int64(FRect.Right) + Grow &&
               Int64(P.Y) >= Int64(FRect.Top) - Grow && Int64(P.Y) <= Int64(FRect.Bottom) + Grow;
    };
    // A cheap test before any sampling. An outline 6 wide reaches 6 / 2 + 1 = 4 pixels beyond the
    // box.
    if (!InBox(std::max(Reach, 0))) return false;
    // A selected shape in mode 1 or 4 can be gripped anywhere in its rectangle, even where the
    // curve leaves it empty.
    bool Hit = FSelected && (FControlMode == 1 || FControlMode == 4) && InBox(0);
    if (!Hit) {
        CalcBezierPoints();
        if (FIsFill) {
            Hit = PtInPolygon(P, FPathAllPoints);
        } else {
            Hit = std::any_of(FPathAllPoints.begin(), FPathAllPoints.end(),
                              [&](const TPoint& Q) { return GPPointDistance(P, Q) <= static_cast<Single>(Reach); });
        }
    }
    if (!Hit) return false;
    FHandles.SetCurrentCursor(crSizeAll);
    // Index -1 means no handle, so the press counts as one on the body.
    FHandles.SetCurrentCtrIndex(-1);
    return true;
}

bool TImgFreeShape::PtInPath(Integer X, Integer Y)
{
    // The margin of 10 is wider than the 4 pixels accepted below, so no sample near enough is lost
    // here.
    if (!(X >= FRect.Left - 10 && X < FRect.Right + 10 && Y >= FRect.Top - 10 && Y < FRect.Bottom + 10)) return false;
    CalcBezierPoints();
    const TPoint P{X, Y};
    for (size_t r = 0; r < FPathPoints.size(); ++r) {
        // Starts above the limit of 4, so the first sample that is near enough is taken and later
        // ones must be nearer.
        Single Best = 5;
        bool Found = false;
        for (size_t i = 0; i < FPathPoints[r].size(); ++i) {
            const Single D = GPPointDistance(P, FPathPoints[r][i]);
            if (D < 4 && D < Best) {
                Best = D;
                Found = true;
                // Point, row and t are what AddNodePoint splits at, so a successful test has to
                // come before it.
                FPointAdded = FPathPoints[r][i];
                FPointAddToBeIndex = static_cast<Integer>(r);
                FT = FPathTs[r][i];
            } else if (Found && D >= 4) {
                // Once the curve has moved away again the nearest sample of this pass is known; a
                // later pass of the same segment is not looked at.
                break;
            }
        }
        if (Found) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Drawing

std::vector<TPoint> TImgFreeShape::CreatingChain() const
{
    std::vector<TPoint> Chain;
    const Integer Rows = BezierCount();
    if (Rows == 0) return Chain;
    // While the button is down the newest node is still having its handle pulled, so no segment
    // runs from it to the pointer yet.
    const bool Down = FParent && FParent->Pointer().Keys.LeftDown;
    const Integer Newest = Rows - 1;
    for (Integer r = 0; r < Rows; ++r) {
        if (Down && r == Newest) continue;
        Chain.push_back(BezierPoint(r, 0));
        Chain.push_back(BezierPoint(r, 1));
        // The segment that follows the pointer has no second handle yet, so the pointer's position
        // stands in for both control and end.
        Chain.push_back(r == Newest ? FPointMoved : BezierPoint(r, 2));
    }
    // The chain is three points per segment plus a last one. Three rows give 3 * 3 + 1 = 10 points
    // with the button up and 2 * 3 + 1 = 7 with it down; a single row with the button down gives
    // none.
    if (!Down) Chain.push_back(FPointMoved);
    else if (Newest > 0) Chain.push_back(BezierPoint(Newest - 1, 3));
    return Chain;
}

TRect TImgFreeShape::PictureBounds()
{
    TPictureArea A;
    const Single Reach = MiterReach(static_cast<Single>(std::max(FOutWidth, 0)));
    auto Add = [&](const TPoint& P) { A.Add(static_cast<Single>(P.X), static_cast<Single>(P.Y), Reach); };
    if (FCreating) {
        // The pen's chain of Beziers while the shape is placed.
        for (const TPoint& P : CreatingChain()) Add(P);
    } else {
        // Filled and outlined (an object with neither shows its outline), turned.
        A.SetTurn(FAngle, TurnCentre());
        // A Bezier curve stays within the hull of its four points, so adding these bounds it
        // without sampling, if somewhat generously.
        for (const TBezierSegment& B : Segments()) {
            Add(B.S);
            Add(B.C1);
            Add(B.C2);
            Add(B.E);
        }
    }
    return A.Bounds(TPoint{FRect.Left, FRect.Top});
}

void TImgFreeShape::Draw(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Target = ToBitmap ? ToBitmap : FBitmap;
    if (!Target || BezierCount() == 0) return;
    // Without a backend nothing is drawn.
    if (TDocumentBackend* B = Backend()) B->PaintFreeShape(*this, *Target);
}

// ---------------------------------------------------------------------------
// Handles

void TImgFreeShape::CalcControlPoints()
{
    if (!FCreating && FControlMode != 2) {
        TImgShape::CalcControlPoints();
        return;
    }
    const Integer Rows = BezierCount();
    SizeNodeHandles();
    // P is taken by value because PointToView changes its argument; the nodes themselves must stay
    // in picture coordinates.
    auto View = [this](TPoint P) {
        FHandles.PointToView(P);
        return P;
    };
    if (FSelectPointIndex >= 0 && FSelectPointIndex / 2 < Rows) {
        const Integer r = FSelectPointIndex / 2, p = PrevRow(r);
        // Slots 0 and 1 are filled only when a segment comes before the node; DrawControlPoint
        // makes the same test before it reads them.
        if (TangentHandlesBeforeExist()) {
            FCtrTangPoints[0] = View(BezierPoint(p, 1));
            FCtrTangPoints[1] = View(BezierPoint(p, 2));
        }
        FCtrTangPoints[2] = View(BezierPoint(r, 1));
        FCtrTangPoints[3] = View(BezierPoint(r, 2));
    }
    for (Integer r = 0; r < Rows; ++r) {
        FCtrPoints[2 * r] = View(BezierPoint(r, 0));
        FCtrPoints[2 * r + 1] = View(BezierPoint(r, 3));
    }
}

void TImgFreeShape::PaintTangent(TInvertPen& Pen, TCustomBitmap32& Dst, Integer Tangent, Integer Node)
{
    const TPoint& T = FCtrTangPoints[Tangent];
    // Tangent rectangles must be set before this call, since the handle's picture is placed by
    // them.
    if (Node < 0 || Node >= static_cast<Integer>(FCtrPoints.size())) return;
    const TPoint& N = FCtrPoints[Node];
    // A handle lying on its node is not painted, but its rectangle stays set, so PtInControl can
    // still find it with Shift.
    if (T == N) return;
    Pen.Line(T.X, T.Y, N.X, N.Y);
    Dst.Draw(FCtrTangRects[Tangent].Left, FCtrTangRects[Tangent].Top, FParent->HandlePictures().CtrBmpW2.get());
}

void TImgFreeShape::PaintHotSquare(TCustomBitmap32& Dst, const TPoint& P)
{
    // A yellow square with a red rim: a press here joins the shape's end.
    Dst.FillRectS(P.X - 3, P.Y - 3, P.X + 4, P.Y + 4, ColorToColor32(0x00FFFF));
    // TColor keeps red in its lowest byte, so 0x0000FF is red.
    Dst.FrameRectS(P.X - 3, P.Y - 3, P.X + 4, P.Y + 4, ColorToColor32(0x0000FF));
}

void TImgFreeShape::DrawControlPoint(TCustomBitmap32* ToBitmap)
{
    if (!FCreating && FControlMode != 2) {
        TImgShape::DrawControlPoint(ToBitmap);
        return;
    }
    if (!FParent) return;
    // Rows may have been added or removed since the handles were last sized, and the loops below
    // index by row.
    if (FCtrPoints.size() != static_cast<size_t>(2 * BezierCount())) SizeNodeHandles();
    TCustomBitmap32& Dst = ToBitmap ? *ToBitmap : *FBitmap;
    const Integer Rows = BezierCount();
    const Integer e = FParent->HandlePictures().CtrBmpY.get()->Width() / 2;
    auto Square = [e](const TPoint& P) { return TRect{P.X - e, P.Y - e, P.X + e, P.Y + e}; };
    TInvertPen Pen(Dst);
    // Emptied first, so that handles which are not shown this time cannot be hit at their old
    // place.
    for (TRect& R : FCtrTangRects) R = TRect{};
    const Integer Index = FSelectPointIndex;
    if ((FCreating || FSelected) && Index >= 0 && Index / 2 < Rows) {
        if (TangentHandlesBeforeExist()) {
            FCtrTangRects[0] = Square(FCtrTangPoints[0]);
            FCtrTangRects[1] = Square(FCtrTangPoints[1]);
            // j is the end of the segment before and j - 1 its start. Index 4 gives 3 and 2; index
            // 0 of a closed shape wraps round to the last row's end.
            const Integer j = Index == 0 ? 2 * Rows - 1 : Index - 1;
            PaintTangent(Pen, Dst, 0, j - 1);
            PaintTangent(Pen, Dst, 1, j);
        }
        // While placing, the newest row has no end, so only its first handle exists.
        if (FCreating) {
            FCtrTangRects[2] = Square(FCtrTangPoints[2]);
            PaintTangent(Pen, Dst, 2, Index);
        } else {
            // Rounds down to the row's start node: 5 and 4 both give 4.
            const Integer k = Index / 2 * 2;
            FCtrTangRects[2] = Square(FCtrTangPoints[2]);
            FCtrTangRects[3] = Square(FCtrTangPoints[3]);
            PaintTangent(Pen, Dst, 2, k);
            PaintTangent(Pen, Dst, 3, k + 1);
        }
    }
    if (FSelected) {
        for (Integer i = 0; i < 2 * Rows; ++i) {
            const Integer r = i / 2;
            // An end node lies on the next row's start and would be drawn twice, so only the free
            // end of an open shape gets its own square. Three rows show 0, 2, 4 and 5 when open,
            // and 0, 2 and 4 when closed.
            if (i % 2 == 1 && (r < Rows - 1 || Closed())) {
                FCtrRects[i] = TRect{};
                continue;
            }
            const TRect R = Square(FCtrPoints[i]);
            FCtrRects[i] = R;
            if (i % 2 == 0 && RowFlag(r, CellStartSelected))
                Dst.Draw(R.Left, R.Top, RowFlag(r, CellSmooth) ? FParent->HandlePictures().CtrBmpG.get() : FParent->HandlePictures().CtrBmpB.get());
            else if (i % 2 == 1 && RowFlag(r, CellEndSelected))
                Dst.Draw(R.Left, R.Top, FParent->HandlePictures().CtrBmpB.get());
            else
                Pen.Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
        }
    }
    if (FCreating) {
        // Closing needs more than one node, and a curve being appended to another shape is not
        // closed onto its own start.
        if (Rows > 1 && !FParent->Pointer().Keys.LeftDown && !FAppending && PtInFirstPoint(FPointMoved))
            PaintHotSquare(Dst, FCtrPoints[0]);
    } else if (Rows > 0) {
        if (FAppendFromStartPoint) PaintHotSquare(Dst, FCtrPoints[0]);
        if (FAppendFromEndPoint) PaintHotSquare(Dst, FCtrPoints[2 * Rows - 1]);
    }
}

bool TImgFreeShape::PtInControl(Integer X, Integer Y)
{
    if (!FCreating && FControlMode != 2) return TImgShape::PtInControl(X, Y);
    // Both indices are reset first, so that a miss does not leave the handle of an earlier test
    // active.
    FCurrentCtrTangIndex = -1;
    FHandles.SetCurrentCtrIndex(-1);
    if (!FSelected) return false;
    bool Hit = false;
    for (size_t i = 0; i < FCtrRects.size(); ++i) {
        if (!InRect(FCtrRects[i], X, Y)) continue;
        FHandles.SetCurrentCursor(crHandPoint);
        FHandles.SetCurrentCtrIndex(static_cast<Integer>(i));
        // With Shift a tangent handle lying on its node wins.
        if (!(FParent && FParent->Pointer().Keys.Shift)) return true;
        // The node found is kept as the answer in case no tangent handle lies under the pointer.
        Hit = true;
        break;
    }
    for (Integer t = 0; t < 4; ++t) {
        if (!InRect(FCtrTangRects[t], X, Y)) continue;
        FHandles.SetCurrentCursor(crHandPoint);
        FCurrentCtrTangIndex = t;
        // A tangent handle reports the selected node as its control index; FCurrentCtrTangIndex
        // tells Click and AdjustShape that the handle is meant, not the node.
        FHandles.SetCurrentCtrIndex(FSelectPointIndex);
        return true;
    }
    return Hit;
}

// ---------------------------------------------------------------------------
// Node editing

void TImgFreeShape::SetSelectPointIndex(Integer Value)
{
    // Pressing the node that is already current leaves the flags alone, so a group picked with
    // Ctrl survives the press and can be dragged.
    if (Value == FSelectPointIndex) return;
    FSelectPointIndex = Value;
    const Integer Rows = BezierCount();
    if (Value < 0) {
        for (Integer r = 0; r < Rows; ++r) {
            SetRowFlag(r, CellStartSelected, false);
            SetRowFlag(r, CellEndSelected, false);
        }
    } else if (FParent && FParent->Pointer().Keys.Ctrl) {
        // Ctrl adds the node to those selected and removes none.
        if (Value / 2 < Rows) SetRowFlag(Value / 2, Value % 2 == 1 ? CellEndSelected : CellStartSelected, true);
    } else {
        for (Integer r = 0; r < Rows; ++r) {
            SetRowFlag(r, CellStartSelected, Value % 2 == 0 && r == Value / 2);
            SetRowFlag(r, CellEndSelected, Value % 2 == 1 && r == Value / 2);
        }
    }
    // The parent is not told while a shape is being placed or loaded.
    if (!FCreating && !FLoading && FParent) FParent->ShapeStateChanged();
}

void TImgFreeShape::TakeSnapshot()
{
    // AdjustShape adds the whole offset of the drag to these coordinates at each step, so steps
    // neither add up nor gather rounding errors.
    FBeDT_B->Clear();
    for (Integer r = 0; r < BezierCount(); ++r) FBeDT_B->AddItem(FBeDT->GetItem(r), true);
}

void TImgFreeShape::Click()
{
    TImgShape::Click();
    if (FControlMode == 4) {
        TakeSnapshot();
        return;
    }
    if (FControlMode != 2) return;
    const Integer Rows = BezierCount();
    if (FCurrentCtrTangIndex < 0) {
        if (FHandles.CurrentCtrIndex() < 0 || FHandles.CurrentCtrIndex() >= 2 * Rows) return;
        SetSelectPointIndex(FHandles.CurrentCtrIndex());
        TakeSnapshot();
        const TPoint N = NodeOfIndex(FHandles.CurrentCtrIndex());
        // The drag starts from the node itself rather than from the spot pressed within its
        // square.
        FHandles.SetStartX(N.X);
        FHandles.SetStartY(N.Y);
        return;
    }
    if (FSelectPointIndex < 0 || FSelectPointIndex / 2 >= Rows) return;
    const Integer r = FSelectPointIndex / 2, p = PrevRow(r);
    // Handles 0 and 1 are points 1 and 2 of the row before, handles 2 and 3 are points 1 and 2 of
    // the selected row.
    const TPoint Start = FCurrentCtrTangIndex <= 1 ? BezierPoint(p, FCurrentCtrTangIndex + 1)
                                                   : BezierPoint(r, FCurrentCtrTangIndex - 1);
    FHandles.SetStartX(Start.X);
    FHandles.SetStartY(Start.Y);
}

void TImgFreeShape::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    if (FControlMode == 1 || FControlMode == 3) {
        TImgShape::AdjustShape(X1, Y1, X2, Y2);
        return;
    }
    const Integer dx = X2 - X1, dy = Y2 - Y1;
    const Integer Rows = BezierCount();
    // The snapshot belongs to this drag only while it matches the rows.
    const bool Snapshot = FBeDT_B->ItemCount() == Rows;
    auto Snap = [this](Integer Row, Integer K) {
        const TRow& R = *FBeDT_B->GetItem(Row);
        return TPoint{IntOf(R, 2 * K), IntOf(R, 2 * K + 1)};
    };
    auto Moved = [&](Integer Row, Integer K) {
        TPoint P = Snap(Row, K);
        IncPoint(P, dx, dy);
        return P;
    };
    if (FControlMode == 4) {
        const Integer i = FHandles.CurrentCtrIndex();
        // Only handles 5 to 8 shear, and without a matching snapshot there is no base to shear
        // from.
        if (!Snapshot || i < 5 || i > 8) return;
        const Extended cx = FRect.Left + Width() / 2.0, cy = FRect.Top + Height() / 2.0;
        const Extended hw = Width() / 2.0, hh = Height() / 2.0;
        // A flat shape has no ratio across its flat side: it is not sheared.
        auto Ratio = [](Extended D, Extended Half) { return Half != 0 ? D / Half : 0.0L; };
        for (Integer r = 0; r < Rows; ++r)
            for (Integer k = 0; k < 4; ++k) {
                TPoint P = Snap(r, k);
                switch (i) {
                // The shift grows with the distance from the centre line. With Top 0, height 100
                // and dx = 10, a point at y = 0 moves by 10, at y = 50 by 0 and at y = 100 by -10;
                // case 6 mirrors this for the bottom.
                case 5: P.X += static_cast<Integer>(Round(Ratio(cy - P.Y, hh) * dx)); break;
                case 6: P.X += static_cast<Integer>(Round(Ratio(P.Y - cy, hh) * dx)); break;
                // The same across the width: the left side follows dy in full and the right side
                // goes the opposite way.
                case 7: P.Y += static_cast<Integer>(Round(Ratio(cx - P.X, hw) * dy)); break;
                default: P.Y += static_cast<Integer>(Round(Ratio(P.X - cx, hw) * dy)); break;
                }
                SetBezierPoint(r, k, P);
            }
        // The fractions must take up the sheared form, or the next CalcPoints would bring the old
        // one back.
        CalcPointsRatio();
        return;
    }
    if (FControlMode != 2) return;
    if (FCurrentCtrTangIndex < 0) {
        if (FHandles.CurrentCtrIndex() < 0 || !Snapshot) return;
        for (Integer r = 0; r < Rows; ++r) {
            if (RowFlag(r, CellStartSelected)) {
                // A node takes its handles along, so its tangents keep their direction. Each
                // target comes from the snapshot, so a point written twice still moves once.
                SetBezierPoint(r, 0, Moved(r, 0));
                SetBezierPoint(r, 1, Moved(r, 1));
                // The first node of an open shape has no segment before it to keep joined.
                if (r > 0 || Closed()) {
                    const Integer p = PrevRow(r);
                    SetBezierPoint(p, 2, Moved(p, 2));
                    SetBezierPoint(p, 3, Moved(p, 3));
                }
            }
            if (RowFlag(r, CellEndSelected)) {
                SetBezierPoint(r, 2, Moved(r, 2));
                SetBezierPoint(r, 3, Moved(r, 3));
            }
        }
        return;
    }
    if (FSelectPointIndex < 0 || FSelectPointIndex / 2 >= Rows) return;
    const Integer r = FSelectPointIndex / 2, p = PrevRow(r);
    // Keeps the gap between the press and the handle: a handle at (40,40) pressed at (42,41) and
    // dragged to (52,41) goes to (50,40).
    const TPoint Q{X2 + FHandles.StartX() - X1, Y2 + FHandles.StartY() - Y1};
    const bool Ctrl = FParent && FParent->Pointer().Keys.Ctrl;
    switch (FCurrentCtrTangIndex) {
    case 0:
        SetBezierPoint(p, 1, Q);
        // This handle leaves the start of the row before. Its partner is not turned with it, so
        // that node becomes a corner.
        SetRowFlag(p, CellSmooth, false);
        break;
    case 1:
        SetBezierPoint(p, 2, Q);
        // On a smooth node, or with Ctrl on a corner too, the handle across the node turns along.
        if (Ctrl || RowFlag(r, CellSmooth))
            SetBezierPoint(r, 1, Mirrored(Q, BezierPoint(p, 3), BezierPoint(r, 1)));
        break;
    case 2:
        SetBezierPoint(r, 1, Q);
        if ((r > 0 || Closed()) && (Ctrl || RowFlag(r, CellSmooth)))
            SetBezierPoint(p, 2, Mirrored(Q, BezierPoint(r, 0), BezierPoint(p, 2)));
        break;
    case 3:
        SetBezierPoint(r, 2, Q);
        // The smooth flag of a segment's end node is kept by the row that starts there, which
        // after the last row is row 0.
        SetRowFlag(r + 1 < Rows ? r + 1 : 0, CellSmooth, false);
        break;
    default: break;
    }
}

void TImgFreeShape::UnSelect()
{
    TImgShape::UnSelect();
    FPointAdding = false;
    SetSelectPointIndex(-1);
}

bool TImgFreeShape::SetCommonTangent(bool Value)
{
    bool Changed = false;
    for (Integer r = 0; r < BezierCount(); ++r) {
        // The start of an open shape has one side only, so there is nothing to be smooth with.
        if (!RowFlag(r, CellStartSelected) || (r == 0 && !Closed())) continue;
        if (RowFlag(r, CellSmooth) == Value) continue;
        // Only the flag changes here; the handles keep their places until one of them is dragged.
        SetRowFlag(r, CellSmooth, Value);
        Changed = true;
    }
    return Changed;
}

bool TImgFreeShape::HideTangent()
{
    bool Changed = false;
    auto Collapse = [&](Integer Row, Integer K, Integer OntoK) {
        // A control point on its node gives the curve no direction of its own there; with both
        // collapsed the segment is a straight line.
        const TPoint Onto = BezierPoint(Row, OntoK);
        if (BezierPoint(Row, K) == Onto) return;
        SetBezierPoint(Row, K, Onto);
        Changed = true;
    };
    for (Integer r = 0; r < BezierCount(); ++r) {
        if (RowFlag(r, CellStartSelected)) {
            Collapse(r, 1, 0);
            // The incoming handle of a start node belongs to the row before, where it folds onto
            // that row's end.
            if (r > 0 || Closed()) Collapse(PrevRow(r), 2, 3);
        }
        if (RowFlag(r, CellEndSelected)) Collapse(r, 2, 3);
    }
    if (Changed) Resample();
    return Changed;
}

void TImgFreeShape::DeleteBezierByIndex(Integer Index)
{
    if (Index < 0 || Index >= BezierCount()) return;
    FBeDT->RemoveItemByIndex(Index);
    SizeNodeHandles();
}

void TImgFreeShape::DeleteSelectPoints()
{
    // Runs from the last row down, so that a removal does not shift the rows still to be looked
    // at.
    for (Integer a = BezierCount() - 1; a >= 0; --a) {
        if (a >= BezierCount() || !(RowFlag(a, CellStartSelected) || RowFlag(a, CellEndSelected))) continue;
        const Integer Rows = BezierCount();
        // An inner node joins its neighbours; so does the last segment's
        // start node of an open shape, which keeps the free end.
        const bool OpenEndKept = a == Rows - 1 && !Closed() && !RowFlag(a, CellEndSelected);
        if (a > 0 && (a < Rows - 1 || OpenEndKept)) {
            // The row before takes over the second control and end of the removed one. With rows
            // A-B, B-C and C-D, deleting B leaves A-C and C-D, still joined.
            SetBezierPoint(a - 1, 2, BezierPoint(a, 2));
            SetBezierPoint(a - 1, 3, BezierPoint(a, 3));
        }
        DeleteBezierByIndex(a);
        // Losing the first or last row breaks the ring, so the shape becomes open. Rows is the
        // count before the removal.
        if ((a == 0 || a == Rows - 1) && BezierCount() > 0) SetClosed(false);
    }
    if (BezierCount() == 0) return;
    SetSelectPointIndex(-1);
    Resample();
}

void TImgFreeShape::CloseShape()
{
    const Integer Last = BezierCount() - 1;
    if (Last < 0) return;
    const TPoint E = BezierPoint(Last, 3), First = BezierPoint(0, 0);
    TPoint C2 = BezierPoint(Last, 2);
    // The control point moves by the same step as the end, so the final tangent keeps its length
    // and direction.
    IncPoint(C2, First.X - E.X, First.Y - E.Y);
    SetBezierPoint(Last, 3, First);
    SetBezierPoint(Last, 2, C2);
    SetClosed(true);
    // SetSelectPointIndex returns at once when -1 is already set, so the parent has to be told
    // here.
    if (FSelectPointIndex < 0) {
        if (FParent) FParent->ShapeStateChanged();
    } else {
        SetSelectPointIndex(-1);
    }
    Resample();
}

void TImgFreeShape::BreakNode()
{
    const Integer Rows = BezierCount();
    if (Rows == 0) return;
    // Turns the ring until the selected node starts row 0. With five rows and index 4, thus row 2,
    // three moves give the order 2, 3, 4, 0, 1. An index of 0 or less needs no turning.
    if (FSelectPointIndex > 0 && FSelectPointIndex / 2 < Rows)
        for (Integer n = (Rows - FSelectPointIndex / 2) % Rows; n > 0; --n) FBeDT->MoveItem(Rows - 1, 0);
    // The two ends no longer coincide, so that either can be picked.
    for (Integer k : {2, 3}) {
        TPoint P = BezierPoint(Rows - 1, k);
        IncPoint(P, 2, 2);
        SetBezierPoint(Rows - 1, k, P);
    }
    SetClosed(false);
    SetSelectPointIndex(-1);
    Resample();
}

void TImgFreeShape::AddNodePoint()
{
    const Integer p = FPointAddToBeIndex;
    if (p < 0 || p >= BezierCount()) return;
    const Single t = FT;
    // All four points are read before the insertion, since row p is overwritten below.
    const TFloatPoint S = ToFloat(BezierPoint(p, 0)), C1 = ToFloat(BezierPoint(p, 1)), C2 = ToFloat(BezierPoint(p, 2));
    const TPoint OldE = BezierPoint(p, 3);
    const TFloatPoint E = ToFloat(OldE);
    auto Copy = std::make_unique<TRow>();
    // Copying an existing row supplies the full set of cells; its coordinates and flags are
    // replaced.
    Copy->CopyFrom(FBeDT->GetItem(BezierCount() - 1));
    SetBool(*Copy, CellSmooth, true);
    SetBool(*Copy, CellStartSelected, false);
    SetBool(*Copy, CellEndSelected, false);
    FBeDT->InsertItem(p + 1, Copy.release(), false);
    // De Casteljau's split, which leaves the form unchanged apart from rounding. For (0,0),
    // (0,40), (80,40), (80,0) at t = 0.5 the Q points are (0,20), (40,40), (80,20) and the R
    // points (20,30), (60,30).
    const TPoint Q0 = RoundPoint(Lerp(S, C1, t)), Q1 = RoundPoint(Lerp(C1, C2, t)), Q2 = RoundPoint(Lerp(C2, E, t));
    const TFloatPoint R0 = Lerp(ToFloat(Q0), ToFloat(Q1), t), R1 = Lerp(ToFloat(Q1), ToFloat(Q2), t);
    SetBezierPoint(p, 1, Q0);
    SetBezierPoint(p, 2, RoundPoint(R0));
    // Both halves get the same stored sample, so they meet exactly.
    SetBezierPoint(p, 3, FPointAdded);
    SetBezierPoint(p + 1, 0, FPointAdded);
    SetBezierPoint(p + 1, 1, RoundPoint(R1));
    SetBezierPoint(p + 1, 2, Q2);
    SetBezierPoint(p + 1, 3, OldE);
    SizeNodeHandles();
    // Row p + 1 starts at the new node, and its handle index is 2 * (p + 1).
    SetSelectPointIndex(2 * p + 2);
    Resample();
}

void TImgFreeShape::RotateToCurrent()
{
    if (FAngle == 0) return;
    for (Integer r = 0; r < BezierCount(); ++r)
        for (Integer k = 0; k < 4; ++k) {
            TPoint P;
            // Writes the turn into the nodes. FAngle and the samples are not changed here, and a
            // second call would turn the nodes again.
            RotatePoint(FCenterPoint, BezierPoint(r, k), P, FAngle);
            SetBezierPoint(r, k, P);
        }
}

void TImgFreeShape::AppendShape(TImgFreeShape& objShape)
{
    const Integer Added = objShape.BezierCount();
    if (Added > 0 && BezierCount() > 0) {
        if (FAppendFromEndPoint) {
            // The added curve's first point is put exactly onto the free end, so no gap is left.
            // This changes objShape itself.
            objShape.SetBezierPoint(0, 0, BezierPoint(BezierCount() - 1, 3));
            for (Integer r = 0; r < Added; ++r) FBeDT->AddItem(objShape.FBeDT->GetItem(r), true);
        } else if (FAppendFromStartPoint) {
            objShape.SetBezierPoint(0, 0, BezierPoint(0, 0));
            // Joining at the start needs the added curve reversed. Rows A-X and X-Y become X-A and
            // Y-X, and inserting each at the front gives Y-X, X-A, then the old rows.
            for (Integer r = 0; r < Added; ++r) {
                // S and C1 are saved first because the swap overwrites them.
                const TPoint S = objShape.BezierPoint(r, 0), C1 = objShape.BezierPoint(r, 1);
                objShape.SetBezierPoint(r, 0, objShape.BezierPoint(r, 3));
                objShape.SetBezierPoint(r, 1, objShape.BezierPoint(r, 2));
                objShape.SetBezierPoint(r, 2, C1);
                objShape.SetBezierPoint(r, 3, S);
                FBeDT->InsertItem(0, objShape.FBeDT->GetItem(r), true);
            }
        }
    }
    // Cleared even when nothing was joined, so that a later call cannot act on an old choice.
    FAppendFromStartPoint = false;
    FAppendFromEndPoint = false;
    SizeNodeHandles();
    FChanged2 = true;
}

// ---------------------------------------------------------------------------
// Stored form

String TImgFreeShape::GetPoints() const
{
    TRow& Props = *FBeDT->PropertyRow();
    // Mode and selection live in fields, so they are copied into the property row before the text
    // is made.
    SetInt(Props, PropMode, FControlMode);
    SetInt(Props, PropSelectIndex, FSelectPointIndex);
    // Within one cell of the object table: no cell or row separators.
    // The saving form: a property cell holding "#" must not end the
    // property row when the text is read back.
    String S = FBeDT->ToString(true);
    // A row text such as "10,20|" is stored as "10<20>"; SetPoints turns it back.
    std::replace(S.begin(), S.end(), u',', u'<');
    std::replace(S.begin(), S.end(), u'|', u'>');
    return S;
}

void TImgFreeShape::SetPoints(const String& S)
{
    String Text = S;
    std::replace(Text.begin(), Text.end(), u'<', u',');
    std::replace(Text.begin(), Text.end(), u'>', u'|');
    FBeDT->Clear();
    // Cleared separately, so that an empty text does not leave the old closed flag behind.
    FBeDT->PropertyRow()->Clear();
    if (!Text.empty()) FBeDT->Init(Text);
    // Text from elsewhere: every row gets its 25 cells and coordinates a
    // drag or a product cannot overflow; a row without both end nodes is no
    // segment.
    for (Integer r = FBeDT->ItemCount() - 1; r >= 0; --r) {
        TRow& Row = *FBeDT->GetItem(r);
        // Four points need eight cells.
        if (Row.ItemCount() < 8) {
            FBeDT->RemoveItemByIndex(r);
            continue;
        }
        for (Integer k = 0; k < 8; ++k) {
            const Integer V = std::clamp(IntOf(Row, k), -MaxStoredCoordinate, MaxStoredCoordinate);
            // A cell is rewritten only when its text differs from the clamped number, so valid
            // rows stay untouched.
            if (IntToStr(V) != Row.GetItem(k)->Text()) SetInt(Row, k, V);
        }
        GrowTo(Row, RowCells - 1);
    }
    TRow& Props = *FBeDT->PropertyRow();
    // Node editing for a mode the shape does not have.
    const Integer Mode = IntOf(Props, PropMode);
    // Calls the base method by name, which sets the mode without going through an override.
    TImgShape::SetControlMode(Mode == 1 || Mode == 4 ? Mode : 2);
    // A blank cell means no selection; read as a number it could pass for node 0.
    const Integer Index = Trim(TextOf(Props, PropSelectIndex)).empty() ? -1 : IntOf(Props, PropSelectIndex);
    // Three rows allow indices up to 5. The value -2 is let through because AddNewPoint adds 2 for
    // the first node.
    FSelectPointIndex = Index >= -2 && Index < 2 * BezierCount() ? Index : -1;
    SizeNodeHandles();
    FChanged2 = true;
}
