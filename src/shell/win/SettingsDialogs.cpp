#include "shell/win/SettingsDialogs.h"

#include "dialogs/MainWindowServices.h"
#include "dialogs/SelectionNames.h"
#include "dialogs/win/OptionForm.h"
#include "dialogs/win/SelectionForms.h"
#include "document/ImageDraw.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"

namespace {

void FillNames(TsfSkinComboBox* Box, TImageDraw& Doc)
{
    for (const String& Name : Selections::SavedNames(Doc.SelectionDT())) Box->Items()->Add(Name);
}

// Keeps the selection under the typed name; a name there in any letter case
// is replaced. No undo state: the picture does not change.
void SaveSelectionCommand(TSettingsDialogsHost& F)
{
    TImageDraw* Doc = F.Documents().Live();
    if (!Doc) return;
    {
        TfrmSaveSelection Dialog(Application, F.SkinData());
        FillNames(Dialog.cbName, *Doc);
        if (Dialog.ShowModal() == mrOk) {
            try {
                Doc->Selection().SaveSelection(Selections::StoredName(Dialog.cbName->Text()));
            } catch (const EImageDraw& E) {
                F.Documents().Prompts().ShowMessage(E.Message());
            }
        }
    }
    F.AfterModalDialog();
}

// Brings a kept selection back as the selection on top, with an undo state,
// and leaves the rectangle selection tool active on it.
void LoadSelectionCommand(TSettingsDialogsHost& F)
{
    TImageDraw* Doc = F.Documents().Live();
    if (!Doc) return;
    {
        TfrmLoadSelection Dialog(Application, F.SkinData());
        FillNames(Dialog.cbName, *Doc);
        if (Dialog.cbName->Items()->Count() > 0) Dialog.cbName->SetItemIndex(0);
        if (Dialog.ShowModal() == mrOk) {
            F.Commands().DropSelectionShape(false);
            const bool Loaded = Doc->Selection().LoadSelection(Selections::StoredName(Dialog.cbName->Text()));
            if (Loaded) Doc->SaveUndo();
            Doc->Draw();
            if (Loaded)
                if (TsfSkinSpeedButton* Tool = F.ToolPanels().Button(MainControl::sbSelection0)) {
                    Tool->SetDown(true);
                    if (Tool->OnClick) Tool->OnClick(Tool);
                }
        }
    }
    F.AfterModalDialog();
}

}  // namespace

void BindSettingsDialogs(TSettingsDialogsHost& Host)
{
    TSettingsDialogsHost* F = &Host;
    // The command itself applies what concerns the live document afterwards.
    Host.Commands().OnOptionsDialog = [F] {
        TfrmOption Dialog(Application, F->SkinData(), &F->Services());
        Dialog.ShowModal();
    };
    Host.Commands().Item(MainControl::muSaveSelection)->OnClick = [F](TObject*) { SaveSelectionCommand(*F); };
    Host.Commands().Item(MainControl::muLoadSelection)->OnClick = [F](TObject*) { LoadSelectionCommand(*F); };
}
