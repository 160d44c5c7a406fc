// The main window's print command with real clicks: with a printer it shows
// the print dialog over the composed picture and leaves the user's clipboard
// alone; with none installed it says so (win64.test_MainWindowPrint_None
// runs against a print spooler without any printer).
#include "MainWindowFixture.h"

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
