// The About box in both languages, from the program file's version 5.2.6.0.
#include <gtest/gtest.h>

#include "DialogTest.h"
#include "dialogs/win/AboutForm.h"
#include "framework/controls/win/ExtCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinLabels.h"

namespace {

class About : public GlobalsTest {
protected:
    // LangColumn is global and the tests here change it, so it goes back to 2 even after a failed
    // assertion, before the shared globals are torn down.
    void TearDown() override
    {
        LangColumn = 2;
        GlobalsTest::TearDown();
    }
};

}  // namespace

TEST_F(About, EnglishShowsTheNameAndTheVersion)
{
    ASSERT_EQ(ProductVersion, u"5.2.6.0");
    LangColumn = 2;
    TfrmAbout Box(nullptr, nullptr);
    EXPECT_EQ(Box.Caption(), GetLangText(0, 150));
    EXPECT_EQ(Box.lblVersion->Caption(), u"Ver 5.26");
    EXPECT_TRUE(Box.lblName->Visible());
    EXPECT_FALSE(Box.imgName->Visible());
    EXPECT_EQ(Box.lblName->Caption(), AboutDisplayName);
    // The version follows the name with a gap of 20, so its place depends on the width of the
    // name's text.
    EXPECT_EQ(Box.lblVersion->Left(), Box.lblName->Left() + Box.lblName->Width() + 20);
    EXPECT_EQ(Box.lblEdition->Caption(), GetLangText(0, 155));
}

TEST_F(About, ChineseShowsTheNamePictureAndTheVersion)
{
    LangColumn = 0;
    TfrmAbout Box(nullptr, nullptr);
    EXPECT_EQ(Box.lblVersion->Caption(), u"版本号 5.26");
    EXPECT_FALSE(Box.lblName->Visible());
    EXPECT_EQ(Box.btnClose->Caption(), u"关闭");
    // Here the picture takes the name's place, and the same gap of 20 is measured from its right
    // edge.
    EXPECT_EQ(Box.lblVersion->Left(), Box.imgName->Left() + Box.imgName->Width() + 20);
    EXPECT_EQ(Box.Caption(), GetLangText(0, 150));
}

TEST_F(About, CloseButtonEndsTheBoxAndItsTextIsOnTheScreen)
{
    LangColumn = 2;
    TfrmAbout Box(nullptr, nullptr);
    Box.SetPosition(poDesigned);  // where the clicks expect it
    Box.SetLeft(200);
    Box.SetTop(150);
    bool TextShown = false;
    HWND WhileShown = nullptr;
    // The script is set up before ShowModal, which blocks until the script's click closes the box.
    WhenModal(&Box, [&] {
        // Taken while the box is open, as the active form window is null again after closing.
        WhileShown = ActiveFormWindow;
        // The version's letters are darker than the box behind them.
        EXPECT_TRUE(guitest::PumpUntilShown([&] {
            // The label's bounds are relative to its parent, so converting them through the box's
            // handle relies on the label lying directly on the box.
            const TRect R = Box.lblVersion->BoundsRect();
            for (Integer X = R.Left; X < R.Right && !TextShown; ++X)
                for (Integer Y = R.Top; Y < R.Bottom && !TextShown; ++Y) {
                    POINT P{X, Y};
                    ::ClientToScreen(Box.Handle(), &P);
                    const COLORREF C = guitest::ScreenPixel(P.x, P.y);
                    // The three channels add up to at most 765; a sum below 200 is met by dark
                    // letters but not by a mid grey (3 * 128 = 384).
                    TextShown = GetRValue(C) + GetGValue(C) + GetBValue(C) < 200;
                }
            return TextShown;
        })) << "timed out waiting for the version's letters on the screen";
        ClickToClose(&Box, Box.btnClose);
    });
    Box.ShowModal();
    EXPECT_TRUE(TextShown);
    EXPECT_EQ(WhileShown, Box.Handle());
    EXPECT_FALSE(IsWindowVisible(Box.Handle()));
    EXPECT_EQ(ActiveFormWindow, nullptr);
}
