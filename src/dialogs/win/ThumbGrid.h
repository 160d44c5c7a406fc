// ThumbGrid: rows of square picture tiles on a panel, scrolled by a skinned
// vertical scroll bar at the panel's right edge: the gradient dialogs' preset
// grids and the main window's drop-down lists of gradient presets and brush
// tips. The owner says how many tiles there are and paints each one; the
// grid makes the tiles, places them in rows and scrolls them.
#pragma once

#include <functional>
#include <vector>

#include "framework/runtime/UITypes.h"
#include "framework/controls/win/Controls.h"

class TBitmap32;
class TComponent;
class TImage32;
class TsfSkinData;
class TsfSkinScrollBar;

class TThumbGrid {
public:
    static constexpr Integer ScrollWidth = 17;

    // Tiles of Side x Side every Pitch pixels on Panel, which Owner's
    // components fill; the scroll bar's page is LargeChange pixels.
    TThumbGrid(TComponent* Owner, TsfSkinData* SkinData, TWinControl* Panel, Integer Pitch, Integer Side,
               Integer LargeChange);
    TThumbGrid(const TThumbGrid&) = delete;
    TThumbGrid& operator=(const TThumbGrid&) = delete;

    // How many tiles there are now (tiles past it are hidden).
    std::function<Integer()> Count;
    // Paints tile Index (its picture is Side x Side).
    std::function<void(Integer Index, TBitmap32& Picture)> OnPaint;
    // A press on tile Index at Screen (screen coordinates).
    std::function<void(Integer Index, TMouseButton Button, TPoint Screen)> OnTileDown;
    // The hint of tile Index, asked when the pointer enters it; unset, the
    // tiles show no hint.
    std::function<String(Integer Index)> OnHint;
    // The pointer over a tile.
    TCursor TileCursor = crHandPoint;

    TsfSkinScrollBar* ScrollBar() const { return FScrollBar; }
    const std::vector<TImage32*>& Tiles() const { return FTiles; }
    // Tiles in a row at the panel's width (as of the last drawing).
    Integer Columns() const { return FColumns; }

    // Makes the tiles still missing up to Count().
    void CreateTiles();
    // The scroll range for Count() tiles (back to the top when ResetScroll),
    // then every tile drawn.
    void Refresh(bool ResetScroll);
    // Places and paints tile Index, or every tile when Index < 0.
    void Draw(Integer Index);

private:
    TComponent* FOwner;
    TWinControl* FPanel;
    TsfSkinScrollBar* FScrollBar;
    Integer FPitch, FSide;
    Integer FColumns;
    std::vector<TImage32*> FTiles;
};
