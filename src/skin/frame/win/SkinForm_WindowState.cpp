// The window states of a skinned form: the component maximises, minimises,
// restores and rolls up the form itself (the platform's own states would
// draw the platform's frame), and snaps a dragged form to its area's edges.
#include <windows.h>

#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFMessages.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// Four zeros in OldBoundsRect mean that no normal bounds are saved. DoMinimize and DoMaximize save
// into it only then, and DoRestore clears it again, so going from maximised to minimised does not
// overwrite the normal size.
bool IsNullBounds(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }

// The client rectangle of an MDI child's parent (the MDI client window).
TRect MDIClientArea(TCustomForm* Form)
{
    // Without a window handle the rectangle stays all zeros, so callers get an empty area.
    RECT R{};
    if (Form->HandleAllocated()) GetClientRect(GetParent(Form->Handle()), &R);
    return {R.left, R.top, R.right, R.bottom};
}

// A rectangle grown (Sign 1) or shrunk (Sign -1) by the layered border's sizing band.
TRect ByBorder(const TRect& R, const TsfLayerBorderGeometry& G, Integer Sign)
{
    // With bands of 8 on the four sides, 100, 100, 500, 400 grows to 92, 92, 508, 408 for Sign 1,
    // and Sign -1 turns that back into the first rectangle.
    return {R.Left - Sign * G.LeftSize, R.Top - Sign * G.TopSize, R.Right + Sign * G.RightSize,
            R.Bottom + Sign * G.BottomSize};
}

}  // namespace

// Answers whether the skin and options call for a full border, whether or not it is on the screen
// now; FullLayerBorderShown adds the visibility test.
bool TsfSkinForm::IsFullLayerBorderUsed() const
{
    return FBorderLayer && FBorderLayer->Data() && FBorderLayer->Data()->FullBorder && IsLayerBorderUsed();
}

bool TsfSkinForm::FullLayerBorderShown() const { return IsFullLayerBorderUsed() && FBorderLayer->Visible(); }

void TsfSkinForm::SetWindowState(TWindowState Value)
{
    // FWindowStateInit holds the requested state and FWindowState the one reached. The request is
    // stored before the early return, so a value set during loading or design is kept without
    // moving the form.
    FWindowStateInit = Value;
    if (ComponentState() & (csLoading | csDesigning)) return;
    FWindowStateChanged = true;
    ApplyWindowState(Value);
    // A request that was refused is forgotten.
    FWindowStateInit = FWindowState;
}

// The new state is stored before the form is sized, so SetRollUpState and the code that sizes the
// form already see it. Asking for the current state does nothing and fires no event.
void TsfSkinForm::ApplyWindowState(TWindowState Value)
{
    if (Value == FWindowState) return;
    const TWindowState Old = FWindowState;
    // Minimising the main form minimises the application; the form keeps its state.
    if (!(Value == wsMinimized && FForm == Application->MainForm())) FWindowState = Value;
    switch (Value) {
    case wsNormal:
        // A form rolled up while maximised is rolled down before it is restored. One that was
        // already rolled up before maximising stays rolled up, which is what FRollUpBeforeMaximize
        // remembers.
        if (Old == wsMaximized && FRollUpState && !FRollUpBeforeMaximize) SetRollUpState(false);
        FRollUpBeforeMaximize = false;
        DoRestore();
        break;
    case wsMinimized: DoMinimize(); break;
    case wsMaximized:
        FRollUpBeforeMaximize = FRollUpState;
        DoMaximize();
        break;
    }
}

void TsfSkinForm::DoMinimize()
{
    if (FForm == Application->MainForm() || !FSupportNCArea) {
        // The main form stands on the task bar itself: its border would stay on the desktop.
        if (FSupportNCArea && FBorderLayer && FBorderLayer->Visible()) FBorderLayer->Hide();
        Application->Minimize();
    } else {
        // Saved only when nothing is held yet: a form minimised from the maximised state keeps the
        // normal bounds that DoMaximize stored.
        if (IsNullBounds(OldBoundsRect)) OldBoundsRect = FForm->BoundsRect();
        TPoint P = GetMinimizedPosition();
        if (FullLayerBorderShown()) {
            const TsfLayerBorderGeometry& G = FBorderLayer->Geometry();
            // The place found is meant for the outer left edge, so the form moves right by the
            // left band. With LeftSize 8, BottomSize 8 and RollUpFormHeight 30 it goes 8 to the
            // right and 8 + 30 - 10 = 28 up.
            P.X += G.LeftSize;
            P.Y -= G.BottomSize + FBorderLayer->Data()->RollUpFormHeight - 10;
        }
        FForm->SetBounds(P.X, P.Y, GetMinWidth(), GetMinHeight());
        if (FForm->FormStyle() == fsMDIChild && FWindowStateInit != wsMaximized && Application->MainForm() &&
            Application->MainForm()->HandleAllocated()) {
            const HWND Main = Application->MainForm()->Handle();
            SendMessageW(Main, WM_MDICHILDRESTORED, 0, 0);
            SendMessageW(Main, WM_MDIRESTOREOTHERS, reinterpret_cast<WPARAM>(FForm->Handle()), 0);
        }
    }
    if (OnMinimize) OnMinimize(this);
}

TPoint TsfSkinForm::GetMinimizedPosition()
{
    const bool MDIChild = FForm->FormStyle() == fsMDIChild;
    TRect Area;
    if (MDIChild) {
        // An MDI child is placed in its parent's client coordinates, so the area starts at 0, 0;
        // other forms use screen coordinates.
        const TRect C = MDIClientArea(FForm);
        Area = {0, 0, C.Width(), C.Height()};
    } else {
        GetScreenRect(true, Area);
        // The monitor of the form's window replaces the general screen area as soon as there is a
        // handle to ask with.
        if (FForm->HandleAllocated()) GetMonitorRect(FForm->Handle(), true, Area);
    }
    TCustomForm* Main = Application->MainForm();
    // The callback tells MinimizedPosition whether a place is taken: true when another visible
    // skinned form is minimised with its corner exactly at P.
    return MinimizedPosition(Area, GetMinWidth(), GetMinHeight(), [&](const TPoint& P) {
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            if (F == FForm || !F->Visible()) continue;
            // An MDI child competes only with other MDI children, as their coordinates share one
            // parent. Otherwise the main form is left out, since it is minimised with the
            // application and takes no such place.
            if (MDIChild ? F->FormStyle() != fsMDIChild : F == Main) continue;
            const TsfSkinForm* C = GetSkinForm(F);
            if (C && C->WindowState() == wsMinimized && F->Left() == P.X && F->Top() == P.Y) return true;
        }
        return false;
    });
}

void TsfSkinForm::DoMaximize()
{
    // A body drag under way would move the maximised form on.
    if (!FSupportNCArea) FClientMode->EndFormDrag();
    // When the form is minimised at this point the bounds saved by DoMinimize stay, so its small
    // minimised size is not taken for the normal one.
    if (IsNullBounds(OldBoundsRect)) OldBoundsRect = FForm->BoundsRect();
    if (FForm->FormStyle() == fsMDIChild) {
        // DoRestore starts the timer again.
        StopMouseTimer();
        FindActiveObject(-1, -1, false);
        const TRect C = MDIClientArea(FForm);
        // SetBounds to the same size brings no size change, and the frame would keep its old
        // layout; NudgeWidth forces a new one.
        const bool Same = FForm->Width() == C.Width() && FForm->Height() == C.Height();
        FForm->SetBounds(0, 0, C.Width(), C.Height());
        if (Same) NudgeWidth();
        if (Application->MainForm() && Application->MainForm()->HandleAllocated())
            SendMessageW(Application->MainForm()->Handle(), WM_MDICHILDMAXIMIZED, 0, 0);
    } else {
        TRect Work, Monitor, Primary;
        GetScreenRect(true, Work);
        GetScreenRect(false, Monitor);
        Primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // The values set above serve a form without a handle; with one, the monitor that the form
        // is on decides.
        if (FForm->HandleAllocated()) {
            GetMonitorRect(FForm->Handle(), true, Work);
            GetMonitorRect(FForm->Handle(), false, Monitor);
        }
        TRect A = MaximizedArea(Work, Monitor, Primary, MaximizeOnFullScreen);
        // A full border stays on the screen around the form.
        if (FullLayerBorderShown()) A = ByBorder(A, FBorderLayer->Geometry(), -1);
        // With an area of 0, 0, 1920, 1040 and a full border of 8 on the four sides, the form gets
        // position 8, 8 and size 1904 by 1024, so the border's outer edge meets the area's edge.
        FForm->SetBounds(A.Left, A.Top, A.Width(), A.Height());
    }
    // A maximised form cannot be sized from its corner.
    if (FStatusBar && FStatusBar->SizeGrip()) FStatusBar->SetShowGrip(false);
    // Only a full border has a place around a maximised form.
    if (FBorderLayer && FBorderLayer->Visible() && !IsFullLayerBorderUsed()) FBorderLayer->Hide();
    if (OnMaximize) OnMaximize(this);
}

void TsfSkinForm::DoRestore()
{
    // Both values are taken before anything below shows the border or moves the form: Before tells
    // later whether the size really changed, and BorderHidden whether the border has to be brought
    // back.
    const TRect Before = FForm->BoundsRect();
    const bool BorderHidden = IsLayerBorderUsed() && !(FBorderLayer && FBorderLayer->Visible());
    if (FSupportNCArea) {
        MaxRollUpState = false;
        if (BorderHidden && FBorderLayer) FBorderLayer->ShowWithForm();
        if (FStartShow && !IsNullBounds(OldBoundsRect)) {
            // First shown maximised: the saved size goes where the form would have been placed.
            FStartShow = false;
            const TPoint P = GetPositionInMonitor(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(),
                                                  OldBoundsRect.Height());
            FForm->SetBounds(P.X, P.Y, OldBoundsRect.Width(), OldBoundsRect.Height());
        } else if (!IsNullBounds(OldBoundsRect)) {
            // The border is given the coming bounds before the form moves there. This call takes
            // the height before the width, unlike FForm->SetBounds just after it.
            if (FBorderLayer && FBorderLayer->Visible())
                FBorderLayer->SetBoundsWithForm3(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Height(),
                                                 OldBoundsRect.Width());
            FForm->SetBounds(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(), OldBoundsRect.Height());
        }
        StartMouseTimer();
        const TRect Now = FForm->BoundsRect();
        // When just the position changed, or nothing did, no size change reaches the frame, so a
        // new layout is forced.
        if (Now.Width() == Before.Width() && Now.Height() == Before.Height()) NudgeWidth();
        if (FForm->HandleAllocated()) RedrawWindow(FForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        if (FForm->FormStyle() == fsMDIChild && FWindowStateInit != wsMaximized && Application->MainForm() &&
            Application->MainForm()->HandleAllocated()) {
            const HWND Main = Application->MainForm()->Handle();
            SendMessageW(Main, WM_MDICHILDRESTORED, 0, 0);
            SendMessageW(Main, WM_MDIRESTOREALL, 0, 0);
        }
    } else {
        if (BorderHidden && FBorderLayer) FBorderLayer->ShowWithForm();
        if (!IsNullBounds(OldBoundsRect))
            FForm->SetBounds(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(), OldBoundsRect.Height());
        StartMouseTimer();
    }
    // Cleared after both branches have read it, so the next minimise or maximise saves fresh
    // bounds.
    OldBoundsRect = {};
    if (FStatusBar && FStatusBar->SizeGrip()) FStatusBar->SetShowGrip(true);
    if (OnRestore) OnRestore(this);
}

// The tests come before any field is written, so a refused call changes nothing and fires no
// event. Once past them OnChangeRollUpState fires even when the value is the same as before.
void TsfSkinForm::SetRollUpState(bool Value)
{
    if (!FSkinSupport && !FSupportNCArea) return;
    if (!(FBorderIcons & sfbiRollUp)) return;
    // A form that was rolled up before it was maximised cannot change its roll-up state until it
    // leaves the maximised state; MaxRollUpState is true only for a roll-up made while maximised.
    if (FRollUpState && FWindowState == wsMaximized && !MaxRollUpState) return;
    if (FWindowState == wsMinimized) return;
    if (FWindowStateInit == wsMaximized) MaxRollUpState = Value;
    const bool Was = FRollUpState;
    FRollUpState = Value;
    if (FSupportNCArea) {
        if (Value == Was) {
            // nothing to size
        } else if (Value) {
            // The height must be saved before RollUpNC shrinks the form, because RollDownNC and
            // GetUnrolledHeight rely on it.
            OldHeight = FForm->Height();
            RollUpNC();
        } else if (ClientHeight != 0) {
            // A client height set on the component wins over the saved height.
            FForm->SetClientHeight(ClientHeight);
        } else {
            RollDownNC();
        }
    } else if (FSD && FSD->FRollUpPicture.Width > 0 && Value != Was) {
        if (Value) {
            OldHeight = FForm->Height();
            FClientMode->RollUpClient();
        } else {
            FClientMode->RollDownClient();
        }
    } else if (!FSD || FSD->FRollUpPicture.Width <= 0) {
        // The client-area roll-up needs the skin's roll-up picture.
        FRollUpState = false;
    }
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TsfSkinForm::RollUpNC()
{
    // A form already at that height would not move: the full border then
    // would not learn that it now frames a rolled-up form.
    if (FullLayerBorderShown() && FForm->Height() == GetMinHeight()) {
        // With a minimum height of 30 and the form at 30, it goes to 31 and back to 30, which is a
        // real size change. OldHeight is read again in between, so a later roll down returns to
        // 31.
        FForm->SetHeight(GetMinHeight() + 1);
        OldHeight = FForm->Height();
    }
    FForm->SetHeight(GetMinHeight());
}

void TsfSkinForm::RollDownNC() { FForm->SetHeight(OldHeight); }

// While the form is rolled up its own height is the small one, so the height saved by
// SetRollUpState is given.
Integer TsfSkinForm::GetUnrolledHeight() const { return FRollUpState ? OldHeight : FForm->Height(); }

void TsfSkinForm::CaptionDblClick()
{
    // ActiveObject is -1 when no object is active, and the upper test guards against an index
    // beyond the current list.
    if (ActiveObject < 0 || ActiveObject >= static_cast<Integer>(ObjectList.size())) return;
    if (ObjectList[static_cast<size_t>(ActiveObject)]->Kind != TsfFrameObjectKind::Caption || !NCDraggAble) return;
    // Rolling down comes first, so a rolled-up form needs one double click to open and another to
    // change its window state. A form that cannot be sized rolls up instead.
    if (FRollUpState) SetRollUpState(false);
    else if (Sizeable) SetWindowState(FWindowStateInit == wsNormal ? wsMaximized : wsNormal);
    else SetRollUpState(true);
}

void TsfSkinForm::NCCaptionDblClick()
{
    // A sizeable form changes its window state; every other double click
    // rolls the form up or down (nothing without the roll-up icon).
    if (Sizeable && FWindowStateInit == wsMinimized) SetWindowState(wsNormal);
    else if (Sizeable && FWindowStateInit != wsMaximized && !FRollUpState && (FBorderIcons & sfbiMaximize))
        SetWindowState(wsMaximized);
    else if (Sizeable && FWindowStateInit == wsMaximized && !(FRollUpState && MaxRollUpState))
        SetWindowState(wsNormal);
    else SetRollUpState(!FRollUpState);
}

// ALeft and ATop carry the proposed position in and the snapped one out. The height comes before
// the width in the parameters.
void TsfSkinForm::MagneticMove(Integer& ALeft, Integer& ATop, Integer AHeight, Integer AWidth)
{
    TRect A;
    if (FForm->FormStyle() == fsMDIChild) {
        A = MDIClientArea(FForm);
        // The cursor and the dragged position are in screen coordinates, so the MDI client area is
        // moved there too.
        POINT O{0, 0};
        if (FForm->HandleAllocated()) ClientToScreen(GetParent(FForm->Handle()), &O);
        A = {A.Left + O.x, A.Top + O.y, A.Right + O.x, A.Bottom + O.y};
    } else {
        GetScreenRect(true, A);
        if (FForm->HandleAllocated()) GetMonitorRect(FForm->Handle(), true, A);
    }
    POINT C{};
    GetCursorPos(&C);
    // A shown layered border is what meets the edges.
    TRect F{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
    const bool Bordered = FBorderLayer && FBorderLayer->Visible();
    if (Bordered) F = ByBorder(F, FBorderLayer->Geometry(), 1);
    Integer L = F.Left, T = F.Top;
    // The magnet works on its own copy of the mouse-down point, which is handed in before the move
    // and taken back afterwards, as Move may shift it when the form snaps.
    FMagnet.SnapPoint = FOnMouseDownCoord;
    FMagnet.Move(A, MagneticSize, {C.x, C.y}, L, T, F.Height(), F.Width());
    FOnMouseDownCoord = FMagnet.SnapPoint;
    // Turns the snapped outer corner back into the form's. With a left band of 8 and ALeft 13 the
    // outer edge is at 5; if Move sets L to 0, the form gets 0 + 13 - 5 = 8.
    ALeft = L + ALeft - F.Left;
    ATop = T + ATop - F.Top;
}

// Called before a border change, with RestoreLayerBorderBounds after it. FOldFullBorder is 1 only
// when FOldFormBounds holds the outer rectangle of a shown full border; with 0 the restore does
// nothing.
void TsfSkinForm::SaveLayerBorderBounds()
{
    FOldFormBounds = FForm->BoundsRect();
    FOldFullBorder = 0;
    // Shown is what counts: the option that makes it used may have just been switched off.
    if (!FBorderLayer || !FBorderLayer->Visible() || !FBorderLayer->FullBorder()) return;
    FOldFormBounds = ByBorder(FOldFormBounds, FBorderLayer->Geometry(), 1);
    FOldFullBorder = 1;
}

void TsfSkinForm::RestoreLayerBorderBounds()
{
    // The mark is cleared at once, so one save is used for one restore.
    if (FOldFullBorder != 1) return;
    FOldFullBorder = 0;
    const TRect& B = FOldFormBounds;
    if (FullLayerBorderShown()) {
        // The outer rectangle stays in place while the new border's sizes are taken off. An outer
        // left edge of 92 saved with a band of 8 gives a form at 102 when the new band is 10.
        const TRect R = ByBorder(B, FBorderLayer->Geometry(), -1);
        FForm->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    } else {
        // Without a full border the form fills the former outer rectangle, but a rolled-up form
        // keeps its minimum height.
        FForm->SetBounds(B.Left, B.Top, B.Width(), FRollUpState ? GetMinHeight() : B.Height());
    }
}

void TsfSkinForm::CheckAppLayeredBorders()
{
    if (FForm != Application->MainForm() || !FSkinSupport || !FSD || !FSD->ShowLayeredBorders() ||
        !IsLayerBorderUsed())
        return;
    // The forms are collected before the first Show, so whatever Show does to the Screen's list
    // cannot disturb the walk.
    std::vector<TCustomForm*> Others;
    for (Integer I = 0; I < Screen->FormCount(); ++I) {
        TCustomForm* F = Screen->Forms(I);
        if (F == FForm || !F->Visible() || F->FormStyle() == fsStayOnTop || F->FormStyle() == fsMDIChild) continue;
        Others.push_back(F);
    }
    if (Others.empty()) return;
    for (TCustomForm* F : Others) F->Show();
    // The main form is shown last, after the others, so that they do not end up in front of it.
    if (FForm->Visible()) FForm->Show();
}

void TsfSkinForm::Move(Integer AX, Integer AY)
{
    // The position asked for is the outer frame's when a layered border is shown.
    if (IsLayerBorderUsed() && FBorderLayer && FBorderLayer->Visible()) {
        // With a left band of 8, a request for 100 puts the form at 108 and the border's outer
        // edge at 100.
        AX += FBorderLayer->Geometry().LeftSize;
        AY += FBorderLayer->Geometry().TopSize;
    }
    FForm->SetBounds(AX, AY, FForm->Width(), FForm->Height());
}

void TsfSkinForm::SetBounds(Integer AX, Integer AY, Integer AWidth, Integer AHeight)
{
    TRect R{AX, AY, AX + AWidth, AY + AHeight};
    // Position and size both describe the outer frame here. With bands of 8, a request for 100,
    // 100 and 400 by 300 puts the form at 108, 108 with 384 by 284.
    if (IsLayerBorderUsed() && FBorderLayer && FBorderLayer->Visible()) R = ByBorder(R, FBorderLayer->Geometry(), -1);
    FForm->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}
