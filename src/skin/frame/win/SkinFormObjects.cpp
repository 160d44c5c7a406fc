// The frame objects of a skinned form and their host: the object factory of
// a skin change, the caption buttons' states and hints, the cursor, morph and
// animation timers, the objects' events, and the application's access to the
// objects by their skin name (each call looks the object up anew, so a skin
// change in between is safe).
#include "skin/frame/win/SkinFormObjects.h"

#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFUtils.h"

namespace {

// Timers of the objects on the skin clock (target: the component).
constexpr Cardinal MouseTimerId = 1;
constexpr Cardinal MouseTimerInterval = 50;
constexpr Cardinal MorphTimerId = 4;
constexpr Cardinal AnimateTimerId = 5;
constexpr Cardinal StepInterval = 25;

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
    const Integer I = C->GetIndex(AIDName);
    return I < 0 ? nullptr : dynamic_cast<T*>(C->ObjectList[static_cast<size_t>(I)].get());
}

}  // namespace

Integer TsfFormObjects::GetIndex(const String& AIDName) const
{
    for (size_t i = 0; i < ObjectList.size(); ++i)
        if (ObjectList[i]->IDName == AIDName) return static_cast<Integer>(i);
    return -1;
}

void TsfFormObjects::UserObjectDraw(const String& AIDName)
{
    if (auto* O = NamedObject<TsfUserObject>(this, AIDName)) FOwner.Painter().DrawSkinObject(O);
}

void TsfFormObjects::CaptionSetText(const String& AIDName, const String& AText)
{
    auto* O = NamedObject<TsfSkinCaptionObject>(this, AIDName);
    if (!O) return;
    if (FOwner.FInChangeSkinData)
        O->SimpleSetTextValue(AText);  // the new skin paints it anyway
    else
        O->SetTextValue(AText);
}

void TsfFormObjects::ButtonSetDown(const String& AIDName, bool ADown)
{
    if (auto* O = NamedObject<TsfSkinButtonObject>(this, AIDName)) O->SetDown(ADown);
}

bool TsfFormObjects::ButtonGetDown(const String& AIDName) const
{
    const auto* O = NamedObject<TsfSkinButtonObject>(this, AIDName);
    return O && O->Down();
}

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
    const auto* O = NamedObject<TsfSkinTrackBarObject>(this, AIDName);
    return O ? O->Value() : 0;
}

// While a new skin is applied the setters take the objects' quiet variants
// (no drawing: the new skin paints the whole frame anyway).
void TsfFormObjects::TrackBarSetValue(const String& AIDName, Integer AValue)
{
    auto* O = NamedObject<TsfSkinTrackBarObject>(this, AIDName);
    if (!O) return;
    if (FOwner.FInChangeSkinData) O->SimplySetValue(AValue);
    else O->SetValue(AValue);
}

Integer TsfFormObjects::FrameRegulatorGetValue(const String& AIDName) const
{
    const auto* O = NamedObject<TsfSkinFrameRegulatorObject>(this, AIDName);
    return O ? O->Value() : 0;
}

void TsfFormObjects::FrameRegulatorSetValue(const String& AIDName, Integer AValue)
{
    auto* O = NamedObject<TsfSkinFrameRegulatorObject>(this, AIDName);
    if (!O) return;
    if (FOwner.FInChangeSkinData) O->SimplySetValue(AValue);
    else O->SetValue(AValue);
}

void TsfFormObjects::GaugeSetValue(const String& AIDName, Integer AValue)
{
    auto* O = NamedObject<TsfSkinGaugeObject>(this, AIDName);
    if (!O) return;
    if (FOwner.FInChangeSkinData) O->SimplySetValue(AValue);
    else O->SetValue(AValue);
}

void TsfFormObjects::FrameGaugeSetValue(const String& AIDName, Integer AValue)
{
    auto* O = NamedObject<TsfSkinFrameGaugeObject>(this, AIDName);
    if (!O) return;
    if (FOwner.FInChangeSkinData) O->SimplySetValue(AValue);
    else O->SetValue(AValue);
}

void TsfFormObjects::LabelSetText(const String& AIDName, const String& ATextValue)
{
    if (auto* O = NamedObject<TsfSkinLabelObject>(this, AIDName)) O->SetTextValue(ATextValue, !FOwner.FInChangeSkinData);
}

void TsfFormObjects::BitLabelSetText(const String& AIDName, const String& AValue)
{
    if (auto* O = NamedObject<TsfSkinBitLabelObject>(this, AIDName)) O->SetTextValue(AValue, !FOwner.FInChangeSkinData);
}

void TsfFormObjects::SwitchSetState(const String& AIDName, TSwitchState Value)
{
    auto* O = NamedObject<TsfSkinSwitchObject>(this, AIDName);
    if (!O) return;
    if (FOwner.FInChangeSkinData) O->SimpleSetState(Value);
    else O->SetState(Value);
}

TSwitchState TsfFormObjects::SwitchGetState(const String& AIDName) const
{
    const auto* O = NamedObject<TsfSkinSwitchObject>(this, AIDName);
    return O ? O->State() : swsOff;
}

void TsfFormObjects::DoSwitchChangeState(const String& IDName, TSwitchState State)
{
    if (FOwner.OnSwitchChangeStateEvent) FOwner.OnSwitchChangeStateEvent(IDName, State);
}

void TsfFormObjects::DoTrackBarChangeValue(const String& IDName, Integer Value)
{
    if (FOwner.OnTrackBarChangeValueEvent) FOwner.OnTrackBarChangeValueEvent(IDName, Value);
}

void TsfFormObjects::DoFrameRegulatorChangeValue(const String& IDName, Integer Value)
{
    if (FOwner.OnFrameRegulatorChangeValueEvent) FOwner.OnFrameRegulatorChangeValueEvent(IDName, Value);
}

TsfFrameObjectList TsfFormObjects::ObjectPlaces() const
{
    TsfFrameObjectList L;
    L.reserve(ObjectList.size());
    for (const auto& O : ObjectList) L.push_back(O.get());
    return L;
}

void TsfFormObjects::FindActiveObject(Integer X, Integer Y, bool AInFrame)
{
    if (ObjectList.empty()) return;
    // A full layered border tracks the objects on its own window.
    if (FOwner.FSupportNCArea && FOwner.LayerBorder().FullShown()) return;
    if (!(FOwner.GetFormActive() || !FOwner.FSupportNCArea) || FOwner.FSizeMove || FOwner.IsMaximizedMDIChild()) return;
    if (FOwner.BorderNone() && FOwner.FSupportNCArea) return;
    OldActiveObject = ActiveObject;
    Integer Hit = -1;
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TsfActiveSkinObject* O = ObjectList[i].get();
        if (!FOwner.IsObjectInRollUpState(O->RollUp) || !O->Enabled || !O->Visible) continue;
        const TRect& R = O->ObjectRect;
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom && O->InMask(X - R.Left, Y - R.Top)) {
            Hit = static_cast<Integer>(i);
            break;
        }
    }
    ActiveObject = AInFrame ? Hit : -1;
    if (MouseCaptureObject != -1 && MouseCaptureObject != ActiveObject) ActiveObject = -1;
    if (ActiveObject >= static_cast<Integer>(ObjectList.size())) ActiveObject = -1;
    if (ActiveObject == OldActiveObject) return;
    if (OldActiveObject >= 0 && OldActiveObject < static_cast<Integer>(ObjectList.size())) {
        TsfActiveSkinObject* Old = ObjectList[OldActiveObject].get();
        if (Old->Enabled && Old->Visible) Old->MouseLeave();
        if (FOwner.ShowObjectHint && FOwner.FSkinHint && Old->Enabled && Old->Visible && !Old->Hint.empty()) FOwner.FSkinHint->HideHint();
    }
    if (ActiveObject >= 0) {
        TsfActiveSkinObject* New = ObjectList[ActiveObject].get();
        if (New->Enabled && New->Visible) New->MouseEnter();
        if (FOwner.GetFormActive() && FOwner.ShowObjectHint && FOwner.FSkinHint && !New->Hint.empty())
            FOwner.FSkinHint->ActivateHint2(New->Hint);
    }
}

void TsfFormObjects::ObjectsMouseDown(TMouseButton Button, Integer X, Integer Y)
{
    FindActiveObject(X, Y, true);
    if (ActiveObject < 0) return;
    TsfActiveSkinObject* O = ObjectList[ActiveObject].get();
    if (FOwner.FSupportNCArea && O->Kind != TsfFrameObjectKind::Caption) SetCapture(FOwner.FForm->Handle());
    MouseCaptureObject = ActiveObject;
    O->MouseDown(X, Y, Button);
}

void TsfFormObjects::ObjectsMouseUp(TMouseButton Button, Integer X, Integer Y)
{
    if (MouseCaptureObject < 0 || MouseCaptureObject >= static_cast<Integer>(ObjectList.size())) return;
    TsfActiveSkinObject* O = ObjectList[MouseCaptureObject].get();
    if (FOwner.FSupportNCArea && O->Kind != TsfFrameObjectKind::Caption) ReleaseCapture();
    MouseCaptureObject = -1;
    O->MouseUp(X, Y, Button);
}

void TsfFormObjects::ObjectsMouseMove(Integer X, Integer Y)
{
    const Integer Index = MouseCaptureObject >= 0 ? MouseCaptureObject : ActiveObject;
    if (Index >= 0 && Index < static_cast<Integer>(ObjectList.size())) ObjectList[Index]->MouseMove(X, Y);
}

void TsfFormObjects::ObjectsDblClick()
{
    if (ActiveObject >= 0 && ActiveObject < static_cast<Integer>(ObjectList.size()))
        ObjectList[ActiveObject]->DblClick();
}

void TsfFormObjects::StartMouseTimer()
{
    SkinClock()->StartTimer(&FOwner, MouseTimerId, MouseTimerInterval, [this] { MouseTimerProc(); });
}

void TsfFormObjects::StopMouseTimer() { SkinClock()->StopTimer(&FOwner, MouseTimerId); }

bool TsfFormObjects::MouseTimerRunning() const { return SkinClock()->TimerRunning(&FOwner, MouseTimerId); }

void TsfFormObjects::MouseTimerProc()
{
    if (!FOwner.FSkinSupport && !FOwner.FSupportNCArea) return;
    if (!FOwner.FForm->HandleAllocated()) {
        StopMouseTimer();
        return;
    }
    POINT C{};
    GetCursorPos(&C);
    const bool OverForm = WindowFromPoint(C) == FOwner.FForm->Handle();
    if (!FOwner.FSupportNCArea) {
        POINT Q = C;
        ScreenToClient(FOwner.FForm->Handle(), &Q);
        if (FOwner.FClientMode->IsDragging()) return;
        if (OverForm) {
            FindActiveObject(Q.x, Q.y, true);
        } else {
            FindActiveObject(-1, -1, false);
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
    if (FOwner.FSizeMove) {
        StopMouseTimer();
        return;
    }
    TPoint P{C.x, C.y};
    FOwner.PointToWindow(P);
    const TRect& Cl = FOwner.FSkinSupport ? FOwner.FGeometry.NewClRect : TRect{};
    const bool InClient = P.X >= Cl.Left && P.X < Cl.Right && P.Y >= Cl.Top && P.Y < Cl.Bottom;
    if (!InClient) FindActiveObject(P.X, P.Y, true);
    else if (ActiveObject != -1) FindActiveObject(-1, -1, true);
}

void TsfFormObjects::ResetObjectsState()
{
    for (const auto& O : ObjectList) {
        if (O->Kind == TsfFrameObjectKind::Caption) continue;
        if (auto* A = dynamic_cast<TsfSkinAnimateObject*>(O.get())) {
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
        O->SetMorphKf(0);
    }
}

void TsfFormObjects::UpdateSkinCursor()
{
    Integer Index = 0;
    const bool Hot = ActiveObject >= 0 && ActiveObject < static_cast<Integer>(ObjectList.size());
    if (FOwner.FSD && Hot && ObjectList[ActiveObject]->CursorIndex != -1)
        Index = ObjectList[ActiveObject]->CursorIndex + FOwner.FSD->StartCursorIndex;
    else if (FOwner.FSD && FOwner.FSD->CursorIndex != -1)
        Index = FOwner.FSD->CursorIndex + FOwner.FSD->StartCursorIndex;
    if (FOwner.FForm->Cursor() != Index) FOwner.FForm->SetCursor(static_cast<TCursor>(Index));
}

void TsfFormObjects::StartMorphTimer()
{
    if (!MorphTimerRunning())
        SkinClock()->StartTimer(&FOwner, MorphTimerId, StepInterval, [this] { MorphTimerProc(); });
}

bool TsfFormObjects::MorphTimerRunning() const { return SkinClock()->TimerRunning(&FOwner, MorphTimerId); }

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
    if (!Stepped) SkinClock()->StopTimer(&FOwner, MorphTimerId);
}

void TsfFormObjects::StartAnimateTimer()
{
    if (!AnimateTimerRunning())
        SkinClock()->StartTimer(&FOwner, AnimateTimerId, StepInterval, [this] { AnimateTimerProc(); });
}

bool TsfFormObjects::AnimateTimerRunning() const { return SkinClock()->TimerRunning(&FOwner, AnimateTimerId); }

void TsfFormObjects::AnimateTimerProc()
{
    bool Did = false;
    for (size_t i = 0; i < ObjectList.size(); ++i) {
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
        if (CaptionAnimationTick(C->Animation, C->AnimateInterval, C->FrameCount, C->Active, &Redraw)) Did = true;
        if (Redraw) FOwner.Painter().DrawSkinObject(C);
    }
    if (!Did) SkinClock()->StopTimer(&FOwner, AnimateTimerId);
}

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
    if (FOwner.OnPaintEvent) FOwner.OnPaintEvent(IDName, Canvas, ObjectRect);
}

void TsfFormObjects::DoMouseUpEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect,
                                 TMouseButton Button)
{
    if (FOwner.OnMouseUpEvent) FOwner.OnMouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TsfFormObjects::DoMouseDownEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect,
                                   TMouseButton Button)
{
    if (FOwner.OnMouseDownEvent) FOwner.OnMouseDownEvent(IDName, X, Y, ObjectRect, Button);
}

void TsfFormObjects::DoMouseMoveEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect)
{
    if (FOwner.OnMouseMoveEvent) FOwner.OnMouseMoveEvent(IDName, X, Y, ObjectRect);
}

void TsfFormObjects::DoMouseEnterEvent(const String& IDName)
{
    if (FOwner.OnMouseEnterEvent) FOwner.OnMouseEnterEvent(IDName);
}

void TsfFormObjects::DoMouseLeaveEvent(const String& IDName)
{
    if (FOwner.OnMouseLeaveEvent) FOwner.OnMouseLeaveEvent(IDName);
}

const TsfBitmap* TsfFormObjects::ObjectPicture(bool RollUp)
{
    if (!RollUp) return &FOwner.FGeometry.FramePicture();
    if (!FRollUpBitmap) FRollUpBitmap = FOwner.FSD ? SkinPictureToBitmap(FOwner.FSD->FRollUpPicture) : std::make_unique<TsfBitmap>();
    return FRollUpBitmap.get();
}

void TsfFormObjects::ClearObjects()
{
    if (ActiveObject != -1 || MouseCaptureObject != -1) ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    ObjectList.clear();
    FRollUpBitmap.reset();
}

void TsfFormObjects::CreateObjects()
{
    ClearObjects();
    if (!FOwner.FSD) return;
    for (const auto& D : FOwner.FSD->ObjectList) {
        const TsfDataSkinObject* Data = D.get();
        std::unique_ptr<TsfActiveSkinObject> O;
        // Menu items and the menu bar's buttons (a kind of standard button) are the menus' own.
        if (dynamic_cast<const TsfDataSkinMainMenuItem*>(Data) || dynamic_cast<const TsfDataSkinMenuItem*>(Data) ||
            dynamic_cast<const TsfDataSkinMainMenuBarButton*>(Data))
            continue;
        if (dynamic_cast<const TsfDataSkinStdButton*>(Data)) O = std::make_unique<TsfSkinStdButtonObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinButton*>(Data)) O = std::make_unique<TsfSkinButtonObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinCaption*>(Data)) O = std::make_unique<TsfSkinCaptionObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataUserObject*>(Data)) O = std::make_unique<TsfUserObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinTrackBar*>(Data)) O = std::make_unique<TsfSkinTrackBarObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinSwitch*>(Data)) O = std::make_unique<TsfSkinSwitchObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinGauge*>(Data)) O = std::make_unique<TsfSkinGaugeObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinFrameGaugeObject*>(Data))
            O = std::make_unique<TsfSkinFrameGaugeObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinFrameRegulatorObject*>(Data))
            O = std::make_unique<TsfSkinFrameRegulatorObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinAnimate*>(Data)) O = std::make_unique<TsfSkinAnimateObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinLabel*>(Data)) O = std::make_unique<TsfSkinLabelObject>(&FOwner, Data);
        else if (dynamic_cast<const TsfDataSkinBitLabel*>(Data)) O = std::make_unique<TsfSkinBitLabelObject>(&FOwner, Data);
        if (O) ObjectList.push_back(std::move(O));
    }
    FOwner.FMenus->CreateMainMenuItems();
}

void TsfFormObjects::CreateDefaultObjects()
{
    ClearObjects();
    struct { const char16_t* Name; TStdCommand Command; } Buttons[] = {
        {u"closebutton", cmClose},   {u"maxbutton", cmMaximize},    {u"minbutton", cmMinimize},
        {u"rollupbutton", cmRollUp}, {u"sysmenubutton", cmSysMenu}, {u"traybutton", cmMinimizeToTray},
    };
    for (const auto& B : Buttons) {
        auto O = std::make_unique<TsfSkinStdButtonObject>(&FOwner, nullptr);
        O->IDName = B.Name;
        O->Command = B.Command;
        O->SkinRectInAPicture = true;
        O->SkinRect = O->ActiveSkinRect = O->DownRect = {0, 0, 1, 1};
        ObjectList.push_back(std::move(O));
    }
    UpdateCaptionButtons();
}

void TsfFormObjects::UpdateCaptionButtons()
{
    if (ObjectList.empty()) return;
    std::vector<TsfCaptionButtonState> States;
    States.reserve(ObjectList.size());
    for (const auto& O : ObjectList)
        States.push_back({ClassOf(O.get()), O->Command, O->IDName, O->SkinRectInAPicture, O->Enabled, O->Visible});
    TsfBorderIconSet Icons;
    Icons.SystemMenu = FOwner.FBorderIcons & sfbiSystemMenu;
    Icons.Minimize = FOwner.FBorderIcons & sfbiMinimize;
    Icons.Maximize = FOwner.FBorderIcons & sfbiMaximize;
    Icons.RollUp = FOwner.FBorderIcons & sfbiRollUp;
    Icons.MinimizeToTray = FOwner.FBorderIcons & sfbiMinimizeToTray;
    UpdateCaptionButtonStates(States, Icons, FOwner.DisableSystemMenu, FOwner.HideCaptionButtons);
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TsfActiveSkinObject* O = ObjectList[i].get();
        O->Enabled = States[i].Enabled;
        O->Visible = States[i].Visible;
        if (States[i].AskApplication) {
            bool Visible = false;
            if (FOwner.OnActivateCustomObject) FOwner.OnActivateCustomObject(O->IDName, Visible);
            O->Visible = Visible;
        }
    }
    if (!FOwner.HideCaptionButtons) {
        TsfSkinCaptionObject* First = nullptr;
        bool AnyDefault = false;
        for (const auto& O : ObjectList)
            if (auto* C = dynamic_cast<TsfSkinCaptionObject*>(O.get())) {
                if (!First) First = C;
                if (C->DefaultCaption) {
                    AnyDefault = true;
                    C->SimpleSetTextValue(FOwner.FForm->Caption());
                }
            }
        if (!AnyDefault && First) {
            First->DefaultCaption = true;
            First->SimpleSetTextValue(FOwner.FForm->Caption());
        }
    }
    UpdateObjectHints();
}

void TsfFormObjects::UpdateObjectHints()
{
    if (!FOwner.UseDefaultObjectHint || !FOwner.FSD || ObjectList.empty()) return;
    const TsfResourceStrData* Strings = FOwner.FSD->ResourceStrData();
    auto Text = [&](const String& Key, const String& BuiltIn) {
        if (!Strings) return BuiltIn;
        const String S = Strings->GetResStr(Key);
        return S.empty() ? BuiltIn : S;
    };
    for (const auto& O : ObjectList) {
        auto* B = dynamic_cast<TsfSkinStdButtonObject*>(O.get());
        if (!B) continue;
        String Key, BuiltIn;
        if (DefaultObjectHint(B->Command, Key, BuiltIn)) B->Hint = Text(Key, BuiltIn);
        B->FTempHint = B->Hint;
        B->RestoreHint = Text(u"RESTORE_HINT", u"Restore");
    }
}

void TsfFormObjects::StopTimers()
{
    StopMouseTimer();
    SkinClock()->StopTimer(&FOwner, MorphTimerId);
    SkinClock()->StopTimer(&FOwner, AnimateTimerId);
}
