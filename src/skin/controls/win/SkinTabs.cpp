/*
 * Lays a skin over the Windows tab control, which goes on keeping the tabs, their layout and the
 * selection. WndProc corrects the rectangles the platform answers with, so painting, mouse tests
 * and scrolling work from the same places. PaintWindow reads the skin, draws the frame and then
 * the tabs; DrawTab also notes where a close button lies, in a state that FTracker reaches for the
 * mouse handlers. Page control and tab control supply counts, captions and close states through
 * overrides. Positions count the tabs shown, while items are pages or strings; ItemOf turns one
 * into the other.
 */
#include "skin/controls/win/SkinTabs.h"

#include <algorithm>

#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"

namespace {

TRect Moved(const TRect& R, Integer DX, Integer DY) { return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}; }

// A canvas on a device context for the length of a scope.
struct TDCCanvas {
    TCanvas C;
    explicit TDCCanvas(HDC DC) { C.SetHandle(DC); }
    // The device context belongs to the caller, so the canvas lets go of it before it is
    // destroyed.
    ~TDCCanvas() { C.SetHandle(nullptr); }
};

// Sends WM_PARENTBGCHANGED to every windowed child.
void TellWindowedChildren(TWinControl* Parent)
{
    // Children without a window yet are passed over: there is nothing to send the message to.
    for (Integer i = 0; i < Parent->ControlCount(); ++i)
        if (auto* W = dynamic_cast<TWinControl*>(Parent->Controls(i)); W && W->HandleAllocated())
            SendMessageW(W->Handle(), WM_PARENTBGCHANGED, 0, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Unit routines

void DrawBitmapCCW(TCanvas* Canvas, TsfBitmap* B, Integer X, Integer Y)
{
    // A copy is turned, so the caller's bitmap stays as it was. A 100 x 20 picture then covers 20
    // x 100 pixels from (X, Y).
    TsfBitmap T;
    T.SetSize(B->Width(), B->Height());
    B->Draw(&T, 0, 0);
    RotateBitmapCCW(&T);
    T.Draw(Canvas, X, Y);
}

void DrawBitmapCW(TCanvas* Canvas, TsfBitmap* B, Integer X, Integer Y)
{
    TsfBitmap T;
    T.SetSize(B->Width(), B->Height());
    B->Draw(&T, 0, 0);
    RotateBitmapCW(&T);
    T.Draw(Canvas, X, Y);
}

// Measures the caption, lets PlaceTabImageAndText work out both places, then draws the image and
// the caption there.
void DrawTabImageAndText(TCanvas* Canvas, Integer W, Integer H, Integer Offset, bool Enabled, Integer ImageIndex,
                         TCustomImageList* Images, const String& Text)
{
    TRect TR{0, 0, 0, 0};
    if (!Text.empty()) DrawWideText(Canvas, Text, TR, DT_CALCRECT);
    // Two spare pixels go with a caption; an empty one takes no width at all.
    const Integer TW = Text.empty() ? 0 : TR.Width() + 2;
    const Integer IW = Images ? Images->Width() : 0, IH = Images ? Images->Height() : 0;
    const TsfTabContentPlace P = PlaceTabImageAndText(W, H, Offset, TW, TR.Height(), IW, IH);
    // The room of an image is part of the placement as soon as there is a list, even when this
    // index has no picture to draw.
    if (HasListImage(Images, ImageIndex)) Images->Draw(Canvas, P.ImageX, P.ImageY, ImageIndex, Enabled);
    if (!Text.empty()) {
        TRect R = P.TextRect;
        DrawWideText(Canvas, Text, R, DT_CENTER);
    }
}

// ---------------------------------------------------------------------------
// The shared part

template <class TBase>
TsfSkinTabsCommon<TBase>::TsfSkinTabsCommon(TComponent* AOwner) : TsfSkinnedControlOf<TBase>(AOwner, u"tab")
{
    FDefaultFont = std::make_unique<TFont>();
    FDefaultFont->SetName(u"Arial");
    FDefaultFont->SetHeight(14);
    FDefaultFont->SetStyle(0);
    FDefaultFont->SetColor(clBtnText);
    this->Font()->Assign(FDefaultFont.get());
    // Holds the room of images and close buttons; given to the platform
    // only while it holds some (see AddRoom).
    FTempImages = std::make_unique<TCustomImageList>(nullptr, 1, 1);
    // The tracker counts the tabs shown, the close states belong to items, hence ItemOf. The
    // callback runs only after construction, when the overrides of the derived class are in force.
    FTracker.State = [this](Integer Pos) { return CloseStateOf(ItemOf(Pos)); };
}

// The scroller goes while the tab window it sits in still exists. The base must then drop its
// pointer to FTempImages, since this class's members are destroyed before the base is.
template <class TBase>
TsfSkinTabsCommon<TBase>::~TsfSkinTabsCommon()
{
    FSkinUpDown.reset();
    TBase::SetImages(nullptr);
}

// The skin is remembered in any case, but applied only when it is filled and the control is not
// being designed.
template <class TBase>
void TsfSkinTabsCommon<TBase>::SetSkinData(TsfSkinData* Value)
{
    FSD = Value;
    if (Value && !Value->Empty && !Designing()) ChangeSkinData();
}

// Run before painting and layout, so that FIndex, FSkin and Picture belong to the skin as it is
// now. FHasSkin is cleared first and set only once a description of the right type is found; on
// the other ways out old values may remain in FSkin, so callers test Described() before they use
// them. Picture is borrowed from the skin and not owned here.
template <class TBase>
void TsfSkinTabsCommon<TBase>::GetSkinData()
{
    FSkin.BGPictureIndex = -1;
    FHasSkin = false;
    if (!FSD) {
        FIndex = -1;
        return;
    }
    FIndex = FSD->Empty ? -1 : FSD->GetControlIndex(FSkinDataName);
    if (FIndex == -1 || FIndex >= static_cast<Integer>(FSD->CtrlList.size())) return;
    auto* D = dynamic_cast<TsfDataSkinTabControl*>(FSD->CtrlList[static_cast<size_t>(FIndex)].get());
    if (!D) return;
    FHasSkin = true;
    CopyTabDescription(*D, FSkin);
    Picture = FSD->ActiveBitmap(D->PictureIndex);
}

// Takes the font from the description only when FUseSkinFont allows it, otherwise from
// FDefaultFont. The character set is set last, because Assign and the skin's values would
// otherwise decide it; the skin's string resource has the first say.
template <class TBase>
void TsfSkinTabsCommon<TBase>::ApplySkinFont()
{
    TFont* F = this->Font();
    if (!Described()) {
        F->Assign(FDefaultFont.get());
        if (FSD && FSD->ResourceStrData()) F->SetCharset(FSD->ResourceStrData()->CharSet());
        return;
    }
    if (FUseSkinFont) {
        F->SetName(FSkin.FontName);
        F->SetHeight(FSkin.FontHeight);
        F->SetStyle(FSkin.FontStyle);
        F->SetColor(FSkin.FontColor);
    } else {
        F->Assign(FDefaultFont.get());
    }
    F->SetCharset(FSD && FSD->ResourceStrData() ? FSD->ResourceStrData()->CharSet() : FDefaultFont->Charset());
}

// Applies a changed skin in order: the description, the room of the close buttons, the font, the
// tab size, and last the scroller, which depends on where the tabs then lie.
template <class TBase>
void TsfSkinTabsCommon<TBase>::ChangeSkinData()
{
    GetSkinData();
    if (FShowCloseButtons) {
        const Integer N = CalcCloseSize();
        // Only the difference is added: going from a 14 pixel button to one of 18 widens the room
        // by 4. FCloseSize must change along with it, because SetShowCloseButtons later takes back
        // exactly that much.
        AddRoom(N - FCloseSize);
        FCloseSize = N;
    }
    ApplySkinFont();
    // A height set by the owner wins, then the skin's tab picture, then the default height.
    const Integer H = this->TabHeight() > 0 ? this->TabHeight() : Described() ? FSkin.TabRect.Height() : FDefaultItemHeight;
    SetItemSize(this->TabWidth(), H);
    UpdateScrollerPosition();
    this->Realign();
    this->Invalidate();
    // The scroller gets its skin name and size when it is made, so it is dropped here and made
    // anew if the row still needs it.
    HideSkinUpDown();
    UpdateTabsScroller();
}

// Sends the size straight to the window and leaves the TabWidth and TabHeight properties alone, so
// a height of 0 there goes on meaning that the skin or the default decides. Without a window
// nothing happens; ApplyItemSize does it once there is one.
template <class TBase>
void TsfSkinTabsCommon<TBase>::SetItemSize(Integer W, Integer H)
{
    if (!this->HandleAllocated()) return;
    SetCaptionRoom();
    SendMessageW(this->Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(W, H));
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetCaptionRoom()
{
    // A tab sized by its caption is the caption and its margins: the
    // platform's minimum width would make short captions' tabs wider, and a
    // row that fits pushed its last tab behind the scroller. Sent once per
    // window and margin: the platform lays its row out again at each.
    const Integer M = TabCaptionMargin(Described(), FSkin);
    if (M == FCaptionMarginSent) return;
    FCaptionMarginSent = M;
    SendMessageW(this->Handle(), TCM_SETPADDING, 0, MAKELPARAM(M, 3));
    SendMessageW(this->Handle(), TCM_SETMINTABWIDTH, 0, 0);
}

// The layout part of a skin change, without the font and the room of the close buttons.
template <class TBase>
void TsfSkinTabsCommon<TBase>::UpDateTabs()
{
    GetSkinData();
    const Integer H = this->TabHeight() > 0 ? this->TabHeight() : Described() ? FSkin.TabRect.Height() : FDefaultItemHeight;
    SetItemSize(this->TabWidth(), H);
    // A row that wraps shows all its tabs and needs no scroller.
    if (this->MultiLine() && FSkinUpDown) HideSkinUpDown();
    this->Realign();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::CreateWnd()
{
    FCaptionMarginSent = -1;  // a new window starts with the platform's own
    // What was noted of the old window does not hold for the new one. This is cleared before the
    // base creates the window, since messages arriving during creation may set the flags again.
    FChildMade = false;
    FHasFocus = false;
    // The platform's own size came with the window: the skin's tab height
    // goes in as the tabs' size is applied (ApplyItemSize).
    TBase::CreateWnd();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::ApplyItemSize()
{
    // The skin's tab size, not the properties' alone: the platform lays its
    // row out for one size instead of two.
    if (!this->HandleAllocated()) return;
    UpDateTabs();
    // A window not shown yet is painted whole when it shows.
    if (GetWindowLongPtrW(this->Handle(), GWL_STYLE) & WS_VISIBLE) this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::Loaded()
{
    TBase::Loaded();
    GetSkinData();
    if (!Described()) SetItemSize(this->TabWidth(), this->TabHeight() > 0 ? this->TabHeight() : FDefaultItemHeight);
    UpdateScrollerPosition();
    this->Realign();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetDefaultItemHeight(Integer V)
{
    FDefaultItemHeight = V;
    GetSkinData();
    // A described skin brings its own tab height, so the new default is only stored for later.
    if (Described()) return;
    SetItemSize(this->TabWidth(), this->TabHeight() > 0 ? this->TabHeight() : V);
    UpdateScrollerPosition();
    this->Realign();
}

template <class TBase>
Integer TsfSkinTabsCommon<TBase>::GetImageIndex(Integer TabIndex)
{
    // Every tab takes the room of the image list handed to the platform; the
    // images themselves are painted by DrawTab.
    return TabIndex;
}

// Widens or narrows the tabs by resizing a blank image list that the platform believes it has to
// show. The list starts at 1 x 1: close buttons of 14 make it 15 wide, images of 16 make it 31,
// and taking both away leads back to 1, at which the platform gets no list at all.
template <class TBase>
void TsfSkinTabsCommon<TBase>::AddRoom(Integer Delta)
{
    if (Delta == 0) return;
    // Tabs at the sides lie on their edge, so their length grows with the height of the image.
    const bool Vertical = Side() == tsdLeft || Side() == tsdRight;
    const Integer W = FTempImages->Width() + (Vertical ? 0 : Delta);
    const Integer H = FTempImages->Height() + (Vertical ? Delta : 0);
    FTempImages->SetSize(std::max<Integer>(W, 1), std::max<Integer>(H, 1));
    // Taken away before it is given again, so that the platform does not go on with the size it
    // measured earlier.
    TBase::SetImages(nullptr);
    // An image list of no room still widens every tab by an image and a
    // margin: without room, tabs are their captions and margins alone.
    if ((Vertical ? FTempImages->Height() : FTempImages->Width()) > 1) TBase::SetImages(FTempImages.get());
    this->Realign();
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetImages(TCustomImageList* V)
{
    if (V == FImages) return;
    const bool Vertical = Side() == tsdLeft || Side() == tsdRight;
    // No list counts as size 0, so setting, swapping and removing one all come down to a
    // difference: replacing 16 pixel images by 24 pixel ones adds 8.
    auto Size = [Vertical](TCustomImageList* L) { return L ? (Vertical ? L->Height() : L->Width()) : 0; };
    const Integer Delta = Size(V) - Size(FImages);
    // The notifications follow the pointer: the old list is let go before the new one is
    // registered, and Notification clears FImages if the list is destroyed first.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = V;
    if (V) V->FreeNotification(this);
    AddRoom(Delta);
    // AddRoom returns at once for a difference of 0, yet new images of the same size have to be
    // painted too.
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetShowCloseButtons(bool V)
{
    if (V == FShowCloseButtons) return;
    FShowCloseButtons = V;
    // Gives back what was added, because ChangeSkinData moves FCloseSize and the room together
    // while the buttons show.
    AddRoom(V ? FCloseSize : -FCloseSize);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetTabExtededDraw(bool V)
{
    FTabExtendedDraw = V;
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetTabMargin(Integer V)
{
    // -1 is the lowest margin taken; anything below is ignored.
    if (V < -1 || V == FTabMargin) return;
    FTabMargin = V;
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetTabSpacing(Integer V)
{
    if (V == FTabSpacing) return;
    FTabSpacing = V;
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetTabLayout(TsfButtonLayout V)
{
    if (V == FTabLayout) return;
    FTabLayout = V;
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetTextInHorizontal(bool V)
{
    FTextInHorizontal = V;
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::SetTabsBGTransparent(bool V)
{
    if (V == FTabsBGTransparent) return;
    FTabsBGTransparent = V;
    this->Invalidate();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::Notification(TComponent* AComponent, TOperation Operation)
{
    TBase::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Cleared so that no later paint reaches into a destroyed skin or image list; GetSkinData then
    // reports no description.
    if (AComponent == FSD) FSD = nullptr;
    if (AComponent == FImages) FImages = nullptr;
}

template <class TBase>
TsfTabBorders TsfSkinTabsCommon<TBase>::Borders() const
{
    // A tab control with a background picture paints that picture over its whole area and so has
    // no border strips. A page control keeps its borders either way.
    if (!Described() || (!IsPageControl() && FSkin.BGPictureIndex != -1)) return {};
    return {FSkin.BorderLeft(), FSkin.BorderTop(), FSkin.BorderRight(), FSkin.BorderBottom()};
}

template <class TBase>
TRect TsfSkinTabsCommon<TBase>::DisplayRectOf()
{
    return this->DisplayRect();
}

// The message passes through WndProc, so the answer is already corrected and shifted. Index counts
// the tabs in the window, not the pages. Without a window, the rectangle is empty.
template <class TBase>
TRect TsfSkinTabsCommon<TBase>::GetItemRect(Integer Index)
{
    RECT R{0, 0, 0, 0};
    if (this->HandleAllocated())
        SendMessageW(this->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&R));
    return {R.left, R.top, R.right, R.bottom};
}

template <class TBase>
std::vector<TRect> TsfSkinTabsCommon<TBase>::ItemRects()
{
    std::vector<TRect> Items;
    const Integer N = ShownCount();
    Items.reserve(static_cast<size_t>(N));
    for (Integer i = 0; i < N; ++i) Items.push_back(GetItemRect(i));
    return Items;
}

// The area the active tab really covers, which is larger than its item rectangle when the skin
// lets it rise. Painting cuts this area out. With nothing selected it is empty, and callers test
// for that.
template <class TBase>
TRect TsfSkinTabsCommon<TBase>::GetActiveTabRect()
{
    const Integer Sel = this->TabIndex();
    if (Sel < 0 || Sel >= ShownCount()) return {};
    return GrowActiveTabRect(Side(), GetItemRect(Sel), Described() ? FSkin.ActiveRise() : 0);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::WndProc(TMessage& Message)
{
    // Before the platform lays out a new tab: at its own minimum width, a row
    // that fits would make it build scroll arrows, only for
    // UpdateTabsScroller to destroy them.
    if (Message.Msg == TCM_INSERTITEMW) SetCaptionRoom();
    // The platform creates its scroll arrows as a child window; this flag tells UpdateTabsScroller
    // that looking for them is worthwhile.
    if (Message.Msg == WM_PARENTNOTIFY && LOWORD(Message.WParam) == WM_CREATE) FChildMade = true;
    // Kept from the focus messages: every tab drawn asks.
    if (Message.Msg == WM_SETFOCUS) FHasFocus = true;
    if (Message.Msg == WM_KILLFOCUS) FHasFocus = false;
    TBase::WndProc(Message);
    switch (Message.Msg) {
    case TCM_ADJUSTRECT: {
        // Only the question for the display area inside a given window rectangle is corrected; the
        // reverse one, with a nonzero WParam, keeps the platform's answer.
        if (Message.WParam || !Message.LParam) break;
        auto* R = reinterpret_cast<RECT*>(Message.LParam);
        GetSkinData();
        RECT Client{0, 0, 0, 0};
        if (this->HandleAllocated()) ::GetClientRect(this->Handle(), &Client);
        TRect T = CorrectTabDisplayRect(Side(), Described(), Borders(), Client.right, Client.bottom,
                                        {R->left, R->top, R->right, R->bottom});
        if (TabsHidden()) T = HiddenTabsDisplayRect(Side(), Described(), T);
        // Comes last, as a hidden border overrules both earlier results and gives the page the
        // whole control.
        if (BorderHidden()) T = {0, -2, this->Width(), this->Height()};
        *R = RECT{T.Left, T.Top, T.Right, T.Bottom};
        break;
    }
    case TCM_GETITEMRECT: {
        // A zero result means that there is no such tab, and its rectangle must not be used.
        // Button styles keep the platform's places.
        if (!Message.Result || !Message.LParam || this->Style() != tsTabs) break;
        auto* R = reinterpret_cast<RECT*>(Message.LParam);
        TRect T = CorrectTabItemRect(Side(), SingleRow(), {R->left, R->top, R->right, R->bottom});
        // A moved row exists only in these answers; the platform still has its tabs at the left.
        // TsfSkinPageControl::WndProc takes the same shift off the mouse positions it passes on.
        const Integer Shift = RowShift();
        T = Moved(T, Shift, 0);
        *R = RECT{T.Left, T.Top, T.Right, T.Bottom};
        break;
    }
    case WM_SIZE:
    case TCM_INSERTITEMW:
    case TCM_DELETEITEM:
    case TCM_SETITEMSIZE:
        // The tabs' places changed: the scroller follows.
        if (SingleRow() && !Designing()) UpdateTabsScroller();
        break;
    default: break;
    }
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PARENTBGCHANGED:
        // The strip shows the parent's background, so it must be drawn again when that changes.
        if (FTabsBGTransparent) this->Repaint();
        return;
    case WM_HSCROLL:
        // UpDownChange sends this message to scroll the row. The platform moves its tabs first,
        // and the repaint then draws them at their new places.
        this->DefaultHandler(Message);
        this->Repaint();
        return;
    default: TBase::Dispatch(Message);
    }
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::WMPaint(TWMPaint& Message)
{
    // Tells the tab control's erase handler that a paint is running, which draws the background
    // itself.
    FromWMPaint = true;
    this->SetControlState(this->ControlState() | csCustomPaint);
    TBase::WMPaint(Message);
    this->SetControlState(this->ControlState() & ~csCustomPaint);
    FromWMPaint = false;
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::WMSize(TMessage& Message)
{
    GetSkinData();
    TBase::WMSize(Message);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::PaintWindow(HDC DC)
{
    if (this->Width() <= 0 || this->Height() <= 0) return;
    GetSkinData();
    // Declared before the canvas and therefore destroyed after it: the canvas lets go of the
    // context before its state is restored.
    TSavedDC Saved(DC);
    TDCCanvas C(DC);
    if (!Described()) PaintDefaultFrame(&C.C);
    else PaintSkinFrame(&C.C);
    // Drawn after the frame, because the active tab reaches over the frame's edge.
    DrawTabs(&C.C);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::PaintDefaultFrame(TCanvas* Canvas)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect({0, 0, this->ClientWidth(), this->ClientHeight()});
    if (BorderHidden()) return;
    TRect D = DisplayRectOf();
    // The frame lies one pixel outside the display area. With tabs on top it is lowered by two
    // first: a display area starting at 24 gets its upper line at 25.
    if (Side() == tsdTop) D.Top += 2;
    Canvas->Brush()->SetColor(clBtnShadow);
    Canvas->FrameRect({D.Left - 1, D.Top - 1, D.Right + 1, D.Bottom + 1});
}

// Stretches the skin's four border strips to the frame F and draws them around it. The corner
// points on the right and at the bottom move with the size: a skin of 100 x 80 on a frame of 300 x
// 200 moves them by 200 and 120, while the upper left point stays.
template <class TBase>
void TsfSkinTabsCommon<TBase>::DrawBorderStrips(TCanvas* Canvas, const TRect& F)
{
    if (!Picture || F.Width() <= 0 || F.Height() <= 0) return;
    const Integer DW = F.Width() - FSkin.SkinRect.Width(), DH = F.Height() - FSkin.SkinRect.Height();
    const TPoint NRT{FSkin.RTPoint.X + DW, FSkin.RTPoint.Y}, NLB{FSkin.LBPoint.X, FSkin.LBPoint.Y + DH};
    const TPoint NRB{FSkin.RBPoint.X + DW, FSkin.RBPoint.Y + DH};
    const TRect NCL{FSkin.ClRect.Left, FSkin.ClRect.Top, FSkin.ClRect.Right + DW, FSkin.ClRect.Bottom + DH};
    TsfBitmap L, T, R, B;
    CreateSkinBorderImages(FSkin.LTPoint, FSkin.RTPoint, FSkin.LBPoint, FSkin.RBPoint, FSkin.ClRect, FSkin.LTPoint, NRT,
                           NLB, NRB, NCL, &L, &T, &R, &B, Picture, FSkin.SkinRect, F.Width(), F.Height(),
                           FSkin.LeftStretch, FSkin.TopStretch, FSkin.RightStretch, FSkin.BottomStretch);
    TSavedCanvasDC Saved(Canvas);
    const HDC DC = Saved.Handle();
    // The active tab lies over the border and is painted later, so its area is cut out here to
    // keep the strip from showing through for a moment.
    const TRect A = GetActiveTabRect();
    if (!IsEmptyRect(A) && !TabsHidden() && this->Style() == tsTabs)
        ExcludeClipRect(DC, A.Left, A.Top, A.Right, A.Bottom);
    if (!T.Empty()) T.Draw(Canvas, F.Left, F.Top);
    // The side strips begin below the top strip, since that one already contains both upper
    // corners.
    if (!L.Empty()) L.Draw(Canvas, F.Left, F.Top + T.Height());
    if (!R.Empty()) R.Draw(Canvas, F.Left + F.Width() - R.Width(), F.Top + T.Height());
    if (!B.Empty()) B.Draw(Canvas, F.Left, F.Top + F.Height() - B.Height());
}

// Fills W x H with Source by the skin's stretch rule: stretched whole, stretched in one direction
// and repeated in the other, or plainly repeated. An empty source draws nothing, which also keeps
// the divisions below from meeting a zero.
template <class TBase>
void TsfSkinTabsCommon<TBase>::DrawBackgroundRule(TCanvas* Canvas, const TsfBitmap* Source, Integer W, Integer H)
{
    if (!Source || Source->Empty()) return;
    auto* S = const_cast<TsfBitmap*>(Source);
    const Integer SW = S->Width(), SH = S->Height();
    if (SW <= 0 || SH <= 0) return;
    if (FSkin.StretchEffect && W > 0 && H > 0) {
        switch (FSkin.StretchType) {
        case sfstFull: S->Draw(Canvas, TRect{0, 0, W, H}); return;
        case sfstHorz: {
            TsfBitmap T;
            T.SetSize(SW, H);
            S->Draw(&T, TRect{0, 0, SW, H});
            // The count runs one past the whole repeats to cover the rest: for W 250 and SW 100 it
            // draws at 0, 100 and 200. With an even fit the last one falls outside the area.
            for (Integer i = 0; i <= W / SW; ++i) T.Draw(Canvas, i * SW, 0);
            return;
        }
        case sfstVert: {
            TsfBitmap T;
            T.SetSize(W, SH);
            S->Draw(&T, TRect{0, 0, W, SH});
            for (Integer j = 0; j <= H / SH; ++j) T.Draw(Canvas, 0, j * SH);
            return;
        }
        }
    }
    for (Integer i = 0; i <= W / SW; ++i)
        for (Integer j = 0; j <= H / SH; ++j) S->Draw(Canvas, i * SW, j * SH);
}

// The result is never null; without a picture or a client area it is an empty bitmap, which
// DrawBackgroundRule passes over.
template <class TBase>
std::unique_ptr<TsfBitmap> TsfSkinTabsCommon<TBase>::ClientTile()
{
    auto B = std::make_unique<TsfBitmap>();
    const TRect S = FSkin.ClientTile();
    if (!Picture || IsEmptyRect(S)) return B;
    B->SetSize(S.Width(), S.Height());
    SkinCopyRect(B.get(), {0, 0, S.Width(), S.Height()}, Picture, S);
    return B;
}

// With a description, the inactive tabs are drawn into an off-screen strip that goes to the screen
// in one step. The active tab comes last and straight onto the canvas, because it may cover its
// neighbours and the frame. The built-in look has no such overlap and draws tab by tab.
template <class TBase>
void TsfSkinTabsCommon<TBase>::DrawTabs(TCanvas* Canvas)
{
    const Integer Count = ShownCount();
    if (Count == 0 || TabsHidden()) return;
    const std::vector<TRect> Items = ItemRects();
    const Integer Sel = this->TabIndex();
    const Integer Hover = FTracker.Active;
    if (!Described()) {
        for (Integer i = 0; i < Count; ++i) DrawTab(ItemOf(i), Items[size_t(i)], i == Sel, i == Hover, Canvas);
        return;
    }
    const TRect F = TabFrameRect(DisplayRectOf(), Borders());
    const TRect Strip = TabStripRect(Side(), F, this->Width(), this->Height());
    // A skin without a strip background uses its client area. ClRect counts from the corner of
    // SkinRect, hence the move into picture coordinates.
    if (IsEmptyRect(FSkin.TabsBGRect)) FSkin.TabsBGRect = Moved(FSkin.ClRect, FSkin.SkinRect.Left, FSkin.SkinRect.Top);
    if (!IsEmptyRect(Strip)) {
        TsfBitmap SB;
        SB.SetSize(Strip.Width(), Strip.Height());
        if (FTabsBGTransparent) {
            DrawParentBackgroundAt(this, Strip, SB.Canvas());
        } else if (Picture) {
            const TRect TR = FSkin.TabsBGRect;
            TsfBitmap Tile;
            Tile.SetSize(TR.Width(), TR.Height());
            SkinCopyRect(&Tile, {0, 0, TR.Width(), TR.Height()}, Picture, TR);
            for (Integer i = 0; i <= Strip.Width() / TR.Width(); ++i)
                for (Integer j = 0; j <= Strip.Height() / TR.Height(); ++j)
                    Tile.Draw(&SB, i * TR.Width(), j * TR.Height());
        }
        // Item rectangles are in client coordinates, the bitmap starts at the strip's corner: with
        // a strip at y 180, a tab at 182 is drawn at 2.
        for (Integer i = 0; i < Count; ++i)
            if (i != Sel)
                DrawTab(ItemOf(i), Moved(Items[size_t(i)], -Strip.Left, -Strip.Top), false, i == Hover, SB.Canvas());
        TSavedCanvasDC Saved(Canvas);
        const HDC DC = Saved.Handle();
        // Cutting out the active tab keeps it on the screen unchanged until it is drawn over. The
        // clip ends with this block, before the active tab itself is drawn.
        const TRect A = GetActiveTabRect();
        if (!IsEmptyRect(A)) ExcludeClipRect(DC, A.Left, A.Top, A.Right, A.Bottom);
        SB.Draw(Canvas, Strip.Left, Strip.Top);
    }
    if (Sel >= 0 && Sel < Count) {
        TRect R = Items[size_t(Sel)];
        const Integer D = IsPageControl() && this->Style() != tsTabs ? 0 : FSkin.ActiveRise();
        // A risen tab grows towards the page. At the top and the left it does so from its own
        // corner; at the bottom and the right it must start D pixels earlier.
        if (Side() == tsdBottom) R = Moved(R, 0, -D);
        if (Side() == tsdRight) R = Moved(R, -D, 0);
        DrawTab(ItemOf(Sel), R, true, Sel == Hover, Canvas);
    }
}

template <class TBase>
bool TsfSkinTabsCommon<TBase>::DrawSkinButtonPicture(TsfBitmap* B, const String& Name, bool Down, bool MouseIn,
                                                     TColor& Color)
{
    // The scope sign is needed, as the method's own name hides the unit's routine of the same
    // name.
    return ::DrawSkinButtonPicture(FSD, B, Name, Down, MouseIn, Color);
}

// Draws the close button at the end of the tab in the built-in look, with the skin's general
// button picture, or with the skin's own close pictures, and notes its place for the mouse.
template <class TBase>
void TsfSkinTabsCommon<TBase>::DrawCloseButton(TsfBitmap* B, const TRect& A, Integer Index, Integer W, Integer H)
{
    // An item without a close state, such as a page of another sheet class, gets no button.
    TsfCBButtonX* S = CloseStateOf(Index);
    if (!S) return;
    TRect Btn;
    if (!Described()) {
        Btn = PlaceCloseButton(A, 14, 14);
        DrawCloseImage(B->Canvas(), Btn.Left + 2, Btn.Top + 2, S->MouseIn ? TColor(0xFFFFFF) : TColor(0));
    } else if (IsEmptyRect(FSkin.CloseButtonRect)) {
        TsfBitmap CB;
        CB.SetSize(FCloseSize, FCloseSize);
        TColor Color = 0;
        // The pressed look needs the mouse on the button as well, so dragging off it shows it
        // released. If the skin lacks this picture, no button is drawn and the noted place stays
        // as it was.
        if (!DrawSkinButtonPicture(&CB, u"resizetoolbutton", S->Down && S->MouseIn, S->MouseIn, Color)) return;
        DrawCloseImage(CB.Canvas(), CB.Width() / 2 - 5, CB.Height() / 2 - 5, Color);
        Btn = PlaceCloseButton(A, CB.Width(), CB.Height());
        CB.Draw(B, Btn.Left, Btn.Top);
    } else {
        const TRect Src = S->Down && S->MouseIn ? FSkin.CloseButtonDownRect
                          : S->MouseIn          ? FSkin.ClosebuttonActiveRect
                                                : FSkin.CloseButtonRect;
        Btn = PlaceCloseButton(A, Src.Width(), Src.Height());
        if (Picture) {
            if (FSkin.ButtonTransparent) DrawKeyed(B, Picture, Src, Btn.Left, Btn.Top, FSkin.ButtonTransparentColor);
            else SkinCopyRect(B, Btn, Picture, Src);
        }
    }
    // The tab was painted lying flat and is turned afterwards, so the noted rectangle has to be
    // turned along with it. W and H are the sizes before the turn.
    if ((Side() == tsdLeft || Side() == tsdRight) && !FTextInHorizontal) Btn = TurnCloseButtonRect(Side(), Btn, W, H);
    // Counted from the corner of the tab, not of the control, so it stays right when the row
    // scrolls.
    S->R = Btn;
}

// Paints one tab into a bitmap and puts that at R. The order is the skin's picture, the flip or
// turn, the focus mark, the image and caption, and the close button; a change of order would turn
// or cover what has to stay upright or on top. Index is an item, and -1, which ItemOf gives for a
// missing tab, draws nothing.
template <class TBase>
void TsfSkinTabsCommon<TBase>::DrawTab(Integer Index, TRect R, bool Active, bool MouseIn, TCanvas* Canvas)
{
    if (TabsHidden() || Index < 0) return;
    const Integer ImageIndex = ImageOf(Index);
    const bool HasImage = FImages && ImageIndex >= 0 && ImageIndex < FImages->Count();
    const String Caption = CaptionOf(Index);
    const bool Lying = Side() == tsdLeft || Side() == tsdRight;
    // Side tabs are painted as if they lay flat: a 24 x 100 rectangle gives a bitmap 100 wide and
    // 24 high.
    const Integer W = Lying ? R.Height() : R.Width(), H = Lying ? R.Width() : R.Height();
    if (W <= 0 || H <= 0) return;
    const bool Focused = FHasFocus && this->HandleAllocated();
    TsfBitmap B;
    B.SetSize(W, H);
    TColor TextColor = this->Font()->Color();
    bool SkinFont = false;
    TRect T{0, 0, W, H};
    if (!Described()) {
        const TColor Navy = 0x800000;
        TColor Fill = clBtnFace;
        if (MouseIn && !Active) Fill = 0xD2BDB6;
        else if (Active) Fill = Focused ? 0xB59385 : 0xD2BDB6;
        // The active tab is filled with the frame colour first and then again one pixel further
        // in, which leaves a frame around it.
        B.FillRect({0, 0, W, H}, SkinColorOf(Active ? Navy : Fill));
        if (Active) {
            B.FillRect({1, 1, W - 1, H - 1}, SkinColorOf(Fill));
            T = {1, 1, W - 1, H - 1};
        }
    } else {
        bool Button = false;
        if (IsPageControl() && this->Style() != tsTabs) {
            DrawButtonTab(&B, Active, MouseIn);
            Button = true;
        }
        if (!Button) {
            // The normal picture is the fallback. The hot one applies only to inactive tabs, and
            // for the active tab the focused picture goes before the plain active one.
            TRect P = FSkin.TabRect;
            if (MouseIn && !Active && !IsEmptyRect(FSkin.MouseInTabRect)) P = FSkin.MouseInTabRect;
            else if (Active && Focused) P = FSkin.FocusTabRect;
            else if (Active) P = FSkin.ActiveTabRect;
            if (Picture && !IsEmptyRect(P)) {
                if (this->TabHeight() > 0) {
                    // With a height set by the owner, the active tab still keeps the rise of the
                    // skin: pictures of 22 and 25 on a tab of 30 give 33.
                    Integer NH = H;
                    if (Active && FSkin.TabRect.Height() < FSkin.ActiveTabRect.Height())
                        NH += FSkin.ActiveTabRect.Height() - FSkin.TabRect.Height();
                    else if (Active && Focused && FSkin.TabRect.Height() < FSkin.FocusTabRect.Height())
                        NH += FSkin.FocusTabRect.Height() - FSkin.TabRect.Height();
                    if (NH != H) B.SetSize(W, NH);
                    // A quarter of the normal picture's height is kept as edge above and below the
                    // middle part: a picture of 22 gives 5.
                    const Integer q = FSkin.TabRect.Height() / 4;
                    CreateStretchImage(&B, Picture, P,
                                       {FSkin.TabLeftOffset, q, P.Width() - FSkin.TabRightOffset, P.Height() - q}, true);
                } else {
                    CreateHSkinImage(FSkin.TabLeftOffset, FSkin.TabRightOffset, &B, Picture, P, W, H,
                                     FSkin.TabStretchEffect);
                }
                const TRect Corner = Focused ? FSkin.TabLeftBottomFocusRect : FSkin.TabLeftBottomActiveRect;
                // The corner picture belongs to an active tab that touches the left edge of the
                // control, in a single row at the top or the bottom.
                if (Active && R.Left == 0 && !IsEmptyRect(FSkin.TabLeftBottomActiveRect) && SingleRow() &&
                    (Side() == tsdTop || Side() == tsdBottom) && !IsEmptyRect(Corner))
                    SkinCopyRect(&B, {0, B.Height() - Corner.Height(), Corner.Width(), B.Height()}, Picture, Corner);
            }
            // The skin's pictures are made for tabs on top. They are flipped before any text is
            // drawn, so the caption is not turned over.
            if (Side() == tsdBottom) FlipBitmapVert(&B);
            SkinFont = FUseSkinFont;
            TextColor = FSkin.FontColor;
            if (MouseIn && !Active) TextColor = FSkin.MouseInFontColor;
            else if (Active && Focused) TextColor = FSkin.FocusFontColor;
            else if (Active) TextColor = FSkin.ActiveFontColor;
        } else {
            // DrawButtonTab leaves its text colour in this font. It has to be read here, before
            // Assign below overwrites the font.
            TextColor = B.Canvas()->Font()->Color();
        }
        // The stretching above may have changed the size of the bitmap, so the content area is
        // taken from it again.
        T = {0, 0, B.Width(), B.Height()};
    }
    // For upright text the empty tab is turned now and the caption drawn afterwards; the turn at
    // the end is then left out.
    if (FTextInHorizontal && Side() == tsdLeft) RotateBitmapCCW(&B), T = {0, 0, B.Width(), B.Height()};
    if (FTextInHorizontal && Side() == tsdRight) RotateBitmapCW(&B), T = {0, 0, B.Width(), B.Height()};
    TCanvas* BC = B.Canvas();
    BC->Brush()->SetStyle(bsClear);
    BC->Font()->Assign(this->Font());
    if (SkinFont) {
        BC->Font()->SetName(FSkin.FontName);
        BC->Font()->SetStyle(FSkin.FontStyle);
        BC->Font()->SetHeight(FSkin.FontHeight);
    }
    if (FSD && FSD->ResourceStrData()) BC->Font()->SetCharset(FSD->ResourceStrData()->CharSet());
    // Set after Assign, which brings the control's own text colour with it.
    BC->Font()->SetColor(TextColor);
    // The focused control marks its active tab whatever the skin says: a
    // skin's tab pictures need not tell the focus apart.
    if (Focused && Active) {
        const bool Own = Described() && FSkin.ShowFocus;
        const Integer DX = Own ? FSkin.FocusOffsetX : 3, DY = Own ? FSkin.FocusOffsetY : 3;
        const TRect FR{T.Left + DX, T.Top + DY, T.Right - DX, T.Bottom - DY};
        BC->Brush()->SetStyle(bsSolid);
        if (FSD && FSD->SkinColors()) BC->Brush()->SetColor(FSD->SkinColors()->cBtnFace());
        DrawSkinFocusRect(BC, FR);
        BC->Brush()->SetStyle(bsClear);
    }
    Integer o = 0;
    if (Described() && FSkin.ActiveRise() != 0 && !Active) {
        const Integer s = CaptionShift();
        const bool Down = Side() == tsdTop || Side() == tsdLeft;
        // Inactive tabs are lower than the risen one, so their caption moves away from the rise.
        // Only the upper edge moves, and a vertically centred caption therefore goes half as far:
        // a shift of 4 moves it by 2.
        T.Top += Down ? s : -s;
        if (HasImage) o = Down ? 2 : -2;
    }
    // The button's size and a gap of two: a button of 14 takes 16 from the image and text, and
    // with a description the caption area ends 19 before the tab's edge.
    const Integer CloseW = FShowCloseButtons ? FCloseSize + 2 : 0;
    const Integer CloseCut = Described() ? CloseW + 3 : CloseW;
    // The owner's handler replaces the image and the caption; the tab's picture and the focus mark
    // are already there.
    if (OnDrawSkinTab) {
        OnDrawSkinTab(Index, TRect{0, 0, B.Width(), B.Height()}, Active, MouseIn, BC);
    } else if (HasImage || FTabExtendedDraw) {
        const TRect T2{T.Left, T.Top, T.Right - CloseW, T.Bottom};
        if (FTabExtendedDraw)
            DrawImageAndText(BC, T2, FTabMargin, FTabSpacing, FTabLayout, Caption, ImageIndex, FImages, false,
                             EnabledOf(Index), false, 0);
        else
            DrawTabImageAndText(BC, B.Width() - CloseW, B.Height(), o, EnabledOf(Index), ImageIndex, FImages, Caption);
        if (CloseW > 0) T.Right -= CloseCut;
    } else {
        if (CloseW > 0) T.Right -= CloseCut;
        TRect TR = T;
        DrawWideText(BC, Caption, TR, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (FShowCloseButtons) {
        // The mouse cannot be on the button of a tab it is not over, so a hot state left behind is
        // dropped before drawing.
        if (!MouseIn)
            if (TsfCBButtonX* S = CloseStateOf(Index)) S->MouseIn = false;
        DrawCloseButton(&B, {T.Right, T.Top + o, B.Width(), T.Bottom}, Index, B.Width(), B.Height());
    }
    // Turning the finished bitmap makes image, caption and button follow the side of the control
    // together.
    if (Side() == tsdLeft && !FTextInHorizontal) DrawBitmapCCW(Canvas, &B, R.Left, R.Top);
    else if (Side() == tsdRight && !FTextInHorizontal) DrawBitmapCW(Canvas, &B, R.Left, R.Top);
    else B.Draw(Canvas, R.Left, R.Top);
}

// Draws the tabs at once on the window, without a paint message and without touching the page
// area. This way does not pass through PaintWindow, so the skin is read here.
template <class TBase>
void TsfSkinTabsCommon<TBase>::RepaintTabs()
{
    if (!this->HandleAllocated()) return;
    GetSkinData();
    TClientDC DC(this->Handle());
    TDCCanvas C(DC);
    DrawTabs(&C.C);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::TestActiveTab(Integer X, Integer Y)
{
    if (TabsHidden()) return;
    // The tracker's settings are copied right before use, so changing the properties does not have
    // to reach it.
    FTracker.ShowCloseButtons = FShowCloseButtons;
    FTracker.ClearOldFlags = IsPageControl();
    // The tabs are drawn again only when the tracker reports a change, not with every move of the
    // mouse.
    if (FTracker.Test(ItemRects(), X, Y, this->TabIndex())) RepaintTabs();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TBase::MouseMove(Shift, X, Y);
    if (!Designing() && !TabsHidden()) TestActiveTab(X, Y);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TBase::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || Designing() || TabsHidden()) return;
    // A press may come without a move before it, so the tab under the mouse is looked up first
    // where TracksOnPress asks for it.
    if (TracksOnPress()) TestActiveTab(X, Y);
    FTracker.ShowCloseButtons = FShowCloseButtons;
    if (FTracker.Press(ItemRects(), X, Y, RowShift())) RepaintTabs();
}

// Decides whether a press on a close button was also released there, and closes that tab. The
// position and the tab places are taken before anything can change the row.
template <class TBase>
void TsfSkinTabsCommon<TBase>::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TBase::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || Designing() || TabsHidden()) return;
    if (TracksOnPress()) TestActiveTab(X, Y);
    FTracker.ShowCloseButtons = FShowCloseButtons;
    const Integer Pos = FTracker.Active;
    const std::vector<TRect> Items = ItemRects();
    const bool Close = FTracker.Release(Items, X, Y, RowShift());
    // A press that ended elsewhere leaves no button drawn down.
    const bool Dropped = FTracker.DropPressed(Items);
    // Drawn before CloseTab, which runs the owner's handler and may destroy the page.
    if (Close || Dropped) RepaintTabs();
    // The tab whose button was released on closes, whichever is selected.
    if (Close) CloseTab(Pos);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::CMMouseLeave(TMessage& Message)
{
    TBase::CMMouseLeave(Message);
    if (TabsHidden()) return;
    if (FTracker.Leave(ItemRects())) RepaintTabs();
}

template <class TBase>
Integer TsfSkinTabsCommon<TBase>::CalcCloseSize() const
{
    // Without a close picture the button is a square of 14. With one, its width counts and stands
    // for the height as well.
    if (FIndex == -1 || IsEmptyRect(FSkin.CloseButtonRect)) return 14;
    return FSkin.CloseButtonRect.Width();
}

template <class TBase>
Integer TsfSkinTabsCommon<TBase>::ScrollLimit()
{
    return this->Width() - 3;
}

template <class TBase>
Integer TsfSkinTabsCommon<TBase>::GetTabsScrollMax()
{
    return TabsScrollMax(ItemRects(), ScrollLimit());
}

template <class TBase>
Integer TsfSkinTabsCommon<TBase>::GetTabsScrollPosition()
{
    return TabsScrollPosition(ItemRects());
}

// Decides from the tabs' current places whether the skinned scroller is needed, makes or drops it,
// and gives it its range and place. It runs after each message that can move the tabs.
template <class TBase>
void TsfSkinTabsCommon<TBase>::UpdateTabsScroller()
{
    if (!this->HandleAllocated()) return;
    // The platform's own arrows never show: the skinned scroller takes their
    // place. Looked for only after a child window was made (each look is a
    // trip to the window server).
    if (FChildMade) {
        FChildMade = false;
        while (HWND Native = FindWindowExW(this->Handle(), nullptr, UPDOWN_CLASSW, nullptr)) DestroyWindow(Native);
    }
    // A row that fits the control whole, unscrolled, needs no scroller, even
    // where the scroller now shown would cover its last tab.
    const bool Fits = TabsScrollMax(ItemRects(), this->Width() - 3) == 0;
    const Integer M = Fits ? 0 : GetTabsScrollMax();
    if (M == 0 || (IsPageControl() && this->MultiLine())) HideSkinUpDown();
    else if (M > 0 && !FSkinUpDown) ShowSkinUpDown();
    // Still possible after the request above: a page control with hidden tabs makes no scroller.
    if (!FSkinUpDown) return;
    FSkinUpDown->SetMax(M);
    PlaceScroller();
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::PlaceScroller()
{
    if (!FSkinUpDown) return;
    const Integer H = FSkinUpDown->Height();
    const Integer Top = TabScrollerTop(Side(), Described() ? &FSkin : nullptr, DisplayRectOf(), H, this->Height());
    // Kept at the right edge with its own size, so a new control width only moves it.
    FSkinUpDown->SetBounds(this->Width() - FSkinUpDown->Width(), Top, FSkinUpDown->Width(), H);
}

// Makes the scroller without an owner; FSkinUpDown alone owns it, and a null pointer means that
// none is shown.
template <class TBase>
void TsfSkinTabsCommon<TBase>::ShowSkinUpDown()
{
    GetSkinData();
    FSkinUpDown = std::make_unique<TsfSkinUpDown>(nullptr);

    TsfSkinUpDown* U = FSkinUpDown.get();
    U->SetBounds(0, 0, ScrollerWidth(), ScrollerHeight());
    U->SetSkinDataName(Described() ? FSkin.UpDown : String());
    U->SetMin(0);
    U->SetMax(GetTabsScrollMax());
    // Range and position go in before OnChange is set, so these first values do not scroll the
    // row.
    U->SetPosition(GetTabsScrollPosition());
    U->SetIncrement(1);
    U->OnChange = [this](TObject* Sender) { UpDownChange(Sender); };
    U->SetParent(this);
    if (FSD) U->SetSkinData(FSD);
    // Placed after the skin is applied, which may change its size, and shown last, so it is not
    // seen in a wrong place.
    PlaceScroller();
    U->SetVisible(true);
}

template <class TBase>
void TsfSkinTabsCommon<TBase>::HideSkinUpDown()
{
    FSkinUpDown.reset();
}

// Passes the scroller's position on as the thumb position of a horizontal scroll message, which
// Dispatch hands to the platform. The range is refreshed first, as the tabs may have changed since
// it was set.
template <class TBase>
void TsfSkinTabsCommon<TBase>::UpDownChange(TObject*)
{
    if (!FSkinUpDown || !this->HandleAllocated()) return;
    FSkinUpDown->SetMax(GetTabsScrollMax());
    SendMessageW(this->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, FSkinUpDown->Position()), 0);
}

// Reads the position back from where the tabs lie, because the platform may scroll the row by
// itself to show a newly selected tab.
template <class TBase>
void TsfSkinTabsCommon<TBase>::UpdateScrollerPosition()
{
    if (FSkinUpDown) FSkinUpDown->SetPosition(GetTabsScrollPosition());
    this->Invalidate();
}

// The template's methods are defined in this source file, so other units can link only to the two
// forms made here.
template class TsfSkinTabsCommon<TPageControl>;
template class TsfSkinTabsCommon<TTabControl>;

// ---------------------------------------------------------------------------
// Tab sheet

TsfSkinCustomTabSheet::TsfSkinCustomTabSheet(TComponent* AOwner)
    : TTabSheet(AOwner), FWallPaper(std::make_unique<TBitmap>())
{
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

TsfSkinCustomTabSheet::~TsfSkinCustomTabSheet()
{
    // Done here, while the close state still exists, because the page control reaches into it when
    // it draws the tab.
    SetPageControl(nullptr);
}

void TsfSkinCustomTabSheet::SetWallPaper(TBitmap* Value)
{
    FWallPaper->Assign(Value);
    // Only the designer repaints at once; at run time the picture appears with the next erase.
    if (ComponentState() & csDesigning) Invalidate();
}

void TsfSkinCustomTabSheet::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // Without these styles Windows does not redraw the whole window by itself on a size change;
    // WMSize asks for that instead.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The first match paints the page: its own wallpaper, repeated; the plain button colour without a
// description; the skin's background picture; or else the skin's client area. A sheet outside a
// skinned page control paints nothing.
void TsfSkinCustomTabSheet::PaintBG(HDC DC)
{
    if (Width() < 1 || Height() < 1 || !Parent()) return;
    auto* PC = dynamic_cast<TsfSkinPageControl*>(Parent());
    if (!PC) return;
    // The sheet reads the page control's FSkin directly, so it has that brought up to date first.
    PC->GetSkinData();
    TDCCanvas C(DC);
    if (!FWallPaper->Empty()) {
        const Integer WW = FWallPaper->Width(), WH = FWallPaper->Height();
        for (Integer i = 0; i <= Width() / WW; ++i)
            for (Integer j = 0; j <= Height() / WH; ++j) C.C.Draw(i * WW, j * WH, FWallPaper.get());
        return;
    }
    if (!PC->Described()) {
        C.C.Brush()->SetStyle(bsSolid);
        C.C.Brush()->SetColor(clBtnFace);
        C.C.FillRect({0, 0, Width(), Height()});
        return;
    }
    if (PC->FSkin.BGPictureIndex != -1) {
        PC->DrawBackgroundRule(&C.C, PC->FSD->ActiveBitmap(PC->FSkin.BGPictureIndex), Width(), Height());
        return;
    }
    auto Tile = PC->ClientTile();
    PC->DrawBackgroundRule(&C.C, Tile.get(), Width(), Height());
}

void TsfSkinCustomTabSheet::WMEraseBkgnd(TMessage& Message)
{
    PaintBG(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

void TsfSkinCustomTabSheet::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    Invalidate();
    auto* PC = dynamic_cast<TsfSkinPageControl*>(Parent());
    if (!PC || !PC->SkinData() || PC->SkinData()->Empty) return;
    PC->GetSkinData();
    // A stretched background changes everywhere with the size, so children that show it must draw
    // again. A repeated one stays where it was.
    if (PC->Described() && PC->FSkin.StretchEffect) TellWindowedChildren(this);
}

void TsfSkinCustomTabSheet::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PAINTFRAMEINTO) {
        Message.Result = 12851;
        return;
    }
    inherited::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Page control

TsfSkinPageControl::TsfSkinPageControl(TComponent* AOwner) : inherited(AOwner) {}

TsfSkinPageControl::~TsfSkinPageControl() = default;

// Hidden pages have no tab in the window, so this count and not PageCount limits the positions.
Integer TsfSkinPageControl::ShownCount()
{
    Integer N = 0;
    for (Integer i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible()) ++N;
    return N;
}

// Turns a position among the shown tabs into its page. With pages A, B and C and B hidden,
// position 1 is C. Pos counts down only at visible pages, because the visibility test comes first.
TTabSheet* TsfSkinPageControl::PageAt(Integer Pos)
{
    if (Pos < 0) return nullptr;
    for (Integer i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible() && Pos-- == 0) return Pages(i);
    return nullptr;
}

Integer TsfSkinPageControl::ItemOf(Integer Pos)
{
    TTabSheet* P = PageAt(Pos);
    // The page's index among all pages, hidden ones included: in a row of A, hidden B and C,
    // position 1 gives 2.
    return P ? P->PageIndex() : -1;
}

String TsfSkinPageControl::CaptionOf(Integer Index)
{
    return Index >= 0 && Index < PageCount() ? Pages(Index)->Caption() : String();
}

Integer TsfSkinPageControl::ImageOf(Integer Index)
{
    return Index >= 0 && Index < PageCount() ? Pages(Index)->ImageIndex() : -1;
}

bool TsfSkinPageControl::EnabledOf(Integer Index)
{
    return Index >= 0 && Index < PageCount() ? Pages(Index)->Enabled() : true;
}

TsfCBButtonX* TsfSkinPageControl::CloseStateOf(Integer Index)
{
    if (Index < 0 || Index >= PageCount()) return nullptr;
    auto* S = dynamic_cast<TsfSkinCustomTabSheet*>(Pages(Index));
    // Only the skinned sheet class carries a close state; a plain sheet gets null and so no close
    // button.
    return S ? &S->CloseState : nullptr;
}

// Asks the owner, hides the page and destroys it if FFreeOnClose is set. Pos counts the shown
// tabs.
void TsfSkinPageControl::CloseTab(Integer Pos)
{
    TTabSheet* Page = PageAt(Pos);
    if (!Page) return;
    bool CanClose = true;
    if (OnClose) OnClose(Page, CanClose);
    if (!CanClose) {
        POINT P;
        GetCursorPos(&P);
        // The owner's handler may have opened a window and drawn the mouse away, in which case the
        // button would stay hot or pressed.
        if (WindowFromPoint(P) != Handle()) {
            if (TsfCBButtonX* S = CloseStateOf(Page->PageIndex())) S->MouseIn = S->Down = false;
            RepaintTabs();
        }
        return;
    }
    // The row is about to lose a tab, after which the remembered positions would point at other
    // tabs.
    FTracker.Active = FTracker.OldActive = -1;
    Page->SetTabVisible(false);
    // From here on Page may be gone, which is why the last event gets the page control and not the
    // page.
    if (FFreeOnClose) delete Page;
    if (OnAfterClose) OnAfterClose(this);
}

Integer TsfSkinPageControl::CalcTabsStart()
{
    return ::CalcTabsStart(FTabsOffset, TabWidth(), Width(), ShownCount());
}

Integer TsfSkinPageControl::RowShift()
{
    return Shifted() ? CalcTabsStart() : 0;
}

void TsfSkinPageControl::SetTabsOffset(Integer V)
{
    FTabsOffset = V;
    // The shift works for a single row on top only, so the other properties are brought in line.
    // An offset of 0 or less leaves them as they are.
    if (V > 0) {
        if (TabPosition() != tpTop) SetTabPosition(tpTop);
        if (MultiLine()) SetMultiLine(false);
        SetTabsBGTransparent(true);
    }
    Invalidate();
}

void TsfSkinPageControl::SetTabsInCenter(bool V)
{
    // Centring needs tabs of a fixed width; with the width left to the captions the request is
    // turned down.
    if (TabWidth() == 0) {
        FTabsInCenter = false;
        return;
    }
    FTabsInCenter = V;
    if (V) {
        if (TabPosition() != tpTop) SetTabPosition(tpTop);
        if (MultiLine()) SetMultiLine(false);
        SetTabsBGTransparent(true);
    }
    Invalidate();
}

// Shrinks the tabs to one pixel and remembers the former state. FOldTabHeight other than -1 marks
// hidden tabs, so a second call cannot overwrite the saved values.
void TsfSkinPageControl::HideTabs()
{
    if (FOldTabHeight != -1 || ShownCount() == 0) return;
    // Set first, because the steps below may lay out the control again and ShowSkinUpDown must
    // then refuse to make a scroller.
    FHideTabs = true;
    FOldTabPosition = TabPosition();
    FOldMultiLine = MultiLine();
    if (TabPosition() == tpLeft || TabPosition() == tpRight) SetTabPosition(tpTop);
    if (MultiLine()) SetMultiLine(false);
    FOldTabHeight = TabHeight();
    SetTabHeight(1);
    SetItemSize(TabWidth(), 1);
    HideSkinUpDown();
    Realign();
}

void TsfSkinPageControl::ShowTabs()
{
    // Nothing was saved, so there is nothing to put back.
    if (FOldTabHeight == -1) return;
    SetTabPosition(FOldTabPosition);
    SetMultiLine(FOldMultiLine);
    FHideTabs = false;
    SetTabHeight(FOldTabHeight);
    GetSkinData();
    // A saved height of 0 or less meant that the skin or the default decides, so that size is sent
    // to the window directly.
    if (TabHeight() <= 0) SetItemSize(TabWidth(), Described() ? FSkin.TabRect.Height() : FDefaultItemHeight);
    FOldTabHeight = -1;
    Realign();
    if (SingleRow()) UpdateTabsScroller();
}

void TsfSkinPageControl::HideBorderAndTabs()
{
    if (TabPosition() != tpTop) SetTabPosition(tpTop);
    // Only flags change and the tab height stays, so showing again needs no saved values.
    // ShowTabs, called from there, acts only if HideTabs ran as well.
    FHideTabs = FHideBorder = true;
    HideSkinUpDown();
    Realign();
    Invalidate();
}

void TsfSkinPageControl::ShowBorderAndTabs()
{
    FHideBorder = FHideTabs = false;
    ShowTabs();
    Realign();
    Invalidate();
}

void TsfSkinPageControl::ShowSkinUpDown()
{
    if (FHideTabs) return;
    inherited::ShowSkinUpDown();
}

void TsfSkinPageControl::PaintSkinFrame(TCanvas* Canvas)
{
    if (FHideBorder) return;
    DrawBorderStrips(Canvas, TabFrameRect(DisplayRectOf(), Borders()));
}

bool TsfSkinPageControl::DrawButtonTab(TsfBitmap* B, bool Active, bool MouseIn)
{
    TColor Color = 0;
    // The active tab is drawn as a pressed button and is never hot. The text colour travels back
    // to DrawTab in the bitmap's font.
    if (!DrawSkinButtonPicture(B, FButtonTabSkinDataName, Active, MouseIn && !Active, Color)) return false;
    B->Canvas()->Font()->SetColor(Color);
    return true;
}

// Uses FSkin as it stands; the erase handler reads the skin before it calls this.
void TsfSkinPageControl::PaintBG(HDC DC)
{
    if (Width() < 1 || Height() < 1) return;
    TDCCanvas C(DC);
    if (FSkin.BGPictureIndex != -1 && FSD) {
        DrawBackgroundRule(&C.C, FSD->ActiveBitmap(FSkin.BGPictureIndex), Width(), Height());
        return;
    }
    auto Tile = ClientTile();
    DrawBackgroundRule(&C.C, Tile.get(), Width(), Height());
}

void TsfSkinPageControl::WMEraseBkgnd(TMessage& Message)
{
    // With tabs shown, the page and the paint cover the control, and erasing would only flicker.
    // With none left there is no page, so the background is painted here.
    if (ShownCount() > 0) {
        Message.Result = 1;
        return;
    }
    GetSkinData();
    if (!Described()) {
        inherited::WMEraseBkgnd(Message);
        return;
    }
    PaintBG(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

void TsfSkinPageControl::WndProc(TMessage& Message)
{
    const bool Mouse = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONUP ||
                       Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_NCHITTEST;
    // The row is drawn shifted, but the platform knows only its own places: with a shift of 50, a
    // click at 170 is passed on as 120. The difference is the same in client and screen
    // coordinates, and the signed cast keeps positions left of the main screen negative. MouseDown
    // and MouseUp receive the changed value too, which is why they give RowShift to the tracker.
    if (Mouse && Shifted()) {
        // The platform's hit tests meet its own tab positions.
        const Integer X = static_cast<SmallInt>(LOWORD(Message.LParam)) - CalcTabsStart();
        Message.LParam = MAKELPARAM(X, HIWORD(Message.LParam));
    }
    inherited::WndProc(Message);
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (Shifted()) Invalidate();
        break;
    case TCM_SETCURSEL:
        // The active tab may cover its neighbours and the frame, so a new selection redraws
        // everything, except while the form is loading.
        if (!(ComponentState() & csLoading)) Invalidate();
        break;
    default: break;
    }
}

void TsfSkinPageControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PAINTFRAMEINTO) {
        Message.Result = 12851;
        return;
    }
    inherited::Dispatch(Message);
}

void TsfSkinPageControl::Change()
{
    // Done before the base runs the change, so the scroller already agrees with the row by then.
    UpdateScrollerPosition();
    inherited::Change();
    Invalidate();
    if (ActivePage()) ActivePage()->Invalidate();
}

bool TsfSkinPageControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos)
{
    const bool Handled = inherited::DoMouseWheel(Shift, WheelDelta, MousePos);
    // The wheel turns pages only while the control itself has the focus; otherwise the base's
    // answer stands. Once taken, it counts as handled even on the last page.
    if (!FMouseWheelSupport || !Focused()) return Handled;
    if (WheelDelta < 0) ActivateNextPage();
    else ActivatePriorPage();
    return true;
}

void TsfSkinPageControl::ActivateNextPage()
{
    TTabSheet* A = ActivePage();
    if (!A || A->PageIndex() == PageCount() - 1) return;
    // Hidden pages are skipped. If no shown page follows, the selection stays, as there is no
    // wrapping round.
    for (Integer i = A->PageIndex() + 1; i < PageCount(); ++i)
        if (Pages(i)->TabVisible()) {
            SetActivePage(Pages(i));
            return;
        }
}

void TsfSkinPageControl::ActivatePriorPage()
{
    TTabSheet* A = ActivePage();
    if (!A || A->PageIndex() == 0) return;
    for (Integer i = A->PageIndex() - 1; i >= 0; --i)
        if (Pages(i)->TabVisible()) {
            SetActivePage(Pages(i));
            return;
        }
}

// ---------------------------------------------------------------------------
// Tab control

TsfSkinTabControl::TsfSkinTabControl(TComponent* AOwner) : inherited(AOwner)
{
    FSkin.TabStretchEffect = false;
    FSkin.StretchEffect = false;
}

TsfSkinTabControl::~TsfSkinTabControl() = default;

Integer TsfSkinTabControl::ShownCount()
{
    return Tabs()->Count();
}

String TsfSkinTabControl::CaptionOf(Integer Index)
{
    return Index >= 0 && Index < Tabs()->Count() ? Tabs()->Strings(Index) : String();
}

Integer TsfSkinTabControl::ImageOf(Integer Index)
{
    // Tab n shows image n; DrawTab compares it with the size of the list, so later tabs have no
    // image.
    return Index;
}

TsfCBButtonX* TsfSkinTabControl::CloseStateOf(Integer Index)
{
    // The states exist only while the buttons show, so without them DrawCloseButton finds nothing
    // to draw.
    return FShowCloseButtons && Index < Tabs()->Count() ? FCloseStates.At(Index) : nullptr;
}

void TsfSkinTabControl::SetShowCloseButtons(bool V)
{
    inherited::SetShowCloseButtons(V);
    // Runs even if the value is the same, so the states are then made anew for the current number
    // of tabs.
    if (V) FCloseStates.Reset(Tabs()->Count());
    else FCloseStates.Clear();
}

// Here a position is the index in Tabs directly. A refusal by the owner only clears the button,
// and only if the mouse has left the control.
void TsfSkinTabControl::CloseTab(Integer Pos)
{
    if (Pos < 0 || Pos >= Tabs()->Count()) return;
    bool CanClose = true;
    if (OnClose) OnClose(Pos, CanClose);
    if (!CanClose) {
        POINT P;
        GetCursorPos(&P);
        if (WindowFromPoint(P) != Handle()) {
            FCloseStates.ClearFlags(Pos);
            RepaintTabs();
        }
        return;
    }
    FTracker.Active = FTracker.OldActive = -1;
    Tabs()->Delete(Pos);
    // The tabs behind the deleted one moved down by one, so the old states would belong to the
    // wrong tabs.
    FCloseStates.Reset(Tabs()->Count());
    Invalidate();
    if (OnAfterClose) OnAfterClose(this);
}

Integer TsfSkinTabControl::ScrollLimit()
{
    // The scroller covers the end of the row: at a width of 300 and a scroller of 36, the tabs
    // have 261 pixels.
    return Width() - 3 - (FSkinUpDown ? FSkinUpDown->Width() : 0);
}

void TsfSkinTabControl::PaintBG(HDC DC)
{
    if (Width() < 1 || Height() < 1) return;
    GetSkinData();
    TDCCanvas C(DC);
    // With no background picture the plain colour or the repeated client area fills the control.
    if (!FSD || FSD->Empty || !Described() || FSkin.BGPictureIndex == -1) {
        if (!Described()) {
            C.C.Brush()->SetStyle(bsSolid);
            C.C.Brush()->SetColor(clBtnFace);
            C.C.FillRect({0, 0, Width(), Height()});
        } else {
            auto Tile = ClientTile();
            DrawBackgroundRule(&C.C, Tile.get(), Width(), Height());
        }
        return;
    }
    DrawBackgroundRule(&C.C, FSD->ActiveBitmap(FSkin.BGPictureIndex), Width(), Height());
}

void TsfSkinTabControl::PaintSkinFrame(TCanvas* Canvas)
{
    GetSkinData();
    const TRect D = DisplayRectOf();
    if (FSkin.BGPictureIndex == -1) {
        {
            TSavedCanvasDC Saved(Canvas);
            const HDC DC = Saved.Handle();
            // Only the display area is filled; border and strip are drawn separately. The pattern
            // still counts from the control's corner, as in PaintBG, so both meet without a seam.
            IntersectClipRect(DC, D.Left, D.Top, D.Right, D.Bottom);
            auto Tile = ClientTile();
            DrawBackgroundRule(Canvas, Tile.get(), Width(), Height());
        }
        DrawBorderStrips(Canvas, TabFrameRect(D, Borders()));
        return;
    }
    // This picture covers the whole control, and Borders returns nothing in that case, so no
    // strips follow.
    DrawBackgroundRule(Canvas, FSD->ActiveBitmap(FSkin.BGPictureIndex), Width(), Height());
}

void TsfSkinTabControl::WMEraseBkgnd(TMessage& Message)
{
    // During a paint PaintSkinFrame or PaintDefaultFrame fills the background, so erasing it here
    // as well would flicker.
    if (!FromWMPaint) PaintBG(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

void TsfSkinTabControl::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    if (Described() && FSkin.StretchEffect) TellWindowedChildren(this);
}

void TsfSkinTabControl::Change()
{
    UpdateScrollerPosition();
    inherited::Change();
    Invalidate();
}
