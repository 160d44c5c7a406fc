/*
 * Keeps a pool of tile controls that grows but never shrinks; tiles past Count() are merely
 * hidden. CreateTiles must run before Refresh when the count grows, because Draw only handles
 * tiles that exist. Refresh settles the scroll range and then draws, and a scroll bar change leads
 * back to Draw for every tile.
 */
#include "dialogs/win/ThumbGrid.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/GradientStops.h"
#include "skin/controls/win/SkinScrollBar.h"

TThumbGrid::TThumbGrid(TComponent* Owner, TsfSkinData* SkinData, TWinControl* Panel, Integer Pitch, Integer Side,
                       Integer LargeChange)
    : FOwner(Owner), FPanel(Panel), FPitch(Pitch), FSide(Side),
      FColumns(ThumbColumns(Panel->Width(), ScrollWidth, Pitch))
{
    FScrollBar = new TsfSkinScrollBar(Owner);
    FScrollBar->SetSkinData(SkinData);
    FScrollBar->SetKind(sbVertical);
    FScrollBar->SetBounds(Panel->Width() - ScrollWidth, 0, ScrollWidth, Panel->Height());
    FScrollBar->SetSmallChange(20);
    FScrollBar->SetLargeChange(LargeChange);
    FScrollBar->SetVisible(false);
    FScrollBar->SetParent(Panel);
    FScrollBar->OnChange = [this](TObject*) { Draw(-1); };
}

void TThumbGrid::CreateTiles()
{
    const Integer N = Count ? Count() : 0;
    while (static_cast<Integer>(FTiles.size()) < N) {
        const Integer Index = static_cast<Integer>(FTiles.size());
        auto* T = new TImage32(FOwner);
        T->SetBounds(0, 0, FSide, FSide);
        T->Bitmap()->SetSize(FSide, FSide);
        T->SetTag(Index);
        // OnHint and TileCursor are read here once per tile, so set them before CreateTiles; a
        // later change does not reach existing tiles.
        if (OnHint) T->SetShowHint(true);
        T->SetCursor(TileCursor);
        T->SetVisible(false);
        T->SetParent(FPanel);
        // The handler holds the grid's address, so the grid must outlive mouse events on its
        // tiles. Index stays equal to the tile's place in FTiles.
        T->OnMouseDown = [this, T, Index](TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y,
                                          TCustomLayer*) {
            if (OnTileDown) OnTileDown(Index, Button, T->ClientToScreen(TPoint{X, Y}));
        };
        T->OnMouseEnter = [this, T, Index](TObject*) {
            if (OnHint) T->SetHint(OnHint(Index));
        };
        FTiles.push_back(T);
    }
}

void TThumbGrid::Refresh(bool ResetScroll)
{
    const Integer Columns = ThumbColumns(FPanel->Width(), ScrollWidth, FPitch);
    // Rounds up to whole rows: 10 tiles in 4 columns give 13 / 4 = 3. Columns must be at least 1.
    const Integer Rows = ((Count ? Count() : 0) + Columns - 1) / Columns;
    // With 3 rows at pitch 50, a panel 120 high gives 151 - 120 = 31 and shows the bar; one 151
    // high gives 0 and hides it.
    const Integer Range = Rows * FPitch + 1 - FPanel->Height();
    FScrollBar->SetVisible(Range > 0);
    if (Range > 0) FScrollBar->SetMax(Range);
    if (ResetScroll || Range <= 0) FScrollBar->SetPosition(0);
    Draw(-1);
}

void TThumbGrid::Draw(Integer Index)
{
    FColumns = ThumbColumns(FPanel->Width(), ScrollWidth, FPitch);
    const Integer N = Count ? Count() : 0;
    for (Integer i = 0; i < static_cast<Integer>(FTiles.size()); ++i) {
        if (Index >= 0 && i != Index) continue;
        TImage32* T = FTiles[static_cast<size_t>(i)];
        const bool Shown = i < N;
        T->SetVisible(Shown);
        if (!Shown) continue;
        // A hidden bar counts as position 0, whatever it last held.
        const TPoint P = ThumbPlace(i, FColumns, FScrollBar->Visible() ? FScrollBar->Position() : 0, FPitch);
        T->SetBounds(P.X, P.Y, FSide, FSide);
        if (OnPaint) OnPaint(i, *T->Bitmap());
        T->Invalidate();
    }
}
