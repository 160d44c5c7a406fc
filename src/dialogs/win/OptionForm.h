// OptionForm: TfrmOption, the program's settings dialog: the start-up image,
// the canvas mouse wheel, the JPEG options window, fitting, the default text
// of new text objects and the four capture hotkeys (switched and re-keyed at
// once). Its page for the gallery restore stays hidden. Everything is stored
// as it changes or when the dialog closes, which Enter and Escape do.
#pragma once

#include <functional>

#include "dialogs/win/ImageSizeEdits.h"
#include "framework/controls/win/Forms.h"

class TLabel;
class TMainWindowServices;
class TsfSkinButton;
class TsfSkinCheckRadioBox;
class TsfSkinData;
class TsfSkinEdit;
class TsfSkinForm;
class TsfSkinPageControl;
class TsfSkinTabSheet;

class TfrmOption : public TForm {
public:
    // Services: the main window (null in a test without one).
    TfrmOption(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Services);
    ~TfrmOption() override;
    String ClassName() const override { return u"TfrmOption"; }

    TsfSkinForm* sfSkinForm1 = nullptr;
    TsfSkinPageControl* pgOptions = nullptr;
    TsfSkinTabSheet* tabStart = nullptr;
    TsfSkinTabSheet* tabGeneral = nullptr;
    TsfSkinTabSheet* tabCapture = nullptr;
    TsfSkinTabSheet* tabOther = nullptr;
    TLabel* lblSoftwareStarting = nullptr;
    TsfSkinCheckRadioBox* rdoCreateNewImage = nullptr;
    TsfSkinCheckRadioBox* rdoOpenLastImage = nullptr;
    TsfSkinCheckRadioBox* rdoOpenDefaultImage = nullptr;
    TLabel* lblDefaultImage = nullptr;
    TsfSkinEdit* editDefaultImagePath = nullptr;
    TsfSkinButton* btnSelectDefaultImage = nullptr;
    TLabel* lblScrollingMouse = nullptr;
    TsfSkinCheckRadioBox* rdoScrollingImage = nullptr;
    TsfSkinCheckRadioBox* rdoScalingImage = nullptr;
    TsfSkinCheckRadioBox* rdoAutoSelect = nullptr;
    TsfSkinCheckRadioBox* chkNotUseJpgOption = nullptr;
    TLabel* lblNotUseJpgOption = nullptr;
    TsfSkinCheckRadioBox* chkShowColorValueInStatusBar = nullptr;
    TsfSkinCheckRadioBox* chkAutoFitWindow = nullptr;
    TLabel* lblDefaultText = nullptr;
    TsfSkinEdit* editDefaultText = nullptr;
    TsfSkinCheckRadioBox* chkHotKey[4] = {};  // rows 5 to 8
    TLabel* lblHotKey[4] = {};
    TsfSkinEdit* editHotKey[4] = {};
    TsfSkinCheckRadioBox* chkNotSaveDataFile = nullptr;
    TLabel* lblNotSaveDataFile = nullptr;
    TsfSkinButton* btnRepairGallery = nullptr;

    // The open-image dialog; the restore question (true: Yes); the notice.
    TChooseFile ChooseFile;
    std::function<bool(const String& Text)> Confirm;
    TInfoMessage InfoMessage;

    void rdoCreateNewImageClick(TObject* Sender);
    void chkHotKeyClick(TObject* Sender);
    void editHotKeyKeyPress(TObject* Sender, Char& Key);
    void btnSelectDefaultImageClick(TObject* Sender);
    void btnRepairGalleryClick(TObject* Sender);

protected:
    // The dialog has no buttons and no caption buttons: Enter and Escape close it.
    void CMDialogKey(TMessage& Message) override;

private:
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void EnableDefaultImage();

    TMainWindowServices* FServices;
    bool FPending = false;
};
