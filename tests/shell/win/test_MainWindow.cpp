// The editor's main window on a real screen, started as the program starts
// it: the tables of a first start, the first document in the view, closing
// to the tray after the one-time notice, the show message, a second start
// (another process) handing over to the running window also while it shows
// a modal dialog, a file handed over by another program, the exit from the
// tray with its save question, the ordered end with what it writes (the
// gallery's tables too, on every road that ends the program), and the
// canvas cursors from the program's resources (the colour pick shows its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "../../dialogs/win/DialogTest.h"
#include "../../framework/controls/win/ModalDriver.h"
#include "ChildProcess.h"
#include "HeldFile.h"
#include "MainWindowFixture.h"
#include "SaveFaults.h"
#include "framework/runtime/win/OtherFileNames.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/win/AboutForm.h"
#include "dialogs/win/BatchProcessForm.h"
#include "dialogs/win/ImageCanvasForm.h"
#include "dialogs/win/ImageGalleryForm.h"
#include "dialogs/win/ImageNewForm.h"
#include "dialogs/win/OptionForm.h"
#include "dialogs/win/HyStdCtrls.h"
#include "dialogs/win/RemindConfirmForm.h"
#include "dialogs/win/ShowColorForm.h"
#include "document/ImageDraw.h"
#include "document/ObjectCounts.h"
#include "document/win/ImageDraw_Win.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "foundation/ProgramSettings.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "shell/MainLifecycle.h"
#include "shell/OpenFileCells.h"
#include "shell/win/BrushPanel.h"
#include "shell/win/ColorHandlers.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/MainTray.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/ProgramEntry.h"
#include "shell/win/ToolPanels.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinTabs.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinFormMenus.h"
#include "skin/frame/win/SkinFormObjects.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/frame/win/SkinObjects.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/Printers.h"

namespace {

using guitest::Pump;
using guitest::PumpUntil;
using guitest::PumpUntilShown;

// What the program installs at its start besides what every test program
// installs and the skin platform (DialogTest.h installs that).
class TProgramStartup : public testing::Environment {
public:
    void SetUp() override { InstallImageDrawHooks(); }
};
testing::Environment* const GProgramStartup = testing::AddGlobalTestEnvironment(new TProgramStartup);

constexpr TColor32 PictureColour = 0xFF20A040;

// Answers the documents' questions in the user's place and keeps what was said.
class TAnswers : public TDocumentPrompts {
public:
    Integer Answer = IDNO;
    std::vector<String> Messages;
    Integer Questions = 0;
    void ShowMessage(const String& Text) override { Messages.push_back(Text); }
    Integer Ask(const String&, Cardinal) override
    {
        ++Questions;
        return Answer;
    }
    String ChooseOpenFile(const String&, const String&) override { return String(); }
    String ChooseSaveFile(const String&, const String&, Integer, Integer&) override { return String(); }
    bool JpgOptions(TImageDraw&) override { return false; }
    bool BmpOptions(TImageDraw&) override { return false; }
};

class MainWindow : public GlobalsTest {
protected:
    TfrmZezavEzazer* Form = nullptr;
    TAnswers Answers;

    void TearDown() override
    {
        End();
        ReleaseInstanceClaim();
        GlobalsTest::TearDown();
    }
    // As the program's entry: the claim on the data folder, the main window
    // made and shown.
    void Start(std::vector<String> Args = {})
    {
        ASSERT_FALSE(ActivatePrevInstance(MainTitleSuffix(LangColumn)));
        Form = Application->CreateForm<TfrmZezavEzazer>(std::move(Args));
        Form->Documents().SetPrompts(&Answers);
        Form->Show();
        WaitShown(Form);
    }
    // The ordered end (what the program does after its message loop).
    void End()
    {
        delete Form;
        Form = nullptr;
        Pump();
    }
    String Picture(const String& Name)
    {
        TBitmap32 B;
        B.SetSize(200, 150);
        B.Clear(PictureColour);
        const String File = Dir / Name;
        SaveBitmap32ToFile(&B, File, ifPng, 0);
        return File;
    }
    // Sends the window the close a user's click on its close button sends.
    void CloseByUser() { SendMessageW(Form->Handle(), WM_CLOSE, 0, 0); }
    // How many pixels of the canvas view show the picture's colour.
    Integer PicturePixelsInView()
    {
        TImgView32* V = Form->Image();
        TPoint TL = V->ClientToScreen(TPoint{0, 0});
        const TRect R{TL.X, TL.Y, TL.X + V->Width(), TL.Y + V->Height()};
        const auto Shot = guitest::CaptureScreen(R);
        Integer N = 0;
        for (Integer Y = 0; Y < R.Height(); ++Y)
            for (Integer X = 0; X < R.Width(); ++X)
                if ((Shot->Pixel(X, Y) & 0xFFFFFF) == (PictureColour & 0xFFFFFF)) ++N;
        return N;
    }
};

// Runs Script on the program's dialog of type T once it is on the screen,
// from inside its modal loop (it comes up inside a call of the test): the
// dialog the program names, else the modal form that is active.
template <class T>
class TWhenDialog {
public:
    explicit TWhenDialog(std::function<void(T*)> Script)
    {
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetInterval(1);
        FTimer->OnTimer = [this, Script](TObject*) {
            T* Dialog = ActiveFormWindow ? dynamic_cast<T*>(FindControl(ActiveFormWindow)) : nullptr;
            if (!Dialog) {
                auto* Active = dynamic_cast<T*>(FindControl(GetActiveWindow()));
                if (Active && (Active->FormState() & fsModal)) Dialog = Active;
            }
            if (!Dialog || !IsWindowVisible(Dialog->Handle())) return;
            FTimer->SetEnabled(false);
            ++FShown;
            WaitShown(Dialog);
            Script(Dialog);
        };
    }
    Integer Shown() const { return FShown; }

private:
    std::unique_ptr<TTimer> FTimer;
    Integer FShown = 0;
};

std::vector<String> Arguments(std::initializer_list<String> Args) { return Args; }

// Whether the program's message loop was told to end (taken off the queue:
// the application's own flag stays set once any test ended the loop).
bool QuitPosted()
{
    MSG Msg;
    return PeekMessageW(&Msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The second start, in another process: the program's own entry.

// The profile a second start runs on: the starting test's, named to it
// explicitly, never what the process happens to inherit.
constexpr const char16_t* ChildProfileVariable = u"LM_CHILD_PROFILE";

TEST(Child, SecondStart)
{
    if (ChildMode() != u"second-start") GTEST_SKIP();
    const String Profile = GetEnvironmentVariable(ChildProfileVariable);
    // Without the test's profile the program would read and write the user's own.
    if (Profile.empty()) ExitProcess(3);
    TScopedEnv AppData(u"APPDATA", IncludeTrailingPathDelimiter(Profile) + u"AppData");
    TScopedEnv HomeDrive(u"HOMEDRIVE", ExtractFileDrive(Profile));
    TScopedEnv HomePath(u"HOMEPATH", Copy(IncludeTrailingPathDelimiter(Profile), 3, 4096) + u"Home");
    // The skin platform is installed by the test program already. A start
    // that did not hand over would run a whole editor here and never end.
    ExitProcess(static_cast<UINT>(RunProgram({})));
}

// Starts the program's entry in another process with these arguments, on the
// test's profile (the folder GlobalsTest made its own).
HANDLE StartSecondCopy(const String& Profile, const String& File, const String& CallerId)
{
    TScopedEnv Env(u"LM_CHILD_MODE", u"second-start");
    TScopedEnv ProfileEnv(ChildProfileVariable, Profile);
    String CommandLine = u"\"" + OwnProgramFile() + u"\" \"" + File + u"\" " + CallerId + u" " + ChildParameters();
    STARTUPINFOW Startup = {};
    Startup.cb = sizeof(Startup);
    PROCESS_INFORMATION Info = {};
    if (!CreateProcessW(nullptr, const_cast<wchar_t*>(WStr(CommandLine)), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &Startup, &Info)) {
        ADD_FAILURE() << "cannot start the second copy";
        return nullptr;
    }
    CloseHandle(Info.hThread);
    return Info.hProcess;
}

// ---------------------------------------------------------------------------

TEST_F(MainWindow, AFirstStartMakesTheTablesAndShowsANewImage)
{
    Start();
    ASSERT_TRUE(Form->MainWindowCreated());
    EXPECT_TRUE(Form->FormShown());
    EXPECT_TRUE(FileExists(DataFolder + u"Config.db"));
    EXPECT_EQ(ConfigTable->ItemCount(), 10);
    for (Integer R = 0; R < ConfigTable->ItemCount(); ++R) EXPECT_EQ(ConfigTable->GetItem(R)->ItemCount(), 50);
    EXPECT_EQ(ConfigTable->PropCount(), 100);
    EXPECT_EQ(ConfigTable->GetProp(1)->Value(), static_cast<Integer>(GetACP()));
    // The running window is known to a second start by its handle and caption.
    EXPECT_EQ(GetShareCell(u"LumatraStd", 1), IntToStr(reinterpret_cast<intptr_t>(Form->Handle())));
    EXPECT_NE(Form->Caption().find(MainTitleSuffix(LangColumn)), String::npos);
    // A new image, no file; the crop sizes of a first start.
    ASSERT_NE(Form->Documents().Live(), nullptr);
    EXPECT_TRUE(Form->Documents().FileName().empty() || !FileExists(Form->Documents().FileName()));
    EXPECT_EQ(CropSizesText(Form->CropSizes()), u"120.320.120.240");
    EXPECT_EQ(Form->CalledAppId(), 0);
    EXPECT_TRUE(Answers.Messages.empty());
    // No feedback address in the settings: no link.
    EXPECT_FALSE(Form->lblLink()->Visible());
}

// Stored tables whose number cells hold text that is no number (a hand-edited
// or damaged file: the new picture's width "6O0", an open document's sizes,
// thumbnail and view centre): the start reads each such cell as its default,
// and the window comes up whole, with its new image, its style and preset
// tiles and the open document's tile.
TEST_F(MainWindow, DamagedNumberCellsOfTheStoredTablesReadTheirDefaults)
{
    Start();
    End();
    ReleaseInstanceClaim();
    const String Photo = Picture(u"kept.png");
    {
        TDataTable Open(String(), ColumnSet({1}));
        Open.SetIsAddVerifyCode(true);
        Open.AddItem(String(19, u','));
        TRow* Row = Open.GetItem(0);
        Row->GetItem(OpenFileCol::FileName)->SetText(Photo);
        for (Integer Cell : {OpenFileCol::FileSize, OpenFileCol::Width, OpenFileCol::Height, OpenFileCol::ThumbWidth,
                             OpenFileCol::ThumbHeight, OpenFileCol::CenterX, OpenFileCol::CenterY,
                             OpenFileCol::UndoIndex})
            Row->GetItem(Cell)->SetText(u"4O2");
        Open.SaveAs(DataFolder + u"OpenFile.db");
    }
    ConfigTable->GetItem(ConfigRow::Editor)->GetItem(EditorCell::NewWidth)->SetText(u"6O0");
    ConfigTable->SaveAs(ConfigFileName);
    // The next start reads them from the disk.
    DoneGlobals();
    InitGlobals(u"LumatraStd", 5);
    LoadLangTable();
    ASSERT_EQ(ConfigTable->GetItem(ConfigRow::Editor)->GetItem(EditorCell::NewWidth)->Text(), u"6O0");

    Start();
    ASSERT_TRUE(Form->MainWindowCreated());
    EXPECT_TRUE(Form->FormShown());
    EXPECT_TRUE(Answers.Messages.empty());
    TImageDraw* New = Form->Documents().Live();
    ASSERT_NE(New, nullptr);
    EXPECT_EQ(New->Width(), 600);
    EXPECT_EQ(New->Height(), 400);
    EXPECT_NE(Form->StylePanel().Strip(), nullptr);
    EXPECT_GT(Form->Presets().TileCount(), 0);
    TDataTable& Open = Form->Documents().OpenFileDT();
    ASSERT_EQ(Open.ItemCount(), 2);
    const Integer Kept = Open.IndexOfText(OpenFileCol::FileName, Photo);
    ASSERT_GE(Kept, 0);
    // The kept document opens from its tile.
    Form->Documents().SwitchTo(Kept);
    Pump();
    ASSERT_NE(Form->Documents().Live(), nullptr);
    EXPECT_EQ(Form->Documents().FileName(), Photo);
    EXPECT_EQ(Form->Documents().Live()->Width(), 200);
    EXPECT_TRUE(PumpUntilShown([&] { return PicturePixelsInView() > 100 * 100; }));
    EXPECT_TRUE(Answers.Messages.empty());
}

// A settings file the program wrote, changed outside it since as an older
// or hand-edited one is: its version raised past the program's (no upgrade
// step runs) and the cells of the right-hand panel, the new picture and the
// effects emptied. The window starts with its effects panel on the screen
// and reads each emptied setting as its default.
TEST_F(MainWindow, ASettingsFileChangedOutsideStartsWithTheEffectsPanelShown)
{
    Start();
    End();
    ReleaseInstanceClaim();
    ConfigTable->GetProp(ConfigPropCell::Version)->SetText(u"12");
    for (Integer Cell : {EditorCell::RightPanelShown, EditorCell::NewWidth, EditorCell::NewHeight})
        ConfigTable->GetItem(ConfigRow::Editor)->GetItem(Cell)->SetText(String());
    for (Integer Cell = 0; Cell < ConfigTable->GetItem(ConfigRow::Objects)->ItemCount(); ++Cell)
        ConfigTable->GetItem(ConfigRow::Objects)->GetItem(Cell)->SetText(String());
    ConfigTable->SaveAs(ConfigFileName);
    DoneGlobals();
    InitGlobals(u"LumatraStd", 5);
    LoadLangTable();

    Start();
    ASSERT_TRUE(Form->MainWindowCreated());
    EXPECT_TRUE(Answers.Messages.empty());
    EXPECT_TRUE(Form->pnlRight()->Visible());
    EXPECT_TRUE(IsWindowVisible(Form->pnlRight()->Handle()));
    // On the screen: the window under its middle is the panel or one of its tiles.
    const TPoint Middle = ScreenCentre(Form->pnlRight());
    const HWND Under = WindowFromPoint(POINT{Middle.X, Middle.Y});
    EXPECT_TRUE(Under == Form->pnlRight()->Handle() || IsChild(Form->pnlRight()->Handle(), Under));
    EXPECT_GT(Form->Presets().TileCount(), 0);
    ASSERT_NE(Form->Documents().Live(), nullptr);
    EXPECT_EQ(Form->Documents().Live()->Width(), 600);
    EXPECT_EQ(Form->Documents().Live()->Height(), 400);
    EXPECT_EQ(Settings::ObjectsRow()->GetItem(25)->Value(), 120);
}

// One picture reached by several names is one document with one tile: the
// next start given it by the drive Wine maps to the root of the file system,
// an open during the session by its short name or in other letters, and the
// rows an older session kept for each name.
TEST_F(MainWindow, APictureReachedByAnotherNameIsOneDocument)
{
    const String Photo = Picture(u"a long day picture.png");
    const String Night = Picture(u"a long night picture.png");
    const String Short = ShortFileName(Photo);
    const String Root = RootDriveFileName(Photo);
    ASSERT_FALSE(Short.empty());
    TDataTable* Open = nullptr;
    auto Names = [&] {
        std::vector<String> Rows;
        for (Integer I = 0; I < Open->ItemCount(); ++I) Rows.push_back(Open->GetItem(I)->GetItem(OpenFileCol::FileName)->Text());
        return Rows;
    };
    auto Restart = [&](const String& Arg) {
        End();
        ReleaseInstanceClaim();
        Start({Arg});
        Open = &Form->Documents().OpenFileDT();
    };
    Start({Photo});
    End();
    ReleaseInstanceClaim();
    for (const String& Other : {Root, AnsiUpperCase(Photo)}) {
        if (Other.empty()) continue;  // not under Wine
        SCOPED_TRACE(UTF8Encode(Other));
        Start({Other});
        Open = &Form->Documents().OpenFileDT();
        EXPECT_EQ(Form->Documents().FileName(), Photo);
        EXPECT_EQ(Names(), std::vector<String>{Photo});
        End();
        ReleaseInstanceClaim();
    }
    Start({Night});
    Open = &Form->Documents().OpenFileDT();
    for (const String& Other : {Short, AnsiLowerCase(Photo)}) {
        SCOPED_TRACE(UTF8Encode(Other));
        EXPECT_TRUE(Form->Documents().OpenImageFile(Other));
        EXPECT_EQ(Form->Documents().FileName(), Photo);
        EXPECT_EQ(Names(), (std::vector<String>{Night, Photo}));
        EXPECT_TRUE(Form->Documents().OpenImageFile(Night));
    }
    EXPECT_TRUE(Answers.Messages.empty());

    // An older session's table with a row for each name of the picture.
    End();
    ReleaseInstanceClaim();
    {
        TDataTable Old(String(), ColumnSet({1}));
        Old.SetIsAddVerifyCode(true);
        for (const String& Name : {Photo, Short, Night, Root, AnsiUpperCase(Photo)}) {
            if (Name.empty()) continue;
            Old.AddItem(String(19, u','));
            Old.GetItem(Old.ItemCount() - 1)->GetItem(OpenFileCol::FileName)->SetText(Name);
        }
        Old.SaveAs(DataFolder + u"OpenFile.db");
    }
    Restart(Night);
    EXPECT_EQ(Names(), (std::vector<String>{Photo, Night}));
    EXPECT_EQ(Form->Documents().FileName(), Night);
}

TEST_F(MainWindow, TheFileOnTheCommandLineIsTheFirstDocumentInTheView)
{
    struct {
        const char* Name;
        bool Exists;
        const char16_t* CallerId;
        Integer WantCaller;
    } const Cases[] = {
        {"a picture and its caller", true, u"77", 77},
        {"a picture gone: told, a new image", false, u"x", 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        String File = Picture(u"first.png");
        if (!C.Exists) {
            DeleteFile(File);
            File = Dir / u"gone.png";
        }
        Start(Arguments({File, C.CallerId}));
        EXPECT_EQ(Form->CalledAppId(), C.WantCaller);
        ASSERT_NE(Form->Documents().Live(), nullptr);
        if (C.Exists) {
            EXPECT_EQ(Form->Documents().FileName(), File);
            EXPECT_TRUE(Answers.Messages.empty());
            // The picture is what the canvas shows.
            EXPECT_TRUE(PumpUntilShown([&] { return PicturePixelsInView() > 100 * 100; }));
        } else {
            EXPECT_EQ(Answers.Messages.size(), 1u);
            EXPECT_EQ(PicturePixelsInView(), 0);
        }
        End();
        ReleaseInstanceClaim();
        Answers.Messages.clear();
    }
}

TEST_F(MainWindow, CloseHidesToTheTrayAfterTheNoticeUntilItIsLeftTicked)
{
    Start();
    ASSERT_FALSE(ConfigTable->GetProp(66)->AsBool());
    struct {
        const char* Name;
        bool NoticeShown;
        bool Untick;      // the user unticks the box before continuing
        bool NotAgain;    // property 66 afterwards
    } const Steps[] = {
        {"first close: the notice, unticked by the user", true, true, false},
        {"second close: the notice again, left ticked", true, false, true},
        {"third close: no notice", false, false, true},
    };
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Name);
        ASSERT_TRUE(IsWindowVisible(Form->Handle()));
        bool TickedWhenShown = false;
        String Text;
        TWhenDialog<TfrmRemindConfirm> Notice([&](TfrmRemindConfirm* N) {
            TickedWhenShown = N->chkNotRemind->Checked();
            Text = N->lblMsg->Caption();
            if (S.Untick) Click(ScreenCentre(N->chkNotRemind));
            ClickToClose(N, N->btnContinue);
        });
        CloseByUser();
        EXPECT_FALSE(QuitPosted());  // hidden, not closed: the program lives on in the tray
        EXPECT_EQ(Notice.Shown(), S.NoticeShown ? 1 : 0);
        if (S.NoticeShown) {
            EXPECT_TRUE(TickedWhenShown);
            EXPECT_EQ(Text, GetLangText(0, 197));
        }
        EXPECT_EQ(ConfigTable->GetProp(66)->AsBool(), S.NotAgain);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(Form->Handle()); }));
        EXPECT_NE(Form->Documents().Live(), nullptr);
        EXPECT_EQ(ActiveFormWindow, nullptr);

        // The show message: only wParam 1 shows the window.
        SendMessageW(Form->Handle(), WM_SHOWMAINWINDOW, 0, 0);
        Pump();
        EXPECT_FALSE(IsWindowVisible(Form->Handle()));
        SendMessageW(Form->Handle(), WM_SHOWMAINWINDOW, 1, 0);
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
        WaitShown(Form);
    }
}

// The one-time notice of the close to the tray has one button: Return and
// Escape, typed as a user types them, both close it, and the window goes to
// the tray.
TEST_F(MainWindow, TheCloseNoticeClosesByReturnAndByEscape)
{
    Start();
    for (const WORD Key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        SCOPED_TRACE(Key == VK_RETURN ? "Return" : "Escape");
        Settings::Program().NoCloseNotice.Set(false);
        bool Closed = false;
        TWhenDialog<TfrmRemindConfirm> Notice([&](TfrmRemindConfirm* N) {
            WaitTakesKeys(N);
            QueueKey(Key);
            Closed = PumpUntil([&] { return N->ModalResult() != mrNone || !IsWindowVisible(N->Handle()); });
            // Closed for the user who could not: the test goes on.
            if (!Closed) N->SetModalResult(mrCancel);
        });
        CloseByUser();
        EXPECT_EQ(Notice.Shown(), 1);
        EXPECT_TRUE(Closed) << "the key did not close the notice";
        EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(Form->Handle()); }));
        EXPECT_EQ(ActiveFormWindow, nullptr);
        SendMessageW(Form->Handle(), WM_SHOWMAINWINDOW, 1, 0);
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
        WaitShown(Form);
    }
}

TEST_F(MainWindow, ASecondStartShowsTheRunningWindowAndHandsItsPicture)
{
    Start();
    ConfigTable->GetProp(66)->SetAsBool(true);
    CloseByUser();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(Form->Handle()); }));

    const String File = Picture(u"second.png");
    EXPECT_EQ(WaitForChild(StartSecondCopy(Dir.Path(), File, u"42")), 0);
    // The window is back, and the picture opens once the second copy is gone.
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    EXPECT_TRUE(PumpUntil([&] { return Form->Documents().FileName() == File; }));
    EXPECT_EQ(Form->CalledAppId(), 42);
    EXPECT_TRUE(Answers.Messages.empty());
}

TEST_F(MainWindow, ASecondStartFindsTheRunningWindowWhileItShowsAModalDialog)
{
    Start();
    const String File = Picture(u"modal.png");
    Integer ChildExit = -1;
    bool VisibleAfter = false, DialogInFront = false;
    String OpenUnderDialog;
    TWhenDialog<TfrmAbout> About([&](TfrmAbout* A) {
        // The window is disabled under the dialog, and was put in the tray.
        Form->Hide();
        ChildExit = WaitForChild(StartSecondCopy(Dir.Path(), File, u"5"));
        VisibleAfter = IsWindowVisible(Form->Handle()) != 0;
        Pump();
        OpenUnderDialog = Form->Documents().FileName();
        // The dialog is what the user sees of the window again.
        const TPoint P = ScreenCentre(A->btnClose);
        const HWND At = WindowFromPoint(POINT{P.X, P.Y});
        DialogInFront = At == A->Handle() || IsChild(A->Handle(), At);
        A->Close();
    });
    Form->ShowAbout();
    EXPECT_EQ(About.Shown(), 1);
    EXPECT_EQ(ChildExit, 0);
    EXPECT_TRUE(VisibleAfter);
    EXPECT_TRUE(DialogInFront);
    // Nothing is opened under the dialog; the picture comes once it is closed.
    EXPECT_NE(OpenUnderDialog, File);
    EXPECT_TRUE(PumpUntil([&] { return Form->Documents().FileName() == File; }));
    EXPECT_EQ(Form->CalledAppId(), 5);
}

// The chosen skin's file is damaged, so the start says so in a message; a
// second start hands its picture over while that message is up. The message
// keeps the keys (Return closes it), and once it is closed the handed picture
// is the shown document: the first show's own choice does not take its place.
TEST_F(MainWindow, APictureHandedOverWhileTheStartSaysItsSkinIsDamagedIsTheShownOne)
{
    const String Saved = ProgramFolder;
    auto Restore = ScopeExit([&] { ProgramFolder = Saved; });
    const String Folder = Dir / u"Program\\";
    ForceDirectories(Folder + u"Skin");
    {
        TFileStream F(Folder + u"Skin\\Laconic.skn", fmCreate);
        F.WriteBuffer("this is no skin", 15);
    }
    ConfigTable->GetProp(2)->SetText(u"Laconic");
    ConfigTable->Save();
    ProgramFolder = Folder;
    const String File = Picture(u"handed.png");

    // The start's message, a box of this thread on the screen.
    const auto SkinMessage = [] {
        HWND Found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND W, LPARAM Out) -> BOOL {
                wchar_t Class[16] = {}, Text[1024] = {};
                GetClassNameW(W, Class, 16);
                GetDlgItemTextW(W, 0xFFFF, Text, 1024);
                if (!IsWindowVisible(W) || std::wstring(Class) != L"#32770" ||
                    std::wstring(Text).find(L"Laconic.skn") == std::wstring::npos)
                    return TRUE;
                *reinterpret_cast<HWND*>(Out) = W;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&Found));
        return Found;
    };
    HWND Box = nullptr;
    Integer ChildExit = -1;
    bool Seen = false, KeysKept = false, Handed = false, ReturnIgnored = false;
    ULONGLONG ReturnAt = 0;
    const auto BoxGone = [&] { return !IsWindow(Box) || !IsWindowVisible(Box); };
    TTimer Watch(nullptr);
    Watch.SetInterval(1);
    Watch.OnTimer = [&](TObject*) {
        if (!Seen) {
            if (!(Box = SkinMessage())) return;
            // The waits below handle this timer's messages too.
            Seen = true;
            WaitTakesKeys(Box, "the start's message");
            ChildExit = WaitForChild(StartSecondCopy(Dir.Path(), File, u"7"));
            KeysKept = guitest::PumpUntil([&] { return TakesKeys(Box); });
            // Return in the box's own loop, as a user types it.
            QueueKey(VK_RETURN);
            Handed = true;
            ReturnAt = GetTickCount64();
            return;
        }
        if (!Handed) return;
        // A box that did not take the Return is closed after 10 s: the
        // program may be waiting inside it.
        if (BoxGone()) {
            Watch.SetEnabled(false);
        } else if (GetTickCount64() - ReturnAt > 10000) {
            Watch.SetEnabled(false);
            ReturnIgnored = true;
            PostMessageW(Box, WM_COMMAND, IDOK, 0);
        }
    };
    ASSERT_FALSE(ActivatePrevInstance(MainTitleSuffix(LangColumn)));
    Form = Application->CreateForm<TfrmZezavEzazer>(std::vector<String>{});
    Form->Documents().SetPrompts(&Answers);
    Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return Handed; }, 30000)) << "no message about the skin came";
    EXPECT_TRUE(PumpUntil(BoxGone)) << "the message stayed";
    Watch.SetEnabled(false);
    EXPECT_EQ(ChildExit, 0);
    EXPECT_TRUE(KeysKept) << "the message lost the keys";
    EXPECT_FALSE(ReturnIgnored) << "Return did not close the message";
    EXPECT_EQ(Form->SkinData()->SkinName, u"Rire");
    // The handed picture is shown, and stays so.
    EXPECT_TRUE(PumpUntil([&] { return Form->Documents().FileName() == File; }))
        << "the shown document is " << UTF8Encode(Form->Documents().FileName());
    Pump();
    EXPECT_EQ(Form->Documents().FileName(), File);
    EXPECT_EQ(Form->CalledAppId(), 7);
    EXPECT_TRUE(PumpUntilShown([&] { return PicturePixelsInView() > 100 * 100; }))
        << "the view does not show the handed picture";
    EXPECT_TRUE(Answers.Messages.empty());
}

namespace {

// Whether Wnd is the foreground window with the focus of its thread on it or
// one of its controls: it takes the keys (asked from any thread).
bool HasTheKeys(HWND Wnd)
{
    GUITHREADINFO Info = {};
    Info.cbSize = sizeof(Info);
    if (GetForegroundWindow() != Wnd || !GetGUIThreadInfo(GetWindowThreadProcessId(Wnd, nullptr), &Info)) return false;
    return Info.hwndFocus && (Info.hwndFocus == Wnd || IsChild(Wnd, Info.hwndFocus));
}

// A shown message box or platform dialog of this process other than But.
HWND ShownBox(HWND But)
{
    struct TSearch {
        HWND But, Found;
    } Search{But, nullptr};
    EnumWindows(
        [](HWND W, LPARAM Data) CALLBACK -> BOOL {
            auto* S = reinterpret_cast<TSearch*>(Data);
            DWORD Pid = 0;
            GetWindowThreadProcessId(W, &Pid);
            wchar_t Class[16] = {};
            GetClassNameW(W, Class, 16);
            if (W == S->But || Pid != GetCurrentProcessId() || !IsWindowVisible(W) || wcscmp(Class, L"#32770") != 0)
                return TRUE;
            S->Found = W;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

// The shown window of this process that Owner owns, not a tool window nor
// a box: the program's dialog over its main window.
HWND ShownDialogOf(HWND Owner)
{
    struct TSearch {
        HWND Owner, Found;
    } Search{Owner, nullptr};
    EnumWindows(
        [](HWND W, LPARAM Data) CALLBACK -> BOOL {
            auto* S = reinterpret_cast<TSearch*>(Data);
            wchar_t Class[16] = {};
            GetClassNameW(W, Class, 16);
            if (GetWindow(W, GW_OWNER) != S->Owner || !IsWindowVisible(W) || wcscmp(Class, L"#32770") == 0 ||
                (GetWindowLongPtrW(W, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
                return TRUE;
            S->Found = W;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

// The capture hotkey of the full screen as a user presses it in another
// program; whether Took() held within the display's bound.
template <class F>
bool PressCaptureHotkeyOver(const guitest::TOtherProgram& Other, F&& Took)
{
    TRow* Row = HotkeyTable->GetItem(8);
    return guitest::PressHotkeyOver(Other, static_cast<UINT>(Row->GetItem(HotkeyCell::Modifiers)->Value()),
                                    static_cast<WORD>(Row->GetItem(HotkeyCell::Key)->Value()), Took,
                                    guitest::DisplayBound);
}

}  // namespace

// A modal dialog is up and a box of its own over it: the capture hotkey's
// "close the dialog first", pressed while the user is in another program, or
// a file dialog's refusal of a typed name. The user clicks another program,
// then starts the program a second time: the box comes in front of every
// dialog with the keys, and Return closes it.
TEST_F(MainWindow, ASecondStartBringsTheBoxOverADialogInFrontWithTheKeys)
{
    Start();
    // The program's own open dialog, not the test's answers.
    Form->Documents().SetPrompts(nullptr);
    auto Answering = ScopeExit([&] { Form->Documents().SetPrompts(&Answers); });
    // The print command lists the printers anew; the run's print queue is one.
    Printer->Relist();
    const bool CanPrint = Printer->Printers()->Count() > 0;
    guitest::TOtherProgram Other;
    const DWORD Thread = GetCurrentThreadId();
    const auto OtherInFront = [&] {
        Other.Click();
        if (guitest::WaitUntil([&] { return Other.InFront(Thread); }, 5000)) return true;
        // Under Wine the click is now and then not taken while the dialog is
        // active: the other program is picked as from the taskbar.
        Other.SwitchTo();
        return guitest::WaitUntil([&] { return Other.InFront(Thread); }, guitest::DisplayBound);
    };
    enum TBox { Hotkey, TypedName };
    const struct {
        const char* Name;
        std::function<void()> Open;
        bool Platform;  // the platform's dialog, not one of the program's forms
        TBox Box;
        bool Prints;  // needs a printer
    } Cases[] = {
        {"the print dialog", [&] { Click(ScreenCentre(Form->Commands().sbPrint)); }, false, Hotkey, true},
        {"the batch dialog", [&] { Form->Commands().Item(MainControl::muBatchProcess)->Click(); }, false, Hotkey,
         false},
        {"the open dialog", [&] { Click(ScreenCentre(Form->Commands().sbOpen)); }, true, TypedName, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Prints && !CanPrint) {
            ADD_FAILURE() << "no printer: the test needs the run's print queue";
            continue;
        }
        bool DialogCame = false, Named = false, BoxCame = false, OtherFront = false, KeysOnBox = false,
             BoxOnTop = false, Closed = false;
        Integer ChildExit = -1;
        const HWND Main = Form->Handle();
        std::thread User([&] {
            HWND Dialog = nullptr;
            const auto FindDialog = [&] {
                Dialog = C.Platform ? guitest::FindProcessWindow(L"#32770") : ShownDialogOf(Main);
                return Dialog != nullptr;
            };
            if (!(DialogCame = guitest::WaitUntil(FindDialog, guitest::DisplayBound))) return;
            // The program names its own dialog in front by its window as shown
            // (the capture's refusal and the show read it), never a window
            // the dialog's set-up made and destroyed.
            Named = C.Platform || guitest::WaitUntil([&] { return ActiveFormWindow == Dialog; }, guitest::DisplayBound);
            if (!guitest::WaitUntil([&] { return HasTheKeys(Dialog); }, 3000)) {
                SetForegroundWindow(Dialog);
                guitest::WaitUntil([&] { return HasTheKeys(Dialog); }, guitest::DisplayBound);
            }
            HWND Box = nullptr;
            const auto BoxShown = [&] { return (Box = ShownBox(Dialog)) != nullptr; };
            if (C.Box == Hotkey) {
                OtherInFront();
                BoxCame = PressCaptureHotkeyOver(Other, BoxShown);
            } else {
                // A name no file may have: the dialog refuses it in a box of its own.
                SetDlgItemTextW(Dialog, 0x47C, L"a|b");
                SetDlgItemTextW(Dialog, 0x480, L"a|b");
                guitest::Chord({VK_RETURN});
                BoxCame = guitest::WaitUntil(BoxShown, guitest::DisplayBound);
            }
            if (BoxCame) {
                guitest::WaitUntil([&] { return HasTheKeys(Box); }, guitest::DisplayBound);
                OtherFront = OtherInFront();
                ChildExit = WaitForChild(StartSecondCopy(Dir.Path(), String(), u"0"));
                KeysOnBox = guitest::WaitUntil([&] { return HasTheKeys(Box); }, guitest::DisplayBound);
                RECT R{};
                GetWindowRect(Box, &R);
                const HWND At = WindowFromPoint(POINT{(R.left + R.right) / 2, R.top + 5});
                BoxOnTop = At == Box || IsChild(Box, At);
                guitest::Chord({VK_RETURN});
                Closed = guitest::WaitUntil([&] { return !IsWindow(Box) || !IsWindowVisible(Box); },
                                            guitest::DisplayBound);
                // Closed for the user who could not: the dialog must end.
                if (!Closed) PostMessageW(Box, WM_COMMAND, IDOK, 0);
                guitest::WaitUntil([&] { return !IsWindow(Box) || !IsWindowVisible(Box); }, guitest::DisplayBound);
            }
            guitest::WaitUntil([&] { return IsWindowEnabled(Dialog) != FALSE; }, guitest::DisplayBound);
            // The hotkey's modifiers were let go in the other program: under
            // Wine the program's thread still holds them down until it sees
            // them go, which would turn the next tests' keys into others.
            if (C.Box == Hotkey) {
                guitest::Chord({VK_CONTROL});
                guitest::Chord({VK_SHIFT});
            }
            if (C.Platform) PostMessageW(Dialog, WM_COMMAND, IDCANCEL, 0);
            else PostMessageW(Dialog, WM_CLOSE, 0, 0);
        });
        C.Open();
        User.join();
        EXPECT_TRUE(DialogCame) << "no dialog came";
        EXPECT_TRUE(Named) << "the program does not name the dialog it shows";
        EXPECT_TRUE(BoxCame) << "no box of the dialog's came";
        EXPECT_TRUE(OtherFront) << "the other program did not take the front";
        EXPECT_EQ(ChildExit, 0);
        EXPECT_TRUE(KeysOnBox) << "the box did not get the keys";
        EXPECT_TRUE(BoxOnTop) << "the box is not in front on the screen";
        EXPECT_TRUE(Closed) << "Return did not close the box";
        EXPECT_TRUE(PumpUntil([&] { return IsWindowEnabled(Form->Handle()) != FALSE; }));
        EXPECT_EQ(ActiveFormWindow, nullptr);
    }
}

TEST_F(MainWindow, AFileHandedOverByAnotherProgramOpensAfterItsCall)
{
    Start(Arguments({String(), u"3"}));
    ASSERT_EQ(Form->CalledAppId(), 3);
    const String File = Picture(u"handed.png");
    struct {
        const char* Name;
        String Block;        // the bytes sent, as UTF-16 units
        DWORD Bytes;         // cbData
        ULONG_PTR Caller;
        String Opened;       // the live document's file afterwards
        Integer WantCaller;
    } const Cases[] = {
        {"a file that cannot be opened: the caller is not kept", Dir / u"none.png" + String(1, u'\0'),
         0, 9, String(), 3},
        // No terminator inside the block: the name ends with it, not after it.
        {"a name without its terminator", File + u"JUNK", static_cast<DWORD>(File.size() * sizeof(Char)), 8, File,
         8},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const String Before = Form->Documents().FileName();
        COPYDATASTRUCT Data = {};
        Data.dwData = C.Caller;
        Data.cbData = C.Bytes ? C.Bytes : static_cast<DWORD>(C.Block.size() * sizeof(Char));
        Data.lpData = const_cast<Char*>(C.Block.data());
        EXPECT_EQ(SendMessageW(Form->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&Data)), 0);
        // Nothing happens inside the sender's call.
        EXPECT_EQ(Form->Documents().FileName(), Before);
        Pump();
        EXPECT_EQ(Form->Documents().FileName(), C.Opened.empty() ? Before : C.Opened);
        EXPECT_EQ(Form->CalledAppId(), C.WantCaller);
    }
}

TEST_F(MainWindow, TheTrayExitAsksAboutChangesAndCancelKeepsTheProgram)
{
    Start();
    ConfigTable->GetProp(66)->SetAsBool(true);
    Form->Documents().Live()->SetChanged(true);
    CloseByUser();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(Form->Handle()); }));

    // Cancel: asked with the window shown, and nothing ends.
    Answers.Answer = IDCANCEL;
    Form->Tray().muTrayClose->Click();
    EXPECT_EQ(Answers.Questions, 1);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    EXPECT_FALSE(Form->AppClosed());
    EXPECT_FALSE(QuitPosted());

    // Not saved: the exit goes on and the message loop ends.
    Answers.Answer = IDNO;
    Form->Tray().muTrayClose->Click();
    EXPECT_EQ(Answers.Questions, 2);
    EXPECT_TRUE(Form->AppClosed());
    EXPECT_TRUE(QuitPosted());
}

// A right click at a screen point by the system's input.
void RightClickAt(const TPoint& P)
{
    guitest::SendPointer(P);
    INPUT In[2] = {};
    In[0].type = In[1].type = INPUT_MOUSE;
    In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, In, sizeof(INPUT));
}

// Whether a menu level is on the screen: visible and the window found at its
// centre.
bool LevelOnScreen(TsfSkinPopupWindow* Level)
{
    if (!Level || !IsWindowVisible(Level->Handle())) return false;
    RECT R;
    GetWindowRect(Level->Handle(), &R);
    return WindowFromPoint({(R.left + R.right) / 2, (R.top + R.bottom) / 2}) == Level->Handle();
}

// The tray menu, opened by a real right click on the program's icon in the
// shell's tray box, takes the keys while it is open and closes when the user
// clicks another window: another of the program's, or the tray box beside
// the icon (another program's window). The main window is in the tray.
TEST_F(MainWindow, TheTrayMenuTakesTheKeysAndClosesOnAClickOnAnotherWindow)
{
    Start();
    ConfigTable->GetProp(66)->SetAsBool(true);
    CloseByUser();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(Form->Handle()); }));
    TForm* Other = NewForm(700, 450, 240, 160);
    ShowAndWait(Other);
    WaitShown(Other);
    POINT OtherCentre{Other->ClientWidth() / 2, Other->ClientHeight() / 2};
    ClientToScreen(Other->Handle(), &OtherCentre);

    // The shell's tray box and the program's icon in it, the first of the box.
    HWND Box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        Box = FindWindowW(L"__winex11_standalone_tray", nullptr);
        return Box && IsWindowVisible(Box);
    })) << "no tray box on the screen";
    POINT Origin{0, 0};
    ClientToScreen(Box, &Origin);
    const TPoint Icon{Origin.x + 10, Origin.y + 10};
    RECT BoxClient;
    GetClientRect(Box, &BoxClient);
    // Beside the icon, above where its menu opens.
    const TPoint BesideIcon{Origin.x + BoxClient.right - 6, Origin.y + 3};
    TsfSkinMenu* Engine = Form->SkinForm()->Menus().SkinMenu();
    auto Open = [&] {
        RightClickAt(Icon);
        const bool Shown =
            PumpUntilShown([&] { return Engine->Visible() && LevelOnScreen(Engine->DeepestLevel()); });
        // The pointer off the menu, where it opens no submenu.
        guitest::SendPointer({1270, 790});
        return Shown;
    };
    // Closed: no level left, and the screen no longer shows the first one.
    auto Closed = [&] {
        const HWND First = Engine->LevelCount() ? Engine->Level(0)->Handle() : nullptr;
        RECT R{};
        if (First) GetWindowRect(First, &R);
        const POINT Centre{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
        return PumpUntil([&] { return !Engine->Visible() && (!First || WindowFromPoint(Centre) != First); });
    };

    // The keys: Down moves the highlight (the level shows another picture),
    // Escape closes the menu.
    ASSERT_TRUE(Open()) << "the tray menu did not open";
    TsfSkinPopupWindow* Level = Engine->DeepestLevel();
    const Integer First = Level->ActiveItem;
    RECT LR;
    GetWindowRect(Level->Handle(), &LR);
    const TRect LevelRect{LR.left, LR.top, LR.right, LR.bottom};
    const auto Before = guitest::CaptureScreen(LevelRect);
    auto Repainted = [&] {
        const auto Now = guitest::ReadScreen(LevelRect);
        for (int Y = 0; Y < LevelRect.Height(); ++Y)
            for (int X = 0; X < LevelRect.Width(); ++X)
                if (Now->Pixel(X, Y) != Before->Pixel(X, Y)) return true;
        return false;
    };
    QueueKey(VK_DOWN);
    EXPECT_TRUE(PumpUntilShown([&] { return Engine->Visible() && Level->ActiveItem != First && Repainted(); }))
        << "Down did not move the highlight";
    QueueKey(VK_ESCAPE);
    EXPECT_TRUE(Closed()) << "Escape did not close the menu";

    const struct {
        const char* Name;
        TPoint Where;
    } Clicks[] = {
        {"another window of the program", {OtherCentre.x, OtherCentre.y}},
        {"the tray box beside the icon", BesideIcon},
    };
    for (const auto& C : Clicks) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(Open()) << "the tray menu did not open";
        Click(C.Where);
        EXPECT_TRUE(Closed()) << "the menu stayed open";
        if (Engine->Visible()) {
            QueueKey(VK_ESCAPE);
            Closed();
        }
    }
}

TEST_F(MainWindow, TheEndWritesTheSettingsAndTheTables)
{
    Start();
    // A third crop size, and the text panel somewhere else.
    Form->CropSizes().AddItem(u"640,480");
    Form->pnlText()->SetLeft(333);
    const HWND Window = Form->Handle();
    End();
    EXPECT_FALSE(IsWindow(Window));
    for (const char16_t* Table : {u"Config.db", u"OpenFile.db", u"Property1.db", u"Selection.db", u"Gradient.db",
                                  u"GradientObj.db"})
        EXPECT_TRUE(FileExists(DataFolder + Table)) << UTF8Encode(Table);

    // What the next start reads.
    DoneGlobals();
    InitGlobals(u"LumatraStd", 5);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(13)->Text(), u"120.320.640.120.240.480");
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(15)->Value(), 333);
}

// The tray's exit writes the settings and every table as soon as the
// documents are settled, before anything of the end can fail: the files are
// on the disk while the window still lives.
TEST_F(MainWindow, TheTrayExitWritesEverySettingsFileBeforeTheEnd)
{
    Start();
    Form->CropSizes().AddItem(u"640,480");
    HotkeyTable->GetItem(5)->GetItem(2)->SetValue(u'Q');
    PropertyTable->GetItem(3)->GetItem(14)->SetValue(0x123456);
    Answers.Answer = IDNO;
    Form->Tray().muTrayClose->Click();
    ASSERT_TRUE(Form->AppClosed());
    ASSERT_TRUE(IsWindow(Form->Handle()));
    auto Stored = [](const char16_t* Name) {
        auto T = std::make_unique<TDataTable>();
        T->SetIsAddVerifyCode(true);
        T->Load(DataFolder + Name, 0, 0);
        return T;
    };
    struct {
        const char16_t* File;
        Integer Row, Cell;
        String Want;
    } const Files[] = {
        {u"Config.db", 1, 13, u"120.320.640.120.240.480"},
        {u"Hotkey.db", 5, 2, IntToStr(Integer(u'Q'))},
        {u"Property1.db", 3, 14, IntToStr(0x123456)},
    };
    for (const auto& F : Files) {
        SCOPED_TRACE(UTF8Encode(F.File));
        const auto T = Stored(F.File);
        ASSERT_GT(T->ItemCount(), F.Row);
        EXPECT_EQ(T->GetItem(F.Row)->GetItem(F.Cell)->Text(), F.Want);
    }
    EXPECT_EQ(Stored(u"OpenFile.db")->ItemCount(), 1);
    EXPECT_TRUE(QuitPosted());
}

TEST_F(MainWindow, TheSessionsEndLetsItEndAndKeepsTheSettings)
{
    Start();
    Form->CropSizes().Clear();
    Form->CropSizes().AddItem(u"50,60");
    EXPECT_EQ(SendMessageW(Form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    // The session ending without the message loop's end: the settings are on disk.
    SendMessageW(Form->Handle(), WM_ENDSESSION, TRUE, 0);
    TDataTable Saved;
    Saved.SetIsAddVerifyCode(true);
    Saved.Load(DataFolder + u"Config.db", 0, 0);
    ASSERT_GT(Saved.ItemCount(), 1);
    EXPECT_EQ(Saved.GetItem(1)->GetItem(13)->Text(), u"50.60");
}

// The end of the program with the gallery window open or closed: whichever
// road ends it (the tray menu's Exit, the session's end), the gallery's
// tables and the settings are written first, the width the gallery's
// category panel was dragged to among the settings. A gallery folder that
// refuses every write (as a full disk does) is said once, in a box naming
// the folder and why, and the settings are on disk all the same; freeing the
// gallery window then, as the program's end does, throws nothing. Such a
// folder once ended the program at that point, and the dragged width was
// never written even to a good disk. A catalogue another program holds is
// named in that box, as the gallery's own saves name it (it once named the
// folder, with the folder's reason).
TEST_F(MainWindow, TheEndWritesTheGalleryAndTheSettingsAndSaysWhatTheGalleryFolderRefused)
{
    const String GalleryFolder = Dir / u"Gallery\\";
    ForceDirectories(GalleryFolder);
    Gallery::StoreGalleryFolder(GalleryFolder);
    const String Catalog = GalleryFolder + u"Catalog.dat";
    enum TEnd { TrayExit, SessionEnd };
    enum TRefusal { None, FolderRefuses, CatalogHeld };
    const struct {
        const char* Name;
        TEnd End;
        TRefusal Refused;  // from the gallery's close on
    } Cases[] = {
        {"the tray menu's Exit", TrayExit, None},
        {"the tray menu's Exit, the gallery's folder refusing", TrayExit, FolderRefuses},
        {"the tray menu's Exit, the catalogue held by another program", TrayExit, CatalogHeld},
        {"the session's end", SessionEnd, None},
        {"the session's end, the gallery's folder refusing", SessionEnd, FolderRefuses},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Start();
        // Below the shell's tray box, whose icon opens the tray menu.
        Form->SkinForm()->SetWindowState(wsNormal);
        Form->SetBounds(0, 60, 1180, 720);
        WaitShown(Form);
        // The gallery by its button, its category panel's width dragged by
        // the splitter, the window closed by its caption's close button.
        Click(ScreenCentre(Form->Commands().sbGallery));
        ASSERT_TRUE(PumpUntil([] { return frmImageGallery && IsWindowVisible(frmImageGallery->Handle()); }))
            << "the gallery did not open";
        TfrmImageGallery* G = frmImageGallery;
        WaitShown(G);
        // The first opening's import of the stock pictures done (a panel
        // covers the window while it runs).
        ASSERT_TRUE(PumpUntil([&] { return !G->InitTimerRunning() && !G->pnlInit->Visible(); }))
            << "the gallery stayed busy";
        const Integer Before = G->pnlType->Width();
        const TPoint Grip = ScreenCentre(G->Splitter1);
        guitest::MovePointer(Grip);
        guitest::LeftButton(true);
        ASSERT_TRUE(PumpUntil([&] { return G->Splitter1->ResizeControl() == G->pnlType; }))
            << "the splitter did not take the press; there is " << guitest::WindowAt(Grip);
        // Wider, or narrower when the last start kept it wide (it stays under 350).
        const Integer Delta = Before < 220 ? 60 : -60;
        guitest::MovePointer({Grip.X + Delta / 2, Grip.Y});
        guitest::MovePointer({Grip.X + Delta, Grip.Y});
        guitest::LeftButton(false);
        ASSERT_TRUE(PumpUntil([&] { return G->pnlType->Width() == Before + Delta && GetCapture() == nullptr; }))
            << "the splitter did not move: " << G->pnlType->Width() << " from " << Before;
        const Integer Width = G->pnlType->Width();
        bool Clicked = false;
        for (const auto& O : GetSkinForm(G)->Objects().ObjectList)
            if (O->Kind == TsfFrameObjectKind::StdButton && O->Command == cmClose && O->Visible && O->Enabled) {
                RECT W;
                GetWindowRect(G->Handle(), &W);
                Click({W.left + (O->ObjectRect.Left + O->ObjectRect.Right) / 2,
                       W.top + (O->ObjectRect.Top + O->ObjectRect.Bottom) / 2});
                Clicked = true;
                break;
            }
        ASSERT_TRUE(Clicked) << "no close button on the gallery";
        ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(G->Handle()); })) << "the gallery stayed open";

        std::optional<TScopedSaveFault> Refusing;
        if (C.Refused == FolderRefuses) Refusing.emplace(0, false, GalleryFolder);
        std::unique_ptr<THeldFile> Held;
        if (C.Refused == CatalogHeld) {
            Held = std::make_unique<THeldFile>(Catalog);
            ASSERT_TRUE(Held->Held());
        }
        guitest::TMessageBoxCatcher Boxes;
        // No pumping from the exit on: a pump would take the message loop's
        // end meant for the program and end every later modal loop of the tests.
        if (C.End == TrayExit) {
            // The tray menu's Exit, as the other tray tests run it.
            Form->Tray().muTrayClose->Click();
            EXPECT_TRUE(Form->AppClosed());
            EXPECT_TRUE(QuitPosted()) << "Exit did not end the program";
        } else {
            EXPECT_EQ(SendMessageW(Form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
            SendMessageW(Form->Handle(), WM_ENDSESSION, TRUE, 0);
        }
        // What the program's end does after its message loop: every window freed.
        End();
        delete frmImageGallery;
        EXPECT_EQ(frmImageGallery, nullptr);
        ReleaseInstanceClaim();
        Refusing.reset();
        Held.reset();

        // The exit's box says the gallery's folder, or the held catalogue, and
        // why; at a session's end that goes to the error stream (nobody may be
        // there to close a box).
        std::vector<std::wstring> Said;
        for (const auto& B : Boxes.Boxes()) Said.push_back(B.Text);
        if (C.Refused != None && C.End == TrayExit) {
            ASSERT_EQ(Said.size(), 1u);
            const String Line = C.Refused == CatalogHeld
                                    ? Labelled(QuotedName(Catalog), GetLangText(MainText::FileInUse))
                                    : Labelled(QuotedName(GalleryFolder), GetLangText(MainText::DiskNotWritten));
            EXPECT_NE(Said[0].find(WStr(Line)), std::wstring::npos) << Said[0];
            EXPECT_EQ(Said[0].find(L"Config.db"), std::wstring::npos) << "the settings were written";
            // Under the gallery's heading, not one that says the settings were not written.
            EXPECT_EQ(Said[0].find(WStr(GetLangText(MainText::GalleryNotWritten))), 0u) << Said[0];
            EXPECT_EQ(Said[0].find(WStr(GetLangText(MainText::SettingsNotWritten))), std::wstring::npos) << Said[0];
        } else {
            EXPECT_TRUE(Said.empty());
        }
        // On disk: the settings with the dragged width, and the gallery's
        // catalogue, whole, as written last.
        TDataTable Saved;
        Saved.SetIsAddVerifyCode(true);
        Saved.Load(DataFolder + u"Config.db", 0, 0);
        ASSERT_GT(Saved.ItemCount(), ConfigRow::Gallery);
        EXPECT_EQ(Saved.GetItem(ConfigRow::Gallery)->GetItem(GalleryCell::CategoryWidth)->Text(), IntToStr(Width));
        const auto Written = Gallery::NewCatalogTable();
        Written->Load(Catalog);
        EXPECT_GE(Written->ItemCount(), 5);
    }
}

// What stands in the way of a settings file at the start or at the end is
// said once, with the reason, and the end runs to its close: a settings file
// another program holds or a folder holds the name of at the start no longer
// stops the start; the program runs on the defaults, says so once it shows,
// never writes over the file and says so at the exit. A hotkey table another
// program holds at the end is said once in the exit's box, and its second
// save no longer throws out of the end.
TEST_F(MainWindow, WhatStandsInTheWayOfASettingsFileIsSaidOnceAndTheEndRunsToItsClose)
{
    enum class TWay { None, Held, Folder };
    const struct {
        const char* Name;
        TWay AtStart;   // in the way of Config.db from before the start
        bool HotkeysHeld;  // Hotkey.db held from before the exit
    } Cases[] = {
        {"Config.db held by another program at the start", TWay::Held, false},
        {"a folder at Config.db's name at the start", TWay::Folder, false},
        {"Hotkey.db held by another program at the exit", TWay::None, true},
    };
    // A start that wrote every table, as the user's last session left them.
    Start();
    Form->Tray().muTrayClose->Click();
    EXPECT_TRUE(QuitPosted());
    End();
    ReleaseInstanceClaim();
    const String Config = DataFolder + u"Config.db", Hotkeys = DataFolder + u"Hotkey.db";
    auto Bytes = [](const String& File) {
        TMemoryStream M;
        M.LoadFromFile(File);
        return std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
    };
    const std::string ConfigBefore = Bytes(Config);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<THeldFile> Held;
        DoneGlobals();
        if (C.AtStart == TWay::Held) {
            Held = std::make_unique<THeldFile>(Config);
            ASSERT_TRUE(Held->Held());
        } else if (C.AtStart == TWay::Folder) {
            ASSERT_TRUE(DeleteFile(Config));
            ASSERT_TRUE(CreateDir(Config));
        }
        ASSERT_NO_THROW(InitGlobals(u"LumatraStd", 5));
        LoadLangTable();
        guitest::TMessageBoxCatcher Boxes;
        Start();
        if (C.AtStart != TWay::None) {
            ASSERT_TRUE(PumpUntil([&] { return !Boxes.Boxes().empty(); })) << "the start said nothing";
            EXPECT_EQ(Boxes.Boxes()[0].Text, WStr(StartFilesNotReadText(UnreadStartFiles)));
            EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(Labelled(GetLangText(MainText::HoldsSettings), QuotedName(Config)))),
                      std::wstring::npos);
        }
        // Nothing more is said while the window is in use.
        Pump();
        const size_t AtStart = Boxes.Boxes().size();
        EXPECT_EQ(AtStart, C.AtStart == TWay::None ? 0u : 1u);
        std::unique_ptr<THeldFile> HeldHotkeys;
        if (C.HotkeysHeld) {
            HeldHotkeys = std::make_unique<THeldFile>(Hotkeys);
            ASSERT_TRUE(HeldHotkeys->Held());
        }
        // No pumping from the exit on (see the test above).
        Form->Tray().muTrayClose->Click();
        EXPECT_TRUE(QuitPosted()) << "Exit did not end the program";
        ASSERT_NO_THROW(End());
        // The end ran to its close: the preset tables freed after the hotkeys.
        EXPECT_EQ(PropertyTable, nullptr);
        ReleaseInstanceClaim();
        HeldHotkeys.reset();
        Held.reset();
        // One box at the exit, one line: a file the start could not open
        // under the heading that says the next start tries it again (once
        // under the one that says it takes the earlier file), with the
        // start's reason; one the exit could not write under the settings'.
        ASSERT_EQ(Boxes.Boxes().size(), AtStart + 1);
        const std::wstring Said = Boxes.Boxes().back().Text;
        EXPECT_EQ(Said.find(WStr(GetLangText(C.HotkeysHeld ? MainText::SettingsNotWritten
                                                            : MainText::NotOpenedNotWrittenOver))),
                  0u)
            << Said;
        const std::wstring Line =
            C.HotkeysHeld ? WStr(Labelled(QuotedName(u"Hotkey.db"), GetLangText(MainText::FileInUse)))
                          : WStr(Labelled(QuotedName(u"Config.db"),
                                          GetLangText(C.AtStart == TWay::Held ? MainText::FileInUse
                                                                              : MainText::FolderHoldsFileName)));
        EXPECT_NE(Said.find(Line), std::wstring::npos) << Said;
        EXPECT_EQ(std::count(Said.begin(), Said.end(), L'\n'), 2) << "more than one line: " << Said;
        // The file in the way is as it was.
        if (C.AtStart == TWay::Held) EXPECT_EQ(Bytes(Config), ConfigBefore);
        if (C.AtStart == TWay::Folder) {
            EXPECT_TRUE(DirectoryExists(Config));
            RemoveDir(Config);
            TMemoryStream M;
            M.WriteBuffer(ConfigBefore.data(), static_cast<Integer>(ConfigBefore.size()));
            M.SaveToFile(Config);
        }
    }
}

// Every table the start reads, held by another program from before the
// start, one at a time and all at once: the start still runs to a shown
// window with its tray icon, on those tables' defaults; it says in one box
// which files it could not read, each by what it holds, and why, never writes
// over them, and its exit says so while every other table is written as
// usual. OpenFile.db and Hotkey.db held used to stop the start; several held
// once gave a box each, every one calling its file the settings file.
TEST_F(MainWindow, ATableFileAnotherProgramHoldsAtTheStartIsSaidOnceAndKept)
{
    struct TTable {
        const char16_t* Name;
        MainText Holds;
    };
    const std::vector<TTable> Tables = {{u"Config.db", MainText::HoldsSettings},
                                        {u"OpenFile.db", MainText::HoldsOpenPictures},
                                        {u"Hotkey.db", MainText::HoldsHotkeys},
                                        {u"Gradient.db", MainText::HoldsGradients}};
    std::vector<std::vector<TTable>> Cases;
    for (const TTable& T : Tables) Cases.push_back({T});
    Cases.push_back(Tables);
    // A start that wrote every table, as the user's last session left them.
    Start();
    Form->Tray().muTrayClose->Click();
    EXPECT_TRUE(QuitPosted());
    End();
    ReleaseInstanceClaim();
    auto Bytes = [](const String& File) {
        TMemoryStream M;
        M.LoadFromFile(File);
        return std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
    };
    for (const auto& Held : Cases) {
        const bool One = Held.size() == 1;
        SCOPED_TRACE(One ? WStr(Held[0].Name) : L"all at once");
        std::vector<std::string> Before;
        for (const TTable& T : Held) {
            ASSERT_TRUE(FileExists(DataFolder + T.Name));
            Before.push_back(Bytes(DataFolder + T.Name));
        }
        auto IsHeld = [&](const TTable& T) {
            return std::any_of(Held.begin(), Held.end(), [&](const TTable& H) { return H.Name == T.Name; });
        };
        // The other tables (the settings aside, whose loss is a first start)
        // go, to be written anew at the exit.
        std::vector<String> Others;
        for (const TTable& Other : Tables)
            if (!IsHeld(Other) && String(Other.Name) != u"Config.db") {
                Others.push_back(DataFolder + Other.Name);
                ASSERT_TRUE(DeleteFile(Others.back()));
            }
        DoneGlobals();
        std::vector<std::unique_ptr<THeldFile>> Holders;
        for (const TTable& T : Held) {
            Holders.push_back(std::make_unique<THeldFile>(DataFolder + T.Name));
            ASSERT_TRUE(Holders.back()->Held());
        }
        ASSERT_NO_THROW(InitGlobals(u"LumatraStd", 5));
        LoadLangTable();
        guitest::TMessageBoxCatcher Boxes;
        ASSERT_NO_THROW(Start());
        ASSERT_NE(Form, nullptr);
        EXPECT_TRUE(IsWindowVisible(Form->Handle()));
        EXPECT_TRUE(Form->Tray().TrayIcon1->Visible());
        // Once, naming each file by what it holds, and why.
        ASSERT_TRUE(PumpUntil([&] { return !Boxes.Boxes().empty(); })) << "the start said nothing";
        Pump();
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        const std::wstring Notice = Boxes.Boxes()[0].Text;
        EXPECT_EQ(Notice.find(WStr(GetLangText(One ? MainText::StartFileNotRead : MainText::StartFilesNotRead))), 0u)
            << Notice;
        for (const TTable& T : Held)
            EXPECT_NE(Notice.find(WStr(Labelled(GetLangText(T.Holds), QuotedName(DataFolder + T.Name)) + u"\n" +
                                       GetLangText(MainText::FileInUse))),
                      std::wstring::npos)
                << Notice;
        Form->Tray().muTrayClose->Click();
        EXPECT_TRUE(QuitPosted()) << "Exit did not end the program";
        ASSERT_NO_THROW(End());
        ReleaseInstanceClaim();
        Holders.clear();
        // The exit says those files alone were not written over, that the
        // next start tries them again, and why, as the start did.
        ASSERT_EQ(Boxes.Boxes().size(), 2u);
        const std::wstring Said = Boxes.Boxes().back().Text;
        EXPECT_EQ(Said.find(WStr(GetLangText(MainText::NotOpenedNotWrittenOver))), 0u) << Said;
        for (const TTable& T : Held)
            EXPECT_NE(Said.find(WStr(Labelled(QuotedName(T.Name), GetLangText(MainText::FileInUse)))),
                      std::wstring::npos)
                << Said;
        EXPECT_EQ(std::count(Said.begin(), Said.end(), L'\n'), static_cast<std::ptrdiff_t>(Held.size() + 1))
            << "a line more than the files held: " << Said;
        for (size_t I = 0; I < Held.size(); ++I) EXPECT_EQ(Bytes(DataFolder + Held[I].Name), Before[I]);
        for (const String& Other : Others) EXPECT_TRUE(FileExists(Other)) << WStr(Other) << " was not written";
    }
}

TEST_F(MainWindow, InDeveloperModeCloseAsksAndEndsWithoutTheTray)
{
    Start();
    const bool Saved = IsZezavEzazerExe;
    IsZezavEzazerExe = true;
    auto Restore = ScopeExit([&] { IsZezavEzazerExe = Saved; });
    Form->Documents().Live()->SetChanged(true);
    struct {
        const char* Name;
        Integer Answer;
        bool Ends;
    } const Steps[] = {
        {"cancel: the window stays", IDCANCEL, false},
        {"not saved: the program ends", IDNO, true},
    };
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Name);
        Answers.Answer = S.Answer;
        TWhenDialog<TfrmRemindConfirm> Notice([](TfrmRemindConfirm* N) { N->Close(); });
        CloseByUser();
        EXPECT_EQ(Notice.Shown(), 0);  // no tray, so no notice
        EXPECT_EQ(QuitPosted(), S.Ends);
        if (!S.Ends) EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    }
    EXPECT_FALSE(ConfigTable->GetProp(66)->AsBool());
}

TEST_F(MainWindow, TheCanvasCursorsComeFromTheProgramAndAColourPickShowsItsOwn)
{
    Start();
    const HCURSOR Arrow = Screen->Cursors(crDefault);
    std::set<HCURSOR> Seen;
    for (const TCursorResource& C : CanvasCursorResources()) {
        const HCURSOR H = Screen->Cursors(C.Slot);
        EXPECT_NE(H, Arrow) << C.Slot;
        Seen.insert(H);
    }
    EXPECT_EQ(Seen.size(), CanvasCursorResources().size());
    // The dropper's hot spot is its tip, at the lower left.
    ICONINFO Info = {};
    ASSERT_TRUE(GetIconInfo(Screen->Cursors(PickColorCursor), &Info));
    EXPECT_FALSE(Info.fIcon);
    EXPECT_EQ(Info.xHotspot, 2u);
    EXPECT_EQ(Info.yHotspot, 29u);
    if (Info.hbmColor) DeleteObject(Info.hbmColor);
    if (Info.hbmMask) DeleteObject(Info.hbmMask);

    // A pick from the outline colour button shows it as it starts, the arrow after.
    auto* Button = dynamic_cast<TsfSkinColorButton*>(Form->FindComponent(u"clColor"));
    ASSERT_NE(Button, nullptr);
    guitest::MovePointer(TPoint{3, 3});
    Button->OnStartPickColor(Button);
    ASSERT_NE(Form->ColorHandlers().ScreenPick(), nullptr);
    ASSERT_TRUE(Form->ColorHandlers().ScreenPick()->Running());
    EXPECT_EQ(Screen->Cursor(), PickColorCursor);
    EXPECT_EQ(GetCursor(), Screen->Cursors(PickColorCursor));
    guitest::LeftButton(false);
    ASSERT_TRUE(PumpUntil([&] { return !Form->ColorHandlers().ScreenPick()->Running(); }));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// ---------------------------------------------------------------------------
// The keyboard after a menu or a dialog

namespace {

// Who has the keyboard, for a failure's message.
std::string KeyboardHolder()
{
    auto Name = [](HWND W) -> std::string {
        if (!W) return "nothing";
        if (TWinControl* C = FindControl(W)) return UTF8Encode(C->ClassName() + u" " + C->Name());
        wchar_t Class[64] = {};
        GetClassNameW(W, Class, 64);
        return "a window of class " + UTF8Encode(FromWStr(Class));
    };
    const HWND Front = GetForegroundWindow();
    DWORD Owner = 0;
    if (Front) GetWindowThreadProcessId(Front, &Owner);
    return "the focus on " + Name(GetFocus()) + ", " + Name(GetActiveWindow()) + " active, " +
           (Front == GetDesktopWindow() ? std::string("the desktop")
            : Owner && Owner != GetCurrentProcessId() ? "another program's window"
                                                       : Name(Front)) +
           " in front";
}

// The centre of a rectangle of a window's own coordinates (its frame
// included) on the screen.
TPoint WindowPoint(HWND Wnd, const TRect& R)
{
    RECT W;
    GetWindowRect(Wnd, &W);
    return {W.left + (R.Left + R.Right) / 2, W.top + (R.Top + R.Bottom) / 2};
}

}  // namespace

// Once any menu or dialog has closed, the keyboard is where it was before
// the click or the key that opened it, and the main window's short cuts work:
// Alt+Space opens the window's system menu (and Escape closes it) whichever
// control has the keyboard. Where the canvas had it, Ctrl+Z undoes (the
// screen shows the picture as it was), the menu key and Shift+F10 open the
// canvas's menu, and Ctrl+C, Ctrl+V, the arrows and Delete copy, paste, move
// and delete an object; where the text tool's box had it, the letters typed
// next join those typed before ("Ab", the road, "cd": "Abcd"). Each popup
// menu closed with Escape, the Menu button's also by a command; each dialog
// closed with Escape, with OK and with its caption's close button, Settings
// opened from the Menu button's menu; a message box, a question asked from a
// dialog, the open dialog and the folder picker, each cancelled.
TEST_F(MainWindow, TheKeysReachTheWindowAgainOnceAMenuOrADialogCloses)
{
    Start();
    Form->SkinForm()->SetWindowState(wsNormal);
    // Below the shell's tray box, whose icon opens the tray menu.
    Form->SetBounds(0, 60, 1180, 720);
    WaitShown(Form);
    TsfSkinMenu* Engine = Form->SkinForm()->Menus().SkinMenu();
    HWND Box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        Box = FindWindowW(L"__winex11_standalone_tray", nullptr);
        return Box && IsWindowVisible(Box);
    })) << "no tray box on the screen";
    TControl* MenuButton = Form->Controls().As<TControl>(MainControl::btnMenu);
    auto MenuOpen = [&] {
        return PumpUntilShown([&] { return Engine->Visible() && LevelOnScreen(Engine->DeepestLevel()); });
    };
    // Escape closes the open menu, the pointer away from it.
    auto EscapeMenu = [&] {
        guitest::SendPointer({1270, 790});
        QueueKey(VK_ESCAPE);
        return PumpUntil([&] { return !Engine->Visible(); });
    };
    // The centre of a row of the open menu's level.
    auto MenuRow = [&](Integer LevelIndex, const String& Name) {
        TsfSkinPopupWindow* Level = Engine->Level(LevelIndex);
        for (const auto& I : Level->ItemList)
            if (I->MenuItem->Name() == Name)
                return TPoint{Level->Left() + (I->ObjectRect.Left + I->ObjectRect.Right) / 2,
                              Level->Top() + (I->ObjectRect.Top + I->ObjectRect.Bottom) / 2};
        ADD_FAILURE() << "no row " << UTF8Encode(Name);
        return TPoint{};
    };
    auto ProgramMenuRow = [&](const String& Name) { return MenuRow(0, Name); };
    // How a dialog is closed, by the user's keys or clicks.
    enum TClose { ByEscape, ByOk, ByCloseButton };
    // Keys once the dialog has the keyboard.
    auto TakesTheKeys = [](TCustomForm* D) {
        EXPECT_TRUE(PumpUntil([&] {
            const HWND F = GetFocus();
            return GetActiveWindow() == D->Handle() && F && (F == D->Handle() || IsChild(D->Handle(), F));
        })) << "the dialog did not take the keyboard, " << KeyboardHolder();
    };
    auto CloseDialog = [&](TCustomForm* D, TClose How) {
        TakesTheKeys(D);
        // Closed, or at least on its way (its modal loop sees the result next).
        auto Closing = [&] { return D->ModalResult() != mrNone || !IsWindowVisible(D->Handle()); };
        auto Closed = ScopeExit([&] {
            if (PumpUntil(Closing)) return;
            ADD_FAILURE() << "the dialog stayed open, " << KeyboardHolder();
            D->SetModalResult(mrCancel);
        });
        switch (How) {
        case ByEscape: QueueKey(VK_ESCAPE); break;
        case ByOk:
            if (auto* N = dynamic_cast<TfrmImageNew*>(D)) ClickToClose(N, N->btnOk);
            else if (auto* C = dynamic_cast<TfrmImageCanvas*>(D)) ClickToClose(C, C->btnOk);
            else QueueKey(VK_RETURN);  // the settings' OK is Enter
            break;
        case ByCloseButton:
            for (const auto& O : GetSkinForm(D)->Objects().ObjectList)
                if (O->Kind == TsfFrameObjectKind::StdButton && O->Command == cmClose && O->Visible && O->Enabled) {
                    Click(WindowPoint(D->Handle(), O->ObjectRect));
                    return;
                }
            ADD_FAILURE() << "no close button on " << UTF8Encode(D->ClassName());
            D->Close();
            break;
        }
    };
    // Runs Open, which shows a modal dialog, and closes it as How says.
    auto Dialog = [&](std::function<void()> Open, TClose How) {
        TWhenDialog<TCustomForm> When([&](TCustomForm* D) { CloseDialog(D, How); });
        Open();
        EXPECT_EQ(When.Shown(), 1) << "no dialog came";
    };
    // Runs Open, which shows a modal dialog, and Script in it; then the
    // dialog has the keys again, and Escape closes it.
    auto Within = [&](std::function<void()> Open, std::function<void(TCustomForm*)> Script) {
        TWhenDialog<TCustomForm> When([&](TCustomForm* D) {
            TakesTheKeys(D);
            Script(D);
            CloseDialog(D, ByEscape);
        });
        Open();
        EXPECT_EQ(When.Shown(), 1) << "no dialog came";
    };
    // The platform's dialog (a common dialog, a message box) that comes up in
    // Open, answered with Key once it has the keyboard.
    auto PlatformDialog = [](std::function<void()> Open, WORD Key) {
        guitest::TModalDriver Driver(L"#32770", [Key](HWND) { guitest::Chord({Key}); });
        Open();
        EXPECT_TRUE(Driver.Found()) << "no dialog of the platform's came";
    };
    auto NewPicture = [&] { Click(ScreenCentre(Form->Controls().As<TControl>(MainControl::sbNew))); };
    auto CanvasSize = [&] { Click(ScreenCentre(Form->Controls().As<TControl>(MainControl::sbCanvas))); };
    auto Settings = [&] {
        Click(ScreenCentre(MenuButton));
        ASSERT_TRUE(MenuOpen()) << "the program's menu did not open";
        Click(ProgramMenuRow(u"muSettings"));
    };
    auto Batch = [&] {
        Click(ScreenCentre(Form->Controls().As<TControl>(MainControl::sbMore)));
        ASSERT_TRUE(MenuOpen()) << "the more menu did not open";
        Click(ProgramMenuRow(u"muBatchProcess"));
    };
    auto* Diameter = Form->BrushPanel().editBrushDiameter;

    // Where the keys are before each road and where they must be after it.
    enum TKeysOn {
        Canvas,   // the canvas, and in a second round the text tool's box
        TheField  // a field the road itself put them in
    };
    const struct {
        const char* Name;
        std::function<void()> OpenAndClose;
        TKeysOn Keys;
        bool TextBoxToo;  // tried with the text tool's box as well
    } Cases[] = {
        {"the canvas's menu",
         [&] {
             RightClickAt(CanvasScreenPoint(*Form, {100, 100}));
             ASSERT_TRUE(MenuOpen());
             ASSERT_TRUE(EscapeMenu());
         },
         Canvas, false},
        {"the thumbnails' menu",
         [&] {
             RightClickAt(Form->Documents().Strip()->Tile(0)->ClientToScreen(TPoint{20, 20}));
             ASSERT_TRUE(MenuOpen());
             ASSERT_TRUE(EscapeMenu());
         },
         Canvas, false},
        {"the tray menu",
         [&] {
             POINT Origin{0, 0};
             ClientToScreen(Box, &Origin);
             RightClickAt({Origin.x + 10, Origin.y + 10});
             ASSERT_TRUE(MenuOpen());
             ASSERT_TRUE(EscapeMenu());
         },
         Canvas, false},
        {"the Menu button's menu, Escape",
         [&] {
             Click(ScreenCentre(MenuButton));
             ASSERT_TRUE(MenuOpen());
             ASSERT_TRUE(EscapeMenu());
         },
         Canvas, true},
        {"the Menu button's menu, a command",
         [&] {
             // The skin the window wears, chosen again from the skins' submenu.
             Click(ScreenCentre(MenuButton));
             ASSERT_TRUE(MenuOpen());
             Click(ProgramMenuRow(u"muSkin"));
             ASSERT_TRUE(PumpUntilShown([&] { return Engine->LevelCount() == 2 && LevelOnScreen(Engine->Level(1)); }))
                 << "the skins' submenu did not open";
             String Worn;
             for (const auto& I : Engine->Level(1)->ItemList)
                 if (I->MenuItem->Checked()) Worn = I->MenuItem->Name();
             ASSERT_FALSE(Worn.empty()) << "no skin ticked";
             Click(MenuRow(1, Worn));
             ASSERT_TRUE(PumpUntil([&] { return !Engine->Visible(); })) << "the menu stayed open";
         },
         Canvas, true},
        {"Settings, Escape", [&] { Dialog(Settings, ByEscape); }, Canvas, true},
        {"Settings, OK", [&] { Dialog(Settings, ByOk); }, Canvas, false},
        {"New Picture, Escape", [&] { Dialog(NewPicture, ByEscape); }, Canvas, false},
        {"New Picture, the close button", [&] { Dialog(NewPicture, ByCloseButton); }, Canvas, false},
        {"Canvas Size, Escape", [&] { Dialog(CanvasSize, ByEscape); }, Canvas, false},
        {"Canvas Size, OK", [&] { Dialog(CanvasSize, ByOk); }, Canvas, false},
        {"Canvas Size, the close button", [&] { Dialog(CanvasSize, ByCloseButton); }, Canvas, false},
        {"the open dialog, cancelled",
         [&] {
             // The program's own dialogs, not the test's answers.
             Form->Documents().SetPrompts(nullptr);
             auto Answering = ScopeExit([&] { Form->Documents().SetPrompts(&Answers); });
             PlatformDialog([&] { Click(ScreenCentre(Form->Controls().As<TControl>(MainControl::sbOpen))); },
                            VK_ESCAPE);
         },
         Canvas, true},
        {"the folder picker, cancelled",
         [&] {
             Within(Batch, [&](TCustomForm* D) {
                 auto* B = dynamic_cast<TfrmBatchProcess*>(D);
                 ASSERT_NE(B, nullptr) << "not the batch dialog";
                 PlatformDialog([&] { Click(ScreenCentre(B->btnSelectSourcePath)); }, VK_ESCAPE);
             });
         },
         Canvas, false},
        {"a question of the settings, answered No",
         [&] {
             Within(Settings, [&](TCustomForm* D) {
                 auto* O = dynamic_cast<TfrmOption*>(D);
                 ASSERT_NE(O, nullptr) << "not the settings";
                 O->pgOptions->SetActivePage(O->tabOther);
                 const TPoint At = ScreenCentre(O->btnRepairGallery);
                 ASSERT_TRUE(PumpUntil([&] {
                     return O->btnRepairGallery->Showing() &&
                            WindowFromPoint({At.X, At.Y}) == O->btnRepairGallery->Handle();
                 })) << "the button is not on the screen";
                 // No is the question's default button.
                 PlatformDialog([&] { Click(At); }, VK_RETURN);
             });
         },
         Canvas, false},
        {"a refusal's message box",
         [&] {
             Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbToolCloneStamp)));
             ASSERT_TRUE(PumpUntil([&] { return Diameter->Visible(); }));
             Click(ScreenCentre(Diameter->Edit()));
             ASSERT_TRUE(PumpUntil([&] { return Diameter->Edit()->Focused(); }));
             Diameter->Edit()->SelectAll();
             guitest::TypeUnicode(u"12.5");
             guitest::TMessageBoxCatcher Catcher(guitest::TMessageBoxCatcher::ByInput);
             QueueKey(VK_RETURN);
             ASSERT_TRUE(PumpUntil(
                 [&] { return !Catcher.Boxes().empty() && !IsWindow(Catcher.Boxes()[0].Wnd); }))
                 << "no refusal came and went";
         },
         TheField, false},
    };

    // The canvas's keys, each seen to take effect.
    auto* Invert = Form->Controls().As<TMenuItem>(MainControl::muInvert);
    TImageDraw* Doc = nullptr;
    // The keyboard back on Holder, the main window in front, before the next
    // keys: the platform hands the activation back after a menu or a dialog
    // of its own or another process's (the tray box's) on its own time.
    // Without a window manager a late focus event of the closed window can
    // leave no window of this program active: a user would click the main
    // window then, the test asks for its activation once. Where the keys land
    // then is still the program's doing; any window of its own holding the
    // activation is not asked away.
    auto KeysBackOn = [&](HWND Holder) {
        const auto Back = [&] { return GetForegroundWindow() == Form->Handle() && GetFocus() == Holder; };
        if (PumpUntil(Back, 3000)) return;
        const HWND Front = GetForegroundWindow();
        DWORD Owner = 0;
        if (Front) GetWindowThreadProcessId(Front, &Owner);
        if (!Front || Front == GetDesktopWindow() || Owner != GetCurrentProcessId()) SetForegroundWindow(Form->Handle());
        EXPECT_TRUE(PumpUntil(Back)) << "the keyboard did not come back, " << KeyboardHolder();
    };
    // Sends keys once the keyboard is on Holder and waits until Took holds.
    // Keys that took no effect because another program's window took the
    // activation on their way (guitest::TActivationRecord), or because the
    // platform let go of a chord's modifiers on their way (guitest::TChordsAlone),
    // are sent once more, once the keyboard is back; keys the program was
    // given whole and lost, or a window of its own took, fail.
    auto SendUntil = [&](HWND Holder, const std::function<void()>& Send, const std::vector<std::vector<WORD>>& Chords,
                         const std::function<bool()>& Took) {
        for (int Sent = 0; Sent < 2; ++Sent) {
            KeysBackOn(Holder);
            guitest::TChordsAlone Alone(Chords);
            Send();
            if (PumpUntil(Took)) return true;
            if (Sent == 1) return false;
            if (guitest::TActivationRecord::TakenByAnotherProgram())
                std::fprintf(stderr, "keys sent again: another program's window took the activation on their way\n");
            else if (Alone.Any())
                std::fprintf(stderr, "keys sent again: the platform let go of a chord's modifiers on their way\n");
            else
                return false;
        }
        return false;
    };
    auto KeysTakeEffect = [&](HWND Holder, const std::vector<std::vector<WORD>>& Chords,
                              const std::function<bool()>& Took) {
        return SendUntil(Holder, [&] { for (const auto& C : Chords) guitest::Chord(C); }, Chords, Took);
    };
    const auto CanvasWnd = [&] { return Form->Image()->Handle(); };
    // The keys open the canvas's menu: its level is on the screen.
    auto MenuByKeys = [&](const std::vector<WORD>& Keys) {
        return KeysTakeEffect(CanvasWnd(), {Keys},
                              [&] { return Engine->Visible() && LevelOnScreen(Engine->DeepestLevel()); }) &&
               !Engine->Level(0)->ItemList.empty() &&
               Engine->Level(0)->ItemList[0]->MenuItem->GetParentMenu() == Form->Commands().pmEdit;
    };
    auto CanvasKeysWork = [&](bool Every) {
        const Integer Undo = Doc->UndoIndex();
        EXPECT_TRUE(KeysTakeEffect(CanvasWnd(), {{VK_CONTROL, 'Z'}},
                                   [&] { return Doc->UndoIndex() == Undo - 1; }))
            << "Ctrl+Z undid nothing, " << KeyboardHolder();
        EXPECT_TRUE(MenuByKeys({VK_APPS})) << "the menu key opened no canvas menu, " << KeyboardHolder();
        if (Engine->Visible()) EXPECT_TRUE(EscapeMenu());
        if (!Every) return;
        EXPECT_TRUE(MenuByKeys({VK_SHIFT, VK_F10})) << "Shift+F10 opened no canvas menu, " << KeyboardHolder();
        if (Engine->Visible()) EXPECT_TRUE(EscapeMenu());
        // The object copied and pasted, the copy moved and deleted.
        const Integer Objects = ShapeEditableCount(*Doc->DT());
        if (!KeysTakeEffect(CanvasWnd(), {{VK_CONTROL, 'A'}, {VK_CONTROL, 'C'}, {VK_CONTROL, 'V'}},
                            [&] { return ShapeEditableCount(*Doc->DT()) == Objects + 1; })) {
            ADD_FAILURE() << "Ctrl+A, Ctrl+C, Ctrl+V pasted nothing, " << KeyboardHolder();
            return;
        }
        const Integer Left = Doc->Shape()->SRect().Left;
        EXPECT_TRUE(KeysTakeEffect(CanvasWnd(), {{VK_RIGHT}},
                                   [&] { return Doc->Shape() && Doc->Shape()->SRect().Left == Left + 1; }))
            << "Right moved nothing, " << KeyboardHolder();
        EXPECT_TRUE(KeysTakeEffect(CanvasWnd(), {{VK_DELETE}},
                                   [&] { return ShapeEditableCount(*Doc->DT()) == Objects; }))
            << "Delete deleted nothing, " << KeyboardHolder();
    };
    // A gallery with a backup, which the settings offer to restore.
    const String GalleryFolder = Dir / u"Gallery\\";
    ForceDirectories(GalleryFolder);
    Gallery::NewImageTable()->SaveAs(GalleryFolder + u"1.dat");
    ASSERT_TRUE(Gallery::WriteGalleryBackup(GalleryFolder));
    Gallery::StoreGalleryFolder(GalleryFolder);
    // An object on the canvas for the keys to work on.
    Form->Commands().muCopyImageClick(nullptr);
    Form->Commands().muPasteImageClick(nullptr);
    ASSERT_EQ(ShapeEditableCount(*Form->Documents().Live()->DT()), 1);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Something to undo, and the keyboard on the canvas, as after work on it.
        Doc = Form->Documents().Live();
        Invert->Click();
        Form->CanvasInput().FocusCanvas();
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Form->Image()->Handle(); }));
        C.OpenAndClose();
        if (HasFatalFailure()) return;
        const HWND Holder = C.Keys == Canvas ? Form->Image()->Handle() : Diameter->Edit()->Handle();
        EXPECT_TRUE(KeysTakeEffect(Holder, {{VK_MENU, VK_SPACE}},
                                   [&] { return Engine->Visible() && LevelOnScreen(Engine->DeepestLevel()); }) &&
                    Engine->Level(0)->ItemList[0]->MenuItem->Name() == u"DSF_MINITEM")
            << "Alt+Space opened no system menu, " << KeyboardHolder();
        if (Engine->Visible()) EXPECT_TRUE(EscapeMenu());
        if (C.Keys == Canvas) CanvasKeysWork(C.TextBoxToo);
    }

    // The text tool's box, with letters typed into it, on a canvas with no
    // other object.
    auto ClearCanvas = [&] {
        Form->CanvasInput().FocusCanvas();
        guitest::Chord({VK_CONTROL, 'A'});
        guitest::Chord({VK_DELETE});
        return PumpUntil([&] { return ShapeEditableCount(*Form->Documents().Live()->DT()) == 0; });
    };
    ASSERT_TRUE(ClearCanvas());
    TMemo* TextBox = Form->PropertyPanels().txtText;
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbShape8)));
    for (const auto& C : Cases) {
        if (!C.TextBoxToo) continue;
        SCOPED_TRACE(std::string(C.Name) + ", the text tool's box");
        DragOnCanvas(*Form, {20, 20}, {180, 90});
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == TextBox->Handle(); })) << "no text box to type into";
        TextBox->SetText(String());
        guitest::TypeUnicode(u"Ab");
        ASSERT_TRUE(PumpUntil([&] { return TextBox->Text() == u"Ab"; })) << UTF8Encode(TextBox->Text());
        C.OpenAndClose();
        if (HasFatalFailure()) return;
        // Sent again, only the letters the box does not show yet.
        const String Whole = u"Abcd";
        EXPECT_TRUE(SendUntil(
            TextBox->Handle(),
            [&] {
                const String Shown = TextBox->Text();
                if (Whole.compare(0, Shown.size(), Shown) == 0) guitest::TypeUnicode(Whole.substr(Shown.size()));
            },
            {}, [&] { return TextBox->Text() == Whole; }))
            << UTF8Encode(TextBox->Text()) << ", " << KeyboardHolder();
        // The text done with: the next one is drawn anew.
        ASSERT_TRUE(ClearCanvas());
    }
}

// At a fresh start, before any click, the canvas does not have the keys:
// the menu key and Shift+F10 open no menu.
TEST_F(MainWindow, BeforeAnyClickTheMenuKeyAndShiftF10OpenNothing)
{
    Start();
    TsfSkinMenu* Engine = Form->SkinForm()->Menus().SkinMenu();
    for (const std::vector<WORD>& Keys : {std::vector<WORD>{VK_APPS}, std::vector<WORD>{VK_SHIFT, VK_F10}}) {
        SCOPED_TRACE(Keys.size() == 1 ? "the menu key" : "Shift+F10");
        EXPECT_NE(GetFocus(), Form->Image()->Handle());
        {
            guitest::TKeysTaken Taken;
            guitest::Chord(Keys);
            ASSERT_TRUE(PumpUntil([&] { return Taken.Releases(Keys.back()) > 0; }));
        }
        Pump();
        EXPECT_FALSE(Engine->Visible()) << "a menu opened, " << KeyboardHolder();
        if (Engine->Visible()) Engine->Hide();
    }
}
