// The printer object against a real print queue (PdfQueue.h) for
// win64.test_Printers, and a cupsd without any queue for
// win64.test_Printers_None (LM_EXPECT_NO_PRINTER). Pages are rendered
// with pdftoppm and their pixels compared with what was drawn.
#include <gtest/gtest.h>

#include <cstdio>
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

// The spooler counts the sheets of a job in its page log: pages times copies.
Integer PrintedSheets(const String& Title)
{
    String Socket = Env("CUPS_SERVER");
    const String Log = WinePath(Socket.substr(0, Socket.rfind(u'/')) + u"/log/page_log");
    for (int Tries = 0; Tries < 100; ++Tries) {
        if (FILE* F = _wfopen(WStr(Log), L"rb")) {
            char Line[1024];
            Integer Sheets = -1;
            while (fgets(Line, sizeof Line, F)) {
                const std::string L = Line;
                const size_t Total = L.find(" total ");
                if (L.find(UTF8Encode(Title) + " ") != std::string::npos && Total != std::string::npos)
                    Sheets = atoi(L.c_str() + Total + 7);
            }
            fclose(F);
            if (Sheets >= 0) return Sheets;
        }
        Sleep(100);
    }
    return -1;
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
