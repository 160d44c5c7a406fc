// SettingsDialogs: the main window's settings command and the edit menu's
// save and load selection commands meet their dialogs.
#pragma once

class TEditorCommands;
class TMainWindowServices;
class TOpenDocuments;
class TToolPanels;
class TsfSkinData;

// What the settings and selection dialogs ask of the main window.
class TSettingsDialogsHost {
public:
    virtual TsfSkinData* SkinData() const = 0;
    // What the options dialog asks of the window.
    virtual TMainWindowServices& Services() = 0;
    // The commands the dialogs answer.
    virtual TEditorCommands& Commands() = 0;
    virtual TOpenDocuments& Documents() = 0;
    // A loaded selection leaves the rectangle selection tool active.
    virtual TToolPanels& ToolPanels() = 0;
    virtual void AfterModalDialog() = 0;

protected:
    ~TSettingsDialogsHost() = default;
};

void BindSettingsDialogs(TSettingsDialogsHost& Host);
