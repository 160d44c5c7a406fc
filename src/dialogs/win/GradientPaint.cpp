/*
 * Turns gradient presets into blends and paints small pictures into 32-bit bitmaps. Both
 * GradientBlendOf forms end in BuildGradientBlend: the text form splits its lists into rows first,
 * the row form converts the result for GDI+. PaintGradient fills a rectangle with such a blend,
 * and the two tile painters build on it. The hatch picture and the angle dial stand apart and use
 * no blend. The three picture painters size their bitmap themselves, while PaintGradient draws
 * into the one it is given.
 */
#include "dialogs/win/GradientPaint.h"

#include <cmath>

#include "dialogs/GradientStops.h"
#include "document/ImageEffects.h"
#include "document/base/ViDuza.h"
#include "document/win/ImageEffects_Win.h"
#include "foundation/Global_Helpers.h"

TGradientBlend GradientBlendOf(const TRow& Colors, const TRow& Opacities, const TRow& Positions, Integer Opacity,
                               TColor Fore, TColor Back)
{
    std::vector<TColor32> C;
    std::vector<Single> P;
    BuildGradientBlend(Colors, Opacities, Positions, Opacity, C, P, Fore, Back);
    TGradientBlend B;
    for (TColor32 X : C) B.Colors.push_back(TGPColor{X});
    B.Positions = std::move(P);
    return B;
}

TGradientBlend GradientBlendOf(const String& Colors, const String& Opacities, const String& Positions,
                               Integer Opacity, TColor Fore, TColor Back)
{
    TRow C, O, P;
    SplitGradientList(Colors, C);
    SplitGradientList(Opacities, O);
    SplitGradientList(Positions, P);
    return GradientBlendOf(C, O, P, Opacity, Fore, Back);
}

void PaintGradient(TCustomBitmap32& Bitmap, const TRect& R, const TGradientBlend& Blend, bool Diagonal)
{
    FillLinearGradient(Bitmap, R, Blend.Colors, Blend.Positions,
                       Diagonal ? LinearGradientModeForwardDiagonal : LinearGradientModeHorizontal);
}

void PaintGradientTile(TCustomBitmap32& Bitmap, const TGradientBlend& Blend, bool Current)
{
    // The layers nest one pixel at a time: the black frame at the edge, the inner frame inside it,
    // then the gradient from 2 to 31, which is 29 x 29. The checkerboard comes first so that it
    // shows through where the blend is transparent.
    Bitmap.SetSize(33, 33);
    Bitmap.Clear(0xFFFFFFFF);
    DrawCheckerboard(&Bitmap, TRect{0, 0, 33, 33}, 4);
    Bitmap.FrameRectS(0, 0, 33, 33, 0xFF000000);
    Bitmap.FrameRectS(1, 1, 32, 32, Current ? 0xFF000000 : 0xFFFFFFFF);
    PaintGradient(Bitmap, TRect{2, 2, 31, 31}, Blend, true);
}

void PaintGradientPresetTile(TCustomBitmap32& Bitmap, const TRow& Preset, TColor Fore, TColor Back, bool Current)
{
    auto Cell = [&Preset](Integer C) { return C < Preset.ItemCount() ? Preset.GetItem(C)->Text() : String(); };
    PaintGradientTile(Bitmap,
                      GradientBlendOf(Cell(GradientPresetCell::Colors), Cell(GradientPresetCell::Opacities),
                                      Cell(GradientPresetCell::Positions), 255, Fore, Back),
                      Current);
}

void PaintHatchPicture(TCustomBitmap32& Bitmap, Integer Pattern, TColor Fore, TColor Back, Integer Size)
{
    Bitmap.SetSize(Size, Size);
    Bitmap.Clear(0xFFFFFFFF);
    {
        // The inner block ends the graphics object before FrameRectS writes to the same bitmap.
        TBitmapGraphics Scope(Bitmap);
        if (Scope) {
            TGPPtr<IGPBrush> Brush(new TGPHatchBrush(GdiHatchStyle(Pattern), WithOpacity(Fore, 255),
                                                     WithOpacity(Back, 255)));
            // TGPRect takes a width and a height, not a right and bottom edge: at Size 30 the
            // pattern covers 28 x 28 from (1, 1) and leaves one pixel all round for the frame.
            Scope.Graphics()->FillRectangleI(Brush, TGPRect{1, 1, Size - 2, Size - 2});
        }
    }
    Bitmap.FrameRectS(0, 0, Size, Size, 0xFF808080);
}

void PaintAngleDial(TCustomBitmap32& Bitmap, TColor Back, Single Angle)
{
    // The raster engine's own smooth lines: the platform's vector drawing
    // leaves hard edges on some systems.
    Bitmap.SetSize(36, 36);
    Bitmap.Clear(ColorToColor32(Back));
    const TColor32 Ink = 0xFF000000;
    Bitmap.SetPenColor(Ink);
    // Draws a circle as a polygon starting at angle 0. The last step, i equal to Steps, comes back
    // to the starting point and closes it; 72 steps make chords of 5 degrees.
    auto Circle = [&](Single Radius, Integer Steps) {
        Bitmap.MoveToF(18 + Radius, 18);
        for (Integer i = 1; i <= Steps; ++i) {
            const double A = 2 * 3.14159265358979 * i / Steps;
            Bitmap.LineToFS(static_cast<Single>(18 + Radius * std::cos(A)), static_cast<Single>(18 + Radius * std::sin(A)));
        }
    };
    Circle(15, 72);
    Circle(1, 8);
    TPoint Hand;
    CalcPointByAngle(TPoint{18, 18}, Hand, Angle, 15);
    Bitmap.LineFS(18, 18, static_cast<Single>(Hand.X), static_cast<Single>(Hand.Y), Ink, true);
}
