#include "document/win/ImageText_Win.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Component/Raster32/win/Ras32_GDI.h"
#include "document/win/ImageCallout_Win.h"
#include "document/win/ImageEffects_Win.h"
#include "document/win/TextFonts_Win.h"

namespace {
using TText = TTextDrawing::TText;

TGPPtr<IGPColorBlend> LetterBlend(const TImgText& Shape)
{
    const auto& Colors = Shape.TextGradientColors();
    const auto& Positions = Shape.TextGradientPositions();
    const size_t N = std::min(Colors.size(), Positions.size());
    if (N < 2) return nullptr;  // no usable stop: nothing to fill with
    std::vector<TGPColor> C(N);
    for (size_t i = 0; i < N; ++i) C[i] = GPColorFromColor32(Colors[i]);
    return TGPPtr<IGPColorBlend>(
        new TGPColorBlend(std::span<const TGPColor>(C), std::span<const Single>(Positions.data(), N)));
}

// The letters' fill by the plan's kind; G is the text path's integer bounds.
void FillLetters(const TImgText& Shape, IGPGraphics& G, const TGPPtr<IGPGraphicsPath>& Letters,
                 const TTextDrawing& D, const TGPPtr<IGPBrush>& TextBrush)
{
    if (D.LetterFill == TLetterFill::None) return;
    if (D.LetterFill == TLetterFill::Solid) {
        G.FillPath(TextBrush, Letters);
        return;
    }
    TGPRect B;
    Letters->GetPathWorldBoundsI(B);
    if (B.Width <= 0 || B.Height <= 0) return;  // no letters
    if (D.LetterFill == TLetterFill::Texture) {
        TGPPtr<IGPImage> Image = TextureImage(D.TextureIndex);
        if (!Image) return;
        TGPPtr<IGPTextureBrush> Brush(new TGPTextureBrush(Image, WrapModeTile));
        Brush->TranslateTextureTransform(static_cast<Single>(B.X), static_cast<Single>(B.Y));
        G.FillPath(Brush, Letters);
        return;
    }
    TGPPtr<IGPColorBlend> Blend = LetterBlend(Shape);
    if (!Blend) return;
    if (D.LetterFill == TLetterFill::Linear) {
        TGPPtr<IGPLinearGradientBrush> Brush(new TGPLinearGradientBrush(
            B, MakeGPColor(255, 255, 0, 0), MakeGPColor(255, 0, 0, 255),
            static_cast<Single>(Shape.TextGradientLinearAngle()), false));
        Brush->SetLineGammaCorrection(Shape.TextGradientGammaCorrected());
        Brush->SetLinePresetBlend(Blend);
        G.FillPath(Brush, Letters);
        return;
    }
    // Elliptic: an ellipse round the letters' centre wide enough to hold
    // their top-left corner.
    const TFloatPoint Centre{B.X + B.Width / 2.0f, B.Y + B.Height / 2.0f};
    const TGradientBox E = GrowEllipticGradientBox({Extended(B.X), Extended(B.Y), Extended(B.Width), Extended(B.Height)},
                                                   Centre, {{static_cast<Single>(B.X), static_cast<Single>(B.Y)}});
    TGPPtr<IGPGraphicsPath> Ellipse(new TGPGraphicsPath());
    Ellipse->AddPathEllipse(static_cast<Single>(E.X), static_cast<Single>(E.Y), static_cast<Single>(E.Width),
                            static_cast<Single>(E.Height));
    TGPPtr<IGPPathGradientBrush> Brush(new TGPPathGradientBrush(Ellipse));
    Brush->SetPathGradientGammaCorrection(Shape.TextGradientGammaCorrected());
    // The end stops as surround and centre colours as well, for a GDI+ that
    // ignores the interpolation colours of path gradients (Wine's).
    const TGPColor Outer = GPColorFromColor32(Shape.TextGradientColors().front());
    Integer Count = 1;
    Brush->SetPathGradientCenterColor(GPColorFromColor32(Shape.TextGradientColors().back()));
    Brush->SetPathGradientSurroundColorsWithCount(std::span<const TGPColor>(&Outer, 1), Count);
    Brush->SetPathGradientPresetBlend(Blend);
    G.FillPath(Brush, Letters);
}
// The string format of the plan. Without clipping: the layout box is grown
// to hold the text where the frame is too small for it, and letters that
// overhang their box (italic, outlined) show whole.
TGPPtr<IGPStringFormat> TextFormat(const TTextDrawing& D, Integer LineAlignment, TGPStringFormatFlags MoreFlags = 0)
{
    TGPPtr<IGPStringFormat> Format(new TGPStringFormat(0, 0));
    Format->SetStringFormatAlign(D.Alignment);
    Format->SetStringFormatLineAlign(LineAlignment);
    Format->SetStringFormatFlags(Gdiplus::StringFormatFlagsNoClip |
                                 (D.Vertical ? Gdiplus::StringFormatFlagsDirectionVertical : 0) | MoreFlags);
    return Format;
}
TGPPtr<IGPStringFormat> TextFormat(const TTextDrawing& D) { return TextFormat(D, D.LineAlignment); }

// Any graphics measures alike: one pixel of its own to lay the text out on
// (the target's turn would change the platform's rounding).
TCustomBitmap32& MeasuringBitmap()
{
    static TCustomBitmap32 Scratch;
    if (Scratch.Empty()) Scratch.SetSize(1, 1);
    return Scratch;
}

// Whether the platform's path strings hold every line of a text. Wine's hold
// the first line alone, whether a line break or the wrapping ends it.
bool PathStringsHoldEveryLine(const TGPPtr<IGPFontFamily>& Family)
{
    static std::optional<bool> Holds;
    if (Holds) return *Holds;
    constexpr Single Em = 100;
    TGPPtr<IGPGraphicsPath> Probe(new TGPGraphicsPath());
    TGPRectF Bounds{};
    const TGPPtr<IGPStringFormat> Format(new TGPStringFormat(0, 0));
    if (Probe->AddPathString(u"A\nA", Family, 0, Em, TGPRectF{0, 0, 1000, 1000}, Format) != Gdiplus::Ok ||
        Probe->GetPathWorldBounds(Bounds) != Gdiplus::Ok || Bounds.Height <= 0)
        return true;  // no letters to tell by: the text's own path string fares the same
    Holds = Bounds.Height > 1.5f * Em;
    return *Holds;
}

// A font's line step and lead, the same for every text in it: measured
// apart from any text's layout box, once (a document's texts mostly share a
// few fonts, and each measurement costs as much as laying a line out). They
// depend on the font (its name, em size and style) and the direction alone:
// the key holds all of them.
struct TLineMetricsKey {
    String FontName;
    Single EmSize;
    Integer FontStyle;
    bool Vertical;
    bool operator==(const TLineMetricsKey&) const = default;
};
struct TLineMetrics {
    Single Step = 0, Lead = 0;
};
struct TLineMetricsCache {
    std::mutex Lock;
    std::vector<std::pair<TLineMetricsKey, TLineMetrics>> Entries;  // the newest last
};
TLineMetricsCache& LineMetricsCache()
{
    static TLineMetricsCache Cache;
    return Cache;
}
bool KeptLineMetrics(const TLineMetricsKey& Key, TLineMetrics& Metrics)
{
    TLineMetricsCache& C = LineMetricsCache();
    std::lock_guard<std::mutex> Hold(C.Lock);
    for (const auto& [K, M] : C.Entries)
        if (K == Key) {
            Metrics = M;
            return true;
        }
    return false;
}
// Metrics that are no measurement (a step of zero or less) are never kept.
void KeepLineMetrics(const TLineMetricsKey& Key, const TLineMetrics& Metrics)
{
    if (!(Metrics.Step > 0)) return;
    constexpr size_t Kept = 32;
    TLineMetricsCache& C = LineMetricsCache();
    std::lock_guard<std::mutex> Hold(C.Lock);
    if (C.Entries.size() >= Kept) C.Entries.erase(C.Entries.begin());
    C.Entries.emplace_back(Key, Metrics);
}

// The font's line step and the room the string layout leaves before a line's
// first letter (and after its last: the near-aligned box of a lone letter
// starts there), measured in a box that sets no bound, with a format of the
// key's direction alone: what one text's box, alignment or turn would change
// is no part of them. False when either could not be measured: no step (zero
// or less), or a lead of 0 for want of its measure; neither is to be kept.
bool MeasureLineMetrics(const TGPPtr<IGPGraphics>& M, const TGPPtr<IGPFont>& Font, const TLineMetricsKey& Key,
                        TLineMetrics& Metrics)
{
    constexpr Single Unbounded = 1e7f;
    auto Format = [&] {
        TGPPtr<IGPStringFormat> F(new TGPStringFormat(0, 0));
        F->SetStringFormatAlign(Gdiplus::StringAlignmentNear);
        F->SetStringFormatLineAlign(Gdiplus::StringAlignmentNear);
        F->SetStringFormatFlags(Gdiplus::StringFormatFlagsNoClip |
                                (Key.Vertical ? Gdiplus::StringFormatFlagsDirectionVertical : 0));
        return F;
    };
    const TGPPtr<IGPStringFormat> Near = Format();
    auto Height = [&](const String& S) {
        TGPSizeF Size{};
        Integer Fitted = 0, Lines = 0;
        if (M->MeasureString(S, Font, TGPSizeF{Unbounded, Unbounded}, Near, Size, Fitted, Lines) != Gdiplus::Ok)
            return 0.0f;
        return Size.Height;
    };
    Metrics.Step = Height(u"A\nA") - Height(u"A");
    Metrics.Lead = 0;
    if (!(Metrics.Step > 0)) return false;
    const TGPPtr<IGPStringFormat> Ranged = Format();
    const auto Ranges = NewGPArray<TGPCharacterRange>(1);
    Ranges->SetItem(0, {0, 1});
    Ranged->SetStringFormatMeasurableCharacterRanges(Ranges);
    const auto Regions = M->MeasureCharacterRanges(u"A", Font, TGPRectF{0, 0, Unbounded, Unbounded}, Ranged);
    TGPRectF Box{};
    if (!Regions || Regions->GetCount() != 1 || Regions->GetItem(0)->GetRegionBounds(Box, M) != Gdiplus::Ok)
        return false;
    Metrics.Lead = std::clamp(Box.X, 0.0f, Key.EmSize);
    return true;
}

// The letters of Text as the string layout places them in a layout box at
// the picture's corner, one path string a line where the platform's path
// string keeps the first line alone: the lines broken where the layout
// breaks them, each aligned by the layout across the box, stacked a line's
// step apart and the block placed by the line alignment. (That platform
// lays vertical text out as horizontal, so the lines stack downwards.) Its
// path strings leave out the lead the string layout gives a line: a line
// placed by the near or far alignment moves in by it.
TGPPtr<IGPGraphicsPath> LetterShapes(const String& Text, const String& FontName, const TGPPtr<IGPFontFamily>& Family,
                                     const TTextDrawing& D)
{
    TGPPtr<IGPGraphicsPath> Letters(new TGPGraphicsPath());
    const TGPRectF Box{0, 0, D.LayoutWidth, D.LayoutHeight};
    auto Whole = [&] {
        Letters->AddPathString(Text, Family, D.FontStyle, D.EmSize, Box, TextFormat(D));
        return Letters;
    };
    if (PathStringsHoldEveryLine(Family)) return Whole();
    TBitmapGraphics Scope(MeasuringBitmap());
    TGPPtr<IGPFont> Font(new TGPFont(Family, D.EmSize, D.FontStyle, UnitPixel));
    if (!Scope || !Font->GetNativeHandle()) return Whole();
    IGPGraphics& M = *Scope.Graphics();
    const TGPPtr<IGPStringFormat> Near = TextFormat(D, Gdiplus::StringAlignmentNear);
    constexpr Single Unbounded = 1e7f;
    auto Height = [&](const String& S, Integer* LineCount = nullptr) {
        TGPSizeF Size{};
        Integer Fitted = 0, Lines = 0;
        M.MeasureString(S, Font, TGPSizeF{D.LayoutWidth, Unbounded}, Near, Size, Fitted, Lines);
        if (LineCount) *LineCount = Lines;
        return Size.Height;
    };
    // The lines' step and lead as the layout gives them: the font's, the
    // same for every text in it.
    const TLineMetricsKey MetricsKey{FontName, D.EmSize, D.FontStyle, D.Vertical};
    TLineMetrics Metrics;
    if (!KeptLineMetrics(MetricsKey, Metrics) && MeasureLineMetrics(Scope.Graphics(), Font, MetricsKey, Metrics))
        KeepLineMetrics(MetricsKey, Metrics);
    const Single Step = Metrics.Step, Lead = Metrics.Lead;
    if (!(Step > 0)) return Whole();
    // The block's height, and whether any paragraph wraps. Each paragraph
    // with letters takes a line at least: when the block has a line for each
    // of them, none wraps, and no line needs measuring for where it breaks.
    // (An empty paragraph's line is counted apart by some layouts: a text
    // with one is measured line by line.)
    Integer BlockLines = 0;
    const Single Block = Height(Text, &BlockLines);
    const Integer Paragraphs = 1 + static_cast<Integer>(std::count(Text.begin(), Text.end(), u'\n'));
    const bool NoEmptyParagraph = !Text.empty() && Text.front() != u'\n' && Text.back() != u'\n' &&
                                  Text.find(u"\n\n") == String::npos;
    const bool NoneWraps = NoEmptyParagraph && BlockLines == Paragraphs;
    Single Across = 0;
    if (D.Alignment == Gdiplus::StringAlignmentNear) Across = Lead;
    else if (D.Alignment == Gdiplus::StringAlignmentFar) Across = -Lead;
    Single Top = 0;
    if (D.LineAlignment == Gdiplus::StringAlignmentCenter) Top = (D.LayoutHeight - Block) / 2;
    else if (D.LineAlignment == Gdiplus::StringAlignmentFar) Top = D.LayoutHeight - Block;
    // A box one line high whose layout shows whole lines alone tells how much
    // of a paragraph its first line holds.
    const TGPPtr<IGPStringFormat> OneLine =
        TextFormat(D, Gdiplus::StringAlignmentNear, Gdiplus::StringFormatFlagsLineLimit);
    const TGPSizeF LineBox{D.LayoutWidth, Step * 1.5f};
    Integer Line = 0;
    size_t Start = 0;
    while (Start <= Text.size()) {
        size_t End = Text.find(u'\n', Start);
        if (End == String::npos) End = Text.size();
        for (size_t At = Start; At < End; ++Line) {
            String Rest = Text.substr(At, End - At);
            TGPSizeF Size{};
            Integer Fitted = static_cast<Integer>(Rest.size()), Lines = 0;
            if (!NoneWraps && (M.MeasureString(Rest, Font, LineBox, OneLine, Size, Fitted, Lines) != Gdiplus::Ok ||
                               Fitted <= 0 || static_cast<size_t>(Fitted) > Rest.size()))
                Fitted = static_cast<Integer>(Rest.size());
            At += static_cast<size_t>(Fitted);
            Rest.resize(static_cast<size_t>(Fitted));
            // The spaces a line wraps at take no room on either line.
            if (At < End) {
                while (!Rest.empty() && Rest.back() == u' ') Rest.pop_back();
                while (At < End && Text[At] == u' ') ++At;
            }
            if (!Rest.empty())
                Letters->AddPathString(Rest, Family, D.FontStyle, D.EmSize,
                                       TGPRectF{Across, Top + Step * static_cast<Single>(Line), D.LayoutWidth, Step},
                                       Near);
        }
        if (End == Start) ++Line;  // an empty line keeps its step
        Start = End + 1;
    }
    return Letters;
}

// The letters of the plan as shapes in the layout box's coordinates, laid
// out and flattened at the picture's corner (Wine's GDI+ overflows its stack
// flattening the curves of small letters far from it), from the object's
// cache while nothing they depend on changed. Null when there are none.
TGPPtr<IGPGraphicsPath> LetterOutline(const TImgText& Shape, const TTextDrawing& D)
{
    TImgText::TLetterOutline Key;
    Key.Text = Shape.Text();
    Key.FontName = Shape.FontName();
    Key.EmSize = D.EmSize;
    Key.Width = D.LayoutWidth;
    Key.Height = D.LayoutHeight;
    Key.FontStyle = D.FontStyle;
    Key.Alignment = D.Alignment;
    Key.LineAlignment = D.LineAlignment;
    Key.Vertical = D.Vertical;
    TImgText::TLetterOutline& Kept = Shape.LetterOutline();
    if (!(Kept.Valid && Kept.SameAs(Key))) {
        Kept = TImgText::TLetterOutline{};
        const TGPPtr<IGPFontFamily> Family = TextFontFamily(Shape.FontName());
        if (!Family) return nullptr;
        TGPPtr<IGPGraphicsPath> Letters = LetterShapes(TextForLayout(Shape.Text()), Shape.FontName(), Family, D);
        // Flattened curve by curve where the one call fails; where that
        // fails too, the curves are kept as they are (the path is then left
        // as it was): letters are never lost to the flattening.
        if (Letters->FlattenManyCurves() != Gdiplus::Ok) Letters->FlattenPath();
        const Integer Count = Letters->GetPointCount();
        const TGPPtr<IGPArray<TGPPointF>> Points = Count > 0 ? Letters->GetPathPoints() : nullptr;
        const TGPPtr<IGPArray<Byte>> Types = Count > 0 ? Letters->GetPathTypes() : nullptr;
        const bool Read = Points && Types && Points->GetCount() == Count && Types->GetCount() == Count;
        if (Read) {
            for (Integer i = 0; i < Count; ++i) {
                // A figure of one point draws nothing, and a path made of
                // points whose last figure is one is empty (the flattening
                // drops them; a path it left as it was may hold one).
                const bool Lone = (Types->GetItem(i) & Gdiplus::PathPointTypePathTypeMask) == 0 &&
                                  (i + 1 == Count || (Types->GetItem(i + 1) & Gdiplus::PathPointTypePathTypeMask) == 0);
                if (Lone) continue;
                const TGPPointF P = Points->GetItem(i);
                Key.Points.push_back({P.X, P.Y});
                Key.Types.push_back(Types->GetItem(i));
            }
        }
        // An outline that could not be read is not kept: the next drawing tries again.
        Key.Valid = Count == 0 || Read;
        Kept = std::move(Key);
    }
    if (Kept.Points.empty()) return nullptr;
    std::vector<TGPPointF> Points(Kept.Points.size());
    for (size_t i = 0; i < Points.size(); ++i) Points[i] = TGPPointF{Kept.Points[i].X, Kept.Points[i].Y};
    return TGPPtr<IGPGraphicsPath>(new TGPGraphicsPath(std::span<const TGPPointF>(Points),
                                                       std::span<const Byte>(Kept.Types)));
}
}  // namespace

void PaintText(TImgText& Shape, TCustomBitmap32& Target, const TTextDrawing& D)
{
    // The bitmap's own device context writes with the text's spacing (the
    // platform's canvas text of the view bitmap follows it).
    if (D.Text == TText::String)
        if (auto* Native = dynamic_cast<TBitmap32*>(&Target)) SetTextCharacterExtra(Native->Handle(), 5);
    TBitmapGraphics Scope(Target);
    if (!Scope) return;
    IGPGraphics& G = *Scope.Graphics();
    TurnGraphics(G, D.Frame.Angle, D.Frame.Center);
    if (D.Frame.Smooth) G.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const TShapeBounds& F = D.Frame.Bounds;
    const TGPRect FrameRect{F.X, F.Y, F.Width, F.Height};
    // Frame fill, edging and outline; the draw modes 1 to 3 paint the frame alone.
    if (Shape.ShapeType() == shCallout)
        PaintCalloutFrame(Shape, Shape.Callout(), D.Frame.Path, G, Target);
    else
        FillClosedShape(Shape, G, MakeGPPath(D.Frame.Path), FrameRect, Target);
    if (D.FrameOnly || D.Text == TText::None) return;

    if (D.Text == TText::CreatingFrame) {
        G.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        TGPPtr<IGPPen> Pen(new TGPPen(MakeGPColor(255, 255, 0, 0), 1));
        Pen->SetPenDashStyle(1);
        G.DrawRectangleI(Pen, FrameRect);
        return;
    }
    // The letters from their own plan, drawn through a window onto the
    // target whose corner moves with the object by whole pixels: the same
    // numbers wherever it stands, so the same letters.
    const TImgText::TPlacedLetters Placed = Shape.PlaceLetters();
    const TTextDrawing& L = Placed.Drawing;
    TPoint At{0, 0};
    if (Placed.Reach.Right > Placed.Reach.Left && Placed.Reach.Bottom > Placed.Reach.Top)
        At = TPoint{std::max(0, Placed.Corner.X + Placed.Reach.Left), std::max(0, Placed.Corner.Y + Placed.Reach.Top)};
    TBitmapGraphics Window(Target, At);
    if (!Window) return;  // the letters cannot reach the target
    IGPGraphics& W = *Window.Graphics();
    W.TranslateWorldTransform(static_cast<Single>(Placed.Corner.X - At.X), static_cast<Single>(Placed.Corner.Y - At.Y));
    TurnGraphics(W, L.Frame.Angle, L.Frame.Center);
    TGPPtr<IGPBrush> TextBrush(new TGPSolidBrush(GPColorFromColor32(L.TextColor)));
    if (L.Text == TText::Shapes) {
        W.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        TGPPtr<IGPGraphicsPath> Letters = LetterOutline(Shape, L);
        if (!Letters) return;
        Letters->TransformPath(TGPPtr<IGPMatrix>(new TGPMatrix(1, 0, 0, 1, L.LayoutX, L.LayoutY)));
        FillLetters(Shape, W, Letters, L, TextBrush);
        if (L.StrokeLetters)
            W.DrawPath(TGPPtr<IGPPen>(new TGPPen(GPColorFromColor32(L.StrokeColor), static_cast<Single>(L.StrokeWidth))),
                       Letters);
        return;
    }
    if (L.Text != TText::String) return;
    if (L.Frame.Smooth) W.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const TGPPtr<IGPFontFamily> Family = TextFontFamily(Shape.FontName());
    if (!Family) return;
    TGPPtr<IGPFont> Font(new TGPFont(Family, L.EmSize, L.FontStyle, UnitPixel));
    if (!Font->GetNativeHandle()) return;
    W.SetTextRenderingHint(L.TextRenderingHint);
    W.DrawString(TextForLayout(Shape.Text()), Font, TGPRectF{L.LayoutX, L.LayoutY, L.LayoutWidth, L.LayoutHeight},
                 TextFormat(L), TextBrush);
}

bool MeasureTextLayout(const TImgText& Shape, const TTextDrawing& D, Single& Width, Single& Height)
{
    if (Shape.Text().empty()) return false;
    TBitmapGraphics Scope(MeasuringBitmap());
    if (!Scope) return false;
    IGPGraphics& G = *Scope.Graphics();
    const TGPPtr<IGPFontFamily> Family = TextFontFamily(Shape.FontName());
    if (!Family) return false;
    TGPPtr<IGPFont> Font(new TGPFont(Family, D.EmSize, D.FontStyle, UnitPixel));
    if (!Font->GetNativeHandle()) return false;
    // The hint changes the letters' advances where the platform fits them to the grid.
    if (D.Text == TText::String) G.SetTextRenderingHint(D.TextRenderingHint);
    const String Text = TextForLayout(Shape.Text());
    constexpr Single Unbounded = 1e7f;
    const TGPPtr<IGPStringFormat> Format = TextFormat(D);
    const Single Span = D.Vertical ? D.LayoutHeight : D.LayoutWidth;
    auto Measure = [&](Single Along, TGPSizeF& Size, Integer& Fitted) {
        const TGPSizeF Box = D.Vertical ? TGPSizeF{Unbounded, Along} : TGPSizeF{Along, Unbounded};
        Integer Lines = 0;
        return G.MeasureString(Text, Font, Box, Format, Size, Fitted, Lines) == Gdiplus::Ok;
    };
    TGPSizeF Size{};
    Integer Fitted = 0;
    if (!Measure(Span, Size, Fitted)) return false;
    // A letter wider than the lines' span: one platform lets it out of the
    // box, another leaves it and what follows out. Either way the frame's
    // width says nothing of where to break the lines: they need the span of
    // the lines as typed.
    const Single Reached = D.Vertical ? Size.Height : Size.Width;
    if (Fitted < static_cast<Integer>(Text.size()) || Reached > Span + 0.5f)
        if (!Measure(Unbounded, Size, Fitted)) return false;
    Width = Size.Width;
    Height = Size.Height;
    return true;
}
