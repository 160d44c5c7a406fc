/*
 * Turns a rectangle, its style number and up to two style points into an outline path, drag
 * handles and a hit test. The points are held twice: resizing and dragging change the ratios and
 * CalcPoints derives the image points, while loading goes the other way, from stored image points
 * to ratios. BuildOutline reads the image points and leaves the corner diameters FR and FR2
 * behind. The hit test of the rounded styles reads those two, so it relies on an outline having
 * been built since the last change. EnsureStylePoints runs ahead of code that indexes the point
 * arrays, because the style can change without them.
 */
#include "document/ImageRectangle.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/SysUtils.h"
#include "document/PictureArea.h"

namespace {
// Styles a damaged document names that do not exist are drawn and hit as
// the plain rectangle.
Integer DrawnStyle(Integer Style) { return Style >= 0 && Style <= 11 ? Style : 0; }
// These styles are straight-edged and take their corners from FCheckPoints. The ranges must agree
// with CheckPointsCountOf and with the cases of CalcCheckPoints.
bool IsPolygonal(Integer Style) { return (Style >= 3 && Style <= 5) || (Style >= 8 && Style <= 11); }
bool IsRounded(Integer Style) { return Style == 1 || Style == 6 || Style == 7; }

// The counts equal the lengths of the corner lists in CalcCheckPoints; EnsureStylePoints uses them
// to notice arrays sized for another style.
Integer CheckPointsCountOf(Integer Style)
{
    if (Style >= 3 && Style <= 5) return 8;
    if (Style >= 8 && Style <= 11) return 4;
    return 0;
}

// The default ratios (RX, RY) of each style point.
struct TDefaultPoint {
    Single RX, RY;
};
// Fills both entries whatever the style, so a style with one point gets zeros in the second. Where
// a point lies on an edge, the ratio 0 or 1 across that edge fixes it there: in style 4 the second
// point has RY 1, which is the bottom edge.
void DefaultRatios(Integer Style, bool IsDrawStyle, TDefaultPoint (&P)[2])
{
    P[0] = P[1] = {0, 0};
    switch (Style) {
    case 1: P[0] = {IsDrawStyle ? 0.16f : 0.1f, 0}; break;
    case 3: P[0] = {0, 0.12f}; P[1] = {0.12f, 0}; break;
    // The second point starts at RX 0, so the lower corners begin uncut and only the upper two
    // show a chamfer.
    case 4: P[0] = {0.12f, 0}; P[1] = {0, 1}; break;
    // RX 1 puts the second point on the right edge, and the inset is measured from there, so that
    // pair of corners begins uncut too.
    case 5: P[0] = {0.12f, 0}; P[1] = {1, 0}; break;
    case 6: P[0] = {0.18f, 0}; P[1] = {0, 1}; break;
    case 7: P[0] = {0.18f, 0}; P[1] = {1, 0}; break;
    case 8: case 10: P[0] = {0.15f, 0}; break;
    case 9: case 11: P[0] = {0.15f, 1}; break;
    default: break;
    }
}

// Half-open on the right and bottom: a box with no width or height contains nothing.
bool InBox(const TPoint& P, Integer L, Integer T, Integer R, Integer B)
{
    return P.X >= L && P.X < R && P.Y >= T && P.Y < B;
}

// The cast comes before the division, so this is not an integer quotient: 20 of 200 gives 0.1.
Single Ratio(Integer Offset, Integer Size) { return Size != 0 ? static_cast<Single>(Offset) / Size : 0.0f; }

// A stored point beyond the coordinates' range is a damaged row's: its
// offset from the frame must not overflow.
Integer StoredCoordinate(const String& Text)
{
    // Text that is not a number counts as 0, and larger values are pulled to the limit on either
    // side.
    return std::clamp(StrToIntDef(Trim(Text), 0), -MaxStoredCoordinate, MaxStoredCoordinate);
}
}  // namespace

TImgRectangle::TImgRectangle(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shRectangle;
    FControlMode = 3;
    FPointsCount = 0;
}

TImgRectangle::~TImgRectangle() = default;

// BuildOutline indexes FPoints[0] and FPoints[1] on the strength of these counts, so a style that
// reads a second point has to return 2 here.
Integer TImgRectangle::StylePointCount(Integer StyleId)
{
    switch (StyleId) {
    case 1: case 8: case 9: case 10: case 11: return 1;
    case 3: case 4: case 5: case 6: case 7: return 2;
    default: return 0;
    }
}

// Brings the arrays derived from the style points to the size of FPointsCount, which must be set
// first. The handle rectangles are blanked, so PtInControl finds no style handle until
// DrawControlPoint has placed them again.
void TImgRectangle::SizeHandleArrays()
{
    const size_t N = static_cast<size_t>(FPointsCount);
    FPointsA.resize(N);
    FCtrPoints.resize(N);
    FCtrRects.assign(N, TRect{});
    FCheckPointsCount = CheckPointsCountOf(FStyleId);
    FCheckPoints.resize(static_cast<size_t>(FCheckPointsCount));
}

// Sets the ratios and array sizes but not the image points; CalcPoints has to follow before
// FPoints is read.
void TImgRectangle::InitPoints(bool IsDrawStyle)
{
    FPointsCount = StylePointCount(FStyleId);
    // A style without points leaves the arrays as they are, since the loops over style points stop
    // at FPointsCount.
    if (FPointsCount == 0) return;
    const size_t N = static_cast<size_t>(FPointsCount);
    FPoints.resize(N);
    FPointsRX.resize(N);
    FPointsRY.resize(N);
    SizeHandleArrays();
    TDefaultPoint D[2];
    DefaultRatios(FStyleId, IsDrawStyle, D);
    for (size_t i = 0; i < N; ++i) {
        FPointsRX[i] = D[i].RX;
        FPointsRY[i] = D[i].RY;
    }
}

// Image point = frame corner + ratio of the size. With Left 50, width 200 and ratio 0.1 the point
// lands at X 70. Overwrites FPoints, so a change made to the points alone is lost unless the
// ratios were updated too.
void TImgRectangle::CalcPoints(bool)
{
    const Integer W = Width(), H = Height();
    // Takes the shortest of the count and both ratio arrays, so a count set ahead of its arrays
    // cannot lead to a read past their end.
    const size_t N = std::min({static_cast<size_t>(std::max(FPointsCount, 0)), FPointsRX.size(), FPointsRY.size()});
    FPoints.resize(std::max(FPoints.size(), N));
    for (size_t i = 0; i < N; ++i) {
        FPoints[i].X = static_cast<Integer>(Round(static_cast<Extended>(W) * FPointsRX[i])) + FRect.Left;
        FPoints[i].Y = static_cast<Integer>(Round(static_cast<Extended>(H) * FPointsRY[i])) + FRect.Top;
    }
}

// Passes when the arrays hold at least what the style needs, so going from style 4 to 6 keeps the
// dragged points. When one of them is short, as from style 1 to 4, the points are replaced by the
// style's initial ones.
void TImgRectangle::EnsureStylePoints()
{
    const Integer Need = StylePointCount(FStyleId);
    const size_t N = static_cast<size_t>(Need);
    if (FPointsCount >= Need && FPoints.size() >= N && FPointsRX.size() >= N && FPointsRY.size() >= N &&
        FPointsA.size() >= N && FCtrPoints.size() >= N && FCtrRects.size() >= N &&
        FCheckPoints.size() >= static_cast<size_t>(CheckPointsCountOf(FStyleId)))
        return;
    InitPoints(false);
    CalcPoints(true);
}

String TImgRectangle::GetPoints() const
{
    String S;
    const size_t N = std::min(static_cast<size_t>(std::max(FPointsCount, 0)), FPoints.size());
    for (size_t i = 0; i < N; ++i) {
        if (!S.empty()) S += u'.';
        S += IntToStr(FPoints[i].X);
    }
    for (size_t i = 0; i < N; ++i) {
        if (!S.empty()) S += u'.';
        S += IntToStr(FPoints[i].Y);
    }
    return S;
}

// The ratios are taken against the current frame, so FRect must be set before this is called. With
// Left 50 and width 200 a stored X of 70 becomes ratio 0.1.
void TImgRectangle::SetPoints(const String& S)
{
    TRow Items;
    Items.Init(S, u'.');
    // Half the items are X and the other half Y; with an odd number the last item is ignored, so
    // five items make two points.
    const Integer Count = S.empty() ? 0 : Items.ItemCount() / 2;
    if (Count < StylePointCount(FStyleId)) {
        // Too few points for the style: its own initial ones, never a read
        // past the arrays.
        InitPoints(false);
        CalcPoints(true);
        return;
    }
    // A text may hold more points than the style needs; the surplus is kept and the arrays grow
    // with it.
    FPointsCount = Count;
    const size_t N = static_cast<size_t>(Count);
    FPoints.resize(N);
    FPointsRX.resize(N);
    FPointsRY.resize(N);
    for (Integer i = 0; i < Count; ++i) {
        TPoint& P = FPoints[static_cast<size_t>(i)];
        P.X = StoredCoordinate(Items.GetItem(i)->Text());
        P.Y = StoredCoordinate(Items.GetItem(i + Count)->Text());
        // A rectangle without width or height has no ratio: 0.
        FPointsRX[static_cast<size_t>(i)] = Ratio(P.X - FRect.Left, Width());
        FPointsRY[static_cast<size_t>(i)] = Ratio(P.Y - FRect.Top, Height());
    }
    SizeHandleArrays();
}

// Fills FPointsA with the points turned about the centre in image coordinates, then FCtrPoints
// with the same in view coordinates. Drags start from the first, drawing uses the second.
void TImgRectangle::CalcControlPoints()
{
    if (!FSelected) return;
    TImgShape::CalcControlPoints();
    if (FPointsCount <= 0) return;
    EnsureStylePoints();
    // The centre is kept in fractions so that an odd width is not shifted by half a pixel.
    // AdjustShape turns back about the same centre; the two must stay alike or a dragged point
    // jumps.
    const TFloatPoint C{FRect.Left + Width() / 2.0f, FRect.Top + Height() / 2.0f};
    const Single Scale = ViewScale();
    for (size_t i = 0; i < static_cast<size_t>(FPointsCount); ++i) {
        if (FAngle != 0)
            RotatePoint(C, FPoints[i], FPointsA[i], FAngle);
        else
            FPointsA[i] = FPoints[i];
        // At scale 2 and a view offset of 10, image X 70 is drawn at 150.
        FCtrPoints[i] = TPoint{ViewOffsetHorz() + static_cast<Integer>(Round(Scale * FPointsA[i].X)),
                               ViewOffsetVert() + static_cast<Integer>(Round(Scale * FPointsA[i].Y))};
    }
}

// Besides drawing, this records the handle rectangles that PtInControl tests, so handles can be
// grabbed where they were last drawn.
void TImgRectangle::DrawControlPoint(TCustomBitmap32* ToBitmap)
{
    if (!FSelected) return;
    TImgShape::DrawControlPoint(ToBitmap);
    if (!FParent || FPointsCount <= 0) return;
    EnsureStylePoints();
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    TCustomBitmap32* Pic = FParent->HandlePictures().CtrBmpY3.get();
    // The picture's width serves for both directions. A width of 7 gives h = 3, and a handle at X
    // 100 covers 97 up to but not including 104.
    const Integer s = Pic->Width(), h = s / 2;
    for (size_t i = 0; i < static_cast<size_t>(FPointsCount); ++i) {
        const TPoint& P = FCtrPoints[i];
        FCtrRects[i] = TRect{P.X - h, P.Y - h, P.X - h + s, P.Y - h + s};
        Dst->Draw(FCtrRects[i].Left, FCtrRects[i].Top, Pic);
    }
}

// Tests the style points before the base's handles, so a style point wins where the two overlap.
bool TImgRectangle::PtInControl(Integer X, Integer Y)
{
    if (!FSelected) return false;
    const size_t N = std::min(static_cast<size_t>(std::max(FPointsCount, 0)), FCtrRects.size());
    for (size_t i = 0; i < N; ++i) {
        const TRect& R = FCtrRects[i];
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) {
            FHandles.SetCurrentCursor(crHandPoint);
            // Style points are numbered from 9 up, the first 9 and the second 10. Click and
            // AdjustShape subtract the same 9.
            FHandles.SetCurrentCtrIndex(9 + static_cast<Integer>(i));
            return true;
        }
    }
    return TImgShape::PtInControl(X, Y);
}

// For a style point the drag starts from its turned position in FPointsA, which AdjustShape then
// adds the mouse travel to.
void TImgRectangle::Click()
{
    TImgShape::Click();
    const Integer i = FHandles.CurrentCtrIndex() - 9;
    if (i >= 0 && static_cast<size_t>(i) < FPointsA.size()) {
        FHandles.SetStartX(FPointsA[static_cast<size_t>(i)].X);
        FHandles.SetStartY(FPointsA[static_cast<size_t>(i)].Y);
    }
}

// Works in a fixed order: the frame first, then the dragged style point, then the limits that
// depend on the new size, and last the image points. While only the frame is resized the ratios
// stay put, so the style points scale with it.
void TImgRectangle::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    TImgShape::AdjustShape(X1, Y1, X2, Y2);
    const Integer Ctr = FHandles.CurrentCtrIndex();
    // Handles 1 to 4 with Shift held take the frame from SquareByHandle, before the limits below
    // are worked out from its size.
    if (Ctr >= 1 && Ctr <= 4 && ShiftHeld()) {
        TRect R = FRect;
        SquareByHandle(R, Ctr);
        SetSRect(R);
    }
    EnsureStylePoints();
    const Integer i = Ctr - 9;
    if (i >= 0 && i < FPointsCount && static_cast<size_t>(i) < FPointsA.size()) {
        const size_t k = static_cast<size_t>(i);
        // Adds the mouse travel to the start position, so the point keeps its distance from the
        // cursor: a handle at 70 pressed at 72 and dragged to 80 goes to 78.
        FPointsA[k] = TPoint{X2 + FHandles.StartX() - X1, Y2 + FHandles.StartY() - Y1};
        TPoint Q;
        // The mouse moves in the turned picture while ratios belong to the unturned frame, so the
        // point is turned back first.
        RotatePoint(TFloatPoint{FRect.Left + Width() / 2.0f, FRect.Top + Height() / 2.0f}, FPointsA[k], Q, -FAngle);
        // In style 3 the first point slides down the left edge and the second along the top. Half
        // the size is the limit because the other corners are mirrored and would cross beyond it.
        if (FStyleId == 3) {
            if (i == 0)
                FPointsRY[0] = std::clamp(Ratio(Q.Y - FRect.Top, Height()), 0.0f, 0.5f);
            else
                FPointsRX[1] = std::clamp(Ratio(Q.X - FRect.Left, Width()), 0.0f, 0.5f);
        } else {
            // RY is left alone, which keeps the point on its edge however far the mouse strays.
            FPointsRX[k] = Ratio(Q.X - FRect.Left, Width());
            if (FStyleId >= 8 && FStyleId <= 11) FPointsRX[k] = std::clamp(FPointsRX[k], 0.0f, 1.0f);
        }
    }
    // A radius or chamfer never exceeds half the shorter side.
    if ((FStyleId == 1 || (FStyleId >= 4 && FStyleId <= 7)) && FPointsCount > 0) {
        const Integer W = Width(), H = Height();
        // Half the shorter side as a ratio of the width. A frame of 200 by 100 gives 50 / 200 =
        // 0.25, so the first point stays within 0 to 0.25. This is repeated on a plain resize too,
        // as b changes with the proportions.
        const Single b = Ratio(std::min(W, H) / 2, W);
        // std::clamp requires its lower bound not to exceed the upper one; the max keeps that true
        // for a negative b.
        FPointsRX[0] = std::clamp(FPointsRX[0], 0.0f, std::max(b, 0.0f));
        if (FPointsCount > 1) {
            if (FStyleId == 4 || FStyleId == 6) FPointsRX[1] = std::clamp(FPointsRX[1], 0.0f, std::max(b, 0.0f));
            // These styles measure the second point from the right edge, so the range is mirrored:
            // 0.75 to 1 for b = 0.25.
            if (FStyleId == 5 || FStyleId == 7) FPointsRX[1] = std::clamp(FPointsRX[1], std::min(1 - b, 1.0f), 1.0f);
        }
    }
    CalcPoints(false);
}

// The points move by the same amount as the frame, so the ratios still hold and need no update.
void TImgRectangle::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    MoveShapeAndPoints({FPoints}, X1, Y1, X2, Y2);
}

void TImgRectangle::OffsetShape(Integer DX, Integer DY) { OffsetShapeAndPoints({FPoints}, DX, DY); }

// Needs at least one style point, which both callers secure through EnsureStylePoints. The corners
// go round the outline in order, as the path and the edge test join neighbours.
void TImgRectangle::CalcCheckPoints()
{
    const Integer L = FRect.Left, T = FRect.Top, Rt = FRect.Right, B = FRect.Bottom;
    const TPoint P0 = FPoints[0];
    const TPoint P1 = FPoints.size() > 1 ? FPoints[1] : P0;
    // Insets in pixels: d of the first point and e of the second from the left edge, f of the
    // second from the right edge.
    const Integer d = P0.X - L, e = P1.X - L, f = Rt - P1.X;
    switch (FStyleId) {
    case 3:
        // Rt + L - X mirrors a point across the frame: with L 50 and Rt 250, X 74 becomes 226. The
        // same is done from top to bottom, so two points shape four corners.
        FCheckPoints = {P0, P1, {Rt + L - P1.X, T}, {Rt, P0.Y}, {Rt, T + B - P0.Y}, {Rt + L - P1.X, B}, {P1.X, B},
                        {L, T + B - P0.Y}};
        break;
    case 4:
        // d cuts both upper corners and e both lower ones, by equal lengths along the two sides.
        FCheckPoints = {{L, T + d}, {P0.X, T}, {Rt - d, T}, {Rt, T + d}, {Rt, B - e}, {Rt - e, B}, {P1.X, B}, {L, B - e}};
        break;
    case 5:
        // Here the pairs are diagonal: d cuts top left and bottom right, f top right and bottom
        // left.
        FCheckPoints = {{L, T + d}, {P0.X, T}, {P1.X, T}, {Rt, T + f}, {Rt, B - d}, {Rt - d, B}, {L + f, B}, {L, B - f}};
        break;
    // Styles 8 and 9 shift the top and bottom edges against each other by d, which gives a
    // parallelogram leaning one way or the other. Styles 10 and 11 shorten one edge by d at both
    // ends, the top or the bottom.
    case 8: FCheckPoints = {{L, B}, {P0.X, T}, {Rt, T}, {Rt - d, B}}; break;
    case 9: FCheckPoints = {{P0.X, B}, {L, T}, {Rt - d, T}, {Rt, B}}; break;
    case 10: FCheckPoints = {{L, B}, {P0.X, T}, {Rt - d, T}, {Rt, B}}; break;
    case 11: FCheckPoints = {{P0.X, B}, {L, T}, {Rt, T}, {Rt - d, B}}; break;
    default: break;
    }
    FCheckPointsCount = static_cast<Integer>(FCheckPoints.size());
}

// Changes the object although it looks like a query: FR, FR2 and FCheckPoints are refreshed for
// the style drawn.
TClosedShapeDraw TImgRectangle::BuildOutline()
{
    EnsureStylePoints();
    TClosedShapeDraw Args;
    const Integer W = Width(), H = Height();
    TShapeBounds R{FRect.Left, FRect.Top, W, H};
    // An outline is drawn on the bounds themselves, so they give up one pixel in width and height;
    // a size of 1 or less is left alone.
    if (FIsOutline && W > 1 && H > 1) R = TShapeBounds{FRect.Left, FRect.Top, W - 1, H - 1};
    Args.Bounds = R;
    const Integer Style = DrawnStyle(FStyleId);
    // An unturned plain rectangle has just horizontal and vertical edges, so smoothing is left
    // off.
    Args.Smooth = FAntialias && (Style != 0 || FAngle != 0);
    Args.Angle = FAngle;
    Args.Center = FCenterPoint;
    TShapePath& Path = Args.Path;
    const Integer RRight = R.X + R.Width, RBottom = R.Y + R.Height;
    // A corner diameter from a style point, within the rectangle.
    auto Diameter = [&](Integer Offset) { return std::clamp(2 * Offset, 0, std::max(0, std::min(R.Width, R.Height))); };
    // One corner of the rounded outline: an arc, or the corner point itself.
    auto Corner = [&](Integer X, Integer Y, Integer D, Single Start, Integer CX, Integer CY) {
        // With no diameter there is no arc to add; a line from the corner to itself puts the point
        // into the figure.
        if (D > 0)
            Path.AddArc(static_cast<Single>(X), static_cast<Single>(Y), static_cast<Single>(D), static_cast<Single>(D),
                        Start, 90);
        else
            Path.AddLine(static_cast<Single>(CX), static_cast<Single>(CY), static_cast<Single>(CX),
                         static_cast<Single>(CY));
    };
    // Goes round from the top left, each arc starting 90 degrees after the one before. The order
    // matters, as the straight sides come from joining one corner to the next.
    auto RoundedFigure = [&](Integer TL, Integer TR, Integer BR, Integer BL) {
        Path.StartFigure();
        Corner(R.X, R.Y, TL, 180, R.X, R.Y);
        Corner(RRight - TR, R.Y, TR, 270, RRight, R.Y);
        Corner(RRight - BR, RBottom - BR, BR, 0, RRight, RBottom);
        Corner(R.X, RBottom - BL, BL, 90, R.X, RBottom);
        Path.CloseFigure();
    };
    if (Style == 2) {
        Path.AddEllipse(static_cast<Single>(R.X), static_cast<Single>(R.Y), static_cast<Single>(R.Width),
                        static_cast<Single>(R.Height));
    } else if (Style == 1) {
        // FR is a diameter: a style point 20 pixels in gives 40, cut down to the shorter side of
        // the bounds.
        FR = Diameter(FPoints[0].X - FRect.Left);
        if (FR == 0)
            Path.AddRectangle(static_cast<Single>(R.X), static_cast<Single>(R.Y), static_cast<Single>(R.Width),
                              static_cast<Single>(R.Height));
        else
            RoundedFigure(FR, FR, FR, FR);
    } else if (Style == 6) {
        FR = Diameter(FPoints[0].X - FRect.Left);
        FR2 = Diameter(FPoints[1].X - FRect.Left);
        RoundedFigure(FR, FR, FR2, FR2);
    } else if (Style == 7) {
        FR = Diameter(FPoints[0].X - FRect.Left);
        // Measured from the right edge, as this point starts there; FR2 rounds the top right and
        // bottom left corners.
        FR2 = Diameter(FRect.Right - FPoints[1].X);
        RoundedFigure(FR, FR2, FR, FR2);
    } else if (IsPolygonal(Style)) {
        CalcCheckPoints();
        std::vector<TFloatPoint> Poly;
        for (const TPoint& P : FCheckPoints) Poly.push_back({static_cast<Single>(P.X), static_cast<Single>(P.Y)});
        Path.AddPolygon(std::move(Poly));
    } else {
        // Style 0, and any style a damaged document names that does not exist.
        Path.AddRectangle(static_cast<Single>(R.X), static_cast<Single>(R.Y), static_cast<Single>(R.Width),
                          static_cast<Single>(R.Height));
    }
    return Args;
}

TRect TImgRectangle::PictureBounds() { return ClosedShapeArea(*this, BuildOutline()); }

// A false answer is the cautious one, so a turned, translucent, gradient or unfilled shape gets
// it, and so does a style drawn as plain only for want of a known one.
bool TImgRectangle::OpaqueArea(TRect& Area)
{
    if (FStyleId != 0 || FAngle != 0 || FDrawMode2 != 0 || !FIsFill || FGradient.GradientMode() != -1 ||
        FOpacity < 255)
        return false;
    const TShapeBounds B = BuildOutline().Bounds;
    // Computed in 64 bits, as frames near the end of the range would overflow. Bounds from 50 with
    // width 200 give 51 to 249; a width of 2 leaves nothing and returns false.
    const Int64 L = Int64(B.X) + 1, T = Int64(B.Y) + 1;
    const Int64 R = Int64(B.X) + B.Width - 1, Bt = Int64(B.Y) + B.Height - 1;
    if (R <= L || Bt <= T || L < INT32_MIN || T < INT32_MIN || R > INT32_MAX || Bt > INT32_MAX) return false;
    Area = TRect{static_cast<Integer>(L), static_cast<Integer>(T), static_cast<Integer>(R), static_cast<Integer>(Bt)};
    return true;
}

void TImgRectangle::Draw(TCustomBitmap32* ToBitmap)
{
    const TClosedShapeDraw Args = BuildOutline();
    DrawClosedShape(*this, ToBitmap, Args);
}

// Turns the point back by the angle and tests it against the unturned shape. Filled shapes are hit
// anywhere inside, others just near the line.
bool TImgRectangle::PtInShape(Integer X, Integer Y)
{
    EnsureStylePoints();
    TPoint P{X, Y};
    if (FAngle != 0) RotatePoint(FCenterPoint, P, P, -FAngle);
    // Half the pen lies outside the frame, so the outer test box grows by that much.
    const Integer A = FOutWidth / 2;
    const TRect Rp{FRect.Left - A, FRect.Top - A, FRect.Right + A, FRect.Bottom + A};
    const bool Filled = FIsFill || FGradient.GradientMode() != -1;
    const bool InRp = InBox(P, Rp.Left, Rp.Top, Rp.Right, Rp.Bottom);
    auto NearEdges = [&](const TArrayOfPoint& Pts, Single Limit) {
        // The modulo joins the last corner to the first, closing the ring.
        for (size_t i = 0; i < Pts.size(); ++i)
            if (PointToSegmentDistance(Pts[i], Pts[(i + 1) % Pts.size()], P) <= Limit) return true;
        return false;
    };
    // The edges are those of the grown box, hence the limit of a whole pen width plus 1: a pen of
    // 4 is hit up to 5 pixels inwards from its outer border.
    auto RectRule = [&] {
        if (!InRp) return false;
        if (Filled) return true;
        const TArrayOfPoint Edges{{Rp.Left, Rp.Top}, {Rp.Right, Rp.Top}, {Rp.Right, Rp.Bottom}, {Rp.Left, Rp.Bottom}};
        return NearEdges(Edges, static_cast<Single>(FOutWidth + 1));
    };
    bool Hit = false;
    const Integer Style = DrawnStyle(FStyleId);
    if (Style == 2) {
        const Extended W = Width(), H = Height();
        if (W > 0 && H > 0) {
            const Extended cx = FRect.Left + W * 0.5, cy = FRect.Top + H * 0.5;
            // t is 1 on the ellipse and grows with the square of the distance. For a half width of
            // 100, the limits 0.8 and 1.2 lie at about 89 and 110 pixels from the centre.
            const Extended t = (P.X - cx) * (P.X - cx) / (W * W * 0.25) + (P.Y - cy) * (P.Y - cy) / (H * H * 0.25);
            Hit = t < 1.2 && (Filled || t > 0.8);
        }
    } else if (IsRounded(Style)) {
        if (InRp) {
            // Halves the diameters left by BuildOutline into radii, then assigns them to the
            // corners in the same pattern as RoundedFigure gets them.
            const Integer h = FR / 2, o = FR2 / 2;
            const Integer TRs = Style == 7 ? o : h, BRs = Style == 6 ? o : h, BLs = Style == 1 ? h : o;
            struct TCornerBox {
                bool In;
                Integer r, CX, CY;
            };
            const TCornerBox Boxes[4] = {
                {InBox(P, Rp.Left, Rp.Top, Rp.Left + h, Rp.Top + h), h, FRect.Left + h, FRect.Top + h},
                {InBox(P, Rp.Right - TRs, Rp.Top, Rp.Right, Rp.Top + TRs), TRs, FRect.Right - TRs, FRect.Top + TRs},
                {InBox(P, Rp.Right - BRs, Rp.Bottom - BRs, Rp.Right, Rp.Bottom), BRs, FRect.Right - BRs,
                 FRect.Bottom - BRs},
                {InBox(P, Rp.Left, Rp.Bottom - BLs, Rp.Left + BLs, Rp.Bottom), BLs, FRect.Left + BLs,
                 FRect.Bottom - BLs},
            };
            bool InCorner = false;
            for (const TCornerBox& B : Boxes) {
                if (!B.In) continue;
                InCorner = true;
                const Extended D = std::hypot(static_cast<Extended>(P.X - B.CX), static_cast<Extended>(P.Y - B.CY));
                // With radius 20 and half pen 2, an unfilled corner is hit from 17 to 23 pixels
                // from the arc's centre, a filled one anywhere up to 23.
                Hit = Filled ? D <= A + B.r + 1 : (B.r - A - 1 <= D && D <= A + B.r + 1);
                break;
            }
            // Away from the corner boxes the sides are straight, so the plain rectangle's rule
            // applies.
            if (!InCorner) Hit = RectRule();
        }
    } else if (IsPolygonal(Style)) {
        if (InRp) {
            CalcCheckPoints();
            Hit = Filled ? PtInPolygon(P, FCheckPoints) : NearEdges(FCheckPoints, static_cast<Single>(A + 1));
        }
    } else {
        Hit = RectRule();
    }
    // The index -1 tells the body from a handle. A miss leaves the cursor and index untouched.
    if (Hit) {
        FHandles.SetCurrentCursor(crSizeAll);
        FHandles.SetCurrentCtrIndex(-1);
    }
    return Hit;
}
