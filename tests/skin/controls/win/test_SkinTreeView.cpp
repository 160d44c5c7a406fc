#include <gtest/gtest.h>

#include <cstdlib>

#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinTreeView.h"
#include "skin/model/SFUtils.h"

using namespace skintest;

namespace {

class SkinTreeViewTest : public SkinFormTest {
protected:
    TsfSkinTreeView* NewTree(TForm* Form, Integer Roots, Integer H = 150)
    {
        auto* T = new TsfSkinTreeView(Form);
        T->SetParent(Form);
        T->SetBounds(10, 10, 150, H);
        Bar = new TsfSkinScrollBar(Form);
        Bar->SetParent(Form);
        Bar->SetKind(sbVertical);
        Bar->SetBounds(160, 10, 19, H);
        T->SetVScrollBar(Bar);
        for (Integer I = 0; I < Roots; ++I) T->Items()->Add(nullptr, u"Node " + IntToStr(I));
        return T;
    }
    // A skin with a list description for the rows and, when asked, a tree
    // description whose picture index lies outside the skin.
    void MakeSkin(bool WithTree)
    {
        const Integer Pic = Skin.AddPicture(40, 20, TColor(0x00FF00));
        auto* L = Skin.Add<TsfDataSkinListBox>(u"listbox");
        L->PictureIndex = Pic;
        L->SkinRect = Rect(0, 0, 40, 20);
        L->ActiveItemRect = L->FocusItemRect = Rect(0, 0, 40, 20);
        L->ItemTextRect = Rect(2, 2, 38, 18);
        if (!WithTree) return;
        auto* T = Skin.Add<TsfDataSkinTreeView>(u"treeview");
        T->FontColor = clBlack;
        T->BGColor = clWhite;
        T->PictureIndex = 99;
        T->ExpandImageRect = Rect(0, 0, 9, 9);
        T->NoExpandImageRect = Rect(10, 0, 19, 9);
    }
    TsfSkinScrollBar* Bar = nullptr;
    TTestSkin Skin;
};

}  // namespace

TEST_F(SkinTreeViewTest, ASmallTreeShowsNoBarAndALargeOneIsScrolledByIt)
{
    TForm* Form = NewForm(100, 100, 250, 220);
    auto* T = NewTree(Form, 3);
    ShowAndWait(Form);
    T->UpDateScrollBars();
    EXPECT_FALSE(Bar->Visible());
    for (Integer I = 3; I < 60; ++I) T->Items()->Add(nullptr, u"Node " + IntToStr(I));
    guitest::Pump();
    T->UpDateScrollBars();
    ASSERT_TRUE(Bar->Visible());
    EXPECT_EQ(Bar->Max(), 59);
    EXPECT_GT(Bar->PageSize(), 0);
    Bar->SetPosition(20);
    guitest::Pump();
    EXPECT_EQ(T->TopItem()->AbsoluteIndex(), 20);
    // Hiding the tree hides its bar.
    T->SetVisible(false);
    EXPECT_FALSE(Bar->Visible());
}

TEST_F(SkinTreeViewTest, WithoutATreeDescriptionTheLinesAreGreyAndTheDefaultsApply)
{
    TForm* Form = NewForm(100, 100, 250, 220);
    auto* T = NewTree(Form, 3);
    T->SetDefaultColor(TColor(0xF0F0F0));
    T->SetDrawSkin(true);
    ShowAndWait(Form);
    T->ChangeSkinData();
    EXPECT_EQ(T->LineColor(), TColor(0x808080));
    EXPECT_EQ(T->Color(), TColor(0xF0F0F0));
    EXPECT_EQ(T->Font()->Name(), u"Arial");
    // A skin with only the row pictures: the control paints the rows, lines grey.
    MakeSkin(false);
    T->SetSkinData(Skin.SD.get());
    EXPECT_EQ(T->SkinIndex(), -1);
    EXPECT_EQ(T->LineColor(), TColor(0x808080));
    T->Invalidate();
    auto Shot = CaptureControl(T);
    const TRect Row = T->Items()->Item(1)->DisplayRect(false);
    const Integer M = Row.Top + Row.Height() / 2, C = T->Indent() / 2 - 1;
    EXPECT_EQ(Shot->Pixel(C + 1, M - 1), 0x808080u) << "the opaque half of the connector";
    EXPECT_EQ(Shot->Pixel(C, Row.Top + 1), 0x808080u) << "the vertical line to the node above";
    EXPECT_EQ(Shot->Pixel(Row.Right - 3, M), 0xF0F0F0u);
    // The selected row takes the item picture (green).
    T->SetSelected(T->Items()->Item(1));
    Shot = CaptureControl(T);
    const TRect Text = T->Items()->Item(1)->DisplayRect(true);
    EXPECT_EQ(Shot->Pixel(Text.Right - 2, Text.Top + 1), 0x00FF00u);
}

TEST_F(SkinTreeViewTest, ATreePictureIndexOutsideTheSkinGivesPlainButtons)
{
    TForm* Form = NewForm(100, 100, 250, 220);
    auto* T = NewTree(Form, 2);
    T->Items()->AddChild(T->Items()->Item(0), u"Child");
    T->SetDrawSkin(true);
    MakeSkin(true);
    ShowAndWait(Form);
    T->SetSkinData(Skin.SD.get());
    ASSERT_NE(T->SkinIndex(), -1);
    EXPECT_EQ(T->Color(), clWhite);
    EXPECT_EQ(T->ButtonColor(), MixColors(clBlack, clWhite));
    EXPECT_EQ(T->LineColor(), MixColors(MixColors(clBlack, clWhite), clWhite));
    T->Invalidate();
    auto Shot = CaptureControl(T);
    // A collapsed node: the drawn box (5 pixels each side of the centre) with a plus.
    const TRect Row = T->Items()->Item(0)->DisplayRect(false);
    const Integer M = Row.Top + Row.Height() / 2, B = T->Indent() / 2;
    const DWORD Frame = ScreenRGB(T->ButtonColor());
    EXPECT_EQ(Shot->Pixel(B - 5, M), Frame);
    EXPECT_EQ(Shot->Pixel(B + 4, M), Frame);
    EXPECT_EQ(Shot->Pixel(B - 1, M - 2), 0x000000u) << "the plus's bar";
    T->Items()->Item(0)->Expand(false);
    Shot = CaptureControl(T);
    EXPECT_EQ(Shot->Pixel(B - 1, M - 2), 0xFFFFFFu) << "expanded: a minus only";
    EXPECT_EQ(Shot->Pixel(B - 1, M - 1), 0x000000u);
}

// A node named in letters the tree's face lacks (a Chinese name in an
// English session) shows in a face that has them, as the window's caption
// shows it, never in the face's empty boxes; a Latin name keeps the tree's
// own face. In rows the platform draws and in skinned ones, chosen (the tree
// has the keys) and not: the row's ink against the same text drawn in the
// face it should show.
TEST_F(SkinTreeViewTest, ANameInLettersTheTreesFaceLacksShowsInAFaceThatHasThem)
{
    MakeSkin(false);
    const String Chinese = u"\u98CE\u666F", Latin = u"Landscape";
    struct TCase {
        bool Skinned, Chosen;
        const String* Name;
        bool InLetters;  // the face with the letters, or the tree's own
    };
    for (const TCase& C : {TCase{false, false, &Chinese, true}, TCase{false, true, &Chinese, true},
                           TCase{true, false, &Chinese, true}, TCase{true, true, &Chinese, true},
                           TCase{false, false, &Latin, false}, TCase{false, true, &Latin, false},
                           TCase{true, false, &Latin, false}, TCase{true, true, &Latin, false}}) {
        SCOPED_TRACE(std::string(C.Skinned ? "skinned rows, " : "the platform's rows, ") +
                     (C.Chosen ? "chosen, " : "not chosen, ") + UTF8Encode(*C.Name));
        TForm* Form = NewForm(100, 100, 250, 220);
        auto* T = NewTree(Form, 2);
        TTreeNode* N = T->Items()->Add(nullptr, *C.Name);
        // The face an English session's skins name, to which the platform
        // links no other font.
        TFont Own;
        Own.SetName(u"Arial");
        Own.SetHeight(14);
        T->SetDefaultFont(&Own);
        if (C.Skinned) {
            T->SetDrawSkin(true);
            T->SetSkinData(Skin.SD.get());
        }
        ShowAndWait(Form);
        if (C.Chosen) {
            T->SetFocus();
            T->SetSelected(N);
            ASSERT_TRUE(guitest::PumpUntil([&] { return T->Focused() && T->Selected() == N; }));
        }
        const auto With = CaptureControl(T);
        N->SetText(u"");
        const auto Without = CaptureControl(T);
        TRect Ink = DifferenceBox(*With, *Without, N->DisplayRect(false));
        if (C.Chosen) {
            // The highlight goes with the text: the ink is what differs from
            // it inside (its edge, where a focus mark runs, left out).
            ASSERT_GT(Ink.Width(), 2);
            ASSERT_GT(Ink.Height(), 2);
            Ink = guitest::InkOnGround(*With, TRect{Ink.Left + 1, Ink.Top + 1, Ink.Right - 1, Ink.Bottom - 1});
        }
        TFont Face;
        Face.Assign(T->Font());
        if (C.InLetters) {
            Face.SetName(u"\u5FAE\u8F6F\u96C5\u9ED1");
            // The comparison tells letters from boxes.
            const TSize Letters = InkSize(&Face, *C.Name), Boxes = InkSize(T->Font(), *C.Name);
            ASSERT_GT(std::abs(Letters.cx - Boxes.cx) + std::abs(Letters.cy - Boxes.cy), 4);
        }
        const TSize Want = InkSize(&Face, *C.Name);
        EXPECT_NEAR(Ink.Width(), Want.cx, 2) << "not the ink of the face that should show it";
        EXPECT_NEAR(Ink.Height(), Want.cy, 2) << "not the ink of the face that should show it";
        Forget(Form);
        delete Form;
    }
}
