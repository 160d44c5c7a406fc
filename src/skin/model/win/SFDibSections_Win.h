// SFDibSections_Win: the platform's device-independent sections as the skin
// bitmaps see them, and the keyed copy the kernels' start-up chose. Below
// both the skin bitmaps' Windows members and that start-up, which use it.
#pragma once

#include "framework/runtime/Types.h"
#include "framework/runtime/win/WinPlatform.h"

// The header of a top-down section of Width x Height with BitCount bits per pixel.
BITMAPINFO TopDownDibHeader(Integer Width, Integer Height, WORD BitCount);

// The section selected in DC: its pixels, width, height (positive: bottom-up)
// and bit count; null and zeros when DC has no DIB section.
void* GetDCDib(HDC DC, Integer& Width, Integer& Height, Integer& BitsPerPixel);

// The platform's transparent copy, when the start-up bound a keyed draw to a
// device context to it (BindDCKeyedRoute); null: such a draw goes through a
// temporary skin bitmap in memory.
using TsfKeyedCopy = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
extern TsfKeyedCopy SkinKeyedCopy;
