// A screen colour pick with the system's own input: the follower shows the
// frozen screen's colour, also over another program's window, and is seen
// above the frozen screen, which holds no closed drop-down; no end leaves the
// left button held, and every end hands the keys back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../../framework/controls/win/ModalDriver.h"
#include "ChildProcess.h"
#include "DialogTest.h"
#include "HostCommand.h"
#include "dialogs/win/ShowColorForm.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"

using namespace ScreenCapture;

namespace {

// Another program: a window of a process of its own, painted with a pattern
// whose pixels all differ, shown until the test lets it go.
constexpr RECT OtherPlace{400, 300, 600, 450};
COLORREF OtherPattern(int X, int Y) { return RGB(X, Y, 0xA0); }  // window coordinates
const char16_t* const OtherParentVariable = u"LM_PICK_PARENT";

std::wstring OtherEventName(const String& Parent, const wchar_t* What)
{
    return L"LmPickOther" + std::wstring(WStr(Parent)) + What;
}

LRESULT CALLBACK OtherProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_PAINT) {
        PAINTSTRUCT Ps;
        HDC Dc = BeginPaint(Wnd, &Ps);
        for (int Y = 0; Y < OtherPlace.bottom - OtherPlace.top; ++Y)
            for (int X = 0; X < OtherPlace.right - OtherPlace.left; ++X) SetPixel(Dc, X, Y, OtherPattern(X, Y));
        EndPaint(Wnd, &Ps);
        return 0;
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

}  // namespace

TEST(Child, OtherProgram)
{
    if (ChildMode() != u"other-program") GTEST_SKIP();
    const String Parent = GetEnvironmentVariable(OtherParentVariable);
    HANDLE Shown = OpenEventW(EVENT_MODIFY_STATE, FALSE, OtherEventName(Parent, L"Shown").c_str());
    HANDLE Quit = OpenEventW(SYNCHRONIZE, FALSE, OtherEventName(Parent, L"Quit").c_str());
    if (!Shown || !Quit) ExitProcess(3);
    WNDCLASSW Class = {};
    Class.lpfnWndProc = OtherProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"LmPickOtherProgram";
    RegisterClassW(&Class);
    const HWND Wnd = CreateWindowExW(0, Class.lpszClassName, L"Other", WS_POPUP | WS_VISIBLE, OtherPlace.left,
                                     OtherPlace.top, OtherPlace.right - OtherPlace.left,
                                     OtherPlace.bottom - OtherPlace.top, nullptr, nullptr, Class.hInstance, nullptr);
    if (!Wnd) ExitProcess(4);
    UpdateWindow(Wnd);
    SetEvent(Shown);
    const ULONGLONG End = GetTickCount64() + 120000;
    while (GetTickCount64() < End &&
           MsgWaitForMultipleObjects(1, &Quit, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
    }
    ExitProcess(0);
}

namespace {

// Runs Script in the host's shell and, when Wait, waits until it has run
// (handling this thread's messages) and says whether it succeeded.
bool OnHost(const std::wstring& Script, bool Wait = true)
{
    if (!Wait) return hostcommand::StartOnHost(Script);
    return hostcommand::RunOnHost(Script, [] { guitest::Pump(); }, guitest::DisplayBound) == 0;
}

// Input through the X display, as the user's mouse gives it (xdotool, one of
// the test machine's tools, through the display's test extension): under Wine
// it reaches the window of the display under the pointer, where the
// platform's own SendInput goes straight to the window holding the mouse.
bool XInput(const std::wstring& Args) { return OnHost(L"/usr/bin/xdotool " + Args); }

bool XMove(const TPoint& P) { return XInput(L"mousemove " + std::to_wstring(P.X) + L" " + std::to_wstring(P.Y)); }

// Runs the other program for its scope; Up() once its window shows on the screen.
class TOtherProcess {
public:
    TOtherProcess()
        : FParent(IntToStr(static_cast<Integer>(GetCurrentProcessId()))),
          FShown(CreateEventW(nullptr, TRUE, FALSE, OtherEventName(FParent, L"Shown").c_str())),
          FQuit(CreateEventW(nullptr, TRUE, FALSE, OtherEventName(FParent, L"Quit").c_str()))
    {
        TScopedEnv Env(OtherParentVariable, FParent);
        FProcess = StartChild(u"other-program");
    }
    ~TOtherProcess()
    {
        SetEvent(FQuit);
        WaitForChild(FProcess, 20000);
        CloseHandle(FShown);
        CloseHandle(FQuit);
    }
    TOtherProcess(const TOtherProcess&) = delete;
    TOtherProcess& operator=(const TOtherProcess&) = delete;
    // Its window is up and the screen shows its pattern.
    bool Up() const
    {
        if (!FProcess || !guitest::PumpUntil([&] { return WaitForSingleObject(FShown, 0) == WAIT_OBJECT_0; }, 30000))
            return false;
        return guitest::PumpUntilShown([] {
            for (const POINT P : {POINT{5, 7}, POINT{150, 100}, POINT{199, 149}})
                if (guitest::ScreenPixelNow(OtherPlace.left + P.x, OtherPlace.top + P.y) != OtherPattern(P.x, P.y))
                    return false;
            return true;
        });
    }

private:
    String FParent;
    HANDLE FShown, FQuit;
    HANDLE FProcess = nullptr;
};

// A window of another program that the platform does not list: a plain
// client of the display (xmessage, one of the test machine's tools), in one
// colour, at Place (screen coordinates) for the scope. Up() once the screen
// shows it.
class TDisplayClient {
public:
    static constexpr COLORREF Colour = RGB(0x2B, 0x8A, 0x5C);
    explicit TDisplayClient(const TRect& Place)
        : FPlace(Place), FPidFile(L"/tmp/lm_xclient_" + std::to_wstring(GetCurrentProcessId()))
    {
        const std::wstring Geometry = std::to_wstring(Place.Width()) + L"x" + std::to_wstring(Place.Height()) + L"+" +
                                      std::to_wstring(Place.Left) + L"+" + std::to_wstring(Place.Top);
        // It goes by itself after two minutes, should the test not end it.
        FStarted = OnHost(L"/usr/bin/xmessage -geometry " + Geometry +
                          L" -bg '#2b8a5c' -fg '#2b8a5c' -bw 0 -xrm '*borderWidth: 0' -timeout 120 ' ' "
                          L">/dev/null 2>&1 & echo $! >" + FPidFile);
    }
    ~TDisplayClient() { OnHost(L"kill $(cat " + FPidFile + L") 2>/dev/null; rm -f " + FPidFile + L"; true"); }
    TDisplayClient(const TDisplayClient&) = delete;
    TDisplayClient& operator=(const TDisplayClient&) = delete;
    // A point of its background, which its content never covers.
    TPoint Inside() const { return TPoint{FPlace.Right - 3, FPlace.Bottom - 3}; }
    bool Up() const
    {
        return FStarted && guitest::PumpUntilShown([&] {
                   return guitest::ScreenPixelNow(Inside().X, Inside().Y) == Colour &&
                          guitest::ScreenPixelNow(FPlace.Left + 2, FPlace.Bottom - 3) == Colour;
               });
    }

private:
    TRect FPlace;
    std::wstring FPidFile;
    bool FStarted = false;
};

// A display late to show what the program paints: Picture's pixels under
// Place (screen coordinates; Picture's top-left pixel at PictureAt) stay on
// the screen, whatever the program paints there, until LetGoIn's time has
// passed; then the windows under the place are exposed and show again. A
// plain client of the display shows them (display, of ImageMagick, one of
// the test machine's tools), over the place.
class THeldDisplay {
public:
    THeldDisplay(const guitest::TDib& Picture, const TPoint& PictureAt, const TRect& Place)
        : FPlace(Place), FName(L"lm_held_" + std::to_wstring(GetCurrentProcessId()))
    {
        // A 24-bit picture, bottom-up, rows padded to 4 bytes.
        const int W = Place.Width(), H = Place.Height(), Row = (W * 3 + 3) & ~3;
        std::string Bmp(54 + size_t(Row) * size_t(H), '\0');
        const auto Put = [&](size_t At, uint32_t V, int Bytes) {
            for (int I = 0; I < Bytes; ++I) Bmp[At + size_t(I)] = char((V >> (8 * I)) & 0xFF);
        };
        Bmp[0] = 'B', Bmp[1] = 'M';
        Put(2, uint32_t(Bmp.size()), 4), Put(10, 54, 4), Put(14, 40, 4), Put(18, uint32_t(W), 4);
        Put(22, uint32_t(H), 4), Put(26, 1, 2), Put(28, 24, 2);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                Put(54 + size_t(H - 1 - Y) * size_t(Row) + size_t(X) * 3,
                    Picture.Pixel(Place.Left - PictureAt.X + X, Place.Top - PictureAt.Y + Y), 3);
        HANDLE File = CreateFileW((L"Z:\\tmp\\" + FName + L".bmp").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
        DWORD Written = 0;
        const bool Saved = File != INVALID_HANDLE_VALUE &&
                           WriteFile(File, Bmp.data(), DWORD(Bmp.size()), &Written, nullptr) && Written == Bmp.size();
        if (File != INVALID_HANDLE_VALUE) CloseHandle(File);
        // Started, and waited for until the display maps it (30 s at most).
        FStarted = Saved && OnHost(L"/usr/bin/display -geometry +" + std::to_wstring(Place.Left) + L"+" +
                                   std::to_wstring(Place.Top) + L" -borderwidth 0 -title " + FName + L" /tmp/" +
                                   FName + L".bmp >/dev/null 2>&1 & echo $! >/tmp/" + FName +
                                   L".pid; for i in $(seq 1500); do /usr/bin/xwininfo -name " + FName +
                                   L" 2>/dev/null | grep -q IsViewable && break; sleep 0.02; done");
    }
    ~THeldDisplay() { OnHost(L"kill $(cat /tmp/" + FName + L".pid) 2>/dev/null; rm -f /tmp/" + FName + L".*; true"); }
    THeldDisplay(const THeldDisplay&) = delete;
    THeldDisplay& operator=(const THeldDisplay&) = delete;
    // The screen shows the picture over the place.
    bool Up(const guitest::TDib& Picture, const TPoint& PictureAt) const
    {
        return FStarted && guitest::PumpUntilShown([&] {
                   const std::unique_ptr<guitest::TDib> Seen = guitest::ReadScreen(FPlace);
                   for (int Y = 0; Y < FPlace.Height(); ++Y)
                       for (int X = 0; X < FPlace.Width(); ++X)
                           if (Seen->Pixel(X, Y) !=
                               Picture.Pixel(FPlace.Left - PictureAt.X + X, FPlace.Top - PictureAt.Y + Y))
                               return false;
                   return true;
               });
    }
    // The display lets go of the place Ms milliseconds from now (without
    // waiting here: the program runs meanwhile).
    void LetGoIn(unsigned Ms) const
    {
        OnHost(L"(sleep " + std::to_wstring(Ms / 1000) + L"." + std::to_wstring(Ms % 1000 / 100) +
                   L"; kill $(cat /tmp/" + FName + L".pid)) >/dev/null 2>&1 &",
               false);
    }

private:
    TRect FPlace;
    std::wstring FName;
    bool FStarted = false;
};

// The frozen screen of a running pick at a screen point, as the follower reads it.
DWORD FrozenPixel(const TScreenColorPick& Pick, int X, int Y)
{
    const TfrmShowColor* F = Pick.Follower();
    return static_cast<const DWORD*>(F->FDesktopBitmap->ScanLine(Y - F->FDesktopOrigin.Y))[X - F->FDesktopOrigin.X] &
           0xFFFFFF;
}

constexpr DWORD ScreenColour(COLORREF C) { return DWORD(GetRValue(C)) << 16 | DWORD(GetGValue(C)) << 8 | GetBValue(C); }

struct TEnded {
    int Count = 0;
    Integer Code = 0;
    TColor Color = 0;
    TPickEnd Action;
};

class ShowColorFormTest : public GlobalsTest {
protected:
    void ShowBackdrop()
    {
        TForm* Backdrop = NewForm(0, 0, 64, 64);
        Backdrop->SetBorderStyle(bsNone);
        Backdrop->SetBounds(0, 0, 64, 64);
        Backdrop->OnPaint = [Backdrop](TObject*) {
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) SetPixel(Backdrop->Canvas()->Handle(), x, y, RGB(x * 4, y * 4, 77));
        };
        Backdrop->Show();
        WaitShown(Backdrop);
        ASSERT_TRUE(guitest::WaitForScreen(TRect{0, 0, 64, 64}));
    }
    static bool LeftHeld() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }
};

TEST_F(ShowColorFormTest, ALeftReleaseHandsTheFrozenColourToTheSource)
{
    ShowBackdrop();
    const COLORREF Want = guitest::ScreenPixel(12, 20);
    TEnded E;
    TScreenColorPick Pick([&](Integer Code, TColor Color, const TPickEnd& A) {
        ++E.Count;
        E.Code = Code;
        E.Color = Color;
        E.Action = A;
    });
    const COLORREF AtStart = guitest::ScreenPixel(40, 40);
    guitest::MovePointer(TPoint{40, 40});
    Pick.Start(u"clFillColor");
    ASSERT_TRUE(Pick.Running());
    // From the start, before the pointer moves, the follower shows the colour
    // under the pointer and its value, beside it, and the screen shows it.
    EXPECT_EQ(Pick.Follower()->Left(), 60);
    EXPECT_EQ(Pick.Follower()->Top(), 40);
    EXPECT_EQ(static_cast<COLORREF>(Pick.Follower()->Color()), AtStart);
    EXPECT_EQ(Pick.Follower()->RgbText(), ColorRgbText(AtStart));
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(60 + 8, 40 + 8) == AtStart; }))
        << "the screen shows " << std::hex << guitest::ScreenPixelNow(60 + 8, 40 + 8) << " where the swatch is";
    guitest::Pump();
    guitest::MovePointer(TPoint{12, 20});
    ASSERT_TRUE(guitest::PumpUntil([&] { return Pick.Follower()->Left() == 32; }));
    EXPECT_EQ(Pick.Follower()->Top(), 20);
    EXPECT_EQ(static_cast<COLORREF>(Pick.Follower()->Color()), Want);
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return E.Count == 1; }));
    EXPECT_EQ(E.Code, 2);
    EXPECT_EQ(static_cast<COLORREF>(E.Color), Want);
    EXPECT_TRUE(E.Action.ApplyColor);
    EXPECT_FALSE(E.Action.ReleaseLeft);
    EXPECT_FALSE(Pick.Running());
    EXPECT_FALSE(LeftHeld());
}

TEST_F(ShowColorFormTest, ARightButtonEndLeavesNoButtonDown)
{
    TEnded E;
    TScreenColorPick Pick([&](Integer, TColor, const TPickEnd& A) {
        ++E.Count;
        E.Action = A;
    });
    guitest::MovePointer(TPoint{40, 40});
    Pick.Start(u"clColor");
    ASSERT_TRUE(guitest::PumpUntil([] { return LeftHeld(); }));
    INPUT In[2] = {};
    In[0].type = In[1].type = INPUT_MOUSE;
    In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, In, sizeof(INPUT));
    ASSERT_TRUE(guitest::PumpUntil([&] { return E.Count == 1; }));
    EXPECT_FALSE(E.Action.ApplyColor);
    EXPECT_TRUE(E.Action.ReleaseLeft);
    EXPECT_TRUE(guitest::PumpUntil([] { return !LeftHeld(); }));
}

TEST_F(ShowColorFormTest, LosingTheCaptureEndsThePickAndReleasesTheButton)
{
    TForm* Other = NewForm(300, 300, 50, 50);
    ShowAndWait(Other);
    TEnded E;
    TScreenColorPick Pick([&](Integer, TColor, const TPickEnd& A) {
        ++E.Count;
        E.Action = A;
    });
    guitest::MovePointer(TPoint{40, 40});
    Pick.Start(u"cbCanvasColor");
    ASSERT_TRUE(guitest::PumpUntil([] { return LeftHeld(); }));
    SetCapture(Other->Handle());
    ASSERT_TRUE(guitest::PumpUntil([&] { return E.Count == 1; }));
    ReleaseCapture();
    EXPECT_TRUE(E.Action.ReleaseLeft);
    EXPECT_FALSE(E.Action.ApplyColor);
    EXPECT_TRUE(guitest::PumpUntil([] { return !LeftHeld(); }));
}

// The user picks where none of the program's windows is: over another
// program's window, and over the bare desktop (under Wine with no window
// manager, the display's own root window, which no program of the platform
// hears). The pointer moves and clicks by the display's input, as the
// user's mouse does: the follower follows it there, and the click takes the
// colour the screen showed there.
TEST_F(ShowColorFormTest, APickOutsideTheProgramFollowsThePointerAndTakesTheColourThere)
{
    TOtherProcess Other;
    ASSERT_TRUE(Other.Up()) << "the other program's window did not show";
    const struct {
        const char* Name;
        TPoint Via, At;
    } Cases[] = {
        {"another program's window", {450, 320}, {437, 371}},
        {"the bare desktop", {900, 200}, {871, 633}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const COLORREF Want = guitest::ScreenPixel(C.At.X, C.At.Y);
        if (C.At.X >= OtherPlace.left && C.At.X < OtherPlace.right && C.At.Y >= OtherPlace.top &&
            C.At.Y < OtherPlace.bottom)
            ASSERT_EQ(Want, OtherPattern(C.At.X - OtherPlace.left, C.At.Y - OtherPlace.top));
        else
            ASSERT_EQ(WindowFromPoint(POINT{C.At.X, C.At.Y}), GetDesktopWindow());
        TEnded E;
        TScreenColorPick Pick([&](Integer Code, TColor Color, const TPickEnd& A) {
            ++E.Count;
            E.Code = Code;
            E.Color = Color;
            E.Action = A;
        });
        ASSERT_TRUE(XMove(TPoint{40, 40}));
        guitest::WaitForPointer(TPoint{40, 40});
        Pick.Start(u"cbCanvasColor");
        ASSERT_TRUE(Pick.Running());
        for (const TPoint To : {C.Via, C.At}) {
            ASSERT_TRUE(XMove(To));
            EXPECT_TRUE(guitest::PumpUntil([&] { return Pick.Follower()->Left() == To.X + 20; }))
                << "the follower stayed at (" << Pick.Follower()->Left() << ", " << Pick.Follower()->Top()
                << ") with the pointer at (" << To.X << ", " << To.Y << ")";
            EXPECT_EQ(Pick.Follower()->Top(), To.Y);
        }
        EXPECT_EQ(static_cast<COLORREF>(Pick.Follower()->Color()), Want);
        EXPECT_EQ(Pick.Follower()->RgbText(), ColorRgbText(Want));
        // The user sees it: the display shows its black frame and its swatch
        // there, not the frozen picture under it.
        const TPoint Frame{C.At.X + 20 + 1, C.At.Y + 1}, Swatch{C.At.X + 20 + 8, C.At.Y + 8};
        EXPECT_TRUE(guitest::PumpUntilShown([&] {
            return guitest::ScreenPixelNow(Frame.X, Frame.Y) == RGB(0, 0, 0) &&
                   guitest::ScreenPixelNow(Swatch.X, Swatch.Y) == Want;
        })) << "the screen shows " << std::hex << guitest::ScreenPixelNow(Frame.X, Frame.Y) << " and "
                  << guitest::ScreenPixelNow(Swatch.X, Swatch.Y) << " where the follower is, its swatch " << Want;
        ASSERT_TRUE(XInput(L"click 1"));
        const auto Whose = [](HWND W) -> std::string {
            if (!W) return "none";
            DWORD Process = 0;
            GetWindowThreadProcessId(W, &Process);
            wchar_t Class[64] = L"";
            GetClassNameW(W, Class, 64);
            return UTF8Encode(FromWStr(Class)) +
                   (Process == GetCurrentProcessId() ? " of this process" : " of another process");
        };
        EXPECT_TRUE(guitest::PumpUntil([&] { return E.Count == 1; }))
            << "the click ended nothing: " << guitest::WindowAt(C.At) << "; the front window "
            << Whose(GetForegroundWindow()) << ", the mouse held by " << Whose(GetCapture());
        EXPECT_EQ(E.Code, 8);
        EXPECT_EQ(static_cast<COLORREF>(E.Color), Want);
        EXPECT_TRUE(E.Action.ApplyColor);
        EXPECT_FALSE(Pick.Running());
        EXPECT_TRUE(guitest::PumpUntil([] { return !LeftHeld(); }));
    }
}

// A pick chosen from a colour button's drop-down freezes the screen as it
// is without the drop-down: the picture shown and picked from holds what lies
// under it, not the closed drop-down, also when the display still shows the
// drop-down as the pick starts (late, on a loaded machine).
TEST_F(ShowColorFormTest, APickFromADropDownFreezesTheScreenWithoutIt)
{
    // The program's menus, as a skinned form installs them.
    TsfSkinMenuServices* const Before = InstallSkinFrameMenuServices();
    const auto Restore = ScopeExit([&] { InstallSkinMenuServices(Before); });
    TForm* Dialog = NewForm(100, 100, 240, 120);
    auto* Button = new TsfSkinColorButton(Dialog);
    Button->SetName(u"cbCanvasColor");
    Button->SetParent(Dialog);
    Button->SetBounds(10, 10, 40, 25);
    auto* Menu = static_cast<TsfSkinImagesMenu*>(Button->ColorMenu());
    ASSERT_NE(Menu, nullptr);
    int Ends = 0;
    TScreenColorPick Pick([&](Integer, TColor, const TPickEnd&) { ++Ends; });
    // The drop-down as the screen showed it, and whether the pick starts with
    // the display late: for a second it still shows the drop-down where it
    // closed over the dialog, whatever the program paints there (the display
    // itself shows the bare desktop again).
    TRect DropRect;
    std::unique_ptr<guitest::TDib> Dropped;
    std::unique_ptr<THeldDisplay> Held;
    bool ShownLate = false;
    Button->OnStartPickColor = [&](TObject*) {
        if (Held) {
            ShownLate = guitest::ScreenPixelsBehind(DropRect) > 0;
            Held->LetGoIn(1000);
        }
        Pick.Start(u"cbCanvasColor");
    };
    Dialog->Show();
    WaitShown(Dialog);
    const TRect Area{0, 0, 800, 700};
    ASSERT_TRUE(guitest::WaitForScreen(Area));
    const std::unique_ptr<guitest::TDib> Without = guitest::ReadScreen(Area);
    const TPoint ButtonAt = Dialog->ClientToScreen(TPoint{10, 10});
    const RECT ButtonRect{ButtonAt.X, ButtonAt.Y, ButtonAt.X + 40, ButtonAt.Y + 25};
    const struct {
        const char* Name;
        bool Late;
    } Cases[] = {{"the display up to date", false}, {"the display still showing the drop-down", true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(guitest::WaitForScreen(Area));
        guitest::MovePointer(TPoint{ButtonAt.X + 20, ButtonAt.Y + 12});
        guitest::LeftButton(true);
        guitest::LeftButton(false);
        ASSERT_TRUE(guitest::PumpUntil(
            [&] { return Menu->PopupWindow() && IsWindowVisible(Menu->PopupWindow()->Handle()); }));
        RECT Drop;
        GetWindowRect(Menu->PopupWindow()->Handle(), &Drop);
        DropRect = TRect{Drop.left, Drop.top, Drop.right, Drop.bottom};
        ASSERT_TRUE(guitest::WaitForScreen(DropRect)) << "the drop-down did not show";
        Dropped = guitest::ReadScreen(DropRect);
        ShownLate = false;
        // Where it lies over the dialog the display will hold it: from now
        // on the screen shows it there whatever the program paints.
        RECT D, Late;
        GetWindowRect(Dialog->Handle(), &D);
        if (C.Late && IntersectRect(&Late, &D, &Drop)) {
            const TPoint At{DropRect.Left, DropRect.Top};
            Held = std::make_unique<THeldDisplay>(*Dropped, At, TRect{Late.left, Late.top, Late.right, Late.bottom});
            ASSERT_TRUE(Held->Up(*Dropped, At)) << "the display did not hold the drop-down";
        }
        const TRect Item = Menu->ImagesItems()->GetItem(Menu->ImagesItems()->Count() - 1)->ItemRect;
        guitest::MovePointer(
            TPoint{DropRect.Left + (Item.Left + Item.Right) / 2, DropRect.Top + (Item.Top + Item.Bottom) / 2});
        guitest::LeftButton(true);
        guitest::LeftButton(false);
        ASSERT_TRUE(guitest::PumpUntil([&] { return Pick.Running(); })) << "the drop-down's last row started no pick";
        EXPECT_EQ(ShownLate, C.Late) << "the screen did not show the closed drop-down again";
        // The frozen screen over the drop-down's place, but for the button
        // (drawn pressed or hot), holds what lay there before it opened.
        int Differ = 0, AtX = 0, AtY = 0;
        DWORD Got = 0, Want = 0;
        for (int Y = DropRect.Top; Y < std::min(DropRect.Bottom, Area.Bottom); ++Y)
            for (int X = DropRect.Left; X < std::min(DropRect.Right, Area.Right); ++X) {
                if (PtInRect(&ButtonRect, POINT{X, Y}) || FrozenPixel(Pick, X, Y) == Without->Pixel(X, Y)) continue;
                if (Differ++ == 0) AtX = X, AtY = Y, Got = FrozenPixel(Pick, X, Y), Want = Without->Pixel(X, Y);
            }
        EXPECT_EQ(Differ, 0) << "the frozen screen differs in the drop-down's place, first at (" << AtX << ", " << AtY
                             << "): " << std::hex << Got << " where " << Want << " lay";
        ASSERT_TRUE(XInput(L"key Escape"));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Pick.Running(); })) << "Escape did not end the pick";
        EXPECT_EQ(Ends, &C - Cases + 1);
        Held.reset();
    }
}

// A pick chosen from a drop-down waits for nothing but the drop-down it
// closed: not for a window of another program that the platform does not
// list (a plain client of the display) standing over the drop-down's place,
// nor, in a pick right after a pick, for the place of the frozen screen
// before, which such a window, come since, covers elsewhere. The wait's clock stands still
// until the display's bound has passed, so a wait held by that window would
// have run until then: it never does, the frozen screen is taken while the
// window stands, and it holds no drop-down.
TEST_F(ShowColorFormTest, APickWaitsForTheDropDownItClosedAloneNotForAnotherProgramsWindow)
{
    TsfSkinMenuServices* const Before = InstallSkinFrameMenuServices();
    const auto Restore = ScopeExit([&] { InstallSkinMenuServices(Before); });
    TForm* Dialog = NewForm(100, 100, 480, 420);
    auto* Button = new TsfSkinColorButton(Dialog);
    Button->SetName(u"cbCanvasColor");
    Button->SetParent(Dialog);
    Button->SetBounds(10, 10, 40, 25);
    auto* Menu = static_cast<TsfSkinImagesMenu*>(Button->ColorMenu());
    ASSERT_NE(Menu, nullptr);
    bool RanOut = false;
    const DWORD Began = GetTickCount();
    int Ends = 0;
    TScreenColorPick Pick([&](Integer, TColor, const TPickEnd&) { ++Ends; },
                          [&]() -> unsigned {
                              if (GetTickCount() - Began < guitest::DisplayBound) return 0;
                              RanOut = true;
                              return 1u << 30;
                          });
    Button->OnStartPickColor = [&](TObject*) { Pick.Start(u"cbCanvasColor"); };
    ShowAndWait(Dialog);
    WaitShown(Dialog);
    const TPoint ButtonAt = Dialog->ClientToScreen(TPoint{10, 10});
    const RECT ButtonRect{ButtonAt.X, ButtonAt.Y, ButtonAt.X + 40, ButtonAt.Y + 25};
    const TRect DialogRect = Dialog->BoundsRect();
    const struct {
        const char* Name;
        TRect Other;  // the other program's window
        bool PickBefore;
    } Cases[] = {
        {"another program's window over the drop-down's place",
         TRect{ButtonAt.X + 30, ButtonAt.Y + 80, ButtonAt.X + 120, ButtonAt.Y + 140}, false},
        {"a pick right after a pick, another program's window over the dialog elsewhere",
         TRect{DialogRect.Right - 130, DialogRect.Top + 60, DialogRect.Right - 40, DialogRect.Top + 120}, true},
    };
    // A pick from the drop-down, ended by Escape; Check looks at its frozen screen.
    const auto PickFromTheDropDown = [&](const std::function<void(const TRect& DropRect)>& Check) {
        const int EndsBefore = Ends;
        guitest::MovePointer(TPoint{ButtonAt.X + 20, ButtonAt.Y + 12});
        guitest::LeftButton(true);
        guitest::LeftButton(false);
        ASSERT_TRUE(guitest::PumpUntil(
            [&] { return Menu->PopupWindow() && IsWindowVisible(Menu->PopupWindow()->Handle()); }));
        RECT Drop;
        GetWindowRect(Menu->PopupWindow()->Handle(), &Drop);
        const TRect DropRect{Drop.left, Drop.top, Drop.right, Drop.bottom};
        ASSERT_TRUE(guitest::WaitForScreen(DropRect)) << "the drop-down did not show";
        const TRect Item = Menu->ImagesItems()->GetItem(Menu->ImagesItems()->Count() - 1)->ItemRect;
        guitest::MovePointer(
            TPoint{DropRect.Left + (Item.Left + Item.Right) / 2, DropRect.Top + (Item.Top + Item.Bottom) / 2});
        guitest::LeftButton(true);
        guitest::LeftButton(false);
        ASSERT_TRUE(guitest::PumpUntil([&] { return Pick.Running(); })) << "the drop-down's last row started no pick";
        Check(DropRect);
        ASSERT_TRUE(XInput(L"key Escape"));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Pick.Running(); })) << "Escape did not end the pick";
        EXPECT_EQ(Ends, EndsBefore + 1);
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TRect Area{0, 0, DialogRect.Right + 20, DialogRect.Bottom + 20};
        if (C.PickBefore) PickFromTheDropDown([](const TRect&) {});
        ASSERT_TRUE(guitest::WaitForScreen(Area));
        // The other program's window comes over the dialog (the program
        // cannot tell it from a late display); then the screen as it is.
        TDisplayClient Other(C.Other);
        ASSERT_TRUE(Other.Up()) << "the other program's window did not show";
        const std::unique_ptr<guitest::TDib> Without = guitest::ReadScreen(Area);
        PickFromTheDropDown([&](const TRect& DropRect) {
            if (!C.PickBefore) {
                RECT Both, D{DropRect.Left, DropRect.Top, DropRect.Right, DropRect.Bottom},
                    O{C.Other.Left, C.Other.Top, C.Other.Right, C.Other.Bottom};
                EXPECT_TRUE(IntersectRect(&Both, &D, &O) && EqualRect(&Both, &O))
                    << "the other program's window is not inside the drop-down's place";
            }
            EXPECT_FALSE(RanOut) << "the pick waited for the display's bound";
            EXPECT_EQ(FrozenPixel(Pick, Other.Inside().X, Other.Inside().Y), ScreenColour(TDisplayClient::Colour))
                << "the frozen screen was taken without the other program's window";
            // The frozen screen over the drop-down's place, but for the
            // button (drawn pressed or hot), is what lay there before it opened.
            int Differ = 0, AtX = 0, AtY = 0;
            DWORD Got = 0, Want = 0;
            for (int Y = DropRect.Top; Y < std::min(DropRect.Bottom, Area.Bottom); ++Y)
                for (int X = DropRect.Left; X < std::min(DropRect.Right, Area.Right); ++X) {
                    if (PtInRect(&ButtonRect, POINT{X, Y}) || FrozenPixel(Pick, X, Y) == Without->Pixel(X, Y))
                        continue;
                    if (Differ++ == 0) AtX = X, AtY = Y, Got = FrozenPixel(Pick, X, Y), Want = Without->Pixel(X, Y);
                }
            EXPECT_EQ(Differ, 0) << "the frozen screen differs in the drop-down's place, first at (" << AtX << ", "
                                 << AtY << "): " << std::hex << Got << " where " << Want << " lay";
        });
    }
}

// However a pick ends, the keys are back on the control that had them, in
// the window that was active, and Escape cancels like the right button.
TEST_F(ShowColorFormTest, EveryEndHandsTheKeysBackWhereTheyWere)
{
    TForm* Dialog = NewForm(120, 120, 240, 120);
    auto* First = new TEdit(Dialog);
    First->SetParent(Dialog);
    First->SetBounds(10, 10, 100, 22);
    auto* Second = new TEdit(Dialog);
    Second->SetParent(Dialog);
    Second->SetBounds(10, 50, 100, 22);
    ShowAndWait(Dialog);
    WaitShown(Dialog);
    const struct {
        const char* Name;
        std::function<void()> End;
        bool Apply;
    } Cases[] = {
        {"a left click", [] { guitest::LeftButton(true), guitest::LeftButton(false); }, true},
        {"a right click",
         [] {
             INPUT In[2] = {};
             In[0].type = In[1].type = INPUT_MOUSE;
             In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
             In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
             SendInput(2, In, sizeof(INPUT));
         },
         false},
        {"Escape", [] { guitest::Key(VK_ESCAPE, true), guitest::Key(VK_ESCAPE, false); }, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Second->SetFocus();
        ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Second->Handle(); }));
        TEnded E;
        TScreenColorPick Pick([&](Integer, TColor, const TPickEnd& A) {
            ++E.Count;
            E.Action = A;
        });
        guitest::SendPointer(TPoint{30, 30});
        Pick.Start(u"cbCanvasColor");
        ASSERT_TRUE(guitest::PumpUntil([] { return LeftHeld(); }));
        guitest::SendPointer(TPoint{31, 30});
        ASSERT_TRUE(guitest::PumpUntil([&] { return Pick.Follower()->Left() == 51; }));
        C.End();
        ASSERT_TRUE(guitest::PumpUntil([&] { return E.Count == 1; })) << "the pick did not end";
        EXPECT_EQ(E.Action.ApplyColor, C.Apply);
        EXPECT_TRUE(guitest::PumpUntil([] { return !LeftHeld(); }));
        EXPECT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Second->Handle(); }))
            << "the keys are on " << GetFocus() << ", not on the control that had them";
        EXPECT_EQ(GetActiveWindow(), Dialog->Handle());
        // The next key reaches that control.
        guitest::TypeUnicode(u"k");
        EXPECT_TRUE(guitest::PumpUntil([&] { return Second->Text() == u"k"; }));
        Second->SetText(u"");
    }
}

TEST_F(ShowColorFormTest, AnUnknownSourceStartsNothing)
{
    TScreenColorPick Pick([](Integer, TColor, const TPickEnd&) {});
    Pick.Start(u"btnOk");
    EXPECT_FALSE(Pick.Running());
    EXPECT_EQ(Pick.Follower(), nullptr);
}

} // namespace
