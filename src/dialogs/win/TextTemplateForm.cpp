/*
 * Builds a modal dialog with one label and memo per template, fills the memos from the caller's
 * table and writes them back when the save button is clicked. The table is held by reference, so
 * it must outlive the form. Edits stay in the memos until that click, which changes the table in
 * memory first and then saves its file. The form also registers its window in the global
 * ActiveFormWindow while it is open.
 */
#include "dialogs/win/TextTemplateForm.h"

#include "dialogs/TextTemplates.h"
#include "dialogs/win/DialogFonts.h"
#include "dialogs/win/OptionDialogs.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/SaveFault.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/Forms.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

namespace {

// Pitch is the distance from one template row to the next: 60 for the memo plus 26 for its label
// and the gaps, 86 in all.
constexpr Integer ClientW = 420, MemoH = 60, Pitch = MemoH + 26;

}  // namespace

TfrmTextTemplate::TfrmTextTemplate(TComponent* AOwner, TsfSkinData* ASkinData, TDataTable& Table, TColor BackColor)
    : TForm(AOwner), FTable(Table)
{
    SetName(u"frmTextTemplate");
    // Three rows give 16 + 3 * 86 = 274; the last memo ends at 38 + 2 * 86 + 60 = 270, just inside
    // the group.
    const Integer GroupH = 16 + 3 * Pitch;
    const TOptionDialogParts P = MakeOptionDialog(*this, ASkinData, ClientW, GroupH + 50, GroupH);
    sfSkinForm1 = P.SkinForm;
    gbTemplate = P.Group;
    btnSave = P.Save;
    btnCancel = P.Cancel;
    gbTemplate->SetSkinData(ASkinData);
    gbTemplate->SetColor(BackColor);
    btnSave->SetSkinData(ASkinData);
    btnCancel->SetSkinData(ASkinData);
    btnCancel->SetCancel(true);
    // The label and memo arrays in the class have three entries, so TextTemplateCount must not
    // exceed 3 unless they and GroupH grow too.
    for (Integer I = 0; I < TextTemplateCount; ++I) {
        auto* L = new TsfSkinStdLabel(this);
        L->SetParent(gbTemplate);
        L->SetSkinData(ASkinData);
        L->SetBounds(12, 20 + I * Pitch, 200, 16);
        lblTemplate[I] = L;
        auto* M = new TMemo(this);
        M->SetParent(gbTemplate);
        M->SetBounds(12, 38 + I * Pitch, gbTemplate->Width() - 24, MemoH);
        M->SetName(u"txtText" + IntToStr(I + 1));
        txtText[I] = M;
    }
    ApplyDialogFonts(this, sfSkinForm1, {btnSave, btnCancel});

    SetCaption(GetLangText(BatchText::TextTemplates));
    for (Integer I = 0; I < TextTemplateCount; ++I) {
        lblTemplate[I]->SetCaption(GetLangText(BatchText::FirstTemplate, I, true));
        txtText[I]->Clear();
        txtText[I]->SetText(TextTemplate(FTable, I));
    }
    btnSave->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));
    btnSave->OnClick = [this](TObject* S) { btnSaveClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    ActiveFormWindow = Handle();
}

TfrmTextTemplate::~TfrmTextTemplate()
{
    // Clears the global only while it still names this window, so a value another form has set
    // since is kept.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

void TfrmTextTemplate::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

void TfrmTextTemplate::btnSaveClick(TObject*)
{
    // Each old text is read before its row is overwritten, so a failed save can put all of them
    // back.
    String Before[TextTemplateCount];
    for (Integer I = 0; I < TextTemplateCount; ++I) {
        Before[I] = TextTemplate(FTable, I);
        SetTextTemplate(FTable, I, txtText[I]->Text());
    }
    try {
        FTable.Save();
    } catch (const std::exception& E) {
        // The templates stay as the file has them; what was typed stays in
        // the dialog, to be saved again or cancelled.
        for (Integer I = 0; I < TextTemplateCount; ++I) SetTextTemplate(FTable, I, Before[I]);
        // With no file before it (the dialog made the table), the next start
        // has no earlier templates to take.
        const MainText Heading = FileExists(FTable.FileName()) ? MainText::SettingsNotWritten
                                                               : MainText::SettingsNotWrittenNoneEarlier;
        Application->MessageBox(FileMessage(GetLangText(Heading), FTable.FileName(), SaveFailureCause(E)),
            EditionTitle, MB_OK | MB_ICONWARNING);
        // No modal result is set here, which keeps the dialog open.
        return;
    }
    SetModalResult(mrOk);
}
