#include "shell/win/CaptureCommands.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/GalleryCore.h"
#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/win/CaptureForms.h"
#include "dialogs/win/ShowColorForm.h"
#include "dialogs/win/GalleryPlatform.h"
#include "shell/win/HyImageSnap.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SaveFault.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Helpers_Win.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/ColorHandlers.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/OpenDocuments.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/frame/win/SkinMenus.h"

using namespace ScreenCapture;

namespace {

TCaptureSettings CaptureSettings() { return Settings::Capture(); }
Integer ScreenW() { return GetSystemMetrics(SM_CXSCREEN); }
Integer ScreenH() { return GetSystemMetrics(SM_CYSCREEN); }

bool GalleryCatalogExists()
{
    const String Folder = Gallery::GalleryFolder();
    return !Folder.empty() && FileExists(Folder + u"Catalog.dat");
}

// A 32-bit copy of a platform bitmap, opaque.
std::unique_ptr<TBitmap32> ToBitmap32(TBitmap* Bitmap)
{
    auto B = std::make_unique<TBitmap32>();
    Bitmap->SetPixelFormat(pf32bit);
    B->SetSize(Bitmap->Width(), Bitmap->Height());
    for (Integer Y = 0; Y < Bitmap->Height(); ++Y) {
        const auto* From = static_cast<const uint32_t*>(Bitmap->ScanLine(Y));
        for (Integer X = 0; X < Bitmap->Width(); ++X) B->Bits()[X + Y * B->Width()] = From[X] | 0xFF000000u;
    }
    return B;
}

// The desktop composer's frame bounds of a window (the visible frame without
// its shadow); false where there is no composer.
bool FrameBounds(HWND Wnd, RECT& R)
{
    using TGetAttr = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    HMODULE Dwm = LoadLibraryW(L"dwmapi.dll");
    if (!Dwm) return false;
    auto Get = reinterpret_cast<TGetAttr>(reinterpret_cast<void*>(GetProcAddress(Dwm, "DwmGetWindowAttribute")));
    const bool Ok = Get && Get(Wnd, 9 /* extended frame bounds */, &R, sizeof(R)) == S_OK;
    FreeLibrary(Dwm);
    return Ok;
}

BOOL CALLBACK CountShownWindow(HWND Wnd, LPARAM Shown)
{
    if (IsWindowVisible(Wnd)) ++*reinterpret_cast<Integer*>(Shown);
    return TRUE;
}

// Whether a window of the program shows (a menu opened from the tray too).
bool ProgramShowsAWindow()
{
    Integer Shown = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountShownWindow, reinterpret_cast<LPARAM>(&Shown));
    return Shown > 0;
}

// Ends the system's move or size loop of a window of this thread, leaving the
// window where the drag left it; false when none runs. The loop holds the mouse
// until the button's release: a capture started inside it takes that release,
// and the loop then follows the pointer with no button down. Wine's loop goes
// on when it loses the capture (ReleaseCapture, WM_CANCELMODE); a Return ends
// it on both platforms, as when a user presses it during a drag, and it reads
// the posted key before any input.
bool EndMoveSizeLoop()
{
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &Info) || !(Info.flags & GUI_INMOVESIZE) || !Info.hwndMoveSize)
        return false;
    return PostMessageW(Info.hwndMoveSize, WM_KEYDOWN, VK_RETURN, 0) != FALSE;
}

}  // namespace

TCaptureCommands::TCaptureCommands(TCaptureCommandsHost& Host)
    : FHost(Host), FImageSnap(std::make_unique<DArAdozuDeve>())
{
    // A dialog or a box shown from the tray asks again as a capture does.
    Application->SetKeysHandedBack([this](HWND Outside, bool Took) { KeysHandedBack(Outside, Took); });
}

TCaptureCommands::~TCaptureCommands()
{
    if (Application) Application->SetKeysHandedBack(nullptr);
    if (SkinClockInstalled()) SkinClock()->StopTimers(this);
    delete FDelayWindow;
}

void TCaptureCommands::CreateTrayItems(TsfSkinPopupMenu* Menu)
{
    Integer At = 0;
    auto Add = [&](TMenuItem* Parent, TMenuItem* I, Integer Tag, TNotifyEvent Click) {
        I->SetTag(Tag);
        I->OnClick = std::move(Click);
        if (Parent)
            Parent->Add(I);
        else
            Menu->Items()->Insert(At++, I);
        return I;
    };
    auto Item = [&](TMenuItem* Parent, MainControl Name, Integer Tag, TNotifyEvent Click) {
        return Add(Parent, FHost.Controls().Put(Name, new TMenuItem(Menu)), Tag, std::move(Click));
    };
    auto Separator = [&] {
        auto* I = new TMenuItem(Menu);
        I->SetCaption(u"-");
        Menu->Items()->Insert(At++, I);
    };
    muTrayColorPicker =
        Item(nullptr, MainControl::muTrayColorPicker, 0, [this](TObject* S) { muTrayColorPickerClick(S); });
    muTrayColorPicker->SetVisible(false);
    Separator();
    muTrayCaptureDefaultFormat =
        Item(nullptr, MainControl::muTrayCaptureDefaultFormat, 0, [this](TObject*) { FormatItemsOpen(); });
    static const char16_t* const Formats[4] = {u"JPG", u"PNG", u"GIF", u"BMP"};
    for (Integer I = 0; I < 4; ++I) {
        auto* Format = new TMenuItem(Menu);
        Format->SetName(u"muTrayCaptureFormat" + IntToStr(I));
        muTrayCaptureFormat[I] = Add(muTrayCaptureDefaultFormat, Format, I, [](TObject* S) {
            CaptureSettings().Format.Set(static_cast<TComponent*>(S)->Tag());
        });
        muTrayCaptureFormat[I]->SetCaption(Formats[I]);
        muTrayCaptureFormat[I]->SetRadioItem(true);
        muTrayCaptureFormat[I]->SetGroupIndex(1);
    }
    muTrayCaptureOutput = Item(nullptr, MainControl::muTrayCaptureOutput, 0, [this](TObject*) { OutputItemsOpen(); });
    const TNotifyEvent SetOutput = [](TObject* S) { CaptureSettings().Output.Set(static_cast<TComponent*>(S)->Tag()); };
    muTrayCaptureToEditor = Item(muTrayCaptureOutput, MainControl::muTrayCaptureToEditor, coEditor, SetOutput);
    muTrayCaptureInsertInto = Item(muTrayCaptureOutput, MainControl::muTrayCaptureInsertInto, coPaste, SetOutput);
    muTrayCaptureToClipboard = Item(muTrayCaptureOutput, MainControl::muTrayCaptureToClipboard, coClipboard, SetOutput);
    muTrayCaptureToGallery = Item(muTrayCaptureOutput, MainControl::muTrayCaptureToGallery, coGallery, SetOutput);
    muTrayCaptureToGalleryEdit =
        Item(muTrayCaptureOutput, MainControl::muTrayCaptureToGalleryEdit, coGalleryEdit, SetOutput);
    for (TMenuItem* I : {muTrayCaptureToEditor, muTrayCaptureInsertInto, muTrayCaptureToClipboard, muTrayCaptureToGallery,
                         muTrayCaptureToGalleryEdit}) {
        I->SetRadioItem(true);
        I->SetGroupIndex(2);
    }
    muTrayCaptureCursor = Item(nullptr, MainControl::muTrayCaptureCursor, 0, [this](TObject*) {
        CaptureSettings().IncludeCursor.Set(muTrayCaptureCursor->Checked());
    });
    muTrayCaptureCursor->SetAutoCheck(true);
    Separator();
    const TNotifyEvent Capture = [this](TObject* S) { muTrayCaptureRegionClick(S); };
    muTrayCaptureWindow = Item(nullptr, MainControl::muTrayCaptureWindow, smWindow, Capture);
    muTrayCaptureWindow->SetVisible(false);
    muTrayCaptureScrollWindow = Item(nullptr, MainControl::muTrayCaptureScrollWindow, 0, nullptr);
    muTrayCaptureScrollWindow->SetVisible(false);
    muTrayCaptureFullScreen = Item(nullptr, MainControl::muTrayCaptureFullScreen, smFullScreen, Capture);
    muTrayCaptureMenu = Item(nullptr, MainControl::muTrayCaptureMenu, smMenu, Capture);
    muTrayCaptureActiveWindow = Item(nullptr, MainControl::muTrayCaptureActiveWindow, smActiveWindow, Capture);
    muTrayCaptureFixedRegion = Item(nullptr, MainControl::muTrayCaptureFixedRegion, smFixRect,
                                    [this](TObject* S) { muTrayCaptureFixedRegionClick(S); });
    muTrayCapturePolygonRegion = Item(nullptr, MainControl::muTrayCapturePolygonRegion, smPolygon, Capture);
    muTrayCaptureRegion = Item(nullptr, MainControl::muTrayCaptureRegion, smRect, Capture);
    Separator();
    const TNotifyEvent Before = Menu->OnPopup;
    Menu->OnPopup = [this, Before](TObject* S) {
        if (Before) Before(S);
        pmTrayPopup();
    };
}

void TCaptureCommands::InstallKeyFilter()
{
    const TMessageEvent Before = Application->OnMessage;
    Application->OnMessage = [this, Before](MSG& Msg, bool& Handled) {
        FImageSnap->KeyListen(Msg, Handled);
        if (!Handled && Before) Before(Msg, Handled);
    };
}

// ---------------------------------------------------------------------------
// Requests

bool TCaptureCommands::Refused()
{
    if (BroughtModalForward()) return true;
    switch (CaptureRefusal(FBusy, ActiveFormWindow != nullptr, GalleryAddingImages())) {
    case crBusy: return true;  // the running capture goes on
    case crDialogOpen: ShowInfoMsg(GetLangText(CaptureText::CloseDialogFirst), EditionTitle); return true;
    default: return false;
    }
}

bool TCaptureCommands::BroughtModalForward()
{
    // A box or a modal dialog disables the main window, shown or in the tray:
    // it comes forward with the keys. Over a box nothing more opens; a dialog
    // of the program's own goes on to say why nothing starts, in a box.
    TCustomForm* Main = Application->MainForm();
    if (!Main || !Main->HandleAllocated() || IsWindowEnabled(Main->Handle())) return false;
    Application->BringToFront();
    return !dynamic_cast<TCustomForm*>(FindControl(Application->FrontWindow()));
}

void TCaptureCommands::EndColorPick()
{
    // A capture never takes the windows of a pick from the screen (its frozen
    // screen and the follower): the pick ends first, as Escape ends it.
    if (TScreenColorPick* Pick = FHost.ColorHandlers().ScreenPick(); Pick && Pick->Running()) Pick->Cancel();
}

void TCaptureCommands::ReleaseModifiers()
{
    // Their key-up went to another window.
    FHost.CanvasInput().Core().SetModifierKeyState(17, false);
    FHost.CanvasInput().Core().SetModifierKeyState(16, false);
}

void TCaptureCommands::WMHotKey(TMessage& Message)
{
    if (!HotkeyTable) return;
    Integer Row = -1;
    for (Integer I = 0; I < HotkeyTable->ItemCount(); ++I)
        if (HotkeyTable->GetItem(I)->GetItem(HotkeyCell::Atom)->Value() == static_cast<Integer>(Message.WParam)) {
            Row = I;
            break;
        }
    if (Row < 0) return;
    // Pressed while a window is being moved or sized: the loop ends first and
    // the hotkey comes again after it (once: should the loop go on, it is
    // served inside it as before).
    const bool Again = FHotkeyAfterMoveLoop;
    FHotkeyAfterMoveLoop = false;
    if (TCustomForm* Main = Application->MainForm();
        !Again && Main && Main->HandleAllocated() && EndMoveSizeLoop()) {
        FHotkeyAfterMoveLoop = PostMessageW(Main->Handle(), WM_HOTKEY, Message.WParam, Message.LParam) != FALSE;
        return;
    }
    EndColorPick();
    if (BroughtModalForward()) {
        ReleaseModifiers();
        return;
    }
    if (ActiveFormWindow || GalleryAddingImages()) {
        ReleaseModifiers();
        if (!FBusy) ShowInfoMsg(GetLangText(CaptureText::CloseDialogFirst), EditionTitle);
        return;
    }
    const Integer Mode = HotkeyRowMode(Row);
    if (Mode < 0 || FBusy) return;
    FCaptureByHotkey = true;
    CaptureDispatch(static_cast<TSnapMode>(Mode), 0, 0);
}

void TCaptureCommands::pmTrayPopup()
{
    muTrayCaptureCursor->SetChecked(CaptureSettings().IncludeCursor.Get());
    SetHotkeyMenuItem(muTrayCaptureRegion, GetLangText(CaptureText::CaptureRegion), 5);
    SetHotkeyMenuItem(muTrayCaptureActiveWindow, GetLangText(CaptureText::CaptureActiveWindow), 7);
    SetHotkeyMenuItem(muTrayCaptureMenu, GetLangText(CaptureText::CaptureMenu), 6);
    SetHotkeyMenuItem(muTrayCaptureFullScreen, GetLangText(CaptureText::CaptureFullScreen), 8);
    // The submenus are drawn with the menu: their marks are set now too.
    FormatItemsOpen();
    OutputItemsOpen();
}

void TCaptureCommands::FormatItemsOpen()
{
    const Integer Format = CaptureSettings().Format.Get();
    for (Integer I = 0; I < 4; ++I) muTrayCaptureFormat[I]->SetChecked(I == Format);
}

void TCaptureCommands::OutputItemsOpen()
{
    const Integer Output = CaptureSettings().Output.Get();
    for (TMenuItem* I : {muTrayCaptureToEditor, muTrayCaptureInsertInto, muTrayCaptureToClipboard, muTrayCaptureToGallery,
                         muTrayCaptureToGalleryEdit})
        I->SetChecked(I->Tag() == Output);
    const bool Gallery = GalleryCatalogExists();
    muTrayCaptureToGallery->SetEnabled(Gallery);
    muTrayCaptureToGalleryEdit->SetEnabled(Gallery);
}

void TCaptureCommands::muTrayCaptureRegionClick(TObject* Sender)
{
    const Integer Tag = static_cast<TComponent*>(Sender)->Tag();
    if (Tag == smActiveWindow) {
        if (BroughtModalForward()) return;
        // The tray menu is the active window then: only the hotkey can say which.
        ShowInfoMsg(GetLangText(CaptureText::ActiveWindowByHotkey), EditionTitle);
        return;
    }
    if (Refused()) return;
    CaptureDispatch(static_cast<TSnapMode>(Tag), 0, 0);
}

void TCaptureCommands::muTrayCaptureFixedRegionClick(TObject*)
{
    if (Refused()) return;
    const TCaptureSettings S = CaptureSettings();
    if (!S.NoAutoPopup.Get() || IsCtrlDown()) {
        auto Dialog = std::make_unique<TfrmSnapInputSize>(Application, FHost.SkinData());
        const bool Ok = Dialog->ShowModal() == mrOk;
        if (Ok) S.NoAutoPopup.Set(Dialog->chkNotAutoPopup->Checked());
        Dialog.reset();
        FHost.AfterModalDialog();
        if (!Ok) return;
    }
    CaptureDispatch(smFixRect, S.FixedWidth.Get(), S.FixedHeight.Get());
}

void TCaptureCommands::muTrayColorPickerClick(TObject* Sender) { FHost.ColorHandlers().StartPickColor(Sender); }

// ---------------------------------------------------------------------------
// The capture road

void TCaptureCommands::Wait(Cardinal Ms)
{
    if (OnWait) {
        OnWait(Ms);
        return;
    }
    Application->ProcessMessages();
    Sleep(Ms);
}

void TCaptureCommands::ShowDelayCountdown(const String& Text)
{
    if (!FDelayWindow) FDelayWindow = new TfrmDelayTime(nullptr);
    FDelayWindow->FCount = 6;
    FDelayWindow->lblMsg->SetCaption(Text);
    FDelayWindow->Show();
    while (FDelayWindow->Visible()) {
        Application->ProcessMessages();
        Wait(50);
    }
}

void TCaptureCommands::CaptureDispatch(TSnapMode Mode, Integer ImageWidth, Integer ImageHeight)
{
    if (FBusy) return;
    EndColorPick();
    FBusy = true;
    // Where the keys are now, when nothing of the program is in front (the
    // editor in the tray): they go back there after the capture.
    const HWND KeysBefore = Application->KeysOutside();
    struct TDone {
        TCaptureCommands& C;
        HWND KeysBefore;
        ~TDone()
        {
            C.FBusy = false;
            if (C.FCaptureByHotkey) {
                C.ReleaseModifiers();
                C.FCaptureByHotkey = false;
            }
            C.HandKeysBack(KeysBefore);
        }
    } Done{*this, KeysBefore};

    // The gallery window goes (it saves its tables as it goes): the capture
    // may add to the gallery behind it.
    FHost.CloseGallery();
    const bool WasVisible = FHost.MainWindowVisible();
    FHost.ShowMainWindow(false);
    Application->ProcessMessages();
    Wait(330);
    const TCaptureSettings S = CaptureSettings();
    const bool IncludeCursor = S.IncludeCursor.Get();
    if (const Integer Text = CountdownTextNumber(Mode, IncludeCursor))
        ShowDelayCountdown(GetLangText(static_cast<CaptureText>(Text)));

    bool Nothing = false, MenuExists = true;
    switch (Mode) {
    case smActiveWindow: Nothing = !GrabActiveWindow(IncludeCursor); break;
    case smMenu:
        if (FImageSnap->SnapMenu(IncludeCursor, MenuExists)) DeliverCapture(FImageSnap->FBitmap.get());
        break;
    case smFullScreen: {
        TBitmap Shot;
        if (CaptureScreenRect(Shot, TRect{0, 0, ScreenW(), ScreenH()}, IncludeCursor, GetDesktopWindow()))
            DeliverCapture(&Shot);
        break;
    }
    default:
        for (Integer I = 0; I < ssCount; ++I) FImageSnap->SetStringArray(I, GetLangText(CaptureText::FirstSnapText, I));
        if (FImageSnap->SnapArea(Mode, IncludeCursor, ImageWidth, ImageHeight)) DeliverCapture(FImageSnap->FBitmap.get());
        break;
    }
    if (WasVisible) FHost.ShowMainWindow(true);
    if ((Mode == smActiveWindow && Nothing) || (Mode == smMenu && !MenuExists)) {
        if (!FHost.MainWindowVisible()) FHost.ShowMainWindow(true);
        ShowInfoMsg(GetLangText(Mode == smMenu ? CaptureText::NoOpenMenu : CaptureText::NoActiveWindow), EditionTitle);
    }
}

void TCaptureCommands::HandKeysBack(HWND Outside)
{
    SkinClock()->StopTimer(this, KeysBackTimer);
    // Nothing is asked while the main window shows or Outside has gone.
    Application->HandKeysBackTo(Outside);
}

void TCaptureCommands::KeysHandedBack(HWND Outside, bool Took)
{
    SkinClock()->StopTimer(this, KeysBackTimer);
    if (Took) return;
    // That window's thread did not show it took the keys within the wait (a
    // loaded machine): asked again five more times within four seconds.
    FKeysBackTo = Outside;
    FKeysBackLeft = 5;
    SkinClock()->StartTimer(this, KeysBackTimer, 60, [this] { KeysBackAgain(); });
}

void TCaptureCommands::KeysBackAgain()
{
    SkinClock()->StopTimer(this, KeysBackTimer);
    // Only while nothing of the program shows (a menu from the tray would
    // close) and no other window has taken the activation since: that window
    // holds it, or none does, or a hidden window of the program, or the
    // desktop: the keys once lay on the root window with that window no
    // longer active, and no ask came.
    const HWND Fore = GetForegroundWindow();
    DWORD Process = 0;
    if (Fore) GetWindowThreadProcessId(Fore, &Process);
    const bool Free = !Fore || Fore == FKeysBackTo || Fore == GetDesktopWindow() ||
                      Fore == FindWindowW(L"Progman", nullptr) ||
                      (Process == GetCurrentProcessId() && !IsWindowVisible(Fore));
    if (FBusy || ProgramShowsAWindow() || !Free) return;
    if (Application->KeyboardBackTo(FKeysBackTo)) return;
    // The waits grow, 250 ms to 2 s, indexed by the asks left.
    static constexpr Cardinal Waits[] = {2000, 1000, 500, 250};
    if (--FKeysBackLeft > 0)
        SkinClock()->StartTimer(this, KeysBackTimer, Waits[(FKeysBackLeft - 1) % 4], [this] { KeysBackAgain(); });
}

bool TCaptureCommands::GrabActiveWindow(bool IncludeCursor)
{
    const HWND Desktop = FindWindowW(L"Progman", nullptr);
    const HWND Fore = GetForegroundWindow();
    if (!Fore || Fore == Desktop) return false;
    RECT WR = {};
    FLastGrabComposed = FrameBounds(Fore, WR);
    if (!FLastGrabComposed) GetWindowRect(Fore, &WR);
    TRect R = ClampToScreen(TRect{WR.left, WR.top, WR.right, WR.bottom}, ScreenW(), ScreenH());
    if (const HWND Taskbar = FindWindowW(L"Shell_TrayWnd", nullptr)) {
        RECT T;
        if (GetWindowRect(Taskbar, &T)) R = CutOffTaskbar(R, TRect{T.left, T.top, T.right, T.bottom}, ScreenW());
    }
    if (R.Width() <= 0 || R.Height() <= 0) return false;

    // A white backing right below the window shows through its rounded
    // corners and frame shadow.
    TForm Backing(nullptr);
    Backing.SetBorderStyle(bsNone);
    Backing.SetColor(clWhite);
    Backing.SetBounds(R.Left, R.Top, R.Width(), R.Height());
    ShowWindow(Backing.Handle(), SW_SHOWNOACTIVATE);
    SetWindowPos(Backing.Handle(), Fore, R.Left, R.Top, R.Width(), R.Height(), SWP_NOACTIVATE);
    // The window stays above its backing on every display server.
    SetWindowPos(Fore, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(Fore, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Application->ProcessMessages();
    TBitmap First;
    CaptureScreenRect(First, R, IncludeCursor, nullptr);
    First.SetPixelFormat(pf32bit);
    if (FLastGrabComposed) {
        // Where the backing shows black the second time, it is no part of
        // the window: white and clear.
        Backing.SetColor(clBlack);
        RedrawWindow(Backing.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        Application->ProcessMessages();
        TBitmap Second;
        CaptureScreenRect(Second, R, IncludeCursor, nullptr);
        Second.SetPixelFormat(pf32bit);
        WhitenOutsideMask(&First, &Second);
    }
    ShowWindow(Backing.Handle(), SW_HIDE);
    DeliverCapture(&First);
    return true;
}

void TCaptureCommands::DeliverCapture(TBitmap* Given)
{
    if (!Given || Given->Empty()) return;
    // A copy of the screen is opaque, but a 32-bit grab carries an alpha of
    // 0 that every reader of 32-bit pictures takes as clear: a new document
    // or a picture pasted from the clipboard would be blank. Without the
    // alpha byte every pixel reads as opaque.
    TBitmap Opaque;
    Opaque.Assign(Given);
    Opaque.SetPixelFormat(pf24bit);
    TBitmap* Bitmap = &Opaque;
    const TCaptureSettings S = CaptureSettings();
    auto ToEditor = [&] {
        FHost.Documents().SaveToStream();
        auto Copy = std::make_unique<TBitmap>();
        Copy->Assign(Bitmap);
        FHost.Documents().LoadDocument(String(), false, true, nullptr, Copy.release(), true);
        FHost.ShowMainWindow(true);
    };
    switch (CaptureOutputOf(S.Output.Get())) {
    case coEditor: ToEditor(); break;
    case coClipboard:
    case coPaste: {
        Clipboard()->Clear();
        Clipboard()->Assign(Bitmap);
        if (CaptureOutputOf(S.Output.Get()) == coClipboard) break;
        TImageDraw* Doc = FHost.Documents().Live();
        if (!Doc) break;
        FHost.EndEffectDrawing();
        FHost.Commands().DropSelectionShape(false);
        const std::unique_ptr<TBitmap32> Picture = ToBitmap32(Bitmap);
        // A document at its limit of objects or picture pixels takes no more:
        // the capture stays on the clipboard.
        if (!FHost.Commands().PasteRefused([&] {
                Doc->Clipboard().Paste(FHost.Documents().GetViewCenterX(), FHost.Documents().GetViewCenterY(),
                                       Picture.get(), false, true);
            })) {
            Doc->Draw();
            Doc->SaveUndo();
        }
        FHost.ShowMainWindow(true);
        break;
    }
    case coGallery:
    case coGalleryEdit: {
        if (!GalleryCatalogExists()) break;
        Gallery::TGalleryStore Store(Gallery::GalleryFolder(), Gallery::WinGalleryPlatform());
        const TImageFormat Type = Gallery::CaptureStoredType(S.Format.Get());
        Integer Id = -1;
        try {
            Store.Open();
            const std::unique_ptr<TBitmap32> Picture = ToBitmap32(Bitmap);
            Id = Store.AddCapturedImage(Picture.get(), Type, FormatDateTime(u"yyyy-mm-dd hh:nn:ss", Now()));
            Store.Save();
        } catch (const std::exception& E) {
            // Said with the folder and why; the capture comes to the editor
            // instead, where it can be saved elsewhere.
            ShowInfoMsg(Gallery::SaveFailureMessage(Store.Folder(), SaveFailureCause(E)), EditionTitle);
            ToEditor();
            break;
        }
        if (CaptureOutputOf(S.Output.Get()) == coGalleryEdit && Id >= 0) {
            FHost.OpenImageFile(Store.FilesFolder() + Gallery::StoredFileName(Id, Type));
            FHost.ShowMainWindow(true);
        }
        break;
    }
    }
}
