/*
 * Paints a scroll bar and feeds the mouse to FCore, which keeps the range, the position, the
 * places of the parts and their states. GetSkinData copies the skin's description into FSkin and
 * hands the core its geometry; CalcRects then lays out the parts for the current size. The two
 * image methods lay out again and draw each part from the rectangle and state the core gives.
 * Presses and releases go to the core after the base has seen them, and the core asks for a new
 * picture through OnRepaint, which closes the circle.
 */
#include "skin/controls/win/SkinScrollBar.h"

#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFUtils_Win.h"

// Hot and pressed parts share one frame colour and differ in their fill alone; only the normal
// state uses the system's button colours.
void DrawDefaultPart(TCanvas* C, const TRect& R, TsfPartState State)
{
    const TColor Frame = State == psNormal ? clBtnShadow : TColor(0x800000);
    const TColor Fill = State == psPressed ? TColor(0xB59385) : State == psHot ? TColor(0xD2BDB6) : clBtnFace;
    C->Brush()->SetColor(Fill);
    C->FillRect(R);
    C->Brush()->SetColor(Frame);
    C->FrameRect(R);
}

namespace {

// Leaves out the one-pixel frame that DrawDefaultPart draws, so that an arrow does not run into
// it.
TRect Inside(const TRect& R) { return {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}; }

// A picture area of the skin: nothing for an empty one.
bool HasArea(const TRect& R) { return !IsNullRect(R); }

}  // namespace

void BlendPartOver(TsfBitmap* Part, TsfBitmap* Under, const TPoint& At, Byte AlphaBlendValue)
{
    const Integer W = Part->Width(), H = Part->Height();
    TsfBitmap Behind;
    Behind.SetSize(W, H);
    // The part's place is copied into a bitmap of the part's own size, so that Morph gets two
    // pictures of the same size.
    SkinCopyRect(&Behind, {0, 0, W, H}, Under, {At.X, At.Y, At.X + W, At.Y + H});
    auto Image = TsfEffectBmp::CreateFromhWnd(Part->Handle());
    auto Back = TsfEffectBmp::CreateFromhWnd(Behind.Handle());
    // Without both effect images the part stays unblended and is still usable by the caller.
    if (!Image || !Back) return;
    // The share of the background is the opposite of the alpha value: 255 gives 0.0 and keeps the
    // part, 0 gives 1.0, and 64 gives about 0.75. The result goes back into Part; Under is not
    // changed here, so the caller still has to draw Part.
    Image->Morph(Back.get(), 1.0 - AlphaBlendValue / 255.0);
    Image->Draw(Part->DC(), 0, 0);
}

// The event members are references to the core's events: a handler set on the bar is the core's
// own, and no forwarding code is needed.
TsfSkinScrollBar::TsfSkinScrollBar(TComponent* AOwner)
    : inherited(AOwner),
      OnChange(FCore.OnChange),
      OnLastChange(FCore.OnLastChange),
      OnUpButtonClick(FCore.OnUpButtonClick),
      OnDownButtonClick(FCore.OnDownButtonClick),
      OnPageUp(FCore.OnPageUp),
      OnPageDown(FCore.OnPageDown)
{
    // The core fires the events itself, so it must know the bar to pass it as the sender.
    FCore.Sender = this;
    // A window that does not show keeps no region to paint: asking costs the
    // window server a trip for nothing (a bar is set up before it shows).
    FCore.OnRepaint = [this] {
        if (HandleAllocated() && IsWindowVisible(Handle())) Invalidate();
    };
    SetTabStop(false);
    SetBounds(Left(), Top(), 200, 19);
    FDefaultHeight = 19;
    SetSkinDataName(u"hscrollbar");
    FCore.CalcRects(Width(), Height());
}

TsfSkinScrollBar::~TsfSkinScrollBar() = default;

void TsfSkinScrollBar::SetKind(TScrollBarKind Value)
{
    if (Value == Kind()) return;
    FCore.SetVertical(Value == sbVertical);
    SetSkinDataName(Value == sbVertical ? u"vscrollbar" : u"hscrollbar");
    // The default size is the bar's thickness: a vertical bar keeps it as its
    // width. Left as a height, a skin change without a description (or to no
    // skin) would cut the bar its owner placed down to a square.
    if (Value == sbVertical && FDefaultHeight > 0) {
        // A default height of 19 becomes a default width of 19 with height 0. The zero left behind
        // keeps this move from being done twice, and turning the bar back moves the 19 the other
        // way.
        FDefaultWidth = FDefaultHeight;
        FDefaultHeight = 0;
    } else if (Value == sbHorizontal && FDefaultWidth > 0) {
        FDefaultHeight = FDefaultWidth;
        FDefaultWidth = 0;
    }
    Invalidate();
}

void TsfSkinScrollBar::SetBoth(bool Value)
{
    if (Value == FCore.Both()) return;
    FCore.SetBoth(Value);
    if (Value) {
        // Kept so that leaving the shared state can put back the name the bar had, be it the
        // horizontal or the vertical one.
        FNormalSkinDataName = SkinDataName();
        SetSkinDataName(FBothSkinDataName);
    } else if (!FNormalSkinDataName.empty()) {
        SetSkinDataName(FNormalSkinDataName);
    }
    // The name has changed, so FIndex is looked up afresh before it decides whether there is a
    // description to apply.
    GetSkinData();
    if (FIndex == -1)
        Invalidate();
    else
        ChangeSkinData();
}

void TsfSkinScrollBar::GetSkinData()
{
    inherited::GetSkinData();
    // Reset first: a missing name or a description of another type then ends in the branch without
    // geometry.
    FHasSkin = false;
    if (FIndex != -1) {
        if (auto* D = dynamic_cast<TsfDataSkinScrollBarControl*>(SkinData()->CtrlList[FIndex].get())) {
            // A copy, because the fallbacks below write into it and must not alter the description
            // held by the skin.
            FSkin = *D;
            // A pressed or hot look the skin leaves out is the next one up.
            if (!HasArea(FSkin.DownUpButtonRect)) FSkin.DownUpButtonRect = FSkin.ActiveUpButtonRect;
            if (!HasArea(FSkin.DownDownButtonRect)) FSkin.DownDownButtonRect = FSkin.ActiveDownButtonRect;
            // The order matters. With only ThumbRect given, the hot look takes it here, and the
            // pressed look on the next line takes it from the hot one. The glyph works the same
            // way, but stays empty if the skin has none.
            if (!HasArea(FSkin.ActiveThumbRect)) FSkin.ActiveThumbRect = FSkin.ThumbRect;
            if (!HasArea(FSkin.DownThumbRect)) FSkin.DownThumbRect = FSkin.ActiveThumbRect;
            if (!HasArea(FSkin.ActiveGlyphRect)) FSkin.ActiveGlyphRect = FSkin.GlyphRect;
            if (!HasArea(FSkin.DownGlyphRect)) FSkin.DownGlyphRect = FSkin.ActiveGlyphRect;
            FHasSkin = true;
        }
    }
    if (FHasSkin) {
        TsfScrollBarSkinGeometry G;
        G.SkinRect = SkinRect;
        G.RTPt = RTPt;
        G.LBPt = LBPt;
        G.TrackArea = FSkin.TrackArea;
        G.UpButtonRect = FSkin.UpButtonRect;
        G.DownButtonRect = FSkin.DownButtonRect;
        G.ThumbRect = FSkin.ThumbRect;
        G.ThumbMinSize = FSkin.ThumbMinSize;
        G.ThumbMinPageSize = FSkin.ThumbMinPageSize;
        FCore.SetSkinGeometry(&G);
    } else {
        FCore.SetSkinGeometry(nullptr);
    }
}

void TsfSkinScrollBar::CalcSize(Integer& AWidth, Integer& AHeight)
{
    // The base may change both sizes through the references, so the core is laid out for the
    // result and not for the request.
    inherited::CalcSize(AWidth, AHeight);
    FCore.CalcRects(AWidth, AHeight);
}

void TsfSkinScrollBar::Resize()
{
    inherited::Resize();
    FCore.CalcRects(Width(), Height());
}

// ---------------------------------------------------------------------------
// Looks

void TsfSkinScrollBar::CreateControlDefaultImage(TsfBitmap* B)
{
    FCore.CalcRects(Width(), Height());
    TCanvas* C = B->Canvas();
    const TRect Client{0, 0, Width(), Height()};
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Client);
    C->FrameRect(Client);
    // A disabled bar shows its arrows but no thumb, in this look and in the skinned one.
    if (Enabled()) DrawDefaultPart(C, FCore.Button(sbThumb).R, FCore.PartState(sbThumb));
    const bool Vert = FCore.Vertical();
    const struct { Integer Part, Kind; } Arrows[] = {{sbUpButton, Vert ? 4 : 2}, {sbDownButton, Vert ? 3 : 1}};
    for (const auto& A : Arrows) {
        const TRect R = FCore.Button(A.Part).R;
        DrawDefaultPart(C, R, FCore.PartState(A.Part));
        DrawArrowImage(C, Inside(R), clBlack, A.Kind);
    }
}

void TsfSkinScrollBar::CreateControlSkinImage(TsfBitmap* B)
{
    inherited::CreateControlSkinImage(B);
    if (!FHasSkin || !Picture) return;
    FCore.CalcRects(Width(), Height());
    // The normal arrow buttons are part of the control's picture; hot and pressed ones are copied over it.
    const struct { Integer Part; TRect Active, Down; } Arrows[] = {
        {sbUpButton, FSkin.ActiveUpButtonRect, FSkin.DownUpButtonRect},
        {sbDownButton, FSkin.ActiveDownButtonRect, FSkin.DownDownButtonRect}};
    for (const auto& A : Arrows) {
        const TsfPartState S = FCore.PartState(A.Part);
        if (S == psNormal) continue;
        const TRect Src = S == psPressed ? A.Down : A.Active;
        // With neither a hot nor a pressed area in the skin, the normal button of the control's
        // picture stays visible.
        if (HasArea(Src)) SkinCopyRect(B, FCore.Button(A.Part).R, Picture, Src);
    }
    if (Enabled()) DrawSkinThumb(B);
}

// Builds the thumb in a bitmap of its own: body, then glyph, then fading and transparency, and
// only then puts it on the bar.
void TsfSkinScrollBar::DrawSkinThumb(TsfBitmap* B)
{
    const TRect T = FCore.ThumbRect();
    const Integer TW = T.Width(), TH = T.Height();
    if (TW <= 0 || TH <= 0) return;
    const TsfPartState S = FCore.PartState(sbThumb);
    const TRect Src = S == psPressed ? FSkin.DownThumbRect : S == psHot ? FSkin.ActiveThumbRect : FSkin.ThumbRect;
    if (!HasArea(Src)) return;
    TsfBitmap Thumb;
    // With no page and no least page size in the skin, the thumb is copied straight from the skin;
    // otherwise it is built to length by the routine for the bar's direction.
    if (FCore.PageSize() == 0 && FSkin.ThumbMinPageSize == 0) {
        Thumb.SetSize(TW, TH);
        SkinCopyRect(&Thumb, {0, 0, TW, TH}, Picture, Src);
    } else if (FCore.Vertical()) {
        CreateVSkinImage(FSkin.ThumbOffset1, FSkin.ThumbOffset2, &Thumb, Picture, Src, TW, TH,
                         FSkin.ThumbStretchEffect);
    } else {
        CreateHSkinImage(FSkin.ThumbOffset1, FSkin.ThumbOffset2, &Thumb, Picture, Src, TW, TH,
                         FSkin.ThumbStretchEffect);
    }
    const TRect Glyph = S == psPressed ? FSkin.DownGlyphRect : S == psHot ? FSkin.ActiveGlyphRect : FSkin.GlyphRect;
    if (HasArea(Glyph)) {
        TsfBitmap G;
        G.SetSize(Glyph.Width(), Glyph.Height());
        SkinCopyRect(&G, {0, 0, Glyph.Width(), Glyph.Height()}, Picture, Glyph);
        if (FSkin.GlyphTransparent) G.CheckingTransparent(ColorRefToSpColor(FSkin.GlyphTransparentColor));
        // Centred with whole-number halves: an 8 x 8 glyph on a 60 x 17 thumb lands at (26, 4).
        G.Draw(&Thumb, Thumb.Width() / 2 - G.Width() / 2, Thumb.Height() / 2 - G.Height() / 2);
    }
    // B already holds the bar without its thumb, so the thumb fades towards the track it is about
    // to cover.
    if (AlphaBlend()) BlendPartOver(&Thumb, B, TPoint{T.Left, T.Top}, AlphaBlendValue());
    if (FSkin.ThumbTransparent) Thumb.CheckingTransparent(ColorRefToSpColor(FSkin.ThumbTransparentColor));
    Thumb.Draw(B, T.Left, T.Top);
}

// ---------------------------------------------------------------------------
// Input

void TsfSkinScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    FCore.MouseDown(Button == mbLeft, X, Y);
}

void TsfSkinScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    FCore.MouseUp(Button == mbLeft, X, Y);
}

void TsfSkinScrollBar::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    if (!Designing()) FCore.MouseLeave();
}

void TsfSkinScrollBar::CMEnabledChanged(TMessage& Message)
{
    inherited::CMEnabledChanged(Message);
    // The core keeps its own enabled state, which has to follow the control's.
    FCore.SetEnabled(Enabled());
    Invalidate();
}

void TsfSkinScrollBar::WMEraseBkgnd(TMessage& Message)
{
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    // During a paint the erase draws nothing, since the paint draws the whole bar itself.
    if (!FromWMPaint && DC) {
        PaintWindow(DC);
        // Erased on the screen, the whole bar is drawn where it was to be
        // painted: the paint that follows would draw it all again.
        if (HandleAllocated() && WindowFromDC(DC) == Handle()) ValidateRect(Handle(), nullptr);
    }
    Message.Result = 1;
}
