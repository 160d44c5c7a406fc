/*
 * Runs picture effects in two ways: in a modal dialog held between the start and end of the
 * document's effect run, and as brushes painted on the canvas with a panel of settings beside
 * them. ShowEffectDialog picks its dialog from the document's effect mode, so the mode has to be
 * set first. A brush run goes from StartEffectDrawing to FinishEffectDrawing; FEffectDrawing marks
 * it, and FPending mutes control handlers while the panel is being loaded. Brush settings live in
 * cells of one settings row, read at the start and written back by the handlers. CreateControls
 * must come before any brush run.
 */
#include "shell/win/EffectLauncher.h"

#include <algorithm>
#include <memory>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/ImageColorAdjust.h"
#include "dialogs/win/ImageDirection.h"
#include "dialogs/win/ImageEffectsForm.h"
#include "dialogs/win/ImageMosaic.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/DialogPlaces.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"

namespace {
// Heights of the brush panel's parts, from the top.
constexpr TDrawEffectHeights Heights{28, 44, 50, 30, 28, 48};
constexpr Integer PanelWidth = 150;

// The ten swatches of the colourise brush.
constexpr TColor Swatches[10] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0x808000,
                                 0xFF0000, 0x800080, 0xFF00FF, 0x808080, 0x000000};

// Makes a panel stacked from the top of Parent.
TsfSkinPanel* SubPanel(TForm& F, TMainControlSlots& Slots, TsfSkinData* SkinData, TWinControl* Parent, MainControl Name,
                       Integer Height)
{
    auto* P = Slots.Put(Name, new TsfSkinPanel(&F));
    P->SetSkinData(SkinData);
    P->SetCaption(String());
    // A top of 1000 puts the new panel below those already there, so that docking it to the top
    // keeps the order of creation.
    P->SetBounds(0, 1000, PanelWidth, Height);
    P->SetAlign(alTop);
    P->SetParent(Parent);
    return P;
}

TLabel* NewLabel(TForm& F, TMainControlSlots& Slots, TWinControl* Parent, MainControl Name, Integer X, Integer Y,
                 Integer W)
{
    auto* L = Slots.Put(Name, new TLabel(&F));
    L->SetAutoSize(false);
    L->SetCaption(String());
    L->SetBounds(X, Y, W, 16);
    L->SetParent(Parent);
    return L;
}

// Kept apart from NewSpeed so that the highlighter style buttons, which are named at run time and
// have no control slot, get the same set-up. Buttons with the same non-zero Group act as one radio
// set: 21 for brush and eraser, 22 for the four styles.
TsfSkinSpeedButton* SetUpSpeed(TsfSkinSpeedButton* B, TsfSkinData* SkinData, TWinControl* Parent, Integer X,
                               Integer Y, Integer W, const String& Caption, Integer Group)
{
    B->SetSkinData(SkinData);
    B->SetUseSkinSize(false);
    B->SetFlat(true);
    B->SetCaption(Caption);
    B->SetGroupIndex(Group);
    B->SetBounds(X, Y, W, 24);
    B->SetParent(Parent);
    return B;
}

TsfSkinSpeedButton* NewSpeed(TForm& F, TMainControlSlots& Slots, TsfSkinData* SkinData, TWinControl* Parent,
                             MainControl Name, Integer X, Integer Y, Integer W, const String& Caption, Integer Group)
{
    return SetUpSpeed(Slots.Put(Name, new TsfSkinSpeedButton(&F)), SkinData, Parent, X, Y, W, Caption, Group);
}

TsfSkinSlider* NewSlider(TForm& F, TMainControlSlots& Slots, TsfSkinData* SkinData, TWinControl* Parent,
                         MainControl Name, Integer Y)
{
    auto* S = Slots.Put(Name, new TsfSkinSlider(&F));
    S->SetSkinData(SkinData);
    // Leaves a margin of 4 on both sides: 4 + (150 - 8) = 146 of the panel's 150.
    S->SetBounds(4, Y, PanelWidth - 8, 22);
    S->SetIncrement(1);
    S->SetParent(Parent);
    return S;
}
}  // namespace

TEffectLauncher::TEffectLauncher(TForm& Window, TEffectLauncherHost& Host) : FWindow(Window), FHost(Host) {}

TEffectLauncher::~TEffectLauncher() = default;

void TEffectLauncher::CreateControls()
{
    using M = MainControl;
    TMainControlSlots& Slots = FHost.Controls();
    TsfSkinData* Skin = FHost.SkinData();
    // Reads pnlDrawEffect when it is called, not here, so it may be used only after the outer
    // panel has been made below; earlier it would hand on a null parent.
    auto Panel = [&](MainControl Name, Integer Height) {
        return SubPanel(FWindow, Slots, Skin, pnlDrawEffect, Name, Height);
    };
    auto Label = [&](TWinControl* Parent, MainControl Name, Integer X, Integer Y, Integer W) {
        return NewLabel(FWindow, Slots, Parent, Name, X, Y, W);
    };
    auto Speed = [&](TWinControl* Parent, MainControl Name, Integer X, Integer Y, Integer W, const String& Caption,
                     Integer Group) { return NewSpeed(FWindow, Slots, Skin, Parent, Name, X, Y, W, Caption, Group); };
    auto Slider = [&](TWinControl* Parent, MainControl Name, Integer Y) {
        return NewSlider(FWindow, Slots, Skin, Parent, Name, Y);
    };
    pnlDrawEffect = FHost.Controls().Put(M::pnlDrawEffect, new TsfSkinPanel(&FWindow));
    pnlDrawEffect->SetSkinData(FHost.SkinData());
    pnlDrawEffect->SetCaption(String());
    pnlDrawEffect->SetVisible(false);
    // Only provisional bounds: LayoutPanel sets the place and height anew each time a brush
    // starts.
    pnlDrawEffect->SetBounds(0, 0, PanelWidth + 4, 100);
    pnlDrawEffect->SetParent(&FWindow);

    pnlDrawEffectBrushEraser = Panel(M::pnlDrawEffectBrushEraser,
                                        Heights.BrushEraser);
    sbDrawEffectBrush = Speed(pnlDrawEffectBrushEraser, M::sbDrawEffectBrush, 4, 2, 70,
                                 GetLangText(EffectText::Brush), 21);
    sbDrawEffectEraser = Speed(pnlDrawEffectBrushEraser, M::sbDrawEffectEraser, 76, 2, 70,
                                  GetLangText(EffectText::Eraser), 21);
    // Both buttons share one handler because ApplyEffectDrawSettings finds out which is chosen
    // from the eraser's Down state. The FPending test keeps it quiet while StartEffectDrawing
    // loads the panel.
    for (auto* B : {sbDrawEffectBrush, sbDrawEffectEraser})
        B->OnClick = [this](TObject*) {
            if (!FPending) ApplyEffectDrawSettings();
        };

    pnlDrawEffectBrushSize = Panel(M::pnlDrawEffectBrushSize,
                                      Heights.BrushSize);
    Label(pnlDrawEffectBrushSize, M::lblDrawEffectBrushSize, 6, 2, 90)
        ->SetCaption(GetLangText(EffectText::Size));
    lblDrawEffectBrushValue = Label(pnlDrawEffectBrushSize, M::lblDrawEffectBrushValue, 100, 2, 46);
    sliderDrawEffectBrushSize = Slider(pnlDrawEffectBrushSize,
                                          M::sliderDrawEffectBrushSize, 18);
    // The work is split over the two events: OnChange updates the label, the radius, the outline
    // and the stored size, while OnChanged restarts the brush run for the modes that need it.
    sliderDrawEffectBrushSize->OnChange = [this](TObject*) { sliderDrawEffectBrushSizeChange(); };
    sliderDrawEffectBrushSize->OnChanged = [this](TObject*) { sliderDrawEffectBrushSizeChanged(); };

    pnlDrawEffectValue1 = Panel(M::pnlDrawEffectValue1, Heights.Value);
    lblDrawEffectData1 = Label(pnlDrawEffectValue1, M::lblDrawEffectData1, 6, 2, 90);
    lblDrawEffectValue1 = Label(pnlDrawEffectValue1, M::lblDrawEffectValue1, 100, 2, 46);
    sliderDrawEffectData1 = Slider(pnlDrawEffectValue1, M::sliderDrawEffectData1, 18);
    sliderDrawEffectData1->OnChange = [this](TObject*) { sliderDrawEffectData1Change(); };
    sliderDrawEffectData1->OnChanged = [this](TObject*) { sliderDrawEffectData1Changed(); };

    pnlDrawEffectBrushColor = Panel(M::pnlDrawEffectBrushColor,
                                       Heights.BrushColor);
    lblDrawEffectBrushColor = Label(pnlDrawEffectBrushColor, M::lblDrawEffectBrushColor, 6, 8, 60);
    lblDrawEffectBrushColor->SetCaption(GetLangText(EffectText::Colour));
    cbDrawEffectBrushColor = FHost.Controls().Put(M::cbDrawEffectBrushColor, new TsfSkinColorButton(&FWindow));
    cbDrawEffectBrushColor->SetSkinData(FHost.SkinData());
    cbDrawEffectBrushColor->SetUseSkinSize(false);
    // The colour button sits a little above its label.
    cbDrawEffectBrushColor->SetBounds(70, lblDrawEffectBrushColor->Top() - 3, 50, 24);
    cbDrawEffectBrushColor->SetDrawColorMarker(true);
    cbDrawEffectBrushColor->SetParent(pnlDrawEffectBrushColor);
    cbDrawEffectBrushColor->OnChangeColor = [this](TObject*) { cbDrawEffectBrushColorChangeColor(); };

    pnlDrawEffectBrushStyle = Panel(M::pnlDrawEffectBrushStyle,
                                       Heights.BrushStyle);
    // The buttons start at 4, 40, 76 and 112, the last ending at 146 inside the width of 150.
    // Captions run from 1 to 4, but the tag and the stored style run from 0 to 3.
    for (Integer i = 0; i < 4; ++i) {
        auto* Style = new TsfSkinSpeedButton(&FWindow);
        Style->SetName(u"sbDrawEffectHLStyle" + IntToStr(i));
        sbDrawEffectHLStyle[i] = SetUpSpeed(Style, FHost.SkinData(), pnlDrawEffectBrushStyle, 4 + i * 36, 2, 34,
                                            IntToStr(i + 1), 22);
        sbDrawEffectHLStyle[i]->SetTag(i);
        const Integer Tag = i;
        sbDrawEffectHLStyle[i]->OnClick = [this, Tag](TObject*) {
            // The cell is written first, because ApplyEffectDrawSettings takes the style from the
            // cell and not from the button.
            SetCell(HighlighterStyleCell, Tag);
            ApplyEffectDrawSettings();
        };
    }

    pnlDrawEffectColorizeColor = Panel(M::pnlDrawEffectColorizeColor,
                                          Heights.ColorizeColor);
    for (Integer i = 0; i < 10; ++i) {
        auto* S = new TShape(&FWindow);
        S->SetName(u"Shape" + IntToStr(i + 1));
        S->Brush()->SetColor(Swatches[i]);
        // Two rows of five: swatch 7 has column 2 and row 1, so it sits at X = 6 + 2 * 28 = 62 and
        // Y = 2 + 22 = 24.
        S->SetBounds(6 + (i % 5) * 28, 2 + (i / 5) * 22, 24, 20);
        S->SetParent(pnlDrawEffectColorizeColor);
        // The index is captured by value, as the loop variable is gone by the time a swatch is
        // pressed.
        S->OnMouseDown = [this, i](TObject*, TMouseButton, TShiftState, Integer, Integer) { SwatchDown(i); };
        Shapes[i] = S;
    }
}

// ---------------------------------------------------------------------------
// Effect dialogs

bool TEffectLauncher::ShowEffectDialog(const String& Caption)
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return false;
    bool Ok = false;
    // Without a settings row no dialog is shown and the result is false, but the effect mode is
    // still reset at the end.
    if (TRow* Row = Settings()) {
        std::unique_ptr<TForm> Dialog;
        // The multi-parameter dialog remembers a place of its own; the
        // others share one.
        TPoint* Place = &FHost.DialogPlaces().Effect;
        // Each case has to make a dialog, since the code after the switch uses it unchecked. Place
        // points at the stored position itself, so writing through it later updates the right one
        // of the two.
        switch (EffectDialogFor(Doc->EffectMode())) {
            case TEffectDialogKind::MultiParameter:
                Dialog = std::make_unique<TfrmImageEffects>(Application, FHost.SkinData(), *Doc, *Row,
                                                            &FHost.Services());
                Place = &FHost.DialogPlaces().Effects;
                break;
            case TEffectDialogKind::Direction:
                Dialog = std::make_unique<TfrmImageDirection>(Application, FHost.SkinData(), *Doc, *Row);
                break;
            case TEffectDialogKind::OneSlider:
                Dialog = std::make_unique<TfrmImageMosaic>(Application, FHost.SkinData(), *Doc, *Row);
                break;
        }
        Dialog->SetLeft(Place->X);
        Dialog->SetTop(Place->Y);
        Dialog->SetCaption(Caption);
        Ok = RunEffectDialog(*Dialog, *Doc);
        *Place = {Dialog->Left(), Dialog->Top()};
        // The dialog is destroyed before AfterModalDialog, so that the focus examined there is the
        // one left once its window has gone.
        Dialog.reset();
        AfterModalDialog();
    }
    // Reset on confirm and cancel alike, so a caller has to set the mode again before the next
    // dialog.
    Doc->SetEffectMode(emNone);
    return Ok;
}

// Puts the modal loop between EffectBegin and EffectEnd and passes the answer to the latter, so
// callers only make and place the dialog. The result can be false although the user confirmed: a
// refused transform counts as not done.
bool TEffectLauncher::RunEffectDialog(TForm& Dialog, TImageDraw& Doc)
{
    if (OnDialogShown) {
        TForm* D = &Dialog;
        auto Test = OnDialogShown;
        auto Prior = Dialog.OnShow;
        // The dialog's own OnShow goes first, so the callback meets a dialog that has finished its
        // own preparation. The callback is a copy, so changing OnDialogShown while the dialog is
        // up does not affect this run.
        Dialog.OnShow = [D, Test, Prior](TObject* S) {
            if (Prior) Prior(S);
            Test(*D);
        };
    }
    Doc.EffectRun().EffectBegin();
    const bool Ok = Dialog.ShowModal() == mrOk;
    Doc.EffectRun().EffectEnd(Ok);
    // A turn or skew over the picture limit was not kept: say why.
    if (Ok && Doc.EffectRun().TransformRefused()) {
        FHost.Documents().Prompts().ShowMessage(PictureLimitRow(MainText::TransformOverPixelLimit));
        return false;
    }
    return Ok;
}

// Unlike ShowEffectDialog, this needs no settings row, leaves the effect mode as it is and does
// not call AfterModalDialog; those last two steps stay with the caller.
bool TEffectLauncher::ShowColorAdjustDialog(TImageDraw& Doc)
{
    auto Dialog = std::make_unique<TfrmImageColorAdjust>(Application, FHost.SkinData(), Doc, &FHost.Services());
    Dialog->SetLeft(FHost.DialogPlaces().ColorAdjust.X);
    Dialog->SetTop(FHost.DialogPlaces().ColorAdjust.Y);
    const bool Ok = RunEffectDialog(*Dialog, Doc);
    FHost.DialogPlaces().ColorAdjust = {Dialog->Left(), Dialog->Top()};
    return Ok;
}

void TEffectLauncher::AfterModalDialog()
{
    TCanvasInputCore& Core = FHost.CanvasInput().Core();
    // 18 is the Windows virtual-key code of Alt. If the key was let go while the dialog had the
    // keyboard, the canvas never saw the release and would go on treating Alt as held.
    if (Core.PressAlt()) Core.SetModifierKeyState(18, false);
    // The window's activation gave the keyboard back to whatever control of
    // it had it (a preset tile a click focused): the canvas takes it, so that
    // its short cuts work at once. A text box being typed into keeps it, and
    // so does a push button whose click gives no focus: the keys came to it
    // by Tab, and Space or Enter there opened the dialog.
    if (!FWindow.HandleAllocated() || !IsWindowVisible(FWindow.Handle()) || !IsWindowEnabled(FWindow.Handle())) return;
    const HWND Focus = GetFocus();
    // Focus is moved only when it lies in this window or one of its children. GetFocus gives null
    // when no window of this thread has the keyboard, and then nothing is taken from anyone.
    if (!Focus || (Focus != FWindow.Handle() && !IsChild(FWindow.Handle(), Focus))) return;
    // A handle with no control behind it gives null; both casts below then fail and the canvas
    // takes the focus.
    TWinControl* Holder = FindControl(Focus);
    if (dynamic_cast<TCustomEdit*>(Holder)) return;
    if (auto* Button = dynamic_cast<TsfSkinButton*>(Holder); Button && !Button->FocusOnClick()) return;
    FHost.CanvasInput().FocusCanvas();
}

// ---------------------------------------------------------------------------
// Effect brushes

TRow* TEffectLauncher::Settings() const
{
    return Settings::ObjectsRow();
}

// A missing row or an index outside it reads as 0, so a caller cannot tell a stored zero from an
// absent cell.
Integer TEffectLauncher::Cell(Integer Index) const
{
    TRow* R = Settings();
    return R && Index >= 0 && Index < R->ItemCount() ? R->GetItem(Index)->Value() : 0;
}

// Accepts the same indexes as Cell and silently drops a write to any other, so a row shorter than
// expected loses the setting but does no harm to its neighbours.
void TEffectLauncher::SetCell(Integer Index, Integer Value)
{
    TRow* R = Settings();
    if (R && Index >= 0 && Index < R->ItemCount()) R->GetItem(Index)->SetValue(Value);
}

// Goes from the mode to its brush definition, then from that tag to a tool button. The group is
// compared as well, because a tag alone would also match a button of another group. Gives null for
// a mode that has no brush.
TsfSkinSpeedButton* TEffectLauncher::ModeButton(TEffectMode Mode) const
{
    const TEffectBrushDef* B = EffectBrushForMode(Mode);
    if (!B) return nullptr;
    for (const TToolButtonDef& D : ToolButtonDefs())
        if (D.Group == TToolGroup::Magic && D.Tag == B->Tag) return FHost.ToolPanels().Button(D.Name);
    return nullptr;
}

// One handler serves several brush buttons: the mode comes from the sender's tag.
void TEffectLauncher::sbToolMosaicClick(TObject* Sender)
{
    auto* B = dynamic_cast<TsfSkinSpeedButton*>(Sender);
    TImageDraw* Doc = FHost.Documents().Live();
    if (!B) return;
    // Not while an object is being drawn: the button springs back.
    if (!Doc || Doc->ShapeCreating()) {
        B->SetDown(false);
        return;
    }
    const TEffectMode Mode = EffectModeOfBrushTag(B->Tag());
    // Set only when one brush directly replaces another, so that FinishEffectDrawing does not
    // bring back the shape tool in between. With no run going it has to stay false:
    // EndEffectDrawing would not clear it, and the next finish would wrongly skip the tool.
    FEffectWillReStart = B->Down() && FEffectDrawing;
    EndEffectDrawing();
    // A button that came up with this click only ends the run; one that went down starts its own
    // brush after the old one is finished.
    if (B->Down()) StartEffectDrawing(Mode);
}

void TEffectLauncher::StartEffectDrawing(TEffectMode Mode)
{
    TImageDraw* Doc = FHost.Documents().Live();
    const TEffectBrushDef* Def = EffectBrushForMode(Mode);
    if (!Doc || !Def) return;
    // When a selection or crop shape was removed, that state is saved and drawn before the brush
    // begins, which keeps it a separate undo step from the painting.
    if (Doc->Canvas().DeleteSelectionCropShape(true)) {
        Doc->SaveUndo();
        Doc->Draw();
    }
    TToolPanels& Tools = FHost.ToolPanels();
    // The shape tool is let go for the length of the run; FinishEffectDrawing selects one again
    // from ShapeTypeB.
    Tools.SelectTool(shNone);
    Tools.LoadToolProperties();
    Tools.SyncShapeButtons();

    // The mode has to be set before the controls are loaded, as sliderDrawEffectData1Change and
    // ApplyEffectDrawSettings both read it back from the document.
    Doc->SetEffectMode(Mode);
    sbDrawEffectBrush->SetDown(true);
    // Raised this early because ApplyEffectDrawSettings returns at once while it is false.
    FEffectDrawing = true;
    // From here to the end of the method, values put into the controls must not act as user input:
    // the handlers would restart a run that has not begun and write cells back.
    FPending = true;
    // Limits go in before the value, so that the stored size is held against this brush's range
    // and not that of the brush used before.
    sliderDrawEffectBrushSize->SetMinValue(Def->SizeMin);
    sliderDrawEffectBrushSize->SetMaxValue(Def->SizeMax);
    if (BrushHasValue(*Def)) {
        sliderDrawEffectData1->SetMinValue(Def->ValueMin);
        sliderDrawEffectData1->SetMaxValue(Def->ValueMax);
        sliderDrawEffectData1->SetValue(Cell(Def->ValueCell));
        // Called directly so that both labels are right whether or not SetValue raised an event.
        // It works while FPending is set because it touches nothing but labels.
        sliderDrawEffectData1Change();
    }
    sliderDrawEffectBrushSize->SetValue(Cell(Def->SizeCell));
    lblDrawEffectBrushValue->SetCaption(IntToStr(sliderDrawEffectBrushSize->Value()));
    // The start value depends on the brush: the slider's value if it has one, the RGB colour for
    // colourise, otherwise 0. With the first swatch's 0x0000FF, colourise starts with 255.
    Cardinal Value = BrushHasValue(*Def) ? static_cast<Cardinal>(sliderDrawEffectData1->Value()) : 0;
    if (Def->ColorCell >= 0) cbDrawEffectBrushColor->SetColorValue(static_cast<TColor>(Cell(Def->ColorCell)));
    if (Mode == emColorize) Value = static_cast<Cardinal>(ColorToRGB(cbDrawEffectBrushColor->ColorValue()));
    if (Mode == emHighlighter) {
        // The style indexes an array of four buttons, so a stored value outside 0 to 3 is brought
        // to the nearest end: 7 presses the last button.
        const Integer Style = std::clamp(Cell(HighlighterStyleCell), 0, 3);
        sbDrawEffectHLStyle[Style]->SetDown(true);
    }
    // Radius, colour and erase state are handed over before EffectDrawBegin, so that the run
    // starts with them in place.
    ApplyEffectDrawSettings();
    Doc->EffectBrush().EffectDrawBegin(Value);
    LayoutPanel(Mode);
    Doc->SetControlMode(cmEffectDraw);
    FPending = false;
}

void TEffectLauncher::LayoutPanel(TEffectMode Mode)
{
    const TDrawEffectPanels P = DrawEffectPanelsFor(Mode);
    // Stacked from the top in their order: each is placed below the last.
    Integer Top = 0;
    const std::pair<TsfSkinPanel*, bool> Parts[] = {
        {pnlDrawEffectBrushEraser, P.BrushEraser}, {pnlDrawEffectBrushSize, P.BrushSize},
        {pnlDrawEffectValue1, P.Value},           {pnlDrawEffectBrushColor, P.BrushColor},
        {pnlDrawEffectBrushStyle, P.BrushStyle},   {pnlDrawEffectColorizeColor, P.ColorizeColor},
    };
    for (auto [Panel, Show] : Parts) {
        Panel->SetVisible(Show);
        if (Show) {
            // Hidden parts take no room. With brush/eraser, size and value shown, the tops are 0,
            // 28 and 28 + 44 = 72; without the size part the value part moves up to 28.
            Panel->SetTop(Top);
            Top += Panel->Height();
        }
    }
    auto* Magic = FHost.Layout().Part(MainControl::pnlMagicTools);
    // Worked out at each start from the present sizes of the neighbouring panels. The height
    // depends on which parts are shown, so it has to use the same P as the loop above.
    pnlDrawEffect->SetBounds(FHost.pnlLeft()->Width() + 3,
                             FHost.Layout().Part(MainControl::pnlShape)->Height() + Magic->Top(), PanelWidth + 4,
                             DrawEffectPanelHeight(P, Heights));
    pnlDrawEffect->SetVisible(true);
    pnlDrawEffect->BringToFront();
}

// IsUndo is true when an undo or redo ends the run and false when the user or another command
// does; it is passed on to EffectDrawOver. A call with no run going does nothing.
void TEffectLauncher::FinishEffectDrawing(bool IsUndo)
{
    if (!FEffectDrawing) return;
    TImageDraw* Doc = FHost.Documents().Live();
    // The button is looked up by the document's mode, so this must come before the mode is reset
    // below.
    if (Doc)
        if (TsfSkinSpeedButton* B = ModeButton(Doc->EffectMode())) B->SetDown(false);
    pnlDrawEffect->SetVisible(false);
    if (!FEffectWillReStart) {
        TToolPanels& Tools = FHost.ToolPanels();
        Tools.SelectTool(Tools.Tools().ShapeTypeB());
        Tools.LoadToolProperties();
        Tools.SyncShapeButtons();
    }
    FEffectWillReStart = false;
    // With no live document the panel and the tool are still put back and the flags cleared; only
    // the document's own steps are left out.
    if (Doc) {
        // The brush is closed while its mode is still set; the mode is cleared after that, and the
        // picture is then drawn without the brush.
        Doc->EffectBrush().EffectDrawOver(IsUndo);
        Doc->SetEffectMode(emNone);
        Doc->Draw();
        // This is the name DocumentGodoStart checks for. Once the run is over, saved states should
        // no longer count as steps within a running brush.
        Doc->UndoHistory().ClearUndoStateName(u"EffectDraw");
    }
    FEffectDrawing = false;
}

void TEffectLauncher::EndEffectDrawing()
{
    if (FEffectDrawing) FinishEffectDrawing(false);
}

void TEffectLauncher::ApplyEffectDrawSettings()
{
    TImageDraw* Doc = FHost.Documents().Live();
    // Outside a brush run this does nothing, so the control handlers can call it without checking
    // first.
    if (!FEffectDrawing || !Doc) return;
    // The slider holds the full width and the brush takes a radius, rounded down: 24 and 25 both
    // give 12.
    Doc->EffectBrush().SetEffectDrawRadius(sliderDrawEffectBrushSize->Value() / 2);
    Doc->EffectBrush().SetEffectDrawColor(cbDrawEffectBrushColor->ColorValue());
    Doc->EffectBrush().SetEffectDrawErase(sbDrawEffectEraser->Down());
    if (Doc->EffectMode() == emHighlighter) Doc->EffectBrush().SetEffectDrawStyle(Cell(HighlighterStyleCell));
}

void TEffectLauncher::DocumentGodoStart(const String& State)
{
    // Steps named EffectDraw belong to the running brush, so undoing or redoing them keeps it on.
    // Any other state ends the run first, before the document is restored.
    if (FEffectDrawing && State != u"EffectDraw") FinishEffectDrawing(true);
}

void TEffectLauncher::sliderDrawEffectBrushSizeChange()
{
    // The label follows even while the panel is loading; everything after the FPending test is for
    // real changes only.
    lblDrawEffectBrushValue->SetCaption(IntToStr(sliderDrawEffectBrushSize->Value()));
    if (FPending) return;
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return;
    ApplyEffectDrawSettings();
    // The new outline shows under the view's centre.
    TImgView32& View = *FHost.Image();
    const TRect VP = View.GetViewportRect();
    // The centre is found in view coordinates, then converted, as the brush works in picture
    // coordinates: a viewport of 800 by 600 from the origin gives (400, 300) before conversion.
    const TPoint C = View.ControlToBitmap(TPoint{(VP.Left + VP.Right) / 2, (VP.Top + VP.Bottom) / 2});
    Doc->EffectBrush().EffectDrawDo(false, TShiftState(), C.X, C.Y);
    // The size goes to the cell named by the current brush's definition, the same one
    // StartEffectDrawing reads.
    if (const TEffectBrushDef* Def = EffectBrushForMode(Doc->EffectMode()))
        SetCell(Def->SizeCell, sliderDrawEffectBrushSize->Value());
}

void TEffectLauncher::sliderDrawEffectBrushSizeChanged()
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (FPending || !Doc) return;
    const TEffectMode M = Doc->EffectMode();
    // These three modes restart their run when the size changes, with the value unchanged; the
    // others go on with the radius already applied by sliderDrawEffectBrushSizeChange.
    if (M == emWarping || M == emZooming || M == emTwirling)
        Doc->EffectBrush().EffectDrawReBegin(static_cast<Cardinal>(sliderDrawEffectData1->Value()), false);
}

void TEffectLauncher::sliderDrawEffectData1Change()
{
    lblDrawEffectValue1->SetCaption(IntToStr(sliderDrawEffectData1->Value()));
    TImageDraw* Doc = FHost.Documents().Live();
    // A brush without a caption leaves the label's text as it was. Nothing is stored here;
    // sliderDrawEffectData1Changed does that.
    if (const TEffectBrushDef* Def = Doc ? EffectBrushForMode(Doc->EffectMode()) : nullptr)
        if (Def->Caption) lblDrawEffectData1->SetCaption(GetLangText(*Def->Caption));
}

void TEffectLauncher::sliderDrawEffectData1Changed()
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (FPending || !Doc) return;
    // The value is fixed when a run begins, so a new one needs a restart; it is then saved for the
    // next use of this brush.
    Doc->EffectBrush().EffectDrawReBegin(static_cast<Cardinal>(sliderDrawEffectData1->Value()), false);
    if (const TEffectBrushDef* Def = EffectBrushForMode(Doc->EffectMode()))
        SetCell(Def->ValueCell, sliderDrawEffectData1->Value());
}

void TEffectLauncher::cbDrawEffectBrushColorChangeColor()
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (FPending || !Doc) return;
    ApplyEffectDrawSettings();
    const TColor C = cbDrawEffectBrushColor->ColorValue();
    // The run gets the colour resolved to RGB, while the cell keeps the colour as chosen. Cells 16
    // and 18 have to agree with the ColorCell of the two brush definitions, or the next start
    // would load another colour.
    if (Doc->EffectMode() == emColorize) {
        Doc->EffectBrush().EffectDrawReBegin(static_cast<Cardinal>(ColorToRGB(C)), false);
        SetCell(16, static_cast<Integer>(C));
    } else if (Doc->EffectMode() == emHighlighter) {
        SetCell(18, static_cast<Integer>(C));
    }
}

void TEffectLauncher::SwatchDown(Integer Index)
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc || !FEffectDrawing) return;
    const TColor C = Shapes[Index]->Brush()->Color();
    // Mutes the colour button's handler while the swatch's colour is put in, so that the run
    // restarts once, below, and not a second time from the handler.
    FPending = true;
    cbDrawEffectBrushColor->SetColorValue(C);
    FPending = false;
    Doc->EffectBrush().EffectDrawReBegin(static_cast<Cardinal>(ColorToRGB(C)), false);
    SetCell(16, static_cast<Integer>(C));
    // The muted handler would have passed the colour to the brush, so that is done here.
    ApplyEffectDrawSettings();
}
