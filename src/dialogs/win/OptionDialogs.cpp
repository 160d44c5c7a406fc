/*
 * Builds the shell that save-option dialogs have in common: a skinned frame, a captioned group box
 * and two buttons. The TSaveOptionDialog constructor names the form, runs MakeOptionDialog and
 * copies the pointers it returns into its members, so a derived dialog finds these parts ready
 * when its own constructor body starts. Button captions and click handlers are not set here.
 */
#include "dialogs/win/OptionDialogs.h"

#include "dialogs/win/DialogFonts.h"

#include "foundation/Global.h"
#include "foundation/win/HySysUtils_Win.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

TOptionDialogParts MakeOptionDialog(TForm& Form, TsfSkinData* SkinData, Integer ClientW, Integer ClientH,
                                    Integer GroupH)
{
    TOptionDialogParts P{};
    Form.SetBorderStyle(bsDialog);
    Form.SetPosition(poScreenCenter);
    Form.SetClientWidth(ClientW);
    Form.SetClientHeight(ClientH);
    P.SkinForm = new TsfSkinForm(&Form);
    // Modal: only the close button on the frame.
    P.SkinForm->SetBorderIcons(sfbiSystemMenu);
    P.SkinForm->SetSkinData(SkinData);

    P.Group = new TsfSkinPanel(&Form);
    P.Group->SetParent(&Form);
    P.Group->SetBounds(8, 8, ClientW - 16, GroupH);
    // A group with a caption: the skin's group box draws it.
    P.Group->SetSkinDataName(u"groupbox");
    P.Group->SetSkinData(SkinData);
    P.Group->SetCaptionMode(true);

    // The group ends at GroupH + 8, so the buttons start 8 pixels below it and need a ClientH of
    // at least GroupH + 41. With ClientW 300, Save spans 124 to 204 and Cancel 212 to 292.
    const Integer Top = GroupH + 16;
    P.Save = new TsfSkinButton(&Form);
    P.Save->SetSkinData(SkinData);
    P.Save->SetParent(&Form);
    P.Save->SetBounds(ClientW - 176, Top, 80, 25);
    P.Save->SetDefault(true);
    P.Cancel = new TsfSkinButton(&Form);
    P.Cancel->SetSkinData(SkinData);
    P.Cancel->SetParent(&Form);
    P.Cancel->SetBounds(ClientW - 88, Top, 80, 25);
    P.Cancel->SetCancel(true);
    return P;
}

TSaveOptionDialog::TSaveOptionDialog(TComponent* AOwner, TsfSkinData* SkinData, const char16_t* Name, Integer ClientW,
                                     Integer ClientH, Integer GroupH)
    : TForm(AOwner)
{
    SetName(Name);
    const TOptionDialogParts P = MakeOptionDialog(*this, SkinData, ClientW, ClientH, GroupH);
    sfSkinForm1 = P.SkinForm;
    gbImageOption = P.Group;
    btnSave = P.Save;
    btnCancel = P.Cancel;
}

void ApplyChineseDialogFont(TForm& Form, TsfSkinForm& SkinForm) { ApplyDialogFonts(&Form, &SkinForm); }
