/*
 * Paints and drives push, speed and drop-down menu buttons, drawing them from a skin picture or,
 * when none is usable, from a built-in look. Mouse, keyboard and focus events go to the shared
 * core FCore, and the painting code reads the pressed and hot state back from it. GetSkinData must
 * run before drawing, because it fills the rectangles and fonts the drawing uses. A face is then
 * composed in a bitmap: a state picture first, DrawFace for font, focus mark and the owner's paint
 * event, DrawContent for image and caption. Menu buttons add FMenuTracked, set when a menu opens
 * and cleared in MenuClosed.
 */
#include "skin/controls/win/SkinButtons.h"

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// The built-in look's frames and fills of the pressed and hot states.
constexpr TColor NavyFrame = 0x800000;
// The bytes run blue, green, red, so 0xB59385 is blue 181, green 147 and red 133.
constexpr TColor DownFill = 0xB59385;
constexpr TColor HotFill = 0xD2BDB6;

}  // namespace

// ---------------------------------------------------------------------------
// The shared part

template <class TBase>
TsfSkinButtonCommon<TBase>::TsfSkinButtonCommon(TComponent* AOwner, TsfButtonKind Kind)
    : TBase(AOwner), FCore(Kind, this), FGlyph(std::make_unique<TBitmap>())
{
}

// The timers stop before anything else, so that no tick reaches a button that is being taken
// apart.
template <class TBase>
TsfSkinButtonCommon<TBase>::~TsfSkinButtonCommon()
{
    FCore.StopTimers();
    // The images menu is not owned here and can outlive the button. Its change callback captures
    // this button, so it has to be detached or a later change would call into freed memory.
    if (FSkinImagesMenu) {
        FSkinImagesMenu->SetOnInternalChange(nullptr);
        FSkinImagesMenu->SetOnInternalMenuClose(nullptr);
    }
}

// Takes a snapshot of the conditions the core needs to decide on states and effects. Both effect
// flags need a skin that is present, not Empty and has EnableSkinEffects on; morphing also needs
// the button's own skin description to ask for it.
template <class TBase>
TsfButtonEnv TsfSkinButtonCommon<TBase>::ButtonEnv() const
{
    TsfButtonEnv E;
    E.Enabled = this->Enabled();
    E.Designing = this->Designing();
    E.HasDescription = this->FIndex != -1;
    const bool Effects = this->FSD && !this->FSD->Empty && this->FSD->EnableSkinEffects;
    E.CanMorphing = Effects && FCore.Look.Morphing;
    E.CanAnimate = Effects;
    E.Focused = FocusedNow();
    return E;
}

// Decides between skin and built-in drawing. All three parts are needed: a description was found
// (FIndex is not -1), its picture exists, and a resize mode is known. With one missing,
// CreateControlSkinImage uses the built-in look.
template <class TBase>
bool TsfSkinButtonCommon<TBase>::SkinLook() const
{
    return this->FIndex != -1 && this->Picture && this->ResizeMode != -1;
}

// The inherited call comes first because it settles FIndex and the common rectangles that the rest
// reads. With FIndex at -1 the look is reset by NoButtonSkin and FSD is not touched; past that
// point FSD is dereferenced without a test, so a valid FIndex implies a skin.
template <class TBase>
void TsfSkinButtonCommon<TBase>::GetSkinData()
{
    TBase::GetSkinData();
    if (this->FIndex == -1) {
        NoButtonSkin(FCore.Kind(), FCore.Look);
        return;
    }
    // A description of another class keeps the fonts, pictures and effects the button had.
    if (auto* D = dynamic_cast<const TsfDataSkinButtonControl*>(this->FSD->CtrlList[size_t(this->FIndex)].get()))
        ReadButtonSkin(*D, FCore.Kind(), FCore.Flat(), FCore.Look);
    // A button that does not take its skin's size gets no window region.
    if (!FUseSkinSize) this->MaskPicture = nullptr;
    // The animation frame replaces a rectangle that was read just above, so this has to stay after
    // the reading. Depending on AnimateInc the frame stands in for the hot picture or for the
    // normal one; a null frame leaves both as the skin gave them.
    const TRect Frame = FCore.AnimationFrame(this->SkinRect);
    if (!IsNullRect(Frame)) {
        if (FCore.AnimateInc())
            FCore.Look.ActiveSkinRect = Frame;
        else
            this->SkinRect = Frame;
    }
}

// The timers stop before the inherited skin change, and the core is told only after it, so
// SkinChanged works with what the inherited step has set up.
template <class TBase>
void TsfSkinButtonCommon<TBase>::ChangeSkinData()
{
    FCore.StopTimers();
    TBase::ChangeSkinData();
    FCore.SkinChanged();
}

// In the first three cases the inherited code settles the size. Otherwise the button keeps the
// size it was asked for and only its content rectangle is recalculated: with a SkinRect 20 wide
// and AWidth 75, GrowClientRect is given a growth of 55.
template <class TBase>
void TsfSkinButtonCommon<TBase>::CalcSize(Integer& AWidth, Integer& AHeight)
{
    if (FUseSkinSize || this->ResizeMode == 1 || this->FIndex == -1) {
        TBase::CalcSize(AWidth, AHeight);
        return;
    }
    this->NewClRect = GrowClientRect(this->ClRect, AWidth - RectWidth(this->SkinRect),
                                     AHeight - RectHeight(this->SkinRect));
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetUseSkinSize(bool Value)
{
    FUseSkinSize = Value;
    this->Invalidate();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetUseSkinFontColor(bool Value)
{
    FUseSkinFontColor = Value;
    this->Invalidate();
}

// FGlyph is never null: passing null swaps in a fresh empty bitmap, so DrawContent can hand the
// pointer on without a test.
template <class TBase>
void TsfSkinButtonCommon<TBase>::SetGlyph(TBitmap* Value)
{
    if (Value)
        FGlyph->Assign(Value);
    else
        FGlyph = std::make_unique<TBitmap>();
    this->Invalidate();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetNumGlyphs(Integer Value)
{
    FNumGlyphs = Value;
    this->Invalidate();
}

// The list belongs to someone else, so the button registers for a notice of its destruction and
// withdraws from the old list. Notification then clears the pointer when the list goes away.
template <class TBase>
void TsfSkinButtonCommon<TBase>::SetImageList(TCustomImageList* Value)
{
    if (FImageList && FImageList != Value) FImageList->RemoveFreeNotification(this);
    FImageList = Value;
    if (Value) Value->FreeNotification(this);
    this->Invalidate();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetImageIndex(Integer Value)
{
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    this->Invalidate();
}

// Values below -1 are ignored without an error, so the old margin stays; -1 is the lowest value
// accepted.
template <class TBase>
void TsfSkinButtonCommon<TBase>::SetMargin(Integer Value)
{
    if (Value < -1 || Value == FMargin) return;
    FMargin = Value;
    this->Invalidate();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetSpacing(Integer Value)
{
    if (Value == FSpacing) return;
    FSpacing = Value;
    this->Invalidate();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetLayout(TsfButtonLayout Value)
{
    if (Value == FLayout) return;
    FLayout = Value;
    this->Invalidate();
}

// Nothing is repainted here because the drawing code does not read FAction; the action matters
// only when the button is clicked.
template <class TBase>
void TsfSkinButtonCommon<TBase>::SetAction(TBasicAction* Value)
{
    if (FAction && FAction != Value) FAction->RemoveFreeNotification(this);
    FAction = Value;
    if (Value) Value->FreeNotification(this);
}

// The old menu loses both its link to this button and its destruction notice before the new one is
// stored. A change in the new menu repaints the button, since DrawContent may be showing the
// menu's selected image and caption.
template <class TBase>
void TsfSkinButtonCommon<TBase>::SetSkinImagesMenu(TsfSkinImagesMenuLink* Value)
{
    if (FSkinImagesMenu == Value) return;
    if (FSkinImagesMenu) {
        FSkinImagesMenu->SetOnInternalChange(nullptr);
        FSkinImagesMenu->MenuComponent()->RemoveFreeNotification(this);
    }
    FSkinImagesMenu = Value;
    if (Value) {
        // The notice is registered on the component behind the link, because that component, not
        // the link, is what Notification receives and compares.
        Value->MenuComponent()->FreeNotification(this);
        Value->SetOnInternalChange([this](TObject*) { this->Invalidate(); });
    }
    this->Invalidate();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetUseImagesMenuImage(bool Value)
{
    FUseImagesMenuImage = Value;
    this->Invalidate();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::SetUseImagesMenuCaption(bool Value)
{
    FUseImagesMenuCaption = Value;
    this->Invalidate();
}

// Drops each pointer whose component is being destroyed. The images menu is compared through
// MenuComponent(), and only the pointer is cleared, with no call back into a menu that is going
// away.
template <class TBase>
void TsfSkinButtonCommon<TBase>::Notification(TComponent* AComponent, TOperation Operation)
{
    TBase::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImageList) FImageList = nullptr;
    if (AComponent == FAction) FAction = nullptr;
    if (FSkinImagesMenu && AComponent == FSkinImagesMenu->MenuComponent()) FSkinImagesMenu = nullptr;
}

// With both a handler and an action, the handler runs and the action does not. An action alone is
// executed except at design time, and a handler alone simply runs.
template <class TBase>
void TsfSkinButtonCommon<TBase>::ButtonClick()
{
    // The action runs when the button has no click handler of its own.
    if (this->OnClick && FAction) {
        this->OnClick(this);
    } else if (FAction && !this->Designing()) {
        FAction->Execute();
    } else if (this->OnClick) {
        this->OnClick(this);
    }
}

// A negative item index means that nothing is selected, and the button then falls back to its own
// image list or glyph.
template <class TBase>
bool TsfSkinButtonCommon<TBase>::ImagesMenuShows() const
{
    return FSkinImagesMenu && FUseImagesMenuImage && FSkinImagesMenu->ItemIndex() >= 0;
}

// The skin branch sets name, height and style but no colour, while Assign brings the default
// font's colour along. Callers therefore set the colour after this call, not before it. The
// character set comes last because Assign would overwrite it; the skin's string resources win over
// the default font when they are present.
template <class TBase>
void TsfSkinButtonCommon<TBase>::SetButtonFont(TCanvas* C)
{
    TFont* F = C->Font();
    if (this->FUseSkinFont && SkinLook()) {
        F->SetName(FCore.Look.FontName);
        F->SetHeight(FCore.Look.FontHeight);
        F->SetStyle(FCore.Look.FontStyle);
    } else {
        F->Assign(this->DefaultFont());
    }
    if (this->FSD && this->FSD->ResourceStrData())
        F->SetCharset(this->FSD->ResourceStrData()->CharSet());
    else
        F->SetCharset(this->DefaultFont()->Charset());
}

// Draws everything that lies on top of the face picture, in a fixed order: font and colour, focus
// mark, owner's paint event, content. The handler is given DrawDefault as true and can clear it to
// keep the caption and image from being drawn over its own work. The font must be ready before the
// handler runs, so that the handler can draw text with it.
template <class TBase>
void TsfSkinButtonCommon<TBase>::DrawFace(TCanvas* C, const TRect& CR, bool ADown, bool AMouseIn)
{
    SetButtonFont(C);
    C->Font()->SetColor(ButtonFontColor(FCore.Look, this->Enabled(), FUseSkinFontColor, ADown, AMouseIn,
                                        this->DefaultFont()->Color()));
    // A focused button shows it whatever the skin says: the default button's
    // hot look is the focused one's, and a look alone does not tell them apart.
    if (FocusedNow()) DrawFocusMark(C, CR);
    bool DrawDefault = true;
    if (OnPaint) OnPaint(this, C, CR, ADown, AMouseIn, DrawDefault);
    if (DrawDefault) DrawContent(C, CR, ADown, AMouseIn);
}

// Picks one image source, in order: the item selected in the images menu, then the image list,
// then the glyph. The caption and marker go along with whichever is chosen; only the images menu
// can replace the caption, and only with FUseImagesMenuCaption set.
template <class TBase>
void TsfSkinButtonCommon<TBase>::DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn)
{
    const String Caption = ContentCaption();
    const bool Marker = MarkerShown();
    const TColor MarkerColor = MarkerValue();
    if (ImagesMenuShows()) {
        const String Text = FUseImagesMenuCaption ? FSkinImagesMenu->SelectedCaption() : Caption;
        DrawImageAndText(C, R, FMargin, FSpacing, FLayout, Text, FSkinImagesMenu->SelectedImageIndex(),
                         FSkinImagesMenu->Images(), false, this->Enabled(), Marker, MarkerColor);
    } else if (ShowsListImage()) {
        DrawImageAndText(C, R, FMargin, FSpacing, FLayout, Caption, FImageIndex, FImageList, false, this->Enabled(),
                         Marker, MarkerColor);
    } else {
        // The glyph bitmap may hold several pictures side by side, and GetGlyphNum picks one from
        // the button's state and FNumGlyphs.
        DrawGlyphAndText(C, R, FMargin, FSpacing, FLayout, Caption, FGlyph.get(), FNumGlyphs,
                         GetGlyphNum(ADown, AMouseIn, this->Enabled(), FNumGlyphs), false, Marker, MarkerColor);
    }
}

// R is the area of the skin picture for one state, and B is already at the button's size. The test
// mirrors the one in CalcSize: buttons that keep a size of their own are stretched, and the others
// use the common resizing together with the NewClRect it leaves.
template <class TBase>
void TsfSkinButtonCommon<TBase>::CreateButtonImage(TsfBitmap* B, const TRect& R, bool ADown, bool AMouseIn)
{
    if (!FUseSkinSize && this->ResizeMode != 1) {
        CreateStretchButtonImage(B, R, ADown, AMouseIn);
        return;
    }
    this->CreateSkinControlImage(B, this->Picture, R);
    DrawFace(B->Canvas(), this->NewClRect, ADown, AMouseIn);
}

// Mode 0 copies the picture area R over the whole bitmap, while modes 2 and 3 also pass ClRect so
// that the stretch knows the inner area. The content rectangle is worked out from R, the state's
// own picture: a 20 by 20 picture on a 75 by 25 button grows it by 55 and 5.
template <class TBase>
void TsfSkinButtonCommon<TBase>::CreateStretchButtonImage(TsfBitmap* B, const TRect& R, bool ADown, bool AMouseIn)
{
    const TRect Whole{0, 0, B->Width(), B->Height()};
    if (this->ResizeMode == 0) {
        SkinCopyRect(B, Whole, this->Picture, R);
    } else if (this->ResizeMode == 2 || this->ResizeMode == 3) {
        CreateStretchImage(B, this->Picture, R, this->ClRect, true);
    }
    const TRect CR = GrowClientRect(this->ClRect, B->Width() - RectWidth(R), B->Height() - RectHeight(R));
    DrawFace(B->Canvas(), CR, ADown, AMouseIn);
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::ComposeFace(TsfBitmap* B)
{
    const TsfButtonSkinLook& L = FCore.Look;
    // During a morph both complete faces, captions included, are drawn at full size, and From is
    // then blended towards To by MorphKf. If either effect bitmap cannot be made, the code falls
    // through to the still face, so the button is drawn in any case.
    if (FCore.MorphShown()) {
        TsfBitmap Normal, Hot;
        Normal.SetSize(B->Width(), B->Height());
        Hot.SetSize(B->Width(), B->Height());
        CreateButtonImage(&Normal, this->SkinRect, false, false);
        CreateButtonImage(&Hot, L.ActiveSkinRect, false, true);
        auto From = TsfEffectBmp::CreateFromhWnd(Normal.Handle());
        auto To = TsfEffectBmp::CreateFromhWnd(Hot.Handle());
        if (From && To) {
            From->MorphBy(L.MorphKind, To.get(), FCore.MorphKf());
            From->Draw(B->DC(), 0, 0);
            return;
        }
    }
    // The core names the picture and also says whether the content is to look pressed or hot. The
    // two are passed on separately, because the picture alone does not fix the caption's colour or
    // the glyph.
    const TsfButtonFace F = FCore.StateFace();
    TRect R = this->SkinRect;
    switch (F.Picture) {
    case TsfButtonPicture::Normal: break;
    case TsfButtonPicture::Active: R = L.ActiveSkinRect; break;
    case TsfButtonPicture::Down: R = L.DownSkinRect; break;
    case TsfButtonPicture::Disabled: R = L.DisabledSkinRect; break;
    case TsfButtonPicture::Focused: R = L.FocusedSkinRect; break;
    }
    // A description of another class brings no state pictures: its own picture stands for them.
    if (IsNullRect(R)) R = this->SkinRect;
    CreateButtonImage(B, R, F.ADown, F.AMouseIn);
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::CreateControlSkinImage(TsfBitmap* B)
{
    if (SkinLook())
        ComposeFace(B);
    else
        CreateControlDefaultImage(B);
}

// Draws the look used without a skin. The handler gets the core's plain Down and MouseIn, while
// the default content gets Down from DownShown() and a Hot that also counts the focus.
template <class TBase>
void TsfSkinButtonCommon<TBase>::CreateControlDefaultImage(TsfBitmap* B)
{
    TCanvas* C = B->Canvas();
    const TRect R{0, 0, B->Width(), B->Height()};
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(R);
    const bool Down = DownShown();
    const bool Hot = FCore.MouseIn() || FocusedNow();
    C->Pen()->SetColor(Down || Hot ? NavyFrame : clBtnShadow);
    C->Brush()->SetColor(Down ? DownFill : Hot ? HotFill : clBtnFace);
    C->Rectangle(R);
    C->Font()->Assign(this->DefaultFont());
    if (this->FSD && this->FSD->ResourceStrData()) C->Font()->SetCharset(this->FSD->ResourceStrData()->CharSet());
    if (!this->Enabled()) C->Font()->SetColor(clBtnShadow);
    // The mark is inset by 3 on each side to stay clear of the frame: on a 75 by 25 button it
    // covers {3, 3, 72, 22}.
    if (FocusedNow()) DrawFocusMark(C, TRect{R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3});
    bool DrawDefault = true;
    if (OnPaint) OnPaint(this, C, R, FCore.Down(), FCore.MouseIn(), DrawDefault);
    if (DrawDefault) DrawContent(C, R, Down, Hot);
}

// The brush is solid only while the mark is drawn. It is left clear on purpose, so that the
// caption drawn next does not get a filled box behind its letters.
template <class TBase>
void TsfSkinButtonCommon<TBase>::DrawFocusMark(TCanvas* C, const TRect& R)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(this->FSD ? this->FSD->SkinColors()->cBtnFace() : clBtnFace);
    DrawSkinFocusRect(C, R);
    C->Brush()->SetStyle(bsClear);
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TBase::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && this->Enabled()) FCore.MouseDownLeft();
}

// The core handles the release first, and only then is RunsInheritedMouseUp asked. The order
// matters because the release can change the button, for example hide it or remove its window, and
// the inherited code must not run on it then.
template <class TBase>
void TsfSkinButtonCommon<TBase>::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && this->Enabled()) FCore.MouseUpLeft(X, Y, this->Width(), this->Height());
    if (RunsInheritedMouseUp()) TBase::MouseUp(Button, Shift, X, Y);
}

// While the mouse is captured, the usual enter and leave messages cannot be relied on, so the core
// compares the position with the button's size. A negative result means the pointer has just left,
// a positive one that it has just come in, and zero that nothing changed. Perform sends the
// message through the same handlers as a real crossing.
template <class TBase>
void TsfSkinButtonCommon<TBase>::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TBase::MouseMove(Shift, X, Y);
    const Integer Crossing = FCore.MouseMoveCrossing(X, Y, this->Width(), this->Height());
    if (Crossing < 0) this->Perform(CM_MOUSELEAVE);
    if (Crossing > 0) this->Perform(CM_MOUSEENTER);
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::CMMouseEnter(TMessage& Message)
{
    TBase::CMMouseEnter(Message);
    FCore.MouseEnter();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::CMMouseLeave(TMessage& Message)
{
    TBase::CMMouseLeave(Message);
    FCore.MouseLeave();
}

template <class TBase>
void TsfSkinButtonCommon<TBase>::CMEnabledChanged(TMessage& Message)
{
    TBase::CMEnabledChanged(Message);
    FCore.EnabledChanged();
}

// DrawDefault() here is a member of the button, not the local flag of that name that the paint
// methods pass to OnPaint.
template <class TBase>
void TsfSkinButtonCommon<TBase>::CMTextChanged(TMessage& Message)
{
    TBase::CMTextChanged(Message);
    if (this->FIndex != -1 || this->Designing() || this->DrawDefault()) this->Invalidate();
}

template <class TBase>
bool TsfSkinButtonCommon<TBase>::CanAnswerAccelerator()
{
    return this->Enabled() && this->Visible() && this->Parent() && this->Parent()->Showing();
}

// Answers the caption's accelerator key. A windowed button takes the focus before the click, so
// the control that had it has already been left when the click code runs; a graphic button has no
// window, and that step is not compiled for it. Result 1 marks the key as handled, and other keys
// go to the inherited code.
template <class TBase>
void TsfSkinButtonCommon<TBase>::CMDialogChar(TMessage& Message)
{
    if (IsAccel(Char(Message.WParam), this->Caption()) && CanAnswerAccelerator()) {
        if constexpr (std::is_base_of_v<TWinControl, TBase>) this->SetFocus();
        ButtonClick();
        Message.Result = 1;
        return;
    }
    TBase::CMDialogChar(Message);
}

// The template's members are defined in this file rather than in the header, so other files can
// link only against the bases instantiated here. A new base class needs its own line.
template class TsfSkinButtonCommon<TsfGraphicSkinCustomControl>;
template class TsfSkinButtonCommon<TsfSkinCustomControl>;

// ---------------------------------------------------------------------------
// TsfSkinSpeedButton

TsfSkinSpeedButton::TsfSkinSpeedButton(TComponent* AOwner) : inherited(AOwner, TsfButtonKind::Speed)
{
    // The style below includes csOpaque, so TransparentStyle() starts as false and changes once
    // SetFlat or SetTransparentStyle clears that flag.
    SetSkinDataName(u"toolbutton");
    // The clicks are the button's own (ButtonClick), never the platform's on every release.
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks | csSetCaption);
    SetBounds(Left(), Top(), 25, 25);
}

TsfSkinSpeedButton::~TsfSkinSpeedButton()
{
    // The stand-in goes first: its focus leaving asks this button to repaint.
    TsfKeyStop* Stop = FKeyStop;
    FKeyStop = nullptr;
    delete Stop;
}

void TsfSkinSpeedButton::SetTabStop(bool Value)
{
    if (Value == (FKeyStop != nullptr)) return;
    if (!Value) {
        TsfKeyStop* Stop = FKeyStop;
        FKeyStop = nullptr;
        delete Stop;
        Invalidate();
        return;
    }
    FKeyStop = new TsfKeyStop(this, *this);
    FKeyStop->SetParent(Parent());
}

void TsfSkinSpeedButton::SetParent(TWinControl* AParent)
{
    inherited::SetParent(AParent);
    // The stand-in joins the new parent's tab order where the button comes.
    if (FKeyStop && FKeyStop->Parent() != AParent) FKeyStop->SetParent(AParent);
}

bool TsfSkinSpeedButton::FocusedNow() const
{
    return FKeyStop && FKeyStop->HandleAllocated() && FKeyStop->Focused();
}

void TsfSkinSpeedButton::KeyboardPress()
{
    FCore.KeyClick();
}

// Runs once the stored properties are in place: a flat button that starts held down is made
// opaque, as Flat and Down are both known only now.
void TsfSkinSpeedButton::Loaded()
{
    inherited::Loaded();
    if (Flat() && TransparentStyle() && Down()) SetTransparentStyle(false);
}

bool TsfSkinSpeedButton::TransparentStyle() const { return (ControlStyle() & csOpaque) == 0; }

void TsfSkinSpeedButton::SetTransparentStyle(bool Value)
{
    if (Value)
        SetControlStyle(ControlStyle() & ~csOpaque);
    else
        SetControlStyle(ControlStyle() | csOpaque);
}

// Flat and transparent go together: clearing csOpaque makes the parent paint behind the button,
// which a flat idle button needs because it draws no background itself.
void TsfSkinSpeedButton::SetFlat(bool Value)
{
    FCore.SetFlat(Value);
    SetTransparentStyle(Value);
    Invalidate();
}

// The button changes its width only when both widths are set. With 80 and 25, for example, hiding
// the caption makes it 25 wide; with either at zero it keeps its width and is just repainted.
void TsfSkinSpeedButton::SetShowCaption(bool Value)
{
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    if (FWidthWithCaption > 0 && FWidthWithoutCaption > 0)
        SetWidth(Value ? FWidthWithCaption : FWidthWithoutCaption);
    else
        Invalidate();
}

void TsfSkinSpeedButton::SetDrawColorMarker(bool Value)
{
    if (FDrawColorMarker == Value) return;
    FDrawColorMarker = Value;
    Invalidate();
}

void TsfSkinSpeedButton::SetArrowMode(Integer Value)
{
    if (FArrowMode == Value) return;
    FArrowMode = Value;
    Invalidate();
}

void TsfSkinSpeedButton::SetArrowColor(TColor Value)
{
    if (FArrowColor == Value) return;
    FArrowColor = Value;
    Invalidate();
}

void TsfSkinSpeedButton::SetImageIndex(Integer Value)
{
    FImageIndex = Value;
    if (FImageList) Invalidate();
}

// A group is the set of siblings of this class under one parent that share a GroupIndex; other
// button classes are skipped even with the same number. Zero is not filtered out here, so this
// must be called only for a grouped button, or every pressed sibling without a group would be
// released as well.
void TsfSkinSpeedButton::ReleaseGroup()
{
    if (!Parent()) return;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        auto* B = dynamic_cast<TsfSkinSpeedButton*>(Parent()->Controls(i));
        if (B && B != this && B->GroupIndex() == GroupIndex() && B->Down()) B->SetDown(false);
    }
}

void TsfSkinSpeedButton::Paint()
{
    // The skin data is read first because SkinLook() and the NewClRect used below depend on it.
    GetSkinData();
    const bool Skinned = SkinLook();
    // A flat button paints no background while it is neither hot nor held down.
    const bool Shown = !Flat() || FCore.MouseIn() || FocusedNow() ||
                       (Skinned ? Down() && GroupIndex() != 0 : DownShown());
    if (Shown)
        inherited::Paint();
    else
        PaintFlatIdle();
    if (FArrowMode > 0) PaintArrow();
}

// Draws only the content, straight onto the canvas, so that the parent's surface shows through. It
// repeats the owner's paint step of DrawFace, because this path does not go through there.
void TsfSkinSpeedButton::PaintFlatIdle()
{
    TCanvas* C = Canvas();
    const bool Skinned = SkinLook();
    const TRect R = Skinned ? NewClRect : TRect{0, 0, Width(), Height()};
    if (Skinned) {
        SetButtonFont(C);
        TsfSkinColors* Colors = FSD->SkinColors();
        if (!Enabled())
            C->Font()->SetColor(Colors->cBtnShadow());
        else if (FUseSkinFontColor)
            C->Font()->SetColor(Colors->cBtnText());
    } else {
        C->Font()->Assign(DefaultFont());
        if (FSD && FSD->ResourceStrData()) C->Font()->SetCharset(FSD->ResourceStrData()->CharSet());
        if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    }
    bool DrawDefault = true;
    if (OnPaint) OnPaint(this, C, R, Down(), FCore.MouseIn(), DrawDefault);
    if (!DrawDefault) return;
    if (!Enabled() && FImageList) SetTransparentStyle(true);
    DrawContent(C, R, Down(), FCore.MouseIn());
}

// The font is set only so that the caption is measured in the font it is drawn with; a hidden or
// empty caption counts as 0 wide. Paint calls this after the face, so the arrow lies on top.
void TsfSkinSpeedButton::PaintArrow()
{
    TCanvas* C = Canvas();
    SetButtonFont(C);
    const Integer TextWidth = FShowCaption && !Caption().empty() ? GetWideTextWidth(C, Caption()) : 0;
    const TsfArrowTriangle T = ArrowTriangle(FArrowMode, Width(), Height(), TextWidth);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(FArrowColor);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FArrowColor);
    C->Polygon(T.P, 3);
}

// ---------------------------------------------------------------------------
// TsfSkinButton

TsfSkinButton::TsfSkinButton(TComponent* AOwner) : inherited(AOwner, TsfButtonKind::Push)
{
    SetSkinDataName(u"button");
    // Without csClickEvents the platform does not turn each mouse release into a click, which
    // leaves that decision to the core and avoids a second click.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(Left(), Top(), 75, 25);
    FImageIndex = -1;
    FLayerManager = new TsfLayerManager(this);
    SetTabStop(true);
}

TsfSkinButton::~TsfSkinButton() = default;

bool TsfSkinButton::FocusedNow() const { return CanFocused() && Focused(); }

// Sends the form a focus change with its current active control, so that the buttons on it work
// out again, in CMFocusChanged, which one is the active default. Without a window only the flag is
// stored, and CreateWnd applies it later.
void TsfSkinButton::SetDefault(bool Value)
{
    FCore.SetDefaultFlag(Value);
    if (!HandleAllocated() || !CanFocused() || Designing()) return;
    if (TCustomForm* Form = GetParentForm(this))
        Form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Form->ActiveControl()));
}

void TsfSkinButton::SetCanFocused(bool Value)
{
    FCore.SetCanFocused(Value);
    SetTabStop(Value);
}

// Putting the button in a group takes away its ability to be focused and its tab stop. Setting the
// index back to 0 does not restore them.
void TsfSkinButton::SetGroupIndex(Integer Value)
{
    inherited::SetGroupIndex(Value);
    if (Value != 0) SetCanFocused(false);
}

void TsfSkinButton::CreateWnd()
{
    inherited::CreateWnd();
    FCore.SetActive(Default());
}

// The form's modal result is set before the inherited click, so an OnClick handler sees it and can
// still change it, for instance to keep a dialog open.
void TsfSkinButton::ButtonClick()
{
    if (CanFocused())
        if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
    inherited::ButtonClick();
}

void TsfSkinButton::Click()
{
    // The platform's own click runs only for a button without an action.
    if (!FAction) inherited::Click();
}

void TsfSkinButton::ReleaseGroup()
{
    if (!Parent()) return;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        auto* B = dynamic_cast<TsfSkinButton*>(Parent()->Controls(i));
        if (B && B != this && B->GroupIndex() == GroupIndex() && B->Down()) B->SetDown(false);
    }
}

// WParam carries the device context to draw into. GetSkinData is called because no paint has
// prepared the rectangles in this case, and the size test avoids an empty bitmap. Result 1 tells
// Windows that the background is done, so it does not fill it and cause flicker.
void TsfSkinButton::WMEraseBkgnd(TMessage& Message)
{
    // An erase outside a paint (a parent drawing this button into its own
    // context) gets the whole button.
    if (!FromWMPaint && Message.WParam && Width() > 0 && Height() > 0) {
        GetSkinData();
        TsfBitmap B;
        B.SetSize(Width(), Height());
        DrawLook(&B);
        B.Draw(reinterpret_cast<HDC>(Message.WParam), 0, 0);
    }
    Message.Result = 1;
}

bool TsfSkinButton::RunsInheritedMouseUp() { return HandleAllocated() && Visible(); }

// Replaces the shared test: a button that is not allowed to take the focus does not react to its
// accelerator either.
bool TsfSkinButton::CanAnswerAccelerator() { return CanFocus() && CanFocused(); }

// Handles focus and keys before the inherited code sees the message. Space goes to the core as
// separate down and up steps, while Enter clicks as soon as it is pressed. A button that cannot be
// focused, or is being designed, skips all of this.
void TsfSkinButton::WndProc(TMessage& Message)
{
    if (CanFocused() && !Designing()) {
        switch (Message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (FFocusOnClick && !Focused() && CanFocus()) {
                // SetFocus can run the exit code of the control being left, which may show a
                // message or refuse to let go. Command messages are dropped during that time, and
                // the scope guard lifts the block even if an exception is thrown.
                FClicksDisabled = true;
                {
                    auto Restore = ScopeExit([&] { FClicksDisabled = false; });
                    SetFocus();
                }
                if (!Focused()) return;  // the press stays unanswered
            }
            break;
        case WM_KEYDOWN:
            if (Message.WParam == VK_SPACE) FCore.SpaceDown();
            if (Message.WParam == VK_RETURN) ButtonClick();
            break;
        case WM_KEYUP:
            if (Message.WParam == VK_SPACE) FCore.SpaceUp();
            break;
        default: break;
        }
    }
    if ((Message.Msg == WM_COMMAND || Message.Msg == CN_COMMAND) && FClicksDisabled) return;
    inherited::WndProc(Message);
}

void TsfSkinButton::Dispatch(TMessage& Message)
{
    if (Message.Msg == UINT(WM_SHOWBUTTONGLOW)) {
        ShowLayer();
        return;
    }
    if (Message.Msg == UINT(WM_HIDEBUTTONGLOW)) {
        HideLayer();
        return;
    }
    inherited::Dispatch(Message);
}

// Enter and Escape are offered to the core, which decides whether this button answers for the
// form. Plain is true only without Shift, Alt or Ctrl, so Shift+Enter arrives with it false.
// Result 1 stops the key there; when the core declines, the inherited handling goes on.
void TsfSkinButton::CMDialogKey(TMessage& Message)
{
    const bool Plain = (KeyDataToShiftState(Integer(Message.LParam)) & (ssShift | ssAlt | ssCtrl)) == 0;
    const bool Enter = Message.WParam == VK_RETURN;
    if ((Enter || Message.WParam == VK_ESCAPE) && FCore.DialogKey(Enter, Plain, CanFocus())) {
        Message.Result = 1;
        return;
    }
    inherited::CMDialogKey(Message);
}

// LParam holds the control that received the focus. The core learns whether it is this button and
// whether it is a button of this class at all: this button gives true and true, a sibling button
// false and true, and an edit field or null false and false.
void TsfSkinButton::CMFocusChanged(TMessage& Message)
{
    auto* S = reinterpret_cast<TControl*>(Message.LParam);
    FCore.FocusChanged(S == this, dynamic_cast<TsfSkinButton*>(S) != nullptr);
    inherited::CMFocusChanged(Message);
}

// The glow is requested by a posted message, so Dispatch shows it only after the current message
// has been dealt with. Posting needs a window, hence the handle test.
void TsfSkinButton::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    if (!Designing() && HandleAllocated()) PostMessageW(Handle(), WM_SHOWBUTTONGLOW, 0, 0);
}

void TsfSkinButton::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    if (!Designing() && HandleAllocated()) PostMessageW(Handle(), WM_HIDEBUTTONGLOW, 0, 0);
}

void TsfSkinButton::WMSetFocus(TMessage& Message)
{
    inherited::WMSetFocus(Message);
    FCore.FocusEnter();
}

void TsfSkinButton::WMKillFocus(TMessage& Message)
{
    inherited::WMKillFocus(Message);
    FCore.FocusLeave();
}

// The glow on screen was built from the old skin's pictures, so it is hidden before the change.
// ChangeSkinData asks for it again if the pointer is still over the button.
void TsfSkinButton::BeforeChangeSkinData()
{
    if (FLayerManager->IsVisible()) FLayerManager->Hide();
    inherited::BeforeChangeSkinData();
}

void TsfSkinButton::ChangeSkinData()
{
    inherited::ChangeSkinData();
    if (FCore.MouseIn() && HandleAllocated()) PostMessageW(Handle(), WM_SHOWBUTTONGLOW, 0, 0);
}

// The glow needs a loaded skin, a description for this button and a glow picture in it. The skin's
// general switch can be overridden for one button by FAlwaysShowGlowFrame.
bool TsfSkinButton::GlowAllowed() const
{
    return FSD && !FSD->Empty && FIndex != -1 && IsWindows2000OrLater() &&
           (FSD->ShowButtonGlowFrames || FAlwaysShowGlowFrame) && FCore.Look.GlowLayerPictureIndex != -1;
}

// PlanButtonGlow decides how the glow picture is fitted to the button, and Build carries the plan
// out for the image and then for the mask, so the two end up the same shape. Returns false when
// there is nothing to show, and ShowLayer then leaves the layer alone.
bool TsfSkinButton::MakeGlowImages(TBitmap* Image, TBitmap* Mask)
{
    const TsfGlowPlan Plan =
        PlanButtonGlow(FCore.Look, ResizeMode, FUseSkinSize, Width(), Height(), SkinRect, FSD->FActivePictures);
    TsfBitmap* Picture = Plan.Resize == TsfGlowResize::None ? nullptr : FSD->ActiveBitmap(Plan.PictureIndex);
    if (!Picture) return false;
    auto Build = [&](const TsfBitmap* Src, TBitmap* Out) {
        const TRect Whole{0, 0, Src->Width(), Src->Height()};
        TsfBitmap R;
        switch (Plan.Resize) {
        case TsfGlowResize::AsIs:
            R.SetSize(Src->Width(), Src->Height());
            SkinCopyRect(&R, Whole, Src, Whole);
            break;
        case TsfGlowResize::Horizontal:
            // DW is a change in width and may be negative: a 40 wide picture with a DW of -40
            // would end up 0 wide, so it is refused before a bitmap of that size is made.
            if (Src->Width() + Plan.DW < 1) return false;
            CreateHSkinImage(Plan.LeftEnd, Plan.RightEnd, &R, Src, Whole, Src->Width() + Plan.DW, Src->Height(),
                             true);
            break;
        case TsfGlowResize::Stretch:
            if (Src->Width() + Plan.DW < 1 || Src->Height() + Plan.DH < 1) return false;
            R.SetSize(Src->Width() + Plan.DW, Src->Height() + Plan.DH);
            CreateStretchImage(&R, Src, Whole, Plan.Inner, true);
            break;
        case TsfGlowResize::None: return false;
        }
        Out->SetPixelFormat(pf32bit);
        Out->SetSize(R.Width(), R.Height());
        R.Draw(Out->Canvas(), 0, 0);
        return true;
    };
    if (!Build(Picture, Image)) return false;
    // The mask is optional. If it is missing or cannot be built, Mask stays empty and ShowLayer
    // passes null in its place.
    if (TsfBitmap* M = Plan.MaskIndex >= 0 ? FSD->ActiveBitmap(Plan.MaskIndex) : nullptr) Build(M, Mask);
    return true;
}

// Runs from a posted message, so size and skin are read afresh. The layer is a separate window:
// its topmost mode is set before it is shown, or it would lie behind a form that stays on top.
void TsfSkinButton::ShowLayer()
{
    GetSkinData();
    if (!GlowAllowed()) return;
    if (auto* Form = dynamic_cast<TForm*>(GetParentForm(this)))
        FLayerManager->SetTopMostMode(Form->FormStyle() == fsStayOnTop);
    TBitmap Image, Mask;
    if (!MakeGlowImages(&Image, &Mask)) return;
    // The offsets move the layer up and left of the button's corner: a button at (300, 200) on the
    // screen with offsets 5 and 4 puts the glow at (295, 196).
    const TPoint P = ClientToScreen({0, 0});
    FLayerManager->Show(P.X - FCore.Look.GlowLayerShowOffsetX, P.Y - FCore.Look.GlowLayerShowOffsetY, &Image,
                        Mask.Empty() ? nullptr : &Mask, FCore.Look.GlowLayerAlphaBlendValue);
}

void TsfSkinButton::HideLayer()
{
    if (!GlowAllowed()) return;
    FLayerManager->Hide();
}

// ---------------------------------------------------------------------------
// The menu buttons

template <class TBase>
TsfSkinMenuButtonCommon<TBase>::TsfSkinMenuButtonCommon(TComponent* AOwner) : TBase(AOwner)
{
    this->SetSkinDataName(u"toolmenubutton");
}

// The close callback set in TrackMenu calls MenuClosed of this class, so it has to be removed
// before this part of the object is gone.
template <class TBase>
TsfSkinMenuButtonCommon<TBase>::~TsfSkinMenuButtonCommon()
{
    if (this->FSkinImagesMenu) this->FSkinImagesMenu->SetOnInternalMenuClose(nullptr);
}

template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::SetSkinPopupMenu(TsfSkinPopupMenuLink* Value)
{
    if (FSkinPopupMenu == Value) return;
    if (FSkinPopupMenu) FSkinPopupMenu->Menu()->RemoveFreeNotification(this);
    FSkinPopupMenu = Value;
    if (Value) Value->Menu()->FreeNotification(this);
}

template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::SetTrackButtonMode(bool Value)
{
    FTrackButtonMode = Value;
    if (this->FIndex == -1) this->Invalidate();
}

template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::Notification(TComponent* AComponent, TOperation Operation)
{
    TBase::Notification(AComponent, Operation);
    if (Operation == opRemove && FSkinPopupMenu && AComponent == FSkinPopupMenu->Menu()) FSkinPopupMenu = nullptr;
}

// A description of another class leaves TrackButtonRect unchanged.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::GetSkinData()
{
    TBase::GetSkinData();
    if (this->FIndex == -1) return;
    if (auto* D = dynamic_cast<const TsfDataSkinMenuButtonControl*>(this->FSD->CtrlList[size_t(this->FIndex)].get()))
        TrackButtonRect = D->TrackButtonRect;
}

// These skins are drawn with a drop-down strip of sfTrackPartSize that the code adds itself, in
// place of one contained in the skin's picture. The names are compared exactly, letter case
// included.
template <class TBase>
bool TsfSkinMenuButtonCommon<TBase>::ResizeLook() const
{
    const String& N = this->SkinDataName();
    return N == u"resizebutton" || N == u"resizetoolbutton" || N == u"toolbutton" || N == u"bigtoolbutton";
}

// Hit testing and the drawing of the open drop-down part both use this rectangle, so a change here
// keeps the clickable area and the picture together.
template <class TBase>
TRect TsfSkinMenuButtonCommon<TBase>::TrackPartRect() const
{
    // A description without a drop-down part of its own (a plain button's)
    // drops down from the built-in part at the right edge.
    if (this->FIndex != -1 && !ResizeLook() && SkinHasTrackPart())
        return TrackRectAtSize(TrackButtonRect, this->SkinRect, this->ResizeMode, this->Width(), this->Height());
    return DefaultTrackRect(this->Width(), this->Height(), false);
}

// The leading :: is required: without it the name would find this method again instead of the free
// function that does the test.
template <class TBase>
bool TsfSkinMenuButtonCommon<TBase>::InTrackArea(Integer X, Integer Y) const
{
    return ::InTrackArea(FSkinPopupMenu || this->FSkinImagesMenu, FTrackButtonMode, TrackPartRect(), X, Y);
}

// The menu is placed against the whole button in screen coordinates: at (100, 50) with a size of
// 75 by 25 the rectangle is {100, 50, 175, 75}. The two menus report their closing differently:
// the popup menu by WM_SKINMENUCLOSE, the images menu by a callback, which is set before it opens
// so that a close is not missed.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::TrackMenu()
{
    if (OnShowTrackMenu) OnShowTrackMenu(this);
    const TPoint P = this->ClientToScreen({0, 0});
    const TRect R{P.X, P.Y, P.X + this->Width(), P.Y + this->Height()};
    if (FSkinPopupMenu) FSkinPopupMenu->PopupFromRect2(this, R, false);
    if (this->FSkinImagesMenu) {
        if (OnShowTrackMenu) OnShowTrackMenu(this);
        this->FSkinImagesMenu->SetOnInternalMenuClose([this](TObject*) { MenuClosed(true); });
        this->FSkinImagesMenu->PopupFromRect(R);
    }
}

// Returns false when there is no menu or when the drop-down part is separate, and the caller then
// treats the key as an ordinary press. The tracked and down flags are set before the menu opens,
// because painting reads them while it is up.
template <class TBase>
bool TsfSkinMenuButtonCommon<TBase>::KeyboardOpensMenu()
{
    if (FTrackButtonMode || (!FSkinPopupMenu && !this->FSkinImagesMenu)) return false;
    FMenuTracked = true;
    if (!this->Down()) {
        this->FCore.SetDownFlag(true);
        this->Invalidate();
    }
    TrackMenu();
    return true;
}

// Each left press decides again whether it belongs to the menu. If it does, the inherited code is
// skipped, so the core does not begin a click; the button is marked down first so that it looks
// pressed while the menu is open.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && this->Enabled()) {
        FMenuTracked = InTrackArea(X, Y);
        this->FCore.SetMouseIn(true);
        if (FMenuTracked) {
            if (!this->Down()) {
                this->FCore.SetDownFlag(true);
                this->Invalidate();
            }
            TrackMenu();
            return;
        }
    }
    TBase::MouseDown(Button, Shift, X, Y);
}

// The release that belongs to a menu press is swallowed. The button then stays down until
// MenuClosed resets it.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (!FMenuTracked) TBase::MouseUp(Button, Shift, X, Y);
}

// While the menu is open only the hot flag follows the pointer; the inherited handler, with its
// effects and glow, is left out.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::CMMouseEnter(TMessage& Message)
{
    if (this->Designing()) return;
    if (FMenuTracked)
        this->FCore.SetMouseIn(true);
    else
        TBase::CMMouseEnter(Message);
}

template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::CMMouseLeave(TMessage& Message)
{
    if (this->Designing()) return;
    if (FMenuTracked)
        this->FCore.SetMouseIn(false);
    else
        TBase::CMMouseLeave(Message);
}

// Asks Windows which window is under the pointer. A graphic button has no window of its own to
// compare, so it answers false and becomes hot again only with the next mouse movement.
template <class TBase>
bool TsfSkinMenuButtonCommon<TBase>::CursorOver()
{
    if constexpr (std::is_base_of_v<TWinControl, TBase>) {
        if (!this->HandleAllocated()) return false;
        POINT P;
        GetCursorPos(&P);
        return WindowFromPoint(P) == this->Handle();
    }
    return false;
}

// Ends the menu state for both kinds of menu. The hot flag is taken from the real pointer
// position, since it may be out of date after the menu. The hide event comes before that update
// for the images menu and after it for the popup menu, so its handler sees a different hot state
// in each case.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::MenuClosed(bool FromImagesMenu)
{
    FMenuTracked = false;
    this->FCore.SetDownFlag(false);
    if (FromImagesMenu && OnHideTrackMenu) OnHideTrackMenu(this);
    this->FCore.SetMouseIn(CursorOver());
    if (!FromImagesMenu && OnHideTrackMenu) OnHideTrackMenu(this);
    // A leave during the open menu did not reach the handler that hides the glow, so it is hidden
    // here. The compile-time test is needed because only the windowed button has a layer manager.
    if constexpr (std::is_same_v<TBase, TsfSkinButton>)
        if (!this->FCore.MouseIn() && this->LayerManager()->IsVisible()) this->LayerManager()->Hide();
    this->Invalidate();
}

template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::Dispatch(TMessage& Message)
{
    if (Message.Msg == UINT(WM_SKINMENUCLOSE)) {
        MenuClosed(false);
        return;
    }
    TBase::Dispatch(Message);
}

template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::DrawMarker(TCanvas* C, const TRect& R, bool AFlat, bool ADown, bool AHot,
                                                TColor TextColor)
{
    const TsfButtonSkinLook& L = this->FCore.Look;
    // Pressed wins over hot, and hot over flat. A state without a marker picture uses the normal
    // one, and if that is missing too, or there is no skin, a plain arrow is drawn in the text
    // colour.
    TRect M = ADown ? L.MenuMarkerDownRect : AHot ? L.MenuMarkerActiveRect : AFlat ? L.MenuMarkerFlatRect : L.MenuMarkerRect;
    if (IsNullRect(M)) M = L.MenuMarkerRect;
    if (!this->SkinLook() || IsNullRect(M) || !this->Picture) {
        DrawDropArrowImage(C, R, FMenuTracked && this->SkinLook() ? L.DownFontColor : TextColor);
        return;
    }
    TsfBitmap P;
    P.SetSize(RectWidth(M), RectHeight(M));
    SkinCopyRect(&P, TRect{0, 0, P.Width(), P.Height()}, this->Picture, M);
    P.CheckingTransparent(SkinColorOf(L.MenuMarkerTransparentColor));
    // Centres the marker with integer halves: for an area starting at 60 and 15 wide, a 7 wide
    // marker goes to 60 + 7 - 3 = 64.
    const Integer X = R.Left + RectWidth(R) / 2 - P.Width() / 2, Y = R.Top + RectHeight(R) / 2 - P.Height() / 2;
    P.Draw(C, X, Y);
}

// Resizable skins in track mode are put together from two separately drawn parts. For other skins
// the inherited face is drawn first and the pressed drop-down part is then copied over it. The
// marker comes last in both cases, because it takes its colour from the font that the face drawing
// left on the canvas.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::CreateButtonImage(TsfBitmap* B, const TRect& R, bool ADown, bool AMouseIn)
{
    const bool Pressed = this->Down();
    if (ResizeLook() && FTrackButtonMode && this->SkinLook()) {
        DrawTrackModeParts(B, Pressed, this->FCore.MouseIn());
        const Integer W = B->Width(), H = B->Height();
        TRect CR = this->NewClRect;
        CR.Right -= sfTrackPartSize;
        this->DrawFace(B->Canvas(), CR, Pressed, this->FCore.MouseIn());
        // The marker looks pressed while the menu is open, or while the button is down with the
        // pointer on it. Dragging the pointer off a held button gives it the normal marker again.
        DrawMarker(B->Canvas(), DefaultTrackRect(W, H, false), false, Pressed ? (AMouseIn || FMenuTracked) : FMenuTracked,
                   AMouseIn, B->Canvas()->Font()->Color());
        return;
    }
    TRect Pic = R;
    // In track mode the open menu shows the body hot and the track part down.
    if (FMenuTracked && FTrackButtonMode && !IsNullRect(this->FCore.Look.DownSkinRect)) Pic = this->FCore.Look.ActiveSkinRect;
    TBase::CreateButtonImage(B, Pic, ADown && !(FMenuTracked && FTrackButtonMode), AMouseIn);
    if (FMenuTracked && FTrackButtonMode && !IsNullRect(this->FCore.Look.DownSkinRect) && this->Picture) {
        const TRect T = TrackPartRect();
        TRect S = ResizeLook() ? TRect{RectWidth(R) - sfTrackPartSize, 0, RectWidth(R), RectHeight(R)} : TrackButtonRect;
        const TRect D = this->FCore.Look.DownSkinRect;
        // S is relative to a single state picture, so it is moved by the corner of the pressed
        // one. A part of {60, 0, 75, 25} with DownSkinRect starting at (0, 50) is read from {60,
        // 50, 75, 75}.
        S = {S.Left + D.Left, S.Top + D.Top, S.Right + D.Left, S.Bottom + D.Top};
        SkinCopyRect(B, T, this->Picture, S);
    }
    if (!ResizeLook() && this->FIndex != -1) return;  // the description's picture holds its marker
    TRect M = DefaultTrackRect(B->Width(), B->Height(), false);
    if ((Pressed || FMenuTracked) && !ResizeLook()) M = {M.Left + 2, M.Top + 2, M.Right + 2, M.Bottom + 2};
    DrawMarker(B->Canvas(), M, false, Pressed ? (AMouseIn || FMenuTracked) : FMenuTracked, AMouseIn,
               B->Canvas()->Font()->Color());
}

// Called only when SkinLook() holds, so FIndex is valid. Missing state pictures fall back step by
// step: pressed to hot, hot to normal.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::DrawTrackModeParts(TsfBitmap* B, bool Pressed, bool MouseIn)
{
    const TsfButtonSkinLook& L = this->FCore.Look;
    const TRect Normal = this->SkinRect;
    const TRect Hot = IsNullRect(L.ActiveSkinRect) ? Normal : L.ActiveSkinRect;
    const TRect Down = IsNullRect(L.DownSkinRect) ? Hot : L.DownSkinRect;
    // The open menu shows the body hot and the track part down.
    const TRect MainPic = FMenuTracked ? Hot : Pressed ? Down : MouseIn ? Hot : Normal;
    const TRect TrackPic = FMenuTracked || Pressed ? Down : MouseIn ? Hot : Normal;
    const Integer W = B->Width(), H = B->Height();
    const auto* D = dynamic_cast<const TsfDataSkinButtonControl*>(this->FSD->CtrlList[size_t(this->FIndex)].get());
    const String& N = this->SkinDataName();
    const bool Stretch = N == u"toolbutton" || N == u"bigtoolbutton";
    // Each part is resized on its own, so the track part keeps its corners.
    for (const auto& [R, Src] : {std::pair{TRect{0, 0, W - sfTrackPartSize, H}, MainPic},
                                 std::pair{TRect{W - sfTrackPartSize, 0, W, H}, TrackPic}}) {
        // A button no wider than the strip has no room for a body, and that part is left out
        // instead of making a bitmap with no width.
        if (R.Width() <= 0 || H <= 0) continue;
        TsfBitmap Part;
        Part.SetSize(R.Width(), H);
        if (Stretch || !D)
            CreateStretchImage(&Part, this->Picture, Src, this->ClRect, true);
        else
            DrawResizedButtonFace(&Part, D, this->Picture, Src);
        Part.Draw(B, R.Left, R.Top);
    }
}

// The built-in look of a menu button. In track mode body and strip get frames of their own;
// otherwise one frame surrounds both. The caption is kept out of the strip either way, so it never
// runs under the arrow.
template <class TBase>
void TsfSkinMenuButtonCommon<TBase>::CreateControlDefaultImage(TsfBitmap* B)
{
    TCanvas* C = B->Canvas();
    const Integer W = B->Width(), H = B->Height();
    const bool Pressed = this->Down();
    const bool Hot = this->FCore.MouseIn() || this->FocusedNow();
    auto Part = [&](const TRect& R, bool PDown, bool PHot) {
        C->Brush()->SetStyle(bsSolid);
        C->Pen()->SetColor(PDown || PHot ? NavyFrame : clBtnShadow);
        C->Brush()->SetColor(PDown ? DownFill : PHot ? HotFill : clBtnFace);
        C->Rectangle(R);
    };
    if (FTrackButtonMode) {
        const TRect Main{0, 0, W - sfTrackPartSize, H}, Track{W - sfTrackPartSize, 0, W, H};
        if (FMenuTracked) {
            Part(Main, false, true);
            Part(Track, true, false);
        } else {
            Part(Main, Pressed, Hot);
            Part(Track, Pressed, Hot);
        }
    } else {
        Part(TRect{0, 0, W, H}, Pressed, Hot);
    }
    C->Font()->Assign(this->DefaultFont());
    if (this->FSD && this->FSD->ResourceStrData()) C->Font()->SetCharset(this->FSD->ResourceStrData()->CharSet());
    if (!this->Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsClear);
    this->DrawContent(C, TRect{0, 0, W - sfTrackPartSize, H}, Pressed, Hot);
    DrawDropArrowImage(C, TRect{W - sfTrackPartSize, 0, W, H}, clBtnText);
}

template class TsfSkinMenuButtonCommon<TsfSkinSpeedButton>;
template class TsfSkinMenuButtonCommon<TsfSkinButton>;

// ---------------------------------------------------------------------------

TsfSkinMenuButton::TsfSkinMenuButton(TComponent* AOwner) : inherited(AOwner)
{
    // Space is this button's own (it opens the menu).
    FCore.SetSpaceSupport(false);
}

// Takes over Space and Enter when a popup menu is linked; without one, all messages go to the
// inherited code. Outside track mode Space opens the menu on the way down, and in track mode it
// clicks on the way up.
void TsfSkinMenuButton::WndProc(TMessage& Message)
{
    // FKeyHeld records which key went down on this button. It is forgotten when the focus leaves,
    // so a key pressed here and released after the focus has been elsewhere does not count as a
    // click.
    if (Message.Msg == WM_KILLFOCUS) FKeyHeld = 0;
    if (CanFocused() && FSkinPopupMenu && !Designing()) {
        const bool Key = Message.WParam == VK_SPACE || Message.WParam == VK_RETURN;
        if (Message.Msg == WM_KEYDOWN && Key) FKeyHeld = Message.WParam;
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_SPACE && !FTrackButtonMode) {
            FMenuTracked = true;
            FCore.SetDownFlag(true);
            Invalidate();
            TrackMenu();
            return;
        }
        // Held has to be worked out before the next line clears FKeyHeld. A release whose press
        // went to another control gives false, and for Space the code below then returns without a
        // click.
        const bool Held = Message.Msg == WM_KEYUP && Key && FKeyHeld == Message.WParam;
        if (Message.Msg == WM_KEYUP && Key) FKeyHeld = 0;
        if (Message.Msg == WM_KEYUP && Message.WParam == VK_SPACE && !FMenuTracked) {
            if (!Held) return;
            FCore.SetDownFlag(false);
            Invalidate();
            if (OnClick) OnClick(this);
            return;
        }
        if (Held && Message.WParam == VK_RETURN && !FMenuTracked && OnClick) OnClick(this);
    }
    inherited::WndProc(Message);
}

// Outside track mode the accelerator opens the menu instead of clicking, with the same flags set
// as for a mouse press. In track mode or without a popup menu it stays an ordinary click.
void TsfSkinMenuButton::CMDialogChar(TMessage& Message)
{
    if (!FTrackButtonMode && FSkinPopupMenu && IsAccel(Char(Message.WParam), Caption()) && CanFocus() &&
        CanFocused()) {
        SetFocus();
        FMenuTracked = true;
        FCore.SetDownFlag(true);
        Invalidate();
        TrackMenu();
        Message.Result = 1;
        return;
    }
    inherited::CMDialogChar(Message);
}

// ---------------------------------------------------------------------------

TsfSkinMenuSpeedButton::TsfSkinMenuSpeedButton(TComponent* AOwner) : inherited(AOwner) {}

// Turning the style on also selects the skin it is drawn with. Turning it off leaves the skin name
// as it is, so a caller who wants another look must set the name too.
void TsfSkinMenuSpeedButton::SetNewStyle(bool Value)
{
    FNewStyle = Value;
    if (Value) SetSkinDataName(u"resizetoolbutton");
    Invalidate();
}

void TsfSkinMenuSpeedButton::SetTrackPosition(TsfTrackPosition Value)
{
    FTrackPosition = Value;
    Invalidate();
}

void TsfSkinMenuSpeedButton::SetDrawStandardArrow(bool Value, Integer ArrowType)
{
    FDrawStandardArrow = Value;
    FArrowType = ArrowType;
    Invalidate();
}

// With a content rectangle ending at 60 on a 75 by 25 button the part is {60, 0, 75, 25}. If the
// content fills the whole width, the skin's own part is used, or else the default strip, which
// lies at the bottom only in the new style.
TRect TsfSkinMenuSpeedButton::TrackPartRect() const
{
    if (FIndex != -1 && !ResizeLook()) {
        // Right of the skin's content rectangle, where the marker is painted.
        if (NewClRect.Right > 0 && NewClRect.Right < Width()) return TRect{NewClRect.Right, 0, Width(), Height()};
        if (SkinHasTrackPart()) return inherited::TrackPartRect();
    }
    return DefaultTrackRect(Width(), Height(), FNewStyle && FTrackPosition == sftpBottom);
}

void TsfSkinMenuSpeedButton::KeyboardPress()
{
    if (!KeyboardOpensMenu()) inherited::KeyboardPress();
}

void TsfSkinMenuSpeedButton::TrackMenu()
{
    // An opened menu shows the parent through a flat button.
    if (Flat() && !TransparentStyle()) SetTransparentStyle(true);
    inherited::TrackMenu();
}

// The new style ignores R and looks up its pictures by description name. The test on FSD is needed
// because that lookup uses it directly.
void TsfSkinMenuSpeedButton::CreateButtonImage(TsfBitmap* B, const TRect& R, bool ADown, bool AMouseIn)
{
    if (FNewStyle && SkinDataName() == u"resizetoolbutton" && FSD) {
        CreateNewStyleButtonImage(B, ADown, AMouseIn);
        return;
    }
    inherited::CreateButtonImage(B, R, ADown, AMouseIn);
}

// The new style differs in two ways: the strip may lie at the bottom, and body and strip separate
// only while the button is hot or its menu is open. A flat button at rest is filled without a
// frame.
void TsfSkinMenuSpeedButton::CreateControlDefaultImage(TsfBitmap* B)
{
    if (!FNewStyle) {
        inherited::CreateControlDefaultImage(B);
        return;
    }
    TCanvas* C = B->Canvas();
    const Integer W = B->Width(), H = B->Height();
    const bool Bottom = FTrackPosition == sftpBottom;
    const TRect Track = DefaultTrackRect(W, H, Bottom);
    const TRect Main = Bottom ? TRect{0, 0, W, H - sfTrackPartSize} : TRect{0, 0, W - sfTrackPartSize, H};
    const bool Pressed = Down(), Hot = FCore.MouseIn();
    auto Part = [&](const TRect& R, bool PDown, bool PHot, bool Framed) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(PDown ? DownFill : PHot ? HotFill : clBtnFace);
        if (!Framed) {
            C->FillRect(R);
            return;
        }
        C->Pen()->SetColor(PDown || PHot ? NavyFrame : clBtnShadow);
        C->Rectangle(R);
    };
    if (FTrackButtonMode && (Hot || FMenuTracked)) {
        // The two parts only while the drop-down part is in reach.
        if (FMenuTracked) {
            Part(Main, false, true, true);
            Part(Track, true, false, true);
        } else if (Pressed) {
            Part(Main, true, false, true);
            Part(Track, false, true, true);
        } else {
            Part(Main, false, true, true);
            Part(Track, false, true, true);
        }
    } else {
        Part(TRect{0, 0, W, H}, Pressed, Hot, Pressed || Hot || !Flat());
    }
    C->Font()->Assign(DefaultFont());
    if (FSD && FSD->ResourceStrData()) C->Font()->SetCharset(FSD->ResourceStrData()->CharSet());
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsClear);
    DrawContent(C, Main, Pressed, Hot);
    DrawDropArrowImage(C, Track, clBtnText);
}

// Gives null both when the skin has no such name and when the description is of another class, so
// callers need only one test. FSD must not be null.
const TsfDataSkinButtonControl* TsfSkinMenuSpeedButton::SkinDescription(const char16_t* Name) const
{
    const Integer I = FSD->GetControlIndex(Name);
    return I == -1 ? nullptr : dynamic_cast<const TsfDataSkinButtonControl*>(FSD->CtrlList[size_t(I)].get());
}

// The face is made in a bitmap the size of R and then placed at its corner. The pressed picture
// needs both ADown and AMouseIn, and missing state pictures fall back to hot and then normal.
// Without a picture, or with an empty R, nothing is drawn.
void TsfSkinMenuSpeedButton::DrawSkinDescription(const TsfDataSkinButtonControl* D, TsfBitmap* B, bool ADown,
                                                 bool AMouseIn, const TRect& R)
{
    TsfBitmap* P = FSD->ActiveBitmap(D->PictureIndex);
    if (!P || R.Width() <= 0 || R.Height() <= 0) return;
    const TRect Hot = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    const TRect Down = IsNullRect(D->DownSkinRect) ? Hot : D->DownSkinRect;
    TsfBitmap Face;
    Face.SetSize(R.Width(), R.Height());
    DrawResizedButtonFace(&Face, D, P, ADown && AMouseIn ? Down : AMouseIn ? Hot : D->SkinRect);
    Face.Draw(B, R.Left, R.Top);
}

// Builds the new style from up to three layers: body, content, strip. The strip comes after the
// body because it may lie over it. If the skin has neither description for the body, the method
// returns with B untouched.
void TsfSkinMenuSpeedButton::CreateNewStyleButtonImage(TsfBitmap* B, bool ADown, bool AMouseIn)
{
    const Integer W = B->Width(), H = B->Height();
    const TRect Whole{0, 0, W, H};
    const bool Bottom = FTrackPosition == sftpBottom;
    const TRect Track = DefaultTrackRect(W, H, Bottom);
    const bool HotTrack = FTrackButtonMode && (AMouseIn || FMenuTracked);
    const TsfDataSkinButtonControl* BodyD = SkinDescription(u"resizetoolbutton");
    if (!BodyD) BodyD = SkinDescription(u"resizebutton");
    if (!BodyD) return;
    TRect Body = Whole;
    const TsfDataSkinButtonControl* TrackD = BodyD;
    if (HotTrack) {
        // The body gives up the strip, unless the strip has a description of its own to lie over it.
        if (const auto* T = SkinDescription(Bottom ? u"htracktoolbutton" : u"vtracktoolbutton"))
            TrackD = T;
        else
            Body = Bottom ? TRect{0, 0, W, H - sfTrackPartSize} : TRect{0, 0, W - sfTrackPartSize, H};
    }
    const bool Pressed = ADown && AMouseIn && !(FMenuTracked && FTrackButtonMode);
    DrawSkinDescription(BodyD, B, Pressed, AMouseIn, Body);
    const TRect Content = Bottom ? TRect{0, 0, W, H - sfTrackPartSize} : TRect{0, 0, W - sfTrackPartSize, H};
    DrawFace(B->Canvas(), Content, Pressed, AMouseIn);
    // The colour is picked up right after DrawFace, which sets it for the current state, so the
    // arrow matches the caption.
    const TColor Text = B->Canvas()->Font()->Color();
    if (HotTrack) DrawSkinDescription(TrackD, B, FMenuTracked, AMouseIn, Track);
    if (IsNullRect(FCore.Look.MenuMarkerRect))
        DrawDropArrowImage(B->Canvas(), Track, FMenuTracked ? FCore.Look.DownFontColor : Text);
    else
        DrawMarker(B->Canvas(), Track, false, false, AMouseIn, Text);
}

// Pressed, tracked, focused and non-flat buttons take the inherited path with a full face. The
// remaining flat button draws its content without a background, so the parent shows through.
void TsfSkinMenuSpeedButton::Paint()
{
    GetSkinData();
    if ((FCore.MouseIn() && Down()) || FMenuTracked || !Flat() || FocusedNow()) {
        inherited::Paint();
        return;
    }
    // Flat, idle or only hot: the content straight on the canvas, then the marker.
    TCanvas* C = Canvas();
    const bool Skinned = SkinLook();
    const bool Bottom = FNewStyle && FTrackPosition == sftpBottom;
    const TRect T = DefaultTrackRect(Width(), Height(), Bottom);
    // The content area follows the skin's own rectangle when the picture has a drop-down part, and
    // otherwise leaves out the strip at the bottom or at the right. The marker area below has to
    // follow the same choice, or marker and caption would overlap.
    const TRect CR = Skinned && !ResizeLook() ? NewClRect
                     : Bottom ? TRect{0, 0, Width(), Height() - sfTrackPartSize}
                              : TRect{0, 0, Width() - sfTrackPartSize, Height()};
    if (Skinned) {
        SetButtonFont(C);
        if (!Enabled())
            C->Font()->SetColor(FSD->SkinColors()->cBtnShadow());
        else if (FUseSkinFontColor)
            C->Font()->SetColor(FSD->SkinColors()->cBtnText());
    } else {
        C->Font()->Assign(DefaultFont());
    }
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsClear);
    // The owner may paint the content itself, as on every other path.
    bool DrawDefault = true;
    if (OnPaint) OnPaint(this, C, CR, Down(), FCore.MouseIn(), DrawDefault);
    if (DrawDefault) DrawContent(C, CR, Down(), FCore.MouseIn());
    const TRect M = Skinned && !ResizeLook() ? TRect{CR.Right, 0, Width(), Height()} : T;
    if (FDrawStandardArrow)
        DrawArrowImage(C, M, C->Font()->Color(), FArrowType);
    else if (Skinned && !IsNullRect(FCore.Look.MenuMarkerFlatRect))
        DrawMarker(C, M, true, false, false, C->Font()->Color());
    else
        DrawDropArrowImage(C, M, Skinned ? FSD->SkinColors()->cBtnText() : clBtnText);
    // For a hot button the inherited paint runs last and draws the full face, since a flat button
    // under the pointer counts as shown there.
    if (FCore.MouseIn()) inherited::Paint();
}
