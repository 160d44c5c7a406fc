// TsfFormMenus: the glue between a skinned form and its menus, a part its
// component owns. Every menu of the form opens through the part's menu
// engine (the menu units reach it as the form's TsfSkinMenuHost); while one
// is open the application's messages pass OnAppMessage, which routes the keys
// to it. The main menu is either a linked main menu bar or the visible items
// of MainMenu drawn in the caption's main-menu area from the skin's
// "MAINMENUITEM" description; the keyboard steps over whichever is shown. The
// navigation itself is the portable skin/frame/SkinMainMenuBarCore's.
#pragma once

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Menus.h"
#include "skin/frame/win/SkinMainMenuBarLink.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinFormPeer.h"
#include "skin/frame/win/SkinObjectHost.h"

class TsfFormObjects;
class TsfFormPainter;
class TsfFormQuickButtons;
class TsfLayerManager;

// What the menus part asks of the component.
class TsfFormMenusHost : public virtual TsfFormPartHost {
public:
    virtual TsfFormObjects& Objects() = 0;
    virtual TsfFormPainter& Painter() = 0;
    virtual TsfFormQuickButtons& QuickButtons() = 0;
    virtual TsfSkinData* MenusSkinData() const = 0;
    virtual TFont* DefMenuItemFont() const = 0;
    // The menus of the application main form's component when that is another
    // component (an MDI child's bar shows the main form's menu).
    virtual TsfFormMenus* MainFormMenus() = 0;
    // The component as the main menu's items on the caption know it.
    virtual TsfSkinObjectHost& ObjectHost() = 0;

protected:
    ~TsfFormMenusHost() = default;
};

class TsfFormMenus : public TsfFormPart<TsfFormMenusHost>, public TsfMenuBarMenusHost, public TsfObjectMenusHost {
public:
    using TsfFormPart::TsfFormPart;

    // ---- The menu engine (owned by the component), opened and closed here.
    TsfSkinMenu* SkinMenu() const override { return FSkinMenu; }
    // The engine and its glow's layers, owned by the component (made with it).
    void CreateEngine();
    // Menu mode on: the engine takes the menu properties, the application's keys come here.
    void SkinMenuOpen() override;
    // Menu mode off: the objects and quick buttons let go of their menu look, the main menu is left.
    void SkinMenuClose() override;
    TNotifyEvent OnSkinMenuOpen;
    TNotifyEvent OnSkinMenuClose;
    TNotifyEvent OnMainMenuEnter;
    TNotifyEvent OnMainMenuExit;

    // ---- The menu properties (the engine takes them at each opening).
    bool UseSkinFontInMenu = true;
    bool UseSkinSizeInMenu = true;
    Integer DefMenuItemHeight() const { return FDefMenuItemHeight; }
    // Values of 0 or less are refused.
    void SetDefMenuItemHeight(Integer Value);
    // Below 0 counts as 0 (no limit).
    Integer MaxMenuItemsInWindow = 0;
    bool AlphaBlend = false;
    bool AlphaBlendAnimation = false;
    Byte AlphaBlendValue = 200;

    // The glow layer of the open menu (hidden when the menu closes).
    TsfLayerManager* MenuLayerManager() const override { return FMenuLayerManager; }
    bool InMenu = false;
    bool InMainMenu = false;
    void MainMenuEntered() override;
    void MenuItemChosen() override { InMenu = false; }
    bool InMenuMode() const override { return InMenu; }
    void MainMenuBarEntered(TObject* Sender) override;
    void MainMenuBarItemOpening(TObject* Sender) override;
    void MainMenuBarItemRun() override;
    void PopupSkinMenu(TMenu* Menu, const TPoint& P);
    void PopupSkinMenu1(TMenu* Menu, const TRect& R, bool PopupUp) override;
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
    void CreateMainMenuItems() override;
    TsfMainMenuBarLink* MainMenuBar() const override { return FMainMenuBar; }
    void SetMainMenuBar(TsfMainMenuBarLink* Value) override { FMainMenuBar = Value; }
    // The main menu going away is let go of; false: AComponent is not it.
    bool Forget(TComponent* AComponent);
    // A new Alt press (not a repeat): its release alone is the menu key again.
    void NewAltPress() { FAltAccelTaken = false; }
    // The main menu's accelerators (Alt+letter) and short cuts, then those of
    // an MDI child's menu shown on the bar; true when one took the key.
    bool ShortCut(TWMKey& Msg, TShiftState Shift, Integer Key);
    // Keyboard steps over the main menu: on the linked bar, else on the caption's items.
    bool MainMenuAccelKey(Integer Key);
    bool CanMoveToNextMainMenuItem() const;
    bool CanMoveToPrevMainMenuItem() const;
    void SelectNextMainMenuItem();
    void SelectPrevMainMenuItem();
    bool EnterMainMenu();
    bool OpenMainMenuItem();
    // The Alt key alone (SC_KEYMENU) enters the main menu, or leaves it; false: the platform's.
    bool KeyMenuCommand(bool WithChar) override;

private:
    // The next (Forward) or previous item of the bar, or of the caption's menu items.
    void StepMainMenuItem(bool Forward);
    TsfSkinMenu* FSkinMenu = nullptr;  // owned by the component
    Integer FDefMenuItemHeight = 20;
    TMainMenu* FMainMenu = nullptr;
    TsfMainMenuBarLink* FMainMenuBar = nullptr;
    TsfLayerManager* FMenuLayerManager = nullptr;  // owned by the component
    bool FInAppHook = false;
    TMessageEvent OldAppMessage;
    // An Alt+letter accelerator was taken during the Alt press now held: the
    // release of that press is no Alt alone.
    bool FAltAccelTaken = false;
};
