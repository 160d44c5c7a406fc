// The frame dialog on a real window over a document: a pad frame on a fresh
// installation opens at its defaults and OK stores them; dragging a slider
// recomputes only on release; a band frame's texture is checked for its size
// (too large, empty, asked about) and its folder is kept only on OK; a
// pattern frame's layers show their stereo widths and reach the preset's
// table only on OK.
#include <gtest/gtest.h>

#include "DialogTest.h"
#include "document/DocumentTestView.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/win/ImageFramesForm.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"

namespace {

// Drives the frame dialog with real pointer input and checks three places its work can land: the
// document's bitmap, the Config table and, for pattern frames, the Pattern table. A test calls
// Open, which starts a frame run on the document and shows the dialog over it, works the controls,
// then calls End, which presses a button, destroys the dialog and ends the run. The pointer from
// Open is dead after End, so dialog values needed later are copied first. Config, Pattern and the
// document outlive the dialog, so a test can open a second one on what the first left.
class ImageFrames : public GlobalsTest, protected TProcessingDocument {
protected:
    // Stands in for the passing of time: the delayed first preview comes when a test advances this
    // clock.
    TSkinClockScope Clock;
    TDataTable Config;
    TDataTable Pattern;
    std::vector<String> Messages;
    // What the dialog's questions get back; a test that wants a yes sets it before the click that
    // asks.
    Integer Answer = IDNO;

    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Sixty commas make a row of empty cells, enough for the highest index used here (49), so
        // each dialog starts with nothing stored.
        for (Integer r = 0; r < 7; ++r) Config.AddItem(String(60, u','));
        // Cell 5 is the stereo flag, off here, and cells 10 to 13 hold the width, 4 in each of the
        // three rows.
        for (Integer r = 0; r < 3; ++r) Pattern.AddItem(u"-1,-1,255,0,0,0,1,0,0,0,4,4,4,4");
        Make(60, 40);
    }
    TfrmImageFrames* Open(Integer Type, Integer Mode)
    {
        // Type and mode are set before FrameBegin, and the dialog is built on a run already begun.
        // Pattern is passed for type 2 alone.
        Doc->FrameRun().SetFrameType(Type);
        Doc->FrameRun().SetFrameMode(Mode);
        Doc->FrameRun().FrameBegin();
        auto* F = new TfrmImageFrames(nullptr, nullptr, *Doc, Config, Type == 2 ? &Pattern : nullptr, nullptr,
                                      0xEEE7E1);
        F->OnMessage = [this](const String& Text, Cardinal) {
            Messages.push_back(Text);
            return Answer;
        };
        F->SetLeft(100);
        F->SetTop(100);
        ShowAndWait(F);
        WaitShown(F);
        return F;
    }
    // Returns whether the dialog closed with Result. That is read before the delete, as the dialog
    // cannot be asked afterwards. FrameEnd is told to keep or drop the frame by the expected
    // Result, not by what the dialog really gave, so the bitmap's width means something only when
    // this returned true.
    bool End(TfrmImageFrames* F, TsfSkinButton* B, TModalResult Result)
    {
        Click(ScreenCentre(B));
        const bool Ok = guitest::PumpUntil([&] { return F->ModalResult() == Result; });
        delete F;
        Forget(F);
        Doc->FrameRun().FrameEnd(Result == mrOk);
        return Ok;
    }
    String Cell(Integer Row, Integer Index) { return Config.GetItem(Row)->GetItem(Index)->Text(); }
    String WritePicture(const String& Name, Integer W, Integer H)
    {
        const String File = Dir / Name;
        TCustomBitmap32 B;
        B.SetSize(W, H);
        B.Clear(0xFF808080);
        B.SaveToFile(File, true);
        return File;
    }
};

}  // namespace

TEST_F(ImageFrames, APadFrameOpensAtItsDefaultsAndOkStoresThem)
{
    auto* F = Open(0, 2);
    EXPECT_EQ(F->sliderValue[0]->Value(), 10);
    EXPECT_EQ(F->sliderValue[1]->Value(), 5);
    EXPECT_EQ(F->sliderValue[2]->Value(), 1);
    EXPECT_EQ(F->cbColor[1]->ColorValue(), TColor(16777164));
    EXPECT_FALSE(F->pnlCheck->Visible());
    EXPECT_EQ(F->lblParam[0]->Caption(), GetLangText(5, 1) + u":");
    // Three parameter rows of 36 between margins of 8, with 33 below: 157.
    EXPECT_EQ(F->ClientHeight(), 8 + 3 * 36 + 8 + 33);
    Clock.Clock.Advance(FirstPreviewDelay);
    ASSERT_EQ(F->Preview().PreviewCount(), 1);
    // The pad grows each side by the sum of the three sliders, 10 + 5 + 1 = 16, so 60 becomes 92.
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60 + 2 * 16);

    // A real drag of the first slider: the label follows, one recomputation on release.
    const TRect Thumb = F->sliderValue[0]->Core().ThumbRect();
    // Three pixels inside the thumb's left edge, so the press takes the thumb and not the track;
    // the four moves that follow go 10 to 40 pixels right.
    const TPoint From{Thumb.Left + 3, (Thumb.Top + Thumb.Bottom) / 2};
    guitest::MovePointer(F->sliderValue[0]->ClientToScreen(From));
    guitest::LeftButton(true);
    guitest::Pump();
    for (Integer x = From.X + 10; x <= From.X + 40; x += 10)
        guitest::MovePointer(F->sliderValue[0]->ClientToScreen(TPoint{x, From.Y}));
    EXPECT_GT(F->sliderValue[0]->Value(), 10);
    EXPECT_EQ(F->lblValue[0]->Caption(), IntToStr(F->sliderValue[0]->Value()));
    EXPECT_EQ(F->Preview().PreviewCount(), 1) << "not while dragging";
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == 2; }));
    // Copied now because End deletes the dialog before the value is checked.
    const Integer Moved = F->sliderValue[0]->Value();
    // Back to the default, so that the stored text and the width below do not depend on how far
    // the drag went. The change handler is called directly to have the preview follow.
    F->sliderValue[0]->SetValue(10);
    F->sliderValueChanged(0);
    EXPECT_TRUE(End(F, F->btnOk, mrOk));
    EXPECT_GT(Moved, 10);
    // Slider values alternate with colours: 10, 5 and 1 are the three sliders, and 16777164 is the
    // second colour box seen above. Mode 2 is stored in cell 1 of row 5, mode 3 in cell 2.
    EXPECT_EQ(Cell(5, 1), u"10.13421619.5.16777164.1.16737843");
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60 + 2 * 16);
}

TEST_F(ImageFrames, CancelStoresNothingAndPercentLabelsFollowTheMode)
{
    auto* F = Open(0, 3);
    EXPECT_EQ(F->lblValue[2]->Caption(), u"20%");
    EXPECT_FALSE(F->cbColor[2]->Visible());
    F->sliderValue[0]->SetValue(7);
    EXPECT_TRUE(End(F, F->btnCancel, mrCancel));
    EXPECT_EQ(Cell(5, 2), String());
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60);
}

TEST_F(ImageFrames, TexturesAreCheckedForTheirSizeAndTheFolderIsKeptOnlyOnOk)
{
    const String Large = WritePicture(u"large.bmp", 2000, 1001);
    const String Big = WritePicture(u"big.bmp", 1000, 700);
    const String Small = WritePicture(u"small.bmp", 20, 20);
    const String Broken = Dir / u"broken.bmp";
    {
        // Only the first bytes of a bitmap, with no size or pixels behind them.
        TFileStream S(Broken, fmCreate);
        S.WriteBuffer("BMxx", 4);
    }
    Config.GetItem(1)->GetItem(42)->SetText(u"C:\\Before\\");
    auto* F = Open(1, 1);
    EXPECT_TRUE(F->pnlCheck->Visible());
    EXPECT_FALSE(F->chkOption1->Checked());
    EXPECT_TRUE(F->cbColor[0]->Visible());
    EXPECT_EQ(F->lblValue[1]->Caption(), u"50%");
    Click(ScreenCentre(F->chkOption1));
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->chkOption1->Checked(); }));
    EXPECT_TRUE(F->editFile->Visible());
    EXPECT_FALSE(F->cbColor[0]->Visible());

    String Chosen;
    String StartedIn;
    // Replaces the system's file dialog: it notes the folder it was to start in and hands back the
    // case's file.
    F->OnChooseFile = [&](const String& Folder) {
        StartedIn = Folder;
        return Chosen;
    };
    // The answer matters only for the middle size: the large and the broken file are refused
    // despite a yes, and the small one is taken without a question despite a no. The 1000 x 700
    // one goes either way.
    const struct {
        const String* File;
        Integer Answer;
        String Message;
        bool Accepted;
    } Cases[] = {
        {&Large, IDYES, GetLangText(1, 382), false},
        {&Broken, IDYES, GetLangText(1, 395), false},
        {&Big, IDNO, GetLangText(1, 383), false},
        {&Big, IDYES, GetLangText(1, 383), true},
        {&Small, IDNO, String(), true},
    };
    for (const auto& c : Cases) {
        Chosen = *c.File;
        Answer = c.Answer;
        Messages.clear();
        // Emptied for each case, so a path left by the one before cannot pass for an accepted
        // file.
        F->editFile->SetText(String());
        Click(ScreenCentre(F->btnFile));
        guitest::Pump();
        EXPECT_EQ(Messages.empty() ? String() : Messages[0], c.Message) << AnsiString(c.File->begin(), c.File->end());
        EXPECT_EQ(F->editFile->Text(), c.Accepted ? *c.File : String());
    }
    // By the last pick the dialog starts in the pictures' folder while Config still holds the old
    // one: it remembers the folder itself until OK.
    EXPECT_EQ(StartedIn, IncludeTrailingPathDelimiter(Dir.Path()));
    EXPECT_EQ(Cell(1, 42), u"C:\\Before\\") << "the folder waits for OK";

    // Cancel: the folder and the texture stay as they were.
    EXPECT_TRUE(End(F, F->btnCancel, mrCancel));
    EXPECT_EQ(Cell(1, 42), u"C:\\Before\\");
    EXPECT_EQ(Cell(5, 49), String());

    // The option with no file: OK says so and the dialog stays; with one, OK keeps all.
    F = Open(1, 1);
    F->OnChooseFile = [&](const String&) { return Small; };
    // A click toggles the option, so it is given only when the option is off.
    if (!F->chkOption1->Checked()) Click(ScreenCentre(F->chkOption1));
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->chkOption1->Checked(); }));
    Messages.clear();
    Click(ScreenCentre(F->btnOk));
    guitest::Pump();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], GetLangText(5, 14));
    EXPECT_EQ(F->ModalResult(), mrNone);
    Click(ScreenCentre(F->btnFile));
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->editFile->Text() == Small; }));
    EXPECT_TRUE(End(F, F->btnOk, mrOk));
    EXPECT_EQ(Cell(1, 42), IncludeTrailingPathDelimiter(Dir.Path()));
    // The path is stored escaped in its cell, and is compared after unescaping.
    EXPECT_EQ(UnescapeCellText(Cell(5, 49)), Small);
    EXPECT_TRUE(Config.GetItem(5)->GetItem(48)->AsBool());
    // The closing 50 is the value whose label read 50%.
    EXPECT_EQ(Cell(5, 20), u"5.65535.50");
}

TEST_F(ImageFrames, PatternLayersReachThePresetOnlyOnOk)
{
    auto* F = Open(2, 1);
    EXPECT_TRUE(F->chkStereo[0]->Visible());
    EXPECT_FALSE(F->chkStereo[1]->Visible());
    EXPECT_FALSE(F->cbColor[1]->Visible());
    // The first row is taller because it also carries the stereo option, which the second lacks.
    EXPECT_EQ(F->pnlParamRow[0]->Height(), 68);
    EXPECT_EQ(F->pnlParamRow[1]->Height(), 36);
    EXPECT_FALSE(F->cbStereoWidth[0]->Visible());
    Clock.Clock.Advance(FirstPreviewDelay);
    ASSERT_EQ(F->Preview().PreviewCount(), 1);
    // Three layers of width 4 on both sides: 2 * (4 + 4 + 4) = 24.
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60 + 24);

    Click(ScreenCentre(F->chkStereo[0]));
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->chkStereo[0]->Checked(); }));
    EXPECT_TRUE(F->cbStereoWidth[0]->Visible());
    EXPECT_EQ(F->Preview().PreviewCount(), 2);
    F->sliderValue[0]->SetValue(10);
    F->sliderValueChanged(0);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60 + 2 * (10 + 4 + 4));
    // The first row on the dialog edits the table's row 2. The change is in the dialog's own
    // preview table, while the preset's row is untouched.
    EXPECT_TRUE(F->PreviewTable()->GetItem(2)->GetItem(5)->AsBool());
    EXPECT_FALSE(Pattern.GetItem(2)->GetItem(5)->AsBool()) << "the preset waits for OK";
    EXPECT_TRUE(End(F, F->btnCancel, mrCancel));
    EXPECT_FALSE(Pattern.GetItem(2)->GetItem(5)->AsBool());
    EXPECT_EQ(Pattern.GetItem(2)->GetItem(10)->Value(), 4);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60);

    F = Open(2, 1);
    Click(ScreenCentre(F->chkStereo[0]));
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->chkStereo[0]->Checked(); }));
    F->sliderValue[0]->SetValue(10);
    F->sliderValueChanged(0);
    EXPECT_TRUE(End(F, F->btnOk, mrOk));
    EXPECT_TRUE(Pattern.GetItem(2)->GetItem(5)->AsBool());
    // One slider value goes to all four width cells.
    for (Integer c = 10; c <= 13; ++c) EXPECT_EQ(Pattern.GetItem(2)->GetItem(c)->Value(), 10);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60 + 2 * (10 + 4 + 4));
}

TEST_F(ImageFrames, AnEdgeFrameStartsAtFullWhiteAndStoresNothing)
{
    // A value put there beforehand, so that a write by the dialog would show.
    Config.GetItem(5)->GetItem(0)->SetText(u"3.0");
    TCustomBitmap32 Mask;
    Mask.SetSize(6, 4);
    Mask.Clear(0xFF000000);
    Doc->FrameRun().SetFrameMaskBmp(&Mask);
    auto* F = Open(3, 1);
    EXPECT_EQ(F->sliderValue[0]->Value(), 100);
    EXPECT_EQ(F->cbColor[0]->ColorValue(), TColor(0xFFFFFF));
    EXPECT_FALSE(F->pnlParamRow[1]->Visible());
    Clock.Clock.Advance(FirstPreviewDelay);
    EXPECT_EQ(F->Preview().PreviewCount(), 1);
    EXPECT_TRUE(End(F, F->btnOk, mrOk));
    EXPECT_EQ(Cell(5, 0), u"3.0");
    // The run was given the address of a local bitmap; it is cleared while the bitmap still
    // exists, so no pointer to it remains after the test.
    Doc->FrameRun().SetFrameMaskBmp(nullptr);
}
