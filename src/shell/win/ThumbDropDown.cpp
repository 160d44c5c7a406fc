/*
 * Drops a scrolling panel of tiles from a speed button and keeps track of the chosen tile. The
 * constructor nests the tile panel in the list and wires the button, tiles and timer to Toggle,
 * Choose and CheckPointer. Toggle fills and places the list and starts the timer; the list closes
 * through a second click on the button or through CheckPointer, and both stop the timer. Choosing
 * a tile leaves the list open.
 */
#include "shell/win/ThumbDropDown.h"

#include <algorithm>

#include "Component/Raster32/win/Ras32_Image.h"
#include "framework/controls/win/ExtCtrls.h"
#include "shell/GradientPanelCore.h"
#include "framework/controls/win/Controls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinScrollBar.h"

TThumbDropDown::TThumbDropDown(TWinControl& Window, TsfSkinData* SkinData, const TControl& Bar,
                               TsfSkinSpeedButton* Button, TWinControl* ToolPanel, TsfSkinPanel* ListPanel,
                               Integer ThumbWidth, Integer ThumbHeight, Integer Pitch, Integer Side,
                               Integer LargeChange)
    : FWindow(Window), FBar(Bar), FButton(Button), FToolPanel(ToolPanel), FPitch(Pitch)
{
    List = ListPanel;
    List->SetSkinData(SkinData);
    List->SetCaption(String());
    // The list is 4 pixels larger than the tile panel, which sits at 2, 2, so a border of 2 pixels
    // shows all round.
    List->SetBounds(0, 0, ThumbWidth + 4, ThumbHeight + 4);
    List->SetVisible(false);
    List->SetParent(&Window);
    Thumbs = new TsfSkinPanel(&Window);
    Thumbs->SetSkinData(SkinData);
    Thumbs->SetCaption(String());
    Thumbs->SetBounds(2, 2, ThumbWidth, ThumbHeight);
    Thumbs->SetParent(List);
    FGrid = std::make_unique<TThumbGrid>(&Window, SkinData, Thumbs, Pitch, Side, LargeChange);
    FGrid->OnTileDown = [this](Integer I, TMouseButton, TPoint) { Choose(I); };
    Timer = new TTimer(&Window);
    Timer->SetEnabled(false);
    Timer->SetInterval(500);
    Timer->OnTimer = [this](TObject*) { CheckPointer(); };
    Button->OnClick = [this](TObject*) { Toggle(); };
}

TThumbDropDown::~TThumbDropDown() = default;

void TThumbDropDown::Toggle()
{
    if (!FButton->Down()) {
        List->SetVisible(false);
        Timer->SetEnabled(false);
        return;
    }
    // The tiles come before the scroll position, which needs the bar's visibility and maximum.
    FGrid->CreateTiles();
    FGrid->Refresh(true);
    TsfSkinScrollBar* Bar = FGrid->ScrollBar();
    if (Bar->Visible()) Bar->SetPosition(ListScrollFor(FIndex, FGrid->Columns(), FPitch, Bar->Max()));
    const TPoint Origin = FWindow.ScreenToClient(FButton->ClientToScreen(TPoint{0, 0}));
    // The list starts 80 pixels left of the button but not outside the window: a button at 200
    // gives 120, one at 50 gives 0.
    List->SetLeft(std::max(Origin.X - 80, 0));
    List->SetTop(FBar.Top() + FBar.Height());
    List->SetVisible(true);
    List->BringToFront();
    Timer->SetEnabled(true);
}

void TThumbDropDown::Close()
{
    Timer->SetEnabled(false);
    List->SetVisible(false);
    FButton->SetDown(false);
}

void TThumbDropDown::CheckPointer()
{
    POINT P;
    GetCursorPos(&P);
    auto Inside = [&](TWinControl* C) {
        RECT R;
        ::GetClientRect(C->Handle(), &R);
        ::MapWindowPoints(C->Handle(), nullptr, reinterpret_cast<POINT*>(&R), 2);
        return ::PtInRect(&R, P) != 0;
    };
    // The tool's panel counts as inside, or the list would close while the pointer still rests on
    // its button.
    if (Inside(FToolPanel) || (List->Visible() && Inside(List))) return;
    Close();
}

void TThumbDropDown::Choose(Integer Value)
{
    // Without a Count callback there are no tiles, so the click is dropped.
    const Integer Count = FGrid->Count ? FGrid->Count() : 0;
    if (Value == FIndex || Value < 0 || Value >= Count) return;
    const Integer Was = FIndex;
    // The index changes before both redraws, so a painter that asks for Index sees the new choice.
    FIndex = Value;
    FGrid->Draw(Was);
    FGrid->Draw(FIndex);
    if (OnChoose) OnChoose(Value);
}
