/*
 * Shows a modal colour picker whose window is built anew for each Execute and destroyed when it
 * ends. While it is open the current colour lives in ColorViewer, and FColor takes it over on OK.
 * A change in a grid, a number field or the palette is carried to the other views, with
 * RGBStopCheck, HSLStopCheck and FromPSP stopping updates from running in circles. The palette
 * markers are drawn in XOR, so they have to be erased with the old colour before PSPColor changes
 * and drawn again afterwards.
 */
#include "skin/frame/win/sfColorDialog.h"

#include "foundation/Global.h"

#include "skin/model/SFResStrData.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

std::unique_ptr<TFont> NewDefaultFont()
{
    auto F = std::make_unique<TFont>();
    F->SetName(u"Arial");
    F->SetStyle(0);
    F->SetHeight(14);
    return F;
}

// A stored top equal to this asks BuildWindow to centre the window. Execute stores the real
// position on closing, so the next opening returns there.
constexpr Integer CenteredTop = -100000;

}  // namespace

TsfSkinColorDialog::TsfSkinColorDialog(TComponent* AOwner)
    : inherited(AOwner),
      FDefaultLabelFont(NewDefaultFont()),
      FDefaultEditFont(NewDefaultFont()),
      FDefaultButtonFont(NewDefaultFont())
{
}

TsfSkinColorDialog::~TsfSkinColorDialog() = default;

void TsfSkinColorDialog::SetSkinData(TsfSkinData* Value)
{
    FSD = Value;
    // Asks the skin data to announce its destruction, which arrives in Notification.
    if (Value) Value->FreeNotification(this);
}

void TsfSkinColorDialog::SetCtrlSkinData(TsfSkinData* Value)
{
    FCtrlFSD = Value;
    if (Value) Value->FreeNotification(this);
}

void TsfSkinColorDialog::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Both pointers are tested because one skin data object may serve as both; a pointer left set
    // would dangle.
    if (AComponent == FSD) FSD = nullptr;
    if (AComponent == FCtrlFSD) FCtrlFSD = nullptr;
}

void TsfSkinColorDialog::SetCustomColors(const TsfCustomColors& Value) { FCustom.Set(Value.Values, Value.Count); }

String TsfSkinColorDialog::CtrlText(const char16_t* Key, const char16_t* English) const
{
    // Without control skin data, or when it has no string table, the English text is used.
    const TsfResourceStrData* Table = FCtrlFSD ? FCtrlFSD->ResourceStrData() : nullptr;
    return Table ? Table->GetResStr(Key) : String(English);
}

// ---------------------------------------------------------------------------
// The window

bool TsfSkinColorDialog::Execute()
{
    auto* Form = new TForm(Application);
    // Runs however Execute is left, also by an exception. The position is read before the form is
    // deleted, and the control pointers are cleared because the form owns the controls and takes
    // them with it.
    auto Free = ScopeExit([&] {
        FDialogFormLeft = Form->Left();
        FDialogFormTop = Form->Top();
        delete Form;
        DialogForm = nullptr;
        ColorGrid = nullptr;
        CustomColorGrid = nullptr;
        OkButton = CancelButton = AddCustomColorButton = nullptr;
        ColorViewer = nullptr;
        REdit = GEdit = BEdit = HEdit = SEdit = LEdit = nullptr;
        RLabel = GLabel = BLabel = HLabel = SLabel = LLabel = nullptr;
        PalettePSPPanel = nullptr;
        PalettePSP = nullptr;
        ClickImg = TsfPaletteZone::None;
    });
    DialogForm = Form;
    BuildWindow(Form);
    const bool Ok = Form->ShowModal() == mrOk;
    if (Ok) {
        // The results are read while the controls still exist. After Cancel both the colour and
        // the newly added custom colours are dropped.
        FColor = ColorViewer->ColorValue();
        FCustom = CustomColorGrid->CustomColors();
    }
    return Ok;
}

void TsfSkinColorDialog::BuildWindow(TForm* Form)
{
    // The window caption comes from the frame skin's table, while the texts inside the window come
    // from the control skin's table through CtrlText.
    const TsfResourceStrData* FrameTable = FSD ? FSD->ResourceStrData() : nullptr;
    Form->SetCaption(FrameTable ? FrameTable->GetResStr(u"COLORFORM_CAP") : FCaption);
    if (FDialogFormTop == CenteredTop) {
        Form->SetBounds(0, 0, 384, 370);
        Form->SetPosition(poScreenCenter);
    } else {
        Form->SetBounds(FDialogFormLeft, FDialogFormTop, 384, 370);
    }
    // The skin's frame comes from the frame's services (installed with the first skinned form).
    if (TsfSkinMenuServices* S = SkinMenuServices())
        S->FrameDialog(Form, {FSD, FCtrlFSD, FAlphaBlend, FAlphaBlendAnimation, FAlphaBlendValue});

    auto Place = [Form](TControl* C, Integer L, Integer T, Integer W, Integer H) {
        C->SetParent(Form);
        C->SetBounds(L, T, W, H);
    };

    ColorGrid = new TsfSkinColorGrid(Form);
    Place(ColorGrid, 5, 5, 167, 195);
    ColorGrid->SetBorderStyle(TsfSkinBorderStyle::bvNone);
    ColorGrid->SetCaptionMode(true);
    ColorGrid->SetRowCount(8);
    ColorGrid->SetColCount(6);
    ColorGrid->SetSkinDataName(u"groupbox");
    ColorGrid->SetSkinData(FCtrlFSD);
    ColorGrid->SetCaption(CtrlText(u"COLORGRID_CAP", u"Basic colors"));
    ColorGrid->OnChange = [this](TObject*) { GridChange(ColorGrid->ColorValue()); };

    CustomColorGrid = new TsfSkinCustomColorGrid(Form);
    // Placed relative to the grid above: with top 5 and height 195 this one starts at 210.
    Place(CustomColorGrid, 5, ColorGrid->Top() + ColorGrid->Height() + 10, 167, 68);
    CustomColorGrid->SetCaptionMode(true);
    CustomColorGrid->SetRowCount(2);
    CustomColorGrid->SetColCount(6);
    CustomColorGrid->SetSkinDataName(u"groupbox");
    CustomColorGrid->SetSkinData(FCtrlFSD);
    CustomColorGrid->SetCaption(CtrlText(u"CUSTOMCOLORGRID_CAP", u"Custom colors"));
    CustomColorGrid->SetCustomColors(FCustom);
    CustomColorGrid->OnChange = [this](TObject*) { GridChange(CustomColorGrid->ColorValue()); };
    if (FGroupBoxTransparentMode) {
        ColorGrid->SetTransparentMode(true);
        CustomColorGrid->SetTransparentMode(true);
    }

    PalettePSPPanel = new TsfEmptyControl(Form);
    Place(PalettePSPPanel, ColorGrid->Left() + ColorGrid->Width() + 5, 5, sfPaletteSize, sfPaletteSize);
    PalettePSP = new TImage(Form);
    PalettePSP->SetParent(PalettePSPPanel);
    PalettePSP->SetBounds(0, 0, sfPaletteSize, sfPaletteSize);
    TBitmap* Pic = PalettePSP->Picture()->Bitmap();
    // PutPixel writes four bytes per pixel, so the bitmap has to be 32-bit.
    Pic->SetPixelFormat(pf32bit);
    Pic->SetSize(sfPaletteSize, sfPaletteSize);
    PalettePSP->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState, Integer X, Integer Y) {
        PaletteMouseDown(B, X, Y);
    };
    PalettePSP->OnMouseMove = [this](TObject*, TShiftState S, Integer X, Integer Y) { PaletteMouseMove(S, X, Y); };
    PalettePSP->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState, Integer X, Integer Y) {
        PaletteMouseUp(B, X, Y);
    };

    auto NewLabel = [&](const String& Text, Integer L, Integer T) {
        auto* Lbl = new TsfSkinStdLabel(Form);
        Lbl->SetDefaultFont(FDefaultLabelFont.get());
        Lbl->SetUseSkinFont(FUseSkinFont);
        Lbl->SetSkinData(FCtrlFSD);
        Lbl->SetParent(Form);
        Lbl->SetCaption(Text);
        Lbl->SetLeft(L);
        Lbl->SetTop(T);
        return Lbl;
    };
    // The value is set to 0 before OnChange is attached, so creating a field does not start a
    // colour update.
    auto NewEdit = [&](Integer L, Integer T, Integer Max, Integer TrackWidth, bool RGB) {
        auto* E = new TsfSkinTrackEdit(Form);
        Place(E, L, T, 50, 21);
        E->SetMinValue(0);
        E->SetMaxValue(Max);
        E->SetTrackBarWidth(TrackWidth);
        E->SetPopupKind(tbpLeft);
        E->SetJumpWhenClick(true);
        E->SetValue(0);
        E->SetSkinData(FCtrlFSD);
        if (RGB)
            E->OnChange = [this](TObject*) { RGBEditChange(); };
        else
            E->OnChange = [this](TObject*) { HSLEditChange(); };
        return E;
    };
    // Positions are read from controls already placed, so the order of creation below matters.
    auto Below = [](TControl* C, Integer Gap) { return C->Top() + C->Height() + Gap; };
    auto RightOf = [](TControl* C) { return C->Left() + C->Width() + 5; };

    const Integer FieldsTop = Below(ColorGrid, 10);
    const Integer LabelsLeft = PalettePSPPanel->Left();
    RLabel = NewLabel(u"R:", LabelsLeft, FieldsTop + 2);
    REdit = NewEdit(RightOf(RLabel), FieldsTop, 255, 200, true);
    // The gap of 12 against the field's 10 keeps the label 2 pixels lower than its field: with
    // REdit at 210 and 21 high, the label is at 243 and GEdit at 241.
    GLabel = NewLabel(u"G:", LabelsLeft, Below(REdit, 12));
    GEdit = NewEdit(REdit->Left(), Below(REdit, 10), 255, 200, true);
    BLabel = NewLabel(u"B:", LabelsLeft, Below(GEdit, 12));
    BEdit = NewEdit(REdit->Left(), Below(GEdit, 10), 255, 200, true);

    HLabel = NewLabel(u"H:", RightOf(REdit), FieldsTop + 2);
    HEdit = NewEdit(RightOf(HLabel), FieldsTop, 359, 250, false);
    SLabel = NewLabel(u"S:", RightOf(REdit), Below(HEdit, 12));
    SEdit = NewEdit(HEdit->Left(), Below(HEdit, 10), 100, 120, false);
    LLabel = NewLabel(u"L:", RightOf(REdit), Below(SEdit, 12));
    LEdit = NewEdit(HEdit->Left(), Below(SEdit, 10), 100, 120, false);

    // The change handlers return while ColorViewer is null, so creating it after the grids and
    // fields keeps them idle until then.
    ColorViewer = new TsfColorViewer(Form);
    const Integer ViewerLeft = RightOf(HEdit);
    const Integer PanelRight = PalettePSPPanel->Left() + PalettePSPPanel->Width();
    // The viewer is a square whose side is the width left between the H field and the palette's
    // right edge.
    Place(ColorViewer, ViewerLeft, Below(PalettePSPPanel, 10), PanelRight - ViewerLeft, PanelRight - ViewerLeft);
    ColorViewer->SetMainWindowHandle(FMainWindowHandle);

    auto NewButton = [&](const String& Text, Integer L, Integer W) {
        auto* B = new TsfSkinButton(Form);
        B->SetDefaultHeight(25);
        B->SetSkinDataName(FButtonSkinDataName);
        B->SetDefaultFont(FDefaultButtonFont.get());
        B->SetUseSkinFont(FUseSkinFont);
        B->SetSkinData(FCtrlFSD);
        Place(B, L, Below(LEdit, 15), W, 25);
        B->SetCaption(Text);
        return B;
    };
    OkButton = NewButton(CtrlText(u"MSG_BTN_OK", u"OK"), 5, 70);
    // OK has no modal result of its own: the window closes just when no field is out of range.
    // Cancel closes without that check.
    OkButton->OnClick = [this, Form](TObject*) {
        if (!RefuseOutOfRange()) Form->SetModalResult(mrOk);
    };
    OkButton->SetDefault(true);
    CancelButton = NewButton(CtrlText(u"MSG_BTN_CANCEL", u"Cancel"), 90, 70);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);
    AddCustomColorButton = NewButton(CtrlText(u"ADDCUSTOMCOLORBUTTON_CAP", u"Add to Custom Colors"),
                                     PalettePSPPanel->Left(), PalettePSPPanel->Width());
    AddCustomColorButton->OnClick = [this](TObject*) { AddCustomColorClick(); };

    ClickImg = TsfPaletteZone::None;
    PSPColor.SetRGB(0);
    // The bitmap was made exactly sfPaletteSize wide above, so this offset comes to 0.
    PosCircle = PosCar = (Pic->Width() - sfPaletteSize) / 2;
    // Draws the first markers for the black set above and leaves the canvas in the XOR state that
    // later marker calls rely on.
    CreatePalette();
    ColorViewer->SetColorValue(FColor);
    ColorViewer->SetOldColorValue(FColor);
    ColorGrid->SetColorValue(FColor);
    // Filling the fields runs RGBEditChange, which brings the HSV fields and the palette to the
    // starting colour. That needs the palette and its markers drawn already.
    SetRGBFields(ColorToRGBBytes(ColorToRGB(FColor)));
}

// ---------------------------------------------------------------------------
// The palette

namespace {

void PutPixel(TBitmap* B, Integer X, Integer Y, const TsfRGB& C)
{
    // Points outside the bitmap are ignored, which keeps the pointer arithmetic below inside the
    // row.
    if (X < 0 || Y < 0 || X >= B->Width() || Y >= B->Height()) return;
    // A 32-bit row stores each pixel as blue, green, red and a spare byte, so pixel X starts at
    // byte 4 * X.
    auto* P = static_cast<uint8_t*>(B->ScanLine(Y)) + 4 * X;
    P[0] = C.Blue;
    P[1] = C.Green;
    P[2] = C.Red;
    P[3] = 0;
}

}  // namespace

void TsfSkinColorDialog::CreatePalette()
{
    TBitmap* Pic = PalettePSP->Picture()->Bitmap();
    TCanvas* C = Pic->Canvas();
    // The skin's background is used if the skin is loaded and describes a panel; otherwise the
    // system's button face colour fills the bitmap.
    const bool SkinBack = FCtrlFSD && !FCtrlFSD->Empty && FCtrlFSD->GetControlIndex(u"panel") != -1;
    C->Pen()->SetMode(pmCopy);
    if (SkinBack) {
        DrawParentBackground(PalettePSPPanel, C);
    } else {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(ColorToRGB(clBtnFace));
        C->FillRect({0, 0, Pic->Width(), Pic->Height()});
    }
    // The background was drawn through GDI and the ring is written straight to memory, so pending
    // drawing has to be finished first.
    GdiFlush();
    const std::array<TsfRGB, 360> Hues = PaletteHueTable();
    for (Integer Y = 0; Y < sfPaletteSize; ++Y)
        for (Integer X = 0; X < sfPaletteSize; ++X) {
            TsfRGB P;
            // A false result means the point is not on the ring, and the background stays visible
            // there.
            if (PaletteRingPixel(Hues, X, Y, P)) PutPixel(Pic, X + PosCircle, Y, P);
        }
    DrawSLSquare();
    // White pen, XOR mode and a hollow brush stay set on the canvas after this method. DrawMarkers
    // sets none of them itself.
    C->Pen()->SetColor(clWhite);
    C->Pen()->SetMode(pmXor);
    C->Brush()->SetStyle(bsClear);
    DrawMarkers();
    PalettePSP->Invalidate();
}

void TsfSkinColorDialog::DrawSLSquare()
{
    TBitmap* Pic = PalettePSP->Picture()->Bitmap();
    GdiFlush();
    // The square's pixels depend on the hue alone, so a change of saturation or lightness needs no
    // new square, just moved markers.
    const double Hue = PSPColor.HSL().Hue;
    // Both bounds are inclusive.
    for (Integer Y = sfSquareLow; Y <= sfSquareHigh; ++Y)
        for (Integer X = sfSquareLow; X <= sfSquareHigh; ++X)
            PutPixel(Pic, X + PosCar, Y, PaletteSquarePixel(Hue, X, Y));
}

void TsfSkinColorDialog::DrawMarkers()
{
    // White in XOR: drawing twice erases.
    TCanvas* C = PalettePSP->Picture()->Bitmap()->Canvas();
    // Each marker is a circle 10 pixels across: a centre at 100 gives 95 to 105. Both places
    // follow from PSPColor, so erasing works just while it still holds the colour they were drawn
    // with.
    for (const TPoint P : {SquareMarkerCentre(PSPColor.HSL(), PosCar), RingMarkerCentre(PSPColor.HSL(), PosCar)})
        C->Ellipse(P.X - 5, P.Y - 5, P.X + 5, P.Y + 5);
}

// Expects the old markers to be erased already and PSPColor to hold the new colour. A ring marker
// left in place would remain, since just the square is painted over.
void TsfSkinColorDialog::RedrawSLSquare()
{
    DrawSLSquare();
    DrawMarkers();
    PalettePSP->Invalidate();
}

void TsfSkinColorDialog::PaletteMouseDown(TMouseButton Button, Integer X, Integer Y)
{
    // The zone is fixed by the press and kept until the release, so a drag goes on acting on the
    // part where it began.
    ClickImg = PaletteZone(X, Y, PosCar, PosCircle);
    if (Button == mbLeft) PaletteAction(X, Y);
}

void TsfSkinColorDialog::PaletteMouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (Shift & ssLeft) PaletteAction(X, Y);
}

void TsfSkinColorDialog::PaletteMouseUp(TMouseButton Button, Integer X, Integer Y)
{
    // The final position is applied before the zone is cleared; in the other order PaletteAction
    // would do nothing.
    if (Button == mbLeft) PaletteAction(X, Y);
    ClickImg = TsfPaletteZone::None;
}

void TsfSkinColorDialog::PaletteAction(Integer X, Integer Y)
{
    const TsfHSLBytes Old = PSPColor.HSLPSP();
    if (ClickImg == TsfPaletteZone::Circle) {
        // Any point turns the hue: a drag around or beyond the ring keeps turning it.
        const Byte Hue = RingHueByte(X, Y, PosCar);
        // Leaving before the markers are touched keeps the XOR pairs balanced.
        if (Hue == Old.Hue) return;
        DrawMarkers();
        // Packs hue in the low byte, then saturation, then lightness: 10, 20 and 30 give 10 + 5120
        // + 1966080 = 1971210.
        PSPColor.SetHSLPSP(Hue + 256 * Old.Saturation + 65536 * Old.Lightness);
        UpdateRGBFromPSP();
        RedrawSLSquare();
    } else if (ClickImg == TsfPaletteZone::Square) {
        Byte S = 0, L = 0;
        SquareBytes(X, Y, PosCar, S, L);
        // The hue is unchanged here, so the square's picture stays valid and the markers are
        // simply erased, moved and drawn again.
        DrawMarkers();
        PSPColor.SetHSLPSP(Old.Hue + 256 * S + 65536 * L);
        UpdateRGBFromPSP();
        DrawMarkers();
        PalettePSP->Invalidate();
    }
}

void TsfSkinColorDialog::PaletteFromRGB(const TsfRGB& C)
{
    DrawMarkers();
    // Red is the low byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
    PSPColor.SetRGB(C.Red + 256 * C.Green + 65536 * C.Blue);
    RedrawSLSquare();
}

// ---------------------------------------------------------------------------
// Fields and grids in step

void TsfSkinColorDialog::SetRGBFields(const TsfRGB& C)
{
    // Each field that changes runs RGBEditChange unless RGBStopCheck is set, so the handler may
    // see a mix of old and new parts until the last field is filled.
    REdit->SetValue(C.Red);
    GEdit->SetValue(C.Green);
    BEdit->SetValue(C.Blue);
}

void TsfSkinColorDialog::SetHSVFields(const TsfHSV& V)
{
    HEdit->SetValue(V.Hue);
    SEdit->SetValue(V.Saturation);
    LEdit->SetValue(V.Value);
}

void TsfSkinColorDialog::UpdateRGBFromPSP()
{
    // The fields' handlers still update the viewer and the HSV fields, but skip PaletteFromRGB.
    // Calling it here would draw the markers a second time in the middle of PaletteAction's erase
    // and redraw, and would replace the picked hue with one computed back from RGB.
    FromPSP = true;
    auto Restore = ScopeExit([&] { FromPSP = false; });
    SetRGBFields(PSPColor.RGBValue());
}

// A typed number beyond its field's range changes nothing (OK refuses it).
void TsfSkinColorDialog::RGBEditChange()
{
    if (RGBStopCheck || !ColorViewer) return;
    // The range test has to precede the cast to Byte, which would turn 300 into 44.
    if (!REdit->ValueInRange() || !GEdit->ValueInRange() || !BEdit->ValueInRange()) return;
    const TsfRGB C{Byte(REdit->Value()), Byte(GEdit->Value()), Byte(BEdit->Value())};
    ColorViewer->SetColorValue(RGBBytesToColor(C));
    // Filling the HSV fields would otherwise run HSLEditChange, which would convert back and
    // overwrite the RGB numbers just typed.
    HSLStopCheck = true;
    auto Restore = ScopeExit([&] { HSLStopCheck = false; });
    SetHSVFields(RGBToHSV(C));
    if (!FromPSP) PaletteFromRGB(C);
}

void TsfSkinColorDialog::HSLEditChange()
{
    if (HSLStopCheck || !ColorViewer) return;
    if (!HEdit->ValueInRange() || !SEdit->ValueInRange() || !LEdit->ValueInRange()) return;
    const TsfRGB C = HSVToRGB({HEdit->Value(), SEdit->Value(), LEdit->Value()});
    ColorViewer->SetColorValue(RGBBytesToColor(C));
    // The mirror of the guard in RGBEditChange: the HSV numbers stay as typed while the RGB fields
    // follow.
    RGBStopCheck = true;
    auto Restore = ScopeExit([&] { RGBStopCheck = false; });
    SetRGBFields(C);
    if (!FromPSP) PaletteFromRGB(C);
}

bool TsfSkinColorDialog::RefuseOutOfRange()
{
    for (TsfSkinTrackEdit* E : {REdit, GEdit, BEdit, HEdit, SEdit, LEdit}) {
        if (E->ValueInRange()) continue;
        // The program's own wording, in the library's texts (the program's
        // table may not be loaded where the library is used).
        String Wording = CtrlText(u"COLORFORM_NUMBERRANGE", u"Type a number from %s to %s.");
        // An empty text from the table also falls back to the English wording.
        if (Wording.empty()) Wording = u"Type a number from %s to %s.";
        // For the R field this reads "Type a number from 0 to 255."
        const String Text = Format(Wording, {IntToStr(E->MinValue()), IntToStr(E->MaxValue())});
        Application->MessageBox(Text, EditionTitle.empty() ? Application->Title() : EditionTitle,
                                MB_ICONINFORMATION | MB_OK);
        if (E->CanFocus()) E->SetFocus();
        // Stops at the first bad field, which has the focus if it can take it; true tells the OK
        // handler to keep the window open.
        return true;
    }
    return false;
}

void TsfSkinColorDialog::GridChange(TColor Color)
{
    // While the window is being built the fields may not exist yet.
    if (!ColorViewer) return;
    // ColorToRGB turns a system colour constant into its actual RGB value before the parts are
    // split.
    const TsfRGB C = ColorToRGBBytes(ColorToRGB(Color));
    {
        // With both field handlers held off, the fields fill without passing through mixed
        // colours, and viewer and palette are each updated once from here.
        RGBStopCheck = true;
        auto Restore = ScopeExit([&] { RGBStopCheck = false; });
        SetRGBFields(C);
    }
    ColorViewer->SetColorValue(RGBBytesToColor(C));
    {
        HSLStopCheck = true;
        auto Restore = ScopeExit([&] { HSLStopCheck = false; });
        SetHSVFields(RGBToHSV(C));
    }
    if (!FromPSP) PaletteFromRGB(C);
}

// Adds to the grid in the window; the addition reaches FCustom when the window closes with OK.
void TsfSkinColorDialog::AddCustomColorClick() { CustomColorGrid->AddColor(ColorViewer->ColorValue()); }
