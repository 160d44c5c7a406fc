// TPlainRectangle: the plain rectangles the raster engine paints.
#include "document/PlainRectangle.h"

#include <algorithm>
#include <cmath>

#include "document/ImgShape.h"

namespace {

// A path coordinate on a whole pixel, well within the range where a Single
// holds every integer.
bool WholePixel(Single V, Integer& Out)
{
    if (!(std::fabs(V) <= Single(1 << 22)) || V != std::floor(V)) return false;
    Out = static_cast<Integer>(V);
    return true;
}

TColor32 AtOpacity(TColor Color, Integer Opacity)
{
    return (ColorToColor32(Color) & 0x00FFFFFF) | (static_cast<TColor32>(std::clamp(Opacity, 0, 255)) << 24);
}

// Every pixel of R (clipped to Target) blended with Color; runs of one colour
// below, the rule in flat areas, are worked out once.
void BlendRect(TCustomBitmap32& Target, TRect R, TColor32 Color)
{
    R.Left = std::max(R.Left, 0);
    R.Top = std::max(R.Top, 0);
    R.Right = std::min(R.Right, Target.Width());
    R.Bottom = std::min(R.Bottom, Target.Height());
    if (R.Right <= R.Left || R.Bottom <= R.Top || (Color >> 24) == 0) return;
    const bool Opaque = (Color >> 24) == 0xFF;
    TColor32 LastBg = 0, LastOut = PainterBlend(0, Color);
    for (Integer y = R.Top; y < R.Bottom; ++y) {
        TColor32* P = Target.GetPixelPtr(R.Left, y);
        TColor32* const End = P + (R.Right - R.Left);
        if (Opaque) {
            std::fill(P, End, Color);
            continue;
        }
        for (; P != End; ++P) {
            if (*P != LastBg) {
                LastBg = *P;
                LastOut = PainterBlend(LastBg, Color);
            }
            *P = LastOut;
        }
    }
}

}  // namespace

TColor32 PainterBlend(TColor32 Bg, TColor32 Fg)
{
    const TColor32 FgA = Fg >> 24;
    if (FgA == 0xFF) return Fg;
    if (FgA == 0) return Bg;
    // What shows of the background through Fg, truncated as the painter does.
    const TColor32 BgA = (Bg >> 24) * (0xFF - FgA) / 0xFF;
    if (BgA == 0) return Fg;
    const TColor32 A = BgA + FgA;
    auto Channel = [&](Integer Shift) {
        return (((Bg >> Shift) & 0xFF) * BgA + ((Fg >> Shift) & 0xFF) * FgA) / A << Shift;
    };
    return A << 24 | Channel(16) | Channel(8) | Channel(0);
}

bool TPlainRectangle::Of(const TImgShape& Shape, const TClosedShapeDraw& Args, TPlainRectangle& Plain)
{
    const auto& Items = Args.Path.Items();
    if (Items.size() != 1 || Items[0].Op != TShapePath::TOp::Rectangle || Args.Angle != 0 || Args.Smooth) return false;
    // The fill by kind (gradients, hatches, textures, the edging glow) and the
    // outline-only draw modes are the platform's.
    if (Shape.DrawMode2() != 0 || Shape.Gradient().GradientMode() != -1) return false;
    Integer X, Y, W, H;
    if (!WholePixel(Items[0].X, X) || !WholePixel(Items[0].Y, Y) || !WholePixel(Items[0].Width, W) ||
        !WholePixel(Items[0].Height, H) || W < 1 || H < 1)
        return false;
    Plain = TPlainRectangle{};
    if (Shape.IsFill()) {
        Plain.Fill = TRect{X, Y, X + W, Y + H};
        Plain.FillColor = AtOpacity(Shape.FillColor(), Shape.Opacity());
    }
    if (Shape.IsOutline()) {
        // Only a solid pen of a width whose pixels are known.
        const Integer Pen = Shape.OutWidth();
        if (Shape.PenStyle() != 0 || Pen < 1 || Pen > MaxPlainPen) return false;
        // A pen on an edge at e covers the pixels from e - A to e + B.
        const Integer A = Pen / 2, B = Pen - 1 - A;
        Plain.Outer = TRect{X - A, Y - A, X + W + B + 1, Y + H + B + 1};
        Plain.Inner = TRect{X + B + 1, Y + B + 1, X + W - A, Y + H - A};
        if (Plain.Inner.Right <= Plain.Inner.Left || Plain.Inner.Bottom <= Plain.Inner.Top) Plain.Inner = TRect{};
        Plain.LineColor = AtOpacity(Shape.Color(), Shape.Opacity());
    }
    return true;
}

void TPlainRectangle::Paint(TCustomBitmap32& Target) const
{
    BlendRect(Target, Fill, FillColor);
    if (Outer.Right <= Outer.Left || Outer.Bottom <= Outer.Top) return;
    if (Inner.Right <= Inner.Left || Inner.Bottom <= Inner.Top) {
        BlendRect(Target, Outer, LineColor);
        return;
    }
    // The band: above, below, left and right of the inside.
    BlendRect(Target, TRect{Outer.Left, Outer.Top, Outer.Right, Inner.Top}, LineColor);
    BlendRect(Target, TRect{Outer.Left, Inner.Bottom, Outer.Right, Outer.Bottom}, LineColor);
    BlendRect(Target, TRect{Outer.Left, Inner.Top, Inner.Left, Inner.Bottom}, LineColor);
    BlendRect(Target, TRect{Inner.Right, Inner.Top, Outer.Right, Inner.Bottom}, LineColor);
}
