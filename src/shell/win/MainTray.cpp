#include "shell/win/MainTray.h"

#include <algorithm>
#include <iterator>

#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ExtCtrls.h"
#include "shell/win/MainControlSlots.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinFormMenus.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

// The program has one tray: the hook serves its menu.
TMainTray* GKeysFor = nullptr;
HHOOK GKeyHook = nullptr;

LRESULT CALLBACK TrayMenuKeyHook(int Code, WPARAM Message, LPARAM Key)
{
    if (Code == HC_ACTION && GKeysFor && GKeysFor->MenuKey(Message, *reinterpret_cast<KBDLLHOOKSTRUCT*>(Key)))
        return 1;
    return CallNextHookEx(nullptr, Code, Message, Key);
}

// Held with other keys: left to whoever has the keyboard.
bool IsModifier(DWORD Key)
{
    static constexpr DWORD Modifiers[] = {VK_SHIFT,  VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL,
                                          VK_MENU,   VK_LMENU,  VK_RMENU,  VK_LWIN,    VK_RWIN};
    return std::find(std::begin(Modifiers), std::end(Modifiers), Key) != std::end(Modifiers);
}

} // namespace

TMainTray::TMainTray(TComponent& Owner, TMainTrayHost& Host) : FOwner(Owner), FHost(Host)
{
    pmTray = new TsfSkinPopupMenu(&Owner);
    muTrayShowMainWindow = new TMenuItem(pmTray);
    muTrayShowMainWindow->SetDefault(true);
    muTrayShowMainWindow->OnClick = [this](TObject* Sender) { FHost.TrayIcon1Click(Sender); };
    pmTray->Items()->Add(muTrayShowMainWindow);
    muTrayClose = new TMenuItem(pmTray);
    FHost.Controls().Put(MainControl::muTrayClose, muTrayClose);
    muTrayClose->OnClick = [this](TObject* Sender) {
        // A box or a modal dialog disables the main window, shown or in the
        // tray: Exit brings it forward with the keys, as a click on the main
        // window does, instead of ending the program under it.
        TCustomForm* Main = Application->MainForm();
        if (Main && Main->HandleAllocated() && !IsWindowEnabled(Main->Handle())) {
            Application->BringToFront();
            return;
        }
        FHost.muTrayCloseClick(Sender);
    };
    pmTray->Items()->Add(muTrayClose);

    // The show item says what a click will do.
    pmTray->OnPopup = [this](TObject*) {
        muTrayShowMainWindow->SetCaption(
            GetLangText(FHost.MainWindowVisible() ? CommonText::HideMainWindow : CommonText::ShowMainWindow));
        TakeKeys();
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

TMainTray::~TMainTray() { LeaveKeys(); }

bool TMainTray::MenuOpen() const
{
    for (Integer I = 0; I < FOwner.ComponentCount(); ++I)
        if (auto* Skin = dynamic_cast<TsfSkinForm*>(FOwner.Components(I)))
            return Skin->Menus().SkinMenu() && Skin->Menus().SkinMenu()->Visible();
    return false;
}

void TMainTray::TakeKeys()
{
    GKeysFor = this;
    if (!GKeyHook) GKeyHook = SetWindowsHookExW(WH_KEYBOARD_LL, TrayMenuKeyHook, GetModuleHandleW(nullptr), 0);
}

void TMainTray::LeaveKeys()
{
    if (GKeyHook) UnhookWindowsHookEx(GKeyHook);
    GKeyHook = nullptr;
    if (GKeysFor == this) GKeysFor = nullptr;
    FTakenKeys.clear();
}

bool TMainTray::MenuKey(WPARAM Message, const KBDLLHOOKSTRUCT& Key)
{
    const bool Down = Message == WM_KEYDOWN || Message == WM_SYSKEYDOWN;
    auto Taken = std::find(FTakenKeys.begin(), FTakenKeys.end(), Key.vkCode);
    if (!Down && Taken != FTakenKeys.end()) {
        // The release of a key the menu took is the menu's too.
        FTakenKeys.erase(Taken);
        return true;
    }
    if (!MenuOpen()) {
        if (FTakenKeys.empty()) LeaveKeys();
        return false;
    }
    if (!Down || IsModifier(Key.vkCode)) return false;
    // Posted to the program's own window: the open menu takes every key-down
    // the program's message loop meets.
    const LPARAM Data = 1 | LPARAM(Key.scanCode & 0xFF) << 16 | LPARAM(Key.flags & LLKHF_EXTENDED ? 1 : 0) << 24;
    PostMessageW(TrayIcon1->Handle(), WM_KEYDOWN, Key.vkCode, Data);
    if (Taken == FTakenKeys.end()) FTakenKeys.push_back(Key.vkCode);
    return true;
}
