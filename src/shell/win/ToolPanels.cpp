/*
 * Builds the tool buttons, their pair menus and the property bar, and keeps the chosen tool, its
 * properties and the live document in step. FTools holds the tool and style, FProps the properties
 * on show, and PropertyTable one row of properties per tool. A tool click runs through SelectTool,
 * LoadToolProperties and SyncShapeButtons; ToolSelected hands the result to the canvas. A property
 * change goes the other way, from the control to FProps, the tool's row and the document, and ends
 * in an undo step. CreateControls has to run before the tool methods, which look the buttons up by
 * name.
 */
#include "shell/win/ToolPanels.h"

#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ImgList.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/StylePages.h"
#include "shell/ToolGlyphs.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/win/PremultipliedPicture.h"
#include "shell/win/PresetPanel.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinExCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinMenus.h"

namespace {
// The pitch is 2 pixels more than the button, which is the gap between neighbours.
constexpr Integer ToolButtonSize = 28, ToolPitch = 30;
// The width buttons: a line and "  1 px" side by side.
constexpr Integer WidthButtonWidth = 47, WidthPitch = 48, WidthFaceMargin = 2, WidthFaceSpacing = 2;
constexpr Cardinal LongPressTimerId = 1;

// Where a group's buttons go: the panel and its columns.
MainControl GroupPanel(TToolGroup G)
{
    switch (G) {
        case TToolGroup::Shape: return MainControl::pnlShape;
        case TToolGroup::Tools: return MainControl::pnlTools;
        case TToolGroup::Selection: return MainControl::pnlSelection;
        case TToolGroup::Magic: return MainControl::pnlMagicTools;
    }
    // Reached only by a value outside the four groups; it gives such a button a panel to stand on.
    return MainControl::pnlShape;
}

// A glyph as a picture blended over what is below: Ink where the mask has
// ink, as much of it as the mask says.
std::unique_ptr<TBitmap> GlyphPicture(const TToolGlyphRows& Glyph, TColor Ink)
{
    // ColorToRGB first turns a system colour such as clMenuText into real channels. Red and blue
    // then change places: 0x00112233 becomes 0x332211, and the alpha byte is left free for the
    // mask.
    const Cardinal RGB = static_cast<Cardinal>(ColorToRGB(Ink));
    // TColor is 0x00BBGGRR; the picture wants 0xAARRGGBB.
    const Cardinal Colour = ((RGB & 0xFF) << 16) | (RGB & 0xFF00) | ((RGB >> 16) & 0xFF);
    return PremultipliedPicture(ToolGlyphSize, ToolGlyphSize, [&](Integer x, Integer y) {
        // The mask's value becomes the alpha byte, so partly inked pixels let the button's face
        // show through.
        return (static_cast<Cardinal>(ToolGlyphInk(Glyph, x, y)) << 24) | Colour;
    });
}

// Width picture Index of the width buttons' list, with its alpha.
std::unique_ptr<TBitmap> WidthPicture(Integer Index)
{
    return PremultipliedPicture(StylePages::WidthPictureWidth, StylePages::WidthPictureHeight,
                                [Index](Integer x, Integer y) { return StylePages::WidthPicturePixel(Index, x, y); });
}

}  // namespace

// The button shows its glyph instead of a caption, in the colour its caption
// would have (the skin's, the hot, down or disabled one). It sits in the
// middle of the whole button (left of a drop-down part), so that it stays
// put when the skin's content rectangle differs between states.
void GiveToolGlyph(TsfSkinSpeedButton* Button, MainControl Control)
{
    const TToolGlyphRows* Glyph = FindToolGlyph(Control);
    // A control without a glyph keeps its caption and its usual painting.
    if (!Glyph) return;
    Button->SetCaption(String());
    // The handler keeps the glyph's address, so the glyph table must live as long as the button.
    Button->OnPaint = [Glyph, Button](TObject*, TCanvas* C, const TRect&, bool, bool, bool& DrawDefault) {
        DrawDefault = false;
        // The picture is made on each paint because the font's colour changes with the button's
        // state.
        auto Picture = GlyphPicture(*Glyph, C->Font()->Color());
        C->Draw((ToolGlyphFaceWidth(Button) - ToolGlyphSize) / 2, (Button->Height() - ToolGlyphSize) / 2,
                Picture.get());
    };
}

Integer ToolGlyphFaceWidth(const TsfSkinSpeedButton* Button)
{
    // A menu button in track mode has its drop-down part at the right, so its face ends where that
    // part begins. Other buttons, and a menu button without track mode, use their full width.
    const auto* Menu = dynamic_cast<const TsfSkinMenuSpeedButton*>(Button);
    return Menu && Menu->TrackButtonMode() ? Menu->TrackPartRect().Left : Button->Width();
}

namespace {

// A small triangle pointing up or down instead of a caption, in the colour
// the caption would have: the symbol characters showed as empty boxes where
// the font lacked them.
void GiveTriangle(TsfSkinSpeedButton* Button, bool Up)
{
    Button->SetCaption(String());
    Button->OnPaint = [Button, Up](TObject*, TCanvas* C, const TRect&, bool, bool, bool& DrawDefault) {
        DrawDefault = false;
        // For a button of 14 x 12, X and Y are both 6: the triangle pointing up has the corners
        // (3, 7), (9, 7) and (6, 4), the one pointing down (3, 4), (9, 4) and (6, 7).
        const Integer X = (Button->Width() - 1) / 2, Y = Button->Height() / 2;
        const TPoint Points[3] = {Up ? TPoint{X - 3, Y + 1} : TPoint{X - 3, Y - 2},
                                  Up ? TPoint{X + 3, Y + 1} : TPoint{X + 3, Y - 2},
                                  Up ? TPoint{X, Y - 2} : TPoint{X, Y + 1}};
        C->Pen()->SetColor(C->Font()->Color());
        C->Brush()->SetColor(C->Font()->Color());
        C->Brush()->SetStyle(bsSolid);
        C->Polygon(Points, 3);
    };
}

// A width button: its line (when its page has one) and its caption side by
// side on one line, in the caption's colour. The skins' own layout would wrap
// "  1 px" under the line where their text margins leave less room.
void GiveWidthFace(TsfSkinSpeedButton* Button)
{
    Button->OnPaint = [Button](TObject*, TCanvas* C, const TRect&, bool, bool, bool& DrawDefault) {
        DrawDefault = false;
        Integer X = WidthFaceMargin;
        TCustomImageList* Lines = Button->ImageList();
        const Integer Index = Button->ImageIndex();
        // A button without a line picture has an index outside the list; its caption then starts
        // at the left margin.
        if (Lines && Index >= 0 && Index < Lines->Count()) {
            Lines->Draw(C, X, (Button->Height() - Lines->Height()) / 2, Index, Button->Enabled());
            X += Lines->Width() + WidthFaceSpacing;
        }
        const String Caption = Button->Caption();
        // A clear brush keeps the text from painting a box over the skin's face.
        C->Brush()->SetStyle(bsClear);
        C->TextOut(X, (Button->Height() - C->TextHeight(Caption)) / 2, Caption);
    };
}

// The stacked second button takes its partner's place.
Integer SlotOf(const TToolButtonDef& D)
{
    // Counts the buttons before D in its group that take up a place, which leaves out the hidden
    // one of a pair. For a plain, a shown paired, a hidden paired and a plain button, the last one
    // gets slot 2. D must be an element of the table itself, since it is found by address; a copy
    // would get the total count instead.
    Integer Slot = 0;
    for (const TToolButtonDef& B : ToolButtonDefs()) {
        if (&B == &D) return Slot;
        if (B.Group == D.Group && (B.Visible || B.Pair == 0)) ++Slot;
    }
    return Slot;
}
}  // namespace

TToolPanels::TToolPanels(TForm& Window, TToolPanelsHost& Host) : FWindow(Window), FHost(Host) {}

// The long-press timer's callback holds this object, so it must not outlive it.
TToolPanels::~TToolPanels() { SkinClock()->StopTimers(this); }

// ---------------------------------------------------------------------------
// Making the controls

void TToolPanels::CreateControls()
{
    // The final SyncShapeButtons reads the state of the buttons, so they have to be made by then.
    for (const TToolButtonDef& D : ToolButtonDefs()) MakeToolButton(D);
    for (Integer Pair = 1; Pair <= 4; ++Pair) MakePairMenu(Pair);
    MakePropertyBar();
    FTools.SetShapeStyleId(0);
    SyncShapeButtons();
}

void TToolPanels::MakeToolButton(const TToolButtonDef& D)
{
    auto* Parent = FHost.Layout().PartAs<TWinControl>(GroupPanel(D.Group));
    auto* B = FHost.Controls().Put(D.Name, new TsfSkinSpeedButton(&FWindow));
    B->SetSkinData(FHost.SkinData());
    B->SetUseSkinSize(false);
    B->SetFlat(true);
    B->SetTag(D.Tag);
    // A group index of its own keeps each tool group from releasing the buttons of another. The
    // property bar uses 11 for the widths, 12 for the arrows and 13 for the preset switch.
    B->SetGroupIndex(D.Group == TToolGroup::Magic ? 4 : static_cast<Integer>(D.Group) + 1);
    B->SetAllowAllUp(true);
    // A hidden paired button is not counted by SlotOf, so it borrows the slot of its pair's first
    // button. Both then have the same bounds, and showing one in place of the other moves nothing.
    Integer Slot = D.Visible || D.Pair == 0 ? SlotOf(D) : SlotOf(*FindToolButton(ToolPairMenu(D.Pair).FirstButton));
    // Shapes stand in one row, the other groups in two columns. Slot 3 lies at 92, 2 in the shape
    // row, but at 33, 32 in a group of two columns.
    if (D.Group == TToolGroup::Shape)
        B->SetBounds(2 + Slot * ToolPitch, 2, ToolButtonSize, ToolButtonSize);
    else
        B->SetBounds(3 + (Slot % 2) * ToolPitch, 2 + (Slot / 2) * ToolPitch, ToolButtonSize, ToolButtonSize);
    B->SetVisible(D.Visible);
    B->SetParent(Parent);
    GiveToolGlyph(B, D.Name);
    // The magic buttons start effects and go to the host; the other groups change the tool here.
    switch (D.Group) {
        case TToolGroup::Shape:
        case TToolGroup::Tools: B->OnClick = [this](TObject* S) { sbShape1Click(S); }; break;
        case TToolGroup::Selection: B->OnClick = [this](TObject* S) { sbSelection0Click(S); }; break;
        case TToolGroup::Magic: B->OnClick = [this](TObject* S) { FHost.EffectToolClick(S); }; break;
    }
    // A held left button opens the pair's menu. Releasing it earlier stops the timer, so a short
    // press stays a plain click.
    if (D.Pair) {
        const Integer Pair = D.Pair;
        B->OnMouseDown = [this, Pair](TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
            if (Button == mbLeft) StartLongPress(Pair);
        };
        B->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { StopLongPress(); };
    }
}

// Pair runs from 1 to 4, while FPairMenus and FPairItems count from 0.
void TToolPanels::MakePairMenu(Integer Pair)
{
    const TToolPairMenu& M = ToolPairMenu(Pair);
    auto* Menu = FHost.Controls().Put(M.Menu, new TsfSkinPopupMenu(&FWindow));
    Menu->SetSkinData(FHost.SkinData());
    const MainControl Names[2] = {M.FirstItem, M.SecondItem};
    const Integer Tags[2] = {M.FirstTag, M.SecondTag};
    const MainControl Buttons[2] = {M.FirstButton, M.SecondButton};
    for (Integer i = 0; i < 2; ++i) {
        auto* Item = FHost.Controls().Put(Names[i], new TMenuItem(Menu));
        Item->SetTag(Tags[i]);
        Item->SetRadioItem(true);
        // The item shows its button's glyph; its text is the button's hint, taken when the menu opens.
        if (const TToolGlyphRows* Glyph = FindToolGlyph(Buttons[i]))
            Item->SetBitmap(GlyphPicture(*Glyph, clMenuText).get());
        // The handlers get the pair and the position by value, as the loop's variables are gone
        // when the menu is used.
        const bool Second = i == 1;
        Item->OnClick = [this, Pair, Second](TObject*) { PairItemClick(Pair, Second); };
        Menu->Items()->Add(Item);
        FPairItems[Pair - 1][i] = Item;
    }
    Menu->OnPopup = [this, Pair](TObject*) { PairMenuPopup(Pair); };
    FPairMenus[Pair - 1] = Menu;
}

void TToolPanels::MakePropertyBar()
{
    TWinControl* Bar = FHost.Layout().PartAs<TWinControl>(MainControl::pnlShape);
    // These helpers capture Bar by reference. Bar is set to another panel further down, so the
    // same helper then puts its control on that panel; moving a call past such an assignment
    // changes the control's parent.
    auto Speed = [&](TsfSkinSpeedButton* B, Integer X, Integer Y, Integer W, const String& Caption) {
        B->SetSkinData(FHost.SkinData());
        B->SetUseSkinSize(false);
        B->SetFlat(true);
        B->SetCaption(Caption);
        B->SetBounds(X, Y, W, 24);
        B->SetParent(Bar);
        return B;
    };
    // A listed button, with its glyph.
    auto Listed = [&](MainControl Name, Integer X, Integer Y, Integer W, const String& Caption) {
        // The glyph replaces the caption where the control has one. Whatever sets another OnPaint
        // or caption has to come after this.
        auto* B = Speed(FHost.Controls().Put(Name, new TsfSkinSpeedButton(&FWindow)), X, Y, W, Caption);
        GiveToolGlyph(B, Name);
        return B;
    };
    auto Label = [&](MainControl Name, Integer X, Integer Y, Integer W) {
        auto* L = FHost.Controls().Put(Name, new TLabel(&FWindow));
        L->SetAutoSize(false);
        // The skin's picture of the bar shows through.
        L->SetTransparent(true);
        L->SetCaption(String());
        L->SetBounds(X, Y, W, 16);
        L->SetParent(Bar);
        return L;
    };
    // Five widths with their lines, the page buttons stacked beside them.
    ImageListWidth = FHost.Controls().Put(MainControl::ImageListWidth, new TImageList(&FWindow));
    ImageListWidth->SetSize(StylePages::WidthPictureWidth, StylePages::WidthPictureHeight);
    // The pictures are added in index order, because a width button later picks its line by that
    // index.
    for (Integer i = 0; i < StylePages::WidthPictureCount; ++i) ImageListWidth->Add(WidthPicture(i).get());
    for (Integer i = 0; i < 5; ++i) {
        auto* Width = new TsfSkinSpeedButton(&FWindow);
        Width->SetName(u"sbWidthPx" + IntToStr(i + 1));
        sbWidth[i] = Speed(Width, 2 + i * WidthPitch, 34, WidthButtonWidth, String());
        sbWidth[i]->SetTag(i + 1);
        sbWidth[i]->SetGroupIndex(11);
        // On a page without the current width every button is up.
        sbWidth[i]->SetAllowAllUp(true);
        sbWidth[i]->SetImageList(ImageListWidth);
        GiveWidthFace(sbWidth[i]);
        // The handler needs its own copy of the button's number, 1 to 5, which WidthOfButton turns
        // into a width together with the page.
        const Integer Tag = i + 1;
        sbWidth[i]->OnClick = [this, Tag](TObject*) { sbWidthClick(Tag); };
    }
    // Five buttons at a pitch of 48 end at 242, where the page buttons begin. Each of those is 12
    // high, so the two together match the 24 pixels of a width button.
    const Integer PageLeft = 2 + 5 * WidthPitch;
    sbWidthPageUp = Listed(MainControl::sbWidthPageUp, PageLeft, 34, 14, u"\u25B4");
    sbWidthPageUp->SetHeight(12);
    // This has to follow Listed, whose glyph painter and caption it replaces.
    GiveTriangle(sbWidthPageUp, true);
    sbWidthPageUp->OnClick = [this](TObject*) { sbWidthPageUpClick(); };
    sbWidthPageDown = Listed(MainControl::sbWidthPageDown, PageLeft, 46, 14, u"\u25BE");
    sbWidthPageDown->SetHeight(12);
    GiveTriangle(sbWidthPageDown, false);
    sbWidthPageDown->OnClick = [this](TObject*) { sbWidthPageDownClick(); };
    sliderOpacity = FHost.Controls().Put(MainControl::sliderOpacity, new TsfSkinSlider(&FWindow));
    sliderOpacity->SetSkinData(FHost.SkinData());
    // The opacity with its "100%" fills the row up to the shadow and
    // reflection previews in the bar's last column.
    const Integer OpacityLeft = PageLeft + 17, LabelWidth = 34, LabelLeft = Bar->Width() - 36 - LabelWidth;
    // The slider takes what is left between the page buttons and the label. In a bar 400 wide the
    // label starts at 330 and the slider runs from 259 to 328.
    sliderOpacity->SetBounds(OpacityLeft, 35, LabelLeft - 2 - OpacityLeft, 22);
    sliderOpacity->SetParent(Bar);
    sliderOpacity->SetMinValue(0);
    sliderOpacity->SetMaxValue(255);
    sliderOpacity->SetIncrement(1);
    // The first handler shows a new value on the label and in the document; the second stores it
    // and saves the undo step.
    sliderOpacity->OnChange = [this](TObject*) { sliderOpacityChange(); };
    sliderOpacity->OnChanged = [this](TObject*) { sliderOpacityChanged(); };
    lblOpacity = Label(MainControl::lblOpacity, LabelLeft, 38, LabelWidth);

    auto Colour = [&](MainControl Name, Integer X, Integer W) {
        auto* C = FHost.Controls().Put(Name, new TsfSkinColorButton(&FWindow));
        C->SetSkinData(FHost.SkinData());
        C->SetUseSkinSize(false);
        C->SetBounds(X, 64, W, 24);
        C->SetParent(Bar);
        C->SetDrawColorMarker(true);
        return C;
    };
    // Wide enough for their captions beside the drop-down arrow.
    clColor = Colour(MainControl::clColor, 2, 62);
    clColor->OnChangeColor = [this](TObject*) { clColorChangeColor(); };
    clFillColor = Colour(MainControl::clFillColor, 66, 46);
    clFillColor->OnChangeColor = [this](TObject*) { clFillColorChangeColor(); };
    const MainControl Arrows[3] = {MainControl::sbArrow0, MainControl::sbArrow1, MainControl::sbArrow2};
    for (Integer i = 0; i < 3; ++i) {
        // The three arrows stand at 114, 138 and 162 and end at 185, just before the pen style
        // button at 188. The group has no SetAllowAllUp call, unlike the widths.
        sbArrow[i] = Listed(Arrows[i], 114 + i * 24, 64, 23, String());
        sbArrow[i]->SetTag(i);
        sbArrow[i]->SetGroupIndex(12);
        const Integer Tag = i;
        sbArrow[i]->OnClick = [this, Tag](TObject*) { sbArrowClick(Tag); };
    }
    btnPenStyle = FHost.Controls().Put(MainControl::btnPenStyle, new TsfSkinPenStyleButton(&FWindow));
    btnPenStyle->SetSkinData(FHost.SkinData());
    btnPenStyle->SetUseSkinSize(false);
    btnPenStyle->SetBounds(188, 64, 44, 24);
    btnPenStyle->SetParent(Bar);
    // The choice is read when the button's menu closes.
    btnPenStyle->OnHideTrackMenu = [this](TObject*) { btnPenStyleHideTrackMenu(); };
    // The selected object's place, size and angle sit in the status bar, left of the picture's size.
    Bar = FHost.Layout().PartAs<TWinControl>(MainControl::pnlStatus);
    // Without the size label neither text is made, so the status methods have to test these
    // pointers. With the size label at 500, the angle takes 450 to 500 and the object text 280 to
    // 450.
    if (auto* Size = FHost.Layout().PartAs<TControl>(MainControl::lblImageSize)) {
        // Right-aligned labels keep the order of their right edges.
        lblAngle = Label(MainControl::lblAngle, Size->Left() - 50, 0, 50);
        lblObject = Label(MainControl::lblObject, Size->Left() - 220, 0, 170);
        for (TLabel* L : {lblAngle, lblObject}) {
            L->SetHeight(Bar->ClientHeight());
            L->SetAlign(alRight);
        }
    }
    // Save, undo and redo sit left of the tool buttons; the save button's
    // drop-down part holds saving under a new name.
    Bar = FHost.pnlProp();
    pmSave = FHost.Controls().Put(MainControl::pmSave, new TsfSkinPopupMenu(&FWindow));
    pmSave->SetSkinData(FHost.SkinData());
    muSaveAs = FHost.Controls().Put(MainControl::muSaveAs, new TMenuItem(pmSave));
    muSaveAs->SetCaption(GetLangText(MainText::SaveAsMenu));
    muSaveAs->OnClick = [this](TObject*) { muSaveAsClick(); };
    pmSave->Items()->Add(muSaveAs);
    auto* Save = FHost.Controls().Put(MainControl::sbSave, new TsfSkinMenuSpeedButton(&FWindow));
    Save->SetSkinData(FHost.SkinData());
    Save->SetUseSkinSize(false);
    Save->SetFlat(true);
    Save->SetTrackButtonMode(true);
    Save->SetSkinPopupMenu(pmSave);
    Save->SetBounds(2, 2, 60, 24);
    Save->SetParent(Bar);
    sbSave = Save;
    GiveToolGlyph(sbSave, MainControl::sbSave);
    sbSave->OnClick = [this](TObject*) { FHost.CanvasKeyCommand(TCanvasKeyAction::Save); };
    // The face waits for a change, but saving an unchanged picture under a new
    // name (as another format) must stay possible: while the button is
    // disabled a press on its drop-down part reaches the bar, which opens the menu.
    Bar->OnMouseDown = [this, Save](TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
        // The press arrives in the bar's coordinates and is moved to the button's own. An enabled
        // button handles its press itself, and a press beside the drop-down part does nothing.
        const Integer BX = X - Save->Left(), BY = Y - Save->Top();
        if (Button != mbLeft || Save->Enabled() || !Save->Visible() || BX < 0 || BY < 0 || BX >= Save->Width() ||
            BY >= Save->Height() || !Save->InTrackArea(BX, BY))
            return;
        Save->TrackMenu();
    };
    sbUndo = Listed(MainControl::sbUndo, 2, 30, 29, String());
    sbUndo->OnClick = [this](TObject*) { FHost.CanvasKeyCommand(TCanvasKeyAction::Undo); };
    sbRedo = Listed(MainControl::sbRedo, 33, 30, 29, String());
    sbRedo->OnClick = [this](TObject*) { FHost.CanvasKeyCommand(TCanvasKeyAction::Redo); };
    btnRestore = Listed(MainControl::btnRestore, 2, 60, 60, u"0");
    btnRestore->OnClick = [this](TObject* S) { btnRestoreClick(S); };
    // They stay disabled until IdleUpdate finds a document for which they make sense.
    for (auto* B : {sbSave, sbUndo, sbRedo}) B->SetEnabled(false);

    // The switch of the preset panel fills its strip of the bar.
    Bar = FHost.pnlShowRight();
    sbShowRight = Listed(MainControl::sbShowRight, 0, 0, Bar->Width(), u"\u00BB");
    sbShowRight->SetHeight(Bar->Height());
    sbShowRight->SetAlign(alClient);
    // A group index together with AllowAllUp makes this single button a switch: one click puts it
    // down, the next one lets it up.
    sbShowRight->SetGroupIndex(13);
    sbShowRight->SetAllowAllUp(true);
    sbShowRight->OnClick = [this](TObject* S) { sbShowRightClick(S); };
}

void TToolPanels::btnRestoreClick(TObject*)
{
    // A running effect is ended before the picture under it is replaced, and the crop frame goes
    // before the restore as well.
    FHost.EndEffectDrawing();
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return;
    Doc->Canvas().DeleteCropShape();
    Doc->ImageRestore();
    Doc->Draw();
    Doc->SaveUndo();
    // Batch processing replays these rows: none of them holds any more.
    if (TDataTable* Actions = Doc->ActionDT())
        for (Integer i = Actions->ItemCount() - 1; i >= 0; --i) {
            TUndoHistory::ClearActionData(Actions->GetItem(i));
            Actions->RemoveItemByIndex(i);
        }
    // The first picture may have had another size.
    DocumentProcessingDone(TProcessingMode::pmResize, false);
}

void TToolPanels::sbShowRightClick(TObject*)
{
    // The button has already changed its state when the click arrives, so Down tells what is
    // wanted now. The preset page is brought up to date only when the panel opens.
    const bool Show = sbShowRight->Down();
    FHost.pnlRight()->SetVisible(Show);
    if (Show) FHost.Presets().ShowPresetPage();
}

TsfSkinSpeedButton* TToolPanels::Button(MainControl Name) const
{
    return FHost.Controls().As<TsfSkinSpeedButton>(Name);
}

// ---------------------------------------------------------------------------
// Tool selection

TToolTables TToolPanels::Tables() const { return {PropertyTable.get(), FHost.Documents().LiveRow()}; }

TRow* TToolPanels::ToolRow() const
{
    // Gives nullptr while there is no table or when the tool has no row in it, so callers test the
    // result before they store a property.
    TDataTable* T = PropertyTable.get();
    const TShapeType Tool = FTools.ShapeType();
    return T && Tool < T->ItemCount() ? T->GetItem(Tool) : nullptr;
}

void TToolPanels::SelectTool(TShapeType Tool)
{
    // SelectTool may clear this flag through its reference parameter. The fill button does not
    // exist before the property bar is made, hence the test.
    bool ShowAutoColor = true;
    FTools.SelectTool(FHost.Documents().Live(), Tool, Tables(), ShowAutoColor);
    if (clFillColor) clFillColor->SetShowAutoColor(ShowAutoColor);
    // FProps still holds the former tool's values at this point. The callers here go on to
    // LoadToolProperties, which loads the new ones and calls ToolSelected again.
    ToolSelected();
}

void TToolPanels::ToolSelected()
{
    // The canvas works on a copy of the tool, so a change of FTools, or of the width, opacity or
    // fill colour in FProps, has no effect on the next drawing until this has run. The polygon
    // type is the style of the polygon tool and 0 for other tools.
    TCanvasTool& T = FHost.CanvasInput().Tool();
    T.Type = FTools.ShapeType();
    T.StyleId = FTools.ShapeStyleId();
    T.PolygonType = FTools.ShapeType() == shPolygon ? FProps.StyleId : 0;
    T.OutWidth = FProps.OutWidth;
    T.Opacity = FProps.Opacity;
    T.FillColor = FProps.FillColor;
    if (OnToolSelected) OnToolSelected();
}

void TToolPanels::SyncShapeButtons()
{
    // Takes a snapshot of one group's buttons, lets Decide change it, and writes the result back.
    // States and Buttons run in parallel, so Decide must keep the number and order of the entries.
    auto Sync = [this](TToolGroup G, auto Decide) {
        std::vector<TToolButtonState> States;
        std::vector<TsfSkinSpeedButton*> Buttons;
        for (const TToolButtonDef& D : ToolButtonDefs()) {
            if (D.Group != G) continue;
            TsfSkinSpeedButton* B = Button(D.Name);
            States.push_back({D.Tag, B->Visible(), B->Down(), B->AllowAllUp()});
            Buttons.push_back(B);
        }
        Decide(States);
        for (size_t i = 0; i < Buttons.size(); ++i) {
            // AllowAllUp goes first, so that letting a button up is judged by the new rule and not
            // by the old one.
            Buttons[i]->SetAllowAllUp(States[i].AllowAllUp);
            if (Buttons[i]->Down() != States[i].Down) Buttons[i]->SetDown(States[i].Down);
        }
    };
    Sync(TToolGroup::Shape, [this](auto& S) { FTools.SyncShapeButtons(S); });
    auto ShowPair = [this](TToolSelection::TStacked Which, MainControl First, MainControl Second) {
        // Unchanged leaves both buttons as they are; otherwise exactly one of the two shows.
        if (Which == TToolSelection::TStacked::Unchanged) return;
        Button(First)->SetVisible(Which == TToolSelection::TStacked::First);
        Button(Second)->SetVisible(Which == TToolSelection::TStacked::Second);
    };
    // The stacked pairs are settled before the tools group is synchronised, because its snapshot
    // records which buttons are visible. In the other order the decision would rest on the button
    // that has just been hidden.
    ShowPair(FTools.HandPair(), MainControl::sbToolHand, MainControl::sbToolRuler);
    ShowPair(FTools.PencilPair(), MainControl::sbToolPencil, MainControl::sbToolBrush);
    Sync(TToolGroup::Tools, [this](auto& S) { FTools.SyncToolButtons(S); });
    Sync(TToolGroup::Selection, [this](auto& S) { FTools.SyncSelectionButtons(S); });
}

void TToolPanels::sbShape1Click(TObject* Sender)
{
    FHost.EndEffectDrawing();
    TImageDraw* Doc = FHost.Documents().Live();
    // Without a marked selection the chosen object is let go and redrawn, so that the new tool's
    // properties are not applied to it. A marked selection stays for the new tool to use.
    if (Doc && !Doc->SelectionExists()) {
        Doc->SelectShape(selNone, -1);
        Doc->Draw();
    }
    // The button's tag is the tool itself. Sender must be a component; PairItemClick passes the
    // button for this reason, not the menu item.
    SelectTool(static_cast<TShapeType>(dynamic_cast<TComponent*>(Sender)->Tag()));
    LoadToolProperties();
    SyncShapeButtons();
}

void TToolPanels::sbSelection0Click(TObject* Sender)
{
    FHost.EndEffectDrawing();
    TImageDraw* Doc = FHost.Documents().Live();
    if (Doc && !Doc->SelectionExists()) {
        Doc->SelectShape(selNone, -1);
        Doc->Draw();
    }
    bool ShowAutoColor = true;
    // The tag is a selection style here, not a tool. ToolSelected need not be called separately,
    // since LoadToolProperties does it.
    FTools.SelectSelectionStyle(Doc, dynamic_cast<TComponent*>(Sender)->Tag(), Tables(), ShowAutoColor);
    if (clFillColor) clFillColor->SetShowAutoColor(ShowAutoColor);
    LoadToolProperties();
    SyncShapeButtons();
}

void TToolPanels::DocumentShapeSelected()
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return;
    bool ShowAutoColor = true;
    const Integer Count = Doc->ObjectSelectedCount();
    // The tool follows the selected object first, so that the properties taken below belong to the
    // right tool.
    FTools.FollowSelection(Doc, Tables(), ShowAutoColor);
    if (clFillColor) clFillColor->SetShowAutoColor(ShowAutoColor);
    // One selected object shows its own properties and its place in the status bar. With none or
    // several, the bar falls back on the tool's stored values and the status texts are emptied.
    if (Count == 1 && Doc->Shape()) {
        TakeShapeProperties();
        RefreshPropertyControls();
        DocumentShapeModified();
        ToolSelected();
    } else {
        LoadToolProperties();
        ClearObjectStatus();
    }
    SyncShapeButtons();
}

void TToolPanels::DocumentProcessingDone(TProcessingMode Mode, bool Value)
{
    // A crop's result is kept in the flag. The size shown is refreshed after the three modes that
    // can change the picture's size; the others leave it.
    if (Mode == TProcessingMode::pmCrop) FRemindReplaceOriginal = Value;
    if (Mode == TProcessingMode::pmResize || Mode == TProcessingMode::pmTransform || Mode == TProcessingMode::pmCrop)
        FHost.Documents().ShowImageSizeInfo();
}

void TToolPanels::DocumentLoaded()
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return;
    // The handlers ask for the live document when they fire instead of holding this one, so the
    // controls show the document that is current at that moment.
    Doc->Events().OnShapeSelected = [this](TImageDraw*) { DocumentShapeSelected(); };
    Doc->Events().OnShapeModified = [this](TImageDraw*) { DocumentShapeModified(); };
    Doc->Events().OnGodoStart = [this](TImageDraw*, const String& State) { FHost.EffectRunStarted(State); };
    Doc->Events().OnProcessingDone = [this](TImageDraw*, TProcessingMode Mode, bool Value) {
        DocumentProcessingDone(Mode, Value);
    };
    Doc->Events().OnCountChanged = [this](TObject*) {
        if (TImageDraw* D = FHost.Documents().Live()) btnRestore->SetCaption(IntToStr(D->Count()));
    };
    // Only the count's own event puts a number on the button (no operation of
    // the document raises it): a load leaves the button's text.
    Doc->Events().OnTimeStringChanged = [this](TObject*) {
        if (TImageDraw* D = FHost.Documents().Live())
            FHost.Layout().PartAs<TLabel>(MainControl::lblMsg1)->SetCaption(D->TimeString());
    };
    if (OnDocumentBound) OnDocumentBound(*Doc);
    // The document remembers its tool and its selection style.
    TRow* Row = FHost.Documents().LiveRow();
    TShapeType Tool = FTools.ShapeType();
    // An empty cell means that no tool has been stored for this file, and the current tool stays.
    // A stored number has to lie from 0 to below shCustomStyle; other values are ignored in the
    // same way.
    if (Row && ToolCell::OpenFileTool < Row->ItemCount() && !Row->GetItem(ToolCell::OpenFileTool)->Text().empty()) {
        const Integer Kept = Row->GetItem(ToolCell::OpenFileTool)->Value();
        if (Kept >= 0 && Kept < shCustomStyle) Tool = static_cast<TShapeType>(Kept);
    }
    // The selection tool also needs its style, which plain SelectTool would not restore.
    if (Tool == shSelection && Row && ToolCell::OpenFileSelectionStyle < Row->ItemCount()) {
        bool ShowAutoColor = true;
        FTools.SelectSelectionStyle(Doc, Row->GetItem(ToolCell::OpenFileSelectionStyle)->Value(), Tables(),
                                    ShowAutoColor);
        ToolSelected();
    } else {
        SelectTool(Tool);
    }
    // Both branches have set the tool by now, so its properties can be loaded and the buttons
    // brought into line.
    LoadToolProperties();
    SyncShapeButtons();
}

// ---------------------------------------------------------------------------
// Long press on a stacked button

void TToolPanels::StartLongPress(Integer Pair)
{
    // The pair is kept in a field for the timer to read when it fires.
    FLongPressPair = Pair;
    SkinClock()->StartTimer(this, LongPressTimerId, ToolLongPress, [this] { LongPressTimer(); });
}

void TToolPanels::StopLongPress() { SkinClock()->StopTimer(this, LongPressTimerId); }

void TToolPanels::LongPressTimer()
{
    // The timer is stopped before the menu opens, so that holding the button longer does not open
    // it again.
    StopLongPress();
    const Integer Pair = FLongPressPair;
    if (Pair < 1 || Pair > 4) return;
    TsfSkinSpeedButton* B = Button(ToolPairMenu(Pair).FirstButton);
    TsfSkinSpeedButton* Other = Button(ToolPairMenu(Pair).SecondButton);
    // One button of the pair is hidden, and the menu opens at the upper right corner of the one
    // that shows.
    TsfSkinSpeedButton* Shown = B->Visible() ? B : Other;
    const TPoint P = Shown->ClientToScreen({Shown->Width(), 0});
    PairMenu(Pair)->Popup(P.X, P.Y);
}

void TToolPanels::PairMenuPopup(Integer Pair)
{
    const TToolPairMenu& M = ToolPairMenu(Pair);
    PairItem(Pair, false)->SetCaption(Button(M.FirstButton)->Hint());
    PairItem(Pair, true)->SetCaption(Button(M.SecondButton)->Hint());
    // The check mark follows the visible button, so the menu needs no record of the choice.
    const bool SecondShown = Button(M.SecondButton)->Visible();
    PairItem(Pair, false)->SetChecked(!SecondShown);
    PairItem(Pair, true)->SetChecked(SecondShown);
}

void TToolPanels::PairItemClick(Integer Pair, bool Second)
{
    const TToolPairMenu& M = ToolPairMenu(Pair);
    TsfSkinSpeedButton* Chosen = Button(Second ? M.SecondButton : M.FirstButton);
    TsfSkinSpeedButton* Partner = Button(Second ? M.FirstButton : M.SecondButton);
    // Pairs 1 and 2 are ordinary tools: the click selects the tool, and SyncShapeButtons then
    // shows the right button of the pair.
    if (Pair <= 2) {
        sbShape1Click(Chosen);
        return;
    }
    // The effect-brush pairs: the chosen brush shows and starts.
    if (Chosen->Visible() && Chosen->Down()) return;
    Chosen->SetVisible(true);
    Partner->SetVisible(false);
    // The button is put down by hand because a menu choice, unlike a real click, does not do so.
    // The host then finds it in the state a click would have left.
    Chosen->SetDown(true);
    FHost.EffectToolClick(Chosen);
}

// ---------------------------------------------------------------------------
// Property bar

void TToolPanels::LoadToolProperties()
{
    // The row's style goes to FTools before ToolSelected, or the canvas would get the new tool
    // with the former style.
    FProps = LoadToolProps(PropertyTable.get(), FTools.ShapeType());
    FTools.SetShapeStyleId(FProps.StyleId);
    ToolSelected();
    RefreshPropertyControls();
}

void TToolPanels::TakeShapeProperties()
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc || !Doc->Shape()) return;
    // Fills FProps from the selected object in place of the tool's row. It neither refreshes the
    // controls nor tells the canvas; DocumentShapeSelected does both afterwards.
    FProps = TakeShapeProps(*Doc->Shape(), PropertyTable.get());
    FTools.SetShapeStyleId(FProps.StyleId);
}

void TToolPanels::RefreshPropertyControls()
{
    if (!sliderOpacity) return;
    // Setting the controls below can raise their change events. While this flag is up the handlers
    // return at once; otherwise showing an object's values would write them back to the document
    // and save undo steps.
    FPending = true;
    TImageDraw* Doc = FHost.Documents().Live();
    // What shows depends on the tool, its style and the selected object; without a document the
    // last two arguments are nullptr and 0.
    const TPropertyVisibility V = PropertyVisibilityFor(FTools.ShapeType(), FTools.ShapeStyleId(),
                                                        Doc ? Doc->Shape() : nullptr,
                                                        Doc ? Doc->ObjectSelectedCount() : 0);
    for (auto* B : sbWidth) B->SetVisible(V.Width);
    sbWidthPageUp->SetVisible(V.Width);
    sbWidthPageDown->SetVisible(V.Width);
    sliderOpacity->SetVisible(V.Opacity);
    lblOpacity->SetVisible(V.Opacity);
    clColor->SetVisible(V.OutlineColor);
    clFillColor->SetVisible(V.FillColor);
    for (auto* B : sbArrow) B->SetVisible(V.Arrow);
    btnPenStyle->SetVisible(V.PenStyle);
    // The panels that exist so far show by the same table.
    using M = MainControl;
    const std::pair<MainControl, bool> Panels[] = {
        {M::pnlPropPencil, V.Pencil},           {M::pnlPropFill, V.Fill},           {M::pnlPropBrush, V.Brush},
        {M::pnlPropGradient, V.GradientPanel}, {M::pnlPropSelection0, V.Selection}, {M::pnlPropPolygon, V.Polygon},
        {M::pnlPropFreeShape, V.FreeShape},
    };
    for (auto [Name, Show] : Panels)
        if (FindMainPart(Name)) FHost.Layout().Part(Name)->SetVisible(Show);

    // The page is chosen so that the current width is on it, before the buttons are filled.
    FWidthPageIndex = WidthPageOf(FProps.OutWidth);
    ShowWidthPage();
    sliderOpacity->SetValue(FProps.Opacity);
    lblOpacity->SetCaption(OpacityText(FProps.Opacity));
    clColor->SetDrawColorMarker(FProps.IsOutline);
    // Without an outline only the marker is cleared and the button's colour is left alone. The
    // fill button below works the same way.
    if (FProps.IsOutline) clColor->SetColorValue(FProps.Color);
    clFillColor->SetDrawColorMarker(FProps.IsFill);
    if (FProps.IsFill) clFillColor->SetColorValue(FProps.FillColor);
    for (Integer i = 0; i < 3; ++i) sbArrow[i]->SetDown(FProps.ArrowType == i);
    btnPenStyle->SetItemIndex(FProps.PenStyle);
    // The owners of the other panels fill them while the flag is still up, so they can use it as a
    // guard too.
    if (OnFillPanels) OnFillPanels(V);
    FPending = false;
}

void TToolPanels::SetProperty(const String& Name, Integer Value, bool IsDraw)
{
    // Without a live document the change stays with the tool. IsDraw false lets a caller set
    // several properties and draw once with the last.
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->SetProperty(Name, Value, IsDraw);
}

void TToolPanels::ShowWidthPage()
{
    // The page is worked out anew from its index and the current width, so captions, lines and the
    // pressed button agree. The up button is disabled on page 0.
    const auto Page = StylePages::WidthPage(FWidthPageIndex, FProps.OutWidth);
    for (Integer i = 0; i < 5; ++i) {
        const StylePages::TWidthButton& W = Page[size_t(i)];
        sbWidth[i]->SetCaption(W.Caption);
        sbWidth[i]->SetImageIndex(W.ImageIndex);
        sbWidth[i]->SetDown(W.Down);
    }
    sbWidthPageUp->SetEnabled(FWidthPageIndex > 0);
}

void TToolPanels::sbWidthPageUpClick()
{
    if (FWidthPageIndex > 0) --FWidthPageIndex;
    ShowWidthPage();
}

void TToolPanels::sbWidthPageDownClick()
{
    ++FWidthPageIndex;
    ShowWidthPage();
}

void TToolPanels::sbWidthClick(Integer Tag)
{
    // The button's number alone is not enough: the same button stands for another width on another
    // page.
    const Integer W = WidthOfButton(Tag, FWidthPageIndex);
    FProps.OutWidth = W;
    if (FTools.ShapeType() != shNone)
        if (TRow* Row = ToolRow()) Row->GetItem(PropCell::OutWidth)->SetValue(W);
    // The canvas learns the width before the document is looked up, so that it also applies when
    // no picture is open.
    ToolSelected();
    // A click on the width already down keeps it down.
    ShowWidthPage();
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return;
    // The paint tools keep a width of their own, beside the property of the selected objects. One
    // undo step closes the click.
    Doc->PaintTools().SetProcessWidth(W);
    Doc->SetProperty(u"OutWidth", W, true);
    Doc->SaveUndo();
}

void TToolPanels::sliderOpacityChange()
{
    if (FPending) return;
    const Integer V = sliderOpacity->Value();
    lblOpacity->SetCaption(OpacityText(V));
    // FProps, the tool's row and the undo step wait for sliderOpacityChanged, so the values passed
    // on the way leave no trace there.
    SetProperty(u"Opacity", V, true);
}

void TToolPanels::sliderOpacityChanged()
{
    if (FPending) return;
    // Stores the final value and tells the canvas; the document already has it from
    // sliderOpacityChange, so just the undo step is left.
    FProps.Opacity = sliderOpacity->Value();
    if (FTools.ShapeType() != shNone)
        if (TRow* Row = ToolRow()) Row->GetItem(PropCell::Opacity)->SetValue(FProps.Opacity);
    ToolSelected();
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->SaveUndo();
}

void TToolPanels::clColorChangeColor()
{
    if (FPending) return;
    FProps.Color = clColor->ColorValue();
    // The marker stands for whether there is an outline at all; the colour is kept in the row even
    // when it is off. ToolSelected is not called, as the canvas tool takes no outline colour from
    // FProps.
    FProps.IsOutline = clColor->DrawColorMarker();
    if (FTools.ShapeType() != shNone)
        if (TRow* Row = ToolRow()) {
            Row->GetItem(PropCell::Color)->SetValue(static_cast<Integer>(FProps.Color));
            // Flags are written to the row as -1 for true and 0 for false, and the document gets
            // the same values below.
            Row->GetItem(PropCell::IsOutline)->SetValue(FProps.IsOutline ? -1 : 0);
        }
    // The colour is set without drawing and the flag then draws, so both show in one redraw. With
    // the outline off, the objects keep their former colour.
    if (FProps.IsOutline) SetProperty(u"Color", static_cast<Integer>(FProps.Color), false);
    SetProperty(u"IsOutline", FProps.IsOutline ? -1 : 0, true);
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->SaveUndo();
}

void TToolPanels::clFillColorChangeColor()
{
    if (FPending) return;
    FProps.FillColor = clFillColor->ColorValue();
    FProps.IsFill = clFillColor->DrawColorMarker();
    if (FTools.ShapeType() != shNone)
        if (TRow* Row = ToolRow()) {
            Row->GetItem(PropCell::FillColor)->SetValue(static_cast<Integer>(FProps.FillColor));
            Row->GetItem(PropCell::IsFill)->SetValue(FProps.IsFill ? -1 : 0);
        }
    // Unlike the outline, the fill colour is part of the canvas tool and has to be passed on.
    ToolSelected();
    if (FProps.IsFill) SetProperty(u"FillColor", static_cast<Integer>(FProps.FillColor), false);
    SetProperty(u"IsFill", FProps.IsFill ? -1 : 0, true);
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->SaveUndo();
}

void TToolPanels::sbArrowClick(Integer Tag)
{
    if (FPending) return;
    // The button's tag, 0 to 2, is the arrow type itself, and RefreshPropertyControls compares it
    // the same way.
    FProps.ArrowType = Tag;
    if (TRow* Row = ToolRow()) Row->GetItem(PropCell::ArrowType)->SetValue(Tag);
    SetProperty(u"ArrowType", Tag, true);
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->SaveUndo();
}

void TToolPanels::btnPenStyleHideTrackMenu()
{
    if (FPending) return;
    // Also runs when the menu closes without a new choice; the same style is then stored once
    // more.
    FProps.PenStyle = btnPenStyle->ItemIndex();
    if (FTools.ShapeType() != shNone)
        if (TRow* Row = ToolRow()) Row->GetItem(PropCell::PenStyle)->SetValue(FProps.PenStyle);
    SetProperty(u"PenStyle", FProps.PenStyle, true);
    if (TImageDraw* Doc = FHost.Documents().Live()) Doc->SaveUndo();
}

void TToolPanels::muSaveAsClick() { FHost.Documents().SaveAs(); }

void TToolPanels::ClearObjectStatus()
{
    if (lblObject) lblObject->SetCaption(String());
    if (lblAngle) lblAngle->SetCaption(String());
}

void TToolPanels::DocumentShapeModified()
{
    // The two labels are made together, so testing one is enough.
    if (!lblObject) return;
    TImageDraw* Doc = FHost.Documents().Live();
    TImgShape* S = Doc ? Doc->Shape() : nullptr;
    // Without a shape, or with one that ObjectDescribed turns down, both texts are emptied, so no
    // values of an earlier object remain.
    const bool Described = S && ObjectDescribed(*S);
    lblObject->SetCaption(Described ? ObjectText(*S) : String());
    lblAngle->SetCaption(Described ? AngleText(*S) : String());
    // A selection just made (by the wand too) can be feathered at once.
    if (OnShapeModified) OnShapeModified(Described);
}

namespace {
void ShowWhen(TControl* C, bool Visible)
{
    // Sets the property only on a real change, as IdleUpdate asks again and again and would
    // otherwise cause needless layout and painting. A null control is accepted.
    if (C && C->Visible() != Visible) C->SetVisible(Visible);
}
}  // namespace

void TToolPanels::IdleUpdate()
{
    // Idle calls can come before the property bar is made.
    if (!sbSave) return;
    TImageDraw* Doc = FHost.Documents().Live();
    // Status texts take room only while they say something.
    if (auto* L = FHost.Layout().PartAs<TLabel>(MainControl::lblMsg1)) ShowWhen(L, !L->Caption().empty());
    // The measuring panel: with the ruler tool, and as long as a measurement stands.
    const bool RulerOn = Doc && Doc->Guides().RulerEnabled();
    TCanvasRulers& Rulers = FHost.Rulers();
    if (TControl* Panel = Rulers.pnlPropRuler) {
        const bool Show = RulerOn || FTools.ShapeType() == shRuler;
        // The panel is placed just before it appears, since the window may have changed its size
        // while it was hidden.
        if (Show && !Panel->Visible()) PlaceRulerPanel();
        ShowWhen(Panel, Show);
    }
    if (Rulers.btnRulerClear && Rulers.btnRulerClear->Enabled() != RulerOn) Rulers.btnRulerClear->SetEnabled(RulerOn);
    // The buttons' state is computed from the document on each pass, so no other method has to
    // report a change. The tests below avoid repainting buttons that stay the same.
    const TIdleButtons B = IdleButtonsFor(Doc);
    if (sbSave->Enabled() != B.Save) sbSave->SetEnabled(B.Save);
    if (sbUndo->Enabled() != B.Undo) sbUndo->SetEnabled(B.Undo);
    if (sbRedo->Enabled() != B.Redo) sbRedo->SetEnabled(B.Redo);
    if (TOpenFileStrip* Strip = FHost.Documents().Strip()) Strip->TrackOpenFileDrag();
}

void TToolPanels::PlaceRulerPanel()
{
    // The window's layout puts it at the foot of the canvas, in its middle.
    FHost.Layout().LayoutRightPanel();
    // The layout sets just the place; the panel also has to lie above the canvas to be seen.
    if (TControl* Panel = FHost.Rulers().pnlPropRuler) Panel->BringToFront();
}
