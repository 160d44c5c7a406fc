// The edit menu's rules with a crop frame, a selection, a lifted selection
// and objects on top.
#include <gtest/gtest.h>

#include <map>

#include "framework/runtime/SysUtils.h"

#include "shell/EditMenuRules.h"

namespace {

// Indexes the rule list by control so that a test can ask for one item. The tests read it with
// at(), which throws for a control the list does not hold, so an absent item fails the test
// instead of passing as a default state.
std::map<MainControl, TEditMenuItemState> Rules(const TEditMenuInput& In)
{
    std::map<MainControl, TEditMenuItemState> M;
    // emplace keeps the first state of a name and drops a later one, so a control listed twice
    // would show only its first entry here.
    for (const TEditMenuItemState& S : EditMenuRules(In)) M.emplace(S.Name, S);
    return M;
}

using enum TMenuMark;

}  // namespace

TEST(EditMenuRules, ACropFrameShowsTheCropItemsAndHidesTheClipboard)
{
    TEditMenuInput In;
    // Index 8 makes the restrain item the checked one; the second half sets -1, which moves the
    // check to the no-restraint item.
    In.Crop = true, In.CropEnabled = true, In.CropRatioIndex = 8;
    auto M = Rules(In);
    for (MainControl Shown :
         {MainControl::muCrop, MainControl::muSaveCropSize, MainControl::muLoadCropSize,
          MainControl::muCropRestrainRatio, MainControl::muCropOriginalRatio, MainControl::muCropNoRestraint})
        EXPECT_TRUE(M.at(Shown).Visible) << UTF8Encode(MainControlName(Shown));
    // Clipboard, object, guide and image commands give way together while the crop frame is up,
    // even though nothing else in the input is set.
    for (MainControl Hidden : {MainControl::muCut, MainControl::muCopy, MainControl::muPaste, MainControl::muDelete,
                               MainControl::muSelectAllObjects, MainControl::muSelectImageAll, MainControl::muGuides,
                               MainControl::muCreateNewImage, MainControl::muFlattenAll})
        EXPECT_FALSE(M.at(Hidden).Visible) << UTF8Encode(MainControlName(Hidden));
    EXPECT_EQ(M.at(MainControl::muCrop).Enabled, On);
    EXPECT_EQ(M.at(MainControl::muCropRestrainRatio).Checked, On);
    EXPECT_EQ(M.at(MainControl::muCropNoRestraint).Checked, Off);
    // Hidden items keep their enabled mark.
    EXPECT_EQ(M.at(MainControl::muSelectImageAll).Enabled, Keep);

    // Crop stays on from above, so the changed marks come from these two fields alone.
    In.CropEnabled = false, In.CropRatioIndex = -1;
    M = Rules(In);
    EXPECT_EQ(M.at(MainControl::muCrop).Enabled, Off);
    EXPECT_EQ(M.at(MainControl::muCropNoRestraint).Checked, On);
}

TEST(EditMenuRules, SelectionPlainAndLifted)
{
    // Each row is one selection state. NewImage also serves as the expected visibility of the crop
    // item, since the two appear and vanish together in both rows.
    struct {
        bool Lifted;
        bool NewImage, CopyMerged;
        TMenuMark Cut, SelectAll, Invert;
    } const Cases[] = {
        {false, true, true, On, On, On},
        {true, false, false, Off, Off, Off},  // lifted pixels: no new image, no cut
    };
    for (const auto& C : Cases) {
        TEditMenuInput In;
        // Crop is left unset, so a visible crop item is owed to the selection. CropEnabled is on
        // in both rows, which means the lifted pixels alone hide the item in the second.
        In.Selection = true, In.SelectionBitmap = C.Lifted, In.CropEnabled = true;
        auto M = Rules(In);
        EXPECT_EQ(M.at(MainControl::muCreateNewImage).Visible, C.NewImage);
        EXPECT_EQ(M.at(MainControl::muCopyMerged).Visible, C.CopyMerged);
        EXPECT_EQ(M.at(MainControl::muCrop).Visible, C.NewImage);
        EXPECT_EQ(M.at(MainControl::muCut).Enabled, C.Cut);
        // Copy and delete stay enabled in both states; of the clipboard commands checked here,
        // only cut is lost once the pixels are lifted.
        EXPECT_EQ(M.at(MainControl::muCopy).Enabled, On);
        EXPECT_EQ(M.at(MainControl::muDelete).Enabled, On);
        EXPECT_EQ(M.at(MainControl::muSelectImageAll).Enabled, C.SelectAll);
        EXPECT_EQ(M.at(MainControl::muSelectImageInvert).Enabled, C.Invert);
        EXPECT_FALSE(M.at(MainControl::muSelectAllObjects).Visible);
        EXPECT_FALSE(M.at(MainControl::muGuides).Visible);
        EXPECT_EQ(M.at(MainControl::muSaveSelection).Enabled, On);
        EXPECT_EQ(M.at(MainControl::muLoadSelection).Enabled, Off);
    }
}

TEST(EditMenuRules, SelectedBitmapObjectAndEmptyCanvas)
{
    TEditMenuInput In;
    // One editable object is selected and there is no image selection, so the object commands show
    // and the image ones hide.
    In.Selected = 1, In.Editable = 1, In.BitmapObject = true, In.PastePropEnabled = true;
    auto M = Rules(In);
    for (MainControl Shown : {MainControl::muFlip, MainControl::muReplaceBy, MainControl::muOrder, MainControl::muAlign,
                              MainControl::muFlatten, MainControl::muSelectSameType, MainControl::muCopyProperty,
                              MainControl::muPasteProperty, MainControl::muSelectAllObjects, MainControl::muFlattenAll})
        EXPECT_TRUE(M.at(Shown).Visible) << UTF8Encode(MainControlName(Shown));
    for (MainControl Hidden : {MainControl::muSelectImageAll, MainControl::muGuides, MainControl::muCopyToClipboard,
                               MainControl::muSaveSelection})
        EXPECT_FALSE(M.at(Hidden).Visible) << UTF8Encode(MainControlName(Hidden));
    EXPECT_EQ(M.at(MainControl::muCut).Enabled, On);
    EXPECT_EQ(M.at(MainControl::muPasteProperty).Enabled, On);
    // The order item is visible and still carries Keep, so that mark is not confined to hidden
    // items.
    EXPECT_EQ(M.at(MainControl::muOrder).Enabled, Keep);

    In.BitmapObject = false;  // a line object
    // Flip needs a bitmap object, not merely a selected one. The rules are evaluated afresh here
    // because M still holds the result for the bitmap.
    EXPECT_FALSE(Rules(In).at(MainControl::muFlip).Visible);

    // Nothing on the canvas: guides and the image selection, no object commands.
    M = Rules(TEditMenuInput{});
    EXPECT_TRUE(M.at(MainControl::muGuides).Visible);
    EXPECT_TRUE(M.at(MainControl::muSelectImageAll).Visible);
    // Select-all is judged by its enabled mark on an empty canvas, while flatten-all is expected
    // to disappear.
    EXPECT_EQ(M.at(MainControl::muSelectAllObjects).Enabled, Off);
    EXPECT_FALSE(M.at(MainControl::muFlattenAll).Visible);
    EXPECT_EQ(M.at(MainControl::muCut).Enabled, Off);
    EXPECT_EQ(M.at(MainControl::muPaste).Enabled, Off);
    EXPECT_FALSE(M.at(MainControl::muPasteProperty).Visible);
}
