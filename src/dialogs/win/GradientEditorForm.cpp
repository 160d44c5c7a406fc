/*
 * Edits a table of gradient presets: a grid of tiles picks the row, and a stop strip with colour,
 * word and opacity controls changes it. FStops holds the gradient being worked on; user actions
 * change it first, then the markers, controls and bar are brought into line with it. Its contents
 * go back to the table when another tile is picked, when a preset is added and on OK, while the
 * current row's number is stored only on OK. FPending marks the times when code, not the user,
 * sets the controls, so their handlers do not write back.
 */
#include "dialogs/win/GradientEditorForm.h"

#include <algorithm>
#include <cmath>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/GradientPaint.h"
#include "dialogs/win/GradientStopStrip.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "dialogs/win/ShadowReflectForms.h"
#include "dialogs/win/ThumbGrid.h"
#include "foundation/Global.h"
#include "foundation/Global_Helpers.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

// FStops and the strip are both built from these numbers, which keeps markers and bar aligned: the
// bar spans 16 to 384 across and 29 to 60 down, and FStops gets 60, its lower edge.
constexpr Integer BarLeft = 16, BarTop = 29, BarWidth = 368, BarHeight = 31;

}  // namespace

TfrmGradientEditor::TfrmGradientEditor(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Main,
                                       TDataTable& Table, TColor Fore, TColor Back)
    : TForm(AOwner), FMain(Main), FTable(Table), FStops(BarLeft, BarTop + BarHeight, BarWidth)
{
    SetName(u"frmGradientEditor");
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetClientWidth(418);
    SetClientHeight(389);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->SetBorderIcons(sfbiSystemMenu);
    sfSkinForm1->SetSkinData(SkinData);
    // Set before LoadStops runs; the tile painter below reads both as well, so tiles and editor
    // use the same pair of colours.
    FStops.ForeColor = Fore;
    FStops.BackColor = Back;

    const TDialogControls Make(this, SkinData, Main ? Main->PanelBackColor() : clBtnFace);

    // Presets.
    gbPreset = Make.Panel(this, 8, 8, 300, 150);
    Make.Label(gbPreset, 8, 4, 200, GetLangText(MainText::GradientPresets));
    pnlThumb = Make.Panel(gbPreset, 8, 22, 261 + TThumbGrid::ScrollWidth + 5, 100);
    FThumbs = std::make_unique<TThumbGrid>(this, SkinData, pnlThumb, 32, 33, 80);
    ScrollBar2 = FThumbs->ScrollBar();
    FThumbs->TileCursor = crDefault;
    // Asked of the table at each call, so a refresh after adding or deleting sees the new number
    // of rows.
    FThumbs->Count = [this] { return FTable.ItemCount(); };
    FThumbs->OnPaint = [this](Integer i, TBitmap32& Picture) {
        PaintGradientPresetTile(Picture, *FTable.GetItem(i), FStops.ForeColor, FStops.BackColor, i == FGradientIndex);
    };
    // A right press selects the tile before the menu opens, so Delete acts on the preset under the
    // pointer. pmThumb is made further down, which is fine because it is read only when a press
    // comes.
    FThumbs->OnTileDown = [this](Integer Index, TMouseButton Button, TPoint At) {
        ThumbMouseDown(Index, Button == mbRight);
        if (Button == mbRight) pmThumb->Popup(At.X, At.Y);
    };
    FThumbs->OnHint = [this](Integer Index) {
        // A row can have fewer cells than there are languages; it then gives an empty hint instead
        // of reading past its end.
        const bool Named = Index < FTable.ItemCount() && NameCell() < FTable.GetItem(Index)->ItemCount();
        return Named ? FTable.GetItem(Index)->GetItem(NameCell())->Text() : String();
    };
    lblGradientName = Make.Label(gbPreset, 8, 128, 60, GetLangText(MainText::Name, true));
    editName = Placed(new TsfSkinEdit(this), gbPreset, 70, 125, 140, 22);
    editName->SetSkinData(SkinData);
    editName->SetMaxLength(50);
    btnCreateNew = Make.Button(gbPreset, 216, 124, 76, GetLangText(MainText::New));
    btnOk = Make.Button(this, 320, 12, 90, GetLangText(MainText::Ok));
    btnOk->SetDefault(true);
    btnCancel = Make.Button(this, 320, 44, 90, GetLangText(MainText::Cancel));
    btnCancel->SetCancel(true);

    // The stop editor.
    gbEditor = Make.Panel(this, 8, 166, 402, 215);
    Make.Label(gbEditor, 8, 4, 200, GetLangText(MainText::Gradient));
    // An outlined caret over every stop's marker.
    FStrip = std::make_unique<TGradientStopStrip>(this, gbEditor, FStops,
                                                  TRect{BarLeft, BarTop, BarLeft + BarWidth, BarTop + BarHeight}, true);
    FStrip->NewStopColor = [this] { return cbPointColor->ColorValue(); };
    FStrip->OnSelect = [this] { ShowStopValues(); };
    FStrip->OnAdd = FStrip->OnMove = [this] {
        PlaceMarkers();
        ShowStopValues();
        DrawGradientBar();
    };
    // A press on the bar takes its colour for the selected stop.
    FStrip->Bar()->SetCursor(crHandPoint);
    FStrip->Bar()->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y, TCustomLayer*) {
        TBitmap32* B = FStrip->Bar()->Bitmap();
        // The press can fall outside the picture, where there is no pixel to read.
        if (X < 0 || Y < 0 || X >= B->Width() || Y >= B->Height()) return;
        // The colour without its alpha; the stop's opacity stays.
        cbPointColor->SetColorValue(Color32ToWinColor(B->Pixel(X, Y)));
        // This call carries the colour into the stop and unticks both word boxes.
        cbPointColorChangeColor();
    };

    gbColorPoint = Make.Panel(gbEditor, 8, 98, 386, 110);
    Make.Label(gbColorPoint, 8, 4, 200, GetLangText(MainText::ColourStop));
    lblPointColor = Make.Label(gbColorPoint, 8, 30, 60, GetLangText(MainText::StopColour, true));
    cbPointColor = Placed(new TsfSkinColorButton(this), gbColorPoint, 70, 26, 60, 24);
    // The name must not be empty: while the colour menu is open, a copy of it in FColorButtonName
    // means that no colour has been chosen yet.
    cbPointColor->SetName(u"cbPointColor");
    cbPointColor->SetSkinData(SkinData);
    // The two words on a row of their own: their captions need the width.
    rdoForeColor = Placed(new TsfSkinCheckRadioBox(this), gbColorPoint, 70, 86, 150, 20);
    rdoForeColor->SetSkinData(SkinData);
    rdoForeColor->SetCaption(GetLangText(MainText::GradientStartColour));
    rdoBackColor = Placed(new TsfSkinCheckRadioBox(this), gbColorPoint, 228, 86, 150, 20);
    rdoBackColor->SetSkinData(SkinData);
    rdoBackColor->SetCaption(GetLangText(MainText::GradientEndColour));
    lblPointOpacity = Make.Label(gbColorPoint, 8, 64, 60, GetLangText(MainText::Opacity, true));
    sliderPointOpacity = Placed(new TsfSkinSlider(this), gbColorPoint, 70, 60, 180, 22);
    sliderPointOpacity->SetSkinData(SkinData);
    sliderPointOpacity->SetMinValue(0);
    sliderPointOpacity->SetMaxValue(100);
    sliderPointOpacity->SetIncrement(1);
    lblPointOpacityValue = Make.Label(gbColorPoint, 254, 64, 40, String());
    btnDeletePoint = Make.Button(gbColorPoint, 300, 60, 76, GetLangText(MainText::Delete));
    // The opacity row stands above the two colour choices: Tab reaches it first.
    sliderPointOpacity->SetTabOrder(rdoForeColor->TabOrder());
    // The tab order is read again because moving the slider has pushed rdoForeColor back: from 3,
    // say, the slider takes 3 and Delete then takes 4, between the two.
    btnDeletePoint->SetTabOrder(rdoForeColor->TabOrder());

    pmThumb = new TsfSkinPopupMenu(this);
    pmThumb->SetSkinData(SkinData);
    muNew = new TMenuItem(pmThumb);
    muNew->SetCaption(GetLangText(MainText::New));
    muDelete = new TMenuItem(pmThumb);
    muDelete->SetCaption(GetLangText(MainText::Delete));
    pmThumb->Items()->Add(muNew);
    pmThumb->Items()->Add(muDelete);
    // The number of rows changes while the dialog is open, so this is decided at each opening; the
    // last remaining preset cannot be deleted.
    pmThumb->OnPopup = [this](TObject*) { muDelete->SetEnabled(FTable.ItemCount() > 1); };
    muNew->OnClick = [this](TObject*) { btnCreateNewClick(); };
    muDelete->OnClick = [this](TObject*) { muDeleteClick(); };

    SetCaption(GetLangText(MainText::GradientEditor));
    cbPointColor->SetMainWindowHandle(Handle());
    cbPointColor->OnChangeColor = [this](TObject*) { cbPointColorChangeColor(); };
    cbPointColor->OnStartPickColor = [this](TObject* S) {
        if (FMain) FMain->StartPickColor(S);
    };
    cbPointColor->OnShowTrackMenu = [this](TObject* S) {
        if (FMain) FMain->clColorShowTrackMenu(S);
        // Marks the choice as open. cbPointColorChangeColor empties the name when a colour is
        // taken, and OnHideTrackMenu reads the difference.
        FColorButtonName = cbPointColor->Name();
        FStops.BeginColorPreview();
    };
    cbPointColor->OnHideTrackMenu = [this](TObject* S) {
        if (FMain) FMain->clColorHideTrackMenu(S);
        // No choice: the stop as it was, a word staying a word.
        if (FStops.EndColorPreview(FColorButtonName.empty())) {
            PlaceMarkers();
            ShowStopValues();
            DrawGradientBar();
        }
        FColorButtonName.clear();
    };
    cbPointColor->OnColorDialogClose = [this](TObject* S) {
        if (FMain) FMain->clColorColorDialogClose(S);
    };
    rdoForeColor->OnClick = [this](TObject*) { WordClick(true); };
    rdoBackColor->OnClick = [this](TObject*) { WordClick(false); };
    sliderPointOpacity->OnChange = [this](TObject*) {
        // The caption follows the slider even when code moves it, so it comes before the FPending
        // test. Caption and stop round alike: 49.6 shows as 50% and is stored as 50.
        lblPointOpacityValue->SetCaption(IntToStr(std::lround(sliderPointOpacity->Value())) + u"%");
        if (FPending) return;
        FStops.SetCurrentOpacity(static_cast<Integer>(std::lround(sliderPointOpacity->Value())));
        DrawGradientBar();
    };
    btnDeletePoint->OnClick = [this](TObject*) { btnDeletePointClick(); };
    btnCreateNew->OnClick = [this](TObject*) { btnCreateNewClick(); };
    btnOk->OnClick = [this](TObject*) { btnOkClick(); };
    btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [](TObject*, TCloseAction&) { ActiveFormWindow = nullptr; };
    ActiveFormWindow = Handle();

    // A current preset past the end (rows deleted by a cancelled session) is
    // the last row.
    FGradientIndex = ClampPresetIndex(FTable.GetProp(1)->Value(), FTable.ItemCount());
    FGradientIndex_B = FGradientIndex;
    // The stops must be loaded before one is selected, and selected before its values are shown.
    // The bar and tiles wait for FormShow.
    LoadStops();
    FStops.Select(0);
    ShowStopValues();
}

TfrmGradientEditor::~TfrmGradientEditor()
{
    // ActiveFormWindow may belong to a later form by now; only this form's own claim is withdrawn.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

// Names stand one cell per language from FirstName on: with LangColumn 2 the name is at FirstName
// + 2.
Integer TfrmGradientEditor::NameCell() const { return GradientPresetCell::FirstName + LangColumn; }

void TfrmGradientEditor::FormShow(TObject*)
{
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    DrawGradientBar();
    FThumbs->CreateTiles();
    FThumbs->Refresh(true);
    // The scroll position counts pixels, 32 to a row of tiles. With 8 columns, preset 17 is in row
    // 2, so the position becomes 64 and brings that row into view.
    if (ScrollBar2->Visible() && FGradientIndex >= 0)
        ScrollBar2->SetPosition((FGradientIndex / FThumbs->Columns()) * 32);
}

// ---------------------------------------------------------------------------
// Stops

void TfrmGradientEditor::LoadStops()
{
    // Without a valid row, as with an empty table, the stops are loaded from empty texts and the
    // name is cleared.
    if (FGradientIndex >= 0 && FGradientIndex < FTable.ItemCount()) {
        TRow* Row = FTable.GetItem(FGradientIndex);
        // A cell missing from a short row reads as empty text.
        auto Cell = [Row](Integer C) { return C < Row->ItemCount() ? Row->GetItem(C)->Text() : String(); };
        FStops.Load(Cell(GradientPresetCell::Colors), Cell(GradientPresetCell::Opacities),
                    Cell(GradientPresetCell::Positions));
        editName->SetText(Cell(NameCell()));
    } else {
        FStops.Load(String(), String(), String());
        editName->SetText(String());
    }
    PlaceMarkers();
}

void TfrmGradientEditor::PlaceMarkers()
{
    FStrip->PlaceMarkers();
    // Whether a stop may go depends on the current set of stops, so this is asked again whenever
    // the markers are placed.
    btnDeletePoint->SetEnabled(FStops.CanDelete());
}

void TfrmGradientEditor::ShowStopValues()
{
    // Setting the boxes and the slider can run their handlers. With FPending up these return
    // early; otherwise showing a stop could write values of the stop shown before into it.
    FPending = true;
    const Integer I = FStops.Index();
    cbPointColor->SetColorValue(FStops.ColorOf(I));
    rdoForeColor->SetChecked(FStops.IsForeWord(I));
    rdoBackColor->SetChecked(FStops.IsBackWord(I));
    sliderPointOpacity->SetValue(FStops.OpacityOf(I));
    lblPointOpacityValue->SetCaption(IntToStr(FStops.OpacityOf(I)) + u"%");
    FStrip->ShowSelected();
    FPending = false;
}

void TfrmGradientEditor::DrawGradientBar() { FStrip->PaintBar(); }

void TfrmGradientEditor::cbPointColorChangeColor()
{
    // Emptied even when FPending is set: this tells OnHideTrackMenu that a colour was chosen, so
    // the preview is kept rather than undone.
    FColorButtonName.clear();
    if (FPending) return;
    FStops.SetCurrentColor(cbPointColor->ColorValue());
    FStrip->Marker(FStops.Index())->Brush()->SetColor(cbPointColor->ColorValue());
    // A plain colour replaces either word, so both boxes are cleared, with FPending up to keep
    // WordClick from answering.
    FPending = true;
    rdoForeColor->SetChecked(false);
    rdoBackColor->SetChecked(false);
    FPending = false;
    DrawGradientBar();
}

void TfrmGradientEditor::WordClick(bool Fore)
{
    if (FPending) return;
    FPending = true;
    TsfSkinCheckRadioBox* Box = Fore ? rdoForeColor : rdoBackColor;
    TsfSkinCheckRadioBox* Other = Fore ? rdoBackColor : rdoForeColor;
    // The box has already changed when its click arrives, so this is the new state: true puts the
    // word into the stop, false takes it out, with the button's colour passed along in both cases.
    const bool On = Box->Checked();
    if (Fore)
        FStops.SetCurrentForeWord(On, cbPointColor->ColorValue());
    else
        FStops.SetCurrentBackWord(On, cbPointColor->ColorValue());
    // A stop holds one word at most. The button then shows the colour the word stands for; after
    // unticking it keeps the colour it had.
    if (On) {
        Other->SetChecked(false);
        cbPointColor->SetColorValue(FStops.ColorOf(FStops.Index()));
    }
    // Read back from FStops, so it must follow the change made above.
    FStrip->Marker(FStops.Index())->Brush()->SetColor(FStops.ColorOf(FStops.Index()));
    FPending = false;
    DrawGradientBar();
}

void TfrmGradientEditor::PreviewColor(TColor Color)
{
    // Colours that arrive while no colour menu is open are ignored, so a late message cannot alter
    // a stop.
    if (!FStops.ColorPreviewOpen()) return;
    FStops.PreviewColor(Color);
    // Only the marker and the bar show the passing colour; cbPointColor keeps its value until a
    // choice is made.
    FStrip->Marker(FStops.Index())->Brush()->SetColor(Color);
    DrawGradientBar();
}

void TfrmGradientEditor::Dispatch(TMessage& Message)
{
    std::optional<TColor> Color;
    // Other messages go on to the form. A preview message without a colour ends here and changes
    // nothing.
    if (!IsColorPreviewMessage(Message, Color)) return TForm::Dispatch(Message);
    if (Color) PreviewColor(*Color);
}

void TfrmGradientEditor::btnDeletePointClick()
{
    // When FStops refuses the deletion, nothing needs redrawing. Otherwise the markers are placed
    // again and the controls turn to the stop that is now selected.
    if (!FStops.DeleteCurrent()) return;
    PlaceMarkers();
    ShowStopValues();
    DrawGradientBar();
}

// ---------------------------------------------------------------------------
// Presets

void TfrmGradientEditor::SavePreset()
{
    // Writes to the row FGradientIndex names, so it must be called before that index moves to
    // another preset.
    StoreGradientPreset(FTable, FGradientIndex, FStops.ColorsText(), FStops.OpacitiesText(), FStops.PositionsText(),
                        NameCell(), editName->Text());
}

void TfrmGradientEditor::ThumbMouseDown(Integer Index, bool)
{
    // Pressing the selected tile must not reload its row, or edits not yet stored would be lost.
    // Tiles past the last row have no preset.
    if (Index == FGradientIndex || Index >= FTable.ItemCount()) return;
    // Going from preset 2 to 5 stores the edits in row 2, moves the index, redraws tile 2 without
    // its selection mark and tile 5 with it, then loads row 5.
    SavePreset();
    FGradientIndex_B = FGradientIndex;
    FGradientIndex = Index;
    FThumbs->Draw(FGradientIndex_B);
    FThumbs->Draw(FGradientIndex);
    LoadStops();
    FStops.Select(0);
    ShowStopValues();
    DrawGradientBar();
}

void TfrmGradientEditor::btnCreateNewClick()
{
    // The stops and name now in the editor become the new row, so they need no reloading. The row
    // selected before is not written here and keeps what it last stored.
    const Integer New = AppendGradientPreset(FTable, FStops.ColorsText(), FStops.OpacitiesText(),
                                             FStops.PositionsText(), NameCell(), editName->Text());
    // The table has grown by one, so the tiles are made anew before the refresh paints them.
    FThumbs->CreateTiles();
    FGradientIndex = FGradientIndex_B = New;
    FThumbs->Refresh(false);
    // The new preset is the last one, so the grid scrolls to its end.
    if (ScrollBar2->Visible()) ScrollBar2->SetPosition(ScrollBar2->Max());
    FThumbs->Draw(-1);
}

void TfrmGradientEditor::muDeleteClick()
{
    // Tested here too, so the rule does not rest on the menu item being disabled.
    if (FTable.ItemCount() <= 1) return;
    // Edits of the row are not stored first, as the row is about to go. The returned index is the
    // preset to select next, and its stops replace those in the editor.
    FGradientIndex = DeleteGradientPreset(FTable, FGradientIndex);
    FGradientIndex_B = FGradientIndex;
    FThumbs->Refresh(false);
    LoadStops();
    FStops.Select(0);
    ShowStopValues();
    DrawGradientBar();
}

void TfrmGradientEditor::btnOkClick()
{
    // Edits made since the last change of tile exist only in FStops and the name box until this
    // call.
    SavePreset();
    FTable.GetProp(1)->SetValue(FGradientIndex);
    SetModalResult(mrOk);
}
