/*
 * Runs the dialog that changes a document's canvas size, colour and transparency. The size is
 * given either as four margins or as an absolute width and height in a chosen unit, and one check
 * box switches between the two sets of controls. For the absolute size, FCanvasWidth and
 * FCanvasHeight hold the pixels behind the edits and are refreshed whenever an edit changes. The
 * constructor builds the controls, loads the document's values and attaches the handlers in an
 * order that matters, because converting the unit writes to the edits and so runs their handlers.
 * OK checks the resulting size before it stores the unit, the colour and the transparency; the
 * size itself is not applied to the document here.
 */
#include "dialogs/win/ImageCanvasForm.h"

#include "dialogs/ImageSizeRules.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionDialogs.h"
#include "document/ImageDraw.h"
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
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"

namespace {

TEditorChoices Choices() { return Settings::Editor(); }

// A margin is a whole number of pixels from -1000 to 1000, starting at 0, which leaves that side
// alone. Negative values are allowed because a margin can also take canvas away.
TsfSkinNumericEdit* MarginEdit(TComponent* Owner, TWinControl* Parent, Integer X, Integer Y)
{
    auto* E = Placed(new TsfSkinNumericEdit(Owner), Parent, X, Y, 52, 22);
    E->SetValueType(vtInteger);
    E->SetMinValue(-1000);
    E->SetMaxValue(1000);
    E->SetValue(0);
    return E;
}

Integer Rounded(TsfSkinNumericEdit* E) { return static_cast<Integer>(Round(E->Value())); }

}  // namespace

TfrmImageCanvas::TfrmImageCanvas(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Services,
                                 TImageDraw& Document)
    : TForm(AOwner), InfoMessage(DefaultInfoMessage()), FDocument(Document)
{
    // Names this dialog as the active form window until FormClose clears it.
    ActiveFormWindow = Handle();
    sfSkinForm1 = MakeDialogFrame(*this, SkinData,
                                  {u"frmImageCanvas", 347, 213, GetLangText(MainText::CanvasSizeCaption), true});

    gbCanvasColor = Placed(new TsfSkinPanel(this), this, 8, 8, 331, 54);
    gbCanvasColor->SetSkinDataName(u"groupbox");
    gbCanvasColor->SetCaptionMode(true);
    gbCanvasColor->SetCaption(GetLangText(MainText::CanvasColour));
    cbCanvasColor = Placed(new TsfSkinColorButton(this), gbCanvasColor, 12, 22, 40, 24);
    cbCanvasColor->SetName(u"cbCanvasColor");
    BindColorButton(cbCanvasColor, Services);
    chkCanvasTransparent = Placed(new TsfSkinCheckRadioBox(this), gbCanvasColor, 70, 24, 180, 20);
    chkCanvasTransparent->SetCaption(GetLangText(MainText::Transparent));

    gbCanvasSize = Placed(new TsfSkinPanel(this), this, 8, 68, 331, 108);
    gbCanvasSize->SetSkinDataName(u"groupbox");
    gbCanvasSize->SetCaptionMode(true);
    gbCanvasSize->SetCaption(GetLangText(MainText::CanvasSizeGroup));
    // Both groups in the skin's panel colour, as the main window's panels.
    if (Services)
        for (TsfSkinPanel* G : {gbCanvasColor, gbCanvasSize}) G->SetColor(Services->PanelBackColor());
    chkRelativePosition = Placed(new TsfSkinCheckRadioBox(this), gbCanvasSize, 12, 22, 250, 20);
    chkRelativePosition->SetCaption(GetLangText(MainText::AddTakeMargins));
    editCanvasWidth = Placed(new TsfSkinNumericEdit(this), gbCanvasSize, 12, 64, 80, 22);
    lblTimes = PlacedLabel(this, gbCanvasSize, 96, 68, u"×");
    editCanvasHeight = Placed(new TsfSkinNumericEdit(this), gbCanvasSize, 110, 64, 80, 22);
    cbCanvasUnit = Placed(new TsfSkinComboBox(this), gbCanvasSize, 198, 64, 100, 22);
    // The margin labels 10 pixels above the absolute edits, their edits 21
    // pixels below the labels, the unit 1 pixel below the edits' top.
    const Integer LabelTop = editCanvasWidth->Top() - 10, EditTop = LabelTop + 21;
    // The margin controls share the space of the absolute size controls, so only one of the two
    // sets may be visible at a time; chkRelativePositionClick sees to that.
    lblTop = PlacedLabel(this, gbCanvasSize, 12, LabelTop, GetLangText(MainText::Top));
    lblBottom = PlacedLabel(this, gbCanvasSize, 72, LabelTop, GetLangText(MainText::Bottom));
    lblLeft = PlacedLabel(this, gbCanvasSize, 132, LabelTop, GetLangText(MainText::Left));
    lblRight = PlacedLabel(this, gbCanvasSize, 192, LabelTop, GetLangText(MainText::Right));
    editTop = MarginEdit(this, gbCanvasSize, 12, EditTop);
    editBottom = MarginEdit(this, gbCanvasSize, 72, EditTop);
    editLeft = MarginEdit(this, gbCanvasSize, 132, EditTop);
    editRight = MarginEdit(this, gbCanvasSize, 192, EditTop);
    lblUnit = PlacedLabel(this, gbCanvasSize, 252, EditTop + 1, GetLangText(MainText::Pixels));

    PlaceOkCancel(this, 175, 182, btnOk, btnCancel);
    // These calls take the form as a whole, so they come after the last control has been placed.
    SetMissingSkinData(this, SkinData);
    ApplyChineseDialogFont(*this, *sfSkinForm1);

    // The document's canvas colour and transparency.
    TDataTable& DT = *Document.DT();
    chkCanvasTransparent->SetChecked(DT.GetProp(ObjProp::CanvasTransparent)->AsBool());
    cbCanvasColor->SetColorValue(static_cast<TColor>(DT.GetProp(ObjProp::CanvasColor)->Value()));
    // The colour marker is drawn only while the canvas is opaque; chkCanvasTransparentClick keeps
    // the same rule later.
    cbCanvasColor->SetDrawColorMarker(!chkCanvasTransparent->Checked());
    // The size in pixels, then in the kept unit.
    FCanvasWidth = Document.Width();
    FCanvasHeight = Document.Height();
    FormatSizeEdit(editCanvasWidth, UnitPixels);
    FormatSizeEdit(editCanvasHeight, UnitPixels);
    editCanvasWidth->SetValue(FCanvasWidth);
    editCanvasHeight->SetValue(FCanvasHeight);
    FillUnitList(cbCanvasUnit);
    // Must name the unit the edits show at this moment, since cbCanvasUnitChange converts from it.
    // The edits were just filled with pixels.
    FOldCanvasUnitIndex = UnitPixels;
    cbCanvasUnit->SetItemIndex(UnitPixels);
    // Attached after the pixel values and the pixel unit are in place. cbCanvasUnitChange has no
    // FLoaded test of its own, so attaching it earlier could start a conversion on edits that are
    // not filled yet.
    cbCanvasUnit->OnChange = [this](TObject* S) { cbCanvasUnitChange(S); };
    editCanvasWidth->OnChange = [this](TObject* S) { editSizeChange(S); };
    editCanvasHeight->OnChange = [this](TObject* S) { editSizeChange(S); };
    chkRelativePosition->OnClick = [this](TObject* S) { chkRelativePositionClick(S); };
    // The unit's conversion refreshes the pixel size through the edits, so
    // it runs as if loaded; the pixel size stays exact while it does.
    FLoaded = true;
    cbCanvasUnit->SetItemIndex(ValidUnitIndex(Choices().CanvasUnit.Get()));
    // The conversion above may have written back pixel sizes worked out from rounded unit values.
    // Taking the document's size again means that pressing OK on an untouched absolute size
    // changes nothing.
    FCanvasWidth = Document.Width();
    FCanvasHeight = Document.Height();
    // The relative mode first.
    chkRelativePosition->SetChecked(true);
    // Called directly so that the visible controls match the check box whether or not setting it
    // ran the handler; running it twice does no harm.
    chkRelativePositionClick(chkRelativePosition);
    chkCanvasTransparent->OnClick = [this](TObject* S) { chkCanvasTransparentClick(S); };
    // Attached only after the document's colour was loaded: the handler unticks the transparency,
    // which should follow a choice of colour and not the loading of one.
    cbCanvasColor->OnChangeColor = [this](TObject* S) { cbCanvasColorChange(S); };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
}

void TfrmImageCanvas::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

Integer TfrmImageCanvas::MarginLeft() const { return Rounded(editLeft); }
Integer TfrmImageCanvas::MarginRight() const { return Rounded(editRight); }
Integer TfrmImageCanvas::MarginTop() const { return Rounded(editTop); }
Integer TfrmImageCanvas::MarginBottom() const { return Rounded(editBottom); }

// Only visibility changes here. The hidden set keeps its values, so switching back and forth loses
// nothing that was typed.
void TfrmImageCanvas::chkRelativePositionClick(TObject*)
{
    const bool Relative = chkRelativePosition->Checked();
    for (TControl* C : std::initializer_list<TControl*>{lblTop, lblBottom, lblLeft, lblRight, lblUnit, editTop,
                                                        editBottom, editLeft, editRight})
        C->SetVisible(Relative);
    for (TControl* C : std::initializer_list<TControl*>{editCanvasWidth, editCanvasHeight, lblTimes, cbCanvasUnit})
        C->SetVisible(!Relative);
}

void TfrmImageCanvas::editSizeChange(TObject* Sender)
{
    auto* E = static_cast<TsfSkinNumericEdit*>(Sender);
    // A typed size beyond the edit's range is not taken (OK refuses it).
    if (!FLoaded || !E->ValueInRange()) return;
    // During a unit change the list already shows the new unit when the converted values arrive
    // here, so value and unit belong together.
    const Integer Unit = ValidUnitIndex(cbCanvasUnit->ItemIndex());
    const Integer Px = static_cast<Integer>(SizeInPixels(E->Value(), Unit));
    (E == editCanvasWidth ? FCanvasWidth : FCanvasHeight) = Px;
}

void TfrmImageCanvas::cbCanvasUnitChange(TObject*)
{
    // A refusal leaves before FOldCanvasUnitIndex moves, so it goes on naming the unit of the
    // numbers in the edits.
    if (RefuseUnitChange(cbCanvasUnit, FOldCanvasUnitIndex, {editCanvasWidth, editCanvasHeight}, InfoMessage))
        return;
    const Integer Unit = ValidUnitIndex(cbCanvasUnit->ItemIndex());
    ConvertSizeEdits(editCanvasWidth, editCanvasHeight, FOldCanvasUnitIndex, Unit);
    // Without this step a second change of unit would convert from the wrong one: going from
    // pixels to unit A and then to B, the second conversion has to start from A.
    FOldCanvasUnitIndex = Unit;
}

void TfrmImageCanvas::chkCanvasTransparentClick(TObject*)
{
    if (!FLoaded) return;
    cbCanvasColor->SetDrawColorMarker(!chkCanvasTransparent->Checked());
    cbCanvasColor->Invalidate();
}

void TfrmImageCanvas::cbCanvasColorChange(TObject*)
{
    if (!FLoaded) return;
    // Picking a colour means an opaque canvas, so the transparency is switched off.
    chkCanvasTransparent->SetChecked(false);
}

// The size checked is the one the chosen mode gives: margins can make a
// canvas too large or without a side as well as an absolute size can.
void TfrmImageCanvas::btnOkClick(TObject*)
{
    // Only the edits of the chosen mode are checked; a bad value in the hidden set does not hold
    // up OK. In absolute mode this check is essential, because editSizeChange skips values out of
    // range and FCanvasWidth or FCanvasHeight would still hold the earlier size.
    if (chkRelativePosition->Checked() ? RefuseOutOfRange({editTop, editBottom, editLeft, editRight}, InfoMessage)
                                       : RefuseOutOfRange({editCanvasWidth, editCanvasHeight}, InfoMessage))
        return;
    const TCanvasChange C =
        chkRelativePosition->Checked()
            ? RelativeCanvas(FDocument.Width(), FDocument.Height(), MarginLeft(), MarginRight(), MarginTop(),
                             MarginBottom())
            : TCanvasChange{FCanvasWidth, FCanvasHeight, 0, 0};
    // Zero means the size is accepted; other results are used as the text to show. SizeRefusal(0,
    // 1) yields the result for an empty side, so that case can be recognised and given its own
    // message.
    if (const Integer Refusal = SizeRefusal(C.Width, C.Height)) {
        // No side left is the margins' doing here, not a file's that cannot be opened.
        InfoMessage(PictureLimitRow(Refusal == SizeRefusal(0, 1) ? MainText::CanvasWouldBeEmpty
                                                                  : static_cast<MainText>(Refusal)));
        // The dialog stays open, and nothing has been stored yet.
        return;
    }
    // The unit is remembered in margin mode too, where its list is hidden.
    Choices().CanvasUnit.Set(ValidUnitIndex(cbCanvasUnit->ItemIndex()));
    TDataTable& DT = *FDocument.DT();
    // The colour is stored even when the canvas is transparent, so it is still there once
    // transparency is turned off.
    DT.GetProp(ObjProp::CanvasColor)->SetValue(static_cast<Integer>(cbCanvasColor->ColorValue()));
    DT.GetProp(ObjProp::CanvasTransparent)->SetAsBool(chkCanvasTransparent->Checked());
    SetModalResult(mrOk);
}

// Nothing needs undoing: until OK, the colour and transparency chosen live only in the controls.
void TfrmImageCanvas::btnCancelClick(TObject*) { SetModalResult(mrCancel); }
