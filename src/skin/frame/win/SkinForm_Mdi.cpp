// Multiple-document forms with a skinned frame: the main form's component
// keeps the children in its window menu, tiles, cascades, maximises and
// restores them, paints the MDI client from the skin and replaces the
// client's scroll bars with skinned ones over it; each child's component
// reports its showing, caption, activation, moves and end to the main form.
#include <windows.h>

#include <algorithm>

#include "framework/controls/win/Menus.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMainMenuBar.h"
#include "skin/frame/win/SkinMdiTabs.h"
#include "skin/model/SFMessages.h"

namespace {

// The component that subclassed an MDI client, kept on the client window.
constexpr wchar_t ClientOwnerProp[] = L"LmSkinFormMdiClient";

// Recovers the component from the window property, since a window procedure gets only the handle.
// Without the property the message falls through to DefWindowProcW; otherwise NewClientWndProc
// answers it and leaves its answer in Result.
LRESULT CALLBACK SkinClientWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto* C = static_cast<TsfSkinForm*>(GetPropW(Wnd, ClientOwnerProp));
    if (!C) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    TMessage M{Msg, WParam, LParam, 0};
    C->NewClientWndProc(M);
    return M.Result;
}

TCustomForm* MainForm() { return Application->MainForm(); }

// Gives null unless the main form is an fsMDIForm, so callers can use this one test for both
// "there is a main form" and "it hosts MDI children".
TsfSkinForm* MainSkinForm()
{
    TCustomForm* Main = MainForm();
    return Main && Main->FormStyle() == fsMDIForm ? GetSkinForm(Main) : nullptr;
}

// Sends synchronously: the main form has finished its reaction, bars and frame included, when this
// returns. Nothing is sent while the main form has no window.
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

// Returns a copy, so callers can show, close or move children while they loop without disturbing
// the walk. The loop has no count and ends at the first null that MDIChildren gives. The list is
// empty when the main form is not an fsMDIForm.
std::vector<TCustomForm*> TsfSkinForm::MDIChildList() const
{
    std::vector<TCustomForm*> L;
    TCustomForm* Main = MainForm();
    if (!Main || Main->FormStyle() != fsMDIForm) return L;
    for (Integer I = 0; TCustomForm* F = Main->MDIChildren(I); ++I) L.push_back(F);
    return L;
}

// ---------------------------------------------------------------------------
// The window menu

void TsfSkinForm::AddChildToMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    TsfSkinForm* Owner = GetSkinForm(Child);
    // The child's own component owns the item when there is one, which ties the item's lifetime to
    // the child; otherwise this component owns it.
    auto* Item = new TMenuItem(Owner ? static_cast<TComponent*>(Owner) : this);
    // The item's name is the only link back to the child: ChildItem, UpDateChildActiveInMenu and
    // MDIItemClick all find the form by decoding it, so the caption can change freely.
    Item->SetName(MDIChildItemName(Child->Name()));
    Item->SetCaption(Child->Caption());
    Item->OnClick = [this](TObject* Sender) { MDIItemClick(Sender); };
    Main->WindowMenu()->Add(Item);
}

// Deletes the child's own item and, once the main form counts no MDI children, also the first
// child item still left in the menu.
void TsfSkinForm::DeleteChildFromMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    TMenuItem* WM = Main->WindowMenu();
    // ChildItem may return null, and deleting null does nothing, so a child that was never listed
    // is harmless here.
    delete ChildItem(WM, Child);
    if (Main->MDIChildCount() != 0) return;
    for (Integer I = 0; I < WM->Count(); ++I)
        if (MDIIsChildItem(WM->Items(I)->Name())) {
            delete WM->Items(I);
            // The delete shortens the menu, so the index and count of this loop no longer hold; it
            // leaves at once.
            return;
        }
}

void TsfSkinForm::UpDateChildCaptionInMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    if (TMenuItem* Item = ChildItem(Main->WindowMenu(), Child)) Item->SetCaption(Child->Caption());
}

// Goes over every child item rather than just the new one, so the check mark of the previously
// active child is cleared in the same pass. With no active child all of them end up unchecked.
void TsfSkinForm::UpDateChildActiveInMenu()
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

// Finds the form by the name held in the item, so an item whose child has gone matches nothing and
// the click has no effect.
void TsfSkinForm::MDIItemClick(TObject* Sender)
{
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item) return;
    const String Name = MDIChildNameOfItem(Item->Name());
    for (TCustomForm* F : MDIChildList()) {
        if (F->Name() != Name) continue;
        // A minimised child is brought back to normal before Show; a maximised one keeps its
        // state.
        if (TsfSkinForm* C = GetSkinForm(F); C && C->WindowState() == wsMinimized) C->SetWindowState(wsNormal);
        F->Show();
    }
}

// ---------------------------------------------------------------------------
// The tabs bar

void TsfSkinForm::SetMDITabsBar(TsfSkinMDITabsBar* Value)
{
    // Setting the same bar again stops here, so the free notification is not registered twice.
    if (FMDITabsBar == Value) return;
    if (FMDITabsBar) FMDITabsBar->RemoveFreeNotification(this);
    FMDITabsBar = Value;
    if (FMDITabsBar) {
        FMDITabsBar->FreeNotification(this);
        // A bar that already has a skin form keeps it; only an unassigned one is tied to this
        // component.
        if (!FMDITabsBar->SkinForm()) FMDITabsBar->SetSkinForm(this);
    }
}

// Runs in the child's component but works on the main form's bar and event. The handler can refuse
// the tab by clearing Accept, which starts as true, so without a handler each child gets one.
void TsfSkinForm::AddChildToBar(TCustomForm* Child)
{
    TsfSkinForm* Main = MainSkinForm();
    if (!Main || !Main->MDITabsBar()) return;
    bool Accept = true;
    if (Main->OnAcceptToMDITabsBar) Main->OnAcceptToMDITabsBar(Accept);
    if (Accept) Main->MDITabsBar()->AddTab(Child);
}

void TsfSkinForm::DeleteChildFromBar(TCustomForm* Child)
{
    if (TsfSkinForm* Main = MainSkinForm(); Main && Main->MDITabsBar()) Main->MDITabsBar()->DeleteTab(Child);
}

// Looks the tab up by form pointer, so a child that was refused a tab simply matches nothing.
void TsfSkinForm::RefreshMDIBarTab(TCustomForm* Child)
{
    TsfSkinForm* Main = MainSkinForm();
    if (!Main || !Main->MDITabsBar()) return;
    for (const auto& T : Main->MDITabsBar()->ObjectList)
        if (T->Child == Child) Main->MDITabsBar()->RedrawTab(T.get());
}

namespace {

void UpdateActiveTabOfMain()
{
    if (TsfSkinForm* Main = MainSkinForm(); Main && Main->MDITabsBar()) Main->MDITabsBar()->UpdateActiveTab();
}

} // namespace

// ---------------------------------------------------------------------------
// Arrangements (the main form's component only)

TRect TsfSkinForm::GetMDIClientRect()
{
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
            // The first right-aligned control replaces the client width outright, even if it
            // starts further right; later ones can only move the edge inwards. The bottom edge
            // follows the same rule.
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

void TsfSkinForm::Tile()
{
    if (FTileMode == tbHorizontal) TileHorizontal();
    else TileVertical();
}

namespace {

// Pairs children and rectangles by index and stops at the shorter list. The rectangles are
// relative to the MDI client, whose origin is the children's origin, so the callers pass only the
// width and height of GetMDIClientRect.
void PlaceChildren(const std::vector<TCustomForm*>& Kids, const std::vector<TRect>& Bounds)
{
    for (size_t I = 0; I < Kids.size() && I < Bounds.size(); ++I)
        Kids[I]->SetBounds(Bounds[I].Left, Bounds[I].Top, Bounds[I].Width(), Bounds[I].Height());
}

} // namespace

// Restoring comes before measuring and placing: a maximised, minimised or rolled-up child would
// otherwise be given tile bounds while still in that state. TileVertical and Cascade keep the same
// order.
void TsfSkinForm::TileHorizontal()
{
    if (FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    PlaceChildren(Kids, MDITileHorizontal(Integer(Kids.size()), R.Width(), R.Height()));
}

void TsfSkinForm::TileVertical()
{
    if (FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    PlaceChildren(Kids, MDITileVertical(Integer(Kids.size()), R.Width(), R.Height()));
}

void TsfSkinForm::Cascade()
{
    if (FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    const bool Tool = FForm->BorderStyle() == bsToolWindow || FForm->BorderStyle() == bsSizeToolWin;
    // The offset between neighbouring children. The + 3 belongs only to the unskinned case: a tool
    // window gives 15 + 3 = 18, while a skinned frame uses the top of its client rectangle as it
    // is.
    const Integer Step = FSkinSupport && FSD ? FSD->ClRect.Top : (Tool ? 15 : GetDefCaptionHeight()) + 3;
    std::vector<TsfMDICascadeChild> Sizes;
    // Sizes are read after RestoreAll, so they are the normal sizes and not those of a maximised
    // or minimised window. The flag marks children with a bsSingle border.
    for (TCustomForm* F : Kids) Sizes.push_back({F->Width(), F->Height(), F->BorderStyle() == bsSingle});
    PlaceChildren(Kids, MDICascade(Sizes, R.Width(), R.Height(), Step, GetMinWidth(), GetMinHeight()));
}

void TsfSkinForm::MinimizeAll()
{
    if (FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinForm* C = GetSkinForm(F)) C->SetWindowState(wsMinimized);
}

// Children without the maximise icon are left as they are, the same test that MDIAfterForm makes
// before it maximises a newly shown child.
void TsfSkinForm::MaximizeAll()
{
    if (FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinForm* C = GetSkinForm(F); C && (C->BorderIcons() & sfbiMaximize)) C->SetWindowState(wsMaximized);
}

void TsfSkinForm::CloseAll()
{
    if (FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    // Walks a list taken beforehand, from last to first, so children that leave the main form's
    // own list on closing do not shift the ones still to be visited.
    for (auto It = Kids.rbegin(); It != Kids.rend(); ++It) (*It)->Close();
}

void TsfSkinForm::RestoreAll() { RestoreAllExcept(nullptr); }

// Brings the children back to normal and unrolls them, leaving out the one whose handle is
// AHandle; null leaves out none. Children without a component are skipped.
void TsfSkinForm::RestoreAllExcept(HWND AHandle)
{
    if (FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList()) {
        TsfSkinForm* C = GetSkinForm(F);
        if (!C || (AHandle && F->Handle() == AHandle)) continue;
        if (C->WindowState() != wsNormal) C->SetWindowState(wsNormal);
        // The state is read again because the call above may have changed it; a rolled-up child is
        // unrolled only once it is in the normal state.
        if (C->RollUpState() && C->WindowState() == wsNormal) C->SetRollUpState(false);
    }
}

// Each child decides for itself: ChildFitParent resizes only those whose state is maximised.
// Without scroll bars a minimised child left outside the area could not be scrolled to, so those
// are placed anew as well.
void TsfSkinForm::RefitMaximizedChildren()
{
    if (FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList()) SendMessageW(F->Handle(), WM_MDICHILDFITPARENT, 0, 0);
    if (!ShowMDIScrollBars) ArrangeMinimizedMDIChildren();
}

void TsfSkinForm::ArrangeMinimizedMDIChildren()
{
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinForm* C = GetSkinForm(F); C && C->WindowState() == wsMinimized) {
            // Asked for one child at a time, after the earlier ones have been moved, so each
            // position is worked out from the current layout.
            const TPoint P = C->GetMinimizedPosition();
            F->SetBounds(P.X, P.Y, F->Width(), F->Height());
        }
}

// Prefers the active child, as several can be maximised at once after MaximizeAll; only then does
// it take the first maximised one in the list.
TCustomForm* TsfSkinForm::GetMaximizedMDIChild()
{
    TCustomForm* Main = MainForm();
    if (!Main || Main->FormStyle() != fsMDIForm) return nullptr;
    if (TCustomForm* A = Main->ActiveMDIChild())
        if (TsfSkinForm* C = GetSkinForm(A); C && C->WindowState() == wsMaximized) return A;
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinForm* C = GetSkinForm(F); C && C->WindowState() == wsMaximized) return F;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The parent's scroll bars

void TsfSkinForm::CreateMDIScrollBars()
{
    // Builds one bar, owned by this component and parented to the form, not to the MDI client. It
    // starts hidden; UpdateMDIScrollBars decides when it shows. The button events move the
    // position themselves, while the paging and last-change events only sync the children to it.
    auto Make = [this](bool Horizontal) {
        auto* B = new TsfSkinScrollBar(this);
        if (Horizontal) {
            B->SetKind(sbHorizontal);
            B->SetHeight(FMDIScroll.HHeight);
            B->SetSkinDataName(u"hscrollbar");
            B->OnUpButtonClick = [this](TObject*) { MDIHScrollUpClick(); };
            B->OnDownButtonClick = [this](TObject*) { MDIHScrollDownClick(); };
            B->OnPageUp = B->OnPageDown = B->OnLastChange = [this](TObject*) { SyncMDIHScroll(); };
        } else {
            B->SetKind(sbVertical);
            B->SetWidth(FMDIScroll.VWidth);
            B->SetSkinDataName(u"vscrollbar");
            B->OnUpButtonClick = [this](TObject*) { MDIVScrollUpClick(); };
            B->OnDownButtonClick = [this](TObject*) { MDIVScrollDownClick(); };
            B->OnPageUp = B->OnPageDown = B->OnLastChange = [this](TObject*) { SyncMDIVScroll(); };
        }
        B->SetSkinData(FSD);
        B->SetVisible(false);
        B->SetParent(FForm);
        return B;
    };
    // A bar that exists is kept, so a repeated call creates nothing new but does reset the saved
    // positions to 0.
    if (!FMDIHScrollBar) FMDIHScrollBar = Make(true);
    if (!FMDIVScrollBar) FMDIVScrollBar = Make(false);
    FMDIScroll.H.Saved = FMDIScroll.V.Saved = 0;
}

void TsfSkinForm::MDIHScrollUpClick()
{
    FMDIHScrollBar->SetPosition(FMDIHScrollBar->Position() + 10);
    SyncMDIHScroll();
}

void TsfSkinForm::MDIHScrollDownClick()
{
    FMDIHScrollBar->SetPosition(FMDIHScrollBar->Position() - 10);
    SyncMDIHScroll();
}

void TsfSkinForm::MDIVScrollUpClick()
{
    FMDIVScrollBar->SetPosition(FMDIVScrollBar->Position() + 10);
    SyncMDIVScroll();
}

void TsfSkinForm::MDIVScrollDownClick()
{
    FMDIVScrollBar->SetPosition(FMDIVScrollBar->Position() - 10);
    SyncMDIVScroll();
}

// Turns a change of the bar's position into a shift of the children. Saved is the position already
// applied: going from 20 to 30 gives D = 20 - 30 = -10, so the children move 10 to the left. An
// unchanged position does nothing, so several events for one change shift them once.
void TsfSkinForm::SyncMDIHScroll()
{
    const Integer P = FMDIHScrollBar->Position();
    if (P == FMDIScroll.H.Saved) return;
    const Integer D = FMDIScroll.H.Saved - P;
    FMDIScroll.H.Saved = P;
    OffsetMDIChildrenX(D);
}

void TsfSkinForm::SyncMDIVScroll()
{
    const Integer P = FMDIVScrollBar->Position();
    if (P == FMDIScroll.V.Saved) return;
    const Integer D = FMDIScroll.V.Saved - P;
    // Stored before the children move, so a nested call during the move sees the position as
    // already applied.
    FMDIScroll.V.Saved = P;
    OffsetMDIChildrenY(D);
}

void TsfSkinForm::OffsetMDIChildrenX(Integer DX)
{
    // Each move makes the child report WM_MDICHILDMOVED, and ChildMoved would then recompute the
    // range with only some of the children shifted. The flag holds that off until all have moved,
    // and the bars are updated once at the end.
    FStopCheckChildMove = true;
    for (TCustomForm* F : MDIChildList())
        if (F->Visible()) F->SetLeft(F->Left() + DX);
    FStopCheckChildMove = false;
    // The range is kept: the shift came from the bar itself, so its range and position must not be
    // set again here.
    UpdateMDIScrollBars(false);
}

void TsfSkinForm::OffsetMDIChildrenY(Integer DY)
{
    FStopCheckChildMove = true;
    for (TCustomForm* F : MDIChildList())
        if (F->Visible()) F->SetTop(F->Top() + DY);
    FStopCheckChildMove = false;
    UpdateMDIScrollBars(false);
}

// Gathers the visible children's bounds, lets FMDIScroll work out both bars and copies the result
// to the controls. ARecalcRange is true when children or client changed, and false when only the
// bars' own scrolling moved the children.
void TsfSkinForm::UpdateMDIScrollBars(bool ARecalcRange)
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
    // The bars stay away while a child is maximised, by the flag or by its actual state, or when
    // they are switched off.
    const bool Suppressed = FMDIChildMaximized || GetMaximizedMDIChild() || !ShowMDIScrollBars;
    FMDIScroll.Update(GetMDIClientRect(), Kids, ARecalcRange, Suppressed);
    auto Apply = [ARecalcRange](TsfSkinScrollBar* B, const TsfMDIScrollBar& S) {
        if (S.Visible) {
            B->SetBounds(S.Bounds.Left, S.Bounds.Top, S.Bounds.Width(), S.Bounds.Height());
            if (ARecalcRange) B->SetRange(0, S.Max, S.Position, S.PageSize);
            B->SetLargeChange(S.LargeChange);
            // The bar shares the form with the MDI client and lies over it, so it has to be in
            // front to be seen.
            B->BringToFront();
        }
        B->SetVisible(S.Visible);
    };
    if (FMDIHScrollBar->Both() != FMDIScroll.Both) FMDIHScrollBar->SetBoth(FMDIScroll.Both);
    Apply(FMDIHScrollBar, FMDIScroll.H);
    Apply(FMDIVScrollBar, FMDIScroll.V);
}

// Only moves the bars to the edges of the current client area; range, position and visibility stay
// as they are. With both bars hidden the controls are not touched.
void TsfSkinForm::PlaceMDIScrollBars()
{
    if (FForm->FormStyle() != fsMDIForm || !FMDIHScrollBar || !FMDIVScrollBar) return;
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

void TsfSkinForm::InstallClientProc()
{
    const HWND Client = FForm->ClientHandle();
    if (!Client || FClientWnd) return;
    FClientWnd = Client;
    // Set before the procedure is swapped, so the first message that reaches SkinClientWndProc
    // already finds its component.
    SetPropW(Client, ClientOwnerProp, this);
    FPrevClientProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinClientWndProc)));
}

void TsfSkinForm::RemoveClientProc()
{
    if (!FClientWnd) return;
    // The window may have gone already; then only the fields are cleared. Otherwise the procedure
    // is put back before the property is removed, and clearing the fields allows a later install.
    if (IsWindow(FClientWnd)) {
        SetWindowLongPtrW(FClientWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevClientProc));
        RemovePropW(FClientWnd, ClientOwnerProp);
    }
    FClientWnd = nullptr;
    FPrevClientProc = nullptr;
}

void TsfSkinForm::NewClientWndProc(TMessage& Message)
{
    // Kept in a local because RemoveClientProc clears FClientWnd during WM_NCDESTROY, and the call
    // to the previous procedure still needs the handle.
    const HWND Client = FClientWnd;
    switch (Message.Msg) {
    case WM_SIZE: {
        // The previous procedure goes first, so the refit and the bars below work with the
        // client's new size handled.
        Message.Result = CallWindowProcW(FPrevClientProc, Client, Message.Msg, Message.WParam, Message.LParam);
        RefitMaximizedChildren();
        // A stretched logo or background depends on the whole size, so a resize must repaint all
        // of it and not just the newly exposed strip.
        const bool Stretched =
            (FLogoBitMap && !FLogoBitMap->Empty()) ||
            (FSkinSupport && FSD &&
             ((FSD->StretchEffect && FSD->MDIBGPictureIndex == -1) ||
              (FSD->MDIBGPictureIndex != -1 && FSD->MDIBGStretchEffect)));
        if (Stretched) {
            const RECT R{0, 0, FForm->ClientWidth(), FForm->ClientHeight()};
            RedrawWindow(Client, &R, nullptr, RDW_ERASE | RDW_INVALIDATE);
        }
        UpdateMDIScrollBars(true);
        return;
    }
    case WM_ERASEBKGND: {
        const HDC DC = reinterpret_cast<HDC>(Message.WParam);
        // Without a usable skin the default background is painted. Otherwise a dedicated MDI
        // picture comes first, and the form's general background is used only when there is none.
        if (!FSkinSupport || !FSD || FSD->Empty) PaintMDIBGDefault(DC);
        else if (FSD->MDIBGPictureIndex != -1) PaintBG3(DC);
        else if (FSD->BGPictureIndex == -1) PaintBG(DC);
        else PaintBG2(DC);
        // A nonzero answer tells Windows that the background is erased, so it does not paint its
        // own over it.
        Message.Result = 1;
        return;
    }
    case WM_NCCALCSIZE:
    // Answering 0 without changing the rectangle makes the whole window client area, so the
    // platform's own border and scroll bars get no room, and the paint message has nothing to
    // draw.
    case WM_NCPAINT: Message.Result = 0; return;
    case WM_NCACTIVATE: Message.Result = 1; return;
    case WM_NCDESTROY: {
        // Saved first because RemoveClientProc sets FPrevClientProc to null, and this last message
        // must still reach the previous procedure.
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

// The MDI messages before the form's own procedure, one handler each. A
// handler answers whether it took the message; Pass: whether the form's own
// procedure still runs.
struct TsfSkinFormMdiMessages {
    using THandler = bool (*)(TsfSkinForm&, TMessage&, bool& Pass);
    struct TRow {
        UINT Msg;
        THandler Handler;
    };
    static bool Parent(const TsfSkinForm& C) { return C.FForm->FormStyle() == fsMDIForm; }
    static bool Child(const TsfSkinForm& C) { return C.FForm->FormStyle() == fsMDIChild; }

    static bool Destroy(TsfSkinForm& C, TMessage&, bool&)
    {
        if (!Child(C)) return false;
        // The state goes back to normal before the main form is told, so its search for a
        // maximised child does not have to reckon with this one.
        C.FWindowState = C.FWindowStateInit = wsNormal;
        // A child freed while shown takes its tab along: the bar keeps no freed form.
        C.DeleteChildFromBar(C.FForm);
        UpdateActiveTabOfMain();
        SendToMain(WM_MDICHILDRESTORED, 0);
        // Passing the handle makes the main form leave this child out of the scroll range; the
        // WM_MDICHILDRESTORED before it still counted the child.
        SendToMain(WM_MDICHILDMOVED, reinterpret_cast<WPARAM>(C.FForm->Handle()));
        return false;
    }
    // The flag and the events are set early here, but false is returned, so the message goes on
    // its normal way.
    static bool MouseActivate(TsfSkinForm& C, TMessage&, bool&)
    {
        // A click into the active child marks it active before its activation message comes.
        if (Child(C) && C.FSkinnableForm && !C.FFormActive && MainForm() && MainForm()->ActiveMDIChild() == C.FForm) {
            C.FFormActive = true;
            C.DoActivateEvents();
        }
        return false;
    }
    static bool ChangeSkinDataFinished(TsfSkinForm& C, TMessage& M, bool&)
    {
        // The skin data travels in WParam; a notice about another component's skin data is
        // ignored.
        if (Parent(C) && C.FSD && M.WParam == reinterpret_cast<WPARAM>(C.FSD)) C.RefitMaximizedChildren();
        return false;
    }
    static bool ChildFitParent(TsfSkinForm& C, TMessage&, bool& Pass)
    {
        // Placed at 0, 0 because a child's coordinates start at the MDI client's own corner; only
        // the size comes from the main form's free area.
        if (Child(C) && C.FWindowStateInit == wsMaximized && MainSkinForm()) {
            const TRect R = MainSkinForm()->GetMDIClientRect();
            C.FForm->SetBounds(0, 0, R.Width(), R.Height());
        }
        Pass = true;
        return true;
    }
    static bool ChildMaximized(TsfSkinForm& C, TMessage&, bool& Pass)
    {
        // One maximised child maximises all the others. Those can report the same message back
        // while MaximizeAll runs, and FInMaximizeAll keeps that from starting another round.
        if (Parent(C) && !C.FInMaximizeAll) {
            C.FMDIChildMaximized = true;
            C.UpDateFormNC();
            if (auto* Bar = dynamic_cast<TsfSkinMainMenuBar*>(C.MainMenuBar())) Bar->ShowChildButtons();
            C.FInMaximizeAll = true;
            auto Done = ScopeExit([&] { C.FInMaximizeAll = false; });
            C.MaximizeAll();
        }
        Pass = false;
        return true;
    }
    static bool ChildRestored(TsfSkinForm& C, TMessage&, bool& Pass)
    {
        if (Parent(C) && !C.FInRestoreAll) {
            // Recomputed rather than cleared, as other children may still be maximised. During a
            // restore of all this is skipped, and RestoreAll below does the update once at the
            // end.
            C.FMDIChildMaximized = C.GetMaximizedMDIChild() != nullptr;
            C.UpDateFormNC();
            if (auto* Bar = dynamic_cast<TsfSkinMainMenuBar*>(C.MainMenuBar())) Bar->CheckChildButtons();
            C.UpdateMDIScrollBars(true);
        }
        Pass = false;
        return true;
    }
    static bool ChildMoved(TsfSkinForm& C, TMessage& M, bool& Pass)
    {
        if (Parent(C) && !C.FStopCheckChildMove) {
            C.ChangeVisibleChildHanle = reinterpret_cast<HWND>(M.WParam);
            // Clears the handle on every way out, so later updates count all visible children
            // again.
            auto Done = ScopeExit([&] { C.ChangeVisibleChildHanle = nullptr; });
            C.UpdateMDIScrollBars(true);
        }
        Pass = false;
        return true;
    }
    // Serves both restore messages: WM_MDIRESTOREALL restores every child, the other spares the
    // child whose handle is in WParam. It acts only while FMDIChildMaximized is set.
    static bool RestoreAll(TsfSkinForm& C, TMessage& M, bool& Pass)
    {
        if (Parent(C) && C.FMDIChildMaximized && !C.FInRestoreAll) {
            {
                C.FInRestoreAll = true;
                auto Done = ScopeExit([&] { C.FInRestoreAll = false; });
                if (M.Msg == WM_MDIRESTOREALL) C.RestoreAll();
                else C.RestoreAllExcept(reinterpret_cast<HWND>(M.WParam));
            }
            // Cleared after the loop and before the frame, the menu bar's buttons and the scroll
            // bars are refreshed, so they are updated from the new state.
            C.FMDIChildMaximized = false;
            C.UpDateFormNC();
            if (auto* Bar = dynamic_cast<TsfSkinMainMenuBar*>(C.MainMenuBar())) Bar->CheckChildButtons();
            C.UpdateMDIScrollBars(true);
        }
        Pass = false;
        return true;
    }
    static bool IsChildMaximized(TsfSkinForm& C, TMessage& M, bool& Pass)
    {
        // Asks the children as well as the flag, so a maximised child is found even when the flag
        // is not set.
        M.Result = Parent(C) && (C.FMDIChildMaximized || C.GetMaximizedMDIChild()) ? 1 : 0;
        Pass = false;
        return true;
    }
    static constexpr TRow Rows[] = {
        {WM_DESTROY, Destroy},
        {WM_MOUSEACTIVATE, MouseActivate},
        {WM_CHANGESKINDATAFINISHED, ChangeSkinDataFinished},
        {WM_MDICHILDFITPARENT, ChildFitParent},
        {WM_MDICHILDMAXIMIZED, ChildMaximized},
        {WM_MDICHILDRESTORED, ChildRestored},
        {WM_MDICHILDMOVED, ChildMoved},
        {WM_MDIRESTOREALL, RestoreAll},
        {WM_MDIRESTOREOTHERS, RestoreAll},
        {WM_MDIISCHILDMAXIMIZED, IsChildMaximized},
    };
};

// At most one handler runs per message. Pass is set only by handlers that return true; on false
// the caller must go on as if nothing had been handled.
bool TsfSkinForm::MDIBeforeForm(TMessage& Message, bool& Pass)
{
    for (const auto& Row : TsfSkinFormMdiMessages::Rows)
        if (Row.Msg == Message.Msg) return Row.Handler(*this, Message, Pass);
    return false;
}

void TsfSkinForm::MDIAfterForm(TMessage& Message)
{
    const bool Child = FForm->FormStyle() == fsMDIChild;
    TsfSkinForm* Main = MainSkinForm();
    switch (Message.Msg) {
    case WM_SHOWWINDOW:
        if (!Child) {
            // The client window is subclassed at the first show that finds one; later shows skip
            // this because FClientWnd is set.
            if (Message.WParam && FForm->ClientHandle() && !FClientWnd) {
                InstallClientProc();
                NudgeWidth();
            }
            return;
        }
        if (Message.WParam) {
            AddChildToMenu(FForm);
            AddChildToBar(FForm);
            // A new child joins the others: if the main form answers that one is maximised, this
            // one is maximised too, provided it has the maximise icon.
            if (TCustomForm* M = MainForm(); M && M->HandleAllocated() &&
                                             SendMessageW(M->Handle(), WM_MDIISCHILDMAXIMIZED, 0, 0) == 1 &&
                                             (FBorderIcons & sfbiMaximize))
                SetWindowState(wsMaximized);
            SendToMain(WM_MDICHILDMOVED, 0);
        } else {
            DeleteChildFromMenu(FForm);
            DeleteChildFromBar(FForm);
        }
        return;
    case WM_SETTEXT:
        if (!Child) return;
        UpDateChildCaptionInMenu(FForm);
        RefreshMDIBarTab(FForm);
        // The main form's frame is redrawn along with the text, since a maximised child's caption
        // can be part of it.
        if (FWindowStateInit == wsMaximized && Main) Main->UpDateFormNC();
        return;
    case WM_NCACTIVATE:
        if (Child) {
            UpDateChildActiveInMenu();
            UpdateActiveTabOfMain();
        }
        return;
    case WM_MOVE:
    case WM_SIZE:
        // A WParam of 0 excludes no child, so the range is worked out from all visible ones. Moves
        // caused by the bars are reported too, but ChildMoved ignores them while
        // FStopCheckChildMove is set.
        if (Child) SendToMain(WM_MDICHILDMOVED, 0);
        return;
    }
}
