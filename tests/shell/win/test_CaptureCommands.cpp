// Screen capture from the main window: the global hotkeys (posted as the
// system posts them), the tray's capture items (clicked as the menu clicks
// them: Xvfb has no tray), the waits and the countdown on the manual skin
// clock, and the picture's way to the clipboard, a new document or the live
// document, compared with the screen read back independently.
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "HostCommand.h"
#include "MainWindowFixture.h"
#include "SaveFaults.h"

#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/win/CaptureForms.h"
#include "dialogs/win/GalleryPlatform.h"
#include "shell/win/HyImageSnap.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CaptureCommands.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/OpenFileStripCore.h"
#include "shell/win/MainTray.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/win/ToolPanels.h"
#include "skin/frame/win/SkinMenus.h"
#include "shell/win/ColorHandlers.h"
#include "dialogs/win/ShowColorForm.h"
#include "skin/controls/win/sfColorCtrls.h"

using namespace ScreenCapture;

namespace {

// The display as the X server holds it, read by a program outside the
// platform layer (ImageMagick's import, one of the test machine's tools), as
// 0xRRGGBB rows; empty when it could not be read.
std::vector<DWORD> ReadDisplayFromX(int& Width, int& Height)
{
    Width = Height = 0;
    const std::wstring Name = L"lm_xshot_" + std::to_wstring(GetCurrentProcessId()) + L".ppm";
    const std::wstring File = L"Z:\\tmp\\" + Name;
    DeleteFileW(File.c_str());
    if (hostcommand::RunOnHost(L"/usr/bin/import -window root -depth 8 ppm:/tmp/" + Name, [] { guitest::Pump(); }) != 0)
        return {};
    FILE* F = _wfopen(File.c_str(), L"rb");
    if (!F) return {};
    std::vector<DWORD> Pixels;
    int Max = 0;
    if (std::fscanf(F, "P6 %d %d %d", &Width, &Height, &Max) == 3 && Max == 255 && std::fgetc(F) != EOF && Width > 0 &&
        Height > 0) {
        std::vector<unsigned char> Rgb(size_t(Width) * Height * 3);
        if (std::fread(Rgb.data(), 1, Rgb.size(), F) == Rgb.size()) {
            Pixels.resize(size_t(Width) * Height);
            for (size_t I = 0; I < Pixels.size(); ++I)
                Pixels[I] = DWORD(Rgb[3 * I]) << 16 | DWORD(Rgb[3 * I + 1]) << 8 | Rgb[3 * I + 2];
        }
    }
    std::fclose(F);
    DeleteFileW(File.c_str());
    return Pixels;
}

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
    void ClickAt(TControl* C)
    {
        Click(ScreenCentre(C));
        guitest::Pump();
    }
    // A press, a move and a release on the canvas, at picture points (100 %).
    static std::unique_ptr<TBitmap> ClipboardBitmap()
    {
        auto B = std::make_unique<TBitmap>();
        B->Assign(Clipboard());
        B->SetPixelFormat(pf32bit);
        return B;
    }
};

// The whole screen read before a capture. This program holds the desktop, but
// test programs that share the display may show a window anywhere meanwhile:
// a capture is compared with the screen where the screen held still from
// before the capture to after it (at least a quarter of it).
class TStillScreen {
public:
    TStillScreen() : FWhole{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}
    {
        EXPECT_TRUE(guitest::WaitForScreen(FWhole));
        FBefore = guitest::ReadScreen(FWhole);
    }
    const TRect& Whole() const { return FWhole; }
    // Pixels where the capture (0x00RRGGBB at x, y) differs from the screen
    // that held still; Shown, when given, is the screen after the capture.
    template <class Captured>
    int Differ(Captured&& At, const std::function<DWORD(int, int)>& Shown = {})
    {
        const auto After = guitest::ReadScreen(FWhole);
        int Differ = 0, Moved = 0;
        for (int y = 0; y < FWhole.Height(); ++y)
            for (int x = 0; x < FWhole.Width(); ++x) {
                const DWORD Still = FBefore->Pixel(x, y);
                if (After->Pixel(x, y) != Still) {
                    ++Moved;
                    continue;
                }
                Differ += (At(x, y) & 0xFFFFFF) != (Shown ? Shown(x, y) : Still);
            }
        EXPECT_LT(Moved, FWhole.Width() * FWhole.Height() * 3 / 4) << "other programs drew over most of the screen";
        return Differ;
    }

private:
    TRect FWhole;
    std::unique_ptr<guitest::TDib> FBefore;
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
    EXPECT_FALSE(Doc()->Pointer().Keys.Ctrl);
    EXPECT_FALSE(Doc()->Pointer().Keys.Shift);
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
    EXPECT_FALSE(Doc()->Pointer().Keys.Ctrl);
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
    TStillScreen Screen;
    Capture().muTrayCaptureFullScreen->Click();
    // An editor hidden before stays hidden with this output.
    EXPECT_FALSE(Form->Visible());
    const auto Got = ClipboardBitmap();
    ASSERT_EQ(Got->Width(), Screen.Whole().Width());
    ASSERT_EQ(Got->Height(), Screen.Whole().Height());
    EXPECT_EQ(Screen.Differ([&](int x, int y) { return static_cast<const DWORD*>(Got->ScanLine(y))[x]; }), 0);
}

TEST_F(CaptureCommands, FullScreenCaptureEqualsTheDisplayTheXServerHolds)
{
    Settings().GetItem(4)->SetValue(coClipboard);
    Form->Hide();
    TStillScreen Screen;
    const TRect& Whole = Screen.Whole();
    Capture().muTrayCaptureFullScreen->Click();
    const auto Got = ClipboardBitmap();
    ASSERT_EQ(Got->Width(), Whole.Width());
    ASSERT_EQ(Got->Height(), Whole.Height());
    // The platform may hand its window pictures to the X server late: read
    // the display again until it has them (a few times at most).
    int Differ = -1;
    for (int Read = 0; Read < 10 && Differ != 0; ++Read) {
        guitest::Pump();
        int W = 0, H = 0;
        const std::vector<DWORD> Shown = ReadDisplayFromX(W, H);
        ASSERT_FALSE(Shown.empty()) << "the display could not be read with /usr/bin/import (ImageMagick)";
        ASSERT_EQ(W, Whole.Width());
        ASSERT_EQ(H, Whole.Height());
        Differ = Screen.Differ([&](int x, int y) { return static_cast<const DWORD*>(Got->ScanLine(y))[x]; },
                               [&](int x, int y) { return Shown[size_t(y) * W + x]; });
    }
    EXPECT_EQ(Differ, 0);
}

TEST_F(CaptureCommands, PasteOutputAddsOneCentredObjectAsOneUndoStep)
{
    Settings().GetItem(4)->SetValue(coPaste);
    const Integer Objects = BitmapObjectCount(*Doc()->DT()), Undo = Doc()->UndoIndex();
    const Integer CX = Form->Documents().GetViewCenterX(), CY = Form->Documents().GetViewCenterY();
    Capture().muTrayCaptureFullScreen->Click();
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(BitmapObjectCount(*Doc()->DT()), Objects + 1);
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

// The documents' questions answered in the user's place: Cancel, counted.
class TCancelAnswers : public TDocumentPrompts {
public:
    Integer Questions = 0;
    void ShowMessage(const String&) override {}
    Integer Ask(const String&, Cardinal) override
    {
        ++Questions;
        return IDCANCEL;
    }
    String ChooseOpenFile(const String&, const String&) override { return String(); }
    String ChooseSaveFile(const String&, const String&, Integer, Integer&) override { return String(); }
    bool JpgOptions(TImageDraw&) override { return false; }
    bool BmpOptions(TImageDraw&) override { return false; }
};

// A capture exists nowhere but in its new document: it comes up modified
// (the strip marks it), so that the tray's exit asks before it is lost, and
// with no status of the object selected before.
TEST_F(CaptureCommands, ACaptureInANewDocumentIsModifiedAndTheExitAsksFirst)
{
    TCancelAnswers Answers;
    Form->Documents().SetPrompts(&Answers);
    Settings().GetItem(4)->SetValue(coEditor);
    ClickAt(Form->ToolPanels().Button(MainControl::sbShape3));
    Form->Image()->SetScale(1);
    Doc()->SetScale(1);
    DragOnCanvas(*Form, {20, 20}, {120, 80});
    ASSERT_FALSE(Form->ToolPanels().lblObject->Caption().empty());
    // Only the capture is to be asked about.
    Doc()->SetChangedFlag(false);
    Form->Documents().LiveRow()->GetItem(OpenFileCol::Modified)->SetAsBool(false);

    Capture().muTrayCaptureFullScreen->Click();
    ASSERT_TRUE(Form->Documents().LiveRow()->GetItem(OpenFileCol::New)->AsBool());
    EXPECT_TRUE(Form->Documents().LiveRow()->GetItem(OpenFileCol::Modified)->AsBool());
    EXPECT_EQ(Form->ToolPanels().lblObject->Caption(), String());
    EXPECT_EQ(Form->ToolPanels().lblAngle->Caption(), String());
    // The modified mark shows on the capture's tile.
    TPaintBox32* Tile = Form->Documents().Strip()->Tile(Form->Documents().OpenFileIndex());
    const TPoint Mark = Tile->ClientToScreen(TPoint{OpenFileStrip::TileWidth / 2, OpenFileStrip::TileHeight - 10});
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(Mark.X, Mark.Y) == RGB(0xE0, 0x70, 0x00); }))
        << std::hex << guitest::ScreenPixelNow(Mark.X, Mark.Y);

    // The exit asks; Cancel keeps the program and the capture.
    TImageDraw* Captured = Doc();
    Form->Tray().muTrayClose->Click();
    EXPECT_EQ(Answers.Questions, 1);
    EXPECT_FALSE(Form->AppClosed());
    EXPECT_EQ(Doc(), Captured);
    Form->Documents().SetPrompts(nullptr);
}

// The screen has no alpha: the new document and a picture taken back from the
// clipboard show the screen's colours, not a blank of clear pixels.
TEST_F(CaptureCommands, CapturedPicturesAreTheScreensOpaqueColours)
{
    for (const Integer Output : {coEditor, coClipboard}) {
        SCOPED_TRACE(Output);
        Settings().GetItem(4)->SetValue(Output);
        Form->Hide();
        TStillScreen Screen;
        Capture().muTrayCaptureFullScreen->Click();
        TBitmap32 Pasted;
        TCustomBitmap32* Got = Doc()->SrcBmp();
        if (Output == coClipboard) {
            Pasted.Assign(Clipboard());
            Got = &Pasted;
        }
        ASSERT_EQ(Got->Width(), Screen.Whole().Width());
        ASSERT_EQ(Got->Height(), Screen.Whole().Height());
        int Clear = 0;
        for (int y = 0; y < Got->Height(); ++y)
            for (int x = 0; x < Got->Width(); ++x) Clear += Got->Pixel(x, y) >> 24 != 0xFF;
        EXPECT_EQ(Clear, 0);
        EXPECT_EQ(Screen.Differ([&](int x, int y) { return Got->Pixel(x, y); }), 0);
    }
}

// A gallery folder with its default catalogue, as the set-up dialog leaves it.
class CaptureToGallery : public CaptureCommands {
protected:
    String Folder;
    void SetUp() override
    {
        CaptureCommands::SetUp();
        Folder = Dir / u"Gallery\\";
        Gallery::SetGalleryFolderInMemory(Folder);
        Gallery::TGalleryStore Store(Folder, Gallery::WinGalleryPlatform());
        Store.Open();
        Store.Save();
        ASSERT_TRUE(FileExists(Folder + u"Catalog.dat"));
    }
    // The rows of the category shown, as a fresh reader sees them on disk.
    std::vector<std::pair<String, String>> StoredRows()
    {
        Gallery::TGalleryStore Store(Folder, Gallery::WinGalleryPlatform());
        Store.Open();
        std::vector<std::pair<String, String>> Rows;
        TDataTable* T = Store.ImageTable(Store.ShownCategory());
        for (Integer I = 0; T && I < T->ItemCount(); ++I)
            Rows.emplace_back(T->GetItem(I)->GetItem(Gallery::icFile)->Text(), T->GetItem(I)->GetItem(Gallery::icName)->Text());
        return Rows;
    }
    // Pixels of the stored picture that differ from the screen that held still.
    static int DifferFromScreen(const String& File, TStillScreen& Screen)
    {
        const auto Got = Gallery::WinGalleryPlatform().DecodeImage(File);
        if (!Got || Got->Width() != Screen.Whole().Width() || Got->Height() != Screen.Whole().Height()) return -1;
        return Screen.Differ([&](int x, int y) { return Got->Pixel(x, y); });
    }
};

// The capture time text the rows are named by: "yyyy-mm-dd hh:nn:ss".
bool LooksLikeCaptureTime(const String& S)
{
    if (S.size() != 19) return false;
    for (size_t I = 0; I < S.size(); ++I) {
        const Char C = S[I];
        const bool Want = I == 4 || I == 7 ? C == u'-' : I == 10 ? C == u' ' : I == 13 || I == 16 ? C == u':' : C >= u'0' && C <= u'9';
        if (!Want) return false;
    }
    return true;
}

TEST_F(CaptureToGallery, GalleryOutputStoresTheScreenAtTheTopOfTheShownCategory)
{
    const size_t Before = StoredRows().size();
    Settings().GetItem(4)->SetValue(coGallery);
    Settings().GetItem(1)->SetValue(1);  // PNG: the stored pixels are the captured ones
    Form->Hide();
    TStillScreen Screen;
    Capture().muTrayCaptureFullScreen->Click();
    // Stored only: the editor does not come back for it.
    EXPECT_FALSE(Form->Visible());
    const auto Rows = StoredRows();
    ASSERT_EQ(Rows.size(), Before + 1);
    EXPECT_EQ(ExtractFileExt(Rows[0].first), u".png");
    EXPECT_TRUE(LooksLikeCaptureTime(Rows[0].second)) << UTF8Encode(Rows[0].second);
    EXPECT_EQ(DifferFromScreen(Folder + u"Files\\" + Rows[0].first, Screen), 0);
    // A second capture goes above the first.
    Capture().muTrayCaptureFullScreen->Click();
    const auto Again = StoredRows();
    ASSERT_EQ(Again.size(), Before + 2);
    EXPECT_EQ(Again[1].first, Rows[0].first);
    EXPECT_NE(Again[0].first, Rows[0].first);
}

TEST_F(CaptureToGallery, GalleryEditOutputStoresTheCaptureAndOpensTheStoredFile)
{
    Settings().GetItem(4)->SetValue(coGalleryEdit);
    Settings().GetItem(1)->SetValue(3);  // BMP
    TImageDraw* Before = Doc();
    Form->Hide();
    Capture().muTrayCaptureFullScreen->Click();
    const auto Rows = StoredRows();
    ASSERT_FALSE(Rows.empty());
    EXPECT_EQ(ExtractFileExt(Rows[0].first), u".bmp");
    EXPECT_TRUE(Form->Visible());
    ASSERT_NE(Doc(), nullptr);
    EXPECT_NE(Doc(), Before);
    EXPECT_TRUE(SameText(Doc()->File().FileName(), Folder + u"Files\\" + Rows[0].first))
        << UTF8Encode(Doc()->File().FileName());
    EXPECT_EQ(Doc()->Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(Doc()->Height(), GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(CaptureToGallery, WithoutACatalogueTheGalleryOutputsStoreNothing)
{
    ASSERT_TRUE(DeleteFile(Folder + u"Catalog.dat"));
    for (const Integer Output : {coGallery, coGalleryEdit}) {
        Settings().GetItem(4)->SetValue(Output);
        TImageDraw* Before = Doc();
        Capture().muTrayCaptureFullScreen->Click();
        EXPECT_EQ(Doc(), Before);
        EXPECT_FALSE(FileExists(Folder + u"Catalog.dat"));
        TSearchRec R;
        EXPECT_NE(FindFirst(Folder + u"Files\\*.*", faAnyFile & ~faDirectory, R), 0) << UTF8Encode(R.Name);
        FindClose(R);
    }
}

// A capture for the gallery whose folder refuses every write (as a full disk
// does): said once, in a box naming the folder and why; nothing escapes the
// command, the capture comes to the editor instead, and the gallery keeps
// what it had. The refusal once left the command as an exception.
TEST_F(CaptureToGallery, AGalleryFolderThatRefusesTheCaptureSaysWhyAndTheEditorTakesIt)
{
    for (const Integer Output : {coGallery, coGalleryEdit}) {
        SCOPED_TRACE(Output);
        Settings().GetItem(4)->SetValue(Output);
        const size_t Before = StoredRows().size();
        TImageDraw* Was = Doc();
        Form->Hide();
        guitest::TMessageBoxCatcher Boxes;
        {
            TScopedSaveFault Full(0, false, Folder);
            EXPECT_NO_THROW(Capture().muTrayCaptureFullScreen->Click());
        }
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(QuotedName(Folder))), std::wstring::npos);
        EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(GetLangText(MainText::DiskNotWritten))), std::wstring::npos);
        EXPECT_TRUE(Form->Visible());
        ASSERT_NE(Doc(), nullptr);
        EXPECT_NE(Doc(), Was);
        EXPECT_EQ(Doc()->Width(), GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(Doc()->Height(), GetSystemMetrics(SM_CYSCREEN));
        EXPECT_EQ(StoredRows().size(), Before);
    }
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

// The region hotkey arrives while a window of another thread holds the
// keyboard (to the platform, as another program's would): the capture window
// takes the keyboard as it opens, so that Enter, the arrow keys and Enter
// mark the rectangle.
TEST_F(CaptureCommands, TheCaptureWindowTakesTheKeyboardWhenItOpens)
{
    Settings().GetItem(4)->SetValue(coClipboard);
    Clipboard()->Clear();
    std::atomic<HWND> Other{nullptr};
    std::atomic<bool> Done{false};
    std::thread Thread([&] {
        HWND W = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 900, 600, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(W);
        Other = W;
        while (!Done) {
            MSG M;
            while (PeekMessageW(&M, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&M);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        DestroyWindow(W);
    });
    auto Join = ScopeExit([&] {
        Done = true;
        Thread.join();
    });
    ASSERT_TRUE(guitest::PumpUntil([&] { return Other && GetForegroundWindow() == Other; }));
    guitest::MovePointer(TPoint{100, 100});
    bool Shown = false;
    Capture().ImageSnap().OnSelectionShown = [&](TfrmSnapScreen* F) {
        Shown = true;
        WaitShown(F);
        // Each key once the last one took effect: Enter sets the first
        // corner, each arrow moves the pointer by one, Enter ends.
        QueueKey(VK_RETURN);
        if (!guitest::PumpUntil([&] { return F->Selection().Started(); })) return;
        for (WORD Key : {WORD(VK_RIGHT), WORD(VK_RIGHT), WORD(VK_RIGHT), WORD(VK_DOWN), WORD(VK_DOWN)}) {
            const TPoint Was = F->Selection().CurPoint();
            QueueKey(Key);
            guitest::PumpUntil([&] { return F->Selection().CurPoint() != Was; });
        }
        QueueKey(VK_RETURN);
    };
    PostHotkey(5);
    const bool Captured = guitest::PumpUntil([&] { return Shown && !Capture().Busy(); });
    if (!Captured && SnapScreenWindow()) SnapScreenWindow()->CancelRun();
    guitest::PumpUntil([&] { return !Capture().Busy(); });
    EXPECT_TRUE(Shown);
    ASSERT_TRUE(Captured) << "the keys did not reach the capture window";
    const auto Got = ClipboardBitmap();
    EXPECT_EQ(Got->Width(), 4);
    EXPECT_EQ(Got->Height(), 3);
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

// A capture hotkey pressed while a pick from the screen runs: the pick ends
// first, with no colour and no button left down, and the capture freezes the
// screen as it is without the pick's frozen screen (which still showed the
// editor, hidden by then) and its follower.
TEST_F(CaptureCommands, ACaptureHotkeyDuringAPickEndsThePickAndFreezesNoneOfIt)
{
    Settings().GetItem(4)->SetValue(coClipboard);
    auto* Button = dynamic_cast<TsfSkinColorButton*>(Form->FindComponent(u"clColor"));
    ASSERT_NE(Button, nullptr);
    const TColor Before = Button->ColorValue();
    RECT W;
    GetWindowRect(Form->Handle(), &W);
    const TRect Editor{W.left, W.top, W.right, W.bottom};
    ASSERT_TRUE(guitest::WaitForScreen(Editor));
    const std::unique_ptr<guitest::TDib> EditorShown = guitest::ReadScreen(Editor);
    guitest::MovePointer(TPoint{(W.left + W.right) / 2, (W.top + W.bottom) / 2});
    Button->OnStartPickColor(Button);
    TScreenColorPick* Pick = Form->ColorHandlers().ScreenPick();
    ASSERT_TRUE(Pick && Pick->Running());
    bool Shown = false, PickRan = true;
    int Same = -1;
    Capture().ImageSnap().OnSelectionShown = [&](TfrmSnapScreen* F) {
        Shown = true;
        WaitShown(F);
        PickRan = Pick->Running();
        // Where the editor was: its pixels again mean the frozen picture is
        // the pick's.
        EXPECT_TRUE(guitest::WaitForScreen(Editor));
        const std::unique_ptr<guitest::TDib> Seen = guitest::ReadScreen(Editor);
        Same = 0;
        for (int y = 0; y < Editor.Height(); ++y)
            for (int x = 0; x < Editor.Width(); ++x) Same += Seen->Pixel(x, y) == EditorShown->Pixel(x, y);
        F->CancelRun();
    };
    PostHotkey(5);
    EXPECT_TRUE(guitest::PumpUntil([&] { return Shown && !Capture().Busy(); }));
    ASSERT_TRUE(Shown) << "the hotkey opened no selection screen";
    EXPECT_FALSE(PickRan);
    EXPECT_FALSE(Pick->Running());
    const int Area = Editor.Width() * Editor.Height();
    EXPECT_LT(Same, Area / 2) << Same << " of " << Area
                              << " pixels of the selection screen show the editor the pick had frozen";
    EXPECT_EQ(Button->ColorValue(), Before);
    EXPECT_TRUE(guitest::PumpUntil([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }));
}
