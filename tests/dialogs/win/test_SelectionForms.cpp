// The save and load selection dialogs by real input: a blank name keeps the
// save dialog open, a typed one closes it; the load dialog takes what is
// chosen without a check; Cancel in either.
#include <gtest/gtest.h>

#include "DialogTest.h"

#include "dialogs/win/SelectionForms.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"

namespace {

class SelectionForms : public GlobalsTest {};

void Place(TForm& Dlg)
{
    Dlg.SetPosition(poDesigned);
    Dlg.SetLeft(200);
    Dlg.SetTop(150);
}

void TypeText(const String& Text)
{
    guitest::TypeUnicode(Text);
}

}  // namespace

TEST_F(SelectionForms, TheSaveDialogNeedsANameThatIsNotBlank)
{
    TfrmSaveSelection Dlg(nullptr, nullptr);
    Place(Dlg);
    EXPECT_EQ(Dlg.ClientWidth(), 324);
    EXPECT_EQ(Dlg.ClientHeight(), 128);
    EXPECT_EQ(Dlg.Caption(), GetLangText(1, 273));
    EXPECT_EQ(Dlg.btnSave->Caption(), GetLangText(1, 47));
    EXPECT_EQ(Dlg.btnCancel->Caption(), GetLangText(1, 48));
    EXPECT_EQ(Dlg.cbName->Style(), sfcbEditStyle);
    Dlg.cbName->Items()->Add(u"Kept");
    bool StayedOpen = false;
    HWND WhileShown = nullptr;
    WhenModal(&Dlg, [&] {
        WhileShown = ActiveFormWindow;
        // The name has the focus at once: three blanks typed, then Save.
        TypeText(u"   ");
        Click(ScreenCentre(Dlg.btnSave));
        guitest::Pump();
        StayedOpen = Dlg.ModalResult() == mrNone && IsWindowVisible(Dlg.Handle());
        TypeText(u"Sel ");
        ClickToClose(&Dlg, Dlg.btnSave);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrOk);
    EXPECT_TRUE(StayedOpen);
    // Back in the name, its text selected: the typing replaced the blanks.
    EXPECT_EQ(Dlg.cbName->Text(), u"Sel ");
    EXPECT_EQ(WhileShown, Dlg.Handle());
    EXPECT_EQ(ActiveFormWindow, nullptr);
}

TEST_F(SelectionForms, TheLoadDialogTakesTheChosenNameAndCancelChangesNothing)
{
    struct {
        const char* Name;
        bool Ok;
        TModalResult Result;
    } Cases[] = {{"OK", true, mrOk}, {"Cancel", false, mrCancel}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TfrmLoadSelection Dlg(nullptr, nullptr);
        Place(Dlg);
        EXPECT_EQ(Dlg.ClientWidth(), 320);
        EXPECT_EQ(Dlg.ClientHeight(), 122);
        EXPECT_EQ(Dlg.Caption(), GetLangText(1, 272));
        EXPECT_EQ(Dlg.cbName->Style(), sfcbFixedStyle);
        Dlg.cbName->Items()->Add(u"First");
        Dlg.cbName->Items()->Add(u"Second");
        Dlg.cbName->SetItemIndex(0);
        WhenModal(&Dlg, [&] { ClickToClose(&Dlg, C.Ok ? Dlg.btnSave : Dlg.btnCancel); });
        EXPECT_EQ(Dlg.ShowModal(), C.Result);
        EXPECT_EQ(Dlg.cbName->Text(), u"First");
    }
}
