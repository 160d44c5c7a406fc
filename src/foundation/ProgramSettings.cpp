/*
 * Words the start's notice about table files it could not take, and hands out the one global
 * ConfigTable to the rest of the program. The group functions build an accessor from that table on
 * each call, while the row functions and Table give bare pointers that may be null. Save writes
 * the whole table, but not over a file the start failed to read.
 */
#include "foundation/ProgramSettings.h"

#include "foundation/FailureCause.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"

ESettingsNotRead::ESettingsNotRead() : Exception(GetLangText(MainText::SettingsNotReadNotWritten)) {}

String StartFilesNotReadText(const std::vector<TUnreadStartFile>& Files)
{
    // Each file under the one heading true of it, one heading for each kind
    // met, in this order; a heading's files in the order the start read them.
    const struct {
        TStartFileState State;
        MainText One, Several;
    } Kinds[] = {
        {TStartFileState::NotOpened, MainText::StartFileNotRead, MainText::StartFilesNotRead},
        {TStartFileState::KeptAside, MainText::StartFileKeptAside, MainText::StartFilesKeptAside},
        {TStartFileState::NotKept, MainText::StartFileNotKept, MainText::StartFilesNotKept},
    };
    // Two files not opened and one kept aside give two headings, the first in its plural wording
    // and the second in its singular.
    String S;
    for (const auto& K : Kinds) {
        // The entries are gathered before their heading, because its wording depends on how many
        // there are.
        String Lines;
        size_t Count = 0;
        for (const TUnreadStartFile& F : Files) {
            if (F.State != K.State) continue;
            ++Count;
            String Why;
            switch (F.State) {
                case TStartFileState::NotOpened:
                    Why = FileFaultCause(F.Fault, GetLangText(CommonText::FileNotOpened));
                    break;
                case TStartFileState::KeptAside: Why = Format(GetLangText(MainText::DamagedCopyKeptAs), {F.KeptAs}); break;
                case TStartFileState::NotKept:
                    Why = Format(GetLangText(MainText::WhyNoCopyKept), {FileFaultCause(F.Fault, F.Why)});
                    break;
            }
            // Each entry brings its own blank line in front, so the heading can be joined directly
            // to Lines.
            Lines += u"\n\n" + Labelled(GetLangText(F.Holds), QuotedName(F.FileName)) + u"\n" + Why;
        }
        if (Count == 0) continue;
        if (!S.empty()) S += u"\n\n";
        S += GetLangText(Count == 1 ? K.One : K.Several) + Lines;
    }
    return S;
}

namespace Settings {
namespace {
TRow* RowOf(Integer Row)
{
    // A table with fewer rows than asked for gives null, as does no table at all.
    return ConfigTable && Row < ConfigTable->ItemCount() ? ConfigTable->GetItem(Row) : nullptr;
}
}  // namespace

bool Loaded() { return ConfigTable != nullptr; }

// This and the seven accessors below dereference ConfigTable, so the table must be loaded before
// they are called; Loaded() tells.
TNewPictureSettings NewPicture() { return TNewPictureSettings(*ConfigTable); }
TEditorChoices Editor() { return TEditorChoices(*ConfigTable); }
TToolChoices Tools() { return TToolChoices(*ConfigTable); }
TMainWindowPlaces Places() { return TMainWindowPlaces(*ConfigTable); }
TDocumentChoices Documents() { return TDocumentChoices(*ConfigTable); }
TStoredWatermark Watermark() { return TStoredWatermark(*ConfigTable); }
TCaptureSettings Capture() { return TCaptureSettings(*ConfigTable); }
TProgramChoices Program() { return TProgramChoices(*ConfigTable); }

TRow* EditorRow() { return RowOf(ConfigRow::Editor); }
TRow* ObjectsRow() { return RowOf(ConfigRow::Objects); }
TRow* WatermarkRow() { return RowOf(ConfigRow::Watermark); }
TRow* PrintRow() { return RowOf(ConfigRow::Print); }
TRow* GalleryRow() { return RowOf(ConfigRow::Gallery); }
// The pointer is borrowed: ConfigTable keeps the ownership.
TDataTable* Table() { return ConfigTable.get(); }

bool Save()
{
    // No table is a plain false, while an unread file raises, so that a caller can tell the user.
    if (!ConfigTable) return false;
    // The user's settings are in that file, never read: the defaults the
    // program ran on do not replace them.
    if (ConfigUnread != TFileFault::None) throw ESettingsNotRead();
    ConfigTable->Save();
    return true;
}
}  // namespace Settings
