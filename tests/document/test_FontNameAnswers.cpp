// The answers kept for the font names the drawing refused: found under the
// stamp of the list of families they were kept under, and under no other
// (a change of the list is seen, whichever part of the stamp changed); each
// name as written; past the bound, kept anew.
#include <gtest/gtest.h>

#include "document/FontNameAnswers.h"
#include "framework/runtime/SysUtils.h"

TEST(FontNameAnswers, KeptUnderTheListTheyWereFoundFor)
{
    TFontNameAnswers A;
    const TFontListStamp List{3, 554};
    String Got = u"left";
    EXPECT_FALSE(A.Find(u"C059", List, Got)) << "found before it was kept";
    EXPECT_EQ(Got, u"left");
    A.Keep(u"C059", List, String());
    A.Keep(u"\u6587\u6CC9\u9A5B\u5FAE\u7C73\u9ED1", List, u"WenQuanYi Micro Hei");
    ASSERT_TRUE(A.Find(u"C059", List, Got));
    EXPECT_EQ(Got, String()) << "refused with no family found";
    ASSERT_TRUE(A.Find(u"\u6587\u6CC9\u9A5B\u5FAE\u7C73\u9ED1", List, Got));
    EXPECT_EQ(Got, u"WenQuanYi Micro Hei");
    // Each name as written: the drawing may take another spelling.
    EXPECT_FALSE(A.Find(u"c059", List, Got));

    struct TCase {
        const char* What;
        TFontListStamp Other;
    };
    const TCase Cases[] = {
        {"a notice that fonts were added or removed", {4, 554}},
        {"another count of families", {3, 555}},
        {"both", {9, 1}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        A.Keep(u"C059", List, String());
        EXPECT_FALSE(A.Find(u"C059", C.Other, Got)) << "an answer of another list";
        // Kept under the new list, the old list's answers are gone.
        A.Keep(u"Other", C.Other, u"Other Family");
        EXPECT_TRUE(A.Find(u"Other", C.Other, Got));
        EXPECT_FALSE(A.Find(u"C059", List, Got));
        EXPECT_FALSE(A.Find(u"Other", List, Got));
    }
}

// Any number of names is answered right: past the bound the answers are
// gathered anew, never another name's.
TEST(FontNameAnswers, AnyNumberOfNames)
{
    TFontNameAnswers A;
    const TFontListStamp List{0, 54};
    const size_t Count = TFontNameAnswers::MaxNames * 2 + 7;
    for (size_t I = 0; I < Count; ++I) {
        const String Name = u"Font " + IntToStr(static_cast<Integer>(I));
        A.Keep(Name, List, Name + u" found");
        String Got;
        ASSERT_TRUE(A.Find(Name, List, Got)) << I;
        ASSERT_EQ(Got, Name + u" found");
    }
    for (size_t I = 0; I < Count; ++I) {
        const String Name = u"Font " + IntToStr(static_cast<Integer>(I));
        String Got;
        if (A.Find(Name, List, Got)) ASSERT_EQ(Got, Name + u" found") << I;
    }
}
