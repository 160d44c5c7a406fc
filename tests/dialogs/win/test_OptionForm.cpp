// The options dialog on a real window: the start-up choice by clicks, the
// capture hotkeys switched and re-keyed by real input against keys another
// window holds, what the dialog stores when it closes, and the gallery restore
// that closes the gallery first.
#include <gtest/gtest.h>

#include "DialogTest.h"

#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/OptionForm.h"
#include "foundation/HyDataTable.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinTabs.h"

namespace {

class TGalleryServices : public TMainWindowServices {
public:
    // Optional: runs inside CloseGallery, so a test can look at the gallery's files at the moment
    // of closing.
    std::function<void()> OnCloseGallery;
    Integer Closed = 0;
    // Apart from CloseGallery, the overrides do nothing or return a fixed value.
    std::uintptr_t MainWindowHandle() const override { return 0; }
    bool OpenImageFile(const String&) override { return false; }
    void InsertImageFiles(const String&, const String&) override {}
    void AddWatermark(bool, const String&, Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer, bool,
                      TColor) override
    {
    }
    void AfterModalDialog() override {}
    void clColorShowTrackMenu(TObject*) override {}
    void clColorHideTrackMenu(TObject*) override {}
    void clColorColorDialogClose(TObject*) override {}
    TColor PanelBackColor() const override { return 0xE8E6E3; }
    void CloseGallery() override
    {
        // Counted before the callback runs, and counted even when no callback is set.
        ++Closed;
        if (OnCloseGallery) OnCloseGallery();
    }
};

class OptionForm : public GlobalsTest {
protected:
    // The base set-up comes first because the steps after it work on the global tables. The skin
    // table needs a real window handle, hence the small form that is never shown here.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        UpgradeConfigDefaults();
        Main = new TForm(nullptr);
        Main->SetBounds(0, 0, 100, 100);
        InitSkinTable(Main->Handle(), false);
        // Rows 5 to 8 get the keys S, M, A and F in that order. The modifier value 6 is
        // MOD_CONTROL (2) plus MOD_SHIFT (4), the same pair Hold registers, so a key taken by Hold
        // collides with a row using that key.
        InitHotkeys(10, ByteSet({5, 6, 7, 8}), {6, 6, 6, 6}, {'S', 'M', 'A', 'F'});
        // A plain window, not made visible, whose only job is to own hotkeys. Windows refuses a
        // combination that is already registered for another window.
        Holder = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    // Undoes the set-up in reverse. The held keys are released while their window still exists,
    // since UnregisterHotKey needs its handle; left registered, they could make a later test's
    // registration fail.
    void TearDown() override
    {
        for (int Id : HeldIds) UnregisterHotKey(Holder, Id);
        DestroyWindow(Holder);
        DoneHotkeys();
        delete Main;
        GlobalsTest::TearDown();
    }
    // Another window takes Ctrl+Shift+Key, as another program would.
    void Hold(Char Key)
    {
        // Ids count up from 100, so each held key has its own. The id is recorded only after the
        // registration succeeds, and TearDown therefore releases just what was taken. A failed
        // assertion leaves this helper only, not the calling test.
        const int Id = 100 + static_cast<int>(HeldIds.size());
        ASSERT_TRUE(RegisterHotKey(Holder, Id, MOD_CONTROL | MOD_SHIFT, Key));
        HeldIds.push_back(Id);
    }
    TRow& Hotkey(Integer Row) { return *HotkeyTable->GetItem(Row); }
    TRow& Settings() { return *ConfigTable->GetItem(1); }
    // Puts the dialog at a fixed spot on the screen, before it is shown, so that it does not
    // choose its own position.
    static void Place(TForm& Dlg)
    {
        Dlg.SetPosition(poDesigned);
        Dlg.SetLeft(120);
        Dlg.SetTop(80);
    }
    // The click gives the box the keyboard focus; the character then arrives as ordinary typed
    // input. The box must be visible, so its page has to be active first.
    static void Type(TControl* Edit, Char C)
    {
        Click(ScreenCentre(Edit));
        guitest::TypeUnicode(String(1, C));
    }
    // Posted rather than sent: the call returns at once and the dialog's message loop handles the
    // close later, after the steps already under way.
    static void CloseByFrame(TForm& Dlg) { PostMessageW(Dlg.Handle(), WM_CLOSE, 0, 0); }

    TForm* Main = nullptr;
    HWND Holder = nullptr;
    std::vector<int> HeldIds;
};

// Joins the caught messages in order, each followed by a bar. Two boxes give "A|B|" and none gives
// an empty string, so one comparison checks text, count and order.
String Texts(const guitest::TMessageBoxCatcher& Catcher)
{
    String S;
    for (const auto& B : Catcher.Boxes()) S += FromWStr(B.Text.c_str()) + u"|";
    return S;
}

}  // namespace

TEST_F(OptionForm, OpensOnANewImageWithThePathDisabledAndEveryPageReachable)
{
    // With both cells false neither the last nor the default picture is opened, which is the state
    // shown as "create a new image".
    Settings().GetItem(30)->SetAsBool(false);
    Settings().GetItem(32)->SetAsBool(false);
    TfrmOption Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    WhenModal(&Dlg, [&] {
        EXPECT_TRUE(Dlg.rdoCreateNewImage->Checked());
        EXPECT_FALSE(Dlg.editDefaultImagePath->Enabled());
        EXPECT_FALSE(Dlg.btnSelectDefaultImage->Enabled());
        // A click on "open the default image" stores it and opens the path.
        Click(ScreenCentre(Dlg.rdoOpenDefaultImage));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Dlg.editDefaultImagePath->Enabled(); }))
            << "timed out waiting for the default picture's path box to be enabled";
        // Read while the dialog is still open: the choice is stored by the click itself, not on
        // closing. The two cells exclude each other, so choosing one clears the other.
        EXPECT_TRUE(Settings().GetItem(32)->AsBool());
        EXPECT_FALSE(Settings().GetItem(30)->AsBool());
        Click(ScreenCentre(Dlg.rdoOpenLastImage));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Dlg.editDefaultImagePath->Enabled(); }))
            << "timed out waiting for the default picture's path box to be disabled";
        EXPECT_TRUE(Settings().GetItem(30)->AsBool());
        EXPECT_FALSE(Settings().GetItem(32)->AsBool());
        CloseByFrame(Dlg);
    });
    Dlg.ShowModal();
    // The count includes the page whose tab is hidden.
    EXPECT_EQ(Dlg.pgOptions->PageCount(), 4);
    for (TsfSkinTabSheet* T : {Dlg.tabStart, Dlg.tabGeneral, Dlg.tabCapture}) EXPECT_TRUE(T->TabVisible());
    // The restore's page keeps its tab hidden.
    EXPECT_FALSE(Dlg.tabOther->TabVisible());
    EXPECT_FALSE(Dlg.chkShowColorValueInStatusBar->Visible());
    EXPECT_FALSE(Dlg.chkNotSaveDataFile->Visible());
    EXPECT_EQ(ActiveFormWindow, nullptr);
}

TEST_F(OptionForm, TypedHotkeysAreJudgedAndStored)
{
    // Row 5 off: a key is only stored. Row 6 on: it is registered anew.
    bool Off = false;
    SetHotkeyEnabled(5, Off);
    // The order matters. The first case replaces the row's S with Q, in upper case; "#" and "["
    // are then refused and must leave that Q alone, while a digit is accepted. The last case moves
    // on to the second box.
    struct {
        Integer Index;
        Char Typed;
        const char16_t* Shown;
        Integer Stored;
    } Cases[] = {{0, u'q', u"Q", 'Q'}, {0, u'#', u"Q", 'Q'}, {0, u'[', u"Q", 'Q'}, {0, u'7', u"7", '7'},
                 {1, u'k', u"K", 'K'}};
    TfrmOption Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    guitest::TMessageBoxCatcher Catcher;
    WhenModal(&Dlg, [&] {
        Dlg.pgOptions->SetActivePage(Dlg.tabCapture);
        guitest::Pump();
        WaitShown(&Dlg);
        for (const auto& C : Cases) {
            SCOPED_TRACE(static_cast<int>(C.Typed));
            Type(Dlg.editHotKey[C.Index], C.Typed);
            EXPECT_TRUE(guitest::PumpUntil([&] { return Dlg.editHotKey[C.Index]->Text() == C.Shown; }))
                << "timed out waiting for the hotkey box to show the key";
            EXPECT_EQ(Dlg.editHotKey[C.Index]->Text(), C.Shown);
            // Box 0 belongs to table row 5 and box 1 to row 6. The table is checked after each
            // key, before the dialog closes.
            EXPECT_EQ(Hotkey(5 + C.Index).GetItem(2)->Value(), C.Stored);
        }
        CloseByFrame(Dlg);
    });
    Dlg.ShowModal();
    // Refused characters are dropped silently, and the new key for row 6 registers without a
    // complaint.
    EXPECT_EQ(Texts(Catcher), u"");
    // Row 6 now answers to Ctrl+Shift+K: the old M is free again.
    EXPECT_TRUE(RegisterHotKey(Holder, 99, MOD_CONTROL | MOD_SHIFT, 'M'));
    // Id 99 is not in HeldIds, so TearDown would not release it.
    UnregisterHotKey(Holder, 99);
}

TEST_F(OptionForm, HotkeysHeldElsewhereAreRefusedWithTheirMessages)
{
    // Row 5 is switched off, then its key is taken by another window.
    bool Off = false;
    SetHotkeyEnabled(5, Off);
    // Possible only because row 5 was switched off just before; while the row is on, the
    // combination is its own. K is free at this point and is taken for the second half of the
    // test.
    Hold('S');
    Hold('K');
    TfrmOption Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    guitest::TMessageBoxCatcher Catcher;
    WhenModal(&Dlg, [&] {
        Dlg.pgOptions->SetActivePage(Dlg.tabCapture);
        guitest::Pump();
        WaitShown(&Dlg);
        EXPECT_FALSE(Dlg.chkHotKey[0]->Checked());
        EXPECT_TRUE(Dlg.chkHotKey[1]->Checked());
        // Switching row 5 on fails: (0, 106), the box stays off.
        Click(ScreenCentre(Dlg.chkHotKey[0]));
        // Input is handled asynchronously, so each step waits for its own message box: one in all
        // here, two after the next refusal.
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 1; }))
            << "timed out waiting for the first message box";
        guitest::Pump();
        EXPECT_FALSE(Dlg.chkHotKey[0]->Checked());
        EXPECT_FALSE(Hotkey(5).GetItem(0)->AsBool());
        // Giving the enabled row 6 the held K fails: (0, 107), M stays.
        Type(Dlg.editHotKey[1], u'k');
        EXPECT_TRUE(guitest::PumpUntil([&] { return Catcher.Boxes().size() == 2; }))
            << "timed out waiting for the second message box";
        guitest::Pump();
        // A refused key must leave the box, the stored key and the enabled state all as they were.
        EXPECT_EQ(Dlg.editHotKey[1]->Text(), u"M");
        EXPECT_EQ(Hotkey(6).GetItem(2)->Value(), 'M');
        EXPECT_TRUE(Hotkey(6).GetItem(0)->AsBool());
        CloseByFrame(Dlg);
    });
    Dlg.ShowModal();
    EXPECT_EQ(Texts(Catcher), GetLangText(0, 106) + u"|" + GetLangText(0, 107) + u"|");
}

TEST_F(OptionForm, ClosingStoresTheGeneralSettings)
{
    // The box is the reverse of this cell: false shows it ticked, and unticking it stores true.
    // Cell 35 holds the image choice, 0 for automatic and 2 for scaling.
    Settings().GetItem(48)->SetAsBool(false);
    Settings().GetItem(35)->SetValue(0);
    TfrmOption Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    WhenModal(&Dlg, [&] {
        Dlg.pgOptions->SetActivePage(Dlg.tabGeneral);
        guitest::Pump();
        WaitShown(&Dlg);
        EXPECT_TRUE(Dlg.rdoAutoSelect->Checked());
        EXPECT_TRUE(Dlg.chkNotUseJpgOption->Checked());
        Click(ScreenCentre(Dlg.chkNotUseJpgOption));  // unticked
        Click(ScreenCentre(Dlg.rdoScalingImage));
        EXPECT_TRUE(guitest::PumpUntil([&] {
            return Dlg.rdoScalingImage->Checked() && !Dlg.chkNotUseJpgOption->Checked();
        })) << "timed out waiting for the restored defaults";
        // Holds a comma and a bar on purpose, to exercise the escaping of cell text.
        Dlg.editDefaultText->SetText(u"Hi, there | you");
        CloseByFrame(Dlg);
    });
    Dlg.ShowModal();
    EXPECT_TRUE(Settings().GetItem(48)->AsBool());
    EXPECT_EQ(Settings().GetItem(35)->Text(), u"2");
    // The text must survive a round trip through the escaping, and the raw cell may contain
    // neither character. A bare comma would split the cell when the row is read back.
    EXPECT_EQ(UnescapeCellText(Settings().GetItem(34)->Text()), u"Hi, there | you");
    EXPECT_EQ(Settings().GetItem(34)->Text().find_first_of(u",|"), String::npos);
}

TEST_F(OptionForm, TheRestoreClosesTheGalleryFirstAndBringsTheBackupBack)
{
    // The trailing backslash is needed because file names are appended directly.
    const String Folder = Dir / u"Gallery\\";
    ForceDirectories(Folder);
    auto T = Gallery::NewImageTable();
    // The backup is written while the table has this one row; the live file is then overwritten
    // with no rows. The row count of 1.dat thus tells whether a restore took place.
    T->AddItem(u"kept,1,1,,1,1,1.png");
    T->SaveAs(Folder + u"1.dat");
    ASSERT_TRUE(Gallery::WriteGalleryBackup(Folder));
    T->Empty();
    T->SaveAs(Folder + u"1.dat");  // lost after the backup
    Gallery::StoreGalleryFolder(Folder);

    TGalleryServices Services;
    // Starts at -1 so that a callback that never ran cannot pass for an empty table.
    Integer RowsWhenClosed = -1;
    Services.OnCloseGallery = [&] {
        auto Now = Gallery::NewImageTable();
        Now->Load(Folder + u"1.dat");
        RowsWhenClosed = Now->ItemCount();
    };
    // "No" has to come first: the services object and the folder are shared by both cases. Closed
    // goes from 0 to 1 and the rows from 0 to 1; in the other order the "No" case would find both
    // already at 1.
    struct {
        const char* Name;
        bool Yes;
        Integer Closed;
        Integer Rows;
    } Cases[] = {{"No changes nothing", false, 0, 0}, {"Yes restores", true, 1, 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TfrmOption Dlg(nullptr, nullptr, &Services);
        Place(Dlg);
        EXPECT_TRUE(Dlg.btnRepairGallery->Enabled());
        Integer Asked = 0;
        // Replaces the question to the user with the case's answer, so no real prompt has to be
        // clicked.
        Dlg.Confirm = [&](const String& Text) {
            ++Asked;
            EXPECT_EQ(Text, GetLangText(5, 22));
            return C.Yes;
        };
        guitest::TMessageBoxCatcher Catcher;
        WhenModal(&Dlg, [&] {
            // Switched to in code, since the page's hidden tab offers nothing to click.
            Dlg.pgOptions->SetActivePage(Dlg.tabOther);
            guitest::Pump();
            WaitShown(&Dlg);
            Click(ScreenCentre(Dlg.btnRepairGallery));
            // After "No" the question is the last thing to wait for; after "Yes" a message box
            // follows it.
            EXPECT_TRUE(guitest::PumpUntil([&] { return Asked == 1 && (!C.Yes || !Catcher.Boxes().empty()); }))
                << "timed out waiting for the question (and its message box)";
            guitest::Pump();
            CloseByFrame(Dlg);
        });
        Dlg.ShowModal();
        EXPECT_EQ(Asked, 1);
        EXPECT_EQ(Services.Closed, C.Closed);
        auto After = Gallery::NewImageTable();
        After->Load(Folder + u"1.dat");
        EXPECT_EQ(After->ItemCount(), C.Rows);
        EXPECT_EQ(Texts(Catcher), C.Yes ? GetLangText(5, 21) + u"|" : String());
    }
    // Had the restore run before the gallery was closed, the callback would have read 1.
    EXPECT_EQ(RowsWhenClosed, 0);  // closed before the tables came back
}

TEST_F(OptionForm, WithoutABackupTheRestoreCannotStart)
{
    // The folder exists but no backup was written into it, which alone disables the button.
    Gallery::StoreGalleryFolder(Dir.Path());
    TfrmOption Dlg(nullptr, nullptr, nullptr);
    EXPECT_FALSE(Dlg.btnRepairGallery->Enabled());
}

TEST_F(OptionForm, TheDefaultImageIsChosenAndKeptEscaped)
{
    Settings().GetItem(32)->SetAsBool(true);
    const String Chosen = u"C:\\Pictures, old|new\\start.png";
    TfrmOption Dlg(nullptr, nullptr, nullptr);
    Place(Dlg);
    Integer Asked = 0;
    // Gives the path on the first call and an empty string, meaning cancelled, on later ones.
    Dlg.ChooseFile = [&](const String&) { return ++Asked == 1 ? Chosen : String(); };
    WhenModal(&Dlg, [&] {
        EXPECT_TRUE(Dlg.rdoOpenDefaultImage->Checked());
        EXPECT_TRUE(Dlg.btnSelectDefaultImage->Enabled());
        Click(ScreenCentre(Dlg.btnSelectDefaultImage));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Dlg.editDefaultImagePath->Text() == Chosen; }))
            << "timed out waiting for the chosen picture in the path box";
        Click(ScreenCentre(Dlg.btnSelectDefaultImage));  // cancelled: kept
        guitest::Pump();
        CloseByFrame(Dlg);
    });
    Dlg.ShowModal();
    // Shows that the second click did reach the chooser; without this, an unchanged path would
    // prove nothing.
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Dlg.editDefaultImagePath->Text(), Chosen);
    // The box shows the plain path, while the cell holds it escaped.
    EXPECT_EQ(Settings().GetItem(33)->Text().find_first_of(u",|"), String::npos);
    EXPECT_EQ(UnescapeCellText(Settings().GetItem(33)->Text()), Chosen);
}
