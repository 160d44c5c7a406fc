#include "dialogs/win/Placed.h"

#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"

TsfSkinStdLabel* FixedLabel(TComponent* Owner)
{
    auto* L = new TsfSkinStdLabel(Owner);
    L->SetAutoSize(false);
    return L;
}

void MakeRadio(TsfSkinCheckRadioBox* B, Integer Group)
{
    B->SetRadio(true);
    B->SetGroupIndex(Group);
    B->SetSkinDataName(u"radiobox");
    if (B->SkinData()) B->ChangeSkinData();
}
