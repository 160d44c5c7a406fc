#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"

using namespace skintest;

namespace {

class SkinCheckCtrlsTest : public SkinFormTest {
protected:
    TForm* Form()
    {
        if (!FForm) {
            FForm = NewForm(100, 100, 400, 300);
            FForm->SetColor(clRed);
        }
        return FForm;
    }
    TsfSkinCheckRadioBox* NewBox(TWinControl* Parent, const char16_t* Name, bool Radio, Integer Group, Integer Top)
    {
        auto* b = new TsfSkinCheckRadioBox(Form());
        b->SetParent(Parent);
        b->SetBounds(10, Top, 150, 25);
        b->SetCaption(Name);
        b->SetRadio(Radio);
        b->SetGroupIndex(Group);
        b->OnClick = [this, Name](TObject*) { Log += UTF8Encode(Name); };
        return b;
    }
    void Click(TControl* C, TPoint P = {8, 12})
    {
        guitest::MovePointer(C->ClientToScreen(P));
        guitest::LeftButton(true);
        guitest::Pump();
        guitest::LeftButton(false);
        guitest::Pump();
    }
    std::string Log;

private:
    TForm* FForm = nullptr;
};

// A check box description over a blue body with a white unchecked and a
// black checked square, morphing on hover.
std::unique_ptr<TsfSkinData> CheckSkin()
{
    TTestSkin s;
    const Integer pic = s.AddPicture(80, 40, clBlue);
    s.FillRect(pic, {0, 20, 80, 40}, clNavy);           // the active body
    // The squares keep a frame in their key colour (their bottom-left pixel).
    s.FillRect(pic, {60, 0, 80, 10}, clFuchsia);
    s.FillRect(pic, {61, 1, 69, 9}, clWhite);           // unchecked
    s.FillRect(pic, {71, 1, 79, 9}, clBlack);           // checked
    auto* d = s.Add<TsfDataSkinCheckRadioControl>(u"checkbox");
    d->PictureIndex = pic;
    d->SkinRect = {0, 0, 60, 20};
    d->ActiveSkinRect = {0, 20, 60, 40};
    d->LTPoint = {5, 10};
    d->RTPoint = {55, 10};
    d->ClRect = {5, 2, 55, 18};
    d->CheckImageArea = {0, 0, 20, 20};
    d->TextArea = {20, 0, 60, 20};
    d->UnCheckImageRect = {60, 0, 70, 10};
    d->CheckImageRect = {70, 0, 80, 10};
    d->Morphing = true;
    return std::move(s.SD);
}

}  // namespace

TEST_F(SkinCheckCtrlsTest, RadioGroupByRealClicks)
{
    auto* a = NewBox(Form(), u"a", true, 1, 10);
    auto* b = NewBox(Form(), u"b", true, 1, 40);
    auto* c = NewBox(Form(), u"c", false, 0, 70);
    ShowAndWait(Form());
    Click(a);
    EXPECT_EQ(Log, "a");
    Click(b);
    EXPECT_EQ(Log, "ab");  // a is unchecked without a click
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    Click(b);  // checked radio: nothing
    EXPECT_EQ(Log, "ab");
    Click(c);
    Click(c);
    EXPECT_EQ(Log, "abcc");
    EXPECT_FALSE(c->Checked());

    // Pressed, dragged off, released: no toggle.
    guitest::MovePointer(c->ClientToScreen({8, 12}));
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::MovePointer(c->ClientToScreen({8, 80}));
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(Log, "abcc");
}

TEST_F(SkinCheckCtrlsTest, BoxesUnderDifferentParentsNeverInteract)
{
    auto* p1 = new TsfSkinPanel(Form());
    p1->SetParent(Form());
    p1->SetBounds(0, 0, 190, 100);
    auto* p2 = new TsfSkinPanel(Form());
    p2->SetParent(Form());
    p2->SetBounds(200, 0, 190, 100);
    auto* a = NewBox(p1, u"a", true, 1, 10);
    auto* b = NewBox(p2, u"b", true, 1, 10);
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(Log, "ab");
}

TEST_F(SkinCheckCtrlsTest, GrayedCycleByClicks)
{
    auto* c = NewBox(Form(), u"c", false, 0, 10);
    c->SetAllowGrayed(true);
    ShowAndWait(Form());
    const TCheckBoxState cycle[] = {cbGrayed, cbChecked, cbUnchecked};
    for (TCheckBoxState s : cycle) {
        Click(c);
        EXPECT_EQ(c->State(), s);
    }
    EXPECT_EQ(Log, "ccc");
}

TEST_F(SkinCheckCtrlsTest, FlatLookShowsTheParentAndBodyLookTheSkin)
{
    auto skin = CheckSkin();
    auto* flat = NewBox(Form(), u"", false, 0, 10);
    flat->SetSkinData(skin.get());
    auto* plain = NewBox(Form(), u"", false, 0, 40);
    auto* body = NewBox(Form(), u"", false, 0, 70);
    body->SetFlat(false);
    body->SetSkinData(skin.get());
    body->SetChecked(true);
    ShowAndWait(Form());
    guitest::MovePointer({0, 0});
    auto pf = CaptureControl(flat);
    EXPECT_EQ(pf->Pixel(100, 12), 0xFF0000u);  // the red form behind a flat box
    EXPECT_EQ(pf->Pixel(7, 12), 0xFFFFFFu);    // the skin's unchecked square
    auto pp = CaptureControl(plain);
    EXPECT_EQ(pp->Pixel(100, 12), 0xFF0000u);
    EXPECT_EQ(pp->Pixel(3, 12), ScreenRGB(clBtnShadow));  // the built-in square's frame
    auto pb = CaptureControl(body);
    EXPECT_EQ(body->Height(), 20);             // the body's skin height
    EXPECT_EQ(pb->Pixel(100, 10), 0x0000FFu);  // the blue body
    EXPECT_EQ(pb->Pixel(10, 10), 0x000000u);   // the checked square, centred in its area
}

TEST_F(SkinCheckCtrlsTest, HoverTransitionRunsOnTheSkinClock)
{
    auto skin = CheckSkin();
    auto* body = NewBox(Form(), u"", false, 0, 10);
    body->SetFlat(false);
    body->SetSkinData(skin.get());
    ShowAndWait(Form());
    // The form keeps the focus: a focused box keeps its active look.
    ::SetFocus(Form()->Handle());
    body->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(FClock.Clock.TimerRunning(body, 1));
    for (double kf : {0.2, 0.4, 0.6, 0.8}) {
        FClock.Clock.Advance(20);
        EXPECT_NEAR(body->MorphKf(), kf, 1e-9);
    }
    FClock.Clock.Advance(20);
    EXPECT_EQ(body->MorphKf(), 1.0);
    EXPECT_FALSE(FClock.Clock.TimerRunning(body, 1));
    auto px = CaptureControl(body);
    EXPECT_EQ(px->Pixel(100, 10), 0x000080u);  // the active (navy) body
    body->Perform(CM_MOUSELEAVE, 0, 0);
    FClock.Clock.Advance(100);
    EXPECT_EQ(body->MorphKf(), 0.0);
    // Without skin effects the change is immediate.
    skin->EnableSkinEffects = false;
    body->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_FALSE(FClock.Clock.TimerRunning(body, 1));
}

TEST_F(SkinCheckCtrlsTest, SpaceAndAcceleratorToggleAFocusableBox)
{
    auto* a = NewBox(Form(), u"&Alpha", false, 0, 10);
    a->SetCanFocused(true);
    EXPECT_TRUE(a->TabStop());
    ShowAndWait(Form());
    // The accelerator focuses the box and toggles it.
    EXPECT_EQ(a->Perform(CM_DIALOGCHAR, 'a', 0), 1);
    EXPECT_TRUE(a->Checked());
    ASSERT_TRUE(a->Focused());
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_SPACE;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    guitest::Pump();
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(Log, "&Alpha&Alpha");
    // Without CanFocused neither reaches it.
    a->SetCanFocused(false);
    EXPECT_EQ(a->Perform(CM_DIALOGCHAR, 'a', 0), 0);
    EXPECT_FALSE(a->Checked());
}

namespace {

// One key through the system's input, Shift held with it when asked.
void SendKey(WORD Vk, bool Shift = false)
{
    INPUT In[4] = {};
    UINT N = 0;
    auto Put = [&](WORD K, bool Up) {
        In[N].type = INPUT_KEYBOARD;
        In[N].ki.wVk = K;
        In[N++].ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    };
    if (Shift) Put(VK_SHIFT, false);
    Put(Vk, false);
    Put(Vk, true);
    if (Shift) Put(VK_SHIFT, true);
    SendInput(N, In, sizeof(INPUT));
}

}  // namespace

// A radio group is one tab stop, as in the platform's dialogs: Tab reaches
// its checked box (its first when none is checked) and leaves the group
// next; the arrows move within the group, round from end to end, past a
// disabled box, and check the box they reach.
TEST_F(SkinCheckCtrlsTest, ARadioGroupIsOneTabStopAndTheArrowsMoveAndCheck)
{
    auto* x = NewBox(Form(), u"x", false, 0, 10);
    auto* r1 = NewBox(Form(), u"1", true, 1, 40);
    auto* r2 = NewBox(Form(), u"2", true, 1, 70);
    auto* r3 = NewBox(Form(), u"3", true, 1, 100);
    auto* r4 = NewBox(Form(), u"4", true, 1, 130);
    auto* y = NewBox(Form(), u"y", false, 0, 160);
    r4->SetEnabled(false);
    ShowAndWait(Form());
    auto FocusedName = [&]() -> std::string {
        for (TsfSkinCheckRadioBox* B : {x, r1, r2, r3, r4, y})
            if (B->Focused()) return UTF8Encode(B->Caption());
        return "-";
    };
    // Each key waits until the focus shows where it went (or a bounded time).
    auto Press = [&](WORD Vk, bool Shift, const std::string& Want) {
        SendKey(Vk, Shift);
        guitest::PumpUntil([&] { return FocusedName() == Want; });
        guitest::Pump();
    };
    struct TStep {
        const char* What;
        std::function<void()> Before;  // the state the step starts from
        WORD Key;
        bool Shift;
        std::string Focus;    // the box that has the focus after the key
        std::string Checked;  // the checked boxes of the group after it
        std::string Clicks;   // the clicks the key fired
    };
    auto From = [&](TsfSkinCheckRadioBox* Box) { return [Box] { Box->SetFocus(); }; };
    const TStep Steps[] = {
        {"none checked: Tab reaches the first", From(x), VK_TAB, false, "1", "", ""},
        {"and leaves the group next", {}, VK_TAB, false, "y", "", ""},
        {"Shift+Tab comes back to the first", {}, VK_TAB, true, "1", "", ""},
        {"an arrow moves and checks", {}, VK_DOWN, false, "2", "2", "2"},
        {"right moves on", {}, VK_RIGHT, false, "3", "3", "3"},
        {"round to the first, past the disabled", {}, VK_DOWN, false, "1", "1", "1"},
        {"up goes back round", {}, VK_UP, false, "3", "3", "3"},
        {"left goes back", {}, VK_LEFT, false, "2", "2", "2"},
        {"Tab from before reaches the checked one", From(x), VK_TAB, false, "2", "2", ""},
        {"Tab leaves the group", {}, VK_TAB, false, "y", "2", ""},
        {"Shift+Tab from after reaches the checked one", {}, VK_TAB, true, "2", "2", ""},
        {"Shift+Tab leaves it backwards", {}, VK_TAB, true, "x", "2", ""},
    };
    for (const TStep& S : Steps) {
        SCOPED_TRACE(S.What);
        if (S.Before) {
            S.Before();
            guitest::Pump();
        }
        Log.clear();
        Press(S.Key, S.Shift, S.Focus);
        EXPECT_EQ(FocusedName(), S.Focus);
        std::string Checked;
        for (TsfSkinCheckRadioBox* B : {r1, r2, r3, r4})
            if (B->Checked()) Checked += UTF8Encode(B->Caption());
        EXPECT_EQ(Checked, S.Checked);
        EXPECT_EQ(Log, S.Clicks);
    }
    // A check box leaves the arrows to the form: they move to the neighbour
    // Tab reaches, the group's checked box (not the unchecked one beside it,
    // which Tab skips), checking nothing.
    y->SetFocus();
    Log.clear();
    Press(VK_UP, false, "2");
    EXPECT_EQ(FocusedName(), "2");
    EXPECT_EQ(Log, "");
    // And forwards round the end to the first box.
    y->SetFocus();
    Press(VK_DOWN, false, "x");
    EXPECT_EQ(FocusedName(), "x");
    EXPECT_EQ(Log, "");
}
