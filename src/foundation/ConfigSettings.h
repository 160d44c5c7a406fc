// ConfigSettings: the rows and cells of the settings table "Config.db" by
// name, and small accessors over the groups of settings the windows read.
// The numbers are where the stored files keep each setting: they never
// change. An accessor holds the row it reads, each setting a TSetting of it;
// a test gives it a table of its own.
#pragma once

#include <type_traits>
#include <utility>

#include "foundation/HyDataTable.h"

// The rows of the settings table.
namespace ConfigRow {
constexpr Integer Editor = 1, Objects = 2, Watermark = 3, Print = 4, Frames = 5, Gallery = 6, Capture = 7;
}

// The properties of the settings table.
namespace ConfigPropCell {
constexpr Integer Version = 0, CodePage = 1, SkinName = 2, OSVersion = 46, WebBase = 49, NoEdgingNotice = 67;
// The day the message service last answered and how often it did.
constexpr Integer AccessYear = 35, AccessMonth = 36, AccessDay = 37, AccessCount = 47;
// The feedback link's caption, address and font colour.
constexpr Integer LinkCaption = 60, LinkUrl = 61, LinkColor = 62;
// The close-to-tray notice is not to be shown again.
constexpr Integer NoCloseNotice = 66;
// What the message service's extra text keeps (no part of the program reads it).
constexpr Integer ExtraShown = 77, ExtraText = 76, ExtraLink = 71, ExtraText1 = 73, ExtraText2 = 74, ExtraText3 = 75;
}

// The editor's row: the new picture, the unit lists, the rulers and the
// folders the file choosers start in.
namespace EditorCell {
constexpr Integer NewWidth = 0, NewHeight = 1, NewColor = 2, NewFill = 3, NewUnit = 4, CanvasUnit = 5, ImageUnit = 6,
                  RulersShown = 17, RulerUnit = 18, PictureFolder = 40, SaveFolder = 41, PatternFolder = 42,
                  PasteFolder = 43;
// The tools' choices: the pencil, the fill's tolerance, the brush tip, the
// gradient's two colours.
constexpr Integer PencilEditable = 12, FillTolerance = 14, PencilDebounce = 20, BrushTip = 22, GradientForeColor = 23,
                  GradientBackColor = 24;
// The main window's places: the crop sizes ("." separated widths, then
// heights), the floating text panel, the right-hand panel, the colour
// readout, what the canvas wheel does (0 by itself, 1 scroll, 2 zoom).
constexpr Integer CropSizes = 13, TextPanelLeft = 15, TextPanelTop = 16, RightPanelShown = 46, ShowPixelValue = 47,
                  WheelAction = 35;
// What opens and how a document behaves: the start-up choice and its
// pictures (escaped), the default text, locked guides, fitting a large
// picture, the JPEG options window left out, no sidecar written.
constexpr Integer OpenLastAtStart = 30, LastPicture = 31, OpenDefaultAtStart = 32, DefaultPicture = 33,
                  DefaultText = 34, LockGuides = 19, FitWhenOpened = 45, NoJpegOptions = 48, NoDocumentFile = 49;
}

// What a new settings table starts with in the editor's row, and what a
// cell of those reads as when it is empty or holds no number.
namespace EditorDefault {
constexpr Integer NewWidth = 600, NewHeight = 400, NewColor = 0xFFFFFF, BrushTip = 1, GradientForeColor = 0xFF,
                  GradientBackColor = 0xFFFF;
constexpr bool PencilEditable = true, PencilDebounce = true, RightPanelShown = true, ShowPixelValue = true;
}

// The watermark's row.
namespace WatermarkCell {
constexpr Integer Enabled = 0, Kind = 1, LocationType = 2, Location = 3, FirstDistance = 4, Angle = 8, Opacity = 9,
                  File = 11, UseTransparentColor = 12, TransparentColor = 13;
}

// The watermark's start: the bottom-right corner, the four distances in
// percent, half opacity and white as the transparent colour.
namespace WatermarkDefault {
constexpr Integer Location = 3, Distances[4] = {10, 10, 50, 50}, Opacity = 127, TransparentColor = 0xFFFFFF;
}

// The gallery's row.
namespace GalleryCell {
constexpr Integer BackupDate = 1, ThumbSize = 2, SortKey = 3, SortAutomatically = 4, SortAscending = 5,
                  CategoryWidth = 6, StockImportFolder = 7;
}

// The capture's row.
namespace CaptureCell {
constexpr Integer Format = 1, IncludeCursor = 2, Output = 4, NoAutoPopup = 9, FixedWidth = 10, FixedHeight = 11,
                  PickerAutoClose = 19;
}

// This product's row of the shared table "Share6.db".
namespace ShareCell {
constexpr Integer Product = 0, WindowHandle = 1, GalleryFolder = 14;
}

// A row of the built-in skins table.
namespace SkinCell {
constexpr Integer Name = 0;
}

// A slot's row of the hotkey table "Hotkey.db".
namespace HotkeyCell {
constexpr Integer Enabled = 0, Modifiers = 1, Key = 2, Atom = 3;
}

// A named cell of one row of settings, read and written as T (Integer, bool
// or String): the one shape of every named setting. A cell the row does not
// reach yet is added when it is read or written. It keeps the table's row,
// so a copy reads and writes the same cell. A number or flag cell that is
// empty or holds no number (an older, damaged or hand-edited file) reads as
// its default: the table's cell default where it has one (the program's
// settings table: what a new one starts with), else Default.
template <class T>
class TSetting {
public:
    TSetting(TRow& Row, Integer Index, T Default = T()) : FRow(&Row), FIndex(Index), FDefault(std::move(Default)) {}
    TCell& Cell() const
    {
        while (FRow->ItemCount() <= FIndex) FRow->AddItem(String());
        return *FRow->GetItem(FIndex);
    }
    T Get() const
    {
        const TCell& C = Cell();
        if constexpr (std::is_same_v<T, String>) {
            return C.Text();
        } else {
            // The table's own defaults first (the settings table has them).
            String TableDefault;
            if (C.DefaultText(TableDefault)) {
                if constexpr (std::is_same_v<T, bool>)
                    return C.AsBool();
                else
                    return C.ValueOr(FDefault);
            }
            if constexpr (std::is_same_v<T, bool>)
                return StrToBoolDef(C.Text(), FDefault);
            else
                return C.Text().empty() ? FDefault : C.ValueOr(FDefault);
        }
    }
    void Set(const T& Value) const
    {
        if constexpr (std::is_same_v<T, bool>)
            Cell().SetAsBool(Value);
        else if constexpr (std::is_same_v<T, String>)
            Cell().SetText(Value);
        else
            Cell().SetValue(Value);
    }

private:
    TRow* FRow;
    Integer FIndex;
    T FDefault;
};

// What the new-picture dialog starts with: the last size, colour, fill
// (0 colour, 1 pattern, 2 transparent) and unit.
struct TNewPictureSettings {
    explicit TNewPictureSettings(TDataTable& Config) : Row(*Config.GetItem(ConfigRow::Editor)) {}
    TRow& Row;
    TSetting<Integer> Width{Row, EditorCell::NewWidth, EditorDefault::NewWidth},
        Height{Row, EditorCell::NewHeight, EditorDefault::NewHeight},
        Color{Row, EditorCell::NewColor, EditorDefault::NewColor}, Fill{Row, EditorCell::NewFill},
        Unit{Row, EditorCell::NewUnit};
};

// The units the size dialogs and the rulers show, whether the rulers are
// shown, and the folders the file choosers start in (kept as the cells hold
// them: the callers escape or not).
struct TEditorChoices {
    explicit TEditorChoices(TDataTable& Config) : Row(*Config.GetItem(ConfigRow::Editor)) {}
    TRow& Row;
    TSetting<Integer> CanvasUnit{Row, EditorCell::CanvasUnit}, ImageUnit{Row, EditorCell::ImageUnit},
        RulerUnit{Row, EditorCell::RulerUnit};
    TSetting<bool> RulersShown{Row, EditorCell::RulersShown};
    TSetting<String> PictureFolder{Row, EditorCell::PictureFolder}, SaveFolder{Row, EditorCell::SaveFolder},
        PatternFolder{Row, EditorCell::PatternFolder};
};

// The tools' choices the side panels keep: the pencil's two boxes, the
// fill's tolerance, the brush tip and the gradient's two colours.
struct TToolChoices {
    explicit TToolChoices(TDataTable& Config) : Row(*Config.GetItem(ConfigRow::Editor)) {}
    TRow& Row;
    TSetting<bool> PencilEditable{Row, EditorCell::PencilEditable, EditorDefault::PencilEditable},
        PencilDebounce{Row, EditorCell::PencilDebounce, EditorDefault::PencilDebounce};
    TSetting<Integer> FillTolerance{Row, EditorCell::FillTolerance},
        BrushTip{Row, EditorCell::BrushTip, EditorDefault::BrushTip},
        GradientForeColor{Row, EditorCell::GradientForeColor, EditorDefault::GradientForeColor},
        GradientBackColor{Row, EditorCell::GradientBackColor, EditorDefault::GradientBackColor};
};

// The main window's places: the floating text panel, the right-hand panel,
// the colour readout, the canvas wheel and the crop sizes.
struct TMainWindowPlaces {
    explicit TMainWindowPlaces(TDataTable& Config) : Row(*Config.GetItem(ConfigRow::Editor)) {}
    TRow& Row;
    TSetting<Integer> TextPanelLeft{Row, EditorCell::TextPanelLeft}, TextPanelTop{Row, EditorCell::TextPanelTop},
        WheelAction{Row, EditorCell::WheelAction};
    TSetting<bool> RightPanelShown{Row, EditorCell::RightPanelShown, EditorDefault::RightPanelShown},
        ShowPixelValue{Row, EditorCell::ShowPixelValue, EditorDefault::ShowPixelValue};
    TSetting<String> CropSizes{Row, EditorCell::CropSizes};
};

// How documents open and save: the last picture (escaped), the default
// text of a new object (escaped), locked guides, fitting a large picture
// to the window, the JPEG options window left out and no sidecar written.
struct TDocumentChoices {
    explicit TDocumentChoices(TDataTable& Config) : Row(*Config.GetItem(ConfigRow::Editor)) {}
    TRow& Row;
    TSetting<String> LastPicture{Row, EditorCell::LastPicture}, DefaultText{Row, EditorCell::DefaultText};
    TSetting<bool> LockGuides{Row, EditorCell::LockGuides}, FitWhenOpened{Row, EditorCell::FitWhenOpened},
        NoJpegOptions{Row, EditorCell::NoJpegOptions}, NoDocumentFile{Row, EditorCell::NoDocumentFile};
};

// The watermark: whether it is on, where (a corner or tiled), the four
// distances in percent, the angle, opacity, picture file (escaped) and its
// transparent colour.
struct TStoredWatermark {
    explicit TStoredWatermark(TDataTable& Config) : Row(*Config.GetItem(ConfigRow::Watermark)) {}
    TRow& Row;
    TSetting<bool> Enabled{Row, WatermarkCell::Enabled}, UseTransparentColor{Row, WatermarkCell::UseTransparentColor};
    TSetting<Integer> Kind{Row, WatermarkCell::Kind}, LocationType{Row, WatermarkCell::LocationType},
        Location{Row, WatermarkCell::Location, WatermarkDefault::Location}, Angle{Row, WatermarkCell::Angle},
        Opacity{Row, WatermarkCell::Opacity, WatermarkDefault::Opacity},
        TransparentColor{Row, WatermarkCell::TransparentColor, WatermarkDefault::TransparentColor};
    TSetting<String> File{Row, WatermarkCell::File};
    // Distance 0 to 3, in the order the row keeps them.
    TSetting<Integer> Distance(Integer I) const
    {
        return {Row, WatermarkCell::FirstDistance + I, I >= 0 && I < 4 ? WatermarkDefault::Distances[I] : 0};
    }
};

// The capture: the fixed region's size (0 for none kept), whether the
// capture window stays closed after a capture, whether the colour picker
// closes after a copy, the stored picture format, where a capture goes and
// whether it takes the mouse pointer.
struct TCaptureSettings {
    explicit TCaptureSettings(TDataTable& Config) : Row(*Config.GetItem(ConfigRow::Capture)) {}
    TRow& Row;
    TSetting<Integer> FixedWidth{Row, CaptureCell::FixedWidth}, FixedHeight{Row, CaptureCell::FixedHeight},
        Format{Row, CaptureCell::Format}, Output{Row, CaptureCell::Output};
    TSetting<bool> NoAutoPopup{Row, CaptureCell::NoAutoPopup}, PickerAutoClose{Row, CaptureCell::PickerAutoClose},
        IncludeCursor{Row, CaptureCell::IncludeCursor};
    void SetFixedSize(Integer W, Integer H) const
    {
        FixedWidth.Set(W);
        FixedHeight.Set(H);
    }
};

// The program's own choices kept in the table's properties: the skin, the
// feedback link's caption, address and font colour, and the notices not to
// be shown again (closing to the tray, the edging of a custom gradient).
struct TProgramChoices {
    explicit TProgramChoices(TDataTable& Config) : Row(*Config.PropertyRow()) {}
    TRow& Row;
    TSetting<String> SkinName{Row, ConfigPropCell::SkinName}, LinkCaption{Row, ConfigPropCell::LinkCaption},
        LinkUrl{Row, ConfigPropCell::LinkUrl};
    TSetting<Integer> LinkColor{Row, ConfigPropCell::LinkColor};
    TSetting<bool> NoCloseNotice{Row, ConfigPropCell::NoCloseNotice}, NoEdgingNotice{Row, ConfigPropCell::NoEdgingNotice};
};
