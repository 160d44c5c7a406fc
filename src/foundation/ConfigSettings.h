// ConfigSettings: the rows and cells of the settings table "Config.db" by
// name, and small accessors over the groups of settings the windows read.
// The numbers are where the stored files keep each setting: they never
// change. An accessor holds the row it reads; a test gives it a table of its
// own.
#pragma once

#include "foundation/HyDataTable.h"

// The rows of the settings table.
namespace ConfigRow {
constexpr Integer Editor = 1, Objects = 2, Watermark = 3, Print = 4, Frames = 5, Gallery = 6, Capture = 7;
}

// The properties of the settings table.
namespace ConfigPropCell {
constexpr Integer Version = 0, CodePage = 1, SkinName = 2, OSVersion = 46, WebBase = 49, NoEdgingNotice = 67;
}

// The editor's row: the new picture, the unit lists and the folders the
// file choosers start in.
namespace EditorCell {
constexpr Integer NewWidth = 0, NewHeight = 1, NewColor = 2, NewFill = 3, NewUnit = 4, CanvasUnit = 5, ImageUnit = 6,
                  PictureFolder = 40, PatternFolder = 42;
}

// The watermark's row.
namespace WatermarkCell {
constexpr Integer Enabled = 0, Kind = 1, LocationType = 2, Location = 3, FirstDistance = 4, Angle = 8, Opacity = 9,
                  File = 11, UseTransparentColor = 12, TransparentColor = 13;
}

// The gallery's row.
namespace GalleryCell {
constexpr Integer ThumbSize = 2, SortKey = 3, SortAutomatically = 4, SortAscending = 5, CategoryWidth = 6;
}

// The capture's row.
namespace CaptureCell {
constexpr Integer NoAutoPopup = 9, FixedWidth = 10, FixedHeight = 11, PickerAutoClose = 19;
}

// A slot's row of the hotkey table "Hotkey.db".
namespace HotkeyCell {
constexpr Integer Enabled = 0, Modifiers = 1, Key = 2, Atom = 3;
}

// One row of settings; a cell the row does not reach yet is added when
// written.
class TSettingsRow {
public:
    explicit TSettingsRow(TRow& Row) : FRow(Row) {}
    TSettingsRow(TDataTable& Table, Integer Row) : FRow(*Table.GetItem(Row)) {}

    TCell& Cell(Integer Index)
    {
        while (FRow.ItemCount() <= Index) FRow.AddItem(String());
        return *FRow.GetItem(Index);
    }
    Integer Int(Integer Index) { return Cell(Index).Value(); }
    bool Bool(Integer Index) { return Cell(Index).AsBool(); }
    String Text(Integer Index) { return Cell(Index).Text(); }
    void SetInt(Integer Index, Integer Value) { Cell(Index).SetValue(Value); }
    void SetBool(Integer Index, bool Value) { Cell(Index).SetAsBool(Value); }
    void SetText(Integer Index, const String& Value) { Cell(Index).SetText(Value); }

private:
    TRow& FRow;
};

// What the new-picture dialog starts with: the last size, colour, fill
// (0 colour, 1 pattern, 2 transparent) and unit.
class TNewPictureSettings {
public:
    explicit TNewPictureSettings(TDataTable& Config) : FRow(Config, ConfigRow::Editor) {}
    Integer Width() { return FRow.Int(EditorCell::NewWidth); }
    Integer Height() { return FRow.Int(EditorCell::NewHeight); }
    Integer Color() { return FRow.Int(EditorCell::NewColor); }
    Integer Fill() { return FRow.Int(EditorCell::NewFill); }
    Integer Unit() { return FRow.Int(EditorCell::NewUnit); }
    void SetWidth(Integer V) { FRow.SetInt(EditorCell::NewWidth, V); }
    void SetHeight(Integer V) { FRow.SetInt(EditorCell::NewHeight, V); }
    void SetColor(Integer V) { FRow.SetInt(EditorCell::NewColor, V); }
    void SetFill(Integer V) { FRow.SetInt(EditorCell::NewFill, V); }
    void SetUnit(Integer V) { FRow.SetInt(EditorCell::NewUnit, V); }

private:
    TSettingsRow FRow;
};

// The units the size dialogs show, and the folders their file choosers
// start in (kept as the cells hold them: the callers escape or not).
class TEditorChoices {
public:
    explicit TEditorChoices(TDataTable& Config) : FRow(Config, ConfigRow::Editor) {}
    Integer CanvasUnit() { return FRow.Int(EditorCell::CanvasUnit); }
    Integer ImageUnit() { return FRow.Int(EditorCell::ImageUnit); }
    void SetCanvasUnit(Integer V) { FRow.SetInt(EditorCell::CanvasUnit, V); }
    void SetImageUnit(Integer V) { FRow.SetInt(EditorCell::ImageUnit, V); }
    TCell& PictureFolder() { return FRow.Cell(EditorCell::PictureFolder); }
    TCell& PatternFolder() { return FRow.Cell(EditorCell::PatternFolder); }

private:
    TSettingsRow FRow;
};

// The watermark: whether it is on, where (a corner or tiled), the four
// distances in percent, the angle, opacity, picture file (escaped) and its
// transparent colour.
class TStoredWatermark {
public:
    explicit TStoredWatermark(TDataTable& Config) : FRow(Config, ConfigRow::Watermark) {}
    bool Enabled() { return FRow.Bool(WatermarkCell::Enabled); }
    Integer Kind() { return FRow.Int(WatermarkCell::Kind); }
    Integer LocationType() { return FRow.Int(WatermarkCell::LocationType); }
    Integer Location() { return FRow.Int(WatermarkCell::Location); }
    // Distance 0 to 3, in the order the row keeps them.
    Integer Distance(Integer I) { return FRow.Int(WatermarkCell::FirstDistance + I); }
    Integer Angle() { return FRow.Int(WatermarkCell::Angle); }
    Integer Opacity() { return FRow.Int(WatermarkCell::Opacity); }
    String File() { return FRow.Text(WatermarkCell::File); }
    bool UseTransparentColor() { return FRow.Bool(WatermarkCell::UseTransparentColor); }
    Integer TransparentColor() { return FRow.Int(WatermarkCell::TransparentColor); }
    void SetEnabled(bool V) { FRow.SetBool(WatermarkCell::Enabled, V); }
    void SetKind(Integer V) { FRow.SetInt(WatermarkCell::Kind, V); }
    void SetLocationType(Integer V) { FRow.SetInt(WatermarkCell::LocationType, V); }
    void SetLocation(Integer V) { FRow.SetInt(WatermarkCell::Location, V); }
    void SetDistance(Integer I, Integer V) { FRow.SetInt(WatermarkCell::FirstDistance + I, V); }
    void SetAngle(Integer V) { FRow.SetInt(WatermarkCell::Angle, V); }
    void SetOpacity(Integer V) { FRow.SetInt(WatermarkCell::Opacity, V); }
    void SetFile(const String& V) { FRow.SetText(WatermarkCell::File, V); }
    void SetUseTransparentColor(bool V) { FRow.SetBool(WatermarkCell::UseTransparentColor, V); }
    void SetTransparentColor(Integer V) { FRow.SetInt(WatermarkCell::TransparentColor, V); }

private:
    TSettingsRow FRow;
};

// The capture: the fixed region's size (0 for none kept), whether the
// capture window stays closed after a capture, and whether the colour
// picker closes after a copy.
class TCaptureSettings {
public:
    explicit TCaptureSettings(TDataTable& Config) : FRow(Config, ConfigRow::Capture) {}
    Integer FixedWidth() { return FRow.Int(CaptureCell::FixedWidth); }
    Integer FixedHeight() { return FRow.Int(CaptureCell::FixedHeight); }
    bool NoAutoPopup() { return FRow.Bool(CaptureCell::NoAutoPopup); }
    bool PickerAutoClose() { return FRow.Bool(CaptureCell::PickerAutoClose); }
    void SetFixedSize(Integer W, Integer H)
    {
        FRow.SetInt(CaptureCell::FixedWidth, W);
        FRow.SetInt(CaptureCell::FixedHeight, H);
    }
    void SetNoAutoPopup(bool V) { FRow.SetBool(CaptureCell::NoAutoPopup, V); }
    void SetPickerAutoClose(bool V) { FRow.SetBool(CaptureCell::PickerAutoClose, V); }

private:
    TSettingsRow FRow;
};
