// ImageText: the text object (TImgText), a text laid out by the platform's
// text layout inside a frame: one of six plain frames for shText, one of the
// callout frames for shCallout. Portable: the frame paths, the layout
// rectangle, the drawing plan (smoothing, text rendering hint, brushes,
// letter fills) and the row columns; the painting through GDI+ is installed
// by win/ImageText_Win.
//
// Callouts share the class and differ in a few places only, each one call
// into their geometry (ImageCallout: frame path, layout rectangle, point
// handles, stored point text, hit test of the pointer).
#pragma once

#include <array>
#include <bitset>
#include <variant>

#include "document/ImageCallout.h"
#include "document/ImgShape.h"
#include "document/ImageEffects.h"

class TImgText;
class TPictureArea;

// How the letters are filled when they are drawn as shapes.
enum class TLetterFill { None, Solid, Linear, Elliptic, Texture };

// What the painter draws, worked out from the object's fields by
// TImgText::BuildDrawing.
struct TTextDrawing {
    // The frame path (empty for an unknown style), with F as its bounds,
    // the object's turn and its smoothing.
    TClosedShapeDraw Frame;
    // Draw modes 1 to 3 paint the frame alone in the outline colour.
    bool FrameOnly = false;

    enum class TText { None, Shapes, CreatingFrame, String };
    TText Text = TText::None;
    // Layout rectangle (X, Y, W, H) and the string format.
    Single LayoutX = 0, LayoutY = 0, LayoutWidth = 0, LayoutHeight = 0;
    Integer FontStyle = 0;  // 1 bold, 2 italic, 4 underline
    // The font's em size in pixels, within 0 .. MaxTextDrawSize.
    Single EmSize = 0;
    Integer Alignment = 0, LineAlignment = 0;
    bool Vertical = false;
    // The text brush (ARGB): opaque in a frame, else at the object's opacity.
    TColor32 TextColor = 0;

    // Letters as shapes: their fill and outline.
    TLetterFill LetterFill = TLetterFill::None;
    Integer TextureIndex = -1;  // the texture cache's row
    bool StrokeLetters = false;
    Integer StrokeWidth = 1;  // at most MaxTextDrawSize
    TColor32 StrokeColor = 0;

    // The plain string: 4 anti-aliased, 3 anti-aliased and grid-fitted.
    Integer TextRenderingHint = 4;
};

// The largest font size and letter outline width drawn. A damaged row may
// hold any number; the platform's text layout overflows its stack on
// letters millions of pixels high, and no picture shows more than this.
constexpr Integer MaxTextDrawSize = 65536;

// The text as the platform's layout is given it: each line break a text may
// hold (the text box's "\r\n", a lone "\r" or "\n" of a stored document) as
// one "\n", and an empty line before a break as a space (one platform's
// layout drops a line with nothing on it, and the lines after it move up).
// The layout draws a carriage return as a letter of its own (a box); the
// stored text keeps the breaks as they were typed or read.
String TextForLayout(const String& Text);

// The object-table columns of a text or callout row (the shared ones are the
// document's).
namespace TextCol {
constexpr Integer FontName = 40, FontSize = 41, FontColor = 42, FontBold = 43, FontItalic = 44, FontUnderline = 45,
                  Alignment = 46, Layout = 47, DirectionVertical = 48, FontStroke = 49, FontStrokeColor = 50,
                  PointsZone = 51, Points = 53, Text = 54, FontStrokeEmpty = 55, FontStrokeWidth = 56,
                  GradientMode = 59, GradientColor = 60, GradientOpacity = 61, GradientPosition = 62,
                  GradientFillMode = 63, GradientLinearAngle = 64, GradientEdgingWidth = 65,
                  GradientGammaCorrected = 66, GradientTextureFileName = 67;
}

class TImgText : public TImgShape {
public:
    TImgText(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap);
    ~TImgText() override;
    String ClassName() const override { return u"TImgText"; }

#include "document/ImgShapeOverrides.inc"
    void InitPoints(bool IsDrawStyle) override;
    void CalcPoints(bool IsForceCalc) override;
    void CalcControlPoints() override;

    // The stored point text of the row ("x1.x2.y1.y2"); a plain text frame
    // has no points and stores "".
    String GetPoints() const override;
    void SetPoints(const String& S) override;
    // Documents of early versions kept a callout's points relative to the
    // frame's top-left corner: moves them to where they belong.
    void UpgradePoints() override;
    // How far a balloon's tip or a thought bubble's trail reaches out.
    Integer GetMaxLengthOfOutPoint() override;
    // The pointer's reach, and that of the lines a frame too small for its
    // text lets out of it (FitLayoutToText).
    Integer EffectReach() override;

    // The drawing plan of the object as it is now. Rebuilds the cached letter
    // blend while Changed2 is set, and takes a stroke width of 0 as 1 (the
    // object keeps the 1).
    TTextDrawing BuildDrawing();
    // The letters' plan: the drawing plan built with the frame's top-left
    // corner at the picture's origin, Corner the picture's point that corner
    // stands at, and Reach the pixels the letters may touch about it (empty:
    // anywhere). The platform lays a turned string out from the numbers it is
    // given, rounding them in single precision and cutting its layout box to
    // whole pixels: from the same numbers, the same letters wherever the
    // object stands.
    struct TPlacedLetters {
        TTextDrawing Drawing;
        TPoint Corner;
        TRect Reach;
    };
    TPlacedLetters PlaceLetters();
    // A frame too small for its text does not cut it: the layout box of D
    // grows to the size the platform's layout gives the text, its lines
    // wrapped to the frame's width, on the side the alignments leave free
    // (a middle line alignment about the frame's centre). The frame stays
    // as dragged or stored.
    void FitLayoutToText(TTextDrawing& D) const;
    // A turned plain string's layout box grown by what the platform's
    // turned layout loses to rounding (TurnedLayoutMargin), on the sides
    // the alignments leave free.
    static void AllowForTurnedLayout(TTextDrawing& D);
    // The length the platform's turned layout may cut from a span Span long
    // whose points lie within Reach of the origin of the numbers it is given
    // (the frame's corner: the same wherever the text stands).
    static Single TurnedLayoutMargin(Single Span, Single Reach);
    // The frame path of the style into Path (nothing for an unknown style).
    void BuildFramePath(TShapePath& Path) const;
    // The plain frames of shText: X, Y, W, H the frame rectangle.
    static void PlainFramePath(Integer Style, Integer X, Integer Y, Integer W, Integer H, TShapePath& Path);
    // The text layout rectangle (X, Y, W, H).
    void GetLayoutRect(Single& X, Single& Y, Single& W, Single& H) const;
    // The platform's text rendering hint for a font size: plain anti-aliased
    // (4) for the Chinese interface (language index 0) and below 18 pixels,
    // else grid-fitted anti-aliased (3). LanguageIndex -1: no document, the
    // size rule alone.
    static Integer TextRenderingHintFor(Integer LanguageIndex, Integer FontSize);

    // The font, text-gradient and stroke columns of a row (40 to 50, 55, 56,
    // 59 to 67; the texture name unescaped), and back.
    void ReadTextColumns(const TRow& Row);
    void WriteTextColumns(TRow& Row) const;

    const String& FontName() const { return FFontName; }
    void SetFontName(const String& Value) { FFontName = Value; }
    Integer FontSize() const { return FFontSize; }
    void SetFontSize(Integer Value) { FFontSize = Value; }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value) { FFontColor = Value; }
    bool FontBold() const { return FFontBold; }
    void SetFontBold(bool Value) { FFontBold = Value; }
    bool FontItalic() const { return FFontItalic; }
    void SetFontItalic(bool Value) { FFontItalic = Value; }
    bool FontUnderline() const { return FFontUnderline; }
    void SetFontUnderline(bool Value) { FFontUnderline = Value; }
    bool FontStroke() const { return FFontStroke; }
    void SetFontStroke(bool Value) { FFontStroke = Value; }
    bool FontStrokeEmpty() const { return FFontStrokeEmpty; }
    void SetFontStrokeEmpty(bool Value) { FFontStrokeEmpty = Value; }
    Integer FontStrokeWidth() const { return FFontStrokeWidth; }
    void SetFontStrokeWidth(Integer Value) { FFontStrokeWidth = Value; }
    TColor FontStrokeColor() const { return FFontStrokeColor; }
    void SetFontStrokeColor(TColor Value) { FFontStrokeColor = Value; }
    bool DirectionVertical() const { return FDirectionVertical; }
    void SetDirectionVertical(bool Value) { FDirectionVertical = Value; }
    Integer Alignment() const { return FAlignment; }
    void SetAlignment(Integer Value) { FAlignment = Value; }
    Integer Layout() const { return FLayout; }
    void SetLayout(Integer Value) { FLayout = Value; }
    const String& Text() const { return FText; }
    void SetText(const String& Value) { FText = Value; }
    Integer TextGradientMode() const { return FTextGradientMode; }
    void SetTextGradientMode(Integer Value) { FTextGradientMode = Value; }
    const String& TextGradientColor() const { return FTextGradientColor; }
    void SetTextGradientColor(const String& Value) { FTextGradientColor = Value; }
    const String& TextGradientOpacity() const { return FTextGradientOpacity; }
    void SetTextGradientOpacity(const String& Value) { FTextGradientOpacity = Value; }
    const String& TextGradientPosition() const { return FTextGradientPosition; }
    void SetTextGradientPosition(const String& Value) { FTextGradientPosition = Value; }
    Integer TextGradientFillMode() const { return FTextGradientFillMode; }
    void SetTextGradientFillMode(Integer Value) { FTextGradientFillMode = Value; }
    Integer TextGradientLinearAngle() const { return FTextGradientLinearAngle; }
    void SetTextGradientLinearAngle(Integer Value) { FTextGradientLinearAngle = Value; }
    Integer TextGradientEdgingWidth() const { return FTextGradientEdgingWidth; }
    void SetTextGradientEdgingWidth(Integer Value) { FTextGradientEdgingWidth = Value; }
    const String& TextGradientTextureFileName() const { return FTextGradientTextureFileName; }
    void SetTextGradientTextureFileName(const String& Value) { FTextGradientTextureFileName = Value; }
    bool TextGradientGammaCorrected() const { return FTextGradientGammaCorrected; }
    void SetTextGradientGammaCorrected(bool Value) { FTextGradientGammaCorrected = Value; }
    Integer PointsZone() const { return FCallout.FPointsZone; }
    void SetPointsZone(Integer Value) { FCallout.FPointsZone = Value; }
    Integer PointsCount() const { return FCallout.FPointsCount; }
    // A callout's points (none for shText).
    const TCalloutPoints& Callout() const { return FCallout; }
    // The cached blend of the letters (ARGB colours and positions).
    const std::vector<TColor32>& TextGradientColors() const { return FTextGradientColors; }
    const std::vector<Single>& TextGradientPositions() const { return FTextGradientPositions; }

    // The letters of a text drawn as shapes, laid out and flattened with the
    // layout box's top-left corner at the origin, and what they depend on.
    // The painter keeps them here: a redraw moves them into place instead of
    // laying the text out and flattening its curves again.
    struct TLetterOutline {
        String Text, FontName;
        Single EmSize = 0, Width = 0, Height = 0;
        Integer FontStyle = 0, Alignment = 0, LineAlignment = 0;
        bool Vertical = false;
        bool Valid = false;
        std::vector<TFloatPoint> Points;
        std::vector<Byte> Types;
        bool SameAs(const TLetterOutline& K) const
        {
            return Text == K.Text && FontName == K.FontName && EmSize == K.EmSize && Width == K.Width &&
                   Height == K.Height && FontStyle == K.FontStyle && Alignment == K.Alignment &&
                   LineAlignment == K.LineAlignment && Vertical == K.Vertical;
        }
    };
    TLetterOutline& LetterOutline() const { return FLetterOutline; }

protected:
    // One object-table column of the text and its field.
    struct TTextColumn {
        Integer Column;
        std::variant<String TImgText::*, Integer TImgText::*, bool TImgText::*> Field;
        bool Escaped = false;
    };
    static const std::vector<TTextColumn>& TextColumns();

    String FFontName;
    Integer FFontSize = 0;
    TColor FFontColor = 0;
    bool FFontBold = false, FFontItalic = false, FFontUnderline = false;
    bool FFontStroke = false;
    bool FFontStrokeEmpty = false;
    Integer FFontStrokeWidth = 0;
    TColor FFontStrokeColor = 0;
    Integer FAlignment = 0;
    Integer FLayout = 0;
    bool FDirectionVertical = false;
    String FText;
    Integer FTextGradientMode = -1;
    String FTextGradientColor, FTextGradientOpacity, FTextGradientPosition;
    Integer FTextGradientFillMode = 0;
    Integer FTextGradientLinearAngle = 0;
    Integer FTextGradientEdgingWidth = 0;
    String FTextGradientTextureFileName;
    bool FTextGradientGammaCorrected = false;

    // ---- Callout points (none for shText) ----
    // The points of the callout frame as rates of the frame, in image and
    // view coordinates, their handles and the balloons' pointer zone. Its
    // FPointsA, FCtrPoints and FCtrRect are the point handles' own, apart
    // from the base's nine handles.
    TCalloutPoints FCallout;
    // Styles whose points are never stored.
    std::bitset<32> FNotSavePointsStyleIds;

    // The layout box FitLayoutToText last worked out, and what it depends
    // on: Box is X and Y from the frame's box and the grown width and height.
    struct TTextFit {
        const TDocumentBackend* Backend = nullptr;
        String Text, FontName;
        Single EmSize = 0;
        Integer FontStyle = 0, Alignment = 0, LineAlignment = 0;
        bool Vertical = false;
        TTextDrawing::TText Kind = TTextDrawing::TText::None;
        Integer Hint = 0;
        Single Width = 0, Height = 0;
        bool Valid = false;
        std::array<Single, 4> Box{};
        bool SameAs(const TTextFit& K) const
        {
            return Backend == K.Backend && Text == K.Text && FontName == K.FontName && EmSize == K.EmSize &&
                   FontStyle == K.FontStyle && Alignment == K.Alignment && LineAlignment == K.LineAlignment &&
                   Vertical == K.Vertical && Kind == K.Kind && Hint == K.Hint && Width == K.Width &&
                   Height == K.Height;
        }
    };
    mutable TTextFit FFit;
    mutable TLetterOutline FLetterOutline;

    // The letters of D turned as D turns them, with their overrun (the
    // platform lays lines out until one passes the box's far edge, and a
    // letter may overhang its box) and their outline's pen; false, adding
    // nothing, when the layout box sets no bound.
    static bool AddLetters(TPictureArea& A, const TTextDrawing& D);

    // The cached blend of the letter gradient (the frame's is the base's).
    std::vector<TColor32> FTextGradientColors;
    std::vector<Single> FTextGradientPositions;
};
