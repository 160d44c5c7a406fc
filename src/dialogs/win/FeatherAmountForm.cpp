/*
 * Builds a small modal form around one whole-number spin edit and lets OK through only when the
 * entry passes the range check. The constructor lays out the controls, sets their texts and
 * handlers and claims ActiveFormWindow; FormShow then fills in the value. The result stays in the
 * edit and is not copied back to FValue.
 */
#include "dialogs/win/FeatherAmountForm.h"

#include "dialogs/TextTemplates.h"
#include "dialogs/win/DialogFonts.h"
#include "dialogs/win/ImageSizeEdits.h"
#include "dialogs/win/Placed.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/frame/win/SkinForm.h"

TfrmFeatherAmount::TfrmFeatherAmount(TComponent* AOwner, TsfSkinData* ASkinData) : TForm(AOwner)
{
    sfSkinForm1 = MakeDialogFrame(*this, ASkinData, {u"frmFeatherAmount", 260, 96, String(), true});

    lblFeatherAmount = Placed(FixedLabel(this), this, ASkinData, 16, 22, 90, 18);
    editFeatherAmount = Placed(new TsfSkinSpinEdit(this), this, ASkinData, 110, 18, 80, 22);
    editFeatherAmount->SetValueType(vtInteger);
    // The limits are set here, before FormShow puts in the caller's value.
    editFeatherAmount->SetMinValue(FeatherMin);
    editFeatherAmount->SetMaxValue(FeatherMax);
    editFeatherAmount->SetIncrement(1);
    lblUnit = Placed(FixedLabel(this), this, ASkinData, 196, 22, 56, 18);
    btnSave = Placed(new TsfSkinButton(this), this, ASkinData, 84, 60, 80, 25);
    btnSave->SetDefault(true);
    btnCancel = Placed(new TsfSkinButton(this), this, ASkinData, 172, 60, 80, 25);
    btnCancel->SetCancel(true);

    SetCaption(GetLangText(MainText::FeatherSelection));
    lblFeatherAmount->SetCaption(GetLangText(MainText::FeatherRadius, true));
    lblUnit->SetCaption(GetLangText(MainText::Pixels));
    btnSave->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));
    btnSave->OnClick = [this](TObject* S) { btnSaveClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    Loaded();
    ActiveFormWindow = Handle();
}

void TfrmFeatherAmount::btnSaveClick(TObject*)
{
    // A true answer means the entry was refused: no modal result is set, so the dialog stays open
    // for a correction.
    if (!RefuseOutOfRange({editFeatherAmount}, DefaultInfoMessage())) SetModalResult(mrOk);
}

TfrmFeatherAmount::~TfrmFeatherAmount()
{
    // Covers a form destroyed without being closed, and leaves ActiveFormWindow alone if another
    // form holds it by now.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

void TfrmFeatherAmount::FormShow(TObject*)
{
    ApplyDialogFonts(this, sfSkinForm1, {lblFeatherAmount, lblUnit, btnSave, btnCancel});
    // Read on showing rather than in the constructor, because the caller sets FValue between the
    // two.
    editFeatherAmount->SetValue(FValue);
    if (editFeatherAmount->CanFocus()) editFeatherAmount->SetFocus();
}

void TfrmFeatherAmount::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }
