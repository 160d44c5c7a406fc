// The colour buttons' shared handlers: previews by button and item, the
// restore on a drop-down closed without a choice, the shared custom colours.
#include <gtest/gtest.h>

#include "shell/ColorButtonCore.h"

namespace {

using namespace ColorButtons;

// Checks the lists of property changes that the colour buttons produce while the pointer hovers,
// while a dialog tracks and when a choice is taken back, and the text form of the custom colours.
// The functions are plain calls with no state between them, so each case gives a button, a colour
// and an item and compares the whole list, order included.
TEST(ColorButtonCore, HoverPreviewsByButtonAndItem)
{
    // In each list that is not empty only the last change carries true. Black is a real colour up
    // to item 10 and means nothing from item 11 on; the gradient button previews nothing.
    struct Case {
        MainControl Button;
        TColor Color;
        Integer Index;
        TChanges Want;
    } Cases[] = {
        // Item 0 of the outline grid switches the outline off, colour untouched.
        {MainControl::clColor, 0xFFFFFF, 0, {{u"IsOutline", 0, true}}},
        {MainControl::clColor, 0x0000FF, 3, {{u"Color", 0x0000FF, false}, {u"IsOutline", -1, true}}},
        {MainControl::clFillColor, 0x00FF00, 1, {{u"FillColor", 0x00FF00, false}, {u"IsFill", -1, true}}},
        {MainControl::clFillColor, 0x00FF00, 0, {{u"IsFill", 0, true}}},
        {MainControl::clFontColor, 0x123456, 5, {{u"FontColor", 0x123456, true}}},
        {MainControl::clFontStrokeColor, 0x654321, 0, {{u"FontStrokeColor", 0x654321, true}}},
        // Black beyond the first items is the grid's "nothing under the pointer".
        {MainControl::clColor, 0, 11, {}},
        {MainControl::clColor, 0, 10, {{u"Color", 0, false}, {u"IsOutline", -1, true}}},
        {MainControl::clGradientForeColor, 0xFF, 3, {}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(HoverChanges(C.Button, C.Color, C.Index), C.Want) << UTF8Encode(MainControlName(C.Button)) << C.Index;
}

TEST(ColorButtonCore, DialogTrackAndRestore)
{
    EXPECT_EQ(TrackChanges(MainControl::clColor, 7), (TChanges{{u"Color", 7, true}}));
    EXPECT_EQ(TrackChanges(MainControl::clFillColor, 7), (TChanges{{u"FillColor", 7, true}}));
    EXPECT_EQ(TrackChanges(MainControl::clFontStrokeColor, 7), (TChanges{{u"FontStrokeColor", 7, true}}));
    EXPECT_TRUE(TrackChanges(MainControl::cbDrawEffectBrushColor, 7).empty());

    // The last argument says whether the outline or fill was on: true gives -1 and false gives 0.
    // The font colour has no such switch and ignores it.
    EXPECT_EQ(RestoreChanges(MainControl::clColor, 0x80, true),
              (TChanges{{u"Color", 0x80, false}, {u"IsOutline", -1, true}}));
    EXPECT_EQ(RestoreChanges(MainControl::clFillColor, 0x80, false),
              (TChanges{{u"FillColor", 0x80, false}, {u"IsFill", 0, true}}));
    EXPECT_EQ(RestoreChanges(MainControl::clFontColor, 0x80, false), (TChanges{{u"FontColor", 0x80, true}}));
    EXPECT_TRUE(RestoreChanges(MainControl::clGradientBackColor, 0x80, true).empty());
}

TEST(ColorButtonCore, CustomColoursRoundTripAndKeepTwelve)
{
    // Fourteen numbers keep the first twelve. One piece that is no number, or is empty, drops the
    // whole cell: 1.x.3 gives no colours, not 1 and 3.
    struct Case {
        const char16_t* Cell;
        std::vector<TColor> Want;
    } Cases[] = {
        {u"", {}},
        {u"255", {255}},
        {u"255.65280.16711680", {255, 65280, 16711680}},
        {u"1.2.3.4.5.6.7.8.9.10.11.12.13.14", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {u"1.x.3", {}},
        {u"1..3", {}},
    };
    for (const Case& C : Cases) {
        const TsfCustomColors Got = ParseCustomColors(C.Cell);
        // The values are read only after the count is known to match.
        ASSERT_EQ(Got.Count, Integer(C.Want.size())) << UTF8Encode(C.Cell);
        for (size_t I = 0; I < C.Want.size(); ++I) EXPECT_EQ(Got.Values[I], C.Want[I]);
    }
    TsfCustomColors Some;
    Some.Add(255);
    Some.Add(16711680);
    EXPECT_EQ(JoinCustomColors(Some), u"255.16711680");
    EXPECT_EQ(JoinCustomColors(TsfCustomColors()), u"");
    EXPECT_EQ(JoinCustomColors(ParseCustomColors(u"1.2.3")), u"1.2.3");
}

}  // namespace
