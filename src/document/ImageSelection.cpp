/*
 * Keeps a pixel selection as a region and derives three things from it: the moving outline, the
 * edge pixels to smooth and the bitmap of lifted pixels. New, merged and node-edited shapes end up
 * in FRegionH, and CalcRegionRects then turns that region into outline lines at view scale, while
 * a plain move only shifts them. The first step of a move lifts the pixels: GetSelectionBitmap has
 * MakeWorkBitmaps split the raster into FTempBmpZ, the picture with a hole, and FTempBmpF, the
 * selected pixels, and the hole is then written back. Lifted pixels are placed by the region's
 * bounds, so FlattenBitmap has to run before a merge changes the region.
 */
#include "document/ImageSelection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "Component/Raster32/Ras32_Layers.h"
#include "document/ImageControlLayer.h"
#include "filters/HyRas32Filters.h"
#include "filters/Ras32_Filters.h"
#include "filters/SharpenLib32.h"
#include "framework/runtime/SysUtils.h"


namespace {

// Alpha is 0 although the colour is white. The smoothing code tests alpha alone, so a pixel set to
// this counts as absent from its work bitmap.
constexpr TColor32 ClearWhite = 0x00FFFFFF;

TRect Intersect(const TRect& A, const TRect& B)
{
    // Rectangles that only touch count as apart: spans 0 to 10 and 10 to 20 give Left 10 and Right
    // 10, and the result is the empty rectangle, not one of zero width at 10.
    TRect R{Max(A.Left, B.Left), Max(A.Top, B.Top), Min(A.Right, B.Right), Min(A.Bottom, B.Bottom)};
    if (R.Right <= R.Left || R.Bottom <= R.Top) return TRect{};
    return R;
}

bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The pixels of Src inside Area (within Src), copied as they are.
std::unique_ptr<TCustomBitmap32> CopyArea(const TCustomBitmap32& Src, const TRect& Area)
{
    // An empty Area gives a bitmap without a size, so callers have to check for that before they
    // index pixels.
    auto B = std::make_unique<TCustomBitmap32>();
    if (IsEmptyRect(Area)) return B;
    B->SetSize(Area.Width(), Area.Height());
    for (Integer y = 0; y < Area.Height(); ++y)
        for (Integer x = 0; x < Area.Width(); ++x) B->SetPixel(x, y, Src.Pixel(Area.Left + x, Area.Top + y));
    return B;
}

// Orders points by row and then by column, so two points are equal in a set exactly when both
// coordinates match.
struct TPointLess {
    bool operator()(const TPoint& A, const TPoint& B) const { return A.Y != B.Y ? A.Y < B.Y : A.X < B.X; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Pixel helpers

TArrayOfPoint GetRectCornerPixels(const std::vector<TRect>& Rects, bool Inclusive)
{
    // With Inclusive the right and bottom corners are the last pixels inside the rectangle,
    // without it they lie one past them. {2, 3, 6, 5} gives (2,3), (2,4), (5,3), (5,4) when
    // inclusive and (2,3), (2,5), (6,3), (6,5) when not.
    const Integer f = Inclusive ? 1 : 0;
    TArrayOfPoint P;
    for (const TRect& R : Rects) {
        const bool Wide = R.Right - R.Left > 1;
        P.push_back({R.Left, R.Top});
        // A rectangle one row high gives only its top corners, and one that is one column wide
        // only its left ones. Inclusive corners would otherwise coincide and be listed twice.
        if (R.Bottom - R.Top <= 1) {
            if (Wide) P.push_back({R.Right - f, R.Top});
            continue;
        }
        P.push_back({R.Left, R.Bottom - f});
        if (Wide) {
            P.push_back({R.Right - f, R.Top});
            P.push_back({R.Right - f, R.Bottom - f});
        }
    }
    return P;
}

namespace {
// The inside columns of each row of the ellipse inscribed in Rect, as
// [first, last + 1) relative to Rect.Left (equal ends: none). Each row's
// inside pixels are contiguous: the half-heights rise to the middle column
// and fall after it.
std::vector<std::pair<Integer, Integer>> EllipseRowSpans(const TRect& Rect)
{
    const Integer W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
    std::vector<std::pair<Integer, Integer>> Spans;
    if (W <= 0 || H <= 0) return Spans;
    const Single rx = W / 2.0f, ry = H / 2.0f;
    // Signed distance of the middle of row r from the centre, positive above it. For H = 4 the
    // rows give 1.5, 0.5, -0.5, -1.5; for H = 5 they give 2, 0.75, 0, -0.75, -2. With H = 1 the
    // test for r == 0 returns first, which keeps the division by b = 0 from being reached.
    auto RowDistance = [&](Integer r) -> Single {
        if (H % 2 == 0) return r < H / 2 ? ry - r - 0.5f : ry - (r + 1) + 0.5f;
        const Integer b = H / 2;
        if (r == 0) return ry - 0.5f;
        if (r < b) return ry - ry / b * r - 0.5f;
        if (r == b) return 0.0f;
        if (r == H - 1) return 0.5f - ry;
        return ry / b * (b - r) + 0.5f;
    };
    // The same for columns, but negative on the left: W = 5 gives -2, -0.75, 0, 0.75, 2. Here too
    // the test for i == 0 comes before the division by c, which is 0 when W = 1.
    auto ColumnDistance = [&](Integer i) -> Single {
        if (W % 2 == 0) return i < W / 2 ? i - rx + 0.5f : (i + 1) - rx - 0.5f;
        const Integer c = W / 2;
        if (i == 0) return 0.5f - rx;
        if (i < c) return rx / c * i - rx + 0.5f;
        if (i == c) return 0.0f;
        if (i == W - 1) return rx - 0.5f;
        return rx / c * (i - c) - 0.5f;
    };
    // The outermost columns are admitted a little more strictly, so that the
    // small ellipses keep their shape.
    auto Tolerance = [&](Integer i) -> Single {
        if (W % 2 == 0) {
            if (i == 0 || i == W - 1) return 0.1f;
            if (i == 1 || i == W - 2) return 0.02f;
            return 0.0f;
        }
        return (i == 0 || i == W - 1) ? 0.15f : 0.0f;
    };
    // The half-height depends on the column only, so it is worked out once per column and then
    // compared with each row's distance.
    std::vector<Single> Half(static_cast<size_t>(W));
    for (Integer i = 0; i < W; ++i)
        Half[static_cast<size_t>(i)] = EllipseHalfHeight(W, H, ColumnDistance(i)) - Tolerance(i);
    Spans.reserve(static_cast<size_t>(H));
    for (Integer r = 0; r < H; ++r) {
        const Single py = std::fabs(RowDistance(r));
        // If no column of the row qualifies, First stops at W and Last with it, which is the
        // equal-ends span for "none".
        Integer First = 0;
        while (First < W && !(Half[static_cast<size_t>(First)] >= py)) ++First;
        Integer Last = First;
        while (Last < W && Half[static_cast<size_t>(Last)] >= py) ++Last;
        Spans.push_back({First, Last});
    }
    return Spans;
}

TImageRegion EllipseRegion(const TRect& Rect)
{
    std::vector<TRect> Rows;
    const auto Spans = EllipseRowSpans(Rect);
    for (size_t r = 0; r < Spans.size(); ++r) {
        const Integer y = Rect.Top + static_cast<Integer>(r);
        // A row without inside pixels becomes a rectangle of zero width, which FromRects ignores.
        Rows.push_back(TRect{Rect.Left + Spans[r].first, y, Rect.Left + Spans[r].second, y + 1});
    }
    return TImageRegion::FromRects(Rows);
}
}  // namespace

// Lists the pixels row by row, left to right. The spans are the ones EllipseRegion uses, so for
// the same rectangle the list and the region hold the same pixels.
TArrayOfPoint GetEllipsePixels(const TRect& Rect)
{
    TArrayOfPoint Out;
    const auto Spans = EllipseRowSpans(Rect);
    for (size_t r = 0; r < Spans.size(); ++r)
        for (Integer i = Spans[r].first; i < Spans[r].second; ++i)
            Out.push_back({Rect.Left + i, Rect.Top + static_cast<Integer>(r)});
    return Out;
}

// Tells which of the four direct neighbours are not fully transparent: 1 left, 2 above, 4 right, 8
// below. Neighbours beyond the bitmap count as transparent, and the pixel itself is not looked at.
// With only the left and upper neighbours present the mask is 1 + 2 = 3.
Integer AlphaNeighbourMask(const TCustomBitmap32& B, Integer X, Integer Y)
{
    auto Has = [&](Integer x, Integer y) {
        return x >= 0 && y >= 0 && x < B.Width() && y < B.Height() && (B.Pixel(x, y) >> 24) != 0;
    };
    return (Has(X - 1, Y) ? 1 : 0) | (Has(X, Y - 1) ? 2 : 0) | (Has(X + 1, Y) ? 4 : 0) | (Has(X, Y + 1) ? 8 : 0);
}

// ---------------------------------------------------------------------------
// TImgSelection

TImgSelection::TImgSelection(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap), FPoints(2)
{
    FShapeType = shSelection;
    FControlMode = 2;
    FTempBmpZ = std::make_unique<TCustomBitmap32>();
    FTempBmpF = std::make_unique<TCustomBitmap32>();
    FBrushBitmap = std::make_unique<TCustomBitmap32>();
    if (AOwner && AOwner->HandlePictures().BrushBitmap.get()) FBrushBitmap->Assign(AOwner->HandlePictures().BrushBitmap.get());
    // The callback holds this object, so the timer must not outlive it. Without a backend a plain
    // TSelectionTimer is created instead, so that FTimerAnt is set in both cases and can be used
    // without a null test.
    if (TDocumentBackend* B = Backend())
        FTimerAnt = B->NewTimer(100, [this] { AntTimerTick(); });
    else
        FTimerAnt = std::make_unique<TSelectionTimer>();
    // The ants stay still until DrawControlPoint has drawn an outline and switches the timer on.
    FTimerAnt->SetEnabled(false);
}

TImgSelection::~TImgSelection()
{
    // The timer goes first: no tick may reach a half-destroyed object.
    FTimerAnt.reset();
}

// The limits of the selectable area: the parent's raster if there is one, otherwise this shape's
// own bitmap, otherwise an empty rectangle.
TRect TImgSelection::RasterRect() const
{
    if (FParent && FParent->SrcBmp()) return FParent->SrcBmp()->BoundsRect();
    return FBitmap ? FBitmap->BoundsRect() : TRect{};
}

void TImgSelection::AddNewPoint(Integer X, Integer Y)
{
    // A point equal to the last one is dropped, so a pointer resting on one pixel adds nothing.
    // The same point may come back later in the list.
    if (FPointsCount > 0 && FPoints[static_cast<size_t>(FPointsCount - 1)] == TPoint{X, Y}) return;
    // Capacity doubles when full, for instance 2, 4, 8, which needs FPointsAllocatedCount to be at
    // least 1. Slots from FPointsCount on are spare, so readers must go by the count and not by
    // FPoints.size().
    if (FPointsCount >= FPointsAllocatedCount) {
        FPointsAllocatedCount *= 2;
        FPoints.resize(static_cast<size_t>(FPointsAllocatedCount));
    }
    FPoints[static_cast<size_t>(FPointsCount++)] = TPoint{X, Y};
}

void TImgSelection::DeleteLastPoint()
{
    // The first point stays, as the start of the shape. Only the count drops; the slot is
    // overwritten by the next AddNewPoint.
    if (FPointsCount > 1) --FPointsCount;
}

// Turns one shape into a region without touching the current one. Styles 0 and 1 use R, which may
// be dragged in any direction, styles 2 to 5 use the points, and 9 and 10 only PMoved. Another
// style gives the empty region, which CreateRegion reports as failure.
TImageRegion TImgSelection::BuildRegion(Integer Style, const TRect& R, const TPoint* Pts, Integer Count,
                                        const TPoint& PMoved) const
{
    TRect N;
    NormalizeRect(R, N);
    const TRect Raster = RasterRect();
    switch (Style) {
    case 0: return TImageRegion(N);
    case 1: return EllipseRegion(N);
    case 2: case 3: case 4: return TImageRegion::FromPolygon(Pts, Count);
    case 5: return TImageRegion::FromPixelRuns(Pts, Count);
    // A full-width strip one pixel high: PMoved.Y = 7 on a raster 100 wide gives {0, 7, 100, 8}.
    // Style 10 is the same for a column.
    case 9: return TImageRegion(TRect{Raster.Left, PMoved.Y, Raster.Right, PMoved.Y + 1});
    case 10: return TImageRegion(TRect{PMoved.X, Raster.Top, PMoved.X + 1, Raster.Bottom});
    default: return TImageRegion();
    }
}

// An empty region has bounds of width 0, so the width alone tells whether there is a selection.
bool TImgSelection::CheckRegion()
{
    if (FRegionH.Bounds().Width() != 0) return true;
    FRegionH = TImageRegion();
    return false;
}

// Builds the selection from the shape being drawn. Style 4 takes two passes: BuildNodePoints needs
// the region of the raw points to choose its nodes, and the region is then rebuilt from those
// nodes so that outline and handles agree. That second region can be empty too, hence the second
// check. On failure FRegionH is left empty.
bool TImgSelection::CreateRegion(bool IsAntialiasing)
{
    FRegionH = BuildRegion(FStyleId, FRect, FPoints.data(), FPointsCount, FPointMoved);
    if (!CheckRegion()) return false;
    if (FStyleId == 4) {
        BuildNodePoints();
        FRegionH = TImageRegion::FromPolygon(FNodePoints.data(), FNodeCount);
        if (!CheckRegion()) return false;
        FNodeAntialiasing = IsAntialiasing;
    }
    CalcRegionRects();
    // Style 4 only remembers the smoothing choice in FNodeAntialiasing, because its nodes can
    // still be dragged. AntiAliasing collects the edge points from the region as it is then.
    if (FStyleId != 4) UpdateAliasPoints(FRegionH, true, IsAntialiasing);
    FDataChanged = true;
    return true;
}

// The rectangles may overlap or be empty, since FromRects unites them. Every corner of the
// resulting region is then a candidate for smoothing.
bool TImgSelection::CreateRegionFromRects(bool IsAntialiasing, std::vector<TRect>& Rects)
{
    FRegionH = TImageRegion::FromRects(Rects);
    if (!CheckRegion()) return false;
    CalcRegionRects();
    UpdateAliasPoints(FRegionH, true, IsAntialiasing);
    FDataChanged = true;
    return true;
}

// Adds a shape to the selection or cuts it out, depending on the pointer's SelectionExpanding;
// without a parent it cuts. Lifted pixels are put down first, while FRegionH still says where they
// belong.
void TImgSelection::CombineRegion(bool IsAntialiasing, Integer RegionStyleId, const TRect& ARect,
                                  const TPoint* APoints, Integer APointsCount, const TPoint& PMoved)
{
    const bool Add = FParent && FParent->Pointer().SelectionExpanding;
    FlattenBitmap(true);
    const TImageRegion Kept = FRegionH;
    // A node polygon merges as the plain polygon of its points.
    const TImageRegion Shape = BuildRegion(RegionStyleId, ARect, APoints, APointsCount, PMoved);
    FRegionH = FRegionH.Combined(Shape, Add ? rcOr : rcDiff);
    // Edge points and outline have not been touched at this stage, so putting the region back is
    // enough to keep them in step with it.
    if (!Add && FRegionH.Empty()) {
        // A selection is never subtracted away to nothing.
        FRegionH = Kept;
        return;
    }
    // The new corners come from Shape, but they are filtered against FRegionH, so the regions have
    // to be combined before this call.
    UpdateAliasPoints(Shape, Add, IsAntialiasing);
    CalcRegionRects();
    FDataChanged = true;
}

// Selects the whole raster with bAll, otherwise everything in it that was not selected. Inverting
// a selection that already covers the raster leaves nothing: the result is false and FRegionH is
// empty.
bool TImgSelection::CombineRegionAuto(bool IsAntialiasing, bool bAll)
{
    FlattenBitmap(true);
    FAliasPoints.clear();
    FAliasPointsCount = 0;
    const TImageRegion Raster(RasterRect());
    if (bAll) {
        FRegionH = Raster;
    } else {
        FRegionH = Raster.Combined(FRegionH, rcDiff);
        UpdateAliasPoints(FRegionH, true, IsAntialiasing);
    }
    if (FRegionH.Empty()) return false;
    CalcRegionRects();
    FDataChanged = true;
    return true;
}

// Thins the drawn points to the nodes the user can drag. It reads FRegionH, which must already be
// the region of these same points.
void TImgSelection::BuildNodePoints()
{
    const TArrayOfPoint Corners = GetRectCornerPixels(FRegionH.Rects(), false);
    const std::set<TPoint, TPointLess> CornerSet(Corners.begin(), Corners.end());
    TArrayOfPoint Kept;
    for (Integer i = 0; i < FPointsCount; ++i) {
        const TPoint& P = FPoints[static_cast<size_t>(i)];
        // The region is half-open, so points on its right and lower edges are outside and are
        // kept, while those on the left and upper edges survive only as rectangle corners. For {0,
        // 0, 10, 10}, (10,5) and (0,0) are kept and (0,5) is dropped.
        if (!FRegionH.Contains(P.X, P.Y) || CornerSet.count(P)) Kept.push_back(P);
    }
    TArrayOfPoint Nodes;
    const size_t n = Kept.size();
    if (n > 0) Nodes.push_back(Kept[0]);
    auto AngleDiff = [](Single A, Single B) {
        // The difference the short way round the circle: 350 and 10 degrees differ by 340, which
        // becomes 20.
        Single d = std::fabs(A - B);
        return d > 180 ? 360 - d : d;
    };
    for (size_t i = 1; i < n; ++i) {
        // This refers into Nodes and dangles after the push_back below, so it must not be used
        // past that line.
        const TPoint& s = Nodes.back();
        const TPoint& P = Kept[i];
        // The last point's next is the first, so that the closing edge is
        // simplified too.
        const TPoint& Next = i + 1 < n ? Kept[i + 1] : Kept[0];
        // Measured from the last node kept, not from the previous point. Under 3 pixels the point
        // is dropped; under 10 it is dropped if the next point lies in nearly the same direction,
        // less than 10 degrees off; from 10 on it passes both tests.
        const Single d = GPPointDistance(s, P);
        if (d < 3) continue;
        if (d < 10 && AngleDiff(CalcAngle(P.X, P.Y, static_cast<Single>(s.X), static_cast<Single>(s.Y)),
                                CalcAngle(Next.X, Next.Y, static_cast<Single>(s.X), static_cast<Single>(s.Y))) < 10)
            continue;
        // A last point this close to the first would make a closing edge shorter than the minimum
        // kept between other nodes.
        if (i + 1 == n && Nodes.size() > 1 && GPPointDistance(P, Kept[0]) < 3) continue;
        Nodes.push_back(P);
    }
    FNodePoints = Nodes;
    FNodeCount = static_cast<Integer>(Nodes.size());
    // One handle rectangle per node. They stay empty, and so cannot be hit, until DrawControlPoint
    // fills them.
    FCtrRects.assign(Nodes.size(), TRect{});
}

// Puts a new node into the polygon edge nearest to the point and rebuilds the region and the
// outline from it. On a tie the earlier edge wins, because only a strictly smaller distance
// replaces Best.
void TImgSelection::AddNodePoint(Integer X, Integer Y)
{
    if (FNodeCount < 2) return;
    const TPoint P{X, Y};
    Single Best = 100000;
    Integer At = -1;
    for (Integer i = 0; i + 1 < FNodeCount; ++i) {
        const Single d = PointToSegmentDistance(FNodePoints[static_cast<size_t>(i)],
                                                FNodePoints[static_cast<size_t>(i + 1)], P);
        if (d < Best) {
            Best = d;
            At = i;
        }
    }
    // The closing edge runs from the last node to the first. With 4 nodes At becomes 3, and the
    // insertion at index 4 appends the node.
    if (PointToSegmentDistance(FNodePoints[static_cast<size_t>(FNodeCount - 1)], FNodePoints[0], P) < Best)
        At = FNodeCount - 1;
    if (At < 0) return;
    FNodePoints.insert(FNodePoints.begin() + At + 1, P);
    ++FNodeCount;
    FCtrRects.assign(static_cast<size_t>(FNodeCount), TRect{});
    FRegionH = TImageRegion::FromPolygon(FNodePoints.data(), FNodeCount);
    CalcRegionRects();
    FDataChanged = true;
}

// Updates the list of edge pixels to smooth after FRegionH has changed. RH is the shape that was
// added or cut out, or the whole region when it was made anew; its corners join the list only with
// IsAntialiasing.
void TImgSelection::UpdateAliasPoints(const TImageRegion& RH, bool Add, bool IsAntialiasing)
{
    FAliasPoints.resize(static_cast<size_t>(FAliasPointsCount));
    // Cutting without smoothing adds no points and only drops those the cut has taken away.
    if (!Add && !IsAntialiasing) {
        TArrayOfPoint Inside;
        for (const TPoint& P : FAliasPoints)
            if (FRegionH.Contains(P.X, P.Y)) Inside.push_back(P);
        FAliasPoints = std::move(Inside);
        FAliasPointsCount = static_cast<Integer>(FAliasPoints.size());
        return;
    }
    if (IsAntialiasing) {
        const TArrayOfPoint Corners = GetRectCornerPixels(RH.Rects(), true);
        if (Add) {
            FAliasPoints.insert(FAliasPoints.end(), Corners.begin(), Corners.end());
        } else {
            // The new edge of what remains: the corners' neighbours outside the cut.
            for (const TPoint& C : Corners)
                for (const TPoint& N : {TPoint{C.X - 1, C.Y}, TPoint{C.X + 1, C.Y}, TPoint{C.X, C.Y - 1},
                                        TPoint{C.X, C.Y + 1}})
                    if (!RH.Contains(N.X, N.Y)) FAliasPoints.push_back(N);
        }
    }
    // What remains are points that are corners of the region as it is now. Adding {5, 0, 9, 5} to
    // {0, 0, 5, 5} makes {0, 0, 9, 5}: the points (4,0) and (5,0) now lie in the middle of its top
    // edge and go, while (0,0) and (8,0) stay.
    std::set<TPoint, TPointLess> Candidates;
    for (const TPoint& P : FAliasPoints)
        if (FRegionH.Contains(P.X, P.Y)) Candidates.insert(P);
    TArrayOfPoint Result;
    std::set<TPoint, TPointLess> Taken;
    for (const TPoint& C : GetRectCornerPixels(FRegionH.Rects(), true))
        if (Candidates.count(C) && Taken.insert(C).second) Result.push_back(C);
    FAliasPoints = std::move(Result);
    FAliasPointsCount = static_cast<Integer>(FAliasPoints.size());
}

String TImgSelection::GetRegionString() const { return RegionToText(FRegionH); }

void TImgSelection::GetRegionRects(const TImageRegion& RH, std::vector<TRect>& Rects) { Rects = RH.Rects(); }

// The name is fixed, so selections share this one file in the temporary directory.
String TImgSelection::RegionRectFileName() { return GetTempDirectory() + u"SelectionRegionRects.db"; }

// Saves one item per rectangle, its four edges joined by commas, in banded order and in picture
// coordinates.
void TImgSelection::WriteRegionRect() const
{
    TDataTable Table;
    for (const TRect& R : FRegionH.Rects())
        Table.AddItem(IntToStr(R.Left) + u"," + IntToStr(R.Top) + u"," + IntToStr(R.Right) + u"," + IntToStr(R.Bottom));
    Table.SaveAs(RegionRectFileName());
}

TImageRegion TImgSelection::CloneRegion(const TImageRegion& RH, Single Scale) { return RH.Scaled(Scale); }

// Rebuilds the outline from the region at view scale. The scaling is done on the region, so
// rectangles that meet or merge by rounding leave no line between them. The lines hold the scale
// but not the scroll offset, so they have to be rebuilt when the scale changes.
void TImgSelection::CalcRegionRects()
{
    FHorzLines.clear();
    FVertLines.clear();
    const TImageRegion R = CloneRegion(FRegionH, ViewScale());
    const std::vector<TRect>& Rects = R.Rects();
    const TRect Box = R.Bounds();
    struct TBand {
        size_t First, Last;
        std::vector<std::pair<Integer, Integer>> Gaps;
    };
    // Each band records its range of rectangles and the gaps between them, out to both sides of
    // the bounding box. In a box from 0 to 10, rectangles 2 to 4 and 6 to 8 give the gaps 0 to 2,
    // 4 to 6 and 8 to 10.
    std::vector<TBand> Bands;
    for (size_t i = 0; i < Rects.size();) {
        size_t j = i;
        while (j < Rects.size() && Rects[j].Top == Rects[i].Top) ++j;
        TBand B{i, j, {}};
        Integer From = Box.Left;
        for (size_t k = i; k < j; ++k) {
            B.Gaps.push_back({From, Rects[k].Left});
            From = Rects[k].Right;
        }
        B.Gaps.push_back({From, Box.Right});
        Bands.push_back(std::move(B));
        i = j;
    }
    // Both ends are drawn pixels. An overlap of zero width arrives with X2 = X1 - 1 and is dropped
    // here.
    auto AddHorz = [&](Integer X1, Integer X2, Integer Y) {
        if (X2 >= X1) FHorzLines.push_back({X1, Y, X2, Y});
    };
    // The parts of Rects[First, Last) that lie over Gaps, at row Y; both
    // lists run left to right, so one pass over each does.
    auto Overlaps = [&](size_t First, size_t Last, const std::vector<std::pair<Integer, Integer>>& Gaps, Integer Y) {
        size_t g = 0;
        for (size_t k = First; k < Last; ++k) {
            while (g < Gaps.size() && Gaps[g].second <= Rects[k].Left) ++g;
            for (size_t h = g; h < Gaps.size() && Gaps[h].first < Rects[k].Right; ++h)
                AddHorz(Max(Rects[k].Left, Gaps[h].first), Min(Rects[k].Right, Gaps[h].second) - 1, Y);
        }
    };
    for (size_t b = 0; b < Bands.size(); ++b) {
        const TBand& Band = Bands[b];
        const Integer Top = Rects[Band.First].Top, Bottom = Rects[Band.First].Bottom;
        const bool AboveTouches = b > 0 && Rects[Bands[b - 1].First].Bottom == Top;
        const bool BelowTouches = b + 1 < Bands.size() && Rects[Bands[b + 1].First].Top == Bottom;
        for (size_t k = Band.First; k < Band.Last; ++k) {
            const TRect& Rc = Rects[k];
            // The lines lie on the rectangle's own first and last pixels, so the outline stays
            // inside the selection.
            FVertLines.push_back({Rc.Left, Rc.Top, Rc.Left, Rc.Bottom - 1});
            FVertLines.push_back({Rc.Right - 1, Rc.Top, Rc.Right - 1, Rc.Bottom - 1});
            if (!AboveTouches) AddHorz(Rc.Left, Rc.Right - 1, Rc.Top);
            if (!BelowTouches) AddHorz(Rc.Left, Rc.Right - 1, Rc.Bottom - 1);
        }
        // Where two bands touch, only the parts not covered by the other band are edges. With {0,
        // 0, 4, 2} above {0, 2, 8, 4} the lower band gets a top line from 4 to 7 at row 2, and the
        // upper band gets no bottom line.
        if (AboveTouches) {
            // This band's top shows under the upper band's gaps, and the
            // upper band's bottom over this band's gaps.
            const TBand& Up = Bands[b - 1];
            Overlaps(Band.First, Band.Last, Up.Gaps, Top);
            Overlaps(Up.First, Up.Last, Band.Gaps, Top - 1);
        }
    }
    FHorzLinesCount = static_cast<Integer>(FHorzLines.size());
    FVertLinesCount = static_cast<Integer>(FVertLines.size());
}

void TImgSelection::SetAliasPoints(const TPoint* PPoints, Integer Count)
{
    // A negative Count is taken as 0 and empties the list.
    FAliasPoints.assign(PPoints, PPoints + Max(Count, 0));
    FAliasPointsCount = static_cast<Integer>(FAliasPoints.size());
}

void TImgSelection::SetNodePoints(const TPoint* PPoints, Integer Count)
{
    // Replaces the nodes and their handle rectangles only; neither the region nor the outline is
    // rebuilt from them here.
    FNodePoints.assign(PPoints, PPoints + Max(Count, 0));
    FNodeCount = static_cast<Integer>(FNodePoints.size());
    FCtrRects.assign(FNodePoints.size(), TRect{});
}

void TImgSelection::CalcRect() { FRect = FRegionH.Bounds(); }

// ---------------------------------------------------------------------------
// Drawing

void TImgSelection::Draw(TCustomBitmap32* ToBitmap)
{
    // Places the lifted bitmap so that its pixel (FSelBitmapOX, FSelBitmapOY) falls on the corner
    // of the region's bounds. With bounds starting at 50 and an offset of 6 it is drawn from 44,
    // leaving room for the feathered margin.
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    if (!FSelBitmap || !Dst) return;
    const TRect B = FRegionH.Bounds();
    Dst->Draw(B.Left - FSelBitmapOX, B.Top - FSelBitmapOY, FSelBitmap.get());
}

TRect TImgSelection::PictureBounds()
{
    // Only the lifted pixels are drawn into the picture (the outline goes
    // on the control layer).
    const TRect B = FRegionH.Bounds();
    // With nothing lifted the answer is a single pixel at the region's corner, not an empty
    // rectangle.
    if (!FSelBitmap || FSelBitmap->Empty()) return TRect{B.Left, B.Top, B.Left + 1, B.Top + 1};
    // This has to use the same position as Draw, or the reported area would not match the pixels
    // drawn.
    const Integer X = B.Left - FSelBitmapOX, Y = B.Top - FSelBitmapOY;
    return TRect{X, Y, X + FSelBitmap->Width(), Y + FSelBitmap->Height()};
}

void TImgSelection::DrawCreating(TCustomBitmap32& Dst)
{
    TRect N;
    NormalizeRect(FRect, N);
    // NoStartPoint in X marks that no pointer position has been recorded yet; the styles that
    // follow the pointer show nothing until then.
    const bool HasPointer = FPointMoved.X != NoStartPoint;
    bool Valid = false;
    switch (FStyleId) {
    case 0: Valid = N.Width() != 0 && N.Height() != 0; break;
    case 1: Valid = N.Width() >= 3 && N.Height() >= 3; break;
    case 2: case 4: case 9: case 10: Valid = HasPointer; break;
    case 3: Valid = FPointsCount >= 3; break;
    default: break;  // a pixel list never shows while it is made
    }
    if (!Valid) return;
    // N is in picture pixels and V in view pixels. The size label shows N, so its numbers do not
    // change with the zoom.
    TPoint A{N.Left, N.Top}, B{N.Right, N.Bottom};
    FHandles.PointToView(A);
    FHandles.PointToView(B);
    const TRect V{A.X, A.Y, B.X, B.Y};
    if (FStyleId == 0 || FStyleId == 1) {
        const String Text = IntToStr(N.Width()) + u" \u00D7 " + IntToStr(N.Height());
        // From here to the end of the block B is the backend and hides the corner point B, which
        // is why V is computed before it.
        TDocumentBackend* B = Backend();
        const Integer TextWidth = B ? B->MeasureText(Dst, Text, 9) : 0;
        // The label sits above the frame, or inside it when there is no room: a top of 50 gives y
        // = 33, a top of 10 gives y = 14.
        const Integer y = V.Top <= 20 ? V.Top + 4 : V.Top - 17;
        Dst.FillRectS(V.Left + 5, y, V.Left + 10 + TextWidth, y + 14, 0xFFFFFFFF);
        if (B) B->WriteText(Dst, V.Left + 8, y, Text, 9);
    }
    TInvertPen Pen(Dst);
    auto Polyline = [&](bool ToPointer) {
        // Works on a copy of the points in use, so that the conversion to view coordinates leaves
        // the stored ones alone. ToPointer adds a last segment that follows the pointer.
        std::vector<TPoint> Pts(FPoints.begin(), FPoints.begin() + FPointsCount);
        if (ToPointer) Pts.push_back(FPointMoved);
        for (TPoint& P : Pts) FHandles.PointToView(P);
        for (size_t i = 0; i + 1 < Pts.size(); ++i) Pen.Line(Pts[i].X, Pts[i].Y, Pts[i + 1].X, Pts[i + 1].Y);
    };
    switch (FStyleId) {
    case 0: Pen.Rectangle(V.Left, V.Top, V.Right, V.Bottom); break;
    case 1: Pen.Ellipse(V.Left, V.Top, V.Right, V.Bottom); break;
    case 2: case 4: Polyline(true); break;
    case 3: Polyline(false); break;
    case 9: case 10: {
        // Across the raster: the pen leaves out the end point, which lies
        // just beyond it.
        const TRect Raster = RasterRect();
        TPoint P1 = FStyleId == 9 ? TPoint{Raster.Left, FPointMoved.Y} : TPoint{FPointMoved.X, Raster.Top};
        TPoint P2 = FStyleId == 9 ? TPoint{Raster.Right, FPointMoved.Y} : TPoint{FPointMoved.X, Raster.Bottom};
        FHandles.PointToView(P1);
        FHandles.PointToView(P2);
        Pen.Line(P1.X, P1.Y, P2.X, P2.Y);
        break;
    }
    default: break;
    }
}

void TImgSelection::DrawControlPoint(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    if (!Dst) return;
    if (FCreating) {
        DrawCreating(*Dst);
        return;
    }
    // Node handles are left out while the pointer is busy and while pixels are lifted.
    if (FStyleId == 4 && !(FParent && FParent->Pointer().Busy) && !FSelBitmap) {
        FCtrRects.assign(static_cast<size_t>(FNodeCount), TRect{});
        TInvertPen Pen(*Dst);
        for (Integer i = 0; i < FNodeCount; ++i) {
            TPoint P = FNodePoints[static_cast<size_t>(i)];
            FHandles.PointToView(P);
            const TRect R{P.X - 3, P.Y - 3, P.X + 3, P.Y + 3};
            // Kept in view coordinates for PtInControl, which therefore tests the handles where
            // they were last drawn.
            FCtrRects[static_cast<size_t>(i)] = R;
            Pen.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
        }
    }
    // The scroll offset is added while drawing, so scrolling needs no new outline.
    const Integer OX = ViewOffsetHorz(), OY = ViewOffsetVert();
    // The view repaints one clip rectangle at a time: ants beyond it would
    // stay behind in the buffer.
    const TRect Clip = Dst->ClipRect();
    const bool HasPattern = FBrushBitmap->Width() >= 8 && FBrushBitmap->Height() >= 8;
    auto Ant = [&](Integer x, Integer y) {
        // The pattern slides down one row a tick.
        const TColor32 C = HasPattern ? FBrushBitmap->Pixel(x % 8, (y - FTimerAntIndex + 8) % 8)
                                      : ((x + y - FTimerAntIndex + 8) % 8 < 4 ? 0xFF000000 : 0xFFFFFFFF);
        Dst->SetPixel(x, y, C);
    };
    for (const TSelectionLine& L : FHorzLines) {
        const Integer y = L.Y1 + OY;
        if (y < Clip.Top || y >= Clip.Bottom) continue;
        // The line's ends are inclusive and the clip's right side is exclusive, hence the - 1.
        for (Integer x = Max(L.X1 + OX, Clip.Left); x <= Min(L.X2 + OX, Clip.Right - 1); ++x) Ant(x, y);
    }
    for (const TSelectionLine& L : FVertLines) {
        const Integer x = L.X1 + OX;
        if (x < Clip.Left || x >= Clip.Right) continue;
        for (Integer y = Max(L.Y1 + OY, Clip.Top); y <= Min(L.Y2 + OY, Clip.Bottom - 1); ++y) Ant(x, y);
    }
    FTimerAnt->SetEnabled(true);
}

// Moves the pattern on by one step and reports the control layer as changed; the tick itself draws
// nothing. The index wraps at 8, the height of the pattern, so the motion has no jump. While the
// pointer is busy the ants stand still.
void TImgSelection::AntTimerTick()
{
    if (FParent && FParent->Pointer().Busy) return;
    FTimerAntIndex = (FTimerAntIndex + 1) % 8;
    if (FParent && FParent->ControlLayer()) FParent->ControlLayer()->Changed();
}

// ---------------------------------------------------------------------------
// Hit tests and drags

bool TImgSelection::PtInControl(Integer X, Integer Y)
{
    if (FStyleId != 4) return false;
    for (Integer i = 0; i < FNodeCount && static_cast<size_t>(i) < FCtrRects.size(); ++i) {
        const TRect& R = FCtrRects[static_cast<size_t>(i)];
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) {
            // Handle numbers start at 1, and Click and AdjustShape subtract 1 again to find the
            // node.
            FHandles.SetCurrentCtrIndex(i + 1);
            FHandles.SetCurrentCursor(crHandPoint);
            return true;
        }
    }
    // Only style 4 gets this far; other styles offer no handles at all, not even those of the base
    // class.
    return TImgShape::PtInControl(X, Y);
}

bool TImgSelection::PtInShape(Integer X, Integer Y)
{
    // Tested in picture coordinates against the region itself, so a hole or a notch inside the
    // bounds is not a hit. Index -1 stands for the whole shape and is below the range that
    // AdjustShape accepts.
    if (!FRegionH.Contains(X, Y)) return false;
    FHandles.SetCurrentCtrIndex(-1);
    FHandles.SetCurrentCursor(crSizeAll);
    return true;
}

void TImgSelection::Click()
{
    TImgShape::Click();
    // A new press allows one more lift, so LiftForMove acts once per drag and not at each step of
    // it.
    FCopiedOnMoving = false;
    const Integer i = FHandles.CurrentCtrIndex();
    if (FStyleId == 4 && i >= 1 && i <= FNodeCount) {
        // The start becomes the node's own position and not the pressed point, which is what
        // AdjustShape adds the drag distance to.
        FHandles.SetStartX(FNodePoints[static_cast<size_t>(i - 1)].X);
        FHandles.SetStartY(FNodePoints[static_cast<size_t>(i - 1)].Y);
    }
}

void TImgSelection::AdjustShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    const Integer i = FHandles.CurrentCtrIndex();
    if (FStyleId != 4 || i < 1 || i > FNodeCount) return;
    // The node keeps its distance from the pointer. A node at 40, pressed at 42 and dragged to 52,
    // goes to 52 - 42 + 40 = 50.
    FNodePoints[static_cast<size_t>(i - 1)] = TPoint{X2 - X1 + FHandles.StartX(), Y2 - Y1 + FHandles.StartY()};
    FRegionH = TImageRegion::FromPolygon(FNodePoints.data(), FNodeCount);
    CalcRegionRects();
    FDataChanged = true;
}

void TImgSelection::LiftForMove()
{
    // Does its work once after each Click; further steps of the same move return here.
    if (!FUseMoveSelection || FCopiedOnMoving || !FParent) return;
    FCopiedOnMoving = true;
    if (!FSelBitmap) {
        TRect DestRect;
        // This call also cuts FRegionH to the raster, so the outline and FRect are worked out anew
        // afterwards.
        FSelBitmap = GetSelectionBitmap(DestRect);
        if (FSelBitmap) {
            CalcRegionRects();
            FBitmapChanged = true;
            // Without Alt the pixels move: the hole is left behind.
            if (!FParent->Pointer().Keys.Alt) TempBmpZ_To_SrcBmp(DestRect);
        }
        CalcRect();
        CalcCenterPoint();
    } else if (FParent->Pointer().Keys.Alt) {
        // The pixels are already lifted: Alt draws a copy of them where they are and keeps them
        // lifted, so the move leaves that copy behind.
        FlattenBitmap(false);
    }
}

// Moves the region and the data derived from it by the same step, without computing it again.
// Region, edge points and nodes are in picture pixels, but the outline is at view scale: at scale
// 2 a step of 3 moves its lines by 6.
void TImgSelection::ShiftBy(Integer DX, Integer DY)
{
    FRegionH.Offset(DX, DY);
    for (Integer i = 0; i < FAliasPointsCount; ++i) IncPoint(FAliasPoints[static_cast<size_t>(i)], DX, DY);
    for (Integer i = 0; i < FNodeCount; ++i) IncPoint(FNodePoints[static_cast<size_t>(i)], DX, DY);
    const Single S = ViewScale();
    const Integer VX = static_cast<Integer>(Round(static_cast<Extended>(DX) * S));
    const Integer VY = static_cast<Integer>(Round(static_cast<Extended>(DY) * S));
    for (auto* Lines : {&FHorzLines, &FVertLines})
        for (TSelectionLine& L : *Lines) {
            L.X1 += VX;
            L.X2 += VX;
            L.Y1 += VY;
            L.Y2 += VY;
        }
    FDataChanged = true;
}

void TImgSelection::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    // Has to come before the shift, since it takes the pixels from where the region lies now.
    LiftForMove();
    TImgShape::MoveShape(X1, Y1, X2, Y2);
    ShiftBy(X2 - FHandles.StartX(), Y2 - FHandles.StartY());
    // The start follows the pointer, so each call moves by the step since the last one. From 10 to
    // 15 shifts by 5, and a next position of 18 then shifts by 3.
    FHandles.SetStartX(X2);
    FHandles.SetStartY(Y2);
}

void TImgSelection::MoveShapeOver(Integer, Integer) {}

// The same as MoveShape for a given distance, with no start point to keep up to date.
void TImgSelection::OffsetShape(Integer DX, Integer DY)
{
    LiftForMove();
    TImgShape::OffsetShape(DX, DY);
    ShiftBy(DX, DY);
}

// ---------------------------------------------------------------------------
// Lifted pixels

bool TImgSelection::FlattenBitmap(bool bFree)
{
    // Returns whether there were lifted pixels to put down. With bFree false they stay lifted, so
    // they can be put down again elsewhere.
    if (!FSelBitmap) return false;
    if (FParent) {
        TCustomBitmap32* Raster = FParent->SrcBmp();
        Draw(Raster);
        FParent->SetSrcBmpChanged(true);
        FParent->SetChanged(true);
    }
    if (bFree) {
        FSelBitmap.reset();
        FBitmapChanged = true;
    }
    return true;
}

// Drops the lifted pixels without drawing them. The raster is not restored, so a hole cut when
// they were lifted stays.
bool TImgSelection::DiscardBitmap()
{
    if (!FSelBitmap) return false;
    FSelBitmap.reset();
    FBitmapChanged = true;
    if (FParent) FParent->SetChanged(true);
    return true;
}

// Writes the picture with its hole back to the raster. ARect must be the rectangle MakeWorkBitmaps
// gave for the current FTempBmpZ, or the pixels land in the wrong place.
void TImgSelection::TempBmpZ_To_SrcBmp(const TRect& ARect)
{
    TCustomBitmap32* Raster = FParent ? FParent->SrcBmp() : nullptr;
    if (!Raster) return;
    // Opaque: the transparent hole replaces the pixels under it.
    FTempBmpZ->SetDrawMode(dmOpaque);
    Raster->Draw(ARect.Left, ARect.Top, FTempBmpZ.get());
    FParent->SetSrcBmpChanged(true);
    FParent->SetChanged(true);
}

void TImgSelection::SrcInRegionAssignToDest(TCustomBitmap32* Src, TCustomBitmap32* Dest,
                                            const TPoint& SrcOriginPoint) const
{
    if (!Src || !Dest || Src->Empty() || Dest->Empty()) return;
    // Area is the part of Dest that Src covers when its pixel (0,0) lies at SrcOriginPoint. With
    // the origin (10,5), Dest pixel (12,7) takes Src pixel (2,2).
    TRect Area;
    if (!IntersectRects(Area,
                        TRect{SrcOriginPoint.X, SrcOriginPoint.Y, SrcOriginPoint.X + Src->Width(),
                              SrcOriginPoint.Y + Src->Height()},
                        Dest->BoundsRect()))
        return;
    // The region's rectangles never overlap: each pixel is copied once.
    for (const TRect& RR : FRegionH.Rects()) {
        TRect R;
        if (!IntersectRects(R, RR, Area)) continue;
        // Whole row pieces are copied over what was there, alpha included, without blending.
        for (Integer y = R.Top; y < R.Bottom; ++y)
            std::memcpy(Dest->GetPixelPtr(R.Left, y),
                        Src->GetPixelPtr(R.Left - SrcOriginPoint.X, y - SrcOriginPoint.Y),
                        static_cast<size_t>(R.Right - R.Left) * sizeof(TColor32));
    }
    Dest->Changed();
}

void TImgSelection::MakeWorkBitmaps(TRect& DestRect)
{
    const TRect Raster = RasterRect();
    // A feather of 5 takes 15 pixels around the region as room for the slope. Without feathering
    // one pixel is enough to give AntiAliasing the outside neighbours of the edge.
    const Integer Margin = FFeatherAmount > 0 ? 3 * FFeatherAmount : 1;
    TRect Box = FRegionH.Bounds();
    Box = TRect{Box.Left - Margin, Box.Top - Margin, Box.Right + Margin, Box.Bottom + Margin};
    // The margin is cut off at the raster's edge, so it can be narrower on some sides than on
    // others. GetSelectionBitmap takes this into account in its offsets.
    DestRect = FRegionH.Empty() ? TRect{} : Intersect(Box, Raster);
    TCustomBitmap32* Src = FParent ? FParent->SrcBmp() : FBitmap;
    FTempBmpZ = CopyArea(*Src, DestRect);
    FTempBmpF = CopyArea(*Src, DestRect);
    if (IsEmptyRect(DestRect)) return;
    const Integer W = DestRect.Width(), H = DestRect.Height();
    // A hard edge: each pixel stays in exactly one of the two bitmaps and is cleared in the other.
    // AntiAliasing reads the selection back from this split, so it can only run after it.
    if (FFeatherAmount <= 0) {
        for (Integer y = 0; y < H; ++y)
            for (Integer x = 0; x < W; ++x) {
                if (FRegionH.Contains(DestRect.Left + x, DestRect.Top + y))
                    FTempBmpZ->SetPixel(x, y, ClearWhite);
                else
                    FTempBmpF->SetPixel(x, y, ClearWhite);
            }
        // The edge points are in picture coordinates; the corner passed here turns them into
        // positions in the work bitmaps.
        AntiAliasing(DestRect.Left, DestRect.Top);
        return;
    }
    TCustomBitmap32 Mask;
    Mask.SetSize(W, H);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x)
            Mask.SetPixel(x, y, FRegionH.Contains(DestRect.Left + x, DestRect.Top + y) ? 0xFF000000 : 0xFFFFFFFF);
    // Blurring the black and white mask gives the slope of the soft edge. A feather of 5 asks for
    // round(7.5) = 8.
    ExponentialBlur(&Mask, static_cast<Integer>(Round(FFeatherAmount * 1.5)));
    TCustomBitmap32 A;
    // Keeps the pixels as they were before their alpha is replaced from the mask. Both bitmaps are
    // multiplied by this copy, so that pixels of the picture that were partly transparent do not
    // turn opaque.
    A.Assign(FTempBmpZ.get());
    AlphaFromIntensity(FTempBmpZ.get(), &Mask);
    MultiplyAlphaInRect(FTempBmpZ.get(), &A, FTempBmpZ->BoundsRect());
    // Inverted in place, so that FTempBmpF gets the opposite slope: where the picture fades out,
    // the lifted pixels fade in.
    InvertColorChannels(&Mask, &Mask);
    AlphaFromIntensity(FTempBmpF.get(), &Mask);
    MultiplyAlphaInRect(FTempBmpF.get(), &A, FTempBmpF->BoundsRect());
}

// Makes the bitmap of selected pixels and sets the offsets Draw places it by. As a side effect
// FRegionH loses what lies outside the raster. The result is null, with DestRect empty, when
// nothing of the selection lies inside.
std::unique_ptr<TCustomBitmap32> TImgSelection::GetSelectionBitmap(TRect& DestRect)
{
    DestRect = TRect{};
    const TRect Raster = RasterRect();
    if (IsEmptyRect(Intersect(FRegionH.Bounds(), Raster))) return nullptr;
    // The part inside the raster, and the bounds of that part: the bounds of
    // the whole region cut to the raster can reach beyond the work bitmaps.
    FRegionH = FRegionH.Combined(TImageRegion(Raster), rcAnd);
    const TRect Clip = FRegionH.Bounds();
    // The bounds can overlap the raster although no rectangle does, as with an L shape that passes
    // round its corner.
    if (IsEmptyRect(Clip)) return nullptr;
    MakeWorkBitmaps(DestRect);
    std::unique_ptr<TCustomBitmap32> Result;
    if (FFeatherAmount > 0) {
        // The distance from the bitmap's corner to the region's. A feather of 2 has a margin of 6,
        // so bounds starting at 50 give 44 and an offset of 6, but bounds starting at 4 are cut at
        // 0 and give 4.
        FSelBitmapOX = Clip.Left - DestRect.Left;
        FSelBitmapOY = Clip.Top - DestRect.Top;
        Result = std::make_unique<TCustomBitmap32>();
        Result->Assign(FTempBmpF.get());
    } else {
        // Without feathering the margin is cut away again, so the bitmap starts exactly at the
        // region's bounds.
        FSelBitmapOX = FSelBitmapOY = 0;
        Result = CopyArea(*FTempBmpF,
                          TRect{Clip.Left - DestRect.Left, Clip.Top - DestRect.Top, Clip.Right - DestRect.Left,
                                Clip.Bottom - DestRect.Top});
    }
    Result->SetDrawMode(dmBlend);
    Result->SetCombineMode(cmMerge);
    return Result;
}

std::unique_ptr<TCustomBitmap32> TImgSelection::RegionToBitmap(TCustomBitmap32* Src, bool UseSrcSize,
                                                               bool IsClearOutRegion, TPoint& OriginPoint)
{
    auto Result = std::make_unique<TCustomBitmap32>();
    OriginPoint = TPoint{0, 0};
    if (!Src) return Result;
    const TRect R = Intersect(FRegionH.Bounds(), RasterRect());
    // A copy as large as Src, with everything outside the selection made fully transparent. The
    // origin stays (0,0), and IsClearOutRegion is not asked.
    if (UseSrcSize) {
        Result->Assign(Src);
        for (Integer y = 0; y < Result->Height(); ++y)
            for (Integer x = 0; x < Result->Width(); ++x) {
                // The comparison with R also limits the result to the raster, and it spares the
                // search through the region for pixels outside the bounds.
                const bool In = x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom && FRegionH.Contains(x, y);
                if (!In) Result->SetPixel(x, y, 0);
            }
        return Result;
    }
    const TRect Part = Intersect(R, Src->BoundsRect());
    Result = CopyArea(*Src, Part);
    OriginPoint = TPoint{R.Left, R.Top};
    // Without this the copy keeps all pixels of the bounding box, whether they are selected or
    // not.
    if (IsClearOutRegion)
        for (Integer y = 0; y < Result->Height(); ++y)
            for (Integer x = 0; x < Result->Width(); ++x)
                if (!FRegionH.Contains(Part.Left + x, Part.Top + y)) Result->SetPixel(x, y, 0);
    return Result;
}

// ---------------------------------------------------------------------------
// Edge smoothing

void TImgSelection::AntiAliasing(Integer DX, Integer DY)
{
    // For a node polygon the edge points are collected here, from the region its nodes form at
    // this moment.
    if (FStyleId == 4) UpdateAliasPoints(FRegionH, true, FNodeAntialiasing);
    if (FAliasPointsCount == 0) return;
    TCustomBitmap32& Z = *FTempBmpZ;
    TCustomBitmap32& F = *FTempBmpF;
    const Integer W = Z.Width(), H = Z.Height();
    // The two bitmaps are read and written with the same coordinates, so they must be equal in
    // size.
    if (W == 0 || H == 0 || F.Width() != W || F.Height() != H) return;
    TArrayOfPoint L;
    for (Integer i = 0; i < FAliasPointsCount; ++i) {
        const TPoint P{FAliasPoints[static_cast<size_t>(i)].X - DX, FAliasPoints[static_cast<size_t>(i)].Y - DY};
        if (P.X >= 0 && P.Y >= 0 && P.X < W && P.Y < H) L.push_back(P);
    }
    const size_t Size = static_cast<size_t>(W) * static_cast<size_t>(H);
    auto At = [W](Integer x, Integer y) { return static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x); };
    // New alphas and colours are gathered apart from Z and F, so that the masks of later points
    // still see the hard edge and not one already faded. A colour of 0 means that the pixel keeps
    // its own.
    std::vector<uint8_t> AZ(Size), AF(Size);
    std::vector<TColor32> CZ(Size, 0), CF(Size, 0);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            AZ[At(x, y)] = static_cast<uint8_t>(Z.Pixel(x, y) >> 24);
            AF[At(x, y)] = static_cast<uint8_t>(F.Pixel(x, y) >> 24);
        }
    const size_t MaxRun = static_cast<size_t>(Max(W, H));
    auto Inside = [&](Integer x, Integer y) { return x >= 0 && y >= 0 && x < W && y < H; };
    // In Z the selected pixels are the hole, so alpha 0 means selected.
    auto Selected = [&](Integer x, Integer y) { return (Z.Pixel(x, y) >> 24) == 0; };
    using TMaskSet = std::array<Integer, 2>;
    auto In = [](Integer m, const TMaskSet& Set) { return m == Set[0] || m == Set[1]; };
    // Describes how to follow the edge from a corner pixel. HSet and VSet are masks in Z that let
    // a run go on over selected pixels; HoSet and VoSet are masks in F for the outside pixels on
    // the other side of the corner.
    struct TCase {
        Integer HDir;                      // run H's step in x (Ho goes the other way)
        TMaskSet HSet, HoSet;
        TPoint HOut;                       // the horizontal outside neighbour
        Integer VDir;                      // run V's step in y
        TMaskSet VSet, VoSet;
        TPoint VOut;
        Integer HEdge, VEdge;              // the mask that ends a run on the straight edge
    };
    // Only pixels with two adjacent outside neighbours are corners. Mask 3 has them at the left
    // and above: the run goes right while the masks are 2 or 6, and back to the left over outside
    // pixels that have selected ones below, masks 8 or 12. The other three cases are its mirror
    // images.
    auto CaseOf = [](Integer m, TCase& C) {
        switch (m) {
        case 3: C = {1, {{2, 6}}, {{8, 12}}, {-1, 0}, 1, {{1, 9}}, {{4, 12}}, {0, -1}, 2, 1}; return true;
        case 6: C = {-1, {{2, 3}}, {{8, 9}}, {1, 0}, 1, {{4, 12}}, {{1, 9}}, {0, -1}, 2, 4}; return true;
        case 9: C = {1, {{8, 12}}, {{2, 6}}, {-1, 0}, -1, {{1, 3}}, {{4, 6}}, {0, 1}, 8, 1}; return true;
        case 12: C = {-1, {{8, 9}}, {{2, 3}}, {1, 0}, -1, {{4, 6}}, {{1, 3}}, {0, 1}, 8, 4}; return true;
        default: return false;
        }
    };
    std::vector<TPoint> RunH, RunV, Ho, Vo;
    for (const TPoint& p : L) {
        const Integer x = p.X, y = p.Y;
        if (AZ[At(x, y)] != 0) continue;
        const Integer m = AlphaNeighbourMask(Z, x, y);
        TCase C;
        if (!CaseOf(m, C)) continue;
        // Run H / run V: selected pixels along the edge from p.
        auto Walk = [&](Integer sx, Integer sy, const TMaskSet& Set, std::vector<TPoint>& Run,
                        Integer& Last) {
            Run.assign(1, p);
            Last = m;
            Integer cx = x + sx, cy = y + sy;
            // MaxRun and the bounds end the walk at the bitmap's edge. Last keeps the mask of the
            // last pixel taken, which tells a run ending on a straight edge from one ending at a
            // corner.
            while (Run.size() < MaxRun && Inside(cx, cy) && Selected(cx, cy)) {
                const Integer cm = AlphaNeighbourMask(Z, cx, cy);
                if (!In(cm, Set)) break;
                Run.push_back({cx, cy});
                Last = cm;
                cx += sx;
                cy += sy;
            }
        };
        // Ho / Vo: outside pixels walked back from p.
        auto WalkBack = [&](Integer sx, Integer sy, const TMaskSet& Set, size_t Limit,
                            std::vector<TPoint>& Out) {
            Out.clear();
            Integer cx = x + sx, cy = y + sy;
            while (Out.size() < Limit && Out.size() < MaxRun && Inside(cx, cy) && !Selected(cx, cy) &&
                   In(AlphaNeighbourMask(F, cx, cy), Set)) {
                Out.push_back({cx, cy});
                cx += sx;
                cy += sy;
            }
        };
        Integer eH = m, eV = m;
        Walk(C.HDir, 0, C.HSet, RunH, eH);
        Walk(0, C.VDir, C.VSet, RunV, eV);
        Integer j = static_cast<Integer>(RunH.size()), k = static_cast<Integer>(RunV.size());
        // The longer the run, the further the fade reaches outside: a run of 8 allows up to 8 / 4
        // + 1 = 3 pixels.
        WalkBack(-C.HDir, 0, C.HoSet, static_cast<size_t>(j / 4 + 1), Ho);
        WalkBack(0, -C.VDir, C.VoSet, static_cast<size_t>(k / 4 + 1), Vo);
        // The corner's mask has the bits of both these neighbours set, so they lie inside the
        // bitmap and are not fully transparent.
        const TColor32 cH = Z.Pixel(x + C.HOut.X, y + C.HOut.Y);
        const TColor32 cV = Z.Pixel(x + C.VOut.X, y + C.VOut.Y);
        const TColor32 cF = F.Pixel(x, y);
        // If only one run is longer than a pixel, the edge is nearly straight and is smoothed in
        // that direction alone. Otherwise both directions are.
        const bool Horizontal = j > 1 && k == 1, Vertical = j == 1 && k > 1;
        // The fade: the walked-back outside pixels from the farthest in,
        // then the first half of the run from p out, each a step lower.
        auto Smooth = [&](Integer Len, const std::vector<TPoint>& Back, const std::vector<TPoint>& Run,
                          TColor32 cOut) {
            const Integer P = Len / 2 + static_cast<Integer>(Back.size());
            // For a run of 8 with 2 pixels walked back, P = 4 + 2 = 6 and the step is 275 / 7 =
            // 39. The picture's alpha becomes 216 and 177 outside, then 138, 99, 60 and 21 along
            // the run, and the lifted pixels get the rest up to 255. Over long runs the steps can
            // add up to more than 255 (20 steps of 13 make 260), hence the limits at 0.
            const Integer Step = 275 / (P + 1);
            Integer v = 255;
            for (auto It = Back.rbegin(); It != Back.rend(); ++It) {
                v -= Step;
                const size_t i = At(It->X, It->Y);
                AZ[i] = static_cast<uint8_t>(EnsureRange(v, 0, 255));
                AF[i] = static_cast<uint8_t>(255 - AZ[i]);
                CF[i] = cF;
            }
            for (Integer r = 0; r < Len / 2 && r < static_cast<Integer>(Run.size()); ++r) {
                v = Max(v - Step, 0);
                const size_t i = At(Run[static_cast<size_t>(r)].X, Run[static_cast<size_t>(r)].Y);
                AZ[i] = static_cast<uint8_t>(v);
                AF[i] = static_cast<uint8_t>(255 - v);
                // The hole is clear white, so a pixel that becomes partly visible in the picture
                // takes the colour of its outside neighbour, or a pale fringe would show.
                CZ[i] = cOut;
            }
        };
        if (!Vertical) {
            // A run of one pixel counts as 2, because half of 1 would leave the corner itself
            // unsmoothed. A run of 2 or 3 that ends on a straight edge counts as 4, so that two of
            // its pixels fade and not one.
            Integer jj = j == 1 ? 2 : j;
            if ((j == 2 || j == 3) && k == 1 && eH == C.HEdge) jj = 4;
            Smooth(jj, Ho, RunH, cH);
        }
        if (!Horizontal) {
            Integer kk = k == 1 ? 2 : k;
            if ((k == 2 || k == 3) && eV == C.VEdge) kk = 4;
            Smooth(kk, Vo, RunV, cV);
        }
    }
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            const size_t i = At(x, y);
            // The colours stored in CZ come from neighbours with some alpha, so they cannot be
            // mistaken for the 0 that means unchanged.
            const TColor32 z = CZ[i] != 0 ? CZ[i] : Z.Pixel(x, y);
            const TColor32 f = CF[i] != 0 ? CF[i] : F.Pixel(x, y);
            Z.SetPixel(x, y, (z & 0x00FFFFFF) | (static_cast<TColor32>(AZ[i]) << 24));
            F.SetPixel(x, y, (f & 0x00FFFFFF) | (static_cast<TColor32>(AF[i]) << 24));
        }
    // A selected pixel sticking out between three outside ones takes half
    // their alpha and their average colour.
    for (const TPoint& p : L) {
        // Reads Z after the write-back, so a point the fade has already given some alpha is left
        // as it is.
        if ((Z.Pixel(p.X, p.Y) >> 24) != 0) continue;
        const Integer m = AlphaNeighbourMask(Z, p.X, p.Y);
        // These are the four masks with exactly three bits set, which is why the colour sums below
        // are divided by 3.
        if (m != 7 && m != 11 && m != 13 && m != 14) continue;
        Integer MinA = 255, R = 0, G = 0, B = 0;
        const TPoint Ns[4] = {{p.X - 1, p.Y}, {p.X, p.Y - 1}, {p.X + 1, p.Y}, {p.X, p.Y + 1}};
        for (Integer b = 0; b < 4; ++b) {
            if ((m & (1 << b)) == 0) continue;
            const TColor32 c = Z.Pixel(Ns[b].X, Ns[b].Y);
            MinA = Min(MinA, static_cast<Integer>(c >> 24));
            R += (c >> 16) & 0xFF;
            G += (c >> 8) & 0xFF;
            B += c & 0xFF;
        }
        // The alpha is half of the smallest of the three: with 255, 255 and 200 it becomes 100.
        Z.SetPixel(p.X, p.Y, (static_cast<TColor32>(MinA / 2) << 24) | (static_cast<TColor32>(R / 3) << 16) |
                                 (static_cast<TColor32>(G / 3) << 8) | static_cast<TColor32>(B / 3));
    }
}
