/*
 * Controls the canvas zoom from the status bar, the menu and the mouse wheel, and scrolls the view
 * during drags. Buttons, menu entries and the track bar all end in SetZoom, which brings the track
 * bar, view, live document, zoom text and, on request, rulers to one percentage. The view's scale
 * is the reference: steps start from it, and its change event updates the controls when something
 * else alters it. FPending marks track bar changes made by code, so they are not taken for user
 * input. Wheel turns are offered to the side panels first and reach the canvas when none takes
 * them.
 */
#include "shell/win/CanvasZoom.h"

#include <cmath>

#include "Component/Raster32/win/Ras32_Image.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/ZoomSteps.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

// The zoom menu's entries; the captions are not translated.
constexpr Integer ZoomMenuPercents[] = {10, 25, 50, 75, 100, 200, 400, 800, 1600};

// The zoom text holds "1600%" clear of its drop arrow; the panel keeps a gap
// on its right, before the picture's size.
constexpr Integer StateButton = 22, StateTrack = 100, StateZoomText = 62, StateGap = 8;

// The button's owner is the owner of Parent, here the window, while Parent just holds it on
// screen. It is 2 pixels lower than the status bar, leaving 1 pixel free above and below.
TsfSkinSpeedButton* StateButtonOf(TMainControlSlots& Slots, TsfSkinPanel* Parent, TsfSkinData* Skin, MainControl Name,
                                  const String& Caption, Integer Left, Integer Width)
{
    auto* B = Slots.Put(Name, new TsfSkinSpeedButton(Parent->Owner()));
    B->SetSkinData(Skin);
    B->SetFlat(true);
    B->SetCaption(Caption);
    B->SetBounds(Left, 1, Width, MainLayoutSize::StatusHeight - 2);
    B->SetParent(Parent);
    return B;
}

}  // namespace

// Controls are created and placed first and the click and change handlers are connected
// afterwards. The track bar's starting value therefore cannot call SetZoom while the zoom text
// button it writes to does not exist yet.
TCanvasZoom::TCanvasZoom(TForm& Window, TCanvasZoomHost& Host) : FWindow(Window), FHost(Host)
{
    auto* Status = FHost.Layout().PartAs<TsfSkinPanel>(MainControl::pnlStatus);
    TsfSkinData* Skin = FHost.SkinData();
    pnlState = FHost.Controls().Put(MainControl::pnlState, new TsfSkinPanel(&FWindow));
    pnlState->SetSkinData(Skin);
    pnlState->SetCaption(String());
    // The width comes to 4 * 22 + 100 + 62 + 6 + 8 = 264. The six controls below follow each other
    // with 1 pixel between them and end at 255, so a wider control or a new one needs this sum
    // changed too.
    pnlState->SetBounds(0, 0, 4 * StateButton + StateTrack + StateZoomText + 6 + StateGap, MainLayoutSize::StatusHeight);
    pnlState->SetAlign(alRight);
    pnlState->SetParent(Status);

    Integer X = 0;
    sbZoomDec = StateButtonOf(FHost.Controls(), pnlState, Skin, MainControl::sbZoomDec, u"-", X, StateButton);
    sbZoomDec->SetHint(GetLangText(MainText::ZoomOut));
    trbZoom = FHost.Controls().Put(MainControl::trbZoom, new TsfSkinTrackBar(&FWindow));
    trbZoom->SetSkinData(Skin);
    trbZoom->SetMinValue(TrackMin);
    trbZoom->SetMaxValue(TrackMax);
    trbZoom->SetValue(100);
    trbZoom->SetBounds(X + StateButton + 1, 2, StateTrack, MainLayoutSize::StatusHeight - 4);
    trbZoom->SetParent(pnlState);
    X = trbZoom->Left() + StateTrack + 1;
    sbZoomInc = StateButtonOf(FHost.Controls(), pnlState, Skin, MainControl::sbZoomInc, u"+", X, StateButton);
    sbZoomInc->SetHint(GetLangText(MainText::ZoomIn));
    X += StateButton + 1;

    pmZoom = FHost.Controls().Put(MainControl::pmZoom, new TsfSkinPopupMenu(&FWindow));
    pmZoom->SetSkinData(Skin);
    for (Integer Percent : ZoomMenuPercents) {
        auto* Item = new TMenuItem(pmZoom);
        Item->SetName(u"muZoom" + IntToStr(Percent));
        Item->SetCaption(IntToStr(Percent) + u"%");
        // The tag carries the percentage, which lets one handler serve all entries of the menu.
        Item->SetTag(Percent);
        Item->OnClick = [this](TObject* Sender) { muZoom100Click(Sender); };
        pmZoom->Items()->Add(Item);
    }
    pmZoom->OnPopup = [this](TObject* Sender) { pmZoomPopup(Sender); };
    sbZoom = FHost.Controls().Put(MainControl::sbZoom, new TsfSkinMenuSpeedButton(&FWindow));
    sbZoom->SetSkinData(Skin);
    sbZoom->SetFlat(true);
    // This text must have the same form as the menu captions, a number followed by a percent sign,
    // because pmZoomPopup finds the current entry by comparing the two.
    sbZoom->SetCaption(u"100%");
    sbZoom->SetSkinPopupMenu(pmZoom);
    sbZoom->SetBounds(X, 1, StateZoomText, MainLayoutSize::StatusHeight - 2);
    sbZoom->SetParent(pnlState);
    X += StateZoomText + 1;
    sbFittoWindow = StateButtonOf(FHost.Controls(), pnlState, Skin, MainControl::sbFittoWindow, u"[ ]", X, StateButton);
    sbFittoWindow->SetHint(GetLangText(MainText::FitToWindow));
    X += StateButton + 1;
    sbActualSize = StateButtonOf(FHost.Controls(), pnlState, Skin, MainControl::sbActualSize, u"1:1", X, StateButton);
    sbActualSize->SetHint(GetLangText(MainText::ActualSize));
    // Drawn glyphs like the tool buttons', not the texts "[ ]" and "1:1".
    GiveToolGlyph(sbFittoWindow, MainControl::sbFittoWindow);
    GiveToolGlyph(sbActualSize, MainControl::sbActualSize);

    sbZoomDec->OnClick = [this](TObject* Sender) { sbZoomDecClick(Sender); };
    sbZoomInc->OnClick = [this](TObject* Sender) { sbZoomIncClick(Sender); };
    trbZoom->OnChange = [this](TObject* Sender) { trbZoomChange(Sender); };
    sbFittoWindow->OnClick = [this](TObject* Sender) { sbFittoWindowClick(Sender); };
    sbActualSize->OnClick = [this](TObject* Sender) { sbActualSizeClick(Sender); };
    pnlState->OnResize = [this](TObject* Sender) { pnlStateResize(Sender); };

    // Runs only while automatic scrolling is switched on, and then moves the view at most once
    // every 100 milliseconds or so.
    Timer1 = new TTimer(&FWindow);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(100);
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    TimerZoomCount = new TTimer(&FWindow);
    TimerZoomCount->SetEnabled(false);
    TimerZoomCount->SetInterval(300);
    // The timer stops itself at its first tick, so it serves as a single 300 millisecond pause
    // after a zoom click; ZoomClickAllowed reads its enabled state.
    TimerZoomCount->OnTimer = [this](TObject*) { TimerZoomCount->SetEnabled(false); };

    // Whoever changes the view's scale (a document that opens with its own
    // zoom, the F3 toggle), the track bar and the zoom text follow it.
    FHost.Image()->OnScaleChange = [this](TObject*) {
        const Integer Percent = CurrentZoom();
        // Without the flag, moving the track bar would come back through trbZoomChange and set the
        // zoom again from the track position, replacing the scale that was just chosen elsewhere.
        FPending = true;
        trbZoom->SetValue(ZoomToTrack(Percent));
        FPending = false;
        sbZoom->SetCaption(IntToStr(Percent) + u"%");
    };
    // The wheel is taken at the window and not at the view, since the same turn may be meant for a
    // panel beside the canvas.
    FWindow.OnMouseWheelDown = [this](TObject*, TShiftState, const TPoint& P, bool& Handled) {
        FormMouseWheel(true, P, Handled);
    };
    FWindow.OnMouseWheelUp = [this](TObject*, TShiftState, const TPoint& P, bool& Handled) {
        FormMouseWheel(false, P, Handled);
    };
}

Integer TCanvasZoom::CurrentZoom() const
{
    // Rounding matters because the scale is a fraction: 0.666 gives 67, where cutting off would
    // give 66. The horizontal scale stands for both directions.
    return static_cast<Integer>(std::nearbyint(FHost.Image()->ScaleX() * 100));
}

// The view and the live document each hold a scale and must be set together; with no document
// open, the view alone changes.
void TCanvasZoom::ApplyScale(Single Scale)
{
    FHost.Image()->SetScale(Scale);
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->SetScale(Scale);
}

// Percent is used as given, without clamping: 150 becomes a scale of 1.5 and the text 150%.
// FPending is cleared before ApplyScale because the view's scale handler sets and clears the same
// flag itself, so a guard held across that call would be lost midway.
void TCanvasZoom::SetZoom(Integer Percent, bool IsDrawRulers)
{
    FPending = true;
    trbZoom->SetValue(ZoomToTrack(Percent));
    FPending = false;
    ApplyScale(Percent / 100.0f);
    sbZoom->SetCaption(IntToStr(Percent) + u"%");
    if (IsDrawRulers) FHost.Rulers().DrawRulers(true);
}

// The step starts from the view's real scale and not from the track bar, so it also works from a
// zoom that the document or the fit command set.
void TCanvasZoom::sbZoomDecClick(TObject*) { SetZoom(ZoomStepOut(CurrentZoom()), true); }

void TCanvasZoom::sbZoomIncClick(TObject*) { SetZoom(ZoomStepIn(CurrentZoom()), true); }

void TCanvasZoom::trbZoomChange(TObject*)
{
    // Changes made by SetZoom or by the scale handler stop here; only a move by the user goes on.
    if (FPending) return;
    SetZoom(TrackToZoom(trbZoom->Value()), true);
}

// Serves all the zoom entries, not just the 100% one: the entry tagged 400 gives a scale of 4.
void TCanvasZoom::muZoom100Click(TObject* Sender)
{
    if (auto* Item = dynamic_cast<TMenuItem*>(Sender)) SetZoom(Item->Tag(), true);
}

void TCanvasZoom::pmZoomPopup(TObject*)
{
    for (Integer I = 0; I < pmZoom->Items()->Count(); ++I) {
        TMenuItem* Item = pmZoom->Items()->Items(I);
        // A zoom that is not in the list, such as 137%, leaves all entries unchecked.
        Item->SetChecked(Item->Caption() == sbZoom->Caption());
    }
}

// Fitting needs the document as well as the view, so nothing happens when none is open.
void TCanvasZoom::sbFittoWindowClick(TObject*)
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return;
    SetZoom(FitZoomIn(*FHost.Image(), *Doc), true);
}

void TCanvasZoom::sbActualSizeClick(TObject*) { SetZoom(100, true); }

// Puts the track bar 1 pixel right of the minus button, the place the constructor gave it: 0 + 22
// + 1 = 23.
void TCanvasZoom::pnlStateResize(TObject*) { trbZoom->SetLeft(sbZoomDec->Left() + sbZoomDec->Width() + 1); }

// ---------------------------------------------------------------------------
// The wheel

void TCanvasZoom::FormMouseWheel(bool Down, const TPoint& ScreenPos, bool& Handled)
{
    // When a panel takes the turn, PanelWheel has already set Handled, which must then stay as it
    // is.
    if (PanelWheel(Down, ScreenPos, Handled)) return;
    // Set before the action is chosen, so a turn over the canvas counts as used even if the action
    // turns out to be None.
    Handled = true;
    TImgView32& View = *FHost.Image();
    const TRect VP = View.GetViewportRect(), BR = View.GetBitmapRect();
    // The margin around the picture is scaled to screen pixels to be comparable with the two
    // heights: 20 at 200% counts as 40.
    const Integer OverSize = static_cast<Integer>(std::nearbyint(View.OverSize() * View.ScaleX()));
    const Integer Mode = Settings::Loaded() ? Settings::Places().WheelAction.Get() : 0;
    switch (WheelActionFor(Mode, BR.Height(), VP.Height(), OverSize)) {
        case TWheelAction::Zoom: Down ? sbZoomDecClick(nullptr) : sbZoomIncClick(nullptr); break;
        case TWheelAction::Scroll: View.Scroll(0, Down ? WheelScrollPixels : -WheelScrollPixels); break;
        case TWheelAction::None: break;
    }
}

namespace {

bool Shows(const TControl* C) { return C && C->Visible(); }

// Compares positions only and knows nothing of visibility, which callers must check themselves.
// The right and bottom edges lie outside: with a client width of 100, column 99 is over the
// control and column 100 is not.
bool Over(TControl* C, const TPoint& ScreenPos)
{
    if (!C) return false;
    const TPoint P = C->ScreenToClient(ScreenPos);
    return P.X >= 0 && P.Y >= 0 && P.X < C->ClientWidth() && P.Y < C->ClientHeight();
}

// One small step of a scroll bar (the bar clamps), when it takes input.
void Step(TsfSkinScrollBar* Bar, bool Down)
{
    if (Bar->Enabled()) Bar->SetPosition(Bar->Position() + (Down ? Bar->SmallChange() : -Bar->SmallChange()));
}

}  // namespace

// Collects the state of the panels, lets WheelTargetFor choose, and carries out the choice. True
// means the canvas must leave the turn alone, which is separate from Handled: for the memo it
// returns true with Handled false, so the turn passes on to the control. For the canvas it returns
// false and does not touch Handled.
bool TCanvasZoom::PanelWheel(bool Down, const TPoint& ScreenPos, bool& Handled)
{
    TsfSkinScrollBar* Presets = FHost.Presets().ScrollBar1;
    // The strip may not exist; its bar is then null and is reported as not visible.
    TsfSkinScrollBar* Strip = FHost.Documents().Strip() ? FHost.Documents().Strip()->ScrollBar2 : nullptr;
    TMemo* Memo = FHost.PropertyPanels().txtText;
    TWheelPanels P;
    P.PresetBarVisible = Shows(Presets);
    P.RightVisible = Shows(FHost.pnlRight());
    P.OverRight = P.RightVisible && Over(FHost.pnlRight(), ScreenPos);
    P.StripBarVisible = Shows(Strip);
    P.OverStrip = Over(FHost.pnlOpenFile(), ScreenPos);
    P.TextVisible = Shows(FHost.pnlText());
    P.MemoFocused = Memo && Memo->Focused();
    // A missing memo counts as unfocused with no lines, so the decision needs no null check of its
    // own.
    P.MemoLines = Memo ? Memo->Lines()->Count() : 0;
    P.OverText = P.TextVisible && Over(FHost.pnlText(), ScreenPos);
    switch (WheelTargetFor(P)) {
        case TWheelTarget::PresetPanel: Step(Presets, Down); Handled = true; return true;
        case TWheelTarget::OpenDocuments: Step(Strip, Down); Handled = true; return true;
        // The memo scrolls itself.
        case TWheelTarget::TextMemo: Handled = false; return true;
        case TWheelTarget::Canvas: break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Automatic scrolling and the zoom tool

void TCanvasZoom::SetAutoScroll(bool Enabled) { Timer1->SetEnabled(Enabled); }

// Reads the cursor itself, because a pointer held still sends no mouse moves while the view should
// go on scrolling. The view scrolls first and the tool then gets a move in view coordinates: a
// cursor at 500 with the view's left edge at 200 is passed as 300. That move carries an empty
// shift state.
void TCanvasZoom::Timer1Timer(TObject*)
{
    TImgView32& View = *FHost.Image();
    if (!View.HandleAllocated()) return;
    POINT Cursor;
    GetCursorPos(&Cursor);
    POINT Origin{0, 0};
    ClientToScreen(View.Handle(), &Origin);
    const TPoint Step =
        AutoScrollStep({Cursor.x, Cursor.y}, {Origin.x, Origin.y}, View.ClientWidth(), View.ClientHeight());
    // With no step to make the tool gets no artificial move either, and the real mouse events do
    // the work.
    if (Step.X == 0 && Step.Y == 0) return;
    View.Scroll(Step.X, Step.Y);
    // The drag goes on at the new scroll position.
    FHost.CanvasInput().ImageMouseMove(&View, TShiftState(), Cursor.x - Origin.x, Cursor.y - Origin.y, nullptr);
}

bool TCanvasZoom::ZoomClickAllowed() const { return !TimerZoomCount->Enabled(); }

// Does not test the pause itself; callers ask ZoomClickAllowed first. The zoom changes before the
// centring, since the scroll position for a given point depends on the scale, and the pause starts
// last.
void TCanvasZoom::ZoomClick(bool ZoomIn, Integer X, Integer Y)
{
    ZoomIn ? sbZoomIncClick(nullptr) : sbZoomDecClick(nullptr);
    FHost.Image()->ScrollToCenter(X, Y);
    TimerZoomCount->SetEnabled(true);
}
