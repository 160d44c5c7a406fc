/*
 * Trims and escapes a typed selection name for storage and reverses the escaping when names are
 * listed.
 */
#include "dialogs/SelectionNames.h"

namespace Selections {

String TrimmedName(const String& Typed) { return Trim(Typed); }

String StoredName(const String& Typed) { return EscapeCellText(TrimmedName(Typed)); }

String ShownName(const String& Stored) { return UnescapeCellText(Stored); }

std::vector<String> SavedNames(const TDataTable* Table)
{
    std::vector<String> Names;
    if (!Table) return Names;
    for (Integer I = 0; I < Table->ItemCount(); ++I) {
        TRow* Row = Table->GetItem(I);
        // Rows without a name cell are skipped, so an index into the result need not be a row
        // index.
        if (Row->ItemCount() > NameCell) Names.push_back(ShownName(Row->GetItem(NameCell)->Text()));
    }
    return Names;
}

}  // namespace Selections
