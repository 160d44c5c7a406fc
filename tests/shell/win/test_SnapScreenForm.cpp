// The capture selection window with the system's own input on the screen.
#include <gtest/gtest.h>

#include "../../dialogs/win/DialogTest.h"
#include "shell/win/HyImageSnap.h"
#include "skin/controls/SkinClock.h"

using namespace ScreenCapture;

namespace {

// Checks the selection window in two ways. Some tests show it modally, feed it pointer moves,
// clicks and keys from a callback, and then check the modal result and the bitmap that FBitmap
// points at. Others run no modal loop: they hand the form a made-up screen picture, move its
// pointer by call or by clock, and compare what PaintOn draws with that picture. The last two go
// through DArAdozuDeve, which runs the selection itself. Where real screen pixels are the expected
// values, they are read before the selection window opens.
class ScreenSnapFormTest : public GlobalsTest {
protected:
    // A known picture on the screen's top-left corner, then frozen.
    TForm* Backdrop = nullptr;
    void ShowBackdrop()
    {
        Backdrop = NewForm(0, 0, 64, 64);
        Backdrop->SetBorderStyle(bsNone);
        Backdrop->SetBounds(0, 0, 64, 64);
        // Steps of 4 keep 0 to 63 within a byte (63 * 4 = 252) and give each of the 64 by 64
        // pixels its own colour, so a copy shifted by one pixel cannot match.
        Backdrop->OnPaint = [this](TObject*) {
            TCanvas* C = Backdrop->Canvas();
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) SetPixel(C->Handle(), x, y, RGB(x * 4, y * 4, 128));
        };
        Backdrop->Show();
        WaitShown(Backdrop);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper must stay
        // void.
        ASSERT_TRUE(guitest::WaitForScreen(TRect{0, 0, 64, 64}));
    }
};

TEST_F(ScreenSnapFormTest, TwoPressesMarkTheRectangleWithBothCornerPixels)
{
    ShowBackdrop();
    auto Shot = guitest::ReadScreen(TRect{0, 0, 64, 64});
    TBitmap Result;
    // Declared after Result, so it is destroyed first: the form holds a pointer to that bitmap.
    auto Form = std::make_unique<TfrmSnapScreen>(nullptr);
    auto* F = Form.get();
    F->FBitmap = &Result;
    F->SnapScreen(false);
    F->SetSnapMode(smRect, 0, 0);
    // Has to be set up before ShowModal, which does not return until the form has a modal result.
    WhenModal(F, [F] {
        guitest::MovePointer(TPoint{10, 10});
        guitest::LeftButton(true);
        guitest::Pump();
        guitest::LeftButton(false);
        guitest::Pump();
        // The second corner ends the selection.
        if (!ClickAtUntil(TPoint{5, 20}, F->Handle(), [F] { return F->ModalResult() != mrNone; },
                          "the click on the second corner"))
            F->SetModalResult(mrAbort);
    });
    EXPECT_EQ(F->ShowModal(), mrOk);
    // The corners (10, 10) and (5, 20) both belong to the rectangle: 10 - 5 + 1 = 6 wide and 20 -
    // 10 + 1 = 11 high. The second corner lies left of the first, so the picture starts at (5,
    // 10).
    ASSERT_EQ(Result.Width(), 6);
    ASSERT_EQ(Result.Height(), 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 6; ++x) {
            const DWORD Row = static_cast<const DWORD*>(Result.ScanLine(y))[x] & 0xFFFFFF;
            EXPECT_EQ(Row, Shot->Pixel(5 + x, 10 + y)) << x << "," << y;
        }
}

TEST_F(ScreenSnapFormTest, EnterAndArrowsMarkWithoutTheMouse)
{
    TBitmap Result;
    auto Form = std::make_unique<TfrmSnapScreen>(nullptr);
    auto* F = Form.get();
    F->FBitmap = &Result;
    F->SnapScreen(false);
    F->SetSnapMode(smRect, 0, 0);
    guitest::MovePointer(TPoint{30, 30});
    WhenModal(F, [] {
        guitest::MovePointer(TPoint{30, 30});
        QueueKey(VK_RETURN);
        guitest::Pump();
        for (WORD K : {VK_RIGHT, VK_RIGHT, VK_DOWN}) {
            QueueKey(K);
            guitest::Pump();
        }
        // The second Enter must not be queued before the system pointer has really arrived, or the
        // rectangle would end at an earlier position. Two steps right and one down lead from (30,
        // 30) to (32, 31).
        EXPECT_TRUE(guitest::PumpUntil([] {
            POINT P;
            GetCursorPos(&P);
            return P.x == 32 && P.y == 31;
        })) << "timed out waiting for the arrow keys to move the pointer to (32, 31)";
        guitest::Pump();
        QueueKey(VK_RETURN);
    });
    EXPECT_EQ(F->ShowModal(), mrOk);
    // Right and bottom are exclusive: the last marked pixel is (32, 31), so the rectangle ends at
    // 33 and 32 and the bitmap is 3 by 2.
    EXPECT_EQ(F->Selection().CurRect(), (TRect{30, 30, 33, 32}));
    EXPECT_EQ(Result.Width(), 3);
    EXPECT_EQ(Result.Height(), 2);
}

TEST_F(ScreenSnapFormTest, EscapeAndARightReleaseCancel)
{
    for (int Way = 0; Way < 2; ++Way) {
        TBitmap Result;
        auto Form = std::make_unique<TfrmSnapScreen>(nullptr);
        auto* F = Form.get();
        F->FBitmap = &Result;
        F->SnapScreen(false);
        F->SetSnapMode(Way == 0 ? smRect : smFixRect, 40, 40);
        WhenModal(F, [Way] {
            guitest::MovePointer(TPoint{50, 50});
            if (Way == 0) {
                QueueKey(VK_ESCAPE);
            } else {
                // Zeroed, with no move flag, so the click lands where the pointer already is. One
                // SendInput call keeps other input from getting between press and release.
                INPUT In[2] = {};
                In[0].type = In[1].type = INPUT_MOUSE;
                In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
                In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
                SendInput(2, In, sizeof(INPUT));
            }
        });
        EXPECT_EQ(F->ShowModal(), mrCancel) << Way;
        EXPECT_EQ(Result.Width(), 0) << Way;
    }
}


// A screen-sized picture of known pixels (0x00RRGGBB from the position).
std::unique_ptr<TBitmap> KnownScreen(DWORD Fill = 0xFFFFFFFF)
{
    // The default Fill selects the pattern and cannot clash with a 24-bit colour, so plain white
    // (0xFFFFFF) still works as a fill. In the pattern, pixel (40, 50) has red 280 & 0xFF = 0x18
    // and green 250 = 0xFA, giving 0x18FA40.
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf32bit);
    B->SetSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (int y = 0; y < B->Height(); ++y) {
        auto* Row = static_cast<DWORD*>(B->ScanLine(y));
        for (int x = 0; x < B->Width(); ++x)
            Row[x] = Fill != 0xFFFFFFFF ? Fill : static_cast<DWORD>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | 0x40);
    }
    return B;
}

// Reads the row as DWORDs, so the bitmap must hold 32 bits per pixel; x is not checked. The top
// byte is dropped because it is no part of the colour.
DWORD At(TBitmap& B, int x, int y) { return static_cast<const DWORD*>(B.ScanLine(y))[x] & 0xFFFFFF; }

std::unique_ptr<TBitmap> Painted(TfrmSnapScreen& F)
{
    auto Out = std::make_unique<TBitmap>();
    Out->SetPixelFormat(pf32bit);
    Out->SetSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    F.PaintOn(Out->Canvas());
    // GDI may batch drawing calls, and the tests read the pixels straight from memory; without the
    // flush they could see an unfinished picture.
    GdiFlush();
    return Out;
}

TEST_F(ScreenSnapFormTest, InfoBoxMagnifiesAndDarkensTheFrozenScreen)
{
    auto Screen = KnownScreen();
    TfrmSnapScreen F(nullptr);
    F.SetScreenPicture(*Screen);
    F.SetSnapMode(smRect, 0, 0);
    F.PointerMoved(40, 50);
    auto Out = Painted(F);
    const TRect Box = F.InfoRect();
    // The box opens 20 right of and 13 below the pointer at (40, 50), and is 220 by 130.
    EXPECT_EQ(Box, (TRect{60, 63, 280, 193}));
    // Each of the 13 by 13 pixels round the cursor, six times (the centre's
    // outline aside).
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 13; ++i) {
            if (i == 6 && j == 6) continue;
            // The magnifier starts 10 inside the box, and + 3 samples the middle of a 6-pixel
            // cell. Cell 0 is read at x = 60 + 10 + 3 = 73 and must show screen column 34; cell 6
            // is the pointer's own column, 40.
            const int x = Box.Left + 10 + i * 6 + 3, y = Box.Top + 10 + j * 6 + 3;
            EXPECT_EQ(At(*Out, x, y), At(*Screen, 40 - 6 + i, 50 - 6 + j)) << i << "," << j;
        }
    // Beside the magnifier and the texts: the screen at 100/255 over black.
    const int x = Box.Left + 95, y = Box.Top + 125;
    const DWORD S = At(*Screen, x, y), O = At(*Out, x, y);
    for (int Shift : {0, 8, 16}) {
        // Adding 127 rounds to the nearest value: the pattern's blue, 64, becomes 6527 / 255 = 25.
        // The tolerance of 1 allows for a blend that rounds differently.
        const int Want = (((S >> Shift) & 0xFF) * 100 + 127) / 255;
        EXPECT_NEAR(static_cast<int>((O >> Shift) & 0xFF), Want, 1) << Shift;
    }
    // Outside the box the frozen screen shows as it was.
    EXPECT_EQ(At(*Out, Box.Right + 5, Box.Top + 5), At(*Screen, Box.Right + 5, Box.Top + 5));
}

// The program's own lines can be longer than the designed box (a white
// pixel's colour line, some hints): the box grows so that every line ends
// short of its right edge.
TEST_F(ScreenSnapFormTest, TheInfoBoxHoldsItsLongestLine)
{
    auto Screen = KnownScreen(0xFFFFFF);
    for (TSnapMode Mode : {smRect, smPolygon, smFixRect}) {
        TfrmSnapScreen F(nullptr);
        for (Integer I = 0; I < ssCount; ++I) F.FStrings[I] = GetLangText(7, 41 + I);
        F.SetScreenPicture(*Screen);
        F.SetSnapMode(Mode, 40, 30);
        F.PointerMoved(40, 50);
        auto Out = Painted(F);
        const TRect Box = F.InfoRect();
        // The rightmost column of text inside the box (its outline aside).
        Integer Rightmost = -1;
        for (int y = Box.Top + 1; y < Box.Bottom - 1; ++y)
            for (int x = Box.Left + 1; x < Box.Right - 1; ++x) {
                const DWORD P = At(*Out, x, y);
                // The magnifier shows the white screen undarkened, which would count as text.
                if (x >= Box.Left + 8 && x < Box.Left + 90 && y < Box.Top + 92) continue;  // the magnifier
                // The darkened white background is about 100 (0x64) per channel, well under 0xA0,
                // so only bright text pixels pass.
                if (((P >> 16) & 0xFF) > 0xA0 || ((P >> 8) & 0xFF) > 0xA0) Rightmost = std::max<Integer>(Rightmost, x);
            }
        // With no text found, Rightmost would stay -1 and the margin check below would pass
        // without proving anything.
        ASSERT_GE(Rightmost, 0) << Mode;
        EXPECT_GE(Box.Right - 1 - Rightmost, 4) << Mode << ": box " << Box.Left << "-" << Box.Right << ", text to "
                                                 << Rightmost;
    }
}

TEST_F(ScreenSnapFormTest, CentreMarkerShowsOnMidGreyToo)
{
    for (DWORD Fill : {0x808080u, 0x204060u}) {
        auto Screen = KnownScreen(Fill);
        TfrmSnapScreen F(nullptr);
        F.SetScreenPicture(*Screen);
        F.SetSnapMode(smPickColor, 0, 0);
        F.PointerMoved(300, 200);
        auto Out = Painted(F);
        const TRect Box = F.InfoRect();
        // The centre cell starts at 10 + 6 * 6 = 46, so this is the corner of its outline.
        const DWORD Mark = At(*Out, Box.Left + 46, Box.Top + 46);
        // Inverting 0x808080 gives 0x7F7F7F, which could hardly be seen, so black is expected
        // there. 0x204060 gives its plain inverse, 0xDFBF9F.
        EXPECT_EQ(Mark, Fill == 0x808080u ? 0u : (~Fill & 0xFFFFFF)) << std::hex << Fill;
    }
}

TEST_F(ScreenSnapFormTest, WindowModeBlinksTheWindowUnderThePointerOnTheClock)
{
    // Comes before the form, so that the form's timer runs on the manual clock from the start and
    // the form goes before the clock does.
    TSkinClockScope Clock;
    ShowBackdrop();
    TfrmSnapScreen F(nullptr);
    auto Screen = KnownScreen();
    F.SetScreenPicture(*Screen);
    F.SetSnapMode(smWindow, 0, 0);
    EXPECT_TRUE(GetWindowLongW(F.Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    guitest::MovePointer(TPoint{20, 20});
    // One millisecond short of the 333 ms tick: nothing may be picked yet. The tick at 333 finds
    // the window and shows the outline, the one at 666 hides it.
    Clock.Clock.Advance(332);
    EXPECT_EQ(F.CurHandle(), nullptr);
    Clock.Clock.Advance(1);
    EXPECT_EQ(F.CurHandle(), Backdrop->Handle());
    EXPECT_TRUE(F.DisplayWindow());
    EXPECT_EQ(F.Selection().CurRect(), (TRect{0, 0, 64, 64}));
    // At (0, 30) the screen is 0x009640; xor with red gives 0xFF9640, and inverting that gives the
    // expected 0x0069BF.
    auto On = Painted(F);
    // A 4-pixel red outline that inverts (not xor) what it crosses.
    EXPECT_EQ(At(*On, 0, 30), ~(At(*Screen, 0, 30) ^ 0xFF0000) & 0xFFFFFF);
    EXPECT_EQ(At(*On, 30, 30), At(*Screen, 30, 30));
    Clock.Clock.Advance(333);
    EXPECT_FALSE(F.DisplayWindow());
    auto Off = Painted(F);
    EXPECT_EQ(At(*Off, 0, 30), At(*Screen, 0, 30));
    // No info box in this mode.
    EXPECT_EQ(At(*Off, 100, 100), At(*Screen, 100, 100));
    // Enter twice confirms the highlighted window.
    TBitmap Result;
    F.FBitmap = &Result;
    F.PressAtCursor();
    F.PressAtCursor();
    // No modal loop runs here, so the outcome is read from the selection.
    EXPECT_EQ(F.Selection().Result(), srOk);
    EXPECT_EQ(Result.Width(), 64);
    EXPECT_EQ(Result.Height(), 64);
    // The picture must come from the frozen screen: there (10, 20) is 0x466440, while the real
    // backdrop has 0x285080 at that place.
    EXPECT_EQ(At(Result, 10, 20), At(*Screen, 10, 20));
}

TEST_F(ScreenSnapFormTest, FrontEndRunsTheWindowAndTheKeyFilterReachesIt)
{
    ShowBackdrop();
    auto Shot = guitest::ReadScreen(TRect{0, 0, 64, 64});
    DArAdozuDeve Snap;
    // The application's key filter in front of every window's keys.
    Application->OnMessage = [&Snap](MSG& Msg, bool& Handled) { Snap.KeyListen(Msg, Handled); };
    bool Seen = false;
    Snap.OnSelectionShown = [&Seen](TfrmSnapScreen* F) {
        Seen = SnapScreenWindow() == F;
        WaitShown(F);
        guitest::MovePointer(TPoint{4, 3});
        guitest::Pump();
        // One Enter is enough with a fixed size: the pointer at (4, 3) gives the top-left corner
        // of the 8 by 6 area.
        QueueKey(VK_RETURN);
    };
    EXPECT_TRUE(Snap.SnapArea(smFixRect, false, 8, 6));
    // The filter refers to the local Snap, while Application outlives this test, so it must be
    // taken off before Snap goes.
    Application->OnMessage = nullptr;
    EXPECT_TRUE(Seen);
    EXPECT_EQ(SnapScreenWindow(), nullptr);
    ASSERT_EQ(Snap.FBitmap->Width(), 8);
    ASSERT_EQ(Snap.FBitmap->Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*Snap.FBitmap, x, y), Shot->Pixel(4 + x, 3 + y)) << x << "," << y;
    // Escape through the filter cancels and empties the result.
    Snap.OnSelectionShown = [](TfrmSnapScreen* F) {
        WaitShown(F);
        QueueKey(VK_ESCAPE);
    };
    Application->OnMessage = [&Snap](MSG& Msg, bool& Handled) { Snap.KeyListen(Msg, Handled); };
    EXPECT_FALSE(Snap.SnapArea(smRect, false, 0, 0));
    Application->OnMessage = nullptr;
    EXPECT_EQ(Snap.FBitmap->Width(), 0);
}

TEST_F(ScreenSnapFormTest, MenuGrabAssemblesTheChainOfOpenMenus)
{
    DArAdozuDeve Snap;
    bool Exists = true;
    // Exists starts as true, so the call has to clear it itself when no menu is open.
    EXPECT_FALSE(Snap.SnapMenu(false, Exists));
    EXPECT_FALSE(Exists);
    // A menu and its submenu (overlapping), and an unrelated one far away.
    auto Popup = [](int L, int T, int W, int H, DWORD Fill) {
        HWND Wnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE | Fill, L, T,
                                   W, H, nullptr, nullptr, nullptr, nullptr);
        return Wnd;
    };
    // Made bottom first: each new topmost window comes on top.
    HWND Far = Popup(500, 400, 100, 100, SS_BLACKRECT);
    HWND Menu = Popup(60, 100, 100, 120, SS_GRAYRECT);
    // Menu covers 60 to 160 by 100 to 220 and Sub 150 to 250 by 120 to 180. Together they span 190
    // by 120, the size expected below; Far touches neither.
    HWND Sub = Popup(150, 120, 100, 60, SS_BLACKRECT);
    guitest::Pump();
    ASSERT_TRUE(guitest::WaitForScreen(TRect{60, 100, 250, 220}));
    const COLORREF MenuPixel = guitest::ScreenPixel(80, 130), SubPixel = guitest::ScreenPixel(160, 130);
    // With equal colours the checks below could not tell the menu from its submenu.
    ASSERT_NE(MenuPixel, SubPixel);
    EXPECT_TRUE(Snap.SnapMenu(false, Exists));
    EXPECT_TRUE(Exists);
    EXPECT_EQ(Snap.FBitmap->Width(), 190);
    EXPECT_EQ(Snap.FBitmap->Height(), 120);
    // The submenu lies on top of its menu; outside both stays white.
    auto Dib = [](COLORREF C) { return static_cast<DWORD>(RGB(GetBValue(C), GetGValue(C), GetRValue(C))); };
    // Bitmap coordinates start at (60, 100), so (100, 30) is the screen point (160, 130) sampled
    // above. Dib swaps red and blue, since a COLORREF keeps red in the low byte and a bitmap pixel
    // keeps blue there.
    EXPECT_EQ(At(*Snap.FBitmap, 100, 30), Dib(SubPixel));
    EXPECT_EQ(At(*Snap.FBitmap, 20, 30), Dib(MenuPixel));
    // This is screen point (210, 210): right of the menu and below the submenu.
    EXPECT_EQ(At(*Snap.FBitmap, 150, 110), 0xFFFFFFu);
    // No form owns these topmost windows; left open, they would cover the screen for later tests.
    for (HWND W : {Sub, Menu, Far}) DestroyWindow(W);
}

} // namespace
