/*
 * Converts between the texts of a skin INI source and typed values, in both directions.
 * ReadSkinField and WriteSkinField take a codec and an untyped field address and dispatch to the
 * reader or writer of that type; the plain functions can also be called directly. Enumerations
 * share one path: SkinWordsOf supplies a word table, ReadSkinWord turns a word into its index and
 * WriteSkinWord turns the index back. The readers and writers must agree on key names, word order
 * and bit order, so a change to one side needs the same change on the other.
 */
#include "skin/model/SFIniCodecs.h"

#include <algorithm>
#include <array>

namespace {

// The digits of each comma-separated part, the first Count parts only.
template <size_t Count>
std::array<String, Count> DigitParts(const String& Text)
{
    // Parts that are missing stay empty, and digits after the last wanted comma are ignored.
    // Dropped characters do not separate digits: with Count = 2, "1.5, 20px,7" gives "15" and
    // "20".
    std::array<String, Count> parts;
    size_t n = 0;
    for (Char c : Text) {
        if (c == u',') ++n;
        else if (c >= u'0' && c <= u'9' && n < Count) parts[n] += c;
    }
    return parts;
}

// The position of a word is the bit number of its style in TFontStyles, for reading and for
// writing, so the order must not change. No word contains another, which the substring search in
// ReadFontStyles relies on.
constexpr const char16_t* FontStyleWords[] = {u"fsbold", u"fsitalic", u"fsunderline", u"fsstrikeout"};

}  // namespace

TRect ParseRectText(const String& Text)
{
    // The text order is left, top, right, bottom: "10,20,110,45" gives Left 10, Top 20, Right 110
    // and Bottom 45. "10,20" leaves the last two parts empty and fails on the bottom one.
    const auto parts = DigitParts<4>(Text);
    TRect r;
    // Converted last part first, so the error names the first bad part from the end.
    r.Bottom = StrToInt(parts[3]);
    r.Right = StrToInt(parts[2]);
    r.Top = StrToInt(parts[1]);
    r.Left = StrToInt(parts[0]);
    return r;
}

TPoint ParsePointText(const String& Text)
{
    // As in ParseRectText the last part is converted first, so "5" fails on Y before X is looked
    // at.
    const auto parts = DigitParts<2>(Text);
    TPoint p;
    p.Y = StrToInt(parts[1]);
    p.X = StrToInt(parts[0]);
    return p;
}

String RectToText(const TRect& Rect)
{
    return IntToStr(Rect.Left) + u"," + IntToStr(Rect.Top) + u"," + IntToStr(Rect.Right) + u"," +
           IntToStr(Rect.Bottom);
}

String PointToText(const TPoint& Point)
{
    return IntToStr(Point.X) + u"," + IntToStr(Point.Y);
}

void ReadRect(const TCustomIniFile* IniFile, const String& Section, const String& Ident, TRect& Rect)
{
    // A missing key reads as the zero rectangle. Parsing finishes before the assignment, so a
    // conversion error leaves Rect as it was.
    Rect = ParseRectText(IniFile->ReadString(Section, Ident, u"0,0,0,0"));
}

void ReadPoint(const TCustomIniFile* IniFile, const String& Section, const String& Ident, TPoint& Point)
{
    Point = ParsePointText(IniFile->ReadString(Section, Ident, u"0,0"));
}

bool ReadBoolean(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    // A missing key reads as false through the default of 0.
    return IniFile->ReadInteger(Section, Ident, 0) == 1;
}

TFontStyles ReadFontStyles(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    const String value = IniFile->ReadString(Section, Ident, String());
    TFontStyles styles = 0;
    // "fsbold,fsunderline" sets bits 0 and 2, giving 5. Separators play no part, and a text with
    // none of the words gives no style.
    for (size_t i = 0; i < std::size(FontStyleWords); ++i)
        if (value.find(FontStyleWords[i]) != String::npos) styles |= static_cast<TFontStyles>(1 << i);
    return styles;
}

TAlignment ReadAlignment(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    // The index of a word in its table is the value of the enumeration, which is why the Byte can
    // be cast directly. The empty TAlignment only selects the overload of SkinWordsOf; the three
    // readers below work the same way.
    return static_cast<TAlignment>(ReadSkinWord(IniFile, Section, Ident, SkinWordsOf(TAlignment{})));
}

TsfStretchType ReadStretchType(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    return static_cast<TsfStretchType>(ReadSkinWord(IniFile, Section, Ident, SkinWordsOf(TsfStretchType{})));
}

TMorphKind ReadMorphKind(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    return static_cast<TMorphKind>(ReadSkinWord(IniFile, Section, Ident, SkinWordsOf(TMorphKind{})));
}

TsfInActiveEffect ReadInActiveEffect(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    return static_cast<TsfInActiveEffect>(ReadSkinWord(IniFile, Section, Ident, SkinWordsOf(TsfInActiveEffect{})));
}

void ReadTextLines(const TCustomIniFile* IniFile, const String& Section, const String& Ident, TStrings* Strings)
{
    // For Ident "hint" the count is under "hintlinecount" and the lines under "hintline0",
    // "hintline1" and so on. A line whose key is missing is still added, as an empty string, so
    // indexes keep matching. A zero or negative count adds nothing.
    const Integer count = std::min(IniFile->ReadInteger(Section, Ident + u"linecount", 0), MaxSkinListCount);
    for (Integer i = 0; i < count; ++i) Strings->Add(IniFile->ReadString(Section, Ident + u"line" + IntToStr(i), String()));
}

void ReadIndexedList(const TCustomIniFile* IniFile, const String& Section, const String& Ident, TStrings* Strings)
{
    // Only the count key carries Ident; the entries are under "0", "1" and so on. Two such lists
    // in one section would therefore read the same entries.
    const Integer count = std::min(IniFile->ReadInteger(Section, Ident + u"count", 0), MaxSkinListCount);
    for (Integer i = 0; i < count; ++i) Strings->Add(IniFile->ReadString(Section, IntToStr(i), String()));
}

void WriteRect(TCustomIniFile* IniFile, const String& Section, const String& Ident, const TRect& Rect)
{
    IniFile->WriteString(Section, Ident, RectToText(Rect));
}

void WritePoint(TCustomIniFile* IniFile, const String& Section, const String& Ident, const TPoint& Point)
{
    IniFile->WriteString(Section, Ident, PointToText(Point));
}

void WriteBoolean(TCustomIniFile* IniFile, const String& Section, const String& Ident, bool Flag)
{
    // Writes the one number that ReadBoolean takes as true, or 0.
    IniFile->WriteInteger(Section, Ident, Flag ? 1 : 0);
}

void WriteFontStyles(TCustomIniFile* IniFile, const String& Section, const String& Ident, TFontStyles Styles)
{
    // Words are joined in table order, whatever order the styles were set in: 5 gives
    // "fsbold,fsunderline". With no style set the key is still written, with an empty value.
    String value;
    for (size_t i = 0; i < std::size(FontStyleWords); ++i) {
        if (!(Styles & (1 << i))) continue;
        if (!value.empty()) value += u',';
        value += FontStyleWords[i];
    }
    IniFile->WriteString(Section, Ident, value);
}

void WriteAlignment(TCustomIniFile* IniFile, const String& Section, const String& Ident, TAlignment Alignment)
{
    WriteSkinWord(IniFile, Section, Ident, SkinWordsOf(TAlignment{}), Alignment);
}

void WriteStretchType(TCustomIniFile* IniFile, const String& Section, const String& Ident, TsfStretchType Value)
{
    WriteSkinWord(IniFile, Section, Ident, SkinWordsOf(TsfStretchType{}), Value);
}

void WriteMorphKind(TCustomIniFile* IniFile, const String& Section, const String& Ident, TMorphKind Value)
{
    WriteSkinWord(IniFile, Section, Ident, SkinWordsOf(TMorphKind{}), Value);
}

void WriteInActiveEffect(TCustomIniFile* IniFile, const String& Section, const String& Ident, TsfInActiveEffect Value)
{
    WriteSkinWord(IniFile, Section, Ident, SkinWordsOf(TsfInActiveEffect{}), Value);
}

void WriteTextLines(TCustomIniFile* IniFile, const String& Section, const String& Ident, const TStrings* Strings)
{
    // The keys must be built exactly as in ReadTextLines, with indexes from 0. This function does
    // not erase line keys left by a longer list, but the reader stops at the count.
    IniFile->WriteInteger(Section, Ident + u"linecount", Strings->Count());
    for (Integer i = 0; i < Strings->Count(); ++i)
        IniFile->WriteString(Section, Ident + u"line" + IntToStr(i), Strings->Strings(i));
}

void WriteIndexedList(TCustomIniFile* IniFile, const String& Section, const String& Ident, const TStrings* Strings)
{
    // Entries go under bare indexes, so a second list written to the same section would overwrite
    // the first one's entries.
    IniFile->WriteInteger(Section, Ident + u"count", Strings->Count());
    for (Integer i = 0; i < Strings->Count(); ++i) IniFile->WriteString(Section, IntToStr(i), Strings->Strings(i));
}

// These names go into the set without the Trim that Take applies, so they must be listed without
// surrounding blanks. Take then returns false for each of them, in any letter case.
TSkinSectionsWritten::TSkinSectionsWritten()
    : FNames({u"VERSION", u"PICTURES", u"CURSORS", u"FORMINFO", u"POPUPWINDOW", u"LAYERFRAME", u"HINTWINDOW",
              u"SKINAREAS", u"SKINCOLORS", u"SKINOBJECTS", u"SKINCONTROLS"})
{
}

// The set treats two names as equal when neither sorts before the other. Comparing without case
// thus makes "Menu" and "MENU" one entry, so the second insert fails and Take returns false.
bool TSkinSectionsWritten::TLess::operator()(const String& A, const String& B) const
{
    return AnsiCompareText(A, B) < 0;
}

// The reader trims a section's name of blanks and control characters, so
// "c2" and "c2 " are one section to it.
bool TSkinSectionsWritten::Take(const String& Section) { return FNames.insert(Trim(Section)).second; }

bool IsSkinIniFile(const TCustomIniFile* IniFile)
{
    // One missing section is enough to reject the source. The other fixed sections that
    // TSkinSectionsWritten knows, such as "CURSORS" or "HINTWINDOW", are not required here.
    for (const char16_t* section : {u"VERSION", u"PICTURES", u"FORMINFO", u"SKINOBJECTS", u"SKINCONTROLS"})
        if (!IniFile->SectionExists(section)) return false;
    return true;
}

// ---------------------------------------------------------------------------

const TSkinWords& SkinWordsOf(TsfStretchType)
{
    // In each table the words follow the enumeration's values, then come the value for a missing
    // key and the value for unknown text. An initializer_list does not own its words; their array
    // lives as long as the object initialised from the braces, so these tables must stay static
    // for the returned reference to remain usable.
    static const TSkinWords w{{u"stfull", u"sthorz", u"stvert"}, sfstFull, sfstHorz};
    return w;
}

const TSkinWords& SkinWordsOf(TMorphKind)
{
    // Missing and unknown words both mean mkDefault here, unlike in most of the other tables.
    static const TSkinWords w{{u"mkdefault", u"mkgradient", u"mkleftgradient", u"mkrightgradient", u"mkleftslide",
                               u"mkrightslide", u"mkpush"},
                              mkDefault,
                              mkDefault};
    return w;
}

const TSkinWords& SkinWordsOf(TsfInActiveEffect)
{
    // A missing key gives ieBrightness, but a misspelt word gives ieGrayScale.
    static const TSkinWords w{
        {u"iebrightness", u"iedarkness", u"iegrayscale", u"ienoise", u"iesplitblur", u"ieinvert"},
        ieBrightness,
        ieGrayScale};
    return w;
}

const TSkinWords& SkinWordsOf(TAlignment)
{
    // A missing key centres, while unknown text aligns right. The words run left, right, centre,
    // so "tacenter" has index 2.
    static const TSkinWords w{{u"taleftjustify", u"tarightjustify", u"tacenter"}, taCenter, taRightJustify};
    return w;
}

const TSkinWords& SkinWordsOf(TFramesPlacement)
{
    // Any text other than "fphorizontal" ends up vertical; only that word or a missing key gives
    // horizontal.
    static const TSkinWords w{{u"fphorizontal", u"fpvertical"}, fpHorizontal, fpVertical};
    return w;
}

const TSkinWords& SkinWordsOf(TRegulatorKind)
{
    // A missing key gives rkRound, unknown text rkVertical.
    static const TSkinWords w{{u"rkround", u"rkhorizontal", u"rkvertical"}, rkRound, rkVertical};
    return w;
}

const TSkinWords& SkinWordsOf(TGaugeKind)
{
    static const TSkinWords w{{u"gkhorizontal", u"gkvertical"}, gkHorizontal, gkVertical};
    return w;
}

const TSkinWords& SkinWordsOf(TStdCommand)
{
    // Unknown text becomes cmMinimizeToTray rather than cmDefault, which stands for a missing key
    // only.
    static const TSkinWords w{{u"cmclose", u"cmmaximize", u"cmminimize", u"cmsysmenu", u"cmdefault", u"cmrollup",
                               u"cmminimizetotray"},
                              cmDefault,
                              cmMinimizeToTray};
    return w;
}

Byte ReadSkinWord(const TCustomIniFile* IniFile, const String& Section, const String& Ident, const TSkinWords& Words)
{
    // The word of the Absent value serves as the default text, so a missing key matches in the
    // loop below and comes back as Absent. Absent must therefore be a valid index into Words. For
    // an alignment, a missing key reads as "tacenter" and returns 2.
    const String value = IniFile->ReadString(Section, Ident, Words.Words.begin()[Words.Absent]);
    Byte i = 0;
    for (const char16_t* word : Words.Words) {
        if (value == word) return i;
        ++i;
    }
    // Reached when no word matches exactly; a difference in letter case, as in "taCenter", is
    // enough.
    return Words.Other;
}

void WriteSkinWord(TCustomIniFile* IniFile, const String& Section, const String& Ident, const TSkinWords& Words,
                   Byte Value)
{
    // A value outside the enumeration (never made by a reader) writes the word of "any other text".
    const Byte v = Value < Words.Words.size() ? Value : Words.Other;
    // Indexing goes through begin() because initializer_list has no subscript operator. Other must
    // be a valid index too, as it replaces a value past the end.
    IniFile->WriteString(Section, Ident, Words.Words.begin()[v]);
}

// ---------------------------------------------------------------------------

namespace {
// Field must point to an object of exactly type E, since the cast from void* checks nothing. The
// switch in ReadSkinField keeps this by pairing each codec with its type.
template <class E>
void ReadWord(const TCustomIniFile* F, const String& S, const String& K, void* Field)
{
    *static_cast<E*>(Field) = static_cast<E>(ReadSkinWord(F, S, K, SkinWordsOf(E{})));
}
template <class E>
void WriteWord(TCustomIniFile* F, const String& S, const String& K, const void* Field)
{
    // The value is narrowed to a Byte, as WriteSkinWord uses it as an index into the word table.
    WriteSkinWord(F, S, K, SkinWordsOf(E{}), static_cast<Byte>(*static_cast<const E*>(Field)));
}
}  // namespace

// Default is used only by the Integer codec and TextDefault only by Text; the other kinds fall
// back as their own readers decide. Field must be the address of an object of the type that Codec
// names, as TSkinKey::AddressIn returns it. A codec without a case would leave the field
// untouched.
void ReadSkinField(const TCustomIniFile* F, const String& S, const char16_t* Key, TSkinCodec Codec, Integer Default,
                   const char16_t* TextDefault, void* Field)
{
    const String K = Key;
    switch (Codec) {
    case TSkinCodec::Integer: *static_cast<Integer*>(Field) = F->ReadInteger(S, K, Default); break;
    case TSkinCodec::Boolean: *static_cast<bool*>(Field) = ReadBoolean(F, S, K); break;
    case TSkinCodec::Text: *static_cast<String*>(Field) = F->ReadString(S, K, TextDefault); break;
    case TSkinCodec::Rect: ReadRect(F, S, K, *static_cast<TRect*>(Field)); break;
    case TSkinCodec::Point: ReadPoint(F, S, K, *static_cast<TPoint*>(Field)); break;
    case TSkinCodec::FontStyles: *static_cast<TFontStyles*>(Field) = ReadFontStyles(F, S, K); break;
    // The other cases assign their field, but this one appends to it. Loading twice into the same
    // object doubles the lines unless the caller empties the list in between.
    case TSkinCodec::Lines: ReadTextLines(F, S, K, static_cast<TStringList*>(Field)); break;
    case TSkinCodec::Alignment: ReadWord<TAlignment>(F, S, K, Field); break;
    case TSkinCodec::StretchType: ReadWord<TsfStretchType>(F, S, K, Field); break;
    case TSkinCodec::InActiveEffect: ReadWord<TsfInActiveEffect>(F, S, K, Field); break;
    case TSkinCodec::MorphKind: ReadWord<TMorphKind>(F, S, K, Field); break;
    case TSkinCodec::FramesPlacement: ReadWord<TFramesPlacement>(F, S, K, Field); break;
    case TSkinCodec::RegulatorKind: ReadWord<TRegulatorKind>(F, S, K, Field); break;
    case TSkinCodec::GaugeKind: ReadWord<TGaugeKind>(F, S, K, Field); break;
    case TSkinCodec::StdCommand: ReadWord<TStdCommand>(F, S, K, Field); break;
    }
}

// Takes no defaults, because a value is written even when it equals its default. The cases must
// mirror those of ReadSkinField: a new codec needs a case in both switches and in
// TSkinKey::AddressIn, and a TSkinCodecOf entry for its type.
void WriteSkinField(TCustomIniFile* F, const String& S, const char16_t* Key, TSkinCodec Codec, const void* Field)
{
    const String K = Key;
    switch (Codec) {
    case TSkinCodec::Integer: F->WriteInteger(S, K, *static_cast<const Integer*>(Field)); break;
    case TSkinCodec::Boolean: WriteBoolean(F, S, K, *static_cast<const bool*>(Field)); break;
    case TSkinCodec::Text: F->WriteString(S, K, *static_cast<const String*>(Field)); break;
    case TSkinCodec::Rect: WriteRect(F, S, K, *static_cast<const TRect*>(Field)); break;
    case TSkinCodec::Point: WritePoint(F, S, K, *static_cast<const TPoint*>(Field)); break;
    case TSkinCodec::FontStyles: WriteFontStyles(F, S, K, *static_cast<const TFontStyles*>(Field)); break;
    case TSkinCodec::Lines: WriteTextLines(F, S, K, static_cast<const TStringList*>(Field)); break;
    case TSkinCodec::Alignment: WriteWord<TAlignment>(F, S, K, Field); break;
    case TSkinCodec::StretchType: WriteWord<TsfStretchType>(F, S, K, Field); break;
    case TSkinCodec::InActiveEffect: WriteWord<TsfInActiveEffect>(F, S, K, Field); break;
    case TSkinCodec::MorphKind: WriteWord<TMorphKind>(F, S, K, Field); break;
    case TSkinCodec::FramesPlacement: WriteWord<TFramesPlacement>(F, S, K, Field); break;
    case TSkinCodec::RegulatorKind: WriteWord<TRegulatorKind>(F, S, K, Field); break;
    case TSkinCodec::GaugeKind: WriteWord<TGaugeKind>(F, S, K, Field); break;
    case TSkinCodec::StdCommand: WriteWord<TStdCommand>(F, S, K, Field); break;
    }
}
