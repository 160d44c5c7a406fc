// ProgramSettings: the program's settings table ("Config.db", loaded by
// InitGlobals and saved at the exit) by group. Each function gives one
// group's accessor over that table; the rest of the program reads and writes
// its settings through them. The rows a group's owner reads by its own cell
// names are handed over whole (null before the table is loaded, or when a
// damaged table lacks the row).
#pragma once

#include <vector>

#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"

// A save of the settings refused because the start could not read their
// file: it is not written over. Its message is the user's.
class ESettingsNotRead : public Exception, public TWordedForUser {
public:
    ESettingsNotRead();
};

// What the start says of the table files it could not take as they were
// (UnreadStartFiles), in one notice: under one heading for each kind met
// (not opened, damaged and kept aside, damaged with no copy kept), that the
// program runs on their defaults and whether it will write over them, then
// each file by what it holds, its name and why (the system's reason, where
// its copy is, why no copy could be kept). Empty for none.
String StartFilesNotReadText(const std::vector<TUnreadStartFile>& Files);

namespace Settings {
// False before InitGlobals loads the table (a window a test builds alone).
bool Loaded();

// The groups of the editor's row, the watermark and the capture.
TNewPictureSettings NewPicture();
TEditorChoices Editor();
TToolChoices Tools();
TMainWindowPlaces Places();
TDocumentChoices Documents();
TStoredWatermark Watermark();
TCaptureSettings Capture();
// The program's own choices kept in the table's properties.
TProgramChoices Program();

// The rows handed whole to the owners that read them.
TRow* EditorRow();
TRow* ObjectsRow();
TRow* WatermarkRow();
TRow* PrintRow();
TRow* GalleryRow();
// The table itself, for the parts that read several rows of it (the frames
// dialog, the message service's notices); null before it is loaded.
TDataTable* Table();

// Writes the table to its file now (false before it is loaded). Raises
// ESettingsNotRead when the start could not read the file (ConfigUnread).
bool Save();
}  // namespace Settings
