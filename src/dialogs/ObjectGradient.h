// ObjectGradient: the object gradient dialog's values without a window: the
// fill kinds, where the values come from (the one selected object, its text
// gradient, or the current tool's row of the shape-property table), how they
// go onto the object while the dialog is open, what OK writes into the tool's
// row, and which controls each kind shows.
#pragma once

#include "foundation/HyDataTable.h"
#include "framework/runtime/UITypes.h"

class TImgShape;

// Fill kinds as objects and rows store them.
namespace GradientKind {
constexpr Integer Linear = 0, Radial = 1, Elliptic = 2, Edging = 3, Hatch = 4, Texture = 5;
constexpr Integer Count = 6;
}  // namespace GradientKind

// The tool-row cells the dialog reads and writes (object gradient; a text
// object's glyph gradient has its own).
namespace GradientCell {
constexpr Integer HatchMode = 87, HatchFore = 88, HatchBack = 89, Colors = 90, Opacities = 91, Positions = 92,
                  FillMode = 95, Angle = 96, Texture = 97, Edging = 98, Gamma = 99;
}
namespace TextGradientCell {
constexpr Integer Colors = 60, Opacities = 61, Positions = 62, FillMode = 63, Angle = 64, Edging = 65, Gamma = 66,
                  Texture = 67;
}

constexpr Integer HatchPatternCount = 18;
constexpr Integer MinEdgingWidth = 5, MaxEdgingWidth = 30;

struct TObjectGradientValues {
    Integer FillMode = GradientKind::Linear, Angle = 0, EdgingWidth = MinEdgingWidth, HatchMode = 0;
    String Colors, Opacities, Positions, Texture;
    TColor HatchFore = 0, HatchBack = 0xFFFFFF;
    bool Gamma = false;
};

// From the tool's row (the texture unescaped; the object cells, which is
// where the dialog keeps the tool's choices for either use).
TObjectGradientValues GradientValuesOf(const TRow& ToolRow);
// From an object: its gradient, or with IsText its text gradient (a text
// gradient has no hatch; a non-text object gives the defaults).
TObjectGradientValues GradientValuesOf(const TImgShape& Shape, bool IsText);

// Live editing: the object (or its text) takes the values with gradient
// mode 0 and is marked changed; the caller redraws. A text gradient keeps
// only the linear, elliptic and texture kinds (any other becomes texture).
void ApplyObjectGradient(TImgShape& Shape, const TObjectGradientValues& V, bool IsText);
// OK: the tool's row takes the values (rows too short grow; the texture is
// escaped).
void StoreObjectGradient(TRow& ToolRow, const TObjectGradientValues& V);
// OK for a text gradient: the text object's values into the row's text cells.
void StoreTextGradient(TRow& ToolRow, const TObjectGradientValues& V);

// Which fill kinds the dialog offers: a text gradient linear, elliptic and
// texture; a line or arrow tool linear, hatch and texture; else all six.
struct TGradientKinds {
    bool Shown[GradientKind::Count] = {true, true, true, true, true, true};
};
TGradientKinds OfferedKinds(bool IsText, bool LineTool);
// The kind a stored value names among the offered ones: a kind not offered
// (or out of range) falls back to the first offered (linear).
Integer OfferedKind(Integer Stored, const TGradientKinds& Kinds);

// What each kind shows.
struct TGradientKindControls {
    bool Angle = false, Texture = false, Hatch = false, Edging = false, Stops = false;
    // The missing-texture note, and the mode box's height with or without it.
    bool Note = false;
    Integer ModeHeight = 160;
};
TGradientKindControls KindControls(Integer Kind, bool TextureMissing);

// A hatch pattern index as the document's hatch style (0-9 stay, 10-17 are
// styles 18-25).
inline Integer HatchStyleOfPattern(Integer Pattern) { return Pattern < 10 ? Pattern : Pattern + 8; }

// The object's gradient as one row of object gradient presets (the
// developer's copy): colours, opacities, positions, ",,,", kind, angle,
// ",,15,0".
String ObjectGradientPresetText(const TObjectGradientValues& V);
