#include "document/ShapeRows.h"

#include <algorithm>

#include "document/ObjectRows.h"

using namespace ImageDrawRows;

namespace ShapeRows {
void ReadEffectColumns(TImgShape& Shape, const TRow& Row)
{
    TShapeEffects& E = Shape.Effects();
    TShapeGradient& G = Shape.Gradient();
    Shape.SetColor(IntOf(Row, 14));
    Shape.SetFillColor(IntOf(Row, 15));
    Shape.SetOpacity(IntOf(Row, 16));
    Shape.SetOutWidth(IntOf(Row, 18));
    Shape.SetIsOutline(BoolOf(Row, 20));
    Shape.SetIsFill(BoolOf(Row, 21));
    Shape.SetPenStyle(IntOf(Row, 22));
    E.SetShadowMode(IntOf(Row, 27));
    E.SetReflectMode(IntOf(Row, 28));
    G.SetGradientMode(IntOf(Row, 29));
    if (Row.ItemCount() <= 70) return;
    E.SetShadowAngle(IntOf(Row, 70));
    E.SetShadowDistance(IntOf(Row, 71));
    E.SetShadowZoomValue(IntOf(Row, 72));
    E.SetShadowBlurSize(IntOf(Row, 73));
    E.SetShadowColor(IntOf(Row, 74));
    E.SetShadowOpacity(IntOf(Row, 75));
    E.SetShadowInner(BoolOf(Row, 76));
    E.SetReflectDistance(IntOf(Row, 81));
    E.SetReflectBlurSize(IntOf(Row, 83));
    E.SetReflectOpacity(IntOf(Row, 85));
    E.SetReflectHeight(IntOf(Row, 86));
    G.SetGradientHatchMode(IntOf(Row, 87));
    G.SetGradientHatchForeColor(IntOf(Row, 88));
    G.SetGradientHatchBackColor(IntOf(Row, 89));
    G.SetGradientColor(TextOf(Row, 90));
    G.SetGradientOpacity(TextOf(Row, 91));
    G.SetGradientPosition(TextOf(Row, 92));
    G.SetGradientFillMode(IntOf(Row, 95));
    G.SetGradientLinearAngle(IntOf(Row, 96));
    G.SetGradientTextureFileName(UnescapeCellText(TextOf(Row, 97)));
    G.SetGradientEdgingWidth(IntOf(Row, 98));
    // The glow divides by its width.
    if (G.GradientEdgingWidth() == 0) G.SetGradientEdgingWidth(15);
    G.SetGradientGammaCorrected(BoolOf(Row, 99));
    Shape.SetChanged2(true);
}

void ReadSharedColumns(TImgShape& Shape, const TRow& Row)
{
    ReadEffectColumns(Shape, Row);
    Shape.SetStyleId(IntOf(Row, ShapeCol::StyleId));
    Shape.SetFixed(BoolOf(Row, ObjCol::Fixed));
    Shape.SetHided(BoolOf(Row, ObjCol::Hidden));
    // An angle beyond any turn a user makes is one a damaged row holds.
    const Single Angle = FloatOf(Row, ShapeCol::Angle);
    Shape.SetAngle(Angle == Angle ? std::clamp(Angle, -36000.0f, 36000.0f) : 0.0f);
}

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
    SetText(Row, ShapeCol::Angle, FloatToCellText(S.Angle(), 3));
    SetBool(Row, ShapeCol::IsOutline, S.IsOutline());
    SetBool(Row, ShapeCol::IsFill, S.IsFill());
    SetInt(Row, ShapeCol::PenStyle, S.PenStyle());
    if (Row.ItemCount() <= ShapeCol::EffectsAfter) return;
    const Integer Shadow[] = {E.ShadowAngle(), E.ShadowDistance(), E.ShadowZoomValue(), E.ShadowBlurSize(),
                              E.ShadowColor(), E.ShadowOpacity()};
    for (Integer i = 0; i < 6; ++i) SetInt(Row, ShapeCol::Shadow + i, Shadow[i]);
    SetBool(Row, ShapeCol::ShadowInner, E.ShadowInner());
    SetInt(Row, ShapeCol::ReflectDistance, E.ReflectDistance());
    SetInt(Row, ShapeCol::ReflectBlur, E.ReflectBlurSize());
    SetInt(Row, ShapeCol::ReflectOpacity, E.ReflectOpacity());
    SetInt(Row, ShapeCol::ReflectHeight, E.ReflectHeight());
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
