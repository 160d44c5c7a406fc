// Placed: controls put on their parent at their designed places, as the
// dialogs build their forms in code.
#pragma once

#include "framework/controls/win/Controls.h"

class TsfSkinCheckRadioBox;
class TsfSkinData;
class TsfSkinStdLabel;

template <class T>
T* Placed(T* C, TWinControl* Parent, Integer X, Integer Y, Integer W, Integer H)
{
    C->SetParent(Parent);
    C->SetBounds(X, Y, W, H);
    return C;
}

// A skinned control sized first, then put on its parent with the skin.
template <class T>
T* Placed(T* C, TWinControl* Parent, TsfSkinData* SkinData, Integer X, Integer Y, Integer W, Integer H)
{
    C->SetBounds(X, Y, W, H);
    C->SetParent(Parent);
    C->SetSkinData(SkinData);
    return C;
}

// A label that keeps its designed size: it stops sizing itself before the
// skin arrives, whose change would measure the still empty caption.
TsfSkinStdLabel* FixedLabel(TComponent* Owner);

// Makes B one of the exclusive choices of Group, drawn by the skin's radio
// button (a box only told it is a radio keeps the tick box's look).
void MakeRadio(TsfSkinCheckRadioBox* B, Integer Group);
