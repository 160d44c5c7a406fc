#include "shell/win/PerspectiveCommand.h"

#include <memory>

#include "dialogs/win/ImageTransform.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"

bool ShowTransformDialog(TImageDraw& Doc, TsfSkinData* SkinData, TColor BackColor, TPoint& Place)
{
    if (!ConfigTable || ConfigTable->ItemCount() <= 2) return false;
    auto Dialog = std::make_unique<TfrmImageTransform>(Application, SkinData, Doc,
                                                       *ConfigTable->GetItem(ConfigRow::Objects), BackColor);
    Dialog->SetLeft(Place.X);
    Dialog->SetTop(Place.Y);
    Doc.EffectRun().EffectBegin();
    const bool Ok = Dialog->ShowModal() == mrOk;
    Doc.EffectRun().EffectEnd(Ok);
    Place = {Dialog->Left(), Dialog->Top()};
    return Ok;
}
