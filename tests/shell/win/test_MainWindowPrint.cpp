// The main window's print command with real clicks: with a printer it shows
// the print dialog over the composed picture and leaves the user's clipboard
// alone; with none installed it says so (win64.test_MainWindowPrint_None
// runs against a print spooler without any printer); the next print command
// keeps what the user chose for the printer; a queue that refused a
// job is offered again by the next print command, and a default printer that
// refused one is printed on again, with what the user set, after every queue
// refused one too (win64.test_MainWindowPrint_RefusingQueue adds a second
// queue to the spooler).
#include "MainWindowFixture.h"

#include "../../framework/controls/win/ModalDriver.h"
#include "../../framework/controls/win/PdfQueue.h"

#include "dialogs/win/ImagePrintForm.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Printers.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "shell/win/EditorCommands.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"

namespace {

bool ExpectNoPrinter() { return getenv("LM_EXPECT_NO_PRINTER") != nullptr; }

void TypeInto(TControl* Edit, const String& Text)
{
    POINT P{Edit->Left() + 12, Edit->Top() + Edit->Height() / 2};
    ::ClientToScreen(Edit->Parent()->Handle(), &P);
    Click(TPoint{P.x, P.y});
    for (Integer I = 0; I < 12; ++I) QueueKey(I == 0 ? VK_END : VK_BACK);
    guitest::Pump();
    guitest::TypeUnicode(Text);
}

// What the print dialog shows of the printer's settings.
struct TShownSettings {
    String Printer;
    bool Landscape = false, WidePage = false;
    double Copies = 0;
    Integer PageHeight = 0;
};

TShownSettings ShownSettings(TfrmImagePrint& D)
{
    TShownSettings S;
    S.Printer = D.cbPrinter->Text();
    S.Landscape = D.rdoLandscape->Checked() && !D.rdoPortrait->Checked();
    S.WidePage = D.Image->Width() > D.Image->Height();
    S.Copies = D.seCopies->Value();
    S.PageHeight = D.Image->Height();
    return S;
}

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
        const bool Came = guitest::PumpUntil([&] { return Ran; }, 30000);
        Timer->SetEnabled(false);
        return Came;
    }
    // Both queues refuse jobs and Print is clicked once for each, the default
    // tried first, then the one standing in for it: what each box said is
    // added to Said. The dialog then offers none.
    void PrintUntilNoneOffered(TfrmImagePrint& D, const String& Default, const String& Other,
                               std::vector<String>& Said)
    {
        EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsreject " + Default + u" " + Other)) << "the queues go on taking jobs";
        guitest::TMessageBoxCatcher Catcher;
        for (const char16_t* What : {u"RefusedByDefault", u"RefusedByOther"}) {
            D.DocumentTitle = pdfqueue::UniqueTitle(What);
            Click(ScreenCentre(D.btnOk));
            const size_t Before = Said.size();
            EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() > Before; }))
                << "timed out waiting for the message";
            if (Catcher.Boxes().size() > Before) Said.push_back(FromWStr(Catcher.Boxes().back().Text.c_str()));
        }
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
        ClickToClose(D, D->btnCancel);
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

// What the user chose for the printer (the orientation and the copies in the
// dialog, the paper and orientation in the system's set-up) comes back with
// the next print command, whether the dialog was cancelled or printed, and
// the pages printed have it.
TEST_F(MainWindowPrint, TheNextPrintCommandKeepsOrientationCopiesAndTheSetUpsChoice)
{
    const String Queue = pdfqueue::Env("LM_PRINT_QUEUE");
    if (ExpectNoPrinter() || Queue.empty()) GTEST_SKIP() << "no print queue";
    TShownSettings First, Cancelled, Printed, SetUp, Reopened;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        First = ShownSettings(D);
        Click(ScreenCentre(D.rdoLandscape));
        TypeInto(D.seCopies, u"2");
        EXPECT_TRUE(D.rdoLandscape->Checked());
        EXPECT_EQ(D.seCopies->Value(), 2);
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog";
    EXPECT_EQ(First.Printer, Queue);
    EXPECT_FALSE(First.Landscape);
    EXPECT_EQ(First.Copies, 1);

    String Title, Pdf;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        Cancelled = ShownSettings(D);
        D.DocumentTitle = Title = pdfqueue::UniqueTitle(u"Kept");
        guitest::TMessageBoxCatcher Catcher;
        Click(ScreenCentre(D.btnOk));
        Pdf = pdfqueue::WaitForPdf(Title);
        EXPECT_TRUE(Catcher.Boxes().empty());
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the second time";
    EXPECT_EQ(Cancelled.Printer, Queue);
    EXPECT_TRUE(Cancelled.Landscape);
    EXPECT_TRUE(Cancelled.WidePage);
    EXPECT_EQ(Cancelled.Copies, 2);
    ASSERT_FALSE(Pdf.empty());
    const std::vector<pdfqueue::TPage> Pages = pdfqueue::RenderPdf(Pdf, 20);
    DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_GT(Pages[0].Width, Pages[0].Height) << "not a landscape page";
    EXPECT_EQ(pdfqueue::PrintedSheets(Title), 2);

    // The system's set-up, by clicks: portrait, on another paper.
    String Paper;
    bool Chosen = false;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        Printed = ShownSettings(D);
        {
            guitest::TModalDriver Driver(L"#32770", [&](HWND Setup) {
                HWND Papers = GetDlgItem(Setup, 0x471), Portrait = GetDlgItem(Setup, 0x420);
                // Letter paper: shorter than the queue's A4 for its width.
                const wchar_t* Letter = nullptr;
                for (const wchar_t* Name : {L"US Letter", L"Letter"})
                    if (Papers && !Letter && SendMessageW(Papers, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(Name)) != CB_ERR)
                        Letter = Name;
                if (!Papers || !Portrait || !Letter) {
                    ADD_FAILURE() << "no letter paper or portrait button in the set-up dialog";
                } else {
                    Paper = FromWStr(Letter);
                    EXPECT_TRUE(guitest::PickInComboBox(Papers, Letter)) << "the paper was not chosen";
                    EXPECT_TRUE(guitest::ClickWindowUntil(
                        Portrait, [&] { return SendMessageW(Portrait, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
                        << "portrait was not chosen";
                }
                guitest::ClickWindowUntil(GetDlgItem(Setup, IDOK), [&] { return guitest::DialogClosed(Setup); });
            });
            Click(ScreenCentre(D.btnPrinterSetup));
            Chosen = guitest::PumpUntil([&] { return Driver.Found() && !guitest::FindProcessWindow(L"#32770"); });
        }
        SetUp = ShownSettings(D);
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the third time";
    EXPECT_TRUE(Chosen) << "timed out waiting for the set-up dialog to close";
    EXPECT_EQ(Printed.Printer, Queue);
    EXPECT_TRUE(Printed.Landscape);
    EXPECT_EQ(Printed.Copies, 2);
    EXPECT_FALSE(SetUp.Landscape);
    EXPECT_NE(SetUp.PageHeight, First.PageHeight) << "the paper " << UTF8Encode(Paper) << " has the first one's shape";

    // The printer chosen again in the dialog's list keeps them too.
    TShownSettings ChosenAgain;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        Reopened = ShownSettings(D);
        ChooseItem(D.cbPrinter, D.cbPrinter->ItemIndex());
        ChosenAgain = ShownSettings(D);
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the fourth time";
    for (const TShownSettings* S : {&Reopened, &ChosenAgain}) {
        SCOPED_TRACE(S == &Reopened ? "reopened" : "chosen again");
        EXPECT_EQ(S->Printer, Queue);
        EXPECT_FALSE(S->Landscape);
        EXPECT_EQ(S->PageHeight, SetUp.PageHeight) << "the paper " << UTF8Encode(Paper) << " was not kept";
        EXPECT_EQ(S->Copies, 2);
    }
}

// The default printer refuses a job of 2 landscape copies: the dialog says so
// and shows another printer standing in, with the copies it shows. Once the
// default takes jobs again, the next print command shows it again, with what
// the user gave it, and prints there: the stand-in lasted for that print.
TEST_F(MainWindowPrint, TheDefaultPrinterThatRefusedAJobIsBackAtTheNextPrintCommand)
{
    const String Default = pdfqueue::Env("LM_PRINT_QUEUE"), Other = pdfqueue::Env("LM_REFUSING_QUEUE");
    if (ExpectNoPrinter() || Default.empty() || Other.empty())
        GTEST_SKIP() << "no second queue (the ctest test_MainWindowPrint_RefusingQueue adds one)";
    auto Accept = ScopeExit([&] { pdfqueue::RunAndWait(u"cupsaccept " + Default); });
    String Said;
    TShownSettings First, StandingIn;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        First = ShownSettings(D);
        Click(ScreenCentre(D.rdoLandscape));
        TypeInto(D.seCopies, u"2");
        EXPECT_TRUE(D.rdoLandscape->Checked());
        EXPECT_EQ(D.seCopies->Value(), 2);
        EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsreject " + Default)) << "the queue goes on taking jobs";
        guitest::TMessageBoxCatcher Catcher;
        D.DocumentTitle = pdfqueue::UniqueTitle(u"Refused");
        Click(ScreenCentre(D.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
            << "timed out waiting for the message";
        if (!Catcher.Boxes().empty()) Said = FromWStr(Catcher.Boxes()[0].Text.c_str());
        StandingIn = ShownSettings(D);
        EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsaccept " + Default)) << "the queue does not take jobs again";
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog";
    EXPECT_EQ(First.Printer, Default);
    EXPECT_EQ(Said, GetLangText(PrintText::PictureNotPrinted) + u"\n" +
                        Format(GetLangText(PrintText::PrinterNotReached), {Default}));
    EXPECT_EQ(StandingIn.Printer, Other);
    EXPECT_EQ(StandingIn.Copies, 2);

    TShownSettings Next;
    String Title, Pdf;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        Next = ShownSettings(D);
        D.DocumentTitle = Title = pdfqueue::UniqueTitle(u"DefaultBack");
        guitest::TMessageBoxCatcher Catcher;
        Click(ScreenCentre(D.btnOk));
        Pdf = pdfqueue::WaitForPdf(Title);
        EXPECT_TRUE(Catcher.Boxes().empty());
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the second time";
    EXPECT_EQ(Next.Printer, Default);
    EXPECT_TRUE(Next.Landscape);
    EXPECT_TRUE(Next.WidePage);
    EXPECT_EQ(Next.Copies, 2);
    ASSERT_FALSE(Pdf.empty());
    const std::vector<pdfqueue::TPage> Pages = pdfqueue::RenderPdf(Pdf, 20);
    DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_GT(Pages[0].Width, Pages[0].Height) << "not a landscape page";
    EXPECT_EQ(pdfqueue::PrintedOn(Title), Default);
    EXPECT_EQ(pdfqueue::PrintedSheets(Title), 2);
}

// The user sets up the default printer on letter paper, turns its page and
// asks for 2 copies; then every queue refuses jobs: Print tries the default,
// then the queue standing in for it, whose own upright page the dialog shows,
// and then names none, showing the default's turned letter page and 2 copies
// that print once it takes jobs again. Then Print prints what the user set
// there (it printed upright on the upright radio, given to the default as the
// user's), and the next print command shows it. (Before the next test, which
// removes the second queue.)
TEST_F(MainWindowPrint, AfterEveryQueueRefusedAJobTheDefaultPrintsWhatTheUserSet)
{
    const String Default = pdfqueue::Env("LM_PRINT_QUEUE"), Other = pdfqueue::Env("LM_REFUSING_QUEUE");
    if (ExpectNoPrinter() || Default.empty() || Other.empty())
        GTEST_SKIP() << "no second queue (the ctest test_MainWindowPrint_RefusingQueue adds one)";
    auto Accept = ScopeExit([&] { pdfqueue::RunAndWait(u"cupsaccept " + Default + u" " + Other); });
    TShownSettings First, Set, NoneOffered, Printed;
    std::vector<String> Said;
    String Title, Pdf;
    bool SetUpClosed = false;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        First = ShownSettings(D);
        {
            // The system's set-up, by clicks: letter paper, shorter than the queue's A4 for its width.
            guitest::TModalDriver Driver(L"#32770", [&](HWND Setup) {
                HWND Papers = GetDlgItem(Setup, 0x471);
                const wchar_t* Letter = nullptr;
                for (const wchar_t* Name : {L"US Letter", L"Letter"})
                    if (Papers && !Letter &&
                        SendMessageW(Papers, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(Name)) != CB_ERR)
                        Letter = Name;
                if (!Letter)
                    ADD_FAILURE() << "no letter paper in the set-up dialog";
                else
                    EXPECT_TRUE(guitest::PickInComboBox(Papers, Letter)) << "the paper was not chosen";
                guitest::ClickWindowUntil(GetDlgItem(Setup, IDOK), [&] { return guitest::DialogClosed(Setup); });
            });
            Click(ScreenCentre(D.btnPrinterSetup));
            SetUpClosed =
                guitest::PumpUntil([&] { return Driver.Found() && !guitest::FindProcessWindow(L"#32770"); });
        }
        Click(ScreenCentre(D.rdoLandscape));
        TypeInto(D.seCopies, u"2");
        Set = ShownSettings(D);
        PrintUntilNoneOffered(D, Default, Other, Said);
        NoneOffered = ShownSettings(D);
        EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsaccept " + Default)) << "the queue does not take jobs again";
        EXPECT_TRUE(guitest::PumpUntil([] { return !guitest::FindProcessWindow(L"#32770"); }))
            << "timed out waiting for the message box to go";
        D.DocumentTitle = Title = pdfqueue::UniqueTitle(u"UsersSettings");
        guitest::TMessageBoxCatcher Catcher;
        Click(ScreenCentre(D.btnOk));
        Pdf = pdfqueue::WaitForPdf(Title);
        EXPECT_TRUE(Catcher.Boxes().empty());
        Printed = ShownSettings(D);
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog";
    EXPECT_TRUE(SetUpClosed) << "timed out waiting for the set-up dialog to close";
    EXPECT_EQ(Set.Printer, Default);
    EXPECT_TRUE(Set.Landscape);
    EXPECT_NE(Set.PageHeight, First.PageHeight) << "the letter paper has the A4 page's shape";
    const auto Refused = [](const String& Name) {
        return GetLangText(PrintText::PictureNotPrinted) + u"\n" +
               Format(GetLangText(PrintText::PrinterNotReached), {Name});
    };
    EXPECT_EQ(Said, (std::vector<String>{Refused(Default), Refused(Other)}));
    // No printer named, and what prints once the default takes jobs again:
    // not the stand-in's own upright page.
    EXPECT_EQ(NoneOffered.Printer, String());
    EXPECT_TRUE(NoneOffered.Landscape) << "the dialog shows the stand-in's upright page";
    EXPECT_TRUE(NoneOffered.WidePage);
    EXPECT_EQ(NoneOffered.PageHeight, Set.PageHeight) << "not the default's letter page";
    EXPECT_EQ(NoneOffered.Copies, 2);
    EXPECT_EQ(Printed.Printer, Default);
    EXPECT_TRUE(Printed.Landscape);
    EXPECT_EQ(Printed.PageHeight, Set.PageHeight);
    ASSERT_FALSE(Pdf.empty()) << "nothing printed";
    const std::vector<pdfqueue::TPage> Pages = pdfqueue::RenderPdf(Pdf, 20);
    DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
    ASSERT_EQ(Pages.size(), 1u);
    // Letter turned, at 20 dots per inch: 220 x 170 (A4 turned: 234 x 165).
    EXPECT_NEAR(Pages[0].Width, 220, 2) << "not a landscape letter page";
    EXPECT_NEAR(Pages[0].Height, 170, 2) << "not a landscape letter page";
    EXPECT_EQ(pdfqueue::PrintedOn(Title), Default);
    EXPECT_EQ(pdfqueue::PrintedSheets(Title), 2);

    TShownSettings Next;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        Next = ShownSettings(D);
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the second time";
    EXPECT_EQ(Next.Printer, Default);
    EXPECT_TRUE(Next.Landscape);
    EXPECT_EQ(Next.PageHeight, Set.PageHeight);
    EXPECT_EQ(Next.Copies, 2);
}

// The same road with the user's Landscape and 2 copies on the default: once
// every queue refused a job the dialog shows them, the default's wide page
// and 2, not the last stand-in's own upright page and radio. The user clicks
// Portrait: the preview turns upright, and once the default takes jobs
// again Print prints Portrait, 2 copies, as shown (it printed Landscape: the
// Portrait clicked was the stand-in's, and its click changed nothing). The
// next print command shows the user's Portrait.
TEST_F(MainWindowPrint, AfterEveryQueueRefusedAJobTheOrientationClickedIsWhatPrints)
{
    const String Default = pdfqueue::Env("LM_PRINT_QUEUE"), Other = pdfqueue::Env("LM_REFUSING_QUEUE");
    if (ExpectNoPrinter() || Default.empty() || Other.empty())
        GTEST_SKIP() << "no second queue (the ctest test_MainWindowPrint_RefusingQueue adds one)";
    auto Accept = ScopeExit([&] { pdfqueue::RunAndWait(u"cupsaccept " + Default + u" " + Other); });
    TShownSettings Set, NoneOffered, Turned, Printed;
    std::vector<String> Said;
    bool TurnedOnTheScreen = false;
    String Title, Pdf;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        EXPECT_TRUE(ClickUntil(D.rdoLandscape, [&] { return D.rdoLandscape->Checked(); }, "the click on Landscape"));
        TypeInto(D.seCopies, u"2");
        EXPECT_TRUE(guitest::PumpUntil([&] { return D.seCopies->Value() == 2; })) << "the copies were not typed";
        Set = ShownSettings(D);
        PrintUntilNoneOffered(D, Default, Other, Said);
        NoneOffered = ShownSettings(D);
        EXPECT_TRUE(guitest::PumpUntil([] { return !guitest::FindProcessWindow(L"#32770"); }))
            << "timed out waiting for the message box to go";
        const auto Upright = [&] { return D.rdoPortrait->Checked() && D.Image->Height() > D.Image->Width(); };
        EXPECT_TRUE(ClickUntil(D.rdoPortrait, Upright, "the click on Portrait"));
        Turned = ShownSettings(D);
        // The screen shows the upright page.
        POINT P{0, 0};
        ::ClientToScreen(D.Image->Handle(), &P);
        TurnedOnTheScreen = guitest::WaitForScreen(TRect{P.x, P.y, P.x + D.Image->Width(), P.y + D.Image->Height()});
        EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsaccept " + Default)) << "the queue does not take jobs again";
        D.DocumentTitle = Title = pdfqueue::UniqueTitle(u"PortraitClicked");
        guitest::TMessageBoxCatcher Catcher;
        Click(ScreenCentre(D.btnOk));
        Pdf = pdfqueue::WaitForPdf(Title);
        EXPECT_TRUE(Catcher.Boxes().empty());
        Printed = ShownSettings(D);
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog";
    EXPECT_EQ(Said.size(), 2u);
    EXPECT_EQ(Set.Printer, Default);
    EXPECT_TRUE(Set.Landscape);
    EXPECT_EQ(NoneOffered.Printer, String());
    EXPECT_TRUE(NoneOffered.Landscape) << "the dialog shows the stand-in's upright page";
    EXPECT_TRUE(NoneOffered.WidePage) << "the preview shows the stand-in's upright page";
    EXPECT_EQ(NoneOffered.PageHeight, Set.PageHeight);
    EXPECT_EQ(NoneOffered.Copies, 2);
    EXPECT_FALSE(Turned.Landscape);
    EXPECT_FALSE(Turned.WidePage) << "the preview did not turn";
    EXPECT_TRUE(TurnedOnTheScreen);
    EXPECT_EQ(Printed.Printer, Default);
    EXPECT_FALSE(Printed.Landscape);
    ASSERT_FALSE(Pdf.empty()) << "nothing printed";
    const std::vector<pdfqueue::TPage> Pages = pdfqueue::RenderPdf(Pdf, 20);
    DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_LT(Pages[0].Width, Pages[0].Height) << "a landscape page under the Portrait shown";
    EXPECT_EQ(pdfqueue::PrintedOn(Title), Default);
    EXPECT_EQ(pdfqueue::PrintedSheets(Title), 2);

    TShownSettings Next;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        Next = ShownSettings(D);
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the second time";
    EXPECT_EQ(Next.Printer, Default);
    EXPECT_FALSE(Next.Landscape);
    EXPECT_EQ(Next.Copies, 2);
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
        ClickToClose(&D, D.btnCancel);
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
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the second time";
    EXPECT_TRUE(Offered) << UTF8Encode(Queue) << " is not offered again";
    EXPECT_FALSE(Pdf.empty());
    if (!Pdf.empty()) DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
}

// The printer the user chose refuses a job of 2 copies: the default printer
// stands in for it, showing 2. The system's set-up ended there with nothing
// picked prints the 2 copies shown on the printer standing in, and chooses
// nothing: once the chosen printer takes jobs again, the next print command
// shows it, with the copies the user gave it, and prints there.
TEST_F(MainWindowPrint, TheSetUpEndedOnThePrinterStandingInChoosesNothing)
{
    const String Default = pdfqueue::Env("LM_PRINT_QUEUE"), Chosen = pdfqueue::Env("LM_REFUSING_QUEUE");
    if (ExpectNoPrinter() || Default.empty() || Chosen.empty())
        GTEST_SKIP() << "no second queue (the ctest test_MainWindowPrint_StandIn adds one)";
    auto Accept = ScopeExit([&] { pdfqueue::RunAndWait(u"cupsaccept " + Chosen); });
    String Said, Title;
    TShownSettings StandingIn, SetUp;
    bool SetUpClosed = false;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        const Integer At = D.cbPrinter->Items()->IndexOf(Chosen);
        if (At < 0) {
            ADD_FAILURE() << "the spooler does not list " << UTF8Encode(Chosen);
            ClickToClose(&D, D.btnCancel);
            return;
        }
        ChooseItem(D.cbPrinter, At);
        TypeInto(D.seCopies, u"2");
        EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsreject " + Chosen)) << "the queue goes on taking jobs";
        {
            guitest::TMessageBoxCatcher Catcher;
            Click(ScreenCentre(D.btnOk));
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }, 30000))
                << "timed out waiting for the message";
            if (!Catcher.Boxes().empty()) Said = FromWStr(Catcher.Boxes()[0].Text.c_str());
        }
        StandingIn = ShownSettings(D);
        EXPECT_TRUE(guitest::PumpUntil([] { return !guitest::FindProcessWindow(L"#32770"); }, 30000))
            << "timed out waiting for the message box to go";
        {
            guitest::TModalDriver Driver(L"#32770", [](HWND Setup) {
                guitest::ClickWindowUntil(GetDlgItem(Setup, IDOK), [&] { return guitest::DialogClosed(Setup); });
            });
            Click(ScreenCentre(D.btnPrinterSetup));
            SetUpClosed =
                guitest::PumpUntil([&] { return Driver.Found() && !guitest::FindProcessWindow(L"#32770"); }, 30000);
        }
        SetUp = ShownSettings(D);
        D.DocumentTitle = Title = pdfqueue::UniqueTitle(u"StandingIn");
        Click(ScreenCentre(D.btnOk));
        const String Pdf = pdfqueue::WaitForPdf(Title);
        EXPECT_FALSE(Pdf.empty());
        if (!Pdf.empty()) DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
        EXPECT_TRUE(pdfqueue::RunAndWait(u"cupsaccept " + Chosen)) << "the queue does not take jobs again";
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog";
    EXPECT_EQ(Said, GetLangText(PrintText::PictureNotPrinted) + u"\n" +
                        Format(GetLangText(PrintText::PrinterNotReached), {Chosen}));
    EXPECT_EQ(StandingIn.Printer, Default);
    EXPECT_EQ(StandingIn.Copies, 2);
    EXPECT_TRUE(SetUpClosed) << "timed out waiting for the set-up dialog to close";
    EXPECT_EQ(SetUp.Printer, Default);
    EXPECT_EQ(SetUp.Copies, 2);
    EXPECT_EQ(pdfqueue::PrintedOn(Title), Default);
    EXPECT_EQ(pdfqueue::PrintedSheets(Title), 2);

    TShownSettings Next;
    String NextTitle, Pdf;
    ASSERT_TRUE(InPrintDialog([&](TfrmImagePrint& D) {
        Next = ShownSettings(D);
        D.DocumentTitle = NextTitle = pdfqueue::UniqueTitle(u"ChosenBack");
        guitest::TMessageBoxCatcher Catcher;
        Click(ScreenCentre(D.btnOk));
        Pdf = pdfqueue::WaitForPdf(NextTitle);
        EXPECT_TRUE(Catcher.Boxes().empty());
        ClickToClose(&D, D.btnCancel);
    })) << "timed out waiting for the print dialog the second time";
    EXPECT_EQ(Next.Printer, Chosen);
    EXPECT_EQ(Next.Copies, 2);
    EXPECT_FALSE(Pdf.empty());
    if (!Pdf.empty()) DeleteFileW(WStr(pdfqueue::WinePath(Pdf)));
    EXPECT_EQ(pdfqueue::PrintedOn(NextTitle), Chosen);
    EXPECT_EQ(pdfqueue::PrintedSheets(NextTitle), 2);
}

