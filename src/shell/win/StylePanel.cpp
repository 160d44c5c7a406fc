/*
 * Lays out the style previews, pages and expands them, and carries a clicked style to the tool and
 * the selected objects. CreateStyleImages has to run first, because the other methods use the
 * images, buttons and timer it makes; several of them return early while FStrip is still empty.
 * From then on BuildStyleImages makes the previews for the current tool, DrawStyleImages paints
 * them and takes over the strip's page, and ShowStylePage brings that page into view by moving
 * pnlStyle. Expanding starts Timer2, which polls the pointer until CollapseStylePanel stops it.
 */
#include "shell/win/StylePanel.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "document/ImageDraw.h"
#include "document/ImagePolygon.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyPresets.h"
#include "framework/controls/win/ExtCtrls.h"
#include "shell/MainLayoutTable.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"

using namespace StylePages;

namespace {

constexpr Integer StyleCell = 24;  // the tool's style in its property row

}  // namespace

TStylePanel::TStylePanel(TForm& Window, TStylePanelHost& Host) : FWindow(Window), FHost(Host) {}

TStylePanel::~TStylePanel() = default;

TColor TStylePanel::Back() const { return FHost.PanelBackColor(); }

// Meant for one call: a second one would make another set of images and buttons. To arrange the
// existing images in other rows, use SetColumnCount.
void TStylePanel::CreateStyleImages(Integer ColCount)
{
    FColCount = std::max(ColCount, 1);
    auto* Strip = FHost.Layout().PartAs<TsfSkinPanel>(MainControl::pnlStyle);
    const TStyleImagePlaces Places = StyleImagePlaces(FColCount);
    std::array<TCustomBitmap32*, StylePreviews::ImageCount> Bitmaps{};
    for (Integer I = 0; I < StylePreviews::ImageCount; ++I) {
        auto* Image = new TImage32(&FWindow);
        Image->SetName(u"imgStyle" + IntToStr(I));
        Image->SetBounds(Places.At[size_t(I)].X, Places.At[size_t(I)].Y, StyleImageWidth, StyleImageHeight);
        Image->SetParent(Strip);
        Image->Bitmap()->SetSize(StyleImageWidth, StyleImageHeight);
        Image->SetVisible(false);
        // The index is captured by value, since the handlers run long after the loop variable is
        // gone.
        Image->OnClick = [this, I](TObject*) { StyleImageClick(I); };
        Image->OnMouseEnter = [this, I](TObject*) { StyleImageMouseEnter(I); };
        Image->OnMouseLeave = [this, I](TObject*) { StyleImageMouseLeave(I); };
        FImages[size_t(I)] = Image;
        Bitmaps[size_t(I)] = Image->Bitmap();
    }
    Strip->SetHeight(MainLayoutSize::PropHeight + Places.PanelGrowth);
    // The strip works on the images' own bitmaps through these pointers, so the images must
    // outlive it. FPreviewBackend is declared before FStrip in the class and so is destroyed after
    // it. StylePresetTable is dereferenced here and must exist by now.
    FStrip = std::make_unique<StylePreviews::TStyleStrip>(*StylePresetTable, Bitmaps, &FPreviewBackend);

    auto* Buttons = FHost.Layout().PartAs<TsfSkinPanel>(MainControl::pnlStyleC);
    auto Button = [&](MainControl Name, Integer Top, const String& Glyph) {
        auto* B = FHost.Controls().Put(Name, new TsfSkinSpeedButton(&FWindow));
        B->SetSkinData(FHost.SkinData());
        // One pixel stays free on either side. At 28 pixels high, the tops 2, 32 and 62 leave gaps
        // of 2 pixels between the buttons.
        B->SetBounds(1, Top, MainLayoutSize::StyleButtonsWidth - 2, 28);
        B->SetCaption(Glyph);
        B->SetParent(Buttons);
        B->SetVisible(false);
        return B;
    };
    sbStyleUp = Button(MainControl::sbStyleUp, 2, u"\u25B2");
    sbStyleAll = Button(MainControl::sbStyleAll, 32, u"\u25BC");
    sbStyleDown = Button(MainControl::sbStyleDown, 62, u"\u25BD");
    sbStyleUp->OnClick = [this](TObject*) { sbStyleUpClick(); };
    sbStyleDown->OnClick = [this](TObject*) { sbStyleDownClick(); };
    sbStyleAll->OnClick = [this](TObject*) { sbStyleAllClick(); };
    Timer2 = FHost.Controls().Put(MainControl::Timer2, new TTimer(&FWindow));
    Timer2->SetEnabled(false);
    Timer2->SetInterval(500);
    Timer2->OnTimer = [this](TObject*) { Timer2Timer(); };
    // A press on the strip's background collapses it.
    Strip->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { CollapseStylePanel(); };
    FHost.pnlStyles()->OnResize = [this](TObject*) { FitStripView(); };
    FitStripView();
}

void TStylePanel::FitStripView()
{
    // The strip's view fills the style area left of the buttons, but only as
    // high as whole rows: the style area's frame alone would leave the next
    // row's top pixels showing under the last one.
    const TRect R = FHost.pnlStyles()->GetSkinClientRect();
    const Integer Buttons = FHost.Layout().Part(MainControl::pnlStyleC)->Width();
    FHost.Layout().Part(MainControl::pnlStyleContainer)
        ->SetBounds(R.Left, R.Top, std::max(R.Width() - Buttons, 0), StripViewHeight(R.Height()));
}

void TStylePanel::BuildStyleImages()
{
    if (!FStrip) return;
    // Build returns the number of previews made for this tool. The first N images take their style
    // ids as tags and show; the rest are hidden with tag 0.
    const Integer N = FStrip->Build(FHost.ToolPanels().Tools().ShapeType());
    for (Integer I = 0; I < StylePreviews::ImageCount; ++I) {
        FImages[size_t(I)]->SetTag(I < N ? FStrip->Tag(I) : 0);
        FImages[size_t(I)]->SetVisible(I < N);
    }
    DrawStyleImages();
}

void TStylePanel::SetColumnCount(Integer ColCount)
{
    ColCount = std::max(ColCount, 1);
    // Before CreateStyleImages the count is not even stored, as that call brings its own.
    if (ColCount == FColCount || !FStrip) return;
    FColCount = ColCount;
    const TStyleImagePlaces Places = StyleImagePlaces(FColCount);
    for (Integer I = 0; I < StylePreviews::ImageCount; ++I)
        FImages[size_t(I)]->SetBounds(Places.At[size_t(I)].X, Places.At[size_t(I)].Y, StyleImageWidth,
                                      StyleImageHeight);
    FHost.Layout().Part(MainControl::pnlStyle)->SetHeight(MainLayoutSize::PropHeight + Places.PanelGrowth);
    // The strip goes back to its collapsed height, so the pointer check of an expanded strip has
    // to stop too. DrawStyleImages then finds the page anew, because the current style may lie in
    // another row now.
    if (Timer2->Enabled()) Timer2->SetEnabled(false);
    FHost.pnlStyles()->SetHeight(CollapsedHeight);
    DrawStyleImages();
}

void TStylePanel::Repaint(Integer Index)
{
    FImages[size_t(Index)]->Bitmap()->Changed();
    FImages[size_t(Index)]->Invalidate();
}

void TStylePanel::DrawStyleImages()
{
    if (!FStrip) return;
    FStrip->Draw(FHost.ToolPanels().Tools().ShapeStyleId(), Back(), FColCount);
    for (Integer I = 0; I < FStrip->VisibleCount(); ++I) Repaint(I);
    // The strip decides the page from the column count and the current style, so a page reached
    // with the up or down button is given up here.
    FPageIndex = FStrip->PageIndex();
    ShowStylePage();
}

void TStylePanel::ShowStylePage()
{
    FHost.Layout().Part(MainControl::pnlStyle)->SetTop(PageTop(FPageIndex));
    sbStyleUp->SetVisible(false);
    sbStyleDown->SetVisible(false);
    sbStyleAll->SetVisible(FStrip && FStrip->PageCount() > 1);
}

void TStylePanel::sbStyleDownClick()
{
    ++FPageIndex;
    ShowStylePage();
}

void TStylePanel::sbStyleUpClick()
{
    --FPageIndex;
    ShowStylePage();
}

void TStylePanel::sbStyleAllClick()
{
    FHost.pnlStyles()->SetHeight(ExpandedHeight(FStrip ? FStrip->PageCount() : 1));
    // With its top at 0 the whole panel lies in the enlarged area. FPageIndex is left alone, so
    // that collapsing returns to the same page.
    FHost.Layout().Part(MainControl::pnlStyle)->SetTop(0);
    sbStyleUp->SetVisible(false);
    sbStyleDown->SetVisible(false);
    sbStyleAll->SetVisible(false);
    Timer2->SetEnabled(true);
}

void TStylePanel::Timer2Timer()
{
    POINT P;
    GetCursorPos(&P);
    const TPoint At = FHost.pnlStyles()->ScreenToClient(TPoint{P.x, P.y});
    // The right and bottom edges count as outside: in an area 300 wide, X from 0 to 299 is inside
    // and 300 collapses the strip.
    if (At.X < 0 || At.Y < 0 || At.X >= FHost.pnlStyles()->ClientWidth() || At.Y >= FHost.pnlStyles()->ClientHeight())
        CollapseStylePanel();
}

void TStylePanel::CollapseStylePanel()
{
    Timer2->SetEnabled(false);
    FHost.pnlStyles()->SetHeight(CollapsedHeight);
    ShowStylePage();
}

void TStylePanel::StyleImageMouseEnter(Integer Index)
{
    if (!FStrip) return;
    FStrip->Hover(Index, true, Back());
    Repaint(Index);
}

void TStylePanel::StyleImageMouseLeave(Integer Index)
{
    if (!FStrip) return;
    FStrip->Hover(Index, false, Back());
    Repaint(Index);
}

void TStylePanel::StyleImageClick(Integer Index)
{
    // Hidden images past the visible count have no style behind them. While an object is still
    // being drawn, the click is ignored, so the style cannot change under it.
    if (!FStrip || Index >= FStrip->VisibleCount()) return;
    TImageDraw* Doc = FHost.Documents().Live();
    if (Doc && Doc->ShapeCreating()) return;
    if (Timer2->Enabled()) CollapseStylePanel();
    TToolSelection& Tools = FHost.ToolPanels().Tools();
    const Integer StyleId = FStrip->Tag(Index);
    const TShapeType Tool = Tools.ShapeType();
    // This test comes after the collapse, so a click on the current style still closes an expanded
    // strip.
    if (StyleId == Tools.ShapeStyleId() || Tool == shNone) return;
    Tools.SetShapeStyleId(StyleId);
    FHost.CanvasInput().Tool().StyleId = StyleId;
    if (PropertyTable && Tool < PropertyTable->ItemCount()) {
        // The style is kept in the tool's row so that it returns with the tool. Short rows are
        // first filled with empty cells: a row of 20 cells gets 5 more, up to index 24.
        TRow* Row = PropertyTable->GetItem(Tool);
        while (Row->ItemCount() <= StyleCell) Row->AddItem(String());
        Row->GetItem(StyleCell)->SetValue(StyleId);
    }
    TImgShape* Preview = FStrip->Preview(Index);
    // The bit test binds tighter than the logical and, so this reads bit 2 of the select mode.
    // With it set, the new style is the tool's alone and the selected objects stay as they are.
    if (Preview && Preview->SelectMode() & 2) return;
    if (Doc && Doc->ObjectSelectedCount() > 0) {
        // The property is set without drawing; one Draw and one SaveUndo follow for the whole
        // selection.
        Doc->SetProperty(u"StyleId", StyleId, false);
        Doc->Draw();
        Doc->SaveUndo();
        if (Tool == shPolygon) {
            FHost.ToolPanels().RefreshPropertyControls();
            if (auto* Polygon = dynamic_cast<TImgPolygon*>(Doc->Shape())) {
                // A restyled polygon leaves node editing: no node stays chosen, and the add button
                // is released to match.
                Polygon->SetPointAdding(false);
                Polygon->SetPointIndex(-1);
            }
            if (TsfSkinSpeedButton* Add = FHost.PropertyPanels().sbPolygonAddNode) Add->SetDown(false);
        }
    }
    DrawStyleImages();
}
