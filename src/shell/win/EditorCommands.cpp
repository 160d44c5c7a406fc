/*
 * Builds the editor's popup menus and the command buttons of the top bar, and carries out their
 * commands on the live document. A typical handler fetches the document through Live, returns if
 * there is none, acts through one of the document's parts, then redraws and records an undo state.
 * Related items share a handler and are told apart by their tag. Dialogs come in as callbacks:
 * ShowOfferedCommands hides a command whose callback is unset, and handlers that go on editing
 * after a dialog fetch the document again.
 */
#include "shell/win/EditorCommands.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "document/CanvasCommands.h"
#include "document/ImageClipboard.h"
#include "document/ImageDraw.h"
#include "document/ImagePolygon.h"
#include "document/ImageSelection.h"
#include "document/ImageSmall.h"
#include "document/ObjectCounts.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyStrUtils.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/Printers.h"
#include "framework/controls/MenusCore.h"
#include "framework/graphics/PictureLimit.h"
#include "shell/EditMenuRules.h"
#include "shell/ImageCommandRules.h"
#include "shell/MainLifecycle.h"
#include "shell/win/BusyCursor.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinMenus.h"

#include <shellapi.h>

namespace {

using H = TEditorCommands;

// The picture of a file the user chose, or null when it gives none. Why not
// (a picture over the limit names it), or that a damaged one was taken as far
// as it decoded, is said as opening a file says it.
std::unique_ptr<TBitmap32> ReadChosenPicture(const String& File, TDocumentPrompts& Prompts)
{
    // The alpha flag and bit depth are only needed to make the call. The status and the bitmap
    // decide the outcome.
    bool HasAlpha = false;
    Integer BitDepth = -1;
    TImageLoadStatus Status;
    std::unique_ptr<TBitmap32> B = LoadImageToBitmap32(File, HasAlpha, BitDepth, &Status);
    const TPictureRefusal Fault = PictureRefusal(File, Status, B.get());
    if (!Fault.Text.empty()) Prompts.ShowMessage(Fault.Text);
    // Refusal is tested apart from the message, because a partly decoded picture can have a
    // message and still be returned. An empty bitmap counts as none, so callers need only test for
    // null.
    if (Fault.Refused() || !B || B->Empty()) return nullptr;
    return B;
}

// Width of a full button slot in pixels. With the gap of 2, columns step by 70, and four of them
// give the panel its width of 4 * 70 + 2 = 282. New and open take half a slot each.
constexpr Integer CommandButtonWidth = 68;

// The pattern list stands twice: before the bar as part of the text shown, after it as the filter
// that is applied. A new picture type has to be added in both places.
String PictureFilter()
{
    return GetLangText(MainText::PictureFiles) +
           u" (*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif";
}

}  // namespace

// The order matters. CreateButtons hands the finished popup menus to the menu buttons, so the
// menus come first, and ShowOfferedCommands looks up both buttons and menu items, so it comes
// last.
TEditorCommands::TEditorCommands(TForm& Window, TEditorCommandsHost& Host) : FWindow(Window), FHost(Host)
{
    BuildEditMenu();
    BuildOtherMenus();
    CreateButtons();
    ShowOfferedCommands();
}

// Throws instead of returning null, so callers use the result without a test. Asking for an item
// before the method that creates it has run therefore ends in an exception.
TMenuItem* TEditorCommands::Item(MainControl Name) const
{
    auto* Item = FHost.Controls().As<TMenuItem>(Name);
    if (!Item) throw EListError(String(u"No menu item named ") + MainControlName(Name));
    return Item;
}

// Registers the new item in the window's control slots, which is what lets Item find it later by
// its MainControl value.
TMenuItem* TEditorCommands::AddItem(TMenuItem* Parent, MainControl Name, const String& Caption, NativeInt Tag,
                                    const String& ShortCut, void (TEditorCommands::*Handler)(TObject*))
{
    return AddItem(Parent, FHost.Controls().Put(Name, new TMenuItem(Parent)), Caption, Tag, ShortCut, Handler);
}

// For items made in a loop that have no slot of their own, such as the ratios and crop sizes. Item
// can't find these: they are reached through their parent or a pointer kept at creation.
TMenuItem* TEditorCommands::AddItem(TMenuItem* Parent, const String& Name, const String& Caption, NativeInt Tag,
                                    const String& ShortCut, void (TEditorCommands::*Handler)(TObject*))
{
    auto* Item = new TMenuItem(Parent);
    Item->SetName(Name);
    return AddItem(Parent, Item, Caption, Tag, ShortCut, Handler);
}

// The common end of the other two overloads. The tag acts as the handler's argument: the two flips
// (0 and 1) or the six alignments (0 to 5) share a handler and differ there only in this number.
TMenuItem* TEditorCommands::AddItem(TMenuItem* Parent, TMenuItem* Item, const String& Caption, NativeInt Tag,
                                    const String& ShortCut, void (TEditorCommands::*Handler)(TObject*))
{
    Item->SetCaption(Caption);
    Item->SetTag(Tag);
    // Shown only: the canvas's key hook runs these commands.
    if (!ShortCut.empty()) Item->SetShortCut(TextToShortCut(ShortCut));
    // A null handler leaves OnClick unset. That suits plain submenu parents such as muFlip, and
    // muShowRulers, which is given its own OnClick afterwards.
    if (Handler) Item->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    Parent->Add(Item);
    return Item;
}

// A caption of a single hyphen is what makes a menu item a separator line.
void TEditorCommands::AddLine(TMenuItem* Parent)
{
    auto* Line = new TMenuItem(Parent);
    Line->SetCaption(u"-");
    Parent->Add(Line);
}

// Creates the whole tree, whatever the document's state. Which items are seen, enabled or ticked
// is settled later, each time pmEditPopup runs.
void TEditorCommands::BuildEditMenu()
{
    using MC = MainControl;
    pmEdit = FHost.Controls().Put(MC::pmEdit, new TsfSkinPopupMenu(&FWindow));
    pmEdit->SetSkinData(FHost.SkinData());
    pmEdit->OnPopup = [this](TObject* Sender) { pmEditPopup(Sender); };
    pmEdit->OnMenuClose = [this](TObject*) { FHost.CanvasInput().Core().EditMenuClosed(); };
    TMenuItem* M = pmEdit->Items();

    AddItem(M, MC::muCreateNewImage, GetLangText(MainText::NewPictureFromSelection), 0, String(),
            &H::muCreateNewImageClick);
    AddItem(M, MC::muCrop, GetLangText(MainText::EditCrop), 0, String(), &H::muCropClick);
    AddItem(M, MC::muReplaceBy, GetLangText(MainText::ReplacePicture), 0, String(), &H::muReplaceByClick);
    // These two flips act on the current picture object. The pair in the rotate menu turns the
    // whole picture through muFlipHorzClick.
    TMenuItem* Flip = AddItem(M, MC::muFlip, GetLangText(MainText::Flip), 0, String(), nullptr);
    AddItem(Flip, MC::muShapeFlipHorz, GetLangText(MainText::FlipHorizontally), 0, String(), &H::muShapeFlipHorzClick);
    AddItem(Flip, MC::muShapeFlipVert, GetLangText(MainText::FlipVertically), 1, String(), &H::muShapeFlipHorzClick);
    AddLine(M);
    TMenuItem* Order = AddItem(M, MC::muOrder, GetLangText(MainText::Arrange), 0, String(), nullptr);
    AddItem(Order, MC::muBringToFront, GetLangText(MainText::BringToFront), 0, String(), &H::muBringToFrontClick);
    AddItem(Order, MC::muBringForward, GetLangText(MainText::BringForward), 0, String(), &H::muBringForwardClick);
    AddItem(Order, MC::muSendBackward, GetLangText(MainText::SendBackward), 0, String(), &H::muSendBackwardClick);
    AddItem(Order, MC::muSendToBack, GetLangText(MainText::SendToBack), 0, String(), &H::muSendToBackClick);
    TMenuItem* Align = AddItem(M, MC::muAlign, GetLangText(MainText::Align), 0, String(), nullptr);
    const MainControl AlignNames[6] = {MC::muAlignLeft, MC::muAlignCenter, MC::muAlignRight,
                                     MC::muAlignTop,  MC::muAlignMiddle, MC::muAlignBottom};
    for (Integer I = 0; I < 6; ++I)
        AddItem(Align, AlignNames[I], GetLangText(MainText::AlignLeft, I), I, String(), &H::muAlignLeftClick);
    AddLine(M);
    AddItem(M, MC::muCut, GetLangText(MainText::Cut), 0, u"Ctrl+X", &H::muCutClick);
    AddItem(M, MC::muCopy, GetLangText(MainText::EditCopy), 0, u"Ctrl+C", &H::muCopyClick);
    AddItem(M, MC::muCopyToClipboard, GetLangText(MainText::CopyToClipboard), 0, String(), &H::muCopyToClipboardClick);
    AddItem(M, MC::muCopyMerged, GetLangText(MainText::CopyMerged), 0, u"Ctrl+B", &H::muCopyMergedClick);
    AddItem(M, MC::muPaste, GetLangText(MainText::Paste), 0, u"Ctrl+V", &H::muPasteClick);
    AddItem(M, MC::muDelete, GetLangText(MainText::EditDelete), 0, u"Del", &H::muDeleteClick);
    AddLine(M);
    AddItem(M, MC::muCopyProperty, GetLangText(MainText::CopyProperties), 0, String(), &H::muCopyPropertyClick);
    TMenuItem* PasteProp =
        AddItem(M, MC::muPasteProperty, GetLangText(MainText::PasteProperties), 0, String(), nullptr);
    // Paired by index with PropItems below, and the index becomes the tag handed to PasteProperty.
    // Index 4, for example, joins the fill colour text, muPasteProp4 and PasteProperty(4). Moving
    // an entry in one array alone would paste another property than the caption says.
    const MainText PropTexts[9] = {MainText::AllProperties,   MainText::OutlineColour,    MainText::OutlineWidth,
                                   MainText::LineStyle,       MainText::FillColour,       MainText::OpacityProperty,
                                   MainText::ShadowEffect,    MainText::ReflectionEffect, MainText::GradientEffect};
    const MainControl PropItems[9] = {MC::muPasteProp0, MC::muPasteProp1, MC::muPasteProp2,
                                      MC::muPasteProp3, MC::muPasteProp4, MC::muPasteProp5,
                                      MC::muPasteProp6, MC::muPasteProp7, MC::muPasteProp8};
    for (Integer I = 0; I < 9; ++I) {
        AddItem(PasteProp, PropItems[I], GetLangText(PropTexts[I]), I, String(), &H::muPasteProp0Click);
    }
    AddLine(M);
    AddItem(M, MC::muSelectImageAll, GetLangText(MainText::SelectWholePicture), 0, String(), &H::muSelectImageAllClick);
    AddItem(M, MC::muSelectImageInvert, GetLangText(MainText::EditInvertSelection), 0, String(),
            &H::muSelectImageInvertClick);
    AddLine(M);
    AddItem(M, MC::muFlatten, GetLangText(MainText::MergeIntoPicture), 0, u"Ctrl+M", &H::muFlattenClick);
    AddItem(M, MC::muFlattenAll, GetLangText(MainText::MergeAllIntoPicture), 0, String(), &H::muFlattenAllClick);
    AddLine(M);
    AddItem(M, MC::muSelectAllObjects, GetLangText(MainText::SelectAllObjects), 0, u"Ctrl+A",
            &H::muSelectAllObjectsClick);
    AddItem(M, MC::muSelectSameType, GetLangText(MainText::SelectSameKind), 0, String(), &H::muSelectSameTypeClick);
    AddItem(M, MC::muConvertToBitmapObject, GetLangText(MainText::ConvertToPictureObject), 0, String(), nullptr)
        ->SetVisible(false);
    AddLine(M);
    // The tags of the ratio items are the values of FCropRatioIndex: -1 for free, 0 for the
    // picture's own ratio, 1 to 9 for the fixed list. The parent of that list has a handler of its
    // own, which only sets the ticks.
    AddItem(M, MC::muCropNoRestraint, GetLangText(MainText::FreeRatio), -1, String(), &H::muCropNoRestraintClick);
    AddItem(M, MC::muCropOriginalRatio, GetLangText(MainText::RatioOfPicture), 0, String(), &H::muCropNoRestraintClick);
    TMenuItem* Ratio = AddItem(M, MC::muCropRestrainRatio, GetLangText(MainText::FixedRatio), 0, String(),
                               &H::muCropRestrainRatioClick);
    const char16_t* Ratios[9] = {u"1:1", u"2:3", u"3:4", u"4:5", u"5:7", u"3:2", u"4:3", u"16:9", u"16:10"};
    // Starts at 1 because 0 already means the picture's ratio, hence the I - 1 for the text. I = 2
    // gives muCropRatio2 with the caption 2:3 and the tag 2.
    for (Integer I = 1; I <= 9; ++I) {
        AddItem(Ratio, u"muCropRatio" + IntToStr(I), Ratios[I - 1], I, String(), &H::muCropNoRestraintClick);
    }
    AddItem(M, MC::muSaveCropSize, GetLangText(MainText::SaveCropSize), 0, String(), &H::muSaveCropSizeClick);
    TMenuItem* Sizes =
        AddItem(M, MC::muLoadCropSize, GetLangText(MainText::ApplyCropSize), 0, String(), &H::muLoadCropSizeClick);
    // The entries are made once with empty captions, and muLoadCropSizeClick fills or hides them.
    // Names count from 1 but tags from 0, so muCropSize1 stands for row 0 of the crop size table.
    for (Integer I = 0; I < MaxCropSizes; ++I) {
        FCropSizeItems[I] =
            AddItem(Sizes, u"muCropSize" + IntToStr(I + 1), String(), I, String(), &H::muCropSize1Click);
    }
    AddLine(M);
    AddItem(M, MC::muLoadSelection, GetLangText(MainText::LoadSelection), 0, String(), nullptr);
    AddItem(M, MC::muSaveSelection, GetLangText(MainText::SaveSelection), 0, String(), nullptr);
    AddLine(M);
    TMenuItem* Guides = AddItem(M, MC::muGuides, GetLangText(MainText::Guides), 0, String(), &H::muGuidesClick);
    AddItem(Guides, MC::muHorzGuides, GetLangText(MainText::AddHorizontalGuide), 0, String(), &H::muHorzGuidesClick);
    AddItem(Guides, MC::muVertGuides, GetLangText(MainText::AddVerticalGuide), 0, String(), &H::muVertGuidesClick);
    AddItem(Guides, MC::muClearGuides, GetLangText(MainText::ClearGuides), 0, String(), &H::muClearGuidesClick);
    // With auto check the item changes its own tick before OnClick runs, so muLockGuidesClick
    // reads the new state from the item and must not toggle it again.
    AddItem(Guides, MC::muLockGuides, GetLangText(MainText::LockGuides), 0, String(), &H::muLockGuidesClick)
        ->SetAutoCheck(true);
}

void TEditorCommands::BuildOtherMenus()
{
    using MC = MainControl;
    // Makes a skinned popup menu and registers it in its slot. The caller adds the items and the
    // OnPopup handler.
    auto Menu = [this](MainControl Name) {
        auto* P = FHost.Controls().Put(Name, new TsfSkinPopupMenu(&FWindow));
        P->SetSkinData(FHost.SkinData());
        return P;
    };
    pmRotate = Menu(MC::pmRotate);
    // Opening it refreshes the edit menu's items as well.
    pmRotate->OnPopup = [this](TObject* Sender) { pmEditPopup(Sender); };
    TMenuItem* R = pmRotate->Items();
    // Tags 0, 1 and 2 reach Canvas().Rotate as left, right and half a turn. The custom rotation
    // has its own handler, which does not read the tag.
    AddItem(R, MC::muRotateLeft90, GetLangText(MainText::Rotate90Left), 0, String(), &H::muRotateLeft90Click);
    AddItem(R, MC::muRotateRight90, GetLangText(MainText::Rotate90Right), 1, String(), &H::muRotateLeft90Click);
    AddItem(R, MC::muRotate180, GetLangText(MainText::Rotate180), 2, String(), &H::muRotateLeft90Click);
    AddItem(R, MC::muRotateCustom, GetLangText(MainText::CustomRotation) + u"...", 0, String(),
            &H::muRotateCustomClick);
    AddLine(R);
    AddItem(R, MC::muFlipHorz, GetLangText(MainText::FlipHorizontally), 0, String(), &H::muFlipHorzClick);
    AddItem(R, MC::muFlipVert, GetLangText(MainText::FlipVertically), 1, String(), &H::muFlipHorzClick);

    pmPaste = Menu(MC::pmPaste);
    pmPaste->OnPopup = [this](TObject* Sender) { pmPastePopup(Sender); };
    AddItem(pmPaste->Items(), MC::muPasteImage, GetLangText(MainText::PasteCopiedPicture), 0, String(),
            &H::muPasteImageClick);
    AddItem(pmPaste->Items(), MC::muPasteImageFromClipboard, GetLangText(MainText::PasteFromClipboard), 0, String(),
            &H::muPasteImageFromClipboardClick);
    AddItem(pmPaste->Items(), MC::muPasteImageFromFile, GetLangText(MainText::PasteFromFile), 1, String(),
            &H::muPasteImageFromFileClick);

    pmMore = Menu(MC::pmMore);
    pmMore->OnPopup = [this](TObject* Sender) { pmMorePopup(Sender); };
    TMenuItem* More = pmMore->Items();
    AddItem(More, MC::muImageSize, GetLangText(MainText::PictureSizeMenu), 0, String(), &H::muImageSizeClick);
    AddItem(More, MC::muImageTransform, GetLangText(MainText::Transform), 0, String(), &H::muImageTransformClick);
    AddItem(More, MC::muImageSkew, GetLangText(MainText::Skew), 0, String(), &H::muImageSkewClick);
    AddLine(More);
    // These three share a handler: tag 0 opens the adjustment dialog, while 1 (greyscale) and 2
    // (invert) run at once.
    AddItem(More, MC::muColorAdjust, GetLangText(MainText::ColourAdjustment), 0, String(), &H::muColorAdjustClick);
    AddItem(More, MC::muGrayscale, GetLangText(MainText::Greyscale), 1, String(), &H::muColorAdjustClick);
    AddItem(More, MC::muInvert, GetLangText(MainText::InvertColours), 2, String(), &H::muColorAdjustClick);
    AddItem(More, MC::muBatchProcess, GetLangText(MainText::BatchProcessing), 0, String(), &H::muBatchProcessClick);
    AddLine(More);
    AddItem(More, MC::muWatermark, GetLangText(BatchText::WatermarkMenu), 0, String(), &H::muWatermarkClick);
    AddLine(More);
    AddItem(More, MC::muReplaceOriginal, GetLangText(MainText::ReplaceOriginal), 0, String(),
            &H::muReplaceOriginalClick);
    AddItem(More, MC::muExportOriginal, GetLangText(MainText::ExportOriginal), 0, String(), &H::muExportOriginalClick);
    TMenuItem* Rulers = AddItem(More, MC::muShowRulers, String(), 0, String(), nullptr);
    Rulers->SetAutoCheck(true);
    Rulers->SetVisible(false);
    // Set by hand because the handler belongs to the rulers, and AddItem only takes members of
    // this class.
    Rulers->OnClick = [this](TObject* Sender) { FHost.Rulers().muShowRulersClick(Sender); };
    AddItem(More, MC::muPixelsTest, u"Pixels test", 0, String(), &H::muPixelsTestClick)->SetVisible(false);

    pmCopy = Menu(MC::pmCopy);
    pmCopy->OnPopup = [this](TObject* Sender) { pmPastePopup(Sender); };
    AddItem(pmCopy->Items(), MC::muCopyImage, GetLangText(MainText::CopyPicture), 0, String(), &H::muCopyImageClick);
    AddItem(pmCopy->Items(), MC::muCopyImageToClipboard, GetLangText(MainText::CopyPictureToClipboard), 1, String(),
            &H::muCopyImageToClipboardClick);
    AddItem(pmCopy->Items(), MC::muCopyImageToClipboardNO, GetLangText(MainText::CopyPictureWithoutObjects), 0,
            String(),
            &H::muCopyImageToClipboardNOClick);
}

// ---------------------------------------------------------------------------
// Shared steps

TImageDraw* TEditorCommands::Live() const { return FHost.Documents().Live(); }

// The usual end of an editing command. The undo state is taken here, so the document must be fully
// changed before the call, and a refused command has to return without it, or undo would gain a
// step that changes nothing.
void TEditorCommands::RedrawAndRecord(TImageDraw& Doc)
{
    Doc.Draw();
    Doc.SaveUndo();
}

// True only when the selection holds pixels of its own. SelectionShape is asked for only once a
// selection is known to exist, and an empty bitmap counts as no pixels.
bool TEditorCommands::SelectionBitmapExists(TImageDraw& Doc) const
{
    TImgSelection* Sel = Doc.SelectionExists() ? Doc.SelectionShape() : nullptr;
    return Sel && Sel->SelBitmap() && !Sel->SelBitmap()->Empty();
}

// Answers whether a selection command may go on, and tells the user when it may not. True does not
// mean that a selection exists: with no document or no selection there is nothing to refuse. The
// call also ends any effect drawing, whatever the answer.
bool TEditorCommands::CheckSelectionCommand()
{
    FHost.EndEffectDrawing();
    TImageDraw* Doc = Live();
    if (!Doc || !Doc->SelectionExists()) return true;
    if (Doc->Canvas().CropEnabled()) return true;
    ShowInfoMsg(GetLangText(MainText::SelectionOutsidePicture), EditionTitle);
    return false;
}

// Removes a selection or crop shape, or, if there was none to remove, deselects the objects. Only
// a removal can be recorded. Paste commands pass false because they record one state themselves
// after the paste; copying the image and printing pass true because they record nothing further.
void TEditorCommands::DropSelectionShape(bool IsSaveUndo)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    if (Doc->Canvas().DeleteSelectionCropShape(true)) {
        if (IsSaveUndo) Doc->SaveUndo();
    } else
        Doc->SelectShape(selNone, -1);
    Doc->Draw();
}

void TEditorCommands::CopyImageToClipboard(bool IsIncludeObjects)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // Comes before the copy because it also redraws, so the picture is copied without the
    // selection shape. Removing that shape becomes an undo step although the copy itself is none.
    DropSelectionShape(true);
    Doc->Clipboard().CopyImageToClipboard(IsIncludeObjects);
}

void TEditorCommands::Undo()
{
    TImageDraw* Doc = Live();
    // Index 0 is the first state kept, so there is nothing before it to return to.
    if (!Doc || Doc->UndoIndex() <= 0) return;
    Doc->UndoHistory().Undo();
    Doc->Draw();
    // The restored state may have another picture size, so the size display is refreshed if its
    // callback is set.
    if (OnShowImageSizeInfo) OnShowImageSizeInfo();
}

void TEditorCommands::Redo()
{
    TImageDraw* Doc = Live();
    // The last state has the index UndoCount - 1. With three states, redo works from index 0 or 1
    // and stops at 2.
    if (!Doc || Doc->UndoIndex() >= Doc->UndoHistory().UndoCount() - 1) return;
    Doc->UndoHistory().Redo();
    Doc->Draw();
    if (OnShowImageSizeInfo) OnShowImageSizeInfo();
}

// X and Y are relative to the image control, while Popup wants screen coordinates.
void TEditorCommands::PopupEditMenu(Integer X, Integer Y)
{
    const TPoint P = FHost.Image()->ClientToScreen(TPoint{X, Y});
    pmEdit->SetPopupComponent(FHost.Image());
    pmEdit->Popup(P.X, P.Y);
}

// ---------------------------------------------------------------------------
// The edit menu's rules

void TEditorCommands::pmEditPopup(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // The handler only gathers facts about the document. EditMenuRules turns them into a list of
    // item states, so a change of when an item appears belongs there. Without a document the items
    // keep the states they had.
    TEditMenuInput In;
    In.Crop = Doc->CropExists();
    In.Selection = Doc->SelectionExists();
    In.SelectionBitmap = SelectionBitmapExists(*Doc);
    In.Selected = ShapeSelectedCount(*Doc->DT(), *Doc->SelectedIds());
    In.CropEnabled = Doc->Canvas().CropEnabled();
    In.PasteEnabled = Doc->Clipboard().GetPasteEnabled();
    In.Editable = ShapeEditableCount(*Doc->DT());
    In.SavedSelections = Doc->SelectionDT() && Doc->SelectionDT()->ItemCount() > 0;
    In.PastePropEnabled = Doc->Clipboard().GetPastePropEnabled();
    In.BitmapObject = Doc->ShapeType() == shSmall;
    In.CropRatioIndex = FCropRatioIndex;
    for (const TEditMenuItemState& S : EditMenuRules(In)) {
        TMenuItem* I = Item(S.Name);
        I->SetVisible(S.Visible);
        // Keep means that the rule has no say on this mark, so what an earlier popup or handler
        // set remains. Visibility has no such value and is set for each item in the list.
        if (S.Enabled != TMenuMark::Keep) I->SetEnabled(S.Enabled == TMenuMark::On);
        if (S.Checked != TMenuMark::Keep) I->SetChecked(S.Checked == TMenuMark::On);
    }
}

void TEditorCommands::pmPastePopup(TObject*)
{
    // The two sources are separate: the first item needs the program's own copied picture, the
    // second a bitmap on the system clipboard. Windows also reports CF_BITMAP when only a
    // device-independent bitmap is there, since it converts between the two.
    Item(MainControl::muPasteImage)->SetEnabled(ImageClipboard() != nullptr);
    Item(MainControl::muPasteImageFromClipboard)->SetEnabled(IsClipboardFormatAvailable(CF_BITMAP) != 0);
}

// ---------------------------------------------------------------------------
// Clipboard commands

void TEditorCommands::muCutClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    if (Doc->SelectionExists()) {
        if (!CheckSelectionCommand()) return;
        // The cut comes before the selection shape is removed, because the shape marks what is to
        // be cut. A refused selection has returned above, so it leaves no undo state.
        Doc->Clipboard().CutSelection();
        Doc->Canvas().DeleteSelectionCropShape(false);
    } else
        Doc->Clipboard().CutShape();
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muCopyClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    if (!Doc->SelectionExists()) {
        Doc->Clipboard().CopyShape();
        // For a picture object this adds the step behind muCopyToClipboard, so one copy command
        // serves both. Copying changes nothing in the document and records no undo state.
        if (Doc->ShapeType() == shSmall) Doc->Clipboard().CopySmallToClipboard();
    } else if (CheckSelectionCommand())
        Doc->Clipboard().CopySelection(false);
}

void TEditorCommands::muCopyMergedClick(TObject*)
{
    TImageDraw* Doc = Live();
    // The check stands last because it has effects: it ends effect drawing and may show a message,
    // which should not happen when there is no selection to copy.
    if (Doc && Doc->SelectionExists() && CheckSelectionCommand()) Doc->Clipboard().CopySelection(true);
}

void TEditorCommands::muCopyToClipboardClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Clipboard().CopySmallToClipboard();
}

// Runs the paste and turns the two expected exceptions into messages for the user. False means the
// paste went through, and callers redraw and record only then. Other exceptions pass on to the
// caller.
bool TEditorCommands::PasteRefused(const std::function<void()>& Paste)
{
    try {
        Paste();
        return false;
    } catch (const EPictureSizeRefused& E) {
        FHost.Documents().Prompts().ShowMessage(E.Message());
        return true;
    } catch (const EImageDraw& E) {
        FHost.Documents().Prompts().ShowMessage(E.Message());
        return true;
    }
}

void TEditorCommands::muPasteClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc || !Doc->Clipboard().GetPasteEnabled()) return;
    DropSelectionShape(false);
    const TPoint P = FHost.CanvasInput().Core().LastImagePoint();
    if (!PasteRefused([&] {
            // PasteAtPointer weighs the last pointer position against the picture's size. If it
            // says no, the paste goes to the centre of the view, and the last argument turns from
            // false to true with it.
            if (PasteAtPointer(P.X, P.Y, Doc->Width(), Doc->Height()))
                Doc->Clipboard().Paste(P.X, P.Y, nullptr, false, false);
            else
                Doc->Clipboard().Paste(FHost.Documents().GetViewCenterX(), FHost.Documents().GetViewCenterY(), nullptr,
                                       false, true);
        }))
        RedrawAndRecord(*Doc);
}

void TEditorCommands::muDeleteClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // Four cases, and the order matters. Without a selection the objects go. A selection with its
    // own bitmap is dropped whole, before the check, so it can be deleted even where the check
    // would refuse. Otherwise the selected area is deleted if the check allows it, and a refusal
    // returns with no undo state.
    if (!Doc->SelectionExists())
        Doc->DeleteShapes();
    else if (SelectionBitmapExists(*Doc))
        Doc->Canvas().DeleteSelectionCropShape(false);
    else if (CheckSelectionCommand())
        Doc->Clipboard().DeleteSelection();
    else
        return;
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muCropClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // Crop takes its area from the crop shape, so the shape may only be deleted afterwards. Both
    // changes share one undo state.
    Doc->Canvas().Crop();
    Doc->Canvas().DeleteCropShape();
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muCreateNewImageClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc || !CheckSelectionCommand()) return;
    // The selection travels to the new document through the system clipboard, replacing what the
    // user had there. If no bitmap is found there afterwards, the method stops before the current
    // document is saved and replaced.
    Doc->Clipboard().CopySelection(true);
    if (!IsClipboardFormatAvailable(CF_BITMAP)) return;
    // The current document is stored before LoadDocument puts another in its place. The last
    // argument of that call asks for the clipboard's picture, as Request.FromClipboard does in
    // sbNewClick.
    FHost.Documents().SaveToStream();
    FHost.Documents().LoadDocument(String(), true, true);
}

// ---------------------------------------------------------------------------
// Picture paste and image copy

void TEditorCommands::muPasteImageClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    FHost.EndEffectDrawing();
    DropSelectionShape(false);
    if (!PasteRefused([&] {
            // The copied picture is handed over as the source. Like the other picture pastes it
            // goes to the centre of the view, not to the pointer as muPasteClick may do.
            Doc->Clipboard().Paste(FHost.Documents().GetViewCenterX(), FHost.Documents().GetViewCenterY(),
                                   ImageClipboard(), false, true);
        }))
        RedrawAndRecord(*Doc);
}

void TEditorCommands::muPasteImageFromClipboardClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    FHost.EndEffectDrawing();
    DropSelectionShape(false);
    if (!PasteRefused([&] {
            // No picture is given here. The true in fourth place makes Paste take the system
            // clipboard instead.
            Doc->Clipboard().Paste(FHost.Documents().GetViewCenterX(), FHost.Documents().GetViewCenterY(), nullptr,
                                   true, true);
        }))
        RedrawAndRecord(*Doc);
}

String TEditorCommands::ChoosePictureFile(Integer FolderCell)
{
    TCell& Folder = *Settings::EditorRow()->GetItem(FolderCell);
    // A remembered folder that has since been removed or renamed gives an empty start folder,
    // which leaves the choice to the dialog.
    const String Start = DirectoryExists(Folder.Text()) ? Folder.Text() : String();
    const String File =
        OnChoosePictureFile ? OnChoosePictureFile(Start) : FHost.Documents().Prompts().ChooseOpenFile(PictureFilter(), Start);
    // On cancel the empty name goes back to the caller and the remembered folder stays as it was.
    if (File.empty()) return File;
    // Lets waiting messages run, such as the repainting after the dialog has closed, before the
    // picture is read. Other handlers can run here too, so callers fetch the live document only
    // after this method returns.
    Application->ProcessMessages();
    Folder.SetText(ExtractFilePath(File));
    return File;
}

void TEditorCommands::muPasteImageFromFileClick(TObject*)
{
    const String File = ChoosePictureFile(EditorCell::PasteFolder);
    if (!File.empty()) PasteImageFile(File);
}

// Reads the file before it touches the document, so a picture that can't be read leaves the
// selection and the objects as they are. The bitmap stays owned here and lives until the paste is
// done.
void TEditorCommands::PasteImageFile(const String& FileName)
{
    std::unique_ptr<TBitmap32> B = ReadChosenPicture(FileName, FHost.Documents().Prompts());
    TImageDraw* Doc = Live();
    if (!Doc || !B) return;
    FHost.EndEffectDrawing();
    DropSelectionShape(false);
    if (!PasteRefused([&] {
            Doc->Clipboard().Paste(FHost.Documents().GetViewCenterX(), FHost.Documents().GetViewCenterY(), B.get(),
                                   false, true);
        }))
        RedrawAndRecord(*Doc);
}

void TEditorCommands::muCopyImageClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Clipboard().CopyImage();
}

void TEditorCommands::muCopyImageToClipboardClick(TObject*) { CopyImageToClipboard(true); }

void TEditorCommands::muCopyImageToClipboardNOClick(TObject*) { CopyImageToClipboard(false); }

// ---------------------------------------------------------------------------
// Object properties, arrangement and selection

void TEditorCommands::muCopyPropertyClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (Doc && ShapeSelectedCount(*Doc->DT(), *Doc->SelectedIds()) > 0) Doc->Clipboard().CopyProperty();
}

void TEditorCommands::muPasteProp0Click(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Doc || !Item || ShapeSelectedCount(*Doc->DT(), *Doc->SelectedIds()) <= 0 ||
        !Doc->Clipboard().GetPastePropEnabled())
        return;
    // The tag runs from 0, all properties, to 8, the gradient, in the order in which BuildEditMenu
    // lists them.
    Doc->Clipboard().PasteProperty(static_cast<Integer>(Item->Tag()));
    RedrawAndRecord(*Doc);
    // With exactly one object selected the callback can take over its new properties. Several
    // objects have no single set of values to show, so it is not called for them.
    if (ShapeSelectedCount(*Doc->DT(), *Doc->SelectedIds()) == 1 && OnTakeShapeProperties) OnTakeShapeProperties();
}

void TEditorCommands::muAlignLeftClick(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Doc || !Item) return;
    Doc->Arrange().AlignShape(static_cast<Integer>(Item->Tag()));
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muBringToFrontClick(TObject*)
{
    // The comma keeps both calls in the one statement under the if, in this order: arrange first,
    // then draw and record. The three handlers below do the same.
    if (TImageDraw* Doc = Live()) Doc->Arrange().BringToFront(), RedrawAndRecord(*Doc);
}

void TEditorCommands::muBringForwardClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Arrange().BringForward(), RedrawAndRecord(*Doc);
}

void TEditorCommands::muSendBackwardClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Arrange().SendBackward(), RedrawAndRecord(*Doc);
}

void TEditorCommands::muSendToBackClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Arrange().SendToBack(), RedrawAndRecord(*Doc);
}

void TEditorCommands::muSelectImageAllClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Selection().SelectImage(true), RedrawAndRecord(*Doc);
}

void TEditorCommands::muSelectImageInvertClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // Set before SelectImage, so the inverted selection is made with the antialiasing now chosen
    // for selections.
    Doc->NewObjects().Antialiasing = FHost.CanvasInput().SelectionAntialiasing();
    Doc->Selection().SelectImage(false);
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muSelectAllObjectsClick(TObject*)
{
    // Selecting objects is only drawn, not recorded. The picture selections above do record an
    // undo state.
    if (TImageDraw* Doc = Live()) Doc->SelectShape(selAll, -1), Doc->Draw();
}

void TEditorCommands::muSelectSameTypeClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->SelectShape(selSame, Doc->ShapeId()), Doc->Draw();
}

void TEditorCommands::muFlattenClick(TObject*)
{
    TImageDraw* Doc = Live();
    // Merging the selected objects needs at least one, otherwise an undo state without a change
    // would be recorded. muFlattenAllClick passes true instead and takes all objects, selected or
    // not.
    if (!Doc || ShapeSelectedCount(*Doc->DT(), *Doc->SelectedIds()) <= 0) return;
    Doc->Flatten(false);
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muFlattenAllClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Flatten(true), RedrawAndRecord(*Doc);
}

// ---------------------------------------------------------------------------
// Bitmap objects and the polygon's node buttons

void TEditorCommands::muShapeFlipHorzClick(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Doc || !Item) return;
    if (auto* Small = dynamic_cast<TImgSmall*>(Doc->Shape())) Small->FlipPicture(static_cast<Integer>(Item->Tag()));
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muReplaceByClick(TObject*)
{
    const String File = ChoosePictureFile(EditorCell::PictureFolder);
    if (File.empty()) return;
    std::unique_ptr<TBitmap32> B;
    {
        // The inner scope ends the busy cursor once the file has been read, so it is gone before
        // the limit message further down can appear.
        TBusyCursor Busy;
        B = ReadChosenPicture(File, FHost.Documents().Prompts());
    }
    // Fetched only now, after the file dialog and the reading, because messages handled in between
    // may have changed the live document or its current object. If that object is no picture, the
    // file is dropped.
    TImageDraw* Doc = Live();
    auto* Small = Doc ? dynamic_cast<TImgSmall*>(Doc->Shape()) : nullptr;
    if (!Small || !B) return;
    // The picture objects share one room: a picture that would take them
    // past it leaves the object as it was, with no undo state.
    if (!PictureObjectsFit(*Doc->DT(), Small, Int64(B->Width()) * B->Height())) {
        FHost.Documents().Prompts().ShowMessage(PictureLimitRow(MainText::PictureObjectsFull));
        return;
    }
    Small->ReplacePicture(B.get());
    RedrawAndRecord(*Doc);
    // The object took the picture's size: the status bar and the property
    // bar say the new one.
    Doc->ShapeModified();
}

void TEditorCommands::sbPolygonAddNodeClick(bool Down)
{
    TImageDraw* Doc = Live();
    // Only switches a mode of the current polygon. No node has been added yet, so nothing is
    // redrawn or recorded.
    if (auto* P = Doc ? dynamic_cast<TImgPolygon*>(Doc->Shape()) : nullptr) P->SetPointAdding(Down);
}

void TEditorCommands::sbPolygonDeleteNodeClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    Doc->FreeShapes().PolygonDeleteNode();
    RedrawAndRecord(*Doc);
}

// ---------------------------------------------------------------------------
// Guides

void TEditorCommands::muGuidesClick(TObject*)
{
    // A parent item's click comes as its submenu opens, which is the moment to bring the tick in
    // line with the stored setting.
    Item(MainControl::muLockGuides)->SetChecked(Settings::Documents().LockGuides.Get());
}

void TEditorCommands::muLockGuidesClick(TObject*)
{
    const bool Locked = Item(MainControl::muLockGuides)->Checked();
    // The setting is stored even when no document is open. A live document is told as well, so the
    // lock takes effect at once.
    Settings::Documents().LockGuides.Set(Locked);
    if (TImageDraw* Doc = Live()) Doc->Guides().SetLockGuides(Locked);
}

void TEditorCommands::muHorzGuidesClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // Through the point where the menu was opened.
    const TPoint P = FHost.CanvasInput().Core().PressImagePoint();
    Doc->Guides().CreateGuides(P.X, P.Y, true);
    // A new guide is drawn but not recorded as an undo state. The same holds for the vertical
    // guide and for clearing the guides.
    Doc->Draw();
}

void TEditorCommands::muVertGuidesClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    const TPoint P = FHost.CanvasInput().Core().PressImagePoint();
    // Differs from the horizontal guide only in the last argument: true there, false here.
    Doc->Guides().CreateGuides(P.X, P.Y, false);
    Doc->Draw();
}

void TEditorCommands::muClearGuidesClick(TObject*)
{
    if (TImageDraw* Doc = Live()) Doc->Guides().ClearGuides(), Doc->Draw();
}

// ---------------------------------------------------------------------------
// Image commands

void TEditorCommands::muRotateLeft90Click(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Doc || !Item) return;
    FHost.EndEffectDrawing();
    Doc->Canvas().Rotate(static_cast<Integer>(Item->Tag()));
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muFlipHorzClick(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Doc || !Item) return;
    FHost.EndEffectDrawing();
    Doc->Canvas().Flip(static_cast<Integer>(Item->Tag()));
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muColorAdjustClick(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Doc || !Item) return;
    FHost.EndEffectDrawing();
    // A crop shape is removed before the effect and recorded as a step of its own, so one undo
    // takes back the effect and the next brings the crop shape back.
    if (Doc->Canvas().DeleteCropShape()) {
        Doc->SaveUndo();
        Doc->Draw();
    }
    // The effect goes to a picture object only if it is the sole selected one. In the other cases
    // it works on the picture, and then the selection has to pass the check as well.
    const bool Small = ShapeSelectedCount(*Doc->DT(), *Doc->SelectedIds()) == 1 && Doc->ShapeType() == shSmall;
    Doc->EffectRun().SetEffectSmall(Small);
    if (!Small && !CheckSelectionCommand()) return;
    switch (Item->Tag()) {
        case 0:
            // The mode is set before the dialog opens, so it is in place while the dialog works on
            // the document. The line after the switch sets it back to emNone for the dialog and
            // the direct effects alike.
            Doc->SetEffectMode(emColorAdjust);
            if (OnColorAdjustDialog) {
                OnColorAdjustDialog(*Doc);
                FHost.AfterModalDialog();
            }
            break;
        default:
            Doc->SetEffectMode(Item->Tag() == 1 ? emGrayscale : emInvert);
            // Greyscale and invert need no settings, so the steps begin, do and end run straight
            // through with the amount 0. The final Draw shows the result.
            Doc->EffectRun().EffectBegin();
            Doc->EffectRun().EffectDo(0, false);
            Doc->EffectRun().EffectEnd(true);
            Doc->Draw();
            break;
    }
    Doc->SetEffectMode(emNone);
}

void TEditorCommands::muCropRestrainRatioClick(TObject*)
{
    TMenuItem* Parent = Item(MainControl::muCropRestrainRatio);
    // Ticks the ratio in force as the submenu opens. An index of 3 ticks 3:4, while -1 and 0 tick
    // none, since those two items stand outside this submenu.
    for (Integer I = 0; I < Parent->Count(); ++I) Parent->Items(I)->SetChecked(Parent->Items(I)->Tag() == FCropRatioIndex);
}

void TEditorCommands::muCropNoRestraintClick(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    // Choosing the ratio already in force does nothing, so no undo state is added.
    if (!Doc || !Item || Item->Tag() == FCropRatioIndex) return;
    FCropRatioIndex = static_cast<Integer>(Item->Tag());
    Doc->SetCropRateIndex(FCropRatioIndex);
    // With no shape to fit, the choice is still stored here and in the document.
    if (!Doc->Shape()) return;
    // CropFixedRate is read after SetCropRateIndex so that it belongs to the new choice. Swapping
    // the two would fit the shape to the ratio chosen before.
    const TRect R = FitCropToRatio(Doc->Shape()->SRect(), Doc->NewObjects().CropFixedRate);
    Doc->Canvas().ShapeSetSize(R.Width(), R.Height());
    RedrawAndRecord(*Doc);
}

void TEditorCommands::muSaveCropSizeClick(TObject*)
{
    TImageDraw* Doc = Live();
    // The current shape is measured only while a crop exists, so the size of some other object is
    // not stored as a crop size.
    if (!Doc || !Doc->CropExists() || !Doc->Shape()) return;
    const TRect R = Doc->Shape()->SRect();
    SaveCropSize(FHost.CropSizes(), R.Width(), R.Height());
}

void TEditorCommands::muLoadCropSizeClick(TObject*)
{
    TDataTable& Sizes = FHost.CropSizes();
    for (Integer I = 0; I < MaxCropSizes; ++I) {
        TMenuItem* Entry = FCropSizeItems[I];
        // A row counts only if it exists and has at least two cells, for width and height. With
        // two rows stored, the first two entries are shown and the others hidden. A row of 800 and
        // 600 reads "800 × 600".
        const bool Exists = I < Sizes.ItemCount() && Sizes.GetItem(I)->ItemCount() >= 2;
        Entry->SetVisible(Exists);
        if (Exists)
            Entry->SetCaption(Sizes.GetItem(I)->GetItem(CropSizeCol::Width)->Text() + u" × " +
                              Sizes.GetItem(I)->GetItem(CropSizeCol::Height)->Text());
    }
}

void TEditorCommands::muCropSize1Click(TObject* Sender)
{
    TImageDraw* Doc = Live();
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    TDataTable& Sizes = FHost.CropSizes();
    // There can be more entries than stored rows, so the tag is held against the row count before
    // the row is read.
    if (!Doc || !Item || Item->Tag() >= Sizes.ItemCount()) return;
    const TRow& Row = *Sizes.GetItem(static_cast<Integer>(Item->Tag()));
    Doc->Canvas().ShapeSetSize(Row.GetItem(CropSizeCol::Width)->Value(), Row.GetItem(CropSizeCol::Height)->Value());
    RedrawAndRecord(*Doc);
    // A stored size need not match the ratio in force, so the ratio goes back to free. The menu's
    // index and the document's are kept apart and both have to be reset.
    FCropRatioIndex = -1;
    Doc->SetCropRateIndex(-1);
}

void TEditorCommands::pmMorePopup(TObject*)
{
    TImageDraw* Doc = Live();
    // Both commands on the original are enabled only if the document names a profile file and that
    // file is on disk at this moment.
    const bool Sidecar = Doc && !Doc->File().Profile().empty() && FileExists(Doc->File().Profile());
    Item(MainControl::muExportOriginal)->SetEnabled(Sidecar);
    Item(MainControl::muReplaceOriginal)->SetEnabled(Sidecar);
    Item(MainControl::muShowRulers)->SetChecked(Settings::Editor().RulersShown.Get());
    Item(MainControl::muPixelsTest)->SetVisible(IsZezavEzazerExe);
    // Callbacks may have been assigned since the constructor ran, so the offered commands are
    // worked out again at each opening.
    ShowOfferedCommands();
}

void TEditorCommands::muPixelsTestClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    Doc->PixelsTest();
    // The test leaves its result as text in the document. An empty text shows no message.
    if (!Doc->MsgString().empty()) FHost.Documents().Prompts().ShowMessage(Doc->MsgString());
}

void TEditorCommands::muReplaceOriginalClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // The question is the user's only chance to stop, as no undo state is recorded for this step.
    if (FHost.Documents().Prompts().Ask(GetLangText(MainText::ReplaceOriginalQuestion), MB_YESNO | MB_ICONQUESTION) ==
        IDNO)
        return;
    Doc->SrcBmpToOriBmp();
}

void TEditorCommands::muExportOriginalClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    static const String Filter = u"JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG (*.png)|*.png|GIF (*.gif)|*.gif|BMP (*.bmp)|*.bmp";
    TDocumentPrompts& P = FHost.Documents().Prompts();
    Integer Index = Doc->File().ExportGetFilterIndex();
    String Name = P.ChooseSaveFile(Filter, String(), Index, Index);
    if (Name.empty()) return;
    // The dialog counts filters from 1, the extension list from 0. PNG chosen gives Index 2, and 2
    // - 1 = 1 picks png. The list must keep the order of the filter text.
    Name = AddFilterExt(Name, u"jpg,png,gif,bmp", Index - 1, u"jpg");
    // Tested after the extension has been added, so the question concerns the file that will
    // really be written. No is the default button, so pressing Enter does not overwrite it.
    if (FileExists(Name) &&
        P.Ask(GetLangText(MainText::ReplaceExistingFile), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
        return;
    Doc->File().ExportOriBmpAs(Name);
}

// ---------------------------------------------------------------------------
// Canvas changes and the watermark

void TEditorCommands::ApplyCanvasDrag()
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    const TCanvasDrag& D = Doc->Pointer().CanvasDrag;
    const TCanvasSides S = CanvasDragSides(D.Handle, D.ImageDelta.X, D.ImageDelta.Y);
    // The new size is worked out before anything changes, so a refused drag leaves the picture and
    // the crop shape as they were. OverLimit is a refusal already noted by the drag itself.
    const TSize New = Doc->Canvas().ExtendedSize(S.Left, S.Right, S.Top, S.Bottom);
    if (D.OverLimit || !PictureSizeAllowed(New.cx, New.cy)) {
        RefuseLargerPicture();
        return;
    }
    Doc->Canvas().DeleteCropShape();
    Doc->Canvas().ExtendCanvas(S.Left, S.Right, S.Top, S.Bottom);
    // Only growth at the left or top moves the origin. 20 pixels added on the left shift the
    // objects by 20, while 20 added on the right shift nothing.
    AfterCanvasResize(S.Left, S.Top);
}

void TEditorCommands::RefuseLargerPicture()
{
    FHost.Documents().Prompts().ShowMessage(PictureLimitRow(MainText::PictureWouldPassLimit));
}

// The shared end of canvas and picture resizing, called once the canvas has its new size. Objects
// are moved first and the working bitmap is set up again, and only then is the picture drawn and
// recorded, so one undo brings back size and object positions together. The size display and the
// rulers follow.
void TEditorCommands::AfterCanvasResize(Integer dx, Integer dy)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    if (dx != 0 || dy != 0) Doc->ResetShapeLocation(dx, dy);
    Doc->InitBitmap();
    RedrawAndRecord(*Doc);
    if (OnShowImageSizeInfo) OnShowImageSizeInfo();
    FHost.Rulers().DrawRulers(true);
}

void TEditorCommands::AddWatermark(bool IsEnabled, const String& FileName, Integer LocationType, Integer Location,
                                   Integer LocationED1, Integer LocationED2, Integer LocationSD1, Integer LocationSD2,
                                   Integer Angle, Integer Opacity, bool UseTC, TColor TC)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    // Switched off first in both cases. If IsEnabled is false it stays off, which is how a
    // watermark is taken away. This method records no undo state and leaves the changed flag to
    // its caller.
    Doc->Watermark().SetEnabled(false);
    if (IsEnabled) {
        TWatermarkSettings W;
        W.Enabled = true;
        W.FileName = FileName;
        W.LocationType = LocationType, W.Location = Location;
        W.LocationED1 = LocationED1, W.LocationED2 = LocationED2, W.LocationSD1 = LocationSD1, W.LocationSD2 = LocationSD2;
        W.Angle = Angle, W.Opacity = Opacity, W.UseTC = UseTC, W.TC = TC;
        Doc->Watermark().AddWatermark(W);
    }
    Doc->InitBitmap();
    Doc->Draw();
}

// ---------------------------------------------------------------------------
// Command buttons and the commands behind dialogs

void TEditorCommands::CreateButtons()
{
    // Right of the preset panel's switch in the top bar: two rows of three.
    pnlCommands = FHost.Controls().Put(MainControl::pnlCommands, new TsfSkinPanel(&FWindow));
    pnlCommands->SetSkinData(FHost.SkinData());
    pnlCommands->SetCaption(String());
    pnlCommands->SetBounds(FHost.pnlShowRight()->Left() + FHost.pnlShowRight()->Width() + 4, 0,
                           4 * (CommandButtonWidth + 2) + 2, FHost.pnlProp()->Height());
    pnlCommands->SetParent(FHost.pnlProp());
    auto Place = [this](TsfSkinSpeedButton* B, MainControl Name, Integer Slot) {
        FHost.Controls().Put(Name, B);
        B->SetSkinData(FHost.SkinData());
        B->SetFlat(true);
        B->SetCaption(String());
        // Two rows of three, then a fourth column.
        const Integer Column = Slot < 6 ? Slot % 3 : 3, Row = Slot < 6 ? Slot / 3 : Slot - 6;
        // Slot 4 is column 1, row 1, at left 2 + 70 = 72 and top 6 + 30 = 36. Slot 7 is column 3,
        // row 1, at left 2 + 210 = 212 and the same top.
        B->SetBounds(2 + Column * (CommandButtonWidth + 2), 6 + Row * 30, CommandButtonWidth, 28);
        B->SetParent(pnlCommands);
    };
    // The popup has to exist when this is called, because its pointer is handed over at once and
    // not looked up at the click.
    auto Menu = [this, &Place](MainControl Name, Integer Slot, TsfSkinPopupMenu* Popup) {
        auto* B = new TsfSkinMenuSpeedButton(&FWindow);
        Place(B, Name, Slot);
        B->SetSkinPopupMenu(Popup);
        return B;
    };
    sbCopy = Menu(MainControl::sbCopy, 0, pmCopy);
    sbPaste = Menu(MainControl::sbPaste, 1, pmPaste);
    sbRotate = Menu(MainControl::sbRotate, 2, pmRotate);
    sbMore = Menu(MainControl::sbMore, 3, pmMore);
    sbCanvas = new TsfSkinSpeedButton(&FWindow);
    Place(sbCanvas, MainControl::sbCanvas, 4);
    sbCanvas->OnClick = [this](TObject* Sender) { sbCanvasClick(Sender); };
    sbNew = new TsfSkinSpeedButton(&FWindow);
    Place(sbNew, MainControl::sbNew, 5);
    sbNew->OnClick = [this](TObject* Sender) { sbNewClick(Sender); };
    // New and open share a place: each half of it.
    sbOpen = new TsfSkinSpeedButton(&FWindow);
    Place(sbOpen, MainControl::sbOpen, 5);
    // Both buttons were placed in slot 5, at left 142 and top 36. New is cut to 34 pixels, and
    // open moves to 142 + 34 = 176 with the remaining 34. Open must be placed after the cut, as
    // its bounds are taken from the button for new.
    sbNew->SetWidth(CommandButtonWidth / 2);
    sbOpen->SetBounds(sbNew->Left() + sbNew->Width(), sbNew->Top(), CommandButtonWidth - sbNew->Width(),
                      sbNew->Height());
    GiveToolGlyph(sbOpen, MainControl::sbOpen);
    sbOpen->OnClick = [this](TObject* Sender) { FHost.Documents().sbOpenClick(Sender); };
    sbPrint = new TsfSkinSpeedButton(&FWindow);
    Place(sbPrint, MainControl::sbPrint, 6);
    sbPrint->OnClick = [this](TObject* Sender) { sbPrintClick(Sender); };
    sbGallery = new TsfSkinSpeedButton(&FWindow);
    Place(sbGallery, MainControl::sbGallery, 7);
    sbGallery->OnClick = [this](TObject*) {
        // Tested at the click, because the callback may be assigned or removed after the button
        // was built.
        if (OnGalleryCommand) OnGalleryCommand();
    };
    // Captions and hints come with the language; until then the names of
    // the language table's group 1 stand.
    sbCopy->SetCaption(GetLangText(MainText::Copy));
    sbPaste->SetCaption(GetLangText(MainText::Paste));
    sbRotate->SetCaption(GetLangText(MainText::Rotate));
    sbRotate->SetHint(GetLangText(MainText::RotateOrFlipPicture));
    sbMore->SetCaption(GetLangText(MainText::More));
    sbCanvas->SetCaption(GetLangText(MainText::Canvas));
    sbCanvas->SetHint(GetLangText(MainText::CanvasSizeCaption));
    sbNew->SetCaption(u"+");
    sbNew->SetHint(GetLangText(MainText::UntitledPicture));
    sbOpen->SetHint(GetLangText(MainText::OpenPicture));
    sbPrint->SetCaption(GetLangText(PrintText::PrintCaption));
    sbPrint->SetHint(GetLangText(PrintText::PrintCaption));
    sbGallery->SetCaption(GetLangText(MainText::Gallery));
    sbGallery->SetHint(GetLangText(MainText::OpenGallery));
}

void TEditorCommands::ShowOfferedCommands()
{
    // A command whose dialog is not there does not pretend to work.
    if (sbNew) sbNew->SetVisible(static_cast<bool>(OnNewImageDialog));
    if (sbCanvas) sbCanvas->SetVisible(static_cast<bool>(OnCanvasDialog));
    if (sbPrint) sbPrint->SetVisible(static_cast<bool>(OnPrintDialog));
    if (sbGallery) sbGallery->SetVisible(static_cast<bool>(OnGalleryCommand));
    Item(MainControl::muImageSize)->SetVisible(static_cast<bool>(OnImageSizeDialog));
    Item(MainControl::muImageTransform)->SetVisible(static_cast<bool>(OnTransformDialog));
    Item(MainControl::muColorAdjust)->SetVisible(static_cast<bool>(OnColorAdjustDialog));
    Item(MainControl::muWatermark)->SetVisible(static_cast<bool>(OnWatermarkDialog));
    Item(MainControl::muBatchProcess)->SetVisible(static_cast<bool>(OnBatchDialog));
    // The settings item exists only after AddProgramMenuItems, and the constructor calls this
    // method earlier. Without the test, Item would throw there.
    if (FHost.Controls()[MainControl::muSettings])
        Item(MainControl::muSettings)->SetVisible(static_cast<bool>(OnOptionsDialog));
}

void TEditorCommands::AddProgramMenuItems(TMenuItem* Menu)
{
    const struct {
        MainControl Name;
        MainText Text;
        void (TEditorCommands::*Handler)(TObject*);
    } Items[] = {{MainControl::muSettings, MainText::Settings, &H::muSettingsClick},
                 {MainControl::muHelp, MainText::Help, &H::muHelpClick},
                 {MainControl::muForum, MainText::Forum, &H::muForumClick},
                 {MainControl::muAbout, MainText::About, &H::muAboutClick}};
    // Counts the insert position from the top, so the items keep the order of the array and push
    // down what the menu already held. They take places 0 to 3 and the separator takes 4.
    Integer At = 0;
    for (const auto& I : Items) {
        auto* Item = FHost.Controls().Put(I.Name, new TMenuItem(Menu));
        Item->SetCaption(GetLangText(I.Text));
        // A copy for the click handler to capture: the array and the loop's reference are gone
        // once this method returns.
        auto Handler = I.Handler;
        Item->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
        Menu->Insert(At++, Item);
    }
    auto* Line = new TMenuItem(Menu);
    Line->SetCaption(u"-");
    Menu->Insert(At, Line);
    // Run again because the settings item has only now come into being, and its visibility depends
    // on OnOptionsDialog.
    ShowOfferedCommands();
}

void TEditorCommands::muSettingsClick(TObject*)
{
    if (!OnOptionsDialog) return;
    OnOptionsDialog();
    FHost.AfterModalDialog();
    // The new settings take effect at once.
    const TDocumentChoices Choices = Settings::Documents();
    if (TImageDraw* Doc = Live()) {
        Doc->File().SetNotSaveDataFile(Choices.NoDocumentFile.Get());
        // The default text is stored in escaped form and has to be turned back before new objects
        // use it.
        Doc->NewObjects().DefaultText = UnescapeCellText(Choices.DefaultText.Get());
    }
    const bool ShowPixel = Settings::Places().ShowPixelValue.Get();
    // Either part may be missing from the layout, so each is tested. The setting hides the bevel
    // altogether, but on the label it only switches the hint.
    if (auto* Bevel = FHost.Layout().PartAs<TControl>(MainControl::bevelARGB)) Bevel->SetVisible(ShowPixel);
    if (auto* Label = FHost.Layout().PartAs<TControl>(MainControl::lblARGB)) Label->SetShowHint(ShowPixel);
}

void TEditorCommands::muAboutClick(TObject*) { FHost.ShowAbout(); }

void TEditorCommands::muForumClick(TObject*)
{
    const String Link = BuildWebLink(u"home");
    // Without the callback the link goes to the program that Windows has registered for it,
    // usually the default browser. The cast works because both character types hold 16-bit units
    // on Windows.
    if (OnOpenWebPage)
        OnOpenWebPage(Link, false);
    else
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(Link.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
}

void TEditorCommands::muHelpClick(TObject*)
{
    const String Link = BuildWebLink(u"FAQ");
    // Passes true where the forum passes false. Without the callback the window is asked to open
    // maximized.
    if (OnOpenWebPage)
        OnOpenWebPage(Link, true);
    else
        ShellExecuteW(FWindow.Handle(), L"open", reinterpret_cast<LPCWSTR>(Link.c_str()), nullptr, nullptr,
                      SW_SHOWMAXIMIZED);
}

void TEditorCommands::sbNewClick(TObject*)
{
    if (!OnNewImageDialog) return;
    TNewImageRequest Request;
    const bool Ok = OnNewImageDialog(Request);
    // Stands before the test of the answer, so the step after a modal dialog also runs on cancel.
    FHost.AfterModalDialog();
    if (!Ok) return;
    // The current document is stored before the new one replaces it. The pattern stays owned by
    // Request, which lives until the call has returned.
    FHost.Documents().SaveToStream();
    FHost.Documents().LoadDocument(String(), true, Request.FromClipboard, Request.Pattern.get());
}

void TEditorCommands::sbPrintClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!OnPrintDialog || !Doc) return;
    // The printers the system lists now: one that failed a job before may
    // take jobs again.
    Printer->Relist();
    if (Printer->Printers()->Count() == 0) {
        ShowInfoMsg(GetLangText(MainText::NoPrinterFound), EditionTitle);
        return;
    }
    // Has to come before the bitmap is fetched, because it redraws the document without the
    // selection shape.
    DropSelectionShape(true);
    // The picture with its objects over the canvas colour, handed to the
    // dialog itself: the user's clipboard stays as it was.
    TCustomBitmap32* Composed = Doc->Bitmap();
    auto Picture = std::make_unique<TBitmap32>();
    Picture->SetSize(Composed->Width(), Composed->Height());
    // The alpha byte is forced to full, so the page has no transparent places: a canvas colour of
    // 0x00FFFFFF becomes 0xFFFFFFFF.
    Picture->Clear(Doc->CanvasColor() | 0xFF000000);
    // The composed bitmap belongs to the document, so its two modes are kept here and put back
    // after drawing. Otherwise later drawing of the document would go on with the print settings.
    const TDrawMode Mode = Composed->DrawMode();
    const TCombineMode Combine = Composed->CombineMode();
    Composed->SetDrawMode(dmBlend);
    Composed->SetCombineMode(cmMerge);
    Picture->Draw(0, 0, Composed);
    Composed->SetDrawMode(Mode);
    Composed->SetCombineMode(Combine);
    // The dialog takes over ownership of the picture. It must not be used here after this call.
    OnPrintDialog(std::move(Picture));
    FHost.AfterModalDialog();
}

void TEditorCommands::sbCanvasClick(TObject*)
{
    if (!OnCanvasDialog || !Live()) return;
    TCanvasRequest Request;
    const bool Ok = OnCanvasDialog(Request);
    FHost.AfterModalDialog();
    // Fetched again after the dialog, as the document seen before it may no longer be the live
    // one.
    TImageDraw* Doc = Live();
    if (!Ok || !Doc) return;
    // Rounded once, so the size that is tested and the canvas that is made rest on the same whole
    // numbers.
    const Integer L = static_cast<Integer>(Round(Request.Left)), R = static_cast<Integer>(Round(Request.Right));
    const Integer T = static_cast<Integer>(Round(Request.Top)), B = static_cast<Integer>(Round(Request.Bottom));
    // The dialog holds the limit too; what it hands on is held again here.
    const TSize New = Request.Relative ? Doc->Canvas().ExtendedSize(L, R, T, B) : TSize{Request.Width, Request.Height};
    if (!PictureSizeAllowed(New.cx, New.cy)) {
        RefuseLargerPicture();
        return;
    }
    FHost.EndEffectDrawing();
    Doc->Canvas().DeleteCropShape();
    Doc->SetChanged(true);
    if (Request.Relative) {
        Doc->Canvas().ExtendCanvas(L, R, T, B);
        // As with a canvas drag, only the left and top amounts shift the objects.
        AfterCanvasResize(L, T);
    } else {
        // The picture stays centred: objects follow by half the growth.
        const Integer OldW = Doc->Width(), OldH = Doc->Height();
        Doc->Canvas().ResizeCanvas(Request.Width, Request.Height);
        // From 800 to 1000 wide, the objects move by (1000 - 800) / 2 = 100; down to 600 they move
        // by -100. An odd difference loses its half pixel. The old size had to be read before
        // ResizeCanvas changed it.
        AfterCanvasResize((Request.Width - OldW) / 2, (Request.Height - OldH) / 2);
    }
}

void TEditorCommands::muImageSizeClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!OnImageSizeDialog || !Doc) return;
    Integer W = Doc->Width(), H = Doc->Height();
    const bool Ok = OnImageSizeDialog(W, H);
    FHost.AfterModalDialog();
    Doc = Live();
    // An unchanged size ends the command without an undo state. The comparison uses the document
    // that is live after the dialog.
    if (!Ok || !Doc || (W == Doc->Width() && H == Doc->Height())) return;
    if (!PictureSizeAllowed(W, H)) {
        RefuseLargerPicture();
        return;
    }
    FHost.EndEffectDrawing();
    Doc->Canvas().DeleteCropShape();
    Doc->Canvas().ResizeImage(W, H);
    // Resizing the picture moves no origin, so no shift is passed on.
    AfterCanvasResize(0, 0);
}

void TEditorCommands::muImageTransformClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!OnTransformDialog || !Doc) return;
    // The transformation works on the picture, even if a picture object is selected. The mode is
    // set only for as long as the dialog runs.
    Doc->EffectRun().SetEffectSmall(false);
    Doc->SetEffectMode(emTransform);
    OnTransformDialog(*Doc);
    Doc->SetEffectMode(emNone);
    FHost.AfterModalDialog();
}

// Prepares the skew and the free rotation for the shared effect dialog. The mode has to be set
// before that dialog is shown, and this method does not reset it.
void TEditorCommands::ShowGeometryDialog(TEffectMode Mode, const String& Caption)
{
    TImageDraw* Doc = Live();
    if (!Doc) return;
    FHost.EndEffectDrawing();
    Doc->EffectRun().SetEffectSmall(false);
    Doc->SetEffectMode(Mode);
    FHost.ShowEffectDialog(Caption);
}

void TEditorCommands::muImageSkewClick(TObject*) { ShowGeometryDialog(emSkew, GetLangText(MainText::Skew)); }

void TEditorCommands::muRotateCustomClick(TObject*) { ShowGeometryDialog(emRotate, GetLangText(MainText::Rotate)); }

void TEditorCommands::muBatchProcessClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!OnBatchDialog || !Doc) return;
    FHost.EndEffectDrawing();
    OnBatchDialog(*Doc);
    FHost.AfterModalDialog();
}

void TEditorCommands::muWatermarkClick(TObject*)
{
    TImageDraw* Doc = Live();
    if (!OnWatermarkDialog || !Doc) return;
    FHost.EndEffectDrawing();
    // Read before the dialog opens, since its previews may change the flag.
    const bool WasChanged = Doc->Changed();
    const Integer Result = OnWatermarkDialog(*Doc);
    // Whatever the answer, the stored settings are applied again: after
    // Cancel they are those from before, and the dialog's preview goes.
    const TWatermarkSettings W = ReadWatermarkSettings(*Settings::WatermarkRow());
    AddWatermark(W.Enabled, W.FileName, W.LocationType, W.Location, W.LocationED1, W.LocationED2, W.LocationSD1,
                 W.LocationSD2, W.Angle, W.Opacity, W.UseTC, W.TC);
    // The flag is settled last, after the watermark has been applied again, from the dialog's
    // answer and the earlier state. The document is fetched again because the dialog ran in
    // between.
    if (TImageDraw* D = Live()) D->SetChangedFlag(ChangedAfterWatermark(Result, WasChanged));
    FHost.AfterModalDialog();
}
