/*
 * Holds an INI text in memory as sections of lines in file order, and reads and writes values by
 * section and key without regard to case. Loading parses a string list into the sections, and
 * UpdateFile turns them back into text and saves it; the writes in between change memory only. Two
 * indexes speed up the lookups, one from folded section name to position and one in each section
 * from folded key to line. They store positions, so code that removes sections or lines must bring
 * them up to date.
 */
#include "framework/runtime/IniFiles.h"

#include <unordered_set>

namespace {
// Names compare without case: equal names fold to equal texts.
String Folded(const String& Name) { return AnsiLowerCase(Name); }

// S without its leading and trailing blanks, from Begin to End.
String TrimmedPart(const String& S, size_t Begin, size_t End)
{
    while (Begin < End && S[Begin] <= u' ') ++Begin;
    while (End > Begin && S[End - 1] <= u' ') --End;
    return S.substr(Begin, End - Begin);
}
}  // namespace

bool TCustomIniFile::TryIniTextToInt(const String& Text, Integer& Value)
{
    if (Text.size() >= 3 && Text[0] == u'0' && (Text[1] == u'x' || Text[1] == u'X')) {
        String digits = Text.substr(2);
        // Checked here because the text goes on behind a "$": "0x1F" becomes "$1F" and gives 31,
        // while "0x-1" is refused before TryStrToInt sees it.
        for (Char c : digits)
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
        return TryStrToInt(u"$" + digits, Value);
    }
    // The "0x" form is only accepted at the very start.
    for (Char c : Text)
        if (c == u'x' || c == u'X') return false;
    return TryStrToInt(Text, Value);
}

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) const
{
    Integer v;
    return TryIniTextToInt(ReadString(Section, Ident, String()), v) ? v : Default;
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) const
{
    // Any number but 0 reads as true, so "2" is true; text that is no number, such as "yes", gives
    // Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? u"1" : u"0");
}

// ---------------------------------------------------------------------------

TMemIniFile::TMemIniFile(const String& FileName, const TEncoding* Encoding)
    : TCustomIniFile(FileName), FEncoding(Encoding)
{
    LoadValues();
}

void TMemIniFile::LoadValues()
{
    if (!FFileName.empty() && FileExists(FFileName)) {
        TStringList list;
        list.LoadFromFile(FFileName, FEncoding);
        // Keeps the encoding the list reports after loading, so that UpdateFile saves with the
        // same one.
        FEncoding = list.Encoding();
        SetStrings(&list);
    } else {
        Clear();
    }
}

void TMemIniFile::Clear()
{
    FSections.clear();
    FSectionIndex.clear();
}

void TMemIniFile::SetText(const String& Text)
{
    TStringList list;
    list.SetText(Text);
    SetStrings(&list);
}

void TMemIniFile::SetStrings(const TStrings* List)
{
    Clear();
    // Points into FSections, where adding a section may move the others; each header sets it anew
    // before it is used again.
    TSection* current = nullptr;
    for (Integer i = 0, n = List->Count(); i < n; ++i) {
        const String& Line = List->Strings(i);
        // Trimmed in place: a long line is copied once, into what keeps it.
        size_t b = 0, e = Line.size();
        while (b < e && Line[b] <= u' ') ++b;
        while (e > b && Line[e - 1] <= u' ') --e;
        // Blank lines and comments are not kept, so a load followed by UpdateFile drops them from
        // the file.
        if (b == e || Line[b] == u';') continue;
        if (e - b >= 2 && Line[b] == u'[' && Line[e - 1] == u']') {
            const String name = TrimmedPart(Line, b + 1, e - 1);
            current = FindSection(name);
            if (current) {
                // The later occurrence replaces the earlier one.
                current->Lines.clear();
                // The keys go with the lines, since their positions would point past the emptied
                // list. The section keeps its first place and spelling: "[A]" followed later by
                // "[a]" stays "A".
                current->Keys.clear();
            } else {
                current = &AddSection(name);
            }
            continue;
        }
        // Lines before the first header belong to no section and are dropped.
        if (!current) continue;
        // The first "=" splits the line: " k = a=b " gives key "k" and value "a=b". A line without
        // one is kept whole as a non-entry, so GetStrings can write it back.
        const size_t eq = Line.find(u'=', b);
        if (eq == String::npos || eq >= e) current->Add(TLine{false, String(), Line.substr(b, e - b)});
        else current->Add(TLine{true, TrimmedPart(Line, b, eq), TrimmedPart(Line, eq + 1, e)});
    }
}

void TMemIniFile::GetStrings(TStrings* List) const
{
    auto Update = UpdateScope(*List);
    List->Clear();
    for (const TSection& sec : FSections) {
        List->Add(u"[" + sec.Name + u"]");
        for (const TLine& l : sec.Lines) List->Add(l.IsEntry ? l.Key + u"=" + l.Value : l.Value);
        List->Add(String());
    }
}

void TMemIniFile::TSection::Add(TLine Line)
{
    // Taken before the push, the size is the new line's position. With a repeated key the later
    // line takes over the index, though both lines stay.
    if (Line.IsEntry) Keys[Folded(Line.Key)] = Lines.size();
    Lines.push_back(std::move(Line));
}

void TMemIniFile::TSection::IndexKeys()
{
    Keys.clear();
    for (size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].IsEntry) Keys[Folded(Lines[i].Key)] = i;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const String& Section)
{
    auto It = FSectionIndex.find(Folded(Section));
    return It == FSectionIndex.end() ? nullptr : &FSections[It->second];
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const String& Section) const
{
    return const_cast<TMemIniFile*>(this)->FindSection(Section);
}

TMemIniFile::TSection& TMemIniFile::AddSection(const String& Section)
{
    // Section must not be indexed yet, or its earlier entry would become unreachable by name.
    FSectionIndex[Folded(Section)] = FSections.size();
    FSections.push_back(TSection{Section, {}, {}});
    return FSections.back();
}

const TMemIniFile::TLine* TMemIniFile::FindKey(const TSection& S, const String& Ident)
{
    auto It = S.Keys.find(Folded(Ident));
    return It == S.Keys.end() ? nullptr : &S.Lines[It->second];
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const
{
    const TSection* s = FindSection(Section);
    if (!s) return Default;
    const TLine* l = FindKey(*s, Ident);
    return l ? l->Value : Default;
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value)
{
    TSection* s = FindSection(Section);
    if (!s) s = &AddSection(Section);
    if (auto* l = const_cast<TLine*>(FindKey(*s, Ident))) l->Value = Value;
    else s->Add(TLine{true, Ident, Value});
}

bool TMemIniFile::SectionExists(const String& Section) const
{
    const TSection* s = FindSection(Section);
    // A bare header counts as missing here, although ReadSections lists it.
    return s && !s->Lines.empty();
}

bool TMemIniFile::ValueExists(const String& Section, const String& Ident) const
{
    const TSection* s = FindSection(Section);
    return s && FindKey(*s, Ident);
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) const
{
    {
        auto Update = UpdateScope(*Strings);
        Strings->Clear();
        if (const TSection* s = FindSection(Section)) {
            // A repeated key is listed once, at its first place and in its first spelling.
            std::unordered_set<String> seen;
            for (const TLine& l : s->Lines)
                if (l.IsEntry && seen.insert(Folded(l.Key)).second) Strings->Add(l.Key);
        }
    }
}

void TMemIniFile::ReadSections(TStrings* Strings) const
{
    auto Update = UpdateScope(*Strings);
    Strings->Clear();
    for (const TSection& s : FSections) Strings->Add(s.Name);
}

void TMemIniFile::EraseSection(const String& Section)
{
    auto It = FSectionIndex.find(Folded(Section));
    if (It == FSectionIndex.end()) return;
    // Copied first, because erasing the index entry invalidates It.
    const size_t At = It->second;
    FSectionIndex.erase(It);
    FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(At));
    // Sections behind the gap move down by one: with position 1 erased, 2 becomes 1.
    for (auto& [Name, Index] : FSectionIndex)
        if (Index > At) --Index;
}

void TMemIniFile::DeleteKey(const String& Section, const String& Ident)
{
    TSection* s = FindSection(Section);
    if (!s) return;
    if (!FindKey(*s, Ident)) return;
    // Every line with this key goes, or an earlier duplicate would come back as its value.
    std::erase_if(s->Lines, [&](const TLine& l) { return l.IsEntry && AnsiSameText(l.Key, Ident); });
    s->IndexKeys();
}

void TMemIniFile::UpdateFile()
{
    if (FFileName.empty()) return;
    TStringList list;
    GetStrings(&list);
    list.SaveToFile(FFileName, FEncoding);
}

void TMemIniFile::Rename(const String& FileName, bool Reload)
{
    FFileName = FileName;
    // Without Reload the values in memory stay, and the next UpdateFile writes them under the new
    // name.
    if (Reload) LoadValues();
}
