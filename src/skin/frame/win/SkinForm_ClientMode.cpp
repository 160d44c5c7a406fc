// Client mode of the skinned form (SupportNCArea off): the whole skin picture
// is drawn in the client area of a borderless form, which is dragged by its
// body, rolled up to the skin's roll-up picture and sized to the picture when
// the skin cannot stretch; controls are bound by name to areas of the
// picture and placed there at each skin change.
#include <windows.h>

#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/SkinClientModeCore.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/win/SFSkinRegion_Win.h"
#include "skin/model/SFWindowData.h"

// ---------------------------------------------------------------------------
// Area bindings

void TsfSkinForm::LinkControlToArea(const String& AreaName, TControl* Control)
{
    // A binding needs a loaded skin that has a non-empty area of this name. In other cases the
    // control is left unbound and its alignment unchanged.
    if (!Control || !FSD) return;
    const Integer I = FSD->GetAreaIndex(AreaName);
    if (I < 0 || I >= Integer(FSD->AreaList.size())) return;
    const TsfDataSkinArea& A = *FSD->AreaList[size_t(I)];
    if (A.AreaRect.Width() <= 0 || A.AreaRect.Height() <= 0) return;
    // An aligned control would be moved back by its parent after PlaceLinkedControls had set its
    // bounds.
    Control->SetAlign(alNone);
    // The rectangle is in picture coordinates, and PlaceLinkedControls turns it into a place on
    // the form. An earlier binding of the control is not looked for, so a caller that binds again
    // has to unlink first.
    AreaList.push_back({Control, A.AreaRect, A.UseAnchors, A.AnchorLeft, A.AnchorTop, A.AnchorRight, A.AnchorBottom});
}

void TsfSkinForm::UnLinkControlFromArea(TControl* Control)
{
    for (auto It = AreaList.begin(); It != AreaList.end(); ++It)
        if (It->Control == Control) {
            AreaList.erase(It);
            // Has to leave at once, since the erase made the iterator invalid.
            return;
        }
}

void TsfSkinForm::LinkControlsToAreas()
{
    for (Integer I = 0; I < FForm->ControlCount(); ++I) {
        TControl* C = FForm->Controls(I);
        String Name;
        if (auto* S = dynamic_cast<TsfSkinControl*>(C)) Name = S->AreaName();
        else if (auto* G = dynamic_cast<TsfGraphicSkinControl*>(C)) Name = G->AreaName();
        // Controls without an area name are passed over, so a binding made for one by a direct
        // call to LinkControlToArea stays.
        if (Name.empty()) continue;
        // Bound anew: the binding of the previous skin goes.
        UnLinkControlFromArea(C);
        LinkControlToArea(Name, C);
    }
}

void TsfSkinForm::PlaceLinkedControls()
{
    for (const TsfAreaBinding& B : AreaList) {
        // With a stretchable frame the area follows the form's size through its anchors. Otherwise
        // it is used just as the picture has it.
        const TRect R = HasSkinFrameGeometry() ? FGeometry.CalcAreaRect(B.AreaRect, B.UseAnchors, B.AnchorLeft,
                                                                        B.AnchorTop, B.AnchorRight, B.AnchorBottom)
                                               : B.AreaRect;
        B.Control->SetBounds(R.Left, R.Top, R.Width(), R.Height());
        // A windowed control has children of its own to arrange within the new bounds.
        if (auto* W = dynamic_cast<TWinControl*>(B.Control)) W->Realign();
    }
}

// ---------------------------------------------------------------------------
// Size and roll-up

void TsfSkinForm::FitClientToSkin()
{
    if (!FSkinSupport) return;
    const TsfClientFit F = FitClientToPicture(HasSkinFrameGeometry(), MinWidth > 0, MinHeight > 0,
                                              FForm->ClientWidth(), FForm->ClientHeight(), FGeometry.PictureWidth(),
                                              FGeometry.PictureHeight());
    if (F.Change) {
        FForm->SetClientWidth(F.Width);
        FForm->SetClientHeight(F.Height);
    }
    // This only ever switches Sizeable off. A later skin that can stretch does not switch it back
    // on here.
    if (F.FixedSize) Sizeable = false;
}

// Needs the objects to exist already, because it moves those marked RollUp to their places on the
// roll-up picture. The form is then sized, and its region is cut last.
void TsfSkinForm::RollUpClient()
{
    if (!FSD) return;
    const TsfBitmap* Pic = ObjectPicture(true);
    const TsfRollUpPlace P = RollUpPlace(FForm->Width(), Pic->Width(), Pic->Height(), FSD->RollUpLeftPoint.X,
                                         FSD->RollUpRightPoint.X);
    for (const auto& O : ObjectList)
        if (O->RollUp) O->ObjectRect = RollUpObjectRect(O->SkinRect, P.D, FSD->RollUpLeftPoint.X, FSD->RollUpRightPoint.X);
    FindActiveObject(-1, -1, false);
    StopMouseTimer();
    // Filled only when empty. On a skin change while rolled up the controls are already hidden,
    // and collecting again would lose the list of those to show later.
    if (VisibleControls.empty())
        for (Integer I = 0; I < FForm->ControlCount(); ++I)
            if (TControl* C = FForm->Controls(I); C->Visible()) VisibleControls.push_back(C);
    for (TControl* C : VisibleControls) C->SetVisible(false);
    // A stretching picture keeps the form's width and sets only its height. A fixed one sets both.
    if (P.Stretch) FForm->SetHeight(P.Height);
    else FForm->SetBounds(FForm->Left(), FForm->Top(), P.Width, P.Height);
    // Comes after the sizing, since the mask is widened to the form's current width.
    SetRollUpRegion();
    if (FSupportNCArea) UpDateFormNC();
    else FForm->Repaint();
    StartMouseTimer();
}

void TsfSkinForm::RollDownClient()
{
    FindActiveObject(-1, -1, false);
    StopMouseTimer();
    for (TControl* C : VisibleControls) C->SetVisible(true);
    VisibleControls.clear();
    // Only a stretchable skin goes back to the saved height. For the others FitClientToSkin
    // decides the size.
    if (HasSkinFrameGeometry()) FForm->SetHeight(OldHeight);
    FitClientToSkin();
    // The frame's shape and objects of the full size come back.
    UpdateFrameLayout(true);
    FForm->Invalidate();
    StartMouseTimer();
}

void TsfSkinForm::SetRollUpRegion()
{
    if (!FForm->HandleAllocated()) return;
    const HWND Wnd = FForm->Handle();
    if (!FSD || FSD->FRollUpMask.Width <= 0 || FSD->FRollUpMask.Height <= 0) {
        if (FRgn) {
            // Lifts the old shape when the skin has no roll-up mask, which would otherwise still
            // clip the form.
            SetWindowRgn(Wnd, nullptr, TRUE);  // the system deletes the region it held
            FRgn = nullptr;
        }
        return;
    }
    std::unique_ptr<TsfBitmap> Mask = SkinPictureToBitmap(FSD->FRollUpMask);
    const Integer L = FSD->RollUpLeftPoint.X, R = FSD->RollUpRightPoint.X;
    // The ends of the mask keep their width and the part between L and R fills the rest. For a
    // mask 200 wide with L 50 and R 150, a form 300 wide gets ends of 50 and a middle of 200.
    if (L < R && FForm->Width() != Mask->Width()) {
        auto Wide = std::make_unique<TsfBitmap>();
        CreateHSkinImage(L, Mask->Width() - R, Wide.get(), Mask.get(), {0, 0, Mask->Width(), Mask->Height()},
                         FForm->Width(), Mask->Height(), false);
        Mask = std::move(Wide);
    }
    TRegion Rgn = MaskRegion(Mask.get());
    // If no region could be made, the window keeps the one it has.
    if (!Rgn.Handle()) return;
    FRgn = Rgn.Release();
    SetWindowRgn(Wnd, FRgn, TRUE);  // the system owns it now and deletes the previous one
}

// ---------------------------------------------------------------------------
// Body drag

bool TsfSkinForm::IsCursorOverForm(const TPoint& P) const
{
    // WindowFromPoint finds the topmost window at the point, so the answer is false over a
    // windowed child control or where another window covers the form.
    return FForm->HandleAllocated() && WindowFromPoint({P.X, P.Y}) == FForm->Handle();
}

void TsfSkinForm::BeginFormDrag(Integer X, Integer Y)
{
    FIsDragging = true;
    // Kept in screen coordinates, because client coordinates would shift along with the moving
    // form.
    const TPoint S = FForm->ClientToScreen({X, Y});
    FOldX = S.X;
    FOldY = S.Y;
    // With the capture the mouse messages keep coming when the cursor runs ahead of the form.
    SetCapture(FForm->Handle());
}

void TsfSkinForm::EndFormDrag()
{
    if (!FIsDragging) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, so a nested call finds
    // the drag already over. The capture is released only if the form still holds it.
    FIsDragging = false;
    if (GetCapture() == FForm->Handle()) ReleaseCapture();
}

void TsfSkinForm::FormDragMove()
{
    if (!FIsDragging) return;
    POINT C{};
    GetCursorPos(&C);
    if (C.x == FOldX && C.y == FOldY) return;
    // Moves the form by what the cursor has moved since the last step: Left 200 with the cursor
    // going from 500 to 512 gives 212.
    Integer L = FForm->Left() + C.x - FOldX, T = FForm->Top() + C.y - FOldY;
    if (Magnetic) MagneticMove(L, T, FForm->Height(), FForm->Width());
    FForm->SetBounds(L, T, FForm->Width(), FForm->Height());
    FOldX = C.x;
    FOldY = C.y;
}

void TsfSkinForm::UpdateCaptionText()
{
    if (!FSkinSupport) return;
    // Only caption objects that show the default caption follow the form's caption. The others
    // keep their own text.
    for (const auto& O : ObjectList)
        if (auto* C = dynamic_cast<TsfSkinCaptionObject*>(O.get()); C && C->DefaultCaption)
            C->SetTextValue(FForm->Caption());
}

// ---------------------------------------------------------------------------
// Skin change in client mode

void TsfSkinForm::ChangeSkinDataClient()
{
    // Expects the new skin to be in FSD. If it has no roll-up picture the form cannot stay rolled
    // up, so it is unrolled first and is then fitted like any other.
    if (FRollUpState && FSD->FRollUpPicture.Width <= 0) {
        RollDownClient();
        FRollUpState = false;
    }
    if (!FRollUpState) FitClientToSkin();
    // Must come before the roll-up below, which places the new objects and not those of the
    // previous skin.
    CreateObjects();
    UpdateCaptionButtons();
    if (FRollUpState) RollUpClient();
}

void TsfSkinForm::ClientModeMouseDown(Integer X, Integer Y)
{
    // A press on a frame object belongs to that object, so the body drag starts only where none is
    // active.
    if (ActiveObject < 0 && FWindowState != wsMaximized && DraggAble) BeginFormDrag(X, Y);
}
