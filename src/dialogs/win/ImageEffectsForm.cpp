/*
 * Runs one parameter dialog for many effects: up to four sliders, a hue strip, a colour and a
 * blend mode, of which the setup for the document's effect mode picks the rows to show.
 * SetupParams loads the shown controls from the settings row, and LayoutPanels hides the other
 * rows and fits the heights. Values gathers the control states into one record, which both
 * PreviewOnce and StoreValues use, so what is stored is read in the same way as what is previewed.
 * For the blend mode effect, focus is steered back to the mode list.
 */
#include "dialogs/win/ImageEffectsForm.h"

#include "Component/Raster32/Ras32.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "filters/Ras32_BlendModes.h"
#include "foundation/Global.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"

namespace {
// The parameter panel sits 2 inside the box on each side, so a row is 352 - 4 = 348 wide.
constexpr Integer BoxTop = 8, BoxWidth = 352, RowWidth = BoxWidth - 4;

// A row stacked from the top of the parameter panel (Order keeps the rows'
// order when hidden ones close up).
TsfSkinPanel* Row(TForm* Owner, TWinControl* Parent, const char16_t* Name, Integer Order, Integer Height)
{
    // The top of Order * 40 only ranks the rows: 0, 40, 80 and so on. Aligned to the top, they are
    // then stacked by their heights.
    auto* P = Placed(new TsfSkinPanel(Owner), Parent, 0, Order * 40, RowWidth, Height);
    P->SetName(Name);
    P->SetCaption(String());
    P->SetAlign(alTop);
    return P;
}

TLabel* RowLabel(TForm* Owner, TWinControl* Parent, Integer X, Integer W)
{
    auto* L = Placed(new TLabel(Owner), Parent, X, 10, W, 16);
    L->SetAutoSize(false);
    return L;
}
}  // namespace

// FSetup is chosen once, from the effect mode the document has at this moment, so the mode must be
// set first. Settings is held by reference and must outlive the dialog; Services may be null.
TfrmImageEffects::TfrmImageEffects(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TRow& Settings,
                                   TMainWindowServices* Services)
    : TEffectDialog(AOwner, SkinData, Document, Document.EffectMode(), {u"frmImageEffects", 464, 289}),
      FSettings(Settings),
      FServices(Services),
      FSetup(EffectsSetupFor(Document.EffectMode()))
{
    bvBox = Placed(new TsfSkinPanel(this), this, 8, BoxTop, BoxWidth, 272);
    bvBox->SetCaption(String());
    pnlParam = Placed(new TsfSkinPanel(this), bvBox, 2, 2, RowWidth, 268);
    pnlParam->SetCaption(String());
    if (FServices) pnlParam->SetColor(FServices->PanelBackColor());

    static const char16_t* const Names[4] = {u"pnlParam1", u"pnlParam2", u"pnlParam3", u"pnlParam4"};
    for (Integer i = 0; i < 4; ++i) {
        pnlParams[i] = Row(this, pnlParam, Names[i], i, EffectsRowHeight);
        lblParams[i] = RowLabel(this, pnlParams[i], 8, 92);
        sliderValues[i] = Placed(new TsfSkinSlider(this), pnlParams[i], 100, 6, 200, 22);
        sliderValues[i]->SetIncrement(1);
        sliderValues[i]->SetMinValue(-100);
        // SetupParams skips sliders that the effect does not show, so those keep this value, and
        // Values still passes it on. It is set before the handlers are attached and therefore runs
        // none of them.
        sliderValues[i]->SetValue(UnusedEffectsValue);
        lblValues[i] = RowLabel(this, pnlParams[i], 304, 40);
        // The index is captured by value, since the handler runs long after the loop has ended.
        sliderValues[i]->OnChange = [this, i](TObject*) { sliderValueChange(i); };
        sliderValues[i]->OnChanged = [this, i](TObject*) { sliderValueChanged(i); };
    }
    pnlHue = Row(this, pnlParam, u"pnlHue", 4, EffectsHueHeight);
    imgHue = Placed(new TPaintBox(this), pnlHue, 100 + 6, 2, 223, 10);
    imgHue->OnPaint = [this](TObject* S) { imgHuePaint(S); };
    pnlParam5 = Row(this, pnlParam, u"pnlParam5", 5, EffectsRowHeight);
    lblParam5 = RowLabel(this, pnlParam5, 8, 92);
    cbColor = Placed(new TsfSkinColorButton(this), pnlParam5, 100, 6, 60, 24);
    cbColor->SetName(u"cbColor");
    cbColor->SetUseSkinSize(false);
    cbColor->SetDrawColorMarker(true);
    cbColor->OnChangeColor = [this](TObject* S) { cbColorChangeColor(S); };
    if (FServices) {
        // The drop-down and the colour dialog share the main window's
        // custom colours and dialog place.
        cbColor->OnShowTrackMenu = [this](TObject* S) { FServices->clColorShowTrackMenu(S); };
        cbColor->OnHideTrackMenu = [this](TObject* S) { FServices->clColorHideTrackMenu(S); };
        cbColor->OnColorDialogClose = [this](TObject* S) { FServices->clColorColorDialogClose(S); };
        cbColor->OnStartPickColor = [this](TObject* S) { FServices->StartPickColor(S); };
    }
    pnlParam6 = Row(this, pnlParam, u"pnlParam6", 6, EffectsRowHeight);
    lblParam6 = RowLabel(this, pnlParam6, 8, 92);
    cbBlendMode = Placed(new TsfSkinComboBox(this), pnlParam6, 100, 6, 200, 22);
    cbBlendMode->SetName(u"cbBlendMode");
    {
        // The list belongs to this block: the unique_ptr frees it once the combo box has been
        // given its items.
        std::unique_ptr<TStringList> Modes(GetBlendModeNames());
        cbBlendMode->Items()->Assign(Modes.get());
    }
    cbBlendMode->OnClick = [this](TObject* S) { cbBlendModeClick(S); };
    // The option row is never shown; its box stays unticked.
    pnlCheck = Row(this, pnlParam, u"pnlCheck", 7, 24);
    pnlCheck->SetVisible(false);
    chkOption1 = Placed(new TsfSkinCheckRadioBox(this), pnlCheck, 8, 3, 200, 18);
    // The rows cover the panel, so they take its colour, whether that came from the services or is
    // its own.
    for (TsfSkinPanel* P : {pnlParams[0], pnlParams[1], pnlParams[2], pnlParams[3], pnlHue, pnlParam5, pnlParam6, pnlCheck})
        P->SetColor(pnlParam->Color());

    MakeButtonColumn(372, 84, true, 84);
    SetMissingSkinData(this, SkinData);

    // For the blend mode effect the list gets the focus on the first tick, not here, where the
    // form is still being built.
    FPreview->OnFirstTick = [this] {
        if (FDocument.EffectMode() == emBlendMode) FocusBlendMode();
    };
    ControlsMade();
}

TfrmImageEffects::~TfrmImageEffects() = default;

TEffectsValues TfrmImageEffects::Values() const
{
    TEffectsValues V;
    // All four sliders are read, shown or not; a hidden one yields the UnusedEffectsValue set in
    // the constructor.
    for (Integer i = 0; i < 4; ++i) V.Values[i] = sliderValues[i]->Value();
    V.Color = cbColor->ColorValue();
    V.BlendMode = cbBlendMode->ItemIndex();
    return V;
}

void TfrmImageEffects::ShowValues()
{
    // Asks for the form's window handle, which the constructor does not need yet.
    cbColor->SetMainWindowHandle(Handle());
    SetupParams();
    LayoutPanels();
    chkOption1->SetChecked(false);
}

// Loads from the settings row again, as on opening. The layout needs no second pass, because it
// depends on FSetup, which stays the same.
void TfrmImageEffects::DefaultValues() { SetupParams(); }

void TfrmImageEffects::SetupParams()
{
    const TEffectsValues V = EffectsValuesFrom(FSetup, FSettings);
    for (Integer i = 0; i < 4; ++i) {
        const TEffectsSlider& S = FSetup.Sliders[i];
        // A slider that is not shown must be left untouched, or it would lose its
        // UnusedEffectsValue.
        if (!S.Shown) continue;
        lblParams[i]->SetCaption(EffectsName(S.Chinese, S.English, LangColumn));
        // The limits come before the value, so that the value is set against this effect's range
        // and not that of the constructor. The label then shows what the slider holds.
        sliderValues[i]->SetMinValue(S.Min);
        sliderValues[i]->SetMaxValue(S.Max);
        sliderValues[i]->SetValue(V.Values[i]);
        lblValues[i]->SetCaption(IntToStr(sliderValues[i]->Value()));
    }
    if (FSetup.Color) {
        lblParam5->SetCaption(EffectsColorName(LangColumn));
        cbColor->SetColorValue(V.Color);
    }
    if (FSetup.BlendMode) {
        lblParam6->SetCaption(EffectsBlendModeName(LangColumn));
        cbBlendMode->SetItemIndex(V.BlendMode);
    }
}

void TfrmImageEffects::LayoutPanels()
{
    // Hidden rows close up: the shown ones keep their order from the top.
    for (Integer i = 1; i < 4; ++i) pnlParams[i]->SetVisible(FSetup.Sliders[i].Shown);
    pnlHue->SetVisible(FSetup.Hue);
    pnlParam5->SetVisible(FSetup.Color);
    pnlParam6->SetVisible(FSetup.BlendMode);
    // The heights come from the setup and the box's top, not from the present heights, so calling
    // this twice gives the same result.
    const TEffectsLayout L = EffectsLayoutFor(FSetup, bvBox->Top());
    bvBox->SetHeight(L.BoxHeight);
    pnlParam->SetHeight(L.PanelHeight);
    SetHeight(L.FormHeight);
}

void TfrmImageEffects::FocusBlendMode()
{
    // A control that is hidden or cannot take the focus must not be given it, so both are tested
    // first.
    if (cbBlendMode->Visible() && cbBlendMode->CanFocus()) cbBlendMode->SetFocus();
}

void TfrmImageEffects::sliderValueChange(Integer Index)
{
    lblValues[Index]->SetCaption(IntToStr(sliderValues[Index]->Value()));
    FPreview->ValueChange();
}

void TfrmImageEffects::sliderValueChanged(Integer)
{
    FPreview->ValueChanged();
    // Dragging a slider takes the focus from the mode list; this gives it back when the change is
    // complete.
    if (FDocument.EffectMode() == emBlendMode) FocusBlendMode();
}

void TfrmImageEffects::cbColorChangeColor(TObject*)
{
    // While a change is pending, a new colour neither starts a preview nor moves the focus.
    if (FPreview->Pending) return;
    FPreview->UpdatePreview(false);
    if (FDocument.EffectMode() == emBlendMode) FocusBlendMode();
}

void TfrmImageEffects::cbBlendModeClick(TObject*) { FPreview->OptionChanged(); }

void TfrmImageEffects::StoreValues() { StoreEffectsValues(FSetup, Values(), FSettings); }

// Red through yellow, green, cyan, blue and magenta back to red.
void TfrmImageEffects::imgHuePaint(TObject*)
{
    TCanvas* C = imgHue->Canvas();
    const Integer W = imgHue->Width(), H = imgHue->Height();
    for (Integer x = 0; x < W; ++x) {
        // The hue runs from 0 at the first column to 359/360 at the last, just short of the full
        // turn. With a width of 223, column 111 gets 0.5 * 359/360, about 0.499, which is close to
        // cyan. A width of 1 would divide by zero, hence the test.
        const TColor32 P = HSLToColor32(W > 1 ? Single(x) / Single(W - 1) * 359.0f / 360.0f : 0.0f, 1, 0.5f);
        // TColor keeps red in the lowest byte and blue in the third, so the channels are put
        // together one by one: pure red gives 0x0000FF, pure blue 0xFF0000.
        C->Brush()->SetColor(static_cast<TColor>(RedOf(P) | GreenOf(P) << 8 | BlueOf(P) << 16));
        C->FillRect({x, 0, x + 1, H});
    }
}

// ---------------------------------------------------------------------------

void TfrmImageEffects::PreviewOnce()
{
    const TEffectsValues V = Values();
    // One call serves every effect of this dialog, so it passes all the parameters, including
    // those whose rows are hidden. The document is drawn after the effect has run, so that the new
    // result shows.
    FDocument.EffectRun().EffectDo2(V.Values[0], V.Values[1], V.Values[2], V.Values[3], V.Color, V.BlendMode,
                        chkOption1->Checked());
    FDocument.Draw();
}
