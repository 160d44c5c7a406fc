/*
 * Asks for the JPEG quality in ten steps and shows the file size to expect. Showing the dialog or
 * changing the quality starts a one-shot timer, whose tick calls the caller's estimate function
 * and writes the result in lblSize. The option row belongs to the caller, is held by reference and
 * must outlive the dialog; it is changed only on OK.
 */
#include "dialogs/win/JpgOptionForm.h"

#include "dialogs/FileOptions.h"
#include "dialogs/win/OptionDialogs.h"
#include "foundation/Global.h"
#include "foundation/HySysUtils.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

namespace {
// Timers are told apart by owner and number, so this need be unique only within the dialog.
constexpr Cardinal Timer1 = 1;

TLabel* NewLabel(TWinControl* Parent, Integer X, Integer Y, Integer W, const String& Caption)
{
    auto* L = new TLabel(Parent);
    L->SetParent(Parent);
    L->SetAutoSize(false);
    // The label sits 3 lower than its row, level with the text of a control there: row 24 gives a
    // top of 27.
    L->SetBounds(X, Y + 3, W, 16);
    L->SetCaption(Caption);
    return L;
}
}  // namespace

TfrmJpgOption::TfrmJpgOption(TComponent* AOwner, TsfSkinData* SkinData, TRow& Options, TJpgSizeEstimate Estimate)
    : TSaveOptionDialog(AOwner, SkinData, u"frmJpgOption", 300, 162, 112), FOptions(Options),
      FEstimate(std::move(Estimate))
{

    lblQuality = NewLabel(gbImageOption, 12, 24, 90, GetLangText(MainText::Quality, true));
    cbQuality = new TsfSkinComboBox(this);
    cbQuality->SetParent(gbImageOption);
    cbQuality->SetBounds(106, 24, 70, 20);
    // Entry index and step differ by one: index 0 is step 1, index 9 is step 10.
    for (Integer I = 1; I <= 10; ++I) cbQuality->Items()->Add(IntToStr(I));
    lblFileSize = NewLabel(gbImageOption, 12, 50, 90, GetLangText(MainText::FileSize, true));
    lblSize = NewLabel(gbImageOption, 106, 50, 160, String());
    chkSameOnNext = new TsfSkinCheckRadioBox(this);
    chkSameOnNext->SetParent(gbImageOption);
    // Two lines: the caption is longer than the dialog is wide.
    chkSameOnNext->SetBounds(12, 74, gbImageOption->Width() - 24, 32);
    chkSameOnNext->SetWordWrap(true);

    SetCaption(GetLangText(MainText::JpegOptions));
    gbImageOption->SetCaption(GetLangText(MainText::PictureOptions));
    chkSameOnNext->SetCaption(GetLangText(MainText::KeepOptions));
    btnSave->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));

    cbQuality->OnChange = [this](TObject* S) { cbQualityChange(S); };
    btnSave->OnClick = [this](TObject* S) { btnSaveClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnShow = [this](TObject* S) { FormShow(S); };
    SetMissingSkinData(this, SkinData);
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    ActiveFormWindow = Handle();
}

// The timer's callback holds this, so it must not outlive a dialog destroyed without FormClose.
TfrmJpgOption::~TfrmJpgOption() { SkinClock()->StopTimers(this); }

void TfrmJpgOption::StartTimer1()
{
    // Started only when it is not running: changes in quick succession give
    // one estimate, 200 ms after the first.
    if (!SkinClock()->TimerRunning(this, Timer1))
        SkinClock()->StartTimer(this, Timer1, EstimateDelay, [this] { Timer1Timer(); });
}

void TfrmJpgOption::FormShow(TObject*)
{
    // The timer may start before the step is selected, because the tick reads the box only when it
    // runs.
    StartTimer1();
    cbQuality->SetItemIndex(InitialJpegStep(FOptions) - 1);
}

void TfrmJpgOption::FormClose(TObject*, TCloseAction&)
{
    SkinClock()->StopTimer(this, Timer1);
    ActiveFormWindow = nullptr;
}

void TfrmJpgOption::cbQualityChange(TObject*) { StartTimer1(); }

void TfrmJpgOption::Timer1Timer()
{
    // Stopped first, so the tick runs once and a quality change during ProcessMessages can start
    // the next estimate.
    SkinClock()->StopTimer(this, Timer1);
    lblSize->SetCaption(u"...");
    // Lets the dots be painted before the estimate, which holds up the dialog while it runs.
    Application->ProcessMessages();
    // Read after the messages, so a change made meanwhile counts. Index 6 is step 7 and asks for
    // quality 70; without an estimate function the dots stay.
    const Integer Step = cbQuality->ItemIndex() + 1;
    if (FEstimate) lblSize->SetCaption(FormatFileSize(FEstimate(Step * 10)));
}

void TfrmJpgOption::btnSaveClick(TObject*)
{
    FOptions.GetItem(FileOptionCol::SameOnNext)->SetAsBool(chkSameOnNext->Checked());
    // The row keeps the step from 1 to 10, not the quality passed to the estimate.
    FOptions.GetItem(FileOptionCol::JpegStep)->SetValue(cbQuality->ItemIndex() + 1);
    SetModalResult(mrOk);
}

void TfrmJpgOption::btnCancelClick(TObject*) { SetModalResult(mrCancel); }
