/*
 * Draws a pencil stroke from a finished plan onto a bitmap with GDI+. PaintLines opens one
 * graphics on the target, makes one colour from the shape's colour and opacity, and paints in a
 * fixed order: tip, line or curve, nib quadrilaterals, mark. Parts the plan leaves empty are
 * skipped, and later parts are painted over earlier ones.
 */
#include "document/win/ImageLines_Win.h"

#include "document/win/ImageEffects_Win.h"

namespace {
void SetSmoothing(IGPGraphics& G, bool Smooth)
{
    G.SetSmoothingMode(Smooth ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeDefault);
}

void FillShape(IGPGraphics& G, const TGPPtr<IGPBrush>& Brush, TLinesDrawing::TFilled Kind, const TRect& R,
               bool Smooth)
{
    if (Kind == TLinesDrawing::fNone) return;
    SetSmoothing(G, Smooth);
    // GDI+ takes a width and height where TRect holds edges: left 10 and right 14 give a width of
    // 4.
    const TGPRect Box{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
    if (Kind == TLinesDrawing::fCircle) G.FillEllipseI(Brush, Box);
    else G.FillRectangleI(Brush, Box);
}

std::vector<TGPPointF> GPPoints(const std::vector<TPoint>& Points)
{
    std::vector<TGPPointF> Out(Points.size());
    for (size_t i = 0; i < Points.size(); ++i)
        Out[i] = TGPPointF{static_cast<Single>(Points[i].X), static_cast<Single>(Points[i].Y)};
    return Out;
}
}  // namespace

void PaintLines(TImgLines& Shape, TCustomBitmap32& Target, const TLinesDrawing& Plan)
{
    TBitmapGraphics Scope(Target);
    if (!Scope) return;
    IGPGraphics& G = *Scope.Graphics();
    const TGPColor Color = WithOpacity(Shape.Color(), Shape.Opacity());
    const TGPPtr<IGPBrush> Brush(new TGPSolidBrush(Color));
    FillShape(G, Brush, Plan.Tip, Plan.TipRect, Plan.TipSmooth);
    // The tip may have left its own smoothing on G, so the stroke's mode is set again; the nib
    // path below relies on it too.
    SetSmoothing(G, Plan.Smooth);
    // With fewer than two points there is no segment to draw.
    if (Plan.Points.size() >= 2) {
        TGPPtr<IGPPen> Pen(new TGPPen(Color, Plan.Width));
        if (Plan.RoundCaps) {
            Pen->SetPenStartCap(Gdiplus::LineCapRound);
            Pen->SetPenEndCap(Gdiplus::LineCapRound);
        }
        if (Plan.RoundJoins) Pen->SetPenLineJoin(Gdiplus::LineJoinRound);
        const std::vector<TGPPointF> Points = GPPoints(Plan.Points);
        if (Plan.Curve) G.DrawCurve(Pen, Points);
        else G.DrawLines(Pen, Points);
    }
    if (!Plan.NibQuads.empty()) {
        // One path filled once: where the quadrilaterals overlap a
        // translucent stroke is not blended twice.
        TGPPtr<IGPGraphicsPath> Path(new TGPGraphicsPath(FillModeWinding));
        for (const auto& Q : Plan.NibQuads) {
            std::vector<TGPPointF> P(Q.size());
            for (size_t i = 0; i < Q.size(); ++i) P[i] = TGPPointF{Q[i].X, Q[i].Y};
            Path->AddPathPolygon(P);
        }
        G.FillPath(Brush, Path);
    }
    // A rectangular mark is filled without antialiasing even when the stroke is smooth.
    FillShape(G, Brush, Plan.Mark, Plan.MarkRect, Plan.Mark == TLinesDrawing::fCircle && Plan.Smooth);
}
