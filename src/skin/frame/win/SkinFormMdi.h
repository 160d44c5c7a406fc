// TsfFormMdi: the multiple-document side of a skinned form, a part its
// component owns. The children are always found through the main form's
// component: it lists them in its window menu, arranges them, keeps its own
// scroll bars over the MDI client and one tab per child on its tabs bar; each
// child's part reports its showing, caption, activation, moves and end to the
// main form. The arrangements and the scroll ranges come from the portable
// skin/frame/SkinMdiCore.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "framework/controls/win/Forms.h"
#include "skin/frame/SkinMdiCore.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinFormPeer.h"
#include "skin/frame/win/SkinFormTypes.h"

class TsfFormPainter;
class TsfFormMenus;
class TsfFormWindowStates;
class TsfSkinScrollBar;
class TsfSkinMDITabsBar;

using TsfOnAcceptToMDITabsBar = TEvent<bool& /*Accept*/>;

// What the multiple-document part asks of its own component (the other
// forms' components it reaches as they are).
class TsfFormMdiHost : public virtual TsfFormPartHost {
public:
    virtual TsfFormPainter& Painter() = 0;
    virtual TsfFormMenus& Menus() = 0;
    virtual TsfFormWindowStates& WindowStates() = 0;
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState Value) = 0;
    virtual TsfBorderIcons BorderIcons() const = 0;
    virtual bool GetSkinnableForm() const = 0;
    // The activation last told, and a click's early one.
    virtual bool FormActiveFlag() const = 0;
    virtual void SetFormActiveFlag(bool Value) = 0;
    virtual void DoActivateEvents() = 0;
    virtual Integer GetMinWidth() = 0;
    virtual Integer GetMinHeight() = 0;
    virtual Integer GetDefCaptionHeight() const = 0;
    virtual void UpDateFormNC() = 0;
    virtual void NudgeWidth() = 0;
    virtual bool ShowMDIScrollBars() const = 0;
    virtual TBitmap* LogoBitMap() const = 0;

protected:
    ~TsfFormMdiHost() = default;
};

class TsfFormMdi : public TsfFormPart<TsfFormMdiHost>, public TsfMdiPeerHost {
public:
    using TsfFormPart::TsfFormPart;

    // ---- The window menu.
    void AddChildToMenu(TCustomForm* Child);
    void DeleteChildFromMenu(TCustomForm* Child);
    void UpDateChildCaptionInMenu(TCustomForm* Child);
    void UpDateChildActiveInMenu();
    void MDIItemClick(TObject* Sender);

    // ---- Arrangements (the main form's component only).
    TTileMode TileMode() const { return FTileMode; }
    bool GetMDIChildMaximized() const { return FMDIChildMaximized; }
    void Tile();
    void TileHorizontal();
    void TileVertical();
    void Cascade();
    void MinimizeAll();
    void MaximizeAll();
    void CloseAll();
    void RestoreAll();
    void RestoreAllExcept(HWND AHandle);
    void RefitMaximizedChildren();
    void ArrangeMinimizedMDIChildren();
    TCustomForm* GetMaximizedMDIChild() override;
    // The main form's client area left free by its aligned controls.
    TRect GetMDIClientRect();

    // ---- The tabs bar of the main form's component shows one tab per child.
    TsfSkinMDITabsBar* MDITabsBar() const override { return FMDITabsBar; }
    void SetMDITabsBar(TsfSkinMDITabsBar* Value) override;
    TsfOnAcceptToMDITabsBar OnAcceptToMDITabsBar;
    void AddChildToBar(TCustomForm* Child);
    void DeleteChildFromBar(TCustomForm* Child);
    void RefreshMDIBarTab(TCustomForm* Child);

    // ---- The skinned scroll bars over the MDI client.
    TsfSkinScrollBar* MDIHScrollBar() const { return FMDIHScrollBar; }
    TsfSkinScrollBar* MDIVScrollBar() const { return FMDIVScrollBar; }
    void CreateMDIScrollBars();
    void UpdateMDIScrollBars(bool ARecalcRange);
    void PlaceMDIScrollBars();
    void SyncMDIHScroll();
    void SyncMDIVScroll();
    void OffsetMDIChildrenX(Integer DX);
    void OffsetMDIChildrenY(Integer DY);
    void MDIHScrollUpClick();
    void MDIHScrollDownClick();
    void MDIVScrollUpClick();
    void MDIVScrollDownClick();
    HWND ChangeVisibleChildHanle = nullptr;  // left out of the children's extent

    // ---- The MDI client's procedure while the main form is shown.
    void NewClientWndProc(TMessage& Message);
    HWND ClientInstance() const { return FClientWnd; }
    void RemoveClientProc();
    // The tabs bar going away is let go of; false: AComponent is no part's.
    bool Forget(TComponent* AComponent);

    // ---- The MDI branches of the form's window procedure. Before the form's
    // own procedure: no answer when the part does not take the message, else
    // whether the form's own procedure still runs.
    std::optional<bool> BeforeForm(TMessage& Message);
    void AfterForm(TMessage& Message);

private:
    using TAnswer = std::optional<bool>;
    bool IsParent() const;
    bool IsChild() const;
    // Before the form's own procedure.
    TAnswer WMDestroy(TMessage& Message);
    TAnswer WMMouseActivate(TMessage& Message);
    TAnswer WMChangeSkinDataFinished(TMessage& Message);
    TAnswer WMChildFitParent(TMessage& Message);
    TAnswer WMChildMaximized(TMessage& Message);
    TAnswer WMChildRestored(TMessage& Message);
    TAnswer WMChildMoved(TMessage& Message);
    TAnswer WMRestoreAll(TMessage& Message);
    TAnswer WMIsChildMaximized(TMessage& Message);
    // After it.
    void WMShowWindow(TMessage& Message);
    void WMSetText(TMessage& Message);
    void WMNCActivate(TMessage& Message);
    void WMMoveOrSize(TMessage& Message);

    void InstallClientProc();
    // The children's maximised state changed: the frame, the bar's child buttons and the scroll bars follow.
    void ChildButtonsChanged();
    std::vector<TCustomForm*> MDIChildList() const;

    TTileMode FTileMode = tbHorizontal;
    bool FMDIChildMaximized = false;
    bool FInMaximizeAll = false;
    bool FInRestoreAll = false;
    bool FStopCheckChildMove = false;
    HWND FClientWnd = nullptr;
    WNDPROC FPrevClientProc = nullptr;
    TsfMDIScrollBars FMDIScroll;
    TsfSkinScrollBar* FMDIHScrollBar = nullptr;  // owned as components of the component
    TsfSkinScrollBar* FMDIVScrollBar = nullptr;
    TsfSkinMDITabsBar* FMDITabsBar = nullptr;
};
