// The print dialog on real windows: its page preview (read back from the
// screen and against golden pictures), the pages of a tall picture with the
// page buttons, the position squares, the custom size with its ratio, the
// settings it keeps, and real printing into the private PDF queue, whose
// pages are rendered to find the picture on paper.
#include <gtest/gtest.h>

#include <cmath>

#include "../../framework/controls/win/ModalDriver.h"
#include "../../framework/controls/win/PdfQueue.h"
#include "ChineseText.h"
#include "DialogTest.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/HyStdCtrls.h"
#include "dialogs/win/ImagePrintForm.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/Printers.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"

using namespace pdfqueue;

namespace {

TCell& PrintCell(Integer I) { return *ConfigTable->GetItem(4)->GetItem(I); }

// A page of the letter size at 300 dots per inch, printable to its edges.
PrintLayout::TPrinterMetrics Letter()
{
    PrintLayout::TPrinterMetrics M;
    M.DpiX = M.DpiY = 300;
    M.PhysWidth = 2550;
    M.PhysHeight = 3300;
    return M;
}

// W x H pixels: red top left, blue top right, green bottom left and black at
// half opacity bottom right (grey on paper).
std::unique_ptr<TBitmap32> Quarters(Integer W, Integer H)
{
    auto B = std::make_unique<TBitmap32>();
    B->SetSize(W, H);
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            const bool Right = X >= W / 2, Bottom = Y >= H / 2;
            B->SetPixel(X, Y, !Bottom ? (Right ? 0xFF0000FF : 0xFFFF0000) : (Right ? 0x80000000 : 0xFF00FF00));
        }
    return B;
}

std::unique_ptr<TBitmap32> Solid(Integer W, Integer H, TColor32 C)
{
    auto B = std::make_unique<TBitmap32>();
    B->SetSize(W, H);
    B->Clear(C);
    return B;
}

// The preview against tests/data/print/<Name> (LM_UPDATE_GOLDEN writes it).
void ExpectGolden(TCustomBitmap32& Bitmap, const char* Name)
{
    const char* Root = std::getenv("LM_TEST_DATA");
    const String File = UTF8ToString(std::string(Root ? Root : "tests/data") + "/print/" + Name);
    if (std::getenv("LM_UPDATE_GOLDEN")) {
        Bitmap.SaveToFile(File, false);
        return;
    }
    TCustomBitmap32 Golden;
    ASSERT_NO_THROW(Golden.LoadFromFile(File)) << Name;
    ASSERT_EQ(Golden.Width(), Bitmap.Width()) << Name;
    ASSERT_EQ(Golden.Height(), Bitmap.Height()) << Name;
    Integer Differ = 0;
    for (Integer Y = 0; Y < Bitmap.Height(); ++Y)
        for (Integer X = 0; X < Bitmap.Width(); ++X)
            if ((Golden.Pixel(X, Y) | 0xFF000000) != (Bitmap.Pixel(X, Y) | 0xFF000000) && Differ++ < 5)
                ADD_FAILURE() << Name << " differs at " << X << "," << Y;
    EXPECT_EQ(Differ, 0) << Name;
}

// The preview on the screen shows the preview bitmap pixel for pixel.
Integer ScreenDiffers(TfrmImagePrint& Dlg)
{
    POINT P{0, 0};
    ::ClientToScreen(Dlg.Image->Handle(), &P);
    const TRect R{P.x, P.y, P.x + Dlg.Image->Width(), P.y + Dlg.Image->Height()};
    const auto Shot = guitest::CaptureScreen(R);
    TBitmap32* B = Dlg.Image->Bitmap();
    Integer Differ = 0;
    for (Integer Y = 0; Y < B->Height(); ++Y)
        for (Integer X = 0; X < B->Width(); ++X) {
            const TColor32 C = B->Pixel(X, Y);
            if (Shot->Pixel(X, Y) != (C & 0xFFFFFF)) ++Differ;
        }
    return Differ;
}

TPoint ScreenPoint(TControl* C, Integer X, Integer Y)
{
    POINT P{C->Left() + X, C->Top() + Y};
    ::ClientToScreen(C->Parent()->Handle(), &P);
    return TPoint{P.x, P.y};
}

void TypeInto(TControl* Edit, const String& Text)
{
    Click(ScreenPoint(Edit, 12, Edit->Height() / 2));
    for (Integer I = 0; I < 12; ++I) QueueKey(I == 0 ? VK_END : VK_BACK);
    guitest::Pump();
    guitest::TypeUnicode(Text);
}

class ImagePrint : public GlobalsTest {
protected:
    std::unique_ptr<TfrmImagePrint> Dlg;
    void SetUp() override
    {
        GlobalsTest::SetUp();
        InstallRasterPlatform();
        UpgradeConfigDefaults();
        // A printer object of this test's own: orientation and copies start fresh.
        SetPrinter(std::make_unique<TPrinter>());
    }
    void TearDown() override
    {
        Dlg.reset();
        SetPrinter(nullptr);
        GlobalsTest::TearDown();
    }
    // The dialog over Picture, shown; with Page, on that page instead of the printer's.
    TfrmImagePrint& Open(std::unique_ptr<TBitmap32> Picture, bool RealPrinter = false)
    {
        Dlg = std::make_unique<TfrmImagePrint>(nullptr, nullptr, nullptr, std::move(Picture));
        if (!RealPrinter) {
            Dlg->MeasurePrinter = Letter;
            Dlg->ReadPrinterMetrics();
            Dlg->ShowFirstPage();
        }
        Dlg->SetPosition(poDesigned);
        Dlg->SetLeft(60);
        Dlg->SetTop(40);
        Dlg->Show();
        WaitShown(Dlg.get());
        return *Dlg;
    }
    // Print clicked, the document titled after What: the PDF the queue made
    // of it (its Linux path), empty when none came.
    String PrintToPdf(TfrmImagePrint& D, const char16_t* What)
    {
        D.DocumentTitle = UniqueTitle(What);
        Click(ScreenCentre(D.btnOk));
        return WaitForPdf(D.DocumentTitle);
    }
    // The same, the PDF taken away again: whether one came.
    bool PrintsAPdf(TfrmImagePrint& D, const char16_t* What)
    {
        const String Pdf = PrintToPdf(D, What);
        if (Pdf.empty()) return false;
        DeleteFileW(WStr(WinePath(Pdf)));
        return true;
    }
};

}  // namespace

TEST_F(ImagePrint, PreviewPageTakesThePrintersShapeWithItsShadow)
{
    const struct {
        Integer Width, Height;
        TRect Want;
    } Cases[] = {
        {2630, 3730, {420, 16, 683, 389}},   // exactly the box's shape
        {2480, 3508, {420, 16, 683, 388}},   // A4: a little wider, 263 x 372
        {3508, 2480, {420, 109, 683, 295}},  // A4 turned: 263 x 186, centred down
        {1000, 3730, {501, 16, 601, 389}},   // narrow: 100 x 373, centred across
    };
    TfrmImagePrint& D = Open(Solid(40, 30, 0xFF000000));
    for (const auto& C : Cases) {
        D.MeasurePrinter = [&] {
            PrintLayout::TPrinterMetrics M = Letter();
            M.PhysWidth = C.Width;
            M.PhysHeight = C.Height;
            return M;
        };
        D.ReadPrinterMetrics();
        D.ShowFirstPage();
        guitest::Pump();
        EXPECT_EQ(D.Image->BoundsRect(), C.Want) << C.Width << "x" << C.Height;
        EXPECT_EQ(D.Panel1->BoundsRect(), Rect(C.Want.Left + 5, C.Want.Top + 5, C.Want.Right + 5, C.Want.Bottom + 5));
        EXPECT_EQ(D.Image->Bitmap()->Width(), C.Want.Width());
        EXPECT_EQ(D.Image->Bitmap()->Height(), C.Want.Height());
        // On the screen: the shadow shows right of and below the page only.
        const TPoint Page = ScreenPoint(D.Image, 0, 0);
        const Integer W = C.Want.Width(), H = C.Want.Height();
        EXPECT_EQ(guitest::ScreenPixel(Page.X + W + 2, Page.Y + H / 2), RGB(128, 128, 128));
        EXPECT_EQ(guitest::ScreenPixel(Page.X + W / 2, Page.Y + H + 2), RGB(128, 128, 128));
        EXPECT_NE(guitest::ScreenPixel(Page.X + W + 2, Page.Y + 2), RGB(128, 128, 128));
        EXPECT_EQ(ScreenDiffers(D), 0);
    }
}

TEST_F(ImagePrint, PreviewShowsMarginsAndPictureAsGoldens)
{
    TfrmImagePrint& D = Open(Quarters(120, 80));
    // A fresh installation: fitted to the page, at the top left.
    EXPECT_TRUE(D.rdoSizeAuto->Checked());
    EXPECT_TRUE(D.rdoSizeFitToPage->Checked());
    EXPECT_EQ(D.seMarginTop->Value(), 0.81);
    EXPECT_EQ(D.seMarginLeft->Value(), 0.76);
    EXPECT_EQ(D.lblPageInfo->Caption(), u"1/1");
    ExpectGolden(*D.Image->Bitmap(), "PreviewFitPage.bmp");
    EXPECT_EQ(ScreenDiffers(D), 0);

    // Actual size, at the bottom right, by the user's clicks.
    Click(ScreenCentre(D.rdoSizeOriginal));
    Click(ScreenCentre(D.Shapes[8]));
    EXPECT_EQ(PrintCell(PrintLayout::PrintCell::SizeMode).Value(), PrintLayout::smActual);
    EXPECT_EQ(PrintCell(PrintLayout::PrintCell::Position).Value(), 8);
    ExpectGolden(*D.Image->Bitmap(), "PreviewActualBottomRight.bmp");
    EXPECT_EQ(ScreenDiffers(D), 0);
}

TEST_F(ImagePrint, TallPictureHasFourPagesAndTheButtonsWalkThem)
{
    PrintCell(PrintLayout::PrintCell::Position).SetValue(8);
    // No margins: a letter page holds 11 inches, 1056 screen pixels at 96
    // dots per inch; 3.5 pages are 3696 pixels (at any screen resolution the
    // same share of a page).
    const Integer Dpi = Screen->PixelsPerInch();
    const Integer Tall = static_cast<Integer>(std::lround(3.5 * 11 * Dpi));
    TfrmImagePrint& D = Open(Solid(Dpi, Tall, 0xFF000000));
    for (TsfSkinSpinEdit* E : {D.seMarginTop, D.seMarginBottom, D.seMarginLeft, D.seMarginRight}) E->SetValue(0);
    Click(ScreenCentre(D.rdoSizeOriginal));
    EXPECT_EQ(D.lblPageInfo->Caption(), u"1/4");
    // Only the top row is offered; the bottom right became the top left.
    EXPECT_EQ(PrintCell(PrintLayout::PrintCell::Position).Value(), 0);
    for (Integer I = 0; I < 9; ++I) EXPECT_EQ(D.Shapes[I]->Visible(), I < 3) << I;
    EXPECT_EQ(D.Shapes[0]->Brush()->Color(), TColor(0xFFFF00));
    EXPECT_FALSE(D.sbPageLeft->Enabled());
    EXPECT_TRUE(D.sbPageRight->Enabled());
    for (const char16_t* Want : {u"2/4", u"3/4", u"4/4"}) {
        Click(ScreenCentre(D.sbPageRight));
        EXPECT_EQ(D.lblPageInfo->Caption(), Want);
    }
    EXPECT_FALSE(D.sbPageRight->Enabled());
    EXPECT_TRUE(D.sbPageLeft->Enabled());
    // The last page holds the last half page of the picture.
    TBitmap32* B = D.Image->Bitmap();
    // (The picture is an inch wide: an eighth of the page.)
    EXPECT_EQ(B->Pixel(B->Width() / 20, B->Height() / 4), 0xFF000000u);
    EXPECT_EQ(B->Pixel(B->Width() / 20, B->Height() * 3 / 4), 0xFFFFFFFFu);
    EXPECT_EQ(ScreenDiffers(D), 0);
    // A margin keeps the page; another size mode goes back to the first.
    TypeInto(D.seMarginTop, u"0.5");
    EXPECT_EQ(D.seMarginTop->Value(), 0.5);
    EXPECT_EQ(D.lblPageInfo->Caption(), u"4/4");
    Click(ScreenCentre(D.sbPageLeft));
    EXPECT_EQ(D.lblPageInfo->Caption(), u"3/4");
    Click(ScreenCentre(D.rdoSizeAuto));
    EXPECT_EQ(D.lblPageInfo->Caption(), u"1/1");
    for (Integer I = 0; I < 9; ++I) EXPECT_TRUE(D.Shapes[I]->Visible()) << I;
    EXPECT_FALSE(D.sbPageRight->Enabled());
}

TEST_F(ImagePrint, PositionSquaresLightUpUnderThePointerAndMoveThePicture)
{
    TfrmImagePrint& D = Open(Solid(96, 96, 0xFF000000));
    Click(ScreenCentre(D.rdoSizeOriginal));
    const TColor Aqua = 0xFFFF00, Yellow = 0x00FFFF, White = 0xFFFFFF;
    guitest::MovePointer(ScreenCentre(D.Shapes[4]));
    guitest::Pump();
    EXPECT_EQ(D.Shapes[4]->Brush()->Color(), Yellow);
    guitest::MovePointer(ScreenCentre(D.Shapes[5]));
    guitest::Pump();
    EXPECT_EQ(D.Shapes[4]->Brush()->Color(), White);
    EXPECT_EQ(D.Shapes[5]->Brush()->Color(), Yellow);
    // The marked square stays marked under the pointer.
    guitest::MovePointer(ScreenCentre(D.Shapes[0]));
    guitest::Pump();
    EXPECT_EQ(D.Shapes[0]->Brush()->Color(), Aqua);
    EXPECT_EQ(D.Shapes[5]->Brush()->Color(), White);

    // Each square puts the one-inch picture in its place on the page.
    const struct {
        Integer Square;
        double X, Y;  // the picture's centre, in shares of the page
    } Cases[] = {
        {0, 0.0, 0.0}, {2, 1.0, 0.0}, {4, 0.5, 0.5}, {6, 0.0, 1.0}, {8, 1.0, 1.0},
    };
    TBitmap32* B = D.Image->Bitmap();
    for (const auto& C : Cases) {
        Click(ScreenCentre(D.Shapes[C.Square]));
        EXPECT_EQ(PrintCell(PrintLayout::PrintCell::Position).Value(), C.Square);
        for (Integer I = 0; I < 9; ++I) EXPECT_EQ(D.Shapes[I]->Brush()->Color(), I == C.Square ? Aqua : White) << I;
        // Margins of about 0.8 cm and a picture of 2.54 cm on a 21.6 x 27.9 cm page.
        const double PageW = B->Width(), PageH = B->Height();
        const double Side = 2.54 / 21.59 * PageW;
        const double Left = 0.76 / 21.59 * PageW, Top = 0.81 / 27.94 * PageH;
        const double X = Left + C.X * (PageW - 2 * Left - Side) + Side / 2;
        const double Y = Top + C.Y * (PageH - 2 * Top - Side) + Side / 2;
        EXPECT_EQ(B->Pixel(static_cast<Integer>(X), static_cast<Integer>(Y)), 0xFF000000u) << C.Square;
        EXPECT_EQ(B->Pixel(static_cast<Integer>(X + Side), static_cast<Integer>(Y)), 0xFFFFFFFFu) << C.Square;
    }
    EXPECT_EQ(ScreenDiffers(D), 0);
}

TEST_F(ImagePrint, CustomSizeKeepsThePicturesShape)
{
    TfrmImagePrint& D = Open(Solid(800, 600, 0xFF000000));
    // Only the controls of the chosen size mode answer.
    const struct {
        TsfSkinCheckRadioBox* Mode;
        bool Fit, Custom;
    } Modes[] = {{D.rdoSizeOriginal, false, false}, {D.rdoSizeAuto, true, false}, {D.rdoSizeCustom, false, true}};
    for (const auto& M : Modes) {
        Click(ScreenCentre(M.Mode));
        EXPECT_EQ(D.rdoSizeFitToWidth->Enabled(), M.Fit);
        EXPECT_EQ(D.seCustomWidth->Enabled(), M.Custom);
        EXPECT_EQ(D.chkPreserveRatio->Enabled(), M.Custom);
        EXPECT_EQ(D.lblCustomWidth->Font()->Color(), M.Custom ? TColor(0) : TColor(0x808080));
    }
    EXPECT_EQ(PrintCell(PrintLayout::PrintCell::SizeMode).Value(), PrintLayout::smCustom);
    TypeInto(D.seCustomWidth, u"10");
    EXPECT_EQ(D.seCustomWidth->Value(), 10);
    EXPECT_EQ(D.seCustomHeight->Value(), 7.5);
    TypeInto(D.seCustomHeight, u"3");
    EXPECT_EQ(D.seCustomWidth->Value(), 4);
    // Without the ratio each side is its own; 999 cm is the most: a side
    // beyond it is held as typed and the preview waits for one within.
    Click(ScreenCentre(D.chkPreserveRatio));
    EXPECT_FALSE(D.chkPreserveRatio->Checked());
    TypeInto(D.seCustomHeight, u"1500");
    EXPECT_EQ(D.seCustomHeight->Value(), 1500);
    EXPECT_FALSE(D.seCustomHeight->ValueInRange());
    TypeInto(D.seCustomHeight, u"999");
    EXPECT_EQ(D.seCustomHeight->Value(), 999);
    EXPECT_EQ(D.seCustomWidth->Value(), 4);
    // 999 cm tall on a letter page with its margins: 38 pages down.
    EXPECT_EQ(D.lblPageInfo->Caption(), u"1/38");
}

// With the shape kept, the side that follows a typed one is shown as it is,
// beyond its limits too, never as the limit while the picture's shape says
// another: printing refuses it.
TEST_F(ImagePrint, ASideTheShapeMakesBeyondItsLimitsIsShownAsItIs)
{
    struct TCase {
        Integer Width, Height;  // the picture
        bool TypeHeight;
        const char16_t *Typed, *Follows;
    };
    const TCase Cases[] = {
        {800, 600, true, u"900", u"1200.00"},  // over 999 cm
        {800, 6, false, u"0.5", u"0.00"},      // under 0.01 cm
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Typed));
        TfrmImagePrint& D = Open(Solid(C.Width, C.Height, 0xFF000000));
        Click(ScreenCentre(D.rdoSizeCustom));
        ASSERT_TRUE(D.chkPreserveRatio->Checked());
        TsfSkinSpinEdit* Typed = C.TypeHeight ? D.seCustomHeight : D.seCustomWidth;
        TsfSkinSpinEdit* Follower = C.TypeHeight ? D.seCustomWidth : D.seCustomHeight;
        TypeInto(Typed, C.Typed);
        ASSERT_TRUE(guitest::PumpUntil([&] { return Typed->Edit()->Text() == C.Typed; }));
        EXPECT_EQ(Follower->Edit()->Text(), C.Follows);
        EXPECT_FALSE(Follower->ValueInRange());
    }
}

TEST_F(ImagePrint, SettingsComeBackInTheNextDialog)
{
    {
        TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000));
        Click(ScreenCentre(D.rdoSizeFitToHeight));
        Click(ScreenCentre(D.rdoSizeCustom));
        Click(ScreenCentre(D.Shapes[4]));
        TypeInto(D.seMarginTop, u"1.5");
        TypeInto(D.seMarginRight, u"2");
        D.Close();
        guitest::Pump();
    }
    // Margins are kept with a point whatever the locale.
    EXPECT_EQ(PrintCell(3).Text(), u"1.5");
    EXPECT_EQ(PrintCell(4).Text(), u"0.81");
    EXPECT_EQ(PrintCell(5).Text(), u"0.76");
    EXPECT_EQ(PrintCell(6).Text(), u"2");
    EXPECT_EQ(PrintCell(0).Value(), 4);
    EXPECT_EQ(PrintCell(1).Value(), PrintLayout::smCustom);
    EXPECT_EQ(PrintCell(2).Value(), PrintLayout::fmHeight);
    // A damaged cell gives its default margin.
    PrintCell(4).SetText(u"abc");
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000));
    EXPECT_TRUE(D.rdoSizeCustom->Checked());
    EXPECT_TRUE(D.rdoSizeFitToHeight->Checked());
    EXPECT_EQ(D.seMarginTop->Value(), 1.5);
    EXPECT_EQ(D.seMarginBottom->Value(), 0.81);
    EXPECT_EQ(D.seMarginRight->Value(), 2);
    EXPECT_EQ(D.Shapes[4]->Brush()->Color(), TColor(0xFFFF00));
    EXPECT_EQ(D.Caption(), GetLangText(4, 0));
    EXPECT_EQ(D.btnOk->Caption(), GetLangText(4, 25));
}

// A margin typed beyond its limits, or no number, is not what the next
// dialog shows: the margin stored before stays; a good one typed beside it is
// kept.
TEST_F(ImagePrint, AMarginTheDialogWouldRefuseIsNotKept)
{
    PrintCell(PrintLayout::PrintCell::MarginTop).SetText(u"1.5");
    PrintCell(PrintLayout::PrintCell::MarginLeft).SetText(u"2");
    {
        TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000));
        TypeInto(D.seMarginTop, u"1000");
        TypeInto(D.seMarginLeft, u"1..5");
        TypeInto(D.seMarginRight, u"3");
        EXPECT_FALSE(D.seMarginTop->ValueInRange());
        EXPECT_FALSE(D.seMarginLeft->ValueInRange());
        D.Close();
        guitest::Pump();
    }
    EXPECT_EQ(PrintCell(PrintLayout::PrintCell::MarginTop).Text(), u"1.5");
    EXPECT_EQ(PrintCell(PrintLayout::PrintCell::MarginLeft).Text(), u"2");
    EXPECT_EQ(PrintCell(PrintLayout::PrintCell::MarginRight).Text(), u"3");
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000));
    EXPECT_EQ(D.seMarginTop->Value(), 1.5);
    EXPECT_EQ(D.seMarginLeft->Value(), 2);
    EXPECT_EQ(D.seMarginRight->Value(), 3);
}

// A print that fails at the printer (here: the printer chosen went away after
// the dialog opened) says so in the user's language, either language: what
// failed and the printer's name from the language table, and the system's
// own reason; none of the printer object's English ("Cannot open the printer").
TEST_F(ImagePrint, AFailedPrintSaysWhyInTheUsersLanguage)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000));
    std::vector<String> Messages;
    D.InfoMessage = [&](const String& Text) { Messages.push_back(Text); };
    const String Gone = u"Gone printer";
    auto Restore = ScopeExit([] { LangColumn = 2; });
    for (Integer Column : {2, 0}) {
        SCOPED_TRACE(Column == 0 ? "Chinese" : "English");
        LangColumn = Column;
        Messages.clear();
        Printer->Printers()->Add(Gone);
        Printer->SetPrinterIndex(Printer->Printers()->Count() - 1);
        Click(ScreenCentre(D.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Messages.empty(); }));
        ASSERT_EQ(Messages.size(), 1u);
        const String Said = Messages[0];
        const String Worded =
            GetLangText(PrintText::PictureNotPrinted) + u"\n" + Format(GetLangText(PrintText::PrinterNotOpened), {Gone});
        EXPECT_EQ(Said.substr(0, Worded.size()), Worded) << UTF8Encode(Said);
        // Below it, at most the system's reason on a line of its own.
        EXPECT_TRUE(Said.size() == Worded.size() || Said[Worded.size()] == u'\n') << UTF8Encode(Said);
        EXPECT_EQ(Said.find(u"Cannot open"), String::npos) << UTF8Encode(Said);
        if (Column == 0) EXPECT_EQ(chinese_text::PunctuationFaults(Said), "") << UTF8Encode(Said);
        EXPECT_TRUE(D.btnOk->Visible());
        // The system lists no such printer: neither does the dialog now.
        EXPECT_LT(D.cbPrinter->Items()->IndexOf(Gone), 0);
        EXPECT_LT(Printer->Printers()->IndexOf(Gone), 0);
    }
}

// Every fault of the printer has its words in both languages; a failure that
// is none of the printer's says it in the user's words too.
class PrintFailure : public GlobalsTest {};

TEST_F(PrintFailure, EachFaultIsWordedInBothLanguages)
{
    auto Restore = ScopeExit([] { LangColumn = 2; });
    const String Name = u"Office", System = u"The system's reason.";
    struct Case {
        const char* What;
        std::exception_ptr Failure;
        String Cause;  // with the printer's name for %s
        bool WithSystem;
    };
    for (Integer Column : {2, 0}) {
        SCOPED_TRACE(Column == 0 ? "Chinese" : "English");
        LangColumn = Column;
        const auto Named = [&](PrintText T) { return Format(GetLangText(T), {Name}); };
        const auto Fault = [&](TPrinterFault F, bool WithSystem) {
            return std::make_exception_ptr(EPrinter(u"English text", F, Name, WithSystem ? System : String()));
        };
        const Case Cases[] = {
            {"no printer", Fault(TPrinterFault::NoPrinter, false), GetLangText(MainText::NoPrinterFound), false},
            {"not opened", Fault(TPrinterFault::NotOpened, true), Named(PrintText::PrinterNotOpened), true},
            {"settings", Fault(TPrinterFault::SettingsNotRead, true), Named(PrintText::PrinterSettingsNotRead), true},
            {"not started", Fault(TPrinterFault::NotStarted, true), Named(PrintText::PrintNotStarted), true},
            {"no new page", Fault(TPrinterFault::PageNotStarted, true), GetLangText(PrintText::PageNotStarted), true},
            {"picture", Fault(TPrinterFault::PictureNotTaken, false), GetLangText(PrintText::PictureNotTaken), false},
            {"not finished", Fault(TPrinterFault::NotPrinted, true), GetLangText(PrintText::PrintNotFinished), true},
            {"unreachable", Fault(TPrinterFault::Unreachable, false), Named(PrintText::PrinterNotReached), false},
            {"misused", Fault(TPrinterFault::Misused, false), GetLangText(CommonText::UnexpectedError), false},
            {"no memory", std::make_exception_ptr(std::bad_alloc()), GetLangText(MainText::NotEnoughMemory), false},
            {"a resource", std::make_exception_ptr(EOutOfResources(u"Out of system resources")),
             GetLangText(MainText::NotEnoughMemory), false},
        };
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.What);
            try {
                std::rethrow_exception(C.Failure);
            } catch (const std::exception& E) {
                const String Said = PrintFailureText(E);
                EXPECT_EQ(Said, GetLangText(PrintText::PictureNotPrinted) + u"\n" + C.Cause +
                                    (C.WithSystem ? u"\n" + System : String()));
                if (Column == 0) {
                    EXPECT_TRUE(chinese_text::HasNoEnglish(Said.substr(0, Said.size() - (C.WithSystem ? System.size() : 0)), Name))
                        << UTF8Encode(Said);
                    EXPECT_EQ(chinese_text::PunctuationFaults(Said), "") << UTF8Encode(Said);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Printing into the PDF queue.

class ImagePrintQueue : public ImagePrint {
protected:
    void SetUp() override
    {
        ImagePrint::SetUp();
        if (Env("LM_PRINT_QUEUE").empty()) GTEST_SKIP() << "no print queue (scripts/test.sh starts one)";
    }
};

TEST_F(ImagePrintQueue, PrinterChoicesReachThePrinter)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    ASSERT_GE(D.cbPrinter->Items()->IndexOf(Env("LM_PRINT_QUEUE")), 0);
    EXPECT_EQ(D.cbPrinter->ItemIndex(), Printer->PrinterIndex());
    EXPECT_TRUE(D.rdoPortrait->Checked());
    EXPECT_GT(D.Image->Height(), D.Image->Width());
    Click(ScreenCentre(D.rdoLandscape));
    EXPECT_EQ(Printer->Orientation(), poLandscape);
    EXPECT_GT(D.Image->Width(), D.Image->Height());
    EXPECT_EQ(ScreenDiffers(D), 0);
    TypeInto(D.seCopies, u"3");
    EXPECT_EQ(Printer->Copies(), 3);
}

// The printer failing on each road of the dialog that talks to it says so in
// the user's language, either language, as a failed print does: what did not
// happen, what failed and the printer's name from the language table, then
// the system's own reason. The printer fails as one does whose queue was
// removed after the printer list was read: its name is no longer the
// spooler's. Nothing escapes the dialog, which stays usable with its
// controls on what the printer has, and offers only the printers the system
// lists (on the default one when the chosen one went).
TEST_F(ImagePrintQueue, APrinterFailingOnAnyRoadIsWordedForTheUser)
{
    const String Gone = u"Gone printer";
    const auto GoneIndex = [] { return Printer->Printers()->Count() - 1; };
    // When the printer went away: before the dialog opened, listed but not
    // chosen, or after the dialog opened (its settings read or not).
    enum TGone { BeforeOpening, Listed, AfterOpening, AfterOpeningSettingsHeld };
    struct TRoad {
        const char* Name;
        TGone When;
        PrintText Headline;
        std::function<void(TfrmImagePrint&)> Act, Check;
    };
    const TRoad Roads[] = {
        {"choosing the printer", Listed, PrintText::PrinterNotChosen,
         [&](TfrmImagePrint& D) {
             Click(ScreenCentre(D.rdoLandscape));
             ASSERT_EQ(Printer->Orientation(), poLandscape);
             ChooseItem(D.cbPrinter, GoneIndex());
         },
         [&](TfrmImagePrint& D) {
             // Back on the printer still chosen, with the orientation given it.
             const Integer Queue = Printer->Printers()->IndexOf(Env("LM_PRINT_QUEUE"));
             EXPECT_EQ(Printer->PrinterIndex(), Queue);
             EXPECT_EQ(D.cbPrinter->ItemIndex(), Queue);
             EXPECT_EQ(Printer->Orientation(), poLandscape);
             EXPECT_TRUE(D.rdoLandscape->Checked());
             EXPECT_GT(D.Image->Width(), D.Image->Height());
         }},
        {"the copies", AfterOpening, PrintText::CopiesNotSet, [](TfrmImagePrint& D) { TypeInto(D.seCopies, u"3"); },
         [](TfrmImagePrint&) { EXPECT_EQ(Printer->Copies(), 3); }},
        {"the orientation", AfterOpening, PrintText::OrientationNotChanged,
         [](TfrmImagePrint& D) { Click(ScreenCentre(D.rdoLandscape)); },
         [&](TfrmImagePrint& D) { EXPECT_TRUE(D.rdoPortrait->Checked()); }},
        // The settings are at hand: the page is measured on the printer itself.
        {"measuring the page", AfterOpeningSettingsHeld, PrintText::OrientationNotChanged,
         [](TfrmImagePrint& D) { Click(ScreenCentre(D.rdoLandscape)); },
         [&](TfrmImagePrint& D) {
             EXPECT_EQ(Printer->Orientation(), poPortrait);
             EXPECT_TRUE(D.rdoPortrait->Checked());
             EXPECT_GT(D.Image->Height(), D.Image->Width());
         }},
        {"the printer set-up", AfterOpening, PrintText::PrinterNotSetUp,
         [](TfrmImagePrint& D) { Click(ScreenCentre(D.btnPrinterSetup)); }, [](TfrmImagePrint&) {}},
        {"opening the dialog", BeforeOpening, PrintText::PrinterNotShown, [](TfrmImagePrint&) {},
         [&](TfrmImagePrint& D) {
             EXPECT_EQ(D.cbPrinter->ItemIndex(), GoneIndex());
             // A letter page for the preview.
             EXPECT_EQ(D.Image->BoundsRect(), PrintLayout::PreviewRect(PrintLayout::TPrinterMetrics()));
         }},
    };
    const auto Run = [&](const TRoad& R) {
        SetPrinter(std::make_unique<TPrinter>());
        PrintCell(PrintLayout::PrintCell::SizeMode).SetValue(PrintLayout::smAuto);
        const auto Forget = [&] {
            Printer->Printers()->Add(Gone);
            Printer->SetPrinterIndex(GoneIndex());
        };
        if (R.When == BeforeOpening) Forget();
        if (R.When == Listed) Printer->Printers()->Add(Gone);
        guitest::TMessageBoxCatcher Catcher;
        TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
        if (R.When == AfterOpening) Forget();
        if (R.When == AfterOpeningSettingsHeld) {
            const std::vector<uint8_t> Settings = Printer->DevMode();
            Forget();
            Printer->SetDevMode(reinterpret_cast<const DEVMODEW*>(Settings.data()));
        }
        R.Act(D);
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
            << "timed out waiting for the message";
        guitest::Pump();
        EXPECT_EQ(Catcher.Boxes().size(), 1u);
        const String Said = Catcher.Boxes().empty() ? String() : FromWStr(Catcher.Boxes()[0].Text.c_str());
        const String Worded =
            GetLangText(R.Headline) + u"\n" + Format(GetLangText(PrintText::PrinterNotOpened), {Gone});
        EXPECT_EQ(Said.substr(0, Worded.size()), Worded) << UTF8Encode(Said);
        // Below it, the system's reason on a line of its own.
        EXPECT_TRUE(Said.size() > Worded.size() + 1 && Said[Worded.size()] == u'\n') << UTF8Encode(Said);
        EXPECT_EQ(Said.find(u"Cannot open"), String::npos) << UTF8Encode(Said);
        if (LangColumn == 0) EXPECT_EQ(chinese_text::PunctuationFaults(Said), "") << UTF8Encode(Said);
        R.Check(D);
        EXPECT_EQ(D.cbPrinter->Text(), D.cbPrinter->Items()->Strings(D.cbPrinter->ItemIndex()));
        // A printer the system does not list is offered no more once a step
        // at it failed (the dialog opened with it chosen shows it as it is).
        if (R.When != BeforeOpening) {
            EXPECT_LT(D.cbPrinter->Items()->IndexOf(Gone), 0);
            EXPECT_EQ(D.cbPrinter->Text(), Env("LM_PRINT_QUEUE"));
        }
        // Still usable: the next click does its work, and nothing more is said.
        Click(ScreenCentre(D.rdoSizeOriginal));
        EXPECT_EQ(PrintCell(PrintLayout::PrintCell::SizeMode).Value(), PrintLayout::smActual);
        EXPECT_TRUE(IsWindowVisible(D.Handle()));
        EXPECT_EQ(Catcher.Boxes().size(), 1u);
    };
    auto Restore = ScopeExit([] { LangColumn = 2; });
    for (const TRoad& R : Roads)
        for (Integer Column : {2, 0}) {
            SCOPED_TRACE(std::string(R.Name) + (Column == 0 ? ", Chinese" : ", English"));
            LangColumn = Column;
            try {
                Run(R);
            } catch (const std::exception& E) {
                ADD_FAILURE() << "escaped the dialog: " << E.what();
            }
            Dlg.reset();
        }
}

// A number typed beyond its limits stays as typed and is refused when the
// picture is printed, with a message naming the range; nothing is sent.
TEST_F(ImagePrintQueue, NumbersBeyondTheirLimitsAreRefusedWithTheirRange)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    Click(ScreenCentre(D.rdoSizeCustom));
    std::vector<String> Messages;
    D.InfoMessage = [&](const String& Text) { Messages.push_back(Text); };
    bool Sent = false;
    D.OnPageSent = [&](Integer) { Sent = true; };
    struct Case {
        TsfSkinSpinEdit* Edit;
        const char16_t *Typed, *Shown, *Good, *Min, *Max;
        CommonText Wording;
    };
    const CommonText Whole = CommonText::WholeNumberOutOfRange, Any = CommonText::NumberOutOfRange;
    const Case Cases[] = {
        {D.seCopies, u"0", u"0", u"1", u"1", u"999", Whole},
        {D.seCopies, u"1500", u"1500", u"1", u"1", u"999", Whole},
        // A key a count cannot take stays in it, and so does an emptied field.
        {D.seCopies, u"2.5", u"2.5", u"1", u"1", u"999", Whole},
        {D.seCopies, u"", u"", u"1", u"1", u"999", Whole},
        {D.seMarginTop, u"1000", u"1000.00", u"1", u"0.00", u"999.00", Any},
        {D.seMarginLeft, u"-2", u"-2.00", u"1", u"0.00", u"999.00", Any},
        {D.seMarginLeft, u"1..5", u"1..5", u"1", u"0.00", u"999.00", Any},
        {D.seCustomWidth, u"0", u"0.00", u"5", u"0.01", u"999.00", Any},
    };
    for (const Case& C : Cases) {
        const std::string Name = UTF8Encode(C.Typed);
        Messages.clear();
        TypeInto(C.Edit, C.Typed);
        EXPECT_EQ(C.Edit->Edit()->Text(), C.Typed) << Name;
        Click(ScreenCentre(D.btnOk));
        guitest::Pump();
        EXPECT_EQ(Messages, std::vector<String>{Format(GetLangText(C.Wording), {C.Min, C.Max})})
            << Name;
        EXPECT_EQ(Screen->ActiveControl(), C.Edit->Edit()) << Name;
        EXPECT_EQ(C.Edit->Edit()->Text(), C.Shown) << Name;
        EXPECT_FALSE(Sent) << Name;
        TypeInto(C.Edit, C.Good);
    }
}

TEST_F(ImagePrintQueue, PrintedPictureLandsWithinAMillimetreOfItsPlace)
{
    constexpr int RenderDpi = 100;
    const Integer Screen96 = Screen->PixelsPerInch();
    struct TCase {
        const char16_t* Name;
        Integer SizeMode, Position;
        bool NoMargins;
        Integer Width, Height, DarkRows;  // the picture: black rows from the top, white below
        Integer Pages;
    };
    const TCase Cases[] = {
        {u"TopLeft", PrintLayout::smActual, 0, false, 192, 96, 96, 1},
        {u"Centre", PrintLayout::smActual, 4, false, 192, 96, 96, 1},
        {u"BottomRight", PrintLayout::smActual, 8, false, 192, 96, 96, 1},
        {u"FitPage", PrintLayout::smAuto, 1, false, 300, 100, 100, 1},
        {u"NoMargins", PrintLayout::smActual, 0, true, 192, 96, 96, 1},
        {u"TwoPages", PrintLayout::smActual, 0, false, 192, 1500, 1200, 2},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        PrintCell(PrintLayout::PrintCell::SizeMode).SetValue(C.SizeMode);
        PrintCell(PrintLayout::PrintCell::FitMode).SetValue(PrintLayout::fmPage);
        PrintCell(PrintLayout::PrintCell::Position).SetValue(C.Position);
        auto Picture = Solid(C.Width, C.Height, 0xFFFFFFFF);
        Picture->FillRectS(0, 0, C.Width, C.DarkRows, 0xFF000000);
        TfrmImagePrint& D = Open(std::move(Picture), true);
        if (C.NoMargins)
            for (TsfSkinSpinEdit* E : {D.seMarginTop, D.seMarginBottom, D.seMarginLeft, D.seMarginRight})
                E->SetValue(0);
        D.DocumentTitle = UniqueTitle(C.Name);
        D.PagePause = 0;
        ASSERT_EQ(D.lblPageInfo->Caption(), u"1/" + IntToStr(C.Pages));
        Click(ScreenCentre(D.btnOk));
        EXPECT_FALSE(D.lblMsg->Visible());
        EXPECT_TRUE(D.btnCancel->Visible());
        EXPECT_EQ(D.btnOk->Caption(), GetLangText(4, 25));

        // What the printer measures, and where the picture belongs, in dots.
        HDC DC = Printer->Handle();
        const Integer Dpi = GetDeviceCaps(DC, LOGPIXELSX), DpiY = GetDeviceCaps(DC, LOGPIXELSY);
        const Integer PW = GetDeviceCaps(DC, PHYSICALWIDTH), PH = GetDeviceCaps(DC, PHYSICALHEIGHT);
        const Integer OffX = GetDeviceCaps(DC, PHYSICALOFFSETX), OffY = GetDeviceCaps(DC, PHYSICALOFFSETY);
        auto Dots = [](double Cm, Integer DotsPerInch) { return std::lround(Cm / 2.54 * DotsPerInch); };
        const double ML = C.NoMargins ? 0 : Dots(0.76, Dpi), MR = ML;
        const double MT = C.NoMargins ? 0 : Dots(0.81, DpiY), MB = MT;
        const double AW = PW - ML - MR, AH = PH - MT - MB;
        double W = C.Width * double(Dpi) / Screen96, H = C.Height * double(DpiY) / Screen96;
        if (C.SizeMode == PrintLayout::smAuto) {
            H = H * AW / W;
            W = AW;
        }
        const double Col = C.Position % 3, Row = C.Position / 3;
        double X = ML + Col / 2 * (AW - W), Y = MT + Row / 2 * (AH - H);
        // A page's printable area starts at the printer's offsets.
        X = std::max<double>(X, OffX);
        Y = std::max<double>(Y, OffY);
        const double Dark = H * C.DarkRows / C.Height;

        const String Pdf = WaitForPdf(D.DocumentTitle);
        ASSERT_FALSE(Pdf.empty());
        std::vector<TPage> Pages = RenderPdf(Pdf, RenderDpi);
        DeleteFileW(WStr(WinePath(Pdf)));
        ASSERT_EQ(Pages.size(), size_t(C.Pages));
        const double Mm = RenderDpi / 25.4;
        auto Px = [&](double D, Integer DotsPerInch) { return D * RenderDpi / DotsPerInch; };
        for (size_t P = 0; P < Pages.size(); ++P) {
            const double Top = Y, Bottom = P == 0 ? Y + std::min(Dark, AH) : Y + (Dark - AH);
            const TRect Got = Pages[P].DarkBox();
            EXPECT_NEAR(Got.Left, Px(X, Dpi), Mm) << P;
            EXPECT_NEAR(Got.Right, Px(X + W, Dpi), Mm) << P;
            EXPECT_NEAR(Got.Top, Px(Top, DpiY), Mm) << P;
            EXPECT_NEAR(Got.Bottom, Px(Bottom, DpiY), Mm) << P;
        }
        Dlg.reset();
    }
}

TEST_F(ImagePrintQueue, TheRelabelledButtonStopsAfterThePageBeingSent)
{
    PrintCell(PrintLayout::PrintCell::SizeMode).SetValue(PrintLayout::smActual);
    const Integer Dpi = Screen->PixelsPerInch();
    TfrmImagePrint& D = Open(Solid(Dpi, 40 * Dpi, 0xFF000000), true);
    D.DocumentTitle = UniqueTitle(u"Stopped");
    D.PagePause = 0;
    const String Pages = D.lblPageInfo->Caption();
    ASSERT_EQ(Pages.substr(0, 2), u"1/");
    std::vector<Integer> Sent;
    String Progress, Relabelled;
    Integer LabelBehind = -1;
    D.OnPageSent = [&](Integer Page) {
        Sent.push_back(Page);
        if (Page != 0) return;
        // While printing, the print button says cancel and is the only way out.
        Progress = D.lblMsg->Caption();
        // The screen shows the page's progress while the page goes out, not
        // "preparing" (under Wine what a window paints reaches the screen
        // when its messages are read).
        const TPoint At = ScreenPoint(D.lblMsg, 0, 0);
        LabelBehind = guitest::ScreenPixelsBehind(TRect{At.X, At.Y, At.X + 200, At.Y + D.lblMsg->Height()});
        Relabelled = D.btnOk->Caption();
        EXPECT_FALSE(D.btnCancel->Visible());
        // The user's click waits in the queue until the page is out.
        guitest::MovePointer(ScreenCentre(D.btnOk));
        guitest::LeftButton(true);
        guitest::LeftButton(false);
    };
    Click(ScreenCentre(D.btnOk));
    EXPECT_TRUE(guitest::PumpUntil([&] { return !D.lblMsg->Visible(); }))
        << "timed out waiting for the message label to hide";
    EXPECT_EQ(Sent, std::vector<Integer>{0});
    EXPECT_EQ(Relabelled, GetLangText(4, 26));
    EXPECT_EQ(Progress, GetLangText(4, 28) + u"     1 / " + Pages.substr(2));
    EXPECT_EQ(LabelBehind, 0);
    EXPECT_TRUE(Printer->Aborted());
    EXPECT_FALSE(Printer->Printing());
    EXPECT_TRUE(D.btnCancel->Visible());
    EXPECT_EQ(D.btnOk->Caption(), GetLangText(4, 25));
    // The dialog stays and prints again.
    D.OnPageSent = nullptr;
    Click(ScreenCentre(D.rdoSizeAuto));
    ASSERT_TRUE(PrintsAPdf(D, u"Again"));
    EXPECT_FALSE(Printer->Aborted());
}

// ---------------------------------------------------------------------------
// A printer removed while the dialog is open. Its queue (LM_GONE_QUEUE) is
// added to the run's cupsd before this program starts (the ctest
// test_ImagePrintForm_GoneQueue), so that the spooler lists it; the test
// removes it with the dialog open. Under Wine the spooler still lists it then
// (it read the printers as the program started) and takes the whole document,
// to find at its end that the printer is not there.

class ImagePrintGoneQueue : public ImagePrint {
protected:
    String Queue;
    void SetUp() override
    {
        ImagePrint::SetUp();
        Queue = Env("LM_GONE_QUEUE");
        if (Queue.empty() || Env("LM_PRINT_QUEUE").empty())
            GTEST_SKIP() << "no queue to remove (the ctest test_ImagePrintForm_GoneQueue adds one)";
    }
};

// The print says, in the user's language, which printer cannot be reached,
// not the system's stale "invalid handle"; the dialog then offers the
// printers there are, on the default one, and prints there.
TEST_F(ImagePrintGoneQueue, APrinterRemovedWhileTheDialogIsOpenIsNamedAndOfferedNoMore)
{
    auto Restore = ScopeExit([] { LangColumn = 2; });
    LangColumn = 0;
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    const Integer Listed = D.cbPrinter->Items()->IndexOf(Queue);
    ASSERT_GE(Listed, 0) << "the spooler does not list " << UTF8Encode(Queue);
    ChooseItem(D.cbPrinter, Listed);
    ASSERT_EQ(Printer->PrinterIndex(), Listed);
    TypeInto(D.seCopies, u"2");
    ASSERT_TRUE(RunAndWait(u"lpadmin -x " + Queue)) << "the queue was not removed";
    guitest::TMessageBoxCatcher Catcher;
    Click(ScreenCentre(D.btnOk));
    EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); })) << "timed out waiting for the message";
    guitest::Pump();
    ASSERT_EQ(Catcher.Boxes().size(), 1u);
    const String Said = FromWStr(Catcher.Boxes()[0].Text.c_str());
    EXPECT_EQ(Said, GetLangText(PrintText::PictureNotPrinted) + u"\n" +
                        Format(GetLangText(PrintText::PrinterNotReached), {Queue}))
        << UTF8Encode(Said);
    EXPECT_EQ(chinese_text::PunctuationFaults(Said), "") << UTF8Encode(Said);
    EXPECT_TRUE(chinese_text::HasNoEnglish(Said, Queue)) << UTF8Encode(Said);
    // Offered no more, here or by the printer object; the default printer is
    // chosen, with the copies the dialog shows.
    EXPECT_LT(D.cbPrinter->Items()->IndexOf(Queue), 0);
    EXPECT_LT(Printer->Printers()->IndexOf(Queue), 0);
    const Integer Default = Printer->Printers()->IndexOf(Env("LM_PRINT_QUEUE"));
    ASSERT_GE(Default, 0);
    EXPECT_EQ(D.cbPrinter->ItemIndex(), Default);
    ASSERT_EQ(Printer->PrinterIndex(), Default);
    EXPECT_EQ(D.cbPrinter->Text(), Env("LM_PRINT_QUEUE"));
    EXPECT_EQ(Printer->Copies(), 2);
    EXPECT_TRUE(D.btnCancel->Visible());
    EXPECT_FALSE(D.lblMsg->Visible());
    // The next print reaches it, and nothing more is said.
    TypeInto(D.seCopies, u"1");
    EXPECT_TRUE(PrintsAPdf(D, u"AfterGone"));
    EXPECT_EQ(Catcher.Boxes().size(), 1u);
}

// ---------------------------------------------------------------------------
// A printer that refused one job. Its queue (LM_REFUSING_QUEUE) is added to
// the run's cupsd before this program starts (the ctest
// test_ImagePrintForm_RefusingQueue); the test makes it refuse jobs and take
// them again. The spooler cannot tell such a queue from one that is gone.

class ImagePrintRefusingQueue : public ImagePrint {
protected:
    String Queue;
    void SetUp() override
    {
        ImagePrint::SetUp();
        Queue = Env("LM_REFUSING_QUEUE");
        if (Queue.empty() || Env("LM_PRINT_QUEUE").empty())
            GTEST_SKIP() << "no queue to refuse jobs (the ctest test_ImagePrintForm_RefusingQueue adds one)";
    }
    void TearDown() override
    {
        if (!Queue.empty()) RunAndWait(u"lpadmin -x " + Queue);
        ImagePrint::TearDown();
    }
};

// The job a queue refused is said, and the dialog offers the printers that
// take jobs; once the queue takes jobs again, the user finds it in the
// system's printer set-up and prints there.
TEST_F(ImagePrintRefusingQueue, AQueueThatRefusedAJobIsTakenAgainFromTheSetUpDialog)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    ASSERT_GE(D.cbPrinter->Items()->IndexOf(Queue), 0) << "the spooler does not list " << UTF8Encode(Queue);
    ChooseItem(D.cbPrinter, D.cbPrinter->Items()->IndexOf(Queue));
    ASSERT_TRUE(RunAndWait(u"cupsreject " + Queue)) << "the queue goes on taking jobs";
    {
        guitest::TMessageBoxCatcher Catcher;
        Click(ScreenCentre(D.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
            << "timed out waiting for the message";
        guitest::Pump();
        ASSERT_EQ(Catcher.Boxes().size(), 1u);
        EXPECT_EQ(FromWStr(Catcher.Boxes()[0].Text.c_str()),
                  GetLangText(PrintText::PictureNotPrinted) + u"\n" +
                      Format(GetLangText(PrintText::PrinterNotReached), {Queue}));
    }
    EXPECT_EQ(D.cbPrinter->Text(), Env("LM_PRINT_QUEUE"));

    ASSERT_TRUE(RunAndWait(u"cupsaccept " + Queue)) << "the queue does not take jobs again";
    // The message box is gone from the screen before another dialog is looked for.
    EXPECT_TRUE(guitest::PumpUntil([] { return !guitest::FindProcessWindow(L"#32770"); }))
        << "timed out waiting for the message box to go";
    // The system's set-up dialog lists the queue: the user chooses it there.
    bool Listed = false;
    {
        guitest::TModalDriver Driver(L"#32770", [&](HWND Setup) {
            for (HWND C = GetWindow(Setup, GW_CHILD); C; C = GetWindow(C, GW_HWNDNEXT)) {
                const LRESULT At = SendMessageW(C, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(WStr(Queue)));
                wchar_t Class[16] = {};
                GetClassNameW(C, Class, 16);
                if (_wcsicmp(Class, L"ComboBox") != 0 || At == CB_ERR) continue;
                Listed = true;
                SendMessageW(C, CB_SETCURSEL, At, 0);
                SendMessageW(Setup, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(C), CBN_SELCHANGE), LPARAM(C));
            }
            PostMessageW(Setup, WM_COMMAND, IDOK, 0);
        });
        Click(ScreenCentre(D.btnPrinterSetup));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Driver.Found() && !guitest::FindProcessWindow(L"#32770"); }))
            << "timed out waiting for the set-up dialog to close";

    }
    ASSERT_TRUE(Listed) << "the set-up dialog does not list " << UTF8Encode(Queue);
    EXPECT_EQ(D.cbPrinter->Text(), Queue);
    ASSERT_GE(Printer->PrinterIndex(), 0);
    EXPECT_EQ(Printer->Printers()->Strings(Printer->PrinterIndex()), Queue);
    // It prints there, and nothing is said.
    guitest::TMessageBoxCatcher Catcher;
    EXPECT_TRUE(PrintsAPdf(D, u"Refused"));
    EXPECT_TRUE(Catcher.Boxes().empty());
}

// ---------------------------------------------------------------------------
// A second printer (LM_OTHER_QUEUE) beside the run's default one, added to
// the run's cupsd before this program starts (the ctest
// test_ImagePrintForm_SecondQueue): the user picks it by its name in the
// system's set-up, and the two refuse jobs for a while.

class ImagePrintSecondQueue : public ImagePrint {
protected:
    String Queue, Second;
    void SetUp() override
    {
        ImagePrint::SetUp();
        Queue = Env("LM_PRINT_QUEUE");
        Second = Env("LM_OTHER_QUEUE");
        if (Queue.empty() || Second.empty())
            GTEST_SKIP() << "no second queue (the ctest test_ImagePrintForm_SecondQueue adds one)";
    }
    void TearDown() override
    {
        // The queues take jobs again for the tests after this one.
        if (Refusing) RunAndWait(u"cupsaccept " + Queue + u" " + Second);
        ImagePrint::TearDown();
    }
    bool Refusing = false;
    // Both queues refuse jobs, until the test ends.
    bool RefuseJobs()
    {
        Refusing = true;
        return RunAndWait(u"cupsreject " + Queue + u" " + Second);
    }
    // Print makes a PDF on the printer On, of Sheets sheets, and says nothing.
    void PrintsQuietlyOn(TfrmImagePrint& D, const char16_t* What, const String& On, Integer Sheets)
    {
        guitest::TMessageBoxCatcher Catcher;
        ASSERT_TRUE(PrintsAPdf(D, What));
        EXPECT_EQ(PrintedOn(D.DocumentTitle), On);
        EXPECT_EQ(PrintedSheets(D.DocumentTitle), Sheets);
        EXPECT_TRUE(Catcher.Boxes().empty());
    }
    // With both refusing, Print once for each: each named in its box, and
    // then the dialog offers none.
    void PrintUntilNoneOffered(TfrmImagePrint& D, guitest::TMessageBoxCatcher& Catcher)
    {
        ASSERT_EQ(UTF8Encode(PrintRefused(D, Catcher)), UTF8Encode(Queue));
        ASSERT_EQ(UTF8Encode(PrintRefused(D, Catcher)), UTF8Encode(Second));
        ASSERT_EQ(D.cbPrinter->Text(), String()) << "a printer is still offered";
    }
    // "Printer setup..." clicked, and in the system's set-up dialog the
    // printer Name picked in its list by clicks, then OK. False when the
    // dialog did not come and go, or does not list Name.
    bool SetUpOn(TfrmImagePrint& D, const String& Name)
    {
        // A message box said before is gone before another dialog is looked for.
        if (!guitest::PumpUntil([] { return !guitest::FindProcessWindow(L"#32770"); }, 30000)) return false;
        bool Picked = false;
        guitest::TModalDriver Driver(L"#32770", [&](HWND Setup) {
            for (HWND C = GetWindow(Setup, GW_CHILD); C && !Picked; C = GetWindow(C, GW_HWNDNEXT)) {
                wchar_t Class[16] = {};
                GetClassNameW(C, Class, 16);
                if (_wcsicmp(Class, L"ComboBox") == 0 &&
                    SendMessageW(C, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(WStr(Name))) != CB_ERR)
                    Picked = guitest::PickInComboBox(C, WStr(Name));
            }
            guitest::ClickWindowUntil(GetDlgItem(Setup, IDOK), [&] { return guitest::DialogClosed(Setup); });
        });
        Click(ScreenCentre(D.btnPrinterSetup));
        const bool Closed =
            guitest::PumpUntil([&] { return Driver.Found() && !guitest::FindProcessWindow(L"#32770"); }, 30000);
        EXPECT_TRUE(Picked) << "the set-up dialog did not take " << UTF8Encode(Name);
        return Closed && Picked;
    }
    // The Print button clicked; the printer named in the box said, one per
    // print that printed nothing (empty: it printed, or said another thing).
    String PrintRefused(TfrmImagePrint& D, guitest::TMessageBoxCatcher& Catcher)
    {
        const size_t Before = Catcher.Boxes().size();
        D.DocumentTitle = UniqueTitle(u"Refused");
        Click(ScreenCentre(D.btnOk));
        if (!guitest::PumpUntil([&] { return Catcher.Boxes().size() > Before; }, 30000)) return u"(nothing said)";
        const String Said = FromWStr(Catcher.Boxes().back().Text.c_str());
        for (const String& Name : {Queue, Second})
            if (Said == GetLangText(PrintText::PictureNotPrinted) + u"\n" +
                            Format(GetLangText(PrintText::PrinterNotReached), {Name}))
                return Name;
        return u"(said otherwise) " + Said;
    }
};

// The dialog shows 2 copies and the system's set-up picks the second printer
// by its name: the dialog shows that printer and 2, and the job has 2 copies
// (the set-up took the printer's own settings, of one copy).
TEST_F(ImagePrintSecondQueue, APrinterPickedInTheSetUpPrintsTheCopiesShown)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    ASSERT_EQ(D.cbPrinter->Text(), Queue);
    TypeInto(D.seCopies, u"2");
    ASSERT_EQ(Printer->Copies(), 2);
    ASSERT_TRUE(SetUpOn(D, Second));
    EXPECT_EQ(D.cbPrinter->Text(), Second);
    EXPECT_EQ(D.seCopies->Value(), 2);
    PrintsQuietlyOn(D, u"PickedInSetUp", Second, 2);
}

// With no printer taking jobs, every Print says why: the printer it tried
// cannot be reached, one box each, the printer in use first, then the one
// standing in for it; once none is offered the dialog names none, and the
// next Print asks for the printers anew and tries again. Once they take jobs
// again, Print prints, and nothing is said.
TEST_F(ImagePrintSecondQueue, EveryPrintThatPrintsNothingSaysWhy)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    ASSERT_EQ(D.cbPrinter->Text(), Queue);
    ASSERT_GE(D.cbPrinter->Items()->IndexOf(Second), 0) << "the spooler does not list " << UTF8Encode(Second);
    ASSERT_TRUE(RefuseJobs()) << "the queues go on taking jobs";
    guitest::TMessageBoxCatcher Catcher;
    const struct {
        String Said, ShownAfter;
    } Prints[] = {{Queue, Second}, {Second, String()}, {Queue, Second}, {Second, String()}};
    for (size_t I = 0; I < std::size(Prints); ++I) {
        SCOPED_TRACE("print " + std::to_string(I + 1));
        EXPECT_EQ(UTF8Encode(PrintRefused(D, Catcher)), UTF8Encode(Prints[I].Said));
        EXPECT_EQ(D.cbPrinter->Text(), Prints[I].ShownAfter);
    }
    EXPECT_EQ(Catcher.Boxes().size(), std::size(Prints));

    ASSERT_TRUE(RunAndWait(u"cupsaccept " + Queue + u" " + Second)) << "the queues do not take jobs again";
    EXPECT_TRUE(PrintsAPdf(D, u"TakenAgain"));
    EXPECT_EQ(PrintedOn(D.DocumentTitle), Queue);
    EXPECT_EQ(D.cbPrinter->Text(), Queue);
    EXPECT_EQ(Catcher.Boxes().size(), std::size(Prints));
}

// Once every printer refused a job the dialog names none; when one takes jobs
// again the user goes to "Printer setup...": the set-up asks for the printers
// anew, as Print does, and lists them all (the button did nothing at all);
// its OK takes the printer shown, which prints the copies the dialog shows.
TEST_F(ImagePrintSecondQueue, WithNoneOfferedTheSetUpAsksForThePrintersAnew)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    ASSERT_EQ(D.cbPrinter->Text(), Queue);
    TypeInto(D.seCopies, u"2");
    ASSERT_TRUE(RefuseJobs()) << "the queues go on taking jobs";
    {
        // (The catcher would answer the set-up dialog too.)
        guitest::TMessageBoxCatcher Catcher;
        ASSERT_NO_FATAL_FAILURE(PrintUntilNoneOffered(D, Catcher));
    }

    ASSERT_TRUE(RunAndWait(u"cupsaccept " + Queue)) << "the queue does not take jobs again";
    ASSERT_TRUE(guitest::PumpUntil([] { return !guitest::FindProcessWindow(L"#32770"); }, guitest::DisplayBound))
        << "timed out waiting for the message box to go";
    std::vector<String> Listed;
    {
        // Enter is its OK: the keys reach the dialog once it holds the focus.
        guitest::TModalDriver Driver(L"#32770", [&](HWND Setup) {
            for (HWND C = GetWindow(Setup, GW_CHILD); C; C = GetWindow(C, GW_HWNDNEXT)) {
                wchar_t Class[16] = {};
                GetClassNameW(C, Class, 16);
                for (const String& Name : {Queue, Second})
                    if (_wcsicmp(Class, L"ComboBox") == 0 &&
                        SendMessageW(C, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(WStr(Name))) != CB_ERR)
                        Listed.push_back(Name);
            }
            guitest::Chord({VK_RETURN});
        });
        Click(ScreenCentre(D.btnPrinterSetup));
        ASSERT_TRUE(guitest::PumpUntil([&] { return Driver.Found() && !guitest::FindProcessWindow(L"#32770"); },
                                       guitest::DisplayBound))
            << "the set-up dialog did not come and go";
    }
    EXPECT_EQ(Listed, (std::vector<String>{Queue, Second}));
    EXPECT_EQ(D.cbPrinter->Text(), Queue);
    EXPECT_EQ(D.seCopies->Value(), 2);
    PrintsQuietlyOn(D, u"SetUpAnew", Queue, 2);
}

// With none offered the user turns the page: the radio shows Landscape, and
// the Print that asks for the printers anew prints it so (the radio went
// back to the printer's Portrait as it was listed again, and the page too).
TEST_F(ImagePrintSecondQueue, WithNoneOfferedPrintPrintsTheOrientationShown)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    ASSERT_TRUE(D.rdoPortrait->Checked());
    ASSERT_TRUE(RefuseJobs()) << "the queues go on taking jobs";
    guitest::TMessageBoxCatcher Catcher;
    ASSERT_NO_FATAL_FAILURE(PrintUntilNoneOffered(D, Catcher));
    Click(ScreenCentre(D.rdoLandscape));
    ASSERT_TRUE(D.rdoLandscape->Checked());

    ASSERT_TRUE(RunAndWait(u"cupsaccept " + Queue)) << "the queue does not take jobs again";
    const String Pdf = PrintToPdf(D, u"TurnedWithNone");
    ASSERT_FALSE(Pdf.empty());
    const std::vector<TPage> Pages = RenderPdf(Pdf, 20);
    DeleteFileW(WStr(WinePath(Pdf)));
    EXPECT_EQ(D.cbPrinter->Text(), Queue);
    EXPECT_TRUE(D.rdoLandscape->Checked());
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_GT(Pages[0].Width, Pages[0].Height) << "not a landscape page";
    EXPECT_EQ(PrintedOn(D.DocumentTitle), Queue);
    EXPECT_EQ(Catcher.Boxes().size(), 2u);
}

// With none offered the dialog shows what prints once one is: the user's
// Landscape and 3 copies on the first queue, not the last stand-in's own
// upright page and one copy (it showed those, and a click on the Portrait
// shown changed nothing, so the queue printed Landscape). A click on the
// orientation shown is the user's choice too; each click turns the preview's
// page. Print prints what the dialog shows last.
TEST_F(ImagePrintSecondQueue, WithNoneOfferedTheDialogShowsWhatPrints)
{
    TfrmImagePrint& D = Open(Solid(50, 50, 0xFF000000), true);
    ASSERT_EQ(D.cbPrinter->Text(), Queue);
    ASSERT_TRUE(ClickUntil(D.rdoLandscape, [&] { return D.rdoLandscape->Checked(); }, "the click on Landscape"));
    TypeInto(D.seCopies, u"3");
    ASSERT_TRUE(guitest::PumpUntil([&] { return D.seCopies->Value() == 3; })) << "the copies were not typed";
    ASSERT_EQ(Printer->Copies(), 3);
    const Integer WideHeight = D.Image->Height();
    ASSERT_GT(D.Image->Width(), WideHeight);
    ASSERT_TRUE(RefuseJobs()) << "the queues go on taking jobs";
    guitest::TMessageBoxCatcher Catcher;
    ASSERT_NO_FATAL_FAILURE(PrintUntilNoneOffered(D, Catcher));

    // The page shown: its shape, and the screen showing it.
    const auto Shown = [&](bool Landscape, const char* What) {
        SCOPED_TRACE(What);
        EXPECT_EQ(D.rdoLandscape->Checked(), Landscape);
        EXPECT_EQ(D.rdoPortrait->Checked(), !Landscape);
        EXPECT_EQ(D.Image->Width() > D.Image->Height(), Landscape) << D.Image->Width() << " x " << D.Image->Height();
        EXPECT_EQ(D.Image->Bitmap()->Width(), D.Image->Width());
        EXPECT_EQ(D.Image->Bitmap()->Height(), D.Image->Height());
        EXPECT_EQ(ScreenDiffers(D), 0);
    };
    Shown(true, "none offered");
    EXPECT_EQ(D.Image->Height(), WideHeight);
    EXPECT_EQ(D.seCopies->Value(), 3);

    // The orientation shown, clicked: the user's, waiting for the queue.
    ASSERT_TRUE(ClickUntil(D.rdoLandscape, [] { return !Printer->Choice().Waiting.empty(); },
                           "the click on the Landscape shown"));
    Shown(true, "Landscape clicked");
    for (const bool Landscape : {false, true, false}) {
        TsfSkinCheckRadioBox* Radio = Landscape ? D.rdoLandscape : D.rdoPortrait;
        const auto Turned = [&] { return Radio->Checked() && (D.Image->Width() > D.Image->Height()) == Landscape; };
        ASSERT_TRUE(ClickUntil(Radio, Turned, Landscape ? "the click on Landscape" : "the click on Portrait"));
        Shown(Landscape, Landscape ? "Landscape clicked" : "Portrait clicked");
    }

    ASSERT_TRUE(RunAndWait(u"cupsaccept " + Queue)) << "the queue does not take jobs again";
    const String Pdf = PrintToPdf(D, u"ShownWithNone");
    ASSERT_FALSE(Pdf.empty());
    const std::vector<TPage> Pages = RenderPdf(Pdf, 20);
    DeleteFileW(WStr(WinePath(Pdf)));
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_LT(Pages[0].Width, Pages[0].Height) << "not a portrait page";
    EXPECT_EQ(PrintedOn(D.DocumentTitle), Queue);
    EXPECT_EQ(PrintedSheets(D.DocumentTitle), 3);
    EXPECT_EQ(D.cbPrinter->Text(), Queue);
    EXPECT_TRUE(D.rdoPortrait->Checked());
    EXPECT_EQ(Catcher.Boxes().size(), 2u);
}

// What a window shows while it prepares its work ends in the language's
// ellipsis: "……" in Chinese, never three full stops.
TEST_F(PrintFailure, TheStatusWhilePreparingEndsInTheLanguagesEllipsis)
{
    auto Restore = ScopeExit([] { LangColumn = 2; });
    const struct {
        const char* What;
        String (*Text)();
    } Statuses[] = {
        {"printing", [] { return GetLangText(PrintText::PreparingPrint); }},
        {"the gallery", [] { return GetLangText(GalleryText::PreparingGalleryWait); }},
    };
    for (const auto& S : Statuses) {
        SCOPED_TRACE(S.What);
        LangColumn = 0;
        const String Chinese = S.Text();
        EXPECT_EQ(Chinese.substr(Chinese.size() - 2), u"……") << UTF8Encode(Chinese);
        EXPECT_EQ(Chinese.find(u"..."), String::npos) << UTF8Encode(Chinese);
        LangColumn = 2;
        const String English = S.Text();
        EXPECT_EQ(English.substr(English.size() - 3), u"...") << UTF8Encode(English);
    }
}
