/*
 * Puts frames and overlays on a document's raster, a selected picture object or batch processing's
 * bitmap. FrameBegin copies the untouched pixels, the FrameDo routines may then run repeatedly as
 * previews, and FrameEnd keeps the last preview or puts the copy back. Each preview starts again
 * from that copy, so the previews of a run do not pile up. FrameTarget chooses the bitmap,
 * FrameFinish fits the object or the document to a changed size, and the action row notes the
 * routine and arguments of the raster's latest frame. A bitmap set as CustomBmp is drawn on
 * directly and needs no FrameBegin. Openings are built as paths, flattened to polygons and turned
 * into runs of columns per row.
 */
#include "document/ImageFrameRun.h"

// The frame runs: bands, shaped openings, layers from a frame table and a
// coloured overlay, each recomputed from the pristine copy.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/DocumentBackend.h"
#include "document/ObjectRows.h"
#include "document/ImageEffects.h"
#include "document/ImageSmall.h"
#include "document/ObjectCounts.h"
#include "document/ImageUndo.h"
#include "filters/HyRas32Filters.h"
#include "filters/Ras32_Filters.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "foundation/HyMediaPack.h"
#include "framework/graphics/PictureLimit.h"

using namespace ImageDrawRows;


namespace {
namespace ActCol {
// Cells of the action row. The shape mode goes in Arg for FrameDo0 and FrameDo1; FrameDo3 has no
// mode and puts its first value in that cell.
constexpr Integer UndoIndex = 0, Routine = 1, Arg = 2;
}
// These numbers are written in the action row to tell which routine made the frame, so whatever
// replays a row has to agree with them.
enum : Integer { rtFrameDo0 = 1, rtFrameDo1 = 2, rtFrameDo2 = 3, rtFrameDo3 = 4 };
const String NewFrameRow = u",,,,,,,,,,,,,,2";
// The frame table's cells.
namespace LayerCol = FrameLayerCell;
// Alpha is 0 but the colour channels are full, so code that ignores alpha sees white here, not
// black.
const TColor32 TransparentWhite = 0x00FFFFFF;

// The caller owns the copy. A run relies on its pixels staying as they were while the source is
// resized and painted. Assign takes a non-const source, hence the cast.
std::unique_ptr<TCustomBitmap32> CopyOf(const TCustomBitmap32* Src)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->Assign(const_cast<TCustomBitmap32*>(Src));
    return B;
}

Integer RoundInt(double V) { return static_cast<Integer>(Round(V)); }

// ---------------------------------------------------------------------------
// The opening's region: the path flattened to polygons, pixel centres tested
// by the alternate (even-odd) rule, every figure closed.

using TFigure = std::vector<TFloatPoint>;

// Adds N + 1 points, both ends included, with Start and Sweep in degrees. N follows the arc length
// on the larger radius, about one step per pixel, kept within 2 to 4096. A 20 x 20 box swept by 90
// degrees gives 10 * 1.571 = 15.7, so 16 + 1 = 17 steps and 18 points.
void AppendArc(TFigure& F, Single X, Single Y, Single W, Single H, Single Start, Single Sweep)
{
    const double a = W / 2.0, b = H / 2.0, cx = X + a, cy = Y + b;
    const double Rad = 3.14159265358979323846 / 180.0;
    const Integer N = std::clamp(static_cast<Integer>(std::ceil(std::max(a, b) * std::fabs(Sweep) * Rad)) + 1, 2, 4096);
    for (Integer i = 0; i <= N; ++i) {
        // The sweep is measured on the ellipse itself, not on its parameter.
        const double th = (Start + Sweep * i / N) * Rad;
        // Turns the true angle th into the ellipse's parameter t; atan2 keeps the quadrant. With a
        // = 20, b = 10 and th = 45 degrees, t is about 63.4 degrees and the point lies about (8.9,
        // 8.9) from the centre, which is on the 45 degree line. Using th as the parameter would
        // give (14.1, 7.1).
        const double t = std::atan2(a * std::sin(th), b * std::cos(th));
        F.push_back(TFloatPoint{static_cast<Single>(cx + a * std::cos(t)), static_cast<Single>(cy + b * std::sin(t))});
    }
}

// P holds a start point and then three points per curve, each curve starting where the last one
// ended; points left over after the last full three are ignored. 13 points make four curves.
void AppendBeziers(TFigure& F, const std::vector<TFloatPoint>& P)
{
    if (P.empty()) return;
    F.push_back(P[0]);
    for (size_t i = 0; i + 3 < P.size(); i += 3) {
        const TFloatPoint &p0 = P[i], &p1 = P[i + 1], &p2 = P[i + 2], &p3 = P[i + 3];
        const double Len = std::hypot(p1.X - p0.X, p1.Y - p0.Y) + std::hypot(p2.X - p1.X, p2.Y - p1.Y) +
                           std::hypot(p3.X - p2.X, p3.Y - p2.Y);
        // The length of the control polygon is never less than that of the curve, so one step per
        // pixel of it is fine enough, within the same limits as an arc. k starts at 1 because the
        // curve's first point is already in F.
        const Integer N = std::clamp(static_cast<Integer>(std::ceil(Len)), 2, 4096);
        for (Integer k = 1; k <= N; ++k) {
            const double t = double(k) / N, u = 1 - t;
            const double A = u * u * u, B = 3 * u * u * t, C = 3 * u * t * t, D = t * t * t;
            F.push_back(TFloatPoint{static_cast<Single>(A * p0.X + B * p1.X + C * p2.X + D * p3.X),
                                    static_cast<Single>(A * p0.Y + B * p1.Y + C * p2.Y + D * p3.Y)});
        }
    }
}

// Rectangles, ellipses and polygons are figures of their own and end the one in progress. Arcs,
// curves and the remaining point lists are appended to Cur, so a straight edge joins the end of
// one piece to the start of the next; RoundedFigure gets its sides this way.
std::vector<TFigure> FlattenPath(const TShapePath& Path)
{
    std::vector<TFigure> Out;
    TFigure Cur;
    auto EndFigure = [&] {
        if (!Cur.empty()) Out.push_back(std::move(Cur));
        // A vector that was moved from has no specified content, so it is cleared before the next
        // figure is gathered in it.
        Cur.clear();
    };
    using TOp = TShapePath::TOp;
    for (const auto& It : Path.Items()) {
        switch (It.Op) {
        case TOp::Rectangle:
            EndFigure();
            Out.push_back({{It.X, It.Y}, {It.X + It.Width, It.Y}, {It.X + It.Width, It.Y + It.Height},
                           {It.X, It.Y + It.Height}});
            break;
        case TOp::Ellipse:
            EndFigure();
            AppendArc(Cur, It.X, It.Y, It.Width, It.Height, 0, 360);
            EndFigure();
            break;
        case TOp::Arc: AppendArc(Cur, It.X, It.Y, It.Width, It.Height, It.Start, It.Sweep); break;
        case TOp::Polygon:
            EndFigure();
            Out.push_back(It.Points);
            break;
        case TOp::Beziers: AppendBeziers(Cur, It.Points); break;
        case TOp::StartFigure:
        case TOp::CloseFigure: EndFigure(); break;
        default: Cur.insert(Cur.end(), It.Points.begin(), It.Points.end()); break;
        }
    }
    // A path may end without CloseFigure; its last figure is kept too, and PathRuns closes it.
    EndFigure();
    return Out;
}

// The runs of each row of a W x H picture inside Path: columns [First,
// Last) in order, none touching the next. (Runs rather than a byte per
// pixel: a mask of a large picture is fresh memory to fault in.)
struct TRun {
    Integer First, Last;
};
// For each row, gathers the X at which the edges of all figures cross the row's centre line, sorts
// them, and takes the spans between the 1st and 2nd, the 3rd and 4th and so on as inside. That
// pairing is the even-odd rule, so the direction of a figure does not matter.
std::vector<std::vector<TRun>> PathRuns(const TShapePath& Path, Integer W, Integer H)
{
    std::vector<std::vector<Single>> Cross(static_cast<size_t>(H));
    for (const TFigure& F : FlattenPath(Path)) {
        const size_t n = F.size();
        for (size_t i = 0; i < n && n > 1; ++i) {
            // The modulo joins the last point to the first, which closes the figure.
            const TFloatPoint a = F[i], b = F[(i + 1) % n];
            // A level edge adds no crossing, and the interpolation below would divide by zero on
            // it. Its neighbours supply the crossings at its ends.
            if (a.Y == b.Y) continue;
            const double y0 = std::min(a.Y, b.Y), y1 = std::max(a.Y, b.Y);
            // Rows whose centre lies in [y0, y1).
            const Integer r0 = std::max<Integer>(0, static_cast<Integer>(std::ceil(y0 - 0.5)));
            // Leaving out y1 makes a corner shared by two edges count once when it falls exactly
            // on a row's centre; counted twice it would upset the pairing. An edge from Y 2 to 5
            // covers rows ceil(1.5) = 2 to ceil(4.5) - 1 = 4. The limits 0 and H - 1 keep r a
            // valid index of Cross.
            const Integer r1 = std::min<Integer>(H - 1, static_cast<Integer>(std::ceil(y1 - 0.5)) - 1);
            for (Integer r = r0; r <= r1; ++r) {
                const double yc = r + 0.5;
                Cross[r].push_back(static_cast<Single>(a.X + (yc - a.Y) * (b.X - a.X) / (b.Y - a.Y)));
            }
        }
    }
    std::vector<std::vector<TRun>> Runs(static_cast<size_t>(H));
    for (Integer r = 0; r < H; ++r) {
        auto& C = Cross[r];
        std::sort(C.begin(), C.end());
        for (size_t i = 0; i + 1 < C.size(); i += 2) {
            // A column is inside when its centre lies in [C[i], C[i + 1]). Crossings at 2.3 and
            // 5.5 give ceil(1.8) = 2 and ceil(5.0) = 5, so columns 2 to 4. The limits 0 and W let
            // callers write through a row pointer without checks of their own.
            const Integer x0 = std::max<Integer>(0, static_cast<Integer>(std::ceil(C[i] - 0.5)));
            const Integer x1 = std::min<Integer>(W, static_cast<Integer>(std::ceil(C[i + 1] - 0.5)));
            if (x1 <= x0) continue;
            // Runs that meet are one (the same pixels either way).
            if (!Runs[r].empty() && Runs[r].back().Last >= x0)
                Runs[r].back().Last = std::max(Runs[r].back().Last, x1);
            else
                Runs[r].push_back({x0, x1});
        }
    }
    return Runs;
}

// A figure of D x D quarter arcs in the corners of (Left, Top, Right,
// Bottom); Corners bits 1 top-left, 2 top-right, 4 bottom-right, 8
// bottom-left; a square corner is a zero-length line at the corner point.
void RoundedFigure(TShapePath& Path, Single Left, Single Top, Single Right, Single Bottom, Single D, Integer Corners)
{
    // AX, AY is the top-left of the arc's box, CX, CY the bare corner point and Start the angle at
    // which the quarter begins, with Y running down. The entries go clockwise from the top left;
    // the order matters, because the sides are the edges joining one entry to the next.
    const struct {
        Integer Bit;
        Single AX, AY, CX, CY, Start;
    } Corner[] = {{1, Left, Top, Left, Top, 180},
                  {2, Right - D, Top, Right, Top, 270},
                  {4, Right - D, Bottom - D, Right, Bottom, 0},
                  {8, Left, Bottom - D, Left, Bottom, 90}};
    for (const auto& c : Corner) {
        if (Corners & c.Bit)
            Path.AddArc(c.AX, c.AY, D, D, c.Start, 90);
        else
            Path.AddLine(c.CX, c.CY, c.CX, c.CY);
    }
    Path.CloseFigure();
}

// A rounded layout's opening: the figure inside the corner points (X - 1,
// Y - 1, Right, Bottom), or the rectangle (X, Y, W, H) when D is 1 or less;
// true when rounded.
bool RoundedOpening(TShapePath& Path, double D, Integer Corners, Integer X, Integer Y, Integer W, Integer H,
                    Integer Right, Integer Bottom)
{
    if (D <= 1) {
        Path.AddRectangle(static_cast<Single>(X), static_cast<Single>(Y), static_cast<Single>(W), static_cast<Single>(H));
        return false;
    }
    // D is the side of the arc's box, so the corner radius is D / 2. Callers derive D as a
    // percentage of the picture's short side; at 100 the radius is half that side.
    RoundedFigure(Path, static_cast<Single>(X - 1), static_cast<Single>(Y - 1), static_cast<Single>(Right),
                  static_cast<Single>(Bottom), static_cast<Single>(D), Corners);
    return true;
}

std::vector<TFloatPoint> Points(std::initializer_list<TPoint> P)
{
    std::vector<TFloatPoint> V;
    for (const TPoint& p : P) V.push_back(TFloatPoint{static_cast<Single>(p.X), static_cast<Single>(p.Y)});
    return V;
}

// The opening of a shaped frame FrameDo1 draws, for a W x H picture in a
// frame B wide; false for a mode without one.
bool ShapedOpening(TShapePath& Path, Integer Mode, Integer W, Integer H, Integer B, Integer Value2)
{
    const Integer W1 = W + 2 * B, H1 = H + 2 * B, m = std::min(W, H);
    // The inset that pulls the shape towards the middle, up to a quarter of the short side at
    // Value2 = 100. m / 4 is a whole-number division: m = 101 and Value2 = 50 give 25 * 0.5 =
    // 12.5, cut to 12.
    const Integer c = static_cast<Integer>(std::trunc((m / 4) * Value2 / 100.0));
    const Integer hw = W1 / 2, hh = H1 / 2;
    // rx and ry place a point at a fraction of the framed size, border included, so such points
    // shift with B as well as with the picture.
    auto rx = [&](double f) { return RoundInt(f * W1); };
    auto ry = [&](double f) { return RoundInt(f * H1); };
    switch (Mode) {
    case 1: case 5: case 6: case 15: case 16: {
        // Which corners are round: all four for mode 1, top-left and bottom-right for 5, top-right
        // and bottom-left for 6, the top two for 15, the bottom two for 16. Here 15 is a mode on
        // the left of a test but the mask of all corners in the first result.
        const Integer Corners = Mode == 1 ? 15 : Mode == 5 ? 1 | 4 : Mode == 6 ? 2 | 8 : Mode == 15 ? 1 | 2 : 4 | 8;
        RoundedOpening(Path, Value2 * double(m) / 100, Corners, B, B, W, H, W1 - B, H1 - B);
        return true;
    }
    case 2: {
        const Integer k = static_cast<Integer>(std::trunc(m / 2.0 * Value2 / 100));
        // An octagon: the picture's rectangle with k cut from each corner. For W = 100, H = 80, B
        // = 10 and Value2 = 50, k is 20, W1 is 120 and the top side runs from X 30 to 89.
        Path.AddPolygon(Points({{B, B + k}, {B + k, B}, {W1 - B - k - 1, B}, {W1 - B - 1, B + k},
                                {W1 - B - 1, H1 - B - k - 1}, {W1 - B - k - 1, H1 - B - 1}, {B + k, H1 - B - 1},
                                {B, H1 - B - k - 1}}));
        return true;
    }
    case 3: {
        // A circle about the picture's middle. Value2 shrinks it: with a short side of 100, a
        // value of 20 leaves a radius of 40, and 100 leaves no opening.
        const double r = (100 - Value2) / 100.0 * m / 2;
        Path.AddEllipse(static_cast<Single>(B + W / 2.0 - r), static_cast<Single>(B + H / 2.0 - r),
                        static_cast<Single>(2 * r), static_cast<Single>(2 * r));
        return true;
    }
    case 4: {
        // Each side is drawn in by Value2 percent of half the picture's size in that direction, so
        // the ellipse keeps roughly the picture's proportions, unlike the circle of mode 3.
        const double ex = W / 2.0 * Value2 / 100, ey = H / 2.0 * Value2 / 100;
        Path.AddEllipse(static_cast<Single>(B + ex - 1), static_cast<Single>(B + ey - 1),
                        static_cast<Single>(W - 2 * ex + 1), static_cast<Single>(H - 2 * ey + 1));
        return true;
    }
    case 7:
        Path.AddPolygon(Points({{hw, B + c}, {B + c, hh}, {hw, H1 - B - c - 1}, {W1 - B - c - 1, hh}}));
        return true;
    case 8:
        // Outer points at the middle of each side alternate with inner ones at 32 and 68 percent
        // of the framed size; c moves both kinds inwards.
        Path.AddPolygon(Points({{hw, B + c}, {c + rx(0.32), c + ry(0.32)}, {B + c, hh}, {c + rx(0.32), ry(0.68) - c},
                                {hw, H1 - B - c - 1}, {rx(0.68) - c, ry(0.68) - c}, {W1 - B - c - 1, hh},
                                {rx(0.68) - c, c + ry(0.32)}}));
        return true;
    case 9:
        // A hexagon with points at the left and right. c moves those points and the level sides,
        // but the columns at W1 / 4 stay put.
        Path.AddPolygon(Points({{W1 / 4, B + c}, {B + c, hh}, {W1 / 4, H1 - B - c - 1}, {W1 - W1 / 4, H1 - B - c - 1},
                                {W1 - B - c - 1, hh}, {W1 - W1 / 4, B + c}}));
        return true;
    case 10:
        Path.AddPolygon(Points({{hw, B + c}, {c + rx(0.3), c + ry(0.2)}, {B + c, ry(0.3)}, {B + c + rx(0.1), hh},
                                {B + c, ry(0.7)}, {c + rx(0.3), ry(0.8) - c}, {hw, H1 - B - c - 1},
                                {rx(0.7) - c, ry(0.8) - c}, {W1 - B - c - 1, ry(0.7)},
                                {W1 - B - c - rx(0.1) - 1, hh}, {W1 - B - c - 1, ry(0.3)},
                                {rx(0.7) - c, c + ry(0.2)}}));
        return true;
    case 11: case 12: {
        // The two shields are Bezier outlines and ignore Value2. Mode 11 has 1 + 11 + 1 = 13
        // points, four curves; mode 12 has 4 + 11 + 4 = 19, six curves, and dips to a quarter of
        // the height at the top middle. Adding or removing points has to keep the count at 3n + 1.
        // Some control points lie outside the frame; they only pull the curve, and PathRuns clips
        // what leaves the raster.
        const Integer e = B / 3;
        // The shield's points 2 to 12.
        const std::vector<TPoint> Mid = {{rx(0.06), B},          {-rx(0.04) - e, ry(0.25)}, {B + rx(0.03), ry(0.52)},
                                         {B + rx(0.1), ry(0.72)}, {hw, H1 - B - 1},          {hw, H1 - B - 1},
                                         {hw, H1 - B - 1},        {rx(0.9) - B, ry(0.72)},   {rx(0.97) - B, ry(0.52)},
                                         {e + rx(1.04), ry(0.25)}, {rx(0.94), B}};
        std::vector<TPoint> P;
        if (Mode == 11) {
            P.push_back({hw, B});
            P.insert(P.end(), Mid.begin(), Mid.end());
            P.push_back({hw, B});
        } else {
            P = {{hw, H1 / 4}, {hw, H1 / 4}, {hw, B}, {rx(0.3), B}};
            P.insert(P.end(), Mid.begin(), Mid.end());
            P.insert(P.end(), {{rx(0.7), B}, {hw, B}, {hw, H1 / 4}, {hw, H1 / 4}});
        }
        std::vector<TFloatPoint> F;
        for (const TPoint& p : P) F.push_back(TFloatPoint{static_cast<Single>(p.X), static_cast<Single>(p.Y)});
        Path.AddBeziers(std::move(F));
        Path.CloseFigure();
        return true;
    }
    case 13:
        Path.AddPolygon(Points({{hw, B + c}, {B + c, hh}, {B + c, H1 - B - c - 1}, {W1 - B - c - 1, H1 - B - c - 1},
                                {W1 - B - c - 1, hh}}));
        return true;
    case 14:
        Path.AddPolygon(Points({{B + c, B + c}, {B + c, hh}, {hw, H1 - B - c - 1}, {W1 - B - c - 1, hh},
                                {W1 - B - c - 1, B + c}}));
        return true;
    default: return false;
    }
}


// The opening's outline through the document's backend (none: no outline).
void StrokePath(TDocumentBackend* Backend, TCustomBitmap32& Target, const TShapePath& Path, Single Width,
                TColor32 Color, Integer Texture)
{
    if (Backend) Backend->StrokePath(Target, Path, Width, Color, Texture);
}

// A frame table's width cell; outside data, so a negative width counts as 0.
Integer LayerWidth(const TRow& Row, Integer Col) { return std::max(0, IntOf(Row, Col)); }
}  // namespace

// ---------------------------------------------------------------------------
// The run

void TFrameRun::FrameBegin()
{
    FFrameRefused = false;
    FActionRow = std::make_unique<TRow>();
    FActionRow->Init(NewFrameRow, u',');
    // Dropped before the new copy is tried, so that a run without a picture object leaves no copy
    // behind; FrameTarget and FrameEnd take a missing copy to mean that no run is open.
    FPristine.reset();
    FSrcBmpChangedAtBegin = FDocument.SrcBmpChanged();
    if (FFrameSmall) {
        // Without a current picture object no run opens: previews do nothing.
        if (auto* Small = dynamic_cast<TImgSmall*>(FDocument.Shape())) FPristine = CopyOf(Small->SrcBmp());
    } else {
        FPristine = CopyOf(FDocument.SrcBmp());
        // No preview has moved the objects yet. These offsets and the saved flags are what
        // FrameEnd needs to undo a cancelled raster run.
        FLastMoveOffsetX = 0;
        FLastMoveOffsetY = 0;
        FFrameModified = FDocument.Modified();
    }
}

// The bitmap to paint, or null when there is nothing to do. Batch processing's bitmap comes first
// and works without an open run. The picture object is looked up on each call, so the answer is
// null if the current shape is no longer one.
TCustomBitmap32* TFrameRun::FrameTarget() const
{
    if (FDocument.CustomBmp()) return FDocument.CustomBmp();
    if (!FPristine) return nullptr;
    if (!FFrameSmall) return FDocument.SrcBmp();
    auto* Small = dynamic_cast<TImgSmall*>(FDocument.Shape());
    return Small ? Small->SrcBmp() : nullptr;
}

// Call it once T has its final size. DX and DY are the picture's place in the framed bitmap,
// measured from the untouched state and not from the previous preview.
void TFrameRun::FrameFinish(TCustomBitmap32& T, Integer DX, Integer DY)
{
    if (FDocument.CustomBmp()) return;
    if (FFrameSmall) {
        if (auto* Small = dynamic_cast<TImgSmall*>(FDocument.Shape())) {
            const TRect R = Small->SRect();
            // The source rectangle keeps its top-left and takes the bitmap's new size, so it spans
            // the frame too.
            Small->SetSRect(TRect{R.Left, R.Top, R.Left + T.Width(), R.Top + T.Height()});
            Small->SetDataChanged(true);
            Small->SetChanged2(true);
        }
        return;
    }
    // Objects move only by the difference from the last preview. A border of 10 and then one of 25
    // moves them by 10 and then 15; a following call with 0 moves them back by 25.
    FDocument.ResetShapeLocation(DX - FLastMoveOffsetX, DY - FLastMoveOffsetY);
    FLastMoveOffsetX = DX;
    FLastMoveOffsetY = DY;
    FDocument.SetSrcBmpChanged(true);
    FDocument.InitBitmap();
    FDocument.ProcessingDone(TProcessingMode::pmResize);
}

TRow* TFrameRun::FrameActionRow(Integer Routine)
{
    // Only the raster's frames are replayed by batch processing.
    if (FDocument.CustomBmp() || FFrameSmall || !FActionRow) return nullptr;
    // One past the current history position. Later previews overwrite the same row, which stays
    // owned by FActionRow until FrameEnd hands it over.
    SetInt(*FActionRow, ActCol::UndoIndex, FDocument.UndoHistory().UndoIndex() + 1);
    SetInt(*FActionRow, ActCol::Routine, Routine);
    return FActionRow.get();
}

// W and H are 64-bit so that the sums of wide borders and the area W * H do not overflow. A
// picture object must also fit together with the document's other objects; the raster and batch
// processing's bitmap only have to meet the picture limit.
bool TFrameRun::FrameFits(Int64 W, Int64 H) const
{
    if (!PictureSizeAllowed(W, H)) return false;
    if (FDocument.CustomBmp() || !FFrameSmall) return true;
    auto* Small = dynamic_cast<TImgSmall*>(FDocument.Shape());
    return !Small || !FDocument.DT() || PictureObjectsFit(*FDocument.DT(), Small, W * H);
}

void TFrameRun::RefuseFrame()
{
    // Makes FrameEnd treat an apply as a cancel. The next FrameDo call clears it, so a smaller
    // frame can still be accepted in the same run.
    FFrameRefused = true;
    // Batch processing's picture was not touched; the document's target may
    // carry an earlier preview.
    if (FDocument.CustomBmp()) return;
    TCustomBitmap32* T = FrameTarget();
    if (!T) return;
    T->Assign(FPristine.get());
    FrameFinish(*T, 0, 0);
}

void TFrameRun::FrameEnd(bool IsApply)
{
    // No run was open, so there is nothing to keep or restore; only the unused row is dropped.
    if (!FPristine) {
        FActionRow.reset();
        return;
    }
    // A frame over the picture limit was not made: nothing to keep.
    if (FFrameRefused) IsApply = false;
    if (IsApply) {
        // A framed picture object leaves the raster as it was, so only a raster run marks it
        // changed.
        if (!FFrameSmall) FDocument.SetSrcBmpChanged(true);
        FDocument.SetChanged(true);
        FDocument.UndoHistory().SaveUndo();
    } else if (FFrameSmall) {
        if (auto* Small = dynamic_cast<TImgSmall*>(FDocument.Shape())) {
            Small->SrcBmp()->Assign(FPristine.get());
            FrameFinish(*Small->SrcBmp(), 0, 0);
        }
        FDocument.Draw();
    } else {
        FDocument.SrcBmp()->Assign(FPristine.get());
        // The moves made by the previews add up to the last offset, so one move by its negative
        // brings the objects back. FrameFinish is not used here because it would mark the raster
        // as changed.
        FDocument.ResetShapeLocation(-FLastMoveOffsetX, -FLastMoveOffsetY);
        FLastMoveOffsetX = 0;
        FLastMoveOffsetY = 0;
        // The raster and the objects are as they were when the run opened,
        // change flag and due undo state included.
        FDocument.SetSrcBmpChanged(FSrcBmpChangedAtBegin);
        FDocument.SetModified(FFrameModified);
        FDocument.InitBitmap();
        FDocument.Draw();
        FDocument.ProcessingDone(TProcessingMode::pmResize);
    }
    // With the copy gone, further FrameDo calls do nothing until the next FrameBegin, unless a
    // CustomBmp is set.
    FPristine.reset();
    FDocument.UndoHistory().CloseActionRow(std::move(FActionRow), IsApply);
}

// ---------------------------------------------------------------------------
// The four kinds

void TFrameRun::FrameDo0(Integer Value1, TColor Color1, Integer Value2, TColor Color2, Integer Value3,
                          TColor Color3, bool OptionChecked)
{
    FFrameRefused = false;
    TCustomBitmap32* T = FrameTarget();
    if (!T || FFrameMode < 1 || FFrameMode > 10) return;
    // The source is a separate copy even for batch processing, because T is resized and cleared
    // before the picture is drawn back on it.
    const auto S = CopyOf(FDocument.CustomBmp() ? FDocument.CustomBmp() : FPristine.get());
    const Integer W = S->Width(), H = S->Height();
    const TColor32 C1 = ColorToColor32(Color1), C2 = ColorToColor32(Color2), C3 = ColorToColor32(Color3);
    // P is the width of the left and right border, Q that of the top; the bottom one may differ,
    // so FH is corrected below. Mode 6 with 10, 20 and 30 on a 100 x 80 picture has P = 20 and Q =
    // 10, and the result is 140 x 120.
    Integer P = Value1, Q = Value1, FW = 0, FH = 0;
    switch (FFrameMode) {
    case 2: P = Q = Value1 + Value2 + Value3; break;
    case 3: case 4: case 9: case 10: P = Q = Value1 + Value2; break;
    case 6: P = Value2; Q = Value1; break;
    default: break;
    }
    FW = W + 2 * P;
    FH = H + 2 * Q;
    if (FFrameMode == 5) FH = H + Value1 + Value2;
    if (FFrameMode == 6) FH = H + Value1 + Value3;
    if (FW <= 0 || FH <= 0) return;
    if (!FrameFits(FW, FH)) {
        RefuseFrame();
        return;
    }
    // F is the frame as a layer of its own. The bands are painted as nested full rectangles that
    // also cover the middle; the opening is then made transparent in it and the layer is laid over
    // the picture.
    TCustomBitmap32 F;
    F.SetSize(FW, FH);
    switch (FFrameMode) {
    case 2:
        F.Clear(C1);
        F.FillRectS(Value1, Value1, FW - Value1, FH - Value1, C2);
        F.FillRectS(Value1 + Value2, Value1 + Value2, FW - Value1 - Value2, FH - Value1 - Value2, C3);
        break;
    case 5:
        F.Clear(C1);
        F.FillRectS(0, FH - Value2, FW, FH, C2);
        break;
    case 6:
        F.Clear(C2);
        F.FillRectS(0, 0, FW, Value1, C1);
        F.FillRectS(0, FH - Value3, FW, FH, C3);
        break;
    case 1: F.Clear(C1); break;
    default:
        F.Clear(C1);
        F.FillRectS(Value1, Value1, FW - Value1, FH - Value1, C2);
        break;
    }
    TShapePath Opening;
    bool Outlined = false;
    switch (FFrameMode) {
    case 3: case 9: case 10: {
        const Integer Corners = FFrameMode == 3 ? 15 : FFrameMode == 9 ? 1 | 4 : 2 | 8;
        Outlined = RoundedOpening(Opening, Value3 * double(std::min(W, H)) / 100, Corners, P, Q, W, H, FW - P, FH - P);
        break;
    }
    case 4: {
        const Integer c = static_cast<Integer>(std::trunc(std::min(W, H) / 2.0 * Value3 / 100));
        Opening.AddPolygon(Points({{P, P + c}, {P + c, P}, {FW - P - c, P}, {FW - P, P + c}, {FW - P, FH - P - c},
                                   {FW - P - c, FH - P}, {P + c, FH - P}, {P, FH - P - c}}));
        break;
    }
    case 7: {
        // The radius comes from the longer side, so the circle can pass the short sides. For 100 x
        // 60 and Value2 = 0 it is 50, which reaches 20 pixels beyond the picture at the top and
        // bottom.
        const double r = (100 - Value2) / 100.0 * std::max(W, H) / 2;
        Opening.AddEllipse(static_cast<Single>(Value1 + W / 2.0 - r), static_cast<Single>(Value1 + H / 2.0 - r),
                           static_cast<Single>(2 * r), static_cast<Single>(2 * r));
        Outlined = true;
        break;
    }
    case 8: {
        const double ex = W / 2.0 * Value2 / 100, ey = H / 2.0 * Value2 / 100;
        Opening.AddEllipse(static_cast<Single>(Value1 + ex - 1), static_cast<Single>(Value1 + ey - 1),
                           static_cast<Single>(W - 2 * ex + 1), static_cast<Single>(H - 2 * ey + 1));
        Outlined = true;
        break;
    }
    default:
        Opening.AddRectangle(static_cast<Single>(P), static_cast<Single>(Q), static_cast<Single>(W),
                             static_cast<Single>(H));
        break;
    }
    const std::vector<std::vector<TRun>> Inside = PathRuns(Opening, FW, FH);
    for (Integer y = 0; y < FH; ++y) {
        // Only the alpha is cleared, which lets the picture show through when F is blended over
        // it.
        TColor32* Row = F.GetPixelPtr(0, y);
        for (const TRun& Run : Inside[static_cast<size_t>(y)])
            for (Integer x = Run.First; x < Run.Last; ++x) Row[x] &= 0x00FFFFFF;
    }
    // Stroked after the opening is cleared; done earlier, the part of the line lying inside the
    // opening would be wiped out. The -1 means no texture, as in FrameDo1.
    if (Outlined) StrokePath(FDocument.Backend(), F, Opening, 1, C2, -1);
    F.SetDrawMode(dmBlend);
    F.SetCombineMode(cmMerge);
    T->SetSize(FW, FH);
    // C1 is the ground that shows wherever neither the picture nor the frame layer covers, such as
    // inside a circle that passes the picture's edge.
    T->Clear(C1);
    T->Draw(P, Q, S.get());
    T->Draw(0, 0, &F);
    // The circle's opening and outline may run into the border, so the four border strips are
    // repainted in C1.
    if (FFrameMode == 7 && P > 0) {
        // What of the circle lay beyond the picture is cut off.
        T->FillRectS(0, 0, P, FH, C1);
        T->FillRectS(0, 0, FW, Q, C1);
        T->FillRectS(0, FH - Q, FW, FH, C1);
        T->FillRectS(FW - P, 0, FW, FH, C1);
    }
    FrameFinish(*T, P, Q);
    if (TRow* Row = FrameActionRow(rtFrameDo0)) {
        SetInt(*Row, ActCol::Arg, FFrameMode);
        SetInt(*Row, 3, Value1);
        SetInt(*Row, 4, Color1);
        SetInt(*Row, 5, Value2);
        SetInt(*Row, 6, Color2);
        SetInt(*Row, 7, Value3);
        SetInt(*Row, 8, Color3);
        // OptionChecked has no part in the drawing; it is only recorded.
        SetBool(*Row, 9, OptionChecked);
    }
}

void TFrameRun::FrameDo1(Integer Value1, TColor Color1, Integer Value2, const String& TextureFileName)
{
    FFrameRefused = false;
    TCustomBitmap32* T = FrameTarget();
    if (!T) return;
    const auto S = CopyOf(FDocument.CustomBmp() ? FDocument.CustomBmp() : FPristine.get());
    // A negative border counts as none for the drawing, while the row below records Value1 as
    // given.
    const Integer B = std::max(0, Value1), W = S->Width(), H = S->Height();
    const Integer W1 = W + 2 * B, H1 = H + 2 * B;
    TShapePath Opening;
    if (W1 <= 0 || H1 <= 0) return;
    if (!FrameFits(W1, H1)) {
        RefuseFrame();
        return;
    }
    // Tested before T is touched, so a mode without an opening leaves the target as it is.
    if (!ShapedOpening(Opening, FFrameMode, W, H, B, Value2)) return;
    T->SetSize(W1, H1);
    T->Clear(TransparentWhite);
    T->Draw(B, B, S.get());
    const std::vector<std::vector<TRun>> Inside = PathRuns(Opening, W1, H1);
    // Blanks the gaps between runs and keeps the picture inside them. This relies on the runs
    // being in order, apart from each other and within the row's width.
    for (Integer y = 0; y < H1; ++y) {
        TColor32* Row = T->GetPixelPtr(0, y);
        Integer x = 0;
        for (const TRun& Run : Inside[static_cast<size_t>(y)]) {
            std::fill(Row + x, Row + Run.First, TransparentWhite);
            x = Run.Last;
        }
        std::fill(Row + x, Row + W1, TransparentWhite);
    }
    // The border is the stroke itself, B wide, and must come after the blanking, which would erase
    // what lies outside the opening. Without a border a one-pixel line in the canvas colour is
    // drawn, or none at all on a transparent canvas.
    if (B != 0 || !FDocument.CanvasTransparent()) {
        const Integer Texture = TextureFileName.empty() ? -1 : RegisterTexture(TextureFileName);
        if (B < 1)
            StrokePath(FDocument.Backend(), *T, Opening, 1, FDocument.CanvasColor(), Texture);
        else
            StrokePath(FDocument.Backend(), *T, Opening, static_cast<Single>(B), ColorToColor32(Color1), Texture);
    }
    // The rows were written through raw pointers, which the bitmap does not notice by itself.
    T->Changed();
    FrameFinish(*T, B, B);
    if (TRow* Row = FrameActionRow(rtFrameDo1)) {
        SetInt(*Row, ActCol::Arg, FFrameMode);
        SetInt(*Row, 3, Value1);
        SetInt(*Row, 4, Color1);
        SetInt(*Row, 5, Value2);
        SetText(*Row, 6, TextureFileName);
    }
}

void TFrameRun::FrameDo2(TDataTable* DT)
{
    FFrameRefused = false;
    TCustomBitmap32* T = FrameTarget();
    if (!T || !DT || DT->ItemCount() > MaxFrameLayers) return;
    const auto S = CopyOf(FDocument.CustomBmp() ? FDocument.CustomBmp() : FPristine.get());
    const Integer W = S->Width(), H = S->Height(), N = DT->ItemCount();
    Integer L = 0, Tp = 0, Rt = 0, Bt = 0;
    for (Integer i = 0; i < N; ++i) {
        const TRow& R = *DT->GetItem(i);
        if (!BoolOf(R, LayerCol::Enabled)) continue;
        L += LayerWidth(R, LayerCol::Left);
        Tp += LayerWidth(R, LayerCol::Top);
        Rt += LayerWidth(R, LayerCol::Right);
        Bt += LayerWidth(R, LayerCol::Bottom);
    }
    const Int64 FW = Int64(W) + L + Rt, FH = Int64(H) + Tp + Bt;
    if (!FrameFits(FW, FH)) {
        RefuseFrame();
        return;
    }
    // No enabled layer has any width. The picture is copied back whole, and FrameFinish still runs
    // to undo the moves of an earlier preview.
    if (L + Tp + Rt + Bt == 0) {
        T->Assign(S.get());
    } else {
        // Rects[i + 1]: row i's outer edge; a disabled row passes it on.
        std::vector<TRect> Rects{TRect{L, Tp, L + W, Tp + H}};
        // Row 0 lies next to the picture and the last row outermost. Two rows of 5 and 3 on all
        // sides of a 100 x 100 picture start from (8, 8, 108, 108) and give (3, 3, 113, 113) and
        // then (0, 0, 116, 116), the full size.
        for (Integer i = 0; i < N; ++i) {
            const TRow& R = *DT->GetItem(i);
            TRect X = Rects.back();
            if (BoolOf(R, LayerCol::Enabled)) {
                X.Left -= LayerWidth(R, LayerCol::Left);
                X.Top -= LayerWidth(R, LayerCol::Top);
                X.Right += LayerWidth(R, LayerCol::Right);
                X.Bottom += LayerWidth(R, LayerCol::Bottom);
            }
            Rects.push_back(X);
        }
        TCustomBitmap32 F;
        F.SetSize(static_cast<Integer>(FW), static_cast<Integer>(FH));
        F.Clear(FDocument.CanvasColor());
        // Painted from the outside in: each layer fills its whole rectangle, and the next smaller
        // one covers its middle. The other order would leave only the outermost layer.
        for (Integer i = N - 1; i >= 0; --i) {
            const TRow& R = *DT->GetItem(i);
            if (!BoolOf(R, LayerCol::Enabled) ||
                LayerWidth(R, LayerCol::Left) + LayerWidth(R, LayerCol::Top) + LayerWidth(R, LayerCol::Right) +
                        LayerWidth(R, LayerCol::Bottom) == 0)
                continue;
            const TRect& X = Rects[static_cast<size_t>(i) + 1];
            if (BoolOf(R, LayerCol::Solid)) {
                F.FillRectS(X, ColorToColor32(IntOf(R, LayerCol::Color)));
                if (BoolOf(R, LayerCol::Shaded))
                    DrawShadedFrame(&F, X, LayerWidth(R, LayerCol::Left), std::max(0, IntOf(R, LayerCol::ShadeLines)));
            } else {
                F.FillRectS(X, FDocument.CanvasColor());
                if (auto* Tile = DT->GetItem(i)->Data().As<TCustomBitmap32>())
                    DrawTiledFrame(Tile, &F, X, BoolOf(R, LayerCol::AlongSides));
            }
        }
        T->SetSize(F.Width(), F.Height());
        F.SetDrawMode(dmOpaque);
        T->Draw(0, 0, &F);
        // Drawn last, because the layers also fill the place of the picture.
        T->Draw(L, Tp, S.get());
    }
    FrameFinish(*T, L, Tp);
    if (TRow* Row = FrameActionRow(rtFrameDo2)) {
        TUndoHistory::ClearActionData(Row);
        auto Copy = std::make_unique<TDataTable>();
        Copy->CopyFrom(DT, true);
        for (Integer i = 0; i < N; ++i) {
            TRow& R = *Copy->GetItem(i);
            // The recorded table gets its own copies of the tiles, and only for enabled rows that
            // are not solid, the ones a replay would draw with. It therefore does not depend on
            // what the caller later does with DT.
            R.Data().Clear();
            auto* Tile = DT->GetItem(i)->Data().As<TCustomBitmap32>();
            if (BoolOf(R, LayerCol::Enabled) && !BoolOf(R, LayerCol::Solid) && Tile) R.Data().Own(CopyOf(Tile));
        }
        Row->Data().Own(std::move(Copy));
    }
}

void TFrameRun::FrameDo3(Integer Value1, TColor Color1)
{
    FFrameRefused = false;
    TCustomBitmap32* T = FrameTarget();
    if (!T) return;
    // The overlay keeps the size and is blended in place, so the previous preview has to be
    // removed first or the colour would build up.
    if (!FDocument.CustomBmp()) T->Assign(FPristine.get());
    if (FFrameMaskBmp && !FFrameMaskBmp->Empty() && !T->Empty()) {
        TCustomBitmap32 F;
        F.SetSize(T->Width(), T->Height());
        F.Clear(ColorToColor32(Color1));
        F.SetDrawMode(dmBlend);
        F.SetCombineMode(cmMerge);
        // Value1 is a percentage turned into an alpha of 0 to 255: 40 gives 102. Values outside 0
        // to 100 are clamped.
        F.SetMasterAlpha(static_cast<Cardinal>(std::clamp<Int64>(Round(Value1 * 2.55), 0, 255)));
        // Works on a copy so that the mask can serve the next preview. After inversion the dark
        // parts of the mask take the most colour; it is then brought to the target's size before
        // its intensity becomes F's alpha.
        auto M = CopyOf(FFrameMaskBmp);
        InvertColorChannels(M.get(), M.get());
        ResizeBitmap(M.get(), M.get(), T->Width(), T->Height());
        AlphaFromIntensity(&F, M.get());
        T->Draw(0, 0, &F);
    }
    if (FDocument.CustomBmp()) return;
    // The size has not changed, so neither the source rectangle nor the objects need adjusting and
    // FrameFinish is not called.
    if (FFrameSmall) {
        if (auto* Small = dynamic_cast<TImgSmall*>(FDocument.Shape())) {
            Small->SetDataChanged(true);
            Small->SetChanged2(true);
        }
        return;
    }
    FDocument.SetSrcBmpChanged(true);
    if (TRow* Row = FrameActionRow(rtFrameDo3)) {
        SetInt(*Row, 2, Value1);
        SetInt(*Row, 3, Color1);
        if (FFrameMaskBmp && !Row->Data()) Row->Data().Own(CopyOf(FFrameMaskBmp));
    }
}
