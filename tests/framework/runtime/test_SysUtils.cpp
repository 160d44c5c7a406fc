/*
 * Checks the runtime's conversions, formatting, string, date, file-name, file-search and code page
 * routines against fixed expected results. Many tests run a table of inputs through one routine;
 * bad input is expected to give a false return, a default or an EConvertError, depending on the
 * routine called. String positions count from 1, and dates are day numbers from 30 December 1899.
 * The file search test builds its own directory and removes it at the end. The locale test changes
 * the process environment and must put it back, because tests that follow in the same process
 * would see the change.
 */
#include <gtest/gtest.h>

#include "AnsiCodePage.h"
#include "framework/runtime/SysUtils.h"

TEST(SysUtils, StrToIntFamily)
{
    // Hexadecimal needs a $ or 0x prefix, so 1F alone fails. A hex value may fill all 32 bits,
    // which makes $FFFFFFFF equal -1, while $100000000 needs a 33rd bit and is refused. Decimal
    // input must fit the signed range, so 2147483648 fails although -2147483648 passes. Leading
    // blanks are accepted and trailing ones are not.
    struct { const char16_t* s; bool ok; Integer v; } cases[] = {
        {u"0", true, 0}, {u"42", true, 42}, {u"-42", true, -42}, {u"+7", true, 7},
        {u"$1F", true, 31}, {u"0x1F", true, 31}, {u"0X1f", true, 31}, {u"-$10", true, -16},
        {u"$FFFFFFFF", true, -1}, {u"2147483647", true, 2147483647}, {u"-2147483648", true, INT32_MIN},
        {u"  12", true, 12},
        {u"2147483648", false, 0}, {u"1F", false, 0}, {u"", false, 0}, {u"$", false, 0},
        {u"12 ", false, 0}, {u"1.5", false, 0}, {u"$100000000", false, 0}, {u"-", false, 0}};
    for (auto& c : cases) {
        Integer v = -999;
        EXPECT_EQ(TryStrToInt(c.s, v), c.ok) << String(c.s).size();
        // The value is compared only on success; what v holds after a failed conversion is left
        // open.
        if (c.ok) {
            EXPECT_EQ(v, c.v);
        }
    }
    EXPECT_EQ(StrToIntDef(u"$1F", 0), 31);
    EXPECT_EQ(StrToIntDef(u"0x1F", 0), 31);
    // The default 7 differs from anything a partial parse of 1F would give, such as 1, or 31 if it
    // were read as hex.
    EXPECT_EQ(StrToIntDef(u"1F", 7), 7);
    try {
        StrToInt(u"x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'x' is not a valid integer value");
    }
    // The magnitude 9223372036854775808 does not fit a positive Int64, so a parser that collects
    // the digits first and negates afterwards would overflow here.
    EXPECT_EQ(StrToInt64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(IntToStr(-123), u"-123");
    EXPECT_EQ(IntToStr(INT64_MIN), u"-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), u"00FF");
    // The digit count is a minimum, not a limit, and the argument is treated as 64 bits wide: -1
    // gives sixteen F digits although two were asked for.
    EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFFFFFFFFFF");
}

TEST(SysUtils, FloatsWriteWithPointAndReadBoth)
{
    // Values are written with up to 15 significant digits. 123456789012345 has exactly 15 and
    // stays plain, while 1e15 would need 16 and switches to an exponent. On the small side 0.0001
    // is still plain and 0.00001 becomes 1E-5.
    struct { double v; const char16_t* s; } w[] = {
        {0, u"0"}, {1.5, u"1.5"}, {-1.5, u"-1.5"}, {0.1, u"0.1"}, {1.0 / 3, u"0.333333333333333"},
        {100, u"100"}, {1e15, u"1E15"}, {123456789012345.0, u"123456789012345"}, {0.0001, u"0.0001"},
        {0.00001, u"1E-5"}, {1.25e-10, u"1.25E-10"}, {2.0 / 3, u"0.666666666666667"}};
    for (auto& c : w) EXPECT_EQ(FloatToStr(c.v), c.s) << c.v;
    EXPECT_EQ(FloatToStrF(2.345, ffFixed, 15, 2), u"2.35");  // 2.345 is stored a little above
    // 2.5 is stored exactly, so this is a true tie and goes to the even digit, 2.
    EXPECT_EQ(FloatToStrF(2.5, ffFixed, 15, 0), u"2");
    // The result rounds to zero and must lose its minus sign, not come out as -0.00.
    EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2), u"0.00");
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2), u"1,234,567.89");

    Extended v;
    EXPECT_TRUE(TryStrToFloat(u"1.5", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(TryStrToFloat(u"1,5", v));
    EXPECT_EQ(v, 1.5);
    // Blanks are allowed on both sides here, unlike in TryStrToInt, which refuses a trailing one.
    EXPECT_TRUE(TryStrToFloat(u" -2.5E3 ", v));
    EXPECT_EQ(v, -2500);
    // The C library's strtod accepts inf, nan and 0x10, so a conversion resting on it has to
    // reject these itself.
    for (const char16_t* bad : {u"", u"abc", u"1.5x", u"inf", u"nan", u"--1", u"1.2.3", u"0x10"})
        EXPECT_FALSE(TryStrToFloat(bad, v)) << String(bad).size();
    EXPECT_THROW(StrToFloat(u"x"), EConvertError);
}

TEST(SysUtils, FormatSubset)
{
    // A width of 5 pads with blanks on the left, a minus sign moves the padding to the right, and
    // a precision of 3 pads with zeros.
    EXPECT_EQ(Format(u"%d|%5d|%-5d|%.3d", {7, 7, 7, 7}), u"7|    7|7    |007");
    EXPECT_EQ(Format(u"%s and %s and %s", {u"a", String(u"b"), "c"}), u"a and b and c");
    // The Integer -1 is printed from its 32 bits, giving eight F digits, where IntToHex gives
    // sixteen.
    EXPECT_EQ(Format(u"%x %.4x %X", {255, 255, -1}), u"FF 00FF FFFFFFFF");
    // 2.25 and 2.5 are exact in binary, so both are ties and go to the even digit: 2.2 and 2.
    EXPECT_EQ(Format(u"%f %.1f %.0f", {1.5, 2.25, 2.5}), u"1.50 2.2 2");
    EXPECT_EQ(Format(u"%n %0.2n %.0n", {1234567.5, 1000.0, 999.0}), u"1,234,567.50 1,000.00 999");
    EXPECT_EQ(Format(u"%e", {1234.5}), u"1.23450000000000E+003");
    EXPECT_EQ(Format(u"%g", {0.5}), u"0.5");
    // The number before the colon picks the argument, counted from 0. A doubled percent sign takes
    // no argument.
    EXPECT_EQ(Format(u"%1:s %0:s %%", {u"a", u"b"}), u"b a %");
    // The star takes the width from the argument list before the value: 4 is the width and 1 is
    // the number.
    EXPECT_EQ(Format(u"%*d", {4, 1}), u"   1");
    EXPECT_EQ(Format(u"List index out of bounds (%d)", {-1}), u"List index out of bounds (-1)");
    // A wrong argument type, a missing argument and a percent sign with no conversion after it
    // must raise, not yield partial text.
    EXPECT_THROW(Format(u"%d", {u"x"}), EConvertError);
    EXPECT_THROW(Format(u"%d %d", {1}), EConvertError);
    EXPECT_THROW(Format(u"%", {1}), EConvertError);
}

TEST(SysUtils, StringRoutines)
{
    EXPECT_EQ(Pos(u"b", u"abcb"), 2);
    // The third argument is where the search starts, but the result still counts from the
    // beginning of the string.
    EXPECT_EQ(Pos(u"b", u"abcb", 3), 4);
    EXPECT_EQ(Pos(u"x", u"abc"), 0);
    EXPECT_EQ(Pos(u"", u"abc"), 0);
    EXPECT_EQ(Copy(u"abcdef", 2, 3), u"bcd");
    // A start of 0 acts like 1 and does not shorten the count; a count beyond the end, as in the
    // next case, is cut to what is there.
    EXPECT_EQ(Copy(u"abcdef", 0, 2), u"ab");
    EXPECT_EQ(Copy(u"abcdef", 5, 100), u"ef");
    EXPECT_EQ(Copy(u"abcdef", 7, 1), u"");
    String s = u"abcdef";
    Delete(s, 2, 2);
    EXPECT_EQ(s, u"adef");
    Insert(u"XY", s, 2);
    EXPECT_EQ(s, u"aXYdef");
    // A position beyond the end appends.
    Insert(u"!", s, 100);
    EXPECT_EQ(s, u"aXYdef!");
    EXPECT_EQ(Trim(u" \t a b \r\n"), u"a b");
    EXPECT_EQ(TrimLeft(u"  a "), u"a ");
    EXPECT_EQ(TrimRight(u"  a "), u"  a");
    // UpperCase changes ASCII letters only; the Ansi variants also handle accented, Cyrillic and
    // Greek letters. SameText and AnsiSameText differ in the same way below.
    EXPECT_EQ(UpperCase(u"abcÄé"), u"ABCÄé");
    EXPECT_EQ(AnsiUpperCase(u"abcäéяω"), u"ABCÄÉЯΩ");
    EXPECT_EQ(AnsiLowerCase(u"ÄÉЯΩI"), u"äéяωi");
    EXPECT_TRUE(SameText(u"Hello", u"hELLO"));
    EXPECT_FALSE(SameText(u"é", u"É"));
    EXPECT_TRUE(AnsiSameText(u"é", u"É"));
    EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
    EXPECT_GT(CompareText(u"abcd", u"ABC"), 0);
    EXPECT_EQ(CompareText(u"abc", u"ABC"), 0);
    // CompareStr does not fold case, and A (65) comes before a (97).
    EXPECT_LT(CompareStr(u"ABC", u"abc"), 0);
    EXPECT_EQ(StringReplace(u"aXbxc", u"x", u"-", rfReplaceAll), u"aXb-c");
    EXPECT_EQ(StringReplace(u"aXbxc", u"x", u"-", rfReplaceAll | rfIgnoreCase), u"a-b-c");
    EXPECT_EQ(StringReplace(u"aXbxc", u"x", u"-", rfIgnoreCase), u"a-bxc");
    // Matches do not overlap and replaced text is not searched again: the first two letters become
    // b, and the single a left over cannot match.
    EXPECT_EQ(StringReplace(u"aaa", u"aa", u"b", rfReplaceAll), u"ba");
    EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
    EXPECT_EQ(AnsiDequotedStr(u"'it''s'", u'\''), u"it's");
}

TEST(SysUtils, Utf8RoundTripAndMalformedBytes)
{
    // One character for each UTF-8 length from one to four bytes; the last of these takes two
    // char16_t units in the String.
    String s = u"aé中\U0001F600z";
    UTF8String u = UTF8Encode(s);
    EXPECT_EQ(u, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    EXPECT_EQ(UTF8ToString(u), s);
    // The literal is split because a hex escape would otherwise swallow the b as another digit.
    // The bad byte becomes one replacement character and decoding goes on with the next.
    EXPECT_EQ(UTF8ToString("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(UTF8ToString("\xC0\xAF"), u"\uFFFD\uFFFD");   // overlong
    EXPECT_EQ(UTF8ToString("\xE4\xB8"), u"\uFFFD");         // cut short
    // Half a surrogate pair has no UTF-8 form, so it is written as the three bytes of U+FFFD.
    EXPECT_EQ(UTF8Encode(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(SysUtils, AnsiCodePage1252)
{
    // Code page 1252 assigns no character to byte 81. It is passed through as U+0081, so the round
    // trip loses nothing.
    String s = u"A€é\u0081Ÿ";
    AnsiString a = StringToAnsi(s, 1252);
    EXPECT_EQ(a, "A\x80\xE9\x81\x9F");
    EXPECT_EQ(AnsiToString(a, 1252), s);
    EXPECT_EQ(StringToAnsi(u"中", 1252), "?");
}

TEST(SysUtils, FileNames)
{
    struct { const char16_t *name, *path, *file, *ext, *dir; } cases[] = {
        {u"C:\\a\\b.txt", u"C:\\a\\", u"b.txt", u".txt", u"C:\\a"},
        {u"C:\\b.tar.gz", u"C:\\", u"b.tar.gz", u".gz", u"C:\\"},
        {u"b", u"", u"b", u"", u""},
        {u"C:\\a.d\\b", u"C:\\a.d\\", u"b", u"", u"C:\\a.d"},
        {u"/tmp/x/y.png", u"/tmp/x/", u"y.png", u".png", u"/tmp/x"},
        {u"C:x.bmp", u"C:", u"x.bmp", u".bmp", u"C:"}};
    for (auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
        EXPECT_EQ(ExtractFileName(c.name), c.file);
        EXPECT_EQ(ExtractFileExt(c.name), c.ext);
        EXPECT_EQ(ExtractFileDir(c.name), c.dir);
    }
    // The only dot belongs to the directory, so the extension is appended and nothing is replaced.
    EXPECT_EQ(ChangeFileExt(u"C:\\a.d\\b", u".png"), u"C:\\a.d\\b.png");
    EXPECT_EQ(ChangeFileExt(u"C:\\a\\b.jpg", u".vuxa"), u"C:\\a\\b.vuxa");
    EXPECT_EQ(ChangeFileExt(u"C:\\a\\b.jpg", u""), u"C:\\a\\b");
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\a"), u"C:\\a\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\a\\"), u"C:\\a\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"C:\\a\\"), u"C:\\a");
    EXPECT_EQ(ExtractFileDrive(u"C:\\a"), u"C:");
}

TEST(SysUtils, Dates)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
    Word y, m, d;
    // Whole day numbers on both sides of day 0 must survive the round trip. They are exact as
    // doubles, so they can be compared with plain equality.
    for (TDateTime t : {-600000.0, -1.0, 0.0, 36526.0, 45000.0, 2958465.0}) {
        DecodeDate(t, y, m, d);
        EXPECT_EQ(EncodeDate(y, m, d), t);
    }
    // The fraction is the time of day, 18:00 here, and must not push the date to the next day.
    DecodeDate(EncodeDate(2024, 2, 29) + 0.75, y, m, d);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(DayOf(EncodeDate(2024, 3, 17)), 17);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 17)), 1);  // a Sunday
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 7)), u"2024-03-07");
    // nn stands for minutes because mm is the month; the 42 milliseconds are padded to three
    // digits.
    EXPECT_EQ(FormatDateTime(u"yyyymmdd hh:nn:ss.zzz", EncodeDate(2024, 3, 7) + EncodeTime(13, 5, 9, 42)),
              u"20240307 13:05:09.042");
    TDateTime now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
}

#include <optional>
#include <set>
#include <string>

#include "framework/runtime/Classes.h"

TEST(SysUtils, FindFirstAndFileAge)
{
    String dir = GetTempDirectory() + u"lm_find_" + IntToStr(Random(1000000)) + u"\\";
    // c.dat is a directory in spite of its name, so it matches the same pattern as the files.
    // Creating it also creates its parent.
    ASSERT_TRUE(ForceDirectories(dir + u"c.dat"));
    for (const char16_t* n : {u"a.dat", u"b.DAT", u"x.txt", u"datfile"}) {
        // The stream is destroyed at the end of each pass, so the files are closed before the
        // searches look at their sizes.
        TFileStream f(dir + n, fmCreate);
        f.WriteBuffer("12345", 5);
    }
    // Collects the matches in a set, because the order in which a directory is listed is not
    // fixed. A backslash marks directories, so the expected sets can tell them from files.
    auto list = [&](const String& pattern, Integer attr) {
        std::set<String> names;
        TSearchRec r;
        for (Integer rc = FindFirst(dir + pattern, attr, r); rc == 0; rc = FindNext(r)) {
            names.insert(r.Name + ((r.Attr & faDirectory) ? u"\\" : u""));
            if (!(r.Attr & faDirectory)) {
                EXPECT_EQ(r.Size, 5);
            }
        }
        FindClose(r);
        return names;
    };
    // Case is ignored, which lets b.DAT match, and datfile lacks the dot. With no attributes asked
    // for, the directory c.dat is left out; faDirectory adds it to the files and does not replace
    // them.
    EXPECT_EQ(list(u"*.dat", 0), (std::set<String>{u"a.dat", u"b.DAT"}));
    EXPECT_EQ(list(u"*.dat", faDirectory), (std::set<String>{u"a.dat", u"b.DAT", u"c.dat\\"}));
    EXPECT_EQ(list(u"?.txt", faAnyFile), (std::set<String>{u"x.txt"}));
    std::set<String> all = list(u"*.*", 0);
    // The four files: *.* also matches datfile, which has no dot.
    EXPECT_EQ(all.size(), 4u);
    TSearchRec r;
    EXPECT_NE(FindFirst(dir + u"*.none", faAnyFile, r), 0);
    FindClose(r);
    EXPECT_NE(FindFirst(dir + u"missing\\*", faAnyFile, r), 0);
    FindClose(r);

    TDateTime age;
    ASSERT_TRUE(FileAge(dir + u"a.dat", age));
    EXPECT_LT(std::abs(age - Now()), 1.0 / 24);  // written just now (an hour of slack for clocks)
    EXPECT_FALSE(FileAge(dir + u"nothere", age));
    EXPECT_FALSE(FileAge(dir + u"c.dat", age));

    // The files and c.dat go first, since a directory must be empty before it can be removed.
    for (const char16_t* n : {u"a.dat", u"b.DAT", u"x.txt", u"datfile"}) EXPECT_TRUE(DeleteFile(dir + n));
    EXPECT_TRUE(RemoveDir(dir + u"c.dat"));
    EXPECT_TRUE(RemoveDir(dir));
}

#include "framework/runtime/CodePages.h"

TEST(SysUtils, AnsiCodePage936)
{
    // "中文 图像" and the euro sign, in code page 936.
    const AnsiString gbk = "\xD6\xD0\xCE\xC4 \xCD\xBC\xCF\xF1\x80";
    const String text = u"中文 图像€";
    // The table routines and the general ones have to agree on the same bytes in both directions.
    EXPECT_EQ(TableAnsiToString(gbk, 936), text);
    EXPECT_EQ(TableStringToAnsi(text, 936), gbk);
    EXPECT_EQ(AnsiToString(gbk, 936), text);
    EXPECT_EQ(StringToAnsi(text, 936), gbk);
    // A lead byte at the end, or before a byte that cannot follow it.
    EXPECT_EQ(TableAnsiToString("a\xD6", 936), u"a?");
    // The length is given because the text holds a zero byte, which would end it early. That zero
    // is kept after the question mark, whereas in the next case the 0 character (hex 30) is
    // swallowed together with the lead byte.
    EXPECT_EQ(TableAnsiToString(AnsiString("\xD6\0b", 3), 936), String(u"?\0b", 3));
    EXPECT_EQ(TableAnsiToString("\xD6\x30z", 936), u"?z");
    // The character takes two char16_t units, and each becomes a question mark.
    EXPECT_EQ(TableStringToAnsi(u"\U0001F600", 936), "??");
}

#ifndef _WIN32
// The host finds the system's ANSI page in the locale, as Wine does: no
// setting of the program's own.
TEST(SysUtils, TheHostsAnsiCodePageIsItsLocales)
{
    struct TCase {
        const char* LcAll;
        const char* LcCtype;
        const char* Lang;
        Cardinal Want;
    };
    // The first variable that is set and not empty decides, in the order LC_ALL, LC_CTYPE, LANG; a
    // null here means unset. So C.UTF-8 in LC_ALL hides the GBK locale in LANG. The page follows
    // language and region, not the named encoding: zh_CN.UTF-8 still gives 936.
    const TCase Cases[] = {
        {"zh_CN.GBK", nullptr, nullptr, 936},
        {"zh_CN.UTF-8", nullptr, nullptr, 936},
        {"zh_CN.GB2312", "C", "C", 936},  // LC_ALL wins
        {"C.UTF-8", nullptr, "zh_CN.GBK", 1252},
        {"C", nullptr, nullptr, 1252},
        {nullptr, "zh_CN", "C", 936},
        {"", nullptr, "zh_SG.GBK", 936},  // empty counts as unset
        {nullptr, nullptr, "zh_TW.Big5", 1252},
        {nullptr, nullptr, "de_DE.UTF-8", 1252},
        {nullptr, nullptr, nullptr, 1252},
    };
    const char* Names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // Copies are kept because setenv may invalidate the pointers getenv returned. The optional
    // tells an unset variable from an empty one.
    std::optional<std::string> Saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* V = std::getenv(Names[i])) Saved[i] = V;
    for (const TCase& C : Cases) {
        const char* Values[] = {C.LcAll, C.LcCtype, C.Lang};
        for (int i = 0; i < 3; ++i)
            if (Values[i]) setenv(Names[i], Values[i], 1);
            else unsetenv(Names[i]);
        EXPECT_EQ(AnsiCodePage(), C.Want) << (C.LcAll ? C.LcAll : "-") << " " << (C.LcCtype ? C.LcCtype : "-")
                                          << " " << (C.Lang ? C.Lang : "-");
    }
    for (int i = 0; i < 3; ++i)
        if (Saved[i]) setenv(Names[i], Saved[i]->c_str(), 1);
        else unsetenv(Names[i]);
    // And what it reads in that page without being told.
    TAnsiCodePageScope CodePage(936);
    EXPECT_EQ(AnsiToString("\xD6\xD0\xCE\xC4"), u"中文");
}
#endif

TEST(SysUtils, StringListInCodePage936WithoutBom)
{
    const RawByteString bytes = "\xC6\xA4\xB7\xF4=\xBC\xF2\xBD\xE0\r\n";  // 皮肤=简洁
    {
        TStringStream s{bytes};
        TStringList l;
        l.LoadFromStream(&s, TEncoding::GetCodePage(936));
        // The lookup succeeds only if the bytes were decoded as page 936; under another page the
        // key would not match.
        EXPECT_EQ(l.Values(u"皮肤"), u"简洁");
    }
#ifndef _WIN32
    // The host's system code page set to 936: no encoding named.
    TAnsiCodePageScope CodePage(936);
    TStringStream s{bytes};
    TStringList l;
    l.LoadFromStream(&s);
    EXPECT_EQ(l.Values(u"皮肤"), u"简洁");
    TStringStream out{RawByteString()};
    l.SaveToStream(&out);
    // Saving must give back the same bytes: page 936, the CR LF line end and no byte order mark.
    EXPECT_EQ(out.Bytes(), bytes);
#endif
}
