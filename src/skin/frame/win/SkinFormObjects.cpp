// The frame objects of a skinned form and their host: the object factory of
// a skin change, the caption buttons' states and hints, the cursor, morph and
// animation timers, the objects' events, and the application's access to the
// objects by their skin name (each call looks the object up anew, so a skin
// change in between is safe).
#include "skin/frame/win/SkinFormObjects.h"

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/frame/win/SkinAnimatedObjects.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinFormMessageTable.h"
#include "skin/frame/win/SkinFormPainter.h"
#include "skin/frame/win/SkinHint.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFUtils.h"

namespace {

// Timers of the objects on the skin clock (target: the component).
constexpr Cardinal MouseTimerId = 1;
// The mouse is polled half as often as the morph and animation steps run: 50 here against
// StepInterval's 25.
constexpr Cardinal MouseTimerInterval = 50;
// Starting, stopping and asking after a timer name it by component and id alone, so each timer of
// this component needs its own id.
constexpr Cardinal MorphTimerId = 4;
constexpr Cardinal AnimateTimerId = 5;
// Shared by the morph and the animation timer; a change here alters the pace of both.
constexpr Cardinal StepInterval = 25;

// Sorts an object for the caption button rules in UpdateCaptionButtons. The first matching type
// wins, so a type derived from another one listed here has to be tested before it; what matches
// none of the three is Other.
TsfCaptionObjectClass ClassOf(const TsfActiveSkinObject* O)
{
    if (dynamic_cast<const TsfSkinStdButtonObject*>(O)) return TsfCaptionObjectClass::StdButton;
    if (dynamic_cast<const TsfSkinAnimateObject*>(O)) return TsfCaptionObjectClass::AnimateButton;
    if (dynamic_cast<const TsfSkinCaptionObject*>(O)) return TsfCaptionObjectClass::Caption;
    return TsfCaptionObjectClass::Other;
}

// The first object of that name when it is a T (or derived), else null.
template <class T>
T* NamedObject(const TsfFormObjects* C, const String& AIDName)
{
    // The name alone picks the object, and the type is checked afterwards: if the first object of
    // that name is of another type, the result is null even when a later one with the same name
    // would fit.
    const Integer I = C->GetIndex(AIDName);
    return I < 0 ? nullptr : dynamic_cast<T*>(C->ObjectList[static_cast<size_t>(I)].get());
}

// The value of the value object of that name (0 without one).
template <class T>
Integer NamedValue(const TsfFormObjects* C, const String& AIDName)
{
    // A result of 0 is ambiguous: it stands for a missing object, an object of another type, or a
    // real value of 0.
    const auto* O = NamedObject<T>(C, AIDName);
    return O ? O->Value() : 0;
}

// While a new skin is applied the setters take the objects' quiet variants
// (no drawing: the new skin paints the whole frame anyway).
template <class T>
void SetNamedValue(const TsfFormObjects* C, const String& AIDName, Integer AValue, bool Quiet)
{
    // An unknown name is ignored without a word, so the application may set values that the
    // current skin has no object for.
    auto* O = NamedObject<T>(C, AIDName);
    if (!O) return;
    if (Quiet) O->SimplySetValue(AValue);
    else O->SetValue(AValue);
}

}  // namespace

// Linear search with an exact comparison; of two objects with the same name the first in skin
// order is found. The index holds only until ObjectList is rebuilt, so use it at once and do not
// keep it.
Integer TsfFormObjects::GetIndex(const String& AIDName) const
{
    for (size_t i = 0; i < ObjectList.size(); ++i)
        if (ObjectList[i]->IDName == AIDName) return static_cast<Integer>(i);
    return -1;
}

// Has the painter draw a user object on request. Unlike the text and value setters it does not ask
// whether a skin change is under way.
void TsfFormObjects::UserObjectDraw(const String& AIDName)
{
    if (auto* O = NamedObject<TsfUserObject>(this, AIDName)) FHost.Painter().DrawSkinObject(O);
}

void TsfFormObjects::CaptionSetText(const String& AIDName, const String& AText)
{
    auto* O = NamedObject<TsfSkinCaptionObject>(this, AIDName);
    if (!O) return;
    if (FHost.InChangeSkinData())
        O->SimpleSetTextValue(AText);  // the new skin paints it anyway
    else
        O->SetTextValue(AText);
}

// There is no quiet variant here: SetDown is called in the same way during a skin change as
// outside one.
void TsfFormObjects::ButtonSetDown(const String& AIDName, bool ADown)
{
    if (auto* O = NamedObject<TsfSkinButtonObject>(this, AIDName)) O->SetDown(ADown);
}

// False covers both a button that is up and a name that belongs to no button.
bool TsfFormObjects::ButtonGetDown(const String& AIDName) const
{
    const auto* O = NamedObject<TsfSkinButtonObject>(this, AIDName);
    return O && O->Down();
}

// Works on an object of any kind, as only the common Enabled field is written; no redraw is asked
// for here. FindActiveObject passes over a disabled object, so the mouse can no longer enter or
// press it. A later UpdateCaptionButtons writes Enabled again from its own rules.
void TsfFormObjects::SetEnabled(const String& AIDName, bool Value)
{
    const Integer I = GetIndex(AIDName);
    if (I >= 0) ObjectList[static_cast<size_t>(I)]->Enabled = Value;
}

void TsfFormObjects::AnimateStart(const String& AIDName)
{
    if (auto* O = NamedObject<TsfSkinAnimateObject>(this, AIDName)) O->Start();
}

void TsfFormObjects::AnimateStop(const String& AIDName)
{
    if (auto* O = NamedObject<TsfSkinAnimateObject>(this, AIDName)) O->Stop();
}

Integer TsfFormObjects::TrackBarGetValue(const String& AIDName) const
{
    return NamedValue<TsfSkinTrackBarObject>(this, AIDName);
}

void TsfFormObjects::TrackBarSetValue(const String& AIDName, Integer AValue)
{
    // Whether a skin change is running is asked at the moment of the call, so the same setter
    // draws at one time and stays quiet at another.
    SetNamedValue<TsfSkinTrackBarObject>(this, AIDName, AValue, FHost.InChangeSkinData());
}

Integer TsfFormObjects::FrameRegulatorGetValue(const String& AIDName) const
{
    return NamedValue<TsfSkinFrameRegulatorObject>(this, AIDName);
}

void TsfFormObjects::FrameRegulatorSetValue(const String& AIDName, Integer AValue)
{
    SetNamedValue<TsfSkinFrameRegulatorObject>(this, AIDName, AValue, FHost.InChangeSkinData());
}

void TsfFormObjects::GaugeSetValue(const String& AIDName, Integer AValue)
{
    SetNamedValue<TsfSkinGaugeObject>(this, AIDName, AValue, FHost.InChangeSkinData());
}

void TsfFormObjects::FrameGaugeSetValue(const String& AIDName, Integer AValue)
{
    SetNamedValue<TsfSkinFrameGaugeObject>(this, AIDName, AValue, FHost.InChangeSkinData());
}

// Labels take the choice as an argument instead of through a second method, and with the opposite
// sense: true outside a skin change, where SetNamedValue gets true during one.
void TsfFormObjects::LabelSetText(const String& AIDName, const String& ATextValue)
{
    if (auto* O = NamedObject<TsfSkinLabelObject>(this, AIDName)) O->SetTextValue(ATextValue, !FHost.InChangeSkinData());
}

void TsfFormObjects::BitLabelSetText(const String& AIDName, const String& AValue)
{
    if (auto* O = NamedObject<TsfSkinBitLabelObject>(this, AIDName)) O->SetTextValue(AValue, !FHost.InChangeSkinData());
}

void TsfFormObjects::SwitchSetState(const String& AIDName, TSwitchState Value)
{
    auto* O = NamedObject<TsfSkinSwitchObject>(this, AIDName);
    if (!O) return;
    if (FHost.InChangeSkinData()) O->SimpleSetState(Value);
    else O->SetState(Value);
}

// Without a switch of that name the answer is swsOff, the same as for one that is switched off.
TSwitchState TsfFormObjects::SwitchGetState(const String& AIDName) const
{
    const auto* O = NamedObject<TsfSkinSwitchObject>(this, AIDName);
    return O ? O->State() : swsOff;
}

// Passes an object's change on to the application. As in the other event methods of this class, an
// event without a handler is dropped.
void TsfFormObjects::DoSwitchChangeState(const String& IDName, TSwitchState State)
{
    if (FHost.OnSwitchChangeStateEvent()) FHost.OnSwitchChangeStateEvent()(IDName, State);
}

void TsfFormObjects::DoTrackBarChangeValue(const String& IDName, Integer Value)
{
    if (FHost.OnTrackBarChangeValueEvent()) FHost.OnTrackBarChangeValueEvent()(IDName, Value);
}

void TsfFormObjects::DoFrameRegulatorChangeValue(const String& IDName, Integer Value)
{
    if (FHost.OnFrameRegulatorChangeValueEvent()) FHost.OnFrameRegulatorChangeValueEvent()(IDName, Value);
}

// Plain pointers in the order of ObjectList, which keeps the ownership. They dangle once
// ClearObjects has run, so the list must not be kept across a skin change.
TsfFrameObjectList TsfFormObjects::ObjectPlaces() const
{
    TsfFrameObjectList L;
    L.reserve(ObjectList.size());
    for (const auto& O : ObjectList) L.push_back(O.get());
    return L;
}

// Central step of the mouse tracking: finds the object under a point, makes it ActiveObject, and
// sends MouseLeave to the old one and MouseEnter to the new one. The point must be in the same
// coordinates as ObjectRect: window points in NC mode, client points otherwise. With AInFrame
// false no object is hit, which is how callers say that the mouse has gone. An early return below
// leaves ActiveObject as it was.
void TsfFormObjects::FindActiveObject(Integer X, Integer Y, bool AInFrame)
{
    if (ObjectList.empty()) return;
    // A full layered border tracks the objects on its own window.
    if (FHost.SupportNCArea() && FHost.LayerBorder().FullShown()) return;
    // An inactive form tracks its objects only in client mode; in NC mode it has to be active.
    // During a move or size loop neither mode tracks.
    if (!(FHost.GetFormActive() || !FHost.SupportNCArea()) || FHost.InSizeMove() || FHost.IsMaximizedMDIChild()) return;
    if (FHost.BorderNone() && FHost.SupportNCArea()) return;
    OldActiveObject = ActiveObject;
    // The search stops at the first hit, so where objects overlap the one earlier in the list gets
    // the mouse. Objects that are disabled, invisible or not meant for the present roll-up state
    // let the point through to those behind them.
    Integer Hit = -1;
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TsfActiveSkinObject* O = ObjectList[i].get();
        if (!FHost.IsObjectInRollUpState(O->RollUp) || !O->Enabled || !O->Visible) continue;
        const TRect& R = O->ObjectRect;
        // Right and Bottom lie outside the object: with Left 10 and Right 30, X from 10 to 29
        // hits. The mask is asked last and relative to the object's corner, so X 12 becomes column
        // 2 and InMask never gets a point outside the rectangle.
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom && O->InMask(X - R.Left, Y - R.Top)) {
            Hit = static_cast<Integer>(i);
            break;
        }
    }
    ActiveObject = AInFrame ? Hit : -1;
    // While an object is pressed no other one can become active. With object 2 pressed and the
    // pointer over object 3, ActiveObject turns -1: object 2 is left, and object 3 is not entered
    // until the press has ended.
    if (MouseCaptureObject != -1 && MouseCaptureObject != ActiveObject) ActiveObject = -1;
    if (ActiveObject >= static_cast<Integer>(ObjectList.size())) ActiveObject = -1;
    // Ending here when nothing changed keeps the repeated calls from the timer and the mouse
    // messages from sending enter and leave again.
    if (ActiveObject == OldActiveObject) return;
    // The old object is left before the new one is entered, so its hint is hidden before the next
    // one is shown.
    if (OldActiveObject >= 0 && OldActiveObject < static_cast<Integer>(ObjectList.size())) {
        TsfActiveSkinObject* Old = ObjectList[OldActiveObject].get();
        if (Old->Enabled && Old->Visible) Old->MouseLeave();
        if (FHost.ShowObjectHint() && FHost.SkinHint() && Old->Enabled && Old->Visible && !Old->Hint.empty()) FHost.SkinHint()->HideHint();
    }
    if (ActiveObject >= 0) {
        TsfActiveSkinObject* New = ObjectList[ActiveObject].get();
        if (New->Enabled && New->Visible) New->MouseEnter();
        // Hints need an active form, which the test at the top does not ensure in client mode:
        // there an object of an inactive form lights up but shows no hint.
        if (FHost.GetFormActive() && FHost.ShowObjectHint() && FHost.SkinHint() && !New->Hint.empty())
            FHost.SkinHint()->ActivateHint2(New->Hint);
    }
}

// Starts a press: looks up the object under the point itself, remembers it in MouseCaptureObject
// and hands it the button. A press beside the objects changes nothing more. The remembered index
// is what sends later moves and the release to the same object.
void TsfFormObjects::ObjectsMouseDown(TMouseButton Button, Integer X, Integer Y)
{
    FindActiveObject(X, Y, true);
    if (ActiveObject < 0) return;
    TsfActiveSkinObject* O = ObjectList[ActiveObject].get();
    // The capture brings the release to this window even when the button goes up outside it. A
    // caption takes none; ObjectsMouseUp has to test the same condition, or a capture would be
    // released that was never set.
    if (FHost.SupportNCArea() && O->Kind != TsfFrameObjectKind::Caption) SetCapture(FHost.Form()->Handle());
    MouseCaptureObject = ActiveObject;
    O->MouseDown(X, Y, Button);
}

// Ends a press at the object where it began, wherever the pointer is now. A release without a
// remembered press, such as one that started outside the form, is ignored.
void TsfFormObjects::ObjectsMouseUp(TMouseButton Button, Integer X, Integer Y)
{
    if (MouseCaptureObject < 0 || MouseCaptureObject >= static_cast<Integer>(ObjectList.size())) return;
    TsfActiveSkinObject* O = ObjectList[MouseCaptureObject].get();
    if (FHost.SupportNCArea() && O->Kind != TsfFrameObjectKind::Caption) ReleaseCapture();
    // Cleared before the object gets the release: code run by MouseUp then finds no press pending,
    // and an exception thrown there cannot leave one behind.
    MouseCaptureObject = -1;
    O->MouseUp(X, Y, Button);
}

void TsfFormObjects::ObjectsMouseMove(Integer X, Integer Y)
{
    // A pressed object keeps getting the moves after the pointer has left it, as ActiveObject is
    // then -1 but MouseCaptureObject is not.
    const Integer Index = MouseCaptureObject >= 0 ? MouseCaptureObject : ActiveObject;
    if (Index >= 0 && Index < static_cast<Integer>(ObjectList.size())) ObjectList[Index]->MouseMove(X, Y);
}

// Does no search of its own: it relies on a preceding ObjectsMouseDown having set ActiveObject.
// The range is tested again because the code run by that press may have changed the list.
void TsfFormObjects::ObjectsDblClick()
{
    if (ActiveObject >= 0 && ActiveObject < static_cast<Integer>(ObjectList.size()))
        ObjectList[ActiveObject]->DblClick();
}

// The callback holds this, so the timer must be stopped before this object is destroyed;
// StopTimers does that for the three timers. Unlike the morph and animation timers it starts
// without asking whether it already runs, which is left to the callers.
void TsfFormObjects::StartMouseTimer()
{
    SkinClock()->StartTimer(&FHost.Component(), MouseTimerId, MouseTimerInterval, [this] { MouseTimerProc(); });
}

void TsfFormObjects::StopMouseTimer() { SkinClock()->StopTimer(&FHost.Component(), MouseTimerId); }

bool TsfFormObjects::MouseTimerRunning() const { return SkinClock()->TimerRunning(&FHost.Component(), MouseTimerId); }

// Polls the cursor because the platform does not by itself tell a window that the mouse has left.
// It keeps ActiveObject up to date while the pointer is over the form, drops it once the pointer
// is gone, and then stops itself; WMNCHitTest starts it again.
void TsfFormObjects::MouseTimerProc()
{
    if (!FHost.SkinSupport() && !FHost.SupportNCArea()) return;
    if (!FHost.Form()->HandleAllocated()) {
        StopMouseTimer();
        return;
    }
    POINT C{};
    GetCursorPos(&C);
    // WindowFromPoint gives the child window where a control lies under the cursor, so moving onto
    // such a control counts as leaving the form.
    const bool OverForm = WindowFromPoint(C) == FHost.Form()->Handle();
    if (!FHost.SupportNCArea()) {
        POINT Q = C;
        ScreenToClient(FHost.Form()->Handle(), &Q);
        // During a drag of the form the active object stays as it is, and the timer keeps running
        // so that tracking resumes afterwards.
        if (FHost.ClientMode().IsDragging()) return;
        if (OverForm) {
            FindActiveObject(Q.x, Q.y, true);
        } else {
            FindActiveObject(-1, -1, false);
            // Has to be cleared together with stopping the timer: in client mode WMNCHitTest
            // starts the poll only while MouseIn is false, so a leftover true would end the
            // tracking for good.
            MouseIn = false;
            StopMouseTimer();
        }
        return;
    }
    if (!OverForm) {
        StopMouseTimer();
        FindActiveObject(-1, -1, false);
        return;
    }
    // The active object is kept here, since FindActiveObject would refuse to work during the loop
    // anyway. The next hit on an object restarts the poll.
    if (FHost.InSizeMove()) {
        StopMouseTimer();
        return;
    }
    TPoint P{C.x, C.y};
    FHost.PointToWindow(P);
    // Without a skin the rectangle is empty, 0 to 0 on both axes, so no point counts as client and
    // the whole window is searched for objects. The reference keeps the temporary alive to the end
    // of the method.
    const TRect& Cl = FHost.SkinSupport() ? FHost.Geometry().NewClRect : TRect{};
    const bool InClient = P.X >= Cl.Left && P.X < Cl.Right && P.Y >= Cl.Top && P.Y < Cl.Bottom;
    // Over the client area the point -1, -1 stands for no object. The call is made only while one
    // is still active, to let it go.
    if (!InClient) FindActiveObject(P.X, P.Y, true);
    else if (ActiveObject != -1) FindActiveObject(-1, -1, true);
}

// Puts the objects back to their idle look by writing their fields directly: no MouseLeave is
// sent, and ActiveObject is not touched. Captions are skipped, as their Active flag does not come
// from the mouse.
void TsfFormObjects::ResetObjectsState()
{
    for (const auto& O : ObjectList) {
        if (O->Kind == TsfFrameObjectKind::Caption) continue;
        if (auto* A = dynamic_cast<TsfSkinAnimateObject*>(O.get())) {
            // Handled apart from the rest because an animated object returns to idle by going back
            // to frame 1, not through the morph factor.
            A->FMouseIn = A->Active = false;
            A->SetFrame(1);
            continue;
        }
        // A switch's active look is its on state, not the hover: it stays.
        if (dynamic_cast<TsfSkinSwitchObject*>(O.get())) {
            O->FMouseIn = false;
            continue;
        }
        O->Active = false;
        O->FMouseIn = false;
        // A factor of 0 ends a fade half way, so no trace of the hover look remains.
        O->SetMorphKf(0);
    }
}

// Chooses the form's cursor in three steps: that of the active object, then that of the skin, then
// 0. An index of -1 means no cursor of its own. Skin cursors are numbered from the skin's
// StartCursorIndex: an object's index 2 with a start of 100 gives cursor 102.
void TsfFormObjects::UpdateSkinCursor()
{
    Integer Index = 0;
    const bool Hot = ActiveObject >= 0 && ActiveObject < static_cast<Integer>(ObjectList.size());
    if (FHost.SkinData() && Hot && ObjectList[ActiveObject]->CursorIndex != -1)
        Index = ObjectList[ActiveObject]->CursorIndex + FHost.SkinData()->StartCursorIndex;
    else if (FHost.SkinData() && FHost.SkinData()->CursorIndex != -1)
        Index = FHost.SkinData()->CursorIndex + FHost.SkinData()->StartCursorIndex;
    // Set only on a real change, as this may be called again and again for the same object.
    if (FHost.Form()->Cursor() != Index) FHost.Form()->SetCursor(static_cast<TCursor>(Index));
}

// May be called whenever an object begins to fade; a timer that already runs is left alone and
// takes the new object along on its next tick.
void TsfFormObjects::StartMorphTimer()
{
    if (!MorphTimerRunning())
        SkinClock()->StartTimer(&FHost.Component(), MorphTimerId, StepInterval, [this] { MorphTimerProc(); });
}

bool TsfFormObjects::MorphTimerRunning() const { return SkinClock()->TimerRunning(&FHost.Component(), MorphTimerId); }

// One timer serves the fades of the whole frame. Each tick moves every object that still has a
// step to do.
void TsfFormObjects::MorphTimerProc()
{
    bool Stepped = false;
    // An object's step may run the form's code: index, not iterator.
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TsfActiveSkinObject* O = ObjectList[i].get();
        if (O->EnableMorphing() && O->CanMorphing()) {
            O->DoMorphing();
            Stepped = true;
        }
    }
    // The timer ends on the first tick that finds nothing to do, which is one tick after the last
    // step. A later fade needs StartMorphTimer again.
    if (!Stepped) SkinClock()->StopTimer(&FHost.Component(), MorphTimerId);
}

void TsfFormObjects::StartAnimateTimer()
{
    if (!AnimateTimerRunning())
        SkinClock()->StartTimer(&FHost.Component(), AnimateTimerId, StepInterval, [this] { AnimateTimerProc(); });
}

bool TsfFormObjects::AnimateTimerRunning() const { return SkinClock()->TimerRunning(&FHost.Component(), AnimateTimerId); }

// Advances the animated objects and the animated captions by one tick and stops the timer when
// neither had anything to do.
void TsfFormObjects::AnimateTimerProc()
{
    bool Did = false;
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        // Only an object with a pressed picture halts while it is down; one without goes on
        // animating. A halted object does not count as work, so if nothing else moves the timer
        // stops, and going on after the release takes a new StartAnimateTimer.
        if (auto* A = dynamic_cast<TsfSkinAnimateObject*>(ObjectList[i].get())) {
            // A pressed object shows its pressed picture until released.
            if (A->Active && !(A->FDown && !IsNullRect(A->DownSkinRect))) {
                A->ChangeFrame();
                Did = true;
            }
            continue;
        }
        auto* C = dynamic_cast<TsfSkinCaptionObject*>(ObjectList[i].get());
        if (!C || !C->EnableAnimation()) continue;
        bool Redraw = false;
        // Two separate answers: the result keeps the timer alive, while Redraw says whether this
        // tick changed the picture. A caption can thus wait out its interval without being drawn
        // on each tick.
        if (CaptionAnimationTick(C->Animation, C->AnimateInterval, C->FrameCount, C->Active, &Redraw)) Did = true;
        if (Redraw) FHost.Painter().DrawSkinObject(C);
    }
    if (!Did) SkinClock()->StopTimer(&FHost.Component(), AnimateTimerId);
}

// Ties a menu to the first object of that name; a null AMenu removes the tie. Only buttons and
// animated objects in button style can carry one, and any other object of that name ends the
// search without effect. The tie is kept on the object, so ClearObjects destroys it too.
void TsfFormObjects::LinkMenu(const String& AIDName, TMenu* AMenu, bool APopupUp)
{
    for (const auto& O : ObjectList) {
        if (O->IDName != AIDName) continue;
        if (auto* B = dynamic_cast<TsfSkinButtonObject*>(O.get())) {
            B->MenuItem = AMenu ? AMenu->Items() : nullptr;
            B->FPopupUp = APopupUp;
        } else if (auto* A = dynamic_cast<TsfSkinAnimateObject*>(O.get()); A && A->ButtonStyle) {
            A->MenuItem = AMenu ? AMenu->Items() : nullptr;
            A->FPopupUp = APopupUp;
        }
        return;
    }
}

void TsfFormObjects::DoPaintEvent(const String& IDName, TCanvas* Canvas, const TRect& ObjectRect)
{
    if (FHost.OnPaintEvent()) FHost.OnPaintEvent()(IDName, Canvas, ObjectRect);
}

void TsfFormObjects::DoMouseUpEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect,
                                 TMouseButton Button)
{
    if (FHost.OnMouseUpEvent()) FHost.OnMouseUpEvent()(IDName, X, Y, ObjectRect, Button);
}

void TsfFormObjects::DoMouseDownEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect,
                                   TMouseButton Button)
{
    if (FHost.OnMouseDownEvent()) FHost.OnMouseDownEvent()(IDName, X, Y, ObjectRect, Button);
}

void TsfFormObjects::DoMouseMoveEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect)
{
    if (FHost.OnMouseMoveEvent()) FHost.OnMouseMoveEvent()(IDName, X, Y, ObjectRect);
}

void TsfFormObjects::DoMouseEnterEvent(const String& IDName)
{
    if (FHost.OnMouseEnterEvent()) FHost.OnMouseEnterEvent()(IDName);
}

void TsfFormObjects::DoMouseLeaveEvent(const String& IDName)
{
    if (FHost.OnMouseLeaveEvent()) FHost.OnMouseLeaveEvent()(IDName);
}

// Gives the picture the objects are cut from. The rolled-up one is converted on first use and kept
// until ClearObjects; without skin data an empty bitmap is kept in its place, so the result is not
// null. Callers must not hold the pointer across a skin change.
const TsfBitmap* TsfFormObjects::ObjectPicture(bool RollUp)
{
    if (!RollUp) return &FHost.Geometry().FramePicture();
    if (!FRollUpBitmap) FRollUpBitmap = FHost.SkinData() ? SkinPictureToBitmap(FHost.SkinData()->FRollUpPicture) : std::make_unique<TsfBitmap>();
    return FRollUpBitmap.get();
}

void TsfFormObjects::ClearObjects()
{
    // The three fields are positions in ObjectList and would point at the wrong object, or past
    // the end, once the list is refilled.
    if (ActiveObject != -1 || MouseCaptureObject != -1) ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    ObjectList.clear();
    // Made from the old skin's picture, so it has to go with the objects; ObjectPicture builds the
    // new one when asked.
    FRollUpBitmap.reset();
}

// Builds one live object for each suitable entry of the skin data, in the same order, which is
// also the order of the hit test. Without skin data the list stays empty and the main menu items
// are not created either.
void TsfFormObjects::CreateObjects()
{
    ClearObjects();
    if (!FHost.SkinData()) return;
    for (const auto& D : FHost.SkinData()->ObjectList) {
        const TsfDataSkinObject* Data = D.get();
        std::unique_ptr<TsfActiveSkinObject> O;
        // Menu items and the menu bar's buttons (a kind of standard button) are the menus' own.
        if (dynamic_cast<const TsfDataSkinMainMenuItem*>(Data) || dynamic_cast<const TsfDataSkinMenuItem*>(Data) ||
            dynamic_cast<const TsfDataSkinMainMenuBarButton*>(Data))
            continue;
        // The first match decides, so a derived data type must stand before its base. For the same
        // reason the menu bar's buttons are filtered out above: here they would pass as standard
        // buttons.
        if (dynamic_cast<const TsfDataSkinStdButton*>(Data)) O = std::make_unique<TsfSkinStdButtonObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinButton*>(Data)) O = std::make_unique<TsfSkinButtonObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinCaption*>(Data)) O = std::make_unique<TsfSkinCaptionObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataUserObject*>(Data)) O = std::make_unique<TsfUserObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinTrackBar*>(Data)) O = std::make_unique<TsfSkinTrackBarObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinSwitch*>(Data)) O = std::make_unique<TsfSkinSwitchObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinGauge*>(Data)) O = std::make_unique<TsfSkinGaugeObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinFrameGaugeObject*>(Data))
            O = std::make_unique<TsfSkinFrameGaugeObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinFrameRegulatorObject*>(Data))
            O = std::make_unique<TsfSkinFrameRegulatorObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinAnimate*>(Data)) O = std::make_unique<TsfSkinAnimateObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinLabel*>(Data)) O = std::make_unique<TsfSkinLabelObject>(&FHost.ObjectHost(), Data);
        else if (dynamic_cast<const TsfDataSkinBitLabel*>(Data)) O = std::make_unique<TsfSkinBitLabelObject>(&FHost.ObjectHost(), Data);
        // Entries of an unknown type are dropped, and menu entries were skipped before, so
        // positions here differ from those in the skin data: menu item, button, caption there
        // become button 0 and caption 1 here.
        if (O) ObjectList.push_back(std::move(O));
    }
    FHost.Menus().CreateMainMenuItems();
}

// The set of buttons for a form without skin objects. There is no data entry to read from, so the
// null passed to the constructor is made up for by filling in name, command and rectangles by
// hand.
void TsfFormObjects::CreateDefaultObjects()
{
    ClearObjects();
    struct { const char16_t* Name; TStdCommand Command; } Buttons[] = {
        {u"closebutton", cmClose},   {u"maxbutton", cmMaximize},    {u"minbutton", cmMinimize},
        {u"rollupbutton", cmRollUp}, {u"sysmenubutton", cmSysMenu}, {u"traybutton", cmMinimizeToTray},
    };
    for (const auto& B : Buttons) {
        auto O = std::make_unique<TsfSkinStdButtonObject>(&FHost.ObjectHost(), nullptr);
        // The name the application uses to reach the button through GetIndex, just as with a
        // button from a skin.
        O->IDName = B.Name;
        O->Command = B.Command;
        O->SkinRectInAPicture = true;
        O->SkinRect = O->ActiveSkinRect = O->DownRect = {0, 0, 1, 1};
        ObjectList.push_back(std::move(O));
    }
    // Six buttons are made whatever the form allows; this call then sets which of them are enabled
    // and visible.
    UpdateCaptionButtons();
}

// Brings the caption buttons, the caption text and the hints in line with the form's settings. The
// objects are copied into plain states, the rules work on those, and the outcome is written back.
// It has to run again whenever one of these settings changes.
void TsfFormObjects::UpdateCaptionButtons()
{
    if (ObjectList.empty()) return;
    // States[i] belongs to ObjectList[i]; the write-back below relies on the rules keeping number
    // and order.
    std::vector<TsfCaptionButtonState> States;
    States.reserve(ObjectList.size());
    for (const auto& O : ObjectList)
        States.push_back({ClassOf(O.get()), O->Command, O->IDName, O->SkinRectInAPicture, O->Enabled, O->Visible});
    TsfBorderIconSet Icons;
    Icons.SystemMenu = FHost.BorderIcons() & sfbiSystemMenu;
    Icons.Minimize = FHost.BorderIcons() & sfbiMinimize;
    Icons.Maximize = FHost.BorderIcons() & sfbiMaximize;
    Icons.RollUp = FHost.BorderIcons() & sfbiRollUp;
    Icons.MinimizeToTray = FHost.BorderIcons() & sfbiMinimizeToTray;
    UpdateCaptionButtonStates(States, Icons, FHost.DisableSystemMenu(), FHost.HideCaptionButtons());
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TsfActiveSkinObject* O = ObjectList[i].get();
        O->Enabled = States[i].Enabled;
        O->Visible = States[i].Visible;
        if (States[i].AskApplication) {
            // The application decides on such an object, and without a handler, or with one that
            // leaves the flag alone, it stays hidden. This overrides the visibility written just
            // above.
            bool Visible = false;
            if (FHost.OnActivateCustomObject()) FHost.OnActivateCustomObject()(O->IDName, Visible);
            O->Visible = Visible;
        }
    }
    if (!FHost.HideCaptionButtons()) {
        TsfSkinCaptionObject* First = nullptr;
        bool AnyDefault = false;
        for (const auto& O : ObjectList)
            if (auto* C = dynamic_cast<TsfSkinCaptionObject*>(O.get())) {
                if (!First) First = C;
                // Each caption marked as default shows the form's own title. The text is set
                // without drawing, so painting is left to the caller.
                if (C->DefaultCaption) {
                    AnyDefault = true;
                    C->SimpleSetTextValue(FHost.Form()->Caption());
                }
            }
        // If the skin marks no caption, the first one takes over the title. The mark stays on the
        // object, so later calls find it in the loop above.
        if (!AnyDefault && First) {
            First->DefaultCaption = true;
            First->SimpleSetTextValue(FHost.Form()->Caption());
        }
    }
    UpdateObjectHints();
}

// Gives the standard buttons their hint texts, from the skin's strings where it has them and
// otherwise from the built-in ones. Nothing changes if default hints are off or there is no skin
// data.
void TsfFormObjects::UpdateObjectHints()
{
    if (!FHost.UseDefaultObjectHint() || !FHost.SkinData() || ObjectList.empty()) return;
    const TsfResourceStrData* Strings = FHost.SkinData()->ResourceStrData();
    auto Text = [&](const String& Key, const String& BuiltIn) {
        if (!Strings) return BuiltIn;
        const String S = Strings->GetResStr(Key);
        // A string the skin lacks or leaves empty falls back to the built-in text.
        return S.empty() ? BuiltIn : S;
    };
    for (const auto& O : ObjectList) {
        auto* B = dynamic_cast<TsfSkinStdButtonObject*>(O.get());
        if (!B) continue;
        String Key, BuiltIn;
        // For a command without a default hint, the hint the button already has is kept.
        if (DefaultObjectHint(B->Command, Key, BuiltIn)) B->Hint = Text(Key, BuiltIn);
        // Copied only after Hint is settled, so that both hold the same text.
        B->FTempHint = B->Hint;
        B->RestoreHint = Text(u"RESTORE_HINT", u"Restore");
    }
}

// Must run before this object or its component goes away, because the timer callbacks use both.
void TsfFormObjects::StopTimers()
{
    StopMouseTimer();
    SkinClock()->StopTimer(&FHost.Component(), MorphTimerId);
    SkinClock()->StopTimer(&FHost.Component(), AnimateTimerId);
}

// ---------------------------------------------------------------------------
// The mouse messages

std::optional<bool> TsfFormObjects::BeforeForm(TMessage& Message)
{
    // Handlers that may replace the form's own procedure. One that answers false has already put
    // the reply into Message.Result; one that answers true lets the form go on with the message,
    // possibly altered.
    static constexpr TsfMessageRow<TAnswer (TsfFormObjects::*)(TMessage&)> Rows[] = {
        {WM_NCHITTEST, &TsfFormObjects::WMNCHitTest},
        {WM_CHANGERESSTRDATA, &TsfFormObjects::WMChangeResStrData},
        {WM_SETCURSOR, &TsfFormObjects::WMSetCursor},
    };
    return AnswerMessage(*this, Rows, Message);
}

void TsfFormObjects::AfterForm(TMessage& Message)
{
    // The right double-click shares the handler of the right press, which tells the two apart by
    // Msg. Both NC and client messages are listed, and each handler decides by the form's mode
    // whether it acts.
    static constexpr TsfMessageRow<void (TsfFormObjects::*)(TMessage&)> Rows[] = {
        {WM_NCMOUSEMOVE, &TsfFormObjects::WMNCMouseMove},
        {WM_NCLBUTTONDOWN, &TsfFormObjects::WMNCLButtonDown},
        {WM_NCLBUTTONUP, &TsfFormObjects::WMNCLButtonUp},
        {WM_NCLBUTTONDBLCLK, &TsfFormObjects::WMNCLButtonDblClk},
        {WM_NCRBUTTONDOWN, &TsfFormObjects::WMNCRButtonDown},
        {WM_NCRBUTTONDBLCLK, &TsfFormObjects::WMNCRButtonDown},
        {WM_NCRBUTTONUP, &TsfFormObjects::WMNCRButtonUp},
        {WM_MOUSEMOVE, &TsfFormObjects::WMMouseMove},
        {WM_LBUTTONDOWN, &TsfFormObjects::WMLButtonDown},
        {WM_RBUTTONDOWN, &TsfFormObjects::WMRButtonDown},
        {WM_LBUTTONUP, &TsfFormObjects::WMLButtonUp},
        {WM_RBUTTONUP, &TsfFormObjects::WMRButtonUp},
        {WM_LBUTTONDBLCLK, &TsfFormObjects::WMLButtonDblClk},
        {WM_RBUTTONDBLCLK, &TsfFormObjects::WMRButtonDblClk},
    };
    PassMessage(*this, Rows, Message);
}

namespace {

Integer MessageX(const TMessage& M) { return LOWORD(M.LParam); }
Integer MessageY(const TMessage& M) { return HIWORD(M.LParam); }

}  // namespace

// Common condition of the non-client mouse handlers: the form draws its own frame and may be
// skinned.
bool TsfFormObjects::NCObjects() const { return FHost.SupportNCArea() && FHost.GetSkinnableForm(); }

// Non-client messages carry screen points. The halves are read as signed numbers because a monitor
// left of or above the main one has negative coordinates: 0xFFF0 has to become -16, not 65520.
TPoint TsfFormObjects::FramePoint(const TMessage& Message) const
{
    TPoint P{static_cast<SHORT>(LOWORD(Message.LParam)), static_cast<SHORT>(HIWORD(Message.LParam))};
    FHost.PointToWindow(P);
    return P;
}

// Goes from client to screen to window coordinates, so that a client message can be compared with
// the frame's objects. The cast brings back the sign: during a capture the pointer may be 5 left
// of the client area, which arrives as 65531 and becomes -5.
TPoint TsfFormObjects::ClientToWindow(const TMessage& Message) const
{
    POINT Q{static_cast<SHORT>(MessageX(Message)), static_cast<SHORT>(MessageY(Message))};
    ClientToScreen(FHost.Form()->Handle(), &Q);
    TPoint P{Q.x, Q.y};
    FHost.PointToWindow(P);
    return P;
}

// Tells whether client messages belong to a pressed frame object. The window must exist, since
// ClientToWindow uses its handle.
bool TsfFormObjects::NCObjectHoldsMouse() const
{
    return FHost.SupportNCArea() && MouseCaptureObject >= 0 && FHost.GetSkinnableForm() &&
           FHost.Form()->HandleAllocated();
}

// Tells the platform which part of the form lies under the mouse, and starts the mouse poll on the
// way. The form's mode decides: a full layered border, an own frame, or a skin drawn inside the
// client area.
TsfFormObjects::TAnswer TsfFormObjects::WMNCHitTest(TMessage& Message)
{
    if (FHost.SupportNCArea() && !FHost.GetSkinnableForm()) return true;
    if (FHost.SupportNCArea() && FHost.LayerBorder().FullShown()) {
        // The objects are tracked on the border's own window then, so this window reports nothing
        // but client area.
        Message.Result = HTCLIENT;
        return false;
    }
    if (FHost.SupportNCArea()) {
        const TPoint P = FramePoint(Message);
        Message.Result = FHost.SkinSupport() ? FHost.CalcNCHitTest(P) : FHost.CalcDefHitTest(P);
        // Only the first hit on an object starts the tracking; while the poll runs, MouseTimerProc
        // follows the pointer and further hit tests leave ActiveObject alone.
        if (!MouseTimerRunning() && Message.Result == HTOBJECT) {
            FindActiveObject(P.X, P.Y, true);
            StartMouseTimer();
        }
        return false;
    }
    if (!FHost.SkinSupport()) {
        Message.Result = HTCLIENT;
        return true;
    }
    POINT Q{static_cast<SHORT>(LOWORD(Message.LParam)), static_cast<SHORT>(HIWORD(Message.LParam))};
    ScreenToClient(FHost.Form()->Handle(), &Q);
    if (!MouseIn) {
        // The first hit after the mouse came in: the poll watches for it leaving.
        MouseIn = true;
        FindActiveObject(Q.x, Q.y, true);
        StartMouseTimer();
    }
    Message.Result = FHost.CalcClientHitTest({Q.x, Q.y});
    return false;
}

// Rewrites the hints from the changed strings and lets the form's own procedure see the message
// too.
TsfFormObjects::TAnswer TsfFormObjects::WMChangeResStrData(TMessage&)
{
    UpdateObjectHints();
    return true;
}

TsfFormObjects::TAnswer TsfFormObjects::WMSetCursor(TMessage& Message)
{
    // The frame shows the form's cursor, except on the sizing edges.
    if (!(FHost.SupportNCArea() && FHost.UseFormCursorInNCArea() && FHost.GetSkinnableForm())) return true;
    // The low word is unsigned, so HTERROR, which is -2, arrives as 65534. That is why it is
    // compared as a short below, while the positive codes need no cast.
    const Integer Code = LOWORD(Message.LParam);
    // HTERROR (a press on the form a modal form disabled) stays what it is.
    if (Code == HTCLIENT || static_cast<short>(Code) == HTERROR || (Code >= HTLEFT && Code <= HTBOTTOMRIGHT)) return true;
    // Passing the frame off as client area makes the form's procedure choose the form's cursor:
    // HTCAPTION, 2, becomes HTCLIENT, 1, while the edges from 10 to 17 have returned above. The
    // high word, the mouse message that led here, is kept.
    Message.LParam = MAKELPARAM(HTCLIENT, HIWORD(Message.LParam));
    return true;
}

void TsfFormObjects::WMNCMouseMove(TMessage& Message)
{
    if (!NCObjects()) return;
    const TPoint P = FramePoint(Message);
    ObjectsMouseMove(P.X, P.Y);
}

void TsfFormObjects::WMNCLButtonDown(TMessage& Message)
{
    if (!NCObjects()) return;
    // The platform's move or size loop ran on this press and has ended: the
    // press point is where the frame stood before, so any object found under
    // it is not what was pressed.
    if (FHost.WindowStates().TakeLoopPress()) return;
    const TPoint P = FramePoint(Message);
    FindActiveObject(P.X, P.Y, true);
    ObjectsMouseDown(mbLeft, P.X, P.Y);
    // A press on the caption is not remembered. If its release never came here, the leftover index
    // would keep FindActiveObject from making any other object active.
    if (Message.WParam == HTCAPTION) MouseCaptureObject = -1;
}

void TsfFormObjects::WMNCLButtonUp(TMessage& Message)
{
    if (!NCObjects()) return;
    const TPoint P = FramePoint(Message);
    try {
        ObjectsMouseUp(mbLeft, P.X, P.Y);
    } catch (...) {
        // What an object raises on release does not leave the frame.
    }
}

// The platform sends a double-click in place of the second press, so the press is made up for
// first. That also sets ActiveObject, which ObjectsDblClick needs.
void TsfFormObjects::WMNCLButtonDblClk(TMessage& Message)
{
    if (!NCObjects()) return;
    const TPoint P = FramePoint(Message);
    FindActiveObject(P.X, P.Y, true);
    ObjectsMouseDown(mbLeft, P.X, P.Y);
    ObjectsDblClick();
    if (Message.WParam != HTCAPTION) return;
    FHost.WindowStates().NCCaptionDblClick();
    MouseCaptureObject = -1;
}

void TsfFormObjects::WMNCRButtonDown(TMessage& Message)
{
    if (!NCObjects()) return;
    const TPoint P = FramePoint(Message);
    FindActiveObject(P.X, P.Y, true);
    ObjectsMouseDown(mbRight, P.X, P.Y);
    // Away from the caption the press stays with the object until the release. On the caption it
    // is forgotten, and a single press opens the system menu unless that is disabled; a
    // double-click does not open it a second time.
    if (Message.WParam != HTCAPTION) return;
    MouseCaptureObject = -1;
    // The message's point is on the screen.
    if (Message.Msg == WM_NCRBUTTONDOWN && !FHost.DisableSystemMenu())
        FHost.SysMenu().PopupSysMenuAtPoint(static_cast<short>(LOWORD(Message.LParam)),
                                            static_cast<short>(HIWORD(Message.LParam)));
}

void TsfFormObjects::WMNCRButtonUp(TMessage& Message)
{
    if (!NCObjects()) return;
    const TPoint P = FramePoint(Message);
    ObjectsMouseUp(mbRight, P.X, P.Y);
}

void TsfFormObjects::WMMouseMove(TMessage& Message)
{
    // In client mode the objects lie in the client area, so the message's point is used as it is.
    // The object gets the move before the form is dragged on.
    if (!FHost.SupportNCArea()) {
        ObjectsMouseMove(MessageX(Message), MessageY(Message));
        FHost.ClientMode().DragMove();
    } else if (NCObjectHoldsMouse()) {
        // An object being pressed holds the capture: its moves come as
        // client messages. It is left when the pointer leaves it (a release
        // there then does nothing) and entered again when it comes back.
        const TPoint P = ClientToWindow(Message);
        FindActiveObject(P.X, P.Y, true);
        ObjectsMouseMove(P.X, P.Y);
    }
}

void TsfFormObjects::WMLButtonDown(TMessage& Message)
{
    if (FHost.SupportNCArea()) return;
    // Noted before the object's code runs. ClientMode gets the press last, when MouseCaptureObject
    // already tells whether an object took it.
    FHost.WindowStates().NotePressPoint();
    ObjectsMouseDown(mbLeft, MessageX(Message), MessageY(Message));
    FHost.ClientMode().MouseDown(MessageX(Message), MessageY(Message));
}

void TsfFormObjects::WMRButtonDown(TMessage& Message)
{
    if (!FHost.SupportNCArea()) ObjectsMouseDown(mbRight, MessageX(Message), MessageY(Message));
}

void TsfFormObjects::WMLButtonUp(TMessage& Message)
{
    if (FHost.SupportNCArea()) {
        // Where the release happens counts, not where the last move was seen.
        if (NCObjectHoldsMouse()) {
            const TPoint P = ClientToWindow(Message);
            // Must come before ObjectsMouseUp, which clears the press: only while it is remembered
            // are other objects kept from being entered here.
            FindActiveObject(P.X, P.Y, true);
        }
        // No position is passed on in NC mode. Whether the release counts follows from the enter
        // or leave just sent, not from these coordinates.
        ObjectsMouseUp(mbLeft, -1, -1);
        return;
    }
    ObjectsMouseUp(mbLeft, MessageX(Message), MessageY(Message));
    FHost.ClientMode().EndFormDrag();
}

void TsfFormObjects::WMRButtonUp(TMessage& Message)
{
    if (FHost.SupportNCArea()) ObjectsMouseUp(mbRight, -1, -1);
    else ObjectsMouseUp(mbRight, MessageX(Message), MessageY(Message));
}

void TsfFormObjects::WMLButtonDblClk(TMessage& Message)
{
    // In NC mode the objects lie outside the client area: a client point
    // taken as a frame point would press whatever object lies there.
    if (FHost.SupportNCArea()) return;
    // Stands in for the second press, as in WMNCLButtonDblClk, and gives ObjectsDblClick its
    // object.
    ObjectsMouseDown(mbLeft, MessageX(Message), MessageY(Message));
    ObjectsDblClick();
    FHost.WindowStates().CaptionDblClick();
}

// Counts as one more right press, so quick clicks are not lost; no DblClick is sent for the right
// button.
void TsfFormObjects::WMRButtonDblClk(TMessage& Message)
{
    if (!FHost.SupportNCArea()) ObjectsMouseDown(mbRight, MessageX(Message), MessageY(Message));
}
