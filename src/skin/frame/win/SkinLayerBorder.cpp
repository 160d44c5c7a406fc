/*
 * Surrounds a form with up to four layered windows (top, bottom, left and right) and turns the
 * mouse messages they get into moves, sizing steps and presses of frame objects. InitFrame comes
 * first: it copies the skin's pictures and sets FData, without which nothing is shown. Show then
 * takes a frame rectangle, builds one image per piece, and creates the windows that carry them.
 * Later changes of size, alpha or activation rebuild or push those images again, with FFrame,
 * FImages, FWindows and FPlaced as the shared state. With a full border the frame objects are
 * painted into the top image, so a change in how one looks needs a rebuild.
 */
#include "skin/frame/win/SkinLayerBorder.h"

#include <windows.h>

#include <algorithm>

#include "skin/controls/SkinClock.h"
#include "skin/frame/win/SkinFormAlpha.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/frame/win/SkinObjects.h"
#include "skin/frame/win/SkinQuickButtons.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/SFStackBlur.h"
#include "skin/model/SFUtils.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFWindowData.h"
#include "skin/model/win/SFSkinRegion_Win.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// Both timers are started with the border as their owner, so the ids must differ: FadeStep stops
// the fade without ending the mouse poll.
constexpr Cardinal FadeTimerId = 1;
constexpr Cardinal FadeInterval = 5;
constexpr Cardinal MouseTimerId = 2;
constexpr Cardinal MouseTimerInterval = 500;

// Right and bottom are exclusive: a form at 100, 50 of size 300 x 200 gives 100, 50, 400, 250.
TRect Bounds(TCustomForm* F) { return {F->Left(), F->Top(), F->Left() + F->Width(), F->Top() + F->Height()}; }

// A picture with the grey level of its mask as alpha (opaque without a mask).
std::unique_ptr<TsfBitmap> AlphaPicture(TsfSkinData* SD, Integer Picture, Integer Mask)
{
    const TsfBitmap* P = SD->ActiveBitmap(Picture);
    // For the active picture a null here makes InitFrame give up before FData is set, which leaves
    // the border switched off.
    if (!P || P->Empty()) return nullptr;
    auto B = std::make_unique<TsfBitmap>();
    B->SetSize(P->Width(), P->Height());
    SkinCopyRect(B.get(), {0, 0, P->Width(), P->Height()}, P, {0, 0, P->Width(), P->Height()});
    // A mask of another size cannot be matched pixel by pixel, so it counts as no mask and the
    // picture becomes opaque.
    if (TsfBitmap* M = SD->ActiveBitmap(Mask); M && M->Width() == P->Width() && M->Height() == P->Height())
        SetAlphaFromGrayMask(B.get(), M);
    else
        B->SetAlpha(255);
    return B;
}

// Rows or columns of S tiled down a W x H bitmap (the last tile clipped).
void TileDown(TsfBitmap* B, const TsfBitmap* Src, const TRect& S, Integer W, Integer H)
{
    B->SetSize(W, H);
    // A strip without height would make the loop below step by zero and never end. The bitmap
    // already has its size by then.
    if (S.Height() <= 0) return;
    for (Integer Y = 0; Y < H; Y += S.Height()) {
        // With a strip 10 high and H of 25 the tiles start at 0, 10 and 20, and the last one
        // copies 5 rows.
        const Integer N = std::min(S.Height(), H - Y);
        SkinCopyRect(B, {0, Y, W, Y + N}, Src, {S.Left, S.Top, S.Right, S.Top + N});
    }
}

TCursor CursorOf(TsfLayerHit Hit)
{
    switch (Hit) {
    case lhLeft:
    case lhRight: return crSizeWE;
    case lhTop:
    case lhBottom: return crSizeNS;
    case lhTopLeft:
    case lhBottomRight: return crSizeNWSE;
    case lhTopRight:
    case lhBottomLeft: return crSizeNESW;
    // The caption, the objects and a miss all show the default cursor; just the sizing edges and
    // corners have their own.
    default: return crDefault;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// A border window

TsfFormLayerWindow::TsfFormLayerWindow(TsfFormLayerBorder* ABorder, TsfFormLayerBorderType AType)
    : TsfLayerWindow(ABorder), FLayerBorder(ABorder), BorderType(AType)
{
}

void TsfFormLayerWindow::CreateParams(TCreateParams& Params)
{
    TsfLayerWindow::CreateParams(Params);
    // This is an assignment, so extended styles set by the inherited method are dropped.
    // WS_EX_LAYERED is needed for the per-pixel alpha images, and WS_EX_TOOLWINDOW keeps the
    // pieces off the taskbar.
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_LAYERED;
    const TsfDataSkinLayerFrame* D = FLayerBorder->Data();
    // Without a sizing band every click goes through to what lies below.
    if (!D || D->BorderRect.Width() <= 0 || D->BorderRect.Height() <= 0 || !D->HitTestEnable)
        Params.ExStyle |= WS_EX_TRANSPARENT;
    // The style is read when the handle is created; PlaceWindows applies the form's stay-on-top
    // state again each time it places a window.
    if (FLayerBorder->Form() && FLayerBorder->Form()->FormStyle() == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
}

void TsfFormLayerWindow::WMMouseActivate(TMessage& Message)
{
    // The border never takes the activation; the form does.
    Message.Result = MA_NOACTIVATE;
    TCustomForm* F = FLayerBorder->Form();
    // MA_NOACTIVATE stops Windows from activating anything for this click, so the form has to be
    // activated by hand.
    if (F && F->HandleAllocated() && GetActiveWindow() != F->Handle()) SetActiveWindow(F->Handle());
    FHitMode = HitAtCursor();
}

// Works from the screen position of the cursor instead of message coordinates, so it can be called
// from messages that carry none. On the top window of a full border the placed objects are asked
// first; if none is hit, the geometry decides between the sizing edges and a miss.
TsfLayerHit TsfFormLayerWindow::HitAtCursor() const
{
    TsfLayerBorderOwner& C = FLayerBorder->Host();
    TCustomForm* F = FLayerBorder->Form();
    if (!F) return lhNone;
    POINT P{};
    GetCursorPos(&P);
    if (BorderType == sfflTop && FLayerBorder->FullBorder()) {
        FLayerBorder->SyncPlaced();
        // The caption and its buttons first: a button is pressed, the caption drags the form.
        // The window is not parented: its bounds are screen coordinates.
        const Integer I = FLayerBorder->ObjectAt({P.x - Left(), P.y - Top()});
        if (I >= 0) {
            // ObjectAt skips entries that Placed cannot find, so an index from it gives a valid
            // object here.
            const TsfActiveSkinObject* O = FLayerBorder->Placed(I);
            if (O->Kind != TsfFrameObjectKind::Caption) return lhObject;
            // A maximised form's caption is not dragged (the press sees to it) but is double-clicked.
            return C.NCDraggAble() ? lhCaption : lhNone;
        }
    }
    // A rolled-up, maximised or minimised form offers no sizing edges even if it is sizeable
    // otherwise.
    const bool Sizeable = C.IsSizeAble() && !C.WindowStates().RollUpState() && C.WindowState() == wsNormal;
    return FLayerBorder->Geometry().HitTest(BorderType, FLayerBorder->FrameForForm(), Bounds(F), {P.x, P.y}, Sizeable);
}

void TsfFormLayerWindow::Dispatch(TMessage& Message)
{
    // FBusy marks this window as being inside a mouse message. A handler may hide or reshow the
    // border, and FreeWindows then retires a busy window instead of deleting it under its own
    // call. It is a counter because MouseMove processes messages, which can bring further mouse
    // messages here before the first returns. The catch block keeps the count right when a handler
    // throws.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        ++FBusy;
        try {
            TsfLayerWindow::Dispatch(Message);
        } catch (...) {
            --FBusy;
            throw;
        }
        --FBusy;
        return;
    }
    if (Message.Msg == WM_SETFOCUS) {
        // The border never keeps the focus: it goes to its form.
        TCustomForm* F = FLayerBorder->Form();
        if (F && F->HandleAllocated()) {
            if (GetActiveWindow() != F->Handle()) SetActiveWindow(F->Handle());
            ::SetFocus(F->Handle());
        }
        Message.Result = 0;
        return;
    }
    if (Message.Msg == WM_SETCURSOR && LOWORD(Message.LParam) == HTCLIENT) {
        // During a drag the mode of the press is kept, so the cursor does not change when the
        // pointer runs ahead of the edge.
        const TsfLayerHit Hit = FDown ? FHitMode : HitAtCursor();
        ::SetCursor(Screen->Cursors(CursorOf(Hit)));
        // A result of 1 tells Windows that the cursor is set and ends further processing.
        Message.Result = 1;
        return;
    }
    TsfLayerWindow::Dispatch(Message);
}

// A press is handled in stages: close what was open, find what was hit, let the frame object
// react, and only then start a drag. A drag needs a single left press on the caption or a sizing
// edge of a form that is not maximised.
void TsfFormLayerWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TsfLayerWindow::MouseDown(Button, Shift, X, Y);
    // A press on the border ends what a press elsewhere on the form would end.
    TsfLayerBorderOwner& C = FLayerBorder->Host();
    if (C.Menus().SkinMenu() && C.Menus().SkinMenu()->Visible()) C.Menus().SkinMenu()->Hide();
    if (TCustomForm* F = FLayerBorder->Form())
        if (TWinControl* A = F->ActiveControl(); A && A->HandleAllocated()) SendMessageW(A->Handle(), WM_CANCELMODE, 0, 0);
    FHitMode = HitAtCursor();
    if (BorderType == sfflTop && FLayerBorder->FullBorder()) {
        // The layout must be brought back before TrackObjects and ObjectAt, since both compare
        // against the objects' ObjectRect.
        FLayerBorder->SyncPlaced();
        FLayerBorder->TrackObjects({X, Y});
        const Integer I = FLayerBorder->ObjectAt({X, Y});
        // Kept until MouseUp, so that the pressed object hears of the release even when the
        // pointer has left it. A press beside all objects stores -1, for which Placed returns
        // null.
        FLayerBorder->MouseCaptureObject = I;
        if (I >= 0) FLayerBorder->Placed(I)->MouseDown(X, Y, Button);
    }
    // The press raised the border over a glow of a form that stays on top: the glow comes back over it.
    if (C.LayerManager() && C.LayerManager()->IsVisible() && FLayerBorder->Form() &&
        FLayerBorder->Form()->FormStyle() == fsStayOnTop)
        C.LayerManager()->Update();
    if (Button == mbLeft && (Shift & ssDouble)) {
        // The second press of a double click: the object's own action (the system menu
        // button closes the form), the caption's as on an ordinary frame; no drag.
        const TsfLayerHit Hit = FHitMode;
        if (TsfActiveSkinObject* O = FLayerBorder->Placed(FLayerBorder->MouseCaptureObject)) O->DblClick();
        if (Hit == lhCaption) C.WindowStates().NCCaptionDblClick();  // what the caption of an ordinary frame does
        return;
    }
    if (Button != mbLeft || FHitMode == lhNone || FHitMode == lhObject) return;
    if (FLayerBorder->Host().WindowState() == wsMaximized) return;
    // A press on a quick button of the caption is the button's, not a drag.
    if (const auto* Cap = dynamic_cast<const TsfSkinCaptionObject*>(FLayerBorder->Placed(FLayerBorder->MouseCaptureObject));
        Cap && Cap->ActiveQuickButton >= 0)
        return;
    FDown = true;
    POINT P{};
    GetCursorPos(&P);
    // Held in screen coordinates: the border window moves along with the form during a drag, so
    // client coordinates would shift under a pointer that stands still.
    MousePos1 = {P.x, P.y};
    // With the capture, moves keep arriving when the pointer gets ahead of the narrow border
    // window.
    SetCapture(Handle());
}

// Without a drag the move only updates the hot object of a full border. During a drag each move is
// one step: the pointer's distance since the last applied step goes to the form's bounds, and the
// start point then advances to the pointer.
void TsfFormLayerWindow::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TsfLayerWindow::MouseMove(Shift, X, Y);
    if (!FDown && BorderType == sfflTop && FLayerBorder->FullBorder()) {
        FLayerBorder->SyncPlaced();
        FLayerBorder->TrackObjects({X, Y});
        if (TsfActiveSkinObject* O = FLayerBorder->Placed(FLayerBorder->ActiveObject)) O->MouseMove(X, Y);
    }
    // A move that arrives while the last step's messages are processed is not a step of its own.
    if (!FDown || FInProcessMessages) return;
    TCustomForm* F = FLayerBorder->Form();
    TsfLayerBorderOwner& C = FLayerBorder->Host();
    POINT P{};
    GetCursorPos(&P);
    const Integer DX = P.x - MousePos1.X, DY = P.y - MousePos1.Y;
    // Windows can send a move without any change of position; such a step would resize and repaint
    // for nothing.
    if (DX == 0 && DY == 0) return;
    const TRect B = Bounds(F);
    if (FHitMode == lhCaption) {
        Integer L = B.Left + DX, T = B.Top + DY;
        if (C.Magnetic()) C.WindowStates().MagneticMove(L, T, B.Height(), B.Width());
        F->SetBounds(L, T, B.Width(), B.Height());
    } else {
        const TRect N = LayerResizeStep(FHitMode, B, DX, DY, C.GetMinWidth(), C.GetMinHeight(), C.GetMaxWidth(),
                                        C.GetMaxHeight(), FLayerBorder->FrameForForm(), {P.x, P.y},
                                        FLayerBorder->Geometry().HitTestSize);
        // Nothing applied: the start stays, so that the edge catches up with the pointer when it comes back.
        if (N == B) return;
        // The windows above a top edge that goes down move first, not to show a gap meanwhile.
        if (N.Top > B.Top) FLayerBorder->MoveWithForm2(N.Left, N.Top);
        // RDW_UPDATENOW paints the form and its children before the call returns, so pending
        // painting is done before the bounds change.
        if (F->HandleAllocated())
            RedrawWindow(F->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        F->SetBounds(N.Left, N.Top, N.Width(), N.Height());
        // MoveWithForm returns at once when FFrame already has the right origin, so this costs
        // nothing after a drag of the right edge.
        if (N.Height() == B.Height()) FLayerBorder->MoveWithForm();
    }
    // Advanced after each applied step: a pointer going from 100 to 104 and then to 110 gives
    // steps of 4 and 6, not 4 and 10.
    MousePos1 = {P.x, P.y};
    // Other windows get to repaint between two steps. The flag blocks a nested step and must be
    // reset on an exception too, or the rest of the drag would be ignored. FBusy, raised in
    // Dispatch, keeps FreeWindows from deleting this window meanwhile.
    FInProcessMessages = true;
    try {
        Application->ProcessMessages();
    } catch (...) {
        FInProcessMessages = false;
        throw;
    }
    FInProcessMessages = false;
}

void TsfFormLayerWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TsfLayerWindow::MouseUp(Button, Shift, X, Y);
    if (BorderType == sfflTop && FLayerBorder->FullBorder()) {
        FLayerBorder->SyncPlaced();
        // The object that took the press hears of the release too, then the one under the mouse.
        const Integer Under = FLayerBorder->ObjectAt({X, Y}), Captured = FLayerBorder->MouseCaptureObject;
        // Cleared before the handlers run, so that code started by a release finds no press
        // pending. Should the first handler empty FPlaced, the lookup for the second gives null
        // and is skipped.
        FLayerBorder->MouseCaptureObject = -1;
        if (TsfActiveSkinObject* O = Captured != Under ? FLayerBorder->Placed(Captured) : nullptr)
            O->MouseUp(X, Y, Button);
        if (TsfActiveSkinObject* O = FLayerBorder->Placed(Under)) O->MouseUp(X, Y, Button);
    }
    if (!FDown) return;
    FDown = false;
    // The capture may have gone to another window since the press, and that one must not lose it
    // here.
    if (GetCapture() == Handle()) ReleaseCapture();
}

void TsfFormLayerWindow::CMMouseLeave(TMessage& Message)
{
    TsfLayerWindow::CMMouseLeave(Message);
    // The point -1, -1 stands for no object. During a drag the hot object stays, because the
    // pointer may leave the window for a moment.
    if (BorderType == sfflTop && FLayerBorder->FullBorder() && !FDown) FLayerBorder->TrackObjects({-1, -1});
}

// ---------------------------------------------------------------------------
// The border

TsfFormLayerBorder::TsfFormLayerBorder(TsfLayerBorderOwner& AHost) : TComponent(&AHost.Component()), FHost(AHost) {}

TsfFormLayerBorder::~TsfFormLayerBorder()
{
    // The timer callbacks hold this pointer, so they are stopped before the windows and images
    // they use go away.
    SkinClock()->StopTimers(this);
    FreeWindows();
    // FreeWindows may have just moved busy windows into this list, so it is emptied last.
    for (TsfFormLayerWindow* W : FRetired) delete W;
    FreeBlurRegions();
}

// Everything from the earlier skin is dropped first, and FData is set only once the active picture
// is loaded. A non-null FData therefore means that FSourceBitmap exists, which is why the other
// methods test FData alone. FData points into the skin data, so InitFrame has to run again before
// that data is replaced or freed.
void TsfFormLayerBorder::InitFrame(TsfSkinData* ASD, TCustomForm* AForm)
{
    FSD = ASD;
    FForm = AForm;
    FData = nullptr;
    FSourceBitmap.reset();
    FSourceInActiveBitMap.reset();
    FBlurMask.reset();
    FreeBlurRegions();
    FIsAeroEnabled = IsWindowsVistaOrLater() && IsCompositionEnabled();
    if (!FSD || FSD->Empty || !FSD->LayerFrame || FSD->LayerFrame->PictureIndex == -1) return;
    const TsfDataSkinLayerFrame& D = *FSD->LayerFrame;
    FSourceBitmap = AlphaPicture(FSD, D.PictureIndex, D.MaskPictureIndex);
    if (!FSourceBitmap) return;
    if (D.InActivePictureIndex != -1) {
        FSourceInActiveBitMap = AlphaPicture(FSD, D.InActivePictureIndex, D.InActiveMaskPictureIndex);
        // A picture of another size cannot stand for the active one.
        if (FSourceInActiveBitMap && (FSourceInActiveBitMap->Width() != FSourceBitmap->Width() ||
                                      FSourceInActiveBitMap->Height() != FSourceBitmap->Height()))
            FSourceInActiveBitMap.reset();
    }
    if (const TsfBitmap* M = FSD->ActiveBitmap(D.BlurMaskPictureIndex); M && !M->Empty()) {
        FBlurMask = std::make_unique<TsfBitmap>();
        FBlurMask->SetSize(M->Width(), M->Height());
        SkinCopyRect(FBlurMask.get(), {0, 0, M->Width(), M->Height()}, M, {0, 0, M->Width(), M->Height()});
    }
    FData = &D;
    FGeometry.Init(D, FSourceBitmap->Width(), FSourceBitmap->Height());
    if (D.FullBorder) {
        // The frame objects draw themselves with their own alpha on the top window.
        for (const auto& O : FHost.Objects().FrameObjects()) O->InitAlphaImages();
        // The indices point into a layout made for the earlier skin and could now name a different
        // object.
        ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    }
    // A negative value means that no alpha has been set yet. A later InitFrame keeps the current
    // values, and CheckFormAlpha is what works them out from the new skin.
    if (FCurrentAlphaBlendValue < 0) {
        FCurrentAlphaBlendValue = D.AlphaBlendValue;
        FCurrentInActiveAlphaBlendValue = D.InActiveAlphaBlendValue;
    }
}

// Gives an empty rectangle without a skin frame or a form. The roll-up height is passed on only
// when the form is rolled up and the skin has a positive one; otherwise the argument is 0.
TRect TsfFormLayerBorder::FrameForForm() const
{
    if (!FData || !FForm) return {};
    return FGeometry.FrameRect(*FData, Bounds(FForm),
                               FHost.WindowStates().RollUpState() && FData->RollUpFormHeight > 0 ? FData->RollUpFormHeight : 0);
}

// Makes the images for a frame of W x H, from the inactive picture if the form is inactive and the
// skin has one. All four are cleared first, so a null image means that its piece does not exist at
// this size, and PlaceWindows hides the window. For a full border this also lays out and paints
// the frame objects, which renews FPlaced and their ObjectRect.
void TsfFormLayerBorder::BuildImages(Integer W, Integer H)
{
    for (auto& I : FImages) I.reset();
    if (!FData || W <= 0 || H <= 0) return;
    const TsfDataSkinLayerFrame& D = *FData;
    // InitFrame discards an inactive picture of another size, so FGeometry and the corner points
    // hold for both sources.
    const TsfBitmap* Src = !FActive && FSourceInActiveBitMap ? FSourceInActiveBitMap.get() : FSourceBitmap.get();
    const Integer PW = Src->Width(), PH = Src->Height();
    const TsfLayerBorderGeometry& G = FGeometry;
    auto Top = std::make_unique<TsfBitmap>();
    if (!G.Sliced) {
        // An unsliced picture is not fitted to W and H: it goes whole into the top image, and the
        // other three pieces stay empty.
        Top->SetSize(PW, PH);
        SkinCopyRect(Top.get(), {0, 0, PW, PH}, Src, {0, 0, PW, PH});
        FImages[sfflTop] = std::move(Top);
    } else {
        // PW - RTPoint.X turns the position of the right corner into a width: a picture 200 wide
        // with RTPoint.X at 170 gives 30.
        CreateHSkinImage(D.LTPoint.X, PW - D.RTPoint.X, Top.get(), Src, {0, 0, PW, G.TopH}, W, G.TopH, true);
        if (D.FullBorder) {
            // The layout must come before the painting, as DrawObjects walks FPlaced and uses each
            // object's ObjectRect.
            LayoutObjects(W);
            DrawObjects(Top.get());
        }
        FImages[sfflTop] = std::move(Top);
        const Integer BH = G.BottomHeight(H);
        if (BH > 0) {
            // The bottom is first made at its full height and then cut to what fits. With BottomH
            // of 30 and room for 12, the first 12 rows are kept and not squeezed.
            TsfBitmap Whole;
            CreateHSkinImage(D.LBPoint.X, PW - D.RBPoint.X, &Whole, Src, {0, PH - G.BottomH, PW, PH}, W, G.BottomH, true);
            auto Bottom = std::make_unique<TsfBitmap>();
            Bottom->SetSize(W, BH);
            SkinCopyRect(Bottom.get(), {0, 0, W, BH}, &Whole, {0, 0, W, BH});  // cut from the top
            FImages[sfflBottom] = std::move(Bottom);
        }
        // The sides fill what the top and bottom leave: a frame 300 high with a top of 40 and a
        // bottom of 20 has sides of 240. A low frame may leave nothing, and then there are no side
        // images.
        const Integer SideH = H - G.TopHeight(H) - BH;
        if (SideH > 0) {
            const TRect LB{0, G.TopH, G.LeftW, PH - G.BottomH}, RB{D.ClRect.Right, G.TopH, PW, PH - G.BottomH};
            for (auto [T, S, SW] : {std::tuple{sfflLeft, LB, G.LeftW}, std::tuple{sfflRight, RB, G.RightW}}) {
                if (SW <= 0 || S.Height() <= 0) continue;
                auto Side = std::make_unique<TsfBitmap>();
                // FullStretch scales the strip to the whole side; otherwise it is repeated at its
                // own height.
                if (D.FullStretch) {
                    Side->SetSize(SW, SideH);
                    SkinCopyRect(Side.get(), {0, 0, SW, SideH}, Src, S);
                } else {
                    TileDown(Side.get(), Src, S, SW, SideH);
                }
                FImages[T] = std::move(Side);
            }
        }
    }
    for (auto& I : FImages)
        if (I) {
            I->CheckRGBA();
            I->CheckingAlphaBlend();
        }
    // The regions depend on W and H, so they are made again with each set of images.
    if (BlurApplies()) BuildBlurRegions(W, H);
}

// Finds the visible frame objects and gives them their places on a top window TopW wide. FPlaced
// is filled in the order of the hit test, front to back, and DrawObjects walks it backwards.
void TsfFormLayerBorder::LayoutObjects(Integer TopW)
{
    FPlaced.clear();
    static const TStdCommand Order[] = {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray};
    auto StdButton = [](const TsfActiveSkinObject* O, TStdCommand Cmd) {
        return O->Kind == TsfFrameObjectKind::StdButton && O->Command == Cmd && O->Visible;
    };
    std::vector<TsfActiveSkinObject*> Buttons;
    std::vector<TPoint> Sizes;
    // At most one button per command is taken, and missing or hidden ones leave no gap: without a
    // visible cmMaximize the list starts with cmClose and cmMinimize. Buttons and Sizes grow
    // together, so the same index fits both and L.Buttons as well.
    for (TStdCommand Cmd : Order)
        for (const auto& O : FHost.Objects().FrameObjects())
            if (StdButton(O.get(), Cmd)) {
                Buttons.push_back(O.get());
                Sizes.push_back({O->SkinRect.Width(), O->SkinRect.Height()});
                break;
            }
    TsfActiveSkinObject *Sys = nullptr, *Cap = nullptr;
    for (const auto& O : FHost.Objects().FrameObjects()) {
        if (!Sys && StdButton(O.get(), cmSysMenu)) Sys = O.get();
        if (!Cap && O->Kind == TsfFrameObjectKind::Caption) Cap = O.get();
    }
    const TsfFullBorderCaption L =
        LayoutFullBorderCaption(*FData, FGeometry.PicW, TopW, Sizes, FSD->ButtonsOffset,
                                Sys ? TPoint{Sys->SkinRect.Width(), Sys->SkinRect.Height()} : TPoint{},
                                !FHost.ShowIcon());
    // The caption first: the buttons over it win the hit tests.
    for (size_t I = 0; I < Buttons.size(); ++I) {
        Buttons[I]->ObjectRect = L.Buttons[I];
        FPlaced.push_back(Buttons[I]);
    }
    if (Sys) {
        Sys->ObjectRect = L.SysMenu;
        FPlaced.push_back(Sys);
    }
    if (Cap) {
        Cap->ObjectRect = L.Caption;
        FPlaced.push_back(Cap);
    }
    // The list may have become shorter. If ActiveObject is 5 and five entries are left, valid
    // indices end at 4, and the hot and pressed states are all dropped.
    if (ActiveObject >= Integer(FPlaced.size())) ActiveObject = OldActiveObject = MouseCaptureObject = -1;
}

void TsfFormLayerBorder::DrawObjects(TsfBitmap* Top)
{
    // Drawn back to front (the caption under the buttons), each with its own alpha.
    for (auto It = FPlaced.rbegin(); It != FPlaced.rend(); ++It) {
        TsfActiveSkinObject* O = *It;
        if (!O->Visible || O->ObjectRect.Width() <= 0 || O->ObjectRect.Height() <= 0) continue;
        O->DrawAlpha(Top->Canvas(), Top);
    }
}

void TsfFormLayerBorder::SyncPlaced()
{
    // The form lays its objects out for its own frame on every size change: on the top window they go back.
    if (FVisible && FullBorder()) LayoutObjects(FFrame.Width());
}

// The stored pointer is compared with the current frame objects before it is used. An object that
// has been removed since the layout thus gives null instead of a dangling pointer, and so does an
// index of -1.
TsfActiveSkinObject* TsfFormLayerBorder::Placed(Integer I) const
{
    if (I < 0 || I >= Integer(FPlaced.size())) return nullptr;
    for (const auto& O : FHost.Objects().FrameObjects())
        if (O.get() == FPlaced[size_t(I)]) return O.get();
    return nullptr;
}

// P is relative to the top window. The first match wins, so a button hides the caption beneath it,
// while a disabled or hidden button lets the point through to the caption. Right and bottom edges
// are exclusive, so two touching buttons do not share a pixel.
Integer TsfFormLayerBorder::ObjectAt(const TPoint& P) const
{
    for (Integer I = 0; I < Integer(FPlaced.size()); ++I) {
        const TsfActiveSkinObject* O = Placed(I);
        if (!O) continue;
        const TRect& R = O->ObjectRect;
        if (O->Visible && O->Enabled && P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom) return I;
    }
    return -1;
}

// Moves the hot state from one object to another. Leaving early when nothing changed matters,
// because the call at the end rebuilds all the images and would otherwise run on each mouse move.
void TsfFormLayerBorder::TrackObjects(const TPoint& P)
{
    const Integer Now = ObjectAt(P);
    if (Now == ActiveObject) return;
    OldActiveObject = ActiveObject;
    // Set before the handlers run, so that they already see the new hot object.
    ActiveObject = Now;
    if (TsfActiveSkinObject* Old = Placed(OldActiveObject)) Old->MouseLeave();
    if (Now >= 0) {
        Placed(Now)->MouseEnter();
        // The pointer may leave without the window hearing of it: a slow poll lets go.
        SkinClock()->StartTimer(this, MouseTimerId, MouseTimerInterval, [this] { MouseTimerTick(); });
    }
    // The objects' looks are part of the top image, so the hot state shows only after a rebuild.
    UpdateBorder();
}

// Polls while the pointer is over the top window. Once it is over another window, the timer stops
// and the hot object is released; TrackObjects starts no new timer for a point without an object.
void TsfFormLayerBorder::MouseTimerTick()
{
    TsfFormLayerWindow* W = FWindows[sfflTop];
    POINT P{};
    GetCursorPos(&P);
    if (W && W->HandleAllocated() && WindowFromPoint(P) == W->Handle()) return;
    SkinClock()->StopTimer(this, MouseTimerId);
    MouseCaptureObject = -1;
    TrackObjects({-1, -1});
}

// Blur needs desktop composition and a skin that asks for it, and it is left out while the form
// itself is alpha blended.
bool TsfFormLayerBorder::BlurApplies() const
{
    return FIsAeroEnabled && FData && FSD && FSD->AeroBlurEnabled() && !FHost.Alpha().AlphaBlend();
}

void TsfFormLayerBorder::FreeBlurRegions()
{
    for (TRegion& R : FBlurRgn) R.Reset();
}

void TsfFormLayerBorder::BuildBlurRegions(Integer W, Integer H)
{
    FreeBlurRegions();
    for (Integer T = 0; T < 4; ++T) {
        const std::vector<TRect> Rects =
            LayerBlurRects(*FData, FGeometry, FBlurMask.get(), TsfFormLayerBorderType(T), W, H);
        // No rectangles, no region: the window gets no blur.
        if (!Rects.empty()) FBlurRgn[T] = RegionOfRects(Rects);
    }
}

void TsfFormLayerBorder::ApplyBlur(Integer T)
{
    // Regions from an earlier build may still exist when blur no longer applies, so the condition
    // is tested again here.
    if (!BlurApplies() || !FBlurRgn[T].Handle() || !FWindows[T] || !FWindows[T]->HandleAllocated()) return;
    SetBlurBehind(FWindows[T]->Handle(), true, FBlurRgn[T]);
}

// Empties all four window slots, so that PlaceWindows can fill them with new windows. A window
// whose FBusy is above zero has a mouse handler on the stack, and deleting it would pull the
// object from under that handler.
void TsfFormLayerBorder::FreeWindows()
{
    // Windows retired by an earlier call are deleted once their messages have ended; those still
    // busy wait for a later call.
    for (auto It = FRetired.begin(); It != FRetired.end();)
        if ((*It)->FBusy == 0) {
            delete *It;
            It = FRetired.erase(It);
        } else {
            ++It;
        }
    for (auto& W : FWindows) {
        if (W && W->FBusy > 0) {
            // Still inside its own mouse message: hidden now, deleted later.
            if (W->HandleAllocated()) ShowWindow(W->Handle(), SW_HIDE);
            FRetired.push_back(W);
        } else {
            delete W;
        }
        W = nullptr;
    }
}

void TsfFormLayerBorder::PushImages()
{
    // The clamp must come before the cast to a byte, where 300 would otherwise wrap to 44.
    const Integer A = std::clamp<Integer>(CurrentAlpha(), 0, 255);
    for (Integer T = 0; T < 4; ++T)
        if (FWindows[T] && FImages[T]) {
            UpdateLayeredBitmap(FImages[T].get(), uint8_t(A), FWindows[T]);
            ApplyBlur(T);
        }
}

// Brings the windows in line with FFrame and FImages. With Show true missing windows are created;
// with false the existing ones are just moved, so a piece that had no window gets none until the
// next Show.
void TsfFormLayerBorder::PlaceWindows(bool Show)
{
    for (Integer T = 0; T < 4; ++T) {
        const TRect R = FGeometry.PieceRect(TsfFormLayerBorderType(T), FFrame);
        const bool Has = FImages[T] && R.Width() > 0 && R.Height() > 0;
        if (!Has) {
            // The window is hidden and not deleted, so it can come back when the frame grows
            // again.
            if (FWindows[T] && FWindows[T]->HandleAllocated()) ShowWindow(FWindows[T]->Handle(), SW_HIDE);
            continue;
        }
        if (!FWindows[T]) {
            if (!Show) continue;
            FWindows[T] = new TsfFormLayerWindow(this, TsfFormLayerBorderType(T));
        }
        TsfFormLayerWindow* W = FWindows[T];
        W->SetBounds(R.Left, R.Top, R.Width(), R.Height());
        W->HandleNeeded();
        // The image goes in before SetWindowPos shows the window, since a layered window fed this
        // way has nothing to display until it gets one.
        UpdateLayeredBitmap(FImages[T].get(), uint8_t(std::clamp<Integer>(CurrentAlpha(), 0, 255)), W);
        ApplyBlur(T);
        const bool Top = FForm && FForm->FormStyle() == fsStayOnTop;
        SetWindowPos(W->Handle(), Top ? HWND_TOPMOST : HWND_NOTOPMOST, R.Left, R.Top, R.Width(), R.Height(),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

namespace {

// The form's own frame (its non-client area) goes or comes back.
void FrameChanged(TCustomForm* F)
{
    // SWP_FRAMECHANGED makes Windows calculate the non-client area again even though position and
    // size stay. A form being destroyed is left alone, as Hide may run during its teardown.
    if (F && F->HandleAllocated() && !(F->ComponentState() & csDestroying))
        SetWindowPos(F->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// Note the order of the arguments: height comes before width. Each call replaces the windows, so
// their styles follow the current skin and form.
void TsfFormLayerBorder::Show(Integer X, Integer Y, Integer AHeight, Integer AWidth)
{
    if (!FData) return;
    const bool WasVisible = FVisible;
    FFrame = {X, Y, X + AWidth, Y + AHeight};
    FVisible = true;
    // Images are built while the old windows are still up, which keeps the time without a border
    // short. PlaceWindows needs them ready, as it treats a missing image as a missing piece.
    BuildImages(AWidth, AHeight);
    FreeWindows();
    PlaceWindows(true);
    // The form's own frame and region change only when the border appears, not when Show runs
    // again on a visible one.
    if (FData->FullBorder && !WasVisible) {
        FrameChanged(FForm);
        FHost.SetFormRegion(true);
    }
}

void TsfFormLayerBorder::ShowWithForm()
{
    if (!FData || !FForm) return;
    const TRect F = FrameForForm();
    Show(F.Left, F.Top, F.Height(), F.Width());
}

void TsfFormLayerBorder::ShowWithFormAnimation()
{
    if (!FData) return;
    // Read before the same field is set to 0 below; afterwards the value to fade to would be lost.
    const Integer Target = FActive ? FCurrentAlphaBlendValue : FCurrentInActiveAlphaBlendValue;
    FFade = LayerFadeSteps(Target);
    FFadeStep = 0;
    (FActive ? FCurrentAlphaBlendValue : FCurrentInActiveAlphaBlendValue) = 0;
    // The windows first appear with alpha 0, and the timer then raises it step by step.
    ShowWithForm();
    SkinClock()->StartTimer(this, FadeTimerId, FadeInterval, [this] { FadeStep(); });
}

// Each tick stores one alpha value and pushes the existing images with it; nothing is rebuilt. The
// timer stops together with the last step, or on the next tick if the border has been hidden.
void TsfFormLayerBorder::FadeStep()
{
    if (FFadeStep >= FFade.size() || !FVisible) {
        SkinClock()->StopTimer(this, FadeTimerId);
        return;
    }
    (FActive ? FCurrentAlphaBlendValue : FCurrentInActiveAlphaBlendValue) = FFade[FFadeStep++];
    PushImages();
    if (FFadeStep >= FFade.size()) SkinClock()->StopTimer(this, FadeTimerId);
}

void TsfFormLayerBorder::Hide()
{
    SkinClock()->StopTimer(this, FadeTimerId);
    // Has to be read before FVisible is cleared, as it decides below whether the form gets its own
    // frame back.
    const bool WasFull = FVisible && FullBorder();
    FVisible = false;
    SkinClock()->StopTimer(this, MouseTimerId);
    ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    FPlaced.clear();
    for (auto& I : FImages) I.reset();
    FreeWindows();
    FreeBlurRegions();
    if (WasFull) {
        FrameChanged(FForm);
        if (FForm && !(FForm->ComponentState() & csDestroying)) FHost.SetFormRegion(true);
    }
}

// Changes the size but keeps the origin in FFrame. Images are pushed to existing windows; none is
// created, hidden or given new bounds here, which is the work of SetBounds.
void TsfFormLayerBorder::Update(Integer AHeight, Integer AWidth)
{
    if (!FVisible) return;
    FFrame.Right = FFrame.Left + AWidth;
    FFrame.Bottom = FFrame.Top + AHeight;
    BuildImages(AWidth, AHeight);
    PushImages();
}

void TsfFormLayerBorder::UpdateBorder()
{
    if (FVisible) Update(FFrame.Height(), FFrame.Width());
}

// Does nothing while the border is hidden, so the form can call it on each change of bounds.
// FFrame must be set before PlaceWindows, which derives every piece from it.
void TsfFormLayerBorder::SetBounds(Integer X, Integer Y, Integer AHeight, Integer AWidth)
{
    if (!FVisible) return;
    FFrame = {X, Y, X + AWidth, Y + AHeight};
    BuildImages(AWidth, AHeight);
    PlaceWindows(false);
}

void TsfFormLayerBorder::SetBoundsWithForm()
{
    const TRect F = FrameForForm();
    SetBounds(F.Left, F.Top, F.Height(), F.Width());
}

// Takes the form's position as it is but its size from the caller, which suits a size not applied
// to the form yet. Width comes first here, unlike in SetBounds.
void TsfFormLayerBorder::SetBoundsWithForm2(Integer AFormWidth, Integer AFormHeight)
{
    if (!FForm || !FData) return;
    const TRect F = FGeometry.FrameRect(*FData, {FForm->Left(), FForm->Top(), FForm->Left() + AFormWidth,
                                                 FForm->Top() + AFormHeight});
    SetBounds(F.Left, F.Top, F.Height(), F.Width());
}

// Uses none of the form's own bounds, so it needs no FForm. Height comes before width, unlike in
// SetBoundsWithForm2.
void TsfFormLayerBorder::SetBoundsWithForm3(Integer ALeft, Integer ATop, Integer AHeight, Integer AWidth)
{
    if (!FData) return;
    const TRect F = FGeometry.FrameRect(*FData, {ALeft, ATop, ALeft + AWidth, ATop + AHeight});
    SetBounds(F.Left, F.Top, F.Height(), F.Width());
}

void TsfFormLayerBorder::MoveWithForm()
{
    if (FForm) MoveWithForm2(FForm->Left(), FForm->Top());
}

// Shifts the windows without making new images, which is cheap but right only while the size
// stays. With FFrame at 90, 60 and the new frame at 95, 60, every window moves 5 to the right. The
// position is passed in, so MouseMove can move the border before the form itself.
void TsfFormLayerBorder::MoveWithForm2(Integer ALeft, Integer ATop)
{
    if (!FVisible || !FData || !FForm) return;
    const TRect F = FGeometry.FrameRect(*FData, {ALeft, ATop, ALeft + FForm->Width(), ATop + FForm->Height()});
    const Integer DX = F.Left - FFrame.Left, DY = F.Top - FFrame.Top;
    if (DX == 0 && DY == 0) return;
    FFrame = {FFrame.Left + DX, FFrame.Top + DY, FFrame.Right + DX, FFrame.Bottom + DY};
    for (TsfFormLayerWindow* W : FWindows)
        if (W && W->HandleAllocated()) {
            W->SetBounds(W->Left() + DX, W->Top() + DY, W->Width(), W->Height());
        }
}

void TsfFormLayerBorder::SetActive(bool AActive, bool AUpdate)
{
    // Must be set first: BuildImages picks the source picture by it.
    FActive = AActive;
    if (!AActive && FullBorder()) {
        // An inactive form has nothing hot or pressed on its caption.
        for (Integer I = 0; I < Integer(FPlaced.size()); ++I) {
            TsfActiveSkinObject* O = Placed(I);
            if (!O) continue;
            if (auto* Cap = dynamic_cast<TsfSkinCaptionObject*>(O)) {
                // The caption keeps hot and pressed quick buttons by index, so -1 clears them; the
                // other objects use flags.
                Cap->ActiveQuickButton = Cap->OldActiveQuickButton = Cap->MouseCaptureQuickButton = -1;
                FHost.QuickButtons().Clear();
            } else {
                O->FMouseIn = false;
                O->Active = false;
                if (auto* B = dynamic_cast<TsfSkinButtonObject*>(O)) B->FDown = false;
            }
        }
        // The hot states were cleared by hand without MouseLeave, so there is nothing left for the
        // poll to release.
        SkinClock()->StopTimer(this, MouseTimerId);
        ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    }
    // Its own inactive picture, or the caption's inactive looks: the images are made anew.
    if (FVisible && (FSourceInActiveBitMap || FullBorder())) {
        // FFrame is taken anew from the form, so the rebuilt images match its present bounds.
        const TRect F = FrameForForm();
        FFrame = F;
        BuildImages(F.Width(), F.Height());
    }
    // Without AUpdate the new images are built but wait for a later push.
    if (AUpdate && FVisible) SetAlphaBlend2();
}

// Both values start from the skin's alpha and not from the current one, so repeated calls do not
// add up. This also replaces whatever value a fade had reached.
void TsfFormLayerBorder::CheckFormAlpha(Integer AFormAlpha, bool AUpdate)
{
    if (!FData) return;
    FCurrentAlphaBlendValue = LayerAlphaFor(FData->AlphaBlendValue, AFormAlpha);
    FCurrentInActiveAlphaBlendValue = LayerAlphaFor(FData->InActiveAlphaBlendValue, AFormAlpha);
    if (AUpdate) SetAlphaBlend();
}

void TsfFormLayerBorder::SetAlphaBlend()
{
    if (FVisible) PushImages();
}

void TsfFormLayerBorder::SetAlphaBlend2()
{
    if (!FVisible) return;
    PushImages();
    // PushImages does not look at FFrame; this call brings the windows to the rectangle that
    // SetActive may have just changed.
    PlaceWindows(false);
}

// Paints the border onto a canvas at a size of the caller's choice, without touching the windows.
// It borrows FImages for that, so the images of the live border are overwritten meanwhile.
void TsfFormLayerBorder::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer AWidth, Integer AHeight)
{
    if (!FData) return;
    BuildImages(AWidth, AHeight);
    const TRect F{X, Y, X + AWidth, Y + AHeight};
    for (Integer T = 0; T < 4; ++T) {
        const TRect R = FGeometry.PieceRect(TsfFormLayerBorderType(T), F);
        if (FImages[T] && R.Width() > 0) FImages[T]->Draw(Canvas, R.Left, R.Top);
    }
    // Restores the images for the real frame, and with them the blur regions and the places of the
    // objects. Without it the next alpha push would send images of the wrong size to the windows.
    if (FVisible) BuildImages(FFrame.Width(), FFrame.Height());
}
