// The skin menu's choices and the localisation's small rules, without windows.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "foundation/HyDataTable.h"
#include "shell/MainTexts.h"
#include "shell/SkinChoice.h"

namespace {

using namespace SkinChoice;

// The program's four skins, in the table's order.
std::unique_ptr<TDataTable> MakeSkins()
{
    // The name is the part before the comma. The tests below speak of skins by row, so the order
    // counts: Rire, the stored one, is row 2.
    auto T = std::make_unique<TDataTable>();
    for (const char16_t* Row : {u"Charm,a", u"Laconic,b", u"Rire,c", u"Cool,d"}) T->AddItem(Row);
    return T;
}

// Ends with a backslash, as SkinFileName adds "Skin\" and the file's name straight behind it.
const String Folder = u"C:\\Prog\\";

// Two rules of different strictness. The row is found whatever the case, but only "Rire" spelled
// exactly means the stored skin: "rire" gives row 2 too, yet its source is a file. An unknown or
// empty name gives row -1 and no source.
TEST(SkinChoice, NamesMatchIgnoringCaseButOnlyTheExactNameIsTheStoredSkin)
{
    const auto Table = MakeSkins();
    const TDataTable& T = *Table;
    struct Case {
        const char16_t* Name;
        Integer Row;
        TSkinSource Source;
    } Cases[] = {
        {u"Charm", 0, TSkinSource::File},     {u"laconic", 1, TSkinSource::File},
        {u"Rire", 2, TSkinSource::Stored},    {u"rire", 2, TSkinSource::File},
        {u"RIRE", 2, TSkinSource::File},      {u"Cool", 3, TSkinSource::File},
        {u"Autumn", -1, TSkinSource::None},   {u"", -1, TSkinSource::None},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(SkinRowOf(T, C.Name), C.Row) << UTF8Encode(C.Name);
        EXPECT_EQ(SkinSourceOf(T, C.Name), C.Source) << UTF8Encode(C.Name);
    }
    EXPECT_EQ(SkinFileName(Folder, u"Cool"), u"C:\\Prog\\Skin\\Cool.skn");
}

TEST(SkinChoice, MenuEnablesTheSkinsWithFilesAndAlwaysTheStoredOne)
{
    const auto Table = MakeSkins();
    const TDataTable& T = *Table;
    struct Case {
        std::set<String> Files;
        const char16_t* Current;
        bool Enabled[4];
        Integer Checked;
    } Cases[] = {
        {{}, u"Rire", {false, false, true, false}, 2},
        {{u"C:\\Prog\\Skin\\Charm.skn", u"C:\\Prog\\Skin\\Cool.skn"}, u"Cool", {true, false, true, true}, 3},
        {{u"C:\\Prog\\Skin\\Laconic.skn"}, u"laconic", {false, true, true, false}, 1},
        // The stored skin's name in lower case still checks its item.
        {{}, u"rire", {false, false, true, false}, 2},
        {{}, u"Nowhere", {false, false, true, false}, -1},
    };
    for (const Case& C : Cases) {
        // The set of names plays the disk and is exact about case. With "laconic" as the current
        // skin, "Laconic.skn" is still found, so the file names must come from the table's rows
        // and not from the current name.
        const TSkinMenuState S =
            SkinMenuState(T, C.Current, Folder, [&](const String& F) { return C.Files.count(F) > 0; });
        for (Integer I = 0; I < SkinCount; ++I) EXPECT_EQ(S.Enabled[I], C.Enabled[I]) << UTF8Encode(C.Current) << I;
        EXPECT_EQ(S.Checked, C.Checked) << UTF8Encode(C.Current);
    }
}

// The last two arguments stand for the folder and the question whether a file exists. The row is
// judged first: the current row or one outside the table gives Nothing even when every file is
// there.
TEST(SkinChoice, ChoosingTheCurrentSkinDoesNothingAndAVanishedFileHidesNothing)
{
    const auto Table = MakeSkins();
    const TDataTable& T = *Table;
    const auto All = [](const String&) { return true; };
    const auto None = [](const String&) { return false; };
    EXPECT_EQ(DecideSkinChoice(T, 2, 2, Folder, All), TSkinChoiceStep::Nothing);
    EXPECT_EQ(DecideSkinChoice(T, 0, 2, Folder, All), TSkinChoiceStep::Switch);
    // A current row of -1 means no skin of the table is worn, so any valid row is a switch.
    EXPECT_EQ(DecideSkinChoice(T, 3, -1, Folder, All), TSkinChoiceStep::Switch);
    EXPECT_EQ(DecideSkinChoice(T, 0, 2, Folder, None), TSkinChoiceStep::Missing);
    // The stored skin needs no file, so it can be chosen even when none exists.
    EXPECT_EQ(DecideSkinChoice(T, 2, 0, Folder, None), TSkinChoiceStep::Switch);
    // Four skins make rows 0 to 3: 4 is the first row past the end, and -1 lies before the
    // beginning.
    EXPECT_EQ(DecideSkinChoice(T, 4, 0, Folder, All), TSkinChoiceStep::Nothing);
    EXPECT_EQ(DecideSkinChoice(T, -1, 0, Folder, All), TSkinChoiceStep::Nothing);
}

// The skin worn since the chosen one could not be read at start, chosen from
// the menu, becomes the choice; the worn skin while the settings name it,
// another skin, or a row outside the table does not.
TEST(SkinChoice, ChoosingTheWornSkinRecordsItWhileTheSettingsNameAnother)
{
    // Chosen and worn must be the same row, that row must exist, and the stored name must differ
    // from the row's by more than case. The pairs 4, 4 and -1, -1 show that being equal is not
    // enough.
    const auto Table = MakeSkins();
    const TDataTable& T = *Table;
    const struct {
        Integer Chosen, Worn;
        const char16_t* Stored;
        bool Records;
    } Cases[] = {
        {2, 2, u"Laconic", true},  {2, 2, u"Rire", false}, {2, 2, u"rire", false}, {1, 2, u"Laconic", false},
        {3, 3, u"Cool", false},    {2, 2, u"Autumn", true}, {4, 4, u"Laconic", false}, {-1, -1, u"Laconic", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(RecordsWornSkin(T, C.Chosen, C.Worn, C.Stored), C.Records)
            << C.Chosen << " " << C.Worn << " " << UTF8Encode(C.Stored);
}

TEST(SkinChoice, TitlesLabelTopsAndFontSets)
{
    struct {
        // Only editions 3, 4 and 5 have a title of their own; numbers below and above them fall
        // back to 160.
        Integer Edition, Number;
    } Titles[] = {{3, 161}, {4, 162}, {5, 163}, {2, 160}, {0, 160}, {6, 160}};
    for (auto C : Titles) {
        EXPECT_EQ(EditionTitleText(C.Edition).Group, 0);
        EXPECT_EQ(EditionTitleText(C.Edition).Number, C.Number) << C.Edition;
    }
    EXPECT_EQ(PropertyLabelTop(0), 3);
    EXPECT_EQ(PropertyLabelTop(2), 2);
    EXPECT_EQ(PropertyLabelTop(1), 2);
    // Both conditions are needed: column 0, and a second value of at least 6. The two refusals
    // below each break just one of them.
    EXPECT_TRUE(UsesChineseFontSet(0, 6));
    EXPECT_TRUE(UsesChineseFontSet(0, 10));
    EXPECT_FALSE(UsesChineseFontSet(0, 5));
    EXPECT_FALSE(UsesChineseFontSet(2, 10));
    EXPECT_EQ(MainCaptionFont(true).Size, 9);
    EXPECT_FALSE(MainCaptionFont(true).UseSkinFont);
    EXPECT_EQ(String(MainCaptionFont(false).Face), u"Arial");
    EXPECT_TRUE(MainCaptionFont(false).UseSkinFont);
}

// The fill tolerance alone in its panel, the brush panel's three labels in one.
TEST(SkinChoice, LabelsSharingAPanelKeepTheirRows)
{
    // Each pair is a panel and the label's designed top. A label alone in its panel goes to
    // PropertyLabelTop, so 14 becomes 2, or 3 in column 0. Labels sharing a panel keep their
    // distances and only move down by one in column 0: 8, 36, 66 become 9, 37, 67.
    const std::vector<TPropertyLabelPlace> Labels = {{0, 14}, {1, 8}, {1, 36}, {1, 66}};
    struct {
        Integer LangColumn;
        std::vector<Integer> Tops;
    } const Cases[] = {
        {2, {2, 8, 36, 66}},
        {0, {3, 9, 37, 67}},
    };
    for (const auto& C : Cases) EXPECT_EQ(PropertyLabelTops(Labels, C.LangColumn), C.Tops) << C.LangColumn;
    EXPECT_TRUE(PropertyLabelTops({}, 2).empty());
}

TEST(SkinChoice, ColourTablesAreBlueHighTColors)
{
    // Read as blue, green, red from the high byte down: 0xE9 blue, 0xD6 green, 0xC9 red.
    EXPECT_EQ(LabelColors[0], 0xE9D6C9);
    EXPECT_EQ(BackColors[3], 0xEAE7E3);
    // Charm's light blue has its blue in the high byte.
    EXPECT_GT((BackColors[0] >> 16) & 0xFF, BackColors[0] & 0xFF);
}

TEST(MainTexts, EveryComponentTakesOneTextPerTarget)
{
    // A component may appear more than once as long as the target differs. Inserting a pair
    // already in the set returns false in second, which names the doubled component.
    std::set<std::pair<String, int>> Seen;
    for (const TMainText& T : MainWindowTexts())
        EXPECT_TRUE(Seen.insert({MainControlName(T.Component), static_cast<int>(T.Target)}).second)
            << UTF8Encode(MainControlName(T.Component));
    // The selection tolerance shares the fill tolerance's text, with its colon.
    for (const TMainText& T : MainWindowTexts())
        if (String(MainControlName(T.Component)) == u"lblSelectionTolerance") {
            EXPECT_EQ(T.Text.Number, 232);
            EXPECT_TRUE(T.Text.Colon);
        }
}

}  // namespace
