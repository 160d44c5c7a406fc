// Fuzz target of the message log "Message.db" and of the reply the ticker's
// download brings. The first byte chooses the log's form: even, the bytes of
// the file as they lie on the disk; odd, the table's text, written as the
// program writes its tables. The rest is split at the first NUL: the log,
// then the reply. The log is read as the ticker reads it, the reply sorted
// out against it, the rotation walked over what is left, and the log saved
// and read again. Nothing raises, and a saved log reads back to itself.
#include <cstring>

#include "FuzzSupport.h"
#include "foundation/HyDataTable.h"
#include "shell/NoticeCore.h"

using namespace Notices;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1 || Size > 32768) return 0;
    const uint8_t* Split = static_cast<const uint8_t*>(std::memchr(Data + 1, 0, Size - 1));
    const size_t LogBytes = Split ? static_cast<size_t>(Split - Data - 1) : Size - 1;
    const String File = FuzzScratch().Path() + u"Message.db";
    if (Data[0] % 2) {
        auto Table = NewMessageTable();
        Table->Init(UTF8ToString(UTF8String(reinterpret_cast<const char*>(Data + 1), LogBytes)));
        Table->SaveAs(File);
    } else {
        FuzzWriteFile(File, Data + 1, LogBytes);
    }
    std::unique_ptr<TDataTable> Log = LoadMessageLog(File);
    const String Reply =
        Split ? UTF8ToString(UTF8String(reinterpret_cast<const char*>(Split + 1), Size - LogBytes - 2)) : String();
    const TReply R = ParseReply(Reply);
    auto Table = NewMessageTable();
    if (R.Kind == TReply::Table) {
        TReplyHooks Hooks;
        Hooks.DataFolderExists = [](const String& Product) { return Product.size() % 2 == 1; };
        Hooks.OnUpgrade = [](const String& Version) { return UpgradeWanted(u"5.0.0", Version); };
        TakeReplyTable(*Table, *Log, R.TableText, Hooks);
    }
    Integer Index = 0;
    for (Integer Step = 0; Step < 2 * Table->ItemCount() + 2; ++Step) {
        const TRotationStep S = NextMessage(*Table, Index, false);
        FuzzCheck(S.Row < Table->ItemCount(), "the rotation names a row past the table");
        if (S.Action == TRotationStep::AllDone || S.Action == TRotationStep::Nothing) break;
        if (Step % 3 == 0) MarkCurrentShown(*Table, Index, false);
    }

    Log->SaveAs(File);
    const String Saved = Log->ToString(true);
    FuzzCheck(LoadMessageLog(File)->ToString(true) == Saved, "a saved message log reads back to another");
    DeleteFile(File);
    return 0;
}
