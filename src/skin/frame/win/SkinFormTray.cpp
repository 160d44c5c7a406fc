// The form component and the notification area: minimising to the tray icon
// it is linked to, coming back from it, and the icon's own small menu.
#include "skin/frame/win/SkinFormTray.h"

#include "skin/frame/win/SkinForm.h"

TsfFormTray::TsfFormTray(TsfSkinForm& Owner) : FOwner(Owner) { CreateSysTrayMenu(); }

void TsfFormTray::CreateSysTrayMenu()
{
    // The skin is not assigned yet: the items keep their built-in captions.
    FSysTrayMenu = new TsfSkinPopupMenu(&FOwner);
    for (const char16_t* N : {u"TRAY_DSF_RESTORE", u"-", u"TRAY_DSF_CLOSE"})
        FSysTrayMenu->Items()->Add(FOwner.SysMenu().NewSysMenuItem(N));
}

void TsfFormTray::SetTrayIcon(TsfTrayIconLink* Value)
{
    if (FTrayIcon == Value) return;
    if (FTrayComponent) FTrayComponent->RemoveFreeNotification(&FOwner);
    FTrayIcon = Value;
    FTrayComponent = Value ? Value->TrayComponent() : nullptr;
    if (!Value) {
        if ((FOwner.ComponentState() & csDesigning) && !(FOwner.ComponentState() & csLoading))
            FOwner.FBorderIcons &= TsfBorderIcons(~sfbiMinimizeToTray);
        return;
    }
    TComponent* Tray = FTrayComponent;
    Tray->FreeNotification(&FOwner);
    if (!FOwner.AlwaysShowInTray) Value->SetIconVisible(false);
    if ((Tray->ComponentState() & csDesigning) && !(Tray->ComponentState() & csLoading))
        FOwner.FBorderIcons |= sfbiMinimizeToTray;
    if (FOwner.ComponentState() & csDesigning) return;
    // A menu and a double-click handler of the icon's own are kept.
    if (!Value->TrayPopupMenu()) {
        Value->SetTrayPopupMenu(FSysTrayMenu);
        if (!Value->HasOnDblClick()) Value->SetOnDblClick([this](TObject* S) { TrayIconDblClick(S); });
    }
}

void TsfFormTray::MinimizeToTray()
{
    if (!FTrayIcon) return;
    FTrayIcon->SetMinimizeToTray(true);
    Application->Minimize();
    if (FOwner.OnMinimizeToTray) FOwner.OnMinimizeToTray(&FOwner);
}

void TsfFormTray::RestoreFromTray()
{
    if (!FTrayIcon) return;
    FTrayIcon->SetMinimizeToTray(false);
    FTrayIcon->ShowMainForm();
    Application->Restore();
    if (!FOwner.AlwaysShowInTray) FTrayIcon->SetIconVisible(false);
    if (FOwner.OnRestoreFromTray) FOwner.OnRestoreFromTray(&FOwner);
    FOwner.LayerBorder().CheckAppBorders();
}

void TsfFormTray::TrayRestoreClick(TObject*) { RestoreFromTray(); }

void TsfFormTray::TrayCloseClick(TObject*) { FOwner.FForm->Close(); }

void TsfFormTray::TrayIconDblClick(TObject*) { RestoreFromTray(); }

bool TsfFormTray::Forget(TComponent* AComponent)
{
    if (!FTrayIcon || AComponent != FTrayComponent) return false;
    FTrayIcon = nullptr;
    FTrayComponent = nullptr;
    return true;
}
