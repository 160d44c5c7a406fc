/*
 * Draws a label, a bevel and a splitter from descriptions looked up by name in a skin.
 * ChangeSkinData finds the description's index and copies its values into fields that painting
 * uses; the label and the skinned splitter repeat the lookup when they paint, the bevel does not.
 * An index of -1 means no description, and fallback fonts or system colours serve instead. A
 * splitter drag starts in MouseDown, which picks the neighbour and its limits, resizes in
 * MouseMove, and ends through StopSizing on release or Escape.
 */
#include "skin/controls/win/SkinLabels.h"

#include "framework/controls/win/Forms.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// Gives null for a missing skin, an index out of range (so -1 needs no check by callers) or a
// description of another class.
template <class T>
const T* DescriptionOf(TsfSkinData* SD, Integer Index)
{
    if (!SD || Index < 0 || Index >= Integer(SD->CtrlList.size())) return nullptr;
    return dynamic_cast<const T*>(SD->CtrlList[size_t(Index)].get());
}

Integer LookUp(TsfSkinData* SD, const String& Name) { return !SD || SD->Empty ? -1 : SD->GetControlIndex(Name); }

}  // namespace

// ---------------------------------------------------------------------------
// TsfSkinStdLabel

TsfSkinStdLabel::TsfSkinStdLabel(TComponent* AOwner)
    : TsfSkinnedControlOf(AOwner, u"stdlabel"), FDefaultFont(std::make_unique<TFont>())
{
    SetTransparent(true);
}

TsfSkinStdLabel::~TsfSkinStdLabel() = default;

void TsfSkinStdLabel::SetSkinData(TsfSkinData* Value)
{
    // The old skin stops reporting to this label before the new one is registered. Notification
    // depends on that registration to clear FSD when the skin goes away; without it, a later draw
    // would use a dead pointer.
    if (FSD && FSD != Value) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    ChangeSkinData();
}

void TsfSkinStdLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomLabel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSD) FSD = nullptr;
}

void TsfSkinStdLabel::GetSkinData()
{
    FIndex = LookUp(FSD, FSkinDataName);
    // When no description of this class is found, the font fields keep their earlier values; with
    // index -1 GetTextFont does not read them.
    if (auto* d = DescriptionOf<TsfDataSkinStdLabelControl>(FSD, FIndex)) {
        FontName = d->FontName;
        FontStyle = d->FontStyle;
        FontHeight = d->FontHeight;
        FontColor = d->FontColor;
    }
}

void TsfSkinStdLabel::ChangeSkinData()
{
    GetSkinData();
    // A new skin font can change the text's size, so the bounds are fitted before the repaint.
    if (AutoSize()) AdjustBounds();
    Invalidate();
}

void TsfSkinStdLabel::SetEllipsType(TsfEllipsType Value)
{
    if (FEllipsType == Value) return;
    FEllipsType = Value;
    Invalidate();
}

void TsfSkinStdLabel::GetTextFont(TFont* F)
{
    // Without a description the chosen font is taken whole, its colour included, and FUseSkinColor
    // has no say.
    if (FIndex == -1) {
        F->Assign(FUseSkinFont ? FDefaultFont.get() : Font());
        return;
    }
    // The assigned font is the base: the skin replaces just name, style and height, so this has to
    // come before those setters.
    F->Assign(FUseSkinFont ? FDefaultFont.get() : Font());
    if (FUseSkinFont) {
        F->SetName(FontName);
        F->SetStyle(FontStyle);
        F->SetHeight(FontHeight);
    }
    // With the skin's colour turned off, the colour comes from the label's own Font, even when the
    // face came from the skin.
    F->SetColor(FUseSkinColor ? FontColor : Font()->Color());
}

void TsfSkinStdLabel::DoDrawText(TRect& Rect, UINT Flags)
{
    // Looked up for every measure and draw, so a stale index is not used after the skin's content
    // has changed.
    GetSkinData();
    String text = GetLabelText();
    // Text that would show nothing is measured as a space, which keeps an empty label one line
    // high. A lone "&" counts as empty while it marks an accelerator.
    if ((Flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar() && text == u"&"))) text += u' ';
    if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
    if (FEllipsType == sfetEndEllips) Flags |= DT_END_ELLIPSIS;
    if (FEllipsType == sfetPathEllips) Flags |= DT_PATH_ELLIPSIS;
    TCanvas* c = Canvas();
    GetTextFont(c->Font());
    SetSkinCharset(c->Font(), FSD);
    // A name in letters the face lacks (a Chinese folder's path in an English
    // session) in a face that has them, measured in it too.
    FallBackToGlyphsOf(c, text);
    c->Brush()->SetStyle(bsClear);
    // R is a copy, so drawing leaves the caller's Rect alone; the measuring branch takes the
    // returned rectangle instead.
    auto draw = [&](TRect R, TColor Color) {
        c->Font()->SetColor(Color);
        DrawWideText(c, text, R, Flags);
        return R;
    };
    // With DT_CALCRECT, DrawWideText measures with the same font and flags as the real draw, so
    // the fitted bounds match the text.
    if (Flags & DT_CALCRECT) {
        Rect = draw(Rect, c->Font()->Color());
    } else if (Enabled()) {
        draw(Rect, c->Font()->Color());
    } else {
        // Disabled text looks engraved: a highlight copy one pixel right and down, then the shadow
        // copy over it. For a Rect at 0, 0 the highlight starts at 1, 1. The order matters, as the
        // second copy must cover the first where they overlap.
        const bool skin = FIndex != -1;
        draw({Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1},
             skin ? SkinRoleColor(FSD, &TsfSkinColors::cBtnHighLight, clBtnHighlight) : clBtnHighlight);
        draw(Rect, skin ? SkinRoleColor(FSD, &TsfSkinColors::cBtnShadow, clBtnShadow) : clBtnShadow);
    }
}

// ---------------------------------------------------------------------------
// TsfSkinBevel

TsfSkinBevel::TsfSkinBevel(TComponent* AOwner) : TsfSkinnedControlOf(AOwner, u"bevel") {}

void TsfSkinBevel::SetSkinData(TsfSkinData* Value)
{
    if (FSD && FSD != Value) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (Value) Value->FreeNotification(this);
    ChangeSkinData();
}

void TsfSkinBevel::Notification(TComponent* AComponent, TOperation Operation)
{
    TBevel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSD) FSD = nullptr;
}

void TsfSkinBevel::ChangeSkinData()
{
    FIndex = LookUp(FSD, FSkinDataName);
    if (auto* d = DescriptionOf<TsfDataSkinBevel>(FSD, FIndex)) {
        LightColor = d->LightColor;
        DarkColor = d->DarkColor;
    } else {
        LightColor = clBtnHighlight;
        DarkColor = clBtnShadow;
    }
    Invalidate();
}

void TsfSkinBevel::SetDividerMode(bool Value)
{
    FDividerMode = Value;
    Invalidate();
}

// Color1 draws the left and top edges, Color2 the right and bottom ones. R.Right and R.Bottom are
// coordinates that are drawn on, so a control of 100 by 20 is framed by {0, 0, 99, 19}.
void TsfSkinBevel::BevelRect(const TRect& R, TColor Color1, TColor Color2)
{
    TCanvas* c = Canvas();
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(Color1);
    c->Polyline({{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}});
    c->Pen()->SetColor(Color2);
    c->Polyline({{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}});
}

void TsfSkinBevel::Paint()
{
    TCanvas* c = Canvas();
    const Integer w = Width(), h = Height();
    // A spacer is invisible at run time; the designer gets a dotted outline. Pen style and mode
    // are put back because the other branches set just colour and width and would otherwise draw
    // dotted and inverted.
    if ((ComponentState() & csDesigning) && Shape() == bsSpacer) {
        c->Pen()->SetStyle(psDot);
        c->Pen()->SetMode(pmXor);
        c->Pen()->SetColor(0xFFD8CE);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(0, 0, w, h);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        return;
    }
    // Lowered and raised differ just in which colour comes first, so the shapes below need no case
    // for either.
    const TColor color1 = Style() == bsLowered ? DarkColor : LightColor;
    const TColor color2 = Style() == bsLowered ? LightColor : DarkColor;
    if (FDividerMode) {
        switch (Shape()) {
        case bsTopLine:
        // Two adjoining lines across the middle: a height of 20 gives rows 9 and 10, inset by 2 at
        // the left.
        case bsBottomLine: BevelRect({2, h / 2 - 1, w - 2, h / 2}, color1, color2); break;
        case bsBox:
        case bsFrame:
        case bsLeftLine:
        // Box and frame share the upright groove of the side lines: a width of 20 gives columns 9
        // and 10.
        case bsRightLine: BevelRect({w / 2 - 1, 2, w / 2, h - 1}, color1, color2); break;
        case bsSpacer: break;
        }
        return;
    }
    auto line = [&](Integer X1, Integer Y1, Integer X2, Integer Y2, TColor Color) {
        c->Pen()->SetColor(Color);
        c->MoveTo(X1, Y1);
        c->LineTo(X2, Y2);
    };
    switch (Shape()) {
    case bsBox: BevelRect({0, 0, w - 1, h - 1}, color1, color2); break;
    case bsFrame:
        // Two single-colour rectangles set off by one pixel form the frame. At 100 by 20 the first
        // is {1, 1, 99, 19} and the second {0, 0, 98, 18}; color1 comes last and wins where they
        // cross.
        BevelRect({1, 1, w - 1, h - 1}, color2, color2);
        BevelRect({0, 0, w - 2, h - 2}, color1, color1);
        break;
    case bsTopLine:
        // LineTo leaves out its end point, so ending at w still fills the last column, w - 1.
        line(0, 0, w, 0, color1);
        line(0, 1, w, 1, color2);
        break;
    case bsBottomLine:
        line(0, h - 2, w, h - 2, color1);
        line(0, h - 1, w, h - 1, color2);
        break;
    case bsLeftLine:
        line(0, 0, 0, h, color1);
        line(1, 0, 1, h, color2);
        break;
    case bsRightLine:
        line(w - 2, 0, w - 2, h, color1);
        line(w - 1, 0, w - 1, h, color2);
        break;
    case bsSpacer: break;
    }
}

// ---------------------------------------------------------------------------
// TsfCustomSplitter

TsfCustomSplitter::TsfCustomSplitter(TComponent* AOwner) : inherited(AOwner)
{
    SetAlign(alLeft);
    SetWidth(3);
    SetCursor(crHSplit);
    // Matches the alignment set above, so Dispatch does not take the first message for a change of
    // alignment.
    FLastAlign = alLeft;
}

TsfCustomSplitter::~TsfCustomSplitter()
{
    // The hooked handler captures this splitter, so it must not outlive it on the other control.
    if (FActiveControl) FActiveControl->OnKeyDown = FOldKeyDown;
}

TsfSplitSide TsfCustomSplitter::Side() const
{
    switch (Align()) {
    case alTop: return TsfSplitSide::Top;
    case alBottom: return TsfSplitSide::Bottom;
    case alLeft: return TsfSplitSide::Left;
    case alRight: return TsfSplitSide::Right;
    default: return TsfSplitSide::Other;
    }
}

void TsfCustomSplitter::Dispatch(TMessage& Message)
{
    // The message is handled first, so an alignment changed by it is noticed right here.
    inherited::Dispatch(Message);
    // The alignment decides the cursor (and, when designing, the description).
    if (Align() != FLastAlign) {
        FLastAlign = Align();
        const bool horizontalBar = Align() == alTop || Align() == alBottom;
        if (Designing()) SetSkinDataName(horizontalBar ? u"hsplitter" : u"vsplitter");
        // Swaps one split cursor for the other; a cursor of another kind, set by the program, is
        // kept.
        if (Cursor() == crHSplit || Cursor() == crVSplit) SetCursor(horizontalBar ? crVSplit : crHSplit);
    }
}

// Returns the first visible, enabled sibling hit by a point derived from the splitter's bounds and
// side. Null, for instance with alNone or alClient, means MouseDown starts no drag.
TControl* TsfCustomSplitter::FindTarget()
{
    if (!Parent()) return nullptr;
    const TsfSplitSide side = Side();
    if (side == TsfSplitSide::Other) return nullptr;
    const TPoint p = SplitterTargetPoint(side, BoundsRect());
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c != this && c->Visible() && c->Enabled() && SplitterTargetHit(side, c->BoundsRect(), p)) return c;
    }
    return nullptr;
}

bool TsfCustomSplitter::DoCanResize(Integer& NewSize)
{
    const bool accept = CanResize(NewSize);
    // Snapping comes after OnCanResize has accepted, so the size applied can differ from the one
    // the handler saw.
    if (accept && FAutoSnap) NewSize = SplitterSnap(NewSize, FMinSize, true);
    return accept;
}

bool TsfCustomSplitter::CanResize(Integer& NewSize)
{
    bool accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, accept);
    return accept;
}

// Needs FControl set. X and Y are measured against FDownPos, the point of the press, and both
// limits must already be known.
void TsfCustomSplitter::CalcSplitSize(Integer X, Integer Y)
{
    const TsfSplitterSize s = SplitterSizeAt(Side(), {X, Y}, FDownPos, FControl->BoundsRect(), FMinSize, FMaxSize);
    FNewSize = s.NewSize;
    FSplit = s.Split;
}

void TsfCustomSplitter::UpdateControlSize()
{
    // FOldSize is the size last applied in this drag, or -1 before the first, so a repeated size
    // causes no new layout and no OnMoved.
    if (FNewSize == FOldSize || !FControl) return;
    const TsfSplitSide side = Side();
    const TRect b = SplitterTargetBounds(side, FControl->BoundsRect(), FNewSize);
    if (side == TsfSplitSide::Bottom || side == TsfSplitSide::Right) {
        // The parent's alignment is held off until the new bounds are in place, and the scope
        // guard turns it on again when the block is left.
        Parent()->DisableAlign();
        auto Enable = ScopeExit([&] { Parent()->EnableAlign(); });
        FControl->SetBoundsRect(b);
    } else {
        FControl->SetBoundsRect(b);
    }
    Update();
    if (OnMoved) OnMoved(this);
    FOldSize = FNewSize;
}

void TsfCustomSplitter::UpdateSize(Integer X, Integer Y) { CalcSplitSize(X, Y); }

void TsfCustomSplitter::FocusKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    // Escape ends the drag at the size already applied; it does not restore the size from before.
    // Other keys go on to the handler that was replaced.
    if (Key == VK_ESCAPE) {
        StopSizing();
        return;
    }
    if (FOldKeyDown) FOldKeyDown(Sender, Key, Shift);
}

void TsfCustomSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FControl = FindTarget();
    if (!FControl) return;
    FDownPos = {X, Y};
    const TsfSplitSide side = Side();
    if (side == TsfSplitSide::Left || side == TsfSplitSide::Right) {
        // The sum includes the target and the splitter itself: a target of 100, this bar of 3 and
        // another left panel of 50 give 153. The target's own width is therefore passed separately
        // as well.
        Integer others = 0;
        for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
            TControl* c = Parent()->Controls(i);
            if (c->Visible() && (c->Align() == alLeft || c->Align() == alRight)) others += c->Width();
        }
        FMaxSize = SplitterMaxSize(Parent()->ClientWidth(), FMinSize, others, FControl->Width());
    } else {
        Integer others = 0;
        for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
            TControl* c = Parent()->Controls(i);
            if (c->Align() == alTop || c->Align() == alBottom) others += c->Height();
        }
        FMaxSize = SplitterMaxSize(Parent()->ClientHeight(), FMinSize, others, FControl->Height());
    }
    // Sets FNewSize for this drag, so a release without a move does not apply a size left from the
    // previous one.
    UpdateSize(X, Y);
    // The focus stays where it was during the drag, so Escape is caught by borrowing the active
    // control's OnKeyDown. The old handler is kept for chaining and for StopSizing to put back.
    if (TCustomForm* form = GetParentForm(this); form && form->ActiveControl()) {
        FActiveControl = form->ActiveControl();
        FOldKeyDown = FActiveControl->OnKeyDown;
        FActiveControl->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
            FocusKeyDown(Sender, Key, Shift);
        };
    }
}

void TsfCustomSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    if (!(Shift & ssLeft) || !FControl) return;
    CalcSplitSize(X, Y);
    if (DoCanResize(FNewSize)) UpdateControlSize();
}

void TsfCustomSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    if (!FControl) return;
    UpdateControlSize();
    StopSizing();
}

void TsfCustomSplitter::StopSizing()
{
    // FControl marks a running drag. After Escape has cleared it, the later mouse release finds
    // nothing to do, so the handler is restored once.
    if (!FControl) return;
    FControl = nullptr;
    FOldSize = -1;
    if (FActiveControl) {
        FActiveControl->OnKeyDown = FOldKeyDown;
        FActiveControl = nullptr;
        FOldKeyDown = nullptr;
    }
    // Fires once more at the end, in addition to the calls made for applied sizes.
    if (OnMoved) OnMoved(this);
}

// ---------------------------------------------------------------------------
// TsfSkinSplitterEx

TsfSkinSplitterEx::TsfSkinSplitterEx(TComponent* AOwner) : inherited(AOwner)
{
    // Fits the alLeft alignment from the base constructor.
    SetSkinDataName(u"vsplitter");
}

void TsfSkinSplitterEx::GetSkinData()
{
    inherited::GetSkinData();
    // Cleared before the lookup, so a failed one cannot leave a picture from the previous skin for
    // Paint.
    FSkinPicture = nullptr;
    auto* d = DescriptionOf<TsfDataSkinSplitterControl>(FSD, FIndex);
    if (!d) {
        // A description of another class also ends as -1, the value ChangeSkinData and Paint test
        // for.
        FIndex = -1;
        return;
    }
    LTPt = d->LTPoint;
    RTPt = d->RTPoint;
    LBPt = d->LBPoint;
    SkinRect = d->SkinRect;
    StretchEffect = d->StretchEffect;
    GripperRect = d->GripperRect;
    GripperTransparent = d->GripperTransparent;
    GripperTransparentColor = d->GripperTransparentColor;
    FSkinPicture = FSD->ActiveBitmap(d->PictureIndex);
}

void TsfSkinSplitterEx::ChangeSkinData()
{
    GetSkinData();
    const bool horizontalBar = Align() == alTop || Align() == alBottom;
    // Thickness is measured across the bar: a SkinRect 6 wide and 100 high makes an upright bar 6
    // wide. Without a description it is FDefaultSize, and a size of 0 or less leaves the present
    // thickness.
    const Integer size = FIndex == -1 ? FDefaultSize : horizontalBar ? SkinRect.Height() : SkinRect.Width();
    if (size > 0) {
        if (horizontalBar)
            SetHeight(size);
        else
            SetWidth(size);
    }
    Invalidate();
}

void TsfSkinSplitterEx::Paint()
{
    const Integer w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    GetSkinData();
    // The bar is composed off screen and copied once at the end, so no half-drawn state shows.
    TsfBitmap b;
    b.SetSize(w, h);
    const bool horizontalBar = Align() == alTop || Align() == alBottom;
    // Without a usable picture, or with an alignment that gives the bar no direction, it is a
    // plain face-coloured area.
    if (FIndex == -1 || !FSkinPicture || Align() == alNone || Align() == alClient || SkinRect.Width() <= 0 ||
        SkinRect.Height() <= 0) {
        b.Canvas()->Brush()->SetColor(clBtnFace);
        b.Canvas()->FillRect({0, 0, w, h});
    } else {
        TsfBitmap bar;
        // The first two arguments are the lengths of the bar's end pieces. With a SkinRect 100
        // wide, LTPt.X 10 and RTPt.X 90, both are 10. An upright bar takes them from the Y values.
        if (horizontalBar)
            CreateHSkinImage(LTPt.X, SkinRect.Width() - RTPt.X, &bar, FSkinPicture, SkinRect, w, h, StretchEffect);
        else
            CreateVSkinImage(LTPt.Y, SkinRect.Height() - LBPt.Y, &bar, FSkinPicture, SkinRect, w, h, StretchEffect);
        bar.Draw(&b, 0, 0);
        // An empty GripperRect means no gripper. Otherwise it is centred: 20 wide on a bar of 100
        // starts at 40.
        if (GripperRect.Width() > 0 && GripperRect.Height() > 0)
            DrawSkinPiece(&b, (w - GripperRect.Width()) / 2, (h - GripperRect.Height()) / 2, FSkinPicture,
                          GripperRect, GripperTransparent, GripperTransparentColor);
    }
    b.Draw(Canvas(), 0, 0);
}
