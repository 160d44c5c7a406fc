#include "skin/frame/win/SkinForm.h"

#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/frame/win/SkinMdiTabs.h"
#include "skin/frame/win/SkinQuickButtons.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFSkinRegion_Win.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// The main form's handler of the application's restore (installed only when
// none was set). It finds the component when called: a handler chained after
// it (application events) may keep it beyond the component's life.
struct TAppRestore {
    void operator()(TObject*) const
    {
        if (TsfSkinForm* C = GetSkinForm(Application->MainForm())) C->LayerBorder().CheckAppBorders();
    }
};

} // namespace

TRect SkinFormWindowBounds(HWND Wnd)
{
    RECT R{};
    GetWindowRect(Wnd, &R);
    return {R.left, R.top, R.right, R.bottom};
}

TsfSkinForm* GetSkinForm(TCustomForm* Form)
{
    if (!Form) return nullptr;
    for (Integer i = 0; i < Form->ComponentCount(); ++i)
        if (auto* C = dynamic_cast<TsfSkinForm*>(Form->Components(i))) return C;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Construction and destruction

namespace {

// The owner, checked before anything of the component is made.
TComponent* CheckedFormOwner(TComponent* AOwner)
{
    if (!dynamic_cast<TCustomForm*>(AOwner)) throw EInvalidCast(u"Invalid class typecast");
    return AOwner;
}

TFont* NewCaptionFont(TColor Color)
{
    auto* F = new TFont;
    F->SetName(u"Arial");
    F->SetStyle(fsBold);
    F->SetHeight(14);
    F->SetColor(Color);
    return F;
}

} // namespace

TsfSkinForm::TsfSkinForm(TComponent* AOwner)
    : TComponent(CheckedFormOwner(AOwner)), FForm(static_cast<TCustomForm*>(AOwner))
{
    FDefCaptionFont.reset(NewCaptionFont(clBtnText));
    FDefInActiveCaptionFont.reset(NewCaptionFont(clBtnShadow));
    FClientMode = std::make_unique<TsfFormClientMode>(*this);
    FObjects = std::make_unique<TsfFormObjects>(*this);
    FMdi = std::make_unique<TsfFormMdi>(*this);
    FStates = std::make_unique<TsfFormWindowStates>(*this);
    FMenus = std::make_unique<TsfFormMenus>(*this);
    FQuickButtons = std::make_unique<TsfFormQuickButtons>(*this);
    FLayerBorder = std::make_unique<TsfFormLayerBorderHost>(*this);
    FAlpha = std::make_unique<TsfFormAlpha>(*this);
    FPainter = std::make_unique<TsfFormPainter>(*this);
    FLogoBitMap = std::make_unique<TBitmap>();
    FDefMenuItemFont = std::make_unique<TFont>();
    // The skinned controls reach the menus through these (once a skinned form exists).
    if (!SkinMenuServices()) InstallSkinFrameMenuServices();
    FMenus->FSkinMenu = new TsfSkinMenu(this, FForm);
    FMenus->FMenuLayerManager = new TsfLayerManager(this);
    FLayerManager = new TsfLayerManager(this);
    FDefMenuItemFont->Assign(FMenus->FSkinMenu->DefaultMenuItemFont());
    // The tray menu's items are the system menu's.
    FSysMenus = std::make_unique<TsfFormSystemMenu>(*this);
    FTray = std::make_unique<TsfFormTray>(*this);
    FForm->SetBorderIcons(0);
    // The form's own handler goes; the component's OnShortCut takes its place.
    FForm->OnShortCut = [this](TWMKey& Msg, bool& Handled) { FormShortCut(Msg, Handled); };
    FForm->SetAutoSize(false);
    FForm->SetAutoScroll(false);
    if (ComponentState() & csDesigning) return;
    if (FForm->FormStyle() == fsMDIForm) FMdi->CreateMDIScrollBars();
    FHook.Hook(FForm, TWndMethod::Of<&TsfSkinForm::NewWndProc>(this));
    // Every message of the window passes the component from its creation on.
    if (FForm->HandleAllocated()) FForm->RecreateWnd();
}

TsfSkinForm::~TsfSkinForm()
{
    // The application's restore handler this component put in goes with it.
    if (Application->OnRestore.target<TAppRestore>() && FForm == Application->MainForm())
        Application->OnRestore = nullptr;
    SkinClock()->StopTimers(this);
    FMenus->UnHookApp();
    FMdi->RemoveClientProc();
    // The form's own procedure comes back before the component's parts go.
    FHook.Unhook();
    FObjects->ObjectList.clear();
}

void TsfSkinForm::Loaded()
{
    TComponent::Loaded();
    if (FWindowStateInit != FWindowState && !(ComponentState() & csDesigning) && FSupportNCArea)
        SetWindowState(FWindowStateInit);
}

void TsfSkinForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSD) {
        FSD = nullptr;
        if (!(ComponentState() & csDestroying)) ChangeSkinData();
    } else if (AComponent == FMSD) {
        FMSD = nullptr;
    } else if (AComponent == static_cast<TComponent*>(FSkinHint)) {
        FSkinHint = nullptr;
    } else if (AComponent == FMenus->FMainMenu) {
        FMenus->FMainMenu = nullptr;
        if (!(ComponentState() & csDestroying)) FMenus->UpdateMainMenu(true);
    } else if (FQuickButtons->Forget(AComponent)) {
        // the image list, let go of by its part
    } else if (FMdi->Forget(AComponent)) {
        // the tabs bar, let go of by its part
    } else if (FTray->Forget(AComponent)) {
        // the tray icon, let go of by its part
    } else {
        FSysMenus->Forget(AComponent);
    }
    if (AComponent == FStatusBar) FStatusBar = nullptr;
}

// ---------------------------------------------------------------------------
// Skin

void TsfSkinForm::SetSkinData(TsfSkinData* Value)
{
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) {
        FSD->FreeNotification(this);
        if (FForm->FormStyle() != fsMDIChild) FSkinnableForm = FSD->SkinnableForm();
    }
    // Bounds saved at the start of a change of the old skin do not belong to this one.
    FLayerBorder->ForgetBounds();
    if (!(ComponentState() & csDesigning)) ChangeSkinData();
}

void TsfSkinForm::SetSkinnableForm(bool Value)
{
    if (FSkinnableForm == Value) return;
    FFormActive = GetFormActive();
    if (ComponentState() & csDesigning) return;
    // A maximised form goes through the switch restored (and hidden), so that
    // the new frame's size limits and client area apply, and is maximised again after.
    const bool Shown = FForm->HandleAllocated() && IsWindowVisible(FForm->Handle());
    bool WasMaximized = false;
    if (FWindowStateInit == wsMaximized && FSkinnableForm) {
        if (Shown) FForm->Hide();
        SetWindowState(wsNormal);
        WasMaximized = true;
    } else if (FForm->WindowState() == wsMaximized && !FSkinnableForm) {
        FForm->SetWindowState(wsNormal);
        if (Shown) FForm->Hide();
        WasMaximized = true;
    }
    FSkinnableForm = Value && !FUseRibbon;
    ChangeSkinData();
    ChangeSkinDataOfControls(nullptr, FForm);
    if (!WasMaximized) return;
    if (FSkinnableForm) SetWindowState(wsMaximized);
    else FForm->SetWindowState(wsMaximized);
    if (Shown) FForm->Show();
}

void TsfSkinForm::SyncGeometry()
{
    TsfFrameGeometry& G = FGeometry;
    G.SupportNCArea = FSupportNCArea;
    G.ToolWindow = FForm->BorderStyle() == bsToolWindow || FForm->BorderStyle() == bsSizeToolWin;
    G.Sizeable = IsSizeAble();
    G.RollUpState = FStates->RollUpState();
    G.WindowState = static_cast<TsfFormWindowState>(FWindowState);
    G.WindowStateInit = static_cast<TsfFormWindowState>(FWindowStateInit);
    G.MinWidth = MinWidth;
    G.MinHeight = MinHeight;
    G.MaxWidth = MaxWidth;
    G.MaxHeight = MaxHeight;
    G.NCDraggAble = NCDraggAble;
    G.ShowIcon = FShowIcon;
    G.IconSize = FPainter->GetIconSize();
    G.ObjectHot = FObjects->ActiveObject != -1;
    G.QuickButtonCount = FQuickButtons->VisibleCount();
    G.QuickImageWidth = FQuickButtons->ImageList() ? FQuickButtons->ImageList()->Width() : 0;
    G.SizeMove = FSizeMove;
    G.LayerBorderFull = LayerBorder().IsFullUsed();
    if (G.FormWidth == 0 || G.FormHeight == 0) {
        G.FormWidth = FForm->Width();
        G.FormHeight = FForm->Height();
    }
}

// ---------------------------------------------------------------------------
// Frame objects: which one is under the mouse, and the mouse handed to it.

// ---------------------------------------------------------------------------
// Services

bool TsfSkinForm::IsMaximizedMDIChild() const
{
    return FForm->FormStyle() == fsMDIChild && FWindowStateInit == wsMaximized;
}

bool TsfSkinForm::BorderNone() const { return FForm->BorderStyle() == bsNone; }

bool TsfSkinForm::FrameDrawn() const { return FSupportNCArea && !BorderNone() && !IsMaximizedMDIChild(); }

Integer TsfSkinForm::GetDefCaptionHeight() const
{
    const TFormBorderStyle S = FForm->BorderStyle();
    return S == bsToolWindow || S == bsSizeToolWin ? 15 : 19;
}

Integer TsfSkinForm::GetDefButtonSize() const
{
    const TFormBorderStyle S = FForm->BorderStyle();
    return S == bsToolWindow || S == bsSizeToolWin ? 13 : 17;
}

TRect TsfSkinForm::GetDefCaptionRect()
{
    CalcDefRects();
    return FGeometry.NewDefCaptionRect;
}

bool TsfSkinForm::HasSkinFrame() const { return FSupportNCArea && FSkinSupport && FGeometry.HasSkinFrame(); }

bool TsfSkinForm::IsObjectInRollUpState(bool ARollUp) const
{
    return FSupportNCArea ? !ARollUp : ARollUp == FStates->RollUpState();
}

bool TsfSkinForm::IsSizeAble() const
{
    return Sizeable || FForm->BorderStyle() == bsSizeable || FForm->BorderStyle() == bsSizeToolWin;
}

bool TsfSkinForm::GetFormActive() const
{
    const TFormStyle S = FForm->FormStyle();
    if (S == fsMDIForm || S == fsMDIChild) return FFormActive;
    return FForm->Active();
}

void TsfSkinForm::BringStayOnTopFormsToFront()
{
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* F = Screen->Forms(i);
        if (F->Visible() && F->FormStyle() == fsStayOnTop && F->HandleAllocated()) SetForegroundWindow(F->Handle());
    }
}

void TsfSkinForm::DoActivateEvents()
{
    const bool A = GetFormActive();
    if (A) {
        if (OnActivate) OnActivate(this);
    } else if (OnDeActivate) {
        OnDeActivate(this);
    }
}

void TsfSkinForm::UpDateFormNC()
{
    // A full border carries the caption: it is what shows the frame.
    if (LayerBorder().FullShown()) LayerBorder().Border()->UpdateBorder();
    else if (FForm->HandleAllocated()) SendMessageW(FForm->Handle(), WM_NCPAINT, 1, 0);
}

void TsfSkinForm::NudgeWidth()
{
    const Integer W = FForm->Width();
    if (W - 1 < GetMinWidth()) {
        FForm->SetWidth(W + 1);
    } else {
        FForm->SetWidth(W - 1);
    }
    FForm->SetWidth(W);
}

void TsfSkinForm::NotifyControlsBackgroundChanged()
{
    for (Integer i = 0; i < FForm->ControlCount(); ++i)
        if (auto* W = dynamic_cast<TWinControl*>(FForm->Controls(i)))
            if (W->HandleAllocated()) SendMessageW(W->Handle(), WM_PARENTBGCHANGED, 0, 0);
}

TBorderIcons TsfSkinForm::UpdateFormBorderIcons() const
{
    TBorderIcons I = 0;
    if (!HideCaptionButtons && !FSkinnableForm) I |= biSystemMenu;
    if (FBorderIcons & sfbiMinimize) I |= biMinimize;
    if (FBorderIcons & sfbiMaximize) I |= biMaximize;
    return I;
}

void TsfSkinForm::FormShortCut(TWMKey& Msg, bool& Handled)
{
    const TShiftState Shift = KeyDataToShiftState(static_cast<Integer>(Msg.LParam));
    const Integer Key = static_cast<Integer>(Msg.WParam);
    // A new Alt press (not a repeat): its release alone is the menu key again.
    if (Key == VK_MENU && !(Msg.LParam & (1 << 30))) FMenus->FAltAccelTaken = false;
    if (OnShortCut) OnShortCut(Msg, Handled);
    if (Handled) return;
    // Alt+Space opens the system menu under its caption button (handled even when none is there).
    if (Key == VK_SPACE && Shift == ssAlt) {
        FSysMenus->PopupSysMenuAtButton();
        Handled = true;
        return;
    }
    TsfMainMenuBarLink* Bar = FMenus->FMainMenuBar;
    TMainMenu* Menu = Bar && Bar->BarMainMenu() ? Bar->BarMainMenu() : FMenus->FMainMenu;
    if (Menu) {
        // Alt+F4 stays the platform's close.
        if (Shift == ssAlt && Key != VK_F4 && FMenus->MainMenuAccelKey(Key)) Handled = FMenus->FAltAccelTaken = true;
        else Handled = Menu->IsShortCut(Msg);
    }
    if (Handled || !FMenus->FMainMenuBar) return;
    // An MDI child's menu shown on the bar answers its own short cuts.
    if (TMainMenu* Child = FMenus->FMainMenuBar->ShownChildMainMenu()) {
        if (Shift == ssAlt && Key != VK_F4 && FMenus->MainMenuAccelKey(Key)) Handled = FMenus->FAltAccelTaken = true;
        else Handled = Child->IsShortCut(Msg);
    }
}

TPoint TsfSkinForm::GetPositionInMonitor(Integer AX, Integer AY, Integer AW, Integer AH)
{
    if (PositionInMonitor == sfpDefault) return {AX, AY};
    TRect R;
    GetScreenRect(PositionInMonitor == sfpDesktopCenter, R);
    if (FForm->HandleAllocated()) GetMonitorRect(FForm->Handle(), PositionInMonitor == sfpDesktopCenter, R);
    return {R.Left + R.Width() / 2 - AW / 2, R.Top + R.Height() / 2 - AH / 2};
}

void TsfSkinForm::ApplyPositionInMonitor()
{
    if (PositionInMonitor == sfpDefault) return;
    const TPoint P = GetPositionInMonitor(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    FForm->SetBounds(P.X, P.Y, FForm->Width(), FForm->Height());
}

TRect TsfSkinForm::GetAreaRect(const String& AIDName)
{
    TRect R;
    if (!FSkinSupport) return R;
    for (const auto& A : FSD->AreaList)
        if (A->IDName == AIDName) R = A->AreaRect;
    return R;
}

void TsfSkinForm::SetFormBorderStyle(TFormBorderStyle BS) { FForm->SetBorderStyle(BS); }

void TsfSkinForm::SetFormStyle(TFormStyle FS)
{
    if (FS == fsNormal || FS == fsStayOnTop) FForm->SetFormStyle(FS);
}

void TsfSkinForm::SetBorderIcons(TsfBorderIcons Value)
{
    FBorderIcons = Value;
    if (FSupportNCArea || FSkinSupport) {
        if (ComponentState() & (csLoading | csDesigning)) return;
        FObjects->UpdateCaptionButtons();
        UpDateFormNC();
    } else if (HideCaptionButtons) {
        FObjects->UpdateCaptionButtons();
    }
}

void TsfSkinForm::SetShowIcon(bool Value)
{
    FShowIcon = Value;
    if (!(ComponentState() & (csLoading | csDesigning))) UpDateFormNC();
}

void TsfSkinForm::SetDefCaptionFont(TFont* Value)
{
    FDefCaptionFont->Assign(Value);
    if (!(ComponentState() & (csLoading | csDesigning)) && !FSkinSupport) UpDateFormNC();
}

void TsfSkinForm::SetDefInActiveCaptionFont(TFont* Value)
{
    FDefInActiveCaptionFont->Assign(Value);
    if (!(ComponentState() & (csLoading | csDesigning)) && !FSkinSupport) UpDateFormNC();
}

void TsfSkinForm::SetUseRibbon(bool Value)
{
    FUseRibbon = Value;
    if (Value && !(ComponentState() & csDesigning)) SetSkinnableForm(false);
}

// ---------------------------------------------------------------------------
// Size limits and hit tests

Integer TsfSkinForm::GetMinWidth()
{
    SyncGeometry();
    return FGeometry.GetMinWidth();
}

Integer TsfSkinForm::GetMinHeight()
{
    SyncGeometry();
    return FGeometry.GetMinHeight();
}

Integer TsfSkinForm::GetMaxWidth()
{
    SyncGeometry();
    TRect R;
    GetScreenRect(!MaximizeOnFullScreen, R);
    if (FForm->HandleAllocated()) GetMonitorRect(FForm->Handle(), !MaximizeOnFullScreen, R);
    FGeometry.MonitorSize = {R.Width(), R.Height()};
    return FGeometry.GetMaxWidth();
}

Integer TsfSkinForm::GetMaxHeight()
{
    GetMaxWidth();
    return FGeometry.GetMaxHeight();
}

Integer TsfSkinForm::CalcNCHitTest(const TPoint& P)
{
    SyncGeometry();
    return FGeometry.CalcNCHitTest(P, FObjects->ObjectPlaces());
}

Integer TsfSkinForm::CalcDefHitTest(const TPoint& P)
{
    CalcDefRects();
    return FGeometry.CalcDefHitTest(P);
}

Integer TsfSkinForm::CalcClientHitTest(const TPoint& P)
{
    SyncGeometry();
    return FGeometry.CalcClientHitTest(P);
}

// ---------------------------------------------------------------------------
// Layout

void TsfSkinForm::CalcDefRects()
{
    SyncGeometry();
    FGeometry.CalcDefRects(FObjects->ObjectPlaces());
}

void TsfSkinForm::CalcFrameRects()
{
    SyncGeometry();
    FGeometry.CalcFrameRects();
}

void TsfSkinForm::CalcObjectRects()
{
    SyncGeometry();
    FGeometry.CalcObjectRects(FObjects->ObjectPlaces());
}

void TsfSkinForm::UpdateFrameLayout(bool AUpdateObjects)
{
    if ((ComponentState() & csDesigning) || !FSkinSupport) return;
    if (FSkinnableForm) {
        CalcFrameRects();
        if (AUpdateObjects) CalcObjectRects();
    }
    SetFormRegion(AUpdateObjects);
    if (OnChangeClientRect) OnChangeClientRect(FGeometry.NewClRect);
    if (!FForm->HandleAllocated()) return;
    if (FSupportNCArea) {
        if (!FHasRegion && FSkinnableForm) SendMessageW(FForm->Handle(), WM_NCPAINT, 1, 0);
        if (FSD->StretchEffect) {
            FForm->Invalidate();
            NotifyControlsBackgroundChanged();
        }
    } else {
        FForm->Invalidate();
    }
}

void TsfSkinForm::PointToWindow(TPoint& P) const
{
    if (FForm->FormStyle() == fsMDIChild && FForm->HandleAllocated()) {
        POINT Q{P.X, P.Y};
        ScreenToClient(FForm->Handle(), &Q);
        P = {Q.x, Q.y};
        if (FSkinSupport) {
            P.X += FGeometry.NewClRect.Left;
            P.Y += FGeometry.NewClRect.Top;
        } else {
            P.X += 3;
            P.Y += GetDefCaptionHeight() + 3;
        }
        return;
    }
    const TRect B = FForm->HandleAllocated() ? SkinFormWindowBounds(FForm->Handle()) : FForm->BoundsRect();
    P.X -= B.Left;
    P.Y -= B.Top;
}

// ---------------------------------------------------------------------------
// Window region

void TsfSkinForm::SetFormRegion(bool AUpdateMask)
{
    if (!FForm->HandleAllocated()) return;
    SyncGeometry();
    const HWND Wnd = FForm->Handle();
    const bool Visible = IsWindowVisible(Wnd) != 0;
    // SetWindowRgn hands the region to the system, which deletes it when it is
    // replaced or the window goes: it is never deleted here. In a size step
    // the window is not redrawn whole at once: the frame is marked for the
    // step's own paint, which also covers what the new size exposed.
    auto Apply = [&](TRegion N) {
        FHasRegion = N.Handle() != nullptr;
        SetWindowRgn(Wnd, N.Release(), Visible && !FInSizeStep);
        if (Visible && FInSizeStep) InvalidateFrame();
    };
    switch (FGeometry.FormRegionKind(FSkinnableForm, BorderNone(), IsMaximizedMDIChild(), AUpdateMask)) {
    case TsfFormRegionKind::Remove:
        if (FHasRegion) Apply(TRegion());
        if (!FSkinSupport) FGeometry.ClearMaskStrips();
        return;
    case TsfFormRegionKind::Rectangle: {
        TRegion R(TRect{0, 0, FGeometry.FormWidth, FGeometry.LayerBorderFull ? LayerBorder().RegionHeight()
                                                                               : FGeometry.FormHeight});
        if (!FSkinSupport) FGeometry.ClearMaskStrips();
        Apply(std::move(R));
        return;
    }
    case TsfFormRegionKind::Strips: {
        FGeometry.UpdateMask();
        Apply(RegionOfRects(FGeometry.MaskRegionRects()));
        return;
    }
    case TsfFormRegionKind::WholeMask: {
        TRegion R = CreateRgnFromMask(&FGeometry.MaskPicture());
        if (R.Handle()) Apply(std::move(R));
        return;
    }
    }
}

void TsfSkinForm::InvalidateFrame()
{
    const HWND Wnd = FForm->Handle();
    RECT W{}, Client{};
    GetWindowRect(Wnd, &W);
    GetClientRect(Wnd, &Client);
    POINT Origin{0, 0};
    ClientToScreen(Wnd, &Origin);
    // In client coordinates: the window at its old and new size, less the
    // client area both sizes share.
    const Integer DX = W.left - Origin.x, DY = W.top - Origin.y;
    const TRect& NewCl = FGeometry.NewClRect;
    TRegion Frame(TRect{DX, DY, DX + IntMax(W.right - W.left, FGeometry.FormWidth),
                        DY + IntMax(W.bottom - W.top, FGeometry.FormHeight)});
    const TRect Shared{IntMax(0, DX + NewCl.Left), IntMax(0, DY + NewCl.Top), IntMin(Client.right, DX + NewCl.Right),
                       IntMin(Client.bottom, DY + NewCl.Bottom)};
    if (Shared.Left < Shared.Right && Shared.Top < Shared.Bottom) {
        TRegion Inner(Shared);
        CombineRgn(Frame, Frame, Inner, RGN_DIFF);
    }
    RedrawWindow(Wnd, nullptr, Frame, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
}

// ---------------------------------------------------------------------------
// The window procedure

void TsfSkinForm::NewWndProc(TMessage& Message)
{
    TCustomForm* Form = FForm;
    const HWND Wnd = Form->HandleAllocated() ? Form->Handle() : nullptr;
    if (BeforeForm(Message)) CallOld(Message);
    // The form's own procedure may have freed the form, and the component with it.
    if (Wnd && !StillControlOf(Form, Wnd)) return;
    AfterForm(Message);
}

void TsfSkinForm::WMShowWindow(TMessage& Message)
{
    if (Message.WParam == 0) return;
    if (FForm == Application->MainForm() && !Application->OnRestore) Application->OnRestore = TAppRestore{};
    if (FStartShow) {
        if (PositionInMonitor == sfpDefault) {
            FStartShow = false;
        } else if ((FSkinnableForm ? FWindowState : FWindowStateInit) == wsNormal) {
            FStartShow = false;
            ApplyPositionInMonitor();
        }
    }
    if (!FSkinnableForm) {
        if (FAlpha->FadeWanted()) FAlpha->StartFadeIn();
        return;
    }
    if (FSD && FSD->AnimationForAllWindows && FAlpha->FAlphaBlendValue == 0) FAlpha->FAlphaBlendValue = 255;
    // The shape goes on before the window shows (without a window manager the
    // platform draws no frame of a captioned window that has none).
    if (!FHasRegion) SetFormRegion(true);
    if (FAlpha->FadeWanted()) FAlpha->StartFadeIn();
    if (FForm->Menu()) FForm->SetMenu(nullptr);
    if (!FSupportNCArea) FClientMode->PlaceLinkedControls();
}

