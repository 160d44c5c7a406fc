// PerspectiveCommand: the perspective dialog over an effect run on the live
// document, at the place it was last left (the "more" menu's transform item).
#pragma once

#include "framework/runtime/Types.h"
#include "framework/runtime/UITypes.h"

class TImageDraw;
class TsfSkinData;

// The document's effect mode is already the perspective; true on OK.
// BackColor: the tool panels' background; Place: where the dialog opens,
// and where it was left when it closes.
bool ShowTransformDialog(TImageDraw& Doc, TsfSkinData* SkinData, TColor BackColor, TPoint& Place);
