// The feather and text-template dialogs on real windows: the feather dialog
// proposes the caller's value within its limits; the template dialog shows
// the stored templates, writes them and their file on OK, and leaves the file
// untouched on Cancel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DialogTest.h"
#include "SaveFaults.h"
#include "dialogs/TextTemplates.h"
#include "dialogs/win/FeatherAmountForm.h"
#include "dialogs/win/TextTemplateForm.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"

namespace {

class TextDialogs : public GlobalsTest {
protected:
    template <class T>
    void Place(T& Dlg)
    {
        Dlg.SetPosition(poDesigned);
        Dlg.SetLeft(200);
        Dlg.SetTop(150);
    }
};

std::string FileBytes(const String& Name)
{
    std::ifstream In(UTF8Encode(Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

TEST_F(TextDialogs, FeatherProposesTheValueAndKeepsItsLimits)
{
    struct {
        const char* Name;
        Integer Value;
        bool ByCancel;
        TModalResult Result;
    } const Cases[] = {{"the radius, OK", 25, false, mrOk}, {"no radius proposes 10, Cancel", 0, true, mrCancel}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TfrmFeatherAmount Dlg(nullptr, nullptr);
        Place(Dlg);
        Dlg.FValue = FeatherStartValue(C.Value);
        double Shown = -1;
        HWND WhileShown = nullptr;
        WhenModal(&Dlg, [&] {
            Shown = Dlg.editFeatherAmount->Value();
            WhileShown = ActiveFormWindow;
            ClickToClose(&Dlg, C.ByCancel ? Dlg.btnCancel : Dlg.btnSave);
        });
        EXPECT_EQ(Dlg.ShowModal(), C.Result);
        EXPECT_EQ(Shown, FeatherStartValue(C.Value));
        EXPECT_EQ(WhileShown, Dlg.Handle());
        EXPECT_EQ(ActiveFormWindow, nullptr);
        EXPECT_EQ(Dlg.Caption(), GetLangText(1, 330));
        EXPECT_EQ(Dlg.lblFeatherAmount->Caption(), GetLangText(1, 331) + u":");
        // The edit's limits.
        Dlg.editFeatherAmount->SetValue(500);
        EXPECT_EQ(Dlg.editFeatherAmount->Value(), FeatherMax);
        Dlg.editFeatherAmount->SetValue(-3);
        EXPECT_EQ(Dlg.editFeatherAmount->Value(), FeatherMin);
    }
}

TEST_F(TextDialogs, TemplatesAreWrittenOnOkAndLeftAloneOnCancel)
{
    const String File = Dir / u"TextTemplate.db";
    TDataTable Table;
    Table.SetIsAddVerifyCode(true);
    FillTextTemplates(&Table);
    SetTextTemplate(Table, 0, u"Dear Sir, | Madam");
    Table.SaveAs(File);
    const std::string Before = FileBytes(File);

    {
        TfrmTextTemplate Dlg(nullptr, nullptr, Table, 0xE8E6E3);
        Place(Dlg);
        EXPECT_EQ(Dlg.txtText[0]->Text(), u"Dear Sir, | Madam");
        EXPECT_EQ(Dlg.gbTemplate->Color(), 0xE8E6E3);
        WhenModal(&Dlg, [&] {
            Dlg.txtText[1]->SetText(u"changed, but cancelled");
            ClickToClose(&Dlg, Dlg.btnCancel);
        });
        EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    }
    EXPECT_EQ(FileBytes(File), Before);
    EXPECT_EQ(TextTemplate(Table, 1), u"");

    {
        TfrmTextTemplate Dlg(nullptr, nullptr, Table, 0xE8E6E3);
        Place(Dlg);
        WhenModal(&Dlg, [&] {
            Dlg.txtText[1]->SetText(u"Two lines,\r\nwith | bars");
            Dlg.txtText[2]->SetText(u"Third");
            ClickToClose(&Dlg, Dlg.btnSave);
        });
        EXPECT_EQ(Dlg.ShowModal(), mrOk);
    }
    TDataTable Back;
    Back.SetIsAddVerifyCode(true);
    Back.Load(File);
    EXPECT_EQ(TextTemplate(Back, 0), u"Dear Sir, | Madam");
    EXPECT_EQ(TextTemplate(Back, 1), u"Two lines,\r\nwith | bars");
    EXPECT_EQ(TextTemplate(Back, 2), u"Third");
}


// OK on a disk that refuses the templates' file (full, or losing the data at
// its close): a box names the file and why, and what the next start takes
// (the file as it was, or the defaults when there was none), the dialog stays
// open with what was typed, the file and the templates the program holds are
// as they were, and Cancel then leaves them so. The refusal once left the
// click as an exception; with no file before, the box promised the earlier
// templates.
TEST_F(TextDialogs, TemplatesTheDiskRefusesAreSaidAndTheDialogKeepsWhatWasTyped)
{
    const struct {
        const char* Name;
        bool FailClose;
        bool FileBefore;
    } Cases[] = {{"a full disk", false, true},
                 {"a disk that loses the data at the close", true, true},
                 {"a full disk, no file before", false, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const String File = Dir / u"TextTemplate.db";
        TDataTable Table;
        Table.SetIsAddVerifyCode(true);
        FillTextTemplates(&Table);
        SetTextTemplate(Table, 0, u"Kept");
        Table.SaveAs(File);
        if (!C.FileBefore) ASSERT_TRUE(DeleteFile(File));
        const std::string Before = C.FileBefore ? FileBytes(File) : std::string();
        TfrmTextTemplate Dlg(nullptr, nullptr, Table, 0xE8E6E3);
        Place(Dlg);
        guitest::TMessageBoxCatcher Boxes;
        String Typed;
        WhenModal(&Dlg, [&] {
            {
                TScopedSaveFault Refusing(C.FailClose ? 1 << 30 : 0, C.FailClose);
                Dlg.txtText[0]->SetText(u"Typed");
                EXPECT_TRUE(ClickUntil(Dlg.btnSave, [&] { return !Boxes.Boxes().empty(); }, "OK")) << "nothing was said";
            }
            Typed = Dlg.txtText[0]->Text();
            EXPECT_TRUE(IsWindowVisible(Dlg.Handle()));
            ClickToClose(&Dlg, Dlg.btnCancel);
        });
        EXPECT_EQ(Dlg.ShowModal(), mrCancel);
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(QuotedName(File))), std::wstring::npos);
        EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(GetLangText(MainText::DiskNotWritten))), std::wstring::npos);
        EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(GetLangText(C.FileBefore ? MainText::SettingsNotWritten
                                                                             : MainText::SettingsNotWrittenNoneEarlier))),
                  std::wstring::npos)
            << UTF8Encode(FromWStr(Boxes.Boxes()[0].Text.c_str()));
        EXPECT_EQ(Typed, u"Typed");
        if (C.FileBefore) EXPECT_EQ(FileBytes(File), Before);
        else EXPECT_FALSE(FileExists(File));
        EXPECT_EQ(TextTemplate(Table, 0), u"Kept");
    }
}

}  // namespace
