// InitGalleryDirForm: TfrmInitGalleryDir, where the user chooses the gallery
// folder the first time the gallery opens (or when the recorded one is gone).
// Creating it prepares the cliparts a new gallery imports and suggests a
// folder; OK records the chosen one, Cancel leaves the gallery closed and the
// recorded folder as it was.
#pragma once

#include <functional>

#include "dialogs/win/ImageSizeEdits.h"
#include "framework/controls/win/Forms.h"

class TLabel;
class TsfSkinButton;
class TsfSkinData;
class TsfSkinEdit;
class TsfSkinForm;

class TfrmInitGalleryDir : public TForm {
public:
    TfrmInitGalleryDir(TComponent* AOwner, TsfSkinData* SkinData);
    ~TfrmInitGalleryDir() override;
    String ClassName() const override { return u"TfrmInitGalleryDir"; }

    TsfSkinForm* sfSkinForm1 = nullptr;
    TLabel* lblPath = nullptr;
    TsfSkinEdit* editPath = nullptr;
    TsfSkinButton* btnSelectPath = nullptr;
    TsfSkinButton* btnOk = nullptr;
    TsfSkinButton* btnCancel = nullptr;

    // The folder chooser (Owner, Title) -> folder or "" when cancelled; a
    // test puts its own in place.
    std::function<String(HWND Owner, const String& Title)> ChooseFolder;
    TInfoMessage InfoMessage;

private:
    void btnSelectPathClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

// The gallery command's step before the gallery shows: when there is no
// usable gallery folder, asks for one, after saying (through InfoMessage, a
// box unless given) which recorded folder is gone. True when the user gave
// one (OK); a Cancel keeps the recorded one.
bool EnsureGalleryFolder(TsfSkinData* SkinData, const TInfoMessage& InfoMessage = nullptr);
