// OpenFileCells: the cells of a row of the open-documents table "OpenFile.db",
// by name, for the open-documents core and the start-up that prepares the
// rows. The numbers are where the stored file keeps each value.
#pragma once

#include "framework/runtime/System.h"

namespace OpenFileCol {
constexpr Integer FileName = 1, TypeText = 2, FileSize = 3, AntiAlias = 4, Width = 6, Height = 7, ThumbWidth = 8,
                  ThumbHeight = 9, CenterX = 10, CenterY = 11, Scale = 12, SelectionStyle = 13, UndoIndex = 14,
                  Modified = 15, New = 16, Current = 17, Hover = 18, Tool = 19;
}
