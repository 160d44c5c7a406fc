// The gallery folder set-up dialog on a real window: the folder it suggests
// on the drives the Wine prefix has (the test's fixture adds drive E: to the
// prefix's dosdevices), the chooser, OK and Cancel by real clicks, and the
// cliparts it prepares.
#include <gtest/gtest.h>

#include "DialogTest.h"

#include "dialogs/GalleryFolder.h"
#include "dialogs/win/InitGalleryDirForm.h"
#include "foundation/HyDataTable.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"

namespace {

class InitGalleryDir : public GlobalsTest {};

String Texts(const guitest::TMessageBoxCatcher& Catcher)
{
    String S;
    for (const auto& B : Catcher.Boxes()) S += FromWStr(B.Text.c_str()) + u"|";
    return S;
}

void Place(TForm& Dlg)
{
    Dlg.SetPosition(poDesigned);
    Dlg.SetLeft(200);
    Dlg.SetTop(150);
}

}  // namespace

TEST_F(InitGalleryDir, SuggestsTheFirstDataDriveOfThePrefix)
{
    // The fixture gave the prefix drive E: (and no D:); the system is on C:.
    const String Drive = GetEnvironmentVariable(u"LM_GALLERY_TEST_DRIVE");
    ASSERT_FALSE(Drive.empty()) << "run through ctest: its fixture adds the drive";
    ASSERT_TRUE(DirectoryExists(Drive + u":\\"));
    ASSERT_FALSE(DirectoryExists(u"D:\\"));
    ASSERT_EQ(UpperCase(SystemFolder.substr(0, 1)), u"C");
    // Another test of the run may have made the gallery there already.
    const bool Existed = DirectoryExists(Drive + u":\\" + GetLangText(6, 0) + u"\\");
    TfrmInitGalleryDir Dlg(nullptr, nullptr);
    // Named after the gallery ("Gallery" in English), not after the command that opens it.
    EXPECT_EQ(Dlg.editPath->Text(), Drive + u":\\" + GetLangText(6, 0) + u"\\");
    EXPECT_EQ(GetLangText(6, 0), u"Gallery");
    EXPECT_EQ(Dlg.Caption(), GetLangText(1, 27));
    EXPECT_EQ(Dlg.ClientWidth(), 394);
    EXPECT_EQ(Dlg.ClientHeight(), 139);
    EXPECT_EQ(ActiveFormWindow, Dlg.Handle());
    // The folder itself is made by the gallery, not here.
    EXPECT_EQ(DirectoryExists(Dlg.editPath->Text()), Existed);
}

TEST_F(InitGalleryDir, OkRecordsTheChosenFolderWithItsBackslash)
{
    Gallery::StoreGalleryFolder(u"C:\\gone\\");
    TfrmInitGalleryDir Dlg(nullptr, nullptr);
    EXPECT_EQ(Gallery::GalleryFolder(), u"C:\\gone\\");  // the user's, until another is taken
    Place(Dlg);
    const String Chosen = Dir / u"Pictures";
    Integer Asked = 0;
    Dlg.ChooseFolder = [&](HWND Owner, const String& Title) {
        ++Asked;
        EXPECT_EQ(Owner, Dlg.Handle());
        EXPECT_EQ(Title, GetLangText(0, 31) + u":");
        return Asked == 1 ? Chosen : String();  // the second time: cancelled
    };
    HWND WhileShown = nullptr;
    WhenModal(&Dlg, [&] {
        WhileShown = ActiveFormWindow;
        EXPECT_TRUE(ClickUntil(Dlg.btnSelectPath, [&] { return Dlg.editPath->Text() == Chosen + u"\\"; },
                               "the chosen folder in the path box"));
        ClickUntil(Dlg.btnSelectPath, [&] { return Asked == 2; }, "the second choice");  // cancelled: unchanged
        ClickToClose(&Dlg, Dlg.btnOk);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(WhileShown, Dlg.Handle());
    EXPECT_EQ(ActiveFormWindow, nullptr);
    EXPECT_EQ(Gallery::GalleryFolder(), Chosen + u"\\");
    EXPECT_EQ(GetShareCell(ProductName, 14), Chosen + u"\\");
}

// The message says so in the user's language: a Chinese sentence ends in a
// full-width full stop, and a folder's name is quoted as every file's is.
TEST_F(InitGalleryDir, AnEmptyOrUnstorableFolderKeepsTheDialogOpen)
{
    struct {
        const char* Name;
        Integer Column;
        String Folder;
        const char16_t* Said;
    } Cases[] = {
        {"empty", 2, String(), u"Gallery folder."},
        {"empty, in Chinese", 0, String(), u"图库文件夹。"},
        {"a comma", 2, u"C:\\a, b\\", u"Gallery folder: \"C:\\a, b\\\""},
        {"a comma, in Chinese", 0, u"C:\\a, b\\", u"图库文件夹：“C:\\a, b\\”"},
        {"a bar", 2, u"C:\\a|b\\", u"Gallery folder: \"C:\\a|b\\\""},
    };
    const Integer Column = LangColumn;
    auto Back = ScopeExit([Column] { LangColumn = Column; });
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        LangColumn = C.Column;
        TfrmInitGalleryDir Dlg(nullptr, nullptr);
        Place(Dlg);
        Dlg.ChooseFolder = [](HWND, const String&) { return String(); };
        Dlg.editPath->SetText(C.Folder);
        guitest::TMessageBoxCatcher Catcher;
        WhenModal(&Dlg, [&] {
            ClickUntil(Dlg.btnOk, [&] { return !Catcher.Boxes().empty(); }, "the message box");
            guitest::Pump();
            ClickToClose(&Dlg, Dlg.btnCancel);
        });
        EXPECT_EQ(Dlg.ShowModal(), mrCancel);
        ASSERT_EQ(Catcher.Boxes().size(), 1u);
        EXPECT_EQ(UTF8Encode(Texts(Catcher)), UTF8Encode(String(C.Said) + u"|"));
        EXPECT_EQ(Gallery::GalleryFolder(), u"");
        EXPECT_EQ(GetShareCell(ProductName, 14), u"");
    }
}

// The gallery's step before it shows, on a recorded folder that is gone (its
// drive removed): the folder is named first, then the dialog offers another;
// Cancel leaves the gallery closed and the user's folder recorded, in memory
// and in the shared row, for when it is back. The step once asked without a
// word and forgot the folder for the session.
TEST_F(InitGalleryDir, AFolderThatIsGoneIsNamedAndCancelKeepsIt)
{
    Gallery::StoreGalleryFolder(u"C:\\gone\\");
    std::vector<String> Said;
    Integer Dialogs = 0;
    TTimer Watch(nullptr);
    Watch.SetInterval(50);
    Watch.OnTimer = [&](TObject*) {
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            auto* Dlg = dynamic_cast<TfrmInitGalleryDir*>(Screen->Forms(I));
            if (!Dlg || Dlg->Tag() != 0) continue;
            Dlg->SetTag(1);
            ++Dialogs;
            Place(*Dlg);
            // Named before the dialog came.
            EXPECT_EQ(Said.size(), 1u);
            WhenModal(Dlg, [Dlg] { ClickToClose(Dlg, Dlg->btnCancel); });
        }
    };
    EXPECT_FALSE(EnsureGalleryFolder(nullptr, [&](const String& Text) { Said.push_back(Text); }));
    EXPECT_EQ(Dialogs, 1);
    ASSERT_EQ(Said.size(), 1u);
    EXPECT_EQ(Said[0], Gallery::FolderGoneMessage(u"C:\\gone\\"));
    EXPECT_EQ(Gallery::GalleryFolder(), u"C:\\gone\\");
    EXPECT_EQ(GetShareCell(ProductName, 14), u"C:\\gone\\");
}

TEST_F(InitGalleryDir, TheClipartListIsMadeOnce)
{
    const String List = DataFolder + u"Media\\Cliparts\\IEStamp.db";
    { TfrmInitGalleryDir Dlg(nullptr, nullptr); }
    TDataTable L;
    L.Load(List);
    ASSERT_EQ(L.ItemCount(), 3);
    for (Integer I = 0; I < 3; ++I) EXPECT_EQ(L.GetItem(I)->GetItem(1)->Text(), GetLangText(1, 140 + I));
    L.Empty();
    L.AddItem(u"mine,Mine,,,,,,,,");
    L.SaveAs(List);
    { TfrmInitGalleryDir Dlg(nullptr, nullptr); }
    L.Load(List);
    EXPECT_EQ(L.ItemCount(), 1);
}

TEST_F(InitGalleryDir, AUsableFolderAsksNothing)
{
    Gallery::StoreGalleryFolder(Dir.Path());
    EXPECT_TRUE(EnsureGalleryFolder(nullptr));
    EXPECT_EQ(ActiveFormWindow, nullptr);
}
