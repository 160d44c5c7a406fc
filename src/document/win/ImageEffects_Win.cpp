/*
 * Paints shape fills, outlines and frame strokes with GDI+ directly on a bitmap's pixels.
 * PaintClosedShape opens a TBitmapGraphics, applies the turn and smoothing, converts the recorded
 * path and passes it to FillClosedShape. That asks FillByKind for a gradient, hatch or texture,
 * uses the solid fill if it declines, then adds glow and outline. The gradient's colour and
 * position lists live in the shape and serve as a cache, refilled when the shape has changed or
 * the list of colours is empty.
 */
#include "document/win/ImageEffects_Win.h"

#include <algorithm>

#include "framework/runtime/win/Classes_Win.h"

TGPColor WithOpacity(TColor Color, Integer Opacity)
{
    // The colour's own alpha is masked off first, so the opacity alone decides: 300 is stored as
    // 255, -5 as 0, and black at 128 gives 0x80000000.
    return GPColorFromColor32((ColorToColor32(Color) & 0x00FFFFFF) |
                              (static_cast<TColor32>(std::clamp(Opacity, 0, 255)) << 24));
}

namespace {

std::vector<TGPPointF> GPPoints(const std::vector<TFloatPoint>& Points)
{
    std::vector<TGPPointF> Out(Points.size());
    for (size_t i = 0; i < Points.size(); ++i) Out[i] = TGPPointF{Points[i].X, Points[i].Y};
    return Out;
}

// Reads the stops stored in the shape, so RebuildGradient must have run before. The count is cut
// to the shorter list, which keeps both spans within their vectors.
TGPPtr<IGPColorBlend> CachedBlend(TImgShape& Shape)
{
    const auto& Colors = Shape.Gradient().GradientColors();
    const auto& Positions = Shape.Gradient().GradientPositions();
    const size_t N = std::min(Colors.size(), Positions.size());
    std::vector<TGPColor> C(N);
    for (size_t i = 0; i < N; ++i) C[i] = GPColorFromColor32(Colors[i]);
    return TGPPtr<IGPColorBlend>(new TGPColorBlend(std::span<const TGPColor>(C), std::span<const Single>(Positions.data(), N)));
}

// Splits the three text lists into rows and has the stops written into the gradient's own vectors,
// where later paints find them. The shape's opacity goes into the build, so the stops depend on it
// too.
void RebuildGradient(TImgShape& Shape)
{
    TRow ColorRow, OpacityRow, PositionRow;
    SplitGradientList(Shape.Gradient().GradientColor(), ColorRow);
    SplitGradientList(Shape.Gradient().GradientOpacity(), OpacityRow);
    SplitGradientList(Shape.Gradient().GradientPosition(), PositionRow);
    BuildGradientBlend(ColorRow, OpacityRow, PositionRow, Shape.Opacity(), Shape.Gradient().GradientColors(),
                       Shape.Gradient().GradientPositions(), 0, 0);
}

// The fill of the gradient, hatch and texture kinds; false when the kind
// falls back to the solid fill.
bool FillByKind(TImgShape& Shape, IGPGraphics& G, const TGPPtr<IGPGraphicsPath>& Path, const TGPRect& R)
{
    // Mode -1 switches the gradient kinds off, whatever fill mode is stored.
    if (Shape.Gradient().GradientMode() == -1) return false;
    const Integer Kind = Shape.Gradient().GradientFillMode();
    if (Kind == 4) {
        TGPPtr<IGPBrush> Brush(new TGPHatchBrush(GdiHatchStyle(Shape.Gradient().GradientHatchMode()),
                                                 WithOpacity(Shape.Gradient().GradientHatchForeColor(), 255),
                                                 WithOpacity(Shape.Gradient().GradientHatchBackColor(), 255)));
        G.FillPath(Brush, Path);
        return true;
    }
    if (Kind == 5) {
        // True here means "handled", not "painted": with no texture name, or a picture that cannot
        // be read, the shape stays unfilled instead of getting the solid colour.
        if (Shape.Gradient().GradientTextureFileName().empty()) return true;
        TGPPtr<IGPImage> Image = TextureImage(RegisterTexture(Shape.Gradient().GradientTextureFileName()));
        if (!Image) return true;
        TGPPtr<IGPTextureBrush> Brush(new TGPTextureBrush(Image, WrapModeTile));
        // Tiles would otherwise start at the graphics' origin; moving them to the shape's corner
        // makes the pattern travel with the shape.
        Brush->TranslateTextureTransform(static_cast<Single>(R.X), static_cast<Single>(R.Y));
        G.FillPath(Brush, Path);
        return true;
    }
    // Kind 3 also leaves here: it takes the solid fill, and FillClosedShape adds its edging glow.
    if (Kind < 0 || Kind > 2) return false;
    if (Shape.Changed2() || Shape.Gradient().GradientColors().empty()) RebuildGradient(Shape);
    if (Shape.Gradient().GradientColors().size() < 2) return true;  // no usable stop: nothing to fill with
    if (Kind == 0) {
        // The constructor needs two colours, but the preset blend set below replaces them, so red
        // and blue do not show.
        const TGPColor Red = MakeGPColor(255, 255, 0, 0), Blue = MakeGPColor(255, 0, 0, 255);
        TGPPtr<IGPLinearGradientBrush> Brush(
            new TGPLinearGradientBrush(R, Red, Blue, static_cast<Single>(Shape.Gradient().GradientLinearAngle()), false));
        Brush->SetLineGammaCorrection(Shape.Gradient().GradientGammaCorrected());
        Brush->SetLinePresetBlend(CachedBlend(Shape));
        G.FillPath(Brush, Path);
        return true;
    }
    // Kind 1 shades inward from the shape's own outline. Kind 2 shades from a larger ellipse, yet
    // the area filled is still Path.
    TGPPtr<IGPGraphicsPath> GradientPath = Path;
    if (Kind == 2) {
        // The smallest ellipse, in 10-pixel steps, whose inscribed rectangle
        // corner holds the shape's corner.
        const TGradientBox B = GrowEllipticGradientBox({Extended(R.X), Extended(R.Y), Extended(R.Width), Extended(R.Height)},
                                                       Shape.CenterPoint(), {{Single(R.X), Single(R.Y)}});
        GradientPath = TGPPtr<IGPGraphicsPath>(new TGPGraphicsPath());
        GradientPath->AddPathEllipse(static_cast<Single>(B.X), static_cast<Single>(B.Y),
                                     static_cast<Single>(B.Width), static_cast<Single>(B.Height));
    }
    FillPathGradient(Shape, G, GradientPath, Path);
    return true;
}

// Tests the drive letter's root, with the trailing backslash GetDriveTypeW expects: "Z:\a\b.png"
// is asked about as "Z:\".
bool IsRemoteDrive(const String& FileName)
{
    String Root;
    if (FileName.size() >= 2 && FileName[1] == u':')
        Root = FileName.substr(0, 2) + u"\\";
    else
        return false;  // relative paths are on the current drive, which the program chose
    return GetDriveTypeW(WStr(Root)) == DRIVE_REMOTE;
}
}  // namespace

void PaintClosedShape(TImgShape& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Args)
{
    TBitmapGraphics Scope(Target);
    if (!Scope) return;
    IGPGraphics& G = *Scope.Graphics();
    // The turn is set before anything is drawn, so the path and bounds can be passed in unturned
    // coordinates.
    TurnGraphics(G, Args.Angle, Args.Center);
    G.SetSmoothingMode(Args.Smooth ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
    FillClosedShape(Shape, G, MakeGPPath(Args.Path),
                    TGPRect{Args.Bounds.X, Args.Bounds.Y, Args.Bounds.Width, Args.Bounds.Height}, Target);
}

// ---------------------------------------------------------------------------

TBitmapGraphics::TBitmapGraphics(TCustomBitmap32& Bitmap) : TBitmapGraphics(Bitmap, TPoint{0, 0}) {}

TBitmapGraphics::TBitmapGraphics(TCustomBitmap32& Bitmap, TPoint Corner) : FBitmap(Bitmap)
{
    // Returning early leaves FGraphics null, which makes the scope test false; callers check that
    // before using Graphics().
    if (Bitmap.Empty() || Corner.X < 0 || Corner.Y < 0 || Corner.X >= Bitmap.Width() || Corner.Y >= Bitmap.Height())
        return;
    // In a bitmap 100 pixels wide, Corner (10, 5) starts at pixel 5 * 100 + 10 = 510. GDI+ keeps
    // this address, so the bitmap must not be resized while the scope lives.
    Byte* First = reinterpret_cast<Byte*>(Bitmap.Bits() + static_cast<size_t>(Corner.Y) * static_cast<size_t>(Bitmap.Width()) +
                                          static_cast<size_t>(Corner.X));
    // The stride stays that of the full width although the image is narrower, so each row steps
    // over the pixels left of Corner.
    FImage = TGPPtr<IGPImage>(new TGPBitmap(Bitmap.Width() - Corner.X, Bitmap.Height() - Corner.Y,
                                            Bitmap.Width() * 4, PixelFormat32bppARGB, First));
    if (!FImage->GetNativeHandle()) return;
    FGraphics = TGPGraphics::FromImage(FImage);
}

TBitmapGraphics::~TBitmapGraphics()
{
    // GDI+ writes through to the pixels; the graphics goes first.
    FGraphics.reset();
    FImage.reset();
    if (!FBitmap.Empty()) FBitmap.Changed();
}

void TurnGraphics(IGPGraphics& G, Single Angle, const TFloatPoint& Center)
{
    if (Angle == 0) return;
    // Prepended steps act on points in reverse: Center moves to the origin, the turn follows, then
    // the move back. GDI+ turns clockwise on the screen, so 30 degrees counter-clockwise is passed
    // as 330.
    G.TranslateWorldTransform(Center.X, Center.Y);
    G.RotateWorldTransform(360 - Angle);
    G.TranslateWorldTransform(-Center.X, -Center.Y);
}

TGPPtr<IGPImage> TextureImage(Integer Index)
{
    // A negative index is a valid way to say "no texture": StrokeFramePath then gets null and
    // strokes with the plain pen.
    if (Index < 0 || Index >= TextureTable().ItemCount()) return nullptr;
    auto* Bytes = TextureTable().GetItem(Index)->Data().As<TMemoryStream>();
    if (!Bytes) return nullptr;
    // The stream belongs to the cache and is shared by successive calls, so it may stand at the
    // end of an earlier read. It must also outlive the image, since GDI+ can go back to it after
    // loading.
    Bytes->SetPosition(0);
    // The adapter leaves the stream to the cache; GDI+ holds the adapter.
    TGPPtr<IGPImage> Image = TGPImage::FromStream(new TStreamAdapter(Bytes, soReference));
    if (!Image || !Image->GetNativeHandle()) return nullptr;
    return Image;
}

// Replays the recorded items in order. Items with too few points for their operation are skipped,
// and the alternate fill mode lets a figure inside another cut a hole.
TGPPtr<IGPGraphicsPath> MakeGPPath(const TShapePath& Path)
{
    TGPPtr<IGPGraphicsPath> P(new TGPGraphicsPath(FillModeAlternate));
    using TOp = TShapePath::TOp;
    for (const TShapePath::TItem& I : Path.Items()) {
        const auto Points = GPPoints(I.Points);
        const std::span<const TGPPointF> Span(Points);
        switch (I.Op) {
        case TOp::Rectangle: P->AddPathRectangle(TGPRectF{I.X, I.Y, I.Width, I.Height}); break;
        case TOp::Ellipse: P->AddPathEllipse(I.X, I.Y, I.Width, I.Height); break;
        case TOp::Arc: P->AddPathArc(I.X, I.Y, I.Width, I.Height, I.Start, I.Sweep); break;
        case TOp::Lines:
            if (!Points.empty()) P->AddPathLine2(Span);
            break;
        case TOp::Polygon:
            if (Points.size() >= 2) P->AddPathPolygon(Span);
            break;
        case TOp::Beziers:
            // A Bezier chain has 3n + 1 points: 4 and 7 pass, while 6 leaves a remainder of 2 and
            // is skipped.
            if (Points.size() >= 4 && (Points.size() - 1) % 3 == 0) P->AddPathBeziers(Span);
            break;
        case TOp::Curve:
            if (Points.size() >= 2) P->AddPathCurve2(Span, I.Tension);
            break;
        case TOp::ClosedCurve:
            if (Points.size() >= 3) P->AddPathClosedCurve2(Span, I.Tension);
            break;
        case TOp::StartFigure: P->StartPathFigure(); break;
        case TOp::CloseFigure: P->ClosePathFigure(); break;
        }
    }
    return P;
}

void FillClosedShape(TImgShape& Shape, IGPGraphics& G, const TGPPtr<IGPGraphicsPath>& Path, const TGPRect& R,
                     TCustomBitmap32& Target)
{
    const Integer Mode = Shape.DrawMode2();
    if (Mode != 0) {
        // These modes paint a hard-edged, fully opaque silhouette: smoothing is turned off even if
        // the caller set it, and the shape's opacity is not used.
        G.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        const TGPColor Outline = WithOpacity(Shape.Color(), 255);
        if (Mode == 3) {
            G.FillPath(TGPPtr<IGPBrush>(new TGPSolidBrush(Outline)), Path);
        } else {
            // A document's width beyond the bitmap's size changes nothing.
            const Single Width = Mode == 1 ? 1.0f : 2.0f * static_cast<Single>(std::clamp(Shape.Gradient().GradientEdgingWidth(), 1, 65536));
            // The pen is centred on the path, so mode 2 doubles the edging width: 5 gives a pen of
            // 10, reaching 5 pixels to either side.
            G.DrawPath(TGPPtr<IGPPen>(new TGPPen(Outline, Width)), Path);
        }
        return;
    }
    // IsFill governs the solid colour alone; a gradient, hatch or texture is painted without
    // asking it.
    if (!FillByKind(Shape, G, Path, R) && Shape.IsFill())
        G.FillPath(TGPPtr<IGPBrush>(new TGPSolidBrush(WithOpacity(Shape.FillColor(), Shape.Opacity()))), Path);
    if (!Shape.IsOutline()) return;
    if (Shape.Gradient().GradientMode() != -1 && Shape.Gradient().GradientFillMode() == 3 && !Shape.Adjusting() && Shape.Effects().GradientEdgingBmp()) {
        // DrawTo ignores the graphics' world transform, so the glow is placed by RotateRect
        // instead of R. With Left 100 and E 8 it starts at 92. It goes down before the outline,
        // which then lies on top.
        const TRect RR = Shape.RotateRect();
        const Integer E = Shape.Effects().GradientEdgingExtendLength();
        // The glow is blended into the pixels GDI+ draws on; GDI+ writes
        // through to them, so what it drew so far is already there.
        Shape.Effects().GradientEdgingBmp()->DrawTo(&Target, RR.Left - E, RR.Top - E);
    }
    G.DrawPath(OutlinePen(Shape), Path);
}

TGPPtr<IGPPen> OutlinePen(TImgShape& Shape)
{
    TGPPtr<IGPPen> Pen(new TGPPen(WithOpacity(Shape.Color(), Shape.Opacity()), static_cast<Single>(Shape.OutWidth())));
    Pen->SetPenDashStyle(Shape.PenStyle());
    return Pen;
}

void FillPathGradient(TImgShape& Shape, IGPGraphics& G, const TGPPtr<IGPGraphicsPath>& GradientPath,
                      const TGPPtr<IGPGraphicsPath>& Path)
{
    // Repeated from FillByKind because this function can also be called directly.
    if (Shape.Changed2() || Shape.Gradient().GradientColors().empty()) RebuildGradient(Shape);
    if (std::min(Shape.Gradient().GradientColors().size(), Shape.Gradient().GradientPositions().size()) < 2) return;
    TGPPtr<IGPPathGradientBrush> Brush(new TGPPathGradientBrush(GradientPath));
    Brush->SetPathGradientGammaCorrection(Shape.Gradient().GradientGammaCorrected());
    // The outer and inner stops as surround and centre colours first: a GDI+
    // that ignores the interpolation colours on path gradients (Wine's) then
    // still shades from the outline to the centre instead of leaving white.
    const TGPColor Outer = GPColorFromColor32(Shape.Gradient().GradientColors().front());
    Brush->SetPathGradientCenterColor(GPColorFromColor32(Shape.Gradient().GradientColors().back()));
    Integer Count = 1;
    Brush->SetPathGradientSurroundColorsWithCount(std::span<const TGPColor>(&Outer, 1), Count);
    Brush->SetPathGradientPresetBlend(CachedBlend(Shape));
    G.FillPath(Brush, Path);
}

void FillClosedShapePart(TImgShape& Shape, IGPGraphics& G, const TGPPtr<IGPGraphicsPath>& Path, const TGPRect& R,
                         TCustomBitmap32& Target, TFillPart Part)
{
    const bool IsFill = Shape.IsFill(), IsOutline = Shape.IsOutline();
    const Integer GradientMode = Shape.Gradient().GradientMode();
    // The switches are changed on the shape itself, so the scope exit puts them back even when
    // drawing throws.
    auto Restore = ScopeExit([&] {
        Shape.SetIsFill(IsFill);
        Shape.SetIsOutline(IsOutline);
        Shape.Gradient().SetGradientMode(GradientMode);
    });
    // With IsFill off, a kind that FillByKind declines paints nothing. For the outline alone, mode
    // -1 also suppresses the glow.
    Shape.SetIsFill(false);
    if (Part == TFillPart::KindOnly)
        Shape.SetIsOutline(false);
    else
        Shape.Gradient().SetGradientMode(-1);
    FillClosedShape(Shape, G, Path, R, Target);
}

void FillLinearGradient(TCustomBitmap32& Bitmap, const TRect& Rect, std::span<const TGPColor> Colors,
                        std::span<const Single> Positions, TGPLinearGradientMode Mode)
{
    if (Colors.size() < 2 || Colors.size() != Positions.size()) return;
    TBitmapGraphics Scope(Bitmap);
    if (!Scope) return;
    const TGPRect R{Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top};
    // GDI+ cannot build a linear brush on a rectangle without area.
    if (R.Width <= 0 || R.Height <= 0) return;
    TGPPtr<IGPLinearGradientBrush> Brush(
        new TGPLinearGradientBrush(R, MakeGPColor(255, 255, 0, 0), MakeGPColor(255, 0, 0, 255), Mode));
    Brush->SetLinePresetBlend(TGPPtr<IGPColorBlend>(new TGPColorBlend(Colors, Positions)));
    Scope.Graphics()->FillRectangleI(Brush, R);
}

void StrokeFramePath(TCustomBitmap32& Target, const TShapePath& Path, Single Width, TColor32 Color, Integer Texture)
{
    TBitmapGraphics Scope(Target);
    if (!Scope || Path.Empty()) return;
    IGPGraphics& G = *Scope.Graphics();
    G.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    TGPPtr<IGPGraphicsPath> P = MakeGPPath(Path);
    TGPPtr<IGPPen> Pen(new TGPPen(GPColorFromColor32(Color), Width));
    if (TGPPtr<IGPImage> Image = TextureImage(Texture)) {
        // Widening replaces the path with the contour of the stroke, so filling it lays the
        // texture where the pen would have drawn. Color is not used then; 0.25 is the flattening
        // tolerance.
        P->WidenPath(Pen, nullptr, 0.25f);
        G.FillPath(TGPPtr<IGPBrush>(new TGPTextureBrush(Image, WrapModeTile)), P);
        return;
    }
    G.DrawPath(Pen, P);
}

void InstallImageEffectsHooks()
{
    ImageEffectsHooks.IsRemoteDrive = &IsRemoteDrive;
}
