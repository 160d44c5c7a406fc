/*
 * Edits a gradient as three parallel rows of text cells plus a list of marker lefts, where index i
 * means the same stop in all four. Load comes first: it fills the rows, brings them to one length
 * and lays out the markers. Adding, dragging and deleting then reorder stops through
 * MoveCurrentStop, which shifts the selected stop in the rows and the marker list together. The
 * free functions after the class place preset tiles and keep gradients as rows of a data table.
 */
#include "dialogs/GradientStops.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/SysUtils.h"

const char16_t* const GradientForeWord = u"ForeColor";
const char16_t* const GradientBackWord = u"BackColor";

namespace {

// Thousandths, halves to even.
Int64 Thousandths(Extended Value) { return static_cast<Int64>(std::nearbyint(Value * 1000.0)); }

// Writes Scaled / 10^Decimals without trailing zeros. With 3 decimals, 50 leaves Frac 50;
// stripping the zero gives 5 with Digits 2, and padding to two digits gives "0.05".
String DecimalText(Int64 Scaled, Integer Decimals)
{
    Int64 Div = 1;
    for (Integer i = 0; i < Decimals; ++i) Div *= 10;
    // The sign is kept apart because the whole part of -0.5 is 0, which would print without its
    // minus.
    const bool Negative = Scaled < 0;
    const Int64 A = Negative ? -Scaled : Scaled;
    String S = (Negative ? u"-" : u"") + IntToStr(A / Div);
    Int64 Frac = A % Div;
    // Whole numbers end here; the loop below would never stop on a Frac of 0.
    if (Frac == 0) return S;
    Integer Digits = Decimals;
    while (Frac % 10 == 0) Frac /= 10, --Digits;
    String F = IntToStr(Frac);
    while (static_cast<Integer>(F.size()) < Digits) F = u"0" + F;
    return S + u"." + F;
}

}  // namespace

String GradientPositionText(Extended Value) { return DecimalText(Thousandths(Value), 3); }

Extended RoundPosition(Extended Value) { return static_cast<Extended>(Thousandths(Value)) / 1000.0; }

String GradientPercentText(Extended Position)
{
    // Position x 100 to one decimal: tenths of a percent are thousandths.
    return DecimalText(Thousandths(Position), 1) + u"%";
}

Extended GradientPositionOf(const String& Text)
{
    // Stored rows always use "."; parse without the locale.
    std::string A;
    for (Char C : Text) {
        if (C > 127) return 0;
        A.push_back(static_cast<char>(C));
    }
    if (A.empty()) return 0;
    char* End = nullptr;
    const double V = std::strtod(A.c_str(), &End);
    // The whole text must be one finite number: "0.5x" stops before the end and "inf" parses but
    // is not finite, so both read as 0.
    if (End == A.c_str() || *End != '\0' || !std::isfinite(V)) return 0;
    return V;
}

// ---------------------------------------------------------------------------

TGradientStops::TGradientStops(Integer BarLeft, Integer StripTop, Integer Width)
    : FStrip{BarLeft, StripTop, BarLeft + Width, StripTop + 15}, FWidth(Width)
{
}

void TGradientStops::Load(const String& Colors, const String& Opacities, const String& Positions)
{
    FColorRow.Init(Colors, u'/');
    FOpacityRow.Init(Opacities, u'/');
    FPositionRow.Init(Positions, u'/');
    Integer N = std::min({FColorRow.ItemCount(), FOpacityRow.ItemCount(), FPositionRow.ItemCount()});
    // An empty list counts as no stops, however many items Init makes of it.
    if (Colors.empty() || Opacities.empty() || Positions.empty()) N = 0;
    if (N < MinStops) {
        FColorRow.Init(String(GradientForeWord) + u"/" + GradientBackWord, u'/');
        FOpacityRow.Init(u"100/100", u'/');
        FPositionRow.Init(u"0/1", u'/');
        N = MinStops;
    }
    // Count() reads the colour row alone, so the other rows must match it: lists of 25, 22 and 23
    // entries all end at 20.
    N = std::min(N, MaxStops);
    for (TRow* R : {&FColorRow, &FOpacityRow, &FPositionRow})
        while (R->ItemCount() > N) R->RemoveItemByIndex(R->ItemCount() - 1);
    FIndex = 0;
    // A preview still open belongs to the old gradient; closing it keeps EndColorPreview from
    // writing its entry into the new one.
    FPreviewOpen = false;
    LayOut();
}

// The left lies 4 pixels before the stop's point, which centres the 9-pixel marker on it. With the
// strip at 10 and a width of 200, position 0.5 gives 100 + 10 - 4 = 106.
Integer TGradientStops::LeftOfPosition(Extended Position) const
{
    const Extended P = std::clamp<Extended>(Position, 0, 1);
    return static_cast<Integer>(std::nearbyint(FWidth * P)) + FStrip.Left - 4;
}

void TGradientStops::LayOut()
{
    FLefts.clear();
    for (Integer i = 0; i < Count(); ++i) FLefts.push_back(LeftOfPosition(PositionOf(i)));
}

void TGradientStops::Select(Integer Index) { FIndex = std::clamp(Index, 0, Count() - 1); }

// The words are resolved at each call, so a changed ForeColor or BackColor takes effect without
// touching the rows.
TColor TGradientStops::ColorOf(Integer i) const
{
    const String E = ColorEntry(i);
    if (E == GradientForeWord) return ForeColor;
    if (E == GradientBackWord) return BackColor;
    return StrToIntDef(E, 0);
}

bool TGradientStops::AddStopAt(Integer X, Integer Y, TColor Color)
{
    if (X < FStrip.Left || X >= FStrip.Right || Y < FStrip.Top || Y >= FStrip.Bottom) return false;
    if (Count() >= MaxStops) return false;
    // The stop is appended to the rows and the markers alike and then selected, because
    // MoveCurrentStop moves only the selected stop.
    FColorRow.AddItem(IntToStr(Color));
    FOpacityRow.AddItem(u"100");
    FPositionRow.AddItem(GradientPositionText(RoundPosition(static_cast<Extended>(X - FStrip.Left) / FWidth)));
    FLefts.push_back(X - 4);
    FIndex = Count() - 1;
    for (Integer k = Count() - 2; k >= 0; --k)
        if (X < FLefts[static_cast<size_t>(k)]) MoveCurrentStop(k);
    return true;
}

void TGradientStops::MoveCurrentStop(Integer Dest)
{
    if (Dest == FIndex || Dest < 0 || Dest >= Count()) return;
    FColorRow.MoveItem(FIndex, Dest);
    FOpacityRow.MoveItem(FIndex, Dest);
    FPositionRow.MoveItem(FIndex, Dest);
    // The markers move like the rows' cells, so that marker i stays stop i.
    const Integer L = FLefts[static_cast<size_t>(FIndex)];
    // L is taken out before it is put back, so Dest counts in the final order; for the last index
    // the insertion point is end(), which is valid.
    FLefts.erase(FLefts.begin() + FIndex);
    FLefts.insert(FLefts.begin() + Dest, L);
    FIndex = Dest;
}

void TGradientStops::DragTo(Integer L)
{
    // These bounds put the marker's centre on the strip's two ends, so the position written below
    // runs from 0 to 1.
    L = std::clamp(L, FStrip.Left - 4, FStrip.Right - 4);
    // Set before the loops, since MoveCurrentStop carries this value along. With lefts 6, 56, 106
    // and a strip at 10 that is 200 wide, dragging stop 0 to 80 gives 80, 56, 106; one move makes
    // it 56, 80, 106, and the position is 74 / 200 = 0.37.
    FLefts[static_cast<size_t>(FIndex)] = L;
    for (Integer i = FIndex - 1; i >= 0; --i)
        if (L < FLefts[static_cast<size_t>(i)]) MoveCurrentStop(i);
    for (Integer j = FIndex + 1; j < Count(); ++j)
        if (FLefts[static_cast<size_t>(j)] < L) MoveCurrentStop(j);
    FPositionRow.GetItem(FIndex)->SetText(
        GradientPositionText(RoundPosition(static_cast<Extended>(L - FStrip.Left + 4) / FWidth)));
}

bool TGradientStops::DeleteCurrent()
{
    if (!CanDelete()) return false;
    // Walking the stop to the end keeps the others in order and lets each list drop its last
    // entry.
    for (Integer i = FIndex + 1; i < Count(); ++i) MoveCurrentStop(i);
    const Integer Last = Count() - 1;
    for (TRow* R : {&FColorRow, &FOpacityRow, &FPositionRow}) R->RemoveItemByIndex(Last);
    FLefts.pop_back();
    FIndex = Count() - 1;
    return true;
}

void TGradientStops::SetCurrentColor(TColor Color) { SetEntry(FIndex, IntToStr(Color)); }

// An entry holds one text, so On also replaces the other word, and Off needs Color because the
// number from before the word is not kept.
void TGradientStops::SetCurrentForeWord(bool On, TColor Color)
{
    SetEntry(FIndex, On ? String(GradientForeWord) : IntToStr(Color));
}

void TGradientStops::SetCurrentBackWord(bool On, TColor Color)
{
    SetEntry(FIndex, On ? String(GradientBackWord) : IntToStr(Color));
}

void TGradientStops::SetCurrentOpacity(Integer Percent)
{
    FOpacityRow.GetItem(FIndex)->SetValue(std::clamp(Percent, 0, 100));
}

// Call once per opening: a second call would remember the previewed colour as the original.
void TGradientStops::BeginColorPreview()
{
    FPreviewOpen = true;
    FPreviewIndex = FIndex;
    FPreviewEntry = ColorEntry(FIndex);
}

void TGradientStops::PreviewColor(TColor Color) { SetEntry(FIndex, IntToStr(Color)); }

bool TGradientStops::EndColorPreview(bool Chosen)
{
    // The index test covers stops deleted meanwhile; a second call finds the preview closed and
    // restores nothing.
    const bool Restore = FPreviewOpen && !Chosen && FPreviewIndex >= 0 && FPreviewIndex < Count();
    // The entry as it was, a word staying a word.
    if (Restore) SetEntry(FPreviewIndex, FPreviewEntry);
    FPreviewOpen = false;
    FPreviewIndex = -1;
    return Restore;
}

// ---------------------------------------------------------------------------

Integer ThumbColumns(Integer PanelWidth, Integer ScrollBarWidth, Integer Pitch)
{
    const Integer C = (PanelWidth - ScrollBarWidth - 5) / Pitch;
    // ThumbPlace divides by this count, so it must not be 0.
    return C > 0 ? C : 1;
}

TPoint ThumbPlace(Integer i, Integer Columns, Integer ScrollPos, Integer Pitch)
{
    return TPoint{(i % Columns) * Pitch, (i / Columns) * Pitch - ScrollPos};
}

Integer ClampPresetIndex(Integer Index, Integer Rows)
{
    // clamp needs ordered bounds, and Rows - 1 would be -1 here.
    if (Rows <= 0) return -1;
    return std::clamp(Index, 0, Rows - 1);
}

Integer AppendGradientPreset(TDataTable& Table, const String& Colors, const String& Opacities,
                             const String& Positions, Integer NameCell, const String& Name)
{
    TRow* Row = Table.AddItem(u",,,,,,,,,,,,,,,,,,,");
    Row->GetItem(GradientPresetCell::Colors)->SetText(Colors);
    Row->GetItem(GradientPresetCell::Opacities)->SetText(Opacities);
    Row->GetItem(GradientPresetCell::Positions)->SetText(Positions);
    if (NameCell >= 0 && NameCell < Row->ItemCount()) Row->GetItem(NameCell)->SetText(Name);
    return Table.ItemCount() - 1;
}

void StoreGradientPreset(TDataTable& Table, Integer Index, const String& Colors, const String& Opacities,
                         const String& Positions, Integer NameCell, const String& Name)
{
    if (Index < 0 || Index >= Table.ItemCount()) return;
    // Short rows grow to 20 cells before the writes below; cells not named here keep their text.
    TRow* Row = Table.GetItem(Index);
    while (Row->ItemCount() < 20) Row->AddItem(String());
    Row->GetItem(GradientPresetCell::Colors)->SetText(Colors);
    Row->GetItem(GradientPresetCell::Opacities)->SetText(Opacities);
    Row->GetItem(GradientPresetCell::Positions)->SetText(Positions);
    if (NameCell >= 0) Row->GetItem(NameCell)->SetText(Name);
}

Integer DeleteGradientPreset(TDataTable& Table, Integer Index)
{
    if (Index >= 0 && Index < Table.ItemCount()) Table.RemoveItemByIndex(Index);
    // Clamped against the count after the removal: deleting row 4 of 5 gives 3, deleting row 1
    // gives 1.
    return ClampPresetIndex(Index, Table.ItemCount());
}
