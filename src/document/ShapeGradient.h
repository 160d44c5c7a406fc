// ShapeGradient: the gradient fill settings of one drawn object
// (TShapeGradient): the stops as the object row keeps them, the kind of fill
// and its angle, texture, hatch and edging glow, and the blend built from the
// stops. The object owns them; callers reach them through
// TImgShape::Gradient().
#pragma once

#include <vector>

#include "Component/Raster32/Ras32_Types.h"
#include "framework/runtime/System.h"

// The platform's colour value (0x00BBGGRR, or a negative system colour).
using TColor = Integer;

class TShapeGradient {
public:
    // The gradient in use: a preset number, -1 for none.
    Integer GradientMode() const { return FGradientMode; }
    void SetGradientMode(Integer Value) { FGradientMode = Value; }
    // The stops: colours, opacities and positions, "/"-separated.
    const String& GradientColor() const { return FGradientColor; }
    void SetGradientColor(const String& Value) { FGradientColor = Value; }
    const String& GradientOpacity() const { return FGradientOpacity; }
    void SetGradientOpacity(const String& Value) { FGradientOpacity = Value; }
    const String& GradientPosition() const { return FGradientPosition; }
    void SetGradientPosition(const String& Value) { FGradientPosition = Value; }
    Integer GradientFillMode() const { return FGradientFillMode; }
    void SetGradientFillMode(Integer Value) { FGradientFillMode = Value; }
    Integer GradientLinearAngle() const { return FGradientLinearAngle; }
    void SetGradientLinearAngle(Integer Value) { FGradientLinearAngle = Value; }
    const String& GradientTextureFileName() const { return FGradientTextureFileName; }
    void SetGradientTextureFileName(const String& Value) { FGradientTextureFileName = Value; }
    bool GradientGammaCorrected() const { return FGradientGammaCorrected; }
    void SetGradientGammaCorrected(bool Value) { FGradientGammaCorrected = Value; }
    Integer GradientEdgingWidth() const { return FGradientEdgingWidth; }
    void SetGradientEdgingWidth(Integer Value) { FGradientEdgingWidth = Value; }
    Integer GradientHatchMode() const { return FGradientHatchMode; }
    void SetGradientHatchMode(Integer Value) { FGradientHatchMode = Value; }
    TColor GradientHatchForeColor() const { return FGradientHatchForeColor; }
    void SetGradientHatchForeColor(TColor Value) { FGradientHatchForeColor = Value; }
    TColor GradientHatchBackColor() const { return FGradientHatchBackColor; }
    void SetGradientHatchBackColor(TColor Value) { FGradientHatchBackColor = Value; }
    // The cached gradient blend (ARGB colours and positions), rebuilt by the
    // fill while the object's Changed2 is set.
    std::vector<TColor32>& GradientColors() { return FGradientColors; }
    std::vector<Single>& GradientPositions() { return FGradientPositions; }

private:
    Integer FGradientMode = -1;
    String FGradientColor, FGradientOpacity, FGradientPosition;
    Integer FGradientFillMode = 0, FGradientLinearAngle = 0;
    String FGradientTextureFileName;
    bool FGradientGammaCorrected = false;
    Integer FGradientEdgingWidth = 15, FGradientHatchMode = 0;
    TColor FGradientHatchForeColor = 0, FGradientHatchBackColor = 0;
    std::vector<TColor32> FGradientColors;
    std::vector<Single> FGradientPositions;
};
