// TsfFormMenus: the glue between a skinned form and its menus, a part its
// component owns. Every menu of the form opens through the component's menu
// engine; while one is open the application's messages pass OnAppMessage,
// which routes the keys to it. The main menu is either a linked main menu bar
// or the visible items of MainMenu drawn in the caption's main-menu area from
// the skin's "MAINMENUITEM" description; the keyboard steps over whichever
// is shown. The navigation itself is the portable skin/frame/SkinMainMenuBarCore's.
#pragma once

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Menus.h"
#include "skin/frame/win/SkinMainMenuBarLink.h"

class TsfSkinForm;
class TsfLayerManager;

class TsfFormMenus {
    friend class TsfSkinForm;

public:
    explicit TsfFormMenus(TsfSkinForm& Owner) : FOwner(Owner) {}
    TsfFormMenus(const TsfFormMenus&) = delete;
    TsfFormMenus& operator=(const TsfFormMenus&) = delete;

    // The glow layer of the open menu (hidden when the menu closes).
    TsfLayerManager* MenuLayerManager() const { return FMenuLayerManager; }
    bool InMenu = false;
    bool InMainMenu = false;
    void PopupSkinMenu(TMenu* Menu, const TPoint& P);
    void PopupSkinMenu1(TMenu* Menu, const TRect& R, bool PopupUp);
    void DoPopupMenu(TPopupMenu* Menu, Integer X, Integer Y);
    void HookApp();
    void UnHookApp();
    bool AppHooked() const { return FInAppHook; }
    void OnAppMessage(MSG& Msg, bool& Handled);
    void MenuKeyDown(MSG& Msg);
    void LeaveMainMenu();
    void CloseMainMenuItemMenu();
    // Closes an open menu on the messages that should close it; first step of every message.
    void CheckMenuCloseMessage(const TMessage& Message);
    // The engine's settings from the component's menu properties.
    void SyncSkinMenu();

    // ---- The main menu.
    TMainMenu* MainMenu() const { return FMainMenu; }
    void SetMainMenu(TMainMenu* Value);
    void UpdateMainMenu(bool ARedraw);
    void CreateMainMenuItems();
    TsfMainMenuBarLink* MainMenuBar() const { return FMainMenuBar; }
    void SetMainMenuBar(TsfMainMenuBarLink* Value) { FMainMenuBar = Value; }
    // Keyboard steps over the main menu: on the linked bar, else on the caption's items.
    bool MainMenuAccelKey(Integer Key);
    bool CanMoveToNextMainMenuItem() const;
    bool CanMoveToPrevMainMenuItem() const;
    void SelectNextMainMenuItem();
    void SelectPrevMainMenuItem();
    bool EnterMainMenu();
    bool OpenMainMenuItem();
    // The Alt key alone (SC_KEYMENU) enters the main menu, or leaves it; false: the platform's.
    bool KeyMenuCommand(bool WithChar);

private:
    // The next (Forward) or previous item of the bar, or of the caption's menu items.
    void StepMainMenuItem(bool Forward);
    TsfSkinForm& FOwner;
    TMainMenu* FMainMenu = nullptr;
    TsfMainMenuBarLink* FMainMenuBar = nullptr;
    TsfLayerManager* FMenuLayerManager = nullptr;  // owned by the component
    bool FInAppHook = false;
    TMessageEvent OldAppMessage;
    // An Alt+letter accelerator was taken during the Alt press now held: the
    // release of that press is no Alt alone.
    bool FAltAccelTaken = false;
};
