/*
 * Builds the controls for text, shape nodes, selection, pencil and fill, fills them from stored
 * values and carries the user's edits back. CreateControls puts the controls on panels the layout
 * already holds, then hooks itself to the tool panels, the bound documents and the canvas.
 * FillPanels shows the current tool's values; Pending is true meanwhile, so the handlers that test
 * it do not take a shown value for an edit. An edit goes to the tool's table row, the shape
 * properties, the selection table or the settings, and where it concerns the live document also
 * there, with an undo step after a change to the picture's objects.
 */
#include "shell/win/PropertyPanels.h"

#include <windows.h>

#include <cmath>
#include <functional>
#include <memory>

#include "dialogs/TextTemplates.h"
#include "dialogs/win/FeatherAmountForm.h"
#include "dialogs/win/LiveNumber_Win.h"
#include "dialogs/win/TextTemplateForm.h"
#include "document/ImageDraw.h"
#include "document/ImageFreeShape.h"
#include "document/ImagePolygon.h"
#include "document/ImageSelection.h"
#include "document/win/TextFonts_Win.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ImgList.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/StylePages.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/ColorHandlers.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PremultipliedPicture.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

namespace TC = TextPanel::Cell;

// Height in pixels of the speed and colour buttons. The toggles and the alignment buttons take it
// as their width too, so they come out square.
constexpr Integer ButtonSize = 22;

// The pencil and fill settings.
TToolChoices ToolSettings() { return Settings::Tools(); }

// The text form of a flag in a table cell: true is -1, not 1, the same pair of numbers the
// handlers send to the document with SetProperty.
String BoolText(bool Value) { return Value ? u"-1" : u"0"; }

// Node picture Index of the enabled or the disabled list, with its alpha.
std::unique_ptr<TBitmap> NodePicture(Integer Index, bool Enabled)
{
    constexpr Integer S = NodePanel::NodePictureSize;
    return PremultipliedPicture(
        S, S, [Index, Enabled](Integer x, Integer y) { return NodePanel::NodePicturePixel(Index, Enabled, x, y); });
}

// Today in the system's short date format.
String ShortDateToday()
{
    // The call returns the length with the closing null, and 0 when it fails. So a ten-character
    // date gives 11 and the string takes 10, while 0 (failed) and 1 (empty) both fall back to
    // DateToStr. The cast holds because wchar_t has 16 bits on Windows.
    wchar_t Buffer[80] = {};
    const int N = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, Buffer, 80);
    if (N <= 1) return DateToStr(Date());
    return String(reinterpret_cast<const char16_t*>(Buffer), static_cast<size_t>(N - 1));
}

}  // namespace

// Keeps the two references and makes no controls. The destructor therefore tests the control
// pointers it uses, as CreateControls may never have run.
TPropertyPanels::TPropertyPanels(TForm& Window, TPropertyPanelsHost& Host) : FWindow(Window), FHost(Host) {}

TPropertyPanels::~TPropertyPanels()
{
    // The callbacks set in CreateControls capture this object, and their holders can live on after
    // it. They are emptied here so that a later event does not call into a destroyed group.
    TToolPanels& Tools = FHost.ToolPanels();
    Tools.OnFillPanels = nullptr;
    Tools.OnShapeModified = nullptr;
    Tools.OnDocumentBound = nullptr;
    FHost.CanvasInput().OnReleaseAddNodeButton = nullptr;
    if (TImageDraw* D = Doc()) D->Events().OnShapeStateChanged = nullptr;
    // The controls outlive this group (the window owns them).
    if (txtText) txtText->OnChange = nullptr;
    if (cbFontName) cbFontName->OnChange = nullptr;
    if (cbFontSize) cbFontSize->OnChange = nullptr;
    // NewSpin bound these two boxes to functions that call this object, so the binding has to go
    // before the object does.
    for (auto* Spin : {editSelectionTolerance, editFillTolerance})
        if (Spin) ReleaseLiveNumber(Spin);
}

// Looked up afresh at each call, so a handler works on the document that is live at that moment.
// Null when there is none; callers test for it.
TImageDraw* TPropertyPanels::Doc() const { return FHost.Documents().Live(); }

// True while values are being put into the controls. Handlers test it first, since setting a
// control can raise the same event as a user's edit, which would then be stored and saved as an
// undo step.
bool TPropertyPanels::Pending() const { return FHost.ToolPanels().Pending(); }

// The tool's number is its row number in PropertyTable. Null when the table is missing or has no
// row for the tool; with 10 rows, tool 10 already gives null.
TRow* TPropertyPanels::ToolRow() const
{
    TDataTable* T = PropertyTable.get();
    const TShapeType Tool = FHost.ToolPanels().Tools().ShapeType();
    return T && Tool < T->ItemCount() ? T->GetItem(Tool) : nullptr;
}

// Remembers a value for the current tool, so that FillTextPanel can show it again. Without a row,
// or with a row too short to have the cell, the value is dropped silently. The document is not
// told here.
void TPropertyPanels::SetCell(Integer Cell, const String& Text)
{
    if (TRow* Row = ToolRow(); Row && Cell < Row->ItemCount()) Row->GetItem(Cell)->SetText(Text);
}

// Passes a number on to the live document and does nothing without one. It makes no undo step:
// callers follow it with SaveUndo.
void TPropertyPanels::SetProperty(const String& Name, Integer Value)
{
    if (TImageDraw* D = Doc()) D->SetProperty(Name, Value, true);
}

// Called after the change, when the document already holds the new value.
void TPropertyPanels::SaveUndo()
{
    if (TImageDraw* D = Doc()) D->SaveUndo();
}

// ---------------------------------------------------------------------------
// Making the controls

void TPropertyPanels::CreateControls()
{
    // The panels must already be in the layout. They are fetched before the Make methods run,
    // because each of those uses a panel as the parent of its controls and reads it without a null
    // test.
    TMainLayout& L = FHost.Layout();
    pnlText = L.PartAs<TsfSkinPanel>(MainControl::pnlText);
    pnlPropPolygon = L.PartAs<TsfSkinPanel>(MainControl::pnlPropPolygon);
    pnlPropFreeShape = L.PartAs<TsfSkinPanel>(MainControl::pnlPropFreeShape);
    pnlPropSelection0 = L.PartAs<TsfSkinPanel>(MainControl::pnlPropSelection0);
    pnlPropPencil = L.PartAs<TsfSkinPanel>(MainControl::pnlPropPencil);
    pnlPropFill = L.PartAs<TsfSkinPanel>(MainControl::pnlPropFill);
    MakeTextPanel();
    MakeNodePanels();
    MakeOptionPanels();

    // Hooked up last: the functions below use the check boxes, buttons and panels without testing
    // for null, so a call that came before the controls were made would fail.
    TToolPanels& Tools = FHost.ToolPanels();
    Tools.OnFillPanels = [this](const TPropertyVisibility& V) { FillPanels(V); };
    // Described false disables the feather button whatever the document holds. With the selection
    // panel hidden the button is left alone, as FillSelectionPanel sets it again when the panel is
    // filled.
    Tools.OnShapeModified = [this](bool Described) {
        if (pnlPropSelection0->Visible())
            btnSelectionFeather->SetEnabled(Described && SelectionPanel::FeatherEnabled(Doc()));
        ShowSelectionFeather();
    };
    // Gives a newly bound document the pencil and fill choices in force now. Later changes go
    // through the click and change handlers, which reach the live document.
    Tools.OnDocumentBound = [this](TImageDraw& D) {
        D.Events().OnShapeStateChanged = [this](TImageDraw*) { DocumentShapeStateChanged(); };
        // The document draws pencil strokes and fills as the panels say.
        D.SetPencilEditable(chkPencilEditable->Checked());
        D.NewObjects().PencilDebounce = chkPencilDebounce->Checked();
        D.FillTools().SetFillTolerance(ToolSettings().FillTolerance.Get());
    };
    // A node added on the canvas releases its add-node button.
    FHost.CanvasInput().OnReleaseAddNodeButton = [this](TShapeType Tool) {
        // Any tool other than the polygon counts as the free shape here.
        TsfSkinSpeedButton* B = Tool == shPolygon ? sbPolygonAddNode : sbFreeShapeAddNode;
        if (B) B->SetDown(false);
    };
}

namespace {

// The form owns the new button, the slots keep it under Name and Parent shows it. Height is fixed
// at ButtonSize. Group and all-up rules are left to the caller, and without them the button is a
// plain push button.
TsfSkinSpeedButton* NewSpeed(TForm& Form, TMainControlSlots& Slots, TsfSkinData* SkinData, TWinControl* Parent,
                             MainControl Name, Integer X, Integer Y, Integer W, const String& Caption)
{
    auto* B = Slots.Put(Name, new TsfSkinSpeedButton(&Form));
    B->SetSkinData(SkinData);
    B->SetUseSkinSize(false);
    B->SetFlat(true);
    B->SetCaption(Caption);
    B->SetBounds(X, Y, W, ButtonSize);
    B->SetShowHint(true);
    B->SetParent(Parent);
    return B;
}

// Same ownership as NewSpeed. The box gets neither caption nor click handler here, so a caller can
// set its first state before hooking a handler up.
TsfSkinCheckRadioBox* NewCheck(TForm& Form, TMainControlSlots& Slots, TsfSkinData* SkinData, TWinControl* Parent,
                               MainControl Name, Integer X, Integer Y, Integer W)
{
    auto* C = Slots.Put(Name, new TsfSkinCheckRadioBox(&Form));
    C->SetSkinData(SkinData);
    C->SetBounds(X, Y, W, 20);
    C->SetParent(Parent);
    return C;
}

// Auto sizing is off, so the label keeps W by 16 whatever its text. MakeTextPanel raises the
// height to 18 for the panel's title.
TLabel* NewLabel(TForm& Form, TMainControlSlots& Slots, TWinControl* Parent, MainControl Name, Integer X, Integer Y,
                 Integer W)
{
    auto* L = Slots.Put(Name, new TLabel(&Form));
    L->SetAutoSize(false);
    L->SetTransparent(true);
    L->SetBounds(X, Y, W, 16);
    L->SetParent(Parent);
    return L;
}

// A tolerance of 0 to 255, Apply hearing the value in force.
TsfSkinSpinEdit* NewSpin(TForm& Form, TMainControlSlots& Slots, TsfSkinData* SkinData, TWinControl* Parent,
                         MainControl Name, Integer X, Integer Y, std::function<void(Integer)> Apply)
{
    // The limits are set before the binding, so setting them up does not reach Apply. The box
    // works in doubles and Apply gets the nearest whole number: 127.6 arrives as 128, and a half
    // goes away from zero, so 12.5 arrives as 13.
    auto* E = Slots.Put(Name, new TsfSkinSpinEdit(&Form));
    E->SetSkinData(SkinData);
    E->SetBounds(X, Y, 60, 20);
    E->SetParent(Parent);
    E->SetMinValue(0);
    E->SetMaxValue(255);
    E->SetIncrement(1);
    BindLiveNumber(
        E, [Apply = std::move(Apply)](double V) { Apply(static_cast<Integer>(std::lround(V))); },
        DefaultInfoMessage());
    return E;
}

}  // namespace

// Lays the panel out in fixed pixel rows at tops 0, 20, 46, 72, 98 and 146. The title and the text
// box take their width from the panel as it is now; the rest have fixed places, so a new control
// means moving its neighbours by hand.
void TPropertyPanels::MakeTextPanel()
{
    using M = MainControl;
    TsfSkinData* Skin = FHost.SkinData();
    TWinControl* P = pnlText;
    // The title doubles as the handle for dragging the panel, hence the move cursor and the three
    // mouse handlers.
    lblText = NewLabel(FWindow, FHost.Controls(), P, M::lblText, 0, 0, P->Width());
    lblText->SetHeight(18);
    lblText->SetCursor(crSizeAll);
    lblText->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { lblTextMouseDown(X, Y); };
    lblText->OnMouseMove = [this](TObject*, TShiftState, Integer X, Integer Y) { lblTextMouseMove(X, Y); };
    lblText->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { lblTextMouseUp(); };

    cbFontName = FHost.Controls().Put(M::cbFontName, new TsfSkinFontComboBox(&FWindow));
    cbFontName->SetSkinData(FHost.SkinData());
    // The fonts the text's drawing can use: a family it cannot make would
    // draw the text in the fallback.
    cbFontName->SetFamilyFilter(TextFontUsable);
    cbFontName->SetBounds(4, 20, 134, 22);
    cbFontName->SetParent(P);
    cbFontName->OnChange = [this](TObject*) { cbFontNameChange(); };
    cbFontSize = FHost.Controls().Put(M::cbFontSize, new TsfSkinFontSizeComboBox(&FWindow));
    cbFontSize->SetSkinData(FHost.SkinData());
    cbFontSize->SetBounds(142, 20, 74, 22);
    cbFontSize->SetParent(P);
    cbFontSize->OnChange = [this](TObject*) { cbFontSizeChange(); };

    // This helper and Toggle capture by reference, which holds only because they are called inside
    // this method. The event handlers run after it has returned, so they capture this and plain
    // values instead.
    auto Colour = [&](MainControl Name, Integer X, Integer Y) {
        auto* C = FHost.Controls().Put(Name, new TsfSkinColorButton(&FWindow));
        C->SetSkinData(FHost.SkinData());
        C->SetUseSkinSize(false);
        C->SetBounds(X, Y, 40, ButtonSize);
        C->SetParent(P);
        C->SetDrawColorMarker(true);
        return C;
    };
    clFontColor = Colour(M::clFontColor, 4, 46);
    clFontColor->OnChangeColor = [this](TObject*) { clFontColorChangeColor(); };
    // All-up lets a click release a button that is down, even when it is the only one in its
    // group. Each caller still has to give the button a group number.
    auto Toggle = [&](MainControl Name, Integer X, Integer Y, const String& Caption) {
        TsfSkinSpeedButton* B = NewSpeed(FWindow, FHost.Controls(), Skin, P, Name, X, Y, ButtonSize, Caption);
        B->SetAllowAllUp(true);
        return B;
    };
    sbFontBold = Toggle(M::sbFontBold, 48, 46, u"B");
    sbFontItalic = Toggle(M::sbFontItalic, 72, 46, u"I");
    sbFontUnderline = Toggle(M::sbFontUnderline, 96, 46, u"U");
    sbTextVertical = Toggle(M::sbTextVertical, 120, 46, u"\u2193");
    // Bold, italic, underline and vertical get groups 21, 22, 23 and 24. Buttons of one group
    // release each other, so a group apiece lets them be combined freely.
    Integer Group = 21;
    for (TsfSkinSpeedButton* B : {sbFontBold, sbFontItalic, sbFontUnderline, sbTextVertical}) {
        B->SetGroupIndex(Group++);
        B->OnClick = [this, B](TObject*) { sbFontStyleClick(B); };
    }

    // Slots 0, 1 and 2 are also the TextAlign values the click stores, and FillTextPanel compares
    // against the same numbers. The lefts are 4, 28 and 52.
    const MainControl AlignNames[3] = {M::sbAlignLeft, M::sbAlignCenter, M::sbAlignRight};
    const char16_t* AlignGlyphs[3] = {u"\u2190", u"\u2194", u"\u2192"};
    for (Integer I = 0; I < 3; ++I) {
        sbAlign[I] =
            NewSpeed(FWindow, FHost.Controls(), Skin, P, AlignNames[I], 4 + I * 24, 72, ButtonSize, AlignGlyphs[I]);
        sbAlign[I]->SetTag(I);
        // One shared group without all-up: pressing one alignment releases the others, and
        // clicking the pressed one does not leave the text without an alignment.
        sbAlign[I]->SetGroupIndex(31);
        sbAlign[I]->OnClick = [this, I](TObject*) { sbAlignLeftClick(I); };
    }
    // Only the middle layout shows: down centres the text, up puts it at the top.
    const MainControl LayoutNames[3] = {M::sbAlignTop, M::sbAlignMiddle, M::sbAlignBottom};
    for (Integer I = 0; I < 3; ++I) {
        // The three buttons lie on the same spot, so showing more than one would hide the rest.
        // They share a handler that reads slot 1.
        sbAlignLayout[I] = Toggle(LayoutNames[I], 78, 72, u"\u2195");
        sbAlignLayout[I]->SetTag(I);
        sbAlignLayout[I]->SetGroupIndex(32);
        sbAlignLayout[I]->SetVisible(I == 1);
        sbAlignLayout[I]->OnClick = [this](TObject*) { sbAlignMiddleClick(); };
    }
    sbFontStroke = Toggle(M::sbFontStroke, 106, 72, u"\u25A0");
    // The two stroke kinds exclude each other, yet have separate groups, 33 and 34.
    // sbFontStrokeClick releases the other one itself because it also has to clear that one's
    // table cell.
    sbFontStroke->SetGroupIndex(33);
    sbFontStroke->OnClick = [this](TObject*) { sbFontStrokeClick(false); };
    sbFontStrokeEmpty = Toggle(M::sbFontStrokeEmpty, 130, 72, u"\u25A1");
    sbFontStrokeEmpty->SetGroupIndex(34);
    sbFontStrokeEmpty->OnClick = [this](TObject*) { sbFontStrokeClick(true); };
    clFontStrokeColor = Colour(M::clFontStrokeColor, 154, 72);
    clFontStrokeColor->SetWidth(36);
    clFontStrokeColor->OnChangeColor = [this](TObject*) { clFontStrokeColorChangeColor(); };
    // The caption is more than a label: it holds the width in force, and pmStrokeWidthPopup reads
    // it back to tick the matching menu item.
    sbFontStrokeWidth = NewSpeed(FWindow, FHost.Controls(), Skin, P, M::sbFontStrokeWidth, 192, 72, 24, u"1");

    pmStrokeWidth = FHost.Controls().Put(M::pmStrokeWidth, new TsfSkinPopupMenu(&FWindow));
    pmStrokeWidth->SetSkinData(FHost.SkinData());
    for (Integer I = 0; I < 9; ++I) {
        auto* Item = new TMenuItem(pmStrokeWidth);
        Item->SetName(u"muStrokeWidth" + IntToStr(I + 1));
        Item->SetCaption(IntToStr(I + 1));
        Item->SetRadioItem(true);
        const Integer Width = I + 1;
        Item->OnClick = [this, Width](TObject*) { muStrokeWidthClick(Width); };
        pmStrokeWidth->Items()->Add(Item);
        muStrokeWidth[I] = Item;
    }
    pmStrokeWidth->OnPopup = [this](TObject*) { pmStrokeWidthPopup(); };
    sbFontStrokeWidth->OnClick = [this](TObject*) {
        // Popup takes screen coordinates, so the button's lower left corner is converted first.
        // The menu then opens right under the button.
        const TPoint At = sbFontStrokeWidth->ClientToScreen(TPoint{0, sbFontStrokeWidth->Height()});
        pmStrokeWidth->Popup(At.X, At.Y);
    };

    txtText = FHost.Controls().Put(M::txtText, new TMemo(&FWindow));
    txtText->SetBounds(4, 98, P->Width() - 8, 44);
    txtText->SetParent(P);
    txtText->OnChange = [this](TObject*) { txtTextChange(); };

    const MainControl Templates[3] = {M::sbTextTemplate1, M::sbTextTemplate2, M::sbTextTemplate3};
    // Slots count from 0 and the captions from 1: the button showing 2 asks for template 1. At 26
    // pixels apart they stand at 4, 30 and 56, and the date and settings buttons carry on the same
    // step at 82 and 108.
    for (Integer I = 0; I < 3; ++I) {
        sbTextTemplate[I] = NewSpeed(FWindow, FHost.Controls(), Skin, P, Templates[I], 4 + I * 26, 146, 24,
                                     IntToStr(I + 1));
        sbTextTemplate[I]->SetTag(I);
        sbTextTemplate[I]->OnClick = [this, I](TObject*) { sbTextTemplateClick(I); };
    }
    sbTextTemplateDate = NewSpeed(FWindow, FHost.Controls(), Skin, P, M::sbTextTemplateDate, 82, 146, 24, u"31");
    sbTextTemplateDate->OnClick = [this](TObject*) { sbTextTemplateDateClick(); };
    sbTextTemplateSettings =
        NewSpeed(FWindow, FHost.Controls(), Skin, P, M::sbTextTemplateSettings, 108, 146, 24, u"\u2026");
    sbTextTemplateSettings->OnClick = [this](TObject*) { sbTextTemplateSettingsClick(); };
}

void TPropertyPanels::MakeNodePanels()
{
    using M = MainControl;
    // The picture lists come before the buttons, because NodeButton hands ImageListFreeShape1 to
    // each button as it is made.
    TsfSkinData* Skin = FHost.SkinData();
    // The node buttons' two picture lists: one look for enabled buttons, one for disabled.
    for (Integer L = 0; L < 2; ++L) {
        auto* List = FHost.Controls().Put(L == 0 ? M::ImageListFreeShape1 : M::ImageListFreeShape2,
                                          new TImageList(&FWindow));
        List->SetSize(NodePanel::NodePictureSize, NodePanel::NodePictureSize);
        // Added in index order, so that a picture's number is its index in either list.
        // SetNodeButtonEnabled depends on that when it swaps the lists.
        for (Integer I = 0; I < NodePanel::NodePictureCount; ++I) {
            auto Picture = NodePicture(I, L == 0);
            List->Add(Picture.get());
        }
        (L == 0 ? ImageListFreeShape1 : ImageListFreeShape2) = List;
    }
    // The button starts with the enabled look. Its image index stays the same for good; a change
    // of state changes just the list it is looked up in.
    auto NodeButton = [this, Skin](TWinControl* P, MainControl Name, Integer X, Integer Y, Integer Picture) {
        TsfSkinSpeedButton* B = NewSpeed(FWindow, FHost.Controls(), Skin, P, Name, X, Y, 24, String());
        B->SetImageList(ImageListFreeShape1);
        B->SetImageIndex(Picture);
        return B;
    };
    using namespace NodePanel;
    TWinControl* P = pnlPropPolygon;
    sbPolygonAddNode = NodeButton(P, M::sbPolygonAddNode, 4, 34, npAddNode);
    sbPolygonAddNode->SetGroupIndex(1);
    sbPolygonAddNode->SetAllowAllUp(true);
    sbPolygonAddNode->OnClick = [this](TObject*) { FHost.Commands().sbPolygonAddNodeClick(sbPolygonAddNode->Down()); };
    sbPolygonDeleteNode = NodeButton(P, M::sbPolygonDeleteNode, 30, 34, npDeleteNode);
    // Starts disabled, and DocumentShapeStateChanged decides again from the index of the polygon's
    // selected point.
    SetNodeButtonEnabled(sbPolygonDeleteNode, false);
    sbPolygonDeleteNode->OnClick = [this](TObject* S) { FHost.Commands().sbPolygonDeleteNodeClick(S); };

    P = pnlPropFreeShape;
    // Slots 0, 1 and 2 stand for control modes 1, 2 and 4; there is no button for 3.
    // FillNodePanels repeats this order, so the two must change together.
    const MainControl ModeNames[3] = {M::sbFreeShapeControlMode1, M::sbFreeShapeControlMode2,
                                    M::sbFreeShapeControlMode4};
    for (Integer I = 0; I < 3; ++I) {
        sbFreeShapeControlMode[I] =
            NewSpeed(FWindow, FHost.Controls(), Skin, P, ModeNames[I], 4 + I * 26, 6, 24, String());
        GiveToolGlyph(sbFreeShapeControlMode[I], ModeNames[I]);
        // A shared group without all-up keeps one mode pressed. The click handler relies on it: it
        // reads two of the buttons and infers the third.
        sbFreeShapeControlMode[I]->SetGroupIndex(41);
        sbFreeShapeControlMode[I]->OnClick = [this](TObject*) { sbFreeShapeControlModeClick(); };
    }
    sbFreeShapeAddNode = NodeButton(P, M::sbFreeShapeAddNode, 4, 34, npAddNode);
    sbFreeShapeAddNode->SetGroupIndex(42);
    sbFreeShapeAddNode->SetAllowAllUp(true);
    sbFreeShapeAddNode->OnClick = [this](TObject*) { sbFreeShapeAddNodeClick(); };
    sbFreeShapeDeleteNode = NodeButton(P, M::sbFreeShapeDeleteNode, 30, 34, npDeleteNode);
    sbFreeShapeDeleteNode->OnClick = [this](TObject*) { sbFreeShapeDeleteNodeClick(); };
    sbFreeShapeSetCommonTangent = NodeButton(P, M::sbFreeShapeSetCommonTangent, 56, 34, npCommonTangent);
    sbFreeShapeSetCommonTangent->SetTag(0);
    sbFreeShapeSetCommonTangent->OnClick = [this](TObject*) { sbFreeShapeSetCommonTangentClick(true); };
    sbFreeShapeSetSingleTangent = NodeButton(P, M::sbFreeShapeSetSingleTangent, 82, 34, npSingleTangent);
    sbFreeShapeSetSingleTangent->SetTag(1);
    sbFreeShapeSetSingleTangent->OnClick = [this](TObject*) { sbFreeShapeSetCommonTangentClick(false); };
    sbFreeShapeHideTangent = NodeButton(P, M::sbFreeShapeHideTangent, 108, 34, npHideTangent);
    sbFreeShapeHideTangent->OnClick = [this](TObject*) { sbFreeShapeHideTangentClick(); };
    sbFreeShapeCloseShape = NodeButton(P, M::sbFreeShapeCloseShape, 4, 62, npCloseShape);
    sbFreeShapeCloseShape->OnClick = [this](TObject*) { sbFreeShapeCloseShapeClick(); };
    sbFreeShapeBreakNode = NodeButton(P, M::sbFreeShapeBreakNode, 30, 62, npBreakNode);
    sbFreeShapeBreakNode->OnClick = [this](TObject*) { sbFreeShapeBreakNodeClick(); };
}

// Enabled state and picture list have to change together. SetEnabled alone would leave a disabled
// button with the enabled picture.
void TPropertyPanels::SetNodeButtonEnabled(TsfSkinSpeedButton* Button, bool Enabled)
{
    Button->SetEnabled(Enabled);
    Button->SetImageList(Enabled ? ImageListFreeShape1 : ImageListFreeShape2);
}

void TPropertyPanels::MakeOptionPanels()
{
    using M = MainControl;
    TsfSkinData* Skin = FHost.SkinData();
    TWinControl* P = pnlPropSelection0;
    chkSelectionAntialiasing = NewCheck(FWindow, FHost.Controls(), Skin, P, M::chkSelectionAntialiasing, 6, 8, 176);
    chkSelectionAntialiasing->OnClick = [this](TObject*) { chkSelectionAntialiasingClick(); };
    btnSelectionFeather = FHost.Controls().Put(M::btnSelectionFeather, new TsfSkinButton(&FWindow));
    btnSelectionFeather->SetSkinData(FHost.SkinData());
    // A click leaves the keys on the canvas, where the dialog hands them back;
    // Tab still reaches the button.
    btnSelectionFeather->SetFocusOnClick(false);
    btnSelectionFeather->SetBounds(6, 40, 120, 24);
    btnSelectionFeather->SetParent(P);
    btnSelectionFeather->OnClick = [this](TObject*) { btnSelectionFeatherClick(); };
    lblSelectionTolerance = NewLabel(FWindow, FHost.Controls(), P, M::lblSelectionTolerance, 196, 11, 80);
    // Gets no starting value here: the tolerance belongs to the selection style, and
    // FillSelectionPanel shows it when the panel is filled.
    editSelectionTolerance = NewSpin(FWindow, FHost.Controls(), Skin, P, M::editSelectionTolerance, 280, 8,
                                     [this](Integer V) { editSelectionToleranceChange(V); });
    chkSelectionContinuous = NewCheck(FWindow, FHost.Controls(), Skin, P, M::chkSelectionContinuous, 196, 42, 180);
    chkSelectionContinuous->OnClick = [this](TObject*) { chkSelectionContinuousClick(); };

    P = pnlPropPencil;
    chkPencilEditable = NewCheck(FWindow, FHost.Controls(), Skin, P, M::chkPencilEditable, 6, 14, 110);
    chkPencilDebounce = NewCheck(FWindow, FHost.Controls(), Skin, P, M::chkPencilDebounce, 6, 44, 110);
    P = pnlPropFill;
    lblFillTolerance = NewLabel(FWindow, FHost.Controls(), P, M::lblFillTolerance, 6, 14, 80);
    editFillTolerance = NewSpin(FWindow, FHost.Controls(), Skin, P, M::editFillTolerance, 6, 36,
                                [this](Integer V) { editFillToleranceChange(V); });

    // The settings the panels start with; the check boxes' handlers come
    // after and the tolerance is shown without its event, so that reading
    // them changes nothing else.
    chkPencilEditable->SetChecked(ToolSettings().PencilEditable.Get());
    chkPencilDebounce->SetChecked(ToolSettings().PencilDebounce.Get());
    // A stored value outside the box's range shows at the nearer end: 300 as 255, -5 as 0.
    editFillTolerance->SimpleSetValue(std::clamp(ToolSettings().FillTolerance.Get(), 0, 255));
    chkPencilEditable->OnClick = [this](TObject*) { chkPencilEditableClick(); };
    chkPencilDebounce->OnClick = [this](TObject*) { chkPencilDebounceClick(); };
}

// ---------------------------------------------------------------------------
// Filling

void TPropertyPanels::FillPanels(const TPropertyVisibility& V)
{
    // The text panel is the one whose visibility is set here. It floats over the picture and takes
    // no room in the bar, so ArrangeBar leaves it out.
    pnlText->SetVisible(V.Text);
    if (V.Text) FillTextPanel();
    // One call serves both tools, since FillNodePanels looks at the class of the document's shape
    // to choose the buttons.
    if (V.Polygon || V.FreeShape) FillNodePanels();
    if (V.Selection) FillSelectionPanel();
    // Comes last because FillSelectionPanel may have changed the width of its panel, and the
    // places of the styles and the switch depend on that width.
    ArrangeBar();
}

void TPropertyPanels::ArrangeBar()
{
    auto* Shape = FHost.Layout().Part(MainControl::pnlShape);
    // The places without a panel follow the window's width.
    const Integer StylesLeft = FHost.Layout().StylesBaseLeft(), StylesWidth = FHost.Layout().StylesBaseWidth();
    // Stays 0 while no option panel is visible. A visible one goes 3 pixels right of the shape
    // panel: with that at left 100 and 50 wide, the option panel starts at 153. Should several be
    // visible, they get the same left edge and the last one's width counts.
    Integer OptionWidth = 0;
    for (TsfSkinPanel* P : {pnlPropPencil, pnlPropFill, pnlPropSelection0, pnlPropPolygon, pnlPropFreeShape})
        if (P->Visible()) {
            P->SetBounds(Shape->Left() + Shape->Width() + 3, 0, P->Width(), P->Height());
            OptionWidth = P->Width();
        }
    // Without an option panel the styles take their full base width and the switch follows after a
    // gap of 3: a base left of 200 and width of 300 put it at 503.
    if (OptionWidth == 0) {
        FHost.pnlStyles()->SetBounds(StylesLeft, FHost.pnlStyles()->Top(), StylesWidth, FHost.pnlStyles()->Height());
        FHost.Layout().PlaceSwitch(StylesLeft + StylesWidth + 3);
        return;
    }
    // The leading colons are needed: inside this method the plain name means the member function,
    // which takes no arguments. The free function shares out the bar's width between the styles
    // and the switch.
    const TBarPlaces B = ::ArrangeBar(Shape->Left() + Shape->Width(), OptionWidth, StylesWidth,
                                      FHost.Layout().SwitchGroupWidth(), FHost.pnlProp()->ClientWidth());
    FHost.pnlStyles()->SetBounds(B.StylesLeft, FHost.pnlStyles()->Top(), B.StylesWidth, FHost.pnlStyles()->Height());
    FHost.Layout().PlaceSwitch(B.SwitchLeft);
}

// Shows values from two stores: the text, its alignment and its layout come from the shape
// properties, while the font, colour and stroke values come from the tool's table row.
void TPropertyPanels::FillTextPanel()
{
    const TShapeProps& Props = FHost.ToolPanels().ShapeProps();
    TRow* Row = ToolRow();
    // A missing row or cell reads as an empty text, and as false in Flag below, so a short table
    // gives plain defaults instead of a failure.
    auto Cell = [Row](Integer C) { return Row && C < Row->ItemCount() ? Row->GetItem(C)->Text() : String(); };
    auto Flag = [Row](Integer C) { return Row && C < Row->ItemCount() && Row->GetItem(C)->AsBool(); };
    const String Shown = TextPanel::TextBoxText(Props.TextStr);
    // Set only when it differs, because setting the text of an edit box also resets its caret.
    // Refilling the panel while the user types would otherwise throw the caret back.
    if (txtText->Text() != Shown) txtText->SetText(Shown);
    // A font shows by the name stored wherever the drawing takes that name
    // (Arial stays Arial, whatever face the platform draws it in), and as the
    // list names it only where the drawing refuses the name stored and it is
    // another of an installed font's names (another language); a font the
    // drawing cannot use shows by the name stored.
    const String StoredFont = Cell(TC::FontName), ShownFont = TextFontShownName(StoredFont);
    cbFontName->SetFontName(ShownFont.empty() ? StoredFont : ShownFont);
    // The sizes of the face the letters are drawn in: for a font the drawing
    // cannot use, the fallback's (the stored font may list none).
    const TGPPtr<IGPFontFamily> Fallback = ShownFont.empty() ? TextFontFallback() : nullptr;
    // Has to follow the font name box, since its name is read back here when no fallback is used.
    cbFontSize->SetFontName(Fallback ? Fallback->GetFamilyName() : cbFontName->FontName());
    // Colours are kept as decimal text of the TColor number, which has red in the lowest byte: 255
    // is pure red. An empty or unreadable cell gives 0, black.
    clFontColor->SetColorValue(static_cast<TColor>(StrToIntDef(Cell(TC::FontColor), 0)));
    // The size selected where the list has it, and none where it has not (a
    // size between its steps): the box shows the text's size, never the one
    // selected before.
    const String Size = Cell(TC::FontSize);
    cbFontSize->SetItemIndex(FindItemExact(*cbFontSize->Items(), Size));
    // After the index, because choosing an item, or none, also changes the text of a combo box. In
    // the other order a size such as 13 that the list lacks would vanish from the box.
    cbFontSize->SetText(Size);
    sbFontBold->SetDown(Flag(TC::Bold));
    sbFontItalic->SetDown(Flag(TC::Italic));
    sbFontUnderline->SetDown(Flag(TC::Underline));
    sbFontStroke->SetDown(Flag(TC::Stroke));
    sbFontStrokeEmpty->SetDown(Flag(TC::StrokeEmpty));
    clFontStrokeColor->SetColorValue(static_cast<TColor>(StrToIntDef(Cell(TC::StrokeColor), 0)));
    sbFontStrokeWidth->SetCaption(TextPanel::StrokeWidthCaption(Cell(TC::StrokeWidth)));
    // Read from the buttons set just above, so it must stay below them. Colour and width are of
    // use with either kind of stroke and are hidden when both are up.
    const bool StrokeControls = sbFontStroke->Down() || sbFontStrokeEmpty->Down();
    clFontStrokeColor->SetVisible(StrokeControls);
    sbFontStrokeWidth->SetVisible(StrokeControls);
    sbTextVertical->SetDown(Flag(TC::Vertical));
    for (Integer I = 0; I < 3; ++I) {
        sbAlign[I]->SetDown(Props.TextAlign == I);
        // Only slot 1 is visible, so the user sees it down for layout 1 and up for layouts 0 and
        // 2.
        sbAlignLayout[I]->SetDown(Props.TextLayout == I);
    }
}

void TPropertyPanels::FillNodePanels()
{
    // Without a document or a shape the pointer is null, and so is each cast of it; both branches
    // are then skipped and the buttons stay as they were.
    TImageDraw* D = Doc();
    TImgShape* S = D ? D->Shape() : nullptr;
    if (auto* Poly = dynamic_cast<TImgPolygon*>(S)) sbPolygonAddNode->SetDown(Poly->PointAdding());
    if (auto* Free = dynamic_cast<TImgFreeShape*>(S)) {
        sbFreeShapeAddNode->SetDown(Free->PointAdding());
        // The control modes in slot order. A mode that is not listed presses no button and leaves
        // the one pressed before.
        const Integer Modes[3] = {1, 2, 4};
        for (Integer I = 0; I < 3; ++I)
            if (Free->ControlMode() == Modes[I]) sbFreeShapeControlMode[I]->SetDown(true);
    }
    DocumentShapeStateChanged();
}

// Enables the node buttons to match the live shape. It runs on the document's event, at the end of
// FillNodePanels and after a change of control mode. With any other kind of shape the buttons keep
// their last state.
void TPropertyPanels::DocumentShapeStateChanged()
{
    TImageDraw* D = Doc();
    TImgShape* S = D ? D->Shape() : nullptr;
    if (auto* Poly = dynamic_cast<TImgPolygon*>(S)) {
        SetNodeButtonEnabled(sbPolygonDeleteNode, NodePanel::PolygonDeleteEnabled(Poly->PointIndex()));
    } else if (auto* Free = dynamic_cast<TImgFreeShape*>(S)) {
        // The seven answers are worked out together from the control mode, the selected point,
        // whether the outline is closed and how many points are selected, so a change to any of
        // these needs a new call.
        const NodePanel::TFreeShapeButtons B =
            NodePanel::FreeShapeButtons(Free->ControlMode(), Free->SelectPointIndex(), Free->Closed(),
                                        Free->SelectPointCount());
        SetNodeButtonEnabled(sbFreeShapeAddNode, B.AddNode);
        SetNodeButtonEnabled(sbFreeShapeDeleteNode, B.DeleteNode);
        SetNodeButtonEnabled(sbFreeShapeSetCommonTangent, B.CommonTangent);
        SetNodeButtonEnabled(sbFreeShapeSetSingleTangent, B.SingleTangent);
        SetNodeButtonEnabled(sbFreeShapeHideTangent, B.HideTangent);
        SetNodeButtonEnabled(sbFreeShapeCloseShape, B.CloseShape);
        SetNodeButtonEnabled(sbFreeShapeBreakNode, B.BreakNode);
    }
}

void TPropertyPanels::FillSelectionPanel()
{
    // The options are kept per selection style, so switching style shows other values even though
    // the tool stays the same.
    const Integer Style = FHost.ToolPanels().Tools().ShapeStyleId();
    const SelectionPanel::TSelectionOptions O = SelectionPanel::OptionsFor(SelectionTable.get(), Style);
    lblSelectionTolerance->SetVisible(O.WandControls);
    editSelectionTolerance->SetVisible(O.WandControls);
    chkSelectionContinuous->SetVisible(O.WandControls);
    // The width depends on whether the tolerance controls show. FillPanels calls ArrangeBar
    // afterwards to move the neighbours.
    pnlPropSelection0->SetWidth(O.PanelWidth);
    chkSelectionAntialiasing->SetChecked(O.Antialiasing);
    chkSelectionAntialiasing->SetEnabled(O.AntialiasingEnabled);
    btnSelectionFeather->SetEnabled(SelectionPanel::FeatherEnabled(Doc()));
    ShowSelectionFeather();
    // For styles without these controls the boxes keep their old values, hidden, until a style
    // that uses them fills them again.
    if (O.WandControls) {
        // Filled while the controls are pending: the field's rule hears it, the store does not.
        editSelectionTolerance->SetValue(O.Tolerance);
        chkSelectionContinuous->SetChecked(O.Continuous);
    }
}

void TPropertyPanels::ShowSelectionFeather()
{
    // FillSelectionPanel calls this too, so the panel must already be visible at that point for
    // the caption to be written.
    if (!pnlPropSelection0->Visible()) return;
    TImageDraw* D = Doc();
    // Without a selection this stays null and the amount passed below is 0; the separate flag
    // tells that apart from a selection whose feather really is 0.
    const TImgSelection* S = D && D->SelectionExists() ? D->SelectionShape() : nullptr;
    btnSelectionFeather->SetCaption(
        SelectionPanel::FeatherCaption(GetLangText(MainText::Feather), S != nullptr, S ? S->FeatherAmount() : 0));
}

// ---------------------------------------------------------------------------
// Text panel

void TPropertyPanels::FocusTextBox()
{
    // Focusing a hidden or disabled control is an error, so CanFocus is asked first. The null test
    // lets this be called before the controls exist.
    if (!txtText || !txtText->CanFocus()) return;
    txtText->SetFocus();
    // Puts the caret behind the last character: for a text of three characters, at 3. Typing then
    // adds to the text.
    txtText->SetSelStart(static_cast<Integer>(txtText->Text().size()));
}

void TPropertyPanels::txtTextChange()
{
    if (Pending()) return;
    const String Text = txtText->Text();
    // Stored even without a document, so the text is there the next time the panel is filled. With
    // a document, each change the user types is sent on and gets its own undo step.
    FHost.ToolPanels().ShapeProps().TextStr = Text;
    if (TImageDraw* D = Doc()) {
        D->SetPropertyStr(u"Text", Text, true);
        D->SaveUndo();
    }
}

void TPropertyPanels::cbFontNameChange()
{
    if (Pending()) return;
    const String Name = cbFontName->FontName();
    // The tool's row first, then the document. With no live document the choice is still
    // remembered for the tool.
    SetCell(TC::FontName, Name);
    if (TImageDraw* D = Doc()) {
        D->SetPropertyStr(u"FontName", Name, true);
        D->SaveUndo();
    }
}

void TPropertyPanels::cbFontSizeChange()
{
    if (Pending()) return;
    const Integer Size = cbFontSize->SizeValue();
    // A size of zero or less goes no further, so the row and the document keep the last usable
    // size while the box holds something else.
    if (Size <= 0) return;
    SetCell(TC::FontSize, IntToStr(Size));
    SetProperty(u"FontSize", Size);
    SaveUndo();
}

void TPropertyPanels::clFontColorChangeColor()
{
    if (Pending()) return;
    // Written as a signed decimal number, the form FillTextPanel reads back with StrToIntDef.
    const Integer Colour = static_cast<Integer>(clFontColor->ColorValue());
    SetCell(TC::FontColor, IntToStr(Colour));
    SetProperty(u"FontColor", Colour);
    FHost.ColorHandlers().ColorChosen();
    SaveUndo();
}

// Follows the same path as the font colour, with the stroke's own cell and property name.
void TPropertyPanels::clFontStrokeColorChangeColor()
{
    if (Pending()) return;
    const Integer Colour = static_cast<Integer>(clFontStrokeColor->ColorValue());
    SetCell(TC::StrokeColor, IntToStr(Colour));
    SetProperty(u"FontStrokeColor", Colour);
    FHost.ColorHandlers().ColorChosen();
    SaveUndo();
}

void TPropertyPanels::sbFontStyleClick(TsfSkinSpeedButton* Button)
{
    if (Pending()) return;
    // Bold is the starting choice and the tests below replace it, so a button that none of them
    // knows would be treated as bold. A new style button needs its own line here.
    Integer Cell = TC::Bold;
    const char16_t* Name = u"FontBold";
    // The comma joins both assignments under the one condition. With a semicolon in its place the
    // name would be set for every button.
    if (Button == sbFontItalic) Cell = TC::Italic, Name = u"FontItalic";
    if (Button == sbFontUnderline) Cell = TC::Underline, Name = u"FontUnderline";
    if (Button == sbTextVertical) Cell = TC::Vertical, Name = u"DirectionVertical";
    // The button has already changed when its click arrives, so this is the new state, not the one
    // before.
    const bool Down = Button->Down();
    SetCell(Cell, BoolText(Down));
    SetProperty(Name, Down ? -1 : 0);
    SaveUndo();
}

void TPropertyPanels::sbFontStrokeClick(bool Hollow)
{
    if (Pending()) return;
    TsfSkinSpeedButton* Clicked = Hollow ? sbFontStrokeEmpty : sbFontStroke;
    TsfSkinSpeedButton* Other = Hollow ? sbFontStroke : sbFontStrokeEmpty;
    // Worked out from both buttons before the other one is released below, and used at the end to
    // show or hide the stroke's colour and width.
    const TextPanel::TStrokeState After =
        TextPanel::StrokeClicked({sbFontStroke->Down(), sbFontStrokeEmpty->Down()}, Hollow, Clicked->Down());
    // With the solid stroke on, a click on the hollow one stores -1 in StrokeEmpty, then releases
    // the solid button and stores 0 in Stroke. A second click on the hollow one stores 0 in
    // StrokeEmpty and leaves the solid side alone.
    SetCell(Hollow ? TC::StrokeEmpty : TC::Stroke, BoolText(Clicked->Down()));
    SetProperty(Hollow ? u"FontStrokeEmpty" : u"FontStroke", Clicked->Down() ? -1 : 0);
    if (Clicked->Down()) {
        // The other kind of stroke goes: released and cleared.
        if (Other->Down()) Other->SetDown(false);
        SetCell(Hollow ? TC::Stroke : TC::StrokeEmpty, BoolText(false));
    }
    clFontStrokeColor->SetVisible(After.StrokeControlsVisible());
    sbFontStrokeWidth->SetVisible(After.StrokeControlsVisible());
    SaveUndo();
}

void TPropertyPanels::muStrokeWidthClick(Integer Width)
{
    if (Pending()) return;
    SetCell(TC::StrokeWidth, IntToStr(Width));
    SetProperty(u"FontStrokeWidth", Width);
    // Keeps the caption in step with the stored width, as the popup menu takes its tick from it.
    sbFontStrokeWidth->SetCaption(IntToStr(Width));
    SaveUndo();
}

void TPropertyPanels::pmStrokeWidthPopup()
{
    // Goes through all nine items, so an old tick is removed as well. A caption that matches none,
    // such as 12, leaves the menu without a tick.
    for (TMenuItem* Item : muStrokeWidth) Item->SetChecked(Item->Caption() == sbFontStrokeWidth->Caption());
}

void TPropertyPanels::sbAlignLeftClick(Integer Tag)
{
    if (Pending()) return;
    // Alignment is kept in the shape properties and not in the tool's row, which is where
    // FillTextPanel looks for it.
    FHost.ToolPanels().ShapeProps().TextAlign = Tag;
    SetProperty(u"Alignment", Tag);
    SaveUndo();
}

void TPropertyPanels::sbAlignMiddleClick()
{
    if (Pending()) return;
    // The middle button alone decides, because the other two are never shown.
    const Integer Layout = TextPanel::TextLayoutOf(sbAlignLayout[1]->Down());
    FHost.ToolPanels().ShapeProps().TextLayout = Layout;
    SetProperty(u"Layout", Layout);
    SaveUndo();
}

// Stores nothing itself and makes no undo step: setting the memo's text runs txtTextChange, which
// does both. Doing it here too would give two undo steps for one click.
void TPropertyPanels::ReplaceMemoText(const String& Text)
{
    // The whole text goes, not only a selection in it; the memo's change
    // handler sends the new text on.
    txtText->SetText(Text);
    // The caret goes behind the new text with nothing selected, so that the next key adds to the
    // text and does not replace it.
    txtText->SetSelStart(static_cast<Integer>(Text.size()));
    txtText->SetSelLength(0);
    if (txtText->CanFocus()) txtText->SetFocus();
}

// Tag counts from 0. Without the template table the click does nothing and the present text stays.
void TPropertyPanels::sbTextTemplateClick(Integer Tag)
{
    if (!TextTemplateTable) return;
    ReplaceMemoText(TextTemplate(*TextTemplateTable, Tag));
}

// The date takes the place of the whole text; it is not inserted at the caret.
void TPropertyPanels::sbTextTemplateDateClick() { ReplaceMemoText(ShortDateToday()); }

void TPropertyPanels::sbTextTemplateSettingsClick()
{
    if (!TextTemplateTable) return;
    // The dialog is given the same table the template buttons read from, not a copy.
    auto Dialog =
        std::make_unique<TfrmTextTemplate>(Application, FHost.SkinData(), *TextTemplateTable, FHost.PanelBackColor());
    // Called before ShowModal, which does not return until the dialog has closed.
    if (OnDialogShown) OnDialogShown(*Dialog);
    Dialog->ShowModal();
    // The dialog is destroyed before the window is told that it has gone.
    Dialog.reset();
    FHost.AfterModalDialog();
}

void TPropertyPanels::lblTextMouseDown(Integer X, Integer Y)
{
    // Remembers where inside the title the mouse took hold; the moves are measured from that
    // point.
    FMovePanel = true;
    FMoveX = X;
    FMoveY = Y;
}

void TPropertyPanels::lblTextMouseMove(Integer X, Integer Y)
{
    if (!FMovePanel) return;
    // The panel is held within limits taken from the picture area and the left edge of the
    // right-hand panel, read at each move so that a changed layout counts at once.
    const StylePages::TDragBounds B{FHost.pnlImage()->Left(), FHost.pnlImage()->Top(), FHost.pnlImage()->Height(),
                                    FHost.pnlRight()->Left()};
    // X and Y are relative to the title, which moves with the panel. Held at 10 and moved to 14,
    // the panel shifts by 4, and the pointer is then at 10 of the title again. So the grip point
    // stays fixed and must not be updated during the drag.
    const TPoint At = StylePages::DraggedTextPanel({pnlText->Left(), pnlText->Top()},
                                                   {pnlText->Width(), pnlText->Height()}, {X - FMoveX, Y - FMoveY}, B);
    pnlText->SetBounds(At.X, At.Y, pnlText->Width(), pnlText->Height());
}

void TPropertyPanels::lblTextMouseUp() { FMovePanel = false; }

// ---------------------------------------------------------------------------
// Node panels

void TPropertyPanels::sbFreeShapeAddNodeClick()
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    // Just turns the adding of points on or off. The shape has not changed yet, so there is no
    // redraw and no undo step.
    if (auto* Free = D ? dynamic_cast<TImgFreeShape*>(D->Shape()) : nullptr)
        Free->SetPointAdding(sbFreeShapeAddNode->Down());
}

void TPropertyPanels::sbFreeShapeDeleteNodeClick()
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    if (!D) return;
    // The order of the node commands: change the shape, draw it, then save the state, so that the
    // undo step holds the finished result.
    D->FreeShapes().FreeShapeDeleteNode();
    D->Draw();
    D->SaveUndo();
}

void TPropertyPanels::sbFreeShapeHideTangentClick()
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    // False means that nothing was hidden; leaving here avoids an undo step that would undo
    // nothing.
    if (!D || !D->FreeShapes().FreeShapeHideTangent()) return;
    D->Draw();
    D->SaveUndo();
}

// Serves two buttons: Common is true for the common tangent and false for the single one. As with
// hiding a tangent, a refused change ends without a redraw or an undo step.
void TPropertyPanels::sbFreeShapeSetCommonTangentClick(bool Common)
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    if (!D || !D->FreeShapes().FreeShapeSetCommonTangent(Common)) return;
    D->Draw();
    D->SaveUndo();
}

void TPropertyPanels::sbFreeShapeCloseShapeClick()
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    if (!D) return;
    // Works on the document's current free shape; the state saved below already has the outline
    // closed.
    D->FreeShapes().FreeShapeCloseShape();
    D->Draw();
    D->SaveUndo();
}

void TPropertyPanels::sbFreeShapeBreakNodeClick()
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    if (!D) return;
    // Follows the same order as deleting a node, with the undo step after the drawing.
    D->FreeShapes().FreeShapeBreakNode();
    D->Draw();
    D->SaveUndo();
}

void TPropertyPanels::sbFreeShapeControlModeClick()
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    // Two buttons are enough to tell three modes apart, because one of the group is always down:
    // if neither of these is, it is the third.
    const Integer Mode =
        NodePanel::ControlModeOf(sbFreeShapeControlMode[0]->Down(), sbFreeShapeControlMode[1]->Down());
    if (!D || !D->FreeShapes().FreeShapeSetControlMode(Mode)) return;
    // Reached only when the document took the new mode; a refusal above leaves the add-node button
    // as it was.
    sbFreeShapeAddNode->SetDown(false);
    D->Draw();
    D->SaveUndo();
    // Which node buttons may be used depends on the control mode, so they are worked out again for
    // the new one.
    DocumentShapeStateChanged();
}

// ---------------------------------------------------------------------------
// Selection, pencil and fill panels

void TPropertyPanels::chkSelectionAntialiasingClick()
{
    if (Pending()) return;
    // Stored under the current selection style, for that style alone. The selection already in the
    // document is not touched here.
    SelectionPanel::StoreOption(SelectionTable.get(), FHost.ToolPanels().Tools().ShapeStyleId(),
                                SelectionPanel::Cell::Antialiasing, BoolText(chkSelectionAntialiasing->Checked()));
}

void TPropertyPanels::chkSelectionContinuousClick()
{
    if (Pending()) return;
    // Kept per style as well, in its own cell, and shown again by FillSelectionPanel.
    SelectionPanel::StoreOption(SelectionTable.get(), FHost.ToolPanels().Tools().ShapeStyleId(),
                                SelectionPanel::Cell::Continuous, BoolText(chkSelectionContinuous->Checked()));
}

void TPropertyPanels::editSelectionToleranceChange(Integer V)
{
    // Filling the panel sets the box's value and so leads here too; this test keeps a value that
    // was just read from the table from being written back.
    if (Pending()) return;
    SelectionPanel::StoreOption(SelectionTable.get(), FHost.ToolPanels().Tools().ShapeStyleId(),
                                SelectionPanel::Cell::Tolerance, IntToStr(V));
}

void TPropertyPanels::btnSelectionFeatherClick()
{
    if (Pending()) return;
    TImageDraw* D = Doc();
    TImgSelection* S = D && D->SelectionExists() ? D->SelectionShape() : nullptr;
    if (!S) return;
    // Kept so that the outcome can be compared after the dialog, whichever way it was closed.
    const Integer Before = S->FeatherAmount();
    auto Dialog = std::make_unique<TfrmFeatherAmount>(Application, FHost.SkinData());
    Dialog->FValue = FeatherStartValue(Before);
    if (OnDialogShown) OnDialogShown(*Dialog);
    // Only OK writes the amount, rounded to the nearest whole number; closing the dialog in
    // another way leaves the selection as it was.
    if (Dialog->ShowModal() == mrOk)
        S->SetFeatherAmount(static_cast<Integer>(std::lround(Dialog->editFeatherAmount->Value())));
    Dialog.reset();
    // Covers Cancel and an OK with the same amount in one test. From 5 to 8 marks the document
    // changed and saves an undo step; from 5 to 5 does neither.
    if (S->FeatherAmount() != Before) {
        D->SetChanged(true);
        D->SaveUndo();
        ShowSelectionFeather();
    }
    FHost.AfterModalDialog();
}

void TPropertyPanels::chkPencilEditableClick()
{
    // Clicks raised while the main window is still being built are not the user's, so they change
    // neither the setting nor a document.
    if (!FHost.MainWindowCreated() || Pending()) return;
    const bool Checked = chkPencilEditable->Checked();
    // Saved before the document is looked up, so the choice is kept even when no picture is open.
    ToolSettings().PencilEditable.Set(Checked);
    TImageDraw* D = Doc();
    if (!D) return;
    D->SetPencilEditable(Checked);
    // The current selection of a shape is dropped, then the picture is drawn again without it. No
    // undo step follows, since the picture's objects stay the same.
    D->SelectShape(selNone, -1);
    D->Draw();
}

void TPropertyPanels::chkPencilDebounceClick()
{
    if (!FHost.MainWindowCreated() || Pending()) return;
    const bool Checked = chkPencilDebounce->Checked();
    ToolSettings().PencilDebounce.Set(Checked);
    // Concerns the strokes drawn from now on, so nothing has to be drawn again.
    if (TImageDraw* D = Doc()) D->NewObjects().PencilDebounce = Checked;
}

void TPropertyPanels::editFillToleranceChange(Integer V)
{
    if (Pending()) return;
    ToolSettings().FillTolerance.Set(V);
    // Reads the setting back after storing it, so the document works with the value the setting
    // really holds, the same source OnDocumentBound uses.
    if (TImageDraw* D = Doc()) D->FillTools().SetFillTolerance(ToolSettings().FillTolerance.Get());
}
