/*
 * Keeps the chosen tool and passes it on to the document, the tables and the buttons. SelectTool
 * is the one place that changes FShapeType; SelectSelectionStyle and FollowSelection both go
 * through it. The Sync functions and the pair functions only read that state, so they are to be
 * called after a selection has changed it. The constant tables at the end describe the buttons and
 * the menus of stacked pairs.
 */
#include "shell/ToolSelection.h"

namespace {
bool IsPaintTool(TShapeType T) { return T == shEraser || T == shPencil || T == shBrush || T == shCloneStamp; }

// Gives 0 when the table, row or cell is absent, so brush flow and width become 0 in that case.
Integer PropertyCell(const TToolTables& Tables, TShapeType Tool, Integer Cell)
{
    TDataTable* T = Tables.Properties;
    if (!T || Tool >= T->ItemCount()) return 0;
    TRow* Row = T->GetItem(Tool);
    return Cell < Row->ItemCount() ? Row->GetItem(Cell)->Value() : 0;
}

// shPencil is served by the default, so a tool newly added to IsPaintTool would act as a pencil
// until it gets its own case.
TProcessBitmapMode ProcessModeOf(TShapeType T)
{
    switch (T) {
        case shEraser: return pbmEraser;
        case shBrush: return pbmBrush;
        case shCloneStamp: return pbmStamp;
        default: return pbmPencil;
    }
}
}  // namespace

// The tool, the file's row and ShowAutoColor are updated even when Doc is null; only the steps
// after that need a document. Paint tools switch the document to cmProcess and return early, and
// all others, including shNone, use cmObject.
void TToolSelection::SelectTool(TImageDraw* Doc, TShapeType Tool, const TToolTables& Tables, bool& ShowAutoColor)
{
    FShapeType = Tool;
    // Remembers the last real tool. shNone and shSmall are left out so that FollowSelection can go
    // back to it once nothing is selected.
    if (Tool != shNone && Tool != shSmall) FShapeType_B = Tool;
    if (Tables.OpenFileRow && ToolCell::OpenFileTool < Tables.OpenFileRow->ItemCount())
        Tables.OpenFileRow->GetItem(ToolCell::OpenFileTool)->SetValue(Tool);
    ShowAutoColor = Tool != shFill && !IsPaintTool(Tool);
    if (!Doc) return;
    Doc->SetToolType(Tool);
    if (IsPaintTool(Tool)) {
        Doc->SetControlMode(cmProcess);
        Doc->PaintTools().SetProcessMode(ProcessModeOf(Tool));
        // Flow is set for the brush and the clone stamp only, while the width below is set for all
        // four paint tools.
        if (Tool == shBrush || Tool == shCloneStamp)
            Doc->PaintTools().SetProcessBrushFlow(PropertyCell(Tables, Tool, ToolCell::BrushFlow));
        Doc->PaintTools().SetProcessWidth(PropertyCell(Tables, Tool, ToolCell::Width));
        // An undo step and a redraw follow only if a shape was really removed, so merely switching
        // between paint tools adds nothing to the history.
        if (Doc->Canvas().DeleteSelectionCropShape(true)) {
            Doc->SaveUndo();
            Doc->Draw();
        }
        Doc->PaintTools().SetProcessX(-100000);  // no stroke yet
        return;
    }
    Doc->SetControlMode(cmObject);
    // The order of the test matters: DeleteCropShape changes the canvas and must run for the fill
    // tool alone.
    if (Tool == shFill && Doc->Canvas().DeleteCropShape()) {
        Doc->SaveUndo();
        Doc->Draw();
    }
}

// SelectTool does not touch FShapeStyleId, so the style is set here. It goes both to the selection
// tool's property row and to the open file's row, each skipped if absent.
void TToolSelection::SelectSelectionStyle(TImageDraw* Doc, Integer Style, const TToolTables& Tables,
                                          bool& ShowAutoColor)
{
    SelectTool(Doc, shSelection, Tables, ShowAutoColor);
    FShapeStyleId = Style;
    if (Tables.Properties && shSelection < Tables.Properties->ItemCount()) {
        TRow* Row = Tables.Properties->GetItem(shSelection);
        if (ToolCell::SelectionStyle < Row->ItemCount()) Row->GetItem(ToolCell::SelectionStyle)->SetValue(Style);
    }
    if (Tables.OpenFileRow && ToolCell::OpenFileSelectionStyle < Tables.OpenFileRow->ItemCount())
        Tables.OpenFileRow->GetItem(ToolCell::OpenFileSelectionStyle)->SetValue(Style);
}

// One selected object makes its kind the tool, and several give shNone. With none selected, a real
// tool stays as it is, and only shNone or shSmall is replaced. A null Doc counts as nothing
// selected.
void TToolSelection::FollowSelection(TImageDraw* Doc, const TToolTables& Tables, bool& ShowAutoColor)
{
    const Integer Count = Doc ? Doc->ObjectSelectedCount() : 0;
    if (Count == 1)
        SelectTool(Doc, Doc->ShapeType(), Tables, ShowAutoColor);
    else if (Count > 1)
        SelectTool(Doc, shNone, Tables, ShowAutoColor);
    else if (FShapeType == shNone || FShapeType == shSmall)
        SelectTool(Doc, FShapeType_B, Tables, ShowAutoColor);
}

// With no tool, shSmall or the selection tool, no shape button is down and the group may have all
// its buttons up. Otherwise the button whose tag is the tool goes down; shHLRect is a tag in both
// the shape and the tools group, so it lights one in each.
void TToolSelection::SyncShapeButtons(std::vector<TToolButtonState>& Buttons) const
{
    const bool Free = FShapeType == shNone || FShapeType == shSmall || FShapeType == shSelection;
    for (TToolButtonState& B : Buttons) {
        B.AllowAllUp = Free;
        B.Down = !Free && B.Tag == FShapeType;
    }
}

void TToolSelection::SyncToolButtons(std::vector<TToolButtonState>& Buttons) const
{
    const bool Free = FShapeType == shNone || FShapeType == shSmall || FShapeType == shSelection;
    for (TToolButtonState& B : Buttons) {
        B.AllowAllUp = Free;
        // A hidden button is not pressed, so the visible half of a stacked pair must be settled
        // before this call.
        B.Down = !Free && B.Visible && B.Tag == FShapeType;
    }
}

// The reverse of the other two: all buttons may be up except while selecting, and the tag is
// compared with the style, not the tool.
void TToolSelection::SyncSelectionButtons(std::vector<TToolButtonState>& Buttons) const
{
    const bool Selecting = FShapeType == shSelection;
    for (TToolButtonState& B : Buttons) {
        B.AllowAllUp = !Selecting;
        B.Down = Selecting && B.Visible && B.Tag == FShapeStyleId;
    }
}

// First and Second follow the order of the pair's buttons in PairMenus. Any other tool answers
// Unchanged, so the button last on top stays there.
TToolSelection::TStacked TToolSelection::HandPair() const
{
    if (FShapeType == shHand) return TStacked::First;
    if (FShapeType == shRuler) return TStacked::Second;
    return TStacked::Unchanged;
}

TToolSelection::TStacked TToolSelection::PencilPair() const
{
    if (FShapeType == shPencil) return TStacked::First;
    if (FShapeType == shBrush) return TStacked::Second;
    return TStacked::Unchanged;
}

namespace {
using G = TToolGroup;
using M = MainControl;
// The third value is the tool for the Shape and Tools groups, the style for Selection and the
// tool's own number for Magic. The last value is the stacked pair, 0 for none, and false marks the
// second button of a pair, which starts hidden. Magic numbers do not follow the row order:
// sharpening is 12 and stands before 10.
const std::vector<TToolButtonDef> Buttons = {
    {M::sbShape2, G::Shape, shArrow, true, 0},
    {M::sbShape3, G::Shape, shRectangle, true, 0},
    {M::sbShape4, G::Shape, shLines, true, 0},
    {M::sbShape5, G::Shape, shLine, true, 0},
    {M::sbShape8, G::Shape, shText, true, 0},
    {M::sbShape10, G::Shape, shPolygon, true, 0},
    {M::sbShape12, G::Shape, shHLRect, true, 0},
    {M::sbShape13, G::Shape, shCallout, true, 0},
    {M::sbShape15, G::Shape, shEllipse, true, 0},
    {M::sbShape16, G::Shape, shFreeShape, true, 0},
    {M::sbToolCrop, G::Tools, shCrop, true, 0},
    {M::sbToolZoom, G::Tools, shZoom, true, 0},
    {M::sbToolEraser, G::Tools, shEraser, true, 0},
    {M::sbToolFill, G::Tools, shFill, true, 0},
    {M::sbToolHighlight, G::Tools, shHLRect, true, 0},
    {M::sbToolPencil, G::Tools, shPencil, true, 2},
    {M::sbToolBrush, G::Tools, shBrush, false, 2},
    {M::sbToolHand, G::Tools, shHand, true, 1},
    {M::sbToolRuler, G::Tools, shRuler, false, 1},
    {M::sbToolCloneStamp, G::Tools, shCloneStamp, true, 0},
    {M::sbSelection6, G::Tools, shGradientFill, true, 0},
    {M::sbSelection0, G::Selection, 0, true, 0},
    {M::sbSelection1, G::Selection, 1, true, 0},
    {M::sbSelection2_2, G::Selection, 2, true, 0},
    {M::sbSelection3_2, G::Selection, 3, true, 0},
    {M::sbSelection4, G::Selection, 4, true, 0},
    {M::sbSelection5, G::Selection, 5, true, 0},
    {M::sbSelection7, G::Selection, 7, true, 0},
    {M::sbSelection9, G::Selection, 9, true, 0},
    {M::sbSelection10, G::Selection, 10, true, 0},
    {M::sbToolMosaic, G::Magic, 0, true, 0},
    {M::sbToolColorize, G::Magic, 1, true, 0},
    {M::sbToolColoring, G::Magic, 2, true, 0},
    {M::sbToolBokeh, G::Magic, 3, true, 0},
    {M::sbToolHighlighter, G::Magic, 4, true, 0},
    {M::sbToolZooming, G::Magic, 5, true, 0},
    {M::sbToolWarping, G::Magic, 6, true, 0},
    {M::sbToolTwirling, G::Magic, 7, true, 0},
    {M::sbToolRedEye, G::Magic, 8, true, 0},
    {M::sbToolBlurring, G::Magic, 9, true, 3},
    {M::sbToolSharpening, G::Magic, 12, false, 3},
    {M::sbToolColorDodge, G::Magic, 10, true, 4},
    {M::sbToolColorBurn, G::Magic, 11, false, 4},
    {M::sbToolSaturation, G::Magic, 13, true, 0},
};
// ToolPairMenu indexes this by pair number less one, so the rows must stay in the order 1 to 4. In
// pairs 3 and 4 the number beside each menu item equals its button's Magic tag, such as 9 and 12
// for pair 3.
const TToolPairMenu PairMenus[] = {
    {1, M::pmToolHand, M::muToolHand, 19, M::muToolRuler, 20, M::sbToolHand, M::sbToolRuler},
    {2, M::pmToolPencil, M::muToolPencil, 17, M::muToolBrush, 18, M::sbToolPencil, M::sbToolBrush},
    {3, M::pmToolBlurring, M::muToolBlur, 9, M::muToolSharpen, 12, M::sbToolBlurring, M::sbToolSharpening},
    {4, M::pmToolColorDodge, M::muToolColorDodge, 10, M::muToolColorBurn, 11, M::sbToolColorDodge, M::sbToolColorBurn},
};
}  // namespace

const std::vector<TToolButtonDef>& ToolButtonDefs() { return Buttons; }

// The pointer leads into the constant table, so the caller must not delete it; a button not listed
// gives null.
const TToolButtonDef* FindToolButton(MainControl Name)
{
    for (const TToolButtonDef& B : Buttons)
        if (Name == B.Name) return &B;
    return nullptr;
}

const TToolPairMenu& ToolPairMenu(Integer Pair)
{
    // The 4 must grow with PairMenus. Pair 0, which marks unstacked buttons, throws as well, so
    // callers check for it first; pair 3 returns PairMenus[2].
    if (Pair < 1 || Pair > 4) throw EListError(u"No stacked pair " + IntToStr(Pair));
    return PairMenus[Pair - 1];
}
