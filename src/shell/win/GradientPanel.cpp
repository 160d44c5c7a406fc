/*
 * Builds and runs the gradient options on the property bar: two colours, a preset list, a preview
 * strip and the mode buttons. The rows of GradientTable are the presets, and its properties 1 and
 * 2 hold the chosen preset and the mode. DrawGradientPreview turns the chosen row and the two
 * colours into FGradientColors and FGradientPositions, and GradientDo passes those same lists to
 * the document when the canvas input asks for a fill. CreateControls must come first, as it makes
 * FList and the controls the other methods use, and hooks the panel into the bar's refresh and the
 * canvas.
 */
#include "shell/win/GradientPanel.h"

#include <cmath>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/GradientStops.h"
#include "dialogs/win/GradientEditorForm.h"
#include "dialogs/win/GradientPaint.h"
#include "document/ImageDraw.h"
#include "document/ImageEffects.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Global_Helpers.h"
#include "foundation/HyPresets.h"
#include "framework/controls/win/ExtCtrls.h"
#include "shell/GradientPanelCore.h"
#include "shell/MainLayoutTable.h"
#include "shell/PropertyPanelsCore.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/ThumbDropDown.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/sfColorCtrls.h"

namespace {


// Null for a missing table or an index out of range. CellText turns that into an empty text, so
// the two can be chained without a test between them.
TRow* PresetRow(Integer Index)
{
    return GradientTable && Index >= 0 && Index < GradientTable->ItemCount() ? GradientTable->GetItem(Index) : nullptr;
}

String CellText(TRow* Row, Integer C) { return Row && C < Row->ItemCount() ? Row->GetItem(C)->Text() : String(); }

}  // namespace

// Both colours are read from the settings at each call, so a new choice shows in the next drawing
// without a copy to update.
TColor GradientForeColor() { return Settings::Tools().GradientForeColor.Get(); }
TColor GradientBackColor() { return Settings::Tools().GradientBackColor.Get(); }

TGradientPanel::TGradientPanel(TForm& Window, TGradientPanelHost& Host) : FWindow(Window), FHost(Host) {}

TGradientPanel::~TGradientPanel()
{
    // The handler captures this, so it is removed before the object goes; otherwise the canvas
    // input would call into freed memory.
    FHost.CanvasInput().OnGradientDo = nullptr;
}

// Valid only after CreateControls, which makes FList.
Integer TGradientPanel::GradientIndex() const { return FList->Index(); }

void TGradientPanel::CreateControls()
{
    TsfSkinData* SkinData = FHost.SkinData();
    pnlPropGradient = FHost.Controls().Put(MainControl::pnlPropGradient, new TsfSkinPanel(&FWindow));
    pnlPropGradient->SetSkinData(SkinData);
    pnlPropGradient->SetCaption(String());
    pnlPropGradient->SetBounds(0, 0, 236, MainLayoutSize::PropHeight);
    // Stays hidden until Fill finds that the tool wants it.
    pnlPropGradient->SetVisible(false);
    pnlPropGradient->SetParent(FHost.pnlProp());

    auto Colour = [&](MainControl Name, Integer X) {
        auto* C = FHost.Controls().Put(Name, new TsfSkinColorButton(&FWindow));
        C->SetSkinData(SkinData);
        C->SetUseSkinSize(false);
        C->SetBounds(X, 34, 44, 24);
        C->SetParent(pnlPropGradient);
        return C;
    };
    // The second button starts at 54: the first one's left 6, its width 44 and a gap of 4.
    clGradientForeColor = Colour(MainControl::clGradientForeColor, 6);
    clGradientBackColor = Colour(MainControl::clGradientBackColor, 54);
    // The colours are set before the handlers are attached, so filling the buttons cannot start a
    // preview while imgGradient and FList do not exist yet.
    clGradientForeColor->SetColorValue(GradientForeColor());
    clGradientBackColor->SetColorValue(GradientBackColor());
    clGradientForeColor->OnChangeColor = [this](TObject*) {
        Settings::Tools().GradientForeColor.Set(clGradientForeColor->ColorValue());
        // While the main window is still being made only the setting is stored; a later Fill draws
        // the preview.
        if (FHost.MainWindowCreated()) DrawGradientPreview(FHost.ToolPanels().Props().Opacity);
    };
    clGradientBackColor->OnChangeColor = [this](TObject*) {
        Settings::Tools().GradientBackColor.Set(clGradientBackColor->ColorValue());
        if (FHost.MainWindowCreated()) DrawGradientPreview(FHost.ToolPanels().Props().Opacity);
    };

    imgGradient = FHost.Controls().Put(MainControl::imgGradient, new TImage32(&FWindow));
    imgGradient->SetBounds(6, 8, 92, 17);
    imgGradient->Bitmap()->SetSize(92, 17);
    imgGradient->SetCursor(crHandPoint);
    imgGradient->SetParent(pnlPropGradient);
    imgGradient->OnClick = [this](TObject*) { imgGradientClick(); };

    auto SetUp = [&](TsfSkinSpeedButton* B, Integer X, Integer Y, Integer W, const String& Caption) {
        B->SetSkinData(SkinData);
        B->SetUseSkinSize(false);
        B->SetFlat(true);
        B->SetCaption(Caption);
        B->SetBounds(X, Y, W, 24);
        B->SetParent(pnlPropGradient);
        return B;
    };
    auto Speed = [&](MainControl Name, Integer X, Integer Y, Integer W, const String& Caption) {
        return SetUp(FHost.Controls().Put(Name, new TsfSkinSpeedButton(&FWindow)), X, Y, W, Caption);
    };
    // The arrow is drawn: the fonts at hand may lack a glyph for it.
    sbGradientList = Speed(MainControl::sbGradientList, 100, 4, 20, String());
    sbGradientList->SetArrowMode(2);
    // Alone in its group and with all-up allowed, the button can stay down and also come up again.
    sbGradientList->SetGroupIndex(21);
    sbGradientList->SetAllowAllUp(true);
    sbGradientEdit = Speed(MainControl::sbGradientEdit, 124, 4, 40, u"\u2026");
    sbGradientEdit->OnClick = [this](TObject*) { imgGradientClick(); };
    const char16_t* Shapes[5] = {u"\u25AD", u"\u25CE", u"", u"\u25EB", u"\u25C7"};
    for (Integer i = 0; i < 5; ++i) {
        auto* Mode = new TsfSkinSpeedButton(&FWindow);
        Mode->SetName(u"sbGradientMode" + IntToStr(i));
        // The lefts are 6, 32, 58, 84 and 110, so buttons 24 wide stand 2 pixels apart. The hidden
        // third one leaves its place at 58 empty.
        sbGradientMode[i] = SetUp(Mode, 6 + i * 26, 64, 24, Shapes[i]);
        sbGradientMode[i]->SetTag(i);
        // A shared group without all-up keeps one mode button down at a time.
        sbGradientMode[i]->SetGroupIndex(22);
        const Integer Tag = i;
        sbGradientMode[i]->OnClick = [this, Tag](TObject*) { sbGradientModeClick(Tag); };
    }
    sbGradientMode[2]->SetVisible(false);

    // The drop-down list of presets.
    auto* List = FHost.Controls().Put(MainControl::pnlGradientList, new TsfSkinPanel(&FWindow));
    FList = std::make_unique<TThumbDropDown>(FWindow, FHost.SkinData(), *FHost.pnlProp(), sbGradientList,
                                             pnlPropGradient, List, 261 + TThumbGrid::ScrollWidth + 5, 132, 32, 33, 80);
    TThumbGrid& Grid = FList->Grid();
    // Asked from the table each time, so presets added or deleted in the editor need no second
    // count here.
    Grid.Count = [] { return GradientTable ? GradientTable->ItemCount() : 0; };
    // The hint's cell depends on the language: with LangColumn 2 it is cell 12.
    Grid.OnHint = [](Integer Index) { return CellText(PresetRow(Index), 10 + LangColumn); };
    Grid.OnPaint = [this](Integer i, TBitmap32& B) {
        TRow* Row = PresetRow(i);
        // Cells 1, 2 and 3 hold the colours, opacities and positions. The tiles are painted at
        // full opacity 255, while the preview strip uses the tool's opacity.
        PaintGradientTile(B, GradientBlendOf(CellText(Row, 1), CellText(Row, 2), CellText(Row, 3), 255,
                                             GradientForeColor(), GradientBackColor()),
                          i == FList->Index());
    };
    FList->OnChoose = [this](Integer Index) {
        // Kept in the table's property 1, where CreateControls finds the choice again. The drawing
        // below takes its row from FList's index and not from this argument.
        GradientTable->GetProp(1)->SetValue(Index);
        DrawGradientPreview(FHost.ToolPanels().Props().Opacity);
    };

    // The stored number may lie outside the table's rows, so it is clamped before use; without a
    // table both values are 0.
    FList->SetIndex(ClampPresetIndex(GradientTable ? GradientTable->GetProp(1)->Value() : 0,
                                     GradientTable ? GradientTable->ItemCount() : 0));
    const Integer Kind = GradientTable ? GradientTable->GetProp(2)->Value() : 0;
    // A stored mode outside 0 to 4 presses no button, as the array has just five.
    if (Kind >= 0 && Kind < 5) sbGradientMode[Kind]->SetDown(true);

    FHost.CanvasInput().OnGradientDo = [this] { GradientDo(); };
    TToolPanels& Tools = FHost.ToolPanels();
    // The former handler runs first, so the option panels are filled before this panel takes its
    // place among them.
    auto Before = Tools.OnFillPanels;
    Tools.OnFillPanels = [this, Before](const TPropertyVisibility& V) {
        if (Before) Before(V);
        Fill(V);
    };
}

void TGradientPanel::Fill(const TPropertyVisibility& V)
{
    pnlPropGradient->SetVisible(V.GradientPanel);
    if (!V.GradientPanel) {
        // The list is closed too, or it could stay open with its button already hidden.
        FList->Close();
        return;
    }
    ArrangeBar();
    // The number of presets may have changed since the last refresh, so the index is checked again
    // before the drawing looks up its row.
    if (GradientTable) FList->SetIndex(ClampPresetIndex(FList->Index(), GradientTable->ItemCount()));
    DrawGradientPreview(FHost.ToolPanels().Props().Opacity);
}

void TGradientPanel::ArrangeBar()
{
    // While the panel is hidden the styles and the switch are left where they are.
    if (!pnlPropGradient->Visible()) return;
    // The panel takes the option panels' place between the tool's panel and the styles.
    auto* Shape = FHost.Layout().Part(MainControl::pnlShape);
    // The leading :: picks the free function that works out the places; without it the name would
    // mean this method. With the shape panel at 200 and 300 wide, it gets 500 as the left edge,
    // and this panel then starts at 503.
    const TBarPlaces B = ::ArrangeBar(Shape->Left() + Shape->Width(), pnlPropGradient->Width(),
                                      FHost.Layout().StylesBaseWidth(), FHost.Layout().SwitchGroupWidth(),
                                      FHost.pnlProp()->ClientWidth());
    pnlPropGradient->SetLeft(Shape->Left() + Shape->Width() + 3);
    FHost.pnlStyles()->SetLeft(B.StylesLeft);
    FHost.pnlStyles()->SetWidth(B.StylesWidth);
    FHost.Layout().PlaceSwitch(B.SwitchLeft);
}

void TGradientPanel::DrawGradientPreview(Integer Opacity)
{
    TRow* Row = PresetRow(FList->Index());
    TRow C, O, P;
    SplitGradientList(CellText(Row, 1), C);
    SplitGradientList(CellText(Row, 2), O);
    SplitGradientList(CellText(Row, 3), P);
    // Emptied first, so that the lists hold the stops of this preset alone. They stay in the
    // members afterwards because GradientDo passes them on.
    FGradientColors.clear();
    FGradientPositions.clear();
    BuildGradientBlend(C, O, P, Opacity, FGradientColors, FGradientPositions, GradientForeColor(),
                       GradientBackColor());
    TBitmap32* B = imgGradient->Bitmap();
    B->Clear(0xFFFFFFFF);
    // The checkerboard goes under the gradient, so stops that are not fully opaque can be seen as
    // such.
    DrawCheckerboard(B, TRect{0, 0, B->Width(), B->Height()}, 4);
    TGradientBlend Blend;
    for (TColor32 X : FGradientColors) Blend.Colors.push_back(TGPColor{X});
    Blend.Positions = FGradientPositions;
    PaintGradient(*B, TRect{0, 0, B->Width(), B->Height()}, Blend, false);
    imgGradient->Invalidate();
}

void TGradientPanel::sbGradientModeClick(Integer Tag)
{
    // Only the number is stored, and GradientDo reads it at the next fill. The strip needs no
    // redraw, as it is painted without regard to the mode.
    if (GradientTable) GradientTable->GetProp(2)->SetValue(Tag);
}

void TGradientPanel::imgGradientClick()
{
    FList->Close();
    if (!GradientTable) return;
    Integer Result;
    {
        // The inner block frees the dialog before the index is put right and AfterModalDialog
        // runs.
        auto Dialog = std::make_unique<TfrmGradientEditor>(Application, FHost.SkinData(), &FHost.Services(),
                                                           *GradientTable, GradientForeColor(), GradientBackColor());
        if (OnDialogShown) OnDialogShown(*Dialog);
        Result = Dialog->ShowModal();
    }
    // After a Cancel that followed deletions the kept index may be past the end.
    const Integer Rows = GradientTable->ItemCount();
    // Only OK takes over the table's choice; the clamp below runs after Cancel as well. With 5
    // rows left, for example, a kept index of 7 has no row.
    if (Result == mrOk) FList->SetIndex(GradientTable->GetProp(1)->Value());
    FList->SetIndex(ClampPresetIndex(FList->Index(), Rows));
    // Redrawn whatever the answer, since the row at the kept index may no longer be the same
    // preset.
    DrawGradientPreview(FHost.ToolPanels().Props().Opacity);
    FHost.AfterModalDialog();
}

void TGradientPanel::GradientDo()
{
    TImageDraw* Doc = FHost.Documents().Live();
    if (!Doc) return;
    // Run here for its lists more than for the picture: it rebuilds the stops from the present
    // colours and opacity, so the fill does not use those of an earlier drawing.
    DrawGradientPreview(FHost.ToolPanels().Props().Opacity);
    // Without a table the mode falls back to 0.
    Doc->FillTools().GradientDo(GradientTable ? GradientTable->GetProp(2)->Value() : 0, FGradientColors,
                                FGradientPositions);
    Doc->Draw();
}
