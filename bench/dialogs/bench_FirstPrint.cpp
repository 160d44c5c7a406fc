// The first print job of a session, timed by this program from the print
// command to the job handed to the spooler (its queue then has it), and the
// print after it in the same dialog: run under Wine by
// scripts/bench-first-print.sh, once per session, beside an earlier commit's
// build of the same source.
//   bench_FirstPrint
// One line per step: the print command (the printers asked for anew), the
// print dialog made and shown over a small picture, its Print, and a second
// Print; then the first job in all.
#include <cstdio>
#include <memory>

#include "BenchProgram.h"
#include "WinTiming.h"
#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/win/ImagePrintForm.h"
#include "foundation/HyDataTable.h"
#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Printers.h"

int wmain(int, wchar_t**)
{
    StartBenchProgram(SystemTemp() + u"lm_bench_firstprint\\");
    auto Picture = std::make_unique<TBitmap32>();
    Picture->SetSize(600, 400);
    Picture->Clear(0xFF3060C0);

    const double Start = NowMs();
    // The print command: the printers the system lists now.
    Printer->Relist();
    if (Printer->Printers()->Count() == 0) {
        std::fprintf(stderr, "no printer: start the benchmark's cupsd (scripts/bench-first-print.sh)\n");
        return 1;
    }
    const double Listed = NowMs();
    auto Dialog = std::make_unique<TfrmImagePrint>(nullptr, nullptr, nullptr, std::move(Picture));
    Dialog->DocumentTitle = u"LmBenchFirstPrint";
    Dialog->PagePause = 0;
    Dialog->InfoMessage = [](const String& Text) { std::fprintf(stderr, "said: %s\n", UTF8Encode(Text).c_str()); };
    Dialog->Show();
    Pump();
    const double Shown = NowMs();
    const bool First = Dialog->PrintImage();
    const double Printed = NowMs();
    const bool Second = Dialog->PrintImage();
    const double PrintedAgain = NowMs();
    Dialog.reset();
    if (!First || !Second) {
        std::fprintf(stderr, "a print failed\n");
        return 1;
    }
    std::printf("print command (ms)   %8.1f\n", Listed - Start);
    std::printf("dialog shown (ms)    %8.1f\n", Shown - Listed);
    std::printf("first print (ms)     %8.1f\n", Printed - Shown);
    std::printf("second print (ms)    %8.1f\n", PrintedAgain - Printed);
    std::printf("first job (ms)       %8.1f\n", Printed - Start);
    return 0;
}
