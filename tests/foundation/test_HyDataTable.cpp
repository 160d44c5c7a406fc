/*
 * Pins down how cells, rows, tables and table lists behave when seen from outside: what a cell
 * text reads as, which characters are swapped on storing, and how text is cut into cells, rows and
 * tables and written back. Change reports pass from cell to row to table to list, and most event
 * tests attach a log first, act, then compare the reports in it with an expected sequence. The
 * later groups undo batches, search, sort and derive tables, and count destructions to see who
 * owns a row or a data slot. Expected texts are stored forms, so a change in the text format shows
 * up in many tests at once.
 */
#include "foundation/HyDataTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Failure messages are streamed as narrow text, so the UTF-16 cell texts are turned into UTF-8
// first.
std::string U8(const String& S)
{
    return UTF8Encode(S);
}

// Every change report of a table, as text: "mode row-index data1 data2".
struct TTableLog {
    std::vector<TDataTableChangeMode> Modes;
    std::vector<TRow*> Rows;
    std::vector<std::pair<Integer, Integer>> Data;
    // Replaces a handler set earlier on the table. The lambda keeps a pointer to this log, so the
    // log must not move while the table can still report. The three vectors grow together: index 0
    // in each describes the first report.
    void Attach(TDataTable& T)
    {
        T.OnDataChanged = [this](TDataTable*, TDataTableChangeMode M, TRow* R, TCell*, Integer D1, Integer D2) {
            Modes.push_back(M);
            Rows.push_back(R);
            Data.emplace_back(D1, D2);
        };
    }
};

// Counts its own destructions, to see that data slots free their content once.
struct TTracked {
    explicit TTracked(int& Count) : FCount(Count) {}
    ~TTracked() { ++FCount; }
    // A reference to the test's own counter, which therefore has to outlive each tracked object.
    int& FCount;
};

// Goes through Text(), so cells in an escaped column of a table come out with their real "," and
// "|", not with the substitutes.
std::vector<String> Cells(const TRow* Row)
{
    std::vector<String> R;
    for (Integer I = 0; I < Row->ItemCount(); ++I) R.push_back(Row->GetItem(I)->Text());
    return R;
}

}  // namespace

// ---------------------------------------------------------------------------
// Cells

TEST(Cell, ValueAndAsBoolReadTheText)
{
    // Text that is no number or no boolean (a damaged, hand-edited or
    // foreign file) reads 0 or false, and ValueOr's default: readers of
    // users' files call the getters unchecked.
    constexpr Integer Default = 600;
    // Integral tells which result ValueOr owes: the value, or the default of 600, which no case
    // has as its value. Empty text counts as the whole number 0, so it gives 0 and not 600. Value
    // and AsBool are judged apart: "0.5", "600 " and "2147483648" are no whole numbers in range
    // and read 0, yet they are true.
    struct Case {
        const char16_t* Text;
        Integer Value;
        bool Integral;
        bool AsBool;
    } Cases[] = {
        {u"", 0, true, false},           {u"0", 0, true, false},
        {u"-1", -1, true, true},         {u"42", 42, true, true},
        {u"True", 0, false, true},       {u"false", 0, false, false},
        {u"x", 0, false, false},         {u"yes", 0, false, false},  {u"on", 0, false, false},
        {u"0.5", 0, false, true},        {u"2147483647", INT_MAX, true, true},
        {u"-2147483648", INT_MIN, true, true},
        {u"6O0", 0, false, false},       {u"600 ", 0, false, true},  {u"-", 0, false, false},
        {u"2147483648", 0, false, true}, {u"12,5", 0, false, true},  {u"1e3", 0, false, true},
        {u"\u0661\u0662", 0, false, false},
    };
    for (const Case& C : Cases) {
        TCell Cell;
        Cell.SetText(C.Text);
        EXPECT_EQ(Cell.Value(), C.Value) << U8(C.Text);
        EXPECT_EQ(Cell.ValueOr(Default), C.Integral ? C.Value : Default) << U8(C.Text);
        EXPECT_EQ(Cell.AsBool(), C.AsBool) << U8(C.Text);
    }
    TCell Cell;
    // True is stored as -1, not 1, so code that compares Value() with 1 would miss it.
    Cell.SetAsBool(true);
    EXPECT_EQ(Cell.Text(), u"-1");
    Cell.SetAsBool(false);
    EXPECT_EQ(Cell.Text(), u"0");
    Cell.SetValue(-7);
    EXPECT_EQ(Cell.Text(), u"-7");
}

TEST(Cell, WritingTheCurrentTextFiresNothing)
{
    TDataTable T;
    T.AddItem(u"5,abc");
    // Takes back the mark left by filling the table, so that the check below sees the effect of
    // the cell writes alone.
    T.SetDataChanged(false);
    TTableLog Log;
    Log.Attach(T);
    // The number is compared as text: 5 becomes "5", which is what the cell holds already, so
    // nothing counts as changed.
    T.GetItem(0)->GetItem(0)->SetValue(5);
    T.GetItem(0)->GetItem(0)->SetText(u"5");
    T.GetItem(0)->GetItem(1)->SetText(u"abc");
    EXPECT_TRUE(Log.Modes.empty());
    EXPECT_FALSE(T.DataChanged());

    // One differing character is enough. The edit gives a single report that names the row, and it
    // marks both the row and its table as changed.
    T.GetItem(0)->GetItem(1)->SetText(u"abd");
    ASSERT_EQ(Log.Modes.size(), 1u);
    EXPECT_EQ(Log.Modes[0], cmCellEdit);
    EXPECT_EQ(Log.Rows[0], T.GetItem(0));
    EXPECT_TRUE(T.DataChanged());
    EXPECT_TRUE(T.GetItem(0)->DataChanged());
}

TEST(Cell, PropertyEditReportsPropChange)
{
    TDataTable T;
    TTableLog Log;
    Log.Attach(T);
    T.GetProp(3)->SetText(u"x");
    // The name and the value of a table live in its property cells, so setting them is reported
    // like a direct edit of such a cell. The value goes into property cell 1 as text, 12 as "12".
    T.SetName(u"name");
    ASSERT_EQ(Log.Modes.size(), 2u);
    EXPECT_EQ(Log.Modes[0], cmPropChange);
    EXPECT_EQ(Log.Rows[0], T.PropertyRow());
    EXPECT_EQ(T.Name(), u"name");
    T.SetValue(12);
    EXPECT_EQ(T.GetProp(1)->Text(), u"12");
}

TEST(Cell, PreventEventStillSetsDataChanged)
{
    TDataTable T;
    T.AddItem(u"a");
    T.SetDataChanged(false);
    TTableLog Log;
    Log.Attach(T);
    // Silences the handler but not the changed mark. BeginUpdate differs: while its level is open,
    // the mark stays unset as well.
    T.SetPreventEvent(true);
    T.GetItem(0)->GetItem(0)->SetText(u"b");
    EXPECT_TRUE(Log.Modes.empty());
    EXPECT_TRUE(T.DataChanged());
}

// ---------------------------------------------------------------------------
// Escaping

TEST(Escaping, EscapedColumnStoresSubstitutes)
{
    TDataTable T(u"", ColumnSet({0}));
    T.SetIOMode(0);
    TRow* Row = T.AddItem(u"x,y");
    Row->GetItem(0)->SetText(u"a,b|c");
    // The second constructor argument names the escaped columns. In column 0 the "," is stored as
    // \x1A and the "|" as \x1B, so the one "," left in the text is the real separator. Text() and
    // ToString(false) put the original characters back.
    EXPECT_EQ(Row->ToString(true), String(u"a\x1A" u"b\x1B" u"c,y"));
    EXPECT_EQ(Row->GetItem(0)->Text(), u"a,b|c");
    EXPECT_EQ(Row->ToString(false), u"a,b|c,y");
    // A new table has ten property cells. Empty ones are written as nine commas between two "#"
    // marks, and the rows follow; the same prefix opens many expected texts below.
    EXPECT_EQ(T.ToString(true), String(u"#,,,,,,,,,#a\x1A" u"b\x1B" u"c,y"));

    // Column 1 is not escaped: a "," there splits the cell on the next read.
    Row->GetItem(1)->SetText(u"p,q");
    TDataTable Back;
    // The substitutes are no separators. The row text holds two real commas, one between the
    // columns and one typed into column 1, which makes three cells.
    Back.Init(T.ToString(true));
    EXPECT_EQ(Back.GetItem(0)->ItemCount(), 3);
}

TEST(Escaping, ControlCharactersAndLineBreaks)
{
    // A tab turns into a space in mode 0, but stays in mode 1 or in a reserved column. In mode 2
    // CR and LF become one space each, so "a\r\nb" has two spaces, unless the column is reserved.
    // The characters \x01 to \x08 get no such exception: eight of them give eight spaces even with
    // both settings on. A NUL ends the text.
    struct Case {
        String In;
        bool ReserveLF;
        Integer IOMode;
        String Out;
    } Cases[] = {
        {u"x\ty", false, 0, u"x y"},
        {u"x\ty", true, 0, u"x\ty"},
        {u"x\ty", false, 1, u"x\ty"},
        {u"a\r\nb", false, 2, u"a  b"},
        {u"a\r\nb", true, 2, u"a\r\nb"},
        {String(u"\x01\x02\x03\x04\x05\x06\x07\x08" u"z"), true, 1, u"        z"},
        {String(u"a\x0B\x0C\x1F" u"b"), false, 0, u"a   b"},
        {String(u"cut\0here", 8), false, 0, u"cut"},
        {String(u"\x1A"), false, 0, u" "},  // a substitute typed in is not a ","
    };
    for (const Case& C : Cases) {
        TDataTable T(u"", ColumnSet({1}));
        T.SetIOMode(C.IOMode);
        if (C.ReserveLF) T.SetReserveLFSet(ColumnSet({1}));
        // A lone "," makes two empty cells, so that column 1 exists when it is written below.
        TRow* Row = T.AddItem(u",");
        Row->GetItem(1)->SetText(C.In);
        EXPECT_EQ(Row->GetItem(1)->Text(), C.Out) << U8(C.In);
    }
}

TEST(Escaping, DependsOnWhereTheCellIs)
{
    TDataTable T(u"", ColumnSet({0}));
    // Filled while free-standing: stored as given, read back as stored.
    auto Free = std::make_unique<TRow>();
    Free->AddItem(u"a,b");
    EXPECT_EQ(Free->ToString(true), u"a,b");
    TRow* Row = T.AddItem(std::move(Free));
    // The table takes the row object over as it is and does not cut its text again, so the cell
    // that holds a "," stays one cell.
    EXPECT_EQ(Row->ItemCount(), 1);
    EXPECT_EQ(Row->GetItem(0)->Text(), u"a,b");
    // Built with EscapeCellText, it reads back right once in the table.
    auto Built = std::make_unique<TRow>();
    // A free-standing row has no escaped columns, so the caller has to make the substitution. Once
    // the row is in the table, column 0 is read as escaped and Text() turns the substitutes back.
    Built->AddItem(EscapeCellText(u"c,d|e"));
    Row = T.AddItem(std::move(Built));
    EXPECT_EQ(Row->GetItem(0)->Text(), u"c,d|e");
    EXPECT_EQ(UnescapeCellText(EscapeCellText(u"1,2|3")), u"1,2|3");
}

TEST(Escaping, AppendFromAndInitEscapeCopyFromDoesNot)
{
    TDataTable T(u"", ColumnSet({0, 1}));
    TRow* Row = T.AddItem(u"");
    // This row already belongs to the table, so both texts are escaped by its column set while
    // they are stored.
    Row->Init(std::vector<String>{u"a,b", u"c|d"});
    EXPECT_EQ(Row->ToString(true), String(u"a\x1A" u"b,c\x1B" u"d"));
    TRow* Other = T.AddItem(u"");
    // A row added from an empty text still has one empty cell. Without this Clear the appended
    // cells would start at column 1 and the texts would differ.
    Other->Clear();
    Other->AppendFrom(Row);
    // Equal stored texts show that the substitution was made once on the way, neither lost nor
    // applied twice.
    EXPECT_EQ(Other->ToString(true), Row->ToString(true));
    TRow Plain;
    Plain.CopyFrom(Row);
    EXPECT_EQ(Plain.ToString(true), Row->ToString(true));
    EXPECT_EQ(Plain.GetItem(0)->Text(), String(u"a\x1A" u"b"));  // free-standing: as stored
}

// ---------------------------------------------------------------------------
// Row text

TEST(RowText, InitCutsAtTheSeparator)
{
    // Cutting at n separators gives n + 1 cells, so ",a," has three and an empty text has one
    // empty cell. A NUL ends the text: the last case keeps "a" and "b" and drops what follows. Its
    // length is given because a plain literal would stop at the NUL by itself.
    struct Case {
        String In;
        Char Sep;
        std::vector<String> Cells;
    } Cases[] = {
        {u"", u',', {u""}},
        {u"a", u',', {u"a"}},
        {u"a,b", u',', {u"a", u"b"}},
        {u",a,", u',', {u"", u"a", u""}},
        {u"a,,b", u',', {u"a", u"", u"b"}},
        {u"1/2/3", u'/', {u"1", u"2", u"3"}},
        {String(u"a,b\0,c", 6), u',', {u"a", u"b"}},
    };
    for (const Case& C : Cases) {
        TRow Row;
        Row.Init(C.In, C.Sep);
        EXPECT_EQ(Cells(&Row), C.Cells) << U8(C.In);
    }
}

TEST(RowText, ToStringRanges)
{
    TRow Row;
    Row.Init(u"a,b,c,d", u',');
    EXPECT_EQ(Row.ToString(true), u"a,b,c,d");
    // The third argument is the end, not counted in, and the fourth is the start: 3 and 1 take
    // cells 1 and 2, "b.c". Equal bounds give an empty text, while an end past the last cell, 9 of
    // 4, raises.
    EXPECT_EQ(Row.ToString(true, u'.', 3, 1), u"b.c");
    EXPECT_EQ(Row.ToString(true, u',', 2, 2), u"");
    EXPECT_THROW(Row.ToString(true, u',', 9, 0), EListError);
    TRow Empty;
    EXPECT_EQ(Empty.ToString(true), u"");
    // CopyFrom replaces the cells: the four copied here are gone after the next copy, which leaves
    // one.
    Empty.CopyFrom(&Row);
    EXPECT_EQ(Empty.ItemCount(), 4);
    TRow None;
    Empty.CopyFrom(&None);
    EXPECT_EQ(Empty.ItemCount(), 1);  // a row without cells copies as one empty cell
}

// ---------------------------------------------------------------------------
// Table text

TEST(TableText, RoundTripInBothIOModes)
{
    for (Integer Mode : {0, 1}) {
        TDataTable T;
        T.SetIOMode(Mode);
        T.SetPropCount(2);
        T.GetProp(0)->SetText(u"a");
        T.AddItem(u"1,x");
        T.AddItem(u"2,");
        // Mode 1 puts a line break after the property row and one before each "|". The "," after
        // "a" belongs to the second property cell, which is empty.
        String Expected = Mode == 0 ? u"#a,#1,x|2," : u"#a,#\r\n1,x\r\n|2,";
        EXPECT_EQ(T.ToString(true), Expected);
        TDataTable Back;
        Back.SetIOMode(Mode);
        // The breaks are layout and belong to no cell. They are taken out before Init, and
        // ToString puts them back in the same places.
        Back.Init(Mode == 0 ? Expected : StringReplace(Expected, u"\r\n", u"", rfReplaceAll));
        EXPECT_EQ(Back.ToString(true), Expected);
        EXPECT_EQ(Back.PropCount(), 2);
        EXPECT_EQ(Back.ItemCount(), 2);
    }
}

// A file's text read, written and read again gives the same rows, also when
// line breaks close around the ones the reader takes out (a hand-edited file).
TEST(TableText, LineBreaksAroundTheWrittenOnesReadBackTheSame)
{
    // Taking the inner "\r\n" out of "\r\r\n\n" leaves another "\r\n" behind. A reader that stops
    // after one pass would keep it as content, and the next reading would give a different text.
    const std::string Files[] = {"#p#\r\n1,x|\r\r\n\n2,y", "#p#\r\r\n\n1|\r\n\r\n2\r", "1\r\r\r\n\n\n|2",
                                 "\r|\n|\r\n|3"};
    for (const std::string& File : Files) {
        SCOPED_TRACE(File);
        TDataTable T;
        T.SetIOMode(1);
        TMemoryStream In;
        In.WriteBuffer(File.data(), static_cast<Integer>(File.size()));
        // Writing leaves the position at the end of the bytes, so it has to go back to 0 before
        // the stream is read.
        In.SetPosition(0);
        T.LoadFromStream(&In);
        // The form reached after the first reading. Writing and reading it once more must change
        // neither the text nor the number of rows.
        const String Text = T.ToString(true);
        TMemoryStream Written;
        T.SaveToStream(Text, &Written);
        TDataTable Again;
        Again.SetIOMode(1);
        Written.SetPosition(0);
        Again.LoadFromStream(&Written);
        EXPECT_EQ(Again.ToString(true), Text);
        EXPECT_EQ(Again.ItemCount(), T.ItemCount());
    }
    // The same check for a list, which gets the mode as an argument of the stream calls instead of
    // keeping it as a setting.
    TDataTables Lists;
    TMemoryStream In;
    const std::string List = "{v}#a#1|\r\r\n\n2";
    In.WriteBuffer(List.data(), static_cast<Integer>(List.size()));
    In.SetPosition(0);
    Lists.LoadFromStream(&In, 1);
    TMemoryStream Written;
    Lists.SaveToStream(&Written, 1);
    Written.SetPosition(0);
    TDataTables Again;
    Again.LoadFromStream(&Written, 1);
    EXPECT_EQ(Again.ToString(1), Lists.ToString(1));
}

TEST(TableText, ReadingOddTexts)
{
    // A property row is read when the text starts with "#" and a second "#" closes it. "#abc" has
    // no second one, so all of it is the first cell and the ten property cells stay. "#p1,p2#"
    // ends right there and gives no rows, while the "|" in "#a#|" separates two empty ones.
    struct Case {
        String In;
        Integer Rows;
        String FirstCell;      // of row 0
        Integer PropCount;     // 10: left as it was
    } Cases[] = {
        {u"", 1, u"", 10},
        {u"#p1,p2#", 0, u"", 2},
        {u"#abc", 1, u"#abc", 10},
        {u"x|", 2, u"x", 10},
        {u"##", 0, u"", 1},
        {u"#a#|", 2, u"", 1},
        {u"a|b|c", 3, u"a", 10},
    };
    for (const Case& C : Cases) {
        TDataTable T;
        T.Init(C.In);
        EXPECT_EQ(T.ItemCount(), C.Rows) << U8(C.In);
        EXPECT_EQ(T.PropCount(), C.PropCount) << U8(C.In);
        // GetItem raises for an index outside the list, so cases without rows must not reach it.
        if (C.Rows > 0) {
            EXPECT_EQ(T.GetItem(0)->GetItem(0)->Text(), C.FirstCell) << U8(C.In);
        }
    }
    TDataTable T;
    T.SetIOMode(0);
    T.SetPropCount(1);
    // An empty text makes one row with one empty cell, which adds nothing behind the property row.
    // The result "##" reads back as no rows at all, as in the cases above.
    T.Init(u"");
    EXPECT_EQ(T.ToString(true), u"##");
    T.Init(u"x|");
    EXPECT_EQ(T.GetItem(1)->ItemCount(), 1);
}

TEST(TableText, SizedInit)
{
    TDataTable T;
    T.AddItem(u"keep");
    TTableLog Log;
    Log.Attach(T);
    // A zero for either count leaves the table as it was: the row stays and nothing is reported.
    T.Init(0, 5);
    T.Init(3, 0);
    EXPECT_EQ(T.ItemCount(), 1);
    EXPECT_TRUE(Log.Modes.empty());
    // Replaces the rows instead of adding to them, restarts the ids at 1 and makes one report,
    // however many cells are created.
    T.Init(3, 4);
    ASSERT_EQ(T.ItemCount(), 3);
    EXPECT_EQ(T.GetItem(2)->ItemCount(), 4);
    EXPECT_EQ(T.GetItem(0)->Id(), 1);
    ASSERT_EQ(Log.Modes.size(), 1u);
    EXPECT_EQ(Log.Modes[0], cmTableInit);
}

TEST(TableText, HashInAPropertyCellNoLongerShiftsCells)
{
    TDataTable T;
    T.SetIOMode(0);
    T.SetPropCount(3);
    T.GetProp(0)->SetText(u"#1 red");
    T.GetProp(1)->SetText(u"x");
    T.AddItem(u"a,#b");
    // The stored form has to carry the "#" of a property cell as something else: a plain one, as
    // in "##1 red", would close an empty property row at once and shift the cells that follow.
    String Text = T.ToString(true);
    TDataTable Back;
    Back.Init(Text);
    ASSERT_EQ(Back.PropCount(), 3);
    EXPECT_EQ(Back.GetProp(0)->Text(), u"#1 red");
    EXPECT_EQ(Back.GetProp(1)->Text(), u"x");
    ASSERT_EQ(Back.ItemCount(), 1);
    // In an ordinary cell the "#" needs no care, because the property row is already closed when
    // the rows are read.
    EXPECT_EQ(Cells(Back.GetItem(0)), (std::vector<String>{u"a", u"#b"}));
    // The display form keeps the "#" itself.
    EXPECT_EQ(T.ToString(false), u"##1 red,x,#a,#b");
    // Texts written before read as they always did.
    Back.Init(u"#p,q#r,s");
    EXPECT_EQ(Back.GetProp(1)->Text(), u"q");
}

// ---------------------------------------------------------------------------
// Rows of a table: events, current row, removal

TEST(TableRows, UpdateLevelsReportOnce)
{
    TDataTable T;
    TTableLog Log;
    Log.Attach(T);
    T.BeginUpdate();
    T.AddItem(u"1");
    T.AddItem(u"2");
    T.GetItem(0)->GetItem(0)->SetText(u"3");
    EXPECT_TRUE(Log.Modes.empty());
    EXPECT_FALSE(T.DataChanged());
    // Closing the level sends one report for all that happened inside it, with the mode the caller
    // names here; the table does not work it out from the changes.
    T.EndUpdate(cmRowBatchAdd);
    ASSERT_EQ(Log.Modes.size(), 1u);
    EXPECT_EQ(Log.Modes[0], cmRowBatchAdd);

    // A row's own level holds its reports until it closes.
    TRow* Row = T.GetItem(1);
    int RowEvents = 0;
    Row->OnDataChanged = [&](TRow*, TDataTableChangeMode, TCell*) { ++RowEvents; };
    Row->BeginUpdate();
    Row->AddItem(u"x");
    Row->GetItem(0)->SetText(u"y");
    EXPECT_EQ(RowEvents, 0);
    // The one report carries the mode given here and goes to both the row's handler and the
    // table's.
    Row->EndUpdate(cmRowInit);
    EXPECT_EQ(RowEvents, 1);
    EXPECT_EQ(Log.Modes.back(), cmRowInit);
}

TEST(TableRows, RemoveByIndexOutsideTheListDoesNothing)
{
    TDataTable T;
    T.AddItem(u"a");
    T.SetDataChanged(false);
    TTableLog Log;
    Log.Attach(T);
    // An index just below or just past the list is ignored here, whereas GetItem and MoveItem
    // raise EListError for one.
    T.RemoveItemByIndex(-1);
    T.RemoveItemByIndex(T.ItemCount());
    EXPECT_EQ(T.ItemCount(), 1);
    EXPECT_TRUE(Log.Modes.empty());
    EXPECT_FALSE(T.DataChanged());
}

TEST(TableRows, CurrentRowFollowsRemovals)
{
    TDataTable T;
    for (const char16_t* S : {u"0", u"1", u"2", u"3"}) T.AddItem(S);
    std::vector<Integer> Changes;
    T.OnRowIndexChanged = [&](TObject*, Integer NewIndex) { Changes.push_back(NewIndex); };
    std::vector<Integer> Deleting;
    T.OnRowDeleting = [&](bool IsDelete, TDataTable*, TRow*, Integer Index) {
        EXPECT_TRUE(IsDelete);
        Deleting.push_back(Index);
    };
    TTableLog Log;
    Log.Attach(T);

    T.SetRowIndex(2);
    TRow* Current = T.GetItem(2);
    T.RemoveItemByIndex(0);  // above the current row: the mark stays on its row
    EXPECT_EQ(T.RowIndex(), 1);
    EXPECT_EQ(T.GetItem(1), Current);
    ASSERT_EQ(Log.Modes.size(), 1u);
    EXPECT_EQ(Log.Modes[0], cmRowDeleted);
    EXPECT_EQ(Log.Data[0], std::make_pair(0, 1));  // old index, row id

    T.RemoveItemByIndex(1);  // the current row
    EXPECT_EQ(T.RowIndex(), -1);
    // The shift from 2 to 1 is missing on purpose: the same row stayed current, so only choosing
    // it and losing it are told. The deleting handler saw each index as it was at its own call.
    EXPECT_EQ(Changes, (std::vector<Integer>{2, -1}));
    EXPECT_EQ(Deleting, (std::vector<Integer>{0, 1}));

    T.SetRowIndex(5);  // outside: none
    EXPECT_EQ(T.RowIndex(), -1);
    T.SetRowIndex(1);
    // Rows "1" and "3" are left and "3" is current. It moves to the front and the mark goes with
    // it, from 1 to 0.
    T.MoveItem(1, 0);
    EXPECT_EQ(T.RowIndex(), 0);
    T.Clear();
    EXPECT_EQ(Changes.back(), -1);
    EXPECT_EQ(Log.Modes.back(), cmTableClear);
}

// Removing the rows a test picks: one pass, one report, the current row
// kept on its row (or cleared when it goes), and a batch that rolls it all
// back. With a deleting handler each removal is still shown to it.
TEST(TableRows, RemoveItemsIfTakesThePickedRowsAtOnce)
{
    for (bool WithHandler : {false, true}) {
        SCOPED_TRACE(WithHandler ? "with a deleting handler" : "without");
        TDataTable T;
        for (const char16_t* S : {u"a", u"", u"b", u"", u"c", u""}) T.AddItem(S);
        const String Before = T.ToString(true);
        std::vector<Integer> Deleting, Changes;
        if (WithHandler)
            T.OnRowDeleting = [&](bool, TDataTable*, TRow*, Integer Index) { Deleting.push_back(Index); };
        T.OnRowIndexChanged = [&](TObject*, Integer NewIndex) { Changes.push_back(NewIndex); };
        T.SetRowIndex(4);
        TRow* Current = T.GetItem(4);
        TTableLog Log;
        Log.Attach(T);
        T.BatchStart();
        // Picks the empty rows 1, 3 and 5; the result is the number of rows removed.
        EXPECT_EQ(T.RemoveItemsIf([](const TRow* R) { return R->GetItem(0)->Text().empty(); }), 3);
        EXPECT_EQ(T.ToString(true), u"#,,,,,,,,,#a|b|c");
        EXPECT_EQ(Log.Modes, (std::vector<TDataTableChangeMode>{cmRowBatchDeleted}));
        // Two of the picked rows, 1 and 3, lay above the current one, so its index drops from 4 to
        // 2.
        EXPECT_EQ(T.RowIndex(), 2);
        EXPECT_EQ(T.GetItem(2), Current);
        // The rows are shown from the end to the front, so each index still fits the list as it
        // was before the call.
        EXPECT_EQ(Deleting, WithHandler ? (std::vector<Integer>{5, 3, 1}) : std::vector<Integer>{});
        EXPECT_EQ(T.RemoveItemsIf([](const TRow*) { return false; }), 0);
        EXPECT_EQ(Log.Modes.size(), 1u);  // nothing removed: nothing reported
        T.BatchRollback();
        EXPECT_EQ(T.ToString(true), Before);

        // The current row itself goes: none is current, and that is told once.
        T.SetRowIndex(0);
        // Drops the report of choosing row 0, so that the removal's own report is the only one
        // left to compare.
        Changes.clear();
        T.RemoveItemsIf([](const TRow* R) { return R->GetItem(0)->Text() == u"a"; });
        EXPECT_EQ(T.RowIndex(), -1);
        EXPECT_EQ(Changes, (std::vector<Integer>{-1}));

        // A test that raises changes nothing.
        const Integer Count = T.ItemCount();
        // The test accepts each row before the last and then raises. An unchanged count means that
        // all rows are judged before the first one is taken out.
        Integer Tested = 0;
        EXPECT_THROW(T.RemoveItemsIf([&](const TRow*) -> bool {
            if (++Tested == Count) throw EConvertError(u"the last row cannot be judged");
            return true;
        }),
                     EConvertError);
        EXPECT_EQ(T.ItemCount(), Count);
    }
}

// Tables of users' files may hold many thousands of rows: removing most of
// them, one by one from the end with a current row set or all at once, takes
// time in proportion to the rows (this ran for minutes when each removal
// searched the list for the current row).
TEST(TableRows, RemovingManyRowsStaysLinear)
{
    constexpr Integer N = 200000;
    TDataTable T;
    for (Integer I = 0; I < N; ++I) T.AddItem(I % 2 ? u"x" : u"");
    T.SetRowIndex(1);
    EXPECT_EQ(T.RemoveItemsIf([](const TRow* R) { return R->GetItem(0)->Text().empty(); }), N / 2);
    // Even rows are empty, odd ones hold "x". Row 1 was current and only row 0 above it went, so
    // the mark ends at 0.
    EXPECT_EQ(T.RowIndex(), 0);
    // The current row half-way: every removal after it leaves the mark there.
    const Integer Middle = T.ItemCount() / 2;
    T.SetRowIndex(Middle);
    // Runs from the end because each removal would shift the rows behind it. Of the 100000 rows
    // left, those behind index 50000 go, which leaves 50001.
    for (Integer I = T.ItemCount() - 1; I > Middle; --I) T.RemoveItemByIndex(I);
    EXPECT_EQ(T.ItemCount(), Middle + 1);
    EXPECT_EQ(T.RowIndex(), Middle);
}

TEST(TableRows, IdsAndInsertMove)
{
    TDataTable T;
    TRow* A = T.AddItem(u"a");
    TRow* B = T.AddItem(u"b");
    TRow Src;
    Src.Init(u"c", u',');
    // With true the table adds a copy. Src is a local variable, so a table that took it over would
    // free it a second time.
    TRow* C = T.InsertItem(1, &Src, true);
    EXPECT_EQ(A->Id(), 1);
    EXPECT_EQ(B->Id(), 2);
    EXPECT_EQ(C->Id(), 3);
    EXPECT_EQ(C->GetIndex(), 1);
    // Ids follow the order of creation, not the position: "b" keeps id 2 but now stands at index
    // 2, behind the inserted row with id 3.
    EXPECT_EQ(T.IndexOfId(2), 2);
    TTableLog Log;
    Log.Attach(T);
    // The second index is where the row stands after the move. With three rows it can be 2 at
    // most, so 3 raises below.
    T.MoveItem(0, 2);
    EXPECT_EQ(T.GetItem(2), A);
    EXPECT_EQ(Log.Modes[0], cmRowMove);
    EXPECT_EQ(Log.Data[0], std::make_pair(0, 2));
    EXPECT_THROW(T.MoveItem(0, 3), EListError);
    EXPECT_THROW(T.GetItem(3), EListError);
    EXPECT_THROW(T.GetProp(10), EListError);
    // Emptying the table starts the ids again at 1, so an id kept from before may later name a
    // different row.
    T.Clear();
    EXPECT_EQ(T.AddItem(u"d")->Id(), 1);
}

TEST(TableRows, AppendFromAnEmptyTableLeavesEventsWorking)
{
    TDataTable T, Empty;
    T.AddItem(u"a");
    TTableLog Log;
    Log.Attach(T);
    T.AppendFrom(&Empty);
    EXPECT_TRUE(Log.Modes.empty());
    // Shows that the append without rows left no update level open; otherwise this edit would go
    // unreported.
    T.GetItem(0)->GetItem(0)->SetText(u"b");
    ASSERT_EQ(Log.Modes.size(), 1u);
    EXPECT_EQ(Log.Modes[0], cmCellEdit);

    TDataTable Src;
    Src.AddItem(u"1");
    Src.AddItem(u"2");
    // The second argument limits how many rows are taken, so one of the two in Src is added.
    T.AppendFrom(&Src, 1);
    EXPECT_EQ(T.ItemCount(), 2);
    EXPECT_EQ(Log.Modes.back(), cmRowBatchAdd);
    // The rows to copy are settled before any is added: two rows become four, and the copy does
    // not run on over its own additions.
    T.AppendFrom(&T);  // from itself: the rows as they were
    EXPECT_EQ(T.ItemCount(), 4);
}

TEST(TableRows, PropertyRowSize)
{
    TDataTable T;
    EXPECT_EQ(T.PropCount(), 10);
    TTableLog Log;
    Log.Attach(T);
    // The property row keeps at least one cell, so 0 is raised to 1.
    T.SetPropCount(0);
    EXPECT_EQ(T.PropCount(), 1);
    T.AddPropCount(2);
    EXPECT_EQ(T.PropCount(), 3);
    // Reports do not match calls one to one: the two resizing calls above make three.
    EXPECT_EQ(Log.Modes, (std::vector<TDataTableChangeMode>{cmPropChange, cmPropChange, cmPropChange}));
}

TEST(TableRows, RowOperations)
{
    TRow Row;
    Row.Init(std::vector<Integer>{5, 3, 5, 9, 3});
    EXPECT_EQ(Row.IndexOf(9), 3);
    // Removes the first match only and returns its index. The 3 at the end stays, and
    // RemoveRepeated then keeps the first of the two 5s.
    EXPECT_EQ(Row.RemoveItemByValue(3), 1);
    EXPECT_EQ(Row.ToString(true), u"5,5,9,3");
    Row.RemoveRepeated();
    EXPECT_EQ(Row.ToString(true), u"5,9,3");
    Row.Sort(smValueInc);
    EXPECT_EQ(Row.ToString(true), u"3,5,9");
    Row.Sort(smValueDec);
    EXPECT_EQ(Row.ToString(true), u"9,5,3");
    Row.InsertItem(0, u"Abc");
    Row.AddItem(u"abd");
    Row.Sort(smText);
    EXPECT_EQ(Row.ToString(true), u"3,5,9,Abc,abd");
    EXPECT_EQ(Row.IndexOfText(u"ABD"), 4);
    EXPECT_EQ(Row.RemoveItemByText(u"aBc"), 3);
    // The cells are 3, 5, 9, abd at this point; the first goes to the end.
    Row.MoveItem(0, 3);
    EXPECT_EQ(Row.ToString(true), u"5,9,abd,3");
    EXPECT_THROW(Row.InsertItem(9, u"x"), EListError);
    EXPECT_EQ(Row.IndexOf(1), -1);  // "abd" is not a number: it reads 0
    EXPECT_EQ(Row.IndexOf(0), 2);
    Row.Clear();
    EXPECT_EQ(Row.ItemCount(), 0);
}

// ---------------------------------------------------------------------------
// Batch journal

TEST(Batch, RollbackRestoresOrderAndTexts)
{
    TDataTable T;
    for (const char16_t* S : {u"a,1", u"b,2", u"c,3"}) T.AddItem(S);
    String Before = T.ToString(true);
    T.BatchStart();
    EXPECT_TRUE(T.InBatch());
    // With rows a, b, c the steps run as follows: adding gives a b c d, the move gives b c a d,
    // the edit hits b, the removal takes c, and the last edit hits the new row d. The rollback has
    // to put back an order, a text and a row, and drop d.
    T.AddItem(u"d,4");
    T.MoveItem(0, 2);
    T.GetItem(0)->GetItem(1)->SetText(u"changed");
    T.RemoveItemByIndex(1);
    T.GetItem(T.ItemCount() - 1)->GetItem(0)->SetText(u"new row edited");
    EXPECT_NE(T.ToString(true), Before);
    T.BatchRollback();
    EXPECT_FALSE(T.InBatch());
    EXPECT_EQ(T.ToString(true), Before);
    // Row c was removed and made anew. Ids 1 to 4 were taken, so it gets 5, and an id noted before
    // the batch does not find it any more.
    EXPECT_EQ(T.GetItem(2)->Id(), 5);  // the re-inserted row has a new id
}

TEST(Batch, RollbackOfBulkOperationsAndCommit)
{
    TDataTable T;
    for (const char16_t* S : {u"1", u"2", u"1", u"3", u"2"}) T.AddItem(S);
    String Before = T.ToString(true);
    T.BatchStart();
    T.RemoveRepeated();
    // The first row of each text stays and later ones go, so the order of first appearance is
    // kept.
    EXPECT_EQ(T.ToString(true), u"#,,,,,,,,,#1|2|3");
    T.AddEmptyItem(2);
    TDataTable Src;
    Src.AddItem(u"9");
    T.AppendFrom(&Src);
    T.BatchRollback();
    EXPECT_EQ(T.ToString(true), Before);

    T.BatchStart();
    T.RemoveItemByIndex(0);
    // The commit keeps the removal and closes the batch, which leaves four of the five rows.
    T.BatchCommit();
    T.BatchRollback();  // nothing open: nothing to undo
    EXPECT_EQ(T.ItemCount(), 4);
}

TEST(Batch, RemoveRepeatedReportsOnce)
{
    TDataTable T;
    for (const char16_t* S : {u"1", u"2", u"1"}) T.AddItem(S);
    TTableLog Log;
    Log.Attach(T);
    T.RemoveRepeated();
    EXPECT_EQ(Log.Modes, (std::vector<TDataTableChangeMode>{cmRowBatchDeleted}));
    // Nothing is repeated any more, so the second run makes no report.
    T.RemoveRepeated();
    EXPECT_EQ(Log.Modes.size(), 1u);
}

// ---------------------------------------------------------------------------
// Searches, sorts and derived tables

TEST(Search, TextAndValueLookups)
{
    TDataTable T(u"", ColumnSet({1}));
    T.AddItem(u"1,Alpha");
    T.AddItem(u"2,x");
    // Set through the cell, because a "," in the text given to AddItem would cut it into two
    // cells. Searches compare with the unescaped text, so "b,C|D" finds it.
    T.GetItem(1)->GetItem(1)->SetText(u"B,c|d");
    T.AddItem(u"2,\u00e9t\u00e9");
    EXPECT_EQ(T.IndexOfText(1, u"ALPHA"), 0);
    EXPECT_EQ(T.IndexOfText(1, u"b,C|D"), 1);
    EXPECT_EQ(T.IndexOfText(1, u"\u00c9T\u00c9"), -1);  // only A..Z fold
    // Both conditions must hold: row 1 also has "2" in column 0, but another text in column 1, so
    // the answer is row 2.
    EXPECT_EQ(T.IndexOfText(0, u"2", 1, u"\u00e9t\u00e9"), 2);
    EXPECT_EQ(T.IndexOfValue(0, 2), 1);
    EXPECT_EQ(T.GetRowCount(0, 2), 2);
    EXPECT_EQ(T.GetRow(0, 1), T.GetItem(0));
    EXPECT_EQ(T.GetRow(0, 7), nullptr);
    EXPECT_EQ(T.GetRowCount(0, 2, 0, 2), 2);
    EXPECT_EQ(T.IndexOfValue(1, 0), 0);  // texts that are no number read 0
    EXPECT_EQ(T.RemoveItemByText(1, u"alpha"), 0);
    EXPECT_EQ(T.RemoveItemByValue(5), -1);

    TRow Probe;
    // Against the row's stored text this one has capital letters and a plain "|" instead of its
    // substitute, and it does not count as the same row.
    Probe.Init(u"2,B\x1A" u"C|D", u',');
    EXPECT_FALSE(T.RowIsExist(&Probe, u""));
    Probe.Init(u"2,\u00e9t\u00e9", u',');
    EXPECT_TRUE(T.RowIsExist(&Probe, u""));
    EXPECT_TRUE(T.RowIsExist(&Probe, u"0"));
}

TEST(Search, SameOf)
{
    TDataTable A, B, Empty1, Empty2;
    A.AddItem(u"1,x");
    B.AddItem(u"01,X");
    // Two empty tables are the same, while a table with a row and an empty one differ, as the last
    // check shows.
    EXPECT_TRUE(Empty1.SameOf(&Empty2, TColumnSet(), 5));
    EXPECT_TRUE(A.SameOf(&B, ColumnSet({0}), 0));
    EXPECT_FALSE(A.SameOf(&B, TColumnSet(), 1));
    EXPECT_FALSE(A.SameOf(&B, ColumnSet({0}), 2));
    EXPECT_FALSE(A.SameOf(&Empty1, TColumnSet(), 0));
}

TEST(Sort, ByValueWithoutOverflowAndCustom)
{
    TDataTable T;
    // The extremes rule out comparing by subtraction: 2147483647 minus -1 does not fit an Integer
    // and could turn the order round.
    for (const char16_t* S : {u"5", u"-2147483648", u"2147483647", u"0", u"-1"}) T.AddItem(S);
    T.SetRowIndex(0);
    T.Sort(smValueInc);
    EXPECT_EQ(T.ToString(true), u"#,,,,,,,,,#-2147483648|-1|0|5|2147483647");
    EXPECT_EQ(T.RowIndex(), 3);  // the mark moved with its row
    T.Sort(smValueDec);
    EXPECT_EQ(T.ToString(true), u"#,,,,,,,,,#2147483647|5|0|-1|-2147483648");
    // Puts shorter texts first and calls all else equal. "5" stood before "0", and both have one
    // character, so the check relies on equal rows keeping their order.
    T.Sort(smCustom, [](TRow* A, TRow* B) {
        return A->GetItem(0)->Text().size() < B->GetItem(0)->Text().size() ? -1 : 0;
    });
    EXPECT_EQ(T.GetItem(0)->GetItem(0)->Text(), u"5");

    TTableLog Log;
    Log.Attach(T);
    String Before = T.ToString(true);
    // For a table, smText and smCustom without a comparison leave the rows as they are, though
    // each call is still reported. A row, by contrast, does sort its cells by smText.
    T.Sort(smText);
    T.Sort(smCustom);
    EXPECT_EQ(T.ToString(true), Before);
    EXPECT_EQ(Log.Modes, (std::vector<TDataTableChangeMode>{cmSort, cmSort}));
    TDataTable Empty;
    TTableLog None;
    None.Attach(Empty);
    Empty.Sort(smValueInc);
    EXPECT_TRUE(None.Modes.empty());
}

TEST(Derived, SumsSetsAndDerivedTables)
{
    TDataTable T;
    for (const char16_t* S : {u"1,10,a", u"2,20,b", u"1,30,c", u"3,300,d"}) T.AddItem(S);
    // Sums column 1 over a range of rows with both ends counted: rows 1 to 2 give 20 + 30 = 50. As
    // the end, -2 means up to the last row and 99 is cut to it, but -1 makes the range empty.
    EXPECT_EQ(T.SumBy(1, 0, -1), 0);
    EXPECT_EQ(T.SumBy(1, 0, -2), 360);
    EXPECT_EQ(T.SumBy(1, 1, 2), 50);
    EXPECT_EQ(T.SumBy(1, 0, 99), 360);
    EXPECT_EQ(T.GetColValueSet(0, 1, 1), ByteSet({10, 30}));  // 300 is outside 0..255
    // Gives row indexes, not values: column 0 holds 1 or 3 in rows 0, 2 and 3.
    EXPECT_EQ(T.GetRowSet(0, ByteSet({1, 3})), ByteSet({0, 2, 3}));

    EXPECT_EQ(T.MakeRow(2)->ToString(true), u"a,b,c,d");
    EXPECT_EQ(T.MakeIndexRow(0, 1)->ToString(true), u"0,2");
    // Takes columns 0 and 2 from row 1 on. Here -1 as the end means the last row, unlike in SumBy.
    auto Cols = T.MakeDT(ByteSet({0, 2}), 1, -1);
    EXPECT_EQ(Cols->ToString(true), u"#,,,,,,,,,#2,b|1,c|3,d");
    Integer SrcCol = 0;
    // Keeps the rows with 1 in column 0 and adds a column with each row's index in the source.
    // SrcCol returns where that column is: 3, after the three copied ones. When no row matches it
    // returns -1.
    auto Picked = T.MakeDT(0, 1, SrcCol);
    EXPECT_EQ(SrcCol, 3);
    EXPECT_EQ(Picked->ToString(true), u"#,,,,,,,,,#1,10,a,0|1,30,c,2");
    Picked = T.MakeDT(0, 1, 1, 30, SrcCol);
    EXPECT_EQ(Picked->ItemCount(), 1);
    Picked = T.MakeDT(0, 7, SrcCol);
    EXPECT_EQ(SrcCol, -1);
    auto Strings = T.MakeStrings(2, 0, 1);
    ASSERT_EQ(Strings->Count(), 2);
    EXPECT_EQ(Strings->Strings(1), u"c");

    TDataTable Names;
    for (const char16_t* S : {u"x", u"y", u"z", u"w"}) Names.AddItem(S);
    // Overwrites column 2 row by row with the texts of Names, so a, b, c, d become x, y, z, w.
    T.PickDT(&Names, 2);
    EXPECT_EQ(T.MakeRow(2)->ToString(true), u"x,y,z,w");

    // Without a row number each call fills the next row: this one row 0, the following one row 1,
    // while the 3 further down picks row 3 directly. Cells for which no text is given keep theirs,
    // so row 1 still has its 20.
    T.InitData({u"7", u"70"});
    T.InitData({u"8"});
    T.InitData({u"9", u"90", u"i", u"extra"}, 3);
    EXPECT_EQ(T.MakeRow(1)->ToString(true), u"70,20,30,90");
    EXPECT_EQ(T.MakeRow(0)->ToString(true), u"7,8,1,9");
    TDataTable Empty;
    EXPECT_EQ(Empty.MakeRow(0)->ItemCount(), 1);
    Empty.SetColIndex(0);
    EXPECT_EQ(Empty.ColIndex(), -1);
    T.SetColIndex(2);
    EXPECT_EQ(T.ColIndex(), 2);
    // The columns run from 0 to 2. An index outside them selects none, as does any index while the
    // table has no rows, shown by Empty above.
    T.SetColIndex(3);
    EXPECT_EQ(T.ColIndex(), -1);
}

TEST(Derived, CopyFrom)
{
    TDataTable A, B;
    A.GetProp(0)->SetText(u"p");
    A.AddItem(u"1");
    A.AddItem(u"2");
    TTableLog Log;
    Log.Attach(B);
    // With true the property row is copied as well, and the 1 limits the copy to one row. All of
    // it makes a single report.
    B.CopyFrom(&A, true, 1);
    EXPECT_EQ(B.ToString(true), u"#p,,,,,,,,,#1");
    EXPECT_EQ(Log.Modes, (std::vector<TDataTableChangeMode>{cmTableInit}));
    // Source and target are the same table, so emptying the target before reading would lose the
    // rows.
    B.CopyFrom(&B, false);
    EXPECT_EQ(B.ToString(true), u"#p,,,,,,,,,#1");
}

// ---------------------------------------------------------------------------
// Ownership: run under the sanitizers, a double free or a leak fails the test.

TEST(Ownership, ReferencedRowsAreNeverFreedByTheListingTable)
{
    TDataTable Owner;
    Owner.AddItem(u"a");
    Owner.AddItem(u"b");
    {
        TDataTable Refs;
        // Lists a row that stays with its owner. The row notes the listing table in RefParent, and
        // that note has to be cleared when the reference is dropped.
        Refs.RefItem(Owner.GetItem(0));
        Refs.RefItem(Owner.GetItem(1));
        Refs.RefItem(Owner.GetItem(1));  // listed already: ignored
        EXPECT_EQ(Refs.ItemCount(), 2);
        EXPECT_EQ(Owner.GetItem(1)->RefParent(), &Refs);
        EXPECT_EQ(Owner.GetItem(1)->GetIndex(), 1);
        Refs.RemoveItemByIndex(0);  // dropped, not freed
        EXPECT_EQ(Owner.GetItem(0)->RefParent(), nullptr);
        EXPECT_EQ(Owner.GetItem(0)->GetItem(0)->Text(), u"a");
        // Refs goes out of scope without Empty.
    }
    // The listing table cleared this pointer as it went; a value left behind would point at a
    // destroyed table.
    EXPECT_EQ(Owner.GetItem(1)->RefParent(), nullptr);
    EXPECT_EQ(Owner.GetItem(1)->GetItem(0)->Text(), u"b");

    TDataTable Refs;
    Refs.RefItem(Owner.GetItem(0));
    Refs.Clear();
    Refs.RefItem(Owner.GetItem(1));
    Refs.Empty();
    EXPECT_EQ(Owner.ItemCount(), 2);
    EXPECT_EQ(Owner.GetItem(0)->GetItem(0)->Text(), u"a");
}

TEST(Ownership, FreeingARowOrTableDirectlyTakesItOutOfItsList)
{
    TDataTable Owner, Refs;
    Owner.AddItem(u"a");
    Owner.AddItem(u"b");
    Refs.RefItem(Owner.GetItem(1));
    Owner.SetRowIndex(1);
    // A row deleted directly takes itself out of its table first, which also moves the mark of the
    // current row from 1 to 0.
    delete Owner.GetItem(0);
    EXPECT_EQ(Owner.ItemCount(), 1);
    EXPECT_EQ(Owner.RowIndex(), 0);
    Owner.RemoveItemByIndex(0);  // freed by its owner: the reference list lets go too
    EXPECT_EQ(Refs.ItemCount(), 0);

    TDataTables List;
    List.AddEmptyItem(2);
    delete List.GetItem(0);
    EXPECT_EQ(List.ItemCount(), 1);
}

TEST(Ownership, ExtractMovesARowBetweenTables)
{
    TDataTable From(u"", ColumnSet({0})), To(u"", ColumnSet({0}));
    From.AddItem(u"x");
    From.GetItem(0)->GetItem(0)->SetText(u"a,b");
    From.AddItem(u"y");
    TTableLog Log;
    Log.Attach(From);
    std::unique_ptr<TRow> Row = From.ExtractItem(0);
    ASSERT_TRUE(Row);
    EXPECT_EQ(From.ItemCount(), 1);
    EXPECT_EQ(Log.Modes, (std::vector<TDataTableChangeMode>{cmRowDeleted}));
    EXPECT_EQ(Row->Parent(), nullptr);
    TRow* Moved = To.AddItem(std::move(Row));
    // The text went over in its stored form, and column 0 is escaped in both tables, so it reads
    // back unchanged.
    EXPECT_EQ(Moved->GetItem(0)->Text(), u"a,b");
    EXPECT_EQ(From.ExtractItem(5), nullptr);

    // A row that a table owns cannot be given to another one itself.
    EXPECT_THROW(To.AddItem(From.GetItem(0), false), EInvalidOperation);
    // Refused even for the table that owns the row already, since listing it twice would free it
    // twice.
    EXPECT_THROW(To.AddItem(Moved, false), EInvalidOperation);
    EXPECT_NE(To.AddItem(From.GetItem(0), true), nullptr);
    TDataTable Refs;
    Refs.RefItem(To.GetItem(0));
    // Refs merely lists the row. Handing it out as a unique_ptr would give it a second owner
    // beside To.
    EXPECT_THROW(Refs.ExtractItem(0), EInvalidOperation);
    Refs.Empty();
}

TEST(Ownership, DataSlotsFreeTheirContentOnce)
{
    // Declared outside the block because the table's slot still counts into it while the block is
    // being left.
    int Freed = 0;
    {
        TDataTable T;
        TRow* Row = T.AddItem(u"a");
        Row->Data().Own(std::make_unique<TTracked>(Freed));
        EXPECT_NE(Row->Data().As<TTracked>(), nullptr);
        Row->Data().Own(std::make_unique<TTracked>(Freed));  // replaced: the old one goes
        EXPECT_EQ(Freed, 1);
        Row->Data2().Own(std::make_unique<TTracked>(Freed));
        Row->Data2().Clear();
        EXPECT_EQ(Freed, 2);
        Row->Data3().Own(std::make_unique<TTracked>(Freed));
        // Frees the second object in Data and the one in Data3, which brings the count from 2 to
        // 4.
        T.RemoveItemByIndex(0);  // the row goes with its slots
        EXPECT_EQ(Freed, 4);

        // Declared after T and so destroyed before it; the table is cleared further down, so no
        // row points at it by then.
        TTracked Outside(Freed);
        Row = T.AddItem(u"b");
        Row->Data4().Ref(&Outside);  // pointed at, not owned
        Row->Data5().Own(std::make_unique<TTracked>(Freed));
        std::unique_ptr<TTracked> Back = Row->Data5().Extract<TTracked>();
        EXPECT_EQ(Row->Data5().Get(), nullptr);
        // Frees nothing that counts: Data4 only points at its object, and Data5 gave its object
        // away to Back.
        T.Clear();
        EXPECT_EQ(Freed, 4);
        Back.reset();
        EXPECT_EQ(Freed, 5);
        T.Data().Own(std::make_unique<TTracked>(Freed));
    }
    EXPECT_EQ(Freed, 7);  // the table's slot and Outside
}

// ---------------------------------------------------------------------------
// Table lists

TEST(TableList, TextForm)
{
    TDataTables L;
    L.Init(u"{a,b}");
    EXPECT_EQ(L.ItemCount(), 0);
    EXPECT_EQ(L.PropertyRow()->ToString(true), u"a,b");
    // A text without a leading "{" leaves the list's property row alone, so "a,b" from the Init
    // before is still there.
    L.Init(u"x|y");
    ASSERT_EQ(L.ItemCount(), 1);
    EXPECT_EQ(L.GetItem(0)->ItemCount(), 2);
    EXPECT_EQ(L.PropertyRow()->ToString(true), u"a,b");

    // The levels nest: "{p}" is the list's property row, "&" separates tables, "#q#" is a table's
    // own property row, "|" separates rows and "," cells.
    L.Init(u"{p}#q#a b,[^*]|c&#r#d");
    ASSERT_EQ(L.ItemCount(), 2);
    EXPECT_EQ(L.GetItem(0)->GetItem(0)->GetItem(0)->Text(), u"a b");
    EXPECT_EQ(L.GetItem(0)->GetItem(0)->GetItem(1)->Text(), u"[^*]");
    EXPECT_EQ(L.ToString(), u"{p}#q#a b,[^*]|c&#r#d");
    TDataTables Copy;
    // Assign copies the list's property row and the rows of each table, but not the tables' own
    // property rows: q and r are replaced by ten empty cells.
    Copy.Assign(&L);
    EXPECT_EQ(Copy.ToString(), u"{p}#,,,,,,,,,#a b,[^*]|c&#,,,,,,,,,#d");
}

TEST(TableList, AnOpeningCharacterWrittenAsASurrogatePairIsSkippedWhole)
{
    // From a file whose first character lies beyond the basic plane: the
    // property row keeps no half of it, so the list writes and reads back.
    TDataTables L;
    // The first character counts as the opening mark although it is no "{", because a "}" follows.
    // It takes two UTF-16 units, and half a pair left before "p" would have no valid UTF-8 form to
    // be written in.
    L.Init(u"\U00028A28p,q}a");
    EXPECT_EQ(L.PropertyRow()->ToString(true), u"p,q");
    TMemoryStream Written;
    L.SaveToStream(&Written, 0);
    Written.SetPosition(0);
    TDataTables Again;
    Again.LoadFromStream(&Written, 0);
    EXPECT_EQ(Again.ToString(), L.ToString());
}

TEST(TableList, EventsAndOwnership)
{
    TDataTables L;
    std::vector<std::tuple<TDataTableChangeMode, Integer, Integer>> Log;
    L.OnDataChanged = [&](TDataTables*, TDataTableChangeMode M, Integer Count, TDataTable*, Integer Index) {
        Log.emplace_back(M, Count, Index);
    };
    // Three tables make one report with the count 3; the index is -1 because no single table is
    // meant.
    L.AddEmptyItem(3);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0], std::make_tuple(cmTableAdd, 3, -1));

    int TableEvents = 0;
    L.GetItem(2)->OnDataChanged = [&](TDataTable*, TDataTableChangeMode, TRow*, TCell*, Integer, Integer) {
        EXPECT_EQ(Log.size(), 1u);  // the table hears first
        ++TableEvents;
    };
    L.GetItem(2)->AddItem(u"x");
    EXPECT_EQ(TableEvents, 1);
    ASSERT_EQ(Log.size(), 2u);
    // A change inside a table is passed on to the list with the table's own mode and the table's
    // index, here 2.
    EXPECT_EQ(Log[1], std::make_tuple(cmRowAdd, 1, 2));

    L.MoveItem(2, 0);
    EXPECT_EQ(Log.back(), std::make_tuple(cmTableMove, 1, 0));
    TDataTable Foreign;
    Foreign.AddItem(u"mine");
    // Looks the table up in the list first, so one that belongs to somebody else is neither
    // removed nor freed.
    EXPECT_EQ(L.RemoveItem(&Foreign, -1), -1);  // not in the list: left alone
    EXPECT_EQ(Foreign.ItemCount(), 1);
    EXPECT_EQ(L.RemoveItem(nullptr, -1), -1);
    EXPECT_EQ(L.RemoveItem(L.GetItem(1), -1), 1);
    EXPECT_EQ(Log.back(), std::make_tuple(cmTableDeleted, 1, -1));
    L.RemoveItemByIndex(7);
    EXPECT_EQ(L.ItemCount(), 2);
    // With true the list adds a copy, so the local variable Foreign keeps its own life.
    EXPECT_NE(L.AddItem(&Foreign, true), &Foreign);
    EXPECT_EQ(L.ItemCount(), 3);
    L.Clear();
    EXPECT_EQ(std::get<0>(Log.back()), cmTablesClear);
}

TEST(TableList, StreamBytesAreTheSameInEveryBuild)
{
    TDataTables L;
    L.Init(u"{\u00e9}#\u989c\u8272#a,\U0001F600");
    TMemoryStream S;
    L.SaveToStream(&S);
    // The stream holds plain UTF-8 with no byte order mark in front. The last character is a
    // surrogate pair in UTF-16 but one sequence of four bytes here.
    const std::string Expected = "{\xC3\xA9}#\xE9\xA2\x9C\xE8\x89\xB2#a,\xF0\x9F\x98\x80";
    ASSERT_EQ(S.Size(), static_cast<Int64>(Expected.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(S.Memory()), Expected.size()), Expected);
    S.SetPosition(0);
    TDataTables Back;
    Back.LoadFromStream(&S);
    EXPECT_EQ(Back.ToString(), L.ToString());
}

TEST(TableList, SaveRightAfterLoadWritesNothing)
{
    String Dir = GetTempDirectory();
    String Name = Dir + u"lm_test_tablelist_" + IntToStr(Random(1000000)) + u".txt";
    TDataTables L;
    L.Init(u"{v}#a#1,2|3&#b#4");
    // Save writes a changed list only, as the steps below show, so the mark is set by hand to make
    // sure of the first file.
    L.SetDataChanged(true);
    L.Save(Name);
    EXPECT_FALSE(L.DataChanged());

    TDataTables Back;
    Back.Load(Name);
    EXPECT_EQ(Back.ToString(), L.ToString());
    EXPECT_FALSE(Back.DataChanged());
    // With the file gone, a Save that did write would bring it back, so its absence proves that
    // the unchanged list was skipped.
    DeleteFile(Name);
    Back.Save(Name);
    EXPECT_FALSE(FileExists(Name));
    // An edit in a cell marks the list itself as changed, through row and table, so the next Save
    // writes again.
    Back.GetItem(1)->GetItem(0)->GetItem(0)->SetText(u"5");
    Back.Save(Name);
    EXPECT_TRUE(FileExists(Name));
    TDataTables Again;
    Again.Load(Name);
    EXPECT_EQ(Again.ToString(), u"{v}#a#1,2|3&#b#5");
    DeleteFile(Name);

    Again.Load(Name);  // missing file: an empty list
    // Again still held two tables from the load before, so 0 shows that loading a missing file
    // drops the old content.
    EXPECT_EQ(Again.ItemCount(), 0);
}
