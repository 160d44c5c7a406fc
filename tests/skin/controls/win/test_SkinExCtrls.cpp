/*
 * Checks a horizontal list box on a shown form: when its scroll bar exists, how selecting scrolls,
 * which items clicks and arrow keys reach, and how captions are painted. Each test takes a list
 * from NewList, drives it by property, pointer or key, then reads back offsets, item rectangles or
 * a captured bitmap. The expected numbers share one layout: a 2 pixel border on either side and
 * items 70 pixels wide.
 */
#include <gtest/gtest.h>

#include <string>

#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinExCtrls.h"

using namespace skintest;

namespace {

class SkinHorzListTest : public SkinFormTest {
protected:
    // The form owns the list. The default width of 304 leaves 300 pixels between the borders, so
    // four items (280) fit and five (350) do not.
    TsfSkinHorzListBox* NewList(TForm* Form, Integer N, Integer Width = 304)
    {
        auto* L = new TsfSkinHorzListBox(Form);
        L->SetParent(Form);
        L->SetBounds(10, 10, Width, 100);
        for (Integer I = 0; I < N; ++I) L->Items()->Add()->SetCaption(u"Item " + IntToStr(I));
        return L;
    }
};

}  // namespace

TEST_F(SkinHorzListTest, TenItemsInA300PixelAreaGetABarAndSelectionScrollsIntoView)
{
    TForm* Form = NewForm(100, 100, 400, 200);
    auto* L = NewList(Form, 4);
    ShowAndWait(Form);
    EXPECT_EQ(L->ScrollBar(), nullptr);  // four items fit
    for (Integer I = 4; I < 10; ++I) L->Items()->Add()->SetCaption(u"Item " + IntToStr(I));
    ASSERT_NE(L->ScrollBar(), nullptr);
    EXPECT_EQ(L->ScrollBar()->Height(), 19);
    EXPECT_EQ(L->ScrollBar()->Min(), 0);
    EXPECT_EQ(L->ScrollBar()->Max(), 700);
    EXPECT_EQ(L->ScrollBar()->PageSize(), 300);
    std::string Log;
    // The item's handler gets the list as sender, not the item, and runs before the list's own
    // OnItemClick.
    L->Items()->Items(8)->OnClick = [&](TObject* S) { Log += S == L ? "item;" : "?;"; };
    L->OnItemClick = [&](TObject*) { Log += "list;"; };
    L->SetItemIndex(8);
    EXPECT_EQ(Log, "item;list;");
    // Item 8 ends at 2 + 9 * 70 = 632. Scrolling by 632 + 2 - 304 + 1 = 331 puts that edge at 301,
    // one pixel inside the area's right edge at 302.
    EXPECT_EQ(L->ScrollOffset(), (2 + 9 * 70) + 2 - 304 + 1);
    EXPECT_EQ(L->ItemRect(8).Right, 302 - 1);
    L->SetItemIndex(8);  // the same index fires again
    EXPECT_EQ(Log, "item;list;item;list;");
    L->SetItemIndex(1);  // left of the view: to the area's left edge
    EXPECT_EQ(L->ItemRect(1).Left, 2);
    // -1 keeps the marks.
    L->SetItemIndex(-1);
    EXPECT_TRUE(L->Items()->Items(1)->Active);
    // Removing items until they fit removes the bar.
    while (L->Items()->Count() > 3) L->Items()->Delete(L->Items()->Count() - 1);
    EXPECT_EQ(L->ScrollBar(), nullptr);
}

TEST_F(SkinHorzListTest, ClicksSelectEnabledItemsOnlyAndPaintTheSelection)
{
    TForm* Form = NewForm(100, 100, 400, 200);
    auto* L = NewList(Form, 3);
    L->Items()->Items(1)->SetEnabled(false);
    int Clicks = 0;
    L->OnItemClick = [&](TObject*) { ++Clicks; };
    ShowAndWait(Form);
    auto ClickAt = [&](Integer X) {
        guitest::MovePointer(L->ClientToScreen({X, 30}));
        guitest::LeftButton(true);
        guitest::Pump();
        guitest::LeftButton(false);
        guitest::Pump();
    };
    ClickAt(2 + 70 + 35);  // the disabled item: nothing
    EXPECT_EQ(L->ItemIndex(), -1);
    EXPECT_EQ(Clicks, 0);
    ClickAt(2 + 140 + 35);
    EXPECT_EQ(L->ItemIndex(), 2);
    EXPECT_EQ(Clicks, 1);
    auto Shot = CaptureControl(L);
    // Item 2 spans 142 to 212, so x = 147 lies in the selected item, while x = 7 lies in the
    // unselected item 0.
    EXPECT_EQ(Shot->Pixel(2 + 140 + 5, 90), ScreenRGB(clHighlight));
    EXPECT_EQ(Shot->Pixel(2 + 5, 90), ScreenRGB(clWindow));
    EXPECT_EQ(Shot->Pixel(0, 50), ScreenRGB(clBtnShadow));
    // Keys skip the disabled item.
    ASSERT_TRUE(L->Focused());
    L->Perform(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(L->ItemIndex(), 0);
    L->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(L->ItemIndex(), 2);
}

TEST_F(SkinHorzListTest, WideningAfterScrollingToTheEndScrollsBack)
{
    TForm* Form = NewForm(100, 100, 500, 200);
    auto* L = NewList(Form, 10);
    ShowAndWait(Form);
    L->SetItemIndex(9);
    const Integer End = L->ScrollOffset();
    ASSERT_GT(End, 0);
    L->SetBounds(L->Left(), L->Top(), L->Width(), 120);  // height only: no change
    EXPECT_EQ(L->ScrollOffset(), End);
    L->SetBounds(L->Left(), L->Top(), L->Width() + 50, 120);
    // Selecting item 9 scrolled to 702 + 2 - 304 + 1 = 401, one more than the 700 - 300 that the
    // content needs. Widening by 50 limits the offset to 700 - 350 = 350, hence 51 less and not
    // 50.
    EXPECT_EQ(L->ScrollOffset(), End - 51);
    EXPECT_EQ(L->CalcWidth(3), 3 * 70 + 5);
}

// Items of the same caption are drawn alike: each caption in the list's own
// font, not the first one alone (a context restored behind the canvas left
// the stock bitmap font under it for every later item).
TEST_F(SkinHorzListTest, EveryItemsCaptionIsDrawnInTheSameFont)
{
    for (const char16_t* SkinName : {u"", u"Rire"}) {
        SCOPED_TRACE(UTF8Encode(SkinName));
        TForm* Form = NewForm(100, 100, 400, 200);
        auto* L = NewList(Form, 0);
        for (Integer I = 0; I < 4; ++I) L->Items()->Add()->SetCaption(u"Item");
        if (*SkinName) L->SetSkinData(Skin(SkinName));
        ShowAndWait(Form);
        auto Shot = CaptureControl(L);
        const TRect First = L->ItemRect(0);
        for (Integer I = 1; I < 4; ++I) {
            const TRect R = L->ItemRect(I);
            // The pixel loop uses the first item's width for both items, so the widths have to
            // agree first.
            ASSERT_EQ(R.Width(), First.Width());
            Integer Differ = 0;
            // Counts the pixels that differ at the same place within both items, leaving out a 2
            // pixel margin so that only the inside is compared.
            for (Integer Y = First.Top + 2; Y < First.Bottom - 2; ++Y)
                for (Integer X = 2; X < First.Width() - 2; ++X)
                    Differ += Shot->Pixel(First.Left + X, Y) != Shot->Pixel(R.Left + X, Y);
            EXPECT_EQ(Differ, 0) << "item " << I;
        }
        // Both rounds put their form at the same place, so this one goes before the next is shown.
        Forget(Form);
        delete Form;
    }
}
