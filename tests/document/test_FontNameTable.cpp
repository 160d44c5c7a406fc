// The family names read from a font's name table: every language and
// platform encoding that can be read, each name once, and a damaged table
// read as far as it holds whole records, never beyond its data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "document/FontNameTable.h"
#include "framework/runtime/SysUtils.h"

namespace {

constexpr uint16_t Unicode = 0, Mac = 1, Windows = 3;
constexpr uint16_t Family = 1, FullName = 4, Typographic = 16;

struct TRecord {
    uint16_t Platform, Encoding, Language, Id;
    std::vector<Byte> Bytes;
    // A damaged record: its own offset or length instead of the string's.
    int Offset = -1, Length = -1;
};

std::vector<Byte> UTF16BE(const String& S)
{
    std::vector<Byte> B;
    for (Char C : S) {
        B.push_back(static_cast<Byte>(C >> 8));
        B.push_back(static_cast<Byte>(C & 0xFF));
    }
    return B;
}
std::vector<Byte> Ascii(const char* S) { return std::vector<Byte>(S, S + std::strlen(S)); }

// A name table of the records (format 0), the strings stored in their order
// after the records; Count overrides the count the header says.
std::vector<Byte> Table(const std::vector<TRecord>& Records, int Count = -1)
{
    std::vector<Byte> T;
    auto Put = [&](uint16_t V) {
        T.push_back(static_cast<Byte>(V >> 8));
        T.push_back(static_cast<Byte>(V & 0xFF));
    };
    const auto Storage = static_cast<uint16_t>(6 + 12 * Records.size());
    Put(0);
    Put(static_cast<uint16_t>(Count < 0 ? Records.size() : static_cast<size_t>(Count)));
    Put(Storage);
    uint16_t At = 0;
    for (const TRecord& R : Records) {
        Put(R.Platform);
        Put(R.Encoding);
        Put(R.Language);
        Put(R.Id);
        Put(static_cast<uint16_t>(R.Length < 0 ? R.Bytes.size() : static_cast<size_t>(R.Length)));
        Put(static_cast<uint16_t>(R.Offset < 0 ? At : R.Offset));
        At = static_cast<uint16_t>(At + R.Bytes.size());
    }
    for (const TRecord& R : Records) T.insert(T.end(), R.Bytes.begin(), R.Bytes.end());
    return T;
}

String Listed(const std::vector<TFontFamilyName>& Names)
{
    String S;
    for (const TFontFamilyName& N : Names) S += N.Name + u"/" + IntToHex(N.Language, 4) + u";";
    return S;
}

const String Simplified = u"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1", Traditional = u"\u6587\u6CC9\u9A5B\u5FAE\u7C73\u9ED1";

}  // namespace

TEST(FontNameTable, TheFamilyNamesInEveryLanguageThatCanBeRead)
{
    struct TCase {
        const char* What;
        std::vector<TRecord> Records;
        String Expected;
    };
    const std::vector<TCase> Cases = {
        {"a font named in three languages, its Macintosh name first",
         {{Mac, 0, 0, Family, Ascii("WenQuanYi Micro Hei")},
          {Mac, 0, 0, FullName, Ascii("WenQuanYi Micro Hei Regular")},
          {Windows, 1, 0x0404, Family, UTF16BE(Traditional)},
          {Windows, 1, 0x0409, Family, UTF16BE(u"WenQuanYi Micro Hei")},
          {Windows, 1, 0x0409, FullName, UTF16BE(u"WenQuanYi Micro Hei")},
          {Windows, 1, 0x0804, Family, UTF16BE(Simplified)}},
         u"WenQuanYi Micro Hei/0409;" + Traditional + u"/0404;" + Simplified + u"/0804;"},
        {"the typographic family beside the style-linked one; the Unicode platform's names",
         {{Unicode, 3, 0, Family, UTF16BE(u"Face Light")},
          {Windows, 1, 0x0409, Family, UTF16BE(u"Face Light")},
          {Windows, 1, 0x0409, Typographic, UTF16BE(u"Face")},
          {Windows, 10, 0x0407, Typographic, UTF16BE(u"Gesicht")}},
         u"Face Light/0409;Face/0409;Gesicht/0407;"},
        {"names that cannot be read: Roman beyond ASCII, another Macintosh script, odd or no length",
         {{Mac, 0, 0, Family, {'C', 0x8E, 'r', 'e'}},
          {Mac, 25, 33, Family, {0xCE, 0xC4}},
          {Windows, 1, 0x0409, Family, {0, 'A', 0}},
          {Windows, 1, 0x0409, Family, {}},
          {Windows, 1, 0x0409, Family, UTF16BE(u"Kept")}},
         u"Kept/0409;"},
        {"a record whose string reaches past the data, and one past the storage's end",
         {{Windows, 1, 0x0409, Family, UTF16BE(u"Ab"), -1, 400},
          {Windows, 1, 0x0409, Family, UTF16BE(u"Cd"), 60000, -1},
          {Windows, 1, 0x0409, Family, UTF16BE(u"Ef")}},
         u"Ef/0409;"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        const std::vector<Byte> T = Table(C.Records);
        EXPECT_EQ(UTF8Encode(Listed(FontFamilyNames(T.data(), T.size()))), UTF8Encode(C.Expected));
    }
}

// A table cut short, or counting more records than it has, gives what its
// whole records hold (the sanitizers see any read beyond the data).
TEST(FontNameTable, ADamagedTableIsReadAsFarAsItHoldsWholeRecords)
{
    const std::vector<TRecord> Records{{Windows, 1, 0x0409, Family, UTF16BE(u"A")},
                                 {Windows, 1, 0x0409, Typographic, UTF16BE(u"B")}};
    const std::vector<Byte> Whole = Table(Records);
    EXPECT_EQ(Listed(FontFamilyNames(Whole.data(), Whole.size())), u"A/0409;B/0409;");
    // Every length of the table cut short: never a name read past the cut.
    for (size_t Size = 0; Size < Whole.size(); ++Size) {
        const std::vector<Byte> Cut(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Size));
        const String Got = Listed(FontFamilyNames(Cut.data(), Cut.size()));
        EXPECT_TRUE(Got.empty() || Got == u"A/0409;") << Size << " " << UTF8Encode(Got);
    }
    const std::vector<Byte> Counted = Table(Records, 500);
    EXPECT_EQ(Listed(FontFamilyNames(Counted.data(), Counted.size())), u"A/0409;B/0409;");
    EXPECT_TRUE(FontFamilyNames(nullptr, 0).empty());
}

namespace {
// A name as the golden file writes it: printable ASCII as it is, every other
// code unit (and the separators) as \uXXXX.
std::string Escaped(const std::vector<TFontFamilyName>& Names)
{
    std::string S;
    char Unit[8];
    for (const TFontFamilyName& N : Names) {
        for (Char C : N.Name) {
            if (C >= 0x20 && C < 0x7F && C != u'|' && C != u'\\') {
                S += static_cast<char>(C);
            } else {
                std::snprintf(Unit, sizeof Unit, "\\u%04X", static_cast<unsigned>(C));
                S += Unit;
            }
        }
        std::snprintf(Unit, sizeof Unit, "/%04X|", static_cast<unsigned>(N.Language));
        S += Unit;
    }
    return S;
}
}  // namespace

// Names that come again are kept once, where they first stand, with the
// language of the first Windows record giving them, wherever the copies
// stand: every record a copy of every earlier one (a Macintosh name first,
// then a Windows one of it; two Windows ones), and a table of 65,535 records
// naming 1,000 families over and over.
TEST(FontNameTable, ANameGivenAgainIsKeptWhereItFirstStands)
{
    constexpr size_t Count = 6;
    const char* Letters[Count] = {"Na", "Nb", "Nc", "Nd", "Ne", "Nf"};
    for (bool MacFirst : {true, false})
        for (size_t Copy = 1; Copy < Count; ++Copy)
            for (size_t Of = 0; Of < Copy; ++Of) {
                SCOPED_TRACE(std::string(MacFirst ? "Macintosh" : "Windows") + " name, record " +
                             std::to_string(Copy) + " a copy of record " + std::to_string(Of));
                std::vector<TRecord> Records;
                String Expected;
                for (size_t R = 0; R < Count; ++R) {
                    const bool Copied = R == Copy;
                    const char* Name = Letters[Copied ? Of : R];
                    const auto Language = static_cast<uint16_t>(0x0400 + R);
                    if (R == Of && MacFirst) Records.push_back({Mac, 0, 0, Family, Ascii(Name)});
                    else Records.push_back({Windows, 1, Language, Copied ? Typographic : Family, UTF16BE(UTF8ToString(Name))});
                    if (Copied) continue;
                    // The language of the first Windows record giving the name.
                    const uint16_t Kept = R == Of && MacFirst ? static_cast<uint16_t>(0x0400 + Copy) : Language;
                    Expected += UTF8ToString(Name) + u"/" + IntToHex(Kept, 4) + u";";
                }
                const std::vector<Byte> T = Table(Records);
                EXPECT_EQ(UTF8Encode(Listed(FontFamilyNames(T.data(), T.size()))), UTF8Encode(Expected));
            }
    // 65,535 records, record R naming family R % 1,000 in language 0x400 + R.
    // Sixteen bits of offset reach no string after so many records: a name
    // is the first 8 bytes of a record, those of record F naming family F
    // (its words 3, 1, its language, 1).
    std::vector<Byte> T;
    auto Put = [&](size_t V) {
        T.push_back(static_cast<Byte>(V >> 8 & 0xFF));
        T.push_back(static_cast<Byte>(V & 0xFF));
    };
    constexpr size_t Records = 65535, Families = 1000;
    Put(0);
    Put(Records);
    Put(6);
    for (size_t R = 0; R < Records; ++R)
        for (size_t V : {size_t{3}, size_t{1}, 0x400 + R, size_t{1}, size_t{8}, R % Families * 12}) Put(V);
    String Expected;
    for (size_t F = 0; F < Families; ++F)
        Expected += String{3, 1, static_cast<Char>(0x400 + F), 1} + u"/" + IntToHex(0x400 + F, 4) + u";";
    EXPECT_EQ(UTF8Encode(Listed(FontFamilyNames(T.data(), T.size()))), UTF8Encode(Expected));
}

// The name tables of installed fonts (the fuzz target's seeds) read as the
// reader that searched its names one by one read them: the same names, in
// the same order, with the same languages.
TEST(FontNameTable, TheSeedTablesReadAsBefore)
{
    std::ifstream Golden(LM_FONT_NAME_GOLDEN);
    ASSERT_TRUE(Golden) << LM_FONT_NAME_GOLDEN;
    size_t Seeds = 0;
    for (std::string Line; std::getline(Golden, Line);) {
        if (Line.empty() || Line[0] == '#') continue;
        const size_t Space = Line.find(' ');
        ASSERT_NE(Space, std::string::npos) << Line;
        const std::string Seed = Line.substr(0, Space);
        SCOPED_TRACE(Seed);
        std::ifstream In(std::string(LM_FONT_NAME_CORPUS) + "/" + Seed, std::ios::binary);
        ASSERT_TRUE(In) << "the seed is missing";
        const std::vector<Byte> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Escaped(FontFamilyNames(Bytes.data(), Bytes.size())), Line.substr(Space + 1));
        ++Seeds;
    }
    EXPECT_GE(Seeds, 30u);
}
