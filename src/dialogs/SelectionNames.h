// SelectionNames: the names of a document's saved selections as the user
// sees them and as they are kept in the document's table. The table's cells
// are not escaped, so a "," or "|" in a name is escaped here: the name comes
// back whole after the document is saved and read again.
#pragma once

#include <vector>

#include "foundation/HyDataTable.h"

namespace Selections {

// The cell of a saved selection's row that keeps its name.
constexpr Integer NameCell = 0;

// The name without leading and trailing blanks; empty when it is all blanks.
String TrimmedName(const String& Typed);
// The text kept in the table for a typed name (trimmed, escaped).
String StoredName(const String& Typed);
// The name shown for a table text.
String ShownName(const String& Stored);
// The shown names of the table's rows, in table order.
std::vector<String> SavedNames(const TDataTable* Table);

}  // namespace Selections
