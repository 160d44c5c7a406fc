/*
 * Works out which rows a frame dialog shows for a frame type and mode, and converts its values to
 * and from one dot-separated text. FrameSetupFor builds the setup that parsing, joining and layout
 * all follow, so the same setup must be used to read and to write a text. TFrameTableCopy serves
 * frames kept as table rows: it edits a copy, and the source changes only when Commit is called.
 */
#include "dialogs/ImageFramesCore.h"

#include <algorithm>
#include <vector>

#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

namespace FrameDialog {

namespace {
constexpr Integer Yellow = 65535;

void Rows(TFrameSetup& S, bool R2, bool R3)
{
    S.RowShown[1] = R2;
    S.RowShown[2] = R3;
}
void Colors(TFrameSetup& S, bool C2, bool C3)
{
    S.ColorShown[1] = C2;
    S.ColorShown[2] = C3;
}
// The rows' names from the first; a row left without one reads 0.
void Names(TFrameSetup& S, std::initializer_list<OptionText> Texts)
{
    Integer I = 0;
    for (OptionText T : Texts) S.NameIndex[I++] = LangRow(T);
    while (I < 3) S.NameIndex[I++] = 0;
}

// Empty pieces are kept so that later ones hold their place: "5..7" gives "5", "" and "7", and an
// empty text gives one empty piece.
std::vector<String> SplitDots(const String& Text)
{
    std::vector<String> Out;
    size_t Start = 0;
    for (;;) {
        const size_t Dot = Text.find(u'.', Start);
        Out.push_back(Text.substr(Start, Dot == String::npos ? String::npos : Dot - Start));
        if (Dot == String::npos) break;
        Start = Dot + 1;
    }
    return Out;
}

// DefaultList must follow the shown rows in order, each value followed by its colour where the row
// shows one, because ParseFrameValues matches defaults by place. A change to Rows or Colors
// therefore needs a matching change to the list.
void PadFrame(TFrameSetup& S, Integer Mode)
{
    // Modes 1 to 10 use cells 0 to 9; any other mode has no cell.
    S.Cell = Mode >= 1 && Mode <= 10 ? Mode - 1 : -1;
    switch (Mode) {
        case 2:
        case 6:
            Rows(S, true, true);
            Colors(S, true, true);
            if (Mode == 2) {
                Names(S, {OptionText::Outer, OptionText::Middle, OptionText::Inner});
                S.DefaultList = u"10.13421619.5.16777164.1.16737843";
            } else {
                Names(S, {OptionText::Width, OptionText::Spacing, OptionText::Border});
                S.DefaultList = u"15.13421619.5.13421619.50.13421619";
            }
            break;
        case 3:
        case 9:
        case 10:
            Rows(S, true, true);
            Colors(S, true, false);
            Names(S, {OptionText::Outer, OptionText::Inner, OptionText::Corner});
            S.DefaultList = Mode == 3 ? u"1.16711680.10.13421619.20" : u"1.16711680.20.13421619.50";
            S.Percent[2] = true;
            break;
        case 4:
            Rows(S, true, true);
            Colors(S, true, false);
            Names(S, {OptionText::Outer, OptionText::Inner, OptionText::Radius});
            S.DefaultList = u"1.16711680.10.13421619.15";
            S.Percent[2] = true;
            break;
        case 5:
            Rows(S, true, false);
            Colors(S, true, false);
            Names(S, {OptionText::Width, OptionText::Border});
            S.DefaultList = u"5.13421619.50.13421619";
            break;
        case 7:
        case 8:
            Rows(S, true, false);
            Colors(S, true, false);
            Names(S, {OptionText::Outer, OptionText::Inner});
            S.DefaultList = u"1.16711680.0.13421619";
            S.Percent[1] = true;
            break;
        default:  // mode 1, and the one-band look for a mode the document does not draw
            Names(S, {OptionText::Outer});
            S.DefaultList = u"10.13421619";
            break;
    }
}

void BandFrame(TFrameSetup& S, Integer Mode)
{
    // Modes 1 to 16 use cells 20 to 35, clear of the cells PadFrame gives out.
    S.Cell = Mode >= 1 && Mode <= 16 ? Mode + 19 : -1;
    // Modes 11 and 12 hide the second row; the last number of DefaultList then goes unread.
    Rows(S, Mode != 11 && Mode != 12, false);
    S.OptionRow = true;
    S.Max[0] = 50;
    S.Percent[1] = true;
    // These modes start their second value at 50, the others at 0.
    const bool Half = Mode == 1 || Mode == 2 || Mode == 5 || Mode == 6 || Mode == 15 || Mode == 16;
    S.NameIndex[0] = LangRow(OptionText::LineWidth);
    S.NameIndex[1] = LangRow(Mode == 2 ? OptionText::Radius : (Half ? OptionText::Corner : OptionText::Shape));
    S.DefaultList = u"5." + IntToStr(Yellow) + (Half ? u".50" : u".0");
}
}  // namespace

TFrameSetup FrameSetupFor(Integer FrameType, Integer FrameMode)
{
    TFrameSetup S;
    switch (FrameType) {
        case 0: PadFrame(S, FrameMode); break;
        case 1: BandFrame(S, FrameMode); break;
        case 2:
            Rows(S, true, true);
            Colors(S, false, true);
            S.StereoShown[0] = S.StereoShown[2] = true;
            Names(S, {OptionText::Outer, OptionText::Middle, OptionText::Inner});
            break;
        default:
            Names(S, {OptionText::Strength});
            S.DefaultList = u"100.16777215";
            // With FixedStart set, ParseFrameValues ignores the stored text and starts from
            // DefaultList.
            S.FixedStart = true;
            break;
    }
    return S;
}

// One counter k runs through the stored items and the defaults together, moving on only for rows
// and colours that are shown. For a row with a colour followed by one without, "5.65535.50" gives
// 5, 65535 and 50. A missing or unreadable item takes the default at its own place, so one bad
// item does not shift the rest.
TFrameValues ParseFrameValues(const TFrameSetup& S, const String& Stored)
{
    const std::vector<String> Defaults = SplitDots(S.DefaultList);
    const std::vector<String> Items = Stored.empty() || S.FixedStart ? Defaults : SplitDots(Stored);
    TFrameValues V;
    size_t k = 0;
    auto Next = [&](Integer& Out) {
        Integer D = 0;
        if (k < Defaults.size()) TryStrToInt(Defaults[k], D);
        // D is written after a failed parse, so nothing the attempt left in Out survives.
        if (k >= Items.size() || !TryStrToInt(Items[k], Out)) Out = D;
        ++k;
    };
    for (Integer i = 0; i < 3; ++i) {
        if (!S.RowShown[i]) continue;
        Next(V.Value[i]);
        V.Value[i] = std::clamp(V.Value[i], S.Min[i], S.Max[i]);
        if (S.ColorShown[i]) {
            Integer C = 0;
            Next(C);
            // The mask keeps the low 24 bits, so a stored -1 becomes 0xFFFFFF.
            V.Color[i] = static_cast<TColor>(C & 0xFFFFFF);
        }
    }
    return V;
}

// Walks the rows in the same order as ParseFrameValues and leaves hidden ones out, so the text
// reads back item for item under the same setup.
String JoinFrameValues(const TFrameSetup& S, const TFrameValues& V)
{
    String Out;
    auto Add = [&](Integer X) {
        if (!Out.empty()) Out += u'.';
        Out += IntToStr(X);
    };
    for (Integer i = 0; i < 3; ++i) {
        if (!S.RowShown[i]) continue;
        Add(V.Value[i]);
        if (S.ColorShown[i]) Add(static_cast<Integer>(V.Color[i]));
    }
    return Out;
}

TFrameLayout FrameLayoutFor(const TFrameSetup& S, Integer BevelTop)
{
    TFrameLayout L;
    for (Integer i = 0; i < 3; ++i)
        L.Row[i] = S.RowShown[i] ? (S.StereoShown[i] ? StereoRowHeight : RowHeight) : 0;
    L.Option = S.OptionRow ? OptionRowHeight : 0;
    // Hidden rows count as 0, and the bevel never falls below 100 however few rows are left.
    L.Bevel = std::max(100, L.Row[0] + L.Row[1] + L.Row[2] + L.Option + 8);
    L.Panel = L.Bevel - 4;
    L.Form = BevelTop + L.Bevel + 33;
    return L;
}

TTextureCheck CheckTextureSize(Integer Width, Integer Height)
{
    if (Width <= 0 || Height <= 0) return TTextureCheck::Empty;
    // Widened before multiplying: 50000 x 50000 is 2500000000, past the 32-bit signed range. Both
    // limits below are exclusive, so 1000 x 600 = 600000 is still accepted.
    const Int64 Pixels = Int64(Width) * Height;
    if (Pixels > 2000000) return TTextureCheck::TooLarge;
    if (Pixels > 600000) return TTextureCheck::Ask;
    return TTextureCheck::Accept;
}

String TextureFolder(const String& Stored, const String& ProgramFolder)
{
    // The name is appended directly, so ProgramFolder must end with its separator.
    return Stored.empty() ? ProgramFolder + u"Texture\\" : Stored;
}

// ---------------------------------------------------------------------------

TFrameTableCopy::TFrameTableCopy(TDataTable* Source) : FSource(Source), FCopy(std::make_unique<TDataTable>())
{
    // Without a source the copy stays empty: HasRow is false, the setters do nothing and Commit
    // returns at once.
    if (!Source) return;
    for (Integer i = 0; i < Source->ItemCount(); ++i) {
        TRow* From = Source->GetItem(i);
        auto Row = std::make_unique<TRow>();
        Row->CopyFrom(From);
        // The three data slots are given the objects the source row holds, in addition to the
        // cells CopyFrom takes over.
        Row->Data().Ref(From->Data().Get());
        Row->Data2().Ref(From->Data2().Get());
        Row->Data3().Ref(From->Data3().Get());
        FCopy->AddItem(std::move(Row));
    }
}

TCell* TFrameTableCopy::Cell(Integer DialogRow, Integer Index) const
{
    // Dialog rows run opposite to table rows: 0 is table row 2 and 2 is table row 0. A table with
    // two rows therefore has no dialog row 0, and the result is null.
    const Integer R = 2 - DialogRow;
    if (DialogRow < 0 || DialogRow > 2 || R >= FCopy->ItemCount()) return nullptr;
    TRow* Row = FCopy->GetItem(R);
    // A short row of a pack grows to the cells the dialog edits.
    while (Row->ItemCount() <= Index) Row->AddItem(String());
    return Row->GetItem(Index);
}

bool TFrameTableCopy::HasRow(Integer DialogRow) const
{
    // Uses the same mapping as Cell, but does not lengthen the row.
    return DialogRow >= 0 && DialogRow <= 2 && 2 - DialogRow < FCopy->ItemCount();
}

Integer TFrameTableCopy::Width(Integer DialogRow) const
{
    // Reading cell 10 is enough for a width set here, as SetWidth gives cells 10 to 13 the same
    // value.
    TCell* C = Cell(DialogRow, 10);
    return C ? C->Value() : 0;
}

TColor TFrameTableCopy::Color(Integer DialogRow) const
{
    TCell* C = Cell(DialogRow, 2);
    return C ? static_cast<TColor>(C->Value() & 0xFFFFFF) : 0;
}

bool TFrameTableCopy::Stereo(Integer DialogRow) const
{
    TCell* C = Cell(DialogRow, 5);
    return C && C->AsBool();
}

Integer TFrameTableCopy::StereoWidth(Integer DialogRow) const
{
    TCell* C = Cell(DialogRow, 6);
    // A row that does not exist reads as 1, and a stored 0 or 12 comes out as 1 or 9.
    return std::clamp(C ? C->Value() : 1, 1, 9);
}

void TFrameTableCopy::SetWidth(Integer DialogRow, Integer Value)
{
    for (Integer i = 10; i <= 13; ++i)
        if (TCell* C = Cell(DialogRow, i)) C->SetValue(Value);
}

void TFrameTableCopy::SetColor(Integer DialogRow, TColor Value)
{
    if (TCell* C = Cell(DialogRow, 2)) C->SetValue(static_cast<Integer>(Value));
}

void TFrameTableCopy::SetStereo(Integer DialogRow, bool Value)
{
    if (TCell* C = Cell(DialogRow, 5)) C->SetAsBool(Value);
}

void TFrameTableCopy::SetStereoWidth(Integer DialogRow, Integer Value)
{
    if (TCell* C = Cell(DialogRow, 6)) C->SetValue(std::clamp(Value, 1, 9));
}

// The source is held by a plain pointer, so it must still exist when this runs.
void TFrameTableCopy::Commit()
{
    if (!FSource) return;
    const Integer N = std::min(FSource->ItemCount(), FCopy->ItemCount());
    // Both tables share one row order, so rows pair by index without the reversal in Cell.
    for (Integer r = 0; r < N && r < 3; ++r) {
        TRow* From = FCopy->GetItem(r);
        TRow* To = FSource->GetItem(r);
        // These are the cells the setters write; the rest of the source row is left alone. A cell
        // the copy lacks is skipped, so the source is not lengthened for it.
        for (Integer c : {2, 5, 6, 10, 11, 12, 13}) {
            if (c >= From->ItemCount()) continue;
            while (To->ItemCount() <= c) To->AddItem(String());
            To->GetItem(c)->SetText(From->GetItem(c)->Text());
        }
    }
}

}  // namespace FrameDialog
