/*
 * Converts custom colours to and from dot-separated decimal text, and builds the property changes
 * for a colour button's hover, tracking and restore. The three builders look the button up in one
 * table and return an empty list when it is absent. Where a colour and a flag go out together, the
 * colour comes first and only the last change carries true.
 */
#include "shell/ColorButtonCore.h"

#include "framework/runtime/SysUtils.h"

namespace ColorButtons {

// "12.-1" gives the values 12 and -1 with a count of 2. Reading stops after sfCustomColorCount
// parts, so text beyond them is ignored and cannot reject the cell.
TsfCustomColors ParseCustomColors(const String& Cell)
{
    TsfCustomColors Colors;
    if (Cell.empty()) return Colors;
    std::array<TColor, sfCustomColorCount> Values{};
    Integer Count = 0;
    size_t Start = 0;
    while (Count < sfCustomColorCount) {
        const size_t Dot = Cell.find(u'.', Start);
        const String Part = Cell.substr(Start, Dot == String::npos ? String::npos : Dot - Start);
        Integer V = 0;
        // A damaged cell offers nothing rather than black swatches.
        if (!TryStrToInt(Part, V)) return TsfCustomColors();
        Values[static_cast<size_t>(Count++)] = V;
        if (Dot == String::npos) break;
        Start = Dot + 1;
    }
    Colors.Set(Values, Count);
    return Colors;
}

String JoinCustomColors(const TsfCustomColors& Colors)
{
    String Text;
    for (Integer I = 0; I < Colors.Count; ++I) {
        if (I > 0) Text += u'.';
        Text += IntToStr(Colors.Values[static_cast<size_t>(I)]);
    }
    return Text;
}

namespace {

// The colour and on/off properties a button previews.
struct TButtonProps {
    MainControl Button;
    const char16_t* Color;
    const char16_t* Flag;  // nullptr: the button has no on/off flag
};
constexpr TButtonProps Props[] = {
    {MainControl::clColor, u"Color", u"IsOutline"},
    {MainControl::clFillColor, u"FillColor", u"IsFill"},
    {MainControl::clFontColor, u"FontColor", nullptr},
    {MainControl::clFontStrokeColor, u"FontStrokeColor", nullptr},
};

const TButtonProps* PropsOf(MainControl Button)
{
    for (const TButtonProps& P : Props)
        if (Button == P.Button) return &P;
    return nullptr;
}

}  // namespace

TChanges HoverChanges(MainControl Button, TColor Color, Integer Index)
{
    // Colour 0 is a real choice up to index 10; above that it changes nothing.
    if (Color == 0 && Index > 10) return {};
    const TButtonProps* P = PropsOf(Button);
    if (!P) return {};
    if (!P->Flag) return {{P->Color, Color, true}};
    TChanges Changes;
    // Index 0 sends just the flag as 0 and leaves the colour alone; index 3 sends the colour, then
    // the flag as -1.
    if (Index > 0) Changes.push_back({P->Color, Color, false});
    Changes.push_back({P->Flag, Index > 0 ? -1 : 0, true});
    return Changes;
}

TChanges TrackChanges(MainControl Button, TColor Color)
{
    const TButtonProps* P = PropsOf(Button);
    if (!P) return {};
    return {{P->Color, Color, true}};
}

TChanges RestoreChanges(MainControl Button, TColor Color, bool DrawMarker)
{
    const TButtonProps* P = PropsOf(Button);
    if (!P) return {};
    if (!P->Flag) return {{P->Color, Color, true}};
    // Both properties are sent even when the flag is off, since a hover may have changed either
    // one.
    return {{P->Color, Color, false}, {P->Flag, DrawMarker ? -1 : 0, true}};
}

}  // namespace ColorButtons
