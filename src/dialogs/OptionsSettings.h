// OptionsSettings: what the options dialog reads from and writes to the
// editor's settings row (row 1 of the settings table), without a window.
#pragma once

#include "foundation/HyDataTable.h"

namespace Options {

enum TStartMode : Integer { smNewImage, smLastImage, smDefaultImage };
// The canvas mouse wheel: the stored codes.
enum TWheelMode : Integer { wmAuto = 0, wmScroll = 1, wmZoom = 2 };

struct TOptionsValues {
    TStartMode StartMode = smNewImage;
    String DefaultImagePath;  // unescaped
    String DefaultText;       // unescaped
    TWheelMode WheelMode = wmAuto;
    bool UseJpgOptions = true;  // the opposite of the stored "do not use" cell
    bool NotSaveDataFile = false;
    bool AutoFitWindow = false;
    bool ShowColorValue = false;
};

constexpr Integer HotkeyFirstRow = 5, HotkeyLastRow = 8;
constexpr Integer DefaultTextMaxLength = 200;

// Reads the row; a missing or unreadable cell reads as its default.
TOptionsValues ReadOptions(const TRow& Row);
// The start-up choice as the radio buttons set it (cells 30 and 32).
void WriteStartMode(TRow& Row, TStartMode Mode);
// The default image's path, escaped (cell 33).
void WriteDefaultImagePath(TRow& Row, const String& Path);
// What the dialog stores when it closes: the wheel, the JPEG window, the
// sidecar, fitting, the colour readout and the default text (escaped).
void WriteOptionsOnClose(TRow& Row, const TOptionsValues& Values);

// The key a hotkey edit shows for a stored key code ("" for none).
String HotkeyKeyText(Integer KeyCode);

}  // namespace Options
