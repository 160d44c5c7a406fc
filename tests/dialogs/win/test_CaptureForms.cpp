// The countdown, fixed-size and colour notation windows of a screen capture,
// on real windows with real clicks; the countdown on the manual skin clock.
#include <gtest/gtest.h>

#include "DialogTest.h"
#include "dialogs/win/CaptureForms.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/model/SkinData.h"

namespace {

// Each test builds the real window, drives it, then checks both its controls and the settings row
// behind them. Skin time stands still unless a test advances Clock.
class CaptureForms : public GlobalsTest {
protected:
    TSkinClockScope Clock;
    // Row 7 backs the dialogs here: field 9 is the fixed-size check box, 10 and 11 its width and
    // height, 19 the colour window's auto-close box.
    TRow& Settings() { return *ConfigTable->GetItem(7); }
};

TEST_F(CaptureForms, CountdownShowsSixToZeroAndHidesItself)
{
    auto Form = std::make_unique<TfrmDelayTime>(nullptr);
    TfrmDelayTime* F = Form.get();
    // The window keeps 6 pixels from the right edge and 35 from the bottom: on a 1920 by 1080
    // screen, Left is 1691 and Top 921.
    EXPECT_EQ(F->Left(), GetSystemMetrics(SM_CXSCREEN) - 223 - 6);
    EXPECT_EQ(F->Top(), GetSystemMetrics(SM_CYSCREEN) - 124 - 35);
    EXPECT_EQ(F->Width(), 223);
    EXPECT_EQ(F->Height(), 124);
    EXPECT_TRUE(GetWindowLongW(F->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongW(F->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The count goes in before Show, because the label must read 6 at once, before any time
    // passes.
    F->FCount = 6;
    F->lblMsg->SetCaption(GetLangText(7, 26));
    F->Show();
    EXPECT_EQ(F->lblTime->Caption(), u"6");
    for (int Left = 5; Left >= 1; --Left) {
        // Both sides of each second are checked: in the first pass the label still reads 6 after
        // 999 ms, and 5 one millisecond later.
        Clock.Clock.Advance(999);
        EXPECT_EQ(F->lblTime->Caption(), IntToStr(Left + 1));
        Clock.Clock.Advance(1);
        EXPECT_EQ(F->lblTime->Caption(), IntToStr(Left));
        EXPECT_TRUE(F->Visible());
    }
    // The sixth second brings the 0 and hides the window in the same step.
    Clock.Clock.Advance(1000);
    EXPECT_EQ(F->lblTime->Caption(), u"0");
    EXPECT_FALSE(F->Visible());
    // Shown again, it counts again.
    F->FCount = 2;
    F->Show();
    Clock.Clock.Advance(2000);
    EXPECT_FALSE(F->Visible());
}

TEST_F(CaptureForms, FixedSizeStartsAtHundredAndKeepsWhatOkStores)
{
    EXPECT_EQ(ActiveFormWindow, nullptr);
    {
        auto Form = std::make_unique<TfrmSnapInputSize>(Application, nullptr);
        TfrmSnapInputSize* F = Form.get();
        // The form registers itself on construction, before ShowModal runs.
        EXPECT_EQ(ActiveFormWindow, F->Handle());
        EXPECT_EQ(F->editSnapWidth->Value(), 100);
        EXPECT_EQ(F->editSnapHeight->Value(), 100);
        EXPECT_FALSE(F->chkNotAutoPopup->Checked());
        // Nothing below one pixel or beyond the screen.
        F->editSnapWidth->SetValue(0);
        EXPECT_EQ(F->editSnapWidth->Value(), 1);
        F->editSnapHeight->SetValue(100000);
        EXPECT_EQ(F->editSnapHeight->Value(), GetSystemMetrics(SM_CYSCREEN));
        F->editSnapWidth->SetValue(320);
        F->editSnapHeight->SetValue(240);
        // Queued first, since ShowModal returns only once the dialog has closed; the click happens
        // inside its loop.
        WhenModal(F, [F] { ClickToClose(F, F->btnOk); });
        EXPECT_EQ(F->ShowModal(), mrOk);
    }
    EXPECT_EQ(ActiveFormWindow, nullptr);
    // The form is gone by now, so these sizes can only come from the settings row.
    EXPECT_EQ(Settings().GetItem(10)->Value(), 320);
    EXPECT_EQ(Settings().GetItem(11)->Value(), 240);
    Settings().GetItem(9)->SetAsBool(true);
    {
        auto Form = std::make_unique<TfrmSnapInputSize>(Application, nullptr);
        TfrmSnapInputSize* F = Form.get();
        EXPECT_EQ(F->editSnapWidth->Value(), 320);
        EXPECT_EQ(F->editSnapHeight->Value(), 240);
        EXPECT_TRUE(F->chkNotAutoPopup->Checked());
        F->editSnapWidth->SetValue(50);
        WhenModal(F, [F] { ClickToClose(F, F->btnCancel); });
        EXPECT_EQ(F->ShowModal(), mrCancel);
    }
    // The 50 entered before Cancel must not reach the row.
    EXPECT_EQ(Settings().GetItem(10)->Value(), 320);
}

TEST_F(CaptureForms, ColourDialogShowsFiveNotationsAndCopiesThem)
{
    auto Form = std::make_unique<TfrmColorPicker>(Application, nullptr);
    TfrmColorPicker* F = Form.get();
    // TColor keeps red in its lowest byte, so this is pure red.
    F->CV = static_cast<TColor>(0x0000FF);
    EXPECT_FALSE(F->chkAutoClose->Checked());
    std::vector<String> Shown, Copied;
    bool StillOpen = false;
    WhenModal(F, [&] {
        for (auto* L : F->lblColorValue) Shown.push_back(L->Caption());
        Click(ScreenCentre(F->btnCopyColor[0]));
        Copied.push_back(Clipboard()->AsText());
        // With the box unticked, copying leaves the dialog open.
        StillOpen = F->ModalResult() == mrNone;
        Click(ScreenCentre(F->chkAutoClose));
        // Now that the box is ticked, this copy also ends the dialog, which is where mrOk comes
        // from.
        Click(ScreenCentre(F->btnCopyColor[2]));
        Copied.push_back(Clipboard()->AsText());
    });
    EXPECT_EQ(F->ShowModal(), mrOk);
    // One red in five notations: 255 is the plain decimal value, and #FF0000 puts red first while
    // the last two keep it in the low byte.
    const std::vector<String> Want = {u"255, 0, 0", u"255", u"#FF0000", u"0x0000FF", u"$000000FF"};
    EXPECT_EQ(Shown, Want);
    EXPECT_TRUE(StillOpen);
    EXPECT_EQ(Copied, (std::vector<String>{u"255, 0, 0", u"#FF0000"}));
    EXPECT_TRUE(Settings().GetItem(19)->AsBool());
    // The next one starts with the box ticked.
    Form.reset();
    TfrmColorPicker Next(Application, nullptr);
    EXPECT_TRUE(Next.chkAutoClose->Checked());
}

} // namespace
