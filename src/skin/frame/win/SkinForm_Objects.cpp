// A skin change of the skinned form component: the new skin's objects, size
// limits and region, and the walk over the form's skinned controls.
#include <unordered_set>

#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFUtils.h"

// ---------------------------------------------------------------------------
// Skin change

void TsfSkinForm::BeforeChangeSkinDataOfControls(TsfSkinData* ASkinData, TControl* AControl)
{
    auto* W = dynamic_cast<TWinControl*>(AControl);
    std::vector<IsfSkinnedControl*> List;
    if (IsfSkinnedControl* S = AsSkinnedControl(AControl)) List.push_back(S);
    CollectSkinnedControls(W, List);
    for (IsfSkinnedControl* S : List)
        if (!ASkinData || S->SkinData() == ASkinData) S->BeforeChangeSkinData();
}

void TsfSkinForm::ChangeSkinDataOfControls(TsfSkinData* ASkinData, TControl* AControl)
{
    auto* W = dynamic_cast<TWinControl*>(AControl);
    // A control's skin change may free or make other controls (a panel
    // rebuilding its items), so the list is taken again after each change and
    // only controls still in it are reached; each is changed once.
    std::vector<IsfSkinnedControl*> List;
    std::unordered_set<IsfSkinnedControl*> Done;
    for (;;) {
        List.clear();
        if (IsfSkinnedControl* S = AsSkinnedControl(AControl)) List.push_back(S);
        CollectSkinnedControls(W, List);
        IsfSkinnedControl* Next = nullptr;
        for (IsfSkinnedControl* S : List)
            if (Done.insert(S).second && (!ASkinData || S->SkinData() == ASkinData)) {
                Next = S;
                break;
            }
        if (!Next) break;
        Next->ChangeSkinData();
    }
}

void TsfSkinForm::ChangeSkinData()
{
    if (FUseRibbon) FSkinnableForm = false;
    FObjects->ActiveObject = FObjects->OldActiveObject = FObjects->MouseCaptureObject = -1;
    FSkinSupport = FSD && !FSD->Empty;
    FGeometry.SetSkin(FSkinSupport ? FSD : nullptr);
    if (FLayerManager->IsVisible()) FLayerManager->Hide();
    if (FMenus->MenuLayerManager()->IsVisible()) FMenus->MenuLayerManager()->Hide();
    // Objects drawn inside the client area come with the client-area skin mode.
    if (FSkinSupport && FSkinnableForm && FSupportNCArea) {
        FObjects->CreateObjects();
        FObjects->UpdateCaptionButtons();
    } else if (FSkinSupport && FSkinnableForm) {
        FClientMode->SkinChanged();
        FClientMode->LinkControlsToAreas();
    } else {
        // The default frame makes its buttons when it is first painted.
        FObjects->ClearObjects();
    }
    FForm->SetBorderIcons(FSkinnableForm ? 0 : UpdateFormBorderIcons());
    if (!FForm->HandleAllocated()) return;
    const HWND Wnd = FForm->Handle();
    FInChangeSkinData = true;
    // The client area changes with the frame: the platform asks WM_NCCALCSIZE again.
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!FSkinSupport) {
        FGeometry.FormWidth = FForm->Width();
        FGeometry.FormHeight = FForm->Height();
        SetFormRegion(true);
    }
    if (FSupportNCArea) {
        const Integer MinW = GetMinWidth(), MinH = GetMinHeight();
        const Integer W = FForm->Width(), H = FForm->Height();
        if (W < MinW && H < MinH) FForm->SetBounds(FForm->Left(), FForm->Top(), MinW, MinH);
        else if (H < MinH) FForm->SetHeight(MinH);
        else if (W < MinW) FForm->SetWidth(MinW);
        else NudgeWidth();  // laid out again at its size
        if (AppliedWindowState() == wsMinimized || FStates->RollUpState()) {
            if (FForm->Height() != GetMinHeight()) FForm->SetHeight(GetMinHeight());
            if (AppliedWindowState() == wsMinimized && FForm->Width() != GetMinWidth()) FForm->SetWidth(GetMinWidth());
        }
        const TRect B = [&] {
            RECT R{};
            GetWindowRect(Wnd, &R);
            return TRect{R.left, R.top, R.right, R.bottom};
        }();
        FGeometry.FormWidth = B.Width();
        FGeometry.FormHeight = B.Height();
        if (FSkinSupport) UpdateFrameLayout(true);
        RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        DoActivateEvents();
        FObjects->StartMouseTimer();
    } else {
        if (FSkinSupport) UpdateFrameLayout(true);
        else SetFormRegion(true);
        if (FSkinSupport) FClientMode->PlaceLinkedControls();
        RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        FObjects->StartMouseTimer();
    }
    LayerBorder().SkinChanged();
    LayerBorder().RestoreBounds();
    if (OnChangeSkinData) OnChangeSkinData(this);
    FInChangeSkinData = false;
    if (!FStates->RollUpState() && FSupportNCArea) {
        if (ClientWidth > 0) FForm->SetClientWidth(ClientWidth);
        if (ClientHeight > 0) FForm->SetClientHeight(ClientHeight);
    }
}
