// The notice dialog: the caller's layout, and the box and buttons used with
// the mouse while the dialog is modal.
#include <gtest/gtest.h>

#include "DialogTest.h"
#include "dialogs/win/RemindConfirmForm.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"

namespace {

// Checks the notice dialog in three stages: laid out but not shown, used modally by mouse, and
// destroyed without being shown. Each case builds a fresh dialog, so no state carries over.
// AdjustLayout is called before the dialog is shown, and the global ActiveFormWindow serves as the
// sign that the dialog has registered and withdrawn itself.
class RemindConfirm : public GlobalsTest {};

}  // namespace

TEST_F(RemindConfirm, LayoutAsTheCallerAsks)
{
    struct {
        const char* Name;
        Integer MsgHeight;
        bool Ticked, CancelVisible, CheckVisible, IsClose;
        TAlignment Alignment;
        Integer ContinueText;
    } const Cases[] = {
        {"the close notice", 70, true, false, true, false, taLeftJustify, 58},
        {"the edging notice", 50, false, false, true, true, taLeftJustify, 59},
        {"a question", 90, false, true, false, false, taCenter, 58},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TfrmRemindConfirm Dlg(nullptr, nullptr);
        // The alignment is passed between the Cancel and check box flags, though the table lists
        // it after all the flags. Neighbouring bools swapped by mistake would still compile.
        Dlg.AdjustLayout(C.MsgHeight, C.Ticked, C.CancelVisible, C.Alignment, C.CheckVisible, C.IsClose);
        // The message area and the button panel fill the client area exactly: a message height of
        // 70 gives 70 plus the panel's height.
        EXPECT_EQ(Dlg.ClientHeight(), C.MsgHeight + Dlg.pnlButton->Height());
        EXPECT_EQ(Dlg.pnlMsg->Height(), C.MsgHeight);
        EXPECT_EQ(Dlg.btnCancel->Visible(), C.CancelVisible);
        EXPECT_EQ(Dlg.chkNotRemind->Visible(), C.CheckVisible);
        EXPECT_EQ(Dlg.chkNotRemind->Checked(), C.Ticked);
        EXPECT_EQ(Dlg.lblMsg->Alignment(), C.Alignment);
        // IsClose selects the caption of the Continue button: text 58 when false, 59 when true.
        EXPECT_EQ(Dlg.btnContinue->Caption(), GetLangText(0, C.ContinueText));
        EXPECT_EQ(Dlg.btnCancel->Caption(), GetLangText(0, 7));
        EXPECT_EQ(Dlg.chkNotRemind->Caption(), GetLangText(0, 57));
        EXPECT_EQ(Dlg.Caption(), GetLangText(0, 1));
    }
}

TEST_F(RemindConfirm, TheBoxAndTheButtonsByMouse)
{
    struct {
        const char* Name;
        bool Untick;      // a click on the box first
        bool ByCancel;    // Cancel instead of Continue
        TModalResult Result;
        bool Ticked;
    } const Cases[] = {
        {"continue with the box ticked", false, false, mrOk, true},
        {"unticked, then continue", true, false, mrOk, false},
        {"cancel keeps the box as it is", false, true, mrCancel, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TfrmRemindConfirm Dlg(nullptr, nullptr);
        // The box starts ticked, so a single click on it clears it.
        Dlg.AdjustLayout(70, true, true, taLeftJustify, true, false);
        Dlg.lblMsg->SetCaption(GetLangText(0, 197));
        Dlg.SetPosition(poDesigned);  // where the clicks expect it
        Dlg.SetLeft(200);
        Dlg.SetTop(150);
        HWND WhileShown = nullptr;
        WhenModal(&Dlg, [&] {
            WhileShown = ActiveFormWindow;
            if (C.Untick) Click(ScreenCentre(Dlg.chkNotRemind));
            ClickToClose(&Dlg, C.ByCancel ? Dlg.btnCancel : Dlg.btnContinue);
        });
        EXPECT_EQ(Dlg.ShowModal(), C.Result);
        // The box keeps its state after the dialog closes, where a caller can read it, even after
        // Cancel.
        EXPECT_EQ(Dlg.chkNotRemind->Checked(), C.Ticked);
        EXPECT_EQ(WhileShown, Dlg.Handle());
        EXPECT_EQ(ActiveFormWindow, nullptr);
    }
}

TEST_F(RemindConfirm, FreedUnshownItLeavesNoDialogBehind)
{
    {
        TfrmRemindConfirm Dlg(nullptr, nullptr);
        // Construction alone registers the dialog as the active one. The inner block forces its
        // destruction before the check below.
        EXPECT_EQ(ActiveFormWindow, Dlg.Handle());
    }
    EXPECT_EQ(ActiveFormWindow, nullptr);
}
