// TsfFormObjects: the frame objects of a skinned form and their host, a part
// its component owns. It makes the objects of a skin change (or of the default
// frame), finds the one under the mouse and hands it the mouse, runs the
// cursor poll and the morph and animation steps on the skin clock, passes the
// objects' events to the component's handlers, and gives the application its
// access to the objects by skin name. Where the objects lie is the frame
// geometry's (skin/frame/SkinFrameGeometry); the caption buttons' states come
// from the portable skin/frame/SkinObjectsCore.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "skin/frame/SkinFrameGeometry.h"
#include "skin/frame/win/SkinObjects.h"
#include "skin/frame/win/SkinValueObjects.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinFormTypes.h"

class TsfFormPainter;
class TsfFormSystemMenu;
class TsfFormWindowStates;
class TsfFormMenus;
class TsfFormClientMode;
class TsfFormLayerBorderHost;
class TsfSkinHint;

// What the frame objects' part asks of the component.
class TsfFormObjectsHost : public virtual TsfFormPartHost {
public:
    virtual TsfFormPainter& Painter() = 0;
    virtual TsfObjectMenusHost& Menus() = 0;
    virtual TsfClientModeLink& ClientMode() = 0;
    virtual TsfFormLayerBorderHost& LayerBorder() = 0;
    virtual TsfObjectWindowStatesHost& WindowStates() = 0;
    virtual TsfObjectCommandsHost& SysMenu() = 0;
    virtual TsfSkinHint* SkinHint() const = 0;
    virtual TsfBorderIcons BorderIcons() const = 0;
    virtual bool GetSkinnableForm() const = 0;
    // The hit tests of a frame point (skinned and default frame) and of a client point.
    virtual Integer CalcNCHitTest(const TPoint& P) = 0;
    virtual Integer CalcDefHitTest(const TPoint& P) = 0;
    virtual Integer CalcClientHitTest(const TPoint& P) = 0;
    virtual bool InChangeSkinData() const = 0;
    virtual bool GetFormActive() const = 0;
    virtual bool BorderNone() const = 0;
    virtual bool IsMaximizedMDIChild() const = 0;
    virtual bool IsObjectInRollUpState(bool ARollUp) const = 0;
    // A move or size loop is running.
    virtual bool InSizeMove() const = 0;
    virtual void PointToWindow(TPoint& P) const = 0;
    virtual bool ShowObjectHint() const = 0;
    virtual bool UseDefaultObjectHint() const = 0;
    virtual bool HideCaptionButtons() const = 0;
    virtual bool DisableSystemMenu() const = 0;
    virtual bool UseFormCursorInNCArea() const = 0;
    // The component's handlers of the objects' events.
    virtual const TsfPaintObjectEvent& OnPaintEvent() const = 0;
    virtual const TsfMouseObjectEvent& OnMouseUpEvent() const = 0;
    virtual const TsfMouseObjectEvent& OnMouseDownEvent() const = 0;
    virtual const TsfMouseMoveObjectEvent& OnMouseMoveEvent() const = 0;
    virtual const TsfObjectEvent& OnMouseEnterEvent() const = 0;
    virtual const TsfObjectEvent& OnMouseLeaveEvent() const = 0;
    virtual const TSwitchChangeStateEvent& OnSwitchChangeStateEvent() const = 0;
    virtual const TTrackBarChangeValueEvent& OnTrackBarChangeValueEvent() const = 0;
    virtual const TFrameRegulatorChangeValueEvent& OnFrameRegulatorChangeValueEvent() const = 0;
    virtual const TsfActivateCustomObjectEvent& OnActivateCustomObject() const = 0;

    // The component as the objects it makes know it.
    virtual TsfSkinObjectHost& ObjectHost() = 0;

protected:
    ~TsfFormObjectsHost() = default;
};

class TsfFormObjects : public TsfFormPart<TsfFormObjectsHost>, public TsfObjectListHost {
public:
    using TsfFormPart::TsfFormPart;

    std::vector<std::unique_ptr<TsfActiveSkinObject>> ObjectList;
    const std::vector<std::unique_ptr<TsfActiveSkinObject>>& FrameObjects() const override { return ObjectList; }
    // What an object made for this form is given.
    TsfSkinObjectHost& ObjectHost() { return FHost.ObjectHost(); }
    TsfFrameObjectList ObjectPlaces() const override;
    Integer ActiveObject = -1;
    Integer OldActiveObject = -1;
    bool MouseIn = false;  // client mode: the mouse is over the form
    Integer MouseCaptureObject = -1;

    // ---- The mouse: the object under it is hot and takes its presses.
    void FindActiveObject(Integer X, Integer Y, bool AInFrame);
    void ObjectsMouseDown(TMouseButton Button, Integer X, Integer Y);
    void ObjectsMouseUp(TMouseButton Button, Integer X, Integer Y);
    void ObjectsMouseMove(Integer X, Integer Y);
    void ObjectsDblClick();
    void ResetObjectsState();
    void UpdateSkinCursor();
    // The 50 ms poll of the cursor while an object may be hot (skin clock, id 1).
    void StartMouseTimer();
    void StopMouseTimer();
    bool MouseTimerRunning() const;
    void MouseTimerProc();
    // The 25 ms morph and animation steps (skin clock, ids 4 and 5); each stops when idle.
    void StartMorphTimer() override;
    bool MorphTimerRunning() const;
    void MorphTimerProc();
    void StartAnimateTimer() override;
    bool AnimateTimerRunning() const;
    void AnimateTimerProc();
    // The cursor poll and both steps stop (a skin change begins).
    void StopTimers();

    // ---- The mouse messages: before the form's own procedure (no answer when
    // the part does not take the message, else whether that still runs) and
    // after it. Frame points come in screen coordinates and are taken to the
    // window's; client points are the client's.
    std::optional<bool> BeforeForm(TMessage& Message);
    void AfterForm(TMessage& Message);

    // ---- The objects of a skin change.
    void ClearObjects();
    void CreateObjects();
    void CreateDefaultObjects() override;
    void UpdateCaptionButtons();
    void UpdateObjectHints();
    // The picture an object's normal look is cut from (the roll-up picture for RollUp).
    const TsfBitmap* ObjectPicture(bool RollUp) override;
    // The button object named AIDName opens AMenu's items (above it with APopupUp).
    void LinkMenu(const String& AIDName, TMenu* AMenu, bool APopupUp);

    // ---- The objects' events, passed to the component's handlers.
    void DoPaintEvent(const String& IDName, TCanvas* Canvas, const TRect& ObjectRect) override;
    void DoMouseUpEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect, TMouseButton Button) override;
    void DoMouseDownEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect, TMouseButton Button) override;
    void DoMouseMoveEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect) override;
    void DoMouseEnterEvent(const String& IDName) override;
    void DoMouseLeaveEvent(const String& IDName) override;
    // What the objects report when the user changes them.
    void DoSwitchChangeState(const String& IDName, TSwitchState State) override;
    void DoTrackBarChangeValue(const String& IDName, Integer Value) override;
    void DoFrameRegulatorChangeValue(const String& IDName, Integer Value) override;

    // ---- The application's access to the objects by skin name: the first
    // object of that name counts; a missing name, or one of another kind,
    // does nothing and reads neutral values.
    Integer GetIndex(const String& AIDName) const;
    void UserObjectDraw(const String& AIDName);
    void CaptionSetText(const String& AIDName, const String& AText);
    void ButtonSetDown(const String& AIDName, bool ADown);
    bool ButtonGetDown(const String& AIDName) const;
    void SetEnabled(const String& AIDName, bool Value);
    void AnimateStart(const String& AIDName);
    void AnimateStop(const String& AIDName);
    Integer TrackBarGetValue(const String& AIDName) const;
    void TrackBarSetValue(const String& AIDName, Integer AValue);
    Integer FrameRegulatorGetValue(const String& AIDName) const;
    void FrameRegulatorSetValue(const String& AIDName, Integer AValue);
    void GaugeSetValue(const String& AIDName, Integer AValue);
    void FrameGaugeSetValue(const String& AIDName, Integer AValue);
    void LabelSetText(const String& AIDName, const String& ATextValue);
    void BitLabelSetText(const String& AIDName, const String& AValue);
    void SwitchSetState(const String& AIDName, TSwitchState Value);
    TSwitchState SwitchGetState(const String& AIDName) const;

private:
    using TAnswer = std::optional<bool>;
    TAnswer WMNCHitTest(TMessage& Message);
    TAnswer WMChangeResStrData(TMessage& Message);
    TAnswer WMSetCursor(TMessage& Message);
    void WMNCMouseMove(TMessage& Message);
    void WMNCLButtonDown(TMessage& Message);
    void WMNCLButtonUp(TMessage& Message);
    void WMNCLButtonDblClk(TMessage& Message);
    void WMNCRButtonDown(TMessage& Message);
    void WMNCRButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMRButtonDblClk(TMessage& Message);
    // The objects lie in the frame and take its mouse.
    bool NCObjects() const;
    // A frame message's point in the window's coordinates, a client message's in the window's.
    TPoint FramePoint(const TMessage& Message) const;
    TPoint ClientToWindow(const TMessage& Message) const;
    // A pressed frame object holds the capture: its moves come as client messages.
    bool NCObjectHoldsMouse() const;

    std::unique_ptr<TsfBitmap> FRollUpBitmap;  // made when a roll-up object first asks
};
