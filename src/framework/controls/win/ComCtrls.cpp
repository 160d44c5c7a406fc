/*
 * Wraps the Win32 common controls for tabs, trees, up-downs, track bars, progress bars and status
 * bars as windowed components. Settings live in fields, so a control can be set up before it has a
 * window: CreateParams turns some into style bits, CreateWnd sends the rest, and the DestroyWnd
 * overrides read back state that the next window needs. Setters store the value and then either
 * message a live window or have it made again. What the user does comes back through Dispatch as
 * CN_ messages, which the handlers turn into overridable methods and events. The tab control's own
 * string list is the master copy of its captions; in the tree a live window holds the order and
 * nesting, and each item carries its node's address.
 */
#include "framework/controls/win/ComCtrls.h"

#include <algorithm>
#include <cstring>

#include "framework/controls/win/Forms.h"
#include "framework/runtime/ComponentLinks.h"
#include "framework/runtime/SysUtils.h"

namespace {

TRect ToRect(const RECT& R)
{
    return Rect(R.left, R.top, R.right, R.bottom);
}

// The callers go straight on to use the index after this check, so they count on TList::Error to
// throw and not to come back.
void ListError(Integer Index)
{
    TList::Error(u"List index out of bounds (%d)", Index);
}

// A style bit changed on a live window: the control reads it again.
void ApplyStyle(HWND Wnd, DWORD Bit, bool On)
{
    LONG_PTR style = GetWindowLongPtrW(Wnd, GWL_STYLE);
    LONG_PTR next = On ? (style | static_cast<LONG_PTR>(Bit)) : (style & ~static_cast<LONG_PTR>(Bit));
    // An unchanged bit costs no frame change and no repaint.
    if (next == style) return;
    SetWindowLongPtrW(Wnd, GWL_STYLE, next);
    // SWP_FRAMECHANGED makes the window work out its frame again after the style change. The other
    // flags keep its place, size, z-order and activation as they are.
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(Wnd, nullptr, TRUE);
}

// Asks an event that may refuse (through its last argument, true on entry).
template <class TAsk, class... TArgs>
bool Allowed(const TAsk& Event, TArgs... Args)
{
    bool allow = true;
    // With no handler the answer stays true, so an unset event refuses nothing. A handler refuses
    // by setting the last argument to false.
    if (Event) Event(Args..., allow);
    return allow;
}

// Points Link at Value; the control's free notification moves from the list
// it had (unless Other, its other link, still shows that list) to Value.
// False when Link had Value already.
bool RelinkImages(TComponent* Control, TChangeLink& Link, TCustomImageList* Value, const TChangeLink* Other = nullptr)
{
    TCustomImageList* old = Link.Images();
    if (old == Value) return false;
    // The free notification is one per control and list, not one per link. If a tree shows list A
    // for both its images and its state images and the first link moves to B, A's notification
    // must stay, or the tree would not hear of A being freed while the second link still shows it.
    if (old && !(Other && Other->Images() == old)) old->RemoveFreeNotification(Control);
    Link.SetImages(Value);
    if (Value) Value->FreeNotification(Control);
    return true;
}

// Sends a range (Msg of the 32-bit kind: minimum, maximum) to the window, if made.
void SendRange(HWND Wnd, UINT Msg, Integer Min, Integer Max)
{
    // Negative limits are sign-extended on the way into the message, and the 32-bit range messages
    // read them back as signed, so a minimum of -5 arrives as -5.
    if (Wnd) SendMessageW(Wnd, Msg, static_cast<WPARAM>(Min), static_cast<LPARAM>(Max));
}

// The item state bit of the keyboard focus (not every header names it).
constexpr UINT TreeItemFocused = 0x0001;

// Translates the platform's item state bit by bit into the framework's set. Several bits can be on
// together: CDIS_SELECTED with CDIS_FOCUS gives cdsSelected and cdsFocused. A bit without a line
// here is dropped.
TCustomDrawState DrawStateOf(UINT ItemState)
{
    TCustomDrawState s = 0;
    if (ItemState & CDIS_SELECTED) s |= cdsSelected;
    if (ItemState & CDIS_GRAYED) s |= cdsGrayed;
    if (ItemState & CDIS_DISABLED) s |= cdsDisabled;
    if (ItemState & CDIS_CHECKED) s |= cdsChecked;
    if (ItemState & CDIS_FOCUS) s |= cdsFocused;
    if (ItemState & CDIS_DEFAULT) s |= cdsDefault;
    if (ItemState & CDIS_HOT) s |= cdsHot;
    if (ItemState & CDIS_MARKED) s |= cdsMarked;
    if (ItemState & CDIS_INDETERMINATE) s |= cdsIndeterminate;
    return s;
}

} // namespace

// Registers the window classes of a control family before the first window of that family is made;
// each constructor here calls it. Families already registered are remembered in done, so a status
// bar built after a track bar returns at once, since both ask for ICC_BAR_CLASSES. A failed call
// leaves done as it was, and the next control tries again.
void InitComCtrl(DWORD ICC)
{
    static DWORD done = 0;
    if ((done & ICC) == ICC) return;
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC};
    if (InitCommonControlsEx(&init)) done |= ICC;
}

// ---------------------------------------------------------------------------
// The tab control's captions: kept here whatever the window does, and put
// into the window as they change.

class TTabStrings : public TStrings {
public:
    explicit TTabStrings(TCustomTabControl* AControl) : FControl(AControl) {}
    String ClassName() const override { return u"TTabStrings"; }
    Integer Count() const override { return static_cast<Integer>(FItems.size()); }
    String Strings(Integer Index) const override
    {
        Check(Index);
        return FItems[Index].Text;
    }
    // The list changes first and the window follows. Without a window NativeSetCaption does
    // nothing, and CreateWnd reads the new text from the list later.
    void SetStrings(Integer Index, const String& S) override
    {
        Check(Index);
        FItems[Index].Text = S;
        FControl->NativeSetCaption(Index, S);
    }
    TObject* Objects(Integer Index) const override
    {
        Check(Index);
        return FItems[Index].Object;
    }
    void SetObjects(Integer Index, TObject* Obj) override
    {
        Check(Index);
        FItems[Index].Object = Obj;
    }
    void Insert(Integer Index, const String& S) override { InsertObject(Index, S, nullptr); }
    // Index may equal Count(), which appends. The item must be in the list before NativeInsertTab
    // runs, because that call may refresh the images of all tabs by walking this list, and a page
    // control maps tab places to pages at the same time.
    void InsertObject(Integer Index, const String& S, TObject* Obj) override
    {
        if (Index < 0 || Index > Count()) ListError(Index);
        FItems.insert(FItems.begin() + Index, TItem{S, Obj});
        FControl->NativeInsertTab(Index, S);
    }
    // The list shrinks before the window does, so the image refresh inside NativeDeleteTab already
    // walks the new count.
    void Delete(Integer Index) override
    {
        Check(Index);
        FItems.erase(FItems.begin() + Index);
        FControl->NativeDeleteTab(Index);
    }
    // Goes from the last tab to the first, so no remaining tab changes its place along the way,
    // and each Delete keeps list and window in step.
    void Clear() override
    {
        while (!FItems.empty()) Delete(Count() - 1);
    }

private:
    // One caption with the object attached to it. The object is just a pointer: nothing in this
    // class frees it. A page control stores the tab's TTabSheet there.
    struct TItem {
        String Text;
        TObject* Object;
    };
    // Guards access to existing items, so Index must lie below Count(). InsertObject has a check
    // of its own because it also accepts Count().
    void Check(Integer Index) const
    {
        if (Index < 0 || Index >= Count()) ListError(Index);
    }
    TCustomTabControl* FControl;
    std::vector<TItem> FItems;
};

// ---------------------------------------------------------------------------
// TCustomTabControl

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TWinControl(AOwner)
{
    // The tab window class has to be registered before the first handle is made, since
    // CreateParams builds on WC_TABCONTROLW.
    InitComCtrl(ICC_TAB_CLASSES);
    SetControlStyle(csAcceptsControls | csDoubleClicks);
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
    FTabs = std::make_unique<TTabStrings>(this);
    FCanvas = std::make_unique<TCanvas>();
    // The link calls back when the linked image list changes, and the window is then given the
    // list's current handle.
    FImageChangeLink.OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
}

TCustomTabControl::~TCustomTabControl() = default;

TStrings* TCustomTabControl::Tabs() const
{
    return FTabs.get();
}

void TCustomTabControl::SetTabs(TStrings* Value)
{
    FTabs->Assign(Value);
}

// A live window is the authority on the selection; FSavedTabIndex answers while there is none.
Integer TCustomTabControl::TabIndex()
{
    if (HandleAllocated()) return static_cast<Integer>(SendMessageW(FHandle, TCM_GETCURSEL, 0, 0));
    return FSavedTabIndex;
}

// An index outside the list becomes -1, which selects nothing: with three tabs, 2 is kept and 3
// turns into -1. The platform sends no change notification for TCM_SETCURSEL, so a selection made
// in code does not fire OnChanging or OnChange.
void TCustomTabControl::SetTabIndex(Integer Value)
{
    if (Value < -1 || Value >= FTabs->Count()) Value = -1;
    FSavedTabIndex = Value;
    if (HandleAllocated()) SendMessageW(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

// The side the tabs stand on is a window style that CreateParams sets, so a change needs a new
// window. The same goes for the other setters here that use SetRecreating.
void TCustomTabControl::SetTabPosition(TTabPosition Value)
{
    SetRecreating(FTabPosition, Value);
}

// Negative heights count as 0. The height needs no new window, as it travels in the item size
// message.
void TCustomTabControl::SetTabHeight(Integer Value)
{
    if (Value < 0) Value = 0;
    if (FTabHeight == Value) return;
    FTabHeight = Value;
    ApplyItemSize();
}

// A width of 0 lets each tab fit its caption, while a positive one needs the TCS_FIXEDWIDTH style.
// Going from 0 to 80 or back therefore recreates the window, whereas 80 to 100 just sends the new
// size.
void TCustomTabControl::SetTabWidth(Integer Value)
{
    if (Value < 0) Value = 0;
    if (FTabWidth == Value) return;
    bool fixedChanged = (FTabWidth == 0) != (Value == 0);
    FTabWidth = Value;
    if (fixedChanged) RecreateWnd();
    else ApplyItemSize();
}

void TCustomTabControl::SetMultiLine(bool Value)
{
    SetRecreating(FMultiLine, Value);
}

void TCustomTabControl::SetStyle(TTabStyle Value)
{
    SetRecreating(FStyle, Value);
}

void TCustomTabControl::SetHotTrack(bool Value)
{
    SetRecreating(FHotTrack, Value);
}

void TCustomTabControl::SetOwnerDraw(bool Value)
{
    SetRecreating(FOwnerDraw, Value);
}

void TCustomTabControl::SetImages(TCustomImageList* Value)
{
    if (RelinkImages(this, FImageChangeLink, Value)) ImageListChange(Value);
}

// Runs when the list is replaced as well as when its content changes. A null handle takes the
// images off the window. Without a window there is nothing to do, as CreateWnd hands the list
// over.
void TCustomTabControl::ImageListChange(TObject*)
{
    if (!HandleAllocated()) return;
    SendMessageW(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Images() ? Images()->Handle() : nullptr));
    UpdateTabImages();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // The list has let go of the link already; the window must not keep its handle.
    if (Operation == opRemove && dynamic_cast<TCustomImageList*>(AComponent) && HandleAllocated())
        SendMessageW(FHandle, TCM_SETIMAGELIST, 0, 0);
}

// Asks again for the image of each tab, because the index can depend on the tab's place and places
// shift when tabs come, go or move.
void TCustomTabControl::UpdateTabImages()
{
    if (!HandleAllocated()) return;
    for (Integer i = 0; i < FTabs->Count(); ++i) {
        TCITEMW item = {};
        item.mask = TCIF_IMAGE;
        item.iImage = GetImageIndex(i);
        SendMessageW(FHandle, TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

// By default a tab shows the image with its own index, so tab 2 shows image 2. OnGetImageIndex
// gets that default and may replace it. TPageControl overrides this to start from the page's own
// image.
Integer TCustomTabControl::GetImageIndex(Integer TabIndex)
{
    Integer index = TabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, index);
    return index;
}

// Puts one caption that is already in the list into the window. Without a window it does nothing,
// and CreateWnd later calls it for the whole list in order.
void TCustomTabControl::NativeInsertTab(Integer Index, const String& Caption)
{
    if (!HandleAllocated()) return;
    TCITEMW item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // The structure wants a writable pointer because it also serves for reading, but an insert
    // merely reads the text.
    item.pszText = const_cast<wchar_t*>(WStr(Caption));
    item.iImage = GetImageIndex(Index);
    // The message answers with the new tab's index, or -1 on failure.
    if (SendMessageW(FHandle, TCM_INSERTITEMW, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item)) < 0)
        throw EOutOfResources(u"Failed to create tab");
    // Later tabs moved up one: their images follow their places.
    if (OnGetImageIndex || TabsArePages()) UpdateTabImages();
    // A new tab can start another row, which shrinks the area left for the children, so they are
    // aligned again.
    Realign();
}

// Expects the caption to be out of the list already. Later tabs move down one place, which is why
// their images are asked for again if these depend on the place.
void TCustomTabControl::NativeDeleteTab(Integer Index)
{
    if (!HandleAllocated()) return;
    SendMessageW(FHandle, TCM_DELETEITEM, static_cast<WPARAM>(Index), 0);
    if (OnGetImageIndex || TabsArePages()) UpdateTabImages();
    Realign();
}

void TCustomTabControl::NativeSetCaption(Integer Index, const String& Caption)
{
    if (!HandleAllocated()) return;
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(WStr(Caption));
    SendMessageW(FHandle, TCM_SETITEMW, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item));
    // A longer or shorter caption can change the number of rows and with it the display area.
    Realign();
}

// Turns the fields into window styles. Settings that are read here take effect at the next window,
// which is why their setters recreate it.
void TCustomTabControl::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_TABCONTROLW);
    // Keeps the tab control from painting over the pages and other child windows lying on it.
    Params.Style |= WS_CLIPCHILDREN;
    if (FMultiLine) Params.Style |= TCS_MULTILINE;
    if (FTabWidth > 0) Params.Style |= TCS_FIXEDWIDTH;
    if (FOwnerDraw) Params.Style |= TCS_OWNERDRAWFIXED;
    if (FHotTrack) Params.Style |= TCS_HOTTRACK;
    if (FStyle == tsButtons) Params.Style |= TCS_BUTTONS;
    // The platform honours the flat look just together with the button style, so both bits go in.
    if (FStyle == tsFlatButtons) Params.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
    switch (FTabPosition) {
    case tpTop: break;
    case tpBottom: Params.Style |= TCS_BOTTOM; break;
    // Vertical tabs work only in a multi-line tab control, so the left and right sides add
    // TCS_MULTILINE whatever FMultiLine says.
    case tpLeft: Params.Style |= TCS_VERTICAL | TCS_MULTILINE; break;
    case tpRight: Params.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE; break;
    }
    // Without these class bits a resize does not repaint the whole control, which cuts flicker.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomTabControl::CreateWnd()
{
    // WMSetFont skips a font that equals FWindowFont. Left over from the old window, the value
    // would make it skip the font the new window still needs.
    FWindowFont = nullptr;  // a new window has the platform's own
    TWinControl::CreateWnd();
    // The font and the tab size go in before the tabs: the platform lays its
    // row out again at each, and an empty row has nothing to measure.
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    if (Images()) SendMessageW(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Images()->Handle()));
    ApplyItemSize();
    // Reads the captions from the list, which outlived the old window. The selection follows after
    // the loop because it can only name a tab that exists.
    for (Integer i = 0; i < FTabs->Count(); ++i) NativeInsertTab(i, FTabs->Strings(i));
    if (FSavedTabIndex >= 0 && FSavedTabIndex < FTabs->Count())
        SendMessageW(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(FSavedTabIndex), 0);
}

// The selection has to be read while the window can still answer. CreateWnd sets it again in the
// next one.
void TCustomTabControl::DestroyWnd()
{
    FSavedTabIndex = TabIndex();
    TWinControl::DestroyWnd();
}

// Both sizes travel in one message, width in the low word and height in the high one, so each must
// fit in 16 bits. The size of the tabs changes the display area, hence the new alignment and
// repaint.
void TCustomTabControl::ApplyItemSize()
{
    if (!HandleAllocated()) return;
    SendMessageW(FHandle, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
    Realign();
    Invalidate();
}

// Starts from the client area and lets the platform take off the tabs and borders; FALSE asks for
// that direction, from the whole area to the display part. Without a window the result is the full
// client area.
TRect TCustomTabControl::DisplayRect()
{
    RECT r = {0, 0, ClientWidth(), ClientHeight()};
    if (HandleAllocated()) SendMessageW(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return ToRect(r);
}

// Children are aligned inside this rectangle, which keeps pages clear of the tabs. It is the
// reason why changes to tabs, font and item size call Realign.
void TCustomTabControl::AdjustClientRect(TRect& Rect)
{
    if (HandleAllocated()) Rect = DisplayRect();
    TWinControl::AdjustClientRect(Rect);
}

// Coordinates are relative to the control. The answer is -1 where no tab lies, and also without a
// window.
Integer TCustomTabControl::IndexOfTabAt(Integer X, Integer Y)
{
    if (!HandleAllocated()) return -1;
    TCHITTESTINFO info = {{X, Y}, 0};
    return static_cast<Integer>(SendMessageW(FHandle, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

// Gives an empty rectangle for an index the window does not know or when there is no window; a
// failed message must not leave half-filled values behind.
TRect TCustomTabControl::TabRect(Integer Index)
{
    RECT r = {0, 0, 0, 0};
    if (HandleAllocated() &&
        !SendMessageW(FHandle, TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r)))
        r = RECT{0, 0, 0, 0};
    return ToRect(r);
}

Integer TCustomTabControl::RowCount()
{
    return HandleAllocated() ? static_cast<Integer>(SendMessageW(FHandle, TCM_GETROWCOUNT, 0, 0)) : 0;
}

bool TCustomTabControl::CanChange()
{
    return Allowed(OnChanging, this);
}

void TCustomTabControl::Change()
{
    if (OnChange) OnChange(this);
}

// Without a handler the tab is just filled with the brush colour that CNDrawItem gave the canvas.
void TCustomTabControl::DrawTab(Integer TabIndex, const TRect& Rect, bool Active)
{
    if (OnDrawTab) OnDrawTab(this, TabIndex, Rect, Active);
    else FCanvas->FillRect(Rect);
}

// The platform sends these notifications to a control's parent; here they arrive at the control
// itself under CN_ numbers, with the platform's structure still in LParam.
void TCustomTabControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_NOTIFY: CNNotify(Message); return;
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case WM_SETFONT: WMSetFont(Message); return;
    default: TWinControl::Dispatch(Message);
    }
}

void TCustomTabControl::WMSetFont(TMessage& Message)
{
    // The font the window has already (given as it was made): the platform
    // would lay its row out again for nothing.
    const auto Font = reinterpret_cast<HFONT>(Message.WParam);
    // A null font means the platform's own and is passed on each time, as it cannot be told from
    // "nothing set yet".
    if (Font && Font == FWindowFont) return;
    FWindowFont = Font;
    // The tabs' height follows the font, and the display area with it.
    DefaultHandler(Message);
    Realign();
}

// A result of 1 to TCN_SELCHANGING keeps the old tab, 0 lets the change go on. TCN_SELCHANGE comes
// once the window has the new selection, so TabIndex() already gives the new tab when Change runs.
void TCustomTabControl::CNNotify(TMessage& Message)
{
    auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
    switch (hdr->code) {
    case TCN_SELCHANGING: Message.Result = CanChange() ? 0 : 1; return;
    case TCN_SELCHANGE:
        FSavedTabIndex = TabIndex();
        Change();
        return;
    default: Message.Result = 0;
    }
}

void TCustomTabControl::CNDrawItem(TMessage& Message)
{
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    // Ties the shared canvas to the platform's device context for this call only. The scope lets
    // go of it again on return, also when a handler throws.
    TCanvasPaintScope scope(FCanvas.get(), item->hDC, Font(), Brush()->Color());
    DrawTab(static_cast<Integer>(item->itemID), ToRect(item->rcItem), (item->itemState & ODS_SELECTED) != 0);
    Message.Result = 1;
}

// ---------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    // A sheet starts out hidden and fills the display area once shown. ChangeActivePage is what
    // makes it visible, so that one page at a time lies under the tabs.
    SetControlStyle(csAcceptsControls | csDoubleClicks);
    SetAlign(alClient);
    SetVisible(false);
    SetColor(clBtnFace);
}

TTabSheet::~TTabSheet()
{
    // Has to come first: SetPageControl sees csDestroying and then leaves the parent alone.
    // RemovePage still takes the tab away and picks another page if this one was active.
    Destroying();
    SetPageControl(nullptr);
}

// Giving a sheet a new page control as parent goes through SetPageControl, which enters it in the
// page list and then calls the inherited SetParent itself, so this override is not entered twice.
// A different parent, or null, first takes the sheet out of its page list, so that list and parent
// do not disagree.
void TTabSheet::SetParent(TWinControl* AParent)
{
    // A sheet belongs to a page control through its page list.
    if (auto* pages = dynamic_cast<TPageControl*>(AParent)) {
        if (FPageControl != pages) {
            SetPageControl(pages);
            return;
        }
    } else if (FPageControl && AParent != FPageControl) {
        FPageControl->RemovePage(this);
    }
    TWinControl::SetParent(AParent);
}

// The order counts. InsertPage makes the sheet known to the list, the parent is set, and only then
// does UpdateTab add the tab, since its place is worked out from the page list. The first page to
// arrive becomes the active one.
void TTabSheet::SetPageControl(TPageControl* Value)
{
    if (FPageControl == Value) return;
    if (FPageControl) FPageControl->RemovePage(this);
    if (Value) {
        Value->InsertPage(this);
        TWinControl::SetParent(Value);
        Value->UpdateTab(this);
        if (!Value->FActivePage) Value->SetActivePage(this);
    } else if (Parent() && !(ComponentState() & csDestroying)) {
        TWinControl::SetParent(nullptr);
    }
}

// Place among all pages, hidden tabs included; -1 without a page control. A sheet with
// FPageControl set is in that control's list, because InsertPage and RemovePage change both
// together.
Integer TTabSheet::PageIndex() const
{
    if (!FPageControl) return -1;
    auto& pages = FPageControl->FPages;
    return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(Integer Value)
{
    if (FPageControl) FPageControl->MovePage(this, Value);
}

// Place among the tabs that show, which differs from PageIndex once a tab is hidden: with pages A,
// B and C and B's tab hidden, C has page index 2 but tab index 1. A page whose tab does not show
// gives -1.
Integer TTabSheet::TabIndex() const
{
    if (!FTabShowing || !FPageControl) return -1;
    Integer index = 0;
    for (TTabSheet* page : FPageControl->FPages) {
        if (page == this) return index;
        if (page->FTabShowing) ++index;
    }
    return -1;
}

// FTabVisible is what is wanted, FTabShowing is whether the tab is in the window's list now;
// UpdateTab brings the second in line with the first. Hiding the tab of the active page leaves the
// page itself on show, with no tab selected.
void TTabSheet::SetTabVisible(bool Value)
{
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    if (FPageControl) FPageControl->UpdateTab(this);
}

void TTabSheet::SetImageIndex(Integer Value)
{
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (FPageControl) FPageControl->UpdateTabImages();
}

// While FTabShowing is set, TabIndex() finds a real place, so the caption goes to the right tab. A
// hidden tab needs nothing: UpdateTab reads the text when it comes back.
void TTabSheet::CMTextChanged(TMessage& Message)
{
    TWinControl::CMTextChanged(Message);
    if (FPageControl && FTabShowing) {
        Integer index = TabIndex();
        FPageControl->Tabs()->SetStrings(index, Text());
    }
}

// Follows whether the sheet really shows, not just its own Visible flag, so the events also fire
// when something around it is shown or hidden.
void TTabSheet::CMShowingChanged(TMessage& Message)
{
    TWinControl::CMShowingChanged(Message);
    if (Showing()) {
        if (OnShow) OnShow(this);
    } else if (OnHide) {
        OnHide(this);
    }
}

// ---------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

// Cuts the sheets loose before the members go. A sheet destroyed later, with the parent's children
// or by its owner, then finds no page control and does not reach back into a list that no longer
// exists.
TPageControl::~TPageControl()
{
    Destroying();
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(Integer Index) const
{
    if (Index < 0 || Index >= PageCount()) ListError(Index);
    return FPages[Index];
}

// Enters the page in the list only. Its tab comes later through UpdateTab, after SetPageControl
// has set the parent.
void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    Page->FPageControl = this;
}

// Takes a page out in a fixed order: the successor is chosen while the page still has a place to
// search from, its tab goes while FPageControl is still set, and the list entry and back pointer
// go last. While the page control itself is being destroyed no successor is chosen.
void TPageControl::RemovePage(TTabSheet* Page)
{
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end()) return;
    TTabSheet* next = nullptr;
    if (Page == FActivePage && !(ComponentState() & csDestroying)) {
        next = FindNextPage(Page, true, true);
        // With no other visible tab the search comes round to the page itself, which cannot follow
        // itself.
        if (next == Page) next = nullptr;
    }
    Page->SetTabVisible(false);  // takes its tab away
    // Set directly, without SetTabVisible, so that no tab comes back here. The sheet will show its
    // tab when it joins another page control.
    Page->FTabVisible = true;
    // Searched for again, since removing the tab can run OnGetImageIndex handlers and the earlier
    // iterator may be out of date by now.
    FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
    Page->FPageControl = nullptr;
    if (Page == FActivePage) {
        // Cleared before the successor is set, so ChangeActivePage sees no old page and does not
        // touch the one that is leaving.
        FActivePage = nullptr;
        if (next) SetActivePage(next);
    }
}

// Adds or removes the page's tab when FTabVisible and FTabShowing differ. If they agree, just the
// images are refreshed.
void TPageControl::UpdateTab(TTabSheet* Page)
{
    bool show = Page->FTabVisible;
    if (show == Page->FTabShowing) {
        UpdateTabImages();
        return;
    }
    if (show) {
        // Must be set before TabIndex() is called, as a page that does not show has index -1.
        // Pages in front of it that show are counted, so the tab lands in page order.
        Page->FTabShowing = true;
        Tabs()->InsertObject(Page->TabIndex(), Page->Text(), Page);
    } else {
        // The reverse order applies here. The index is read while the tab still counts, and the
        // flag is cleared before Delete, because the image refresh inside it maps tabs to pages by
        // that flag.
        Integer index = Page->TabIndex();
        Page->FTabShowing = false;
        Tabs()->Delete(index);
    }
    // The selected tab follows the active page.
    SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
}

// Takes the tab out, moves the page in the list and puts the tab back, so UpdateTab works out the
// new tab place from the new order. NewIndex is the final place: moving A to 2 in A B C D first
// leaves B C D and then gives B C A D.
void TPageControl::MovePage(TTabSheet* Page, Integer NewIndex)
{
    Integer count = PageCount();
    if (NewIndex < 0 || NewIndex >= count) ListError(NewIndex);
    bool showing = Page->FTabShowing;
    if (showing) {
        // The field is changed directly and put back two lines later: hiding is just a step of the
        // move, and FTabVisible ends as it began.
        Page->FTabVisible = false;
        UpdateTab(Page);
        Page->FTabVisible = true;
    }
    FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
    FPages.insert(FPages.begin() + NewIndex, Page);
    if (showing) UpdateTab(Page);
}

// The inverse of TTabSheet::TabIndex. Index counts down over pages whose tab shows: with A, hidden
// B and C, index 1 passes A, skips B without counting and returns C. An index past the last tab
// gives null.
TTabSheet* TPageControl::PageOfTab(Integer Index) const
{
    if (Index < 0) return nullptr;
    for (TTabSheet* page : FPages)
        if (page->FTabShowing && Index-- == 0) return page;
    return nullptr;
}

Integer TPageControl::ActivePageIndex() const
{
    return FActivePage ? FActivePage->PageIndex() : -1;
}

// An index out of range means no active page instead of an error.
void TPageControl::SetActivePageIndex(Integer Value)
{
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[Value] : nullptr);
}

// A page of another control is ignored. Null shows no page. Neither OnChanging nor OnChange fires
// here; SelectNextPage and a user's click go through those.
void TPageControl::SetActivePage(TTabSheet* Page)
{
    if (Page && Page->FPageControl != this) return;
    ChangeActivePage(Page);
    SetTabIndex(Page ? Page->TabIndex() : -1);
}

// The new page is brought up before the old one is hidden, so the area is not left empty in
// between. FActivePage changes first, so that handlers run by the showing already see the new
// page.
void TPageControl::ChangeActivePage(TTabSheet* Page)
{
    if (FActivePage == Page) return;
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
    }
    // A handler run while the new page was shown may have moved the old one to another page
    // control, where its visibility is no longer this control's business.
    if (old && old->FPageControl == this) old->SetVisible(false);
}

// The default is the page's own image index, because hidden tabs make places unfit for choosing
// images. The place itself serves when no page matches, and the event has the last word.
Integer TPageControl::GetImageIndex(Integer TabIndex)
{
    TTabSheet* page = PageOfTab(TabIndex);
    Integer index = page ? page->ImageIndex() : TabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, index);
    return index;
}

// Walks round the list from CurPage and tries CurPage itself last, so it can return the page it
// started from. With three pages and a start at 2, forward tries 0, 1, 2.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    Integer count = PageCount();
    if (count == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    // For an unknown or null page the start is set so that the first step lands on an end: going
    // forward from count - 1 tries page 0 first, going back from 0 tries the last page first.
    Integer start = it == FPages.end() ? (GoForward ? count - 1 : 0) : static_cast<Integer>(it - FPages.begin());
    Integer i = start;
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[i];
        if (!CheckTabVisible || page->TabVisible()) return page;
    } while (i != start);
    return nullptr;
}

// Acts like a user's choice: the change can be refused through OnChanging and is followed by
// Change, neither of which SetActivePage does. Coming round to the current page counts as no
// change, so no event fires.
void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible)
{
    TTabSheet* page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
    if (!page || page == FActivePage || !CanChange()) return;
    SetActivePage(page);
    Change();
}

void TPageControl::Change()
{
    // The user chose a tab: its page comes to the front first.
    if (HandleAllocated()) ChangeActivePage(PageOfTab(TabIndex()));
    TCustomTabControl::Change();
}

void TPageControl::CMDialogKey(TMessage& Message)
{
    // Ctrl+Tab and Ctrl+Shift+Tab go through the pages of the control that
    // holds the focus.
    if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated()) {
        HWND focus = GetFocus();
        // IsChild does not count the window itself, so the focus on the tab row is tested apart
        // from the focus inside a page.
        if (focus && (focus == FHandle || IsChild(FHandle, focus))) {
            // GetKeyState is negative while a key is down, so Shift up means forward.
            SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
            Message.Result = 1;
            return;
        }
    }
    TCustomTabControl::CMDialogKey(Message);
}

// ---------------------------------------------------------------------------
// TTreeNode

TTreeNode::TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner)
{
    // Counted here and uncounted in the destructor, so a node whose insertion fails leaves the
    // count right once it is deleted.
    ++FOwner->FCount;
}

// Frees the node with its whole subtree, in one of two ways. With an item in a live window,
// deleting that item makes the platform report each descendant, and CNNotify frees their nodes.
// Without a window the nodes stand in FSaved, and the subtree is cut out of that list here.
TTreeNode::~TTreeNode()
{
    // Tells CNNotify, which is called during TVM_DELETEITEM for this very node, not to delete it a
    // second time.
    FDeleting = true;
    TCustomTreeView* tree = FOwner->FOwner;
    if (FItemId && tree->HandleAllocated()) {
        // The platform tells of every item that goes; the children are freed then.
        SendMessageW(tree->FHandle, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(FItemId));
    } else {
        auto& saved = FOwner->FSaved;
        auto it = std::find_if(saved.begin(), saved.end(), [&](const TTreeNodes::TSavedNode& S) { return S.Node == this; });
        if (it != saved.end()) {
            // FSaved lists each node before its children, so the subtree is the run of deeper
            // levels right after the node. With levels 0, 1, 2, 1, 0, deleting the first entry
            // takes the first four and stops at the second 0.
            auto end = it + 1;
            while (end != saved.end() && end->Level > it->Level) ++end;
            std::vector<TTreeNode*> children;
            for (auto c = it + 1; c != end; ++c) children.push_back(c->Node);
            // The entries go before the nodes are deleted. Each descendant's destructor then finds
            // no entry of its own and frees nothing further, so no node is deleted twice.
            saved.erase(it, end);
            if (FOwner->FSavedSelected == this) FOwner->FSavedSelected = nullptr;
            if (FOwner->FSavedTop == this) FOwner->FSavedTop = nullptr;
            for (TTreeNode* c : children) {
                if (FOwner->FSavedSelected == c) FOwner->FSavedSelected = nullptr;
                if (FOwner->FSavedTop == c) FOwner->FSavedTop = nullptr;
                delete c;
            }
        }
    }
    --FOwner->FCount;
}

// Copies text, data pointer and image indexes, but no children and no expansion or selection. The
// data is shared, not duplicated. Going through the setters updates the item if there is one.
void TTreeNode::Assign(TPersistent* Source)
{
    if (auto* n = dynamic_cast<TTreeNode*>(Source)) {
        SetText(n->FText);
        FData = n->FData;
        SetImageIndex(n->FImageIndex);
        SetSelectedIndex(n->FSelectedIndex);
        SetStateIndex(n->FStateIndex);
        SetOverlayIndex(n->FOverlayIndex);
        return;
    }
    TPersistent::Assign(Source);
}

TCustomTreeView* TTreeNode::TreeView() const
{
    return FOwner->FOwner;
}

HWND TTreeNode::Handle() const
{
    return FOwner->Handle();
}

// Sends the parts named in Mask; the other members are filled in too, but the platform ignores
// them. Without an item the fields alone hold the value, and InsertItem sends them when the item
// is made.
void TTreeNode::UpdateItem(UINT Mask)
{
    if (!FItemId || !TreeView()->HandleAllocated()) return;
    TVITEMW item = {};
    item.mask = Mask | TVIF_HANDLE;
    item.hItem = FItemId;
    item.pszText = const_cast<wchar_t*>(WStr(FText));
    item.iImage = FImageIndex;
    item.iSelectedImage = FSelectedIndex;
    if (Mask & TVIF_STATE) {
        // The mask limits the change to the two image fields, so expansion, selection and cut
        // marks in the same state word survive.
        item.stateMask = TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK;
        // A negative index means no image and goes in as 0. The macros shift each index into its
        // own bits: state image 2 becomes 0x2000 and overlay 1 becomes 0x0100.
        item.state = INDEXTOSTATEIMAGEMASK(FStateIndex >= 0 ? FStateIndex : 0) |
                     INDEXTOOVERLAYMASK(FOverlayIndex >= 0 ? FOverlayIndex : 0);
    }
    SendMessageW(TreeView()->FHandle, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TTreeNode::SetText(const String& Value)
{
    FText = Value;
    UpdateItem(TVIF_TEXT);
}

void TTreeNode::SetImageIndex(Integer Value)
{
    FImageIndex = Value;
    UpdateItem(TVIF_IMAGE);
}

void TTreeNode::SetSelectedIndex(Integer Value)
{
    FSelectedIndex = Value;
    UpdateItem(TVIF_SELECTEDIMAGE);
}

void TTreeNode::SetStateIndex(Integer Value)
{
    FStateIndex = Value;
    UpdateItem(TVIF_STATE);
}

void TTreeNode::SetOverlayIndex(Integer Value)
{
    FOverlayIndex = Value;
    UpdateItem(TVIF_STATE);
}

// A node without an item answers false, and asking does not create a window. Used with a single
// state bit each time here.
bool TTreeNode::GetState(UINT StateMask) const
{
    if (!FItemId) return false;
    TVITEMW item = {};
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = FItemId;
    item.stateMask = StateMask;
    SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return (item.state & StateMask) != 0;
}

void TTreeNode::SetState(UINT StateMask, bool Value)
{
    TVITEMW item = {};
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = FItemId;
    item.stateMask = StateMask;
    item.state = Value ? StateMask : 0;
    SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Asks the platform for a neighbouring item and turns it into its node; null if there is none. All
// moves through the tree end up here, so a live window holds the one true order.
TTreeNode* TTreeNode::Related(UINT Code) const
{
    // The handle comes before FItemId is tested. Asking for it makes a missing window, and
    // CreateWnd then puts the saved nodes back and gives them their items. The other methods that
    // fetch the handle first do so for the same reason.
    HWND wnd = Handle();
    if (!FItemId) return nullptr;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_GETNEXTITEM, Code, reinterpret_cast<LPARAM>(FItemId)));
    return FOwner->GetNode(item);
}

bool TTreeNode::Expanded() const
{
    return GetState(TVIS_EXPANDED);
}

void TTreeNode::SetExpanded(bool Value)
{
    if (Value) Expand(false);
    else Collapse(false);
}

void TTreeNode::Expand(bool Recurse)
{
    ExpandItem(true, Recurse);
}

void TTreeNode::Collapse(bool Recurse)
{
    ExpandItem(false, Recurse);
}

// Fires the before-event, changes the item and fires the after-event, each once. It acts only if
// the state really changes, and a node without children is not expanded.
void TTreeNode::ExpandItem(bool AExpand, bool Recurse)
{
    TCustomTreeView* tree = TreeView();
    HWND wnd = Handle();
    if (AExpand != Expanded() && (HasChildren() || !AExpand)) {
        // The events come from here; the platform's own notifications of
        // this expansion are skipped.
        bool allow = AExpand ? tree->CanExpand(this) : tree->CanCollapse(this);
        // The handler may have freed the tree or had its window replaced, in which case neither
        // the window handle nor the item can be used.
        if (allow && StillControlOf(tree, wnd)) {
            {
                // Covers the message alone: the flag is off again before OnExpanded or OnCollapsed
                // runs, so expansions that happen inside those handlers are still reported.
                tree->FManualNotify = true;
                auto Restore = ScopeExit([&] { tree->FManualNotify = false; });
                SendMessageW(wnd, TVM_EXPAND, AExpand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(FItemId));
            }
            if (AExpand) tree->Expand(this);
            else tree->Collapse(this);
        }
    }
    // The children are visited whether or not this node changed, so a node that refuses, or is
    // already as wanted, does not stop the ones below it.
    if (Recurse)
        for (TTreeNode* c = getFirstChild(); c; c = c->GetNextSibling()) c->ExpandItem(AExpand, true);
}

// True also for a node that merely claims children through SetHasChildren. This lets ExpandItem go
// ahead and ask OnExpanding, which can then add the real ones.
bool TTreeNode::HasChildren() const
{
    if (!FItemId) return false;
    TVITEMW item = {};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = FItemId;
    SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.cChildren > 0 || getFirstChild() != nullptr;
}

// Sets the platform's child flag without adding nodes, so the item can show its button before its
// children are loaded.
void TTreeNode::SetHasChildren(bool Value)
{
    TVITEMW item = {};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = FItemId;
    item.cChildren = Value ? 1 : 0;
    SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

bool TTreeNode::Selected() const
{
    HWND wnd = Handle();
    return FItemId && reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_GETNEXTITEM, TVGN_CARET, 0)) == FItemId;
}

// Taking the selection away is done only if this node has it, or another node's selection would be
// lost.
void TTreeNode::SetSelected(bool Value)
{
    HWND wnd = Handle();
    if (Value) SendMessageW(wnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FItemId));
    else if (Selected()) SendMessageW(wnd, TVM_SELECTITEM, TVGN_CARET, 0);
}

bool TTreeNode::Focused() const
{
    return GetState(TreeItemFocused);
}

void TTreeNode::SetFocused(bool Value)
{
    SetState(TreeItemFocused, Value);
}

bool TTreeNode::DropTarget() const
{
    HWND wnd = Handle();
    return FItemId && reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0)) == FItemId;
}

// As with the selection, the mark is cleared only if it is on this node.
void TTreeNode::SetDropTarget(bool Value)
{
    HWND wnd = Handle();
    if (Value) SendMessageW(wnd, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(FItemId));
    else if (DropTarget()) SendMessageW(wnd, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
}

bool TTreeNode::Cut() const
{
    return GetState(TVIS_CUT);
}

void TTreeNode::SetCut(bool Value)
{
    SetState(TVIS_CUT, Value);
}

// Visible here means that each ancestor is expanded. The node may still be scrolled out of sight.
bool TTreeNode::IsVisible() const
{
    for (TTreeNode* p = Parent(); p; p = p->Parent())
        if (!p->Expanded()) return false;
    return true;
}

TTreeNode* TTreeNode::Parent() const
{
    return Related(TVGN_PARENT);
}

TTreeNode* TTreeNode::getFirstChild() const
{
    return Related(TVGN_CHILD);
}

// The platform has no direct question for this, so the children are walked to the end.
TTreeNode* TTreeNode::GetLastChild() const
{
    TTreeNode* last = getFirstChild();
    if (!last) return nullptr;
    while (TTreeNode* next = last->GetNextSibling()) last = next;
    return last;
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    return Related(TVGN_NEXT);
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    return Related(TVGN_PREVIOUS);
}

// The platform expects a visible item as the starting point, hence the check first.
TTreeNode* TTreeNode::GetNextVisible() const
{
    return IsVisible() ? Related(TVGN_NEXTVISIBLE) : nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const
{
    return IsVisible() ? Related(TVGN_PREVIOUSVISIBLE) : nullptr;
}

// Next node in reading order: the first child, else the next sibling of the node or of its nearest
// ancestor that has one. For A with children A1 and A2, followed by B, the order is A, A1, A2, B
// and then null.
TTreeNode* TTreeNode::GetNext() const
{
    if (TTreeNode* child = getFirstChild()) return child;
    for (const TTreeNode* n = this; n; n = n->Parent())
        if (TTreeNode* sibling = n->GetNextSibling()) return sibling;
    return nullptr;
}

// Undoes GetNext: the deepest last descendant of the previous sibling, or the parent if there is
// no such sibling. In the order A, A1, A2, B, going back from B gives A2, and from A1 it gives A.
TTreeNode* TTreeNode::GetPrev() const
{
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return Parent();
    while (TTreeNode* last = prev->GetLastChild()) prev = last;
    return prev;
}

// Counts direct children by walking them, so calling it in a loop condition costs a full walk each
// round.
Integer TTreeNode::Count() const
{
    Integer n = 0;
    for (TTreeNode* c = getFirstChild(); c; c = c->GetNextSibling()) ++n;
    return n;
}

// Walks from the first child, so reading all children by index takes quadratic time;
// GetNextSibling is the cheaper way through. A negative index or one past the end is an error.
TTreeNode* TTreeNode::Item(Integer Index) const
{
    TTreeNode* c = Index >= 0 ? getFirstChild() : nullptr;
    for (Integer i = 0; c && i < Index; ++i) c = c->GetNextSibling();
    if (!c) ListError(Index);
    return c;
}

Integer TTreeNode::Level() const
{
    Integer level = 0;
    for (TTreeNode* p = Parent(); p; p = p->Parent()) ++level;
    return level;
}

Integer TTreeNode::Index() const
{
    Integer index = 0;
    for (TTreeNode* p = GetPrevSibling(); p; p = p->GetPrevSibling()) ++index;
    return index;
}

// The number of nodes before this one in reading order, hence the index TTreeNodes::Item takes.
// With A, A1, A2, B the node B gives 3.
Integer TTreeNode::AbsoluteIndex() const
{
    Integer index = 0;
    for (TTreeNode* p = GetPrev(); p; p = p->GetPrev()) ++index;
    return index;
}

// Looks at ancestors of any depth, not just the direct parent. A node is not its own ancestor.
// MoveTo relies on this to refuse a move into the node's own subtree.
bool TTreeNode::HasAsParent(TTreeNode* Value) const
{
    if (!Value) return false;
    for (TTreeNode* p = Parent(); p; p = p->Parent())
        if (p == Value) return true;
    return false;
}

// Looks at direct children only; a deeper node or null gives -1.
Integer TTreeNode::IndexOf(TTreeNode* Value) const
{
    Integer index = 0;
    for (TTreeNode* c = getFirstChild(); c; c = c->GetNextSibling(), ++index)
        if (c == Value) return index;
    return -1;
}

TRect TTreeNode::DisplayRect(bool TextOnly) const
{
    HWND wnd = Handle();
    // The item goes in where the rectangle comes back.
    RECT r = {};
    HTREEITEM item = FItemId;
    // The platform reads the item handle from the first bytes of the rectangle, so it is copied
    // there byte by byte instead of through a cast pointer of another type.
    memcpy(&r, &item, sizeof(item));
    // The message fails for an item hidden under a collapsed parent, and the result is then an
    // empty rectangle.
    if (!FItemId || !SendMessageW(wnd, TVM_GETITEMRECT, TextOnly ? TRUE : FALSE, reinterpret_cast<LPARAM>(&r)))
        return TRect();
    return ToRect(r);
}

void TTreeNode::MakeVisible()
{
    SendMessageW(Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
}

// Asking for the edit leads to CNNotify and CanEdit before this returns, so a read-only tree or a
// handler can refuse. The result tells whether an edit box was opened.
bool TTreeNode::EditText()
{
    TCustomTreeView* tree = TreeView();
    HWND wnd = Handle();
    // The platform edits only in a tree that has the focus.
    if (tree->CanFocus()) tree->SetFocus();
    return SendMessageW(wnd, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(FItemId)) != 0;
}

// On Cancel the edit ends without a text, which reaches Edit as a null pointer and fires
// OnCancelEdit.
void TTreeNode::EndEdit(bool Cancel)
{
    SendMessageW(Handle(), TVM_ENDEDITLABELNOW, Cancel ? TRUE : FALSE, 0);
}

// Passes an empty compare function, so CompareNodes falls back to OnCompare and then to the text.
bool TTreeNode::AlphaSort(bool Recurse)
{
    return TreeView()->SortChildren(this, {}, 0, Recurse);
}

bool TTreeNode::CustomSort(TTVCompareEvent SortProc, Integer Data, bool Recurse)
{
    return TreeView()->SortChildren(this, SortProc, Data, Recurse);
}

// Each delete takes the child out of the window, so the first child is asked for anew every time.
// Stepping on from a deleted node would read freed memory.
void TTreeNode::DeleteChildren()
{
    while (TTreeNode* c = getFirstChild()) delete c;
}

// The platform cannot move an item, so the subtree is recorded, its items are deleted while the
// node objects are kept, and new items are made at the new place. Pointers to the nodes stay
// valid, but item handles change.
void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode)
{
    if (Destination == this) return;
    // Such a destination would lose its own item together with the subtree, leaving nowhere to put
    // the node.
    if (Destination && Destination->HasAsParent(this))
        throw EInvalidOperation(u"A node cannot be moved under one of its own children");
    HWND wnd = Handle();
    // The new place, by nodes: they stay while this one's items go.
    TTreeNode* parent = nullptr;
    TTreeNode* after = nullptr;
    HTREEITEM afterSpecial = TVI_LAST;
    switch (Mode) {
    case naAdd:
    case naAddFirst:
        parent = Destination ? Destination->Parent() : nullptr;
        afterSpecial = Mode == naAdd ? TVI_LAST : TVI_FIRST;
        break;
    case naAddChild:
    case naAddChildFirst:
        parent = Destination;
        afterSpecial = Mode == naAddChild ? TVI_LAST : TVI_FIRST;
        break;
    case naInsert:
        parent = Destination ? Destination->Parent() : nullptr;
        after = Destination ? Destination->GetPrevSibling() : nullptr;
        // If the node already stands right before Destination, the sibling to follow would be the
        // node itself, whose item is about to go. With X, this and Destination in a row, X is
        // taken instead. With no X, TVI_FIRST applies.
        if (after == this) after = GetPrevSibling();
        afterSpecial = Destination ? TVI_FIRST : TVI_LAST;
        break;
    }
    TCustomTreeView* tree = TreeView();
    // Read before the item goes, since the platform moves the selection elsewhere when a selected
    // item is deleted.
    bool wasSelected = Selected();
    std::vector<TTreeNodes::TSavedNode> list;
    FOwner->SaveSubtree(this, 0, list);
    {
        // Makes CNNotify clear the item handles but leave the nodes alive and OnDeletion silent.
        // The scope resets it even if something throws; left on, later deletions would not free
        // their nodes.
        FOwner->FKeepNodes = true;
        auto Restore = ScopeExit([&] { FOwner->FKeepNodes = false; });
        SendMessageW(wnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(FItemId));
    }
    for (auto& s : list) s.Node->FItemId = nullptr;
    // The handles of parent and predecessor are read only now, after the old items are gone. The
    // list starts at level 0 with the moved node and carries the expansion along.
    FOwner->RestoreSubtree(list, parent ? parent->FItemId : TVI_ROOT, after ? after->FItemId : afterSpecial);
    if (wasSelected) tree->SetSelected(this);
}

// ---------------------------------------------------------------------------
// TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}

TTreeNodes::~TTreeNodes()
{
    // Frees nodes that wait without a window. Those in a live window are cleared earlier by the
    // tree's destructor.
    FreeSaved();
}

HWND TTreeNodes::Handle() const
{
    return FOwner->Handle();
}

// The way from an item back to its node: InsertItem stores the node's address as the item's
// parameter. Null for a null item, an item the window does not know, or no window.
TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) const
{
    if (!ItemId || !FOwner->HandleAllocated()) return nullptr;
    TVITEMW item = {};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = ItemId;
    if (!SendMessageW(FOwner->FHandle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<TTreeNode*>(item.lParam);
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    HWND wnd = Handle();
    return GetNode(reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
}

// Walks in reading order from the top, so a loop over all indexes takes quadratic time; GetNext is
// the better way through.
TTreeNode* TTreeNodes::Item(Integer Index) const
{
    if (Index < 0 || Index >= FCount) ListError(Index);
    TTreeNode* n = GetFirstNode();
    for (Integer i = 0; n && i < Index; ++i) n = n->GetNext();
    // FCount counts node objects, not items, so the walk can end early while a node has no item
    // yet.
    if (!n) ListError(Index);
    return n;
}

// Turns a node and a mode into the parent and predecessor that the platform wants. The naInsert
// mode means right before Relative: in A, B, C, inserting at C goes after B, and at A it uses
// TVI_FIRST. With a null Relative it appends at the root.
void TTreeNodes::InsertPosition(TTreeNode* Relative, TNodeAttachMode Mode, HTREEITEM& Parent, HTREEITEM& After) const
{
    auto parentOf = [](TTreeNode* Node) {
        TTreeNode* p = Node ? Node->Parent() : nullptr;
        return p ? p->FItemId : TVI_ROOT;
    };
    switch (Mode) {
    case naAdd:
    case naAddFirst:
        Parent = parentOf(Relative);
        After = Mode == naAdd ? TVI_LAST : TVI_FIRST;
        break;
    case naAddChild:
    case naAddChildFirst:
        Parent = Relative ? Relative->FItemId : TVI_ROOT;
        After = Mode == naAddChild ? TVI_LAST : TVI_FIRST;
        break;
    case naInsert: {
        Parent = parentOf(Relative);
        TTreeNode* prev = Relative ? Relative->GetPrevSibling() : nullptr;
        After = prev ? prev->FItemId : (Relative ? TVI_FIRST : TVI_LAST);
        break;
    }
    }
}

// Makes the platform item for a node from its fields. The node's address goes in as the item's
// parameter, on which GetNode, the deletion notice, custom drawing and sorting all depend.
void TTreeNodes::InsertItem(TTreeNode* Node, HTREEITEM Parent, HTREEITEM After)
{
    TVINSERTSTRUCTW is = {};
    is.hParent = Parent;
    is.hInsertAfter = After;
    is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    is.item.pszText = const_cast<wchar_t*>(WStr(Node->FText));
    is.item.lParam = reinterpret_cast<LPARAM>(Node);
    is.item.iImage = Node->FImageIndex;
    is.item.iSelectedImage = Node->FSelectedIndex;
    is.item.stateMask = TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK;
    is.item.state = INDEXTOSTATEIMAGEMASK(Node->FStateIndex >= 0 ? Node->FStateIndex : 0) |
                    INDEXTOOVERLAYMASK(Node->FOverlayIndex >= 0 ? Node->FOverlayIndex : 0);
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(FOwner->FHandle, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
    // FItemId keeps its old value on failure, so the caller must have left it null for the node to
    // be deleted properly.
    if (!item) throw EOutOfResources(u"Failed to create tree node");
    Node->FItemId = item;
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Relative, const String& S, void* Ptr, TNodeAttachMode Mode)
{
    // Called for its effect: it makes the window and puts saved nodes back, so that Relative has
    // an item when InsertPosition reads it.
    Handle();
    HTREEITEM parent = TVI_ROOT, after = TVI_LAST;
    InsertPosition(Relative, Mode, parent, after);
    auto* node = new TTreeNode(this);
    node->FText = S;
    node->FData = Ptr;
    try {
        InsertItem(node, parent, after);
    } catch (...) {
        // The node has no item and no saved entry, so its destructor just lowers the count.
        delete node;
        throw;
    }
    // The text sort orders bring the new node into place among its siblings at once; other sort
    // types leave it where it was inserted. A null node stands for the root level.
    if (FOwner->FSortType == stText || FOwner->FSortType == stBoth)
        FOwner->SortChildren(GetNode(parent == TVI_ROOT ? nullptr : parent), {}, 0, false);
    FOwner->Added(node);
    return node;
}

// Nodes without a window are freed from the saved list. In a live window deleting TVI_ROOT removes
// all items, and CNNotify frees a node for each one, firing OnDeletion as it goes.
void TTreeNodes::Clear()
{
    FreeSaved();
    if (FOwner->HandleAllocated() && FCount > 0) {
        auto Update = UpdateScope(*this);
        SendMessageW(FOwner->FHandle, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    }
}

// The list is swapped out first. Each destructor then finds FSaved empty and frees just its own
// node, and the loop reaches the descendants itself, as they are entries too.
void TTreeNodes::FreeSaved()
{
    std::vector<TSavedNode> saved;
    saved.swap(FSaved);
    FSavedSelected = nullptr;
    FSavedTop = nullptr;
    for (auto& s : saved) {
        // A null item keeps the destructor from sending a delete message to the window.
        s.Node->FItemId = nullptr;
        delete s.Node;
    }
}

// Calls may be nested: the first turns painting off and the matching last EndUpdate turns it on
// again.
void TTreeNodes::BeginUpdate()
{
    if (FUpdateCount++ == 0 && FOwner->HandleAllocated()) SendMessageW(FOwner->FHandle, WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate()
{
    // An extra EndUpdate is ignored, so the count does not drop below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0 && FOwner->HandleAllocated()) {
        SendMessageW(FOwner->FHandle, WM_SETREDRAW, TRUE, 0);
        // What changed while painting was off was not drawn, so the whole window is repainted.
        InvalidateRect(FOwner->FHandle, nullptr, TRUE);
    }
}

void TTreeNodes::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TTreeNodes*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Clearing would empty the source as well.
    if (src == this) return;
    auto Update = UpdateScope(*this);
    Clear();
    // Copies level by level: each source node's copy goes under its parent's copy.
    std::vector<TTreeNode*> parents;
    for (TTreeNode* n = src->GetFirstNode(); n; n = n->GetNext()) {
        Integer level = n->Level();
        // At this point parents[k] is the latest copy at level k. Cutting the list to the node's
        // level drops finished branches: for levels 0, 1, 2, 1 the last node cuts it to one entry,
        // the level 0 copy, which becomes its parent.
        parents.resize(static_cast<size_t>(level));
        TTreeNode* copy = AddChildObject(level > 0 ? parents[static_cast<size_t>(level) - 1] : nullptr, n->Text(), n->Data());
        copy->Assign(n);
        parents.push_back(copy);
    }
}

// Records a node before its children. RestoreSubtree and the node's destructor both need that
// order to tell a subtree from the levels alone.
void TTreeNodes::SaveSubtree(TTreeNode* Node, Integer Level, std::vector<TSavedNode>& List) const
{
    List.push_back(TSavedNode{Node, Level, Node->Expanded()});
    for (TTreeNode* c = Node->getFirstChild(); c; c = c->GetNextSibling()) SaveSubtree(c, Level + 1, List);
}

// Rebuilds items from a list made by SaveSubtree, under Parent and behind After. The list may hold
// several top-level nodes. The first level in it counts as depth 0.
void TTreeNodes::RestoreSubtree(const std::vector<TSavedNode>& List, HTREEITEM Parent, HTREEITEM After)
{
    if (List.empty()) return;
    Integer base = List.front().Level;
    std::vector<HTREEITEM> levels;  // the last item put at each level
    for (const TSavedNode& s : List) {
        size_t depth = static_cast<size_t>(s.Level - base);
        HTREEITEM parent = depth == 0 ? Parent : levels[depth - 1];
        // The first top node goes behind After and later ones behind the top node before them.
        // Deeper nodes are appended, as the list has them in order already. For levels 0, 1, 1, 0
        // the two children go under the first node, and the last entry goes right behind it.
        HTREEITEM after = depth == 0 ? (levels.empty() ? After : levels[0]) : TVI_LAST;
        InsertItem(s.Node, parent, after);
        levels.resize(depth + 1);
        levels[depth] = s.Node->FItemId;
    }
    // Expansion waits for a second pass, because an item cannot be expanded before its children
    // are there. The flag keeps OnExpanding and OnExpanded silent, as the user sees no change.
    FOwner->FManualNotify = true;
    auto Restore = ScopeExit([&] { FOwner->FManualNotify = false; });
    for (const TSavedNode& s : List)
        if (s.Expanded)
            SendMessageW(FOwner->FHandle, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.Node->FItemId));
}

// ---------------------------------------------------------------------------
// TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TWinControl(AOwner)
{
    InitComCtrl(ICC_TREEVIEW_CLASSES);
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    FTreeNodes = std::make_unique<TTreeNodes>(this);
    FCanvas = std::make_unique<TCanvas>();
    FImageChangeLink.OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
    FStateChangeLink.OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
}

TCustomTreeView::~TCustomTreeView()
{
    // The nodes are cleared here while messages still reach this class. Once this destructor is
    // done, CNNotify would no longer be called for deleted items and their nodes would not be
    // freed.
    Destroying();
    FTreeNodes->Clear();
}

void TCustomTreeView::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_TREEVIEWW);
    // Dragging is the framework's, not the platform's.
    Params.Style |= TVS_DISABLEDRAGDROP;
    if (FShowLines) Params.Style |= TVS_HASLINES;
    if (FShowRoot) Params.Style |= TVS_LINESATROOT;
    if (FShowButtons) Params.Style |= TVS_HASBUTTONS;
    if (!FReadOnly) Params.Style |= TVS_EDITLABELS;
    // The platform's style has the opposite sense: it is set when the selection should stay
    // visible without focus. TVS_EDITLABELS against FReadOnly is reversed in the same way.
    if (!FHideSelection) Params.Style |= TVS_SHOWSELALWAYS;
    if (FRowSelect) Params.Style |= TVS_FULLROWSELECT;
    if (FHotTrack) Params.Style |= TVS_TRACKSELECT;
    if (FAutoExpand) Params.Style |= TVS_SINGLEEXPAND;
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Sends what styles cannot carry, then rebuilds the nodes kept by DestroyWnd.
void TCustomTreeView::CreateWnd()
{
    TWinControl::CreateWnd();
    ApplyColors();
    ApplyImages();
    // A negative indent means it was not set, and the platform's own stays.
    if (FIndent >= 0) SendMessageW(FHandle, TVM_SETINDENT, static_cast<WPARAM>(FIndent), 0);
    if (!FTreeNodes->FSaved.empty()) {
        std::vector<TTreeNodes::TSavedNode> saved;
        // Taken out before the rebuild, so that with a live window FSaved is empty and the items
        // alone hold the structure.
        saved.swap(FTreeNodes->FSaved);
        TTreeNode* selected = FTreeNodes->FSavedSelected;
        TTreeNode* top = FTreeNodes->FSavedTop;
        FTreeNodes->FSavedSelected = nullptr;
        FTreeNodes->FSavedTop = nullptr;
        FTreeNodes->RestoreSubtree(saved, TVI_ROOT, TVI_LAST);
        if (selected) SendMessageW(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected->FItemId));
        // Comes after the selection, because selecting an item can scroll the tree to it.
        if (top) SendMessageW(FHandle, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(top->FItemId));
    }
}

void TCustomTreeView::DestroyWnd()
{
    if (FTreeNodes->FCount > 0 && !(ComponentState() & csDestroying)) {
        // The nodes outlive the window: their order, levels and expansion are
        // kept and put back into the next window.
        std::vector<TTreeNodes::TSavedNode> saved;
        // Goes over the top level only; SaveSubtree adds each node's descendants.
        for (TTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->GetNextSibling()) FTreeNodes->SaveSubtree(n, 0, saved);
        // Selection and top item have to be read while the window still exists. Until the next one
        // is made, Selected and TopItem answer from these fields.
        FTreeNodes->FSavedSelected = Selected();
        FTreeNodes->FSavedTop = TopItem();
        {
            // The platform reports each item as the window goes. With this set, CNNotify keeps the
            // nodes, which the next window will show again.
            FTreeNodes->FKeepNodes = true;
            auto Restore = ScopeExit([&] { FTreeNodes->FKeepNodes = false; });
            TWinControl::DestroyWnd();
        }
        for (auto& s : saved) s.Node->FItemId = nullptr;
        FTreeNodes->FSaved = std::move(saved);
        return;
    }
    TWinControl::DestroyWnd();
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && dynamic_cast<TCustomImageList*>(AComponent)) ApplyImages();
}

void TCustomTreeView::ImageListChange(TObject*)
{
    ApplyImages();
}

// Sends what both links show at the moment; a missing list goes in as a null handle and takes the
// old one off the window.
void TCustomTreeView::ApplyImages()
{
    if (!HandleAllocated()) return;
    SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(Images() ? Images()->Handle() : nullptr));
    SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_STATE,
                 reinterpret_cast<LPARAM>(StateImages() ? StateImages()->Handle() : nullptr));
}

void TCustomTreeView::ApplyColors()
{
    if (!HandleAllocated()) return;
    SendMessageW(FHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    SendMessageW(FHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
}

void TCustomTreeView::CMColorChanged(TMessage& Message)
{
    TWinControl::CMColorChanged(Message);
    ApplyColors();
}

void TCustomTreeView::CMFontChanged(TMessage& Message)
{
    TWinControl::CMFontChanged(Message);
    // The text colour belongs to the font, but the tree takes it in a message of its own, so a
    // font change has to send it again.
    ApplyColors();
}

void TCustomTreeView::SetImages(TCustomImageList* Value)
{
    if (RelinkImages(this, FImageChangeLink, Value, &FStateChangeLink)) ApplyImages();
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value)
{
    if (RelinkImages(this, FStateChangeLink, Value, &FImageChangeLink)) ApplyImages();
}

// For styles the tree accepts while it lives, so no new window is needed and the items stay.
// Without a window the field is enough, as CreateParams reads it.
void TCustomTreeView::SetStyleBit(DWORD Bit, bool On)
{
    if (HandleAllocated()) ApplyStyle(FHandle, Bit, On);
}

void TCustomTreeView::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    SetStyleBit(TVS_EDITLABELS, !Value);
}

void TCustomTreeView::SetShowLines(bool Value)
{
    FShowLines = Value;
    SetStyleBit(TVS_HASLINES, Value);
}

void TCustomTreeView::SetShowRoot(bool Value)
{
    FShowRoot = Value;
    SetStyleBit(TVS_LINESATROOT, Value);
}

void TCustomTreeView::SetShowButtons(bool Value)
{
    FShowButtons = Value;
    SetStyleBit(TVS_HASBUTTONS, Value);
}

void TCustomTreeView::SetHideSelection(bool Value)
{
    FHideSelection = Value;
    SetStyleBit(TVS_SHOWSELALWAYS, !Value);
}

void TCustomTreeView::SetRowSelect(bool Value)
{
    FRowSelect = Value;
    SetStyleBit(TVS_FULLROWSELECT, Value);
}

void TCustomTreeView::SetHotTrack(bool Value)
{
    FHotTrack = Value;
    SetStyleBit(TVS_TRACKSELECT, Value);
}

void TCustomTreeView::SetAutoExpand(bool Value)
{
    FAutoExpand = Value;
    SetStyleBit(TVS_SINGLEEXPAND, Value);
}

// The border is an extended style that CreateParams sets, so here the window is made again;
// DestroyWnd and CreateWnd carry the nodes across.
void TCustomTreeView::SetBorderStyle(TBorderStyle Value)
{
    SetRecreating(FBorderStyle, Value);
}

Integer TCustomTreeView::Indent()
{
    if (HandleAllocated()) return static_cast<Integer>(SendMessageW(FHandle, TVM_GETINDENT, 0, 0));
    return FIndent;
}

void TCustomTreeView::SetIndent(Integer Value)
{
    FIndent = Value;
    if (HandleAllocated()) SendMessageW(FHandle, TVM_SETINDENT, static_cast<WPARAM>(Value), 0);
}

// Sorts the nodes in a live window at once, all levels included. From then on AddNode keeps new
// ones in order for stText and stBoth.
void TCustomTreeView::SetSortType(TSortType Value)
{
    if (FSortType == Value) return;
    FSortType = Value;
    if (Value != stNone && HandleAllocated()) AlphaSort(true);
}

TTreeNode* TCustomTreeView::Selected()
{
    if (!HandleAllocated()) return FTreeNodes->FSavedSelected;
    return FTreeNodes->GetNode(reinterpret_cast<HTREEITEM>(SendMessageW(FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

void TCustomTreeView::SetSelected(TTreeNode* Value)
{
    if (Value) Value->SetSelected(true);
    else if (HandleAllocated()) SendMessageW(FHandle, TVM_SELECTITEM, TVGN_CARET, 0);
}

TTreeNode* TCustomTreeView::TopItem()
{
    if (!HandleAllocated()) return FTreeNodes->FSavedTop;
    return FTreeNodes->GetNode(
        reinterpret_cast<HTREEITEM>(SendMessageW(FHandle, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

void TCustomTreeView::SetTopItem(TTreeNode* Value)
{
    if (Value) SendMessageW(Handle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(Value->FItemId));
}

TTreeNode* TCustomTreeView::DropTarget()
{
    if (!HandleAllocated()) return nullptr;
    return FTreeNodes->GetNode(reinterpret_cast<HTREEITEM>(SendMessageW(FHandle, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0)));
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value)
{
    if (Value) Value->SetDropTarget(true);
    else if (HandleAllocated()) SendMessageW(FHandle, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
}

// Gives null where no item lies, since the platform then leaves the hit item empty.
TTreeNode* TCustomTreeView::GetNodeAt(Integer X, Integer Y)
{
    TVHITTESTINFO info = {};
    info.pt = POINT{X, Y};
    SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    return FTreeNodes->GetNode(info.hItem);
}

// The platform answers with one or more flags, and the table adds the framework's flag for each
// that is set.
THitTests TCustomTreeView::GetHitTestInfoAt(Integer X, Integer Y)
{
    TVHITTESTINFO info = {};
    info.pt = POINT{X, Y};
    SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    static const struct {
        UINT Flag;
        THitTests Test;
    } map[] = {
        {TVHT_ABOVE, htAbove},           {TVHT_BELOW, htBelow},         {TVHT_NOWHERE, htNowhere},
        {TVHT_ONITEMBUTTON, htOnButton}, {TVHT_ONITEMICON, htOnIcon},   {TVHT_ONITEMINDENT, htOnIndent},
        {TVHT_ONITEMLABEL, htOnLabel},   {TVHT_ONITEMRIGHT, htOnRight}, {TVHT_ONITEMSTATEICON, htOnStateIcon},
        {TVHT_TOLEFT, htToLeft},         {TVHT_TORIGHT, htToRight},
    };
    THitTests result = 0;
    for (const auto& m : map)
        if (info.flags & m.Flag) result |= m.Test;
    // TVHT_ONITEM combines the icon, label and state icon flags, so it cannot stand in the table
    // as a single bit. A hit on the label gives both htOnLabel and htOnItem.
    if (info.flags & TVHT_ONITEM) result |= htOnItem;
    return result;
}

bool TCustomTreeView::IsEditing()
{
    return EditHandle() != nullptr;
}

HWND TCustomTreeView::EditHandle()
{
    if (!HandleAllocated()) return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(FHandle, TVM_GETEDITCONTROL, 0, 0));
}

void TCustomTreeView::FullExpand()
{
    // Walks the top level; Expand(true) takes care of everything below each node.
    for (TTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse()
{
    for (TTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

bool TCustomTreeView::AlphaSort(bool Recurse)
{
    return SortChildren(nullptr, {}, 0, Recurse);
}

bool TCustomTreeView::CustomSort(TTVCompareEvent SortProc, Integer Data, bool Recurse)
{
    return SortChildren(nullptr, SortProc, Data, Recurse);
}

namespace {

// Carries the sort settings through the platform to CompareNodes. It lives on the stack of
// SortChildren, which is enough because the sort message returns only when sorting is done.
struct TSortContext {
    TCustomTreeView* Tree;
    const TTVCompareEvent* Proc;
    Integer Data;
};

// Called by the platform with two item parameters, which are the node addresses. The given
// function comes first, then OnCompare, and last a comparison of the texts without regard to case.
// A negative result puts the first node in front.
int CALLBACK CompareNodes(LPARAM Item1, LPARAM Item2, LPARAM Context)
{
    auto* ctx = reinterpret_cast<TSortContext*>(Context);
    auto* n1 = reinterpret_cast<TTreeNode*>(Item1);
    auto* n2 = reinterpret_cast<TTreeNode*>(Item2);
    // A handler that leaves the result alone declares the two nodes equal.
    Integer result = 0;
    if (ctx->Proc && *ctx->Proc) (*ctx->Proc)(ctx->Tree, n1, n2, ctx->Data, result);
    else if (ctx->Tree->OnCompare) ctx->Tree->OnCompare(ctx->Tree, n1, n2, ctx->Data, result);
    else result = AnsiCompareText(n1->Text(), n2->Text());
    return result;
}

} // namespace

// Sorts the direct children of Node, or the top level for null, and with Recurse each level below.
// Returns false if sorting any visited level failed.
bool TCustomTreeView::SortChildren(TTreeNode* Node, const TTVCompareEvent& SortProc, Integer Data, bool Recurse)
{
    HWND wnd = Handle();
    TSortContext ctx{this, &SortProc, Data};
    TVSORTCB sort = {};
    sort.hParent = Node ? Node->FItemId : TVI_ROOT;
    sort.lpfnCompare = CompareNodes;
    sort.lParam = reinterpret_cast<LPARAM>(&ctx);
    bool ok = SendMessageW(wnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)) != 0;
    if (Recurse) {
        TTreeNode* c = Node ? Node->getFirstChild() : FTreeNodes->GetFirstNode();
        // Goes on in the new order and skips nodes without children. The recursive call stands
        // before "&& ok", so a failure on one branch does not keep the others from being sorted.
        for (; c; c = c->GetNextSibling())
            if (c->getFirstChild()) ok = SortChildren(c, SortProc, Data, true) && ok;
    }
    return ok;
}

bool TCustomTreeView::CanChange(TTreeNode* Node)
{
    return Allowed(OnChanging, this, Node);
}

void TCustomTreeView::Change(TTreeNode* Node)
{
    if (OnChange) OnChange(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node)
{
    return Allowed(OnExpanding, this, Node);
}

void TCustomTreeView::Expand(TTreeNode* Node)
{
    if (OnExpanded) OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node)
{
    return Allowed(OnCollapsing, this, Node);
}

void TCustomTreeView::Collapse(TTreeNode* Node)
{
    if (OnCollapsed) OnCollapsed(this, Node);
}

// A read-only tree refuses without asking the handler, so OnEditing cannot override it.
bool TCustomTreeView::CanEdit(TTreeNode* Node)
{
    bool allow = !FReadOnly;
    if (allow && OnEditing) OnEditing(this, Node, allow);
    return allow;
}

// Ends a label edit. A null text means the edit was cancelled and the node keeps its text.
// Otherwise OnEdited gets a copy it may change, and the changed copy is what the node receives.
void TCustomTreeView::Edit(const TVITEMW& Item)
{
    TTreeNode* node = FTreeNodes->GetNode(Item.hItem);
    if (!node) return;
    HWND wnd = FHandle;
    if (!Item.pszText) {
        if (OnCancelEdit) OnCancelEdit(this);
        return;
    }
    String s = FromWStr(Item.pszText);
    if (OnEdited) OnEdited(this, node, s);
    // The handler may have freed the tree or the node.
    if (StillControlOf(this, wnd) && FTreeNodes->GetNode(Item.hItem) == node) node->SetText(s);
}

void TCustomTreeView::Delete(TTreeNode* Node)
{
    if (OnDeletion) OnDeletion(this, Node);
}

void TCustomTreeView::Added(TTreeNode* Node)
{
    if (OnAddition) OnAddition(this, Node);
}

void TCustomTreeView::CMWantSpecialKey(TMessage& Message)
{
    // While a label is edited, Enter, Escape and Tab are the edit's.
    if (IsEditing() && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE || Message.WParam == VK_TAB)) {
        Message.Result = 1;
        return;
    }
    TWinControl::CMWantSpecialKey(Message);
}

void TCustomTreeView::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_NOTIFY) {
        CNNotify(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

void TCustomTreeView::CNNotify(TMessage& Message)
{
    auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
    Message.Result = 0;
    switch (hdr->code) {
    case TVN_SELCHANGINGW:
    case TVN_SELCHANGINGA: {
        auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
        // The node is null when the selection goes away altogether, so handlers must expect that.
        // A result of 1 refuses the change.
        Message.Result = CanChange(FTreeNodes->GetNode(nm->itemNew.hItem)) ? 0 : 1;
        return;
    }
    case TVN_SELCHANGEDW:
    case TVN_SELCHANGEDA: {
        auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
        Change(FTreeNodes->GetNode(nm->itemNew.hItem));
        return;
    }
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDINGA: {
        // ExpandItem and RestoreSubtree set this flag around their own messages. Without the test,
        // OnExpanding and OnExpanded would fire twice for an expansion made in code.
        if (FManualNotify) return;
        auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
        TTreeNode* node = FTreeNodes->GetNode(nm->itemNew.hItem);
        if (!node) return;
        bool allow = nm->action == TVE_EXPAND ? CanExpand(node) : CanCollapse(node);
        Message.Result = allow ? 0 : 1;
        return;
    }
    case TVN_ITEMEXPANDEDW:
    case TVN_ITEMEXPANDEDA: {
        if (FManualNotify) return;
        auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
        TTreeNode* node = FTreeNodes->GetNode(nm->itemNew.hItem);
        if (!node) return;
        if (nm->action == TVE_EXPAND) Expand(node);
        else if (nm->action == TVE_COLLAPSE) Collapse(node);
        return;
    }
    case TVN_BEGINLABELEDITW: {
        auto* nm = reinterpret_cast<NMTVDISPINFOW*>(hdr);
        TTreeNode* node = FTreeNodes->GetNode(nm->item.hItem);
        // A result of 1 stops the edit before the edit box appears, which is also the answer for
        // an unknown item.
        Message.Result = node && CanEdit(node) ? 0 : 1;
        return;
    }
    case TVN_ENDLABELEDITW: {
        // The node's text is set by Edit (after OnEdited may change it), so
        // the platform is told not to set its own.
        Edit(reinterpret_cast<NMTVDISPINFOW*>(hdr)->item);
        Message.Result = 0;
        return;
    }
    case TVN_DELETEITEMW:
    case TVN_DELETEITEMA: {
        // The node is taken from the notice itself and not through GetNode, as the item is on its
        // way out.
        auto* node = reinterpret_cast<TTreeNode*>(reinterpret_cast<NMTREEVIEWW*>(hdr)->itemOld.lParam);
        if (!node) return;
        // Cleared before the node can be deleted, so its destructor does not ask the platform to
        // delete the same item again.
        node->FItemId = nullptr;
        if (FTreeNodes->FKeepNodes) return;
        Delete(node);
        // FDeleting is set if this notice was caused by the node's own destructor. The other
        // nodes, such as its descendants or those in Clear, are freed here.
        if (!node->FDeleting) delete node;
        return;
    }
    case NM_CUSTOMDRAW:
        Message.Result = DoCustomDraw(*reinterpret_cast<NMTVCUSTOMDRAW*>(hdr));
        return;
    default: return;
    }
}

// Tells which drawing stages anyone listens to, so DoCustomDraw asks the platform for no more than
// those. The simple events know just the stage before painting; the advanced ones hear both.
bool TCustomTreeView::IsCustomDrawn(TCustomDrawStage Stage, bool Item) const
{
    if (Item) return (Stage == cdPrePaint && OnCustomDrawItem) || static_cast<bool>(OnAdvancedCustomDrawItem);
    return (Stage == cdPrePaint && OnCustomDraw) || static_cast<bool>(OnAdvancedCustomDraw);
}

// Both events share one answer: the advanced handler runs second, sees what the simple one decided
// and may change it.
bool TCustomTreeView::CustomDraw(const TRect& ARect, TCustomDrawStage Stage)
{
    bool defaultDraw = true;
    if (Stage == cdPrePaint && OnCustomDraw) OnCustomDraw(this, ARect, defaultDraw);
    if (OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, ARect, Stage, defaultDraw);
    return defaultDraw;
}

bool TCustomTreeView::CustomDrawItem(TTreeNode* Node, TCustomDrawState State, TCustomDrawStage Stage,
                                     bool& PaintImages)
{
    bool defaultDraw = true;
    if (Stage == cdPrePaint && OnCustomDrawItem) OnCustomDrawItem(this, Node, State, defaultDraw);
    if (OnAdvancedCustomDrawItem) OnAdvancedCustomDrawItem(this, Node, State, Stage, PaintImages, defaultDraw);
    return defaultDraw;
}

// Answers the platform stage by stage. The result for the whole control decides which further
// notices come, and the result for an item decides whether the platform draws it and with which
// colours.
LRESULT TCustomTreeView::DoCustomDraw(NMTVCUSTOMDRAW& Draw)
{
    NMCUSTOMDRAW& cd = Draw.nmcd;
    switch (cd.dwDrawStage) {
    case CDDS_PREPAINT: {
        LRESULT result = CDRF_DODEFAULT;
        if (IsCustomDrawn(cdPrePaint, false)) {
            TCanvasPaintScope scope(FCanvas.get(), cd.hdc, Font(), Color());
            // Skipping the default drawing ends the matter for this paint: the handler has drawn
            // the whole control, and the item events do not follow.
            if (!CustomDraw(ToRect(cd.rc), cdPrePaint)) return CDRF_SKIPDEFAULT;
        }
        if (IsCustomDrawn(cdPrePaint, true) || IsCustomDrawn(cdPostPaint, true)) result |= CDRF_NOTIFYITEMDRAW;
        if (IsCustomDrawn(cdPostPaint, false)) result |= CDRF_NOTIFYPOSTPAINT;
        return result;
    }
    case CDDS_POSTPAINT: {
        TCanvasPaintScope scope(FCanvas.get(), cd.hdc);
        CustomDraw(ToRect(cd.rc), cdPostPaint);
        return CDRF_DODEFAULT;
    }
    case CDDS_ITEMPREPAINT:
    case CDDS_ITEMPOSTPAINT: {
        // The notice carries the item's parameter, which is the node's address, so no lookup is
        // needed.
        auto* node = reinterpret_cast<TTreeNode*>(cd.lItemlParam);
        if (!node) return CDRF_DODEFAULT;
        TCustomDrawStage stage = cd.dwDrawStage == CDDS_ITEMPREPAINT ? cdPrePaint : cdPostPaint;
        TCanvasPaintScope scope(FCanvas.get(), cd.hdc);
        // The colours the platform would use; the handler may change them.
        FCanvas->Font()->SetColor(static_cast<TColor>(Draw.clrText));
        FCanvas->Brush()->SetColor(static_cast<TColor>(Draw.clrTextBk));
        bool paintImages = true;
        bool defaultDraw = CustomDrawItem(node, DrawStateOf(cd.uItemState), stage, paintImages);
        // After painting there is nothing left to skip or recolour, so the handler's answer is not
        // used.
        if (stage == cdPostPaint) return CDRF_DODEFAULT;
        // The notice after an item's painting has to be requested now, and only the advanced event
        // wants it.
        LRESULT result = OnAdvancedCustomDrawItem ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
        if (!defaultDraw) return result | CDRF_SKIPDEFAULT;
        // The handler may have chosen a system colour, which has to become a plain RGB value.
        // CDRF_NEWFONT tells the platform to take up the changed settings.
        Draw.clrText = static_cast<COLORREF>(ColorToRGB(FCanvas->Font()->Color()));
        Draw.clrTextBk = static_cast<COLORREF>(ColorToRGB(FCanvas->Brush()->Color()));
        return result | CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
    }
}

// ---------------------------------------------------------------------------
// TCustomUpDown

TCustomUpDown::TCustomUpDown(TComponent* AOwner) : TWinControl(AOwner)
{
    InitComCtrl(ICC_UPDOWN_CLASS);
    // As wide as a vertical scroll bar, so its arrows match the user's system setting.
    SetBounds(0, 0, GetSystemMetrics(SM_CXVSCROLL), 25);
}

TCustomUpDown::~TCustomUpDown()
{
    Destroying();
    // The associate would otherwise notify an up-down that no longer exists when it is freed
    // later.
    if (FAssociate) FAssociate->RemoveFreeNotification(this);
}

void TCustomUpDown::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, UPDOWN_CLASSW);
    // Makes the platform write the position into the associate's text by itself, so no code here
    // does it.
    Params.Style |= UDS_SETBUDDYINT;
    Params.Style |= FAlignButton == udRight ? UDS_ALIGNRIGHT : UDS_ALIGNLEFT;
    if (FOrientation == udHorizontal) Params.Style |= UDS_HORZ;
    if (FArrowKeys) Params.Style |= UDS_ARROWKEYS;
    if (!FThousands) Params.Style |= UDS_NOTHOUSANDS;
    if (FWrap) Params.Style |= UDS_WRAP;
}

// The order counts. The range goes in before the position, which would otherwise be cut to the
// platform's default range, and the associate before the position, so that its text shows it.
void TCustomUpDown::CreateWnd()
{
    TWinControl::CreateWnd();
    SendRange(FHandle, UDM_SETRANGE32, FMin, FMax);
    // One entry, in force from second 0, makes the step the same size however long an arrow is
    // held.
    UDACCEL accel{0, static_cast<UINT>(FIncrement)};
    SendMessageW(FHandle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
    if (FAssociate) SendMessageW(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
    SendMessageW(FHandle, UDM_SETPOS32, 0, static_cast<LPARAM>(FPosition));
}

void TCustomUpDown::DestroyWnd()
{
    FPosition = Position();
    TWinControl::DestroyWnd();
}

void TCustomUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate) {
        // The field is cleared before anything else can use it, and the window then lets go of its
        // handle.
        FAssociate = nullptr;
        if (HandleAllocated()) SendMessageW(FHandle, UDM_SETBUDDY, 0, 0);
    }
}

void TCustomUpDown::SetMin(Integer Value)
{
    FMin = Value;
    SendRange(FHandle, UDM_SETRANGE32, FMin, FMax);
}

void TCustomUpDown::SetMax(Integer Value)
{
    FMax = Value;
    SendRange(FHandle, UDM_SETRANGE32, FMin, FMax);
}

// The platform reads the value from the associate's text and reports an error if that is no valid
// number in range. The last good position is kept then.
Integer TCustomUpDown::Position()
{
    if (HandleAllocated()) {
        BOOL error = FALSE;
        auto pos = static_cast<Integer>(SendMessageW(FHandle, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
        if (!error) FPosition = pos;
    }
    return FPosition;
}

void TCustomUpDown::SetPosition(Integer Value)
{
    // The minimum may lie above the maximum, but std::clamp needs its limits in order. With FMin
    // 10 and FMax 0 a value of 12 becomes 10.
    Integer lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
    FPosition = std::clamp(Value, lo, hi);
    if (HandleAllocated()) SendMessageW(FHandle, UDM_SETPOS32, 0, static_cast<LPARAM>(FPosition));
}

void TCustomUpDown::SetIncrement(Integer Value)
{
    FIncrement = Value;
    if (!HandleAllocated()) return;
    UDACCEL accel{0, static_cast<UINT>(FIncrement)};
    SendMessageW(FHandle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
}

void TCustomUpDown::SetAssociate(TWinControl* Value)
{
    if (Value == this) throw EInvalidOperation(u"An up-down cannot be its own associate");
    if (FAssociate == Value) return;
    ReferTo(*this, FAssociate, Value);
    if (!HandleAllocated()) return;
    SendMessageW(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Value ? Value->Handle() : nullptr), 0);
    // The associate shows the position from now on.
    SendMessageW(FHandle, UDM_SETPOS32, 0, static_cast<LPARAM>(FPosition));
}

void TCustomUpDown::SetAlignButton(TUDAlignButton Value)
{
    SetRecreating(FAlignButton, Value);
}

void TCustomUpDown::SetOrientation(TUDOrientation Value)
{
    SetRecreating(FOrientation, Value);
}

void TCustomUpDown::SetWrap(bool Value)
{
    SetRecreating(FWrap, Value);
}

void TCustomUpDown::SetArrowKeys(bool Value)
{
    SetRecreating(FArrowKeys, Value);
}

void TCustomUpDown::SetThousands(bool Value)
{
    SetRecreating(FThousands, Value);
}

bool TCustomUpDown::CanChange()
{
    return Allowed(OnChanging, this);
}

// Asks both events in turn. OnChangingEx gets the first one's answer and may overrule it either
// way. If a handler frees the control, the change is refused and nothing of it is touched again.
bool TCustomUpDown::DoCanChange(Integer NewVal, Integer Delta)
{
    HWND wnd = FHandle;
    bool allow = CanChange();
    if (!StillControlOf(this, wnd)) return false;
    if (OnChangingEx) {
        // The direction follows the sign of the step, not the values, so it stays right when the
        // position wraps round.
        TUpDownDirection direction = Delta < 0 ? updDown : (Delta > 0 ? updUp : updNone);
        OnChangingEx(this, allow, NewVal, direction);
    }
    return allow;
}

void TCustomUpDown::Click(TUDBtnType Button)
{
    if (OnClick) OnClick(this, Button);
}

void TCustomUpDown::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_NOTIFY: CNNotify(Message); return;
    case CN_HSCROLL:
    case CN_VSCROLL: CNScroll(Message); return;
    default: TWinControl::Dispatch(Message);
    }
}

// Comes before the position changes. The step and the old position are kept for CNScroll, which
// runs afterwards and needs them to tell whether a click took place and on which arrow.
void TCustomUpDown::CNNotify(TMessage& Message)
{
    auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
    Message.Result = 0;
    if (hdr->code != UDN_DELTAPOS) return;
    auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
    FLastDelta = nm->iDelta;
    FLastPosition = nm->iPos;
    // The event sees the plain sum, before any limit or wrap: at 100 with a step of 1 the new
    // value is given as 101. A result of 1 refuses the step.
    Message.Result = DoCanChange(nm->iPos + nm->iDelta, nm->iDelta) ? 0 : 1;
}

void TCustomUpDown::CNScroll(TMessage& Message)
{
    Message.Result = 0;
    // The platform also sends a scroll message when the button is released; that one carries no
    // new position.
    if (LOWORD(Message.WParam) != SB_THUMBPOSITION) return;
    // A refused step still ends in a scroll message: no click then.
    if (Position() == FLastPosition) return;
    // The sign of the step tells the arrow (a wrap turns the value around).
    Click(FLastDelta >= 0 ? btNext : btPrev);
}

// ---------------------------------------------------------------------------
// TTrackBar

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner)
{
    InitComCtrl(ICC_BAR_CLASSES);
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
}

void TTrackBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, TRACKBAR_CLASSW);
    // TBS_FIXEDLENGTH lets FThumbLength take effect, and TBS_ENABLESELRANGE is needed for the
    // selection range to show.
    Params.Style |= TBS_FIXEDLENGTH | TBS_ENABLESELRANGE;
    Params.Style |= FOrientation == trVertical ? TBS_VERT : TBS_HORZ;
    switch (FTickStyle) {
    case tsNone: Params.Style |= TBS_NOTICKS; break;
    case tsAuto: Params.Style |= TBS_AUTOTICKS; break;
    case tsManual: break;
    }
    switch (FTickMarks) {
    case tmBottomRight: Params.Style |= TBS_BOTTOM; break;
    case tmTopLeft: Params.Style |= TBS_TOP; break;
    case tmBoth: Params.Style |= TBS_BOTH; break;
    }
    if (!FSliderVisible) Params.Style |= TBS_NOTHUMB;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The range goes first, as ticks, selection and position are measured against it. The early
// messages ask for no redraw; the position comes last and draws the finished bar.
void TTrackBar::CreateWnd()
{
    TWinControl::CreateWnd();
    SendMessageW(FHandle, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(FMin));
    SendMessageW(FHandle, TBM_SETRANGEMAX, FALSE, static_cast<LPARAM>(FMax));
    SendMessageW(FHandle, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(FThumbLength), 0);
    SendMessageW(FHandle, TBM_SETLINESIZE, 0, static_cast<LPARAM>(FLineSize));
    SendMessageW(FHandle, TBM_SETPAGESIZE, 0, static_cast<LPARAM>(FPageSize));
    SendMessageW(FHandle, TBM_SETTICFREQ, static_cast<WPARAM>(FFrequency), 0);
    for (Integer tick : FTicks) SendMessageW(FHandle, TBM_SETTIC, 0, static_cast<LPARAM>(tick));
    UpdateSelection();
    SendMessageW(FHandle, TBM_SETPOS, TRUE, static_cast<LPARAM>(FPosition));
}

void TTrackBar::DestroyWnd()
{
    FPosition = Position();
    TWinControl::DestroyWnd();
}

// A minimum above the maximum pushes the maximum up: with 0 to 10, SetMin(20) gives 20 to 20.
// SetMax works the same way downwards.
void TTrackBar::SetMin(Integer Value)
{
    SetRange(Value, std::max(Value, FMax));
}

void TTrackBar::SetMax(Integer Value)
{
    SetRange(std::min(Value, FMin), Value);
}

void TTrackBar::SetRange(Integer AMin, Integer AMax)
{
    // Keeps FMin no greater than FMax, which std::clamp in SetPosition requires.
    if (AMax < AMin) AMax = AMin;
    FMin = AMin;
    FMax = AMax;
    if (HandleAllocated()) {
        SendMessageW(FHandle, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(FMin));
        SendMessageW(FHandle, TBM_SETRANGEMAX, TRUE, static_cast<LPARAM>(FMax));
    }
    Integer pos = Position();
    // A position left outside the new range is clamped by SetPosition, which also fires OnChange.
    if (pos < FMin || pos > FMax) SetPosition(pos);
}

// Refreshes FPosition as it answers. CNScroll makes use of this to tell an old value from a new
// one.
Integer TTrackBar::Position()
{
    if (HandleAllocated()) FPosition = static_cast<Integer>(SendMessageW(FHandle, TBM_GETPOS, 0, 0));
    return FPosition;
}

// Clamps before comparing, so a value beyond the end fires nothing if the bar is at that end
// already. Unlike the progress bar's setter, this one reports changes made in code.
void TTrackBar::SetPosition(Integer Value)
{
    Value = std::clamp(Value, FMin, FMax);
    if (Value == Position()) return;
    FPosition = Value;
    if (HandleAllocated()) SendMessageW(FHandle, TBM_SETPOS, TRUE, static_cast<LPARAM>(Value));
    Changed();
}

void TTrackBar::SetFrequency(Integer Value)
{
    FFrequency = Value;
    if (HandleAllocated()) SendMessageW(FHandle, TBM_SETTICFREQ, static_cast<WPARAM>(Value), 0);
}

void TTrackBar::SetLineSize(Integer Value)
{
    FLineSize = Value;
    if (HandleAllocated()) SendMessageW(FHandle, TBM_SETLINESIZE, 0, static_cast<LPARAM>(Value));
}

void TTrackBar::SetPageSize(Integer Value)
{
    FPageSize = Value;
    if (HandleAllocated()) SendMessageW(FHandle, TBM_SETPAGESIZE, 0, static_cast<LPARAM>(Value));
}

// Not a plain SetRecreating, because width and height change places too: 150 by 45 becomes 45 by
// 150. The bounds are set first, so the new window is made at its final size.
void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    if (FOrientation == Value) return;
    FOrientation = Value;
    // The control turns with its orientation.
    SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TTrackBar::SetTickStyle(TTickStyle Value)
{
    SetRecreating(FTickStyle, Value);
}

void TTrackBar::SetTickMarks(TTickMark Value)
{
    SetRecreating(FTickMarks, Value);
}

void TTrackBar::SetSelStart(Integer Value)
{
    FSelStart = Value;
    UpdateSelection();
}

void TTrackBar::SetSelEnd(Integer Value)
{
    FSelEnd = Value;
    UpdateSelection();
}

void TTrackBar::UpdateSelection()
{
    if (!HandleAllocated()) return;
    // Start and end both 0 stand for no selection, and the marks are removed.
    if (FSelStart == 0 && FSelEnd == 0) {
        SendMessageW(FHandle, TBM_CLEARSEL, TRUE, 0);
        return;
    }
    // Only the second message redraws, so the bar is not painted with half a selection.
    SendMessageW(FHandle, TBM_SETSELSTART, FALSE, static_cast<LPARAM>(FSelStart));
    SendMessageW(FHandle, TBM_SETSELEND, TRUE, static_cast<LPARAM>(FSelEnd));
}

void TTrackBar::SetThumbLength(Integer Value)
{
    FThumbLength = Value;
    if (HandleAllocated()) SendMessageW(FHandle, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Value), 0);
}

void TTrackBar::SetSliderVisible(bool Value)
{
    SetRecreating(FSliderVisible, Value);
}

// The tick is kept as well as sent, since a new window starts without it and CreateWnd has to add
// it again.
void TTrackBar::SetTick(Integer Value)
{
    FTicks.push_back(Value);
    if (HandleAllocated()) SendMessageW(FHandle, TBM_SETTIC, 0, static_cast<LPARAM>(Value));
}

TRect TTrackBar::ThumbRect()
{
    // The platform does the measuring, so Handle() is used and makes the window if there is none.
    RECT r = {};
    SendMessageW(Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return ToRect(r);
}

TRect TTrackBar::ChannelRect()
{
    RECT r = {};
    SendMessageW(Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
    return ToRect(r);
}

void TTrackBar::Changed()
{
    if (OnChange) OnChange(this);
}

void TTrackBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
        CNScroll(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

void TTrackBar::CNScroll(TMessage& Message)
{
    Message.Result = 0;
    // Read before Position() overwrites the field. Dragging brings several messages for the same
    // place, including one at the end, and OnChange fires just for those that find a new position.
    Integer old = FPosition;
    if (Position() != old) Changed();
}

// ---------------------------------------------------------------------------
// TProgressBar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner)
{
    InitComCtrl(ICC_PROGRESS_CLASS);
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, PROGRESS_CLASSW);
    if (FOrientation == pbVertical) Params.Style |= PBS_VERTICAL;
    if (FSmooth) Params.Style |= PBS_SMOOTH;
}

void TProgressBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // The range goes in first, since the platform cuts the position to the range in force.
    SendRange(FHandle, PBM_SETRANGE32, FMin, FMax);
    SendMessageW(FHandle, PBM_SETSTEP, static_cast<WPARAM>(FStep), 0);
    SendMessageW(FHandle, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::DestroyWnd()
{
    FPosition = Position();
    TWinControl::DestroyWnd();
}

void TProgressBar::SetMin(Integer Value)
{
    FMin = Value;
    // The limits push each other along, so that FMin stays at or below FMax, as std::clamp in
    // SetPosition needs. SetMax does the same in the other direction.
    if (FMax < FMin) FMax = FMin;
    SendRange(FHandle, PBM_SETRANGE32, FMin, FMax);
    // Brings the old position into the new range.
    SetPosition(Position());
}

void TProgressBar::SetMax(Integer Value)
{
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    SendRange(FHandle, PBM_SETRANGE32, FMin, FMax);
    SetPosition(Position());
}

Integer TProgressBar::Position()
{
    if (HandleAllocated()) FPosition = static_cast<Integer>(SendMessageW(FHandle, PBM_GETPOS, 0, 0));
    return FPosition;
}

void TProgressBar::SetPosition(Integer Value)
{
    FPosition = std::clamp(Value, FMin, FMax);
    if (HandleAllocated()) SendMessageW(FHandle, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetStep(Integer Value)
{
    FStep = Value;
    if (HandleAllocated()) SendMessageW(FHandle, PBM_SETSTEP, static_cast<WPARAM>(Value), 0);
}

// With a window the platform does the step. Without one the same result is worked out here, so the
// position is right when the window is made.
void TProgressBar::StepIt()
{
    if (HandleAllocated()) {
        SendMessageW(FHandle, PBM_STEPIT, 0, 0);
        return;
    }
    // As the platform's: a step past the end starts again from the beginning.
    Integer range = FMax - FMin;
    Integer pos = FPosition + FStep;
    // The double remainder also handles steps below the start, where % alone gives a negative
    // value. From 0 to 100 with step 10, 95 goes to 105 and becomes 5; a position of -5 becomes
    // 95. Landing exactly on FMax stays there.
    if (range > 0 && (pos > FMax || pos < FMin)) pos = FMin + ((pos - FMin) % range + range) % range;
    // An empty range has a single place, and skipping the remainder then also avoids a division by
    // zero.
    FPosition = range > 0 ? pos : FMin;
}

// Stops at the ends instead of wrapping as StepIt does: 95 plus 10 in a range up to 100 gives 100.
void TProgressBar::StepBy(Integer Delta)
{
    SetPosition(Position() + Delta);
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value)
{
    SetRecreating(FOrientation, Value);
}

void TProgressBar::SetSmooth(bool Value)
{
    SetRecreating(FSmooth, Value);
}

// ---------------------------------------------------------------------------
// TStatusPanel, TStatusPanels

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(nullptr)
{
    // Joins only now: the collection's update reads the fields.
    SetCollection(Collection);
}

// Writes the fields directly and reports once at the end, so the bar is laid out a single time and
// not once per property.
void TStatusPanel::Assign(TPersistent* Source)
{
    if (auto* p = dynamic_cast<TStatusPanel*>(Source)) {
        FText = p->FText;
        FWidth = p->FWidth;
        FAlignment = p->FAlignment;
        FBevel = p->FBevel;
        FStyle = p->FStyle;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TStatusPanel::SetText(const String& Value)
{
    if (FText == Value) return;
    FText = Value;
    // False says that just this panel changed, so its text is sent again and the layout stays.
    Changed(false);
}

void TStatusPanel::SetWidth(Integer Value)
{
    if (Value < 0) Value = 0;
    if (FWidth == Value) return;
    FWidth = Value;
    // True asks for the whole bar, because the edges of the panels to the right move with this
    // width.
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value) return;
    FAlignment = Value;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value)
{
    if (FBevel == Value) return;
    FBevel = Value;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    Changed(false);
}

TStatusPanels::TStatusPanels(TStatusBar* AOwner) : TOwnedCollectionOf<TStatusPanel>(AOwner), FStatusBar(AOwner) {}

// A null Item means that the layout or several panels changed, and UpdatePanels then redoes all of
// them. The cast holds because this collection is made for TStatusPanel items.
void TStatusPanels::Update(TCollectionItem* Item)
{
    FStatusBar->UpdatePanels(static_cast<TStatusPanel*>(Item));
    TCollection::Update(Item);
}

// ---------------------------------------------------------------------------
// TStatusBar

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner)
{
    InitComCtrl(ICC_BAR_CLASSES);
    FPanels = std::make_unique<TStatusPanels>(this);
    FCanvas = std::make_unique<TCanvas>();
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar()
{
    Destroying();
}

void TStatusBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, STATUSCLASSNAMEW);
    // The framework places the bar (Align), not the platform.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (FSizeGrip) Params.Style |= SBARS_SIZEGRIP;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Puts everything into the new window from the fields; the panels and the simple text are both
// sent whichever mode is on. The mode itself goes last.
void TStatusBar::CreateWnd()
{
    TWinControl::CreateWnd();
    SendMessageW(FHandle, SB_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    UpdatePanels();
    UpdateSimpleText();
    SendMessageW(FHandle, SB_SIMPLE, FSimplePanel ? TRUE : FALSE, 0);
}

void TStatusBar::CMColorChanged(TMessage& Message)
{
    TWinControl::CMColorChanged(Message);
    if (HandleAllocated()) SendMessageW(FHandle, SB_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

// Without Only, sets the panel edges and then all texts; with it, sends just that panel's text and
// look. The test for FPanels covers calls that come before the collection exists.
void TStatusBar::UpdatePanels(TStatusPanel* Only)
{
    if (!HandleAllocated() || !FPanels) return;
    Integer count = FPanels->Count();
    if (!Only) {
        // The platform wants right edges, not widths, and -1 means up to the end of the bar.
        // Widths 50, 80 and 60 give the edges 50, 130 and -1, so the last panel's own width plays
        // no part. An empty collection still needs one part.
        std::vector<int> edges(static_cast<size_t>(std::max<Integer>(count, 1)), -1);
        Integer right = 0;
        for (Integer i = 0; i + 1 < count; ++i) {
            right += FPanels->Items(i)->Width();
            edges[static_cast<size_t>(i)] = right;
        }
        SendMessageW(FHandle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        // The single part left over would otherwise go on showing the text of the last removed
        // panel.
        if (count == 0) SendMessageW(FHandle, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
    }
    for (Integer i = 0; i < count; ++i) {
        TStatusPanel* panel = FPanels->Items(i);
        if (Only && panel != Only) continue;
        // The part number sits in the low byte and the drawing flags are added above it.
        WPARAM flags = static_cast<WPARAM>(i);
        if (panel->Bevel() == pbNone) flags |= SBT_NOBORDERS;
        if (panel->Bevel() == pbRaised) flags |= SBT_POPOUT;
        if (panel->Style() == psOwnerDraw) {
            // An owner-drawn part keeps no text, and the platform sends CN_DRAWITEM with the
            // part's number when it needs painting.
            SendMessageW(FHandle, SB_SETTEXTW, flags | SBT_OWNERDRAW, static_cast<LPARAM>(i));
            continue;
        }
        // The platform centres text after one tab and right-aligns it after two.
        String text = panel->Text();
        if (panel->Alignment() == taCenter) text = u"\t" + text;
        else if (panel->Alignment() == taRightJustify) text = u"\t\t" + text;
        SendMessageW(FHandle, SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(WStr(text)));
    }
}

void TStatusBar::UpdateSimpleText()
{
    // The simple text has a part of its own, apart from the panels, so it can be set while the
    // panels show and is ready when the bar switches over.
    if (HandleAllocated())
        SendMessageW(FHandle, SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(WStr(FSimpleText)));
}

void TStatusBar::SetSimplePanel(bool Value)
{
    if (FSimplePanel == Value) return;
    FSimplePanel = Value;
    if (HandleAllocated()) SendMessageW(FHandle, SB_SIMPLE, Value ? TRUE : FALSE, 0);
}

void TStatusBar::SetSimpleText(const String& Value)
{
    FSimpleText = Value;
    UpdateSimpleText();
}

void TStatusBar::SetSizeGrip(bool Value)
{
    SetRecreating(FSizeGrip, Value);
}

TRect TStatusBar::PanelRect(Integer Index)
{
    RECT r = {};
    // An index the bar does not have gives an empty rectangle.
    if (!SendMessageW(Handle(), SB_GETRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r))) return TRect();
    return ToRect(r);
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect)
{
    // Without a handler the panel is cleared to the bar's colour, which CNDrawItem gave the
    // canvas.
    if (OnDrawPanel) OnDrawPanel(this, Panel, Rect);
    else FCanvas->FillRect(Rect);
}

void TStatusBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_DRAWITEM) {
        CNDrawItem(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

void TStatusBar::CNDrawItem(TMessage& Message)
{
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    Message.Result = 1;
    auto index = static_cast<Integer>(item->itemID);
    // The index comes from the window, which may still have a part for a panel that has left the
    // collection.
    if (index < 0 || index >= FPanels->Count()) return;
    TCanvasPaintScope scope(FCanvas.get(), item->hDC, Font(), Color());
    DrawPanel(FPanels->Items(index), ToRect(item->rcItem));
}
