/*
 * Builds the brush bar and carries its values between the edit fields, the property table, the
 * canvas input's tool and the live document. CreateControls must run first: it makes the controls
 * and the tip list and hooks Fill onto the tool panels' OnFillPanels. From then on each fill loads
 * the fields for the current tool, with FPending holding back the change handlers, while an edit
 * travels the other way, out of the field to the places that keep or apply it. The tips come from
 * BrushTable, which may be null, and the chosen one is remembered in the settings as an index.
 */
#include "shell/win/BrushPanel.h"

#include <algorithm>
#include <cmath>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/GradientStops.h"
#include "dialogs/win/LiveNumber_Win.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/GradientPanelCore.h"
#include "shell/MainLayoutTable.h"
#include "shell/PropertyPanelsCore.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/ThumbDropDown.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"

namespace {

// A tile is one pixel larger than the pitch, so neighbouring tiles overlap by one pixel and share
// a frame line. This is also why the list is 4 * 35 + 1 = 141 high: the last row needs its closing
// line.
constexpr Integer Pitch = 35, TileSide = 36;
constexpr Integer BrushFlowCell = 40;

TSetting<Integer> BrushTip() { return Settings::Tools().BrushTip; }

// The tip's picture: the second data slot of its row.
TCustomBitmap32* TipPicture(Integer Index)
{
    // The table may be missing and the index may come from an empty list, so both are checked here
    // and callers only have to test for null.
    if (!BrushTable || Index < 0 || Index >= BrushTable->ItemCount()) return nullptr;
    return BrushTable->GetItem(Index)->Data2().As<TCustomBitmap32>();
}

String TipName(Integer Index)
{
    if (!BrushTable || Index < 0 || Index >= BrushTable->ItemCount()) return String();
    TRow* Row = BrushTable->GetItem(Index);
    // The names start at cell 2, one column for each language. A row too short for the current
    // language gives an empty name.
    const Integer C = 2 + LangColumn;
    return C < Row->ItemCount() ? Row->GetItem(C)->Text() : String();
}

}  // namespace

TBrushPanel::TBrushPanel(TForm& Window, TBrushPanelHost& Host) : FWindow(Window), FHost(Host) {}

// Defined here because the header only forward-declares TThumbDropDown, and the unique_ptr needs
// the complete type to delete it.
TBrushPanel::~TBrushPanel() = default;

// Valid only after CreateControls, which makes FList.
Integer TBrushPanel::BrushIndex() const { return FList->Index(); }

Integer TBrushPanel::TipCount() const { return BrushTable ? BrushTable->ItemCount() : 0; }

// Meant to run once: a second call would chain Fill onto OnFillPanels again, and each fill would
// then run twice.
void TBrushPanel::CreateControls()
{
    TsfSkinData* SkinData = FHost.SkinData();
    pnlPropBrush = FHost.Controls().Put(MainControl::pnlPropBrush, new TsfSkinPanel(&FWindow));
    pnlPropBrush->SetSkinData(SkinData);
    pnlPropBrush->SetCaption(String());
    pnlPropBrush->SetBounds(0, 0, 196, MainLayoutSize::PropHeight);
    pnlPropBrush->SetVisible(false);
    pnlPropBrush->SetParent(FHost.pnlProp());

    auto Label = [&](MainControl Name, Integer Y, const String& Caption) {
        auto* L = FHost.Controls().Put(Name, new TLabel(&FWindow));
        L->SetAutoSize(false);
        L->SetBounds(6, Y, 62, 16);
        L->SetCaption(Caption);
        L->SetParent(pnlPropBrush);
        return L;
    };
    lblBrushDiameter = Label(MainControl::lblBrushDiameter, 8, GetLangText(MainText::BrushDiameter, true));
    lblBrushFlow = Label(MainControl::lblBrushFlow, 36, GetLangText(MainText::BrushFlow, true));
    lblBrushStyle = Label(MainControl::lblBrushStyle, 66, GetLangText(MainText::BrushStyle, true));
    using TApply = void (TBrushPanel::*)(Integer);
    // Makes one number field and ties it to a member function. The range and the starting value
    // are set before the handler is bound, and the handler rounds the field's double to the whole
    // number that Apply takes.
    auto Spin = [&](MainControl Name, Integer Y, Integer Min, Integer Max, Integer Value, TApply Apply) {
        auto* E = FHost.Controls().Put(Name, new TsfSkinSpinEdit(&FWindow));
        E->SetSkinData(SkinData);
        E->SetBounds(70, Y, 70, 22);
        E->SetParent(pnlPropBrush);
        E->SetValueType(vtInteger);
        E->SetMinValue(Min);
        E->SetMaxValue(Max);
        E->SetIncrement(1);
        E->SimpleSetValue(Value);
        BindLiveNumber(
            E, [this, Apply](double V) { (this->*Apply)(static_cast<Integer>(std::lround(V))); },
            DefaultInfoMessage());
        return E;
    };
    editBrushDiameter =
        Spin(MainControl::editBrushDiameter, 4, 4, 1000, 35, &TBrushPanel::editBrushDiameterChange);
    editBrushFlow = Spin(MainControl::editBrushFlow, 32, 1, 100, 100, &TBrushPanel::editBrushFlowChange);

    imgBrush = FHost.Controls().Put(MainControl::imgBrush, new TImage32(&FWindow));
    imgBrush->SetBounds(70, 60, 92, 26);
    imgBrush->Bitmap()->SetSize(92, 26);
    imgBrush->SetShowHint(true);
    imgBrush->SetParent(pnlPropBrush);
    sbBrushList = FHost.Controls().Put(MainControl::sbBrushList, new TsfSkinSpeedButton(&FWindow));
    sbBrushList->SetSkinData(SkinData);
    sbBrushList->SetUseSkinSize(false);
    sbBrushList->SetFlat(true);
    // The arrow is drawn: the fonts at hand may lack a glyph for it.
    sbBrushList->SetArrowMode(2);
    sbBrushList->SetBounds(166, 61, 20, 24);
    sbBrushList->SetGroupIndex(23);
    sbBrushList->SetAllowAllUp(true);
    sbBrushList->SetParent(pnlPropBrush);

    // The drop-down list of tips: seven columns of 35 pixels, four rows shown.
    auto* List = FHost.Controls().Put(MainControl::pnlBrushList, new TsfSkinPanel(&FWindow));
    FList = std::make_unique<TThumbDropDown>(FWindow, FHost.SkinData(), *FHost.pnlProp(), sbBrushList, pnlPropBrush,
                                             List, 7 * Pitch + TThumbGrid::ScrollWidth + 5, 4 * Pitch + 1, Pitch,
                                             TileSide, 70);
    TThumbGrid& Grid = FList->Grid();
    // The count is asked of the table at each call and not copied, so the grid follows a table
    // whose number of rows changes.
    Grid.Count = [this] { return TipCount(); };
    Grid.OnHint = [](Integer Index) { return TipName(Index); };
    Grid.OnPaint = [this](Integer i, TBitmap32& B) {
        B.SetSize(TileSide, TileSide);
        B.Clear(0xFFFFFFFF);
        B.FrameRectS(0, 0, TileSide, TileSide, 0xFF000000);
        // The inner frame is black on the current tile, which doubles its border to two pixels,
        // and white on the others.
        B.FrameRectS(1, 1, TileSide - 1, TileSide - 1, i == FList->Index() ? 0xFF000000 : 0xFFFFFFFF);
        if (TCustomBitmap32* Tip = TipPicture(i)) {
            // A copy blends: the pack's picture keeps its own draw mode.
            TBitmap32 Copy;
            Copy.Assign(Tip);
            Copy.SetDrawMode(dmBlend);
            Copy.DrawTo(&B, 2, 2);
        }
    };
    FList->OnChoose = [this](Integer Index) {
        // A choice has to reach three places: the settings for later fills, the canvas tool for
        // the next stroke, and the preview.
        BrushTip().Set(Index);
        FHost.CanvasInput().Tool().BrushIndex = Index;
        DrawBrushPreview();
    };

    TToolPanels& Tools = FHost.ToolPanels();
    // The handler already in place is kept and called first, so other panels hooked on the same
    // event still get their fill.
    auto Before = Tools.OnFillPanels;
    Tools.OnFillPanels = [this, Before](const TPropertyVisibility& V) {
        if (Before) Before(V);
        Fill(V);
    };
}

void TBrushPanel::ArrangeBar()
{
    if (!pnlPropBrush->Visible()) return;
    auto* Shape = FHost.Layout().Part(MainControl::pnlShape);
    // The leading :: is needed, as the member of the same name hides the free function that works
    // out the places.
    const TBarPlaces B = ::ArrangeBar(Shape->Left() + Shape->Width(), pnlPropBrush->Width(),
                                      FHost.Layout().StylesBaseWidth(), FHost.Layout().SwitchGroupWidth(),
                                      FHost.pnlProp()->ClientWidth());
    pnlPropBrush->SetLeft(Shape->Left() + Shape->Width() + 3);
    FHost.pnlStyles()->SetLeft(B.StylesLeft);
    FHost.pnlStyles()->SetWidth(B.StylesWidth);
    FHost.Layout().PlaceSwitch(B.SwitchLeft);
}

void TBrushPanel::Fill(const TPropertyVisibility& V)
{
    // Visibility is set before ArrangeBar is called, because ArrangeBar returns at once while the
    // panel is hidden. A hidden panel also closes its list, which would otherwise stay open
    // without its button.
    pnlPropBrush->SetVisible(V.Brush);
    if (!V.Brush) {
        FList->Close();
        return;
    }
    ArrangeBar();

    TToolPanels& Tools = FHost.ToolPanels();
    // Setting a field can run its change handler, which would write the loaded value back to the
    // table and the live document as if the user had typed it. The flag must cover both SetValue
    // calls.
    FPending = true;
    editBrushDiameter->SetValue(std::clamp(Tools.Props().OutWidth, 4, 1000));
    // A tool without a row, or whose row stops before the flow cell, leaves the flow field as it
    // was.
    if (TRow* Row = PropertyTable && Tools.Tools().ShapeType() < PropertyTable->ItemCount()
                        ? PropertyTable->GetItem(Tools.Tools().ShapeType())
                        : nullptr)
        if (BrushFlowCell < Row->ItemCount()) editBrushFlow->SetValue(std::clamp(Row->GetItem(BrushFlowCell)->Value(), 1, 100));
    FPending = false;
    // A stored tip past the end (a smaller pack) is the last one.
    FList->SetIndex(ClampBrushIndex(BrushTip().Get(), TipCount()));
    // The canvas gets the index the list holds, not the stored one, so both point at the same tip
    // after clamping.
    FHost.CanvasInput().Tool().BrushIndex = FList->Index();
    DrawBrushPreview();
}

void TBrushPanel::editBrushDiameterChange(Integer W)
{
    if (FPending) return;
    TToolPanels& Tools = FHost.ToolPanels();
    // The width goes to the shape properties, the canvas tool and the tool's table row even when
    // no document is open; the row is what brings it back when the tool is chosen again.
    Tools.ShapeProps().OutWidth = W;
    FHost.CanvasInput().Tool().OutWidth = W;
    const TShapeType Tool = Tools.Tools().ShapeType();
    if (PropertyTable && Tool < PropertyTable->ItemCount())
        PropertyTable->GetItem(Tool)->GetItem(PropCell::OutWidth)->SetValue(W);
    if (TImageDraw* Doc = FHost.Documents().Live()) {
        Doc->PaintTools().SetProcessWidth(W);
        Doc->SetProperty(u"OutWidth", W, true);
    }
}

void TBrushPanel::editBrushFlowChange(Integer F)
{
    if (FPending) return;
    const TShapeType Tool = FHost.ToolPanels().Tools().ShapeType();
    // Only these two tools keep a flow in the table. A row that is too short is first grown with
    // empty cells: one with 38 cells gets three more, so that cell 40 exists.
    if ((Tool == shBrush || Tool == shCloneStamp) && PropertyTable && Tool < PropertyTable->ItemCount()) {
        TRow* Row = PropertyTable->GetItem(Tool);
        while (Row->ItemCount() <= BrushFlowCell) Row->AddItem(String());
        Row->GetItem(BrushFlowCell)->SetValue(F);
    }
    // The live document takes the flow whichever tool is current.
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->PaintTools().SetProcessBrushFlow(F);
}

void TBrushPanel::DrawBrushPreview()
{
    TBitmap32* B = imgBrush->Bitmap();
    // The background is laid first, so the tip blends over the panel's colour, and a missing tip
    // leaves a plain patch instead of the previous picture.
    B->Clear(ColorToColor32(FHost.PanelBackColor()));
    if (TCustomBitmap32* Tip = TipPicture(FList->Index()); Tip && Tip->Width() > 0 && Tip->Height() > 0) {
        // The tip at the image's height, its shape kept, centred at the top.
        const Integer H = B->Height();
        // A 60 x 30 tip at height 26 becomes 52 wide and is drawn at (92 - 52) / 2 = 20. A very
        // narrow tip can round to 0, hence the minimum of 1 for the copy.
        const Integer W = static_cast<Integer>(std::lround(double(Tip->Width()) / Tip->Height() * H));
        TBitmap32 Copy;
        Copy.SetSize(std::max(W, 1), H);
        Copy.Clear(0);
        Tip->DrawTo(&Copy, TRect{0, 0, Copy.Width(), H}, TRect{0, 0, Tip->Width(), Tip->Height()});
        Copy.SetDrawMode(dmBlend);
        Copy.DrawTo(B, (B->Width() - Copy.Width()) / 2, 0);
    }
    imgBrush->SetHint(TipName(FList->Index()));
    imgBrush->Invalidate();
}
