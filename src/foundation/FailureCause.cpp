/*
 * Turns a caught exception or a file fault into the text shown to the user. The exception
 * functions all end in the two-argument FailureCause, which tries the exception's own wording,
 * then lack of memory, then the caller's fallback. FileFaultCause works apart from them, from the
 * fault code alone.
 */
#include "foundation/FailureCause.h"

#include <new>

#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

String FailureCause(const std::exception& E, const String& Otherwise)
{
    // Message() belongs to Exception, so a standard exception gives a null Ex here and falls
    // through to the tests below.
    if (const auto* Ex = dynamic_cast<const Exception*>(&E); Ex && WordedForUser(E)) return Ex->Message();
    if (dynamic_cast<const EOutOfMemory*>(&E) || dynamic_cast<const std::bad_alloc*>(&E))
        return GetLangText(MainText::NotEnoughMemory);
    return Otherwise;
}

// The fallback text is looked up before E is examined, even when it goes unused.
String FailureCause(const std::exception& E) { return FailureCause(E, GetLangText(CommonText::UnexpectedError)); }

String ReadFailureCause(const std::exception& E, const String& Damaged)
{
    // Another program holds it, or no right to read it.
    if (dynamic_cast<const EFOpenError*>(&E)) return GetLangText(CommonText::FileNotOpened);
    return FailureCause(E, Damaged.empty() ? GetLangText(CommonText::FileDamaged) : Damaged);
}

String FileFaultCause(TFileFault Fault, const String& Otherwise)
{
    switch (Fault) {
        case TFileFault::InUse: return GetLangText(MainText::FileInUse);
        case TFileFault::AccessDenied: return GetLangText(MainText::FileAccessDenied);
        case TFileFault::DiskFull: return GetLangText(MainText::DiskNotWritten);
        case TFileFault::FolderGone: return GetLangText(MainText::FileFolderGone);
        case TFileFault::NotAFile: return GetLangText(MainText::FolderHoldsFileName);
        case TFileFault::FolderDenied: return GetLangText(MainText::FolderTakesNoFile);
        case TFileFault::LinkNowhere: return GetLangText(MainText::LinkLeadsNowhere);
        case TFileFault::ReadOnly: return GetLangText(MainText::FileReadOnly);
        // Both leave the switch for the caller's Otherwise.
        case TFileFault::None:
        case TFileFault::Other: break;
    }
    return Otherwise;
}
