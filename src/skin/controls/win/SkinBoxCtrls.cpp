/*
 * Puts the portable up-down and scroll box cores into windowed, skinned controls. The up-down
 * hands mouse messages to its core and paints the buttons from the core's flags, using the skin's
 * picture, a resizable button face or the built-in look. The scroll box gives its core hooks for
 * sizes, bars and content movement, and links two outside scroll bars whose changes come back to
 * that core. Its border lies in the window's non-client area: WMNCCalcSize reserves the room,
 * PaintBorder fills it, and Paint covers the client area. GetSkinData refreshes the values that
 * both controls draw from.
 */
#include "skin/controls/win/SkinBoxCtrls.h"

#include "framework/controls/win/Messages.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

bool HasArea(const TRect& R) { return !IsNullRect(R); }

}  // namespace

// ---------------------------------------------------------------------------
// Up-down

TsfSkinUpDown::TsfSkinUpDown(TComponent* AOwner)
    : inherited(AOwner),
      OnChange(FCore.OnChange),
      OnUpButtonClick(FCore.OnUpButtonClick),
      OnDownButtonClick(FCore.OnDownButtonClick)
{
    // The public events are bound to the core's own, so a handler assigned to the control is the
    // one the core calls. Sender makes those calls carry the control.
    FCore.Sender = this;
    FCore.OnRepaint = [this] { Invalidate(); };
    SetBounds(Left(), Top(), 25, 50);
    SetSkinDataName(u"hupdown");
    // Without skin places, the horizontal halves of 25 x 50 are 12 wide for down and 13 for up.
    CalcRects();
}

TsfSkinUpDown::~TsfSkinUpDown() = default;

void TsfSkinUpDown::SetUseSkinSize(bool V)
{
    if (V == FUseSkinSize) return;
    FUseSkinSize = V;
    Invalidate();
}

void TsfSkinUpDown::SetOrientation(TUDOrientation V)
{
    FCore.SetVertical(V == udVertical);
    // The matching skin name is set only while designing; during loading it is left alone, so a
    // name being read with the form is not replaced.
    if (Designing() && !(ComponentState() & csLoading)) SetSkinDataName(V == udVertical ? u"vupdown" : u"hupdown");
    CalcRects();
}

void TsfSkinUpDown::GetSkinData()
{
    inherited::GetSkinData();
    // Cleared first, so an absent entry or one of another type cannot leave the previous skin's
    // rectangles in use.
    FHasSkin = false;
    if (FIndex != -1) {
        if (auto* D = dynamic_cast<TsfDataSkinUpDownControl*>(SkinData()->CtrlList[FIndex].get())) {
            UpButtonRect = D->UpButtonRect;
            ActiveUpButtonRect = D->ActiveUpButtonRect;
            // A description without a pressed picture shows the hover one while the button is
            // held.
            DownUpButtonRect = HasArea(D->DownUpButtonRect) ? D->DownUpButtonRect : D->ActiveUpButtonRect;
            DownButtonRect = D->DownButtonRect;
            ActiveDownButtonRect = D->ActiveDownButtonRect;
            DownDownButtonRect = HasArea(D->DownDownButtonRect) ? D->DownDownButtonRect : D->ActiveDownButtonRect;
            // The up-down picture is never resized.
            LTPt = RTPt = LBPt = RBPt = TPoint{};
            FHasSkin = true;
        }
    }
    // Runs on every refresh, found or not, because the places switch between the skin's rectangles
    // and plain halves.
    CalcRects();
}

void TsfSkinUpDown::CalcRects()
{
    // All three conditions are needed: with a free size the skin's fixed places would not match
    // the control, so the halves are used.
    if (FIndex != -1 && FHasSkin && FUseSkinSize)
        FCore.CalcRects(Width(), Height(), &UpButtonRect, &DownButtonRect);
    else
        FCore.CalcRects(Width(), Height());
}

void TsfSkinUpDown::CalcSize(Integer& AWidth, Integer& AHeight)
{
    // Without the skin's size the caller's width and height pass through unchanged.
    if (FUseSkinSize) inherited::CalcSize(AWidth, AHeight);
}

void TsfSkinUpDown::SetControlRegion()
{
    if (FUseSkinSize) inherited::SetControlRegion();
}

Integer TsfSkinUpDown::ArrowKind(Integer I) const
{
    const bool V = FCore.Vertical();
    return I == udUpButton ? (V ? 3 : 2) : (V ? 4 : 1);
}

void TsfSkinUpDown::CreateControlSkinImage(TsfBitmap* B)
{
    // At skin size the inherited picture already shows both buttons at rest, and DrawButton adds
    // only hover and pressed states. At a free size there is no such picture, so each half is
    // painted as a complete button.
    if (FUseSkinSize) {
        inherited::CreateControlSkinImage(B);
        DrawButton(B, udUpButton);
        DrawButton(B, udDownButton);
    } else {
        DrawResizeButton(B, udUpButton);
        DrawResizeButton(B, udDownButton);
    }
}

void TsfSkinUpDown::CreateControlDefaultImage(TsfBitmap* B)
{
    CalcRects();
    DrawButton(B, udUpButton);
    DrawButton(B, udDownButton);
}

void TsfSkinUpDown::DrawButton(TsfBitmap* B, Integer I)
{
    const TsfCBButtonX& Btn = FCore.Button(I);
    const TsfPartState S = ButtonPartState(Btn);
    if (FIndex == -1 || !FHasSkin) {
        TCanvas* C = B->Canvas();
        DrawDefaultPart(C, Btn.R, S);
        DrawArrowImage(C, Btn.R, Enabled() ? clBlack : clGray, ArrowKind(I));
        return;
    }
    // The normal state is part of the control's picture.
    if (S == psNormal || !Picture) return;
    const TRect Src = I == udUpButton ? (S == psPressed ? DownUpButtonRect : ActiveUpButtonRect)
                                      : (S == psPressed ? DownDownButtonRect : ActiveDownButtonRect);
    // If the state has no picture, the resting look underneath remains.
    if (HasArea(Src)) SkinCopyRect(B, Btn.R, Picture, Src);
}

void TsfSkinUpDown::DrawResizeButton(TsfBitmap* B, Integer I)
{
    const TsfCBButtonX& Btn = FCore.Button(I);
    const Integer W = Btn.R.Width(), H = Btn.R.Height();
    // A very small control can leave a half with no width or height, and there is then nothing to
    // compose.
    if (W <= 0 || H <= 0) return;
    const TsfPartState S = ButtonPartState(Btn);
    TsfBitmap Face;
    // The face is composed at the button's own size from (0, 0) and then drawn at the button's
    // place.
    Face.SetSize(W, H);
    const Integer Index = SkinData()->GetControlIndex(u"resizebutton");
    auto* D = Index == -1 ? nullptr : dynamic_cast<TsfDataSkinButtonControl*>(SkinData()->CtrlList[Index].get());
    TsfBitmap* P = D ? SkinData()->ActiveBitmap(D->PictureIndex) : nullptr;
    if (!D || !P) {
        // No button description: the built-in face, so the buttons still show.
        DrawDefaultPart(Face.Canvas(), {0, 0, W, H}, S);
        Face.Draw(B, Btn.R.Left, Btn.R.Top);
        // Drawn on the target after the face, which would otherwise cover it.
        DrawArrowImage(B->Canvas(), Btn.R, Enabled() ? clBlack : clGray, ArrowKind(I));
        return;
    }
    const TRect Active = HasArea(D->ActiveSkinRect) ? D->ActiveSkinRect : D->SkinRect;
    // Pressed falls back to Active, which has already fallen back to SkinRect, so a description
    // with one picture serves all states.
    const TRect Down = HasArea(D->DownSkinRect) ? D->DownSkinRect : Active;
    CreateDescriptionImage(&Face, P, *D, S == psPressed ? Down : S == psHot ? Active : D->SkinRect);
    // The state is tested before Enabled, so the disabled colour applies only to a button neither
    // pressed nor hot.
    const TColor Arrow = S == psPressed ? D->DownFontColor
                       : S == psHot     ? D->ActiveFontColor
                       : Enabled()      ? D->FontColor
                                        : D->DisabledFontColor;
    Face.Draw(B, Btn.R.Left, Btn.R.Top);
    DrawArrowImage(B->Canvas(), Btn.R, Arrow, ArrowKind(I));
}

void TsfSkinUpDown::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // The core is updated before the inherited handler runs. Button is not looked at, so any mouse
    // button presses.
    FCore.MouseDown(X, Y);
    inherited::MouseDown(Button, Shift, X, Y);
}

void TsfSkinUpDown::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    FCore.MouseMove(X, Y);
    inherited::MouseMove(Shift, X, Y);
}

void TsfSkinUpDown::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // The final step and its events happen here, ahead of the inherited handler.
    FCore.MouseUp();
    inherited::MouseUp(Button, Shift, X, Y);
}

void TsfSkinUpDown::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    // The rectangles depend on the control's size, so hit testing would use old places without
    // this.
    CalcRects();
}

void TsfSkinUpDown::CMMouseEnter(TMessage& Message)
{
    FCore.MouseEnter();
    inherited::CMMouseEnter(Message);
}

void TsfSkinUpDown::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    FCore.MouseLeave();
}

// ---------------------------------------------------------------------------
// Scroll box

TsfSkinScrollBox::TsfSkinScrollBox(TComponent* AOwner) : inherited(AOwner)
{
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetSkinDataName(u"scrollbox");
    SetBounds(Left(), Top(), 150, 150);
    FCore.Sender = this;
    FCore.ClientSize = [this](bool V) { return V ? ClientHeight() : ClientWidth(); };
    // Finds the farthest right or bottom edge among visible children. Children at 10 with width 50
    // and at 100 with width 80 give 180; starting from 0, an empty box gives 0.
    FCore.ContentExtent = [this](bool V) {
        Integer E = 0;
        for (Integer I = 0; I < ControlCount(); ++I) {
            TControl* C = Controls(I);
            if (C->Visible()) E = std::max(E, V ? C->Top() + C->Height() : C->Left() + C->Width());
        }
        return E;
    };
    // A bar that is not linked counts as hidden.
    FCore.BarVisible = [this](bool V) {
        TsfSkinScrollBar* B = V ? FVScrollBar : FHScrollBar;
        return B && B->Visible();
    };
    FCore.OnShowBar = [this](bool V, bool Show) {
        if (TsfSkinScrollBar* B = V ? FVScrollBar : FHScrollBar) B->SetVisible(Show);
    };
    FCore.OnSetBoth = [this](bool On) {
        if (FHScrollBar) FHScrollBar->SetBoth(On);
    };
    FCore.OnScrollContent = [this](Integer DX, Integer DY) { ScrollBy(DX, DY); };
    FCore.OnRealign = [this] {
        // The parent goes first, since its layout may change this box's bounds, on which the box's
        // own layout depends.
        if (Parent()) Parent()->Realign();
        Realign();
    };
    // The box's event is looked up at each call, so a handler assigned after construction is still
    // reached.
    FCore.OnVScroll = [this](TObject* Sender) {
        if (OnVScroll) OnVScroll(Sender);
    };
}

TsfSkinScrollBox::~TsfSkinScrollBox()
{
    // The bars can outlive the box, and their handlers hold its address; unlinking removes those
    // handlers.
    SetVScrollBar(nullptr);
    SetHScrollBar(nullptr);
}

void TsfSkinScrollBox::LinkBar(TsfSkinScrollBar*& Field, TsfSkinScrollBar* Value, bool Vertical)
{
    // Linking the same bar again must not hide it or reset its handlers.
    if (Field == Value) return;
    if (Field) {
        // The old bar no longer reports to this box (which may be going).
        Field->RemoveFreeNotification(this);
        Field->OnChange = nullptr;
        Field->OnLastChange = nullptr;
    }
    Field = Value;
    (Vertical ? FCore.VBar : FCore.HBar) = Value ? &Value->Core() : nullptr;
    if (!Value) return;
    // Asks to be told when the bar is destroyed, so that Notification can drop the pointers.
    Value->FreeNotification(this);
    Value->SetCanFocused(false);
    Value->SetEnabled(true);
    // The bar starts hidden. It is set up before its handlers are attached, so these changes do
    // not come back through them.
    Value->SetVisible(false);
    Value->OnChange = [this, Vertical](TObject*) { FCore.BarChanged(Vertical); };
    Value->OnLastChange = [this](TObject*) { Invalidate(); };
    // Comes last, because the core needs its bar pointer and the handlers in place.
    FCore.BarLinked(Vertical);
}

void TsfSkinScrollBox::SetVScrollBar(TsfSkinScrollBar* Value) { LinkBar(FVScrollBar, Value, true); }
void TsfSkinScrollBox::SetHScrollBar(TsfSkinScrollBar* Value) { LinkBar(FHScrollBar, Value, false); }

void TsfSkinScrollBox::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The bar is going away, so the box only forgets it, in the field and in the core alike;
    // LinkBar would still call into it.
    if (AComponent == FVScrollBar) FVScrollBar = nullptr, FCore.VBar = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr, FCore.HBar = nullptr;
}

void TsfSkinScrollBox::SetBorderStyle(TsfSkinBorderStyle Value)
{
    FBorderStyle = Value;
    // The border's room is fixed by the window's frame calculation, so an existing window is made
    // again. Without a handle, the stored style is enough.
    if (HandleAllocated()) RecreateWnd();
}

void TsfSkinScrollBox::SetCanFocused(bool Value) { FCanFocused = Value; }

void TsfSkinScrollBox::UpdateScrollRange()
{
    // Without a parent the box has no window to measure, so the request is dropped.
    if (Parent()) FCore.UpdateScrollRange();
}

void TsfSkinScrollBox::GetHRange()
{
    if (Parent()) FCore.GetHRange();
}

void TsfSkinScrollBox::GetVRange()
{
    if (Parent()) FCore.GetVRange();
}

void TsfSkinScrollBox::HScroll(Integer APosition) { FCore.HScroll(APosition); }
void TsfSkinScrollBox::VScroll(Integer APosition) { FCore.VScroll(APosition); }

void TsfSkinScrollBox::ScrollToControl(TControl* C)
{
    // BoundsRect is in the coordinates of the control's parent, so it means something to this box
    // only for a direct child.
    if (C && C->Parent() == this) FCore.ScrollToControl(C->BoundsRect());
}

void TsfSkinScrollBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // Read before the inherited call changes them; the core is given both old and new sizes.
    const Integer OldW = Width(), OldH = Height();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    FCore.Aligned = Align() != alNone;
    if (!Parent()) return;
    FCore.SizeChanged(OldW, OldH, Width(), Height());
}

void TsfSkinScrollBox::WMWindowPosChanging(TMessage& Message)
{
    inherited::WMWindowPosChanging(Message);
    if (HandleAllocated() && Align() == alNone) UpdateScrollRange();
}

void TsfSkinScrollBox::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    // The window class does not redraw on resizing, as CreateParams arranges, so the border is
    // repainted explicitly at its new size.
    SendMessageW(Handle(), WM_NCPAINT, 0, 0);
}

void TsfSkinScrollBox::AdjustClientRect(TRect& Rect)
{
    // The incoming rectangle is replaced: the core starts from the whole client area.
    Rect = FCore.AdjustClientRect(TRect{0, 0, ClientWidth(), ClientHeight()});
    inherited::AdjustClientRect(Rect);
}

void TsfSkinScrollBox::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // With these styles Windows would invalidate the whole client area at every change of size.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TsfSkinScrollBox::GetSkinData()
{
    inherited::GetSkinData();
    // Reset first, so a skin without this entry does not keep the previous background, which
    // HasBorder also depends on.
    BGPictureIndex = -1;
    if (FIndex == -1) return;
    if (auto* D = dynamic_cast<TsfDataSkinScrollBoxControl*>(SkinData()->CtrlList[FIndex].get()))
        BGPictureIndex = D->BGPictureIndex;
}

void TsfSkinScrollBox::ChangeSkinData()
{
    inherited::ChangeSkinData();
    // The border is the skin's: the window lays its frame out anew.
    RenewSkinFrame(this);
    // The form lays the bars out anew for the new border.
    for (TsfSkinScrollBar* B : {FVScrollBar, FHScrollBar})
        if (B) {
            const TAlign A = B->Align();
            // Going through alNone makes the second call a real change of alignment.
            B->SetAlign(alNone);
            B->SetAlign(A);
        }
}

void TsfSkinScrollBox::CMVisibleChanged(TMessage& Message)
{
    inherited::CMVisibleChanged(Message);
    for (TsfSkinScrollBar* B : {FVScrollBar, FHScrollBar})
        if (B) B->SetVisible(Visible());
}

// ---------------------------------------------------------------------------
// Scroll box: border and background

bool TsfSkinScrollBox::HasBorder()
{
    if (FBorderStyle == TsfSkinBorderStyle::bvNone) return false;
    // A skin with a background picture has no separate border; the built-in look and skins without
    // one do.
    return FIndex == -1 || BGPictureIndex == -1;
}

void TsfSkinScrollBox::WMNCCalcSize(TMessage& Message)
{
    // The frame may be calculated before anything is painted, so the skin values are fetched here.
    GetSkinData();
    auto* Params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
    if (!HasBorder()) return;
    // This entry arrives as the proposed window rectangle and leaves as the client area.
    RECT& R = Params->rgrc[0];
    if (FIndex == -1) {
        InflateRect(&R, -1, -1);
    } else {
        R.left += ClRect.Left;
        R.top += ClRect.Top;
        // The right border is the part of SkinRect beyond ClRect: a width of 100 with ClRect.Right
        // 96 takes off 4.
        R.right -= RectWidth(SkinRect) - ClRect.Right;
        R.bottom -= RectHeight(SkinRect) - ClRect.Bottom;
    }
}

void TsfSkinScrollBox::PaintBorder(HDC DC)
{
    const Integer W = Width(), H = Height();
    TCanvas C;
    C.SetHandle(DC);
    // The DC belongs to the caller, so the canvas lets go of it on every way out, including the
    // early returns.
    auto Release = ScopeExit([&] { C.SetHandle(nullptr); });
    if (FIndex == -1) {
        const TColor Light = clBtnHighlight, Dark = clBtnShadow;
        const TColor TopLeft = FBorderStyle == TsfSkinBorderStyle::bvRaised    ? Dark
                               : FBorderStyle == TsfSkinBorderStyle::bvLowered ? Light
                                                                               : Dark;
        const TColor BottomRight = FBorderStyle == TsfSkinBorderStyle::bvRaised    ? Light
                                   : FBorderStyle == TsfSkinBorderStyle::bvLowered ? Dark
                                                                                   : Dark;
        C.Pen()->SetColor(TopLeft);
        C.MoveTo(0, H - 1);
        C.LineTo(0, 0);
        C.LineTo(W - 1, 0);
        C.Pen()->SetColor(BottomRight);
        C.LineTo(W - 1, H - 1);
        C.LineTo(0, H - 1);
        return;
    }
    if (!Picture) return;
    Integer NW = W, NH = H;
    CalcSize(NW, NH);
    TsfBitmap Left, Top, Right, Bottom;
    CreateSkinBorderImages(LTPt, RTPt, LBPt, RBPt, ClRect, NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect,
                           &Left, &Top, &Right, &Bottom, Picture, SkinRect, W, H, LeftStretch, TopStretch,
                           RightStretch, BottomStretch);
    Top.Draw(DC, 0, 0);
    // The top strip runs across the whole width, so the side strips begin below it.
    Left.Draw(DC, 0, Top.Height());
    Right.Draw(DC, W - Right.Width(), Top.Height());
    Bottom.Draw(DC, 0, H - Bottom.Height());
}

void TsfSkinScrollBox::WMNCPaint(TMessage& Message)
{
    (void)Message;
    // The update region in the message is ignored: the whole border is painted whenever there is
    // one.
    if (!HasBorder()) return;
    TWindowDC DC(Handle());
    PaintBorder(DC.Handle());
}

// The border answers as client area too, so the system treats no part of the box as a sizing edge
// or caption.
void TsfSkinScrollBox::WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TsfSkinScrollBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINTFRAMEINTO:
        // Another window can ask for the border in its own DC, so the skin values are refreshed
        // first. The answer tells it whether a border was painted.
        GetSkinData();
        if (HasBorder()) {
            PaintBorder(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = PaintFrameIntoAnswer;
        } else {
            Message.Result = 0;
        }
        return;
    case WM_PAINTFRAMEINTO2:
        // WParam is taken as a DC only when the key matches; any other message with this number
        // goes to the default handler. A matching request is answered even without a border.
        if (Message.LParam == PaintIntoKey) {
            GetSkinData();
            if (HasBorder()) PaintBorder(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = PaintIntoKey;
            return;
        }
        DefaultHandler(Message);
        return;
    }
    inherited::Dispatch(Message);
}

void TsfSkinScrollBox::CreateControlDefaultImage(TsfBitmap* B)
{
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect({0, 0, B->Width(), B->Height()});
}

void TsfSkinScrollBox::Paint()
{
    GetSkinData();
    if (FIndex == -1) {
        inherited::Paint();
        return;
    }
    const Integer CW = ClientWidth(), CH = ClientHeight();
    if (CW <= 0 || CH <= 0) return;
    TsfBitmap* Source = Picture;
    TRect Piece{SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, SkinRect.Left + ClRect.Right,
                SkinRect.Top + ClRect.Bottom};
    Integer AreaW = CW, AreaH = CH;
    if (BGPictureIndex != -1) {
        Source = SkinData()->ActiveBitmap(BGPictureIndex);
        if (Source) Piece = {0, 0, Source->Width(), Source->Height()};
        // The background is laid out over the full window size, not just the client area; what
        // exceeds the buffer is cut off.
        AreaW = Width(), AreaH = Height();
    }
    if (!Source || IsNullRect(Piece)) return;
    // Composed off screen over the client area, copied once.
    TsfBitmap Buffer;
    Buffer.SetSize(CW, CH);
    const Integer PW = Piece.Width(), PH = Piece.Height();
    if (StretchEffect) {
        switch (StretchType) {
        case sfstFull:
            SkinCopyRect(&Buffer, {0, 0, AreaW, AreaH}, Source, Piece);
            break;
        case sfstHorz:
            // The <= adds a copy for the remainder: AreaW 250 and PW 100 give copies at 0, 100 and
            // 200. Each is stretched to the full height.
            for (Integer I = 0; I <= AreaW / PW; ++I)
                SkinCopyRect(&Buffer, {I * PW, 0, (I + 1) * PW, AreaH}, Source, Piece);
            break;
        case sfstVert:
            for (Integer I = 0; I <= AreaH / PH; ++I)
                SkinCopyRect(&Buffer, {0, I * PH, AreaW, (I + 1) * PH}, Source, Piece);
            break;
        }
    } else {
        // Without stretching, the piece repeats at its own size in both directions.
        Source->Tile(&Buffer, {0, 0, CW, CH}, Piece);
    }
    Buffer.Draw(Canvas(), 0, 0);
}

