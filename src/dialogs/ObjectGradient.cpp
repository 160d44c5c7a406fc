/*
 * Carries gradient values between three places: a tool's row, a shape or its text, and the
 * dialog's controls. Both GradientValuesOf overloads fill one plain TObjectGradientValues, with
 * the fill kind, edging width and hatch index brought into range on the way in.
 * ApplyObjectGradient pushes such a value onto a shape, while the two Store functions write it
 * into a row, each into its own block of cells. Texture names are escaped in rows and plain
 * everywhere else, so escaping belongs to the row functions alone. OfferedKinds, OfferedKind and
 * KindControls only compute what to show and touch no row or shape.
 */
#include "dialogs/ObjectGradient.h"

#include <algorithm>

#include "document/ImageText.h"
#include "document/ImgShape.h"

namespace {

// An empty cell counts as absent, just like one past the end of the row. That matters where
// Default is not 0: an empty HatchBack cell gives 0xFFFFFF and an empty Edging cell gives
// MinEdgingWidth.
Integer Cell(const TRow& Row, Integer Index, Integer Default)
{
    return Index < Row.ItemCount() && !Row.GetItem(Index)->Text().empty() ? Row.GetItem(Index)->Value() : Default;
}

String Text(const TRow& Row, Integer Index) { return Index < Row.ItemCount() ? Row.GetItem(Index)->Text() : String(); }

// Pads the row with empty texts up to Index, so it can be written at any position. Cells added
// only as padding still read as their defaults through Cell.
TCell* At(TRow& Row, Integer Index)
{
    while (Row.ItemCount() <= Index) Row.AddItem(String());
    return Row.GetItem(Index);
}

// Kinds 0 and 2 stay; 1, 3, 4 and anything out of range become 5 (texture). Text gradients pass
// through here when read from a shape, applied and stored, so the three agree.
Integer TextKind(Integer Kind)
{
    return Kind == GradientKind::Linear || Kind == GradientKind::Elliptic ? Kind : GradientKind::Texture;
}

}  // namespace

TObjectGradientValues GradientValuesOf(const TRow& R)
{
    TObjectGradientValues V;
    V.Colors = Text(R, GradientCell::Colors);
    V.Opacities = Text(R, GradientCell::Opacities);
    V.Positions = Text(R, GradientCell::Positions);
    // Clamping goes to the nearest end: a stored 9 becomes 5 and -1 becomes 0. OfferedKind later
    // decides whether the dialog shows that kind.
    V.FillMode = std::clamp(Cell(R, GradientCell::FillMode, 0), 0, GradientKind::Count - 1);
    V.Angle = Cell(R, GradientCell::Angle, 0);
    V.Texture = UnescapeCellText(Text(R, GradientCell::Texture));
    V.EdgingWidth = std::clamp(Cell(R, GradientCell::Edging, MinEdgingWidth), MinEdgingWidth, MaxEdgingWidth);
    V.HatchMode = std::clamp(Cell(R, GradientCell::HatchMode, 0), 0, HatchPatternCount - 1);
    V.HatchFore = Cell(R, GradientCell::HatchFore, 0);
    V.HatchBack = Cell(R, GradientCell::HatchBack, 0xFFFFFF);
    V.Gamma = Cell(R, GradientCell::Gamma, 0) != 0;
    return V;
}

TObjectGradientValues GradientValuesOf(const TImgShape& S, bool IsText)
{
    TObjectGradientValues V;
    if (IsText) {
        const auto* T = dynamic_cast<const TImgText*>(&S);
        // The cast fails for a shape that is not text, and V still holds its member defaults here.
        if (!T) return V;
        V.Colors = T->TextGradientColor();
        V.Opacities = T->TextGradientOpacity();
        V.Positions = T->TextGradientPosition();
        V.FillMode = TextKind(T->TextGradientFillMode());
        V.Angle = T->TextGradientLinearAngle();
        V.Texture = T->TextGradientTextureFileName();
        V.EdgingWidth = std::clamp(T->TextGradientEdgingWidth(), MinEdgingWidth, MaxEdgingWidth);
        V.Gamma = T->TextGradientGammaCorrected();
        return V;
    }
    V.Colors = S.Gradient().GradientColor();
    V.Opacities = S.Gradient().GradientOpacity();
    V.Positions = S.Gradient().GradientPosition();
    V.FillMode = std::clamp(S.Gradient().GradientFillMode(), 0, GradientKind::Count - 1);
    V.Angle = S.Gradient().GradientLinearAngle();
    V.Texture = S.Gradient().GradientTextureFileName();
    V.EdgingWidth = std::clamp(S.Gradient().GradientEdgingWidth(), MinEdgingWidth, MaxEdgingWidth);
    V.HatchMode = std::clamp(S.Gradient().GradientHatchMode(), 0, HatchPatternCount - 1);
    V.HatchFore = S.Gradient().GradientHatchForeColor();
    V.HatchBack = S.Gradient().GradientHatchBackColor();
    V.Gamma = S.Gradient().GradientGammaCorrected();
    return V;
}

// Only the kind is brought into range again. Edging width and hatch index go on as given, so V
// should have them in range, as GradientValuesOf delivers them.
void ApplyObjectGradient(TImgShape& S, const TObjectGradientValues& V, bool IsText)
{
    if (IsText) {
        auto* T = dynamic_cast<TImgText*>(&S);
        // Leaves before SetChanged2, so a shape that is not text is neither altered nor marked.
        if (!T) return;
        T->SetTextGradientMode(0);
        T->SetTextGradientColor(V.Colors);
        T->SetTextGradientOpacity(V.Opacities);
        T->SetTextGradientPosition(V.Positions);
        T->SetTextGradientFillMode(TextKind(V.FillMode));
        T->SetTextGradientEdgingWidth(V.EdgingWidth);
        T->SetTextGradientLinearAngle(V.Angle);
        T->SetTextGradientTextureFileName(V.Texture);
        T->SetTextGradientGammaCorrected(V.Gamma);
    } else {
        S.Gradient().SetGradientMode(0);
        S.Gradient().SetGradientColor(V.Colors);
        S.Gradient().SetGradientOpacity(V.Opacities);
        S.Gradient().SetGradientPosition(V.Positions);
        S.Gradient().SetGradientFillMode(std::clamp(V.FillMode, 0, GradientKind::Count - 1));
        S.Gradient().SetGradientEdgingWidth(V.EdgingWidth);
        S.Gradient().SetGradientLinearAngle(V.Angle);
        S.Gradient().SetGradientTextureFileName(V.Texture);
        S.Gradient().SetGradientHatchMode(V.HatchMode);
        S.Gradient().SetGradientHatchForeColor(V.HatchFore);
        S.Gradient().SetGradientHatchBackColor(V.HatchBack);
        S.Gradient().SetGradientGammaCorrected(V.Gamma);
    }
    S.SetChanged2(true);
}

// Stores the kind as it is, without narrowing it for text. The highest cell written is 99, so the
// row has at least 100 cells afterwards.
void StoreObjectGradient(TRow& R, const TObjectGradientValues& V)
{
    At(R, GradientCell::Colors)->SetText(V.Colors);
    At(R, GradientCell::Opacities)->SetText(V.Opacities);
    At(R, GradientCell::Positions)->SetText(V.Positions);
    At(R, GradientCell::FillMode)->SetValue(V.FillMode);
    At(R, GradientCell::Edging)->SetValue(V.EdgingWidth);
    At(R, GradientCell::Angle)->SetValue(V.Angle);
    At(R, GradientCell::Texture)->SetText(EscapeCellText(V.Texture));
    At(R, GradientCell::HatchMode)->SetValue(V.HatchMode);
    At(R, GradientCell::HatchFore)->SetValue(V.HatchFore);
    At(R, GradientCell::HatchBack)->SetValue(V.HatchBack);
    At(R, GradientCell::Gamma)->SetAsBool(V.Gamma);
}

// Leaves out the hatch values and narrows the kind with TextKind. These cells are separate from
// those GradientValuesOf reads from a row, so storing here does not change what that overload
// returns.
void StoreTextGradient(TRow& R, const TObjectGradientValues& V)
{
    At(R, TextGradientCell::Colors)->SetText(V.Colors);
    At(R, TextGradientCell::Opacities)->SetText(V.Opacities);
    At(R, TextGradientCell::Positions)->SetText(V.Positions);
    At(R, TextGradientCell::FillMode)->SetValue(TextKind(V.FillMode));
    At(R, TextGradientCell::Angle)->SetValue(V.Angle);
    At(R, TextGradientCell::Texture)->SetText(EscapeCellText(V.Texture));
    At(R, TextGradientCell::Edging)->SetValue(V.EdgingWidth);
    At(R, TextGradientCell::Gamma)->SetAsBool(V.Gamma);
}

// The two restrictions add up: with both flags set only linear and texture remain. Linear is never
// removed, and OfferedKind relies on that for its fallback.
TGradientKinds OfferedKinds(bool IsText, bool LineTool)
{
    TGradientKinds K;
    using namespace GradientKind;
    if (IsText) K.Shown[Radial] = K.Shown[Edging] = K.Shown[Hatch] = false;
    if (LineTool) K.Shown[Radial] = K.Shown[Edging] = K.Shown[Elliptic] = false;
    return K;
}

// The range test must come before the lookup, since Stored is the index into Shown. Unlike
// TextKind, which turns kind 3 into texture, this gives linear for a stored 3 when IsText hid it.
Integer OfferedKind(Integer Stored, const TGradientKinds& Kinds)
{
    if (Stored >= 0 && Stored < GradientKind::Count && Kinds.Shown[Stored]) return Stored;
    return GradientKind::Linear;
}

TGradientKindControls KindControls(Integer Kind, bool TextureMissing)
{
    using namespace GradientKind;
    TGradientKindControls C;
    C.Angle = Kind == Linear;
    C.Texture = Kind == Texture;
    C.Hatch = Kind == Hatch;
    C.Edging = Kind == Edging;
    // Colour stops matter only to the three blended kinds.
    C.Stops = Kind == Linear || Kind == Radial || Kind == Elliptic;
    // A missing texture counts only while the texture kind is chosen: kind 5 with TextureMissing
    // gives the note and height 172, kind 0 with it stays at 160.
    C.Note = C.Texture && TextureMissing;
    C.ModeHeight = C.Note ? 172 : 160;
    return C;
}

// Kind 0 with angle 45 ends in ",,,0,45,,15,0" after the positions. Texture, edging width, hatch
// and gamma are not part of the text.
String ObjectGradientPresetText(const TObjectGradientValues& V)
{
    return V.Colors + u"," + V.Opacities + u"," + V.Positions + u",,," + IntToStr(V.FillMode) + u"," +
           IntToStr(V.Angle) + u",,15,0";
}
