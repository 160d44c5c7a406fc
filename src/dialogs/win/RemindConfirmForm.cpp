/*
 * Builds a modal notice in code: a message panel with icon and text above a button panel, their
 * heights adding up to the client height. The constructor makes the default layout, and
 * AdjustLayout then fits it to one message. Either button only sets the modal result, so the state
 * of the box can still be read once the run has ended. The global ActiveFormWindow names this
 * window from construction until it is closed or freed.
 */
#include "dialogs/win/RemindConfirmForm.h"

#include "dialogs/win/DialogFonts.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

namespace {

constexpr Integer FormClientWidth = 400, ButtonPanelHeight = 44;
// The icon spans 16 to 48 across, so text from 64 on leaves a gap of 16. The label is 400 - 64 -
// 12 = 324 wide and ends 12 short of the right edge.
constexpr Integer IconSize = 32, TextLeft = 64;

// Sets the bounds while the control has no parent yet, then attaches it and hands it back, so
// creating and placing fit in one expression.
template <class T>
T* Place(T* C, TWinControl* Parent, Integer L, Integer T0, Integer W, Integer H)
{
    C->SetBounds(L, T0, W, H);
    C->SetParent(Parent);
    return C;
}

}  // namespace

TfrmRemindConfirm::TfrmRemindConfirm(TComponent* AOwner, TsfSkinData* ASkinData) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(FormClientWidth);
    sfSkinForm1 = new TsfSkinForm(this);
    // A dialog's frame: no sizing, only the close button.
    sfSkinForm1->Sizeable = false;
    sfSkinForm1->SetBorderIcons(sfbiSystemMenu);
    sfSkinForm1->SetSkinData(ASkinData);

    pnlMsg = new TsfSkinPanel(this);
    pnlMsg->SetCaption(String());
    pnlMsg->SetAlign(alTop);
    pnlMsg->SetHeight(70);
    pnlMsg->SetParent(this);
    Image1 = Place(new TImage(this), pnlMsg, 16, 14, IconSize, IconSize);
    Image1->Picture()->Bitmap()->SetSize(IconSize, IconSize);
    // The new bitmap gets a button-face ground first, because DrawIconEx leaves the icon's
    // transparent parts as they were. The system icon is a shared one, so it is not destroyed
    // afterwards.
    Image1->Picture()->Bitmap()->Canvas()->Brush()->SetColor(clBtnFace);
    Image1->Picture()->Bitmap()->Canvas()->FillRect(TRect{0, 0, IconSize, IconSize});
    DrawIconEx(Image1->Picture()->Bitmap()->Canvas()->Handle(), 0, 0, LoadIconW(nullptr, IDI_INFORMATION), IconSize,
               IconSize, 0, nullptr, DI_NORMAL);
    lblMsg = new TsfSkinStdLabel(this);
    // Sizing itself is turned off before the label is placed, so the 50 high box stays and long
    // text wraps inside it. With all four anchors the label follows its panel: raised from 70 to
    // 100, the panel gives the text 80 instead of 50.
    lblMsg->SetAutoSize(false);
    lblMsg->SetWordWrap(true);
    lblMsg->SetAnchors(akLeft | akTop | akRight | akBottom);
    Place(lblMsg, pnlMsg, TextLeft, 10, FormClientWidth - TextLeft - 12, 50);
    Bevel1 = new TsfSkinBevel(this);
    Bevel1->SetAlign(alBottom);
    Bevel1->SetHeight(2);
    Bevel1->SetParent(pnlMsg);
    Bevel2 = new TsfSkinBevel(this);
    Bevel2->SetAlign(alTop);
    Bevel2->SetHeight(2);
    Bevel2->SetParent(pnlMsg);

    pnlButton = new TsfSkinPanel(this);
    pnlButton->SetCaption(String());
    pnlButton->SetAlign(alBottom);
    pnlButton->SetHeight(ButtonPanelHeight);
    pnlButton->SetParent(this);
    chkNotRemind = Place(new TsfSkinCheckRadioBox(this), pnlButton, 12, 12, 200, 20);
    // The buttons span 218 to 298 and 308 to 388: 10 apart, with 12 left at the right edge.
    btnContinue = Place(new TsfSkinButton(this), pnlButton, FormClientWidth - 182, 9, 80, 26);
    btnCancel = Place(new TsfSkinButton(this), pnlButton, FormClientWidth - 92, 9, 80, 26);
    btnContinue->SetDefault(true);
    btnCancel->SetCancel(true);
    btnContinue->OnClick = [this](TObject* Sender) { btnContinueClick(Sender); };
    btnCancel->OnClick = [this](TObject* Sender) { btnCancelClick(Sender); };
    for (IsfSkinnedControl* C : std::initializer_list<IsfSkinnedControl*>{lblMsg, Bevel1, Bevel2, chkNotRemind,
                                                                            btnContinue, btnCancel})
        C->SetSkinData(ASkinData);
    pnlMsg->SetSkinData(ASkinData);
    pnlButton->SetSkinData(ASkinData);

    ApplyDialogFonts(this, sfSkinForm1, {btnCancel, btnContinue, chkNotRemind, lblMsg});
    SetCaption(GetLangText(CommonText::Notice));
    chkNotRemind->SetCaption(GetLangText(CommonText::DoNotRemindMe));
    btnCancel->SetCaption(GetLangText(CommonText::Cancel));
    btnContinue->SetCaption(GetLangText(CommonText::Continue));
    SetClientHeight(pnlMsg->Height() + pnlButton->Height());

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    Loaded();
    ActiveFormWindow = Handle();
}

// HandleAllocated comes first, so Handle() is not asked of a form without a window. The comparison
// leaves the global alone when it names another form by now.
TfrmRemindConfirm::~TfrmRemindConfirm()
{
    // Freed without being closed: the main window must not bring a gone window forward.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

// Call this before showing the form. The client height is worked out again from both panels, so a
// MsgHeight of 100 gives 100 + 44 = 144. The caption of btnContinue changes only with
// IsCloseButton; otherwise it keeps the text it has.
void TfrmRemindConfirm::AdjustLayout(Integer MsgHeight, bool NoRemindChecked, bool CancelVisible,
                                     TAlignment Alignment, bool CheckVisible, bool IsCloseButton)
{
    btnCancel->SetVisible(CancelVisible);
    // With one button shown, Escape closes the notice as Return does: a hidden
    // Cancel button takes no key.
    btnCancel->SetCancel(CancelVisible);
    btnContinue->SetCancel(!CancelVisible);
    lblMsg->SetAlignment(Alignment);
    pnlMsg->SetHeight(MsgHeight);
    chkNotRemind->SetVisible(CheckVisible);
    chkNotRemind->SetChecked(NoRemindChecked);
    if (IsCloseButton) btnContinue->SetCaption(GetLangText(CommonText::Close));
    SetClientHeight(pnlMsg->Height() + pnlButton->Height());
}

// The global is set again because another form may have taken it since construction. CanFocus
// guards the call, as a control that is hidden or disabled cannot take the focus.
void TfrmRemindConfirm::FormShow(TObject*)
{
    ActiveFormWindow = Handle();
    if (btnContinue->CanFocus()) btnContinue->SetFocus();
}

void TfrmRemindConfirm::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

void TfrmRemindConfirm::btnContinueClick(TObject*) { SetModalResult(mrOk); }

void TfrmRemindConfirm::btnCancelClick(TObject*) { SetModalResult(mrCancel); }
