// The notices and the ticker without a window: the record's packed layout,
// a notice's layout by its buttons and title, the countdown text, the slots'
// places, the download reply (prefix, extra text, "ok", the table with its
// escapes), the rows sorted out against the log, the rotation (ticker texts
// come round again, notices once), what the ticker paints around its text
// (edge, margins, picture, pointer), and the main window's answers.
#include <gtest/gtest.h>

#include <cstddef>

#include "foundation/HyDataTable.h"
#include "shell/NoticeCore.h"

namespace {

using namespace Notices;

// Sums the field sizes in order, so padding or a moved field breaks the offsets. A caption takes
// 31 bytes: its length and up to 30 characters.
TEST(NoticeCore, TheRecordIsPackedInItsFieldOrder)
{
    EXPECT_EQ(offsetof(TMsgFormInfo, sCaption), 4u);
    EXPECT_EQ(offsetof(TMsgFormInfo, sTitle), 4u + 31);
    EXPECT_EQ(offsetof(TMsgFormInfo, sContent), 4u + 31 + 51);
    EXPECT_EQ(offsetof(TMsgFormInfo, ContentAlign), 4u + 31 + 51 + 256 + 101 + 11 + 11);
    EXPECT_EQ(sizeof(TMsgFormInfo), 4u + 31 + 51 + 256 + 101 + 11 + 11 + 3 + 4 + 2 + 2 + 1 + 4 + 4 + 1);
    TMsgFormInfo I;
    // Text longer than the field is cut, not refused: 40 characters go in and 30 come back.
    I.sCaption.Set(std::string(40, 'x'));
    EXPECT_EQ(I.sCaption.Len, 30);
    EXPECT_EQ(I.sCaption.Get(), std::string(30, 'x'));
    I.sConfirm.Set("OK");
    EXPECT_EQ(I.sConfirm.Get(), "OK");
}

TEST(NoticeCore, ALayoutForEachButtonModeAndTitle)
{
    TMsgFormInfo I;
    // CancelLeft and CancelWidth are compared only in rows where the cancel button shows;
    // elsewhere their values are not used.
    struct Case {
        Integer Mode;
        bool TitleEmpty;
        bool Confirm, Cancel;
        Integer CancelLeft, CancelWidth, Top, Height;
    } Cases[] = {
        {0, false, false, false, 93, 95, 30, 110}, {1, false, false, true, 93, 95, 30, 77},
        {2, false, true, true, 154, 70, 30, 77},   {0, true, false, false, 93, 95, 7, 135},
        {2, true, true, true, 154, 70, 7, 102},
    };
    // The heights follow two choices. A row of buttons costs 33 (110 to 77, or 135 to 102), and an
    // empty title lifts the content from 30 to 7 and adds 25 to its height (110 to 135, or 77 to
    // 102).
    for (const Case& C : Cases) {
        I.RespondMode = static_cast<std::uint8_t>(C.Mode);
        const TNoticeLayout L = NoticeLayout(I, C.TitleEmpty, true);
        EXPECT_EQ(L.ConfirmVisible, C.Confirm) << C.Mode;
        EXPECT_EQ(L.CancelVisible, C.Cancel) << C.Mode;
        if (C.Cancel) {
            EXPECT_EQ(L.CancelLeft, C.CancelLeft);
            EXPECT_EQ(L.CancelWidth, C.CancelWidth);
        }
        EXPECT_EQ(L.TitleVisible, !C.TitleEmpty);
        EXPECT_EQ(L.ContentTop, C.Top);
        EXPECT_EQ(L.ContentHeight, C.Height);
    }
    EXPECT_TRUE(NoticeLayout(I, false, false).HandCursor);
    // A countdown of 90 steps shows no number until 60 remain.
    I.CountDown = 90;
    EXPECT_EQ(NoticeLayout(I, false, true).Timelapse, u"");
    EXPECT_EQ(CountdownText(61), u"");
    EXPECT_EQ(CountdownText(60), u"( 60 )");
    EXPECT_EQ(CountdownText(3), u"( 3 )");
    // Zero gives an empty text as well, so a notice without a countdown shows no "( 0 )".
    I.CountDown = 0;
    EXPECT_EQ(NoticeLayout(I, false, true).Timelapse, u"");
    // Of the three values only 1 refuses the close.
    EXPECT_FALSE(CloseAllowed(1));
    EXPECT_TRUE(CloseAllowed(0));
    EXPECT_TRUE(CloseAllowed(2));
    // The click ends the notice for 0 together with false; changing either argument alone is
    // enough to stop it.
    EXPECT_TRUE(LabelClickEnds(0, false));
    EXPECT_FALSE(LabelClickEnds(1, false));
    EXPECT_FALSE(LabelClickEnds(0, true));
}

TEST(NoticeCore, SlotsStackTowardsTheTopLeft)
{
    // Slot 0 keeps 10 from the right edge and 35 from the bottom. Slot 2 keeps 110 and 95, which
    // is 50 further left and 30 further up for each slot: (1622, 845) becomes (1522, 785).
    EXPECT_EQ(NoticePlace(1920, 1080, 288, 200, 0), (TPoint{1920 - 288 - 10, 1080 - 200 - 35}));
    EXPECT_EQ(NoticePlace(1920, 1080, 288, 200, 2), (TPoint{1920 - 288 - 110, 1080 - 200 - 95}));
    // The argument picks the language of the captions: 2 gives English, 0 Chinese. The space
    // inside the Chinese caption belongs to the expected text.
    EXPECT_EQ(ConfirmCaptions(2).Confirm, u"OK");
    EXPECT_EQ(ConfirmCaptions(0).Cancel, u"取 消");
}

TEST(NoticeCore, RepliesByTheirShape)
{
    // A wrong or absent prefix is Failed, while a right prefix with empty or unclosed braces is
    // only Ignored. Text between DSSTART and DSEND follows the braces and is returned apart from
    // the table. In the table /BR/ becomes a line feed and /#26/ character 26; its literal is
    // split before the d, which would otherwise be read as another hex digit.
    struct Case {
        const char16_t* Text;
        TReply::TKind Kind;
        const char16_t* Table;
        const char16_t* Extra;
    } Cases[] = {
        {u"Trivane{ok}", TReply::Ok, u"", u""},
        {u"Trivane{ok}DSSTARTabcDSEND", TReply::Ok, u"", u"abc"},
        {u"Trivane{ok}DSSTARTDSEND", TReply::Ok, u"", u""},
        {u"Other!{ok}", TReply::Failed, u"", u""},
        {u"", TReply::Failed, u"", u""},
        {u"Trivane{}", TReply::Ignored, u"", u""},
        {u"Trivane{ok", TReply::Ignored, u"", u""},
        {u"Trivane{0,0,a/BR/b,c/#26/d}", TReply::Table, u"0,0,a\nb,c\x1A" u"d", u""},
        {u"Trivane{0,1|0,2}DSSTARTx,yDSEND", TReply::Table, u"0,1|0,2", u"x,y"},
    };
    for (const Case& C : Cases) {
        const TReply R = ParseReply(C.Text);
        EXPECT_EQ(R.Kind, C.Kind) << UTF8Encode(C.Text);
        EXPECT_EQ(R.TableText, C.Table) << UTF8Encode(C.Text);
        EXPECT_EQ(R.Extra, C.Extra) << UTF8Encode(C.Text);
    }
}

TEST(NoticeCore, ReplyRowsAreSortedOutAgainstTheLog)
{
    TDataTable Table, Log;
    // Matches the first reply row in its text and address but not in its first cell, so that
    // difference must not stop the row from counting as seen.
    Log.AddItem(u"-1,0,,seen,,http://a");
    Integer Commands = 0;
    TReplyHooks Hooks;
    // Counts the calls and checks that the hook receives the command's own row, whose cell 2 holds
    // 5.
    Hooks.OnCommand = [&](TRow& Row) {
        ++Commands;
        EXPECT_EQ(Row.GetItem(2)->Text(), u"5");
    };
    // The two hooks answer from cell 8 of their rows: "Have" and "Missing" for the folder, "1.0"
    // and "9.0" for the upgrade. Each kind thus gets one row to drop and one to keep.
    Hooks.DataFolderExists = [](const String& P) { return P == u"Have"; };
    Hooks.OnUpgrade = [](const String& V) { return V == u"9.0"; };
    const bool Left = TakeReplyTable(Table, Log,
                                     u"0,0,,seen,,http://a|0,3,5,Feedback|0,4,,ad,,,,,Have|0,4,,ad2,,,,,Missing|"
                                     u"0,5,,up,,,,,1.0|0,6,,up2,,,,,9.0|0,1,T,notice",
                                     Hooks);
    ASSERT_EQ(Table.ItemCount(), 7);
    // True because rows 3, 5 and 6 are still to be shown.
    EXPECT_TRUE(Left);
    EXPECT_TRUE(RowDone(*Table.GetItem(0))) << "already shown";
    EXPECT_TRUE(RowDone(*Table.GetItem(1))) << "a command runs once";
    EXPECT_EQ(Commands, 1);
    EXPECT_TRUE(RowDone(*Table.GetItem(2))) << "that product is there";
    EXPECT_FALSE(RowDone(*Table.GetItem(3)));
    EXPECT_TRUE(RowDone(*Table.GetItem(4))) << "no upgrade wanted";
    EXPECT_FALSE(RowDone(*Table.GetItem(5)));
    EXPECT_FALSE(RowDone(*Table.GetItem(6)));
    // Logged: everything new but the command.
    EXPECT_EQ(Log.ItemCount(), 1 + 5);
}

TEST(NoticeCore, TickerTextsComeRoundAgainNoticesOnce)
{
    TDataTable Table;
    // Cell 1 sets the kind: 0 a ticker text, 1 a notice, 3 a command. The last row starts with -1
    // and counts as done from the outset.
    Table.Init(u"0,0,,text|0,1,T,notice|0,3,9,cmd|-1,0,,done");
    // NextMessage takes the position by reference and moves it on, so the same variable must go
    // into each call.
    Integer Index = 0;
    TRotationStep S = NextMessage(Table, Index, false);
    EXPECT_EQ(S.Action, TRotationStep::Ticker);
    EXPECT_EQ(S.Row, 0);
    S = NextMessage(Table, Index, false);
    EXPECT_EQ(S.Action, TRotationStep::Notice);
    // The notice is marked done as it is handed out, which is why the next round passes over it.
    EXPECT_TRUE(RowDone(*Table.GetItem(1)));
    S = NextMessage(Table, Index, false);
    EXPECT_EQ(S.Action, TRotationStep::Logged);
    // Row 3 is done: round again to the ticker text.
    S = NextMessage(Table, Index, false);
    EXPECT_EQ(S.Action, TRotationStep::Ticker);
    EXPECT_EQ(S.Row, 0);
    // The pointer over the ticker pauses it.
    const Integer Before = Index;
    EXPECT_EQ(NextMessage(Table, Index, true).Action, TRotationStep::Nothing);
    EXPECT_EQ(Index, Before);
    // A click marks the text shown; then nothing is left.
    MarkCurrentShown(Table, Index, false);
    // The mark falls on row 0, the text last returned, since the paused call left Index alone.
    // With the other rows finished, the next call reports AllDone.
    EXPECT_TRUE(RowDone(*Table.GetItem(0)));
    EXPECT_EQ(NextMessage(Table, Index, false).Action, TRotationStep::AllDone);
    TDataTable Empty;
    Integer Zero = 0;
    // An empty table gives Nothing, so AllDone is kept for a table whose rows have all been used
    // up.
    EXPECT_EQ(NextMessage(Empty, Zero, false).Action, TRotationStep::Nothing);
}

TEST(NoticeCore, TheTickerPaintsOneEdgeItsMarginsPictureAndPointer)
{
    using E = TTickerPaint::TEdge;
    TTickerLook L;
    // One look is changed step by step through the whole test, so later checks inherit what
    // earlier ones set.
    L.Width = 200, L.Height = 21;
    // The frame wins over the lines; a line only without it; nothing transparent.
    const struct {
        // The ends are compared only for the two line edges. The bottom line lies at 20, the last
        // row of a height of 21.
        bool Transparent, Border, Top, Bottom;
        E Edge;
        TPoint From, To;
    } Edges[] = {
        {false, true, true, true, E::Frame, {}, {}},
        {false, false, true, true, E::TopLine, {0, 0}, {200, 0}},
        {false, false, false, true, E::BottomLine, {0, 20}, {200, 20}},
        {false, false, false, false, E::NoEdge, {}, {}},
        {true, true, true, true, E::NoEdge, {}, {}},
    };
    for (const auto& C : Edges) {
        L.Transparent = C.Transparent, L.DrawBorder = C.Border, L.DrawTop = C.Top, L.DrawBottom = C.Bottom;
        L.EraseTopBorder = true;
        const TTickerPaint P = TickerPaint(L);
        EXPECT_EQ(P.Fill, !C.Transparent);
        EXPECT_EQ(P.Edge, C.Edge);
        EXPECT_EQ(P.EraseTop, !C.Transparent) << "the top is erased in the control's colour";
        if (C.Edge == E::TopLine || C.Edge == E::BottomLine) {
            EXPECT_EQ(P.LineFrom, C.From);
            EXPECT_EQ(P.LineTo, C.To);
        }
    }
    // The left margin counts for left-aligned text only, the right one always.
    L.MarginLeft = 12, L.MarginRight = 5;
    // The right side is 200 - 5 = 195 in both checks; the left side falls from 12 to 0 once the
    // text is not left-aligned.
    EXPECT_EQ(TickerPaint(L).TextRect, (TRect{12, 0, 195, 21}));
    L.LeftAligned = false;
    EXPECT_EQ(TickerPaint(L).TextRect, (TRect{0, 0, 195, 21}));
    // The automatic width adds the left margin on the same condition: 80 + 12 = 92, or 80 without
    // it.
    EXPECT_EQ(TickerAutoWidth(80, true, 12), 92);
    EXPECT_EQ(TickerAutoWidth(80, false, 12), 80);
    // The picture by its alignment; none without one.
    EXPECT_FALSE(TickerPaint(L).Picture);
    L.PictureWidth = 16, L.PictureHeight = 16, L.PictureMarginLeft = 4, L.PictureMarginTop = 2;
    // Alignment 0 uses the left margin of 4, 1 stands 3 from the right edge (181), and 2 centres
    // the picture: (200 - 16) / 2 = 92. The top margin of 2 holds for all three.
    const std::pair<Integer, TPoint> Pictures[] = {{0, {4, 2}}, {1, {200 - 16 - 3, 2}}, {2, {92, 2}}};
    for (auto [Alignment, At] : Pictures) {
        L.GlyphAlignment = Alignment;
        EXPECT_TRUE(TickerPaint(L).Picture);
        EXPECT_EQ(TickerPaint(L).PictureAt, At) << Alignment;
    }
    // The pointer: a small triangle at the middle of the height (rounded down).
    EXPECT_FALSE(TickerPaint(L).Pointer);
    L.DrawPointer = true;
    const TTickerPaint P = TickerPaint(L);
    EXPECT_TRUE(P.Pointer);
    // The tip is at x 8 on the middle line, 21 / 2 = 10, and the base at x 5 reaches 3 above and 3
    // below it.
    EXPECT_EQ(P.PointerCorners[0], (TPoint{8, 10}));
    EXPECT_EQ(P.PointerCorners[1], (TPoint{5, 7}));
    EXPECT_EQ(P.PointerCorners[2], (TPoint{5, 13}));
}

TEST(NoticeCore, TheMainWindowsAnswers)
{
    TDataTable Config;
    // The properties are addressed by number, up to 77 here, so they must exist before the calls.
    Config.SetPropCount(100);
    Config.GetProp(47)->SetValue(4);
    // The cells go to separate properties: 1 to 77 as a flag, 2 to 76, 3 to 71 and 7 to 75. Cell 4
    // is handed back to the caller, and the date is stored too.
    EXPECT_EQ(ApplyAccessExtra(Config, u"0,-1,two,three,back,five,six,seven", 2026, 12, 11), u"back");
    EXPECT_TRUE(Config.GetProp(77)->AsBool());
    EXPECT_EQ(Config.GetProp(76)->Text(), u"two");
    EXPECT_EQ(Config.GetProp(71)->Text(), u"three");
    EXPECT_EQ(Config.GetProp(75)->Text(), u"seven");
    EXPECT_EQ(Config.GetProp(35)->Value(), 2026);
    EXPECT_EQ(Config.GetProp(37)->Value(), 11);
    // The counter set to 4 above goes up by one for an extra text that is not empty.
    EXPECT_EQ(Config.GetProp(47)->Value(), 5);
    EXPECT_EQ(ApplyAccessExtra(Config, u"", 2026, 12, 12), u"");
    EXPECT_EQ(Config.GetProp(47)->Value(), 5) << "an empty extra text changes nothing";

    TRow Row;
    // Cell 2 names the command; for 5, the text in cell 3 lands in property 60.
    Row.Init(u"0,3,5,Feedback", u',');
    ApplyMsgCommand(Config, Row);
    EXPECT_EQ(Config.GetProp(60)->Text(), u"Feedback");
    Row.Init(u"0,3,8,x", u',');
    ApplyMsgCommand(Config, Row);  // not a command: nothing

    // Versions with a different number of parts can be compared, so 1.3 is newer than 1.2.0. An
    // equal, unreadable or empty offer asks for no upgrade.
    EXPECT_TRUE(UpgradeWanted(u"1.2.0", u"1.3"));
    EXPECT_FALSE(UpgradeWanted(u"1.3", u"1.3"));
    EXPECT_FALSE(UpgradeWanted(u"1.3", u"abc"));
    EXPECT_FALSE(UpgradeWanted(u"1.3", u""));
}

}  // namespace
