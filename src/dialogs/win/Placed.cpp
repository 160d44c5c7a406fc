#include "dialogs/win/Placed.h"

#include "skin/controls/win/SkinLabels.h"

TsfSkinStdLabel* FixedLabel(TComponent* Owner)
{
    auto* L = new TsfSkinStdLabel(Owner);
    L->SetAutoSize(false);
    return L;
}
