#include "framework/runtime/SaveFileSet.h"

#include <algorithm>

#include "framework/runtime/FileIdentity.h"
#include "framework/runtime/NameHolders.h"
#include "framework/runtime/SysUtils.h"

namespace {
bool EndsWithText(const String& S, const String& End)
{
    return S.size() > End.size() && SameText(S.substr(S.size() - End.size()), End);
}
}  // namespace

TSaveTemporaryName SaveTemporaryTarget(const String& Name)
{
    if (Name.size() < 2 || Name[0] != u'~' || !EndsWithText(Name, u".tmp")) return {};
    const String Inner = Name.substr(1, Name.size() - 5);
    if (EndsWithText(Inner, u".new")) return {Inner.substr(0, Inner.size() - 4), false};
    if (EndsWithText(Inner, u".old")) return {Inner.substr(0, Inner.size() - 4), true};
    // A single file's temporary: eight hex digits after the name.
    constexpr size_t Digits = 8;
    if (Inner.size() <= Digits + 1 || Inner[Inner.size() - Digits - 1] != u'.') return {};
    auto Hex = [](Char C) { return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); };
    if (!std::all_of(Inner.end() - Digits, Inner.end(), Hex)) return {};
    const String Target = Inner.substr(0, Inner.size() - Digits - 1);
    // The temporary of a set's member is itself written through one.
    const TSaveTemporaryName Member = SaveTemporaryTarget(Target);
    return Member.Target.empty() ? TSaveTemporaryName{Target, false} : Member;
}

void SaveFilesAtomically(const std::vector<TFileToSave>& Files)
{
    struct TStep {
        const TFileToSave* File;
        String Target, Key, Temp, Backup;
        bool HadOld = false;
    };
    std::vector<TStep> Steps;
    for (const TFileToSave& F : Files) {
        // Through a link, the file it leads to (refused, with nothing written,
        // when it leads nowhere or the file is read-only).
        const String Path = SaveTargetName(F.FileName);
        const String Key = FileKey(Path);
        std::erase_if(Steps, [&](const TStep& S) { return S.Key == Key; });
        const String Beside = ExtractFilePath(Path) + u"~" + ExtractFileName(Path);
        Steps.push_back({&F, Path, Key, Beside + u".new.tmp", Beside + u".old.tmp"});
    }
    auto Remove = ScopeExit([&] {
        for (const TStep& S : Steps) DeleteFile(S.Temp);
    });
    // The temporaries are this save's own names beside the targets found above.
    for (const TStep& S : Steps) SaveFileAtomicallyAt(S.Temp, S.Temp, S.File->Write);
    // Renames within one folder need no room on the disk; the ones done are
    // undone, newest first, when one fails.
    size_t Placed = 0;
    auto Undo = ScopeExit([&] {
        while (Placed > 0) {
            const TStep& S = Steps[--Placed];
            if (S.HadOld) RenameFileReplacing(S.Backup, S.Target);
            else DeleteFile(S.Target);
        }
    });
    for (TStep& S : Steps) {
        const String& Target = S.Target;
        const String& Named = S.File->FileName;
        if (FileExists(Target)) {
            if (!RenameFileReplacing(Target, S.Backup))
                throw EFCreateError(u"Cannot create file \"" + Named + u"\".", RenameFault(Target));
            S.HadOld = true;
        }
        if (!RenameFileReplacing(S.Temp, Target)) {
            const TFileFault Fault = RenameFault(Target);
            if (S.HadOld) RenameFileReplacing(S.Backup, Target);
            throw EFCreateError(u"Cannot create file \"" + Named + u"\".", Fault);
        }
        ++Placed;
    }
    Undo.Dismiss();
    for (const TStep& S : Steps)
        if (S.HadOld) DeleteFile(S.Backup);
}
