#include <gtest/gtest.h>

#include "framework/controls/win/HandleCount.h"
#include "skin/controls/SkinControlTestEnv.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinExCtrls.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTabs.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/SkinTreeView.h"

#include <functional>

using namespace skintest;

namespace {

// A windowed and a windowless control that count their paints and show
// what the tests look at.
class TWinCtrl : public TsfSkinCustomControl {
public:
    using TsfSkinCustomControl::TsfSkinCustomControl;
    int Paints = 0;
    int BackgroundChanges = 0;  // WM_PARENTBGCHANGED received
    void SetForceBackground(bool Value) { FForceBackground = Value; }
    bool HasRegion() const { return HasWindowRegion(); }

protected:
    void CheckParentBackground() override
    {
        ++BackgroundChanges;
        TsfSkinCustomControl::CheckParentBackground();
    }
    void Paint() override
    {
        ++Paints;
        TsfSkinCustomControl::Paint();
    }
};

class TGraphicCtrl : public TsfGraphicSkinCustomControl {
public:
    using TsfGraphicSkinCustomControl::TsfGraphicSkinCustomControl;
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        TsfGraphicSkinCustomControl::Paint();
    }
};

// A skin with one description of each resize mode over a blue picture; the
// nine-slice one has a mask (black, but a white 4 x 4 top-left corner).
// Variant 1 has other sizes and no mask, so switching changes everything.
std::unique_ptr<TsfSkinData> MakeSkin(int Variant = 0)
{
    TTestSkin s;
    const Integer d = Variant ? 6 : 0;
    const Integer pic = s.AddPicture(40 + d, 20 + d, clBlue);
    Integer mask = -1;
    // Variant 2: a mask that keeps every pixel.
    if (Variant == 0 || Variant == 2) {
        mask = s.AddPicture(40, 20, clBlack);
        if (Variant == 0) s.FillRect(mask, {0, 0, 4, 4}, clWhite);
    }
    auto add = [&](const String& Name, TRect SkinRect, TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect Cl) {
        auto* c = s.Add<TsfDataSkinCustomControl>(Name);
        c->PictureIndex = pic;
        c->SkinRect = SkinRect;
        c->LTPoint = LT;
        c->RTPoint = RT;
        c->LBPoint = LB;
        c->RBPoint = RB;
        c->ClRect = Cl;
        return c;
    };
    add(u"fixed", {0, 0, 30 + d, 16 + d}, {}, {}, {}, {}, {});
    add(u"hbar", {0, 0, 40 + d, 20 + d}, {5, 10}, {35, 10}, {}, {}, {5, 3, 35, 17});
    add(u"vbar", {0, 0, 40 + d, 20 + d}, {10, 5}, {}, {10, 15}, {}, {3, 5, 37, 15});
    add(u"nine", {0, 0, 40, 20}, {5, 5}, {35, 5}, {5, 15}, {35, 15}, {5, 5, 35, 15})->MaskPictureIndex = mask;
    // A nine-slice description whose client rectangle has no area.
    add(u"noclient", {0, 0, 40, 20}, {5, 5}, {35, 5}, {5, 15}, {35, 15}, {5, 5, 5, 15});
    s.Add<TsfDataSkinBevel>(u"other");
    return std::move(s.SD);
}

class SkinCtrlsTest : public SkinFormTest {
protected:
    TForm* Form()
    {
        if (!FForm) {
            FForm = NewForm(100, 100, 300, 200);
            FForm->SetColor(clRed);
        }
        return FForm;
    }
    template <class T>
    T* NewCtrl(const String& Name, TsfSkinData* SD, TRect R = {10, 10, 80, 60})
    {
        auto* c = new T(Form());
        c->SetParent(Form());
        c->SetSkinDataName(Name);
        c->SetBounds(R.Left, R.Top, R.Right, R.Bottom);  // R holds left, top, width, height
        c->SetSkinData(SD);
        return c;
    }

private:
    TForm* FForm = nullptr;
};

template <class T>
void ExpectSolid(T* C, DWORD Colour)
{
    auto px = CaptureControl(C);
    for (TPoint p : {TPoint{0, 0}, TPoint{C->Width() - 1, C->Height() - 1}, TPoint{C->Width() / 2, C->Height() / 2}})
        EXPECT_EQ(px->Pixel(p.X, p.Y), Colour) << UTF8Encode(C->ClassName()) << " at " << p.X << "," << p.Y;
}

}  // namespace

TEST_F(SkinCtrlsTest, NoSkinUnknownNameAndForeignDescriptionDrawTheBuiltInLook)
{
    auto skin = MakeSkin();
    auto* plain = NewCtrl<TWinCtrl>(u"fixed", nullptr, {10, 10, 60, 40});
    auto* unknown = NewCtrl<TWinCtrl>(u"no such description", skin.get(), {80, 10, 60, 40});
    auto* foreign = NewCtrl<TGraphicCtrl>(u"other", skin.get(), {150, 10, 60, 40});
    auto* empty = NewCtrl<TGraphicCtrl>(u"fixed", nullptr, {220, 10, 60, 40});
    TsfSkinData unloaded(nullptr);  // Empty
    empty->SetSkinData(&unloaded);
    ShowAndWait(Form());
    ExpectSolid(plain, ScreenRGB(clBtnFace));
    ExpectSolid(unknown, ScreenRGB(clBtnFace));
    ExpectSolid(foreign, ScreenRGB(clBtnFace));
    ExpectSolid(empty, ScreenRGB(clBtnFace));
    EXPECT_EQ(unknown->SkinIndex(), -1);
    EXPECT_EQ(foreign->SkinIndex(), 5);
    EXPECT_EQ(foreign->ResizeMode, 0);
    EXPECT_EQ(foreign->Width(), 60);  // a foreign description has no skin size to force
    EXPECT_EQ(empty->SkinIndex(), -1);

    // Without DrawDefault no look is drawn: the form shows nowhere, the
    // off-screen bitmap is copied as it is.
    plain->SetDrawDefault(false);
    auto px = CaptureControl(plain);
    EXPECT_NE(px->Pixel(5, 5), ScreenRGB(clBtnFace));
    empty->SetSkinData(nullptr);
}

TEST_F(SkinCtrlsTest, TheDescriptionFixesTheSizeByItsResizeMode)
{
    auto skin = MakeSkin();
    struct TCase {
        const char16_t* Name;
        Integer W, H;
    } cases[] = {
        {u"fixed", 30, 16},  // forced to the skin rectangle
        {u"hbar", 90, 20},   // keeps the skin height, the width follows
        {u"vbar", 40, 70},   // keeps the skin width
        {u"nine", 90, 70},   // any size
    };
    for (const auto& c : cases) {
        // Applied when the skin comes, and on every later size change.
        auto* w = NewCtrl<TWinCtrl>(c.Name, skin.get(), {10, 10, 90, 70});
        auto* g = NewCtrl<TGraphicCtrl>(c.Name, skin.get(), {10, 10, 90, 70});
        EXPECT_EQ(w->Width(), c.W) << UTF8Encode(c.Name);
        EXPECT_EQ(w->Height(), c.H) << UTF8Encode(c.Name);
        EXPECT_EQ(g->Width(), c.W) << UTF8Encode(c.Name);
        EXPECT_EQ(g->Height(), c.H) << UTF8Encode(c.Name);
        w->SetBounds(5, 5, 90, 70);
        g->SetBounds(5, 5, 90, 70);
        EXPECT_EQ(w->BoundsRect(), (TRect{5, 5, 5 + c.W, 5 + c.H})) << UTF8Encode(c.Name);
        EXPECT_EQ(g->BoundsRect(), (TRect{5, 5, 5 + c.W, 5 + c.H})) << UTF8Encode(c.Name);
        delete w;
        delete g;
    }
    // Without a description the default size is taken.
    auto* d = NewCtrl<TWinCtrl>(u"none", skin.get());
    d->SetDefaultWidth(33);
    d->SetDefaultHeight(22);
    EXPECT_EQ(d->BoundsRect(), (TRect{10, 10, 43, 32}));
}

TEST_F(SkinCtrlsTest, AlphaBlendValueMixesTheLookWithWhatLiesBehind)
{
    auto skin = MakeSkin();
    struct TCase {
        Byte Value;
        DWORD Colour;  // blue look over the red form
    } cases[] = {{255, 0x0000FF}, {0, 0xFF0000}};
    auto* w = NewCtrl<TWinCtrl>(u"nine", skin.get(), {10, 10, 60, 40});
    auto* g = NewCtrl<TGraphicCtrl>(u"nine", skin.get(), {100, 10, 60, 40});
    w->SetAlphaBlend(true);
    g->SetAlphaBlend(true);
    ShowAndWait(Form());
    for (const auto& c : cases) {
        w->SetAlphaBlendValue(c.Value);
        g->SetAlphaBlendValue(c.Value);
        auto pw = CaptureControl(w);
        auto pg = CaptureControl(g);
        EXPECT_EQ(pw->Pixel(30, 20), c.Colour) << int(c.Value);
        EXPECT_EQ(pg->Pixel(30, 20), c.Colour) << int(c.Value);
    }
    w->SetAlphaBlendValue(128);
    auto half = CaptureControl(w)->Pixel(30, 20);
    EXPECT_NEAR(int(half >> 16), 127, 2);
    EXPECT_NEAR(int(half & 0xFF), 128, 2);
}

TEST_F(SkinCtrlsTest, MaskRegionFollowsTheSizeAndGoesWithTheMask)
{
    auto skin = MakeSkin();
    auto other = MakeSkin(1);
    auto* c = NewCtrl<TWinCtrl>(u"nine", skin.get(), {10, 10, 80, 50});
    ShowAndWait(Form());
    auto regionAt = [&](POINT P) {
        TRegion r(TRect{0, 0, 1, 1});
        if (GetWindowRgn(c->Handle(), r) == ERROR) return -1;
        return PtInRegion(r, P.x, P.y) ? 1 : 0;
    };
    EXPECT_TRUE(c->HasRegion());
    EXPECT_EQ(regionAt({1, 1}), 0);    // the mask's white corner
    EXPECT_EQ(regionAt({79, 49}), 1);
    EXPECT_EQ(regionAt({100, 49}), 0);
    c->SetBounds(10, 10, 120, 50);
    EXPECT_EQ(regionAt({110, 40}), 1);
    // The same mask set again (the system frees the region it replaces).
    c->ChangeSkinData();
    EXPECT_EQ(regionAt({110, 40}), 1);
    // A skin without the mask removes the region.
    c->BeforeChangeSkinData();
    c->SetSkinData(other.get());
    EXPECT_FALSE(c->HasRegion());
    EXPECT_EQ(regionAt({1, 1}), -1);
    // A mask that keeps the whole window clips nothing: the window has no region.
    auto whole = MakeSkin(2);
    c->BeforeChangeSkinData();
    c->SetSkinData(skin.get());
    EXPECT_EQ(regionAt({1, 1}), 0);
    c->BeforeChangeSkinData();
    c->SetSkinData(whole.get());
    EXPECT_FALSE(c->HasRegion());
    EXPECT_EQ(regionAt({1, 1}), -1);
    // A window made anew gets the mask's region again.
    c->BeforeChangeSkinData();
    c->SetSkinData(skin.get());
    c->RecreateWnd();
    guitest::Pump();
    EXPECT_TRUE(c->HasRegion());
    EXPECT_EQ(regionAt({1, 1}), 0);
}

TEST_F(SkinCtrlsTest, ThousandSkinSwitchesLeaveTheGdiCountFlat)
{
    auto a = MakeSkin(0);
    auto b = MakeSkin(1);
    std::vector<TWinCtrl*> ctrls;
    for (int i = 0; i < 4; ++i) ctrls.push_back(NewCtrl<TWinCtrl>(u"nine", a.get(), {10 + 60 * i, 10, 50, 40}));
    auto* g = NewCtrl<TGraphicCtrl>(u"hbar", a.get(), {10, 100, 60, 20});
    ShowAndWait(Form());
    auto switchTo = [&](TsfSkinData* SD) {
        for (auto* c : ctrls) c->BeforeChangeSkinData();
        g->BeforeChangeSkinData();
        for (auto* c : ctrls) c->SetSkinData(SD);
        g->SetSkinData(SD);
    };
    for (int i = 0; i < 10; ++i) switchTo(i % 2 ? a.get() : b.get());
    guitest::Pump();
    const int before = guitest::LiveGdiObjects();
    for (int i = 0; i < 1000; ++i) {
        switchTo(i % 2 ? a.get() : b.get());
        if (i % 100 == 0) guitest::Pump();
    }
    guitest::Pump();
    EXPECT_LE(guitest::LiveGdiObjects(), before + 2);
    EXPECT_TRUE(ctrls[0]->HasRegion());  // ends on the masked skin
}

TEST_F(SkinCtrlsTest, BorderStripsPaintWithAnEmptyClientRectangle)
{
    auto skin = MakeSkin();
    auto* full = NewCtrl<TWinCtrl>(u"nine", skin.get(), {10, 10, 80, 50});
    auto* empty = NewCtrl<TWinCtrl>(u"noclient", skin.get(), {100, 10, 80, 50});
    full->SetForceBackground(true);
    empty->SetForceBackground(true);
    ShowAndWait(Form());
    auto pf = CaptureControl(full);
    auto pe = CaptureControl(empty);
    EXPECT_EQ(pf->Pixel(40, 25), 0x0000FFu);  // client piece tiled from the picture
    EXPECT_EQ(pf->Pixel(79, 0), 0x0000FFu);   // a border strip
    EXPECT_EQ(pe->Pixel(79, 0), 0x0000FFu);   // the strips still paint
    EXPECT_GT(empty->Paints, 0);
}

TEST_F(SkinCtrlsTest, BackgroundChangeReachesOnlyBlendingControls)
{
    auto skin = MakeSkin();
    // parent (blends) > child (blends) > grandchild (blends); parent > stop (does not) > behind (blends)
    auto* parent = NewCtrl<TWinCtrl>(u"nine", skin.get(), {10, 10, 200, 150});
    auto make = [&](TWinControl* P, TRect R, bool Blend) {
        auto* c = new TWinCtrl(Form());
        c->SetParent(P);
        c->SetSkinDataName(u"nine");
        c->SetBounds(R.Left, R.Top, R.Right, R.Bottom);
        c->SetSkinData(skin.get());
        c->SetAlphaBlend(Blend);
        return c;
    };
    parent->SetAlphaBlend(true);
    auto* child = make(parent, {5, 5, 80, 60}, true);
    auto* grandchild = make(child, {5, 5, 30, 20}, true);
    auto* stop = make(parent, {100, 5, 80, 60}, false);
    auto* behind = make(stop, {5, 5, 30, 20}, true);
    auto* windowless = new TGraphicCtrl(Form());
    windowless->SetParent(parent);
    windowless->SetBounds(5, 100, 40, 20);
    windowless->SetAlphaBlend(true);
    ShowAndWait(Form());
    windowless->Paints = 0;
    SendMessageW(parent->Handle(), WM_PARENTBGCHANGED, 0, 0);
    EXPECT_EQ(parent->BackgroundChanges, 1);
    EXPECT_EQ(child->BackgroundChanges, 1);
    EXPECT_EQ(grandchild->BackgroundChanges, 1);
    EXPECT_EQ(stop->BackgroundChanges, 1);
    EXPECT_EQ(behind->BackgroundChanges, 0);  // the chain stops at a control that does not blend
    EXPECT_GT(windowless->Paints, 0);         // a blending windowless child repaints
    EXPECT_GT(grandchild->Paints, 0);
}

TEST_F(SkinCtrlsTest, SkinCursorAndRemovedComponents)
{
    auto skin = MakeSkin();
    skin->CtrlList[size_t(skin->GetControlIndex(u"hbar"))]->CursorIndex = 2;
    skin->StartCursorIndex = 10;
    auto* c = NewCtrl<TWinCtrl>(u"nine", nullptr);
    c->SetCursor(crHandPoint);
    c->SetUseSkinCursor(true);
    c->SetSkinData(skin.get());
    EXPECT_EQ(c->Cursor(), crDefault);  // the description has no cursor
    c->SetSkinDataName(u"hbar");
    c->ChangeSkinData();
    EXPECT_EQ(c->Cursor(), TCursor(12));

    // Removing the skin component clears the reference; the next paint shows the built-in look.
    ShowAndWait(Form());
    skin.reset();
    EXPECT_EQ(c->SkinData(), nullptr);
    c->Invalidate();
    ExpectSolid(c, ScreenRGB(clBtnFace));
}

TEST_F(SkinCtrlsTest, CommonInterfaceWalksEveryFormControl)
{
    auto skin = MakeSkin();
    auto* a = NewCtrl<TWinCtrl>(u"nine", skin.get());
    auto* inner = new TGraphicCtrl(Form());
    inner->SetParent(a);
    auto* plain = new guitest::TTestButton(Form());
    plain->SetParent(Form());
    std::vector<IsfSkinnedControl*> list;
    CollectSkinnedControls(Form(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->SkinnedControl(), a);
    EXPECT_EQ(list[1]->SkinnedControl(), inner);
    EXPECT_EQ(list[0]->SkinData(), skin.get());
}


// The wheel turned over each skinned class that handles it, after a real click
// has given it the focus (where a click does): notches down and back up, each
// handled before the next. A handler that reaches itself again (as the list's once did) ends the
// test program at the first notch; one that waits forever stops the test.
TEST_F(SkinCtrlsTest, TheWheelOverEveryClassThatTakesItIsHandledNotchByNotch)
{
    struct TCase {
        const char* Name;
        std::function<TWinControl*(TForm*)> Make;
        // A class that takes no focus from a click (the wheel reaches it from
        // the form, as the control under the pointer) gets no click.
        bool TakesFocus = true;
    };
    auto Place = [](TWinControl* C, TForm* F) {
        C->SetParent(F);
        C->SetBounds(20, 20, 160, 120);
        return C;
    };
    const TCase Cases[] = {
        {"list box",
         [&](TForm* F) {
             auto* C = new TsfSkinListBox(F);
             for (Integer i = 0; i < 40; ++i) C->Items()->Add(u"Item " + IntToStr(i));
             return Place(C, F);
         }},
        {"combo box",
         [&](TForm* F) {
             auto* C = new TsfSkinComboBox(F);
             for (Integer i = 0; i < 40; ++i) C->Items()->Add(u"Item " + IntToStr(i));
             C->SetItemIndex(5);
             Place(C, F);
             C->SetHeight(22);
             return C;
         }},
        {"tree view",
         [&](TForm* F) {
             auto* C = new TsfSkinTreeView(F);
             Place(C, F);
             for (Integer i = 0; i < 40; ++i) C->Items()->Add(nullptr, u"Node " + IntToStr(i));
             return C;
         }},
        {"horizontal image list",
         [&](TForm* F) {
             auto* C = new TsfSkinHorzListBox(F);
             for (Integer i = 0; i < 30; ++i) C->Items()->Add()->SetCaption(u"Item " + IntToStr(i));
             return Place(C, F);
         }},
        {"track bar",
         [&](TForm* F) {
             auto* C = new TsfSkinTrackBar(F);
             C->SetMaxValue(100);
             return Place(C, F);
         },
         false},
        {"slider",
         [&](TForm* F) {
             auto* C = new TsfSkinSlider(F);
             C->SetMaxValue(100);
             return Place(C, F);
         },
         false},
        {"spin edit", [&](TForm* F) { return Place(new TsfSkinSpinEdit(F), F); }},
        {"tab control",
         [&](TForm* F) {
             auto* C = new TsfSkinTabControl(F);
             Place(C, F);
             for (Integer i = 0; i < 20; ++i) C->Tabs()->Add(u"Tab " + IntToStr(i));
             return C;
         }},
        {"scroll box",
         [&](TForm* F) {
             auto* C = new TsfSkinScrollBox(F);
             Place(C, F);
             auto* Tall = new TPanel(C);
             Tall->SetParent(C);
             Tall->SetBounds(0, 0, 100, 600);
             return C;
         },
         false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TForm* F = NewForm(100, 100, 300, 200);
        TWinControl* C = Case.Make(F);
        ShowAndWait(F);
        guitest::MovePointer(C->ClientToScreen({C->Width() / 2, C->Height() / 2}));
        if (Case.TakesFocus) {
            guitest::LeftButton(true);
            guitest::LeftButton(false);
            // The click took effect when the class (or its inner window) has the focus.
            ASSERT_TRUE(guitest::PumpUntil([&] {
                const HWND Focus = GetFocus();
                return Focus && (Focus == C->Handle() || IsChild(C->Handle(), Focus));
            }));
        }
        for (int Delta : {-WHEEL_DELTA, -WHEEL_DELTA, WHEEL_DELTA, WHEEL_DELTA}) {
            guitest::WheelNotch(Delta);
            // Handled when the wheel's message has left the queue.
            EXPECT_TRUE(guitest::PumpUntil([] { return !GetQueueStatus(QS_INPUT); }));
        }
        EXPECT_TRUE(C->HandleAllocated());
        EXPECT_TRUE(IsWindowVisible(F->Handle()));
        Forget(F);
        delete F;
        guitest::Pump();
    }
}

// A control whose click takes no focus (FocusOnClick off) keeps its other
// roles, in every class that has the switch: a real click acts and leaves the
// keys in the edit that had them, Tab still reaches the control, and its key
// acts there.
TEST_F(SkinCtrlsTest, AControlThatTakesNoFocusOnAClickKeepsItsTabStopAndItsKey)
{
    Integer Acts = 0;
    const auto Count = [&](TObject*) { ++Acts; };
    struct TCase {
        const char* Name;
        std::function<TWinControl*(TForm*)> Make;
        TPoint ClickAt;  // in the control, placed at 20, 60 and 160 x 24
        WORD Key;
    };
    const TCase Cases[] = {
        {"push button",
         [&](TForm* F) {
             auto* C = new TsfSkinButton(F);
             C->SetFocusOnClick(false);
             C->OnClick = Count;
             return static_cast<TWinControl*>(C);
         },
         {80, 12}, VK_SPACE},
        {"check box",
         [&](TForm* F) {
             auto* C = new TsfSkinCheckRadioBox(F);
             C->SetCaption(u"Box");
             C->SetFocusOnClick(false);
             C->OnClick = Count;
             return static_cast<TWinControl*>(C);
         },
         {10, 12}, VK_SPACE},
        {"scroll bar",
         [&](TForm* F) {
             auto* C = new TsfSkinScrollBar(F);
             C->SetCanFocused(true);
             C->SetFocusOnClick(false);
             C->OnChange = Count;
             return static_cast<TWinControl*>(C);
         },
         {154, 12}, VK_RIGHT},  // the button that steps up
        {"track bar",
         [&](TForm* F) {
             auto* C = new TsfSkinTrackBar(F);
             C->SetCanFocused(true);
             C->SetFocusOnClick(false);
             C->SetJumpWhenClick(true);
             C->OnChange = Count;
             return static_cast<TWinControl*>(C);
         },
         {130, 12}, VK_RIGHT},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Name);
        Acts = 0;
        TForm* F = NewForm(100, 100, 300, 200);
        auto* Edit = new TEdit(F);
        Edit->SetParent(F);
        Edit->SetBounds(20, 20, 160, 22);
        TWinControl* C = K.Make(F);
        C->SetParent(F);
        C->SetBounds(20, 60, 160, 24);
        ShowAndWait(F);
        SetForegroundWindow(F->Handle());
        Edit->SetFocus();
        ASSERT_TRUE(guitest::PumpUntil([&] { return GetForegroundWindow() == F->Handle() && Edit->Focused(); }))
            << "the edit did not take the keys";
        EXPECT_TRUE(C->TabStop());
        guitest::MovePointer(C->ClientToScreen(K.ClickAt));
        guitest::LeftButton(true);
        guitest::Pump();
        guitest::LeftButton(false);
        EXPECT_TRUE(guitest::PumpUntil([&] { return Acts > 0; })) << "the click did nothing";
        guitest::Pump();
        EXPECT_TRUE(Edit->Focused()) << "the click took the keys";
        EXPECT_TRUE(guitest::PressKey(VK_TAB)) << "Tab did not arrive";
        EXPECT_TRUE(guitest::PumpUntil([&] { return C->Focused(); })) << "Tab did not reach it";
        const Integer Before = Acts;
        EXPECT_TRUE(guitest::PressKey(K.Key)) << "the key did not arrive";
        EXPECT_TRUE(guitest::PumpUntil([&] { return Acts > Before; })) << "the key did nothing";
        F->Hide();
    }
}
