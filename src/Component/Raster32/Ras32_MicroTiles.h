// Ras32_MicroTiles: the dirty areas of a picture on a grid of 32 x 32
// micro tiles. Each tile keeps the bounding box of what changed inside it in
// one 32-bit word; a grid of tiles turns back into a short list of
// rectangles, merged along rows and down columns.
//
// The two union routines are bound through the registry
// "Ras32_MicroTiles bindings" (portable and SSE2 forms, the same results).
#pragma once

#include "Component/Raster32/Ras32_Containers.h"
#include "Component/Raster32/Ras32_MicroTile.h"
#include "Component/Raster32/Ras32_Types.h"

// Grows R by Dx and Dy in R's own orientation: a side that runs backwards
// (Right < Left, Bottom < Top) grows the other way.
void InflateOriented(TRect& R, Integer Dx, Integer Dy);

// Frees the tile array and zeroes the record.
void TilesRelease(TMicroTiles& Tiles);
// Sizes the grid to cover DstRect and clears every tile.
void TilesResize(TMicroTiles& Tiles, const TRect& DstRect);
// Every allocated tile := Value; no tile counts as used.
void TilesClear(TMicroTiles& Tiles, TMicroTile Value = MICROTILE_EMPTY);
// The used tiles := Value; no tile counts as used.
void TilesClearUsed(TMicroTiles& Tiles, TMicroTile Value = MICROTILE_EMPTY);
// Dst takes Src's grid and used tiles.
void TilesCopy(TMicroTiles& Dst, const TMicroTiles& Src);
// Marks a rectangle of pixels (relative to the grid's corner) dirty, exactly
// or in whole tiles. Backward rectangles are turned round; parts outside the
// grid are cut off.
void TilesAddRect(TMicroTiles& Tiles, const TRect& Rect, bool RoundToWholeTiles = false);
// Marks a line of LineWidth pixels dirty as a chain of rectangles, one per
// 32 pixels along its major axis.
void TilesAddLine(TMicroTiles& Tiles, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer LineWidth,
                  bool RoundToWholeTiles = false);
// The dirty area as rectangles clipped to Clip, appended to DstRects unless
// CountOnly; returns how many there are.
Integer TilesCalcRects(const TMicroTiles& Tiles, TRectList* DstRects, const TRect& Clip, bool CountOnly,
                       bool RoundToWholeTiles = false);
// The same, exact, clipped to the grid's own BoundsRect.
Integer TilesCalcRects(const TMicroTiles& Tiles, TRectList* DstRects, bool CountOnly = false);

// Bound routines.
enum TMicroTilesBindingID : Integer { FID_TileUnion, FID_TilesUnion, MicroTilesBindingCount };

// Dst := the bounding box of Dst and Src. Nothing when Dst is full or Src
// covers nothing; Src itself when Dst is empty or Src is full.
using TTileUnionProc = void(TMicroTile& Dst, TMicroTile Src);
// TileUnion over every used tile of Src (or, RoundToWholeTiles, every tile
// Src dirties becomes full); Dst's used tiles grow by Src's.
using TTilesUnionProc = void(TMicroTiles& Dst, const TMicroTiles& Src, bool RoundToWholeTiles);
extern TTileUnionProc* TileUnion;
extern TTilesUnionProc* TilesUnion;

// Makes the unit's registry and binds the best routines for this processor.
// Start-up only: InstallRasterEngine calls it once.
void RegisterMicroTilesBindings();
