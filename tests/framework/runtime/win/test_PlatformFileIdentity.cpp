// One file by its many names: the names the system gives one file (another
// letter case, its short 8.3 name, the drive Wine maps to the root of the
// file system, a path with "." and "..") key alike, and other files and names
// of no file key apart; the units that ask whether two names are one file
// (a set of files saved together) ask the system.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/TempFolder.h"
#include "framework/runtime/Classes.h"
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
