// The document files of the limits benchmark, made byte by byte as the
// document's writer lays them out (apart from the window units: the zlib
// levels' names are the colour names of the platform's graphics).
#pragma once

#include "framework/runtime/SysUtils.h"

class TCustomBitmap32;

enum class TLimitDocument {
    Objects10000,     // 10,000 rectangles of 301 x 201 over a 1200 x 900 picture
    Objects10001,     // one more
    Selections10000,  // 10,000 saved selections
    Selections10001,  // one more
    KeptTallOriginal, // a kept original of 243 x 262,149 pixels, 88 bytes
    TableClaims2GB,   // a table length field of 2 GB
    // 10,000 objects of one look each, placed as Objects10000:
    TranslucentRectangles,       // plain rectangles at opacity 200
    LargeTranslucentRectangles,  // the same of 890 x 690
    TurnedRectangles,            // opaque plain rectangles turned by 30 degrees
    ShadowedEllipses,            // translucent ellipses with a blurred shadow
    Texts,                       // two lines of 24-point text
    EveryKind,                   // the looks above, opaque rectangles, lines and polygons in turn
};

// Writes the document file of Kind for the picture Picture to Name.
void WriteLimitDocument(const String& Name, TCustomBitmap32& Picture, TLimitDocument Kind);

// The 88-byte RLE8 BMP of 243 x 262,149 pixels, written to Name.
void WriteTallRleBmp(const String& Name);
