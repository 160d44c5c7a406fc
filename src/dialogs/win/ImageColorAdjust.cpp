/*
 * Builds the colour adjustment dialog and keeps eight slider and edit pairs in step. The sliders
 * hold the values that count: an edit passes its number on only when it lies in range, and
 * PreviewOnce reads nothing but the sliders and the luminosity box. A slider move updates its
 * edit, redraws the hue strip where needed and tells FPreview; an edit moves its slider and then
 * asks for the preview itself. The controls are created first and their handlers attached
 * afterwards, so the starting values do not run those handlers.
 */
#include "dialogs/win/ImageColorAdjust.h"

#include <cmath>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/ColorAdjustCore.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/frame/win/SkinForm.h"

namespace {
TLabel* NewLabel(TForm* Owner, TWinControl* Parent, Integer X, Integer Y, Integer W, const String& Caption)
{
    auto* L = Placed(new TLabel(Owner), Parent, X, Y, W, 16);
    L->SetAutoSize(false);
    L->SetCaption(Caption);
    return L;
}

// The groups share the left edge and the width: 8 + 320 + 8 fills the form's 336. Downwards they
// stand 8 apart: the first ends at 8 + 206 = 214, the second runs from 222 to 352, the third
// starts at 360.
TsfSkinPanel* NewGroup(TForm* Owner, Integer Y, Integer H, const String& Caption)
{
    return CaptionedGroup(Owner, 8, Y, 320, H, Caption);
}
}  // namespace

TfrmImageColorAdjust::TfrmImageColorAdjust(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document,
                                           TMainWindowServices* Services)
    : TEffectDialog(AOwner, SkinData, Document, emColorAdjust,
                    {u"frmImageColorAdjust", 336, 589, GetLangText(MainText::ColourAdjustment)}),
      InfoMessage(DefaultInfoMessage())
{
    // The three tables are indexed by TAdjust, so their order must follow the enum; a new
    // adjustment needs an entry in each.
    static const char16_t* const SliderNames[adCount] = {
        u"sliderHue",        u"sliderSaturation",   u"sliderLightness",    u"sliderBrightness",
        u"sliderContrast",   u"sliderBalanceRed",   u"sliderBalanceGreen", u"sliderBalanceBlue"};
    static const char16_t* const EditNames[adCount] = {
        u"editHue",      u"editSaturation",   u"editLightness",    u"editBrightness",
        u"editContrast", u"editBalanceRed",   u"editBalanceGreen", u"editBalanceBlue"};
    static const Integer Ranges[adCount] = {HueRange,        SaturationRange, LightnessRange, BrightnessRange,
                                            ContrastRange,   BalanceRange,    BalanceRange,   BalanceRange};
    // Makes the slider and the edit of one adjustment and files both under its index. Both get the
    // same limits, -Range to Range, because editChange hands the slider whatever number the edit
    // accepts as in range.
    auto Pair = [&](TAdjust A, TWinControl* Parent, Integer SliderX, Integer SliderY, Integer SliderW, Integer EditX,
                    Integer EditY) {
        auto* S = Placed(new TsfSkinSlider(this), Parent, SliderX, SliderY, SliderW, 22);
        S->SetName(SliderNames[A]);
        S->SetIncrement(1);
        S->SetMinValue(-Ranges[A]);
        S->SetMaxValue(Ranges[A]);
        S->SetValue(0);
        auto* E = Placed(new TsfSkinSpinEdit(this), Parent, EditX, EditY, 60, 22);
        E->SetName(EditNames[A]);
        E->SetUseSkinSize(false);
        E->SetValueType(vtInteger);
        E->SetIncrement(1);
        E->SetMinValue(-Ranges[A]);
        E->SetMaxValue(Ranges[A]);
        E->SimpleSetValue(0);
        // The edit stands above its slider: Tab reaches it first.
        E->SetTabOrder(S->TabOrder());
        Sliders[A] = S;
        Edits[A] = E;
    };

    GroupBox1 = NewGroup(this, 8, 206, GetLangText(MainText::HueSaturation));
    lblHue = NewLabel(this, GroupBox1, 12, 30, 200, GetLangText(MainText::Hue, true));
    Pair(adHue, GroupBox1, 8, 48, 304, 248, 26);
    lblSaturation = NewLabel(this, GroupBox1, 12, 80, 200, GetLangText(MainText::Saturation, true));
    Pair(adSaturation, GroupBox1, 8, 98, 304, 248, 76);
    lblLightness = NewLabel(this, GroupBox1, 12, 130, 200, GetLangText(MainText::Lightness, true));
    Pair(adLightness, GroupBox1, 8, 148, 304, 248, 126);
    imgHue = Placed(new TImage32(this), GroupBox1, 16, 180, 287, 12);
    imgHue->SetName(u"imgHue");
    imgHue->Bitmap()->SetSize(imgHue->Width(), imgHue->Height());

    GroupBox2 = NewGroup(this, 222, 130, GetLangText(MainText::BrightnessContrast));
    lblBrightness = NewLabel(this, GroupBox2, 12, 30, 200, GetLangText(MainText::Brightness, true));
    Pair(adBrightness, GroupBox2, 8, 48, 304, 248, 26);
    lblContrast = NewLabel(this, GroupBox2, 12, 80, 200, GetLangText(MainText::Contrast, true));
    Pair(adContrast, GroupBox2, 8, 98, 304, 248, 76);

    // Each balance slider lies between two complementary colours: cyan, magenta and yellow on the
    // left, red, green and blue on the right.
    GroupBox3 = NewGroup(this, 360, 180, GetLangText(MainText::ColourBalance));
    lblCyan = NewLabel(this, GroupBox3, 8, 62, 52, GetLangText(MainText::Cyan));
    lblRed = NewLabel(this, GroupBox3, 264, 62, 52, GetLangText(MainText::Red));
    Pair(adRed, GroupBox3, 60, 58, 200, 56, 28);
    lblMagenta = NewLabel(this, GroupBox3, 8, 92, 52, GetLangText(MainText::Magenta));
    lblGreen = NewLabel(this, GroupBox3, 264, 92, 52, GetLangText(MainText::Green));
    Pair(adGreen, GroupBox3, 60, 88, 200, 130, 28);
    lblYellow = NewLabel(this, GroupBox3, 8, 122, 52, GetLangText(MainText::Yellow));
    lblBlue = NewLabel(this, GroupBox3, 264, 122, 52, GetLangText(MainText::Blue));
    Pair(adBlue, GroupBox3, 60, 118, 200, 204, 28);
    // The three edits share the top row, above the three sliders.
    for (Integer I = 0; I < 3; ++I) Edits[adRed + I]->SetTabOrder(I);
    chkPreserveLuminosity = Placed(new TsfSkinCheckRadioBox(this), GroupBox3, 12, 152, 250, 18);
    chkPreserveLuminosity->SetCaption(GetLangText(MainText::PreserveLuminosity));
    chkPreserveLuminosity->SetChecked(true);
    if (Services)
        for (TsfSkinPanel* G : {GroupBox1, GroupBox2, GroupBox3}) G->SetColor(Services->PanelBackColor());

    MakePreviewBox(8, 554, 90);
    MakeDefaultButton(100, 550, 72);
    MakeOkButton(178, 550, 72);
    MakeCancelButton(256, 550, 72);
    // Takes the whole form, so it is called once the last control exists.
    SetMissingSkinData(this, SkinData);

    FPreview->FastEffects = ColorAdjustFastEffects(Document.Width(), Document.Height());
    // Every value is 0 at first: the picture is unchanged, nothing to show.
    FPreview->FirstPreview = false;
    FPreview->OnFirstTick = [this] { BringToFront(); };
    for (Integer i = 0; i < adCount; ++i) {
        // The handlers capture A by value, since they run long after the loop variable is gone.
        const TAdjust A = static_cast<TAdjust>(i);
        Sliders[i]->OnChange = [this, A](TObject*) { sliderChange(A); };
        Sliders[i]->OnChanged = [this, A](TObject*) { sliderChanged(A); };
        Edits[i]->OnChange = [this, A](TObject*) { editChange(A); };
    }
    chkPreserveLuminosity->OnClick = [this](TObject* S) { chkPreserveLuminosityClick(S); };
    ControlsMade();
}

TfrmImageColorAdjust::~TfrmImageColorAdjust() = default;

// There are no kept values to load; just the strip has to be drawn from the sliders as they stand.
void TfrmImageColorAdjust::ShowValues() { DrawColorStrips(); }

void TfrmImageColorAdjust::DrawColorStrips()
{
    // The strip depends on saturation and lightness but not on the hue slider, which is why
    // sliderChange redraws it for those two alone.
    DrawColorStrip(*imgHue->Bitmap(), Sliders[adSaturation]->Value(), Sliders[adLightness]->Value());
    imgHue->Bitmap()->Changed();
    imgHue->Invalidate();
}

void TfrmImageColorAdjust::sliderChange(TAdjust Which)
{
    const Integer V = Sliders[Which]->Value();
    // Writing only a differing number leaves the edit alone when it started the change itself:
    // typing 30 moves the slider to 30, the edit already holds 30, and the text being typed is not
    // replaced.
    if (static_cast<Integer>(Edits[Which]->Value()) != V) Edits[Which]->SimpleSetValue(V);
    if (Which == adSaturation || Which == adLightness) DrawColorStrips();
    FPreview->ValueChange();
}

// Which slider it was does not matter, as PreviewOnce reads all of them anew.
void TfrmImageColorAdjust::sliderChanged(TAdjust) { FPreview->ValueChanged(); }

void TfrmImageColorAdjust::editChange(TAdjust Which)
{
    // The slider follows; it announces the change only when its value moves.
    // Recomputed here without letting messages run first: the edit is still
    // inside its change, and the next typed key would be lost.
    const Integer V = static_cast<Integer>(std::nearbyint(Edits[Which]->Value()));
    // The equality test also ends the round trip: after a slider move has written its edit, the
    // two agree and nothing goes back to the slider.
    if (!Edits[Which]->ValueInRange() || Sliders[Which]->Value() == V) return;
    // Setting the slider runs sliderChange, which calls FPreview->ValueChange. Pending is held
    // true during that call and then put back, and the recompute is asked for once below, unless a
    // change was already pending on entry.
    const bool WasPending = FPreview->Pending;
    FPreview->Pending = true;
    Sliders[Which]->SetValue(V);
    FPreview->Pending = WasPending;
    if (!WasPending) FPreview->UpdatePreview(false);
}

void TfrmImageColorAdjust::chkPreserveLuminosityClick(TObject*) { FPreview->OptionChanged(); }

// A typed number beyond its range never reached its slider: it is refused,
// and the edit keeps it for the user to mend.
bool TfrmImageColorAdjust::MayConfirm()
{
    // Goes through the edits in slider order; the first one refused ends the check, and those
    // after it are not looked at.
    for (TsfSkinSpinEdit* E : Edits)
        if (RefuseOutOfRange({E}, InfoMessage)) return false;
    return true;
}

void TfrmImageColorAdjust::DefaultValues()
{
    // Resetting the sliders is what resets the effect, since PreviewOnce takes its numbers from
    // them.
    for (TAdjust A : {adHue, adSaturation, adLightness, adRed, adGreen, adBlue}) Sliders[A]->SetValue(0);
    chkPreserveLuminosity->SetChecked(true);
    for (TAdjust A : {adBrightness, adContrast}) Sliders[A]->SetValue(0);
}

// ---------------------------------------------------------------------------

void TfrmImageColorAdjust::PreviewOnce()
{
    auto V = [this](TAdjust A) { return Sliders[A]->Value(); };
    // The argument order is not that of TAdjust: brightness, contrast and lightness come first,
    // then saturation and hue. The values are plain numbers, so a swap would compile unnoticed.
    // Contrast alone is converted, and only here, so its slider and edit go on showing the
    // unconverted number.
    FDocument.EffectRun().ImageAdjust(V(adBrightness), ColorAdjustContrastAmount(V(adContrast)), V(adLightness),
                          V(adSaturation), V(adHue), V(adRed), V(adGreen), V(adBlue),
                          chkPreserveLuminosity->Checked());
    FDocument.Draw();
}
