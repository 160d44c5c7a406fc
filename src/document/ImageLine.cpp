/*
 * Holds the geometry of a line object defined by four points and hands its painting to the
 * document backend. FStyleId picks the route between the ends (straight, curve, two segments or
 * elbow) and its end marks, while FShapeType decides whether arrow heads are added. CalcPoints
 * places the inner points, CalcRect derives the rectangle from them, and GetGeometry turns them
 * into a shaft, heads and dots, which PictureBounds measures. For editing, DrawControlPoint
 * records the handle rectangles, PtInControl finds the one under the pointer, Click stores where
 * its point started, and AdjustShape moves it from there.
 */
#include "document/ImageLine.h"
#include "document/DocumentBackend.h"
#include "document/PictureArea.h"

#include <cmath>

namespace {
TFloatPoint ToFloat(const TPoint& P) { return TFloatPoint{static_cast<Single>(P.X), static_cast<Single>(P.Y)}; }

void UnionRect(TRect& R, const TRect& S)
{
    R.Left = Min(R.Left, S.Left);
    R.Top = Min(R.Top, S.Top);
    R.Right = Max(R.Right, S.Right);
    R.Bottom = Max(R.Bottom, S.Bottom);
}

TRect SpanRect(const TPoint& A, const TPoint& B)
{
    TRect R;
    MakeRectFromPoints(A.X, A.Y, B.X, B.Y, R);
    return R;
}

// The head of FArrowType at tip T, pointing away from F.
std::vector<TFloatPoint> HeadPoints(Integer ArrowType, const TPoint& F, const TPoint& T, Integer W)
{
    switch (ArrowType) {
    case 1: {
        std::vector<TFloatPoint> H(4);
        ArrowHeadPointsNotched(F, T, H.data(), Max(6 * W, 10));
        return H;
    }
    case 2: {
        std::vector<TFloatPoint> H(6);
        ArrowHeadPointsDouble(F, T, 2 * W, H.data(), Max(6 * W, 10));
        return H;
    }
    default: {
        // Type 0, and any unknown type a damaged row holds.
        std::vector<TFloatPoint> H(3);
        ArrowHeadPoints(F, T, H.data(), Max(5 * W, 9));
        return H;
    }
    }
}

// The dot is about three pen widths across, with a minimum size for thin pens. Width 1 gives K = 6
// and D = 4, so the box runs from E - 4 to E + 2; width 4 gives K = 12 and D = 6, from E - 6 to E
// + 6. Odd widths shift the box one pixel further left and up.
TRect DotBox(const TPoint& E, Integer W)
{
    Integer K, D;
    if (W % 2 != 0) {
        K = 3 * W >= 5 ? 3 * W + 1 : 6;
        D = K / 2 + 1;
    } else {
        K = Max(3 * W, 7);
        D = K / 2;
    }
    return TRect{E.X - D, E.Y - D, E.X - D + K, E.Y - D + K};
}
}  // namespace

TImgLine::TImgLine(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap) : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shLine;
    FControlMode = 2;
}

TPoint TImgLine::GetPoint(Integer Index) const { return Index >= 1 && Index <= 4 ? P(Index) : TPoint{}; }

void TImgLine::SetPoint(Integer Index, const TPoint& Value)
{
    if (Index >= 1 && Index <= 4) P(Index) = Value;
}

Integer TImgLine::Family() const { return FStyleId >= 0 && FStyleId <= 11 ? FStyleId / 3 : 0; }

// A curve leaves its end towards the adjacent inner point, so that point gives the head its
// direction. The two-segment line bends only at point 3, and its point 2 is never part of the
// shaft. A straight line uses its opposite end.
const TPoint& TImgLine::Neighbour(bool Start) const
{
    switch (Family()) {
    case 1: return Start ? P(2) : P(3);
    case 2: return P(3);
    case 3: return Start ? P(2) : P(3);
    default: return Start ? P(4) : P(1);
    }
}

bool TImgLine::HandleActive(Integer Index) const
{
    switch (Index) {
    case 1: case 4: return true;
    case 2: return Family() == 1 || Family() == 3;
    case 3: return Family() == 1 || Family() == 2;
    default: return false;
    }
}

void TImgLine::CalcPoints(bool IsForceCalc)
{
    Integer F = Family();
    // Once created, a curve or two-segment line keeps the inner points the user placed, unless the
    // caller forces a recalculation. An elbow keeps them only while its middle handle is current,
    // so moving an end lays the middle segment out afresh. A straight line always recalculates.
    if (!FCreating && !IsForceCalc &&
        (F == 1 || F == 2 || (F == 3 && (FHandles.CurrentCtrIndex() == 2 || FHandles.CurrentCtrIndex() == 3))))
        return;
    TPoint &P1 = P(1), &P4 = P(4);
    if (F == 3) {
        Integer DX = (P4.X - P1.X) / 2;
        // The middle segment crosses the longer axis halfway. From (0, 0) to (100, 40), the inner
        // points become (50, 0) and (50, 40).
        if (std::abs(P1.Y - P4.Y) < std::abs(P1.X - P4.X)) {
            P(2) = TPoint{P1.X + DX, P1.Y};
            P(3) = TPoint{P1.X + DX, P4.Y};
        } else {
            Integer Y = P1.Y + (P4.Y - P1.Y) / 2;
            P(2) = TPoint{P1.X, Y};
            P(3) = TPoint{P4.X, Y};
        }
        return;
    }
    Integer Len = static_cast<Integer>(Round(GPPointDistance(P1, P4)));
    Integer Q = Len / 4;
    TFloatPoint A, B;
    PointBefore(P4, P1, Q, A);
    PointBefore(P1, P4, F == 2 ? Len / 2 : Q, B);
    FloatPointToPoint(A, P(2));
    FloatPointToPoint(B, P(3));
}

void TImgLine::CalcBezierPoints()
{
    if (!FChanged2) return;
    auto Sample = [&](Integer n, TArrayOfPoint& Out) {
        Out.resize(n + 1);
        for (Integer i = 0; i <= n; ++i) {
            Extended t = static_cast<Extended>(i) / n, u = 1 - t;
            Extended a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
            Out[i].X = static_cast<Integer>(Round(a * P(1).X + b * P(2).X + c * P(3).X + d * P(4).X));
            Out[i].Y = static_cast<Integer>(Round(a * P(1).Y + b * P(2).Y + c * P(3).Y + d * P(4).Y));
        }
    };
    // The first pass of 101 points measures how far the curve extends, and only a larger curve is
    // sampled again. A box 800 across gives 801 points, both ends included.
    Sample(100, FPathPoints);
    TRect R;
    GetPointsRect(FPathPoints, R);
    // One sample per pixel of the longer side; Int64 so that a damaged row's
    // far-apart points cannot overflow, and a bounded count so they cannot
    // exhaust memory.
    Int64 n = Max(static_cast<Int64>(R.Right) - R.Left, static_cast<Int64>(R.Bottom) - R.Top);
    if (n > 101) Sample(static_cast<Integer>(Min<Int64>(n, 1 << 20)), FPathPoints);
}

void TImgLine::CalcRect()
{
    TRect R = SpanRect(P(1), P(4));
    switch (Family()) {
    case 1:
        // The samples replace the span of the ends because a curve can bulge beyond them. The box
        // grows by one on the right and bottom, since hit tests treat those edges as outside.
        CalcBezierPoints();
        if (!FPathPoints.empty()) {
            GetPointsRect(FPathPoints, R);
            ++R.Right;
            ++R.Bottom;
        }
        break;
    case 2:
        UnionRect(R, SpanRect(P(1), P(3)));
        UnionRect(R, SpanRect(P(3), P(4)));
        break;
    // Point 2 needs no span of its own: it shares one coordinate with point 1 and the other with
    // point 3, so it is a corner of their box.
    case 3: UnionRect(R, SpanRect(P(1), P(3))); break;
    default: break;
    }
    SetSRect(R);
}

void TImgLine::CalcControlPoints()
{
    if (!FSelected) return;
    FHandles.PointsToView(FPoints.data(), FCtrPoints.data(), 4);
}

void TImgLine::DrawControlPoint(TCustomBitmap32* ToBitmap)
{
    if (!FSelected || !FParent) return;
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    TCustomBitmap32* Pic = FParent->HandlePictures().CtrBmpY.get();
    Integer s = Pic->Width();
    for (Integer i = 1; i <= 4; ++i) {
        if (!HandleActive(i)) {
            FHandles.CtrRect()[i] = TRect{};
            continue;
        }
        TPoint C = FCtrPoints[i - 1];
        if (i == 2 && Family() == 3) {
            // The elbow's middle handle sits on the middle segment.
            const TPoint &A = FCtrPoints[1], &B = FCtrPoints[2];
            C = A.X == B.X ? TPoint{A.X, A.Y + (B.Y - A.Y) / 2} : TPoint{A.X + (B.X - A.X) / 2, A.Y};
        }
        // Subtracting s / 2 and then adding s keeps the box exactly as wide as the picture when s
        // is odd: 7 gives -3 to +4.
        FHandles.CtrRect()[i] = TRect{C.X - s / 2, C.Y - s / 2, C.X - s / 2 + s, C.Y - s / 2 + s};
        Dst->Draw(FHandles.CtrRect()[i].Left, FHandles.CtrRect()[i].Top, Pic);
    }
}

// Tests the rectangles left by the last DrawControlPoint, so the handles must have been drawn
// since the points last changed. Where handles overlap, the lowest index wins. The current index
// stays -1 when nothing is hit.
bool TImgLine::PtInControl(Integer X, Integer Y)
{
    FHandles.SetCurrentCtrIndex(-1);
    if (!FSelected) return false;
    for (Integer i = 1; i <= 4; ++i) {
        if (!HandleActive(i)) continue;
        const TRect& R = FHandles.CtrRect()[i];
        if (!(X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom)) continue;
        if (i == 2 && Family() == 3)
            FHandles.SetCurrentCursor(P(2).X == P(3).X ? crSizeWE : crSizeNS);
        else
            FHandles.SetCurrentCursor(crHandPoint);
        FHandles.SetCurrentCtrIndex(i);
        return true;
    }
    return false;
}

void TImgLine::Click()
{
    TImgShape::Click();
    // AdjustShape adds the whole pointer movement to this starting position, so the grabbed point
    // keeps its offset from the pointer and rounding cannot build up.
    if (FHandles.CurrentCtrIndex() >= 1 && FHandles.CurrentCtrIndex() <= 4) {
        FHandles.SetStartX(P(FHandles.CurrentCtrIndex()).X);
        FHandles.SetStartY(P(FHandles.CurrentCtrIndex()).Y);
    }
}

void TImgLine::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Integer i = FHandles.CurrentCtrIndex();
    if (i < 1 || i > 4) return;
    if (i == 2 && Family() == 3) {
        // Both inner points move together across the segment, which keeps it upright or level.
        // With a start X of 50, a drag from 52 to 70 puts both at 68.
        if (P(2).X == P(3).X)
            P(2).X = P(3).X = FHandles.StartX() + X2 - X1;
        else
            P(2).Y = P(3).Y = FHandles.StartY() + Y2 - Y1;
        return;
    }
    P(i) = TPoint{X2 + FHandles.StartX() - X1, Y2 + FHandles.StartY() - Y1};
    bool Straight = (FStyleId >= 0 && FStyleId <= 2) || (FStyleId >= 12 && FStyleId <= 14);
    bool Bent = FStyleId >= 6 && FStyleId <= 8;
    // Shift levels the dragged end with the next vertex along whichever axis differs less: (100,
    // 12) against (0, 0) becomes (100, 0). Curves and elbows ignore it.
    if ((i == 1 || i == 4) && (Straight || Bent) && ShiftHeld()) {
        TPoint& D = P(i);
        const TPoint& Q = Bent ? P(3) : P(i == 1 ? 4 : 1);
        if (std::abs(D.Y - Q.Y) < std::abs(D.X - Q.X))
            D.Y = Q.Y;
        else
            D.X = Q.X;
    }
}

void TImgLine::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    // The curve samples move along with the points, so they still match when CalcBezierPoints
    // skips resampling.
    MoveShapeAndPoints({FPoints, FPathPoints}, X1, Y1, X2, Y2);
}

void TImgLine::OffsetShape(Integer DX, Integer DY) { OffsetShapeAndPoints({FPoints, FPathPoints}, DX, DY); }

bool TImgLine::PtInShape(Integer X, Integer Y)
{
    TPoint Q{X, Y};
    // The reach is half the pen, rounded down, plus one pixel: a width of 5 gives 3.
    Single T = static_cast<Single>(FOutWidth / 2 + 1);
    Integer F = Family();
    auto Near = [&](Integer A, Integer B) { return PointToSegmentDistance(P(A), P(B), Q) <= T; };
    bool Hit;
    if (F == 0 && (P(1).X == P(4).X || P(1).Y == P(4).Y)) {
        // A level or upright line has a rectangle one pixel thin: test the distance alone.
        Hit = Near(1, 4);
    } else if (!(X >= FRect.Left && X < FRect.Right && Y >= FRect.Top && Y < FRect.Bottom)) {
        Hit = false;
    } else {
        switch (F) {
        case 1:
            CalcBezierPoints();
            Hit = false;
            for (const TPoint& S : FPathPoints)
                if (GPPointDistance(S, Q) <= T) {
                    Hit = true;
                    break;
                }
            break;
        case 2: Hit = Near(1, 3) || Near(3, 4); break;
        case 3: Hit = Near(1, 2) || Near(2, 3) || Near(3, 4); break;
        default: Hit = Near(1, 4); break;
        }
    }
    if (!Hit) return false;
    FHandles.SetCurrentCursor(crSizeAll);
    // With no handle current, AdjustShape returns without changing a point.
    FHandles.SetCurrentCtrIndex(-1);
    return true;
}

void TImgLine::GetGeometry(TLineGeometry& G) const
{
    Integer W = FOutWidth, F = Family();
    bool Arrow = FShapeType == shArrow;
    bool Middle = Arrow && FStyleId >= 12 && FStyleId <= 14;
    // The remainder picks the end marks. Without end heads, 1 puts a dot at the start and 2 puts
    // dots at both ends. With an end head, 1 adds a dot at the start and 2 a second head there. An
    // arrow of style 8 therefore has two segments, two heads and no dots.
    Integer Variant = FStyleId >= 0 && FStyleId <= 14 ? FStyleId % 3 : 0;
    bool HeadEnd = Arrow && !Middle, HeadStart = HeadEnd && Variant == 2;
    bool DotStart = Variant >= 1 && !HeadStart, DotEnd = Variant == 2 && !HeadEnd;

    G = TLineGeometry{};
    switch (F) {
    case 1: G.Shaft = {ToFloat(P(1)), ToFloat(P(2)), ToFloat(P(3)), ToFloat(P(4))}; G.Bezier = true; break;
    case 2: G.Shaft = {ToFloat(P(1)), ToFloat(P(3)), ToFloat(P(4))}; break;
    case 3: G.Shaft = {ToFloat(P(1)), ToFloat(P(2)), ToFloat(P(3)), ToFloat(P(4))}; break;
    default: G.Shaft = {ToFloat(P(1)), ToFloat(P(4))}; break;
    }
    // The shaft stops 2w before a tip, so that its end does not blunt the head.
    if (HeadStart) {
        PointBeforeF(Neighbour(true), P(1), static_cast<Single>(2 * W), G.Shaft.front());
        G.Heads.push_back(HeadPoints(FArrowType, Neighbour(true), P(1), W));
    }
    if (HeadEnd) {
        PointBeforeF(Neighbour(false), P(4), static_cast<Single>(2 * W), G.Shaft.back());
        G.Heads.push_back(HeadPoints(FArrowType, Neighbour(false), P(4), W));
    }
    if (Middle) {
        Integer M = Max(4 * W, 9);
        // The tip goes M / 2 beyond the middle, so that the head sits around it. For width 3 and
        // length 100, M is 12 and D is 44, which puts the tip 56 from the start. On a very short
        // line D is held at 0, so the tip stops at point 4.
        Integer D = static_cast<Integer>(Round(GPPointDistance(P(1), P(4)) / 2.0 - M / 2.0));
        TFloatPoint TF;
        PointBefore(P(1), P(4), Max(D, 0), TF);
        TPoint Tip;
        FloatPointToPoint(TF, Tip);
        G.Heads.push_back(HeadPoints(FArrowType, P(1), Tip, W));
    }
    if (DotStart) G.Dots.push_back(DotBox(P(1), W));
    if (DotEnd) G.Dots.push_back(DotBox(P(4), W));
    // Only plain lines qualify: an exactly level or upright straight one, or an elbow without
    // dots, whose segments CalcPoints lays out level and upright.
    G.Crisp = FShapeType == shLine &&
              ((FStyleId == 0 && (P(1).X == P(4).X || P(1).Y == P(4).Y)) || FStyleId == 9);
}

TRect TImgLine::PictureBounds()
{
    TLineGeometry G;
    GetGeometry(G);
    TPictureArea A;
    const Single Pen = static_cast<Single>(std::max(FOutWidth, 0));
    // The shaft widened by the pen, its heads and dots filled without one.
    if (G.Bezier)
        for (const TFloatPoint& P : G.Shaft) A.Add(P.X, P.Y, MiterReach(Pen));
    else
        A.AddPolyline(G.Shaft, false, Pen);
    for (const std::vector<TFloatPoint>& Head : G.Heads) A.AddPolyline(Head, true, 0);
    for (const TRect& D : G.Dots) A.AddRect(D);
    return A.Bounds(TPoint{FRect.Left, FRect.Top});
}

void TImgLine::Draw(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Target = ToBitmap ? ToBitmap : FBitmap;
    TDocumentBackend* B = Backend();
    if (Target && B) B->PaintLine(*this, *Target);
}
