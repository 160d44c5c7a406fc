// The main window opens the frame dialog from a frame tile of the preset
// panel and the perspective dialog from the "more" menu, each over its run
// on the live document, at its remembered place.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

#include "../../dialogs/win/DialogTest.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/ImageFramesForm.h"
#include "dialogs/win/ImageTransform.h"
#include "document/ImageDraw.h"
#include "document/ImageSmall.h"
#include "document/ObjectCounts.h"
#include "foundation/PictureFault.h"
#include "foundation/HyPresets.h"
#include "framework/controls/win/Menus.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinTrackBars.h"

namespace {

// Runs Script on the first shown dialog of class T once its modal loop runs.
template <class T, class F>
void WhenDialog(TComponent* Owner, F Script)
{
    auto* Poll = new TTimer(Owner);
    Poll->SetInterval(10);
    Poll->OnTimer = [Poll, Script](TObject*) {
        for (Integer i = 0; i < Screen->FormCount(); ++i)
            if (auto* D = dynamic_cast<T*>(Screen->Forms(i)); D && IsWindowVisible(D->Handle())) {
                Poll->SetEnabled(false);
                WaitShown(D);
                Script(*D);
                return;
            }
    };
}

class MainWindowFrames : public MainWindowFixture {
protected:
    // Adds a "Pad" frame preset of Mode (2: bands in three colours, 1: one
    // band), opens the frames page by a click and scrolls the tiles into
    // view: Tile is the index of the Pad tile.
    void ShowPadFrameTile(Integer& Tile, Integer Mode = 2)
    {
        TPresetPanel& P = Form->Presets();
        FramePresetTable->AddItem(u"1,0,边框,,Pad," + IntToStr(Mode));
        Click(ScreenCentre(P.sbFrames));
        ASSERT_TRUE(guitest::PumpUntil([&] { return P.TypeIndex() == 1; }));
        for (Integer i = 0; i < Integer(P.PageRows().size()); ++i)
            if (P.PageRows()[size_t(i)]->GetItem(4)->Text() == u"Pad") Tile = i;
        ASSERT_GE(Tile, 0);
        P.ScrollPresetThumbs(true);
        guitest::Pump();
    }
    // Opens the frame dialog by a click on Tile, lets it show its first
    // preview (outer 10) and presses OK, then waits until the document took
    // the frame or a message said why not. True when the preview was shown.
    bool PadFrameByOk(Integer Tile)
    {
        bool Previewed = false;
        WhenDialog<TfrmImageFrames>(Form, [&](TfrmImageFrames& D) {
            EXPECT_EQ(D.sliderValue[0]->Value(), 10);
            Clock.Clock.Advance(FirstPreviewDelay);
            Previewed = D.Preview().PreviewCount() == 1;
            ClickToClose(&D, D.btnOk);
        });
        Click(ScreenCentre(Form->Presets().Tile(Tile)));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty() || Doc()->Changed(); }))
            << "timed out waiting for the frame or its refusal";
        guitest::Pump();
        return Previewed;
    }
    // Kept past the test's end: the window goes in TearDown.
    TQuietPrompts Prompts;
};

}  // namespace

TEST_F(MainWindowFrames, AFrameTileOpensTheFrameDialogAndOkKeepsThePadFrame)
{
    TPresetPanel& P = Form->Presets();
    Integer Tile = -1;
    ASSERT_NO_FATAL_FAILURE(ShowPadFrameTile(Tile));

    bool Previewed = false;
    WhenDialog<TfrmImageFrames>(Form, [&](TfrmImageFrames& D) {
        EXPECT_EQ(D.Left(), Form->DialogPlaces().Frames.X);
        EXPECT_EQ(D.sliderValue[0]->Value(), 10);
        Clock.Clock.Advance(FirstPreviewDelay);
        Previewed = D.Preview().PreviewCount() == 1 && Doc()->SrcBmp()->Width() == 300 + 32;
        ClickToClose(&D, D.btnOk);
    });
    Click(ScreenCentre(P.Tile(Tile)));
    ASSERT_TRUE(guitest::PumpUntil([&] { return ConfigTable->GetItem(5)->GetItem(1)->Text() != String(); }));
    EXPECT_TRUE(Previewed);
    EXPECT_EQ(ConfigTable->GetItem(5)->GetItem(1)->Text(), u"10.13421619.5.16777164.1.16737843");
    EXPECT_EQ(Doc()->SrcBmp()->Width(), 300 + 32) << "OK keeps the frame";
}

// A frame that would make the picture larger than the picture limit ("Pad",
// outer 10, on a 6000 x 5000 picture, OK): nothing is kept, no undo state is
// recorded, the picture is not marked changed, and the user is told why,
// naming the limit. Before, the frame did nothing and said nothing, yet Undo
// and Save became enabled.
TEST_F(MainWindowFrames, AFramePastThePictureLimitIsRefusedNamingIt)
{
    Form->Documents().SetPrompts(&Prompts);
    ConfigTable->GetItem(1)->GetItem(0)->SetValue(6000);
    ConfigTable->GetItem(1)->GetItem(1)->SetValue(5000);
    ASSERT_TRUE(Form->Documents().LoadDocument(String(), true));
    ASSERT_EQ(Doc()->Width(), 6000);
    Prompts.SaveName = Dir / u"limit.png";
    ASSERT_TRUE(Form->Documents().SaveAs());
    ASSERT_FALSE(Doc()->Changed());
    const Integer UndoStates = Doc()->UndoHistory().UndoCount();

    Integer Tile = -1;
    ASSERT_NO_FATAL_FAILURE(ShowPadFrameTile(Tile));
    EXPECT_TRUE(PadFrameByOk(Tile));
    ASSERT_NO_FATAL_FAILURE(ExpectLeftAtThePictureLimit(Doc(), UndoStates, Prompts));
}

// A frame ("Pad", outer 10, OK) on a 5980 x 4980 picture object beside
// another: the framed picture (6000 x 5000) is within the picture limit, but
// the picture objects would pass the room they share. Nothing is kept, no
// undo state is recorded, the document is not marked changed, the user is
// told why, naming the limit; what is saved then opens again. Before, only
// the object's own size was checked: the frame was kept without a word and
// Save then refused the whole document.
TEST_F(MainWindowFrames, AFrameOnAPictureObjectPastTheRoomIsRefusedNamingIt)
{
    Form->Documents().SetPrompts(&Prompts);
    auto Plain = [](Integer W, Integer H) {
        auto B = std::make_unique<TCustomBitmap32>();
        B->SetSize(W, H);
        B->Clear(0xFF3070A0);
        return B;
    };
    Doc()->Clipboard().Paste(250, 150, Plain(10, 10).get(), false, false);
    Doc()->Clipboard().Paste(0, 0, Plain(5980, 4980).get(), false, false);
    auto* Framed = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc()->DT()->GetItem(1)));
    ASSERT_NE(Framed, nullptr);
    Doc()->SetCurrentShape(Framed->Id());
    Doc()->Draw();
    Doc()->SaveUndo();
    Prompts.SaveName = Dir / u"objects.png";
    ASSERT_TRUE(Form->Documents().SaveAs());
    ASSERT_FALSE(Doc()->Changed());
    const Integer UndoStates = Doc()->UndoHistory().UndoCount();

    Integer Tile = -1;
    ASSERT_NO_FATAL_FAILURE(ShowPadFrameTile(Tile, 1));
    EXPECT_TRUE(PadFrameByOk(Tile));
    EXPECT_EQ(Framed->SrcBmp()->Width(), 5980);
    EXPECT_EQ(Framed->SrcBmp()->Height(), 4980);
    EXPECT_FALSE(Doc()->Changed()) << "Save is offered";
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), UndoStates) << "an undo state was kept";
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], PictureLimitRow(MainText::PictureObjectsFull));
    EXPECT_NE(Prompts.Messages[0].find(u"30,000,000"), String::npos);

    // Saved under a new name and opened again: both objects come back with their pictures.
    Prompts.SaveName = Dir / u"again.png";
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(*Form, Prompts));
    ASSERT_EQ(Doc()->DT()->ItemCount(), 2);
    EXPECT_EQ(ObjectPicturePixels(*Doc()->DT()), 10 * 10 + 5980 * 4980);
}

TEST_F(MainWindowFrames, TheTransformCommandOpensThePerspectiveDialog)
{
    auto Before = std::make_unique<TCustomBitmap32>();
    Before->Assign(Doc()->SrcBmp());
    bool Same = false;
    WhenDialog<TfrmImageTransform>(Form, [&](TfrmImageTransform& D) {
        EXPECT_EQ(Doc()->EffectMode(), emTransform);
        Clock.Clock.Advance(FirstPreviewDelay);
        Same = D.Preview().PreviewCount() == 1 && Doc()->SrcBmp()->SameContent(Before.get());
        ClickToClose(&D, D.btnCancel);
    });
    TMenuItem* Item = Form->Commands().Item(MainControl::muImageTransform);
    ASSERT_NE(Item, nullptr);
    Form->Commands().pmMorePopup(nullptr);
    EXPECT_TRUE(Item->Visible()) << "offered once the dialog exists";
    Item->Click();
    EXPECT_TRUE(Same) << "the first preview is the picture itself";
    EXPECT_EQ(Doc()->EffectMode(), emNone);
    EXPECT_TRUE(Doc()->SrcBmp()->SameContent(Before.get()));
}
