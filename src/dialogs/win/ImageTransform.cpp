/*
 * Runs a dialog that distorts the picture by moving the four corners of a shape and scaling it
 * across and down. FPoints holds the corners and is the state the parts share: a preset, the
 * stored settings or a drag on the small drawing fills it, DrawHandles paints it, and PreviewOnce
 * hands it to the document's transform effect with the two slider percentages. Drags redraw the
 * shape at once but ask for a preview only on release. StoreValues writes the corners back to the
 * settings row; the scale is not stored there.
 */
#include "dialogs/win/ImageTransform.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ImgList.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Graphics.h"
#include "gdiplus/win/GdiPlus.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinExCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/frame/win/SkinForm.h"

using namespace TransformHandles;

namespace {
// R gives edges, not a size, in the coordinates of Parent: {8, 4, 392, 82} makes a group 384 wide
// and 78 high.
TsfSkinPanel* GroupBox(TForm* Owner, TWinControl* Parent, TsfSkinData* SkinData, const String& Caption,
                       TColor BackColor, TRect R)
{
    auto* G = Placed(new TsfSkinPanel(Owner), Parent, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    // A group with a caption: the skin's group box draws it.
    G->SetSkinDataName(u"groupbox");
    G->SetSkinData(SkinData);
    G->SetCaptionMode(true);
    G->SetCaption(u" " + Caption + u" ");
    G->SetColor(BackColor);
    return G;
}

// An index outside the row gives an empty text, so a settings row with fewer cells than expected
// can still be read.
String CellText(TRow& Row, Integer Index)
{
    return Index >= 0 && Index < Row.ItemCount() ? Row.GetItem(Index)->Text() : String();
}

// Index must be zero or more. A short row is first filled up with empty cells: with 3 cells and
// Index 5, cells 3, 4 and 5 are added before the text goes into the last.
void SetCellText(TRow& Row, Integer Index, const String& Text)
{
    while (Row.ItemCount() <= Index) Row.AddItem(String());
    Row.GetItem(Index)->SetText(Text);
}
}  // namespace

TfrmImageTransform::TfrmImageTransform(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TRow& Settings,
                                       TColor BackColor)
    : TEffectDialog(AOwner, SkinData, Document, emTransform,
                    {u"frmImageTransform", 400, 346, GetLangText(MainText::Transform)}),
      FSettings(Settings),
      FBackColor(BackColor),
      FPoints(HomeCorners())
{
    gbPresets = GroupBox(this, this, SkinData, GetLangText(EffectText::Presets), BackColor, {8, 4, 392, 82});
    ImageList3 = new TImageList(this);
    ImageList3->SetSize(24, 24);
    lstPresets = Placed(new TsfSkinHorzListBox(this), gbPresets, 8, 22, 368, 50);
    lstPresets->SetSkinData(SkinData);
    lstPresets->SetImages(ImageList3);
    lstPresets->SetItemWidth(40);
    lstPresets->SetShowItemTitles(false);

    gbTransform = GroupBox(this, this, SkinData, GetLangText(MainText::Transform), BackColor, {8, 88, 392, 304});
    imgTransform = Placed(new TImage32(this), gbTransform, 10, 24, 150, 150);
    // The bitmap has the control's own size, so mouse positions can be compared with the corners
    // without scaling.
    imgTransform->Bitmap()->SetSize(150, 150);
    imgTransform->Bitmap()->Font()->SetName(u"Tahoma");
    imgTransform->Bitmap()->Font()->SetSize(9);
    gbScale = GroupBox(this, gbTransform, SkinData, GetLangText(EffectText::Scale), BackColor, {170, 20, 376, 206});
    lblScaleHorz = Placed(new TLabel(this), gbScale, 10, 26, 130, 16);
    lblScaleHorzValue = Placed(new TLabel(this), gbScale, 150, 26, 46, 16);
    sliderScaleHorz = Placed(new TsfSkinSlider(this), gbScale, 8, 44, 190, 22);
    lblScaleVert = Placed(new TLabel(this), gbScale, 10, 78, 130, 16);
    lblScaleVertValue = Placed(new TLabel(this), gbScale, 150, 78, 46, 16);
    sliderScaleVert = Placed(new TsfSkinSlider(this), gbScale, 8, 96, 190, 22);
    btnResetScale = Placed(new TsfSkinButton(this), gbScale, 10, 140, 100, 25);
    for (TLabel* L : {lblScaleHorz, lblScaleHorzValue, lblScaleVert, lblScaleVertValue}) L->SetAutoSize(false);
    for (TsfSkinSlider* S : {sliderScaleHorz, sliderScaleVert}) {
        S->SetSkinData(SkinData);
        // Range and start value are set before the handlers are connected below, so the captions
        // of 100% are written by hand.
        S->SetMinValue(0);
        S->SetMaxValue(300);
        S->SetValue(100);
        S->SetIncrement(1);
    }
    lblScaleHorz->SetCaption(GetLangText(EffectText::Horizontal));
    lblScaleVert->SetCaption(GetLangText(EffectText::Vertical));
    lblScaleHorzValue->SetCaption(u"100%");
    lblScaleVertValue->SetCaption(u"100%");
    btnResetScale->SetCaption(GetLangText(EffectText::Reset));
    btnResetScale->SetEnabled(false);

    MakePreviewBox(12, 318, 150);
    MakeOkButton(232, 314, 78);
    MakeCancelButton(314, 314, 78);
    btnResetScale->SetSkinData(SkinData);
    // Needs the list and its image list in place, as it adds to both.
    MakeGlyphs();

    lstPresets->OnItemClick = [this](TObject* S) { lstPresetsItemClick(S); };
    for (TsfSkinSlider* S : {sliderScaleHorz, sliderScaleVert}) {
        S->OnChange = [this](TObject* Sender) { sliderScaleChange(Sender); };
        S->OnChanged = [this](TObject* Sender) { sliderScaleChanged(Sender); };
    }
    btnResetScale->OnClick = [this](TObject* S) { btnResetScaleClick(S); };
    imgTransform->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState, Integer X, Integer Y, TCustomLayer*) {
        imgTransformMouseDown(B, X, Y);
    };
    imgTransform->OnMouseMove = [this](TObject*, TShiftState, Integer X, Integer Y, TCustomLayer*) {
        imgTransformMouseMove(X, Y);
    };
    imgTransform->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer, TCustomLayer*) {
        imgTransformMouseUp();
    };
    ControlsMade();
}

TfrmImageTransform::~TfrmImageTransform() = default;

// Each glyph pictures its shape: the square's frame in grey, the shape in red.
void TfrmImageTransform::MakeGlyphs()
{
    for (Integer Item = 0; Item < PresetCount; ++Item) {
        // Items 0 to 6 are built-in shapes; from 7 on the corners come from the settings row.
        // LoadPreset makes the same split, so a glyph and a click on it agree.
        const TCorners C =
            ParseCorners(Item < 7 ? String(BuiltInShape(Item)) : CellText(FSettings, CellOfItem(Item)));
        TBitmap B;
        B.SetSize(24, 24);
        TCanvas* Cv = B.Canvas();
        Cv->Brush()->SetColor(FBackColor);
        Cv->FillRect({0, 0, 24, 24});
        Cv->Pen()->SetColor(TColor(0x7F7F7F));
        Cv->Brush()->SetStyle(bsClear);
        Cv->Rectangle(2, 2, 22, 22);
        // Scales Near to Far onto 2 to 21, the pixels of the grey frame, whose right and bottom
        // edges at 22 are not drawn. A value halfway gives 9.5, cut to 9, and so lands on 11.
        auto Map = [](Integer V) { return 2 + (V - Near) * 19 / (Far - Near); };
        // A TColor has red in its lowest byte, so this is red; the GDI+ colours in DrawHandles
        // have alpha first and write the same red as 0xFFFF0000.
        Cv->Pen()->SetColor(TColor(0x0000FF));
        Cv->Pen()->SetWidth(2);
        // Starting at the last corner lets the loop close the shape: 3 to 0, 1, 2 and back to 3.
        Cv->MoveTo(Map(C[3].X), Map(C[3].Y));
        for (const TPoint& P : C) Cv->LineTo(Map(P.X), Map(P.Y));
        ImageList3->Add(&B, nullptr);
        TsfSkinHorzItem* It = lstPresets->Items()->Add();
        // Images and items are added in step, so one number serves for both.
        It->SetImageIndex(Item);
    }
}

void TfrmImageTransform::ShowValues()
{
    // -1 is no list item: it leads LoadPreset past the built-in shapes to the settings cell
    // CellOfItem gives for it.
    LoadPreset(-1);
    DrawHandles();
}

// Replaces the four corners but draws nothing; the callers follow it with DrawHandles.
void TfrmImageTransform::LoadPreset(Integer Index)
{
    FPoints = ParseCorners(Index >= 0 && Index < 7 ? String(BuiltInShape(Index)) : CellText(FSettings, CellOfItem(Index)));
}

void TfrmImageTransform::DrawHandles()
{
    TBitmap32* B = imgTransform->Bitmap();
    // The alpha byte is forced to full, so the background is opaque.
    B->Clear(ColorToColor32(static_cast<Integer>(FBackColor)) | 0xFF000000);
    {
        TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(B->Handle());
        TGPPtr<IGPPen> Pen(new TGPPen(TGPColor{0xFF7F7F7F}, 1));
        // GDI+ dash style 1 draws the square's frame dashed; 0 below returns to a solid line for
        // the shape.
        Pen->SetPenDashStyle(1);
        G->DrawRectangleI(Pen, Near, Near, Far - Near, Far - Near);
        Pen->SetPenDashStyle(0);
        Pen->SetPenColor(TGPColor{0xFFFF0000});
        TGPPoint Poly[4];
        for (Integer i = 0; i < 4; ++i) Poly[i] = TGPPoint{FPoints[size_t(i)].X, FPoints[size_t(i)].Y};
        G->DrawPolygonI(Pen, Poly, 4);
    }
    for (const TPoint& P : FPoints) {
        const TRect R = HandleRect(P);
        // The handle: white, a black one-pixel outline, 7 x 7.
        B->FillRectS(R.Left, R.Top, R.Left + 7, R.Top + 7, 0xFF000000);
        // Right and bottom are exclusive, so this fills 5 x 5 pixels inside the black 7 x 7.
        B->FillRectS(R.Left + 1, R.Top + 1, R.Left + 6, R.Top + 6, 0xFFFFFFFF);
    }
    // Shown only during a drag; imgTransformMouseUp clears FMoving before its redraw, which wipes
    // the text.
    if (FMoving && FCtrIndex >= 0) B->Textout(66, 66, EdgePercentText(FPoints, FCtrIndex));
    imgTransform->Invalidate();
}

void TfrmImageTransform::imgTransformMouseDown(TMouseButton, Integer X, Integer Y)
{
    // The corner under the mouse is usually known from the last move; the search here serves a
    // press with no move before it.
    if (FCtrIndex < 0) FCtrIndex = HandleAt(FPoints, X, Y);
    if (FCtrIndex < 0) return;
    FMoving = true;
    FStartX = X, FStartY = Y;
    // The corner as it was at the press, from which the whole drag is measured.
    FPointsB = FPoints[size_t(FCtrIndex)];
}

void TfrmImageTransform::imgTransformMouseMove(Integer X, Integer Y)
{
    // Without a drag the move only finds the handle under the mouse. During one FCtrIndex stays
    // fixed, so the drag keeps its corner even when the mouse passes over another.
    if (!FMoving) {
        FCtrIndex = HandleAt(FPoints, X, Y);
        imgTransform->SetCursor(FCtrIndex >= 0 ? crHandPoint : crDefault);
        return;
    }
    // The offset runs from the press, not from the last move: pressed at 20, mouse positions 30
    // and 33 give 10 and then 13, both applied to FPointsB, so steps do not add up.
    FPoints[size_t(FCtrIndex)] = DragCorner(FPoints, FPointsB, FCtrIndex, X - FStartX, Y - FStartY);
    DrawHandles();
}

void TfrmImageTransform::imgTransformMouseUp()
{
    if (!FMoving) return;
    FMoving = false;
    DrawHandles();
    FPreview->UpdatePreview(false);
}

void TfrmImageTransform::lstPresetsItemClick(TObject*)
{
    // The item clicked also decides which cells StoreValues writes.
    LoadPreset(lstPresets->ItemIndex());
    DrawHandles();
    FPreview->UpdatePreview(false);
}

// Either slider refreshes both captions; the preview is left to sliderScaleChanged.
void TfrmImageTransform::sliderScaleChange(TObject*)
{
    lblScaleHorzValue->SetCaption(IntToStr(sliderScaleHorz->Value()) + u"%");
    lblScaleVertValue->SetCaption(IntToStr(sliderScaleVert->Value()) + u"%");
}

void TfrmImageTransform::sliderScaleChanged(TObject*)
{
    btnResetScale->SetEnabled(true);
    FPreview->UpdatePreview(false);
}

void TfrmImageTransform::btnResetScaleClick(TObject*)
{
    // Pending brackets the two slider changes, and the one preview for both is asked for after it
    // is cleared.
    FPreview->Pending = true;
    sliderScaleHorz->SetValue(100);
    sliderScaleVert->SetValue(100);
    FPreview->Pending = false;
    // Comes after the sliders are set, since sliderScaleChanged enables this button.
    btnResetScale->SetEnabled(false);
    FPreview->UpdatePreview(false);
}

void TfrmImageTransform::StoreValues()
{
    const String Text = FormatCorners(FPoints);
    SetCellText(FSettings, LastCell, Text);
    // Items 7 and 8 are the slots that take the user's shape: with 8 selected the text goes to its
    // cell as well as to LastCell, with 3 to LastCell alone, so built-in shapes are not
    // overwritten.
    if (const Integer Slot = lstPresets->ItemIndex(); Slot == 7 || Slot == 8) SetCellText(FSettings, CellOfItem(Slot), Text);
}

// ---------------------------------------------------------------------------

void TfrmImageTransform::PreviewOnce()
{
    // The effect takes the corners as fractions, in the order of FPoints, so the drawing's size in
    // pixels does not matter to it.
    const TFractions F = Fractions(FPoints);
    FDocument.EffectRun().EffectDoTransform(F.X[0], F.Y[0], F.X[1], F.Y[1], F.X[2], F.Y[2], F.X[3], F.Y[3],
                                sliderScaleHorz->Value(), sliderScaleVert->Value());
    // The first preview brings the dialog to the front (the document's
    // redraw may have come over it).
    if (!FBroughtToFront) {
        FBroughtToFront = true;
        BringToFront();
    }
}
