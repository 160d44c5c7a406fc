// SkinFormPeer: a skinned form's component as the MDI tabs bar, the main menu
// bar and the other forms' components see it: what its menus see
// (TsfSkinMenuOwner) with its window state, its caption buttons, its system
// menu, its MDI side and more of its menus. The component and its parts
// implement it, so they need not include its header.
#pragma once

#include "skin/frame/win/SkinFormTypes.h"
#include "skin/frame/win/SkinMainMenuBarLink.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/frame/win/SkinObjectHost.h"

class TsfSkinMDITabsBar;

// What the bars and the other forms ask of a component's MDI part.
class TsfMdiPeerHost {
public:
    virtual TsfSkinMDITabsBar* MDITabsBar() const = 0;
    virtual void SetMDITabsBar(TsfSkinMDITabsBar* Value) = 0;
    // The maximised child of an MDI main form, or null.
    virtual TCustomForm* GetMaximizedMDIChild() = 0;

protected:
    ~TsfMdiPeerHost() = default;
};

// What the main menu bar asks of its form's menus.
class TsfMenuBarMenusHost : public TsfSkinMenuHost {
public:
    // A menu is open (menu mode).
    virtual bool InMenuMode() const = 0;
    virtual TsfMainMenuBarLink* MainMenuBar() const = 0;
    virtual void SetMainMenuBar(TsfMainMenuBarLink* Value) = 0;
    // The bar entered main-menu mode from the keyboard (Sender: the bar).
    virtual void MainMenuBarEntered(TObject* Sender) = 0;
    // An item of the bar opens its menu (Sender: the bar): main-menu mode on.
    virtual void MainMenuBarItemOpening(TObject* Sender) = 0;
    // An item without sub-items was chosen on the bar: main-menu and menu mode off.
    virtual void MainMenuBarItemRun() = 0;

protected:
    ~TsfMenuBarMenusHost() = default;
};

class TsfSkinFormPeer : public TsfSkinMenuOwner {
public:
    // The requested window state, and a new request.
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState Value) = 0;
    virtual TsfBorderIcons BorderIcons() const = 0;
    // The frame painted anew.
    virtual void UpDateFormNC() = 0;
    virtual TsfObjectWindowStatesHost& WindowStates() = 0;
    virtual TsfObjectCommandsHost& SysMenu() = 0;
    virtual TsfMdiPeerHost& Mdi() = 0;
    TsfMenuBarMenusHost& Menus() override = 0;
};

// The form's skin component, or null.
inline TsfSkinFormPeer* SkinFormPeerOf(TCustomForm* Form)
{
    return dynamic_cast<TsfSkinFormPeer*>(SkinMenuOwnerOf(Form));
}
