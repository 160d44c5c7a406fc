// GradientPaint: a gradient preset painted from its three stop lists, as the
// gradient dialogs, the gradient tool's preview and its preset list show it.
#pragma once

#include <vector>

#include "Component/Raster32/Ras32.h"
#include "foundation/HyDataTable.h"
#include "framework/runtime/UITypes.h"
#include "gdiplus/win/GdiPlusHelpers.h"

// The blend of the three lists at overall Opacity (0..255), the words
// standing for Fore and Back.
struct TGradientBlend {
    std::vector<TGPColor> Colors;
    std::vector<Single> Positions;
};
TGradientBlend GradientBlendOf(const TRow& Colors, const TRow& Opacities, const TRow& Positions, Integer Opacity,
                               TColor Fore, TColor Back);
TGradientBlend GradientBlendOf(const String& Colors, const String& Opacities, const String& Positions,
                               Integer Opacity, TColor Fore, TColor Back);

// R of Bitmap filled with Blend (horizontal or forward-diagonal).
void PaintGradient(TCustomBitmap32& Bitmap, const TRect& R, const TGradientBlend& Blend, bool Diagonal);

// A preset tile of 33 x 33: the checkerboard, the outer black frame, the
// inner frame (black for the current preset, white else) and the gradient.
void PaintGradientTile(TCustomBitmap32& Bitmap, const TGradientBlend& Blend, bool Current);
// The tile of a row of the gradient presets (its three lists in the cells
// GradientPresetCell names, a missing cell an empty list) at full opacity.
void PaintGradientPresetTile(TCustomBitmap32& Bitmap, const TRow& Preset, TColor Fore, TColor Back, bool Current);

// A hatch pattern's picture for the pattern menu: Size x Size of the pattern
// (0..17, as the document draws it) in Fore on Back, with a grey frame.
void PaintHatchPicture(TCustomBitmap32& Bitmap, Integer Pattern, TColor Fore, TColor Back, Integer Size = 30);

// The angle dials of the shadow and object gradient dialogs, 36 x 36: a
// circle, a dot at the centre (18, 18) and a hand 15 pixels long towards
// Angle degrees, drawn smooth in black 1 pixel wide over Back.
void PaintAngleDial(TCustomBitmap32& Bitmap, TColor Back, Single Angle);
