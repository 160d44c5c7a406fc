// OptionDialogs: what the save-option dialogs share: their skinned frame on
// the main window's skin, the group box, the two buttons, and the Chinese
// interface's font on systems that have it.
#pragma once

#include "framework/controls/win/Forms.h"

class TsfSkinButton;
class TsfSkinData;
class TsfSkinForm;
class TsfSkinPanel;

struct TOptionDialogParts {
    TsfSkinForm* SkinForm;
    TsfSkinPanel* Group;
    TsfSkinButton* Save;
    TsfSkinButton* Cancel;
};
// Frames Form (client ClientW x ClientH) on SkinData, adds the group box
// above and the Save (default) and Cancel buttons below it, all on SkinData.
// The dialog applies the Chinese fonts once its own controls are made.
TOptionDialogParts MakeOptionDialog(TForm& Form, TsfSkinData* SkinData, Integer ClientW, Integer ClientH,
                                    Integer GroupH);

// A picture format's save options (BMP, JPEG): the form named Name, made by
// MakeOptionDialog, with its parts under the names the dialogs give them.
class TSaveOptionDialog : public TForm {
public:
    TsfSkinPanel* gbImageOption = nullptr;
    TsfSkinButton* btnSave = nullptr;
    TsfSkinButton* btnCancel = nullptr;
    TsfSkinForm* sfSkinForm1 = nullptr;

protected:
    TSaveOptionDialog(TComponent* AOwner, TsfSkinData* SkinData, const char16_t* Name, Integer ClientW,
                      Integer ClientH, Integer GroupH);
};
// In a Chinese interface on version 6 systems and later: the form's, the
// caption's and the fonts of the form's buttons, check and radio boxes and
// labels become the system's Chinese UI face.
void ApplyChineseDialogFont(TForm& Form, TsfSkinForm& SkinForm);
