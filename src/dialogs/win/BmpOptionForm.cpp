/*
 * Offers six bit depths as one radio group and writes the chosen one into the caller's options
 * row. The base dialog supplies the frame, the group and the two buttons, and this constructor
 * adds the radios, captions and handlers. The row is touched only by btnSaveClick, so cancelling
 * leaves it unchanged. It is held by reference and must outlive the dialog.
 */
#include "dialogs/win/BmpOptionForm.h"

#include "dialogs/FileOptions.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

TfrmBmpOption::TfrmBmpOption(TComponent* AOwner, TsfSkinData* SkinData, TRow& Options)
    : TSaveOptionDialog(AOwner, SkinData, u"frmBmpOption", 240, 214, 164), FOptions(Options)
{

    // Pointers to the members let one loop both create the radios and fill the fields. Texts must
    // keep the same order.
    TsfSkinCheckRadioBox** Radios[] = {&rb1bit, &rb4bit, &rb8bit, &rb16bit, &rb24bit, &rb32bit};
    const String Texts[] = {GetLangText(OptionText::Bits1), GetLangText(OptionText::Bits4),
                            GetLangText(OptionText::Bits8), GetLangText(OptionText::Bits16),
                            GetLangText(MainText::Bits24),  GetLangText(MainText::Bits32)};
    for (int I = 0; I < 6; ++I) {
        auto* R = new TsfSkinCheckRadioBox(this);
        R->SetParent(gbImageOption);
        MakeRadio(R, 1);  // one exclusive group: 0 would leave each alone
        // Rows are 22 apart, so the sixth starts at 24 + 5 * 22 = 134.
        R->SetBounds(16, 24 + I * 22, gbImageOption->Width() - 32, 18);
        R->SetCaption(Texts[I]);
        *Radios[I] = R;
    }
    // Each opening starts at 24 bits; the depth already in the row is not consulted.
    rb24bit->SetChecked(true);

    SetCaption(GetLangText(MainText::BmpOptions));
    gbImageOption->SetCaption(GetLangText(OptionText::BitDepth));
    btnSave->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));
    btnSave->OnClick = [this](TObject* S) { btnSaveClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    SetMissingSkinData(this, SkinData);
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    ActiveFormWindow = Handle();
}

TfrmBmpOption::~TfrmBmpOption() = default;

void TfrmBmpOption::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

void TfrmBmpOption::btnSaveClick(TObject*)
{
    // Listed from the lowest depth to the highest, because CheckedBmpDepth receives only positions
    // and no depths.
    const bool Checked[6] = {rb1bit->Checked(), rb4bit->Checked(),  rb8bit->Checked(),
                             rb16bit->Checked(), rb24bit->Checked(), rb32bit->Checked()};
    FOptions.GetItem(FileOptionCol::BmpDepth)->SetValue(CheckedBmpDepth(Checked));
    SetModalResult(mrOk);
}

void TfrmBmpOption::btnCancelClick(TObject*) { SetModalResult(mrCancel); }
