/*
 * Puts a dialog's form, caption and controls into one Chinese font, but only while
 * UseChineseDialogFonts says so. Both public overloads end in ApplyFonts: one passes on the
 * caller's list, the other gathers its list by walking the form's control tree. LangColumn and the
 * Windows version are read anew at each call, so nothing is remembered between dialogs.
 */
#include "dialogs/win/DialogFonts.h"

#include <vector>

#include "foundation/Global.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/frame/win/SkinForm.h"

namespace {

void SetChineseFont(TFont* Font)
{
    Font->SetName(u"微软雅黑");
    Font->SetSize(9);
}

}  // namespace

bool UseChineseDialogFonts() { return LangColumn == 0 && Win32MajorVersion >= 6; }

namespace {

void ApplyFonts(TCustomForm* Form, TsfSkinForm* SkinForm, const std::vector<TControl*>& Controls)
{
    if (!UseChineseDialogFonts()) return;
    SetChineseFont(Form->Font());
    // SkinForm may be null; then the caption is left alone and only the form and its controls
    // change.
    if (SkinForm) {
        SkinForm->UseSkinFontInCaption = false;
        // A copy of the default caption font is altered and handed back, so its attributes other
        // than name and size carry over.
        TFont Caption;
        Caption.Assign(SkinForm->DefCaptionFont());
        SetChineseFont(&Caption);
        SkinForm->SetDefCaptionFont(&Caption);
    }
    for (TControl* C : Controls) {
        SetChineseFont(C->Font());
        // A skinned control draws its built-in look with its default font.
        if (auto* S = dynamic_cast<TsfSkinCustomControl*>(C)) {
            SetChineseFont(S->DefaultFont());
        } else if (auto* G = dynamic_cast<TsfGraphicSkinCustomControl*>(C)) {
            SetChineseFont(G->DefaultFont());
        } else if (auto* L = dynamic_cast<TsfSkinStdLabel*>(C)) {
            SetChineseFont(L->DefaultFont());
        }
    }
}

// The buttons, check and radio boxes and labels among Parent's descendants.
void CollectWrittenControls(TWinControl* Parent, std::vector<TControl*>& List)
{
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        TControl* C = Parent->Controls(i);
        if (dynamic_cast<TsfSkinButton*>(C) || dynamic_cast<TsfSkinSpeedButton*>(C) ||
            dynamic_cast<TsfSkinCheckRadioBox*>(C) || dynamic_cast<TLabel*>(C) || dynamic_cast<TsfSkinStdLabel*>(C))
            List.push_back(C);
        // The walk goes down whether or not the control itself was listed, so a button on a panel
        // is found although the panel is not collected.
        if (auto* W = dynamic_cast<TWinControl*>(C)) CollectWrittenControls(W, List);
    }
}

}  // namespace

void ApplyDialogFonts(TCustomForm* Form, TsfSkinForm* SkinForm, std::initializer_list<TControl*> Controls)
{
    ApplyFonts(Form, SkinForm, std::vector<TControl*>(Controls));
}

void ApplyDialogFonts(TCustomForm* Form, TsfSkinForm* SkinForm)
{
    // Asked here as well as in ApplyFonts, so that the control tree is not walked for nothing.
    if (!UseChineseDialogFonts()) return;
    std::vector<TControl*> Controls;
    CollectWrittenControls(Form, Controls);
    ApplyFonts(Form, SkinForm, Controls);
}
