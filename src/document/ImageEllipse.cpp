/*
 * Computes the geometry of an ellipse, arc, chord or pie inside a rectangle, along with its two
 * style handles and its hit tests. The two style points are held as fractions of the rectangle and
 * as pixel positions; CalcPoints derives the pixels from the fractions, while loading and dragging
 * write the fractions. GetArcAngles turns the pixels into angles, from which BuildOutline makes
 * the path to paint and FlattenPath the same shape as points. Draw paints first and then refreshes
 * the polygons that PtInShape tests, so hit tests depend on an earlier rebuild. A handle drag runs
 * through PtInControl, Click and AdjustShape in that order.
 */
#include "document/ImageEllipse.h"
#include "document/PictureArea.h"

#include <cmath>
#include <numbers>

namespace {
constexpr Extended Pi = std::numbers::pi_v<Extended>;

// Segments of a full ellipse whose larger half-axis is R, so that no chord
// strays more than a quarter pixel from the curve; at most 4096, so that an
// enormous rectangle from a damaged row stays cheap.
Integer EllipseSegments(Extended R)
{
    // Below a radius of 0.125 the argument of acos would drop under -1. The negated test also
    // sends a NaN here.
    if (!(R > 0.25)) return 8;
    // A chord spanning the angle Step strays R * (1 - cos(Step / 2)) from the curve; setting that
    // to 0.25 gives this formula. For R = 100 the step is about 0.1415, so a full turn takes 45
    // segments.
    Extended Step = 2 * std::acos(1 - 0.25 / R);
    return static_cast<Integer>(Max<Extended>(8, Min<Extended>(4096, std::ceil(2 * Pi / Step))));
}

TPoint RoundPoint(const TFloatPoint& P)
{
    return TPoint{static_cast<Integer>(Round(P.X)), static_cast<Integer>(Round(P.Y))};
}
}  // namespace

void WidenFlatPath(const std::vector<TFloatPoint>& Path, bool Closed, Single HalfWidth, TArrayOfPoint& Outline)
{
    Outline.clear();
    std::vector<TFloatPoint> P;
    // Repeated points are dropped because an edge of length zero would divide by zero when its
    // normal is made.
    for (const TFloatPoint& Q : Path)
        if (P.empty() || !(Q == P.back())) P.push_back(Q);
    if (Closed && P.size() > 1 && P.front() == P.back()) P.pop_back();
    size_t n = P.size();
    if (n < 2) return;
    size_t Segs = Closed ? n : n - 1;
    std::vector<TFloatPoint> Normal(Segs);
    for (size_t i = 0; i < Segs; ++i) {
        const TFloatPoint &A = P[i], &B = P[(i + 1) % n];
        Extended DX = B.X - A.X, DY = B.Y - A.Y, L = std::sqrt(DX * DX + DY * DY);
        Normal[i] = TFloatPoint{static_cast<Single>(-DY / L), static_cast<Single>(DX / L)};
    }
    // The offset of each vertex: along the bisector of its two edges' normals,
    // lengthened for the corner but at most twice (a bevel beyond that).
    std::vector<TFloatPoint> Off(n);
    for (size_t i = 0; i < n; ++i) {
        bool HasIn = Closed || i > 0, HasOut = Closed || i + 1 < n;
        // For a closed path vertex 0 takes the last edge as its incoming one. An open path has one
        // edge fewer than vertices, and its end vertices use their single edge for both normals.
        TFloatPoint In = HasIn ? Normal[(i + Segs - 1) % Segs] : Normal[i];
        TFloatPoint Out = HasOut ? Normal[i % Segs] : In;
        Extended MX = In.X + Out.X, MY = In.Y + Out.Y, ML = std::sqrt(MX * MX + MY * MY);
        // An edge that doubles straight back has the opposite normal, so the sum vanishes and
        // gives no direction; the incoming normal stands in.
        if (ML < 1e-6) {
            MX = In.X;
            MY = In.Y;
            ML = 1;
        }
        MX /= ML;
        MY /= ML;
        // The divisor is the cosine of half the turn. At a right angle it is 0.707, so a half
        // width of 2 becomes 2.83; the floor of 0.5 stops sharper corners at 4.
        Extended K = HalfWidth / Max<Extended>(MX * In.X + MY * In.Y, 0.5);
        Off[i] = TFloatPoint{static_cast<Single>(MX * K), static_cast<Single>(MY * K)};
    }
    auto Add = [&](size_t i, Single Sign) {
        Outline.push_back(RoundPoint(TFloatPoint{P[i].X + Sign * Off[i].X, P[i].Y + Sign * Off[i].Y}));
    };
    if (Closed) {
        // Running to n inclusive repeats vertex 0, so each loop closes on itself before the
        // polygon steps to the other one. A square gives 5 + 5 points.
        for (size_t i = 0; i <= n; ++i) Add(i % n, 1);
        for (size_t i = 0; i <= n; ++i) Add(i % n, -1);
    } else {
        for (size_t i = 0; i < n; ++i) Add(i, 1);
        // The second side is walked backwards so that the points run round the band without
        // crossing it. The test decrements an unsigned index, hence no i >= 0.
        for (size_t i = n; i-- > 0;) Add(i, -1);
    }
}

TImgEllipse::TImgEllipse(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shEllipse;
    FControlMode = 3;
}

void TImgEllipse::SizeArrays(Integer Count)
{
    // Every per-point array is sized together, so an index below FPointsCount is valid in each of
    // them.
    FPointsCount = Count;
    FPointsRX.assign(Count, 0);
    FPointsRY.assign(Count, 0);
    FPoints.assign(Count, TPoint{});
    FPointsA.assign(Count, TPoint{});
    FCtrPoints.assign(Count, TPoint{});
    FCtrRects.assign(Count, TRect{});
}

void TImgEllipse::InitPoints(bool)
{
    if (FStyleId == 0) {
        // Only the count drops here and the arrays keep their size, so loops must stop at
        // FPointsCount.
        FPointsCount = 0;
        return;
    }
    SizeArrays(FStyleId >= 1 && FStyleId <= 3 ? 2 : 0);
    if (FPointsCount == 2) {
        FPointsRX = {0.85f, 0.35f};
        FPointsRY = {0.85f, 0.03f};
    }
}

void TImgEllipse::CalcPoints(bool)
{
    Integer W = Width(), H = Height();
    for (Integer i = 0; i < FPointsCount; ++i) {
        Integer X = static_cast<Integer>(Round(W * static_cast<Extended>(FPointsRX[i])));
        // The X fraction places the point and the Y fraction only picks the lower or upper half.
        // With W = 200 and a fraction of 0.85, X is 170, 70 right of the centre. The fractions are
        // not written back, so repeated resizing adds up no rounding.
        Extended C = EllipseHalfHeight(W, H, static_cast<Single>(X - W / 2.0));
        Integer Y = static_cast<Integer>(FPointsRY[i] >= 0.5f ? Trunc(H / 2 + C) : Trunc(H / 2 - C));
        FPoints[i] = TPoint{FRect.Left + X, FRect.Top + Y};
    }
}

void TImgEllipse::SetPoints(const String& S)
{
    TArrayOfPoint Loaded;
    bool Ok = TextToStoredPoints(S, Loaded);
    Integer Needed = FStyleId >= 1 && FStyleId <= 3 ? 2 : 0;
    if (!Ok || static_cast<Integer>(Loaded.size()) < Needed) {
        // A damaged row: the style's own points rather than reading past the text.
        InitPoints(false);
        // InitPoints sets only the fractions; the pixel positions must follow from them here.
        CalcPoints(true);
        return;
    }
    SizeArrays(Needed);
    Integer W = Width(), H = Height();
    for (Integer i = 0; i < Needed; ++i) {
        FPoints[i] = Loaded[i];
        // Subtracting in floating point keeps extreme stored coordinates from overflowing an
        // integer, and a rectangle without width gives the fraction 0.
        FPointsRX[i] = W != 0 ? static_cast<Single>((Loaded[i].X - static_cast<Extended>(FRect.Left)) / W) : 0;
        FPointsRY[i] = H != 0 ? static_cast<Single>((Loaded[i].Y - static_cast<Extended>(FRect.Top)) / H) : 0;
        // A point beyond the rectangle has no place on the ellipse.
        ClampSingle(FPointsRX[i], 0, 1);
        ClampSingle(FPointsRY[i], 0, 1);
    }
}

String TImgEllipse::GetPoints() const { return PointsToText(FPoints, FPointsCount); }

void TImgEllipse::GetArcAngles(Single& StartAngle, Single& SweepAngle) const
{
    StartAngle = SweepAngle = 0;
    if (FPointsCount < 2) return;
    Single S = CalcAngle(FPoints[0].X, FPoints[0].Y, FCenterPoint.X, FCenterPoint.Y);
    Single E = CalcAngle(FPoints[1].X, FPoints[1].Y, FCenterPoint.X, FCenterPoint.Y);
    StartAngle = S;
    // The sweep wraps past 360: from 300 to 40 degrees it is 360 - 260 = 100. Equal angles give 0,
    // not a full turn.
    SweepAngle = S > E ? 360 - (S - E) : E - S;
}

void TImgEllipse::FlattenPath(std::vector<TFloatPoint>& Path, bool& Closed) const
{
    Path.clear();
    Closed = true;
    Extended A = Width() / 2.0, B = Height() / 2.0;
    Extended CX = FRect.Left + A, CY = FRect.Top + B;
    Integer n = EllipseSegments(Max(std::fabs(A), std::fabs(B)));
    auto Push = [&](Extended T) {
        Path.push_back(TFloatPoint{static_cast<Single>(CX + A * std::cos(T)), static_cast<Single>(CY + B * std::sin(T))});
    };
    if (FStyleId < 1 || FStyleId > 3 || FPointsCount < 2) {
        for (Integer i = 0; i < n; ++i) Push(2 * Pi * i / n);
        return;
    }
    Single S, Sweep;
    GetArcAngles(S, Sweep);
    // The arc's ends are where the rays at the angles meet the ellipse: turn
    // them into the ellipse's own parameter before stepping along it.
    auto Param = [&](Extended Degrees) {
        Extended F = Degrees * Pi / 180;
        // With half-axes 100 and 50, a ray at 45 degrees becomes the parameter 63.4 degrees, whose
        // point (44.7, 44.7) does lie on that ray.
        return std::atan2(A * std::sin(F), B * std::cos(F));
    };
    Extended T0 = Param(S), Span = 0;
    // atan2 jumps at half a turn, so the plain difference may be negative. On a circle, 170 to 190
    // degrees gives -340; adding 720 and taking the remainder of 360 leaves 20.
    if (Sweep >= 360)
        Span = 2 * Pi;
    else if (Sweep > 0)
        Span = std::fmod(Param(static_cast<Extended>(S) + Sweep) - T0 + 4 * Pi, 2 * Pi);
    // The arc gets its share of the full ellipse's segments, and at least one, so the division by
    // m below holds for an empty sweep.
    Integer m = Max<Integer>(1, static_cast<Integer>(std::ceil(n * Span / (2 * Pi))));
    for (Integer i = 0; i <= m; ++i) Push(T0 + Span * i / m);
    bool Ends = FPoints[0] != FPoints[1] && Sweep != 0;
    TFloatPoint P0{static_cast<Single>(FPoints[0].X), static_cast<Single>(FPoints[0].Y)};
    if (FStyleId == 1) {
        Closed = false;
    } else if (FStyleId == 2) {
        if (Ends) Path.push_back(P0);
    } else if (Ends) {
        Path.push_back(FCenterPoint);
        Path.push_back(P0);
    }
}

void TImgEllipse::CalcPathPoints()
{
    std::vector<TFloatPoint> Path;
    bool Closed;
    FlattenPath(Path, Closed);
    FPathPoints.clear();
    for (const TFloatPoint& P : Path) FPathPoints.push_back(RoundPoint(P));
    // The band is made from the unrounded path, so its normals do not pick up pixel steps.
    if (FIsOutline && !FIsFill)
        WidenFlatPath(Path, Closed, FOutWidth / 2.0f, FPathPointsW);
    else
        FPathPointsW.clear();
}

TClosedShapeDraw TImgEllipse::BuildOutline() const
{
    TClosedShapeDraw Args;
    Single L = static_cast<Single>(FRect.Left), T = static_cast<Single>(FRect.Top);
    Single W = static_cast<Single>(Width()), H = static_cast<Single>(Height());
    Args.Bounds = TShapeBounds{FRect.Left, FRect.Top, Width(), Height()};
    Args.Smooth = true;
    // The path stays unrotated; the turn travels beside it as an angle and a centre.
    Args.Angle = FAngle;
    Args.Center = FCenterPoint;
    if (FStyleId < 1 || FStyleId > 3 || FPointsCount < 2) {
        Args.Path.AddEllipse(L, T, W, H);
        return Args;
    }
    Single S, Sweep;
    GetArcAngles(S, Sweep);
    Args.Path.AddArc(L, T, W, H, S, Sweep);
    if (FStyleId == 1 || Sweep == 0 || FPoints[0] == FPoints[1]) return Args;
    // The closing lines go on from the arc's own last point, not from where
    // the arc's end is worked out here: that is a rounding away from it.
    TFloatPoint P0{static_cast<Single>(FPoints[0].X), static_cast<Single>(FPoints[0].Y)};
    if (FStyleId == 2)
        Args.Path.AddLines({P0});
    else
        Args.Path.AddLines({FCenterPoint, P0});
    return Args;
}

void TImgEllipse::Draw(TCustomBitmap32* ToBitmap)
{
    DrawClosedShape(*this, ToBitmap, BuildOutline());
    // Hit testing keeps the old polygons unless FChanged2 is set when the geometry changes.
    if (FChanged2) CalcPathPoints();
}

TRect TImgEllipse::PictureBounds() { return ClosedShapeArea(*this, BuildOutline()); }

void TImgEllipse::CalcControlPoints()
{
    if (!FSelected) return;
    TImgShape::CalcControlPoints();
    TFloatPoint C = RectCenter();
    for (Integer i = 0; i < FPointsCount; ++i) {
        if (FAngle != 0)
            RotatePoint(C, FPoints[i], FPointsA[i], FAngle);
        else
            FPointsA[i] = FPoints[i];
        // PointToView converts in place, so it works on a copy and FPointsA stays in image
        // coordinates for Click.
        FCtrPoints[i] = FPointsA[i];
        FHandles.PointToView(FCtrPoints[i]);
    }
}

void TImgEllipse::DrawControlPoint(TCustomBitmap32* ToBitmap)
{
    if (!FSelected) return;
    TImgShape::DrawControlPoint(ToBitmap);
    if (!FParent) return;
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    TCustomBitmap32* Pic = FParent->HandlePictures().CtrBmpY3.get();
    Integer s = Pic->Width();
    for (Integer i = 0; i < FPointsCount; ++i) {
        TPoint P = FCtrPoints[i];
        // Adding s after halving keeps the full size for odd pictures: s = 9 spans P - 4 to P + 5.
        // PtInControl tests these rectangles, so they follow the last drawing.
        FCtrRects[i] = TRect{P.X - s / 2, P.Y - s / 2, P.X - s / 2 + s, P.Y - s / 2 + s};
        Dst->Draw(FCtrRects[i].Left, FCtrRects[i].Top, Pic);
    }
}

bool TImgEllipse::PtInControl(Integer X, Integer Y)
{
    if (!FSelected) return false;
    // The style handles are tried before the base's, so they win where the two overlap.
    for (Integer i = 0; i < FPointsCount; ++i) {
        const TRect& R = FCtrRects[i];
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) {
            FHandles.SetCurrentCursor(crHandPoint);
            FHandles.SetCurrentCtrIndex(9 + i);
            return true;
        }
    }
    return TImgShape::PtInControl(X, Y);
}

void TImgEllipse::Click()
{
    TImgShape::Click();
    Integer i = FHandles.CurrentCtrIndex() - 9;
    if (i >= 0 && i < FPointsCount) {
        // The handle's own position is stored rather than the mouse's, so the grab offset survives
        // the drag.
        FHandles.SetStartX(FPointsA[i].X);
        FHandles.SetStartY(FPointsA[i].Y);
    }
}

void TImgEllipse::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    TImgShape::AdjustShape(X1, Y1, X2, Y2);
    Integer Index = FHandles.CurrentCtrIndex();
    if (Index >= 1 && Index <= 4 && ShiftHeld()) {
        TRect R = FRect;
        SquareByHandle(R, Index);
        SetSRect(R);
    }
    Integer i = Index - 9;
    if (i < 0 || i >= FPointsCount) return;
    // A handle at 170 grabbed at 172 and dragged to 180 goes to 178, without jumping to the mouse.
    FPointsA[i] = TPoint{X2 + FHandles.StartX() - X1, Y2 + FHandles.StartY() - Y1};
    TPoint Q;
    // The drag happens in the turned picture, while the fractions belong to the unturned
    // rectangle, so the point is turned back first.
    RotatePoint(RectCenter(), FPointsA[i], Q, -FAngle);
    Integer W = Width(), H = Height();
    FPointsRX[i] = W != 0 ? static_cast<Single>((Q.X - static_cast<Extended>(FRect.Left)) / W) : 0;
    FPointsRY[i] = H != 0 ? static_cast<Single>((Q.Y - static_cast<Extended>(FRect.Top)) / H) : 0;
    ClampSingle(FPointsRX[i], 0, 1);
    ClampSingle(FPointsRY[i], 0, 1);
}

void TImgEllipse::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    // The hit-test polygons move along with the points, and the fractions stay valid because they
    // are relative to the rectangle.
    MoveShapeAndPoints({StylePoints(), FPathPoints, FPathPointsW}, X1, Y1, X2, Y2);
}

void TImgEllipse::OffsetShape(Integer DX, Integer DY)
{
    OffsetShapeAndPoints({StylePoints(), FPathPoints, FPathPointsW}, DX, DY);
}

bool TImgEllipse::PtInShape(Integer X, Integer Y)
{
    TPoint P{X, Y};
    // The polygons are stored unrotated, so the tested point is turned back instead.
    if (FAngle != 0) RotatePoint(FCenterPoint, P, P, -FAngle);
    Integer A = FOutWidth / 2;
    if (!(P.X >= FRect.Left - A && P.X < FRect.Right + A && P.Y >= FRect.Top - A && P.Y < FRect.Bottom + A))
        return false;
    // A gradient counts as a fill, making the whole interior clickable; otherwise only the pen's
    // band is.
    bool Filled = FIsFill || FGradient.GradientMode() != -1;
    if (!PtInPolygon(P, Filled ? FPathPoints : FPathPointsW)) return false;
    FHandles.SetCurrentCursor(crSizeAll);
    // -1 lies outside the handle ranges AdjustShape checks here, 1 to 4 and 9 upwards.
    FHandles.SetCurrentCtrIndex(-1);
    return true;
}
