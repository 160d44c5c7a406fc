// CaptureCommands: the main window's screen capture. The four global capture
// hotkeys, the capture items of the tray menu, the one capture road (hide the
// editor, wait, count down when the user has to place the pointer or open a
// menu, grab, show the editor again) and the delivery of the picture to the
// output the settings name: a new document, the clipboard, the gallery, the
// gallery and the editor, or one object pasted into the live document. One
// capture runs at a time; none starts while a dialog is open or while the
// gallery adds images. Also the tray's colour picker. The group asks the
// window through TCaptureCommandsHost.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/ScreenCaptureCore.h"
#include "framework/controls/win/Messages.h"
#include "shell/win/MainGroupHost.h"

class DArAdozuDeve;
class TBitmap;
class TColorHandlers;
class TEditorCommands;
class TfrmDelayTime;
class TMenuItem;
class TsfSkinPopupMenu;

// What the captures ask of the main window.
class TCaptureCommandsHost : public TMainGroupHost {
public:
    // The tray's colour picker is the colour buttons' own.
    virtual TColorHandlers& ColorHandlers() = 0;
    // A capture pasted into the live document drops its selection first.
    virtual TEditorCommands& Commands() = 0;
    // The editor hides for a capture and shows again with its picture.
    virtual bool MainWindowVisible() const = 0;
    virtual void ShowMainWindow(bool Visible) = 0;
    virtual bool OpenImageFile(const String& FileName) = 0;
    virtual void CloseGallery() = 0;
    virtual void EndEffectDrawing() = 0;

protected:
    ~TCaptureCommandsHost() = default;
};

class TCaptureCommands {
public:
    explicit TCaptureCommands(TCaptureCommandsHost& Host);
    ~TCaptureCommands();
    TCaptureCommands(const TCaptureCommands&) = delete;
    TCaptureCommands& operator=(const TCaptureCommands&) = delete;

    // Puts the capture items above the tray menu's show and exit items.
    void CreateTrayItems(TsfSkinPopupMenu* Menu);
    // Puts the capture front end's key filter in front of the editor's keys.
    void InstallKeyFilter();

    void WMHotKey(TMessage& Message);
    void pmTrayPopup();
    void muTrayCaptureRegionClick(TObject* Sender);
    void muTrayCaptureFixedRegionClick(TObject* Sender);
    void muTrayColorPickerClick(TObject* Sender);
    void CaptureDispatch(ScreenCapture::TSnapMode Mode, Integer ImageWidth, Integer ImageHeight);
    // Hands one picture to the output; the caller keeps it.
    void DeliverCapture(TBitmap* Bitmap);
    void ShowDelayCountdown(const String& Text);

    bool Busy() const { return FBusy; }
    bool CaptureByHotkey() const { return FCaptureByHotkey; }
    DArAdozuDeve& ImageSnap() { return *FImageSnap; }
    TfrmDelayTime* DelayWindow() const { return FDelayWindow; }
    // How the last active-window grab found its rectangle: true from the
    // desktop composer's frame bounds, false from the window's own rectangle.
    bool LastGrabComposed() const { return FLastGrabComposed; }

    // Waits Ms milliseconds letting messages run; tests advance their clock.
    std::function<void(Cardinal Ms)> OnWait;

    TMenuItem* muTrayColorPicker = nullptr;
    TMenuItem* muTrayCaptureDefaultFormat = nullptr;
    TMenuItem* muTrayCaptureFormat[4] = {};
    TMenuItem* muTrayCaptureOutput = nullptr;
    TMenuItem* muTrayCaptureToEditor = nullptr;
    TMenuItem* muTrayCaptureInsertInto = nullptr;
    TMenuItem* muTrayCaptureToClipboard = nullptr;
    TMenuItem* muTrayCaptureToGallery = nullptr;
    TMenuItem* muTrayCaptureToGalleryEdit = nullptr;
    TMenuItem* muTrayCaptureCursor = nullptr;
    TMenuItem* muTrayCaptureWindow = nullptr;
    TMenuItem* muTrayCaptureScrollWindow = nullptr;
    TMenuItem* muTrayCaptureFullScreen = nullptr;
    TMenuItem* muTrayCaptureMenu = nullptr;
    TMenuItem* muTrayCaptureActiveWindow = nullptr;
    TMenuItem* muTrayCaptureFixedRegion = nullptr;
    TMenuItem* muTrayCapturePolygonRegion = nullptr;
    TMenuItem* muTrayCaptureRegion = nullptr;

private:
    // Refuses (telling the user why) when a capture cannot start now.
    bool Refused();
    bool BroughtModalForward();
    void EndColorPick();
    // After a capture with nothing of the program in front, the keys go back
    // to Outside, the window that had them before it.
    void HandKeysBack(HWND Outside);
    // The keys were handed back to Outside after a capture, a modal window or
    // a box (Took: its thread showed it took them); asked for again by timer
    // when it did not.
    void KeysHandedBack(HWND Outside, bool Took);
    void KeysBackAgain();
    void ReleaseModifiers();
    void Wait(Cardinal Ms);
    bool GrabActiveWindow(bool IncludeCursor);
    void OutputItemsOpen();
    void FormatItemsOpen();

    TCaptureCommandsHost& FHost;
    std::unique_ptr<DArAdozuDeve> FImageSnap;
    TfrmDelayTime* FDelayWindow = nullptr;
    bool FCaptureByHotkey = false;
    // A hotkey pressed during a move or size loop was sent again to come after it.
    bool FHotkeyAfterMoveLoop = false;
    bool FBusy = false;
    bool FLastGrabComposed = false;
    static constexpr Cardinal KeysBackTimer = 1;
    HWND FKeysBackTo = nullptr;
    Integer FKeysBackLeft = 0;
};
