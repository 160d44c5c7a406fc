// DialogPlaces: where the main window's dialogs open. The window sets each
// place from its layout at its first show; a dialog opens at its place and
// leaves there the place the user moved it to.
#pragma once

#include "framework/runtime/Types.h"

struct TDialogPlaces {
    TPoint Effect;       // the one-slider and direction effect dialogs
    TPoint Effects;      // the multi-parameter effect dialog
    TPoint Frames;
    TPoint Watermark;
    TPoint Shadow;
    TPoint Transform;
    TPoint ColorAdjust;
};
