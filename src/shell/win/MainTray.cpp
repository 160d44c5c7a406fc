#include "shell/win/MainTray.h"

#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ExtCtrls.h"
#include "shell/MainControls.h"
#include "skin/frame/win/SkinMenus.h"

TMainTray::TMainTray(TComponent& Owner, TMainTrayHost& Host) : FHost(Host)
{
    pmTray = new TsfSkinPopupMenu(&Owner);
    muTrayShowMainWindow = new TMenuItem(pmTray);
    muTrayShowMainWindow->SetDefault(true);
    muTrayShowMainWindow->OnClick = [this](TObject* Sender) { FHost.TrayIcon1Click(Sender); };
    pmTray->Items()->Add(muTrayShowMainWindow);
    muTrayClose = new TMenuItem(pmTray);
    muTrayClose->SetName(MainControlName(MainControl::muTrayClose));
    muTrayClose->OnClick = [this](TObject* Sender) { FHost.muTrayCloseClick(Sender); };
    pmTray->Items()->Add(muTrayClose);

    // The show item says what a click will do.
    pmTray->OnPopup = [this](TObject*) {
        muTrayShowMainWindow->SetCaption(
            GetLangText(FHost.MainWindowVisible() ? CommonText::HideMainWindow : CommonText::ShowMainWindow));
    };

    TrayIcon1 = new TTrayIcon(&Owner);
    TrayIcon1->SetPopupMenu(pmTray);
    TrayIcon1->OnClick = [this](TObject* Sender) { FHost.TrayIcon1Click(Sender); };
}

void TMainTray::Show()
{
    muTrayShowMainWindow->SetCaption(GetLangText(CommonText::HideMainWindow));
    muTrayClose->SetCaption(GetLangText(CommonText::Exit));
    TrayIcon1->SetHint(EditionTitle);
    TrayIcon1->SetVisible(true);
}
