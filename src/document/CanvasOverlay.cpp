// TCanvasOverlay: the control layer, painted in view pixels over the composed
// picture.
#include "document/CanvasOverlay.h"

#include "document/ImageControlLayer.h"
#include "document/DocumentBackend.h"
#include "document/GuidesAndRuler.h"
#include "document/ImageDrawView.h"
#include "document/ImageEffectBrush.h"
#include "document/ImagePaint.h"
#include "document/ObjectRows.h"

#include "Component/Raster32/Ras32_Types.h"
#include "framework/runtime/SysUtils.h"

namespace {
// The light yellow box under the canvas size label, and its height.
constexpr TColor CanvasSizeLabelColor = 0x80FFFF;
constexpr Integer CanvasSizeLabelHeight = 15;
constexpr Integer CanvasSizeLabelFontSize = 9;
// Guides are written straight into the buffer in this value (a mid blue).
constexpr TColor32 GuideColor = 0x004A84FF;

Integer RoundToInt(double Value) { return static_cast<Integer>(Round(Value)); }

// The sides of the canvas a handle drags (1 moves, 0 stays): 1 to 4 the
// corners from the top-left clockwise, 5 top, 6 bottom, 7 left, 8 right.
struct TMovedSides {
    Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TMovedSides CanvasHandleSides(Integer Handle)
{
    static const TMovedSides Sides[9] = {{},           {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1},
                                         {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}};
    return Handle >= 1 && Handle <= 8 ? Sides[Handle] : TMovedSides{};
}

// The view bitmap as the view shows it, in view pixels.
TRect ShownBitmapRect(const TCanvasOverlayDocument& D)
{
    const Integer W = static_cast<Integer>(Round(D.Bitmap()->Width() * D.Scale()));
    const Integer H = static_cast<Integer>(Round(D.Bitmap()->Height() * D.Scale()));
    return TRect{D.OffsetHorz(), D.OffsetVert(), W + D.OffsetHorz(), H + D.OffsetVert()};
}
}  // namespace

TPoint TCanvasOverlay::ImageToView(Integer X, Integer Y) const
{
    return TPoint{RoundToInt(static_cast<double>(FDoc.Owner()->OffsetHorz()) + X * static_cast<double>(FDoc.Scale())),
                  RoundToInt(static_cast<double>(FDoc.Owner()->OffsetVert()) + Y * static_cast<double>(FDoc.Scale()))};
}

void TCanvasOverlay::CalcCanvasCtrRects()
{
    const TRect R = ShownBitmapRect(FDoc);
    const Integer w = FDoc.HandlePictures().CtrBmpW->Width();
    auto Square = [w](Integer X, Integer Y) { return TRect{X, Y, X + w, Y + w}; };
    FCanvasCtrRect.fill(TRect{});
    FCanvasCtrRect[0] = Square(R.Left - w, R.Top - w);
    FCanvasCtrRect[1] = Square(R.Right, R.Top - w);
    FCanvasCtrRect[2] = Square(R.Right, R.Bottom);
    FCanvasCtrRect[3] = Square(R.Left - w, R.Bottom);
    // The middle handles only where the side is long enough to tell them
    // from the corners.
    if (R.Right - R.Left > 20) {
        const Integer x = R.Left + (R.Right - R.Left - w) / 2;
        FCanvasCtrRect[4] = Square(x, R.Top - w);
        FCanvasCtrRect[5] = Square(x, R.Bottom);
    }
    if (R.Bottom - R.Top > 20) {
        const Integer y = R.Top + (R.Bottom - R.Top - w) / 2;
        FCanvasCtrRect[6] = Square(R.Left - w, y);
        FCanvasCtrRect[7] = Square(R.Right, y);
    }
}

TSize TCanvasOverlay::CanvasDragSize() const
{
    const TCanvasDrag& D = FDoc.Pointer().CanvasDrag;
    const TMovedSides M = CanvasHandleSides(D.Handle);
    const Integer W = FDoc.Bitmap()->Width() + (M.Right - M.Left) * D.ImageDelta.X;
    const Integer H = FDoc.Bitmap()->Height() + (M.Bottom - M.Top) * D.ImageDelta.Y;
    return TSize{Max(W, 1), Max(H, 1)};
}

void TCanvasOverlay::PaintControlLayer(TObject*, TCustomBitmap32* Buffer)
{
    if (!Buffer || Buffer->Empty()) return;
    switch (FDoc.ControlMode()) {
    case cmObject: PaintObjectHandles(*Buffer); break;
    case cmProcess: PaintProcessOutline(*Buffer); break;
    case cmEffectDraw: PaintEffectDrawOutline(*Buffer); break;
    }
    PaintCanvasHandles(*Buffer);
    PaintCanvasDrag(*Buffer);
    PaintGuides(*Buffer);
    PaintGradientDrag(*Buffer);
    PaintRuler(*Buffer);
    Buffer->Changed();
}

void TCanvasOverlay::PaintObjectHandles(TCustomBitmap32& Buffer)
{
    // While an object is drawn its handles would only flicker; the frames
    // that are drawn to pick something (crop, selection, free shape) keep
    // the others' handles in sight.
    const TShapeType Drawn = FDoc.ShapeType();
    if (FDoc.ShapeCreating() && !IsFrameKind(Drawn) && Drawn != shFreeShape) return;
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
        TImgShape* S = ImageDrawRows::RowShape(FDoc.DT()->GetItem(i));
        if (!S || S->Hided()) continue;
        S->CalcControlPoints();
        S->DrawControlPoint(&Buffer);
    }
}

void TCanvasOverlay::PaintProcessOutline(TCustomBitmap32& Buffer)
{
    TInvertPen Pen(Buffer);
    const TPoint M = ImageToView(FDoc.Pointer().Moved.X, FDoc.Pointer().Moved.Y);
    const Integer w = Max(RoundToInt(FDoc.PaintTools().ProcessWidth() * static_cast<double>(FDoc.Scale())), 1);
    const bool Centred = FDoc.PaintTools().ProcessMode() == pbmBrush || FDoc.PaintTools().ProcessMode() == pbmStamp;
    if (FDoc.PaintTools().ProcessMode() == pbmStamp && FDoc.Pointer().Keys.Alt) {
        // Picking the clone source: a sight of 19 x 19 on the mouse point.
        const Integer L = M.X - 9, T = M.Y - 9;
        Pen.Ellipse(L, T, L + 19, T + 19);
        Pen.Line(L + 2, M.Y, L + 17, M.Y);
        Pen.Line(M.X, T + 2, M.X, T + 17);
        return;
    }
    // A 1-pixel tool is marked by a pixel at any zoom (its square would
    // hide the pixel it paints).
    if (w == 1 || FDoc.PaintTools().ProcessWidth() <= 1) {
        Pen.Pixel(M.X, M.Y);
        // Zoomed out, a lone pixel is lost on the picture: four marks 6
        // pixels away point at it.
        if (FDoc.Scale() < 3) {
            Pen.Pixel(M.X - 6, M.Y);
            Pen.Pixel(M.X + 6, M.Y);
            Pen.Pixel(M.X, M.Y - 6);
            Pen.Pixel(M.X, M.Y + 6);
        }
    } else if (Centred) {
        const Integer x = M.X - w / 2, y = M.Y - w / 2;
        Pen.Ellipse(x, y, x + w, y + w);
    } else {
        // The pencil's and the eraser's square hangs right and down from the mouse.
        Pen.Rectangle(M.X, M.Y, M.X + w, M.Y + w);
    }
    if (FDoc.PaintTools().ProcessMode() == pbmStamp && FDoc.PaintTools().ProcessStampStartX() != NoStartPoint) {
        // Where the stamp samples from: the dab whose top-left corner is the
        // mouse point less half the width copies, at its centre, the source
        // point moved as far as that corner is from the series' first dab.
        const TPaintTools& Tools = FDoc.PaintTools();
        const Integer Half = Tools.ProcessWidth() / 2;
        const TPoint Source = ImageToView(StampSourcePoint.X + (FDoc.Pointer().Moved.X - Half - Tools.ProcessStampStartX()),
                                          StampSourcePoint.Y + (FDoc.Pointer().Moved.Y - Half - Tools.ProcessStampStartY()));
        Pen.Cross(Source.X, Source.Y, 15);
    }
}

void TCanvasOverlay::PaintEffectDrawOutline(TCustomBitmap32& Buffer)
{
    const double S = FDoc.Scale();
    const TRect& E = FDoc.EffectBrush().EffectDrawRect();
    const TRect R{RoundToInt(E.Left * S) + FDoc.OffsetHorz(), RoundToInt(E.Top * S) + FDoc.OffsetVert(),
                  RoundToInt(E.Right * S) + FDoc.OffsetHorz(), RoundToInt(E.Bottom * S) + FDoc.OffsetVert()};
    switch (FDoc.EffectMode()) {
    case emBokeh: FrameRectAntialiased(Buffer, R, 0xFFFFFFFF, 2); break;
    case emHighlighter: FrameRectAntialiased(Buffer, R, ColorToColor32(FDoc.EffectBrush().EffectDrawColor()), 2); break;
    default: FrameRectAntialiased(Buffer, R, 0xFFFF0000, 1); break;
    }
}

void TCanvasOverlay::PaintCanvasHandles(TCustomBitmap32& Buffer)
{
    CalcCanvasCtrRects();
    for (const TRect& R : FCanvasCtrRect)
        if (R.Right > R.Left && R.Bottom > R.Top) Buffer.Draw(R.Left, R.Top, FDoc.HandlePictures().CtrBmpW.get());
}

void TCanvasOverlay::PaintCanvasDrag(TCustomBitmap32& Buffer)
{
    const TCanvasDrag& D = FDoc.Pointer().CanvasDrag;
    if (D.Handle <= 0 || D.Handle > 8 || !FDoc.Pointer().Keys.LeftDown) return;
    TRect R = ShownBitmapRect(FDoc);
    const TMovedSides M = CanvasHandleSides(D.Handle);
    R.Left += M.Left * D.ViewDelta.X;
    R.Top += M.Top * D.ViewDelta.Y;
    R.Right += M.Right * D.ViewDelta.X;
    R.Bottom += M.Bottom * D.ViewDelta.Y;
    EnforceMinSize(R, D.Handle, 1);
    TDocumentBackend* B = FDoc.Backend();
    if (B) B->FocusRect(Buffer, R);
    const TSize Size = CanvasDragSize();
    const String Text = IntToStr(Size.cx) + u" \u00D7 " + IntToStr(Size.cy);
    const Integer TextW = B ? B->MeasureText(Buffer, Text, CanvasSizeLabelFontSize) : 0;
    const TSize Control = FDoc.Owner()->ControlSize();
    const Integer x = (Control.cx - TextW) / 2, y = (Control.cy - CanvasSizeLabelHeight) / 2;
    Buffer.FillRectS(x - 3, y, x + TextW + 3, y + CanvasSizeLabelHeight, ColorToColor32(CanvasSizeLabelColor));
    if (B) B->WriteText(Buffer, x, y, Text, CanvasSizeLabelFontSize);
}

void TCanvasOverlay::PaintGuides(TCustomBitmap32& Buffer)
{
    const double S = FDoc.Scale();
    const TRow& Horz = *FDoc.Guides().HorzGuidesRow();
    const TRow& Vert = *FDoc.Guides().VertGuidesRow();
    for (Integer i = 0; i < Horz.ItemCount(); ++i) {
        const Integer y = RoundToInt(Horz.GetItem(i)->Value() * S + FDoc.Owner()->OffsetVert());
        if (y >= 0 && y < Buffer.Height()) Buffer.HorzLineS(0, y, Buffer.Width() - 1, GuideColor);
    }
    for (Integer i = 0; i < Vert.ItemCount(); ++i) {
        const Integer x = RoundToInt(Vert.GetItem(i)->Value() * S + FDoc.Owner()->OffsetHorz());
        if (x >= 0 && x < Buffer.Width()) Buffer.VertLineS(x, 0, Buffer.Height() - 1, GuideColor);
    }
}

void TCanvasOverlay::PaintGradientDrag(TCustomBitmap32& Buffer)
{
    const TPoint& G = FDoc.Pointer().GradientStart;
    if (G.X == NoStartPoint) return;
    TInvertPen Pen(Buffer);
    const TPoint Start = ImageToView(G.X, G.Y), End = ImageToView(FDoc.Pointer().Moved.X, FDoc.Pointer().Moved.Y);
    Pen.Cross(Start.X, Start.Y, 13);
    Pen.Line(Start.X, Start.Y, End.X, End.Y);
}

void TCanvasOverlay::PaintRuler(TCustomBitmap32& Buffer)
{
    if (!FDoc.Guides().RulerEnabled()) return;
    TInvertPen Pen(Buffer);
    TPoint P1 = ImageToView(FDoc.Guides().RulerP1().X, FDoc.Guides().RulerP1().Y),
           P2 = ImageToView(FDoc.Guides().RulerP2().X, FDoc.Guides().RulerP2().Y);
    if (FDoc.Scale() > 1) {
        // Zoomed in, the ends sit in the middle of their image pixels.
        const Integer Half = RoundToInt(FDoc.Scale() / 2.0);
        P1 = TPoint{P1.X + Half, P1.Y + Half};
        P2 = TPoint{P2.X + Half, P2.Y + Half};
    }
    Pen.Cross(P1.X, P1.Y, 11);
    if (P2 == P1) return;
    Pen.Cross(P2.X, P2.Y, 7);
    Pen.Line(P1.X, P1.Y, P2.X, P2.Y);
}
