/*
 * Builds the settings dialog and moves values between its controls, the stored options row and the
 * hotkey table. The constructor makes the controls, skins them and hooks the handlers; FormShow
 * then loads the stored values. Start mode, default image and hotkeys are stored by their own
 * handlers at once, the other choices in FormClose. FPending is shared by these steps: while it is
 * set, the click handlers of the start radios and hotkey boxes do nothing, so check marks set by
 * code are not taken for the user's.
 */
#include "dialogs/win/OptionForm.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/OptionsSettings.h"
#include "dialogs/win/DialogFonts.h"
#include "dialogs/win/Placed.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinTabs.h"
#include "skin/frame/win/SkinForm.h"

using namespace Options;

namespace {

// Hands out the row itself, not a copy, so the write calls below act on the stored options
// directly. The row must exist before the dialog is shown, as the pointer is dereferenced here.
TRow& StoredOptions() { return *Settings::EditorRow(); }

String Colon(MainText Text) { return GetLangText(Text, true); }

// RadioGroup 0 leaves a plain check box; another number makes a radio button of that group. The
// constructor sets the skin data later, when the radio's skin name is already in place.
TsfSkinCheckRadioBox* Box(TComponent* Owner, TWinControl* Parent, Integer X, Integer Y, Integer W,
                          const String& Caption, Integer RadioGroup = 0)
{
    auto* B = Placed(new TsfSkinCheckRadioBox(Owner), Parent, X, Y, W, 20);
    B->SetCaption(Caption);
    if (RadioGroup) MakeRadio(B, RadioGroup);
    return B;
}

bool AskYesNo(const String& Text)
{
    // No is the default button, so a hasty Enter does not confirm, and a result other than IDYES
    // counts as No.
    return Application->MessageBox(Text, EditionTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

TfrmOption::TfrmOption(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Services)
    : TForm(AOwner), ChooseFile(DefaultChoosePicture()), Confirm(AskYesNo), InfoMessage(DefaultInfoMessage()),
      FServices(Services)
{
    SetName(u"frmOption");
    SetBorderStyle(bsSingle);
    SetBorderIcons(0);
    SetPosition(poScreenCenter);
    SetClientWidth(508);
    SetClientHeight(384);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->Sizeable = false;
    sfSkinForm1->SetBorderIcons(0);
    // No caption buttons at all, the close button included: the dialog closes
    // with Enter or Escape, or from the system menu of a right click on its caption.
    sfSkinForm1->HideCaptionButtons = true;
    sfSkinForm1->SetSkinData(SkinData);

    // Leaves 8 pixels on each side: 8 + 492 + 8 = 508 across and 8 + 368 + 8 = 384 down.
    pgOptions = Placed(new TsfSkinPageControl(this), this, 8, 8, 492, 368);
    auto Page = [&](const String& Caption) {
        auto* S = new TsfSkinTabSheet(this);
        S->SetPageControl(pgOptions);
        S->SetCaption(Caption);
        return S;
    };
    tabStart = Page(GetLangText(MainText::StartUp));
    tabGeneral = Page(GetLangText(MainText::General));
    tabCapture = Page(GetLangText(MainText::Capture));
    tabOther = Page(GetLangText(MainText::Other));

    // Start-up.
    lblSoftwareStarting = PlacedLabel(this, tabStart, 20, 20, Colon(MainText::WhenProgramStarts));
    // Group 1 ties the three start choices together; the wheel choices on the General page use
    // group 2, so the two sets stay independent.
    rdoCreateNewImage = Box(this, tabStart, 36, 44, 400, GetLangText(MainText::CreateNewBlankImage), 1);
    rdoOpenLastImage = Box(this, tabStart, 36, 70, 400, GetLangText(MainText::OpenLastEditedImage), 1);
    rdoOpenDefaultImage = Box(this, tabStart, 36, 96, 400, GetLangText(MainText::OpenDefaultImage), 1);
    lblDefaultImage = PlacedLabel(this, tabStart, 56, 128, Colon(MainText::DefaultImage));
    editDefaultImagePath = Placed(new TsfSkinEdit(this), tabStart, 56, 148, 340, 22);
    // The user can change the path only through the button beside it, whose handler also stores
    // it.
    editDefaultImagePath->SetReadOnly(true);
    btnSelectDefaultImage = Placed(new TsfSkinButton(this), tabStart, 402, 147, 30, 24);
    btnSelectDefaultImage->SetCaption(u"...");

    // General.
    lblScrollingMouse = PlacedLabel(this, tabGeneral, 20, 20, Colon(MainText::MouseWheelCanvas));
    rdoScrollingImage = Box(this, tabGeneral, 36, 44, 400, GetLangText(MainText::ScrollsImage), 2);
    rdoScalingImage = Box(this, tabGeneral, 36, 70, 400, GetLangText(MainText::ZoomsImage), 2);
    rdoAutoSelect = Box(this, tabGeneral, 36, 96, 400, GetLangText(MainText::ChoosesByItself), 2);
    // Despite the name, a tick means that the JPEG options are used: FormShow and FormClose pair
    // this box with UseJpgOptions without inverting it.
    chkNotUseJpgOption = Box(this, tabGeneral, 20, 134, 440, GetLangText(MainText::ShowJpegOptions));
    lblNotUseJpgOption = PlacedLabel(this, tabGeneral, 40, 156, GetLangText(MainText::ShowJpegOptionsNote));
    chkShowColorValueInStatusBar = Box(this, tabGeneral, 20, 182, 440, GetLangText(MainText::ShowColourUnderCursor));
    // Hidden, but FormShow still fills it and FormClose still reads it, so the stored choice
    // passes through the dialog unchanged.
    chkShowColorValueInStatusBar->SetVisible(false);
    chkAutoFitWindow = Box(this, tabGeneral, 20, 208, 440, GetLangText(MainText::FitImagesWhenOpened));
    lblDefaultText = PlacedLabel(this, tabGeneral, 20, 244, Colon(MainText::DefaultText));
    editDefaultText = Placed(new TsfSkinEdit(this), tabGeneral, 20, 264, 440, 22);
    editDefaultText->SetMaxLength(DefaultTextMaxLength);

    // Capture: the rows' captions in the order the rows are listed.
    const CaptureText HotkeyTexts[4] = {CaptureText::RegionCaptureHotkey, CaptureText::MenuCaptureHotkey,
                                        CaptureText::ActiveWindowCaptureHotkey, CaptureText::FullScreenCaptureHotkey};
    // The tag carries the hotkey table row, which is how the two shared handlers know which hotkey
    // they serve. For I = 2 the row is HotkeyFirstRow + 2 and Y is 96, with the label at 98 and
    // the edit at 95 to line up with the box.
    for (Integer I = 0; I < 4; ++I) {
        const Integer Row = HotkeyFirstRow + I;
        const Integer Y = 24 + I * 36;
        chkHotKey[I] = Box(this, tabCapture, 20, Y, 220, GetLangText(HotkeyTexts[I]));
        chkHotKey[I]->SetTag(Row);
        lblHotKey[I] = PlacedLabel(this, tabCapture, 250, Y + 2, u"Ctrl + Shift +");
        editHotKey[I] = Placed(new TsfSkinEdit(this), tabCapture, 340, Y - 1, 30, 22);
        editHotKey[I]->SetTag(Row);
        editHotKey[I]->SetMaxLength(1);
        chkHotKey[I]->OnClick = [this](TObject* S) { chkHotKeyClick(S); };
        editHotKey[I]->OnKeyPress = [this](TObject* S, Char& Key) { editHotKeyKeyPress(S, Key); };
    }

    // Other: the page and with it the sidecar choice and the restore stay hidden.
    chkNotSaveDataFile = Box(this, tabOther, 20, 24, 440, GetLangText(MainText::DoNotWriteDocument));
    lblNotSaveDataFile = PlacedLabel(this, tabOther, 40, 46, GetLangText(MainText::NoDocumentFileWarning));
    chkNotSaveDataFile->SetVisible(false);
    lblNotSaveDataFile->SetVisible(false);
    btnRepairGallery = Placed(new TsfSkinButton(this), tabOther, 20, 80, 160, 26);
    btnRepairGallery->SetCaption(GetLangText(OptionText::RestoreGallery));

    // A new skinned control has to be entered here to get the dialog's skin, and in the list for
    // ApplyDialogFonts if it is to get the font too. The plain labels are in neither list.
    std::vector<IsfSkinnedControl*> Skinned = {pgOptions, editDefaultImagePath, btnSelectDefaultImage,
                                               editDefaultText, btnRepairGallery, rdoCreateNewImage,
                                               rdoOpenLastImage, rdoOpenDefaultImage, rdoScrollingImage,
                                               rdoScalingImage, rdoAutoSelect, chkNotUseJpgOption,
                                               chkShowColorValueInStatusBar, chkAutoFitWindow, chkNotSaveDataFile};
    for (Integer I = 0; I < 4; ++I) {
        Skinned.push_back(chkHotKey[I]);
        Skinned.push_back(editHotKey[I]);
    }
    for (IsfSkinnedControl* C : Skinned) C->SetSkinData(SkinData);
    SetCaption(WindowCaption(GetLangText(MainText::Settings)));
    ApplyDialogFonts(this, sfSkinForm1,
                     {pgOptions, rdoCreateNewImage, rdoOpenLastImage, rdoOpenDefaultImage, rdoScrollingImage,
                      rdoScalingImage, rdoAutoSelect, chkNotUseJpgOption, chkShowColorValueInStatusBar,
                      chkAutoFitWindow, chkNotSaveDataFile, chkHotKey[0], chkHotKey[1], chkHotKey[2], chkHotKey[3],
                      btnSelectDefaultImage, btnRepairGallery});

    // Only the start radios store on a click; the wheel radios and the check boxes of the General
    // page need no handler because FormClose reads them.
    for (auto* R : {rdoCreateNewImage, rdoOpenLastImage, rdoOpenDefaultImage})
        R->OnClick = [this](TObject* S) { rdoCreateNewImageClick(S); };
    btnSelectDefaultImage->OnClick = [this](TObject* S) { btnSelectDefaultImageClick(S); };
    btnRepairGallery->OnClick = [this](TObject* S) { btnRepairGalleryClick(S); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };

    tabOther->SetTabVisible(false);
    pgOptions->SetActivePageIndex(0);
    const String Folder = Gallery::GalleryFolder();
    // Folder and file name are joined as they stand, so Folder has to end in a path separator. The
    // check is made once, when the dialog is built.
    btnRepairGallery->SetEnabled(!Folder.empty() && FileExists(Folder + u"Backup.db"));
    Loaded();
    ActiveFormWindow = Handle();
}

TfrmOption::~TfrmOption()
{
    // Clears the global only if it still names this window, so that another dialog's entry
    // survives. HandleAllocated comes first, so that no handle is asked of a form that has none.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

void TfrmOption::CMDialogKey(TMessage& Message)
{
    // A focused button takes Enter first.
    TForm::CMDialogKey(Message);
    if (Message.Result != 0) return;
    // Enter or Escape together with Shift, Alt or Ctrl does not close the dialog. The two keys
    // give different modal results, but FormClose does not look at the result, so Escape keeps the
    // changes as Enter does.
    const bool Plain = (KeyDataToShiftState(static_cast<Integer>(Message.LParam)) & (ssShift | ssAlt | ssCtrl)) == 0;
    if (Plain && (Message.WParam == VK_ESCAPE || Message.WParam == VK_RETURN)) {
        Message.Result = 1;
        SetModalResult(Message.WParam == VK_RETURN ? mrOk : mrCancel);
    }
}

void TfrmOption::FormShow(TObject*)
{
    // Needed besides the constructor's assignment because FormClose clears the global, and the
    // same dialog may be shown again.
    ActiveFormWindow = Handle();
    // From here until the end of the loading, a click event raised by SetChecked must not write
    // half-loaded values back to the row.
    FPending = true;
    const TOptionsValues V = ReadOptions(StoredOptions());
    editDefaultImagePath->SetText(V.DefaultImagePath);
    editDefaultText->SetText(V.DefaultText);
    // A stored mode that is neither the default image nor the last image falls back to a new
    // image.
    TsfSkinCheckRadioBox* Start = V.StartMode == smDefaultImage ? rdoOpenDefaultImage
                                  : V.StartMode == smLastImage  ? rdoOpenLastImage
                                                                : rdoCreateNewImage;
    Start->SetChecked(true);
    if (V.StartMode == smDefaultImage && rdoOpenDefaultImage->CanFocus()) rdoOpenDefaultImage->SetFocus();
    (V.WheelMode == wmScroll ? rdoScrollingImage : V.WheelMode == wmZoom ? rdoScalingImage : rdoAutoSelect)
        ->SetChecked(true);
    chkNotUseJpgOption->SetChecked(V.UseJpgOptions);
    chkNotSaveDataFile->SetChecked(V.NotSaveDataFile);
    chkAutoFitWindow->SetChecked(V.AutoFitWindow);
    chkShowColorValueInStatusBar->SetChecked(V.ShowColorValue);
    for (Integer I = 0; I < 4; ++I) {
        // A missing table, a short table or a short row gives null instead of an access past the
        // end; the box is then unticked and the edit empty. With the rows 5 to 8, the last one
        // needs a table of at least 9 items.
        TRow* Row = HotkeyTable && HotkeyTable->ItemCount() > HotkeyFirstRow + I ? HotkeyTable->GetItem(HotkeyFirstRow + I)
                                                                                : nullptr;
        const auto Cell = [Row](Integer C) { return Row && Row->ItemCount() > C ? Row->GetItem(C) : nullptr; };
        chkHotKey[I]->SetChecked(Cell(HotkeyCell::Enabled) && Cell(HotkeyCell::Enabled)->AsBool());
        editHotKey[I]->SetText(Cell(HotkeyCell::Key) ? HotkeyKeyText(StrToIntDef(Cell(HotkeyCell::Key)->Text(), 0))
                                                     : String());
    }
    // Has to be called here: the click handler that otherwise does it returns early while FPending
    // is set.
    EnableDefaultImage();
    FPending = false;
}

void TfrmOption::EnableDefaultImage()
{
    const bool On = rdoOpenDefaultImage->Checked();
    editDefaultImagePath->SetEnabled(On);
    btnSelectDefaultImage->SetEnabled(On);
}

// Serves all three start radios. It reads their check marks instead of Sender, so it stores the
// same mode whichever of them raised the event.
void TfrmOption::rdoCreateNewImageClick(TObject*)
{
    if (FPending) return;
    WriteStartMode(StoredOptions(), rdoOpenDefaultImage->Checked() ? smDefaultImage
                               : rdoOpenLastImage->Checked()  ? smLastImage
                                                              : smNewImage);
    EnableDefaultImage();
}

void TfrmOption::btnSelectDefaultImageClick(TObject*)
{
    const String File = ChooseFile(ExtractFilePath(editDefaultImagePath->Text()));
    // An empty name means that nothing was chosen, and both the stored path and the one shown stay
    // as they were.
    if (File.empty()) return;
    Application->ProcessMessages();
    editDefaultImagePath->SetText(File);
    WriteDefaultImagePath(StoredOptions(), File);
}

void TfrmOption::chkHotKeyClick(TObject* Sender)
{
    if (FPending || !HotkeyTable) return;
    auto* Box = static_cast<TsfSkinCheckRadioBox*>(Sender);
    // The box is set to what Enabled holds after the call, so that it shows the outcome if
    // SetHotkeyEnabled changes the variable. FPending keeps that SetChecked from entering this
    // handler again.
    FPending = true;
    bool Enabled = Box->Checked();
    SetHotkeyEnabled(static_cast<Integer>(Box->Tag()), Enabled);
    Box->SetChecked(Enabled);
    FPending = false;
}

void TfrmOption::editHotKeyKeyPress(TObject* Sender, Char& Key)
{
    if (!HotkeyTable) {
        Key = 0;
        return;
    }
    auto* Edit = static_cast<TsfSkinEdit*>(Sender);
    // Editing keys are the edit's own business.
    if (Key == u'\b') {
        Key = 0;
        return;
    }
    // A key that is still non-zero after this call goes on to the edit. The old character is
    // cleared first because the edit holds only one: with A in it, a typed B would find the field
    // full.
    SetHotkeyKey(static_cast<Integer>(Edit->Tag()), Key);
    if (Key != 0) Edit->SetText(String());
}

void TfrmOption::btnRepairGalleryClick(TObject*)
{
    if (!Confirm(GetLangText(OptionText::RestoreGalleryLatestBackup))) return;
    // The open gallery would save its tables over the restored ones.
    if (FServices) FServices->CloseGallery();
    // An exception from the restore is treated like a plain failure, so the user gets one of the
    // two notices in either case.
    const String Folder = Gallery::GalleryFolder();
    bool Restored = false;
    try {
        Restored = Gallery::RestoreGalleryBackup(Folder);
    } catch (const Exception&) {
        Restored = false;
    }
    if (Restored) InfoMessage(GetLangText(OptionText::GalleryRestoredBackup));
    else
        InfoMessage(GetLangText(OptionText::GalleryBackupCouldNot));
}

void TfrmOption::FormClose(TObject*, TCloseAction&)
{
    ActiveFormWindow = nullptr;
    // Starts from the stored values because the start mode and the default image path were already
    // written by their handlers; V then carries them along while the fields below are replaced
    // from the controls.
    TOptionsValues V = ReadOptions(StoredOptions());
    // With neither the zoom nor the scroll radio ticked, the mode is automatic.
    V.WheelMode = rdoScalingImage->Checked() ? wmZoom : rdoScrollingImage->Checked() ? wmScroll : wmAuto;
    V.UseJpgOptions = chkNotUseJpgOption->Checked();
    V.NotSaveDataFile = chkNotSaveDataFile->Checked();
    V.AutoFitWindow = chkAutoFitWindow->Checked();
    V.ShowColorValue = chkShowColorValueInStatusBar->Checked();
    V.DefaultText = editDefaultText->Text();
    WriteOptionsOnClose(StoredOptions(), V);
}
