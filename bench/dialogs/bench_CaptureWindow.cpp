// The capture selection window's paint per mouse move on a frozen screen of
// 1920 x 1080 and of 3840 x 2160, timed by this program (there is no Google
// Benchmark for the Windows builds): run under Wine by
// scripts/bench-capture-window.sh.
//   bench_CaptureWindow [MOVES]
// One step is what a mouse move costs the window: the selection follows the
// pointer and the whole picture is painted into the window's back buffer
// (frozen screen, marks, info box with its darkened view and magnifier). The
// back buffer's copy to the display is the platform's and is not counted.
// The baseline in the same run: one copy of the frozen screen into the back
// buffer, the least a full repaint costs. Goal: under 16 ms (a move per
// display frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "TestStartup.h"
#include "WinTiming.h"
#include "shell/win/SnapScreenForm.h"

namespace {

std::unique_ptr<TBitmap> Picture(Integer W, Integer H)
{
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf32bit);
    B->SetSize(W, H);
    for (Integer y = 0; y < H; ++y) {
        auto* Row = static_cast<DWORD*>(B->ScanLine(y));
        for (Integer x = 0; x < W; ++x) Row[x] = static_cast<DWORD>((x * 3) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | 0x60;
    }
    return B;
}

void Report(const char* Name, const TStepTimes& T, double Copy)
{
    std::printf("  %-40s %7.2f / %7.2f / %7.2f   x%.1f of a copy   %s\n", Name, T.Median, T.Fastest, T.Slowest,
                Copy > 0 ? T.Median / Copy : 0.0, T.Median < 16 ? "under 16 ms" : "OVER 16 ms");
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    InstallTestProgram();
    const int Moves = argc > 1 ? std::max(1, _wtoi(argv[1])) : 60;
    std::printf("capture window paint per mouse move, %d moves (ms: median / fastest / slowest)\n", Moves);
    for (const auto& [W, H] : {std::pair<Integer, Integer>{1920, 1080}, {3840, 2160}}) {
        auto Screen = Picture(W, H);
        TBitmap Back;
        Back.SetPixelFormat(pf32bit);
        Back.SetSize(W, H);
        std::printf("%d x %d\n", W, H);
        const TStepTimes Copy = TimeSteps(Moves, [&](int) {
            Back.Canvas()->Draw(0, 0, Screen.get());
            GdiFlush();
        });
        Report("copy of the frozen screen (baseline)", Copy, Copy.Median);
        for (const auto Mode : {ScreenCapture::smRect, ScreenCapture::smFixRect, ScreenCapture::smPickColor}) {
            TfrmSnapScreen F(nullptr);
            F.SetScreenPicture(*Screen);
            F.SetSnapMode(Mode, 320, 240);
            if (Mode == ScreenCapture::smRect) F.PressAtCursor();  // the marked rectangle follows
            const TStepTimes T = TimeSteps(Moves, [&](int I) {
                F.PointerMoved(200 + I * 7 % 600, 150 + I * 5 % 400);
                F.PaintOn(Back.Canvas());
                GdiFlush();
            });
            Report(Mode == ScreenCapture::smRect      ? "rectangle being marked"
                   : Mode == ScreenCapture::smFixRect ? "fixed-size rectangle"
                                                      : "colour pick",
                   T, Copy.Median);
        }
    }
    return 0;
}
