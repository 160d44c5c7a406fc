/*
 * Runs an effect dialog with one slider, whose range, caption, kept cell and extra controls come
 * from the setup that MosaicSetupFor gives for the document's effect mode. ShowValues fills the
 * controls from that setup and the settings row, and StoreValues writes the slider back to the
 * same cell. Slider and check box events go to FPreview, while PreviewOnce turns the current
 * control values into one run of the effect on the document.
 */
#include "dialogs/win/ImageMosaic.h"

#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/frame/win/SkinForm.h"

TfrmImageMosaic::TfrmImageMosaic(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TRow& Settings)
    : TEffectDialog(AOwner, SkinData, Document, Document.EffectMode(), {u"frmImageMosaic", 352, 104}),
      FSettings(Settings),
      FSetup(MosaicSetupFor(Document.EffectMode()))
{
    Bevel16 = Placed(new TsfSkinPanel(this), this, 8, 8, 250, 88);
    Bevel16->SetCaption(String());
    lblCaption = Placed(new TLabel(this), Bevel16, 10, 8, 230, 16);
    lblCaption->SetAutoSize(false);
    // The hint keeps the bare name; ShowCaption rebuilds the caption from it, so numbers never
    // pile up in the text.
    lblCaption->SetHint(GetLangText(FSetup.NameGroup, FSetup.NameIndex, true));
    sliderSize = Placed(new TsfSkinSlider(this), Bevel16, 8, 28, 234, 22);
    sliderSize->SetIncrement(1);
    imgAttemper = Placed(new TPaintBox(this), Bevel16, 13, 54, 223, 10);
    imgAttemper->OnPaint = [this](TObject* S) { imgAttemperPaint(S); };
    chkOption1 = Placed(new TsfSkinCheckRadioBox(this), Bevel16, 10, 64, 200, 18);
    chkOption1->SetCaption(GetLangText(MainText::Feather));

    MakeButtonColumn(266, 78, false, 82);
    SetMissingSkinData(this, SkinData);

    sliderSize->OnChange = [this](TObject* S) { sliderSizeChange(S); };
    sliderSize->OnChanged = [this](TObject* S) { sliderSizeChanged(S); };
    chkOption1->OnClick = [this](TObject* S) { chkOption1Click(S); };
    ControlsMade();
}

TfrmImageMosaic::~TfrmImageMosaic() = default;

void TfrmImageMosaic::ShowValues()
{
    sliderSize->SetMinValue(FSetup.Min);
    sliderSize->SetMaxValue(FSetup.Max);
    // A KeptCell that is negative or past the row's end means no kept value: MosaicInitialValue is
    // then given 0.
    const Integer Kept = FSetup.KeptCell >= 0 && FSetup.KeptCell < FSettings.ItemCount()
                             ? FSettings.GetItem(FSetup.KeptCell)->Value()
                             : 0;
    sliderSize->SetValue(MosaicInitialValue(FSetup, Kept));
    chkOption1->SetVisible(FSetup.ShowOption);
    // Noise's option is its monochrome variant; the mosaic's feathers its cells
    // (the language table's "Feather", in the interface's language).
    chkOption1->SetCaption(FDocument.EffectMode() == emAddNoise ? GetLangText(EffectText::Monochrome)
                                                                : GetLangText(MainText::Feather));
    // The option is not stored, so it starts unchecked whatever was used last.
    chkOption1->SetChecked(false);
    imgAttemper->SetVisible(FSetup.ShowAttemper);
    ShowCaption();
}

void TfrmImageMosaic::ShowCaption()
{
    // With the hint "Angle:", a value of 30 and Degrees set, this shows "Angle:     30°".
    lblCaption->SetCaption(lblCaption->Hint() + u"     " + IntToStr(sliderSize->Value()) +
                           (FSetup.Degrees ? u"°" : u""));
}

void TfrmImageMosaic::sliderSizeChange(TObject*)
{
    ShowCaption();
    FPreview->ValueChange();
}

void TfrmImageMosaic::sliderSizeChanged(TObject*) { FPreview->ValueChanged(); }

void TfrmImageMosaic::chkOption1Click(TObject*) { FPreview->OptionChanged(); }

void TfrmImageMosaic::StoreValues()
{
    // Same bounds test as in ShowValues: a mode without a cell in the row keeps nothing.
    if (FSetup.KeptCell >= 0 && FSetup.KeptCell < FSettings.ItemCount())
        FSettings.GetItem(FSetup.KeptCell)->SetValue(sliderSize->Value());
}

// Cool blue on the left through white to warm orange on the right.
void TfrmImageMosaic::imgAttemperPaint(TObject*)
{
    TCanvas* C = imgAttemper->Canvas();
    const Integer W = imgAttemper->Width(), H = imgAttemper->Height();
    for (Integer x = 0; x < W; ++x) {
        // At the width of 223, x = 111 gives 111 * 510 / 222 = 255, the white middle, and x = 222
        // gives 510. A width of 1 would divide by zero, hence the fixed 255.
        const Integer T = W > 1 ? x * 510 / (W - 1) : 255;  // 0..510, white at 255
        Integer R, G, B;
        if (T < 255) {
            // T = 0 gives 80, 140, 255; red and green then climb towards 255.
            R = 80 + T * 175 / 255, G = 140 + T * 115 / 255, B = 255;
        } else {
            const Integer U = T - 255;
            // U = 0 is pure white, so the halves meet without a step; U = 255 ends at 255, 155,
            // 40.
            R = 255, G = 255 - U * 100 / 255, B = 255 - U * 215 / 255;
        }
        // TColor has red in its low byte: 255, 155, 40 becomes 0x289BFF.
        C->Brush()->SetColor(static_cast<TColor>(R | G << 8 | B << 16));
        C->FillRect({x, 0, x + 1, H});
    }
}

// ---------------------------------------------------------------------------

void TfrmImageMosaic::PreviewOnce()
{
    // Rotation and skew take the slider alone; the other modes also read the check box and call
    // Draw here.
    const Integer V = sliderSize->Value();
    switch (FDocument.EffectMode()) {
        case emRotate: FDocument.EffectRun().EffectDoRotate(static_cast<Single>(V)); break;
        case emSkew: FDocument.EffectRun().EffectDoSkew(V, 0); break;
        default:
            FDocument.EffectRun().EffectDo(V, chkOption1->Checked());
            FDocument.Draw();
            break;
    }
}
