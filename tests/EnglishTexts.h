// The program's language table (English) for tests and fuzz targets whose
// documents refuse what they read: every refusal is worded from the table.
// The target defines LM_DBLANG_FILE, the built table's path.
#pragma once

#include <memory>

#include "foundation/Global.h"
#include "framework/runtime/Classes.h"

inline void LoadEnglishTexts()
{
    if (LangTable) return;
    auto Table = std::make_unique<TDataTable>(String(), ColumnRange(0, 9));
    Table->SetReserveLFSet(ColumnRange(0, 9));
    TMemoryStream Texts;
    Texts.LoadFromFile(UTF8ToString(LM_DBLANG_FILE));
    Table->LoadFromStream(&Texts);
    LangTable = std::move(Table);
}
