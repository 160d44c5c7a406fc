#include "dialogs/GalleryStore.h"

#include <algorithm>
#include <limits>
#include <set>

#include "Component/Raster32/Ras32.h"
#include "document/base/SidecarNames.h"
#include "foundation/FailureCause.h"
#include "foundation/Global.h"
#include "foundation/HyFileUtils.h"
#include "foundation/HyFileUtils_Pack.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SaveFileSet.h"

namespace Gallery {

namespace {

Integer IntCell(TRow* Row, Integer Index)
{
    return Index < Row->ItemCount() ? StrToIntDef(Row->GetItem(Index)->Text(), 0) : 0;
}

bool BoolCell(TRow* Row, Integer Index)
{
    return Index < Row->ItemCount() && StrToBoolDef(Row->GetItem(Index)->Text(), false);
}

void PadRow(TRow* Row, Integer Count)
{
    while (Row->ItemCount() < Count) Row->AddItem(String());
}

void PadProps(TDataTable* Table)
{
    if (Table->PropCount() < 10) Table->AddPropCount(10 - Table->PropCount());
}

// A category's image table: "0.dat", "1.dat" ...
bool IsImageTableName(const String& Name)
{
    const String Base = ChangeFileExt(Name, String());
    Integer Category = -1;
    return SameText(ExtractFileExt(Name), u".dat") && TryStrToInt(Base, Category) && Category >= 0 &&
           IntToStr(Category) == Base;
}

// The item id of a name the gallery gives its stored files ("12.jpg", or its
// sidecar "12.jpg" + SidecarName's extension), with that stored name; 0 for
// any other name.
Integer StoredItemOf(const String& Name, String& Stored)
{
    Stored = SidecarName(ChangeFileExt(Name, String())) == Name ? ChangeFileExt(Name, String()) : Name;
    const size_t Dot = Stored.find(u'.');
    Integer Id = 0;
    if (Dot == String::npos || !TryStrToInt(Stored.substr(0, Dot), Id) || Id <= 0) return 0;
    const TImageFormat Type = GetImageTypeByExt(Stored);
    if (Type > ifGif || !AnsiSameText(StoredFileName(Id, Type), Stored)) return 0;
    return Id;
}

// A table read as the gallery reads it: one the system does not open is named.
bool LoadTable(TDataTable& Table, const String& FileName)
{
    try {
        return Table.Load(FileName);
    } catch (const EFOpenError& E) {
        throw ETableNotOpened(FileName, E.Fault());
    }
}

// Work reads or writes the tables Files. When the system refuses one of them
// (another program took it since the gallery opened), the failure names it;
// any other failure (a full disk) goes on as it is.
template <class TWork>
void NamingRefusedTable(const std::vector<String>& Files, TWork&& Work)
{
    try {
        Work();
    } catch (const ETableNotOpened&) {
        throw;
    } catch (const EFileStreamError&) {
        for (const String& Name : Files) {
            if (!FileExists(Name)) continue;
            try {
                TFileStream File(Name, fmOpenRead | fmShareDenyWrite);
            } catch (const EFOpenError& E) {
                throw ETableNotOpened(Name, E.Fault());
            }
        }
        throw;
    }
}

// Whole or not at all, replacing Target: a stored image is never half a copy.
void CopyFileReplacing(const String& Source, const String& Target)
{
    TMemoryStream Data;
    Data.LoadFromFile(Source);
    Data.SaveToFile(Target);
}

// Writes the stored file Dest through Write, the add's marker beside it
// first: until the row naming Dest is saved (AddImageRow takes the marker
// away), the marker tells the clean-up that this program left the file. A
// failed write leaves neither.
template <class TWrite>
void WriteStoredFile(const String& Dest, TWrite&& Write)
{
    const String Marker = UnfinishedAddMarker(Dest);
    { TFileStream Made(Marker, fmCreate); }
    try {
        Write();
    } catch (...) {
        DeleteFile(Dest);  // a writer that fails half-way may leave a part behind
        // A part the system will not delete keeps its marker for the clean-up.
        if (!FileExists(Dest)) DeleteFile(Marker);
        throw;
    }
}

// A name of a file right inside Files\ (a table's cell says it).
bool IsPlainFileName(const String& Name)
{
    return !Name.empty() && Name != u"." && Name != u".." && Name.find_first_of(u"\\/:") == String::npos;
}

}  // namespace

String UnfinishedAddMarker(const String& StoredFile) { return StoredFile + u".adding"; }

String UnfinishedDeleteMarker(const String& StoredFile) { return StoredFile + u".deleting"; }

bool IsValidCategoryName(const String& Name)
{
    return !Name.empty() && static_cast<Integer>(Name.size()) <= MaxCategoryNameLength;
}

String StoredFileName(Integer ItemId, TImageFormat Type)
{
    String Ext;
    GetImageTypeExt(static_cast<Byte>(Type), Ext);
    return IntToStr(ItemId) + u"." + Ext;
}

TImageFormat StoredTypeOf(const String& SourceFileName)
{
    TImageFormat Type = GetImageTypeByExt(SourceFileName);
    return Type <= ifGif ? Type : ifPng;
}

TImageFormat CaptureStoredType(Integer ConfigCode)
{
    switch (ConfigCode) {
        case 1: return ifPng;
        case 2: return ifGif;
        case 3: return ifBmp;
        default: return ifJpg;
    }
}

String DateTimeCellText(TDateTime Value) { return FloatToStr(Value); }

TDateTime DateTimeCellValue(const String& Text, TDateTime Fallback)
{
    Double Value = 0;
    return TryStrToFloat(Trim(Text), Value) ? Value : Fallback;
}

Integer CompareImageRows(TRow* A, TRow* B, Integer Key, bool Ascending)
{
    auto Cmp = [](auto X, auto Y) { return X < Y ? -1 : (X > Y ? 1 : 0); };
    Integer R = 0;
    switch (Key) {
        case 0:
        case 1: {
            const Integer Cell = Key == 0 ? icAdded : icWritten;
            R = Cmp(DateTimeCellValue(A->GetItem(Cell)->Text(), 0), DateTimeCellValue(B->GetItem(Cell)->Text(), 0));
            break;
        }
        case 2: R = Cmp(IntCell(A, icType), IntCell(B, icType)); break;
        case 3:
            R = Cmp(Int64(IntCell(A, icWidth)) * IntCell(A, icHeight), Int64(IntCell(B, icWidth)) * IntCell(B, icHeight));
            break;
        case 4: R = Cmp(IntCell(A, icSize), IntCell(B, icSize)); break;
        default: break;
    }
    if (!Ascending) R = -R;
    return R != 0 ? R : Cmp(IntCell(A, icId), IntCell(B, icId));
}

void SortImageTable(TDataTable* Table, Integer Key, bool Ascending)
{
    if (Key >= 0 && Key <= 4)
        Table->Sort(smCustom, [&](TRow* A, TRow* B) { return CompareImageRows(A, B, Key, Ascending); });
    PadProps(Table);
    Table->GetProp(ImagePropNeedsSort)->SetAsBool(false);
}

String TGalleryPlatform::LangText(Integer Group, Integer Index) { return GetLangText(Group, Index); }

std::unique_ptr<TCustomBitmap32> TGalleryPlatform::DecodeImageWithStatus(const String& FileName,
                                                                        TImageLoadStatus& Status)
{
    std::unique_ptr<TCustomBitmap32> Bitmap = DecodeImage(FileName);
    Status = TImageLoadStatus();
    Status.Result = Bitmap && !Bitmap->Empty() ? ilrLoaded : ilrDamaged;
    if (Bitmap) {
        Status.Width = Bitmap->Width();
        Status.Height = Bitmap->Height();
    }
    return Bitmap;
}

std::unique_ptr<TDataTable> NewCatalogTable() { return std::make_unique<TDataTable>(String(), ColumnSet({ccName})); }

std::unique_ptr<TDataTable> NewImageTable()
{
    return std::make_unique<TDataTable>(String(), ColumnSet({icName, icFile}));
}

ETableNotOpened::ETableNotOpened(const String& FileName, TFileFault Fault)
    : EFileStreamError(Format(u"The gallery's table %s cannot be opened", {FileName}), Fault), FFileName(FileName)
{
}

void CheckTablesOpen(const String& Folder)
{
    const String Dir = IncludeTrailingPathDelimiter(Folder);
    std::vector<String> Tables{u"Catalog.dat"};
    std::vector<String> Images;
    TSearchRec F;
    if (FindFirst(Dir + u"*.dat", faAnyFile, F) == 0) {
        do {
            if (!(F.Attr & faDirectory) && IsImageTableName(F.Name)) Images.push_back(F.Name);
        } while (FindNext(F) == 0);
        FindClose(F);
    }
    std::sort(Images.begin(), Images.end(), [](const String& A, const String& B) {
        return StrToIntDef(ChangeFileExt(A, String()), 0) < StrToIntDef(ChangeFileExt(B, String()), 0);
    });
    Tables.insert(Tables.end(), Images.begin(), Images.end());
    for (const String& Name : Tables) {
        if (!FileExists(Dir + Name)) continue;
        try {
            TFileStream File(Dir + Name, fmOpenRead | fmShareDenyWrite);
        } catch (const EFOpenError& E) {
            throw ETableNotOpened(Dir + Name, E.Fault());
        }
    }
}

String FailedGalleryFile(const std::exception& E, const String& Folder)
{
    const auto* Table = dynamic_cast<const ETableNotOpened*>(&E);
    return Table ? Table->FileName() : Folder;
}

bool CatalogExists(const String& Folder) { return !Folder.empty() && FileExists(Folder + u"Catalog.dat"); }

// ---------------------------------------------------------------------------
TGalleryStore::TGalleryStore(const String& Folder, TGalleryPlatform& Platform)
    : FFolder(IncludeTrailingPathDelimiter(Folder)), FPlatform(Platform)
{
}

TGalleryStore::~TGalleryStore() = default;

String TGalleryStore::ImageTableFileName(Integer Category) const { return FFolder + IntToStr(Category) + u".dat"; }

bool TGalleryStore::Open()
{
    const bool IsNew = !DirectoryExists(FilesFolder());
    if (IsNew) ForceDirectories(FilesFolder());
    FCatalog = NewCatalogTable();
    FCatalogDamage = TCatalogDamage();
    const bool Read = LoadTable(*FCatalog, CatalogFileName());
    // The table store reads a 0-byte file as an empty table, but no save of
    // a catalogue leaves one (a crash or a full disk does): its categories
    // are lost as a damaged file's are, and said so.
    const bool Emptied = Read && FileExists(CatalogFileName()) && FileSizeOf(CatalogFileName()) == 0;
    if (Emptied) FCatalog->KeepUnreadFile(CatalogFileName());
    if (!Read || Emptied) {
        // The file was kept aside already; asked again, the same bytes give
        // the name they were kept under (or why none could be).
        FCatalogDamage.Damaged = true;
        TFileFault Fault = TFileFault::Other;
        FCatalogDamage.KeptAs = KeepUnreadableTableFile(CatalogFileName(), &FCatalogDamage.Why, &Fault);
        // A folder that takes no new file is named so, not "access denied".
        FCatalogDamage.Why = FileFaultCause(Fault, FCatalogDamage.Why);
    }
    PadProps(FCatalog.get());
    if (FCatalog->ItemCount() == 0) CreateDefaultCatalog();
    for (Integer I = 0; I < FCatalog->ItemCount(); ++I) PadRow(FCatalog->GetItem(I), CategoryCellCount);
    FTables.clear();
    FItemIndex.clear();
    return IsNew;
}

void TGalleryStore::CreateDefaultCatalog()
{
    struct TDefault {
        Integer Position, Parent;
        GalleryText Text;
    };
    static const TDefault Rows[] = {{0, -1, GalleryText::MyPictures},
                                    {0, 0, GalleryText::Photos},
                                    {1, 0, GalleryText::Screenshots},
                                    {2, 0, GalleryText::Other},
                                    {1, -1, GalleryText::Cliparts}};
    FCatalog->Empty();
    for (const TDefault& D : Rows)
        FCatalog->AddItem(NewCategoryRow(FPlatform.LangText(TLangGroupOf<GalleryText>::Group, LangRow(D.Text)),
                                         D.Parent, D.Position, false));
    FCatalog->GetProp(CatalogPropShown)->SetValue(1);
    FCatalog->GetProp(CatalogPropLastId)->SetValue(0);
    KeepClearOfOldTables();
    if (FCatalog->MayWriteOver(CatalogFileName())) {
        // A folder that refuses it (a full disk, no rights) still shows these
        // categories: they stay for the next save, which says why it failed.
        try {
            FCatalog->SaveAs(CatalogFileName());
            return;
        } catch (const std::exception&) {
        }
    }
    FCatalog->SetFileName(CatalogFileName());
}

void TGalleryStore::KeepClearOfOldTables()
{
    // A new id would be a stored file's name (copied over it): the counter
    // goes past every id the folder holds. (A new category is kept off the
    // old tables as it comes, by KeepNewCategoryClear: rows for every index
    // up to the highest table's number would cost what that number names.)
    String Holder;
    FCatalog->GetProp(CatalogPropLastId)->SetValue(HighestHeldId(Holder));
}

Integer TGalleryStore::HighestHeldId(String& Holder) const
{
    Integer Highest = 0;
    Holder.clear();
    // The files first: a row whose file is there names the same one.
    TSearchRec F;
    if (FindFirst(FilesFolder() + u"*", faAnyFile, F) == 0) {
        do {
            String Stored;
            const Integer Id = !(F.Attr & faDirectory) ? StoredItemOf(F.Name, Stored) : 0;
            if (Id > Highest) {
                Highest = Id;
                Holder = FilesFolder() + F.Name;
            }
        } while (FindNext(F) == 0);
        FindClose(F);
    }
    auto RowsOf = [&](TDataTable& Table) {
        for (Integer I = 0; I < Table.ItemCount(); ++I) {
            TRow* Row = Table.GetItem(I);
            const Integer Id = IntCell(Row, icId);
            if (Id <= Highest) continue;
            Highest = Id;
            Holder = FilesFolder() + (Row->ItemCount() > icFile ? Row->GetItem(icFile)->Text() : String());
        }
    };
    if (FindFirst(FFolder + u"*.dat", faAnyFile, F) == 0) {
        do {
            if ((F.Attr & faDirectory) || !IsImageTableName(F.Name)) continue;
            auto Table = NewImageTable();
            try {
                Table->Load(FFolder + F.Name);
            } catch (const Exception&) {
            }
            RowsOf(*Table);
        } while (FindNext(F) == 0);
        FindClose(F);
    }
    // Rows moved or added in memory since their tables were saved.
    for (const auto& [Category, Table] : FTables) RowsOf(*Table);
    return Highest;
}

std::unique_ptr<TRow> TGalleryStore::NewCategoryRow(const String& Name, Integer Parent, Integer Position,
                                                    bool Deleted) const
{
    auto Row = std::make_unique<TRow>(FCatalog.get());
    for (Integer I = 0; I < CategoryCellCount; ++I) Row->AddItem(String());
    Row->GetItem(ccPosition)->SetValue(Position);
    Row->GetItem(ccParent)->SetValue(Parent);
    Row->GetItem(ccName)->SetText(Name);
    Row->GetItem(ccKind)->SetValue(0);
    if (Deleted) Row->GetItem(ccDeleted)->SetAsBool(true);
    else Row->GetItem(ccDeleted)->SetValue(0);
    Row->GetItem(ccCount)->SetValue(0);
    return Row;
}

void TGalleryStore::KeepNewCategoryClear()
{
    while (FileExists(ImageTableFileName(FCatalog->ItemCount()))) {
        const Integer Index = FCatalog->ItemCount();
        FCatalog->AddItem(NewCategoryRow(IntToStr(Index), -1, Index, true));
    }
}

Integer TGalleryStore::CategoryCount() const { return FCatalog ? FCatalog->ItemCount() : 0; }

bool TGalleryStore::IsLiveCategory(Integer Category) const
{
    return Category >= 0 && Category < CategoryCount() && !BoolCell(FCatalog->GetItem(Category), ccDeleted);
}

Integer TGalleryStore::ShownCategory() const
{
    if (!FCatalog) return -1;
    const Integer Shown = StrToIntDef(FCatalog->GetProp(CatalogPropShown)->Text(), -1);
    if (IsLiveCategory(Shown)) return Shown;
    for (Integer I = 0; I < CategoryCount(); ++I)
        if (IsLiveCategory(I)) return I;
    return -1;
}

void TGalleryStore::SetShownCategory(Integer Category) { FCatalog->GetProp(CatalogPropShown)->SetValue(Category); }

Integer TGalleryStore::AppendCategory(const String& Name, Integer Parent, Integer Position, Integer Kind)
{
    KeepNewCategoryClear();
    auto Row = NewCategoryRow(Name, Parent, Position, false);
    Row->GetItem(ccKind)->SetValue(Kind);
    FCatalog->AddItem(std::move(Row));
    return FCatalog->ItemCount() - 1;
}

Integer TGalleryStore::AddCategory(const String& Name, Integer Parent, Integer Position)
{
    if (!IsValidCategoryName(Name) || (Parent != -1 && !IsLiveCategory(Parent))) return -1;
    return AppendCategory(Name, Parent, Position);
}

bool TGalleryStore::TakeBackCategory(Integer Category)
{
    if (!FCatalog || Category < 0 || Category != FCatalog->ItemCount() - 1) return false;
    const auto It = FTables.find(Category);
    if (It != FTables.end() && It->second->ItemCount() > 0) return false;
    if (It != FTables.end()) FTables.erase(It);
    DeleteFile(ImageTableFileName(Category));
    FCatalog->RemoveItemByIndex(Category);
    return true;
}

std::unique_ptr<TDataTable> TGalleryStore::LoadImageTable(Integer Category)
{
    auto Table = NewImageTable();
    LoadTable(*Table, ImageTableFileName(Category));
    PadProps(Table.get());
    const bool Convert = !StrToBoolDef(Table->GetProp(ImagePropDatesConverted)->Text(), false);
    const String NowText = DateTimeCellText(Now());
    for (Integer I = 0; I < Table->ItemCount(); ++I) {
        TRow* Row = Table->GetItem(I);
        PadRow(Row, ImageCellCount);
        Row->GetItem(icSelected)->SetAsBool(false);
        Row->GetItem(icHot)->SetAsBool(false);
        Row->GetItem(icOpened)->SetAsBool(false);
        if (Convert) {
            Row->GetItem(icAdded)->SetText(NowText);
            Row->GetItem(icWritten)->SetText(NowText);
        }
        FItemIndex[IntCell(Row, icId)] = Category;
    }
    if (Convert) Table->GetProp(ImagePropDatesConverted)->SetAsBool(true);
    return Table;
}

TDataTable* TGalleryStore::ImageTable(Integer Category)
{
    if (Category < 0 || Category >= CategoryCount()) return nullptr;
    auto It = FTables.find(Category);
    if (It == FTables.end()) It = FTables.emplace(Category, LoadImageTable(Category)).first;
    return It->second.get();
}

bool TGalleryStore::IsImageTableLoaded(Integer Category) const { return FTables.count(Category) != 0; }

void TGalleryStore::ForEachLoadedTable(const std::function<void(Integer, TDataTable*)>& Proc) const
{
    for (const auto& [Category, Table] : FTables) Proc(Category, Table.get());
}

Integer TGalleryStore::CategoryOfItem(Integer ItemId) const
{
    auto It = FItemIndex.find(ItemId);
    return It == FItemIndex.end() ? -1 : It->second;
}

void TGalleryStore::SetItemCategory(Integer ItemId, Integer Category) { FItemIndex[ItemId] = Category; }

void TGalleryStore::ForgetItem(Integer ItemId) { FItemIndex.erase(ItemId); }

bool TGalleryStore::StoredIdTaken(Integer Id) const
{
    TSearchRec F;
    if (FindFirst(FilesFolder() + IntToStr(Id) + u".*", faAnyFile, F) != 0) return false;
    bool Taken = false;
    do {
        String Stored;
        Taken = !(F.Attr & faDirectory) && StoredItemOf(F.Name, Stored) == Id;
    } while (!Taken && FindNext(F) == 0);
    FindClose(F);
    return Taken;
}

Integer TGalleryStore::NextItemId()
{
    // The other program sharing the folder hands out ids from the same
    // counter: read it again under the shared lock so that neither of us
    // gives an id twice (which would overwrite a stored image).
    std::shared_ptr<void> Lock = FPlatform.LockIdCounter(FFolder);
    Integer Id = 0;
    NamingRefusedTable({CatalogFileName()}, [&] {
        Integer Last = std::max(StrToIntDef(FCatalog->GetProp(CatalogPropLastId)->Text(), 0), CounterOnDisk());
        // A backup restored brings back a counter below the pictures stored
        // since, which stay in the folder: an id whose file is there is
        // passed over, never written over.
        bool Recounted = false;
        for (;;) {
            // Past the highest id the counter would wrap to a negative one,
            // which names no stored file the gallery can tell from a failed
            // add. The file that took the highest may have gone since: the
            // count starts again past what the folder holds now.
            if (Last >= std::numeric_limits<Integer>::max()) {
                String Holder;
                const Integer Held = Recounted ? Last : HighestHeldId(Holder);
                Recounted = true;
                if (Held >= std::numeric_limits<Integer>::max()) {
                    auto Text = [&](GalleryText T) {
                        return FPlatform.LangText(TLangGroupOf<GalleryText>::Group, LangRow(T));
                    };
                    throw EItemIdsUsedUp(
                        FileMessage(Text(GalleryText::NoItemIdLeft), Holder, Text(GalleryText::FreeTheHighestId)));
                }
                Last = Held;
                continue;
            }
            if (!StoredIdTaken(Last + 1)) break;
            ++Last;
        }
        Id = Last + 1;
        FCatalog->GetProp(CatalogPropLastId)->SetValue(Id);
        FCatalog->SaveAs(CatalogFileName());
    });
    return Id;
}

String TGalleryStore::StoredPath(TRow* Row) const { return FilesFolder() + Row->GetItem(icFile)->Text(); }

Integer TGalleryStore::CreateImageData(const String& SourceFile, Integer Category, Integer ToIndex)
{
    FLastCreatedFile.clear();
    FLastDecodeStatus = TImageLoadStatus();
    FLastDecodeStatus.Result = ilrLoaded;
    if (Category < 0) Category = ShownCategory();
    TDataTable* Table = ImageTable(Category);
    if (!Table) return -1;
    std::unique_ptr<TCustomBitmap32> Bitmap = FPlatform.DecodeImageWithStatus(SourceFile, FLastDecodeStatus);
    if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return -1;

    const TImageFormat Type = StoredTypeOf(SourceFile);
    const Integer Id = NextItemId();
    const String Stored = StoredFileName(Id, Type);
    const String Dest = FilesFolder() + Stored;
    ForceDirectories(FilesFolder());
    WriteStoredFile(Dest, [&] {
        if (Type == GetImageTypeByExt(SourceFile))
            CopyFileReplacing(SourceFile, Dest);
        else
            FPlatform.WriteImage(Bitmap.get(), Dest, ifPng);
    });

    auto Row = NewImageRow(Table, ExtractFileBaseName(SourceFile), Type, Id, Stored, *Bitmap, Dest);
    if (ToIndex < 0 || ToIndex >= Table->ItemCount()) ToIndex = Table->ItemCount();
    AddImageRow(Category, std::move(Row), ToIndex, Dest, false);
    return Id;
}

std::unique_ptr<TRow> TGalleryStore::NewImageRow(TDataTable* Table, const String& Name, TImageFormat Type,
                                                 Integer Id, const String& Stored, TCustomBitmap32& Bitmap,
                                                 const String& Dest) const
{
    const String NowText = DateTimeCellText(Now());
    auto Row = std::make_unique<TRow>(Table);
    for (Integer I = 0; I < ImageCellCount; ++I) Row->AddItem(String());
    Row->GetItem(icName)->SetText(Name);
    Row->GetItem(icType)->SetValue(Type);
    Row->GetItem(icAdded)->SetText(NowText);
    Row->GetItem(icWritten)->SetText(NowText);
    Row->GetItem(icFile)->SetText(Stored);
    Row->GetItem(icId)->SetValue(Id);
    Row->GetItem(icWidth)->SetValue(Bitmap.Width());
    Row->GetItem(icHeight)->SetValue(Bitmap.Height());
    Row->GetItem(icSize)->SetText(IntToStr(std::max<Int64>(0, FileSizeOf(Dest))));
    return Row;
}

void TGalleryStore::AddImageRow(Integer Category, std::unique_ptr<TRow> Row, Integer Index, const String& Dest,
                                bool SaveCatalog)
{
    TDataTable* Table = ImageTable(Category);
    TCell* NeedsSort = Table->GetProp(ImagePropNeedsSort);
    const String WasNeedsSort = NeedsSort->Text();
    TRow* Added = Table->InsertItem(Index, Row.release(), false);
    try {
        NeedsSort->SetAsBool(true);
        NamingRefusedTable({ImageTableFileName(Category), CatalogFileName()}, [&] {
            Table->SaveAs(ImageTableFileName(Category));
            if (SaveCatalog) FCatalog->SaveAs(CatalogFileName());
        });
    } catch (...) {
        // A stored file that no row names would stay in the folder for good:
        // the row and the file go together (the disk is usually full then).
        // One the system will not delete keeps its marker for the clean-up.
        const Integer At = Table->IndexOfId(Added->Id());
        if (At >= 0) Table->RemoveItemByIndex(At);
        NeedsSort->SetText(WasNeedsSort);
        DeleteFile(Dest);
        if (!FileExists(Dest)) DeleteFile(UnfinishedAddMarker(Dest));
        throw;
    }
    // Named now: the file is no longer the clean-up's to take.
    DeleteFile(UnfinishedAddMarker(Dest));
    FItemIndex[IntCell(Added, icId)] = Category;
    FLastCreatedFile = Dest;
}

void TGalleryStore::CopySidecar(const String& SourceFile, const String& StoredFile) const
{
    const String Sidecar = SidecarName(SourceFile);
    if (FileExists(Sidecar)) CopyFileReplacing(Sidecar, SidecarName(StoredFile));
}

Integer TGalleryStore::AddCapturedImage(TCustomBitmap32* Bitmap, TImageFormat Type, const String& Name)
{
    FLastCreatedFile.clear();
    const Integer Category = ShownCategory();
    TDataTable* Table = ImageTable(Category);
    if (!Table || !Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return -1;
    if (Type > ifGif) Type = ifPng;
    const Integer Id = NextItemId();
    const String Stored = StoredFileName(Id, Type);
    const String Dest = FilesFolder() + Stored;
    ForceDirectories(FilesFolder());
    WriteStoredFile(Dest, [&] { FPlatform.WriteImage(Bitmap, Dest, Type); });
    AddImageRow(Category, NewImageRow(Table, Name, Type, Id, Stored, *Bitmap, Dest), 0, Dest, true);
    return Id;
}

void TGalleryStore::Save()
{
    if (!FCatalog) return;
    std::shared_ptr<void> Lock = FPlatform.LockIdCounter(FFolder);
    std::vector<String> Names{CatalogFileName()};
    for (const auto& [Category, Table] : FTables) Names.push_back(ImageTableFileName(Category));
    NamingRefusedTable(Names, [&] { WriteTables(); });
    if (FDeletesPending) RemoveMarkedFiles(false, 0);
}

void TGalleryStore::WriteTables()
{
    const Integer OnDisk = CounterOnDisk();
    if (OnDisk > StrToIntDef(FCatalog->GetProp(CatalogPropLastId)->Text(), 0))
        FCatalog->GetProp(CatalogPropLastId)->SetValue(OnDisk);
    auto Writer = [](TDataTable* Table) {
        return [Table](TStream* Stream) { Table->SaveToStream(Table->ToString(true), Stream); };
    };
    // A table read from a damaged file of which no copy could be kept stays
    // unwritten: the file is all the user has of it.
    std::vector<std::pair<TDataTable*, String>> Tables;
    if (FCatalog->MayWriteOver(CatalogFileName())) Tables.emplace_back(FCatalog.get(), CatalogFileName());
    for (const auto& [Category, Table] : FTables)
        if (Table->MayWriteOver(ImageTableFileName(Category)))
            Tables.emplace_back(Table.get(), ImageTableFileName(Category));
    std::vector<TFileToSave> Files;
    for (const auto& [Table, FileName] : Tables) Files.push_back({FileName, Writer(Table)});
    SaveFilesAtomically(Files);
    for (const auto& [Table, FileName] : Tables) {
        Table->SetFileName(FileName);
        Table->SetDataChanged(false);
    }
}

Integer TGalleryStore::CounterOnDisk() const
{
    if (!FileExists(CatalogFileName())) return 0;
    auto OnDisk = NewCatalogTable();
    OnDisk->Load(CatalogFileName());
    return OnDisk->PropCount() > CatalogPropLastId ? StrToIntDef(OnDisk->GetProp(CatalogPropLastId)->Text(), 0) : 0;
}

std::vector<String> TGalleryStore::DeleteStoredFile(const String& Stored)
{
    // A cell naming a path would reach outside Files\.
    if (!IsPlainFileName(Stored)) return {};
    const String File = FilesFolder() + Stored;
    std::vector<String> Left;
    // Asked only after a refusal: a delete costs what it did before.
    for (const String& Name : {File, SidecarName(File)})
        if (!DeleteFile(Name) && FileExists(Name)) Left.push_back(Name);
    if (Left.empty()) return Left;
    try {
        TFileStream Made(UnfinishedDeleteMarker(File), fmCreate);
        FDeletesPending = true;
    } catch (const Exception&) {
        // A folder that takes no new file: the files are still said.
    }
    return Left;
}

Integer TGalleryStore::RemoveUnnamedFiles(TDateTime WrittenBefore) { return RemoveMarkedFiles(true, WrittenBefore); }

Integer TGalleryStore::RemoveMarkedFiles(bool Adds, TDateTime AddsBefore)
{
    if (!FCatalog) return 0;
    // Only a file an add or a delete of ours marked may go: a stored name no
    // table gives may be the user's only copy of a picture whose catalogue
    // was lost.
    struct TMarked {
        String Stored, Marker;
    };
    std::vector<TMarked> Marked;
    TSearchRec F;
    if (Adds && FindFirst(FilesFolder() + u"*.adding", faAnyFile, F) == 0) {
        do {
            if ((F.Attr & faDirectory) || F.TimeStamp >= AddsBefore) continue;
            String Stored;
            const String Name = ChangeFileExt(F.Name, String());
            if (UnfinishedAddMarker(Name) == F.Name && StoredItemOf(Name, Stored) > 0 && Stored == Name)
                Marked.push_back({Name, F.Name});
        } while (FindNext(F) == 0);
        FindClose(F);
    }
    // A delete marks whatever name its row gave.
    bool Deletes = false;
    if (FindFirst(FilesFolder() + u"*.deleting", faAnyFile, F) == 0) {
        do {
            const String Name = ChangeFileExt(F.Name, String());
            if ((F.Attr & faDirectory) || UnfinishedDeleteMarker(Name) != F.Name || !IsPlainFileName(Name)) continue;
            Marked.push_back({Name, F.Name});
            Deletes = true;
        } while (FindNext(F) == 0);
        FindClose(F);
    }
    FDeletesPending = Deletes;
    if (Marked.empty()) return 0;
    // Every numbered table of the folder names files, loaded or not, live
    // category or not (a deleted one may still be on its way out).
    std::set<String> Named;
    if (FindFirst(FFolder + u"*.dat", faAnyFile, F) == 0) {
        do {
            if (!IsImageTableName(F.Name)) continue;
            // A table that does not read would make its files look unnamed:
            // then every file stays. An empty category's table reads.
            auto Table = NewImageTable();
            bool Read = false;
            try {
                Read = Table->Load(FFolder + F.Name);
            } catch (const Exception&) {
            }
            if (!Read) {
                FindClose(F);
                return 0;
            }
            for (Integer I = 0; I < Table->ItemCount(); ++I)
                if (Table->GetItem(I)->ItemCount() > icFile)
                    Named.insert(AnsiUpperCase(Table->GetItem(I)->GetItem(icFile)->Text()));
        } while (FindNext(F) == 0);
        FindClose(F);
    }
    for (const auto& [Category, Table] : FTables)
        for (Integer I = 0; I < Table->ItemCount(); ++I)
            Named.insert(AnsiUpperCase(Table->GetItem(I)->GetItem(icFile)->Text()));

    Integer Removed = 0;
    bool Kept = false;
    for (const TMarked& M : Marked) {
        const String File = FilesFolder() + M.Stored;
        if (!Named.count(AnsiUpperCase(M.Stored))) {
            bool Left = false;
            for (const String& Name : {File, SidecarName(File)}) {
                if (FileExists(Name) && DeleteFile(Name)) ++Removed;
                Left = Left || FileExists(Name);
            }
            // Kept while a file of it could not go, so that a later try takes it.
            if (Left) {
                Kept = Kept || M.Marker == UnfinishedDeleteMarker(M.Stored);
                continue;
            }
        }
        DeleteFile(FilesFolder() + M.Marker);
    }
    FDeletesPending = Kept;
    return Removed;
}

Integer TGalleryStore::RemoveLeftoverTemporaries(TDateTime WrittenBefore)
{
    Integer Removed = 0;
    auto Sweep = [&](const String& Folder, const std::function<bool(const String& Target)>& Ours) {
        std::vector<String> Leftovers;
        TSearchRec F;
        if (FindFirst(Folder + u"~*.tmp", faAnyFile, F) == 0) {
            do {
                if ((F.Attr & faDirectory) || F.TimeStamp >= WrittenBefore) continue;
                const TSaveTemporaryName T = SaveTemporaryTarget(F.Name);
                if (T.Target.empty() || !Ours(T.Target)) continue;
                // An old table set aside whose new one never took its place is
                // the only copy left: not ours to throw away.
                if (T.KeptOld && !FileExists(Folder + T.Target)) continue;
                Leftovers.push_back(F.Name);
            } while (FindNext(F) == 0);
            FindClose(F);
        }
        for (const String& Name : Leftovers)
            if (DeleteFile(Folder + Name)) ++Removed;
    };
    Sweep(FFolder, [](const String& Target) {
        return SameText(Target, u"Catalog.dat") || SameText(Target, u"Backup.db") || IsImageTableName(Target);
    });
    Sweep(FilesFolder(), [](const String& Target) {
        String Stored;
        return StoredItemOf(Target, Stored) > 0;
    });
    return Removed;
}

// ---------------------------------------------------------------------------
bool WriteGalleryBackup(const String& Folder)
{
    if (Folder.empty() || !DirectoryExists(Folder)) return false;
    const String Dir = IncludeTrailingPathDelimiter(Folder);
    std::unique_ptr<TStringList> Files = GetFileList(Dir, u"dat", false);
    TDataTable List(String(), ColumnSet({1}));
    if (Files)
        for (Integer I = 0; I < Files->Count(); ++I) {
            auto Row = std::make_unique<TRow>(&List);
            Row->AddItem(String());
            Row->AddItem(String());
            Row->GetItem(PackCol::FileName)->SetText(Files->Strings(I));
            for (Integer C = 2; C <= 5; ++C) Row->AddItem(u"0");
            List.AddItem(std::move(Row));
        }
    WriteFilePack(Dir + u"Backup.db", Dir, String(), &List);
    return true;
}

bool RestoreGalleryBackup(const String& Folder)
{
    const String Dir = IncludeTrailingPathDelimiter(Folder);
    if (Folder.empty() || !FileExists(Dir + u"Backup.db")) return false;
    // The catalogue and the image tables name each other's rows: a restore
    // that stopped half-way (a full disk) would leave a mix of both sets.
    return ReadFilePackAsOne(Dir + u"Backup.db", Dir, String());
}

void EnsureClipartList(const String& ClipartsFolder, TGalleryPlatform& Platform)
{
    const String Dir = IncludeTrailingPathDelimiter(ClipartsFolder);
    ForceDirectories(Dir);
    TDataTable List;
    List.Load(Dir + u"IEStamp.db");
    if (List.ItemCount() > 0) return;
    for (Integer I = 0; I < 3; ++I) {
        auto Row = std::make_unique<TRow>(&List);
        for (Integer C = 0; C < 10; ++C) Row->AddItem(String());
        Row->GetItem(ClipartCell::Folder)->SetText(IntToStr(I));
        Row->GetItem(ClipartCell::Name)
            ->SetText(Platform.LangText(TLangGroupOf<MainText>::Group, LangRow(MainText::Symbols) + I));
        List.AddItem(std::move(Row));
    }
    List.SaveAs(Dir + u"IEStamp.db");
}

std::vector<TClipartCategory> ReadClipartList(const String& ClipartsFolder)
{
    const String Dir = IncludeTrailingPathDelimiter(ClipartsFolder);
    TDataTable List;
    List.Load(Dir + u"IEStamp.db");
    std::vector<TClipartCategory> Categories;
    for (Integer I = 0; I < List.ItemCount(); ++I) {
        TRow* R = List.GetItem(I);
        if (R->ItemCount() <= ClipartCell::Name) continue;
        const String Sub = R->GetItem(ClipartCell::Folder)->Text();
        const bool Plain = !Sub.empty() && Sub != u"." && Sub != u".." &&
                           std::none_of(Sub.begin(), Sub.end(), [](Char C) {
                               return C < u' ' || String(u"\\/:*?\"<>|").find(C) != String::npos;
                           });
        if (Plain) Categories.push_back({R->GetItem(ClipartCell::Name)->Text(), Dir + Sub + u"\\"});
    }
    return Categories;
}

}  // namespace Gallery
