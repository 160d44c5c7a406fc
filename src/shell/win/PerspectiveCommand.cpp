/*
 * Runs the transform dialog modally between the document's EffectBegin and EffectEnd, which is
 * told whether OK closed it. Without an objects row it returns false and leaves Place alone.
 */
#include "shell/win/PerspectiveCommand.h"

#include <memory>

#include "dialogs/win/ImageTransform.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"

bool ShowTransformDialog(TImageDraw& Doc, TsfSkinData* SkinData, TColor BackColor, TPoint& Place)
{
    if (!Settings::ObjectsRow()) return false;
    auto Dialog = std::make_unique<TfrmImageTransform>(Application, SkinData, Doc,
                                                       *Settings::ObjectsRow(), BackColor);
    Dialog->SetLeft(Place.X);
    Dialog->SetTop(Place.Y);
    Doc.EffectRun().EffectBegin();
    const bool Ok = Dialog->ShowModal() == mrOk;
    Doc.EffectRun().EffectEnd(Ok);
    // Read on Cancel as well as OK, while the dialog still exists.
    Place = {Dialog->Left(), Dialog->Top()};
    return Ok;
}
