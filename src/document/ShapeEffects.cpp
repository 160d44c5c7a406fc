// The effect routines of a drawn object: building and drawing the edging
// glow, the shadow, the reflection and the shadow's reflection.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/ShapeEffects.h"
#include "filters/HyRas32Filters.h"
#include "filters/SharpenLib32.h"

namespace {
std::unique_ptr<TCustomBitmap32> NewEffectBitmap()
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetDrawMode(dmBlend);
    B->SetCombineMode(cmMerge);
    return B;
}

// Settings come from documents made elsewhere: a blur of a billion passes
// would hang the program and an effect bitmap the size of a billion pixels
// would exhaust memory. Beyond these bounds the effect is drawn with the
// bound (blur) or not at all (size).
// The smoothing of one effect bitmap is held to a number of pixel steps that
// follows the raster the object is drawn on: all passes for an effect as large
// as the raster, from MinSmoothWork up to MaxSmoothWork (under a second). A few
// bytes of row can ask for a large object with the widest blur on a tiny
// raster; a larger bitmap then gets fewer passes (on a raster of three
// megapixels an object of that size still gets all of them).
constexpr Integer MaxBlurPasses = 100;
constexpr Int64 MaxEffectSide = 32768, MaxEffectPixels = Int64(32) << 20, MaxSmoothWork = Int64(1) << 28,
                MinSmoothWork = Int64(1) << 22, MinEffectLimit = Int64(4) << 20;
Integer Passes(Integer BlurSize) { return std::clamp(BlurSize, 0, MaxBlurPasses); }
Integer Passes(Integer BlurSize, const TCustomBitmap32& Bitmap, const TCustomBitmap32* Raster)
{
    const Int64 Work = Raster ? std::clamp<Int64>(Int64(Raster->Width()) * Raster->Height() * MaxBlurPasses,
                                                  MinSmoothWork, MaxSmoothWork)
                              : MaxSmoothWork;
    const Int64 Pixels = std::max<Int64>(Int64(Bitmap.Width()) * Bitmap.Height(), 1);
    return static_cast<Integer>(std::min<Int64>(Passes(BlurSize), std::max<Int64>(Work / Pixels, 1)));
}
bool EffectSizeOk(Int64 W, Int64 H) { return W > 0 && H > 0 && W <= MaxEffectSide && H <= MaxEffectSide && W * H <= MaxEffectPixels; }

// Where an effect bitmap goes, summed without overflow: anything that far
// off draws nothing anyway.
Integer Place(Int64 V) { return static_cast<Integer>(std::clamp<Int64>(V, -(Int64(1) << 30), Int64(1) << 30)); }

Cardinal ScaledAlpha(Integer Alpha, Integer Opacity)
{
    const Extended A = Round(Alpha * (static_cast<Extended>(Opacity) / 255));
    return static_cast<Cardinal>(std::clamp<Extended>(A, 0, 255));
}
}  // namespace

Integer TShapeEffects::EffectExtendLength(Integer BlurSize)
{
    Int64 E = Int64(std::clamp(FHost.OutWidth(), 0, static_cast<Integer>(MaxEffectSide))) / 2 + Passes(BlurSize) + 9;
    E += FHost.EffectReach();
    return static_cast<Integer>(std::clamp<Int64>(E, 0, MaxEffectSide));
}

Int64 TShapeEffects::EffectPixelLimit() const
{
    const TCustomBitmap32* Raster = FHost.Bitmap32();
    return Raster ? std::max<Int64>(4 * Int64(Raster->Width()) * Raster->Height(), MinEffectLimit)
                   : MaxEffectPixels;
}

TRect TShapeEffects::EffectRect(Integer E) const
{
    const TRect R = FHost.RotateRect();
    const Int64 L = Int64(R.Left) - E, T = Int64(R.Top) - E;
    const Int64 W = Int64(R.Right) + E - L, H = Int64(R.Bottom) + E - T;
    // Too large (or turned inside out): an empty rectangle, so no effect. An
    // effect many times the raster it is drawn on shows little of itself: it
    // is held to four times the raster (at least MinEffectLimit), so that its
    // work follows the document's size, not a few bytes of row.
    if (!EffectSizeOk(W, H) || W * H > EffectPixelLimit()) return TRect{R.Left, R.Top, R.Left, R.Top};
    return TRect{static_cast<Integer>(L), static_cast<Integer>(T), static_cast<Integer>(L + W),
                 static_cast<Integer>(T + H)};
}

void TShapeEffects::DrawCentred(TCustomBitmap32& Scratch, Integer E)
{
    const TRect R = EffectRect(E);
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    if (W <= 0 || H <= 0 || Scratch.Width() != W || Scratch.Height() != H) return;
    const Extended cx = W / 2.0L, cy = H / 2.0L;
    const TRect& Frame = FHost.SRect();
    const Extended ox = Frame.Left + (Frame.Right - Frame.Left) / 2.0L;
    const Extended oy = Frame.Top + (Frame.Bottom - Frame.Top) / 2.0L;
    const Integer DX = static_cast<Integer>(Round(cx - ox)), DY = static_cast<Integer>(Round(cy - oy));
    FHost.DrawMoved(Scratch, DX, DY);
}

void TShapeEffects::PrepareGradientEdging()
{
    // Also built when missing (the settings changed without the flags).
    if (FGradient.GradientMode() == -1 || FGradient.GradientFillMode() != 3 || !FHost.IsOutline() || !Stale(FGradientEdgingBmp))
        return;
    if (!FGradientEdgingBmp) FGradientEdgingBmp = NewEffectBitmap();
    FGradientEdgingBmp->SetMasterAlpha(static_cast<Cardinal>(std::clamp(FHost.Opacity() / 2, 0, 255)));
    const Integer E = FHost.EffectReach() + 1;
    FGradientEdgingExtendLength = E;
    // Beyond the bitmap's own size a wider glow changes nothing.
    const TRect ER = EffectRect(E);
    const Integer Width = std::clamp(FGradient.GradientEdgingWidth(), 1,
                                     std::max(1, (ER.Right - ER.Left) + (ER.Bottom - ER.Top)));

    const TRect& R = ER;
    TCustomBitmap32 A, B;
    for (TCustomBitmap32* Bmp : {&A, &B, FGradientEdgingBmp.get()}) {
        Bmp->SetSize(R.Right - R.Left, R.Bottom - R.Top);
        Bmp->Clear(0);
    }
    // The three pictures are drawn with the draw mode put back whatever happens.
    auto Mode = ScopeExit([&] { FHost.SetDrawMode2(0); });
    FHost.SetDrawMode2(1);
    DrawCentred(A, E);
    FHost.SetDrawMode2(2);
    DrawCentred(B, E);
    FHost.SetDrawMode2(3);
    DrawCentred(*FGradientEdgingBmp, E);
    FHost.SetDrawMode2(0);
    MakeEdgingGlow(A, B, *FGradientEdgingBmp, Width);
}

void TShapeEffects::MeasureShadow()
{
    if (FShadowDistance != 0) {
        const Extended a = FShadowAngle * std::numbers::pi_v<Extended> / 180;
        const Extended D = std::clamp<Integer>(FShadowDistance, -static_cast<Integer>(MaxEffectSide),
                                               static_cast<Integer>(MaxEffectSide));
        FShadowOffsetAngleLeft = static_cast<Integer>(Round(std::cos(a) * D));
        FShadowOffsetAngleTop = static_cast<Integer>(Round(std::sin(a) * D));
    } else {
        FShadowOffsetAngleLeft = FShadowOffsetAngleTop = 0;
    }
    FShadowExtendLength = EffectExtendLength(FShadowBlurSize);
    const TRect R = EffectRect(FShadowExtendLength);
    const Integer SW = R.Right - R.Left, SH = R.Bottom - R.Top;
    FShadowOffsetZoomLeft = ShadowZoomGrowth(SW, FShadowZoomValue);
    FShadowOffsetZoomTop = ShadowZoomGrowth(SH, FShadowZoomValue);
    const Int64 W = std::max<Int64>(SW + Int64(2) * FShadowOffsetZoomLeft, 0);
    const Int64 H = std::max<Int64>(SH + Int64(2) * FShadowOffsetZoomTop, 0);
    // A zoomed shadow is held to the bound of any effect bitmap: grown from
    // an object within it, it could otherwise reach far beyond the raster.
    if (!EffectSizeOk(W, H) || W * H > EffectPixelLimit()) {
        // Zoomed beyond reason (or to nothing): no shadow.
        FShadowSize = TSize{0, 0};
        FShadowOffsetZoomLeft = FShadowOffsetZoomTop = 0;
    } else {
        FShadowSize = TSize{static_cast<Integer>(W), static_cast<Integer>(H)};
    }
    if (FShadowOffsetAngleLeft < 0) ++FShadowOffsetAngleLeft;
    if (FShadowOffsetAngleTop < 0) ++FShadowOffsetAngleTop;
}

void TShapeEffects::MakeShadow()
{
    TCustomBitmap32& B = FShadowBmp.Make();
    B.SetMasterAlpha(ScaledAlpha(FShadowOpacity, FHost.Opacity()));
    if (FShadowSize.cx <= 0 || FShadowSize.cy <= 0) {
        B.SetSize(0, 0);
    } else {
        const TColor32 Shadow = ColorToColor32(FShadowColor);
        TCustomBitmap32 S;
        const TRect R = EffectRect(FShadowExtendLength);
        S.SetSize(R.Right - R.Left, R.Bottom - R.Top);
        S.Clear(Shadow & 0x00FFFFFF);
        DrawCentred(S, FShadowExtendLength);
        FillColorKeepAlpha(&S, Shadow);
        if (FShadowZoomValue != 0) {
            ResizeBitmap(&S, &B, FShadowSize.cx, FShadowSize.cy);
        } else {
            B.SetSize(S.Width(), S.Height());
            S.SetDrawMode(dmOpaque);
            B.Draw(0, 0, &S);
        }
    }
    // ResizeBitmap keeps its source's draw mode, not ours.
    B.SetDrawMode(dmBlend);
    B.SetCombineMode(cmMerge);
    SmoothBitmap(&B, Passes(FShadowBlurSize, B, FHost.Bitmap32()));
    FShadowBmp.Keep(FHost.KeptPictures().Remade);
}

void TShapeEffects::PrepareShadow()
{
    if (FShadowMode == -1 || !Stale(FShadowBmp)) return;
    MeasureShadow();
    MakeShadow();
}

// Where each effect bitmap goes: the turned rectangle's corner moved by the
// effect's offsets, less its margin.
TPoint TShapeEffects::ShadowOrigin() const
{
    const TRect R = FHost.RotateRect();
    return TPoint{Place(Int64(R.Left) + FShadowOffsetAngleLeft - FShadowExtendLength - FShadowOffsetZoomLeft),
                  Place(Int64(R.Top) + FShadowOffsetAngleTop - FShadowExtendLength - FShadowOffsetZoomTop)};
}

TPoint TShapeEffects::ReflectionOrigin() const
{
    const TRect R = FHost.RotateRect();
    return TPoint{Place(Int64(R.Left) - FReflectExtendLength),
                  Place(Int64(R.Bottom) + FReflectDistance - FReflectExtendLength)};
}

TPoint TShapeEffects::ShadowReflectionOrigin() const
{
    const TRect R = FHost.RotateRect();
    return TPoint{
        Place(Int64(R.Left) + FShadowOffsetAngleLeft - FShadowExtendLength - FShadowOffsetZoomLeft),
        Place(Int64(R.Bottom) + FShadowOffsetAngleTop + FReflectDistance - FShadowExtendLength - FShadowOffsetZoomTop)};
}

void TShapeEffects::DrawShadow(TCustomBitmap32* ToBitmap)
{
    if (FShadowMode == -1 || !FShadowBmp.Get()) return;
    TCustomBitmap32* Target = ToBitmap ? ToBitmap : FHost.Bitmap32();
    if (!Target) return;
    const TPoint P = ShadowOrigin();
    FShadowBmp.Use();
    FShadowBmp.Get()->DrawTo(Target, P.X, P.Y);
}

void TShapeEffects::MeasureReflection()
{
    FReflectExtendLength = EffectExtendLength(FReflectBlurSize);
    const TRect R = EffectRect(FReflectExtendLength);
    FReflectSize = TSize{R.Right - R.Left, R.Bottom - R.Top};
}

void TShapeEffects::MakeReflection()
{
    TCustomBitmap32& B = FReflectBmp.Make();
    B.SetMasterAlpha(ScaledAlpha(FReflectOpacity, FHost.Opacity()));
    TCustomBitmap32 S;
    const TRect R = EffectRect(FReflectExtendLength);
    S.SetSize(R.Right - R.Left, R.Bottom - R.Top);
    S.Clear(0x00999999);
    DrawCentred(S, FReflectExtendLength);
    S.FlipVert();
    B.SetSize(S.Width(), S.Height());
    if (!S.Empty()) {
        S.SetDrawMode(dmOpaque);
        B.Draw(0, 0, &S);
    }
    SmoothBitmap(&B, Passes(FReflectBlurSize, B, FHost.Bitmap32()));
    FadeReflection(B, FReflectHeight);
    FReflectBmp.Keep(FHost.KeptPictures().Remade);
}

void TShapeEffects::PrepareReflection()
{
    if (FReflectMode == -1 || !Stale(FReflectBmp)) return;
    MeasureReflection();
    MakeReflection();
}

void TShapeEffects::DrawReflection(TCustomBitmap32* ToBitmap)
{
    if (FReflectMode == -1) return;
    PrepareReflection();
    PlaceReflection(ToBitmap);
}

void TShapeEffects::PlaceReflection(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Target = ToBitmap ? ToBitmap : FHost.Bitmap32();
    if (FReflectMode == -1 || !FReflectBmp.Get() || !Target) return;
    const TPoint P = ReflectionOrigin();
    FReflectBmp.Use();
    FReflectBmp.Get()->DrawTo(Target, P.X, P.Y);
}

void TShapeEffects::MakeShadowReflection()
{
    // Made from the shadow, which the budget may have dropped.
    if (!FShadowBmp.Get()) MakeShadow();
    TCustomBitmap32& B = FShadowReflectBmp.Make();
    TCustomBitmap32& Shadow = *FShadowBmp.Get();
    B.Assign(&Shadow);
    B.SetDrawMode(Shadow.DrawMode());
    B.SetCombineMode(Shadow.CombineMode());
    B.SetMasterAlpha(ScaledAlpha(FReflectOpacity, static_cast<Integer>(Shadow.MasterAlpha())));
    B.FlipVert();
    SmoothBitmap(&B, Passes(FReflectBlurSize, B, FHost.Bitmap32()));
    FadeReflection(B, FReflectHeight);
    FShadowReflectBmp.Keep(FHost.KeptPictures().Remade);
}

void TShapeEffects::PrepareShadowReflection()
{
    if (FShadowMode == -1 || FReflectMode == -1 || !FShadowBmp.Get() || !Stale(FShadowReflectBmp)) return;
    MakeShadowReflection();
}

void TShapeEffects::DrawShadowReflection(TCustomBitmap32* ToBitmap)
{
    if (FShadowMode == -1 || FReflectMode == -1 || !FShadowBmp.Get()) return;
    PrepareShadowReflection();
    PlaceShadowReflection(ToBitmap);
}

void TShapeEffects::PlaceShadowReflection(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Target = ToBitmap ? ToBitmap : FHost.Bitmap32();
    if (FShadowMode == -1 || FReflectMode == -1 || !FShadowReflectBmp.Get() || !Target) return;
    const TPoint P = ShadowReflectionOrigin();
    FShadowReflectBmp.Use();
    FShadowReflectBmp.Get()->DrawTo(Target, P.X, P.Y);
}

void TShapeEffects::PrepareEffects()
{
    PrepareGradientEdging();
    PrepareShadow();
    PrepareShadowReflection();
    PrepareReflection();
}

void TShapeEffects::MeasureEffects()
{
    PrepareGradientEdging();
    // Pictures of an older look go; missing ones are measured again (the
    // same sizes, the object unchanged) and made when drawn.
    if (FHost.EffectsStale()) {
        FShadowBmp.Reset();
        FShadowReflectBmp.Reset();
        FReflectBmp.Reset();
    }
    if (FShadowMode != -1 && !FShadowBmp.Get()) MeasureShadow();
    if (FReflectMode != -1 && !FReflectBmp.Get()) MeasureReflection();
}

void TShapeEffects::DrawEffectBitmaps(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Target = ToBitmap ? ToBitmap : FHost.Bitmap32();
    if (!Target) return;
    if (FShadowMode != -1 && FReflectMode != -1) {
        if (!FShadowReflectBmp.Get()) MakeShadowReflection();
        PlaceShadowReflection(Target);
    }
    if (FReflectMode != -1) {
        if (!FReflectBmp.Get()) MakeReflection();
        PlaceReflection(Target);
    }
    if (FShadowMode != -1) {
        if (!FShadowBmp.Get()) MakeShadow();
        DrawShadow(Target);
    }
}


void TShapeEffects::AddBounds(TRect& Bounds) const
{
    auto Add = [&](const TSize& B, const TPoint& P) {
        if (B.cx <= 0 || B.cy <= 0) return;
        const TRect R{P.X, P.Y, static_cast<Integer>(std::min<Int64>(Int64(P.X) + B.cx, Int64(1) << 30)),
                      static_cast<Integer>(std::min<Int64>(Int64(P.Y) + B.cy, Int64(1) << 30))};
        Bounds = TRect{std::min(Bounds.Left, R.Left), std::min(Bounds.Top, R.Top), std::max(Bounds.Right, R.Right),
                       std::max(Bounds.Bottom, R.Bottom)};
    };
    if (FShadowMode != -1) {
        Add(FShadowSize, ShadowOrigin());
        if (FReflectMode != -1) Add(FShadowSize, ShadowReflectionOrigin());
    }
    if (FReflectMode != -1) Add(FReflectSize, ReflectionOrigin());
}

// ---------------------------------------------------------------------------
// The pixel steps

void FadeReflection(TCustomBitmap32& Bitmap, Integer ReflectHeight)
{
    const Integer H = Bitmap.Height(), W = Bitmap.Width();
    // Beyond the bitmap's height the fade-out reaches no further.
    const Integer L = static_cast<Integer>(
        std::clamp<Extended>(Trunc(static_cast<Extended>(H) * ReflectHeight / 100), -1, static_cast<Extended>(H) + 1));
    if (L <= 0) return;
    const Extended k = 255.0L / L;
    for (Integer i = 0; i < H; ++i) {
        TColor32* Row = Bitmap.GetPixelPtr(0, i);
        const Integer Loss = static_cast<Integer>(Round(i * k));
        for (Integer x = 0; x < W; ++x) {
            Integer A = static_cast<Integer>(Row[x] >> 24);
            if (i > L)
                A = 0;
            else if (A != 0)
                A = std::max(0, A - Loss);
            Row[x] = (Row[x] & 0x00FFFFFF) | (static_cast<TColor32>(A) << 24);
        }
    }
}

Integer ShadowZoomGrowth(Integer Size, Integer Zoom)
{
    // Clamped before the conversion; sizes that large are refused later.
    Integer G = static_cast<Integer>(
        std::clamp<Extended>(Round(static_cast<Extended>(Size) * Zoom / 200), -Extended(1 << 30), Extended(1 << 30)));
    if (G % 2 == 1) --G;
    return G;
}

namespace {

// The squared distance of every pixel of a W x H grid to the nearest marked
// one (Far where nothing is marked), exactly: along each column first, then
// along each row through the lower envelope of the column distances'
// parabolas. Time in proportion to the pixels, whatever the distances.
std::vector<Int64> SquaredDistances(const std::vector<bool>& Marked, Integer W, Integer H, Int64 Far)
{
    const size_t N = static_cast<size_t>(W) * H;
    std::vector<Int64> Column(N, Far);
    for (Integer x = 0; x < W; ++x) {
        Int64 Last = -1;  // the row of the last marked pixel above
        for (Integer y = 0; y < H; ++y) {
            const size_t I = static_cast<size_t>(y) * W + x;
            if (Marked[I]) Last = y;
            if (Last >= 0) Column[I] = (y - Last) * (y - Last);
        }
        Last = -1;
        for (Integer y = H - 1; y >= 0; --y) {
            const size_t I = static_cast<size_t>(y) * W + x;
            if (Marked[I]) Last = y;
            if (Last >= 0) Column[I] = std::min(Column[I], (Last - y) * (Last - y));
        }
    }
    std::vector<Int64> Result(N, Far);
    std::vector<Integer> Site(static_cast<size_t>(W));  // columns of the envelope's parabolas
    std::vector<long double> From(static_cast<size_t>(W) + 1);  // where each starts to be the lowest
    for (Integer y = 0; y < H; ++y) {
        const Int64* G = Column.data() + static_cast<size_t>(y) * W;
        Integer K = -1;
        for (Integer q = 0; q < W; ++q) {
            if (G[q] >= Far) continue;
            long double S = 0;
            while (K >= 0) {
                const Integer p = Site[static_cast<size_t>(K)];
                // Where the parabolas of columns p and q meet.
                S = (static_cast<long double>(G[q]) + Int64(q) * q - G[p] - Int64(p) * p) / (2.0L * (q - p));
                if (S > From[static_cast<size_t>(K)]) break;
                --K;
            }
            ++K;
            Site[static_cast<size_t>(K)] = q;
            From[static_cast<size_t>(K)] = K == 0 ? -1e30L : S;
        }
        if (K < 0) continue;
        Integer J = 0;
        Int64* Out = Result.data() + static_cast<size_t>(y) * W;
        for (Integer x = 0; x < W; ++x) {
            while (J < K && From[static_cast<size_t>(J) + 1] < x) ++J;
            const Integer p = Site[static_cast<size_t>(J)];
            Out[x] = Int64(x - p) * (x - p) + G[p];
        }
    }
    return Result;
}

}  // namespace

void MakeEdgingGlow(const TCustomBitmap32& Outline, const TCustomBitmap32& Band, TCustomBitmap32& Inside,
                    Integer Width)
{
    const Integer W = Inside.Width(), H = Inside.Height();
    if (Width <= 0 || Outline.Width() != W || Outline.Height() != H || Band.Width() != W || Band.Height() != H)
        return;
    // The distance of each pixel to the nearest outline pixel, for all pixels
    // at once: looking around each pixel for the outline cost the pixels
    // times the outline's length within the glow's width.
    std::vector<bool> Marked(static_cast<size_t>(W) * H);
    for (Integer y = 0; y < H; ++y) {
        const TColor32* Row = Outline.GetPixelPtr(0, y);
        for (Integer x = 0; x < W; ++x) Marked[static_cast<size_t>(y) * W + x] = (Row[x] >> 24) != 0;
    }
    constexpr Int64 Far = Int64(1) << 62;
    const std::vector<Int64> D2 = SquaredDistances(Marked, W, H, Far);
    const Extended k = 255.0L / Width;
    for (Integer y = 0; y < H; ++y) {
        TColor32* Row = Inside.GetPixelPtr(0, y);
        const TColor32* BandRow = Band.GetPixelPtr(0, y);
        for (Integer x = 0; x < W; ++x) {
            Integer A = 0;
            const Int64 Q = D2[static_cast<size_t>(y) * W + x];
            if ((Row[x] >> 24) != 0 && (BandRow[x] >> 24) != 0 && Q < Far) {
                const Extended d = std::sqrt(static_cast<Extended>(Q));
                if (d <= Width) A = 255 - static_cast<Integer>(Round(d * k));
            }
            Row[x] = (Row[x] & 0x00FFFFFF) | (static_cast<TColor32>(std::clamp(A, 0, 255)) << 24);
        }
    }
}
