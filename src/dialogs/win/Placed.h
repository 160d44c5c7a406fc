// Placed: a control put on its parent at its designed place, as the dialogs
// build their forms in code.
#pragma once

#include "framework/controls/win/Controls.h"

template <class T>
T* Placed(T* C, TWinControl* Parent, Integer X, Integer Y, Integer W, Integer H)
{
    C->SetParent(Parent);
    C->SetBounds(X, Y, W, H);
    return C;
}
