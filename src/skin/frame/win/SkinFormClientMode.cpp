#include "skin/frame/win/SkinFormClientMode.h"

#include <windows.h>

#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/SkinClientModeCore.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/SFWindowData.h"
#include "skin/model/win/SFSkinRegion_Win.h"

// ---------------------------------------------------------------------------
// Area bindings

void TsfFormClientMode::LinkControlToArea(const String& AreaName, TControl* Control)
{
    TsfSkinData* SD = FOwner.FSD;
    if (!Control || !SD) return;
    const Integer I = SD->GetAreaIndex(AreaName);
    if (I < 0 || I >= Integer(SD->AreaList.size())) return;
    const TsfDataSkinArea& A = *SD->AreaList[size_t(I)];
    if (A.AreaRect.Width() <= 0 || A.AreaRect.Height() <= 0) return;
    Control->SetAlign(alNone);
    AreaList.push_back({Control, A.AreaRect, A.UseAnchors, A.AnchorLeft, A.AnchorTop, A.AnchorRight, A.AnchorBottom});
}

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
    TCustomForm* Form = FOwner.FForm;
    for (Integer I = 0; I < Form->ControlCount(); ++I) {
        TControl* C = Form->Controls(I);
        String Name;
        if (auto* S = dynamic_cast<TsfSkinControl*>(C)) Name = S->AreaName();
        else if (auto* G = dynamic_cast<TsfGraphicSkinControl*>(C)) Name = G->AreaName();
        if (Name.empty()) continue;
        // Bound anew: the binding of the previous skin goes.
        UnLinkControlFromArea(C);
        LinkControlToArea(Name, C);
    }
}

void TsfFormClientMode::PlaceLinkedControls()
{
    const bool Geometry = FOwner.Geometry().HasSkinFrameGeometry();
    for (const TsfAreaBinding& B : AreaList) {
        const TRect R = Geometry ? FOwner.FGeometry.CalcAreaRect(B.AreaRect, B.UseAnchors, B.AnchorLeft, B.AnchorTop,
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
    TsfSkinForm& O = FOwner;
    if (!O.FSkinSupport) return;
    TCustomForm* Form = O.FForm;
    const TsfClientFit F = FitClientToPicture(O.FGeometry.HasSkinFrameGeometry(), O.MinWidth > 0, O.MinHeight > 0,
                                              Form->ClientWidth(), Form->ClientHeight(), O.FGeometry.PictureWidth(),
                                              O.FGeometry.PictureHeight());
    if (F.Change) {
        Form->SetClientWidth(F.Width);
        Form->SetClientHeight(F.Height);
    }
    if (F.FixedSize) O.Sizeable = false;
}

void TsfFormClientMode::RollUpClient()
{
    TsfSkinForm& O = FOwner;
    TsfSkinData* SD = O.FSD;
    if (!SD) return;
    TCustomForm* Form = O.FForm;
    const TsfBitmap* Pic = O.FObjects->ObjectPicture(true);
    const TsfRollUpPlace P = RollUpPlace(Form->Width(), Pic->Width(), Pic->Height(), SD->RollUpLeftPoint.X,
                                         SD->RollUpRightPoint.X);
    for (const auto& Obj : O.FObjects->ObjectList)
        if (Obj->RollUp)
            Obj->ObjectRect = RollUpObjectRect(Obj->SkinRect, P.D, SD->RollUpLeftPoint.X, SD->RollUpRightPoint.X);
    O.FObjects->FindActiveObject(-1, -1, false);
    O.FObjects->StopMouseTimer();
    if (VisibleControls.empty())
        for (Integer I = 0; I < Form->ControlCount(); ++I)
            if (TControl* C = Form->Controls(I); C->Visible()) VisibleControls.push_back(C);
    for (TControl* C : VisibleControls) C->SetVisible(false);
    if (P.Stretch) Form->SetHeight(P.Height);
    else Form->SetBounds(Form->Left(), Form->Top(), P.Width, P.Height);
    SetRollUpRegion();
    if (O.FSupportNCArea) O.UpDateFormNC();
    else Form->Repaint();
    O.FObjects->StartMouseTimer();
}

void TsfFormClientMode::RollDownClient()
{
    TsfSkinForm& O = FOwner;
    O.FObjects->FindActiveObject(-1, -1, false);
    O.FObjects->StopMouseTimer();
    for (TControl* C : VisibleControls) C->SetVisible(true);
    VisibleControls.clear();
    if (O.FGeometry.HasSkinFrameGeometry()) O.FForm->SetHeight(O.FStates->OldHeight);
    FitClientToSkin();
    // The frame's shape and objects of the full size come back.
    O.UpdateFrameLayout(true);
    O.FForm->Invalidate();
    O.FObjects->StartMouseTimer();
}

void TsfFormClientMode::SetRollUpRegion()
{
    TsfSkinForm& O = FOwner;
    TCustomForm* Form = O.FForm;
    TsfSkinData* SD = O.FSD;
    if (!Form->HandleAllocated()) return;
    const HWND Wnd = Form->Handle();
    if (!SD || SD->FRollUpMask.Width <= 0 || SD->FRollUpMask.Height <= 0) {
        if (O.FHasRegion) {
            SetWindowRgn(Wnd, nullptr, TRUE);  // the system deletes the region it held
            O.FHasRegion = false;
        }
        return;
    }
    std::unique_ptr<TsfBitmap> Mask = SkinPictureToBitmap(SD->FRollUpMask);
    const Integer L = SD->RollUpLeftPoint.X, R = SD->RollUpRightPoint.X;
    if (L < R && Form->Width() != Mask->Width()) {
        auto Wide = std::make_unique<TsfBitmap>();
        CreateHSkinImage(L, Mask->Width() - R, Wide.get(), Mask.get(), {0, 0, Mask->Width(), Mask->Height()},
                         Form->Width(), Mask->Height(), false);
        Mask = std::move(Wide);
    }
    TRegion Rgn = CreateRgnFromMask(Mask.get());
    if (!Rgn.Handle()) return;
    O.FHasRegion = true;
    SetWindowRgn(Wnd, Rgn.Release(), TRUE);  // the system owns it now and deletes the previous one
}

void TsfFormClientMode::SkinChanged()
{
    TsfSkinForm& O = FOwner;
    if (O.FStates->RollUpState() && O.FSD->FRollUpPicture.Width <= 0) {
        RollDownClient();
        O.FStates->FRollUpState = false;
    }
    if (!O.FStates->RollUpState()) FitClientToSkin();
    O.FObjects->CreateObjects();
    O.FObjects->UpdateCaptionButtons();
    if (O.FStates->RollUpState()) RollUpClient();
}

// ---------------------------------------------------------------------------
// Body drag

bool TsfFormClientMode::IsCursorOverForm(const TPoint& P) const
{
    TCustomForm* Form = FOwner.FForm;
    return Form->HandleAllocated() && WindowFromPoint({P.X, P.Y}) == Form->Handle();
}

void TsfFormClientMode::BeginFormDrag(Integer X, Integer Y)
{
    TCustomForm* Form = FOwner.FForm;
    FIsDragging = true;
    const TPoint S = Form->ClientToScreen({X, Y});
    FOldX = S.X;
    FOldY = S.Y;
    SetCapture(Form->Handle());
}

void TsfFormClientMode::EndFormDrag()
{
    if (!FIsDragging) return;
    FIsDragging = false;
    if (GetCapture() == FOwner.FForm->Handle()) ReleaseCapture();
}

void TsfFormClientMode::DragMove()
{
    if (!FIsDragging) return;
    TCustomForm* Form = FOwner.FForm;
    POINT C{};
    GetCursorPos(&C);
    if (C.x == FOldX && C.y == FOldY) return;
    Integer L = Form->Left() + C.x - FOldX, T = Form->Top() + C.y - FOldY;
    if (FOwner.Magnetic) FOwner.FStates->MagneticMove(L, T, Form->Height(), Form->Width());
    Form->SetBounds(L, T, Form->Width(), Form->Height());
    FOldX = C.x;
    FOldY = C.y;
}

void TsfFormClientMode::MouseDown(Integer X, Integer Y)
{
    TsfSkinForm& O = FOwner;
    if (O.FObjects->ActiveObject < 0 && O.FWindowState != wsMaximized && O.DraggAble) BeginFormDrag(X, Y);
}

void TsfFormClientMode::UpdateCaptionText()
{
    if (!FOwner.FSkinSupport) return;
    for (const auto& O : FOwner.FObjects->ObjectList)
        if (auto* C = dynamic_cast<TsfSkinCaptionObject*>(O.get()); C && C->DefaultCaption)
            C->SetTextValue(FOwner.FForm->Caption());
}
