/*
 * Builds the dialog that edits the gradient, hatch or texture fill of an object or a text, and
 * applies changes to the object while it is open. FormShow fills the controls from the one
 * selected object, or from the tool row when there is none. From then on a change goes from the
 * controls and FStops through Values and ApplyGradient into the object, and the document is
 * redrawn. FPending is set while code fills the controls, so that their handlers don't write back.
 * OK stores the result in the tool row, and FThumbIndex names the preset being edited, -1 for
 * none.
 */
#include "dialogs/win/CustomGradientForm.h"

#include <algorithm>
#include <cmath>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/ImageFramesCore.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/GradientPaint.h"
#include "dialogs/win/GradientStopStrip.h"
#include "dialogs/win/ImageSizeEdits.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "dialogs/win/RemindConfirmForm.h"
#include "dialogs/win/ShadowReflectForms.h"
#include "dialogs/win/TexturePicture.h"
#include "dialogs/win/ThumbGrid.h"
#include "document/ImageDraw.h"
#include "document/base/ViDuza.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Global_Helpers.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/graphics/win/Clipbrd.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/ImgList.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

// These numbers place both the stops and the strip that shows them, so the two stay aligned. The
// bar runs from x 16 to 376 and from y 26 to 54, and FStops gets that same 54 (26 + 28) in the
// constructor.
constexpr Integer BarLeft = 16, BarTop = 26, BarWidth = 360, BarHeight = 28;
// The image list and the pictures painted for it share this side length; change it here and not at
// one of the uses.
constexpr Integer HatchSide = 30;

// Rounds to the nearest whole number, so a slider resting at 49.6 counts as 50 both in its caption
// and in the stored value.
Integer SliderValue(const TsfSkinSlider* S) { return static_cast<Integer>(std::lround(S->Value())); }

}  // namespace

// Creates the controls first and attaches their handlers last, so the starting values set here
// reach no handler of this dialog. No gradient is loaded yet; FormShow does that. Main and Doc may
// be null: calls to the main window are then skipped and Target returns null.
TfrmCustomGradient::TfrmCustomGradient(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Main,
                                       TImageDraw* Doc, TRow& ToolRow, TDataTable& Presets, bool LineTool,
                                       bool IsText)
    : TForm(AOwner), IsTextGradient(IsText), FMain(Main), FDoc(Doc), FToolRow(ToolRow), FPresets(Presets),
      FKinds(OfferedKinds(IsText, LineTool)), FStops(BarLeft, BarTop + BarHeight, BarWidth)
{
    sfSkinForm1 = MakeDialogFrame(*this, SkinData, {u"frmCustomGradient", 409, 483});
    const TDialogControls Make(this, SkinData, Main ? Main->PanelBackColor() : clBtnFace);
    auto Colour = [&](TWinControl* Parent, const String& Name, Integer X, Integer Y) {
        auto* C = Placed(new TsfSkinColorButton(this), Parent, X, Y, 60, 24);
        // The name is more than a label: PreviewColor compares it with the literal names of the
        // two hatch buttons to decide which colour a preview changes. Rename a button there as
        // well as here.
        C->SetName(Name);
        C->SetSkinData(SkinData);
        return C;
    };

    // The fill kinds and their settings; one kind's settings show at a time,
    // in the same place.
    gbMode = Make.Panel(this, 8, 8, 393, 160);
    Make.Label(gbMode, 8, 4, 200, u" " + GetLangText(EffectText::Fill) + u" ");
    // A radio button is made for each kind, offered or not, because CheckedKind takes the index in
    // rbMode as the kind. A kind that isn't offered is hidden but keeps its row; kind 2, for
    // example, sits at y 24 + 2 * 22 = 68.
    for (Integer k = 0; k < GradientKind::Count; ++k) {
        rbMode[k] = Placed(new TsfSkinCheckRadioBox(this), gbMode, 12, 24 + k * 22, 130, 20);
        rbMode[k]->SetSkinData(SkinData);
        MakeRadio(rbMode[k], 1);
        rbMode[k]->SetCaption(GetLangText(EffectText::Linear, k));
        rbMode[k]->SetVisible(FKinds.Shown[k]);
    }
    // Common origin of the settings of all kinds. They overlap on purpose, and ShowKindControls
    // decides which of them can be seen.
    constexpr Integer PX = 150, PY = 26;
    imgAngle = Placed(new TPaintBox(this), gbMode, PX, PY, 36, 36);
    imgAngle->SetCursor(crHandPoint);
    editAngle = Placed(new TsfSkinSpinEdit(this), gbMode, PX + 44, PY + 7, 60, 22);
    editAngle->SetSkinData(SkinData);
    editAngle->SetValueType(vtInteger);
    editAngle->SetMinValue(0);
    editAngle->SetMaxValue(360);
    editAngle->SetIncrement(1);
    lblAngleUnit = Make.Label(gbMode, PX + 108, PY + 11, 20, u"°");
    sliderEdgingWidth = Placed(new TsfSkinSlider(this), gbMode, PX, PY + 4, 150, 22);
    sliderEdgingWidth->SetSkinData(SkinData);
    sliderEdgingWidth->SetMinValue(MinEdgingWidth);
    sliderEdgingWidth->SetMaxValue(MaxEdgingWidth);
    sliderEdgingWidth->SetIncrement(1);
    sliderEdgingWidth->SetValue(MinEdgingWidth);
    lblEdgingWidthValue = Make.Label(gbMode, PX + 156, PY + 8, 40, IntToStr(MinEdgingWidth));
    mbHatchMode = Placed(new TsfSkinMenuSpeedButton(this), gbMode, PX, PY, 56, 38);
    mbHatchMode->SetName(u"mbHatchMode");
    mbHatchMode->SetSkinData(SkinData);
    clHatchForeColor = Colour(gbMode, u"clHatchForeColor", PX + 64, PY + 7);
    clHatchForeColor->SetHint(GetLangText(MainText::GradientStartColour));
    clHatchBackColor = Colour(gbMode, u"clHatchBackColor", PX + 130, PY + 7);
    clHatchBackColor->SetHint(GetLangText(MainText::GradientEndColour));
    editFile = Placed(new TsfSkinEdit(this), gbMode, PX, PY + 7, 190, 22);
    editFile->SetSkinData(SkinData);
    editFile->SetReadOnly(true);
    btnFile = Make.Button(gbMode, PX + 196, PY + 6, 34, u"...");
    lblTextureMissing = Make.Label(gbMode, PX, PY + 34, 230, GetLangText(EffectText::TextureFileMissing));
    lblTextureMissing->Font()->SetColor(clRed);

    // The hatch patterns: pictures drawn as the document draws them.
    ImageList1 = new TImageList(this);
    ImageList1->SetSize(HatchSide, HatchSide);
    IMHatchMode = new TsfSkinImagesMenu(this);
    IMHatchMode->SetSkinData(SkinData);
    IMHatchMode->SetImages(ImageList1);
    IMHatchMode->SetColumnsCount(6);
    {
        // Each pattern is painted in black on white and copied into a 24-bit bitmap for the image
        // list. Pictures and menu items are added in pattern order, so the menu's item index can
        // be passed to HatchPatternChosen as the pattern number.
        TBitmap32 Picture;
        TBitmap B;
        B.SetPixelFormat(pf24bit);
        for (Integer i = 0; i < HatchPatternCount; ++i) {
            PaintHatchPicture(Picture, i, clBlack, clWhite, HatchSide);
            B.Assign(&Picture);
            ImageList1->Add(&B);
            IMHatchMode->AddItem(i, String(), false, clNone);
        }
    }
    mbHatchMode->SetSkinImagesMenu(IMHatchMode);
    IMHatchMode->OnItemClick = [this](TObject*) { HatchPatternChosen(IMHatchMode->ItemIndex()); };

    // The stop editor.
    gbEditor = Make.Panel(this, 8, 176, 393, 190);
    Make.Label(gbEditor, 8, 4, 200, GetLangText(MainText::Gradient));
    FStrip = std::make_unique<TGradientStopStrip>(this, gbEditor, FStops,
                                                  TRect{BarLeft, BarTop, BarLeft + BarWidth, BarTop + BarHeight}, false);
    auto* gbPoint = Make.Panel(gbEditor, 8, 100, 377, 82);
    Make.Label(gbPoint, 8, 4, 200, GetLangText(MainText::ColourStop));
    Make.Label(gbPoint, 8, 28, 60, GetLangText(MainText::StopColour, true));
    clPointColor = Colour(gbPoint, u"clPointColor", 70, 24);
    Make.Label(gbPoint, 8, 56, 60, GetLangText(MainText::Opacity, true));
    sliderPointOpacity = Placed(new TsfSkinSlider(this), gbPoint, 70, 52, 180, 22);
    sliderPointOpacity->SetSkinData(SkinData);
    sliderPointOpacity->SetMinValue(0);
    sliderPointOpacity->SetMaxValue(100);
    sliderPointOpacity->SetIncrement(1);
    lblPointOpacityValue = Make.Label(gbPoint, 254, 56, 40, String());
    btnDeletePoint = Make.Button(gbPoint, 294, 50, 76, GetLangText(MainText::Delete));

    chkGammaCorrection = Placed(new TsfSkinCheckRadioBox(this), this, 12, 370, 250, 20);
    chkGammaCorrection->SetSkinData(SkinData);
    chkGammaCorrection->SetCaption(GetLangText(EffectText::GammaCorrection));

    // The presets.
    gbPresets = Make.Panel(this, 8, 394, 300, 82);
    Make.Label(gbPresets, 8, 2, 120, GetLangText(MainText::GradientPresets));
    pnlThumb = Make.Panel(gbPresets, 4, 18, 261 + TThumbGrid::ScrollWidth + 5, 60);
    FThumbs = std::make_unique<TThumbGrid>(this, SkinData, pnlThumb, 32, 33, 40);
    ScrollBar2 = FThumbs->ScrollBar();
    FThumbs->Count = [this] { return FPresets.ItemCount(); };
    // A tile is drawn as current by comparing its index with FThumbIndex at paint time, so
    // FThumbIndex has to be changed before the tiles concerned are redrawn.
    FThumbs->OnPaint = [this](Integer i, TBitmap32& Picture) {
        PaintGradientPresetTile(Picture, *FPresets.GetItem(i), FStops.ForeColor, FStops.BackColor, i == FThumbIndex);
    };
    // A right click leaves the current preset as it is, since ThumbMouseDown returns at once for
    // it, and then opens the menu. The menu's Delete works on FThumbIndex.
    FThumbs->OnTileDown = [this](Integer Index, TMouseButton Button, TPoint At) {
        ThumbMouseDown(Index, Button == mbRight);
        if (Button == mbRight) pmThumb->Popup(At.X, At.Y);
    };
    btnNew = Make.Button(this, 316, 394, 85, GetLangText(MainText::New));
    btnOk = Make.Button(this, 316, 422, 85, GetLangText(MainText::Ok));
    btnOk->SetDefault(true);
    btnCancel = Make.Button(this, 316, 451, 85, GetLangText(MainText::Cancel));
    btnCancel->SetCancel(true);
    pmThumb = new TsfSkinPopupMenu(this);
    pmThumb->SetSkinData(SkinData);
    muDelete = new TMenuItem(pmThumb);
    muDelete->SetCaption(GetLangText(MainText::Delete));
    pmThumb->Items()->Add(muDelete);
    muDelete->OnClick = [this](TObject*) { muDeleteClick(); };

    // A one-shot delay: the tick switches the timer off before it redraws. Callers switch it off
    // and on again to restart the 60 ms, so changes at 0, 20 and 40 ms lead to a single redraw at
    // about 100 ms.
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(60);
    Timer1->OnTimer = [this](TObject*) {
        Timer1->SetEnabled(false);
        DrawGradientBar();
    };
    FStrip->NewStopColor = [this] { return clPointColor->ColorValue(); };
    FStrip->OnSelect = [this] { ShowStopValues(); };
    FStrip->OnAdd = [this] {
        PlaceMarkers();
        ShowStopValues();
        DrawGradientBar();
    };
    // A drag redraws the bar (and the object) once it rests a moment.
    FStrip->OnMove = [this] {
        PlaceMarkers();
        ShowStopValues();
        Timer1->SetEnabled(false);
        Timer1->SetEnabled(true);
    };

    SetCaption(GetLangText(EffectText::ObjectGradient));

    // The colour buttons' live colours come to this dialog.
    for (TsfSkinColorButton* C : {clPointColor, clHatchForeColor, clHatchBackColor}) {
        // Preview colours arrive as window messages at this handle and are picked up in Dispatch.
        C->SetMainWindowHandle(Handle());
        C->OnStartPickColor = [this](TObject* S) {
            if (FMain) FMain->StartPickColor(S);
        };
        C->OnShowTrackMenu = [this, C](TObject* S) {
            if (FMain) FMain->clColorShowTrackMenu(S);
            // A name that isn't empty means that the drop-down is open and nothing has been chosen
            // yet. OnChangeColor clears it when a colour is chosen, and OnHideTrackMenu reads it
            // to tell a choice from a cancel. The colour saved beside it is what a cancelled hatch
            // preview goes back to.
            FColorButtonName = C->Name();
            FColorButtonColor = C->ColorValue();
            if (C == clPointColor) FStops.BeginColorPreview();
        };
        C->OnHideTrackMenu = [this, C](TObject* S) {
            if (FMain) FMain->clColorHideTrackMenu(S);
            // No choice: what was there before the drop-down opened.
            const bool Chosen = FColorButtonName.empty();
            if (C == clPointColor) {
                if (FStops.EndColorPreview(Chosen)) {
                    PlaceMarkers();
                    ShowStopValues();
                    DrawGradientBar();
                }
            } else if (!Chosen) {
                (C == clHatchForeColor ? FHatchForeColor : FHatchBackColor) = FColorButtonColor;
                // The picture on the hatch button needs no redraw here, because a preview changes
                // the colour field and the object but not that picture.
                ApplyGradient();
            }
            FColorButtonName.clear();
        };
        C->OnColorDialogClose = [this](TObject* S) {
            if (FMain) FMain->clColorColorDialogClose(S);
        };
    }
    // Clears the name even while FPending is set, and has to run before OnHideTrackMenu, which
    // would otherwise take the choice for a cancel and bring the old colour back. The FPending
    // test keeps a colour put in by ShowStopValues from being stored again as an edit.
    clPointColor->OnChangeColor = [this](TObject*) {
        FColorButtonName.clear();
        if (FPending) return;
        FStops.SetCurrentColor(clPointColor->ColorValue());
        FStrip->Marker(FStops.Index())->Brush()->SetColor(clPointColor->ColorValue());
        DrawGradientBar();
    };
    clHatchForeColor->OnChangeColor = [this](TObject*) {
        FColorButtonName.clear();
        if (FPending) return;
        FHatchForeColor = clHatchForeColor->ColorValue();
        DrawHatchButton();
        ApplyGradient();
    };
    clHatchBackColor->OnChangeColor = [this](TObject*) {
        FColorButtonName.clear();
        if (FPending) return;
        FHatchBackColor = clHatchBackColor->ColorValue();
        DrawHatchButton();
        ApplyGradient();
    };
    // The percentage follows the slider at once, while the bar and the object wait for the timer,
    // as they do when a stop is dragged.
    sliderPointOpacity->OnChange = [this](TObject*) {
        lblPointOpacityValue->SetCaption(IntToStr(SliderValue(sliderPointOpacity)) + u"%");
        if (FPending) return;
        FStops.SetCurrentOpacity(SliderValue(sliderPointOpacity));
        Timer1->SetEnabled(false);
        Timer1->SetEnabled(true);
    };
    btnDeletePoint->OnClick = [this](TObject*) {
        if (!FStops.DeleteCurrent()) return;
        PlaceMarkers();
        ShowStopValues();
        DrawGradientBar();
    };
    for (TsfSkinCheckRadioBox* R : rbMode) R->OnClick = [this](TObject*) { ModeClick(); };
    chkGammaCorrection->OnClick = [this](TObject*) { ApplyGradient(); };
    // Moving the slider updates the number beside it here; the object is redrawn from OnChanged.
    sliderEdgingWidth->OnChange = [this](TObject*) {
        lblEdgingWidthValue->SetCaption(IntToStr(SliderValue(sliderEdgingWidth)));
    };
    sliderEdgingWidth->OnChanged = [this](TObject*) { ApplyGradient(); };
    // A number outside 0 to 360, as can occur while typing, is ignored, so the object keeps the
    // last valid angle. FPending needs no test here because both calls make it themselves.
    editAngle->OnChange = [this](TObject*) {
        if (!editAngle->ValueInRange()) return;
        DrawAngleDial();
        ApplyGradient();
    };
    imgAngle->OnPaint = [this](TObject*) { DrawAngleDial(); };
    // The dial writes to editAngle and leaves the redraw to that control's OnChange. The centre
    // (18, 18) is half of the 36 by 36 box and must follow its size. The remainder folds a full
    // turn to zero: 359.7 rounds to 360 and becomes 0.
    imgAngle->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
        editAngle->SetValue(std::lround(CalcAngle(X, Y, 18, 18)) % 360);
        FMouseDown = true;
    };
    imgAngle->OnMouseMove = [this](TObject*, TShiftState, Integer X, Integer Y) {
        if (FMouseDown) editAngle->SetValue(std::lround(CalcAngle(X, Y, 18, 18)) % 360);
    };
    imgAngle->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { FMouseDown = false; };
    btnFile->OnClick = [this](TObject*) { btnFileClick(); };
    btnNew->OnClick = [this](TObject*) { btnNewClick(); };
    btnOk->OnClick = [this](TObject*) { btnOkClick(); };
    btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClick = [this](TObject*) { FormClick(); };
    OnClose = [](TObject*, TCloseAction&) { ActiveFormWindow = nullptr; };
    ActiveFormWindow = Handle();
}

TfrmCustomGradient::~TfrmCustomGradient()
{
    // HandleAllocated is asked first because Handle() would create a window just to compare it.
    // The global is cleared only if it still names this window, so that another form which has
    // registered itself since is left alone.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

// The object that edits go to: there has to be exactly one selected. With none or several the
// result is null, ApplyGradient does nothing, and the dialog works on the tool row's values alone.
TImgShape* TfrmCustomGradient::Target() const
{
    return FDoc && FDoc->ObjectSelectedCount() == 1 ? FDoc->Shape() : nullptr;
}

// The developer's copy of a new preset: the current object's gradient as a
// row of the presets, on the clipboard and in a message. Only in the
// developer's build of the program, and not for hatch and texture fills.
void TfrmCustomGradient::FormClick()
{
    if (!IsZezavEzazerExe || !FDoc || !FDoc->Shape()) return;
    const Integer Kind = CheckedKind();
    if (Kind == GradientKind::Hatch || Kind == GradientKind::Texture) return;
    const String Row = ObjectGradientPresetText(GradientValuesOf(*FDoc->Shape(), false));
    Clipboard()->SetAsText(Row);
    Ask(Row, MB_OK | MB_ICONINFORMATION);
}

// OnMessage, when set, takes the place of the message box and its return value is used as the
// answer.
Integer TfrmCustomGradient::Ask(const String& Text, Cardinal Flags)
{
    if (OnMessage) return OnMessage(Text, Flags);
    return Application->MessageBox(Text, Caption(), Flags);
}

// The order matters. FPending covers the filling of the controls; it must be off again and
// ShowKindControls must have run before DrawAngleDial, which draws nothing while FPending is set
// or the dial is hidden. FThumbIndex is set to -1 before LoadStops, so the stops come from the
// object or the tool row and not from a preset of an earlier showing.
void TfrmCustomGradient::FormShow(TObject*)
{
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    FPending = true;
    const TImgShape* S = Target();
    const TObjectGradientValues V = S ? GradientValuesOf(*S, IsTextGradient) : GradientValuesOf(FToolRow);
    rbMode[OfferedKind(V.FillMode, FKinds)]->SetChecked(true);
    sliderEdgingWidth->SetValue(V.EdgingWidth);
    lblEdgingWidthValue->SetCaption(IntToStr(V.EdgingWidth));
    editAngle->SetValue(V.Angle);
    editFile->SetText(V.Texture);
    FHatchMode = V.HatchMode;
    IMHatchMode->StoreItemIndex(FHatchMode);
    clHatchForeColor->SetColorValue(V.HatchFore);
    clHatchBackColor->SetColorValue(V.HatchBack);
    chkGammaCorrection->SetChecked(V.Gamma);
    FHatchForeColor = clHatchForeColor->ColorValue();
    FHatchBackColor = clHatchBackColor->ColorValue();
    FPending = false;
    // An empty path means that no texture has been chosen, which doesn't count as missing; a path
    // whose file is gone does.
    FTextureMissing = !editFile->Text().empty() && !FileExists(editFile->Text());
    ShowKindControls();
    DrawHatchButton();
    DrawAngleDial();
    FThumbIndex = FThumbIndex_B = -1;
    FThumbs->CreateTiles();
    FThumbs->Refresh(true);
    LoadStops();
    FStops.Select(0);
    ShowStopValues();
    // An object without a gradient gets one at once.
    DrawGradientBar();
}

Integer TfrmCustomGradient::CheckedKind() const
{
    // Tests the kinds numbered below Texture and falls back to Texture, which is therefore also
    // the answer when no button is checked.
    for (Integer k = 0; k < GradientKind::Texture; ++k)
        if (rbMode[k]->Checked()) return k;
    return GradientKind::Texture;
}

TObjectGradientValues TfrmCustomGradient::Values() const
{
    TObjectGradientValues V;
    V.Colors = FStops.ColorsText();
    V.Opacities = FStops.OpacitiesText();
    V.Positions = FStops.PositionsText();
    V.FillMode = CheckedKind();
    V.EdgingWidth = SliderValue(sliderEdgingWidth);
    V.Angle = static_cast<Integer>(std::lround(editAngle->Value()));
    V.Texture = editFile->Text();
    // The hatch colours come from the fields and not from the buttons, because during a preview
    // the fields hold the previewed colour while the buttons still hold the old one.
    V.HatchMode = FHatchMode;
    V.HatchFore = FHatchForeColor;
    V.HatchBack = FHatchBackColor;
    V.Gamma = chkGammaCorrection->Checked();
    return V;
}

// The one place where the dialog writes to the object. It returns early while the controls are
// being filled, when their values are a mixture of old and new.
void TfrmCustomGradient::ApplyGradient()
{
    if (FPending) return;
    TImgShape* S = Target();
    if (!S) return;
    ApplyObjectGradient(*S, Values(), IsTextGradient);
    FDoc->Draw();
}

// Must be called after the checked kind or FTextureMissing changes, since KindControls derives the
// visible set and the height of gbMode from these two.
void TfrmCustomGradient::ShowKindControls()
{
    const TGradientKindControls K = KindControls(CheckedKind(), FTextureMissing);
    for (TControl* C : std::initializer_list<TControl*>{imgAngle, editAngle, lblAngleUnit}) C->SetVisible(K.Angle);
    editFile->SetVisible(K.Texture);
    btnFile->SetVisible(K.Texture);
    lblTextureMissing->SetVisible(K.Note);
    gbMode->SetHeight(K.ModeHeight);
    for (TControl* C : std::initializer_list<TControl*>{mbHatchMode, clHatchForeColor, clHatchBackColor})
        C->SetVisible(K.Hatch);
    sliderEdgingWidth->SetVisible(K.Edging);
    lblEdgingWidthValue->SetVisible(K.Edging);
    gbEditor->SetVisible(K.Stops);
    gbPresets->SetVisible(K.Stops);
    chkGammaCorrection->SetVisible(K.Stops);
    btnNew->SetVisible(K.Stops);
}

void TfrmCustomGradient::ModeClick()
{
    if (FPending) return;
    ShowKindControls();
    ApplyGradient();
    TImgShape* S = Target();
    // The notice is for edging on an object without an outline, and comes after the fill has been
    // applied. Without a single selected object it isn't shown.
    if (CheckedKind() != GradientKind::Edging || !S || S->IsOutline() ||
        Settings::Program().NoEdgingNotice.Get())
        return;
    // Edging follows the outline: say so until the user asks not to.
    bool NoMore;
    if (OnEdgingNotice) {
        NoMore = OnEdgingNotice();
    } else {
        auto Notice = std::make_unique<TfrmRemindConfirm>(Application, sfSkinForm1->SkinData());
        Notice->AdjustLayout(50, false, false, taLeftJustify, true, false);
        Notice->lblMsg->SetCaption(GetLangText(EffectText::EdgingOnOutlineOnly));
        Notice->btnContinue->SetCaption(GetLangText(CommonText::Close));
        Notice->ShowModal();
        NoMore = Notice->chkNotRemind->Checked();
    }
    // Runs for either answer: with the box left clear it stores false and the notice comes again
    // next time.
    Settings::Program().NoEdgingNotice.Set(NoMore);
}

// ---------------------------------------------------------------------------
// Hatch

void TfrmCustomGradient::HatchPatternChosen(Integer Index)
{
    if (Index < 0 || Index >= HatchPatternCount) return;
    FHatchMode = Index;
    IMHatchMode->StoreItemIndex(Index);
    DrawHatchButton();
    ApplyGradient();
}

// Paints the current pattern in the current colours as the button's picture. Call it after
// FHatchMode or a chosen hatch colour changes.
void TfrmCustomGradient::DrawHatchButton()
{
    TBitmap32 Picture;
    PaintHatchPicture(Picture, FHatchMode, FHatchForeColor, FHatchBackColor, HatchSide);
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.Assign(&Picture);
    mbHatchMode->Glyph()->Assign(&B);
    mbHatchMode->Invalidate();
}

// ---------------------------------------------------------------------------
// Angle

void TfrmCustomGradient::DrawAngleDial()
{
    // Draws straight onto the box's canvas, so nothing is kept between paints; OnPaint calls this
    // again whenever the box has to be repainted.
    if (FPending || !imgAngle->Visible()) return;
    TBitmap32 Dial;
    PaintAngleDial(Dial, gbMode->Color(), static_cast<Single>(editAngle->Value()));
    Dial.DrawTo(imgAngle->Canvas()->Handle(), 0, 0);
}

// ---------------------------------------------------------------------------
// Texture

void TfrmCustomGradient::btnFileClick()
{
    TCell* Folder = &Settings::Editor().PatternFolder.Cell();
    if (Folder->Text().empty()) Folder->SetText(FrameDialog::TextureFolder(String(), ProgramFolder));
    const String File = ChooseTexturePicture(OnChooseFile, Folder->Text());
    if (File.empty()) return;
    // The folder is remembered before the picture is checked, so the next choice starts there even
    // if this file is refused.
    Folder->SetText(ExtractFilePath(File));
    Application->ProcessMessages();
    TakeTextureFile(File);
}

// A refused file leaves the path, the kind and the object untouched. FTextureMissing has to be
// cleared before ShowKindControls, or the note about the missing file would stay.
bool TfrmCustomGradient::TakeTextureFile(const String& File)
{
    if (!TexturePictureAccepted(File, [this](const String& Text, Cardinal Flags) { return Ask(Text, Flags); }))
        return false;
    editFile->SetText(File);
    FTextureMissing = false;
    ShowKindControls();
    ApplyGradient();
    return true;
}

// ---------------------------------------------------------------------------
// Stops

void TfrmCustomGradient::LoadStops()
{
    // The current preset goes first, then the selected object, then the tool row. Callers follow
    // up with Select(0) and ShowStopValues so that the controls show a stop of the new set.
    if (FThumbIndex >= 0 && FThumbIndex < FPresets.ItemCount()) {
        TRow* Row = FPresets.GetItem(FThumbIndex);
        // A row may be shorter than expected: asked for cell 2 of a row with 2 cells, this gives
        // an empty text instead of reading past the end.
        auto Cell = [Row](Integer C) { return C < Row->ItemCount() ? Row->GetItem(C)->Text() : String(); };
        FStops.Load(Cell(GradientPresetCell::Colors), Cell(GradientPresetCell::Opacities),
                    Cell(GradientPresetCell::Positions));
    } else if (const TImgShape* S = Target()) {
        const TObjectGradientValues V = GradientValuesOf(*S, IsTextGradient);
        FStops.Load(V.Colors, V.Opacities, V.Positions);
    } else {
        const TObjectGradientValues V = GradientValuesOf(FToolRow);
        FStops.Load(V.Colors, V.Opacities, V.Positions);
    }
    PlaceMarkers();
}

// Call this when stops are added, removed, loaded or moved; it also brings the Delete button in
// line with what FStops allows.
void TfrmCustomGradient::PlaceMarkers()
{
    FStrip->PlaceMarkers();
    btnDeletePoint->SetEnabled(FStops.CanDelete());
}

// Copies the selected stop into the controls with FPending set, so that their handlers don't store
// it again. The former value is put back instead of false, which keeps a caller's own guard in
// force.
void TfrmCustomGradient::ShowStopValues()
{
    const bool Was = FPending;
    FPending = true;
    const Integer I = FStops.Index();
    clPointColor->SetColorValue(FStops.ColorOf(I));
    sliderPointOpacity->SetValue(FStops.OpacityOf(I));
    lblPointOpacityValue->SetCaption(IntToStr(FStops.OpacityOf(I)) + u"%");
    FStrip->ShowSelected();
    FPending = Was;
}

// Paints the bar and then updates the object. While FPending is set the bar is still painted, but
// the object isn't touched.
void TfrmCustomGradient::DrawGradientBar()
{
    FStrip->PaintBar();
    ApplyGradient();
}

// Shows a colour that the user is only pointing at. The colour button itself keeps its value, so
// closing the drop-down without a choice can undo the preview. A colour that arrives when no
// preview is open is dropped.
void TfrmCustomGradient::PreviewColor(TColor Color)
{
    if (FColorButtonName == u"clHatchForeColor" || FColorButtonName == u"clHatchBackColor") {
        (FColorButtonName == u"clHatchForeColor" ? FHatchForeColor : FHatchBackColor) = Color;
        ApplyGradient();
        return;
    }
    if (!FStops.ColorPreviewOpen()) return;
    FStops.PreviewColor(Color);
    FStrip->Marker(FStops.Index())->Brush()->SetColor(Color);
    DrawGradientBar();
}

void TfrmCustomGradient::Dispatch(TMessage& Message)
{
    std::optional<TColor> Color;
    // Other messages go on to the form. A preview message that carries no colour ends here without
    // any effect.
    if (!IsColorPreviewMessage(Message, Color)) return TForm::Dispatch(Message);
    if (Color) PreviewColor(*Color);
}

// ---------------------------------------------------------------------------
// Presets

void TfrmCustomGradient::SavePreset()
{
    if (FThumbIndex < 0 || FThumbIndex >= FPresets.ItemCount()) return;
    StoreGradientPreset(FPresets, FThumbIndex, FStops.ColorsText(), FStops.OpacitiesText(), FStops.PositionsText(),
                        -1, String());
}

void TfrmCustomGradient::ThumbMouseDown(Integer Index, bool Right)
{
    if (Right || Index == FThumbIndex || Index >= FPresets.ItemCount()) return;
    // Has to come before FThumbIndex changes, or the old stops would overwrite the preset just
    // clicked. Going from preset 2 to 5 saves 2, sets FThumbIndex_B to 2 and FThumbIndex to 5,
    // redraws both tiles and then loads the stops of 5.
    SavePreset();
    FThumbIndex_B = FThumbIndex;
    FThumbIndex = Index;
    if (FThumbIndex_B >= 0) FThumbs->Draw(FThumbIndex_B);
    FThumbs->Draw(FThumbIndex);
    LoadStops();
    FStops.Select(0);
    ShowStopValues();
    DrawGradientBar();
}

void TfrmCustomGradient::btnNewClick()
{
    const Integer New = AppendGradientPreset(FPresets, FStops.ColorsText(), FStops.OpacitiesText(),
                                             FStops.PositionsText(), -1, String());
    FThumbs->CreateTiles();
    // The new preset was made from the stops in the editor, so it becomes current without loading
    // them again.
    FThumbIndex = FThumbIndex_B = New;
    FThumbs->Refresh(false);
    if (ScrollBar2->Visible()) ScrollBar2->SetPosition(ScrollBar2->Max());
    FThumbs->Draw(-1);
}

void TfrmCustomGradient::muDeleteClick()
{
    if (FThumbIndex < 0 || FThumbIndex >= FPresets.ItemCount()) return;
    // The index is dropped afterwards because it would now point at the next preset: after
    // deleting 3, the former 4 is at 3, and the next SavePreset would overwrite it with the stops
    // in the editor.
    DeleteGradientPreset(FPresets, FThumbIndex);
    // The stops in the editor stay as they are.
    FThumbIndex = FThumbIndex_B = -1;
    FThumbs->Refresh(false);
}

void TfrmCustomGradient::btnOkClick()
{
    // Both checks come before anything is stored, and a failed one returns without a modal result,
    // so the dialog stays open and the presets and the tool row are unchanged by this click.
    if (RefuseOutOfRange({editAngle}, DefaultInfoMessage())) return;
    const TObjectGradientValues V = Values();
    if (V.FillMode == GradientKind::Texture && V.Texture.empty()) {
        Ask(GetLangText(EffectText::ChooseTexturePicture), MB_OK | MB_ICONINFORMATION);
        return;
    }
    SavePreset();
    if (IsTextGradient) {
        // The values the text object has just taken (the dialog's when none).
        const TImgShape* S = Target();
        StoreTextGradient(FToolRow, S ? GradientValuesOf(*S, true) : V);
    } else {
        StoreObjectGradient(FToolRow, V);
    }
    SetModalResult(mrOk);
}
