/*
 * Holds tables of text cells in memory, tells listeners about changes, and reads and writes the
 * tables as delimited, optionally enciphered files. A change to a cell climbs from cell to row to
 * table to list, and each level stays silent while its update counter is above 0. Multi-step
 * operations raise that counter through a guard and report once at the end. During a batch a table
 * also keeps row snapshots and a journal, from which BatchRollback restores it. Cells hold their
 * text in stored form, so code that touches FText directly works on escaped characters.
 */
#include "foundation/HyDataTable.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <unordered_set>

#include "foundation/HyCrypUtils.h"
#include "foundation/HyFileUtils.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/runtime/FreeNames.h"

namespace {

// Both lie below 32, and EscapeForColumn turns other control characters into blanks, so text
// entered into an escaped column cannot bring in a 26 or 27 of its own.
constexpr Char EscComma = 26;  // stored in place of "," in an escaped column
constexpr Char EscBar = 27;    // stored in place of "|"
// Stored in place of "#" inside the property row of a table text: a "#" there
// would end the property part early and shift every later cell. Old readers
// see this character in the cell instead; texts without it read as before.
constexpr Char EscHash = 28;

// Takes out the line breaks a table text is written with ("\r\n" before each
// "|"). A break that closes around a taken one ("\r\r\n\n") is taken as
// well, in the same pass: what one read leaves holds no "\r\n", so a text
// written again reads back to the same rows.
String WithoutLineBreaks(const String& Text)
{
    // Out works as a stack: a "\n" removes the "\r" on top of it and is dropped itself. For
    // "\r\r\n\n" the first "\n" takes the second "\r" and the next "\n" takes the first, leaving
    // nothing. A "\r" or "\n" without its partner stays.
    String Out;
    Out.reserve(Text.size());
    for (Char C : Text) {
        if (C == u'\n' && !Out.empty() && Out.back() == u'\r') Out.pop_back();
        else Out += C;
    }
    return Out;
}

[[noreturn]] void ListIndexError(Integer Index)
{
    throw EListError(Format(u"List index out of bounds (%d)", {Index}));
}

Char FoldAscii(Char C)
{
    // Folds "a" (97) to "A" (65) by taking 32 off; letters outside ASCII are left alone and so
    // match in their exact case only.
    return (C >= u'a' && C <= u'z') ? static_cast<Char>(C - 32) : C;
}

Char Unescaped(Char C)
{
    return C == EscComma ? u',' : C == EscBar ? u'|' : C;
}

// The escaping of a cell text written into an escaped column.
String EscapeForColumn(const String& Value, bool KeepLineBreaks)
{
    // Each character gives exactly one character, so "a,b|c" stays five long. CellTextIs relies on
    // this when it compares lengths before it unescapes anything. Text after a NUL is dropped.
    String R;
    R.reserve(Value.size());
    for (Char C : Value) {
        if (C == 0) break;  // a NUL ends the text
        if (C == u',')
            R += EscComma;
        else if (C == u'|')
            R += EscBar;
        else if (C < 32)
            R += (KeepLineBreaks && (C == 9 || C == 10 || C == 13)) ? C : u' ';
        else
            R += C;
    }
    return R;
}

// Compares by sign: subtracting two integers can overflow.
Integer CompareInt(Integer A, Integer B)
{
    return A < B ? -1 : A > B ? 1 : 0;
}

}  // namespace

TColumnSet ColumnRange(Integer From, Integer To)
{
    // The set is limited to columns 0 to 103, the same bound IsEscapedAt tests. ColumnRange(-2, 1)
    // gives columns 0 and 1, and a From above To gives an empty set.
    TColumnSet S;
    for (Integer I = std::max(From, 0); I <= To && I < 104; ++I) S.set(static_cast<size_t>(I));
    return S;
}

String EscapeCellText(const String& S)
{
    // Swaps just the two separators, unlike EscapeForColumn, which also blanks control characters
    // and stops at a NUL.
    String R = S;
    for (Char& C : R)
        if (C == u',') C = EscComma;
    for (Char& C : R)
        if (C == u'|') C = EscBar;
    return R;
}

String UnescapeCellText(const String& S)
{
    String R = S;
    for (Char& C : R)
        if (C == EscComma) C = u',';
    for (Char& C : R)
        if (C == EscBar) C = u'|';
    return R;
}

// ---------------------------------------------------------------------------
// TDataSlot

void TDataSlot::Reset(Pointer Value, void (*Deleter)(Pointer))
{
    // Without this branch, setting the held object again would free it through the old deleter
    // while the slot goes on pointing at it.
    if (Value == FPtr) {
        // The same object again: take the new ownership rule, free nothing.
        FDeleter = Value ? Deleter : nullptr;
        return;
    }
    Pointer Old = FPtr;
    void (*OldDeleter)(Pointer) = FDeleter;
    FPtr = Value;
    FDeleter = Deleter;
    // Freed after the slot holds its new content, so a destructor that looks
    // at the slot sees a consistent state.
    if (Old && OldDeleter) OldDeleter(Old);
}

// ---------------------------------------------------------------------------
// Update levels opened by the multi-step operations: closed on every path;
// Report closes the level and reports when it reaches 0, the destructor closes
// it silently (nothing to report, or an exception on the way out).

// The guard of one owner's update level; Count is the owner's level counter.
template <class TOwner, Integer TOwner::*Count>
class TUpdateLevelGuard {
public:
    // Levels nest. Load opens level 1, ReadStream level 2 and Init level 3; the reports of the
    // inner two lower the counter to 2 and 1 and stay silent, so listeners get just the cmLoad of
    // the outermost.
    explicit TUpdateLevelGuard(TOwner* Owner) : FOwner(Owner) { Owner->BeginUpdate(); }
    TUpdateLevelGuard(const TUpdateLevelGuard&) = delete;
    TUpdateLevelGuard& operator=(const TUpdateLevelGuard&) = delete;
    ~TUpdateLevelGuard()
    {
        // Lowers the counter directly and not through EndUpdate, which would send a report at 0.
        // After Report, FOwner is null and nothing happens here.
        if (FOwner && FOwner->*Count > 0) --(FOwner->*Count);
    }
    // Args: what the owner's EndUpdate takes after the mode.
    template <class... TArgs>
    void Report(TDataTableChangeMode Mode, TArgs... Args)
    {
        // FOwner is cleared before the call because EndUpdate lowers the counter first and then
        // runs handlers. If a handler raises, the destructor must not lower it a second time.
        TOwner* Owner = FOwner;
        FOwner = nullptr;
        Owner->EndUpdate(Mode, Args...);
    }

private:
    TOwner* FOwner;
};

class TRow::TUpdateGuard : public TUpdateLevelGuard<TRow, &TRow::FUpdateCount> {
public:
    using TUpdateLevelGuard::TUpdateLevelGuard;
};

class TDataTable::TUpdateGuard : public TUpdateLevelGuard<TDataTable, &TDataTable::FUpdateCount> {
public:
    using TUpdateLevelGuard::TUpdateLevelGuard;
};

class TDataTables::TUpdateGuard : public TUpdateLevelGuard<TDataTables, &TDataTables::FUpdateCount> {
public:
    using TUpdateLevelGuard::TUpdateLevelGuard;
};

// ---------------------------------------------------------------------------
// TCell

Integer TCell::GetIndex() const
{
    // A cell does not store its position, so each call searches the row. Loops that know the index
    // pass it to SetTextAt or IsEscapedAt instead.
    if (!FParent) return -1;
    const auto& Items = FParent->FItems;
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I].get() == this) return static_cast<Integer>(I);
    return -1;
}

bool TCell::IsEscapedAt(Integer Index) const
{
    // The escape rule belongs to the table, so in a free-standing row no column is escaped. The
    // property row has the table as its parent and follows the same column set as the data rows.
    if (!FParent || !FParent->FParent) return false;
    return Index >= 0 && Index < 104 && FParent->FParent->FConvertSet.test(static_cast<size_t>(Index));
}

String TCell::Text() const
{
    // Unescaping only changes characters 26 and 27: without them the stored
    // text is the answer, whatever the column.
    if (FText.empty() || FText.find_first_of(u"\x1A\x1B") == String::npos) return FText;
    return IsEscapedAt(GetIndex()) ? UnescapeCellText(FText) : FText;
}

void TCell::SetText(const String& Value)
{
    // The search for the index is skipped when escaping cannot apply. The -1 passed then makes
    // IsEscapedAt answer false, and the text is stored as given.
    bool MayEscape = !Value.empty() && FParent && FParent->FParent && FParent->FParent->FConvertSet.any();
    SetTextAt(MayEscape ? GetIndex() : -1, Value);
}

void TCell::SetTextAt(Integer Index, const String& Value)
{
    // Index must be the cell's own column or -1. Two comparisons keep a repeated write from
    // reporting a change: the raw text here, and the escaped form below, since "a,b" differs from
    // the stored text although it escapes to the same characters.
    if (Value == FText) return;
    if (!Value.empty() && IsEscapedAt(Index)) {
        const TDataTable* Table = FParent->FParent;
        bool KeepLineBreaks = Table->FReserveLFSet.test(static_cast<size_t>(Index)) || (Table->FIOMode & 1);
        String Escaped = EscapeForColumn(Value, KeepLineBreaks);
        if (Escaped == FText) return;
        Store(std::move(Escaped));
    } else {
        Store(Value);
    }
}

void TCell::Store(String Value)
{
    if (!FParent) {
        FText = std::move(Value);
        return;
    }
    // Changing comes before the assignment because a running batch takes its snapshot there; after
    // it, the snapshot would already hold the new text.
    FParent->Changing();
    FText = std::move(Value);
    FParent->DoDataChanged(cmCellEdit, this);
}

Integer TCell::ValueOr(Integer Default) const
{
    // The cell's own number wins, then the number of the matching default cell. Without either, an
    // empty text gives 0 and a text that is no number gives Default: with Default 9, "" reads 0
    // and "abc" reads 9.
    Integer N = 0;
    if (!FText.empty() && TryStrToInt(FText, N)) return N;
    String D;
    if (DefaultText(D) && TryStrToInt(D, N)) return N;
    return FText.empty() ? 0 : Default;
}

bool TCell::DefaultText(String& Text) const
{
    const TDataTable* Table = FParent ? FParent->FParent : nullptr;
    const TDataTable* Defaults = Table ? Table->FCellDefaults : nullptr;
    if (!Defaults) return false;
    const TRow* Row = nullptr;
    // The default is looked up by position: property row against property row, other rows against
    // the row with the same index. A row that moves is therefore read against another default row.
    // An empty default counts as none.
    if (FParent == Table->FPropertyRow.get()) {
        Row = Defaults->FPropertyRow.get();
    } else {
        const Integer R = Table->IndexOfRow(FParent);
        if (R < 0 || R >= Defaults->ItemCount()) return false;
        Row = Defaults->GetItem(R);
    }
    const Integer I = GetIndex();
    if (I < 0 || I >= Row->ItemCount()) return false;
    Text = Row->GetItem(I)->FText;
    return !Text.empty();
}

void TCell::SetValue(Integer Value)
{
    // Compares texts and not numbers, so writing 7 over "007" is a change and stores "7". Digits
    // and a minus sign need no escaping, which is why the value goes straight to Store.
    String S = IntToStr(Value);
    if (S != FText) Store(std::move(S));
}

bool TCell::AsBool() const
{
    // Cells come from users' files: a text that is no boolean reads as false
    // (the default of every flag) rather than raising out of a getter that
    // dozens of readers call unchecked.
    bool B = false;
    // An empty or unreadable text falls through to the default cell, and one that is missing or no
    // boolean gives false.
    if (TryStrToBool(FText, B)) return B;
    String D;
    return DefaultText(D) && StrToBoolDef(D, false);
}

void TCell::SetAsBool(bool Value)
{
    String S = Value ? u"-1" : u"0";
    if (S != FText) Store(std::move(S));
}

// Does the cell's unescaped text equal Text? Compared in place, without
// building the unescaped copy (searches run over whole tables).
static bool CellTextIs(const String& Stored, bool Escaped, const String& Text, bool IgnoreCase)
{
    // Lengths can be compared in stored form because unescaping swaps one character for one. Case
    // folding comes after unescaping and covers ASCII letters.
    if (Stored.size() != Text.size()) return false;
    for (size_t I = 0; I < Stored.size(); ++I) {
        Char A = Escaped ? Unescaped(Stored[I]) : Stored[I];
        Char B = Text[I];
        if (A != B && (!IgnoreCase || FoldAscii(A) != FoldAscii(B))) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// TRow

TRow::TRow(TDataTable* AOwner) : FParent(AOwner) {}

TRow::~TRow()
{
    // A row freed directly while a table still lists it leaves the list first,
    // so the list never holds a freed row.
    if (FOwner) FOwner->Forget(this);
    if (FRefParent && FRefParent != FOwner) FRefParent->Forget(this);
}

TCell* TRow::GetItem(Integer Index) const
{
    if (Index < 0 || Index >= ItemCount()) ListIndexError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

Integer TRow::GetIndex() const
{
    const TDataTable* Table = ListingTable();
    return Table ? Table->IndexOfRow(this) : -1;
}

void TRow::BeginUpdate()
{
    // The call must come before the counter goes up, because Changing returns at once above level
    // 0 and the batch would miss the row's state from before the update.
    Changing();
    ++FUpdateCount;
}

void TRow::EndUpdate(TDataTableChangeMode ChangeMode, TCell* ACell)
{
    // The test keeps an unmatched call from driving the counter below 0, where later updates would
    // lose count.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0) DoDataChanged(ChangeMode, ACell);
}

void TRow::Changing()
{
    // Inside an update the snapshot was taken when the first level opened, so nothing is left to
    // do.
    if (FUpdateCount > 0) return;
    TDataTable* Table = ListingTable();
    if (Table && Table->FInBatch) Table->SaveRowForBatch(this);
}

void TRow::DoDataChanged(TDataTableChangeMode ChangeMode, TCell* ACell)
{
    // At level 0 the row's own listener hears of the change first, then the listing table, which
    // passes it on to its list. Inside an update not even FDataChanged is set; the closing
    // EndUpdate does that.
    if (FUpdateCount > 0) return;
    FDataChanged = true;
    if (OnDataChanged) OnDataChanged(this, ChangeMode, ACell);
    if (TDataTable* Table = ListingTable()) Table->DoDataChanged(ChangeMode, this, ACell, -1, -1);
}

TCell* TRow::NewCell(Integer Index)
{
    // Reports nothing and tests nothing: Index must lie in 0 to ItemCount, and the caller sends
    // the report.
    auto Cell = std::make_unique<TCell>(this);
    TCell* P = Cell.get();
    FItems.insert(FItems.begin() + Index, std::move(Cell));
    return P;
}

void TRow::InitRange(const Char* First, const Char* Last, Char Sep)
{
    // Splits text already in stored form, so nothing is escaped again. There is one cell more than
    // there are separators: "a,,b" gives "a", "" and "b", and an empty range gives one empty cell.
    // A NUL cuts off the rest of the range. No report is sent.
    FreeCells();
    Last = std::find(First, Last, Char(0));  // the text ends at a NUL
    FItems.reserve(static_cast<size_t>(std::count(First, Last, Sep)) + 1);
    const Char* Start = First;
    for (;;) {
        const Char* Stop = std::find(Start, Last, Sep);
        auto Cell = std::make_unique<TCell>(this);
        Cell->FText.assign(Start, Stop);
        FItems.push_back(std::move(Cell));
        if (Stop == Last) break;
        Start = Stop + 1;
    }
}

void TRow::Init(const String& sInit, Char sSplitChar)
{
    TUpdateGuard Guard(this);
    InitRange(sInit.data(), sInit.data() + sInit.size(), sSplitChar);
    Guard.Report(cmRowInit);
}

void TRow::Init(const std::vector<String>& Values)
{
    TUpdateGuard Guard(this);
    FreeCells();
    for (size_t I = 0; I < Values.size(); ++I) {
        Integer Index = static_cast<Integer>(I);
        // These values are plain text, so they go through SetTextAt and are escaped for their
        // column, unlike the string form of Init. The reports of the single cells are held back by
        // the guard. An empty vector leaves a row without cells.
        NewCell(Index)->SetTextAt(Index, Values[I]);
    }
    Guard.Report(cmRowInit);
}

void TRow::Init(const std::vector<Integer>& Values)
{
    TUpdateGuard Guard(this);
    FreeCells();
    for (Integer V : Values) NewCell(ItemCount())->FText = IntToStr(V);
    Guard.Report(cmRowInit);
}

void TRow::CopyFrom(const TRow* ARow)
{
    std::vector<String> Texts;  // taken first: ARow may be this row
    if (ARow)
        for (const auto& Cell : ARow->FItems) Texts.push_back(Cell->FText);
    // A null or empty source gives one empty cell, not none. The texts are copied in stored form
    // and land in the same columns they came from.
    if (Texts.empty()) Texts.emplace_back();
    TUpdateGuard Guard(this);
    FreeCells();
    FItems.reserve(Texts.size());
    for (String& T : Texts) NewCell(ItemCount())->FText = std::move(T);
    Guard.Report(cmRowInit);
}

void TRow::AppendFrom(const TRow* ARow)
{
    std::vector<String> Texts;
    // Reads plain text and escapes it anew, because each cell lands in a different column here:
    // cell 0 of the source, appended to a row of two, becomes column 2 and follows that column's
    // rule. Collecting the texts first also lets a row be appended to itself.
    if (ARow)
        for (const auto& Cell : ARow->FItems) Texts.push_back(Cell->Text());
    TUpdateGuard Guard(this);
    for (const String& T : Texts) {
        Integer Index = ItemCount();
        NewCell(Index)->SetTextAt(Index, T);
    }
    Guard.Report(cmRowInit);
}

void TRow::AddItem(const String& Value)
{
    InsertItem(ItemCount(), Value);
}

void TRow::AddItem(Integer Value)
{
    InsertItem(ItemCount(), Value);
}

void TRow::InsertItem(Integer Index, const String& Value)
{
    TUpdateGuard Guard(this);
    // An index equal to ItemCount appends. When the test raises, the guard closes the update level
    // without a report.
    if (Index < 0 || Index > ItemCount()) ListIndexError(Index);
    TCell* Cell = NewCell(Index);
    Cell->SetTextAt(Index, Value);
    Guard.Report(cmCellAdd, Cell);
}

void TRow::InsertItem(Integer Index, Integer Value)
{
    TUpdateGuard Guard(this);
    if (Index < 0 || Index > ItemCount()) ListIndexError(Index);
    TCell* Cell = NewCell(Index);
    Cell->FText = IntToStr(Value);
    Guard.Report(cmCellAdd, Cell);
}

void TRow::MoveItem(Integer SrcIndex, Integer DestIndex)
{
    if (SrcIndex == DestIndex) return;
    Changing();
    TCell* Cell = GetItem(SrcIndex);
    if (DestIndex < 0 || DestIndex >= ItemCount()) ListIndexError(DestIndex);
    // DestIndex is the position after the move: taking cell 0 to 2 in a, b, c, d gives b, c, a, d.
    // The cell object is kept, so pointers to it stay valid.
    auto Owned = std::move(FItems[static_cast<size_t>(SrcIndex)]);
    FItems.erase(FItems.begin() + SrcIndex);
    FItems.insert(FItems.begin() + DestIndex, std::move(Owned));
    DoDataChanged(cmCellMove, Cell);
}

void TRow::RemoveItemByIndex(Integer Index)
{
    Changing();
    // Called for its range test alone: it raises before erase could be given a position outside
    // the row.
    GetItem(Index);
    FItems.erase(FItems.begin() + Index);
    DoDataChanged(cmCellDeleted, nullptr);
}

Integer TRow::RemoveItemByValue(Integer Value)
{
    Integer Index = IndexOf(Value);
    if (Index >= 0) RemoveItemByIndex(Index);
    return Index;
}

Integer TRow::RemoveItemByText(const String& Value)
{
    Integer Index = IndexOfText(Value);
    if (Index >= 0) RemoveItemByIndex(Index);
    return Index;
}

void TRow::RemoveRepeated()
{
    TUpdateGuard Guard(this);
    // A cell goes when an earlier cell has the same text: the first of each
    // text stays.
    std::vector<bool> Repeated(FItems.size());
    // Repeats are settled before the first removal, since a removal shifts later cells into other
    // columns and Text depends on the column. The comparison is exact, so "A" and "a" both stay,
    // although IndexOfText treats them as equal.
    std::unordered_set<String> Seen;
    for (size_t I = 0; I < FItems.size(); ++I) Repeated[I] = !Seen.insert(FItems[I]->Text()).second;
    bool Removed = false;
    // Running from the back keeps the remaining marks in step with the cells. Cell 0 is left out
    // as nothing can precede it.
    for (size_t I = FItems.size(); I-- > 1;)
        if (Repeated[I]) {
            RemoveItemByIndex(static_cast<Integer>(I));
            Removed = true;
        }
    if (Removed) Guard.Report(cmCellDeleted);
}

Integer TRow::CellValue(Integer Index) const
{
    return GetItem(Index)->Value();
}

Integer TRow::IndexOf(Integer Value) const
{
    for (Integer I = 0; I < ItemCount(); ++I)
        if (CellValue(I) == Value) return I;
    return -1;
}

Integer TRow::IndexOfText(const String& Value) const
{
    for (Integer I = 0; I < ItemCount(); ++I) {
        const TCell* Cell = FItems[static_cast<size_t>(I)].get();
        if (CellTextIs(Cell->FText, Cell->IsEscapedAt(I), Value, true)) return I;
    }
    return -1;
}

void TRow::Clear()
{
    // An already empty row reports nothing and is not marked as changed.
    if (FItems.empty()) return;
    Changing();
    FreeCells();
    DoDataChanged(cmRowClear, nullptr);
}

size_t TRow::TextLength(Integer Count, Integer StartIndex) const
{
    if (Count <= StartIndex) return 0;
    // For "ab", "" and "c" this gives 2 separators and 3 characters, the length of "ab,,c". Stored
    // length serves for plain output too, as unescaping keeps it.
    size_t Length = static_cast<size_t>(Count - StartIndex - 1);  // the separators
    for (Integer I = StartIndex; I < Count; ++I) Length += FItems[static_cast<size_t>(I)]->FText.size();
    return Length;
}

void TRow::AppendText(String& Out, bool IsSave, Char Sep, Integer Count, Integer StartIndex) const
{
    // Count is the end index and not a number of cells: Count 3 with StartIndex 1 writes cells 1
    // and 2. An empty range returns before the bounds are tested, and the tests come before
    // anything is appended, so a raise leaves Out as it was.
    if (Count == -1) Count = ItemCount();
    if (Count - 1 < StartIndex) return;
    if (StartIndex < 0) ListIndexError(StartIndex);
    if (Count > ItemCount()) ListIndexError(Count - 1);
    for (Integer I = StartIndex; I < Count; ++I) {
        const TCell* Cell = FItems[static_cast<size_t>(I)].get();
        // Saving writes the stored characters, so commas and bars inside a cell cannot be mistaken
        // for separators on reading. Otherwise the plain text goes out.
        if (!IsSave && Cell->IsEscapedAt(I))
            for (Char C : Cell->FText) Out += Unescaped(C);
        else
            Out += Cell->FText;
        if (I + 1 < Count) Out += Sep;
    }
}

String TRow::ToString(bool IsSave, Char sSplitChar, Integer Count, Integer StartIndex) const
{
    if (Count == -1) Count = ItemCount();
    String Result;
    if (Count - 1 < StartIndex) return Result;
    // TextLength does not test its range, so it is called only for a valid one; AppendText raises
    // for the others.
    if (StartIndex >= 0 && Count <= ItemCount()) Result.reserve(TextLength(Count, StartIndex));
    AppendText(Result, IsSave, sSplitChar, Count, StartIndex);
    return Result;
}

void TRow::Sort(TSortMode Mode)
{
    if (FItems.empty()) return;
    std::vector<size_t> Order(FItems.size());
    // Sorts positions and leaves the cells in place until the order is known. A mode with no
    // branch below keeps the order but still reports a sort.
    for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    if (Mode == smText) {
        // Keys first: unescaping depends on the column a cell is in.
        std::vector<String> Keys;
        for (size_t I = 0; I < FItems.size(); ++I) Keys.push_back(FItems[I]->Text());
        std::stable_sort(Order.begin(), Order.end(),
                         [&](size_t A, size_t B) { return CompareText(Keys[A], Keys[B]) < 0; });
    } else if (Mode == smValueInc || Mode == smValueDec) {
        std::vector<Integer> Keys;
        for (size_t I = 0; I < FItems.size(); ++I) Keys.push_back(FItems[I]->Value());
        // Turning the sign, and not the finished list, keeps equal cells in their old order both
        // ways: 3, 5, 3 sorted downwards gives 5, then the first 3, then the second.
        Integer Sign = Mode == smValueInc ? 1 : -1;
        std::stable_sort(Order.begin(), Order.end(),
                         [&](size_t A, size_t B) { return Sign * CompareInt(Keys[A], Keys[B]) < 0; });
    }
    Changing();
    std::vector<std::unique_ptr<TCell>> Sorted;
    Sorted.reserve(FItems.size());
    for (size_t I : Order) Sorted.push_back(std::move(FItems[I]));
    FItems = std::move(Sorted);
    DoDataChanged(cmSort, nullptr);
}

// ---------------------------------------------------------------------------
// TDataTable

struct TDataTable::TBatch {
    // For an added row A is its index. For a deleted row A is the index and B the row id, by which
    // its snapshot is found. For a moved row A is the old index and B the new one.
    struct TEntry {
        Integer Kind;  // 0 row added, 1 row deleted, 3 row moved
        Integer A, B;
    };
    std::vector<TEntry> Journal;
    std::vector<std::unique_ptr<TRow>> Snapshots;  // free-standing copies carrying the ids
    std::unordered_set<Integer> SnapshotIds;
};

TDataTable::TDataTable(const String& Key, const TColumnSet& ConvertSet)
    : FPropertyRow(std::make_unique<TRow>(this)), FKey(Key), FConvertSet(ConvertSet)
{
    // Clear restarts the ids of listed rows at 1, so 0 stays apart for the property row.
    FPropertyRow->FId = 0;
    FPropertyRow->FIsProp = true;
    for (int I = 0; I < 10; ++I) FPropertyRow->NewCell(I);
}

TDataTable::~TDataTable()
{
    ReleaseRows();
    // Freed directly while a list holds it: the list lets go of it.
    if (FParent) FParent->Forget(this);
}

void TDataTable::Forget(const TRow* ARow)
{
    // Takes out each place where the row is listed. The row is already being destroyed, so it is
    // neither freed nor reported, and the current index is worked out again when next asked for.
    FItems.erase(std::remove(FItems.begin(), FItems.end(), ARow), FItems.end());
    FRowIndexChanged = true;
}

void TDataTable::ReleaseRows()
{
    // Owned rows are freed, rows listed by reference only let go. Ownership
    // is cleared first so a row listed twice is freed once.
    std::vector<TRow*> Owned;
    for (TRow* Row : FItems) {
        if (Row->FOwner == this) {
            Row->FOwner = nullptr;
            Owned.push_back(Row);
        } else {
            if (Row->FRefParent == this) Row->FRefParent = nullptr;
            Row->FIsIndex = false;
        }
    }
    // The list is emptied before the first delete, and the owner links are already null, so the
    // row destructors do not call back into it. Deleting inside the loop would make a second
    // listing of the same row read freed memory.
    FItems.clear();
    for (TRow* Row : Owned) delete Row;
}

TRow* TDataTable::GetItem(Integer Index) const
{
    if (Index < 0 || Index >= ItemCount()) ListIndexError(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TDataTable::SetFileName(const String& Value)
{
    if (Value != FFileName) FFileName = Value;
}

Integer TDataTable::IndexOfRow(const TRow* ARow) const
{
    // The last row is tried first because code that appends asks for the row it has just added,
    // for example to journal it.
    if (!FItems.empty() && FItems.back() == ARow) return ItemCount() - 1;
    auto It = std::find(FItems.begin(), FItems.end(), ARow);
    return It == FItems.end() ? -1 : static_cast<Integer>(It - FItems.begin());
}

Integer TDataTable::RowIndex() const
{
    // The current row is marked on the row itself, so it stays current through sorts and moves;
    // FRowIndex caches its position. Operations that shift rows set FRowIndexChanged or correct
    // the cache themselves.
    if (FRowIndexChanged) {
        FRowIndex = -1;
        for (size_t I = 0; I < FItems.size(); ++I)
            if (FItems[I]->FIsIndex) {
                FRowIndex = static_cast<Integer>(I);
                break;
            }
        FRowIndexChanged = false;
    }
    return FRowIndex;
}

void TDataTable::SetRowIndex(Integer Value)
{
    // Going through RowIndex also refreshes the cache, so the value written below is not thrown
    // away at the next read. A Value outside the list means no current row.
    Integer Current = RowIndex();
    if (Value == Current) return;
    if (Current >= 0) FItems[static_cast<size_t>(Current)]->FIsIndex = false;
    if (Value < 0 || Value >= ItemCount()) {
        FRowIndex = -1;
    } else {
        FItems[static_cast<size_t>(Value)]->FIsIndex = true;
        FRowIndex = Value;
    }
    if (OnRowIndexChanged) OnRowIndexChanged(this, FRowIndex);
}

void TDataTable::SetColIndex(Integer Value)
{
    // The first row stands for the width of the table; an empty table has no current column.
    if (FItems.empty() || Value < 0 || Value >= FItems[0]->ItemCount())
        FColIndex = -1;
    else
        FColIndex = Value;
}

void TDataTable::SetDataChanged(bool Value)
{
    if (Value) {
        // Set here as well because DoDataChanged returns early during an update and would leave
        // the table unmarked. Clearing goes down to the property row and the rows, and tells
        // nobody.
        FDataChanged = true;
        DoDataChanged(cmDirect, nullptr, nullptr, -1, -1);
        return;
    }
    FDataChanged = false;
    FPropertyRow->FDataChanged = false;
    for (TRow* Row : FItems) Row->FDataChanged = false;
}

void TDataTable::BeginUpdate()
{
    ++FUpdateCount;
}

void TDataTable::EndUpdate(TDataTableChangeMode ChangeMode, TRow* ARow, TCell* ACell, Integer Data1, Integer Data2)
{
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0) DoDataChanged(ChangeMode, ARow, ACell, Data1, Data2);
}

void TDataTable::DoDataChanged(TDataTableChangeMode ChangeMode, TRow* ARow, TCell* ACell, Integer Data1,
                               Integer Data2)
{
    // While the counter is above 0 the journal is skipped too. Operations that add or remove many
    // rows under a guard therefore call LogBatchChange for each row themselves.
    if (FUpdateCount > 0) return;
    FDataChanged = true;
    if (ARow && ARow == FPropertyRow.get()) ChangeMode = cmPropChange;
    LogBatchChange(ChangeMode, ARow, Data1, Data2);
    // FPreventEvent silences the table's own listener; the owning list is still told. The -1 lets
    // the list look up the table's position if it has a listener.
    if (OnDataChanged && !FPreventEvent) OnDataChanged(this, ChangeMode, ARow, ACell, Data1, Data2);
    if (FParent) FParent->DoDataChanged(ChangeMode, 1, this, -1);
}

std::unique_ptr<TRow> TDataTable::CopyOf(const TRow* ARow)
{
    // Made free-standing so that its own Init reports reach nobody.
    auto Copy = std::make_unique<TRow>(nullptr);
    Copy->CopyFrom(ARow);
    return Copy;
}

TRow* TDataTable::Adopt(std::unique_ptr<TRow> ARow, Integer Index)
{
    // From here the table owns the row and will free it. The row gets a new id even if it had one,
    // and from now on its columns follow the table's escape rules. Index must be -1 to append or
    // lie in 0 to ItemCount; no report is sent.
    TRow* Row = ARow.release();
    Row->FParent = this;
    Row->FOwner = this;
    Row->FId = NewRowId();
    Row->FIsIndex = false;
    if (Index < 0)
        FItems.push_back(Row);
    else
        FItems.insert(FItems.begin() + Index, Row);
    return Row;
}

TRow* TDataTable::AddItem(TRow* ARow, bool IsCopy)
{
    if (!ARow) return nullptr;
    // Without IsCopy the table takes over the caller's object. The refusal comes before ownership
    // passes, so after the exception the caller still has to free the row.
    if (!IsCopy) {
        // A row owned or listed already would be freed twice.
        if (ARow->FOwner || ARow->FRefParent == this)
            throw EInvalidOperation(u"The row belongs to a table already");
    }
    std::unique_ptr<TRow> Row = IsCopy ? CopyOf(ARow) : std::unique_ptr<TRow>(ARow);
    TUpdateGuard Guard(this);
    TRow* P = Adopt(std::move(Row), -1);
    Guard.Report(cmRowAdd, P);
    return P;
}

TRow* TDataTable::AddItem(const String& sRow)
{
    // The row is built without a parent, so splitting the text tells the table nothing and the
    // later add is the one report. The text is taken in stored form.
    auto Row = std::make_unique<TRow>(nullptr);
    Row->Init(sRow, u',');
    return AddItem(std::move(Row));
}

void TDataTable::RefItem(TRow* ARow)
{
    // Lists a row without owning it: it keeps its id and parent, is not freed with this table, and
    // no change is reported. A row already listed is left as it is.
    if (!ARow || Lists(ARow)) return;
    ARow->FRefParent = this;
    FItems.push_back(ARow);
}

TRow* TDataTable::InsertItem(Integer Index, TRow* ARow, bool IsCopy)
{
    if (!ARow) return nullptr;
    if (Index < 0 || Index > ItemCount()) ListIndexError(Index);
    if (!IsCopy) {
        // A row owned or listed already would be freed twice.
        if (ARow->FOwner || ARow->FRefParent == this)
            throw EInvalidOperation(u"The row belongs to a table already");
    }
    std::unique_ptr<TRow> Row = IsCopy ? CopyOf(ARow) : std::unique_ptr<TRow>(ARow);
    TRow* P = Adopt(std::move(Row), Index);
    // Rows at and behind the new one have shifted, so the cached current index no longer fits.
    FRowIndexChanged = true;
    DoDataChanged(cmRowAdd, P, nullptr, -1, -1);
    return P;
}

void TDataTable::MoveItem(Integer Index, Integer ToIndex)
{
    if (Index == ToIndex) return;
    TRow* Row = GetItem(Index);
    if (ToIndex < 0 || ToIndex >= ItemCount()) ListIndexError(ToIndex);
    // ToIndex is the row's final position, and the journal keeps both ends so that rollback can
    // swap them.
    FItems.erase(FItems.begin() + Index);
    FItems.insert(FItems.begin() + ToIndex, Row);
    FRowIndexChanged = true;
    DoDataChanged(cmRowMove, Row, nullptr, Index, ToIndex);
}

Integer TDataTable::RemoveRow(Integer Index, std::unique_ptr<TRow>* Extracted)
{
    // Index must be valid on entry. Returns the index the row had when it went, or -1 if the
    // deleting handler had already taken it out of the list.
    Integer Current = RowIndex();
    TRow* Row = FItems[static_cast<size_t>(Index)];
    if (OnRowDeleting) {
        OnRowDeleting(true, this, Row, Index);
        // The handler may have changed the list.
        Index = IndexOfRow(Row);
        if (Index < 0) return -1;
        Current = RowIndex();
    }
    // The snapshot and the id must be taken while the row is still listed and alive:
    // SaveRowForBatch ignores rows outside the list, and the row may be freed below.
    SaveRowForBatch(Row);
    Integer Id = Row->FId;
    FItems.erase(FItems.begin() + Index);
    bool WasCurrent = Index == Current;
    // The cached index stays valid (the mark moves up with its row when a
    // row above it goes), so removing many rows one after another never
    // searches the list for the mark again.
    if (WasCurrent)
        FRowIndex = -1;
    else if (Current > Index)
        FRowIndex = Current - 1;
    FRowIndexChanged = false;
    // The row is gone before listeners hear of it, so the report carries no row pointer, just the
    // old index and id.
    ReleaseRemoved(Row, Extracted);
    DoDataChanged(cmRowDeleted, nullptr, nullptr, Index, Id);
    if (WasCurrent && OnRowIndexChanged) OnRowIndexChanged(this, -1);
    return Index;
}

void TDataTable::ReleaseRemoved(TRow* Row, std::unique_ptr<TRow>* Extracted)
{
    Row->FIsIndex = false;
    if (Row->FRefParent == this) Row->FRefParent = nullptr;
    // Extracting cuts the links to this table and hands the object over. Otherwise an owned row is
    // deleted, with FOwner cleared first so that its destructor does not search the list; a row
    // listed by reference lives on.
    if (Extracted) {
        Row->FOwner = nullptr;
        Row->FParent = nullptr;
        Extracted->reset(Row);
    } else if (Row->FOwner == this) {
        Row->FOwner = nullptr;
        delete Row;
    }
}

Integer TDataTable::RemoveMarked(const std::vector<bool>& Marked)
{
    // One pass over the list whatever the number of rows that go. Each removal
    // is journalled and its row snapshot kept as a removal one by one from the
    // last row up would be; the caller reports once.
    const Integer Current = RowIndex();
    Integer Removed = 0, NewCurrent = -1;
    for (size_t I = FItems.size(); I-- > 0;)
        if (Marked[I]) {
            SaveRowForBatch(FItems[I]);
            LogBatchChange(cmRowDeleted, nullptr, static_cast<Integer>(I), FItems[I]->FId);
        }
    std::vector<TRow*> Gone;
    size_t Kept = 0;
    for (size_t I = 0; I < FItems.size(); ++I) {
        if (Marked[I]) {
            Gone.push_back(FItems[I]);
            ++Removed;
            continue;
        }
        if (static_cast<Integer>(I) == Current) NewCurrent = static_cast<Integer>(Kept);
        FItems[Kept++] = FItems[I];
    }
    // The list is shortened before the rows are freed, so it holds no pointer to a freed row when
    // the handler runs.
    FItems.resize(Kept);
    FRowIndex = NewCurrent;
    FRowIndexChanged = false;
    for (TRow* Row : Gone) ReleaseRemoved(Row, nullptr);
    if (Current >= 0 && NewCurrent < 0 && OnRowIndexChanged) OnRowIndexChanged(this, -1);
    return Removed;
}

Integer TDataTable::RemoveItemsIf(const std::function<bool(const TRow* Row)>& Match)
{
    TUpdateGuard Guard(this);
    // Every row is tested before any goes, so a test that raises changes nothing.
    std::vector<bool> Marked(FItems.size());
    bool Any = false;
    for (size_t I = 0; I < FItems.size(); ++I)
        if (Match(FItems[I])) Marked[I] = Any = true;
    // With no match the guard closes silently, and the table is not marked as changed.
    if (!Any) return 0;
    Integer Removed = 0;
    if (OnRowDeleting) {
        // A handler sees each removal as it comes and may change the list.
        std::vector<TRow*> Rows;
        // Pointers are kept and not indexes, because the handler may shift the list. A row that
        // has left it meanwhile is skipped by comparing its address.
        for (size_t I = 0; I < FItems.size(); ++I)
            if (Marked[I]) Rows.push_back(FItems[I]);
        for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) {
            const Integer Index = IndexOfRow(*It);
            if (Index < 0) continue;
            const Integer Id = (*It)->FId;
            const Integer At = RemoveRow(Index, nullptr);
            if (At < 0) continue;
            // Under the guard RemoveRow's own report does not reach the journal, so the entry is
            // written here. The id was read beforehand as the row may be freed by now.
            LogBatchChange(cmRowDeleted, nullptr, At, Id);
            ++Removed;
        }
    } else {
        Removed = RemoveMarked(Marked);
    }
    if (Removed > 0) Guard.Report(cmRowBatchDeleted);
    return Removed;
}

void TDataTable::RemoveItemByIndex(Integer Index)
{
    if (Index < 0 || Index >= ItemCount()) return;
    RemoveRow(Index, nullptr);
}

Integer TDataTable::RemoveItemByValue(Integer Value)
{
    Integer Index = IndexOfValue(0, Value);
    return Index >= 0 ? RemoveRow(Index, nullptr) : -1;
}

Integer TDataTable::RemoveItemByText(Integer ColIndex, const String& Text)
{
    Integer Index = IndexOfText(ColIndex, Text);
    return Index >= 0 ? RemoveRow(Index, nullptr) : -1;
}

std::unique_ptr<TRow> TDataTable::ExtractItem(Integer Index)
{
    std::unique_ptr<TRow> Row;
    if (Index < 0 || Index >= ItemCount()) return Row;
    // The result owns the row, and letting go of a row that another owner frees would free it
    // twice. A bad index gives null and no exception.
    if (FItems[static_cast<size_t>(Index)]->FOwner != this)
        throw EInvalidOperation(u"A row listed by reference cannot be extracted");
    RemoveRow(Index, &Row);
    return Row;
}

template <class Pred>
Integer TDataTable::FindRow(Pred Match) const
{
    // Returns the first match from the top, or -1. The searches by value or text raise when they
    // reach a row that lacks the asked column, since GetItem tests the range.
    for (size_t I = 0; I < FItems.size(); ++I)
        if (Match(FItems[I])) return static_cast<Integer>(I);
    return -1;
}

Integer TDataTable::IndexOfId(Integer Id) const
{
    return FindRow([&](const TRow* Row) { return Row->FId == Id; });
}

Integer TDataTable::IndexOfValue(Integer ColIndex, Integer Value) const
{
    return FindRow([&](const TRow* Row) { return Row->CellValue(ColIndex) == Value; });
}

Integer TDataTable::IndexOfText(Integer ColIndex, const String& Text) const
{
    return FindRow([&](const TRow* Row) { return CellIs(Row, ColIndex, Text); });
}

Integer TDataTable::IndexOfText(Integer ColIndex1, const String& Text1, Integer ColIndex2, const String& Text2) const
{
    return FindRow([&](const TRow* Row) {
        return CellIs(Row, ColIndex1, Text1) && CellIs(Row, ColIndex2, Text2);
    });
}

TRow* TDataTable::GetRow(Integer ColIndex, Integer Value) const
{
    Integer Index = IndexOfValue(ColIndex, Value);
    return Index >= 0 ? FItems[static_cast<size_t>(Index)] : nullptr;
}

TRow* TDataTable::GetRow(Integer ColIndex1, Integer Value1, Integer ColIndex2, Integer Value2) const
{
    Integer Index = FindRow([&](const TRow* Row) {
        return Row->CellValue(ColIndex1) == Value1 && Row->CellValue(ColIndex2) == Value2;
    });
    return Index >= 0 ? FItems[static_cast<size_t>(Index)] : nullptr;
}

Integer TDataTable::GetRowCount(Integer ColIndex, Integer Value) const
{
    Integer Count = 0;
    for (const TRow* Row : FItems)
        if (Row->CellValue(ColIndex) == Value) ++Count;
    return Count;
}

Integer TDataTable::GetRowCount(Integer ColIndex1, Integer Value1, Integer ColIndex2, Integer Value2) const
{
    Integer Count = 0;
    for (const TRow* Row : FItems)
        if (Row->CellValue(ColIndex1) == Value1 && Row->CellValue(ColIndex2) == Value2) ++Count;
    return Count;
}

bool TDataTable::RowIsExist(const TRow* Row, const String& IndexStr) const
{
    if (FItems.empty() || !Row) return false;
    std::vector<Integer> Columns;
    // Without IndexStr the first row sets which columns are compared. "0,2" gives columns 0 and 2,
    // and a part that is no number raises.
    if (IndexStr.empty()) {
        for (Integer I = 0; I < FItems[0]->ItemCount(); ++I) Columns.push_back(I);
    } else {
        size_t Start = 0;
        for (;;) {
            size_t Stop = IndexStr.find(u',', Start);
            Columns.push_back(StrToInt(IndexStr.substr(Start, Stop - Start)));
            if (Stop == String::npos) break;
            Start = Stop + 1;
        }
    }
    std::vector<String> Texts;
    // The wanted texts are read once, unescaped, before the search. A row of another length does
    // not count as equal, whatever its compared cells hold.
    for (Integer C : Columns) Texts.push_back(Row->GetItem(C)->Text());
    return FindRow([&](const TRow* R) {
               if (R->ItemCount() != Row->ItemCount()) return false;
               for (size_t I = 0; I < Columns.size(); ++I)
                   if (!CellIs(R, Columns[I], Texts[I])) return false;
               return true;
           }) >= 0;
}

bool TDataTable::SameOf(const TDataTable* DT, const TColumnSet& Columns, Integer Mode) const
{
    if (!DT || DT->ItemCount() != ItemCount()) return false;
    if (FItems.empty()) return true;
    // Mode 0 compares cells as numbers, so "07" equals "7"; mode 1 compares plain text with case.
    // Other modes give false, but two tables without rows have already counted as equal.
    if (Mode != 0 && Mode != 1) return false;
    std::vector<Integer> Cols;
    // The choice is read from the first 50 columns; if none of them is set, each column of the
    // first row is compared.
    for (Integer C = 0; C < 50; ++C)
        if (Columns.test(static_cast<size_t>(C))) Cols.push_back(C);
    if (Cols.empty())
        for (Integer C = 0; C < FItems[0]->ItemCount(); ++C) Cols.push_back(C);
    for (size_t I = 0; I < FItems.size(); ++I) {
        const TRow* A = FItems[I];
        const TRow* B = DT->FItems[I];
        if (A->ItemCount() != B->ItemCount()) return false;
        for (Integer C : Cols) {
            if (Mode == 0 ? A->CellValue(C) != B->CellValue(C) : !CellIs(A, C, B->GetItem(C)->Text(), false))
                return false;
        }
    }
    return true;
}

bool TDataTable::CellIs(const TRow* Row, Integer ColIndex, const String& Text, bool IgnoreCase)
{
    // The column is passed on to IsEscapedAt, which spares a search for the cell's index at each
    // comparison.
    const TCell* Cell = Row->GetItem(ColIndex);
    return CellTextIs(Cell->FText, Cell->IsEscapedAt(ColIndex), Text, IgnoreCase);
}

void TDataTable::Empty()
{
    // Drops the rows without an event and without marking the table as changed; Clear is the form
    // that reports.
    ReleaseRows();
    FNextRowId = 1;
    FRowIndex = -1;
    FRowIndexChanged = false;
    FInitIndex = 0;
}

void TDataTable::Clear()
{
    // Read first, because the mark of the current row disappears with the rows. The property row
    // keeps its texts, and row ids start again at 1.
    Integer Old = RowIndex();
    bool HadRows = !FItems.empty();
    ReleaseRows();
    FNextRowId = 1;
    FInitIndex = 0;
    FRowIndex = -1;
    FRowIndexChanged = false;
    if (HadRows) DoDataChanged(cmTableClear, nullptr, nullptr, -1, -1);
    if (Old != -1 && OnRowIndexChanged) OnRowIndexChanged(this, -1);
}

void TDataTable::Sort(TSortMode Mode, const TRowCompare& CompareByCustom)
{
    if (FItems.empty()) return;
    // Sorted on the side: a comparer that raises leaves the table as it was.
    std::vector<TRow*> Sorted = FItems;
    if (Mode == smValueInc || Mode == smValueDec) {
        std::vector<std::pair<Integer, TRow*>> Keys;
        Keys.reserve(Sorted.size());
        for (TRow* Row : Sorted) Keys.emplace_back(Row->CellValue(0), Row);
        Integer Sign = Mode == smValueInc ? 1 : -1;
        std::stable_sort(Keys.begin(), Keys.end(),
                         [&](const auto& A, const auto& B) { return Sign * CompareInt(A.first, B.first) < 0; });
        for (size_t I = 0; I < Keys.size(); ++I) Sorted[I] = Keys[I].second;
    } else if (Mode == smCustom && CompareByCustom) {
        // A merge sort stays inside the list even with an inconsistent comparer.
        std::stable_sort(Sorted.begin(), Sorted.end(),
                         [&](TRow* A, TRow* B) { return CompareByCustom(A, B) < 0; });
    }
    FItems = std::move(Sorted);
    // The mark of the current row travels with it, so its position has to be looked up again.
    FRowIndexChanged = true;
    DoDataChanged(cmSort, nullptr, nullptr, -1, -1);
}

String TDataTable::ToString(bool IsSave) const
{
    // Properties "a" and rows "1,2" and "3,4" give "#a#1,2|3,4". With bit 1 of FIOMode each part
    // ends in a line break: "#a#", then "1,2", then "|3,4", and WithoutLineBreaks takes the breaks
    // out on reading.
    const String Eol = (FIOMode & 1) ? u"\r\n" : u"";
    size_t Length = 2 + FPropertyRow->TextLength(PropCount(), 0) + Eol.size();
    for (const TRow* Row : FItems) Length += Row->TextLength(Row->ItemCount(), 0) + Eol.size() + 1;
    String Result;
    Result.reserve(Length);
    Result += u'#';
    // The replacement starts behind the opening "#", so that one survives and the next "#" in the
    // text is the closing one.
    size_t PropStart = Result.size();
    FPropertyRow->AppendText(Result, IsSave, u',', -1, 0);
    if (IsSave) std::replace(Result.begin() + static_cast<std::ptrdiff_t>(PropStart), Result.end(), u'#', EscHash);
    Result += u'#';
    Result += Eol;
    for (size_t I = 0; I < FItems.size(); ++I) {
        if (I > 0) {
            Result += Eol;
            Result += u'|';
        }
        FItems[I]->AppendText(Result, IsSave, u',', -1, 0);
    }
    return Result;
}

void TDataTable::Init(const String& sInit)
{
    TUpdateGuard Guard(this);
    Clear();
    const Char* P = sInit.data();
    const Char* End = P + sInit.size();
    // An empty text gives one row with one empty cell, while a text that ends right after the
    // property part gives no rows.
    if (P == End) {
        auto Row = std::make_unique<TRow>(nullptr);
        Row->InitRange(P, End, u',');
        Row->FDataChanged = true;
        Adopt(std::move(Row), -1);
    } else {
        // "#p#1,2|3" gives the property "p" and the rows "1,2" and "3". Without a closing "#" the
        // whole text, first character included, is read as rows. A text with no property part
        // leaves the old properties in place.
        if (*P == u'#') {
            const Char* Close = std::find(P + 1, End, u'#');
            if (Close != End) {
                String Prop(P + 1, Close);
                std::replace(Prop.begin(), Prop.end(), EscHash, u'#');
                FPropertyRow->Init(Prop, u',');
                P = Close + 1;
            }
        }
        if (P != End) {
            FItems.reserve(FItems.size() + static_cast<size_t>(std::count(P, End, u'|')) + 1);
            for (;;) {
                const Char* Stop = std::find(P, End, u'|');
                // Rows are split before they are adopted, without a parent, so the single cells
                // cause no reports; the changed mark is set by hand for that reason.
                auto Row = std::make_unique<TRow>(nullptr);
                Row->InitRange(P, Stop, u',');
                Row->FDataChanged = true;
                Adopt(std::move(Row), -1);
                if (Stop == End) break;
                P = Stop + 1;
            }
        }
    }
    Guard.Report(cmTableInit);
}

void TDataTable::Init(Integer RowCount, Integer ColCount)
{
    // Sizes of 0 or less leave the table untouched and not even cleared, so Load(name, 0, 0)
    // creates nothing.
    if (RowCount <= 0 || ColCount <= 0) return;
    TUpdateGuard Guard(this);
    Clear();
    FItems.reserve(static_cast<size_t>(RowCount));
    for (Integer R = 0; R < RowCount; ++R) {
        auto Row = std::make_unique<TRow>(nullptr);
        Row->FItems.reserve(static_cast<size_t>(ColCount));
        for (Integer C = 0; C < ColCount; ++C) Row->FItems.push_back(std::make_unique<TCell>(Row.get()));
        Row->FDataChanged = true;
        Adopt(std::move(Row), -1);
    }
    Guard.Report(cmTableInit);
}

std::vector<std::unique_ptr<TRow>> TDataTable::RowCopies(Integer MaxCount) const
{
    // A MaxCount of 0 or less means all rows; a larger one than the table has is cut to its size.
    size_t Count = FItems.size();
    if (MaxCount > 0) Count = std::min(Count, static_cast<size_t>(MaxCount));
    std::vector<std::unique_ptr<TRow>> Rows;
    Rows.reserve(Count);
    for (size_t I = 0; I < Count; ++I) Rows.push_back(CopyOf(FItems[I]));
    return Rows;
}

void TDataTable::CopyFrom(const TDataTable* ADataTable, bool IncludeProp, Integer MaxCount)
{
    if (!ADataTable) return;
    // Copies first: ADataTable may be this table.
    std::vector<std::unique_ptr<TRow>> Rows = ADataTable->RowCopies(MaxCount);
    std::unique_ptr<TRow> Prop = IncludeProp ? CopyOf(ADataTable->FPropertyRow.get()) : nullptr;

    TUpdateGuard Guard(this);
    Clear();
    // Copies the texts only: the key, the column sets and the ids of the source are not taken
    // over, and each row gets a new id here.
    if (Prop) FPropertyRow->CopyFrom(Prop.get());
    for (auto& Row : Rows) Adopt(std::move(Row), -1);
    Guard.Report(cmTableInit);
}

void TDataTable::AppendFrom(const TDataTable* ADataTable, Integer MaxCount)
{
    if (!ADataTable) return;
    std::vector<std::unique_ptr<TRow>> Rows = ADataTable->RowCopies(MaxCount);

    TUpdateGuard Guard(this);
    // Each row is journalled as it is added because the guard holds back the table's own logging.
    // The moved-from entries still count, so Rows tells afterwards whether anything was added.
    for (auto& Row : Rows) LogBatchChange(cmRowAdd, Adopt(std::move(Row), -1), -1, -1);
    if (!Rows.empty()) Guard.Report(cmRowBatchAdd);
}

void TDataTable::AddEmptyItem(Integer Count)
{
    if (Count <= 0) return;
    TUpdateGuard Guard(this);
    for (Integer I = 0; I < Count; ++I) LogBatchChange(cmRowAdd, Adopt(std::make_unique<TRow>(nullptr), -1), -1, -1);
    Guard.Report(cmRowBatchAdd);
}

void TDataTable::RemoveRepeated()
{
    // A row goes when an earlier row has the same value in cell 0 (a cell
    // that is not a number reads 0).
    std::unordered_set<Integer> Seen;
    // The test remembers what it has seen, so it depends on RemoveItemsIf calling it once per row
    // from the first on. For cell 0 values 5, 7, 5 the third row goes.
    RemoveItemsIf([&](const TRow* Row) { return !Seen.insert(Row->CellValue(0)).second; });
}

void TDataTable::SetPropCount(Integer Count)
{
    // The property row keeps at least one cell. Existing properties are not carried over;
    // AddPropCount is the way to widen the row and keep them.
    if (Count < 1) Count = 1;
    TRow::TUpdateGuard Guard(FPropertyRow.get());
    FPropertyRow->FreeCells();
    for (Integer I = 0; I < Count; ++I) FPropertyRow->NewCell(I);
    Guard.Report(cmPropChange);
}

void TDataTable::AddPropCount(Integer Count)
{
    for (Integer I = 0; I < Count; ++I) FPropertyRow->AddItem(String());
}

void TDataTable::InitData(const std::vector<String>& Values)
{
    // FInitIndex moves down one row per call, so successive calls fill successive rows. Clear and
    // Empty set it back to 0, and calls past the last row do nothing.
    if (FInitIndex < 0 || FInitIndex >= ItemCount()) return;
    InitData(Values, FInitIndex);
    ++FInitIndex;
}

void TDataTable::InitData(const std::vector<String>& Values, Integer RowIndex)
{
    if (RowIndex < 0 || RowIndex >= ItemCount()) return;
    TRow* Row = FItems[static_cast<size_t>(RowIndex)];
    // Surplus values are dropped, and surplus cells keep their text.
    Integer Count = std::min(static_cast<Integer>(Values.size()), Row->ItemCount());
    for (Integer I = 0; I < Count; ++I) Row->GetItem(I)->SetTextAt(I, Values[static_cast<size_t>(I)]);
}

std::unique_ptr<TRow> TDataTable::MakeRow(Integer ColIndex) const
{
    auto Row = std::make_unique<TRow>(nullptr);
    // Turns a column into a row, one cell per source row, in stored form. An empty table gives one
    // empty cell, and the caller owns the result.
    for (const TRow* Src : FItems) Row->NewCell(Row->ItemCount())->FText = Src->GetItem(ColIndex)->FText;
    if (FItems.empty()) Row->NewCell(0);
    return Row;
}

std::unique_ptr<TRow> TDataTable::MakeIndexRow(Integer ColIndex, Integer Value) const
{
    auto Row = std::make_unique<TRow>(nullptr);
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->CellValue(ColIndex) == Value) Row->NewCell(Row->ItemCount())->FText = IntToStr(I);
    return Row;
}

void TDataTable::PickDT(const TDataTable* DT, Integer ToColIndex)
{
    if (!DT || FItems.empty() || DT->ItemCount() != ItemCount()) return;
    if (ToColIndex < 0 || ToColIndex >= FItems[0]->ItemCount()) return;
    // Copies column 0 of DT row by row into ToColIndex. Writing FText directly sends no event,
    // takes no batch snapshot and sets no changed mark.
    for (size_t I = 0; I < FItems.size(); ++I)
        FItems[I]->GetItem(ToColIndex)->FText = DT->FItems[I]->GetItem(0)->FText;
}

std::unique_ptr<TDataTable> TDataTable::MakeDT(const TByteSet& Columns, Integer FromRow, Integer ToRow) const
{
    auto Table = std::make_unique<TDataTable>();
    if (ToRow == -1) ToRow = ItemCount() - 1;
    for (Integer R = FromRow; R <= ToRow; ++R) {
        const TRow* Src = GetItem(R);
        auto Row = std::make_unique<TRow>(nullptr);
        // The chosen columns close up: for columns 0 and 3 the new rows have cells 0 and 1. A row
        // that lacks a chosen column raises.
        for (Integer C = 0; C < 256; ++C)
            if (Columns.test(static_cast<size_t>(C))) Row->NewCell(Row->ItemCount())->FText = Src->GetItem(C)->FText;
        Table->Adopt(std::move(Row), -1);
    }
    return Table;
}

std::unique_ptr<TDataTable> TDataTable::MakeDT(Integer ColIndex, Integer Value, Integer& SrcIndexColIndex) const
{
    auto Table = std::make_unique<TDataTable>(String(), FConvertSet);
    SrcIndexColIndex = -1;
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->CellValue(ColIndex) == Value) {
            auto Row = CopyOf(FItems[I]);
            // Each copied row gets one more cell with its position in this table. For rows of 3
            // cells a match at row 4 carries "4" in cell 3, and SrcIndexColIndex becomes 3, taken
            // from the width of the first row; it stays -1 when nothing matches.
            Row->NewCell(Row->ItemCount())->FText = IntToStr(I);
            Table->Adopt(std::move(Row), -1);
        }
    if (Table->ItemCount() > 0) SrcIndexColIndex = FItems[0]->ItemCount();
    return Table;
}

std::unique_ptr<TDataTable> TDataTable::MakeDT(Integer ColIndex, Integer Value, Integer ColIndex2, Integer Value2,
                                               Integer& SrcIndexColIndex) const
{
    auto Table = std::make_unique<TDataTable>(String(), FConvertSet);
    SrcIndexColIndex = -1;
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->CellValue(ColIndex) == Value && FItems[I]->CellValue(ColIndex2) == Value2) {
            auto Row = CopyOf(FItems[I]);
            Row->NewCell(Row->ItemCount())->FText = IntToStr(I);
            Table->Adopt(std::move(Row), -1);
        }
    if (Table->ItemCount() > 0) SrcIndexColIndex = FItems[0]->ItemCount();
    return Table;
}

std::unique_ptr<TStringList> TDataTable::MakeStrings(Integer ColIndex) const
{
    auto List = std::make_unique<TStringList>();
    for (const TRow* Row : FItems) List->Add(Row->GetItem(ColIndex)->Text());
    return List;
}

std::unique_ptr<TStringList> TDataTable::MakeStrings(Integer ColIndex, Integer VIndex, Integer V) const
{
    auto List = std::make_unique<TStringList>();
    for (const TRow* Row : FItems)
        if (Row->CellValue(VIndex) == V) List->Add(Row->GetItem(ColIndex)->Text());
    return List;
}

Integer TDataTable::SumBy(Integer ColIndex, Integer MinRowIndex, Integer MaxRowIndex) const
{
    Integer Last = ItemCount() - 1;
    // -1 is a real (empty) upper end; below it, or past the end, means the last row.
    if (MaxRowIndex < -1 || MaxRowIndex > Last) MaxRowIndex = Last;
    uint32_t Sum = 0;  // wraps like the 32-bit sum it stands for
    for (Integer R = std::max(MinRowIndex, 0); R <= MaxRowIndex; ++R)
        Sum += static_cast<uint32_t>(FItems[static_cast<size_t>(R)]->CellValue(ColIndex));
    return static_cast<Integer>(Sum);
}

TByteSet TDataTable::GetColValueSet(Integer ColIndex, Integer Value, Integer ValueColIndex) const
{
    TByteSet Result;
    for (const TRow* Row : FItems)
        if (Row->CellValue(ColIndex) == Value) {
            Integer V = Row->CellValue(ValueColIndex);
            // The set holds 0 to 255; values outside it are left out.
            if (V >= 0 && V <= 255) Result.set(static_cast<size_t>(V));
        }
    return Result;
}

TByteSet TDataTable::GetRowSet(Integer ColIndex, const TByteSet& Values) const
{
    TByteSet Result;
    for (size_t I = 0; I < FItems.size(); ++I) {
        Integer V = FItems[I]->CellValue(ColIndex);
        // Both the cell value and the row position must fit the set, so rows from 256 on are not
        // reported.
        if (V >= 0 && V <= 255 && Values.test(static_cast<size_t>(V)) && I <= 255) Result.set(I);
    }
    return Result;
}

void TDataTable::LogBatchChange(TDataTableChangeMode ChangeMode, TRow* ARow, Integer Data1, Integer Data2)
{
    if (!FInBatch || !FBatch) return;
    switch (ChangeMode) {
        case cmRowAdd:
            // The index is looked up now, so the row must already stand in its place. Changes not
            // listed here, such as a sort or a clear, leave no entry.
            FBatch->Journal.push_back({0, IndexOfRow(ARow), 0});
            break;
        case cmRowDeleted:
            FBatch->Journal.push_back({1, Data1, Data2});
            break;
        case cmRowMove:
            FBatch->Journal.push_back({3, Data1, Data2});
            break;
        default:
            break;
    }
}

void TDataTable::SaveRowForBatch(TRow* ARow)
{
    // Only rows of this table's list: a row being built elsewhere has no id to
    // restore by.
    if (!FInBatch || !FBatch || !Lists(ARow)) return;
    // Just the first snapshot of an id is kept: it shows the row as it was before the batch
    // touched it, and later edits must not replace it.
    if (!FBatch->SnapshotIds.insert(ARow->FId).second) return;
    auto Snapshot = CopyOf(ARow);
    Snapshot->FId = ARow->FId;
    FBatch->Snapshots.push_back(std::move(Snapshot));
}

void TDataTable::BatchStart()
{
    // A second start inside a running batch keeps the journal, so the rollback goes back to the
    // first start.
    if (!FBatch) FBatch = std::make_unique<TBatch>();
    FInBatch = true;
}

void TDataTable::BatchCommit()
{
    FBatch.reset();
    FInBatch = false;
}

void TDataTable::BatchRollback()
{
    FInBatch = false;  // the undo itself is not journalled
    std::unique_ptr<TBatch> Batch = std::move(FBatch);
    if (!Batch) return;
    auto& Snapshots = Batch->Snapshots;
    // Entries that no longer fit the list (after operations that journal
    // nothing, such as Init or Clear) are skipped rather than raising halfway.
    for (auto It = Batch->Journal.rbegin(); It != Batch->Journal.rend(); ++It) {
        switch (It->Kind) {
            case 0:
                RemoveItemByIndex(It->A);
                break;
            case 1: {
                auto Snap = std::find_if(Snapshots.begin(), Snapshots.end(),
                                         [&](const auto& S) { return S->FId == It->B; });
                if (Snap == Snapshots.end()) break;
                Integer At = std::clamp(It->A, 0, ItemCount());
                InsertItem(At, Snap->get(), true);
                // The row comes back with its text from before the batch but with a new id. Its
                // snapshot is dropped, as the loop below could not find it by the old id.
                Snapshots.erase(Snap);
                break;
            }
            case 3:
                if (It->A >= 0 && It->A < ItemCount() && It->B >= 0 && It->B < ItemCount()) MoveItem(It->B, It->A);
                break;
        }
    }
    // What remains belongs to rows that were edited and not removed. They are found by id, so it
    // does not matter where they stand now.
    for (auto It = Snapshots.rbegin(); It != Snapshots.rend(); ++It) {
        Integer Index = IndexOfId((*It)->FId);
        if (Index >= 0) FItems[static_cast<size_t>(Index)]->CopyFrom(It->get());
    }
}

Integer TDataTable::GetTableIndex() const
{
    if (!FParent) return -1;
    for (Integer I = 0; I < FParent->ItemCount(); ++I)
        if (FParent->FItems[static_cast<size_t>(I)].get() == this) return I;
    return -1;
}

// ---------------------------------------------------------------------------
// Table files

namespace {

// Cipher and hash of the enciphered bodies: CAST-128 with SHA-1 for the
// stream form, Rijndael with MD5 for the text form.
constexpr Byte FileCipher = 1, FileHash = 2;
// These indexes matter for writing; a reader takes the cipher and hash from the marks in the body.
constexpr Byte TextCipher = 5, TextHash = 1;

// A check byte, uniform in 0..254. Each thread has its own generator, seeded
// from the system's entropy source, so saves in one clock tick still differ.
Byte RandomCheckByte()
{
    thread_local std::mt19937 Generator{std::random_device{}()};
    return static_cast<Byte>(std::uniform_int_distribution<int>(0, 254)(Generator));
}

bool CheckBytesMatch(const RawByteString& Bytes)
{
    // Three bytes in front, three behind and at least one of content make 7. The casts compare
    // modulo 256: for 200 in front and 43 behind, 43 - 200 gives 99.
    if (Bytes.size() < 7) return false;
    auto At = [&](size_t I) { return static_cast<Byte>(Bytes[I]); };
    const size_t N = Bytes.size();
    Byte H1 = At(0), H2 = At(1), H3 = At(2), T1 = At(N - 3), T2 = At(N - 2), T3 = At(N - 1);
    return static_cast<Byte>(T3 - H1) == 31 && static_cast<Byte>(T2 - H2) == 99 && static_cast<Byte>(H3 - T1) == 12;
}

String CustomPassword(const String& KeyCustom, const String& FilePassword)
{
    // When KeyCustom is no readable salted text, PwdDecryptStr gives an empty string and the
    // password is FilePassword alone.
    return PwdDecryptStr(KeyCustom, String()) + FilePassword;
}

}  // namespace

TTableLogProc TableLogProc = nullptr;

namespace {

// The system calls a new name refused in a folder that takes no new file
// "access denied", as it would a file of its own: a save beside FileName,
// stopped before it writes anything, says whether that is the folder's
// refusal (FolderDenied); Other for any other reason.
TFileFault CopyRefusal(const String& FileName)
{
    struct TStopped {};
    try {
        // The callback raises before it writes, so the table file is not replaced. Reaching
        // TStopped means the new file could be created and the folder is not at fault.
        SaveFileAtomically(FileName, [](TStream*) { throw TStopped(); });
    } catch (const EFCreateError& E) {
        if (E.Fault() == TFileFault::FolderDenied) return E.Fault();
    } catch (const TStopped&) {
    } catch (const Exception&) {
    }
    return TFileFault::Other;
}

}  // namespace

String KeepUnreadableTableFile(const String& FileName, String* Why, TFileFault* Fault)
{
    String Kept, Cause;
    try {
        TMemoryStream Bytes;
        Bytes.LoadFromFile(FileName);
        // The same damaged file met again is kept only once: the copy kept
        // last, read only when its size is the same.
        const auto SameBytes = [&Bytes](const String& Aside, Int64 Size) {
            // The cheap tests come first, and the older copy is read only when its size matches.
            // One that cannot be read counts as different, so a new copy is made.
            if (Size != Bytes.Size() || !FileExists(Aside)) return false;
            try {
                TMemoryStream Old;
                Old.LoadFromFile(Aside);
                // An empty stream has no memory to compare (a 0-byte file).
                return Old.Size() == Bytes.Size() &&
                       (Bytes.Size() == 0 ||
                        std::memcmp(Old.Memory(), Bytes.Memory(), static_cast<size_t>(Bytes.Size())) == 0);
            } catch (const Exception&) {
                return false;
            }
        };
        Kept = KeepFileAside(FileName, u".bad", TKeepAside::Copy, &Cause, SameBytes);
    } catch (const Exception& E) {
        Kept.clear();
        Cause = E.Message();
    }
    if (Why) *Why = Cause;
    // The folder is probed only after a failed copy; a kept copy reports None. Both output
    // pointers may be null.
    if (Fault) *Fault = Kept.empty() ? CopyRefusal(FileName) : TFileFault::None;
    if (TableLogProc)
        TableLogProc(Kept.empty() ? Format(u"The table file %s cannot be read, and no copy of it could be kept (%s); "
                                           u"it is not written over",
                                           {FileName, Cause})
                                  : Format(u"The table file %s cannot be read; it is kept as %s", {FileName, Kept}));
    return Kept;
}

EUnreadFileNotKept::EUnreadFileNotKept(const String& FileName, const String& Why, TFileFault Fault)
    : Exception(Format(u"The table file %s cannot be read and no copy of it could be kept (%s): it is not written over",
                       {FileName, Why})),
      FFileName(FileName), FWhy(Why), FFault(Fault)
{
}

ETableNotRead::ETableNotRead(const String& FileName)
    : Exception(Format(u"The table file %s could not be read: it is not written over", {FileName})), FFileName(FileName)
{
}

bool TDataTable::KeepUnreadFile(const String& FileName)
{
    String Why;
    TFileFault Fault = TFileFault::Other;
    FKeptAs = KeepUnreadableTableFile(FileName, &Why, &Fault);
    if (!FKeptAs.empty()) return true;
    // Remembered so that MayWriteOver can refuse a later save over this file and Save can give the
    // reason.
    FUnkeptFile = FileName;
    FUnkeptWhy = Why;
    FUnkeptFault = Fault;
    return false;
}

bool TDataTable::MayWriteOver(const String& FileName)
{
    if (FUnkeptFile.empty()) return true;
    // Gone since: nothing unread is left to write over.
    if (!NameTaken(FUnkeptFile)) FUnkeptFile.clear();
    // The refusal covers the one unread file; saving under another name goes ahead. The comparison
    // is SameFile and not equality of the two strings.
    if (FUnkeptFile.empty() || !SameFile(FileName, FUnkeptFile)) return true;
    // Whatever stood in the way of its copy may have gone since.
    String Why;
    TFileFault Fault = TFileFault::Other;
    const String Kept = KeepUnreadableTableFile(FUnkeptFile, &Why, &Fault);
    if (Kept.empty()) {
        FUnkeptWhy = Why;
        FUnkeptFault = Fault;
        return false;
    }
    FKeptAs = Kept;
    FUnkeptFile.clear();
    return true;
}

bool TDataTable::Load(const String& sFileName, Integer AutoCreateRowCount, Integer AutoCreateCellCount)
{
    FFileName = sFileName;
    FNotReadFile.clear();
    bool Unreadable = false;
    {
        // The block closes the file before KeepUnreadFile needs it again, and makes the whole load
        // one report.
        TUpdateGuard Guard(this);
        Clear();
        if (FileExists(sFileName)) {
            TFileStream File(sFileName, fmOpenRead | fmShareDenyWrite);
            // A table saved without rows still has its header and properties:
            // it reads as empty, not as unreadable.
            if (File.Size() != 0) Unreadable = !ReadStream(&File);
        }
        Guard.Report(cmLoad);
    }
    // Whatever replaces the table later, the user's file survives beside it;
    // when it cannot, the table is not saved over it.
    FUnkeptFile.clear();
    FKeptAs.clear();
    // A missing or 0-byte file is no failure and Load returns true for it; just a file with
    // content that gives no table text is kept aside.
    if (Unreadable) KeepUnreadFile(sFileName);
    SetDataChanged(false);
    // Follows the reset of the changed mark, so rows created here leave the table marked as
    // changed and the next Save writes them.
    if (FItems.empty()) Init(AutoCreateRowCount, AutoCreateCellCount);
    return !Unreadable;
}

void TDataTable::LoadFromStream(TStream* Stream) { ReadStream(Stream); }

bool TDataTable::ReadStream(TStream* Stream)
{
    TUpdateGuard Guard(this);
    Stream->SetPosition(0);
    const Int64 Size = Stream->Size();
    // ReadBuffer takes a signed 32-bit count. On an early return the rows are still those from
    // before, since Init at the end is what replaces them.
    if (Size <= 0 || Size > INT32_MAX) {
        Guard.Report(cmTableInit);
        return false;
    }
    RawByteString Bytes(static_cast<size_t>(Size), '\0');
    Stream->ReadBuffer(Bytes.data(), static_cast<Integer>(Size));
    // The layers come off in the reverse of the order SaveToStream puts them on: check bytes,
    // stream cipher (bit 2), UTF-8, text cipher (bit 4), line breaks (bit 1). FIOMode 3 thus means
    // line breaks inside an enciphered stream.
    if (FIsAddVerifyCode) {
        if (!CheckBytesMatch(Bytes)) {
            Guard.Report(cmTableInit);
            return false;
        }
        Bytes = Bytes.substr(3, Bytes.size() - 6);
    }
    const String Password = KeyEncryptStr(FKey);
    if (FIOMode & 2) {
        TMemoryStream Body;
        Body.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        Body.SetPosition(0);
        Bytes = PwdDecryptStream(Password, &Body);
    }
    String Text = UTF8ToString(Bytes);
    if (FIOMode & 4) Text = PwdDecryptStr(Text, CustomPassword(FKeyCustom, Password));
    if (FIOMode & 1) Text = WithoutLineBreaks(Text);
    // A body that does not decipher (or holds nothing) reads as no rows: taken
    // as a table text it would be one row of one cell, and owners that check
    // for an empty table to build their defaults would index missing cells.
    if (!Text.empty()) Init(Text);
    Guard.Report(cmTableInit);
    return !Text.empty();
}

void TDataTable::Save(bool IsAs)
{
    if (FFileName.empty()) return;
    // Said at every save, changed or not: the user's file stays unwritten.
    if (!FNotReadFile.empty() && SameFile(FFileName, FNotReadFile)) throw ETableNotRead(FNotReadFile);
    if (!(IsAs || FDataChanged)) return;
    const String Text = ToString(true);
    if (Text.empty()) return;
    if (!MayWriteOver(FFileName)) throw EUnreadFileNotKept(FUnkeptFile, FUnkeptWhy, FUnkeptFault);
    // Written beside the file and moved over it when complete, so a crash or a
    // full disk never leaves a truncated table where the old one was.
    SaveFileAtomically(FFileName, [&](TStream* File) { SaveToStream(Text, File); });
    // Reached only after a complete write; an exception from the save leaves the table marked as
    // changed, so a later Save tries again.
    SetDataChanged(false);
}

void TDataTable::SaveAs(const String& sFileName)
{
    if (sFileName.empty()) return;
    // The new name is set before writing and stays even if the save raises.
    FFileName = sFileName;
    Save(true);
}

void TDataTable::SaveToStream(const String& S, TStream* Stream) const
{
    Byte Head[3] = {};
    if (FIsAddVerifyCode) {
        for (Byte& B : Head) B = RandomCheckByte();
        Stream->WriteBuffer(Head, 3);
    }
    const String Password = KeyEncryptStr(FKey);
    // The text cipher works on the string and gives printable text, so it comes before UTF-8; the
    // stream cipher works on the encoded bytes.
    UTF8String Bytes = UTF8Encode((FIOMode & 4) ? PwdEncryptStr(S, CustomPassword(FKeyCustom, Password), TextCipher, TextHash) : S);
    if (!Bytes.empty()) {
        if (FIOMode & 2) {
            if (!PwdEncryptStream(Bytes, Password, FileCipher, FileHash, Stream))
                throw EWriteError(u"Stream write error");
        } else {
            Stream->WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        }
    }
    if (FIsAddVerifyCode) {
        // For the front bytes 10, 200 and 5 the tail is 249, 43 and 41: 5 - 12 and 200 + 99 wrap
        // around the byte. CheckBytesMatch undoes this with the same three numbers.
        const Byte Tail[3] = {static_cast<Byte>(Head[2] - 12), static_cast<Byte>(Head[1] + 99),
                              static_cast<Byte>(Head[0] + 31)};
        Stream->WriteBuffer(Tail, 3);
    }
}

void TDataTable::AppendFromFile(const String& sFileName, Integer MaxCount)
{
    // The file is read into a table of its own with this table's key, column set and mode, so a
    // failed read leaves the rows here as they were. The zeros keep Load from creating rows that
    // would then be appended.
    TDataTable Source(FKey, FConvertSet);
    Source.SetIOMode(FIOMode);
    Source.Load(sFileName, 0, 0);
    AppendFrom(&Source, MaxCount);
}

// ---------------------------------------------------------------------------
// TDataTables

TDataTables::TDataTables() : FPropertyRow(std::make_unique<TRow>(nullptr))
{
    // This row has no table above it, so its changes do not reach the list; Save asks it for its
    // own changed mark.
    for (int I = 0; I < 10; ++I) FPropertyRow->NewCell(I);
}

TDataTables::~TDataTables()
{
    FreeTables();
}

void TDataTables::Forget(const TDataTable* ADataTable)
{
    for (auto It = FItems.begin(); It != FItems.end(); ++It)
        if (It->get() == ADataTable) {
            // The table is already in its destructor, so the pointer is released and not freed;
            // erasing it while it still owned the table would delete it twice.
            It->release();
            FItems.erase(It);
            return;
        }
}

void TDataTables::FreeTables()
{
    std::vector<std::unique_ptr<TDataTable>> Tables = std::move(FItems);
    FItems.clear();
    // The parent links are cut before the tables are destroyed at the end of the function, so
    // their destructors do not call Forget on this list.
    for (auto& Table : Tables) Table->FParent = nullptr;
}

TDataTable* TDataTables::GetItem(Integer Index) const
{
    if (Index < 0 || Index >= ItemCount()) ListIndexError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

void TDataTables::SetFileName(const String& Value)
{
    if (Value != FFileName) FFileName = Value;
}

void TDataTables::SetDataChanged(bool Value)
{
    if (Value) {
        FDataChanged = true;
        DoDataChanged(cmDirect, -1, nullptr, -1);
        return;
    }
    FDataChanged = false;
    FPropertyRow->FDataChanged = false;
    for (auto& Table : FItems) Table->SetDataChanged(false);
}

void TDataTables::BeginUpdate()
{
    ++FUpdateCount;
}

void TDataTables::EndUpdate(TDataTableChangeMode ChangeMode, Integer TCount, TDataTable* ADataTable, Integer TIndex)
{
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0) DoDataChanged(ChangeMode, TCount, ADataTable, TIndex);
}

void TDataTables::DoDataChanged(TDataTableChangeMode ChangeMode, Integer TCount, TDataTable* ADataTable,
                                Integer Index)
{
    if (FUpdateCount > 0) return;
    FDataChanged = true;
    if (!OnDataChanged) return;
    // Tables report with -1 as they do not know their position. The search is made here, after it
    // is certain that somebody listens.
    if (ADataTable && Index == -1) Index = ADataTable->GetTableIndex();
    OnDataChanged(this, ChangeMode, TCount, ADataTable, Index);
}

TDataTable* TDataTables::Adopt(std::unique_ptr<TDataTable> ADataTable, Integer Index)
{
    TDataTable* Table = ADataTable.get();
    Table->FParent = this;
    if (Index < 0)
        FItems.push_back(std::move(ADataTable));
    else
        FItems.insert(FItems.begin() + Index, std::move(ADataTable));
    return Table;
}

static std::unique_ptr<TDataTable> CopyRowsOf(const TDataTable* Source)
{
    // Copies rows only: properties, key and column sets are left at those of a new table.
    auto Table = std::make_unique<TDataTable>();
    Table->CopyFrom(Source, false, 0);
    return Table;
}

TDataTable* TDataTables::AddItem(TDataTable* ADataTable, bool IsCopy)
{
    if (!ADataTable) return nullptr;
    // Without IsCopy the list takes over the caller's object and frees it later. A table held by a
    // list is refused, since two lists would both free it.
    if (!IsCopy && ADataTable->FParent) throw EInvalidOperation(u"The table belongs to a list already");
    TDataTable* Table =
        Adopt(IsCopy ? CopyRowsOf(ADataTable) : std::unique_ptr<TDataTable>(ADataTable), -1);
    DoDataChanged(cmTableAdd, 1, Table, ItemCount() - 1);
    return Table;
}

void TDataTables::AddEmptyItem(Integer Count)
{
    Count = std::max(Count, 0);
    for (Integer I = 0; I < Count; ++I) Adopt(std::make_unique<TDataTable>(), -1);
    DoDataChanged(cmTableAdd, Count, nullptr, -1);
}

void TDataTables::InsertItem(Integer Index, TDataTable* ADataTable)
{
    if (Index < 0 || Index > ItemCount()) ListIndexError(Index);
    if (!ADataTable) return;
    if (ADataTable->FParent) throw EInvalidOperation(u"The table belongs to a list already");
    Adopt(std::unique_ptr<TDataTable>(ADataTable), Index);
    DoDataChanged(cmTableAdd, 1, ADataTable, Index);
}

void TDataTables::MoveItem(Integer Index, Integer ToIndex)
{
    if (Index == ToIndex) return;
    TDataTable* Table = GetItem(Index);
    if (ToIndex < 0 || ToIndex >= ItemCount()) ListIndexError(ToIndex);
    auto Owned = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    FItems.insert(FItems.begin() + ToIndex, std::move(Owned));
    DoDataChanged(cmTableMove, 1, Table, ToIndex);
}

Integer TDataTables::RemoveItem(TDataTable* Item, Integer Index)
{
    TDataTable* Table;
    // An Index of 0 or more decides and Item is ignored; otherwise Item is looked up by its
    // position.
    if (Index >= 0) {
        Table = GetItem(Index);
    } else {
        if (!Item) return -1;
        Table = Item;
        Index = Item->FParent == this ? Item->GetTableIndex() : -1;
        if (Index < 0) return -1;  // not ours: neither removed nor freed
    }
    if (OnTableDeleting) {
        OnTableDeleting(true, this, Table, Index);
        Index = Table->FParent == this ? Table->GetTableIndex() : -1;
        if (Index < 0) return -1;
    }
    auto Owned = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    // Cut before the table is freed, so its destructor does not search this list for an entry that
    // is already gone.
    Owned->FParent = nullptr;
    Owned.reset();
    DoDataChanged(cmTableDeleted, 1, nullptr, -1);
    return Index;
}

void TDataTables::RemoveItemByIndex(Integer Index)
{
    if (Index >= 0 && Index < ItemCount()) RemoveItem(nullptr, Index);
}

void TDataTables::Clear()
{
    if (FItems.empty()) return;
    FreeTables();
    DoDataChanged(cmTablesClear, -1, nullptr, -1);
}

void TDataTables::CopyFrom(const TDataTables* ADataTables, Integer MaxCount)
{
    if (!ADataTables) return;
    size_t Count = ADataTables->FItems.size();
    if (MaxCount > 0) Count = std::min(Count, static_cast<size_t>(MaxCount));
    std::vector<std::unique_ptr<TDataTable>> Copies;
    // The copies are made before Clear, so a list can be copied from itself.
    for (size_t I = 0; I < Count; ++I) Copies.push_back(CopyRowsOf(ADataTables->FItems[I].get()));
    TUpdateGuard Guard(this);
    Clear();
    for (auto& Table : Copies) Adopt(std::move(Table), -1);
    Guard.Report(cmTablesInit);
}

void TDataTables::Assign(TPersistent* Source)
{
    auto* Other = dynamic_cast<TDataTables*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    CopyFrom(Other, 0);
    // CopyFrom brings the tables only, so the property row and the tag are copied here.
    FPropertyRow->CopyFrom(Other->FPropertyRow.get());
    FTag = Other->FTag;
}

String TDataTables::ToString(Integer /*Mode*/) const
{
    // A property "a" and two tables give "{a}#p#1&#q#2". Whether a table part has line breaks
    // depends on that table's own FIOMode.
    String Result(1, u'{');
    Result += FPropertyRow->ToString(true, u',');
    Result += u'}';
    for (size_t I = 0; I < FItems.size(); ++I) {
        if (I > 0) Result += u'&';
        Result += FItems[I]->ToString(true);
    }
    return Result;
}

void TDataTables::Init(const String& sInit)
{
    TUpdateGuard Guard(this);
    Clear();
    const Char* P = sInit.data();
    const Char* End = P + sInit.size();
    if (P != End) {
        // The first character opens the property part, whatever it is; a
        // character written as a surrogate pair is skipped whole, or its
        // second half would stay behind as text no file can hold.
        const Char* Open = P + 1;
        if (Open != End && *P >= 0xD800 && *P <= 0xDBFF && *Open >= 0xDC00 && *Open <= 0xDFFF) ++Open;
        // "{a}#p#1&#q#2" gives the property "a" and the tables "#p#1" and "#q#2". Without a "}"
        // the whole text, first character included, is read as tables.
        const Char* Close = std::find(Open, End, u'}');
        if (Close != End) {
            FPropertyRow->Init(String(Open, Close), u',');
            P = Close + 1;
        }
        // Cut plainly at every "&": blanks and every other character of a
        // table text survive as they are.
        if (P != End)
            for (;;) {
                const Char* Stop = std::find(P, End, u'&');
                auto Table = std::make_unique<TDataTable>();
                // The parts are plain table texts, so the tables made from them start with none of
                // the mode bits for line breaks or ciphers set.
                Table->SetIOMode(0);
                Table->Init(String(P, Stop));
                Adopt(std::move(Table), -1);
                if (Stop == End) break;
                P = Stop + 1;
            }
    }
    Guard.Report(cmTablesInit);
}

void TDataTables::Load(const String& sFileName, Integer Mode)
{
    FFileName = sFileName;
    {
        TUpdateGuard Guard(this);
        Clear();
        if (FileExists(sFileName)) {
            TFileStream File(sFileName, fmOpenRead | fmShareDenyWrite);
            LoadFromStream(&File, Mode);
        }
        Guard.Report(cmLoad);
    }
    SetDataChanged(false);
}

void TDataTables::LoadFromStream(TStream* Stream, Integer Mode)
{
    TUpdateGuard Guard(this);
    // Reads from the current position to the end, unlike the single table, which goes back to the
    // start of its stream first.
    Int64 Count = Stream->Size() - Stream->Position();
    std::string Bytes(static_cast<size_t>(std::max<Int64>(Count, 0)), '\0');
    if (!Bytes.empty()) Stream->ReadBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    // Files are written without a byte-order mark; one added by an editor is skipped.
    if (Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) Bytes.erase(0, 3);
    String Text = UTF8ToString(Bytes);
    if (Mode == 1) Text = WithoutLineBreaks(Text);
    Init(Text);
    Guard.Report(cmTableInit);
}

void TDataTables::Save(const String& sFileName, Integer Mode)
{
    // A name given here serves for this save and is not remembered; an empty one means the name
    // from Load or SetFileName.
    const String& Name = sFileName.empty() ? FFileName : sFileName;
    if (Name.empty() || (!FDataChanged && !FPropertyRow->DataChanged())) return;
    SaveFileAtomically(Name, [&](TStream* File) { SaveToStream(File, Mode); });
    SetDataChanged(false);
}

void TDataTables::SaveToStream(TStream* Stream, Integer Mode) const
{
    UTF8String Bytes = UTF8Encode(ToString(Mode));
    if (!Bytes.empty()) Stream->WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
}
