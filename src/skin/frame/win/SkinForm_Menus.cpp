// The menus' font and the hint component of the form component.
#include "skin/frame/win/SkinForm.h"

#include "skin/frame/win/SkinHint.h"

void TsfSkinForm::SetDefMenuItemFont(TFont* Value)
{
    if (Value) FDefMenuItemFont->Assign(Value);
}

void TsfSkinForm::HideSkinHint()
{
    if (FSkinHint) FSkinHint->HideHint();
}

void TsfSkinForm::SetSkinHint(TsfSkinHint* Value)
{
    if (FSkinHint) FSkinHint->RemoveFreeNotification(this);
    FSkinHint = Value;
    if (FSkinHint) FSkinHint->FreeNotification(this);
}
