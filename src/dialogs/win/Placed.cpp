/*
 * Helpers that create, place and preset the controls of the dialogs. The free functions cover the
 * frame, captioned groups, the button pair and radio buttons; the TDialogControls methods make
 * controls for one owner, with its skin data and group colour where they apply.
 */
#include "dialogs/win/Placed.h"

#include "foundation/LangTexts.h"
#include "framework/controls/win/Forms.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

TsfSkinStdLabel* FixedLabel(TComponent* Owner)
{
    // Auto-sizing is off so that the bounds given later hold whatever the caption; the caller
    // still has to set parent and bounds.
    auto* L = new TsfSkinStdLabel(Owner);
    L->SetAutoSize(false);
    return L;
}

TsfSkinForm* MakeDialogFrame(TForm& Form, TsfSkinData* SkinData, const TDialogFrame& Frame)
{
    Form.SetName(Frame.Name);
    Form.SetBorderStyle(bsDialog);
    if (Frame.Centred) Form.SetPosition(poScreenCenter);
    Form.SetClientWidth(Frame.ClientWidth);
    Form.SetClientHeight(Frame.ClientHeight);
    if (!Frame.Caption.empty()) Form.SetCaption(Frame.Caption);
    auto* SkinForm = new TsfSkinForm(&Form);
    SkinForm->SetBorderIcons(sfbiSystemMenu);
    SkinForm->SetSkinData(SkinData);
    return SkinForm;
}

// Sets the skin name but no skin data, which is left to the caller.
TsfSkinPanel* CaptionedGroup(TWinControl* Form, Integer X, Integer Y, Integer W, Integer H, const String& Caption)
{
    auto* G = Placed(new TsfSkinPanel(Form), Form, X, Y, W, H);
    G->SetSkinDataName(u"groupbox");
    G->SetCaptionMode(true);
    G->SetCaption(Caption);
    return G;
}

void PlaceOkCancel(TWinControl* Form, Integer X, Integer Y, TsfSkinButton*& Ok, TsfSkinButton*& Cancel)
{
    // Cancel starts at X + 86, 8 pixels after Ok ends, so the pair is 164 wide. Neither button
    // gets skin data here.
    Ok = Placed(new TsfSkinButton(Form), Form, X, Y, 78, 25);
    Ok->SetDefault(true);
    Ok->SetCaption(GetLangText(MainText::Ok));
    Cancel = Placed(new TsfSkinButton(Form), Form, X + 86, Y, 78, 25);
    Cancel->SetCaption(GetLangText(MainText::Cancel));
    Cancel->SetCancel(true);
}

void TakeTabStop(TControl* C)
{
    // Other kinds of control, and null, are passed over.
    if (auto* B = dynamic_cast<TsfSkinSpeedButton*>(C)) B->SetTabStop(true);
}

void MakeRadio(TsfSkinCheckRadioBox* B, Integer Group)
{
    B->SetRadio(true);
    B->SetGroupIndex(Group);
    B->SetSkinDataName(u"radiobox");
    // A box that already has its skin must look it up again under the new name; one without gets
    // it when its skin data is set.
    if (B->SkinData()) B->ChangeSkinData();
}

TsfSkinPanel* TDialogControls::Panel(TWinControl* Parent, Integer X, Integer Y, Integer W, Integer H) const
{
    auto* P = Placed(new TsfSkinPanel(FOwner), Parent, X, Y, W, H);
    P->SetSkinData(FSkinData);
    P->SetCaption(String());
    P->SetColor(FGroupColor);
    return P;
}

TLabel* TDialogControls::Label(TWinControl* Parent, Integer X, Integer Y, Integer W, const String& Caption) const
{
    auto* L = Placed(new TLabel(FOwner), Parent, X, Y, W, 16);
    // Keeps the given width and the height of 16, even for a longer caption.
    L->SetAutoSize(false);
    L->SetTransparent(true);
    L->SetCaption(Caption);
    return L;
}

TsfSkinButton* TDialogControls::Button(TWinControl* Parent, Integer X, Integer Y, Integer W,
                                       const String& Caption) const
{
    auto* B = Placed(new TsfSkinButton(FOwner), Parent, X, Y, W, 25);
    B->SetSkinData(FSkinData);
    B->SetCaption(Caption);
    return B;
}
