// The component's window procedure: each message the frame answers goes to
// the part that keeps the state it changes (their tables), or to the
// component's own handlers below; before the form's own procedure (answering
// whether that still runs) and after it.
#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFMessages.h"

bool TsfSkinForm::BeforeForm(TMessage& Message)
{
    FMenus->CheckMenuCloseMessage(Message);
    if (FForm->FormStyle() == fsMDIForm || FForm->FormStyle() == fsMDIChild) {
        if (const std::optional<bool> Pass = FMdi->BeforeForm(Message)) return *Pass;
    }
    if (const std::optional<bool> Pass = FStates->BeforeForm(Message)) return *Pass;
    if (const std::optional<bool> Pass = FObjects->BeforeForm(Message)) return *Pass;
    if (const std::optional<bool> Pass = FPainter->BeforeForm(Message)) return *Pass;
    if (const std::optional<bool> Pass = FSysMenus->BeforeForm(Message)) return *Pass;
    switch (Message.Msg) {
    case WM_SKINMENUCLOSE: FMenus->SkinMenuClose(); return true;
    case WM_RESTOREFROMTRAY: return FTray->WMRestoreFromTray(Message);
    case WM_DESTROY:
        SkinClock()->StopTimers(this);
        FAlpha->Stop();
        return true;
    case WM_ACTIVATE: return WMActivate(Message);
    case WM_SETTEXT: return WMSetText(Message);
    case WM_SHOWWINDOW: WMShowWindow(Message); return true;
    case WM_NCCALCSIZE: return WMNCCalcSize(Message);
    case WM_NCACTIVATE: return WMNCActivate(Message);
    case WM_BEFORECHANGESKINDATA: WMSkinChangeBegins(Message); return true;
    case WM_AFTERCHANGESKINDATA: WMSkinChangeEnds(Message); return true;
    case WM_CHANGESKINNABLEFORM:
        if (!FUseRibbon && FSD && Message.WParam == reinterpret_cast<WPARAM>(FSD) && FForm->FormStyle() != fsMDIChild)
            SetSkinnableForm(FSD->SkinnableForm());
        return true;
    case WM_MDIISCHILDMAXIMIZED: Message.Result = 0; return false;  // no multiple-document children here
    case WM_SKINFORMQUERY:
        Message.Result = FSkinnableForm || !IsWindowsVistaOrLater() ? SkinFormQuerySkinned : SkinFormQueryNotSkinned;
        return false;
    }
    return true;
}

void TsfSkinForm::AfterForm(TMessage& Message)
{
    if (FForm->FormStyle() == fsMDIForm || FForm->FormStyle() == fsMDIChild) FMdi->AfterForm(Message);
    FLayerBorder->AfterForm(Message);
    FObjects->AfterForm(Message);
}

bool TsfSkinForm::WMActivate(TMessage& Message)
{
    if (!FSkinnableForm) return true;
    FClientMode->ForgetDrag();
    CallOld(Message);
    if (IsMaximizedMDIChild()) {
        DoActivateEvents();
        return false;
    }
    if (FSupportNCArea) SendMessageW(FForm->Handle(), WM_NCPAINT, 1, 0);
    DoActivateEvents();
    if (!FSupportNCArea) FForm->Invalidate();
    return false;
}

bool TsfSkinForm::WMSetText(TMessage& Message)
{
    if (!FSkinnableForm) return true;
    if (!FForm->HandleAllocated()) {
        CallOld(Message);  // the text is only stored: no window, no frame
        return false;
    }
    const HWND Wnd = FForm->Handle();
    const LONG_PTR Style = GetWindowLongPtrW(Wnd, GWL_STYLE);
    // The platform paints its own caption straight into the frame on a text
    // change; without WS_VISIBLE it does not, so the skinned frame never flashes.
    if (Style & WS_VISIBLE) SetWindowLongPtrW(Wnd, GWL_STYLE, Style & ~LONG_PTR(WS_VISIBLE));
    {
        auto Restore = ScopeExit([&] {
            if (Style & WS_VISIBLE) SetWindowLongPtrW(Wnd, GWL_STYLE, GetWindowLongPtrW(Wnd, GWL_STYLE) | WS_VISIBLE);
        });
        CallOld(Message);
    }
    if (BorderNone() || IsMaximizedMDIChild()) return false;
    if (FSkinSupport) {
        if (FSupportNCArea) UpDateFormNC();
        else FClientMode->UpdateCaptionText();
    } else {
        SendMessageW(Wnd, WM_NCPAINT, 1, 0);
    }
    return false;
}

bool TsfSkinForm::WMNCCalcSize(TMessage& Message)
{
    if (!FSkinnableForm) return true;
    Message.Result = 0;
    if (!FSupportNCArea || IsMaximizedMDIChild() || BorderNone()) return false;
    // A full layered border draws the whole frame outside: the window is all client.
    if (FLayerBorder->FullShown()) return false;
    auto* R = reinterpret_cast<RECT*>(Message.LParam);
    SyncGeometry();
    if (HasSkinFrame()) FGeometry.CalcFrameRects();
    const TRect Out = FGeometry.CalcNCClientRect({R->left, R->top, R->right, R->bottom});
    *R = {Out.Left, Out.Top, Out.Right, Out.Bottom};
    return false;
}

bool TsfSkinForm::WMNCActivate(TMessage& Message)
{
    if (FMenus->SkinMenu() && FMenus->SkinMenu()->Visible()) FMenus->SkinMenu()->Hide();
    if (!FSkinnableForm) return true;
    FFormActive = Message.WParam != 0;
    if (!FFormActive) FObjects->FindActiveObject(-1, -1, false);
    // The platform never paints its own caption over the skinned one.
    Message.Result = 1;
    const bool Framed = !IsMaximizedMDIChild() && !BorderNone();
    if (Framed) SendMessageW(FForm->Handle(), WM_NCPAINT, 1, 0);
    DoActivateEvents();
    if (FForm->Visible() && ClientInActiveEffect) {
        if (FFormActive) FPainter->HideClientInActiveEffect();
        else FPainter->ShowClientInActiveEffect();
    }
    if (!Framed) return false;
    // A caption animates towards its active look or back.
    for (const auto& O : FObjects->ObjectList)
        if (auto* Cap = dynamic_cast<TsfSkinCaptionObject*>(O.get()); Cap && Cap->EnableAnimation())
            FObjects->StartAnimateTimer();
    return false;
}

void TsfSkinForm::WMSkinChangeBegins(TMessage& Message)
{
    if (!FSD || Message.WParam != reinterpret_cast<WPARAM>(FSD)) return;
    FLayerBorder->SaveBounds();
    FPainter->StopPainting = true;
    FSkinSupport = false;
    FObjects->StopTimers();
    FObjects->ActiveObject = FObjects->OldActiveObject = FObjects->MouseCaptureObject = -1;
    FObjects->ClearObjects();
    BeforeChangeSkinDataOfControls(FSD, FForm);
}

void TsfSkinForm::WMSkinChangeEnds(TMessage& Message)
{
    FPainter->StopPainting = false;
    auto* Changed = reinterpret_cast<TsfSkinData*>(Message.WParam);
    if (FSD && Changed == FSD) ChangeSkinData();
    ChangeSkinDataOfControls(Changed, FForm);
}
