/*
 * Runs one dialog for several directional effects, shaped by the setup that belongs to the
 * document's effect mode. ShowValues turns the settings row into slider, button and option states,
 * and StoreValues writes them back the same way. In between, the controls themselves are the only
 * store: PreviewOnce reads them anew for each preview. The handlers therefore just tell FPreview
 * what kind of change took place.
 */
#include "dialogs/win/ImageDirection.h"

#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/frame/win/SkinForm.h"

namespace {
// The option row's height: without it the bevel and the form are shorter.
constexpr Integer OptionRowHeight = 9;
}  // namespace

// The effect mode is read from the document here, for the base class and for FSetup, so it must be
// set before the dialog is made. Settings is held by reference and must outlive the dialog.
TfrmImageDirection::TfrmImageDirection(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document,
                                       TRow& Settings)
    : TEffectDialog(AOwner, SkinData, Document, Document.EffectMode(), {u"frmImageDirection", 323, 166}),
      FSettings(Settings),
      FSetup(DirectionSetupFor(Document.EffectMode()))
{
    Bevel1 = Placed(new TsfSkinPanel(this), this, 8, 8, 222, 150);
    Bevel1->SetCaption(String());
    lblParam = Placed(new TLabel(this), Bevel1, 10, 10, 60, 16);
    lblParam->SetAutoSize(false);
    sliderSize = Placed(new TsfSkinSlider(this), Bevel1, 70, 6, 100, 22);
    sliderSize->SetIncrement(1);
    lblParamValue = Placed(new TLabel(this), Bevel1, 172, 10, 40, 16);
    lblParamValue->SetAutoSize(false);
    lblParamValue->SetAlignment(taCenter);
    lblDirection = Placed(new TLabel(this), Bevel1, 10, 40, 80, 16);
    lblDirection->SetAutoSize(false);
    lblDirection->SetCaption(GetLangText(EffectText::Direction, true));

    // The edge buttons as a cross; one group in which every button toggles
    // on its own.
    auto Edge = [this](const char16_t* Name, const char16_t* Glyph, Integer X, Integer Y, TDirectionEdge Bit) {
        auto* B = Placed(new TsfSkinSpeedButton(this), Bevel1, X, Y, 26, 26);
        B->SetName(Name);
        B->SetUseSkinSize(false);
        B->SetCaption(Glyph);
        B->SetGroupIndex(1);
        B->SetAllowAllUp(true);
        // The tag carries the button's bit; DirectionMask and ShowValues work from it and need no
        // table of buttons.
        B->SetTag(Bit);
        B->OnClick = [this](TObject* S) { sbDirectionClick(S); };
        return B;
    };
    sbTop = Edge(u"sbTop", u"↑", 98, 46, deTop);
    sbLeft = Edge(u"sbLeft", u"←", 70, 74, deLeft);
    sbRight = Edge(u"sbRight", u"→", 126, 74, deRight);
    sbBottom = Edge(u"sbBottom", u"↓", 98, 102, deBottom);
    chkOption1 = Placed(new TsfSkinCheckRadioBox(this), Bevel1, 10, 128, 200, 18);

    MakeButtonColumn(238, 78, false, 82);
    SetMissingSkinData(this, SkinData);

    sliderSize->OnChange = [this](TObject* S) { sliderSizeChange(S); };
    sliderSize->OnChanged = [this](TObject* S) { sliderSizeChanged(S); };
    chkOption1->OnClick = [this](TObject* S) { chkOption1Click(S); };
    ControlsMade();
}

TfrmImageDirection::~TfrmImageDirection() = default;

Integer TfrmImageDirection::DirectionMask() const
{
    // Left and right pressed give 1 | 4 = 5; with no button pressed the mask is 0, which is a
    // valid choice.
    Integer Mask = 0;
    for (TsfSkinSpeedButton* B : {sbLeft, sbTop, sbRight, sbBottom})
        if (B->Down()) Mask |= static_cast<Integer>(B->Tag());
    return Mask;
}

void TfrmImageDirection::ShowValues()
{
    lblParam->SetCaption(GetLangText(EffectText::Amount, true));
    // The limits go in before the value, so that the value meets this effect's range and not the
    // slider's initial one.
    sliderSize->SetMinValue(FSetup.Min);
    sliderSize->SetMaxValue(FSetup.Max);
    const TDirectionValues V = DirectionValuesFrom(FSetup, FSettings);
    sliderSize->SetValue(V.Value);
    // Reads the slider back instead of using V.Value, so the label shows what the slider really
    // holds.
    lblParamValue->SetCaption(IntToStr(sliderSize->Value()));
    for (TsfSkinSpeedButton* B : {sbLeft, sbTop, sbRight, sbBottom}) B->SetDown((V.Mask & B->Tag()) != 0);
    // A negative OptionCell marks an effect without the option.
    const bool Option = FSetup.OptionCell >= 0;
    if (Option) {
        chkOption1->SetCaption(GetLangText(EffectText::RoughEdge));
        chkOption1->SetChecked(V.Option);
    }
    // Acting only when the visibility changes keeps a second call from shrinking the form again.
    // Without the option the bevel goes from 150 to 141 and the form from 166 to 157.
    if (chkOption1->Visible() != Option) {
        chkOption1->SetVisible(Option);
        if (!Option) {
            Bevel1->SetHeight(Bevel1->Height() - OptionRowHeight);
            SetHeight(Height() - OptionRowHeight);
        }
    }
}

void TfrmImageDirection::sliderSizeChange(TObject*)
{
    lblParamValue->SetCaption(IntToStr(sliderSize->Value()));
    FPreview->ValueChange();
}

void TfrmImageDirection::sliderSizeChanged(TObject*) { FPreview->ValueChanged(); }

// The button has its new state by itself; the mask is worked out from the buttons when the preview
// needs it.
void TfrmImageDirection::sbDirectionClick(TObject*) { FPreview->OptionChanged(); }

void TfrmImageDirection::chkOption1Click(TObject*) { FPreview->OptionChanged(); }

void TfrmImageDirection::StoreValues()
{
    // The fields go in the order value, mask, option, the same three that PreviewOnce hands to the
    // effect.
    StoreDirectionValues(FSetup, {sliderSize->Value(), DirectionMask(), chkOption1->Checked()}, FSettings);
}

// ---------------------------------------------------------------------------

void TfrmImageDirection::PreviewOnce()
{
    FDocument.EffectRun().EffectDoDirection(sliderSize->Value(), DirectionMask(), chkOption1->Checked());
    FDocument.Draw();
}
