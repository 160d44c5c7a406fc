/*
 * Puts skin panels, a paint panel and status bars on a form and checks their state, layout and
 * painted pixels, both in the built-in look and with skins. The fixture makes one form per test on
 * first use, and the panels a test creates share it. Tests that click or read pixels show the form
 * first, because the pointer and the captures work on what is on screen. Exact layouts and colours
 * come from a small skin built in memory, whose margins and fills are known; other cases load
 * named skins.
 */
#include <gtest/gtest.h>

#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinPanels.h"

using namespace skintest;

namespace {

class SkinPanelsTest : public SkinFormTest {
protected:
    TForm* Form()
    {
        if (!FForm) FForm = NewForm(100, 100, 400, 300);
        return FForm;
    }
    // R does not hold corners: its Right and Bottom go to SetBounds as width and height. The
    // default gives a panel 200 wide and 150 high, so R.Width() would wrongly say 190.
    template <class T = TsfSkinPanel>
    T* NewPanel(TRect R = {10, 10, 200, 150})  // left, top, width, height
    {
        auto* p = new T(Form());
        p->SetParent(Form());
        p->SetBounds(R.Left, R.Top, R.Right, R.Bottom);
        return p;
    }
    // A press and release of the left button at the control's point P.
    void Click(TControl* C, TPoint P)
    {
        // The click goes through the real pointer, so the form must already be shown. Pumping
        // after each half lets the control handle the press before the release arrives.
        guitest::MovePointer(C->ClientToScreen(P));
        guitest::LeftButton(true);
        guitest::Pump();
        guitest::LeftButton(false);
        guitest::Pump();
    }

private:
    TForm* FForm = nullptr;
};

// A skin with a nine-slice "panel" over a green picture and a second, red
// picture for backgrounds.
std::unique_ptr<TsfSkinData> PanelSkin(Integer BGPictureIndex)
{
    // The green picture is added first and the red one second, so a BGPictureIndex of 1 selects
    // red. The slice points leave a 4-pixel margin on each side of the 40 x 40 picture, and the
    // client area tests count on that margin.
    TTestSkin s;
    const Integer pic = s.AddPicture(40, 40, clLime);
    s.AddPicture(16, 16, clRed);
    auto* d = s.Add<TsfDataSkinPanelControl>(u"panel");
    d->PictureIndex = pic;
    d->SkinRect = {0, 0, 40, 40};
    d->LTPoint = {4, 4};
    d->RTPoint = {36, 4};
    d->LBPoint = {4, 36};
    d->RBPoint = {36, 36};
    d->ClRect = {4, 4, 36, 36};
    d->BGPictureIndex = BGPictureIndex;
    // Ownership passes to the caller, who has to keep the skin alive while a panel uses it.
    return std::move(s.SD);
}

}  // namespace

TEST_F(SkinPanelsTest, RollUpByCaptionClickKeepsHeightAndHiddenChildren)
{
    auto* p = NewPanel();
    p->SetCaption(u"Tools");
    p->SetCaptionMode(true);
    p->SetRollUpMode(true);
    auto* shown = new guitest::TTestButton(Form());
    shown->SetParent(p);
    shown->SetBounds(10, 40, 60, 25);
    auto* hidden = new guitest::TTestButton(Form());
    hidden->SetParent(p);
    hidden->SetBounds(10, 80, 60, 25);
    hidden->Hide();
    int changes = 0;
    p->OnChangeRollUpState = [&](TObject*) { ++changes; };
    ShowAndWait(Form());

    Click(p, {60, 10});  // in the caption bar
    EXPECT_TRUE(p->RollUpState());
    EXPECT_EQ(p->Height(), p->DefaultCaptionHeight() + 1);
    // While rolled up, RealHeight holds the height to return to; -1 means that nothing is saved.
    EXPECT_EQ(p->RealHeight(), 150);
    EXPECT_FALSE(shown->Visible());
    Click(p, {60, 10});
    EXPECT_FALSE(p->RollUpState());
    EXPECT_EQ(p->Height(), 150);
    EXPECT_EQ(p->RealHeight(), -1);
    EXPECT_TRUE(shown->Visible());
    EXPECT_FALSE(hidden->Visible());  // hidden before, hidden after
    EXPECT_EQ(changes, 2);

    Click(p, {60, 100});  // below the caption: nothing
    EXPECT_FALSE(p->RollUpState());
}

TEST_F(SkinPanelsTest, RolledUpPanelFollowsTheSkin)
{
    auto* p = NewPanel();
    p->SetCaptionMode(true);
    p->SetRollUpMode(true);
    p->SetSkinData(Skin(u"Rire"));
    p->SetRollUpState(true);
    const Integer frame = p->Height();
    EXPECT_LT(frame, 150);
    EXPECT_GT(frame, 0);
    // The skin is swapped while the panel is rolled up. The saved height of 150 must survive this,
    // or unrolling at the end would restore a collapsed height.
    p->BeforeChangeSkinData();
    p->SetSkinData(Skin(u"Charm"));
    EXPECT_TRUE(p->RollUpState());
    EXPECT_LT(p->Height(), 150);
    p->SetRollUpState(false);
    EXPECT_EQ(p->Height(), 150);
}

TEST_F(SkinPanelsTest, RollUpModeOffRestoresTheSavedConstraints)
{
    auto* p = NewPanel();
    p->SetRollUpMode(true);
    p->Constraints()->SetMinHeight(40);
    p->SetRollUpState(true);  // saves 40 and clears the constraints
    EXPECT_EQ(p->Constraints()->MinHeight(), 0);
    // The mode has to go off before the state is cleared: with the mode still on, the next call
    // would unroll the panel instead of only giving back its constraints.
    p->SetRollUpMode(false);
    p->SetRollUpState(false);  // writes the saved values back, changes nothing else
    EXPECT_EQ(p->Constraints()->MinHeight(), 40);
    EXPECT_TRUE(p->RollUpState());

    auto* q = NewPanel();
    q->SetRollUpState(true);  // not allowed to roll up
    EXPECT_FALSE(q->RollUpState());
    EXPECT_EQ(q->Height(), 150);
}

TEST_F(SkinPanelsTest, CheckedFiresOnEveryAssignmentAndEnablesChildren)
{
    auto* p = NewPanel();
    p->SetCaptionMode(true);
    p->SetCheckedMode(true);
    auto* child = new guitest::TTestButton(Form());
    child->SetParent(p);
    int fired = 0;
    p->OnChecked = [&](TObject*) { ++fired; };
    // Repeated values count too: the second true and the second false each raise the event, so
    // four assignments give four calls. The click further down turns the last false into true and
    // makes the fifth.
    struct TStep {
        bool Value;
        int Fired;
    } steps[] = {{true, 1}, {true, 2}, {false, 3}, {false, 4}};
    for (const auto& s : steps) {
        p->SetChecked(s.Value);
        EXPECT_EQ(fired, s.Fired);
        EXPECT_EQ(child->Enabled(), s.Value);
    }
    ShowAndWait(Form());
    Click(p, {60, 10});
    EXPECT_TRUE(p->Checked());
    EXPECT_EQ(fired, 5);
}

TEST_F(SkinPanelsTest, StatusBarGripAnswersBottomRight)
{
    for (const char16_t* skin : {u"", u"Rire"}) {
        auto* bar = new TsfSkinStatusBar(Form());
        bar->SetParent(Form());
        bar->SetSizeGrip(true);
        if (*skin) bar->SetSkinData(Skin(skin));
        ShowAndWait(Form());
        const TRect g = bar->GripRect();
        ASSERT_GT(g.Width(), 0);
        EXPECT_LE(g.Right, bar->Width() + 1);
        // Sends the hit test straight to the bar with screen coordinates, as the message requires,
        // so the pointer need not move.
        auto hit = [&](TPoint P) {
            const TPoint s = bar->ClientToScreen(P);
            return SendMessageW(bar->Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y));
        };
        EXPECT_EQ(hit({g.Left + 1, g.Bottom - 1}), HTBOTTOMRIGHT);
        EXPECT_EQ(hit({5, 5}), HTCLIENT);
        bar->SetShowGrip(false);
        EXPECT_EQ(hit({g.Left + 1, g.Bottom - 1}), HTCLIENT);
        delete bar;
    }
}

TEST_F(SkinPanelsTest, BackgroundPictureIndexOutsideTheSkinFallsBack)
{
    // Centre is written as 0xRRGGBB, the reverse of TColor's byte order. Index 1 shows the red
    // background picture; 99 and -5 name no picture, so the panel's own green fill shows.
    struct TCase {
        Integer Index;
        DWORD Centre;
    } cases[] = {{1, 0xFF0000}, {99, 0x00FF00}, {-5, 0x00FF00}};
    for (const auto& c : cases) {
        auto skin = PanelSkin(c.Index);
        auto* p = NewPanel();
        p->SetBorderStyle(TsfSkinBorderStyle::bvNone);
        p->SetCaptionMode(true);  // not the client-piece path
        p->SetSkinData(skin.get());
        ShowAndWait(Form());
        auto px = CaptureControl(p);
        EXPECT_EQ(px->Pixel(100, 100), c.Centre) << c.Index;
        // The panel goes before its skin, which is released at the end of each pass.
        delete p;
    }
}

TEST_F(SkinPanelsTest, TransparentSkinPanelLaysChildrenInsideTwoPixels)
{
    auto skin = PanelSkin(-1);
    auto* p = NewPanel();
    p->SetSkinData(skin.get());
    p->SetTransparentMode(true);
    auto* child = new guitest::TTestButton(Form());
    child->SetParent(p);
    child->SetAlign(alClient);
    p->Realign();
    EXPECT_EQ(child->BoundsRect(), (TRect{2, 2, 198, 148}));
    p->SetTransparentMode(false);
    p->Realign();
    // The margins of ClRect carry over to the panel's size: 200 - 4 = 196 and 150 - 4 = 146.
    EXPECT_EQ(child->BoundsRect(), (TRect{4, 4, 196, 146}));  // the skin's client area
}

TEST_F(SkinPanelsTest, PaintPanelDrawsIntoItsImageInEveryLook)
{
    auto skin = PanelSkin(-1);
    auto* p = NewPanel<TsfSkinPaintPanel>({10, 10, 120, 80});
    TRect seen;
    p->OnPanelPaint = [&](TObject*, TCanvas* C, TRect R) {
        seen = R;
        C->Brush()->SetColor(clBlue);
        C->FillRect({R.Left, R.Top, R.Left + 20, R.Top + 20});
    };
    ShowAndWait(Form());
    // The cast is needed because a braced list must have one element type, and a bare nullptr has
    // its own.
    for (TsfSkinData* sd : {static_cast<TsfSkinData*>(nullptr), skin.get()}) {
        p->SetSkinData(sd);
        if (!sd) p->ChangeSkinData();
        auto px = CaptureControl(p);
        EXPECT_EQ(px->Pixel(seen.Left + 5, seen.Top + 5), 0x0000FFu);
        EXPECT_EQ(seen, p->GetSkinClientRect());
    }
    // The last pass painted with the skin, so seen holds that rectangle: 120 - 4 = 116 and 80 - 4
    // = 76.
    EXPECT_EQ(seen, (TRect{4, 4, 116, 76}));  // the skin's client area
}

// The built-in look: the caption's check box and its mark stay clear of the
// caption's text, with or without a border.
TEST_F(SkinPanelsTest, BuiltInCaptionCheckBoxStaysClearOfTheText)
{
    for (TsfSkinBorderStyle Border : {TsfSkinBorderStyle::bvFrame, TsfSkinBorderStyle::bvNone}) {
        SCOPED_TRACE(int(Border));
        auto* P = NewPanel({10, 10, 200, 80});
        P->SetBorderStyle(Border);
        P->SetCaptionMode(true);
        P->SetCheckedMode(true);
        P->SetCaption(u"");
        ShowAndWait(Form());
        const Integer Bottom = P->DefaultCaptionHeight() - 2;
        // The columns where the bar's rows 3 to Bottom show anything but the face.
        auto Ink = [&](const guitest::TDib& D, Integer X) {
            for (Integer Y = 3; Y < Bottom; ++Y)
                if (D.Pixel(X, Y) != ScreenRGB(clBtnFace)) return true;
            return false;
        };
        // The box and the mark alone: the caption is checked by a click on it.
        Click(P, {P->Width() - 30, P->DefaultCaptionHeight() / 2});
        ASSERT_TRUE(P->Checked());
        auto Box = CaptureControl(P);
        // Ends as the last column with ink in the left half of the bar, which is the right edge of
        // the box or its mark, whichever reaches further.
        Integer BoxRight = -1;
        for (Integer X = 2; X < P->Width() / 2; ++X)
            if (Ink(*Box, X)) BoxRight = X;
        ASSERT_GT(BoxRight, 2);
        // The text: what a caption adds to the bar.
        P->SetCaption(u"Wide caption");
        auto Text = CaptureControl(P);
        Integer TextLeft = -1;
        // The box is in both captures and cancels out, so the first differing column is where the
        // text starts. The break leaves only the inner loop; the TextLeft < 0 test ends the outer
        // one.
        for (Integer X = 2; X < P->Width() / 2 && TextLeft < 0; ++X)
            for (Integer Y = 3; Y < Bottom; ++Y)
                if (Text->Pixel(X, Y) != Box->Pixel(X, Y)) {
                    TextLeft = X;
                    break;
                }
        ASSERT_GT(TextLeft, 0);
        // Demands at least one empty column between them: with the box ending at 18, text at 19
        // fails and at 20 passes.
        EXPECT_GT(TextLeft, BoxRight + 1);
        delete P;
    }
}
