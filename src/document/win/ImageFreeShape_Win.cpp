/*
 * Draws a free-form Bezier shape on a bitmap with GDI+, using the pen and colour helpers shared
 * with the closed shapes. While the shape is being created, just its point chain is stroked;
 * afterwards its segments form a path that is turned, filled and outlined.
 */
#include "document/win/ImageFreeShape_Win.h"

#include <algorithm>

#include "document/win/ImageEffects_Win.h"
#include "document/win/ImageShapes_Win.h"

namespace {
TGPPoint GPPoint(const TPoint& P) { return TGPPoint{P.X, P.Y}; }
}  // namespace

void PaintFreeShape(TImgFreeShape& Shape, TCustomBitmap32& Target)
{
    TBitmapGraphics Scope(Target);
    if (!Scope) return;
    IGPGraphics& G = *Scope.Graphics();
    G.SetSmoothingMode(Shape.Antialias() ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
    const TGPPtr<IGPPen> Pen = OutlinePen(Shape);
    if (Shape.Creating()) {
        const std::vector<TPoint> Chain = Shape.CreatingChain();
        // Four points make the first curve; the test also keeps the size arithmetic below from
        // wrapping on an empty chain.
        if (Chain.size() < 4) return;
        std::vector<TGPPoint> Points(Chain.size());
        std::transform(Chain.begin(), Chain.end(), Points.begin(), GPPoint);
        // A chain of Beziers takes 3n + 1 points: a loose end is left out.
        Points.resize((Points.size() - 1) / 3 * 3 + 1);
        // Of 9 points, 8 / 3 * 3 + 1 = 7 remain, which is two curves.
        G.DrawBeziersI(Pen, Points);
        return;
    }
    if (Shape.Angle() != 0) {
        const TFloatPoint C = Shape.TurnCentre();
        G.TranslateWorldTransform(C.X, C.Y);
        G.RotateWorldTransform(360 - Shape.Angle());
        G.TranslateWorldTransform(-C.X, -C.Y);
    }
    // Winding mode keeps areas filled where the outline overlaps itself in the same direction.
    TGPPtr<IGPGraphicsPath> Path(new TGPGraphicsPath(FillModeWinding));
    for (const TBezierSegment& B : Shape.Segments())
        Path->AddPathBezierI(GPPoint(B.S), GPPoint(B.C1), GPPoint(B.C2), GPPoint(B.E));
    if (Shape.IsFill())
        G.FillPath(TGPPtr<IGPBrush>(new TGPSolidBrush(WithOpacity(Shape.FillColor(), Shape.Opacity()))), Path);
    // An object with neither fill nor outline still shows its outline.
    if (Shape.IsOutline() || !Shape.IsFill()) G.DrawPath(Pen, Path);
}
