// The window states of a skinned form: the component maximises, minimises,
// restores and rolls up the form itself (the platform's own states would
// draw the platform's frame), and snaps a dragged form to its area's edges.
#include <windows.h>

#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFMessages.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

bool IsNullBounds(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }

// The client rectangle of an MDI child's parent (the MDI client window).
TRect MDIClientArea(TCustomForm* Form)
{
    RECT R{};
    if (Form->HandleAllocated()) GetClientRect(GetParent(Form->Handle()), &R);
    return {R.left, R.top, R.right, R.bottom};
}

}  // namespace

void TsfSkinForm::SetWindowState(TWindowState Value)
{
    FWindowStateInit = Value;
    if (ComponentState() & (csLoading | csDesigning)) return;
    FWindowStateChanged = true;
    FStates->ApplyWindowState(Value);
    // A request that was refused is forgotten.
    FWindowStateInit = FWindowState;
}

void TsfFormWindowStates::ApplyWindowState(TWindowState Value)
{
    if (Value == FOwner.FWindowState) return;
    const TWindowState Old = FOwner.FWindowState;
    // Minimising the main form minimises the application; the form keeps its state.
    if (!(Value == wsMinimized && FOwner.FForm == Application->MainForm())) FOwner.FWindowState = Value;
    switch (Value) {
    case wsNormal:
        if (Old == wsMaximized && FRollUpState && !FRollUpBeforeMaximize) SetRollUpState(false);
        FRollUpBeforeMaximize = false;
        DoRestore();
        break;
    case wsMinimized: DoMinimize(); break;
    case wsMaximized:
        FRollUpBeforeMaximize = FRollUpState;
        DoMaximize();
        break;
    }
}

void TsfFormWindowStates::DoMinimize()
{
    if (FOwner.FForm == Application->MainForm() || !FOwner.FSupportNCArea) {
        // The main form stands on the task bar itself: its border would stay on the desktop.
        if (FOwner.FSupportNCArea && FOwner.LayerBorder().Shown()) FOwner.LayerBorder().Border()->Hide();
        Application->Minimize();
    } else {
        if (IsNullBounds(OldBoundsRect)) OldBoundsRect = FOwner.FForm->BoundsRect();
        TPoint P = GetMinimizedPosition();
        if (FOwner.LayerBorder().FullShown()) {
            const TsfLayerBorderGeometry& G = FOwner.LayerBorder().Border()->Geometry();
            P.X += G.LeftSize;
            P.Y -= G.BottomSize + FOwner.LayerBorder().Border()->Data()->RollUpFormHeight - 10;
        }
        FOwner.FForm->SetBounds(P.X, P.Y, FOwner.GetMinWidth(), FOwner.GetMinHeight());
        if (FOwner.FForm->FormStyle() == fsMDIChild && FOwner.FWindowStateInit != wsMaximized && Application->MainForm() &&
            Application->MainForm()->HandleAllocated()) {
            const HWND Main = Application->MainForm()->Handle();
            SendMessageW(Main, WM_MDICHILDRESTORED, 0, 0);
            SendMessageW(Main, WM_MDIRESTOREOTHERS, reinterpret_cast<WPARAM>(FOwner.FForm->Handle()), 0);
        }
    }
    if (FOwner.OnMinimize) FOwner.OnMinimize(&FOwner);
}

TPoint TsfFormWindowStates::GetMinimizedPosition()
{
    const bool MDIChild = FOwner.FForm->FormStyle() == fsMDIChild;
    TRect Area;
    if (MDIChild) {
        const TRect C = MDIClientArea(FOwner.FForm);
        Area = {0, 0, C.Width(), C.Height()};
    } else {
        GetScreenRect(true, Area);
        if (FOwner.FForm->HandleAllocated()) GetMonitorRect(FOwner.FForm->Handle(), true, Area);
    }
    TCustomForm* Main = Application->MainForm();
    return MinimizedPosition(Area, FOwner.GetMinWidth(), FOwner.GetMinHeight(), [&](const TPoint& P) {
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            if (F == FOwner.FForm || !F->Visible()) continue;
            if (MDIChild ? F->FormStyle() != fsMDIChild : F == Main) continue;
            const TsfSkinForm* C = GetSkinForm(F);
            if (C && C->WindowState() == wsMinimized && F->Left() == P.X && F->Top() == P.Y) return true;
        }
        return false;
    });
}

void TsfFormWindowStates::DoMaximize()
{
    // A body drag under way would move the maximised form on.
    if (!FOwner.FSupportNCArea) FOwner.FClientMode->EndFormDrag();
    if (IsNullBounds(OldBoundsRect)) OldBoundsRect = FOwner.FForm->BoundsRect();
    if (FOwner.FForm->FormStyle() == fsMDIChild) {
        FOwner.FObjects->StopMouseTimer();
        FOwner.FObjects->FindActiveObject(-1, -1, false);
        const TRect C = MDIClientArea(FOwner.FForm);
        const bool Same = FOwner.FForm->Width() == C.Width() && FOwner.FForm->Height() == C.Height();
        FOwner.FForm->SetBounds(0, 0, C.Width(), C.Height());
        if (Same) FOwner.NudgeWidth();
        if (Application->MainForm() && Application->MainForm()->HandleAllocated())
            SendMessageW(Application->MainForm()->Handle(), WM_MDICHILDMAXIMIZED, 0, 0);
    } else {
        TRect Work, Monitor, Primary;
        GetScreenRect(true, Work);
        GetScreenRect(false, Monitor);
        Primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (FOwner.FForm->HandleAllocated()) {
            GetMonitorRect(FOwner.FForm->Handle(), true, Work);
            GetMonitorRect(FOwner.FForm->Handle(), false, Monitor);
        }
        TRect A = MaximizedArea(Work, Monitor, Primary, FOwner.MaximizeOnFullScreen);
        // A full border stays on the screen around the form.
        if (FOwner.LayerBorder().FullShown()) A = FOwner.LayerBorder().Border()->Geometry().Shrunk(A);
        FOwner.FForm->SetBounds(A.Left, A.Top, A.Width(), A.Height());
    }
    // A maximised form cannot be sized from its corner.
    if (FOwner.FStatusBar && FOwner.FStatusBar->SizeGrip()) FOwner.FStatusBar->SetShowGrip(false);
    // Only a full border has a place around a maximised form.
    if (FOwner.LayerBorder().Shown() && !FOwner.LayerBorder().IsFullUsed()) FOwner.LayerBorder().Border()->Hide();
    if (FOwner.OnMaximize) FOwner.OnMaximize(&FOwner);
}

void TsfFormWindowStates::DoRestore()
{
    const TRect Before = FOwner.FForm->BoundsRect();
    const bool BorderHidden = FOwner.LayerBorder().IsUsed() && !FOwner.LayerBorder().Shown();
    if (FOwner.FSupportNCArea) {
        MaxRollUpState = false;
        if (BorderHidden && FOwner.LayerBorder().Border()) FOwner.LayerBorder().Border()->ShowWithForm();
        if (FOwner.FStartShow && !IsNullBounds(OldBoundsRect)) {
            // First shown maximised: the saved size goes where the form would have been placed.
            FOwner.FStartShow = false;
            const TPoint P = FOwner.GetPositionInMonitor(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(),
                                                  OldBoundsRect.Height());
            FOwner.FForm->SetBounds(P.X, P.Y, OldBoundsRect.Width(), OldBoundsRect.Height());
        } else if (!IsNullBounds(OldBoundsRect)) {
            if (FOwner.LayerBorder().Shown())
                FOwner.LayerBorder().Border()->SetBoundsWithForm3(OldBoundsRect.Left, OldBoundsRect.Top,
                                                                  OldBoundsRect.Height(), OldBoundsRect.Width());
            FOwner.FForm->SetBounds(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(), OldBoundsRect.Height());
        }
        FOwner.FObjects->StartMouseTimer();
        const TRect Now = FOwner.FForm->BoundsRect();
        if (Now.Width() == Before.Width() && Now.Height() == Before.Height()) FOwner.NudgeWidth();
        if (FOwner.FForm->HandleAllocated())
            RedrawWindow(FOwner.FForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        if (FOwner.FForm->FormStyle() == fsMDIChild && FOwner.FWindowStateInit != wsMaximized && Application->MainForm() &&
            Application->MainForm()->HandleAllocated()) {
            const HWND Main = Application->MainForm()->Handle();
            SendMessageW(Main, WM_MDICHILDRESTORED, 0, 0);
            SendMessageW(Main, WM_MDIRESTOREALL, 0, 0);
        }
    } else {
        if (BorderHidden && FOwner.LayerBorder().Border()) FOwner.LayerBorder().Border()->ShowWithForm();
        if (!IsNullBounds(OldBoundsRect))
            FOwner.FForm->SetBounds(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(), OldBoundsRect.Height());
        FOwner.FObjects->StartMouseTimer();
    }
    OldBoundsRect = {};
    if (FOwner.FStatusBar && FOwner.FStatusBar->SizeGrip()) FOwner.FStatusBar->SetShowGrip(true);
    if (FOwner.OnRestore) FOwner.OnRestore(&FOwner);
}

void TsfFormWindowStates::SetRollUpState(bool Value)
{
    if (!FOwner.FSkinSupport && !FOwner.FSupportNCArea) return;
    if (!(FOwner.FBorderIcons & sfbiRollUp)) return;
    if (FRollUpState && FOwner.FWindowState == wsMaximized && !MaxRollUpState) return;
    if (FOwner.FWindowState == wsMinimized) return;
    if (FOwner.FWindowStateInit == wsMaximized) MaxRollUpState = Value;
    const bool Was = FRollUpState;
    FRollUpState = Value;
    if (FOwner.FSupportNCArea) {
        if (Value == Was) {
            // nothing to size
        } else if (Value) {
            OldHeight = FOwner.FForm->Height();
            RollUpNC();
        } else if (FOwner.ClientHeight != 0) {
            FOwner.FForm->SetClientHeight(FOwner.ClientHeight);
        } else {
            RollDownNC();
        }
    } else if (FOwner.FSD && FOwner.FSD->FRollUpPicture.Width > 0 && Value != Was) {
        if (Value) {
            OldHeight = FOwner.FForm->Height();
            FOwner.FClientMode->RollUpClient();
        } else {
            FOwner.FClientMode->RollDownClient();
        }
    } else if (!FOwner.FSD || FOwner.FSD->FRollUpPicture.Width <= 0) {
        // The client-area roll-up needs the skin's roll-up picture.
        FRollUpState = false;
    }
    if (FOwner.OnChangeRollUpState) FOwner.OnChangeRollUpState(&FOwner);
}

void TsfFormWindowStates::RollUpNC()
{
    // A form already at that height would not move: the full border then
    // would not learn that it now frames a rolled-up form.
    if (FOwner.LayerBorder().FullShown() && FOwner.FForm->Height() == FOwner.GetMinHeight()) {
        FOwner.FForm->SetHeight(FOwner.GetMinHeight() + 1);
        OldHeight = FOwner.FForm->Height();
    }
    FOwner.FForm->SetHeight(FOwner.GetMinHeight());
}

void TsfFormWindowStates::RollDownNC() { FOwner.FForm->SetHeight(OldHeight); }

Integer TsfFormWindowStates::GetUnrolledHeight() const { return FRollUpState ? OldHeight : FOwner.FForm->Height(); }

void TsfFormWindowStates::CaptionDblClick()
{
    if (FOwner.FObjects->ActiveObject < 0 || FOwner.FObjects->ActiveObject >= static_cast<Integer>(FOwner.FObjects->ObjectList.size())) return;
    if (FOwner.FObjects->ObjectList[static_cast<size_t>(FOwner.FObjects->ActiveObject)]->Kind != TsfFrameObjectKind::Caption || !FOwner.NCDraggAble) return;
    if (FRollUpState) SetRollUpState(false);
    else if (FOwner.Sizeable) FOwner.SetWindowState(FOwner.FWindowStateInit == wsNormal ? wsMaximized : wsNormal);
    else SetRollUpState(true);
}

void TsfFormWindowStates::NCCaptionDblClick()
{
    // A minimised main form is the application minimised (its requested state
    // is not): a double click on it brings back the bounds it had, as the
    // platform does, instead of maximising it.
    const bool Iconic = FOwner.FForm->HandleAllocated() && IsIconic(FOwner.FForm->Handle());
    if (FDblClickOnIconic || Iconic) {
        FDblClickOnIconic = false;
        if (Iconic) ShowWindow(FOwner.FForm->Handle(), SW_RESTORE);
        return;
    }
    // A sizeable form changes its window state; every other double click
    // rolls the form up or down (nothing without the roll-up icon).
    if (FOwner.Sizeable && FOwner.FWindowStateInit == wsMinimized) FOwner.SetWindowState(wsNormal);
    else if (FOwner.Sizeable && FOwner.FWindowStateInit != wsMaximized && !FRollUpState && (FOwner.FBorderIcons & sfbiMaximize))
        FOwner.SetWindowState(wsMaximized);
    else if (FOwner.Sizeable && FOwner.FWindowStateInit == wsMaximized && !(FRollUpState && MaxRollUpState))
        FOwner.SetWindowState(wsNormal);
    else SetRollUpState(!FRollUpState);
}

void TsfFormWindowStates::MagneticMove(Integer& ALeft, Integer& ATop, Integer AHeight, Integer AWidth)
{
    TRect A;
    if (FOwner.FForm->FormStyle() == fsMDIChild) {
        A = MDIClientArea(FOwner.FForm);
        POINT O{0, 0};
        if (FOwner.FForm->HandleAllocated()) ClientToScreen(GetParent(FOwner.FForm->Handle()), &O);
        A = {A.Left + O.x, A.Top + O.y, A.Right + O.x, A.Bottom + O.y};
    } else {
        GetScreenRect(true, A);
        if (FOwner.FForm->HandleAllocated()) GetMonitorRect(FOwner.FForm->Handle(), true, A);
    }
    POINT C{};
    GetCursorPos(&C);
    // A shown layered border is what meets the edges.
    TRect F{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
    const bool Bordered = FOwner.LayerBorder().Shown();
    if (Bordered) F = FOwner.LayerBorder().Border()->Geometry().Grown(F);
    Integer L = F.Left, T = F.Top;
    FMagnet.SnapPoint = FOnMouseDownCoord;
    FMagnet.Move(A, FOwner.MagneticSize, {C.x, C.y}, L, T, F.Height(), F.Width());
    FOnMouseDownCoord = FMagnet.SnapPoint;
    ALeft = L + ALeft - F.Left;
    ATop = T + ATop - F.Top;
}

void TsfSkinForm::Move(Integer AX, Integer AY)
{
    // The position asked for is the outer frame's when a layered border is shown.
    if (LayerBorder().IsUsed() && LayerBorder().Shown()) {
        AX += LayerBorder().Border()->Geometry().LeftSize;
        AY += LayerBorder().Border()->Geometry().TopSize;
    }
    FForm->SetBounds(AX, AY, FForm->Width(), FForm->Height());
}

void TsfSkinForm::SetBounds(Integer AX, Integer AY, Integer AWidth, Integer AHeight)
{
    TRect R{AX, AY, AX + AWidth, AY + AHeight};
    if (LayerBorder().IsUsed() && LayerBorder().Shown()) R = LayerBorder().Border()->Geometry().Shrunk(R);
    FForm->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}
