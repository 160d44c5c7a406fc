#include "shell/win/ProgramEntry.h"

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "document/win/PictureReadAhead.h"
#include "foundation/win/Global_Win.h"
#include "framework/runtime/StepTimes.h"
#include "shell/MainLifecycle.h"
#include "shell/win/ErrorReports.h"
#include "shell/win/ZezavEzazerForm.h"

std::vector<String> ProgramArguments()
{
    std::vector<String> Args;
    int Count = 0;
    LPWSTR* Argv = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Argv) return Args;
    for (int I = 1; I < Count; ++I) Args.push_back(FromWStr(Argv[I]));
    LocalFree(Argv);
    return Args;
}

namespace {

// Runs Step; what it raises is handed to Report. Whether Step ran whole.
template <class F>
bool Reported(F Step, void (*Report)(const String&))
{
    try {
        Step();
        return true;
    } catch (const Exception& E) {
        Report(E.Message());
    } catch (const std::exception& E) {
        Report(UTF8ToString(E.what()));
    } catch (...) {
        Report(u"Unknown error");
    }
    return false;
}

// The end after the message loop: the settings first (the exit commands wrote
// them already; this catches a loop that ended otherwise), then every window,
// while each part of the program is still alive: what their destruction
// reports goes to the error stream.
void EndProgram()
{
    Reported(
        [] {
            if (auto* Main = dynamic_cast<TfrmZezavEzazer*>(Application->MainForm()))
                ReportExitError(Main->SaveState());
            Application->OnException = [](TObject*, Exception& E) { ReportExitError(E.Message()); };
            Application->DestroyComponents();
        },
        ReportExitError);
}

}  // namespace

int RunProgram(std::initializer_list<TApplication::TInstallProc> Installs)
{
    // A crash on any thread ends the program, reported, instead of leaving it
    // half alive (a worker gone, or a main thread whose stack ran out).
    InstallCrashGuard(ReportCrash);
    bool Handed = false;
    const bool Ran = Reported(
        [&] {
            MarkStep("entry");
            Application->Initialize(Installs);
            InitGlobals(u"LumatraStd", 5);
            LoadLangTable();
            // What reaches the message loop is told in the user's words.
            Application->OnException = [](TObject*, Exception& E) { ReportLoopError(E); };
            // A second start hands its picture (and its caller) to the running copy.
            const std::vector<String> Args = ProgramArguments();
            Handed = ActivatePrevInstance(MainTitleSuffix(LangColumn), Args.empty() ? String() : ExpandFileName(Args[0]),
                                          Args.size() >= 2 ? CalledAppIdOf(Args[1]) : 0);
            if (Handed) return;
            // The picture is decoded while the main window is built.
            if (!Args.empty()) StartPictureReadAhead(Args[0]);
            MarkStep("read-ahead started");
            Application->SetHintHidePause(20000);
            Application->CreateForm<TfrmZezavEzazer>(Args);
            MarkStep("window made");
            Application->Run();
        },
        ReportFatalError);
    if (Handed) return 0;
    EndProgram();
    return Ran ? 0 : 1;
}
