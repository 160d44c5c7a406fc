/*
 * Two dialogs that edit the shadow and the reflection of the one selected shape, with the drawing
 * following each change. On show the controls are filled from that shape, or from the tool row
 * when there is not exactly one. Changes are read back through Values and put on the shape at
 * once, while OK also stores them in the tool row. Cancel just ends the run and does not touch the
 * shape. FPending is set while the controls are being filled, so their events do not write
 * half-loaded values back.
 */
#include "dialogs/win/ShadowReflectForms.h"

#include <cmath>

#include "Component/Raster32/win/Ras32_GDI.h"

#include "dialogs/GradientStops.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/GradientPaint.h"
#include "dialogs/win/ImageSizeEdits.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "document/base/ViDuza.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"

namespace {

// The label stops sizing itself before it gets its caption, so it keeps the width given. Those
// made with an empty caption are filled by ShowValueLabels.
TLabel* NewLabel(TForm* F, Integer X, Integer Y, Integer W, const String& Caption)
{
    auto* L = Placed(new TLabel(F), F, X, Y, W, 16);
    L->SetAutoSize(false);
    L->SetCaption(Caption);
    return L;
}

// The slider is 150 wide, and the dialogs put its value label 156 from its left edge, leaving a
// gap of 6. The value itself is set when the form is shown.
TsfSkinSlider* NewSlider(TForm* F, TsfSkinData* SkinData, Integer X, Integer Y, Integer Min, Integer Max)
{
    auto* S = Placed(new TsfSkinSlider(F), F, X, Y, 150, 22);
    S->SetSkinData(SkinData);
    S->SetMinValue(Min);
    S->SetMaxValue(Max);
    S->SetIncrement(1);
    return S;
}

// Rounds to the nearest whole number, halves away from zero: 12.5 gives 13 and -12.5 gives -13.
Integer SliderValue(const TsfSkinSlider* S) { return static_cast<Integer>(std::lround(S->Value())); }

// Null stands for no document, no selection or several shapes; the callers then fall back on the
// tool row or do nothing.
TImgShape* OneSelected(TImageDraw* Doc)
{
    return Doc && Doc->ObjectSelectedCount() == 1 ? Doc->Shape() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shadow

TfrmCustomShadow::TfrmCustomShadow(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Main,
                                   TImageDraw* Doc, TRow& ToolRow)
    : TForm(AOwner), FMain(Main), FDoc(Doc), FToolRow(ToolRow)
{
    sfSkinForm1 = MakeDialogFrame(*this, SkinData, {u"frmCustomShadow", 300, 262});

    chkEnable = Placed(new TsfSkinCheckRadioBox(this), this, 12, 10, 180, 20);
    chkEnable->SetSkinData(SkinData);
    chkInner = Placed(new TsfSkinCheckRadioBox(this), this, 150, 10, 130, 20);
    chkInner->SetSkinData(SkinData);
    // The box stays hidden but is still filled in FormShow and read in Values, so a shape's inner
    // flag survives an edit.
    chkInner->SetVisible(false);
    const Integer LX = 12, CX = 90;
    lblColor = NewLabel(this, LX, 42, 76, GetLangText(EffectText::Colour, true));
    clShadowColor = Placed(new TsfSkinColorButton(this), this, CX, 38, 60, 24);
    clShadowColor->SetName(u"clShadowColor");
    clShadowColor->SetSkinData(SkinData);
    lblOpacity = NewLabel(this, LX, 74, 76, GetLangText(EffectText::Opacity, true));
    sliderOpacity = NewSlider(this, SkinData, CX, 70, 0, 100);
    lblOpacityValue = NewLabel(this, CX + 156, 74, 44, String());
    lblAngle = NewLabel(this, LX, 112, 76, GetLangText(EffectText::Angle, true));
    // The dial is 36 x 36; AngleFromPoint counts on its centre being at (18, 18).
    imgAngle = Placed(new TPaintBox(this), this, CX, 100, 36, 36);
    imgAngle->SetCursor(crHandPoint);
    editAngle = Placed(new TsfSkinSpinEdit(this), this, CX + 44, 108, 60, 22);
    editAngle->SetSkinData(SkinData);
    editAngle->SetValueType(vtInteger);
    editAngle->SetMinValue(0);
    editAngle->SetMaxValue(360);
    editAngle->SetIncrement(1);
    lblAngleUnit = NewLabel(this, CX + 108, 112, 20, u"°");
    lblDistance = NewLabel(this, LX, 148, 76, GetLangText(EffectText::Distance, true));
    sliderDistance = NewSlider(this, SkinData, CX, 144, 0, 50);
    lblDistanceValue = NewLabel(this, CX + 156, 148, 44, String());
    lblBlurSize = NewLabel(this, LX, 178, 76, GetLangText(EffectText::Blur, true));
    sliderBlurSize = NewSlider(this, SkinData, CX, 174, 0, 30);
    lblBlurSizeValue = NewLabel(this, CX + 156, 178, 44, String());
    lblZoom = NewLabel(this, LX, 208, 76, GetLangText(EffectText::Enlargement, true));
    sliderZoom = NewSlider(this, SkinData, CX, 204, 0, 50);
    lblZoomValue = NewLabel(this, CX + 156, 208, 44, String());
    btnOk = Placed(new TsfSkinButton(this), this, 124, 232, 80, 25);
    btnOk->SetSkinData(SkinData);
    btnOk->SetDefault(true);
    btnCancel = Placed(new TsfSkinButton(this), this, 210, 232, 80, 25);
    btnCancel->SetSkinData(SkinData);
    btnCancel->SetCancel(true);
    Timer1 = new TTimer(this);
    // The timer rests until the angle changes. It puts off applying the shadow, so that typing
    // does not redraw the document at every key.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(60);

    SetCaption(GetLangText(EffectText::Shadow));
    chkEnable->SetCaption(GetLangText(EffectText::Enable));
    chkInner->SetCaption(GetLangText(EffectText::InnerShadow));
    btnOk->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));

    // The drop-down's live colours come to this dialog.
    clShadowColor->SetMainWindowHandle(Handle());
    // A colour was chosen. Clearing the remembered name tells OnHideTrackMenu that there is
    // nothing to put back.
    clShadowColor->OnChangeColor = [this](TObject*) {
        if (FPending) return;
        ApplyShadow(clShadowColor->ColorValue());
        FColorButtonName.clear();
    };
    clShadowColor->OnStartPickColor = [this](TObject* S) {
        if (FMain) FMain->StartPickColor(S);
    };
    // Keeps the colour from before the menu opened, since previews change the shape while the menu
    // is up. A name that is not empty means no choice has been made yet.
    clShadowColor->OnShowTrackMenu = [this](TObject* S) {
        if (FMain) FMain->clColorShowTrackMenu(S);
        FColorButtonName = clShadowColor->Name();
        FColorButtonColor = clShadowColor->ColorValue();
    };
    clShadowColor->OnHideTrackMenu = [this](TObject* S) {
        if (FMain) FMain->clColorHideTrackMenu(S);
        // The menu closed without a choice, so the shape gets its former colour back. Should the
        // choice be reported after this, OnChangeColor still applies it.
        if (!FColorButtonName.empty()) {
            ApplyShadow(FColorButtonColor);
            FColorButtonName.clear();
        }
    };
    clShadowColor->OnColorDialogClose = [this](TObject* S) {
        if (FMain) FMain->clColorColorDialogClose(S);
    };
    for (TsfSkinSlider* S : {sliderOpacity, sliderDistance, sliderBlurSize, sliderZoom}) {
        // OnChange renews just the numbers beside the sliders; the shape and the document are left
        // to OnChanged.
        S->OnChange = [this](TObject*) { ShowValueLabels(); };
        S->OnChanged = [this](TObject*) {
            if (FPending) return;
            ApplyShadow(clShadowColor->ColorValue());
            FColorButtonName.clear();
        };
    }
    for (TsfSkinCheckRadioBox* C : {chkEnable, chkInner})
        C->OnClick = [this](TObject*) {
            // This stands before the FPending test, so the controls also follow the box while the
            // form is being filled.
            ShowParameters();
            if (FPending) return;
            ApplyShadow(clShadowColor->ColorValue());
            FColorButtonName.clear();
        };
    // Values being loaded or out of range are ignored. Off and on again restarts the 60 ms: with
    // keys 20 ms apart the shadow is applied once, 60 ms after the last of them.
    editAngle->OnChange = [this](TObject*) {
        if (FPending || !editAngle->ValueInRange()) return;
        DrawAngleDial();
        Timer1->SetEnabled(false);
        Timer1->SetEnabled(true);
    };
    Timer1->OnTimer = [this](TObject*) {
        // Switched off first, so each start gives a single run.
        Timer1->SetEnabled(false);
        ApplyShadow(clShadowColor->ColorValue());
    };
    imgAngle->OnPaint = [this](TObject*) { DrawAngleDial(); };
    // A press sets the angle at once and starts a drag; moves count only until the button is
    // released.
    imgAngle->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
        AngleFromPoint(X, Y);
        FMouseDown = true;
    };
    imgAngle->OnMouseMove = [this](TObject*, TShiftState, Integer X, Integer Y) {
        if (FMouseDown) AngleFromPoint(X, Y);
    };
    imgAngle->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { FMouseDown = false; };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [](TObject*, TCloseAction&) { ActiveFormWindow = nullptr; };
    ActiveFormWindow = Handle();
}

// Frees the global only if it still names this window; another form may have set it since.
TfrmCustomShadow::~TfrmCustomShadow()
{
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

// Looked up afresh at each use rather than kept, so a changed selection is noticed and no old
// pointer is used.
TImgShape* TfrmCustomShadow::Target() const { return OneSelected(FDoc); }

// The events fired by filling the controls must not reach the shape: with half of them loaded,
// Values would mix old and new settings. Labels and visibility are therefore brought up to date by
// hand before FPending is lifted.
void TfrmCustomShadow::FormShow(TObject*)
{
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    FPending = true;
    const TImgShape* S = Target();
    const TShadowValues V = S ? ShadowValuesOf(*S) : ShadowValuesOf(FToolRow);
    chkEnable->SetChecked(V.Enabled);
    chkInner->SetChecked(V.Inner);
    clShadowColor->SetColorValue(V.Color);
    sliderOpacity->SetValue(V.OpacityPercent);
    editAngle->SetValue(V.Angle);
    sliderDistance->SetValue(V.Distance);
    sliderBlurSize->SetValue(V.Blur);
    sliderZoom->SetValue(V.Zoom);
    ShowValueLabels();
    ShowParameters();
    FPending = false;
    // DrawAngleDial does nothing while FPending is set, so the dial is painted anew once it is
    // cleared.
    imgAngle->Invalidate();
}

// Reads the controls as they stand, without checking the angle's range; the OnChange of editAngle
// and btnOkClick test that themselves.
TShadowValues TfrmCustomShadow::Values() const
{
    TShadowValues V;
    V.Enabled = chkEnable->Checked();
    V.Inner = chkInner->Checked();
    V.Color = clShadowColor->ColorValue();
    V.Angle = static_cast<Integer>(std::lround(editAngle->Value()));
    V.Distance = SliderValue(sliderDistance);
    V.Zoom = SliderValue(sliderZoom);
    V.Blur = SliderValue(sliderBlurSize);
    V.OpacityPercent = SliderValue(sliderOpacity);
    return V;
}

void TfrmCustomShadow::ShowValueLabels()
{
    lblOpacityValue->SetCaption(IntToStr(SliderValue(sliderOpacity)) + u"%");
    lblDistanceValue->SetCaption(IntToStr(SliderValue(sliderDistance)));
    lblBlurSizeValue->SetCaption(IntToStr(SliderValue(sliderBlurSize)));
    lblZoomValue->SetCaption(IntToStr(SliderValue(sliderZoom)) + u"%");
}

// The enabling box is not in the list, as it has to stay in reach to turn the shadow on again.
void TfrmCustomShadow::ShowParameters()
{
    const bool On = chkEnable->Checked();
    for (TControl* C : std::initializer_list<TControl*>{
             lblColor, clShadowColor, lblOpacity, sliderOpacity, lblOpacityValue, lblAngle, imgAngle, editAngle,
             lblAngleUnit, lblDistance, sliderDistance, lblDistanceValue, lblBlurSize, sliderBlurSize,
             lblBlurSizeValue, lblZoom, sliderZoom, lblZoomValue})
        C->SetVisible(On);
}

// The colour comes as an argument because a preview differs from what the button holds; it
// replaces the one from Values. The member hides the free function of the same name, hence the
// leading colons in the call below. With no single shape selected nothing happens.
void TfrmCustomShadow::ApplyShadow(TColor Colour)
{
    TImgShape* S = Target();
    if (!S) return;
    TShadowValues V = Values();
    V.Color = Colour;
    ::ApplyShadow(*S, V);
    FDoc->Draw();
}

// The remainder keeps the result below 360: 359.6 rounds to 360 and becomes 0. Only the edit is
// set here; drawing the dial and starting the timer are left to its OnChange.
void TfrmCustomShadow::AngleFromPoint(Integer X, Integer Y)
{
    editAngle->SetValue(std::lround(CalcAngle(X, Y, 18, 18)) % 360);
}

// Paints the dial in a bitmap of its own and copies it over in one go. It serves both OnPaint and
// a changed angle. Without a main window the ground is the button face.
void TfrmCustomShadow::DrawAngleDial()
{
    if (FPending) return;
    TBitmap32 Dial;
    PaintAngleDial(Dial, FMain ? FMain->PanelBackColor() : clBtnFace, static_cast<Single>(editAngle->Value()));
    Dial.DrawTo(imgAngle->Canvas()->Handle(), 0, 0);
}

// The return value tells whether the message is a preview at all, and Color whether there is one
// to show. A hover that IsGridPreviewColor turns down gives true with an empty Color, so the
// caller uses the message up but changes nothing. Any other message gives false and an empty
// Color.
bool IsColorPreviewMessage(const TMessage& Message, std::optional<TColor>& Color)
{
    Color.reset();
    if (Message.Msg == WM_COLORPREVIEWHOVER) {
        if (IsGridPreviewColor(static_cast<Integer>(Message.WParam), static_cast<Integer>(Message.LParam)))
            Color = static_cast<TColor>(Message.WParam);
        return true;
    }
    if (Message.Msg != WM_COLORPREVIEWTRACK) return false;
    Color = static_cast<TColor>(Message.WParam);
    return true;
}

// Previews end here; everything else goes on to TForm, without which the form would miss its
// ordinary messages. The button's own colour is left as it is, so it can still be put back when
// the menu closes.
void TfrmCustomShadow::Dispatch(TMessage& Message)
{
    // The previews apply in every interface language.
    std::optional<TColor> Color;
    if (!IsColorPreviewMessage(Message, Color)) return TForm::Dispatch(Message);
    if (Color) ApplyShadow(*Color);
}

// An angle out of range keeps the form open and the tool row unchanged. With no shape selected,
// storing the values is all that OK does.
void TfrmCustomShadow::btnOkClick(TObject*)
{
    if (RefuseOutOfRange({editAngle}, DefaultInfoMessage())) return;
    StoreShadow(FToolRow, Values());
    SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------
// Reflection

TfrmCustomReflect::TfrmCustomReflect(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw* Doc, TRow& ToolRow)
    : TForm(AOwner), FDoc(Doc), FToolRow(ToolRow)
{
    sfSkinForm1 = MakeDialogFrame(*this, SkinData, {u"frmCustomReflect", 300, 190});

    chkEnable = Placed(new TsfSkinCheckRadioBox(this), this, 12, 10, 180, 20);
    chkEnable->SetSkinData(SkinData);
    const Integer LX = 12, CX = 90;
    lblOpacity = NewLabel(this, LX, 44, 76, GetLangText(EffectText::Opacity, true));
    sliderOpacity = NewSlider(this, SkinData, CX, 40, 0, 100);
    lblOpacityValue = NewLabel(this, CX + 156, 44, 44, String());
    lblHeight = NewLabel(this, LX, 74, 76, GetLangText(EffectText::Height, true));
    sliderHeight = NewSlider(this, SkinData, CX, 70, 0, 100);
    lblHeightValue = NewLabel(this, CX + 156, 74, 44, String());
    lblBlurSize = NewLabel(this, LX, 104, 76, GetLangText(EffectText::Blur, true));
    sliderBlurSize = NewSlider(this, SkinData, CX, 100, 0, 30);
    lblBlurSizeValue = NewLabel(this, CX + 156, 104, 44, String());
    lblDistance = NewLabel(this, LX, 134, 76, GetLangText(EffectText::Distance, true));
    // The one slider that reaches below zero: the distance may run from -100 to 100.
    sliderDistance = NewSlider(this, SkinData, CX, 130, -100, 100);
    lblDistanceValue = NewLabel(this, CX + 156, 134, 44, String());
    btnOk = Placed(new TsfSkinButton(this), this, 124, 160, 80, 25);
    btnOk->SetSkinData(SkinData);
    btnOk->SetDefault(true);
    btnCancel = Placed(new TsfSkinButton(this), this, 210, 160, 80, 25);
    btnCancel->SetSkinData(SkinData);
    btnCancel->SetCancel(true);

    SetCaption(GetLangText(EffectText::Reflection));
    chkEnable->SetCaption(GetLangText(EffectText::Enable));
    btnOk->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));

    for (TsfSkinSlider* S : {sliderOpacity, sliderHeight, sliderBlurSize, sliderDistance}) {
        // As in the shadow dialog, the labels follow OnChange and the shape follows OnChanged.
        S->OnChange = [this](TObject*) { ShowValueLabels(); };
        S->OnChanged = [this](TObject*) {
            if (!FPending) ApplyReflect();
        };
    }
    chkEnable->OnClick = [this](TObject*) {
        // The parameters follow the box even during filling; only the change to the shape waits
        // for FPending.
        ShowParameters();
        if (!FPending) ApplyReflect();
    };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [](TObject*, TCloseAction&) { ActiveFormWindow = nullptr; };
    ActiveFormWindow = Handle();
}

// A global that names another window by now is left alone.
TfrmCustomReflect::~TfrmCustomReflect()
{
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

TImgShape* TfrmCustomReflect::Target() const { return OneSelected(FDoc); }

// Sliders and box are set under FPending, so the shape is not rewritten from a half-filled form.
// The labels are renewed afterwards, when all values are in.
void TfrmCustomReflect::FormShow(TObject*)
{
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    FPending = true;
    const TImgShape* S = Target();
    const TReflectValues V = S ? ReflectValuesOf(*S) : ReflectValuesOf(FToolRow);
    chkEnable->SetChecked(V.Enabled);
    sliderOpacity->SetValue(V.OpacityPercent);
    sliderHeight->SetValue(V.Height);
    sliderBlurSize->SetValue(V.Blur);
    sliderDistance->SetValue(V.Distance);
    ShowValueLabels();
    ShowParameters();
    FPending = false;
}

TReflectValues TfrmCustomReflect::Values() const
{
    TReflectValues V;
    V.Enabled = chkEnable->Checked();
    V.Distance = SliderValue(sliderDistance);
    V.Blur = SliderValue(sliderBlurSize);
    V.OpacityPercent = SliderValue(sliderOpacity);
    V.Height = SliderValue(sliderHeight);
    return V;
}

void TfrmCustomReflect::ShowValueLabels()
{
    lblOpacityValue->SetCaption(IntToStr(SliderValue(sliderOpacity)) + u"%");
    lblHeightValue->SetCaption(IntToStr(SliderValue(sliderHeight)) + u"%");
    lblBlurSizeValue->SetCaption(IntToStr(SliderValue(sliderBlurSize)));
    lblDistanceValue->SetCaption(IntToStr(SliderValue(sliderDistance)));
}

// Leaves chkEnable itself in view, or a reflection once turned off could not be turned on here.
void TfrmCustomReflect::ShowParameters()
{
    const bool On = chkEnable->Checked();
    for (TControl* C : std::initializer_list<TControl*>{lblOpacity, sliderOpacity, lblOpacityValue, lblHeight,
                                                        sliderHeight, lblHeightValue, lblBlurSize, sliderBlurSize,
                                                        lblBlurSizeValue, lblDistance, sliderDistance,
                                                        lblDistanceValue})
        C->SetVisible(On);
}

// Writes all values to the shape, also when the box is off, then redraws the document. The tool
// row stays untouched until OK.
void TfrmCustomReflect::ApplyReflect()
{
    TImgShape* S = Target();
    if (!S) return;
    ::ApplyReflect(*S, Values());
    FDoc->Draw();
}

// There is no typed field here, and the sliders got their limits when they were made, so no range
// test precedes the storing.
void TfrmCustomReflect::btnOkClick(TObject*)
{
    StoreReflect(FToolRow, Values());
    SetModalResult(mrOk);
}
