/*
 * Drives real scroll bar windows on a test form and checks position, events and screen pixels.
 * Each test builds a form, puts one or two bars on it, shows it, and then acts through simulated
 * pointer and key input or direct calls. Input arrives through the message queue, so a test pumps
 * messages before it reads the bar's state. Expected places come from the bar's Core geometry or
 * from fixed points of a 200 by 19 bar. Auto-repeat is timed by the fixture's clock, which the
 * hold test advances by hand.
 */
#include <gtest/gtest.h>

#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinScrollBar.h"

using namespace skintest;

namespace {

class SkinScrollBarTest : public SkinFormTest {
protected:
    TsfSkinScrollBar* NewBar(TForm* Form, Integer X, Integer Y)
    {
        auto* Bar = new TsfSkinScrollBar(Form);
        Bar->SetParent(Form);
        Bar->SetBounds(X, Y, 200, 19);
        return Bar;
    }
    TsfSkinScrollBar* NewVBar(TForm* Form, Integer X, Integer Y)
    {
        auto* Bar = new TsfSkinScrollBar(Form);
        Bar->SetParent(Form);
        // The kind is set before the bounds, so the final size is 19 by 200 whatever the change of
        // kind does to the size.
        Bar->SetKind(sbVertical);
        Bar->SetBounds(X, Y, 19, 200);
        return Bar;
    }
    // A point of the bar on the screen.
    TPoint At(TControl* C, Integer X, Integer Y) { return C->ClientToScreen({X, Y}); }
    // R is in the control's own coordinates, and halves round down: a thumb from 92 to 108 gives X
    // = 100.
    TPoint CentreOf(TControl* C, const TRect& R) { return At(C, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
};

}  // namespace

TEST_F(SkinScrollBarTest, HeldArrowStepsAtPressThen550ThenEvery50)
{
    TForm* Form = NewForm(100, 100, 260, 60);
    TsfSkinScrollBar* Bar = NewBar(Form, 10, 10);
    Bar->SetRange(0, 100, 0, 10);
    int Changes = 0;
    // Attached after SetRange, so the count covers only the changes made from here on.
    Bar->OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Bar);
        ++Changes;
    };
    ShowAndWait(Form);
    const TRect Up = Bar->Core().Button(sbUpButton).R;
    // sbUpButton is the arrow that steps on, so from position 0 it has room to move; the other
    // arrow would already be at its limit.
    guitest::MovePointer(CentreOf(Bar, Up));
    guitest::LeftButton(true);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Bar->Position() == 1; }));
    // The pressed arrow: navy frame, pressed fill.
    auto Pressed = CaptureControl(Bar);
    EXPECT_EQ(Pressed->Pixel(Up.Left, Up.Top + 5), 0x000080u);
    EXPECT_EQ(Pressed->Pixel(Up.Left + 2, Up.Top + 2), 0x8593B5u);
    // One millisecond short of the 550 ms delay must not step; the next one must. The following
    // 100 ms hold two repeats of 50 ms, taking the position from 2 to 4.
    FClock.Clock.Advance(549);
    EXPECT_EQ(Bar->Position(), 1);
    FClock.Clock.Advance(1);
    EXPECT_EQ(Bar->Position(), 2);
    FClock.Clock.Advance(100);
    EXPECT_EQ(Bar->Position(), 4);
    guitest::LeftButton(false);
    guitest::Pump();
    // With the button up, even a second of clock time adds no step, which shows that the release
    // ended the repeat.
    FClock.Clock.Advance(1000);
    EXPECT_EQ(Bar->Position(), 4);
    // One change for the press, one at 550 ms and two repeats.
    EXPECT_EQ(Changes, 4);
    // The clamp through the window: the last page starts at 91.
    Bar->SetPosition(150);
    EXPECT_EQ(Bar->Position(), 91);
    Bar->SetPosition(91);
    EXPECT_EQ(Changes, 5);
}

TEST_F(SkinScrollBarTest, ThumbDragEndsWithLastChangeAndADisabledBarHidesTheThumb)
{
    TForm* Form = NewForm(100, 100, 260, 60);
    TsfSkinScrollBar* Bar = NewBar(Form, 10, 10);
    int Last = 0;
    Bar->OnLastChange = [&](TObject*) { ++Last; };
    ShowAndWait(Form);
    const TRect Thumb = Bar->Core().ThumbRect();
    const TPoint From = CentreOf(Bar, Thumb);
    guitest::MovePointer(From);
    guitest::LeftButton(true);
    guitest::Pump();
    // The thumb is 16 pixels long and moves from 17 to 92, half of its 150-pixel travel, which
    // maps to 50 in 0 to 100. Leaving the bar vertically must not break the drag.
    guitest::MovePointer({From.X + 75, From.Y + 30});  // half the travel, below the bar
    guitest::LeftButton(false);
    // OnLastChange is expected once for the whole drag, after the release, however many moves came
    // before.
    ASSERT_TRUE(guitest::PumpUntil([&] { return Last == 1; }));
    EXPECT_EQ(Bar->Position(), 50);
    // The thumb (92..108) framed in the shadow colour; gone when disabled.
    auto Shown = CaptureControl(Bar);
    EXPECT_EQ(Shown->Pixel(92, 9), ScreenRGB(clBtnShadow));
    Bar->SetEnabled(false);
    auto Hidden = CaptureControl(Bar);
    // The same pixel as before, the thumb's left edge at mid-height, now shows the face colour.
    EXPECT_EQ(Hidden->Pixel(92, 9), ScreenRGB(clBtnFace));
}

TEST_F(SkinScrollBarTest, SkinLookFollowsTheDescriptionAndBoth)
{
    TForm* Form = NewForm(100, 100, 260, 260);
    TsfSkinScrollBar* H = NewBar(Form, 10, 10);
    TsfSkinScrollBar* V = NewVBar(Form, 220, 10);
    EXPECT_EQ(V->SkinDataName(), u"vscrollbar");
    for (TsfSkinScrollBar* B : {H, V}) {
        B->SetSkinData(Skin(u"Rire"));
        B->SetRange(0, 100, 30, 20);
    }
    ShowAndWait(Form);
    EXPECT_NE(H->SkinIndex(), -1);
    EXPECT_TRUE(H->Core().SkinInUse());
    // The skin's track stretches with the bar: it ends where the far button (the up
    // button, which steps on) starts.
    EXPECT_EQ(H->Core().NewTrackArea().Right, H->Core().Button(sbUpButton).R.Left);
    H->SetBoth(true);
    EXPECT_EQ(H->SkinDataName(), u"bothhscrollbar");
    H->SetBoth(false);
    EXPECT_EQ(H->SkinDataName(), u"hscrollbar");
}

TEST_F(SkinScrollBarTest, AnEraseOutsideAPaintPaintsTheBarOntoTheEraseDC)
{
    TForm* Form = NewForm(100, 100, 260, 60);
    TsfSkinScrollBar* Bar = NewBar(Form, 10, 10);
    ShowAndWait(Form);
    guitest::TDib Dib(200, 19);
    // Starting from black ensures that the colours checked below come from the bar and not from
    // the bitmap's earlier content.
    PatBlt(Dib.DC(), 0, 0, 200, 19, BLACKNESS);
    // The message is sent directly with the bitmap's DC, so no paint cycle is under way. The
    // result 1 tells Windows that the background is erased.
    EXPECT_EQ(SendMessageW(Bar->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(Dib.DC()), 0), 1);
    const TRect Up = Bar->Core().Button(sbUpButton).R;
    EXPECT_EQ(Dib.Pixel(Up.Left, Up.Top + 3), ScreenRGB(clBtnShadow));
    EXPECT_EQ(Dib.Pixel(0, 0), ScreenRGB(clBtnFace));
}

TEST_F(SkinScrollBarTest, AFocusableBarTakesTheFocusOnAClickAndAnswersTheArrowKeys)
{
    TForm* Form = NewForm(100, 100, 260, 60);
    TsfSkinScrollBar* Bar = NewBar(Form, 10, 10);
    Bar->SetPosition(50);
    ShowAndWait(Form);
    auto Key = [](WORD Vk) {
        keybd_event(Vk, 0, 0, 0);
        keybd_event(Vk, 0, KEYEVENTF_KEYUP, 0);
        guitest::Pump();
    };
    // Not focusable: a click on the track pages but the keys do nothing to it.
    guitest::MovePointer(Bar->ClientToScreen({150, 9}));
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_EQ(Bar->Position(), 51);
    EXPECT_FALSE(Bar->Focused());
    Bar->SetCanFocused(true);
    EXPECT_TRUE(Bar->TabStop());
    // The pointer has not moved, so this click pages once more, from 51 to 52, and now also takes
    // the focus.
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Bar->Focused(); }));
    EXPECT_EQ(Bar->Position(), 52);
    // Focused with CanFocused, the thumb shows pressed (navy frame).
    auto Px = CaptureControl(Bar);
    const TRect T = Bar->Core().ThumbRect();
    EXPECT_EQ(Px->Pixel(T.Left, (T.Top + T.Bottom) / 2), 0x000080u);
    // Right steps on and Up steps back, even though the bar is horizontal: 52, 53, 52.
    Key(VK_RIGHT);
    EXPECT_EQ(Bar->Position(), 53);
    Key(VK_UP);
    EXPECT_EQ(Bar->Position(), 52);
}

TEST_F(SkinScrollBarTest, SkinArrowsShowTheirHotAndPressedPictures)
{
    TForm* Form = NewForm(100, 100, 260, 60);
    TsfSkinScrollBar* Bar = NewBar(Form, 10, 10);
    Bar->SetSkinData(Skin(u"Rire"));
    ShowAndWait(Form);
    const TRect Up = Bar->Core().Button(sbUpButton).R;
    // Collects every pixel of the arrow button row by row, so two samples are equal only if the
    // whole picture is the same.
    auto Sample = [&] {
        auto Px = CaptureControl(Bar);
        std::vector<DWORD> V;
        for (Integer Y = Up.Top; Y < Up.Bottom; ++Y)
            for (Integer X = Up.Left; X < Up.Right; ++X) V.push_back(Px->Pixel(X, Y));
        return V;
    };
    guitest::MovePointer(At(Bar, 100, 40));  // off the bar
    const auto Normal = Sample();
    guitest::MovePointer(CentreOf(Bar, Up));
    const auto Hot = Sample();
    guitest::LeftButton(true);
    guitest::Pump();
    const auto Pressed = Sample();
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_NE(Normal, Hot);
    EXPECT_NE(Hot, Pressed);
    // The clock is not advanced during the hold, so the press gives its single step and no repeat.
    EXPECT_EQ(Bar->Position(), 1);
    guitest::MovePointer(At(Bar, 100, 40));
    EXPECT_EQ(Sample(), Normal);
}

// The arrow a user sees at the top (left) end of a bar steps back and the one
// at the bottom (right) end steps on, in the built-in look and in every skin:
// real clicks a few pixels inside each end of a bar at 50 of 0 .. 100.
TEST_F(SkinScrollBarTest, TheArrowAtEachEndStepsTowardsThatEndInEveryLook)
{
    // The null entry stands for the built-in look: no skin data is set for it.
    std::vector<const char16_t*> Looks = {nullptr};
    for (const char16_t* Name : SkinNames) Looks.push_back(Name);
    for (const char16_t* Look : Looks) {
        SCOPED_TRACE(Look ? std::string(Look, Look + std::char_traits<char16_t>::length(Look)) : "built-in look");
        TForm* Form = NewForm(100, 100, 300, 260);
        TsfSkinScrollBar* H = NewBar(Form, 10, 10);
        TsfSkinScrollBar* V = NewVBar(Form, 240, 10);
        for (TsfSkinScrollBar* B : {H, V}) {
            if (Look) B->SetSkinData(Skin(Look));
            B->SetRange(0, 100, 50, 10);
        }
        ShowAndWait(Form);
        struct {
            TsfSkinScrollBar* Bar;
            TPoint At;
            Integer Step;
            const char* End;
        } Clicks[] = {{H, {4, 9}, -1, "left"}, {H, {195, 9}, 1, "right"}, {V, {9, 4}, -1, "top"}, {V, {9, 195}, 1, "bottom"}};
        for (const auto& C : Clicks) {
            SCOPED_TRACE(C.End);
            // Read again for each click because both clicks on a bar share its position: 50 goes
            // to 49, then back to 50.
            const Integer Before = C.Bar->Position();
            guitest::MovePointer(At(C.Bar, C.At.X, C.At.Y));
            guitest::LeftButton(true);
            // EXPECT rather than ASSERT, so a bar that fails to move still gets its button release
            // and the remaining ends and looks are tried.
            EXPECT_TRUE(guitest::PumpUntil([&] { return C.Bar->Position() != Before; }));
            guitest::LeftButton(false);
            guitest::Pump();
            EXPECT_EQ(C.Bar->Position(), Before + C.Step);
        }
        // Forget takes the form while the pointer is still valid, so it has to come before the
        // delete.
        Forget(Form);
        delete Form;
    }
}
