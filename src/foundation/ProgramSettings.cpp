#include "foundation/ProgramSettings.h"

#include "foundation/FailureCause.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"

ESettingsNotRead::ESettingsNotRead() : Exception(GetLangText(MainText::SettingsNotReadNotWritten)) {}

String StartFilesNotReadText(const std::vector<TUnreadStartFile>& Files)
{
    if (Files.empty()) return String();
    String S = GetLangText(Files.size() == 1 ? MainText::StartFileNotRead : MainText::StartFilesNotRead);
    for (const TUnreadStartFile& F : Files)
        S += u"\n\n" + Labelled(GetLangText(F.Holds), QuotedName(F.FileName)) + u"\n" +
             FileFaultCause(F.Fault, GetLangText(CommonText::FileNotOpened));
    return S;
}

namespace Settings {
namespace {
TRow* RowOf(Integer Row)
{
    return ConfigTable && Row < ConfigTable->ItemCount() ? ConfigTable->GetItem(Row) : nullptr;
}
}  // namespace

bool Loaded() { return ConfigTable != nullptr; }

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
TDataTable* Table() { return ConfigTable.get(); }

bool Save()
{
    if (!ConfigTable) return false;
    // The user's settings are in that file, never read: the defaults the
    // program ran on do not replace them.
    if (ConfigUnread != TFileFault::None) throw ESettingsNotRead();
    ConfigTable->Save();
    return true;
}
}  // namespace Settings
