// The settings files from the start to the exit, on real files: each state a
// file can be in, met by each loader of the start (the settings, the hotkeys,
// a preset table), gives the heading a user reads at the start and at the
// exit, in both languages, each file once; and what the user had is still
// there where nothing may write over it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "SaveFaults.h"
#include "foundation/TempFolder.h"
#include "foundation/win/ScopedEnv.h"
#include "foundation/Global.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "foundation/ProgramSettings.h"
#include "framework/runtime/FreeNames.h"
#include "shell/MainLifecycle.h"

namespace {

// Stands in for the system during a test, so that InitGlobals works on the test's own folders. The
// hotkey calls report success and message windows are swallowed: the test compares the texts
// themselves.
class TPlatform : public TGlobalPlatform {
public:
    // Must end with a backslash, since ProgramFileName puts the program's name directly behind it.
    String Program;
    String ProgramFileName() override { return Program + u"Lumatra.exe"; }
    String FileVersionText(const String&) override { return u"5.2.6.0"; }
    String SystemFolder() override { return u"C:\\windows\\system32\\"; }
    String ShellAppDataFolder() override { return String(); }
    String OSVersionText() override { return u"617601"; }
    void AllowDropAndCopyData() override {}
    // Whatever resource is asked for, the answer is the language table read from disk, so the
    // headings and reasons compared below are the program's real texts.
    std::unique_ptr<TStream> OpenResource(const String&) override
    {
        auto M = std::make_unique<TMemoryStream>();
        M->LoadFromFile(Str(LM_DBLANG_FILE));
        return M;
    }
    // The counter goes up before it is returned, so the first atom is 0xC001. The name is not
    // looked at: asking twice for one name gives two different atoms.
    Word FindOrAddAtom(const String&) override { return ++FAtom; }
    void DeleteAtom(Word) override {}
    bool RegisterHotKey(Word, Integer, Integer) override { return true; }
    void UnregisterHotKey(Word) override {}
    void ShowInfoMsg(const String&, const String&) override {}

private:
    Word FAtom = 0xC000;
};

// Takes the file whole and unparsed, so comparing two results shows any change of a byte, even in
// a file no table can load.
RawByteString ReadBytes(const String& FileName)
{
    TMemoryStream M;
    M.LoadFromFile(FileName);
    return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

void WriteBytes(const String& FileName, const RawByteString& Bytes)
{
    TMemoryStream M;
    M.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    M.SaveToFile(FileName);
}

// Thirty lines of 23 bytes, 690 in all.
const RawByteString Junk = [] {
    RawByteString S;
    for (int I = 0; I < 30; ++I) S += "these are no settings\r\n";
    return S;
}();

// What is at a table's name from before the start, and what the exit meets.
enum class TState {
    Damaged,              // bytes that are no table
    DamagedExitRefused,   // the same, and the disk refuses the exit's write
    WrongShape,           // a whole table too small for its presets
    DamagedClosedFolder,  // damaged, in a folder that takes no new file (a read-only disk)
    // A folder is made under the very name the table's file would have, so the name is taken but
    // holds nothing to open as a file.
    FolderAtName,
    LinkNowhere,          // a link to a drive not connected
    ExitRefused,          // written by an earlier session, and the disk refuses the exit's write
    NoneExitRefused,      // no file: made by the start, and the disk refuses the exit's write
};

// A table the start reads, and how the exit writes it.
struct TTable {
    const char16_t* Name;
    // The label in front of the file's name in the start's message. The exit's message does
    // without it and gives the bare file name.
    MainText Holds;
    // A function and not a pointer, because these constants are built before any table is. Each
    // Start makes a new table, so it has to be fetched anew at each use.
    std::function<TDataTable*()> Table;
    std::function<void()> Save;
    // Decides what a refused exit leaves behind. When true, the start has already replaced or made
    // the file, so the exit's failure is worded differently and the bytes on disk are no longer
    // the damaged ones.
    bool WrittenAtStart;  // the start writes its defaults over a damaged file at once
    // A whole table file its owner cannot use (WrongShape).
    std::function<void(TDataTable&)> WrongShape = nullptr;
};

// The only table written at the start, and the only one saved through a function of its own
// instead of the table's Save. The underscore keeps the name apart from Settings, whose Save it
// calls.
const TTable Settings_ = {u"Config.db", MainText::HoldsSettings, [] { return ConfigTable.get(); },
                          [] { Settings::Save(); }, true};
const TTable Hotkeys = {u"Hotkey.db", MainText::HoldsHotkeys, [] { return HotkeyTable.get(); },
                        [] { HotkeyTable->Save(); }, false};
const TTable Gradients = {u"Gradient.db", MainText::HoldsGradients, [] { return GradientTable.get(); },
                          [] { GradientTable->Save(); }, false};
// Too few rows for the selection tools.
const TTable Selections = {u"Selection.db", MainText::HoldsSelectionTools, [] { return SelectionTable.get(); },
                           [] { SelectionTable->Save(); }, false, [](TDataTable& T) { T.Init(u"#1#a,b"); }};
// Rows enough to be read, but the newest version without its last row: its
// upgrade refuses it.
const TTable Properties = {u"Property1.db", MainText::HoldsObjectDefaults, [] { return PropertyTable.get(); },
                           [] { PropertyTable->Save(); }, false, [](TDataTable& T) {
                               // One row short of PropertyTableRows. The ten properties have to
                               // exist before the last of them, index 9, can take the version.
                               T.Init(PropertyTableRows - 1, 70);
                               T.SetPropCount(10);
                               T.GetProp(9)->SetValue(PropertyTableVersion);
                           }};

// What the user should read about one file. Line holds only the reason; the checks put the file's
// label in front, as the start and the exit label it differently.
struct TSaid {
    MainText Heading;
    String Line;
};

// Gives each test its own folder tree and runs the program's start and end on it. The order of the
// members matters: Dir is built before the two environment values that point into it, and removed
// after they are restored.
class SettingsFiles : public testing::Test {
protected:
    TTempFolder Dir{u"lm_settings_"};
    TScopedEnv EnvAppData{u"APPDATA", Dir / u"AppData"};
    TScopedEnv EnvTemp{u"TEMP", Dir / u"Temp"};
    TPlatform Platform;

    void SetUp() override
    {
        ForceDirectories(Dir / u"AppData");
        ForceDirectories(Dir / u"Temp");
        Platform.Program = Dir / u"Program\\";
        ForceDirectories(Platform.Program);
    }
    // Also ends a session that a failed ASSERT left open. After a full run it follows the loop's
    // own End, so End has to bear being called twice in a row.
    void TearDown() override { End(); }

    // One program start on the given folder. The globals come first, then the texts with their
    // language column (2 English, 0 Chinese), then the tables. The loaders note the files they
    // could not read in UnreadStartFiles, which the test turns into text.
    void Start(const String& Folder, Integer Column)
    {
        InitGlobals(u"LumatraStd", 5, Folder, Platform);
        LoadLangTable();
        LangColumn = Column;
        InitHotkeys(10, ByteSet({5, 6, 7, 8}), {6, 6, 6, 6}, {u'S', u'M', u'A', u'F'});
        InitPropertyTables();
    }
    // Takes down in the reverse order of Start, then sets the column back to English so that a
    // Chinese run does not carry over into the next test.
    static void End()
    {
        DonePresetTables();
        DoneHotkeys(false);
        DoneGlobals();
        LangColumn = 2;
    }
};

}  // namespace

// Each case goes through the same steps for each of its tables in both languages: put the state on
// disk, start, compare the start's text, mark the table changed, save as the exit does, compare
// the failure's text, then look at the files. A case's two functions give the expected texts, or
// nothing where the program should be silent.
TEST_F(SettingsFiles, EachFileIsSaidUnderTheHeadingTrueOfItAtTheStartAndAtTheExit)
{
    using enum TState;
    // Only remembered here, because GTEST_SKIP leaves the test at once and would drop the cases
    // still to come.
    bool NoClosedFolder = false;
    const struct {
        const char* What;
        TState State;
        std::vector<const TTable*> Tables;
        // What the start says of the file, and the exit (none: nothing).
        std::function<std::optional<TSaid>(const TTable&, const String& File)> AtStart, AtExit;
    } Cases[] = {
        {"damaged: kept aside, said at the start, replaced at the exit", Damaged, {&Settings_, &Hotkeys, &Gradients},
         [](const TTable&, const String& File) {
             return TSaid{MainText::StartFileKeptAside,
                          Format(GetLangText(MainText::DamagedCopyKeptAs), {File + u".bad"})};
         },
         [](const TTable&, const String&) { return std::optional<TSaid>(); }},
        {"of a shape its presets cannot use: kept aside as a damaged one", WrongShape, {&Selections, &Properties},
         [](const TTable&, const String& File) {
             return TSaid{MainText::StartFileKeptAside,
                          Format(GetLangText(MainText::DamagedCopyKeptAs), {File + u".bad"})};
         },
         [](const TTable&, const String&) { return std::optional<TSaid>(); }},
        {"damaged, the exit's write refused: still damaged unless the start replaced it", DamagedExitRefused,
         {&Settings_, &Hotkeys, &Gradients},
         [](const TTable&, const String& File) {
             // The same as for a damaged file alone: the copy is made at the start, before the
             // disk begins to refuse.
             return TSaid{MainText::StartFileKeptAside,
                          Format(GetLangText(MainText::DamagedCopyKeptAs), {File + u".bad"})};
         },
         [](const TTable& T, const String&) {
             // Config.db was already replaced by the start, so only the new settings are lost.
             // Hotkey.db and Gradient.db still hold the damaged bytes, which the heading has to
             // say.
             return TSaid{T.WrittenAtStart ? MainText::SettingsNotWritten : MainText::DamagedNotReplaced,
                          GetLangText(MainText::DiskNotWritten)};
         }},
        {"damaged in a folder that takes no new file: said at the start that runs on the defaults, and the folder "
         "named",
         DamagedClosedFolder, {&Settings_, &Hotkeys, &Gradients},
         [](const TTable&, const String&) {
             return TSaid{MainText::StartFileNotKept,
                          Format(GetLangText(MainText::WhyNoCopyKept), {GetLangText(MainText::FolderTakesNoFile)})};
         },
         [](const TTable&, const String& File) {
             // Unlike the other exit lines, this one names the file with its full path as well as
             // the reason.
             return TSaid{MainText::UnreadNotWrittenOver, Format(GetLangText(MainText::UnreadFileNotKept),
                                                                 {File, GetLangText(MainText::FolderTakesNoFile)})};
         }},
        {"a folder at its name: not written over, tried again at the next start", FolderAtName,
         {&Settings_, &Hotkeys, &Gradients},
         [](const TTable&, const String&) {
             return TSaid{MainText::StartFileNotRead, GetLangText(MainText::FolderHoldsFileName)};
         },
         [](const TTable&, const String&) {
             return TSaid{MainText::NotOpenedNotWrittenOver, GetLangText(MainText::FolderHoldsFileName)};
         }},
#ifndef _WIN32
        // Under Wine the roads make the link (shell_roads.py).
        {"a link leading nowhere at its name: not written over, tried again at the next start", LinkNowhere,
         {&Settings_, &Hotkeys, &Gradients},
         [](const TTable&, const String&) {
             return TSaid{MainText::StartFileNotRead, GetLangText(MainText::LinkLeadsNowhere)};
         },
         [](const TTable&, const String&) {
             return TSaid{MainText::NotOpenedNotWrittenOver, GetLangText(MainText::LinkLeadsNowhere)};
         }},
#endif
        {"read as usual, the exit's write refused: the next start takes the earlier file", ExitRefused,
         {&Settings_, &Hotkeys, &Gradients}, [](const TTable&, const String&) { return std::optional<TSaid>(); },
         [](const TTable&, const String&) {
             return TSaid{MainText::SettingsNotWritten, GetLangText(MainText::DiskNotWritten)};
         }},
        // (Said as if an earlier file were there, which there was not.)
        {"none before, the exit's write refused: the next start runs on the defaults unless the start wrote them",
         NoneExitRefused, {&Settings_, &Hotkeys, &Gradients},
         [](const TTable&, const String&) { return std::optional<TSaid>(); },
         [](const TTable& T, const String&) {
             // The start has made Config.db by now, so an earlier file is there to fall back on.
             // For the other two tables there is none.
             return TSaid{T.WrittenAtStart ? MainText::SettingsNotWritten : MainText::SettingsNotWrittenNoneEarlier,
                          GetLangText(MainText::DiskNotWritten)};
         }},
    };
    for (const auto& C : Cases)
        for (const TTable* T : C.Tables)
            for (const Integer Column : {2, 0}) {
                SCOPED_TRACE(testing::Message() << C.What << ": " << UTF8Encode(T->Name)
                                                << (Column == 0 ? " (Chinese)" : " (English)"));
#ifndef _WIN32
                // Declared outside the branch below so that the disk stays mounted until the end
                // of this round.
                std::unique_ptr<TSmallDisk> Disk;
#endif
                // A folder of its own for each combination, so no round meets another's files:
                // Config.db in English with the first state, Damaged, lies in "Config.db20".
                String Folder = Dir / (String(T->Name) + IntToStr(Column) + IntToStr(static_cast<Integer>(C.State)) +
                                       u"\\");
                if (C.State == DamagedClosedFolder) {
#ifndef _WIN32
                    Disk = std::make_unique<TSmallDisk>(256);
                    if (!Disk->Mounted()) {
                        NoClosedFolder = true;
                        continue;
                    }
                    Folder = Disk->Path();
#else
                    continue;  // the roads make the read-only folder under Wine
#endif
                }
                ForceDirectories(Folder);
                const String File = Folder + T->Name;
                RawByteString Before;
                switch (C.State) {
                    case Damaged:
                    case DamagedExitRefused:
                    // The assignment inside the call keeps the bytes for the comparison at the
                    // end.
                    case DamagedClosedFolder: WriteBytes(File, Before = Junk); break;
                    case WrongShape: {
                        TDataTable Unusable;
                        Unusable.SetIsAddVerifyCode(true);
                        // Only the tables listed for this state have this function; calling it on
                        // one of the others would throw std::bad_function_call.
                        T->WrongShape(Unusable);
                        Unusable.SaveAs(File);
                        Before = ReadBytes(File);
                        break;
                    }
                    case FolderAtName: ASSERT_TRUE(CreateDir(File)); break;
                    case LinkNowhere:
#ifndef _WIN32
                        // symlink does not ask whether its target exists, so the link is made
                        // although it leads nowhere.
                        ASSERT_EQ(symlink(HostPath(Folder + u"drive not connected\\x.db").c_str(), HostPath(File).c_str()),
                                  0);
#endif
                        break;
                    case ExitRefused:
                        // An earlier session's file.
                        Start(Folder, Column);
                        T->Table()->SetDataChanged(true);
                        T->Save();
                        // The first session has to be over before the bytes are read and the
                        // second one starts, so that Before is the file just as the next start
                        // finds it.
                        End();
                        Before = ReadBytes(File);
                        ASSERT_FALSE(Before.empty());
                        break;
                    case NoneExitRefused: break;
                }
#ifndef _WIN32
                // Only now, with the damaged file in place; made read-only earlier, the disk would
                // have refused that file too.
                if (Disk) ASSERT_TRUE(Disk->SetReadOnly(true));
#endif
                ASSERT_NO_THROW(Start(Folder, Column));

                // The start: one heading, this file under it, once.
                const std::optional<TSaid> Start = C.AtStart(*T, File);
                // The whole text is compared, so a file listed twice, or another file listed
                // beside it, fails as well. The local Start hides the fixture's method from here
                // to the end of the round.
                const String StartSaid = StartFilesNotReadText(UnreadStartFiles);
                if (Start)
                    EXPECT_EQ(StartSaid, GetLangText(Start->Heading) + u"\n\n" +
                                             Labelled(GetLangText(T->Holds), QuotedName(File)) + u"\n" + Start->Line);
                else
                    EXPECT_EQ(StartSaid, String());

                // The exit, after a change the user made.
                T->Table()->SetDataChanged(true);
                const bool Refused =
                    C.State == DamagedExitRefused || C.State == ExitRefused || C.State == NoneExitRefused;
                std::optional<TFileFailure> Failure;
                {
                    // Lives only in this block, so just the one save is refused and the file
                    // checks below work on a normal disk again.
                    std::unique_ptr<TScopedSaveFault> Full;
                    if (Refused) Full = std::make_unique<TScopedSaveFault>(0);
                    try {
                        T->Save();
                    } catch (const std::exception& E) {
                        // Save reports a refused write by throwing. The exception is turned into
                        // the same kind of record from which the exit's message is made.
                        Failure = SettingsFailure(File, E);
                    }
                }
                const std::optional<TSaid> Exit = C.AtExit(*T, File);
                if (Exit) {
                    ASSERT_TRUE(Failure.has_value()) << "the exit wrote the file";
                    EXPECT_EQ(SettingsNotWrittenText({*Failure}), GetLangText(Exit->Heading) + u"\n\n" +
                                                                      Labelled(QuotedName(T->Name), Exit->Line));
                } else {
                    // The operand after << is evaluated only when the expectation fails, and then
                    // Failure holds a value, so reading it is sound.
                    EXPECT_FALSE(Failure.has_value()) << UTF8Encode(SettingsNotWrittenText({*Failure}));
                }

                // What the user had.
                switch (C.State) {
                    case Damaged:
                    case WrongShape:
                        EXPECT_EQ(ReadBytes(File + u".bad"), Before);
                        // Together with the line above: the damaged bytes live on in the copy,
                        // while the name itself has a new file.
                        EXPECT_NE(ReadBytes(File), Before);
                        break;
                    case DamagedExitRefused:
                        EXPECT_EQ(ReadBytes(File + u".bad"), Before);
                        // Compares two truths: Config.db must have changed, the others must still
                        // hold the damaged bytes.
                        EXPECT_EQ(ReadBytes(File) == Before, !T->WrittenAtStart);
                        break;
                    case DamagedClosedFolder: EXPECT_EQ(ReadBytes(File), Before); break;
                    case FolderAtName: EXPECT_TRUE(DirectoryExists(File)); break;
                    // FileExists follows the link and finds nothing, while NameTaken sees the link
                    // itself. Both together show that it is still there and still leads nowhere.
                    case LinkNowhere: EXPECT_TRUE(NameTaken(File) && !FileExists(File)) << "the link was replaced"; break;
                    case ExitRefused: EXPECT_EQ(ReadBytes(File), Before); break;
                    // Config.db is there from the start's write. For the others the refused save
                    // must not leave even an empty file.
                    case NoneExitRefused: EXPECT_EQ(FileExists(File), T->WrittenAtStart); break;
                }
                // Ends the session while the disk is still read-only, and before the next round
                // calls Start again.
                End();
#ifndef _WIN32
                if (Disk) Disk->SetReadOnly(false);
#endif
            }
    if (NoClosedFolder) GTEST_SKIP() << "no disk to make read-only here (a mount needs root): that case is untried";
}
