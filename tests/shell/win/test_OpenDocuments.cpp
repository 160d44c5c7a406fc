// The main window's open documents with real windows and real input: two
// pictures opened, a click on the strip switches, the close glyph closes;
// saving through the JPEG options dialog clicked like a user, the caller
// told of each save; untitled names, a modified new image across a switch,
// pictures refused, files dropped and handed over by another program,
// many open and close cycles with the thumbnail worker busy, and the
// canvas's objects on the screen under every box the program shows over it.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "../../dialogs/win/DialogTest.h"
#include "../../BmpKinds.h"
#include "../../PictureClaims.h"
#include "../../document/ObjectKinds.h"
#include "HeldFile.h"
#include "SaveFaults.h"
#include "../../framework/controls/win/PdfQueue.h"
#include "../../framework/runtime/win/OtherFileNames.h"
#include "framework/runtime/FileIdentity.h"
#include "../../framework/controls/win/HandleCount.h"
#include "../../framework/controls/win/ModalDriver.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/FileOptions.h"
#include "dialogs/win/BmpOptionForm.h"
#include "dialogs/win/JpgOptionForm.h"
#include "dialogs/win/ThreadMakeThumb.h"
#include "document/ImageClipboard.h"
#include "document/ImageDraw.h"
#include "document/win/ImageDraw_Win.h"
#include "filters/FiltersStartup.h"
#include "foundation/ConfigSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "foundation/PictureFault.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HyMediaPack_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/graphics/win/Clipbrd.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/OpenFileStripCore.h"
#include "shell/ZoomSteps.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CanvasZoom.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"

namespace {

namespace C = OpenFileCol;
namespace S = OpenFileStrip;

// What the program installs at its start besides the skin platform.
class TEditorStartup : public testing::Environment {
public:
    void SetUp() override
    {
        InstallFilters();
        InstallImageControls();
        InstallMediaPackPlatform();
        InstallImageDrawHooks();
    }
};
testing::Environment* const GEditorStartup = testing::AddGlobalTestEnvironment(new TEditorStartup);

// Message boxes and file dialogs answered by the test; the option dialogs
// are the program's own, clicked by the test.
class TTestPrompts : public TProgramPrompts {
public:
    TTestPrompts() : TProgramPrompts(nullptr) {}
    std::vector<String> Messages, Questions;
    std::deque<Integer> Answers;  // IDNO when none is left
    String SaveName;
    Integer SaveFilterIndex = 1;
    Integer JpgShown = 0;

    void ShowMessage(const String& Text) override { Messages.push_back(Text); }
    Integer Ask(const String& Text, Cardinal) override
    {
        Questions.push_back(Text);
        if (Answers.empty()) return IDNO;
        const Integer A = Answers.front();
        Answers.pop_front();
        return A;
    }
    String OpenName, OpenFolderShown;
    String ChooseOpenFile(const String&, const String& InitialDir) override
    {
        OpenFolderShown = InitialDir;
        return OpenName;
    }
    String ChooseSaveFile(const String&, const String&, Integer, Integer& FilterIndex) override
    {
        FilterIndex = SaveFilterIndex;
        return SaveName;
    }
    bool JpgOptions(TImageDraw& Document) override
    {
        ++JpgShown;
        return TProgramPrompts::JpgOptions(Document);
    }
};

// A window of another program that hears of saves.
class TSaveReceiver {
public:
    TSaveReceiver()
    {
        WNDCLASSW Class = {};
        Class.lpfnWndProc = Proc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = L"LmSaveReceiver";
        RegisterClassW(&Class);
        Got.clear();
        Wnd = CreateWindowW(L"LmSaveReceiver", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, Class.hInstance, nullptr);
    }
    ~TSaveReceiver() { DestroyWindow(Wnd); }
    TSaveReceiver(const TSaveReceiver&) = delete;
    TSaveReceiver& operator=(const TSaveReceiver&) = delete;
    String HandleText() const { return IntToStr(static_cast<Int64>(reinterpret_cast<intptr_t>(Wnd))); }

    HWND Wnd;
    static inline std::vector<std::pair<WPARAM, LPARAM>> Got;

private:
    static LRESULT CALLBACK Proc(HWND W, UINT M, WPARAM WP, LPARAM LP)
    {
        if (M == WM_FILESAVED) {
            Got.push_back({WP, LP});
            return 0;
        }
        return DefWindowProcW(W, M, WP, LP);
    }
};

String WritePicture(const String& File, Integer W, Integer H, TColor32 Colour, TImageFormat Format = ifPng)
{
    TBitmap32 B;
    B.SetSize(W, H);
    B.Clear(Colour);
    SaveBitmap32ToFile(&B, File, Format, Format == ifJpg ? 9 : 0);
    return File;
}

// The I-th rectangle of a document of many: 61 x 41, spread over a picture
// of 400 x 300, as its object table's row.
String RectangleRow(Integer I)
{
    const Integer X = (I * 37) % 300, Y = (I * 53) % 200;
    return IntToStr(I + 1) + u",3,,0,0,,,,,," + IntToStr(X) + u"," + IntToStr(Y) + u"," + IntToStr(X + 61) + u"," +
           IntToStr(Y + 41) + u",16711680,65280,255,,2,0,-1,-1,0,,0,,,-1,-1,-1" + String(70, u',') + u"15,0";
}

class MainDocuments : public GlobalsTest {
protected:
    TfrmZezavEzazer* Main = nullptr;
    TTestPrompts Prompts;

    void TearDown() override
    {
        delete Main;
        guitest::Pump();
        GlobalsTest::TearDown();
    }
    // The main window, shown with its first document.
    void Start()
    {
        Main = new TfrmZezavEzazer(nullptr);
        Main->Documents().SetPrompts(&Prompts);
        Main->Show();
        WaitShown(Main);
        ASSERT_NE(Docs().Live(), nullptr);
        // A dialog no step closes (a click lost on a loaded machine, or one
        // the test does not expect) would hold its modal loop, and the test,
        // until ctest's limit: after DialogLimitMs it is cancelled and the
        // test fails, naming it.
        auto* Watch = new TTimer(Main);
        Watch->SetInterval(100);
        Watch->OnTimer = [this](TObject*) { CancelDialogsOpenTooLong(); };
    }
    static constexpr ULONGLONG DialogLimitMs = 60000;
    std::map<TCustomForm*, ULONGLONG> DialogSeen;
    void CancelDialogsOpenTooLong()
    {
        const ULONGLONG Now = GetTickCount64();
        std::map<TCustomForm*, ULONGLONG> Seen;
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            if (!(F->FormState() & fsModal)) continue;
            auto Was = DialogSeen.find(F);
            const ULONGLONG Since = Was == DialogSeen.end() ? Now : Was->second;
            Seen[F] = Since;
            if (Now - Since > DialogLimitMs && F->ModalResult() == mrNone) {
                ADD_FAILURE() << "the dialog " << UTF8Encode(F->ClassName()) << " stayed open: cancelled";
                F->SetModalResult(mrCancel);
            }
        }
        DialogSeen = std::move(Seen);
    }
    TOpenDocuments& Docs() { return Main->Documents(); }
    TDataTable& Table() { return Docs().OpenFileDT(); }
    String RowName(Integer I) { return Table().GetItem(I)->GetItem(C::FileName)->Text(); }
    String Untitled(Integer N) { return GetLangText(1, 1) + u" " + IntToStr(N); }
    // Runs the messages and the worker's hand-overs until Done.
    template <class F>
    bool Until(F Done)
    {
        return guitest::PumpUntil([&] {
            CheckSynchronize(0);
            return Done();
        });
    }
    TPoint TileScreen(Integer I, TPoint At) { return Docs().Strip()->Tile(I)->ClientToScreen(At); }
    // Name dropped on the main window, as the shell drops a file.
    void Drop(const String& Name)
    {
        const std::size_t Bytes = sizeof(DROPFILES) + (Name.size() + 2) * sizeof(Char);
        HGLOBAL H = GlobalAlloc(GHND, Bytes);
        auto* D = static_cast<DROPFILES*>(GlobalLock(H));
        D->pFiles = sizeof(DROPFILES);
        D->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(D) + sizeof(DROPFILES), Name.c_str(), Name.size() * sizeof(Char));
        GlobalUnlock(H);
        PostMessageW(Main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(H), 0);
    }
    // The colour the canvas shows at its centre.
    COLORREF CanvasCentre()
    {
        const TPoint P = Main->Image()->ClientToScreen(TPoint{Main->Image()->Width() / 2, Main->Image()->Height() / 2});
        return guitest::ScreenPixelNow(P.X, P.Y);
    }
    // A rectangle dragged on the canvas with the real mouse, From to To in
    // picture pixels by way of their middle; true once the button is up.
    bool DragRectangle(TPoint From, TPoint To) { return DragWith(shRectangle, From, To); }
    // Ctrl+S as one input, as the keyboard sends it.
    static void PressCtrlS()
    {
        INPUT Keys[4] = {};
        const WORD Order[4][2] = {{VK_CONTROL, 0}, {'S', 0}, {'S', KEYEVENTF_KEYUP}, {VK_CONTROL, KEYEVENTF_KEYUP}};
        for (int I = 0; I < 4; ++I) {
            Keys[I].type = INPUT_KEYBOARD;
            Keys[I].ki.wVk = Order[I][0];
            Keys[I].ki.dwFlags = Order[I][1];
        }
        SendInput(4, Keys, sizeof(INPUT));
    }
    // The same drag with the tool Tool (shNone: what is under From moves).
    bool DragWith(TShapeType Tool, TPoint From, TPoint To)
    {
        TImgView32& View = *Main->Image();
        auto Screen = [&](TPoint P) { return View.ClientToScreen(View.BitmapToControl(P)); };
        Main->CanvasInput().Tool().Type = Tool;
        guitest::MovePointer(Screen(From));
        guitest::LeftButton(true);
        if (!guitest::PumpUntil([&] { return Docs().Live()->Pointer().Keys.LeftDown; })) return false;
        guitest::MovePointer(Screen({(From.X + To.X) / 2, (From.Y + To.Y) / 2}));
        guitest::MovePointer(Screen(To));
        guitest::LeftButton(false);
        return guitest::PumpUntil([&] { return !Docs().Live()->Pointer().Keys.LeftDown; });
    }
    // Runs Script on the JPEG options dialog once it handles input in its
    // modal loop.
    template <class F>
    TTimer* WhenJpgDialog(F Script)
    {
        return WhenDialog<TfrmJpgOption>(Script);
    }
    // The same for a dialog of class TDialog.
    template <class TDialog, class F>
    TTimer* WhenDialog(F Script)
    {
        auto* T = new TTimer(Main);
        T->SetInterval(10);
        T->OnTimer = [T, Script](TObject*) {
            for (Integer I = 0; I < Screen->FormCount(); ++I)
                if (auto* D = dynamic_cast<TDialog*>(Screen->Forms(I)); D && IsWindowVisible(D->Handle())) {
                    T->SetEnabled(false);
                    WaitShown(D);
                    Script(D);
                    return;
                }
        };
        return T;
    }
};

}  // namespace

TEST_F(MainDocuments, TwoPicturesSwitchByTheStripAndCloseByTheGlyph)
{
    const String Red = WritePicture(Dir / u"red.png", 300, 200, 0xFFE00000);
    const String Blue = WritePicture(Dir / u"blue.png", 300, 200, 0xFF0000E0);
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Red));
    ASSERT_TRUE(Docs().OpenImageFile(Blue));
    // New rows come at the top: blue (live), red, the first new image.
    ASSERT_EQ(Table().ItemCount(), 3);
    EXPECT_EQ(RowName(0), Blue);
    EXPECT_EQ(RowName(1), Red);
    EXPECT_EQ(RowName(2), Untitled(1));
    EXPECT_EQ(Docs().OpenFileIndex(), 0);
    EXPECT_TRUE(Table().GetItem(0)->GetItem(C::Current)->AsBool());
    EXPECT_EQ(Main->Caption(), u"blue.png - " + EditionTitle);
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return CanvasCentre() == RGB(0, 0, 0xE0); }));

    // Every tile gets its file's thumbnail, shown on the screen.
    ASSERT_TRUE(Until([&] {
        for (Integer I = 0; I < 3; ++I)
            if (!Table().GetItem(I)->Data()) return false;
        return true;
    }));
    const TPoint RedTile = TileScreen(1, TPoint{S::TileWidth / 2, S::TileHeight / 2});
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(RedTile.X, RedTile.Y) == RGB(0xE0, 0, 0); }));

    // A click on the red tile makes it live: the canvas shows red.
    Click(TileScreen(1, TPoint{20, 40}));
    ASSERT_TRUE(Until([&] { return Docs().FileName() == Red; }));
    EXPECT_EQ(Docs().OpenFileIndex(), 1);
    EXPECT_TRUE(Table().GetItem(1)->GetItem(C::Current)->AsBool());
    EXPECT_FALSE(Table().GetItem(0)->GetItem(C::Current)->AsBool());
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return CanvasCentre() == RGB(0xE0, 0, 0); }));
    EXPECT_EQ(Main->Caption(), u"red.png - " + EditionTitle);

    // The close glyph of the blue tile closes blue; red stays live.
    Click(TileScreen(0, TPoint{S::TileWidth - 8, 6}));
    ASSERT_TRUE(Until([&] { return Table().ItemCount() == 2; }));
    EXPECT_EQ(RowName(0), Red);
    EXPECT_EQ(Docs().FileName(), Red);
    EXPECT_EQ(Docs().OpenFileIndex(), 0);
    // The tile now under the mouse is the hovered one.
    EXPECT_TRUE(Table().GetItem(0)->GetItem(C::Hover)->AsBool());
    EXPECT_TRUE(guitest::PumpUntil([&] { return !Docs().Strip()->Tile(2)->Visible(); }));

    // Closing the live one makes its right-hand neighbour live. (Each press
    // on the close area lands a few pixels from the last: the same spot
    // again would be a double-click, which the tiles ignore.)
    Click(TileScreen(0, TPoint{S::TileWidth - 12, 3}));
    ASSERT_TRUE(Until([&] { return Table().ItemCount() == 1; }));
    EXPECT_EQ(Docs().FileName(), Untitled(1));
    EXPECT_EQ(Docs().OpenFileIndex(), 0);
    // The last document cannot be closed.
    Click(TileScreen(0, TPoint{S::TileWidth - 4, 10}));
    guitest::Pump();
    EXPECT_EQ(Table().ItemCount(), 1);
    EXPECT_TRUE(Prompts.Questions.empty());
}

// The live document's tile is made from the picture the document holds, not
// by reading the file again, while that is still the file's picture: a file
// changed on the disk behind the open document, a row whose document is not
// live, and the live one once saved over are read from their files.
TEST_F(MainDocuments, TheLiveTileShowsTheOpenPictureAndOtherRowsTheirFiles)
{
    const String Red = WritePicture(Dir / u"red.png", 300, 200, 0xFFE00000);
    const String Green = WritePicture(Dir / u"green.png", 300, 200, 0xFF00A000);
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Red));
    auto TileShows = [&](Integer I, COLORREF Colour) {
        const TPoint P = TileScreen(I, TPoint{S::TileWidth / 2, S::TileHeight / 2});
        return Until([&] {
            return Table().GetItem(I)->Data() && guitest::ScreenPixelNow(P.X, P.Y) == Colour;
        });
    };
    auto Refreshed = [&](Integer I, COLORREF Colour) {
        Docs().Strip()->ResetOpenFileThumb(I);
        return TileShows(I, Colour);
    };
    ASSERT_TRUE(TileShows(0, RGB(0xE0, 0, 0)));
    EXPECT_EQ(Table().GetItem(0)->GetItem(C::ThumbWidth)->Value(), S::ThumbWidth);
    EXPECT_EQ(Table().GetItem(0)->GetItem(C::ThumbHeight)->Value(), 53);

    // The tile comes again from the open picture: turned green in memory only,
    // where the file is red...
    auto Paint = [&](TColor32 Colour) {
        auto Lock = Docs().Live()->Thumbnail().LockOriBmp();
        Docs().Live()->OriBmp()->Clear(Colour);
    };
    Paint(0xFF00A000);
    EXPECT_TRUE(Refreshed(0, RGB(0, 0xA0, 0)));
    // ...until the file turns blue behind the open document: its tile shows the file.
    Paint(0xFFE00000);
    WritePicture(Red, 300, 200, 0xFF0000E0);
    EXPECT_TRUE(Refreshed(0, RGB(0, 0, 0xE0)));

    // Another document live: the red row is read from its (now blue) file.
    ASSERT_TRUE(Docs().OpenImageFile(Green));
    ASSERT_EQ(RowName(1), Red);
    EXPECT_TRUE(TileShows(0, RGB(0, 0xA0, 0)));
    EXPECT_TRUE(Refreshed(1, RGB(0, 0, 0xE0)));

    // The green picture turned grey and saved: the file is what the tile shows.
    TImageDraw& Doc = *Docs().Live();
    Doc.SrcBmp()->Clear(0xFF808080);
    Doc.SetSrcBmpChanged(true);
    Doc.Draw();
    Doc.SetChangedFlag(true);
    ASSERT_TRUE(Docs().Save());
    EXPECT_TRUE(TileShows(0, RGB(0x80, 0x80, 0x80)));
}

// The files of the last session get their tiles' thumbnails once the first
// document is live, not while the window is built and the picture it starts
// with is read.
TEST_F(MainDocuments, TheLastSessionsTilesWaitForTheFirstDocument)
{
    const String Red = WritePicture(Dir / u"red.png", 300, 200, 0xFFE00000);
    const String Green = WritePicture(Dir / u"green.png", 300, 200, 0xFF00A000);
    {
        TDataTable Open(String(), ColumnSet({1}));
        Open.SetIsAddVerifyCode(true);
        for (const String& Name : {Green, Red}) {
            Open.AddItem(String(19, u','));
            Open.GetItem(Open.ItemCount() - 1)->GetItem(C::FileName)->SetText(Name);
        }
        Open.SaveAs(DataFolder + u"OpenFile.db");
    }
    Main = new TfrmZezavEzazer(nullptr);
    Main->Documents().SetPrompts(&Prompts);
    ASSERT_EQ(Table().ItemCount(), 2);
    EXPECT_FALSE(Docs().Strip()->Worker().Work());
    CheckSynchronize(0);
    EXPECT_EQ(Table().GetItem(0)->Data().As<TBitmap32>(), nullptr);
    EXPECT_EQ(Table().GetItem(1)->Data().As<TBitmap32>(), nullptr);

    Main->Show();
    WaitShown(Main);
    ASSERT_NE(Docs().Live(), nullptr);
    EXPECT_TRUE(Until([&] {
        for (Integer I = 0; I < Table().ItemCount(); ++I)
            if (!Table().GetItem(I)->Data()) return false;
        return true;
    }));
    const Integer R = Table().IndexOfText(C::FileName, Red);
    ASSERT_GE(R, 0);
    EXPECT_EQ(Table().GetItem(R)->GetItem(C::ThumbHeight)->Value(), 53);
}

TEST_F(MainDocuments, SaveThroughTheJpegDialogTellsTheCaller)
{
    TSaveReceiver Caller;
    SetShareCells(u"Gallery", 1, Caller.HandleText());
    Start();
    Main->SetCalledAppId(1);
    const String Out = Dir / u"out.jpg";

    // Cancel in the dialog: nothing written, the row and the name stay.
    Prompts.SaveName = Dir / u"out";
    TTimer* T = WhenJpgDialog([](TfrmJpgOption* D) { ClickToClose(D, D->btnCancel); });
    EXPECT_FALSE(Docs().Save());
    delete T;
    EXPECT_EQ(Prompts.JpgShown, 1);
    EXPECT_FALSE(FileExists(Out));
    EXPECT_EQ(RowName(0), Untitled(1));
    EXPECT_TRUE(Table().GetItem(0)->GetItem(C::New)->AsBool());
    guitest::Pump();
    EXPECT_TRUE(TSaveReceiver::Got.empty());

    // Save: the dialog opens at step 9; ticked to keep its options.
    Integer ShownStep = 0;
    T = WhenJpgDialog([&](TfrmJpgOption* D) {
        ShownStep = D->cbQuality->ItemIndex() + 1;
        Click(ScreenCentre(D->chkSameOnNext));
        EXPECT_TRUE(guitest::PumpUntil([&] { return D->chkSameOnNext->Checked(); }))
            << "timed out waiting for the check box to be checked";
        ClickToClose(D, D->btnSave);
    });
    ASSERT_TRUE(Docs().Save());
    delete T;
    EXPECT_EQ(ShownStep, 9);
    ASSERT_TRUE(FileExists(Out));
    EXPECT_EQ(GetImageTypeByExt(Out), ifJpg);
    bool Alpha = false;
    Integer Depth = 0;
    auto Back = LoadImageToBitmap32(Out, Alpha, Depth);
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->Width(), ConfigTable->GetItem(1)->GetItem(0)->Value());
    EXPECT_EQ(RowName(0), Out);
    EXPECT_FALSE(Table().GetItem(0)->GetItem(C::New)->AsBool());
    EXPECT_EQ(Docs().FileName(), Out);
    EXPECT_EQ(Main->Caption(), u"out.jpg - " + EditionTitle);
    TRow& Options = FileOptionsRow(*Docs().Live()->FileDT());
    EXPECT_EQ(Options.GetItem(FileOptionCol::JpegStep)->Value(), 9);
    EXPECT_TRUE(Options.GetItem(FileOptionCol::SameOnNext)->AsBool());
    ASSERT_TRUE(guitest::PumpUntil([&] { return TSaveReceiver::Got.size() == 1; }));
    EXPECT_EQ(TSaveReceiver::Got[0].first, static_cast<WPARAM>(-1));
    EXPECT_EQ(TSaveReceiver::Got[0].second, 0);

    // The next save asks nothing and tells the caller again.
    ASSERT_TRUE(Docs().Save());
    EXPECT_EQ(Prompts.JpgShown, 2);
    ASSERT_TRUE(guitest::PumpUntil([&] { return TSaveReceiver::Got.size() == 2; }));

    // A caller whose window is disabled hears nothing; the save stands.
    EnableWindow(Caller.Wnd, FALSE);
    ASSERT_TRUE(Docs().Save());
    guitest::Pump();
    EXPECT_EQ(TSaveReceiver::Got.size(), 2u);

    // Save As onto the name already open is refused, and nothing is asked.
    Prompts.SaveName = Out;
    EXPECT_FALSE(Docs().SaveAs());
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_NE(Prompts.Messages[0].find(u"\"" + Out + u"\""), String::npos);
    EXPECT_TRUE(Prompts.Questions.empty());
}

// Save As with the type left at JPEG: a name typed with the extension of
// another format written here is saved in that format under that name (the
// options of the format meant are asked, none of the type left); a name
// without one gets the type's.
TEST_F(MainDocuments, SaveAsWritesTheFormatOfTheTypedExtension)
{
    Start();
    struct Case {
        const char16_t* Typed;
        const char16_t* Saved;
        TImageFormat Format;
        Integer JpgShown;  // JPEG option dialogs shown by then
    };
    const Case Cases[] = {
        {u"x.png", u"x.png", ifPng, 0},
        {u"y.bmp", u"y.bmp", ifBmp, 0},
        {u"z", u"z.jpg", ifJpg, 1},
        {u"w.jpeg", u"w.jpeg", ifJpg, 2},
    };
    Prompts.SaveFilterIndex = 1;
    for (const Case& C : Cases) {
        const std::string Name = UTF8Encode(C.Typed);
        Prompts.SaveName = Dir / C.Typed;
        TTimer* T = nullptr;
        if (C.Format == ifJpg) T = WhenJpgDialog([](TfrmJpgOption* D) { ClickToClose(D, D->btnSave); });
        if (C.Format == ifBmp) T = WhenDialog<TfrmBmpOption>([](TfrmBmpOption* D) { ClickToClose(D, D->btnSave); });
        EXPECT_TRUE(Docs().SaveAs()) << Name;
        delete T;
        const String Saved = Dir / C.Saved;
        TImageHeader H;
        ASSERT_TRUE(ReadImageFileHeader(Saved, H)) << Name;
        EXPECT_EQ(H.Format, C.Format) << Name;
        EXPECT_EQ(Docs().FileName(), Saved) << Name;
        EXPECT_EQ(Prompts.JpgShown, C.JpgShown) << Name;
    }
    EXPECT_FALSE(FileExists(Dir / u"x.jpg"));
    EXPECT_FALSE(FileExists(Dir / u"y.jpg"));
}

TEST_F(MainDocuments, UntitledNamesAndAModifiedNewImageAcrossASwitch)
{
    const String Pic = WritePicture(Dir / u"pic.png", 40, 30, 0xFF00C000);
    Start();
    // No document is kept in memory: a switched-away one lives as its stream.
    Docs().SetKeptPixelBudget(0);
    EXPECT_EQ(Docs().FileName(), Untitled(1));
    Docs().SaveToStream();
    ASSERT_TRUE(Docs().LoadDocument(String(), true));
    EXPECT_EQ(Docs().FileName(), Untitled(2));

    // The second new image gets a picture: modified, it survives a switch
    // from its stream, still marked modified.
    Docs().InsertImageFiles(Dir.Path(), u"missing.png|pic.png");
    ASSERT_TRUE(Docs().Live()->Changed());
    const Integer Objects = Docs().Live()->DT()->ItemCount();
    EXPECT_TRUE(Table().GetItem(0)->GetItem(C::Modified)->AsBool());
    Docs().SwitchTo(1);
    EXPECT_EQ(Docs().FileName(), Untitled(1));
    EXPECT_FALSE(Table().GetItem(1)->GetItem(C::Modified)->AsBool());
    EXPECT_TRUE(Table().GetItem(0)->GetItem(C::Modified)->AsBool());
    EXPECT_NE(Table().GetItem(0)->Data3().As<TMemoryStream>(), nullptr);
    Docs().SwitchTo(0);
    EXPECT_EQ(Docs().FileName(), Untitled(2));
    EXPECT_TRUE(Docs().Live()->Changed());
    EXPECT_TRUE(Table().GetItem(0)->GetItem(C::Modified)->AsBool());
    EXPECT_EQ(Docs().Live()->DT()->ItemCount(), Objects);

    // Closing "1" frees its number for the next new image.
    Docs().CloseOpenDocument(0, 1);
    ASSERT_EQ(Table().ItemCount(), 1);
    Docs().SaveToStream();
    ASSERT_TRUE(Docs().LoadDocument(String(), true));
    EXPECT_EQ(Docs().FileName(), Untitled(1));
}

// What a document is when it is switched away from and back, by clicks on
// the strip: its pixels, its objects, its undo position and both directions
// of undo. Kept whole in memory, built again from its stream or file when no
// memory is left for it, and with room for one small document only.
struct TSwitchCase {
    const char* Name;
    Int64 Budget;
    bool RedKept;  // the red document is the very one kept
};
class MainDocumentSwitch : public MainDocuments, public testing::WithParamInterface<TSwitchCase> {};

TEST_P(MainDocumentSwitch, KeepsEachDocumentsPixelsObjectsAndUndo)
{
    const String Red = WritePicture(Dir / u"red.png", 300, 200, 0xFFE00000);
    const String Blue = WritePicture(Dir / u"blue.png", 300, 200, 0xFF0000E0);
    const TSwitchCase& Case = GetParam();
    {
        Start();
        Docs().SetKeptPixelBudget(Case.Budget);
        TImgView32& View = *Main->Image();
        auto Screen = [&](TPoint P) { return View.ClientToScreen(View.BitmapToControl(P)); };
        auto Rectangle = [&](TPoint From, TPoint To) {
            Main->CanvasInput().Tool().Type = shRectangle;
            guitest::MovePointer(Screen(From));
            guitest::LeftButton(true);
            ASSERT_TRUE(guitest::PumpUntil([&] { return Docs().Live()->Pointer().Keys.LeftDown; }))
                << "the canvas did not take the pressed button; there is " << guitest::WindowAt(Screen(From));
            guitest::MovePointer(Screen({(From.X + To.X) / 2, (From.Y + To.Y) / 2}));
            guitest::MovePointer(Screen(To));
            guitest::LeftButton(false);
            ASSERT_TRUE(guitest::PumpUntil([&] { return !Docs().Live()->Pointer().Keys.LeftDown; }));
            guitest::Pump();
        };
        auto Hash = [](const TCustomBitmap32& B) {
            std::uint64_t H = 1469598103934665603ull ^ (std::uint64_t(B.Width()) << 32 | std::uint32_t(B.Height()));
            const TColor32* P = B.Bits();
            for (Int64 I = 0; I < Int64(B.Width()) * B.Height(); ++I) H = (H ^ P[I]) * 1099511628211ull;
            return H;
        };
        struct TState {
            Integer Shapes, UndoIndex, UndoCount;
            bool Changed;
            std::uint64_t Raster, Composed;
        };
        auto ExpectSame = [](const TState& A, const TState& B) {
            EXPECT_EQ(A.Shapes, B.Shapes);
            EXPECT_EQ(A.UndoIndex, B.UndoIndex);
            EXPECT_EQ(A.UndoCount, B.UndoCount);
            EXPECT_EQ(A.Changed, B.Changed);
            EXPECT_EQ(A.Raster, B.Raster);
            EXPECT_EQ(A.Composed, B.Composed);
        };
        auto State = [&] {
            TImageDraw& D = *Docs().Live();
            D.Draw();  // an undo leaves the composition to the next paint
            return TState{ShapeCount(*D.DT()), D.UndoIndex(), D.UndoHistory().UndoCount(), D.Changed(), Hash(*D.SrcBmp()),
                          Hash(*View.Bitmap())};
        };
        auto SwitchByTile = [&](const String& Name) {
            const Integer I = FindOpenFileRow(Table(), Name);
            Click(TileScreen(I, TPoint{20 + I, 40}));
            return Until([&] { return Docs().FileName() == Name; });
        };

        // Red: two rectangles, the second undone (a redo is due).
        ASSERT_TRUE(Docs().OpenImageFile(Red));
        Rectangle({40, 40}, {200, 150});
        Rectangle({60, 20}, {120, 60});
        ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 2);
        Docs().Live()->UndoHistory().Undo();
        ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 1);
        TImageDraw* const RedDoc = Docs().Live();
        const TState RedState = State();
        // Blue: one rectangle.
        ASSERT_TRUE(Docs().OpenImageFile(Blue));
        Rectangle({100, 100}, {280, 190});
        const TState BlueState = State();
        EXPECT_EQ(Docs().KeptDocument(FindOpenFileRow(Table(), Red)) == RedDoc, Case.RedKept);

        // Back to red: the same picture, objects and undo position; the
        // canvas shows red beside the rectangles.
        ASSERT_TRUE(SwitchByTile(Red));
        EXPECT_EQ(Docs().Live() == RedDoc, Case.RedKept);
        ExpectSame(State(), RedState);
        EXPECT_TRUE(Table().GetItem(Docs().OpenFileIndex())->GetItem(C::Modified)->AsBool());
        EXPECT_TRUE(guitest::PumpUntilShown([&] {
            const TPoint P = Screen({280, 180});
            return guitest::ScreenPixelNow(P.X, P.Y) == RGB(0xE0, 0, 0);
        }));
        // Its undo goes on both ways.
        Docs().Live()->UndoHistory().Redo();
        EXPECT_EQ(ShapeCount(*Docs().Live()->DT()), 2);
        Docs().Live()->UndoHistory().Undo();
        Docs().Live()->UndoHistory().Undo();
        EXPECT_EQ(ShapeCount(*Docs().Live()->DT()), 0);
        Docs().Live()->UndoHistory().Redo();
        const TState RedAfter = State();
        EXPECT_EQ(RedAfter.Shapes, 1);

        // Blue and red again: each as it was left.
        ASSERT_TRUE(SwitchByTile(Blue));
        ExpectSame(State(), BlueState);
        EXPECT_TRUE(guitest::PumpUntilShown([&] {
            const TPoint P = Screen({20, 20});
            return guitest::ScreenPixelNow(P.X, P.Y) == RGB(0, 0, 0xE0);
        }));
        ASSERT_TRUE(SwitchByTile(Red));
        ExpectSame(State(), RedAfter);
        EXPECT_TRUE(Prompts.Messages.empty());
    }
}
INSTANTIATE_TEST_SUITE_P(Budgets, MainDocumentSwitch,
                         testing::Values(TSwitchCase{"Kept", 120'000'000, true}, TSwitchCase{"Rebuilt", 0, false},
                                         TSwitchCase{"RoomForOne", 300 * 200, true}),
                         [](const testing::TestParamInfo<TSwitchCase>& I) { return std::string(I.param.Name); });


TEST_F(MainDocuments, RefusedPicturesLeaveTheLiveDocument)
{
    const String Big = WritePicture(Dir / u"big.png", 6001, 5000, 0xFFFFFFFF);
    Start();
    TImageDraw* Before = Docs().Live();
    EXPECT_FALSE(Docs().OpenImageFile(Big));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_NE(Prompts.Messages[0].find(u"6001 × 5000 = 30005000."), String::npos) << UTF8Encode(Prompts.Messages[0]);
    EXPECT_EQ(Docs().Live(), Before);
    EXPECT_EQ(Table().ItemCount(), 1);
    EXPECT_EQ(Docs().FileName(), Untitled(1));

    // A damaged file is the document engine's to name; nothing changes either.
    const String Bad = Dir / u"bad.png";
    {
        TFileStream F(Bad, fmCreate);
        F.WriteBuffer("\x89PNG\r\n\x1a\n garbage", 18);
    }
    EXPECT_FALSE(Docs().OpenImageFile(Bad));
    EXPECT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_EQ(Docs().Live(), Before);
    EXPECT_EQ(Table().ItemCount(), 1);
}

// A picture larger than the canvas opens at 100 % (its top-left corner), or,
// when the settings ask for it, fitted as the fit button fits it: to a whole
// percent, which the zoom text shows.
TEST_F(MainDocuments, ALargePictureOpensAtFullSizeOrFittedAsTheSettingsSay)
{
    const String Photos[2] = {WritePicture(Dir / u"photo1.png", 3000, 2000, 0xFF808080),
                              WritePicture(Dir / u"photo2.png", 3000, 2000, 0xFF808080)};
    Start();
    for (Integer I = 0; I < 2; ++I) {
        const bool Fit = I == 1;
        SCOPED_TRACE(Fit ? "fitted" : "full size");
        TDocumentChoices(*ConfigTable).FitWhenOpened.Set(Fit);
        ASSERT_TRUE(Docs().OpenImageFile(Photos[I]));
        guitest::Pump();
        TImgView32* View = Main->Image();
        const Integer Percent = Fit ? FitZoomIn(*View, *Docs().Live()) : 100;
        EXPECT_LT(Percent, Fit ? 100 : 101);
        EXPECT_FLOAT_EQ(View->ScaleX(), Percent / 100.0f);
        EXPECT_FLOAT_EQ(Docs().Live()->Scale(), Percent / 100.0f);
        EXPECT_EQ(Main->Zoom().sbZoom->Caption(), IntToStr(Percent) + u"%");
    }
}

// A JPEG cut short: what it holds opens, and the user is told that the file
// is damaged instead of taking the grey rest for the picture; the file stays.
// Inserted (as the gallery inserts its pictures) it is named the same way.
TEST_F(MainDocuments, ACutJpegOpensWhatItHoldsAndIsNamedAsDamaged)
{
    TBitmap32 B;
    B.SetSize(320, 240);
    B.Clear(0xFF2060E0);
    SaveBitmap32ToFile(&B, Dir / u"whole.jpg", ifJpg, 9);
    std::string Bytes;
    {
        TFileStream F(Dir / u"whole.jpg", fmOpenRead);
        Bytes.resize(static_cast<size_t>(F.Size()) / 2);
        F.ReadBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    }
    const String Cut = Dir / u"cut.jpg";
    {
        TFileStream F(Cut, fmCreate);
        F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    }
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Dir / u"whole.jpg"));
    EXPECT_TRUE(Prompts.Messages.empty());
    ASSERT_TRUE(Docs().OpenImageFile(Cut));
    EXPECT_EQ(Docs().FileName(), Cut);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], u"\"" + Cut + u"\"\n\n" + GetLangText(0, 206));
    TCustomBitmap32* Picture = Docs().Live()->SrcBmp();
    ASSERT_EQ(Picture->Width(), 320);
    ASSERT_EQ(Picture->Height(), 240);
    EXPECT_LT(std::abs(static_cast<int>(Picture->Pixel(10, 10) & 0xFF) - 0xE0), 16);  // the part it holds
    {
        TFileStream F(Cut, fmOpenRead);
        EXPECT_EQ(F.Size(), static_cast<Int64>(Bytes.size()));
    }

    // Inserted beside a whole picture: both go in, and only the cut one is named.
    const Integer Objects = Docs().Live()->DT()->ItemCount();
    Docs().InsertImageFiles(Dir.Path(), u"whole.jpg|cut.jpg|");
    EXPECT_EQ(Docs().Live()->DT()->ItemCount(), Objects + 2);
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_EQ(Prompts.Messages[1], u"\"" + Cut + u"\"\n\n" + GetLangText(0, 206));
}

// A JPEG of 12 bits a sample (its frame header says so) is no damaged file:
// opening it says that it is a kind of JPEG the program does not read, and
// the live document stays.
TEST_F(MainDocuments, ATwelveBitJpegIsNamedAsAKindNotRead)
{
    TBitmap32 B;
    B.SetSize(40, 30);
    B.Clear(0xFF2060E0);
    SaveBitmap32ToFile(&B, Dir / u"eight.jpg", ifJpg, 9);
    std::string Bytes;
    {
        TFileStream F(Dir / u"eight.jpg", fmOpenRead);
        Bytes.resize(static_cast<size_t>(F.Size()));
        F.ReadBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    }
    // The baseline frame becomes an extended one of 12-bit samples.
    const size_t Sof = Bytes.find("\xFF\xC0");
    ASSERT_NE(Sof, std::string::npos);
    Bytes[Sof + 1] = '\xC1';
    Bytes[Sof + 4] = 12;
    const String Twelve = Dir / u"twelve.jpg";
    {
        TFileStream F(Twelve, fmCreate);
        F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    }
    Start();
    TImageDraw* Before = Docs().Live();
    EXPECT_FALSE(Docs().OpenImageFile(Twelve));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], u"\"" + Twelve + u"\"\n\n" + GetLangText(1, 252));
    EXPECT_EQ(Docs().Live(), Before);
    EXPECT_EQ(Table().ItemCount(), 1);

    // Inserted beside a picture it reads: that one goes in, and this one is named the same way.
    const Integer Objects = Docs().Live()->DT()->ItemCount();
    Docs().InsertImageFiles(Dir.Path(), u"eight.jpg|twelve.jpg");
    EXPECT_EQ(Docs().Live()->DT()->ItemCount(), Objects + 1);
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_EQ(Prompts.Messages[1], u"\"" + Twelve + u"\"\n\n" + GetLangText(1, 252));

    // With a document file beside it that cannot be read, the picture is
    // decoded on its own, and named the same way: not as damaged.
    {
        TFileStream F(Twelve + u".vuxa", fmCreate);
        F.WriteBuffer("not a document", 14);
    }
    EXPECT_FALSE(Docs().OpenImageFile(Twelve));
    ASSERT_EQ(Prompts.Messages.size(), 3u);
    EXPECT_EQ(Prompts.Messages[2], u"\"" + Twelve + u"\"\n\n" + GetLangText(1, 252));
    EXPECT_EQ(Docs().Live(), Before);
}

namespace {

std::string FileBytes(const String& File)
{
    TFileStream F(File, fmOpenRead);
    std::string Bytes(static_cast<size_t>(F.Size()), '\0');
    if (!Bytes.empty()) F.ReadBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    return Bytes;
}

String WriteBytes(const String& File, const std::string& Bytes)
{
    TFileStream F(File, fmCreate);
    if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    return File;
}

// The offset of the first frame's LZW data (after its code size and first
// block length) in a GIF.
size_t GifFrameData(const std::string& G)
{
    size_t At = 13 + ((G[10] & 0x80) ? (size_t(2) << (G[10] & 7)) * 3 : 0);
    while (G[At] == '!') {  // extensions: label, then blocks up to a zero length
        At += 2;
        while (G[At]) At += 1 + size_t(uint8_t(G[At]));
        ++At;
    }
    const uint8_t Flags = uint8_t(G[At + 9]);
    At += 10 + ((Flags & 0x80) ? (size_t(2) << (Flags & 7)) * 3 : 0);
    return At + 2;
}

}  // namespace

// Every file opening refuses says why in the user's language, the file's
// name first: not there, a folder, empty, not a picture, cut in its header,
// damaged PNG and BMP data; the live document stays. The open
// command, a dropped file and the command line word it alike.
TEST_F(MainDocuments, ARefusedPictureIsNamedWithItsCause)
{
    const String Folder = Dir / u"folder.jpg";
    ForceDirectories(Folder);
    const std::string Bmp = FileBytes(WritePicture(Dir / u"whole.bmp", 64, 48, 0xFF208040, ifBmp));
    const BmpKinds::TBytes Notes = BmpKinds::TextBeginningBm();
    const struct {
        const char* Name;
        String File;
        Integer Group, Index;  // the cause's language text
    } Cases[] = {
        {"no such file", Dir / u"gone.png", 0, 200},
        {"a folder named like a picture", Folder, 0, 201},
        {"an empty file", WriteBytes(Dir / u"empty.png", ""), 0, 203},
        {"text named .jpg", WriteBytes(Dir / u"text.jpg", "This is a letter, not a picture.\r\n"), 0, 204},
        {"ten bytes of a PNG", WriteBytes(Dir / u"ten.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10)), 0, 205},
        {"a PNG damaged after its signature",
         WriteBytes(Dir / u"bad.png", std::string("\x89PNG\r\n\x1a\n garbage") + std::string(40, '\x55')), 0, 205},
        {"a BMP cut after its header", WriteBytes(Dir / u"cut.bmp", Bmp.substr(0, 80)), 0, 205},
        {"a text beginning \"BM\"",
         WriteBytes(Dir / u"notes.bmp", std::string(Notes.begin(), Notes.end())), 0, 205},
    };
    Start();
    TImageDraw* Before = Docs().Live();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Prompts.Messages.clear();
        EXPECT_FALSE(Docs().OpenImageFile(C.File));
        ASSERT_EQ(Prompts.Messages.size(), 1u);
        EXPECT_EQ(Prompts.Messages[0], u"\"" + C.File + u"\"\n\n" + GetLangText(C.Group, C.Index))
            << UTF8Encode(Prompts.Messages[0]);
        EXPECT_EQ(Docs().Live(), Before);
    }
    EXPECT_EQ(Table().ItemCount(), 1);

    // Dropped, and named on the command line: the same words.
    Prompts.Messages.clear();
    Drop(Cases[3].File);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty(); }));
    EXPECT_EQ(Prompts.Messages[0], u"\"" + Cases[3].File + u"\"\n\n" + GetLangText(0, 204));
    Prompts.Messages.clear();
    Docs().LoadFirstDocument(Folder, String());
    ASSERT_FALSE(Prompts.Messages.empty());
    EXPECT_EQ(Prompts.Messages[0], u"\"" + Folder + u"\"\n\n" + GetLangText(0, 201));

    // In the Chinese interface, in Chinese.
    const Integer Column = LangColumn;
    LangColumn = 0;
    Prompts.Messages.clear();
    EXPECT_FALSE(Docs().OpenImageFile(Folder));
    LangColumn = Column;
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], u"“" + Folder + u"”\n\n这是一个文件夹，不是图片文件。");
}

// Bitmaps of OS/2's headers and of 2 bits a pixel, as other programs write
// them, open with the pixels they were written from, and go in when inserted.
TEST_F(MainDocuments, Os2AndTwoBitBitmapsOpenWithTheirPixels)
{
    Start();
    String Names;
    for (const BmpKinds::TKind& K : BmpKinds::All()) {
        SCOPED_TRACE(K.Name);
        const String File = WriteBytes(Dir / UTF8Decode(K.FileName), std::string(K.Bytes.begin(), K.Bytes.end()));
        Names += UTF8Decode(K.FileName) + u"|";
        ASSERT_TRUE(Docs().OpenImageFile(File));
        EXPECT_TRUE(Prompts.Messages.empty());
        EXPECT_EQ(Docs().FileName(), File);
        TCustomBitmap32* Picture = Docs().Live()->SrcBmp();
        ASSERT_EQ(Picture->Width(), K.Width);
        ASSERT_EQ(Picture->Height(), K.Height);
        for (Integer Y = 0; Y < K.Height; ++Y)
            for (Integer X = 0; X < K.Width; ++X)
                EXPECT_EQ(Picture->Pixel(X, Y), K.Pixels[Y * K.Width + X]) << X << ", " << Y;
    }
    const Integer Objects = Docs().Live()->DT()->ItemCount();
    Docs().InsertImageFiles(Dir.Path(), Names);
    EXPECT_EQ(Docs().Live()->DT()->ItemCount(), Objects + Integer(BmpKinds::All().size()));
    EXPECT_TRUE(Prompts.Messages.empty());
}

// A GIF whose LZW data was changed decodes to wrong pixels after the change:
// it opens as read, and the user is told that the file is damaged.
TEST_F(MainDocuments, AGifWhoseDataWentOutOfStepOpensNamedAsDamaged)
{
    TBitmap32 Grid;
    Grid.SetSize(100, 100);
    for (Integer Y = 0; Y < 100; ++Y)
        for (Integer X = 0; X < 100; ++X)
            Grid.SetPixel(X, Y, X % 10 == 0 || Y % 10 == 0
                                    ? 0xFF000000
                                    : 0xFF000000 | TColor32((X / 10) * 25) << 16 | TColor32((Y / 10) * 25));
    SaveBitmap32ToFile(&Grid, Dir / u"grid.gif", ifGif, 0);
    const std::string Clean = FileBytes(Dir / u"grid.gif");
    // Two bytes of its data turned over where giflib still gives a picture,
    // one mostly wrong (elsewhere it says the data is damaged).
    auto Decoded = [](const std::string& Gif, TCustomBitmap32& Picture) {
        TMemoryStream Stream;
        Stream.WriteBuffer(Gif.data(), static_cast<Integer>(Gif.size()));
        Stream.SetPosition(0);
        bool HasAlpha = false;
        Integer Depth = 0;
        return DecodeGifByGiflib(&Stream, &Picture, HasAlpha, Depth) == ilrLoaded;
    };
    TCustomBitmap32 Whole;
    ASSERT_TRUE(Decoded(Clean, Whole));
    std::string Bytes;
    for (size_t At = GifFrameData(Clean) + 8; At + 1 < Clean.size() && Bytes.empty(); ++At) {
        std::string Changed = Clean;
        Changed[At] = char(~Changed[At]);
        Changed[At + 1] = char(~Changed[At + 1]);
        TCustomBitmap32 Picture;
        if (!Decoded(Changed, Picture)) continue;
        Integer Wrong = 0;
        for (Integer Y = 0; Y < 100; ++Y)
            for (Integer X = 0; X < 100; ++X) Wrong += Picture.Pixel(X, Y) != Whole.Pixel(X, Y);
        if (Wrong > 5000) Bytes = Changed;
    }
    ASSERT_FALSE(Bytes.empty());
    const String Damaged = WriteBytes(Dir / u"damaged.gif", Bytes);
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Dir / u"grid.gif"));
    EXPECT_TRUE(Prompts.Messages.empty());
    ASSERT_TRUE(Docs().OpenImageFile(Damaged));
    EXPECT_EQ(Docs().FileName(), Damaged);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], u"\"" + Damaged + u"\"\n\n" + GetLangText(0, 206));
    EXPECT_EQ(FileBytes(Damaged), Bytes);
}

TEST_F(MainDocuments, DroppedAndHandedOverFilesOpen)
{
    const String Jpg = WritePicture(Dir / u"photo.JPG", 64, 48, 0xFF808000, ifJpg);
    const String Odd = WritePicture(Dir / u"photo.jp", 64, 48, 0xFF808000, ifJpg);
    const String Png = WritePicture(Dir / u"handed.png", 64, 48, 0xFF008080);
    Start();
    Drop(Odd);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty(); }));
    EXPECT_EQ(Prompts.Messages[0], GetLangText(1, 253));
    Drop(Jpg);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Docs().FileName() == Jpg; }));

    // Another program hands a file over: it opens once the sender's call returned.
    COPYDATASTRUCT Data = {};
    Data.dwData = 2;
    Data.cbData = static_cast<DWORD>((Png.size() + 1) * sizeof(Char));
    Data.lpData = const_cast<Char*>(Png.c_str());
    SendMessageW(Main->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&Data));
    ASSERT_TRUE(guitest::PumpUntil([&] { return Docs().FileName() == Png; }));
    EXPECT_EQ(Main->CalledAppId(), 2);
    EXPECT_EQ(Table().ItemCount(), 3);
}

TEST_F(MainDocuments, OpenAndCloseCyclesWithABusyWorkerLeaveTheCountsFlat)
{
    const String A = WritePicture(Dir / u"a.png", 200, 150, 0xFFE00000);
    const String B = WritePicture(Dir / u"b.png", 200, 150, 0xFF0000E0);
    Start();
    // The pointer away from the strip (an earlier test may have left it on a
    // tile): a tile under it shows its hint after each close, a window more.
    const TRect Bounds = Main->BoundsRect();
    ASSERT_LE(Bounds.Right, GetSystemMetrics(SM_CXSCREEN) - 1);
    guitest::MovePointer(TPoint{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
    ASSERT_TRUE(Docs().OpenImageFile(A));
    // B opens at the top (the worker is woken for its thumbnail) and closes
    // again while live: A, its right-hand neighbour, comes back.
    auto Cycle = [&] {
        if (!Docs().OpenImageFile(B)) return false;
        Docs().CloseOpenDocument(0, FindOpenFileRow(Table(), B));
        CheckSynchronize(0);
        guitest::Pump();
        return Docs().FileName() == A && Table().ItemCount() == 2;
    };
    // Every row has its thumbnail and the worker holds no job (one for a
    // closed row may still be under way). The preset panel's worker has made
    // the page's previews of the live picture too: each document change
    // drops them and they come back one by one, eight thumbnails' worth of
    // GDI objects that come and go with them.
    auto Settled = [&] {
        return Until([&] {
            if (Docs().Strip()->Worker().Work()) return false;
            if (Main->Presets().Worker() && Main->Presets().Worker()->Work()) return false;
            for (Integer I = 0; I < Table().ItemCount(); ++I)
                if (!Table().GetItem(I)->Data()) return false;
            return true;
        });
    };
    for (int I = 0; I < 10; ++I) ASSERT_TRUE(Cycle()) << I;
    ASSERT_TRUE(Settled());
    const int Gdi = guitest::LiveGdiObjects(), Windows = guitest::ThreadWindowCount();
    DWORD Handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &Handles);
    for (int I = 0; I < 190; ++I) ASSERT_TRUE(Cycle()) << I;
    ASSERT_TRUE(Settled());
    DWORD HandlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &HandlesAfter);
    EXPECT_LE(guitest::LiveGdiObjects(), Gdi + 2);
    EXPECT_EQ(guitest::ThreadWindowCount(), Windows);
    EXPECT_LE(HandlesAfter, Handles + 4);
    EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(MainDocuments, ARectangleDrawnOnAPhotoComesBackFromItsDocumentFile)
{
    const String Photo = WritePicture(Dir / u"photo.jpg", 320, 240, 0xFF909090, ifJpg);
    ConfigTable->GetItem(1)->GetItem(49)->SetAsBool(false);  // the document file is written
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Photo));
    ASSERT_EQ(Table().ItemCount(), 2);  // closing needs two

    ASSERT_TRUE(DragRectangle({40, 40}, {200, 150}));
    guitest::Pump();
    ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 1);
    // The object's place as its row keeps it (left, top, right, bottom).
    auto Place = [&] {
        TRow& R = *Docs().Live()->DT()->GetItem(Docs().Live()->DT()->ItemCount() - 1);
        return R.GetItem(10)->Text() + u"," + R.GetItem(11)->Text() + u"," + R.GetItem(12)->Text() + u"," +
               R.GetItem(13)->Text();
    };
    const String Drawn = Place();
    EXPECT_TRUE(Table().GetItem(0)->GetItem(C::Modified)->AsBool());
    Docs().Live()->UndoHistory().Undo();
    EXPECT_EQ(ShapeCount(*Docs().Live()->DT()), 0);
    Docs().Live()->UndoHistory().Redo();
    ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 1);

    // Saved as PNG under a new name typed without an extension, closed by
    // its glyph, opened again.
    Prompts.SaveName = Dir / u"edited";
    Prompts.SaveFilterIndex = 2;
    ASSERT_TRUE(Docs().SaveAs());
    const String Png = Dir / u"edited.png";
    EXPECT_EQ(Docs().FileName(), Png);
    ASSERT_TRUE(FileExists(Png));
    ASSERT_TRUE(FileExists(Png + u".vuxa"));
    EXPECT_FALSE(Table().GetItem(0)->GetItem(C::Modified)->AsBool());
    Click(TileScreen(Docs().OpenFileIndex(), TPoint{S::TileWidth - 8, 6}));
    ASSERT_TRUE(Until([&] { return Table().ItemCount() == 1; }));
    EXPECT_TRUE(Prompts.Questions.empty());  // saved: nothing to ask
    EXPECT_EQ(Docs().FileName(), Untitled(1));

    ASSERT_TRUE(Docs().OpenImageFile(Png));
    ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 1);
    EXPECT_EQ(Place(), Drawn);
}

// A GIF's transparent pixels (a palette entry, no alpha channel) stay
// transparent through a rectangle drawn with the mouse and Ctrl+S.
TEST_F(MainDocuments, AGifKeepsItsTransparencyThroughAnEditAndCtrlS)
{
    constexpr Integer W = 120, H = 90, Clear = 50;  // the columns left of Clear are transparent
    TBitmap32 B;
    B.SetSize(W, H);
    B.Clear(0xFF2060E0);
    B.FillRect(0, 0, Clear, H, 0x00000000);
    const String Gif = Dir / u"clear.gif";
    SaveBitmap32ToFile(&B, Gif, ifGif, 0);
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Gif));

    ASSERT_TRUE(DragRectangle({70, 20}, {110, 70}));
    ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 1);
    ASSERT_TRUE(Docs().Live()->Changed());

    PressCtrlS();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Docs().Live()->Changed(); }));
    EXPECT_TRUE(Prompts.Messages.empty());

    bool HasAlpha = false;
    Integer Depth = -1;
    std::unique_ptr<TBitmap32> Saved = LoadImageToBitmap32(Gif, HasAlpha, Depth);
    ASSERT_EQ(Saved->Width(), W);
    Integer Transparent = 0;
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < Clear; ++X) Transparent += (Saved->Pixel(X, Y) >> 24) == 0;
    EXPECT_EQ(Transparent, Clear * H);
    EXPECT_EQ(Saved->Pixel(Clear + 5, 5) >> 24, 0xFFu);
    EXPECT_EQ(Saved->Pixel(90, 45) >> 24, 0xFFu);
}

// A document file beside the picture that cannot be read: the picture opens
// without it, the user is told which file and why, and the file stays as it was.
TEST_F(MainDocuments, ADamagedDocumentFileIsNamedAndKept)
{
    const String Pic = WritePicture(Dir / u"pic.png", 40, 30, 0xFF00C000);
    const char Junk[] = "not a document file at all";
    {
        TFileStream F(Pic + u".vuxa", fmCreate);
        F.WriteBuffer(Junk, sizeof Junk - 1);
    }
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Pic));
    EXPECT_EQ(Docs().FileName(), Pic);
    EXPECT_EQ(ShapeCount(*Docs().Live()->DT()), 0);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_NE(Prompts.Messages[0].find(u"\"" + Pic + u".vuxa\""), String::npos) << UTF8Encode(Prompts.Messages[0]);
    TFileStream F(Pic + u".vuxa", fmOpenRead);
    std::string Kept(static_cast<size_t>(F.Size()), '\0');
    F.ReadBuffer(Kept.data(), static_cast<Integer>(Kept.size()));
    EXPECT_EQ(Kept, std::string(Junk));
}

// The damaged document file a user opened, drew on and saved with Ctrl+S,
// the document stashed as a stream and built again on the way: the save
// keeps the damaged file aside, byte for byte, and says where; the picture
// opens again with what was drawn.
TEST_F(MainDocuments, ADamagedDocumentFileIsKeptAsideAtTheSave)
{
    const String Pic = WritePicture(Dir / u"pic.png", 200, 150, 0xFF00C000);
    const String Other = WritePicture(Dir / u"other.png", 200, 150, 0xFF0000E0);
    const std::string Junk = "not a document file at all";
    auto Bytes = [](const String& File) {
        TFileStream F(File, fmOpenRead);
        std::string B(static_cast<size_t>(F.Size()), '\0');
        F.ReadBuffer(B.data(), static_cast<Integer>(B.size()));
        return B;
    };
    {
        TFileStream F(Pic + u".vuxa", fmCreate);
        F.WriteBuffer(Junk.data(), static_cast<Integer>(Junk.size()));
    }
    ConfigTable->GetItem(1)->GetItem(49)->SetAsBool(false);  // the document file is written
    Start();
    Docs().SetKeptPixelBudget(0);  // a document switched away is kept as its stream
    ASSERT_TRUE(Docs().OpenImageFile(Pic));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    ASSERT_TRUE(DragRectangle({40, 30}, {150, 110}));
    ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 1);

    ASSERT_TRUE(Docs().OpenImageFile(Other));
    ASSERT_TRUE(Until([&] { return Table().GetItem(1)->Data3().As<TMemoryStream>() != nullptr; }));
    Click(TileScreen(1, TPoint{20, 40}));
    ASSERT_TRUE(Until([&] { return Docs().FileName() == Pic; }));
    ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 1);
    ASSERT_TRUE(DragRectangle({20, 100}, {90, 140}));
    ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), 2);

    PressCtrlS();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Docs().Live()->Changed(); }));

    const String Kept = Pic + u".vuxa.old";
    ASSERT_TRUE(FileExists(Kept));
    EXPECT_EQ(Bytes(Kept), Junk);
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_EQ(Prompts.Messages[1], Format(GetLangText(MainText::UnreadDocumentFileKept), {Pic + u".vuxa", Kept}));
    // What was drawn comes back from the document file the save wrote.
    Click(TileScreen(Docs().OpenFileIndex(), TPoint{S::TileWidth - 8, 6}));
    ASSERT_TRUE(Until([&] { return Docs().FileName() != Pic; }));
    ASSERT_TRUE(Docs().OpenImageFile(Pic));
    EXPECT_EQ(ShapeCount(*Docs().Live()->DT()), 2);
    EXPECT_EQ(Prompts.Messages.size(), 2u);
}

// What a save keeps aside is kept under a name nothing holds and said for
// what it is, driven as a user does. A picture's document file whose kept
// original no longer decodes is named as damaged at the opening (it opened
// with no word and no original); drawn on and saved with Ctrl+S, with a
// folder and a file in the way of the first two names aside, it is kept as
// the third (the folder stopped every save). Saved as another picture that
// has its own document file, the save says that file went with the picture
// that was there (it said it had not been read), in both languages.
TEST_F(MainDocuments, TheSaveKeepsAsideWhatItDidNotReadAndSaysWhatItWas)
{
    auto Bytes = [](const String& File) {
        TFileStream F(File, fmOpenRead);
        std::string B(static_cast<size_t>(F.Size()), '\0');
        F.ReadBuffer(B.data(), static_cast<Integer>(B.size()));
        return B;
    };
    auto Write = [](const String& File, const std::string& B) {
        TFileStream F(File, fmCreate);
        F.WriteBuffer(B.data(), static_cast<Integer>(B.size()));
    };
    const String First = WritePicture(Dir / u"first.bmp", 200, 150, 0xFF3070B0, ifBmp);
    const String Pic = Dir / u"pic.png", Sidecar = Pic + u".vuxa";
    const Integer Language = LangColumn;
    auto Restore = ScopeExit([&] { LangColumn = Language; });
    ConfigTable->GetItem(1)->GetItem(49)->SetAsBool(false);  // the document file is written
    Start();
    const auto CloseLive = [&] {
        const String Name = Docs().FileName();
        Click(TileScreen(Docs().OpenFileIndex(), TPoint{S::TileWidth - 8, 6}));
        return Until([&] { return Docs().FileName() != Name; });
    };
    // The picture opened from a BMP file, drawn on and saved as a PNG: its
    // document file keeps the BMP file as its original, from its first byte.
    ASSERT_TRUE(Docs().OpenImageFile(First));
    ASSERT_TRUE(DragRectangle({40, 30}, {150, 110}));
    Prompts.SaveName = Pic;
    Prompts.SaveFilterIndex = 2;
    ASSERT_TRUE(Docs().SaveAs());
    ASSERT_TRUE(CloseLive());
    std::string Damaged = Bytes(Sidecar);
    ASSERT_EQ(Damaged.substr(0, 2), "BM");
    Damaged[1] = 'X';
    Write(Sidecar, Damaged);

    ASSERT_TRUE(Docs().OpenImageFile(Pic));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], Format(GetLangText(MainText::DocumentNotRead),
                                          {Sidecar, GetLangText(MainText::DocumentPictureDamaged)}));
    EXPECT_EQ(ShapeCount(*Docs().Live()->DT()), 0);
    EXPECT_EQ(Bytes(Sidecar), Damaged);

    ASSERT_TRUE(CreateDir(Sidecar + u".old"));
    Write(Sidecar + u".old2", "someone's file");
    ASSERT_TRUE(DragRectangle({20, 100}, {90, 140}));
    PressCtrlS();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Docs().Live()->Changed(); }));
    ASSERT_EQ(Prompts.Messages.size(), 2u) << UTF8Encode(Prompts.Messages.back());
    const String Kept = Sidecar + u".old3";
    EXPECT_EQ(Prompts.Messages[1], Format(GetLangText(MainText::UnreadDocumentFileKept), {Sidecar, Kept}));
    EXPECT_EQ(Bytes(Kept), Damaged);
    EXPECT_TRUE(DirectoryExists(Sidecar + u".old"));
    EXPECT_EQ(Bytes(Sidecar + u".old2"), "someone's file");

    String Drawn = Pic;  // the name of the document drawn on
    for (Integer Column : {2, 0}) {
        SCOPED_TRACE(Column == 0 ? "Chinese" : "English");
        LangColumn = Column;
        // Another picture, drawn on and saved with its document file.
        const String There = WritePicture(Dir / (u"there" + IntToStr(Column) + u".png"), 200, 150, 0xFFC04020);
        ASSERT_TRUE(Docs().OpenImageFile(There));
        ASSERT_TRUE(DragRectangle({30, 30}, {100, 90}));
        PressCtrlS();
        ASSERT_TRUE(guitest::PumpUntil([&] { return !Docs().Live()->Changed(); }));
        const std::string Sound = Bytes(There + u".vuxa");
        ASSERT_TRUE(CloseLive());
        // Back to the document drawn on, by its tile.
        if (Docs().FileName() != Drawn) {
            Integer Row = -1;
            for (Integer I = 0; I < Table().ItemCount(); ++I)
                if (RowName(I) == Drawn) Row = I;
            ASSERT_GE(Row, 0);
            Click(TileScreen(Row, TPoint{20, 40}));
            ASSERT_TRUE(Until([&] { return Docs().FileName() == Drawn; }));
        }
        Prompts.Messages.clear();
        Prompts.SaveName = There;
        Prompts.Answers = {IDYES};  // replace the picture that is there
        ASSERT_TRUE(Docs().SaveAs());
        ASSERT_EQ(Prompts.Messages.size(), 1u);
        EXPECT_EQ(Prompts.Messages[0], Format(GetLangText(MainText::OtherPicturesDocumentFileKept),
                                              {There + u".vuxa", There + u".vuxa.old"}));
        EXPECT_EQ(Bytes(There + u".vuxa.old"), Sound);
        Drawn = There;
    }
}

// A save under a new name that fails says that nothing was written, never
// that a file which was not there is as it was; over a file that was there,
// that it is as it was (it keeps its bytes).
TEST_F(MainDocuments, AFailedSaveAsSaysWhatIsOnTheDisk)
{
    const String Pic = WritePicture(Dir / u"pic.png", 60, 40, 0xFF2040C0);
    const String There = WritePicture(Dir / u"there.png", 30, 20, 0xFFC04020);
    auto Bytes = [](const String& File) {
        TFileStream F(File, fmOpenRead);
        std::string B(static_cast<size_t>(F.Size()), '\0');
        F.ReadBuffer(B.data(), static_cast<Integer>(B.size()));
        return B;
    };
    const std::string ThereBefore = Bytes(There);
    struct Case {
        const char* Name;
        String Target;
        MainText Headline;
    };
    const Case Cases[] = {
        {"a new name", Dir / u"new.png", MainText::PictureNotWritten},
        {"the name of a file that is there", There, MainText::PictureNotSaved},
    };
    const Integer Language = LangColumn;
    auto Restore = ScopeExit([&] { LangColumn = Language; });
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Pic));
    for (const Case& K : Cases)
        for (Integer Column : {2, 0}) {
            SCOPED_TRACE(std::string(K.Name) + (Column == 0 ? " (Chinese)" : ""));
            LangColumn = Column;
            Prompts.Messages.clear();
            Prompts.SaveName = K.Target;
            Prompts.SaveFilterIndex = 2;
            Prompts.Answers = {IDYES};  // replace the file that is there
            {
                TScopedSaveFault Full(100);
                EXPECT_FALSE(Docs().SaveAs());
            }
            ASSERT_EQ(Prompts.Messages.size(), 1u);
            EXPECT_EQ(Prompts.Messages[0],
                      FileMessage(GetLangText(K.Headline), K.Target, GetLangText(MainText::DiskNotWritten)));
            EXPECT_EQ(Docs().FileName(), Pic);
        }
    EXPECT_FALSE(FileExists(Dir / u"new.png"));
    EXPECT_FALSE(FileExists(Dir / u"new.png.vuxa"));
    EXPECT_EQ(Bytes(There), ThereBefore);
}

// A save that fails half-way (a full disk): the user is told which file, the
// file keeps its old bytes, and the program goes on.
TEST_F(MainDocuments, ASaveOntoAFullDiskIsNamedAndLeavesTheFileAsItWas)
{
    const String Pic = WritePicture(Dir / u"pic.png", 60, 40, 0xFF2040C0);
    auto Bytes = [](const String& File) {
        TFileStream F(File, fmOpenRead);
        std::string B(static_cast<size_t>(F.Size()), '\0');
        F.ReadBuffer(B.data(), static_cast<Integer>(B.size()));
        return B;
    };
    const std::string Before = Bytes(Pic);
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Pic));
    {
        TScopedSaveFault Full(100);
        EXPECT_FALSE(Docs().Save());
    }
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].find(GetLangText(1, 431)), 0u) << UTF8Encode(Prompts.Messages[0]);
    // The file's name quoted, as every message names a file.
    EXPECT_NE(Prompts.Messages[0].find(u"\n" + QuotedName(Pic) + u"\n\n"), String::npos)
        << UTF8Encode(Prompts.Messages[0]);
    // The cause in the user's words, not the platform's "Stream write error".
    const String Cause = GetLangText(1, 561);
    EXPECT_EQ(Prompts.Messages[0].substr(Prompts.Messages[0].size() - Cause.size()), Cause)
        << UTF8Encode(Prompts.Messages[0]);
    EXPECT_EQ(Prompts.Messages[0].find(u"Stream"), String::npos);
    EXPECT_EQ(Bytes(Pic), Before);
    EXPECT_EQ(Docs().FileName(), Pic);
    // With room again, the same save goes through.
    EXPECT_TRUE(Docs().Save());
    EXPECT_EQ(Prompts.Messages.size(), 1u);
}

// Ctrl+S on a picture another program holds: the box says that another
// program uses the file (it once said the folder was gone or refused
// writes), the file keeps its bytes, and once it is let go the same key saves.
TEST_F(MainDocuments, ASaveOfAFileAnotherProgramHoldsSaysSo)
{
    const String Pic = WritePicture(Dir / u"held.png", 60, 40, 0xFF2040C0);
    auto Bytes = [](const String& File) {
        TMemoryStream M;
        M.LoadFromFile(File);
        return std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
    };
    const std::string Before = Bytes(Pic);
    Start();
    ASSERT_TRUE(Docs().OpenImageFile(Pic));
    ASSERT_TRUE(DragRectangle({10, 10}, {40, 30}));
    ASSERT_TRUE(Docs().Live()->Changed());
    Prompts.Messages.clear();
    auto Held = std::make_unique<THeldFile>(Pic);
    ASSERT_TRUE(Held->Held());
    PressCtrlS();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty(); })) << "the save said nothing";
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0],
              FileMessage(GetLangText(MainText::PictureNotSaved), Pic, GetLangText(MainText::FileInUse)));
    EXPECT_TRUE(Docs().Live()->Changed());
    Held.reset();
    EXPECT_EQ(Bytes(Pic), Before);
    PressCtrlS();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Docs().Live()->Changed(); })) << "the second save did not go through";
    EXPECT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_NE(Bytes(Pic), Before);
}

// The host's name of a file under Wine, for a host command.
String HostName(const String& File)
{
    String Name = RootDriveFileName(File).substr(2);
    for (Char& C : Name)
        if (C == u'\\') C = u'/';
    return Name;
}

// Ctrl+S and Save As onto a name a link holds (pictures kept on another
// drive; the host's links, which Wine shows as the files they lead to), onto
// a link leading nowhere (a drive taken away), and onto a read-only picture.
// Through a link the file it leads to is written and the link stays; the
// others are refused with the reason and nothing on the disk changes (the
// save once replaced the link, or the read-only file, without a word).
TEST_F(MainDocuments, ASaveThroughALinkWritesItsFileAndARefusedOneSaysWhy)
{
    ASSERT_NE(RootDriveFileName(Dir.Path()), String()) << "not under Wine";
    enum class TWay { Link, LinkNowhere, ReadOnly };
    struct Case {
        const char* What;
        TWay Way;
        MainText Says;  // refused: the reason; saved: unused
        MainText Headline;
    };
    const Case Cases[] = {
        {"a link to a picture", TWay::Link, MainText::FileReadOnly, MainText::PictureNotSaved},
        {"a link leading nowhere", TWay::LinkNowhere, MainText::LinkLeadsNowhere, MainText::PictureNotWritten},
        {"a read-only picture", TWay::ReadOnly, MainText::FileReadOnly, MainText::PictureNotSaved},
    };
    // A host command run through Wine may take the activation from the main
    // window: it takes it back, as a user's click would, before the next input.
    const auto OnHost = [&](const String& Command) {
        const bool Done = pdfqueue::RunAndWait(Command);
        SetForegroundWindow(Main->Handle());
        EXPECT_TRUE(guitest::PumpUntil([&] { return GetForegroundWindow() == Main->Handle(); }))
            << "the main window did not come back to the front";
        return Done;
    };
    const auto IsHostLink = [&](const String& File) { return OnHost(u"test -L '" + HostName(File) + u"'"); };
    const String Away = Dir / u"other drive\\";
    ForceDirectories(Away);
    Integer N = 0;
    for (const bool As : {false, true})
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.What) + (As ? ", Save As" : ", Ctrl+S"));
            // A main window of its own for each.
            Start();
            const String Pic = Dir / (u"pic" + IntToStr(++N) + u".png");
            const String Target = C.Way == TWay::Link ? Away + ExtractFileName(Pic) : Pic;
            // Each picture of its own colour, to see it on the canvas.
            const Byte Red = static_cast<Byte>(0x20 + 0x18 * N);
            WritePicture(Target, 60, 40, 0xFF000000 | (TColor32(Red) << 16) | 0x40C0);
            const String Other = WritePicture(Dir / (u"other" + IntToStr(N) + u".png"), 60, 40,
                                              0xFF000000 | (TColor32(Red) << 16) | 0xC040);
            if (C.Way == TWay::Link)
                ASSERT_TRUE(OnHost(u"ln -s '" + HostName(Target) + u"' '" + HostName(Pic) + u"'"));
            // Opened while the drive is there; then it goes.
            ASSERT_TRUE(Docs().OpenImageFile(As ? Other : Pic));
            const COLORREF Shown = As ? RGB(Red, 0xC0, 0x40) : RGB(Red, 0x40, 0xC0);
            ASSERT_TRUE(guitest::PumpUntilShown([&] { return CanvasCentre() == Shown; })) << "the picture is not shown";
            ASSERT_TRUE(DragRectangle({10, 10}, {40, 30}));
            if (C.Way == TWay::LinkNowhere) {
                ASSERT_TRUE(DeleteFile(Pic));
                ASSERT_TRUE(OnHost(u"ln -s '" + HostName(Away + u"gone.png") + u"' '" + HostName(Pic) + u"'"));
            }
            if (C.Way == TWay::ReadOnly) ASSERT_TRUE(MarkReadOnly(Pic, true));
            const String KeyBefore = C.Way == TWay::LinkNowhere ? String() : FileKey(Target);
            Prompts.Messages.clear();
            if (As) {
                Prompts.SaveName = Pic;
                Prompts.SaveFilterIndex = 2;
                Prompts.Answers = {IDYES};  // replace the file that is there
                Docs().SaveAs();
            } else {
                PressCtrlS();
                ASSERT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty() || !Docs().Live()->Changed(); }))
                    << "the save said nothing";
            }
            if (C.Way == TWay::Link) {
                EXPECT_TRUE(Prompts.Messages.empty()) << UTF8Encode(Prompts.Messages.empty() ? String() : Prompts.Messages[0]);
                EXPECT_FALSE(Docs().Live()->Changed());
                EXPECT_NE(FileKey(Target), KeyBefore) << "the link's file was not written";
                EXPECT_TRUE(IsHostLink(Pic)) << "the link was replaced by a file";
            } else {
                ASSERT_EQ(Prompts.Messages.size(), 1u);
                EXPECT_EQ(Prompts.Messages[0], FileMessage(GetLangText(C.Headline), Pic, GetLangText(C.Says)));
                EXPECT_TRUE(Docs().Live()->Changed());
                if (C.Way == TWay::ReadOnly) EXPECT_EQ(FileKey(Pic), KeyBefore) << "the read-only file was replaced";
                if (C.Way == TWay::LinkNowhere) {
                    EXPECT_TRUE(IsHostLink(Pic)) << "the link was replaced by a file";
                    EXPECT_FALSE(FileExists(Away + u"gone.png"));
                }
            }
            MarkReadOnly(Pic, false);
            Prompts.Answers.clear();  // the changed picture is not saved at the close
            delete Main;
            Main = nullptr;
            guitest::Pump();
        }
}

TEST_F(MainDocuments, NamesWithCommasKeepTheSettingsRowWhole)
{
    const String Folder = Dir / u"Trip, 2026\\";
    ForceDirectories(Folder);
    const String Pic = WritePicture(Folder + u"beach, day 1.png", 40, 30, 0xFF2080C0);
    Start();
    Prompts.OpenName = Pic;
    Docs().sbOpenClick(nullptr);
    ASSERT_EQ(Docs().FileName(), Pic);
    Docs().sbOpenClick(nullptr);  // the dialog starts in the folder it was left in
    EXPECT_EQ(Prompts.OpenFolderShown, Folder);

    // Written and read back, the row keeps its cells: the last image and the
    // folder come back whole and the cells after them stay where they were.
    TRow& Settings = *ConfigTable->GetItem(1);
    Settings.GetItem(45)->SetText(u"-1");
    const Integer Cells = Settings.ItemCount();
    ConfigTable->Save();
    TDataTable Back;
    Back.SetIsAddVerifyCode(true);
    Back.Load(ConfigFileName, 0, 0);
    TRow& Row = *Back.GetItem(1);
    EXPECT_EQ(Row.ItemCount(), Cells);
    EXPECT_EQ(UnescapeCellText(Row.GetItem(31)->Text()), Pic);
    EXPECT_EQ(UnescapeCellText(Row.GetItem(40)->Text()), Folder);
    EXPECT_EQ(Row.GetItem(45)->Text(), u"-1");
}

TEST_F(MainDocuments, ANewImageFromTheClipboardTakesItsPicture)
{
    Start();
    TImageDraw* Before = Docs().Live();
    // Nothing on the clipboard: refused, the live document stays.
    SystemClipboard().Clear();
    Docs().SaveToStream();
    EXPECT_FALSE(Docs().LoadDocument(String(), true, true));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], GetLangText(1, 395));
    EXPECT_EQ(Docs().Live(), Before);
    EXPECT_EQ(Table().ItemCount(), 1);

    // Another program's bitmap over the picture limit (74 bytes claiming 63.7
    // million pixels): refused from its header, with the message that names
    // the limit and the size, and nothing changes.
    const PictureClaims::TBytes Dib = PictureClaims::HugeRle8Dib();
    HGLOBAL Handle = GlobalAlloc(GMEM_MOVEABLE, Dib.size());
    std::memcpy(GlobalLock(Handle), Dib.data(), Dib.size());
    GlobalUnlock(Handle);
    Clipboard()->SetAsHandle(CF_DIB, Handle);
    Prompts.Messages.clear();
    EXPECT_FALSE(Docs().LoadDocument(String(), true, true));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0], PictureSizeRefusalText(243, 262149));
    EXPECT_NE(Prompts.Messages[0].find(u"30,000,000"), String::npos);
    EXPECT_EQ(Docs().Live(), Before);
    EXPECT_EQ(Table().ItemCount(), 1);

    TCustomBitmap32 Picture;
    Picture.SetSize(123, 45);
    Picture.Clear(0xFF10A020);
    SystemClipboard().SetBitmap(Picture);
    ASSERT_TRUE(Docs().LoadDocument(String(), true, true));
    EXPECT_EQ(Docs().Live()->Width(), 123);
    EXPECT_EQ(Docs().Live()->Height(), 45);
    EXPECT_EQ(Docs().FileName(), Untitled(2));
    EXPECT_EQ(Table().ItemCount(), 2);
}

// A document of many objects opens with work that does not grow with its
// objects: the canvas's control layer walks every object each time it
// paints, so it paints a few times an open, not once or more for each object
// composed; and the window shows the composed objects once the open is done.
TEST_F(MainDocuments, ADocumentOfManyObjectsOpensWithAFewPaintsOfTheControlLayer)
{
    ConfigTable->GetItem(1)->GetItem(49)->SetAsBool(false);  // the document file is written
    Start();
    // The control layer of the document the open builds counts its paints.
    auto Paints = std::make_shared<Integer>(0);
    const auto Created = Docs().OnDocumentCreated;
    auto Counted = [Paints, Created](TImageDraw& D) {
        auto Paint = D.ControlLayer()->OnPaint;
        D.ControlLayer()->OnPaint = [Paints, Paint](TObject* Sender, TCustomBitmap32* Buffer) {
            ++*Paints;
            Paint(Sender, Buffer);
        };
        if (Created) Created(D);
    };
    for (const Integer Count : {40, 400}) {
        SCOPED_TRACE(Count);
        // The document made in the main window and saved beside its picture.
        const String Pic = WritePicture(Dir / (u"objects" + IntToStr(Count) + u".png"), 400, 300, 0xFF336699);
        ASSERT_TRUE(Docs().OpenImageFile(Pic));
        for (Integer I = 0; I < Count; ++I) ASSERT_TRUE(Docs().Live()->CreateShapeAuto(RectangleRow(I), nullptr, 0, 0));
        Docs().Live()->SetChangedFlag(true);
        ASSERT_TRUE(Docs().Save());
        ASSERT_TRUE(FileExists(Pic + u".vuxa"));
        Docs().CloseOpenDocument(0, Docs().OpenFileIndex());
        guitest::Pump();

        *Paints = 0;
        Docs().OnDocumentCreated = Counted;
        ASSERT_TRUE(Docs().OpenImageFile(Pic));
        Docs().OnDocumentCreated = Created;
        ASSERT_EQ(ShapeCount(*Docs().Live()->DT()), Count);
        EXPECT_LE(*Paints, 4);
        // The objects are on the screen: the canvas shows what the document composed.
        TImgView32& View = *Main->Image();
        auto ShowsComposed = [&](TPoint At) {
            const TColor32 Composed = Docs().Live()->Bitmap()->Pixel(At.X, At.Y);
            const TPoint Screen = View.ClientToScreen(View.BitmapToControl(At));
            const COLORREF Want = RGB((Composed >> 16) & 0xFF, (Composed >> 8) & 0xFF, Composed & 0xFF);
            return guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(Screen.X, Screen.Y) == Want; });
        };
        EXPECT_NE(Docs().Live()->Bitmap()->Pixel(150, 120) & 0xFFFFFF, 0x336699u);
        EXPECT_TRUE(ShowsComposed({150, 120}));

        // The top object dragged over the others: a drag step composes what
        // changed and paints the control layer a few times, not once for
        // each object under it; the window shows where the object went.
        const Integer Top = Count - 1, X = (Top * 37) % 300 + 30, Y = (Top * 53) % 200 + 20;
        *Paints = 0;
        auto Paint = Docs().Live()->ControlLayer()->OnPaint;
        Docs().Live()->ControlLayer()->OnPaint = [Paints, Paint](TObject* Sender, TCustomBitmap32* Buffer) {
            ++*Paints;
            Paint(Sender, Buffer);
        };
        ASSERT_TRUE(DragWith(shNone, {X, Y}, {X + 40, Y + 30}));
        ASSERT_NE(Docs().Live()->Shape(), nullptr);
        EXPECT_EQ(Docs().Live()->Shape()->SRect().Left, X - 30 + 40);
        EXPECT_LE(*Paints, 32);
        EXPECT_TRUE(ShowsComposed({X + 40, Y + 30}));
        EXPECT_TRUE(ShowsComposed({X - 30 + 40 + 60, Y - 20 + 30 + 10}));  // its right edge, between handles
        Docs().CloseOpenDocument(0, Docs().OpenFileIndex());
        guitest::Pump();
    }
}

namespace {

// A point of the canvas where the live document composed an object, and the
// colour it composed there.
struct TObjectPixel {
    TPoint Screen;
    COLORREF Colour;
};

// Up to Count pixels of the live document's composition that differ from
// the plain picture's colour Plain (its objects), spread over them, with
// where the canvas shows them.
std::vector<TObjectPixel> ObjectPixels(TImgView32& View, TImageDraw& Doc, TColor32 Plain, size_t Count)
{
    std::vector<TPoint> At;
    const TCustomBitmap32& B = *Doc.Bitmap();
    for (Integer Y = 0; Y < B.Height(); ++Y)
        for (Integer X = 0; X < B.Width(); ++X)
            if ((B.Pixel(X, Y) & 0xFFFFFF) != (Plain & 0xFFFFFF)) At.push_back({X, Y});
    std::vector<TObjectPixel> Picked;
    for (size_t I = 0; I < Count && !At.empty(); ++I) {
        const TPoint P = At[I * At.size() / Count];
        const TColor32 C = B.Pixel(P.X, P.Y);
        Picked.push_back({View.ClientToScreen(View.BitmapToControl(P)),
                          RGB((C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF)});
    }
    return Picked;
}

// While the program's message box is up: the canvas pixels the box leaves
// in view, each waited for (bounded) to show its object; then the key
// answers the box.
class TCanvasUnderBox {
public:
    TCanvasUnderBox(std::vector<TObjectPixel> Pixels, WORD Key)
        : FPixels(std::move(Pixels)), FDriver(std::make_unique<guitest::TModalDriver>(L"#32770", [this, Key](HWND Box) {
              RECT R{};
              GetWindowRect(Box, &R);
              // One bound for them all: a loaded machine paints late.
              const ULONGLONG Until = GetTickCount64() + guitest::DisplayBound;
              for (const TObjectPixel& P : FPixels) {
                  if (P.Screen.X >= R.left - 2 && P.Screen.X < R.right + 2 && P.Screen.Y >= R.top - 2 &&
                      P.Screen.Y < R.bottom + 2)
                      continue;
                  ++FSeen;
                  COLORREF Shown = 0;
                  const ULONGLONG Now = GetTickCount64();
                  if (!guitest::WaitUntil([&] { return (Shown = guitest::ScreenPixelNow(P.Screen.X, P.Screen.Y)) == P.Colour; },
                                          Now < Until ? DWORD(Until - Now) : 0))
                      FMissing.push_back({P, Shown});
              }
              guitest::Chord({Key});
              FAnswered = true;
          }))
    {
    }
    bool Answered() const { return FAnswered; }
    // Once the box has gone: whether it came, and what the canvas showed under it.
    std::string Finish()
    {
        const bool Came = FDriver->Found();
        FDriver.reset();  // its thread is done
        if (!Came) return "no box came";
        if (FSeen == 0) return "the box hid every object";
        if (FMissing.empty()) return std::string();
        std::string Said = std::to_string(FMissing.size()) + " of " + std::to_string(FSeen) + " object pixels missing";
        for (size_t I = 0; I < FMissing.size() && I < 3; ++I) {
            char Line[96];
            std::snprintf(Line, sizeof Line, "; (%d, %d) shows %06lX, not %06lX", FMissing[I].first.Screen.X,
                          FMissing[I].first.Screen.Y, static_cast<unsigned long>(FMissing[I].second),
                          static_cast<unsigned long>(FMissing[I].first.Colour));
            Said += Line;
        }
        return Said;
    }

private:
    std::vector<TObjectPixel> FPixels;
    std::vector<std::pair<TObjectPixel, COLORREF>> FMissing;
    size_t FSeen = 0;
    std::atomic<bool> FAnswered{false};
    std::unique_ptr<guitest::TModalDriver> FDriver;
};

}  // namespace

// The canvas keeps showing the live document's objects under every box the
// program puts over it, as a user meets them: a save onto a full disk, the
// question when a changed document is closed, a picture that cannot be
// opened (alone, or with a document file beside it), a damaged picture among
// those inserted, the question before a file is replaced, the damage said
// when a document file cannot be read (its picture was saved with the
// objects drawn in), and the save that then keeps that file aside. Objects
// of every kind; the boxes are the program's own, answered by keys.
TEST_F(MainDocuments, TheCanvasShowsItsObjectsUnderEveryBox)
{
    ConfigTable->GetItem(1)->GetItem(49)->SetAsBool(false);  // the document file is written
    constexpr TColor32 Plain = 0xFF909090, Inserted = 0xFF20C040;
    const String Good = WritePicture(Dir / u"good.png", 80, 60, Inserted);
    auto Damaged = [&](const String& Name, bool WithDocumentFile) {
        const String File = WritePicture(Dir / Name, 400, 300, 0xFF2060E0);
        TFileStream F(File, fmCreate);  // its first bytes only
        F.WriteBuffer("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        if (WithDocumentFile) {
            TFileStream D(File + u".vuxa", fmCreate);
            D.WriteBuffer("not a document file at all", 26);
        }
        return File;
    };
    const String Bad = Damaged(u"bad.png", false), BadWithFile = Damaged(u"badfile.png", true);
    // The program's own boxes; the save dialog answered by the test.
    struct TBoxes : TProgramPrompts {
        TBoxes() : TProgramPrompts(nullptr) {}
        String SaveName;
        String ChooseSaveFile(const String&, const String&, Integer, Integer& FilterIndex) override
        {
            FilterIndex = 2;
            return SaveName;
        }
    } Boxes;
    Start();
    Docs().SetPrompts(&Boxes);
    TImgView32& View = *Main->Image();
    Integer Opened = 0;
    // A picture of its own, opened, with two rectangles drawn by the mouse
    // and an object of every other kind (texts, a callout, a picture).
    auto OpenDrawn = [&]() -> String {
        const String Pic = WritePicture(Dir / (u"road" + IntToStr(++Opened) + u".png"), 400, 300, Plain);
        if (!Docs().OpenImageFile(Pic)) return String();
        if (!DragRectangle({40, 40}, {200, 150}) || !DragRectangle({220, 160}, {360, 260})) return String();
        TImageDraw& Doc = *Docs().Live();
        std::mt19937 R(Opened);
        Integer Id = 100;
        using namespace objectkinds;
        AddEllipse(Doc, ++Id, R);
        AddPolygon(Doc, ++Id, R);
        AddLine(Doc, ++Id, R);
        AddText(Doc, ++Id, R, shText);
        AddText(Doc, ++Id, R, shCallout);
        AddFreeShape(Doc, ++Id, R);
        AddPicture(Doc, ++Id, R);
        AddHighlighter(Doc, ++Id, R);
        Doc.Draw();
        Doc.SetChangedFlag(true);
        return Pic;
    };
    auto CentreOfView = [&] {
        return View.ClientToScreen(TPoint{View.GetViewportRect().Width() / 2, View.GetViewportRect().Height() / 2});
    };
    struct TRoad {
        const char* Name;
        std::function<bool()> Before;  // the document and its objects; false: the set-up failed
        std::function<void()> Box;     // brings the box up
        WORD Key;                      // what answers it
        bool InsertedToo;              // the inserted picture shows at the view's centre
        bool FullDisk;                 // the saves fail while the box comes
        std::function<bool()> Then;    // after the objects' pixels are taken, before the box
    };
    String Pic;
    const auto Drawn = [&] { return !OpenDrawn().empty(); };
    const auto CloseLive = [&] { Click(TileScreen(Docs().OpenFileIndex(), TPoint{S::TileWidth - 8, 6})); };
    const TRoad Roads[] = {
        {"a save onto a full disk", Drawn, PressCtrlS, VK_RETURN, false, true, nullptr},
        {"the question when a changed document is closed", Drawn, CloseLive, VK_ESCAPE, false, false, nullptr},
        {"a picture that cannot be opened", Drawn, [&] { Drop(Bad); }, VK_RETURN, false, false, nullptr},
        {"a damaged picture with a document file beside it", Drawn, [&] { Drop(BadWithFile); }, VK_RETURN, false,
         false, nullptr},
        {"a damaged picture among the inserted ones", Drawn,
         [&] { Docs().InsertImageFiles(Dir.Path(), u"good.png|bad.png"); }, VK_RETURN, true, false, nullptr},
        {"the question before a file is replaced", Drawn,
         [&] {
             Boxes.SaveName = Good;
             Docs().SaveAs();
         },
         VK_RETURN, false, false, nullptr},
        // Saved with its objects drawn into the picture; then closed and its
        // document file spoilt.
        {"a document file that cannot be read",
         [&] {
             Pic = OpenDrawn();
             if (Pic.empty()) return false;
             PressCtrlS();
             return Until([&] { return !Docs().Live()->Changed(); });
         },
         [&] { Drop(Pic); }, VK_RETURN, false, false,
         [&] {
             CloseLive();
             if (!Until([&] { return Docs().FileName() != Pic; })) return false;
             TFileStream D(Pic + u".vuxa", fmCreate);
             D.WriteBuffer("not a document file at all", 26);
             return true;
         }},
        {"the save that keeps an unread document file aside",
         [&] { return Docs().FileName() == Pic && DragRectangle({60, 200}, {160, 280}); }, PressCtrlS, VK_RETURN,
         false, false, nullptr},
    };
    for (const TRoad& R : Roads) {
        SCOPED_TRACE(R.Name);
        ASSERT_TRUE(R.Before());
        guitest::Pump();
        std::vector<TObjectPixel> Pixels = ObjectPixels(View, *Docs().Live(), Plain, 24);
        ASSERT_FALSE(Pixels.empty());
        if (R.InsertedToo) Pixels.push_back({CentreOfView(), RGB(0x20, 0xC0, 0x40)});
        if (R.Then) ASSERT_TRUE(R.Then());
        std::optional<TScopedSaveFault> Full;
        if (R.FullDisk) Full.emplace(100);
        TCanvasUnderBox Under(std::move(Pixels), R.Key);
        R.Box();
        EXPECT_TRUE(guitest::PumpUntil([&] { return Under.Answered(); }, 30000));
        EXPECT_EQ(Under.Finish(), "");
        guitest::Pump();
    }
}
