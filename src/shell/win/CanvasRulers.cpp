/*
 * Draws tick rulers along the top and left of the canvas and fills the measuring read-out. Ticks
 * are rendered into one off-screen bitmap per ruler when scale, scroll position, unit or size
 * changes; painting copies that bitmap and lays the red pointer mark over it, so a pointer move
 * needs no new layout. Index 0 is the top ruler and index 1 the left one throughout. Unit and
 * visibility come from the settings, with pixels and hidden rulers as the fallback until settings
 * are loaded. Measured values go another way: DocumentRulerChanged formats them, stores the texts
 * and sets the labels.
 */
#include "shell/win/CanvasRulers.h"

#include <cmath>

#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/win/MainControlSlots.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

constexpr TColor32 RulerWhite = 0xFFFFFFFF, RulerBlack = 0xFF000000, MarkRed = 0xFFFF0000;

// The decimal separator of the system's number format.
char16_t SystemDecimalSeparator()
{
    wchar_t Buf[8] = {};
    // A result of 0 means the call failed; that and an empty separator both fall through to the
    // point. Just the first character of the separator is used.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Buf, 8) > 0 && Buf[0]) return char16_t(Buf[0]);
    return u'.';
}

// The labels' small font, set once per picture.
void UseLabelFont(TBitmap32& B)
{
    B.Font()->SetName(u"Tahoma");
    B.Font()->SetHeight(-9);
    B.Font()->SetColor(clBlack);
}

}  // namespace

// The unit menu is built before the boxes because each box takes it as its popup menu. Controls
// are handed to the host's slots as they are made, while the two bitmaps belong to this object.
TCanvasRulers::TCanvasRulers(TWinControl& Window, TCanvasRulersHost& Host) : FWindow(Window), FHost(Host)
{
    auto* Holder = FHost.pnlImage();
    const bool Shown = Settings::Loaded() && Settings::Editor().RulersShown.Get();

    pmUnit = FHost.Controls().Put(MainControl::pmUnit, new TsfSkinPopupMenu(&FWindow));
    pmUnit->SetSkinData(FHost.SkinData());
    // The unit names are not translated.
    const char16_t* UnitNames[3] = {u"像素", u"英寸", u"毫米"};
    for (Integer I = 0; I < 3; ++I) {
        muRulerUnit[I] = new TMenuItem(pmUnit);
        muRulerUnit[I]->SetName(u"muRulerUnit" + IntToStr(I + 1));
        muRulerUnit[I]->SetCaption(UnitNames[I]);
        // The tag is the unit number that muRulerUnit1Click stores in the settings, counted from
        // 0, while the item names count from 1: muRulerUnit2 carries tag 1, inches.
        muRulerUnit[I]->SetTag(I);
        muRulerUnit[I]->OnClick = [this](TObject* Sender) { muRulerUnit1Click(Sender); };
        pmUnit->Items()->Add(muRulerUnit[I]);
    }
    pmUnit->OnPopup = [this](TObject* Sender) { pmUnitPopup(Sender); };

    // The top ruler spans the whole width (its first 17 pixels are the
    // corner); the left one runs down beside the canvas below it.
    for (Integer I = 0; I < 2; ++I) {
        FRulerBitmap[I] = std::make_unique<TBitmap32>();
        UseLabelFont(*FRulerBitmap[I]);
        auto* Box = FHost.Controls().Put(I == 0 ? MainControl::RulerHorz : MainControl::RulerVert,
                                         new TPaintBox32(&FWindow));
        // Alignment stretches the long side later, so this square really sets the thickness: the
        // height of the top ruler and the width of the left one.
        Box->SetBounds(0, 0, RulerThickness, RulerThickness);
        Box->SetAlign(I == 0 ? alTop : alLeft);
        Box->SetVisible(Shown);
        Box->SetPopupMenu(pmUnit);
        // The index is captured by value, so each box goes on painting its own bitmap after the
        // loop has ended.
        Box->OnPaintBuffer = [this, I](TObject*) { PaintRuler(I); };
        Box->OnResize = [this](TObject*) { ResizeRulers(); };
        Box->SetParent(Holder);
        FRulerPaintBox[I] = Box;
    }
    CreateMeasurePanel();
    // Scrolling moves the ticks with the picture.
    FHost.Image()->OnScroll = [this](TObject*) { DrawRulers(true); };
}

TCanvasRulers::~TCanvasRulers() = default;

Integer TCanvasRulers::Unit() const { return Settings::Loaded() ? Settings::Editor().RulerUnit.Get() : 0; }

// The top box answers for both, since the constructor and ShowRulers give the two boxes the same
// visibility.
bool TCanvasRulers::RulersShown() const { return FRulerPaintBox[0]->Visible(); }

// The boxes must be visible before the redraw, because DrawRulers returns at once while the top
// one is hidden. Without loaded settings the boxes still switch, but the choice is not kept.
void TCanvasRulers::ShowRulers(bool Visible)
{
    if (Settings::Loaded()) Settings::Editor().RulersShown.Set(Visible);
    for (TPaintBox32* Box : FRulerPaintBox) Box->SetVisible(Visible);
    if (Visible) {
        ResizeRulers();
        DrawRulers(true);
    }
}

// Takes the new state from the item's check mark and does not flip it, so the mark must already
// have changed when this runs.
void TCanvasRulers::muShowRulersClick(TObject* Sender)
{
    if (auto* Item = dynamic_cast<TMenuItem*>(Sender)) ShowRulers(Item->Checked());
}

void TCanvasRulers::muRulerUnit1Click(TObject* Sender)
{
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    // Unit() reads the choice back from the settings, so without them a click could have no effect
    // and is dropped.
    if (!Item || !Settings::Loaded()) return;
    Settings::Editor().RulerUnit.Set(static_cast<Integer>(Item->Tag()));
    DrawRulers(true);
}

// The marks are set afresh at each opening from the stored unit; a value outside 0 to 2 leaves all
// three items unchecked.
void TCanvasRulers::pmUnitPopup(TObject*)
{
    const Integer U = Unit();
    for (Integer I = 0; I < 3; ++I) muRulerUnit[I]->SetChecked(I == U);
}

void TCanvasRulers::ResizeRulers()
{
    // A box squeezed to zero width or height still gets a bitmap of at least 1 pixel a side. The
    // new size changes how far ticks must reach, hence the full redraw after the loop.
    for (Integer I = 0; I < 2; ++I)
        FRulerBitmap[I]->SetSize(std::max(FRulerPaintBox[I]->Width(), 1), std::max(FRulerPaintBox[I]->Height(), 1));
    DrawRulers(true);
}

// ---------------------------------------------------------------------------
// Drawing

void TCanvasRulers::DrawRulers(bool Recompute)
{
    if (!FRulerPaintBox[0]->Visible()) return;
    if (Recompute) {
        const Integer U = Unit();
        RenderHorizontal(U);
        RenderVertical(U);
    }
    for (TPaintBox32* Box : FRulerPaintBox) {
        // The boxes are invalidated even without Recompute, so that PaintRuler runs again and
        // moves the pointer mark over the unchanged bitmap.
        Box->ForceFullInvalidate();
        if (Box->HandleAllocated()) Box->Repaint();
    }
}

void TCanvasRulers::RenderHorizontal(Integer U)
{
    TBitmap32& B = *FRulerBitmap[0];
    const Integer W = B.Width(), H = B.Height();
    B.Clear(RulerWhite);
    B.VertLineS(RulerThickness - 1, 0, H - 1, RulerBlack);
    B.HorzLineS(0, H - 1, W - 1, RulerBlack);
    // Both spacings are emptied first, so that after a change of unit the one not in use does not
    // keep values from the earlier layout.
    FSpacing = TRulerSpacing();
    FUnitSpacing = TUnitRulerSpacing();
    std::vector<TRulerTick> Ticks;
    if (U == RulerUnitPixels) {
        FSpacing = CalcRulerSpacing(FHost.Image()->ScaleX());
        Ticks = RulerTicks(FSpacing, FHost.Image()->OffsetHorz(), W);
    } else {
        // Inches and millimetres have a layout of their own; a unit the
        // settings do not know leaves the ruler plain.
        FUnitSpacing = CalcUnitRulerSpacing(U, FHost.Image()->ScaleX());
        Ticks = UnitRulerTicks(FUnitSpacing, FHost.Image()->OffsetHorz(), W, SystemDecimalSeparator());
    }
    for (const TRulerTick& T : Ticks) {
        B.VertLineS(T.X, T.Top, H - 1, RulerBlack);
        // Ticks without a label are the plain subdivisions; a label stands 2 pixels right of its
        // tick and is pulled up 2 pixels to fit the thin strip.
        if (!T.Label.empty()) B.Textout(T.X + 2, -2, T.Label);
    }
    // GDI may batch its calls; the flush completes the label text before PaintRuler copies the
    // bitmap's pixels.
    GdiFlush();
}

void TCanvasRulers::RenderVertical(Integer U)
{
    // The left ruler starts level with the canvas: its ticks are the top
    // one's, turned, without the corner; labels stand one digit a row.
    TBitmap32& B = *FRulerBitmap[1];
    const Integer W = B.Width(), H = B.Height();
    B.Clear(RulerWhite);
    B.VertLineS(W - 1, 0, H - 1, RulerBlack);
    // The corner's 17 pixels exist on the top ruler alone and are taken off here: a view offset of
    // 20 goes into the layout as 3.
    const Single Offset = FHost.Image()->OffsetVert() - RulerThickness;
    const std::vector<TRulerTick> Ticks =
        U == RulerUnitPixels ? RulerTicks(CalcRulerSpacing(FHost.Image()->ScaleY()), Offset, H)
                             : UnitRulerTicks(CalcUnitRulerSpacing(U, FHost.Image()->ScaleY()), Offset, H,
                                              SystemDecimalSeparator());
    for (const TRulerTick& T : Ticks) {
        // The tick's fields swap roles: X is the row, and Top is the column where the line starts,
        // running to the right edge.
        B.HorzLineS(T.Top, T.X, W - 1, RulerBlack);
        // Digits go down in steps of 8 pixels: the label 100 at tick row 50 puts its characters at
        // rows 51, 59 and 67.
        for (size_t I = 0; I < T.Label.size(); ++I)
            B.Textout(1, T.X + 1 + static_cast<Integer>(I) * 8, T.Label.substr(I, 1));
    }
    GdiFlush();
}

void TCanvasRulers::PaintRuler(Integer Index)
{
    TBitmap32* Buffer = FRulerPaintBox[Index]->Buffer();
    Buffer->Draw(0, 0, FRulerBitmap[Index].get());
    const TPoint P = FHost.CanvasPointerPlace();
    // The marks go onto the box's buffer and not into the ruler bitmap, so the next paint wipes
    // the old one. The top ruler also covers the corner, the left one starts below it: a pointer
    // at (100, 40) is marked at column 117 and row 40. A negative coordinate draws no mark on its
    // ruler.
    if (Index == 0 && P.X >= 0)
        Buffer->VertLineS(P.X + RulerThickness, 0, Buffer->Height() - 1, MarkRed);
    else if (Index == 1 && P.Y >= 0)
        Buffer->HorzLineS(0, P.Y, Buffer->Width() - 1, MarkRed);
}

// ---------------------------------------------------------------------------
// The measuring read-out

void TCanvasRulers::CreateMeasurePanel()
{
    pnlPropRuler = FHost.Controls().Put(MainControl::pnlPropRuler, new TsfSkinPanel(&FWindow));
    pnlPropRuler->SetSkinData(FHost.SkinData());
    pnlPropRuler->SetCaption(String());
    pnlPropRuler->SetBounds(0, 0, 520, 24);
    pnlPropRuler->SetVisible(false);
    pnlPropRuler->SetParent(&FWindow);
    // The label members and the slot names are paired by position, so both arrays must keep the
    // same order.
    TLabel** Labels[6] = {&lblRulerX, &lblRulerY, &lblRulerW, &lblRulerH, &lblRulerA, &lblRulerD};
    using M = MainControl;
    const MainControl Names[6] = {M::lblRulerX, M::lblRulerY, M::lblRulerW, M::lblRulerH, M::lblRulerA, M::lblRulerD};
    for (Integer I = 0; I < 6; ++I) {
        auto* L = FHost.Controls().Put(Names[I], new TLabel(&FWindow));
        L->SetAutoSize(false);
        L->SetTransparent(true);
        // Labels are 72 pixels apart, from 6 to 366; the clear button follows at 438 and ends at
        // 508, inside the panel's 520.
        L->SetBounds(6 + I * 72, 5, 70, 16);
        L->SetParent(pnlPropRuler);
        *Labels[I] = L;
    }
    btnRulerClear = FHost.Controls().Put(MainControl::btnRulerClear, new TsfSkinButton(&FWindow));
    btnRulerClear->SetSkinData(FHost.SkinData());
    btnRulerClear->SetFocusOnClick(false);  // a click leaves the keys on the canvas; Tab still reaches it
    btnRulerClear->SetCaption(GetLangText(MainText::ClearRuler));
    btnRulerClear->SetBounds(6 + 6 * 72, 2, 70, 20);
    btnRulerClear->SetParent(pnlPropRuler);
    btnRulerClear->OnClick = [this](TObject* Sender) { btnRulerClearClick(Sender); };
    // Starting with the texts for a ruler that is off keeps the labels and LastMeasureTexts in
    // step before the first measurement.
    ShowMeasureTexts(MeasureTexts(false, 0, 0, 0, 0, u'.'));
}

void TCanvasRulers::ShowMeasureTexts(const TMeasureTexts& T)
{
    FLastTexts = T;
    lblRulerX->SetCaption(T.X);
    lblRulerY->SetCaption(T.Y);
    lblRulerW->SetCaption(T.W);
    lblRulerH->SetCaption(T.H);
    lblRulerA->SetCaption(T.A);
    lblRulerD->SetCaption(T.D);
}

// A null Sender or a disabled ruler gives the texts for no measurement. The labels and FLastTexts
// are updated before OnMeasureTexts is told. Processing messages at the end can run other handlers
// inside this call, so code added after it must not count on Sender or the view being unchanged.
void TCanvasRulers::DocumentRulerChanged(TImageDraw* Sender, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    ShowMeasureTexts(MeasureTexts(Sender && Sender->Guides().RulerEnabled(), X1, Y1, X2, Y2, SystemDecimalSeparator()));
    if (OnMeasureTexts) OnMeasureTexts(FLastTexts);
    // The labels repaint during the drag.
    Application->ProcessMessages();
}

// Removes the line from the document and redraws it; the labels are not touched here, as after
// set-up this class writes them from DocumentRulerChanged.
void TCanvasRulers::btnRulerClearClick(TObject*)
{
    TImageDraw* Doc = FHost.LiveDocument();
    if (!Doc) return;
    Doc->Guides().ClearRuler();
    Doc->Draw();
}
