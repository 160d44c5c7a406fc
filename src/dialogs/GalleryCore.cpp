/*
 * Works out, on table rows and plain numbers, what the gallery shows and how it changes. A
 * category is its row index in the catalogue and its parent cell links it upward, so tree walks
 * climb by row number under a step limit, and a move rewrites parent and position cells. The tile
 * functions take their sizes from ThumbGeometry, and TileBounds turns an index into a rectangle
 * for the view and scroll calculations. Selection is kept in the image table itself, as one cell
 * per row plus the table's RowIndex, which the click rules read and change.
 */
#include "dialogs/GalleryCore.h"

#include <algorithm>

#include "foundation/FailureCause.h"
#include "foundation/Global.h"
#include "foundation/HyFileUtils.h"
#include "foundation/HyStrUtils.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

namespace Gallery {

namespace {

// Gives null for a missing table or an index outside it, such as the parent -1 of a top category;
// the climbing loops take that as their end.
TRow* CatRow(TDataTable* Catalog, Integer Index)
{
    if (!Catalog || Index < 0 || Index >= Catalog->ItemCount()) return nullptr;
    return Catalog->GetItem(Index);
}

// A cell's number; text that is not one (a damaged table) reads as Fallback.
Integer CellInt(TRow* Row, Integer Cell, Integer Fallback = 0)
{
    if (!Row || Cell >= Row->ItemCount()) return Fallback;
    const String S = Row->GetItem(Cell)->Text();
    // An empty cell reads as 0 whatever Fallback is; Fallback serves a missing cell or text that
    // is not a number.
    if (S.empty()) return 0;
    return StrToIntDef(S, Fallback);
}

bool CellBool(TRow* Row, Integer Cell)
{
    if (!Row || Cell >= Row->ItemCount()) return false;
    return Row->GetItem(Cell)->AsBool();
}

void SetCellInt(TRow* Row, Integer Cell, Integer Value)
{
    while (Row->ItemCount() <= Cell) Row->AddItem(String());
    // With Value + 1 as the fallback, an unreadable cell differs from Value and is written. A cell
    // that already reads as Value is left untouched.
    if (CellInt(Row, Cell, Value + 1) != Value) Row->GetItem(Cell)->SetValue(Value);
}

void SetCellBool(TRow* Row, Integer Cell, bool Value)
{
    while (Row->ItemCount() <= Cell) Row->AddItem(String());
    // An empty cell is written even when Value is false, so that it holds an explicit value
    // afterwards.
    if (Row->GetItem(Cell)->Text().empty() || Row->GetItem(Cell)->AsBool() != Value)
        Row->GetItem(Cell)->SetAsBool(Value);
}

}  // namespace

std::vector<Integer> ChildCategories(TDataTable* Catalog, Integer Parent)
{
    std::vector<Integer> Result;
    if (!Catalog) return Result;
    for (Integer I = 0; I < Catalog->ItemCount(); ++I) {
        TRow* R = Catalog->GetItem(I);
        if (I == Parent) continue;  // a row naming itself as parent would loop
        // The fallback -2 keeps a row without a readable parent out of the top level, whose parent
        // is -1.
        if (CellInt(R, ccParent, -2) == Parent && !CellBool(R, ccDeleted)) Result.push_back(I);
    }
    // The sort must be stable: rows with equal positions stay in table order, and RenumberSiblings
    // then fixes that order in the cells.
    std::stable_sort(Result.begin(), Result.end(), [&](Integer A, Integer B) {
        return CellInt(Catalog->GetItem(A), ccPosition) < CellInt(Catalog->GetItem(B), ccPosition);
    });
    return Result;
}

bool IsInSubtree(TDataTable* Catalog, Integer Category, Integer Ancestor)
{
    // Walk up the parent cells; the step limit stops a damaged table's cycle.
    Integer C = Category;
    for (Integer Steps = 0; C >= 0 && Steps <= (Catalog ? Catalog->ItemCount() : 0); ++Steps) {
        // Tested before the row is looked up, so a category counts as part of its own subtree.
        // MoveCategory relies on this to refuse a drop onto itself.
        if (C == Ancestor) return true;
        TRow* R = CatRow(Catalog, C);
        if (!R) return false;
        C = CellInt(R, ccParent, -1);
    }
    return false;
}

String CategoryNodeText(const String& Name, Integer Count)
{
    if (Count <= 0) return Name;
    // The English tree has kept its count close to the name.
    return LangColumn == 0 ? Counted(Name, Count) : Name + u"(" + IntToStr(Count) + u")";
}

String DeleteCategoryQuestion(const String& Name)
{
    return NameInText(GetLangText(CommonText::DeleteCategoryQuestion), Name,
                      GetLangText(CommonText::DeleteCategoryQuestionEnd));
}

String FilesNotDeletedMessage(const std::vector<String>& Files)
{
    // Twelve files give ten quoted names and a closing ellipsis line; ten files give ten names and
    // no ellipsis.
    constexpr size_t Named = 10;
    String Text = GetLangText(GalleryText::FilesNotDeletedYet) + u"\n";
    for (size_t I = 0; I < Files.size() && I < Named; ++I) Text += u"\n" + QuotedName(Files[I]);
    if (Files.size() > Named) Text += u"\n" + Ellipsis();
    return Text;
}

String DeleteImagesQuestion(Integer Count) { return Counted(GetLangText(GalleryText::DeleteSelectedImages), Count); }

String ThumbnailSizeTitle(Integer Width, Integer Height)
{
    return Labelled(GetLangText(GalleryText::ThumbnailSize), IntToStr(Width) + u" \u00d7 " + IntToStr(Height));
}

String AddFailureMessage(const String& Refusal)
{
    return JoinWords(Labelled(GetLangText(CommonText::Error), GetLangText(GalleryText::CouldNotAddImage)), Refusal);
}

String SaveFailureMessage(const String& Folder, const String& Cause)
{
    return Labelled(GetLangText(CommonText::Error), QuotedName(Folder)) + u"\n\n" + Cause;
}

String StoreFailureCause(const String& Folder, const String& Reason) { return Labelled(QuotedName(Folder), Reason); }

String StoreFailureMessage(const String& FileName, const String& Cause, Integer Added, Integer Count)
{
    return AddFailureMessage(QuotedName(FileName)) + u"\n\n" + Cause + u"\n\n" +
           Format(GetLangText(GalleryText::AddingStopped), {Added, Count});
}

String CatalogUnreadMessage(const String& CatalogFile, const String& KeptAs, const String& Why)
{
    // Why is shown just when no copy could be kept; otherwise the text names the copy instead.
    const String Cause = KeptAs.empty() ? Format(GetLangText(GalleryText::DamagedFileNotKept), {Why})
                                        : Format(GetLangText(GalleryText::DamagedFileKeptAs), {KeptAs});
    return FileMessage(GetLangText(GalleryText::CategoriesUnread), CatalogFile, Cause);
}

String TableNotOpenedMessage(const String& FileName, TFileFault Fault)
{
    return FileMessage(GetLangText(GalleryText::GalleryNotOpened), FileName,
                       FileFaultCause(Fault, GetLangText(CommonText::FileNotOpened)));
}

String TableRefusedMessage(const String& FileName, TFileFault Fault)
{
    return SaveFailureMessage(FileName, FileFaultCause(Fault, GetLangText(CommonText::FileNotOpened)));
}

std::vector<TClipartStep> ClipartImportSteps(TGalleryStore& Store, Integer Parent,
                                             const std::vector<TClipartCategory>& List,
                                             const std::function<std::vector<String>(const String&)>& FilesOf)
{
    std::vector<TClipartStep> Steps;
    TDataTable* Catalog = Store.Catalog();
    for (const TClipartCategory& C : List) {
        TClipartStep Step;
        Step.Name = C.Name;
        bool Deleted = false;
        for (Integer I = 0; Catalog && I < Catalog->ItemCount(); ++I) {
            TRow* R = Catalog->GetItem(I);
            // Rows too short to have a name cell are passed over before the name is read.
            if (CellInt(R, ccParent, -2) != Parent || R->ItemCount() <= ccName || R->GetItem(ccName)->Text() != C.Name)
                continue;
            // A live one of the name before a deleted one: the user may have
            // deleted it and the import made it again.
            if (CellBool(R, ccDeleted)) {
                Deleted = true;
                continue;
            }
            Step.Category = I;
            break;
        }
        // Skipped before FilesOf is called, so the folder of a deleted category is not even
        // listed.
        if (Step.Category < 0 && Deleted) continue;
        std::vector<String> Files = FilesOf(C.Folder);
        std::sort(Files.begin(), Files.end());
        // A category still to be made has no table, so the loop below finds nothing there and
        // keeps all its files.
        TDataTable* Table = Step.Category >= 0 ? Store.ImageTable(Step.Category) : nullptr;
        for (const String& F : Files) {
            const String Name = ExtractFileBaseName(F);
            const Integer Type = StoredTypeOf(F);
            bool There = false;
            for (Integer I = 0; Table && I < Table->ItemCount() && !There; ++I) {
                TRow* R = Table->GetItem(I);
                There = R->ItemCount() > icType && R->GetItem(icName)->Text() == Name && CellInt(R, icType, -1) == Type;
            }
            if (!There) Step.Files.push_back(F);
        }
        // An existing category that lacks no file needs no step. A new one gets its step even with
        // an empty folder, so that the category itself is still made.
        if (Step.Category < 0 || !Step.Files.empty()) Steps.push_back(std::move(Step));
    }
    return Steps;
}

bool TSaidOnce::Tell(const String& Key, const String& Text)
{
    auto It = FSaid.find(Key);
    // Just the last text of a key is remembered: the texts A, B, A for one key are said three
    // times, while A, A is said once.
    if (It != FSaid.end() && It->second == Text) return false;
    FSaid[Key] = Text;
    return true;
}

void TSaidOnce::Forget(const String& Key) { FSaid.erase(Key); }

Integer TreeDropMode(Integer Y, Integer Top, Integer Bottom)
{
    // For a row from 0 to 20 a third is 6: Y 0 to 5 is before, 6 to 14 into, 15 and below after.
    // The remainder of the division goes to the middle zone.
    const Integer T = (Bottom - Top) / 3;
    if (Y < Top + T) return 1;
    if (Y > Bottom - T) return 2;
    return 3;
}

void RenumberSiblings(TDataTable* Catalog, Integer Parent)
{
    // The order is read in full before a position is written, so the writes cannot disturb it.
    // Deleted siblings are not in the list and keep their old positions.
    const std::vector<Integer> Kids = ChildCategories(Catalog, Parent);
    for (size_t I = 0; I < Kids.size(); ++I)
        SetCellInt(Catalog->GetItem(Kids[I]), ccPosition, static_cast<Integer>(I));
}

bool MoveCategory(TDataTable* Catalog, Integer Src, Integer Dest, Integer Mode)
{
    TRow* S = CatRow(Catalog, Src);
    TRow* D = CatRow(Catalog, Dest);
    if (!S || !D || Mode < 1 || Mode > 3) return false;
    // Also covers Src equal to Dest. Without this check a category could become its own ancestor,
    // and the whole branch would drop out of the tree.
    if (IsInSubtree(Catalog, Dest, Src)) return false;
    // Must be read before the parent cell is overwritten below, as the siblings left behind are
    // found by it.
    const Integer OldParent = CellInt(S, ccParent, -1);
    const Integer NewParent = Mode == 3 ? Dest : CellInt(D, ccParent, -1);
    std::vector<Integer> Kids = ChildCategories(Catalog, NewParent);
    // When Src moves among its own siblings it is already in the list and would otherwise stand
    // there twice.
    Kids.erase(std::remove(Kids.begin(), Kids.end(), Src), Kids.end());
    if (Mode == 3) {
        Kids.push_back(Src);
    } else {
        // With children A, B, C and A dropped after C, the list is B, C; the place found moves
        // past C and the result B, C, A is numbered 0, 1, 2. If Dest is not among the live
        // children, Src goes last.
        auto At = std::find(Kids.begin(), Kids.end(), Dest);
        if (Mode == 2 && At != Kids.end()) ++At;
        Kids.insert(At, Src);
    }
    SetCellInt(S, ccParent, NewParent);
    for (size_t I = 0; I < Kids.size(); ++I)
        SetCellInt(Catalog->GetItem(Kids[I]), ccPosition, static_cast<Integer>(I));
    // Within one parent the loop above has renumbered the siblings already.
    if (OldParent != NewParent) RenumberSiblings(Catalog, OldParent);
    return true;
}

String CategoryPath(TDataTable* Catalog, Integer Category, const String& JoinStr)
{
    TRow* R = CatRow(Catalog, Category);
    if (!R) return String();
    String Path = R->GetItem(ccName)->Text();
    Integer C = CellInt(R, ccParent, -1);
    // The path grows at its front while climbing. The step limit ends the climb when damaged
    // parent cells form a circle.
    for (Integer Steps = 0; C >= 0 && Steps < Catalog->ItemCount(); ++Steps) {
        TRow* P = CatRow(Catalog, C);
        if (!P) break;
        Path = P->GetItem(ccName)->Text() + JoinStr + Path;
        C = CellInt(P, ccParent, -1);
    }
    return Path;
}

Integer RootCategory(TDataTable* Catalog, Integer Category)
{
    Integer C = Category;
    for (Integer Steps = 0; Steps < (Catalog ? Catalog->ItemCount() : 0); ++Steps) {
        TRow* R = CatRow(Catalog, C);
        if (!R) return C;
        const Integer P = CellInt(R, ccParent, -1);
        // A parent that names no existing row counts as none, so such a category is its own root.
        if (P < 0 || !CatRow(Catalog, P)) return C;
        C = P;
    }
    return C;
}

// ---------------------------------------------------------------------------

TThumbGeometry ThumbGeometry(Integer W)
{
    TThumbGeometry G;
    // Rounds down: W 110 gives a box of 110 x 82, a tile of 125 x 113 and a pitch of 137 x 125.
    // Pitch less tile leaves a gap of 12 both ways, the same as GridMargin.
    const Integer H = W * 3 / 4;
    G.ThumbWidth = W;
    G.ThumbHeight = H;
    G.ImageWidth = W + 15;
    G.ImageHeight = H + 31;
    G.DisplayWidth = W + 27;
    G.DisplayHeight = H + 43;
    return G;
}

Integer GridColumns(Integer AreaWidth, Integer BoxLeft, const TThumbGeometry& G)
{
    // An unfilled geometry has a pitch of 0, which must not reach the division.
    if (G.DisplayWidth <= 0) return 1;
    return std::max<Integer>(1, (AreaWidth - BoxLeft - GridMargin) / G.DisplayWidth);
}

TRect TileBounds(Integer Index, Integer Columns, const TThumbGeometry& G, Integer ScrollPos)
{
    const Integer Cols = std::max<Integer>(1, Columns);
    // With W 110, four columns and no scrolling, tile 5 is in column 1 of row 1 and starts at 149,
    // 137.
    const Integer L = (Index % Cols) * G.DisplayWidth + GridMargin;
    const Integer T = (Index / Cols) * G.DisplayHeight + GridMargin - ScrollPos;
    return Rect(L, T, L + G.ImageWidth, T + G.ImageHeight);
}

TPoint DropMarkerPos(Integer Index, Integer Mode, Integer Columns, const TThumbGeometry& G, Integer ScrollPos)
{
    const Integer Cols = std::max<Integer>(1, Columns);
    const Integer Top = (Index / Cols) * G.DisplayHeight - ScrollPos + GridMargin;
    Integer Left;
    if (Mode == 1) {
        // Tiles start 12 into their cell, so 6 is the middle of the gap on the tile's left.
        Left = (Index % Cols) * G.DisplayWidth + 6;
    } else {
        // After the last tile of a row the marker stays on that row's right.
        const Integer Next = (Index + 1) % Cols;
        // In four columns a drop after tile 3 gives 4 * pitch + 6. Using Next there would put the
        // marker at the left edge of the same row, since Top still belongs to tile 3.
        Left = Next == 0 ? ((Index % Cols) + 1) * G.DisplayWidth + 6 : Next * G.DisplayWidth + 6;
    }
    return Point(Left, Top);
}

bool BandPicksTile(const TRect& Band, const TRect& Tile, const TThumbGeometry& G)
{
    // A band drawn leftwards or upwards arrives with its edges swapped; they are ordered before
    // the overlap is measured.
    const TRect B{std::min(Band.Left, Band.Right), std::min(Band.Top, Band.Bottom), std::max(Band.Left, Band.Right),
                  std::max(Band.Top, Band.Bottom)};
    const TRect T{Tile.Left, Tile.Top, Tile.Right, Tile.Bottom - CaptionStrip};
    const Integer W = std::min(B.Right, T.Right) - std::max(B.Left, T.Left);
    const Integer H = std::min(B.Bottom, T.Bottom) - std::max(B.Top, T.Top);
    if (W <= 0 || H <= 0) return false;
    // One direction is enough once the two overlap at all: with W 110, more than 31 across or more
    // than 28 down. A flat band drawn across a tile therefore picks it.
    return W > G.ImageWidth / 4 || H > G.ImageHeight / 4;
}

TPoint ThumbOrigin(Integer TW, Integer TH, const TThumbGeometry& G)
{
    // Centred in the tile above its caption strip, one pixel lower: a 110 x 82 thumbnail in a 125
    // x 113 tile starts at 7, 6.
    return Point((G.ImageWidth - TW) / 2, (G.ImageHeight - CaptionStrip - TH) / 2 + 1);
}

std::pair<Integer, Integer> TilesInView(Integer Count, Integer Columns, const TThumbGeometry& G, Integer ScrollPos,
                                        Integer ViewHeight)
{
    // A pitch of 0 would divide by zero below, and the search for the first row would not end.
    if (Count <= 0 || G.DisplayHeight <= 0 || ViewHeight <= 0) return {0, 0};
    const Integer Cols = std::max<Integer>(1, Columns);
    // Row R spans GridMargin + R * DisplayHeight - ScrollPos down by ImageHeight.
    Integer First = std::max<Integer>(0, (ScrollPos - GridMargin - G.ImageHeight) / G.DisplayHeight);
    while (TileBounds(First * Cols, Cols, G, ScrollPos).Bottom <= 0) ++First;
    // With W 110, four columns, 30 tiles, ScrollPos 300 and a view of 400, the first row is
    // estimated as 1 and corrected to 2. Row 6 would start at 462, so the result is tiles 8 up to
    // 24.
    Integer End = First;
    while (End * Cols < Count && TileBounds(End * Cols, Cols, G, ScrollPos).Top < ViewHeight) ++End;
    // Cuts a last row that is not full, and makes the range empty when the view is scrolled past
    // the last tile.
    return {std::min(First * Cols, Count), std::min(End * Cols, Count)};
}

Integer ScrollToShow(Integer Row, Integer Columns, const TThumbGeometry& G, Integer ScrollPos, Integer ViewHeight)
{
    if (Row < 0 || G.DisplayHeight <= 0) return -1;
    const Integer Cols = std::max<Integer>(1, Columns);
    // Row is a tile's index, not a grid row; Row / Cols below gives the grid row.
    const Integer Top = TileBounds(Row, Cols, G, ScrollPos).Top;
    // The tile starts above the view: scrolling to 6 before its cell leaves 18 free above the
    // tile.
    if (Top < 0) return std::max<Integer>(0, (Row / Cols) * G.DisplayHeight - 6);
    // With a pitch of 125 and a view of 400, a tile in grid row 6 that lies too low gives 125 * (6
    // - 3 + 1) = 500. The tile then starts at 262 and ends at 375, wholly in view.
    if (Top > ViewHeight - G.DisplayHeight)
        return std::max<Integer>(0, G.DisplayHeight * (Row / Cols - ViewHeight / G.DisplayHeight + 1));
    return -1;
}

// ---------------------------------------------------------------------------

std::vector<Integer> SelectedRows(TDataTable* T)
{
    std::vector<Integer> Rows;
    if (!T) return Rows;
    // The rows come out ascending, the order ReorderRows expects and InsertFileList walks
    // backwards.
    for (Integer I = 0; I < T->ItemCount(); ++I)
        if (CellBool(T->GetItem(I), icSelected)) Rows.push_back(I);
    return Rows;
}

void SelectImage(TDataTable* T, Integer Index, bool Invert)
{
    if (!T) return;
    if (Invert) {
        // Index plays no part here, and the current row stays as it was.
        for (Integer I = 0; I < T->ItemCount(); ++I)
            SetCellBool(T->GetItem(I), icSelected, !CellBool(T->GetItem(I), icSelected));
        return;
    }
    // No row has a negative position, so -2 clears them all by the same test that selects a single
    // row.
    for (Integer I = 0; I < T->ItemCount(); ++I)
        SetCellBool(T->GetItem(I), icSelected, Index == -1 || I == Index);
    if (Index == -2) T->SetRowIndex(-1);
    else if (Index >= 0) T->SetRowIndex(Index);
}

void PressSelect(TDataTable* T, Integer Row, bool Ctrl, bool Shift)
{
    if (!T || Row < 0 || Row >= T->ItemCount()) return;
    TRow* R = T->GetItem(Row);
    if (Ctrl) {
        const bool Now = !CellBool(R, icSelected);
        SetCellBool(R, icSelected, Now);
        // Switching a row off leaves no current row, so a Shift press after it has no start and
        // acts as a plain press.
        T->SetRowIndex(Now ? Row : -1);
        return;
    }
    const Integer Current = T->RowIndex();
    // The current row is not moved, so it stays the fixed end of the range: from 3, Shift on 6
    // selects 3 to 6, and Shift on 1 then selects 1 to 3.
    if (Shift && Current >= 0) {
        const Integer Lo = std::min(Current, Row), Hi = std::max(Current, Row);
        for (Integer I = 0; I < T->ItemCount(); ++I) SetCellBool(T->GetItem(I), icSelected, I >= Lo && I <= Hi);
        return;
    }
    T->SetRowIndex(Row);
    // A press inside a multiple selection keeps it, so that it can be dragged.
    if (!CellBool(R, icSelected)) SelectImage(T, Row, false);
}

Integer NavigateTarget(Integer Current, Integer Count, Integer Columns, Integer Dir)
{
    if (Count <= 0) return -1;
    // Without a current row, left does nothing and the other directions go to tile 0. With 10
    // tiles in four columns, down from 5 gives 9, while down from 6 has no tile to go to and gives
    // -1.
    const Integer Cols = std::max<Integer>(1, Columns);
    switch (Dir) {
    case 0: return Current > 0 ? Current - 1 : -1;
    case 1:
        if (Current < 0) return 0;
        return Current + 1 < Count ? Current + 1 : -1;
    case 2:
        if (Current < 0) return 0;
        return Current >= Cols ? Current - Cols : -1;
    case 3:
        if (Current < 0) return 0;
        return Current + Cols < Count ? Current + Cols : -1;
    }
    return -1;
}

String InsertFileList(TDataTable* T)
{
    String List;
    const std::vector<Integer> Rows = SelectedRows(T);
    for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) List += T->GetItem(*It)->GetItem(icFile)->Text() + u"|";
    return List;
}

Integer ReorderRows(TDataTable* T, const std::vector<Integer>& Selected, Integer DragStart, Integer Over,
                    Integer Mode)
{
    if (!T || Selected.empty() || T->ItemCount() == 0) return -1;
    Integer Target = Over;
    // Target is the place a row ends up at. Dragged down from 2 to before 5, it lands at 4,
    // because its own removal moves the others up; dragged up from 6 to after 2, it lands at 3.
    if (Target > DragStart && Mode == 1) --Target;
    if (Target < DragStart && Mode == 2) ++Target;
    Target = std::min(Target, T->ItemCount() - 1);
    Target = std::max<Integer>(Target, 0);
    Integer A = 0, B = 0;
    for (Integer S : Selected) {
        if (S < 0 || S >= T->ItemCount()) continue;
        // A row taken from above the target shifts the remaining ones up by one, hence S - A; each
        // lands at Target and pushes the earlier ones ahead of it. With rows 0 to 7, selected 1, 2
        // and 6 and Target 4, the order becomes 0, 3, 4, 1, 2, 6, 5, 7. This holds just for
        // ascending Selected.
        if (S <= Target) {
            T->MoveItem(S - A, Target);
            ++A;
        } else {
            // Behind the rows that came from above, so both groups keep their order.
            T->MoveItem(S, std::min(Target + B + (A > 0 ? 1 : 0), T->ItemCount() - 1));
            ++B;
        }
    }
    return Target;
}

// ---------------------------------------------------------------------------

String FileDropList(const std::vector<String>& Paths)
{
    String List;
    for (const String& P : Paths) {
        List += P;
        // Added as a character, since appending a literal that starts with NUL would add nothing.
        List.push_back(u'\0');
    }
    // No paths give an empty text, not a lone closing NUL.
    if (List.empty()) return List;
    List.push_back(u'\0');
    return List;
}

String ShowInFolderParams(const String& File) { return u"/n,/select,\"" + File + u"\""; }

}  // namespace Gallery
