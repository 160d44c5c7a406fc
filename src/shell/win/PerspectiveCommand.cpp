#include "shell/win/PerspectiveCommand.h"

#include <memory>

#include "dialogs/win/ImageTransform.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "shell/win/MainLocale.h"
#include "shell/win/ZezavEzazerForm.h"

bool ShowTransformDialog(TfrmZezavEzazer& Form, TImageDraw& Doc)
{
    if (!ConfigTable || ConfigTable->ItemCount() <= 2) return false;
    auto Dialog = std::make_unique<TfrmImageTransform>(Application, Form.SkinData(), Doc, *ConfigTable->GetItem(2),
                                                       Form.Locale().BackColor());
    Dialog->SetLeft(Form.DialogPlaces().Transform.X);
    Dialog->SetTop(Form.DialogPlaces().Transform.Y);
    Doc.EffectRun().EffectBegin();
    const bool Ok = Dialog->ShowModal() == mrOk;
    Doc.EffectRun().EffectEnd(Ok);
    Form.DialogPlaces().Transform = {Dialog->Left(), Dialog->Top()};
    return Ok;
}
