// SettingsDialogs: the main window's settings command and the edit menu's
// save and load selection commands meet their dialogs.
#pragma once

#include "shell/win/MainGroupHost.h"

class TEditorCommands;

// What the settings and selection dialogs ask of the main window.
class TSettingsDialogsHost : public TMainGroupHost {
public:
    // The commands the dialogs answer.
    virtual TEditorCommands& Commands() = 0;

protected:
    ~TSettingsDialogsHost() = default;
};

void BindSettingsDialogs(TSettingsDialogsHost& Host);
