/*
 * Builds a sample object for each style of a tool and shows it on the strip's bitmaps.
 * CreatePreview turns one style row into a placed and coloured shape. Build hands that shape to
 * the row and records the row's style id in FTags, so the table owns the shapes while the strip
 * holds ids. Draw and Hover go back from image to tag to row to shape, which means Build has to
 * run first; until then FVisible is 0 and nothing is drawn.
 */
#include "shell/StylePreviews.h"

#include "Component/Raster32/Ras32.h"
#include "document/ImageCrop.h"
#include "document/ImageEllipse.h"
#include "document/ImageLine.h"
#include "document/ImageLines.h"
#include "document/ImagePolygon.h"
#include "document/ImageRectangle.h"
#include "document/ImageText.h"
#include "document/ImgShape.h"
#include "foundation/HyDataTable.h"
#include "framework/runtime/SysUtils.h"

namespace StylePreviews {

namespace {

// Cells of a style row.
enum : Integer {
    // The style id is cell 2 here but cell 24 in the property table's rows (PropCell), so the two
    // sets can't be swapped. The colour, opacity, width, outline and pen cells have the same
    // numbers in both.
    cTool = 1, cStyleId = 2, cColor = 14, cFillColor = 15, cOpacity = 16, cWidth = 18, cOutline = 20, cPenStyle = 22,
    cFontName = 40, cFontSize = 41, cFontColor = 42, cBold = 43, cItalic = 44, cUnderline = 45, cAlignment = 46,
    cLayout = 47, cText = 54
};

// A row too short to hold the cell reads as 0, so for opacity or width a missing cell gives 0 and
// not the property bar's 255 or 1.
Integer Cell(const TRow& Row, Integer Index)
{
    return Index < Row.ItemCount() ? Row.GetItem(Index)->Value() : 0;
}
String CellText(const TRow& Row, Integer Index)
{
    return Index < Row.ItemCount() ? Row.GetItem(Index)->Text() : String();
}
bool CellBool(const TRow& Row, Integer Index) { return Index < Row.ItemCount() && Row.GetItem(Index)->AsBool(); }

// Dividing by 2.0f keeps half pixels: {6, 8, 47, 58} gives (26.5, 33).
TFloatPoint CentreOf(const TRect& R)
{
    return TFloatPoint{(R.Left + R.Right) / 2.0f, (R.Top + R.Bottom) / 2.0f};
}

// The callout's box for each style, inset from a W by H image. Styles 8 and 9 stop near half
// height: on a 53 by 62 image style 8 gives {6, 3, 47, 35}, leaving the lower part outside the
// box.
TRect CalloutRect(Integer Id, Integer W, Integer H)
{
    switch (Id) {
        case 1: return {6, 8, W - 7, H - 8};
        case 2: return {5, 6, W - 5, H - 3};
        case 3:
        case 4: return {5, 5, W - 5, H - 5};
        case 5:
        case 6:
        case 7: return {8, 11, W - 8, H - 11};
        case 8: return {6, 3, W - 6, H / 2 + 4};
        case 9: return {6, 6, W - 6, H / 2 + 8};
        case 11: return {4, 3, W - 4, H - 2};
        default: return {6, 8, W - 6, H - 4};
    }
}

// Only the points depend on the style id here; colour, width and opacity are applied later by
// CreatePreview. The width is still read from the row, because the points are moved by half of it.
std::unique_ptr<TImgShape> MakeLine(TShapeType Tool, Integer Id, const TRow& Row, TCustomBitmap32* B)
{
    const Integer W = B->Width(), H = B->Height();
    auto L = std::make_unique<TImgLine>(nullptr, 0, B);
    L->SetShapeType(Tool);
    L->SetStyleId(Id);
    L->SetArrowType(0);
    L->Gradient().SetGradientMode(-1);
    const Integer Width = Cell(Row, cWidth);
    if (Id >= 9 && Id <= 11) {
        // A diagonal between two points, (7, 9) to (46, 53) on a 53 by 62 image.
        L->SetPoint(1, {7, 9});
        L->SetPoint(4, {W - 7, H - 9});
    } else if (Id >= 6 && Id <= 8) {
        // Three points with the middle one near the top: width 4 on a 53 by 62 image gives (7,
        // 29), (24, 7) and (46, 55).
        L->SetPoint(1, {7, (H - Width) / 2});
        L->SetPoint(3, {(W - Width) / 2, 7});
        L->SetPoint(4, {W - 7, H - 7});
    } else {
        // A level line whose points 2 and 3 lie 26 pixels above and below it. With width 4 on a 53
        // by 62 image, Y is 29 and X4 is 45, so they are (26, 3) and (19, 55).
        const Integer Y = (H - Width) / 2;
        const Integer X4 = W - 8;
        L->SetPoint(1, {7, Y});
        L->SetPoint(4, {X4, Y});
        L->SetPoint(2, {26, Y - 26});
        L->SetPoint(3, {X4 - 26, Y + 26});
    }
    return L;
}

// Serves both plain text and callouts. Rectangle, centre, font and text are all set before
// InitPoints and CalcPoints run, so new settings that affect the layout belong above those two
// calls.
std::unique_ptr<TImgShape> MakeText(TShapeType Tool, Integer Id, const TRow& Row, TCustomBitmap32* B)
{
    const Integer W = B->Width(), H = B->Height();
    auto T = std::make_unique<TImgText>(nullptr, 0, B);
    T->SetShapeType(Tool);
    T->SetStyleId(Id);
    TRect R;
    if (Tool == shCallout)
        R = CalloutRect(Id, W, H);
    else
        R = Id == 3 ? TRect{5, 7, W - 5, H - 7} : TRect{6, 8, W - 6, H - 4};
    T->SetSRect(R);
    T->SetCenterPoint(CentreOf(R));
    T->SetFontName(CellText(Row, cFontName));
    T->SetFontSize(Cell(Row, cFontSize));
    T->SetFontColor(Cell(Row, cFontColor));
    T->SetFontBold(CellBool(Row, cBold));
    T->SetFontItalic(CellBool(Row, cItalic));
    T->SetFontUnderline(CellBool(Row, cUnderline));
    T->SetAlignment(Cell(Row, cAlignment));
    T->SetLayout(Cell(Row, cLayout));
    T->SetText(UnescapeCellText(CellText(Row, cText)));
    T->SetTextGradientMode(-1);
    T->Gradient().SetGradientMode(-1);
    T->SetIsOutline(CellBool(Row, cOutline));
    T->SetIsFill(Tool == shCallout);
    T->SetAntialias(true);
    T->InitPoints(true);
    T->CalcPoints(true);
    return T;
}

// Styles 0 and 5 start from a point list and derive the rectangle from it; the others start from a
// rectangle and derive the points.
std::unique_ptr<TImgShape> MakePolygon(Integer Id, TCustomBitmap32* B)
{
    const Integer W = B->Width(), H = B->Height();
    auto P = std::make_unique<TImgPolygon>(nullptr, 0, B);
    P->SetShapeType(shPolygon);
    P->SetStyleId(Id);
    P->SetIsOutline(true);
    P->Gradient().SetGradientMode(-1);
    P->SetAntialias(true);
    if (Id == 0 || Id == 5) {
        // These coordinates are fixed and, unlike the rectangles below, do not follow the bitmap's
        // size.
        P->SetPoints(u"20.9.22.51.49.7.36.44.35.17");
        P->CalcRect();
        return P;
    }
    TRect R;
    if (Id == 4 || Id == 7)
        R = {7, 9, W - 7, H - 9};
    else if (Id == 8)
        R = {7, 13, W - 7, H - 3};
    else
        R = {8, 10, W - 8, H - 5};
    P->SetSRect(R);
    if (Id != 4 && Id != 7) {
        // The centre is lowered for two styles and need not be the rectangle's middle: on a 53 by
        // 62 image it is (26, 31), with y 35 for style 8 and y 36 for style 12.
        const Integer Extra = Id == 8 ? 4 : Id == 12 ? 5 : 0;
        P->SetCenterPoint(TFloatPoint{static_cast<Single>(W / 2), static_cast<Single>(H / 2 + Extra)});
    } else {
        P->SetCenterPoint(CentreOf(R));
    }
    P->CalcPoints(true);
    return P;
}

}  // namespace

std::unique_ptr<TImgShape> CreatePreview(TShapeType Tool, const TRow& Row, TCustomBitmap32* B)
{
    const Integer Id = Cell(Row, cStyleId);
    const Integer W = B->Width(), H = B->Height();
    std::unique_ptr<TImgShape> S;
    switch (Tool) {
        case shCrop: {
            S = std::make_unique<TImgCrop>(nullptr, 0, B);
            S->SetShapeType(shCrop);
            S->SetStyleId(Id);
            S->SetSRect({12, 12, W - 12, H - 6});
            break;
        }
        case shArrow:
        case shLine: S = MakeLine(Tool, Id, Row, B); break;
        case shRectangle:
        case shEllipse: {
            if (Tool == shRectangle)
                S = std::make_unique<TImgRectangle>(nullptr, 0, B);
            else
                S = std::make_unique<TImgEllipse>(nullptr, 0, B);
            S->SetShapeType(Tool);
            S->SetStyleId(Id);
            const TRect R{8, 10, W - 8, H - 5};
            S->SetSRect(R);
            S->SetIsOutline(true);
            S->SetIsFill(false);
            S->Gradient().SetGradientMode(-1);
            // A rectangle of style 0 is the one case here drawn without antialiasing.
            S->SetAntialias(Tool == shEllipse || Id > 0);
            if (Tool == shEllipse) S->SetCenterPoint(CentreOf(R));
            S->InitPoints(true);
            S->CalcPoints(true);
            break;
        }
        case shLines: {
            auto L = std::make_unique<TImgLines>(nullptr, 0, B);
            L->SetShapeType(shLines);
            L->SetStyleId(Id);
            L->SetPoints(u"7.35.45.55.27.27.15.27");
            L->CalcRect();
            S = std::move(L);
            break;
        }
        case shText:
        case shCallout: S = MakeText(Tool, Id, Row, B); break;
        case shPolygon: S = MakePolygon(Id, B); break;
        default: return nullptr;
    }
    // Shared by every kind, so the branches above need to set only geometry and what is special to
    // them.
    S->SetColor(Cell(Row, cColor));
    S->SetFillColor(Cell(Row, cFillColor));
    S->SetOutWidth(Cell(Row, cWidth));
    S->SetOpacity(Cell(Row, cOpacity));
    S->SetPenStyle(Cell(Row, cPenStyle));
    // A shape still marked as creating counts as being drawn, as ObjectDescribed shows for
    // shLines.
    S->SetCreating(false);
    return S;
}

TStyleStrip::TStyleStrip(TDataTable& Presets, const std::array<TCustomBitmap32*, ImageCount>& Bitmaps,
                         TDocumentBackend* Backend)
    : FPresets(Presets), FBitmaps(Bitmaps), FBackend(Backend)
{
}

Integer TStyleStrip::Build(TShapeType Tool)
{
    FTool = Tool;
    Integer K = 0;
    for (Integer I = 0; I < FPresets.ItemCount() && K < ImageCount; ++I) {
        TRow* Row = FPresets.GetItem(I);
        if (Cell(*Row, cTool) != Tool) continue;
        // A row that already has its object keeps it, so later changes to the row's cells do not
        // reach the preview.
        if (!Row->Data().Get()) {
            std::unique_ptr<TImgShape> S = CreatePreview(Tool, *Row, FBitmaps[static_cast<size_t>(K)]);
            if (!S) continue;
            Row->Data().Own(std::move(S));
        }
        FTags[static_cast<size_t>(K)] = Cell(*Row, cStyleId);
        ++K;
    }
    FVisible = K;
    return K;
}

// The first match wins, so style ids must be unique within a tool for each image to find its own
// row.
TRow* TStyleStrip::RowOf(Integer StyleId) const
{
    for (Integer I = 0; I < FPresets.ItemCount(); ++I) {
        TRow* Row = FPresets.GetItem(I);
        if (Cell(*Row, cTool) == FTool && Cell(*Row, cStyleId) == StyleId) return Row;
    }
    return nullptr;
}

// The cast relies on Build having put a TImgShape in the row's data.
TImgShape* TStyleStrip::Preview(Integer Index) const
{
    if (Index < 0 || Index >= FVisible) return nullptr;
    TRow* Row = RowOf(FTags[static_cast<size_t>(Index)]);
    return Row ? static_cast<TImgShape*>(Row->Data().Get()) : nullptr;
}

// Select mode 2 marks the current style and 0 the others; either value also clears the hover bit
// that Hover sets. If no image has CurrentStyleId, the page index and polygon type keep their
// earlier values.
void TStyleStrip::Draw(Integer CurrentStyleId, TColor Back, Integer ColCount)
{
    for (Integer I = 0; I < FVisible; ++I) {
        TImgShape* S = Preview(I);
        if (!S) continue;
        if (FTags[static_cast<size_t>(I)] == CurrentStyleId) {
            S->SetSelectMode(2);
            // With 5 columns, image 7 is on page 1.
            if (ColCount > 0) FPageIndex = I / ColCount;
            if (FTool == shPolygon) FPolygonType = S->StyleId();
        } else {
            S->SetSelectMode(0);
        }
        // The previews stay in the shared table: each strip draws them with its own backend.
        S->SetBackend(FBackend);
        S->StartDraw(Back);
    }
    // Rounds up: 13 images in 5 columns give (13 + 4) / 5 = 3 pages. No columns give 0 pages.
    FPageCount = ColCount > 0 ? (FVisible + ColCount - 1) / ColCount : 0;
}

void TStyleStrip::Hover(Integer Index, bool Inside, TColor Back)
{
    TImgShape* S = Preview(Index);
    if (!S) return;
    // Only bit 1 changes, so the current style goes from 2 to 3 and back to 2 without losing its
    // mark.
    S->SetSelectMode(Inside ? (S->SelectMode() | 1) : (S->SelectMode() & ~1));
    S->SetBackend(FBackend);
    S->StartDraw(Back);
}

}  // namespace StylePreviews
