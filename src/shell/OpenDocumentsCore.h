// OpenDocumentsCore: the rules of the open-documents table "OpenFile.db"
// that need no window: its rows and their untitled names, which row is live,
// what a stash writes, which dropped files pass,
// and the rules of saving (the name's extension, names already open, when
// the JPEG and BMP options are asked, who hears of a save).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/HyDataTable.h"
#include "framework/runtime/FileIdentity.h"
#include "shell/OpenFileCells.h"

// The tool a new row starts with (the selection-free pointer tool's ordinal).
constexpr Integer OpenFileNewRowTool = 2;

// The untitled name not yet used by a row: Base, a blank when the language
// column is not 0 (Chinese runs the number on), and the lowest number from 1.
String UntitledName(const TDataTable& Table, const String& Base, Integer LangColumn);

// Finds the row of Name's file or inserts a new one at the top: 20 cells,
// the name, for an untitled image the new mark and the default size
// NewW x NewH, the starting tool, empty undo and action tables. The row
// becomes the current one (cell 17 on it alone, the table's row index).
struct TRegisteredRow {
    Integer Index;
    bool Added;
};
TRegisteredRow RegisterOpenFileRow(TDataTable& Table, const String& Name, bool Untitled, Integer NewW, Integer NewH,
                                   const TFileIdentity& Identity = SystemFileIdentity());
// The row of Name's file: its name as text ignoring case, else the first row
// whose name Identity (the system's unless told) finds to be the same file;
// -1 when none.
Integer FindOpenFileRow(const TDataTable& Table, const String& Name,
                        const TFileIdentity& Identity = SystemFileIdentity());

// What the stash keeps of the live document's view in its row. The scale is
// written with "." whatever the user's decimal separator: the table is read
// back on machines with other settings.
struct TDocumentView {
    Single Scale;
    Integer CenterX, CenterY;
    bool AntiAlias;
    Integer UndoIndex;
};
void StashViewCells(TRow& Row, const TDocumentView& View);
// The stored scale; false when the cell is empty or not a number above 0.
bool StoredScale(const TRow& Row, Single& Scale);


// The dropped names the open takes: the picture kinds the program reads by
// extension, without regard to case, in the order dropped.
std::vector<String> AcceptedDroppedFiles(const std::vector<String>& Names);

// The status bar's size labels: "W × H", and the bit depth read from the
// file as "24b" ("32b" for a negative depth, nothing for 0).
String ImageSizeText(Integer W, Integer H);
String ImageBitsText(Integer Depth);

// After a close of row Closed (no longer in the table of Count rows): the row
// that becomes live, its right-hand neighbour or the new last row.
Integer NextLiveRowAfterClose(Integer Closed, Integer Count);

// ---- Saving.
// The name with the extension of the save dialog's filter (1 JPEG, 2 PNG,
// 3 GIF, 4 BMP) replacing its own or appended; an unknown index keeps it.
// A name typed with the extension of a format written here (.jpg, .jpe,
// .jpeg, .png, .gif, .bmp) stays as typed: its format is the one meant,
// whatever type the dialog was left at.
String SaveAsFileName(const String& Name, Integer FilterIndex);
// The refusal of a save under a name some row already holds (the live one too).
String SaveAsOpenRefusal(const String& Name, const String& Text174, const String& Text175);
// Whether to save the changes to the document Name; whether to delete the
// picture Name with its document file. In the user's language (LangTexts).
String SaveChangesQuestion(const String& Name);
String DeleteDocumentQuestion(const String& Name);
// A save that failed: the headline, the file's name quoted and the cause
// (FileMessage), in the user's language. The headline says what is on the
// disk: the file as it was, or, when there was no file by that name before
// the save (a new name), that nothing was written.
String PictureNotSavedText(const String& FileName, const String& Cause, bool FileWasThere = true);
// How the JPEG options are settled before a JPEG save.
enum class TJpgOptionsStep : Byte {
    Quality90,  // the settings skip the dialog: step 9
    Stored,     // the picture keeps the options stored with it
    Ask,        // the options dialog
};
TJpgOptionsStep DecideJpgOptions(bool SkipDialog, bool SameOnNext);
// Whether the BMP depth is asked: always for a save under a new name, and for
// a picture whose depth was not read from a BMP; else it is saved again at
// its loaded depth.
bool BmpOptionsAsked(bool Always, Integer LoadedDepth);

// Who hears of a save (message 0x41E).
constexpr std::uint32_t WM_FILESAVED = 0x41E;
enum class TSaveNotice : Byte {
    None,
    Gallery,  // this program's gallery window: the file is in its folder (by any names of both)
    Caller,   // the main window of the program that started the editor
};
TSaveNotice DecideSaveNotice(Integer CalledAppId, bool GalleryWindowExists, const String& GalleryFolder,
                             const String& FileName);
// The Share6.db row of a calling program: "Gallery" (1), "Trivane" (2), else empty.
String CallerShareRowName(Integer CalledAppId);
// A window handle stored as a decimal number; 0 when the text is not one.
std::uintptr_t StoredWindowHandle(const String& Text);
