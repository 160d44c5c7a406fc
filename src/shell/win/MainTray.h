// MainTray: the main window's tray icon and its menu (show the window, exit).
// Closing the main window only hides it; the program lives on here.
#pragma once

#include <windows.h>

#include <vector>

class TComponent;
class TObject;
class TTrayIcon;
class TMenuItem;
class TsfSkinPopupMenu;

class TMainControlSlots;

// What the tray asks of the main window.
class TMainTrayHost {
public:
    // Where the controls it makes are kept, named.
    virtual TMainControlSlots& Controls() = 0;
    // The icon's click and the show item: show or hide the window.
    virtual void TrayIcon1Click(TObject* Sender) = 0;
    // The exit item: ask to save, then end the program.
    virtual void muTrayCloseClick(TObject* Sender) = 0;
    virtual bool MainWindowVisible() const = 0;

protected:
    ~TMainTrayHost() = default;
};

class TMainTray {
public:
    // Owner owns the icon and its menu.
    TMainTray(TComponent& Owner, TMainTrayHost& Host);
    TMainTray(const TMainTray&) = delete;
    TMainTray& operator=(const TMainTray&) = delete;
    ~TMainTray();

    // Puts the icon in the notification area (once the window exists).
    void Show();
    TTrayIcon* TrayIcon1 = nullptr;
    TsfSkinPopupMenu* pmTray = nullptr;
    TMenuItem* muTrayShowMainWindow = nullptr;
    TMenuItem* muTrayClose = nullptr;

    // While the menu is open, a key pressed anywhere: true when the menu took it.
    bool MenuKey(WPARAM Message, const KBDLLHOOKSTRUCT& Key);

private:
    // The keys go to the menu while it is open: the platform gives them to the
    // window that had the keyboard, which may be the shell's tray box in
    // another program even though the menu's window is in front.
    void TakeKeys();
    void LeaveKeys();
    bool MenuOpen() const;

    TComponent& FOwner;
    TMainTrayHost& FHost;
    std::vector<DWORD> FTakenKeys;
};
