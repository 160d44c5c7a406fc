/*
 * Paints and lays out skinned panels, with a plain 3-D look for when the skin has no matching
 * description. GetSkinData copies the description into the panel's fields, CalcSize then fits its
 * rectangles to the current size, and both painting and AdjustClientRect run this pair first
 * because they depend on those shared fields. Paint picks one of several looks and, in the
 * branches handled here, builds it in a bitmap before copying it to the canvas. A click on the
 * caption goes through SetChecked and SetRollUpState, the latter handing the height change and the
 * hiding of children to DoRollUp. The paint panel adds a drawing event on top of the finished
 * look, and the status bar adds a size grip that narrows the client area.
 */
#include "skin/controls/win/SkinPanels.h"

#include "skin/model/win/SFUtils_Win.h"

namespace {

// Returns null for a missing skin, an index outside the list (-1 included) or an entry of another
// control type. The result points into the skin's own list, so it must not be freed or kept past a
// skin change.
const TsfDataSkinPanelControl* PanelDescription(TsfSkinData* SD, Integer Index)
{
    if (!SD || Index < 0 || Index >= Integer(SD->CtrlList.size())) return nullptr;
    return dynamic_cast<const TsfDataSkinPanelControl*>(SD->CtrlList[size_t(Index)].get());
}

// Lines of the 3-D frames: top-left in TopLeft, bottom-right in BottomRight.
void FrameLines(TCanvas* C, const TRect& R, TColor TopLeft, TColor BottomRight)
{
    // Frame3D shrinks the rectangle it is given, so it works on a copy and the caller's rectangle
    // keeps its size.
    TRect r = R;
    Frame3D(C, r, TopLeft, BottomRight, 1);
}

// Direction codes for DrawArrowImage. A rolled-up panel shows ArrowDown, an open one ArrowUp.
constexpr Integer ArrowUp = 3, ArrowDown = 4;

}  // namespace

TsfSkinPanel::TsfSkinPanel(TComponent* AOwner) : inherited(AOwner), FGlyph(std::make_unique<TBitmap>())
{
    // csAcceptsControls lets the panel hold children, and csOpaque promises that painting fills
    // the whole area, so each look has to cover every pixel.
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csSetCaption | csOpaque |
                    csReplicatable);
    // Paint reads this flag. While it is true, a stretched skin still goes through the panel's own
    // branches, and the borderless look made from the client piece can be reached.
    FForceBackground = true;
    SetSkinDataName(u"panel");
    SetBounds(0, 0, 150, 150);
}

TsfSkinPanel::~TsfSkinPanel() = default;

void TsfSkinPanel::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // Resizing repaints only what the layout asks for: no flicker of the whole panel.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TsfSkinPanel::GetSkinData()
{
    inherited::GetSkinData();
    // Reset before the lookup, so a skin without a description leaves no background picture
    // behind. The other fields keep their last values after the early return, which is why code
    // elsewhere tests FIndex before relying on them.
    BGPictureIndex = -1;
    const TsfDataSkinPanelControl* d = PanelDescription(FSD, FIndex);
    if (!d) return;
    CaptionRect = d->CaptionRect;
    Alignment = d->Alignment;
    FontName = d->FontName;
    FontColor = d->FontColor;
    FontStyle = d->FontStyle;
    FontHeight = d->FontHeight;
    BGPictureIndex = d->BGPictureIndex;
    CheckImageRect = d->CheckImageRect;
    UnCheckImageRect = d->UnCheckImageRect;
    MarkFrameRect = d->MarkFrameRect;
    FrameRect = d->FrameRect;
    FrameTextRect = d->FrameTextRect;
    FrameLeftOffset = d->FrameLeftOffset;
    FrameRightOffset = d->FrameRightOffset;
    GripperRect = d->GripperRect;
    GripperTransparent = d->GripperTransparent;
    GripperTransparentColor = d->GripperTransparentColor;
}

void TsfSkinPanel::ChangeSkinData()
{
    inherited::ChangeSkinData();
    // An open panel only needs its children laid out again. A rolled-up one must not be realigned
    // here, since DoRollUp has switched alignment off until it opens.
    if (!FRollUp.RolledUp()) {
        Realign();
        return;
    }
    // Still rolled up, at the height the new skin gives.
    Integer w = Width(), h = Height();
    // w and h are copies that are not read again. The call is there to bring NewClRect up to date
    // for PanelRolledHeight below.
    CalcSize(w, h);
    const bool skinSize = FIndex != -1 && FUseSkinSize;
    // Makes CanAutoSize refuse while SetHeight runs; otherwise auto-sizing could overrule the
    // rolled height. The scope guard clears the flag on every way out.
    FInChangingRollUp = true;
    auto Done = ScopeExit([&] { FInChangingRollUp = false; });
    SetHeight(PanelRolledHeight(skinSize, Height(), NewClRect, FDefaultCaptionHeight));
}

void TsfSkinPanel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The default frame and caption bar follow the panel's edges, so a new size makes the old
    // drawing wrong everywhere. Windows no longer does this by itself because CreateParams removes
    // the redraw styles.
    if (FIndex == -1) Invalidate();
}

void TsfSkinPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // The image list can be freed before the panel. Dropping the pointer here keeps the caption
    // code from using a dead object.
    if (Operation == opRemove && AComponent == FCaptionImageList) FCaptionImageList = nullptr;
}

// ---------------------------------------------------------------------------
// Properties

void TsfSkinPanel::SetChecked(bool Value)
{
    // There is no test for an equal value, so each assignment enables or disables the children
    // again and fires OnChecked. The children are switched before the event, and its handler sees
    // their new state.
    FChecked = Value;
    if (FCheckedMode) Invalidate();
    // Only direct children are switched, and all of them get the same value: one disabled on its
    // own account becomes enabled again when the panel is checked.
    if (FAutoEnabledControls && FCheckedMode)
        for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(Value);
    if (OnChecked) OnChecked(this);
}

void TsfSkinPanel::SetRollUpState(bool Value)
{
    if (FRollUpState == Value) return;
    TSizeConstraints* c = Constraints();
    if (!FRollUpMode) {
        c->SetMaxWidth(FCMaxWidth);
        c->SetMinWidth(FCMinWidth);
        c->SetMaxHeight(FCMaxHeight);
        c->SetMinHeight(FCMinHeight);
        return;
    }
    FCMaxWidth = c->MaxWidth();
    FCMinWidth = c->MinWidth();
    FCMaxHeight = c->MaxHeight();
    FCMinHeight = c->MinHeight();
    // Zero means no limit. A minimum height of 100 would otherwise hold the panel at 100 when
    // rolling up asks for 22.
    c->SetMaxWidth(0);
    c->SetMinWidth(0);
    c->SetMaxHeight(0);
    c->SetMinHeight(0);
    // Set before DoRollUp so that a repaint during the height change already draws the arrow for
    // the new state. The event comes last, when height and children are settled.
    FRollUpState = Value;
    DoRollUp(Value);
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TsfSkinPanel::DoRollUp(bool ARollUp)
{
    FInChangingRollUp = true;
    auto Done = ScopeExit([&] { FInChangingRollUp = false; });
    if (ARollUp) {
        std::vector<std::pair<const void*, bool>> children;
        // Visibility is recorded before anything is hidden, as the unrolling branch needs it to
        // tell which children to show again.
        for (Integer i = 0; i < ControlCount(); ++i) children.push_back({Controls(i), Controls(i)->Visible()});
        if (!FRollUp.RollUp(Height(), children)) return;
        // Paired with EnableAlign in the unrolling branch of a later call, so alignment stays off
        // for as long as the panel is rolled up. The tests on RollUp and RolledUp keep the pair
        // balanced; an extra or lost call would leave the layout frozen.
        DisableAlign();
        for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Hide();
        // Refreshes the description and then NewClRect, because PanelRolledHeight works from them
        // when the skin's own size is in use.
        GetSkinData();
        Integer w = Width(), h = Height();
        CalcSize(w, h);
        SetHeight(PanelRolledHeight(FIndex != -1 && FUseSkinSize, Height(), NewClRect, FDefaultCaptionHeight));
        return;
    }
    if (!FRollUp.RolledUp()) return;
    // The stored height is taken before Unroll ends the rolled-up state. The panel regains its
    // full height before the children reappear, and alignment resumes last, when there is room for
    // them.
    const Integer h = FRollUp.RealHeight();
    SetHeight(h);
    FRollUp.Unroll();
    // Each child comes back as it was: one hidden before rolling up stays hidden.
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->SetVisible(FRollUp.WasVisible(Controls(i)));
    EnableAlign();
}

bool TsfSkinPanel::CanAutoSize(Integer& NewWidth, Integer& NewHeight)
{
    // Returning false rejects automatic sizing for the length of a roll-up change, when hidden
    // children would give a misleading content size.
    if (FInChangingRollUp && FRollUpMode && AutoSize()) return false;
    return inherited::CanAutoSize(NewWidth, NewHeight);
}

void TsfSkinPanel::SetCaptionMode(bool Value)
{
    // The caption takes space from the client area, so the children must be laid out again as well
    // as the panel repainted.
    FCaptionMode = Value;
    Invalidate();
    Realign();
}

void TsfSkinPanel::SetDefaultCaptionHeight(Integer Value)
{
    FDefaultCaptionHeight = Value;
    // With a skin that uses its own size the caption comes from the description, and this height
    // has no effect on the layout.
    if (FCaptionMode && (FIndex == -1 || !FUseSkinSize)) {
        Invalidate();
        Realign();
    }
}

void TsfSkinPanel::SetBorderStyle(TsfSkinBorderStyle Value)
{
    FBorderStyle = Value;
    if (FIndex == -1) {
        Invalidate();
        Realign();
    }
}

void TsfSkinPanel::SetRollUpMode(bool Value)
{
    FRollUpMode = Value;
    if (FIndex == -1 && FCaptionMode) Invalidate();
}

void TsfSkinPanel::SetDefaultAlignment(TAlignment Value)
{
    FDefaultAlignment = Value;
    // Only the default look reads this alignment. A skinned caption uses the one from its
    // description.
    if (FIndex == -1 && FCaptionMode) Invalidate();
}

void TsfSkinPanel::SetTransparentMode(bool Value)
{
    if (FTransparentMode == Value) return;
    FTransparentMode = Value;
    Invalidate();
    // While designing or loading, only the panel itself is invalidated and the controls on it are
    // not told of the change.
    if (!(ComponentState() & (csDesigning | csLoading))) ::CheckControlsBackground(this);
}

void TsfSkinPanel::SetCheckedMode(bool Value)
{
    FCheckedMode = Value;
    Invalidate();
}

void TsfSkinPanel::SetGlyph(TBitmap* Value)
{
    FGlyph->Assign(Value);
    Invalidate();
}

void TsfSkinPanel::SetNumGlyphs(Integer Value)
{
    // Keeps the count at 1 or 2: 0 becomes 1 and 5 becomes 2. CaptionImageWidth divides by it, so
    // zero must never be stored.
    FNumGlyphs = Value < 1 ? 1 : Value > 2 ? 2 : Value;
    Invalidate();
}

void TsfSkinPanel::SetSpacing(Integer Value)
{
    FSpacing = Value;
    Invalidate();
}

void TsfSkinPanel::SetAlphaBlend(bool Value)
{
    FAlphaBlend = Value;
    Invalidate();
}

void TsfSkinPanel::SetAlphaBlendValue(Byte Value)
{
    FAlphaBlendValue = Value;
    Invalidate();
}

void TsfSkinPanel::SetRibbonStyle(bool Value)
{
    if (FRibbonStyle == Value) return;
    FRibbonStyle = Value;
    Invalidate();
}

void TsfSkinPanel::SetImagePosition(TsfImagePosition Value)
{
    if (FImagePosition == Value) return;
    FImagePosition = Value;
    Invalidate();
}

void TsfSkinPanel::SetCaptionImageIndex(Integer Value)
{
    if (FCaptionImageIndex == Value) return;
    FCaptionImageIndex = Value;
    Invalidate();
}

void TsfSkinPanel::SetCaptionImageList(TCustomImageList* Value)
{
    // The old list is unregistered before the new one is stored. Registering with the new list is
    // what makes Notification run when that list is freed.
    if (FCaptionImageList) FCaptionImageList->RemoveFreeNotification(this);
    FCaptionImageList = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TsfSkinPanel::SetShowCaption(bool Value)
{
    FShowCaption = Value;
    Invalidate();
}

// ---------------------------------------------------------------------------
// Messages and the mouse

void TsfSkinPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // One click can do both: with both modes on, the check state flips first and then the panel
    // rolls. The hit test uses the caption rectangle left by the last layout or paint when there
    // is a skin description, and the default caption strip otherwise.
    if (Button == mbLeft && FCaptionMode && (FCheckedMode || FRollUpMode) &&
        PanelCaptionHit({X, Y}, FIndex != -1, NewCaptionRect, Width(), FDefaultCaptionHeight)) {
        if (FCheckedMode) SetChecked(!FChecked);
        if (FRollUpMode) SetRollUpState(!FRollUpState);
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

void TsfSkinPanel::WMMove(TMessage& Message)
{
    inherited::WMMove(Message);
    // A transparent panel carries a picture of the parent area behind it, which is out of date as
    // soon as the panel moves.
    if (FTransparentMode) {
        Invalidate();
        ::CheckControlsBackground(this);
    }
}

void TsfSkinPanel::CheckParentBackground()
{
    // Only looks that depend on the parent need redrawing when the parent's background changes; an
    // opaque panel returns at once.
    if (!FTransparentMode && !FAlphaBlend) return;
    Repaint();
    ::CheckControlsBackground(this);
}

void TsfSkinPanel::CMTextChanged(TMessage& Message)
{
    inherited::CMTextChanged(Message);
    if (FCaptionMode) Invalidate();
}

// ---------------------------------------------------------------------------
// Layout

TRect TsfSkinPanel::GetSkinClientRect()
{
    // Starts from the full control at origin 0,0 and lets AdjustClientRect cut it down in place.
    // As that method is virtual, a derived class's own reductions are included.
    TRect r{0, 0, Width(), Height()};
    AdjustClientRect(r);
    return r;
}

void TsfSkinPanel::AdjustClientRect(TRect& Rect)
{
    inherited::AdjustClientRect(Rect);
    // Layout can be asked for before the first paint or after a skin change, so the description
    // and the scaled rectangles are refreshed here too. The rule itself is in PanelClientRect,
    // which gets all it needs through the input struct.
    GetSkinData();
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    TsfPanelClientInput in;
    in.Client = Rect;
    in.HasDescription = FIndex != -1;
    in.Designing = Designing();
    in.TransparentMode = FTransparentMode;
    in.CaptionMode = FCaptionMode;
    in.RibbonStyle = FRibbonStyle;
    in.UseSkinSize = FUseSkinSize;
    in.BorderStyle = FBorderStyle;
    in.DefaultCaptionHeight = FDefaultCaptionHeight;
    in.BGPictureIndex = BGPictureIndex;
    in.ResizeMode = ResizeMode;
    in.NewClRect = NewClRect;
    // Only the group box look has a caption row as tall as its text. A 1 by 1 bitmap supplies a
    // canvas to measure on, with the font PaintGroupBox will use, so nothing is drawn on the
    // panel.
    if (in.HasDescription && FTransparentMode && FCaptionMode) {
        TsfBitmap measure;
        measure.SetSize(1, 1);
        SetCaptionFont(measure.Canvas());
        in.CaptionTextHeight = measure.Canvas()->TextHeight(Caption());
    }
    Rect = PanelClientRect(in);
}

// ---------------------------------------------------------------------------
// Painting

void TsfSkinPanel::SetCaptionFont(TCanvas* C)
{
    if (FIndex != -1 && FUseSkinFont) {
        // The default font goes in first and the skin then replaces name, height, style and
        // colour; whatever the skin does not set keeps the default.
        C->Font()->Assign(FDefaultFont.get());
        C->Font()->SetName(FontName);
        C->Font()->SetHeight(FontHeight);
        C->Font()->SetStyle(FontStyle);
        C->Font()->SetColor(FontColor);
    } else {
        C->Font()->Assign(FDefaultFont.get());
        if (FIndex != -1) C->Font()->SetColor(FontColor);
    }
    // Must come last, since Assign copies the character set along with the rest of the font.
    SetSkinCharset(C->Font(), FSD);
}

Integer TsfSkinPanel::CaptionImageWidth()
{
    // The glyph wins over the image list. The width is that of one picture in the strip: 32 pixels
    // with two glyphs gives 16. Zero tells the callers that there is no image and no spacing to
    // add.
    if (!FGlyph->Empty()) return FGlyph->Width() / FNumGlyphs;
    if (HasListImage(FCaptionImageList, FCaptionImageIndex)) return FCaptionImageList->Width();
    return 0;
}

Integer TsfSkinPanel::CaptionImageHeight()
{
    if (!FGlyph->Empty()) return FGlyph->Height();
    if (HasListImage(FCaptionImageList, FCaptionImageIndex)) return FCaptionImageList->Height();
    return 0;
}

void TsfSkinPanel::DrawCaptionImage(TCanvas* C, Integer X, Integer Y)
{
    if (!FGlyph->Empty()) {
        // The second picture is the disabled one and is used only when the strip really has two; a
        // single glyph is drawn unchanged.
        DrawBitmapGlyph(C, X, Y, FGlyph.get(), FNumGlyphs, !Enabled() && FNumGlyphs == 2 ? 2 : 1);
        return;
    }
    if (HasListImage(FCaptionImageList, FCaptionImageIndex))
        FCaptionImageList->Draw(C, X, Y, FCaptionImageIndex, Enabled());
}

void TsfSkinPanel::DrawSkinCaption(TsfBitmap* B, TRect R)
{
    TCanvas* c = B->Canvas();
    // Keeps 12 pixels free for the roll-up mark. With R.Right at 150 the text ends at 138 and the
    // mark fills 140 to 150.
    if (FRollUpMode) R.Right -= 12;
    if (FCheckedMode) {
        const TRect& img = FChecked ? CheckImageRect : UnCheckImageRect;
        DrawSkinPiece(B, R.Left, R.Top + (R.Height() - img.Height()) / 2, Picture, img, true);
        // R is a copy, so moving its left edge past the check picture affects only what is placed
        // after it.
        R.Left += img.Width() + 2;
    }
    SetCaptionFont(c);
    c->Brush()->SetStyle(bsClear);
    const String text = Caption();
    const Integer tw = c->TextWidth(text), th = c->TextHeight(text);
    const Integer iw = CaptionImageWidth(), ih = CaptionImageHeight();
    // Image, spacing and text are aligned as one block. Text of 60 with an image of 16 and spacing
    // of 4 makes 80; centred in a width of 140 it starts 30 pixels in.
    const Integer group = tw + (iw > 0 ? iw + FSpacing : 0);
    Integer textTop = R.Top + R.Height() / 2 - th / 2;
    if (IsOddFontHeight(c)) --textTop;
    Integer textLeft = R.Left;
    if (Alignment == taRightJustify)
        textLeft = R.Right - group;
    else if (Alignment == taCenter)
        textLeft = R.Left + (R.Width() - group) / 2;
    Integer imageLeft = -1;
    if (iw > 0) {
        if (FImagePosition == sfipDefault) {
            imageLeft = textLeft;
            textLeft += iw + FSpacing;
        } else {
            // Here the image is pinned to the left and only the text follows the alignment, but
            // never into the image: with R.Left at 0, an image of 16 and spacing of 4, the image
            // sits at 2 and the text starts at 22 or later.
            imageLeft = R.Left + 2;
            textLeft = std::max(textLeft, imageLeft + iw + FSpacing);
        }
    }
    if (FRollUpMode) {
        const TRect mark{R.Right + 2, R.Top, R.Right + 12, R.Bottom};
        if (MarkFrameRect.Width() > 0 && MarkFrameRect.Height() > 0)
            DrawSkinPiece(B, mark.Left, mark.Top, Picture, MarkFrameRect, true);
        DrawArrowImage(c, mark, FontColor, FRollUpState ? ArrowDown : ArrowUp);
    }
    if (FrameRect.Width() > 0 && FrameRect.Height() > 0 && Picture) {
        // A frame behind the text, as wide as the text needs.
        TsfBitmap frame;
        // The parts of the frame beside its text area keep their width and the text area grows to
        // fit. A frame of 50 with a text area of 30 leaves 20, so text of 60 needs a frame of 80.
        const Integer fw = FrameRect.Width() - FrameTextRect.Width() + tw;
        CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &frame, Picture, FrameRect, fw, FrameRect.Height(),
                         false);
        // Places the frame so that its text area starts exactly at textLeft. The text is then
        // centred within that area instead of within R.
        const Integer fx = textLeft - FrameTextRect.Left;
        frame.Draw(B, fx, R.Top);
        textTop = R.Top + FrameTextRect.Top + (FrameTextRect.Height() - th) / 2;
    }
    {
        // The clip applies to this inner block only: a long caption is cut at R's edges, while the
        // image drawn afterwards is not clipped.
        TSavedCanvasDC saved(c);
        IntersectClipRect(saved.Handle(), R.Left, R.Top, R.Right, R.Bottom);
        c->TextOut(textLeft, textTop, text);
    }
    if (imageLeft >= 0) DrawCaptionImage(c, imageLeft, R.Top + (R.Height() - ih) / 2);
}

void TsfSkinPanel::CreateControlSkinImage(TsfBitmap* B)
{
    if (FBorderStyle != TsfSkinBorderStyle::bvNone || ResizeMode != 1 || FCaptionMode || StretchEffect) {
        inherited::CreateControlSkinImage(B);
        // A fixed-size skin uses the caption rectangle as described; otherwise CalcRect maps it to
        // the current size. Without the skin's size NewCaptionRect is left alone here, as
        // PaintBody sets it.
        if (FUseSkinSize) {
            if (ResizeMode == 0)
                NewCaptionRect = CaptionRect;
            else
                CalcRect(CaptionRect, NewCaptionRect);
        }
        if (!Caption().empty() && CaptionRect.Width() > 0 && CaptionRect.Height() > 0 && Picture)
            DrawSkinCaption(B, NewCaptionRect);
        return;
    }
    // Borderless and resizable without a caption: the client piece everywhere.
    if (!Picture || ClRect.Width() <= 0 || ClRect.Height() <= 0) return;
    // ClRect is relative to the skin's rectangle, while drawing needs picture coordinates. A
    // client left of 3 in a skin starting at 100 becomes 103.
    TRect piece = ClRect;
    piece.Left += SkinRect.Left;
    piece.Right += SkinRect.Left;
    piece.Top += SkinRect.Top;
    piece.Bottom += SkinRect.Top;
    for (const TRect& r : PanelPictureRects(B->Width(), B->Height(), piece.Width(), piece.Height(), false,
                                            sfstFull))
        DrawSkinPiece(B, r.Left, r.Top, Picture, piece);
}

void TsfSkinPanel::CreateControlDefaultImage(TsfBitmap* B)
{
    inherited::CreateControlDefaultImage(B);
    TCanvas* c = B->Canvas();
    const Integer w = B->Width(), h = B->Height();
    switch (FBorderStyle) {
    case TsfSkinBorderStyle::bvFrame: FrameLines(c, {0, 0, w, h}, clBtnShadow, clBtnShadow); break;
    case TsfSkinBorderStyle::bvRaised: FrameLines(c, {0, 0, w, h}, clBtnHighlight, clBtnShadow); break;
    case TsfSkinBorderStyle::bvLowered: FrameLines(c, {0, 0, w, h}, clBtnShadow, clBtnHighlight); break;
    case TsfSkinBorderStyle::bvNone: break;
    }
    if (!FCaptionMode) return;
    TRect bar;
    if (FBorderStyle != TsfSkinBorderStyle::bvNone) {
        // The bar lies inside the one-pixel border, at the bottom in ribbon style. For a height of
        // 150 and a caption height of 22 it covers rows 127 to 149, otherwise rows 1 to 22.
        bar = FRibbonStyle ? TRect{1, h - FDefaultCaptionHeight - 1, w - 1, h - 1} : TRect{1, 1, w - 1, FDefaultCaptionHeight};
        FrameLines(c, bar, clBtnShadow, clBtnHighlight);
        FrameLines(c, {bar.Left + 1, bar.Top + 1, bar.Right - 1, bar.Bottom - 1}, clBtnHighlight, clBtnShadow);
    } else {
        bar = FRibbonStyle ? TRect{0, h - FDefaultCaptionHeight, w, h} : TRect{0, 0, w, FDefaultCaptionHeight};
        FrameLines(c, bar, clBtnShadow, clBtnShadow);
        FrameLines(c, {bar.Left + 1, bar.Top + 1, bar.Right - 1, bar.Bottom - 1}, clBtnHighlight, clBtnFace);
    }
    // The check box takes the bar's left end; the text starts clear of it.
    const TsfPanelCheckBox check = PanelDefaultCheckBox(bar);
    // The text is placed at bar.Left + 2, so taking 2 off here makes left-aligned text start
    // exactly at TextLeft. The check box was worked out from the full bar and does not move.
    if (FCheckedMode) bar.Left = check.TextLeft - 2;
    // These 10 pixels are where the arrow is drawn at the end of the method.
    if (FRollUpMode) bar.Right -= 10;
    c->Font()->Assign(FDefaultFont.get());
    SetSkinCharset(c->Font(), FSD);
    c->Brush()->SetStyle(bsClear);
    const String text = Caption();
    const Integer tw = c->TextWidth(text), th = c->TextHeight(text);
    const Integer iw = CaptionImageWidth(), ih = CaptionImageHeight();
    const Integer group = tw + (iw > 0 ? iw + FSpacing : 0);
    const Integer top = bar.Top + bar.Height() / 2 - th / 2;
    Integer left = bar.Left + 2;
    if (FDefaultAlignment == taRightJustify)
        left = bar.Right - group;
    else if (FDefaultAlignment == taCenter)
        left = bar.Left + 2 + bar.Width() / 2 - group / 2;
    if (iw > 0) {
        DrawCaptionImage(c, left, bar.Top + (bar.Height() - ih) / 2);
        left += iw + FSpacing;
    }
    c->TextOut(left, top, text);
    if (FCheckedMode) {
        // The brush was set to clear for the text. It has to be solid again or the box would not
        // be filled.
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWindow);
        c->FillRect(check.Box);
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(check.Box);
        if (FChecked) DrawCheckImage(c, check.Mark.X, check.Mark.Y, clBtnText);
    }
    if (FRollUpMode)
        DrawArrowImage(c, {bar.Right, bar.Top, bar.Right + 10, bar.Bottom}, clBtnText,
                       FRollUpState ? ArrowDown : ArrowUp);
}

void TsfSkinPanel::PaintPicture(TsfBitmap* B, TsfBitmap* Pic, Integer W, Integer H)
{
    // PanelPictureRects decides between stretching and tiling and returns the target rectangles;
    // the loop only draws the picture into each of them.
    for (const TRect& r : PanelPictureRects(W, H, Pic->Width(), Pic->Height(), StretchEffect, StretchType))
        Pic->Draw(B, r);
}

void TsfSkinPanel::PaintTransparent(TsfBitmap* B)
{
    // The parent's background goes down first, then the border, and PanelPaint comes last so that
    // what a derived class draws stays on top.
    DrawParentBackground(this, B->Canvas());
    if (FBorderStyle != TsfSkinBorderStyle::bvNone) {
        TCanvas* c = B->Canvas();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(SkinRoleColor(FSD, &TsfSkinColors::cBtnShadow, clBtnShadow));
        c->FrameRect({0, 0, B->Width(), B->Height()});
    }
    PanelPaint(B->Canvas());
}

void TsfSkinPanel::PaintGroupBox(TsfBitmap* B)
{
    TCanvas* c = B->Canvas();
    DrawParentBackground(this, c);
    SetCaptionFont(c);
    TColor textColour = SkinRoleColor(FSD, &TsfSkinColors::cBtnText, clBtnText);
    // The caption stands on the parent's background, so its colour is not the one SetCaptionFont
    // chose: it is the skin's button text colour, or that of its standard label if there is one.
    const Integer label = FSD ? FSD->GetControlIndex(u"stdlabel") : -1;
    if (label != -1)
        if (auto* d = dynamic_cast<const TsfDataSkinStdLabelControl*>(FSD->CtrlList[size_t(label)].get()))
            textColour = d->FontColor;
    c->Font()->SetColor(textColour);
    c->Brush()->SetStyle(bsClear);
    const String text = Caption();
    // An empty caption is measured as a space, which keeps the row and the frame line at their
    // usual height.
    const Integer th = c->TextHeight(text.empty() ? String(u" ") : text);
    const Integer row = th + 5;
    Integer x = 5;
    if (FCheckedMode) {
        const TRect& img = FChecked ? CheckImageRect : UnCheckImageRect;
        DrawSkinPiece(B, 5, (row - img.Height()) / 2, Picture, img, true);
        x = img.Width() + 10;
    }
    if (const Integer iw = CaptionImageWidth(); iw > 0) {
        DrawCaptionImage(c, x, (row - CaptionImageHeight()) / 2);
        x += iw + 2;
    }
    DrawVCenterText(c, text, {x, 0, B->Width(), row});
    Integer textEnd = x + c->TextWidth(text) + 3;
    if (FRollUpMode) {
        DrawArrowImage(c, {textEnd, 0, textEnd + 7, row}, textColour, FRollUpState ? ArrowDown : ArrowUp);
        // The arrow is 7 pixels wide and another 5 stay free before the line resumes.
        textEnd += 12;
    }
    // The frame's top line runs through the middle of the caption row: a text height of 13 gives a
    // row of 18 and a line at 9.
    const Integer m = row / 2, w = B->Width(), h = B->Height();
    c->Pen()->SetColor(SkinRoleColor(FSD, &TsfSkinColors::cBtnShadow, clBtnShadow));
    // Draws a short stub left of the caption, leaves a gap for check box, image, text and arrow,
    // then goes on from textEnd around the right, bottom and left sides back to the start.
    c->MoveTo(0, m);
    c->LineTo(4, m);
    c->MoveTo(textEnd, m);
    c->LineTo(w - 1, m);
    c->LineTo(w - 1, h - 1);
    c->LineTo(0, h - 1);
    c->LineTo(0, m);
    PanelPaint(c);
}

void TsfSkinPanel::PaintBody(TsfBitmap* B)
{
    const Integer w = Width(), h = Height();
    // The body from the skin's panel description, over the whole size.
    const String own = FSkinDataName;
    FSkinDataName = u"panel";
    GetSkinData();
    if (FIndex != -1 && Picture) {
        Integer cw = w, ch = h;
        CalcSize(cw, ch);
        TsfSkinCtrlGeometry::CreateSkinControlImage(B, Picture, SkinRect, w, h, false);
    }
    FSkinDataName = own;
    // Reloads the own description and its scaled rectangles; the caption code below would
    // otherwise work with those of the general panel.
    GetSkinData();
    Integer cw = w, ch = h;
    CalcSize(cw, ch);
    if (FIndex == -1 || !Picture) return;
    // The caption strip from the own description's caption, scaled.
    const Integer sh = FDefaultCaptionHeight - NewClRect.Top - 1;
    if (sh > 0 && CaptionRect.Width() > 2 && CaptionRect.Height() > 2) {
        // Leaves out the one-pixel edge of the skin's caption, which would smear when stretched.
        // The size test above 2 guarantees that at least one pixel remains.
        TRect src{CaptionRect.Left + 1, CaptionRect.Top + 1, CaptionRect.Right - 1, CaptionRect.Bottom - 1};
        src.Left += SkinRect.Left;
        src.Right += SkinRect.Left;
        src.Top += SkinRect.Top;
        src.Bottom += SkinRect.Top;
        SkinCopyRect(B, {NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Top + sh}, Picture, src);
    }
    NewCaptionRect = {NewClRect.Left, NewClRect.Top, NewClRect.Right, FDefaultCaptionHeight - 1};
    if (!Caption().empty() && CaptionRect.Width() > 0) DrawSkinCaption(B, NewCaptionRect);
}

void TsfSkinPanel::Paint()
{
    const Integer w = Width(), h = Height();
    if (w < 1 || h < 1) return;
    // Later branches read FIndex, Picture and the scaled rectangles, so both are refreshed before
    // a look is chosen. The order of the tests matters: transparency comes before all other
    // skinned looks.
    GetSkinData();
    Integer cw = w, ch = h;
    CalcSize(cw, ch);
    const bool skin = FIndex != -1;
    if (skin && FTransparentMode) {
        TsfBitmap b;
        b.SetSize(w, h);
        if (FCaptionMode)
            PaintGroupBox(&b);
        else
            PaintTransparent(&b);
        b.Draw(Canvas(), 0, 0);
        return;
    }
    if (!skin || (StretchEffect && !FForceBackground)) {
        inherited::Paint();
        return;
    }
    // A caption of the default height does not fit the skin's own layout, so PaintBody puts the
    // body and the caption strip together from two descriptions.
    if (!FUseSkinSize && FCaptionMode) {
        TsfBitmap b;
        b.SetSize(w, h);
        PaintBody(&b);
        b.Draw(Canvas(), 0, 0);
        return;
    }
    // Any one of these rules out the simple client-piece look. What remains is either the skin's
    // background picture or the inherited drawing.
    if (FBorderStyle != TsfSkinBorderStyle::bvNone || ResizeMode != 1 || FCaptionMode || !FForceBackground || FAlphaBlend) {
        // A picture index the skin does not have shows the plain skin look.
        TsfBitmap* pic = BGPictureIndex == -1 ? nullptr : FSD->ActiveBitmap(BGPictureIndex);
        if (!pic) {
            inherited::Paint();
            // Drawn straight onto the canvas, over the finished inherited look, which is why the
            // brush is clear.
            if (FShowCaption && !Caption().empty()) {
                TCanvas* c = Canvas();
                c->Font()->Assign(FDefaultFont.get());
                SetSkinCharset(c->Font(), FSD);
                c->Brush()->SetStyle(bsClear);
                TRect r = ClientRect();
                DrawWideText(c, Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
            }
            return;
        }
        TsfBitmap b;
        b.SetSize(w, h);
        // The picture covers the whole panel, so neither border nor caption is drawn with it.
        PaintPicture(&b, pic, w, h);
        b.Draw(Canvas(), 0, 0);
        return;
    }
    // Borderless, resizable, no caption: the description's client piece covers the panel.
    TsfBitmap b;
    b.SetSize(w, h);
    if (Picture && ClRect.Width() > 0 && ClRect.Height() > 0) {
        // The piece is copied into a bitmap of its own so that PaintPicture can tile or stretch it
        // like any background picture.
        TsfBitmap piece;
        piece.SetSize(ClRect.Width(), ClRect.Height());
        SkinCopyRect(&piece, {0, 0, piece.Width(), piece.Height()}, Picture,
                     {SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, SkinRect.Left + ClRect.Right,
                      SkinRect.Top + ClRect.Bottom});
        PaintPicture(&b, &piece, w, h);
    } else {
        CreateControlDefaultImage(&b);
    }
    b.Draw(Canvas(), 0, 0);
}

// ---------------------------------------------------------------------------
// TsfSkinPaintPanel

TsfSkinPaintPanel::TsfSkinPaintPanel(TComponent* AOwner) : inherited(AOwner)
{
    // With the flag off, Paint never gets to its last branch, the one that covers the panel with
    // the skin's client piece.
    FForceBackground = false;
}

void TsfSkinPaintPanel::PanelPaint(TCanvas* Canvas)
{
    // The handler gets the area left after borders and caption, in the panel's own coordinates. It
    // can run several times for one change on screen, so it should only draw.
    if (OnPanelPaint) OnPanelPaint(this, Canvas, GetSkinClientRect());
}

void TsfSkinPaintPanel::CreateControlDefaultImage(TsfBitmap* B)
{
    // The default look is completed first; drawing before it would be painted over. The handler
    // draws into the same bitmap, so both appear at once.
    inherited::CreateControlDefaultImage(B);
    PanelPaint(B->Canvas());
}

void TsfSkinPaintPanel::CreateControlSkinImage(TsfBitmap* B)
{
    inherited::CreateControlSkinImage(B);
    PanelPaint(B->Canvas());
}

void TsfSkinPaintPanel::WMEraseBkgnd(TMessage& Message)
{
    // Outside a paint the panel paints itself onto the erase context.
    if (!FromWMPaint && Message.WParam) {
        TsfBitmap b;
        b.SetSize(Width(), Height());
        // No Paint has run before this point, so the description must be loaded before DrawLook
        // uses it. The message's WParam is the device context to erase.
        GetSkinData();
        DrawLook(&b);
        b.Draw(reinterpret_cast<HDC__*>(Message.WParam), 0, 0);
    }
    // A nonzero result tells Windows that the background is done. It is returned during a paint as
    // well, so the window is not filled with a brush first, which would flicker.
    Message.Result = 1;
}

// ---------------------------------------------------------------------------
// TsfSkinStatusBar

TsfSkinStatusBar::TsfSkinStatusBar(TComponent* AOwner) : inherited(AOwner)
{
    SetSkinDataName(u"statusbar");
    SetAlign(alBottom);
    SetHeight(21);
    FBorderStyle = TsfSkinBorderStyle::bvNone;
    FForceBackground = false;
}

void TsfSkinStatusBar::SetSizeGrip(bool Value)
{
    // The grip takes width from the client area, so aligned children have to move when it comes or
    // goes.
    FSizeGrip = Value;
    Invalidate();
    Realign();
}

void TsfSkinStatusBar::SetShowGrip(bool Value)
{
    FShowGrip = Value;
    Invalidate();
    Realign();
}

void TsfSkinStatusBar::SetSkinData(TsfSkinData* Value)
{
    inherited::SetSkinData(Value);
    // Direct children that are skin controls get the same skin as the bar; other controls are
    // passed over.
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TsfSkinControl*>(Controls(i))) c->SetSkinData(Value);
}

bool TsfSkinStatusBar::HasGripperPicture() const
{
    // GripperRect can still hold values from an earlier skin when no description is found, so
    // FIndex is tested along with the picture and the size.
    return FIndex != -1 && Picture && GripperRect.Width() > 0 && GripperRect.Height() > 0;
}

void TsfSkinStatusBar::AdjustClientRect(TRect& Rect)
{
    inherited::AdjustClientRect(Rect);
    // Reserves the right end for the grip, so aligned children cannot cover it.
    if (FSizeGrip && FShowGrip) Rect.Right -= StatusGripWidth(Rect, HasGripperPicture(), GripperRect);
}

TRect TsfSkinStatusBar::GripRect()
{
    if (!FSizeGrip || !FShowGrip) return {};
    // This rectangle has already lost the grip's width in AdjustClientRect, so StatusGripRect has
    // to start from the reduced area. With the grip off, the empty rectangle above is returned
    // instead.
    const TRect client = GetSkinClientRect();
    return StatusGripRect(client, HasGripperPicture(), GripperRect);
}

void TsfSkinStatusBar::DrawGrip(TCanvas* C)
{
    const TRect g = GripRect();
    if (HasGripperPicture()) {
        TsfBitmap piece;
        piece.SetSize(GripperRect.Width(), GripperRect.Height());
        // GripperRect is used in picture coordinates as it stands, without adding SkinRect as is
        // done for ClRect.
        SkinCopyRect(&piece, {0, 0, piece.Width(), piece.Height()}, Picture, GripperRect);
        if (GripperTransparent) piece.CheckingTransparent(SkinColorOf(GripperTransparentColor));
        // Keyed pixels show what is painted already.
        TsfBitmap under;
        under.SetSize(piece.Width(), piece.Height());
        BitBlt(under.DC(), 0, 0, piece.Width(), piece.Height(), C->Handle(), g.Left, g.Top, SRCCOPY);
        piece.Draw(&under, 0, 0);
        under.Draw(C, g.Left, g.Top);
        return;
    }
    const TColor light = FIndex != -1 ? SkinRoleColor(FSD, &TsfSkinColors::cBtnHighLight, clBtnHighlight) : clBtnHighlight;
    const TColor dark = FIndex != -1 ? SkinRoleColor(FSD, &TsfSkinColors::cBtnShadow, clBtnShadow) : clBtnShadow;
    // Draws diagonal ridges, a dark line with a light one a pixel beside it, every 3 pixels until
    // the next pair would not fit. A grip 12 wide gets pairs at 3, 6 and 9.
    for (Integer b = 3; g.Right >= g.Left + b + 2; b += 3) {
        C->Pen()->SetColor(dark);
        C->MoveTo(g.Left + b, g.Bottom);
        C->LineTo(g.Right, g.Top + b);
        C->Pen()->SetColor(light);
        C->MoveTo(g.Left + b + 1, g.Bottom);
        C->LineTo(g.Right, g.Top + b + 1);
    }
}

void TsfSkinStatusBar::Paint()
{
    inherited::Paint();
    // Comes after the inherited painting, which covers the whole bar and would wipe the grip out.
    if (FSizeGrip && FShowGrip && Width() > 0 && Height() > 0) DrawGrip(Canvas());
}

void TsfSkinStatusBar::WMNCHitTest(TMessage& Message)
{
    inherited::WMNCHitTest(Message);
    if (Designing() || !FSizeGrip || !FShowGrip) return;
    // The halves are cast to short to keep their sign, as screen coordinates are negative on a
    // monitor left of or above the main one: 0xFFF6 means -10, not 65526. GripRect is in client
    // coordinates, so the point is converted to match.
    const TPoint p = ScreenToClient({Integer(short(LOWORD(Message.LParam))), Integer(short(HIWORD(Message.LParam)))});
    Message.Result = StatusGripHitTest(p, GripRect());
}
