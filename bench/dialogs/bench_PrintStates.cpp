// The print dialog in each state of the printer, timed by this program: run
// under Wine by scripts/bench-print-states.sh, once per session, beside an
// earlier commit's build of the same source, on a cupsd of the script's own
// with one PDF queue.
//   bench_PrintStates
// The states: a printer offered (the print command, then the dialog made and
// shown), none offered (the queue refuses jobs and Print tries it: the dialog
// then offers none) and offered again (the queue takes jobs again; the next
// print command's dialog). In each, the orientation radios' click action
// (the one not checked, then back, then the one checked), each until its
// messages are handled. One line per step, in milliseconds.
#include <cstdio>
#include <memory>

#include "BenchProgram.h"
#include "HostCommand.h"
#include "WinTiming.h"
#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/win/ImagePrintForm.h"
#include "foundation/HyDataTable.h"
#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Printers.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCheckCtrls.h"

namespace {

// Runs a shell command line (a Linux program) until it has ended; whether its
// status was 0.
bool RunAndWait(const String& CommandLine)
{
    return hostcommand::RunOnHost(std::wstring(WStr(CommandLine))) == 0;
}

std::unique_ptr<TfrmImagePrint> OpenDialog(String& Said)
{
    auto Picture = std::make_unique<TBitmap32>();
    Picture->SetSize(600, 400);
    Picture->Clear(0xFF3060C0);
    // The print command: the printers the system lists now.
    Printer->Relist();
    auto Dialog = std::make_unique<TfrmImagePrint>(nullptr, nullptr, nullptr, std::move(Picture));
    Dialog->DocumentTitle = u"LmBenchPrintStates";
    Dialog->PagePause = 0;
    Dialog->InfoMessage = [&Said](const String& Text) { Said = Text; };
    Dialog->Show();
    Pump();
    return Dialog;
}

// The click action on Box, its messages handled: milliseconds.
double ClickAction(TsfSkinCheckRadioBox* Box)
{
    const double Start = NowMs();
    Box->Toggle();
    Pump();
    return NowMs() - Start;
}

// Landscape clicked, Portrait clicked, then the Portrait checked clicked again.
void Clicks(TfrmImagePrint& D, const char* State)
{
    TsfSkinCheckRadioBox* Other = D.rdoPortrait->Checked() ? D.rdoLandscape : D.rdoPortrait;
    TsfSkinCheckRadioBox* Back = Other == D.rdoLandscape ? D.rdoPortrait : D.rdoLandscape;
    const double Turn = ClickAction(Other), TurnBack = ClickAction(Back), Again = ClickAction(Back);
    std::printf("orientation turned, %s (ms)   %8.2f\n", State, (Turn + TurnBack) / 2);
    std::printf("orientation shown clicked, %s (ms)   %8.2f\n", State, Again);
}

}  // namespace

int wmain(int, wchar_t**)
{
    StartBenchProgram(SystemTemp() + u"lm_bench_printstates\\");
    String Said;
    double Start = NowMs();
    auto D = OpenDialog(Said);
    std::printf("dialog opened, printer offered (ms)   %8.1f\n", NowMs() - Start);
    if (D->cbPrinter->Text().empty()) {
        std::fprintf(stderr, "no printer: start the benchmark's cupsd (scripts/bench-print-states.sh)\n");
        return 1;
    }
    const String Queue = D->cbPrinter->Text();
    Clicks(*D, "printer offered");

    if (!RunAndWait(u"cupsreject " + Queue)) {
        std::fprintf(stderr, "the queue goes on taking jobs\n");
        return 1;
    }
    Start = NowMs();
    const bool Printed = D->PrintImage();
    Pump();
    std::printf("print refused, to none offered (ms)   %8.1f\n", NowMs() - Start);
    RunAndWait(u"cupsaccept " + Queue);
    if (Printed || !D->cbPrinter->Text().empty()) {
        std::fprintf(stderr, "the refused print left a printer offered\n");
        return 1;
    }
    Clicks(*D, "none offered");
    D.reset();

    Start = NowMs();
    D = OpenDialog(Said);
    std::printf("dialog opened, offered again (ms)   %8.1f\n", NowMs() - Start);
    Clicks(*D, "offered again");
    D.reset();
    return 0;
}
