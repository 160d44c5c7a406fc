/*
 * Small rules for the image commands, each worked out from its arguments alone; SaveCropSize is
 * the one that changes what it is given. The watermark pair works in sequence: the settings row is
 * read into a structure, and the new document's row is written from that structure.
 */
#include "shell/ImageCommandRules.h"

#include <cmath>

#include "foundation/ConfigSettings.h"
#include "framework/runtime/SysUtils.h"
#include "shell/MainLifecycle.h"

TRect FitCropToRatio(const TRect& R, double Ratio)
{
    // The top left corner stays put and one side is recomputed, without a limit from the old
    // frame: 300 x 100 at ratio 1.5 becomes 300 x 200.
    TRect Out = R;
    // Halves round to even, as the rest of the program rounds.
    if (Ratio > 1)
        Out.Bottom = R.Top + static_cast<Integer>(std::nearbyint(R.Width() / Ratio));
    else if (Ratio > 0)
        Out.Right = R.Left + static_cast<Integer>(std::nearbyint(R.Height() * Ratio));
    return Out;
}

double FixedCropRatio(Integer Index)
{
    static constexpr double Ratios[9] = {1.0, 2.0 / 3, 3.0 / 4, 4.0 / 5, 5.0 / 7, 3.0 / 2, 4.0 / 3, 16.0 / 9, 16.0 / 10};
    return Index >= 1 && Index <= 9 ? Ratios[Index - 1] : 0;
}

void SaveCropSize(TDataTable& Sizes, Integer Width, Integer Height)
{
    for (Integer I = 0; I < Sizes.ItemCount(); ++I) {
        const TRow* R = Sizes.GetItem(I);
        // A row with fewer than two cells is passed over, as reading its height would go past its
        // end.
        if (R->ItemCount() >= 2 && R->GetItem(CropSizeCol::Width)->Value() == Width &&
            R->GetItem(CropSizeCol::Height)->Value() == Height) {
            Sizes.MoveItem(I, 0);
            return;
        }
    }
    // The comma separates the width cell from the height cell that the search above compares.
    Sizes.AddItem(IntToStr(Width) + u"," + IntToStr(Height));
    Sizes.MoveItem(Sizes.ItemCount() - 1, 0);
    while (Sizes.ItemCount() > MaxCropSizes) Sizes.RemoveItemByIndex(Sizes.ItemCount() - 1);
}

TCanvasSides CanvasDragSides(Integer Handle, Integer Dx, Integer Dy)
{
    // Dragging a left or top edge outwards gives a negative distance, hence the minus signs:
    // handle 1 moved by (-10, -5) adds 10 on the left and 5 on top.
    switch (Handle) {
        case 1: return {-Dx, 0, -Dy, 0};
        case 2: return {0, Dx, -Dy, 0};
        case 3: return {0, Dx, 0, Dy};
        case 4: return {-Dx, 0, 0, Dy};
        case 5: return {0, 0, -Dy, 0};
        case 6: return {0, 0, 0, Dy};
        case 7: return {-Dx, 0, 0, 0};
        case 8: return {0, Dx, 0, 0};
        default: return {};
    }
}

bool PasteAtPointer(Integer X, Integer Y, Integer ImageWidth, Integer ImageHeight)
{
    return X > 0 && X < ImageWidth && Y > 0 && Y < ImageHeight;
}

bool GalleryBackupDue(const String& Stored, const String& Today) { return Stored != Today; }

bool ChangedAfterWatermark(Integer ModalResult, bool ChangedBefore)
{
    constexpr Integer Cancel = 2;
    return ModalResult == Cancel ? ChangedBefore : true;
}

namespace {

String CellText(const TRow& Row, Integer Index)
{
    // Rows may be shorter than expected, so the index is checked before the cell is fetched.
    return Index < Row.ItemCount() ? Row.GetItem(Index)->Text() : String();
}

Integer CellNumber(const TRow& Row, Integer Index) { return StrToIntDef(CellText(Row, Index), 0); }

}  // namespace

TWatermarkSettings ReadWatermarkSettings(const TRow& Settings)
{
    TWatermarkSettings W;
    namespace C = WatermarkCell;
    W.Enabled = CellNumber(Settings, C::Enabled) != 0;
    W.FileName = UnescapeCellText(CellText(Settings, C::File));
    W.LocationType = CellNumber(Settings, C::LocationType);
    W.Location = CellNumber(Settings, C::Location);
    // The four distances lie in consecutive cells, edge distances first, then tile spacing.
    W.LocationED1 = CellNumber(Settings, C::FirstDistance);
    W.LocationED2 = CellNumber(Settings, C::FirstDistance + 1);
    W.LocationSD1 = CellNumber(Settings, C::FirstDistance + 2);
    W.LocationSD2 = CellNumber(Settings, C::FirstDistance + 3);
    W.Angle = CellNumber(Settings, C::Angle);
    W.Opacity = CellNumber(Settings, C::Opacity);
    W.UseTC = CellNumber(Settings, C::UseTransparentColor) != 0;
    W.TC = CellNumber(Settings, C::TransparentColor);
    return W;
}

std::unique_ptr<TRow> BuildWatermarkRow(const TRow& Settings)
{
    // Going through the reader gives damaged or missing number cells a plain 0 in the new row.
    const TWatermarkSettings W = ReadWatermarkSettings(Settings);
    auto Row = std::make_unique<TRow>();
    Row->AddItem(W.Enabled ? u"-1" : u"0");
    // The reader unescaped the name, so it has to be escaped again before it goes into a cell.
    Row->AddItem(EscapeCellText(W.FileName));
    // The cells are appended, so this order fixes their indexes, 2 to 9.
    for (Integer V : {W.LocationType, W.Location, W.LocationED1, W.LocationED2, W.LocationSD1, W.LocationSD2, W.Angle,
                      W.Opacity})
        Row->AddItem(V);
    Row->AddItem(W.UseTC ? -1 : 0);
    Row->AddItem(W.TC);
    return Row;
}
