// One folder and one file by every name the platform gives them: the name
// itself, with and without the closing separator, with "." and ".." on the
// way, repeated or forward separators, other letters (Windows) and a link
// (the host) key alike; another folder, a missing one and a folder whose
// name only begins alike key apart; a file lies in its folder and in the
// folders above it whatever names reach them, never in a folder beside.
#include <gtest/gtest.h>

#include "foundation/TempFolder.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/FileIdentity.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

void Touch(const String& FileName)
{
    TFileStream S(FileName, fmCreate);
    S.WriteBuffer("x", 1);
}

// A link to Target beside it, named Link; removed before the folder that
// holds both (whose removal would otherwise walk through it).
class TLink {
public:
    TLink(const String& Target, const String& Link) : FLink(Link)
    {
#ifndef _WIN32
        FMade = symlink(HostPath(ExcludeTrailingPathDelimiter(Target)).c_str(), HostPath(Link).c_str()) == 0;
#else
        (void)Target;
#endif
    }
    ~TLink()
    {
#ifndef _WIN32
        if (FMade) unlink(HostPath(FLink).c_str());
#endif
    }
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;
    // Empty where the test cannot make a link (the Windows rows live in the
    // platform's own test).
    String Name() const { return FMade ? FLink : String(); }

private:
    String FLink;
    bool FMade = false;
};

}  // namespace

TEST(FileIdentity, EveryNameOfAFolderOrFileKeysAlikeAndOthersApart)
{
    TTempFolder Dir(u"lm_fid_");
    const String Folder = Dir / u"Pictures\\";
    ForceDirectories(Folder + u"sub");
    ForceDirectories(Dir / u"Pictures2");
    Touch(Folder + u"a.png");
    TLink Link(Folder, Dir / u"link");
    const String Bare = ExcludeTrailingPathDelimiter(Folder);
    String Slashed = Folder;
    for (Char& C : Slashed)
        if (C == u'\\') C = u'/';
#ifdef _WIN32
    const bool CaseIsOneName = true;
#else
    const bool CaseIsOneName = false;
#endif
    struct Case {
        String A, B;
        bool Same;
    };
    const Case Cases[] = {
        {Folder, Folder, true},
        {Folder, Bare, true},
        {Folder, Folder + u"\\", true},
        {Folder, Folder + u".\\", true},
        {Folder, Folder + u"sub\\..\\", true},
        {Folder, Folder + u"sub\\..", true},
        {Folder, Dir / u"Pictures\\\\sub\\\\..", true},
        {Folder, Slashed, true},
        {Folder, Dir / u"PICTURES\\", CaseIsOneName},
        {Folder, Link.Name(), !Link.Name().empty()},
        {Folder, Link.Name() + u"\\", !Link.Name().empty()},
        {Folder + u"a.png", Folder + u"sub\\..\\a.png", true},
        {Folder + u"a.png", Link.Name() + u"\\a.png", !Link.Name().empty()},
        // Apart: a folder below, one beside whose name begins alike, the
        // one above, a missing one, a file of the folder, nothing.
        {Folder, Folder + u"sub\\", false},
        {Folder, Dir / u"Pictures2\\", false},
        {Folder, Dir.Path(), false},
        {Folder, Dir / u"gone\\", false},
        {Folder, Folder + u"a.png", false},
        {Folder, String(), false},
        {String(), String(), false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.A + u" | " + C.B));
        EXPECT_EQ(SameFile(C.A, C.B), C.Same);
        EXPECT_EQ(SameFile(C.B, C.A), C.Same);
    }
    // Names of no folder compare as full paths.
    EXPECT_TRUE(SameFile(Dir / u"gone\\", Dir / u"gone\\x\\..\\"));
    EXPECT_FALSE(SameFile(Dir / u"gone\\", Dir / u"gone2\\"));
}

TEST(FileIdentity, AFileLiesInItsFolderAndTheFoldersAboveWhateverNamesReachThem)
{
    TTempFolder Dir(u"lm_fid_");
    const String Folder = Dir / u"Gallery\\";
    ForceDirectories(Folder + u"Files");
    ForceDirectories(Dir / u"Gallery2");
    TLink Link(Folder, Dir / u"link");
    const String File = Folder + u"Files\\1.png";
    Touch(File);
    struct Case {
        String File, Folder;
        bool In;
    };
    const Case Cases[] = {
        {File, Folder, true},
        {File, Folder + u"Files\\", true},
        {File, ExcludeTrailingPathDelimiter(Folder), true},
        {File, Dir.Path(), true},
        {Folder + u"Files\\..\\Files\\1.png", Folder, true},
        {Folder + u"Files\\new.png", Folder, true},  // a file not yet written
        {Link.Name() + u"\\Files\\1.png", Folder, !Link.Name().empty()},
        {File, Link.Name(), !Link.Name().empty()},
        // Not in: a folder below the file's, one beside whose name begins
        // alike, the file itself, a file above, nothing.
        {File, Folder + u"Files\\sub\\", false},
        {Dir / u"Gallery2\\1.png", Folder, false},
        {Dir / u"Gallery\\..\\Gallery2\\1.png", Folder, false},
        {File, File, false},
        {Dir / u"1.png", Folder, false},
        {File, String(), false},
        {String(), Folder, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.File + u" in " + C.Folder));
        EXPECT_EQ(InFolder(C.File, C.Folder), C.In);
    }
}
