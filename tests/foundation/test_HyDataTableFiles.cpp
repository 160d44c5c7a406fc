// Table files: check bytes, enciphered bodies, loading and saving.
#include <gtest/gtest.h>

#include "SaveFaults.h"
#include "TempFolder.h"
#include "foundation/Global.h"
#include "foundation/HyCrypUtils.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/SaveFault.h"
#include "framework/runtime/FreeNames.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Gives the whole file as raw bytes. The length is passed explicitly, so zero bytes inside an
// enciphered body don't cut the string short.
RawByteString ReadBytes(const String& FileName)
{
    TMemoryStream M;
    M.LoadFromFile(FileName);
    return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

void WriteBytes(const String& FileName, const RawByteString& Bytes)
{
    // fmCreate empties a file that already exists, so a shorter text leaves no tail of the old one
    // behind.
    TFileStream F(FileName, fmCreate);
    // An empty string skips the write but still leaves a file of length zero, which the tests use
    // as a case distinct from a missing file.
    if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
}

// Takes two digits at a time, so "0a141e" gives the three bytes 0x0A, 0x14 and 0x1E. Testing both
// characters stops the loop before it reads past the terminator; a single digit left at the end is
// dropped.
RawByteString FromHex(const char* Hex)
{
    RawByteString R;
    for (const char* P = Hex; P[0] && P[1]; P += 2) R += static_cast<char>(std::stoi(std::string(P, 2), nullptr, 16));
    return R;
}

// A small table with an escaped column and a property.
void Fill(TDataTable& T)
{
    // Property 1 is left unset, so the property row reads "7,,x" and an empty cell between two
    // filled ones is covered as well.
    T.SetPropCount(3);
    T.GetProp(0)->SetText(u"7");
    T.GetProp(2)->SetText(u"x");
    T.AddItem(u"1,a,");
    T.AddItem(u"2,,b");
    // The comma and the bar are the separators of cells and rows in the table's text. The cell
    // therefore survives a save only if column 1 is in the table's column set, which is why the
    // tests that read it back construct their tables with ColumnSet({1}).
    T.GetItem(1)->GetItem(1)->SetText(u"p, q | r");
}

// Compares the full text, properties included. The ASSERT leaves only this helper, so a calling
// test goes on after a mismatch.
void ExpectSame(const TDataTable& A, const TDataTable& B)
{
    EXPECT_EQ(A.ToString(true), B.ToString(true));
    ASSERT_EQ(A.ItemCount(), B.ItemCount());
}

}  // namespace

// Each case saves a filled table and loads it into a second one given the same key, columns, mode
// and check setting. None of these is taken from the file, so a reader set up differently could
// not be expected to read it.
TEST(TableFiles, RoundTripInEveryEncoding)
{
    TTempFolder Dir;
    struct Case {
        Integer IOMode;
        bool Check;
        const char16_t* Key;
        const char16_t* KeyCustom;
    };
    const Case Cases[] = {
        {0, false, u"", u""},   {1, true, u"", u""},    {2, true, u"", u""},     {2, false, u"", u""},
        {3, true, u"", u""},    {2, true, u"key", u""}, {6, true, u"", u""},     {6, false, u"k", u"c"},
        {4, false, u"", u""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.IOMode);
        TDataTable T(C.Key, ColumnSet({1}));
        T.SetIOMode(C.IOMode);
        T.SetIsAddVerifyCode(C.Check);
        // The custom key is handed over in enciphered form, and the reader below gets the same
        // stored value through KeyCustom(). Only the case with u"c" sets one here.
        if (*C.KeyCustom) T.SetKeyCustom(PwdEncryptStr(C.KeyCustom, u"", 5, 1));
        Fill(T);
        T.SaveAs(Dir / u"t.db");
        // A successful save clears the changed mark.
        EXPECT_FALSE(T.DataChanged());

        TDataTable R(C.Key, ColumnSet({1}));
        R.SetIOMode(C.IOMode);
        R.SetIsAddVerifyCode(C.Check);
        R.SetKeyCustom(T.KeyCustom());
        // With 0, 0 a failed load would create no default rows, so the comparison below would fail
        // on an empty table.
        R.Load(Dir / u"t.db", 0, 0);
        ExpectSame(T, R);
        EXPECT_EQ(R.GetItem(1)->GetItem(1)->Text(), u"p, q | r");
        EXPECT_EQ(R.GetProp(2)->Text(), u"x");
        // Filling the table from a file doesn't count as a change, or the next Save(false) would
        // write the file again for nothing.
        EXPECT_FALSE(R.DataChanged());
    }
}

// Pins the exact bytes of mode 0: no byte order mark and no check bytes. The first # opens the
// property row, here one empty cell, the second opens the rows, and the Chinese character takes
// three bytes in UTF-8.
TEST(TableFiles, PlainBodyIsTheUtf8Text)
{
    TTempFolder Dir;
    TDataTable T;
    T.SetIOMode(0);
    T.SetPropCount(1);
    T.AddItem(u"中,b");
    T.SaveAs(Dir / u"p.db");
    EXPECT_EQ(ReadBytes(Dir / u"p.db"), "##\xE4\xB8\xAD,b");
}

// The check bytes are the first three and the last three of the file. One wrong bit in one of them
// must make the load refuse the whole table.
TEST(TableFiles, AnyFlippedCheckByteLoadsNothing)
{
    TTempFolder Dir;
    TDataTable T(u"", ColumnSet({1}));
    T.SetIsAddVerifyCode(true);
    Fill(T);
    T.SaveAs(Dir / u"c.db");
    const RawByteString Good = ReadBytes(Dir / u"c.db");
    // At least eight bytes, so the two groups can't overlap: for a size of 8 the positions are 0,
    // 1, 2 and 5, 6, 7.
    ASSERT_GT(Good.size(), 7u);
    const size_t Positions[] = {0, 1, 2, Good.size() - 3, Good.size() - 2, Good.size() - 1};
    for (size_t Pos : Positions) {
        SCOPED_TRACE(Pos);
        // Starts from the good bytes on each pass, so exactly one byte is wrong at a time.
        RawByteString Bad = Good;
        Bad[Pos] = static_cast<char>(Bad[Pos] ^ 0x01);
        WriteBytes(Dir / u"c.db", Bad);
        TDataTable R;
        R.SetIsAddVerifyCode(true);
        R.Load(Dir / u"c.db", 0, 0);
        EXPECT_EQ(R.ItemCount(), 0);
        // No default rows were asked for, so nothing was created and nothing is waiting to be
        // saved.
        EXPECT_FALSE(R.DataChanged());
    }
    // Six bytes that satisfy the three relations are still too short.
    WriteBytes(Dir / u"c.db", FromHex("010203f76520"));
    TDataTable R;
    R.SetIsAddVerifyCode(true);
    R.Load(Dir / u"c.db", 0, 0);
    EXPECT_EQ(R.ItemCount(), 0);
}

TEST(TableFiles, TwoSavesDifferInBytesButReadBackEqual)
{
    TTempFolder Dir;
    TDataTable T(u"", ColumnSet({1}));
    T.SetIsAddVerifyCode(true);
    Fill(T);
    T.SaveAs(Dir / u"a.db");
    // The table is unchanged since the first save, yet SaveAs writes again; unlike Save(false) it
    // doesn't wait for a change.
    T.SaveAs(Dir / u"b.db");
    // Salts are drawn anew for each save, so equal tables can't be recognised by comparing their
    // files.
    EXPECT_NE(ReadBytes(Dir / u"a.db"), ReadBytes(Dir / u"b.db"));
    TDataTable A(u"", ColumnSet({1})), B(u"", ColumnSet({1}));
    A.SetIsAddVerifyCode(true);
    B.SetIsAddVerifyCode(true);
    A.Load(Dir / u"a.db");
    B.Load(Dir / u"b.db");
    ExpectSame(A, B);
    ExpectSame(T, A);
}

// When there is no table to read, Load builds one of the given size instead: 10 rows of 50 cells.
// With 0, 0 it stays empty.
TEST(TableFiles, MissingEmptyAndUndecipherableFilesAutoCreate)
{
    TTempFolder Dir;
    WriteBytes(Dir / u"empty.db", "");
    // Valid check bytes around a body that is no salted stream.
    WriteBytes(Dir / u"junk.db", FromHex("0a141e") + "not a salted stream at all" + FromHex("127729"));
    for (const char16_t* Name : {u"missing.db", u"empty.db", u"junk.db"}) {
        SCOPED_TRACE(String(Name) == u"junk.db" ? "junk" : "missing or empty");
        TDataTable T;
        T.SetIsAddVerifyCode(true);
        T.Load(Dir / Name, 10, 50);
        ASSERT_EQ(T.ItemCount(), 10);
        EXPECT_EQ(T.GetItem(9)->ItemCount(), 50);
        // The created rows count as a change, so a later Save(false) writes them out.
        EXPECT_TRUE(T.DataChanged());
        // The name is kept although nothing was read from it, which gives that later save its
        // target.
        EXPECT_EQ(T.FileName(), Dir / Name);

        TDataTable Z;
        Z.SetIsAddVerifyCode(true);
        Z.Load(Dir / Name, 0, 0);
        EXPECT_EQ(Z.ItemCount(), 0);
        // Nothing was created, so Save(false) would have nothing to write.
        EXPECT_FALSE(Z.DataChanged());
    }
    // The damaged file is left alone until a save overwrites it.
    EXPECT_EQ(ReadBytes(Dir / u"junk.db").size(), 32u);
}

namespace {
// Collects the messages sent through TableLogProc. It is shared by the tests below, so each clears
// it first and sets the hook back to nullptr when done.
std::vector<String> TableLog;
void KeepTableLog(const String& Message) { TableLog.push_back(Message); }
}  // namespace

TEST(TableFiles, AnUnreadableFileIsKeptBesideItselfBeforeItIsReplaced)
{
    TTempFolder Dir;
    TableLog.clear();
    TableLogProc = KeepTableLog;
    // Here the check bytes hold and the body can't be deciphered, while in BadCheck the check
    // bytes themselves are wrong. Both ways of failing must lead to a kept copy.
    const RawByteString Junk = FromHex("0a141e") + "not a salted stream at all" + FromHex("127729");
    const RawByteString BadCheck = "\x01\x02\x03 the user's table with broken check bytes \x04\x05\x06";
    WriteBytes(Dir / u"Config.db", Junk);
    WriteBytes(Dir / u"Other.db", BadCheck);
    for (const char16_t* Name : {u"Config.db", u"Other.db"}) {
        SCOPED_TRACE(UTF8Encode(Name));
        const RawByteString Before = ReadBytes(Dir / Name);
        for (Integer Run = 0; Run < 2; ++Run) {  // met twice, kept once
            TDataTable T;
            // The first run sets the file aside and replaces it with the default rows. The second
            // run meets that replacement, which reads well, so no ".bad2" appears.
            T.SetIsAddVerifyCode(true);
            T.Load(Dir / Name, 10, 50);
            T.Save(false);  // the defaults replace the file ...
        }
        EXPECT_NE(ReadBytes(Dir / Name), Before);
        EXPECT_EQ(ReadBytes(Dir / Name + u".bad"), Before);  // ... which survives beside it
        EXPECT_FALSE(FileExists(Dir / Name + u".bad2"));
    }
    // One message for each damaged file, none for the second runs.
    ASSERT_EQ(TableLog.size(), 2u);
    EXPECT_EQ(TableLog[0], u"The table file " + Dir / u"Config.db" + u" cannot be read; it is kept as " + Dir /
                               u"Config.db.bad");
    // Another damaged file under the same name gets the next free name;
    // missing and empty files are nothing to keep.
    WriteBytes(Dir / u"Config.db", Junk + "x");
    WriteBytes(Dir / u"empty.db", "");
    for (const char16_t* Name : {u"Config.db", u"empty.db", u"missing.db"}) {
        TDataTable T;
        T.SetIsAddVerifyCode(true);
        // Nothing is saved in this loop, so the copy checked below is made by Load itself and
        // doesn't wait for a save.
        T.Load(Dir / Name, 10, 50);
    }
    EXPECT_EQ(ReadBytes(Dir / u"Config.db.bad2"), Junk + "x");
    EXPECT_FALSE(FileExists(Dir / u"empty.db.bad"));
    // Two messages from before and one for the new Config.db.
    EXPECT_EQ(TableLog.size(), 3u);
    TableLogProc = nullptr;
}

// Whatever stands at the names an unreadable table file would be kept under
// (a file, a folder, a link to a file, a link leading nowhere), in every
// order, is passed over and left as it was: the copy goes to the first name
// nothing holds, and only then is the file replaced. A folder at ".bad" once
// left no copy, and the next save wrote over the user's only one.
TEST(TableFiles, AnUnreadableFileIsKeptAtTheFirstNameNothingHolds)
{
    TTempFolder Dir;
    TableLog.clear();
    TableLogProc = KeepTableLog;
    // An ASSERT returns from the test at once; the guard resets the hook on that path too, so
    // later tests don't log into this list.
    auto Restore = ScopeExit([] { TableLogProc = nullptr; });
    const RawByteString Junk = FromHex("0a141e") + "the user's only settings" + FromHex("127729");
    enum class TThing { File, Folder, LinkToFile, LinkToNothing };
    std::vector<std::pair<TThing, const char*>> Things = {{TThing::File, "a file"}, {TThing::Folder, "a folder"}};
#ifndef _WIN32
    // Symbolic links are made with the POSIX call, so Windows runs only the file and folder cases.
    Things.push_back({TThing::LinkToFile, "a link to a file"});
    Things.push_back({TThing::LinkToNothing, "a link leading nowhere"});
#endif
    struct Case {
        std::vector<TThing> InTheWay;  // at ".bad", ".bad2" ...
        std::string Name;
    };
    std::vector<Case> Cases;
    // Each thing alone at ".bad", then each ordered pair at ".bad" and ".bad2": with four things 4
    // + 16 = 20 cases, with two things 2 + 4 = 6.
    for (const auto& [A, NameA] : Things) {
        Cases.push_back({{A}, NameA});
        for (const auto& [B, NameB] : Things) Cases.push_back({{A, B}, std::string(NameA) + ", then " + NameB});
    }
    const String File = Dir / u"Config.db";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The previous case ended by saving over the file, so the damaged bytes are put back each
        // time.
        WriteBytes(File, Junk);
        std::vector<String> Names;
        for (size_t K = 0; K < C.InTheWay.size(); ++K) {
            // The first name carries no number: K = 0 gives ".bad", K = 1 gives ".bad2".
            const String Name = File + u".bad" + (K == 0 ? String() : IntToStr(static_cast<Integer>(K + 1)));
            Names.push_back(Name);
            switch (C.InTheWay[K]) {
            case TThing::File: WriteBytes(Name, "someone's file"); break;
            case TThing::Folder: ASSERT_TRUE(CreateDir(Name)); break;
            case TThing::LinkToFile:
            case TThing::LinkToNothing:
#ifndef _WIN32
                if (C.InTheWay[K] == TThing::LinkToFile) WriteBytes(Dir / u"target", "the link's file");
                // The link text is relative and so resolves in the folder of the link itself.
                // "target" was written there just before; "nowhere" is not created by the test, so
                // that link dangles.
                ASSERT_EQ(symlink(C.InTheWay[K] == TThing::LinkToFile ? "target" : "nowhere", HostPath(Name).c_str()),
                          0);
#endif
                break;
            }
        }
        // One thing in the way moves the copy to ".bad2", two move it to ".bad3".
        const String Kept = File + u".bad" + IntToStr(static_cast<Integer>(C.InTheWay.size() + 1));
        TDataTable T;
        T.SetIsAddVerifyCode(true);
        EXPECT_FALSE(T.Load(File, 10, 50));
        // A missing copy compares as "(no file)", so the failure names the case instead of ending
        // in a failed read.
        EXPECT_EQ(FileExists(Kept) ? ReadBytes(Kept) : "(no file)", Junk);
        // back() on an empty vector is undefined, so the test stops here if nothing was logged.
        ASSERT_FALSE(TableLog.empty());
        EXPECT_EQ(TableLog.back(), u"The table file " + File + u" cannot be read; it is kept as " + Kept);
        // The copy exists by now, so the save is free to replace the damaged file.
        EXPECT_NO_THROW(T.Save(false));
        EXPECT_NE(ReadBytes(File), Junk);
        for (size_t K = 0; K < Names.size(); ++K) {
            switch (C.InTheWay[K]) {
            case TThing::File: EXPECT_EQ(ReadBytes(Names[K]), "someone's file"); break;
            case TThing::Folder: EXPECT_TRUE(DirectoryExists(Names[K])); break;
            // Reading goes through the link, so this also shows that the copy was not written into
            // the file it points to.
            case TThing::LinkToFile: EXPECT_EQ(ReadBytes(Names[K]), "the link's file"); break;
            // This link has no file to read, so the test asks only whether the name is still held.
            case TThing::LinkToNothing: EXPECT_TRUE(NameTaken(Names[K])); break;
            }
            // A folder and a file need different calls. Names, copy and target are all cleared
            // away so that the next case finds only its own things in the way.
            if (C.InTheWay[K] == TThing::Folder) RemoveDir(Names[K]);
            else DeleteFile(Names[K]);
        }
        DeleteFile(Kept);
        DeleteFile(Dir / u"target");
    }
}

// When no copy of an unreadable table file can be kept (every name taken),
// the table is not saved over it: the save is refused, saying so, and the
// file stays as it was; once a name is free again, the next save keeps the
// copy and writes.
TEST(TableFiles, AnUnreadableFileOfWhichNoCopyCanBeKeptIsNotWrittenOver)
{
    TTempFolder Dir;
    TableLog.clear();
    TableLogProc = KeepTableLog;
    // The refusal's text, as the language table gives it.
    LangTable = std::make_unique<TDataTable>();
    LangTable->GetProp(0)->SetValue(0);
    const Integer Row = LangRow(MainText::UnreadFileNotKept);
    // Adds rows 0 to Row so that the row of this text exists: a Row of 5 needs six rows.
    for (Integer I = 0; I <= Row; ++I) LangTable->AddItem(u",,");
    LangTable->GetItem(Row)->GetItem(LangColumn)->SetText(u"not over %s (%s)");
    auto Restore = ScopeExit([] {
        TableLogProc = nullptr;
        LangTable.reset();
    });
    const RawByteString Junk = FromHex("0a141e") + "the user's only settings" + FromHex("127729");
    const String File = Dir / u"Config.db";
    WriteBytes(File, Junk);
    // Takes ".bad" and ".bad2" to ".bad1000", after which Load gives up looking for a free name.
    // Folders serve as well as files, since anything holding a name blocks it.
    for (Integer K = 1; K <= 1000; ++K) ASSERT_TRUE(CreateDir(File + u".bad" + (K == 1 ? String() : IntToStr(K))));
    TDataTable T;
    T.SetIsAddVerifyCode(true);
    EXPECT_FALSE(T.Load(File, 10, 50));
    ASSERT_EQ(TableLog.size(), 1u);
    // A result of 0 means the message begins with this text; what follows it is left open.
    EXPECT_EQ(TableLog[0].find(u"The table file " + File + u" cannot be read, and no copy of it could be kept"), 0u);
    String Said;
    try {
        // Without an exception Said stays empty, and the check on its beginning fails. That makes
        // a separate check for the throw unnecessary.
        T.Save(false);
    } catch (const EUnreadFileNotKept& E) {
        Said = SaveFailureCause(E);
    }
    EXPECT_EQ(Said.find(u"not over " + File + u" ("), 0u) << UTF8Encode(Said);
    EXPECT_EQ(ReadBytes(File), Junk);
    // Another name is the user's own business: it is written.
    EXPECT_NO_THROW(T.SaveAs(Dir / u"Other.db"));
    // SaveAs moved the table to Other.db, so the name is set back. The successful save elsewhere
    // must not lift the refusal for this file, even when the save is forced.
    T.SetFileName(File);
    EXPECT_THROW(T.Save(true), EUnreadFileNotKept);
    EXPECT_EQ(ReadBytes(File), Junk);
    // A name free again: the copy is kept there, then the table written.
    RemoveDir(File + u".bad7");
    // Forced because the table has no pending changes since the SaveAs; Save(false) would have no
    // reason to write.
    EXPECT_NO_THROW(T.Save(true));
    EXPECT_EQ(ReadBytes(File + u".bad7"), Junk);
    EXPECT_NE(ReadBytes(File), Junk);
    // The results are ignored, since ".bad7" now holds the copy and is no folder.
    for (Integer K = 1; K <= 1000; ++K) RemoveDir(File + u".bad" + (K == 1 ? String() : IntToStr(K)));
}

// A table without rows and a file that can't be read both give zero rows. Only the return value of
// Load, the kept copy and the log tell them apart.
TEST(TableFiles, ATableSavedWithoutRowsReadsAsEmptyAndOnlyAnUnreadableOneIsSetAside)
{
    TTempFolder Dir;
    TableLog.clear();
    TableLogProc = KeepTableLog;
    // Files as the program writes them: a table of no rows keeps its header
    // and properties (the gallery's empty category, an empty list).
    auto SaveEmpty = [&](const char16_t* Name, bool Check, Integer Props, const char16_t* Prop0) {
        TDataTable T(u"", ColumnSet({0, 6}));
        T.SetIsAddVerifyCode(Check);
        T.SetPropCount(Props);
        T.GetProp(0)->SetText(Prop0);
        T.SaveAs(Dir / Name);
    };
    SaveEmpty(u"1.dat", false, 10, u"");
    SaveEmpty(u"OpenFile.db", true, 10, u"");
    SaveEmpty(u"named.db", true, 3, u"7");
    // Saved without check bytes, so the body alone has to give the file away as unreadable.
    WriteBytes(Dir / u"junk.dat", "not a salted stream at all, and longer than a header");
    WriteBytes(Dir / u"check.db", FromHex("0a141e") + "not a salted stream at all" + FromHex("127729"));
    WriteBytes(Dir / u"zero.db", "");
    struct Case {
        const char16_t* Name;
        bool Check;
        bool Read;
        const char16_t* Props;  // the property row read, for a file that reads
    };
    const Case Cases[] = {
        {u"1.dat", false, true, u",,,,,,,,,"},
        {u"OpenFile.db", true, true, u",,,,,,,,,"},
        {u"named.db", true, true, u"7,,"},
        {u"zero.db", true, true, nullptr},
        {u"missing.db", true, true, nullptr},
        {u"junk.dat", false, false, nullptr},
        {u"check.db", true, false, nullptr},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        // Cleared for each case, so the count at the end belongs to this file alone.
        TableLog.clear();
        TDataTable T(u"", ColumnSet({0, 6}));
        T.SetIsAddVerifyCode(C.Check);
        // Missing and zero-length files count as read: there is nothing in them to lose, so Load
        // returns true and sets nothing aside.
        EXPECT_EQ(T.Load(Dir / C.Name), C.Read);
        EXPECT_EQ(T.ItemCount(), 0);
        // Ten empty properties give nine commas; three with 7 in the first give "7,,".
        if (C.Props) EXPECT_EQ(T.PropertyRow()->ToString(true, u',', -1, 0), C.Props);
        EXPECT_EQ(FileExists(Dir / C.Name + u".bad"), !C.Read);
        EXPECT_EQ(TableLog.size(), C.Read ? 0u : 1u);
    }
    TableLogProc = nullptr;
}

TEST(TableFiles, SaveWritesOnlyWhatChanged)
{
    TTempFolder Dir;
    TDataTable T(u"", ColumnSet({1}));
    T.SetIsAddVerifyCode(true);
    Fill(T);
    T.SaveAs(Dir / u"s.db");
    const RawByteString First = ReadBytes(Dir / u"s.db");

    TDataTable R(u"", ColumnSet({1}));
    R.SetIsAddVerifyCode(true);
    // The file reads well, so the default size is not used and the table stays unchanged.
    R.Load(Dir / u"s.db", 10, 50);
    R.Save(false);
    EXPECT_EQ(ReadBytes(Dir / u"s.db"), First);  // fresh salts would have changed it

    R.GetItem(0)->GetItem(0)->SetText(u"9");
    EXPECT_TRUE(R.DataChanged());
    R.Save(false);
    EXPECT_FALSE(R.DataChanged());
    // Made without a column set, which is enough here because only a cell of column 0 is compared
    // and it holds no separator.
    TDataTable Back;
    Back.SetIsAddVerifyCode(true);
    Back.Load(Dir / u"s.db");
    EXPECT_EQ(Back.GetItem(0)->GetItem(0)->Text(), u"9");

    // SaveAs with no name writes nothing and keeps the name.
    R.GetItem(0)->GetItem(0)->SetText(u"8");
    R.SaveAs(u"");
    EXPECT_EQ(R.FileName(), Dir / u"s.db");
    EXPECT_TRUE(R.DataChanged());
    // Without a file name Save does nothing either.
    TDataTable NoName;
    NoName.AddItem(u"1");
    // Even a forced save has no target here, so it returns quietly and the change stays marked.
    NoName.Save(true);
    EXPECT_TRUE(NoName.DataChanged());
}

TEST(TableFiles, CrLfModeDropsCrLfButKeepsLoneLf)
{
    TTempFolder Dir;
    TDataTable T(u"", ColumnSet({0}));
    T.SetIOMode(3);
    // Set on the writer and the reader alike, so that a lone line feed in column 0 is held through
    // both steps.
    T.SetReserveLFSet(ColumnSet({0}));
    T.AddItem(u"x");
    T.AddItem(u"y");
    T.GetItem(0)->GetItem(0)->SetText(u"a\r\nb");
    T.GetItem(1)->GetItem(0)->SetText(u"c\nd");
    T.SaveAs(Dir / u"lf.db");
    TDataTable R(u"", ColumnSet({0}));
    R.SetIOMode(3);
    R.SetReserveLFSet(ColumnSet({0}));
    R.Load(Dir / u"lf.db");
    ASSERT_EQ(R.ItemCount(), 2);
    // The pair is removed without a space in its place, so "a" and "b" run together.
    EXPECT_EQ(R.GetItem(0)->GetItem(0)->Text(), u"ab");
    EXPECT_EQ(R.GetItem(1)->GetItem(0)->Text(), u"c\nd");
}

// A save goes to a temporary file first and replaces the real one only when complete, so a failure
// at any of these points leaves the old bytes in place.
TEST(TableFiles, AFailedSaveKeepsTheOldFile)
{
    TTempFolder Dir;
    TDataTable T(u"", ColumnSet({1}));
    T.SetIsAddVerifyCode(true);
    Fill(T);
    T.SaveAs(Dir / u"keep.db");
    const RawByteString Old = ReadBytes(Dir / u"keep.db");

    // Failing in the check bytes, the salt, the enciphered body and the tail.
    for (Integer Limit : {0, 2, 12, 30, static_cast<Integer>(Old.size()) - 1}) {
        SCOPED_TRACE(Limit);
        TDataTable D(u"", ColumnSet({1}));
        D.SetIsAddVerifyCode(true);
        // Loaded before the fault is set up, with a fresh table each pass, so that only the save
        // meets it.
        D.Load(Dir / u"keep.db");
        D.GetItem(0)->GetItem(0)->SetText(u"changed");
        TScopedSaveFault Fault(Limit);
        EXPECT_THROW(D.Save(false), EWriteError);
        // The change stays marked, so a later Save(false) tries again.
        EXPECT_TRUE(D.DataChanged());
        EXPECT_EQ(ReadBytes(Dir / u"keep.db"), Old);
        // One temporary file was opened, and it is removed after the failure.
        ASSERT_EQ(Fault.TempNames.size(), 1u);
        EXPECT_FALSE(FileExists(Fault.TempNames[0]));
    }
}

TEST(TableFiles, UnwritableFolderRaisesAndKeepsChanges)
{
    TTempFolder Dir;
    TDataTable T;
    T.AddItem(u"1");
    // SaveAs doesn't create the folder; the error reaches the caller and the row stays marked as
    // unsaved.
    EXPECT_THROW(T.SaveAs(Dir / u"no such folder\\t.db"), EFileStreamError);
    EXPECT_TRUE(T.DataChanged());
}

TEST(TableFiles, LoadFromStreamReadsFromTheStart)
{
    TDataTable T(u"", ColumnSet({1}));
    T.SetIsAddVerifyCode(true);
    Fill(T);
    TMemoryStream M;
    T.SaveToStream(T.ToString(true), &M);  // position now at the end
    TDataTable R(u"", ColumnSet({1}));
    R.SetIsAddVerifyCode(true);
    // The stream still stands at its end, so Load has to go back to the start itself or it would
    // find no bytes.
    R.LoadFromStream(&M);
    ExpectSame(T, R);
}

// The file is read with the key, columns and mode of the receiving table, so both tables are set
// up alike.
TEST(TableFiles, AppendFromFileTakesKeyColumnsAndMode)
{
    TTempFolder Dir;
    TDataTable Src(u"k", ColumnSet({1}));
    Src.SetIOMode(3);
    Fill(Src);
    Src.SaveAs(Dir / u"src.db");

    TDataTable T(u"k", ColumnSet({1}));
    T.SetIOMode(3);
    T.SetIsAddVerifyCode(true);  // not taken over: the file has no check bytes
    T.AddItem(u"0,z,");
    Integer Adds = 0;
    // Counts only batch additions, so other kinds of change don't disturb the number.
    T.OnDataChanged = [&](TDataTable*, TDataTableChangeMode Mode, TRow*, TCell*, Integer, Integer) {
        if (Mode == cmRowBatchAdd) ++Adds;
    };
    // The 1 limits how many rows are taken: the file has two, the table gets the first, and 1 + 1
    // = 2 rows remain.
    T.AppendFromFile(Dir / u"src.db", 1);
    ASSERT_EQ(T.ItemCount(), 2);
    EXPECT_EQ(T.GetItem(1)->ToString(true), u"1,a,");
    EXPECT_EQ(Adds, 1);
    // A missing file adds nothing and raises nothing.
    T.AppendFromFile(Dir / u"missing.db");
    EXPECT_EQ(T.ItemCount(), 2);
}

// A file written once by this program: every build must read the same table.
const char* const FixedTableHex =
    "b7aa20957af1a8c85476f1c956d2f1bb0efa7a76fad2174adef07fe4fd21c14d7d6d8a341e258d4b3a0d6c3f140dd6";

// Saves differ in their salts, so the format can't be pinned by comparing fresh output. Reading
// fixed bytes catches a change that writer and reader make together, which a round trip would
// miss.
TEST(TableFiles, ReadsAFileWrittenEarlier)
{
    TTempFolder Dir;
    WriteBytes(Dir / u"fixed.db", FromHex(FixedTableHex));
    TDataTable T(u"", ColumnSet({1}));
    T.SetIsAddVerifyCode(true);
    T.Load(Dir / u"fixed.db");
    // The property row stands between the two # signs and a bar divides the rows. Inside column 1,
    // \x1A stands for the comma and \x1B for the bar.
    EXPECT_EQ(T.ToString(true), String(u"#7,,x#1,a,|2,p\x1A q \x1B r,b"));
}
