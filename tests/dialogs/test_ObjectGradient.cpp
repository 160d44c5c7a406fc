// The object gradient dialog's values without a window: the kinds each use
// offers, what each kind shows, the tool row in and out, and the object (or
// its text) taking the values live.
#include <gtest/gtest.h>

#include "dialogs/ObjectGradient.h"
#include "document/ImageRectangle.h"
#include "document/ImageText.h"

namespace {

using namespace GradientKind;

// Each use masks the six kinds on its own and the masks combine: text alone keeps linear, elliptic
// and texture, a line tool alone keeps linear, hatch and texture, so text with a line tool keeps
// just linear and texture, the kinds in both lists.
TEST(ObjectGradient, KindsOfferedByUse)
{
    const struct {
        bool IsText, LineTool;
        bool Shown[Count];
    } Cases[] = {
        {false, false, {true, true, true, true, true, true}},
        {false, true, {true, false, false, false, true, true}},   // arrow or line: linear, hatch, texture
        {true, false, {true, false, true, false, false, true}},   // text: linear, elliptic, texture
        {true, true, {true, false, false, false, false, true}},
    };
    for (const auto& C : Cases) {
        const TGradientKinds K = OfferedKinds(C.IsText, C.LineTool);
        for (Integer k = 0; k < Count; ++k) EXPECT_EQ(K.Shown[k], C.Shown[k]) << C.IsText << C.LineTool << k;
    }
    // A kind the use offers passes through, and one it does not offer falls back to Linear, the
    // one kind that stays on in all four uses. Numbers outside the list, such as 9 and -1, must
    // take the same way out and never serve as an index into Shown.
    const TGradientKinds Arrow = OfferedKinds(false, true);
    EXPECT_EQ(OfferedKind(Hatch, Arrow), Hatch);
    EXPECT_EQ(OfferedKind(Radial, Arrow), Linear);
    EXPECT_EQ(OfferedKind(9, Arrow), Linear);
    EXPECT_EQ(OfferedKind(-1, OfferedKinds(false, false)), Linear);
}

// Each kind brings up its own group of controls, and the height follows the note: 160 normally,
// 172 when the note needs its line. A missing texture matters to Texture alone, which is why the
// Elliptic row passes Missing as true and still expects no note and the plain height.
TEST(ObjectGradient, ControlsOfEachKind)
{
    const struct {
        Integer Kind;
        bool Missing, Angle, Texture, Hatch, Edging, Stops, Note;
        Integer Height;
    } Cases[] = {
        {Linear, false, true, false, false, false, true, false, 160},
        {Radial, false, false, false, false, false, true, false, 160},
        {Elliptic, true, false, false, false, false, true, false, 160},
        {Edging, false, false, false, false, true, false, false, 160},
        {Hatch, false, false, false, true, false, false, false, 160},
        {Texture, false, false, true, false, false, false, false, 160},
        {Texture, true, false, true, false, false, false, true, 172},
    };
    for (const auto& C : Cases) {
        const TGradientKindControls K = KindControls(C.Kind, C.Missing);
        EXPECT_EQ(K.Angle, C.Angle) << C.Kind;
        EXPECT_EQ(K.Texture, C.Texture) << C.Kind;
        EXPECT_EQ(K.Hatch, C.Hatch) << C.Kind;
        EXPECT_EQ(K.Edging, C.Edging) << C.Kind;
        EXPECT_EQ(K.Stops, C.Stops) << C.Kind;
        EXPECT_EQ(K.Note, C.Note) << C.Kind;
        EXPECT_EQ(K.ModeHeight, C.Height) << C.Kind;
    }
}

// The dialog numbers its patterns without a gap while the document styles have one: 0 and 9 keep
// their numbers, 10 becomes 18 and 17 becomes 25, a shift of 8. The rows sit on both sides of the
// jump and at both ends of the list.
TEST(ObjectGradient, HatchPatternsAsDocumentStyles)
{
    const Integer Cases[][2] = {{0, 0}, {9, 9}, {10, 18}, {17, 25}};
    for (const auto& C : Cases) EXPECT_EQ(HatchStyleOfPattern(C[0]), C[1]);
}

TEST(ObjectGradient, ToolRowRoundTripEscapesTheTexture)
{
    // Starts without cells, so storing has to create those up to index 99 before it can fill them.
    TRow Row;
    TObjectGradientValues V;
    V.Colors = u"255/ForeColor";
    V.Opacities = u"100/50";
    V.Positions = u"0/1";
    V.FillMode = Hatch;
    V.Angle = 135;
    V.EdgingWidth = 12;
    V.HatchMode = 17;
    V.HatchFore = 0x123456;
    V.HatchBack = 0xABCDEF;
    // The comma would split this name into two cells when the row is parsed again, moving every
    // later value along by one, so the name has to be stored in an escaped form.
    V.Texture = u"C:\\pics\\a,b|c.png";
    V.Gamma = true;
    StoreObjectGradient(Row, V);  // an empty row grows
    EXPECT_EQ(Row.GetItem(95)->Value(), Hatch);
    EXPECT_EQ(Row.GetItem(87)->Value(), 17);
    // Gamma is kept as the text "-1" for true, not as "1".
    EXPECT_EQ(Row.GetItem(99)->Text(), u"-1");
    EXPECT_NE(Row.GetItem(97)->Text(), V.Texture);
    // The row survives its text form with the comma in the file name.
    TRow Copy;
    // The same comma has to be used for writing and for parsing, or the cells no longer line up.
    Copy.Init(Row.ToString(true, u','), u',');
    const TObjectGradientValues W = GradientValuesOf(Copy);
    EXPECT_EQ(W.Texture, V.Texture);
    EXPECT_EQ(W.Colors, V.Colors);
    EXPECT_EQ(W.Opacities, V.Opacities);
    EXPECT_EQ(W.Positions, V.Positions);
    EXPECT_EQ(W.FillMode, Hatch);
    EXPECT_EQ(W.Angle, 135);
    EXPECT_EQ(W.EdgingWidth, 12);
    EXPECT_EQ(W.HatchMode, 17);
    EXPECT_EQ(W.HatchFore, 0x123456);
    EXPECT_EQ(W.HatchBack, 0xABCDEF);
    EXPECT_TRUE(W.Gamma);
}

// Numbers out of range are pulled to the nearest end here: kind 42 becomes Texture, the last one,
// width 900 the maximum, hatch -3 becomes 0. That differs from OfferedKind, which turns an unknown
// kind into Linear.
TEST(ObjectGradient, DamagedRowGivesUsableValues)
{
    TRow Row;
    Row.Init(String(100, u','), u',');
    Row.GetItem(95)->SetValue(42);
    Row.GetItem(98)->SetValue(900);
    Row.GetItem(87)->SetValue(-3);
    const TObjectGradientValues V = GradientValuesOf(Row);
    EXPECT_EQ(V.FillMode, Texture);
    EXPECT_EQ(V.EdgingWidth, MaxEdgingWidth);
    EXPECT_EQ(V.HatchMode, 0);
    // A row without cells must give the defaults without reading past its end; the hatch
    // background then is white.
    TRow Short;
    const TObjectGradientValues D = GradientValuesOf(Short);
    EXPECT_EQ(D.FillMode, Linear);
    EXPECT_EQ(D.EdgingWidth, MinEdgingWidth);
    EXPECT_EQ(D.HatchBack, 0xFFFFFF);
}

TEST(ObjectGradient, ObjectTakesTheValuesLive)
{
    TImgRectangle R(nullptr, 1, nullptr);
    // Starting from -1 makes the later check for 0 mean something: it is the call that turned the
    // gradient on.
    R.Gradient().SetGradientMode(-1);
    TObjectGradientValues V;
    V.Colors = u"255/65280";
    V.Opacities = u"100/100";
    V.Positions = u"0/1";
    V.FillMode = Texture;
    V.Texture = u"t.png";
    V.HatchMode = 3;
    ApplyObjectGradient(R, V, false);
    EXPECT_EQ(R.Gradient().GradientMode(), 0);
    EXPECT_EQ(R.Gradient().GradientFillMode(), Texture);
    EXPECT_EQ(R.Gradient().GradientTextureFileName(), u"t.png");
    EXPECT_EQ(R.Gradient().GradientHatchMode(), 3);
    EXPECT_TRUE(R.Changed2());
    const TObjectGradientValues Back = GradientValuesOf(R, false);
    EXPECT_EQ(Back.Colors, V.Colors);
    EXPECT_EQ(Back.FillMode, Texture);
    // A non-text object has no text gradient: nothing changes, defaults read.
    ApplyObjectGradient(R, TObjectGradientValues{}, true);
    EXPECT_EQ(R.Gradient().GradientFillMode(), Texture);
}

// A text gradient holds linear, elliptic or texture. Radial, Edging and Hatch are all stored as
// Texture, and the object and the tool row must agree on that, so each case goes through both.
TEST(ObjectGradient, TextKeepsOnlyItsThreeKinds)
{
    const struct {
        Integer Given, Stored;
    } Cases[] = {{Linear, Linear}, {Radial, Texture}, {Elliptic, Elliptic}, {Edging, Texture}, {Hatch, Texture},
                 {Texture, Texture}};
    for (const auto& C : Cases) {
        TImgText T(nullptr, 1, nullptr);
        T.SetTextGradientMode(-1);
        TObjectGradientValues V;
        V.FillMode = C.Given;
        V.Angle = 30;
        ApplyObjectGradient(T, V, true);
        EXPECT_EQ(T.TextGradientMode(), 0);
        EXPECT_EQ(T.TextGradientFillMode(), C.Stored) << C.Given;
        EXPECT_EQ(T.TextGradientLinearAngle(), 30);
        // The text gradient has its own cells, 63 for the kind and 64 for the angle, apart from
        // the object gradient's kind in cell 95.
        TRow Row;
        StoreTextGradient(Row, V);
        EXPECT_EQ(Row.GetItem(63)->Value(), C.Stored) << C.Given;
        EXPECT_EQ(Row.GetItem(64)->Value(), 30);
    }
}

// The order and the empty places are part of the format: three lists, two empty fields, kind,
// angle, another empty field, then 15 and 0, which come out although the test sets neither.
TEST(ObjectGradient, DeveloperPresetRow)
{
    TObjectGradientValues V;
    V.Colors = u"255/65280";
    V.Opacities = u"100/100";
    V.Positions = u"0/1";
    V.FillMode = 2;
    V.Angle = 45;
    EXPECT_EQ(ObjectGradientPresetText(V), u"255/65280,100/100,0/1,,,2,45,,15,0");
}

}  // namespace
