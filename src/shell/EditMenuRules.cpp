/*
 * Turns one snapshot of the document into a full list of menu rows, the same items in the same
 * order at each call, so a hidden item still gets its row. A few combined conditions are worked
 * out first and shared by rows that must agree. Nothing is kept between calls.
 */
#include "shell/EditMenuRules.h"

namespace {

TMenuMark Mark(bool B) { return B ? TMenuMark::On : TMenuMark::Off; }
// Set only while the item shows; a hidden item keeps its mark.
TMenuMark MarkIfShown(bool Visible, bool B) { return Visible ? Mark(B) : TMenuMark::Keep; }

}  // namespace

std::vector<TEditMenuItemState> EditMenuRules(const TEditMenuInput& In)
{
    // A selection with lifted pixels (S and B) closes several ways: Crop hides, Cut and Select all
    // of the image turn Off, while Copy and Delete stay On.
    const bool C = In.Crop, S = In.Selection, B = In.SelectionBitmap, Objects = In.Selected > 0;
    const TMenuMark K = TMenuMark::Keep;
    using M = MainControl;
    // Copy and Delete share this. Cut is stricter, since a selection alone enables it only while
    // no pixels are lifted.
    const bool CopyEnabled = Objects || S;
    // With no editable object, Select all objects shows disabled, but Flatten all hides.
    const bool SelectAllObjectsShown = !C && !S, SelectAllObjectsEnabled = In.Editable > 0;
    const bool ImageSelectShown = !Objects && !C;
    return {
        {M::muCreateNewImage, S && !B, K, K},
        {M::muCrop, C || (S && !B), MarkIfShown(C || (S && !B), In.CropEnabled), K},
        {M::muCut, !C, Mark(Objects || (S && !B)), K},
        {M::muCopy, !C, Mark(CopyEnabled), K},
        {M::muCopyMerged, S && !B, K, K},
        {M::muPaste, !C, Mark(In.PasteEnabled), K},
        {M::muDelete, !C, Mark(CopyEnabled), K},
        {M::muSelectAllObjects, SelectAllObjectsShown, Mark(SelectAllObjectsEnabled), K},
        {M::muFlattenAll, SelectAllObjectsShown && SelectAllObjectsEnabled, K, K},
        {M::muSelectSameType, Objects, K, K},
        {M::muOrder, Objects, K, K},
        {M::muAlign, Objects, K, K},
        {M::muFlatten, Objects, K, K},
        {M::muSelectImageAll, ImageSelectShown, MarkIfShown(ImageSelectShown, !B), K},
        {M::muSelectImageInvert, ImageSelectShown, MarkIfShown(ImageSelectShown, S && !B), K},
        {M::muSaveCropSize, C, K, K},
        {M::muLoadCropSize, C, K, K},
        {M::muSaveSelection, ImageSelectShown, Mark(S), K},
        {M::muLoadSelection, ImageSelectShown, Mark(In.SavedSelections && !S), K},
        {M::muGuides, !Objects && !C && !S, K, K},
        {M::muCropRestrainRatio, C, K, Mark(In.CropRatioIndex > 0)},
        {M::muCropOriginalRatio, C, K, Mark(In.CropRatioIndex == 0)},
        {M::muCropNoRestraint, C, K, Mark(In.CropRatioIndex == -1)},
        {M::muFlip, In.BitmapObject, K, K},
        {M::muReplaceBy, In.BitmapObject, K, K},
        {M::muCopyToClipboard, false, K, K},
        {M::muCopyProperty, Objects, K, K},
        {M::muPasteProperty, Objects, Mark(Objects && In.PastePropEnabled), K},
    };
}
