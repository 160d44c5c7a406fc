// The form component and its layered border: made when the skin and the form
// want one, shown, moved and hidden with the form, and the form's bounds kept
// across a skin change.
#include "skin/frame/win/SkinFormLayerBorderHost.h"

#include <windows.h>

#include "framework/controls/win/Forms.h"
#include "skin/frame/SkinFrameGeometry.h"
#include "skin/frame/win/SkinFormAlpha.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SkinData.h"
#include "skin/model/win/SFUtils_Win.h"

bool TsfFormLayerBorderHost::IsUsed() const
{
    const TsfLayerBorderPartHost& O = FHost;
    return O.SkinSupport() && O.GetSkinnableForm() && O.SupportNCArea() && O.SkinData() && O.SkinData()->ShowLayeredBorders() &&
           O.SkinData()->LayerFrame && O.SkinData()->LayerFrame->PictureIndex != -1 && !O.BorderNone() &&
           O.Form()->FormStyle() != fsMDIChild;
}

bool TsfFormLayerBorderHost::IsFullUsed() const
{
    return FBorder && FBorder->Data() && FBorder->Data()->FullBorder && IsUsed();
}

bool TsfFormLayerBorderHost::Shown() const { return FBorder && FBorder->Visible(); }

bool TsfFormLayerBorderHost::FullShown() const { return IsFullUsed() && FBorder->Visible(); }

const TWinControl* TsfFormLayerBorderHost::FullTopWindow() const { return FullShown() ? FBorder->Window(sfflTop) : nullptr; }

bool TsfFormLayerBorderHost::UseRollUpHeight() const
{
    if (!FBorder || !FBorder->FullBorder()) return false;
    return FHost.WindowStates().RollUpState() ||
           (FHost.AppliedWindowState() == wsMinimized && FHost.Form() != Application->MainForm());
}

Integer TsfFormLayerBorderHost::RegionHeight() const
{
    if (!UseRollUpHeight()) return FHost.Geometry().FormHeight;
    // Only the caption strip the border frames shows; nothing of it without a height of its own.
    const Integer H = FBorder->Data()->RollUpFormHeight;
    return H != 0 ? H : IsWindows7() ? 1 : 0;
}

TsfFormLayerBorder* TsfFormLayerBorderHost::Made()
{
    if (!FBorder) {
        FBorder = new TsfFormLayerBorder(FHost.BorderOwner());
        FBorder->InitFrame(FHost.SkinData(), FHost.Form());
    }
    return FBorder;
}

void TsfFormLayerBorderHost::SkinChanged()
{
    if (!IsUsed()) {
        if (FBorder) FBorder->Hide();
        return;
    }
    if (!FBorder) FBorder = new TsfFormLayerBorder(FHost.BorderOwner());
    const bool WasShown = FBorder->Visible();
    FBorder->Hide();
    FBorder->InitFrame(FHost.SkinData(), FHost.Form());
    TCustomForm* Form = FHost.Form();
    if (WasShown || (Form->HandleAllocated() && IsWindowVisible(Form->Handle()))) FBorder->ShowWithForm();
}

void TsfFormLayerBorderHost::ShowOnRestore() { Made()->ShowWithForm(); }

void TsfFormLayerBorderHost::AfterForm(TMessage& Message)
{
    if (Message.Msg == WM_SHOWLAYEREDBORDERS || Message.Msg == WM_AEROBLURENABLED) {
        SkinMessage(Message);
        return;
    }
    if (!FBorder && !IsUsed()) return;
    switch (Message.Msg) {
    case WM_SHOWWINDOW:
        if (!Message.WParam) {
            if (FBorder) FBorder->Hide();
            return;
        }
        if (!IsUsed()) return;
        if (FHost.Alpha().FadeWanted()) Made()->ShowWithFormAnimation();
        else Made()->ShowWithForm();
        return;
    case WM_WINDOWPOSCHANGED: {
        if (!Shown()) return;
        const auto* P = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        if (P->flags & SWP_HIDEWINDOW) FBorder->Hide();
        else if (!(P->flags & SWP_NOSIZE)) FBorder->SetBoundsWithForm();
        else if (!(P->flags & SWP_NOMOVE)) FBorder->MoveWithForm();
        return;
    }
    case WM_NCACTIVATE:
        if (FBorder) FBorder->SetActive(Message.WParam != 0, true);
        return;
    case WM_SIZE:
        if (Message.WParam == SIZE_MINIMIZED && FBorder) FBorder->Hide();
        return;
    case WM_DESTROY:
        if (FBorder) FBorder->Hide();
        return;
    }
}

void TsfFormLayerBorderHost::SkinMessage(TMessage& Message)
{
    TCustomForm* Form = FHost.Form();
    if (reinterpret_cast<TsfSkinData*>(Message.WParam) != FHost.SkinData() || !Form->HandleAllocated()) return;
    const bool WasShown = Shown();
    if (Message.Msg == WM_SHOWLAYEREDBORDERS) {
        // The skin's option was switched: the border comes or goes with the form as it is.
        SaveBounds();
        if (IsUsed() && !WasShown && IsWindowVisible(Form->Handle())) {
            if (!FBorder) FBorder = new TsfFormLayerBorder(FHost.BorderOwner());
            FBorder->InitFrame(FHost.SkinData(), Form);
            if (IsWindowsVistaOrLater()) SetDwmTransitions(Form->Handle(), false);
            FBorder->SetActive(GetActiveWindow() == Form->Handle(), false);
            FBorder->ShowWithForm();
            // A full border takes the place of the form's own frame: the outer frame keeps the
            // form's old bounds, as the form takes the frame's when the border goes (switching
            // back and forth does not grow the form).
            if (FullShown() && FOldFullBorder == 0) FOldFullBorder = 1;
            RestoreBounds();
            Form->Show();
        } else if (!IsUsed() && WasShown) {
            FBorder->Hide();
            RestoreBounds();
            if (IsWindowsVistaOrLater()) SetDwmTransitions(Form->Handle(), true);
        }
        // The form's own frame comes or goes with a full border.
        if (FBorder && FBorder->FullBorder()) FHost.ChangeSkinData();
    } else if (Message.Msg == WM_AEROBLURENABLED && WasShown && IsUsed()) {
        // New windows: the blur behind them follows the option now.
        FBorder->Hide();
        FBorder->ShowWithForm();
    }
}

void TsfFormLayerBorderHost::SaveBounds()
{
    FOldFormBounds = FHost.Form()->BoundsRect();
    FOldFullBorder = 0;
    // Shown is what counts: the option that makes it used may have just been switched off.
    if (!Shown() || !FBorder->FullBorder()) return;
    FOldFormBounds = FBorder->Geometry().Grown(FOldFormBounds);
    FOldFullBorder = 1;
}

void TsfFormLayerBorderHost::RestoreBounds()
{
    if (FOldFullBorder != 1) return;
    FOldFullBorder = 0;
    const TRect& B = FOldFormBounds;
    TCustomForm* Form = FHost.Form();
    if (FullShown()) {
        const TRect R = FBorder->Geometry().Shrunk(B);
        Form->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    } else {
        Form->SetBounds(B.Left, B.Top, B.Width(), FHost.WindowStates().RollUpState() ? FHost.GetMinHeight() : B.Height());
    }
}

void TsfFormLayerBorderHost::CheckAppBorders()
{
    TCustomForm* Form = FHost.Form();
    if (Form != Application->MainForm() || !FHost.SkinSupport() || !FHost.SkinData() || !FHost.SkinData()->ShowLayeredBorders() ||
        !IsUsed())
        return;
    std::vector<TCustomForm*> Others;
    for (Integer I = 0; I < Screen->FormCount(); ++I) {
        TCustomForm* F = Screen->Forms(I);
        if (F == Form || !F->Visible() || F->FormStyle() == fsStayOnTop || F->FormStyle() == fsMDIChild) continue;
        Others.push_back(F);
    }
    if (Others.empty()) return;
    for (TCustomForm* F : Others) F->Show();
    if (Form->Visible()) Form->Show();
}
