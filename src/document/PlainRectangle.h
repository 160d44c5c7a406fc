// PlainRectangle: the closed shapes the raster engine paints itself, pixel
// for pixel as the platform's painter does (TPlainRectangle): one upright
// rectangle on whole pixels, not smoothed, filled in one colour and outlined
// by a solid pen, blended over what lies below. Such a shape costs a pass
// over its pixels instead of the platform's set-up of a path, a brush and a
// pen, which outweighs the filling thousands of times over in a document of
// thousands of objects. Every other shape (turned, smoothed, dashed, filled
// by kind, drawn in another mode) goes to the platform's painter. Portable.
#pragma once

#include "document/ImageEffects.h"

class TImgShape;

struct TPlainRectangle {
    // The fill's pixels (empty: no fill) and colour with its alpha.
    TRect Fill{};
    TColor32 FillColor = 0;
    // The outline's pixels: Outer less Inner (Outer empty: no outline).
    TRect Outer{}, Inner{};
    TColor32 LineColor = 0;
    // The widest pen taken: the painter's band rule is seen up to it.
    static constexpr Integer MaxPlainPen = 64;

    // The shape as Shape's closed-shape fill procedure would paint it along
    // Args; false when the platform's painter must draw it.
    static bool Of(const TImgShape& Shape, const TClosedShapeDraw& Args, TPlainRectangle& Plain);
    // Fill, then outline, blended into Target's pixels (clipped to them).
    void Paint(TCustomBitmap32& Target) const;
};

// Fg blended over Bg as the platform's painter blends one colour over
// another, both straight (not premultiplied) alpha.
TColor32 PainterBlend(TColor32 Bg, TColor32 Fg);
