/*
 * Two small modal dialogs around one name box, sharing a base that builds the frame, the box and
 * the two buttons. The derived forms choose whether a name can be typed and what OK demands,
 * through btnSaveClick. The name is not handed over by a method: it stays in cbName after the
 * modal run. ActiveFormWindow names the dialog while it is in use.
 */
#include "dialogs/win/SelectionForms.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/SelectionNames.h"
#include "dialogs/win/DialogFonts.h"
#include "dialogs/win/ImageSizeEdits.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/frame/win/SkinForm.h"

TfrmSelectionBase::TfrmSelectionBase(TComponent* AOwner, TsfSkinData* SkinData, bool Editable, Integer ClientW,
                                     Integer ClientH, MainText Caption)
    : TForm(AOwner)
{
    SetBorderStyle(bsSingle);
    // Neither the form nor its skin frame gets border icons, so the dialog is left by its two
    // buttons.
    SetBorderIcons(0);
    SetPosition(poScreenCenter);
    SetClientWidth(ClientW);
    SetClientHeight(ClientH);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->Sizeable = false;
    sfSkinForm1->SetBorderIcons(0);
    sfSkinForm1->SetSkinData(SkinData);
    cbName = Placed(new TsfSkinComboBox(this), this, 44, 32, 238, 20);
    // The edit style lets a new name be typed; the fixed style allows just a choice from the list.
    cbName->SetStyle(Editable ? sfcbEditStyle : sfcbFixedStyle);
    cbName->SetDropDownCount(10);
    btnSave = Placed(new TsfSkinButton(this), this, 78, 76, 75, 26);
    btnCancel = Placed(new TsfSkinButton(this), this, 175, 76, 75, 26);
    btnSave->SetDefault(true);
    btnCancel->SetCancel(true);
    for (IsfSkinnedControl* C : std::initializer_list<IsfSkinnedControl*>{cbName, btnSave, btnCancel})
        C->SetSkinData(SkinData);
    SetCaption(WindowCaption(GetLangText(Caption)));
    btnSave->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));
    ApplyDialogFonts(this, sfSkinForm1, {cbName, btnSave, btnCancel});
    // The call is virtual and is made on a click, after construction, so it reaches the derived
    // form's version.
    btnSave->OnClick = [this](TObject* S) { btnSaveClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    Loaded();
    ActiveFormWindow = Handle();
}

// The global is cleared only while it still names this window, and no handle is asked for where
// none exists.
TfrmSelectionBase::~TfrmSelectionBase()
{
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

void TfrmSelectionBase::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void TfrmSelectionBase::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

TfrmSaveSelection::TfrmSaveSelection(TComponent* AOwner, TsfSkinData* SkinData)
    : TfrmSelectionBase(AOwner, SkinData, true, 324, 128, MainText::SaveSelectionCaption)
{
    SetName(u"frmSaveSelection");
    OnShow = [this](TObject* S) { FormShow(S); };
}

void TfrmSaveSelection::FormShow(TObject*)
{
    ActiveFormWindow = Handle();
    if (cbName->CanFocus()) cbName->SetFocus();
}

// A name of blanks alone trims to nothing, so the form stays open. The trimmed text is not written
// back: cbName keeps what was typed, outer blanks included.
void TfrmSaveSelection::btnSaveClick(TObject*)
{
    if (!Selections::TrimmedName(cbName->Text()).empty()) {
        SetModalResult(mrOk);
        return;
    }
    if (cbName->CanFocus()) cbName->SetFocus();
}

TfrmLoadSelection::TfrmLoadSelection(TComponent* AOwner, TsfSkinData* SkinData)
    : TfrmSelectionBase(AOwner, SkinData, false, 320, 122, MainText::LoadSelectionCaption)
{
    SetName(u"frmLoadSelection");
    OnShow = [this](TObject*) { ActiveFormWindow = Handle(); };
}

// Nothing is checked here, so the form also ends with mrOk when no name is chosen; the caller has
// to expect an empty text.
void TfrmLoadSelection::btnSaveClick(TObject*) { SetModalResult(mrOk); }
