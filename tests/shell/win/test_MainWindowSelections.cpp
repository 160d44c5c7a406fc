// The edit menu's save and load selection commands on the real main window:
// the dialogs driven by real input, the names as kept in the live document,
// and the selection brought back with an undo state and its tool active.
#include <gtest/gtest.h>

#include "../../dialogs/win/DialogTest.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/SelectionForms.h"
#include "document/ImageDraw.h"
#include "document/win/ImageDraw_Win.h"
#include "filters/FiltersStartup.h"
#include "foundation/HyDataTable.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/ToolPanels.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"

namespace {

// Stands in for the document prompts so that a question raised while a test runs is answered at
// once instead of opening a window that nobody closes.
class TQuietPrompts : public TDocumentPrompts {
public:
    void ShowMessage(const String&) override {}
    Integer Ask(const String&, Cardinal) override { return IDNO; }
    String ChooseOpenFile(const String&, const String&) override { return String(); }
    String ChooseSaveFile(const String&, const String&, Integer, Integer&) override { return String(); }
    bool JpgOptions(TImageDraw&) override { return false; }
    bool BmpOptions(TImageDraw&) override { return false; }
};

// Types into whatever control holds the focus. The scripts below call it without clicking first,
// so they rely on the name box having the focus when the dialog comes up.
void TypeText(const String& Text)
{
    guitest::TypeUnicode(Text);
}

// The modal dialog of this thread that is up now, once it takes input.
template <class T>
T* ShownDialog()
{
    // Stays null when the wait times out: the EXPECT only records the failure, so callers have to
    // test the result.
    T* Found = nullptr;
    EXPECT_TRUE(guitest::PumpUntil([&] {
        for (Integer I = 0; I < Screen->FormCount(); ++I)
            if (auto* D = dynamic_cast<T*>(Screen->Forms(I)); D && D->HandleAllocated() && IsWindowVisible(D->Handle()))
                Found = D;
        return Found != nullptr;
    })) << "timed out waiting for the dialog";
    if (Found) WaitShown(Found);
    return Found;
}

class MainWindowSelections : public GlobalsTest {
protected:
    TfrmZezavEzazer* F = nullptr;
    TQuietPrompts Prompts;

    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The comma expression runs the three installers once per process, at the first SetUp, and
        // later tests skip them.
        static const bool Installed = (InstallFilters(), InstallImageControls(), InstallImageDrawHooks(), true);
        (void)Installed;
        TBitmap32 B;
        B.SetSize(120, 80);
        B.Clear(0xFF336699);
        const String Picture = Dir / u"plain.png";
        SaveBitmap32ToFile(&B, Picture, ifPng, 0);
        F = NewForm<TfrmZezavEzazer>(0, 0, 1000, 650);
        // Set before the picture is opened, so that opening it already uses the silent answers.
        F->Documents().SetPrompts(&Prompts);
        F->SetPosition(poDesigned);
        F->SetBounds(0, 0, 1000, 650);
        ShowAndWait(F);
        WaitShown(F);
        // A fatal failure here makes gtest skip the test body but still run TearDown, which uses
        // F; F is assigned by then.
        ASSERT_TRUE(F->OpenImageFile(Picture));
        ASSERT_NE(Doc(), nullptr);
    }
    void TearDown() override
    {
        // Prompts belongs to the fixture, so the window lets go of it before the base class tears
        // down.
        F->Documents().SetPrompts(nullptr);
        GlobalsTest::TearDown();
    }
    TImageDraw* Doc() { return F->Documents().Live(); }
    // Runs the command; Script drives its dialog.
    template <class T, class S>
    void RunCommand(MainControl Item, S Script)
    {
        // The click on the menu item does not return while its modal dialog is up. The timer is
        // therefore armed first and fires from inside the dialog's own message loop.
        auto* Timer = new TTimer(F);
        Timer->SetInterval(1);
        Timer->OnTimer = [Timer, Script](TObject*) {
            // ShownDialog pumps messages, so a timer left running at 1 ms would enter this handler
            // again.
            Timer->SetEnabled(false);
            T* Dlg = ShownDialog<T>();
            ASSERT_NE(Dlg, nullptr);
            Script(*Dlg);
        };
        TMenuItem* M = F->Commands().Item(Item);
        M->OnClick(M);
        // Freed only after the click has returned, since the handler uses Timer while the dialog
        // is up.
        delete Timer;
    }
    // Reads cell 0 of each row as stored, that is, still escaped.
    std::vector<String> StoredNames()
    {
        std::vector<String> Names;
        for (Integer I = 0; I < Doc()->SelectionDT()->ItemCount(); ++I)
            Names.push_back(Doc()->SelectionDT()->GetItem(I)->GetItem(0)->Text());
        return Names;
    }
};

}  // namespace

TEST_F(MainWindowSelections, NamesAreTrimmedReplacedIgnoringCaseAndBlankOnesRefused)
{
    Doc()->Selection().SelectImage(true);
    ASSERT_TRUE(Doc()->SelectionExists());
    // Counted after the selection is made, so that only the saves can change it.
    const Integer Undos = Doc()->UndoHistory().UndoCount();
    RunCommand<TfrmSaveSelection>(MainControl::muSaveSelection, [](TfrmSaveSelection& D) {
        TypeText(u"  Sel ");
        ClickToClose(&D, D.btnSave);
    });
    EXPECT_EQ(StoredNames(), std::vector<String>{u"Sel"});
    // Saving "SEL" replaces that row (its region cells), it adds none.
    Doc()->NewObjects().Antialiasing = !Doc()->NewObjects().Antialiasing;
    // The flag was flipped after the first save, so cell 2 has to change: if that save wrote "-1",
    // this one must write "0". A row left untouched would fail.
    const String Smooth = Doc()->NewObjects().Antialiasing ? u"-1" : u"0";
    RunCommand<TfrmSaveSelection>(MainControl::muSaveSelection, [](TfrmSaveSelection& D) {
        EXPECT_EQ(D.cbName->Items()->Count(), 1);
        TypeText(u"SEL");
        ClickToClose(&D, D.btnSave);
    });
    // The row keeps its first spelling, although "SEL" was typed.
    EXPECT_EQ(StoredNames(), std::vector<String>{u"Sel"});
    EXPECT_EQ(Doc()->SelectionDT()->GetItem(0)->GetItem(2)->Text(), Smooth);
    // A blank name keeps the dialog open; Cancel then keeps nothing.
    bool StayedOpen = false;
    RunCommand<TfrmSaveSelection>(MainControl::muSaveSelection, [&](TfrmSaveSelection& D) {
        TypeText(u"   ");
        // A plain click, because ClickToClose is for a button that ends the dialog and this one
        // must not.
        Click(ScreenCentre(D.btnSave));
        guitest::Pump();
        // Visibility alone is not enough: a result other than mrNone would mean the dialog is
        // already on its way out.
        StayedOpen = IsWindowVisible(D.Handle()) && D.ModalResult() == mrNone;
        ClickToClose(&D, D.btnCancel);
    });
    EXPECT_TRUE(StayedOpen);
    EXPECT_EQ(StoredNames(), std::vector<String>{u"Sel"});
    // A name with the table's separators is kept escaped and offered whole.
    RunCommand<TfrmSaveSelection>(MainControl::muSaveSelection, [](TfrmSaveSelection& D) {
        TypeText(u"left, top|1");
        ClickToClose(&D, D.btnSave);
    });
    ASSERT_EQ(StoredNames().size(), 2u);
    EXPECT_EQ(StoredNames()[1].find_first_of(u",|"), String::npos);
    TDataTable Back;
    // Writing the table out and parsing it again must give two rows, which shows that the
    // separators in the name do not split its row.
    Back.Init(Doc()->SelectionDT()->ToString(true));
    EXPECT_EQ(Back.ItemCount(), 2);
    RunCommand<TfrmLoadSelection>(MainControl::muLoadSelection, [](TfrmLoadSelection& D) {
        ASSERT_EQ(D.cbName->Items()->Count(), 2);
        EXPECT_EQ(D.cbName->Items()->Strings(1), u"left, top|1");
        ClickToClose(&D, D.btnCancel);
    });
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), Undos);  // saving records no undo state
}

TEST_F(MainWindowSelections, LoadingBringsTheFirstNameBackWithAnUndoStateAndTheSelectionTool)
{
    Doc()->Selection().SelectImage(true);
    Doc()->Selection().SaveSelection(u"Whole");
    // Dropped so that a selection found at the end can only come from the load.
    F->Commands().DropSelectionShape(false);
    ASSERT_FALSE(Doc()->SelectionExists());
    // Taken after the drop, so the one extra state expected below belongs to the load.
    const Integer Undos = Doc()->UndoHistory().UndoCount();
    RunCommand<TfrmLoadSelection>(MainControl::muLoadSelection, [](TfrmLoadSelection& D) {
        // The first stored name is already filled in, so the script types nothing.
        EXPECT_EQ(D.cbName->Text(), u"Whole");
        ClickToClose(&D, D.btnSave);
    });
    EXPECT_TRUE(Doc()->SelectionExists());
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), Undos + 1);
    TsfSkinSpeedButton* Tool = F->ToolPanels().Button(MainControl::sbSelection0);
    ASSERT_NE(Tool, nullptr);
    EXPECT_TRUE(Tool->Down());
    EXPECT_EQ(ActiveFormWindow, nullptr);
}
