/*
 * Handles input for, and paints, a box that acts as a check box or a radio button. Mouse and key
 * messages reach FCore, which holds the checked state and calls back through the functions set in
 * the constructor to repaint, raise events and find its peers. A change of hover or focus calls
 * StartMorph, whose timer moves FMorphKf between 0 and 1, and Paint turns that position into a
 * picture. Paint refreshes the copied skin description first, then draws a flat box, the default
 * look or a skinned body. FIndex of -1 stands for no skin description throughout.
 */
#include "skin/controls/win/SkinCheckCtrls.h"

#include "skin/controls/SkinClock.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// Null when there is no skin, when the index is out of range (-1 included), or when the entry
// describes another kind of control. The skin data keeps ownership of the result.
const TsfDataSkinCheckRadioControl* CheckDescription(TsfSkinData* SD, Integer Index)
{
    if (!SD || Index < 0 || Index >= Integer(SD->CtrlList.size())) return nullptr;
    return dynamic_cast<const TsfDataSkinCheckRadioControl*>(SD->CtrlList[size_t(Index)].get());
}

// A rectangle whose edges are reversed has a negative size and counts as empty too.
bool IsEmptyRect(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }
// Returns one of its two arguments by reference, so the result must be copied before either
// argument goes away; GetSkinData copies it at once.
const TRect& OrElse(const TRect& R, const TRect& Fallback) { return IsEmptyRect(R) ? Fallback : R; }

// The clock keys its timers by target and id together, so many boxes can share this id.
constexpr Cardinal MorphTimerId = 1;
constexpr Cardinal MorphInterval = 20;
constexpr TColor HoverFrameColor = 0x800000;  // navy

}  // namespace

TsfSkinCheckRadioBox::TsfSkinCheckRadioBox(TComponent* AOwner) : inherited(AOwner)
{
    SetBounds(Left(), Top(), 150, 25);
    SetSkinDataName(u"checkbox");
    // A box that takes the focus is reached with Tab like every other control.
    SetTabStop(FCanFocused);
    FCore.OnRepaint = [this] { Invalidate(); };
    FCore.OnClick = [this] {
        if (OnClick) OnClick(this);
    };
    FCore.OnChosenAgain = [this] {
        if (OnChosenAgain) OnChosenAgain(this);
    };
    // The list is built afresh on each call, so boxes may be added, removed or moved to another
    // parent without registering anywhere. It holds boxes of any group and either kind, leaves out
    // the asking box, and is empty without a parent.
    FCore.GroupPeers = [this] {
        std::vector<TsfCheckRadioCore*> peers;
        if (!Parent()) return peers;
        for (Integer i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TsfSkinCheckRadioBox*>(Parent()->Controls(i)); b && b != this)
                peers.push_back(&b->FCore);
        return peers;
    };
}

// The timer's callback holds a plain pointer to this box, so it has to be stopped before the box
// is gone.
TsfSkinCheckRadioBox::~TsfSkinCheckRadioBox() { StopMorph(); }

// ---------------------------------------------------------------------------
// Properties

void TsfSkinCheckRadioBox::SetRadio(bool Value)
{
    FCore.Radio = Value;
    // Only a change made in the designer picks the matching skin entry and group. While a form
    // loads, the stored name and group index must not be overwritten by these defaults.
    if (Designing() && !(ComponentState() & csLoading)) {
        SetSkinDataName(Value ? u"radiobox" : u"checkbox");
        FCore.GroupIndex = Value ? 1 : 0;
    }
    if ((FIndex == -1 && FDrawDefault) || Designing()) Invalidate();
}

void TsfSkinCheckRadioBox::SetAllowGrayed(bool Value)
{
    FCore.AllowGrayed = Value;
    Invalidate();
}

void TsfSkinCheckRadioBox::SetFlat(bool Value)
{
    FFlat = Value;
    Invalidate();
}

void TsfSkinCheckRadioBox::SetWordWrap(bool Value)
{
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    if (FFlat) Invalidate();
}

void TsfSkinCheckRadioBox::SetCanFocused(bool Value)
{
    FCanFocused = Value;
    SetTabStop(Value);
}

void TsfSkinCheckRadioBox::SetImages(TCustomImageList* Value)
{
    // The old list is released before the new one is registered, so setting the same list twice
    // leaves the box registered with it. The registration is what lets Notification clear FImages
    // when the list is freed first.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TsfSkinCheckRadioBox::SetImageIndex(Integer Value)
{
    FImageIndex = Value;
    Invalidate();
}

void TsfSkinCheckRadioBox::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

// ---------------------------------------------------------------------------
// Skin

void TsfSkinCheckRadioBox::GetSkinData()
{
    inherited::GetSkinData();
    const TsfDataSkinCheckRadioControl* d = CheckDescription(FSD, FIndex);
    // Without a description the copied fields keep their former values, so code that uses them has
    // to check FIndex first. The transition also goes back to its start when there is no skin
    // entry at all.
    if (!d) {
        Morphing = false;
        if (FIndex == -1) FMorphKf = 0;
        return;
    }
    FontName = d->FontName;
    FontColor = d->FontColor;
    ActiveFontColor = d->ActiveFontColor;
    FrameFontColor = d->FrameFontColor;
    UnEnabledFontColor = d->UnEnabledFontColor;
    FontStyle = d->FontStyle;
    FontHeight = d->FontHeight;
    // A skin may leave out the hover or disabled variants; the normal rectangle then takes their
    // place, so painting needs no further test for them.
    ActiveSkinRect = OrElse(d->ActiveSkinRect, d->SkinRect);
    Morphing = d->Morphing;
    MorphKind = d->MorphKind;
    CheckImageArea = d->CheckImageArea;
    TextArea = d->TextArea;
    CheckImageRect = d->CheckImageRect;
    UnCheckImageRect = d->UnCheckImageRect;
    ActiveCheckImageRect = OrElse(d->ActiveCheckImageRect, d->CheckImageRect);
    ActiveUnCheckImageRect = OrElse(d->ActiveUnCheckImageRect, d->UnCheckImageRect);
    UnEnabledCheckImageRect = OrElse(d->UnEnabledCheckImageRect, d->CheckImageRect);
    UnEnabledUnCheckImageRect = OrElse(d->UnEnabledUnCheckImageRect, d->UnCheckImageRect);
    // The grayed rectangles get no fallback here: CheckPictureRect needs to see that they are
    // empty to choose the brightened picture instead.
    GrayedCheckImageRect = d->GrayedCheckImageRect;
    ActiveGrayedCheckImageRect = d->ActiveGrayedCheckImageRect;
    if (FFlat) {
        Morphing = false;
        MaskPicture = nullptr;
    }
}

void TsfSkinCheckRadioBox::BeforeChangeSkinData()
{
    // Stopped before the inherited call, so that no timer step runs while the skin data is being
    // exchanged.
    StopMorph();
    inherited::BeforeChangeSkinData();
}

void TsfSkinCheckRadioBox::ChangeSkinData()
{
    StopMorph();
    if (FFlat) {
        GetSkinData();
        Invalidate();
        return;
    }
    inherited::ChangeSkinData();
    // The position jumps straight to its end, so a new skin appears settled: a focused box shows
    // as active at once instead of fading in.
    FMorphKf = Active() ? 1 : 0;
}

void TsfSkinCheckRadioBox::CalcSize(Integer& AWidth, Integer& AHeight)
{
    if (FFlat) return;
    inherited::CalcSize(AWidth, AHeight);
    if (FIndex == -1) return;
    // The extra width goes to the text. With a skin 100 wide and a box 150 wide, dW is 50, and a
    // text area ending at 90 now ends at 140.
    const Integer dW = AWidth - SkinRect.Width();
    NewTextArea = {TextArea.Left, TextArea.Top, TextArea.Right + dW, TextArea.Bottom};
    TRect area = CheckImageArea;
    // A check area to the right of the text moves with the right edge; one on the left stays where
    // the skin put it.
    if (area.Left >= TextArea.Right) {
        area.Left += dW;
        area.Right += dW;
    }
    const Integer iw = CheckImageRect.Width(), ih = CheckImageRect.Height();
    // Centres the picture in its area. A picture 13 wide in an area from 0 to 20 starts at (20 -
    // 13) / 2 = 3 and ends at 16.
    const Integer x = area.Left + (area.Width() - iw) / 2, y = area.Top + (area.Height() - ih) / 2;
    CIRect = {x, y, x + iw, y + ih};
}

// ---------------------------------------------------------------------------
// Hover transition, on the skin clock

bool TsfSkinCheckRadioBox::Active() { return FCore.MouseIn() || (HandleAllocated() && Focused()); }

void TsfSkinCheckRadioBox::StartMorph()
{
    // With no transition to run, one repaint is enough, since Paint reads Active() itself.
    if (FFlat || FIndex == -1 || !Morphing || !FSD || !FSD->EnableSkinEffects) {
        Invalidate();
        return;
    }
    FMorphRunning = true;
    // Starting again while the timer runs replaces the callback under the same key and adds no
    // second timer.
    SkinClock()->StartTimer(this, MorphTimerId, MorphInterval, [this] { MorphStep(); });
}

void TsfSkinCheckRadioBox::MorphStep()
{
    // The goal is read anew at each step, so a pointer that leaves halfway turns the transition
    // round: from 0.6 it goes on to 0.4 without a jump.
    const double target = Active() ? 1 : 0;
    FMorphKf = target > FMorphKf ? std::min(1.0, FMorphKf + 0.2) : std::max(0.0, FMorphKf - 0.2);
    // Repeated steps of 0.2 can miss the end by a rounding error. Setting the exact value matters
    // because Paint blends two bodies for anything strictly between 0 and 1.
    if (std::abs(FMorphKf - target) < 1e-9) {
        FMorphKf = target;
        StopMorph();
    }
    Invalidate();
}

void TsfSkinCheckRadioBox::StopMorph()
{
    // The flag makes repeated calls harmless and keeps a box that never started a transition from
    // asking for the clock at all.
    if (!FMorphRunning) return;
    FMorphRunning = false;
    SkinClock()->StopTimer(this, MorphTimerId);
}

// ---------------------------------------------------------------------------
// Mouse, keyboard, focus

void TsfSkinCheckRadioBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        if (FCanFocused && FFocusOnClick && !Designing() && HandleAllocated() && !Focused() && CanFocus()) {
            // The click waits for the focus; dropped when the focus did not come.
            FClicksDisabled = true;
            SetFocus();
            FClicksDisabled = false;
            if (!Focused()) return;
        }
        FCore.LeftDown();
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TsfSkinCheckRadioBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // During a press the position decides whether the pointer is inside: at X = -3 the box gets a
    // leave message, and an enter message when the pointer returns. Going through the messages
    // also updates the core and starts the transition.
    if (FCore.Down()) {
        const bool inside = X >= 0 && Y >= 0 && X <= Width() && Y <= Height();
        if (inside != FCore.MouseIn()) Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
    }
    inherited::MouseMove(Shift, X, Y);
}

void TsfSkinCheckRadioBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // The inherited handling runs first, so whatever the core does on release comes after it.
    inherited::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) FCore.LeftUp();
}

void TsfSkinCheckRadioBox::WMKeyDown(TWMKey& Message)
{
    if (Message.WParam == VK_SPACE) FSpaceHeld = true;
    const WPARAM K = Message.WParam;
    // Right and Down go forward, Left and Up back. MoveInGroup returns false when there is no box
    // to go to, and the key then takes the inherited path.
    if ((K == VK_LEFT || K == VK_UP || K == VK_RIGHT || K == VK_DOWN) && MoveInGroup(K == VK_RIGHT || K == VK_DOWN))
        return;
    inherited::WMKeyDown(Message);
}

void TsfSkinCheckRadioBox::WMGetDlgCode(TMessage& Message)
{
    inherited::WMGetDlgCode(Message);
    // Within a group the arrows are the box's own; elsewhere they stay the form's.
    if (FCanFocused && FCore.ArrowTarget(FocusableSiblings(), true)) Message.Result |= DLGC_WANTARROWS;
}

std::vector<TsfCheckRadioCore*> TsfSkinCheckRadioBox::FocusableSiblings()
{
    std::vector<TsfCheckRadioCore*> Boxes;
    if (!Parent()) return Boxes;
    std::vector<TWinControl*> Order;
    Parent()->GetTabOrderList(Order);
    // The tab order list is narrowed to direct children of the same parent. This box is in the
    // result too if it can take the focus, which gives the core its own place in the order.
    for (TWinControl* C : Order)
        if (auto* B = dynamic_cast<TsfSkinCheckRadioBox*>(C); B && B->Parent() == Parent() && B->FCanFocused &&
                                                           B->CanFocus())
            Boxes.push_back(&B->FCore);
    return Boxes;
}

bool TsfSkinCheckRadioBox::TabStopNow()
{
    return TabStop() && FCore.IsGroupTabStop(FocusableSiblings());
}

bool TsfSkinCheckRadioBox::MoveInGroup(bool Forward)
{
    // The core knows only other cores, so the loop below finds the box that owns the target by
    // comparing addresses.
    TsfCheckRadioCore* Target = FCore.ArrowTarget(FocusableSiblings(), Forward);
    if (!Target || !Parent()) return false;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* B = dynamic_cast<TsfSkinCheckRadioBox*>(Parent()->Controls(i)); B && &B->FCore == Target) {
            B->SetFocus();
            // As the platform's group: the box the arrow reaches is the choice.
            if (B->Focused() && !B->Checked()) B->SetChecked(true);
            // The arrow counts as used even when the focus was refused; in that case the target is
            // not checked.
            return true;
        }
    return false;
}

void TsfSkinCheckRadioBox::WMKeyUp(TWMKey& Message)
{
    // The flag is read and cleared before the inherited call, which may run other code. Focus is
    // tested after it, so a box that lost the focus in between does not toggle.
    const bool Held = FSpaceHeld && Message.WParam == VK_SPACE;
    if (Message.WParam == VK_SPACE) FSpaceHeld = false;
    inherited::WMKeyUp(Message);
    if (FCanFocused && Held && Focused()) Toggle();
}

void TsfSkinCheckRadioBox::CMDialogChar(TMessage& Message)
{
    if (FCanFocused && IsAccel(Char(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        Toggle();
        // A nonzero result reports the accelerator as handled.
        Message.Result = 1;
        return;
    }
    inherited::CMDialogChar(Message);
}

void TsfSkinCheckRadioBox::CNCommand(TMessage& Message)
{
    // Drops commands that arrive while MouseDown is setting the focus, so that taking the focus
    // cannot count as a click of its own.
    if (FClicksDisabled) return;
    inherited::CNCommand(Message);
}

void TsfSkinCheckRadioBox::WMSetFocus(TMessage& Message)
{
    inherited::WMSetFocus(Message);
    if (FCanFocused) StartMorph();
}

void TsfSkinCheckRadioBox::WMKillFocus(TMessage& Message)
{
    FSpaceHeld = false;
    inherited::WMKillFocus(Message);
    if (FCanFocused) StartMorph();
}

void TsfSkinCheckRadioBox::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    if (Designing()) return;
    FCore.SetMouseIn(true);
    StartMorph();
}

void TsfSkinCheckRadioBox::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    if (Designing()) return;
    FCore.SetMouseIn(false);
    StartMorph();
}

void TsfSkinCheckRadioBox::CMEnabledChanged(TMessage& Message)
{
    inherited::CMEnabledChanged(Message);
    StopMorph();
    FCore.SetMouseIn(false);
    Invalidate();
}

void TsfSkinCheckRadioBox::CMTextChanged(TMessage& Message)
{
    inherited::CMTextChanged(Message);
    if (FIndex != -1 || Designing() || FDrawDefault) Invalidate();
}

void TsfSkinCheckRadioBox::WMMove(TMessage& Message)
{
    inherited::WMMove(Message);
    // What lies behind the box differs at the new place, and a flat or alpha-blended box has the
    // parent's background in its picture.
    Invalidate();
}

void TsfSkinCheckRadioBox::WMEraseBkgnd(TMessage& Message)
{
    // A flat box paints over the parent in its paint; a body outside a paint
    // paints itself onto the erase context.
    if (!FFlat && !FromWMPaint && Message.WParam) {
        TsfBitmap b;
        b.SetSize(Width(), Height());
        GetSkinData();
        if (FIndex != -1)
            PaintBody(&b, Active());
        else
            CreateControlDefaultImage(&b);
        b.Draw(reinterpret_cast<HDC__*>(Message.WParam), 0, 0);
    }
    // Tells Windows that the background is done, so it does not fill it before the paint.
    Message.Result = 1;
}

void TsfSkinCheckRadioBox::CheckParentBackground()
{
    if (FFlat) Repaint();
    inherited::CheckParentBackground();
}

// ---------------------------------------------------------------------------
// Painting

void TsfSkinCheckRadioBox::SetCaptionFont(TCanvas* C)
{
    // Starting from the default font resets what an earlier call set; the skin then replaces only
    // name, height and style. DrawImageAndCaption sets the colour afterwards.
    C->Font()->Assign(FDefaultFont.get());
    if (FIndex != -1 && FUseSkinFont) {
        C->Font()->SetName(FontName);
        C->Font()->SetHeight(FontHeight);
        C->Font()->SetStyle(FontStyle);
    }
    SetSkinCharset(C->Font(), FSD);
}

// Disabled goes before hover, and grayed before checked. A hovered grayed box tries the active
// grayed picture, then the plain grayed one; if the skin has neither, it gets the active checked
// picture with Brighten set.
TRect TsfSkinCheckRadioBox::CheckPictureRect(bool& Brighten)
{
    Brighten = false;
    const bool grayed = FCore.State() == TsfCheckState::Grayed;
    const bool checked = FCore.Checked();
    const bool hover = Enabled() && Active();
    TRect checkedRect = !Enabled() ? UnEnabledCheckImageRect : hover ? ActiveCheckImageRect : CheckImageRect;
    if (grayed) {
        if (hover && !IsEmptyRect(ActiveGrayedCheckImageRect)) return ActiveGrayedCheckImageRect;
        if (!IsEmptyRect(GrayedCheckImageRect)) return GrayedCheckImageRect;
        Brighten = true;
        return checkedRect;
    }
    if (checked) return checkedRect;
    return !Enabled() ? UnEnabledUnCheckImageRect : hover ? ActiveUnCheckImageRect : UnCheckImageRect;
}

void TsfSkinCheckRadioBox::DrawCheckPicture(TsfBitmap* B, Integer X, Integer CentreY)
{
    bool brighten = false;
    const TRect r = CheckPictureRect(brighten);
    if (IsEmptyRect(r) || !Picture) return;
    const Integer y = CentreY - r.Height() / 2;
    if (!brighten) {
        DrawSkinPiece(B, X, y, Picture, r, true);
        return;
    }
    // No grayed picture in the skin: the checked one brightened halfway to white.
    TsfBitmap piece;
    piece.SetSize(r.Width(), r.Height());
    SkinCopyRect(&piece, {0, 0, r.Width(), r.Height()}, Picture, r);
    // The lower left pixel gives the transparent colour. It is taken from the untouched piece, and
    // the loop compares that piece too, because brightening changes the colours in the copy.
    const TsfColor key = piece.GetPixel(0, piece.Height() - 1);
    auto e = TsfEffectBmp::CreateFromhWnd(piece.Handle());
    if (e) {
        e->ChangeBrightness(0.5);
        TsfBitmap bright;
        bright.SetSize(r.Width(), r.Height());
        e->Draw(bright.DC(), 0, 0);
        for (Integer yy = 0; yy < piece.Height(); ++yy)
            for (Integer xx = 0; xx < piece.Width(); ++xx)
                if ((piece.GetPixel(xx, yy) & 0xFFFFFF) == (key & 0xFFFFFF))
                    bright.SetPixel(xx, yy, sfTransparent);
                else
                    bright.SetPixel(xx, yy, bright.GetPixel(xx, yy) | 0xFF000000u);
        bright.SetTransparent(true);
        bright.Draw(B, X, y);
    }
}

void TsfSkinCheckRadioBox::DrawDefaultMark(TCanvas* C, Integer H)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FCore.MouseIn() ? HoverFrameColor : clBtnShadow);
    // H is the vertical centre: for H = 12 the frame runs from 5 to 19, a square of 14 pixels.
    C->FrameRect({3, H - 7, 17, H + 7});
    const TColor mark = Enabled() ? TColor(0) : clBtnShadow;
    if (FCore.State() == TsfCheckState::Grayed && !FCore.Radio)
        DrawCheckImage(C, 7, H - 4, clGrayText);
    else if (FCore.Checked() && FCore.Radio)
        DrawRadioImage(C, 7, H - 3, mark);
    else if (FCore.Checked())
        DrawCheckImage(C, 7, H - 4, mark);
}

void TsfSkinCheckRadioBox::DrawImageAndCaption(TsfBitmap* B, Integer X, const TRect& R, TColor Colour)
{
    TCanvas* c = B->Canvas();
    Integer x = X;
    if (HasListImage(FImages, FImageIndex)) {
        FImages->Draw(c, x, R.Top + (R.Height() - FImages->Height()) / 2, FImageIndex, Enabled());
        // The caption starts after the image and a gap: from X = 22 with an image 16 wide, it
        // starts at 43 in the default look and at 46 with a skin.
        x += FImages->Width() + (FIndex == -1 ? 5 : 8);
    }
    c->Font()->SetColor(Colour);
    c->Brush()->SetStyle(bsClear);
    TRect tr{x, R.Top, std::min(R.Right, B->Width() - 2), R.Bottom};
    if (!FWordWrap) {
        DrawVCenterText(c, Caption(), tr);
        return;
    }
    TRect m = tr;
    // This call only measures, changing the height of the copy m, so that the wrapped block can be
    // centred before it is drawn.
    DrawWideText(c, Caption(), m, DT_EXPANDTABS | DT_WORDBREAK | DT_CALCRECT);
    // Text taller than the box starts at the top and loses its last lines, not its first: for 32
    // pixels of text in 25, the offset of -3 becomes 0.
    const Integer top = std::max(0, tr.Top + (tr.Height() - m.Height()) / 2);
    TRect d{tr.Left, top, tr.Right, top + m.Height()};
    DrawWideText(c, Caption(), d, DT_EXPANDTABS | DT_WORDBREAK);
}

void TsfSkinCheckRadioBox::PaintFlat(TsfBitmap* B)
{
    TCanvas* c = B->Canvas();
    // The parent's background goes in first, as the mark and caption leave most of the bitmap
    // uncovered.
    DrawParentBackground(this, c);
    const Integer h = B->Height() / 2;
    SetCaptionFont(c);
    Integer textLeft = 22;
    TColor colour;
    if (FIndex == -1) {
        DrawDefaultMark(c, h);
        colour = Enabled() ? FDefaultFont->Color() : clBtnShadow;
    } else {
        bool brighten = false;
        const Integer iw = CheckPictureRect(brighten).Width();
        DrawCheckPicture(B, 3, h);
        // The picture starts at 3, so this leaves a gap of 4: a picture 13 wide ends at 16 and the
        // text starts at 20.
        textLeft = iw + 7;
        colour = Enabled() ? FrameFontColor : UnEnabledFontColor;
        if (!FUseSkinFontColor) colour = FDefaultFont->Color();
    }
    DrawImageAndCaption(B, textLeft, {0, 0, B->Width(), B->Height()}, colour);
    if (FCanFocused && HandleAllocated() && Focused()) {
        const Integer tw = c->TextWidth(Caption()), th = c->TextHeight(Caption());
        // The focus frame surrounds the caption, or the mark when there is no caption. With h = 12
        // and text 14 high it runs from 4 to 20.
        TRect f = Caption().empty() ? TRect{2, h - 8, 18, h + 8}
                                    : TRect{textLeft - 2, h - th / 2 - 1, textLeft + tw + 2, h + th / 2 + 1};
        c->Brush()->SetColor(FIndex == -1 ? clBtnFace : SkinRoleColor(FSD, &TsfSkinColors::cBtnFace, clBtnFace));
        DrawSkinFocusRect(c, f);
    }
}

void TsfSkinCheckRadioBox::PaintBody(TsfBitmap* B, bool ActiveBody)
{
    Integer w = Width(), h = Height();
    // Lays out CIRect and NewTextArea, both used below, for the present size. It works on local
    // copies, so the box's own bounds stay as they are.
    CalcSize(w, h);
    if (!Picture) {
        CreateControlDefaultImage(B);
        return;
    }
    CreateSkinControlImage(B, Picture, ActiveBody ? ActiveSkinRect : SkinRect);
    DrawCheckPicture(B, CIRect.Left, CIRect.Top + CIRect.Height() / 2);
    SetCaptionFont(B->Canvas());
    const TColor colour = !Enabled() ? UnEnabledFontColor : ActiveBody ? ActiveFontColor : FontColor;
    DrawImageAndCaption(B, NewTextArea.Left, NewTextArea, colour);
}

void TsfSkinCheckRadioBox::CreateControlDefaultImage(TsfBitmap* B)
{
    inherited::CreateControlDefaultImage(B);
    TCanvas* c = B->Canvas();
    if ((HandleAllocated() && Focused()) || FCore.MouseIn()) {
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect({0, 0, B->Width(), B->Height()});
    }
    const Integer h = B->Height() / 2;
    DrawDefaultMark(c, h);
    SetCaptionFont(c);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(Enabled() ? FDefaultFont->Color() : clBtnShadow);
    DrawVCenterText(c, Caption(), {19, 0, B->Width() - 2, B->Height()});
}

void TsfSkinCheckRadioBox::Paint()
{
    const Integer w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    GetSkinData();
    TsfBitmap b;
    b.SetSize(w, h);
    if (FFlat) {
        PaintFlat(&b);
        b.Draw(Canvas(), 0, 0);
        return;
    }
    if (FIndex == -1) {
        if (FDrawDefault) CreateControlDefaultImage(&b);
    } else if (FMorphKf > 0 && FMorphKf < 1) {
        TsfBitmap active;
        active.SetSize(w, h);
        PaintBody(&b, false);
        PaintBody(&active, true);
        auto e1 = TsfEffectBmp::CreateFromhWnd(b.Handle());
        auto e2 = TsfEffectBmp::CreateFromhWnd(active.Handle());
        // If either effect bitmap could not be made, b still holds the normal body and is shown
        // unblended.
        if (e1 && e2) {
            e1->MorphBy(MorphKind, e2.get(), FMorphKf);
            e1->Draw(b.DC(), 0, 0);
        }
    } else {
        // While the timer runs, the position decides and not Active(): a repaint before the first
        // step still shows the normal body, so the active one does not flash up early.
        PaintBody(&b, FMorphRunning ? FMorphKf >= 1 : Active());
    }
    if (FAlphaBlend) {
        TsfBitmap behind;
        behind.SetSize(w, h);
        DrawParentBackground(this, behind.Canvas());
        auto e1 = TsfEffectBmp::CreateFromhWnd(b.Handle());
        auto e2 = TsfEffectBmp::CreateFromhWnd(behind.Handle());
        if (e1 && e2) {
            // The factor is the parent's share: a blend value of 255 gives 0, a solid box, and 51
            // gives 0.8. Flat boxes returned earlier and are not blended.
            e1->Morph(e2.get(), 1.0 - FAlphaBlendValue / 255.0);
            e1->Draw(Canvas()->Handle(), 0, 0);
            return;
        }
    }
    b.Draw(Canvas(), 0, 0);
}
