// SFPixel: the skin library's pixel and its colour key, shared by the pixel
// routines and their processor-specific forms.
#pragma once

#include <cstdint>

// One pixel: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7 (bytes B, G, R, A in memory).
using TsfColor = uint32_t;
using PsfColorArray = TsfColor*;

// The colour key of the skin library (red 0x7F, green 0, blue 0x7F, alpha 0).
constexpr TsfColor sfTransparent = 0x007F007F;
inline bool IsKeyColor(TsfColor C) { return (C & 0x00FFFFFF) == 0x007F007F; }
