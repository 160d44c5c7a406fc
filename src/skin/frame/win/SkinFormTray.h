// TsfFormTray: a skinned form and the notification area, a part its component
// owns: minimising to the tray icon the form is linked to, coming back from
// it, and the icon's own small menu. Without a linked tray icon there is no
// tray to go to and its commands do nothing.
#pragma once

#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinObjectHost.h"
#include "skin/frame/win/SkinTrayLink.h"

class TsfFormLayerBorderHost;
class TsfFormSystemMenu;
class TsfSkinPopupMenu;

// What the tray part asks of the component.
class TsfFormTrayHost : public virtual TsfFormPartHost {
public:
    virtual TsfObjectCommandsHost& SysMenu() = 0;
    virtual TsfFormLayerBorderHost& LayerBorder() = 0;
    virtual bool AlwaysShowInTray() const = 0;
    // The caption's tray button on or off.
    virtual void SetMinimizeToTrayIcon(bool On) = 0;
    // The component's handlers hear that the form went to the tray or came back.
    virtual void NotifyMinimizeToTray() = 0;
    virtual void NotifyRestoreFromTray() = 0;
    // Every visible stay-on-top form of the screen to the foreground.
    virtual void BringStayOnTopFormsToFront() = 0;

protected:
    ~TsfFormTrayHost() = default;
};

class TsfFormTray : public TsfFormPart<TsfFormTrayHost> {
public:
    // The icon's menu (restore, close) is made with the part.
    explicit TsfFormTray(TsfFormTrayHost& Host);

    TsfTrayIconLink* TrayIcon() const { return FTrayIcon; }
    void SetTrayIcon(TsfTrayIconLink* Value);
    void MinimizeToTray();
    void RestoreFromTray();
    // The tray icon's menu, owned by the component.
    TsfSkinPopupMenu* SysTrayMenu() const { return FSysTrayMenu; }
    void TrayRestoreClick(TObject* Sender);
    void TrayCloseClick(TObject* Sender);
    void TrayIconDblClick(TObject* Sender);
    // WM_RESTOREFROMTRAY, before the form's own procedure (which still runs).
    bool WMRestoreFromTray(TMessage& Message);
    // The linked icon going away is let go of; false: AComponent is not the icon.
    bool Forget(TComponent* AComponent);

private:
    void CreateSysTrayMenu();

    TsfTrayIconLink* FTrayIcon = nullptr;
    // Kept apart: while the icon is being freed its interface can no longer be asked.
    TComponent* FTrayComponent = nullptr;
    TsfSkinPopupMenu* FSysTrayMenu = nullptr;
};
