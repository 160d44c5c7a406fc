/*
 * Ties controls to a loaded skin and paints them through off-screen bitmaps. GetSkinData turns the
 * description name into FIndex, and in the resizable classes also loads the description's
 * geometry; Paint repeats that lookup before the skinned or built-in look is drawn. An FIndex of
 * -1 means no description, and the geometry fields count for nothing then. CalcSize refreshes the
 * New... points and NewClRect for a size, so it has to run before code that reads them. The
 * windowed classes also cut their window to the skin's mask and keep a copy of that region, so
 * that an equal one is not set again. The free functions walk control trees and draw pieces of
 * skin pictures.
 */
#include "skin/controls/win/SkinCtrls.h"

#include "skin/controls/win/SkinClock_Win.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFSkinRegion_Win.h"
#include "skin/model/win/SFUtils_Win.h"

// The cast goes sideways from the framework class to the interface, so it works for any control
// class that also derives from IsfSkinnedControl. A null Control gives null.
IsfSkinnedControl* AsSkinnedControl(TControl* Control) { return dynamic_cast<IsfSkinnedControl*>(Control); }

// Depth first: a control is added before the walk enters it, and a windowed child is entered even
// when it is not skinned itself, so skinned controls on a plain panel are found. Root is not
// added, and List is appended to, not cleared.
void CollectSkinnedControls(TWinControl* Root, std::vector<IsfSkinnedControl*>& List)
{
    if (!Root) return;
    for (Integer i = 0; i < Root->ControlCount(); ++i) {
        TControl* c = Root->Controls(i);
        if (IsfSkinnedControl* s = AsSkinnedControl(c)) List.push_back(s);
        if (auto* w = dynamic_cast<TWinControl*>(c)) CollectSkinnedControls(w, List);
    }
}

// The list is complete before the first SetSkinData call, because that call can apply the skin and
// resize controls, which should not happen in the middle of the walk over the tree.
void SetMissingSkinData(TWinControl* Root, TsfSkinData* SkinData)
{
    std::vector<IsfSkinnedControl*> List;
    CollectSkinnedControls(Root, List);
    for (IsfSkinnedControl* S : List)
        if (!S->SkinData()) S->SetSkinData(SkinData);
}

// The client rectangle starts at (0, 0), so its right and bottom are the client size. A window
// from x = 100 to 300 is 200 wide; with a client right of 196 it has a border. If both calls fail,
// the zeroed rectangles compare equal and the answer is false.
bool HasNonClientArea(HWND Wnd)
{
    RECT W{}, C{};
    GetWindowRect(Wnd, &W);
    GetClientRect(Wnd, &C);
    return W.right - W.left != C.right || W.bottom - W.top != C.bottom;
}

bool AnswerFramedClientOnly(TMessage& Message)
{
    switch (Message.Msg) {
    // A result of 0 to WM_NCCALCSIZE leaves the proposed window rectangle as the client area, so
    // no border remains for WM_NCPAINT to draw.
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        Message.Result = 0;
        return true;
    case WM_NCHITTEST:
        Message.Result = HTCLIENT;
        return true;
    case WM_PAINTFRAMEINTO:
        Message.Result = PaintFrameIntoAnswer;
        return true;
    default:
        return false;
    }
}

// Reaches direct children only. Going deeper is up to each child, which passes the message on from
// its own CheckParentBackground when it blends.
void CheckControlsBackground(TWinControl* Parent)
{
    if (!Parent) return;
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        // A windowed child whose handle is not made yet has no window to send to, so it gets the
        // message through Perform like a windowless one. Asking for Handle() without this test
        // could create the window too early.
        if (w && w->HandleAllocated())
            SendMessageW(w->Handle(), WM_PARENTBGCHANGED, 0, 0);
        else
            c->Perform(WM_PARENTBGCHANGED, 0, 0);
    }
}

// TColor keeps red in the low byte, a skin pixel keeps blue there, so the outer bytes change
// places and the alpha is set to full: 0x00123456 becomes 0xFF563412.
TsfColor SkinColorOf(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void DrawSkinPiece(TsfBitmap* Dst, Integer X, Integer Y, const TsfBitmap* Picture, const TRect& R, bool Transparent,
                   TColor KeyColor)
{
    if (!Dst || !Picture || R.Width() <= 0 || R.Height() <= 0) return;
    // The rectangle is copied into a bitmap of its own first, so that marking the key colour
    // transparent changes this copy and leaves the shared Picture alone.
    TsfBitmap piece;
    piece.SetSize(R.Width(), R.Height());
    SkinCopyRect(&piece, {0, 0, R.Width(), R.Height()}, Picture, R);
    // The default key is read from the copy, not from Picture, so it is the bottom-left pixel of
    // R, whatever surrounds R in the picture.
    if (Transparent)
        piece.CheckingTransparent(KeyColor == clNone ? piece.GetPixel(0, piece.Height() - 1) : SkinColorOf(KeyColor));
    piece.Draw(Dst, X, Y);
}

void SetSkinCharset(TFont* Font, TsfSkinData* SD)
{
    if (SD && SD->ResourceStrData()) Font->SetCharset(SD->ResourceStrData()->CharSet());
}

// ChangeSkinFont drops an edit when this returns true, so a font property that is not compared
// here cannot be changed through it on its own.
bool SameFont(TFont* A, TFont* B)
{
    return A->Name() == B->Name() && A->Height() == B->Height() && A->Style() == B->Style() &&
           A->Color() == B->Color() && A->Charset() == B->Charset() && A->Orientation() == B->Orientation() &&
           A->Pitch() == B->Pitch() && A->Quality() == B->Quality() && A->PixelsPerInch() == B->PixelsPerInch();
}

void RenewSkinFrame(TWinControl* Control)
{
    // Reading Handle() on a control without a window could create one; a window made later lays
    // out its frame anyway.
    if (!Control->HandleAllocated()) return;
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE although the size stays the same. The
    // NOMOVE and NOSIZE flags make it ignore the zero position and size.
    SetWindowPos(Control->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The role is passed as a member pointer so that the getter is called after SD, its Empty flag and
// its colour table have been checked. Callers need no null tests of their own.
TColor SkinRoleColor(TsfSkinData* SD, TColor (TsfSkinColors::*Role)() const, TColor Default)
{
    return SD && !SD->Empty && SD->SkinColors() ? (SD->SkinColors()->*Role)() : Default;
}

// Copies S of Picture into B at (X, Y), leaving out the pixels of Key.
void DrawKeyed(TsfBitmap* B, const TsfBitmap* Picture, const TRect& S, Integer X, Integer Y, TColor Key)
{
    // The alpha byte is masked off here and in the comparison below, so a key pixel is left out
    // whatever its alpha is.
    const TsfColor K = SkinColorOf(Key) & 0x00FFFFFF;
    for (Integer y = 0; y < S.Height(); ++y)
        for (Integer x = 0; x < S.Width(); ++x) {
            // Source and target are clipped pixel by pixel, so S may reach outside Picture and (X,
            // Y) may be negative. Pixels that fall outside either bitmap are skipped.
            const Integer sx = S.Left + x, sy = S.Top + y, dx = X + x, dy = Y + y;
            if (sx < 0 || sy < 0 || sx >= Picture->Width() || sy >= Picture->Height()) continue;
            if (dx < 0 || dy < 0 || dx >= B->Width() || dy >= B->Height()) continue;
            const TsfColor P = Picture->GetPixel(sx, sy);
            if ((P & 0x00FFFFFF) != K) B->SetPixel(dx, dy, P | 0xFF000000u);
        }
}

// On a false return neither B nor Color has been touched, so a caller can set its own default
// colour before the call and draw its own face after it.
bool DrawSkinButtonPicture(TsfSkinData* SD, TsfBitmap* B, const String& Name, bool Down, bool MouseIn, TColor& Color)
{
    if (!SD || SD->Empty) return false;
    const Integer I = SD->GetControlIndex(Name);
    if (I < 0 || I >= static_cast<Integer>(SD->CtrlList.size())) return false;
    // The index may belong to a description of another kind; the cast then gives null and the
    // button is treated as not described.
    auto* D = dynamic_cast<TsfDataSkinButtonControl*>(SD->CtrlList[static_cast<size_t>(I)].get());
    if (!D) return false;
    TsfBitmap* P = SD->ActiveBitmap(D->PictureIndex);
    if (!P) return false;
    // An empty state rectangle falls back in steps: down to hot, hot to normal. With both empty,
    // all three looks use SkinRect, though each still takes its own font colour.
    const TRect Active = D->ActiveSkinRect.Width() <= 0 || D->ActiveSkinRect.Height() <= 0 ? D->SkinRect : D->ActiveSkinRect;
    const TRect DownR = D->DownSkinRect.Width() <= 0 || D->DownSkinRect.Height() <= 0 ? Active : D->DownSkinRect;
    TRect Src = D->SkinRect;
    Color = D->FontColor;
    // Down wins over MouseIn, since a pressed button normally has the pointer over it as well.
    if (Down) Src = DownR, Color = D->DownFontColor;
    else if (MouseIn) Src = Active, Color = D->ActiveFontColor;
    CreateDescriptionImage(B, P, *D, Src);
    return true;
}

// D and P must not be null. Src selects the state picture, while the corner points and margins
// come from the description and are shared by all states.
void DrawResizedButtonFace(TsfBitmap* Face, const TsfDataSkinButtonControl* D, const TsfBitmap* P, const TRect& Src)
{
    const Integer W = Face->Width(), H = Face->Height();
    // The growth over the skin's own size moves the right and bottom points, while the left and
    // top ones stay. With a 60 x 20 SkinRect and a 100 x 24 face, DW is 40 and DH is 4, so a right
    // corner point at x = 50 lands at 90.
    const Integer DW = W - D->SkinRect.Width(), DH = H - D->SkinRect.Height();
    const TRect NCl{D->ClRect.Left, D->ClRect.Top, D->ClRect.Right + DW, D->ClRect.Bottom + DH};
    CreateSkinImage(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClRect, D->LTPoint,
                    {D->RTPoint.X + DW, D->RTPoint.Y}, {D->LBPoint.X, D->LBPoint.Y + DH},
                    {D->RBPoint.X + DW, D->RBPoint.Y + DH}, NCl, Face, P, Src, W, H, true, D->LeftStretch,
                    D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect, D->StretchType);
}

// ---------------------------------------------------------------------------
// The shared part

template <class TBase>
TsfSkinControlCommon<TBase>::TsfSkinControlCommon(TComponent* AOwner) : TBase(AOwner)
{
    EnsureSkinWindowClock();
}

template <class TBase>
TsfSkinControlCommon<TBase>::~TsfSkinControlCommon()
{
    // Timers are registered under this object's address; stopping them here keeps a later tick
    // from calling into a destroyed control.
    SkinClock()->StopTimers(this);
}

// The free notification lets Notification clear FSD when the skin model is destroyed first. It is
// withdrawn from the old model only if the model really changes. Passing the same model again
// applies the skin anew; passing null repaints nothing here, and the next lookup sets FIndex to
// -1.
template <class TBase>
void TsfSkinControlCommon<TBase>::SetSkinData(TsfSkinData* Value)
{
    if (FSD && FSD != Value) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    if (!Value->Empty && !Designing()) ChangeSkinData();
}

template <class TBase>
void TsfSkinControlCommon<TBase>::GetSkinData()
{
    FIndex = (!FSD || FSD->Empty) ? -1 : FSD->GetControlIndex(FSkinDataName);
}

// Forgets the index while the old skin is still loaded, because it counts into that skin's
// CtrlList. FSD stays, and ChangeSkinData looks the name up again.
template <class TBase>
void TsfSkinControlCommon<TBase>::BeforeChangeSkinData()
{
    FIndex = -1;
}

template <class TBase>
void TsfSkinControlCommon<TBase>::ApplySkinCursor()
{
    // Without UseSkinCursor the control's cursor is left as it is, not reset to the default.
    if (!FUseSkinCursor) return;
    if (CursorIndex == -1 || !FSD)
        this->SetCursor(crDefault);
    else
        this->SetCursor(TCursor(FSD->StartCursorIndex + CursorIndex));
}

template <class TBase>
void TsfSkinControlCommon<TBase>::ChangeSkinData()
{
    // The lookup comes first because the virtual GetSkinData may also load CursorIndex, which
    // ApplySkinCursor reads.
    GetSkinData();
    ApplySkinCursor();
    this->Invalidate();
}

template <class TBase>
void TsfSkinControlCommon<TBase>::SetDrawDefault(bool Value)
{
    if (FDrawDefault == Value) return;
    FDrawDefault = Value;
    this->Invalidate();
}

template <class TBase>
void TsfSkinControlCommon<TBase>::SetAlphaBlend(bool Value)
{
    FAlphaBlend = Value;
    this->Invalidate();
}

template <class TBase>
void TsfSkinControlCommon<TBase>::SetAlphaBlendValue(Byte Value)
{
    FAlphaBlendValue = Value;
    this->Invalidate();
}

// Same pairing as in SetSkinData: the notification lets the pointer be cleared if the image list
// is destroyed before this control.
template <class TBase>
void TsfSkinControlCommon<TBase>::SetHintImageList(TCustomImageList* Value)
{
    if (FHintImageList && FHintImageList != Value) FHintImageList->RemoveFreeNotification(this);
    FHintImageList = Value;
    if (Value) Value->FreeNotification(this);
}

template <class TBase>
void TsfSkinControlCommon<TBase>::CheckParentBackground()
{
    // A control that does not blend shows nothing of its parent, so neither it nor its children
    // need to hear about the change.
    if (!FAlphaBlend) return;
    this->Repaint();
    // Compiled for windowed bases alone, as a windowless control is no TWinControl and has no
    // children. The leading :: picks the free function.
    if constexpr (std::is_base_of_v<TWinControl, TBase>) ::CheckControlsBackground(this);
}

// With no description and FDrawDefault off, nothing is drawn and B stays as SetSize left it.
template <class TBase>
void TsfSkinControlCommon<TBase>::DrawLook(TsfBitmap* B)
{
    if (FIndex != -1)
        CreateControlSkinImage(B);
    else if (FDrawDefault)
        CreateControlDefaultImage(B);
}

template <class TBase>
void TsfSkinControlCommon<TBase>::Paint()
{
    const Integer w = this->Width(), h = this->Height();
    if (w <= 0 || h <= 0) return;
    // Looked up at each paint because SetSkinDataName just stores the name, and the skin may have
    // been emptied or replaced since the last paint.
    GetSkinData();
    TsfBitmap look;
    look.SetSize(w, h);
    DrawLook(&look);
    TCanvas* canvas = this->Canvas();
    if (!FAlphaBlend) {
        look.Draw(canvas, 0, 0);
        return;
    }
    TsfBitmap behind;
    behind.SetSize(w, h);
    // Blending needs the pixels behind the control, so the parent's background is rendered into a
    // second bitmap of the same size.
    DrawParentBackground(this, behind.Canvas());
    auto image = TsfEffectBmp::CreateFromhWnd(look.Handle());
    auto back = TsfEffectBmp::CreateFromhWnd(behind.Handle());
    if (!image || !back) return;
    // The factor is the background's share, the reverse of the alpha value: 255 gives 0 (the look
    // alone), 0 gives 1 (the background alone), and the initial 200 gives about 0.22.
    image->Morph(back.get(), 1.0 - FAlphaBlendValue / 255.0);
    image->Draw(canvas->Handle(), 0, 0);
}

// Clears the pointers to components that are being destroyed. No repaint is asked for; the next
// GetSkinData finds FSD null and falls back to the built-in look.
template <class TBase>
void TsfSkinControlCommon<TBase>::Notification(TComponent* AComponent, TOperation Operation)
{
    TBase::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSD) FSD = nullptr;
    if (AComponent == FHintImageList) FHintImageList = nullptr;
}

template <class TBase>
void TsfSkinControlCommon<TBase>::Dispatch(TMessage& Message)
{
    // Handled completely here: the framework's own dispatch does not see this message.
    if (Message.Msg == UINT(WM_PARENTBGCHANGED)) {
        CheckParentBackground();
        return;
    }
    if constexpr (!std::is_base_of_v<TWinControl, TBase>) {
        // A windowless control gets these only when somebody performs them on it.
        if (Message.Msg == WM_ERASEBKGND) {
            Message.Result = 1;
            return;
        }
        if (Message.Msg == WM_MOVE) {
            TBase::Dispatch(Message);
            // A blended look contains the background of the old position, so it has to be composed
            // again after a move. Windowed controls do the same in TsfSkinControl::WMMove.
            if (FAlphaBlend) this->Invalidate();
            return;
        }
    }
    TBase::Dispatch(Message);
}

// The framework's handling runs first, so OnMouseEnter sees the control in its updated state. The
// event stays silent in the designer.
template <class TBase>
void TsfSkinControlCommon<TBase>::CMMouseEnter(TMessage& Message)
{
    TBase::CMMouseEnter(Message);
    if (!Designing() && OnMouseEnter) OnMouseEnter(this);
}

template <class TBase>
void TsfSkinControlCommon<TBase>::CMMouseLeave(TMessage& Message)
{
    TBase::CMMouseLeave(Message);
    if (!Designing() && OnMouseLeave) OnMouseLeave(this);
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so a further TBase needs a line here and one there, or it will not link.
template class TsfSkinControlCommon<TCustomControl>;
template class TsfSkinControlCommon<TGraphicControl>;

// ---------------------------------------------------------------------------
// TsfSkinControl, TsfGraphicSkinControl

TsfSkinControl::TsfSkinControl(TComponent* AOwner) : inherited(AOwner) {}
TsfSkinControl::~TsfSkinControl() = default;

// The flag lets code called during painting tell a WM_PAINT from other calls of Paint. The scope
// guard resets it however the handler is left.
void TsfSkinControl::WMPaint(TWMPaint& Message)
{
    FromWMPaint = true;
    auto Done = ScopeExit([&] { FromWMPaint = false; });
    inherited::WMPaint(Message);
}

void TsfSkinControl::WMEraseBkgnd(TMessage& Message)
{
    // The paint covers the whole control: no erase, no flicker.
    Message.Result = 1;
}

void TsfSkinControl::WMNCPaint(TMessage& Message)
{
    // The platform's non-client paint takes a window DC and checks the
    // display for a frame most skinned controls do not have.
    if (HasNonClientArea(Handle())) inherited::WMNCPaint(Message);
}

void TsfSkinControl::WMMove(TMessage& Message)
{
    inherited::WMMove(Message);
    if (FAlphaBlend) Invalidate();
}

// Takes Rgn by value because ownership ends up with the system. FRgnShape mirrors what the window
// has, so each path that changes the window's region changes it too.
void TsfSkinControl::ApplyWindowRegion(TRegion Rgn)
{
    if (!HandleAllocated()) return;
    RECT Box{};
    // A plain rectangle covering the whole window, such as (0, 0, 100, 30) on a 100 x 30 control,
    // is turned into no region. An empty region is not SIMPLEREGION and is kept.
    if (Rgn.Handle() && GetRgnBox(Rgn, &Box) == SIMPLEREGION && Box.left == 0 && Box.top == 0 &&
        Box.right == Width() && Box.bottom == Height())
        Rgn.Reset();
    if (!Rgn.Handle()) {
        // Nothing was set before, so there is nothing to remove, and the redraw that SetWindowRgn
        // would cause is avoided.
        if (!FRgnShape.Handle()) return;
        FRgnShape.Reset();
        SetWindowRgn(Handle(), nullptr, TRUE);
        return;
    }
    if (FRgnShape.Handle() && EqualRgn(FRgnShape, Rgn)) return;
    // The copy has to be made before Release: afterwards the handle belongs to the system and may
    // not be used here, not even for the EqualRgn test of the next call.
    FRgnShape = TRegion::CopyOf(Rgn);
    // The system owns the region from here on, and frees the one it replaces.
    SetWindowRgn(Handle(), Rgn.Release(), TRUE);
}

TsfGraphicSkinControl::TsfGraphicSkinControl(TComponent* AOwner) : inherited(AOwner) {}
TsfGraphicSkinControl::~TsfGraphicSkinControl() = default;

// ---------------------------------------------------------------------------
// The resizable part

template <class TBase>
TsfSkinCustomCommon<TBase>::TsfSkinCustomCommon(TComponent* AOwner)
    : TBase(AOwner), FDefaultFont(std::make_unique<TFont>())
{
    FDefaultFont->SetName(u"Arial");
    FDefaultFont->SetStyle(0);
    FDefaultFont->SetHeight(14);
    // Hooked up after the initial name, style and height are set, so these do not call
    // DefaultFontChange on an object still under construction.
    FDefaultFont->OnChange = [this](TObject* Sender) { DefaultFontChange(Sender); };
}

template <class TBase>
TsfSkinCustomCommon<TBase>::~TsfSkinCustomCommon()
{
    // The handler captured this, so it is detached before the object's members are destroyed.
    FDefaultFont->OnChange = nullptr;
}

// The hook is called here and can also run through the font's OnChange during Assign, so an
// override of OnDefaultFontChange must bear running twice for one assignment.
template <class TBase>
void TsfSkinCustomCommon<TBase>::SetDefaultFont(TFont* Value)
{
    FDefaultFont->Assign(Value);
    OnDefaultFontChange();
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::DefaultFontChange(TObject*)
{
    OnDefaultFontChange();
    // A skinned look is not invalidated here; a subclass that uses this font over a skin can
    // repaint in OnDefaultFontChange.
    if (this->FIndex == -1) this->Invalidate();
}

// The value is stored in any case, but resizes the control at once only while no description is in
// use. ChangeSkinData applies it later if a new skin lacks the description.
template <class TBase>
void TsfSkinCustomCommon<TBase>::SetDefaultWidth(Integer Value)
{
    FDefaultWidth = Value;
    if (this->FIndex == -1 && Value > 0) this->SetWidth(Value);
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::SetDefaultHeight(Integer Value)
{
    FDefaultHeight = Value;
    if (this->FIndex == -1 && Value > 0) this->SetHeight(Value);
}

// LoadDescription fills the geometry fields and CursorIndex. Without a description they keep their
// earlier values, so FIndex has to be tested before they are used.
template <class TBase>
void TsfSkinCustomCommon<TBase>::GetSkinData()
{
    TBase::GetSkinData();
    if (this->FIndex != -1)
        LoadDescription(this->FSD, this->FIndex, this->CursorIndex, std::is_base_of_v<TWinControl, TBase>);
}

// Works both ways: it corrects the size passed in and, as a side effect, refreshes the New...
// geometry. Some callers want just that side effect and drop the corrected size.
template <class TBase>
void TsfSkinCustomCommon<TBase>::CalcSize(Integer& AWidth, Integer& AHeight)
{
    CalcGeometrySize(this->FIndex != -1, AWidth, AHeight);
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::CalcRect(const TRect& R, TRect& NR) const
{
    TsfSkinCtrlGeometry::CalcRect(R, NR, this->Width(), this->Height());
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::ChangeSkinData()
{
    GetSkinData();
    this->ApplySkinCursor();
    bool resized = false;
    if (this->FIndex == -1) {
        if (FDefaultWidth > 0) this->SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) this->SetHeight(FDefaultHeight);
    } else {
        // The current size is offered to the new description, which may correct it. SetBounds runs
        // only if it did, and then takes care of the region and the repaint.
        Integer w = this->Width(), h = this->Height();
        CalcSize(w, h);
        if (w != this->Width() || h != this->Height()) {
            resized = true;
            this->SetBounds(this->Left(), this->Top(), w, h);
        }
    }
    // A resize has set the region and repainted already.
    if (!resized) {
        SetControlRegion();
        this->Invalidate();
    }
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    GetSkinData();
    // A plain move skips the correction. A new size is corrected before the base class sees it, so
    // the window never takes a size the skin does not allow.
    if (this->FIndex != -1 && (AWidth != this->Width() || AHeight != this->Height())) {
        CalcSize(AWidth, AHeight);
        if (ResizeMode == 0) NewClRect = ClRect;
    }
    // Compared after the correction: if an 80 x 20 fixed skin is asked for 100 x 20, CalcSize
    // restores 80 and nothing is rebuilt or repainted.
    const bool resized = AWidth != this->Width() || AHeight != this->Height();
    TBase::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (resized) {
        // Must follow the base SetBounds, because SetControlRegion reads Width() and Height().
        SetControlRegion();
        this->Invalidate();
    }
    // Runs after a plain move as well, so that blended children compose themselves over the parent
    // again.
    if constexpr (std::is_base_of_v<TWinControl, TBase>)
        if (this->FIndex != -1 && StretchEffect) ::CheckControlsBackground(this);
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::CreateControlDefaultImage(TsfBitmap* B)
{
    TCanvas* c = B->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, B->Width(), B->Height()});
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::CreateControlSkinImage(TsfBitmap* B)
{
    // A description without a usable picture shows the built-in look.
    if (!Picture || ResizeMode == -1) {
        CreateControlDefaultImage(B);
        return;
    }
    CreateSkinControlImage(B, Picture, SkinRect);
}

template <class TBase>
void TsfSkinCustomCommon<TBase>::CreateSkinControlImage(TsfBitmap* B, const TsfBitmap* SkinPicture,
                                                        const TRect& SkinR)
{
    Integer w = this->Width(), h = this->Height();
    // Fresh geometry for the current size (the results are not applied).
    CalcSize(w, h);
    TsfSkinCtrlGeometry::CreateSkinControlImage(B, SkinPicture, SkinR, this->Width(), this->Height(),
                                                ForceBackground());
}

template class TsfSkinCustomCommon<TsfSkinControl>;
template class TsfSkinCustomCommon<TsfGraphicSkinControl>;

// ---------------------------------------------------------------------------
// TsfSkinCustomControl

TsfSkinCustomControl::TsfSkinCustomControl(TComponent* AOwner) : inherited(AOwner) {}
TsfSkinCustomControl::~TsfSkinCustomControl() = default;

void TsfSkinCustomControl::CreateWnd()
{
    inherited::CreateWnd();
    // A new window starts without a region. If the copy from the former window were kept,
    // ApplyWindowRegion would find the regions equal and leave the new window rectangular.
    ForgetWindowRegion();
    SetControlRegion();
}

// Does nothing until the window exists; CreateWnd calls it again then.
void TsfSkinCustomControl::SetControlRegion()
{
    if (!Parent() || !HandleAllocated()) return;
    if (!MaskPicture || FIndex == -1 || ResizeMode == -1) {
        ApplyWindowRegion(TRegion());
        return;
    }
    Integer w = Width(), h = Height();
    // Called for the New... points. The sizes are then read back from the control, since the
    // region has to fit the window as it is and not the size the skin would prefer.
    CalcSize(w, h);
    w = Width();
    h = Height();
    const Integer dW = w - RectWidth(SkinRect), dH = h - RectHeight(SkinRect);
    TRegion rgn;
    switch (ResizeMode) {
    case 0:
        rgn = CreateRgnFromMask(MaskPicture);
        break;
    case 1:
        rgn = CreateSkinRegion(LTPt, RTPt, LBPt, RBPt, ClRect, NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint,
                               NewClRect, MaskPicture, w, h);
        break;
    // Only the width grows, so the top points stand in for the bottom ones as well. With a skin 60
    // wide and a control 100 wide, dW is 40 and a right point at x = 50 moves to 90.
    case 2: {
        const TPoint nrt{RTPt.X + dW, RTPt.Y};
        rgn = CreateSkinRegion(LTPt, RTPt, LTPt, RTPt, ClRect, LTPt, nrt, LTPt, nrt, NewClRect, MaskPicture, w, h);
        break;
    }
    // The same turned upright: only the height grows, the left points stand in for the right ones,
    // and the bottom points move down by dH.
    case 3: {
        const TPoint nlb{LBPt.X, LBPt.Y + dH};
        rgn = CreateSkinRegion(LTPt, LTPt, LBPt, LBPt, ClRect, LTPt, LTPt, nlb, nlb, NewClRect, MaskPicture, w, h);
        break;
    }
    // An unknown mode leaves rgn null, which removes a region set earlier.
    default:
        break;
    }
    ApplyWindowRegion(std::move(rgn));
}

void TsfSkinCustomControl::Paint()
{
    if (Width() < 1 || Height() < 1) return;
    GetSkinData();
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    // Strips need a description with a picture that resizes both ways. A blended control takes the
    // inherited path, because blending needs the whole look in one bitmap.
    if (FIndex == -1 || !FForceBackground || ResizeMode != 1 || FAlphaBlend || !Picture) {
        inherited::Paint();
        return;
    }
    PaintBorderStrips();
}

// Paint has already loaded the description and run CalcSize, which the New... points used here
// depend on.
void TsfSkinCustomControl::PaintBorderStrips()
{
    const Integer w = Width(), h = Height();
    TsfBitmap left, top, right, bottom;
    CreateSkinBorderImages(LTPt, RTPt, LBPt, RBPt, ClRect, NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect,
                           &left, &top, &right, &bottom, Picture, SkinRect, w, h, LeftStretch, TopStretch,
                           RightStretch, BottomStretch);
    // Goes through the virtual method, so a subclass that overrides CreateControlSkinImage also
    // draws into the top strip.
    CreateControlSkinImage(&top);
    TCanvas* canvas = Canvas();
    if (FDrawbackground) {
        const std::vector<TRect> places = ClientPieceRects();
        if (!places.empty()) {
            TsfBitmap piece;
            piece.SetSize(RectWidth(ClRect), RectHeight(ClRect));
            TRect src = ClRect;
            // ClRect is relative to SkinRect, while the copy needs picture coordinates: with
            // SkinRect.Left at 100, a ClRect.Left of 5 becomes 105.
            src.Left += SkinRect.Left;
            src.Right += SkinRect.Left;
            src.Top += SkinRect.Top;
            src.Bottom += SkinRect.Top;
            SkinCopyRect(&piece, {0, 0, piece.Width(), piece.Height()}, Picture, src);
            TSavedCanvasDC saved(canvas);
            // Pieces at the right and bottom edges may reach past the client area, and the clip
            // keeps them off the border. It is confined to this block, since the strips drawn next
            // lie outside it.
            IntersectClipRect(saved.Handle(), NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom);
            for (const TRect& r : places) piece.Draw(canvas, r);
        }
    }
    top.Draw(canvas, 0, 0);
    // The side strips start below the top one, and the right and bottom strips are placed from the
    // far edges by their own sizes.
    left.Draw(canvas, 0, top.Height());
    right.Draw(canvas, w - right.Width(), top.Height());
    bottom.Draw(canvas, 0, h - bottom.Height());
}

// ---------------------------------------------------------------------------
// TsfGraphicSkinCustomControl

bool TsfSkinFocusClickControl::TakeFocusForClick()
{
    // True means the click may go on: the control takes no focus on clicks, is being designed, or
    // has the focus already.
    if (!FocusableControl() || !FFocusOnClick || Designing() || Focused()) return true;
    // Taking the focus can itself make a native button send a click command; CNCommand drops it
    // while this flag is set, so one click does not act twice.
    FClicksDisabled = true;
    auto Done = ScopeExit([&] { FClicksDisabled = false; });
    SetFocus();
    // Asked again because the focus may have been refused or moved on while it changed hands; the
    // click is dropped then.
    return Focused();
}

void TsfSkinFocusClickControl::WMLButtonDown(TWMMouse& Message)
{
    if (TakeFocusForClick()) inherited::WMLButtonDown(Message);
}

// A double click arrives in place of the second button-down, so it needs the same focus check.
void TsfSkinFocusClickControl::WMLButtonDblClk(TWMMouse& Message)
{
    if (TakeFocusForClick()) inherited::WMLButtonDblClk(Message);
}

void TsfSkinFocusClickControl::CNCommand(TMessage& Message)
{
    if (!FClicksDisabled) inherited::CNCommand(Message);
}

TsfGraphicSkinCustomControl::TsfGraphicSkinCustomControl(TComponent* AOwner) : inherited(AOwner) {}
TsfGraphicSkinCustomControl::~TsfGraphicSkinCustomControl() = default;
