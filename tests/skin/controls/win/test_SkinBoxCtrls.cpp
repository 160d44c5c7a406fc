/*
 * Exercises the scroll box, scroll bar, up-down, track bar and slider on real forms, driving them
 * with simulated pointer input and checking positions, bounds, events and pixels. Input arrives as
 * messages, so a test pumps them, or waits for an expected state, before it reads the result. Held
 * buttons repeat on a clock that the test advances by hand, which makes the step counts exact. A
 * scroll box and its bar are linked by the box; after children are added, the tests call
 * UpdateScrollRange before they check the bar.
 */
#include <gtest/gtest.h>

#include "framework/controls/win/GoldenDib.h"
#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "framework/controls/win/ExtCtrls.h"
#include "skin/controls/win/SkinTrackBars.h"

using namespace skintest;

namespace {

// Adds nothing to SkinFormTest; it only gives these tests a suite name of their own.
class SkinBoxCtrlsTest : public SkinFormTest {};

}  // namespace

TEST_F(SkinBoxCtrlsTest, UpDownStepsOnReleaseEvenOffTheButtonAndRepeatsWhileHeld)
{
    TForm* Form = NewForm(100, 100, 200, 100);
    auto* U = new TsfSkinUpDown(Form);
    U->SetParent(Form);
    U->SetBounds(10, 10, 50, 25);
    int Changes = 0, Ups = 0;
    U->OnChange = [&](TObject*) { ++Changes; };
    U->OnUpButtonClick = [&](TObject*) { ++Ups; };
    ShowAndWait(Form);
    // Pressed on the up (right) button, released far away.
    guitest::MovePointer(U->ClientToScreen({40, 12}));
    guitest::LeftButton(true);
    guitest::Pump();
    EXPECT_EQ(U->Position(), 0);
    auto Pressed = CaptureControl(U);
    // x = 27 lies just right of the middle of the 50 pixel width, so the pixel belongs to the up
    // half.
    EXPECT_EQ(Pressed->Pixel(27, 2), 0x8593B5u);  // the pressed fill
    // The point is outside the 50 x 25 control, so the step depends on the control still getting
    // the release of a press that began on it.
    guitest::MovePointer(U->ClientToScreen({150, 60}));
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Ups == 1; }));
    EXPECT_EQ(U->Position(), 1);
    EXPECT_EQ(Changes, 1);
    // Held: nothing before 500 ms, then a step every 100 ms.
    guitest::MovePointer(U->ClientToScreen({40, 12}));
    guitest::LeftButton(true);
    guitest::Pump();
    // One millisecond short of the first repeat: the 500 ms wait is over, but its first 100 ms
    // interval is not.
    FClock.Clock.Advance(599);
    EXPECT_EQ(U->Position(), 1);
    // 800 ms in total: the steps at 600, 700 and 800 ms have come, so the position goes from 1 to
    // 4.
    FClock.Clock.Advance(201);
    EXPECT_EQ(U->Position(), 4);
    guitest::LeftButton(false);
    // The three repeats did not count as clicks: the event comes once for the whole hold, with the
    // release, which also adds its own step and makes 5.
    ASSERT_TRUE(guitest::PumpUntil([&] { return Ups == 2; }));
    EXPECT_EQ(U->Position(), 5);
}

TEST_F(SkinBoxCtrlsTest, ScrollBoxRangesFromItsChildrenAndVScrollClamps)
{
    TForm* Form = NewForm(100, 100, 300, 220);
    auto* Box = new TsfSkinScrollBox(Form);
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 150, 152);  // 150 x 150 inside the 1-pixel border
    auto* Bar = new TsfSkinScrollBar(Form);
    Bar->SetParent(Form);
    Bar->SetKind(sbVertical);
    Bar->SetBounds(162, 10, 19, 152);
    auto* Child = new TPanel(Box);
    Child->SetParent(Box);
    Child->SetBounds(0, 0, 100, 100);
    Box->SetVScrollBar(Bar);
    ShowAndWait(Form);
    // The only child ends at 100, inside the 150 pixels of client height, so there is nothing to
    // scroll and the bar hides.
    Box->UpdateScrollRange();
    EXPECT_FALSE(Bar->Visible());
    auto* Low = new TPanel(Box);
    Low->SetParent(Box);
    Low->SetBounds(0, 300, 100, 40);
    Box->UpdateScrollRange();
    EXPECT_TRUE(Bar->Visible());
    EXPECT_EQ(Box->ClientHeight(), 150);
    // The lowest child ends at 300 + 40 = 340, and Max is the last pixel row, 339.
    EXPECT_EQ(Bar->Max(), 339);
    EXPECT_EQ(Bar->PageSize(), 150);
    int Scrolls = 0;
    Box->OnVScroll = [&](TObject*) { ++Scrolls; };
    Bar->SetPosition(40);
    EXPECT_EQ(Child->Top(), -40);
    EXPECT_EQ(Scrolls, 1);
    // Scrolled by 40, the lowest child now ends at 300, so the position has to be added back or
    // the range would shrink with each scroll.
    Box->UpdateScrollRange();  // Max = lowest bottom + position - 1
    EXPECT_EQ(Bar->Max(), 300 + 40 - 1);
    Box->VScroll(10000);
    // A request past the end stops at Max less the page: 339 - 150 = 189.
    EXPECT_EQ(Bar->Position(), 339 - 150);
    EXPECT_EQ(Low->Top() + Low->Height(), 340 - 189);
    Box->ScrollToControl(Child);
    EXPECT_EQ(Child->Top(), 0);
}

// Every control of the family on one form, in the built-in look and in each
// of the four skins: what it shows is compared pixel for pixel with
// tests/data/skin/controls/BoxCtrls_<look>.bmp, and kept as a screenshot.
TEST_F(SkinBoxCtrlsTest, ScreenshotsInTheFourSkins)
{
    const char16_t* Looks[] = {u"none", SkinNames[0], SkinNames[1], SkinNames[2], SkinNames[3]};
    for (const char16_t* Look : Looks) {
        TForm* Form = NewForm(100, 100, 420, 250);
        TsfSkinData* SD = String(Look) == u"none" ? nullptr : Skin(Look);
        // Returns the control with its own type, so that a caller can go on to set its values. The
        // skin is given last, once parent and bounds are set.
        auto Place = [&](auto* C, Integer X, Integer Y, Integer W, Integer H) {
            C->SetParent(Form);
            C->SetBounds(X, Y, W, H);
            if (SD) C->SetSkinData(SD);
            return C;
        };
        auto* H = Place(new TsfSkinScrollBar(Form), 10, 10, 200, 19);
        H->SetRange(0, 100, 30, 20);
        auto* V = new TsfSkinScrollBar(Form);
        // The kind is set before Place, so the tall bounds and the skin reach a bar that is
        // already vertical.
        V->SetKind(sbVertical);
        Place(V, 220, 10, 19, 120);
        V->SetRange(0, 100, 70, 0);
        auto* T = Place(new TsfSkinTrackBar(Form), 10, 40, 200, 20);
        T->SetValue(65);
        auto* S = Place(new TsfSkinSlider(Form), 10, 70, 200, 40);
        S->SetValue(40);
        auto* SV = new TsfSkinSlider(Form);
        SV->SetOrientation(soVertical);
        Place(SV, 250, 10, 40, 150);
        SV->SetValue(70);
        Place(new TsfSkinUpDown(Form), 10, 120, 50, 25)->SetPosition(3);
        auto* UV = new TsfSkinUpDown(Form);
        UV->SetOrientation(udVertical);
        UV->SetSkinDataName(u"vupdown");  // at run time the orientation leaves the name alone
        Place(UV, 70, 120, 25, 50);
        auto* Box = Place(new TsfSkinScrollBox(Form), 300, 10, 100, 120);
        auto* BoxBar = new TsfSkinScrollBar(Form);
        BoxBar->SetKind(sbVertical);
        Place(BoxBar, 400, 10, 17, 120);
        // The tops are 4, 49, 94 and 139, so the last child ends at 159, below the 120 pixel box,
        // and the bar has to show.
        for (Integer I = 0; I < 4; ++I) {
            auto* Child = new TsfSkinTrackBar(Box);
            Child->SetParent(Box);
            Child->SetBounds(4, 4 + I * 45, 80, 20);
            if (SD) Child->SetSkinData(SD);
        }
        Box->SetVScrollBar(BoxBar);
        ShowAndWait(Form);
        // The pointer off the form, so that no control shows itself hovered.
        guitest::MovePointer({600, 400});
        Box->UpdateScrollRange();
        Box->VScroll(30);
        EXPECT_TRUE(BoxBar->Visible()) << UTF8Encode(String(Look));
        guitest::Pump();
        SaveScreenshot(ScreenRect(Form), String(u"BoxCtrls_") + Look);
        guitest::ExpectGoldenDib(*CaptureClientArea(Form), "skin/controls/BoxCtrls_" + UTF8Encode(String(Look)), pf8bit);
    }
}

TEST_F(SkinBoxCtrlsTest, SkinSizeBordersAndTheSkinsOrientation)
{
    TForm* Form = NewForm(100, 100, 300, 220);
    TsfSkinData* SD = Skin(u"Rire");
    // An up-down taking the skin's size keeps the size of its picture whatever it is given.
    auto* U = new TsfSkinUpDown(Form);
    U->SetParent(Form);
    U->SetSkinData(SD);
    U->SetBounds(10, 10, 100, 100);
    const TRect Pic = SD->CtrlList[SD->GetControlIndex(u"hupdown")]->SkinRect;
    EXPECT_EQ(U->Width(), Pic.Width());
    EXPECT_EQ(U->Height(), Pic.Height());
    // The skin's size must be given up first, or the bounds set next would again be overruled by
    // the picture's size.
    U->SetUseSkinSize(false);
    U->SetBounds(10, 10, 60, 30);
    EXPECT_EQ(U->Width(), 60);
    // A scroll box: a 1-pixel border without a skin, none with bvNone.
    auto* Box = new TsfSkinScrollBox(Form);
    Box->SetParent(Form);
    Box->SetBounds(10, 60, 120, 100);
    // A track bar under the skin's "trackbar" description turns vertical.
    auto* T = new TsfSkinTrackBar(Form);
    T->SetParent(Form);
    T->SetSkinDataName(u"trackbar");
    T->SetSkinData(SD);
    T->SetBounds(200, 10, 30, 150);
    ShowAndWait(Form);
    // 120 less one border pixel on each side.
    EXPECT_EQ(Box->ClientWidth(), 118);
    Box->SetBorderStyle(TsfSkinBorderStyle::bvNone);
    guitest::Pump();
    EXPECT_EQ(Box->ClientWidth(), 120);
    // The captured picture is not used; the orientation is read only after the capture.
    CaptureControl(T);
    EXPECT_TRUE(T->Vertical());
    // Up-down buttons of the resize-button look still step.
    guitest::MovePointer(U->ClientToScreen({50, 15}));
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return U->Position() == 1; }));
}

TEST_F(SkinBoxCtrlsTest, AFocusableScrollBoxTakesTheFocusOnTheFirstClick)
{
    TForm* Form = NewForm(100, 100, 300, 220);
    auto* Box = new TsfSkinScrollBox(Form);
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 120, 100);
    int Clicks = 0;
    Box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++Clicks; };
    ShowAndWait(Form);
    guitest::MovePointer(Box->ClientToScreen({50, 50}));
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_FALSE(Box->Focused());
    EXPECT_EQ(Clicks, 1);
    // The pointer stays where it is, so the second click differs from the first only in this
    // setting.
    Box->SetCanFocused(true);
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_TRUE(Box->Focused());
    EXPECT_EQ(Clicks, 2);  // the focus arrived, so the click went on
}

TEST_F(SkinBoxCtrlsTest, AnAlignedBoxGrowingWhileScrolledBringsItsContentDown)
{
    TForm* Form = NewForm(100, 100, 300, 200);
    auto* Box = new TsfSkinScrollBox(Form);
    Box->SetParent(Form);
    Box->SetWidth(150);
    // The alignment takes the height from the form: 200 pixels, less the two border pixels, leave
    // the 198 checked below.
    Box->SetAlign(alLeft);
    auto* Bar = new TsfSkinScrollBar(Form);
    Bar->SetParent(Form);
    Bar->SetKind(sbVertical);
    Bar->SetBounds(200, 0, 19, 200);
    auto* Child = new TPanel(Box);
    Child->SetParent(Box);
    Child->SetBounds(0, 0, 100, 330);
    Box->SetVScrollBar(Bar);
    ShowAndWait(Form);
    Box->UpdateScrollRange();
    ASSERT_EQ(Box->ClientHeight(), 198);
    Box->VScroll(100);
    EXPECT_EQ(Child->Top(), -100);
    Form->SetClientHeight(250);  // the box grows by 50 and the content's bottom (230) is inside
    guitest::Pump();
    EXPECT_EQ(Box->ClientHeight(), 248);
    // The content comes down by the whole growth, 50, and not just the 18 pixels between its
    // bottom at 230 and the new client height of 248.
    EXPECT_EQ(Child->Top(), -50);
    EXPECT_EQ(Bar->Position(), 50);
}

TEST_F(SkinBoxCtrlsTest, BarsOutliveTheirBoxAndBoxesTheirBars)
{
    TForm* Form = NewForm(100, 100, 300, 220);
    auto* Box = new TsfSkinScrollBox(Form);
    Box->SetParent(Form);
    auto* Bar = new TsfSkinScrollBar(Form);
    Bar->SetParent(Form);
    Box->SetVScrollBar(Bar);
    EXPECT_TRUE(Bar->OnChange);
    // Linking the bar made the box its change handler. Both handlers must go with the box, or the
    // SetPosition below would call into a deleted object.
    delete Box;  // the bar no longer reports to it
    EXPECT_FALSE(Bar->OnChange);
    EXPECT_FALSE(Bar->OnLastChange);
    Bar->SetRange(0, 100, 0, 0);
    Bar->SetPosition(50);
    EXPECT_EQ(Bar->Position(), 50);
    auto* Box2 = new TsfSkinScrollBox(Form);
    Box2->SetParent(Form);
    // The second half uses the horizontal link, so that each of the two links is tried once.
    Box2->SetHScrollBar(Bar);
    delete Bar;  // the link is cleared
    EXPECT_EQ(Box2->HScrollBar(), nullptr);
    // Has no check of its own: it must simply get through with the bar gone, which needs the
    // cleared pointer.
    Box2->UpdateScrollRange();
}
