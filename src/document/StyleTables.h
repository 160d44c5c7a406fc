// StyleTables: the preset tables a document's new objects take their styles
// from (TStyleTables, held by TImageDraw): each kind's default object row and
// the presets its shadow, reflection and gradient modes copy in. The main
// window owns the tables; the document only reads them.
#pragma once

#include "foundation/HyDataTable.h"

struct TStyleTables {
    // The default row of each kind, by kind.
    TDataTable* PropDT = nullptr;
    // The shadow, reflection and gradient presets, by mode.
    TDataTable* ShadowDT = nullptr;
    TDataTable* ReflectDT = nullptr;
    TDataTable* ObjGradientDT = nullptr;
};
