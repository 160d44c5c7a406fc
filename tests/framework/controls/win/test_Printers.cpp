// The printer object against a real print queue (PdfQueue.h) for
// win64.test_Printers, and a cupsd without any queue for
// win64.test_Printers_None (LM_EXPECT_NO_PRINTER). Pages are rendered
// with pdftoppm and their pixels compared with what was drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "ModalDriver.h"
#include "PdfQueue.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/Printers.h"
#include "framework/runtime/SysUtils.h"

using namespace pdfqueue;

namespace {

class PrinterQueue : public testing::Test {
protected:
    void SetUp() override
    {
        if (Env("LM_PRINT_QUEUE").empty()) GTEST_SKIP() << "no print queue (scripts/test.sh starts one)";
    }
};

} // namespace

// The tests' queue commands say whether the queue took them: a check that the
// queue now refuses jobs passed however the command ended. Every test's host
// commands give the status they ended with (an exit in the command too), and
// a failure is told as soon as it ends.
TEST_F(PrinterQueue, AQueueCommandThatFailsSaysSo)
{
    EXPECT_TRUE(RunAndWait(u"cupsaccept " + Env("LM_PRINT_QUEUE")));
    EXPECT_FALSE(RunAndWait(u"cupsreject LmNoSuchQueue"));
    EXPECT_FALSE(RunAndWait(u"(exit 3)"));
    EXPECT_EQ(hostcommand::RunOnHost(L"exit 3", {}, 20000), 3);
    EXPECT_EQ(hostcommand::RunOnHost(L"true; false", {}, 20000), 1);
    EXPECT_EQ(hostcommand::RunOnHost(L"sleep 5", {}, 300), -1) << "a command still running counts as ended";
}

TEST_F(PrinterQueue, ListsTheQueueAsTheDefault)
{
    TPrinter P;
    const String Queue = Env("LM_PRINT_QUEUE");
    ASSERT_GE(P.Printers()->IndexOf(Queue), 0);
    EXPECT_EQ(P.Printers()->Strings(P.PrinterIndex()), Queue);
    // A4 at 300 dots per inch, upright until turned.
    EXPECT_EQ(P.PixelsPerInch(), 300);
    EXPECT_NEAR(P.PageWidth(), 2479, 60);
    EXPECT_NEAR(P.PageHeight(), 3508, 60);
    EXPECT_EQ(P.Orientation(), poPortrait);
    const Integer Width = P.PageWidth(), Height = P.PageHeight();
    P.SetOrientation(poLandscape);
    EXPECT_EQ(P.Orientation(), poLandscape);
    EXPECT_EQ(P.PageWidth(), Height);
    EXPECT_EQ(P.PageHeight(), Width);
    P.SetCopies(3);
    EXPECT_EQ(P.Copies(), 3);
    P.SetCopies(0);
    EXPECT_EQ(P.Copies(), 1);
    EXPECT_THROW(P.SetPrinterIndex(P.Printers()->Count()), EPrinter);
    EXPECT_THROW(P.EndDoc(), EPrinter);
    EXPECT_THROW(P.NewPage(), EPrinter);
}

// Reading the list again keeps the printer chosen, with the settings given
// it, while the system lists it, wherever it now stands in the list; one the
// system no longer lists gives way to the default printer and its settings.
TEST_F(PrinterQueue, RefreshKeepsTheChosenPrinterWhileItIsListed)
{
    TPrinter P;
    const String Queue = Env("LM_PRINT_QUEUE"), Gone = u"Gone printer";
    P.Printers()->Insert(0, Gone);
    P.SetPrinterIndex(P.Printers()->IndexOf(Queue));
    P.SetCopies(3);
    P.SetOrientation(poLandscape);
    P.Refresh();
    EXPECT_LT(P.Printers()->IndexOf(Gone), 0);
    EXPECT_EQ(P.Printers()->Strings(P.PrinterIndex()), Queue);
    EXPECT_EQ(P.Copies(), 3);
    EXPECT_EQ(P.Orientation(), poLandscape);

    P.Printers()->Add(Gone);
    P.SetPrinterIndex(P.Printers()->IndexOf(Gone));
    P.Refresh();
    EXPECT_EQ(P.Printers()->Strings(P.PrinterIndex()), Queue);
    EXPECT_EQ(P.Copies(), 1);
    EXPECT_EQ(P.Orientation(), poPortrait);
}

// The default printer's settings, the set-up dialog's paper too, stay with
// it however the printers are asked for anew or the same printer is chosen
// again.
TEST_F(PrinterQueue, TheDefaultPrinterKeepsItsSettingsOnEveryRoad)
{
    const String Queue = Env("LM_PRINT_QUEUE");
    const struct {
        const char* What;
        std::function<void(TPrinter&)> Road;
    } Roads[] = {
        {"listed anew", [](TPrinter& P) { P.Relist(); }},
        {"refreshed", [](TPrinter& P) { P.Refresh(); }},
        {"chosen again by its number", [&](TPrinter& P) { P.SetPrinterIndex(P.Printers()->IndexOf(Queue)); }},
        {"chosen again as the default", [](TPrinter& P) { P.SetPrinterIndex(-1); }},
    };
    for (const auto& R : Roads) {
        SCOPED_TRACE(R.What);
        TPrinter P;
        ASSERT_EQ(P.Printers()->Strings(P.PrinterIndex()), Queue);
        const Integer A4Height = P.PageHeight();
        std::vector<uint8_t> Settings = P.DevMode();
        auto* Mode = reinterpret_cast<DEVMODEW*>(Settings.data());
        Mode->dmPaperSize = DMPAPER_LETTER;
        Mode->dmFields |= DM_PAPERSIZE;
        P.SetDevMode(Mode);
        const Integer LetterHeight = P.PageHeight();
        ASSERT_LT(LetterHeight, A4Height - 100);
        P.SetOrientation(poLandscape);
        P.SetCopies(2);
        R.Road(P);
        R.Road(P);
        EXPECT_EQ(P.Printers()->Strings(P.PrinterIndex()), Queue);
        EXPECT_EQ(P.Orientation(), poLandscape);
        EXPECT_EQ(P.Copies(), 2);
        EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(P.DevMode().data())->dmPaperSize, DMPAPER_LETTER);
        EXPECT_EQ(P.PageWidth(), LetterHeight);
    }
}

// A second queue (LM_OTHER_QUEUE), added to the run's cupsd before this
// program starts (the ctest test_Printers_OtherDefault), that the test makes
// the system's default printer for a while.
class PrinterOtherDefault : public PrinterQueue {
protected:
    String Queue, Other;
    void SetUp() override
    {
        PrinterQueue::SetUp();
        if (IsSkipped()) return;
        Queue = Env("LM_PRINT_QUEUE");
        Other = Env("LM_OTHER_QUEUE");
        if (Other.empty()) GTEST_SKIP() << "no second queue (the ctest test_Printers_OtherDefault adds one)";
    }
    void TearDown() override
    {
        if (Other.empty()) return;
        SetDefaultPrinterW(WStr(Queue));
        RunAndWait(u"lpadmin -x " + Other);
    }
    static String Chosen(TPrinter& P) { return P.Printers()->Strings(P.PrinterIndex()); }
    // The printer the settings were read for.
    static String SettingsOf(TPrinter& P)
    {
        return FromWStr(reinterpret_cast<const DEVMODEW*>(P.DevMode().data())->dmDeviceName);
    }
};

// Settings belong to the printer they were made for. Those of the default
// printer that were only read go with it when the system names another
// default; those the user gave keep their printer chosen, while the
// default printer chosen again starts from its own.
TEST_F(PrinterOtherDefault, SettingsStayWithThePrinterTheyWereMadeFor)
{
    TPrinter P;
    ASSERT_GE(P.Printers()->IndexOf(Other), 0) << "the spooler does not list " << UTF8Encode(Other);
    ASSERT_EQ(Chosen(P), Queue);
    ASSERT_EQ(SettingsOf(P), Queue);
    ASSERT_TRUE(SetDefaultPrinterW(WStr(Other)));
    EXPECT_EQ(Chosen(P), Other);
    EXPECT_EQ(SettingsOf(P), Other);
    P.Relist();
    EXPECT_EQ(Chosen(P), Other);
    EXPECT_EQ(SettingsOf(P), Other);

    P.SetOrientation(poLandscape);
    P.SetCopies(3);
    ASSERT_TRUE(SetDefaultPrinterW(WStr(Queue)));
    P.Relist();
    EXPECT_EQ(Chosen(P), Other);
    EXPECT_EQ(SettingsOf(P), Other);
    EXPECT_EQ(P.Orientation(), poLandscape);
    EXPECT_EQ(P.Copies(), 3);

    P.SetPrinterIndex(-1);
    EXPECT_EQ(Chosen(P), Queue);
    EXPECT_EQ(SettingsOf(P), Queue);
    EXPECT_EQ(P.Orientation(), poPortrait);
    EXPECT_EQ(P.Copies(), 1);
}

// Shapes land where they were drawn, within a pixel of the rendered page, on
// every page, upright and turned.
TEST_F(PrinterQueue, PagesRenderWithTheShapesWhereTheyWereDrawn)
{
    constexpr int Dpi = 50;  // 6 printer pixels to one rendered pixel
    for (TPrinterOrientation Orientation : {poPortrait, poLandscape}) {
        TPrinter P;
        P.SetOrientation(Orientation);
        const String Title = UniqueTitle(Orientation == poPortrait ? u"Portrait" : u"Landscape");
        P.SetTitle(Title);
        const int OffX = GetDeviceCaps(P.Handle(), PHYSICALOFFSETX);
        const int OffY = GetDeviceCaps(P.Handle(), PHYSICALOFFSETY);
        const int PaperW = GetDeviceCaps(P.Handle(), PHYSICALWIDTH);
        const int PaperH = GetDeviceCaps(P.Handle(), PHYSICALHEIGHT);
        const TRect Boxes[] = {Rect(600, 900, 1200, 1500), Rect(300, 120, 1800, 420)};
        P.BeginDoc();
        EXPECT_TRUE(P.Printing());
        EXPECT_THROW(P.BeginDoc(), EPrinter);
        EXPECT_THROW(P.SetOrientation(poPortrait), EPrinter);
        for (size_t Page = 0; Page < std::size(Boxes); ++Page) {
            if (Page) P.NewPage();
            P.Canvas()->Brush()->SetColor(clBlack);
            P.Canvas()->FillRect(Boxes[Page]);
        }
        EXPECT_EQ(P.PageNumber(), 2);
        P.EndDoc();
        EXPECT_FALSE(P.Printing());
        EXPECT_FALSE(P.Aborted());

        const String Pdf = WaitForPdf(Title);
        ASSERT_FALSE(Pdf.empty()) << "no PDF for " << UTF8Encode(Title);
        std::vector<TPage> Pages = RenderPdf(Pdf, Dpi);
        DeleteFileW(WStr(WinePath(Pdf)));
        ASSERT_EQ(Pages.size(), std::size(Boxes));
        for (size_t Page = 0; Page < Pages.size(); ++Page) {
            const TPage& R = Pages[Page];
            EXPECT_NEAR(R.Width, PaperW * Dpi / 300.0, 1.0);
            EXPECT_NEAR(R.Height, PaperH * Dpi / 300.0, 1.0);
            const TRect Want = Boxes[Page];
            const TRect Got = R.DarkBox();
            EXPECT_NEAR(Got.Left, (Want.Left + OffX) * Dpi / 300.0, 1.0) << Page;
            EXPECT_NEAR(Got.Top, (Want.Top + OffY) * Dpi / 300.0, 1.0) << Page;
            EXPECT_NEAR(Got.Right, (Want.Right + OffX) * Dpi / 300.0, 1.0) << Page;
            EXPECT_NEAR(Got.Bottom, (Want.Bottom + OffY) * Dpi / 300.0, 1.0) << Page;
        }
    }
}

TEST_F(PrinterQueue, AbortedDocumentPrintsNothing)
{
    TPrinter P;
    const String Title = UniqueTitle(u"Aborted");
    P.SetTitle(Title);
    P.BeginDoc();
    P.Canvas()->Rectangle(10, 10, 100, 100);
    P.Abort();
    EXPECT_TRUE(P.Aborted());
    EXPECT_FALSE(P.Printing());
    // The next document prints; the aborted one never appears.
    const String Next = UniqueTitle(u"AfterAbort");
    P.SetTitle(Next);
    P.BeginDoc();
    P.EndDoc();
    const String NextPdf = WaitForPdf(Next);
    EXPECT_FALSE(NextPdf.empty());
    DeleteFileW(WStr(WinePath(NextPdf)));
    WIN32_FIND_DATAW Data;
    HANDLE Find = FindFirstFileW(WStr(WinePath(Env("LM_PDF_DIR") + u"/" + Title + u"*")), &Data);
    EXPECT_EQ(Find, INVALID_HANDLE_VALUE);
    if (Find != INVALID_HANDLE_VALUE) FindClose(Find);
}

TEST_F(PrinterQueue, CopiesReachTheSpooler)
{
    for (Integer Copies : {1, 3}) {
        TPrinter P;
        P.SetCopies(Copies);
        const String Title = UniqueTitle(u"Copies");
        P.SetTitle(Title);
        P.BeginDoc();
        P.Canvas()->Rectangle(100, 100, 400, 400);
        P.NewPage();
        P.EndDoc();
        const String Pdf = WaitForPdf(Title);
        EXPECT_FALSE(Pdf.empty());
        DeleteFileW(WStr(WinePath(Pdf)));
        EXPECT_EQ(PrintedSheets(Title), 2 * Copies) << Copies;
    }
}

// The printer dialogs hand what was chosen in them to the program's printer.
TEST_F(PrinterQueue, DialogsSetThePrinter)
{
    SetPrinter(std::make_unique<TPrinter>());
    ASSERT_EQ(Printer->Orientation(), poPortrait);
    TPrinterSetupDialog Setup(nullptr);
    {
        // The landscape button (rad2) of the set-up dialog, then OK.
        guitest::TModalDriver Driver(L"#32770", [](HWND D) {
            SendMessageW(GetDlgItem(D, 0x421), BM_CLICK, 0, 0);
            PostMessageW(D, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(Setup.Execute());
    }
    EXPECT_EQ(Printer->Orientation(), poLandscape);
    EXPECT_GT(Printer->PageWidth(), Printer->PageHeight());

    TPrintDialog Print(nullptr);
    {
        // The copies field (edt3), then OK.
        guitest::TModalDriver Driver(L"#32770", [](HWND D) {
            SetDlgItemInt(D, 0x482, 4, FALSE);
            PostMessageW(D, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(Print.Execute());
    }
    EXPECT_EQ(Print.Copies(), 4);
    EXPECT_EQ(Printer->Copies(), 4);
    EXPECT_EQ(Printer->Orientation(), poLandscape);
    {
        guitest::TModalDriver Driver(L"#32770", [](HWND D) {
            SetDlgItemInt(D, 0x482, 7, FALSE);
            PostMessageW(D, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_FALSE(Print.Execute());
    }
    EXPECT_EQ(Printer->Copies(), 4);
    SetPrinter(nullptr);
}

TEST(NoPrinter, EverythingSaysSoWithoutCrashing)
{
    if (Env("LM_EXPECT_NO_PRINTER").empty()) GTEST_SKIP() << "a printer may be installed";
    TPrinter P;
    EXPECT_EQ(P.Printers()->Count(), 0);
    EXPECT_EQ(P.PrinterIndex(), -1);
    EXPECT_FALSE(P.Printing());
    const struct {
        const char* What;
        std::function<void()> Call;
    } Calls[] = {
        {"BeginDoc", [&] { P.BeginDoc(); }},
        {"PageWidth", [&] { P.PageWidth(); }},
        {"Orientation", [&] { P.Orientation(); }},
        {"SetCopies", [&] { P.SetCopies(2); }},
        {"Canvas", [&] { P.Canvas(); }},
    };
    for (const auto& C : Calls) {
        try {
            C.Call();
            ADD_FAILURE() << C.What << " did not raise";
        } catch (const EPrinter& E) {
            EXPECT_EQ(E.Message(), u"No printer is installed") << C.What;
        }
    }
    EXPECT_THROW(P.SetPrinterIndex(0), EPrinter);
    P.SetPrinterIndex(-1);
    EXPECT_THROW(P.EndDoc(), EPrinter);
    EXPECT_THROW(P.Abort(), EPrinter);
    EXPECT_FALSE(P.Printing());
}
