// Drives windows that run their own modal loop on the test's thread (native
// menus, common dialogs, message boxes): a second thread waits for the
// window, then types or clicks into it like a user.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/runtime/win/WinPlatform.h"

#include "DisplayBound.h"

namespace guitest {

inline void Key(WORD VK, bool Down)
{
    INPUT In = {};
    In.type = INPUT_KEYBOARD;
    In.ki.wVk = VK;
    In.ki.dwFlags = Down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &In, sizeof(INPUT));
}

// Presses the keys together (held in order, released in reverse).
inline void Chord(const std::vector<WORD>& Keys)
{
    for (WORD K : Keys) Key(K, true);
    for (auto it = Keys.rbegin(); it != Keys.rend(); ++it) Key(*it, false);
}

// Waits on a thread that handles no messages until Ready() holds or about Ms
// milliseconds have passed; says whether it held.
template <class F>
bool WaitUntil(F&& Ready, DWORD Ms)
{
    const DWORD Start = GetTickCount();
    while (!Ready()) {
        if (GetTickCount() - Start >= Ms) return false;
        Sleep(10);
    }
    return true;
}

// A press or release of the left button at a screen point, the point carried
// by the input itself. Under Wine an X crossing event (the pointer into or out
// of a window, a window mapped or unmapped under it) puts the pointer back
// where it was then, once the thread that owns the window handles it; a
// dialog's thread busy with its own work handles them late, in a batch, after
// the driving thread moved the pointer on and saw it there. A press or release
// that took the pointer's place then landed on that old point: a radio took
// the press and a release outside it, and stayed unchecked.
inline INPUT LeftButtonAt(int X, int Y, DWORD Flag)
{
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    INPUT In = {};
    In.type = INPUT_MOUSE;
    // Normalised to 0..65535, rounded up so that the platform's scaling lands on the point.
    In.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(X) * 65536 + W - 1) / W);
    In.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(Y) * 65536 + H - 1) / H);
    In.mi.dwFlags = Flag | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return In;
}

// A user's click at a screen point, from the thread that drives a system
// dialog (whose modal loop runs on the test's thread): the pointer moves
// there, presses and lets go, the press and the release at the point whatever
// a late crossing event did to the pointer meanwhile. Says whether the pointer
// got there.
inline bool ClickAt(int X, int Y)
{
    SetCursorPos(X, Y);
    const bool There = WaitUntil(
        [&] {
            POINT P;
            GetCursorPos(&P);
            return P.x == X && P.y == Y;
        },
        DisplayBound);
    INPUT In[2] = {LeftButtonAt(X, Y, MOUSEEVENTF_LEFTDOWN), LeftButtonAt(X, Y, MOUSEEVENTF_LEFTUP)};
    SendInput(2, In, sizeof(INPUT));
    return There;
}

// Where the first press and release of the left button went that the thread
// of a window (a dialog's, in its modal loop on the test's thread) took from
// its queue while this lives. One at a time, made on the driving thread; kept
// in static storage, which a hook call still running as this goes may write.
class TDialogButtonsTaken {
public:
    explicit TDialogButtonsTaken(HWND Dialog)
    {
        PressedAt = ReleasedAt = nullptr;
        FHook = SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, GetWindowThreadProcessId(Dialog, nullptr));
    }
    ~TDialogButtonsTaken()
    {
        if (FHook) UnhookWindowsHookEx(FHook);
    }
    TDialogButtonsTaken(const TDialogButtonsTaken&) = delete;
    TDialogButtonsTaken& operator=(const TDialogButtonsTaken&) = delete;
    bool Released() const { return ReleasedAt.load() != nullptr; }
    // The press went to Wnd or one of its controls.
    bool PressedOn(HWND Wnd) const
    {
        const HWND At = PressedAt;
        return At && (At == Wnd || IsChild(Wnd, At));
    }
    HWND Pressed() const { return PressedAt; }
    // A window by its class and control id, for a message.
    static std::string Describe(HWND Wnd)
    {
        if (!Wnd) return "no window";
        char Class[64] = "";
        GetClassNameA(Wnd, Class, 64);
        return std::string(Class) + " " + std::to_string(GetDlgCtrlID(Wnd));
    }

private:
    static LRESULT CALLBACK Taken(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* M = reinterpret_cast<const MSG*>(LParam);
        if (Code == HC_ACTION && (WParam & PM_REMOVE)) {
            const bool Press = M->message == WM_LBUTTONDOWN || M->message == WM_NCLBUTTONDOWN ||
                               M->message == WM_LBUTTONDBLCLK || M->message == WM_NCLBUTTONDBLCLK;
            if (Press && !PressedAt) PressedAt = M->hwnd;
            // A release of an earlier click still queued is not this one's.
            if ((M->message == WM_LBUTTONUP || M->message == WM_NCLBUTTONUP) && PressedAt && !ReleasedAt)
                ReleasedAt = M->hwnd;
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    static inline std::atomic<HWND> PressedAt{nullptr};
    static inline std::atomic<HWND> ReleasedAt{nullptr};
    HHOOK FHook = nullptr;
};

enum class TClickTaken { Took, Elsewhere, Lost };

// A click at the screen point P on Wnd, a window of a system dialog, and
// the wait until Done shows it took effect or the dialog's thread took its
// release: Took when it did or the press went to Wnd (or one of its
// controls); Elsewhere when the press went to another window (said on
// stderr: the caller clicks again, as a user whose click did nothing); Lost
// when the dialog's thread took no release within the display's bound (a
// press on a window of another thread, or on a disabled one).
template <class F>
TClickTaken ClickTaken(HWND Wnd, POINT P, F&& Done)
{
    TDialogButtonsTaken Taken(Wnd);
    ClickAt(P.x, P.y);
    if (!WaitUntil([&] { return Done() || Taken.Released(); }, DisplayBound)) {
        std::fprintf(stderr, "a click on a dialog: the dialog's thread never took its release; the pointer finds %s\n",
                     TDialogButtonsTaken::Describe(WindowFromPoint(P)).c_str());
        return TClickTaken::Lost;
    }
    if (Done() || Taken.PressedOn(Wnd)) return TClickTaken::Took;
    std::fprintf(stderr, "a click on a dialog sent again: the press went to %s\n",
                 TDialogButtonsTaken::Describe(Taken.Pressed()).c_str());
    return TClickTaken::Elsewhere;
}

// ... at the centre of a window's place on the screen.
inline POINT WindowCentre(HWND Wnd)
{
    RECT R;
    GetWindowRect(Wnd, &R);
    return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

// Clicks a window of a system dialog (a button) as a user does until Done
// shows the click took effect: sent again only when its press went to
// another window (three tries in all); once the window took the press and
// the release, what the click set off is waited for up to the display's bound.
template <class F>
bool ClickWindowUntil(HWND Wnd, F&& Done)
{
    for (int Try = 0; Try < 3; ++Try) {
        if (Try > 0 && !(IsWindow(Wnd) && IsWindowVisible(Wnd))) break;
        const TClickTaken Went = ClickTaken(Wnd, WindowCentre(Wnd), Done);
        if (Went == TClickTaken::Took) return WaitUntil(Done, DisplayBound);
        if (Went == TClickTaken::Lost) break;
    }
    return Done();
}

// The dialog is closed (or hidden on its way out).
inline bool DialogClosed(HWND Dialog)
{
    return !IsWindow(Dialog) || !IsWindowVisible(Dialog);
}

// Picks the item of a system dialog's drop-down list with the text Text as a
// user does, from the driving thread: a click drops the list down, the list
// is scrolled to the item (as the wheel would), and a click takes it. Says
// whether the list then shows it picked. A click is sent again only when its
// press went to another window (three tries in all; the list dropped down
// again when it closed without the item).
inline bool PickInComboBox(HWND Combo, const wchar_t* Text)
{
    COMBOBOXINFO Info = {};
    Info.cbSize = sizeof(Info);
    const LRESULT Want = Combo ? SendMessageW(Combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(Text)) : CB_ERR;
    if (Want == CB_ERR || !GetComboBoxInfo(Combo, &Info)) return false;
    const auto Dropped = [&] { return IsWindowVisible(Info.hwndList) != FALSE; };
    const auto Picked = [&] { return SendMessageW(Combo, CB_GETCURSEL, 0, 0) == Want && !Dropped(); };
    for (int Try = 0; Try < 3; ++Try) {
        if (!Dropped()) {
            if (Picked()) return true;
            const TClickTaken Went = ClickTaken(Combo, WindowCentre(Combo), Dropped);
            if (Went == TClickTaken::Lost) break;
            if (Went == TClickTaken::Elsewhere) continue;
            if (!WaitUntil(Dropped, DisplayBound)) break;
        }
        SendMessageW(Info.hwndList, LB_SETTOPINDEX, Want, 0);
        RECT Item;
        SendMessageW(Info.hwndList, LB_GETITEMRECT, Want, LPARAM(&Item));
        MapWindowPoints(Info.hwndList, nullptr, reinterpret_cast<POINT*>(&Item), 2);
        // A release on the list closes it, with the item under the pointer picked.
        const TClickTaken Went =
            ClickTaken(Info.hwndList, POINT{(Item.left + Item.right) / 2, (Item.top + Item.bottom) / 2}, Picked);
        if (Went == TClickTaken::Lost) break;
        if (Went == TClickTaken::Took) return WaitUntil([&] { return !Dropped(); }, DisplayBound) && Picked();
    }
    return Picked();
}

// The visible top-level window of this process with the class, or null.
inline HWND FindProcessWindow(const wchar_t* Class)
{
    struct TSearch {
        const wchar_t* Class;
        HWND Found;
    } Search{Class, nullptr};
    EnumWindows(
        [](HWND Wnd, LPARAM Data) CALLBACK -> BOOL {
            auto* S = reinterpret_cast<TSearch*>(Data);
            DWORD Pid = 0;
            GetWindowThreadProcessId(Wnd, &Pid);
            wchar_t Name[64] = {};
            GetClassNameW(Wnd, Name, 64);
            if (Pid == GetCurrentProcessId() && IsWindowVisible(Wnd) && wcscmp(Name, S->Class) == 0) {
                S->Found = Wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

// Waits (on its own thread) for a visible window of the class and runs Act
// with it once it can take input; joins when it goes out of scope. Found()
// tells whether it came.
// A window still open DisplayBound after Act (a key lost) is cancelled so
// that the test fails instead of hanging.
class TModalDriver {
public:
    TModalDriver(const wchar_t* Class, std::function<void(HWND)> Act)
        : FThread([this, Class, Act] {
              HWND Wnd = nullptr;
              if (!WaitUntil([&] { return (Wnd = FindProcessWindow(Class)) != nullptr; }, DisplayBound)) return;
              // Said now: once Act's keys land, the window closes and the test
              // reads Found() while this thread may not have run on.
              FFound = true;
              // A dialog takes keys once it is the foreground window and one of
              // its controls has the focus; a menu, which is never active, once
              // its thread runs the menu's loop.
              const bool Menu = wcscmp(Class, L"#32768") == 0;
              // Without a window manager a late focus event of a window closed
              // just before can take the activation back for good: asked for
              // once, as a user's click would.
              const auto Active = [&] { return GetForegroundWindow() == Wnd && HoldsFocus(Wnd); };
              if (Menu) WaitUntil([&] { return InMenuLoop(Wnd); }, DisplayBound);
              else if (!WaitUntil(Active, 3000)) {
                  SetForegroundWindow(Wnd);
                  WaitUntil(Active, DisplayBound);
              }
              Act(Wnd);
              if (WaitUntil([&] { return !IsWindow(Wnd) || !IsWindowVisible(Wnd); }, DisplayBound)) return;
              FStuck = true;
              // Told to cancel: keys may be what got lost.
              PostMessageW(Wnd, Menu ? WM_CANCELMODE : WM_COMMAND, Menu ? 0 : IDCANCEL, 0);
              for (int i = 0; i < 5 && IsWindow(Wnd) && IsWindowVisible(Wnd); ++i) {
                  Chord({VK_ESCAPE});
                  Sleep(200);
              }
          })
    {
    }
    // Types the chords into the first menu that opens, each once the menu
    // shows that the one before took effect (another item lit, a level
    // opened or closed).
    explicit TModalDriver(std::vector<std::vector<WORD>> Chords)
        : TModalDriver(L"#32768", [Chords](HWND) {
              for (size_t I = 0; I < Chords.size(); ++I) {
                  const std::vector<std::pair<HWND, int>> Before = MenuState();
                  Chord(Chords[I]);
                  if (I + 1 < Chords.size() && !WaitUntil([&] { return MenuState() != Before; }, DisplayBound))
                      ADD_FAILURE() << "the menu did not change after chord " << I + 1 << " of its keys";
              }
          })
    {
    }
    ~TModalDriver()
    {
        FThread.join();
        if (FStuck) ADD_FAILURE() << "a driven window stayed open after its keys were sent";
    }
    TModalDriver(const TModalDriver&) = delete;
    TModalDriver& operator=(const TModalDriver&) = delete;
    bool Found() const { return FFound; }

private:
    static GUITHREADINFO ThreadInfo(HWND Wnd)
    {
        GUITHREADINFO Info = {};
        Info.cbSize = sizeof(Info);
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(Wnd, nullptr), &Info)) Info = {};
        return Info;
    }
    // The focus of the window's thread is the window or one of its controls.
    static bool HoldsFocus(HWND Wnd)
    {
        const GUITHREADINFO Info = ThreadInfo(Wnd);
        return Info.hwndFocus && (Info.hwndFocus == Wnd || IsChild(Wnd, Info.hwndFocus));
    }
    static bool InMenuLoop(HWND Wnd) { return (ThreadInfo(Wnd).flags & GUI_INMENUMODE) != 0; }
    // The open menu levels of this process and the item lit in each (-1: none).
    static std::vector<std::pair<HWND, int>> MenuState()
    {
        std::vector<std::pair<HWND, int>> State;
        EnumWindows(
            [](HWND Wnd, LPARAM Data) CALLBACK -> BOOL {
                DWORD Pid = 0;
                GetWindowThreadProcessId(Wnd, &Pid);
                wchar_t Name[16] = {};
                GetClassNameW(Wnd, Name, 16);
                if (Pid != GetCurrentProcessId() || !IsWindowVisible(Wnd) || wcscmp(Name, L"#32768") != 0)
                    return TRUE;
                DWORD_PTR Menu = 0;
                SendMessageTimeoutW(Wnd, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 1000, &Menu);
                int Lit = -1;
                const int Count = Menu ? GetMenuItemCount(reinterpret_cast<HMENU>(Menu)) : 0;
                for (int I = 0; I < Count && Lit < 0; ++I)
                    if (GetMenuState(reinterpret_cast<HMENU>(Menu), I, MF_BYPOSITION) & MF_HILITE) Lit = I;
                reinterpret_cast<std::vector<std::pair<HWND, int>>*>(Data)->emplace_back(Wnd, Lit);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&State));
        return State;
    }

    std::atomic<bool> FFound{false};
    std::atomic<bool> FStuck{false};
    std::thread FThread;
};

using TKeys = std::vector<std::vector<WORD>>;

// A window of a thread of its own, standing for another program: a click on
// it takes the activation from the program's windows, as a click on another
// program does (the program's thread then has no active window). The caller
// waits for that in its own way (GUI threads handle their messages meanwhile).
class TOtherProgram {
public:
    TOtherProgram()
        : FThread([this] {
              WNDCLASSW Class = {};
              Class.lpfnWndProc = WndProc;
              Class.hInstance = GetModuleHandleW(nullptr);
              Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
              Class.lpszClassName = L"LmOtherProgram";
              RegisterClassW(&Class);
              const HWND Wnd = CreateWindowExW(0, L"LmOtherProgram", L"Other", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                               Place.left, Place.top, Place.right - Place.left,
                                               Place.bottom - Place.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                                               nullptr);
              SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
              FThreadId = GetCurrentThreadId();
              FWnd = Wnd;
              MSG Msg;
              while (GetMessageW(&Msg, nullptr, 0, 0) > 0) DispatchMessageW(&Msg);
              DestroyWindow(Wnd);
          })
    {
        if (!WaitUntil([&] { return FWnd.load() != nullptr; }, DisplayBound))
            ADD_FAILURE() << "no window of the other program";
    }
    ~TOtherProgram()
    {
        while (!FThreadId.load()) Sleep(1);
        PostThreadMessageW(FThreadId, WM_QUIT, 0, 0);
        FThread.join();
    }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;
    HWND Handle() const { return FWnd; }
    // Sends a user's click on it: the pointer moves there, presses, lets go.
    // It is lifted over the program's windows first, as a user finds another
    // program's window on the taskbar.
    void Click() const
    {
        SetWindowPos(FWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const POINT P{(Place.left + Place.right) / 2, (Place.top + Place.bottom) / 2};
        SetCursorPos(P.x, P.y);
        WaitUntil([&] {
            POINT C{};
            GetCursorPos(&C);
            return C.x == P.x && C.y == P.y;
        }, DisplayBound);
        INPUT In[2] = {};
        In[0].type = In[1].type = INPUT_MOUSE;
        In[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        In[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, In, sizeof(INPUT));
    }
    // Asks for the front as the taskbar does when the user picks the other
    // program there: under Wine a click on it is now and then not taken while
    // a modal form of the program is active (its window stays in front with
    // the keys), which leaves the test nothing to show.
    void SwitchTo() const { PostMessageW(FWnd, SwitchMessage, 0, 0); }
    // It is in front and the program's thread Thread has no active window.
    bool InFront(DWORD Thread) const
    {
        GUITHREADINFO Info = {};
        Info.cbSize = sizeof(Info);
        return GetForegroundWindow() == FWnd && GetGUIThreadInfo(Thread, &Info) && !Info.hwndActive;
    }
    // The presses of a virtual key it has taken: a hotkey's key that reached
    // it rather than the program.
    int Presses(WORD Key) const { return FPresses[Key & 0xFF]; }

private:
    static constexpr UINT SwitchMessage = WM_APP + 1;
    static LRESULT CALLBACK WndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
    {
        if (Msg == SwitchMessage) {
            if (GetForegroundWindow() != Wnd) SetForegroundWindow(Wnd);
            return 0;
        }
        if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN)
            if (auto* Self = reinterpret_cast<TOtherProgram*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA)))
                ++Self->FPresses[WParam & 0xFF];
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    }
    // Bottom right, clear of the dialogs (centred) and the tray box (top left).
    static constexpr RECT Place{1000, 600, 1200, 750};
    std::atomic<HWND> FWnd{nullptr};
    std::atomic<DWORD> FThreadId{0};
    std::atomic<int> FPresses[256] = {};
    std::thread FThread;
};

// Presses a hotkey of the program (Modifiers as MOD_ flags, then Key) while
// Other is in front, and waits up to Ms milliseconds until Took() holds. Wine
// lets go of modifiers held through SendInput when the program's thread
// handles a change of the X keyboard focus: the key then comes without them,
// is no hotkey, and reaches the other program instead (a whole hotkey never
// reaches the window in front). Such a chord is pressed once more; one whose
// key the other program did not take went to the program, and fails when it
// did nothing.
template <class F>
bool PressHotkeyOver(const TOtherProgram& Other, UINT Modifiers, WORD Key, F&& Took, DWORD Ms)
{
    std::vector<WORD> Keys;
    if (Modifiers & MOD_CONTROL) Keys.push_back(VK_CONTROL);
    if (Modifiers & MOD_SHIFT) Keys.push_back(VK_SHIFT);
    if (Modifiers & MOD_ALT) Keys.push_back(VK_MENU);
    Keys.push_back(Key);
    for (int Sent = 0; Sent < 2; ++Sent) {
        const int Before = Other.Presses(Key);
        Chord(Keys);
        // Ended early by the key reaching the other program: no hotkey then.
        WaitUntil([&] { return Took() || Other.Presses(Key) != Before; }, Ms);
        if (Took()) return true;
        if (Other.Presses(Key) == Before) return false;
        std::fprintf(stderr, "a hotkey pressed again: its key reached another program without its modifiers\n");
    }
    return false;
}

} // namespace guitest
