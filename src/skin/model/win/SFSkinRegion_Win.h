// Window regions from skin masks: the region data of the portable builders
// turned into platform regions.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/graphics/win/Graphics.h"
#include "skin/model/SFSkinImage.h"

// One region of the rectangles, made in one call; an empty region for none.
TRegion RegionOfRects(const std::vector<TRect>& Rects);
// The region of the mask's black pixels placed at (X, Y); no handle for an empty mask.
TRegion CreateRgnFromMask(const TsfBitmap* Mask, Integer X = 0, Integer Y = 0);
// The window region of a frame resized to W x H from its mask: the new client
// rectangle joined with the regions of the mask's four resized border strips.
// no handle (the window is not clipped) when the new corners cross or the new
// client rectangle has no area.
TRegion CreateSkinRegion(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT,
                         TPoint NLB, TPoint NRB, TRect NCL, const TsfBitmap* Mask, Integer W, Integer H);
