// Part of the GDI+ object layer (gdiplus/win/GdiPlus.h).
#include "gdiplus/win/GdiPlus_Private.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "framework/runtime/SysUtils.h"

// ---------------------------------------------------------------------------
// Curves flattened on this side (GdiPlus_Private.h says why)

namespace GdiPlusPrivate {

namespace {
// A path point's type byte holds its kind in the masked bits and its marks (figure closed, marker)
// in the others. Kinds must be compared after masking, or a curve's end that also closes a figure
// would not be recognised.
constexpr Byte TypeMask = gp::PathPointTypePathTypeMask;
constexpr Byte BezierType = gp::PathPointTypeBezier;
// Halvings before GDI+ is handed the pieces: 4096 pieces at most, so that a
// damaged document's enormous curve stays cheap.
constexpr Integer MostHalvings = 12;
// A speck, as a share of the flatness: a step no longer is a rounding (a few
// single-precision steps of the coordinates, 0.004 units at 8192), not an
// edge of the figure.
constexpr double SpeckShare = 1.0 / 32;

// Two parallel arrays: Types[i] belongs to Points[i], so both must be resized and compacted
// together.
struct TPathPoints {
    std::vector<gp::PointF> Points;
    std::vector<Byte> Types;
};

// Returns false for an empty path as well as for a failed read; callers take both as nothing to
// flatten. The count is read first because GDI+ fills buffers of the size the caller gives.
bool ReadPath(gp::GpPath* Path, TPathPoints& Out)
{
    INT Count = 0;
    if (GdipGetPointCount(Path, &Count) != gp::Ok || Count <= 0) return false;
    Out.Points.resize(static_cast<size_t>(Count));
    Out.Types.resize(static_cast<size_t>(Count));
    return GdipGetPathPoints(Path, Out.Points.data(), Count) == gp::Ok &&
           GdipGetPathTypes(Path, Out.Types.data(), Count) == gp::Ok;
}

// The longest step between the cubic's neighbouring control points: each
// halving halves it, and the cubic stays within three of them of its start.
double LongestStep(const gp::PointF (&P)[4])
{
    double Longest = 0;
    // Measured along each axis on its own, in double, so that the difference of two large
    // coordinates is not rounded again.
    for (Integer k = 1; k < 4; ++k)
        Longest = std::max({Longest, std::fabs(double(P[k].X) - P[k - 1].X), std::fabs(double(P[k].Y) - P[k - 1].Y)});
    return Longest;
}

// The lines of a cubic no halving brings within reach (or with a point that
// is no number), stepped evenly within Flatness of it; its end point last.
void StepCubic(const gp::PointF (&P)[4], double Flatness, std::vector<gp::PointF>& Out)
{
    // The second differences of the control points at both ends of the cubic. They bound how
    // strongly it bends, and are zero for a straight line with evenly spaced control points.
    const double AX = double(P[0].X) - 2.0 * P[1].X + P[2].X, AY = double(P[0].Y) - 2.0 * P[1].Y + P[2].Y;
    const double BX = double(P[1].X) - 2.0 * P[2].X + P[3].X, BY = double(P[1].Y) - 2.0 * P[2].Y + P[3].Y;
    // A chord over 1/N of the curve strays from it by at most 0.75 * D / N², D being the larger
    // second difference; solved for N. With D = 100 and Flatness 0.25 this is the root of 300,
    // 17.3, so 18 steps. The cap of 4096 below limits the work and keeps the cast to an integer in
    // range.
    const double Steps = std::ceil(std::sqrt(0.75 * std::max(std::hypot(AX, AY), std::hypot(BX, BY)) / Flatness));
    // Not a number when a point is not one: a single chord then.
    const Integer N = Steps >= 1 ? static_cast<Integer>(std::min(Steps, 4096.0)) : 1;
    // Starts at 1 because the caller already has the start point, and stops before N because the
    // end point is appended exactly below, not computed.
    for (Integer k = 1; k < N; ++k) {
        const double t = double(k) / N, u = 1 - t;
        // The Bernstein weights, which add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        const double A = u * u * u, B = 3 * u * u * t, C = 3 * u * t * t, D = t * t * t;
        Out.push_back(gp::PointF(static_cast<Single>(A * P[0].X + B * P[1].X + C * P[2].X + D * P[3].X),
                                 static_cast<Single>(A * P[0].Y + B * P[1].Y + C * P[2].Y + D * P[3].Y)));
    }
    Out.push_back(P[3]);
}

// How far from its start a cubic handed to GDI+ may reach for Flatness: the
// error of GDI+'s test grows with the square of the coordinates, its bound
// with the flatness, so a finer flatness takes shorter pieces.
double ReachFor(double Flatness) { return FlatteningReach * std::min(1.0, std::sqrt(4 * Flatness)); }

// The lines GDI+ flattens the cubic into, its end point last: handed to it
// moved to start at the origin, so that where the cubic stands changes
// neither the result nor GDI+'s rounding. A cubic that reaches further than
// Reach from its start is halved first, as GDI+ halves it.
void FlattenCubic(const gp::PointF (&P)[4], double Flatness, double Reach, Integer Halvings,
                  std::vector<gp::PointF>& Out)
{
    // Three times this step bounds how far the cubic gets from P[0] along either axis, which is
    // what is compared with Reach.
    const double Step = LongestStep(P);
    if (!(3 * Step <= Reach)) {
        // Each halving at least halves the longest step, so the halvings left can bring in a cubic
        // up to 2^left times Reach. A cubic reaching 3 * Reach is within it after two halvings
        // (1.5, then 0.75); one reaching 5000 * Reach is beyond 4096 and is stepped at once. At
        // the twelfth halving the factor is 1, so the recursion ends there.
        if (!(3 * Step <= Reach * (1 << (MostHalvings - Halvings)))) return StepCubic(P, Flatness, Out);
        auto Mid = [](const gp::PointF& A, const gp::PointF& B) { return gp::PointF((A.X + B.X) / 2, (A.Y + B.Y) / 2); };
        // De Casteljau's construction at t = 1/2: repeated midpoints give the control points of
        // both halves, and M is the point of the curve they share.
        const gp::PointF A = Mid(P[0], P[1]), B = Mid(P[1], P[2]), C = Mid(P[2], P[3]);
        const gp::PointF AB = Mid(A, B), BC = Mid(B, C), M = Mid(AB, BC);
        const gp::PointF Left[4] = {P[0], A, AB, M}, Right[4] = {M, BC, C, P[3]};
        // The left half must come first, since lines are appended in the curve's direction. It
        // ends by appending M, and the right half does not append its own start, so M appears
        // once.
        FlattenCubic(Left, Flatness, Reach, Halvings + 1, Out);
        FlattenCubic(Right, Flatness, Reach, Halvings + 1, Out);
        return;
    }
    // A scratch path for this one cubic. If it can't be made, the cubic is stepped here instead,
    // so the caller gets lines either way.
    gp::GpPath* Local = nullptr;
    if (GdipCreatePath(gp::FillModeAlternate, &Local) != gp::Ok) return StepCubic(P, Flatness, Out);
    TPathPoints Flat;
    // The calls are chained with &&, so the first failure skips the rest. A result of fewer than
    // two points also counts as failed, as it holds no line.
    const bool Done = GdipAddPathBezier(Local, 0, 0, P[1].X - P[0].X, P[1].Y - P[0].Y, P[2].X - P[0].X,
                                        P[2].Y - P[0].Y, P[3].X - P[0].X, P[3].Y - P[0].Y) == gp::Ok &&
                      GdipFlattenPath(Local, nullptr, static_cast<Single>(Flatness)) == gp::Ok &&
                      ReadPath(Local, Flat) && Flat.Points.size() >= 2;
    // Deleted before Done is looked at, so both ways out release it.
    GdipDeletePath(Local);
    if (!Done) return StepCubic(P, Flatness, Out);
    // Leaves out the first point, which the caller has, and the last, which is appended exactly
    // below. The points between are moved back by P[0], added in double and rounded once.
    for (size_t k = 1; k + 1 < Flat.Points.size(); ++k)
        Out.push_back(gp::PointF(static_cast<Single>(double(Flat.Points[k].X) + P[0].X),
                                 static_cast<Single>(double(Flat.Points[k].Y) + P[0].Y)));
    // The end point as it was, not moved there and back.
    Out.push_back(P[3]);
}

// A point a speck away from the one before it: where a curve ends and the
// line after it starts at the curve's end as the caller worked it out (a
// chord's or a pie's closing line, a balloon's pointer), where two arcs meet,
// or where a closed figure's curve ends at its start (an ellipse). The speck
// is a rounding, on one side or the other as the figure stands, and its
// joins are drawn with its direction: a miter spike, a notch or none. Each
// such point is dropped (its marks go to the point kept), so that the joins
// are the real edges' wherever the figure stands; Near is far below the
// flattening's own tolerance. A figure keeps two points at least.
void DropSpecks(std::vector<gp::PointF>& Points, std::vector<Byte>& Types, double Near)
{
    constexpr Byte Close = gp::PathPointTypeCloseSubpath;
    // Near is tested on each axis separately, so the region is a square around A. A coordinate
    // that is not a number fails the test, and its point is kept.
    auto Close2 = [Near](const gp::PointF& A, const gp::PointF& B) {
        return std::fabs(double(A.X) - B.X) <= Near && std::fabs(double(A.Y) - B.Y) <= Near;
    };
    // The arrays are compacted in place. Kept is the next place to write and never passes i, so no
    // point is overwritten before it is read; Start is where the current figure begins among the
    // kept points.
    size_t Kept = 0, Start = 0;
    for (size_t i = 0; i < Points.size(); ++i) {
        const bool First = (Types[i] & TypeMask) == gp::PathPointTypeStart;
        if (First) Start = Kept;
        const bool LastOfFigure = i + 1 == Points.size() || (Types[i + 1] & TypeMask) == gp::PathPointTypeStart;
        // The comparison is with the last point kept, not the last one read, so a run of tiny
        // steps can't creep away unnoticed: once it is more than Near from the kept point, a point
        // is kept again. The last point of a figure with only its start kept so far stays even
        // when near, which leaves the figure two points.
        if (!First && Kept > Start && Close2(Points[Kept - 1], Points[i]) &&
            !(LastOfFigure && Kept - Start < 2)) {
            // Only the marks move over; the kept point's own kind stays. A line point (1) taking
            // over a close mark (0x80) becomes 0x81, and without this the figure would be left
            // open.
            Types[Kept - 1] = static_cast<Byte>(Types[Kept - 1] | (Types[i] & ~TypeMask));
            continue;
        }
        // The point closing a figure on its start.
        if (!First && LastOfFigure && (Types[i] & Close) && Kept - Start >= 2 && Close2(Points[Start], Points[i])) {
            // A closed figure draws the line back to its start by itself, so this point would only
            // add a tiny edge. The close mark must pass to the point before it. At least two
            // points are already kept here.
            Types[Kept - 1] = static_cast<Byte>(Types[Kept - 1] | (Types[i] & ~TypeMask));
            continue;
        }
        Points[Kept] = Points[i];
        Types[Kept] = Types[i];
        ++Kept;
    }
    Points.resize(Kept);
    Types.resize(Kept);
}

// A figure of one point has no area and no length: nothing of it is drawn.
// The platform's glyph outlines hold some (a stray point of the font's
// outline, as in the "u" of some faces), and Wine's GDI+ makes an empty path
// of points whose last figure is one, and fills nothing from such a figure
// on: each goes.
bool IsLonePoint(const std::vector<Byte>& Types, size_t i)
{
    // A start is alone when the next point starts another figure or there is no next point.
    return (Types[i] & TypeMask) == gp::PathPointTypeStart &&
           (i + 1 == Types.size() || (Types[i + 1] & TypeMask) == gp::PathPointTypeStart);
}
bool HasLonePoint(const std::vector<Byte>& Types)
{
    for (size_t i = 0; i < Types.size(); ++i)
        if (IsLonePoint(Types, i)) return true;
    return false;
}
// Compacts in place as DropSpecks does. Writes go to places at or before i, and the test reads
// only i and i + 1, so it still sees the original types.
void DropLonePoints(std::vector<gp::PointF>& Points, std::vector<Byte>& Types)
{
    size_t Kept = 0;
    for (size_t i = 0; i < Points.size(); ++i) {
        if (IsLonePoint(Types, i)) continue;
        Points[Kept] = Points[i];
        Types[Kept] = Types[i];
        ++Kept;
    }
    Points.resize(Kept);
    Types.resize(Kept);
}
}  // namespace

// Tells whether FlattenCurves could have something to do: a curve to replace or a lone point to
// drop. An empty or unreadable path answers false, which spares FlatCopyFor a copy.
bool FlatteningChanges(gp::GpPath* Path)
{
    TPathPoints P;
    if (!ReadPath(Path, P)) return false;
    return HasLonePoint(P.Types) ||
           std::any_of(P.Types.begin(), P.Types.end(), [](Byte T) { return (T & TypeMask) == BezierType; });
}

namespace {
// Path with each Bezier replaced by the lines Cubic(P, Lines) gives it (its
// end point last), keeping its fill mode and figure marks, less the specks
// (DropSpecks) of a flattening at Flatness; P[0] is where the curve starts.
template <class TCubic>
TGPStatus ReplaceCurves(gp::GpPath* Path, const TPathPoints& In, double Flatness, TCubic Cubic)
{
    TPathPoints Out;
    // Only a lower estimate when there are curves, since each usually becomes many lines; the
    // vectors grow as needed.
    Out.Points.reserve(In.Points.size());
    Out.Types.reserve(In.Types.size());
    bool Curved = false;
    std::vector<gp::PointF> Lines;
    const size_t N = In.Points.size();
    // The index moves by three over a curve and by one over any other point. Bezier points without
    // a full group of three, or with no point before them, are copied as they are.
    for (size_t i = 0; i < N;) {
        // A Bezier point comes in threes after the point the curve starts at.
        if ((In.Types[i] & TypeMask) == BezierType && !Out.Points.empty() && i + 2 < N) {
            Curved = true;
            // The curve starts at the last point written. Cubic ends its lines with the exact
            // P[3], so this equals the input's previous point, and FlattenManyCurves relies on
            // that when it reads its starts from the input.
            const gp::PointF P[4] = {Out.Points.back(), In.Points[i], In.Points[i + 1], In.Points[i + 2]};
            // The buffer is reused from curve to curve and Cubic only appends, so it has to be
            // emptied first.
            Lines.clear();
            Cubic(P, Lines);
            for (size_t k = 0; k < Lines.size(); ++k) {
                Out.Points.push_back(Lines[k]);
                // The curve's end keeps its marks (a figure closed, a marker).
                Out.Types.push_back(static_cast<Byte>(gp::PathPointTypeLine |
                                                      (k + 1 == Lines.size() ? In.Types[i + 2] & ~TypeMask : 0)));
            }
            // Steps over both control points and the end point, all of them now replaced by Lines.
            i += 3;
            continue;
        }
        Out.Points.push_back(In.Points[i]);
        Out.Types.push_back(In.Types[i]);
        ++i;
    }
    // With neither a curve nor a lone point the path already is what it should be, and is not
    // touched.
    if (!Curved && !HasLonePoint(Out.Types)) return gp::Ok;
    // Done only when a curve was replaced, so short edges of a path of straight lines are kept.
    // With Flatness 0.25 a speck is up to 0.0078125 units on each axis.
    if (Curved) DropSpecks(Out.Points, Out.Types, Flatness * SpeckShare);
    DropLonePoints(Out.Points, Out.Types);
    gp::FillMode Mode = gp::FillModeAlternate;
    // Read before any reset, because GdipResetPath also sets the fill mode back to alternate; it
    // is put back on each way out after a reset.
    GdipGetPathFillMode(Path, &Mode);
    if (Out.Points.empty()) {
        // Lone points alone: nothing to draw, and no path to make of them.
        GdipResetPath(Path);
        // The reset above lost the fill mode, which figures added later would still need.
        GdipSetPathFillMode(Path, Mode);
        return gp::Ok;
    }
    // The lines made a path first, and the path replaced only when GDI+ took
    // every point: a refusal leaves the path as it was, never emptied.
    gp::GpPath* Flat = nullptr;
    TGPStatus Status = GdipCreatePath2(Out.Points.data(), Out.Types.data(), static_cast<INT>(Out.Points.size()), Mode, &Flat);
    if (Status != gp::Ok) return Status;
    INT Made = 0;
    gp::GpPath* Was = nullptr;
    // The count is compared as well as the status, because the path can come out with fewer points
    // although the call succeeded. The copy in Was must be taken before Path is reset, as it is
    // what a failed replacement is undone with.
    if (GdipGetPointCount(Flat, &Made) != gp::Ok || Made != static_cast<INT>(Out.Points.size()) ||
        GdipClonePath(Path, &Was) != gp::Ok) {
        GdipDeletePath(Flat);
        return gp::GenericError;
    }
    // The contents are exchanged and the native path object kept, so handles to it held elsewhere,
    // such as a wrapper's FNativeHandle, stay valid. FALSE for connecting keeps the first figure a
    // figure of its own.
    GdipResetPath(Path);
    Status = GdipAddPathPath(Path, Flat, FALSE);
    // The old contents are put back, and Status still reports the failure to the caller.
    if (Status != gp::Ok) {
        GdipResetPath(Path);
        GdipAddPathPath(Path, Was, FALSE);
    }
    GdipDeletePath(Was);
    GdipDeletePath(Flat);
    // Runs after success and after a restore alike, since both went through GdipResetPath.
    GdipSetPathFillMode(Path, Mode);
    return Status;
}
}  // namespace

// Replaces the path's curves by lines in place. A path that is empty or can't be read is left
// alone and reported as Ok.
TGPStatus FlattenCurves(gp::GpPath* Path, double Flatness)
{
    TPathPoints In;
    if (!ReadPath(Path, In)) return gp::Ok;
    // Written as a negated comparison so that zero, negative values and "not a number" all become
    // 1e-6. StepCubic divides by Flatness and ReachFor takes its root, so it must be above zero.
    if (!(Flatness > 1e-6)) Flatness = 1e-6;
    const double Reach = ReachFor(Flatness);
    return ReplaceCurves(Path, In, Flatness, [&](const gp::PointF(&P)[4], std::vector<gp::PointF>& Lines) {
        FlattenCubic(P, Flatness, Reach, 0, Lines);
    });
}

// Gives the same lines as FlattenCurves with one flattening call for all curves within reach,
// where FlattenCurves makes a scratch path for each. The first pass collects those curves and the
// second hands out their lines, so both must meet the curves in the same order. If a step of the
// batch fails, FlattenCurves does the whole path.
TGPStatus FlattenManyCurves(gp::GpPath* Path, double Flatness)
{
    TPathPoints In;
    if (!ReadPath(Path, In)) return gp::Ok;
    if (!(Flatness > 1e-6)) Flatness = 1e-6;
    const double Reach = ReachFor(Flatness);
    // Each curve FlattenCubic would hand GDI+ whole, handed over as it does
    // (moved to start at the origin), a figure of its own in one path: GDI+
    // flattens each figure's curve alone, so the lines are the same.
    auto Whole = [&](const gp::PointF(&P)[4]) { return 3 * LongestStep(P) <= Reach; };
    // Holds four points for each curve collected: a start at the origin and three Bezier points.
    TPathPoints Batch;
    const size_t N = In.Points.size();
    // The curves as ReplaceCurves meets them.
    for (size_t i = 1; i + 2 < N;) {
        // The loop starts at 1 because a curve needs the point before it as its start.
        if ((In.Types[i] & TypeMask) != BezierType) {
            ++i;
            continue;
        }
        const gp::PointF P[4] = {In.Points[i - 1], In.Points[i], In.Points[i + 1], In.Points[i + 2]};
        // Curves reaching too far are left out here and halved one by one in the second pass.
        if (Whole(P)) {
            // The start point opens a new figure, so no line joins one curve to the next, and it
            // marks in the flattened result where each curve's lines begin.
            Batch.Points.push_back(gp::PointF(0, 0));
            Batch.Types.push_back(gp::PathPointTypeStart);
            for (Integer k = 1; k < 4; ++k) {
                Batch.Points.push_back(gp::PointF(P[k].X - P[0].X, P[k].Y - P[0].Y));
                Batch.Types.push_back(BezierType);
            }
        }
        i += 3;
    }
    // No curve is within reach, so there is nothing to gain from a batch.
    if (Batch.Points.empty()) return FlattenCurves(Path, Flatness);
    gp::GpPath* Local = nullptr;
    if (GdipCreatePath2(Batch.Points.data(), Batch.Types.data(), static_cast<INT>(Batch.Points.size()),
                        gp::FillModeAlternate, &Local) != gp::Ok)
        return FlattenCurves(Path, Flatness);
    TPathPoints Flat;
    const bool Done = GdipFlattenPath(Local, nullptr, static_cast<Single>(Flatness)) == gp::Ok && ReadPath(Local, Flat);
    // The lines are already copied into Flat, so the scratch path is no longer needed whichever
    // way this goes on.
    GdipDeletePath(Local);
    if (!Done) return FlattenCurves(Path, Flatness);
    // The figures' starts, in the order of their curves.
    std::vector<size_t> Starts;
    // Example: two curves flattened to 5 and 3 points give the starts 0 and 5.
    for (size_t k = 0; k < Flat.Points.size(); ++k)
        if ((Flat.Types[k] & TypeMask) == gp::PathPointTypeStart) Starts.push_back(k);
    // The total is added as a last entry, so that figure k runs from Starts[k] to Starts[k + 1]
    // for the last one too. The example becomes 0, 5, 8.
    Starts.push_back(Flat.Points.size());
    // Which figure of the batch belongs to the next curve within reach. It lives across the calls
    // of the lambda below.
    size_t Next = 0;
    return ReplaceCurves(Path, In, Flatness, [&](const gp::PointF(&P)[4], std::vector<gp::PointF>& Lines) {
        // Whole must give the same answer here as in the first pass, or the figures would go to
        // the wrong curves. The second test covers a result with fewer figures than curves: those
        // left over are flattened singly.
        if (!Whole(P) || Next + 1 >= Starts.size()) return FlattenCubic(P, Flatness, Reach, 0, Lines);
        const size_t From = Starts[Next], To = Starts[Next + 1];
        // Advanced before the length is tested, so a figure too short to use is still counted and
        // the later curves keep their own.
        ++Next;
        if (To - From < 2) return FlattenCubic(P, Flatness, Reach, 0, Lines);
        // Leaves out the figure's first and last points, as FlattenCubic does. A figure at 0 to 5
        // gives its points 1, 2 and 3, then the exact end point.
        for (size_t k = From + 1; k + 1 < To; ++k)
            Lines.push_back(gp::PointF(static_cast<Single>(double(Flat.Points[k].X) + P[0].X),
                                       static_cast<Single>(double(Flat.Points[k].Y) + P[0].Y)));
        // The end point as it was, not moved there and back.
        Lines.push_back(P[3]);
    });
}

// Returns a flattened copy that the caller must delete, leaving Path as it is. Null means there is
// no copy: no path, nothing to flatten, or a failed clone.
gp::GpPath* FlatCopyFor(gp::GpGraphics* Graphics, gp::GpPath* Path, double Flatness)
{
    if (!Path || !FlatteningChanges(Path)) return nullptr;
    if (Graphics) {
        // GDI+ flattens what a pen draws within one device unit, in the
        // path's own units: as far as one of them reaches on the device.
        gp::PointF Axes[3] = {gp::PointF(0, 0), gp::PointF(1, 0), gp::PointF(0, 1)};
        // If the transform can't be had, Flatness is used as given, as it is without a Graphics.
        if (GdipTransformPoints(Graphics, gp::CoordinateSpaceDevice, gp::CoordinateSpaceWorld, Axes, 3) == gp::Ok) {
            // Subtracting the transformed origin takes out the translation and leaves the lengths
            // of the two unit axes on the device. The longer one counts, so the tolerance also
            // holds in the direction scaled up most.
            const double Reach = std::max(std::hypot(Axes[1].X - Axes[0].X, Axes[1].Y - Axes[0].Y),
                                          std::hypot(Axes[2].X - Axes[0].X, Axes[2].Y - Axes[0].Y));
            // Turns a tolerance in device units into path units: at a scale of 4, a Flatness of
            // 0.25 becomes 0.0625. The lower bound keeps a transform that shrinks everything to a
            // point from dividing by zero.
            Flatness /= std::max(Reach, 1e-6);
        }
    }
    gp::GpPath* Copy = nullptr;
    if (GdipClonePath(Path, &Copy) != gp::Ok) return nullptr;
    FlattenCurves(Copy, Flatness);
    return Copy;
}

}  // namespace GdiPlusPrivate

// ---------------------------------------------------------------------------
// TGPPathData

TGPPathData::TGPPathData(Integer Count) { SetCount(Count); }

// Points and types are resized together so that one count holds for both. Entries below the new
// count keep their values, and a negative count is taken as 0.
void TGPPathData::SetCount(Integer Value)
{
    if (Value < 0) Value = 0;
    if (Value == GetCount()) return;
    FPoints.resize(static_cast<size_t>(Value));
    FTypes.resize(static_cast<size_t>(Value));
}

// The pointers are set anew on each call because SetCount may move the vectors' storage. What is
// returned belongs to this object and is good only until the count changes again.
void* TGPPathData::GetNativePathData()
{
    FNative.Count = GetCount();
    FNative.Points = FPoints.data();
    FNative.Types = FTypes.data();
    return &FNative;
}

bool TGPPathData::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPPathData>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}

// ---------------------------------------------------------------------------
// TGPGraphicsPath

TGPGraphicsPath::TGPGraphicsPath(TGPFillMode FillMode)
{
    // Null at first, so that the handle is null if GDI+ makes no path; the same holds for the
    // constructors below.
    gp::GpPath* P = nullptr;
    GdipCreatePath(FillMode, &P);
    FNativeHandle = P;
}

TGPGraphicsPath::TGPGraphicsPath(std::span<const TGPPointF> Points, std::span<const Byte> Types,
                                 TGPFillMode FillMode)
{
    NotEmpty(Points);
    NotEmpty(Types);
    // GDI+ gets a single count for both arrays, taken from Points, and would read past the end of
    // a shorter Types.
    GPAssert(Points.size() == Types.size());
    gp::GpPath* P = nullptr;
    GdipCreatePath2(PF(Points.data()), Types.data(), Len(Points), FillMode, &P);
    FNativeHandle = P;
}

TGPGraphicsPath::TGPGraphicsPath(std::span<const TGPPoint> Points, std::span<const Byte> Types, TGPFillMode FillMode)
{
    NotEmpty(Points);
    NotEmpty(Types);
    GPAssert(Points.size() == Types.size());
    gp::GpPath* P = nullptr;
    GdipCreatePath2I(PI(Points.data()), Types.data(), Len(Points), FillMode, &P);
    FNativeHandle = P;
}

// The wrapper owns its native path, which is why Clone below wraps a new native copy.
TGPGraphicsPath::~TGPGraphicsPath() { GdipDeletePath(Nat<gp::GpPath>(this)); }

bool TGPGraphicsPath::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPGraphicsPath>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
// Only lends out the handle: the wrapper goes on owning it, and it must not be deleted by the user
// of this function.
gp::GpPath* PathOf(IGPGraphicsPath* Path) { return Nat<gp::GpPath>(Path); }
}  // namespace

TGPFillMode IGPGraphicsPath::GetPathFillMode()
{
    // Also the answer when the call fails.
    gp::FillMode R = FillModeAlternate;
    GdipGetPathFillMode(PathOf(this), &R);
    return R;
}

TGPStatus IGPGraphicsPath::SetPathFillMode(TGPFillMode FillMode) { return GdipSetPathFillMode(PathOf(this), FillMode); }

TGPStatus IGPGraphicsPath::GetPathData(TGPPtr<IGPPathData>& Data)
{
    // The buffers must have their size before GDI+ sees them, as it writes into the arrays
    // GetNativePathData points to and allocates none itself.
    Data = TGPPtr<IGPPathData>(new TGPPathData(GetPointCount()));
    return GdipGetPathData(PathOf(this), static_cast<gp::GpPathData*>(Data->GetNativePathData()));
}

Integer IGPGraphicsPath::GetPointCount()
{
    INT R = 0;
    GdipGetPointCount(PathOf(this), &R);
    return R;
}

TGPPtr<IGPArray<Byte>> IGPGraphicsPath::GetPathTypes()
{
    Integer Count = GetPointCount();
    auto Result = NewGPArray<Byte>(Count);
    // With an empty path no call is made and the result is an array of no items. The point getters
    // below do the same.
    if (Count > 0) GdipGetPathTypes(PathOf(this), Result->GetItems(), Count);
    return Result;
}

TGPPtr<IGPArray<TGPPointF>> IGPGraphicsPath::GetPathPoints()
{
    Integer Count = GetPointCount();
    auto Result = NewGPArray<TGPPointF>(Count);
    if (Count > 0) GdipGetPathPoints(PathOf(this), PF(Result->GetItems()), Count);
    return Result;
}

TGPPtr<IGPArray<TGPPoint>> IGPGraphicsPath::GetPathPointsI()
{
    Integer Count = GetPointCount();
    auto Result = NewGPArray<TGPPoint>(Count);
    // The integer form: GDI+ converts its floating-point coordinates, so fractions are lost.
    if (Count > 0) GdipGetPathPointsI(PathOf(this), PI(Result->GetItems()), Count);
    return Result;
}

TGPStatus IGPGraphicsPath::Clone(TGPPtr<IGPGraphicsPath>& Path)
{
    gp::GpPath* P = nullptr;
    TGPStatus Status = GdipClonePath(PathOf(this), &P);
    // Path is replaced whatever the outcome, so the returned status has to tell whether the new
    // wrapper holds a native path.
    Path = TGPPtr<IGPGraphicsPath>(new TGPGraphicsPath(P));
    return Status;
}

TGPStatus IGPGraphicsPath::ResetPath() { return GdipResetPath(PathOf(this)); }
// Leaves the current figure open and makes the next segment begin a new one, where ClosePathFigure
// adds the closing line first.
TGPStatus IGPGraphicsPath::StartPathFigure() { return GdipStartPathFigure(PathOf(this)); }
TGPStatus IGPGraphicsPath::ClosePathFigure() { return GdipClosePathFigure(PathOf(this)); }
TGPStatus IGPGraphicsPath::ClosePathFigures() { return GdipClosePathFigures(PathOf(this)); }
// Markers are kept as bits in the points' type bytes, which is why flattening carries those bits
// over to the points it keeps.
TGPStatus IGPGraphicsPath::SetPathMarker() { return GdipSetPathMarker(PathOf(this)); }
TGPStatus IGPGraphicsPath::ClearPathMarkers() { return GdipClearPathMarkers(PathOf(this)); }
TGPStatus IGPGraphicsPath::ReversePath() { return GdipReversePath(PathOf(this)); }

TGPStatus IGPGraphicsPath::GetPathLastPoint(TGPPointF& Point)
{
    return GdipGetPathLastPoint(PathOf(this), PF(&Point));
}

// Overloads that take points or a rectangle unpack them and call the one with plain coordinates,
// so each such pair shares one native call.
TGPStatus IGPGraphicsPath::AddPathLine(const TGPPointF& Pt1, const TGPPointF& Pt2)
{
    return AddPathLine(Pt1.X, Pt1.Y, Pt2.X, Pt2.Y);
}

TGPStatus IGPGraphicsPath::AddPathLine(Single X1, Single Y1, Single X2, Single Y2)
{
    return GdipAddPathLine(PathOf(this), X1, Y1, X2, Y2);
}

TGPStatus IGPGraphicsPath::AddPathLineI(const TGPPoint& Pt1, const TGPPoint& Pt2)
{
    return AddPathLineI(Pt1.X, Pt1.Y, Pt2.X, Pt2.Y);
}

TGPStatus IGPGraphicsPath::AddPathLineI(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    return GdipAddPathLineI(PathOf(this), X1, Y1, X2, Y2);
}

// Joins the points in a row: n points give n - 1 lines, and the figure stays open.
TGPStatus IGPGraphicsPath::AddPathLine2(std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    return GdipAddPathLine2(PathOf(this), PF(Points.data()), Len(Points));
}

TGPStatus IGPGraphicsPath::AddPathLine2I(std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipAddPathLine2I(PathOf(this), PI(Points.data()), Len(Points));
}

TGPStatus IGPGraphicsPath::AddPathArc(const TGPRectF& Rect, Single StartAngle, Single SweepAngle)
{
    return AddPathArc(Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

// Angles are in degrees, clockwise from the x axis. In an open figure GDI+ first draws a line from
// its last point to the start of the arc.
TGPStatus IGPGraphicsPath::AddPathArc(Single X, Single Y, Single Width, Single Height, Single StartAngle,
                                      Single SweepAngle)
{
    return GdipAddPathArc(PathOf(this), X, Y, Width, Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphicsPath::AddPathArcI(const TGPRect& Rect, Single StartAngle, Single SweepAngle)
{
    return AddPathArcI(Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphicsPath::AddPathArcI(Integer X, Integer Y, Integer Width, Integer Height, Single StartAngle,
                                       Single SweepAngle)
{
    return GdipAddPathArcI(PathOf(this), X, Y, Width, Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphicsPath::AddPathBezier(const TGPPointF& Pt1, const TGPPointF& Pt2, const TGPPointF& Pt3,
                                         const TGPPointF& Pt4)
{
    return AddPathBezier(Pt1.X, Pt1.Y, Pt2.X, Pt2.Y, Pt3.X, Pt3.Y, Pt4.X, Pt4.Y);
}

TGPStatus IGPGraphicsPath::AddPathBezier(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4,
                                         Single Y4)
{
    return GdipAddPathBezier(PathOf(this), X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

TGPStatus IGPGraphicsPath::AddPathBezierI(const TGPPoint& Pt1, const TGPPoint& Pt2, const TGPPoint& Pt3,
                                          const TGPPoint& Pt4)
{
    return AddPathBezierI(Pt1.X, Pt1.Y, Pt2.X, Pt2.Y, Pt3.X, Pt3.Y, Pt4.X, Pt4.Y);
}

TGPStatus IGPGraphicsPath::AddPathBezierI(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                                          Integer X4, Integer Y4)
{
    return GdipAddPathBezierI(PathOf(this), X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

// Curves share their end points, so the count must be one more than a multiple of three: 4 points
// make one curve, 7 make two.
TGPStatus IGPGraphicsPath::AddPathBeziers(std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    return GdipAddPathBeziers(PathOf(this), PF(Points.data()), Len(Points));
}

TGPStatus IGPGraphicsPath::AddPathBeziersI(std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipAddPathBeziersI(PathOf(this), PI(Points.data()), Len(Points));
}

// A spline through all the points, unlike AddPathBeziers, where the control points in between only
// pull at the curve.
TGPStatus IGPGraphicsPath::AddPathCurve(std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    return GdipAddPathCurve(PathOf(this), PF(Points.data()), Len(Points));
}

// Tension sets how tightly the spline bends: 0 gives straight lines between the points.
TGPStatus IGPGraphicsPath::AddPathCurve2(std::span<const TGPPointF> Points, Single Tension)
{
    NotEmpty(Points);
    return GdipAddPathCurve2(PathOf(this), PF(Points.data()), Len(Points), Tension);
}

// Draws part of the spline, with the other points still shaping it. With 5 points, Offset 1 and 2
// segments, the curve runs from point 1 to point 3, and points 0 and 4 affect its ends.
TGPStatus IGPGraphicsPath::AddPathCurve3(std::span<const TGPPointF> Points, Integer Offset, Integer NumberOfSegments,
                                         Single Tension)
{
    NotEmpty(Points);
    return GdipAddPathCurve3(PathOf(this), PF(Points.data()), Len(Points), Offset, NumberOfSegments, Tension);
}

TGPStatus IGPGraphicsPath::AddPathCurveI(std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipAddPathCurveI(PathOf(this), PI(Points.data()), Len(Points));
}

TGPStatus IGPGraphicsPath::AddPathCurve2I(std::span<const TGPPoint> Points, Single Tension)
{
    NotEmpty(Points);
    return GdipAddPathCurve2I(PathOf(this), PI(Points.data()), Len(Points), Tension);
}

TGPStatus IGPGraphicsPath::AddPathCurve3I(std::span<const TGPPoint> Points, Integer Offset, Integer NumberOfSegments,
                                          Single Tension)
{
    NotEmpty(Points);
    return GdipAddPathCurve3I(PathOf(this), PI(Points.data()), Len(Points), Offset, NumberOfSegments, Tension);
}

// The spline also runs from the last point back to the first, so the first need not be repeated.
TGPStatus IGPGraphicsPath::AddPathClosedCurve(std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    return GdipAddPathClosedCurve(PathOf(this), PF(Points.data()), Len(Points));
}

TGPStatus IGPGraphicsPath::AddPathClosedCurve2(std::span<const TGPPointF> Points, Single Tension)
{
    NotEmpty(Points);
    return GdipAddPathClosedCurve2(PathOf(this), PF(Points.data()), Len(Points), Tension);
}

TGPStatus IGPGraphicsPath::AddPathClosedCurveI(std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipAddPathClosedCurveI(PathOf(this), PI(Points.data()), Len(Points));
}

TGPStatus IGPGraphicsPath::AddPathClosedCurve2I(std::span<const TGPPoint> Points, Single Tension)
{
    NotEmpty(Points);
    return GdipAddPathClosedCurve2I(PathOf(this), PI(Points.data()), Len(Points), Tension);
}

TGPStatus IGPGraphicsPath::AddPathRectangle(const TGPRectF& Rect)
{
    return GdipAddPathRectangle(PathOf(this), Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphicsPath::AddPathRectangleI(const TGPRect& Rect)
{
    return GdipAddPathRectangleI(PathOf(this), Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

// Each rectangle becomes a closed figure of its own. Where they overlap, the fill mode decides
// what is filled.
TGPStatus IGPGraphicsPath::AddPathRectangles(std::span<const TGPRectF> Rects)
{
    NotEmpty(Rects);
    return GdipAddPathRectangles(PathOf(this), RF(Rects.data()), Len(Rects));
}

TGPStatus IGPGraphicsPath::AddPathRectanglesI(std::span<const TGPRect> Rects)
{
    NotEmpty(Rects);
    return GdipAddPathRectanglesI(PathOf(this), RI(Rects.data()), Len(Rects));
}

TGPStatus IGPGraphicsPath::AddPathEllipse(const TGPRectF& Rect)
{
    return AddPathEllipse(Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphicsPath::AddPathEllipse(Single X, Single Y, Single Width, Single Height)
{
    return GdipAddPathEllipse(PathOf(this), X, Y, Width, Height);
}

TGPStatus IGPGraphicsPath::AddPathEllipseI(const TGPRect& Rect)
{
    return AddPathEllipseI(Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus IGPGraphicsPath::AddPathEllipseI(Integer X, Integer Y, Integer Width, Integer Height)
{
    return GdipAddPathEllipseI(PathOf(this), X, Y, Width, Height);
}

TGPStatus IGPGraphicsPath::AddPathPie(const TGPRectF& Rect, Single StartAngle, Single SweepAngle)
{
    return AddPathPie(Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

// Adds the arc and the two lines to the ellipse's centre as a closed figure, where AddPathArc adds
// the curve alone.
TGPStatus IGPGraphicsPath::AddPathPie(Single X, Single Y, Single Width, Single Height, Single StartAngle,
                                      Single SweepAngle)
{
    return GdipAddPathPie(PathOf(this), X, Y, Width, Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphicsPath::AddPathPieI(const TGPRect& Rect, Single StartAngle, Single SweepAngle)
{
    return AddPathPieI(Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

TGPStatus IGPGraphicsPath::AddPathPieI(Integer X, Integer Y, Integer Width, Integer Height, Single StartAngle,
                                       Single SweepAngle)
{
    return GdipAddPathPieI(PathOf(this), X, Y, Width, Height, StartAngle, SweepAngle);
}

// Closes the figure by itself, unlike AddPathLine2 with the same points.
TGPStatus IGPGraphicsPath::AddPathPolygon(std::span<const TGPPointF> Points)
{
    NotEmpty(Points);
    return GdipAddPathPolygon(PathOf(this), PF(Points.data()), Len(Points));
}

TGPStatus IGPGraphicsPath::AddPathPolygonI(std::span<const TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipAddPathPolygonI(PathOf(this), PI(Points.data()), Len(Points));
}

// With Connect, the first figure of AddingPath continues the last open figure here; otherwise it
// stays separate.
TGPStatus IGPGraphicsPath::AddPathPath(const TGPPtr<IGPGraphicsPath>& AddingPath, bool Connect)
{
    return GdipAddPathPath(PathOf(this), Nat<gp::GpPath>(AddingPath), B(Connect));
}

// Adds the outlines of the glyphs, not text, so the result can be flattened, widened or warped
// like any other figure. The length is passed along, so GDI+ does not look for a terminator.
TGPStatus IGPGraphicsPath::AddPathString(const String& Text, const TGPPtr<IGPFontFamily>& Family, TGPFontStyle Style,
                                         Single EmSize, const TGPRectF& LayoutRect,
                                         const TGPPtr<IGPStringFormat>& Format)
{
    return GdipAddPathString(PathOf(this), W(Text), Len(Text), Nat<gp::GpFontFamily>(Family), Style, EmSize,
                             RF(&LayoutRect), Nat<gp::GpStringFormat>(Format));
}

TGPStatus IGPGraphicsPath::AddPathString(const String& Text, const TGPPtr<IGPFontFamily>& Family, TGPFontStyle Style,
                                         Single EmSize, const TGPPointF& Origin,
                                         const TGPPtr<IGPStringFormat>& Format)
{
    // A layout rectangle of zero width and height only anchors the text at Origin and sets no
    // limit for wrapping.
    return AddPathString(Text, Family, Style, EmSize, TGPRectF{Origin.X, Origin.Y, 0, 0}, Format);
}

TGPStatus IGPGraphicsPath::AddPathStringI(const String& Text, const TGPPtr<IGPFontFamily>& Family,
                                          TGPFontStyle Style, Single EmSize, const TGPRect& LayoutRect,
                                          const TGPPtr<IGPStringFormat>& Format)
{
    return GdipAddPathStringI(PathOf(this), W(Text), Len(Text), Nat<gp::GpFontFamily>(Family), Style, EmSize,
                              RI(&LayoutRect), Nat<gp::GpStringFormat>(Format));
}

TGPStatus IGPGraphicsPath::AddPathStringI(const String& Text, const TGPPtr<IGPFontFamily>& Family,
                                          TGPFontStyle Style, Single EmSize, const TGPPoint& Origin,
                                          const TGPPtr<IGPStringFormat>& Format)
{
    return AddPathStringI(Text, Family, Style, EmSize, TGPRect{Origin.X, Origin.Y, 0, 0}, Format);
}

TGPStatus IGPGraphicsPath::TransformPath(const TGPPtr<IGPMatrix>& Matrix)
{
    // No matrix counts as the identity: the path stays as it is and the call succeeds.
    if (!Matrix) return gp::Ok;
    return GdipTransformPath(PathOf(this), Nat<gp::GpMatrix>(Matrix));
}

// With a pen the bounds make room for the width of its line; with a matrix they are those of the
// transformed path. The path itself is not changed.
TGPStatus IGPGraphicsPath::GetPathWorldBounds(TGPRectF& Bounds, const TGPPtr<IGPMatrix>& Matrix,
                                              const TGPPtr<IGPPen>& Pen)
{
    return GdipGetPathWorldBounds(PathOf(this), RF(&Bounds), Nat<gp::GpMatrix>(Matrix), Nat<gp::GpPen>(Pen));
}

TGPStatus IGPGraphicsPath::GetPathWorldBoundsI(TGPRect& Bounds, const TGPPtr<IGPMatrix>& Matrix,
                                               const TGPPtr<IGPPen>& Pen)
{
    return GdipGetPathWorldBoundsI(PathOf(this), RI(&Bounds), Nat<gp::GpMatrix>(Matrix), Nat<gp::GpPen>(Pen));
}

// The matrix is applied to the path itself and before flattening, so Flatness is measured in the
// transformed units: at a scale of 10, a Flatness of 0.25 allows 0.025 of the original units.
TGPStatus IGPGraphicsPath::FlattenPath(const TGPPtr<IGPMatrix>& Matrix, Single Flatness)
{
    if (Matrix) {
        const TGPStatus Status = GdipTransformPath(PathOf(this), Nat<gp::GpMatrix>(Matrix));
        if (Status != gp::Ok) return Status;
    }
    return FlattenCurves(PathOf(this), Flatness);
}

// The namespace has to be written out, because inside the class the plain name finds this method
// and not the free function.
TGPStatus IGPGraphicsPath::FlattenManyCurves(Single Flatness) { return GdiPlusPrivate::FlattenManyCurves(PathOf(this), Flatness); }

TGPStatus IGPGraphicsPath::WidenPath(const TGPPtr<IGPPen>& Pen, const TGPPtr<IGPMatrix>& Matrix, Single Flatness)
{
    // GDI+ flattens what it widens: the curves are flattened here first.
    const TGPStatus Status = FlattenPath(Matrix, Flatness);
    if (Status != gp::Ok) return Status;
    // The matrix is null here because FlattenPath has already applied it; passed again, it would
    // transform the path twice.
    return GdipWidenPath(PathOf(this), Nat<gp::GpPen>(Pen), nullptr, Flatness);
}

// Hands the path to GDI+ with its curves, matrix and flatness, without the flattening done in this
// file.
TGPStatus IGPGraphicsPath::WindingModeOutline(const TGPPtr<IGPMatrix>& Matrix, Single Flatness)
{
    return GdipWindingModeOutline(PathOf(this), Nat<gp::GpMatrix>(Matrix), Flatness);
}

// Maps SrcRect onto DestPoints: three points describe a parallelogram, four any quadrilateral. The
// path is changed in place.
TGPStatus IGPGraphicsPath::WarpPath(std::span<const TGPPointF> DestPoints, const TGPRectF& SrcRect,
                                    const TGPPtr<IGPMatrix>& Matrix, Integer WarpMode, Single Flatness)
{
    NotEmpty(DestPoints);
    return GdipWarpPath(PathOf(this), Nat<gp::GpMatrix>(Matrix), PF(DestPoints.data()), Len(DestPoints), SrcRect.X,
                        SrcRect.Y, SrcRect.Width, SrcRect.Height, static_cast<gp::WarpMode>(WarpMode), Flatness);
}

// Tests the filled area under the path's fill mode. A failed call reads as "not visible", as in
// the other tests here.
bool IGPGraphicsPath::IsVisiblePathPoint(Single X, Single Y, const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsVisiblePathPoint(PathOf(this), X, Y, Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPGraphicsPath::IsVisiblePathPoint(const TGPPointF& Point, const TGPPtr<IGPGraphics>& Graphics)
{
    return IsVisiblePathPoint(Point.X, Point.Y, Graphics);
}

bool IGPGraphicsPath::IsVisiblePathPointI(Integer X, Integer Y, const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsVisiblePathPointI(PathOf(this), X, Y, Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPGraphicsPath::IsVisiblePathPointI(const TGPPoint& Point, const TGPPtr<IGPGraphics>& Graphics)
{
    return IsVisiblePathPointI(Point.X, Point.Y, Graphics);
}

// Tests the line that Pen would draw along the path, not the area inside, so a wider pen is hit
// further from the path.
bool IGPGraphicsPath::IsOutlineVisiblePathPoint(Single X, Single Y, const TGPPtr<IGPPen>& Pen,
                                                const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsOutlineVisiblePathPoint(PathOf(this), X, Y, Nat<gp::GpPen>(Pen), Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPGraphicsPath::IsOutlineVisiblePathPoint(const TGPPointF& Point, const TGPPtr<IGPPen>& Pen,
                                                const TGPPtr<IGPGraphics>& Graphics)
{
    return IsOutlineVisiblePathPoint(Point.X, Point.Y, Pen, Graphics);
}

bool IGPGraphicsPath::IsOutlineVisiblePathPointI(Integer X, Integer Y, const TGPPtr<IGPPen>& Pen,
                                                 const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsOutlineVisiblePathPointI(PathOf(this), X, Y, Nat<gp::GpPen>(Pen), Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPGraphicsPath::IsOutlineVisiblePathPointI(const TGPPoint& Point, const TGPPtr<IGPPen>& Pen,
                                                 const TGPPtr<IGPGraphics>& Graphics)
{
    return IsOutlineVisiblePathPointI(Point.X, Point.Y, Pen, Graphics);
}

// ---------------------------------------------------------------------------
// TGPRegion

TGPRegion::TGPRegion()
{
    // A region made this way is infinite and covers the whole plane. MakeEmpty is needed before
    // building one up with Union.
    gp::GpRegion* R = nullptr;
    GdipCreateRegion(&R);
    FNativeHandle = R;
}

TGPRegion::TGPRegion(const TGPRectF& Rect)
{
    gp::GpRegion* R = nullptr;
    GdipCreateRegionRect(RF(&Rect), &R);
    FNativeHandle = R;
}

TGPRegion::TGPRegion(const TGPRect& Rect)
{
    gp::GpRegion* R = nullptr;
    GdipCreateRegionRectI(RI(&Rect), &R);
    FNativeHandle = R;
}

// Covers the interior of the path under its fill mode. The region does not follow later changes to
// the path.
TGPRegion::TGPRegion(const TGPPtr<IGPGraphicsPath>& Path)
{
    gp::GpRegion* R = nullptr;
    GdipCreateRegionPath(Nat<gp::GpPath>(Path), &R);
    FNativeHandle = R;
}

// Takes the bytes that GetRegionData gives, so the two together save and restore a region.
TGPRegion::TGPRegion(const Byte* RegionData, Integer Size)
{
    gp::GpRegion* R = nullptr;
    GdipCreateRegionRgnData(RegionData, Size, &R);
    FNativeHandle = R;
}

TGPRegion::TGPRegion(HRGN Rgn)
{
    gp::GpRegion* R = nullptr;
    GdipCreateRegionHrgn(Rgn, &R);
    FNativeHandle = R;
}

// Each wrapper owns one native region and frees it here.
TGPRegion::~TGPRegion() { GdipDeleteRegion(Nat<gp::GpRegion>(this)); }

// Differs from the constructor taking an HRGN in how failure shows: here the caller gets null
// instead of a wrapper without a native region.
TGPPtr<IGPRegion> TGPRegion::FromHRGN(HRGN Rgn)
{
    gp::GpRegion* R = nullptr;
    if (GdipCreateRegionHrgn(Rgn, &R) != gp::Ok) return nullptr;
    return TGPPtr<IGPRegion>(new TGPRegion(R));
}

bool TGPRegion::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPRegion>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
gp::GpRegion* RegionOf(IGPRegion* Region) { return Nat<gp::GpRegion>(Region); }

// (Flat functions are __stdcall in the 32-bit build: their types are deduced.)
template <class TTest>
bool RegionTest(TTest Test, IGPRegion* Region, const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    // Serves the tests that take a region, a graphics and a BOOL to fill. R stays FALSE on
    // failure, so each of them then answers no.
    Test(RegionOf(Region), Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}
}  // namespace

TGPPtr<IGPRegion> IGPRegion::Clone()
{
    gp::GpRegion* R = nullptr;
    GdipCloneRegion(RegionOf(this), &R);
    return TGPPtr<IGPRegion>(new TGPRegion(R));
}

TGPStatus IGPRegion::MakeInfinite() { return GdipSetInfinite(RegionOf(this)); }
TGPStatus IGPRegion::MakeEmpty() { return GdipSetEmpty(RegionOf(this)); }

// Asks for the size first, then fills a buffer of just that size. If the size can't be had it
// stays 0, and the result is an empty buffer.
TGPPtr<IGPBuffer> IGPRegion::GetRegionData()
{
    UINT Size = 0;
    GdipGetRegionDataSize(RegionOf(this), &Size);
    std::vector<Byte> Data(Size);
    if (Size != 0) GdipGetRegionData(RegionOf(this), Data.data(), Size, nullptr);
    // The bytes are moved into the buffer, not copied; Data is not used afterwards.
    return TGPPtr<IGPBuffer>(new TGPBuffer(std::move(Data)));
}

// CM's number is GDI+'s combine mode. In the examples here and below, this region spans 0 to 10
// and the other 5 to 15 on one axis. Mode 1 keeps what both cover: 5 to 10.
TGPStatus IGPRegion::Intersect(const TGPRect& Rect) { return GdipCombineRegionRectI(RegionOf(this), RI(&Rect), CM(1)); }
TGPStatus IGPRegion::Intersect(const TGPRectF& Rect) { return GdipCombineRegionRect(RegionOf(this), RF(&Rect), CM(1)); }
TGPStatus IGPRegion::Intersect(const TGPPtr<IGPGraphicsPath>& Path)
{
    return GdipCombineRegionPath(RegionOf(this), Nat<gp::GpPath>(Path), CM(1));
}
TGPStatus IGPRegion::Intersect(const TGPPtr<IGPRegion>& Region)
{
    return GdipCombineRegionRegion(RegionOf(this), Nat<gp::GpRegion>(Region), CM(1));
}
// Mode 2 keeps what either covers: 0 to 15.
TGPStatus IGPRegion::Union(const TGPRect& Rect) { return GdipCombineRegionRectI(RegionOf(this), RI(&Rect), CM(2)); }
TGPStatus IGPRegion::Union(const TGPRectF& Rect) { return GdipCombineRegionRect(RegionOf(this), RF(&Rect), CM(2)); }
TGPStatus IGPRegion::Union(const TGPPtr<IGPGraphicsPath>& Path)
{
    return GdipCombineRegionPath(RegionOf(this), Nat<gp::GpPath>(Path), CM(2));
}
TGPStatus IGPRegion::Union(const TGPPtr<IGPRegion>& Region)
{
    return GdipCombineRegionRegion(RegionOf(this), Nat<gp::GpRegion>(Region), CM(2));
}
// Mode 3 keeps what exactly one covers: 0 to 5 and 10 to 15.
TGPStatus IGPRegion::Xor(const TGPRect& Rect) { return GdipCombineRegionRectI(RegionOf(this), RI(&Rect), CM(3)); }
TGPStatus IGPRegion::Xor(const TGPRectF& Rect) { return GdipCombineRegionRect(RegionOf(this), RF(&Rect), CM(3)); }
TGPStatus IGPRegion::Xor(const TGPPtr<IGPGraphicsPath>& Path)
{
    return GdipCombineRegionPath(RegionOf(this), Nat<gp::GpPath>(Path), CM(3));
}
TGPStatus IGPRegion::Xor(const TGPPtr<IGPRegion>& Region)
{
    return GdipCombineRegionRegion(RegionOf(this), Nat<gp::GpRegion>(Region), CM(3));
}
// Mode 4 takes the other away from this region: 0 to 5 is left.
TGPStatus IGPRegion::Exclude(const TGPRect& Rect) { return GdipCombineRegionRectI(RegionOf(this), RI(&Rect), CM(4)); }
TGPStatus IGPRegion::Exclude(const TGPRectF& Rect) { return GdipCombineRegionRect(RegionOf(this), RF(&Rect), CM(4)); }
TGPStatus IGPRegion::Exclude(const TGPPtr<IGPGraphicsPath>& Path)
{
    return GdipCombineRegionPath(RegionOf(this), Nat<gp::GpPath>(Path), CM(4));
}
TGPStatus IGPRegion::Exclude(const TGPPtr<IGPRegion>& Region)
{
    return GdipCombineRegionRegion(RegionOf(this), Nat<gp::GpRegion>(Region), CM(4));
}
// Mode 5 is Exclude with the sides swapped: what the other covers and this region does not, 10 to
// 15.
TGPStatus IGPRegion::Complement(const TGPRect& Rect)
{
    return GdipCombineRegionRectI(RegionOf(this), RI(&Rect), CM(5));
}
TGPStatus IGPRegion::Complement(const TGPRectF& Rect)
{
    return GdipCombineRegionRect(RegionOf(this), RF(&Rect), CM(5));
}
TGPStatus IGPRegion::Complement(const TGPPtr<IGPGraphicsPath>& Path)
{
    return GdipCombineRegionPath(RegionOf(this), Nat<gp::GpPath>(Path), CM(5));
}
TGPStatus IGPRegion::Complement(const TGPPtr<IGPRegion>& Region)
{
    return GdipCombineRegionRegion(RegionOf(this), Nat<gp::GpRegion>(Region), CM(5));
}

TGPStatus IGPRegion::TranslateRegion(Single DX, Single DY) { return GdipTranslateRegion(RegionOf(this), DX, DY); }
TGPStatus IGPRegion::TranslateRegionI(Integer DX, Integer DY) { return GdipTranslateRegionI(RegionOf(this), DX, DY); }
// Changes this region in place; clone it first if the old shape is still needed.
TGPStatus IGPRegion::TransformRegion(const TGPPtr<IGPMatrix>& Matrix)
{
    return GdipTransformRegion(RegionOf(this), Nat<gp::GpMatrix>(Matrix));
}

TGPStatus IGPRegion::GetRegionBoundsI(TGPRect& Rect, const TGPPtr<IGPGraphics>& Graphics)
{
    return GdipGetRegionBoundsI(RegionOf(this), Nat<gp::GpGraphics>(Graphics), RI(&Rect));
}

TGPStatus IGPRegion::GetRegionBounds(TGPRectF& Rect, const TGPPtr<IGPGraphics>& Graphics)
{
    return GdipGetRegionBounds(RegionOf(this), Nat<gp::GpGraphics>(Graphics), RF(&Rect));
}

// GDI+ makes a new GDI region for each call, and the caller has to free it with DeleteObject. Null
// comes back when the call fails.
HRGN IGPRegion::GetRegionHRgn(const TGPPtr<IGPGraphics>& Graphics)
{
    HRGN R = nullptr;
    GdipGetRegionHRgn(RegionOf(this), Nat<gp::GpGraphics>(Graphics), &R);
    return R;
}

bool IGPRegion::IsEmptyRegion(const TGPPtr<IGPGraphics>& Graphics)
{
    // The flat function is passed itself, and its type, calling convention included, is deduced by
    // RegionTest.
    return RegionTest(GdipIsEmptyRegion, this, Graphics);
}

bool IGPRegion::IsInfiniteRegion(const TGPPtr<IGPGraphics>& Graphics)
{
    return RegionTest(GdipIsInfiniteRegion, this, Graphics);
}

// A point outside the region and a failed call both give false.
bool IGPRegion::IsVisiblePointI(Integer X, Integer Y, const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsVisibleRegionPointI(RegionOf(this), X, Y, Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPRegion::IsVisiblePointI(const TGPPoint& Point, const TGPPtr<IGPGraphics>& Graphics)
{
    return IsVisiblePointI(Point.X, Point.Y, Graphics);
}

bool IGPRegion::IsVisiblePoint(Single X, Single Y, const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsVisibleRegionPoint(RegionOf(this), X, Y, Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPRegion::IsVisiblePoint(const TGPPointF& Point, const TGPPtr<IGPGraphics>& Graphics)
{
    return IsVisiblePoint(Point.X, Point.Y, Graphics);
}

// One shared part is enough: a rectangle that only partly overlaps the region counts as visible.
bool IGPRegion::IsVisibleRectI(Integer X, Integer Y, Integer Width, Integer Height,
                               const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsVisibleRegionRectI(RegionOf(this), X, Y, Width, Height, Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPRegion::IsVisibleRectI(const TGPRect& Rect, const TGPPtr<IGPGraphics>& Graphics)
{
    return IsVisibleRectI(Rect.X, Rect.Y, Rect.Width, Rect.Height, Graphics);
}

bool IGPRegion::IsVisibleRect(Single X, Single Y, Single Width, Single Height, const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsVisibleRegionRect(RegionOf(this), X, Y, Width, Height, Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

bool IGPRegion::IsVisibleRect(const TGPRectF& Rect, const TGPPtr<IGPGraphics>& Graphics)
{
    return IsVisibleRect(Rect.X, Rect.Y, Rect.Width, Rect.Height, Graphics);
}

// Compares the areas covered, not the steps that built them, so regions put together in different
// ways can be equal.
bool IGPRegion::Equals(const TGPPtr<IGPRegion>& Region, const TGPPtr<IGPGraphics>& Graphics)
{
    BOOL R = FALSE;
    GdipIsEqualRegion(RegionOf(this), Nat<gp::GpRegion>(Region), Nat<gp::GpGraphics>(Graphics), &R);
    return R != FALSE;
}

// Breaks the region up into rectangles that together cover it; a shape such as an L takes more
// than one. The result is an empty array when there are none.
TGPPtr<IGPArray<TGPRectF>> IGPRegion::GetRegionScans(const TGPPtr<IGPMatrix>& Matrix)
{
    UINT Count = 0;
    GdipGetRegionScansCount(RegionOf(this), &Count, Nat<gp::GpMatrix>(Matrix));
    auto Result = NewGPArray<TGPRectF>(static_cast<Integer>(Count));
    if (Count >= 1) {
        // Tells GDI+ how many rectangles there is room for and receives how many it wrote. Both
        // calls must get the same Matrix, because the number of rectangles depends on it.
        INT Filled = static_cast<INT>(Count);
        GdipGetRegionScans(RegionOf(this), RF(Result->GetItems()), &Filled, Nat<gp::GpMatrix>(Matrix));
    }
    return Result;
}

// Works as GetRegionScans does, with the same counting call, but takes the rectangles in whole
// units.
TGPPtr<IGPArray<TGPRect>> IGPRegion::GetRegionScansI(const TGPPtr<IGPMatrix>& Matrix)
{
    UINT Count = 0;
    GdipGetRegionScansCount(RegionOf(this), &Count, Nat<gp::GpMatrix>(Matrix));
    auto Result = NewGPArray<TGPRect>(static_cast<Integer>(Count));
    if (Count >= 1) {
        INT Filled = static_cast<INT>(Count);
        GdipGetRegionScansI(RegionOf(this), RI(Result->GetItems()), &Filled, Nat<gp::GpMatrix>(Matrix));
    }
    return Result;
}
