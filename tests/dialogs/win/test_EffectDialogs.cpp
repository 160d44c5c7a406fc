// The directional, multi-parameter and colour adjustment effect dialogs on
// real windows over a document, driven by the system's input: what a fresh
// installation opens with, the toggling edge buttons, the rows and height of
// each multi-parameter effect, the kept values stored only at OK, the colour
// adjustment following a drag live on a small picture and on release on a
// large one, its edits, its contrast and its Default.
#include <gtest/gtest.h>

#include "DialogTest.h"
#include "document/DocumentTestView.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/ColorAdjustCore.h"
#include "dialogs/win/ImageColorAdjust.h"
#include "dialogs/win/ImageDirection.h"
#include "dialogs/win/ImageEffectsForm.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"

namespace {

// Each test starts an effect run on a fresh document, shows the matching dialog without a modal
// loop, sends it mouse and key input, and compares what the dialog, the settings row and the
// picture then hold. The dialogs preview straight into the document's source bitmap, so SamePixels
// against the copy taken before the run tells whether an effect has touched the picture. First
// previews wait on the skin clock, which a test advances by hand, while input arrives through the
// message queue and has to be pumped. The order is Use, Open, advance the clock, input, Confirm,
// Close, then EffectEnd, which decides whether an action is recorded.
bool SamePixels(TCustomBitmap32& A, TCustomBitmap32& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (Integer y = 0; y < A.Height(); ++y)
        for (Integer x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
    return true;
}

// Every test begins with a Fade run already open on a 120 x 80 document; a test for another effect
// calls Use again, which ends that run first.
class EffectDialogs : public GlobalsTest, protected TProcessingDocument {
protected:
    // Stands in for the running time of the skin timers: nothing timed on it happens until a test
    // calls Advance.
    TSkinClockScope Clock;
    // The picture as it was before the effect run, replaced at each Use.
    std::unique_ptr<TCustomBitmap32> Original;

    void SetUp() override
    {
        GlobalsTest::SetUp();
        UpgradeConfigDefaults();  // a fresh installation's settings
        Use(emFade, 120, 80);
    }
    // The one settings row the dialogs read at opening and write at OK. Tests address its cells by
    // number, so a change in the column order breaks them.
    TRow& Settings() { return *ConfigTable->GetItem(2); }
    // A document of W x H in effect mode Mode, its effect run open as the
    // launcher opens it.
    void Use(TEffectMode Mode, Integer W, Integer H)
    {
        // A run left open by SetUp or an earlier case is dropped before Make replaces the document
        // it belongs to.
        if (Doc) Doc->EffectRun().EffectEnd(false);
        Make(W, H);
        // Copied before the run begins, so that no preview can already be in it.
        Original = BitmapCopy(Doc->SrcBmp());
        // The mode is set before EffectBegin, so the run opens for the right effect.
        Doc->SetEffectMode(Mode);
        Doc->EffectRun().EffectBegin();
    }
    template <class T>
    T* Open(T* F)
    {
        // A fixed place on the screen, since the tests click at real screen coordinates.
        F->SetLeft(60);
        F->SetTop(40);
        ShowAndWait(F);
        WaitShown(F);
        return F;
    }
    // The dialogs are not closed by their own result: after Confirm the form still exists with its
    // ModalResult set. Values needed later must be read before this call, as it deletes the form
    // and its controls.
    void Close(TCustomForm* F)
    {
        delete F;
        Forget(F);
    }
    // Clicks the middle of the control, which must therefore be visible and uncovered. The click
    // only enters the input queue's path, so callers wait for its effect.
    void Press(TControl* C) { Click(C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2})); }
    void Confirm(TCustomForm* F, TControl* Button, TModalResult Want)
    {
        Press(Button);
        // A failed assertion here leaves only Confirm, not the calling test, which goes on with
        // its next line.
        ASSERT_TRUE(guitest::PumpUntil([&] { return F->ModalResult() == Want; }));
    }
    // Drags the thumb of S to the right by steps; Between runs after each
    // move with the button still down.
    template <class F>
    void DragRight(TsfSkinSlider* S, Integer Steps, F Between)
    {
        // The thumb's centre is taken once, before the press. Each later position is reckoned from
        // it and not from the moved thumb, so 4 steps end 40 pixels to the right of the start.
        const TRect Thumb = S->Core().ThumbRect();
        const TPoint From{(Thumb.Left + Thumb.Right) / 2, (Thumb.Top + Thumb.Bottom) / 2};
        guitest::MovePointer(S->ClientToScreen(From));
        guitest::LeftButton(true);
        guitest::Pump();
        for (Integer i = 1; i <= Steps; ++i) {
            guitest::MovePointer(S->ClientToScreen(TPoint{From.X + i * 10, From.Y}));
            Between();
        }
        // The release is not pumped here; a caller that expects a recomputation on release has to
        // wait for it.
        guitest::LeftButton(false);
    }
    // Reads from the newest action row, so the table must not be empty; the tests assert one row
    // before they call it.
    Integer LastActionCell(Integer Cell) { return ActionDT.GetItem(ActionDT.ItemCount() - 1)->GetItem(Cell)->Value(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// Directional effects

TEST_F(EffectDialogs, FadeOpensAt120WithTheRightAndBottomEdgesAndTheEdgesToggleOnTheirOwn)
{
    auto* F = Open(new TfrmImageDirection(nullptr, nullptr, *Doc, Settings()));
    EXPECT_EQ(F->sliderSize->Value(), 120);
    EXPECT_EQ(F->sliderSize->MaxValue(), 400);
    EXPECT_EQ(F->lblParamValue->Caption(), u"120");
    // The edges are bits: left 1, top 2, right 4, bottom 8. Right and bottom together give 12.
    EXPECT_EQ(F->DirectionMask(), 12);
    EXPECT_TRUE(F->sbRight->Down() && F->sbBottom->Down() && !F->sbLeft->Down() && !F->sbTop->Down());
    EXPECT_FALSE(F->chkOption1->Visible());
    // The opening preview hangs on the skin clock alone, so its count can be checked right after
    // the advance, without pumping.
    Clock.Clock.Advance(FirstPreviewDelay);
    ASSERT_EQ(F->Preview().PreviewCount(), 1);
    EXPECT_FALSE(SamePixels(*Doc->SrcBmp(), *Original));

    // Right and bottom released: no edge faded; then left, top, left.
    struct Step {
        TsfSkinSpeedButton* Button;
        Integer Mask;
    };
    // Each press flips one bit of the mask and leaves the others: 12 - 4 = 8, 8 - 8 = 0, 0 + 1 =
    // 1, 1 + 2 = 3, and left pressed again gives 3 - 1 = 2.
    const Step Steps[] = {{F->sbRight, 8}, {F->sbBottom, 0}, {F->sbLeft, 1}, {F->sbTop, 3}, {F->sbLeft, 2}};
    Integer Count = 1;
    for (const Step& S : Steps) {
        Press(S.Button);
        ++Count;
        // Every press must bring one more preview, even the one that leaves no edge, because the
        // picture has to be put back then.
        ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == Count; })) << S.Mask;
        EXPECT_EQ(F->DirectionMask(), S.Mask);
        if (S.Mask == 0) EXPECT_TRUE(SamePixels(*Doc->SrcBmp(), *Original)) << "no edge, no fade";
    }
    Confirm(F, F->btnOk, mrOk);
    // Cell 25 takes the size and cell 26 the edge mask as the last press left it.
    EXPECT_EQ(Settings().GetItem(25)->Value(), 120);
    EXPECT_EQ(Settings().GetItem(26)->Value(), 2);
    Close(F);
    // Ending the run with true after the dialog has gone is what adds the action row; its cell 4
    // carries the edge mask.
    Doc->EffectRun().EffectEnd(true);
    ASSERT_EQ(ActionDT.ItemCount(), 1);
    EXPECT_EQ(LastActionCell(4), 2) << "the effect ran with the top edge only";
}

TEST_F(EffectDialogs, TornEdgeShowsItsOptionAndRaisesAStoredValueIntoItsRange)
{
    auto* Fade = Open(new TfrmImageDirection(nullptr, nullptr, *Doc, Settings()));
    // Fade has no option row, so its heights serve as the base for Torn's. Measuring them keeps
    // the test free of absolute heights.
    const Integer FadeHeight = Fade->Height(), FadeBevel = Fade->Bevel1->Height();
    Close(Fade);

    Use(emTorn, 120, 80);
    // Below the slider's range for this effect: the dialog must open at 5, yet leave the stored 3
    // alone until OK.
    Settings().GetItem(27)->SetValue(3);
    auto* F = Open(new TfrmImageDirection(nullptr, nullptr, *Doc, Settings()));
    EXPECT_EQ(F->sliderSize->Value(), 5);
    EXPECT_TRUE(F->chkOption1->Visible());
    EXPECT_TRUE(F->chkOption1->Checked());
    // The option row makes both the form and its bevel 9 taller, so the buttons below keep their
    // distance.
    EXPECT_EQ(F->Height(), FadeHeight + 9);
    EXPECT_EQ(F->Bevel1->Height(), FadeBevel + 9);
    Clock.Clock.Advance(FirstPreviewDelay);
    // Unticks the option, which recomputes at once. The change also gives Cancel something to
    // discard: cell 29 must still read 1 afterwards.
    Press(F->chkOption1);
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == 2; }));
    Confirm(F, F->btnCancel, mrCancel);
    Close(F);
    EXPECT_EQ(Settings().GetItem(27)->Value(), 3) << "Cancel stores nothing";
    EXPECT_EQ(Settings().GetItem(29)->Value(), 1);

    Use(emBevel, 120, 80);
    F = Open(new TfrmImageDirection(nullptr, nullptr, *Doc, Settings()));
    EXPECT_EQ(F->sliderSize->Value(), 15);
    // All four edges: 1 + 2 + 4 + 8.
    EXPECT_EQ(F->DirectionMask(), 15);
    Close(F);
}

// ---------------------------------------------------------------------------
// Multi-parameter effects

TEST_F(EffectDialogs, EachEffectShowsItsRowsAndTheDialogFollows)
{
    // What each mode must show: the four slider rows, then the hue, colour and blend rows, and the
    // height of the box around them.
    struct Case {
        TEffectMode Mode;
        bool Rows[4];
        bool Hue, Color, Blend;
        Integer Box;
    };
    const Case Cases[] = {
        {emLomo, {true, true, true, true}, true, false, false, 172},
        {emGlow, {true, true, false, false}, false, true, false, 145},
        {emOldPhoto, {true, true, false, false}, false, false, false, 145},
        {emElegant, {true, true, false, false}, false, false, false, 145},
        {emMonochrome, {true, true, false, false}, true, false, false, 145},
        {emBlendMode, {true, false, false, false}, false, true, true, 152},
    };
    for (const Case& C : Cases) {
        // A new document for each mode, so that a preview of the previous effect cannot count as a
        // change by this one.
        Use(C.Mode, 120, 80);
        auto* F = Open(new TfrmImageEffects(nullptr, nullptr, *Doc, Settings(), nullptr));
        for (Integer i = 0; i < 4; ++i) EXPECT_EQ(F->pnlParams[i]->Visible(), C.Rows[i]) << C.Mode << " row " << i;
        EXPECT_EQ(F->pnlHue->Visible(), C.Hue) << C.Mode;
        EXPECT_EQ(F->pnlParam5->Visible(), C.Color) << C.Mode;
        EXPECT_EQ(F->pnlParam6->Visible(), C.Blend) << C.Mode;
        EXPECT_FALSE(F->pnlCheck->Visible()) << C.Mode;
        EXPECT_EQ(F->bvBox->Height(), C.Box) << C.Mode;
        // The form's height follows from the box: its top, its height, and 32 below it for the
        // rest. With Lomo's box of 172 that is 204 below the top.
        EXPECT_EQ(F->Height(), F->bvBox->Top() + C.Box + 32) << C.Mode;
        // The shown rows stack from the top (inside the panel's border) without gaps.
        Integer Y = F->pnlParams[0]->Top();
        EXPECT_LE(Y, 2);
        // The panels stand in the order in which they must appear. A hidden one adds no height, so
        // the next visible panel has to close the gap.
        for (TsfSkinPanel* P : {F->pnlParams[0], F->pnlParams[1], F->pnlParams[2], F->pnlParams[3], F->pnlHue,
                                F->pnlParam5, F->pnlParam6})
            if (P->Visible()) {
                EXPECT_EQ(P->Top(), Y) << C.Mode << " " << P->Name().size();
                Y += P->Height();
            }
        Clock.Clock.Advance(FirstPreviewDelay);
        // Colour blend is counted too: the preview runs although opacity 0 leaves the picture as
        // it was.
        EXPECT_EQ(F->Preview().PreviewCount(), 1) << C.Mode;
        // Colour blend opens at opacity 0: nothing to see yet.
        if (C.Mode != emBlendMode) EXPECT_FALSE(SamePixels(*Doc->SrcBmp(), *Original)) << C.Mode;
        Close(F);
    }
}

TEST_F(EffectDialogs, LomoDefaultReturnsTheSlidersAndRecomputes)
{
    Use(emLomo, 120, 80);
    auto* F = Open(new TfrmImageEffects(nullptr, nullptr, *Doc, Settings(), nullptr));
    Clock.Clock.Advance(FirstPreviewDelay);
    EXPECT_EQ(F->Values().Values[0], 80);
    DragRight(F->sliderValues[1], 6, [] {});
    // Six moves give a single recomputation. Had each move made one, the count would stand at 7 by
    // now and never equal 2.
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == 2; }));
    EXPECT_GT(F->sliderValues[1]->Value(), 15);
    EXPECT_EQ(F->lblValues[1]->Caption(), IntToStr(F->sliderValues[1]->Value()));
    Press(F->btnDefault);
    // Default puts back several sliders but adds one preview, not one for each slider.
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == 3; }));
    const TEffectsValues V = F->Values();
    EXPECT_EQ(V.Values[0], 80);
    EXPECT_EQ(V.Values[1], 15);
    EXPECT_EQ(V.Values[2], 50);
    EXPECT_EQ(V.Values[3], 25);
    Close(F);
}

// Values changed in the dialog stay out of the settings until OK: Cancel
// keeps what was stored before.
TEST_F(EffectDialogs, MonochromeHueIsStoredOnlyAtOk)
{
    Use(emMonochrome, 120, 80);
    // A value other than the default, so that the test can tell a stored hue from a fresh one.
    Settings().GetItem(0)->SetValue(30);
    // Cancel has to come first: it leaves 30 in the settings for the second opening, whereas OK
    // replaces it. Both dialogs work on the same effect run, but each counts its own previews from
    // zero.
    for (const TModalResult Result : {mrCancel, mrOk}) {
        auto* F = Open(new TfrmImageEffects(nullptr, nullptr, *Doc, Settings(), nullptr));
        EXPECT_EQ(F->sliderValues[1]->Value(), 30);
        // Monochrome uses two sliders; the third holds the marker for a value the effect does not
        // have.
        EXPECT_EQ(F->sliderValues[2]->Value(), UnusedEffectsValue);
        Clock.Clock.Advance(FirstPreviewDelay);
        DragRight(F->sliderValues[1], 5, [] {});
        ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == 2; }));
        // Read while the form still exists, for the comparison after Close.
        const Integer Hue = F->sliderValues[1]->Value();
        EXPECT_GT(Hue, 30);
        EXPECT_EQ(Settings().GetItem(0)->Value(), 30) << "not while the dialog is open";
        Confirm(F, Result == mrOk ? F->btnOk : F->btnCancel, Result);
        Close(F);
        EXPECT_EQ(Settings().GetItem(0)->Value(), Result == mrOk ? Hue : 30);
    }
}

TEST_F(EffectDialogs, ColourBlendOpensFocusedOnTheListAndStoresItsValuesOnlyAtOk)
{
    Use(emBlendMode, 120, 80);
    // Cancel runs first here as well, since the second pass again expects the defaults of a fresh
    // installation.
    for (const TModalResult Result : {mrCancel, mrOk}) {
        auto* F = Open(new TfrmImageEffects(nullptr, nullptr, *Doc, Settings(), nullptr));
        // A fresh installation: opacity 0, black, "Normal".
        EXPECT_EQ(F->sliderValues[0]->Value(), 0);
        EXPECT_EQ(F->cbColor->ColorValue(), 0);
        EXPECT_EQ(F->cbBlendMode->ItemIndex(), 0);
        EXPECT_EQ(F->cbBlendMode->Items()->Count(), 28);
        Clock.Clock.Advance(FirstPreviewDelay);
        // Keys go to whichever control has the focus, so they may be queued only once the list has
        // it.
        ASSERT_TRUE(guitest::PumpUntil([&] { return F->cbBlendMode->Focused(); }));
        QueueKey(VK_DOWN);
        QueueKey(VK_DOWN);
        ASSERT_TRUE(guitest::PumpUntil([&] { return F->cbBlendMode->ItemIndex() == 2; }));
        // One preview at opening and one for each of the two arrow keys: 1 + 2 = 3.
        EXPECT_EQ(F->Preview().PreviewCount(), 3) << "each mode previewed";
        DragRight(F->sliderValues[0], 4, [] {});
        ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == 4; }));
        EXPECT_TRUE(guitest::PumpUntil([&] { return F->cbBlendMode->Focused(); })) << "back to the list";
        const Integer Opacity = F->sliderValues[0]->Value();
        EXPECT_GT(Opacity, 0);
        // The text is compared, not the value, because an empty cell shows that nothing was
        // written, which a stored 0 would not.
        EXPECT_EQ(Settings().GetItem(46)->Text(), u"");
        EXPECT_EQ(Settings().GetItem(48)->Text(), u"");
        Confirm(F, Result == mrOk ? F->btnOk : F->btnCancel, Result);
        Close(F);
        if (Result == mrCancel) {
            for (Integer Cell : {46, 47, 48}) EXPECT_EQ(Settings().GetItem(Cell)->Text(), u"") << Cell;
        } else {
            // Cells 46, 47 and 48 take opacity, colour and blend mode; the mode is the list index,
            // here 2 after two steps down.
            EXPECT_EQ(Settings().GetItem(46)->Value(), Opacity);
            EXPECT_EQ(Settings().GetItem(47)->Value(), 0);
            EXPECT_EQ(Settings().GetItem(48)->Value(), 2);
        }
    }
}

// ---------------------------------------------------------------------------
// Colour adjustment

TEST_F(EffectDialogs, ColourAdjustmentFollowsADragLiveAt1024Squared)
{
    Use(emColorAdjust, 1024, 1024);
    auto* F = Open(new TfrmImageColorAdjust(nullptr, nullptr, *Doc, nullptr));
    Clock.Clock.Advance(FirstPreviewDelay);
    // Unlike the other effect dialogs, this one makes no opening preview, since all its
    // adjustments start at 0.
    EXPECT_EQ(F->Preview().PreviewCount(), 0) << "opening changes nothing";
    EXPECT_TRUE(SamePixels(*Doc->SrcBmp(), *Original));
    Integer DuringDrag = 0;
    // Overwritten after every move, so it ends as the count at the last move, before the button
    // goes up.
    DragRight(F->Sliders[TfrmImageColorAdjust::adHue], 4, [&] { DuringDrag = F->Preview().PreviewCount(); });
    // Four moves need only three recomputations, which leaves room for one move that does not
    // change the value.
    EXPECT_GE(DuringDrag, 3) << "recomputed while the thumb moves";
    guitest::Pump();
    EXPECT_EQ(F->Preview().PreviewCount(), DuringDrag) << "nothing more on release";
    EXPECT_EQ(static_cast<Integer>(F->Edits[TfrmImageColorAdjust::adHue]->Value()),
              F->Sliders[TfrmImageColorAdjust::adHue]->Value());
    EXPECT_FALSE(SamePixels(*Doc->SrcBmp(), *Original));
    Close(F);
}

TEST_F(EffectDialogs, ColourAdjustmentUpdatesOnReleaseAt2000Squared)
{
    // Four million pixels against about one million in the test above: the switch from live to
    // on-release updating lies between the two sizes.
    Use(emColorAdjust, 2000, 2000);
    auto* F = Open(new TfrmImageColorAdjust(nullptr, nullptr, *Doc, nullptr));
    Clock.Clock.Advance(FirstPreviewDelay);
    // Starts at -1, so a drag that never ran the callback would fail the check for 0. The maximum
    // is kept so that a preview at any of the moves would show.
    Integer DuringDrag = -1;
    DragRight(F->Sliders[TfrmImageColorAdjust::adSaturation], 4,
              [&] { DuringDrag = std::max(DuringDrag, F->Preview().PreviewCount()); });
    EXPECT_EQ(DuringDrag, 0) << "not while the thumb moves";
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == 1; }));
    EXPECT_GT(F->Sliders[TfrmImageColorAdjust::adSaturation]->Value(), 0);
    Close(F);
}

TEST_F(EffectDialogs, ColourAdjustmentEditsContrastAndDefault)
{
    Use(emColorAdjust, 200, 150);
    auto* F = Open(new TfrmImageColorAdjust(nullptr, nullptr, *Doc, nullptr));
    Clock.Clock.Advance(FirstPreviewDelay);
    using A = TfrmImageColorAdjust;

    // Typing 45 into the hue edit moves the slider and recomputes.
    Press(F->Edits[A::adHue]->Edit());
    // End and Backspace remove the 0 the edit opens with, then the digits make 45.
    for (WORD K : {WORD(VK_END), WORD(VK_BACK), WORD('4'), WORD('5')}) QueueKey(K);
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Sliders[A::adHue]->Value() == 45; }))
        << F->Sliders[A::adHue]->Value() << " edit " << F->Edits[A::adHue]->Value() << " focus "
        << F->Edits[A::adHue]->Edit()->Focused() << " text " << F->Edits[A::adHue]->Edit()->Text().size();
    // At least one and not exactly one: the 4 alone is already a valid hue and may recompute
    // before the 5 arrives.
    EXPECT_GE(F->Preview().PreviewCount(), 1);
    const Integer AfterHue = F->Preview().PreviewCount();

    // Contrast 50 reaches the adjustment as 128.
    F->Sliders[A::adContrast]->SetValue(50);
    EXPECT_EQ(F->Preview().PreviewCount(), AfterHue + 1);
    EXPECT_EQ(static_cast<Integer>(F->Edits[A::adContrast]->Value()), 50);

    // With no saturation the strip is grey.
    F->Sliders[A::adSaturation]->SetValue(-180);
    TBitmap32& Strip = *F->imgHue->Bitmap();
    // The strip shows hues along its width. Equal colours at the left end and in the middle mean
    // no hue is left in it.
    EXPECT_EQ(Strip.Pixel(0, 0), Strip.Pixel(Strip.Width() / 2, 0));

    // Default: every value 0, Preserve Luminosity ticked, one recomputation.
    Press(F->chkPreserveLuminosity);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !F->chkPreserveLuminosity->Checked(); }));
    // Read after the tick has gone, so that a recomputation caused by the tick is not taken for
    // one by Default.
    const Integer BeforeDefault = F->Preview().PreviewCount();
    Press(F->btnDefault);
    // Hue, contrast, saturation and the tick all return, yet the count rises by one, although a
    // single slider set from code recomputes on its own.
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Preview().PreviewCount() == BeforeDefault + 1; }));
    for (Integer i = 0; i < A::adCount; ++i) {
        EXPECT_EQ(F->Sliders[i]->Value(), 0) << i;
        EXPECT_EQ(static_cast<Integer>(F->Edits[i]->Value()), 0) << i;
    }
    EXPECT_TRUE(F->chkPreserveLuminosity->Checked());
    // With every value at 0 the adjustment gives back the picture exactly, without rounding
    // differences.
    EXPECT_TRUE(SamePixels(*Doc->SrcBmp(), *Original));

    F->Sliders[A::adContrast]->SetValue(50);
    Confirm(F, F->btnOk, mrOk);
    Close(F);
    Doc->EffectRun().EffectEnd(true);
    ASSERT_EQ(ActionDT.ItemCount(), 1);
    // The action keeps the contrast as the adjustment takes it, 128, and not the 50 of the slider.
    EXPECT_EQ(LastActionCell(4), 128);
}

// A number typed beyond its range never reaches the slider or the picture;
// OK (a click or Enter) refuses it with a message naming the range, and the
// edit keeps it until it is mended.
TEST_F(EffectDialogs, ColourAdjustmentRefusesANumberTypedBeyondItsRange)
{
    Use(emColorAdjust, 200, 150);
    auto* F = Open(new TfrmImageColorAdjust(nullptr, nullptr, *Doc, nullptr));
    Clock.Clock.Advance(FirstPreviewDelay);
    using A = TfrmImageColorAdjust;
    // Replaces the text of an edit by keys alone. Four Backspaces empty the longest text used
    // here, "-190". It waits for the text and not for the slider, which stays behind when the
    // number is out of range.
    auto TypeInto = [&](A::TAdjust Which, std::initializer_list<WORD> Keys, const char16_t* Shown) {
        Press(F->Edits[Which]->Edit());
        QueueKey(VK_END);
        for (Integer i = 0; i < 4; ++i) QueueKey(VK_BACK);
        for (WORD K : Keys) QueueKey(K);
        EXPECT_TRUE(guitest::PumpUntil([&] { return F->Edits[Which]->Edit()->Text() == Shown; }))
            << UTF8Encode(F->Edits[Which]->Edit()->Text());
    };
    // Must exist before the first refusal, as it collects the message boxes whose texts are
    // compared below.
    guitest::TMessageBoxCatcher Catcher;
    struct Case {
        A::TAdjust Which;
        std::initializer_list<WORD> Keys;
        const char16_t* Typed;
        Integer Slider;  // the last number within the range
        bool ByEnter;
        const char16_t* Min;
        const char16_t* Max;
    };
    // The slider follows each number on the way: 2, 20, then 200 is beyond 100 and it stays at 20;
    // likewise -1, -19, then -190 leaves it at -19. Brightness still holds 200 during the second
    // case, so the message there must name the hue range although both edits are out of range.
    const Case Cases[] = {
        {A::adBrightness, {'2', '0', '0'}, u"200", 20, false, u"-100", u"100"},
        {A::adHue, {VK_OEM_MINUS, '1', '9', '0'}, u"-190", -19, true, u"-180", u"180"},
    };
    for (const Case& C : Cases) {
        TypeInto(C.Which, C.Keys, C.Typed);
        EXPECT_EQ(F->Sliders[C.Which]->Value(), C.Slider) << UTF8Encode(C.Typed);
        // Boxes pile up over the cases, so each case looks for one more than before.
        const size_t Before = Catcher.Boxes().size();
        if (C.ByEnter)
            QueueKey(VK_RETURN);
        else
            Press(F->btnOk);
        ASSERT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == Before + 1; }))
            << "timed out waiting for the refusal of " << UTF8Encode(C.Typed);
        guitest::Pump();
        EXPECT_EQ(FromWStr(Catcher.Boxes().back().Text.c_str()),
                  Format(GetLangText(CommonText::WholeNumberOutOfRange), {C.Min, C.Max}));
        // The refusal must leave the dialog open, with the focus on the edit that has to be
        // mended.
        EXPECT_EQ(F->ModalResult(), mrNone);
        EXPECT_EQ(F->Edits[C.Which]->Edit()->Text(), C.Typed);
        EXPECT_TRUE(F->Edits[C.Which]->Edit()->Focused());
        EXPECT_EQ(F->Sliders[C.Which]->Value(), C.Slider);
    }
    // Mended, both are taken.
    TypeInto(A::adBrightness, {'3', '0'}, u"30");
    TypeInto(A::adHue, {'4', '5'}, u"45");
    // OK goes through only now that both edits are within their ranges.
    Confirm(F, F->btnOk, mrOk);
    EXPECT_EQ(F->Sliders[A::adBrightness]->Value(), 30);
    EXPECT_EQ(F->Sliders[A::adHue]->Value(), 45);
    Close(F);
    Doc->EffectRun().EffectEnd(false);
}

TEST_F(EffectDialogs, ColourAdjustmentOkWithoutAChangeKeepsThePicture)
{
    Use(emColorAdjust, 120, 80);
    auto* F = Open(new TfrmImageColorAdjust(nullptr, nullptr, *Doc, nullptr));
    Clock.Clock.Advance(FirstPreviewDelay);
    Confirm(F, F->btnOk, mrOk);
    EXPECT_EQ(F->Preview().PreviewCount(), 0);
    Close(F);
    // The run is ended as accepted, just as after a real change; with no preview made it must
    // record no action.
    Doc->EffectRun().EffectEnd(true);
    EXPECT_TRUE(SamePixels(*Doc->SrcBmp(), *Original));
    EXPECT_EQ(ActionDT.ItemCount(), 0) << "nothing to replay";
}
