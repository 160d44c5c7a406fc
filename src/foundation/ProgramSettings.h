// ProgramSettings: the program's settings table ("Config.db", loaded by
// InitGlobals and saved at the exit) by group. Each function gives one
// group's accessor over that table; the rest of the program reads and writes
// its settings through them. The rows a group's owner reads by its own cell
// names are handed over whole (null before the table is loaded, or when a
// damaged table lacks the row).
#pragma once

#include "foundation/ConfigSettings.h"

// A save of the settings refused because the start could not read their
// file: it is not written over. Its message is the user's.
class ESettingsNotRead : public Exception, public TWordedForUser {
public:
    ESettingsNotRead();
};

// What the start says of a table file it could not open (UnreadStartFiles,
// ConfigUnread): the settings' notice, naming the file and why.
String StartFileNotReadText(const String& FileName, TFileFault Fault);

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

// The notice of a start that could not read the settings file: that it runs
// on the defaults and will not write over the file, the file's name and why.
// Empty when the file was read or made.
String NotReadText();
}  // namespace Settings
