/*
 * Runs the shadow, reflection and gradient choosers of the shape bar and the text panel.
 * CreateControls makes the controls and wraps the tool panels' OnFillPanels, so a refresh of the
 * bar reaches Fill, which stores the menu items and redraws the previews. A click goes the other
 * way: it can open a modal dialog on the tool's row of PropertyTable and the live document, then
 * writes the chosen mode with an undo step or puts the kept fields back. SyncProperties then
 * reloads the properties and refreshes the bar. CreateControls has to run before Fill and the
 * clicks, which use the pointers it sets.
 */
#include "shell/win/EffectPickers.h"

#include <algorithm>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/ShadowReflect.h"
#include "dialogs/win/CustomGradientForm.h"
#include "dialogs/win/GradientPaint.h"
#include "dialogs/win/ShadowReflectForms.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyMediaPack.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "shell/DialogPlaces.h"
#include "shell/GradientPanelCore.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/ToolPanels.h"
#include "framework/controls/win/ImgList.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/SkinData.h"

namespace {

// The tool's number is its row index in PropertyTable. The result is null when there is no table
// or it has too few rows, so callers test it before they open a dialog.
TRow* ToolRowOf(TToolPanels& Panels)
{
    TDataTable* T = PropertyTable.get();
    const TShapeType Tool = Panels.Tools().ShapeType();
    return T && Tool < T->ItemCount() ? T->GetItem(Tool) : nullptr;
}

// The object whose fields are kept for Cancel. With none or several selected this is null, and the
// shadow and reflection clicks then restore nothing.
TImgShape* OneSelected(TImageDraw* Doc) { return Doc && Doc->ObjectSelectedCount() == 1 ? Doc->Shape() : nullptr; }

}  // namespace

TEffectPickers::TEffectPickers(TForm& Window, TEffectPickersHost& Host) : FWindow(Window), FHost(Host) {}

TEffectPickers::~TEffectPickers() = default;

void TEffectPickers::CreateControls()
{
    // The panel must have its final width by now, as the previews are placed from its right edge.
    auto* Bar = FHost.Layout().PartAs<TWinControl>(MainControl::pnlShape);
    auto Preview = [&](MainControl Name, Integer Y) {  // Y: the top, in the bar's last column
        auto* I = FHost.Controls().Put(Name, new TImage32(&FWindow));
        // On a bar 300 wide the left edge is 266, which leaves 2 pixels free on the right.
        I->SetBounds(Bar->Width() - 34, Y, 32, 32);
        I->SetParent(Bar);
        I->Bitmap()->SetSize(32, 32);
        I->SetCursor(crHandPoint);
        return I;
    };
    imgShadow = Preview(MainControl::imgShadow, 1);
    // 35 is the shadow's top 1, plus its height 32, plus a gap of 2.
    imgReflect = Preview(MainControl::imgReflect, 35);
    imgShadow->OnClick = [this](TObject* S) { imgShadowClick(S); };
    imgReflect->OnClick = [this](TObject* S) { imgReflectClick(S); };
    MakeGradientMenus();
    // The bar's refresh fills the previews after the option panels.
    TToolPanels& Tools = FHost.ToolPanels();
    // The handler already set is kept and called first, since other groups hook the same event and
    // would miss their refresh otherwise. The new one captures this, so the tool panels must not
    // refresh once this object is gone.
    auto Before = Tools.OnFillPanels;
    Tools.OnFillPanels = [this, Before](const TPropertyVisibility& V) {
        if (Before) Before(V);
        Fill(V);
    };
}

TDataTable* TEffectPickers::ShadowThumbs()
{
    // The table is stored before the pack is read, so a pack that adds no rows is not read again
    // at each redraw.
    if (!FShadowThumbDT) {
        FShadowThumbDT = std::make_unique<TDataTable>();
        LoadShadowPack(FShadowThumbDT.get());
    }
    return FShadowThumbDT.get();
}

TDataTable* TEffectPickers::ReflectThumbs()
{
    if (!FReflectThumbDT) {
        FReflectThumbDT = std::make_unique<TDataTable>();
        LoadReflectionPack(FReflectThumbDT.get());
    }
    return FReflectThumbDT.get();
}

// The pictures of the gradient menus' two items: none (a crossed white
// box) and the object's own gradient (a strip).
TImageList* TEffectPickers::GradientMenuPictures()
{
    // One list serves both menus: the first call builds it and the second gets the same pointer.
    if (FGradientPictures) return FGradientPictures;
    FGradientPictures = new TImageList(&FWindow);
    FGradientPictures->SetSize(48, 20);
    TBitmap32 P;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    P.SetSize(48, 20);
    P.Clear(0xFFFFFFFF);
    P.FrameRectS(0, 0, 48, 20, 0xFF808080);
    // The diagonal ends at 47, 19 because those are the last column and row of a 48 by 20 picture.
    P.LineS(0, 0, 47, 19, 0xFFFF0000);
    B.Assign(&P);
    // The order of the two Add calls matters: index 0 becomes the empty box and index 1 the strip,
    // the numbers MakeGradientMenus gives its items.
    FGradientPictures->Add(&B);
    P.Clear(0xFFFFFFFF);
    TGradientBlend Blend;
    Blend.Colors = {TGPColor{0xFF000000}, TGPColor{0xFFFFFFFF}};
    Blend.Positions = {0.0f, 1.0f};
    PaintGradient(P, TRect{0, 0, 48, 20}, Blend, false);
    // The frame comes after the gradient, which fills the whole rectangle and would paint over it.
    P.FrameRectS(0, 0, 48, 20, 0xFF808080);
    B.Assign(&P);
    FGradientPictures->Add(&B);
    return FGradientPictures;
}

void TEffectPickers::MakeGradientMenus()
{
    // Builds one button with its menu. Menu is a reference to the member, so the member is already
    // set when the lines after the call attach OnItemClick.
    auto Make = [&](TWinControl* Parent, MainControl Name, MainControl MenuName, Integer X, Integer Y, Integer W,
                    TsfSkinImagesMenu*& Menu) {
        auto* B = FHost.Controls().Put(Name, new TsfSkinMenuSpeedButton(&FWindow));
        B->SetSkinData(FHost.SkinData());
        B->SetUseSkinSize(false);
        B->SetFlat(true);
        B->SetCaption(GetLangText(MainText::GradientButton));
        B->SetHint(GetLangText(MainText::GradientStyle));
        B->SetShowHint(true);
        B->SetBounds(X, Y, W, 24);
        B->SetParent(Parent);
        Menu = FHost.Controls().Put(MenuName, new TsfSkinImagesMenu(&FWindow));
        Menu->SetSkinData(FHost.SkinData());
        Menu->SetImages(GradientMenuPictures());
        Menu->SetColumnsCount(1);
        // The positions carry meaning: GradientItemClick opens the dialog for item 1, and Fill
        // clamps to 0 and 1. Another item would need changes in both.
        Menu->AddItem(0, GetLangText(MainText::NoGradient), false, clNone);
        Menu->AddItem(1, GetLangText(MainText::GradientSettingsMenu), false, clNone);
        B->SetSkinImagesMenu(Menu);
        return B;
    };
    sbGradient = Make(FHost.Layout().PartAs<TWinControl>(MainControl::pnlShape), MainControl::sbGradient,
                      MainControl::ImagesMenuGradient, 236, 64, 62, ImagesMenuGradient);
    ImagesMenuGradient->OnItemClick = [this](TObject*) {
        ImagesMenuGradientItemClick(ImagesMenuGradient->ItemIndex());
    };
    // The text panel may be absent. Its button and menu pointers then stay null, which is why Fill
    // tests the menu first.
    if (auto* Text = FHost.Layout().PartAs<TWinControl>(MainControl::pnlText)) {
        sbTextGradient = Make(Text, MainControl::sbTextGradient, MainControl::ImagesMenuTextGradient, 146, 46, 70,
                              ImagesMenuTextGradient);
        ImagesMenuTextGradient->OnItemClick = [this](TObject*) {
            ImagesMenuTextGradientItemClick(ImagesMenuTextGradient->ItemIndex());
        };
    }
}

void TEffectPickers::Fill(const TPropertyVisibility& V)
{
    const TShapeProps& P = FHost.ToolPanels().Props();
    // Only the bar's button is switched here; the text button is a child of pnlText and goes with
    // that panel.
    sbGradient->SetVisible(V.Gradient);
    // The clamp keeps the stored item within the menu's two: a result of 2 becomes 1, and -1
    // becomes 0.
    ImagesMenuGradient->StoreItemIndex(std::clamp(GradientMenuItem(P.GradientMode), 0, 1));
    if (ImagesMenuTextGradient)
        ImagesMenuTextGradient->StoreItemIndex(std::clamp(TextGradientMenuItem(P.TextGradientMode), 0, 1));
    imgShadow->SetVisible(V.ShadowReflect);
    imgReflect->SetVisible(V.ShadowReflect);
    // Hidden previews are not redrawn, which also puts off loading the packs. They are drawn by
    // the next Fill that shows them.
    if (!V.ShadowReflect) return;
    DrawShadowPreview();
    DrawReflectPreview();
}

namespace {
void DrawPreview(TImage32* Image, TCustomBitmap32* Picture, TCustomBitmap32* BackPicture, TColor Back)
{
    TBitmap32* B = Image->Bitmap();
    // The clear removes the last picture, which would otherwise remain when the new mode has none.
    // The layers then go on from back to front.
    B->Clear(ColorToColor32(Back));
    if (BackPicture) BackPicture->DrawTo(B, 0, 0);
    // A pack that is missing leaves the background alone.
    if (Picture) Picture->DrawTo(B, 0, 0);
    Image->Invalidate();
}
}  // namespace

// Slot and Tried belong together, one pair for each preview. The skin name is tested on each call,
// so after a change of skin the loaded picture stays in Slot and is used again when "Charm"
// returns.
TBitmap32* TEffectPickers::CharmBack(std::unique_ptr<TBitmap32>& Slot, bool& Tried, const String& Name)
{
    // The skin the window wears (the settings may name one that could not be read).
    if (!FHost.SkinData() || FHost.SkinData()->SkinName != u"Charm") return nullptr;
    if (!Tried) {
        // Set before the load, so a picture that cannot be read is tried once and not at each
        // redraw.
        Tried = true;
        auto B = std::make_unique<TBitmap32>();
        try {
            B->LoadFromResourceName(reinterpret_cast<NativeUInt>(GetModuleHandleW(nullptr)), Name);
            // Opaque drawing replaces the flat colour instead of blending with it.
            B->SetDrawMode(dmOpaque);
            if (!B->Empty()) Slot = std::move(B);
        } catch (const Exception&) {
            // A program without the picture shows the flat colour.
        }
    }
    return Slot.get();
}

void TEffectPickers::DrawShadowPreview()
{
    // The method is public and may be called before CreateControls has made the image; it then
    // does nothing.
    if (!imgShadow) return;
    DrawPreview(imgShadow, PreviewPicture(ShadowThumbs(), ShadowPreviewRow(FHost.ToolPanels().Props().ShadowMode)),
                CharmBack(FBitmap_ShadowBack, FShadowBackTried, u"ImageCharmSkinShadowBack"),
                FHost.PanelBackColor());
}

void TEffectPickers::DrawReflectPreview()
{
    if (!imgReflect) return;
    DrawPreview(imgReflect,
                PreviewPicture(ReflectThumbs(), ReflectPreviewRow(FHost.ToolPanels().Props().ReflectMode)),
                CharmBack(FBitmap_ReflectBack, FReflectBackTried, u"ImageCharmSkinReflectBack"),
                FHost.PanelBackColor());
}

// A current object gives its own properties; otherwise they come from the tool's row in
// PropertyTable. A click must therefore write its result to the object or the row before it calls
// this.
void TEffectPickers::SyncProperties()
{
    TToolPanels& Tools = FHost.ToolPanels();
    TImageDraw* Doc = FHost.Documents().Live();
    if (Doc && Doc->Shape())
        Tools.TakeShapeProperties();
    else
        Tools.ShapeProps() = LoadToolProps(PropertyTable.get(), Tools.Tools().ShapeType());
    Tools.RefreshPropertyControls();
}

// Both dialogs open where either was last left, and are freed before the
// main window takes over again.
Integer TEffectPickers::ShowAtShadowPlace(std::unique_ptr<TForm> Dialog)
{
    // With poDesigned the form keeps the Left and Top set below instead of choosing its own place.
    Dialog->SetPosition(poDesigned);
    Dialog->SetLeft(FHost.DialogPlaces().Shadow.X);
    Dialog->SetTop(FHost.DialogPlaces().Shadow.Y);
    if (OnDialogShown) OnDialogShown(*Dialog);
    const Integer Result = Dialog->ShowModal();
    // Read while the dialog still exists, and stored after OK and Cancel alike. The gradient
    // dialog also comes through here, so it shares the place.
    FHost.DialogPlaces().Shadow = {Dialog->Left(), Dialog->Top()};
    return Result;
}

void TEffectPickers::imgShadowClick(TObject*)
{
    TRow* Row = ToolRowOf(FHost.ToolPanels());
    if (!Row) return;
    TImageDraw* Doc = FHost.Documents().Live();
    TImgShape* Shape = OneSelected(Doc);
    // Copied before the dialog opens, because the dialog changes the object while it is shown.
    const TShadowFields Kept = Shape ? KeepShadow(*Shape) : TShadowFields{};
    const Integer Result = ShowAtShadowPlace(
        std::make_unique<TfrmCustomShadow>(Application, FHost.SkinData(), &FHost.Services(), Doc, *Row));
    FHost.AfterModalDialog();
    if (Result == mrOk) {
        const Integer Mode = Row->GetItem(ShadowCell::Mode)->Value();
        // Props still holds the mode from before the dialog. Going from 2 to 5 updates the tool's
        // properties, applies 5 to the document and then saves undo; staying at 2 skips all three.
        if (Mode != FHost.ToolPanels().Props().ShadowMode && Doc) {
            FHost.ToolPanels().ShapeProps().ShadowMode = Mode;
            Doc->SetProperty(u"ShadowMode", Mode, true);
            Doc->SaveUndo();
        }
    } else if (Shape && Doc) {
        // Cancel: the object as it was, and nothing for undo.
        RestoreShadow(*Shape, Kept);
        Doc->Draw();
    }
    SyncProperties();
}

// Takes the same steps as imgShadowClick, with the reflection's cell, fields and mode, so a change
// to the order in one most likely belongs in the other.
void TEffectPickers::imgReflectClick(TObject*)
{
    TRow* Row = ToolRowOf(FHost.ToolPanels());
    if (!Row) return;
    TImageDraw* Doc = FHost.Documents().Live();
    TImgShape* Shape = OneSelected(Doc);
    const TReflectFields Kept = Shape ? KeepReflect(*Shape) : TReflectFields{};
    const Integer Result =
        ShowAtShadowPlace(std::make_unique<TfrmCustomReflect>(Application, FHost.SkinData(), Doc, *Row));
    FHost.AfterModalDialog();
    if (Result == mrOk) {
        const Integer Mode = Row->GetItem(ReflectCell::Mode)->Value();
        if (Mode != FHost.ToolPanels().Props().ReflectMode && Doc) {
            FHost.ToolPanels().ShapeProps().ReflectMode = Mode;
            Doc->SetProperty(u"ReflectMode", Mode, true);
            Doc->SaveUndo();
        }
    } else if (Shape && Doc) {
        // The fields go back before Draw, so the canvas shows the object without the dialog's
        // changes.
        RestoreReflect(*Shape, Kept);
        Doc->Draw();
    }
    SyncProperties();
}

void TEffectPickers::ImagesMenuGradientItemClick(Integer Item) { GradientItemClick(Item, false); }

void TEffectPickers::ImagesMenuTextGradientItemClick(Integer Item) { GradientItemClick(Item, true); }

// Serves both menus, with IsText choosing the text or the shape gradient throughout. Item 0 goes
// straight to the mode; item 1 first shows the dialog and goes on only after OK.
void TEffectPickers::GradientItemClick(Integer Item, bool IsText)
{
    // A negative index means that no item was chosen.
    if (Item < 0) return;
    TRow* Row = ToolRowOf(FHost.ToolPanels());
    TImageDraw* Doc = FHost.Documents().Live();
    TToolPanels& Tools = FHost.ToolPanels();
    const TShapeType Tool = Tools.Tools().ShapeType();
    bool Confirmed = false;
    if (Item == 1 && Row && GradientObjTable) {
        TImgShape* Current = Doc ? Doc->Shape() : nullptr;
        const TGradientFields Kept = Current ? KeepGradient(*Current, IsText) : TGradientFields{};
        const Integer Result = ShowAtShadowPlace(std::make_unique<TfrmCustomGradient>(
            Application, FHost.SkinData(), &FHost.Services(), Doc, *Row, *GradientObjTable,
            Tool == shArrow || Tool == shLine, IsText));
        FHost.AfterModalDialog();
        if (Result != mrOk) {
            // Cancel: the object as it was, and nothing for undo.
            if (Current && Doc) {
                RestoreGradient(*Current, Kept, IsText);
                Doc->Draw();
            }
            SyncProperties();
            return;
        }
        // OK can bring new colours under the same mode, so the test for an unchanged mode below
        // must not end the work.
        Confirmed = true;
    }
    const Integer Mode = IsText ? TextGradientModeOfItem(Item) : GradientModeOfItem(Item);
    // A reference into the tool's properties, so the assignment below changes them directly.
    Integer& Current = IsText ? Tools.ShapeProps().TextGradientMode : Tools.ShapeProps().GradientMode;
    if (!Confirmed && Mode == Current) return;
    Current = Mode;
    if (Tool != shNone && Row) {
        // A row may be too short for this cell. With Cell 40 and 38 items, three empty cells are
        // added, so that index 40 exists. The row has to hold the mode before SyncProperties,
        // which reads it back when no object is current.
        const Integer Cell = IsText ? PropCell::TextGradientMode : PropCell::GradientMode;
        while (Row->ItemCount() <= Cell) Row->AddItem(String());
        Row->GetItem(Cell)->SetValue(Mode);
    }
    // Without a document the choice is still kept in the tool's row.
    if (Doc) {
        Doc->SetProperty(IsText ? u"TextGradientMode" : u"GradientMode", Mode, true);
        Doc->SaveUndo();
    }
    SyncProperties();
}
