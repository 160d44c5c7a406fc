// The frame dialog's choices: rows, names and defaults by type and mode, the
// stored lists of settings row 5, the dialog's height, the texture size
// check, and the pattern frame's table edited on a copy that reaches the
// preset only when committed (a tile without pixels draws nothing).
#include <gtest/gtest.h>

#include "dialogs/ImageFramesCore.h"
#include "document/DocumentTestView.h"

using namespace FrameDialog;

// An empty stored list must parse into the defaults and join back into a list holding one number
// for each shown row's value, followed by a colour if that row has one. Mode 3 shows three rows
// and two colours, so its list has 3 + 2 = 5 numbers.
TEST(FrameDialog, UnchangedValuesOfEveryPadModeStoreTheDefaultList)
{
    const struct {
        Integer Mode;
        const char16_t* List;
        Integer Rows, Colors, Cell;
    } Cases[] = {
        {1, u"10.13421619", 1, 1, 0},
        {2, u"10.13421619.5.16777164.1.16737843", 3, 3, 1},
        {3, u"1.16711680.10.13421619.20", 3, 2, 2},
        {4, u"1.16711680.10.13421619.15", 3, 2, 3},
        {5, u"5.13421619.50.13421619", 2, 2, 4},
        {6, u"15.13421619.5.13421619.50.13421619", 3, 3, 5},
        {7, u"1.16711680.0.13421619", 2, 2, 6},
        {8, u"1.16711680.0.13421619", 2, 2, 7},
        {9, u"1.16711680.20.13421619.50", 3, 2, 8},
        {10, u"1.16711680.20.13421619.50", 3, 2, 9},
    };
    for (const auto& c : Cases) {
        const TFrameSetup S = FrameSetupFor(0, c.Mode);
        EXPECT_EQ(S.Cell, c.Cell) << c.Mode;
        // The flags are added up as 0 or 1, so this checks how many rows are shown, not which
        // ones.
        EXPECT_EQ(S.RowShown[0] + S.RowShown[1] + S.RowShown[2], c.Rows) << c.Mode;
        EXPECT_EQ(S.ColorShown[0] + S.ColorShown[1] + S.ColorShown[2], c.Colors) << c.Mode;
        EXPECT_EQ(JoinFrameValues(S, ParseFrameValues(S, String())), c.List) << c.Mode;
    }
    // Mode 2's default list alternates value and colour, so numbers one, three and five land in
    // Value and number six in Color[2].
    const TFrameValues V = ParseFrameValues(FrameSetupFor(0, 2), String());
    EXPECT_EQ(V.Value[0], 10);
    EXPECT_EQ(V.Value[1], 5);
    EXPECT_EQ(V.Value[2], 1);
    EXPECT_EQ(V.Color[2], TColor(16737843));
    EXPECT_TRUE(FrameSetupFor(0, 3).Percent[2]);
    EXPECT_TRUE(FrameSetupFor(0, 7).Percent[1]);
    EXPECT_FALSE(FrameSetupFor(0, 2).Percent[1]);
}

TEST(FrameDialog, StoredListsAreReadBackClampedAndCompletedFromTheDefaults)
{
    // Mode 2 has three value and colour pairs, so a complete list has six numbers and passes
    // through unchanged.
    const TFrameSetup S = FrameSetupFor(0, 2);
    EXPECT_EQ(JoinFrameValues(S, ParseFrameValues(S, u"20.255.6.65280.2.16711680")), u"20.255.6.65280.2.16711680");
    // 500 is cut to the maximum of 100, the colour 255 is kept, and the four numbers that are not
    // there come from the defaults.
    EXPECT_EQ(JoinFrameValues(S, ParseFrameValues(S, u"500.255")), u"100.255.5.16777164.1.16737843");
    // Text that is no number takes the default 10, while a readable -4 is clamped to 0 and does
    // not fall back to the default 5.
    EXPECT_EQ(JoinFrameValues(S, ParseFrameValues(S, u"x.255.-4")), u"10.255.0.16777164.1.16737843");

    // The band frame: slider 1 up to 50, the second value in percent, row 2
    // hidden for modes 11 and 12, the option row always.
    const struct {
        Integer Mode;
        const char16_t* List;
        bool Row2;
        Integer Name2;
    } Bands[] = {{1, u"5.65535.50", true, 4}, {2, u"5.65535.50", true, 5}, {3, u"5.65535.0", true, 12},
                 {11, u"5.65535", false, 12}, {16, u"5.65535.50", true, 4}};
    for (const auto& b : Bands) {
        const TFrameSetup B = FrameSetupFor(1, b.Mode);
        EXPECT_EQ(B.Cell, b.Mode + 19);
        EXPECT_EQ(B.RowShown[1], b.Row2) << b.Mode;
        EXPECT_TRUE(B.OptionRow);
        EXPECT_EQ(B.Max[0], 50);
        // The name of row 2 is compared only where that row is shown, so the 12 given for mode 11
        // is not checked.
        if (b.Row2) EXPECT_EQ(B.NameIndex[1], b.Name2) << b.Mode;
        // The second value has no colour, so it stands alone at the end; mode 11 hides that row
        // and its list ends after the colour.
        EXPECT_EQ(JoinFrameValues(B, ParseFrameValues(B, String())), b.List) << b.Mode;
    }
    EXPECT_EQ(ParseFrameValues(FrameSetupFor(1, 1), u"80.1.2").Value[0], 50);

    // The edge frame starts at 100 and white whatever is stored.
    const TFrameSetup E = FrameSetupFor(3, 4);
    EXPECT_EQ(E.Cell, -1);
    const TFrameValues EV = ParseFrameValues(E, u"3.0");
    EXPECT_EQ(EV.Value[0], 100);
    EXPECT_EQ(EV.Color[0], TColor(16777215));
}

TEST(FrameDialog, HeightsOfTheDialogAndTheTextureChecks)
{
    const struct {
        Integer Type, Mode;
        Integer Bevel;
    } Cases[] = {
        {0, 1, 100},                 // 36 + 8, at least 100
        {0, 2, 3 * 36 + 8},
        {1, 1, 36 + 36 + 78 + 8},
        {1, 11, 36 + 78 + 8},
        {2, 1, 68 + 36 + 68 + 8},    // stereo boxes on the outer and inner rows
        {3, 1, 100},
    };
    for (const auto& c : Cases) {
        // For type 0, mode 2 the bevel is 3 * 36 + 8 = 116, which makes the panel 112 and the form
        // 8 + 116 + 33 = 157.
        const TFrameLayout L = FrameLayoutFor(FrameSetupFor(c.Type, c.Mode), 8);
        EXPECT_EQ(L.Bevel, c.Bevel) << c.Type << "/" << c.Mode;
        EXPECT_EQ(L.Panel, c.Bevel - 4);
        EXPECT_EQ(L.Form, 8 + c.Bevel + 33);
    }
    // The area decides once both sides are above zero: 2,000,000 pixels still ask, 2,002,000 are
    // too large, and 600,000 are accepted without asking. The last case needs a product wider than
    // 32 bits, since 65536 * 65536 would wrap to 0 there and look empty.
    const struct {
        Integer W, H;
        TTextureCheck Check;
    } Sizes[] = {{2000, 1001, TTextureCheck::TooLarge}, {2000, 1000, TTextureCheck::Ask},
                 {1000, 700, TTextureCheck::Ask},       {1000, 600, TTextureCheck::Accept},
                 {0, 0, TTextureCheck::Empty},          {0, 500, TTextureCheck::Empty},
                 {100000, 0, TTextureCheck::Empty},     {65536, 65536, TTextureCheck::TooLarge}};
    for (const auto& s : Sizes) EXPECT_EQ(s.Check, CheckTextureSize(s.W, s.H)) << s.W << "x" << s.H;
    // Without a folder of its own the texture folder is built below the second path; a given
    // folder is used as it is.
    EXPECT_EQ(TextureFolder(String(), u"C:\\P\\"), u"C:\\P\\Texture\\");
    EXPECT_EQ(TextureFolder(u"D:\\T\\", u"C:\\P\\"), u"D:\\T\\");
}

namespace {
// A pattern preset's table: three layers, innermost first.
void PatternTable(TDataTable& DT, TCustomBitmap32* Tile)
{
    // In each row cell 2 is the colour, cell 5 the stereo flag, cell 6 the stereo width and cells
    // 10 to 13 the layer's width, here 4.
    for (Integer r = 0; r < 3; ++r) {
        TRow* R = DT.AddItem(u"-1,-1,255,0,0,0,1,0,0,0,4,4,4,4");
        if (r == 1) {
            R->GetItem(1)->SetAsBool(false);  // the middle layer tiles a picture
            // The row refers to the caller's bitmap, so the tests declare the tile before the
            // tables and it is destroyed after them.
            R->Data().Ref(Tile);
        }
    }
}
}  // namespace

TEST(FrameDialog, PatternEditsStayOnTheCopyUntilCommitted)
{
    TCustomBitmap32 Tile;
    Tile.SetSize(3, 3);
    TDataTable Preset;
    PatternTable(Preset, &Tile);
    TFrameTableCopy Copy(&Preset);
    ASSERT_EQ(Copy.Table()->ItemCount(), 3);
    EXPECT_EQ(Copy.Table()->GetItem(1)->Data().Get(), &Tile) << "the copy shares the preset's picture";
    EXPECT_EQ(Copy.Width(0), 4);
    // The setters count layers from the outside while the table starts inside, so layer i is table
    // row 2 - i.
    Copy.SetWidth(0, 9);         // the outer layer: table row 2
    Copy.SetColor(2, 0x00FF00);  // the inner layer: table row 0
    Copy.SetStereo(0, true);
    // The 12 asked for reads back as 9, the width this layer was given above.
    Copy.SetStereoWidth(0, 12);
    // One layer width is written to all four cells, so they must stay equal.
    for (Integer c = 10; c <= 13; ++c) EXPECT_EQ(Copy.Table()->GetItem(2)->GetItem(c)->Value(), 9);
    EXPECT_EQ(Copy.StereoWidth(0), 9);
    EXPECT_EQ(Preset.GetItem(2)->GetItem(10)->Value(), 4) << "the preset keeps its table until OK";
    EXPECT_FALSE(Preset.GetItem(2)->GetItem(5)->AsBool());
    EXPECT_EQ(Preset.GetItem(0)->GetItem(2)->Value(), 255);
    Copy.Commit();
    for (Integer c = 10; c <= 13; ++c) EXPECT_EQ(Preset.GetItem(2)->GetItem(c)->Value(), 9);
    EXPECT_TRUE(Preset.GetItem(2)->GetItem(5)->AsBool());
    EXPECT_EQ(Preset.GetItem(2)->GetItem(6)->Value(), 9);
    EXPECT_EQ(Preset.GetItem(0)->GetItem(2)->Value(), 0x00FF00);
    // No edit touched the middle layer, so the commit leaves its width at 4.
    EXPECT_EQ(Preset.GetItem(1)->GetItem(10)->Value(), 4);

    // A short table: the rows it lacks are not edited.
    TDataTable One;
    // The only row has index 0, which makes it layer 2, the inner one; layers 0 and 1 have no row.
    // It also has just three cells, yet the width written to cell 10 must survive the commit.
    One.AddItem(u"-1,-1,255");
    TFrameTableCopy Short(&One);
    EXPECT_TRUE(Short.HasRow(2));
    EXPECT_FALSE(Short.HasRow(0));
    Short.SetWidth(0, 5);
    Short.SetWidth(2, 6);
    Short.Commit();
    EXPECT_EQ(One.GetItem(0)->GetItem(10)->Value(), 6);
}

TEST(FrameDialog, APackLayerTileWithoutWidthOrHeightDrawsNothing)
{
    // Either side being zero is enough to leave the tile without pixels, so each is tried alone
    // and then both.
    for (const TSize Size : {TSize{0, 4}, TSize{4, 0}, TSize{0, 0}}) {
        TProcessingDocument P;
        P.Make(20, 10);
        TCustomBitmap32 Tile;
        Tile.SetSize(Size.cx, Size.cy);
        TDataTable Preset;
        PatternTable(Preset, &Tile);
        TFrameTableCopy Copy(&Preset);
        P.Doc->FrameRun().SetFrameType(2);
        P.Doc->FrameRun().FrameBegin();
        // The frame is drawn from the copy's table with no commit before it, so uncommitted edits
        // can be drawn too.
        P.Doc->FrameRun().FrameDo2(Copy.Table());
        TCustomBitmap32& B = *P.Doc->SrcBmp();
        // Three layers of 4 add 12 pixels on each side, 24 in each direction.
        ASSERT_EQ(B.Width(), 20 + 24);
        ASSERT_EQ(B.Height(), 10 + 24);
        // The middle band (4 to 8 from the edge) is the canvas colour: no tile.
        EXPECT_EQ(B.Pixel(6, 20), 0xFFFFFFFFu) << Size.cx << "x" << Size.cy;
        // The outer band is still drawn, so the empty tile skips only its own layer. Table colour
        // 255 is red, stored in the bitmap as 0xFFFF0000.
        EXPECT_EQ(B.Pixel(1, 20), 0xFFFF0000u);
        // Ending with false brings back the picture without its frame, 20 wide again.
        P.Doc->FrameRun().FrameEnd(false);
        EXPECT_EQ(P.Doc->SrcBmp()->Width(), 20);
    }
}
