/*
 * Keeps the gallery's location in a cell of the in-memory share row and, through SetShareCells, in
 * the shared table, while the record of a stock import still to finish lives apart in the
 * program's settings. Readers go through GalleryFolder(), which copes with a missing or short row
 * by giving an empty string. The set-up helpers suggest and check a folder, word the messages and
 * unpack the cliparts; storing the chosen folder is a separate call.
 */
#include "dialogs/GalleryFolder.h"

#include "dialogs/GalleryStore.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/HyFileUtils_Pack.h"
#include "foundation/LangTexts.h"
#include "foundation/ProgramSettings.h"
#include "framework/runtime/FileIdentity.h"

namespace Gallery {

String GalleryFolder()
{
    if (!ProductShareRow || ProductShareRow->ItemCount() <= ShareCell::GalleryFolder) return String();
    // An empty cell is returned as it is: with a delimiter added it would no longer test as empty.
    const String Folder = ProductShareRow->GetItem(ShareCell::GalleryFolder)->Text();
    return Folder.empty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}

void SetGalleryFolderInMemory(const String& Folder)
{
    if (!ProductShareRow) return;
    while (ProductShareRow->ItemCount() <= ShareCell::GalleryFolder) ProductShareRow->AddItem(String());
    ProductShareRow->GetItem(ShareCell::GalleryFolder)->SetText(Folder);
}

void StoreGalleryFolder(const String& Folder)
{
    SetShareCells(ProductName, ShareCell::GalleryFolder, Folder);
    SetGalleryFolderInMemory(Folder);
}

bool GalleryFolderUsable()
{
    const String Folder = GalleryFolder();
    return !Folder.empty() && DirectoryExists(Folder);
}

String EmptyFolderMessage() { return Sentence(GetLangText(MainText::GalleryFolder)); }

String UnstorableFolderMessage(const String& Folder)
{
    return Labelled(GetLangText(MainText::GalleryFolder), QuotedName(Folder));
}

String FolderGoneMessage(const String& Folder)
{
    return Format(GetLangText(GalleryText::GalleryFolderGone), {Folder});
}

bool StockImportUnfinished(const String& Folder)
{
    TRow* Row = Settings::GalleryRow();
    if (!Row || Folder.empty()) return false;
    const String Recorded = UnescapeCellText(TSetting<String>(*Row, GalleryCell::StockImportFolder).Get());
    // The one folder, whatever name reaches it.
    return !Recorded.empty() && SameFile(Recorded, Folder);
}

void SetStockImportUnfinished(const String& Folder, bool Unfinished)
{
    TRow* Row = Settings::GalleryRow();
    // Clearing has an effect only when Folder is the recorded one, so another folder's unfinished
    // import stays recorded. Setting replaces whatever folder the single cell held.
    if (!Row || StockImportUnfinished(Folder) == Unfinished) return;
    TSetting<String>(*Row, GalleryCell::StockImportFolder).Set(Unfinished ? EscapeCellText(Folder) : String());
    // A program that ends before its settings are written (a crash, a full
    // disk at the exit) still finishes the import at the next opening.
    try {
        Settings::Save();
    } catch (const std::exception&) {
    }
}

bool IsStorableGalleryFolder(const String& Folder)
{
    return !Folder.empty() && Folder.find_first_of(u",|") == String::npos;
}

String SuggestGalleryFolder(const String& SystemFolder, const std::function<bool(Char)>& RootExists,
                            const String& Name)
{
    // With "D:\Windows" as the system folder and roots on D and E, D is skipped and E is chosen.
    const Char SystemDrive = SystemFolder.empty() ? u'C' : UpperCase(SystemFolder.substr(0, 1))[0];
    Char Drive = u'C';
    for (Char D = u'D'; D <= u'H'; ++D)
        if (D != SystemDrive && RootExists(D)) {
            Drive = D;
            break;
        }
    return String(1, Drive) + u":\\" + Name + u"\\";
}

bool PrepareCliparts(const String& DataFolder, const String& PackFile, TGalleryPlatform& Platform)
{
    const String Data = IncludeTrailingPathDelimiter(DataFolder);
    const String Cliparts = Data + u"Media\\Cliparts\\";
    // Tested before ForceDirectories, which would make the folder exist and hide a first run.
    if (DirectoryExists(Cliparts)) return false;
    ForceDirectories(Cliparts);
    if (FileExists(PackFile)) {
        // A damaged pack leaves the cliparts out; the gallery works without them.
        try {
            ReadFilePack(PackFile, Data, String());
        } catch (const Exception&) {
        }
    }
    // Runs after the unpacking, so that a list the pack brought keeps its rows: defaults go only
    // into an empty one.
    EnsureClipartList(Cliparts, Platform);
    return true;
}

}  // namespace Gallery
