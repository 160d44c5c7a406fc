/*
 * Builds the watermark dialog, fills it from the stored settings row and sends the state of its
 * controls to the main window whenever one of them changes. Each event handler updates its own
 * part of the dialog and then ends in ApplyWatermark, which does nothing until the constructor has
 * raised FLoaded. FLocationType selects which two of the four values in FDistances the two
 * distance edits show, so LayOut and LoadSettings must run after every change of it. FPending
 * keeps the edits from writing back while LoadSettings fills them. The settings row is written in
 * btnOkClick alone.
 */
#include "dialogs/win/ImageWatermarkForm.h"

#include <algorithm>

#include "dialogs/ImageSizeRules.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"

namespace {

// btnOkClick calls Set on the returned object and has no separate saving step, so the object
// stands for the settings row itself.
TStoredWatermark Stored() { return Settings::Watermark(); }
// The cell holds escaped text: it is read through UnescapeCellText and written through
// EscapeCellText.
TCell& KeptFolder() { return Settings::Editor().PictureFolder.Cell(); }
String Colon(BatchText Text) { return GetLangText(Text, true); }

TsfSkinCheckRadioBox* Box(TComponent* Owner, TWinControl* Parent, Integer X, Integer Y, Integer W, const String& Caption)
{
    auto* B = Placed(new TsfSkinCheckRadioBox(Owner), Parent, X, Y, W, 20);
    B->SetCaption(Caption);
    return B;
}

}  // namespace

// The order matters: controls first, then their handlers, then the stored values, and FLoaded
// last. Handlers that run while the values are filled in can set labels and visibility but show
// nothing on the document.
TfrmImageWatermark::TfrmImageWatermark(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Services)
    : TForm(AOwner), InfoMessage(DefaultInfoMessage()), ChooseFile(DefaultChoosePicture()), FServices(Services)
{
    ActiveFormWindow = Handle();
    sfSkinForm1 =
        MakeDialogFrame(*this, SkinData, {u"frmImageWatermark", 360, 348, GetLangText(BatchText::WatermarkCaption)});

    lblEnableWatermark = PlacedLabel(this, this, 14, 16, Colon(BatchText::UseWatermark));
    chkEnable = Box(this, this, 110, 14, 200, String());
    pnlWMImage = Placed(new TsfSkinPanel(this), this, 8, 42, 344, 264);
    pnlWMImage->SetCaption(String());

    lblWatermarkLocation = PlacedLabel(this, pnlWMImage, 10, 12, Colon(BatchText::Place));
    rbLocationType1 = Box(this, pnlWMImage, 100, 10, 110, GetLangText(BatchText::Single));
    rbLocationType2 = Box(this, pnlWMImage, 216, 10, 110, GetLangText(BatchText::Tiled));
    for (TsfSkinCheckRadioBox* R : {rbLocationType1, rbLocationType2}) MakeRadio(R, 1);
    cbLocation = Placed(new TsfSkinComboBox(this), pnlWMImage, 100, 40, 150, 22);
    // The position in this list is what is stored as the location, so the five texts following
    // TopLeft must keep their order.
    for (Integer I = 0; I < 5; ++I) cbLocation->Items()->Add(GetLangText(BatchText::TopLeft, I));
    lblDistance1 = PlacedLabel(this, pnlWMImage, 10, 91, String());
    lblDistance2 = PlacedLabel(this, pnlWMImage, 10, 120, String());
    editDistance1 = Placed(new TsfSkinSpinEdit(this), pnlWMImage, 100, 89, 37, 22);
    editDistance2 = Placed(new TsfSkinSpinEdit(this), pnlWMImage, 100, 118, 37, 22);
    lblPercent1 = PlacedLabel(this, pnlWMImage, 142, 90, u"%");
    lblPercent2 = PlacedLabel(this, pnlWMImage, 142, 119, u"%");

    lblWatermarkAngle = PlacedLabel(this, pnlWMImage, 10, 166, Colon(BatchText::Angle));
    sliderAngle = Placed(new TsfSkinSlider(this), pnlWMImage, 100, 162, 180, 22);
    sliderAngle->SetMinValue(-90);
    sliderAngle->SetMaxValue(90);
    sliderAngle->SetIncrement(1);
    lblAngle = PlacedLabel(this, pnlWMImage, 290, 166, String());
    lblWatermarkOpacity = PlacedLabel(this, pnlWMImage, 10, 194, Colon(BatchText::Opacity));
    sliderOpacity = Placed(new TsfSkinSlider(this), pnlWMImage, 100, 190, 180, 22);
    sliderOpacity->SetMinValue(0);
    sliderOpacity->SetMaxValue(255);
    // Only a starting value: the stored opacity replaces it further down.
    sliderOpacity->SetValue(77);
    lblOpacity = PlacedLabel(this, pnlWMImage, 290, 194, String());
    lblWatermarkFile = PlacedLabel(this, pnlWMImage, 10, 222, Colon(BatchText::PictureFile));
    editFile = Placed(new TsfSkinEdit(this), pnlWMImage, 100, 218, 200, 22);
    btnFile = Placed(new TsfSkinSpeedButton(this), pnlWMImage, 304, 218, 30, 22);
    btnFile->SetCaption(u"...");
    chkUseTransparentColor = Box(this, pnlWMImage, 100, 244, 180, GetLangText(BatchText::TransparentColour));
    clWMTransColor = Placed(new TsfSkinColorButton(this), pnlWMImage, 290, 240, 40, 22);
    clWMTransColor->SetName(u"clWMTransColor");
    clWMTransColor->SetDrawColorMarker(true);
    BindColorButton(clWMTransColor, Services);
    // The text kind is not offered: the watermark is always a picture.
    rbWatermarkType1 = Box(this, this, 0, 0, 10, String());
    rbWatermarkType2 = Box(this, this, 0, 0, 10, String());
    rbWatermarkType1->SetVisible(false);
    rbWatermarkType2->SetVisible(false);

    PlaceOkCancel(this, 188, 316, btnOk, btnCancel);
    SetMissingSkinData(this, SkinData);
    ApplyChineseDialogFont(*this, *sfSkinForm1);

    chkEnable->OnClick = [this](TObject* S) { chkEnableClick(S); };
    rbLocationType1->OnClick = [this](TObject* S) { rbLocationTypeClick(S); };
    rbLocationType2->OnClick = [this](TObject* S) { rbLocationTypeClick(S); };
    editDistance1->OnChange = [this](TObject* S) { editDistanceChange(S); };
    editDistance2->OnChange = [this](TObject* S) { editDistanceChange(S); };
    sliderAngle->OnChange = [this](TObject* S) { sliderAngleChange(S); };
    sliderOpacity->OnChange = [this](TObject* S) { sliderOpacityChange(S); };
    cbLocation->OnChange = [this](TObject*) { ApplyWatermark(); };
    editFile->OnChange = [this](TObject*) { ApplyWatermark(); };
    clWMTransColor->OnChangeColor = [this](TObject*) { ApplyWatermark(); };
    chkUseTransparentColor->OnClick = [this](TObject* S) { chkUseTransparentColorClick(S); };
    btnFile->OnClick = [this](TObject* S) { btnFileClick(S); };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };

    // The stored settings.
    TStoredWatermark WM = Stored();
    // All four distances are read before a location button is ticked, because LoadSettings takes
    // the values of the edits from this array, whether it is called below or from the click
    // handler.
    for (Integer I = 0; I < 4; ++I) FDistances[I] = WM.Distance(I).Get();
    chkEnable->SetChecked(WM.Enabled.Get());
    // Any stored value other than 1 counts as the single picture.
    FLocationType = WM.LocationType.Get() == 1 ? 1 : 0;
    (FLocationType == 1 ? rbLocationType2 : rbLocationType1)->SetChecked(true);
    // Sets the ranges of the two edits for this location type; LoadSettings below then puts the
    // values in.
    LayOut();
    // A stored value outside the list is brought to its nearest end: 7 selects entry 4, -1 selects
    // entry 0.
    cbLocation->SetItemIndex(std::clamp(WM.Location.Get(), 0, 4));
    const Integer Angle = WM.Angle.Get();
    // The settings keep the angle in another form than the slider's -90 to 90; btnOkClick turns it
    // back with StoredWatermarkAngle.
    sliderAngle->SetValue(ShownWatermarkAngle(Angle));
    sliderOpacity->SetValue(WM.Opacity.Get());
    editFile->SetText(UnescapeCellText(WM.File.Get()));
    chkUseTransparentColor->SetChecked(WM.UseTransparentColor.Get());
    clWMTransColor->SetColorValue(static_cast<TColor>(WM.TransparentColor.Get()));
    const bool Picture = WM.Kind.Get() == 0;
    for (TControl* C : std::initializer_list<TControl*>{lblWatermarkFile, editFile, btnFile, chkUseTransparentColor})
        C->SetVisible(Picture);
    // The handlers are called directly so that visibility and value labels fit the loaded state
    // even where setting a value raised no event. Their ApplyWatermark calls return at once, as
    // FLoaded is still false.
    chkEnableClick(chkEnable);
    chkUseTransparentColorClick(chkUseTransparentColor);
    sliderAngleChange(sliderAngle);
    sliderOpacityChange(sliderOpacity);
    LoadSettings();
    // From here on a change in a control reaches the document; opening the dialog has not applied
    // anything by itself.
    FLoaded = true;
}

void TfrmImageWatermark::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

// Passes the whole state on each call: all four distances whatever the location type, and the
// enable tick as an argument, so unticking it is sent too. With an empty file box no call is made,
// and what the main window was last given stands.
void TfrmImageWatermark::ApplyWatermark()
{
    if (!FLoaded || editFile->Text().empty()) return;
    // Counted before the services are checked, so a dialog made without a main window still counts
    // its calls.
    ++FApplied;
    if (!FServices) return;
    FServices->AddWatermark(chkEnable->Checked(), editFile->Text(), FLocationType, cbLocation->ItemIndex(),
                            FDistances[0], FDistances[1], FDistances[2], FDistances[3], sliderAngle->Value(),
                            sliderOpacity->Value(), chkUseTransparentColor->Checked(), clWMTransColor->ColorValue());
}

// The labels, edits and ranges of the distance rows of the location type.
void TfrmImageWatermark::LayOut()
{
    // Positions follow the label tops of the type's record: a label at 91 puts its edit at 89 and
    // its percent sign at 90.
    const TWatermarkDistances& D = WatermarkDistances(FLocationType);
    lblDistance1->SetTop(D.Label1Top);
    lblDistance2->SetTop(D.Label2Top);
    editDistance1->SetBounds(editDistance1->Left(), D.Label1Top - 2, D.EditWidth, editDistance1->Height());
    editDistance2->SetBounds(editDistance2->Left(), D.Label2Top - 2, D.EditWidth, editDistance2->Height());
    // With the edit at 100 and 37 wide this gives 141. It holds only until LoadSettings places the
    // edits and signs by the width of the captions.
    const Integer PercentLeft = editDistance1->Left() + D.EditWidth + 4;
    lblPercent1->SetBounds(PercentLeft, D.Label1Top - 1, lblPercent1->Width(), lblPercent1->Height());
    lblPercent2->SetBounds(PercentLeft, D.Label2Top - 1, lblPercent2->Width(), lblPercent2->Height());
    editDistance1->SetMinValue(D.Min1);
    editDistance1->SetMaxValue(D.Max);
    editDistance2->SetMinValue(D.Min2);
    editDistance2->SetMaxValue(D.Max);
    // The list of five places has a meaning only for a single picture, so tiling hides it.
    cbLocation->SetVisible(FLocationType == 0);
}

// Shows the captions and values of the current location type; FLocationType and the layout must
// already be set.
void TfrmImageWatermark::LoadSettings()
{
    const TWatermarkDistances& D = WatermarkDistances(FLocationType);
    const bool Was = FPending;
    // Without this, setting the first edit could run editDistanceChange, which stores both edits:
    // the second one's old value, belonging to the other type, would overwrite its distance before
    // it is read below.
    FPending = true;
    lblDistance1->SetCaption(Colon(BatchText{D.Name1}));
    lblDistance2->SetCaption(Colon(BatchText{D.Name2}));
    // The edits and their "%" follow the longer of the two names.
    const Integer X = std::max<Integer>(100, std::max(lblDistance1->Left() + lblDistance1->Width(),
                                                      lblDistance2->Left() + lblDistance2->Width()) + 6);
    // A label at 10 that is 110 wide gives 10 + 110 + 6 = 126; one 60 wide gives 76, so the edits
    // stay at 100.
    editDistance1->SetLeft(X);
    editDistance2->SetLeft(X);
    lblPercent1->SetLeft(X + editDistance1->Width() + 5);
    lblPercent2->SetLeft(X + editDistance2->Width() + 5);
    // The cell number less the first distance cell is the index in the array: cell 6 with a first
    // cell of 4 gives index 2.
    editDistance1->SetValue(FDistances[D.Cell1 - WatermarkCell::FirstDistance]);
    editDistance2->SetValue(FDistances[D.Cell2 - WatermarkCell::FirstDistance]);
    // Put back to what it was, not to false, so a caller that had raised it keeps it raised.
    FPending = Was;
}

void TfrmImageWatermark::chkEnableClick(TObject*)
{
    pnlWMImage->SetVisible(chkEnable->Checked());
    ApplyWatermark();
}

// The values of the type being left stay in FDistances, so switching back shows them again. The
// new type is set first because LayOut and LoadSettings both read it.
void TfrmImageWatermark::rbLocationTypeClick(TObject* Sender)
{
    auto* R = static_cast<TsfSkinCheckRadioBox*>(Sender);
    if (!R->Checked()) return;  // the button that was unticked: the other one follows
    FLocationType = R == rbLocationType2 ? 1 : 0;
    LayOut();
    LoadSettings();
    ApplyWatermark();
}

void TfrmImageWatermark::editDistanceChange(TObject*)
{
    // Both edits must be in range before either is taken, since both are stored together. While a
    // number is half typed and out of range, the last good pair stays in use.
    if (!FLoaded || FPending || !editDistance1->ValueInRange() || !editDistance2->ValueInRange()) return;
    const TWatermarkDistances& D = WatermarkDistances(FLocationType);
    FDistances[D.Cell1 - WatermarkCell::FirstDistance] = static_cast<Integer>(Round(editDistance1->Value()));
    FDistances[D.Cell2 - WatermarkCell::FirstDistance] = static_cast<Integer>(Round(editDistance2->Value()));
    ApplyWatermark();
}

void TfrmImageWatermark::sliderAngleChange(TObject*)
{
    lblAngle->SetCaption(IntToStr(sliderAngle->Value()) + u"°");
    ApplyWatermark();
}

void TfrmImageWatermark::sliderOpacityChange(TObject*)
{
    // Only the label is in percent; the slider, the preview and the settings use 0 to 255.
    lblOpacity->SetCaption(IntToStr(OpacityPercent(sliderOpacity->Value())) + u"%");
    ApplyWatermark();
}

void TfrmImageWatermark::chkUseTransparentColorClick(TObject*)
{
    clWMTransColor->SetVisible(chkUseTransparentColor->Checked());
    ApplyWatermark();
}

// The picture is loaded only to judge its size and is then dropped; what the dialog keeps is the
// file name.
void TfrmImageWatermark::btnFileClick(TObject*)
{
    const String Kept = UnescapeCellText(KeptFolder().Text());
    // A folder chosen while this dialog is open goes before the stored one. If the folder does not
    // exist, the chooser gets an empty string.
    const String Folder = !FChosenFolder.empty() ? FChosenFolder : Kept;
    const String FileName = ChooseFile ? ChooseFile(DirectoryExists(Folder) ? Folder : String()) : String();
    if (FileName.empty()) return;
    // Remembered before the picture is checked, so the next choice starts here even after a
    // refusal.
    FChosenFolder = ExtractFilePath(FileName);
    bool HasAlpha = false;
    Integer BitDepth = -1;
    TImageLoadStatus Status;
    Screen->SetCursor(crHourGlass);
    std::unique_ptr<TBitmap32> Picture = LoadImageToBitmap32(FileName, HasAlpha, BitDepth, &Status);
    Screen->SetCursor(crDefault);
    const bool Decoded = Picture && !Picture->Empty();
    // When decoding gave no picture, the size reported by the loader is judged instead. Int64
    // holds both sources.
    const Int64 W = Decoded ? Picture->Width() : Status.Width, H = Decoded ? Picture->Height() : Status.Height;
    // Zero accepts the picture; any other value is the number of the text that says why not. A
    // refusal leaves the earlier file name in place.
    if (const Integer Refusal = WatermarkPictureRefusal(W, H)) {
        InfoMessage(GetLangText(static_cast<MainText>(Refusal)));
        return;
    }
    // The edit's OnChange shows the new picture.
    editFile->SetText(FileName);
}

// Both checks come before the first Set, so a refused OK leaves the settings untouched and the
// dialog open.
void TfrmImageWatermark::btnOkClick(TObject*)
{
    if (RefuseOutOfRange({editDistance1, editDistance2}, InfoMessage)) return;
    // The file must exist only while the watermark is enabled; a disabled one can be saved without
    // it.
    if (chkEnable->Checked() && !FileExists(editFile->Text())) {
        InfoMessage(GetLangText(BatchText::WatermarkFileMissing));
        return;
    }
    TStoredWatermark WM = Stored();
    WM.Enabled.Set(chkEnable->Checked());
    WM.Kind.Set(0);
    WM.LocationType.Set(FLocationType);
    WM.Location.Set(cbLocation->ItemIndex());
    for (Integer I = 0; I < 4; ++I) WM.Distance(I).Set(FDistances[I]);
    WM.Angle.Set(StoredWatermarkAngle(sliderAngle->Value()));
    WM.Opacity.Set(sliderOpacity->Value());
    WM.File.Set(EscapeCellText(editFile->Text()));
    WM.UseTransparentColor.Set(chkUseTransparentColor->Checked());
    WM.TransparentColor.Set(static_cast<Integer>(clWMTransColor->ColorValue()));
    // Without a newly chosen file the stored folder is left alone.
    if (!FChosenFolder.empty()) KeptFolder().SetText(EscapeCellText(FChosenFolder));
    SetModalResult(mrOk);
}

void TfrmImageWatermark::btnCancelClick(TObject*) { SetModalResult(mrCancel); }
