// Why a file could not be written, as the user reads it: each failure the
// writers raise gets its cause from the language table, never the platform's
// own English ("Stream write error").
#include <gtest/gtest.h>

#include <new>

#include "EnglishTexts.h"
#include "foundation/LangTexts.h"
#include "foundation/SaveFault.h"
#include "framework/graphics/PictureLimit.h"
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
