// What the user reads of a failure: a refusal worded for the user says its
// message; the program's own English ("Stream read error", "compression
// error") never reaches the user, in either language.
#include <gtest/gtest.h>

#include <new>

#include "EnglishTexts.h"
#include "foundation/FailureCause.h"
#include "foundation/LangTexts.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/ZLibStreams.h"

namespace {

// The second base marks the message as one written for the user. The cases below that lack it,
// such as EReadError, carry program text that must not come out, so the mark decides whether the
// message or a general text is shown.
class EWordedRefusal : public Exception, public TWordedForUser {
public:
    using Exception::Exception;
};

}  // namespace

TEST(FailureCause, EachFailureIsSaidInTheUsersWords)
{
    LoadEnglishTexts();
    // Column 2 holds the English texts and column 0 the Chinese ones.
    for (Integer Column : {2, 0}) {
        LangColumn = Column;
        SCOPED_TRACE(Column == 0 ? "Chinese" : "English");
        const String Worded = u"一个文档最多容纳 10000 个对象，无法再添加。";
        struct Case {
            const char* What;
            std::exception_ptr Failure;
            String Read, Other;  // ReadFailureCause, FailureCause
        };
        // Looked up inside the loop, after LangColumn is set, since the same row gives another
        // text in each language.
        const String Damaged = GetLangText(CommonText::FileDamaged), Unexpected = GetLangText(CommonText::UnexpectedError),
                     Memory = GetLangText(MainText::NotEnoughMemory);
        // An exception_ptr lets unrelated exception types stand in one table.
        const Case Cases[] = {
            {"a refusal worded for the user", std::make_exception_ptr(EWordedRefusal(Worded)), Worded, Worded},
            {"a picture refused for its size", std::make_exception_ptr(EPictureSizeRefused(6001, 5000)),
             EPictureSizeRefused(6001, 5000).Message(), EPictureSizeRefused(6001, 5000).Message()},
            {"zlib's own text", std::make_exception_ptr(EDecompressionError(u"compression error")), Damaged,
             Unexpected},
            {"a stream's own text", std::make_exception_ptr(EReadError(u"Stream read error")), Damaged, Unexpected},
            {"a decoder's own text", std::make_exception_ptr(EInvalidGraphic(u"Unsupported clipboard format")),
             Damaged, Unexpected},
            {"a file that cannot be opened", std::make_exception_ptr(EFOpenError(u"Cannot open file \"x\".")),
             GetLangText(CommonText::FileNotOpened), Unexpected},
            {"no memory", std::make_exception_ptr(std::bad_alloc()), Memory, Memory},
            {"the program's out of memory", std::make_exception_ptr(EOutOfMemory(u"Out of memory")), Memory, Memory},
            {"a standard library's own text", std::make_exception_ptr(std::runtime_error("vector")), Damaged,
             Unexpected},
        };
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.What);
            // Rethrowing gives back the real type behind the std::exception reference, which both
            // functions need to tell the failures apart.
            try {
                std::rethrow_exception(C.Failure);
            } catch (const std::exception& E) {
                EXPECT_EQ(ReadFailureCause(E), C.Read);
                EXPECT_EQ(FailureCause(E), C.Other);
                // The second argument takes the place of the general "damaged" text alone: the
                // read error answers "named", while bad_alloc still answers with the memory text.
                EXPECT_EQ(ReadFailureCause(E, u"named"), C.Read == Damaged ? u"named" : C.Read);
            }
        }
    }
    // LangColumn is global, so it is put back for the tests that run after this one.
    LangColumn = 2;
}
