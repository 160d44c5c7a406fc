#include "shell/win/SettingsDialogs.h"

#include "dialogs/win/OptionForm.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/ZezavEzazerForm.h"

void BindSettingsDialogs(TfrmZezavEzazer& Form)
{
    TfrmZezavEzazer* F = &Form;
    // The command itself applies what concerns the live document afterwards.
    Form.Commands().OnOptionsDialog = [F] {
        TfrmOption Dialog(Application, F->SkinData(), F);
        Dialog.ShowModal();
    };
}
