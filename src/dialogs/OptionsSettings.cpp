/*
 * Translates between the settings row's text cells and TOptionsValues. ReadOptions takes
 * everything in at once, but writing is split: the start mode and default image path have their
 * own writers, and WriteOptionsOnClose stores the rest. Paths and default text are escaped on
 * writing and unescaped on reading.
 */
#include "dialogs/OptionsSettings.h"

namespace Options {

namespace {

constexpr Integer CellOpenLast = 30, CellOpenDefault = 32, CellDefaultImage = 33, CellDefaultText = 34,
                  CellWheel = 35, CellAutoFit = 45, CellColorValue = 47, CellNoJpgOptions = 48,
                  CellNoDataFile = 49;

String CellText(const TRow& Row, Integer Index)
{
    return Index < Row.ItemCount() ? Row.GetItem(Index)->Text() : String();
}

bool CellBool(const TRow& Row, Integer Index) { return StrToBoolDef(CellText(Row, Index), false); }

// Grows the row with empty cells as needed; CellBool reads such padding as false.
TCell& Cell(TRow& Row, Integer Index)
{
    while (Row.ItemCount() <= Index) Row.AddItem(String());
    return *Row.GetItem(Index);
}

}  // namespace

TOptionsValues ReadOptions(const TRow& Row)
{
    TOptionsValues V;
    // Two flags hold three choices. If both are set, the default image wins over the last one.
    V.StartMode = CellBool(Row, CellOpenDefault) ? smDefaultImage
                  : CellBool(Row, CellOpenLast)  ? smLastImage
                                                 : smNewImage;
    V.DefaultImagePath = UnescapeCellText(CellText(Row, CellDefaultImage));
    V.DefaultText = UnescapeCellText(CellText(Row, CellDefaultText));
    const Integer Wheel = StrToIntDef(CellText(Row, CellWheel), 0);
    // Any number other than 1 or 2, and any text that is no number, means automatic.
    V.WheelMode = Wheel == 1 ? wmScroll : Wheel == 2 ? wmZoom : wmAuto;
    // The cell stores the refusal, so a missing cell leaves the JPEG options on.
    V.UseJpgOptions = !CellBool(Row, CellNoJpgOptions);
    V.NotSaveDataFile = CellBool(Row, CellNoDataFile);
    V.AutoFitWindow = CellBool(Row, CellAutoFit);
    V.ShowColorValue = CellBool(Row, CellColorValue);
    return V;
}

// Writes both flags each time, so the earlier choice cannot linger; smNewImage clears both.
void WriteStartMode(TRow& Row, TStartMode Mode)
{
    Cell(Row, CellOpenDefault).SetAsBool(Mode == smDefaultImage);
    Cell(Row, CellOpenLast).SetAsBool(Mode == smLastImage);
}

void WriteDefaultImagePath(TRow& Row, const String& Path) { Cell(Row, CellDefaultImage).SetText(EscapeCellText(Path)); }

void WriteOptionsOnClose(TRow& Row, const TOptionsValues& Values)
{
    Cell(Row, CellWheel).SetValue(Values.WheelMode);
    Cell(Row, CellNoJpgOptions).SetAsBool(!Values.UseJpgOptions);
    Cell(Row, CellNoDataFile).SetAsBool(Values.NotSaveDataFile);
    Cell(Row, CellAutoFit).SetAsBool(Values.AutoFitWindow);
    Cell(Row, CellColorValue).SetAsBool(Values.ShowColorValue);
    // Cut before escaping, so the limit counts the user's own characters and cannot split an
    // escape sequence.
    Cell(Row, CellDefaultText).SetText(EscapeCellText(Values.DefaultText.substr(0, DefaultTextMaxLength)));
}

String HotkeyKeyText(Integer KeyCode)
{
    // Code 65 shows "A"; 32 (space) and below show nothing, as does 0xFFFF.
    return KeyCode > 32 && KeyCode < 0xFFFF ? String(1, static_cast<Char>(KeyCode)) : String();
}

}  // namespace Options
