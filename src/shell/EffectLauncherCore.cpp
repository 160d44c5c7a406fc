/*
 * Answers the launcher's questions from an effect mode or a button tag. One constant table
 * describes the brushes; the lookups by tag and by mode search it, and the panel choice and the
 * mode of a tag are built on those lookups. The panel's height then follows from the panels
 * chosen.
 */
#include "shell/EffectLauncherCore.h"

TEffectDialogKind EffectDialogFor(TEffectMode Mode)
{
    switch (Mode) {
        case emMonochrome:
        case emLomo:
        case emGlow:
        case emOldPhoto:
        case emElegant:
        case emBlendMode: return TEffectDialogKind::MultiParameter;
        case emFade:
        case emTorn:
        case emBevel: return TEffectDialogKind::Direction;
        default: return TEffectDialogKind::OneSlider;
    }
}

namespace {
// A row is found by comparing its Tag or Mode, not by its position. The lookups return pointers
// into this table, which lasts as long as the program, so callers must not free them.
const TEffectBrushDef Brushes[] = {
    {0, emMosaic, 8, 200, 11, 2, 50, 10, EffectText::CellSize, -1, true},
    {1, emColorize, 8, 200, 15, 0, 0, -1, std::nullopt, 16, true},
    {2, emColoring, 8, 200, 12, 0, 0, -1, std::nullopt, -1, true},
    {3, emBokeh, 8, 200, 13, 1, 80, 14, EffectText::Radius, -1, true},
    {4, emHighlighter, 2, 30, 17, 0, 0, -1, std::nullopt, 18, false},
    {5, emZooming, 8, 200, 22, 0, 100, 23, EffectText::Strength, -1, false},
    {6, emWarping, 8, 200, 20, 0, 100, 21, EffectText::Strength, -1, false},
    {7, emTwirling, 8, 200, 35, 0, 100, 36, EffectText::Strength, -1, false},
    {8, emRedEye, 8, 50, 19, 0, 0, -1, std::nullopt, -1, false},
    {9, emBlurring, 8, 200, 9, 1, 50, 8, EffectText::Radius, -1, true},
    {10, emColorDodge, 8, 200, 38, 10, 100, 37, EffectText::BrushAmount, -1, true},
    {11, emColorBurn, 8, 200, 40, 10, 100, 39, EffectText::BrushAmount, -1, true},
    {12, emSharpening, 8, 200, 42, 1, 5, 41, EffectText::Sharpness, -1, true},
    {13, emSaturation, 8, 200, 44, -100, 100, 43, EffectText::BrushAmount, -1, true},
};
}  // namespace

const TEffectBrushDef* EffectBrushForTag(Integer Tag)
{
    for (const TEffectBrushDef& B : Brushes)
        if (B.Tag == Tag) return &B;
    return nullptr;
}

const TEffectBrushDef* EffectBrushForMode(TEffectMode Mode)
{
    // Each mode has one row here, so the first match is the only one.
    for (const TEffectBrushDef& B : Brushes)
        if (B.Mode == Mode) return &B;
    return nullptr;
}

TEffectMode EffectModeOfBrushTag(Integer Tag)
{
    const TEffectBrushDef* B = EffectBrushForTag(Tag);
    return B ? B->Mode : emNone;
}

TDrawEffectPanels DrawEffectPanelsFor(TEffectMode Mode)
{
    // The size panel starts out shown, so a mode without a brush still gets that panel and nothing
    // else.
    TDrawEffectPanels P;
    const TEffectBrushDef* B = EffectBrushForMode(Mode);
    if (!B) return P;
    P.BrushEraser = B->BrushEraser;
    P.Value = BrushHasValue(*B);
    // The highlighter shows colour and style besides the size; colorize shows the paint/erase
    // switch and both colour panels, and neither has a value slider.
    P.BrushColor = Mode == emColorize || Mode == emHighlighter;
    P.BrushStyle = Mode == emHighlighter;
    P.ColorizeColor = Mode == emColorize;
    return P;
}

Integer DrawEffectPanelHeight(const TDrawEffectPanels& P, const TDrawEffectHeights& H)
{
    return (P.BrushEraser ? H.BrushEraser : 0) + (P.BrushSize ? H.BrushSize : 0) + (P.Value ? H.Value : 0) +
           (P.BrushColor ? H.BrushColor : 0) + (P.BrushStyle ? H.BrushStyle : 0) +
           (P.ColorizeColor ? H.ColorizeColor : 0) + 4;
}

bool PresetAsksSize(TEffectMode Kind, bool OnBitmapObject, Int64 Pixels)
{
    if (OnBitmapObject) return false;
    // The tint test is a range, so it depends on the four tints standing together in TEffectMode,
    // from emColdBlue to emWarmYellow.
    const bool Slow = Kind == emBlur || Kind == emSharpen || Kind == emDenoising || Kind == emSoften ||
                      (Kind >= emColdBlue && Kind <= emWarmYellow);
    // The limit itself does not ask: 4000 x 2000 is exactly 8000000 pixels and passes, one pixel
    // more asks.
    return Slow && Pixels > PresetLargePixels;
}
