// ComponentLinks: a component's pointer to another component it does not own.
#pragma once

#include "framework/runtime/Classes.h"

// Points Holder's Field at Value: Holder is told (Notification) when the
// component Field points at goes, and no longer by the one it pointed at
// before. The holder's Notification clears the field.
template <class T>
void ReferTo(TComponent& Holder, T*& Field, T* Value)
{
    if (Field == Value) return;
    if (Field) Field->RemoveFreeNotification(&Holder);
    Field = Value;
    if (Value) Value->FreeNotification(&Holder);
}
