// The window states of a skinned form: the component maximises, minimises,
// restores and rolls up the form itself (the platform's own states would
// draw the platform's frame), and snaps a dragged form to its area's edges.
#include <windows.h>

#include "framework/controls/win/Messages.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/win/SkinFormAlpha.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinFormObjects.h"
#include "skin/frame/win/SkinFormPeer.h"
#include "skin/frame/win/SkinFormMessageTable.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFMessages.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// All four edges at zero is the mark for no saved bounds. DoRestore writes it to OldBoundsRect,
// and DoMinimize and DoMaximize save the form's bounds only while it is there. A form at (0, 0)
// sized 800 x 600 is not taken for it, since Right and Bottom are not zero.
bool IsNullBounds(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }

// The client rectangle of an MDI child's parent (the MDI client window).
TRect MDIClientArea(TCustomForm* Form)
{
    // Stays all zero when the form has no window yet, so the caller gets an empty area.
    RECT R{};
    if (Form->HandleAllocated()) GetClientRect(GetParent(Form->Handle()), &R);
    return {R.left, R.top, R.right, R.bottom};
}

}  // namespace

// FApplied takes the new state before the switch runs, because SetRollUpState reads it: with the
// form still marked maximised, a roll-up whose MaxRollUpState is off could not be undone there.
void TsfFormWindowStates::ApplyWindowState(TWindowState Value)
{
    // A minimised main form leaves FApplied as it was, so a second request to minimise it passes
    // this test and minimises the application again.
    if (Value == FApplied) return;
    const TWindowState Old = FApplied;
    // Minimising the main form minimises the application; the form keeps its state.
    if (!(Value == wsMinimized && FHost.Form() == Application->MainForm())) FApplied = Value;
    switch (Value) {
    case wsNormal:
        // A roll-up made while maximised ends with that state, one made before it survives the
        // restore. The form is unrolled first, so that DoRestore's saved bounds have the last word
        // on the height.
        if (Old == wsMaximized && FRollUpState && !FRollUpBeforeMaximize) SetRollUpState(false);
        FRollUpBeforeMaximize = false;
        DoRestore();
        break;
    case wsMinimized: DoMinimize(); break;
    case wsMaximized:
        // Read before DoMaximize, so a later restore can tell which of the two states the roll-up
        // belongs to.
        FRollUpBeforeMaximize = FRollUpState;
        DoMaximize();
        break;
    }
}

// Either minimises the whole application or shrinks the form to its minimum size and parks it in a
// free place. The second way only calls SetBounds, so the platform does not see the form as
// iconic.
void TsfFormWindowStates::DoMinimize()
{
    if (FHost.Form() == Application->MainForm() || !FHost.SupportNCArea()) {
        // The main form stands on the task bar itself: its border would stay on the desktop.
        if (FHost.SupportNCArea() && FHost.LayerBorder().Shown()) FHost.LayerBorder().Border()->Hide();
        Application->Minimize();
    } else {
        // Bounds already saved are kept: a form that goes from maximised to minimised still comes
        // back to its normal bounds, not to the maximised ones.
        if (IsNullBounds(OldBoundsRect)) OldBoundsRect = FHost.Form()->BoundsRect();
        TPoint P = GetMinimizedPosition();
        if (FHost.LayerBorder().FullShown()) {
            const TsfLayerBorderGeometry& G = FHost.LayerBorder().Border()->Geometry();
            // Makes room for the border around the parked form. With LeftSize 4, BottomSize 4 and
            // RollUpFormHeight 24 the form goes 4 to the right and 4 + 24 - 10 = 18 up.
            P.X += G.LeftSize;
            P.Y -= G.BottomSize + FHost.LayerBorder().Border()->Data()->RollUpFormHeight - 10;
        }
        FHost.Form()->SetBounds(P.X, P.Y, FHost.GetMinWidth(), FHost.GetMinHeight());
        // The main form hears of it only when the child is not on its way to maximised.
        // SendMessageW waits for the answer, so both messages are handled before NotifyMinimize
        // runs.
        if (FHost.Form()->FormStyle() == fsMDIChild && FRequested != wsMaximized && Application->MainForm() &&
            Application->MainForm()->HandleAllocated()) {
            const HWND Main = Application->MainForm()->Handle();
            SendMessageW(Main, WM_MDICHILDRESTORED, 0, 0);
            SendMessageW(Main, WM_MDIRESTOREOTHERS, reinterpret_cast<WPARAM>(FHost.Form()->Handle()), 0);
        }
    }
    FHost.NotifyMinimize();
}

// MinimizedPosition works out the place from the area and the minimum size. The function passed to
// it tells whether another minimised skinned form already has its corner at a given point.
TPoint TsfFormWindowStates::GetMinimizedPosition()
{
    const bool MDIChild = FHost.Form()->FormStyle() == fsMDIChild;
    TRect Area;
    if (MDIChild) {
        const TRect C = MDIClientArea(FHost.Form());
        // A child's Left and Top count from the MDI client window, so the area starts at (0, 0)
        // and not at a screen point.
        Area = {0, 0, C.Width(), C.Height()};
    } else {
        // The screen's area stands in until the form has a window whose monitor can be asked for.
        GetScreenRect(true, Area);
        if (FHost.Form()->HandleAllocated()) GetMonitorRect(FHost.Form()->Handle(), true, Area);
    }
    TCustomForm* Main = Application->MainForm();
    return MinimizedPosition(Area, FHost.GetMinWidth(), FHost.GetMinHeight(), [&](const TPoint& P) {
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            if (F == FHost.Form() || !F->Visible()) continue;
            // MDI children compete for places only with each other. For another form the main form
            // is passed over, as its minimising goes through the application and takes no place
            // here.
            if (MDIChild ? F->FormStyle() != fsMDIChild : F == Main) continue;
            // A form without a skin peer is never counted as holding a place.
            const TsfSkinFormPeer* C = SkinFormPeerOf(F);
            if (C && C->WindowState() == wsMinimized && F->Left() == P.X && F->Top() == P.Y) return true;
        }
        return false;
    });
}

void TsfFormWindowStates::DoMaximize()
{
    // A body drag under way would move the maximised form on.
    if (!FHost.SupportNCArea()) FHost.ClientMode().EndFormDrag();
    // Kept when already set, as in DoMinimize, so going from minimised to maximised does not lose
    // the normal bounds.
    if (IsNullBounds(OldBoundsRect)) OldBoundsRect = FHost.Form()->BoundsRect();
    if (FHost.Form()->FormStyle() == fsMDIChild) {
        // The child's new bounds leave the old hover state meaningless: tracking stops and (-1,
        // -1) makes no frame object active. DoRestore starts the timer again.
        FHost.Objects().StopMouseTimer();
        FHost.Objects().FindActiveObject(-1, -1, false);
        const TRect C = MDIClientArea(FHost.Form());
        // Must be read before SetBounds. A child already as large as the MDI client area does not
        // change its size there, so NudgeWidth has to bring about the size change that lays out
        // the frame.
        const bool Same = FHost.Form()->Width() == C.Width() && FHost.Form()->Height() == C.Height();
        FHost.Form()->SetBounds(0, 0, C.Width(), C.Height());
        if (Same) FHost.NudgeWidth();
        if (Application->MainForm() && Application->MainForm()->HandleAllocated())
            SendMessageW(Application->MainForm()->Handle(), WM_MDICHILDMAXIMIZED, 0, 0);
    } else {
        // Work is the area without the task bar, Monitor the whole monitor and Primary the primary
        // screen from its origin. The first two start from the screen and are replaced by those of
        // the form's own monitor once it has a window.
        TRect Work, Monitor, Primary;
        GetScreenRect(true, Work);
        GetScreenRect(false, Monitor);
        Primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (FHost.Form()->HandleAllocated()) {
            GetMonitorRect(FHost.Form()->Handle(), true, Work);
            GetMonitorRect(FHost.Form()->Handle(), false, Monitor);
        }
        TRect A = MaximizedArea(Work, Monitor, Primary, FHost.MaximizeOnFullScreen());
        // A full border stays on the screen around the form.
        if (FHost.LayerBorder().FullShown()) A = FHost.LayerBorder().Border()->Geometry().Shrunk(A);
        FHost.Form()->SetBounds(A.Left, A.Top, A.Width(), A.Height());
    }
    // As for the restore: a child that does not repaint itself when it
    // grows (a tree) would keep pixels nobody painted where it had none.
    if (FHost.Form()->HandleAllocated())
        RedrawWindow(FHost.Form()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    // A maximised form cannot be sized from its corner.
    if (FHost.StatusBar() && FHost.StatusBar()->SizeGrip()) FHost.StatusBar()->SetShowGrip(false);
    // Only a full border has a place around a maximised form.
    if (FHost.LayerBorder().Shown() && !FHost.LayerBorder().IsFullUsed()) FHost.LayerBorder().Border()->Hide();
    // Told last, when the bounds, the size grip and the border already match the maximised state.
    FHost.NotifyMaximize();
}

// Puts the form back to OldBoundsRect and then forgets it. With no saved bounds the form stays
// where it is, but the border, the timer, the grip and the notification are still dealt with.
void TsfFormWindowStates::DoRestore()
{
    // Kept to find out further down whether the restore changed the size at all.
    const TRect Before = FHost.Form()->BoundsRect();
    // Read before the border is shown again, since showing it changes the answer. DoMinimize and
    // DoMaximize are where it may have been hidden.
    const bool BorderHidden = FHost.LayerBorder().IsUsed() && !FHost.LayerBorder().Shown();
    if (FHost.SupportNCArea()) {
        MaxRollUpState = false;
        if (BorderHidden && FHost.LayerBorder().Border()) FHost.LayerBorder().Border()->ShowWithForm();
        if (StartShow && !IsNullBounds(OldBoundsRect)) {
            // First shown maximised: the saved size goes where the form would have been placed.
            StartShow = false;
            // Only the place is worked out anew here. The width and height are the saved ones.
            const TPoint P = FHost.GetPositionInMonitor(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(),
                                                  OldBoundsRect.Height());
            FHost.Form()->SetBounds(P.X, P.Y, OldBoundsRect.Width(), OldBoundsRect.Height());
        } else if (!IsNullBounds(OldBoundsRect)) {
            // The border is given the new bounds ahead of the form. Note the argument order of
            // this call: height comes before width, unlike SetBounds.
            if (FHost.LayerBorder().Shown())
                FHost.LayerBorder().Border()->SetBoundsWithForm3(OldBoundsRect.Left, OldBoundsRect.Top,
                                                                  OldBoundsRect.Height(), OldBoundsRect.Width());
            FHost.Form()->SetBounds(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(), OldBoundsRect.Height());
        }
        FHost.Objects().StartMouseTimer();
        const TRect Now = FHost.Form()->BoundsRect();
        // If the form was maximised at 800 x 600 and its saved size is also 800 x 600, no size
        // change would reach SizeChanged, so one is brought about.
        if (Now.Width() == Before.Width() && Now.Height() == Before.Height()) FHost.NudgeWidth();
        if (FHost.Form()->HandleAllocated())
            RedrawWindow(FHost.Form()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        // The counterpart of the messages in DoMinimize. They are held back when the form passes
        // through this state on its way to maximised.
        if (FHost.Form()->FormStyle() == fsMDIChild && FRequested != wsMaximized && Application->MainForm() &&
            Application->MainForm()->HandleAllocated()) {
            const HWND Main = Application->MainForm()->Handle();
            SendMessageW(Main, WM_MDICHILDRESTORED, 0, 0);
            SendMessageW(Main, WM_MDIRESTOREALL, 0, 0);
        }
    } else {
        if (BorderHidden && FHost.LayerBorder().Border()) FHost.LayerBorder().Border()->ShowWithForm();
        if (!IsNullBounds(OldBoundsRect))
            FHost.Form()->SetBounds(OldBoundsRect.Left, OldBoundsRect.Top, OldBoundsRect.Width(), OldBoundsRect.Height());
        FHost.Objects().StartMouseTimer();
    }
    // Cleared after the last use, so the next minimise or maximise saves fresh bounds. Left in
    // place, it would send the form back to an outdated position.
    OldBoundsRect = {};
    if (FHost.StatusBar() && FHost.StatusBar()->SizeGrip()) FHost.StatusBar()->SetShowGrip(true);
    FHost.NotifyRestore();
}

// Refuses without a word when neither skin nor non-client support is on, when the form has no
// roll-up icon, or when it is minimised. Otherwise it sizes the form by the mode it is in and
// notifies, even if the state was already the one asked for.
void TsfFormWindowStates::SetRollUpState(bool Value)
{
    if (!FHost.SkinSupport() && !FHost.SupportNCArea()) return;
    if (!(FHost.BorderIcons() & sfbiRollUp)) return;
    // A form rolled up first and maximised afterwards has MaxRollUpState off and stays rolled up
    // until it leaves the maximised state. One rolled up while maximised may be unrolled in place.
    if (FRollUpState && FApplied == wsMaximized && !MaxRollUpState) return;
    if (FApplied == wsMinimized) return;
    if (FRequested == wsMaximized) MaxRollUpState = Value;
    const bool Was = FRollUpState;
    // Set before the form is sized, because the size message arrives during SetHeight and
    // SizeChanged skips the client-mode layout while RollUpState is true.
    FRollUpState = Value;
    if (FHost.SupportNCArea()) {
        if (Value == Was) {
            // nothing to size
        } else if (Value) {
            // Must be read before RollUpNC shrinks the form, as RollDownNC and GetUnrolledHeight
            // rely on it.
            OldHeight = FHost.Form()->Height();
            RollUpNC();
        } else if (FHost.ClientHeight() != 0) {
            // A client height given in the form file wins over the height saved at roll-up.
            FHost.Form()->SetClientHeight(FHost.ClientHeight());
        } else {
            RollDownNC();
        }
    } else if (FHost.SkinData() && FHost.SkinData()->FRollUpPicture.Width > 0 && Value != Was) {
        if (Value) {
            OldHeight = FHost.Form()->Height();
            FHost.ClientMode().RollUpClient();
        } else {
            FHost.ClientMode().RollDownClient();
        }
    } else if (!FHost.SkinData() || FHost.SkinData()->FRollUpPicture.Width <= 0) {
        // The client-area roll-up needs the skin's roll-up picture.
        FRollUpState = false;
    }
    FHost.NotifyRollUpChange();
}

void TsfFormWindowStates::RollUpNC()
{
    // A form already at that height would not move: the full border then
    // would not learn that it now frames a rolled-up form.
    if (FHost.LayerBorder().FullShown() && FHost.Form()->Height() == FHost.GetMinHeight()) {
        // With a minimum height of 30, a form of 30 goes to 31 and then back to 30, which gives
        // the border a real change. OldHeight becomes 31, so unrolling changes the height too.
        FHost.Form()->SetHeight(FHost.GetMinHeight() + 1);
        OldHeight = FHost.Form()->Height();
    }
    FHost.Form()->SetHeight(FHost.GetMinHeight());
}

void TsfFormWindowStates::RollDownNC() { FHost.Form()->SetHeight(OldHeight); }

Integer TsfFormWindowStates::GetUnrolledHeight() const { return FRollUpState ? OldHeight : FHost.Form()->Height(); }

// Acts only on an active object of the Caption kind. A rolled-up form is unrolled first, whatever
// its window state. Otherwise a sizeable form switches between normal and maximised, and one of
// fixed size rolls up.
void TsfFormWindowStates::CaptionDblClick()
{
    // ActiveObject is -1 when the mouse is over no object, so it is checked before it serves as an
    // index.
    if (FHost.Objects().ActiveObject < 0 || FHost.Objects().ActiveObject >= static_cast<Integer>(FHost.Objects().ObjectList.size())) return;
    if (FHost.Objects().ObjectList[static_cast<size_t>(FHost.Objects().ActiveObject)]->Kind != TsfFrameObjectKind::Caption || !FHost.NCDraggAble()) return;
    if (FRollUpState) SetRollUpState(false);
    else if (FHost.Sizeable()) FHost.SetWindowState(FRequested == wsNormal ? wsMaximized : wsNormal);
    else SetRollUpState(true);
}

void TsfFormWindowStates::NCCaptionDblClick()
{
    // A minimised main form is the application minimised (its requested state
    // is not): a double click on it brings back the bounds it had, as the
    // platform does, instead of maximising it.
    const bool Iconic = FHost.Form()->HandleAllocated() && IsIconic(FHost.Form()->Handle());
    // Two signs are needed: the flag was noted when the message came, and the platform may have
    // restored the form since. In that case nothing is left to do but to use up the click.
    if (FDblClickOnIconic || Iconic) {
        FDblClickOnIconic = false;
        if (Iconic) ShowWindow(FHost.Form()->Handle(), SW_RESTORE);
        return;
    }
    // A sizeable form changes its window state; every other double click
    // rolls the form up or down (nothing without the roll-up icon).
    if (FHost.Sizeable() && FRequested == wsMinimized) FHost.SetWindowState(wsNormal);
    else if (FHost.Sizeable() && FRequested != wsMaximized && !FRollUpState && (FHost.BorderIcons() & sfbiMaximize))
        FHost.SetWindowState(wsMaximized);
    else if (FHost.Sizeable() && FRequested == wsMaximized && !(FRollUpState && MaxRollUpState))
        FHost.SetWindowState(wsNormal);
    else SetRollUpState(!FRollUpState);
}

void TsfFormWindowStates::NotePressPoint()
{
    POINT Cursor{};
    GetCursorPos(&Cursor);
    FOnMouseDownCoord = {Cursor.x, Cursor.y};
}

// Works in screen coordinates and changes ALeft and ATop in place. The height comes before the
// width in the parameters, here and in FMagnet.Move.
void TsfFormWindowStates::MagneticMove(Integer& ALeft, Integer& ATop, Integer AHeight, Integer AWidth)
{
    TRect A;
    if (FHost.Form()->FormStyle() == fsMDIChild) {
        A = MDIClientArea(FHost.Form());
        POINT O{0, 0};
        // Shifts the MDI client area to its place on the screen: a 600 x 400 area whose corner is
        // at (10, 80) becomes (10, 80, 610, 480).
        if (FHost.Form()->HandleAllocated()) ClientToScreen(GetParent(FHost.Form()->Handle()), &O);
        A = {A.Left + O.x, A.Top + O.y, A.Right + O.x, A.Bottom + O.y};
    } else {
        GetScreenRect(true, A);
        if (FHost.Form()->HandleAllocated()) GetMonitorRect(FHost.Form()->Handle(), true, A);
    }
    POINT C{};
    GetCursorPos(&C);
    // A shown layered border is what meets the edges.
    TRect F{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
    const bool Bordered = FHost.LayerBorder().Shown();
    if (Bordered) F = FHost.LayerBorder().Border()->Geometry().Grown(F);
    Integer L = F.Left, T = F.Top;
    // The snap point goes in and comes back, perhaps changed, so each step of a drag goes on from
    // the one before.
    FMagnet.SnapPoint = FOnMouseDownCoord;
    FMagnet.Move(A, FHost.MagneticSize(), {C.x, C.y}, L, T, F.Height(), F.Width());
    FOnMouseDownCoord = FMagnet.SnapPoint;
    // Takes the border's share off again. With a border of 4 on the left, ALeft 100 gives F.Left
    // 96. If the border snaps to L = 0, the form goes to 0 + 100 - 96 = 4.
    ALeft = L + ALeft - F.Left;
    ATop = T + ATop - F.Top;
}

// ---------------------------------------------------------------------------
// The size and move messages

std::optional<bool> TsfFormWindowStates::BeforeForm(TMessage& Message)
{
    // The part takes only the messages that have a row here. A handler answers false when it has
    // already run the form's own procedure through CallOld, and true when that procedure has still
    // to run.
    static constexpr TsfMessageRow<TAnswer (TsfFormWindowStates::*)(TMessage&)> Rows[] = {
        {WM_SIZE, &TsfFormWindowStates::WMSize},
        {WM_SIZING, &TsfFormWindowStates::WMSizing},
        {WM_MOVING, &TsfFormWindowStates::WMMoving},
        {WM_ENTERSIZEMOVE, &TsfFormWindowStates::WMEnterSizeMove},
        {WM_EXITSIZEMOVE, &TsfFormWindowStates::WMExitSizeMove},
        {WM_GETMINMAXINFO, &TsfFormWindowStates::WMGetMinMaxInfo},
        {WM_DISPLAYCHANGE, &TsfFormWindowStates::WMDisplayChange},
        {WM_NCLBUTTONDOWN, &TsfFormWindowStates::WMNCLButtonDown},
        {WM_NCLBUTTONDBLCLK, &TsfFormWindowStates::WMNCLButtonDblClk},
    };
    return AnswerMessage(*this, Rows, Message);
}

// FSizeMove ends with the loop, while FPressRanLoop stays set until it is taken here or a new
// non-client press clears it. Both are cleared, so a second call answers false.
bool TsfFormWindowStates::TakeLoopPress()
{
    if (!FSizeMove && !FPressRanLoop) return false;
    FSizeMove = FPressRanLoop = false;
    return true;
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMSize(TMessage& Message)
{
    // Both ways through SizeChanged call the form's own procedure, so the answer is false to keep
    // it from running twice.
    SizeChanged(Message);
    return false;
}

void TsfFormWindowStates::SizeChanged(TMessage& Message)
{
    TCustomForm* Form = FHost.Form();
    TsfFrameGeometry& G = FHost.Geometry();
    // The logo sits in the middle of the client area: a new size moves it.
    const auto ShowLogo = [&] {
        if (FHost.SupportNCArea() && !FHost.LogoBitMap()->Empty() && Form->FormStyle() != fsMDIForm) Form->Invalidate();
    };
    // While an edge is dragged with full windows, SizeStep has already laid out the frame for this
    // size, so only the logo and the form's own handling are left.
    if (FSizeMove && FFullDrag) {
        ShowLogo();
        FHost.CallOld(Message);
        return;
    }
    FHost.CallOld(Message);
    // Checked after the form's own handling, since the window is asked for its bounds next.
    if (!Form->HandleAllocated()) return;
    const TRect B = SkinFormWindowBounds(Form->Handle());
    // Compared with the size last stored in the geometry, not with the form's previous bounds. A
    // size already laid out therefore does not count as new.
    const bool Resized = B.Width() != G.FormWidth || B.Height() != G.FormHeight;
    G.FormWidth = B.Width();
    G.FormHeight = B.Height();
    FMagnet.Clear();
    if (FHost.SkinSupport() && FHost.SupportNCArea()) {
        if (FHost.SkinData() && FHost.GetSkinnableForm() && B.Width() >= FHost.GetMinWidth() &&
            B.Height() >= FHost.GetMinHeight()) {
            // A size set from code (not by dragging an edge) moves the frame's
            // parts and the window region along with it, so the window is not
            // left clipped to its old size.
            if (FWindowStateChanged || Resized) {
                // Set only for a real size change. When just the window state changed, the layout
                // runs with the flag off.
                FInSizeStep = Resized;
                auto Done = ScopeExit([&] { FInSizeStep = false; });
                FHost.UpdateFrameLayout(true);
            }
            // Not reached for a size below the minimum, so the mark waits for the next WM_SIZE
            // that is large enough.
            FWindowStateChanged = false;
        }
    } else if (FHost.SkinSupport() && !RollUpState()) {
        // A skin that cannot stretch is laid out only at exactly the picture's size. For a 300 x
        // 200 picture, setting the width first gives 300 x 150 and is passed over, and the height
        // then gives 300 x 200 and is laid out.
        if (G.HasSkinFrameGeometry() ||
            (Form->ClientWidth() == G.PictureWidth() && Form->ClientHeight() == G.PictureHeight()))
            FHost.UpdateFrameLayout(G.HasSkinFrameGeometry());
    } else if (FHost.SupportNCArea()) {
        // Without a skin there are no frame parts to move, only the region. The 1 in WM_NCPAINT
        // asks for the whole frame to be painted.
        if (Resized) FHost.SetFormRegion(true);
        SendMessageW(Form->Handle(), WM_NCPAINT, 1, 0);
    }
    const TsfFormAlpha& A = FHost.Alpha();
    if (A.AlphaBlend() && A.AlphaBlendValue() < 255 && IsWindows2000OrLater() && FHost.SupportNCArea()) {
        SendMessageW(Form->Handle(), WM_NCPAINT, 1, 0);
        Form->Invalidate();
    }
    ShowLogo();
}

// Outside a loop that drags full windows the message goes on to the form untouched, and the layout
// waits for WM_SIZE.
TsfFormWindowStates::TAnswer TsfFormWindowStates::WMSizing(TMessage& Message)
{
    if (!(FSizeMove && FFullDrag)) return true;
    SizeStep(Message);
    return false;
}

void TsfFormWindowStates::SizeStep(TMessage& Message)
{
    TCustomForm* Form = FHost.Form();
    // Tells WMExitSizeMove that the loop sized the form and did not just move it.
    FSizing = true;
    FMagnet.Clear();
    FHost.CallOld(Message);
    // Read after CallOld, because the form's own handler may have altered the proposed rectangle.
    const auto* R = reinterpret_cast<const RECT*>(Message.LParam);
    // A proposed width of 90 with a minimum of 120 is laid out as 120.
    const Integer W = IntMax(R->right - R->left, FHost.GetMinWidth());
    const Integer H = IntMax(R->bottom - R->top, FHost.GetMinHeight());
    // The window still has its old size at this point, so comparing it with W and H shows whether
    // the step changes anything.
    const TRect Now = SkinFormWindowBounds(Form->Handle());
    FHost.Geometry().FormWidth = W;
    FHost.Geometry().FormHeight = H;
    TsfSkinData* SD = FHost.SkinData();
    if (!SD || (SD->Empty && FHost.GetSkinnableForm() && FHost.SupportNCArea())) {
        FHost.SetFormRegion(true);
    } else if (FHost.SupportNCArea() && FHost.GetSkinnableForm() && Now.Width() >= FHost.GetMinWidth() &&
               Now.Height() >= FHost.GetMinHeight() && (Now.Width() != W || Now.Height() != H)) {
        // The frame and the region for the new size before the window takes it
        // (and repaints what the size step changed).
        FInSizeStep = true;
        auto Done = ScopeExit([&] { FInSizeStep = false; });
        FHost.UpdateFrameLayout(true);
    }
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMMoving(TMessage& Message)
{
    if (!FHost.GetSkinnableForm()) return true;
    TCustomForm* Form = FHost.Form();
    if (FRequested == wsMaximized && Form->FormStyle() != fsMDIChild) {
        // A maximised form does not move.
        const TRect B = SkinFormWindowBounds(Form->Handle());
        *reinterpret_cast<RECT*>(Message.LParam) = {B.Left, B.Top, B.Right, B.Bottom};
    } else if (FHost.Magnetic() && FRequested != wsMaximized) {
        // Writing to the message's rectangle is what moves the window. The width and height come
        // from the form, so snapping shifts it without resizing it.
        auto* R = reinterpret_cast<RECT*>(Message.LParam);
        Integer L = R->left, T = R->top;
        const Integer W = Form->Width(), H = Form->Height();
        MagneticMove(L, T, H, W);
        *R = {L, T, L + W, T + H};
    }
    return true;
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMEnterSizeMove(TMessage&)
{
    // Done before the mode is checked, since WMMoving may snap the form in either case.
    NotePressPoint();
    if (!(FHost.SupportNCArea() && FHost.GetSkinnableForm())) return true;
    TsfFormObjects& O = FHost.Objects();
    // The platform's loop takes over the mouse, so no frame object may stay pressed, hovered or
    // captured while it runs.
    O.ResetObjectsState();
    O.StopMouseTimer();
    O.ActiveObject = -1;
    O.MouseCaptureObject = -1;
    FSizeMove = FPressRanLoop = true;
    // Stays FALSE if the setting cannot be read, and dragging then counts as outline dragging.
    BOOL Full = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &Full, 0);
    FFullDrag = Full != FALSE;
    return true;
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMExitSizeMove(TMessage&)
{
    if (!(FHost.SupportNCArea() && FHost.GetSkinnableForm())) return true;
    TsfFrameGeometry& G = FHost.Geometry();
    const TRect B = SkinFormWindowBounds(FHost.Form()->Handle());
    // The geometry holds the size of the last step, which the window may not have kept. If Escape
    // brings it back from 460 to 400 wide, the frame is laid out again for 400.
    if (FSizing && (B.Width() != G.FormWidth || B.Height() != G.FormHeight)) {
        G.FormWidth = B.Width();
        G.FormHeight = B.Height();
        FHost.UpdateFrameLayout(true);
    }
    TsfFormObjects& O = FHost.Objects();
    O.StopMouseTimer();
    O.ActiveObject = O.OldActiveObject = O.MouseCaptureObject = -1;
    // FPressRanLoop is left set on purpose, so that TakeLoopPress can still swallow the press that
    // started the loop.
    FSizeMove = FSizing = false;
    if (FHost.SkinSupport()) SendMessageW(FHost.Form()->Handle(), WM_NCPAINT, 1, 0);
    return true;
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMGetMinMaxInfo(TMessage& Message)
{
    if (!FHost.GetSkinnableForm()) return true;
    auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
    // Limits dragging only. The maximised size and position are left alone here, as DoMaximize
    // sets the bounds itself.
    Info->ptMinTrackSize = {FHost.GetMinWidth(), FHost.GetMinHeight()};
    Info->ptMaxTrackSize = {FHost.GetMaxWidth(), FHost.GetMaxHeight()};
    Message.Result = 0;
    return true;
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMDisplayChange(TMessage&)
{
    if (!FHost.SupportNCArea() || FHost.BorderNone()) return true;
    TCustomForm* Form = FHost.Form();
    // A form 1920 wide whose maximum is now 1280 is nudged. One that still fits is left as it is.
    if (Form->Width() > FHost.GetMaxWidth() || Form->Height() > FHost.GetMaxHeight()) FHost.NudgeWidth();
    return true;
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMNCLButtonDown(TMessage&)
{
    // A new press has run no loop yet, so a mark left by the previous one must not swallow it.
    FPressRanLoop = false;
    return true;
}

TsfFormWindowStates::TAnswer TsfFormWindowStates::WMNCLButtonDblClk(TMessage&)
{
    TCustomForm* Form = FHost.Form();
    // Noted before the form's own procedure runs, as that restores an iconic window.
    // NCCaptionDblClick uses the note up.
    FDblClickOnIconic = Form->HandleAllocated() && IsIconic(Form->Handle());
    return true;
}
