// A colour pick from the screen chosen from a colour button's drop-down, as a
// user starts it: the time from the click on the drop-down's "pick" row to the
// frozen screen on the display (the follower shown over it, which the pick
// shows last), in each of the cases that came before the pick; run under Wine
// by scripts/bench-color-pick.sh, this tree's build beside an earlier
// commit's, each a run of its own in turn.
//   bench_ColorPick CASES [PICKS] [SEED]
// CASES is a list of letters, each a case of PICKS picks (default 5):
//   a  the pick before ended 2.5 to 3 s earlier
//   b  the pick before ended 13 to 14 s earlier
//   c  1 to 1.5 s after a capture's full-screen selection window ended by Escape
//   d  another program's window (a plain client of the display) over the
//      window inside the drop-down's place, started anew for each pick (the
//      window the pick hands the keys back to comes over it)
//   e  1 s after a dialog over the drop-down's place closed
//   f  1 s after the window was moved away and back
//   h  the display holds the drop-down's pixels over the window until a
//      second after the click (a late display, as the colour-pick window test
//      makes it), picks 1 s apart
// A case whose other window (d's, h's) is not on the screen stops the run with
// a message and the status 3: timed without it, the case would be another.
// Each pick prints "pick CASE MS HELD": HELD is how many pixels of the frozen
// screen, where the window lies under the drop-down's place, are the
// drop-down's instead of the window's (0 when the frozen screen holds none of it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HostCommand.h"
#include "TestStartup.h"
#include "WinTiming.h"
#include "dialogs/win/ShowColorForm.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/win/SnapScreenForm.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/win/SFKernels_Win.h"
#include "skin/model/win/SkinData_Win.h"

namespace {

void Pump() { Application->ProcessMessages(); }

// Handles messages until Done() or Ms have passed.
template <class F>
bool PumpUntil(F Done, double Ms = 30000)
{
    const double Start = NowMs();
    while (!Done()) {
        if (NowMs() - Start > Ms) return false;
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(double Ms)
{
    const double Start = NowMs();
    PumpUntil([&] { return NowMs() - Start >= Ms; }, Ms + 1000);
}

void MovePointer(int X, int Y)
{
    SetCursorPos(X, Y);
    PumpUntil([&] {
        POINT P;
        GetCursorPos(&P);
        return P.x == X && P.y == Y;
    });
}

void Send(DWORD MouseFlags, WORD Key = 0, bool KeyUp = false)
{
    INPUT In = {};
    if (MouseFlags) {
        In.type = INPUT_MOUSE;
        In.mi.dwFlags = MouseFlags;
    } else {
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Key;
        In.ki.dwFlags = KeyUp ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(1, &In, sizeof(INPUT));
}

void Click()
{
    Send(MOUSEEVENTF_LEFTDOWN);
    Send(MOUSEEVENTF_LEFTUP);
}

void PressKey(WORD Key)
{
    Send(0, Key);
    Send(0, Key, true);
}

// Runs Script in the host's shell, handling messages meanwhile; its exit
// status once it has ended.
int OnHost(const std::wstring& Script)
{
    return hostcommand::RunOnHost(Script, [] {
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    });
}

// A case not as its name says is no measurement of it: the run stops.
[[noreturn]] void Refuse(const char* Why)
{
    std::fprintf(stderr, "bench_ColorPick: %s\n", Why);
    std::fflush(stderr);
    ExitProcess(3);
}

COLORREF ScreenPixel(int X, int Y)
{
    HDC Screen = GetDC(nullptr);
    const COLORREF C = GetPixel(Screen, X, Y);
    ReleaseDC(nullptr, Screen);
    return C;
}

// A 32-bit picture of a window's own pixels (Window) or of the screen (null)
// under R, screen coordinates.
std::vector<DWORD> ReadPixels(HWND Window, const RECT& R)
{
    const int W = R.right - R.left, H = R.bottom - R.top;
    BITMAPINFO Info = {};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = W;
    Info.bmiHeader.biHeight = -H;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    DWORD* Bits = nullptr;
    HDC Mem = CreateCompatibleDC(nullptr);
    HBITMAP Bitmap = CreateDIBSection(Mem, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
    HGDIOBJ Old = SelectObject(Mem, Bitmap);
    RECT WR{0, 0, 0, 0};
    if (Window) GetWindowRect(Window, &WR);
    HDC Source = Window ? GetDCEx(Window, nullptr, DCX_WINDOW | DCX_CACHE) : GetDC(nullptr);
    BitBlt(Mem, 0, 0, W, H, Source, R.left - WR.left, R.top - WR.top, SRCCOPY);
    ReleaseDC(Window, Source);
    GdiFlush();
    std::vector<DWORD> Out(Bits, Bits + size_t(W) * size_t(H));
    for (DWORD& P : Out) P &= 0xFFFFFF;
    SelectObject(Mem, Old);
    DeleteObject(Bitmap);
    DeleteDC(Mem);
    return Out;
}

class TBench {
public:
    TBench(unsigned Seed) : FRandom(Seed) {}

    void Run(char Case, int Picks)
    {
        if (!FDialog) Build();
        std::unique_ptr<TOther> Other;
        // The first pick of a case comes after the case's own set-up, as the others.
        for (int I = 0; I < Picks; ++I) {
            switch (Case) {
            case 'a': PumpFor(Between(2500, 3000)); break;
            case 'b': PumpFor(Between(13000, 14000)); break;
            case 'c': CaptureEndedByEscape(); PumpFor(Between(1000, 1500)); break;
            case 'e': DialogClosed(); PumpFor(1000); break;
            case 'f': MovedAndBack(); PumpFor(1000); break;
            default: PumpFor(1000); break;
            }
            // The other window anew for each pick: the window the pick hands
            // the keys back to comes over it on the display.
            if (Case == 'd') {
                Other.reset();
                Other = std::make_unique<TOther>(OtherPlace());
            }
            FHoldDisplay = Case == 'h';
            const auto [Ms, Held] = Pick(Other ? &Other->Place : nullptr);
            std::printf("pick %c %.1f %d\n", Case, Ms, Held);
            std::fflush(stdout);
        }
    }

private:
    // A window of another program that the platform does not list: a plain
    // client of the display, for the scope.
    struct TOther {
        RECT Place;
        std::wstring PidFile = L"/tmp/lm_bench_xclient_" + std::to_wstring(GetCurrentProcessId());
        explicit TOther(const RECT& R) : Place(R)
        {
            const std::wstring Geometry = std::to_wstring(R.right - R.left) + L"x" + std::to_wstring(R.bottom - R.top) +
                                          L"+" + std::to_wstring(R.left) + L"+" + std::to_wstring(R.top);
            if (OnHost(L"/usr/bin/xmessage -geometry " + Geometry +
                       L" -bg '#2b8a5c' -timeout 600 hello >/dev/null 2>&1 & echo $! >" + PidFile) != 0 ||
                !PumpUntil([&] { return Shown(); }))
                Refuse("case d: the other program's window did not show over the drop-down's place");
        }
        bool Shown() const { return ScreenPixel(Place.right - 3, Place.bottom - 3) == RGB(0x2B, 0x8A, 0x5C); }
        ~TOther() { OnHost(L"kill $(cat " + PidFile + L") 2>/dev/null; rm -f " + PidFile); }
    };

    double Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

    void Build()
    {
        FDialog = new TForm(nullptr);
        FDialog->SetBounds(100, 100, 200, 200);
        FDialog->SetClientWidth(480);
        FDialog->SetClientHeight(420);
        FButton = new TsfSkinColorButton(FDialog);
        FButton->SetName(u"cbCanvasColor");
        FButton->SetParent(FDialog);
        FButton->SetBounds(10, 10, 40, 25);
        FMenu = static_cast<TsfSkinImagesMenu*>(FButton->ColorMenu());
        FPick = std::make_unique<TScreenColorPick>([](Integer, TColor, const ScreenCapture::TPickEnd&) {});
        FButton->OnStartPickColor = [this](TObject*) {
            // The display lets go of the drop-down a second from now.
            if (FHeld) hostcommand::StartOnHost(L"(sleep 1; kill $(cat /tmp/" + HeldName() + L".pid)) >/dev/null 2>&1 &");
            FPick->Start(u"cbCanvasColor");
        };
        FDialog->Show();
        PumpUntil([&] { return IsWindowVisible(FDialog->Handle()) != 0; });
        PumpFor(500);
        GetWindowRect(FDialog->Handle(), &FDialogRect);
        const TPoint B = FDialog->ClientToScreen(TPoint{10, 10});
        FButtonRect = RECT{B.X, B.Y, B.X + 40, B.Y + 25};
    }

    RECT OtherPlace() const
    {
        return RECT{FButtonRect.left + 30, FButtonRect.top + 80, FButtonRect.left + 120, FButtonRect.top + 140};
    }

    static std::wstring HeldName() { return L"lm_bench_held_" + std::to_wstring(GetCurrentProcessId()); }

    // A display late to show what the program paints: the drop-down's pixels
    // stay on the screen over the window, whatever the program paints there,
    // until the pick lets go of them. A plain client of the display shows
    // them there (display, of ImageMagick), as the colour-pick window test does.
    bool HoldOnDisplay()
    {
        RECT Late;
        if (!IntersectRect(&Late, &FDropRect, &FDialogRect)) return false;
        const int W = Late.right - Late.left, H = Late.bottom - Late.top, Row = (W * 3 + 3) & ~3;
        const int DW = FDropRect.right - FDropRect.left;
        std::string Bmp(54 + size_t(Row) * size_t(H), '\0');
        const auto Put = [&](size_t At, uint32_t V, int Bytes) {
            for (int I = 0; I < Bytes; ++I) Bmp[At + size_t(I)] = char((V >> (8 * I)) & 0xFF);
        };
        Bmp[0] = 'B', Bmp[1] = 'M';
        Put(2, uint32_t(Bmp.size()), 4), Put(10, 54, 4), Put(14, 40, 4), Put(18, uint32_t(W), 4);
        Put(22, uint32_t(H), 4), Put(26, 1, 2), Put(28, 24, 2);
        const auto Dropped = [&](int X, int Y) {
            return FDropped[size_t(Late.top - FDropRect.top + Y) * size_t(DW) + size_t(Late.left - FDropRect.left + X)];
        };
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) Put(54 + size_t(H - 1 - Y) * size_t(Row) + size_t(X) * 3, Dropped(X, Y), 3);
        const std::wstring Name = HeldName();
        HANDLE File =
            CreateFileW((L"Z:\\tmp\\" + Name + L".bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (File == INVALID_HANDLE_VALUE) return false;
        DWORD Written = 0;
        WriteFile(File, Bmp.data(), DWORD(Bmp.size()), &Written, nullptr);
        CloseHandle(File);
        if (OnHost(L"/usr/bin/display -geometry +" + std::to_wstring(Late.left) + L"+" + std::to_wstring(Late.top) +
               L" -borderwidth 0 -title " + Name + L" /tmp/" + Name + L".bmp >/dev/null 2>&1 & echo $! >/tmp/" + Name +
               L".pid; for i in $(seq 1500); do /usr/bin/xwininfo -name " + Name +
               L" 2>/dev/null | grep -q IsViewable && break; sleep 0.02; done") != 0)
            return false;
        return PumpUntil([&] {
            const std::vector<DWORD> Seen = ReadPixels(nullptr, Late);
            for (int Y = 0; Y < H; ++Y)
                for (int X = 0; X < W; ++X)
                    if (Seen[size_t(Y) * size_t(W) + size_t(X)] != Dropped(X, Y)) return false;
            return true;
        });
    }

    // One pick from the drop-down: the milliseconds from the click on its row
    // to the follower on the display, and the drop-down's pixels the frozen
    // screen holds.
    std::pair<double, int> Pick(const RECT* Other)
    {
        MovePointer(FButtonRect.left + 20, FButtonRect.top + 12);
        Click();
        PumpUntil([&] { return FMenu->PopupWindow() && IsWindowVisible(FMenu->PopupWindow()->Handle()); });
        const HWND Popup = FMenu->PopupWindow()->Handle();
        GetWindowRect(Popup, &FDropRect);
        // The drop-down on the display, as the user sees it before choosing.
        const std::vector<DWORD> Own = ReadPixels(Popup, FDropRect);
        PumpUntil(
            [&] {
                FDropped = ReadPixels(nullptr, FDropRect);
                size_t Same = 0;
                for (size_t I = 0; I < Own.size(); ++I) Same += Own[I] == FDropped[I];
                return Same * 20 >= Own.size() * 19;
            },
            5000);
        FHeld = FHoldDisplay && HoldOnDisplay();
        if (FHoldDisplay && !FHeld) Refuse("case h: the display did not show the drop-down held over the window");
        const TRect Item = FMenu->ImagesItems()->GetItem(FMenu->ImagesItems()->Count() - 1)->ItemRect;
        MovePointer(FDropRect.left + (Item.Left + Item.Right) / 2, FDropRect.top + (Item.Top + Item.Bottom) / 2);
        PumpFor(100);
        const double Start = NowMs();
        Click();
        bool Shown = PumpUntil(
            [&] {
                if (!FPick->Running()) return false;
                // The follower's black frame on the display.
                RECT F;
                GetWindowRect(FPick->Follower()->Handle(), &F);
                return ScreenPixel(F.left + 1, F.top + 1) == 0 && ScreenPixel(F.left + 15, F.top + 1) == 0 &&
                       ScreenPixel(F.left + 1, F.top + 14) == 0;
            },
            60000);
        const double Ms = NowMs() - Start;
        int Held = 0;
        if (Shown) {
            // Where the window lies under the drop-down's place, but for the
            // button and another program's window, the frozen screen holds the
            // window's pixels, not the drop-down's.
            RECT Under;
            IntersectRect(&Under, &FDropRect, &FDialogRect);
            const std::vector<DWORD> Window = ReadPixels(FDialog->Handle(), Under);
            const TfrmShowColor* F = FPick->Follower();
            const int W = FDropRect.right - FDropRect.left, UW = Under.right - Under.left;
            for (int Y = Under.top; Y < Under.bottom; ++Y)
                for (int X = Under.left; X < Under.right; ++X) {
                    const POINT P{X, Y};
                    if (PtInRect(&FButtonRect, P) || (Other && PtInRect(Other, P))) continue;
                    const DWORD Frozen = static_cast<const DWORD*>(F->FDesktopBitmap->ScanLine(Y - F->FDesktopOrigin.Y))
                                             [X - F->FDesktopOrigin.X] & 0xFFFFFF;
                    const DWORD Dropped = FDropped[size_t(Y - FDropRect.top) * size_t(W) + size_t(X - FDropRect.left)];
                    const DWORD Own = Window[size_t(Y - Under.top) * size_t(UW) + size_t(X - Under.left)];
                    if (Frozen == Dropped && Dropped != Own) ++Held;
                }
        } else {
            Held = -1;
        }
        // The pick ends with a click, as a user takes the colour.
        PumpFor(50);
        Click();
        PumpUntil([&] { return !FPick->Running(); });
        if (FHeld) OnHost(L"kill $(cat /tmp/" + HeldName() + L".pid) 2>/dev/null; rm -f /tmp/" + HeldName() + L".*");
        FHeld = false;
        return {Shown ? Ms : -1, Held};
    }

    void CaptureEndedByEscape()
    {
        TfrmSnapScreen Snap(nullptr);
        Snap.SnapScreen(false);
        Snap.SetSnapMode(ScreenCapture::smRect, 320, 240);
        auto* Start = new TTimer(&Snap);
        Start->SetInterval(300);
        Start->OnTimer = [&Snap, Start](TObject*) {
            Start->SetEnabled(false);
            SetForegroundWindow(Snap.Handle());
            PressKey(VK_ESCAPE);
        };
        Snap.ShowModal();
    }

    void DialogClosed()
    {
        TForm Over(nullptr);
        Over.SetBounds(FDropRect.left ? FDropRect.left : FButtonRect.left, FButtonRect.bottom + 10, 260, 220);
        auto* Close = new TButton(&Over);
        Close->SetParent(&Over);
        Close->SetBounds(20, 20, 90, 28);
        Close->SetCaption(u"Close");
        Close->OnClick = [&Over](TObject*) { Over.Close(); };
        Over.Show();
        PumpUntil([&] { return IsWindowVisible(Over.Handle()) != 0; });
        PumpFor(300);
        const TPoint At = Over.ClientToScreen(TPoint{60, 34});
        MovePointer(At.X, At.Y);
        Click();
        PumpUntil([&] { return !IsWindowVisible(Over.Handle()); });
    }

    void MovedAndBack()
    {
        const TRect B = FDialog->BoundsRect();
        FDialog->SetBounds(B.Left + 250, B.Top + 60, B.Width(), B.Height());
        PumpFor(300);
        FDialog->SetBounds(B.Left, B.Top, B.Width(), B.Height());
    }

    std::mt19937 FRandom;
    TForm* FDialog = nullptr;
    TsfSkinColorButton* FButton = nullptr;
    TsfSkinImagesMenu* FMenu = nullptr;
    std::unique_ptr<TScreenColorPick> FPick;
    RECT FDialogRect{}, FButtonRect{}, FDropRect{};
    std::vector<DWORD> FDropped;
    bool FHoldDisplay = false, FHeld = false;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    InstallTestProgram();
    InstallSkinKernelsWin();
    InstallSkinDataWin();
    InstallSkinFrameMenuServices();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ColorPick CASES [PICKS] [SEED]\n");
        return 2;
    }
    const std::wstring Cases = argv[1];
    const int Picks = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
    TBench Bench(argc > 3 ? unsigned(_wtoi(argv[3])) : 1u);
    for (const wchar_t Case : Cases) Bench.Run(char(Case), Picks);
    return 0;
}
