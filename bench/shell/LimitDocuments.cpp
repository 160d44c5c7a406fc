/*
 * Builds the stored documents of the limits benchmark. Helpers make the table, selection and file
 * information texts with loops and fixed steps, so a given kind yields the same texts on every
 * run. WriteLimitDocument puts them with the compressed picture into a TStoredDocument, lets
 * StoredDocumentBytes turn that into bytes and writes the file. One kind is altered after that
 * step, because its wrong length can only be put into finished bytes.
 */
#include "shell/LimitDocuments.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "document/ObjectRows.h"
#include "document/RectangleRows.h"
#include "document/StoredDocument.h"
#include "document/TallRleBmp.h"
#include "document/base/ImageDrawTypes.h"
#include "foundation/HyDataTable.h"

namespace {

// Only cells 0 and 9 of the first row are set, and every document kind carries this same text.
String FileInfoText()
{
    TDataTable T;
    T.Init(5, 20);
    T.GetItem(0)->GetItem(0)->SetText(u"17");
    T.GetItem(0)->GetItem(9)->SetText(u"24");
    return T.ToString(true);
}

// The cells of one object row, the columns the document reads by name.
namespace cell {
// Columns from 40 on are shared between kinds: 42 is the x of LineP4, the polygon's points or the
// font colour. A row may therefore fill them for its own Kind only. Each LineP takes two columns,
// x and then y.
constexpr Integer Id = 0, Kind = 1, Left = 10, Top = 11, Right = 12, Bottom = 13, Color = 14, FillColor = 15,
                  Opacity = 16, OutWidth = 18, Angle = 19, IsOutline = 20, IsFill = 21, PenStyle = 22, StyleId = 24,
                  ShadowMode = 27, ReflectMode = 28, GradientMode = 29, LineP1 = 40, LineP4 = 42, LineP2 = 46,
                  LineP3 = 48, PolygonPoints = 42, FontName = 40, FontSize = 41, FontColor = 42, Text = 54,
                  ShadowAngle = 70, ShadowDistance = 71, ShadowZoom = 72, ShadowBlur = 73, ShadowColor = 74,
                  ShadowOpacity = 75, Count = 102;
}

enum class TLook { OpaqueRectangle, TranslucentRectangle, TurnedRectangle, ShadowedEllipse, Text, Line, Polygon };

// Object I of a document of 10,000 in the look L, W x H, stepped across a
// picture of 1200 x 900 as the limit's rectangles are.
String ObjectRow(Integer I, TLook L, Integer W = 301, Integer H = 201)
{
    std::vector<String> C(cell::Count);
    auto Set = [&](Integer Col, Integer V) { C[static_cast<size_t>(Col)] = IntToStr(V); };
    // The moduli keep the object inside the picture: with W = 301 X runs from 0 to 899, so the
    // right edge is at most 1200. W must stay below 1201 and H below 901, or the modulus is no
    // longer positive.
    const Integer X = (I * 37) % (1201 - W), Y = (I * 53) % (901 - H);
    Set(cell::Id, I + 1);
    Set(cell::Kind, shRectangle);
    Set(cell::Left, X), Set(cell::Top, Y), Set(cell::Right, X + W), Set(cell::Bottom, Y + H);
    // The mask changes only the low six bits of each colour byte, so outlines stay mainly red and
    // fills mainly green while the shades vary.
    Set(cell::Color, 0xFF0000 ^ (I * 0x10307 & 0x3F3F3F));
    Set(cell::FillColor, 0x00FF00 ^ (I * 0x30501 & 0x3F3F3F));
    Set(cell::Opacity, 255);
    Set(cell::OutWidth, 2);
    Set(cell::Angle, 0);
    Set(cell::IsOutline, -1), Set(cell::IsFill, -1);
    Set(cell::PenStyle, 0), Set(cell::StyleId, 0);
    Set(cell::ShadowMode, -1), Set(cell::ReflectMode, -1), Set(cell::GradientMode, -1);
    // The cells so far describe an opaque, unturned rectangle; each look overwrites only what
    // differs.
    switch (L) {
    case TLook::OpaqueRectangle: break;
    case TLook::TranslucentRectangle: Set(cell::Opacity, 200); break;
    case TLook::TurnedRectangle: Set(cell::Angle, 30); break;
    case TLook::ShadowedEllipse:
        Set(cell::Kind, shEllipse);
        Set(cell::Opacity, 200);
        Set(cell::ShadowMode, 0);
        Set(cell::ShadowAngle, 45), Set(cell::ShadowDistance, 8), Set(cell::ShadowZoom, 100);
        Set(cell::ShadowBlur, 3), Set(cell::ShadowColor, 0), Set(cell::ShadowOpacity, 150);
        break;
    case TLook::Text:
        Set(cell::Kind, shText);
        C[cell::FontName] = u"Arial";
        Set(cell::FontSize, 24);
        Set(cell::FontColor, 0x202080);
        Set(cell::IsOutline, 0), Set(cell::IsFill, 0);
        C[cell::Text] = EscapeCellText(u"Object " + IntToStr(I + 1) + u"\nat the limit");
        break;
    case TLook::Line:
        Set(cell::Kind, shLine);
        Set(cell::OutWidth, 4);
        Set(cell::LineP1, X), Set(cell::LineP1 + 1, Y), Set(cell::LineP4, X + W), Set(cell::LineP4 + 1, Y + H);
        // The inner points lie at one and two thirds of the way, so the four points are nearly on
        // one straight line: for object 0 they are (0,0), (100,67), (200,134) and (301,201).
        Set(cell::LineP2, X + W / 3), Set(cell::LineP2 + 1, Y + H / 3);
        Set(cell::LineP3, X + 2 * W / 3), Set(cell::LineP3 + 1, Y + 2 * H / 3);
        break;
    case TLook::Polygon:
        Set(cell::Kind, shPolygon);
        Set(cell::Opacity, 200);
        // All x values come first, then all y values: object 0 gives 0.301.150.201.201.0, the
        // triangle (0,201), (301,201), (150,0).
        C[cell::PolygonPoints] = IntToStr(X) + u"." + IntToStr(X + W) + u"." + IntToStr(X + W / 2) + u"." +
                                 IntToStr(Y + H) + u"." + IntToStr(Y + H) + u"." + IntToStr(Y);
        break;
    }
    String Row;
    // Unset cells are written as empty text between commas, since a column is known only by its
    // position.
    for (size_t i = 0; i < C.size(); ++i) Row += (i ? u"," : u"") + C[i];
    return Row;
}

String ObjectRows(TLook L, Integer W = 301, Integer H = 201)
{
    String Rows;
    for (Integer I = 0; I < 10000; ++I) Rows += (I ? u"|" : u"") + ObjectRow(I, L, W, H);
    return Rows;
}

String EveryKindRows()
{
    constexpr TLook Looks[] = {TLook::OpaqueRectangle, TLook::TranslucentRectangle, TLook::TurnedRectangle,
                               TLook::ShadowedEllipse,  TLook::Text,                 TLook::Line,
                               TLook::Polygon};
    String Rows;
    // Seven looks do not divide 10,000 evenly: the first four get 1,429 objects each, the last
    // three 1,428.
    for (Integer I = 0; I < 10000; ++I) Rows += (I ? u"|" : u"") + ObjectRow(I, Looks[I % std::size(Looks)]);
    return Rows;
}

String Selections(Integer Count)
{
    String S;
    for (Integer i = 0; i < Count; ++i) S += (i ? u"|" : u"") + String(u"s,1.1.2.2,0,0");
    return S;
}

RawByteString TallBytes()
{
    const std::string Tall = TallRleBmp();
    return RawByteString(Tall.data(), Tall.size());
}

}  // namespace

void WriteLimitDocument(const String& Name, TCustomBitmap32& Picture, TLimitDocument Kind)
{
    TStoredDocument F;
    F.Src = Zlib(BitmapStream(Picture));
    F.FileInfo = FileInfoText();
    switch (Kind) {
        case TLimitDocument::Objects10000: F.Table.Init(RectangleRows(10000)); break;
        case TLimitDocument::Objects10001: F.Table.Init(RectangleRows(10001)); break;
        case TLimitDocument::Selections10000: F.Selections = Selections(10000); break;
        case TLimitDocument::Selections10001: F.Selections = Selections(10001); break;
        case TLimitDocument::KeptTallOriginal:
            F.Ori = TallBytes();
            // 49 commas split into 50 empty cells, which gives the property row its cells before
            // the file name is set in one.
            F.Table.PropertyRow()->Init(String(49, u','), u',');
            F.Table.GetProp(ObjProp::OriFileName)->SetText(u"tall.bmp");
            break;
        case TLimitDocument::TableClaims2GB: F.Table.Init(RectangleRows(1)); break;
        case TLimitDocument::TranslucentRectangles: F.Table.Init(ObjectRows(TLook::TranslucentRectangle)); break;
        case TLimitDocument::LargeTranslucentRectangles:
            F.Table.Init(ObjectRows(TLook::TranslucentRectangle, 890, 690));
            break;
        case TLimitDocument::TurnedRectangles: F.Table.Init(ObjectRows(TLook::TurnedRectangle)); break;
        case TLimitDocument::ShadowedEllipses: F.Table.Init(ObjectRows(TLook::ShadowedEllipse)); break;
        case TLimitDocument::Texts: F.Table.Init(ObjectRows(TLook::Text)); break;
        case TLimitDocument::EveryKind: F.Table.Init(EveryKindRows()); break;
    }
    RawByteString B = StoredDocumentBytes(F);
    if (Kind == TLimitDocument::TableClaims2GB) {
        // The table length sits before the enciphered file information.
        int32_t L1;
        // Counted from the end: the last 8 bytes begin with L1, the length of the file information
        // just before them, and the table length is the 4 bytes before that. With 1,000 bytes and
        // L1 = 100, the information starts at 892 and the table length at 888.
        std::memcpy(&L1, B.data() + B.size() - 8, 4);
        const int32_t Claim = 0x7FFFFFF0;
        std::memcpy(B.data() + B.size() - 12 - L1, &Claim, 4);
    }
    WriteFileBytes(Name, B);
}

void WriteTallRleBmp(const String& Name) { WriteFileBytes(Name, TallBytes()); }
