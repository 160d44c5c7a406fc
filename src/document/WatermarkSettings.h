// WatermarkSettings: how a watermark picture is laid over a document, as the
// watermark settings row keeps it and the document's watermark layer uses it.
#pragma once

#include "framework/runtime/Types.h"

struct TWatermarkSettings {
    bool Enabled = false;
    String FileName;  // unescaped
    // LocationType 0: one picture at the corner Location (0 top-left, 1
    // top-right, 2 bottom-left, 3 bottom-right, 4 centred) LocationED1 and
    // LocationED2 per cent of the width and height in from its edges; else
    // tiled, LocationSD1 and LocationSD2 pixels apart.
    Integer LocationType = 0, Location = 0, LocationED1 = 0, LocationED2 = 0, LocationSD1 = 0, LocationSD2 = 0;
    Integer Angle = 0, Opacity = 0;
    // One colour (TC, the platform's colour value) made transparent.
    bool UseTC = false;
    Integer TC = 0;
};
