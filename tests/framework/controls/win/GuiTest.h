// Helpers of the window framework's tests: pumping messages until a condition
// holds, synthesised input, screen pixels read once the screen shows the
// windows' own, a message-box catcher and a small push-button control.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/win/Forms.h"
#include "framework/runtime/Threads.h"

#include "DisplayBound.h"
#include "ScreenBehind.h"

namespace guitest {

// Handles messages until Done() holds or about Ms milliseconds have passed.
template <class F>
bool PumpUntil(F Done, DWORD Ms = DisplayBound)
{
    DWORD start = GetTickCount();
    for (;;) {
        Application->ProcessMessages();
        if (Done()) return true;
        if (GetTickCount() - start > Ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Handles what is waiting now, including what handling it posts.
inline void Pump()
{
    for (int i = 0; i < 20 && GetQueueStatus(QS_ALLINPUT); ++i) Application->ProcessMessages();
    Application->ProcessMessages();
}

inline LPARAM Pos(int X, int Y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(X)), static_cast<WORD>(static_cast<SHORT>(Y)));
}

// Waits until the pointer is at a screen point (or where the screen's edge
// stops it on the way there), then handles what its move brought.
inline void WaitForPointer(const TPoint& P)
{
    const int X = std::clamp(P.X, 0, GetSystemMetrics(SM_CXSCREEN) - 1);
    const int Y = std::clamp(P.Y, 0, GetSystemMetrics(SM_CYSCREEN) - 1);
    EXPECT_TRUE(PumpUntil([&] {
        POINT c;
        GetCursorPos(&c);
        return c.x == X && c.y == Y;
    })) << "the pointer did not reach (" << X << ", " << Y << ")";
    Pump();
}

// Moves the pointer to a screen point (the platform sends WM_MOUSEMOVE).
inline void MovePointer(const TPoint& P)
{
    SetCursorPos(P.X, P.Y);
    WaitForPointer(P);
}

// Moves the pointer to a screen point through SendInput, as a mouse does.
inline void SendPointer(const TPoint& P)
{
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Normalised to 0..65535, rounded up so that the platform's scaling lands on P.
    in.mi.dx = static_cast<LONG>((static_cast<int64_t>(P.X) * 65536 + w - 1) / w);
    in.mi.dy = static_cast<LONG>((static_cast<int64_t>(P.Y) * 65536 + h - 1) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(INPUT));
    WaitForPointer(P);
}

// Types each character of Text as a key press and release through SendInput,
// whatever the keyboard layout.
inline void TypeUnicode(const String& Text)
{
    for (Char C : Text) {
        INPUT In[2] = {};
        In[0].type = In[1].type = INPUT_KEYBOARD;
        In[0].ki.wScan = In[1].ki.wScan = C;
        In[0].ki.dwFlags = KEYEVENTF_UNICODE;
        In[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, In, sizeof(INPUT));
        Pump();
    }
}

// Presses and releases a key through SendInput and waits until this thread
// has taken the release from its queue (the press comes before it). The key's
// toggle in GetKeyState is no witness under Wine: the thread's key state is
// brought in line with the desktop's, which the keys of every other program
// on the display change, so a toggle read before the press may already be
// the one after it.
class TKeysTaken {
public:
    TKeysTaken() : FHook(SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId())), FOuter(Current)
    {
        Current = this;
    }
    ~TKeysTaken()
    {
        if (FHook) UnhookWindowsHookEx(FHook);
        Current = FOuter;
    }
    TKeysTaken(const TKeysTaken&) = delete;
    TKeysTaken& operator=(const TKeysTaken&) = delete;
    // Presses and releases of the virtual key taken from the queue since this was made.
    int Presses(WORD Key) const { return FPresses[Key & 0xFF]; }
    int Releases(WORD Key) const { return FReleases[Key & 0xFF]; }

private:
    static LRESULT CALLBACK Taken(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* M = reinterpret_cast<const MSG*>(LParam);
        if (Code == HC_ACTION && (WParam & PM_REMOVE) && Current) {
            if (M->message == WM_KEYDOWN || M->message == WM_SYSKEYDOWN) ++Current->FPresses[M->wParam & 0xFF];
            if (M->message == WM_KEYUP || M->message == WM_SYSKEYUP) ++Current->FReleases[M->wParam & 0xFF];
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    static inline TKeysTaken* Current = nullptr;
    HHOOK FHook;
    TKeysTaken* FOuter;
    int FPresses[256] = {};
    int FReleases[256] = {};
};

// Where the left button's presses and releases went that this thread took
// from its queue while it lives: whether a click reached a window (or one of
// its controls), and where it went instead.
class TButtonsTaken {
public:
    TButtonsTaken() : FHook(SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId())), FOuter(Current)
    {
        Current = this;
    }
    ~TButtonsTaken()
    {
        if (FHook) UnhookWindowsHookEx(FHook);
        Current = FOuter;
    }
    TButtonsTaken(const TButtonsTaken&) = delete;
    TButtonsTaken& operator=(const TButtonsTaken&) = delete;
    bool Released() const { return FReleasedAt != nullptr; }
    // The first press and release taken went to Wnd or one of its controls.
    bool PressedOn(HWND Wnd) const { return Within(FPressedAt, Wnd); }
    bool ReleasedOn(HWND Wnd) const { return Within(FReleasedAt, Wnd); }
    HWND PressedAt() const { return FPressedAt; }

private:
    static bool Within(HWND At, HWND Wnd) { return At && (At == Wnd || IsChild(Wnd, At)); }
    static LRESULT CALLBACK Taken(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* M = reinterpret_cast<const MSG*>(LParam);
        if (Code == HC_ACTION && (WParam & PM_REMOVE) && Current) {
            if ((M->message == WM_LBUTTONDOWN || M->message == WM_NCLBUTTONDOWN) && !Current->FPressedAt)
                Current->FPressedAt = M->hwnd;
            if ((M->message == WM_LBUTTONUP || M->message == WM_NCLBUTTONUP) && !Current->FReleasedAt)
                Current->FReleasedAt = M->hwnd;
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    static inline TButtonsTaken* Current = nullptr;
    HHOOK FHook;
    TButtonsTaken* FOuter;
    HWND FPressedAt = nullptr;
    HWND FReleasedAt = nullptr;
};

// Whether the last key of a chord (modifiers first, as Chord presses them)
// reached this thread without one of the modifiers held for it. Wine lets go
// of modifiers held through SendInput when the thread handles a late change
// of the X keyboard focus (the X server's keymap never had them down), and
// the chord's key then comes alone: Alt+Space as a space. A user's own
// modifiers are in that keymap. Made before the chords are pressed, in order.
class TChordsAlone {
public:
    explicit TChordsAlone(std::vector<std::vector<WORD>> Chords)
        : FChords(std::move(Chords)), FHook(SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId())),
          FOuter(Current)
    {
        Current = this;
    }
    ~TChordsAlone()
    {
        if (FHook) UnhookWindowsHookEx(FHook);
        Current = FOuter;
    }
    TChordsAlone(const TChordsAlone&) = delete;
    TChordsAlone& operator=(const TChordsAlone&) = delete;
    bool Any() const { return FAlone; }

private:
    static bool Held(WORD Modifier, const MSG& M)
    {
        // Alt shows in the message's context bit; the others in the thread's
        // key state, which stands as of the message just taken.
        if (Modifier == VK_MENU) return (M.lParam & (LPARAM(1) << 29)) != 0;
        return (GetKeyState(Modifier) & 0x8000) != 0;
    }
    static LRESULT CALLBACK Taken(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* M = reinterpret_cast<const MSG*>(LParam);
        TChordsAlone* Self = Current;
        if (Code == HC_ACTION && (WParam & PM_REMOVE) && Self && Self->FNext < Self->FChords.size() &&
            (M->message == WM_KEYDOWN || M->message == WM_SYSKEYDOWN)) {
            const std::vector<WORD>& Chord = Self->FChords[Self->FNext];
            if (!Chord.empty() && (M->wParam & 0xFF) == Chord.back()) {
                for (size_t I = 0; I + 1 < Chord.size(); ++I)
                    if (!Held(Chord[I], *M)) Self->FAlone = true;
                ++Self->FNext;
            }
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    static inline TChordsAlone* Current = nullptr;
    std::vector<std::vector<WORD>> FChords;
    size_t FNext = 0;
    bool FAlone = false;
    HHOOK FHook;
    TChordsAlone* FOuter;
};

// Which window of this thread was activated last, and whether another
// program's window has taken the activation from it since. Without a window
// manager, a focus event of the X server that comes late (the machine under
// load) is taken as the user's: the activation, and the keys the test sends
// next, go to the window it names, the shell's or another program's, though
// this program did nothing. Recorded from the program's start.
class TActivationRecord {
public:
    static HWND LastActivated() { return State().Last; }
    // The activation went to a thread of another process after LastActivated
    // had it.
    static bool TakenByAnotherProgram() { return State().Taken; }

private:
    struct TState {
        HWND Last = nullptr;
        bool Taken = false;
        HHOOK Hook = SetWindowsHookExW(WH_CALLWNDPROC, Sent, nullptr, GetCurrentThreadId());
    };
    static TState& State()
    {
        static TState S;
        return S;
    }
    static LRESULT CALLBACK Sent(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* M = reinterpret_cast<const CWPSTRUCT*>(LParam);
        if (Code == HC_ACTION) {
            TState& S = State();
            if (M->message == WM_ACTIVATE && LOWORD(M->wParam) != WA_INACTIVE) {
                S.Last = M->hwnd;
                S.Taken = false;
            } else if (M->message == WM_ACTIVATEAPP && !M->wParam) {
                // The thread that takes the activation, by its process.
                DWORD Process = 0;
                if (HANDLE T = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(M->lParam))) {
                    Process = GetProcessIdOfThread(T);
                    CloseHandle(T);
                }
                if (Process != GetCurrentProcessId()) S.Taken = true;
            }
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    // Made with the program, so that nothing before the first key is missed.
    static inline const bool Installed = (State(), true);
};

// After keys that did not reach this thread: when another program's window
// took the activation from this program's last active window, which is still
// there to take keys, asks for it back as a user's click on it would, says
// so, and tells whether it came back. False when the program itself left no
// window of its own to take the keys: that is the program's fault to show.
inline bool TakeActivationBack(const char* What)
{
    const HWND Last = TActivationRecord::LastActivated();
    const HWND Front = GetForegroundWindow();
    DWORD Owner = 0;
    if (Front) GetWindowThreadProcessId(Front, &Owner);
    if (!TActivationRecord::TakenByAnotherProgram() || !Last || !IsWindow(Last) || !IsWindowVisible(Last) ||
        !IsWindowEnabled(Last) || (Owner == GetCurrentProcessId() && Front != GetDesktopWindow()))
        return false;
    std::fprintf(stderr, "%s sent again: another program's window took the activation on its way\n", What);
    SetForegroundWindow(Last);
    return PumpUntil([&] { return GetForegroundWindow() == Last; });
}

// Whether a key waits in this thread's queue. The platform hands a key to the
// thread of the active window as it is sent (SendInput returns once it has).
inline bool KeyQueued() { return (HIWORD(GetQueueStatus(QS_KEY)) & QS_KEY) != 0; }

// Presses and releases a key once and waits until this thread took it. A key
// that came to this thread's queue is waited for, whatever takes the
// activation meanwhile, and never sent again (it would land twice). A key the
// platform gave another program's window (TActivationRecord) never reaches
// this thread, nor does one that left this thread's queue untaken when
// another program took the activation: such a key is sent once more, once the
// activation is back. A key this program was given and lost fails.
inline bool PressKey(WORD Key)
{
    for (int Sent = 0; Sent < 2; ++Sent) {
        TKeysTaken Keys;
        INPUT In[2] = {};
        In[0].type = In[1].type = INPUT_KEYBOARD;
        In[0].ki.wVk = In[1].ki.wVk = Key;
        In[1].ki.dwFlags = KEYEVENTF_KEYUP;
        const auto Arrived = [&] { return Keys.Releases(Key) > 0; };
        const bool KeysBefore = KeyQueued();
        SendInput(2, In, sizeof(INPUT));
        if (KeysBefore || KeyQueued()) {
            // This thread's: dropped only when it lost the activation before it
            // took the key (no window of its own then takes keys).
            PumpUntil([&] { return Arrived() || (!KeyQueued() && TActivationRecord::TakenByAnotherProgram()); });
            Pump();
            if (Arrived()) return true;
            if (KeyQueued() || !TActivationRecord::TakenByAnotherProgram() || Keys.Presses(Key) > 0) return false;
        } else {
            // Another thread's: which program's, this thread hears as it handles
            // the activation's messages.
            PumpUntil([&] { return Arrived() || TActivationRecord::TakenByAnotherProgram(); });
            if (Arrived()) return true;
        }
        if (Sent == 0 && !TakeActivationBack("a key")) return false;
    }
    return false;
}

// Presses or releases the left button where the pointer is, through SendInput.
inline void LeftButton(bool Down)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(INPUT));
}

// What the pointer finds at a screen point, for the message of a press that
// did not arrive: the window there (this program's control by its class and
// name), its top-level window's class and caption, the process that owns it,
// and where the pointer really is.
// A window by its class and caption (this program's control by its class and
// name).
inline std::string DescribeWindow(HWND W)
{
    wchar_t Class[128] = L"", Caption[128] = L"";
    GetClassNameW(W, Class, 128);
    GetWindowTextW(W, Caption, 128);
    std::string S = "class " + UTF8Encode(FromWStr(Class)) + " \"" + UTF8Encode(FromWStr(Caption)) + "\"";
    if (TWinControl* C = FindControl(W)) S += " (" + UTF8Encode(C->ClassName() + u" " + C->Name()) + ")";
    return S;
}

inline std::string WindowAt(const TPoint& P)
{
    const auto Describe = DescribeWindow;
    const HWND At = WindowFromPoint({P.X, P.Y});
    POINT Pointer{};
    GetCursorPos(&Pointer);
    const std::string Where = " at " + std::to_string(P.X) + "," + std::to_string(P.Y) + " (the pointer at " +
                              std::to_string(Pointer.x) + "," + std::to_string(Pointer.y) + ")";
    if (!At) return "no window" + Where;
    std::string S = "the window of " + Describe(At);
    const HWND Top = GetAncestor(At, GA_ROOT);
    if (Top && Top != At) S += " in the top-level window of " + Describe(Top);
    DWORD Process = 0;
    GetWindowThreadProcessId(At, &Process);
    if (Process == GetCurrentProcessId()) return S + ", of this process" + Where;
    S += ", of process " + std::to_string(Process);
    if (HANDLE H = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Process)) {
        wchar_t Name[MAX_PATH];
        DWORD Size = MAX_PATH;
        if (QueryFullProcessImageNameW(H, 0, Name, &Size)) S += " (" + UTF8Encode(FromWStr(Name)) + ")";
        CloseHandle(H);
    }
    return S + Where;
}

// What the pointer finds where it is now.
inline std::string WindowAtPointer()
{
    POINT P{};
    GetCursorPos(&P);
    return WindowAt({P.x, P.y});
}

// Turns the wheel where the pointer is, through SendInput (WHEEL_DELTA a notch;
// above zero away from the user).
inline void WheelNotch(int Delta)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(Delta);
    SendInput(1, &in, sizeof(INPUT));
}

// A 32-bit top-down picture with its own memory context.
class TDib {
public:
    TDib(int Width, int Height) : FWidth(Width), FHeight(Height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = Width;
        bi.bmiHeader.biHeight = -Height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        FDC = CreateCompatibleDC(nullptr);
        FBitmap = CreateDIBSection(FDC, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
        FOld = SelectObject(FDC, FBitmap);
    }
    ~TDib()
    {
        SelectObject(FDC, FOld);
        DeleteObject(FBitmap);
        DeleteDC(FDC);
    }
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;
    HDC DC() const { return FDC; }
    // 0x00RRGGBB
    DWORD Pixel(int X, int Y) const
    {
        GdiFlush();
        return FBits[Y * FWidth + X] & 0xFFFFFF;
    }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    int FWidth, FHeight;
    HDC FDC;
    HBITMAP FBitmap;
    HGDIOBJ FOld;
    DWORD* FBits = nullptr;
};

// Screen pixels. Wine copies what a window paints to the X display when the
// window's thread next waits for messages, so on a loaded machine the screen
// can still show the old pixels (or none) just after a paint. A test reads
// the screen only once it shows what the windows there hold, or what the
// test knows it must show: every reader below waits for that (a condition,
// never a fixed time), and gives up only after DisplayBound.

// The screen under R (screen coordinates) as it is now.
inline std::unique_ptr<TDib> ReadScreen(const TRect& R)
{
    auto Dib = std::make_unique<TDib>(R.Width(), R.Height());
    HDC Screen = GetDC(nullptr);
    BitBlt(Dib->DC(), 0, 0, R.Width(), R.Height(), Screen, R.Left, R.Top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    return Dib;
}

// Handles messages until the screen under R shows what the windows there
// hold, or about Ms milliseconds have passed (then says so on the error
// output). On another thread than the windows' (a driver of a modal loop) it
// only waits: the windows' thread copies their pixels out in its own loop.
inline bool WaitForScreen(const TRect& R, DWORD Ms = DisplayBound)
{
    const DWORD Start = GetTickCount();
    for (;;) {
        const int Behind = ScreenPixelsBehind(R);
        if (Behind == 0) return true;
        if (GetTickCount() - Start > Ms) {
            // The test's own checks then judge what the screen shows.
            std::fprintf(stderr, "the screen under (%d,%d)-(%d,%d) still differs from its windows in %d pixels\n",
                         R.Left, R.Top, R.Right, R.Bottom, Behind);
            return false;
        }
        if (IsMainThread()) Application->ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// The screen under R once it shows the windows' pixels.
inline std::unique_ptr<TDib> CaptureScreen(const TRect& R)
{
    WaitForScreen(R);
    return ReadScreen(R);
}

// One pixel of the screen (a COLORREF) as it is now: for a loop that waits
// for pixels it knows itself.
inline COLORREF ScreenPixelNow(int X, int Y)
{
    HDC Screen = GetDC(nullptr);
    const COLORREF C = GetPixel(Screen, X, Y);
    ReleaseDC(nullptr, Screen);
    return C;
}

// One pixel of the screen (a COLORREF) once it shows the windows' pixels.
inline COLORREF ScreenPixel(int X, int Y)
{
    WaitForScreen(TRect{X, Y, X + 1, Y + 1});
    return ScreenPixelNow(X, Y);
}

// Handles messages until Shown() holds, a condition on screen pixels the test
// knows (ScreenPixelNow, ReadScreen), or DisplayBound has passed.
template <class F>
bool PumpUntilShown(F Shown)
{
    return PumpUntil(Shown, DisplayBound);
}

// Catches the message boxes that open while it lives: records caption and
// text and closes each one.
class TMessageBoxCatcher {
public:
    // How a box is closed: at once (an OK posted to it), or as a user closes
    // it: a mouse button still held is let go first (the release reaches
    // whatever the box lets it reach), then Enter is typed once. Where the
    // key went is followed on the box's own loop: taken there, it closes the
    // box; still in the queue, it is on its way; taken by another program's
    // window that took the activation, the box asks for it back and Enter is
    // sent again. Enter taken without closing the box, or never arriving
    // within the display's bound, fails the test (the box is then closed by
    // a posted OK, so that the test goes on).
    enum TClose { Posted, ByInput };
    struct TBox {
        std::wstring Caption;
        std::wstring Text;
        HWND Wnd = nullptr;
        // The box's window and its visible children once laid out, before it shows.
        RECT Window{};
        std::vector<RECT> Children;
    };
    explicit TMessageBoxCatcher(TClose Close = Posted) : FClose(Close)
    {
        Current = this;
        FHook = SetWindowsHookExW(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
        FInitHook = SetWindowsHookExW(WH_CALLWNDPROCRET, InitProc, nullptr, GetCurrentThreadId());
        if (Close == ByInput) FKeyHook = SetWindowsHookExW(WH_GETMESSAGE, KeyTaken, nullptr, GetCurrentThreadId());
    }
    ~TMessageBoxCatcher()
    {
        if (FKeyHook) UnhookWindowsHookEx(FKeyHook);
        UnhookWindowsHookEx(FInitHook);
        UnhookWindowsHookEx(FHook);
        Current = nullptr;
    }
    TMessageBoxCatcher(const TMessageBoxCatcher&) = delete;
    TMessageBoxCatcher& operator=(const TMessageBoxCatcher&) = delete;
    const std::vector<TBox>& Boxes() const { return FBoxes; }

private:
    static LRESULT CALLBACK CbtProc(int Code, WPARAM WParam, LPARAM LParam)
    {
        if (Code == HCBT_ACTIVATE && Current) {
            auto wnd = reinterpret_cast<HWND>(WParam);
            wchar_t cls[64] = {};
            GetClassNameW(wnd, cls, 64);
            if (std::wstring(cls) == L"#32770") {
                TBox box;
                wchar_t buf[512] = {};
                GetWindowTextW(wnd, buf, 512);
                box.Caption = buf;
                // The box's text, whole: a box that lists files runs long.
                const HWND Static = GetDlgItem(wnd, 0xFFFF);
                std::wstring Text(static_cast<size_t>(Static ? GetWindowTextLengthW(Static) : 0) + 1, L'\0');
                Text.resize(Static ? static_cast<size_t>(GetWindowTextW(Static, Text.data(), static_cast<int>(Text.size())))
                                   : 0);
                box.Text = Text;
                box.Wnd = wnd;
                Current->FBoxes.push_back(box);
                if (Current->FClose == ByInput)
                    CloseByInput(wnd);
                else
                    PostMessageW(wnd, WM_COMMAND, IDOK, 0);
            }
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    static void CloseByInput(HWND Box)
    {
        if (GetKeyState(VK_LBUTTON) < 0) {
            INPUT Up = {};
            Up.type = INPUT_MOUSE;
            Up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(1, &Up, sizeof(INPUT));
        }
        Current->FEnter = TEnter{Box};
        SendEnter();
        // A poll on the box's loop: its timer stops when the box goes.
        SetTimer(Box, 1, 10, FollowEnter);
    }
    static void SendEnter()
    {
        INPUT In[2] = {};
        In[0].type = In[1].type = INPUT_KEYBOARD;
        In[0].ki.wVk = In[1].ki.wVk = VK_RETURN;
        In[1].ki.dwFlags = KEYEVENTF_KEYUP;
        TEnter& E = Current->FEnter;
        E.PressesBefore = Current->FEnterPresses;
        E.SentAt = GetTickCount();
        ++E.Sent;
        SendInput(2, In, sizeof(INPUT));
    }
    static void CALLBACK FollowEnter(HWND Box, UINT, UINT_PTR Id, DWORD)
    {
        TMessageBoxCatcher* C = Current;
        if (!C || C->FEnter.Box != Box) {
            KillTimer(Box, Id);
            return;
        }
        TEnter& E = C->FEnter;
        const auto GiveUp = [&](const char* Why) {
            KillTimer(Box, Id);
            ADD_FAILURE() << Why << " (the box \"" << UTF8Encode(FromWStr(C->FBoxes.back().Caption.c_str())) << "\")";
            PostMessageW(Box, WM_COMMAND, IDOK, 0);
        };
        // The box's loop handles a key as it takes it: a timer after it
        // means the key left the box up.
        if (C->FEnterPresses > E.PressesBefore) return GiveUp("Enter reached the box and did not close it");
        if (KeyQueued()) return;
        if (GetTickCount() - E.SentAt > DisplayBound) return GiveUp("Enter never reached the box");
        if (E.AskedBack) {
            if (GetForegroundWindow() != Box) return;
            E.AskedBack = false;
            std::fprintf(stderr, "Enter sent again: another program's window took the activation on its way\n");
            return SendEnter();
        }
        if (TActivationRecord::TakenByAnotherProgram() && E.Sent < 2) {
            E.AskedBack = true;
            SetForegroundWindow(Box);
            return;
        }
    }
    static LRESULT CALLBACK KeyTaken(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* M = reinterpret_cast<const MSG*>(LParam);
        if (Code == HC_ACTION && (WParam & PM_REMOVE) && Current && M->message == WM_KEYDOWN && M->wParam == VK_RETURN)
            ++Current->FEnterPresses;
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    // The platform lays a box out in its WM_INITDIALOG, after its activation.
    static LRESULT CALLBACK InitProc(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(LParam);
        if (Code == HC_ACTION && m->message == WM_INITDIALOG && Current)
            for (TBox& box : Current->FBoxes) {
                if (box.Wnd != m->hwnd) continue;
                GetWindowRect(m->hwnd, &box.Window);
                box.Children.clear();
                for (HWND c = GetWindow(m->hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                    if (!(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
                    RECT r;
                    GetWindowRect(c, &r);
                    box.Children.push_back(r);
                }
            }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    static inline TMessageBoxCatcher* Current = nullptr;
    // The Enter that closes a box by input: how many were sent, the presses
    // this thread had taken before the last, when it went, and whether the
    // box asked for the activation back.
    struct TEnter {
        HWND Box = nullptr;
        int Sent = 0;
        int PressesBefore = 0;
        DWORD SentAt = 0;
        bool AskedBack = false;
    };
    TClose FClose;
    HHOOK FHook;
    HHOOK FInitHook;
    HHOOK FKeyHook = nullptr;
    int FEnterPresses = 0;
    TEnter FEnter;
    std::vector<TBox> FBoxes;
};

// A push button: Enter reaches it when it is the default button, Escape when
// it is the cancel button; a click sets its form's ModalResult.
class TTestButton : public TCustomControl {
public:
    explicit TTestButton(TComponent* AOwner) : TCustomControl(AOwner)
    {
        SetTabStop(true);
        SetBounds(0, 0, 75, 25);
    }
    String ClassName() const override { return u"TTestButton"; }
    bool Default = false;
    bool Cancel = false;
    TModalResult ModalResult = mrNone;
    using TCustomControl::Click;

protected:
    void Click() override
    {
        if (TCustomForm* form = GetParentForm(this))
            if (ModalResult != mrNone) form->SetModalResult(ModalResult);
        TCustomControl::Click();
    }
    void CMDialogKey(TMessage& Message) override
    {
        if ((Message.WParam == VK_RETURN && Default) || (Message.WParam == VK_ESCAPE && Cancel)) {
            Click();
            Message.Result = 1;
            return;
        }
        TCustomControl::CMDialogKey(Message);
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(ClientRect());
    }
};

// A windowless square painted in its colour.
class TColourSquare : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    String ClassName() const override { return u"TColourSquare"; }

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// The form of a test, freed at its end.
class FormTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (auto it = FForms.rbegin(); it != FForms.rend(); ++it) delete *it;
        FForms.clear();
        Pump();
    }
    template <class T = TForm>
    T* NewForm(int Left = 100, int Top = 100, int ClientWidth = 400, int ClientHeight = 300)
    {
        T* form = new T(nullptr);
        form->SetBounds(Left, Top, 200, 200);
        form->SetClientWidth(ClientWidth);
        form->SetClientHeight(ClientHeight);
        FForms.push_back(form);
        return form;
    }
    void Forget(TCustomForm* Form) { FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end()); }
    void ShowAndWait(TCustomForm* Form)
    {
        Form->Show();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
        UpdateWindow(Form->Handle());
        Pump();
    }

private:
    std::vector<TCustomForm*> FForms;
};

} // namespace guitest
