// Fuzz target of the clipart import list "IEStamp.db" that the gallery reads
// on its first run. The first byte chooses: even, the rest is the file as it
// lies on the disk; odd, the rest is the table's text, written as the program
// writes its tables. Every category read names a folder right inside the
// cliparts folder, and a list that reads as empty gets its three rows.
#include "Component/Raster32/Ras32.h"
#include "FuzzSupport.h"
#include "NoPicturesPlatform.h"
#include "dialogs/GalleryStore.h"
#include "framework/runtime/SysUtils.h"

using namespace Gallery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1 || Size > 16384) return 0;
    const String Folder = FuzzScratch().Path() + u"Media\\Cliparts\\";
    ForceDirectories(Folder);
    const String List = Folder + u"IEStamp.db";
    if (Data[0] % 2) {
        TDataTable Table;
        Table.Init(UTF8ToString(UTF8String(reinterpret_cast<const char*>(Data + 1), Size - 1)));
        Table.SaveAs(List);
    } else {
        FuzzWriteFile(List, Data + 1, Size - 1);
    }
    for (const TClipartCategory& C : ReadClipartList(Folder)) {
        FuzzCheck(C.Folder.size() > Folder.size() + 1 && C.Folder.compare(0, Folder.size(), Folder) == 0 &&
                      C.Folder.back() == u'\\',
                  "a clipart folder outside the cliparts");
        const String Sub = C.Folder.substr(Folder.size(), C.Folder.size() - Folder.size() - 1);
        FuzzCheck(Sub != u"." && Sub != u".." && Sub.find_first_of(u"\\/:") == String::npos,
                  "a clipart folder that is not a name right inside the cliparts");
    }
    TNoPicturesPlatform Platform;
    const bool Empty = ReadClipartList(Folder).empty();
    EnsureClipartList(Folder, Platform);
    if (Empty) {
        TDataTable Table;
        Table.Load(List);
        FuzzCheck(Table.ItemCount() > 0, "an empty clipart list stayed empty");
    }
    DeleteFile(List);
    return 0;
}
