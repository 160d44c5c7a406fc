// Multiple-document forms with a skinned frame: the main form's component
// keeps the children in its window menu, tiles, cascades, maximises and
// restores them, paints the MDI client from the skin and replaces the
// client's scroll bars with skinned ones over it; each child's component
// reports its showing, caption, activation, moves and end to the main form.
#include "skin/frame/win/SkinFormMdi.h"

#include <algorithm>

#include "framework/controls/win/Menus.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/frame/win/SkinFormMenus.h"
#include "skin/frame/win/SkinFormPainter.h"
#include "skin/frame/win/SkinFormWindowStates.h"
#include "skin/frame/win/SkinFormMessageTable.h"
#include "skin/frame/win/SkinMainMenuBar.h"
#include "skin/frame/win/SkinMdiTabs.h"
#include "skin/model/SFMessages.h"

namespace {

// The component that subclassed an MDI client, kept on the client window.
constexpr wchar_t ClientOwnerProp[] = L"LmSkinFormMdiClient";

// Stands in for the MDI client's own procedure once InstallClientProc has set it. It finds the
// owning part through the window property, because a plain window procedure gets no object
// pointer. The result starts at 0 and is whatever NewClientWndProc leaves in the message.
LRESULT CALLBACK SkinClientWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto* C = static_cast<TsfFormMdi*>(GetPropW(Wnd, ClientOwnerProp));
    // Without the property there is no saved previous procedure to reach, so the message gets the
    // system's default handling.
    if (!C) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    TMessage M{Msg, WParam, LParam, 0};
    C->NewClientWndProc(M);
    return M.Result;
}

TCustomForm* MainForm() { return Application->MainForm(); }

// The MDI part of the main form's component when that is an MDI main form.
TsfFormMdi* MainSkinForm()
{
    TCustomForm* Main = MainForm();
    TsfSkinFormPeer* C = Main && Main->FormStyle() == fsMDIForm ? SkinFormPeerOf(Main) : nullptr;
    return C ? dynamic_cast<TsfFormMdi*>(&C->Mdi()) : nullptr;
}

// SendMessageW returns after the main form has handled the message, so a child may rely on the
// main form's state being updated when this comes back. Without a main window the message is
// dropped.
void SendToMain(UINT Msg, WPARAM WParam)
{
    TCustomForm* Main = MainForm();
    if (Main && Main->HandleAllocated()) SendMessageW(Main->Handle(), Msg, WParam, 0);
}

// The first window-menu item of Child (its name with the suffix taken out is the child's).
TMenuItem* ChildItem(TMenuItem* WindowMenu, TCustomForm* Child)
{
    for (Integer I = 0; I < WindowMenu->Count(); ++I) {
        TMenuItem* Item = WindowMenu->Items(I);
        if (MDIIsChildItem(Item->Name()) && MDIChildNameOfItem(Item->Name()) == Child->Name()) return Item;
    }
    return nullptr;
}

} // namespace

std::vector<TCustomForm*> TsfFormMdi::MDIChildList() const
{
    std::vector<TCustomForm*> L;
    TCustomForm* Main = MainForm();
    if (!Main || Main->FormStyle() != fsMDIForm) return L;
    // The loop ends at the first null child, so no count is needed. The result is a copy of the
    // list: callers can show, close or restate children while walking it, even if that changes the
    // main form's own order.
    for (Integer I = 0; TCustomForm* F = Main->MDIChildren(I); ++I) L.push_back(F);
    return L;
}

// ---------------------------------------------------------------------------
// The window menu

void TsfFormMdi::AddChildToMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    // The child's component owns the item where there is one, which ties the item's life to the
    // child; otherwise this part's component owns it.
    auto* Owner = dynamic_cast<TComponent*>(SkinFormPeerOf(Child));
    auto* Item = new TMenuItem(Owner ? Owner : &FHost.Component());
    Item->SetName(MDIChildItemName(Child->Name()));
    Item->SetCaption(Child->Caption());
    // The handler captures this part, which is the child's own when WMShowWindow makes the item.
    // MDIItemClick works from any part, as it looks the child up by name in the main form's list.
    Item->OnClick = [this](TObject* Sender) { MDIItemClick(Sender); };
    Main->WindowMenu()->Add(Item);
}

void TsfFormMdi::DeleteChildFromMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    TMenuItem* WM = Main->WindowMenu();
    // ChildItem gives null for a child without an item, and deleting null does nothing.
    delete ChildItem(WM, Child);
    // With no children left, one child item that still stands in the menu is removed as well. The
    // return straight after the delete matters, since the menu's count and indexes no longer fit
    // the loop.
    if (Main->MDIChildCount() != 0) return;
    for (Integer I = 0; I < WM->Count(); ++I)
        if (MDIIsChildItem(WM->Items(I)->Name())) {
            delete WM->Items(I);
            return;
        }
}

void TsfFormMdi::UpDateChildCaptionInMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    if (TMenuItem* Item = ChildItem(Main->WindowMenu(), Child)) Item->SetCaption(Child->Caption());
}

// Items are matched to the active child by name, so a child's name has to stay the same while its
// item is in the menu. With no active child the child items lose their check mark; other items of
// the window menu are left as they are.
void TsfFormMdi::UpDateChildActiveInMenu()
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu()) return;
    TCustomForm* Active = Main->ActiveMDIChild();
    TMenuItem* WM = Main->WindowMenu();
    for (Integer I = 0; I < WM->Count(); ++I) {
        TMenuItem* Item = WM->Items(I);
        if (MDIIsChildItem(Item->Name()))
            Item->SetChecked(Active && MDIChildNameOfItem(Item->Name()) == Active->Name());
    }
}

void TsfFormMdi::MDIItemClick(TObject* Sender)
{
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item) return;
    const String Name = MDIChildNameOfItem(Item->Name());
    for (TCustomForm* F : MDIChildList()) {
        if (F->Name() != Name) continue;
        // A minimised child is brought back to normal before it is shown, as showing alone does
        // not change the state its component keeps.
        if (TsfSkinFormPeer* C = SkinFormPeerOf(F); C && C->WindowState() == wsMinimized) C->SetWindowState(wsNormal);
        F->Show();
    }
}

// ---------------------------------------------------------------------------
// The tabs bar

void TsfFormMdi::SetMDITabsBar(TsfSkinMDITabsBar* Value)
{
    if (FMDITabsBar == Value) return;
    // The notification moves from the old bar to the new one, so that Forget hears of the end of
    // the bar held now and not of one given up earlier.
    if (FMDITabsBar) FMDITabsBar->RemoveFreeNotification(&FHost.Component());
    FMDITabsBar = Value;
    if (FMDITabsBar) {
        FMDITabsBar->FreeNotification(&FHost.Component());
        // A bar already tied to a skin form keeps it.
        if (!FMDITabsBar->SkinForm()) FMDITabsBar->SetSkinForm(FHost.SkinComponent());
    }
}

// The bar and the event belong to the main form's part, not to the child's part this runs on. A
// child is accepted unless the event handler sets Accept to false.
void TsfFormMdi::AddChildToBar(TCustomForm* Child)
{
    TsfFormMdi* Main = MainSkinForm();
    if (!Main || !Main->MDITabsBar()) return;
    bool Accept = true;
    if (Main->OnAcceptToMDITabsBar) Main->OnAcceptToMDITabsBar(Accept);
    if (Accept) Main->MDITabsBar()->AddTab(Child);
}

void TsfFormMdi::DeleteChildFromBar(TCustomForm* Child)
{
    if (TsfFormMdi* Main = MainSkinForm(); Main && Main->MDITabsBar()) Main->MDITabsBar()->DeleteTab(Child);
}

void TsfFormMdi::RefreshMDIBarTab(TCustomForm* Child)
{
    TsfFormMdi* Main = MainSkinForm();
    if (!Main || !Main->MDITabsBar()) return;
    // Redraws the tab in place; a child that was not accepted into the bar has no tab and nothing
    // happens.
    for (const auto& T : Main->MDITabsBar()->ObjectList)
        if (T->Child == Child) Main->MDITabsBar()->RedrawTab(T.get());
}

namespace {

void UpdateActiveTabOfMain()
{
    if (TsfFormMdi* Main = MainSkinForm(); Main && Main->MDITabsBar()) Main->MDITabsBar()->UpdateActiveTab();
}

} // namespace

// ---------------------------------------------------------------------------
// Arrangements (the main form's component only)

TRect TsfFormMdi::GetMDIClientRect()
{
    // The room left in the main form's client area by its visible aligned controls. With a client
    // of 800 by 600, a top bar 30 high at 0 and a bottom bar whose top is at 580, the result is
    // {0, 30, 800, 580}. Controls with another alignment take no room.
    TCustomForm* Main = MainForm();
    if (!Main) return {};
    Integer L = 0, T = 0, R = Main->ClientWidth(), B = Main->ClientHeight();
    bool HasR = false, HasB = false;
    for (Integer I = 0; I < Main->ControlCount(); ++I) {
        TControl* C = Main->Controls(I);
        if (!C->Visible()) continue;
        switch (C->Align()) {
        case alLeft: L = std::max(L, C->Left() + C->Width()); break;
        case alTop: T = std::max(T, C->Top() + C->Height()); break;
        case alRight:
            // The first right-aligned control sets the edge outright, even when it lies beyond the
            // client width; later ones can only pull it further in. The bottom edge works the same
            // way.
            R = HasR ? std::min(R, C->Left()) : C->Left();
            HasR = true;
            break;
        case alBottom:
            B = HasB ? std::min(B, C->Top()) : C->Top();
            HasB = true;
            break;
        default: break;
        }
    }
    return {L, T, R, B};
}

void TsfFormMdi::Tile()
{
    if (FTileMode == tbHorizontal) TileHorizontal();
    else TileVertical();
}

namespace {

// Pairs children and rectangles by index and stops at the shorter list, so a missing rectangle
// leaves its child where it was.
void PlaceChildren(const std::vector<TCustomForm*>& Kids, const std::vector<TRect>& Bounds)
{
    for (size_t I = 0; I < Kids.size() && I < Bounds.size(); ++I)
        Kids[I]->SetBounds(Bounds[I].Left, Bounds[I].Top, Bounds[I].Width(), Bounds[I].Height());
}

} // namespace

void TsfFormMdi::TileHorizontal()
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    // Children go back to normal and unrolled before they get their bounds; otherwise the tile
    // size would be given to a window still minimised, maximised or rolled up.
    RestoreAll();
    const TRect R = GetMDIClientRect();
    // Only the width and height of the rectangle are passed on, because an MDI child's position
    // counts from the client window's own corner and not from the form's.
    PlaceChildren(Kids, MDITileHorizontal(Integer(Kids.size()), R.Width(), R.Height()));
}

void TsfFormMdi::TileVertical()
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    PlaceChildren(Kids, MDITileVertical(Integer(Kids.size()), R.Width(), R.Height()));
}

void TsfFormMdi::Cascade()
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    const bool Tool = FHost.Form()->BorderStyle() == bsToolWindow || FHost.Form()->BorderStyle() == bsSizeToolWin;
    // The offset from one cascaded child to the next. The 3 is added only without a skin: a tool
    // window gives 15 + 3 = 18 and a caption height of 23 gives 26, while a skinned form uses the
    // skin's client top unchanged.
    const Integer Step = FHost.SkinSupport() && FHost.SkinData() ? FHost.SkinData()->ClRect.Top : (Tool ? 15 : FHost.GetDefCaptionHeight()) + 3;
    std::vector<TsfMDICascadeChild> Sizes;
    for (TCustomForm* F : Kids) Sizes.push_back({F->Width(), F->Height(), F->BorderStyle() == bsSingle});
    PlaceChildren(Kids, MDICascade(Sizes, R.Width(), R.Height(), Step, FHost.GetMinWidth(), FHost.GetMinHeight()));
}

void TsfFormMdi::MinimizeAll()
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    // Children without a skin component are passed over, here and in the other loops that set a
    // state.
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinFormPeer* C = SkinFormPeerOf(F)) C->SetWindowState(wsMinimized);
}

void TsfFormMdi::MaximizeAll()
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    // A child without the maximise icon keeps its state. WMChildMaximized also comes through here
    // to bring the other children along with the first.
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinFormPeer* C = SkinFormPeerOf(F); C && (C->BorderIcons() & sfbiMaximize)) C->SetWindowState(wsMaximized);
}

void TsfFormMdi::CloseAll()
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    // Closes from the last child to the first on a copy of the list, since closing may take a
    // child out of the main form's own list.
    for (auto It = Kids.rbegin(); It != Kids.rend(); ++It) (*It)->Close();
}

void TsfFormMdi::RestoreAll() { RestoreAllExcept(nullptr); }

// A null AHandle excepts nobody, which is how RestoreAll uses it.
void TsfFormMdi::RestoreAllExcept(HWND AHandle)
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList()) {
        TsfSkinFormPeer* C = SkinFormPeerOf(F);
        if (!C || (AHandle && F->Handle() == AHandle)) continue;
        if (C->WindowState() != wsNormal) C->SetWindowState(wsNormal);
        // The state is read again after the change: rolling up is undone only for a child that
        // really is normal now.
        if (C->WindowStates().RollUpState() && C->WindowState() == wsNormal) C->WindowStates().SetRollUpState(false);
    }
}

void TsfFormMdi::RefitMaximizedChildren()
{
    if (FHost.Form()->FormStyle() != fsMDIForm) return;
    // Sent to all children, maximised or not; the child's own part checks its state in
    // WMChildFitParent and leaves other children alone.
    for (TCustomForm* F : MDIChildList()) SendMessageW(F->Handle(), WM_MDICHILDFITPARENT, 0, 0);
    // Minimised children are put back in their places only when the scroll bars are switched off
    // by the option.
    if (!FHost.ShowMDIScrollBars()) ArrangeMinimizedMDIChildren();
}

void TsfFormMdi::ArrangeMinimizedMDIChildren()
{
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinFormPeer* C = SkinFormPeerOf(F); C && C->WindowState() == wsMinimized) {
            // The child's own window states work out the place; its size is kept.
            const TPoint P = C->WindowStates().GetMinimizedPosition();
            F->SetBounds(P.X, P.Y, F->Width(), F->Height());
        }
}

TCustomForm* TsfFormMdi::GetMaximizedMDIChild()
{
    TCustomForm* Main = MainForm();
    if (!Main || Main->FormStyle() != fsMDIForm) return nullptr;
    // The active child is asked first, so it wins when several children are maximised, as they are
    // after MaximizeAll.
    if (TCustomForm* A = Main->ActiveMDIChild())
        if (TsfSkinFormPeer* C = SkinFormPeerOf(A); C && C->WindowState() == wsMaximized) return A;
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinFormPeer* C = SkinFormPeerOf(F); C && C->WindowState() == wsMaximized) return F;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The parent's scroll bars

void TsfFormMdi::CreateMDIScrollBars()
{
    auto Make = [this](bool Horizontal) {
        auto* B = new TsfSkinScrollBar(&FHost.Component());
        if (Horizontal) {
            B->SetKind(sbHorizontal);
            B->SetHeight(FMDIScroll.HHeight);
            B->SetSkinDataName(u"hscrollbar");
            B->OnUpButtonClick = [this](TObject*) { MDIHScrollUpClick(); };
            B->OnDownButtonClick = [this](TObject*) { MDIHScrollDownClick(); };
            // Paging and the end of a change share one handler, because the Sync methods work from
            // the bar's position and need not know what moved it.
            B->OnPageUp = B->OnPageDown = B->OnLastChange = [this](TObject*) { SyncMDIHScroll(); };
        } else {
            B->SetKind(sbVertical);
            B->SetWidth(FMDIScroll.VWidth);
            B->SetSkinDataName(u"vscrollbar");
            B->OnUpButtonClick = [this](TObject*) { MDIVScrollUpClick(); };
            B->OnDownButtonClick = [this](TObject*) { MDIVScrollDownClick(); };
            B->OnPageUp = B->OnPageDown = B->OnLastChange = [this](TObject*) { SyncMDIVScroll(); };
        }
        B->SetSkinData(FHost.SkinData());
        B->SetVisible(false);
        // The parent is the form and not the MDI client, so the bars lie over the client and do
        // not scroll with the children. They start hidden until UpdateMDIScrollBars finds a need
        // for them.
        B->SetParent(FHost.Form());
        return B;
    };
    // A bar that exists is kept, so this may be called again; the saved positions go back to 0
    // either way.
    if (!FMDIHScrollBar) FMDIHScrollBar = Make(true);
    if (!FMDIVScrollBar) FMDIVScrollBar = Make(false);
    FMDIScroll.H.Saved = FMDIScroll.V.Saved = 0;
}

void TsfFormMdi::MDIHScrollUpClick()
{
    // The up button raises the position by 10 and the down button lowers it by 10. The Sync call
    // that follows does nothing if a change handler has already taken the new position over.
    FMDIHScrollBar->SetPosition(FMDIHScrollBar->Position() + 10);
    SyncMDIHScroll();
}

void TsfFormMdi::MDIHScrollDownClick()
{
    FMDIHScrollBar->SetPosition(FMDIHScrollBar->Position() - 10);
    SyncMDIHScroll();
}

void TsfFormMdi::MDIVScrollUpClick()
{
    FMDIVScrollBar->SetPosition(FMDIVScrollBar->Position() + 10);
    SyncMDIVScroll();
}

void TsfFormMdi::MDIVScrollDownClick()
{
    FMDIVScrollBar->SetPosition(FMDIVScrollBar->Position() - 10);
    SyncMDIVScroll();
}

// Turns a change of position into a shift of the children the other way: from a saved 40 to a
// position of 50 the shift is -10, so the children move 10 pixels left.
void TsfFormMdi::SyncMDIHScroll()
{
    const Integer P = FMDIHScrollBar->Position();
    if (P == FMDIScroll.H.Saved) return;
    const Integer D = FMDIScroll.H.Saved - P;
    // Saved before the children move, because the move ends in UpdateMDIScrollBars; a call coming
    // back here from there then finds nothing left to do.
    FMDIScroll.H.Saved = P;
    OffsetMDIChildrenX(D);
}

void TsfFormMdi::SyncMDIVScroll()
{
    const Integer P = FMDIVScrollBar->Position();
    if (P == FMDIScroll.V.Saved) return;
    const Integer D = FMDIScroll.V.Saved - P;
    FMDIScroll.V.Saved = P;
    OffsetMDIChildrenY(D);
}

void TsfFormMdi::OffsetMDIChildrenX(Integer DX)
{
    // Moving a child makes its part report WM_MDICHILDMOVED, and WMChildMoved drops those reports
    // while this flag is set. Without it the range would be worked out anew after each child, in
    // the middle of the scroll. One update without a new range follows at the end.
    FStopCheckChildMove = true;
    for (TCustomForm* F : MDIChildList())
        if (F->Visible()) F->SetLeft(F->Left() + DX);
    FStopCheckChildMove = false;
    UpdateMDIScrollBars(false);
}

void TsfFormMdi::OffsetMDIChildrenY(Integer DY)
{
    FStopCheckChildMove = true;
    for (TCustomForm* F : MDIChildList())
        if (F->Visible()) F->SetTop(F->Top() + DY);
    FStopCheckChildMove = false;
    UpdateMDIScrollBars(false);
}

// Hands the children's bounds and the bars' present state to FMDIScroll, which decides on
// visibility, bounds and range, and puts the answer on the bars. ARecalcRange is false while
// scrolling, so the range stays put under the user's hand, and true when children or the client
// changed.
void TsfFormMdi::UpdateMDIScrollBars(bool ARecalcRange)
{
    if (!FMDIHScrollBar || !FMDIVScrollBar) return;
    std::vector<TRect> Kids;
    for (TCustomForm* F : MDIChildList())
        if (F->Visible() && F->Handle() != ChangeVisibleChildHanle) Kids.push_back(F->BoundsRect());
    // The core starts from the bars as they are now.
    FMDIScroll.H.Visible = FMDIHScrollBar->Visible();
    FMDIScroll.V.Visible = FMDIVScrollBar->Visible();
    FMDIScroll.H.PageSize = FMDIHScrollBar->PageSize();
    FMDIScroll.V.PageSize = FMDIVScrollBar->PageSize();
    // A maximised child fills the client, so there is nothing to scroll to. The flag and the
    // children are both asked, as either may know first.
    const bool Suppressed = FMDIChildMaximized || GetMaximizedMDIChild() || !FHost.ShowMDIScrollBars();
    FMDIScroll.Update(GetMDIClientRect(), Kids, ARecalcRange, Suppressed);
    auto Apply = [ARecalcRange](TsfSkinScrollBar* B, const TsfMDIScrollBar& S) {
        // A bar that is not wanted keeps its old bounds and range and is just hidden.
        if (S.Visible) {
            B->SetBounds(S.Bounds.Left, S.Bounds.Top, S.Bounds.Width(), S.Bounds.Height());
            if (ARecalcRange) B->SetRange(0, S.Max, S.Position, S.PageSize);
            B->SetLargeChange(S.LargeChange);
            B->BringToFront();
        }
        B->SetVisible(S.Visible);
    };
    if (FMDIHScrollBar->Both() != FMDIScroll.Both) FMDIHScrollBar->SetBoth(FMDIScroll.Both);
    Apply(FMDIHScrollBar, FMDIScroll.H);
    Apply(FMDIVScrollBar, FMDIScroll.V);
}

// Only moves the bars to the present client rectangle; children, range and visibility are not
// touched. Both bars get bounds when at least one is visible.
void TsfFormMdi::PlaceMDIScrollBars()
{
    if (FHost.Form()->FormStyle() != fsMDIForm || !FMDIHScrollBar || !FMDIVScrollBar) return;
    FMDIScroll.H.Visible = FMDIHScrollBar->Visible();
    FMDIScroll.V.Visible = FMDIVScrollBar->Visible();
    FMDIScroll.Place(GetMDIClientRect());
    if (FMDIScroll.H.Visible || FMDIScroll.V.Visible) {
        FMDIHScrollBar->SetBoth(FMDIScroll.Both);
        const TRect& H = FMDIScroll.H.Bounds;
        const TRect& V = FMDIScroll.V.Bounds;
        FMDIHScrollBar->SetBounds(H.Left, H.Top, H.Width(), H.Height());
        FMDIVScrollBar->SetBounds(V.Left, V.Top, V.Width(), V.Height());
    }
}

// ---------------------------------------------------------------------------
// The MDI client's procedure

void TsfFormMdi::InstallClientProc()
{
    const HWND Client = FHost.Form()->ClientHandle();
    // A second installation would save SkinClientWndProc as the previous procedure, and messages
    // passed on would then call themselves without end.
    if (!Client || FClientWnd) return;
    FClientWnd = Client;
    // The property goes on before the procedure, so that the procedure finds its owner from the
    // first message on.
    SetPropW(Client, ClientOwnerProp, this);
    FPrevClientProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinClientWndProc)));
}

void TsfFormMdi::RemoveClientProc()
{
    if (!FClientWnd) return;
    // The window may already be gone, and then only the fields are cleared. Otherwise the
    // procedure goes back before the property is removed, the reverse of the installation.
    if (IsWindow(FClientWnd)) {
        SetWindowLongPtrW(FClientWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevClientProc));
        RemovePropW(FClientWnd, ClientOwnerProp);
    }
    FClientWnd = nullptr;
    FPrevClientProc = nullptr;
}

void TsfFormMdi::NewClientWndProc(TMessage& Message)
{
    // A copy of the handle, because RemoveClientProc clears the field before WM_NCDESTROY is
    // passed on.
    const HWND Client = FClientWnd;
    switch (Message.Msg) {
    case WM_SIZE: {
        // The previous procedure runs first, so the children are refitted and the bars updated
        // after the client has dealt with its new size.
        Message.Result = CallWindowProcW(FPrevClientProc, Client, Message.Msg, Message.WParam, Message.LParam);
        RefitMaximizedChildren();
        // A logo or a stretched background depends on the whole client size, so uncovering a strip
        // is not enough and all of it is redrawn. When the skin has an MDI picture, that picture's
        // own stretch setting counts and the general one is ignored.
        const bool Stretched =
            (FHost.LogoBitMap() && !FHost.LogoBitMap()->Empty()) ||
            (FHost.SkinSupport() && FHost.SkinData() &&
             ((FHost.SkinData()->StretchEffect && FHost.SkinData()->MDIBGPictureIndex == -1) ||
              (FHost.SkinData()->MDIBGPictureIndex != -1 && FHost.SkinData()->MDIBGStretchEffect)));
        if (Stretched) {
            const RECT R{0, 0, FHost.Form()->ClientWidth(), FHost.Form()->ClientHeight()};
            RedrawWindow(Client, &R, nullptr, RDW_ERASE | RDW_INVALIDATE);
        }
        UpdateMDIScrollBars(true);
        return;
    }
    case WM_ERASEBKGND: {
        const HDC DC = reinterpret_cast<HDC>(Message.WParam);
        // Without a usable skin the default background is painted. With one, the MDI picture comes
        // first, then the general background picture, and PaintBG serves a skin that has neither.
        if (!FHost.SkinSupport() || !FHost.SkinData() || FHost.SkinData()->Empty) FHost.Painter().PaintMDIBGDefault(DC);
        else if (FHost.SkinData()->MDIBGPictureIndex != -1) FHost.Painter().PaintBG3(DC);
        else if (FHost.SkinData()->BGPictureIndex == -1) FHost.Painter().PaintBG(DC);
        else FHost.Painter().PaintBG2(DC);
        // Tells Windows that the background is done, so it does not erase over it.
        Message.Result = 1;
        return;
    }
    // Leaving the proposed rectangle unchanged makes the whole client window client area: no room
    // is kept for a border or native scroll bars, and nothing of them is painted.
    case WM_NCCALCSIZE:
    case WM_NCPAINT: Message.Result = 0; return;
    case WM_NCACTIVATE: Message.Result = 1; return;
    case WM_NCDESTROY: {
        // Saved first, since RemoveClientProc clears the field. The old procedure still has to see
        // this last message to clean up after itself.
        const WNDPROC Prev = FPrevClientProc;
        RemoveClientProc();
        Message.Result = CallWindowProcW(Prev, Client, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    }
    Message.Result = CallWindowProcW(FPrevClientProc, Client, Message.Msg, Message.WParam, Message.LParam);
}

// ---------------------------------------------------------------------------
// The MDI branches of the window procedure

// The MDI messages, one handler each. Before the form's own procedure a
// handler answers nothing when it leaves the message to the component's
// other handlers, else whether the form's own procedure still runs.

bool TsfFormMdi::IsParent() const { return FHost.Form()->FormStyle() == fsMDIForm; }
bool TsfFormMdi::IsChild() const { return FHost.Form()->FormStyle() == fsMDIChild; }

TsfFormMdi::TAnswer TsfFormMdi::WMDestroy(TMessage&)
{
    if (!IsChild()) return {};
    FHost.WindowStates().ForgetState();
    // A child freed while shown takes its tab along: the bar keeps no freed form.
    DeleteChildFromBar(FHost.Form());
    UpdateActiveTabOfMain();
    // The main form first works out afresh whether a child is maximised; the second message
    // carries this child's handle so that the scroll bars are then measured without it.
    SendToMain(WM_MDICHILDRESTORED, 0);
    SendToMain(WM_MDICHILDMOVED, reinterpret_cast<WPARAM>(FHost.Form()->Handle()));
    return {};
}

TsfFormMdi::TAnswer TsfFormMdi::WMMouseActivate(TMessage&)
{
    // A click into the active child marks it active before its activation message comes.
    if (IsChild() && FHost.GetSkinnableForm() && !FHost.FormActiveFlag() && MainForm() &&
        MainForm()->ActiveMDIChild() == FHost.Form()) {
        // The flag goes up before the events run, and the test above keeps a further click from
        // raising them again.
        FHost.SetFormActiveFlag(true);
        FHost.DoActivateEvents();
    }
    return {};
}

TsfFormMdi::TAnswer TsfFormMdi::WMChangeSkinDataFinished(TMessage& M)
{
    // The message carries the skin that changed; one meant for another skin is ignored.
    if (IsParent() && FHost.SkinData() && M.WParam == reinterpret_cast<WPARAM>(FHost.SkinData()))
        RefitMaximizedChildren();
    return {};
}

TsfFormMdi::TAnswer TsfFormMdi::WMChildFitParent(TMessage&)
{
    if (IsChild() && FHost.WindowState() == wsMaximized && MainSkinForm()) {
        const TRect R = MainSkinForm()->GetMDIClientRect();
        // Fills the client from its own corner, so only the size of the main form's rectangle
        // counts. The answer of true lets the form's own procedure run as well.
        FHost.Form()->SetBounds(0, 0, R.Width(), R.Height());
    }
    return true;
}

TsfFormMdi::TAnswer TsfFormMdi::WMChildMaximized(TMessage&)
{
    // Maximising one child maximises the others that can be. Reports arriving while MaximizeAll
    // runs are dropped by the flag, or each would start the round again; ScopeExit lowers it
    // however the block is left.
    if (IsParent() && !FInMaximizeAll) {
        FMDIChildMaximized = true;
        FHost.UpDateFormNC();
        if (auto* Bar = dynamic_cast<TsfSkinMainMenuBar*>(FHost.Menus().MainMenuBar())) Bar->ShowChildButtons();
        FInMaximizeAll = true;
        auto Done = ScopeExit([&] { FInMaximizeAll = false; });
        MaximizeAll();
    }
    return false;
}

TsfFormMdi::TAnswer TsfFormMdi::WMChildRestored(TMessage&)
{
    if (IsParent() && !FInRestoreAll) {
        // Asked of the children anew, because another one may still be maximised. During a restore
        // of all, WMRestoreAll does this work once at the end instead.
        FMDIChildMaximized = GetMaximizedMDIChild() != nullptr;
        ChildButtonsChanged();
    }
    return false;
}

TsfFormMdi::TAnswer TsfFormMdi::WMChildMoved(TMessage& M)
{
    if (IsParent() && !FStopCheckChildMove) {
        // WParam is the handle of a child being destroyed, or 0 for a move, size or show, which
        // leaves nobody out.
        ChangeVisibleChildHanle = reinterpret_cast<HWND>(M.WParam);
        auto Done = ScopeExit([&] { ChangeVisibleChildHanle = nullptr; });
        UpdateMDIScrollBars(true);
    }
    return false;
}

TsfFormMdi::TAnswer TsfFormMdi::WMRestoreAll(TMessage& M)
{
    // Serves both WM_MDIRESTOREALL and WM_MDIRESTOREOTHERS; for the latter WParam is the handle of
    // the child to spare. The inner block ends the guard before the buttons and scroll bars are
    // updated.
    if (IsParent() && FMDIChildMaximized && !FInRestoreAll) {
        {
            FInRestoreAll = true;
            auto Done = ScopeExit([&] { FInRestoreAll = false; });
            if (M.Msg == WM_MDIRESTOREALL) RestoreAll();
            else RestoreAllExcept(reinterpret_cast<HWND>(M.WParam));
        }
        FMDIChildMaximized = false;
        ChildButtonsChanged();
    }
    return false;
}

// A child being shown asks this to learn whether it should open maximised. A form that is no MDI
// parent answers 0.
TsfFormMdi::TAnswer TsfFormMdi::WMIsChildMaximized(TMessage& M)
{
    M.Result = IsParent() && (FMDIChildMaximized || GetMaximizedMDIChild()) ? 1 : 0;
    return false;
}

void TsfFormMdi::WMShowWindow(TMessage& M)
{
    if (!IsChild()) {
        // The client is taken over when the form is shown and no client is held yet.
        // RemoveClientProc clears the field, so a client made later is taken over in its turn.
        if (M.WParam && FHost.Form()->ClientHandle() && !FClientWnd) {
            InstallClientProc();
            FHost.NudgeWidth();
        }
        return;
    }
    if (!M.WParam) {
        DeleteChildFromMenu(FHost.Form());
        DeleteChildFromBar(FHost.Form());
        return;
    }
    AddChildToMenu(FHost.Form());
    AddChildToBar(FHost.Form());
    // A new child joins maximised when the main form has a maximised child, provided it has the
    // maximise icon itself.
    if (TCustomForm* Main = MainForm(); Main && Main->HandleAllocated() &&
                                        SendMessageW(Main->Handle(), WM_MDIISCHILDMAXIMIZED, 0, 0) == 1 &&
                                        (FHost.BorderIcons() & sfbiMaximize))
        FHost.SetWindowState(wsMaximized);
    SendToMain(WM_MDICHILDMOVED, 0);
}

// Runs after the form's own procedure, so the caption read for the menu and the tab is already the
// new one. The main form's frame is refreshed only when this child is maximised.
void TsfFormMdi::WMSetText(TMessage&)
{
    if (!IsChild()) return;
    UpDateChildCaptionInMenu(FHost.Form());
    RefreshMDIBarTab(FHost.Form());
    if (TsfFormMdi* Main = MainSkinForm(); Main && FHost.WindowState() == wsMaximized) Main->FHost.UpDateFormNC();
}

void TsfFormMdi::WMNCActivate(TMessage&)
{
    if (!IsChild()) return;
    UpDateChildActiveInMenu();
    UpdateActiveTabOfMain();
}

void TsfFormMdi::WMMoveOrSize(TMessage&)
{
    // Sends 0, as the child stays and its new bounds must count for the scroll range.
    if (IsChild()) SendToMain(WM_MDICHILDMOVED, 0);
}

std::optional<bool> TsfFormMdi::BeforeForm(TMessage& Message)
{
    // A message not listed here has no MDI handler before the form's procedure. The two restore
    // messages share one handler, which tells them apart by the message number.
    static constexpr TsfMessageRow<TAnswer (TsfFormMdi::*)(TMessage&)> Rows[] = {
        {WM_DESTROY, &TsfFormMdi::WMDestroy},
        {WM_MOUSEACTIVATE, &TsfFormMdi::WMMouseActivate},
        {WM_CHANGESKINDATAFINISHED, &TsfFormMdi::WMChangeSkinDataFinished},
        {WM_MDICHILDFITPARENT, &TsfFormMdi::WMChildFitParent},
        {WM_MDICHILDMAXIMIZED, &TsfFormMdi::WMChildMaximized},
        {WM_MDICHILDRESTORED, &TsfFormMdi::WMChildRestored},
        {WM_MDICHILDMOVED, &TsfFormMdi::WMChildMoved},
        {WM_MDIRESTOREALL, &TsfFormMdi::WMRestoreAll},
        {WM_MDIRESTOREOTHERS, &TsfFormMdi::WMRestoreAll},
        {WM_MDIISCHILDMAXIMIZED, &TsfFormMdi::WMIsChildMaximized},
    };
    return AnswerMessage(*this, Rows, Message);
}

void TsfFormMdi::AfterForm(TMessage& Message)
{
    // These handlers follow what the form's procedure has already done, so they give no answer and
    // cannot hold the message back.
    static constexpr TsfMessageRow<void (TsfFormMdi::*)(TMessage&)> Rows[] = {
        {WM_SHOWWINDOW, &TsfFormMdi::WMShowWindow},
        {WM_SETTEXT, &TsfFormMdi::WMSetText},
        {WM_NCACTIVATE, &TsfFormMdi::WMNCActivate},
        {WM_MOVE, &TsfFormMdi::WMMoveOrSize},
        {WM_SIZE, &TsfFormMdi::WMMoveOrSize},
    };
    PassMessage(*this, Rows, Message);
}

// FMDIChildMaximized has to be up to date before this is called, since UpdateMDIScrollBars reads
// it to decide whether the bars may show.
void TsfFormMdi::ChildButtonsChanged()
{
    FHost.UpDateFormNC();
    if (auto* Bar = dynamic_cast<TsfSkinMainMenuBar*>(FHost.Menus().MainMenuBar())) Bar->CheckChildButtons();
    UpdateMDIScrollBars(true);
}

// Drops the pointer when the tabs bar is the component going away, so that nothing here reaches
// the freed bar later. The result tells the caller whether it was the bar.
bool TsfFormMdi::Forget(TComponent* AComponent)
{
    if (AComponent != static_cast<TComponent*>(FMDITabsBar)) return false;
    FMDITabsBar = nullptr;
    return true;
}
