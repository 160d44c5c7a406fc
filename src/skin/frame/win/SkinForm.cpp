/*
 * Ties a form to its skin: it hooks the form's window procedure, keeps the skin data and the
 * component's settings, and leaves painting, frame objects, menus, window states, tray and layered
 * border to separate parts. The parts reach the component through TsfSkinFormHosts, one object
 * that answers their interfaces by forwarding. FGeometry holds the layout they share, and
 * SyncGeometry has to refresh it from the form before a size limit, hit test or region is
 * computed. UpdateFrameLayout recalculates the rectangles, then the window region, then asks for
 * repainting. The hook goes in after the parts are built and comes out before they are destroyed.
 */
#include "skin/frame/win/SkinForm.h"

#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/frame/win/SkinMdiTabs.h"
#include "skin/frame/win/SkinQuickButtons.h"
#include "skin/frame/win/sfColorDialog.h"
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

TsfSkinForm* GetSkinForm(TCustomForm* Form)
{
    // The result is null when the form's menu owner is missing or is of another class, so callers
    // have to test it.
    return dynamic_cast<TsfSkinForm*>(SkinMenuOwnerOf(Form));
}

// ---------------------------------------------------------------------------
// The services the skinned controls reach the menus and the dialogs through.

namespace {

// Lets the controls create and recognise menus and dialogs through link interfaces, without
// knowing the frame's classes. The two As methods return null for an object of another class.
class TsfFrameMenuServices : public TsfSkinMenuServices {
public:
    TsfSkinPopupMenuLink* CreateSkinPopupMenu(TComponent* AOwner) override { return new TsfSkinPopupMenu(AOwner); }
    TsfSkinImagesMenuLink* CreateSkinImagesMenu(TComponent* AOwner) override { return new TsfSkinImagesMenu(AOwner); }
    TsfSkinPopupMenuLink* AsSkinPopupMenu(TPopupMenu* Menu) override { return dynamic_cast<TsfSkinPopupMenu*>(Menu); }
    TsfSkinImagesMenuLink* AsSkinImagesMenu(TComponent* Component) override
    {
        return dynamic_cast<TsfSkinImagesMenu*>(Component);
    }
    TsfSkinFormLink* GetSkinForm(TCustomForm* Form) override { return SkinMenuOwnerOf(Form); }
    TsfSkinColorDialogLink* CreateSkinColorDialog(TComponent* AOwner) override
    {
        return new TsfSkinColorDialog(AOwner);
    }
    void FrameDialog(TCustomForm* Window, const TsfDialogFrame& Frame) override
    {
        // The component is not stored here; it belongs to Window, the owner passed in. Sizeable
        // and the border icons are set before the skin because SetSkinData already applies the
        // frame through ChangeSkinData.
        auto* SF = new TsfSkinForm(Window);
        SF->Sizeable = false;
        SF->SetBorderIcons(0);
        SF->SetSkinData(Frame.SkinData);
        SF->SetMenusSkinData(Frame.MenusSkinData);
        SF->Alpha().SetAlphaBlend(Frame.AlphaBlend);
        SF->Alpha().SetAlphaBlendAnimation(Frame.AlphaBlendAnimation);
        SF->Alpha().SetAlphaBlendValue(Frame.AlphaBlendValue);
    }
};

}  // namespace

TsfSkinMenuServices* InstallSkinFrameMenuServices()
{
    // Made at the first call and kept until the program ends, because its address is handed out
    // here.
    static TsfFrameMenuServices Services;
    return InstallSkinMenuServices(&Services);
}

// ---------------------------------------------------------------------------
// Construction and destruction

namespace {

// The owner, checked before anything of the component is made.
TComponent* CheckedFormOwner(TComponent* AOwner)
{
    // Runs in the constructor's initialiser list, so a null owner or one that is not a form throws
    // before the base class and the parts exist. The static_cast to TCustomForm there relies on
    // this test.
    if (!dynamic_cast<TCustomForm*>(AOwner)) throw EInvalidCast(u"Invalid class typecast");
    return AOwner;
}

TFont* NewCaptionFont(TColor Color)
{
    // Ownership passes to the caller; the constructor puts the two fonts it asks for into
    // FDefCaptionFont and FDefInActiveCaptionFont.
    auto* F = new TFont;
    F->SetName(u"Arial");
    F->SetStyle(fsBold);
    F->SetHeight(14);
    F->SetColor(Color);
    return F;
}

} // namespace

// ---------------------------------------------------------------------------
// The parts' hosts: each part sees the component only through its own
// interface; this one object answers all of them from the component.

class TsfSkinFormHosts final : public TsfFormPainterHost,
                               public TsfFormObjectsHost,
                               public TsfFormWindowStatesHost,
                               public TsfFormMdiHost,
                               public TsfFormMenusHost,
                               public TsfFormClientModeHost,
                               public TsfLayerBorderPartHost,
                               public TsfFormTrayHost,
                               public TsfFormQuickButtonsHost,
                               public TsfFormSystemMenuHost,
                               public TsfLayerBorderOwner {
public:
    // Holds a plain reference, so it must not outlive the component, which owns it through FHosts.
    explicit TsfSkinFormHosts(TsfSkinForm& Form) : F(Form) {}
    TsfSkinFormHosts(const TsfSkinFormHosts&) = delete;
    TsfSkinFormHosts& operator=(const TsfSkinFormHosts&) = delete;

    // ---- Every part.
    TComponent& Component() override { return F; }
    TsfSkinFormPeer* SkinComponent() override { return &F; }
    TCustomForm* Form() const override { return F.Form(); }
    TsfSkinData* SkinData() const override { return F.SkinData(); }
    bool SkinSupport() const override { return F.SkinSupport(); }
    bool SupportNCArea() const override { return F.SupportNCArea(); }
    TsfFrameGeometry& Geometry() override { return F.Geometry(); }

    // ---- The other parts.
    TsfFormObjects& Objects() override { return F.Objects(); }
    TsfFormPainter& Painter() override { return F.Painter(); }
    TsfFormWindowStates& WindowStates() override { return F.WindowStates(); }
    TsfFormMenus& Menus() override { return F.Menus(); }
    TsfFormClientMode& ClientMode() override { return F.ClientMode(); }
    TsfFormLayerBorderHost& LayerBorder() override { return F.LayerBorder(); }
    TsfFormAlpha& Alpha() override { return F.Alpha(); }
    TsfFormTray& Tray() override { return F.Tray(); }
    TsfFormSystemMenu& SysMenu() override { return F.SysMenu(); }
    TsfFormQuickButtons& QuickButtons() override { return F.QuickButtons(); }
    TsfSkinObjectHost& ObjectHost() override { return *this; }
    TsfLayerBorderOwner& BorderOwner() override { return *this; }
    TsfFormMenus* MainFormMenus() override
    {
        TsfSkinForm* Main = GetSkinForm(Application->MainForm());
        // Null for the main form itself as well as for a main form without this component, so a
        // part that gets a pointer belongs to another form than the main one.
        return Main && Main != &F ? &Main->Menus() : nullptr;
    }

    // ---- State and services of the component.
    TWindowState WindowState() const override { return F.WindowState(); }
    TWindowState AppliedWindowState() const override { return F.AppliedWindowState(); }
    void SetWindowState(TWindowState Value) override { F.SetWindowState(Value); }
    TsfBorderIcons BorderIcons() const override { return F.BorderIcons(); }
    void SetMinimizeToTrayIcon(bool On) override
    {
        // Changes the one tray flag and keeps the other icons. Going through SetBorderIcons lets
        // the caption buttons and the frame follow the change.
        F.SetBorderIcons(On ? TsfBorderIcons(F.BorderIcons() | sfbiMinimizeToTray)
                            : TsfBorderIcons(F.BorderIcons() & ~sfbiMinimizeToTray));
    }
    TsfSkinData* MenusSkinData() const override { return F.MenusSkinData(); }
    TFont* DefMenuItemFont() const override { return F.DefMenuItemFont(); }
    TsfSkinHint* SkinHint() const override { return F.SkinHint(); }
    TsfSkinStatusBar* StatusBar() const override { return F.StatusBar(); }
    TBitmap* LogoBitMap() const override { return F.LogoBitMap(); }
    TFont* DefCaptionFont() const override { return F.DefCaptionFont(); }
    bool ShowIcon() const override { return F.ShowIcon(); }
    bool IsSizeAble() const override { return F.IsSizeAble(); }
    TsfLayerManager* LayerManager() const override { return F.LayerManager(); }
    TFont* DefInActiveCaptionFont() const override { return F.DefInActiveCaptionFont(); }
    bool GetSkinnableForm() const override { return F.GetSkinnableForm(); }
    bool BorderNone() const override { return F.BorderNone(); }
    bool FrameDrawn() const override { return F.FrameDrawn(); }
    bool IsMaximizedMDIChild() const override { return F.IsMaximizedMDIChild(); }
    bool GetFormActive() const override { return F.GetFormActive(); }
    bool FormActiveFlag() const override { return F.FormActiveFlag(); }
    void SetFormActiveFlag(bool Value) override { F.SetFormActiveFlag(Value); }
    void DoActivateEvents() override { F.DoActivateEvents(); }
    bool HasSkinFrame() const override { return F.HasSkinFrame(); }
    bool UseRibbon() const override { return F.UseRibbon(); }
    bool IsAutoRenderingInActiveImage() const override { return F.IsAutoRenderingInActiveImage(); }
    bool IsObjectInRollUpState(bool ARollUp) const override { return F.IsObjectInRollUpState(ARollUp); }
    bool InChangeSkinData() const override { return F.InChangeSkinData(); }
    bool InSizeMove() const override { return F.WindowStates().InSizeMove(); }
    bool InFullDragSizeMove() const override { return F.WindowStates().InFullDragSizeMove(); }
    bool HasRegion() const override { return F.HasRegion(); }
    void SetHasRegion(bool Value) override { F.SetHasRegion(Value); }
    Integer GetMinWidth() override { return F.GetMinWidth(); }
    Integer GetMinHeight() override { return F.GetMinHeight(); }
    Integer GetDefCaptionHeight() const override { return F.GetDefCaptionHeight(); }
    TPoint GetPositionInMonitor(Integer AX, Integer AY, Integer AW, Integer AH) override
    {
        return F.GetPositionInMonitor(AX, AY, AW, AH);
    }
    void PointToWindow(TPoint& P) const override { F.PointToWindow(P); }
    void CalcDefRects() override { F.CalcDefRects(); }
    void SyncGeometry() override { F.SyncGeometry(); }
    void UpDateFormNC() override { F.UpDateFormNC(); }
    void UpdateFrameLayout(bool AUpdateObjects) override { F.UpdateFrameLayout(AUpdateObjects); }
    void NudgeWidth() override { F.NudgeWidth(); }
    void ChangeSkinData() override { F.ChangeSkinData(); }
    void CallOld(TMessage& Message) override { F.CallOld(Message); }
    Integer GetMaxWidth() override { return F.GetMaxWidth(); }
    Integer GetMaxHeight() override { return F.GetMaxHeight(); }
    void SetFormRegion(bool AUpdateMask) override { F.SetFormRegion(AUpdateMask); }
    Integer CalcNCHitTest(const TPoint& P) override { return F.CalcNCHitTest(P); }
    Integer CalcDefHitTest(const TPoint& P) override { return F.CalcDefHitTest(P); }
    Integer CalcClientHitTest(const TPoint& P) override { return F.CalcClientHitTest(P); }
    void BringStayOnTopFormsToFront() override { F.BringStayOnTopFormsToFront(); }

    // ---- The component's properties.
    bool UseDefaultSysMenu() const override { return F.UseDefaultSysMenu; }
    bool DisableSystemMenu() const override { return F.DisableSystemMenu; }
    bool AlwaysMinimizeToTray() const override { return F.AlwaysMinimizeToTray; }
    bool AlwaysShowInTray() const override { return F.AlwaysShowInTray; }
    Integer MinWidth() const override { return F.MinWidth; }
    Integer MinHeight() const override { return F.MinHeight; }
    Integer ClientHeight() const override { return F.ClientHeight; }
    void SetSizeable(bool Value) override { F.Sizeable = Value; }
    bool Sizeable() const override { return F.Sizeable; }
    bool Magnetic() const override { return F.Magnetic; }
    Byte MagneticSize() const override { return F.MagneticSize; }
    bool DraggAble() const override { return F.DraggAble; }
    bool NCDraggAble() const override { return F.NCDraggAble; }
    bool MaximizeOnFullScreen() const override { return F.MaximizeOnFullScreen; }
    bool ShowMDIScrollBars() const override { return F.ShowMDIScrollBars; }
    bool ShowObjectHint() const override { return F.ShowObjectHint; }
    bool UseDefaultObjectHint() const override { return F.UseDefaultObjectHint; }
    bool HideCaptionButtons() const override { return F.HideCaptionButtons; }
    bool UseSkinFontInCaption() const override { return F.UseSkinFontInCaption; }
    bool UseFormCursorInNCArea() const override { return F.UseFormCursorInNCArea; }
    bool LogoBitMapTransparent() const override { return F.LogoBitMapTransparent; }
    TsfClientInActiveEffect ClientInActiveEffectType() const override { return F.ClientInActiveEffectType; }

    // ---- The component's handlers.
    const TsfCaptionPaintEvent& OnCaptionPaint() const override { return F.OnCaptionPaint; }
    const TsfPaintObjectEvent& OnPaintEvent() const override { return F.OnPaintEvent; }
    const TsfMouseObjectEvent& OnMouseUpEvent() const override { return F.OnMouseUpEvent; }
    const TsfMouseObjectEvent& OnMouseDownEvent() const override { return F.OnMouseDownEvent; }
    const TsfMouseMoveObjectEvent& OnMouseMoveEvent() const override { return F.OnMouseMoveEvent; }
    const TsfObjectEvent& OnMouseEnterEvent() const override { return F.OnMouseEnterEvent; }
    const TsfObjectEvent& OnMouseLeaveEvent() const override { return F.OnMouseLeaveEvent; }
    const TSwitchChangeStateEvent& OnSwitchChangeStateEvent() const override { return F.OnSwitchChangeStateEvent; }
    const TTrackBarChangeValueEvent& OnTrackBarChangeValueEvent() const override
    {
        return F.OnTrackBarChangeValueEvent;
    }
    const TFrameRegulatorChangeValueEvent& OnFrameRegulatorChangeValueEvent() const override
    {
        return F.OnFrameRegulatorChangeValueEvent;
    }
    const TsfActivateCustomObjectEvent& OnActivateCustomObject() const override { return F.OnActivateCustomObject; }
    void NotifyMinimize() override { Notify(F.OnMinimize); }
    void NotifyMaximize() override { Notify(F.OnMaximize); }
    void NotifyRestore() override { Notify(F.OnRestore); }
    void NotifyRollUpChange() override { Notify(F.OnChangeRollUpState); }
    void NotifyMinimizeToTray() override { Notify(F.OnMinimizeToTray); }
    void NotifyRestoreFromTray() override { Notify(F.OnRestoreFromTray); }

private:
    void Notify(const TNotifyEvent& Event)
    {
        // An unset handler is skipped. The sender is the component, not this host object.
        if (Event) Event(&F);
    }

    TsfSkinForm& F;
};

TsfSkinForm::TsfSkinForm(TComponent* AOwner)
    : TComponent(CheckedFormOwner(AOwner)), FHosts(std::make_unique<TsfSkinFormHosts>(*this)),
      FForm(static_cast<TCustomForm*>(AOwner))
{
    FDefCaptionFont.reset(NewCaptionFont(clBtnText));
    FDefInActiveCaptionFont.reset(NewCaptionFont(clBtnShadow));
    // A part is given the host object and not the component, so FHosts is built in the initialiser
    // list, ahead of them. Each cast picks the one interface that part is meant to see.
    FClientMode = std::make_unique<TsfFormClientMode>(static_cast<TsfFormClientModeHost&>(*FHosts));
    FObjects = std::make_unique<TsfFormObjects>(static_cast<TsfFormObjectsHost&>(*FHosts));
    FMdi = std::make_unique<TsfFormMdi>(static_cast<TsfFormMdiHost&>(*FHosts));
    FStates = std::make_unique<TsfFormWindowStates>(static_cast<TsfFormWindowStatesHost&>(*FHosts));
    FMenus = std::make_unique<TsfFormMenus>(static_cast<TsfFormMenusHost&>(*FHosts));
    FQuickButtons = std::make_unique<TsfFormQuickButtons>(static_cast<TsfFormQuickButtonsHost&>(*FHosts));
    FLayerBorder = std::make_unique<TsfFormLayerBorderHost>(static_cast<TsfLayerBorderPartHost&>(*FHosts));
    FAlpha = std::make_unique<TsfFormAlpha>(static_cast<TsfFormPartHost&>(*FHosts));
    FPainter = std::make_unique<TsfFormPainter>(static_cast<TsfFormPainterHost&>(*FHosts));
    FLogoBitMap = std::make_unique<TBitmap>();
    FDefMenuItemFont = std::make_unique<TFont>();
    // The skinned controls reach the menus through these (once a skinned form exists).
    if (!SkinMenuServices()) InstallSkinFrameMenuServices();
    // The engine has to exist before its default item font can be copied below.
    FMenus->CreateEngine();
    FLayerManager = new TsfLayerManager(this);
    FDefMenuItemFont->Assign(FMenus->SkinMenu()->DefaultMenuItemFont());
    // The tray menu's items are the system menu's.
    FSysMenus = std::make_unique<TsfFormSystemMenu>(static_cast<TsfFormSystemMenuHost&>(*FHosts));
    FTray = std::make_unique<TsfFormTray>(static_cast<TsfFormTrayHost&>(*FHosts));
    FForm->SetBorderIcons(0);
    // The form's own handler goes; the component's OnShortCut takes its place.
    FForm->OnShortCut = [this](TWMKey& Msg, bool& Handled) { FormShortCut(Msg, Handled); };
    FForm->SetAutoSize(false);
    FForm->SetAutoScroll(false);
    // In the designer the form keeps its own window procedure and gets no MDI scroll bars; the
    // parts exist there all the same, so the property setters can use them.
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
    // Timers go before the parts, so that no tick arrives in a component that is half destroyed.
    SkinClock()->StopTimers(this);
    FMenus->UnHookApp();
    FMdi->RemoveClientProc();
    // The form's own procedure comes back before the component's parts go.
    FHook.Unhook();
    // Frame objects reach the other parts through their host, so they are let go here, while those
    // parts still exist, and not during the destruction of the members.
    FObjects->ObjectList.clear();
}

void TsfSkinForm::Move(Integer AX, Integer AY)
{
    // The position asked for is the outer frame's when a layered border is shown.
    if (LayerBorder().IsUsed() && LayerBorder().Shown()) {
        // Steps in from the outer corner to the form's own: with LeftSize 8 and TopSize 30,
        // Move(100, 100) puts the form at 108, 130.
        AX += LayerBorder().Border()->Geometry().LeftSize;
        AY += LayerBorder().Border()->Geometry().TopSize;
    }
    FForm->SetBounds(AX, AY, FForm->Width(), FForm->Height());
}

void TsfSkinForm::SetBounds(Integer AX, Integer AY, Integer AWidth, Integer AHeight)
{
    TRect R{AX, AY, AX + AWidth, AY + AHeight};
    // Here the size as well as the position is the outer frame's, unlike Move, which keeps the
    // form's present width and height.
    if (LayerBorder().IsUsed() && LayerBorder().Shown()) R = LayerBorder().Border()->Geometry().Shrunk(R);
    FForm->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TsfSkinForm::SetWindowState(TWindowState Value)
{
    FStates->SetRequested(Value);
    // While the form is loading, or in the designer, the request is just noted. Loaded applies it
    // later, if it still differs from the state in force.
    if (ComponentState() & (csLoading | csDesigning)) return;
    FStates->MarkStateChanged();
    FStates->ApplyWindowState(Value);
    // A request that was refused is forgotten.
    FStates->SetRequested(FStates->Applied());
}

void TsfSkinForm::Loaded()
{
    TComponent::Loaded();
    if (WindowState() != AppliedWindowState() && !(ComponentState() & csDesigning) && FSupportNCArea)
        SetWindowState(WindowState());
}

void TsfSkinForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSD) {
        FSD = nullptr;
        // Without its skin the form is refreshed at once. During the component's own destruction
        // this is skipped, since the parts the change would use are going as well.
        if (!(ComponentState() & csDestroying)) ChangeSkinData();
    } else if (AComponent == FMSD) {
        FMSD = nullptr;
    } else if (AComponent == static_cast<TComponent*>(FSkinHint)) {
        FSkinHint = nullptr;
    } else if (FMenus->Forget(AComponent)) {
        // the main menu, let go of by its part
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
    // The free notification moves from the old skin to the new one, so that Notification can clear
    // FSD if the skin is destroyed first. A null Value is accepted and goes on to ChangeSkinData
    // without a skin.
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) {
        FSD->FreeNotification(this);
        // An MDI child keeps its own setting and does not take over the skin's.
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
    // Maximising has two routes: a skinned form does it through this component, an unskinned one
    // through the form itself. The old mode's route is used to restore here, and WasMaximized
    // makes the end of the method maximise again by the route of the new mode.
    if (WindowState() == wsMaximized && FSkinnableForm) {
        if (Shown) FForm->Hide();
        SetWindowState(wsNormal);
        WasMaximized = true;
    } else if (FForm->WindowState() == wsMaximized && !FSkinnableForm) {
        FForm->SetWindowState(wsNormal);
        if (Shown) FForm->Hide();
        WasMaximized = true;
    }
    // A ribbon rules out the skinned frame: with FUseRibbon set, a request for true still ends as
    // false, and the refresh below runs in either case.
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
    // Copies what the layout arithmetic needs from the form and the parts, so that FGeometry can
    // work without calling back. A property changed on the form is unknown to FGeometry until this
    // has run again.
    TsfFrameGeometry& G = FGeometry;
    G.SupportNCArea = FSupportNCArea;
    G.ToolWindow = FForm->BorderStyle() == bsToolWindow || FForm->BorderStyle() == bsSizeToolWin;
    G.Sizeable = IsSizeAble();
    G.RollUpState = FStates->RollUpState();
    G.WindowState = static_cast<TsfFormWindowState>(AppliedWindowState());
    G.WindowStateInit = static_cast<TsfFormWindowState>(WindowState());
    G.MinWidth = MinWidth;
    G.MinHeight = MinHeight;
    G.MaxWidth = MaxWidth;
    G.MaxHeight = MaxHeight;
    G.NCDraggAble = NCDraggAble;
    G.ShowIcon = FShowIcon;
    G.IconSize = FPainter->GetIconSize();
    // An ActiveObject of -1 means that no frame object is under the mouse.
    G.ObjectHot = FObjects->ActiveObject != -1;
    G.QuickButtonCount = FQuickButtons->VisibleCount();
    G.QuickImageWidth = FQuickButtons->ImageList() ? FQuickButtons->ImageList()->Width() : 0;
    G.SizeMove = FStates->InSizeMove();
    G.LayerBorderFull = LayerBorder().IsFullUsed();
    // Fills the size just while it is still missing. A size already stored, which during a size
    // change may be the coming one, must not be overwritten with the form's present width and
    // height.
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
    return FForm->FormStyle() == fsMDIChild && WindowState() == wsMaximized;
}

bool TsfSkinForm::BorderNone() const { return FForm->BorderStyle() == bsNone; }

// A maximised MDI child counts as having no drawn frame, like a borderless form, even when
// FSupportNCArea is set.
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
    // With FSupportNCArea the rolled-up state is not asked, and just objects with ARollUp false
    // count. Without it an object counts when ARollUp matches the form's present state.
    return FSupportNCArea ? !ARollUp : ARollUp == FStates->RollUpState();
}

bool TsfSkinForm::IsSizeAble() const
{
    return Sizeable || FForm->BorderStyle() == bsSizeable || FForm->BorderStyle() == bsSizeToolWin;
}

bool TsfSkinForm::GetFormActive() const
{
    const TFormStyle S = FForm->FormStyle();
    // MDI parents and children go by the stored flag, while other forms are asked directly.
    if (S == fsMDIForm || S == fsMDIChild) return FFormActive;
    return FForm->Active();
}

void TsfSkinForm::BringStayOnTopFormsToFront()
{
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* F = Screen->Forms(i);
        // Hidden forms and forms without a window are passed over. The forms are raised one after
        // the other, in the order of the screen's list.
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
    // Changing the width and setting it back sends the form through two real size changes although
    // it ends as it was. The step is one pixel narrower unless that breaks the minimum: with a
    // minimum of 200, a form of 200 goes to 201 and back, one of 300 to 299 and back.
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
    // Just the form's direct child windows get the message. Controls without a window of their
    // own, and windows not created yet, are passed over.
    for (Integer i = 0; i < FForm->ControlCount(); ++i)
        if (auto* W = dynamic_cast<TWinControl*>(FForm->Controls(i)))
            if (W->HandleAllocated()) SendMessageW(W->Handle(), WM_PARENTBGCHANGED, 0, 0);
}

TBorderIcons TsfSkinForm::UpdateFormBorderIcons() const
{
    TBorderIcons I = 0;
    // HideCaptionButtons and the skinned frame take away the system menu flag alone; the other two
    // flags follow FBorderIcons whatever those say.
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
    if (Key == VK_MENU && !(Msg.LParam & (1 << 30))) FMenus->NewAltPress();
    // The application's handler comes first and can claim the key. What it leaves goes to
    // Alt+Space and then to the menus.
    if (OnShortCut) OnShortCut(Msg, Handled);
    if (Handled) return;
    // Alt+Space opens the system menu under its caption button (handled even when none is there).
    if (Key == VK_SPACE && Shift == ssAlt) {
        FSysMenus->PopupSysMenuAtButton();
        Handled = true;
        return;
    }
    Handled = FMenus->ShortCut(Msg, Shift, Key);
}

TPoint TsfSkinForm::GetPositionInMonitor(Integer AX, Integer AY, Integer AW, Integer AH)
{
    if (PositionInMonitor == sfpDefault) return {AX, AY};
    TRect R;
    GetScreenRect(PositionInMonitor == sfpDesktopCenter, R);
    // The rectangle found above serves a form that has no window yet; once there is one, its own
    // monitor counts.
    if (FForm->HandleAllocated()) GetMonitorRect(FForm->Handle(), PositionInMonitor == sfpDesktopCenter, R);
    // Centres a box of AW x AH in R: for R from 0,0 to 1920,1040 and a box of 800 x 600 the result
    // is 960 - 400 = 560 and 520 - 300 = 220. A box larger than R starts left of it or above it.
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
    // The search runs to the end of the list, so the last of several areas with the same name
    // counts. An unknown name returns R as it was made.
    for (const auto& A : FSD->AreaList)
        if (A->IDName == AIDName) R = A->AreaRect;
    return R;
}

void TsfSkinForm::SetFormBorderStyle(TFormBorderStyle BS) { FForm->SetBorderStyle(BS); }

void TsfSkinForm::SetFormStyle(TFormStyle FS)
{
    // Other styles, the MDI ones among them, are ignored without a message.
    if (FS == fsNormal || FS == fsStayOnTop) FForm->SetFormStyle(FS);
}

void TsfSkinForm::SetBorderIcons(TsfBorderIcons Value)
{
    FBorderIcons = Value;
    // With a skin or a skinned frame the buttons and the frame follow the new icons at once,
    // except while loading or designing, when the value is just stored. Without either, the
    // buttons are updated just when HideCaptionButtons is set.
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
    // Assign copies the settings into the component's own font object, so the caller keeps the one
    // passed in.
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
    // Has to be stored before SetSkinnableForm, which reads it. Turning the ribbon off again does
    // not bring the skinned frame back by itself.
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
    // Both limits depend on this size. GetMaxHeight therefore calls this method first and drops
    // its result, so the two have to be kept together.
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
    // Calls CalcDefRects where the other two hit tests call SyncGeometry: it syncs as well, and
    // also brings the default frame's rectangles up to date, which this test is made against.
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
    // The order matters: the frame's rectangles first, then the objects placed in it, and after
    // both the region and the OnChangeClientRect handler, which use the geometry left by them.
    if (FSkinnableForm) {
        CalcFrameRects();
        if (AUpdateObjects) CalcObjectRects();
    }
    SetFormRegion(AUpdateObjects);
    if (OnChangeClientRect) OnChangeClientRect(FGeometry.NewClRect);
    if (!FForm->HandleAllocated()) return;
    if (FSupportNCArea) {
        // Sent when the window has no region. A WParam of 1 stands for the whole frame in place of
        // a region handle.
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
    // For an MDI child the screen point is turned into client coordinates and then moved by the
    // client area's place in the frame: with NewClRect starting at 4, 26, the client point 10, 10
    // becomes 14, 36.
    if (FForm->FormStyle() == fsMDIChild && FForm->HandleAllocated()) {
        POINT Q{P.X, P.Y};
        ScreenToClient(FForm->Handle(), &Q);
        P = {Q.x, Q.y};
        if (FSkinSupport) {
            P.X += FGeometry.NewClRect.Left;
            P.Y += FGeometry.NewClRect.Top;
        } else {
            // Without a skin a 3-pixel border and the default caption height are assumed, so the
            // shift down is 19 + 3 = 22, or 15 + 3 = 18 for a tool window.
            P.X += 3;
            P.Y += GetDefCaptionHeight() + 3;
        }
        return;
    }
    // Other forms measure from the outer corner of the window, or from the form's stored bounds
    // while no window exists.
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
        // The handle is looked at before Release gives it away. An empty region passes null to
        // SetWindowRgn, which takes the shape off the window, and FHasRegion then becomes false.
        FHasRegion = N.Handle() != nullptr;
        SetWindowRgn(Wnd, N.Release(), Visible && !FStates->InSizeStep());
        if (Visible && FStates->InSizeStep()) InvalidateFrame();
    };
    switch (FGeometry.FormRegionKind(FSkinnableForm, BorderNone(), IsMaximizedMDIChild(), AUpdateMask)) {
    case TsfFormRegionKind::Remove:
        // Without a region there is nothing to take off, and the needless call with its redraw is
        // left out.
        if (FHasRegion) Apply(TRegion());
        if (!FSkinSupport) FGeometry.ClearMaskStrips();
        return;
    case TsfFormRegionKind::Rectangle: {
        // A window region is measured from the window's own corner, so the rectangle starts at 0,
        // 0 wherever the form stands. Under a full layered border the height comes from the border
        // part and not from FormHeight.
        TRegion R(TRect{0, 0, FGeometry.FormWidth, FGeometry.LayerBorderFull ? LayerBorder().RegionHeight()
                                                                               : FGeometry.FormHeight});
        if (!FSkinSupport) FGeometry.ClearMaskStrips();
        Apply(std::move(R));
        return;
    }
    case TsfFormRegionKind::Strips: {
        // Has to come before MaskRegionRects, so that the rectangles are those of the form's
        // present size.
        FGeometry.UpdateMask();
        Apply(RegionOfRects(FGeometry.MaskRegionRects()));
        return;
    }
    case TsfFormRegionKind::WholeMask: {
        TRegion R = CreateRgnFromMask(&FGeometry.MaskPicture());
        // A mask that yields no region leaves the present shape alone; applying the empty one
        // would remove it.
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
    // Intersects the present client area with the coming one. With DX -4, NewCl from 4 to 396
    // across becomes 0 to 392, and a present client width of 500 leaves 392 as the shared right
    // edge.
    const TRect Shared{IntMax(0, DX + NewCl.Left), IntMax(0, DY + NewCl.Top), IntMin(Client.right, DX + NewCl.Right),
                       IntMin(Client.bottom, DY + NewCl.Bottom)};
    // With no common part nothing is cut out, and the whole window is marked.
    if (Shared.Left < Shared.Right && Shared.Top < Shared.Bottom) {
        TRegion Inner(Shared);
        CombineRgn(Frame, Frame, Inner, RGN_DIFF);
    }
    // Just marks the area: without RDW_UPDATENOW nothing is painted here, and RDW_NOCHILDREN
    // leaves the child windows out.
    RedrawWindow(Wnd, nullptr, Frame, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
}

// ---------------------------------------------------------------------------
// The window procedure

void TsfSkinForm::NewWndProc(TMessage& Message)
{
    // Form and handle are copied to locals because the test after CallOld must not touch a member:
    // the component may be gone by then.
    TCustomForm* Form = FForm;
    const HWND Wnd = Form->HandleAllocated() ? Form->Handle() : nullptr;
    // A false result from BeforeForm keeps the message from the form's own procedure. AfterForm
    // still gets it, as long as the form lives.
    if (BeforeForm(Message)) CallOld(Message);
    // The form's own procedure may have freed the form, and the component with it.
    if (Wnd && !StillControlOf(Form, Wnd)) return;
    AfterForm(Message);
}

void TsfSkinForm::WMShowWindow(TMessage& Message)
{
    // WParam is zero when the window is being hidden; what follows concerns showing it.
    if (Message.WParam == 0) return;
    if (FForm == Application->MainForm() && !Application->OnRestore) Application->OnRestore = TAppRestore{};
    // The flag is cleared once the first position is settled. With a PositionInMonitor other than
    // sfpDefault, a form first shown maximised or minimised keeps it, and so is centred at a later
    // show in the normal state.
    if (FStates->StartShow) {
        if (PositionInMonitor == sfpDefault) {
            FStates->StartShow = false;
        } else if ((FSkinnableForm ? AppliedWindowState() : WindowState()) == wsNormal) {
            FStates->StartShow = false;
            ApplyPositionInMonitor();
        }
    }
    if (!FSkinnableForm) {
        if (FAlpha->FadeWanted()) FAlpha->StartFadeIn();
        return;
    }
    if (FSD && FSD->AnimationForAllWindows) FAlpha->FadeToOpaqueIfClear();
    // The shape goes on before the window shows (without a window manager the
    // platform draws no frame of a captioned window that has none).
    if (!FHasRegion) SetFormRegion(true);
    if (FAlpha->FadeWanted()) FAlpha->StartFadeIn();
    // A menu still attached to the form would have the system put its own menu bar into the frame
    // that the skin paints, so it is taken off before the window shows.
    if (FForm->Menu()) FForm->SetMenu(nullptr);
    if (!FSupportNCArea) FClientMode->PlaceLinkedControls();
}

