/*
 * Joins a modal dialog's controls to the preview protocol and the protocol to the document's
 * effect run. A derived dialog places its controls with the Make methods and ends with
 * ControlsMade, which hooks up showing and closing. From then on the button handlers drive
 * FPreview, which calls back through the overrides at the end to begin or end the run, pump
 * messages and switch the cursor. ActiveFormWindow is shared with the rest of the program and is
 * given up on close or destruction.
 */
#include "dialogs/win/EffectDialog.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/frame/win/SkinForm.h"

TEffectDialog::TEffectDialog(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TEffectMode Mode,
                             const TFormDesign& Design)
    : TForm(AOwner), FDocument(Document), FSkinData(SkinData),
      FPreview(std::make_unique<TEffectPreview>(*this, Mode))
{
    const String Caption = Design.Caption.empty() ? String() : WindowCaption(Design.Caption);
    sfSkinForm1 = MakeDialogFrame(*this, SkinData, {Design.Name, Design.ClientWidth, Design.ClientHeight, Caption});
}

TEffectDialog::~TEffectDialog()
{
    // Another form may have taken ActiveFormWindow since, so it is cleared only while it still
    // names this one. HandleAllocated comes first because asking for Handle could create a window
    // just for the comparison.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

TsfSkinButton* TEffectDialog::NewButton(Integer X, Integer Y, Integer W, MainText Text,
                                        void (TEffectDialog::*Click)(TObject*))
{
    auto* B = Placed(new TsfSkinButton(this), this, X, Y, W, 25);
    B->SetSkinData(FSkinData);
    B->SetCaption(GetLangText(Text));
    // The handler captures this; the button is owned by the dialog, so it does not outlive what it
    // calls.
    B->OnClick = [this, Click](TObject* S) { (this->*Click)(S); };
    return B;
}

void TEffectDialog::MakeOkButton(Integer X, Integer Y, Integer W)
{
    btnOk = NewButton(X, Y, W, MainText::Ok, &TEffectDialog::btnOkClick);
    btnOk->SetDefault(true);
}

void TEffectDialog::MakeCancelButton(Integer X, Integer Y, Integer W)
{
    btnCancel = NewButton(X, Y, W, MainText::Cancel, &TEffectDialog::btnCancelClick);
    btnCancel->SetCancel(true);
}

void TEffectDialog::MakeDefaultButton(Integer X, Integer Y, Integer W)
{
    btnDefault = NewButton(X, Y, W, MainText::DefaultButton, &TEffectDialog::btnDefaultClick);
}

void TEffectDialog::MakePreviewBox(Integer X, Integer Y, Integer W)
{
    chkPreview = Placed(new TsfSkinCheckRadioBox(this), this, X, Y, W, 18);
    // Ticked before its handler is set: showing starts with the preview on.
    chkPreview->SetChecked(true);
    chkPreview->SetSkinData(FSkinData);
    chkPreview->SetCaption(GetLangText(EffectText::Preview));
    chkPreview->OnClick = [this](TObject* S) { chkPreviewClick(S); };
}

void TEffectDialog::MakeButtonColumn(Integer Left, Integer Width, bool WithDefault, Integer PreviewWidth)
{
    // With Default the tops are OK 8, Cancel 38, Default 68 and Preview 102; without it Preview
    // moves up to 72, since Y stays at the last button made.
    Integer Y = 8;
    MakeOkButton(Left, Y, Width);
    MakeCancelButton(Left, Y += 30, Width);
    if (WithDefault) MakeDefaultButton(Left, Y += 30, Width);
    if (PreviewWidth > 0) MakePreviewBox(Left, Y + 34, PreviewWidth);
}

void TEffectDialog::ControlsMade()
{
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    ActiveFormWindow = Handle();
}

void TEffectDialog::FormShow(TObject*)
{
    FPreview->Pending = true;
    ShowValues();
    FPreview->Pending = false;
    FPreview->Shown();
}

void TEffectDialog::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

void TEffectDialog::chkPreviewClick(TObject*) { FPreview->SetPreviewChecked(chkPreview->Checked()); }

void TEffectDialog::btnOkClick(TObject*)
{
    // A refusal returns before anything is computed or stored, and the dialog stays open.
    if (!MayConfirm()) return;
    // chkPreview is null in a dialog whose preview is always on.
    if (chkPreview && !chkPreview->Checked()) chkPreview->SetChecked(true);
    FPreview->Ok();
    // The kept values are stored only now: Cancel leaves them as they were.
    StoreValues();
    SetModalResult(mrOk);
}

void TEffectDialog::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void TEffectDialog::btnDefaultClick(TObject*)
{
    // Pending spans the whole reset, so changing several controls leads to the one update
    // requested below.
    FPreview->Pending = true;
    DefaultValues();
    FPreview->Pending = false;
    FPreview->UpdatePreview(false);
}

void TEffectDialog::EffectBegin() { FDocument.EffectRun().EffectBegin(); }

void TEffectDialog::EffectEnd(bool IsApply) { FDocument.EffectRun().EffectEnd(IsApply); }

void TEffectDialog::ProcessMessages() { Application->ProcessMessages(); }

void TEffectDialog::SetBusyCursor(bool Busy) { Screen->SetCursor(Busy ? crHourGlass : crDefault); }
