// Quick buttons in a skinned form's caption: their places left of the caption
// text, their images, and clicks and menus by real input.
#include <gtest/gtest.h>
#include <windows.h>

#include "SkinControlTestEnv.h"
#include "framework/controls/win/ImgList.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinHint.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/frame/win/SkinQuickButtons.h"

using namespace guitest;
using namespace skintest;

namespace {

// Drives caption buttons through a real window on the screen. Each test adds items to a form's
// quick buttons, gives them an image list and a skin, shows the form and refreshes its frame
// before reading any item rectangle. Those rectangles are turned into screen points for the
// pointer, and a message loop runs until the item's state or a counter shows that the input
// arrived. The hint test also moves a controlled clock forward, so hint delays pass without real
// waiting.
class SkinQuickButtons : public SkinFormTest {};

// A 16 x 16 image of one colour.
void AddImage(TCustomImageList* IL, TColor C)
{
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(16, 16);
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect({0, 0, 16, 16});
    IL->Add(&B);
}

} // namespace

TEST_F(SkinQuickButtons, ButtonsSitInTheCaptionAndRunTheirItems)
{
    TForm* F = NewForm(100, 100, 100, 100);
    F->SetCaption(u"Quick");
    auto* C = new TsfSkinForm(F);
    auto* IL = new TImageList(F);
    IL->SetWidth(16);
    IL->SetHeight(16);
    AddImage(IL, clRed);
    AddImage(IL, clLime);
    // The handlers capture these counters by reference, so a press and a completed click can be
    // told apart: the press count must rise while the button is still held.
    int Clicks = 0, Presses = 0;
    TsfQuickButtonItems* Q = C->QuickButtons().Items();
    TsfQuickButtonItem* A = Q->Add();
    A->SetImageIndex(0);
    A->OnClick = [&](TObject*) { ++Clicks; };
    A->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++Presses; };
    TsfQuickButtonItem* NoImage = Q->Add();  // takes its place, shows nothing
    TsfQuickButtonItem* Hidden = Q->Add();
    Hidden->SetImageIndex(1);
    Hidden->SetVisible(false);
    TsfQuickButtonItem* WithMenu = Q->Add();
    WithMenu->SetImageIndex(1);
    auto* Menu = new TPopupMenu(F);
    auto* Item = new TMenuItem(Menu);
    Item->SetCaption(u"Item");
    Menu->Items()->Add(Item);
    WithMenu->PopupMenu = Menu;
    C->QuickButtons().SetImageList(IL);
    C->SetSkinData(Skin(u"Rire"));
    F->SetBounds(100, 100, 320, 200);
    ShowAndWait(F);
    // Four items were added. The one without an image still counts, the hidden one doesn't.
    EXPECT_EQ(C->QuickButtons().VisibleCount(), 3);
    // The loop has no break, so with several caption objects the last one in the list would be
    // used.
    TsfSkinCaptionObject* Cap = nullptr;
    for (const auto& O : C->Objects().ObjectList)
        if (auto* K = dynamic_cast<TsfSkinCaptionObject*>(O.get())) Cap = K;
    ASSERT_TRUE(Cap);
    C->UpDateFormNC();
    Pump();
    // Laid out from the caption's left: 20 x 20 buttons 24 apart, the hidden one leaving no gap.
    EXPECT_EQ(A->ItemRect.Left, Cap->ObjectRect.Left + 5);
    EXPECT_EQ(A->ItemRect.Width(), 20);
    EXPECT_EQ(A->ItemRect.Height(), 20);
    // With A at left 10, NoImage is at 34 and WithMenu at 58, ending at 78. Hidden stands between
    // the last two in the list but adds no step of its own.
    EXPECT_EQ(NoImage->ItemRect.Left, A->ItemRect.Left + 24);
    EXPECT_EQ(Hidden->ItemRect.Width(), 0);
    EXPECT_EQ(WithMenu->ItemRect.Left, NoImage->ItemRect.Left + 24);
    // The caption text starts after the row.
    EXPECT_GE(Cap->TextRectOnForm().Left, WithMenu->ItemRect.Right);
    RECT W;
    GetWindowRect(F->Handle(), &W);
    // Item rectangles count from the window's outer corner, not the client area, so the window
    // origin is added. With the window at 100, a button from 10 to 30 has its centre at 120.
    auto Centre = [&](const TRect& R) { return TPoint{W.left + (R.Left + R.Right) / 2, W.top + (R.Top + R.Bottom) / 2}; };
    // The image shows at the button's centre.
    const TPoint PA = Centre(A->ItemRect);
    EXPECT_TRUE(PumpUntilShown([&] { return CaptureScreen({PA.X, PA.Y, PA.X + 1, PA.Y + 1})->Pixel(0, 0) == ScreenRGB(clRed); }));
    // Press and release on it: one press event, one click.
    MovePointer(PA);
    // The hover must have registered before the press is sent, or a failure couldn't be pinned to
    // the press itself.
    ASSERT_TRUE(PumpUntil([&] { return A->Active; }));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return Presses == 1; }));
    EXPECT_TRUE(A->Down);
    LeftButton(false);
    EXPECT_TRUE(PumpUntil([&] { return Clicks == 1; }));
    EXPECT_FALSE(A->Down);
    // The button with a menu opens it instead of a click.
    MovePointer(Centre(WithMenu->ItemRect));
    ASSERT_TRUE(PumpUntil([&] { return WithMenu->Active; }));
    LeftButton(true);
    LeftButton(false);
    EXPECT_TRUE(PumpUntil([&] { return C->Menus().SkinMenu()->Visible(); }));
    // The menu is closed and the queue emptied first, so a click arriving late would still be
    // counted below.
    C->Menus().SkinMenuClose();
    Pump();
    EXPECT_EQ(Clicks, 1);
}

TEST_F(SkinQuickButtons, HoveredButtonsShowTheirHintsAndDisabledOnesStayCold)
{
    // The hint component lives on the application's main form, where the hint window looks for it.
    TForm* Main = Application->CreateForm<TForm>();
    // A failed ASSERT returns from the test at once, so the clean-up sits in a destructor. It
    // deletes the form first, then puts back the hint window class and the application's hint
    // handler, which are global and would otherwise reach later tests.
    struct TCleanUp {
        TForm* F;
        ~TCleanUp()
        {
            delete F;
            HintWindowClass = HintWindowClassOf<THintWindow>();
            Application->OnShowHint = nullptr;
        }
    } CleanUp{Main};
    Main->SetCaption(u"Quick");
    auto* Hint = new TsfSkinHint(Main);
    Hint->SetSkinData(Skin(u"Rire"));
    // The clock steps of 500 below match this pause exactly. The hide pause is longer, so the hint
    // is still up when its text is read.
    Application->SetHintPause(500);
    Application->SetHintHidePause(2500);
    auto* C = new TsfSkinForm(Main);
    auto* IL = new TImageList(Main);
    IL->SetWidth(16);
    IL->SetHeight(16);
    AddImage(IL, clRed);
    AddImage(IL, clLime);
    int Clicks = 0;
    TsfQuickButtonItems* Q = C->QuickButtons().Items();
    TsfQuickButtonItem* Open = Q->Add();
    Open->SetImageIndex(0);
    Open->Hint = u"Open";
    TsfQuickButtonItem* Off = Q->Add();
    Off->SetImageIndex(1);
    Off->Hint = u"Off";
    // The item has an image, a hint and a click handler, so only its disabled state can explain
    // the lack of response.
    Off->SetEnabled(false);
    Off->OnClick = [&](TObject*) { ++Clicks; };
    TsfQuickButtonItem* Save = Q->Add();
    Save->SetImageIndex(1);
    Save->Hint = u"Save";
    C->QuickButtons().SetImageList(IL);
    C->SetSkinHint(Hint);
    C->QuickButtons().ShowHint = true;
    C->SetSkinData(Skin(u"Rire"));
    Main->SetBounds(100, 100, 320, 200);
    ShowAndWait(Main);
    C->UpDateFormNC();
    Pump();
    RECT W;
    GetWindowRect(Main->Handle(), &W);
    auto Centre = [&](const TRect& R) { return TPoint{W.left + (R.Left + R.Right) / 2, W.top + (R.Top + R.Bottom) / 2}; };
    MovePointer(Centre(Open->ItemRect));
    ASSERT_TRUE(PumpUntil([&] { return Open->Active; }));
    EXPECT_TRUE(Hint->HintTimerRunning());
    FClock.Clock.Advance(500);
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_EQ(Hint->Window()->Caption(), u"Open");
    // The disabled button is no button to hover or press: the hint goes.
    MovePointer(Centre(Off->ItemRect));
    // The disabled button gives no sign of its own that the pointer arrived, so the wait is for
    // the previous button to go cold.
    ASSERT_TRUE(PumpUntil([&] { return !Open->Active; }));
    EXPECT_FALSE(Off->Active);
    EXPECT_FALSE(Hint->IsVisible());
    EXPECT_FALSE(Hint->HintTimerRunning());
    LeftButton(true);
    LeftButton(false);
    Pump();
    EXPECT_FALSE(Off->Down);
    EXPECT_EQ(Clicks, 0);
    // The next button's own hint; a press takes it away.
    MovePointer(Centre(Save->ItemRect));
    ASSERT_TRUE(PumpUntil([&] { return Save->Active; }));
    FClock.Clock.Advance(500);
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_EQ(Hint->Window()->Caption(), u"Save");
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return Save->Down; }));
    EXPECT_FALSE(Hint->IsVisible());
    LeftButton(false);
    // The release has to be handled before the pointer moves on, so that the next hover doesn't
    // begin with a button still held.
    ASSERT_TRUE(PumpUntil([&] { return !Save->Down; }));
    // Without the switch no hint is asked for.
    C->QuickButtons().ShowHint = false;
    MovePointer(Centre(Open->ItemRect));
    // Hovering still works with hints off, which shows that the idle timer isn't just due to a
    // missed pointer move.
    ASSERT_TRUE(PumpUntil([&] { return Open->Active; }));
    EXPECT_FALSE(Hint->HintTimerRunning());
}

TEST_F(SkinQuickButtons, DeactivatingTheFormClearsTheHotButton)
{
    TForm* F = NewForm(100, 100, 100, 100);
    F->SetCaption(u"Quick");
    auto* C = new TsfSkinForm(F);
    auto* IL = new TImageList(F);
    IL->SetWidth(16);
    IL->SetHeight(16);
    AddImage(IL, clRed);
    TsfQuickButtonItem* A = C->QuickButtons().Items()->Add();
    A->SetImageIndex(0);
    C->QuickButtons().SetImageList(IL);
    C->SetSkinData(Skin(u"Rire"));
    F->SetBounds(100, 100, 320, 200);
    ShowAndWait(F);
    C->UpDateFormNC();
    Pump();
    RECT W;
    GetWindowRect(F->Handle(), &W);
    MovePointer({W.left + (A->ItemRect.Left + A->ItemRect.Right) / 2, W.top + (A->ItemRect.Top + A->ItemRect.Bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return A->Active; }));
    // SendMessageW returns only after the window has handled the message, so the state is checked
    // without pumping. The pointer stays on the button, so the hot state is lost through
    // deactivation and not through movement.
    SendMessageW(F->Handle(), WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(A->Active);
    EXPECT_FALSE(A->Down);
}
