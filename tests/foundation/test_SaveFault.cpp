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
#include "TempFolder.h"
#include "foundation/LangTexts.h"
#include "foundation/SaveFault.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/SaveFileSet.h"
#include "framework/runtime/SysUtils.h"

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
