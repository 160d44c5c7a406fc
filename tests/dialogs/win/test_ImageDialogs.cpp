// The new-image, canvas, image-size and watermark dialogs on real windows,
// with typed sizes, real clicks and the information boxes they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "../../framework/controls/win/ModalDriver.h"
#include "DialogTest.h"
#include "HeapPeak.h"
#include "PictureClaims.h"
#include "document/DocumentTestView.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/FileOptions.h"
#include "dialogs/ScreenCaptureCore.h"
#include "dialogs/ImageSizeRules.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/BatchProcessForm.h"
#include "dialogs/win/BmpOptionForm.h"
#include "dialogs/win/FeatherAmountForm.h"
#include "dialogs/win/ImageCanvasForm.h"
#include "dialogs/win/ImageColorAdjust.h"
#include "dialogs/win/ImageDirection.h"
#include "dialogs/win/ImageEffectsForm.h"
#include "dialogs/win/ImageFramesForm.h"
#include "dialogs/win/ImageMosaic.h"
#include "dialogs/win/ImageNewForm.h"
#include "dialogs/win/ImagePrintForm.h"
#include "dialogs/win/ImageSizeForm.h"
#include "dialogs/win/ImageTransform.h"
#include "dialogs/win/ImageWatermarkForm.h"
#include "dialogs/win/JpgOptionForm.h"
#include "dialogs/win/OptionForm.h"
#include "dialogs/win/SelectionForms.h"
#include "dialogs/win/ShadowReflectForms.h"
#include "document/ImageDraw.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Printers.h"
#include "framework/graphics/win/Clipbrd.h"
#include "framework/graphics/win/Graphics.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinKeyStop.h"
#include "skin/controls/win/SkinMenuHooks.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTabs.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"

namespace {

// All the keys are queued before the one Pump, so they are handled in the order given and have
// taken effect when the function returns.
void Keys(std::initializer_list<WORD> Vks)
{
    for (WORD K : Vks) QueueKey(K);
    guitest::Pump();
}

// Clicks into the edit, clears it by keys and types Text.
void TypeInto(TControl* Edit, const String& Text)
{
    Click(ScreenCentre(Edit));
    // End puts the caret behind the text, then ten backspaces remove up to ten characters; a
    // longer text would keep its beginning. The edit passes through every shorter text on the way
    // (600, 60, 6, empty), and a dialog that follows the edit sees these values too.
    Keys({VK_END, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK});
    guitest::TypeUnicode(Text);
}

// Each box adds its text and a closing bar, so an empty result means that no box came up, and
// comparing the whole string checks the number and order of the boxes as well as their words.
String Texts(const guitest::TMessageBoxCatcher& Catcher)
{
    String S;
    for (const auto& B : Catcher.Boxes()) S += FromWStr(B.Text.c_str()) + u"|";
    return S;
}

// Row 1 of the settings table. The tests below find these cells in it: 0 and 1 hold the new
// picture's width and height in pixels, 3 its background kind (1 pattern, 2 transparent), 4 its
// unit, 6 the unit of the size dialog, 40 the watermark's folder and 42 the pattern's folder.
TCell& Editor(Integer I) { return *ConfigTable->GetItem(1)->GetItem(I); }
// Row 3 of the settings table, for the watermark. As used below, cell 0 is the enabled flag, 2 the
// kind of placing, 4 the first margin, 8 the angle and 11 the picture's path in escaped form.
TCell& WM(Integer I) { return *ConfigTable->GetItem(3)->GetItem(I); }

// The main window as the watermark dialog sees it: what it was asked to show.
class TRecordingServices : public TMainWindowServices {
public:
    // Filled by position in AddWatermark, so the order of these members has to match the list
    // there. The last two arguments of that call are not kept.
    struct TCall {
        bool Enabled;
        String File;
        Integer Type, Place, ED1, ED2, SD1, SD2, Angle, Opacity;
    };
    // Grows with every change that the dialog reports; back() is the newest state it asked to
    // show.
    std::vector<TCall> Calls;
    std::uintptr_t MainWindowHandle() const override { return 0; }
    bool OpenImageFile(const String&) override { return false; }
    void InsertImageFiles(const String&, const String&) override {}
    void AddWatermark(bool IsEnabled, const String& FileName, Integer LocationType, Integer Location,
                      Integer LocationED1, Integer LocationED2, Integer LocationSD1, Integer LocationSD2, Integer Angle,
                      Integer Opacity, bool, TColor) override
    {
        Calls.push_back({IsEnabled, FileName, LocationType, Location, LocationED1, LocationED2, LocationSD1,
                         LocationSD2, Angle, Opacity});
    }
    void AfterModalDialog() override {}
    void clColorShowTrackMenu(TObject*) override {}
    void clColorHideTrackMenu(TObject*) override {}
    void clColorColorDialogClose(TObject*) override {}
    // The buttons that asked for a pick from the screen.
    std::vector<TObject*> Picks;
    void StartPickColor(TObject* Sender) override { Picks.push_back(Sender); }
    // The three bytes differ, so a mix-up of red and blue would show: 0xE8E6E3 has to appear on
    // the screen as 0xE3E6E8.
    TColor PanelBackColor() const override { return 0xE8E6E3; }
};

// Gives every test its own settings and raster platform. Dialogs read and write the shared
// ConfigTable, which is how one dialog's choice reaches the next within a test.
class ImageDialogs : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        InstallRasterPlatform();
        // Runs after the base set-up and brings the settings to their defaults. Tests rely on it
        // for the starting values, such as 600 x 400 for a new picture.
        UpgradeConfigDefaults();
    }
    void TearDown() override
    {
        // The chosen pattern lives outside the dialog and outlasts it, so it is freed here, before
        // the base class takes down its own part; otherwise the next test would start with this
        // test's pattern.
        FreeNewImagePattern();
        GlobalsTest::TearDown();
    }
    template <class T>
    void Place(T& Dlg)
    {
        // The position has to be the designed one for Left and Top to count. A fixed place keeps
        // the dialog's controls on the screen, where real clicks are aimed at them.
        Dlg.SetPosition(poDesigned);
        Dlg.SetLeft(200);
        Dlg.SetTop(150);
    }
    // Writes a W x H picture file (24-bit BMP).
    String PictureFile(const char16_t* Name, Integer W, Integer H)
    {
        TBitmap32 B;
        B.SetSize(W, H);
        // An opaque, uneven colour, which the pattern test looks for again in the preview.
        B.Clear(0xFF3366CC);
        const String F = Dir / Name;
        B.SaveToFile(F, false);
        return F;
    }
};

TEST_F(ImageDialogs, NewImageConvertsUnitsRefusesTooLargeSizesAndKeepsTheChoice)
{
    TfrmImageNew Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    // A fresh installation: 600 x 400 pixels on a white colour background.
    EXPECT_EQ(Dlg.editWidth->Value(), 600);
    EXPECT_EQ(Dlg.editHeight->Value(), 400);
    EXPECT_EQ(Dlg.cbUnit->ItemIndex(), UnitPixels);
    EXPECT_TRUE(Dlg.rbColor->Checked());
    EXPECT_EQ(Dlg.cbNewColor->ColorValue(), 0xFFFFFF);
    EXPECT_EQ(Dlg.Caption(), GetLangText(1, 130));

    guitest::TMessageBoxCatcher Catcher;
    bool Inches = false, Back = false, Presets = false;
    // The steps given to WhenModal run only once ShowModal below is in its loop. What can be seen
    // only while the dialog is open is therefore kept in flags and checked after it has closed.
    // The last step must close the dialog, or ShowModal would not return.
    WhenModal(&Dlg, [&] {
        // The fields show fractions with the separator in use, so the expected text is built with
        // it instead of a fixed point.
        const Char Sep = SkinDecimalSeparator();
        ChooseItem(Dlg.cbUnit, UnitInches);
        // The conversion takes 72 pixels to the inch: 600 / 72 is 8.333 and 400 / 72 is 5.556,
        // each rounded to three places.
        Inches = Dlg.editWidth->Text() == String(u"8") + Sep + u"333" &&
                 Dlg.editHeight->Text() == String(u"5") + Sep + u"556";
        ChooseItem(Dlg.cbUnit, UnitPixels);
        Back = Dlg.editWidth->Text() == u"600" && Dlg.editHeight->Text() == u"400";
        // A preset while the unit is millimetres switches to pixels.
        ChooseItem(Dlg.cbUnit, UnitMillimetres);
        ChooseItem(Dlg.cbPresets, 7);
        Presets = Dlg.cbUnit->ItemIndex() == UnitPixels && Dlg.editWidth->Value() == 640 &&
                  Dlg.editHeight->Value() == 480;
        // 6000 x 5001 is too large: told, and the dialog stays.
        TypeInto(Dlg.editWidth, u"6000");
        // 6000 x 5001 is 30,006,000 pixels, just over the limit of 30,000,000, while each side
        // alone is within its range. So it is the product that is refused.
        TypeInto(Dlg.editHeight, u"5001");
        Click(ScreenCentre(Dlg.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
            << "timed out waiting for the message box";
        // 100 mm each way is 283 pixels.
        ChooseItem(Dlg.cbUnit, UnitMillimetres);
        // 100 mm is 100 / 25.4 x 72 = 283.46 pixels, which rounds to 283.
        TypeInto(Dlg.editWidth, u"100");
        TypeInto(Dlg.editHeight, u"100");
        Click(ScreenCentre(Dlg.rbTransparent));
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_TRUE(Inches);
    EXPECT_TRUE(Back);
    EXPECT_TRUE(Presets);
    EXPECT_EQ(Texts(Catcher), PictureLimitRow(MainText::PictureOverPixelLimit) + u"|");
    // The table holds pixels whatever unit was on show; the unit is kept beside them in its own
    // cell.
    EXPECT_EQ(Editor(0).Value(), 283);
    EXPECT_EQ(Editor(1).Value(), 283);
    EXPECT_EQ(Editor(4).Value(), UnitMillimetres);
    EXPECT_EQ(Editor(3).Value(), 2);
}

// 6000 x 5000 is exactly 30,000,000 pixels, so this fixes the limit as one that may be reached.
// The same size is first typed and cancelled, to show that only OK stores it.
TEST_F(ImageDialogs, NewImageAcceptsSixThousandByFiveThousandAndCancelKeepsNothing)
{
    {
        TfrmImageNew Dlg(nullptr, nullptr, nullptr);
        Place(Dlg);
        WhenModal(&Dlg, [&] {
            TypeInto(Dlg.editWidth, u"6000");
            TypeInto(Dlg.editHeight, u"5000");
            ClickToClose(&Dlg, Dlg.btnCancel);
        });
        EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    }
    // The cancelled dialog must have left the stored width at its default, before the second
    // dialog reads it.
    EXPECT_EQ(Editor(0).Value(), 600);
    TfrmImageNew Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    WhenModal(&Dlg, [&] {
        TypeInto(Dlg.editWidth, u"6000");
        TypeInto(Dlg.editHeight, u"5000");
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_EQ(Editor(0).Value(), 6000);
    EXPECT_EQ(Editor(1).Value(), 5000);
}

TEST_F(ImageDialogs, NewImagePatternMustBeChosenAndAnEmptyPictureIsRefused)
{
    // A bitmap file of 0 x 0 pixels.
    const String Empty = Dir / u"empty.bmp";
    {
        // A bitmap header and nothing else: 54 is both the file's length and the offset of its
        // pixels, and 40 is the length of the information header. Width and height stay at the
        // zeros that the array is filled with.
        unsigned char H[54] = {'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
        H[26] = 1;   // planes
        H[28] = 24;  // bits
        std::ofstream(UTF8Encode(Empty), std::ios::binary).write(reinterpret_cast<const char*>(H), sizeof H);
    }
    // The tile is small so that the preview has to repeat it. Pixel (8,6), checked at the end,
    // lies outside the first 7 x 5 tile and falls on its pixel (1,1) in the next one to the right
    // and below.
    const String Good = PictureFile(u"tile.bmp", 7, 5);
    TfrmImageNew Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    String Asked = u"none";
    Dlg.ChooseFile = [&](const String& Start) {
        Asked = Start;
        // The form's Tag serves as a switch: 0 hands the dialog the empty picture, and the steps
        // set it to 1 before they choose again.
        return Dlg.Tag() == 0 ? Empty : Good;
    };
    guitest::TMessageBoxCatcher Catcher;
    bool PatternShown = false, EmptyKept = false;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.rbPattern));
        PatternShown = Dlg.mbPattern->Visible() && Dlg.btnSelectPattern->Visible() && !Dlg.cbNewColor->Visible();
        // Pressing OK with no pattern must bring a message and leave the dialog open. Each box is
        // awaited by the count so far, so the next click cannot run ahead of it.
        Click(ScreenCentre(Dlg.btnOk));  // no pattern yet
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 1; }))
            << "timed out waiting for the first message box";
        Click(ScreenCentre(Dlg.btnSelectPattern));  // the empty picture
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 2; }))
            << "timed out waiting for the second message box";
        // After the refusal neither the pattern nor the remembered folder may have changed, so the
        // failed choice leaves no trace.
        EmptyKept = NewImagePattern() == nullptr && Editor(42).Text().empty();
        Dlg.SetTag(1);
        Click(ScreenCentre(Dlg.btnSelectPattern));
        EXPECT_TRUE(guitest::PumpUntil([&] { return NewImagePattern() != nullptr; }))
            << "timed out waiting for the chosen pattern";
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_TRUE(PatternShown);
    EXPECT_TRUE(EmptyKept);
    // The empty picture is refused as opening it is, by name.
    EXPECT_EQ(Texts(Catcher), GetLangText(1, 131) + u"|" + PictureRefusalText(Empty, GetLangText(1, 395)) + u"|");
    ASSERT_NE(NewImagePattern(), nullptr);
    EXPECT_EQ(NewImagePattern()->Width(), 7);
    // Only the folder is remembered, not the file. Cells hold escaped text, so it has to be
    // unescaped before it is compared with a path.
    EXPECT_EQ(UnescapeCellText(Editor(42).Text()), ExtractFilePath(Good));
    EXPECT_EQ(Editor(3).Value(), 1);
    // The preview tiles the pattern from its top-left corner.
    EXPECT_EQ(Dlg.imgPattern->Bitmap()->Pixel(8, 6), 0xFF3366CC);
}

// An animated GIF as the pattern: its first frame alone is read, whatever
// frames come after it. Before, every frame was read and held: 400 frames of
// 1000 x 1000 in 800 KB took 800 MB of the program's own (and 400 MB in giflib).
TEST_F(ImageDialogs, NewImagePatternReadsTheFirstFrameOfAnAnimationAlone)
{
    const String File = Dir / u"frames.gif";
    {
        const PictureClaims::TBytes G = PictureClaims::ManyFramesGif(1000, 1000, 400);
        std::ofstream(UTF8Encode(File), std::ios::binary)
            .write(reinterpret_cast<const char*>(G.data()), static_cast<std::streamsize>(G.size()));
    }
    TfrmImageNew Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    // The choice of a file is replaced by a function that returns at once, so the click on the
    // button goes straight to reading the animation.
    Dlg.ChooseFile = [&](const String&) { return File; };
    size_t Held = 0;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.rbPattern));
        // The mark is taken after the pattern page is open and just before the file is chosen, so
        // the difference counts what reading it needs and not what the dialog itself holds.
        const size_t Before = HeapPeak::Mark();
        Click(ScreenCentre(Dlg.btnSelectPattern));
        EXPECT_TRUE(guitest::PumpUntil([&] { return NewImagePattern() != nullptr; }, 60000))
            << "timed out waiting for the pattern";
        // The peak is used instead of what remains at the end: frames that were read and freed
        // again would also count.
        Held = HeapPeak::Peak - Before;
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    // The dialog was cancelled, yet the pattern is there: choosing a file sets it at once, without
    // waiting for OK.
    ASSERT_NE(NewImagePattern(), nullptr);
    EXPECT_EQ(NewImagePattern()->Width(), 1000);
    EXPECT_EQ(NewImagePattern()->Height(), 1000);
    EXPECT_EQ(NewImagePattern()->Pixel(500, 500), 0xFFFF0000);  // the first frame's own red
    // 32 MB is far above one frame of 1000 x 1000 at four bytes a pixel, which is 4 MB, and far
    // below 400 such frames, which would take 1.6 GB. The bound thus tells one frame from all
    // without being tied to the reader's own buffers.
    EXPECT_LT(Held, size_t(32) << 20);
}

// The pattern is read as Open, Insert and the batch read a picture: by what
// the file holds, whatever its name says, and refused with their words. A
// JPEG named .png was "damaged" as a pattern and opened everywhere else.
TEST_F(ImageDialogs, NewImagePatternIsReadByItsContentWhateverItsName)
{
    // Format alone decides what is written; the name only supplies the extension. The table below
    // uses this to make files whose name and content disagree.
    auto Write = [&](const char16_t* Name, Integer W, Integer H, TImageFormat Format, Integer Param) {
        TBitmap32 B;
        B.SetSize(W, H);
        B.Clear(0xFF3366CC);
        const String F = Dir / Name;
        SaveBitmap32ToFile(&B, F, Format, Param);
        return F;
    };
    const String Junk = Dir / u"junk.png";
    {
        // A PNG signature followed by plain text, so the file is recognised by its start and then
        // fails. The length leaves out the zero that ends the literal.
        const char Bytes[] = "\x89PNG\r\n\x1A\n this is no picture";
        std::ofstream(UTF8Encode(Junk), std::ios::binary).write(Bytes, sizeof Bytes - 1);
    }
    // The widths 12, 11, 10 and 9 all differ, because the wait below knows a new pattern by its
    // width. Two neighbouring cases of equal width would be taken as done before the second was
    // read.
    const struct {
        String File;
        Integer W, H;  // the pattern's size; 0: refused, the pattern kept
        String Box;    // the one box shown, if any
    } Cases[] = {
        {Write(u"photo.png", 12, 9, ifJpg, 10), 12, 9, u""},
        {Write(u"tile.jpg", 11, 7, ifPng, 0), 11, 7, u""},
        {Write(u"tile.bmp", 10, 6, ifGif, 0), 10, 6, u""},
        {Write(u"tile.gif", 9, 5, ifBmp, 24), 9, 5, u""},
        {Junk, 0, 0, PictureRefusalText(Junk, GetLangText(CommonText::PictureDamaged))},
    };
    TfrmImageNew Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    // ChooseFile holds this by reference, so the loop in the steps chooses the file for each click
    // by moving it on. That is why the loop counts with this variable and not one of its own.
    size_t Case = 0;
    Dlg.ChooseFile = [&](const String&) { return Cases[Case].File; };
    guitest::TMessageBoxCatcher Catcher;
    std::vector<String> Boxes;
    std::vector<std::pair<Integer, Integer>> Sizes;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.rbPattern));
        for (Case = 0; Case < std::size(Cases); ++Case) {
            const auto& C = Cases[Case];
            const size_t Before = Catcher.Boxes().size();
            Click(ScreenCentre(Dlg.btnSelectPattern));
            EXPECT_TRUE(guitest::PumpUntil([&] {
                return C.W ? NewImagePattern() && NewImagePattern()->Width() == C.W
                           : Catcher.Boxes().size() == Before + 1;
            })) << "timed out waiting for " << UTF8Encode(C.File);
            Boxes.push_back(Catcher.Boxes().size() > Before ? FromWStr(Catcher.Boxes().back().Text.c_str()) : String());
            // Recorded after each click, as the next choice replaces the pattern. Having none is
            // noted as 0 x 0.
            Sizes.emplace_back(NewImagePattern() ? NewImagePattern()->Width() : 0,
                               NewImagePattern() ? NewImagePattern()->Height() : 0);
        }
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    for (size_t I = 0; I < std::size(Cases); ++I) {
        const auto& C = Cases[I];
        EXPECT_EQ(Boxes[I], C.Box) << UTF8Encode(C.File);
        // A refused file leaves the pattern read before it.
        const auto Want = C.W ? std::pair{C.W, C.H} : Sizes[I - 1];
        // The junk file comes last and must find 9 x 5 still in place, from tile.gif. A refused
        // case looks at the entry before it, so it cannot stand first in the table.
        EXPECT_EQ(Sizes[I], Want) << UTF8Encode(C.File);
    }
}

TEST_F(ImageDialogs, NewImageFromTheClipboardTakesItsSizeAndDisablesTheRest)
{
    {
        TfrmImageNew Dlg(nullptr, nullptr, nullptr);
        // What the clipboard holds at this point is not known to the test, so only one direction
        // is checked: the box must not be enabled when there is no bitmap.
        EXPECT_FALSE(Dlg.chkFromClipboard->Enabled() && !Clipboard()->HasFormat(CF_BITMAP));
    }
    TBitmap B;
    B.SetSize(123, 45);
    Clipboard()->Assign(&B);
    // A new dialog is made after the bitmap is on the clipboard, as its check box is examined
    // before the dialog is shown.
    TfrmImageNew Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    EXPECT_TRUE(Dlg.chkFromClipboard->Enabled());
    bool Taken = false;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.chkFromClipboard));
        // Taking the clipboard's size also fixes it: the second preset is selected, the fields
        // show 123 x 45 and are locked, and the background choices are out of reach.
        Taken = Dlg.chkFromClipboard->Checked() && Dlg.cbPresets->ItemIndex() == 1 &&
                Dlg.editWidth->Value() == 123 && Dlg.editHeight->Value() == 45 && !Dlg.editWidth->Enabled() &&
                !Dlg.rbPattern->Enabled() && !Dlg.cbNewColor->Visible();
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_TRUE(Taken);
}

// A clipboard picture past the picture limit, taken with "From the
// clipboard": OK is refused by a message that says what the picture is and
// names the limit, not one that asks to make the size fields smaller (they
// hold the clipboard's size and cannot be changed). Before, it said "make it
// smaller".
TEST_F(ImageDialogs, NewImageFromAClipboardPictureOverTheLimitIsRefusedNamingIt)
{
    // A picture of one bit a pixel: its size is what the dialog reads.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // 6001 x 5000 is 30,005,000 pixels, just over the limit. At one bit a pixel this takes under 4
    // MB, where 32 bits would need 120 MB.
    const HBITMAP Huge = CreateBitmap(6001, 5000, 1, 1, nullptr);
    ASSERT_NE(Huge, nullptr);
    // Once this succeeds the system owns the bitmap, so the test must not delete it. The clipboard
    // is then closed before the dialog is made, since no other window can open it until then.
    ASSERT_NE(SetClipboardData(CF_BITMAP, Huge), nullptr);
    CloseClipboard();
    TfrmImageNew Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    ASSERT_TRUE(Dlg.chkFromClipboard->Enabled());
    guitest::TMessageBoxCatcher Catcher;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.chkFromClipboard));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Dlg.chkFromClipboard->Checked(); }));
        Click(ScreenCentre(Dlg.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 1; }))
            << "timed out waiting for the message box";
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    const String Said = Texts(Catcher);
    // The literal texts are checked besides the whole message, so that the limit, the picture's
    // size and the absence of advice to make it smaller hold even if the text behind
    // PictureSizeRefusalText is changed.
    EXPECT_NE(Said.find(u"30,000,000"), String::npos) << UTF8Encode(Said);
    EXPECT_NE(Said.find(u"6001 × 5000"), String::npos) << UTF8Encode(Said);
    EXPECT_EQ(Said.find(u"smaller"), String::npos) << UTF8Encode(Said);
    EXPECT_EQ(Said, PictureSizeRefusalText(6001, 5000, MainText::ClipboardPictureTooLarge) + u"|");
}

// Adds a document for the dialogs that work on one: Make sets its size and Doc is handed to the
// dialog.
class ImageCanvasDialogs : public ImageDialogs, protected TProcessingDocument {};

TEST_F(ImageCanvasDialogs, MarginsGiveTheCanvasAndAnEmptyOrHugeOneIsRefused)
{
    Make(600, 400);
    TfrmImageCanvas Dlg(nullptr, nullptr, nullptr, *Doc);
    Place(Dlg);
    EXPECT_TRUE(Dlg.chkRelativePosition->Checked());
    EXPECT_TRUE(Dlg.editLeft->Visible());
    EXPECT_FALSE(Dlg.editCanvasWidth->Visible());
    EXPECT_EQ(Dlg.MarginLeft(), 0);
    EXPECT_EQ(Dlg.lblTop->Top(), Dlg.editCanvasWidth->Top() - 10);
    EXPECT_EQ(Dlg.editTop->Top(), Dlg.lblTop->Top() + 21);
    guitest::TMessageBoxCatcher Catcher;
    WhenModal(&Dlg, [&] {
        // Margins are added to the picture: 600 - 300 - 300 leaves a width of 0, which OK has to
        // refuse.
        TypeInto(Dlg.editLeft, u"-300");
        TypeInto(Dlg.editRight, u"-300");
        Click(ScreenCentre(Dlg.btnOk));  // no width left
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 1; }))
            << "timed out waiting for the message box";
        TypeInto(Dlg.editLeft, u"10");
        TypeInto(Dlg.editRight, u"10");
        TypeInto(Dlg.editTop, u"-20");
        Click(ScreenCentre(Dlg.chkCanvasTransparent));
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    // Told in the canvas's own words, not the file-opening text.
    EXPECT_EQ(Texts(Catcher), GetLangText(1, 475) + u"|");
    EXPECT_EQ(GetLangText(1, 475), u"The new canvas would have no width or height.");
    // The accepted margins give 600 + 10 + 10 = 620 by 400 - 20 + 0 = 380. The picture then lies
    // at 10, -20, so its top 20 rows fall outside the canvas.
    EXPECT_EQ(RelativeCanvas(600, 400, Dlg.MarginLeft(), Dlg.MarginRight(), Dlg.MarginTop(), Dlg.MarginBottom()),
              (TCanvasChange{620, 380, 10, -20}));
    EXPECT_TRUE(Doc->DT()->GetProp(ObjProp::CanvasTransparent)->AsBool());
    // While the canvas is transparent no colour of the grid counts as chosen, so the colour button
    // shows no marker.
    EXPECT_FALSE(Dlg.cbCanvasColor->DrawColorMarker());
}

// Escape closes every dialog as Cancel would, with whatever control has the
// focus, also after the dialog refused a size with a message; Enter and
// Escape close the settings dialog, which has neither buttons nor caption
// buttons and keeps its restore page hidden. The OK button of each reads OK.
TEST_F(ImageCanvasDialogs, EscapeCancelsEveryDialogAndTheirOkReadsOk)
{
    Make(120, 80);
    TRecordingServices Main;
    TDataTable FrameConfig;
    // Seven rows of empty cells are enough for the frame dialog to read its settings from; the
    // values themselves do not matter to this test.
    for (Integer r = 0; r < 7; ++r) FrameConfig.AddItem(String(60, u','));
    TRow& Effects = *ConfigTable->GetItem(2);
    TRow Perspective;
    Perspective.Init(String(40, u','), u',');
    for (Integer Cell : {32, 33, 34}) Perspective.GetItem(Cell)->SetText(u"8.140.140.8.8.8.140.140");
    TRow& FileOptions = FileOptionsRow(*Doc->FileDT());
    // Dialogs are made by a function because each case needs a new one, and some need the document
    // put into a state first. The functions hold the tables and the document by reference, so
    // these have to outlive the table of cases.
    struct TCase {
        const char* Name;
        std::function<TForm*()> Make;
        TEffectMode Mode;  // emNone: no effect run around the dialog
        std::function<TControl*(TForm*)> Ok;  // the OK button (null: none to check)
        std::function<void(TForm*, guitest::TMessageBoxCatcher&)> Before;  // what the user does first
        WORD Key;
        TModalResult Want;
        std::function<void()> After = {};  // after the dialog closed
    };
    // Wraps a short function that returns some button type into the one type the table stores, so
    // each entry needs only the cast to its own dialog.
    auto OkOf = [](auto Member) {
        return std::function<TControl*(TForm*)>([Member](TForm* F) -> TControl* { return Member(F); });
    };
    auto EffectOk = OkOf([](TForm* F) { return static_cast<TEffectDialog*>(F)->btnOk; });
    const TCase Cases[] = {
        {"new picture", [] { return new TfrmImageNew(nullptr, nullptr, nullptr); }, emNone,
         OkOf([](TForm* F) { return static_cast<TfrmImageNew*>(F)->btnOk; }), {}, VK_ESCAPE, mrCancel},
        {"new picture after a refusal", [] { return new TfrmImageNew(nullptr, nullptr, nullptr); }, emNone, {},
         [](TForm* F, guitest::TMessageBoxCatcher& Catcher) {
             auto* D = static_cast<TfrmImageNew*>(F);
             TypeInto(D->editWidth, u"6000");
             TypeInto(D->editHeight, u"5001");
             Click(ScreenCentre(D->btnOk));
             // Waiting for the box to appear would not do: Escape must reach the dialog, so the
             // box has to be gone and the dialog active again before the key is sent.
             EXPECT_TRUE(guitest::PumpUntil([&] {
                 return Catcher.Boxes().size() == 1 && !IsWindow(Catcher.Boxes()[0].Wnd) &&
                        GetActiveWindow() == D->Handle();
             })) << "timed out waiting for the refusal to come and go";
         },
         VK_ESCAPE, mrCancel},
        {"picture size", [] { return new TfrmImageSize(nullptr, nullptr, 600, 400); }, emNone,
         OkOf([](TForm* F) { return static_cast<TfrmImageSize*>(F)->btnOk; }), {}, VK_ESCAPE, mrCancel},
        {"canvas", [&] { return new TfrmImageCanvas(nullptr, nullptr, nullptr, *Doc); }, emNone,
         OkOf([](TForm* F) { return static_cast<TfrmImageCanvas*>(F)->btnOk; }), {}, VK_ESCAPE, mrCancel},
        {"watermark", [&] { return new TfrmImageWatermark(nullptr, nullptr, &Main); }, emNone,
         OkOf([](TForm* F) { return static_cast<TfrmImageWatermark*>(F)->btnOk; }), {}, VK_ESCAPE, mrCancel},
        {"print",
         [] {
             auto Picture = std::make_unique<TBitmap32>();
             Picture->SetSize(40, 30);
             return new TfrmImagePrint(nullptr, nullptr, nullptr, std::move(Picture));
         },
         emNone, {}, {}, VK_ESCAPE, mrCancel},
        {"blur", [&] { return new TfrmImageMosaic(nullptr, nullptr, *Doc, Effects); }, emBlur, EffectOk, {},
         VK_ESCAPE, mrCancel},
        {"fade", [&] { return new TfrmImageDirection(nullptr, nullptr, *Doc, Effects); }, emFade, EffectOk, {},
         VK_ESCAPE, mrCancel},
        {"glow", [&] { return new TfrmImageEffects(nullptr, nullptr, *Doc, Effects, nullptr); }, emGlow, EffectOk,
         {}, VK_ESCAPE, mrCancel},
        {"colour adjustment", [&] { return new TfrmImageColorAdjust(nullptr, nullptr, *Doc, nullptr); },
         emColorAdjust, EffectOk, {}, VK_ESCAPE, mrCancel},
        {"perspective", [&] { return new TfrmImageTransform(nullptr, nullptr, *Doc, Perspective, 0xEEE7E1); },
         emTransform, EffectOk, {}, VK_ESCAPE, mrCancel},
        {"frame",
         [&] {
             // The frame run is begun here, before the dialog is built on it, and the case's After
             // ends it without keeping the result. Effects are begun in the loop instead, after
             // their dialog has been made.
             Doc->FrameRun().SetFrameType(0);
             Doc->FrameRun().SetFrameMode(2);
             Doc->FrameRun().FrameBegin();
             return new TfrmImageFrames(nullptr, nullptr, *Doc, FrameConfig, nullptr, nullptr, 0xEEE7E1);
         },
         emNone, EffectOk, {}, VK_ESCAPE, mrCancel, [&] { Doc->FrameRun().FrameEnd(false); }},
        {"jpeg options", [&] { return new TfrmJpgOption(nullptr, nullptr, FileOptions, nullptr); }, emNone,
         OkOf([](TForm* F) { return static_cast<TfrmJpgOption*>(F)->btnSave; }), {}, VK_ESCAPE, mrCancel},
        {"bmp options", [&] { return new TfrmBmpOption(nullptr, nullptr, FileOptions); }, emNone,
         OkOf([](TForm* F) { return static_cast<TfrmBmpOption*>(F)->btnSave; }), {}, VK_ESCAPE, mrCancel},
        {"settings by escape", [] { return new TfrmOption(nullptr, nullptr, nullptr); }, emNone, {}, {}, VK_ESCAPE,
         mrCancel},
        {"settings by enter", [] { return new TfrmOption(nullptr, nullptr, nullptr); }, emNone, {}, {}, VK_RETURN,
         mrOk},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TForm> Dlg(C.Make());
        Place(*Dlg);
        if (C.Ok) EXPECT_EQ(static_cast<TsfSkinButton*>(C.Ok(Dlg.get()))->Caption(), u"OK");
        if (C.Mode != emNone) {
            Doc->SetEffectMode(C.Mode);
            Doc->EffectRun().EffectBegin();
        }
        guitest::TMessageBoxCatcher Catcher;
        bool Closed = false;
        WhenModal(Dlg.get(), [&] {
            if (C.Before) C.Before(Dlg.get(), Catcher);
            QueueKey(C.Key);
            // The key only sets the modal result; waiting for it tells a dialog that ignored the
            // key from one that closed, and Closed reports which it was.
            Closed = guitest::PumpUntil([&] { return Dlg->ModalResult() != mrNone; });
            // Not closed: the test ends the dialog itself instead of hanging.
            if (!Closed) Dlg->SetModalResult(mrAbort);
        });
        EXPECT_EQ(Dlg->ShowModal(), C.Want);
        EXPECT_TRUE(Closed);
        // Ends what was begun for this case, so that the document is free for the next effect;
        // false discards the result, as Cancel should.
        if (C.Mode != emNone) Doc->EffectRun().EffectEnd(false);
        if (C.After) C.After();
        if (auto* Options = dynamic_cast<TfrmOption*>(Dlg.get())) {
            EXPECT_FALSE(Options->tabOther->TabVisible());
            EXPECT_EQ(Options->sfSkinForm1->BorderIcons(), 0);
        }
        // The dialog is destroyed and its remaining messages are handled before the next case
        // makes a window and sends keys.
        Dlg.reset();
        guitest::Pump();
    }
}

namespace {

// The drop button of a list on the screen.
TPoint DropButton(TsfSkinCustomComboBox* List)
{
    // Eight pixels in from the right edge, at half height, is within the drop button whatever the
    // width of the list.
    return List->ClientToScreen(TPoint{List->Width() - 8, List->Height() / 2});
}

// The open list's window as the screen shows it.
TRect ListOnScreen(TsfSkinCustomComboBox* List)
{
    RECT R;
    // The open list is a window of its own that may reach beyond the dialog, so its place is asked
    // from the system and not worked out from the combo box.
    GetWindowRect(List->ListBox()->Handle(), &R);
    return TRect{R.left, R.top, R.right, R.bottom};
}

}  // namespace

// Enter in an open drop-down list takes the highlighted row and closes the
// list, Escape closes the list, and so does a press on the dialog's caption
// (which moves no focus): nothing more, the dialog stays open and neither
// its default nor its cancel button is pressed (Print prints nothing).
// Every list of every dialog with such buttons, dropped by Alt+Down and by a
// click on its button; an Escape then closes the dialog as usual.
TEST_F(ImageCanvasDialogs, EnterOrEscapeInAnOpenListClosesOnlyTheList)
{
    Make(120, 80);
    TRecordingServices Main;
    TDataTable FrameConfig, FramePattern;
    for (Integer r = 0; r < 7; ++r) FrameConfig.AddItem(String(60, u','));
    for (Integer r = 0; r < 3; ++r) FramePattern.AddItem(u"-1,-1,255,0,0,0,1,0,0,0,4,4,4,4");
    TRow& Effects = *ConfigTable->GetItem(2);
    TRow& FileOptions = FileOptionsRow(*Doc->FileDT());
    // Printing is tried only where LM_PRINT_QUEUE is set. Elsewhere the print dialog's case is
    // left out and a line on stderr says so, so the test can pass without having covered it.
    const bool Printing = getenv("LM_PRINT_QUEUE") != nullptr;
    Integer PagesSent = 0;
    struct TCase {
        const char* Name;
        std::function<TForm*()> Make;
        std::function<TsfSkinCustomComboBox*(TForm*)> List;
        std::function<void(TForm*)> Before = {};  // what the user does first
        std::function<void()> After = {};         // after the dialog closed
    };
    auto ListOf = [](auto Member) {
        return std::function<TsfSkinCustomComboBox*(TForm*)>([Member](TForm* F) { return Member(F); });
    };
    // A selection dialog listing two saved selections.
    auto Named = [](TfrmSelectionBase* D) -> TForm* {
        D->cbName->Items()->Add(u"First");
        D->cbName->Items()->Add(u"Second");
        return D;
    };
    // A vector and not a fixed array, because the print case is added further down when there is a
    // queue.
    std::vector<TCase> Cases = {
        {"new picture, presets", [] { return new TfrmImageNew(nullptr, nullptr, nullptr); },
         ListOf([](TForm* F) { return static_cast<TfrmImageNew*>(F)->cbPresets; })},
        {"new picture, unit", [] { return new TfrmImageNew(nullptr, nullptr, nullptr); },
         ListOf([](TForm* F) { return static_cast<TfrmImageNew*>(F)->cbUnit; })},
        {"picture size", [] { return new TfrmImageSize(nullptr, nullptr, 600, 400); },
         ListOf([](TForm* F) { return static_cast<TfrmImageSize*>(F)->cbImageUnit; })},
        {"canvas", [&] { return new TfrmImageCanvas(nullptr, nullptr, nullptr, *Doc); },
         ListOf([](TForm* F) { return static_cast<TfrmImageCanvas*>(F)->cbCanvasUnit; }),
         [](TForm* F) {
             // The unit is for the absolute size.
             auto* D = static_cast<TfrmImageCanvas*>(F);
             Click(ScreenCentre(D->chkRelativePosition));
             EXPECT_TRUE(guitest::PumpUntil([&] { return D->cbCanvasUnit->Visible(); }));
         }},
        {"watermark", [&] { return new TfrmImageWatermark(nullptr, nullptr, &Main); },
         ListOf([](TForm* F) { return static_cast<TfrmImageWatermark*>(F)->cbLocation; }),
         [](TForm* F) {
             auto* D = static_cast<TfrmImageWatermark*>(F);
             if (!D->chkEnable->Checked()) Click(ScreenCentre(D->chkEnable));
             EXPECT_TRUE(guitest::PumpUntil([&] { return IsWindowVisible(D->cbLocation->Handle()) != 0; }));
         }},
        {"blend mode",
         [&] {
             // The effect begins before the dialog is made, as the dialog is built on the running
             // effect. Every way out of a case therefore has to call After, also the early one for
             // lists that take typed text.
             Doc->SetEffectMode(emBlendMode);
             Doc->EffectRun().EffectBegin();
             return new TfrmImageEffects(nullptr, nullptr, *Doc, Effects, nullptr);
         },
         ListOf([](TForm* F) { return static_cast<TfrmImageEffects*>(F)->cbBlendMode; }), {},
         [&] { Doc->EffectRun().EffectEnd(false); }},
        {"frame, 3D edge",
         [&] {
             Doc->FrameRun().SetFrameType(2);
             Doc->FrameRun().SetFrameMode(0);
             Doc->FrameRun().FrameBegin();
             return new TfrmImageFrames(nullptr, nullptr, *Doc, FrameConfig, &FramePattern, nullptr, 0xEEE7E1);
         },
         ListOf([](TForm* F) { return static_cast<TfrmImageFrames*>(F)->cbStereoWidth[0]; }),
         [](TForm* F) {
             auto* D = static_cast<TfrmImageFrames*>(F);
             if (!D->chkStereo[0]->Checked()) Click(ScreenCentre(D->chkStereo[0]));
             EXPECT_TRUE(guitest::PumpUntil([&] { return D->cbStereoWidth[0]->Visible(); }));
         },
         [&] { Doc->FrameRun().FrameEnd(false); }},
        {"jpeg options", [&] { return new TfrmJpgOption(nullptr, nullptr, FileOptions, nullptr); },
         ListOf([](TForm* F) { return static_cast<TfrmJpgOption*>(F)->cbQuality; })},
        {"batch, quality", [&] { return new TfrmBatchProcess(nullptr, nullptr, *Doc, nullptr); },
         ListOf([](TForm* F) { return static_cast<TfrmBatchProcess*>(F)->cbQuality; }),
         [](TForm* F) {
             auto* D = static_cast<TfrmBatchProcess*>(F);
             Click(ScreenCentre(D->rbFormatJPG));
             EXPECT_TRUE(guitest::PumpUntil([&] { return D->cbQuality->Visible(); }));
         }},
        {"save selection (a typed name)", [&] { return Named(new TfrmSaveSelection(nullptr, nullptr)); },
         ListOf([](TForm* F) { return static_cast<TfrmSelectionBase*>(F)->cbName; })},
        {"load selection", [&] { return Named(new TfrmLoadSelection(nullptr, nullptr)); },
         ListOf([](TForm* F) { return static_cast<TfrmSelectionBase*>(F)->cbName; })},
    };
    if (Printing)
        Cases.push_back({"print, printer",
                         [&] {
                             auto Picture = std::make_unique<TBitmap32>();
                             Picture->SetSize(40, 30);
                             Picture->Clear(0xFF000000);
                             auto* D = new TfrmImagePrint(nullptr, nullptr, nullptr, std::move(Picture));
                             // No pause between pages, and each page sent is counted. A key that
                             // wrongly reached the Print button would show as a count above 0.
                             D->PagePause = 0;
                             D->OnPageSent = [&](Integer) { ++PagesSent; };
                             return D;
                         },
                         ListOf([](TForm* F) { return static_cast<TfrmImagePrint*>(F)->cbPrinter; })});
    else
        std::fprintf(stderr, "no print queue: the print dialog's list is not tried\n");
    enum TOpen { ByAltDown, ByClick };
    // No key: a press on the caption closes the list.
    constexpr WORD CaptionPress = 0;
    // The middle of the dialog's caption bar on the screen: the band of the
    // frame above the client area.
    auto Caption = [](TForm* F) {
        // The window's rectangle takes in the frame, and the client origin tells where the frame
        // ends. Halfway between the two tops is the caption: with the window at 150 and the client
        // area at 180, the press goes to 165.
        RECT W;
        GetWindowRect(F->Handle(), &W);
        POINT Client{0, 0};
        ClientToScreen(F->Handle(), &Client);
        return TPoint{(W.left + W.right) / 2, (W.top + Client.y) / 2};
    };
    // A press and its release sent together: a press on the caption starts
    // moving the window, which runs until the release comes.
    auto PressAndRelease = [](const TPoint& P) {
        guitest::MovePointer(P);
        guitest::LeftButton(true);
        guitest::LeftButton(false);
        guitest::Pump();
    };
    // Each dialog runs up to six times, two ways to open the list by three ways to close it, each
    // time with a new dialog, so nothing chosen in one run can help the next.
    for (const TCase& C : Cases)
        for (TOpen Open : {ByAltDown, ByClick})
            for (WORD Key : {WORD(VK_RETURN), WORD(VK_ESCAPE), CaptionPress}) {
                SCOPED_TRACE(std::string(C.Name) + (Open == ByAltDown ? ", Alt+Down" : ", a click") +
                             (Key == VK_RETURN   ? ", Enter"
                              : Key == VK_ESCAPE ? ", Escape"
                                                 : ", a press on the caption"));
                std::unique_ptr<TForm> Dlg(C.Make());
                Place(*Dlg);
                TsfSkinCustomComboBox* List = C.List(Dlg.get());
                // A list with a typed name opens by its button only.
                if (Open == ByAltDown && List->Style() == sfcbEditStyle) {
                    // The dialog was already made, and making it may have begun an effect or a
                    // frame, so After has to run before this combination is skipped.
                    if (C.After) C.After();
                    continue;
                }
                PagesSent = 0;
                // A button the key pressed may say something: the box is closed.
                guitest::TMessageBoxCatcher Catcher;
                bool Dropped = false, Closed = false, Taken = false, StayedOpen = false, ClosedAfter = false;
                WhenModal(Dlg.get(), [&] {
                    // Not closed: the test ends the dialog itself instead of hanging.
                    auto End = ScopeExit([&] {
                        if (Dlg->ModalResult() == mrNone) Dlg->SetModalResult(mrAbort);
                    });
                    if (C.Before) C.Before(Dlg.get());
                    // A list that is hidden or disabled could not drop down at all. It is reported
                    // here with its own words, and leaving early still ends the dialog through the
                    // scope guard above.
                    if (!IsWindowVisible(List->Handle()) || !List->Enabled()) {
                        ADD_FAILURE() << "the list is not shown";
                        return;
                    }
                    if (Open == ByAltDown) {
                        // Alt+Down goes to the control with the focus, so the focus has to have
                        // arrived before the keys are pressed.
                        List->SetFocus();
                        guitest::PumpUntil([&] { return List->Focused(); });
                        guitest::Chord({VK_MENU, VK_DOWN});
                    } else {
                        Click(DropButton(List));
                    }
                    Dropped = guitest::PumpUntil([&] { return List->IsPopupVisible(); });
                    if (Dropped) {
                        // The list has to be painted on the screen before keys are pressed, not
                        // merely marked as open.
                        guitest::WaitForScreen(ListOnScreen(List));
                        // The highlight moves a row down (or stays on the last).
                        const Integer Was = List->ListBox()->ItemIndex();
                        guitest::PressKey(VK_DOWN);
                        // On the last row it stays: nothing to wait for.
                        if (Was + 1 < List->Items()->Count())
                            guitest::PumpUntil([&] { return List->ListBox()->ItemIndex() != Was; });
                        // Read just before the closing key, so that it is the row the user would
                        // see highlighted when pressing it.
                        const Integer Row = List->ListBox()->ItemIndex();
                        if (Key == CaptionPress) PressAndRelease(Caption(Dlg.get()));
                        else guitest::PressKey(Key);
                        Closed = guitest::PumpUntil([&] { return !List->IsPopupVisible(); });
                        guitest::Pump();
                        // The selection and the text shown must both be that row. This is only
                        // required for Enter; after Escape or a press on the caption the flag is
                        // not looked at.
                        Taken = Row >= 0 && List->ItemIndex() == Row && List->Text() == List->Items()->Strings(Row);
                        StayedOpen = Dlg->ModalResult() == mrNone && IsWindowVisible(Dlg->Handle());
                    }
                    if (StayedOpen) {
                        // The keys are in the dialog still.
                        WaitTakesKeys(Dlg.get());
                        // The second key proves two things: the keyboard is still with the dialog
                        // after the list closed, and Escape means Cancel again once no list is
                        // open.
                        guitest::PressKey(VK_ESCAPE);
                        ClosedAfter = guitest::PumpUntil([&] { return Dlg->ModalResult() != mrNone; });
                    }
                });
                const TModalResult Result = Dlg->ShowModal();
                if (C.After) C.After();
                EXPECT_TRUE(Dropped) << "the list did not drop down";
                EXPECT_TRUE(Closed) << "the list stayed open";
                if (Key == VK_RETURN) EXPECT_TRUE(Taken) << "the highlighted row was not taken";
                EXPECT_TRUE(StayedOpen) << "the key closed the dialog (" << Result << ")";
                EXPECT_EQ(PagesSent, 0) << "the picture was printed";
                // The catcher also closes any box that a wrongly pressed button brings up, so the
                // run does not hang; the empty text then shows that there was none.
                EXPECT_EQ(Texts(Catcher), u"");
                EXPECT_TRUE(ClosedAfter) << "Escape with the list closed did not close the dialog";
                // The result is compared with mrCancel only when Escape did close the dialog.
                // Otherwise the line above has already reported the failure, and mrAbort from the
                // guard would only repeat it.
                EXPECT_EQ(Result, ClosedAfter ? mrCancel : Result);
                Dlg.reset();
                guitest::Pump();
            }
}

// A key a whole-number field cannot take ("12.5") stays in it instead of
// joining the digits around it, and an emptied field stays empty: OK refuses
// either with the range of a whole number, the field keeps what the user
// left and has the focus, and the dialog takes nothing from it.
TEST_F(ImageCanvasDialogs, ADecimalOrAnEmptyWholeNumberFieldIsRefusedAsLeft)
{
    Make(600, 400);
    TRecordingServices Main;
    struct TCase {
        const char* Name;
        std::function<TForm*()> Make;
        std::function<TWinControl*(TForm*)> Field;
        std::function<TControl*(TForm*)> Ok, Cancel;
        // The limits as the message prints them. They belong to the field: 1 to 30000 for a size,
        // -1000 to 1000 for a canvas margin, 1 to 99 for the watermark's margin and 0 to 200 for
        // feathering.
        const char16_t *Min, *Max;
        std::function<void(TForm*)> Before = {};
    };
    const TCase Cases[] = {
        {"new picture", [] { return new TfrmImageNew(nullptr, nullptr, nullptr); },
         [](TForm* F) { return static_cast<TfrmImageNew*>(F)->editWidth; },
         [](TForm* F) { return static_cast<TfrmImageNew*>(F)->btnOk; },
         [](TForm* F) { return static_cast<TfrmImageNew*>(F)->btnCancel; }, u"1", u"30000"},
        {"picture size", [] { return new TfrmImageSize(nullptr, nullptr, 600, 400); },
         [](TForm* F) { return static_cast<TfrmImageSize*>(F)->editImageWidth; },
         [](TForm* F) { return static_cast<TfrmImageSize*>(F)->btnOk; },
         [](TForm* F) { return static_cast<TfrmImageSize*>(F)->btnCancel; }, u"1", u"30000"},
        {"canvas", [&] { return new TfrmImageCanvas(nullptr, nullptr, nullptr, *Doc); },
         [](TForm* F) { return static_cast<TfrmImageCanvas*>(F)->editLeft; },
         [](TForm* F) { return static_cast<TfrmImageCanvas*>(F)->btnOk; },
         [](TForm* F) { return static_cast<TfrmImageCanvas*>(F)->btnCancel; }, u"-1000", u"1000"},
        {"watermark", [&] { return new TfrmImageWatermark(nullptr, nullptr, &Main); },
         [](TForm* F) { return static_cast<TfrmImageWatermark*>(F)->editDistance1->Edit(); },
         [](TForm* F) { return static_cast<TfrmImageWatermark*>(F)->btnOk; },
         [](TForm* F) { return static_cast<TfrmImageWatermark*>(F)->btnCancel; }, u"1", u"99",
         [](TForm* F) { Click(ScreenCentre(static_cast<TfrmImageWatermark*>(F)->chkEnable)); }},
        {"feather", [] { return new TfrmFeatherAmount(nullptr, nullptr); },
         [](TForm* F) { return static_cast<TfrmFeatherAmount*>(F)->editFeatherAmount->Edit(); },
         [](TForm* F) { return static_cast<TfrmFeatherAmount*>(F)->btnSave; },
         [](TForm* F) { return static_cast<TfrmFeatherAmount*>(F)->btnCancel; }, u"0", u"200"},
    };
    // Every dialog is tried with a fraction and with nothing typed. For the second, TypeInto only
    // clears the field.
    for (const TCase& C : Cases)
        for (const char16_t* Typed : {u"12.5", u""}) {
            SCOPED_TRACE(std::string(C.Name) + " \"" + UTF8Encode(Typed) + "\"");
            std::unique_ptr<TForm> Dlg(C.Make());
            Place(*Dlg);
            TWinControl* Field = C.Field(Dlg.get());
            guitest::TMessageBoxCatcher Catcher;
            String Shown;
            bool Focused = false;
            TModalResult Result = mrNone;
            WhenModal(Dlg.get(), [&] {
                if (C.Before) C.Before(Dlg.get());
                TypeInto(Field, Typed);
                Click(ScreenCentre(C.Ok(Dlg.get())));
                EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
                    << "timed out waiting for the refusal";
                // Lets the dialog finish what it does after the box, such as giving the focus
                // back, before the field is looked at.
                guitest::Pump();
                Shown = Field->Text();
                Focused = Field->Focused();
                // Read before the test presses Cancel: mrNone shows that OK left the dialog open,
                // which the final result could not tell.
                Result = Dlg->ModalResult();
                ClickToClose(Dlg.get(), C.Cancel(Dlg.get()));
            });
            EXPECT_EQ(Dlg->ShowModal(), mrCancel);
            EXPECT_EQ(Texts(Catcher), Format(GetLangText(CommonText::WholeNumberOutOfRange), {C.Min, C.Max}) + u"|");
            EXPECT_EQ(Shown, Typed);
            EXPECT_TRUE(Focused);
            EXPECT_EQ(Result, mrNone);
            // The size dialog follows the edit as it changes. For "12.5" the last whole number is
            // 12, and 12 x 400 / 600 gives a height of 8. When the field is cleared, 600 goes
            // through 60 to 6 before it is empty, which leaves 6 and a height of 4.
            if (auto* Size = dynamic_cast<TfrmImageSize*>(Dlg.get())) {
                // The size held follows the last number the field showed, never 125 x 83.
                EXPECT_EQ(Size->FImageWidth, *Typed ? 12 : 6);
                EXPECT_EQ(Size->FImageHeight, *Typed ? 8 : 4);
            }
        }
}

// The screen pixel at (X, Y) of Parent's client area, as 0x00RRGGBB.
static DWORD PixelOf(TWinControl* Parent, Integer X, Integer Y)
{
    POINT P{X, Y};
    ::ClientToScreen(Parent->Handle(), &P);
    // Captures a single pixel from the screen, so it sees what the user sees. The window must be
    // shown and not covered at that point.
    return guitest::CaptureScreen(TRect{P.x, P.y, P.x + 1, P.y + 1})->Pixel(0, 0);
}

// The groups of the size dialogs and the new image's pattern preview take
// the skin's panel colour that the main window gives them. (A skinned group
// paints its skin's picture; the colour shows in what is drawn on it.)
TEST_F(ImageCanvasDialogs, TheSizeDialogsTakeThePanelColourOfTheSkin)
{
    Make(600, 400);
    TRecordingServices Main;
    {
        TfrmImageCanvas Dlg(nullptr, nullptr, &Main, *Doc);
        EXPECT_EQ(Dlg.gbCanvasColor->Color(), Main.PanelBackColor());
        EXPECT_EQ(Dlg.gbCanvasSize->Color(), Main.PanelBackColor());
    }
    {
        TfrmImageSize Dlg(nullptr, nullptr, 600, 400, &Main);
        EXPECT_EQ(Dlg.gbImageSize->Color(), Main.PanelBackColor());
    }
    {
        // The pattern background with no pattern chosen yet: the empty
        // preview shows the colour on the screen.
        Editor(3).SetValue(1);
        // Made after the stored background kind was set to pattern, so the dialog opens on that
        // page without a click.
        TfrmImageNew Dlg(nullptr, nullptr, &Main);
        Place(Dlg);
        // Shown without a modal loop, as the test only looks and has nothing to press.
        Dlg.Show();
        WaitShown(&Dlg);
        ASSERT_TRUE(Dlg.imgPattern->Visible());
        // The preview's Left and Top are relative to the panel, so the panel is the window from
        // which the point is worked out.
        EXPECT_EQ(PixelOf(Dlg.pnlImageInfo, Dlg.imgPattern->Left() + 47, Dlg.imgPattern->Top() + 34),
                  0xE3E6E8u) << "Main's 0xE8E6E3 as the screen shows it";
    }
}

TEST_F(ImageCanvasDialogs, AbsoluteSizeIsCheckedAndAColourUnticksTransparent)
{
    Make(600, 400);
    // Set before the dialog is made, so that it opens with the box ticked and no colour marked.
    Doc->DT()->GetProp(ObjProp::CanvasTransparent)->SetAsBool(true);
    TfrmImageCanvas Dlg(nullptr, nullptr, nullptr, *Doc);
    Place(Dlg);
    EXPECT_TRUE(Dlg.chkCanvasTransparent->Checked());
    EXPECT_FALSE(Dlg.cbCanvasColor->DrawColorMarker());
    guitest::TMessageBoxCatcher Catcher;
    bool Absolute = false;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.chkRelativePosition));
        Absolute = Dlg.editCanvasWidth->Visible() && !Dlg.editLeft->Visible();
        // 10000 x 3001 is 30,010,000 pixels: both sides are within 30000, but the product is over
        // the limit.
        TypeInto(Dlg.editCanvasWidth, u"10000");
        TypeInto(Dlg.editCanvasHeight, u"3001");
        Click(ScreenCentre(Dlg.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 1; }))
            << "timed out waiting for the message box";
        TypeInto(Dlg.editCanvasWidth, u"800");
        TypeInto(Dlg.editCanvasHeight, u"600");
        // Setting a colour must untick the transparent box by itself; the test never clicks that
        // box.
        Dlg.cbCanvasColor->SetColorValue(0x0000FF);
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_TRUE(Absolute);
    EXPECT_EQ(Texts(Catcher), PictureLimitRow(MainText::PictureOverPixelLimit) + u"|");
    // The picture is centred in the larger canvas: (800 - 600) / 2 and (600 - 400) / 2 are both
    // 100.
    EXPECT_EQ(AbsoluteCanvas(600, 400, Dlg.FCanvasWidth, Dlg.FCanvasHeight), (TCanvasChange{800, 600, 100, 100}));
    EXPECT_FALSE(Dlg.chkCanvasTransparent->Checked());
    EXPECT_TRUE(Dlg.cbCanvasColor->DrawColorMarker());
    // The colour and the cleared flag are in the document's own properties, which is where the
    // canvas takes them from after the dialog closes.
    EXPECT_EQ(Doc->DT()->GetProp(ObjProp::CanvasColor)->Value(), 0x0000FF);
    EXPECT_FALSE(Doc->DT()->GetProp(ObjProp::CanvasTransparent)->AsBool());
}

TEST_F(ImageDialogs, ImageSizeKeepsTheRatioAndTheExactPixelsAcrossUnits)
{
    TfrmImageSize Dlg(nullptr, nullptr, 600, 400);
    Place(Dlg);
    EXPECT_TRUE(Dlg.chkPreserveRatio->Checked());
    bool Width = false, Height = false, Units = false;
    WhenModal(&Dlg, [&] {
        TypeInto(Dlg.editImageWidth, u"300");
        // The width leads and the height follows: 300 x 400 / 600 is 200, both in the value held
        // and in the field shown.
        Width = Dlg.FImageWidth == 300 && Dlg.FImageHeight == 200 && Dlg.editImageHeight->Value() == 200;
        TypeInto(Dlg.editImageHeight, u"101");
        // Now the height leads: 101 x 600 / 400 is 151.5, which rounds up to 152.
        Height = Dlg.FImageHeight == 101 && Dlg.FImageWidth == 152 && Dlg.editImageWidth->Value() == 152;
        // Untick, tick again: back to the raster's size in pixels.
        Click(ScreenCentre(Dlg.chkPreserveRatio));
        Click(ScreenCentre(Dlg.chkPreserveRatio));
        ChooseItem(Dlg.cbImageUnit, UnitMillimetres);
        ChooseItem(Dlg.cbImageUnit, UnitPixels);
        // Going to millimetres and back must give 600 x 400 again exactly, so no rounding from the
        // unit shown may creep into the pixels held.
        Units = Dlg.FImageWidth == 600 && Dlg.FImageHeight == 400 && Dlg.editImageWidth->Text() == u"600";
        ChooseItem(Dlg.cbImageUnit, UnitInches);
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_TRUE(Width);
    EXPECT_TRUE(Height);
    EXPECT_TRUE(Units);
    // The unit on show at OK is remembered for the next time the dialog opens.
    EXPECT_EQ(Editor(6).Value(), UnitInches);
}

TEST_F(ImageDialogs, ImageSizeRefusesASideRoundedToNothing)
{
    // With 1000 x 1 and the ratio kept, a width of 1 makes a height of 0.001, which rounds to 0.
    // The dialog holds that 0 and OK refuses it; it does not raise the side to 1.
    TfrmImageSize Dlg(nullptr, nullptr, 1000, 1);
    Place(Dlg);
    guitest::TMessageBoxCatcher Catcher;
    WhenModal(&Dlg, [&] {
        TypeInto(Dlg.editImageWidth, u"1");
        Click(ScreenCentre(Dlg.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 1; }))
            << "timed out waiting for the message box";
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    EXPECT_EQ(Dlg.FImageHeight, 0);
    EXPECT_EQ(Texts(Catcher), GetLangText(1, 395) + u"|");
}

// A size or margin typed beyond its edit's range is shown as typed, never
// set to the limit; OK refuses it with a message naming the range, the
// dialog stays with the edit focused, and the dialog's size is not taken
// from it meanwhile.
TEST_F(ImageCanvasDialogs, TheSizeDialogsRefuseANumberTypedBeyondItsRange)
{
    Make(600, 400);
    const String Pixels = Format(GetLangText(CommonText::WholeNumberOutOfRange), {u"1", u"30000"});
    // Types into the edit, presses OK and records what the user saw.
    struct TSeen {
        // What the user sees after the refusal and before Cancel, copied out because the dialog
        // closes before the checks run.
        String Text;
        bool Focused = false;
        TModalResult Result = mrNone;
        String Messages;
    };
    // The shared course of these cases: type, press OK, wait for the box, note the state, then
    // cancel. Before runs ahead of the typing, for a field that has to be made visible first.
    auto Refused = [&](TCustomForm& Dlg, TsfSkinNumericEdit* Edit, TControl* Ok, TControl* Cancel,
                       const char16_t* Typed, const std::function<void()>& Before = {}) {
        TSeen Seen;
        guitest::TMessageBoxCatcher Catcher;
        WhenModal(&Dlg, [&] {
            if (Before) Before();
            TypeInto(Edit, Typed);
            Click(ScreenCentre(Ok));
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
                << "timed out waiting for the refusal of " << UTF8Encode(Typed);
            guitest::Pump();
            Seen.Text = Edit->Text();
            Seen.Focused = Edit->Focused();
            Seen.Result = Dlg.ModalResult();
            ClickToClose(&Dlg, Cancel);
        });
        // The result is not looked at here. Seen.Result holds what matters, namely that the dialog
        // had no result after OK.
        Dlg.ShowModal();
        Seen.Messages = Texts(Catcher);
        return Seen;
    };
    auto Expect = [](const TSeen& Seen, const char16_t* Typed, const String& Message) {
        EXPECT_EQ(Seen.Text, Typed);
        EXPECT_TRUE(Seen.Focused) << UTF8Encode(Typed);
        EXPECT_EQ(Seen.Result, mrNone) << UTF8Encode(Typed);
        EXPECT_EQ(Seen.Messages, Message + u"|");
    };
    {
        TfrmImageNew Dlg(nullptr, nullptr, nullptr);
        Place(Dlg);
        Expect(Refused(Dlg, Dlg.editWidth, Dlg.btnOk, Dlg.btnCancel, u"45000"), u"45000", Pixels);
    }
    {
        TfrmImageSize Dlg(nullptr, nullptr, 600, 400);
        Place(Dlg);
        Expect(Refused(Dlg, Dlg.editImageWidth, Dlg.btnOk, Dlg.btnCancel, u"45000"), u"45000", Pixels);
        // The size held followed the last number within the range; the
        // height shows what the kept ratio makes of the width shown.
        EXPECT_EQ(Dlg.FImageWidth, 4500);
        // Typing 45000 passes through 4500, the last width in range, and 4500 x 400 / 600 is 3000.
        // The field for the height follows the width on show instead: 45000 gives 30000, which is
        // still in range, so the message is about the width alone.
        EXPECT_EQ(Dlg.FImageHeight, 3000);
        EXPECT_EQ(Dlg.editImageHeight->Text(), u"30000");
    }
    {
        TfrmImageCanvas Dlg(nullptr, nullptr, nullptr, *Doc);
        Place(Dlg);
        Expect(Refused(Dlg, Dlg.editLeft, Dlg.btnOk, Dlg.btnCancel, u"1500"), u"1500",
               Format(GetLangText(CommonText::WholeNumberOutOfRange), {u"-1000", u"1000"}));
    }
    {
        TfrmImageCanvas Dlg(nullptr, nullptr, nullptr, *Doc);
        Place(Dlg);
        // The absolute size fields appear only when the relative position is unticked, so the step
        // before the typing clicks that box.
        const TSeen Seen = Refused(Dlg, Dlg.editCanvasHeight, Dlg.btnOk, Dlg.btnCancel, u"45000",
                                   [&] { Click(ScreenCentre(Dlg.chkRelativePosition)); });
        Expect(Seen, u"45000", Pixels);
    }
}

// A unit chosen while a size lies beyond its range would convert a number
// the dialog never took: the change is refused with the message naming the
// range, the list keeps its unit and the edit keeps the number as typed,
// focused for the user to mend. A size the kept ratio makes beyond its range
// is shown as it is and refused at OK, never shown as the limit while the
// dialog holds another.
TEST_F(ImageCanvasDialogs, ASizeBeyondItsRangeIsNeitherConvertedNorShownAsTheLimit)
{
    Make(600, 400);
    const String Pixels = Format(GetLangText(CommonText::WholeNumberOutOfRange), {u"1", u"30000"});
    struct TCase {
        const char* Name;
        TCustomForm* Dlg;
        TsfSkinNumericEdit* Edit;
        TsfSkinComboBox* Unit;
        TControl* Cancel;
        std::function<void()> Before;
    };
    // All three dialogs are made at the start so that the table can point at their controls. They
    // have to stay alive until the loop is done, and each is shown only in its own turn.
    TfrmImageNew New(nullptr, nullptr, nullptr);
    TfrmImageSize Size(nullptr, nullptr, 600, 400);
    TfrmImageCanvas Canvas(nullptr, nullptr, nullptr, *Doc);
    const TCase Cases[] = {
        {"new image", &New, New.editHeight, New.cbUnit, New.btnCancel, {}},
        {"image size", &Size, Size.editImageWidth, Size.cbImageUnit, Size.btnCancel, {}},
        {"canvas", &Canvas, Canvas.editCanvasWidth, Canvas.cbCanvasUnit, Canvas.btnCancel,
         [&] { Click(ScreenCentre(Canvas.chkRelativePosition)); }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Place(*C.Dlg);
        guitest::TMessageBoxCatcher Catcher;
        String Text;
        Integer UnitShown = -1;
        bool Focused = false;
        WhenModal(C.Dlg, [&] {
            if (C.Before) C.Before();
            TypeInto(C.Edit, u"45000");
            // Choosing another unit is what brings the message here; OK is never pressed. The
            // number must not be converted to inches on the way.
            ChooseItem(C.Unit, UnitInches);
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
                << "timed out waiting for the refusal";
            guitest::Pump();
            Text = C.Edit->Text();
            UnitShown = C.Unit->ItemIndex();
            Focused = C.Edit->Focused();
            ClickToClose(C.Dlg, C.Cancel);
        });
        C.Dlg->ShowModal();
        EXPECT_EQ(Texts(Catcher), Pixels + u"|");
        EXPECT_EQ(Text, u"45000");
        // The list must show pixels again: had it kept the inches, the 45000 in the field would be
        // read in the wrong unit.
        EXPECT_EQ(UnitShown, UnitPixels);
        EXPECT_TRUE(Focused);
    }

    // 4000 x 10 with the ratio kept: a height of 100 makes a width of 40000.
    TfrmImageSize Wide(nullptr, nullptr, 4000, 10);
    Place(Wide);
    guitest::TMessageBoxCatcher Catcher;
    String Shown;
    bool Focused = false;
    WhenModal(&Wide, [&] {
        TypeInto(Wide.editImageHeight, u"100");
        // Read before OK is pressed: 100 x 4000 / 10 is 40000, beyond the range of 30000, and it
        // has to be shown as that number.
        Shown = Wide.editImageWidth->Text();
        Click(ScreenCentre(Wide.btnOk));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
            << "timed out waiting for the refusal";
        guitest::Pump();
        // The focus goes to the width, the field that is out of range, although the user typed
        // into the height.
        Focused = Wide.editImageWidth->Focused();
        ClickToClose(&Wide, Wide.btnCancel);
    });
    EXPECT_EQ(Wide.ShowModal(), mrCancel);
    EXPECT_EQ(Shown, u"40000");
    EXPECT_EQ(Texts(Catcher), Pixels + u"|");
    EXPECT_TRUE(Focused);
}

TEST_F(ImageDialogs, WatermarkStoresTheAngleOnOkAndNothingOnCancel)
{
    const String Picture = PictureFile(u"mark.bmp", 40, 30);
    // The stored path is one of an existing file, so OK finds a picture without one being chosen.
    WM(11).SetText(EscapeCellText(Picture));
    TRecordingServices Main;
    {
        TfrmImageWatermark Dlg(nullptr, nullptr, &Main);
        Place(Dlg);
        EXPECT_FALSE(Dlg.chkEnable->Checked());
        EXPECT_FALSE(Dlg.pnlWMImage->Visible());
        EXPECT_TRUE(Main.Calls.empty());
        bool Shown = false, Tiled = false;
        WhenModal(&Dlg, [&] {
            Click(ScreenCentre(Dlg.chkEnable));
            // Ticking the box alone must make the dialog report the watermark, with the stored
            // defaults: place 3, a margin of 10 and an opacity of 127.
            Shown = Dlg.pnlWMImage->Visible() && !Main.Calls.empty() && Main.Calls.back().Enabled &&
                    Main.Calls.back().Place == 3 && Main.Calls.back().ED1 == 10 && Main.Calls.back().Opacity == 127;
            Click(ScreenCentre(Dlg.rbLocationType2));
            // The tiled kind has its own distances and limits, 50 and 0 to 999, and hides the list
            // of places. The first kind is chosen again afterwards, so these values are not what
            // OK stores.
            Tiled = Dlg.FLocationType == 1 && Dlg.editDistance1->Value() == 50 && Dlg.editDistance2->Value() == 50 &&
                    Dlg.editDistance1->MaxValue() == 999 && Dlg.editDistance1->MinValue() == 0 &&
                    !Dlg.cbLocation->Visible() && Dlg.lblDistance1->Top() == 105;
            Click(ScreenCentre(Dlg.rbLocationType1));
            Dlg.sliderAngle->SetValue(-30);
            ClickToClose(&Dlg, Dlg.btnOk);
        });
        EXPECT_EQ(Dlg.ShowModal(), mrOk);
        EXPECT_TRUE(Shown);
        EXPECT_TRUE(Tiled);
        EXPECT_EQ(Dlg.lblAngle->Caption(), u"-30°");
        // An opacity of 127 out of 255 is 49.8 per cent, shown as 50%.
        EXPECT_EQ(Dlg.lblOpacity->Caption(), u"50%");
        EXPECT_EQ(Main.Calls.back().Angle, -30);
    }
    // The table keeps the angle as a turn without a sign: -30 is stored as 360 - 30 = 330. The
    // slider and the main window still get -30, so the sign has to be restored on reading, as the
    // second dialog checks.
    EXPECT_EQ(WM(8).Value(), 330);
    EXPECT_TRUE(WM(0).AsBool());
    EXPECT_EQ(WM(2).Value(), 0);

    // Shown as -30 again; a margin and the place type changed, then Cancel:
    // nothing of it is stored.
    TfrmImageWatermark Dlg(nullptr, nullptr, &Main);
    Place(Dlg);
    EXPECT_EQ(Dlg.sliderAngle->Value(), -30);
    EXPECT_TRUE(Dlg.pnlWMImage->Visible());
    WhenModal(&Dlg, [&] {
        TypeInto(Dlg.editDistance1->Edit(), u"25");
        Click(ScreenCentre(Dlg.rbLocationType2));
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    // The typed margin of 25 and the tiled kind must both be gone; the cells still hold what the
    // first dialog stored with OK.
    EXPECT_EQ(WM(4).Value(), 10);
    EXPECT_EQ(WM(2).Value(), 0);
}

// A margin typed beyond its limits is shown as typed and refused on OK with
// a message naming the range; the dialog stays, and the mended margin is stored.
TEST_F(ImageDialogs, WatermarkRefusesAMarginBeyondItsLimits)
{
    WM(11).SetText(EscapeCellText(PictureFile(u"mark.bmp", 40, 30)));
    TRecordingServices Main;
    TfrmImageWatermark Dlg(nullptr, nullptr, &Main);
    Place(Dlg);
    guitest::TMessageBoxCatcher Catcher;
    std::vector<String> Shown;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.chkEnable));
        // One value on either side of the range 1 to 99. The first is shown and refused before the
        // second is typed, so the dialog must recover from a refusal twice.
        for (const char16_t* Typed : {u"0", u"150"}) {
            TypeInto(Dlg.editDistance1->Edit(), Typed);
            Shown.push_back(Dlg.editDistance1->Edit()->Text());
            // The count before the click tells the new box from the one left in the catcher by the
            // value before.
            const size_t Before = Catcher.Boxes().size();
            Click(ScreenCentre(Dlg.btnOk));
            EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == Before + 1; }))
                << "timed out waiting for the refusal of " << UTF8Encode(Typed);
        }
        TypeInto(Dlg.editDistance1->Edit(), u"42");
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    const String Range = Format(GetLangText(CommonText::WholeNumberOutOfRange), {u"1", u"99"});
    EXPECT_EQ(Texts(Catcher), Range + u"|" + Range + u"|");
    EXPECT_EQ(Shown, (std::vector<String>{u"0", u"150"}));
    // Only the mended value reaches the table; neither refused number may be stored.
    EXPECT_EQ(WM(4).Value(), 42);
}

TEST_F(ImageDialogs, WatermarkRefusesAMissingOrTooLargePicture)
{
    const String Big = PictureFile(u"big.bmp", 1500, 1500);
    const String Small = PictureFile(u"small.bmp", 20, 10);
    // Names a file that was never written, so the dialog opens with a picture it cannot find.
    WM(11).SetText(EscapeCellText(Dir / u"gone.png"));
    TRecordingServices Main;
    TfrmImageWatermark Dlg(nullptr, nullptr, &Main);
    Place(Dlg);
    Dlg.ChooseFile = [&](const String&) { return Dlg.Tag() == 0 ? Big : Small; };
    guitest::TMessageBoxCatcher Catcher;
    String AfterBig;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.chkEnable));
        // The missing file is noticed at OK and not before, and the dialog stays open so that
        // another can be chosen.
        Click(ScreenCentre(Dlg.btnOk));  // the file is gone
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 1; }))
            << "timed out waiting for the first message box";
        Click(ScreenCentre(Dlg.btnFile));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 2; }))
            << "timed out waiting for the second message box";
        // Too large a picture is refused when it is chosen, and the box keeps the name it had,
        // even though that file is missing.
        AfterBig = Dlg.editFile->Text();
        Dlg.SetTag(1);
        Click(ScreenCentre(Dlg.btnFile));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Dlg.editFile->Text() == Small; }))
            << "timed out waiting for the small file's name in the box";
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_EQ(Texts(Catcher), GetLangText(3, 26) + u"|" + GetLangText(1, 381) + u"|");
    EXPECT_EQ(AfterBig, Dir / u"gone.png");
    EXPECT_EQ(UnescapeCellText(WM(11).Text()), Small);
    // Two things are stored: the file in the watermark's row and its folder in the editor's row,
    // from which the next choice can start.
    EXPECT_EQ(UnescapeCellText(Editor(40).Text()), ExtractFilePath(Small));
    EXPECT_EQ(Main.Calls.back().File, Small);
}

}  // namespace

namespace {

// The control the keyboard works now: a windowless button stands behind its
// stand-in.
TControl* KeyboardControl()
{
    TControl* C = FindControl(GetFocus());
    // Windowless buttons cannot hold the system's focus, so a TsfKeyStop window holds it for them.
    // The stop's owner is the button, which is what the tests compare with.
    if (auto* Stop = dynamic_cast<TsfKeyStop*>(C)) return dynamic_cast<TControl*>(Stop->Owner());
    return C;
}

TRect SwatchOnScreen(TControl* C)
{
    const TPoint P = C->ClientToScreen(TPoint{0, 0});
    return TRect{P.X, P.Y, P.X + C->Width(), P.Y + C->Height()};
}

// Every windowless button of Parent and below that is shown and enabled.
void ShownSpeedButtons(TWinControl* Parent, std::vector<TsfSkinSpeedButton*>& Out)
{
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        TControl* C = Parent->Controls(i);
        // A hidden or disabled container drops out with everything inside it. Parent itself is not
        // asked, so the walk also works on a dialog that has closed.
        if (!C->Visible() || !C->Enabled()) continue;
        if (auto* B = dynamic_cast<TsfSkinSpeedButton*>(C)) Out.push_back(B);
        if (auto* W = dynamic_cast<TWinControl*>(C)) ShownSpeedButtons(W, Out);
    }
}

}  // namespace

// Tab reaches every button a user works, the windowless ones too (the colour
// swatches), round the whole dialog; a focused swatch shows its focus mark
// and Space or Enter opens its colour grid as a click does.
TEST_F(ImageCanvasDialogs, TabReachesEveryButtonAndSpaceOrEnterOpensTheColourGrid)
{
    Make(120, 80);
    TRow ShadowRow;
    ShadowRow.Init(String(80, u','), u',');
    struct TCase {
        const char* Name;
        std::function<TForm*()> Make;
        std::function<TsfSkinColorButton*(TForm*)> Swatch;
        std::function<void(TForm*)> Before;  // what the user does first
    };
    const TCase Cases[] = {
        {"new picture", [] { return new TfrmImageNew(nullptr, nullptr, nullptr); },
         [](TForm* F) { return static_cast<TfrmImageNew*>(F)->cbNewColor; }, {}},
        {"canvas", [&] { return new TfrmImageCanvas(nullptr, nullptr, nullptr, *Doc); },
         [](TForm* F) { return static_cast<TfrmImageCanvas*>(F)->cbCanvasColor; }, {}},
        {"shadow", [&] { return new TfrmCustomShadow(nullptr, nullptr, nullptr, nullptr, ShadowRow); },
         [](TForm* F) { return static_cast<TfrmCustomShadow*>(F)->clShadowColor; },
         [](TForm* F) {
             auto* D = static_cast<TfrmCustomShadow*>(F);
             if (!D->chkEnable->Checked()) Click(ScreenCentre(D->chkEnable));
             EXPECT_TRUE(guitest::PumpUntil([&] { return D->clShadowColor->Visible(); }));
         }},
    };
    // Both keys are tried on every dialog, each with a new one, since the walk by Tab depends on
    // where the focus starts.
    for (WORD OpenKey : {WORD(VK_SPACE), WORD(VK_RETURN)})
        for (const TCase& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (OpenKey == VK_SPACE ? " by Space" : " by Enter"));
            std::unique_ptr<TForm> Dlg(C.Make());
            Place(*Dlg);
            TsfSkinColorButton* Swatch = C.Swatch(Dlg.get());
            std::vector<TControl*> Reached;
            bool Opened = false, MarkShown = false;
            WhenModal(Dlg.get(), [&] {
                if (C.Before) C.Before(Dlg.get());
                const TRect R = SwatchOnScreen(Swatch);
                // A swatch first in its dialog has the keyboard from the start.
                if (KeyboardControl() == Swatch) {
                    // Moves the focus off the swatch first, because the picture taken next has to
                    // show it without its focus mark.
                    QueueKey(VK_TAB);
                    guitest::PumpUntil([&] { return KeyboardControl() != Swatch; });
                }
                const auto Unfocused = guitest::CaptureScreen(R);
                // Round the dialog once, each Tab waiting for the focus to move.
                for (int i = 0; i < 80; ++i) {
                    // The control is noted before the key, as the only sign that a Tab was handled
                    // is that the focus has moved.
                    TControl* Was = KeyboardControl();
                    QueueKey(VK_TAB);
                    guitest::PumpUntil([&] { return KeyboardControl() != Was; });
                    TControl* Now = KeyboardControl();
                    // A control seen before means that the round is complete. The loop ends there
                    // with the swatch missing from Reached, which is then reported; 80 is only a
                    // bound against a walk that never repeats.
                    if (std::find(Reached.begin(), Reached.end(), Now) != Reached.end()) break;
                    Reached.push_back(Now);
                    if (Now == Swatch) break;
                }
                if (KeyboardControl() == Swatch) {
                    // The swatch shows that it has the keyboard: its face changes.
                    const auto Focused = guitest::CaptureScreen(R);
                    // One differing pixel is enough: the test asks that focus can be seen, not how
                    // it is drawn.
                    for (int y = 0; y < R.Height() && !MarkShown; ++y)
                        for (int x = 0; x < R.Width() && !MarkShown; ++x)
                            MarkShown = Focused->Pixel(x, y) != Unfocused->Pixel(x, y);
                    QueueKey(OpenKey);
                    // The grid has to be open before Escape is sent, and closed before the dialog
                    // ends. Otherwise that Escape would go to the dialog.
                    Opened = guitest::PumpUntil([&] { return Swatch->MenuTracked(); });
                    QueueKey(VK_ESCAPE);
                    guitest::PumpUntil([&] { return !Swatch->MenuTracked(); });
                }
                Dlg->SetModalResult(mrCancel);
            });
            Dlg->ShowModal();
            EXPECT_NE(std::find(Reached.begin(), Reached.end(), Swatch), Reached.end()) << "Tab never reached the swatch";
            EXPECT_TRUE(MarkShown) << "the focused swatch looks as an unfocused one";
            EXPECT_TRUE(Opened) << "the key did not open the colour grid";
            // The other windowless buttons of the dialog are stops as well.
            std::vector<TsfSkinSpeedButton*> Buttons;
            // Gathered after the dialog closed, when the steps have brought up all that they show.
            // Each button found must be a tab stop, also those that the walk did not reach because
            // it ended at the swatch.
            ShownSpeedButtons(Dlg.get(), Buttons);
            for (TsfSkinSpeedButton* B : Buttons) EXPECT_TRUE(B->TabStop()) << UTF8Encode(B->Name());
            Dlg.reset();
            guitest::Pump();
        }
}

// Every colour button of the dialogs offers the pick from the screen as its
// drop-down's last row, and choosing it by mouse asks the main window for a
// pick for that very button, which the pick knows by its name. The effects
// dialog's button and the frames dialog's three offered it and did nothing.
TEST_F(ImageCanvasDialogs, EveryColourButtonsScreenPickRowStartsAPickForThatButton)
{
    Make(120, 80);
    // The drop-downs in this test use the menu services of the skin frame. Installing them returns
    // the ones before, and the guard puts those back however the test ends, so later tests are not
    // affected.
    TsfSkinMenuServices* const MenusBefore = InstallSkinFrameMenuServices();
    const auto RestoreMenus = ScopeExit([&] { InstallSkinMenuServices(MenusBefore); });
    TRecordingServices Main;
    TRow& Effects = *ConfigTable->GetItem(2);
    TDataTable FrameConfig;
    for (Integer r = 0; r < 7; ++r) FrameConfig.AddItem(String(60, u','));
    TRow ShadowRow;
    ShadowRow.Init(String(80, u','), u',');
    using TButtons = std::function<std::vector<TsfSkinColorButton*>(TForm*)>;
    struct TCase {
        const char* Name;
        std::function<TForm*()> Make;
        // Returns a list because a dialog may have several such buttons; the frame dialog has
        // three, and each is opened in turn.
        TButtons Buttons;
        std::function<void()> After = {};  // after the dialog closed
    };
    const TCase Cases[] = {
        {"new picture", [&] { return new TfrmImageNew(nullptr, nullptr, &Main); },
         [](TForm* F) { return std::vector<TsfSkinColorButton*>{static_cast<TfrmImageNew*>(F)->cbNewColor}; }},
        {"canvas", [&] { return new TfrmImageCanvas(nullptr, nullptr, &Main, *Doc); },
         [](TForm* F) { return std::vector<TsfSkinColorButton*>{static_cast<TfrmImageCanvas*>(F)->cbCanvasColor}; }},
        {"glow",
         [&] {
             Doc->SetEffectMode(emGlow);
             Doc->EffectRun().EffectBegin();
             return new TfrmImageEffects(nullptr, nullptr, *Doc, Effects, &Main);
         },
         [](TForm* F) { return std::vector<TsfSkinColorButton*>{static_cast<TfrmImageEffects*>(F)->cbColor}; },
         [&] { Doc->EffectRun().EffectEnd(false); }},
        {"three-band frame",
         [&] {
             Doc->FrameRun().SetFrameType(0);
             Doc->FrameRun().SetFrameMode(2);
             Doc->FrameRun().FrameBegin();
             return new TfrmImageFrames(nullptr, nullptr, *Doc, FrameConfig, nullptr, &Main, 0xEEE7E1);
         },
         [](TForm* F) {
             auto* D = static_cast<TfrmImageFrames*>(F);
             return std::vector<TsfSkinColorButton*>{D->cbColor[0], D->cbColor[1], D->cbColor[2]};
         },
         [&] { Doc->FrameRun().FrameEnd(false); }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TForm> Dlg(C.Make());
        Place(*Dlg);
        const std::vector<TsfSkinColorButton*> Buttons = C.Buttons(Dlg.get());
        std::vector<bool> Offered;
        WhenModal(Dlg.get(), [&] {
            for (TsfSkinColorButton* Button : Buttons) {
                SCOPED_TRACE(UTF8Encode(Button->Name()));
                EXPECT_TRUE(Button->Visible());
                auto* Menu = static_cast<TsfSkinImagesMenu*>(Button->ColorMenu());
                Click(ScreenCentre(Button));
                // The menu's window may not exist yet after the click, so the wait asks for the
                // window first and for its visibility second.
                if (!guitest::PumpUntil(
                        [&] { return Menu->PopupWindow() && IsWindowVisible(Menu->PopupWindow()->Handle()); })) {
                    ADD_FAILURE() << "the drop-down did not open";
                    continue;
                }
                RECT Drop;
                GetWindowRect(Menu->PopupWindow()->Handle(), &Drop);
                EXPECT_TRUE(guitest::WaitForScreen(TRect{Drop.left, Drop.top, Drop.right, Drop.bottom}));
                // The row for the screen pick is expected at the end, so it is found by position:
                // with 50 items it would be item 49.
                const Integer Last = Menu->ImagesItems()->Count() - 1;
                Offered.push_back(Button->ShowPickColor());
                const TRect Item = Menu->ImagesItems()->GetItem(Last)->ItemRect;
                const size_t Asked = Main.Picks.size();
                // The item's rectangle is relative to the drop-down, so the window's corner is
                // added. With the window at 300 and an item from 10 to 90, the click goes to 350.
                Click(TPoint{Drop.left + (Item.Left + Item.Right) / 2, Drop.top + (Item.Top + Item.Bottom) / 2});
                EXPECT_TRUE(guitest::PumpUntil([&] { return !Button->MenuTracked(); }));
                EXPECT_TRUE(guitest::PumpUntil([&] { return Main.Picks.size() > Asked; }))
                    << "the screen pick row asked for no pick";
                if (Main.Picks.size() > Asked) {
                    // The sender must be this very button, as the main window has no other sign of
                    // where the picked colour should go. Its name must also give a code other than
                    // 0, by which the pick refers to it.
                    EXPECT_EQ(Main.Picks.back(), Button);
                    EXPECT_NE(ScreenCapture::PickSourceCode(Button->Name()), 0);
                }
            }
            Dlg->SetModalResult(mrCancel);
        });
        Dlg->ShowModal();
        // A button whose drop-down did not open adds no entry, so the comparison fails on the
        // length as well as on a button that does not offer the row.
        EXPECT_EQ(Offered, std::vector<bool>(Buttons.size(), true));
        Dlg.reset();
        if (C.After) C.After();
        guitest::Pump();
    }
}
