#include "foundation/SaveFault.h"

#include "foundation/FailureCause.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

String SaveFailureCause(const std::exception& E)
{
    // A file never read, of which no copy could be kept: not written over.
    if (const auto* U = dynamic_cast<const EUnreadFileNotKept*>(&E))
        return Format(GetLangText(MainText::UnreadFileNotKept), {U->FileName(), FileFaultCause(U->Fault(), U->Why())});
    // Never read at the start: the defaults the program ran on stay off it.
    if (dynamic_cast<const ETableNotRead*>(&E)) return GetLangText(MainText::SettingsNotReadNotWritten);
    // The disk said no while bytes went out (a full disk, a removed drive).
    if (dynamic_cast<const EWriteError*>(&E)) return GetLangText(MainText::DiskNotWritten);
    // The file or its temporary could not be made or put in place: what the
    // system said, when it said one of the reasons a user can act on.
    if (const auto* F = dynamic_cast<const EFileStreamError*>(&E))
        return FileFaultCause(F->Fault(), GetLangText(MainText::FolderNotWritable));
    return FailureCause(E);
}
