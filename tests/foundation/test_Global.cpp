// The program-wide set-up, settings upgrade, Share6.db, language table, web
// links and hotkey slots, over a platform the test plays itself. Every folder
// (APPDATA, the home folder, the program folder) is a temporary one.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "win/ScopedEnv.h"
#include "TempFolder.h"
#include "SaveFaults.h"
#include "HeldFile.h"
#include "ChineseText.h"
#include "foundation/Global.h"
#include "framework/graphics/PictureLimit.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyMediaPack.h"
#include "foundation/ConfigSettings.h"
#include "foundation/HyCrypUtils.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/SaveFault.h"
#include "framework/runtime/FreeNames.h"

namespace {

// Plays the operating system for InitGlobals and the hotkey functions. Atoms, registered hotkeys
// and messages are kept in plain containers, so a test can set up a conflict beforehand and look
// afterwards at what the program registered, released or said.
class TFakePlatform : public TGlobalPlatform {
public:
    String ProgramFile;
    String Version = u"5.2.6.0";
    String AppDataFallback;
    // Read when the DbLang resource is opened, so a test that wants another table must change it
    // before LoadLangTable.
    String LangFile = Str(LM_DBLANG_FILE);
    Integer AllowCalls = 0;
    std::map<String, Word> Atoms;
    std::map<Word, std::pair<Integer, Integer>> Registered;  // id -> (modifiers, key)
    // Pairs of modifiers and key that another program is taken to hold. A test may add one at any
    // time; it affects later calls of RegisterHotKey and leaves hotkeys that are already
    // registered alone.
    std::set<std::pair<Integer, Integer>> TakenByOthers;
    std::vector<String> Messages;
    // The first atom handed out. It is not 0, because a 0 in the last cell of a hotkey row means
    // that the slot has no atom.
    Word NextAtom = 0xC000;

    String ProgramFileName() override { return ProgramFile; }
    String FileVersionText(const String&) override { return Version; }
    String SystemFolder() override { return u"C:\\windows\\system32\\"; }
    String ShellAppDataFolder() override { return AppDataFallback; }
    String OSVersionText() override { return u"617601 Service Pack 1"; }
    void AllowDropAndCopyData() override { ++AllowCalls; }
    // Fails the test if a resource other than DbLang is asked for. Each call reads the file anew
    // into a stream that the caller then owns.
    std::unique_ptr<TStream> OpenResource(const String& Name) override
    {
        EXPECT_EQ(Name, u"DbLang");
        auto M = std::make_unique<TMemoryStream>();
        M->LoadFromFile(LangFile);
        return M;
    }
    // Gives the same atom for a name as long as it exists. No count of uses is kept, so a single
    // DeleteAtom removes the name however often it was asked for.
    Word FindOrAddAtom(const String& Name) override
    {
        auto It = Atoms.find(Name);
        if (It != Atoms.end()) return It->second;
        Word Atom = NextAtom++;
        Atoms[Name] = Atom;
        return Atom;
    }
    // The map is keyed by name, so the atom is searched for among the values. An atom that is not
    // there, such as 0 or one deleted before, fails the test, which catches a double release.
    void DeleteAtom(Word Atom) override
    {
        for (auto It = Atoms.begin(); It != Atoms.end(); ++It)
            if (It->second == Atom) {
                // The loop must be left right after this, as erasing makes the iterator invalid.
                Atoms.erase(It);
                return;
            }
        ADD_FAILURE() << "deleting an unknown atom";
    }
    // Refuses an id that is already registered, a pair held by another program and a pair
    // registered under another id. A slot that changes its key under the same id must therefore be
    // unregistered first.
    bool RegisterHotKey(Word Id, Integer Modifiers, Integer Key) override
    {
        if (Registered.count(Id) || TakenByOthers.count({Modifiers, Key})) return false;
        // Registered is keyed by id, so finding a pair that another slot holds takes a walk over
        // the values.
        for (const auto& R : Registered)
            if (R.second == std::make_pair(Modifiers, Key)) return false;
        Registered[Id] = {Modifiers, Key};
        return true;
    }
    // An id that is not registered is passed over silently, unlike an unknown atom in DeleteAtom.
    void UnregisterHotKey(Word Id) override { Registered.erase(Id); }
    // Caption and text are joined by a bar, so one comparison checks both: caption "Lumatra" and
    // text "x" are kept as "Lumatra|x".
    void ShowInfoMsg(const String& Text, const String& Caption) override { Messages.push_back(Caption + u"|" + Text); }
};

// Gives each test its own folders, environment and platform. Members are built in the order they
// are declared: the paths need Dir, and the environment variables need the paths. They are
// destroyed in reverse, so Dir goes after everything that points into it. Keep that order when
// adding members.
class GlobalTest : public testing::Test {
protected:
    TTempFolder Dir;
    const String AppData = Dir / u"AppData\\Roaming";
    const String Home = Dir / u"home";
    const String Program = Dir / u"Program Files\\Lumatra\\";
    TScopedEnv EnvAppData{u"APPDATA", AppData};
    TScopedEnv EnvDrive{u"HOMEDRIVE", ExtractFileDrive(Home)};
    // HOMEDRIVE and HOMEPATH put together must give Home again, so the drive part is cut off here.
    // With a Home of "C:\t\home" the two are "C:" and "\t\home"; with no drive part the whole path
    // stands here.
    TScopedEnv EnvPath{u"HOMEPATH", Home.substr(ExtractFileDrive(Home).size())};
    TFakePlatform Platform;

    // Prepares the folders but does not start the program, so a test can still place files, change
    // the platform or look at the state before the start. The Quorvan folder is left out, because
    // making it is part of what the start is tested for.
    void SetUp() override
    {
        ForceDirectories(AppData);
        ForceDirectories(Program);
        Platform.ProgramFile = Program + u"Lumatra.exe";
    }
    // Runs after a failed test too, so no globals leak into the next one. Many tests have already
    // ended the program themselves, so DoneGlobals must bear being called twice in a row.
    void TearDown() override { DoneGlobals(); }

    // The empty third argument means no data folder of its own, so the data goes below APPDATA. A
    // test that needs another folder calls InitGlobals itself.
    void Start() { InitGlobals(u"LumatraStd", 5, String(), Platform); }
    // Plays the end of the program and its next start within one process, so that a test can see
    // what the start reads back from the files.
    void Restart()
    {
        DoneGlobals();
        Start();
    }
    static TCell* Cfg(Integer Row, Integer Cell) { return ConfigTable->GetItem(Row)->GetItem(Cell); }
    // Reads the share file into a fresh table, so the checks see what is on disk and not the rows
    // held in memory. No check bytes are switched on here, unlike for the settings file.
    static std::unique_ptr<TDataTable> LoadShare()
    {
        auto T = std::make_unique<TDataTable>();
        T->Load(ShareFileName);
        return T;
    }
};

// The length is passed along with the pointer, so zero bytes inside the file do not cut the result
// short.
RawByteString ReadBytes(const String& FileName)
{
    TMemoryStream M;
    M.LoadFromFile(FileName);
    return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

// fmCreate empties a file that is already there, so the file ends up holding exactly Bytes. Empty
// Bytes leave an empty file.
void WriteBytes(const String& FileName, const RawByteString& Bytes)
{
    TFileStream F(FileName, fmCreate);
    if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up

TEST_F(GlobalTest, FirstRunCreatesFoldersConfigAndShareRow)
{
    Start();
    EXPECT_EQ(BaseFolder, AppData + u"\\Quorvan\\");
    EXPECT_EQ(ShareFileName, BaseFolder + u"Share6.db");
    EXPECT_EQ(DataFolder, BaseFolder + u"LumatraStd\\");
    EXPECT_TRUE(DirectoryExists(DataFolder));
    EXPECT_EQ(ConfigFileName, DataFolder + u"Config.db");
    EXPECT_EQ(ProgramFolder, Program);
    EXPECT_EQ(ProductVersion, u"5.2.6.0");
    EXPECT_EQ(EditionCode, 5);
    EXPECT_FALSE(IsZezavEzazerExe);

    // The file is read back by a second table, which needs the same check-byte setting as the
    // program's own. That shows that the first start already saved the full shape of 10 rows of 50
    // cells and 100 properties.
    TDataTable Saved;
    Saved.SetIsAddVerifyCode(true);
    Saved.Load(ConfigFileName);
    ASSERT_EQ(Saved.ItemCount(), 10);
    EXPECT_EQ(Saved.GetItem(9)->ItemCount(), 50);
    EXPECT_EQ(Saved.PropCount(), 100);
    EXPECT_EQ(Saved.GetProp(1)->Value(), static_cast<Integer>(AnsiCodePage()));
    EXPECT_EQ(Saved.GetProp(46)->Text(), u"617601 Service Pack 1");
    EXPECT_EQ(Saved.ToString(true), ConfigTable->ToString(true));
    // The expected column depends on the machine the test runs on: code page 936 gives the Chinese
    // column 0, another one the English column 2.
    EXPECT_EQ(LangColumn, AnsiCodePage() == 936 ? 0 : 2);

    std::unique_ptr<TDataTable> Share = LoadShare();
    ASSERT_EQ(Share->ItemCount(), 1);
    // A new share row is the product name followed by 14 empty cells, 15 cells in all, numbered 0
    // to 14.
    EXPECT_EQ(Share->GetItem(0)->ToString(true), u"LumatraStd,,,,,,,,,,,,,,");
    EXPECT_EQ(ProductShareRow->ToString(true), u"LumatraStd,,,,,,,,,,,,,,");
}

TEST_F(GlobalTest, LaterRunsKeepSettingsAndTheShareRow)
{
    Start();
    Cfg(1, 5)->SetText(u"kept");
    // Property 1 holds the code page the settings were made with. The next start takes the
    // language column from it, so 936 gives column 0 below even on an English machine.
    ConfigTable->GetProp(1)->SetValue(936);
    ConfigTable->Save(false);
    // Needs no save of its own, as SetShareCells writes the share file itself. The settings table
    // above had to be saved first.
    SetShareCells(u"LumatraStd", 14, u"gallery");
    Restart();
    EXPECT_EQ(Cfg(1, 5)->Text(), u"kept");
    EXPECT_EQ(LangColumn, 0);
    EXPECT_EQ(ProductShareRow->GetItem(14)->Text(), u"gallery");
    EXPECT_EQ(LoadShare()->ItemCount(), 1);

    // The stored 950 gives column 2 where 936 gave 0, on the same machine, so the column follows
    // the file and not the system.
    ConfigTable->GetProp(1)->SetValue(950);
    ConfigTable->Save(false);
    Restart();
    EXPECT_EQ(LangColumn, 2);
}

TEST_F(GlobalTest, DamagedOrShortConfigIsBroughtToShape)
{
    // The damaged file has to be there before the first start, so the folders that the start would
    // make are made by hand.
    ForceDirectories(AppData + u"\\Quorvan\\LumatraStd");
    const String File = AppData + u"\\Quorvan\\LumatraStd\\Config.db";
    // Valid check bytes around a body that does not decipher: a new table.
    const RawByteString Garbage =
        RawByteString("\x0a\x14\x1e", 3) + "garbage garbage garbage" + RawByteString("\x12\x77\x29", 3);
    WriteBytes(File, Garbage);
    // The log is emptied first, so that the last entry checked below must come from this start.
    ClearStockErrors();
    // Set before Start, because the damaged file is found and logged while the settings load. It
    // is a global pointer and is cleared again below.
    TableLogProc = LogStockError;  // as the program's start-up does
    Start();
    ASSERT_EQ(ConfigTable->ItemCount(), 10);
    EXPECT_EQ(ConfigTable->GetProp(46)->Text(), u"617601 Service Pack 1");
    // The user's file was kept beside the new one, and the log says so.
    TMemoryStream Kept;
    // The copy must match to the byte: what cannot be read is put aside as it was, not rewritten.
    Kept.LoadFromFile(File + u".bad");
    EXPECT_EQ(RawByteString(static_cast<const char*>(Kept.Memory()), static_cast<size_t>(Kept.Size())), Garbage);
    ASSERT_FALSE(StockErrors().empty());
    EXPECT_EQ(StockErrors().back(), u"The table file " + File + u" cannot be read; it is kept as " + File + u".bad");
    TableLogProc = nullptr;

    // A readable table of the wrong size keeps its cells and gets the rest.
    TDataTable Short;
    Short.SetIsAddVerifyCode(true);
    // The properties stand between the # signs, rows are parted by | and cells by a comma. So
    // property 1 is 1252, cell 1 of row 0 is "b" and row 1 holds just "c". After the start the
    // table has 10 rows and 100 properties, "b" is still in its place, and 1252 gives language
    // column 2.
    Short.Init(u"#0,1252#a,b|c");
    Short.SaveAs(File);
    Restart();
    ASSERT_EQ(ConfigTable->ItemCount(), 10);
    EXPECT_EQ(Cfg(0, 1)->Text(), u"b");
    EXPECT_EQ(Cfg(9, 49)->Text(), u"");
    EXPECT_EQ(ConfigTable->PropCount(), 100);
    EXPECT_EQ(LangColumn, 2);
}

// A damaged settings file of which no copy can be kept aside (every name it
// would be kept under taken) never stops the start: the program starts on a
// new table, and no save writes over the file (the first start wrote it at
// once and ended, the file lost).
TEST_F(GlobalTest, ADamagedConfigThatCannotBeKeptAsideStartsAndIsNotWrittenOver)
{
    const String Folder = AppData + u"\\Quorvan\\LumatraStd";
    ForceDirectories(Folder);
    const String File = Folder + u"\\Config.db";
    const RawByteString Garbage =
        RawByteString("\x0a\x14\x1e", 3) + "the user's only settings" + RawByteString("\x12\x77\x29", 3);
    WriteBytes(File, Garbage);
    // Folders take the names .bad, .bad2 and so on up to .bad1000; the first has no number. If
    // more names than these were tried, a free one would be found and the test would no longer
    // reach the case it is about.
    for (Integer K = 1; K <= 1000; ++K) ASSERT_TRUE(CreateDir(File + u".bad" + (K == 1 ? String() : IntToStr(K))));
    const auto Bytes = [&] {
        TMemoryStream M;
        M.LoadFromFile(File);
        return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
    };
    ASSERT_NO_THROW(Start());
    ASSERT_EQ(ConfigTable->ItemCount(), 10);
    // Checked right after the start, before any save is asked for, since the start itself writes a
    // new settings file when none is there.
    EXPECT_EQ(Bytes(), Garbage);
    // The refusal comes as an exception and not as a false result, so a caller cannot take the
    // settings for saved. The bytes are compared again afterwards, in case the file was touched
    // before the throw.
    EXPECT_THROW(Settings::Save(), EUnreadFileNotKept);
    EXPECT_EQ(Bytes(), Garbage);
    for (Integer K = 1; K <= 1000; ++K) RemoveDir(File + u".bad" + (K == 1 ? String() : IntToStr(K)));
}

// Settings kept elsewhere through a link at Config.db (another drive): Settings
// OK and the exit write the file the link leads to, the link stays, and the
// next start reads them. A read-only Config.db is read, and its save refused
// with the reason; the file keeps its bytes.
TEST_F(GlobalTest, SettingsAreSavedThroughALinkAndARefusedReadOnlyFileKeepsItsBytes)
{
    const String File = AppData + u"\\Quorvan\\LumatraStd\\Config.db";
    Start();
    // The language table must be loaded for the refusal text compared further down.
    LoadLangTable();
    Cfg(ConfigRow::Editor, EditorCell::NewWidth)->SetValue(777);
    Settings::Save();
    // These bytes, with a width of 777, are the starting point of both ways. The read-only way
    // must leave them as they are, and the link way must change them.
    const RawByteString Written = ReadBytes(File);
    DoneGlobals();
    enum class TWay { ReadOnly, Link };
    // The read-only way comes first and leaves the file in its place. The link way then replaces
    // it with a link to a copy of the same bytes.
    std::vector<TWay> Ways = {TWay::ReadOnly};
#ifndef _WIN32
    // Under Wine the main window's save tests make the links.
    Ways.push_back(TWay::Link);
#endif
    for (const TWay Way : Ways) {
        SCOPED_TRACE(Way == TWay::Link ? "a link to the file" : "a read-only file");
        String Target = File;
#ifndef _WIN32
        if (Way == TWay::Link) {
            Target = Dir / u"other drive\\Config.db";
            ForceDirectories(ExtractFilePath(Target));
            WriteBytes(Target, Written);
            // symlink fails when the name is already taken, so the file has to go before the link
            // is made.
            DeleteFile(File);
            ASSERT_EQ(symlink(HostPath(Target).c_str(), HostPath(File).c_str()), 0);
        }
#endif
        // Marked while the program is not running, so the start below meets a file that was
        // already read-only. It must load without a fault and with its 777, as reading needs no
        // right to write.
        if (Way == TWay::ReadOnly) ASSERT_TRUE(MarkReadOnly(File, true));
        Start();
        LoadLangTable();
        EXPECT_EQ(ConfigUnread, TFileFault::None);
        ASSERT_EQ(Cfg(ConfigRow::Editor, EditorCell::NewWidth)->Text(), u"777");
        Cfg(ConfigRow::Editor, EditorCell::NewWidth)->SetValue(888);
        if (Way == TWay::ReadOnly) {
            // Caught by hand instead of with EXPECT_THROW, because the exception itself is needed
            // to ask SaveFailureCause for the reason the user would see.
            try {
                Settings::Save();
                ADD_FAILURE() << "the read-only file was written over";
            } catch (const std::exception& E) {
                EXPECT_EQ(SaveFailureCause(E), GetLangText(MainText::FileReadOnly));
            }
            EXPECT_TRUE(ReadBytes(File) == Written) << "the read-only file changed";
            DoneGlobals();
            // The mark is taken off again, or the next way could not delete the file. The rest of
            // the loop body is about links and is skipped.
            MarkReadOnly(File, false);
            continue;
        }
        Settings::Save();
        DoneGlobals();
#ifndef _WIN32
        struct stat St;
        // lstat looks at the link itself, where stat would follow it and report the file behind
        // it. A save that put a new file in the link's place would fail here.
        EXPECT_TRUE(lstat(HostPath(File).c_str(), &St) == 0 && S_ISLNK(St.st_mode)) << "the link was replaced";
#endif
        // Together with the check before it, this shows that the save went through the link. The
        // next start then proves that the new bytes can be read, as it finds 888.
        EXPECT_TRUE(ReadBytes(Target) != Written) << "the link's file kept the old settings";
        Start();
        EXPECT_EQ(Cfg(ConfigRow::Editor, EditorCell::NewWidth)->Text(), u"888");
        DoneGlobals();
        DeleteFile(File);
        DeleteFile(Target);
    }
}

// A settings file the start cannot read (another program holds it, a folder
// holds its name, a link there that leads nowhere) no longer stops the start:
// the program runs on the defaults, says why, and never writes over what is
// there (a new file would take a link's place).
TEST_F(GlobalTest, ASettingsFileThatCannotBeReadStartsOnTheDefaultsAndIsNotWrittenOver)
{
    const String Folder = AppData + u"\\Quorvan\\LumatraStd\\";
    const String File = Folder + u"Config.db";
    enum class TWay { Held, Folder, Link };
    struct Case {
        const char* What;
        TWay Way;
        TFileFault Fault;
        MainText Says;
    };
    // Each case names the fault the start must record and the sentence the user must be told. The
    // folder case runs on both systems; the second one depends on the platform.
    std::vector<Case> Cases = {{"a folder at its name", TWay::Folder, TFileFault::NotAFile, MainText::FolderHoldsFileName}};
#ifdef _WIN32
    Cases.push_back({"held by another program", TWay::Held, TFileFault::InUse, MainText::FileInUse});
#else
    // Under Wine the roads make the link (shell_roads.py).
    Cases.push_back({"a link leading nowhere", TWay::Link, TFileFault::LinkNowhere, MainText::LinkLeadsNowhere});
#endif
    Start();
    LoadLangTable();
    // The value 777 tells the two outcomes apart: a start on the defaults must not show it, and
    // the start after the obstacle is gone must show it again.
    ConfigTable->GetItem(ConfigRow::Editor)->GetItem(EditorCell::NewWidth)->SetValue(777);
    Settings::Save();
    const RawByteString Written = ReadBytes(File);
    DoneGlobals();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        std::unique_ptr<THeldFile> Held;
        if (C.Way == TWay::Held) {
            WriteBytes(File, Written);
            // The file is written before it is held, since the hold would keep the test itself
            // from writing it. The assertion after it makes sure that the obstacle is really
            // there.
            Held = std::make_unique<THeldFile>(File);
            ASSERT_TRUE(Held->Held());
        } else if (C.Way == TWay::Folder) {
            DeleteFile(File);
            ASSERT_TRUE(CreateDir(File));
        } else {
#ifndef _WIN32
            DeleteFile(File);
            // The folder in the target path was not made, so the link exists but leads to no file.
            ASSERT_EQ(symlink(HostPath(Folder + u"drive not connected\\Config.db").c_str(), HostPath(File).c_str()), 0);
#endif
        }
        ASSERT_NO_THROW(Start());
        LoadLangTable();
        EXPECT_EQ(ConfigUnread, C.Fault);
        ASSERT_EQ(ConfigTable->ItemCount(), 10);
        // Shows that the table holds fresh values and not those of the file, which still has 777
        // in the held case.
        EXPECT_NE(Cfg(ConfigRow::Editor, EditorCell::NewWidth)->Text(), u"777");
        ASSERT_EQ(UnreadStartFiles.size(), 1u);
        // The expected text is a heading, a blank line, a line saying what the file holds with its
        // quoted name, and then the reason on a line of its own.
        EXPECT_EQ(StartFilesNotReadText(UnreadStartFiles), GetLangText(MainText::StartFileNotRead) + u"\n\n" +
                                                               Labelled(GetLangText(MainText::HoldsSettings),
                                                                        QuotedName(File)) +
                                                               u"\n" + GetLangText(C.Says));
        // Written over neither at once nor by a later save, though the file
        // may be free by then.
        Held.reset();
        // The refusal rests on what the start found and not on the present state of the file: in
        // the held case the file is free again by now, and writing to it would replace settings
        // that were not read.
        EXPECT_THROW(Settings::Save(), ESettingsNotRead);
        if (C.Way == TWay::Held) EXPECT_EQ(ReadBytes(File), Written);
        if (C.Way == TWay::Folder) EXPECT_TRUE(DirectoryExists(File));
        // A taken name at which no file is found means that the link is still there and still
        // leads nowhere.
        if (C.Way == TWay::Link) EXPECT_TRUE(NameTaken(File) && !FileExists(File)) << "the link was replaced";
        DoneGlobals();
        // The end of the program clears the recorded fault. Otherwise the next start in this
        // process would still count the settings as unread.
        EXPECT_EQ(ConfigUnread, TFileFault::None);
        // A folder and a link are removed in different ways, and both must be gone before
        // WriteBytes can put a plain file at that name.
        if (C.Way == TWay::Folder) RemoveDir(File);
        if (C.Way == TWay::Link) DeleteFile(File);
        // Read again once nothing is in the way.
        WriteBytes(File, Written);
        Start();
        EXPECT_EQ(ConfigUnread, TFileFault::None);
        EXPECT_EQ(Cfg(ConfigRow::Editor, EditorCell::NewWidth)->Text(), u"777");
        EXPECT_TRUE(UnreadStartFiles.empty());
        DoneGlobals();
    }
}

TEST_F(GlobalTest, WithoutAppDataTheShellFolderIsUsed)
{
    TScopedEnv NoAppData(u"APPDATA");
    // With APPDATA gone, the start asks the platform for the folder. This one does not exist yet,
    // so the start has to make it as well as the Quorvan folder in it.
    Platform.AppDataFallback = Dir / u"shell";
    Start();
    EXPECT_EQ(BaseFolder, Dir / u"shell\\Quorvan\\");
    EXPECT_TRUE(FileExists(ShareFileName));
}

TEST_F(GlobalTest, DataFolderOverrideAndDeveloperMode)
{
    Platform.ProgramFile = Program + u"ZezavEzazer.exe";
    // Calls InitGlobals directly, since Start passes no data folder. The folder is given without a
    // closing backslash and comes back with one. The program name is set before, as the developer
    // mode is read from it.
    InitGlobals(u"LumatraStd", 5, Dir / u"own data", Platform);
    EXPECT_EQ(DataFolder, Dir / u"own data\\");
    EXPECT_TRUE(FileExists(DataFolder + u"Config.db"));
    // The base folder is made for Share6.db even when the data lives elsewhere.
    EXPECT_TRUE(FileExists(ShareFileName));
    EXPECT_TRUE(IsZezavEzazerExe);
}

// ---------------------------------------------------------------------------
// Share6.db

TEST_F(GlobalTest, ShareRowsOfOtherProductsAndLetterCase)
{
    ForceDirectories(AppData + u"\\Quorvan");
    TDataTable Share;
    Share.AddItem(u"Gallery,1234,,,,,,,,,,,,,D:\\pics");
    // Starting with this row must not add a second one for LumatraStd. The name is matched without
    // regard to letter case, and the row is filled up to 15 cells in memory.
    Share.AddItem(u"lumatrastd,77");  // short, and in other letters
    Share.SaveAs(AppData + u"\\Quorvan\\Share6.db");
    Start();
    EXPECT_EQ(ProductShareRow->GetItem(1)->Text(), u"77");
    EXPECT_EQ(ProductShareRow->ItemCount(), 15);
    EXPECT_EQ(GetShareCell(u"Gallery", 14), u"D:\\pics");
    // An unknown product and a cell number past the end of the row both read as empty text. Asking
    // for the row itself gives a null pointer for an unknown product, which a caller must check.
    EXPECT_EQ(GetShareCell(u"Trivane", 1), u"");
    EXPECT_EQ(GetShareCell(u"LumatraStd", 40), u"");
    EXPECT_EQ(GetShareRow(u"Trivane"), nullptr);

    // The cells are given as pairs of number and text, so this sets cell 1 and cell 14 in one
    // call.
    SetShareCells(u"LumatraStd", 1, u"4242", 14, u"E:\\g");
    std::unique_ptr<TDataTable> After = LoadShare();
    ASSERT_EQ(After->ItemCount(), 2);
    EXPECT_EQ(After->GetItem(0)->ToString(true), u"Gallery,1234,,,,,,,,,,,,,D:\\pics");
    // The row keeps the name as the file had it, in small letters; just the two cells given have
    // changed.
    EXPECT_EQ(After->GetItem(1)->ToString(true), u"lumatrastd,4242,,,,,,,,,,,,,E:\\g");

    // The same text again does not rewrite the file (its salt would change).
    const RawByteString Bytes = ReadBytes(ShareFileName);
    SetShareCells(u"LumatraStd", 1, u"4242");
    EXPECT_EQ(ReadBytes(ShareFileName), Bytes);

    // A product without a row gets a new one with 15 cells, where setting a cell of LumatraStd
    // changed the row it had.
    SetShareCells(u"Trivane", 1, u"99");
    EXPECT_EQ(GetShareRow(u"TRIVANE")->ToString(true), u"Trivane,99,,,,,,,,,,,,,");
    TRow Row;
    Row.Init(u"Trivane,5", u',');
    // A whole row replaces the one of the same product, so cell 1 goes from 99 to 5 and the file
    // still has three rows: Gallery, lumatrastd and Trivane.
    SetShareRow(u"Trivane", &Row);
    EXPECT_EQ(GetShareCell(u"Trivane", 1), u"5");
    EXPECT_EQ(LoadShare()->ItemCount(), 3);
}

// ---------------------------------------------------------------------------
// Skins

TEST_F(GlobalTest, SkinTableAndSkinFallback)
{
    Start();
    // The argument decides whether the platform is asked to allow drops and copied data. The count
    // goes to 1 here and stays at 1 after the later call with false.
    InitSkinTable(true);
    EXPECT_EQ(Platform.AllowCalls, 1);
    ASSERT_EQ(SkinTable->ItemCount(), 4);
    const char16_t* Names[] = {u"Charm", u"Laconic", u"Rire", u"Cool"};
    for (Integer I = 0; I < 4; ++I) {
        EXPECT_EQ(SkinTable->GetItem(I)->GetItem(0)->Text(), Names[I]);
        EXPECT_EQ(SkinTable->GetItem(I)->ItemCount(), 30);
    }
    EXPECT_EQ(SkinTable->GetItem(0)->GetItem(1)->Text(), u"魅力淡蓝");
    // Property 2 holds the chosen skin. It was empty in the new settings, so the call above filled
    // in the default, Rire.
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Rire");
    ValidateSkinName();
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Rire");

    // Charm is in the table, but there is no skin file for it in the program folder yet, so the
    // choice falls back to Rire.
    ConfigTable->GetProp(2)->SetText(u"Charm");
    ValidateSkinName();
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Rire");

    ForceDirectories(Program + u"Skin");
    // The single byte shows that the name of the file is enough here: with Skin\Charm.skn in place
    // the same choice stays, though its content is no real skin.
    WriteBytes(Program + u"Skin\\Charm.skn", "x");
    ConfigTable->GetProp(2)->SetText(u"Charm");
    InitSkinTable(false);
    EXPECT_EQ(Platform.AllowCalls, 1);
    ValidateSkinName();
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Charm");
}

// ---------------------------------------------------------------------------
// Settings upgrade

namespace {

// One cell with the text it must hold, used both for the defaults of the upgrade and for what the
// named settings write.
struct TExpectedCell {
    Integer Row, Cell;  // Row -1: the property row
    const char16_t* Text;
};

// A new table after every step (sample paths checked apart).
const TExpectedCell NewTableDefaults[] = {
    {-1, 0, u"11"}, {-1, 77, u"-1"},
    {1, 0, u"600"}, {1, 1, u"400"}, {1, 2, u"16777215"}, {1, 3, u"0"}, {1, 10, u"-100000"}, {1, 12, u"-1"},
    {1, 13, u"120.320.120.240"}, {1, 20, u"-1"}, {1, 22, u"1"}, {1, 23, u"255"}, {1, 24, u"65535"},
    {1, 34, u"Please enter the text"}, {1, 35, u"0"}, {1, 46, u"-1"}, {1, 47, u"-1"},
    {2, 1, u"3"}, {2, 2, u"1"}, {2, 3, u"3"}, {2, 4, u"30"}, {2, 8, u"12"}, {2, 9, u"50"}, {2, 10, u"10"},
    {2, 11, u"60"}, {2, 12, u"60"}, {2, 13, u"80"}, {2, 14, u"20"}, {2, 15, u"60"}, {2, 16, u"255"},
    {2, 17, u"10"}, {2, 18, u"65535"}, {2, 19, u"20"}, {2, 20, u"80"}, {2, 21, u"50"}, {2, 22, u"80"},
    {2, 23, u"50"}, {2, 25, u"120"}, {2, 26, u"12"}, {2, 27, u"9"}, {2, 28, u"12"}, {2, 29, u"1"},
    {2, 30, u"15"}, {2, 31, u"15"}, {2, 32, u"8.140.140.8.8.8.140.140"}, {2, 33, u"8.140.140.8.8.8.140.140"},
    {2, 34, u"8.140.140.8.8.8.140.140"}, {2, 35, u"80"}, {2, 36, u"50"}, {2, 37, u"50"}, {2, 38, u"60"},
    {2, 39, u"50"}, {2, 40, u"60"}, {2, 41, u"1"}, {2, 42, u"60"}, {2, 43, u"50"}, {2, 44, u"60"},
    {3, 3, u"3"}, {3, 4, u"10"}, {3, 5, u"10"}, {3, 6, u"50"}, {3, 7, u"50"}, {3, 9, u"127"}, {3, 13, u"16777215"},
    {4, 1, u"1"}, {4, 3, u"0.81"}, {4, 4, u"0.81"}, {4, 5, u"0.76"}, {4, 6, u"0.76"}, {4, 30, u"31"},
    {6, 2, u"110"}, {6, 4, u"-1"}, {6, 6, u"180"},
};

}  // namespace

TEST_F(GlobalTest, UpgradeOfANewTableWritesEveryDefault)
{
    // The upgrade copies these two files to the user's folder and stores their new paths. Without
    // them the path cells would stay empty.
    ForceDirectories(Program + u"Media");
    WriteBytes(Program + u"Media\\Sample.jpg", "sample");
    WriteBytes(Program + u"Media\\WMSample.png", "watermark");
    Start();
    UpgradeConfigDefaults();

    // Collects each cell whose content is accounted for, so that the loops at the end can demand
    // that all others are empty. A new default must be added to the list above, or those loops
    // report it.
    std::set<std::pair<Integer, Integer>> Listed;
    for (const TExpectedCell& E : NewTableDefaults) {
        SCOPED_TRACE(testing::Message() << "row " << E.Row << " cell " << E.Cell);
        TCell* C = E.Row < 0 ? ConfigTable->GetProp(E.Cell) : Cfg(E.Row, E.Cell);
        EXPECT_EQ(C->Text(), E.Text);
        Listed.insert({E.Row, E.Cell});
    }
    const String Sample = Home + u"\\Quorvan\\Sample5.jpg";
    EXPECT_EQ(ReadBytes(Sample), "sample");
    // Paths are stored escaped in their cells, so they are unescaped before they are compared.
    EXPECT_EQ(UnescapeCellText(Cfg(1, 31)->Text()), Sample);
    EXPECT_EQ(UnescapeCellText(Cfg(1, 33)->Text()), Sample);
    EXPECT_EQ(Cfg(1, 30)->Text(), u"-1");
    EXPECT_EQ(UnescapeCellText(Cfg(3, 11)->Text()), Home + u"\\Quorvan\\WMSample.png");
    // The address is enciphered and then escaped for its cell, so reading it goes the other way
    // round: unescape first, then decipher.
    EXPECT_EQ(PwdDecryptStr(UnescapeCellText(ConfigTable->GetProp(49)->Text()), u""), u"https://www.quorvan.example");
    // These cells were checked one by one above, because their text depends on the temporary
    // folder or has to be decoded.
    for (auto Extra : {std::pair{1, 30}, {1, 31}, {1, 33}, {3, 11}}) Listed.insert(Extra);
    Listed.insert({-1, 1});   // code page
    Listed.insert({-1, 46});  // Windows version
    Listed.insert({-1, 49});  // web address

    // Nothing else is written.
    for (Integer P = 0; P < ConfigTable->PropCount(); ++P) {
        if (!Listed.count({-1, P})) {
            EXPECT_EQ(ConfigTable->GetProp(P)->Text(), u"") << "property " << P;
        }
    }
    // Goes over the whole shape of the table, 10 rows of 50 cells, so that a step writing to a
    // wrong cell is caught even if the right one is filled too.
    for (Integer R = 0; R < 10; ++R) {
        for (Integer C = 0; C < 50; ++C) {
            if (!Listed.count({R, C})) {
                EXPECT_EQ(Cfg(R, C)->Text(), u"") << "row " << R << " cell " << C;
            }
        }
    }
}

// The named settings read the defaults the upgrade writes and write where
// the stored file keeps each setting; a row cut short grows as it is written.
TEST_F(GlobalTest, NamedSettingsReadAndWriteTheStoredCells)
{
    ForceDirectories(Program + u"Media");
    // Needed for the watermark path below, as the upgrade leaves that cell empty when there is no
    // sample to copy.
    WriteBytes(Program + u"Media\\WMSample.png", "watermark");
    Start();
    UpgradeConfigDefaults();

    TNewPictureSettings New(*ConfigTable);
    EXPECT_EQ(New.Width.Get(), 600);
    EXPECT_EQ(New.Height.Get(), 400);
    EXPECT_EQ(New.Color.Get(), 16777215);
    EXPECT_EQ(New.Fill.Get(), 0);
    TStoredWatermark WM(*ConfigTable);
    EXPECT_EQ(WM.Location.Get(), 3);
    const Integer Distances[] = {10, 10, 50, 50};
    // The four distances lie side by side in row 3, from cell 4 on. Distance 3 is therefore cell
    // 7, which is where the 25 set further down must turn up.
    for (Integer I = 0; I < 4; ++I) EXPECT_EQ(WM.Distance(I).Get(), Distances[I]) << "distance " << I;
    EXPECT_EQ(WM.Opacity.Get(), 127);
    EXPECT_EQ(WM.TransparentColor.Get(), 16777215);
    EXPECT_EQ(UnescapeCellText(WM.File.Get()), Home + u"\\Quorvan\\WMSample.png");
    EXPECT_FALSE(WM.Enabled.Get());

    TToolChoices Tools(*ConfigTable);
    EXPECT_TRUE(Tools.PencilEditable.Get());
    EXPECT_TRUE(Tools.PencilDebounce.Get());
    EXPECT_EQ(Tools.BrushTip.Get(), 1);
    EXPECT_EQ(Tools.GradientForeColor.Get(), 255);
    EXPECT_EQ(Tools.GradientBackColor.Get(), 65535);
    TMainWindowPlaces Places(*ConfigTable);
    EXPECT_EQ(Places.CropSizes.Get(), u"120.320.120.240");
    EXPECT_EQ(Places.WheelAction.Get(), 0);
    EXPECT_TRUE(Places.RightPanelShown.Get());
    EXPECT_TRUE(Places.ShowPixelValue.Get());
    TDocumentChoices Documents(*ConfigTable);
    EXPECT_EQ(Documents.DefaultText.Get(), u"Please enter the text");

    TEditorChoices Choices(*ConfigTable);
    Choices.CanvasUnit.Set(2);
    Choices.ImageUnit.Set(1);
    Choices.PictureFolder.Cell().SetText(u"C:\\Pictures\\");
    Choices.PatternFolder.Cell().SetText(u"C:\\Patterns\\");
    TCaptureSettings Capture(*ConfigTable);
    // Writes two cells at once, the width to cell 10 and the height to cell 11 of row 7.
    Capture.SetFixedSize(320, 200);
    // A flag that is set is stored as -1, as the list of expected cells shows.
    Capture.PickerAutoClose.Set(true);
    Capture.NoAutoPopup.Set(true);
    Capture.Format.Set(2);
    Capture.IncludeCursor.Set(true);
    Capture.Output.Set(3);
    WM.Enabled.Set(true);
    WM.Distance(3).Set(25);
    Choices.SaveFolder.Set(u"C:\\Saved\\");
    Tools.FillTolerance.Set(40);
    Places.TextPanelLeft.Set(700);
    Places.TextPanelTop.Set(90);
    Documents.LastPicture.Set(u"C:\\Last.jpg");
    Documents.LockGuides.Set(true);
    Documents.FitWhenOpened.Set(true);
    Documents.NoJpegOptions.Set(true);
    Documents.NoDocumentFile.Set(true);
    // Checked through row and cell numbers on purpose: reading back through the same named
    // settings would not show that one of them had moved to another cell, and stored files depend
    // on these places.
    const TExpectedCell Written[] = {
        {1, 5, u"2"}, {1, 6, u"1"}, {1, 40, u"C:\\Pictures\\"}, {1, 42, u"C:\\Patterns\\"},
        {7, 9, u"-1"}, {7, 10, u"320"}, {7, 11, u"200"}, {7, 19, u"-1"}, {3, 0, u"-1"}, {3, 7, u"25"},
        {7, 1, u"2"}, {7, 2, u"-1"}, {7, 4, u"3"}, {1, 41, u"C:\\Saved\\"}, {1, 14, u"40"}, {1, 15, u"700"},
        {1, 16, u"90"}, {1, 31, u"C:\\Last.jpg"}, {1, 19, u"-1"}, {1, 45, u"-1"}, {1, 48, u"-1"}, {1, 49, u"-1"},
    };
    for (const TExpectedCell& E : Written) EXPECT_EQ(Cfg(E.Row, E.Cell)->Text(), E.Text) << E.Row << ", " << E.Cell;

    TDataTable Table;
    Table.AddItem(u"");
    Table.AddItem(u"7");
    // The editor row is row 1, which here has just one cell. Writing cell 6 fills the gap with
    // empty cells and keeps the 7 in cell 0, giving seven cells.
    TEditorChoices(Table).ImageUnit.Set(2);
    EXPECT_EQ(Table.GetItem(ConfigRow::Editor)->ToString(true), u"7,,,,,,2");
}

// The program's settings by group: none before the table is loaded; then
// each group over the loaded table (the properties by name too), the rows
// handed whole, and a save that a later start reads back.
TEST_F(GlobalTest, ProgramSettingsReachTheLoadedTable)
{
    // SetUp does not start the program, so no table is loaded here. The rows and the table are
    // null then, and Save answers false instead of throwing, so callers need not ask Loaded first.
    EXPECT_FALSE(Settings::Loaded());
    EXPECT_EQ(Settings::PrintRow(), nullptr);
    EXPECT_EQ(Settings::Table(), nullptr);
    EXPECT_FALSE(Settings::Save());
    Start();
    ASSERT_TRUE(Settings::Loaded());
    EXPECT_EQ(Settings::Table(), ConfigTable.get());
    const std::pair<TRow*, Integer> Rows[] = {{Settings::EditorRow(), ConfigRow::Editor},
                                              {Settings::ObjectsRow(), ConfigRow::Objects},
                                              {Settings::WatermarkRow(), ConfigRow::Watermark},
                                              {Settings::PrintRow(), ConfigRow::Print},
                                              {Settings::GalleryRow(), ConfigRow::Gallery}};
    // Compares pointers, not texts: the rows handed out must be those of the table itself, or
    // changes made through them would miss the next save.
    for (const auto& [Row, Index] : Rows) EXPECT_EQ(Row, ConfigTable->GetItem(Index)) << "row " << Index;

    Settings::Program().SkinName.Set(u"Charm");
    Settings::Program().LinkCaption.Set(u"Feedback");
    Settings::Program().LinkColor.Set(255);
    Settings::Program().NoCloseNotice.Set(true);
    Settings::Program().NoEdgingNotice.Set(true);
    Settings::Watermark().Opacity.Set(90);
    Settings::Capture().SetFixedSize(64, 48);
    const TExpectedCell Written[] = {{3, 9, u"90"}, {7, 10, u"64"}, {7, 11, u"48"}};
    for (const TExpectedCell& E : Written) EXPECT_EQ(Cfg(E.Row, E.Cell)->Text(), E.Text) << E.Row << ", " << E.Cell;
    // These settings lie in the property row and not in one of the ten rows. The two flags are
    // stored as -1, the colour as a decimal number.
    const std::pair<Integer, const char16_t*> Props[] = {
        {ConfigPropCell::SkinName, u"Charm"}, {ConfigPropCell::LinkCaption, u"Feedback"},
        {ConfigPropCell::LinkColor, u"255"}, {ConfigPropCell::NoCloseNotice, u"-1"}, {ConfigPropCell::NoEdgingNotice, u"-1"}};
    for (const auto& [Cell, Text] : Props) EXPECT_EQ(ConfigTable->GetProp(Cell)->Text(), Text) << "property " << Cell;

    // The return value says that something was saved; the start after it reads the same values
    // back from the file.
    ASSERT_TRUE(Settings::Save());
    Restart();
    EXPECT_EQ(Settings::Program().SkinName.Get(), u"Charm");
    EXPECT_EQ(Settings::Program().LinkColor.Get(), 255);
    EXPECT_TRUE(Settings::Program().NoCloseNotice.Get());
    EXPECT_EQ(Settings::Watermark().Opacity.Get(), 90);
    EXPECT_EQ(Settings::Capture().FixedHeight.Get(), 48);
}

// A settings cell whose text is no number (a damaged or hand-edited file)
// reads as the value a new table starts with, whatever the text; good and
// empty cells read as they are.
TEST(ConfigSettings, EmptyOrDamagedIntegerCellsReadTheirDefault)
{
    // A plain table is enough here, as the settings classes work on the table they are given. No
    // program start and no upgrade is involved, so the defaults seen below come from the settings
    // themselves.
    TDataTable Table;
    Table.Init(10, 50);
    TNewPictureSettings New(Table);
    TToolChoices Tools(Table);
    TStoredWatermark WM(Table);
    struct TNamed {
        const char* Name;
        TSetting<Integer> Setting;
        Integer Default;
    } const Named[] = {
        {"new width", New.Width, 600},
        {"new height", New.Height, 400},
        {"new colour", New.Color, 0xFFFFFF},
        {"new fill", New.Fill, 0},
        {"brush tip", Tools.BrushTip, 1},
        {"gradient fore colour", Tools.GradientForeColor, 255},
        {"gradient back colour", Tools.GradientBackColor, 65535},
        {"fill tolerance", Tools.FillTolerance, 0},
        {"watermark location", WM.Location, 3},
        {"watermark distance 0", WM.Distance(0), 10},
        {"watermark distance 3", WM.Distance(3), 50},
        {"watermark opacity", WM.Opacity, 127},
        {"watermark transparent colour", WM.TransparentColor, 0xFFFFFF},
    };
    // The texts fail in different ways: a letter O among the digits, a fraction, a unit after the
    // number, a value too large for an Integer, and a sign or a hexadecimal prefix without digits.
    // None may be read in part, such as 12 from "12 px".
    const char16_t* const Damaged[] = {u"6O0", u"x", u"1.5", u"12 px", u"99999999999", u"-", u"$", u"0x"};
    for (const TNamed& N : Named) {
        SCOPED_TRACE(N.Name);
        for (const char16_t* Text : Damaged) {
            N.Setting.Cell().SetText(Text);
            EXPECT_EQ(N.Setting.Get(), N.Default) << UTF8Encode(Text);
            // Reading must not repair the cell, or a save that follows would replace what the file
            // held.
            EXPECT_EQ(N.Setting.Cell().Text(), Text) << "the read changed the cell";
        }
        N.Setting.Cell().SetText(u"");
        EXPECT_EQ(N.Setting.Get(), N.Default);
        // A space in front does not make the text damaged, so this reads as 77 and not as the
        // default.
        N.Setting.Cell().SetText(u" 77");
        EXPECT_EQ(N.Setting.Get(), 77);
        // A negative number is a number and comes back as it is, even for a width or an opacity.
        // Get checks no range, so code using the value has to.
        N.Setting.Set(-5);
        EXPECT_EQ(N.Setting.Get(), -5);
    }
}

TEST_F(GlobalTest, UpgradeCopiesTheSampleOnceAndNeverOverIt)
{
    ForceDirectories(Program + u"Media");
    WriteBytes(Program + u"Media\\Sample.jpg", "new sample");
    ForceDirectories(Home + u"\\Quorvan");
    // The file is already in the user's folder, with other content than the program's sample. It
    // must keep that content, and the settings still get its path, just as if it had been copied.
    WriteBytes(Home + u"\\Quorvan\\Sample5.jpg", "the user's own");
    Start();
    UpgradeConfigDefaults();
    EXPECT_EQ(ReadBytes(Home + u"\\Quorvan\\Sample5.jpg"), "the user's own");
    EXPECT_EQ(UnescapeCellText(Cfg(1, 31)->Text()), Home + u"\\Quorvan\\Sample5.jpg");
    // No watermark sample in the program folder: its cell stays empty.
    EXPECT_EQ(Cfg(3, 11)->Text(), u"");
    EXPECT_FALSE(FileExists(Home + u"\\Quorvan\\WMSample.png"));
}

TEST_F(GlobalTest, UpgradeRunsOnlyTheMissingSteps)
{
    Start();
    // Property 0 holds the number of the last upgrade step that was done. With 4 there, steps 5 to
    // 11 are left to run.
    ConfigTable->GetProp(0)->SetValue(4);
    // Step 4 would write -100000 here, so a 7 that is still there afterwards shows that the step
    // was skipped.
    Cfg(1, 10)->SetValue(7);
    // This cell is put back to 0 by each upgrade and does not belong to a numbered step. The loop
    // below shows it with versions for which no step is left.
    Cfg(1, 3)->SetValue(5);
    UpgradeConfigDefaults();
    EXPECT_EQ(ConfigTable->GetProp(0)->Text(), u"11");
    EXPECT_EQ(Cfg(1, 10)->Text(), u"7");  // step 4 did not run
    EXPECT_EQ(Cfg(1, 0)->Text(), u"");    // nor step 1
    EXPECT_EQ(Cfg(2, 25)->Text(), u"120");
    EXPECT_EQ(Cfg(2, 43)->Text(), u"50");
    EXPECT_EQ(Cfg(4, 30)->Text(), u"31");
    EXPECT_EQ(Cfg(1, 3)->Text(), u"0");
    EXPECT_NE(ConfigTable->GetProp(49)->Text(), u"");

    // 11 is the version the upgrade ends with and 12 a later one. For both no step may run.
    for (Integer Version : {11, 12}) {
        SCOPED_TRACE(Version);
        Restart();
        ConfigTable->GetProp(0)->SetValue(Version);
        Cfg(1, 3)->SetValue(5);
        const String Before = ConfigTable->ToString(true);
        UpgradeConfigDefaults();
        EXPECT_EQ(Cfg(1, 3)->Text(), u"0");
        // The 5 is put back so that the table can be compared as a whole with its text from
        // before. Any other cell that the upgrade had touched would show as a difference.
        Cfg(1, 3)->SetValue(5);
        EXPECT_EQ(ConfigTable->ToString(true), Before);
    }
}

// A settings file written by the program and changed outside it since (its
// version raised, so that no step runs, and cells emptied or garbled): every
// number and flag cell without a number reads the value a new table starts
// with, through the raw cells and the named settings alike, while the cells
// keep what the file holds. Cells of other tables still read 0.
TEST_F(GlobalTest, EmptyOrUnreadableSettingsReadTheirDefaults)
{
    Start();
    UpgradeConfigDefaults();
    // A version above 11 keeps the steps from running. Otherwise they could refill the emptied
    // cells and hide what a read of such a cell gives.
    ConfigTable->GetProp(ConfigPropCell::Version)->SetText(u"12");
    struct Case {
        Integer Row, Cell;  // row -1: a property
        const char16_t* Stored;
        Integer Value;  // -1: read as a flag only
        bool Flag;
    };
    // A value of -1 means that the number is not compared, just the flag. The list is in order:
    // the right panel cell is first empty, then "0", then "False", and each case overwrites the
    // one before in the same file.
    const Case Cases[] = {
        {1, EditorCell::RightPanelShown, u"", -1, true},
        {1, EditorCell::ShowPixelValue, u"yes", -1, true},
        {1, EditorCell::PencilEditable, u"", -1, true},
        {1, EditorCell::NewWidth, u"", 600, true},
        {1, EditorCell::NewHeight, u"4OO", 400, true},
        {1, EditorCell::BrushTip, u"", 1, true},
        {1, 10, u"", -100000, true},
        {2, 25, u"", 120, true},
        {2, 10, u"ten", 10, true},
        {2, 44, u"", 60, true},
        {3, WatermarkCell::Opacity, u"", 127, true},
        {4, 30, u"", 31, true},
        {6, 2, u"", 110, true},
        {-1, 77, u"", -1, true},
        // What the user or the file chose stays, an unknown cell reads 0.
        {1, EditorCell::RightPanelShown, u"0", 0, false},
        {1, EditorCell::RightPanelShown, u"False", -1, false},
        {1, EditorCell::NewWidth, u"800", 800, true},
        {2, 25, u"0", 0, false},
        {1, EditorCell::FillTolerance, u"", 0, false},
        {1, EditorCell::FillTolerance, u"x", 0, false},
        {8, 5, u"", 0, false},
    };
    // Finds the cell anew each time. Restart replaces the table, so a pointer kept from before it
    // would no longer be valid.
    auto At = [](const Case& C) { return C.Row < 0 ? ConfigTable->GetProp(C.Cell) : Cfg(C.Row, C.Cell); };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "row " << C.Row << " cell " << C.Cell << " \"" << UTF8Encode(C.Stored) << "\"");
        // Each case goes through the file: store the text, save, start again and upgrade. The
        // defaults must be known to the newly loaded table, not just to the one the first upgrade
        // worked on.
        At(C)->SetText(C.Stored);
        ConfigTable->Save(false);
        Restart();
        UpgradeConfigDefaults();
        EXPECT_EQ(ConfigTable->GetProp(ConfigPropCell::Version)->Text(), u"12");
        // The text is still the one stored, so the default is given by the read and is not written
        // into the cell.
        EXPECT_EQ(At(C)->Text(), C.Stored);
        if (C.Value != -1) EXPECT_EQ(At(C)->Value(), C.Value);
        EXPECT_EQ(At(C)->AsBool(), C.Flag);
    }
    // The named settings read the same.
    for (Integer Cell : {EditorCell::RightPanelShown, EditorCell::PencilDebounce, EditorCell::NewWidth})
        Cfg(1, Cell)->SetText(String());
    // Changed in memory this time, without a save or a restart, so the defaults must work for a
    // loaded table as it is edited.
    Cfg(3, WatermarkCell::Opacity)->SetText(u"half");
    EXPECT_TRUE(Settings::Places().RightPanelShown.Get());
    EXPECT_TRUE(Settings::Tools().PencilDebounce.Get());
    EXPECT_EQ(Settings::NewPicture().Width.Get(), 600);
    EXPECT_EQ(Settings::Watermark().Opacity.Get(), 127);

    // Has the same shape as the settings table and the same damaged cell, yet reads 0. The
    // defaults belong to the program's settings table and must not leak into tables that merely
    // look like it.
    TDataTable Other;
    Other.Init(10, 50);
    Other.GetItem(2)->GetItem(25)->SetText(u"x");
    EXPECT_EQ(Other.GetItem(2)->GetItem(25)->Value(), 0);
    EXPECT_EQ(Other.GetItem(1)->GetItem(EditorCell::RightPanelShown)->AsBool(), false);
    EXPECT_EQ(Other.GetItem(1)->GetItem(EditorCell::NewWidth)->Value(), 0);
}

TEST_F(GlobalTest, UpgradeWritesTheChineseDefaultText)
{
    Start();
    ConfigTable->GetProp(1)->SetValue(936);
    ConfigTable->Save(false);
    // The language column is set at the start, so the code page has to be saved and read again
    // before the upgrade can choose the Chinese text.
    Restart();
    UpgradeConfigDefaults();
    EXPECT_EQ(Cfg(1, 34)->Text(), u"请输入文本");
}

// ---------------------------------------------------------------------------
// Language table and web links

TEST_F(GlobalTest, LanguageTableGroupsAndColumns)
{
    Start();
    LoadLangTable();
    // Every group has at least one row more than the highest index used.
    const Integer Highest[] = {197, 400, 92, 94, 28, 43, 99, 67};
    Integer Rows = 0;
    for (Integer G = 0; G < 8; ++G) {
        // Property G holds the number of rows in group G, and rows count from 0. For the highest
        // index 197, group 0 must therefore have at least 198 rows.
        EXPECT_GT(LangTable->GetProp(G)->Value(), Highest[G]) << "group " << G;
        Rows += LangTable->GetProp(G)->Value();
    }
    // The groups lie one after the other in a single table, so their sizes must add up to its
    // rows. A wrong size would shift the texts of the groups after it.
    EXPECT_EQ(LangTable->ItemCount(), Rows);
    EXPECT_NE(GetLangText(0, 163).find(u"- Quorvan Lumatra Standard"), String::npos);
    // With true as the last argument a colon is added to the text, as used for labels.
    EXPECT_EQ(GetLangText(0, 105, true), u"Off:");
    EXPECT_EQ(GetLangText(7, Highest[7]), u"Close after copying");
    EXPECT_EQ(GetLangText(7, 60), u"");  // a row with no text reads as empty
    // The size of the group is the first index outside it. It throws, while a row that is there
    // without a text reads as empty.
    EXPECT_THROW(GetLangText(7, LangTable->GetProp(7)->Value()), EListError);
    // The column is looked at on each call, so changing LangColumn switches the language at once,
    // without loading the table again.
    LangColumn = 0;
    EXPECT_NE(GetLangText(0, 163).find(u"- 阔文卢玛特拉"), String::npos);
    EXPECT_EQ(GetLangText(0, 105), u"已关闭");
}

// With the language table loaded, a picture any reader refuses for its size
// is refused in the user's language, naming the limit and the size.
TEST_F(GlobalTest, PictureSizeRefusalsSpeakTheUsersLanguage)
{
    Start();
    LoadLangTable();
    for (Integer Column : {2, 0}) {
        LangColumn = Column;
        // 6001 times 5000 is 30,005,000 pixels, just past the limit of 30,000,000; a width of 6000
        // would meet it exactly.
        const String Text = EPictureSizeRefused(6001, 5000).Message();
        // The first line names the limit and the second the size. The Chinese line has no space
        // before the numbers and ends in a full-width stop, the English one has both a space and a
        // plain stop.
        EXPECT_EQ(Text, PictureLimitRow(MainText::PictureTooLarge) + u"\r\n" + GetLangText(MainText::PictureSizeIs) +
                            (Column == 0 ? u"6001 × 5000 = 30005000。" : u" 6001 × 5000 = 30005000."));
        EXPECT_NE(Text.find(u"30,000,000"), String::npos);
    }
    LangColumn = 2;
    // Ends the program, which takes the language table away, so the message has to come from the
    // text built into the program.
    DoneGlobals();
    // Without the table, the program's English names the limit the same way.
    EXPECT_NE(EPictureSizeRefused(6001, 5000).Message().find(u"30,000,000"), String::npos);
}

// The picture limit is worded one way: every row that names it takes the
// number from the one constant (grouped by three, as both languages write
// numbers) as its one parameter, so the save refusal, the opening, the
// commands and the dialogs show the same number in Chinese and English; no
// row writes the number as text of its own, which could drift from the limit.
TEST_F(GlobalTest, EveryTextNamingThePictureLimitShowsTheOneNumber)
{
    Start();
    LoadLangTable();
    // An assertion that stops the test, since the checks below look for this very text and would
    // mislead if the limit had changed.
    ASSERT_EQ(MaxPicturePixelsText(), u"30,000,000");
    const MainText Naming[] = {
        MainText::PictureOverPixelLimit,   MainText::PictureTooLarge,       MainText::DocumentObjectPicturesOver,
        MainText::DocumentOriginalOver,    MainText::DocumentPicturesFull,  MainText::TransformOverPixelLimit,
        MainText::PictureWouldPassLimit,   MainText::PictureObjectsFull,    MainText::ClipboardPictureTooLarge,
    };
    // The limit's digits in a text, however grouped, or in Chinese units.
    auto WritesTheLimit = [](const String& Text) {
        // Gathers the digits of one number and skips commas, so "30,000,000" and "30000000" both
        // become the same eight digits. Another character ends the number: it is compared, then
        // dropped. The space added to the text ends a number that stands last. "130,000,000" does
        // not match, as the run is compared as a whole.
        String Digits;
        for (const char16_t C : Text + u" ") {
            if (C >= u'0' && C <= u'9') Digits += C;
            else if (C == u',' || C == u'，') continue;
            else if (Digits == u"30000000") return true;
            else Digits.clear();
        }
        for (const char16_t* Chinese : {u"3000万", u"3000 万", u"3千万", u"三千万"})
            if (Text.find(Chinese) != String::npos) return true;
        return false;
    };
    for (Integer Column : {2, 0}) {
        LangColumn = Column;
        SCOPED_TRACE(Column == 0 ? "Chinese" : "English");
        for (MainText R : Naming) {
            const String Row = GetLangText(R), Said = PictureLimitRow(R);
            // The first and the last place of %s being the same means that there is at most one;
            // the next line makes sure that there is one at all.
            EXPECT_EQ(Row.find(u"%s"), Row.rfind(u"%s")) << UTF8Encode(Row);
            EXPECT_NE(Row.find(u"%s"), String::npos) << UTF8Encode(Row);
            EXPECT_NE(Said.find(u"30,000,000"), String::npos) << UTF8Encode(Said);
        }
        EXPECT_NE(EPictureSizeRefused(6001, 5000).Message().find(u"30,000,000"), String::npos);
        // Looks at the raw rows of the whole table, where the %s is not filled in yet. The limit
        // may therefore not show up in any of them.
        for (Integer G = 0; G < LangTable->PropCount(); ++G)
            for (Integer I = 0; I < LangTable->GetProp(G)->Value(); ++I)
                EXPECT_FALSE(WritesTheLimit(GetLangText(G, I)))
                    << "group " << G << " row " << I << ": " << UTF8Encode(GetLangText(G, I));
    }
    LangColumn = 2;
}

// Every named text lies inside its group of the built table and has its
// text in both languages: a name whose row moved or was never written would
// show an empty caption or throw.
TEST_F(GlobalTest, NamedTextsHaveTheirRowsInBothLanguages)
{
    Start();
    LoadLangTable();
    struct TNamed {
        Integer Group;
        const char* Name;
        Integer Row;
    };
    // Filled from the program's own list of named texts, so a name added there is checked without
    // a change to this test.
    std::vector<TNamed> Named;
// Turns each entry of the list into a record; #Name keeps the name as text for the failure
// message. Group comes from the loop in LM_GROUP.
#define LM_ADD(Name, Row) Named.push_back({Group, #Name, Row});
// The loop runs once. It is there to give the group number a name, which LM_ADD then reads for
// each entry of the list.
#define LM_GROUP(Number, Type, List) \
    for (Integer Group : {Number}) {  \
        List(LM_ADD)                  \
    }
    LM_TEXT_GROUPS(LM_GROUP)
#undef LM_GROUP
#undef LM_ADD
    ASSERT_GT(Named.size(), 200u);
    for (const TNamed& N : Named) {
        SCOPED_TRACE(testing::Message() << "group " << N.Group << " " << N.Name << " = " << N.Row);
        // Compared with the size of its own group: a row number past it would belong to no text of
        // this group, even if the table as a whole has that many rows.
        EXPECT_LT(N.Row, LangTable->GetProp(N.Group)->Value());
        for (Integer Column : {0, 2}) {
            LangColumn = Column;
            EXPECT_FALSE(GetLangText(N.Group, N.Row).empty()) << "column " << Column;
        }
    }
    // The typed look-up reads the group of its name's type.
    LangColumn = 2;
    EXPECT_EQ(GetLangText(CaptureText::CloseAfterCopying), u"Close after copying");
    // The type of the name picks the group, so the caller gives no number; the colon is added just
    // as in the look-up by numbers.
    EXPECT_EQ(GetLangText(CommonText::Off, true), u"Off:");
}

// Every Chinese text of the table, and every message the program composes of
// two texts (a sentence inside another), is punctuated as Chinese text is:
// full-width marks, and no full stop closing a bracket the sentence goes on after.
TEST_F(GlobalTest, ChineseTextsArePunctuatedAsChinese)
{
    Start();
    LoadLangTable();
    LangColumn = 0;
    Integer Row = 0;
    for (Integer G = 0; G < LangTable->PropCount(); ++G)
        for (Integer I = 0; I < LangTable->GetProp(G)->Value(); ++I, ++Row)
            EXPECT_EQ(chinese_text::PunctuationFaults(GetLangText(G, I)), "")
                << "group " << G << " row " << I << ": " << UTF8Encode(GetLangText(G, I));
    // Row has counted the rows of the groups. If it equals the size of the table, no row lies
    // outside the groups and escaped the check.
    EXPECT_EQ(Row, LangTable->ItemCount());
    // Why a document file could not be read, inside the message that says so.
    const MainText Reasons[] = {
        MainText::DocumentObjectsOver,       MainText::DocumentFileRowsOver,     MainText::DocumentSelectionsOver,
        MainText::DocumentObjectCellsOver,   MainText::DocumentFileCellsOver,    MainText::DocumentSelectionCellsOver,
        MainText::DocumentFileTextOver,      MainText::DocumentObjectTextOver,   MainText::DocumentSelectionTextOver,
        MainText::DocumentPartTooLarge,      MainText::DocumentPictureDamaged,   MainText::DocumentLengthDamaged,
        MainText::DocumentShorter,           MainText::DocumentFileNotDeciphered, MainText::DocumentObjectPicturesOver,
        MainText::DocumentOriginalOver,      MainText::DocumentNoPicture,        MainText::NotEnoughMemory,
    };
    std::vector<String> Causes;
    // The two rows about the picture limit take their number from PictureLimitRow. The others are
    // filled with 10000 as a sample number, so that the finished sentence is checked and not the
    // bare pattern.
    for (MainText R : Reasons)
        Causes.push_back(R == MainText::DocumentObjectPicturesOver || R == MainText::DocumentOriginalOver
                             ? PictureLimitRow(R)
                             : Format(GetLangText(R), {10000}));
    for (CommonText R : {CommonText::FileDamaged, CommonText::FileNotOpened, CommonText::UnexpectedError})
        Causes.push_back(GetLangText(R));
    // Each cause is put into both messages, because a fault such as a stop before a closing
    // bracket may arise where the two texts meet, though each is right alone.
    for (const String& Cause : Causes)
        for (MainText Message : {MainText::DocumentNotRead, MainText::DocumentNotRestored}) {
            // The message for a file that was not read takes a file name and the cause, the one
            // for a document that was not restored takes the cause alone.
            const String Said = Message == MainText::DocumentNotRead
                                    ? Format(GetLangText(Message), {String(u"d.png.vuxa"), Cause})
                                    : Format(GetLangText(Message), {Cause});
            EXPECT_EQ(chinese_text::PunctuationFaults(Said), "") << UTF8Encode(Said);
        }
    LangColumn = 2;
}

TEST_F(GlobalTest, LanguageGroupSizesThatWrapAreOutsideTheTable)
{
    // Two groups of 2^31 - 1 rows put group 2's index 3 at row 2^32 + 1: it
    // must not wrap round to row 1.
    Start();
    const Integer Max = std::numeric_limits<Integer>::max();
    // The table is built by hand in place of the loaded one. The same word stands in columns 0 and
    // 2, so the checks hold whichever language the start chose.
    LangTable = std::make_unique<TDataTable>();
    LangTable->AddItem(u"zero,,zero");
    LangTable->AddItem(u"one,,one");
    LangTable->SetPropCount(3);
    LangTable->GetProp(0)->SetValue(Max);
    LangTable->GetProp(1)->SetValue(Max);
    // A negative size brings the sum of the three groups back to 2^31 - 1, so a check of the total
    // alone would notice nothing.
    LangTable->GetProp(2)->SetValue(-Max);
    // An ordinary look-up still works beside the huge sizes: index 1 of group 0 is row 1.
    EXPECT_EQ(GetLangText(0, 1), u"one");
    // The start of group 2 is 2 * (2^31 - 1) = 4294967294, and index 3 makes it 4294967297. Cut to
    // 32 bits that is 1, which would give the text "one" instead of an error.
    EXPECT_THROW(GetLangText(2, 3), EListError);
    // There are three groups, 0 to 2, so group 3 has no size of its own and must be refused, not
    // read on from the end of group 2.
    EXPECT_THROW(GetLangText(3, 2), EListError);
}

TEST_F(GlobalTest, LanguageTextsKeepCommasBarsAndLineBreaks)
{
    // Chosen before LoadLangTable, which reads the resource. This small table holds texts with the
    // characters that otherwise part cells and rows.
    Platform.LangFile = Str(LM_LANG_FIXTURE_FILE);
    Start();
    LoadLangTable();
    // The comma and the bar are separators in a table file and the line break is a control
    // character, so this text comes through whole only if escaping works in both directions.
    EXPECT_EQ(GetLangText(0, 5), u"a, b | c\nsecond line");
    EXPECT_EQ(GetLangText(0, 0), u"zero");
    EXPECT_EQ(GetLangText(2, 0), u"first of group 2");
    EXPECT_EQ(GetLangText(2, 0, true), u"first of group 2:");
    EXPECT_EQ(GetLangText(1, 0, true), u"first of group 1:");
    EXPECT_EQ(GetLangText(1, 450), u"past the minimum");
    EXPECT_EQ(GetLangText(2, 1), u"tab\there, backslash \\");
    LangColumn = 0;
    EXPECT_EQ(GetLangText(0, 5), u"甲，乙 | 丙\n第二行");
}

TEST_F(GlobalTest, WebLinks)
{
    Start();
    UpgradeConfigDefaults();
    const String Link = BuildWebLink(u"FAQ");
    EXPECT_EQ(Link, u"https://www.quorvan.example/index.php?n=lumatra&v=5260&l=2&s=61&a=faq");
    EXPECT_TRUE(EndsStr(u"&s=61&a=home", BuildWebLink(u"home")));

    // Property 49 should hold an enciphered address. Text that does not decipher leaves the
    // address empty instead of raising, so the link begins with the path.
    ConfigTable->GetProp(49)->SetText(u"not enciphered");
    EXPECT_EQ(BuildWebLink(u"home").substr(0, 11), u"/index.php?");
}

// ---------------------------------------------------------------------------
// Hotkeys

namespace {

// The slots the tests use. The two lists below go by their order: slot 5 gets key 83 (S), slot 6
// key 77 (M), slot 7 key 65 (A) and slot 8 key 70 (F), each with modifiers 6, which is Ctrl and
// Shift.
const TByteSet CaptureRows = ByteSet({5, 6, 7, 8});
const std::vector<Integer> CaptureModifiers = {6, 6, 6, 6};
const std::vector<Integer> CaptureKeys = {83, 77, 65, 70};

}  // namespace

TEST_F(GlobalTest, HotkeysFirstRunRegistersTheDefaults)
{
    Start();
    LoadLangTable();
    // Taken before the hotkeys are set up, so slot 6 fails on its first registration.
    Platform.TakenByOthers.insert({6, 77});  // Ctrl+Shift+M
    InitHotkeys(10, CaptureRows, CaptureModifiers, CaptureKeys);
    ASSERT_EQ(HotkeyTable->ItemCount(), 10);
    // The cells of a row are the enabled flag, the modifiers, the key and the atom. Slot 6 is
    // refused, so its flag is 0, but it keeps its key and its atom.
    const char16_t* Expected[] = {u"-1,6,83,", u"0,6,77,", u"-1,6,65,", u"-1,6,70,"};
    for (Integer Row = 5; Row <= 8; ++Row) {
        TRow* R = HotkeyTable->GetItem(Row);
        const Word Atom = Platform.Atoms.at(u"Quorvan_HK_" + IntToStr(Row));
        EXPECT_EQ(R->ToString(true), Expected[Row - 5] + IntToStr(Atom));
    }
    // A slot outside the given set is filled with zeros, and no hotkey is registered for it.
    EXPECT_EQ(HotkeyTable->GetItem(0)->ToString(true), u"0,0,0,0");
    EXPECT_EQ(Platform.Registered.size(), 3u);
    EXPECT_TRUE(Platform.Messages.empty());  // silent at start

    // The menu items: Ctrl + Shift + S for an enabled slot, the mark for one that is off.
    struct TItem {
        // Any type with SetCaption and SetShortCut will do for a menu item. ShortCut begins at 1,
        // so the 0 expected later proves that it was set and not just left alone.
        String Caption;
        Word ShortCut = 1;
        void SetCaption(const String& Value) { Caption = Value; }
        void SetShortCut(Word Value) { ShortCut = Value; }
    } Item;
    SetHotkeyMenuItem(&Item, u"Rectangle", 5);
    EXPECT_EQ(Item.Caption, u"Rectangle");
    // 0x4000 stands for Ctrl and 0x2000 for Shift, with the key code added: together with 83 that
    // is 0x6053.
    EXPECT_EQ(Item.ShortCut, 0x4000 + 0x2000 + 83);
    SetHotkeyMenuItem(&Item, u"Menu", 6);
    EXPECT_EQ(Item.Caption, u"Menu    [Off]");
    EXPECT_EQ(Item.ShortCut, 0);
    // The modifiers are changed in the table alone, without registering again, to see that the
    // shortcut is worked out from the row: Alt gives 0x8000 + 83. They are put back before the
    // table is saved.
    HotkeyTable->GetItem(5)->GetItem(1)->SetValue(HotkeyAlt);
    EXPECT_EQ(HotkeyShortCut(5), 0x8000 + 83);
    HotkeyTable->GetItem(5)->GetItem(1)->SetValue(6);

    // Releases the hotkeys and their atoms, saves the table and drops it. A test that wants to see
    // the rows afterwards has to load the file.
    DoneHotkeys();
    EXPECT_TRUE(Platform.Registered.empty());
    EXPECT_TRUE(Platform.Atoms.empty());
    EXPECT_EQ(HotkeyTable, nullptr);
    TDataTable Saved;
    Saved.SetIsAddVerifyCode(true);
    Saved.Load(DataFolder + u"Hotkey.db");
    // The atom is saved as 0, since it has a meaning just for the run that created it. The user's
    // key and the flag stay, even for the slot that could not be registered.
    EXPECT_EQ(Saved.GetItem(5)->ToString(true), u"-1,6,83,0");
    EXPECT_EQ(Saved.GetItem(6)->ToString(true), u"0,6,77,0");
}

TEST_F(GlobalTest, HotkeysKeepTheUsersKeyAcrossRuns)
{
    Start();
    LoadLangTable();
    InitHotkeys(10, CaptureRows, CaptureModifiers, CaptureKeys);
    // A variable is needed, because SetHotkeyEnabled also writes back what the slot ended up as.
    bool Enabled = false;
    SetHotkeyEnabled(7, Enabled);
    // Switching off keeps the modifiers and the key but clears the atom, so the slot can be
    // switched on again with the same key.
    EXPECT_EQ(HotkeyTable->GetItem(7)->ToString(true), u"0,6,65,0");
    Char Key = u'q';
    // The key is passed by reference and comes back as it was taken: a small q becomes Q, which is
    // stored as its code 81.
    SetHotkeyKey(7, Key);
    EXPECT_EQ(Key, u'Q');
    EXPECT_EQ(HotkeyTable->GetItem(7)->GetItem(2)->Text(), u"81");
    HotkeyTable->GetItem(7)->GetItem(1)->SetValue(1);  // the user's own modifiers are not kept
    DoneHotkeys();

    InitHotkeys(10, CaptureRows, CaptureModifiers, CaptureKeys);
    // Slot 7 was switched off before it got its new key, yet the next run finds it on and
    // registered.
    EXPECT_EQ(HotkeyTable->GetItem(7)->GetItem(0)->Text(), u"-1");
    // The modifiers come from the list given to InitHotkeys on each start, so the 1 written above
    // gives way to 6, while the key is taken from the file.
    EXPECT_EQ(HotkeyTable->GetItem(7)->GetItem(1)->Text(), u"6");
    EXPECT_EQ(HotkeyTable->GetItem(7)->GetItem(2)->Text(), u"81");
    // Looked up again, because the first run deleted its atoms and this run was given new ones.
    const Word Atom = Platform.Atoms.at(u"Quorvan_HK_7");
    EXPECT_EQ(Platform.Registered.at(Atom), std::make_pair(6, 81));
}

TEST_F(GlobalTest, HotkeyKeysAreLettersAndDigitsOnly)
{
    Start();
    LoadLangTable();
    InitHotkeys(10, CaptureRows, CaptureModifiers, CaptureKeys);
    // Back is what Key must hold after the call: the accepted key in capitals, or 0 for a
    // character that is refused.
    struct {
        Char Typed, Back;
    } const Cases[] = {{u'#', 0}, {u'[', 0}, {u'\\', 0}, {u']', 0}, {u'`', 0}, {u' ', 0},
                       {u'7', u'7'}, {u'z', u'Z'}, {u'D', u'D'}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Typed));
        Char Key = C.Typed;
        SetHotkeyKey(5, Key);
        EXPECT_EQ(Key, C.Back);
        const Word Atom = Platform.Atoms.at(u"Quorvan_HK_5");
        // A refused character leaves the old key in place, so the row must still agree with what
        // is registered. '#' leaves 83; after '7' the row holds that digit's code, 55.
        EXPECT_EQ(HotkeyTable->GetItem(5)->GetItem(2)->Value(), C.Back ? C.Back : Platform.Registered.at(Atom).second);
    }
    // A character that cannot be a key is refused silently, through the 0 in Key. A message is
    // shown when another program holds the key.
    EXPECT_TRUE(Platform.Messages.empty());
}

TEST_F(GlobalTest, HotkeyFailuresTellTheUserAndKeepTheOldKey)
{
    Start();
    LoadLangTable();
    // Used as the caption of the messages, so it is set to a known text for the comparisons below.
    EditionTitle = u"Lumatra";
    InitHotkeys(10, CaptureRows, CaptureModifiers, CaptureKeys);

    // A new key already taken elsewhere: the message, Key 0, the old hotkey kept.
    Platform.TakenByOthers.insert({6, u'X'});
    Char Key = u'x';
    SetHotkeyKey(5, Key);
    EXPECT_EQ(Key, 0);
    ASSERT_EQ(Platform.Messages.size(), 1u);
    EXPECT_EQ(Platform.Messages[0], u"Lumatra|" + GetLangText(0, 107));
    EXPECT_EQ(HotkeyTable->GetItem(5)->GetItem(2)->Text(), u"83");
    EXPECT_EQ(HotkeyTable->GetItem(5)->GetItem(0)->Text(), u"-1");
    // Checks the registration and not just the row: the old hotkey must still work after the
    // refusal, or the table would show a key that does nothing.
    EXPECT_EQ(Platform.Registered.at(Platform.Atoms.at(u"Quorvan_HK_5")), std::make_pair(6, 83));

    // Switching on a slot whose keys another program took meanwhile.
    bool Enabled = false;
    // The slot must be off first. This releases its atom and its keys, which gives another program
    // the chance to take them.
    SetHotkeyEnabled(6, Enabled);
    EXPECT_EQ(Platform.Atoms.count(u"Quorvan_HK_6"), 0u);
    EXPECT_EQ(HotkeyTable->GetItem(6)->GetItem(3)->Text(), u"0");
    Platform.TakenByOthers.insert({6, 77});
    Enabled = true;
    SetHotkeyEnabled(6, Enabled);
    // The refusal is written back through the argument, so a check box bound to it can show that
    // the slot stayed off. The row says the same.
    EXPECT_FALSE(Enabled);
    EXPECT_EQ(HotkeyTable->GetItem(6)->GetItem(0)->Text(), u"0");
    ASSERT_EQ(Platform.Messages.size(), 2u);
    EXPECT_EQ(Platform.Messages[1], u"Lumatra|" + GetLangText(0, 106));

    // Unregistering a slot without an atom does nothing.
    UnregisterHotkeyRow(0);
    EXPECT_EQ(HotkeyTable->GetItem(0)->ToString(true), u"0,0,0,0");
    DoneHotkeys();
    EXPECT_TRUE(Platform.Atoms.empty());
}

TEST_F(GlobalTest, AShortHotkeyFileIsPadded)
{
    Start();
    TDataTable Short;
    Short.SetIsAddVerifyCode(true);
    // One property, "a", and two rows: a full one and one with a single cell. The file thus falls
    // short both in rows and in the cells of a row.
    Short.Init(u"#a#-1,2,80,0|0");
    Short.SaveAs(DataFolder + u"Hotkey.db");
    InitHotkeys(10, CaptureRows, CaptureModifiers, CaptureKeys);
    ASSERT_EQ(HotkeyTable->ItemCount(), 10);
    // Slot 0 is not among the capture slots, so it keeps the modifiers and the key from the file.
    EXPECT_EQ(HotkeyTable->GetItem(0)->ToString(true), u"-1,2,80,0");
    // The missing cells are added empty, while the 0 that was there stays.
    EXPECT_EQ(HotkeyTable->GetItem(1)->ToString(true), u"0,,,");
    // Slot 8 was not in the file at all. It is added, and being a capture slot it gets its default
    // key, 70.
    EXPECT_EQ(HotkeyTable->GetItem(8)->GetItem(2)->Text(), u"70");
    DoneHotkeys();
}
