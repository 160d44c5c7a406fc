/*
 * Checks the INI reader and writer held in memory: which lines count as keys, how text becomes
 * integers, what an update writes to disk, and that time and memory stay in proportion to the
 * input. Most tests fill a TMemIniFile with SetText and query it directly. The two that use a file
 * write it, open it again in a second object and delete it at the end. Look-ups deliberately use
 * other letter case than the text, since sections and keys match without regard to it.
 */
#include <gtest/gtest.h>

#include "HeapPeak.h"
#include "framework/runtime/IniFiles.h"

namespace {
// The expected lists and values below depend on the order and spelling of these lines, so a new
// key in [ Button ] also has to be added to the key list.
const char16_t* Sample =
    u"lost=before any section\r\n"
    u"  [ Button ]  \r\n"
    u"; a comment=1\r\n"
    u"SkinRect = 1,2,3,4 \r\n"
    u"fontname=\r\n"
    u"a=b=c\r\n"
    u"dup=first\r\n"
    u"dup=second\r\n"
    u"no equals sign here\r\n"
    u"hex=0x10\r\n"
    u"HEX2=0X1f\r\n"
    u"dollar=$20\r\n"
    u"neg= -5\r\n"
    u"bad=abc\r\n"
    u"one=01\r\n"
    u"colour=-16777201\r\n"
    u"\r\n"
    u"[only comment]\r\n"
    u";nothing\r\n"
    u"[bare]\r\n"
    u"just a line\r\n"
    u"[twice]\r\n"
    u"old=1\r\n"
    u"[TWICE]\r\n"
    u"new=2\r\n";
}  // namespace

TEST(IniFiles, ReadingRules)
{
    TMemIniFile ini(u"");
    ini.SetText(Sample);
    // The default is a text that occurs nowhere in the sample, so a missing key can be told from
    // one with an empty value.
    struct { const char16_t *sec, *key, *value; } reads[] = {
        {u"button", u"skinrect", u"1,2,3,4"},   // case-insensitive, trimmed
        {u"BUTTON", u"fontname", u""},          // empty value is not missing
        {u"button", u"a", u"b=c"},              // split at the first "="
        {u"button", u"dup", u"second"},         // the later key wins
        {u"button", u"no equals sign here", u"<default>"},
        {u"button", u"; a comment", u"<default>"},
        {u"button", u"lost", u"<default>"},
        {u"twice", u"old", u"<default>"},       // the later section replaces the earlier
        {u"twice", u"new", u"2"},
        {u"missing", u"x", u"<default>"}};
    for (auto& r : reads) EXPECT_EQ(ini.ReadString(r.sec, r.key, u"<default>"), r.value) << String(r.key).size();

    // 77 is the default and comes back for a missing key, an empty value and text that is no
    // number. The colour shows the 32-bit pattern: -16777216 is 0xFF000000, and 15 more gives
    // 0xFF00000F.
    struct { const char16_t* key; Integer value; } ints[] = {
        {u"hex", 16}, {u"hex2", 31}, {u"dollar", 32}, {u"neg", -5}, {u"bad", 77}, {u"fontname", 77},
        {u"one", 1}, {u"colour", static_cast<Integer>(0xFF00000F)}, {u"missing", 77}};
    for (auto& r : ints) EXPECT_EQ(ini.ReadInteger(u"Button", r.key, 77), r.value) << String(r.key).size();
    EXPECT_TRUE(ini.ReadBool(u"Button", u"one", false));
    // "abc" is no number, so the default decides.
    EXPECT_TRUE(ini.ReadBool(u"Button", u"bad", true));

    EXPECT_TRUE(ini.SectionExists(u"button"));
    EXPECT_TRUE(ini.SectionExists(u"bare"));            // a line without "=" counts
    EXPECT_FALSE(ini.SectionExists(u"only comment"));   // comments do not
    EXPECT_FALSE(ini.SectionExists(u"nowhere"));
    EXPECT_TRUE(ini.ValueExists(u"button", u"FONTNAME"));

    TStringList keys;
    ini.ReadSection(u"button", &keys);
    // Keys come in file order with their own spelling. A repeated key is listed once, and comments
    // and lines without "=" are left out.
    EXPECT_EQ(keys.CommaText(), u"SkinRect,fontname,a,dup,hex,HEX2,dollar,neg,bad,one,colour");
    ini.ReadSections(&keys);
    // A section holding just comments is listed here although SectionExists denies it. A repeated
    // section keeps its first spelling.
    EXPECT_EQ(keys.CommaText(), u"Button,\"only comment\",bare,twice");
}

TEST(IniFiles, IntegerRule)
{
    // The 0x form must start at the first character, with no sign or blank before it, while plain
    // decimals may have leading blanks. Eight hex digits fill all 32 bits, so 0xFFFFFFFF is -1,
    // and a ninth is refused.
    struct { const char16_t* text; bool ok; Integer v; } cases[] = {
        {u"0x10", true, 16}, {u"0x", false, 0}, {u"0xG", false, 0}, {u"-0x10", false, 0},
        {u" 0x10", false, 0}, {u"0xFFFFFFFF", true, -1}, {u"0x100000000", false, 0},
        {u"12", true, 12}, {u"  12", true, 12}, {u"$ff", true, 255}, {u"", false, 0}, {u"1.0", false, 0}};
    for (auto& c : cases) {
        Integer v = 0;
        EXPECT_EQ(TCustomIniFile::TryIniTextToInt(c.text, v), c.ok) << String(c.text).size();
        if (c.ok) {
            EXPECT_EQ(v, c.v);
        }
    }
}

TEST(IniFiles, WritingEditingAndFileRoundTrip)
{
    String name = GetTempDirectory() + u"lm_ini_" + IntToStr(Random(1000000)) + u".ini";
    {
        TMemIniFile ini(name);
        ini.WriteString(u"VERSION", u"skinname", u"Rire");
        ini.WriteInteger(u"VERSION", u"ver", 2);
        ini.WriteBool(u"opts", u"flag", true);
        ini.WriteString(u"opts", u"gone", u"x");
        ini.WriteString(u"erase", u"k", u"v");
        ini.WriteString(u"version", u"SKINNAME", u"Other");  // same key, other case: replaced
        ini.DeleteKey(u"opts", u"gone");
        ini.EraseSection(u"ERASE");
        // Puts the edits on disk, where the plain string list below can read the exact text.
        ini.UpdateFile();
    }
    TStringList text;
    text.LoadFromFile(name);
    // Replacing a value through another spelling keeps the key's first spelling and its place.
    // Each section is followed by an empty line.
    EXPECT_EQ(text.Text(), u"[VERSION]\r\nskinname=Other\r\nver=2\r\n\r\n[opts]\r\nflag=1\r\n\r\n");
    TMemIniFile again(name);
    EXPECT_EQ(again.ReadInteger(u"version", u"ver", 0), 2);
    EXPECT_TRUE(again.ReadBool(u"OPTS", u"flag", false));
    EXPECT_FALSE(again.SectionExists(u"erase"));
    EXPECT_TRUE(DeleteFile(name));
}

TEST(IniFiles, UnicodeFileKeepsItsEncoding)
{
    String name = GetTempDirectory() + u"lm_ini_u_" + IntToStr(Random(1000000)) + u".ini";
    {
        TStringList l;
        l.Add(u"[皮肤]");
        l.Add(u"名称=简洁");
        // Saved as UTF-8 so that the reader has an encoding to detect. UpdateFile must write in
        // that same encoding, or the added characters could be lost in an ANSI code page.
        l.SaveToFile(name, TEncoding::UTF8());
    }
    TMemIniFile ini(name);
    EXPECT_EQ(ini.ReadString(u"皮肤", u"名称", u""), u"简洁");
    ini.WriteString(u"皮肤", u"作者", u"我");
    ini.UpdateFile();
    TMemIniFile again(name);
    EXPECT_EQ(again.ReadString(u"皮肤", u"作者", u""), u"我");
    EXPECT_EQ(again.Encoding(), TEncoding::UTF8());
    EXPECT_TRUE(DeleteFile(name));
}

// Sections and keys are found by hashing: a skin of 50,000 one-key sections,
// 20,000 empty ones (a minute before) or one section of 20,000 keys reads
// back in proportion to its text.
TEST(IniFiles, ManySectionsAndKeysReadInProportionToTheText)
{
    const Integer Sections = 50000, Keys = 20000;
    String Text;
    for (Integer i = 0; i < Sections; ++i) Text += u"[s" + IntToStr(i) + u"]\r\nk=" + IntToStr(i) + u"\r\n";
    for (Integer i = 0; i < 20000; ++i) Text += u"[empty" + IntToStr(i) + u"]\r\n";
    Text += u"[many]\r\n";
    for (Integer i = 0; i < Keys; ++i) Text += u"key" + IntToStr(i) + u"=" + IntToStr(i) + u"\r\n";
    TMemIniFile ini(u"");
    ini.SetText(Text);
    // Every seventh section is enough to notice a slow look-up, and asserting stops at the first
    // wrong one instead of reporting thousands.
    for (Integer i = 0; i < Sections; i += 7)
        ASSERT_EQ(ini.ReadInteger(u"S" + IntToStr(i), u"K", -1), i);
    EXPECT_FALSE(ini.SectionExists(u"empty19999"));
    EXPECT_TRUE(ini.ValueExists(u"MANY", u"KEY19999"));
    TStringList List;
    ini.ReadSections(&List);
    // Empty sections are listed too: 50000 + 20000 + 1 = 70001, although SectionExists just denied
    // one of them.
    EXPECT_EQ(List.Count(), Sections + 20000 + 1);
    ini.ReadSection(u"many", &List);
    ASSERT_EQ(List.Count(), Keys);
    EXPECT_EQ(List.Strings(Keys - 1), u"key19999");
    // Writing and erasing keep the look-up right.
    ini.EraseSection(u"s0");
    ini.WriteString(u"S1", u"k", u"changed");
    ini.DeleteKey(u"many", u"key5");
    EXPECT_EQ(ini.ReadString(u"s2", u"k", String()), u"2");
    EXPECT_EQ(ini.ReadString(u"s1", u"K", String()), u"changed");
    EXPECT_FALSE(ini.SectionExists(u"s0"));
    EXPECT_FALSE(ini.ValueExists(u"many", u"key5"));
    EXPECT_TRUE(ini.ValueExists(u"many", u"key6"));
}

// A settings line of 20 MB (ten million characters) is read with memory in
// proportion to it: a few copies of the line at most.
TEST(IniFiles, ALongLineTakesMemoryInProportion)
{
    const size_t Chars = 10000000;
    String Line = u"[big]\r\nvalue=";
    Line.append(Chars, u'x');
    Line += u"\r\n";
    // About ten million characters of two bytes each, so the limit of five times this is roughly
    // 100 MB.
    const size_t TextBytes = Line.size() * sizeof(Char);
    {
        // Taken once Line is built, so the growth measured is that of parsing and of the string
        // ReadString returns.
        const size_t Before = HeapPeak::Mark();
        TMemIniFile ini(u"");
        ini.SetText(Line);
        EXPECT_EQ(ini.ReadString(u"big", u"value", String()).size(), Chars);
        EXPECT_LE(HeapPeak::Peak - Before, 5 * TextBytes);
    }
}
