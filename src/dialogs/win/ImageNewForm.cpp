/*
 * Builds the new-picture dialog, keeps its controls in step and checks the choices on OK. Sizes
 * are stored in pixels; the edits show them in the unit that FOldUnitIndex records, so that index
 * must change together with the edits' contents. A chosen pattern goes straight into one
 * program-wide bitmap that outlives the form, while size, unit, colour and fill reach the settings
 * only when OK passes its checks.
 */
#include "dialogs/win/ImageNewForm.h"

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_Types.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/ImageSizeRules.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "filters/HyRas32Filters.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "foundation/HyMediaPack.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HySysUtils_Win.h"
#include "skin/model/SkinData.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/ImgList.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

// Returns the holder itself by reference, so that the functions below can fill or reset the one
// pattern shared by all dialogs.
std::unique_ptr<TBitmap32>& PatternHolder()
{
    static std::unique_ptr<TBitmap32> Pattern;
    return Pattern;
}

// The returned fields write through to the settings: btnOkClick sets them on a local copy and
// needs no separate save.
TNewPictureSettings Stored() { return Settings::NewPicture(); }

constexpr Integer PatternThumbs = 6, ThumbSide = 53;

}  // namespace

TBitmap32* NewImagePattern() { return PatternHolder().get(); }

// Creates an empty bitmap when there is none. From then on NewImagePattern is not null, which the
// dialog takes to mean that a pattern has been chosen, so call this only when a picture is ready
// to be assigned.
TBitmap32& MakeNewImagePattern()
{
    if (!PatternHolder()) PatternHolder() = std::make_unique<TBitmap32>();
    return *PatternHolder();
}

// Pointers and references obtained earlier dangle after this; MakeNewImagePattern can start
// afresh.
void FreeNewImagePattern() { PatternHolder().reset(); }

// Creates the controls, loads the stored choices, then attaches the remaining handlers. The preset
// and unit handlers come earlier because selecting the stored unit has to convert the sizes.
TfrmImageNew::TfrmImageNew(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Services)
    : TForm(AOwner), InfoMessage(DefaultInfoMessage()), ChooseFile(DefaultChoosePicture()),
      FPatternDT(std::make_unique<TDataTable>())
{
    ActiveFormWindow = Handle();
    sfSkinForm1 = MakeDialogFrame(*this, SkinData, {u"frmImageNew", 371, 258, GetLangText(MainText::NewPicture), true});

    lblPresets = PlacedLabel(this, this, 12, 14, GetLangText(MainText::NewPresets, true));
    cbPresets = Placed(new TsfSkinComboBox(this), this, 96, 10, 180, 22);
    pnlImageInfo = Placed(new TsfSkinPanel(this), this, 8, 40, 355, 178);
    pnlImageInfo->SetCaption(String());
    // In the skin the window wears (the settings may name one that could not be read).
    if (SkinData && SkinData->SkinName == u"Charm") pnlImageInfo->SetSkinDataName(u"panel2");
    lblImageSize = PlacedLabel(this, pnlImageInfo, 10, 14, GetLangText(MainText::PictureSize, true));
    editWidth = Placed(new TsfSkinNumericEdit(this), pnlImageInfo, 88, 10, 70, 22);
    PlacedLabel(this, pnlImageInfo, 162, 14, u"×");
    editHeight = Placed(new TsfSkinNumericEdit(this), pnlImageInfo, 176, 10, 70, 22);
    cbUnit = Placed(new TsfSkinComboBox(this), pnlImageInfo, 252, 10, 94, 22);
    // A fixed width of 70 ends the labels at 82 and 80, short of the controls that start at 96 and
    // 88.
    if (LangColumn == 0) {
        lblPresets->SetAutoSize(false);
        lblPresets->SetWidth(70);
        lblImageSize->SetAutoSize(false);
        lblImageSize->SetWidth(70);
    }

    rbColor = Placed(new TsfSkinCheckRadioBox(this), pnlImageInfo, 10, 48, 90, 20);
    rbColor->SetCaption(GetLangText(MainText::NewColour));
    cbNewColor = Placed(new TsfSkinColorButton(this), pnlImageInfo, 104, 46, 40, 24);
    cbNewColor->SetName(u"cbNewColor");
    cbNewColor->SetDrawColorMarker(true);
    BindColorButton(cbNewColor, Services);
    rbPattern = Placed(new TsfSkinCheckRadioBox(this), pnlImageInfo, 10, 82, 90, 20);
    rbPattern->SetCaption(GetLangText(MainText::Pattern));
    mbPattern = Placed(new TsfSkinMenuSpeedButton(this), pnlImageInfo, 104, 80, 40, 24);
    mbPattern->SetHint(GetLangText(MainText::ChoosePattern));
    btnSelectPattern = Placed(new TsfSkinSpeedButton(this), pnlImageInfo, 148, 80, 26, 24);
    btnSelectPattern->SetCaption(u"...");
    btnSelectPattern->SetHint(GetLangText(MainText::ChoosePatternFile));
    Shape1 = Placed(new TShape(this), pnlImageInfo, 200, 46, 97, 71);
    Shape1->Brush()->SetStyle(bsClear);
    imgPattern = Placed(new TImage32(this), pnlImageInfo, 201, 47, 95, 69);
    // Around the tiles (and before any pattern) the skin's panel colour.
    if (Services) imgPattern->SetColor(Services->PanelBackColor());
    rbTransparent = Placed(new TsfSkinCheckRadioBox(this), pnlImageInfo, 10, 116, 120, 20);
    rbTransparent->SetCaption(GetLangText(MainText::Transparent));
    for (TsfSkinCheckRadioBox* R : {rbColor, rbPattern, rbTransparent}) MakeRadio(R, 1);

    chkFromClipboard = Placed(new TsfSkinCheckRadioBox(this), this, 12, 228, 170, 20);
    chkFromClipboard->SetCaption(GetLangText(MainText::Clipboard));
    PlaceOkCancel(this, 198, 226, btnOk, btnCancel);

    ImageList1 = new TImageList(this);
    ImageList1->SetSize(ThumbSide, ThumbSide);
    sfSkinImagesMenu1 = new TsfSkinImagesMenu(this);
    sfSkinImagesMenu1->SetSkinData(SkinData);
    sfSkinImagesMenu1->SetImages(ImageList1);
    sfSkinImagesMenu1->SetColumnsCount(3);
    sfSkinImagesMenu1->ShowSelectedItem = false;
    mbPattern->SetSkinImagesMenu(sfSkinImagesMenu1);
    SetMissingSkinData(this, SkinData);
    ApplyChineseDialogFont(*this, *sfSkinForm1);

    // The stored choices.
    FOldUnitIndex = UnitPixels;
    // The stored width and height are pixels, so the edits are set up for pixels before they get
    // their values, whatever unit was used last.
    FormatSizeEdit(editWidth, UnitPixels);
    FormatSizeEdit(editHeight, UnitPixels);
    TNewPictureSettings Last = Stored();
    editWidth->SetValue(Last.Width.Get());
    editHeight->SetValue(Last.Height.Get());
    cbNewColor->SetColorValue(static_cast<TColor>(Last.Color.Get()));
    // 1 is pattern, 2 is transparent and any other value falls back to colour; btnOkClick writes
    // the same numbers.
    const Integer Kind = Last.Fill.Get();
    (Kind == 1 ? rbPattern : Kind == 2 ? rbTransparent : rbColor)->SetChecked(true);
    // The clipboard's picture, if there is one, can be the new image.
    FHasClipboardBitmap = GetClipboardBitmapSize(FClipboardSize.cx, FClipboardSize.cy);
    chkFromClipboard->SetEnabled(FHasClipboardBitmap);
    // The size presets and the units.
    cbPresets->Items()->Add(GetLangText(MainText::LastSize));
    cbPresets->Items()->Add(GetLangText(MainText::ClipboardPictureSize));
    // Entries 0 and 1 are the last size and the clipboard's size, added above; the fixed presets
    // must start at 2 to match the index given to PresetSize.
    for (Integer I = 2; I < PresetCount; ++I) cbPresets->Items()->Add(PresetCaption(I));
    cbPresets->SetItemIndex(0);
    FillUnitList(cbUnit);
    cbUnit->SetItemIndex(UnitPixels);
    // Both handlers below return at once while this is false.
    FLoaded = true;
    cbPresets->OnChange = [this](TObject* S) { cbPresetsChange(S); };
    cbUnit->OnChange = [this](TObject* S) { cbUnitChange(S); };
    // Selected with the handler in place, so that cbUnitChange converts the pixel values just
    // loaded into the stored unit.
    cbUnit->SetItemIndex(ValidUnitIndex(Last.Unit.Get()));
    // The background patterns.
    LoadPatternPack(FPatternDT.get());
    // Needs the pack loaded above, since the thumbnails are drawn from FPatternDT.
    MakeThumbnails();
    imgPattern->Bitmap()->SetSize(0, 0);
    // A pattern chosen earlier in the program's run is still held and is shown again.
    if (rbPattern->Checked() && NewImagePattern()) DrawPatternPreview();

    for (TsfSkinCheckRadioBox* R : {rbColor, rbPattern, rbTransparent})
        R->OnClick = [this](TObject* S) { RadioClick(S); };
    chkFromClipboard->OnClick = [this](TObject* S) { chkFromClipboardClick(S); };
    sfSkinImagesMenu1->OnItemClick = [this](TObject*) { PatternItemClick(sfSkinImagesMenu1->ItemIndex()); };
    btnSelectPattern->OnClick = [this](TObject* S) { btnSelectPatternClick(S); };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    UpdateControls();
}

TfrmImageNew::~TfrmImageNew() = default;

// Undoes the constructor's registration of this window as the active form.
void TfrmImageNew::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

// The first six pictures of the pack, each tiled into a thumbnail.
void TfrmImageNew::MakeThumbnails()
{
    TBitmap32 Tile;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    for (Integer I = 0; I < PatternThumbs; ++I) {
        Tile.SetSize(ThumbSide, ThumbSide);
        Tile.Clear(0xFFFFFFFF);
        if (I < FPatternDT->ItemCount())
            if (auto* P = FPatternDT->GetItem(I)->Data().As<TBitmap32>())
                DrawTiledFrame(P, &Tile, TRect{0, 0, ThumbSide, ThumbSide}, false);
        B.Assign(&Tile);
        ImageList1->Add(&B);
        sfSkinImagesMenu1->AddItem(I, String(), false, clNone);
    }
}

// Derives enabled and visible states from the check boxes alone, so it can be called after any
// change. Taking the clipboard's picture disables the size and background choices and hides the
// colour and pattern controls; cbUnit is left as it is.
void TfrmImageNew::UpdateControls()
{
    const bool Presets = !chkFromClipboard->Checked();
    cbPresets->SetEnabled(Presets);
    for (TControl* C : {static_cast<TControl*>(editWidth), static_cast<TControl*>(editHeight),
                        static_cast<TControl*>(rbColor), static_cast<TControl*>(rbPattern),
                        static_cast<TControl*>(rbTransparent)})
        C->SetEnabled(Presets);
    cbNewColor->SetVisible(Presets && rbColor->Checked());
    const bool Pattern = Presets && rbPattern->Checked();
    mbPattern->SetVisible(Pattern);
    btnSelectPattern->SetVisible(Pattern);
    imgPattern->SetVisible(Pattern);
    Shape1->SetVisible(Pattern);
}

// Without a pattern the preview is just the plain background colour.
void TfrmImageNew::DrawPatternPreview()
{
    TBitmap32 Preview;
    Preview.SetSize(imgPattern->Width(), imgPattern->Height());
    Preview.Clear(ColorToColor32(imgPattern->Color()));
    if (TBitmap32* P = NewImagePattern()) DrawTiledFrame(P, &Preview, TRect{0, 0, Preview.Width(), Preview.Height()}, false);
    imgPattern->SetBitmap(&Preview);
}

void TfrmImageNew::RadioClick(TObject*)
{
    UpdateControls();
    // Colour empties the preview. Transparent may redraw it if a pattern exists, but
    // UpdateControls has already hidden it.
    if (rbColor->Checked())
        imgPattern->Bitmap()->SetSize(0, 0);
    else if (NewImagePattern())
        DrawPatternPreview();
    imgPattern->Invalidate();
}

void TfrmImageNew::chkFromClipboardClick(TObject*)
{
    // Selecting entry 1 brings the clipboard's size into the edits through cbPresetsChange.
    // Unchecking leaves the preset and the size as they are.
    if (chkFromClipboard->Checked()) cbPresets->SetItemIndex(1);
    UpdateControls();
}

void TfrmImageNew::cbPresetsChange(TObject*)
{
    if (!FLoaded) return;
    // The preset's size replaces what the edits hold, in pixels.
    if (cbUnit->ItemIndex() != UnitPixels) {
        // Selected without running cbUnitChange, which would convert the old values that are about
        // to be replaced. FOldUnitIndex is therefore set by hand below; otherwise the next unit
        // change would convert from the wrong unit.
        SelectQuietly(cbUnit, UnitPixels);
        FormatSizeEdit(editWidth, UnitPixels);
        FormatSizeEdit(editHeight, UnitPixels);
        FOldUnitIndex = UnitPixels;
    }
    // The last size is read from the settings, not from the edits, so entry 0 brings it back after
    // other sizes were tried. A null clipboard size tells PresetSize that there is no picture.
    const TSize S = PresetSize(cbPresets->ItemIndex(), TSize{Stored().Width.Get(), Stored().Height.Get()},
                               FHasClipboardBitmap ? &FClipboardSize : nullptr);
    editWidth->SetValue(S.cx);
    editHeight->SetValue(S.cy);
}

void TfrmImageNew::cbUnitChange(TObject*)
{
    // After a refusal nothing is converted and FOldUnitIndex still names the unit of the edits'
    // values.
    if (!FLoaded || RefuseUnitChange(cbUnit, FOldUnitIndex, {editWidth, editHeight}, InfoMessage)) return;
    const Integer Unit = ValidUnitIndex(cbUnit->ItemIndex());
    // Needs both the old and the new unit: 1 in inches is the same length as 25.4 in millimetres.
    ConvertSizeEdits(editWidth, editHeight, FOldUnitIndex, Unit);
    FOldUnitIndex = Unit;
}

// A pack with fewer pictures than the menu has items: such a click is ignored.
void TfrmImageNew::PatternItemClick(Integer Index)
{
    if (Index < 0 || Index >= FPatternDT->ItemCount()) return;
    auto* P = FPatternDT->GetItem(Index)->Data().As<TBitmap32>();
    if (!P) return;
    // Assigned to the shared bitmap because FPatternDT goes with the form. This takes effect at
    // once, and Cancel does not bring back the earlier pattern.
    MakeNewImagePattern().Assign(P);
    DrawPatternPreview();
}

void TfrmImageNew::btnSelectPatternClick(TObject*)
{
    TCell& Folder = Settings::Editor().PatternFolder.Cell();
    // The cell holds escaped text, so it is unescaped before use and escaped again when stored. A
    // folder that no longer exists gives an empty start folder.
    const String Start = DirectoryExists(UnescapeCellText(Folder.Text())) ? UnescapeCellText(Folder.Text()) : String();
    const String FileName = ChooseFile ? ChooseFile(Start) : String();
    // An empty name means that no file was chosen.
    if (FileName.empty()) return;
    Application->ProcessMessages();
    // Read into a picture of its own first, by the reader and with the words
    // of opening a file (its kind by its content, the picture limit from the
    // header): a file that gives no picture leaves the pattern as it was.
    bool HasAlpha = false;
    Integer BitDepth = -1;
    TImageLoadStatus Status;
    Screen->SetCursor(crHourGlass);
    const std::unique_ptr<TBitmap32> Loaded = LoadImageToBitmap32(FileName, HasAlpha, BitDepth, &Status);
    Screen->SetCursor(crDefault);
    const TPictureRefusal Fault = PictureRefusal(FileName, Status, Loaded.get());
    // The text and the refusal are tested separately: a picture can come with a message and still
    // be used.
    if (!Fault.Text.empty()) InfoMessage(Fault.Text);
    if (Fault.Refused() || !Loaded || Loaded->Empty()) return;
    MakeNewImagePattern().Assign(Loaded.get());
    DrawPatternPreview();
    // Reached only after a picture was taken, so a refused file does not change the remembered
    // folder.
    Folder.SetText(EscapeCellText(ExtractFilePath(FileName)));
}

void TfrmImageNew::btnOkClick(TObject*)
{
    // A pattern is required only when it will be the fill; with the clipboard's picture the radio
    // does not count. Each refusal in this method returns without a modal result, so the dialog
    // stays open.
    if (rbPattern->Checked() && !chkFromClipboard->Checked() && !NewImagePattern()) {
        InfoMessage(GetLangText(MainText::ChoosePatternFirst));
        return;
    }
    if (RefuseOutOfRange({editWidth, editHeight}, InfoMessage)) return;
    const Integer Unit = ValidUnitIndex(cbUnit->ItemIndex());
    // Held as Int64 so that SizeRefusal judges the full size before it is narrowed to Integer
    // below.
    const Int64 W = SizeInPixels(editWidth->Value(), Unit), H = SizeInPixels(editHeight->Value(), Unit);
    if (const Integer Refusal = SizeRefusal(W, H)) {
        // The clipboard's picture gives the size, which the user cannot
        // change here: its refusal says what it is and names the limit.
        InfoMessage(chkFromClipboard->Checked() ? PictureSizeRefusalText(W, H, MainText::ClipboardPictureTooLarge)
                                                : PictureLimitRow(static_cast<MainText>(Refusal)));
        return;
    }
    // Nothing is stored until all checks have passed. Width and height go in as pixels, with the
    // unit kept beside them for the next opening.
    TNewPictureSettings Last = Stored();
    Last.Width.Set(static_cast<Integer>(W));
    Last.Height.Set(static_cast<Integer>(H));
    Last.Unit.Set(Unit);
    Last.Color.Set(static_cast<Integer>(cbNewColor->ColorValue()));
    Last.Fill.Set(rbPattern->Checked() ? 1 : rbTransparent->Checked() ? 2 : 0);
    SetModalResult(mrOk);
}

void TfrmImageNew::btnCancelClick(TObject*) { SetModalResult(mrCancel); }
