/*
 * Implements two value controls, a skinned track bar and a slider. Each keeps its value, thumb
 * position and drag state in its FCore; the code here feeds FCore the sizes and mouse input, and
 * paints what FCore reports back. Both copy what they need from the skin description in
 * GetSkinData and fall back to a built-in look when there is none. The track bar places its thumb
 * again through LayoutThumb before painting and before each press or release. The slider instead
 * prepares its ruler and thumb pictures once in RebuildLayout, so a change that affects their
 * size, picture or orientation has to run it again before the next Paint.
 */
#include "skin/controls/win/SkinTrackBars.h"

#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

bool HasArea(const TRect& R) { return !IsNullRect(R); }

// A copy of B drawn with the colour of its bottom-left pixel left out (the
// platform's automatic key for pictures drawn transparently).
std::unique_ptr<TsfBitmap> KeyedCopy(const TsfBitmap& B)
{
    auto K = std::make_unique<TsfBitmap>();
    // An empty B yields an empty copy; going on would read the key pixel from row -1.
    if (B.Width() <= 0 || B.Height() <= 0) return K;
    K->SetSize(B.Width(), B.Height());
    SkinCopyRect(K.get(), {0, 0, B.Width(), B.Height()}, &B, {0, 0, B.Width(), B.Height()});
    K->CheckingTransparent(K->GetPixel(0, K->Height() - 1));
    return K;
}

}  // namespace

// ---------------------------------------------------------------------------
// Track bar

TsfSkinTrackBar::TsfSkinTrackBar(TComponent* AOwner)
    : inherited(AOwner),
      OnChange(FCore.OnChange),
      OnLastChange(FCore.OnLastChange),
      OnStartDragButton(FCore.OnStartDragButton)
{
    // Events raised by the core carry this control as their sender.
    FCore.Sender = this;
    FCore.OnRepaint = [this] { Invalidate(); };
    SetTabStop(false);
    SetBounds(Left(), Top(), 100, 20);
    SetSkinDataName(u"htrackbar");
}

TsfSkinTrackBar::~TsfSkinTrackBar() = default;

void TsfSkinTrackBar::SetVertical(bool V)
{
    FCore.SetVertical(V);
    // The skin name follows the orientation only when it is changed in the designer. While
    // loading, the stored name must not be overwritten by the order in which properties arrive.
    if (Designing() && !(ComponentState() & csLoading)) SetSkinDataName(V ? u"trackbar" : u"htrackbar");
}

void TsfSkinTrackBar::GetSkinData()
{
    inherited::GetSkinData();
    // Cleared first, so that each early return below leaves the control in its built-in look.
    FHasSkin = false;
    if (FIndex == -1) return;
    auto* D = dynamic_cast<TsfDataSkinTrackBarControl*>(SkinData()->CtrlList[FIndex].get());
    if (!D) return;
    FSkin.ActiveSkinRect = D->ActiveSkinRect;
    FSkin.ButtonRect = D->ButtonRect;
    // A skin without an active thumb picture uses the normal one, so the drawing code needs no
    // second fallback.
    FSkin.ActiveButtonRect = HasArea(D->ActiveButtonRect) ? D->ActiveButtonRect : D->ButtonRect;
    FSkin.TrackArea = D->TrackArea;
    FSkin.ButtonTransparent = D->ButtonTransparent;
    FSkin.ButtonTransparentColor = D->ButtonTransparentColor;
    // The skin decides the orientation.
    if (FCore.Vertical() != D->Vertical) FCore.SetVertical(D->Vertical);
    FHasSkin = true;
}

void TsfSkinTrackBar::CalcSize(Integer& AWidth, Integer& AHeight)
{
    inherited::CalcSize(AWidth, AHeight);
    // The track area is given for the skin picture's own size. When the control can be resized,
    // the far edge moves by the difference: with a picture 100 wide and a track from 10 to 90, a
    // control 150 wide gets a track from 10 to 140, so the margin of 10 at the end is kept.
    NewTrackArea = FSkin.TrackArea;
    if (ResizeMode > 0) {
        if (FCore.Vertical())
            NewTrackArea.Bottom += AHeight - RectHeight(SkinRect);
        else
            NewTrackArea.Right += AWidth - RectWidth(SkinRect);
    }
}

// Gives the core the current size, then the track and thumb size, from which it works out the
// thumb rectangle. Run it before reading FCore.BR() or passing on a mouse press, or the thumb may
// still be where an earlier size or skin put it.
void TsfSkinTrackBar::LayoutThumb()
{
    FCore.SetSize(Width(), Height());
    if (FIndex != -1 && FHasSkin) {
        // CalcSize may change its arguments, so it gets copies; it is called here for the
        // NewTrackArea it sets.
        Integer W = Width(), H = Height();
        CalcSize(W, H);
        FCore.SetTrackStart(FCore.Vertical() ? NewTrackArea.Top : NewTrackArea.Left);
        FCore.PlaceThumb(NewTrackArea, RectWidth(FSkin.ButtonRect), RectHeight(FSkin.ButtonRect));
    } else {
        const bool V = FCore.Vertical();
        // The built-in thumb fills the breadth inside a border of 2 pixels and is half as long as
        // it is broad: a horizontal bar 100 x 20 gets a thumb 8 wide and 16 high.
        const Integer TH = V ? (Width() - 4) / 2 : Height() - 4;
        const Integer TW = V ? Width() - 4 : (Height() - 4) / 2;
        FCore.SetTrackStart(2);
        FCore.PlaceThumb({2, 2, Width() - 2, Height() - 2}, TW, TH);
    }
}

void TsfSkinTrackBar::CreateControlDefaultImage(TsfBitmap* B)
{
    TCanvas* C = B->Canvas();
    const Integer W = Width(), H = Height();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect({0, 0, W, H});
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect({0, 0, W, H});
    // The groove, sunken.
    const TRect G = FCore.Vertical() ? TRect{W / 2 - 1, 4, W / 2 + 1, H - 4} : TRect{4, H / 2 - 1, W - 4, H / 2 + 1};
    C->Pen()->SetColor(clBtnShadow);
    // LineTo leaves out its end point, so the dark left and top lines stop just short of the
    // bottom and right edges that the light lines draw next.
    C->MoveTo(G.Left, G.Bottom - 1);
    C->LineTo(G.Left, G.Top);
    C->LineTo(G.Right, G.Top);
    C->Pen()->SetColor(clBtnHighlight);
    C->MoveTo(G.Right - 1, G.Top + 1);
    C->LineTo(G.Right - 1, G.Bottom - 1);
    C->LineTo(G.Left, G.Bottom - 1);
    LayoutThumb();
    const TRect T = FCore.BR();
    const bool Focus = FCore.CanFocused() && Focused();
    const TColor Frame = FCore.Dragging() || Focus ? TColor(0x800000) : clBtnShadow;
    // Dragging takes precedence over focus in the fill, while both share the same dark frame.
    const TColor Fill = FCore.Dragging() ? TColor(0xB59385) : Focus ? TColor(0xD2BDB6) : clBtnFace;
    C->Brush()->SetColor(Fill);
    C->FillRect(T);
    C->Brush()->SetColor(Frame);
    C->FrameRect(T);
}

void TsfSkinTrackBar::CreateControlSkinImage(TsfBitmap* B)
{
    inherited::CreateControlSkinImage(B);
    // The inherited call has already drawn the background; without a track description or picture
    // there is no thumb to add.
    if (!FHasSkin || !Picture) return;
    LayoutThumb();
    const TRect T = FCore.BR();
    if (HasArea(FSkin.ActiveSkinRect)) {
        // The track from its start up to the thumb's centre shows the active picture.
        TsfBitmap Active;
        Active.SetSize(Width(), Height());
        CreateSkinControlImage(&Active, Picture, FSkin.ActiveSkinRect);
        if (FCore.Vertical()) {
            // A vertical track starts at the bottom, so the active part runs from the thumb's
            // centre downwards. A thumb at Top 40 with height 20 gives an active part from row 50
            // to the lower edge.
            const Integer Top = T.Top + T.Height() / 2;
            SkinCopyRect(B, {0, Top, Width(), Height()}, &Active, {0, Top, Width(), Height()});
        } else {
            const Integer Right = T.Left + T.Width() / 2;
            if (Right > 0) SkinCopyRect(B, {0, 0, Right, Height()}, &Active, {0, 0, Right, Height()});
        }
    }
    const bool Active = FCore.Dragging() || (FCore.CanFocused() && Focused());
    const TRect Src = Active ? FSkin.ActiveButtonRect : FSkin.ButtonRect;
    if (!HasArea(Src)) return;
    TsfBitmap Thumb;
    Thumb.SetSize(T.Width(), T.Height());
    SkinCopyRect(&Thumb, {0, 0, T.Width(), T.Height()}, Picture, Src);
    // Blending needs the background still free of the thumb, so it comes before Draw. A thumb with
    // a transparent colour is not blended, since mixed pixels would no longer match that colour.
    if (AlphaBlend() && !FSkin.ButtonTransparent) BlendPartOver(&Thumb, B, TPoint{T.Left, T.Top}, AlphaBlendValue());
    if (FSkin.ButtonTransparent) Thumb.CheckingTransparent(ColorRefToSpColor(FSkin.ButtonTransparentColor));
    Thumb.Draw(B, T.Left, T.Top);
}

void TsfSkinTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    // The skin decides orientation and thumb size, so both are refreshed before the core tests
    // whether the press hit the thumb.
    GetSkinData();
    LayoutThumb();
    FCore.MouseDown(X, Y);
}

void TsfSkinTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    LayoutThumb();
    FCore.MouseUp(X, Y);
}

void TsfSkinTrackBar::WMEraseBkgnd(TMessage& Message)
{
    // During WM_PAINT the background comes with the painting itself, so erasing then draws
    // nothing. The result 1 tells Windows that the background is done.
    if (!FromWMPaint) PaintWindow(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

// ---------------------------------------------------------------------------
// Slider

namespace {

// Indexed by TsfSliderImage, so the order here must follow that enumeration.
const char16_t* const ImageResources[4] = {u"SP_HTB", u"SP_HRL", u"SP_VTB", u"SP_VRL"};

}  // namespace

TsfSkinCustomSlider::TsfSkinCustomSlider(TComponent* AOwner)
    : inherited(AOwner), OnChange(FCore.OnChange), OnChanged(FCore.OnChanged)
{
    SetControlStyle(ControlStyle() | csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    SetTabStop(true);
    SetBounds(Left(), Top(), 150, 40);
    SetSkinDataName(u"slider");
    FCore.Sender = this;
    FCore.OnInvalidate = [this](const TRect& R) {
        // An empty rectangle stands for the whole control. Before the window exists there is no
        // handle to invalidate a part of, so that case takes the general route too.
        if (!HandleAllocated() || IsNullRect(R)) {
            Invalidate();
        } else {
            const RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
            InvalidateRect(Handle(), &Rc, FALSE);
        }
    };
    FCore.OnCapture = [this](bool On) { SetMouseCapture(On); };
    FCore.OnTakeFocus = [this] {
        if (CanFocus()) SetFocus();
    };
    FCore.AllowValueChange = [this] { return AllowValueChange(); };
    FCore.OnRangeChanged = [this] { RangeChanged(); };
    // The pictures must be there before the RebuildLayout below, which takes the ruler's breadth
    // and the thumb's size from them.
    for (Integer I = 0; I < 4; ++I) LoadBuiltInImage(TsfSliderImage(I));
    FCreating = false;
    RebuildLayout();
}

TsfSkinCustomSlider::~TsfSkinCustomSlider()
{
    // The handlers are dropped first, so that nothing running during the rest of the destruction
    // can call them.
    FCore.OnChange = nullptr;
    FCore.OnChanged = nullptr;
    OnDrawPoints = nullptr;
}

void TsfSkinCustomSlider::LoadBuiltInImage(TsfSliderImage Which)
{
    // Decoded once: a form of sliders loaded and decoded four resources per slider.
    static std::shared_ptr<TBitmap> BuiltIn[4];
    if (!BuiltIn[Which]) {
        auto B = std::make_shared<TBitmap>();
        // A program without the pictures gets an empty one (and a slider without a built-in look).
        HINSTANCE Module = GetModuleHandleW(nullptr);
        if (FindResourceW(Module, WStr(ImageResources[Which]), RT_BITMAP))
            B->LoadFromResourceName(Module, ImageResources[Which]);
        // A missing picture is stored as an empty bitmap, not as null, so the resource is looked
        // up only once.
        BuiltIn[Which] = std::move(B);
    }
    FImages[Which] = BuiltIn[Which];
}

void TsfSkinCustomSlider::SetImage(TsfSliderImage Which, TBitmap* Value)
{
    const bool Thumb = Which == siHThumb || Which == siVThumb;
    if (Value) {
        // A new bitmap is made instead of assigning into the current one, which may be the
        // built-in picture shared with other sliders.
        FImages[Which] = std::make_shared<TBitmap>();
        FImages[Which]->Assign(Value);
        FUserImages |= Byte(1 << Which);
    } else {
        LoadBuiltInImage(Which);
        FUserImages &= Byte(~(1 << Which));
        // The opaque option belonged to the picture just removed. While properties are being read
        // it stays, as it may itself have come from the stored form.
        if (!(ComponentState() & csReading))
            FCore.SetOptions(FCore.Options() & ~(Thumb ? soThumbOpaque : soRulerOpaque));
    }
    if (!FCreating) RebuildLayout();
}

void TsfSkinCustomSlider::SetOrientation(TsfSliderOrientation V)
{
    if (V == Orientation()) return;
    FCore.SetVertical(V == soVertical);
    RebuildLayout();
    // Turning the slider swaps its sides, 150 x 40 becoming 40 x 150. While loading, the stored
    // bounds already suit the orientation and must not be swapped.
    if (!(ComponentState() & (csLoading | csUpdating))) SetBounds(Left(), Top(), Height(), Width());
}

void TsfSkinCustomSlider::SetNumThumbStates(Integer V)
{
    if (V == FNumThumbStates || V < 1 || V > 2) return;
    FNumThumbStates = V;
    RebuildLayout();
}

void TsfSkinCustomSlider::SetEdgeSize(Integer V)
{
    TBitmap* R = RulerPicture();
    const Integer Length = R ? (FCore.Vertical() ? R->Height() : R->Width()) : 0;
    // The two fixed ends must leave a middle to repeat: for a ruler picture 50 long, 24 is
    // accepted and 25 refused. Without a picture the length is 0, so even 0 is refused.
    if (2 * V >= Length || V == FEdgeSize) return;
    FEdgeSize = V;
    RebuildLayout();
}

void TsfSkinCustomSlider::SetTransparent(bool V)
{
    FTransparent = V;
    Invalidate();
}

void TsfSkinCustomSlider::SetUseSkinThumb(bool V)
{
    if (V == FUseSkinThumb) return;
    FUseSkinThumb = V;
    RebuildLayout();
}

void TsfSkinCustomSlider::SetThumbImageList(TCustomImageList* V)
{
    if (V == FThumbImageList) return;
    if (FThumbImageList) FThumbImageList->RemoveFreeNotification(this);
    FThumbImageList = V;
    // Asks to be told when the list is freed, so that Notification can drop the pointer; the
    // slider does not own the list.
    if (V) V->FreeNotification(this);
    RebuildLayout();
}

void TsfSkinCustomSlider::SetThumbImageIndex(Integer V)
{
    FThumbImageIndex = V;
    Invalidate();
}

void TsfSkinCustomSlider::SetThumbActiveImageIndex(Integer V)
{
    FThumbActiveImageIndex = V;
    Invalidate();
}

void TsfSkinCustomSlider::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FThumbImageList) FThumbImageList = nullptr;
}

void TsfSkinCustomSlider::GetSkinData()
{
    inherited::GetSkinData();
    FSkinInUse = false;
    // The picture belongs to the skin, so the old pointer is dropped before any early return and
    // cannot outlive a change of skin.
    FSkinPicture = nullptr;
    if (FIndex == -1) return;
    auto* D = dynamic_cast<TsfDataSkinSlider*>(SkinData()->CtrlList[FIndex].get());
    if (!D) return;
    FSkinInUse = true;
    FSkin.HRulerRect = D->HRulerRect;
    FSkin.HThumbRect = D->HThumbRect;
    FSkin.VRulerRect = D->VRulerRect;
    FSkin.VThumbRect = D->VThumbRect;
    FSkin.EdgeSize = D->EdgeSize;
    FSkin.BGColor = D->BGColor;
    FSkin.PointsColor = D->PointsColor;
    FSkinPicture = SkinData()->ActiveBitmap(D->PictureIndex);
}

void TsfSkinCustomSlider::ChangeSkinData()
{
    inherited::ChangeSkinData();
    RebuildLayout();
}

void TsfSkinCustomSlider::Resize()
{
    inherited::Resize();
    if (!(ComponentState() & csReading)) RebuildLayout();
}

// Builds the ruler and thumb pictures for the current size and orientation, each with a keyed
// copy, and then hands their measures to the core. The skin's pictures come first, then the
// slider's own; if neither exists the measures stay 0 and the pictures empty.
void TsfSkinCustomSlider::RebuildLayout()
{
    GetSkinData();
    TRect R;
    GetSliderBounds(R);
    const bool V = FCore.Vertical();
    const Integer Length = (V ? R.Height() : R.Width()) - 2 * SliderMargin;
    // The ruler: its picture's ends kept, the middle repeated to the length.
    FRuler = std::make_unique<TsfBitmap>();
    Integer Breadth = 0;
    const TRect SkinRuler = V ? FSkin.VRulerRect : FSkin.HRulerRect;
    if (FSkinInUse && FSkinPicture && HasArea(SkinRuler)) {
        Breadth = V ? SkinRuler.Width() : SkinRuler.Height();
        // In a control too short for its margins no ruler is drawn, but the core still gets the
        // ruler's breadth.
        if (Length > 0) {
            if (V)
                CreateVSkinImage(FSkin.EdgeSize, FSkin.EdgeSize, FRuler.get(), FSkinPicture, SkinRuler, Breadth, Length, false);
            else
                CreateHSkinImage(FSkin.EdgeSize, FSkin.EdgeSize, FRuler.get(), FSkinPicture, SkinRuler, Length, Breadth, false);
        }
    } else if (TBitmap* P = RulerPicture(); P && !P->Empty()) {
        Breadth = V ? P->Width() : P->Height();
        if (Length > 0) {
            TsfBitmap Source;
            Source.SetSize(P->Width(), P->Height());
            Source.DrawGraphic(P, {0, 0, P->Width(), P->Height()});
            const TRect All{0, 0, P->Width(), P->Height()};
            if (V)
                CreateVSkinImage(FEdgeSize, FEdgeSize, FRuler.get(), &Source, All, Breadth, Length, false);
            else
                CreateHSkinImage(FEdgeSize, FEdgeSize, FRuler.get(), &Source, All, Length, Breadth, false);
        }
    }
    FRulerKeyed = KeyedCopy(*FRuler);
    // The thumb's size, and its picture (both states) ready to draw.
    Integer TW = 0, TH = 0;
    FThumb = std::make_unique<TsfBitmap>();
    if (SkinThumb()) {
        const TRect T = V ? FSkin.VThumbRect : FSkin.HThumbRect;
        // A skin's thumb picture holds two states side by side, so one 40 wide makes a thumb 20
        // wide.
        TW = T.Width() / 2;
        TH = T.Height();
        FThumb->SetSize(T.Width(), T.Height());
        SkinCopyRect(FThumb.get(), {0, 0, T.Width(), T.Height()}, FSkinPicture, T);
    } else if (FThumbImageList) {
        // The list's images are drawn directly by DrawThumb, so FThumb stays empty and only the
        // size is taken.
        TW = FThumbImageList->Width();
        TH = FThumbImageList->Height();
    } else if (TBitmap* P = ThumbPicture(); P && !P->Empty()) {
        TW = P->Width() / FNumThumbStates;
        TH = P->Height();
        FThumb->SetSize(P->Width(), P->Height());
        FThumb->DrawGraphic(P, {0, 0, P->Width(), P->Height()});
    }
    FThumbKeyed = KeyedCopy(*FThumb);
    FCore.RebuildLayout(R, Breadth, TW, TH);
}

// ---------------------------------------------------------------------------
// Slider: painting

void TsfSkinCustomSlider::Paint()
{
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    GetSkinData();
    // Everything is composed off screen and copied to the window once.
    TsfBitmap Buffer;
    Buffer.SetSize(W, H);
    TCanvas* C = Buffer.Canvas();
    if (FTransparent) {
        DrawParentBackground(this, C);
    } else {
        C->Brush()->SetColor(FSkinInUse ? FSkin.BGColor : Color());
        C->FillRect({0, 0, W, H});
    }
    if (FRuler && !FRuler->Empty()) {
        const TPoint O = FCore.RulerOrg();
        // The opaque option applies to the slider's own picture only; a skin's ruler is drawn with
        // its key colour left out.
        const bool Opaque = !FSkinInUse && (FCore.Options() & soRulerOpaque);
        (Opaque ? FRuler : FRulerKeyed)->Draw(&Buffer, O.X, O.Y);
    }
    if ((FCore.Options() & soShowFocus) && Focused() && !Designing()) {
        TRect B;
        GetSliderBounds(B);
        C->Font()->SetColor(FSkinInUse ? SkinData()->SkinColors()->cBtnText() : clBtnText);
        DrawSkinFocusRect(C, {B.Left + 2, B.Top + 2, B.Right - 2, B.Bottom - 2});
    }
    if (FCore.Options() & soShowPoints) {
        FPaintCanvas = C;
        // The canvas is valid only while the marks are drawn. It is reset even if a handler
        // throws, and DefaultDrawPoints does nothing without it, so a handler may call that method
        // but a call at another time is harmless.
        auto Done = ScopeExit([&] { FPaintCanvas = nullptr; });
        if (OnDrawPoints)
            OnDrawPoints(this);
        else
            DefaultDrawPoints(FCore.Increment(), 3, 5);
    }
    DrawThumb(C);
    Buffer.Draw(Canvas(), 0, 0);
}

void TsfSkinCustomSlider::DefaultDrawPoints(Integer PointsStep, Integer PointsHeight, Integer ExtremePointsHeight)
{
    TCanvas* C = FPaintCanvas;
    if (!C) return;
    C->Pen()->SetColor(FSkinInUse ? FSkin.PointsColor : clWindowText);
    const TRect P = FCore.PointsRect();
    for (const TsfSliderTick& T : FCore.TickMarks(PointsStep, PointsHeight, ExtremePointsHeight)) {
        if (FCore.Vertical()) {
            C->MoveTo(P.Left, T.Pos);
            // LineTo leaves out its end point, so a mark of length 3 covers exactly 3 pixels.
            C->LineTo(P.Left + T.Length, T.Pos);
        } else {
            C->MoveTo(T.Pos, P.Top);
            C->LineTo(T.Pos, P.Top + T.Length);
        }
    }
}

void TsfSkinCustomSlider::DrawThumb(TCanvas* C)
{
    TRect T = FCore.ThumbRect();
    // A copy being painted places the thumb for the current value.
    if (ControlState() & csPaintCopy) {
        const Integer P = FCore.PositionOfValue(GetCurrentValue());
        if (FCore.Vertical())
            T = {T.Left, P, T.Right, P + T.Height()};
        else
            T = {P, T.Top, P + T.Width(), T.Bottom};
    }
    // Pressed and disabled share the second picture.
    const bool Second = FCore.ThumbDown() || !Enabled();
    if (SkinThumb()) {
        const Integer Half = FThumb->Width() / 2;
        FThumbKeyed->Draw(C, T.Left, T.Top, TRect{Second ? Half : 0, 0, Second ? 2 * Half : Half, FThumb->Height()});
        return;
    }
    if (FThumbImageList) {
        const Integer Count = FThumbImageList->Count();
        Integer I = FThumbImageIndex;
        // An active index outside the list falls back to the normal image; if that is outside too,
        // no thumb is drawn.
        if (Second && FThumbActiveImageIndex >= 0 && FThumbActiveImageIndex < Count) I = FThumbActiveImageIndex;
        if (I >= 0 && I < Count) FThumbImageList->Draw(C, T.Left, T.Top, I, true);
        return;
    }
    if (!FThumb || FThumb->Empty()) return;
    const Integer TW = FThumb->Width() / FNumThumbStates;
    // With a single state the whole picture is used, pressed or not. With two, a picture 30 wide
    // shows columns 0 to 15 normally and 15 to 30 when pressed or disabled.
    const Integer State = Second && FNumThumbStates == 2 ? 1 : 0;
    const bool Opaque = FCore.Options() & soThumbOpaque;
    (Opaque ? FThumb : FThumbKeyed)->Draw(C, T.Left, T.Top, TRect{State * TW, 0, State * TW + TW, FThumb->Height()});
}

// ---------------------------------------------------------------------------
// Slider: input and notifications

void TsfSkinCustomSlider::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && FCore.OnThumb(X, Y)) {
        // The second press of a double click on the thumb starts no new drag, and it is not passed
        // to the core as a press on the ruler either.
        if (!(Shift & ssDouble)) StartThumbDrag(Button, Shift, X, Y);
    } else {
        FCore.MouseDown(Button == mbLeft, (Shift & ssDouble) != 0, X, Y);
    }
}

void TsfSkinCustomSlider::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    // The left button is checked as well as the drag state, so a move without it does not drag the
    // thumb.
    if (FCore.Sliding() && (Shift & ssLeft))
        DragThumb(Shift, X, Y);
    else
        FCore.MouseMove(false, X, Y);
}

void TsfSkinCustomSlider::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    // The drag ends before the core hears of the release, so the core handles that with the thumb
    // already let go.
    if (Button == mbLeft && FCore.Sliding()) EndThumbDrag(Button, Shift, X, Y);
    FCore.MouseUp(Button == mbLeft, X, Y);
}

void TsfSkinCustomSlider::StartThumbDrag(TMouseButton, TShiftState, Integer X, Integer Y) { FCore.StartThumbDrag(X, Y); }
void TsfSkinCustomSlider::DragThumb(TShiftState, Integer X, Integer Y) { FCore.DragThumb(X, Y); }
void TsfSkinCustomSlider::EndThumbDrag(TMouseButton, TShiftState, Integer, Integer) { FCore.EndThumbDrag(); }

void TsfSkinCustomSlider::KeyDown(Word& Key, TShiftState Shift)
{
    // A key the core has used is set to 0 so that it is not handled again; other keys go on to the
    // inherited handling.
    if (FCore.KeyDown(Key, (Shift & (ssShift | ssCtrl | ssAlt)) != 0))
        Key = 0;
    else
        inherited::KeyDown(Key, Shift);
}

// Without this a dialog would take the arrow keys to move the focus between controls, and KeyDown
// would not see them.
void TsfSkinCustomSlider::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TsfSkinCustomSlider::CMEnabledChanged(TMessage& Message)
{
    inherited::CMEnabledChanged(Message);
    // Only the thumb looks different when disabled, so only its rectangle is repainted.
    FCore.OnInvalidate(FCore.ThumbRect());
}

void TsfSkinCustomSlider::WMSetFocus(TMessage& Message)
{
    inherited::WMSetFocus(Message);
    if (FCore.Options() & soShowFocus) Invalidate();
}

void TsfSkinCustomSlider::WMKillFocus(TMessage& Message)
{
    inherited::WMKillFocus(Message);
    if (FCore.Options() & soShowFocus) Invalidate();
}

void TsfSkinCustomSlider::WMMove(TMessage& Message)
{
    inherited::WMMove(Message);
    // A transparent slider shows the part of the parent behind it, which changes with its
    // position.
    if (FTransparent) Invalidate();
}

void TsfSkinCustomSlider::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PARENTBGCHANGED) {
        if (FTransparent) Repaint();
        return;
    }
    inherited::Dispatch(Message);
}
