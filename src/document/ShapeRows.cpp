/*
 * Moves the settings that all kinds of object share between an object and its table row.
 * ReadSharedColumns takes in the effect columns through ReadEffectColumns and then adds the style,
 * flags and angle, while WriteSharedColumns stores the same cells again. The frame and centre are
 * only written here, so whoever rebuilds an object has to read them separately. Both directions
 * apply the same row-length test, and a new column has to be added to both.
 */
#include "document/ShapeRows.h"

#include <algorithm>

#include "document/ObjectRows.h"

using namespace ImageDrawRows;

namespace ShapeRows {
// Can be called by itself to apply a row's look without touching the object's style number, flags
// or angle.
void ReadEffectColumns(TImgShape& Shape, const TRow& Row)
{
    namespace C = ShapeCol;
    TShapeEffects& E = Shape.Effects();
    TShapeGradient& G = Shape.Gradient();
    Shape.SetColor(IntOf(Row, C::Color));
    Shape.SetFillColor(IntOf(Row, C::FillColor));
    Shape.SetOpacity(IntOf(Row, C::Opacity));
    Shape.SetOutWidth(IntOf(Row, C::OutWidth));
    Shape.SetIsOutline(BoolOf(Row, C::IsOutline));
    Shape.SetIsFill(BoolOf(Row, C::IsFill));
    Shape.SetPenStyle(IntOf(Row, C::PenStyle));
    // The three modes lie in columns 27 to 29, below the length limit, so a short row still says
    // which effects are chosen.
    E.SetShadowMode(IntOf(Row, C::ShadowMode));
    E.SetReflectMode(IntOf(Row, C::ReflectMode));
    G.SetGradientMode(IntOf(Row, C::GradientMode));
    // A row of 70 cells ends at column 69 and stops here, leaving the object's detailed effect
    // settings as they were; one of 71 cells goes on, and its missing cells read as empty.
    if (Row.ItemCount() <= C::EffectsAfter) return;
    E.SetShadowAngle(IntOf(Row, C::ShadowAngle));
    E.SetShadowDistance(IntOf(Row, C::ShadowDistance));
    E.SetShadowZoomValue(IntOf(Row, C::ShadowZoom));
    E.SetShadowBlurSize(IntOf(Row, C::ShadowBlur));
    E.SetShadowColor(IntOf(Row, C::ShadowColor));
    E.SetShadowOpacity(IntOf(Row, C::ShadowOpacity));
    E.SetShadowInner(BoolOf(Row, C::ShadowInner));
    E.SetReflectDistance(IntOf(Row, C::ReflectDistance));
    E.SetReflectBlurSize(IntOf(Row, C::ReflectBlur));
    E.SetReflectOpacity(IntOf(Row, C::ReflectOpacity));
    E.SetReflectHeight(IntOf(Row, C::ReflectHeight));
    G.SetGradientHatchMode(IntOf(Row, C::HatchMode));
    G.SetGradientHatchForeColor(IntOf(Row, C::HatchFore));
    G.SetGradientHatchBackColor(IntOf(Row, C::HatchBack));
    G.SetGradientColor(TextOf(Row, C::GradientColors));
    G.SetGradientOpacity(TextOf(Row, C::GradientOpacities));
    G.SetGradientPosition(TextOf(Row, C::GradientPositions));
    G.SetGradientFillMode(IntOf(Row, C::GradientFill));
    G.SetGradientLinearAngle(IntOf(Row, C::GradientAngle));
    // Undoes the escaping done by WriteSharedColumns; the two calls have to stay paired or a file
    // name would change on its way through the table.
    G.SetGradientTextureFileName(UnescapeCellText(TextOf(Row, C::GradientTexture)));
    G.SetGradientEdgingWidth(IntOf(Row, C::GradientEdging));
    // The glow divides by its width.
    if (G.GradientEdgingWidth() == 0) G.SetGradientEdgingWidth(15);
    G.SetGradientGammaCorrected(BoolOf(Row, C::GradientGamma));
    // Set after the stops are in place, because this mark is what makes the fill rebuild its
    // cached blend from them.
    Shape.SetChanged2(true);
}

// Leaves the frame and centre cells to the caller.
void ReadSharedColumns(TImgShape& Shape, const TRow& Row)
{
    ReadEffectColumns(Shape, Row);
    Shape.SetStyleId(IntOf(Row, ShapeCol::StyleId));
    Shape.SetFixed(BoolOf(Row, ObjCol::Fixed));
    Shape.SetHided(BoolOf(Row, ObjCol::Hidden));
    // An angle beyond any turn a user makes is one a damaged row holds.
    const Single Angle = FloatOf(Row, ShapeCol::Angle);
    // NaN is the one value unequal to itself, and clamp would let it through, so it becomes 0
    // first. Anything else is held within 100 turns: 40000 becomes 36000.
    Shape.SetAngle(Angle == Angle ? std::clamp(Angle, -36000.0f, 36000.0f) : 0.0f);
}

// Fills cells of an existing row and does not lengthen it.
void WriteSharedColumns(const TImgShape& S, TRow& Row)
{
    const TShapeEffects& E = S.Effects();
    const TShapeGradient& G = S.Gradient();
    SetInt(Row, ShapeCol::StyleId, S.StyleId());
    SetBool(Row, ObjCol::Fixed, S.Fixed());
    SetBool(Row, ObjCol::Hidden, S.Hided());
    const TRect& R = S.SRect();
    SetInt(Row, ShapeCol::Left, R.Left);
    SetInt(Row, ShapeCol::Top, R.Top);
    SetInt(Row, ShapeCol::Right, R.Right);
    SetInt(Row, ShapeCol::Bottom, R.Bottom);
    // Six decimals tell every float centre apart, so a rebuilt object has the
    // centre it was written with.
    SetText(Row, ShapeCol::CenterX, FloatToCellText(S.CenterPoint().X, 6));
    SetText(Row, ShapeCol::CenterY, FloatToCellText(S.CenterPoint().Y, 6));
    SetInt(Row, ShapeCol::Color, S.Color());
    SetInt(Row, ShapeCol::FillColor, S.FillColor());
    SetInt(Row, ShapeCol::Opacity, S.Opacity());
    SetInt(Row, ShapeCol::ShadowMode, E.ShadowMode());
    SetInt(Row, ShapeCol::ReflectMode, E.ReflectMode());
    SetInt(Row, ShapeCol::GradientMode, G.GradientMode());
    SetInt(Row, ShapeCol::OutWidth, S.OutWidth());
    // Three decimals are kept, so an angle comes back to about a thousandth of a degree.
    SetText(Row, ShapeCol::Angle, FloatToCellText(S.Angle(), 3));
    SetBool(Row, ShapeCol::IsOutline, S.IsOutline());
    SetBool(Row, ShapeCol::IsFill, S.IsFill());
    SetInt(Row, ShapeCol::PenStyle, S.PenStyle());
    // The row's length, fixed by whoever made it, decides whether the details are stored; a short
    // row keeps only the modes written above.
    if (Row.ItemCount() <= ShapeCol::EffectsAfter) return;
    const Integer Shadow[] = {E.ShadowAngle(), E.ShadowDistance(), E.ShadowZoomValue(), E.ShadowBlurSize(),
                              E.ShadowColor(), E.ShadowOpacity()};
    // The array order has to follow columns 70 to 75: i = 2 writes the zoom into column 72. A
    // value added in the middle would shift the rest into the wrong cells.
    for (Integer i = 0; i < 6; ++i) SetInt(Row, ShapeCol::Shadow + i, Shadow[i]);
    SetBool(Row, ShapeCol::ShadowInner, E.ShadowInner());
    // The reflection columns have gaps (81, 83, 85, 86), so they are written one by one and not in
    // a loop.
    SetInt(Row, ShapeCol::ReflectDistance, E.ReflectDistance());
    SetInt(Row, ShapeCol::ReflectBlur, E.ReflectBlurSize());
    SetInt(Row, ShapeCol::ReflectOpacity, E.ReflectOpacity());
    SetInt(Row, ShapeCol::ReflectHeight, E.ReflectHeight());
    // The stop lists go in as they are; of the texts here only the texture name is escaped.
    SetText(Row, ShapeCol::GradientColors, G.GradientColor());
    SetText(Row, ShapeCol::GradientOpacities, G.GradientOpacity());
    SetText(Row, ShapeCol::GradientPositions, G.GradientPosition());
    SetInt(Row, ShapeCol::GradientFill, G.GradientFillMode());
    SetInt(Row, ShapeCol::GradientAngle, G.GradientLinearAngle());
    SetInt(Row, ShapeCol::GradientEdging, G.GradientEdgingWidth());
    SetText(Row, ShapeCol::GradientTexture, EscapeCellText(G.GradientTextureFileName()));
    SetInt(Row, ShapeCol::HatchMode, G.GradientHatchMode());
    SetInt(Row, ShapeCol::HatchFore, G.GradientHatchForeColor());
    SetInt(Row, ShapeCol::HatchBack, G.GradientHatchBackColor());
    SetBool(Row, ShapeCol::GradientGamma, G.GradientGammaCorrected());
}
}  // namespace ShapeRows
