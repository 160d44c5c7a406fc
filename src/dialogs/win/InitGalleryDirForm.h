// InitGalleryDirForm: TfrmInitGalleryDir, where the user chooses the gallery
// folder the first time the gallery opens (or when the recorded one is gone).
// Creating it prepares the cliparts a new gallery imports and suggests a
// folder; OK records the chosen one, Cancel leaves the gallery closed.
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
// usable gallery folder, asks for one. True when a folder is set afterwards.
bool EnsureGalleryFolder(TsfSkinData* SkinData);
