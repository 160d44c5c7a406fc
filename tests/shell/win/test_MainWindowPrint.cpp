// The main window's print command with real clicks: with a printer it shows
// the print dialog over the composed picture and leaves the user's clipboard
// alone; with none installed it says so (win64.test_MainWindowPrint_None
// runs against a print spooler without any printer); a queue that refused a
// job is offered again by the next print command
// (win64.test_MainWindowPrint_RefusingQueue adds it to the spooler).
#include "MainWindowFixture.h"

#include "../../framework/controls/win/PdfQueue.h"

#include "dialogs/win/ImagePrintForm.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Printers.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "shell/win/EditorCommands.h"
#include "skin/controls/win/SkinButtons.h"

namespace {

bool ExpectNoPrinter() { return getenv("LM_EXPECT_NO_PRINTER") != nullptr; }

class MainWindowPrint : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetPrinter(std::make_unique<TPrinter>());
    }
    void TearDown() override
    {
        SetPrinter(nullptr);
        MainWindowFixture::TearDown();
    }
    // Clicks the print button and runs Script in the print dialog once it
    // is on the screen; false when no dialog came.
    bool InPrintDialog(const std::function<void(TfrmImagePrint&)>& Script)
    {
        bool Ran = false;
        auto* Timer = new TTimer(Form);
        Timer->SetInterval(1);
        Timer->OnTimer = [&, Timer](TObject*) {
            TfrmImagePrint* D = nullptr;
            for (Integer I = 0; I < Screen->FormCount() && !D; ++I) D = dynamic_cast<TfrmImagePrint*>(Screen->Forms(I));
            if (!D || !IsWindowVisible(D->Handle())) return;
            Timer->SetEnabled(false);
            WaitShown(D);
            Script(*D);
            Ran = true;
        };
        Click(ScreenCentre(PrintButton()));
        const bool Came = guitest::PumpUntil([&] { return Ran; });
        Timer->SetEnabled(false);
        return Came;
    }
    // The print button as the user finds it.
    TsfSkinSpeedButton* PrintButton()
    {
        TsfSkinSpeedButton* B = Form->Commands().sbPrint;
        EXPECT_TRUE(B && B->Visible());
        return B;
    }
};

}  // namespace

TEST_F(MainWindowPrint, ThePrintButtonShowsTheDialogOverTheComposedPicture)
{
    if (ExpectNoPrinter() || getenv("LM_PRINT_QUEUE") == nullptr) GTEST_SKIP() << "no print queue";
    // A red band across the picture's top half.
    Doc()->SrcBmp()->FillRectS(0, 0, 300, 100, 0xFFFF0000);
    Doc()->Draw();
    Clipboard()->SetAsText(u"the user's words");
    Integer Shown = 0, Red = 0, Width = 0;
    String PageInfo, Title;
    auto* Timer = new TTimer(Form);
    Timer->SetInterval(1);
    Timer->OnTimer = [&](TObject*) {
        TfrmImagePrint* D = nullptr;
        for (Integer I = 0; I < Screen->FormCount() && !D; ++I) D = dynamic_cast<TfrmImagePrint*>(Screen->Forms(I));
        if (!D || !IsWindowVisible(D->Handle())) return;
        Timer->SetEnabled(false);
        ++Shown;
        WaitShown(D);
        Width = D->FImageWidth;
        PageInfo = D->lblPageInfo->Caption();
        Title = D->DocumentTitle;
        // The top of the fitted picture is red on the preview page.
        TBitmap32* B = D->Image->Bitmap();
        for (Integer Y = 0; Y < B->Height(); ++Y)
            for (Integer X = 0; X < B->Width(); ++X)
                if ((B->Pixel(X, Y) & 0xFFFFFF) == 0xFF0000) ++Red;
        Click(ScreenCentre(D->btnCancel));
    };
    Click(ScreenCentre(PrintButton()));
    EXPECT_TRUE(guitest::PumpUntil([&] { return Shown > 0; })) << "timed out waiting for the print dialog";
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Width, 300);
    EXPECT_EQ(PageInfo, u"1/1");
    // The print job (and a PDF printer's file) is named after the picture.
    ASSERT_FALSE(Form->Documents().FileName().empty());
    EXPECT_EQ(Title, ExtractFileName(Form->Documents().FileName()));
    EXPECT_NE(Title, EditionTitle);
    EXPECT_GT(Red, 1000);
    EXPECT_EQ(Clipboard()->AsText(), u"the user's words");
}

TEST_F(MainWindowPrint, WithoutAPrinterTheButtonSaysSo)
{
    if (!ExpectNoPrinter()) GTEST_SKIP() << "a printer may be installed";
    guitest::TMessageBoxCatcher Catcher;
    Click(ScreenCentre(PrintButton()));
    EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
        << "timed out waiting for the message box";
    ASSERT_EQ(Catcher.Boxes().size(), 1u);
    EXPECT_EQ(FromWStr(Catcher.Boxes()[0].Text.c_str()), GetLangText(1, 155));
    EXPECT_EQ(FromWStr(Catcher.Boxes()[0].Caption.c_str()), EditionTitle);
    EXPECT_EQ(ActiveFormWindow, nullptr);
}

// A queue that refused a job is dropped from the dialog that met the refusal
// (the spooler cannot tell it from a printer that is gone); the next print
// command offers it again, and once it takes jobs the picture is printed there.
TEST_F(MainWindowPrint, AQueueThatRefusedAJobIsOfferedAgainByTheNextPrintCommand)
{
    const String Queue = pdfqueue::Env("LM_REFUSING_QUEUE");
    if (ExpectNoPrinter() || Queue.empty() || pdfqueue::Env("LM_PRINT_QUEUE").empty())
        GTEST_SKIP() << "no queue to refuse jobs (the ctest test_MainWindowPrint_RefusingQueue adds one)";
    auto Remove = ScopeExit([&] { pdfqueue::RunAndWait(u"lpadmin -x " + Queue); });
    String Said;
    bool DroppedThere = false;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        const Integer At = D.cbPrinter->Items()->IndexOf(Queue);
        if (At < 0) {
            ADD_FAILURE() << "the spooler does not list " << UTF8Encode(Queue);
        } else {
            ChooseItem(D.cbPrinter, At);
            EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsreject " + Queue)) << "the queue goes on taking jobs";
            guitest::TMessageBoxCatcher Catcher;
            Click(ScreenCentre(D.btnOk));
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
                << "timed out waiting for the message";
            if (!Catcher.Boxes().empty()) Said = FromWStr(Catcher.Boxes()[0].Text.c_str());
            DroppedThere = D.cbPrinter->Items()->IndexOf(Queue) < 0;
            EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsaccept " + Queue)) << "the queue does not take jobs again";
        }
        Click(ScreenCentre(D.btnCancel));
    })) << "timed out waiting for the print dialog";
    EXPECT_EQ(Said, GetLangText(PrintText::PictureNotPrinted) + u"\n" +
                        Format(GetLangText(PrintText::PrinterNotReached), {Queue}));
    EXPECT_TRUE(DroppedThere);

    bool Offered = false;
    String Pdf;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        const Integer At = D.cbPrinter->Items()->IndexOf(Queue);
        Offered = At >= 0;
        if (Offered) {
            ChooseItem(D.cbPrinter, At);
            D.DocumentTitle = pdfqueue::UniqueTitle(u"OfferedAgain");
            guitest::TMessageBoxCatcher Catcher;
            Click(ScreenCentre(D.btnOk));
            Pdf = pdfqueue::WaitForPdf(D.DocumentTitle);
            EXPECT_TRUE(Catcher.Boxes().empty());
        }
        Click(ScreenCentre(D.btnCancel));
    })) << "timed out waiting for the print dialog the second time";
    EXPECT_TRUE(Offered) << UTF8Encode(Queue) << " is not offered again";
    EXPECT_FALSE(Pdf.empty());
    if (!Pdf.empty()) DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
}
