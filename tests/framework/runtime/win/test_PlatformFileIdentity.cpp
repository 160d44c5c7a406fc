// One file by its many names: the names the system gives one file (another
// letter case, its short 8.3 name, the drive Wine maps to the root of the
// file system, a path with "." and "..") key alike, and other files and names
// of no file key apart; the units that ask whether two names are one file
// (a set of files saved together) ask the system.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/TempFolder.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/runtime/SaveFileSet.h"
#include "framework/runtime/win/PlatformFileIdentity.h"
#include "framework/runtime/win/OtherFileNames.h"

namespace {

void Touch(const String& FileName)
{
    TStringList L;
    L.Add(u"a picture");
    L.SaveToFile(FileName);
}

}  // namespace

TEST(PlatformFileIdentity, EveryNameOfAFileKeysAlikeAndOtherFilesApart)
{
    TTempFolder Dir(u"lm_ident_");
    const String Day = Dir / u"a long day picture.png";
    const String Night = Dir / u"a long night picture.png";
    Touch(Day);
    Touch(Night);
    CreateDirectoryW(WStr(Dir / u"sub"), nullptr);
    const String Short = ShortFileName(Day);
    ASSERT_FALSE(Short.empty());
    ASSERT_NE(AnsiUpperCase(Short), AnsiUpperCase(Day)) << "the system gave no short name";
    const String Root = RootDriveFileName(Day);

    TPlatformFileIdentity Identity;
    const String Key = Identity.IdentityOf(Day);
    struct Case {
        String Name;
        bool Same;
    };
    const Case Cases[] = {
        {Day, true},
        {AnsiUpperCase(Day), true},
        {AnsiLowerCase(Day), true},
        {Short, true},
        {Dir / u"sub\\..\\.\\a long day picture.png", true},
        {Night, false},
        {Dir / u"a long dawn picture.png", false},  // no such file
        {u"a long day picture.png", false},          // no path: a name only
    };
    for (const Case& C : Cases) EXPECT_EQ(Identity.IdentityOf(C.Name) == Key, C.Same) << UTF8Encode(C.Name);
    if (Root.empty()) GTEST_SKIP() << "no drive maps the host's root here";
    EXPECT_EQ(Identity.IdentityOf(Root), Key) << UTF8Encode(Root);
    EXPECT_NE(Identity.IdentityOf(RootDriveFileName(Night)), Key);

    // Names of no file compare by their long path, without regard to case.
    const String Gone = Dir / u"gone.png";
    EXPECT_EQ(Identity.IdentityOf(Gone), Identity.IdentityOf(AnsiUpperCase(Gone)));
    EXPECT_NE(Identity.IdentityOf(Gone), Identity.IdentityOf(Dir / u"gone2.png"));
    // Untitled documents' names are text, whatever the current folder holds.
    EXPECT_EQ(Identity.IdentityOf(u"Untitled 1"), Identity.IdentityOf(u"UNTITLED 1"));
    EXPECT_NE(Identity.IdentityOf(u"Untitled 1"), Identity.IdentityOf(u"Untitled 2"));
}

TEST(PlatformFileIdentity, ASetOfFilesWritesAFileNamedTwiceOnceUnderItsName)
{
    TTempFolder Dir(u"lm_ident_");
    const String Day = Dir / u"a long day picture.png";
    Touch(Day);
    const String Short = ShortFileName(Day);
    ASSERT_NE(AnsiUpperCase(Short), AnsiUpperCase(Day)) << "the system gave no short name";
    EXPECT_EQ(FileKey(Short), FileKey(Day));
    auto Text = [](const char* T) {
        return [T](TStream* S) { S->WriteBuffer(T, static_cast<Integer>(std::strlen(T))); };
    };
    // Written once, under the last name given: no second file beside it
    // under the other name.
    SaveFilesAtomically({{Short, Text("first")}, {Day, Text("second")}});
    TStringList L;
    L.LoadFromFile(Day);
    ASSERT_EQ(L.Count(), 1);
    EXPECT_EQ(L.Strings(0), u"second");
    TSearchRec R;
    Integer Files = 0;
    for (bool Found = FindFirst(Dir / u"*", faAnyFile, R) == 0; Found; Found = FindNext(R) == 0)
        if (!(R.Attr & faDirectory)) ++Files;
    FindClose(R);
    EXPECT_EQ(Files, 1);
}

// One folder by every name Windows gives it: its short 8.3 name, other
// letters, the drive Wine maps to the root of the file system, the
// "\\?\" and "\\.\" forms, a drive the Wine prefix maps, and where the
// system reaches them, a drive mapped by the program and the administrative
// share of its drive. A file in it lies in it by each of those names.
TEST(PlatformFileIdentity, EveryNameOfAFolderKeysAlike)
{
    TTempFolder Dir(u"lm_ident_");
    const String Folder = Dir / u"a long folder name";
    CreateDirectoryW(WStr(Folder), nullptr);
    CreateDirectoryW(WStr(Folder + u"\\sub"), nullptr);
    CreateDirectoryW(WStr(Dir / u"a long folder name 2"), nullptr);
    Touch(Folder + u"\\sub\\a.png");
    const String Short = ShortFileName(Folder);
    ASSERT_NE(AnsiUpperCase(Short), AnsiUpperCase(Folder)) << "the system gave no short name";
    // A drive mapped to the folder, on a letter no drive has.
    String Mapped;
    const DWORD Drives = GetLogicalDrives();
    for (Char Letter = u'Q'; Letter <= u'Y' && Mapped.empty(); ++Letter)
        if (!(Drives & (1u << (Letter - u'A')))) {
            const String Drive = String(1, Letter) + u":";
            if (DefineDosDeviceW(0, WStr(Drive), WStr(Folder))) Mapped = Drive;
        }
    auto Unmap = ScopeExit([&] {
        if (!Mapped.empty()) DefineDosDeviceW(DDD_REMOVE_DEFINITION, WStr(Mapped), nullptr);
    });
    const String Share = u"\\\\localhost\\" + Folder.substr(0, 1) + u"$" + Folder.substr(2);

    // Same: the name reaches the folder; In: a file below the name lies in it.
    struct Case {
        String Name;
        bool Same, In;
    };
    const Case Cases[] = {
        {Folder, true, true},
        {Folder + u"\\", true, true},
        {AnsiUpperCase(Folder), true, true},
        {AnsiLowerCase(Folder) + u"\\", true, true},
        {Short, true, true},
        {Short + u"\\sub\\..", true, true},
        {u"\\\\?\\" + Folder, true, true},
        {u"\\\\.\\" + Folder + u"\\", true, true},
        {Folder + u"\\sub", false, true},
        {Dir / u"a long folder name 2", false, false},
        {Dir / u"a long folder name 3", false, false},  // no such folder
        {Dir.Path(), false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        EXPECT_EQ(SameFile(C.Name, Folder), C.Same);
        EXPECT_EQ(InFolder(IncludeTrailingPathDelimiter(C.Name) + u"sub\\a.png", Folder), C.In);
    }
    // The names only some systems give (Wine reaches no mapped drive and no
    // share): each that reaches the folder at all reaches it as the folder.
    const String Root = RootDriveFileName(Folder);
    Integer Reached = 0;
    for (const String& Other : {Root, Mapped, Share}) {
        SCOPED_TRACE(UTF8Encode(Other));
        const String Slashed = IncludeTrailingPathDelimiter(Other);
        if (Other.empty() || !DirectoryExists(Slashed + u"sub")) continue;
        ++Reached;
        EXPECT_TRUE(SameFile(Other, Folder));
        EXPECT_TRUE(SameFile(Slashed + u"sub\\..\\", Short));
        EXPECT_TRUE(InFolder(Folder + u"\\sub\\a.png", Other));
        EXPECT_TRUE(InFolder(Slashed + u"sub\\a.png", Folder));
        EXPECT_FALSE(SameFile(Other, Dir / u"a long folder name 2"));
    }
    if (!Root.empty()) EXPECT_GT(Reached, 0) << "the drive Wine maps to the root reaches no folder";

    // A drive the test's Wine prefix maps to a folder (LM_IDENTITY_TEST_DRIVE
    // and LM_IDENTITY_TEST_DRIVE_FOLDER): a folder below it by that drive is
    // the folder by the drive Z:.
    const String Letter = GetEnvironmentVariable(u"LM_IDENTITY_TEST_DRIVE");
    String Unix = GetEnvironmentVariable(u"LM_IDENTITY_TEST_DRIVE_FOLDER");
    if (Letter.empty() || Unix.empty()) return;
    for (Char& C : Unix)
        if (C == u'/') C = u'\\';
    const String Own = ExtractFileName(ExcludeTrailingPathDelimiter(Dir.Path())) + u"\\";
    const String ByRoot = u"Z:" + IncludeTrailingPathDelimiter(Unix) + Own;
    ForceDirectories(ByRoot + u"a long folder name\\sub");
    auto Remove = ScopeExit([&] { TTempFolder::RemoveTree(ByRoot); });
    const String ByDrive = Letter + u":\\" + Own + u"a long folder name";
    ASSERT_TRUE(DirectoryExists(ByDrive + u"\\sub")) << "the prefix's drive reaches no folder";
    EXPECT_TRUE(SameFile(ByDrive, ByRoot + u"a long folder name\\"));
    EXPECT_TRUE(SameFile(ByDrive + u"\\sub\\..", ShortFileName(ByRoot + u"a long folder name")));
    EXPECT_TRUE(InFolder(ByRoot + u"a long folder name\\sub\\b.png", ByDrive));
    EXPECT_TRUE(InFolder(ByDrive + u"\\sub\\b.png", ByRoot));
    EXPECT_FALSE(SameFile(ByDrive, Folder));
    EXPECT_FALSE(SameFile(ByDrive + u"\\sub", ByRoot + u"a long folder name"));
}
