/*
 * Edits the parameters of one frame preset and redraws the frame on the open document after each
 * finished change. The frame type and mode are read from the document's frame run when the dialog
 * is built, and they decide which rows appear, their ranges and where the values are kept.
 * ShowValues fills the controls, the event handlers ask the shared preview object for a new
 * drawing, and PreviewOnce turns the controls into one frame call. For type 2 the handlers also
 * write into a private copy of the preset's table. StoreValues carries the result to the settings,
 * or commits that copy.
 */
#include "dialogs/win/ImageFramesForm.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "dialogs/win/TexturePicture.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"

using namespace FrameDialog;

namespace {
// The button column starts at 8 + 300 + 8 = 316, so widening the bevel also needs a wider client
// area.
constexpr Integer BevelLeft = 8, BevelTop = 8, BevelWidth = 300, ClientW = 391;
}  // namespace

// The document's frame type and mode must be set before this runs, because FSetup is worked out
// from them once and is not refreshed later.
TfrmImageFrames::TfrmImageFrames(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TDataTable& Config,
                                 TDataTable* FrameDT, TMainWindowServices* Services, TColor BackColor)
    : TEffectDialog(AOwner, SkinData, Document, emNone,
                    {u"frmImageFrames", ClientW, 330, GetLangText(OptionText::Frame)}),
      FConfig(Config),
      FServices(Services),
      FType(Document.FrameRun().FrameType()),
      FMode(Document.FrameRun().FrameMode()),
      FSetup(FrameSetupFor(FType, FMode))
{
    // FTable stays null for the other types, and the handlers use that null test to tell whether a
    // change must also go into a table.
    if (FType == 2) FTable = std::make_unique<TFrameTableCopy>(FrameDT);
    if (TCell* C = ConfigCell(FolderRow, FolderCell)) FFolder = C->Text();

    bvBox = Placed(new TsfSkinBevel(this), this, BevelLeft, BevelTop, BevelWidth, 290);
    pnlParam = Placed(new TsfSkinPanel(this), this, BevelLeft + 2, BevelTop + 2, BevelWidth - 4, 286);
    pnlParam->SetCaption(String());
    pnlParam->SetColor(BackColor);
    const Integer W = BevelWidth - 4;
    // Three rows are built whatever the preset needs. SetupFrame, LayoutPanels and PreviewOnce
    // index all three without a null test, so unused rows are hidden rather than left out.
    for (Integer i = 0; i < 3; ++i) {
        auto* P = Placed(new TsfSkinPanel(this), pnlParam, 0, i * RowHeight, W, RowHeight);
        P->SetCaption(String());
        P->SetColor(BackColor);
        pnlParamRow[i] = P;
        lblParam[i] = Placed(new TLabel(this), P, 6, 10, 70, 16);
        lblParam[i]->SetAutoSize(false);
        sliderValue[i] = Placed(new TsfSkinSlider(this), P, 76, 7, 130, 22);
        sliderValue[i]->SetSkinData(SkinData);
        sliderValue[i]->SetIncrement(1);
        lblValue[i] = Placed(new TLabel(this), P, 208, 10, 38, 16);
        lblValue[i]->SetAutoSize(false);
        cbColor[i] = Placed(new TsfSkinColorButton(this), P, 246, 6, 46, 24);
        cbColor[i]->SetName(u"cbColor" + IntToStr(i + 1));
        cbColor[i]->SetSkinData(SkinData);
        cbColor[i]->SetUseSkinSize(false);
        chkStereo[i] = Placed(new TsfSkinCheckRadioBox(this), P, 76, 40, 120, 18);
        chkStereo[i]->SetSkinData(SkinData);
        chkStereo[i]->SetCaption(GetLangText(OptionText::ThreeDEdge));
        cbStereoWidth[i] = Placed(new TsfSkinComboBox(this), P, 200, 38, 50, 22);
        cbStereoWidth[i]->SetSkinData(SkinData);
        // The list holds 1 to 9, so a width is its item index plus one: width 3 is item 2.
        for (Integer k = 1; k <= 9; ++k) cbStereoWidth[i]->Items()->Add(IntToStr(k));
        cbStereoWidth[i]->SetVisible(false);
        sliderValue[i]->OnChange = [this, i](TObject*) { sliderValueChange(i); };
        sliderValue[i]->OnChanged = [this, i](TObject*) { sliderValueChanged(i); };
        cbColor[i]->OnChangeColor = [this, i](TObject*) { cbColorChangeColor(i); };
        chkStereo[i]->OnClick = [this, i](TObject*) { chkStereoClick(i); };
        cbStereoWidth[i]->OnChange = [this, i](TObject*) { cbStereoWidthChange(i); };
        if (FServices) {
            // The lambdas capture this pointer by value, so the services object has to outlive the
            // colour buttons.
            TMainWindowServices* S = FServices;
            cbColor[i]->SetMainWindowHandle(reinterpret_cast<HWND>(S->MainWindowHandle()));
            cbColor[i]->OnShowTrackMenu = [S](TObject* Sender) { S->clColorShowTrackMenu(Sender); };
            cbColor[i]->OnHideTrackMenu = [S](TObject* Sender) { S->clColorHideTrackMenu(Sender); };
            cbColor[i]->OnColorDialogClose = [S](TObject* Sender) { S->clColorColorDialogClose(Sender); };
            cbColor[i]->OnStartPickColor = [S](TObject* Sender) { S->StartPickColor(Sender); };
        }
    }
    pnlCheck = Placed(new TsfSkinPanel(this), pnlParam, 0, 3 * RowHeight, W, OptionRowHeight);
    pnlCheck->SetCaption(String());
    pnlCheck->SetColor(BackColor);
    chkOption1 = Placed(new TsfSkinCheckRadioBox(this), pnlCheck, 6, 6, 240, 18);
    chkOption1->SetSkinData(SkinData);
    editFile = Placed(new TsfSkinEdit(this), pnlCheck, 6, 30, 236, 22);
    btnFile = Placed(new TsfSkinButton(this), pnlCheck, 246, 29, 44, 24);
    btnFile->SetSkinData(SkinData);
    btnFile->SetCaption(u"...");
    lblTextureMissing = Placed(new TLabel(this), pnlCheck, 6, 56, 284, 16);
    lblTextureMissing->SetAutoSize(false);
    lblTextureMissing->SetVisible(false);
    chkOption1->OnClick = [this](TObject* S) { chkOption1Click(S); };
    btnFile->OnClick = [this](TObject* S) { btnFileClick(S); };

    // The preview is always on: no Preview box.
    MakeButtonColumn(BevelLeft + BevelWidth + 8, 68, false, 0);
    // The bevel, the panels and the file box wear the skin too.
    SetMissingSkinData(this, SkinData);
    // Comes last because ShowValues and the other overrides use the controls without testing them
    // for null.
    ControlsMade();
}

TfrmImageFrames::~TfrmImageFrames() = default;

// Gives a settings cell, adding empty cells to a short row: index 5 in a row of 3 cells adds
// three. The method is const, yet it can lengthen the table. A row outside the table or a negative
// index gives null, so callers test the result.
TCell* TfrmImageFrames::ConfigCell(Integer Row, Integer Index) const
{
    if (Row < 0 || Row >= FConfig.ItemCount() || Index < 0) return nullptr;
    TRow* R = FConfig.GetItem(Row);
    while (R->ItemCount() <= Index) R->AddItem(String());
    return R->GetItem(Index);
}

// The order matters: LayoutPanels reads the 3D tick that SetupFrame has just set, and
// ShowOptionRow then overrules the visibility LayoutPanels gave the first colour button.
void TfrmImageFrames::ShowValues()
{
    SetupFrame();
    LayoutPanels();
    if (FType == 1) {
        chkOption1->SetCaption(GetLangText(OptionText::UseTexturePicture));
        lblTextureMissing->SetCaption(GetLangText(EffectText::TextureFileMissing));
        // The path is kept escaped in its cell. StoreValues escapes it again, so the two calls
        // must stay a pair.
        if (TCell* C = ConfigCell(SettingsRow, TextureFileCell)) editFile->SetText(UnescapeCellText(C->Text()));
        if (TCell* C = ConfigCell(SettingsRow, TextureOptionCell)) chkOption1->SetChecked(C->AsBool());
        ShowOptionRow();
    }
}

// Sets names and ranges first and values second. Type 2 takes its values from the table copy, the
// other types from one settings cell that holds all three rows as text.
void TfrmImageFrames::SetupFrame()
{
    for (Integer i = 0; i < 3; ++i) {
        lblParam[i]->SetCaption(FSetup.RowShown[i] ? GetLangText(static_cast<OptionText>(FSetup.NameIndex[i]), true)
                                                   : String());
        sliderValue[i]->SetMinValue(FSetup.Min[i]);
        sliderValue[i]->SetMaxValue(FSetup.Max[i]);
    }
    if (FType == 2) {
        for (Integer i = 0; i < 3; ++i) {
            // A pattern with fewer than three layers leaves the remaining controls untouched.
            if (!FTable->HasRow(i)) continue;
            sliderValue[i]->SetValue(FTable->Width(i));
            cbColor[i]->SetColorValue(FTable->Color(i));
            chkStereo[i]->SetChecked(FTable->Stereo(i));
            cbStereoWidth[i]->SetItemIndex(FTable->StereoWidth(i) - 1);
        }
    } else {
        // A negative cell number means the preset has no stored values; the parser then gets empty
        // text.
        TCell* C = FSetup.Cell >= 0 ? ConfigCell(SettingsRow, FSetup.Cell) : nullptr;
        const TFrameValues V = ParseFrameValues(FSetup, C ? C->Text() : String());
        for (Integer i = 0; i < 3; ++i) {
            sliderValue[i]->SetValue(V.Value[i]);
            cbColor[i]->SetColorValue(V.Color[i]);
        }
    }
    // Written directly, so the captions are right even if setting a slider raised no change event.
    for (Integer i = 0; i < 3; ++i) ShowValue(i);
}

// Stacks the visible rows without gaps. With rows 0 and 2 shown, row 2 is placed at the height of
// row 0. The option row follows at the Y reached, and the bevel, panel and form take their heights
// from the same layout.
void TfrmImageFrames::LayoutPanels()
{
    const TFrameLayout L = FrameLayoutFor(FSetup, BevelTop);
    Integer Y = 0;
    for (Integer i = 0; i < 3; ++i) {
        pnlParamRow[i]->SetVisible(FSetup.RowShown[i]);
        cbColor[i]->SetVisible(FSetup.ColorShown[i]);
        chkStereo[i]->SetVisible(FSetup.StereoShown[i]);
        cbStereoWidth[i]->SetVisible(FSetup.StereoShown[i] && chkStereo[i]->Checked());
        if (!FSetup.RowShown[i]) continue;
        pnlParamRow[i]->SetBounds(0, Y, pnlParamRow[i]->Width(), L.Row[i]);
        Y += L.Row[i];
    }
    pnlCheck->SetVisible(FSetup.OptionRow);
    pnlCheck->SetBounds(0, Y, pnlCheck->Width(), OptionRowHeight);
    bvBox->SetHeight(L.Bevel);
    pnlParam->SetHeight(L.Panel);
    SetClientHeight(L.Form);
}

void TfrmImageFrames::ShowValue(Integer Row)
{
    lblValue[Row]->SetCaption(IntToStr(sliderValue[Row]->Value()) + (FSetup.Percent[Row] ? u"%" : u""));
}

// The texture edit and its button while the option is ticked, the colour
// otherwise; the note when the named texture is gone.
void TfrmImageFrames::ShowOptionRow()
{
    const bool Texture = chkOption1->Checked();
    editFile->SetVisible(Texture);
    btnFile->SetVisible(Texture);
    // Both conditions are needed: a preset that shows no colour in row 0 must not gain one when
    // the option is unticked.
    cbColor[0]->SetVisible(!Texture && FSetup.ColorShown[0]);
    const String Name = editFile->Text();
    lblTextureMissing->SetVisible(Texture && !Name.empty() && !FileExists(Name));
}

void TfrmImageFrames::Recompute()
{
    // Changes that arrive while the preview is pending ask for nothing.
    if (FPreview->Pending) return;
    FPreview->OptionChanged();
}

// Runs on each step of the slider. The table copy is updated before the preview is told, because
// PreviewOnce draws type 2 from the table and not from the sliders.
void TfrmImageFrames::sliderValueChange(Integer Row)
{
    ShowValue(Row);
    if (FTable) FTable->SetWidth(Row, sliderValue[Row]->Value());
    FPreview->ValueChange();
}

void TfrmImageFrames::sliderValueChanged(Integer) { FPreview->ValueChanged(); }

void TfrmImageFrames::cbColorChangeColor(Integer Row)
{
    if (FTable) FTable->SetColor(Row, cbColor[Row]->ColorValue());
    Recompute();
}

void TfrmImageFrames::chkStereoClick(Integer Row)
{
    cbStereoWidth[Row]->SetVisible(FSetup.StereoShown[Row] && chkStereo[Row]->Checked());
    if (FTable) FTable->SetStereo(Row, chkStereo[Row]->Checked());
    Recompute();
}

void TfrmImageFrames::cbStereoWidthChange(Integer Row)
{
    // The reverse of SetupFrame: item 0 is stored as width 1.
    if (FTable) FTable->SetStereoWidth(Row, cbStereoWidth[Row]->ItemIndex() + 1);
    Recompute();
}

void TfrmImageFrames::chkOption1Click(TObject*)
{
    ShowOptionRow();
    Recompute();
}

Integer TfrmImageFrames::Ask(const String& Text, Cardinal Flags)
{
    if (OnMessage) return OnMessage(Text, Flags);
    return Application->MessageBox(Text, EditionTitle, Flags);
}

// Resolves the starting folder, lets the user choose, checks the picture and only then puts its
// path in the box. A cancelled choice or a refused picture leaves the previous path and the
// preview as they were.
void TfrmImageFrames::btnFileClick(TObject*)
{
    FFolder = FrameDialog::TextureFolder(FFolder, ProgramFolder);
    const String File = ChooseTexturePicture(OnChooseFile, FFolder);
    if (File.empty()) return;
    // Kept before the picture is checked, so the next choice starts here even after a refusal.
    FFolder = ExtractFilePath(File);
    // Lets the windows repaint after the file dialog closes, before the picture is checked.
    Application->ProcessMessages();
    if (!TexturePictureAccepted(File, [this](const String& Text, Cardinal Flags) { return Ask(Text, Flags); })) return;
    editFile->SetText(File);
    lblTextureMissing->SetVisible(false);
    FPreview->OptionChanged();
}

// Refuses OK only when the texture option is ticked with no path. A path whose file has gone is
// not stopped here; ShowOptionRow shows a note for it.
bool TfrmImageFrames::MayConfirm()
{
    const bool Texture = FType == 1 && chkOption1->Checked();
    if (Texture && editFile->Text().empty()) {
        Ask(GetLangText(OptionText::ChooseTexturePictureFirst), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// Types 0 and 1 join the three rows into one cell, type 1 adds its option and path, and type 2
// commits its table. For any other type only the texture folder can be written.
void TfrmImageFrames::StoreValues()
{
    if (FType == 0 || FType == 1) {
        TFrameValues V;
        for (Integer i = 0; i < 3; ++i) {
            V.Value[i] = sliderValue[i]->Value();
            V.Color[i] = cbColor[i]->ColorValue();
        }
        if (TCell* C = FSetup.Cell >= 0 ? ConfigCell(SettingsRow, FSetup.Cell) : nullptr)
            C->SetText(JoinFrameValues(FSetup, V));
    }
    if (FType == 1) {
        if (TCell* C = ConfigCell(SettingsRow, TextureOptionCell)) C->SetAsBool(chkOption1->Checked());
        if (TCell* C = ConfigCell(SettingsRow, TextureFileCell)) C->SetText(EscapeCellText(editFile->Text()));
    }
    // What the dialog changed reaches the preset and the settings only now.
    if (FTable) FTable->Commit();
    // Compared first, so an unchanged folder does not touch the settings table.
    if (TCell* C = ConfigCell(FolderRow, FolderCell); C && C->Text() != FFolder) C->SetText(FFolder);
}

// ---------------------------------------------------------------------------

void TfrmImageFrames::EffectBegin() { FDocument.FrameRun().FrameBegin(); }

void TfrmImageFrames::EffectEnd(bool IsApply) { FDocument.FrameRun().FrameEnd(IsApply); }

// Draws one preview from the present state of the controls. Each type has its own frame call with
// its own parameters, and any type other than 0, 1 and 2 takes the last one. The document is
// redrawn after the call.
void TfrmImageFrames::PreviewOnce()
{
    auto V = [this](Integer i) { return sliderValue[i]->Value(); };
    auto C = [this](Integer i) { return cbColor[i]->ColorValue(); };
    switch (FType) {
        case 0: FDocument.FrameRun().FrameDo0(V(0), C(0), V(1), C(1), V(2), C(2), false); break;
        // Unticking the option leaves the path in the box but does not pass it, so ticking it
        // again brings the same texture back.
        case 1: FDocument.FrameRun().FrameDo1(V(0), C(0), V(1), chkOption1->Checked() ? editFile->Text() : String()); break;
        case 2: FDocument.FrameRun().FrameDo2(FTable->Table()); break;
        default: FDocument.FrameRun().FrameDo3(V(0), C(0)); break;
    }
    FDocument.Draw();
}
