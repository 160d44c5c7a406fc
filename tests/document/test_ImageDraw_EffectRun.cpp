// Effect runs: previews recomputed from the pristine copy, the targets
// (raster, selection, lifted pixels, picture object), applying with an undo
// state and an action row, cancelling, the turns, and colour adjustment.
#include <gtest/gtest.h>

#include <functional>

#include "DocumentTestView.h"
#include "document/ImageSelection.h"
#include "document/ImageSmall.h"
#include "filters/HyRas32Filters.h"

namespace {
// One preview call of any routine, as a dialog makes it.
struct TPreview {
    TEffectMode Mode;
    Integer Routine;  // 1 EffectDo, 2 EffectDo2, 3 EffectDoDirection, 4 ImageAdjust
    // Values in the order of the routine's parameters. A list may stop early; RunPreview reads
    // what is absent as 0, or as false for the flag at the end.
    std::vector<Integer> Args;
};

// Doc must already be in P.Mode with its run begun, because P.Mode is not applied here. Any
// Routine other than 1 to 3 goes to ImageAdjust.
void RunPreview(TImageDraw& Doc, const TPreview& P)
{
    const auto& A = P.Args;
    auto At = [&](size_t i) { return i < A.size() ? A[i] : 0; };
    switch (P.Routine) {
    case 1: Doc.EffectRun().EffectDo(At(0), At(1) != 0); break;
    case 2: Doc.EffectRun().EffectDo2(At(0), At(1), At(2), At(3), At(4), At(5), At(6) != 0); break;
    case 3: Doc.EffectRun().EffectDoDirection(At(0), At(1), At(2) != 0); break;
    default: Doc.EffectRun().ImageAdjust(At(0), At(1), At(2), At(3), At(4), At(5), At(6), At(7), At(8) != 0); break;
    }
}

// Replays an action row on Target as batch processing does: the row's
// routine and arguments through CustomBmp.
void Replay(TImageDraw& Doc, TRow& Row, TCustomBitmap32* Target)
{
    // Row layout as read here: cell 0 the undo state, cell 1 the routine, cell 2 the mode, and the
    // arguments from cell 3 on.
    auto Cell = [&](Integer i) { return CellValue(Row, i); };
    // A cell past the end of the row counts as false.
    auto Flag = [&](Integer i) { return i < Row.ItemCount() && Row.GetItem(i)->AsBool(); };
    const TEffectMode SavedMode = Doc.EffectMode();
    TCustomBitmap32* SavedMask = Doc.EffectRun().EffectMaskBmp();
    Doc.SetEffectMode(static_cast<TEffectMode>(Cell(2)));
    // The mask comes from the row's data, not from the one the document holds now, so an effect
    // that uses a mask repeats with the recorded one. The mode and mask saved above go back at the
    // end.
    Doc.EffectRun().SetEffectMaskBmp(Row.Data().As<TCustomBitmap32>());
    Doc.SetCustomBmp(Target);
    switch (Cell(1)) {
    case 1: Doc.EffectRun().EffectDo(Cell(3), Flag(4)); break;
    // The sixth argument sits in cell 9, behind the flag in cell 8, so the cells are not read in
    // plain order here.
    case 2: Doc.EffectRun().EffectDo2(Cell(3), Cell(4), Cell(5), Cell(6), Cell(7), Cell(9), Flag(8)); break;
    case 3: Doc.EffectRun().EffectDoDirection(Cell(3), Cell(4), Flag(5)); break;
    case 4: Doc.EffectRun().ImageAdjust(Cell(3), Cell(4), Cell(5), Cell(6), Cell(7), Cell(8), Cell(9), Cell(10), Flag(11)); break;
    default: break;
    }
    // Must be cleared before returning: Target belongs to the caller, and later previews are meant
    // for the document's own target again.
    Doc.SetCustomBmp(nullptr);
    Doc.SetEffectMode(SavedMode);
    Doc.EffectRun().SetEffectMaskBmp(SavedMask);
}

// Some tests call SetUp again inside their loops, so that each case starts on a newly made 48 x 36
// document with one undo state.
class EffectRun : public ::testing::Test, protected TProcessingDocument {
protected:
    void SetUp() override
    {
        Make(48, 36);
        Mask.SetSize(7, 5);
        PaintDistinctPixels(Mask);
        Doc->EffectRun().SetEffectMaskBmp(&Mask);
    }
    TImgSelection* AddSelection(const TRect& R)
    {
        // The selection always has id 9, so one document can take only one from this helper. The
        // returned pointer does not own the shape.
        auto* Sel = AddObject<TImgSelection>(*Doc, 9, shSelection);
        Sel->SetRegionHandle(TImageRegion(R));
        Sel->CalcRect();
        Doc->SetCurrentShape(9);
        return Sel;
    }
    // The pixels one preview with P gives on the raster, the run cancelled after.
    std::unique_ptr<TCustomBitmap32> PreviewOnce(const TPreview& P)
    {
        // The mode is set before EffectBegin, as in every run here; the run starts for the mode it
        // finds.
        Doc->SetEffectMode(P.Mode);
        Doc->EffectRun().EffectBegin();
        RunPreview(*Doc, P);
        // The copy has to be taken before EffectEnd(false), which puts the raster back.
        auto R = BitmapCopy(Doc->SrcBmp());
        Doc->EffectRun().EffectEnd(false);
        return R;
    }

    // Handed to the run by address, so it is a member and not a local of SetUp.
    TCustomBitmap32 Mask;
};

// The previews of deterministic effects, with a first and a second value set.
const struct {
    // Results are compared pixel for pixel, so an effect with a random part cannot be listed.
    // Several second values are lower than the first, such as 3 after 15 for emBevel, so a preview
    // that built on the one before would show in both directions.
    TPreview First, Second;
} Pairs[] = {
    {{emBlur, 1, {3}}, {emBlur, 1, {20}}},
    {{emSharpen, 1, {1}}, {emSharpen, 1, {3}}},
    {{emDenoising, 1, {10}}, {emDenoising, 1, {30}}},
    {{emSoften, 1, {2}}, {emSoften, 1, {5}}},
    {{emIncreaseLight, 1, {30}}, {emIncreaseLight, 1, {50}}},
    {{emColdBlue, 1, {40}}, {emColdBlue, 1, {100}}},
    {{emYellowing, 1, {20}}, {emYellowing, 1, {60}}},
    {{emFreeze, 1, {20}}, {emFreeze, 1, {70}}},
    {{emAttemper, 1, {-30}}, {emAttemper, 1, {45}}},
    {{emStyleStar, 1, {20}}, {emStyleStar, 1, {80}}},
    {{emStyleSnow, 1, {20}}, {emStyleSnow, 1, {80}}},
    {{emMosaic, 1, {3}}, {emMosaic, 1, {6}}},
    {{emMonochrome, 2, {30, 200}}, {emMonochrome, 2, {60, 20}}},
    {{emGlow, 2, {10, 30, 0, 0, 0x00FF00}}, {emGlow, 2, {20, 80, 0, 0, 0x0000FF}}},
    {{emElegant, 2, {30, 40}}, {emElegant, 2, {60, 70}}},
    {{emBlendMode, 2, {30, 0, 0, 0, 0x00FF00, 3}}, {emBlendMode, 2, {50, 0, 0, 0, 0xFF0000, 5}}},
    {{emFade, 3, {5, 1}}, {emFade, 3, {10, 6}}},
    {{emBevel, 3, {10, 15}}, {emBevel, 3, {20, 3}}},
    {{emColorAdjust, 4, {10, 0, 0, 0, 0, 0, 0, 0}}, {emColorAdjust, 4, {-20, 30, 20, 10, 40, 15, -10, 5, 1}}},
};

TEST_F(EffectRun, TwoPreviewsEqualOneWithTheSecondValue)
{
    const auto Original = BitmapCopy(Doc->SrcBmp());
    for (const auto& c : Pairs) {
        // This is a complete run of its own, begun and cancelled, so it has to come before the
        // two-preview run is opened below.
        const auto Once = PreviewOnce(c.Second);
        // Without this check a routine that did nothing would pass the comparisons that follow.
        EXPECT_FALSE(Once->SameContent(Original.get())) << c.Second.Mode;
        Doc->SetEffectMode(c.First.Mode);
        Doc->EffectRun().EffectBegin();
        RunPreview(*Doc, c.First);
        // Had this preview started from the first one's output, emBlur would show 20 on top of 3
        // and differ from Once.
        RunPreview(*Doc, c.Second);
        EXPECT_TRUE(Doc->SrcBmp()->SameContent(Once.get())) << c.Second.Mode;
        Doc->EffectRun().EffectEnd(false);
        // Cancelling puts the raster back.
        EXPECT_TRUE(Doc->SrcBmp()->SameContent(Original.get())) << c.Second.Mode;
        EXPECT_EQ(Doc->SrcBmp_T(), nullptr);
    }
    // Each pair went through two cancelled runs, and none of them may leave an action row or an
    // undo state behind.
    EXPECT_EQ(ActionDT.ItemCount(), 0);
    EXPECT_EQ(Doc->UndoHistory().UndoCount(), 1);
}

// Replaying what was recorded through CustomBmp gives the live result.
TEST_F(EffectRun, ReplayingTheRecordedActionGivesTheLiveResult)
{
    for (const auto& c : Pairs) {
        // The previous pair was applied, not cancelled, so the raster has to be made anew.
        SetUp();
        const auto Original = BitmapCopy(Doc->SrcBmp());
        Doc->SetEffectMode(c.First.Mode);
        Doc->EffectRun().EffectBegin();
        RunPreview(*Doc, c.First);
        RunPreview(*Doc, c.Second);
        Doc->EffectRun().EffectEnd(true);
        Doc->SetEffectMode(emNone);
        ASSERT_EQ(ActionDT.ItemCount(), 1) << c.Second.Mode;
        TRow& Row = *ActionDT.GetItem(0);
        EXPECT_EQ(StrToIntDef(Row.GetItem(0)->Text(), -1), 1);  // the state it led to
        EXPECT_EQ(Row.GetItem(14)->Text(), u"1");
        TCustomBitmap32 Batch;
        Batch.Assign(Original.get());
        const bool WasChanged = Doc->Changed();
        // Cleared so that a change reported by the replay would show; the document's own value is
        // put back after the check.
        Doc->SetChangedFlag(false);
        Replay(*Doc, Row, &Batch);
        EXPECT_FALSE(Doc->Changed()) << c.Second.Mode;  // a batch run is no change of the document
        Doc->SetChangedFlag(WasChanged);
        // Fails when the cells an effect writes and the cells Replay reads disagree, or when an
        // argument that matters is not recorded.
        EXPECT_TRUE(Batch.SameContent(Doc->SrcBmp())) << c.Second.Mode;
        // The next pair again expects exactly one row.
        ActionDT.Clear();
    }
}

TEST_F(EffectRun, AModeWithoutAnEffectLeavesThePictureAsItIs)
{
    const auto Original = BitmapCopy(Doc->SrcBmp());
    // Several entries pair a working mode with the wrong routine: emFade has its effect through
    // EffectDoDirection and emBlur through EffectDo, and called otherwise they must do nothing.
    // The rest are modes that EffectDo does not handle, such as emRotate, which has
    // EffectDoRotate.
    const TPreview None[] = {
        {emNone, 1, {10}},       {emLomo, 1, {10}},          {emRotate, 1, {10}},     {emBlurring, 1, {10}},
        {emFade, 1, {10}},       {emBlur, 2, {10, 10, 10}},  {emColorAdjust, 2, {10}}, {emBlur, 3, {10, 15}},
        {emInvert, 3, {10, 15}},
    };
    for (const auto& p : None) {
        const auto Once = PreviewOnce(p);
        EXPECT_TRUE(Once->SameContent(Original.get())) << p.Mode << " " << p.Routine;
    }
    // Mosaic runs the pixelate filter with the canvas settings.
    TCustomBitmap32 Want;
    Want.Assign(Original.get());
    PixelateBitmap(&Want, 4, false, Doc->CanvasColor());
    EXPECT_TRUE(PreviewOnce({emMosaic, 1, {4}})->SameContent(&Want));
}

TEST_F(EffectRun, TheBlendModeIsRecorded)
{
    Doc->SetEffectMode(emBlendMode);
    Doc->EffectRun().EffectBegin();
    Doc->EffectRun().EffectDo2(50, 0, 0, 0, 0x3060C0, 11, false);
    Doc->EffectRun().EffectEnd(true);
    ASSERT_EQ(ActionDT.ItemCount(), 1);
    // EffectDo2's first five arguments fill cells 3 to 7 and its flag cell 8, which leaves cell 9
    // for the sixth, the blend mode.
    EXPECT_EQ(ActionDT.GetItem(0)->GetItem(9)->Text(), u"11");
}

// Only a whole-raster run is logged; a selection confines the change.
TEST_F(EffectRun, TargetsAndWhatEachRunKeeps)
{
    // tSelection is a region alone, tLifted a selection that carries its own bitmap, and tPicture
    // a picture object made current.
    enum TTarget { tRaster, tSelection, tLifted, tPicture };
    const struct {
        TTarget Target;
        Integer Rows;
    } Cases[] = {{tRaster, 1}, {tSelection, 0}, {tLifted, 0}, {tPicture, 0}};
    for (const auto& c : Cases) {
        SetUp();
        // Right and bottom are exclusive: 30 - 10 by 20 - 8 gives the 20 x 12 of the lifted bitmap
        // below.
        const TRect Box{10, 8, 30, 20};
        TImgSelection* Sel = c.Target == tSelection || c.Target == tLifted ? AddSelection(Box) : nullptr;
        TImgSmall* Pic = nullptr;
        if (c.Target == tLifted) {
            auto Lifted = std::make_unique<TCustomBitmap32>();
            Lifted->SetSize(20, 12);
            PaintDistinctPixels(*Lifted);
            Sel->SetSelBitmap(std::move(Lifted));
            Sel->SetBitmapChanged(true);
        }
        if (c.Target == tPicture) {
            Pic = AddObject<TImgSmall>(*Doc, 4, shSmall);
            Pic->SetSRect({2, 2, 12, 10});
            Pic->SrcBmp()->SetSize(10, 8);
            PaintDistinctPixels(*Pic->SrcBmp());
            Doc->SetCurrentShape(4);
            Doc->EffectRun().SetEffectSmall(true);
        }
        Doc->SetChanged(true);
        // Saves a state that already holds the added object, for the undo below to return to. With
        // the first state and the effect's own this makes the three counted after the run.
        Doc->SaveUndo();
        const auto Raster = BitmapCopy(Doc->SrcBmp());
        const auto Lifted = Sel && Sel->SelBitmap() ? BitmapCopy(Sel->SelBitmap()) : nullptr;
        const auto Picture = Pic ? BitmapCopy(Pic->SrcBmp()) : nullptr;
        Doc->SetEffectMode(emInvert);
        Doc->EffectRun().EffectBegin();
        // The two flags exclude each other: a selection with lifted pixels reports only
        // EffectSelectionBitmap, since the raster beneath it is not the target.
        EXPECT_EQ(Doc->EffectRun().EffectSelection(), c.Target == tSelection);
        EXPECT_EQ(Doc->EffectRun().EffectSelectionBitmap(), c.Target == tLifted);
        Doc->EffectRun().EffectDo(0, false);
        Doc->EffectRun().EffectEnd(true);
        EXPECT_EQ(ActionDT.ItemCount(), c.Rows) << c.Target;
        EXPECT_EQ(Doc->UndoHistory().UndoCount(), 3) << c.Target;
        EXPECT_FALSE(Doc->Modified());
        for (Integer y = 0; y < Raster->Height(); ++y)
            for (Integer x = 0; x < Raster->Width(); ++x) {
                const bool Changes = c.Target == tRaster || (c.Target == tSelection && x >= Box.Left && x < Box.Right && y >= Box.Top && y < Box.Bottom);
                const TColor32 Was = Raster->Pixel(x, y);
                // The exclusive or inverts the three colour channels and keeps alpha: 0xFF6496C8
                // would become 0xFF9B6937. For lifted pixels and the picture object no raster
                // pixel may change.
                ASSERT_EQ(Doc->SrcBmp()->Pixel(x, y), Changes ? (Was ^ 0x00FFFFFF) : Was) << c.Target << " " << x << "," << y;
            }
        if (Lifted) EXPECT_EQ(Sel->SelBitmap()->Pixel(3, 4), Lifted->Pixel(3, 4) ^ 0x00FFFFFF);
        if (Picture) EXPECT_EQ(Pic->SrcBmp()->Pixel(3, 4), Picture->Pixel(3, 4) ^ 0x00FFFFFF);
        // Undo brings the target back.
        Doc->UndoHistory().Undo();
        EXPECT_TRUE(Doc->SrcBmp()->SameContent(Raster.get())) << c.Target;
        if (Picture) {
            // Looked up again by id, since after an undo Pic need not be the document's object any
            // more. The selection below is fetched afresh for the same reason.
            auto* P = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc->DT()->GetItem(Doc->IndexOfShapeId(4))));
            ASSERT_NE(P, nullptr);
            EXPECT_TRUE(P->SrcBmp()->SameContent(Picture.get()));
        }
        if (Lifted) {
            TImgSelection* S = Doc->SelectionShape();
            ASSERT_NE(S, nullptr);
            ASSERT_NE(S->SelBitmap(), nullptr);
            EXPECT_TRUE(S->SelBitmap()->SameContent(Lifted.get()));
        }
    }
}

TEST_F(EffectRun, CancellingPutsTheLiftedPixelsAndThePictureBack)
{
    TImgSelection* Sel = AddSelection({4, 4, 14, 12});
    auto Lifted = std::make_unique<TCustomBitmap32>();
    Lifted->SetSize(10, 8);
    PaintDistinctPixels(*Lifted);
    Sel->SetSelBitmap(std::move(Lifted));
    const auto Before = BitmapCopy(Sel->SelBitmap());
    Doc->SetEffectMode(emBlur);
    Doc->EffectRun().EffectBegin();
    Doc->EffectRun().EffectDo(5, false);
    EXPECT_FALSE(Sel->SelBitmap()->SameContent(Before.get()));
    Doc->EffectRun().EffectEnd(false);
    EXPECT_TRUE(Sel->SelBitmap()->SameContent(Before.get()));
    EXPECT_EQ(Doc->UndoHistory().UndoCount(), 1);
}

TEST_F(EffectRun, TurnsOfTheRaster)
{
    std::vector<TProcessingMode> Reports;
    Doc->Events().OnProcessingDone = [&](TImageDraw*, TProcessingMode M, bool) { Reports.push_back(M); };
    const auto Original = BitmapCopy(Doc->SrcBmp());
    // A turn grows the raster; cancelling brings its size back and reports it.
    Doc->SetEffectMode(emRotate);
    Doc->EffectRun().EffectBegin();
    Doc->EffectRun().EffectDoRotate(30);
    // The angle is absolute. Counted from the first preview it would be 75 degrees, and the raster
    // about 47 wide instead of 60.
    Doc->EffectRun().EffectDoRotate(45);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 60);  // 48 and 36 at 45 degrees: -5.7 to 53.7
    EXPECT_EQ(Doc->SrcBmp()->Height(), 60);
    EXPECT_EQ(Doc->SrcBmp()->Pixel(0, 0) >> 24, 0u);  // uncovered corners are transparent
    EXPECT_EQ(Doc->Bitmap()->Width(), 60);
    Doc->EffectRun().EffectEnd(false);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 48);
    EXPECT_EQ(Doc->Bitmap()->Width(), 48);
    EXPECT_TRUE(Doc->SrcBmp()->SameContent(Original.get()));
    // One report for each of the two turns and one for the cancel.
    EXPECT_EQ(Reports.size(), 3u);
    EXPECT_EQ(Reports.back(), TProcessingMode::pmTransform);
    // A skew widens it by the skew of its height.
    Doc->SetEffectMode(emSkew);
    Doc->EffectRun().EffectBegin();
    Doc->EffectRun().EffectDoSkew(50, 0);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 48 + 18);
    EXPECT_EQ(Doc->SrcBmp()->Height(), 36);
    // The skew starts from the 48-pixel original, not from the 66 of the last preview, and a
    // negative one widens by the same 36 * 50% = 18.
    Doc->EffectRun().EffectDoSkew(-50, 0);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 48 + 18);
    Doc->EffectRun().EffectEnd(true);
    EXPECT_EQ(Doc->UndoHistory().UndoCount(), 2);
    EXPECT_EQ(ActionDT.ItemCount(), 0);  // turns are not logged
    // An identity perspective keeps the picture; scaling sizes it.
    Doc->UndoHistory().Undo();
    Doc->SetEffectMode(emTransform);
    Doc->EffectRun().EffectBegin();
    // Four corners as x, y fractions of the picture, clockwise from the upper left, then the width
    // and height in percent.
    Doc->EffectRun().EffectDoTransform(0, 0, 1, 0, 1, 1, 0, 1, 100, 100);
    EXPECT_TRUE(Doc->SrcBmp()->SameContent(Original.get()));
    Doc->EffectRun().EffectDoTransform(0, 0, 1, 0, 1, 1, 0, 1, 50, 200);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 24);
    EXPECT_EQ(Doc->SrcBmp()->Height(), 72);
    // Corners moved inwards keep the picture in place.
    Doc->EffectRun().EffectDoTransform(0.25f, 0, 1, 0, 1, 1, 0.25f, 1, 100, 100);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 48);
    EXPECT_EQ(Doc->SrcBmp()->Pixel(5, 10) >> 24, 0u);
    EXPECT_EQ(Doc->SrcBmp()->Pixel(40, 10) >> 24, 255u);
    Doc->EffectRun().EffectEnd(false);
    EXPECT_TRUE(Doc->SrcBmp()->SameContent(Original.get()));
}

// A turn, skew or perspective that would make the raster larger than the
// largest picture the program opens is not made: the raster stays as the run
// found it, the run says so, and confirming keeps nothing. Before, a turned
// photo near the limit grew past it, and neither the picture saved then nor
// the document's file could be opened again.
TEST_F(EffectRun, TurnsOverThePictureLimitAreNotMade)
{
    Make(20000, 500);  // 10 megapixels; turned by 10 degrees, about 78
    const auto Original = BitmapCopy(Doc->SrcBmp());
    const Integer Undo0 = Doc->UndoHistory().UndoCount();
    struct Step {
        TEffectMode Mode;
        std::function<void()> Over, Within;
    };
    // Sizes in megapixels from the 20000 x 500 raster: the turn by 1 degree gives about 17, the
    // skews 10.25 within and 410 over, the scalings 15 within and 40 over.
    const Step Steps[] = {
        {emRotate, [&] { Doc->EffectRun().EffectDoRotate(10); }, [&] { Doc->EffectRun().EffectDoRotate(1); }},
        {emSkew, [&] { Doc->EffectRun().EffectDoSkew(0, 100); }, [&] { Doc->EffectRun().EffectDoSkew(100, 0); }},
        {emTransform, [&] { Doc->EffectRun().EffectDoTransform(0, 0, 1, 0, 1, 1, 0, 1, 200, 200); },
         [&] { Doc->EffectRun().EffectDoTransform(0, 0, 1, 0, 1, 1, 0, 1, 100, 150); }},
    };
    for (const Step& S : Steps) {
        SCOPED_TRACE(static_cast<int>(S.Mode));
        Doc->SetEffectMode(S.Mode);
        Doc->EffectRun().EffectBegin();
        // Made first, so that the refusal has to bring back a raster that is already changed, and
        // the flag is seen going from false to true.
        S.Within();
        EXPECT_FALSE(Doc->EffectRun().TransformRefused());
        EXPECT_NE(Doc->SrcBmp()->Height() * Doc->SrcBmp()->Width(), 20000 * 500);
        S.Over();
        EXPECT_TRUE(Doc->EffectRun().TransformRefused());
        EXPECT_EQ(Doc->SrcBmp()->Width(), 20000);
        EXPECT_EQ(Doc->Bitmap()->Width(), 20000);
        EXPECT_TRUE(Doc->SrcBmp()->SameContent(Original.get()));
        Doc->EffectRun().EffectEnd(true);
        // The flag outlives the run, so a caller can still ask after confirming. The next run's
        // permitted preview must clear it.
        EXPECT_TRUE(Doc->EffectRun().TransformRefused());
        EXPECT_TRUE(Doc->SrcBmp()->SameContent(Original.get()));
        EXPECT_EQ(Doc->UndoHistory().UndoCount(), Undo0);
    }
}

TEST_F(EffectRun, ColourAdjustmentSteps)
{
    Doc->SrcBmp()->Clear(0xFF6496C8);  // 100, 150, 200
    const struct {
        std::vector<Integer> Args;
        TColor32 Want;
    } Cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xFF6496C8},
        {{20, 0, 0, 0, 0, 0, 0, 0, 0}, 0xFF78AADC},  // brightness adds
        {{80, 0, 0, 0, 0, 0, 0, 0, 0}, 0xFFB4E6FF},  // clamped
        {{0, 0, 20, 0, 0, 0, 0, 0, 0}, 0xFF83ABD3},  // lightness: a fifth of the way to white
        {{0, 0, -50, 0, 0, 0, 0, 0, 0}, 0xFF324B64},
    };
    // Lightness 20 adds a fifth of the distance to 255: 100 + 31 = 131 (0x83), 150 + 21 = 171
    // (0xAB), 200 + 11 = 211 (0xD3). At -50 each channel halves to 50, 75 and 100. Brightness 80
    // takes 200 to 280, which is held at 255.
    for (const auto& c : Cases) {
        const auto R = PreviewOnce({emColorAdjust, 4, c.Args});
        EXPECT_EQ(R->Pixel(3, 3), c.Want) << c.Args[0] << " " << c.Args[2];
    }
    // All values 0 on the raster records an adjustment of zeros.
    Doc->SetEffectMode(emColorAdjust);
    Doc->EffectRun().EffectBegin();
    Doc->EffectRun().ImageAdjust(0, 0, 0, 0, 0, 0, 0, 0, false);
    Doc->EffectRun().EffectEnd(true);
    ASSERT_EQ(ActionDT.ItemCount(), 1);
    // State 1, routine 4, the mode's number, then eight values and the flag in cells 3 to 11, two
    // empty cells, and the mark in cell 14.
    EXPECT_EQ(ActionDT.GetItem(0)->ToString(false), u"1,4,11,0,0,0,0,0,0,0,0,0,,,1");
}

TEST_F(EffectRun, RestoringTheImageAsFirstLoaded)
{
    const auto First = BitmapCopy(Doc->OriBmp());
    // Makes the raster differ from the original image, so that there is something to restore.
    Doc->Canvas().ResizeImage(20, 10);
    ASSERT_TRUE(Doc->ImageRestoreEnabled());
    EXPECT_TRUE(Doc->ImageRestore());
    EXPECT_TRUE(Doc->SrcBmp()->SameContent(First.get()));
    EXPECT_EQ(Doc->Bitmap()->Width(), First->Width());
    EXPECT_TRUE(Doc->SrcBmpChanged());
    EXPECT_TRUE(Doc->Modified());
    // Without an original image there is nothing to restore: no 0 x 0 raster.
    Doc->OriBmp()->SetSize(0, 0);
    EXPECT_FALSE(Doc->ImageRestoreEnabled());
    // The successful restore set this flag; it is cleared to show that a refused one leaves it
    // alone.
    Doc->SetModified(false);
    EXPECT_FALSE(Doc->ImageRestore());
    EXPECT_EQ(Doc->SrcBmp()->Width(), First->Width());
    EXPECT_FALSE(Doc->Modified());
}
}  // namespace
