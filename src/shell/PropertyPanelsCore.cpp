/*
 * Works out what the property panels show and where the bar's parts go, without a window. The
 * text, node and selection parts are independent of each other: a caller passes the present values
 * and gets a fresh answer, and no changing state is kept here. Selection options also travel back:
 * StoreOption writes cells of the same table OptionsFor reads, and both reach them through one
 * bounds-checked lookup. That store is the only change made to a caller's data.
 */
#include "shell/PropertyPanelsCore.h"

#include <algorithm>

#include "document/ImageDraw.h"
#include "document/ImageSelection.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

namespace TextPanel {

String StrokeWidthCaption(const String& Cell)
{
    // Text that is no number becomes 0 and so falls to "1" along with everything outside 1 to 9: "
    // 3 " shows "3", but "12" shows "1", not "9".
    const Integer Width = StrToIntDef(Trim(Cell), 0);
    return Width >= 1 && Width <= 9 ? IntToStr(Width) : String(u"1");
}

// A lone CR, a lone LF and a CR LF pair each come out as one CR LF, so text that already has pairs
// only is returned unchanged and may be passed through again.
String TextBoxText(const String& Text)
{
    String Out;
    Out.reserve(Text.size() + Text.size() / 8);
    for (size_t I = 0; I < Text.size(); ++I) {
        const Char C = Text[I];
        if (C != u'\r' && C != u'\n') {
            Out += C;
            continue;
        }
        Out += u"\r\n";
        // Skips the LF of a pair, which would otherwise make a second line break. An LF followed
        // by a CR is no pair and gives two.
        if (C == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    }
    return Out;
}

TStrokeState StrokeClicked(TStrokeState Before, bool Hollow, bool Down)
{
    // Pressing one button releases the other, but releasing one does not press the other, so both
    // can be up and never both end up down after a press.
    TStrokeState S = Before;
    if (Hollow) {
        S.Hollow = Down;
        if (Down) S.Stroke = false;
    } else {
        S.Stroke = Down;
        if (Down) S.Hollow = false;
    }
    return S;
}

String FontReplacedText(const String& Name, const String& DrawnIn)
{
    return Format(GetLangText(MainText::FontDrawnInstead), {QuotedName(Name), QuotedName(DrawnIn)});
}
}  // namespace TextPanel

namespace NodePanel {

TFreeShapeButtons FreeShapeButtons(Integer ControlMode, Integer SelectPointIndex, bool Closed,
                                   Integer SelectPointCount)
{
    TFreeShapeButtons B;
    const bool Editing = ControlMode == 2;
    // A negative index means no node is selected, which turns off the four buttons that act on
    // one.
    const bool Node = Editing && SelectPointIndex >= 0;
    B.AddNode = Editing;
    B.DeleteNode = B.CommonTangent = B.SingleTangent = B.HideTangent = Node;
    B.CloseShape = Editing && !Closed;
    // Breaking goes by the number of selected points, not by the index, and needs a closed shape,
    // so this button and CloseShape are never on together.
    B.BreakNode = Editing && Closed && SelectPointCount == 1;
    return B;
}

namespace {

// Sixteen rows of sixteen: '#' path, '+' path at half ink, 'o' node, '.' none.
using TNodeRows = const char* [NodePictureSize];
// The order of the pictures is the Index NodePicturePixel takes. Each string must have its full
// sixteen characters, as a shorter one would be read past its end.
const TNodeRows NodeRows[NodePictureCount] = {
    {// add a node: a path through a node, a plus
     "................", "...........#....", "...........#....", ".........#####..", "...........#....",
     "...........#....", "................", "................", "......ooo.......", "......ooo.......",
     ".....#ooo#......", "....#.....#.....", "..##.......##...", ".#...........#..", "#.............#.",
     "................"},
    {// delete the node: the same with a minus
     "................", "................", "................", ".........#####..", "................",
     "................", "................", "................", "......ooo.......", "......ooo.......",
     ".....#ooo#......", "....#.....#.....", "..##.......##...", ".#...........#..", "#.............#.",
     "................"},
    {// one tangent through the node: its handles in a line
     "................", "................", "................", "................", "................",
     "oo....ooo....oo.", "oo####ooo####oo.", "......ooo.......", ".....#...#......", "....#.....#.....",
     "...#.......#....", "..#.........#...", "..#.........#...", ".#...........#..", ".#...........#..",
     "................"},
    {// a handle of its own on each side: a corner
     "................", "oo...........oo.", "oo#.........#oo.", "...#.......#....", "....#.....#.....",
     ".....#...#......", "......ooo.......", "......ooo.......", "......ooo.......", ".....#...#......",
     "....#.....#.....", "...#.......#....", "..#.........#...", ".#...........#..", "#.............#.",
     "................"},
    {// the handles hidden: the tangent faint and broken
     "................", "................", "................", "................", "................",
     "++....ooo....++.", "++.+.+ooo+.+.++.", "......ooo.......", ".....#...#......", "....#.....#.....",
     "...#.......#....", "..#.........#...", "..#.........#...", ".#...........#..", ".#...........#..",
     "................"},
    {// close the shape: a loop through the node
     "................", "................", "......ooo.......", "....##ooo##.....", "...#..ooo..#....",
     "..#.........#...", ".#...........#..", ".#...........#..", ".#...........#..", ".#...........#..",
     "..#.........#...", "...#.......#....", "....#######.....", "................", "................",
     "................"},
    {// break at the node: two ends apart
     "................", "................", "................", "................", "...ooo....ooo...",
     "...ooo....ooo...", "...ooo....ooo...", "..#..........#..", "..#..........#..", ".#............#.",
     ".#............#.", "#..............#", "#..............#", "................", "................",
     "................"},
};

}  // namespace

Cardinal NodePicturePixel(Integer Index, bool Enabled, Integer X, Integer Y)
{
    // The table access below checks nothing itself, so every index is tested first; a point
    // outside gets the same 0, fully transparent, as a '.' does.
    if (Index < 0 || Index >= NodePictureCount || X < 0 || Y < 0 || X >= NodePictureSize || Y >= NodePictureSize)
        return 0;
    const Cardinal Path = Enabled ? 0x404040 : 0xA8A8A8;
    const Cardinal Node = Enabled ? 0x1E6FD9 : 0xC0C0C0;
    switch (NodeRows[Index][Y][X]) {
        case '#': return 0xFF000000 | Path;
        // Half ink is in the alpha alone. The colour is not scaled down with it, so the pixel has
        // to be drawn as straight, not premultiplied, alpha.
        case '+': return 0x80000000 | Path;
        case 'o': return 0xFF000000 | Node;
        default: return 0;
    }
}

}  // namespace NodePanel

namespace SelectionPanel {

namespace {
// The style id is itself the row index. A missing table, a style without a row and a row too short
// all give null, so callers need just one test.
TCell* OptionCell(const TDataTable* Table, Integer StyleId, Integer Cell)
{
    if (!Table || StyleId < 0 || StyleId >= Table->ItemCount()) return nullptr;
    TRow* Row = Table->GetItem(StyleId);
    return Cell < Row->ItemCount() ? Row->GetItem(Cell) : nullptr;
}
}  // namespace

TSelectionOptions OptionsFor(const TDataTable* Table, Integer StyleId)
{
    TSelectionOptions O;
    O.WandControls = StyleId == WandStyle;
    O.PanelWidth = O.WandControls ? WideWidth : NarrowWidth;
    O.AntialiasingEnabled = StyleId != 0 && StyleId != 9 && StyleId != 10;
    // Read for every style, even those whose switch is disabled above. Where the cell is missing,
    // the default from TSelectionOptions stays.
    if (TCell* C = OptionCell(Table, StyleId, Cell::Antialiasing)) O.Antialiasing = C->AsBool();
    if (O.WandControls) {
        // The limit applies to the value handed out, not to the cell: a stored 300 is given as 255
        // and remains 300 in the table.
        if (TCell* C = OptionCell(Table, StyleId, Cell::Tolerance)) O.Tolerance = std::clamp(C->Value(), 0, 255);
        if (TCell* C = OptionCell(Table, StyleId, Cell::Continuous)) O.Continuous = C->AsBool();
    }
    return O;
}

void StoreOption(TDataTable* Table, Integer StyleId, Integer Cell, const String& Value)
{
    // A missing cell is not created, so the value is then dropped. The text is stored unchecked;
    // limits are applied when OptionsFor reads it.
    if (TCell* C = OptionCell(Table, StyleId, Cell)) C->SetText(Value);
}

String FeatherCaption(const String& FeatherText, bool HasSelection, Integer Radius)
{
    return Labelled(FeatherText, IntToStr(HasSelection ? Radius : 0));
}

bool FeatherEnabled(const TImageDraw* Doc)
{
    // The order matters: the document must exist before it is asked, and the shape is tested for
    // null before its bitmap. A selection that has a bitmap cannot be feathered here.
    if (!Doc || !Doc->SelectionExists()) return false;
    const TImgSelection* S = Doc->SelectionShape();
    return S && !S->SelBitmap();
}

}  // namespace SelectionPanel

// With ShapeRight 100, option panel 50, styles 200, switch 20 and bar 350, the styles start at 156
// and overflow by 29. They shrink to 171, and the switch, at 330, ends exactly at 350.
TBarPlaces ArrangeBar(Integer ShapeRight, Integer OptionWidth, Integer StylesWidth, Integer SwitchWidth,
                      Integer BarWidth)
{
    constexpr Integer Gap = 3;
    TBarPlaces P;
    P.OptionLeft = ShapeRight + Gap;
    // Without an option panel its gap goes too, and the styles start where the panel would have.
    P.StylesLeft = OptionWidth > 0 ? P.OptionLeft + OptionWidth + Gap : P.OptionLeft;
    P.StylesWidth = StylesWidth;
    // The option panel must not push the switch out of the bar: the style
    // area gives up what it would push out, never more than the panel takes.
    const Integer Overflow = P.StylesLeft + StylesWidth + Gap + SwitchWidth - BarWidth;
    const Integer Pushed = OptionWidth > 0 ? OptionWidth + Gap : 0;
    // With no option panel Pushed is 0, so the styles keep their full width however narrow the bar
    // is. A negative overflow counts as 0: spare room does not widen them.
    P.StylesWidth = std::max(StylesWidth - std::clamp(Overflow, 0, Pushed), 0);
    P.SwitchLeft = P.StylesLeft + P.StylesWidth + Gap;
    return P;
}
