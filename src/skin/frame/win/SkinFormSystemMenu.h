// TsfFormSystemMenu: the system menu of a skinned form, a part its component
// owns. The standard items are rebuilt from the window state at every opening
// (or merged into a menu of the form's own), open through the form's skinned
// menu engine, and run the window commands behind them. Which items stand is
// the portable skin/frame/SkinSystemMenuCore's choice.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Menus.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinObjectHost.h"
#include "skin/frame/win/SkinFormTypes.h"

class TsfFormObjects;
class TsfFormMenus;
class TsfFormLayerBorderHost;
class TsfFormTray;
class TsfFormWindowStates;

// What the system menu asks of the component.
class TsfFormSystemMenuHost : public virtual TsfFormPartHost {
public:
    virtual TsfFormObjects& Objects() = 0;
    virtual TsfFormWindowStates& WindowStates() = 0;
    virtual TsfFormTray& Tray() = 0;
    // The requested window state, the one applied, and a new request.
    virtual TWindowState WindowState() const = 0;
    virtual TWindowState AppliedWindowState() const = 0;
    virtual void SetWindowState(TWindowState Value) = 0;
    virtual TsfBorderIcons BorderIcons() const = 0;
    virtual Integer GetDefCaptionHeight() const = 0;
    virtual bool UseDefaultSysMenu() const = 0;
    virtual bool DisableSystemMenu() const = 0;
    virtual bool AlwaysMinimizeToTray() const = 0;
    // ---- What the window commands need.
    virtual TsfObjectMenusHost& Menus() = 0;
    virtual TsfFormLayerBorderHost& LayerBorder() = 0;
    virtual bool GetSkinnableForm() const = 0;
    virtual void NotifyRestore() = 0;
    // The form's own window procedure, from inside a handler.
    virtual void CallOld(TMessage& Message) = 0;

protected:
    ~TsfFormSystemMenuHost() = default;
};

class TsfFormSystemMenu : public TsfFormPart<TsfFormSystemMenuHost>, public TsfObjectCommandsHost {
public:
    using TsfFormPart::TsfFormPart;

    // The items the menu opens with, made for the window state now.
    TMenuItem* GetSysMenuItems() override;
    bool RunCaptionCommand(TStdCommand Command, TsfActiveSkinObject* Glow) override;
    bool CaptionCommandMeansRestore(TStdCommand Command) const override;
    void CreateSysMenu();
    void MergeSysMenuItems();
    void PopupSysMenuAtButton();
    void PopupSysMenuAtPoint(Integer X, Integer Y) override;
    void PopupSysMenuAtRect(const TRect& R) override;
    void SysMenuMaximizeClick(TObject* Sender);
    void SysMenuMinimizeClick(TObject* Sender);
    void SysMenuRestoreClick(TObject* Sender);
    void SysMenuRollUpClick(TObject* Sender);
    void SysMenuMinToTrayClick(TObject* Sender);
    void SysMenuCloseClick(TObject* Sender);
    // A standard item of that name (a "TRAY_" name: the tray menu's), owned by the component.
    TMenuItem* NewSysMenuItem(const std::u16string& Name) override;

    // The window commands and the caption's right press, before the form's own
    // procedure: no answer when the part does not take the message, else
    // whether that still runs.
    std::optional<bool> BeforeForm(TMessage& Message);

    // A menu of the form's own, not owned; the standard items join it when UseDefaultSysMenu.
    TPopupMenu* SystemMenu() const { return FSystemMenu; }
    void SetSystemMenu(TPopupMenu* Value);
    // The form's own menu going away is let go of; false: AComponent is not that menu.
    bool Forget(TComponent* AComponent);

private:
    std::optional<bool> WMSysCommand(TMessage& Message);
    std::optional<bool> WMNCRButtonDown(TMessage& Message);
    // The caption buttons let go of a menu that is going away.
    void ForgetSysMenuItems(TMenuItem* Items);

    std::unique_ptr<TPopupMenu> FSysMenu;
    TPopupMenu* FSystemMenu = nullptr;
};
