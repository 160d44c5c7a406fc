// Fuzz target of the gallery folder's files. The first byte chooses what the
// rest is: 0 the text of "Catalog.dat", 1 the text of an image table ("1.dat"),
// both written as the program writes its tables; 2 the bytes of "Catalog.dat"
// and 3 those of "1.dat" as they lie on the disk. The store opens the folder,
// walks the category tree from the top (each category at most once), names
// every category's path and root, loads the image tables, sorts one by every
// key and works its selection; then it saves, and a second store opening the
// saved folder finds the same catalogue and image table.
#include <set>

#include "Component/Raster32/Ras32.h"
#include "FuzzSupport.h"
#include "NoPicturesPlatform.h"
#include "dialogs/GalleryCore.h"
#include "dialogs/GalleryStore.h"
#include "framework/runtime/SysUtils.h"

using namespace Gallery;

namespace {

// The image tables a run loads (every category's up to this many).
constexpr Integer MaxTables = 64;

// Every category reached from the top, each once.
void WalkTree(TDataTable* Catalog, Integer Parent, std::set<Integer>& Seen, Integer Depth)
{
    FuzzCheck(Depth <= Catalog->ItemCount() + 1, "the category tree is deeper than the catalogue");
    for (Integer Child : ChildCategories(Catalog, Parent)) {
        FuzzCheck(Child >= 0 && Child < Catalog->ItemCount(), "a child outside the catalogue");
        FuzzCheck(Seen.insert(Child).second, "a category reached twice from the top");
        FuzzCheck(IsInSubtree(Catalog, Child, Parent) || Parent < 0, "a child outside its parent's subtree");
        WalkTree(Catalog, Child, Seen, Depth + 1);
    }
}

String TablesText(TGalleryStore& Store)
{
    String S = Store.Catalog()->ToString(true);
    Store.ForEachLoadedTable([&](Integer Category, TDataTable* Table) {
        S += u"\n" + IntToStr(Category) + u":" + Table->ToString(true);
    });
    return S;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1 || Size > 16384) return 0;
    const String Folder = FuzzScratch().Path() + u"Gallery\\";
    ForceDirectories(Folder + u"Files");
    // Only this input's files: a run saves the tables it loaded, and keeps a
    // copy of each table file that does not read.
    TSearchRec F;
    if (FindFirst(Folder + u"*", faAnyFile, F) == 0) {
        do
            if (!(F.Attr & faDirectory)) DeleteFile(Folder + F.Name);
        while (FindNext(F) == 0);
        FindClose(F);
    }
    const Byte Mode = Data[0] % 4;
    const String Name = Folder + (Mode % 2 == 0 ? u"Catalog.dat" : u"1.dat");
    if (Mode < 2) {
        auto Table = Mode == 0 ? NewCatalogTable() : NewImageTable();
        Table->Init(UTF8ToString(UTF8String(reinterpret_cast<const char*>(Data + 1), Size - 1)));
        Table->SaveAs(Name);
    } else {
        FuzzWriteFile(Name, Data + 1, Size - 1);
    }

    TNoPicturesPlatform Platform;
    TGalleryStore Store(Folder, Platform);
    Store.Open();
    TDataTable* Catalog = Store.Catalog();
    FuzzCheck(Catalog && Store.CategoryCount() > 0, "an opened folder without categories");
    std::set<Integer> Seen;
    WalkTree(Catalog, -1, Seen, 0);
    const Integer Shown = Store.ShownCategory();
    FuzzCheck(Shown == -1 || Store.IsLiveCategory(Shown), "the shown category is not a live one");
    const Integer Count = std::min(Store.CategoryCount(), MaxTables);
    for (Integer C = 0; C < Count; ++C) {
        CategoryPath(Catalog, C, u"/");
        const Integer Root = RootCategory(Catalog, C);
        FuzzCheck(Root >= -1 && Root < Store.CategoryCount(), "a root outside the catalogue");
        Store.ImageTable(C);
    }

    if (TDataTable* Images = Store.ImageTable(1)) {
        for (Integer Key = 0; Key <= 4; ++Key) SortImageTable(Images, Key, Key % 2 == 0);
        SelectImage(Images, -1, false);
        const std::vector<Integer> Selected = SelectedRows(Images);
        FuzzCheck(static_cast<Integer>(Selected.size()) == Images->ItemCount(), "select all left rows out");
        InsertFileList(Images);
        if (Images->ItemCount() > 1) ReorderRows(Images, {0}, 0, Images->ItemCount() - 1, 2);
        SelectImage(Images, -2, false);
        for (Integer I = 0; I < Images->ItemCount(); ++I) Store.StoredPath(Images->GetItem(I));
    }
    if (Store.CategoryCount() > 1) MoveCategory(Catalog, 0, Store.CategoryCount() - 1, 1 + Data[0] / 4 % 3);
    Seen.clear();
    WalkTree(Catalog, -1, Seen, 0);

    // What was saved opens again as it was.
    Store.Save();
    const String Saved = TablesText(Store);
    TGalleryStore Again(Folder, Platform);
    Again.Open();
    for (Integer C = 0; C < Count; ++C) Again.ImageTable(C);
    FuzzCheck(TablesText(Again) == Saved, "a saved gallery folder opens to other tables");
    return 0;
}
