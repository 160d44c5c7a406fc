// One step of a live resize of a skinned form under Windows (a release win64
// build run under Wine), the goal being under 8 ms at 1920 x 1080 and within
// 1.5 times the same step of a plain form:
// - the whole step in a shown window, as the platform's size loop makes it
//   while an edge is dragged (WM_SIZING with the proposed rectangle, the
//   window resized by SetWindowPos, what that invalidated painted at once:
//   layout, window region, frame and client), and the same step of a size set
//   from code (SetWindowPos alone: the layout follows on WM_SIZE). A form of
//   the built-in skin and a plain form of the platform's frame take their
//   steps in turn, one each, in the same run; each step also counts the
//   WM_NCPAINT messages it took (a paint before the layout is skipped);
// - its parts: UpdateFrameLayout(True) (frame geometry, object places, the
//   window region from the mask) and PaintNCSkin (the four border strips built
//   and copied) into a memory context;
// - copying the same strips' pixels once with BitBlt, the least a painter does.
// Each step alternates between the size and one 16 pixels smaller, as a drag
// does. Sizes 800 x 600, 1920 x 1080 and 3840 x 2160; the window steps need a
// screen that holds the size, two side by side where it can
// (scripts/wine-exec-display.sh 3900x2200 ...). Prints the median of each
// (and the fastest of the parts).
//   wine bench_SkinFrameLayout_Win.exe [repeats] [width]   (default 41; one size only)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "WinTiming.h"

#include "framework/controls/win/Forms.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/win/SFKernels_Win.h"

namespace {

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V.empty() ? 0 : V[V.size() / 2];
}

// The WM_NCPAINT messages a form's window gets: counted by a subclass in front of
// the form's own procedure.
struct TPaintCount {
    WNDPROC Old = nullptr;
    int FramePaints = 0;
};
TPaintCount* CountOf(HWND Wnd) { return static_cast<TPaintCount*>(GetPropW(Wnd, L"LmBenchPaints")); }

LRESULT CALLBACK CountingProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    TPaintCount* C = CountOf(Wnd);
    if (Msg == WM_NCPAINT) ++C->FramePaints;
    return CallWindowProcW(C->Old, Wnd, Msg, W, L);
}

void CountPaints(HWND Wnd, TPaintCount& C)
{
    SetPropW(Wnd, L"LmBenchPaints", &C);
    C.Old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
}

// One window's steps: the whole step, its two halves (the size taken:
// layout and region; the paint: frame and client) and the WM_NCPAINT messages.
struct TSteps {
    std::vector<double> Step, Size, Paint;
    int FramePaints = 0;
};

// One step of Wnd at X, Y to W x H; Drag: as the size loop of a dragged edge makes it.
void Step(HWND Wnd, TPaintCount& Count, TSteps& Out, int X, int Y, int W, int H, bool Drag)
{
    const int Before = Count.FramePaints;
    const double Start = NowMs();
    if (Drag) {
        RECT Proposed{X, Y, X + W, Y + H};
        SendMessageW(Wnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&Proposed));
    }
    SetWindowPos(Wnd, nullptr, X, Y, W, H, SWP_NOZORDER | SWP_NOACTIVATE);
    const double Sized = NowMs();
    // What the size change invalidated is painted, as the message loop would next.
    RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN);
    GdiFlush();
    const double End = NowMs();
    Out.Step.push_back(End - Start);
    Out.Size.push_back(Sized - Start);
    Out.Paint.push_back(End - Sized);
    Out.FramePaints += Count.FramePaints - Before;
}

void Report(const char* What, int W, int H, int Repeats, const TSteps& Skinned, const TSteps& Plain)
{
    const double S = Median(Skinned.Step), P = Median(Plain.Step);
    std::printf("%dx%d: %s step skinned %.3f ms (size %.3f, paint %.3f, %.2f WM_NCPAINT), plain %.3f ms "
                "(size %.3f, paint %.3f), ratio %.2f\n",
                W, H, What, S, Median(Skinned.Size), Median(Skinned.Paint),
                Skinned.FramePaints / static_cast<double>(Repeats), P, Median(Plain.Size), Median(Plain.Paint),
                S / std::max(P, 1e-6));
}

// The two forms take their steps in turn; side by side where the screen
// holds both, else at the same place, each brought to the front (and painted
// whole) before its step, outside the timing.
void WindowSteps(TForm& Skinned, TForm& Plain, int Repeats, int W, int H, bool Drag)
{
    const bool SideBySide = GetSystemMetrics(SM_CXSCREEN) >= 2 * W + 20;
    const int PlainX = SideBySide ? W + 20 : 0;
    TPaintCount SkinCount, PlainCount;
    CountPaints(Skinned.Handle(), SkinCount);
    CountPaints(Plain.Handle(), PlainCount);
    TSteps S, P;
    for (int I = 0; I < 2 * Repeats; ++I) {
        const bool Ours = I % 2 == 0;
        TForm& F = Ours ? Skinned : Plain;
        const int D = (I / 2 % 2) * 16, X = Ours ? 0 : PlainX;
        if (!SideBySide) {
            SetWindowPos(F.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            RedrawWindow(F.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN);
        }
        if (Drag) SendMessageW(F.Handle(), WM_ENTERSIZEMOVE, 0, 0);
        Step(F.Handle(), Ours ? SkinCount : PlainCount, Ours ? S : P, X, 0, W - D, H - D, Drag);
        if (Drag) SendMessageW(F.Handle(), WM_EXITSIZEMOVE, 0, 0);
        // The loop's end paints the frame once more: not part of a step.
        RedrawWindow(F.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN);
    }
    for (TForm* F : {&Skinned, &Plain})
        SetWindowLongPtrW(F->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountOf(F->Handle())->Old));
    Report(Drag ? "edge dragged" : "size set from code", W, H, Repeats, S, P);
}

bool ScreenHolds(int W, int H)
{
    return GetSystemMetrics(SM_CXSCREEN) >= W && GetSystemMetrics(SM_CYSCREEN) >= H;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int Repeats = argc > 1 ? std::max(1, _wtoi(argv[1])) : 41;
    const int Only = argc > 2 ? _wtoi(argv[2]) : 0;
    InstallSkinKernelsWin();
    TsfSkinData Skin(nullptr);
    if (!Skin.LoadFromCompressedFile(u"" LM_BUILTIN_SKIN_DIR "/Rire.skn")) {
        std::printf("cannot load the built-in skin\n");
        return 1;
    }
    // A desktop draws the whole window while it is dragged (Wine's default
    // draws an outline): the live resize measured. For this session only.
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    const int Sizes[][2] = {{800, 600}, {1920, 1080}, {3840, 2160}};
    for (const auto& S : Sizes) {
        if (Only && S[0] != Only) continue;
        if (ScreenHolds(S[0], S[1])) {
            TForm Plain(nullptr);
            Plain.SetBounds(S[0] + 20, 0, S[0], S[1]);
            Plain.Show();
            TForm Skinned(nullptr);
            auto* C = new TsfSkinForm(&Skinned);
            C->SetSkinData(&Skin);
            Skinned.SetBounds(0, 0, S[0], S[1]);
            Skinned.Show();
            WindowSteps(Skinned, Plain, Repeats, S[0], S[1], true);
            WindowSteps(Skinned, Plain, Repeats, S[0], S[1], false);
            Skinned.Hide();
            Plain.Hide();
        } else {
            std::printf("%dx%d: window resize step left out, the screen is smaller\n", S[0], S[1]);
        }
        TForm Form(nullptr);
        auto* C = new TsfSkinForm(&Form);
        C->SetSkinData(&Skin);
        Form.SetBounds(0, 0, S[0], S[1]);
        Form.HandleNeeded();
        TBitmap Target(S[0], S[1]);
        const HDC DC = Target.Canvas()->Handle();
        // The platform keeps a hidden window inside the screen's limits: the
        // frame is laid out for the size itself.
        int I = 0;
        auto SetSize = [&] {
            const int D = (I++ % 2) * 16;
            C->Geometry().FormWidth = S[0] - D;
            C->Geometry().FormHeight = S[1] - D;
        };
        const auto Layout = TimeRepeats(Repeats, [&] {
            SetSize();
            C->UpdateFrameLayout(true);
        });
        const auto Paint = TimeRepeats(Repeats, [&] {
            SetSize();
            C->Painter().PaintNCSkin(DC, true);
            GdiFlush();
        });
        TBitmap Strips(S[0], S[1]);
        const auto Floor = TimeRepeats(Repeats, [&] {
            const HDC From = Strips.Canvas()->Handle();
            BitBlt(DC, 0, 0, S[0], 30, From, 0, 0, SRCCOPY);
            BitBlt(DC, 0, 30, 4, S[1] - 34, From, 0, 30, SRCCOPY);
            BitBlt(DC, S[0] - 4, 30, 4, S[1] - 34, From, 0, 30, SRCCOPY);
            BitBlt(DC, 0, S[1] - 4, S[0], 4, From, 0, 0, SRCCOPY);
            GdiFlush();
        });
        std::printf("%dx%d: layout and region %.3f ms (fastest %.3f), frame paint %.3f ms (fastest %.3f), "
                    "strips copied %.3f ms (fastest %.3f)\n",
                    S[0], S[1], Layout.first, Layout.second, Paint.first, Paint.second, Floor.first, Floor.second);
    }
    return 0;
}
