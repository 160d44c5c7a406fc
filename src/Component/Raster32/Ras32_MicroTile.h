// Ras32_MicroTile: the micro tile word and the grid record, shared by the
// tile routines and their processor-specific forms.
#pragma once

#include "framework/runtime/Types.h"

constexpr Integer MICROTILE_SHIFT = 5;
constexpr Integer MICROTILE_SIZE = 1 << MICROTILE_SHIFT;

// The dirty part of one tile: Left in bits 24-31, Top 16-23, Right 8-15,
// Bottom 0-7, each 0 .. 32 from the tile's corner, Right and Bottom
// exclusive. A tile whose Left equals Right or Top equals Bottom covers nothing.
using TMicroTile = Cardinal;
using PMicroTileArray = TMicroTile*;
constexpr TMicroTile MICROTILE_EMPTY = 0;
constexpr TMicroTile MICROTILE_FULL = 0x00002020;

constexpr TMicroTile MakeMicroTile(Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    return static_cast<TMicroTile>((Left << 24) | (Top << 16) | (Right << 8) | Bottom);
}
constexpr Integer MicroTileLeft(TMicroTile Tile) { return static_cast<Integer>(Tile >> 24); }
constexpr Integer MicroTileTop(TMicroTile Tile) { return static_cast<Integer>((Tile >> 16) & 0xFF); }
constexpr Integer MicroTileRight(TMicroTile Tile) { return static_cast<Integer>((Tile >> 8) & 0xFF); }
constexpr Integer MicroTileBottom(TMicroTile Tile) { return static_cast<Integer>(Tile & 0xFF); }
constexpr bool MicroTileCoversNothing(TMicroTile Tile)
{
    return MicroTileLeft(Tile) == MicroTileRight(Tile) || MicroTileTop(Tile) == MicroTileBottom(Tile);
}

// A grid of tiles over BoundsRect. Tile (c, r) is Tiles[r * Columns + c]; the
// array holds (Columns + 1) * (Rows + 1) tiles, so that a right or bottom
// edge on the grid's border may name the column or row after the last.
// BoundsUsedTiles (tile indices, inclusive) holds every tile that may be
// non-empty; (Columns, Rows, 0, 0) says none is. The user of the record owns
// the array: TilesRelease frees it.
struct TMicroTiles {
    TRect BoundsRect;
    Integer Columns = 0;
    Integer Rows = 0;
    TRect BoundsUsedTiles;
    Integer Count = 0;
    PMicroTileArray Tiles = nullptr;
};
using PMicroTiles = TMicroTiles*;
using PPMicroTiles = PMicroTiles*;
