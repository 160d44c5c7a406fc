// One step of a live resize of a skinned form under Windows (a release win64
// build run under Wine), the goal being under 8 ms at 1920 x 1080 and within
// 1.5 times the same step of a plain form:
// - the whole step in a shown window: the window resized by SetWindowPos
//   (layout and window region on WM_SIZE) and painted at once (frame and
//   client), for a form of the built-in skin and beside it a plain form of
//   the platform's frame, in the same run;
// - its parts: UpdateFrameLayout(True) (frame geometry, object places, the
//   window region from the mask) and PaintNCSkin (the four border strips built
//   and copied) into a memory context;
// - copying the same strips' pixels once with BitBlt, the least a painter does.
// Each step alternates between the size and one 16 pixels smaller, as a drag
// does. Sizes 800 x 600, 1920 x 1080 and 3840 x 2160; the window steps need a
// screen that holds the size (scripts/wine-exec-display.sh 3900x2200 ...).
// Prints the median of each (and the fastest of the parts).
//   wine bench_SkinFrameLayout_Win.exe [repeats]      (default 41)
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

// Resizes a shown window step by step and paints it whole before the next:
// the whole step, and its two halves (the size taken: layout and region; the
// paint: frame and client), each the median in milliseconds.
struct TWindowStep {
    double Step = 0, Size = 0, Paint = 0;
};

TWindowStep WindowSteps(TForm& Form, int Repeats, int W, int H)
{
    std::vector<double> Sizes, Paints;
    int I = 0;
    const auto Whole = TimeRepeats(Repeats, [&] {
        const int D = (I++ % 2) * 16;
        const double Start = NowMs();
        SetWindowPos(Form.Handle(), nullptr, 0, 0, W - D, H - D, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const double Sized = NowMs();
        // What the size change invalidated is painted, as the message loop would next.
        RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN);
        GdiFlush();
        Sizes.push_back(Sized - Start);
        Paints.push_back(NowMs() - Sized);
    });
    auto Median = [](std::vector<double>& V) {
        std::sort(V.begin(), V.end());
        return V[V.size() / 2];
    };
    return {Whole.first, Median(Sizes), Median(Paints)};
}

bool ScreenHolds(int W, int H)
{
    return GetSystemMetrics(SM_CXSCREEN) >= W && GetSystemMetrics(SM_CYSCREEN) >= H;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int Repeats = argc > 1 ? std::max(1, _wtoi(argv[1])) : 41;
    InstallSkinKernelsWin();
    TsfSkinData Skin(nullptr);
    if (!Skin.LoadFromCompressedFile(u"" LM_BUILTIN_SKIN_DIR "/Rire.skn")) {
        std::printf("cannot load the built-in skin\n");
        return 1;
    }
    const int Sizes[][2] = {{800, 600}, {1920, 1080}, {3840, 2160}};
    for (const auto& S : Sizes) {
        if (ScreenHolds(S[0], S[1])) {
            TForm Plain(nullptr);
            Plain.SetBounds(0, 0, S[0], S[1]);
            Plain.Show();
            const TWindowStep PlainStep = WindowSteps(Plain, Repeats, S[0], S[1]);
            Plain.Hide();
            TForm Skinned(nullptr);
            auto* C = new TsfSkinForm(&Skinned);
            C->SetSkinData(&Skin);
            Skinned.SetBounds(0, 0, S[0], S[1]);
            Skinned.Show();
            const TWindowStep SkinStep = WindowSteps(Skinned, Repeats, S[0], S[1]);
            Skinned.Hide();
            std::printf("%dx%d: window resize step skinned %.3f ms (size %.3f, paint %.3f), plain %.3f ms (size %.3f, "
                        "paint %.3f), ratio %.2f\n",
                        S[0], S[1], SkinStep.Step, SkinStep.Size, SkinStep.Paint, PlainStep.Step, PlainStep.Size,
                        PlainStep.Paint, SkinStep.Step / std::max(PlainStep.Step, 1e-6));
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
            C->PaintNCSkin(DC, true);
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
