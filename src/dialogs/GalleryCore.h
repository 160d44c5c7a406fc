// GalleryCore: the rules of the gallery window that need no window: the
// category tree's order and moves over the catalogue table, the tile grid's
// geometry, selection by click and by rubber band, reordering dragged tiles,
// the list handed to the editor and the texts the window shows. The window
// (win/ImageGalleryForm) and the tree (win/HySkinTreeView) call these.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "dialogs/GalleryStore.h"
#include "framework/runtime/Types.h"

namespace Gallery {

// ---------------------------------------------------------------------------
// Category tree over "Catalog.dat".

// The live categories whose parent is Parent (-1: the top level), by their
// position cell ascending (equal positions keep table order). Deleted rows
// are left out, and with them everything below them.
std::vector<Integer> ChildCategories(TDataTable* Catalog, Integer Parent);
// Is Category equal to Ancestor or inside its subtree (by the parent cells)?
bool IsInSubtree(TDataTable* Catalog, Integer Category, Integer Ancestor);
// The text a node shows: the name, plus "(" + count + ")" when the count is
// above 0.
String CategoryNodeText(const String& Name, Integer Count);

// The gallery's messages, composed in the user's language (LangTexts:
// Labelled, QuotedName ...). Whether to delete the category Name and its
// images; Count selected images and their files.
String DeleteCategoryQuestion(const String& Name);
String DeleteImagesQuestion(Integer Count);
// A delete could not remove Files now (another program holds them): they
// go once they can. The first ten are named, each on a line of its own.
String FilesNotDeletedMessage(const std::vector<String>& Files);
// The thumbnail slider's balloon: the size, Width x Height.
String ThumbnailSizeTitle(Integer Width, Integer Height);
// An image that could not be added, Refusal saying which and why (a picture
// refusal: the quoted name, a blank line, the cause).
String AddFailureMessage(const String& Refusal);
// The gallery's tables could not be written to Folder, for Cause.
String SaveFailureMessage(const String& Folder, const String& Cause);
// Adding stopped at FileName, which could not be stored for Cause, after
// Added of Count images.
String StoreFailureMessage(const String& FileName, const String& Cause, Integer Added, Integer Count);
// The cause of a store failure in Folder for Reason: the folder's name
// quoted, then why.
String StoreFailureCause(const String& Folder, const String& Reason);
// The catalogue CatalogFile could not be read: the gallery shows its first
// categories; the file was kept as KeptAs, or (KeptAs empty) no copy could be
// kept for Why and the file is not written over.
String CatalogUnreadMessage(const String& CatalogFile, const String& KeptAs, const String& Why);
// The gallery was not opened: the table FileName of its folder would not
// open, for Fault.
String TableNotOpenedMessage(const String& FileName, TFileFault Fault);
// The open gallery could not read or replace its table FileName, for Fault.
String TableRefusedMessage(const String& FileName, TFileFault Fault);
// The drop place over a node row from Top to Bottom at Y: 1 before (top
// third), 2 after (bottom third), 3 into.
Integer TreeDropMode(Integer Y, Integer Top, Integer Bottom);
// Moves category Src relative to Dest: mode 1 before it, 2 after it, 3 as its
// last child. Src's parent cell is set and the positions of the siblings it
// joins (and of those it left) are renumbered 0, 1, 2 ... Refused (false,
// nothing changes) when Dest lies in Src's subtree.
bool MoveCategory(TDataTable* Catalog, Integer Src, Integer Dest, Integer Mode);
// Renumbers the position cells of Parent's live children in their order.
void RenumberSiblings(TDataTable* Catalog, Integer Parent);
// Names from the top category down to Category, joined by JoinStr.
String CategoryPath(TDataTable* Catalog, Integer Category, const String& JoinStr);
// The top-level ancestor of Category (itself at the top level).
Integer RootCategory(TDataTable* Catalog, Integer Category);

// ---------------------------------------------------------------------------
// The stock pictures' import into a new gallery.

// One category of the clipart list still to import: the catalogue row it goes
// into (-1: a new child of the import's parent, named Name) and the files of
// its folder that row lacks.
struct TClipartStep {
    Integer Category = -1;
    String Name;
    std::vector<String> Files;
};
// What an import of List under the category Parent still has to do in Store,
// in the list's order. An import cut short (a full disk) is finished so: a
// category of the list is the child of Parent that bears its name; when that
// child was deleted, the user's word stands and nothing comes back; a live
// one gets only the files (FilesOf its folder, sorted) whose name and stored
// type no row of its table has.
std::vector<TClipartStep> ClipartImportSteps(TGalleryStore& Store, Integer Parent,
                                             const std::vector<TClipartCategory>& List,
                                             const std::function<std::vector<String>(const String& Folder)>& FilesOf);

// ---------------------------------------------------------------------------
// A notice said once in a session.

// Keeps what was said of each thing (a folder's backup, a damaged file): the
// same notice of the same thing again is not said until Forget says that
// what it told of is over (the write went through, the file read).
class TSaidOnce {
public:
    // Whether Text, of the thing Key, is to be said now.
    bool Tell(const String& Key, const String& Text);
    void Forget(const String& Key);

private:
    std::map<String, String> FSaid;
};

// ---------------------------------------------------------------------------
// Tile grid.

struct TThumbGeometry {
    Integer ThumbWidth = 0, ThumbHeight = 0;      // thumbnail box
    Integer ImageWidth = 0, ImageHeight = 0;      // tile (caption strip at the bottom)
    Integer DisplayWidth = 0, DisplayHeight = 0;  // cell pitch
};
constexpr Integer CaptionStrip = 20;
constexpr Integer GridMargin = 12;
constexpr Integer MinThumbSize = 60;
constexpr Integer MaxThumbSize = 200;
constexpr Integer DefaultThumbSize = 110;
// The geometry for the slider value W (height W * 3 div 4).
TThumbGeometry ThumbGeometry(Integer W);
// Columns in a tile area AreaWidth wide whose box starts at BoxLeft: at least 1.
Integer GridColumns(Integer AreaWidth, Integer BoxLeft, const TThumbGeometry& G);
// Tile Index's bounds with the view scrolled by ScrollPos.
TRect TileBounds(Integer Index, Integer Columns, const TThumbGeometry& G, Integer ScrollPos);
// Where the drop marker goes for a drop before (mode 1) or after (mode 2)
// tile Index.
TPoint DropMarkerPos(Integer Index, Integer Mode, Integer Columns, const TThumbGeometry& G, Integer ScrollPos);
// The drop mode over a tile: 1 in its left half, else 2.
inline Integer TileDropMode(Integer X, Integer TileWidth) { return X < TileWidth / 2 ? 1 : 2; }
// Does a rubber band Band pick the tile Tile (its caption strip left out)?
bool BandPicksTile(const TRect& Band, const TRect& Tile, const TThumbGeometry& G);
// Where to draw a thumbnail TW x TH inside a tile.
TPoint ThumbOrigin(Integer TW, Integer TH, const TThumbGeometry& G);
// The tiles of Count that a view ViewHeight high shows, whole or in part, at
// ScrollPos: from first to one past the last (an empty range when none).
std::pair<Integer, Integer> TilesInView(Integer Count, Integer Columns, const TThumbGeometry& G, Integer ScrollPos,
                                        Integer ViewHeight);
// The scroll position that brings tile Row into a view ViewHeight high, or
// -1 when it is in view already.
Integer ScrollToShow(Integer Row, Integer Columns, const TThumbGeometry& G, Integer ScrollPos, Integer ViewHeight);

// ---------------------------------------------------------------------------
// Selection in an image table (cell 9 selected; the table's RowIndex is the
// current row, -1 none).

std::vector<Integer> SelectedRows(TDataTable* T);
// -1 selects every row, -2 clears them all (and no current row), n selects
// row n alone and makes it current; Invert flips every row instead.
void SelectImage(TDataTable* T, Integer Index, bool Invert);
// A left press on Row with the keys held.
void PressSelect(TDataTable* T, Integer Row, bool Ctrl, bool Shift);
// The row a key moves the current row to (Dir: 0 left, 1 right, 2 up,
// 3 down), or -1 when it does not move.
Integer NavigateTarget(Integer Current, Integer Count, Integer Columns, Integer Dir);

// The stored names of the selected rows, last selected first, each followed
// by "|".
String InsertFileList(TDataTable* T);

// Moves the selected rows (ascending positions Selected, the drag started on
// DragStart) to the drop before (mode 1) or after (mode 2) tile Over; returns
// the row that becomes current, or -1 when nothing moves.
Integer ReorderRows(TDataTable* T, const std::vector<Integer>& Selected, Integer DragStart, Integer Over,
                    Integer Mode);

// ---------------------------------------------------------------------------
// Texts and commands.

// Stored file paths joined for a file drop list: each followed by a NUL, the
// list closed by one more.
String FileDropList(const std::vector<String>& Paths);
// The file manager's parameters that open a folder with File selected; the
// path is quoted so that commas and spaces in it stay part of it.
String ShowInFolderParams(const String& File);
// Does a press at Y inside a tile hit its caption strip?
inline bool InCaptionStrip(Integer Y, const TThumbGeometry& G)
{
    return Y >= G.ImageHeight - CaptionStrip && Y < G.ImageHeight;
}

}  // namespace Gallery
