// SkinForm: TsfSkinForm, the component a form carries to have its window
// frame drawn from the skin. It hooks the form's window procedure, answers the
// non-client messages from the frame geometry (skin/frame/SkinFrameGeometry)
// or from the plain default frame, and keeps the window region and the size
// limits; the parts it owns paint, fade, keep the layered border, the objects,
// the menus and the rest (each reached through its accessor below).
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/win/Forms.h"
#include "skin/frame/SkinFrameGeometry.h"
#include "skin/controls/win/SkinMenuHooks.h"
#include "skin/frame/win/SkinClientInActivePanel.h"
#include "skin/frame/win/SkinFormAlpha.h"
#include "skin/frame/win/SkinFormClientMode.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinFormMdi.h"
#include "skin/frame/win/SkinFormMenus.h"
#include "skin/frame/win/SkinFormPainter.h"
#include "skin/frame/win/SkinFormObjects.h"
#include "skin/frame/win/SkinFormSystemMenu.h"
#include "skin/frame/win/SkinFormTray.h"
#include "skin/frame/win/SkinFormTypes.h"
#include "skin/frame/win/SkinFormWindowStates.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/frame/win/SkinAnimatedObjects.h"
#include "skin/frame/win/SkinHint.h"
#include "skin/frame/win/SkinObjects.h"
#include "skin/frame/win/SkinQuickButtons.h"
#include "skin/frame/win/SkinValueObjects.h"
#include "skin/model/SkinData.h"
#include "skin/model/win/SFLayerManager.h"

class TsfFormLayerBorder;
class TsfSkinFormHosts;
class TCustomImageList;

// The platform's error for an owner that is not a form.
LM_EXCEPTION_CLASS(EInvalidCast, Exception);

enum TsfPositionInMonitor : Byte { sfpDefault, sfpScreenCenter, sfpDesktopCenter };

using TsfChangeClientRectEvent = TEvent<TRect /*NewClientRect*/>;

class TsfSkinForm : public TComponent, public TsfSkinFormPeer {
public:
    // AOwner must be a form: anything else raises EInvalidCast before any part is made.
    explicit TsfSkinForm(TComponent* AOwner);
    ~TsfSkinForm() override;
    String ClassName() const override { return u"TsfSkinForm"; }
    void Loaded() override;

    TCustomForm* Form() const override { return FForm; }
    static String GetProductVersion() { return u"12.22"; }

    // ---- Skin.
    TsfSkinData* SkinData() const override { return FSD; }
    void SetSkinData(TsfSkinData* Value);
    TsfSkinData* MenusSkinData() const override { return FMSD; }
    void SetMenusSkinData(TsfSkinData* Value) { FMSD = Value; }
    // A skin is loaded and the frame is drawn from it (as of the last skin change).
    bool SkinSupport() const { return FSkinSupport; }
    bool GetSkinnableForm() const { return FSkinnableForm; }
    void SetSkinnableForm(bool Value);

    // ---- Frame objects (win/SkinFormObjects; laid out and drawn by the frame).
    TsfFormObjects& Objects() { return *FObjects; }
    const TsfFormObjects& Objects() const { return *FObjects; }
    // The glow of the hot frame object.
    TsfLayerManager* LayerManager() const { return FLayerManager; }
    // The activation last told by WM_NCACTIVATE.
    bool FormActiveFlag() const { return FFormActive; }
    void SetFormActiveFlag(bool Value) { FFormActive = Value; }

    // ---- Skin change: the objects of the new skin (or of the default frame),
    // the size limits, the region, and the form's skinned controls.
    void ChangeSkinData();
    // Walks AControl and its children, parents first; ASkinData null: every skinned control.
    static void BeforeChangeSkinDataOfControls(TsfSkinData* ASkinData, TControl* AControl);
    static void ChangeSkinDataOfControls(TsfSkinData* ASkinData, TControl* AControl);
    bool InChangeSkinData() const { return FInChangeSkinData; }

    // What the frame objects report when the user changes them.
    TSwitchChangeStateEvent OnSwitchChangeStateEvent;
    TTrackBarChangeValueEvent OnTrackBarChangeValueEvent;
    TFrameRegulatorChangeValueEvent OnFrameRegulatorChangeValueEvent;

    // ---- Painting (win/SkinFormPainter): the frame, the client background,
    // the icon and the inactive-client effect.
    TsfFormPainter& Painter() { return *FPainter; }

    // ---- Geometry.
    TsfFrameGeometry& Geometry() { return FGeometry; }
    void CalcDefRects();
    void CalcFrameRects();
    void CalcObjectRects();
    void UpdateFrameLayout(bool AUpdateObjects);
    void PointToWindow(TPoint& P) const;
    void SetFormRegion(bool AUpdateMask);
    // Marks the frame of the old and the new size for the next paint.
    void InvalidateFrame();
    bool HasRegion() const { return FHasRegion; }
    void SetHasRegion(bool Value) { FHasRegion = Value; }
    // The geometry takes the form's state now.
    void SyncGeometry();
    bool IsMaximizedMDIChild() const;
    bool BorderNone() const;
    bool FrameDrawn() const;  // NC mode, a border, not a maximised MDI child

    // ---- Size limits and hit tests.
    Integer GetMinWidth();
    Integer GetMinHeight();
    Integer GetMaxWidth();
    Integer GetMaxHeight();
    Integer CalcNCHitTest(const TPoint& P);
    Integer CalcDefHitTest(const TPoint& P);
    Integer CalcClientHitTest(const TPoint& P);

    // ---- Services.
    Integer GetDefCaptionHeight() const;
    Integer GetDefButtonSize() const;
    TRect GetDefCaptionRect();
    bool HasSkinFrame() const;
    bool IsObjectInRollUpState(bool ARollUp) const;
    bool IsSizeAble() const;
    bool IsAutoRenderingInActiveImage() const { return FSkinSupport && FSD->AutoRenderingInActiveImage; }
    // Every visible stay-on-top form of the screen to the foreground.
    void BringStayOnTopFormsToFront();
    bool GetFormActive() const;
    void DoActivateEvents();
    void UpDateFormNC() override;
    void NudgeWidth();
    void NotifyControlsBackgroundChanged();
    TBorderIcons UpdateFormBorderIcons() const;
    // The form's short cuts: the component's OnShortCut first, then Alt+Space
    // (the system menu), then the main menu's accelerators (Alt+letter) and
    // short cuts, then those of an MDI child's menu shown on the bar.
    void FormShortCut(TWMKey& Msg, bool& Handled);
    // The form's place and size; with a layered border shown they are the outer frame's.
    void Move(Integer AX, Integer AY);
    void SetBounds(Integer AX, Integer AY, Integer AWidth, Integer AHeight);
    void ApplyPositionInMonitor();
    TPoint GetPositionInMonitor(Integer AX, Integer AY, Integer AW, Integer AH);
    TRect GetAreaRect(const String& AIDName);
    void SetFormBorderStyle(TFormBorderStyle BS);
    void SetFormStyle(TFormStyle FS);

    // ---- Alpha, fade-in and shadow (win/SkinFormAlpha).
    TsfFormAlpha& Alpha() { return *FAlpha; }
    const TsfFormAlpha& Alpha() const { return *FAlpha; }

    // ---- Properties (the form file's defaults).
    bool SupportNCArea() const { return FSupportNCArea; }
    void SetSupportNCArea(bool Value) { FSupportNCArea = Value; }
    TsfBorderIcons BorderIcons() const override { return FBorderIcons; }
    void SetBorderIcons(TsfBorderIcons Value);
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool Value);
    TFont* DefCaptionFont() const { return FDefCaptionFont.get(); }
    void SetDefCaptionFont(TFont* Value);
    TFont* DefInActiveCaptionFont() const { return FDefInActiveCaptionFont.get(); }
    void SetDefInActiveCaptionFont(TFont* Value);
    TBitmap* LogoBitMap() const { return FLogoBitMap.get(); }
    TWindowState WindowState() const override { return FStates->Requested(); }
    TWindowState AppliedWindowState() const { return FStates->Applied(); }
    // Records the requested state; the frame is laid out again at the next WM_SIZE.
    void SetWindowState(TWindowState Value) override;
    bool UseRibbon() const { return FUseRibbon; }
    // Turning it on leaves the frame to the platform.
    void SetUseRibbon(bool Value);

    bool Sizeable = true;
    bool NCDraggAble = true;
    bool DraggAble = false;
    bool Magnetic = false;
    Byte MagneticSize = 10;
    Integer MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    Integer ClientWidth = 0, ClientHeight = 0;
    bool MaximizeOnFullScreen = false;
    bool HideCaptionButtons = false;
    bool UseFormCursorInNCArea = false;
    bool UseSkinFontInCaption = true;
    bool UseDefaultSysMenu = true;
    bool DisableSystemMenu = false;
    bool LogoBitMapTransparent = false;
    bool AlwaysShowInTray = false;
    bool AlwaysMinimizeToTray = false;
    bool ShowObjectHint = false;
    bool UseDefaultObjectHint = true;
    bool UseSkinCursors = false;
    bool ShowMDIScrollBars = true;
    bool ClientInActiveEffect = false;
    TsfPositionInMonitor PositionInMonitor = sfpDefault;

    TsfCaptionPaintEvent OnCaptionPaint;
    TsfMouseObjectEvent OnMouseDownEvent;
    TsfMouseObjectEvent OnMouseUpEvent;
    TsfMouseMoveObjectEvent OnMouseMoveEvent;
    TsfObjectEvent OnMouseEnterEvent;
    TsfObjectEvent OnMouseLeaveEvent;
    TsfPaintObjectEvent OnPaintEvent;
    TsfActivateCustomObjectEvent OnActivateCustomObject;
    TsfChangeClientRectEvent OnChangeClientRect;
    TNotifyEvent OnChangeSkinData;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeActivate;
    TNotifyEvent OnRestore;
    TShortCutEvent OnShortCut;

    // The window procedure that the component puts in front of the form's,
    // and the form's own (for the parts' handlers that run it themselves).
    void NewWndProc(TMessage& Message);
    void CallOld(TMessage& Message) { FHook.CallPrevious(Message); }

    // ---- Skinned menus (win/SkinFormMenus): the engine every menu of the form
    // opens through, its properties and events, the main menu.
    TsfFormMenus& Menus() override { return *FMenus; }
    const TsfFormMenus& Menus() const { return *FMenus; }
    void HideSkinHint() override;
    // The hint component object hints and the caption show through (none: no hints).
    TsfSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TsfSkinHint* Value);
    // The menus' font without the skin's (the shell sets it with the language).
    TFont* DefMenuItemFont() const { return FDefMenuItemFont.get(); }
    void SetDefMenuItemFont(TFont* Value);

    // ---- Window state and roll-up (win/SkinFormWindowStates).
    TsfFormWindowStates& WindowStates() override { return *FStates; }
    const TsfFormWindowStates& WindowStates() const { return *FStates; }

    // ---- System menu and window commands (win/SkinFormSystemMenu).
    TsfFormSystemMenu& SysMenu() override { return *FSysMenus; }
    const TsfFormSystemMenu& SysMenu() const { return *FSysMenus; }
    TNotifyEvent OnMinimize;
    TNotifyEvent OnMaximize;
    TNotifyEvent OnChangeRollUpState;

    // ---- The notification area (win/SkinFormTray).
    TsfFormTray& Tray() { return *FTray; }
    const TsfFormTray& Tray() const { return *FTray; }
    TNotifyEvent OnMinimizeToTray;
    TNotifyEvent OnRestoreFromTray;

    // ---- The inactive-client effect (shown by the painter): with
    // ClientInActiveEffect on, an inactive form's client area shows a blurred
    // or faded snapshot of itself.
    TsfClientInActiveEffect ClientInActiveEffectType = sfieSemiTransparent;
    // A status bar whose size grip hides while the form is maximised (not owned).
    TsfSkinStatusBar* StatusBar() const { return FStatusBar; }
    void SetStatusBar(TsfSkinStatusBar* Value);

    // ---- Multiple-document forms (win/SkinFormMdi).
    TsfFormMdi& Mdi() override { return *FMdi; }
    const TsfFormMdi& Mdi() const { return *FMdi; }

    // ---- Caption quick buttons (win/SkinQuickButtons): shown with an image list.
    TsfFormQuickButtons& QuickButtons() { return *FQuickButtons; }

    // ---- Layered border (win/SkinFormLayerBorderHost): the skin's frame outside
    // the form in layered windows, when the skin has one and shows it.
    TsfFormLayerBorderHost& LayerBorder() { return *FLayerBorder; }
    const TsfFormLayerBorderHost& LayerBorder() const { return *FLayerBorder; }

    // ---- Client mode (win/SkinFormClientMode): the skin drawn in the client
    // area; controls bound by name to areas of the picture.
    TsfFormClientMode& ClientMode() { return *FClientMode; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // What the parts ask of the component, each through its own interface
    // (made first, gone last).
    std::unique_ptr<TsfSkinFormHosts> FHosts;
    std::unique_ptr<TsfFormLayerBorderHost> FLayerBorder;
    std::unique_ptr<TsfFormAlpha> FAlpha;
    std::unique_ptr<TsfFormPainter> FPainter;
    std::unique_ptr<TsfFormMdi> FMdi;
    std::unique_ptr<TsfFormWindowStates> FStates;
    std::unique_ptr<TsfFormTray> FTray;
    std::unique_ptr<TsfFormSystemMenu> FSysMenus;
    std::unique_ptr<TsfFormObjects> FObjects;
    std::unique_ptr<TsfFormMenus> FMenus;
    std::unique_ptr<TsfFormQuickButtons> FQuickButtons;
    std::unique_ptr<TsfFormClientMode> FClientMode;

    // The window procedure (win/SkinForm_Messages.cpp): BeforeForm answers
    // false when the message is not to go on to the form. The component's own
    // handlers answer the same.
    bool BeforeForm(TMessage& Message);
    void AfterForm(TMessage& Message);
    bool WMActivate(TMessage& Message);
    bool WMSetText(TMessage& Message);
    bool WMNCCalcSize(TMessage& Message);
    bool WMNCActivate(TMessage& Message);
    void WMSkinChangeBegins(TMessage& Message);
    void WMSkinChangeEnds(TMessage& Message);

    // The first show places the form, shapes it and starts the fade.
    void WMShowWindow(TMessage& Message);

    TWindowHook FHook;
    TCustomForm* FForm = nullptr;
    TsfSkinHint* FSkinHint = nullptr;
    TsfLayerManager* FLayerManager = nullptr;  // owned as a component
    bool FInChangeSkinData = false;
    std::unique_ptr<TFont> FDefMenuItemFont;
    TsfSkinData* FSD = nullptr;
    TsfSkinData* FMSD = nullptr;
    TsfFrameGeometry FGeometry;
    bool FHasRegion = false;  // a region was handed to the window (the system owns it)

    bool FUseRibbon = false;
    bool FSkinSupport = false;
    bool FSkinnableForm = true;
    bool FSupportNCArea = true;
    bool FFormActive = false;
    bool FShowIcon = false;
    TsfBorderIcons FBorderIcons = sfbiSystemMenu | sfbiMinimize | sfbiMaximize | sfbiRollUp;
    TsfSkinStatusBar* FStatusBar = nullptr;
    std::unique_ptr<TFont> FDefCaptionFont;
    std::unique_ptr<TFont> FDefInActiveCaptionFont;
    std::unique_ptr<TBitmap> FLogoBitMap;
};

// The form's component, or nil.
TsfSkinForm* GetSkinForm(TCustomForm* Form);
// The component of the application main form's first MDI child (in index
// order) whose component is maximised; nil when none.
TsfSkinForm* GetMaximizedMDIChildSkinForm();
// The component of the main form's active MDI child; nil when none.
TsfSkinForm* GetActiveMDIChildSkinForm();

// Installs the skinned menus, the colour dialog and the dialogs' frame as the
// services the skinned controls reach them through (once, at start-up);
// returns the services before.
TsfSkinMenuServices* InstallSkinFrameMenuServices();
