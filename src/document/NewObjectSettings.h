// NewObjectSettings: what the next object drawn on a document takes from it
// (TNewObjectSettings, held by TImageDraw and read by its objects through
// TShapeOwner): the preset tables its style comes from, the text a new text
// object starts with, whether pencil strokes stay editable objects and are
// smoothed, whether new selections are smoothed, and the crop frame's ratio.
#pragma once

#include "document/StyleTables.h"
#include "framework/runtime/System.h"

struct TNewObjectSettings {
    // The preset tables new objects take their styles from.
    TStyleTables Styles;
    // The text a new text object starts with; the cell escapes left in it are
    // undone when it is used.
    String DefaultText;
    // Pencil strokes stay editable objects (else fixed). Set through
    // TImageDraw::SetPencilEditable, which frees or fixes the strokes there.
    bool PencilEditable = false;
    // A stroke is thinned and drawn as a smooth curve when it ends.
    bool PencilDebounce = false;
    // New selections have smooth edges.
    bool Antialiasing = true;
    // The ratio preset of new crop frames (-1 free, 0 the picture's own, 1 to
    // 9 the fixed ratios; set through TImageDraw::SetCropRateIndex, which
    // works out CropFixedRate) and the width-to-height ratio they keep (not
    // above 0: free).
    Integer CropRateIndex = -2;
    Single CropFixedRate = -1;
};
