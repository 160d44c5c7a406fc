// The family names read from a font's name table: every language and
// platform encoding that can be read, each name once, and a damaged table
// read as far as it holds whole records, never beyond its data.
#include <gtest/gtest.h>

#include <cstring>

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
