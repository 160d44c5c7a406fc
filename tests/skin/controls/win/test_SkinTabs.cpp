#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinTabs.h"

using namespace skintest;

namespace {

// Colours of the test skin's pieces.
constexpr TColor FrameC = 0x00FF00;   // the frame's border
constexpr TColor ClientC = 0x808000;  // the client tile
constexpr TColor TabC = 0x0000FF;     // an unselected tab
constexpr TColor ActiveC = 0xFF0000;  // the selected tab
constexpr TColor StripC = 0x00FFFF;   // the strip's tile
constexpr TColor CloseC = 0x000080;   // the close button

// A tab description with 22-pixel tabs, a 24-pixel selected tab, a frame of
// borders 2 and a 13-pixel close button.
struct TabSkin {
    TTestSkin S;
    TsfDataSkinTabControl* D;
    TabSkin()
    {
        const Integer P = S.AddPicture(200, 80, ClientC);
        S.FillRect(P, {0, 0, 59, 52}, FrameC);
        S.FillRect(P, {2, 2, 57, 50}, ClientC);
        S.FillRect(P, {60, 0, 100, 22}, TabC);
        S.FillRect(P, {100, 0, 140, 24}, ActiveC);
        S.FillRect(P, {0, 60, 10, 70}, StripC);
        S.FillRect(P, {150, 0, 163, 13}, CloseC);
        D = S.Add<TsfDataSkinTabControl>(u"tab");
        D->PictureIndex = P;
        D->SkinRect = {0, 0, 59, 52};
        D->ClRect = {2, 2, 57, 50};
        D->LTPoint = {2, 2};
        D->RTPoint = {57, 2};
        D->LBPoint = {2, 50};
        D->RBPoint = {57, 50};
        D->TabRect = {60, 0, 100, 22};
        D->ActiveTabRect = {100, 0, 140, 24};
        D->TabsBGRect = {0, 60, 10, 70};
        D->TabLeftOffset = D->TabRightOffset = 3;
        D->CloseButtonRect = {150, 0, 163, 13};
    }
};

// A control that shows what lies behind it.
class TSeeThrough : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override { DrawParentBackground(this, Canvas()); }
};

class SkinTabsTest : public SkinFormTest {
protected:
    TsfSkinTabControl* NewTabControl(TForm* Form, Integer W, Integer H, Integer Count)
    {
        auto* T = new TsfSkinTabControl(Form);
        T->SetParent(Form);
        T->SetBounds(10, 10, W, H);
        for (Integer i = 0; i < Count; ++i) T->Tabs()->Add(u"Tab " + IntToStr(i));
        return T;
    }
    TsfSkinPageControl* NewPageControl(TForm* Form, Integer W, Integer H, Integer Count)
    {
        auto* P = new TsfSkinPageControl(Form);
        P->SetParent(Form);
        P->SetBounds(10, 10, W, H);
        for (Integer i = 0; i < Count; ++i) {
            auto* S = new TsfSkinTabSheet(Form);
            S->SetPageControl(P);
            S->SetCaption(u"Page " + IntToStr(i));
        }
        if (Count) P->SetActivePageIndex(0);
        return P;
    }
    // Clicks at a client point of C through real input.
    void Click(TControl* C, TPoint P)
    {
        guitest::MovePointer(C->ClientToScreen(P));
        guitest::LeftButton(true);
        guitest::Pump();
        guitest::LeftButton(false);
        guitest::Pump();
    }
};

}  // namespace

TEST_F(SkinTabsTest, SelectedTabReachesTwoPixelsIntoTheFrame)
{
    TabSkin Skin;
    TForm* Form = NewForm(100, 100, 340, 200);
    for (bool Page : {false, true}) {
        TWinControl* C = nullptr;
        if (Page) {
            auto* P = NewPageControl(Form, 300, 150, 3);
            P->SetSkinData(Skin.S.SD.get());
            C = P;
        } else {
            auto* T = NewTabControl(Form, 300, 150, 3);
            T->SetTabIndex(0);
            T->SetSkinData(Skin.S.SD.get());
            C = T;
        }
        ShowAndWait(Form);
        auto* Tabs = dynamic_cast<TCustomTabControl*>(C);
        const TRect Sel = Tabs->TabRect(0), Other = Tabs->TabRect(1);
        EXPECT_EQ(Sel.Height(), 22);
        auto Dib = CaptureControl(C);
        SaveScreenshot(C, Page ? u"Tabs_TestSkinPage" : u"Tabs_TestSkinTab");
        const Integer SX = Sel.Left + 1, OX = Other.Left + Other.Width() / 2;
        // The selected tab covers its item rectangle and 2 pixels below it, over the frame.
        for (Integer y = Sel.Top; y < Sel.Bottom + 2; ++y) EXPECT_EQ(Dib->Pixel(SX, y), ScreenRGB(ActiveC)) << y;
        EXPECT_NE(Dib->Pixel(SX, Sel.Bottom + 2), ScreenRGB(ActiveC));
        // An unselected tab keeps to its item rectangle; the frame shows below it.
        EXPECT_EQ(Dib->Pixel(OX, Other.Top + 1), ScreenRGB(TabC));
        const TRect D = Tabs->DisplayRect();
        EXPECT_EQ(Dib->Pixel(OX, D.Top - 1), ScreenRGB(FrameC));
        EXPECT_EQ(Dib->Pixel(C->Width() - 1, D.Top + 10), ScreenRGB(FrameC));
        // The strip right of the tabs shows the strip's tile.
        EXPECT_EQ(Dib->Pixel(C->Width() - 5, Sel.Top + 2), ScreenRGB(StripC));
        delete C;
    }
}

TEST_F(SkinTabsTest, TabsThatDoNotFitGetTheSkinnedScroller)
{
    TForm* Form = NewForm(100, 100, 700, 200);
    auto* P = NewPageControl(Form, 60 * 7 + 15, 150, 10);
    P->SetTabWidth(60);
    ShowAndWait(Form);
    P->SetBounds(10, 10, 60 * 7 + 14, 150);  // a size change brings the scroller up to date
    guitest::Pump();
    ASSERT_NE(P->SkinUpDown(), nullptr);
    EXPECT_EQ(P->SkinUpDown()->Max(), 3);
    EXPECT_EQ(FindWindowExW(P->Handle(), nullptr, UPDOWN_CLASSW, nullptr), nullptr);
    EXPECT_EQ(P->SkinUpDown()->Left() + P->SkinUpDown()->Width(), P->Width());
    // Moving it scrolls the row: tabs leave at the left (how many per step is the platform's count).
    P->SkinUpDown()->SetPosition(2);
    guitest::Pump();
    EXPECT_EQ(P->SkinUpDown()->Position(), 2);
    EXPECT_LE(P->TabRect(0).Right, 0);
    EXPECT_GT(P->TabRect(3).Right, 0);
    // Wide enough for all: the scroller goes.
    P->SetBounds(10, 10, 680, 150);
    guitest::Pump();
    EXPECT_EQ(P->SkinUpDown(), nullptr);
    EXPECT_EQ(FindWindowExW(P->Handle(), nullptr, UPDOWN_CLASSW, nullptr), nullptr);
}

// Counts the platform's scroll arrows made on this thread while it lives.
class TArrowsMade {
public:
    TArrowsMade() { FHook = SetWindowsHookExW(WH_CBT, Proc, nullptr, GetCurrentThreadId()); }
    ~TArrowsMade() { UnhookWindowsHookEx(FHook); }
    int Count() const { return FCount; }

private:
    static LRESULT CALLBACK Proc(int Code, WPARAM W, LPARAM L)
    {
        wchar_t Name[64] = {};
        if (Code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(W), Name, 64) &&
            std::wstring(Name) == UPDOWN_CLASSW)
            ++FCount;
        return CallNextHookEx(nullptr, Code, W, L);
    }
    HHOOK FHook;
    static inline int FCount = 0;
};

// Tabs whose row fits make no platform arrows on their way in: the platform
// laid them out at its own minimum width first, made its arrows and the
// skinned control destroyed them at once (a window made and freed for nothing).
TEST_F(SkinTabsTest, ARowThatFitsMakesNoPlatformArrows)
{
    struct TCase {
        Integer W;
        std::vector<const char16_t*> Captions;
    };
    const TCase Cases[] = {{100, {u"One", u"Two"}}, {216, {u"Basic", u"Stylized", u"Color", u"Scene"}}};
    for (const TCase& C : Cases) {
        TForm* Form = NewForm(100, 100, 300, 120);
        TArrowsMade Arrows;
        const int Before = Arrows.Count();
        auto* T = new TsfSkinTabControl(Form);
        T->SetParent(Form);
        for (const char16_t* Caption : C.Captions) T->Tabs()->Add(Caption);
        T->SetBounds(10, 10, C.W, 50);
        ShowAndWait(Form);
        EXPECT_EQ(Arrows.Count() - Before, 0) << C.W;
        EXPECT_EQ(T->SkinUpDown(), nullptr) << C.W;
        EXPECT_LE(T->GetItemRect(Integer(C.Captions.size()) - 1).Right, T->Width()) << C.W;
        Forget(Form);
        delete Form;
    }
}

TEST_F(SkinTabsTest, TheClickedTabsCloseButtonClosesThatTab)
{
    TabSkin Skin;
    TForm* Form = NewForm(100, 100, 500, 200);
    auto* T = NewTabControl(Form, 460, 150, 4);
    T->SetTabIndex(0);
    T->SetShowCloseButtons(true);
    T->SetSkinData(Skin.S.SD.get());
    EXPECT_EQ(T->CloseSize(), 13);
    std::vector<Integer> Asked;
    int After = 0;
    T->OnClose = [&](Integer Index, bool&) { Asked.push_back(Index); };
    T->OnAfterClose = [&](TObject*) { ++After; };
    auto* P = NewPageControl(Form, 460, 150, 4);
    P->SetTop(170);
    P->SetShowCloseButtons(true);
    P->SetSkinData(Skin.S.SD.get());
    Form->SetClientHeight(340);
    ShowAndWait(Form);
    // Tab control: the button of tab 2 (not the selected one).
    TRect Item = T->TabRect(2);
    guitest::MovePointer(T->ClientToScreen({Item.Left + 3, Item.Top + 5}));
    TRect B = T->CloseStates().Count() > 2 ? const_cast<TsfTabCloseStates&>(T->CloseStates()).At(2)->R : TRect{};
    ASSERT_FALSE(IsEmptyRect(B));
    EXPECT_EQ(B.Width(), 13);
    auto Dib = CaptureControl(T);
    EXPECT_EQ(Dib->Pixel(Item.Left + B.Left + 6, Item.Top + B.Top + 6), ScreenRGB(CloseC));
    Click(T, {Item.Left + B.Left + 6, Item.Top + B.Top + 6});
    ASSERT_EQ(Asked, std::vector<Integer>{2});
    EXPECT_EQ(After, 1);
    ASSERT_EQ(T->Tabs()->Count(), 3);
    EXPECT_EQ(T->Tabs()->Strings(2), u"Tab 3");
    EXPECT_EQ(T->Tabs()->Strings(0), u"Tab 0");
    // Page control: page 2's button hides page 2; page 0 stays active.
    Item = P->TabRect(2);
    guitest::MovePointer(P->ClientToScreen({Item.Left + 3, Item.Top + 5}));
    B = dynamic_cast<TsfSkinTabSheet*>(P->Pages(2))->CloseState.R;
    ASSERT_FALSE(IsEmptyRect(B));
    Click(P, {Item.Left + B.Left + 6, Item.Top + B.Top + 6});
    EXPECT_FALSE(P->Pages(2)->TabVisible());
    EXPECT_TRUE(P->Pages(1)->TabVisible());
    EXPECT_TRUE(P->Pages(3)->TabVisible());
}

TEST_F(SkinTabsTest, CloseButtonsServeThreeHundredTabs)
{
    TForm* Form = NewForm(100, 100, 500, 200);
    auto* T = NewTabControl(Form, 460, 150, 300);
    T->SetShowCloseButtons(true);
    T->SetTabIndex(299);
    ShowAndWait(Form);
    CaptureControl(T);
    ASSERT_GE(T->CloseStates().Count(), 300);
    auto& States = const_cast<TsfTabCloseStates&>(T->CloseStates());
    EXPECT_FALSE(IsEmptyRect(States.At(299)->R));
    EXPECT_EQ(States.At(299)->R.Width(), 14);
    // Switching them on again starts every state afresh.
    States.At(280)->Down = true;
    T->SetShowCloseButtons(true);
    EXPECT_FALSE(States.At(280)->Down);
}

TEST_F(SkinTabsTest, CentredRowStartsAtHalfTheRestAndStillSelects)
{
    TForm* Form = NewForm(100, 100, 440, 200);
    auto* P = NewPageControl(Form, 400, 150, 3);
    P->SetTabWidth(80);
    ShowAndWait(Form);
    const TRect Plain = P->TabRect(1);
    P->SetTabsInCenter(true);
    EXPECT_TRUE(P->TabsInCenter());
    EXPECT_TRUE(P->TabsBGTransparent());
    EXPECT_EQ(P->CalcTabsStart(), 80);
    const TRect Centred = P->TabRect(1);
    EXPECT_EQ(Centred.Left - Plain.Left, 80);
    Click(P, {Centred.Left + 40, Centred.Top + Centred.Height() / 2});
    EXPECT_EQ(P->ActivePage(), P->Pages(1));
    // Varying widths cannot be centred.
    P->SetTabsInCenter(false);
    P->SetTabWidth(0);
    P->SetTabsInCenter(true);
    EXPECT_FALSE(P->TabsInCenter());
}

TEST_F(SkinTabsTest, SeeThroughChildShowsExactlyThePaintedBackground)
{
    TabSkin Skin;
    // A background picture with a pattern that tells places apart.
    const Integer BG = Skin.S.AddPicture(64, 48, 0);
    for (Integer y = 0; y < 48; y += 4)
        for (Integer x = 0; x < 64; x += 4) Skin.S.FillRect(BG, {x, y, x + 4, y + 4}, TColor((x * 4) | (y * 5) << 8));
    Skin.D->BGPictureIndex = BG;
    TForm* Form = NewForm(100, 100, 340, 200);
    auto* T = NewTabControl(Form, 300, 150, 3);
    T->SetSkinData(Skin.S.SD.get());
    auto* Child = new TSeeThrough(T);
    Child->SetParent(T);
    Child->SetBounds(37, 50, 90, 60);
    ShowAndWait(Form);
    auto Shown = CaptureControl(Child);
    guitest::TDib Painted(T->Width(), T->Height());
    T->PaintBG(Painted.DC());
    GdiFlush();
    for (Integer y = 0; y < Child->Height(); ++y)
        for (Integer x = 0; x < Child->Width(); ++x)
            ASSERT_EQ(Shown->Pixel(x, y), Painted.Pixel(Child->Left() + x, Child->Top() + y)) << x << "," << y;
    // Without a skin: plain face colour.
    T->SetSkinData(nullptr);
    guitest::TDib Plain(T->Width(), T->Height());
    T->PaintBG(Plain.DC());
    GdiFlush();
    EXPECT_EQ(Plain.Pixel(5, 5), ScreenRGB(clBtnFace));
}

TEST_F(SkinTabsTest, PageControlHidesTabsAndBorderAndOffsetsItsRow)
{
    TForm* Form = NewForm(100, 100, 440, 200);
    auto* P = NewPageControl(Form, 400, 150, 3);
    P->SetTabPosition(tpBottom);
    ShowAndWait(Form);
    const TRect Before = P->TabRect(0);
    // Twice hidden, once shown: the tabs come back where they were.
    P->HideTabs();
    EXPECT_EQ(P->TabPosition(), tpBottom);
    P->HideTabs();
    P->ShowTabs();
    EXPECT_FALSE(P->HideTabsState());
    EXPECT_EQ(P->TabPosition(), tpBottom);
    EXPECT_EQ(P->TabRect(0), Before);
    // No border and no tabs: the active sheet covers the control from y = -2.
    P->HideBorderAndTabs();
    guitest::Pump();
    EXPECT_EQ(P->ActivePage()->Top(), -2);
    EXPECT_EQ(P->ActivePage()->Top() + P->ActivePage()->Height(), P->Height());
    P->ShowBorderAndTabs();
    // An offset row: tabs on top on one row, strip see-through, the first tab 30 further right.
    P->SetMultiLine(true);
    P->SetTabsOffset(30);
    EXPECT_EQ(P->TabPosition(), tpTop);
    EXPECT_FALSE(P->MultiLine());
    EXPECT_TRUE(P->TabsBGTransparent());
    const TRect Shifted = P->TabRect(0);
    P->SetTabsOffset(0);
    EXPECT_EQ(Shifted.Left - P->TabRect(0).Left, 30);
    P->SetTabsOffset(30);
    P->SetActivePageIndex(2);
    Click(P, {Shifted.Left + 5, Shifted.Top + Shifted.Height() / 2});
    EXPECT_EQ(P->ActivePage(), P->Pages(0));
    // Page switching skips pages whose tab is hidden and stops at the ends.
    P->Pages(1)->SetTabVisible(false);
    P->ActivateNextPage();
    EXPECT_EQ(P->ActivePage(), P->Pages(2));
    P->ActivateNextPage();
    EXPECT_EQ(P->ActivePage(), P->Pages(2));
    P->ActivatePriorPage();
    EXPECT_EQ(P->ActivePage(), P->Pages(0));
}

TEST_F(SkinTabsTest, RefusedCloseKeepsThePageAndFreeOnCloseFreesIt)
{
    TabSkin Skin;
    TForm* Form = NewForm(100, 100, 440, 200);
    auto* P = NewPageControl(Form, 400, 150, 3);
    P->SetShowCloseButtons(true);
    P->SetSkinData(Skin.S.SD.get());
    // The room handed to the platform: 1 pixel, then the skin's 13-pixel button.
    EXPECT_EQ(P->TempImages()->Width(), 14);
    P->SetFreeOnClose(true);
    bool Allow = false;
    int After = 0;
    P->OnClose = [&](TObject*, bool& CanClose) { CanClose = Allow; };
    P->OnAfterClose = [&](TObject*) { ++After; };
    ShowAndWait(Form);
    auto ClickButton = [&](Integer Pos) {
        const TRect Item = P->TabRect(Pos);
        guitest::MovePointer(P->ClientToScreen({Item.Left + 3, Item.Top + 5}));
        TTabSheet* Page = nullptr;
        for (Integer i = 0, n = 0; i < P->PageCount(); ++i)
            if (P->Pages(i)->TabVisible() && n++ == Pos) Page = P->Pages(i);
        const TRect B = dynamic_cast<TsfSkinTabSheet*>(Page)->CloseState.R;
        ASSERT_FALSE(IsEmptyRect(B));
        Click(P, {Item.Left + B.Left + 6, Item.Top + B.Top + 6});
    };
    ClickButton(1);
    EXPECT_EQ(P->PageCount(), 3);
    EXPECT_EQ(After, 0);
    Allow = true;
    ClickButton(1);
    EXPECT_EQ(P->PageCount(), 2);
    EXPECT_EQ(After, 1);
    EXPECT_EQ(P->Pages(1)->Caption(), u"Page 2");
}

// In the built-in look and in each skin, the tabs of a page control and of a
// tab control with close buttons show their captions whole, in the
// control's font (kept as screenshots too). The tabs have a fixed width, so
// that taking the captions away moves nothing else.
TEST_F(SkinTabsTest, CaptionsInTheirFontInTheFourSkins)
{
    const char16_t* Looks[] = {u"none", SkinNames[0], SkinNames[1], SkinNames[2], SkinNames[3]};
    for (const char16_t* Look : Looks) {
        const std::string Name = UTF8Encode(Look);
        TForm* Form = NewForm(100, 100, 640, 220);
        TsfSkinData* SD = String(Look) == u"none" ? nullptr : Skin(Look);
        auto* P = NewPageControl(Form, 300, 190, 4);
        P->SetActivePageIndex(1);
        P->SetTabWidth(68);
        auto* T = NewTabControl(Form, 300, 190, 3);
        T->SetLeft(320);
        T->SetTabIndex(0);
        T->SetShowCloseButtons(true);
        T->SetTabWidth(90);
        if (SD) {
            P->SetSkinData(SD);
            T->SetSkinData(SD);
        }
        ShowAndWait(Form);
        guitest::Pump();
        SaveScreenshot(ScreenRect(Form), String(u"Tabs_") + Look);
        // Each tab's box in the form's client area, and its caption.
        auto Tabs = [&] {
            std::vector<TCaptionShown> List;
            for (Integer I = 0; I < 4; ++I) {
                const TRect R = P->GetItemRect(I);
                List.push_back({{P->Left() + R.Left, P->Top() + R.Top, P->Left() + R.Right, P->Top() + R.Bottom},
                                P->Pages(I)->Caption(), P->Font(), Name + ": the page control's tab"});
            }
            for (Integer I = 0; I < 3; ++I) {
                const TRect R = T->GetItemRect(I);
                List.push_back({{T->Left() + R.Left, T->Top() + R.Top, T->Left() + R.Right, T->Top() + R.Bottom},
                                T->Tabs()->Strings(I), T->Font(), Name + ": the tab control's tab"});
            }
            return List;
        };
        const auto Shown = Tabs();
        ExpectCaptions(Form, Shown, [&] {
            for (Integer I = 0; I < 4; ++I) P->Pages(I)->SetCaption(u"");
            for (Integer I = 0; I < 3; ++I) T->Tabs()->SetStrings(I, u"");
        });
        const auto Blank = Tabs();
        for (size_t I = 0; I < Shown.size(); ++I)
            EXPECT_EQ(Blank[I].Box, Shown[I].Box) << Name << ": tab " << I << " moved without its caption";
        Forget(Form);
        delete Form;
    }
}

// Tabs on each side in the built-in skin: a lying tab's close button lands at
// the top of a standing tab on the left and at the bottom on the right.
TEST_F(SkinTabsTest, TabsOnEverySideWithTheirCloseButtons)
{
    const TTabPosition Sides[] = {tpTop, tpBottom, tpLeft, tpRight};
    const char16_t* Names[] = {u"Top", u"Bottom", u"Left", u"Right"};
    for (Integer i = 0; i < 4; ++i) {
        TForm* Form = NewForm(100, 100, 340, 240);
        auto* T = NewTabControl(Form, 300, 200, 3);
        T->SetTabPosition(Sides[i]);
        T->SetTabIndex(1);
        T->SetShowCloseButtons(true);
        T->SetSkinData(Skin(SkinNames[0]));
        ShowAndWait(Form);
        SaveScreenshot(T, String(u"Tabs_Side") + Names[i]);
        const TRect Item = T->TabRect(0);
        const TRect B = const_cast<TsfTabCloseStates&>(T->CloseStates()).At(0)->R;
        ASSERT_FALSE(IsEmptyRect(B)) << i;
        EXPECT_EQ(T->SkinUpDown(), nullptr) << i;  // every tab fits
        if (Sides[i] == tpLeft) EXPECT_LT(B.Bottom, Item.Height() / 2);
        if (Sides[i] == tpRight) EXPECT_GT(B.Top, Item.Height() / 2);
        if (Sides[i] == tpTop || Sides[i] == tpBottom) EXPECT_GT(B.Left, Item.Width() / 2);
    }
}

namespace {

// A windowed child that counts the background-changed messages it gets.
class TBackgroundListener : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Changes = 0;

protected:
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_PARENTBGCHANGED) ++Changes;
        TCustomControl::Dispatch(Message);
    }
};

}  // namespace

TEST_F(SkinTabsTest, TabControlImagesAndStretchedBackgroundNotice)
{
    TabSkin Skin;
    Skin.D->StretchEffect = true;
    TForm* Form = NewForm(100, 100, 440, 220);
    auto* T = NewTabControl(Form, 400, 150, 4);
    T->SetTabIndex(0);
    TImageList Images(Form);
    Images.SetSize(8, 8);
    for (Integer i = 0; i < 3; ++i) {
        TBitmap B;
        B.SetSize(8, 8);
        B.Canvas()->Brush()->SetColor(0x00C000);
        B.Canvas()->FillRect({0, 0, 8, 8});
        Images.Add(&B);
    }
    T->SetImages(&Images);
    T->SetSkinData(Skin.S.SD.get());
    auto* Child = new TBackgroundListener(T);
    Child->SetParent(T);
    Child->SetBounds(20, 60, 50, 30);
    ShowAndWait(Form);
    // Tabs 0 to 2 show an image, tab 3 only its caption.
    auto Dib = CaptureControl(T);
    auto HasImage = [&](Integer Tab) {
        const TRect R = T->TabRect(Tab);
        for (Integer y = R.Top; y < R.Bottom; ++y)
            for (Integer x = R.Left; x < R.Right; ++x)
                if (Dib->Pixel(x, y) == ScreenRGB(0x00C000)) return true;
        return false;
    };
    EXPECT_TRUE(HasImage(0));
    EXPECT_TRUE(HasImage(2));
    EXPECT_FALSE(HasImage(3));
    // The background stretches: each size change tells the windowed child once.
    const int Before = Child->Changes;
    T->SetBounds(10, 10, 380, 150);
    guitest::Pump();
    EXPECT_EQ(Child->Changes, Before + 1);
}

// A close button pressed, dragged over the next tab and out of the control and
// released there is not left down: hovering it again shows it hot, never
// pressed. Both controls, the button of
// the selected tab and of another one.
TEST_F(SkinTabsTest, CloseButtonReleasedOutsideTheControlIsNotLeftDown)
{
    constexpr TColor HotC = 0x00C0C0, DownC = 0xC000C0;
    TabSkin Skin;
    Skin.S.FillRect(Skin.D->PictureIndex, {165, 0, 178, 13}, HotC);
    Skin.S.FillRect(Skin.D->PictureIndex, {180, 0, 193, 13}, DownC);
    Skin.D->CloseButtonActiveRect = {165, 0, 178, 13};
    Skin.D->CloseButtonDownRect = {180, 0, 193, 13};
    TForm* Form = NewForm(100, 100, 500, 360);
    auto* T = NewTabControl(Form, 460, 150, 4);
    T->SetTabIndex(0);
    T->SetShowCloseButtons(true);
    T->SetSkinData(Skin.S.SD.get());
    auto* P = NewPageControl(Form, 460, 150, 4);
    P->SetTop(170);
    P->SetShowCloseButtons(true);
    P->SetSkinData(Skin.S.SD.get());
    int Closes = 0;
    T->OnClose = [&](Integer, bool&) { ++Closes; };
    P->OnClose = [&](TObject*, bool&) { ++Closes; };
    ShowAndWait(Form);
    struct Case {
        TWinControl* C;
        Integer Tab;
        std::function<TsfCBButtonX*()> State;
    };
    const Case Cases[] = {
        {T, 2, [&] { return const_cast<TsfTabCloseStates&>(T->CloseStates()).At(2); }},
        {T, 0, [&] { return const_cast<TsfTabCloseStates&>(T->CloseStates()).At(0); }},
        {P, 2, [&] { return &dynamic_cast<TsfSkinTabSheet*>(P->Pages(2))->CloseState; }},
        {P, 0, [&] { return &dynamic_cast<TsfSkinTabSheet*>(P->Pages(0))->CloseState; }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.C == T ? "tab control, tab " : "page control, tab ") + std::to_string(C.Tab));
        const TRect Item = C.C == T ? T->TabRect(C.Tab) : P->TabRect(C.Tab);
        guitest::MovePointer(C.C->ClientToScreen({Item.Left + 3, Item.Top + 5}));
        const TRect B = C.State()->R;
        ASSERT_FALSE(IsEmptyRect(B));
        const TPoint Button = C.C->ClientToScreen({Item.Left + B.Left + 6, Item.Top + B.Top + 6});
        // The button's pixel once the screen shows Want, or what it shows instead.
        auto ButtonPixel = [&](DWORD Want) {
            DWORD Seen = 0;
            guitest::PumpUntilShown([&] {
                Seen = guitest::CaptureScreen({Button.X, Button.Y, Button.X + 1, Button.Y + 1})->Pixel(0, 0);
                return Seen == Want;
            });
            return Seen;
        };
        guitest::MovePointer(Button);
        EXPECT_EQ(ButtonPixel(ScreenRGB(HotC)), ScreenRGB(HotC));
        guitest::LeftButton(true);
        guitest::Pump();
        EXPECT_EQ(ButtonPixel(ScreenRGB(DownC)), ScreenRGB(DownC));
        // Over the next tab, then out of the control (the captured mouse still
        // reports to it), released there.
        const TRect Next = C.C == T ? T->TabRect(C.Tab + 1) : P->TabRect(C.Tab + 1);
        guitest::MovePointer(C.C->ClientToScreen({Next.Left + 3, Next.Top + 5}));
        guitest::MovePointer(Form->ClientToScreen({480, 345}));
        guitest::LeftButton(false);
        guitest::Pump();
        EXPECT_EQ(ButtonPixel(ScreenRGB(CloseC)), ScreenRGB(CloseC));
        EXPECT_FALSE(C.State()->Down);
        guitest::MovePointer(Button);
        EXPECT_EQ(ButtonPixel(ScreenRGB(HotC)), ScreenRGB(HotC));
        guitest::MovePointer(Form->ClientToScreen({480, 345}));
        EXPECT_EQ(ButtonPixel(ScreenRGB(CloseC)), ScreenRGB(CloseC));
    }
    EXPECT_EQ(Closes, 0);
}

// Tabs sized by their captions (no fixed width), in the built-in look and in
// every skin: a tab is its caption and its margins, so the preset panel's
// four tabs fit its 216-pixel row and the last one is drawn whole, not cut
// by the scroller (the platform's minimum tab width made each 54 wide).
TEST_F(SkinTabsTest, TabsSizedByTheirCaptionsHoldThemWholeInARowThatFits)
{
    const char16_t* Looks[] = {u"none", SkinNames[0], SkinNames[1], SkinNames[2], SkinNames[3]};
    const char16_t* Captions[] = {u"Basic", u"Stylized", u"Color", u"Scene"};
    for (const char16_t* Look : Looks) {
        const std::string Name = UTF8Encode(Look);
        TForm* Form = NewForm(100, 100, 300, 80);
        auto* T = new TsfSkinTabControl(Form);
        T->SetParent(Form);
        T->SetBounds(10, 10, 216, 24);
        for (const char16_t* C : Captions) T->Tabs()->Add(C);
        T->SetTabIndex(0);
        if (String(Look) != u"none") T->SetSkinData(Skin(Look));
        ShowAndWait(Form);
        SaveScreenshot(ScreenRect(Form), String(u"Tabs_ByCaption_") + Look);
        EXPECT_EQ(T->SkinUpDown(), nullptr) << Name << ": the tabs do not fit their row";
        std::vector<TCaptionShown> Shown;
        for (Integer I = 0; I < 4; ++I) {
            const TRect R = T->GetItemRect(I);
            EXPECT_LE(R.Right, T->Width()) << Name << ": tab " << I << " runs past the control";
            Shown.push_back({{T->Left() + R.Left, T->Top() + R.Top, T->Left() + R.Right, T->Top() + R.Bottom},
                             T->Tabs()->Strings(I), T->Font(), Name + ": the tab"});
        }
        // The same tabs drawn without their captions: the geometry stays.
        ExpectCaptions(Form, Shown, [&] {
            T->OnDrawSkinTab = [](Integer, const TRect&, bool, bool, TCanvas*) {};
            T->Invalidate();
            UpdateWindow(T->Handle());
            guitest::Pump();
        });
        Forget(Form);
        delete Form;
    }
}

// The selected tab of the built-in look shows whether the control has the
// keyboard focus; the control keeps that from its focus messages, so the look
// must follow the focus as Tab and clicks move it in and out.
TEST_F(SkinTabsTest, SelectedTabFollowsTheFocusInAndOut)
{
    TForm* Form = NewForm(100, 100, 420, 140);
    auto* T = NewTabControl(Form, 300, 80, 3);
    T->SetTabIndex(0);
    // An edit takes the focus when clicked (a tab need not).
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(320, 10, 80, 22);
    ShowAndWait(Form);
    // Inside the selected tab's one-pixel frame: the focused or the plain fill.
    auto Fill = [&] {
        const TRect Item = T->TabRect(T->TabIndex());
        return CaptureControl(T)->Pixel(Item.Left + 3, Item.Top + 3);
    };
    auto Shows = [&](bool Focused) {
        return guitest::PumpUntilShown([&] { return Fill() == ScreenRGB(Focused ? 0xB59385 : 0xD2BDB6); });
    };
    Click(Other, {20, 10});
    ASSERT_FALSE(T->Focused());
    EXPECT_TRUE(Shows(false));
    // The second tab by a click, then the focus in by Tab and out again.
    const TRect Second = T->TabRect(1);
    Click(T, {Second.Left + 4, Second.Top + 4});
    EXPECT_EQ(T->TabIndex(), 1);
    if (!T->Focused()) {
        // A click on a tab need not take the focus: Tab brings it.
        INPUT Keys[2] = {};
        for (INPUT& K : Keys) {
            K.type = INPUT_KEYBOARD;
            K.ki.wVk = VK_TAB;
        }
        Keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, Keys, sizeof(INPUT));
        ASSERT_TRUE(guitest::PumpUntil([&] { return T->Focused(); }));
    }
    EXPECT_TRUE(Shows(true)) << "the focused control's tab looks unfocused";
    Click(Other, {20, 10});
    ASSERT_FALSE(T->Focused());
    EXPECT_TRUE(Shows(false)) << "the tab kept the focus look after the focus left";
}
