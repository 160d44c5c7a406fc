// The property bar's model: the controls each tool shows, the width pages,
// a tool's defaults read from its row and an object's properties written
// back to its tool's row, the bar's texts and the idle pass's buttons; the
// tool buttons' table and the effect launcher's choices.
#include <gtest/gtest.h>

#include <set>

#include "document/DocumentTestView.h"
#include "document/ImageText.h"
#include "shell/EffectLauncherCore.h"
#include "shell/ToolPanelsCore.h"
#include "shell/ToolSelection.h"

namespace {

// With no object and a count of zero, the tool and its style alone decide which controls show. The
// style matters for shSelection: styles 0 and 10 show the selection panel, style 7 hides it.
TEST(ToolPanelsCore, EachToolShowsItsControls)
{
    // Rows are filled by position, so a new flag needs a value at the same place in every row. A
    // flag added in the middle without one shifts the later values, and the last member silently
    // becomes false.
    struct Case {
        TShapeType Tool;
        Integer Style;
        bool Width, Opacity, PenStyle, Outline, Fill;
        bool Pencil, FillPanel, Brush, Gradient, Arrow, Selection;
    };
    const Case Cases[] = {
        {shNone, 0, false, false, false, false, false, false, false, false, false, false, false},
        {shRectangle, 0, true, true, true, true, true, false, false, false, false, false, false},
        {shArrow, 0, true, true, true, true, false, false, false, false, false, true, false},
        {shLines, 0, true, true, false, true, false, true, false, false, false, false, false},
        {shPencil, 0, true, true, false, false, true, false, false, false, false, false, false},
        {shEraser, 0, true, false, false, false, false, false, false, false, false, false, false},
        {shBrush, 0, false, true, false, false, true, false, false, true, false, false, false},
        {shCloneStamp, 0, false, true, false, false, false, false, false, true, false, false, false},
        {shFill, 0, false, false, false, false, true, false, true, false, false, false, false},
        {shGradientFill, 0, false, true, false, false, false, false, false, false, true, false, false},
        {shSelection, 0, false, false, false, false, false, false, false, false, false, false, true},
        {shSelection, 7, false, false, false, false, false, false, false, false, false, false, false},
        {shSelection, 10, false, false, false, false, false, false, false, false, false, false, true},
        {shHand, 0, false, false, false, false, false, false, false, false, false, false, false},
    };
    for (const Case& C : Cases) {
        const TPropertyVisibility V = PropertyVisibilityFor(C.Tool, C.Style, nullptr, 0);
        // All rows run through the same expectations, so the tool and style in the message are
        // what tell a failing row from the others.
        const auto Tell = testing::Message() << "tool " << Integer(C.Tool) << " style " << C.Style;
        EXPECT_EQ(V.Width, C.Width) << Tell;
        EXPECT_EQ(V.Opacity, C.Opacity) << Tell;
        EXPECT_EQ(V.PenStyle, C.PenStyle) << Tell;
        EXPECT_EQ(V.OutlineColor, C.Outline) << Tell;
        EXPECT_EQ(V.FillColor, C.Fill) << Tell;
        EXPECT_EQ(V.Pencil, C.Pencil) << Tell;
        EXPECT_EQ(V.Fill, C.FillPanel) << Tell;
        EXPECT_EQ(V.Brush, C.Brush) << Tell;
        EXPECT_EQ(V.GradientPanel, C.Gradient) << Tell;
        EXPECT_EQ(V.Arrow, C.Arrow) << Tell;
        EXPECT_EQ(V.Selection, C.Selection) << Tell;
    }
}

// Three things must hold together: an object is given, it is a text, and the selection count is 1.
// The first call meets them all, and each later one breaks a condition.
TEST(ToolPanelsCore, TheTextPanelNeedsExactlyOneTextSelected)
{
    // Declared before the document made with it, so it is destroyed after it.
    TTestView View;
    auto Doc = NewBlankDocument(View, 100, 80, false);
    auto* Text = AddObject<TImgText>(*Doc, 1, shText);
    EXPECT_TRUE(PropertyVisibilityFor(shText, 0, Text, 1).Text);
    EXPECT_FALSE(PropertyVisibilityFor(shText, 0, Text, 2).Text);
    EXPECT_FALSE(PropertyVisibilityFor(shText, 0, nullptr, 1).Text);
    auto* Rect = AddObject(*Doc, 2, shRectangle);
    EXPECT_FALSE(PropertyVisibilityFor(shRectangle, 0, Rect, 1).Text);
}

TEST(ToolPanelsCore, WidthPagesAndTexts)
{
    // Buttons count from 1 and pages from 0, five widths to a page: button 3 on page 1 is 1 * 5 +
    // 3 = 8.
    EXPECT_EQ(WidthOfButton(3, 1), 8);  // page 1 shows 6 to 10
    EXPECT_EQ(WidthOfButton(1, 0), 1);
    // The pairs sit on both sides of each page edge: 5 still belongs to page 0 and 6 opens page 1.
    // A width of 0 gives page 0, not a negative page.
    for (auto [Width, Page] : {std::pair{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {0, 0}})
        EXPECT_EQ(WidthPageOf(Width), Page) << Width;
    EXPECT_EQ(OpacityText(255), u"100%");
    // Opacity runs from 0 to 255, so 102 * 100 / 255 is exactly 40.
    EXPECT_EQ(OpacityText(102), u"40%");
    EXPECT_EQ(OpacityText(0), u"0%");
}

// Gives each test a default row for the tools it uses, with cells still empty, and a blank
// document to add objects to.
class ToolRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests dereference GetItem for a tool straight away, so the rows have to exist before
        // any test body runs.
        AddEmptyDefaultRows(Rows);
        Doc = NewBlankDocument(View, 200, 100, false);
    }
    // Members are destroyed in reverse order, so the view outlives the document that was created
    // with it.
    TTestView View;
    TDataTable Rows;
    std::unique_ptr<TImageDraw> Doc;
};

TEST_F(ToolRows, AToolsDefaultsComeFromItsRow)
{
    TRow& R = *Rows.GetItem(shRectangle);
    // Cells are addressed by number: 14 and 15 are the colours, 16 opacity, 18 width, 20 and 21
    // the outline and fill switches, 22 pen style, 24 style, 27 shadow and 29 gradient mode. The
    // switches are stored as -1 for true and 0 for false.
    for (auto [Cell, Value] : {std::pair{14, 0x0000FF}, {15, 0x00FF00}, {16, 128}, {18, 7}, {20, -1}, {21, 0}, {22, 2},
                               {24, 3}, {27, 1}, {28, -1}, {29, 4}})
        R.GetItem(Cell)->SetValue(Value);
    // The angle has a fraction, so it goes in as text, where the other cells take whole numbers.
    R.GetItem(19)->SetText(u"12.5");
    const TShapeProps P = LoadToolProps(&Rows, shRectangle);
    EXPECT_EQ(P.Color, 0x0000FF);
    EXPECT_EQ(P.FillColor, 0x00FF00);
    EXPECT_EQ(P.Opacity, 128);
    EXPECT_EQ(P.OutWidth, 7);
    EXPECT_FLOAT_EQ(P.Angle, 12.5f);
    EXPECT_TRUE(P.IsOutline);
    EXPECT_FALSE(P.IsFill);
    EXPECT_EQ(P.PenStyle, 2);
    EXPECT_EQ(P.StyleId, 3);
    EXPECT_EQ(P.ShadowMode, 1);
    EXPECT_EQ(P.GradientMode, 4);
    // No table: the built-in defaults.
    EXPECT_EQ(LoadToolProps(nullptr, shRectangle).Opacity, 255);
}

// TakeShapeProps works in two directions: it returns the object's own properties and also stores
// them in the row of the object's tool, in the cells that LoadToolProps reads.
TEST_F(ToolRows, AnObjectsPropertiesBecomeItsToolsDefaultsButNotItsOpacity)
{
    auto* S = AddObject(*Doc, 1, shEllipse);
    S->SetColor(0x123456);
    S->SetFillColor(0x654321);
    S->SetOutWidth(9);
    S->SetOpacity(77);
    S->SetIsOutline(false);
    S->SetIsFill(true);
    S->SetStyleId(4);
    // The row starts at 200 while the object has 77, so a write-back of the opacity would show as
    // a changed cell.
    Rows.GetItem(shEllipse)->GetItem(16)->SetValue(200);
    const TShapeProps P = TakeShapeProps(*S, &Rows);
    EXPECT_EQ(P.Opacity, 77);
    TRow& R = *Rows.GetItem(shEllipse);
    EXPECT_EQ(R.GetItem(14)->Value(), 0x123456);
    EXPECT_EQ(R.GetItem(15)->Value(), 0x654321);
    EXPECT_EQ(R.GetItem(18)->Value(), 9);
    EXPECT_EQ(R.GetItem(20)->Value(), 0);
    EXPECT_EQ(R.GetItem(21)->Value(), -1);
    EXPECT_EQ(R.GetItem(24)->Value(), 4);
    EXPECT_EQ(R.GetItem(16)->Value(), 200) << "opacity is not written back";
    EXPECT_EQ(Rows.GetItem(shRectangle)->GetItem(14)->Text(), u"") << "only the object's own tool row";
}

TEST_F(ToolRows, ObjectAndAngleTexts)
{
    auto* S = AddObject(*Doc, 1, shRectangle);
    S->SetSRect({10, 20, 40, 60});
    S->SetAngle(30);
    // The rectangle is held as edges but shown as position and size: 40 - 10 = 30 wide and 60 - 20
    // = 40 high.
    EXPECT_EQ(ObjectText(*S), u"10, 20   30 \u00D7 40");
    // The text counts the angle the other way round, 360 - 30 = 330, yet an angle of 0 stays 0 and
    // does not become 360.
    EXPECT_EQ(AngleText(*S), u"330\u00B0");
    S->SetAngle(0);
    EXPECT_EQ(AngleText(*S), u"0\u00B0");
    auto* L = AddObject(*Doc, 2, shLine);
    // A line has neither text, and the result is an empty string.
    EXPECT_EQ(ObjectText(*L), u"");
    EXPECT_EQ(AngleText(*L), u"");
}

TEST_F(ToolRows, UndoAndRedoButtonsFollowTheUndoStates)
{
    TDataTable UndoDT, ActionDT;
    Doc->UndoHistory().SetUndoDT(&UndoDT);
    Doc->SetActionDT(&ActionDT);
    Doc->InitBitmap();
    // This first state is the ground to return to and does not count as a step, so Undo stays off
    // until another state is saved.
    Doc->UndoHistory().SaveUndoFirst();
    TIdleButtons B = IdleButtonsFor(Doc.get());
    EXPECT_FALSE(B.Undo);
    EXPECT_FALSE(B.Redo);
    AddObject(*Doc, 1, shRectangle);
    Doc->SetModified(true);
    Doc->SaveUndo();
    B = IdleButtonsFor(Doc.get());
    EXPECT_TRUE(B.Undo);
    EXPECT_FALSE(B.Redo);
    // Going back to the first state swaps the two buttons: nothing is left to undo, and the step
    // just undone can be redone.
    Doc->UndoHistory().Undo();
    B = IdleButtonsFor(Doc.get());
    EXPECT_FALSE(B.Undo) << "after the last undo step";
    EXPECT_TRUE(B.Redo);
    // A null document is accepted and leaves Save off.
    EXPECT_FALSE(IdleButtonsFor(nullptr).Save);
}

TEST(ToolButtons, ThirtyToolButtonsFourteenBrushesFourPairs)
{
    std::set<MainControl> Names;
    Integer Tools = 0, Brushes = 0;
    for (const TToolButtonDef& B : ToolButtonDefs()) {
        const std::string Name = UTF8Encode(MainControlName(B.Name));
        // A set insert fails on a repeated name, which catches two table entries for the same
        // button.
        EXPECT_TRUE(Names.insert(B.Name).second) << "twice: " << Name;
        (B.Group == TToolGroup::Magic ? Brushes : Tools) += 1;
        // A Magic button finds its brush through its tag, so a tag without a brush would leave the
        // button with nothing to start.
        if (B.Group == TToolGroup::Magic) EXPECT_NE(EffectBrushForTag(B.Tag), nullptr) << Name;
    }
    EXPECT_EQ(Tools, 30);
    EXPECT_EQ(Brushes, 14);
    // Pairs are numbered from 1; asking for pair 5 raises EListError.
    for (Integer Pair = 1; Pair <= 4; ++Pair) {
        const TToolPairMenu& M = ToolPairMenu(Pair);
        const TToolButtonDef* First = FindToolButton(M.FirstButton);
        const TToolButtonDef* Second = FindToolButton(M.SecondButton);
        ASSERT_TRUE(First && Second) << Pair;
        EXPECT_TRUE(First->Visible);
        EXPECT_FALSE(Second->Visible) << "the second of a pair is hidden at first";
        EXPECT_EQ(First->Pair, Pair);
        EXPECT_EQ(Second->Pair, Pair);
    }
    // The tags stand both in the button table and in the pair menu, and the two have to agree when
    // either is changed.
    EXPECT_EQ(FindToolButton(MainControl::sbToolBlurring)->Tag, ToolPairMenu(3).FirstTag);
    EXPECT_EQ(FindToolButton(MainControl::sbToolSharpening)->Tag, ToolPairMenu(3).SecondTag);
    EXPECT_THROW(ToolPairMenu(5), EListError);
}

TEST(EffectLauncherCore, DialogsBrushesAndPanels)
{
    EXPECT_EQ(EffectDialogFor(emBlur), TEffectDialogKind::OneSlider);
    EXPECT_EQ(EffectDialogFor(emRotate), TEffectDialogKind::OneSlider);
    EXPECT_EQ(EffectDialogFor(emLomo), TEffectDialogKind::MultiParameter);
    EXPECT_EQ(EffectDialogFor(emTorn), TEffectDialogKind::Direction);
    EXPECT_EQ(EffectModeOfBrushTag(9), emBlurring);
    // Tags outside the brush table, above or below it, give emNone and raise no error.
    EXPECT_EQ(EffectModeOfBrushTag(14), emNone);
    EXPECT_EQ(EffectModeOfBrushTag(-1), emNone);
    EXPECT_EQ(EffectBrushForMode(emHighlighter)->SizeMax, 30);
    EXPECT_EQ(EffectBrushForMode(emRedEye)->SizeMax, 50);
    struct Case {
        TEffectMode Mode;
        bool Eraser, Value, Color, Style, Swatches;
        Integer Height;  // sub-panels 30, 40, 50, 35, 30, 60
    };
    // The second sub-panel, 40 high, counts in every row, and 4 is added to each sum. For
    // emColorize the eraser, colour and swatches join it: 30 + 40 + 35 + 60 + 4 = 169.
    const Case Cases[] = {
        {emMosaic, true, true, false, false, false, 30 + 40 + 50 + 4},
        {emColorize, true, false, true, false, true, 30 + 40 + 35 + 60 + 4},
        {emHighlighter, false, false, true, true, false, 40 + 35 + 30 + 4},
        {emWarping, false, true, false, false, false, 40 + 50 + 4},
        {emRedEye, false, false, false, false, false, 40 + 4},
        {emSaturation, true, true, false, false, false, 30 + 40 + 50 + 4},
    };
    for (const Case& C : Cases) {
        const TDrawEffectPanels P = DrawEffectPanelsFor(C.Mode);
        EXPECT_EQ(P.BrushEraser, C.Eraser) << C.Mode;
        EXPECT_EQ(P.Value, C.Value) << C.Mode;
        EXPECT_EQ(P.BrushColor, C.Color) << C.Mode;
        EXPECT_EQ(P.BrushStyle, C.Style) << C.Mode;
        EXPECT_EQ(P.ColorizeColor, C.Swatches) << C.Mode;
        // The heights are passed in the order eraser, the one always counted, value, colour,
        // style, swatches; swapping two would change the sums.
        EXPECT_EQ(DrawEffectPanelHeight(P, {30, 40, 50, 35, 30, 60}), C.Height) << C.Mode;
    }
}

TEST(EffectLauncherCore, SlowPresetsOnLargePicturesAsk)
{
    // Small is exactly 8,000,000 pixels and does not ask yet; one more row of 4000 does.
    const Int64 Small = 4000 * 2000, Large = 4000 * 2001;
    for (TEffectMode K : {emBlur, emSharpen, emDenoising, emSoften, emColdBlue, emColdGreen, emWarmRed, emWarmYellow}) {
        EXPECT_FALSE(PresetAsksSize(K, false, Small)) << K;
        EXPECT_TRUE(PresetAsksSize(K, false, Large)) << K;
        // The second argument stands for a bitmap object, and it suppresses the question even at
        // the large size.
        EXPECT_FALSE(PresetAsksSize(K, true, Large)) << K << " on a bitmap object";
    }
    // These modes do not ask at the size where the ones above do, so the mode counts as well as
    // the pixel count.
    for (TEffectMode K : {emAddNoise, emGrayscale, emMonochrome, emYellowing, emMosaic})
        EXPECT_FALSE(PresetAsksSize(K, false, Large)) << K;
}

}  // namespace
