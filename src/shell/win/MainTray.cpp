#include "shell/win/MainTray.h"

#include "foundation/Global.h"
#include "framework/controls/win/ExtCtrls.h"
#include "skin/frame/win/SkinMenus.h"

TMainTray::TMainTray(TComponent& Owner, TMainTrayHost& Host) : FHost(Host)
{
    pmTray = new TsfSkinPopupMenu(&Owner);
    muTrayShowMainWindow = new TMenuItem(pmTray);
    muTrayShowMainWindow->SetDefault(true);
    muTrayShowMainWindow->OnClick = [this](TObject* Sender) { FHost.TrayIcon1Click(Sender); };
    pmTray->Items()->Add(muTrayShowMainWindow);
    muTrayClose = new TMenuItem(pmTray);
    muTrayClose->OnClick = [this](TObject* Sender) { FHost.muTrayCloseClick(Sender); };
    pmTray->Items()->Add(muTrayClose);

    // The show item says what a click will do.
    pmTray->OnPopup = [this](TObject*) {
        muTrayShowMainWindow->SetCaption(GetLangText(0, FHost.MainWindowVisible() ? 195 : 196));
    };

    TrayIcon1 = new TTrayIcon(&Owner);
    TrayIcon1->SetPopupMenu(pmTray);
    TrayIcon1->OnClick = [this](TObject* Sender) { FHost.TrayIcon1Click(Sender); };
}

void TMainTray::Show()
{
    muTrayShowMainWindow->SetCaption(GetLangText(0, 195));
    muTrayClose->SetCaption(GetLangText(0, 194));
    TrayIcon1->SetHint(EditionTitle);
    TrayIcon1->SetVisible(true);
}
