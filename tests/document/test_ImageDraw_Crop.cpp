// Cropping a document to its crop frame or selection: the raster kept, the
// objects and guides shifted, what is reported; the dimmed surround of the
// frame in composition; deleting the frame or the selection.
#include <gtest/gtest.h>

#include "DocumentTestView.h"
#include "document/ImageCrop.h"
#include "document/ImageRegion.h"
#include "document/ImageSelection.h"

namespace {
// A raster whose every pixel tells its position: 0xFF, x, y, 0.
TColor32 PositionColour(Integer x, Integer y)
{
    // The masks keep each coordinate inside its own byte, so codes repeat every 256 pixels; the
    // coded rasters here are 64 x 48, where each code is unique. Pixel (10, 20) becomes
    // 0xFF0A1400.
    return 0xFF000000u | (static_cast<TColor32>(x & 0xFF) << 16) | (static_cast<TColor32>(y & 0xFF) << 8);
}

// Make comes first in a test, since the helpers work on the document it builds. View is declared
// before Doc and so is destroyed after it, as the document is built on that view.
class DocumentCrop : public ::testing::Test {
protected:
    // Each call replaces the document, which ends the old one with its objects and handlers:
    // pointers from an earlier pass are dead, and a test attaches its own handlers again. Reports
    // is not emptied here. Coded = false skips the pixel-by-pixel fill where positions are not
    // looked at.
    void Make(Integer W, Integer H, bool Coded = true)
    {
        Doc = NewBlankDocument(View, W, H, false);
        if (Coded)
            for (Integer y = 0; y < H; ++y)
                for (Integer x = 0; x < W; ++x) Doc->SrcBmp()->SetPixel(x, y, PositionColour(x, y));
        Doc->InitBitmap();
        Doc->Events().OnProcessingDone = [this](TImageDraw*, TProcessingMode Mode, bool BoolData) {
            Reports.push_back({Mode, BoolData});
        };
    }
    // The darkened copy only where composition is looked at: it is a
    // whole-raster pass.
    TImgCrop* AddCrop(const TRect& R, Integer Style = 0, bool Dimmed = false)
    {
        // Id 99 stays clear of the id 1 that tests give to ordinary objects, and SetCurrentShape
        // below finds the frame by it.
        TImgCrop* C = AddObject<TImgCrop>(*Doc, 99, shCrop);
        C->SetSRect(R);
        C->SetStyleId(Style);
        // The copy is taken from the raster as it is now, so a test must fill the raster before it
        // adds a dimmed frame.
        if (Dimmed) C->MakeAdjustSrcBmp(Doc->SrcBmp());
        C->Select();
        Doc->SetCurrentShape(99);
        return C;
    }
    TImgSelection* Select(const TRect& R) { return SelectRegion(*Doc, R); }
    TTestView View;
    std::unique_ptr<TImageDraw> Doc;
    std::vector<std::pair<TProcessingMode, bool>> Reports;
};

TEST_F(DocumentCrop, KeepsThePartInsideTheRaster)
{
    const struct {
        // Kept is the frame cut to the 64 x 48 raster, right and bottom exclusive: {50, 40, 90,
        // 80} leaves 64 - 50 = 14 by 48 - 40 = 8 pixels.
        TRect Frame, Kept;
    } Cases[] = {
        {{10, 20, 40, 35}, {10, 20, 40, 35}},
        {{-5, -8, 12, 9}, {0, 0, 12, 9}},      // partly above and left
        {{50, 40, 90, 80}, {50, 40, 64, 48}},  // partly beyond the right and bottom
        {{40, 30, 10, 5}, {10, 5, 40, 30}},    // corners swapped by a drag up and left
    };
    for (const auto& c : Cases) {
        Make(64, 48);
        AddCrop(c.Frame);
        ASSERT_TRUE(Doc->Canvas().CropEnabled());
        Doc->SetChangedFlag(false);
        Doc->Canvas().Crop();
        const TRect& K = c.Kept;
        ASSERT_EQ(Doc->SrcBmp()->Width(), K.Right - K.Left);
        ASSERT_EQ(Doc->SrcBmp()->Height(), K.Bottom - K.Top);
        EXPECT_EQ(Doc->Width(), K.Right - K.Left);  // the view bitmap follows
        // The two opposite corners prove the offset as well as the size: for the third case (0, 0)
        // must carry the code of (50, 40) and (13, 7) that of (63, 47).
        EXPECT_EQ(Doc->SrcBmp()->Pixel(0, 0), PositionColour(K.Left, K.Top));
        EXPECT_EQ(Doc->SrcBmp()->Pixel(K.Right - K.Left - 1, K.Bottom - K.Top - 1),
                  PositionColour(K.Right - 1, K.Bottom - 1));
        EXPECT_TRUE(Doc->SrcBmpChanged());
        EXPECT_TRUE(Doc->Modified());
        EXPECT_TRUE(Doc->CropExists());  // the caller deletes the frame
    }
}

TEST_F(DocumentCrop, AFrameOutsideTheRasterCropsNothing)
{
    Make(64, 48);
    EXPECT_FALSE(Doc->Canvas().CropEnabled());  // no frame, no selection
    // The frame starts at x 70, past the raster's last column 63, so nothing overlaps; Crop must
    // then leave the raster alone and report nothing.
    AddCrop({70, 10, 90, 30});
    EXPECT_FALSE(Doc->Canvas().CropEnabled());
    Doc->Canvas().Crop();
    EXPECT_EQ(Doc->SrcBmp()->Width(), 64);
    EXPECT_TRUE(Reports.empty());
}

TEST_F(DocumentCrop, ASelectionCropsToItsBounds)
{
    Make(64, 48);
    Select({8, 4, 24, 20});
    ASSERT_TRUE(Doc->Canvas().CropEnabled());
    Doc->Canvas().Crop();
    EXPECT_EQ(Doc->SrcBmp()->Width(), 16);
    EXPECT_EQ(Doc->SrcBmp()->Pixel(0, 0), PositionColour(8, 4));
}

TEST_F(DocumentCrop, ReportsALargeOriginalCutBelowHalf)
{
    // BoolData is true only when the original is over 2,560,000 pixels and the part kept is under
    // half of it. 2000 x 640 keeps 1,280,000, just below 1,281,000. The last case keeps 1,278,400,
    // below its half of 1,280,000, so only the size limit can make it false.
    const struct {
        Integer W, H;
        TRect Frame;
        bool BoolData;
    } Cases[] = {
        {4000, 3000, {0, 0, 1000, 1000}, true},
        {1000, 1000, {0, 0, 10, 10}, false},        // the original is not over 2,560,000 pixels
        {2000, 1281, {0, 0, 2000, 640}, true},      // 2,562,000 pixels, half is 1,281,000
        {2000, 1281, {0, 0, 2000, 641}, false},     // 1,282,000 kept
        {1600, 1600, {0, 0, 1600, 799}, false},     // exactly 2,560,000 is not over it
    };
    for (const auto& c : Cases) {
        Make(c.W, c.H, false);
        AddCrop(c.Frame);
        Doc->Canvas().Crop();
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_EQ(Reports[0].first, TProcessingMode::pmCrop);
        EXPECT_EQ(Reports[0].second, c.BoolData) << c.W << "x" << c.H;
        // Reports outlives the document, so without this the next pass would count two entries.
        Reports.clear();
    }
}

TEST_F(DocumentCrop, ObjectsAndGuidesShiftWithTheCrop)
{
    Make(800, 600, false);
    TImgShape* Object = AddObject(*Doc, 1, shRectangle);
    Object->SetSRect({500, 400, 560, 450});
    Doc->Guides().HorzGuidesRow()->AddItem(400);
    Doc->Guides().VertGuidesRow()->AddItem(500);
    // The frame's top-left corner is subtracted from everything: the object's left goes from 500
    // to 400 and its top from 400 to 300, its 60 x 50 size unchanged. Horizontal guides move by
    // the top, vertical ones by the left.
    AddCrop({100, 100, 700, 500});
    Doc->Canvas().Crop();
    EXPECT_EQ(Object->SRect(), (TRect{400, 300, 460, 350}));
    EXPECT_EQ(Doc->Guides().HorzGuidesRow()->GetItem(0)->Value(), 300);
    EXPECT_EQ(Doc->Guides().VertGuidesRow()->GetItem(0)->Value(), 400);
}

TEST_F(DocumentCrop, CompositionDimsOutsideAStyleZeroFrame)
{
    for (Integer Style : {0, 1}) {
        Make(40, 30, false);
        // Filled before AddCrop, which makes the dimmed copy from these pixels. One even grey lets
        // any darkening show as a lower byte than 0xC8.
        Doc->SrcBmp()->Clear(0xFFC8C8C8);
        AddCrop({10, 10, 30, 20}, Style, true);
        Doc->Draw();
        SCOPED_TRACE(Style);
        const TColor32 Inside = Doc->Bitmap()->Pixel(15, 15), Outside = Doc->Bitmap()->Pixel(5, 5);
        EXPECT_EQ(Inside, 0xFFC8C8C8u);
        if (Style == 0) {
            EXPECT_LT(Outside & 0xFF, 0xC8u);
            EXPECT_EQ(Doc->Bitmap()->Pixel(29, 19), 0xFFC8C8C8u);  // the frame's last pixel is inside
            EXPECT_EQ(Doc->Bitmap()->Pixel(30, 19), Outside);
        } else {
            EXPECT_EQ(Outside, 0xFFC8C8C8u);
        }
    }
}

TEST_F(DocumentCrop, DeletingTheFrameOrTheSelection)
{
    Make(40, 30, false);
    Integer Selected = 0;
    Doc->Events().OnShapeSelected = [&](TImageDraw*) { ++Selected; };
    EXPECT_FALSE(Doc->Canvas().DeleteCropShape());
    EXPECT_FALSE(Doc->Canvas().DeleteSelectionCropShape(false));
    // An ordinary object beside the frame: the item count of 1 at the end shows that only the
    // frame's row went.
    AddObject(*Doc, 1, shRectangle);
    AddCrop({1, 1, 5, 5});
    Doc->SetModified(false);
    EXPECT_TRUE(Doc->Canvas().DeleteCropShape());
    EXPECT_FALSE(Doc->CropExists());
    EXPECT_EQ(Doc->Shape(), nullptr);
    EXPECT_EQ(Doc->ObjectSelectedCount(), 0);
    EXPECT_TRUE(Doc->Modified());
    // Counting began before the frame was added, so adding and deleting it together give exactly
    // one report.
    EXPECT_EQ(Selected, 1);
    EXPECT_EQ(Doc->DT()->ItemCount(), 1);

    // A selection, its lifted pixels stamped into the raster or dropped.
    for (bool Flatten : {false, true}) {
        Make(64, 48);
        // Set before the selection is made, so that the pixel read back can be compared exactly.
        Doc->NewObjects().Antialiasing = false;
        TImgSelection* Sel = Select({2, 2, 10, 10});
        Sel->SetUseMoveSelection(true);
        Sel->Click();
        Sel->MoveShape(5, 5, 25, 5);  // lifted and carried 20 to the right
        // A selection is no crop frame, so this call must refuse it and leave it for the next one.
        EXPECT_FALSE(Doc->Canvas().DeleteCropShape());
        EXPECT_TRUE(Doc->Canvas().DeleteSelectionCropShape(Flatten));
        EXPECT_FALSE(Doc->SelectionExists());
        // The pixel lifted from (5, 5) lands on (25, 5). Flattened, the raster holds its code
        // there; dropped, the raster keeps its own pixel.
        EXPECT_EQ(Doc->SrcBmp()->Pixel(25, 5), Flatten ? PositionColour(5, 5) : PositionColour(25, 5)) << Flatten;
    }
}

// A damaged document's id that is no number names no object: the frame on
// top is left, and nothing raises.
TEST_F(DocumentCrop, DeletingAFrameWhoseIdIsDamaged)
{
    for (const char16_t* Id : {u"x", u"7.5", u""}) {
        Make(40, 30, false);
        AddCrop({1, 1, 5, 5});
        // The frame's row is the only one, hence index 0. The id text is damaged after the frame
        // is selected and made current, so the frame is still in place when deletion looks for it.
        Doc->DT()->GetItem(0)->GetItem(ObjCol::Id)->SetText(Id);
        Doc->SetModified(false);
        EXPECT_FALSE(Doc->Canvas().DeleteCropShape());
        EXPECT_FALSE(Doc->Canvas().DeleteSelectionCropShape(false));
        EXPECT_TRUE(Doc->CropExists());
        EXPECT_FALSE(Doc->Modified());
    }
}

TEST_F(DocumentCrop, SizePresetsSetTheCurrentObjectsSize)
{
    Make(400, 300, false);
    TImgCrop* C = AddCrop({10, 20, 30, 40});
    Integer Modified = 0;
    Doc->Events().OnShapeModified = [&](TImageDraw*) { ++Modified; };
    Doc->SetChangedFlag(false);
    // The frame {10, 20, 30, 40} already measures 20 x 20, so neither a report nor a changed flag
    // may follow.
    Doc->Canvas().ShapeSetSize(20, 20);  // unchanged
    EXPECT_EQ(Modified, 0);
    EXPECT_FALSE(Doc->Changed());
    Doc->Canvas().ShapeSetSize(320, 240);
    // The top-left corner stays put: 10 + 320 = 330 and 20 + 240 = 260.
    EXPECT_EQ(C->SRect(), (TRect{10, 20, 330, 260}));
    EXPECT_EQ(Modified, 1);
    EXPECT_TRUE(Doc->Modified());
}
}  // namespace

namespace {
TEST_F(DocumentCrop, DrawingANewFrameHoldsItsRatio)
{
    Make(400, 300, false);
    TDataTable Defaults;
    AddEmptyDefaultRows(Defaults);
    Doc->NewObjects().Styles.PropDT = &Defaults;
    Doc->SrcBmp()->Clear(0xFFC8C8C8);
    // The drag from (0, 0) to (159, 50) covers 160 x 51 pixels, both ends included. A ratio keeps
    // the width and overrides the height: 160 * 9 / 16 = 90 rows, the last being 89, and 160 * 3 /
    // 4 = 120, the last being 119. Index -1 leaves the height as drawn and the label without a
    // ratio.
    const struct {
        Integer RateIndex, Y2;
        const char16_t* Label;
    } Cases[] = {{8, 89, u"160 \u00D7 90   16:9"}, {-1, 50, u"160 \u00D7 51"}, {7, 119, u"160 \u00D7 120   4:3"}};
    for (const auto& c : Cases) {
        Doc->SetCropRateIndex(c.RateIndex);
        Doc->CreateShape(shCrop);
        Doc->DrawShape(0, 0, 159, 50);
        auto* Frame = dynamic_cast<TImgCrop*>(Doc->Shape());
        ASSERT_NE(Frame, nullptr);
        EXPECT_EQ(Frame->SRect().Bottom - 1, c.Y2) << c.RateIndex;
        EXPECT_EQ(Frame->LabelText(), String(c.Label));
        // The dimmed copy is made when the frame is.
        ASSERT_EQ(Frame->AdjustSrcBmp()->Width(), 400);
        // (5, 5) lies inside the frame and is dark all the same: the copy is dimmed there too, not
        // just in the surround.
        EXPECT_LT(Frame->AdjustSrcBmp()->Pixel(5, 5) & 0xFF, 0xC8u);
        // Drawing is ended before the frame is deleted, so each pass begins without a frame.
        Doc->CreateShapeOver(false);
        EXPECT_TRUE(Doc->Canvas().DeleteCropShape());
    }
    // Defaults is a local while the document lives on in the fixture, so the pointer is taken back
    // before the table goes.
    Doc->NewObjects().Styles.PropDT = nullptr;
}
}  // namespace
