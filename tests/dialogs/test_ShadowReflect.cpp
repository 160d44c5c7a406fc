// The shadow and reflection dialogs' values without a window: opacity in %
// and in 0..255, the tool row's cells, live application to an object, and
// the pickers' copy of an object's effect fields for Cancel.
#include <gtest/gtest.h>

#include "dialogs/ShadowReflect.h"
#include "document/ImageRectangle.h"
#include "document/ImageText.h"

namespace {

// The 0..255 scale is finer than the percent scale, so several stored values share one percent and
// a stored value may shift when it goes through percent and back.
TEST(ShadowReflect, OpacityPercentAndStored)
{
    // Results are rounded to the nearest whole: 69 % is 175.95 and gives 176, 1 % is 2.55 and
    // gives 3. Percents outside 0..100 end at the nearest limit, so -5 gives 0 and 120 gives 255.
    const struct {
        Integer Percent, Stored;
    } ToStored[] = {{69, 176}, {0, 0}, {100, 255}, {50, 128}, {1, 3}, {-5, 0}, {120, 255}};
    for (const auto& C : ToStored) EXPECT_EQ(PercentToOpacity(C.Percent), C.Stored) << C.Percent;
    // 175 is 68.6 % and 176 is 69.02 %, so both read as 69.
    const struct {
        Integer Stored, Percent;
    } ToPercent[] = {{175, 69}, {176, 69}, {255, 100}, {0, 0}, {200, 78}, {128, 50}};
    for (const auto& C : ToPercent) EXPECT_EQ(OpacityToPercent(C.Stored), C.Percent) << C.Stored;
}

TEST(ShadowReflect, ToolRowInAndOut)
{
    TRow Row;
    // Commas alone make a row of empty cells, long enough for the highest index used below, 86.
    Row.Init(String(100, u','), u',');
    // A mode cell of -1 means the effect is off; storing an enabled shadow turns it into 0.
    Row.GetItem(27)->SetValue(-1);
    Row.GetItem(70)->SetValue(135);
    Row.GetItem(71)->SetValue(4);
    Row.GetItem(72)->SetValue(8);
    Row.GetItem(73)->SetValue(20);
    Row.GetItem(74)->SetValue(255);
    Row.GetItem(75)->SetValue(175);
    TShadowValues V = ShadowValuesOf(Row);
    EXPECT_FALSE(V.Enabled);
    EXPECT_EQ(V.Angle, 135);
    EXPECT_EQ(V.Zoom, 8);
    EXPECT_EQ(V.Color, 255);
    EXPECT_EQ(V.OpacityPercent, 69);
    V.Enabled = true;
    StoreShadow(Row, V);
    EXPECT_EQ(Row.GetItem(27)->Text(), u"0");
    EXPECT_EQ(Row.GetItem(75)->Text(), u"176");  // 69 % stored
    // This cell was left empty above, so the 0 was written by the store.
    EXPECT_EQ(Row.GetItem(76)->Text(), u"0");

    TReflectValues R;
    R.Enabled = false;
    R.Distance = -20;
    R.Blur = 2;
    R.OpacityPercent = 69;
    R.Height = 75;
    StoreReflect(Row, R);
    EXPECT_EQ(Row.GetItem(28)->Text(), u"-1");
    EXPECT_EQ(Row.GetItem(81)->Text(), u"-20");
    EXPECT_EQ(Row.GetItem(83)->Text(), u"2");
    EXPECT_EQ(Row.GetItem(85)->Text(), u"176");
    EXPECT_EQ(Row.GetItem(86)->Text(), u"75");
    const TReflectValues Back = ReflectValuesOf(Row);
    EXPECT_FALSE(Back.Enabled);
    EXPECT_EQ(Back.Distance, -20);
    EXPECT_EQ(Back.Height, 75);

    // A short row grows to take the values.
    TRow Short;
    // Two cells only, while the shadow's values reach past index 70.
    Short.Init(u"1,2", u',');
    StoreShadow(Short, V);
    EXPECT_EQ(Short.GetItem(75)->Text(), u"176");
}

TEST(ShadowReflect, ApplyThenRestoreGivesTheObjectBack)
{
    TImgRectangle S(nullptr, 1, nullptr);
    S.Effects().SetShadowMode(2);
    S.Effects().SetShadowAngle(225);
    S.Effects().SetShadowDistance(4);
    S.Effects().SetShadowColor(0x123456);
    S.Effects().SetShadowOpacity(175);
    S.Effects().SetReflectMode(-1);
    S.Effects().SetReflectHeight(60);
    // The raw fields are kept before anything is applied. The dialog values could not bring them
    // back: an opacity of 175 reads as 69 % and would return as 176.
    const TShadowFields KeptS = KeepShadow(S);
    const TReflectFields KeptR = KeepReflect(S);
    TShadowValues V = ShadowValuesOf(S);
    EXPECT_TRUE(V.Enabled);
    V.Distance = 30;
    V.Color = 0xFF;
    V.Enabled = false;
    // Cleared first, so that the flag found set below can only come from applying the shadow.
    S.SetChanged2(false);
    ApplyShadow(S, V);
    EXPECT_EQ(S.Effects().ShadowMode(), -1);
    EXPECT_EQ(S.Effects().ShadowDistance(), 30);
    EXPECT_TRUE(S.Changed2());
    TReflectValues R = ReflectValuesOf(S);
    R.Enabled = true;
    R.Height = 90;
    ApplyReflect(S, R);
    // Enabling an effect whose mode was -1 gives mode 0.
    EXPECT_EQ(S.Effects().ReflectMode(), 0);
    RestoreShadow(S, KeptS);
    RestoreReflect(S, KeptR);
    EXPECT_EQ(S.Effects().ShadowMode(), 2);
    EXPECT_EQ(S.Effects().ShadowDistance(), 4);
    EXPECT_EQ(S.Effects().ShadowColor(), 0x123456);
    EXPECT_EQ(S.Effects().ShadowOpacity(), 175);
    EXPECT_EQ(S.Effects().ReflectMode(), -1);
    EXPECT_EQ(S.Effects().ReflectHeight(), 60);
}

TEST(ShadowReflect, GradientFieldsKeptAndRestored)
{
    TImgRectangle S(nullptr, 1, nullptr);
    S.Gradient().SetGradientMode(3);
    S.Gradient().SetGradientColor(u"1/2");
    S.Gradient().SetGradientHatchMode(7);
    const TGradientFields F = KeepGradient(S, false);
    // All three fields get other values, so a field the restore missed would show.
    S.Gradient().SetGradientMode(0);
    S.Gradient().SetGradientColor(u"9/9/9");
    S.Gradient().SetGradientHatchMode(1);
    RestoreGradient(S, F, false);
    EXPECT_EQ(S.Gradient().GradientMode(), 3);
    EXPECT_EQ(S.Gradient().GradientColor(), u"1/2");
    EXPECT_EQ(S.Gradient().GradientHatchMode(), 7);
    // A text gradient asked of an object that is no text changes nothing.
    const TGradientFields None = KeepGradient(S, true);
    // Mode -1 marks fields taken from an object without a text gradient; restoring them must leave
    // the object's own gradient at mode 3.
    EXPECT_EQ(None.Mode, -1);
    RestoreGradient(S, None, true);
    EXPECT_EQ(S.Gradient().GradientMode(), 3);
}

}  // namespace
