// ShapeRows: the cells of an object's row in the document's object table
// that every kind of drawn object shares (frame, style and effects), read
// into the object and written back from it. The kinds' own cells are read
// and written by the document with each kind's data.
#pragma once

#include "document/ImgShape.h"

// The shared columns of an object row (besides those of ObjCol).
namespace ShapeCol {
constexpr Integer Left = 10, Top = 11, Right = 12, Bottom = 13, Color = 14, FillColor = 15, Opacity = 16,
                  OutWidth = 18, Angle = 19, IsOutline = 20, IsFill = 21, PenStyle = 22, StyleId = 24, CenterX = 25,
                  CenterY = 26, ShadowMode = 27, ReflectMode = 28, GradientMode = 29;
// Columns 70 and beyond are kept only by rows longer than this.
constexpr Integer EffectsAfter = 70;
// Shadow and Reflect: where each group's own cells begin.
constexpr Integer Shadow = 70, ShadowAngle = 70, ShadowDistance = 71, ShadowZoom = 72, ShadowBlur = 73,
                  ShadowColor = 74, ShadowOpacity = 75, ShadowInner = 76, Reflect = 80, ReflectDistance = 81,
                  ReflectBlur = 83, ReflectOpacity = 85, ReflectHeight = 86, HatchMode = 87, HatchFore = 88,
                  HatchBack = 89, GradientColors = 90, GradientOpacities = 91, GradientPositions = 92,
                  GradientFill = 95, GradientAngle = 96, GradientTexture = 97, GradientEdging = 98,
                  GradientGamma = 99;
}  // namespace ShapeCol

namespace ShapeRows {
// Fill, shadow and reflection settings from an object-table row (the
// columns up to 29, and 70 to 99 when the row has more than 70 cells). A
// missing cell reads as empty; an edging width of 0 reads as 15. The object
// is marked changed.
void ReadEffectColumns(TImgShape& Shape, const TRow& Row);
// The style columns every kind shares, with the effect columns when the row
// keeps them.
void ReadSharedColumns(TImgShape& Shape, const TRow& Row);
// The frame, centre and style columns, and the effect columns when the row
// already keeps them.
void WriteSharedColumns(const TImgShape& Shape, TRow& Row);
}  // namespace ShapeRows
