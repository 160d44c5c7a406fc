// SettingsDialogs: the main window's settings command and the edit menu's
// save and load selection commands meet their dialogs.
#pragma once

class TfrmZezavEzazer;

void BindSettingsDialogs(TfrmZezavEzazer& Form);
