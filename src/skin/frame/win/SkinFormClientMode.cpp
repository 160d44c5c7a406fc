/*
 * Runs a form whose skin picture fills the client area: it binds controls to picture areas, fits
 * the form to the picture, rolls it up and down, shapes it by a mask and drags it by its body.
 * After a skin change, SkinChanged settles roll-up, size and objects in that order. RollUpClient
 * and RollDownClient work as a pair over VisibleControls, which the first fills and the second
 * empties. Binding and placing are separate steps: LinkControlsToAreas fills AreaList, and
 * PlaceLinkedControls turns its entries into bounds. A drag goes from MouseDown through DragMove
 * to EndFormDrag, which share a flag and the last screen point.
 */
#include "skin/frame/win/SkinFormClientMode.h"

#include <windows.h>

#include "framework/controls/win/Forms.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/SkinClientModeCore.h"
#include "skin/frame/SkinFrameGeometry.h"
#include "skin/frame/win/SkinFormObjects.h"
#include "skin/frame/win/SkinFormWindowStates.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/SFWindowData.h"
#include "skin/model/SkinData.h"
#include "skin/model/win/SFSkinRegion_Win.h"

// ---------------------------------------------------------------------------
// Area bindings

void TsfFormClientMode::LinkControlToArea(const String& AreaName, TControl* Control)
{
    TsfSkinData* SD = FHost.SkinData();
    if (!Control || !SD) return;
    const Integer I = SD->GetAreaIndex(AreaName);
    if (I < 0 || I >= Integer(SD->AreaList.size())) return;
    const TsfDataSkinArea& A = *SD->AreaList[size_t(I)];
    if (A.AreaRect.Width() <= 0 || A.AreaRect.Height() <= 0) return;
    // An aligned control would be moved by its parent's layout and lose the bounds that
    // PlaceLinkedControls gives it.
    Control->SetAlign(alNone);
    // The area's rectangle and anchors are copied, but the control is held as a plain pointer, so
    // it must be unlinked before it is destroyed.
    AreaList.push_back({Control, A.AreaRect, A.UseAnchors, A.AnchorLeft, A.AnchorTop, A.AnchorRight, A.AnchorBottom});
}

// Removes the first binding of the control and returns at once, as the erase invalidates the
// iterator. A control linked twice by hand needs two calls.
void TsfFormClientMode::UnLinkControlFromArea(TControl* Control)
{
    for (auto It = AreaList.begin(); It != AreaList.end(); ++It)
        if (It->Control == Control) {
            AreaList.erase(It);
            return;
        }
}

void TsfFormClientMode::LinkControlsToAreas()
{
    TCustomForm* Form = FHost.Form();
    for (Integer I = 0; I < Form->ControlCount(); ++I) {
        TControl* C = Form->Controls(I);
        String Name;
        if (auto* S = dynamic_cast<TsfSkinControl*>(C)) Name = S->AreaName();
        else if (auto* G = dynamic_cast<TsfGraphicSkinControl*>(C)) Name = G->AreaName();
        // A control that names no area is skipped, so a binding made by hand through
        // LinkControlToArea survives.
        if (Name.empty()) continue;
        // Bound anew: the binding of the previous skin goes.
        UnLinkControlFromArea(C);
        LinkControlToArea(Name, C);
    }
}

void TsfFormClientMode::PlaceLinkedControls()
{
    // Without frame geometry there is nothing to stretch by, and the rectangles of the picture are
    // used as they stand.
    const bool Geometry = FHost.Geometry().HasSkinFrameGeometry();
    for (const TsfAreaBinding& B : AreaList) {
        const TRect R = Geometry ? FHost.Geometry().CalcAreaRect(B.AreaRect, B.UseAnchors, B.AnchorLeft, B.AnchorTop,
                                                                 B.AnchorRight, B.AnchorBottom)
                                 : B.AreaRect;
        B.Control->SetBounds(R.Left, R.Top, R.Width(), R.Height());
        if (auto* W = dynamic_cast<TWinControl*>(B.Control)) W->Realign();
    }
}

// ---------------------------------------------------------------------------
// Size and roll-up

void TsfFormClientMode::FitClientToSkin()
{
    TsfFormClientModeHost& O = FHost;
    if (!O.SkinSupport()) return;
    TCustomForm* Form = O.Form();
    // The minimum sizes go in only as set or not set; their values play no part here.
    const TsfClientFit F = FitClientToPicture(O.Geometry().HasSkinFrameGeometry(), O.MinWidth() > 0, O.MinHeight() > 0,
                                              Form->ClientWidth(), Form->ClientHeight(), O.Geometry().PictureWidth(),
                                              O.Geometry().PictureHeight());
    if (F.Change) {
        Form->SetClientWidth(F.Width);
        Form->SetClientHeight(F.Height);
    }
    if (F.FixedSize) O.SetSizeable(false);
}

void TsfFormClientMode::RollUpClient()
{
    TsfFormClientModeHost& O = FHost;
    TsfSkinData* SD = O.SkinData();
    if (!SD) return;
    TCustomForm* Form = O.Form();
    const TsfBitmap* Pic = O.Objects().ObjectPicture(true);
    const TsfRollUpPlace P = RollUpPlace(Form->Width(), Pic->Width(), Pic->Height(), SD->RollUpLeftPoint.X,
                                         SD->RollUpRightPoint.X);
    // Each rectangle is worked out from SkinRect, not from the current ObjectRect, so rolling up
    // again does not add one shift to another.
    for (const auto& Obj : O.Objects().ObjectList)
        if (Obj->RollUp)
            Obj->ObjectRect = RollUpObjectRect(Obj->SkinRect, P.D, SD->RollUpLeftPoint.X, SD->RollUpRightPoint.X);
    // A point outside the form clears the hot object, and the mouse timer rests while rectangles
    // and size change.
    O.Objects().FindActiveObject(-1, -1, false);
    O.Objects().StopMouseTimer();
    // SkinChanged rolls up again a form that stays rolled up. Its controls are hidden by then and
    // Visible no longer tells which to bring back, so the first list is kept.
    if (VisibleControls.empty())
        for (Integer I = 0; I < Form->ControlCount(); ++I)
            if (TControl* C = Form->Controls(I); C->Visible()) VisibleControls.push_back(C);
    for (TControl* C : VisibleControls) C->SetVisible(false);
    if (P.Stretch) Form->SetHeight(P.Height);
    else Form->SetBounds(Form->Left(), Form->Top(), P.Width, P.Height);
    // Comes after the resize, because the mask is widened to the form's current width.
    SetRollUpRegion();
    if (O.SupportNCArea()) O.UpDateFormNC();
    else Form->Repaint();
    O.Objects().StartMouseTimer();
}

void TsfFormClientMode::RollDownClient()
{
    TsfFormClientModeHost& O = FHost;
    O.Objects().FindActiveObject(-1, -1, false);
    O.Objects().StopMouseTimer();
    for (TControl* C : VisibleControls) C->SetVisible(true);
    // Emptied so that the next roll-up collects the visible controls anew.
    VisibleControls.clear();
    if (O.Geometry().HasSkinFrameGeometry()) O.Form()->SetHeight(O.WindowStates().HeightBeforeRollUp());
    FitClientToSkin();
    // The frame's shape and objects of the full size come back.
    O.UpdateFrameLayout(true);
    O.Form()->Invalidate();
    O.Objects().StartMouseTimer();
}

void TsfFormClientMode::SetRollUpRegion()
{
    TsfFormClientModeHost& O = FHost;
    TCustomForm* Form = O.Form();
    TsfSkinData* SD = O.SkinData();
    if (!Form->HandleAllocated()) return;
    const HWND Wnd = Form->Handle();
    // With no mask the window goes back to its plain shape, but only if a region had been handed
    // to it.
    if (!SD || SD->FRollUpMask.Width <= 0 || SD->FRollUpMask.Height <= 0) {
        if (O.HasRegion()) {
            SetWindowRgn(Wnd, nullptr, TRUE);  // the system deletes the region it held
            O.SetHasRegion(false);
        }
        return;
    }
    std::unique_ptr<TsfBitmap> Mask = SkinPictureToBitmap(SD->FRollUpMask);
    const Integer L = SD->RollUpLeftPoint.X, R = SD->RollUpRightPoint.X;
    // The mask is widened between its two ends. With L = 20, R = 80, a mask 100 wide and a form
    // 300 wide, the ends passed are 20 and 100 - 80 = 20, and the target width is 300.
    if (L < R && Form->Width() != Mask->Width()) {
        auto Wide = std::make_unique<TsfBitmap>();
        CreateHSkinImage(L, Mask->Width() - R, Wide.get(), Mask.get(), {0, 0, Mask->Width(), Mask->Height()},
                         Form->Width(), Mask->Height(), false);
        Mask = std::move(Wide);
    }
    TRegion Rgn = CreateRgnFromMask(Mask.get());
    if (!Rgn.Handle()) return;
    O.SetHasRegion(true);
    SetWindowRgn(Wnd, Rgn.Release(), TRUE);  // the system owns it now and deletes the previous one
}

void TsfFormClientMode::SkinChanged()
{
    TsfFormClientModeHost& O = FHost;
    // The new skin has no roll-up picture, so the form is opened. RollDownClient reads the height
    // saved before the roll-up, hence the state is forgotten only afterwards.
    if (O.WindowStates().RollUpState() && O.SkinData()->FRollUpPicture.Width <= 0) {
        RollDownClient();
        O.WindowStates().ForgetRollUp();
    }
    // The state is asked anew, as the branch above may have ended the roll-up. A form still rolled
    // up takes its size from the roll-up picture instead.
    if (!O.WindowStates().RollUpState()) FitClientToSkin();
    O.Objects().CreateObjects();
    O.Objects().UpdateCaptionButtons();
    // Comes last, because it places the objects that CreateObjects has just made.
    if (O.WindowStates().RollUpState()) RollUpClient();
}

// ---------------------------------------------------------------------------
// Body drag

bool TsfFormClientMode::IsCursorOverForm(const TPoint& P) const
{
    // P is in screen coordinates. A child window under the point gives false, since it is then the
    // window found.
    TCustomForm* Form = FHost.Form();
    return Form->HandleAllocated() && WindowFromPoint({P.X, P.Y}) == Form->Handle();
}

void TsfFormClientMode::BeginFormDrag(Integer X, Integer Y)
{
    TCustomForm* Form = FHost.Form();
    FIsDragging = true;
    // Kept in screen coordinates, because client coordinates shift along with the form being
    // dragged.
    const TPoint S = Form->ClientToScreen({X, Y});
    FOldX = S.X;
    FOldY = S.Y;
    // The capture keeps mouse messages coming when the cursor runs ahead of the form.
    SetCapture(Form->Handle());
}

void TsfFormClientMode::EndFormDrag()
{
    if (!FIsDragging) return;
    // Cleared before the release, which sends WM_CAPTURECHANGED at once; a handler of it finds the
    // drag already over.
    FIsDragging = false;
    // Capture that has since passed to another window is left there.
    if (GetCapture() == FHost.Form()->Handle()) ReleaseCapture();
}

void TsfFormClientMode::DragMove()
{
    if (!FIsDragging) return;
    TCustomForm* Form = FHost.Form();
    POINT C{};
    GetCursorPos(&C);
    if (C.x == FOldX && C.y == FOldY) return;
    // Moves by the cursor's way since the last call: with Left 100, an old x of 500 and the cursor
    // at 512, L is 112, and 512 becomes the next starting point.
    Integer L = Form->Left() + C.x - FOldX, T = Form->Top() + C.y - FOldY;
    if (FHost.Magnetic()) FHost.WindowStates().MagneticMove(L, T, Form->Height(), Form->Width());
    Form->SetBounds(L, T, Form->Width(), Form->Height());
    FOldX = C.x;
    FOldY = C.y;
}

void TsfFormClientMode::MouseDown(Integer X, Integer Y)
{
    TsfFormClientModeHost& O = FHost;
    if (O.Objects().ActiveObject < 0 && O.AppliedWindowState() != wsMaximized && O.DraggAble()) BeginFormDrag(X, Y);
}

void TsfFormClientMode::UpdateCaptionText()
{
    if (!FHost.SkinSupport()) return;
    // Caption objects with DefaultCaption off keep their own text.
    for (const auto& O : FHost.Objects().ObjectList)
        if (auto* C = dynamic_cast<TsfSkinCaptionObject*>(O.get()); C && C->DefaultCaption)
            C->SetTextValue(FHost.Form()->Caption());
}
