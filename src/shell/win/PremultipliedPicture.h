// PremultipliedPicture: a 32-bit picture with alpha built pixel by pixel, for
// the small pictures the panels draw themselves (tool glyphs, node and width
// pictures) over whatever the skin put below them.
#pragma once

#include <functional>
#include <memory>

#include "framework/graphics/win/Graphics.h"

// Pixel(x, y) gives a straight (not premultiplied) 0xAARRGGBB colour.
std::unique_ptr<TBitmap> PremultipliedPicture(Integer Width, Integer Height,
                                              const std::function<Cardinal(Integer, Integer)>& Pixel);
