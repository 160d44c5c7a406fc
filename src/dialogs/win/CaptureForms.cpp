/*
 * Provides three small windows for screen capture: a countdown, a dialog for a fixed capture size
 * and a list of notations for a picked colour. The countdown is driven by the skin clock and hides
 * itself when it reaches zero. The two dialogs read and write their choices through Stored(): the
 * size on OK, the auto-close choice at each click. The size dialog also enters itself in the
 * shared ActiveFormWindow while it is open.
 */
#include "dialogs/win/CaptureForms.h"

#include <cmath>

#include "dialogs/ScreenCaptureCore.h"
#include "dialogs/win/DialogFonts.h"
#include "dialogs/win/ImageSizeEdits.h"
#include "dialogs/win/Placed.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinClock_Win.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/frame/win/SkinForm.h"

namespace {

constexpr Cardinal CountdownTimer = 1;
constexpr Integer DelayW = 223, DelayH = 124;

// Fetches the settings anew at each call. Callers write through the returned object, as
// chkAutoCloseClick does, so its fields must refer to the stored values.
TCaptureSettings Stored() { return Settings::Capture(); }

}  // namespace

// ---------------------------------------------------------------------------
// The countdown

TfrmDelayTime::TfrmDelayTime(TComponent* AOwner) : TForm(AOwner)
{
    // Its timer runs on the skin clock, even before any skinned control exists.
    EnsureSkinWindowClock();
    SetName(u"frmDelayTime");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clNavy);
    // Sits in the lower right corner of the primary screen: at 1920 by 1080 the left is 1920 - 223
    // - 6 = 1691 and the top is 1080 - 124 - 35 = 921.
    SetBounds(GetSystemMetrics(SM_CXSCREEN) - DelayW - 6, GetSystemMetrics(SM_CYSCREEN) - DelayH - 35, DelayW, DelayH);
    lblTime = new TLabel(this);
    lblTime->SetParent(this);
    lblTime->SetTransparent(true);
    lblTime->SetBounds(95, 0, 120, 74);
    lblTime->Font()->SetName(u"Arial");
    lblTime->Font()->SetHeight(-64);
    lblTime->Font()->SetStyle(TFontStyles{fsBold});
    lblTime->Font()->SetColor(clAqua);
    lblMsg = new TLabel(this);
    lblMsg->SetParent(this);
    lblMsg->SetAutoSize(false);
    lblMsg->SetBounds(10, 74, 203, 40);
    lblMsg->SetAlignment(taCenter);
    lblMsg->SetLayout(tlCenter);
    lblMsg->SetWordWrap(true);
    lblMsg->SetColor(static_cast<TColor>(0x80FFFF));
    lblMsg->Font()->SetName(u"Tahoma");
    lblMsg->Font()->SetHeight(-14);
    lblMsg->Font()->SetColor(clRed);
    if (UseChineseDialogFonts()) {
        lblMsg->Font()->SetName(u"\u5FAE\u8F6F\u96C5\u9ED1");
        lblMsg->Font()->SetSize(9);
    }
    OnShow = [this](TObject* S) { FormShow(S); };
    Loaded();
    // Rounded corners.
    SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, Width() + 1, Height() + 1, 9, 9), TRUE);
}

// The timer's function captures this form, so it must be stopped if the form is destroyed before
// the count ends.
TfrmDelayTime::~TfrmDelayTime() { SkinClock()->StopTimers(this); }

void TfrmDelayTime::CreateParams(TCreateParams& Params)
{
    // The base class fills Params first; called later, it could overwrite the changes below.
    TForm::CreateParams(Params);
    // On top and without a taskbar button.
    Params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    // With the desktop in place of an application window, the countdown does not vanish when that
    // window is minimised.
    Params.WndParent = GetDesktopWindow();
}

void TfrmDelayTime::FormShow(TObject*)
{
    // FCount must hold the number of seconds before the form is shown. The first number appears at
    // once, and the first tick follows a second later.
    lblTime->SetCaption(IntToStr(FCount));
    SkinClock()->StartTimer(this, CountdownTimer, 1000, [this] { Timer1Timer(); });
}

void TfrmDelayTime::Timer1Timer()
{
    // From 3 the captions run 3, 2, 1, 0, and the third tick hides the form. A start of 1 or less
    // ends at the first tick.
    --FCount;
    lblTime->SetCaption(IntToStr(FCount));
    if (FCount > 0) return;
    // Stopped before hiding, so no further tick can take the count below zero. The form is only
    // hidden, not closed or freed.
    SkinClock()->StopTimer(this, CountdownTimer);
    Hide();
}

// ---------------------------------------------------------------------------
// The fixed capture size

TfrmSnapInputSize::TfrmSnapInputSize(TComponent* AOwner, TsfSkinData* ASkinData) : TForm(AOwner)
{
    SetName(u"frmSnapInputSize");
    SetBorderStyle(bsDialog);
    // The form's own caption buttons are removed, and the skin's frame draws the close button
    // instead.
    SetBorderIcons(TBorderIcons{});
    SetPosition(poDesktopCenter);
    SetClientWidth(296);
    SetClientHeight(159);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->SetBorderIcons(sfbiSystemMenu);
    sfSkinForm1->SetSkinData(ASkinData);

    Bevel1 = new TBevel(this);
    Bevel1->SetParent(this);
    Bevel1->SetBounds(12, 10, 272, 76);
    Bevel1->SetShape(bsFrame);
    lblWidth = Placed(FixedLabel(this), this, ASkinData, 30, 23, 80, 18);
    lblHeight = Placed(FixedLabel(this), this, ASkinData, 30, 55, 80, 18);
    editSnapWidth = Placed(new TsfSkinSpinEdit(this), this, ASkinData, 114, 20, 100, 22);
    editSnapHeight = Placed(new TsfSkinSpinEdit(this), this, ASkinData, 114, 52, 100, 22);
    lblUnit1 = Placed(FixedLabel(this), this, ASkinData, 222, 23, 56, 18);
    lblUnit2 = Placed(FixedLabel(this), this, ASkinData, 222, 55, 56, 18);
    chkNotAutoPopup = Placed(new TsfSkinCheckRadioBox(this), this, ASkinData, 14, 94, 270, 20);
    btnOk = Placed(new TsfSkinButton(this), this, ASkinData, 118, 124, 80, 25);
    btnOk->SetDefault(true);
    btnCancel = Placed(new TsfSkinButton(this), this, ASkinData, 204, 124, 80, 25);
    btnCancel->SetCancel(true);

    SetCaption(GetLangText(CaptureText::CaptureFixedRegion));
    btnOk->SetCaption(GetLangText(CommonText::Ok));
    btnCancel->SetCaption(GetLangText(CommonText::Cancel));
    lblWidth->SetCaption(GetLangText(CaptureText::Width, true));
    lblHeight->SetCaption(GetLangText(CaptureText::Height, true));
    chkNotAutoPopup->SetCaption(GetLangText(CaptureText::ShowOnlyWhileCtrl));
    lblUnit1->SetCaption(GetLangText(CommonText::Pixels));
    lblUnit2->SetCaption(GetLangText(CommonText::Pixels));
    // Sizes from one pixel up to the screen's.
    for (TsfSkinSpinEdit* E : {editSnapWidth, editSnapHeight}) {
        E->SetValueType(vtInteger);
        E->SetIncrement(1);
        E->SetMinValue(1);
    }
    // The limits are read when the dialog is built and come from the primary screen.
    editSnapWidth->SetMaxValue(GetSystemMetrics(SM_CXSCREEN));
    editSnapHeight->SetMaxValue(GetSystemMetrics(SM_CYSCREEN));
    TCaptureSettings S = Stored();
    // A stored width of 0 means that no size was kept, and both fields then start at 100. The
    // width alone decides this for the height too.
    const bool Kept = S.FixedWidth.Get() != 0;
    editSnapWidth->SetValue(Kept ? S.FixedWidth.Get() : 100);
    editSnapHeight->SetValue(Kept ? S.FixedHeight.Get() : 100);
    chkNotAutoPopup->SetChecked(S.NoAutoPopup.Get());

    btnOk->OnClick = [this](TObject* Sd) { btnOkClick(Sd); };
    btnCancel->OnClick = [this](TObject* Sd) { btnCancelClick(Sd); };
    OnClose = [this](TObject* Sd, TCloseAction& A) { FormClose(Sd, A); };
    Loaded();
    ApplyDialogFonts(this, sfSkinForm1, {lblWidth, lblHeight, lblUnit1, lblUnit2, chkNotAutoPopup, btnOk, btnCancel});
    // Capture hotkeys are refused while it is open.
    ActiveFormWindow = Handle();
}

TfrmSnapInputSize::~TfrmSnapInputSize()
{
    // Covers a form that is destroyed without passing through FormClose. Another window's entry is
    // left in place.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

void TfrmSnapInputSize::btnOkClick(TObject*)
{
    // An entry out of range leaves the dialog open with nothing stored.
    if (RefuseOutOfRange({editSnapWidth, editSnapHeight}, DefaultInfoMessage())) return;
    // The fields hold floating-point values, so they are rounded and not cut off: 99.6 is stored
    // as 100.
    Stored().SetFixedSize(static_cast<Integer>(std::lround(editSnapWidth->Value())),
                          static_cast<Integer>(std::lround(editSnapHeight->Value())));
    SetModalResult(mrOk);
}

void TfrmSnapInputSize::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

// ---------------------------------------------------------------------------
// The picked colour's notations

TfrmColorPicker::TfrmColorPicker(TComponent* AOwner, TsfSkinData* ASkinData) : TForm(AOwner)
{
    SetName(u"frmColorPicker");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{});
    SetPosition(poDesktopCenter);
    SetClientWidth(324);
    SetClientHeight(270);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->SetBorderIcons(sfbiSystemMenu);
    sfSkinForm1->SetSkinData(ASkinData);
    // These names must keep the order of the texts from ColorPickerValues, because FormShow pairs
    // the two by index.
    static const char16_t* const Names[5] = {u"RGB:", u"INTEGER:", u"HTML:", u"C/C++:", u"$HEX:"};
    for (Integer I = 0; I < 5; ++I) {
        // Rows are 40 apart: the fifth starts at 16 + 4 * 40 = 176, and its button ends at 201,
        // clear of the check box at 232.
        const Integer Top = 16 + I * 40;
        lblColorName[I] = Placed(FixedLabel(this), this, ASkinData, 16, Top + 4, 80, 18);
        lblColorName[I]->SetCaption(Names[I]);
        lblColorValue[I] = Placed(FixedLabel(this), this, ASkinData, 100, Top + 4, 120, 18);
        lblColorValue[I]->SetName(u"lblColorValue" + IntToStr(I + 1));
        btnCopyColor[I] = Placed(new TsfSkinButton(this), this, ASkinData, 228, Top, 80, 25);
        btnCopyColor[I]->SetName(u"btnCopyColor" + IntToStr(I + 1));
        // Tags run from 1 to 5, so a sender whose tag was left at 0 is turned away by
        // btnCopyColor1Click.
        btnCopyColor[I]->SetTag(I + 1);
        btnCopyColor[I]->SetCaption(GetLangText(CaptureText::Copy));
        btnCopyColor[I]->OnClick = [this](TObject* S) { btnCopyColor1Click(S); };
    }
    chkAutoClose = Placed(new TsfSkinCheckRadioBox(this), this, ASkinData, 16, 232, 290, 20);
    SetCaption(GetLangText(CaptureText::PickColourScreen));
    chkAutoClose->SetCaption(GetLangText(CaptureText::CloseAfterCopying));
    // Set before OnClick is attached, so restoring the choice does not write it back to the
    // settings.
    chkAutoClose->SetChecked(Stored().PickerAutoClose.Get());
    chkAutoClose->OnClick = [this](TObject* S) { chkAutoCloseClick(S); };
    OnShow = [this](TObject* S) { FormShow(S); };
    Loaded();
    ApplyDialogFonts(this, sfSkinForm1,
                     {btnCopyColor[0], btnCopyColor[1], btnCopyColor[2], btnCopyColor[3], btnCopyColor[4], chkAutoClose});
}

void TfrmColorPicker::FormShow(TObject*)
{
    // Worked out at each showing, so a form shown again gets new texts. The loop below needs at
    // least five entries.
    const std::vector<String> Values = ScreenCapture::ColorPickerValues(static_cast<uint32_t>(CV));
    for (Integer I = 0; I < 5; ++I) lblColorValue[I]->SetCaption(Values[I]);
}

void TfrmColorPicker::btnCopyColor1Click(TObject* Sender)
{
    const Integer N = static_cast<TComponent*>(Sender)->Tag();
    if (N < 1 || N > 5) return;
    // Tag 3 copies index 2, the HTML row. The text comes from the label, so the clipboard gets
    // exactly what is on show.
    Clipboard()->SetAsText(lblColorValue[N - 1]->Caption());
    if (chkAutoClose->Checked()) SetModalResult(mrOk);
}

void TfrmColorPicker::chkAutoCloseClick(TObject*) { Stored().PickerAutoClose.Set(chkAutoClose->Checked()); }
