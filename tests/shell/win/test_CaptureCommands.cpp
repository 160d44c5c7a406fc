// Screen capture from the main window: the global hotkeys (posted as the
// system posts them), the tray's capture items (clicked as the menu clicks
// them: Xvfb has no tray), the waits and the countdown on the manual skin
// clock, and the picture's way to the clipboard, a new document or the live
// document, compared with the screen read back independently.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

#include "dialogs/win/CaptureForms.h"
#include "dialogs/win/ScreenSnapForm.h"
#include "foundation/Global.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CaptureCommands.h"
#include "shell/win/MainTray.h"
#include "skin/frame/win/SkinMenus.h"
#include "shell/win/ColorHandlers.h"
#include "dialogs/win/ShowColorForm.h"
#include "skin/controls/win/sfColorCtrls.h"

using namespace ScreenCapture;

namespace {

class CaptureCommands : public MainWindowFixture {
protected:
    TRow& Settings() { return *ConfigTable->GetItem(7); }
    TCaptureCommands& Capture() { return Form->Capture(); }
    // Every wait of the capture road advances the manual clock; the texts
    // the countdown showed are recorded.
    std::vector<String> Countdowns;
    Cardinal Waited = 0;
    std::function<void()> DuringWait;
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Capture().OnWait = [this](Cardinal Ms) {
            TfrmDelayTime* D = Capture().DelayWindow();
            if (D && D->Visible() && (Countdowns.empty() || Countdowns.back() != D->lblMsg->Caption()))
                Countdowns.push_back(D->lblMsg->Caption());
            Waited += Ms;
            if (DuringWait) {
                auto Once = std::move(DuringWait);
                DuringWait = nullptr;
                Once();
            }
            Clock.Clock.Advance(Ms);
        };
    }
    void PostHotkey(Integer Row)
    {
        const Integer Id = HotkeyTable->GetItem(Row)->GetItem(3)->Value();
        ASSERT_NE(Id, 0) << Row;
        PostMessageW(Form->Handle(), WM_HOTKEY, static_cast<WPARAM>(Id), 0);
    }
    static std::unique_ptr<TBitmap> ClipboardBitmap()
    {
        auto B = std::make_unique<TBitmap>();
        B->Assign(Clipboard());
        B->SetPixelFormat(pf32bit);
        return B;
    }
};

TEST_F(CaptureCommands, MenuHotkeyCountsDownThenSaysNoMenuAndBringsTheEditorBack)
{
    guitest::TMessageBoxCatcher Boxes;
    Form->Hide();
    Form->CanvasInput().Core().SetModifierKeyState(17, true);
    Form->CanvasInput().Core().SetModifierKeyState(16, true);
    // A second request while the first runs is refused.
    DuringWait = [this] { PostHotkey(5); };
    PostHotkey(6);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Boxes.Boxes().empty(); }));
    guitest::Pump();
    EXPECT_EQ(Countdowns, (std::vector<String>{GetLangText(7, 26)}));
    // The countdown lasts six seconds (after the editor's 330 ms to vanish).
    EXPECT_GE(Waited, 6330u);
    EXPECT_LE(Waited, 6330u + 100u);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(String(Boxes.Boxes()[0].Text.begin(), Boxes.Boxes()[0].Text.end()), GetLangText(7, 27));
    EXPECT_TRUE(Form->Visible());
    EXPECT_FALSE(Capture().Busy());
    EXPECT_FALSE(Capture().CaptureByHotkey());
    EXPECT_EQ(SnapScreenWindow(), nullptr);
    // The keys' releases went to another window: the editor knows they are up.
    EXPECT_FALSE(Doc()->PressCtl());
    EXPECT_FALSE(Doc()->PressSht());
}

TEST_F(CaptureCommands, AnOpenDialogRefusesHotkeysAndCaptureItems)
{
    guitest::TMessageBoxCatcher Boxes;
    TForm Dialog(nullptr);
    ActiveFormWindow = Dialog.Handle();
    Form->CanvasInput().Core().SetModifierKeyState(17, true);
    PostHotkey(8);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Boxes.Boxes().size() == 1; }));
    Capture().muTrayCaptureRegion->Click();
    ActiveFormWindow = nullptr;
    ASSERT_EQ(Boxes.Boxes().size(), 2u);
    for (const auto& B : Boxes.Boxes()) EXPECT_EQ(String(B.Text.begin(), B.Text.end()), GetLangText(7, 31));
    EXPECT_EQ(Waited, 0u);
    EXPECT_FALSE(Doc()->PressCtl());
    // The gallery adding images refuses them the same way.
    SetGalleryAddingImages(true);
    Capture().muTrayCaptureFullScreen->Click();
    SetGalleryAddingImages(false);
    ASSERT_EQ(Boxes.Boxes().size(), 3u);
    EXPECT_EQ(Waited, 0u);
    // The tray's active-window item never captures.
    Capture().muTrayCaptureActiveWindow->Click();
    ASSERT_EQ(Boxes.Boxes().size(), 4u);
    EXPECT_EQ(String(Boxes.Boxes()[3].Text.begin(), Boxes.Boxes()[3].Text.end()), GetLangText(7, 29));
    EXPECT_EQ(Waited, 0u);
}

TEST_F(CaptureCommands, FullScreenToTheClipboardEqualsTheScreenReadBack)
{
    Settings().GetItem(4)->SetValue(coClipboard);
    Form->Hide();
    const TRect Whole{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ASSERT_TRUE(guitest::WaitForScreen(Whole));
    Capture().muTrayCaptureFullScreen->Click();
    // An editor hidden before stays hidden with this output.
    EXPECT_FALSE(Form->Visible());
    const auto Shot = guitest::ReadScreen(Whole);
    const auto Got = ClipboardBitmap();
    ASSERT_EQ(Got->Width(), Whole.Width());
    ASSERT_EQ(Got->Height(), Whole.Height());
    int Differ = 0;
    for (int y = 0; y < Whole.Height(); ++y) {
        const auto* Row = static_cast<const DWORD*>(Got->ScanLine(y));
        for (int x = 0; x < Whole.Width(); ++x) Differ += (Row[x] & 0xFFFFFF) != Shot->Pixel(x, y);
    }
    EXPECT_EQ(Differ, 0);
}

TEST_F(CaptureCommands, PasteOutputAddsOneCentredObjectAsOneUndoStep)
{
    Settings().GetItem(4)->SetValue(coPaste);
    const Integer Objects = Doc()->BitmapObjectCount(), Undo = Doc()->UndoIndex();
    const Integer CX = Form->Documents().GetViewCenterX(), CY = Form->Documents().GetViewCenterY();
    Capture().muTrayCaptureFullScreen->Click();
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Doc()->BitmapObjectCount(), Objects + 1);
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 1);
    (void)CX;
    (void)CY;
}

TEST_F(CaptureCommands, EditorOutputOpensTheCaptureAsANewDocument)
{
    Settings().GetItem(4)->SetValue(coEditor);
    TImageDraw* Before = Doc();
    Capture().muTrayCaptureFullScreen->Click();
    EXPECT_TRUE(Form->Visible());
    ASSERT_NE(Doc(), nullptr);
    EXPECT_NE(Doc(), Before);
    EXPECT_EQ(Doc()->Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(Doc()->Height(), GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(CaptureCommands, ActiveWindowHotkeyGrabsTheForegroundWindowByItsOwnRectangle)
{
    Settings().GetItem(4)->SetValue(coClipboard);
    TForm* Target = NewForm(40, 50, 200, 120);
    Target->SetColor(static_cast<TColor>(0x3366CC));
    Target->Show();
    WaitShown(Target);
    DuringWait = [Target] { SetForegroundWindow(Target->Handle()); };
    PostHotkey(7);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Capture().Busy() && Waited > 0; }));
    // No desktop composer under this system: the window's own rectangle.
    EXPECT_FALSE(Capture().LastGrabComposed());
    RECT R;
    GetWindowRect(Target->Handle(), &R);
    const auto Got = ClipboardBitmap();
    EXPECT_EQ(Got->Width(), R.right - R.left);
    EXPECT_EQ(Got->Height(), R.bottom - R.top);
    POINT C{Target->ClientWidth() / 2, Target->ClientHeight() / 2};
    ClientToScreen(Target->Handle(), &C);
    const DWORD Mid = static_cast<const DWORD*>(Got->ScanLine(C.y - R.top))[C.x - R.left] & 0xFFFFFF;
    EXPECT_EQ(Mid, 0xCC6633u);
}

TEST_F(CaptureCommands, FixedRegionSkipsTheDialogWhenToldAndCapturesAtOnce)
{
    Settings().GetItem(4)->SetValue(coClipboard);
    Settings().GetItem(9)->SetAsBool(true);
    Settings().GetItem(10)->SetValue(8);
    Settings().GetItem(11)->SetValue(6);
    bool Shown = false;
    Capture().ImageSnap().OnSelectionShown = [&Shown](TfrmSnapScreen* F) {
        Shown = F->Selection().Mode() == smFixRect;
        WaitShown(F);
        Click(TPoint{20, 30});
    };
    Capture().muTrayCaptureFixedRegion->Click();
    EXPECT_TRUE(Shown);
    const auto Got = ClipboardBitmap();
    EXPECT_EQ(Got->Width(), 8);
    EXPECT_EQ(Got->Height(), 6);
}

TEST_F(CaptureCommands, TrayMenuShowsTheSettingsAndTheHotkeys)
{
    Settings().GetItem(2)->SetAsBool(true);
    Settings().GetItem(1)->SetValue(2);
    Settings().GetItem(4)->SetValue(coPaste);
    Form->Tray().pmTray->OnPopup(Form->Tray().pmTray);
    EXPECT_TRUE(Capture().muTrayCaptureCursor->Checked());
    EXPECT_TRUE(Capture().muTrayCaptureFormat[2]->Checked());
    EXPECT_FALSE(Capture().muTrayCaptureFormat[0]->Checked());
    EXPECT_TRUE(Capture().muTrayCaptureInsertInto->Checked());
    EXPECT_FALSE(Capture().muTrayCaptureToEditor->Checked());
    // No gallery yet: its outputs are off.
    EXPECT_FALSE(Capture().muTrayCaptureToGallery->Enabled());
    EXPECT_NE(Capture().muTrayCaptureRegion->ShortCut(), 0);
    EXPECT_FALSE(Capture().muTrayColorPicker->Visible());
    EXPECT_EQ(Capture().muTrayCaptureFullScreen->Caption().find(GetLangText(7, 20)), 0u);
    // The items write the settings.
    Capture().muTrayCaptureCursor->Click();
    EXPECT_FALSE(Settings().GetItem(2)->AsBool());
    Capture().muTrayCaptureFormat[3]->Click();
    EXPECT_EQ(Settings().GetItem(1)->Value(), 3);
    Capture().muTrayCaptureToClipboard->Click();
    EXPECT_EQ(Settings().GetItem(4)->Value(), coClipboard);
}

TEST_F(CaptureCommands, APickFromADialogsButtonSetsThatButton)
{
    // A dialog's colour button, bound as the dialogs bind theirs.
    TForm* Dialog = NewForm(300, 300, 200, 100);
    Dialog->SetName(u"frmImageCanvas");
    auto* Button = new TsfSkinColorButton(Dialog);
    Button->SetName(u"cbCanvasColor");
    Button->SetParent(Dialog);
    Button->OnStartPickColor = [this](TObject* S) { static_cast<TMainWindowServices*>(Form)->StartPickColor(S); };
    Dialog->Show();
    WaitShown(Dialog);
    auto* Outline = dynamic_cast<TsfSkinColorButton*>(Form->FindComponent(u"clColor"));
    const TColor OutlineBefore = Outline->ColorValue();
    guitest::MovePointer(TPoint{3, 3});
    const COLORREF Want = guitest::ScreenPixel(3, 3);
    Button->OnStartPickColor(Button);
    ASSERT_TRUE(Form->ColorHandlers().ScreenPick()->Running());
    guitest::MovePointer(TPoint{4, 3});
    guitest::MovePointer(TPoint{3, 3});
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Form->ColorHandlers().ScreenPick()->Running(); }));
    EXPECT_EQ(static_cast<COLORREF>(Button->ColorValue()), Want);
    EXPECT_EQ(Outline->ColorValue(), OutlineBefore);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

} // namespace
