/*
 * Runs a TsfSkinHint component on a real form and checks when its window appears and goes, where
 * it stands, and which text and pixels it shows. The fixture fixes the skin, the pauses and the
 * pointer position, and the expected numbers in the tests follow from these. Delayed requests are
 * tested by stepping FClock.Clock by hand to just before and exactly onto a deadline, while
 * immediate requests are measured straight after the call. Later tests reach the hint indirectly,
 * through a skinned form's frame objects and through the Application's own hint window.
 */
#include <gtest/gtest.h>

#include "SkinControlTestEnv.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinHint.h"

using namespace guitest;
using namespace skintest;

namespace {

class SkinHint : public SkinFormTest {
protected:
    void SetUp() override
    {
        SkinFormTest::SetUp();
        Main = Application->CreateForm<TForm>();
        Main->SetBounds(100, 100, 300, 200);
        ShowAndWait(Main);
        Hint = new TsfSkinHint(Main);
        Hint->SetSkinData(Skin(u"Rire"));
        // The tests count on these two values: 499 + 1 steps reach the showing, 2499 + 1 more
        // reach the hiding.
        Application->SetHintPause(500);
        Application->SetHintHidePause(2500);
        // Hints placed at the cursor are expected with their left edge at 400 because of this.
        MovePointer({400, 400});
    }
    void TearDown() override
    {
        delete Main;  // and the hint component it owns
        // The hint component puts its own window class in this global, as the first test checks,
        // so the plain class is put back for whatever runs next.
        HintWindowClass = HintWindowClassOf<THintWindow>();
        Application->OnShowHint = nullptr;
        SkinFormTest::TearDown();
    }
    // Asks the system for the window's rectangle in screen coordinates, so the tests compare where
    // the window really is. Right and bottom are exclusive.
    TRect HintRect() const
    {
        RECT R;
        GetWindowRect(Hint->Window()->Handle(), &R);
        return {R.left, R.top, R.right, R.bottom};
    }
    TForm* Main = nullptr;
    TsfSkinHint* Hint = nullptr;
};

} // namespace

TEST_F(SkinHint, ShowsAfterTheHintPauseBelowTheCursorAndHidesAfterTheHidePause)
{
    EXPECT_EQ(HintWindowClass, HintWindowClassOf<TsfSkinHintWindow>());
    Hint->ActivateHint2(u"Skinned hint");
    FClock.Clock.Advance(499);
    EXPECT_FALSE(Hint->IsVisible());
    FClock.Clock.Advance(1);
    ASSERT_TRUE(Hint->IsVisible());
    const TRect R = HintRect();
    EXPECT_EQ(R.Left, 400);
    EXPECT_EQ(R.Top, 400 + Hint->GetCursorHeightMargin());
    // The margin depends on the cursor in use, so only its range is checked: above zero and no
    // more than the system's cursor height.
    const Integer Margin = Hint->GetCursorHeightMargin();
    EXPECT_GT(Margin, 0);
    EXPECT_LE(Margin, GetSystemMetrics(SM_CYCURSOR));
    // The skin's picture: its left edge line, whatever the height.
    const TsfDataSkinHintWindow* D = Skin(u"Rire")->HintWindow.get();
    ASSERT_NE(D, nullptr);
    const TsfBitmap* P = Skin(u"Rire")->ActiveBitmap(D->WindowPictureIndex);
    ASSERT_NE(P, nullptr);
    const COLORREF Edge = [&] {
        // The bitmap holds red in the high byte and COLORREF holds it in the low one, so red and
        // blue change places: 0x112233 becomes 0x332211.
        const Cardinal C = P->GetPixel(0, P->Height() / 2) & 0xFFFFFF;
        return COLORREF(((C & 0xFF) << 16) | (C & 0xFF00) | (C >> 16));
    }();
    EXPECT_EQ(ScreenPixel(R.Left, R.Top + R.Height() / 2), Edge);
    // The hide pause counts from the showing, not from the request.
    FClock.Clock.Advance(2499);
    EXPECT_TRUE(Hint->IsVisible());
    FClock.Clock.Advance(1);
    EXPECT_FALSE(Hint->IsVisible());
    EXPECT_FALSE(Hint->HintTimerRunning());
    // A new request replaces a pending one.
    Hint->ActivateHint2(u"first");
    FClock.Clock.Advance(300);
    Hint->ActivateHint2(u"second");
    // 600 have now passed since the first request but only 300 since the second, so a hint here
    // would mean the first was still pending. The next 200 complete the second one's 500.
    FClock.Clock.Advance(300);
    EXPECT_FALSE(Hint->IsVisible());
    FClock.Clock.Advance(200);
    EXPECT_TRUE(Hint->IsVisible());
    EXPECT_EQ(Hint->Window()->Caption(), u"second");
    Hint->HideHint();
    EXPECT_FALSE(Hint->IsVisible());
}

TEST_F(SkinHint, SeparatorBreaksLinesAndPlacesFollowTheirRectangle)
{
    // This call shows the hint at the given point at once, with no clock step.
    Hint->ActivateHint({200, 200}, u"one");
    const TRect One = HintRect();
    Hint->ActivateHint({200, 200}, u"one@two");
    const TRect Two = HintRect();
    EXPECT_EQ(Hint->Window()->Caption(), u"one\r\ntwo");
    EXPECT_GT(Two.Height() - One.Height(), 8);  // one more line, no blank line between
    EXPECT_LT(Two.Height() - One.Height(), 2 * (One.Height()));
    // Above a rectangle: the bottom edge on its top edge, centred on it.
    Hint->Window()->ActivateHintFromRect({300, 300, 340, 320}, u"over", true);
    TRect R = HintRect();
    EXPECT_EQ(R.Bottom, 300);
    // The rectangle's centre is (300 + 340) / 2 = 320. A hint 51 wide would start at 320 - 25 =
    // 295, the half being rounded down.
    EXPECT_EQ(R.Left, 320 - R.Width() / 2);
    Hint->Window()->ActivateHintFromRect({300, 300, 340, 320}, u"under", false);
    EXPECT_EQ(HintRect().Top, 320);
    // At the screen's corner: moved left and up by its size + 2.
    const int SW = GetSystemMetrics(SM_CXSCREEN), SH = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1920 wide, a hint 60 wide asked for at 1915 would start at 1915 - 60 - 2 = 1853.
    Hint->ActivateHint({SW - 5, SH - 5}, u"corner");
    R = HintRect();
    EXPECT_EQ(R.Left, SW - 5 - R.Width() - 2);
    EXPECT_EQ(R.Top, SH - 5 - R.Height() - 2);
    Hint->HideHint();
}

TEST_F(SkinHint, PlainLookWithoutASkinAndNothingWithoutAnActiveComponent)
{
    Hint->SetSkinData(nullptr);
    Hint->ActivateHint({200, 200}, u"plain");
    ASSERT_TRUE(Hint->IsVisible());
    const TRect R = HintRect();
    // The outermost pixel is the border and the next one inwards the background. ColorToRGB is
    // needed because both names are system colours, while the screen holds their actual values.
    EXPECT_EQ(ScreenPixel(R.Left, R.Top), COLORREF(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(ScreenPixel(R.Left + 1, R.Top + 1), COLORREF(ColorToRGB(clInfoBk)));
    Hint->HideHint();
    // A second component switches the first off; with none active nothing shows.
    auto* Second = new TsfSkinHint(Main);
    Second->SetActive(true);
    EXPECT_FALSE(Hint->Active());
    Second->SetActive(false);
    // Switching the second off does not switch the first on again, so the request has no effect.
    Hint->ActivateHint({200, 200}, u"nobody");
    EXPECT_FALSE(Hint->IsVisible());
}

TEST_F(SkinHint, FadesInOnTheSkinClock)
{
    Hint->AlphaBlend = true;
    Hint->AlphaBlendAnimation = true;
    Hint->AlphaBlendValue = 200;
    Hint->ActivateHint({200, 200}, u"fading");
    const HWND W = Hint->Window()->Handle();
    // Reads the constant alpha in force on the window. It stays 0 if the window has no such
    // attributes, which fails the checks below.
    auto Alpha = [&] {
        BYTE A = 0;
        DWORD Flags = 0;
        GetLayeredWindowAttributes(W, nullptr, &A, &Flags);
        return int(A);
    };
    EXPECT_EQ(Alpha(), 20);  // the first step at once
    FClock.Clock.Advance(5);
    EXPECT_EQ(Alpha(), 40);
    // From 40, eight more steps of 20 reach 200. Advancing well past them shows that the alpha
    // stops at AlphaBlendValue.
    FClock.Clock.Advance(100);
    EXPECT_EQ(Alpha(), 200);
    Hint->HideHint();
}

TEST_F(SkinHint, FrameObjectsShowTheirHintsThroughTheFormsHintComponent)
{
    auto* C = new TsfSkinForm(Main);
    C->SetSkinData(Skin(u"Rire"));
    SetActiveWindow(Main->Handle());
    Pump();
    C->ShowObjectHint = true;
    C->SetSkinHint(Hint);
    TsfActiveSkinObject* Close = nullptr;
    for (const auto& O : C->Objects().ObjectList)
        if (O->IDName == u"closebutton") Close = O.get();
    ASSERT_NE(Close, nullptr);
    // The pointer rests on the button (the frame's cursor poll keeps it hot).
    RECT W;
    GetWindowRect(Main->Handle(), &W);
    // ObjectRect counts from the window's corner, so the pointer needs the window's position
    // added, while FindActiveObject takes the coordinates as they are.
    MovePointer({W.left + Close->ObjectRect.Left + 3, W.top + Close->ObjectRect.Top + 3});
    C->Objects().FindActiveObject(Close->ObjectRect.Left + 3, Close->ObjectRect.Top + 3, true);
    EXPECT_TRUE(Hint->HintTimerRunning());
    FClock.Clock.Advance(500);
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_EQ(Hint->Window()->Caption(), u"Close");
    // A point outside every object ends the hover, and the hint goes at once without waiting for
    // its hide pause.
    C->Objects().FindActiveObject(-1, -1, false);
    EXPECT_FALSE(Hint->IsVisible());
    // Without the switch no hint is asked for.
    C->ShowObjectHint = false;
    C->Objects().FindActiveObject(Close->ObjectRect.Left + 3, Close->ObjectRect.Top + 3, true);
    EXPECT_FALSE(Hint->HintTimerRunning());
    C->Objects().FindActiveObject(-1, -1, false);
}

TEST_F(SkinHint, ASkinnedControlsTitleAndImageShowInTheApplicationsHint)
{
    // A skinned panel with a hint, a title and a red 16 x 16 image.
    auto* IL = new TImageList(Main);
    IL->SetWidth(16);
    IL->SetHeight(16);
    TBitmap Red;
    Red.SetPixelFormat(pf24bit);
    Red.SetSize(16, 16);
    Red.Canvas()->Brush()->SetColor(clRed);
    Red.Canvas()->FillRect({0, 0, 16, 16});
    IL->Add(&Red);
    auto* Panel = new TsfSkinPanel(Main);
    Panel->SetParent(Main);
    Panel->SetBounds(20, 20, 120, 80);
    Panel->SetHint(u"Body");
    Panel->SetShowHint(true);
    Panel->SetHintTitle(u"Head");
    Panel->SetHintImageList(IL);
    Panel->SetHintImageIndex(0);
    Pump();
    // The plain hint of the same text, for comparison.
    Hint->SetSkinData(nullptr);
    Hint->ActivateHint({200, 200}, u"Body");
    const TRect Plain = HintRect();
    Hint->HideHint();
    // The middle of the 120 x 80 panel, in screen coordinates.
    const TPoint P = Panel->ClientToScreen({60, 40});
    MovePointer(P);
    Pump();
    Application->ActivateHint(P);
    // The cast gives null unless the Application made its hint window from the skinned class.
    auto* W = dynamic_cast<TsfSkinHintWindow*>(Application->HintWindow());
    ASSERT_NE(W, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return W->HandleAllocated() && IsWindowVisible(W->Handle()); }));
    EXPECT_EQ(W->Caption(), u"Body");
    RECT R;
    GetWindowRect(W->Handle(), &R);
    // Room for the title above and the image beside the text.
    EXPECT_GE(R.right - R.left, Plain.Width() + 16);
    EXPECT_GT(R.bottom - R.top, Plain.Height());
    int RedPixels = 0;
    ASSERT_TRUE(PumpUntilShown([&] {
        const auto Shot = CaptureScreen({R.left, R.top, R.right, R.bottom});
        // The capture may be repeated until the window is drawn, so each try counts from zero.
        RedPixels = 0;
        for (int Y = 0; Y < Shot->Height(); ++Y)
            for (int X = 0; X < Shot->Width(); ++X) RedPixels += Shot->Pixel(X, Y) == ScreenRGB(clRed);
        // Exactly 256 red pixels means the image is shown whole and at its own size.
        return RedPixels == 16 * 16;
    })) << RedPixels;
    // A control without a title: the plain hint again.
    Panel->SetHintTitle(u"");
    Panel->SetHintImageList(nullptr);
    Application->ActivateHint(P);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(W->Handle()); }));
    GetWindowRect(W->Handle(), &R);
    EXPECT_EQ(R.bottom - R.top, Plain.Height());
    Application->CancelHint();
}

TEST_F(SkinHint, DelayedHintsWithATitleOrBesideARectangle)
{
    Hint->SetSkinData(nullptr);
    Hint->ActivateHint({200, 200}, u"text");
    const TRect Plain = HintRect();
    Hint->HideHint();
    // With a title: after the pause, taller than the plain one, at the cursor.
    Hint->ActivateHintEx2(u"Title", u"text", nullptr, 0);
    FClock.Clock.Advance(499);
    EXPECT_FALSE(Hint->IsVisible());
    FClock.Clock.Advance(1);
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_GT(HintRect().Height(), Plain.Height());
    EXPECT_EQ(HintRect().Left, 400);
    FClock.Clock.Advance(2500);
    EXPECT_FALSE(Hint->IsVisible());
    // Beside a rectangle: above it, centred, and its title gone with the last showing.
    Hint->ActivateHint3({300, 300, 340, 320}, u"text", true);
    // The request beside a rectangle waits for the same pause as one at the cursor.
    FClock.Clock.Advance(500);
    ASSERT_TRUE(Hint->IsVisible());
    const TRect R = HintRect();
    EXPECT_EQ(R.Bottom, 300);
    EXPECT_EQ(R.Left, 320 - R.Width() / 2);
    // Equal height shows that no room is kept for the earlier title.
    EXPECT_EQ(R.Height(), Plain.Height());
    FClock.Clock.Advance(2500);
    EXPECT_FALSE(Hint->IsVisible());
}
