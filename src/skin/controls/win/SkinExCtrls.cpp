/*
 * Keeps a row of items in step with its collection, paints it with or without a skin, and turns
 * mouse, wheel and keys into selection and scrolling. A changed item reports to its collection,
 * whose Update repaints the list and recomputes the scroll range. FCore works out the places from
 * its own copy of the item count and enabled states, so SyncItems or CalcItemRects has to run
 * before FCore is asked anything. Input ends either in SetActiveItem, which only moves the mark,
 * or in SetItemIndex, which also fires the click events. The scroll bar reports back through
 * Scroll, which stores the offset that the next layout uses.
 */
#include "skin/controls/win/SkinExCtrls.h"

#include <algorithm>

#include "framework/controls/win/Messages.h"
#include "skin/model/SFControlData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/win/SFGlowText_Win.h"
#include "skin/model/win/SFUtils_Win.h"

// ---------------------------------------------------------------------------
// Items

TsfSkinHorzItem::TsfSkinHorzItem(TCollection* Collection) : inherited(Collection)
{
    // An item created at the position the list already holds as its ItemIndex starts out marked.
    // With ItemIndex 2 and two items nothing is marked; the third item added then gets the mark.
    if (auto* Items = dynamic_cast<TsfSkinHorzItems*>(Collection); Items && Items->HorzListBox)
        Active = Index() == Items->HorzListBox->ItemIndex();
}

void TsfSkinHorzItem::Assign(TPersistent* Source)
{
    // The fields are written directly, not through the setters, so the list hears of one change
    // instead of three. Active, Data and OnClick keep the target's own values.
    if (auto* S = dynamic_cast<TsfSkinHorzItem*>(Source)) {
        FImageIndex = S->FImageIndex;
        FCaption = S->FCaption;
        FEnabled = S->FEnabled;
        Changed(false);
        return;
    }
    inherited::Assign(Source);
}

void TsfSkinHorzItem::SetImageIndex(Integer Value)
{
    FImageIndex = Value;
    Changed(false);
}

void TsfSkinHorzItem::SetCaption(const String& Value)
{
    FCaption = Value;
    Changed(false);
}

// FCore keeps a copy of this flag for its layout and key search; the copy is renewed by the next
// SyncItems, not here.
void TsfSkinHorzItem::SetEnabled(bool Value)
{
    FEnabled = Value;
    Changed(false);
}

// The factory makes every item the collection creates a TsfSkinHorzItem, which the static_casts in
// Items, Add and Insert rely on.
TsfSkinHorzItems::TsfSkinHorzItems(TsfSkinHorzListBox* AListBox)
    : inherited([](TCollection* C) { return new TsfSkinHorzItem(C); }), HorzListBox(AListBox)
{
}

TPersistent* TsfSkinHorzItems::Owner() const { return HorzListBox; }

void TsfSkinHorzItems::Update(TCollectionItem* Item)
{
    inherited::Update(Item);
    if (!HorzListBox) return;
    // Asked for here because UpdateScrollInfo invalidates the list itself only when the bar
    // appears or goes.
    HorzListBox->Invalidate();
    HorzListBox->UpdateScrollInfo();
}

// ---------------------------------------------------------------------------
// The list

TsfSkinHorzListBox::TsfSkinHorzListBox(TComponent* AOwner)
    : inherited(AOwner), FItems(std::make_unique<TsfSkinHorzItems>(this))
{
    SetControlStyle(ControlStyle() | csAcceptsControls | csReplicatable);
    SetBounds(Left(), Top(), 250, 100);
    SetSkinDataName(u"listbox");
    // It takes the focus and the arrow keys: Tab reaches it too.
    SetTabStop(true);
}

TsfSkinHorzListBox::~TsfSkinHorzListBox()
{
    // The collection must not call back while the list goes.
    FItems->HorzListBox = nullptr;
}

// Copies the contents into the list's own collection; Value stays with the caller.
void TsfSkinHorzListBox::SetItems(TsfSkinHorzItems* Value)
{
    FItems->Assign(Value);
    Invalidate();
    UpdateScrollInfo();
}

void TsfSkinHorzListBox::SetImages(TCustomImageList* Value)
{
    // The image list is not owned. The notification lets Notification clear the pointer if the
    // images are freed first, and the old list is released from it before the pointer moves on.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TsfSkinHorzListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FScrollBar) FScrollBar = nullptr;
}

void TsfSkinHorzListBox::SetItemWidth(Integer Value)
{
    if (FCore.ItemWidth == Value) return;
    FCore.ItemWidth = Value;
    Invalidate();
}

void TsfSkinHorzListBox::SetShowGlow(bool Value)
{
    if (FShowGlow == Value) return;
    FShowGlow = Value;
    Invalidate();
}

void TsfSkinHorzListBox::SetShowItemTitles(bool Value)
{
    if (FShowItemTitles == Value) return;
    FShowItemTitles = Value;
    Invalidate();
}

void TsfSkinHorzListBox::SetItemLayout(TsfButtonLayout Value)
{
    FItemLayout = Value;
    Invalidate();
}

void TsfSkinHorzListBox::SetItemMargin(Integer Value)
{
    FItemMargin = Value;
    Invalidate();
}

void TsfSkinHorzListBox::SetItemSpacing(Integer Value)
{
    FItemSpacing = Value;
    Invalidate();
}

// Without a skin element the items get the whole control less 2 pixels on each side: (2, 2, 248,
// 98) at the initial 250 x 100. With one, the skin's client rectangle is used.
TRect TsfSkinHorzListBox::ItemArea() const
{
    return FIndex == -1 ? Rect(2, 2, Width() - 2, Height() - 2) : NewClRect;
}

Integer TsfSkinHorzListBox::BarHeight() const { return FScrollBar ? FScrollBar->Height() : 0; }

// Brings FCore.Items to the collection's length and copies the enabled states. Entries just added
// have no valid place until CalcItemRects has run, so ItemRect must not be read after this call
// alone.
void TsfSkinHorzListBox::SyncItems()
{
    FCore.Items.resize(size_t(FItems->Count()));
    for (Integer I = 0; I < FItems->Count(); ++I) FCore.Items[size_t(I)].Enabled = FItems->Items(I)->Enabled();
}

void TsfSkinHorzListBox::CalcItemRects()
{
    SyncItems();
    FCore.CalcItemRects(ItemArea(), BarHeight());
}

void TsfSkinHorzListBox::GetScrollInfo(Integer& AMin, Integer& AMax, Integer& APage, Integer& APosition)
{
    SyncItems();
    FCore.GetScrollInfo(ItemArea(), BarHeight(), AMin, AMax, APage, APosition);
}

void TsfSkinHorzListBox::UpdateScrollInfo()
{
    // Between BeginUpdateItems and EndUpdateItems the range is left alone; EndUpdateItems catches
    // up with one call.
    if (FInUpdateItems) return;
    Integer AMin, AMax, APage, APosition;
    GetScrollInfo(AMin, AMax, APage, APosition);
    // A maximum of 0 means that no bar is needed. The bar is created and deleted on demand, so its
    // pointer also tells whether it is there.
    if (AMax != 0) {
        if (!FScrollBar) ShowScrollbar();
        FScrollBar->SetRange(AMin, AMax, APosition, APage);
        FScrollBar->SetLargeChange(APage);
    } else if (FScrollBar) {
        HideScrollBar();
    }
}

void TsfSkinHorzListBox::ShowScrollbar()
{
    if (FScrollBar) return;
    FScrollBar = new TsfSkinScrollBar(this);
    // Stays hidden until parent, skin and bounds are set, so it never shows at a provisional
    // place.
    FScrollBar->SetVisible(false);
    FScrollBar->SetParent(this);
    FScrollBar->SetDefaultHeight(19);
    FScrollBar->SetDefaultWidth(0);
    // One small step is one item width, which is also what a wheel message moves. The large step
    // set next is provisional: UpdateScrollInfo replaces it with the page size.
    FScrollBar->SetSmallChange(FCore.ItemWidth);
    FScrollBar->SetLargeChange(FCore.ItemWidth);
    FScrollBar->SetSkinDataName(u"hscrollbar");
    FScrollBar->SetKind(sbHorizontal);
    FScrollBar->SetSkinData(SkinData());
    FScrollBar->OnChange = [this](TObject*) { Scroll(FScrollBar->Position()); };
    // Comes after the kind and the skin data, because the placement reads the bar's height as it
    // is at that moment.
    AdjustScrollBar();
    FScrollBar->SetVisible(true);
    Invalidate();
}

void TsfSkinHorzListBox::HideScrollBar()
{
    if (!FScrollBar) return;
    FScrollBar->SetVisible(false);
    // The bar is deleted, not just hidden, since BarHeight, ShowScrollbar and the wheel code take
    // a non-null pointer to mean that a bar is in use.
    delete FScrollBar;
    FScrollBar = nullptr;
    Invalidate();
}

// Lays the bar along the bottom of the item area at its present height. For the area (2, 2, 248,
// 98) and a height of 19 it gets left 2, top 79, width 246.
void TsfSkinHorzListBox::AdjustScrollBar()
{
    if (!FScrollBar) return;
    const TRect R = ItemArea();
    const Integer H = FScrollBar->Height();
    FScrollBar->SetBounds(R.Left, R.Bottom - H, R.Width(), H);
}

// Serves the bar's OnChange and outside callers alike; the closing UpdateScrollInfo hands the
// range back to the bar, so it follows when the offset did not come from it.
void TsfSkinHorzListBox::Scroll(Integer AScrollOffset)
{
    FCore.ScrollOffset = AScrollOffset;
    Invalidate();
    UpdateScrollInfo();
}

void TsfSkinHorzListBox::ScrollToItem(Integer Index)
{
    SyncItems();
    const Integer Old = FCore.ScrollOffset;
    FCore.ScrollToItem(Index, ItemArea(), BarHeight(), Width());
    if (FCore.ScrollOffset != Old) Invalidate();
    UpdateScrollInfo();
}

// The places are recomputed first, as items or offset may have changed since the last paint. The
// result is -1 when no item is hit.
Integer TsfSkinHorzListBox::ItemAtPos(Integer X, Integer Y)
{
    CalcItemRects();
    return FCore.ItemAtPos(X, Y);
}

Integer TsfSkinHorzListBox::CalcWidth(Integer AItemsCount)
{
    SyncItems();
    // The second argument is the width the control needs outside the item area, plus 1. The
    // unskinned 5 follows the same rule: 250 - 246 + 1.
    return FCore.CalcWidth(AItemsCount, FIndex == -1 ? 5 : Width() - NewClRect.Width() + 1);
}

// The state is a flag, not a count: with nested pairs the first EndUpdateItems ends the whole
// update.
void TsfSkinHorzListBox::BeginUpdateItems()
{
    FInUpdateItems = true;
    if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, 0, 0);
}

void TsfSkinHorzListBox::EndUpdateItems()
{
    // Cleared before UpdateScrollInfo, which would otherwise return at once. The repaint likewise
    // follows the message that turns drawing back on.
    FInUpdateItems = false;
    if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, 1, 0);
    Invalidate();
    UpdateScrollInfo();
}

void TsfSkinHorzListBox::SetItemIndex(Integer Value)
{
    FItemIndex = Value;
    if (Value < 0) {
        Invalidate();
        return;
    }
    // Tells whether Value names an existing item. An index past the end is stored and clears all
    // marks, but Marked stays false, which keeps Items(Value) below from being reached.
    bool Marked = false;
    for (Integer I = 0; I < FItems->Count(); ++I) {
        FItems->Items(I)->Active = I == Value;
        Marked = Marked || I == Value;
    }
    Invalidate();
    ScrollToItem(Value);
    // Handlers stay quiet in the designer and while properties are being loaded. Both events pass
    // the list, not the item, as the sender.
    if (Marked && !(ComponentState() & (csDesigning | csLoading))) {
        if (TsfSkinHorzItem* It = FItems->Items(Value); It->OnClick) It->OnClick(this);
        if (OnItemClick) OnItemClick(this);
    }
}

// Moves the mark and scrolls without firing events. A press or drag uses it for feedback, and the
// release commits through SetItemIndex.
void TsfSkinHorzListBox::SetActiveItem(Integer Index)
{
    FItemIndex = Index;
    for (Integer I = 0; I < FItems->Count(); ++I) FItems->Items(I)->Active = I == Index;
    Invalidate();
    ScrollToItem(Index);
}

// This and the three searches below refresh FCore first, so it sees current places and enabled
// states. A result of -1 leaves the selection alone; otherwise SetItemIndex makes a key press fire
// the click events too.
void TsfSkinHorzListBox::FindUp()
{
    CalcItemRects();
    if (const Integer I = FCore.FindUp(FItemIndex); I != -1) SetItemIndex(I);
}

void TsfSkinHorzListBox::FindDown()
{
    CalcItemRects();
    if (const Integer I = FCore.FindDown(FItemIndex); I != -1) SetItemIndex(I);
}

void TsfSkinHorzListBox::FindPageUp()
{
    CalcItemRects();
    if (const Integer I = FCore.FindPageUp(FItemIndex); I != -1) SetItemIndex(I);
}

void TsfSkinHorzListBox::FindPageDown()
{
    CalcItemRects();
    if (const Integer I = FCore.FindPageDown(FItemIndex); I != -1) SetItemIndex(I);
}

void TsfSkinHorzListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const Integer I = ItemAtPos(X, Y);
    // A press on empty space leaves FMouseDown false, so dragging from there selects nothing
    // unless MouseMoveChangeIndex is on.
    if (I == -1) return;
    SetActiveItem(I);
    FMouseDown = true;
    FMouseActive = I;
}

void TsfSkinHorzListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    FMouseDown = false;
    if (Button != mbLeft) return;
    // The item under the pointer at release counts, not the one pressed: press item 1, slide to
    // item 3, let go, and item 3 gets the click.
    if (const Integer I = ItemAtPos(X, Y); I != -1) SetItemIndex(I);
}

void TsfSkinHorzListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    const Integer I = ItemAtPos(X, Y);
    // FMouseActive keeps moves within one item from selecting it again each time. With
    // FMouseMoveChangeIndex the mark follows the pointer with no button down, still without click
    // events.
    if (I != -1 && (FMouseDown || FMouseMoveChangeIndex) && I != FMouseActive) {
        SetActiveItem(I);
        FMouseActive = I;
    }
}

void TsfSkinHorzListBox::KeyDown(Word& Key, TShiftState Shift)
{
    inherited::KeyDown(Key, Shift);
    // Key is passed by reference, so the switch acts on whatever the inherited handling left in
    // it. The vertical arrows act like the horizontal ones because there is only one row.
    switch (Key) {
    case VK_PRIOR:
        FindPageUp();
        break;
    case VK_NEXT:
        FindPageDown();
        break;
    case VK_LEFT:
    case VK_UP:
        FindUp();
        break;
    case VK_RIGHT:
    case VK_DOWN:
        FindDown();
        break;
    default:
        break;
    }
}

void TsfSkinHorzListBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Without this answer a dialog would use the arrow keys to move between its controls.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_MOUSEWHEEL:
        inherited::WndProc(Message);
        if (FScrollBar) {
            // The wheel delta is signed but arrives in an unsigned half: -120 comes as 65416, and
            // the cast restores the sign. A negative delta moves right, by one small step per
            // message whatever its size.
            const short Delta = short(HIWORD(Message.WParam));
            FScrollBar->SetPosition(FScrollBar->Position() +
                                    (Delta < 0 ? FScrollBar->SmallChange() : -FScrollBar->SmallChange()));
        }
        // The inherited handler has already run above; falling through would run it twice.
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The click takes the focus first; a click that could not take it is dropped.
        if (!Designing() && !Focused() && HandleAllocated()) {
            FClicksDisabled = true;
            ::SetFocus(Handle());
            FClicksDisabled = false;
            if (!Focused()) return;
        }
        break;
    case CN_COMMAND:
        // The flag is set only while SetFocus runs above, so commands reflected to the control
        // during that focus change are dropped.
        if (FClicksDisabled) return;
        break;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TsfSkinHorzListBox::WMSetFocus(TMessage& Message)
{
    inherited::WMSetFocus(Message);
    // The active item is drawn differently with focus, and without one the focus mark may go on
    // the first shown item, so both focus changes repaint.
    Invalidate();
}

void TsfSkinHorzListBox::WMKillFocus(TMessage& Message)
{
    inherited::WMKillFocus(Message);
    Invalidate();
}

void TsfSkinHorzListBox::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    // FOldWidth is -1 until the first size message, which therefore skips the width adjustment, as
    // does a change of height alone. It is stored last because this test needs the previous width.
    if (FOldWidth != -1 && FOldWidth != Width()) {
        SyncItems();
        if (FCore.WidthChanged(ItemArea(), BarHeight())) Invalidate();
    }
    AdjustScrollBar();
    UpdateScrollInfo();
    FOldWidth = Width();
}

void TsfSkinHorzListBox::Loaded()
{
    inherited::Loaded();
    // The index may have been set before the items and the final size were known, so the scrolling
    // is repeated once loading is done.
    if (FItemIndex != -1) ScrollToItem(FItemIndex);
}

void TsfSkinHorzListBox::ChangeSkinData()
{
    inherited::ChangeSkinData();
    // The disabled colour is rebuilt from grey on each skin change. A loaded skin replaces it with
    // the colour of its edit control or, lacking that, with its button shadow colour.
    FDisabledFontColor = TColor(0x808080);
    if (TsfSkinData* SD = SkinData(); SD && !SD->Empty) {
        const Integer E = SD->GetControlIndex(u"edit");
        auto* D = E != -1 ? dynamic_cast<TsfDataSkinEditControl*>(SD->CtrlList[E].get()) : nullptr;
        FDisabledFontColor = D ? D->DisabledFontColor : SkinRoleColor(SD, &TsfSkinColors::cBtnShadow, clBtnShadow);
    }
    if (FScrollBar) {
        FScrollBar->SetSkinData(SkinData());
        // The item area may differ under the new skin, so the bar is placed again.
        AdjustScrollBar();
    }
    CalcItemRects();
    Invalidate();
}

// ---------------------------------------------------------------------------
// Painting

void TsfSkinHorzListBox::DrawItems(TsfBitmap* B)
{
    CalcItemRects();
    TCanvas* C = B->Canvas();
    const TRect& A = FCore.ItemsRect;
    TSavedCanvasDC Saved(C);
    // Keeps items that are partly scrolled out from painting over the frame or the scroll bar.
    IntersectClipRect(Saved.Handle(), A.Left, A.Top, A.Right, A.Bottom);
    bool Chosen = false;
    for (Integer I = 0; I < FItems->Count(); ++I) {
        // Counts active items that are out of view too, so scrolling the chosen one away does not
        // put the focus mark on another.
        Chosen = Chosen || FItems->Items(I)->Active;
        if (FCore.Items[size_t(I)].IsVisible) DrawItem(I, C);
    }
    // Focused with no item chosen: the first shown item, where the arrows
    // start, carries the focus mark (a chosen item draws its own).
    if (Chosen || !Focused()) return;
    for (Integer I = 0; I < FItems->Count(); ++I)
        if (FCore.Items[size_t(I)].IsVisible) {
            const TRect IR = ItemRect(I);
            RECT r{IR.Left, IR.Top, IR.Right, IR.Bottom};
            ::DrawFocusRect(C->Handle(), &r);
            return;
        }
}

void TsfSkinHorzListBox::CreateControlDefaultImage(TsfBitmap* B)
{
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(clWindow);
    C->FillRect(Rect(0, 0, Width(), Height()));
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Rect(0, 0, Width(), Height()));
    DrawItems(B);
}

void TsfSkinHorzListBox::CreateControlSkinImage(TsfBitmap* B)
{
    inherited::CreateControlSkinImage(B);
    DrawItems(B);
}

void TsfSkinHorzListBox::DrawItem(Integer Index, TCanvas* Cnvs)
{
    if (FIndex == -1) DefaultDrawItem(Index, Cnvs);
    else SkinDrawItem(Index, Cnvs);
}

void TsfSkinHorzListBox::DefaultDrawItem(Integer Index, TCanvas* Cnvs)
{
    TsfSkinHorzItem* It = FItems->Items(Index);
    const TRect IR = ItemRect(Index);
    // With glow on, the active item keeps the plain background and is marked by its glowing
    // content instead. A highlighted item uses the highlight text colour even when disabled.
    const bool Highlight = It->Active && !FShowGlow;
    Cnvs->Font()->Assign(DefaultFont());
    Cnvs->Font()->SetColor(Highlight ? clHighlightText : It->Enabled() ? clWindowText : TColor(0x808080));
    TSavedCanvasDC Saved(Cnvs);
    IntersectClipRect(Saved.Handle(), IR.Left, IR.Top, IR.Right, IR.Bottom);
    Cnvs->Brush()->SetStyle(bsSolid);
    Cnvs->Brush()->SetColor(Highlight ? clHighlight : clWindow);
    Cnvs->FillRect(IR);
    Cnvs->Brush()->SetStyle(bsClear);
    const TRect R = Rect(IR.Left + 2, IR.Top + 2, IR.Right - 2, IR.Bottom - 2);
    // A handler replaces only the image and caption; the background above and the focus rectangle
    // below are still drawn.
    if (OnDrawItem) OnDrawItem(Cnvs, Index, R);
    else if (FShowGlow && It->Active)
        DrawImageAndTextGlow(Cnvs, R, FItemMargin, FItemSpacing, FItemLayout, It->Caption(), It->ImageIndex(), FImages,
                             false, It->Enabled(), false, clNone, TColor(0xFFFF00), 7);
    else
        DrawImageAndText(Cnvs, R, FItemMargin, FItemSpacing, FItemLayout, It->Caption(), It->ImageIndex(), FImages,
                         false, It->Enabled(), false, clNone);
    if (It->Active && Focused()) {
        RECT r{IR.Left, IR.Top, IR.Right, IR.Bottom};
        ::DrawFocusRect(Cnvs->Handle(), &r);
    }
}

void TsfSkinHorzListBox::SkinDrawItem(Integer Index, TCanvas* Cnvs)
{
    TsfSkinData* SD = SkinData();
    const Integer LI = SD ? SD->GetControlIndex(u"listbox") : -1;
    auto* D = LI != -1 ? dynamic_cast<TsfDataSkinListBox*>(SD->CtrlList[LI].get()) : nullptr;
    if (!D) return;
    TsfSkinHorzItem* It = FItems->Items(Index);
    const TRect IR = ItemRect(Index);
    const TRect R = Rect(IR.Left + 2, IR.Top + 2, IR.Right - 2, IR.Bottom - 2);
    Cnvs->Brush()->SetStyle(bsClear);
    // If normal and disabled text would both be black, disabled items could not be told apart, so
    // they turn grey.
    if (D->FontColor == FDisabledFontColor && D->FontColor == 0) FDisabledFontColor = TColor(0x808080);
    auto SetFont = [&](TCanvas* C, TColor Color) {
        if (UseSkinFont()) {
            C->Font()->SetName(D->FontName);
            C->Font()->SetHeight(D->FontHeight);
            C->Font()->SetStyle(D->FontStyle);
        } else {
            C->Font()->Assign(DefaultFont());
        }
        C->Font()->SetColor(Color);
        SetSkinCharset(C->Font(), SD);
    };
    const bool OwnColours = SkinDataName() == u"listbox" || SkinDataName() == u"memo";
    // Only the list and memo looks use the list's own font colour; under another skin element the
    // text takes the skin's button text colour.
    const TColor Enabled = OwnColours ? D->FontColor : SkinRoleColor(SD, &TsfSkinColors::cBtnText, clBtnText);
    SetFont(Cnvs, It->Enabled() ? Enabled : FDisabledFontColor);
    if (It->Active && It->Enabled() && !FShowGlow) {
        // The selected item is composed in a bitmap of its own, whose canvas needs its font set
        // separately, and then copied into place. Focus shows through the choice of picture part
        // and font colour, so no focus rectangle is drawn here.
        TsfBitmap Item;
        Item.SetSize(IR.Width(), IR.Height());
        if (Picture) CreateStretchImage(&Item, Picture, Focused() ? D->FocusItemRect : D->ActiveItemRect,
                                        D->ItemTextRect, true);
        TCanvas* IC = Item.Canvas();
        SetFont(IC, Focused() ? D->FocusFontColor : D->ActiveFontColor);
        IC->Brush()->SetStyle(bsClear);
        // Relative to the bitmap, not the list, so a handler of OnDrawItem must draw by the canvas
        // and rectangle it is given and not by ItemRect.
        const TRect CR = Rect(2, 2, Item.Width() - 2, Item.Height() - 2);
        if (OnDrawItem) OnDrawItem(IC, Index, CR);
        else
            DrawImageAndText(IC, CR, FItemMargin, FItemSpacing, FItemLayout, It->Caption(), It->ImageIndex(),
                             FImages, false, It->Enabled(), false, clNone);
        BitBlt(Cnvs->Handle(), IR.Left, IR.Top, Item.Width(), Item.Height(), Item.DC(), 0, 0, SRCCOPY);
        return;
    }
    TSavedCanvasDC Saved(Cnvs);
    IntersectClipRect(Saved.Handle(), IR.Left, IR.Top, IR.Right, IR.Bottom);
    if (OnDrawItem) OnDrawItem(Cnvs, Index, R);
    else if (It->Active && It->Enabled() && FShowGlow)
        DrawImageAndTextGlow(Cnvs, R, FItemMargin, FItemSpacing, FItemLayout, It->Caption(), It->ImageIndex(), FImages,
                             false, this->Enabled(), false, clNone,
                             SkinRoleColor(SD, &TsfSkinColors::cHighLight, clHighlight), 7);
    else
        DrawImageAndText(Cnvs, R, FItemMargin, FItemSpacing, FItemLayout, It->Caption(), It->ImageIndex(), FImages,
                         false, It->Enabled(), false, clNone);
}
