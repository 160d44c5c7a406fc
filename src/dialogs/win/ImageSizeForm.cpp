/*
 * Lets the user enter a new picture size in a chosen unit, with or without the raster's
 * proportions. The size that counts is FImageWidth by FImageHeight, held in pixels; the two edits
 * show it converted to the unit in the list. Typing in one edit updates the held size and, with
 * the ratio box ticked, rewrites the other edit, while a unit change rewrites only what is shown.
 * FPending is up while handlers write to the edits, so that the edits' own change events do not
 * answer.
 */
#include "dialogs/win/ImageSizeForm.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/ImageSizeRules.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionDialogs.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

namespace {
TEditorChoices Choices() { return Settings::Editor(); }
}  // namespace

TfrmImageSize::TfrmImageSize(TComponent* AOwner, TsfSkinData* SkinData, Integer Width, Integer Height,
                             TMainWindowServices* Services)
    : TForm(AOwner), InfoMessage(DefaultInfoMessage()), FRasterWidth(Width), FRasterHeight(Height)
{
    ActiveFormWindow = Handle();
    sfSkinForm1 = MakeDialogFrame(
        *this, SkinData, {u"frmImageSize", 347, 129, WindowCaption(GetLangText(MainText::PictureSizeMenu)), true});

    gbImageSize = Placed(new TsfSkinPanel(this), this, 8, 8, 331, 82);
    gbImageSize->SetCaption(String());
    if (Services) gbImageSize->SetColor(Services->PanelBackColor());
    editImageWidth = Placed(new TsfSkinNumericEdit(this), gbImageSize, 12, 16, 80, 22);
    PlacedLabel(this, gbImageSize, 96, 20, u"×");
    editImageHeight = Placed(new TsfSkinNumericEdit(this), gbImageSize, 110, 16, 80, 22);
    cbImageUnit = Placed(new TsfSkinComboBox(this), gbImageSize, 198, 16, 100, 22);
    chkPreserveRatio = Placed(new TsfSkinCheckRadioBox(this), gbImageSize, 12, 50, 250, 20);
    chkPreserveRatio->SetCaption(GetLangText(PrintText::KeepProportions));
    chkPreserveRatio->SetChecked(true);
    PlaceOkCancel(this, 175, 98, btnOk, btnCancel);
    SetMissingSkinData(this, SkinData);
    ApplyChineseDialogFont(*this, *sfSkinForm1);

    FImageWidth = Width;
    FImageHeight = Height;
    // Width over height, so 800 x 600 gives about 1.333; a height of zero cannot be divided by and
    // takes 1.
    FOriginalRatio = Height > 0 ? static_cast<Single>(Width) / static_cast<Single>(Height) : 1.0f;
    FormatSizeEdit(editImageWidth, UnitPixels);
    FormatSizeEdit(editImageHeight, UnitPixels);
    editImageWidth->SetValue(static_cast<double>(FImageWidth));
    editImageHeight->SetValue(static_cast<double>(FImageHeight));
    FillUnitList(cbImageUnit);
    // The unit a refused change returns to. It must match the format just given to the edits
    // before cbImageUnitChange can run.
    FOldImageUnitIndex = UnitPixels;
    cbImageUnit->SetItemIndex(UnitPixels);
    editImageWidth->OnChange = [this](TObject* S) { editImageWidthChange(S); };
    editImageHeight->OnChange = [this](TObject* S) { editImageHeightChange(S); };
    cbImageUnit->OnChange = [this](TObject* S) { cbImageUnitChange(S); };
    // Selected with the change handler connected, so that the edits are converted from pixels to
    // the stored unit. FLoaded is still false, which keeps the edits' handlers from working the
    // held size out again from rounded numbers.
    cbImageUnit->SetItemIndex(ValidUnitIndex(Choices().ImageUnit.Get()));
    FLoaded = true;
    chkPreserveRatio->OnClick = [this](TObject* S) { chkPreserveRatioClick(S); };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
}

// Takes back the global the constructor set, so that it does not keep the handle of a closed
// window.
void TfrmImageSize::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

// A typed size beyond the edit's range is not taken (OK refuses it), but
// the kept ratio shows the other side it would make: the two edits never
// show a pair the ratio does not give. A text without a number changes nothing.
void TfrmImageSize::editImageWidthChange(TObject*)
{
    if (!FLoaded || FPending || !editImageWidth->HoldsNumber()) return;
    if (!editImageWidth->ValueInRange()) {
        // Both sides are shown in the same unit, so the ratio applies to the typed number
        // directly: with a ratio of 2 the height shows half of it.
        FollowBeyondRange(editImageHeight, editImageWidth->Value() / FOriginalRatio);
        return;
    }
    // Raised before the other edit is written, whose handler would otherwise work back from the
    // rounded side: with a ratio of 3, a width of 100 gives a height of 33, and 33 would give back
    // a width of 99.
    FPending = true;
    const Integer Unit = ValidUnitIndex(cbImageUnit->ItemIndex());
    FImageWidth = SizeInPixels(editImageWidth->Value(), Unit);
    if (chkPreserveRatio->Checked()) {
        FImageHeight = HeightForWidth(FImageWidth, FOriginalRatio);
        ShowFollowingSize(editImageHeight, PixelsInUnit(FImageHeight, Unit));
    }
    FPending = false;
}

// The mirror of editImageWidthChange. The ratio is width over height, so it multiplies here: a
// height of 200 at 1.5 makes a width of 300.
void TfrmImageSize::editImageHeightChange(TObject*)
{
    if (!FLoaded || FPending || !editImageHeight->HoldsNumber()) return;
    if (!editImageHeight->ValueInRange()) {
        FollowBeyondRange(editImageWidth, editImageHeight->Value() * FOriginalRatio);
        return;
    }
    FPending = true;
    const Integer Unit = ValidUnitIndex(cbImageUnit->ItemIndex());
    FImageHeight = SizeInPixels(editImageHeight->Value(), Unit);
    if (chkPreserveRatio->Checked()) {
        FImageWidth = WidthForHeight(FImageHeight, FOriginalRatio);
        ShowFollowingSize(editImageWidth, PixelsInUnit(FImageWidth, Unit));
    }
    FPending = false;
}

void TfrmImageSize::FollowBeyondRange(TsfSkinNumericEdit* Other, double Shown)
{
    if (!chkPreserveRatio->Checked()) return;
    FPending = true;
    ShowFollowingSize(Other, Shown);
    FPending = false;
}

// The pixel size stays exact: only what the edits show changes. The ratio
// box's return to the raster's size in pixels replaces what they hold.
void TfrmImageSize::cbImageUnitChange(TObject*)
{
    // FPending is already up when chkPreserveRatioClick selects pixels. The range check is then
    // skipped, since the numbers in the edits are about to be replaced and must not block the
    // reset.
    const bool Was = FPending;
    if (!Was && RefuseUnitChange(cbImageUnit, FOldImageUnitIndex, {editImageWidth, editImageHeight}, InfoMessage))
        return;
    FPending = true;
    const Integer Unit = ValidUnitIndex(cbImageUnit->ItemIndex());
    // The new limits and decimals go in before the values, which may lie outside the old unit's
    // range.
    FormatSizeEdit(editImageWidth, Unit);
    FormatSizeEdit(editImageHeight, Unit);
    editImageWidth->SetValue(PixelsInUnit(FImageWidth, Unit));
    editImageHeight->SetValue(PixelsInUnit(FImageHeight, Unit));
    FOldImageUnitIndex = Unit;
    // Put back rather than cleared, because a caller that raised it still relies on it.
    FPending = Was;
}

void TfrmImageSize::chkPreserveRatioClick(TObject*)
{
    if (!FLoaded || !chkPreserveRatio->Checked()) return;
    // Set before the unit is selected, because cbImageUnitChange reads them to fill the edits.
    FImageWidth = FRasterWidth;
    FImageHeight = FRasterHeight;
    FPending = true;
    cbImageUnit->SetItemIndex(UnitPixels);  // shows the raster's size in pixels
    FPending = false;
}

void TfrmImageSize::btnOkClick(TObject*)
{
    // The size held first: a side the kept ratio rounds to nothing or makes
    // too large is told as such; a typed number beyond its range was never
    // taken into it.
    if (const Integer Refusal = SizeRefusal(FImageWidth, FImageHeight)) {
        // A refusal other than zero is itself the row of the text to show, hence the cast.
        InfoMessage(PictureLimitRow(static_cast<MainText>(Refusal)));
        return;
    }
    if (RefuseOutOfRange({editImageWidth, editImageHeight}, InfoMessage)) return;
    // Reached only after both checks, so a refused or cancelled dialog leaves the stored unit as
    // it was.
    Choices().ImageUnit.Set(ValidUnitIndex(cbImageUnit->ItemIndex()));
    SetModalResult(mrOk);
}

void TfrmImageSize::btnCancelClick(TObject*) { SetModalResult(mrCancel); }
