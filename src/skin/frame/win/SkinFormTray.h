// TsfFormTray: a skinned form and the notification area, a part its component
// owns: minimising to the tray icon the form is linked to, coming back from
// it, and the icon's own small menu. Without a linked tray icon there is no
// tray to go to and its commands do nothing.
#pragma once

#include "skin/frame/win/SkinTrayLink.h"

class TsfSkinForm;
class TsfSkinPopupMenu;

class TsfFormTray {
public:
    // The icon's menu (restore, close) is made with the part.
    explicit TsfFormTray(TsfSkinForm& Owner);
    TsfFormTray(const TsfFormTray&) = delete;
    TsfFormTray& operator=(const TsfFormTray&) = delete;

    TsfTrayIconLink* TrayIcon() const { return FTrayIcon; }
    void SetTrayIcon(TsfTrayIconLink* Value);
    void MinimizeToTray();
    void RestoreFromTray();
    // The tray icon's menu, owned by the component.
    TsfSkinPopupMenu* SysTrayMenu() const { return FSysTrayMenu; }
    void TrayRestoreClick(TObject* Sender);
    void TrayCloseClick(TObject* Sender);
    void TrayIconDblClick(TObject* Sender);
    // The linked icon going away is let go of; false: AComponent is not the icon.
    bool Forget(TComponent* AComponent);

private:
    void CreateSysTrayMenu();

    TsfSkinForm& FOwner;
    TsfTrayIconLink* FTrayIcon = nullptr;
    // Kept apart: while the icon is being freed its interface can no longer be asked.
    TComponent* FTrayComponent = nullptr;
    TsfSkinPopupMenu* FSysTrayMenu = nullptr;
};
