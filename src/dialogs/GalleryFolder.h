// GalleryFolder: where the gallery lives. The folder is recorded in cell 14
// of this product's row of the shared table "Share6.db" (and its copy in
// memory); the set-up dialog suggests one and prepares the cliparts that a new
// gallery imports.
#pragma once

#include <functional>

#include "framework/runtime/Classes.h"

namespace Gallery {

class TGalleryPlatform;

// The gallery folder in memory ("" when none), always ending with "\".
String GalleryFolder();
// Sets it in memory only (the shared row on disk is left as it is).
void SetGalleryFolderInMemory(const String& Folder);
// Sets it in memory and in "Share6.db".
void StoreGalleryFolder(const String& Folder);
// Is there a gallery: a folder is recorded and exists.
bool GalleryFolderUsable();

// The set-up dialog's word when its folder field is empty: the field's
// label as a sentence of the user's language; when the row cannot hold the
// folder: the label and the folder's name quoted.
String EmptyFolderMessage();
String UnstorableFolderMessage(const String& Folder);
// The recorded gallery folder Folder cannot be found: said before another
// is offered, with the choice of keeping it.
String FolderGoneMessage(const String& Folder);

// Can the shared row hold Folder? Its cells are not escaped, so a "," or "|"
// would split the row for every program reading it.
bool IsStorableGalleryFolder(const String& Folder);

// The suggested folder: the first of the drives D to H whose root exists and
// that is not the system folder's drive, else C; then "\" + Name + "\".
String SuggestGalleryFolder(const String& SystemFolder, const std::function<bool(Char Drive)>& RootExists,
                            const String& Name);

// Once per machine: when ClipartsFolder (DataFolder + "Media\Cliparts\") does
// not exist, creates it, unpacks PackFile (ProgramFolder + "Media\Cliparts.dat")
// into DataFolder when there is one, and gives "IEStamp.db" its default rows
// when empty. False when the folder existed already (nothing touched).
// The stock pictures' import into a new gallery at Folder is under way or
// was cut short (a full disk): kept in the settings, and written at once, so
// that the next opening finishes it.
bool StockImportUnfinished(const String& Folder);
void SetStockImportUnfinished(const String& Folder, bool Unfinished);

bool PrepareCliparts(const String& DataFolder, const String& PackFile, TGalleryPlatform& Platform);

}  // namespace Gallery
