/*
 * Checks the decisions behind screen capture by feeding them plain coordinates, key codes and
 * rectangles, with no real screen involved. A TSnapSelection is given the screen size, then a
 * mode, then moves, presses and keys; its result stays srRunning until a press, double click or
 * right release ends it, and CurRect then holds the area. The other functions work from their
 * arguments alone: where the info box and the colour follower go, what they say, how a colour pick
 * ends and which windows count as menus. The gallery's adding flag is the exception, being shared
 * state that its test must put back.
 */
#include <gtest/gtest.h>

#include "dialogs/ScreenCaptureCore.h"
#include "framework/runtime/SysUtils.h"

using namespace ScreenCapture;

namespace {
// The edge cases of the selection, info box and follower tests are counted from this size, so
// changing it keeps their sums true except where a number such as 600 or 700 is written out.
constexpr Integer SW = 640, SH = 480;
}

// Both pressed pixels belong to the area, so the right and bottom edges lie one past the larger
// coordinate: (10, 10) and (5, 20) give 5, 10, 11, 21, which is 6 by 11. The order of the corners
// does not matter, and pressing twice on one pixel gives a 1 by 1 area.
TEST(SnapSelection, RectangleFromTwoCornersHoldsBothCornerPixels)
{
    struct Case {
        TPoint A, B;
        TRect Want;
    } Cases[] = {
        {{10, 10}, {5, 20}, {5, 10, 11, 21}},
        {{5, 20}, {10, 10}, {5, 10, 11, 21}},
        {{7, 7}, {7, 7}, {7, 7, 8, 8}},
        {{0, 0}, {SW - 1, SH - 1}, {0, 0, SW, SH}},
    };
    for (const Case& C : Cases) {
        TSnapSelection S(SW, SH);
        S.MouseMove(C.A.X, C.A.Y);
        S.PressLeft(C.A.X, C.A.Y);
        EXPECT_TRUE(S.Started());
        EXPECT_EQ(S.Result(), srRunning);
        S.MouseMove(C.B.X, C.B.Y);
        S.PressLeft(C.B.X, C.B.Y);
        EXPECT_EQ(S.Result(), srOk);
        EXPECT_EQ(S.CurRect(), C.Want);
    }
    // No move comes before the first press here, so the corner has to come from the press's own
    // coordinates.
    TSnapSelection S(SW, SH);
    S.PressLeft(10, 10);
    S.MouseMove(5, 20);
    S.PressLeft(5, 20);
    EXPECT_EQ(S.CurRect().Width(), 6);
    EXPECT_EQ(S.CurRect().Height(), 11);
}

// Key only answers what should be done; the caller carries it out. For Enter it asks for a press,
// which the caller makes with -1, -1, meaning wherever the last MouseMove put the cursor. For an
// arrow it returns a step of one pixel.
TEST(SnapSelection, EnterPressesAtTheCursorAndArrowsMoveIt)
{
    TSnapSelection S(SW, SH);
    S.MouseMove(30, 40);
    TKeyAction A = S.Key(13);
    ASSERT_TRUE(A.Handled && A.Press);
    S.PressLeft(-1, -1);
    ASSERT_TRUE(S.Started());
    struct Step {
        Integer Key, Dx, Dy;
    } Steps[] = {{37, -1, 0}, {38, 0, -1}, {39, 1, 0}, {40, 0, 1}};
    for (const Step& St : Steps) {
        A = S.Key(St.Key);
        EXPECT_TRUE(A.Handled);
        EXPECT_EQ(A.Dx, St.Dx);
        EXPECT_EQ(A.Dy, St.Dy);
    }
    EXPECT_FALSE(S.Key(65).Handled);
    // The arrow steps above did not move the selection's own cursor; this move does. From (30, 40)
    // to (32, 43) the area ends at 33, 44.
    S.MouseMove(32, 43);
    S.PressLeft(-1, -1);
    EXPECT_EQ(S.Result(), srOk);
    EXPECT_EQ(S.CurRect(), (TRect{30, 40, 33, 44}));
}

// Escape is reported through Cancel, and the release of the right button ends the run as srCancel
// in all five modes.
TEST(SnapSelection, EscapeAndRightReleaseCancelInEveryMode)
{
    for (TSnapMode M : {smRect, smPolygon, smFixRect, smWindow, smPickColor}) {
        TSnapSelection S(SW, SH);
        S.SetSnapMode(M, 50, 50);
        EXPECT_TRUE(S.Key(27).Cancel);
        S.ReleaseRight();
        EXPECT_EQ(S.Result(), srCancel) << M;
        // Two presses would complete a rectangle in a live run, so they show that a cancelled one
        // takes no more input.
        S.PressLeft(1, 1);
        S.PressLeft(2, 2);
        EXPECT_EQ(S.Result(), srCancel) << "an ended run stays ended";
    }
}

// The cursor marks the top left corner and a single press finishes. Near the edge the area is cut,
// not moved: 100 by 50 at (600, 450) would reach 700, 500 and ends at 640, 480.
TEST(SnapSelection, FixedRectangleIsClippedToTheScreen)
{
    struct Case {
        TPoint At;
        TRect Want;
    } Cases[] = {{{10, 10}, {10, 10, 110, 60}}, {{600, 450}, {600, 450, SW, SH}}};
    for (const Case& C : Cases) {
        TSnapSelection S(SW, SH);
        S.SetSnapMode(smFixRect, 100, 50);
        S.MouseMove(C.At.X, C.At.Y);
        S.PressLeft(C.At.X, C.At.Y);
        EXPECT_EQ(S.Result(), srOk);
        EXPECT_EQ(S.CurRect(), C.Want);
    }
}

// A double click arrives after its own second press, so a press on the same point as the last must
// not add a corner. Three presses here leave two points, too few for an area, and the double click
// then cancels.
TEST(SnapSelection, PolygonNeedsThreeDistinctCorners)
{
    TSnapSelection Two(SW, SH);
    Two.SetSnapMode(smPolygon, 0, 0);
    Two.PressLeft(10, 10);
    Two.PressLeft(20, 30);
    Two.PressLeft(20, 30);  // the double click's press on the same point
    Two.DoubleClick();
    EXPECT_EQ(Two.Points().size(), 2u);
    EXPECT_EQ(Two.Result(), srCancel);

    TSnapSelection Three(SW, SH);
    Three.SetSnapMode(smPolygon, 0, 0);
    Three.PressLeft(10, 10);
    Three.PressLeft(40, 12);
    Three.PressLeft(25, 30);
    Three.DoubleClick();
    EXPECT_EQ(Three.Result(), srOk);
    // The area is the box around the corners, and its right and bottom are the largest coordinates
    // themselves, 40 and 30, without the extra pixel that smRect adds.
    EXPECT_EQ(Three.CurRect(), (TRect{10, 10, 40, 30}));
}

// The first press in window mode only starts the run; the second accepts the window last given by
// SetWindowRect. Its part outside the screen is cut off, so -4 becomes 0 and 700 becomes 640.
// Colour picking yields no area, so a press ends it as srCancel.
TEST(SnapSelection, WindowModeConfirmsOnTheSecondPressAndPickColorCancelsOnAPress)
{
    TSnapSelection W(SW, SH);
    W.SetSnapMode(smWindow, 0, 0);
    W.SetWindowRect(TRect{-4, 10, 700, 90});
    W.PressLeft(1, 1);
    EXPECT_EQ(W.Result(), srRunning);
    W.PressLeft(1, 1);
    EXPECT_EQ(W.Result(), srOk);
    // The highlighted window, within the screen, is what comes back.
    EXPECT_EQ(W.CurRect().Left, 0);
    EXPECT_EQ(W.CurRect().Top, 10);
    EXPECT_EQ(W.CurRect().Right, SW);
    EXPECT_EQ(W.CurRect().Bottom, 90);
    TSnapSelection P(SW, SH);
    P.SetSnapMode(smPickColor, 0, 0);
    P.PressLeft(1, 1);
    EXPECT_EQ(P.Result(), srCancel);
}

// The 220 by 130 box sits 20 right of and 13 below the cursor, and flips to the other side as soon
// as it would touch the edge: at x 400, 400 + 20 + 220 is 640 and it flips to 160, while at 399 it
// stays, at 419. For smFixRect it goes 8 below the marked area, hence the height of 50 passed in,
// or 8 up and left of the cursor when there is no room.
TEST(InfoBox, FlipsNearTheRightAndBottomEdges)
{
    struct Case {
        TSnapMode Mode;
        TPoint Cursor;
        TPoint Want;
    } Cases[] = {
        {smRect, {100, 100}, {120, 113}},
        {smRect, {SW - 240, 100}, {SW - 240 - 240, 113}},
        {smRect, {SW - 241, 100}, {SW - 221, 113}},
        {smRect, {100, SH - 143}, {100 + 20, SH - 143 - 130 - 13}},
        {smFixRect, {100, 100}, {100, 100 + 50 + 8}},
        {smFixRect, {SW - 100, SH - 100}, {SW - 100 - 220 - 8, SH - 100 - 130 - 8}},
    };
    for (const Case& C : Cases) {
        const TRect R = InfoBoxRect(C.Mode, C.Cursor, 50, SW, SH);
        EXPECT_EQ(R.Left, C.Want.X) << C.Cursor.X << "," << C.Cursor.Y;
        EXPECT_EQ(R.Top, C.Want.Y) << C.Cursor.X << "," << C.Cursor.Y;
        EXPECT_EQ(R.Width(), 220);
        EXPECT_EQ(R.Height(), 130);
    }
}

// Unlike the info box, the follower may touch the edge. At x 519, 519 + 20 + 101 is exactly 640
// and it stays; at 520 it flips to 399. Downwards, y 464 plus its height of 16 just fits, and 465
// moves it up to 449.
TEST(ShowColor, FollowerFlipsLeftAndUpNearTheEdges)
{
    EXPECT_EQ(ShowColorPlace(100, 100, 101, 16, SW, SH), (TPoint{120, 100}));
    EXPECT_EQ(ShowColorPlace(SW - 121, 100, 101, 16, SW, SH), (TPoint{SW - 101, 100}));
    EXPECT_EQ(ShowColorPlace(SW - 120, 100, 101, 16, SW, SH), (TPoint{SW - 120 - 20 - 101, 100}));
    EXPECT_EQ(ShowColorPlace(100, SH - 16, 101, 16, SW, SH), (TPoint{120, SH - 16}));
    EXPECT_EQ(ShowColorPlace(100, SH - 15, 101, 16, SW, SH), (TPoint{120, SH - 31}));
}

// The colour number keeps red in its lowest byte: 0x563412 is red 0x12, green 0x34, blue 0x56, or
// 18, 52, 86. The HTML form turns the bytes round to #123456, while the 0x and $ forms show the
// number as it is stored. The order of the list matters to the comparison.
TEST(ColorNotations, RedAndAMixedColour)
{
    const std::vector<String> Red = ColorPickerValues(0x0000FF);
    const std::vector<String> WantRed = {u"255, 0, 0", u"255", u"#FF0000", u"0x0000FF", u"$000000FF"};
    EXPECT_EQ(Red, WantRed);
    const std::vector<String> Mixed = ColorPickerValues(0x563412);
    const std::vector<String> WantMixed = {u"18, 52, 86", u"5649426", u"#123456", u"0x563412", u"$00563412"};
    EXPECT_EQ(Mixed, WantMixed);
    EXPECT_EQ(ColorRgbText(0x563412), u"(18, 52, 86)");
}

// Names are matched with their case, so "clcolor" finds nothing, and 0 stands for no source. A
// pick ended by the left button applies the colour for a known control or opens the picker for 99;
// code 20 belongs to nothing and does neither. If the pick ends any other way, the held left
// button has to be released, unless no pick was running (code 0).
TEST(PickSource, CodesByNameAndEnds)
{
    EXPECT_EQ(PickSourceCode(u"clColor"), 1);
    EXPECT_EQ(PickSourceCode(u"clFillColor"), 2);
    EXPECT_EQ(PickSourceCode(u"cbCanvasColor"), 8);
    EXPECT_EQ(PickSourceCode(u"clHatchBackColor"), 15);
    // The effects dialog's button and the frames dialog's three pick too.
    EXPECT_EQ(PickSourceCode(u"cbColor"), 16);
    EXPECT_EQ(PickSourceCode(u"cbColor3"), 19);
    EXPECT_EQ(PickSourceCode(u"cbColor4"), 0);
    EXPECT_EQ(PickSourceCode(u"muTrayColorPicker"), 99);
    EXPECT_EQ(PickSourceCode(u"clcolor"), 0);
    EXPECT_TRUE(PickSourceShowsMarker(1) && PickSourceShowsMarker(2) && !PickSourceShowsMarker(3));

    struct Case {
        Integer Code;
        TPickEndCause Cause;
        bool Apply, Picker, Release;
    } Cases[] = {
        {1, peLeftUp, true, false, false},       {15, peLeftUp, true, false, false},
        {16, peLeftUp, true, false, false},      {19, peLeftUp, true, false, false},
        {20, peLeftUp, false, false, false},     {17, peEscape, false, false, true},
        {99, peLeftUp, false, true, false},      {1, peOtherButtonUp, false, false, true},
        {99, peOtherButtonUp, false, false, true}, {3, peCaptureLost, false, false, true},
        {8, peEscape, false, false, true},       {99, peEscape, false, false, true},
        {0, peCaptureLost, false, false, false},
    };
    for (const Case& C : Cases) {
        const TPickEnd E = PickEndAction(C.Code, C.Cause);
        EXPECT_EQ(E.ApplyColor, C.Apply) << C.Code << " " << C.Cause;
        EXPECT_EQ(E.ShowPicker, C.Picker) << C.Code << " " << C.Cause;
        EXPECT_EQ(E.ReleaseLeft, C.Release) << C.Code << " " << C.Cause;
    }
}

namespace {
// Each text is a different word, so a rendered line shows at once which one was chosen.
const String Texts[ssCount] = {u"Size", u"Colour", u"At", u"Start", u"OK", u"Many", u"Arrows"};
// Flattens a line to its position, y or w for yellow or white, and its text, so that a whole box
// compares as a list, order included.
std::vector<String> Rendered(const std::vector<TInfoLine>& L)
{
    std::vector<String> Out;
    for (const TInfoLine& I : L)
        Out.push_back(IntToStr(I.X) + u"," + IntToStr(I.Y) + (I.Yellow ? u" y " : u" w ") + I.Text);
    return Out;
}
} // namespace

TEST(InfoBoxLines, TextsByModeAndStage)
{
    // 6 wide and 11 high, the numbers the Size lines must show.
    const TRect Marked{5, 10, 11, 21};
    const std::vector<String> Before = {u"102,14 y At (7, 9)", u"102,58 y Colour (18, 52, 86)", u"17,97 w Start",
                                        u"17,113 w Arrows"};
    EXPECT_EQ(Rendered(InfoBoxLines(smRect, false, TPoint{7, 9}, 0x563412, Marked, Texts)), Before);
    // Once started, the size line joins the list and OK replaces Start. Size is listed after
    // Colour although it is drawn above it, at 36 against 58.
    const std::vector<String> After = {u"102,14 y At (7, 9)", u"102,58 y Colour (18, 52, 86)",
                                       u"102,36 y Size (6 \u00D7 11)", u"17,97 w OK", u"17,113 w Arrows"};
    EXPECT_EQ(Rendered(InfoBoxLines(smRect, true, TPoint{7, 9}, 0x563412, Marked, Texts)), After);
    // A fixed rectangle has its size from the beginning, so it shows the size and OK without
    // having been started.
    const std::vector<String> Fixed = {u"102,14 y At (0, 0)", u"102,58 y Colour (0, 0, 0)", u"102,36 y Size (6 \u00D7 11)",
                                       u"17,97 w OK", u"17,113 w Arrows"};
    EXPECT_EQ(Rendered(InfoBoxLines(smFixRect, false, TPoint{0, 0}, 0, Marked, Texts)), Fixed);
    const std::vector<String> Polygon = {u"102,14 y At (1, 2)", u"102,58 y Colour (255, 0, 0)", u"17,97 w Many",
                                         u"17,113 w Arrows"};
    EXPECT_EQ(Rendered(InfoBoxLines(smPolygon, true, TPoint{1, 2}, 0xFF, Marked, Texts)), Polygon);
    // These labels are not taken from Texts: colour picking lists the notations of the colour and
    // gives neither position nor hints.
    const std::vector<String> Pick = {u"102,14 y RGB  (255, 0, 0)", u"102,36 y INT  255", u"102,58 y $HEX  $000000FF",
                                      u"102,80 y HTML  #FF0000"};
    EXPECT_EQ(Rendered(InfoBoxLines(smPickColor, false, TPoint{1, 2}, 0xFF, Marked, Texts)), Pick);
    EXPECT_TRUE(InfoBoxLines(smWindow, true, TPoint{1, 2}, 0xFF, Marked, Texts).empty());
    // The marker turns from black to not black between these two colours, which differ only in
    // red, 128 against 129.
    EXPECT_TRUE(CentreMarkerBlack(0x808080));
    EXPECT_FALSE(CentreMarkerBlack(0x808081));
}

// Hotkey rows 5 to 8 each start a capture, and the rows on either side give -1. The menu countdown
// uses text 26 whatever the flag says, and 0 means there is no text to show. Output numbers 7 and
// -1 both lead to coEditor.
TEST(CaptureCommands, HotkeyRowsAndCountdowns)
{
    EXPECT_EQ(HotkeyRowMode(5), smRect);
    EXPECT_EQ(HotkeyRowMode(6), smMenu);
    EXPECT_EQ(HotkeyRowMode(7), smActiveWindow);
    EXPECT_EQ(HotkeyRowMode(8), smFullScreen);
    EXPECT_EQ(HotkeyRowMode(4), -1);
    EXPECT_EQ(HotkeyRowMode(9), -1);
    EXPECT_EQ(CountdownTextNumber(smMenu, false), 26);
    EXPECT_EQ(CountdownTextNumber(smMenu, true), 26);
    EXPECT_EQ(CountdownTextNumber(smRect, true), 25);
    EXPECT_EQ(CountdownTextNumber(smFullScreen, false), 0);
    EXPECT_EQ(CaptureOutputOf(4), coPaste);
    EXPECT_EQ(CaptureOutputOf(7), coEditor);
    EXPECT_EQ(CaptureOutputOf(-1), coEditor);
}

// The window loses only the strip the taskbar covers, on the side where the bar lies: a bar from y
// 600 cuts the bottom from 700 to 600, and one from 720 lies below the window and changes nothing.
TEST(CaptureCommands, ActiveWindowLosesTheTaskbarOnEachSide)
{
    const TRect Win{100, 100, 1000, 700};
    struct Case {
        TRect Taskbar, Want;
    } Cases[] = {
        {TRect{0, 600, 1024, 640}, TRect{100, 100, 1000, 600}},   // bottom
        {TRect{900, 0, 1024, 768}, TRect{100, 100, 900, 700}},    // right
        {TRect{0, 0, 1024, 130}, TRect{100, 130, 1000, 700}},     // top
        {TRect{0, 0, 150, 768}, TRect{150, 100, 1000, 700}},      // left
        {TRect{0, 720, 1024, 768}, TRect{100, 100, 1000, 700}},   // bottom, not reached
    };
    for (const Case& C : Cases) {
        const TRect R = CutOffTaskbar(Win, C.Taskbar, 1024);
        EXPECT_EQ(R.Left, C.Want.Left);
        EXPECT_EQ(R.Top, C.Want.Top);
        EXPECT_EQ(R.Right, C.Want.Right);
        EXPECT_EQ(R.Bottom, C.Want.Bottom);
    }
    const TRect Clamped = ClampToScreen(TRect{-8, -8, 1100, 800}, 1024, 768);
    EXPECT_EQ(Clamped.Left, 0);
    EXPECT_EQ(Clamped.Top, 0);
    EXPECT_EQ(Clamped.Right, 1024);
    EXPECT_EQ(Clamped.Bottom, 768);
}

TEST(CaptureCommands, MenuWindowsAndTheirChain)
{
    TWindowFacts Menu;
    Menu.Visible = Menu.Topmost = Menu.ToolWindow = true;
    Menu.Width = 200;
    EXPECT_TRUE(IsMenuWindow(Menu));
    TWindowFacts W = Menu;
    // A transparent window is refused unless it also clips its siblings.
    W.Transparent = true;
    EXPECT_FALSE(IsMenuWindow(W));
    W.ClipSiblings = true;
    EXPECT_TRUE(IsMenuWindow(W));
    // The plus turns each lambda into an ordinary function pointer; without it the list would hold
    // eight different types and the loop would not compile. Every change is made to a fresh copy
    // of a good menu, so each one alone must be enough to refuse it. Widths 60 and 800 fail on
    // either side of the accepted 200.
    for (auto Spoil : {+[](TWindowFacts& F) { F.Visible = false; }, +[](TWindowFacts& F) { F.Topmost = false; },
                       +[](TWindowFacts& F) { F.ControlParent = true; }, +[](TWindowFacts& F) { F.SizeFrame = true; },
                       +[](TWindowFacts& F) { F.Disabled = true; }, +[](TWindowFacts& F) { F.Width = 60; },
                       +[](TWindowFacts& F) { F.Width = 800; }, +[](TWindowFacts& F) { F.ToolWindow = false; }}) {
        TWindowFacts F = Menu;
        Spoil(F);
        EXPECT_FALSE(IsMenuWindow(F));
    }

    TRect U;
    EXPECT_EQ(MenuChainLength({}, U), 0u);
    // A submenu over its menu, then an unrelated topmost window and a third
    // that overlaps the second only.
    const std::vector<TRect> Rects = {TRect{200, 40, 320, 200}, TRect{100, 20, 210, 300}, TRect{600, 600, 700, 700},
                                      TRect{650, 650, 900, 900}};
    // The count stops at the first window that does not overlap what came before, so the fourth is
    // not reached. The first two share x 200 to 210, and U becomes the box around both.
    EXPECT_EQ(MenuChainLength(Rects, U), 2u);
    EXPECT_EQ(U.Left, 100);
    EXPECT_EQ(U.Top, 20);
    EXPECT_EQ(U.Right, 320);
    EXPECT_EQ(U.Bottom, 300);
    // Touching edges do not overlap.
    EXPECT_EQ(MenuChainLength({TRect{0, 0, 100, 100}, TRect{100, 0, 200, 100}}, U), 1u);
}

// Being busy is reported ahead of everything else, even with a dialog open and the gallery adding.
// A gallery add gives the same answer as an open dialog.
TEST(CaptureCommands, OneCaptureAtATimeAndNoneUnderADialogOrAGalleryAdd)
{
    EXPECT_EQ(CaptureRefusal(false, false, false), crNone);
    EXPECT_EQ(CaptureRefusal(true, false, false), crBusy);
    EXPECT_EQ(CaptureRefusal(true, true, true), crBusy);
    EXPECT_EQ(CaptureRefusal(false, true, false), crDialogOpen);
    EXPECT_EQ(CaptureRefusal(false, false, true), crDialogOpen);
    EXPECT_FALSE(GalleryAddingImages());
    SetGalleryAddingImages(true);
    EXPECT_TRUE(GalleryAddingImages());
    // The flag outlives this test, so it has to be cleared again or whatever runs later in the
    // same process would still find the gallery adding.
    SetGalleryAddingImages(false);
}
