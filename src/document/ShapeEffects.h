// ShapeEffects: the shadow and reflection settings of one drawn object
// (TShapeEffects), the effect bitmaps built from them and from its gradient's
// edging glow, and the narrow view of the object they need
// (TShapeEffectsHost). The object owns its
// effects and implements the host; callers reach them through
// TImgShape::Effects().
#pragma once

#include <memory>
#include <vector>

#include "Component/Raster32/Ras32.h"
#include "document/KeptPicture.h"
#include "document/ShapeGradient.h"

// What the effects see of their object.
class TShapeEffectsHost {
public:
    // The object's rectangle turned by its angle: the effects are built
    // around it.
    virtual TRect RotateRect() const = 0;
    // The object's own rectangle; the effect pictures are centred on it.
    virtual const TRect& SRect() const = 0;
    virtual Integer Opacity() const = 0;
    virtual Integer OutWidth() const = 0;
    virtual bool IsOutline() const = 0;
    // How far the object's drawing reaches beyond its frame where the effects
    // make room for it (a callout's pointer, the lines of a text its frame is
    // too small for; 0 for others).
    virtual Integer EffectReach() = 0;
    // Whether the object changed or turned since the effects were last built.
    virtual bool EffectsStale() const = 0;
    // The raster the object is drawn on (null for none).
    virtual TCustomBitmap32* Bitmap32() const = 0;
    // Draws the object moved by (DX, DY) into Target, moving it back after
    // (also when its Draw fails).
    virtual void DrawMoved(TCustomBitmap32& Target, Integer DX, Integer DY) = 0;
    // The object's draw mode (1 to 3: the pictures the edging glow is made
    // from; 0 its own picture).
    virtual void SetDrawMode2(Integer Value) = 0;
    // The pools the effect pictures are kept in (their document's).
    virtual TKeptPictures& KeptPictures() const = 0;

protected:
    ~TShapeEffectsHost() = default;
};

class TShapeEffects {
public:
    // Gradient: the object's, whose edging glow the effects build.
    TShapeEffects(TShapeEffectsHost& Host, const TShapeGradient& Gradient) : FHost(Host), FGradient(Gradient) {}
    TShapeEffects(const TShapeEffects&) = delete;
    TShapeEffects& operator=(const TShapeEffects&) = delete;

    // The shadow and the reflection in use: a preset number each, -1 for none.
    Integer ShadowMode() const { return FShadowMode; }
    void SetShadowMode(Integer Value) { FShadowMode = Value; }
    Integer ReflectMode() const { return FReflectMode; }
    void SetReflectMode(Integer Value) { FReflectMode = Value; }

    Integer ShadowAngle() const { return FShadowAngle; }
    void SetShadowAngle(Integer Value) { FShadowAngle = Value; }
    Integer ShadowDistance() const { return FShadowDistance; }
    void SetShadowDistance(Integer Value) { FShadowDistance = Value; }
    Integer ShadowZoomValue() const { return FShadowZoomValue; }
    void SetShadowZoomValue(Integer Value) { FShadowZoomValue = Value; }
    Integer ShadowBlurSize() const { return FShadowBlurSize; }
    void SetShadowBlurSize(Integer Value) { FShadowBlurSize = Value; }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { FShadowColor = Value; }
    Integer ShadowOpacity() const { return FShadowOpacity; }
    void SetShadowOpacity(Integer Value) { FShadowOpacity = Value; }
    bool ShadowInner() const { return FShadowInner; }
    void SetShadowInner(bool Value) { FShadowInner = Value; }
    Integer ReflectDistance() const { return FReflectDistance; }
    void SetReflectDistance(Integer Value) { FReflectDistance = Value; }
    Integer ReflectBlurSize() const { return FReflectBlurSize; }
    void SetReflectBlurSize(Integer Value) { FReflectBlurSize = Value; }
    Integer ReflectOpacity() const { return FReflectOpacity; }
    void SetReflectOpacity(Integer Value) { FReflectOpacity = Value; }
    Integer ReflectHeight() const { return FReflectHeight; }
    void SetReflectHeight(Integer Value) { FReflectHeight = Value; }
    Integer GradientEdgingExtendLength() const { return FGradientEdgingExtendLength; }
    void SetGradientEdgingExtendLength(Integer Value) { FGradientEdgingExtendLength = Value; }

    // The effect bitmaps as last built, and where they lie.
    TCustomBitmap32* GradientEdgingBmp() const { return FGradientEdgingBmp.get(); }
    // The shadow and reflections are kept while the budget of remade pictures
    // allows (null when dropped: made again when next drawn).
    TCustomBitmap32* ShadowBmp() const { return FShadowBmp.Get(); }
    TCustomBitmap32* ShadowReflectBmp() const { return FShadowReflectBmp.Get(); }
    TCustomBitmap32* ReflectBmp() const { return FReflectBmp.Get(); }
    Integer ShadowExtendLength() const { return FShadowExtendLength; }
    Integer ShadowOffsetAngleLeft() const { return FShadowOffsetAngleLeft; }
    Integer ShadowOffsetAngleTop() const { return FShadowOffsetAngleTop; }
    Integer ShadowOffsetZoomLeft() const { return FShadowOffsetZoomLeft; }
    Integer ShadowOffsetZoomTop() const { return FShadowOffsetZoomTop; }
    Integer ReflectExtendLength() const { return FReflectExtendLength; }

    // The effect routines composition runs before the object's Draw, in this
    // order: PrepareGradientEdging, PrepareShadow, DrawShadowReflection,
    // DrawReflection, DrawShadow. Bitmaps are rebuilt only while the object
    // is stale (see the host) or they are missing. A null ToBitmap draws into
    // the object's own bitmap.
    void PrepareGradientEdging();
    void PrepareShadow();
    void DrawShadow(TCustomBitmap32* ToBitmap);
    void DrawShadowReflection(TCustomBitmap32* ToBitmap);
    void DrawReflection(TCustomBitmap32* ToBitmap);
    // The effect bitmaps built (when changed) and drawn apart: composition
    // builds every object's first, so that it knows where they go before it
    // draws. PrepareEffects builds edging, shadow, the shadow's reflection and
    // the reflection; DrawEffectBitmaps draws the last three in the order
    // composition draws them, making those missing. MeasureEffects builds
    // the edging but only works out where the other three go (what AddBounds
    // reads), dropping those built for an older look: composition makes them
    // when it draws them, so that a document of many objects holds no more of
    // them than the budget.
    void PrepareEffects();
    void MeasureEffects();
    void DrawEffectBitmaps(TCustomBitmap32* ToBitmap);
    void PrepareReflection();
    void PrepareShadowReflection();
    // Bounds grown by where the effect bitmaps go as they were last measured.
    void AddBounds(TRect& Bounds) const;
    // The room the shadow and reflection bitmaps leave around the turned
    // rectangle: half the outline, the blur passes and 9 pixels (plus a
    // callout's pointer).
    Integer EffectExtendLength(Integer BlurSize);

private:
    // The turned rectangle grown by E on every side: the size of an effect's
    // scratch bitmap.
    TRect EffectRect(Integer E) const;
    // The most pixels an effect bitmap may have: four times the raster the
    // object is drawn on (at least a few megapixels), so that the effects'
    // work follows the document's size, not a few bytes of row.
    Int64 EffectPixelLimit() const;
    // Draws the object into Scratch (sized like EffectRect(E)) centred in it.
    void DrawCentred(TCustomBitmap32& Scratch, Integer E);
    // Where the shadow, the reflection and the shadow's reflection are drawn.
    TPoint ShadowOrigin() const;
    TPoint ReflectionOrigin() const;
    TPoint ShadowReflectionOrigin() const;
    void PlaceReflection(TCustomBitmap32* ToBitmap);
    void PlaceShadowReflection(TCustomBitmap32* ToBitmap);
    // Where the shadow and the reflection go and their sizes, as the object
    // is now; then their pictures made from that.
    void MeasureShadow();
    void MakeShadow();
    void MeasureReflection();
    void MakeReflection();
    void MakeShadowReflection();
    bool Stale(const std::unique_ptr<TCustomBitmap32>& Bmp) const { return FHost.EffectsStale() || !Bmp; }
    bool Stale(const TKeptPicture& Bmp) const { return FHost.EffectsStale() || !Bmp.Get(); }

    TShapeEffectsHost& FHost;
    const TShapeGradient& FGradient;
    Integer FShadowMode = -1, FReflectMode = -1;
    TKeptPicture FShadowBmp;
    // The measured sizes of the shadow (its reflection's too) and of the
    // reflection; empty until measured.
    TSize FShadowSize{}, FReflectSize{};
    Integer FShadowExtendLength = 0, FShadowOffsetAngleLeft = 0, FShadowOffsetAngleTop = 0;
    Integer FShadowOffsetZoomLeft = 0, FShadowOffsetZoomTop = 0;
    Integer FShadowAngle = 0, FShadowDistance = 0, FShadowZoomValue = 0, FShadowBlurSize = 0;
    TColor FShadowColor = 0;
    Integer FShadowOpacity = 0;
    bool FShadowInner = false;
    TKeptPicture FShadowReflectBmp, FReflectBmp;
    Integer FReflectExtendLength = 0;
    Integer FReflectDistance = 0, FReflectBlurSize = 0, FReflectOpacity = 0, FReflectHeight = 0;
    std::unique_ptr<TCustomBitmap32> FGradientEdgingBmp;
    Integer FGradientEdgingExtendLength = 0;
};

// The pixel steps of the effect bitmaps.

// The reflection's fade-out: over the top ReflectHeight percent of the rows
// the alpha falls linearly to nothing; rows below are cleared. 0 or less
// leaves the bitmap as it is.
void FadeReflection(TCustomBitmap32& Bitmap, Integer ReflectHeight);

// The side growth of a zoomed shadow: Round(Size * Zoom / 200), made even.
Integer ShadowZoomGrowth(Integer Size, Integer Zoom);

// The inner glow of the edging fill. Outline: the 1-pixel outline; Band: the
// outline band 2 x Width wide; Inside: the object's inside in the glow colour,
// whose alpha becomes 255 at the outline fading to 0 at Width pixels from it
// (0 outside the band). All three bitmaps have the same size.
void MakeEdgingGlow(const TCustomBitmap32& Outline, const TCustomBitmap32& Band, TCustomBitmap32& Inside,
                    Integer Width);
