// Why a file could not be written, as the user reads it: each failure the
// writers raise gets its cause from the language table, never the platform's
// own English ("Stream write error").
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "EnglishTexts.h"
#include "HeldFile.h"
#include "SaveFaults.h"
#include "TempFolder.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/SaveFault.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/runtime/NameHolders.h"
#include "framework/runtime/SaveFileSet.h"
#include "framework/runtime/SysUtils.h"

#ifndef _WIN32
#include <unistd.h>
#endif

TEST(SaveFault, EachFailureOfAWriteIsSaidInTheUsersWords)
{
    LoadEnglishTexts();
    struct Case {
        const char* What;
        std::exception_ptr Failure;
        String Says;
    };
    const Case Cases[] = {
        {"a short write (a full disk)", std::make_exception_ptr(EWriteError(u"Stream write error")),
         GetLangText(MainText::DiskNotWritten)},
        {"a flush the disk refused", std::make_exception_ptr(EWriteError(u"Cannot write file \"x\". Disk full")),
         GetLangText(MainText::DiskNotWritten)},
        {"a file that cannot be made", std::make_exception_ptr(EFCreateError(u"Cannot create file \"x\". Denied")),
         GetLangText(MainText::FolderNotWritable)},
        {"a file that cannot be opened", std::make_exception_ptr(EFOpenError(u"Cannot open file \"x\".")),
         GetLangText(MainText::FolderNotWritable)},
        {"no memory", std::make_exception_ptr(std::bad_alloc()), GetLangText(MainText::NotEnoughMemory)},
        {"a refusal worded for the user", std::make_exception_ptr(EPictureSizeRefused(6001, 5000)),
         EPictureSizeRefused(6001, 5000).Message()},
        // The program's own English never reaches the user.
        {"the program's own fault", std::make_exception_ptr(Exception(u"The bitmap is nil")),
         GetLangText(CommonText::UnexpectedError)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        try {
            std::rethrow_exception(C.Failure);
        } catch (const std::exception& E) {
            EXPECT_EQ(SaveFailureCause(E), C.Says);
        }
    }
    EXPECT_EQ(GetLangText(MainText::DiskNotWritten), u"The disk is full, or the file could not be written to it.");
}

// A save the system refused says the reason the system gave, on both roads
// that put a user's file in place (one file; a picture with its document
// file), never the folder's absence for a file another program holds, nor
// a denied file for a folder that takes no new file (a read-only disk).
TEST(SaveFault, ASaveTheSystemRefusedSaysTheSystemsReason)
{
    LoadEnglishTexts();
    TTempFolder Dir;
    enum class TWay { Held, Folder, FolderGone, FolderRefuses };
    struct Case {
        const char* What;
        TWay Way;
        MainText Says;
    };
    std::vector<Case> Cases = {
        {"a folder at the file's name", TWay::Folder, MainText::FolderHoldsFileName},
        {"the file's folder gone", TWay::FolderGone, MainText::FileFolderGone},
        {"a folder that takes no new file", TWay::FolderRefuses, MainText::FolderTakesNoFile},
    };
#ifdef _WIN32
    // The host has no sharing modes.
    Cases.push_back({"a file another program holds", TWay::Held, MainText::FileInUse});
#endif
    const auto Write = [](TStream* Stream) { Stream->WriteBuffer("new bytes", 9); };
    const struct {
        const char* What;
        std::function<void(const String& File)> Save;
    } Roads[] = {
        {"one file", [&](const String& File) { SaveFileAtomically(File, Write); }},
        {"a file with its document file",
         [&](const String& File) { SaveFilesAtomically({{File, Write}, {File + u".vuxa", Write}}); }},
    };
    Integer N = 0;
    for (const auto& R : Roads)
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(R.What) + ", " + C.What);
            const String Folder = Dir / (u"f" + IntToStr(++N) + u"\\");
            const String File = Folder + u"picture.png";
            ForceDirectories(Folder);
            std::unique_ptr<THeldFile> Held;
            switch (C.Way) {
                case TWay::Held: {
                    TFileStream F(File, fmCreate);
                    F.WriteBuffer("old bytes", 9);
                    break;
                }
                case TWay::Folder: ASSERT_TRUE(CreateDir(File)); break;
                case TWay::FolderGone: ASSERT_TRUE(RemoveDir(ExcludeTrailingPathDelimiter(Folder))); break;
                case TWay::FolderRefuses:
                    // As the system refuses the new temporary there (as root too, on a
                    // read-only disk).
                    SaveStreamFactory = [](const String& Temp) -> std::unique_ptr<TFileStream> {
                        throw EFCreateError(u"Cannot create file \"" + Temp + u"\". Access denied.",
                                            TFileFault::AccessDenied);
                    };
                    break;
            }
            struct TReset {
                ~TReset() { SaveStreamFactory = nullptr; }
            } Reset;
            if (C.Way == TWay::Held) {
                Held = std::make_unique<THeldFile>(File);
                ASSERT_TRUE(Held->Held());
            }
            String Said = u"(saved)";
            try {
                R.Save(File);
            } catch (const std::exception& E) {
                Said = SaveFailureCause(E);
            }
            EXPECT_EQ(Said, GetLangText(C.Says));
            Held.reset();
        }
}

namespace {
std::string FileText(const String& File)
{
    TMemoryStream M;
    M.LoadFromFile(File);
    return std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}
void WriteText(const String& File, const std::string& Text)
{
    TFileStream F(File, fmCreate);
    F.WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
}
#ifndef _WIN32
bool MakeLink(const String& To, const String& At) { return symlink(HostPath(To).c_str(), HostPath(At).c_str()) == 0; }
// What the link at Name leads to; empty when no link is there.
String LinkTo(const String& Name)
{
    char Buffer[4096];
    const ssize_t N = readlink(HostPath(Name).c_str(), Buffer, sizeof Buffer);
    return N <= 0 ? String() : UTF8ToString(std::string(Buffer, static_cast<size_t>(N)));
}
#endif
}  // namespace

// A save through a link (settings kept on another drive) writes the file the
// link leads to and keeps the link; its temporary goes beside that file (on
// another disk here, where a temporary beside the link could not be moved).
// A link leading nowhere, and a file marked read-only, are refused with the
// reason before anything is written: nothing takes the link's place, nothing
// replaces the read-only file. Every road that puts a user's file in place:
// one file, a file with its document file, a table file.
TEST(SaveFault, ASaveWritesWhatALinkLeadsToAndRefusesALinkToNothingOrAReadOnlyFile)
{
    LoadEnglishTexts();
    TTempFolder Dir;
    enum class TWay { ReadOnly, LinkToFile, LinkToLink, LinkNowhere, LinkToReadOnly };
    struct Case {
        const char* What;
        TWay Way;
        bool Saved;
        MainText Says;
    };
    std::vector<Case> Cases = {{"a read-only file", TWay::ReadOnly, false, MainText::FileReadOnly}};
#ifndef _WIN32
    // Under Wine links are made by the host: the main window's save tests.
    Cases.push_back({"a link to a file", TWay::LinkToFile, true, MainText::FileReadOnly});
    Cases.push_back({"a link to a link to a file", TWay::LinkToLink, true, MainText::FileReadOnly});
    Cases.push_back({"a link leading nowhere", TWay::LinkNowhere, false, MainText::LinkLeadsNowhere});
    Cases.push_back({"a link to a read-only file", TWay::LinkToReadOnly, false, MainText::FileReadOnly});
    // The file a link leads to on a disk of its own (as root).
    TSmallDisk Disk(256);
    const String Away = Disk.Mounted() ? Disk.Path() : Dir / u"away\\";
    ForceDirectories(Away);
#endif
    const auto Write = [](TStream* Stream) { Stream->WriteBuffer("new bytes", 9); };
    const struct {
        const char* What;
        std::function<void(const String& File)> Save;
    } Roads[] = {
        {"one file", [&](const String& File) { SaveFileAtomically(File, Write); }},
        {"a file with its document file",
         [&](const String& File) { SaveFilesAtomically({{File, Write}, {File + u".vuxa", Write}}); }},
        {"a table file",
         [](const String& File) {
             TDataTable Table;
             Table.Init(2, 3);
             Table.SaveAs(File);
         }},
    };
    Integer N = 0;
    for (const auto& R : Roads)
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(R.What) + ", " + C.What);
            const String Folder = Dir / (u"f" + IntToStr(++N) + u"\\");
            ForceDirectories(Folder);
            const String File = Folder + u"Config.db";
            // Where the bytes are: the file, or what its link leads to.
            String Target = File;
#ifndef _WIN32
            if (C.Way != TWay::ReadOnly) {
                Target = Away + u"Config" + IntToStr(N) + u".db";
                if (C.Way != TWay::LinkNowhere) WriteText(Target, "old bytes");
                if (C.Way == TWay::LinkToLink) {
                    ASSERT_TRUE(MakeLink(Target, Folder + u"between.db"));
                    ASSERT_TRUE(MakeLink(Folder + u"between.db", File));
                } else {
                    ASSERT_TRUE(MakeLink(Target, File));
                }
            }
#endif
            if (C.Way == TWay::ReadOnly) WriteText(File, "old bytes");
            if (C.Way == TWay::ReadOnly || C.Way == TWay::LinkToReadOnly)
                ASSERT_TRUE(MarkReadOnly(Target, true));
            std::vector<String> Temporaries;
            SaveStreamFactory = [&](const String& Temp) {
                Temporaries.push_back(Temp);
                return std::make_unique<TFileStream>(Temp, fmCreate | fmShareExclusive);
            };
            struct TReset {
                ~TReset() { SaveStreamFactory = nullptr; }
            } Reset;
            String Said = u"(saved)";
            try {
                R.Save(File);
            } catch (const std::exception& E) {
                Said = SaveFailureCause(E);
            }
            if (C.Saved) {
                EXPECT_EQ(Said, u"(saved)");
                EXPECT_NE(FileText(Target), "old bytes");
                // The document file beside the link is a file of its own.
                for (const String& Temp : Temporaries)
                    if (Temp.find(u".vuxa") == String::npos)
                        EXPECT_TRUE(SameFile(ExtractFilePath(Temp), ExtractFilePath(Target)))
                            << "a temporary away from the file: " << UTF8Encode(Temp);
            } else {
                EXPECT_EQ(Said, GetLangText(C.Says));
                EXPECT_TRUE(Temporaries.empty()) << "written before it was refused";
                if (C.Way != TWay::LinkNowhere) EXPECT_EQ(FileText(Target), "old bytes");
                if (C.Way == TWay::LinkNowhere) EXPECT_FALSE(NameTaken(Target)) << "the link's file was made";
            }
#ifndef _WIN32
            if (C.Way != TWay::ReadOnly)
                EXPECT_NE(LinkTo(File), String()) << "the link was replaced by a file";
            DeleteFile(Folder + u"between.db");
            DeleteFile(File);
#endif
            MarkReadOnly(Target, false);
        }
}
