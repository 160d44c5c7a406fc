/*
 * Draws and drives two colour grids, a viewer of a new colour over an old one, and a button with a
 * colour menu. A grid uses one layout for painting and for clicks, while its subclass supplies the
 * colours, the selection and the reaction to a click. The viewer gathers changes behind a clock
 * timer before it messages a window. The button fills its menu in the order FLayout expects, syncs
 * it with the current colour on opening, and turns a clicked index back through FLayout into a
 * colour, a dialog or an event.
 */
#include "skin/controls/win/sfColorCtrls.h"

#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinClock_Win.h"
#include "skin/model/SFResStrData.h"

// ---------------------------------------------------------------------------
// TsfColorGridPanel

TsfColorGridPanel::TsfColorGridPanel(TComponent* AOwner) : inherited(AOwner)
{
    SetControlStyle(ControlStyle() & ~csAcceptsControls);
    SetCaptionMode(true);
    SetBorderStyle(TsfSkinBorderStyle::bvFrame);
    SetBounds(Left(), Top(), 280, 115);
}

void TsfColorGridPanel::SetColCount(Integer Value)
{
    if (Value <= 0) return;
    FColCount = Value;
    Invalidate();
}

void TsfColorGridPanel::SetRowCount(Integer Value)
{
    if (Value <= 0) return;
    FRowCount = Value;
    Invalidate();
}

// Not cached: each call reads the current client rectangle and counts, so a resize needs no extra
// step. ColorCount is pure virtual here, so the base constructor must not call this.
TsfColorGridLayout TsfColorGridPanel::Layout()
{
    return TsfColorGridLayout(GetSkinClientRect(), FColCount, FRowCount, ColorCount());
}

void TsfColorGridPanel::DrawColors(TCanvas* C)
{
    const TsfColorGridLayout L = Layout();
    C->Pen()->SetStyle(psClear);
    for (Integer N = 0; N < L.Cells(); ++N) {
        const bool Selected = CellSelected(N);
        // The face goes first because the swatch is painted on top of it; the other way round it
        // would cover the colour.
        if (Selected) DrawSelectedCell(C, L.SelectionRect(N));
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(CellColor(N));
        C->FillRect(L.SwatchRect(N, Selected));
    }
    C->Pen()->SetStyle(psSolid);
}

void TsfColorGridPanel::DrawSelectedCell(TCanvas* C, const TRect& F)
{
    const Integer W = F.Width(), H = F.Height();
    if (W <= 0 || H <= 0) return;
    TsfBitmap Face;
    Face.SetSize(W, H);
    if (FIndex == -1) {
        TCanvas* FC = Face.Canvas();
        FC->Pen()->SetStyle(psSolid);
        FC->Pen()->SetColor(0x800000);
        FC->Brush()->SetStyle(bsSolid);
        FC->Brush()->SetColor(0xB59385);
        FC->Rectangle(0, 0, W, H);
    } else {
        // The skin's resizable button face; a skin without one frames nothing.
        const Integer I = FSD->GetControlIndex(u"resizebutton");
        auto* D = I == -1 ? nullptr : dynamic_cast<TsfDataSkinButtonControl*>(FSD->CtrlList[size_t(I)].get());
        TsfBitmap* P = D ? FSD->ActiveBitmap(D->PictureIndex) : nullptr;
        if (!D || !P) return;
        DrawResizedButtonFace(&Face, D, P, IsNullRect(D->DownSkinRect) ? D->ActiveSkinRect : D->DownSkinRect);
    }
    Face.Draw(C, F.Left, F.Top);
}

void TsfColorGridPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    // Button is not tested, so a right click selects as well. A negative result means no cell was
    // hit.
    const Integer N = Layout().HitTest(X, Y);
    if (N >= 0) CellClicked(N);
}

// ---------------------------------------------------------------------------
// TsfSkinColorGrid

TsfSkinColorGrid::TsfSkinColorGrid(TComponent* AOwner) : inherited(AOwner)
{
    SetCaption(u"Basic colors");
    FColCount = 12;
    FRowCount = 4;
}

void TsfSkinColorGrid::SetColorValue(TColor Value)
{
    // Stored before the search, so an OnChange handler already reads the new colour. An unchanged
    // value is not filtered out: setting the same basic colour twice fires OnChange twice.
    FColorValue = Value;
    for (TColor C : sfBasicColors)
        if (C == Value) {
            if (OnChange) OnChange(this);
            Invalidate();
            return;
        }
}

// ---------------------------------------------------------------------------
// TsfSkinCustomColorGrid

TsfSkinCustomColorGrid::TsfSkinCustomColorGrid(TComponent* AOwner) : inherited(AOwner)
{
    SetCaption(u"Custom colors");
    FColCount = 6;
    FRowCount = 2;
}

void TsfSkinCustomColorGrid::AddColor(TColor AColor)
{
    FCustom.Add(AColor);
    Invalidate();
}

void TsfSkinCustomColorGrid::SetCustomColors(const TsfCustomColors& Value)
{
    FCustom.Set(Value.Values, Value.Count);
    Invalidate();
}

// Selection goes by cell number, not by colour, so two cells holding the same colour are not both
// marked. Cell 0 becomes index 1, which leaves 0 for no selection. OnChange comes last, when both
// fields are set.
void TsfSkinCustomColorGrid::CellClicked(Integer N)
{
    FColorValue = FCustom.Values[size_t(N)];
    FColorIndex = N + 1;
    Invalidate();
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// TsfColorViewer

TsfColorViewer::TsfColorViewer(TComponent* AOwner) : inherited(AOwner)
{
    EnsureSkinWindowClock();
    SetControlStyle(ControlStyle() | csOpaque);
}

// A pending timer's callback holds this object, so it must be stopped before the object goes.
TsfColorViewer::~TsfColorViewer() { SkinClock()->StopTimers(this); }

// Later changes do not restart the running timer, so a long drag still sends a message about every
// 100 ms. Changes at 0, 30 and 80 ms give one message near 100 ms, carrying the third colour.
void TsfColorViewer::SetColorValue(TColor Value)
{
    if (Value == FColorValue) return;
    FColorValue = Value;
    Invalidate();
    // The first change of a burst starts the delay; later ones ride along.
    if (!SkinClock()->TimerRunning(this, 1)) SkinClock()->StartTimer(this, 1, PreviewDelay, [this] { TimerTick(); });
}

void TsfColorViewer::TimerTick()
{
    // Stopped first to make the timer one-shot: a change made while the message is handled can
    // then start a new delay.
    SkinClock()->StopTimer(this, 1);
    if (FMainWindowHandle) SendMessageW(FMainWindowHandle, WM_COLORPREVIEW, WPARAM(FColorValue), 0);
}

void TsfColorViewer::Paint()
{
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TsfBitmap B;
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FOldColorValue);
    C->Rectangle(0, 0, W, H);
    C->Brush()->SetColor(FColorValue);
    // Rectangle leaves out its right and bottom edge. With H = 40 this one spans rows 1 to 20, and
    // its black line at row 20 divides the new colour from the old one below.
    C->Rectangle(1, 1, W - 1, H / 2 + 1);
    B.Draw(Canvas(), 0, 0);
}

// ---------------------------------------------------------------------------
// TsfSkinColorButton

TsfSkinColorButton::TsfSkinColorButton(TComponent* AOwner) : inherited(AOwner)
{
    SetDrawColorMarker(true);
    FColorMarkerValue = 0;
    FColorImages = new TImageList(this);
    if (TsfSkinMenuServices* S = SkinMenuServices()) FColorMenu = S->CreateSkinImagesMenu(this);
    FOwnMenu = FColorMenu;
    if (FColorMenu) {
        FColorMenu->SetImages(FColorImages);
        FColorMenu->SetOnItemClick([this](TObject*) { ItemClick(); });
        FColorMenu->SetOnMenuPopup([this](TObject*) { MenuPopup(); });
        FColorMenu->SetOnItemIndexChanged([this](TObject*, Integer Index) {
            if (OnItemIndexChanged) OnItemIndexChanged(this, Index);
        });
    }
    InitColors();
}

TsfSkinColorButton::~TsfSkinColorButton()
{
    SetSkinImagesMenu(nullptr);
    FColorImages->Clear();
}

void TsfSkinColorButton::Loaded()
{
    inherited::Loaded();
    // SetShow does not rebuild during loading, so flags set while loading take effect here in one
    // rebuild.
    InitColors();
}

void TsfSkinColorButton::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // The dialog may be destroyed from outside. Forgetting it here avoids a dangling pointer, and
    // MoreColors makes a new one when needed.
    if (Operation == opRemove && FColorDialog && AComponent == FColorDialog->DialogComponent()) {
        FColorDialog = nullptr;
        FOwnDialog = false;
    }
}

void TsfSkinColorButton::SetColorValue(TColor Value)
{
    // An equal colour alone is not enough to return: choosing automatic keeps the colour and only
    // switches the strip off. FDrawColorMarker_B holds the strip's state from the last menu
    // opening, so that choice still gets through and fires the event.
    if (Value == FColorMarkerValue && DrawColorMarker() == FDrawColorMarker_B) return;
    FColorMarkerValue = Value;
    Invalidate();
    if (!(ComponentState() & (csDesigning | csLoading)) && OnChangeColor) OnChangeColor(this);
}

void TsfSkinColorButton::SetShow(bool TsfColorMenuLayout::*Flag, bool Value)
{
    if (FLayout.*Flag == Value) return;
    FLayout.*Flag = Value;
    if (!(ComponentState() & (csDesigning | csLoading))) InitColors();
}

void TsfSkinColorButton::SetShowAutoColor(bool Value) { SetShow(&TsfColorMenuLayout::Auto, Value); }
void TsfSkinColorButton::SetShowMoreColor(bool Value) { SetShow(&TsfColorMenuLayout::More, Value); }
void TsfSkinColorButton::SetShowPickColor(bool Value) { SetShow(&TsfColorMenuLayout::Pick, Value); }

void TsfSkinColorButton::SetColorDialog(TsfSkinColorDialogLink* Value)
{
    if (Value == FColorDialog) return;
    // Only a dialog created by MoreColors is deleted; one passed in stays with its owner.
    if (FColorDialog && FOwnDialog) delete FColorDialog->DialogComponent();
    FColorDialog = Value;
    FOwnDialog = false;
    if (Value) Value->DialogComponent()->FreeNotification(this);
}

void TsfSkinColorButton::SetMainWindowHandle(HWND Value)
{
    FMainWindowHandle = Value;
    if (FColorMenu) FColorMenu->SetMainWindowHandle(Value);
}

String TsfSkinColorButton::MenuText(const char16_t* Key, const char16_t* English) const
{
    TsfSkinData* SD = FColorMenu ? FColorMenu->MenuSkinData() : nullptr;
    const TsfResourceStrData* Table = SD ? SD->ResourceStrData() : nullptr;
    return Table ? Table->GetResStr(Key) : String(English);
}

namespace {

// A 12 x 12 swatch at X of a strip: top-left and bottom-right quarters in
// TopLeft, the other two in TopRight.
void DrawSwatch(TCanvas* C, Integer X, TColor TopLeft, TColor TopRight)
{
    C->Brush()->SetColor(TopLeft);
    C->FillRect({X, 0, X + 12, 12});
    C->Brush()->SetColor(TopRight);
    C->FillRect({X + 6, 0, X + 12, 6});
    C->FillRect({X, 6, X + 6, 12});
}

}  // namespace

void TsfSkinColorButton::InitColors()
{
    if (!FColorMenu) return;
    SetSkinImagesMenu(FColorMenu);
    SetSkinPopupMenu(nullptr);
    FColorImages->Clear();
    FColorMenu->ClearItems();
    // Forty colours in eight columns make five rows.
    FColorMenu->SetColumnsCount(8);
    FColorMenu->SetSkinData(SkinData());
    FColorMenu->StoreItemIndex(0);
    FColorImages->SetSize(12, 12);
    // The swatches go in as one strip: one image-list addition instead of one
    // a swatch (each costs a copy, a mask and a growth of the list).
    TBitmap Strip;
    Strip.SetPixelFormat(pf24bit);
    Strip.SetSize(12 * (sfColorMenuColorCount + 1), 12);
    TCanvas* SC = Strip.Canvas();
    SC->Brush()->SetStyle(bsSolid);
    if (FLayout.Auto) {
        FColorMenu->AddItem(0, MenuText(u"AUTOCOLOR", u"Automatic"), true, FAutoColor);
        DrawSwatch(SC, 0, 0xFFFFFF, 0xE9E9E9);  // the transparency pattern
    } else {
        DrawSwatch(SC, 0, clBlack, clBlack);  // keeps the colours at images 1 to 40
    }
    for (Integer I = 0; I < sfColorMenuColorCount; ++I) {
        const TColor C = sfColorMenuColors[size_t(I)];
        FColorMenu->AddItem(I + 1, String(), false, C);
        DrawSwatch(SC, 12 * (I + 1), C, C);
    }
    // The list cuts the strip at its image width of 12. The colour at I = 2 was drawn from x = 36
    // and so becomes image 3, the number its item was given.
    FColorImages->Add(&Strip);
    // These entries have no image, hence -1. Their order must match MoreIndex and PickIndex in
    // FLayout.
    if (FLayout.More) FColorMenu->AddItem(-1, MenuText(u"MORECOLORS", u"More Colors..."), true, clNone);
    if (FLayout.Pick) FColorMenu->AddItem(-1, MenuText(u"PICKCOLOR", u"Select Color From Screen"), true, clNone);
}

void TsfSkinColorButton::ReadCaptions()
{
    if (FLayout.Auto) FColorMenu->SetItemCaption(0, MenuText(u"AUTOCOLOR", u"Automatic"));
    if (FLayout.More) FColorMenu->SetItemCaption(FLayout.MoreIndex(), MenuText(u"MORECOLORS", u"More Colors..."));
    if (FLayout.Pick)
        FColorMenu->SetItemCaption(FLayout.PickIndex(), MenuText(u"PICKCOLOR", u"Select Color From Screen"));
}

void TsfSkinColorButton::MenuPopup()
{
    std::array<TColor, sfColorMenuColorCount> Resolved;
    // System colours are turned into plain RGB on both sides, so one can match a swatch of the
    // same shade.
    for (Integer I = 0; I < sfColorMenuColorCount; ++I)
        Resolved[size_t(I)] = ColorToRGB(FColorMenu->ItemColor(FLayout.FirstColor() + I));
    FColorMenu->StoreItemIndex(FLayout.Selection(Resolved, ColorToRGB(ColorValue()), DrawColorMarker()));
    // Remembered before a click can change the strip; SetColorValue compares against it.
    FDrawColorMarker_B = DrawColorMarker();
    FColorMenu->SetSkinData(SkinData());
    // A change of the interface language shows at the next opening.
    ReadCaptions();
}

void TsfSkinColorButton::ItemClick()
{
    const Integer K = FColorMenu->ItemIndex();
    switch (FLayout.Choice(K)) {
    case TsfColorMenuChoice::None:
        break;
    case TsfColorMenuChoice::More:
        MoreColors();
        break;
    case TsfColorMenuChoice::Pick:
        if (OnStartPickColor) OnStartPickColor(this);
        break;
    case TsfColorMenuChoice::Automatic:
        // The strip is switched before SetColorValue here and for a plain colour, since that
        // method compares it and its event handler may read it.
        SetDrawColorMarker(false);
        SetColorValue(ColorValue());
        break;
    case TsfColorMenuChoice::Color:
        SetDrawColorMarker(true);
        SetColorValue(FColorMenu->ItemColor(K));
        break;
    }
}

void TsfSkinColorButton::MoreColors()
{
    // Created on first use and kept for later openings. Only a dialog made here gets the button's
    // skin data; one set from outside keeps its own.
    if (!FColorDialog) {
        TsfSkinMenuServices* S = SkinMenuServices();
        FColorDialog = S ? S->CreateSkinColorDialog(this) : nullptr;
        if (!FColorDialog) return;
        FOwnDialog = true;
        FColorDialog->SetSkinData(SkinData());
        FColorDialog->SetCtrlSkinData(SkinData());
    }
    TsfSkinColorDialogLink* D = FColorDialog;
    D->SetMainWindowHandle(FMainWindowHandle);
    D->SetDialogFormPos(FDialogFormLeft, FDialogFormTop);
    D->SetCustomColors(FCustom);
    D->SetColor(ColorValue());
    const bool Ok = D->Execute();
    if (Ok) {
        SetDrawColorMarker(true);
        // Fires OnChangeColor before the custom colours are copied back; OnColorDialogClose comes
        // after both. A cancel takes over neither.
        SetColorValue(D->Color());
        SetCustomColors(D->CustomColors());
        if (OnColorDialogClose) OnColorDialogClose(this);
    }
    // Kept after a cancel too, so the dialog reopens where the user left it.
    FDialogFormLeft = D->DialogFormLeft();
    FDialogFormTop = D->DialogFormTop();
}
