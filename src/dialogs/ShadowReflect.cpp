/*
 * Moves effect values between a shape, a tool row and the plain structs the dialogs work with. The
 * ValuesOf functions read a shape or a row into percent-based values, Apply writes them to the
 * shape and Store to the row. Keep and Restore copy the shape's raw fields instead, so that
 * undoing an edit does not pass through the lossy percent conversion. Writing to a shape ends with
 * SetChanged2(true).
 */
#include "dialogs/ShadowReflect.h"

#include <algorithm>
#include <cmath>

#include "document/ImageText.h"
#include "document/ImgShape.h"

namespace {

// nearbyint follows the current rounding mode, which by default takes halves to the even
// neighbour: 2.5 becomes 2.
Integer RoundEven(Extended V) { return static_cast<Integer>(std::nearbyint(V)); }

// Default stands in only for a cell beyond the end of the row; a cell that exists is read as it
// is.
Integer Cell(const TRow& Row, Integer Index, Integer Default)
{
    return Index < Row.ItemCount() ? Row.GetItem(Index)->Value() : Default;
}

// Cells are appended one by one until Index itself exists, so any gap before it is filled with
// empty cells.
void Grow(TRow& Row, Integer Index)
{
    while (Row.ItemCount() <= Index) Row.AddItem(String());
}

void Put(TRow& Row, Integer Index, Integer Value)
{
    Grow(Row, Index);
    Row.GetItem(Index)->SetValue(Value);
}

}  // namespace

// Not exactly reversible: 175 is 68.6 and shows as 69, which PercentToOpacity turns into 176.
Integer OpacityToPercent(Integer Stored) { return RoundEven(std::clamp(Stored, 0, 255) / 255.0 * 100.0); }

// 50 gives 127.5 and is stored as 128, the even neighbour. Percentages outside 0 to 100 are
// clamped first.
Integer PercentToOpacity(Integer Percent) { return RoundEven(std::clamp(Percent, 0, 100) * 255.0 / 100.0); }

TShadowValues ShadowValuesOf(const TImgShape& S)
{
    TShadowValues V;
    // Any mode from 0 up counts as enabled; a negative one means no shadow.
    V.Enabled = S.Effects().ShadowMode() >= 0;
    V.Inner = S.Effects().ShadowInner();
    V.Color = S.Effects().ShadowColor();
    V.Angle = S.Effects().ShadowAngle();
    V.Distance = S.Effects().ShadowDistance();
    V.Zoom = S.Effects().ShadowZoomValue();
    V.Blur = S.Effects().ShadowBlurSize();
    V.OpacityPercent = OpacityToPercent(S.Effects().ShadowOpacity());
    return V;
}

// The fallbacks for a short row agree with the initial values of TShadowValues; the stored 175
// corresponds to its 69 percent. Keep the two in step.
TShadowValues ShadowValuesOf(const TRow& R)
{
    TShadowValues V;
    V.Enabled = Cell(R, ShadowCell::Mode, -1) >= 0;
    V.Inner = Cell(R, ShadowCell::Inner, 0) != 0;
    V.Color = Cell(R, ShadowCell::Color, 0);
    V.Angle = Cell(R, ShadowCell::Angle, 45);
    V.Distance = Cell(R, ShadowCell::Distance, 5);
    V.Zoom = Cell(R, ShadowCell::Zoom, 0);
    V.Blur = Cell(R, ShadowCell::Blur, 3);
    V.OpacityPercent = OpacityToPercent(Cell(R, ShadowCell::Opacity, 175));
    return V;
}

TReflectValues ReflectValuesOf(const TImgShape& S)
{
    TReflectValues V;
    V.Enabled = S.Effects().ReflectMode() >= 0;
    V.Distance = S.Effects().ReflectDistance();
    V.Blur = S.Effects().ReflectBlurSize();
    V.OpacityPercent = OpacityToPercent(S.Effects().ReflectOpacity());
    V.Height = S.Effects().ReflectHeight();
    return V;
}

// As with the shadow, the fallbacks match the initial values of TReflectValues, here with a height
// of 50.
TReflectValues ReflectValuesOf(const TRow& R)
{
    TReflectValues V;
    V.Enabled = Cell(R, ReflectCell::Mode, -1) >= 0;
    V.Distance = Cell(R, ReflectCell::Distance, 0);
    V.Blur = Cell(R, ReflectCell::Blur, 0);
    V.OpacityPercent = OpacityToPercent(Cell(R, ReflectCell::Opacity, 175));
    V.Height = Cell(R, ReflectCell::Height, 50);
    return V;
}

void ApplyShadow(TImgShape& S, const TShadowValues& V)
{
    // Only 0 or -1 is written, so a different non-negative mode is not preserved here;
    // RestoreShadow brings it back from the kept fields.
    S.Effects().SetShadowMode(V.Enabled ? 0 : -1);
    // The remaining values are written even when the shadow is off, so they are still there when
    // it is switched on again.
    S.Effects().SetShadowColor(V.Color);
    S.Effects().SetShadowAngle(V.Angle);
    S.Effects().SetShadowDistance(V.Distance);
    S.Effects().SetShadowBlurSize(V.Blur);
    S.Effects().SetShadowZoomValue(V.Zoom);
    S.Effects().SetShadowOpacity(PercentToOpacity(V.OpacityPercent));
    S.SetChanged2(true);
}

void ApplyReflect(TImgShape& S, const TReflectValues& V)
{
    S.Effects().SetReflectMode(V.Enabled ? 0 : -1);
    S.Effects().SetReflectDistance(V.Distance);
    S.Effects().SetReflectOpacity(PercentToOpacity(V.OpacityPercent));
    S.Effects().SetReflectBlurSize(V.Blur);
    S.Effects().SetReflectHeight(V.Height);
    S.SetChanged2(true);
}

void StoreShadow(TRow& R, const TShadowValues& V)
{
    Put(R, ShadowCell::Mode, V.Enabled ? 0 : -1);
    // Put handles integers only, so the boolean cell needs its own Grow. After the mode at 27 the
    // row may hold just 28 cells, and GetItem(76) needs 77.
    Grow(R, ShadowCell::Inner);
    R.GetItem(ShadowCell::Inner)->SetAsBool(V.Inner);
    Put(R, ShadowCell::Color, V.Color);
    Put(R, ShadowCell::Angle, V.Angle);
    Put(R, ShadowCell::Opacity, PercentToOpacity(V.OpacityPercent));
    Put(R, ShadowCell::Distance, V.Distance);
    Put(R, ShadowCell::Zoom, V.Zoom);
    Put(R, ShadowCell::Blur, V.Blur);
}

// Each Put grows the row as far as its own cell, so the order of these writes is free.
void StoreReflect(TRow& R, const TReflectValues& V)
{
    Put(R, ReflectCell::Mode, V.Enabled ? 0 : -1);
    Put(R, ReflectCell::Distance, V.Distance);
    Put(R, ReflectCell::Opacity, PercentToOpacity(V.OpacityPercent));
    Put(R, ReflectCell::Blur, V.Blur);
    Put(R, ReflectCell::Height, V.Height);
}

TShadowFields KeepShadow(const TImgShape& S)
{
    // Initialised by position: the order must follow the members of TShadowFields. Most are
    // Integer, so the compiler would not notice two of them swapped.
    return {S.Effects().ShadowMode(), S.Effects().ShadowAngle(), S.Effects().ShadowDistance(), S.Effects().ShadowZoomValue(),
            S.Effects().ShadowOpacity(), S.Effects().ShadowBlurSize(), S.Effects().ShadowColor()};
}

// Takes the stored 0 to 255 opacity and the original mode number as they were, without rounding or
// reduction to 0 or -1.
void RestoreShadow(TImgShape& S, const TShadowFields& F)
{
    S.Effects().SetShadowMode(F.Mode);
    S.Effects().SetShadowAngle(F.Angle);
    S.Effects().SetShadowDistance(F.Distance);
    S.Effects().SetShadowZoomValue(F.Zoom);
    S.Effects().SetShadowOpacity(F.Opacity);
    S.Effects().SetShadowBlurSize(F.Blur);
    S.Effects().SetShadowColor(F.Color);
    S.SetChanged2(true);
}

TReflectFields KeepReflect(const TImgShape& S)
{
    // Also by position, and all five members are Integer: Mode, Distance, Opacity, Blur, Height.
    return {S.Effects().ReflectMode(), S.Effects().ReflectDistance(), S.Effects().ReflectOpacity(), S.Effects().ReflectBlurSize(), S.Effects().ReflectHeight()};
}

void RestoreReflect(TImgShape& S, const TReflectFields& F)
{
    S.Effects().SetReflectMode(F.Mode);
    S.Effects().SetReflectDistance(F.Distance);
    S.Effects().SetReflectOpacity(F.Opacity);
    S.Effects().SetReflectBlurSize(F.Blur);
    S.Effects().SetReflectHeight(F.Height);
    S.SetChanged2(true);
}

// IsText selects the glyph gradient of a TImgText instead of the shape's own. The text branch
// leaves the hatch members at their defaults.
TGradientFields KeepGradient(const TImgShape& S, bool IsText)
{
    TGradientFields F;
    if (IsText) {
        const auto* T = dynamic_cast<const TImgText*>(&S);
        // A shape that is not a text object yields the default fields, with mode -1.
        if (!T) return F;
        F.Mode = T->TextGradientMode();
        F.Colors = T->TextGradientColor();
        F.Opacities = T->TextGradientOpacity();
        F.Positions = T->TextGradientPosition();
        F.FillMode = T->TextGradientFillMode();
        F.Angle = T->TextGradientLinearAngle();
        F.Texture = T->TextGradientTextureFileName();
        F.EdgingWidth = T->TextGradientEdgingWidth();
        F.Gamma = T->TextGradientGammaCorrected();
        return F;
    }
    F.Mode = S.Gradient().GradientMode();
    F.Colors = S.Gradient().GradientColor();
    F.Opacities = S.Gradient().GradientOpacity();
    F.Positions = S.Gradient().GradientPosition();
    F.FillMode = S.Gradient().GradientFillMode();
    F.Angle = S.Gradient().GradientLinearAngle();
    F.Texture = S.Gradient().GradientTextureFileName();
    F.EdgingWidth = S.Gradient().GradientEdgingWidth();
    F.HatchMode = S.Gradient().GradientHatchMode();
    F.HatchFore = S.Gradient().GradientHatchForeColor();
    F.HatchBack = S.Gradient().GradientHatchBackColor();
    F.Gamma = S.Gradient().GradientGammaCorrected();
    return F;
}

// IsText must be the same as in the KeepGradient call that filled F; otherwise glyph values would
// land in the shape's gradient or the reverse.
void RestoreGradient(TImgShape& S, const TGradientFields& F, bool IsText)
{
    if (IsText) {
        auto* T = dynamic_cast<TImgText*>(&S);
        // Nothing has been written at this point, so the shape is not marked as changed either.
        if (!T) return;
        T->SetTextGradientMode(F.Mode);
        T->SetTextGradientColor(F.Colors);
        T->SetTextGradientOpacity(F.Opacities);
        T->SetTextGradientPosition(F.Positions);
        T->SetTextGradientFillMode(F.FillMode);
        T->SetTextGradientLinearAngle(F.Angle);
        T->SetTextGradientTextureFileName(F.Texture);
        T->SetTextGradientEdgingWidth(F.EdgingWidth);
        T->SetTextGradientGammaCorrected(F.Gamma);
    } else {
        S.Gradient().SetGradientMode(F.Mode);
        S.Gradient().SetGradientColor(F.Colors);
        S.Gradient().SetGradientOpacity(F.Opacities);
        S.Gradient().SetGradientPosition(F.Positions);
        S.Gradient().SetGradientFillMode(F.FillMode);
        S.Gradient().SetGradientLinearAngle(F.Angle);
        S.Gradient().SetGradientTextureFileName(F.Texture);
        S.Gradient().SetGradientEdgingWidth(F.EdgingWidth);
        S.Gradient().SetGradientHatchMode(F.HatchMode);
        S.Gradient().SetGradientHatchForeColor(F.HatchFore);
        S.Gradient().SetGradientHatchBackColor(F.HatchBack);
        S.Gradient().SetGradientGammaCorrected(F.Gamma);
    }
    S.SetChanged2(true);
}
