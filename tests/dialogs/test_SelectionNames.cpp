// Saved selection names: trimmed as typed, and whole again after the
// document's table (whose cells are not escaped) went through its text.
#include <gtest/gtest.h>

#include "dialogs/SelectionNames.h"

using namespace Selections;

namespace {

TEST(SelectionNames, TypedNamesAreTrimmed)
{
    struct {
        const char16_t* Typed;
        const char16_t* Trimmed;
    } Cases[] = {{u"  Sel ", u"Sel"}, {u"Sel", u"Sel"}, {u"   ", u""}, {u"", u""}, {u"\tA B\t", u"A B"}};
    for (const auto& C : Cases) {
        EXPECT_EQ(TrimmedName(C.Typed), C.Trimmed);
        EXPECT_EQ(ShownName(StoredName(C.Typed)), C.Trimmed);
    }
}

TEST(SelectionNames, NamesWithTheSeparatorsSurviveTheDocumentsTable)
{
    const String Names[] = {u"left, top", u"a|b", u"plain", u"x,|y"};
    TDataTable Table;  // as the document keeps it: no escaped column
    for (const String& N : Names) {
        auto Row = std::make_unique<TRow>(&Table);
        Row->Init(std::vector<String>{StoredName(N), u"0.0.10.10.", u"-1", u"0", u"", u"", u"", u""});
        Table.AddItem(std::move(Row));
    }
    TDataTable Back;
    Back.Init(Table.ToString(true));
    ASSERT_EQ(Back.ItemCount(), 4);
    for (Integer I = 0; I < 4; ++I) EXPECT_EQ(Back.GetItem(I)->ItemCount(), 8) << I;
    const std::vector<String> Shown = SavedNames(&Back);
    EXPECT_EQ(Shown, std::vector<String>(std::begin(Names), std::end(Names)));
    EXPECT_TRUE(SavedNames(nullptr).empty());
}

}  // namespace
