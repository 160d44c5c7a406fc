// TsfFormWindowStates: the window states of a skinned form, a part its
// component owns. The component maximises, minimises, restores and rolls up
// the form itself (the platform's own states would draw the platform's
// frame), snaps a dragged form to its area's edges, and answers the size and
// move messages (the frame laid out for a new size, the size limits, the
// platform's move and size loop). The places and areas come from the portable
// skin/frame/SkinWindowState.
#pragma once

#include <optional>

#include "framework/controls/win/Forms.h"
#include "skin/frame/SkinWindowState.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinFormTypes.h"
#include "skin/frame/win/SkinObjectHost.h"

class TsfFormObjects;
class TsfFormAlpha;
class TsfFormClientMode;
class TsfFormLayerBorderHost;
class TsfSkinStatusBar;

// What the window states ask of the component.
class TsfFormWindowStatesHost : public virtual TsfFormPartHost {
public:
    virtual TsfFormObjects& Objects() = 0;
    virtual TsfClientModeLink& ClientMode() = 0;
    virtual TsfFormLayerBorderHost& LayerBorder() = 0;
    virtual TsfSkinStatusBar* StatusBar() const = 0;
    virtual TsfBorderIcons BorderIcons() const = 0;
    virtual void SetWindowState(TWindowState Value) = 0;
    virtual Integer GetMinWidth() = 0;
    virtual Integer GetMinHeight() = 0;
    virtual void NudgeWidth() = 0;
    virtual TPoint GetPositionInMonitor(Integer AX, Integer AY, Integer AW, Integer AH) = 0;
    // The behaviour set on the component.
    virtual bool Sizeable() const = 0;
    virtual bool NCDraggAble() const = 0;
    virtual bool MaximizeOnFullScreen() const = 0;
    virtual Byte MagneticSize() const = 0;
    // The client height the form file asks for (0: none).
    virtual Integer ClientHeight() const = 0;
    // The component's handlers hear of the new state.
    virtual void NotifyMinimize() = 0;
    virtual void NotifyMaximize() = 0;
    virtual void NotifyRestore() = 0;
    virtual void NotifyRollUpChange() = 0;
    // ---- What the size and move messages need.
    virtual TsfFormAlpha& Alpha() = 0;
    virtual bool GetSkinnableForm() const = 0;
    virtual bool BorderNone() const = 0;
    virtual bool Magnetic() const = 0;
    virtual TBitmap* LogoBitMap() const = 0;
    virtual Integer GetMaxWidth() = 0;
    virtual Integer GetMaxHeight() = 0;
    virtual void UpdateFrameLayout(bool AUpdateObjects) = 0;
    virtual void SetFormRegion(bool AUpdateMask) = 0;
    // The form's own window procedure, from inside a handler.
    virtual void CallOld(TMessage& Message) = 0;

protected:
    ~TsfFormWindowStatesHost() = default;
};

class TsfFormWindowStates : public TsfFormPart<TsfFormWindowStatesHost>, public TsfObjectWindowStatesHost {
public:
    using TsfFormPart::TsfFormPart;

    // The state asked for (the component's WindowState) and the one the form is in.
    TWindowState Requested() const { return FRequested; }
    void SetRequested(TWindowState Value) { FRequested = Value; }
    TWindowState Applied() const { return FApplied; }
    // The form goes: asked and applied state are normal again.
    void ForgetState() { FRequested = FApplied = wsNormal; }
    // The first show has still to place the form.
    bool StartShow = true;

    // The requested state applied (the component's WindowState is the request).
    void ApplyWindowState(TWindowState Value);
    void DoMinimize();
    void DoMaximize();
    void DoRestore();
    TPoint GetMinimizedPosition() override;

    // ---- Roll-up: only the caption stays (in client mode, the skin's roll-up picture).
    bool RollUpState() const override { return FRollUpState; }
    void SetRollUpState(bool Value) override;
    void RollUpNC();
    void RollDownNC();
    // The form's height when not rolled up.
    Integer GetUnrolledHeight() const;

    // Left double-click on the caption object.
    void CaptionDblClick() override;
    // Left double-click on the frame's caption area (the non-client caption,
    // or the caption a full layered border carries).
    void NCCaptionDblClick() override;
    // The screen point of a press the magnet snaps from: where the cursor is now.
    void NotePressPoint() override;
    // A move or size starts afresh: the magnet has no hold.
    void ForgetMagnet() { FMagnet.Clear(); }
    // Whether the form was minimised when a double click on its caption came.
    void NoteDblClickOnIconic(bool Value) { FDblClickOnIconic = Value; }
    // Client mode lost its roll-up picture: the form is not rolled up any more.
    void ForgetRollUp() { FRollUpState = false; }
    // The height the form had before it rolled up.
    Integer HeightBeforeRollUp() const { return OldHeight; }
    // ---- Sizing and moving.
    // A move or size loop is running (with full-window dragging).
    bool InSizeMove() const { return FSizeMove; }
    bool InFullDragSizeMove() const { return FSizeMove && FFullDrag; }
    // The region is being set for a new size: the size step paints, not the region.
    bool InSizeStep() const { return FInSizeStep; }
    // A state was applied: the next WM_SIZE lays the frame out again.
    void MarkStateChanged() { FWindowStateChanged = true; }
    // The platform's move or size loop ran inside the current non-client press
    // and has ended: true once, and the press reaches no object.
    bool TakeLoopPress() override;
    // The size and move messages: no answer when the part does not take the
    // message, else whether the form's own procedure still runs.
    std::optional<bool> BeforeForm(TMessage& Message);

    // Snaps a dragged form of AWidth x AHeight at (ALeft, ATop) to its area's edges.
    void MagneticMove(Integer& ALeft, Integer& ATop, Integer AHeight, Integer AWidth) override;

    // The bounds to come back to from a maximised or minimised state (empty: none).
    TRect OldBoundsRect{};
    // Rolled up while maximised.
    bool MaxRollUpState = false;

private:
    using TAnswer = std::optional<bool>;
    TAnswer WMSize(TMessage& Message);
    TAnswer WMSizing(TMessage& Message);
    TAnswer WMMoving(TMessage& Message);
    TAnswer WMEnterSizeMove(TMessage& Message);
    TAnswer WMExitSizeMove(TMessage& Message);
    TAnswer WMGetMinMaxInfo(TMessage& Message);
    TAnswer WMDisplayChange(TMessage& Message);
    TAnswer WMNCLButtonDown(TMessage& Message);
    TAnswer WMNCLButtonDblClk(TMessage& Message);
    // WM_SIZE and WM_SIZING once they are the component's.
    void SizeChanged(TMessage& Message);
    void SizeStep(TMessage& Message);

    TWindowState FRequested = wsNormal;
    TWindowState FApplied = wsNormal;
    bool FRollUpState = false;
    bool FRollUpBeforeMaximize = false;
    Integer OldHeight = 0;
    // The screen point of the press that started a client-mode drag, where the magnet snaps from.
    TPoint FOnMouseDownCoord{-1, -1};
    TsfMagnetState FMagnet;
    // The form was minimised when the double click on its caption came (the
    // platform restores it before the component sees the click).
    bool FDblClickOnIconic = false;
    bool FSizeMove = false;
    // A move or size loop ran inside the form's handling of the current
    // non-client press: the press ended with the loop and reaches no object.
    bool FPressRanLoop = false;
    bool FSizing = false;
    bool FInSizeStep = false;
    bool FFullDrag = false;
    bool FWindowStateChanged = false;
};
