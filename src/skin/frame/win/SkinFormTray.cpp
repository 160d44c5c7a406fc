// The form component and the notification area: minimising to the tray icon
// it is linked to, coming back from it, and the icon's own small menu.
#include "skin/frame/win/SkinFormTray.h"

#include "framework/controls/win/Forms.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinMenus.h"

TsfFormTray::TsfFormTray(TsfFormTrayHost& Host) : TsfFormPart(Host) { CreateSysTrayMenu(); }

void TsfFormTray::CreateSysTrayMenu()
{
    // The skin is not assigned yet: the items keep their built-in captions.
    FSysTrayMenu = new TsfSkinPopupMenu(&FHost.Component());
    for (const char16_t* N : {u"TRAY_DSF_RESTORE", u"-", u"TRAY_DSF_CLOSE"})
        FSysTrayMenu->Items()->Add(FHost.SysMenu().NewSysMenuItem(N));
}

void TsfFormTray::SetTrayIcon(TsfTrayIconLink* Value)
{
    if (FTrayIcon == Value) return;
    if (FTrayComponent) FTrayComponent->RemoveFreeNotification(&FHost.Component());
    FTrayIcon = Value;
    FTrayComponent = Value ? Value->TrayComponent() : nullptr;
    if (!Value) {
        if ((FHost.Component().ComponentState() & csDesigning) && !(FHost.Component().ComponentState() & csLoading))
            FHost.SetMinimizeToTrayIcon(false);
        return;
    }
    TComponent* Tray = FTrayComponent;
    Tray->FreeNotification(&FHost.Component());
    if (!FHost.AlwaysShowInTray()) Value->SetIconVisible(false);
    if ((Tray->ComponentState() & csDesigning) && !(Tray->ComponentState() & csLoading))
        FHost.SetMinimizeToTrayIcon(true);
    if (FHost.Component().ComponentState() & csDesigning) return;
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
    FHost.NotifyMinimizeToTray();
}

void TsfFormTray::RestoreFromTray()
{
    if (!FTrayIcon) return;
    FTrayIcon->SetMinimizeToTray(false);
    FTrayIcon->ShowMainForm();
    Application->Restore();
    if (!FHost.AlwaysShowInTray()) FTrayIcon->SetIconVisible(false);
    FHost.NotifyRestoreFromTray();
    FHost.LayerBorder().CheckAppBorders();
}

void TsfFormTray::TrayRestoreClick(TObject*) { RestoreFromTray(); }

void TsfFormTray::TrayCloseClick(TObject*) { FHost.Form()->Close(); }

void TsfFormTray::TrayIconDblClick(TObject*) { RestoreFromTray(); }

bool TsfFormTray::Forget(TComponent* AComponent)
{
    if (!FTrayIcon || AComponent != FTrayComponent) return false;
    FTrayIcon = nullptr;
    FTrayComponent = nullptr;
    return true;
}

bool TsfFormTray::WMRestoreFromTray(TMessage&)
{
    TCustomForm* Form = FHost.Form();
    // Only a restore the tray icon started counts.
    if (Form->Tag() != TrayRestoreTag) return true;
    // The border windows come back behind other programs' windows otherwise.
    if (FHost.LayerBorder().IsUsed()) {
        SetForegroundWindow(Form->Handle());
        FHost.BringStayOnTopFormsToFront();
    }
    Form->SetTag(0);
    return true;
}
