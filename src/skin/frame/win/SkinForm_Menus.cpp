// The skinned menus of a form as the component holds them: the menu engine's
// opening and closing, the menu properties and the hint component.
#include "skin/frame/win/SkinForm.h"

#include "framework/controls/win/StdCtrls.h"
#include "skin/frame/SkinMenuCore.h"
#include "skin/frame/win/SkinHint.h"
#include "skin/frame/win/SkinQuickButtons.h"

void TsfSkinForm::SetDefMenuItemHeight(Integer Value)
{
    if (Value > 0) FDefMenuItemHeight = Value;
}

void TsfSkinForm::SetDefMenuItemFont(TFont* Value)
{
    if (Value) FDefMenuItemFont->Assign(Value);
}

void TsfSkinForm::SkinMenuOpen()
{
    FMenus->SyncSkinMenu();
    if (!FMenus->InMainMenu) FMenus->HookApp();
    if (!FMenus->InMenu) {
        FMenus->InMenu = true;
        if (OnSkinMenuOpen) OnSkinMenuOpen(this);
    }
}

void TsfSkinForm::SkinMenuClose()
{
    if (FMenus->FMenuLayerManager->IsVisible()) FMenus->FMenuLayerManager->Hide();
    FMenus->InMenu = false;
    // The objects let go of their menu look; the first that held a menu ends the scan.
    for (const auto& O : FObjects->ObjectList)
        if (auto* C = dynamic_cast<TsfSkinCaptionObject*>(O.get()); C && C->PopupMenuQuickButton != -1) {
            TsfQuickButtonItems* Q = QuickButtons();
            if (C->PopupMenuQuickButton < Q->Count()) {
                TsfQuickButtonItem* B = Q->Items(C->PopupMenuQuickButton);
                B->Active = B->Down = false;
            }
            C->PopupMenuQuickButton = -1;
            DrawSkinObject(C);
        }
    for (size_t i = 0; i < FObjects->ObjectList.size(); ++i) {
        TsfActiveSkinObject* O = FObjects->ObjectList[i].get();
        if (auto* I = dynamic_cast<TsfSkinMainMenuItem*>(O)) {
            if (!I->FDown) continue;
            I->Active = false;
            I->SetItemDown(false);
            break;
        }
        if (auto* B = dynamic_cast<TsfSkinButtonObject*>(O)) {
            if (!B->FDown || !B->MenuItem || B->MenuItem->Count() == 0) continue;
            B->SetDown(false);
            break;
        }
        if (auto* A = dynamic_cast<TsfSkinAnimateObject*>(O); A && A->FMenuTracking) {
            A->MenuClosed();
            break;
        }
    }
    FMenus->UnHookApp();
    if (OnSkinMenuClose) OnSkinMenuClose(this);
    if (FMenus->InMainMenu) {
        FMenus->InMainMenu = false;
        if (FMenus->FMainMenuBar) FMenus->FMainMenuBar->LeaveMenuBar();
        if (OnMainMenuExit) OnMainMenuExit(this);
    }
}

void TsfSkinForm::HideSkinHint()
{
    if (FSkinHint) FSkinHint->HideHint();
}

void TsfSkinForm::SetSkinHint(TsfSkinHint* Value)
{
    if (FSkinHint) FSkinHint->RemoveFreeNotification(this);
    FSkinHint = Value;
    if (FSkinHint) FSkinHint->FreeNotification(this);
}
