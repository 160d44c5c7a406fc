// TsfFormSystemMenu: the system menu of a skinned form, a part its component
// owns. The standard items are rebuilt from the window state at every opening
// (or merged into a menu of the form's own), open through the form's skinned
// menu engine, and run the window commands behind them. Which items stand is
// the portable skin/frame/SkinSystemMenuCore's choice.
#pragma once

#include <memory>
#include <string>

#include "framework/controls/win/Menus.h"
#include "skin/frame/win/SkinFormPart.h"

class TsfSkinForm;

class TsfFormSystemMenu : public TsfFormPart {
public:
    using TsfFormPart::TsfFormPart;

    // The items the menu opens with, made for the window state now.
    TMenuItem* GetSysMenuItems();
    void CreateSysMenu();
    void MergeSysMenuItems();
    void PopupSysMenuAtButton();
    void PopupSysMenuAtPoint(Integer X, Integer Y);
    void PopupSysMenuAtRect(const TRect& R);
    void SysMenuMaximizeClick(TObject* Sender);
    void SysMenuMinimizeClick(TObject* Sender);
    void SysMenuRestoreClick(TObject* Sender);
    void SysMenuRollUpClick(TObject* Sender);
    void SysMenuMinToTrayClick(TObject* Sender);
    void SysMenuCloseClick(TObject* Sender);
    // A standard item of that name (a "TRAY_" name: the tray menu's), owned by the component.
    TMenuItem* NewSysMenuItem(const std::u16string& Name);

    // A menu of the form's own, not owned; the standard items join it when UseDefaultSysMenu.
    TPopupMenu* SystemMenu() const { return FSystemMenu; }
    void SetSystemMenu(TPopupMenu* Value);
    // The form's own menu going away is let go of; false: AComponent is not that menu.
    bool Forget(TComponent* AComponent);

private:
    // The caption buttons let go of a menu that is going away.
    void ForgetSysMenuItems(TMenuItem* Items);

    std::unique_ptr<TPopupMenu> FSysMenu;
    TPopupMenu* FSystemMenu = nullptr;
};
