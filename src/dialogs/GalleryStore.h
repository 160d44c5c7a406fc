// GalleryStore: the files of the image gallery's folder and the tables
// around it. The folder holds the category table "Catalog.dat", one image
// table per category ("0.dat", "1.dat" ...), the stored images in "Files\"
// and the daily backup "Backup.db". Another program of the same maker reads
// and writes the same folder, so the cell layouts below are fixed.
//
// Portable: decoding and writing pictures and the lock between processes are
// asked of a TGalleryPlatform (win/GalleryPlatform gives the real one).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/HyDataTable.h"
#include "foundation/HyFileUtils_ImageInfo.h"

class TCustomBitmap32;

namespace Gallery {

// Cells of a "Catalog.dat" row (one row per category; the row index is the
// category index and rows are never removed).
enum TCategoryCell : Integer {
    ccPosition = 0,   // position among its siblings, ascending
    ccParent = 1,     // parent category index, -1 at the top level
    ccName = 2,       // escaped column
    ccKind = 3,       // node kind, always 0 here
    ccDeleted = 4,
    ccCount = 5,      // images in the category as last counted
    ccExpanded = 6,
    ccProtected = 9,  // cannot be deleted
    ccNodeName = 10,  // the node's name again, in a tree's rows of more cells
};
constexpr Integer CategoryCellCount = 10;
// "Catalog.dat" properties.
constexpr Integer CatalogPropShown = 0;   // category shown last
constexpr Integer CatalogPropLastId = 3;  // last item id handed out

// Cells of an image table row (one row per image, in display order).
enum TImageCell : Integer {
    icName = 0,         // display name, escaped column
    icType = 1,         // TImageFormat ordinal 0..3
    icSize = 2,         // stored file's size in bytes
    icAdded = 4,        // TDateTime as decimal text
    icWritten = 5,      // TDateTime as decimal text
    icFile = 6,         // stored file name in "Files\", escaped column
    icThumbW = 7,
    icThumbH = 8,
    icSelected = 9,     // window state, cleared on load
    icHot = 10,         // window state, cleared on load
    icId = 11,          // item id
    icThumbFailed = 12,
    icOpened = 13,      // window state, cleared on load
    icWidth = 14,
    icHeight = 15,
};
constexpr Integer ImageCellCount = 16;
// Image table properties.
constexpr Integer ImagePropDatesConverted = 5;
constexpr Integer ImagePropNeedsSort = 6;

// A category name is 1 to 30 characters.
constexpr Integer MaxCategoryNameLength = 30;
bool IsValidCategoryName(const String& Name);

// The stored file name of an item: id + "." + the type's extension ("bmp",
// "png", "jpg", "gif").
String StoredFileName(Integer ItemId, TImageFormat Type);
// The type an added file is stored as: BMP, PNG, JPEG and GIF stay, any
// other kind becomes PNG.
TImageFormat StoredTypeOf(const String& SourceFileName);
// Capture output format (settings row 7 cell 1): 0 JPEG, 1 PNG, 2 GIF, 3 BMP.
TImageFormat CaptureStoredType(Integer ConfigCode);

// Time cells are written with "." whatever the locale (a "," would split the
// cell); both separators are read. Unreadable text reads as Fallback.
String DateTimeCellText(TDateTime Value);
TDateTime DateTimeCellValue(const String& Text, TDateTime Fallback);

// Sort keys of the image list (settings row 6 cell 3): 0 added, 1 modified,
// 2 type, 3 pixel area, 4 file size; ties by item id, always ascending.
Integer CompareImageRows(TRow* A, TRow* B, Integer Key, bool Ascending);
// Sorts Table by that comparison and clears its needs-sorting flag.
void SortImageTable(TDataTable* Table, Integer Key, bool Ascending);

// What the store needs of the platform.
class TGalleryPlatform {
public:
    virtual ~TGalleryPlatform() = default;
    // The picture of a file; null or empty when it cannot be decoded.
    virtual std::unique_ptr<TCustomBitmap32> DecodeImage(const String& FileName) = 0;
    // The same with the decoder's status, which says why nothing came; the
    // default knows only whether a picture came (and calls it damaged if not).
    virtual std::unique_ptr<TCustomBitmap32> DecodeImageWithStatus(const String& FileName, TImageLoadStatus& Status);
    // Writes Bitmap as Type: BMP 24 bits, PNG without alpha, JPEG quality 90,
    // GIF. Raises on failure.
    virtual void WriteImage(TCustomBitmap32* Bitmap, const String& FileName, TImageFormat Type) = 0;
    // Holds a lock that every process writing the item id counter of Folder
    // takes; released when the result goes. Null when none can be had (the
    // store goes on: a lost lock must not stop the user adding images).
    virtual std::shared_ptr<void> LockIdCounter(const String& Folder) = 0;
    // Language text (Group, Index); the default asks the program's table.
    virtual String LangText(Integer Group, Integer Index);
};

// One opened gallery folder: the catalogue, the image tables loaded so far and
// the item id index. The gallery window owns one while it exists.
class TGalleryStore {
public:
    // Folder ends with "\". Nothing is read until Open.
    TGalleryStore(const String& Folder, TGalleryPlatform& Platform);
    ~TGalleryStore();
    TGalleryStore(const TGalleryStore&) = delete;
    TGalleryStore& operator=(const TGalleryStore&) = delete;

    const String& Folder() const { return FFolder; }
    String FilesFolder() const { return FFolder + u"Files\\"; }
    String CatalogFileName() const { return FFolder + u"Catalog.dat"; }
    String ImageTableFileName(Integer Category) const;
    String BackupFileName() const { return FFolder + u"Backup.db"; }

    // Creates the folder and "Files\" when missing (true: the folder was new,
    // so the cliparts are to be imported), loads "Catalog.dat" and replaces an
    // empty one by the default catalogue (5 categories, row 1 shown first),
    // kept for the next Save when the folder refuses it. A default catalogue
    // over a folder that holds image tables or stored files (its catalogue
    // damaged or gone) hands out no item id of theirs, and no new category
    // takes the index of a table there (KeepNewCategoryClear).
    bool Open();
    // Whether Open found "Catalog.dat" damaged (a 0-byte one too: the
    // program never writes one), where the file was kept aside (empty when
    // no copy could be kept), and then why not (the system's reason, or that
    // the folder takes no new file, in the user's words).
    struct TCatalogDamage {
        bool Damaged = false;
        String KeptAs, Why;
    };
    const TCatalogDamage& CatalogDamage() const { return FCatalogDamage; }
    TDataTable* Catalog() const { return FCatalog.get(); }
    Integer CategoryCount() const;
    // Property 0 when it names a live category, else the first live one (-1
    // when there is none).
    Integer ShownCategory() const;
    void SetShownCategory(Integer Category);
    bool IsLiveCategory(Integer Category) const;
    // Appends the row of a new category (position, parent, name, kind), the
    // one road by which categories come (the tree's new nodes too): while the
    // folder holds the table file of the index the row would take (a
    // catalogue lost or restored from an older backup), that index keeps a
    // deleted row, never opened, so that the new category does not show that
    // table's pictures nor delete them with itself. Its image table is
    // written at the next Save. Returns its index.
    Integer AppendCategory(const String& Name, Integer Parent, Integer Position, Integer Kind = 0);
    // The same for a name and parent checked first: -1 (nothing added) for
    // an invalid name or parent.
    Integer AddCategory(const String& Name, Integer Parent, Integer Position);
    // Takes back Category, added last and holding no image: its row, its
    // table and the table's file go, as if it had never been added. False
    // (nothing changes) for any other category: rows are never taken out
    // from under later ones.
    bool TakeBackCategory(Integer Category);

    // The image table of a category, loaded on first use: cells 9, 10 and 13
    // cleared, dates of an old table converted, its rows entered into the item
    // id index. Null for an index outside the catalogue.
    TDataTable* ImageTable(Integer Category);
    bool IsImageTableLoaded(Integer Category) const;
    // Every loaded image table with its category index, in index order.
    void ForEachLoadedTable(const std::function<void(Integer Category, TDataTable* Table)>& Proc) const;

    // The item id index: item id -> category (-1 when unknown).
    Integer CategoryOfItem(Integer ItemId) const;
    void SetItemCategory(Integer ItemId, Integer Category);
    void ForgetItem(Integer ItemId);

    // Hands out the next item id: the counter is re-read from "Catalog.dat"
    // under the id lock (another program may have taken ids meanwhile), the
    // larger of it and ours is increased past every id whose stored file
    // Files\ holds, and "Catalog.dat" is saved at once. A counter at the
    // highest id starts again past the highest id Files\ and the tables
    // hold now (the files that took the numbers may have gone); when that is
    // the highest id, EItemIdsUsedUp is raised, naming the file that holds
    // it, and nothing changes.
    Integer NextItemId();
    // Whether Files\ holds a stored picture (or its sidecar) of the id.
    bool StoredIdTaken(Integer Id) const;

    // Adds the picture file SourceFile to Category (-1: the shown one) at
    // position ToIndex (-1: appended); returns the item id, or -1 when it does
    // not decode or has a zero side (nothing changes then). The stored file's
    // path is LastCreatedFile() afterwards. The sidecar is not copied here.
    // Until the row naming the stored file is saved, the add's marker
    // (UnfinishedAddMarker) lies beside it; a failed add takes both away.
    Integer CreateImageData(const String& SourceFile, Integer Category = -1, Integer ToIndex = -1);
    const String& LastCreatedFile() const { return FLastCreatedFile; }
    // The decoder's status of the file CreateImageData last tried: why it
    // gave no picture (a picture's when it was not the picture that failed).
    const TImageLoadStatus& LastDecodeStatus() const { return FLastDecodeStatus; }
    // Copies SourceFile's document file (SidecarName) beside the stored file when it exists.
    void CopySidecar(const String& SourceFile, const String& StoredFile) const;

    // A captured picture: stored as Type at the top of the shown category
    // (display name the capture time text Name); returns the item id.
    Integer AddCapturedImage(TCustomBitmap32* Bitmap, TImageFormat Type, const String& Name);

    // The stored file of a row (FilesFolder + cell 6).
    String StoredPath(TRow* Row) const;

    // Writes "Catalog.dat" and every loaded image table as one set: all of
    // them or (when any write fails, which raises) none. The item id counter
    // written is never below the one on disk, which the other program may
    // have raised meanwhile. A table another program took since it was read
    // fails the save as ETableNotOpened, naming it. Then the files that
    // deletes of this store could not remove are tried again, the tables on
    // disk now naming what the window shows.
    void Save();

    // Deletes the stored file Stored (a name in Files\) and its sidecar, for
    // a row taken out. What the system will not delete now (another program
    // holds it) is marked (UnfinishedDeleteMarker) for RemoveUnnamedFiles,
    // which deletes it once it can; returned by its full path, to be said.
    std::vector<String> DeleteStoredFile(const String& Stored);

    // Deletes what an add or a delete of this program left in Files\: a
    // stored file that no image table names, with its sidecar and marker,
    // when its add marker was written before WrittenBefore (the program
    // ended between the file and its row; another add may be under way) or
    // it has a delete's marker (the file was held when its row went). A
    // marked file that a table names stays and loses its marker; a marker
    // whose file will not go yet stays for the next try. A file without a
    // marker is never deleted, whatever names it: after a catalogue is lost
    // or an older one restored, nothing names the user's pictures. Nothing
    // at all goes when a table of the folder does not read, as its files
    // would look unnamed. The number of files deleted.
    Integer RemoveUnnamedFiles(TDateTime WrittenBefore);
    // Deletes the temporaries that saves of the folder's tables and stored
    // files leave when the program ends midway (a copy of a large photo takes
    // megabytes), last written before WrittenBefore (the other program may
    // be saving). An old table set aside whose replacement never came stays.
    // The number of files deleted.
    Integer RemoveLeftoverTemporaries(TDateTime WrittenBefore);

private:
    // Save's writes, under the id lock.
    void WriteTables();
    void CreateDefaultCatalog();
    // A category row of the catalogue's layout, not yet appended.
    std::unique_ptr<TRow> NewCategoryRow(const String& Name, Integer Parent, Integer Position, bool Deleted) const;
    // Before a category row is appended: see AppendCategory.
    void KeepNewCategoryClear();
    // Starts the new catalogue's item id counter past every id the folder holds.
    void KeepClearOfOldTables();
    // The highest item id that a stored file in Files\ (a picture or its
    // sidecar) or a row of an image table (on disk or loaded) holds, 0 for
    // none; Holder is then the file's path (the row's stored file).
    Integer HighestHeldId(String& Holder) const;
    // RemoveUnnamedFiles for the markers of adds written before AddsBefore
    // (none when Adds is false) and of deletes.
    Integer RemoveMarkedFiles(bool Adds, TDateTime AddsBefore);
    // The item id counter of "Catalog.dat" as on disk (0 when none).
    Integer CounterOnDisk() const;
    std::unique_ptr<TDataTable> LoadImageTable(Integer Category);
    std::unique_ptr<TRow> NewImageRow(TDataTable* Table, const String& Name, TImageFormat Type, Integer Id,
                                      const String& Stored, TCustomBitmap32& Bitmap, const String& Dest) const;
    // Inserts Row (naming the stored file Dest) at Index of Category's table and
    // saves the table (and the catalogue when SaveCatalog). When a save fails
    // the row is taken out again and Dest deleted before the error goes on.
    void AddImageRow(Integer Category, std::unique_ptr<TRow> Row, Integer Index, const String& Dest,
                     bool SaveCatalog);

    String FFolder;
    TGalleryPlatform& FPlatform;
    std::unique_ptr<TDataTable> FCatalog;
    std::map<Integer, std::unique_ptr<TDataTable>> FTables;
    std::map<Integer, Integer> FItemIndex;
    String FLastCreatedFile;
    TImageLoadStatus FLastDecodeStatus;
    TCatalogDamage FCatalogDamage;
    // A delete's marker may lie in Files\ (one was written, or the opening
    // left one): each Save tries them again.
    bool FDeletesPending = false;
};

// The marker an add keeps beside the stored file it writes until the row
// naming that file is saved: StoredFile + ".adding".
String UnfinishedAddMarker(const String& StoredFile);
// The marker a delete leaves beside a stored file (or beside the name of one
// whose sidecar stays) that the system would not delete when its row went:
// StoredFile + ".deleting".
String UnfinishedDeleteMarker(const String& StoredFile);

// An add refused because a stored file or a row holds the highest id (a
// file of that number put in the folder): worded for the user, naming it.
class EItemIdsUsedUp : public Exception, public TWordedForUser {
public:
    explicit EItemIdsUsedUp(const String& Message) : Exception(Message) {}
};

// A table of the gallery's folder that the system would not open for
// reading (another program holds it, no right to it). The gallery then
// opens not at all, rather than without it: nothing is written over it.
// An open gallery's read or write of a table that another program took
// meanwhile fails so too, naming the table rather than the folder.
class ETableNotOpened : public EFileStreamError {
public:
    ETableNotOpened(const String& FileName, TFileFault Fault);
    const String& FileName() const { return FFileName; }

private:
    String FFileName;
};
// Throws ETableNotOpened for the first table of Folder (its catalogue, then
// its categories' tables) that is there but does not open for reading: all
// of them are read as the gallery opens (the backup, the sweep of unnamed
// files, the category shown). Nothing is read or written.
void CheckTablesOpen(const String& Folder);
// The file a failed read or write of the gallery's folder names to the user:
// the table another program holds (ETableNotOpened), else the folder.
String FailedGalleryFile(const std::exception& E, const String& Folder);

// A new "Catalog.dat"-layout table (escaped column 2) and image table
// (escaped columns 0 and 6), empty, default IO mode, no check bytes.
std::unique_ptr<TDataTable> NewCatalogTable();
std::unique_ptr<TDataTable> NewImageTable();

// Does "Catalog.dat" of Folder exist (capture delivery acts only then)?
bool CatalogExists(const String& Folder);

// The daily backup: every "*.dat" of Folder into Folder + "Backup.db".
// False (nothing written) when the folder does not exist.
bool WriteGalleryBackup(const String& Folder);
// Unpacks Folder + "Backup.db" into Folder; tables in the pack replace those
// of the same name, all together or (when any write fails, which raises) none.
// False when there is no backup or it does not read.
bool RestoreGalleryBackup(const String& Folder);

// The clipart import list: DataFolder + "Media\Cliparts\IEStamp.db", rows of
// (subfolder, category name). EnsureClipartList writes the three default rows
// when it is empty.
void EnsureClipartList(const String& ClipartsFolder, TGalleryPlatform& Platform);
namespace ClipartCell {
constexpr Integer Folder = 0, Name = 1;
}
// The categories the list names, in its order: the category's name (cell 1)
// and its pictures' folder, ClipartsFolder + cell 0 + "\". A row of fewer
// than two cells, or whose cell 0 is not the name of a folder right inside
// ClipartsFolder (empty, a path, "." or ".."), is passed over: the list
// names nothing outside the cliparts.
struct TClipartCategory {
    String Name, Folder;
};
std::vector<TClipartCategory> ReadClipartList(const String& ClipartsFolder);

}  // namespace Gallery
