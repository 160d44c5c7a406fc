// Multiple-document forms with a skinned frame: the main form's component
// keeps the children in its window menu, tiles, cascades, maximises and
// restores them, paints the MDI client from the skin and replaces the
// client's scroll bars with skinned ones over it; each child's component
// reports its showing, caption, activation, moves and end to the main form.
#include "skin/frame/win/SkinFormMdi.h"

#include <algorithm>

#include "framework/controls/win/Menus.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinFormMessageTable.h"
#include "skin/frame/win/SkinMainMenuBar.h"
#include "skin/frame/win/SkinMdiTabs.h"
#include "skin/model/SFMessages.h"

namespace {

// The component that subclassed an MDI client, kept on the client window.
constexpr wchar_t ClientOwnerProp[] = L"LmSkinFormMdiClient";

LRESULT CALLBACK SkinClientWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto* C = static_cast<TsfSkinForm*>(GetPropW(Wnd, ClientOwnerProp));
    if (!C) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    TMessage M{Msg, WParam, LParam, 0};
    C->Mdi().NewClientWndProc(M);
    return M.Result;
}

TCustomForm* MainForm() { return Application->MainForm(); }

TsfSkinForm* MainSkinForm()
{
    TCustomForm* Main = MainForm();
    return Main && Main->FormStyle() == fsMDIForm ? GetSkinForm(Main) : nullptr;
}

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
    for (Integer I = 0; TCustomForm* F = Main->MDIChildren(I); ++I) L.push_back(F);
    return L;
}

// ---------------------------------------------------------------------------
// The window menu

void TsfFormMdi::AddChildToMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    TsfSkinForm* Owner = GetSkinForm(Child);
    auto* Item = new TMenuItem(Owner ? static_cast<TComponent*>(Owner) : &FOwner);
    Item->SetName(MDIChildItemName(Child->Name()));
    Item->SetCaption(Child->Caption());
    Item->OnClick = [this](TObject* Sender) { MDIItemClick(Sender); };
    Main->WindowMenu()->Add(Item);
}

void TsfFormMdi::DeleteChildFromMenu(TCustomForm* Child)
{
    TCustomForm* Main = MainForm();
    if (!MainSkinForm() || !Main->WindowMenu() || !Child) return;
    TMenuItem* WM = Main->WindowMenu();
    delete ChildItem(WM, Child);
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
        if (TsfSkinForm* C = GetSkinForm(F); C && C->WindowState() == wsMinimized) C->SetWindowState(wsNormal);
        F->Show();
    }
}

// ---------------------------------------------------------------------------
// The tabs bar

void TsfFormMdi::SetMDITabsBar(TsfSkinMDITabsBar* Value)
{
    if (FMDITabsBar == Value) return;
    if (FMDITabsBar) FMDITabsBar->RemoveFreeNotification(&FOwner);
    FMDITabsBar = Value;
    if (FMDITabsBar) {
        FMDITabsBar->FreeNotification(&FOwner);
        if (!FMDITabsBar->SkinForm()) FMDITabsBar->SetSkinForm(&FOwner);
    }
}

void TsfFormMdi::AddChildToBar(TCustomForm* Child)
{
    TsfSkinForm* Main = MainSkinForm();
    if (!Main || !Main->Mdi().MDITabsBar()) return;
    bool Accept = true;
    if (Main->Mdi().OnAcceptToMDITabsBar) Main->Mdi().OnAcceptToMDITabsBar(Accept);
    if (Accept) Main->Mdi().MDITabsBar()->AddTab(Child);
}

void TsfFormMdi::DeleteChildFromBar(TCustomForm* Child)
{
    if (TsfSkinForm* Main = MainSkinForm(); Main && Main->Mdi().MDITabsBar()) Main->Mdi().MDITabsBar()->DeleteTab(Child);
}

void TsfFormMdi::RefreshMDIBarTab(TCustomForm* Child)
{
    TsfSkinForm* Main = MainSkinForm();
    if (!Main || !Main->Mdi().MDITabsBar()) return;
    for (const auto& T : Main->Mdi().MDITabsBar()->ObjectList)
        if (T->Child == Child) Main->Mdi().MDITabsBar()->RedrawTab(T.get());
}

namespace {

void UpdateActiveTabOfMain()
{
    if (TsfSkinForm* Main = MainSkinForm(); Main && Main->Mdi().MDITabsBar()) Main->Mdi().MDITabsBar()->UpdateActiveTab();
}

} // namespace

// ---------------------------------------------------------------------------
// Arrangements (the main form's component only)

TRect TsfFormMdi::GetMDIClientRect()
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

void PlaceChildren(const std::vector<TCustomForm*>& Kids, const std::vector<TRect>& Bounds)
{
    for (size_t I = 0; I < Kids.size() && I < Bounds.size(); ++I)
        Kids[I]->SetBounds(Bounds[I].Left, Bounds[I].Top, Bounds[I].Width(), Bounds[I].Height());
}

} // namespace

void TsfFormMdi::TileHorizontal()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    PlaceChildren(Kids, MDITileHorizontal(Integer(Kids.size()), R.Width(), R.Height()));
}

void TsfFormMdi::TileVertical()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    PlaceChildren(Kids, MDITileVertical(Integer(Kids.size()), R.Width(), R.Height()));
}

void TsfFormMdi::Cascade()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    if (Kids.empty()) return;
    RestoreAll();
    const TRect R = GetMDIClientRect();
    const bool Tool = FOwner.FForm->BorderStyle() == bsToolWindow || FOwner.FForm->BorderStyle() == bsSizeToolWin;
    const Integer Step = FOwner.FSkinSupport && FOwner.FSD ? FOwner.FSD->ClRect.Top : (Tool ? 15 : FOwner.GetDefCaptionHeight()) + 3;
    std::vector<TsfMDICascadeChild> Sizes;
    for (TCustomForm* F : Kids) Sizes.push_back({F->Width(), F->Height(), F->BorderStyle() == bsSingle});
    PlaceChildren(Kids, MDICascade(Sizes, R.Width(), R.Height(), Step, FOwner.GetMinWidth(), FOwner.GetMinHeight()));
}

void TsfFormMdi::MinimizeAll()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinForm* C = GetSkinForm(F)) C->SetWindowState(wsMinimized);
}

void TsfFormMdi::MaximizeAll()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinForm* C = GetSkinForm(F); C && (C->BorderIcons() & sfbiMaximize)) C->SetWindowState(wsMaximized);
}

void TsfFormMdi::CloseAll()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    const std::vector<TCustomForm*> Kids = MDIChildList();
    for (auto It = Kids.rbegin(); It != Kids.rend(); ++It) (*It)->Close();
}

void TsfFormMdi::RestoreAll() { RestoreAllExcept(nullptr); }

void TsfFormMdi::RestoreAllExcept(HWND AHandle)
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList()) {
        TsfSkinForm* C = GetSkinForm(F);
        if (!C || (AHandle && F->Handle() == AHandle)) continue;
        if (C->WindowState() != wsNormal) C->SetWindowState(wsNormal);
        if (C->WindowStates().RollUpState() && C->WindowState() == wsNormal) C->WindowStates().SetRollUpState(false);
    }
}

void TsfFormMdi::RefitMaximizedChildren()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm) return;
    for (TCustomForm* F : MDIChildList()) SendMessageW(F->Handle(), WM_MDICHILDFITPARENT, 0, 0);
    if (!FOwner.ShowMDIScrollBars) ArrangeMinimizedMDIChildren();
}

void TsfFormMdi::ArrangeMinimizedMDIChildren()
{
    for (TCustomForm* F : MDIChildList())
        if (TsfSkinForm* C = GetSkinForm(F); C && C->WindowState() == wsMinimized) {
            const TPoint P = C->WindowStates().GetMinimizedPosition();
            F->SetBounds(P.X, P.Y, F->Width(), F->Height());
        }
}

TCustomForm* TsfFormMdi::GetMaximizedMDIChild()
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

void TsfFormMdi::CreateMDIScrollBars()
{
    auto Make = [this](bool Horizontal) {
        auto* B = new TsfSkinScrollBar(&FOwner);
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
        B->SetSkinData(FOwner.FSD);
        B->SetVisible(false);
        B->SetParent(FOwner.FForm);
        return B;
    };
    if (!FMDIHScrollBar) FMDIHScrollBar = Make(true);
    if (!FMDIVScrollBar) FMDIVScrollBar = Make(false);
    FMDIScroll.H.Saved = FMDIScroll.V.Saved = 0;
}

void TsfFormMdi::MDIHScrollUpClick()
{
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

void TsfFormMdi::SyncMDIHScroll()
{
    const Integer P = FMDIHScrollBar->Position();
    if (P == FMDIScroll.H.Saved) return;
    const Integer D = FMDIScroll.H.Saved - P;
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
    const bool Suppressed = FMDIChildMaximized || GetMaximizedMDIChild() || !FOwner.ShowMDIScrollBars;
    FMDIScroll.Update(GetMDIClientRect(), Kids, ARecalcRange, Suppressed);
    auto Apply = [ARecalcRange](TsfSkinScrollBar* B, const TsfMDIScrollBar& S) {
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

void TsfFormMdi::PlaceMDIScrollBars()
{
    if (FOwner.FForm->FormStyle() != fsMDIForm || !FMDIHScrollBar || !FMDIVScrollBar) return;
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
    const HWND Client = FOwner.FForm->ClientHandle();
    if (!Client || FClientWnd) return;
    FClientWnd = Client;
    SetPropW(Client, ClientOwnerProp, &FOwner);
    FPrevClientProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinClientWndProc)));
}

void TsfFormMdi::RemoveClientProc()
{
    if (!FClientWnd) return;
    if (IsWindow(FClientWnd)) {
        SetWindowLongPtrW(FClientWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevClientProc));
        RemovePropW(FClientWnd, ClientOwnerProp);
    }
    FClientWnd = nullptr;
    FPrevClientProc = nullptr;
}

void TsfFormMdi::NewClientWndProc(TMessage& Message)
{
    const HWND Client = FClientWnd;
    switch (Message.Msg) {
    case WM_SIZE: {
        Message.Result = CallWindowProcW(FPrevClientProc, Client, Message.Msg, Message.WParam, Message.LParam);
        RefitMaximizedChildren();
        const bool Stretched =
            (FOwner.FLogoBitMap && !FOwner.FLogoBitMap->Empty()) ||
            (FOwner.FSkinSupport && FOwner.FSD &&
             ((FOwner.FSD->StretchEffect && FOwner.FSD->MDIBGPictureIndex == -1) ||
              (FOwner.FSD->MDIBGPictureIndex != -1 && FOwner.FSD->MDIBGStretchEffect)));
        if (Stretched) {
            const RECT R{0, 0, FOwner.FForm->ClientWidth(), FOwner.FForm->ClientHeight()};
            RedrawWindow(Client, &R, nullptr, RDW_ERASE | RDW_INVALIDATE);
        }
        UpdateMDIScrollBars(true);
        return;
    }
    case WM_ERASEBKGND: {
        const HDC DC = reinterpret_cast<HDC>(Message.WParam);
        if (!FOwner.FSkinSupport || !FOwner.FSD || FOwner.FSD->Empty) FOwner.Painter().PaintMDIBGDefault(DC);
        else if (FOwner.FSD->MDIBGPictureIndex != -1) FOwner.Painter().PaintBG3(DC);
        else if (FOwner.FSD->BGPictureIndex == -1) FOwner.Painter().PaintBG(DC);
        else FOwner.Painter().PaintBG2(DC);
        Message.Result = 1;
        return;
    }
    case WM_NCCALCSIZE:
    case WM_NCPAINT: Message.Result = 0; return;
    case WM_NCACTIVATE: Message.Result = 1; return;
    case WM_NCDESTROY: {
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
struct TsfFormMdiMessages {
    using TAnswer = std::optional<bool>;
    static bool Parent(const TsfFormMdi& C) { return C.FOwner.FForm->FormStyle() == fsMDIForm; }
    static bool Child(const TsfFormMdi& C) { return C.FOwner.FForm->FormStyle() == fsMDIChild; }

    static TAnswer Destroy(TsfFormMdi& C, TMessage&)
    {
        if (!Child(C)) return {};
        C.FOwner.FWindowState = C.FOwner.FWindowStateInit = wsNormal;
        // A child freed while shown takes its tab along: the bar keeps no freed form.
        C.DeleteChildFromBar(C.FOwner.FForm);
        UpdateActiveTabOfMain();
        SendToMain(WM_MDICHILDRESTORED, 0);
        SendToMain(WM_MDICHILDMOVED, reinterpret_cast<WPARAM>(C.FOwner.FForm->Handle()));
        return {};
    }
    static TAnswer MouseActivate(TsfFormMdi& C, TMessage&)
    {
        // A click into the active child marks it active before its activation message comes.
        TsfSkinForm& F = C.FOwner;
        if (Child(C) && F.FSkinnableForm && !F.FFormActive && MainForm() && MainForm()->ActiveMDIChild() == F.FForm) {
            F.FFormActive = true;
            F.DoActivateEvents();
        }
        return {};
    }
    static TAnswer ChangeSkinDataFinished(TsfFormMdi& C, TMessage& M)
    {
        if (Parent(C) && C.FOwner.FSD && M.WParam == reinterpret_cast<WPARAM>(C.FOwner.FSD))
            C.RefitMaximizedChildren();
        return {};
    }
    static TAnswer ChildFitParent(TsfFormMdi& C, TMessage&)
    {
        if (Child(C) && C.FOwner.FWindowStateInit == wsMaximized && MainSkinForm()) {
            const TRect R = MainSkinForm()->Mdi().GetMDIClientRect();
            C.FOwner.FForm->SetBounds(0, 0, R.Width(), R.Height());
        }
        return true;
    }
    static TAnswer ChildMaximized(TsfFormMdi& C, TMessage&)
    {
        if (Parent(C) && !C.FInMaximizeAll) {
            C.FMDIChildMaximized = true;
            C.FOwner.UpDateFormNC();
            if (auto* Bar = dynamic_cast<TsfSkinMainMenuBar*>(C.FOwner.FMenus->MainMenuBar())) Bar->ShowChildButtons();
            C.FInMaximizeAll = true;
            auto Done = ScopeExit([&] { C.FInMaximizeAll = false; });
            C.MaximizeAll();
        }
        return false;
    }
    static TAnswer ChildRestored(TsfFormMdi& C, TMessage&)
    {
        if (Parent(C) && !C.FInRestoreAll) {
            C.FMDIChildMaximized = C.GetMaximizedMDIChild() != nullptr;
            C.ChildButtonsChanged();
        }
        return false;
    }
    static TAnswer ChildMoved(TsfFormMdi& C, TMessage& M)
    {
        if (Parent(C) && !C.FStopCheckChildMove) {
            C.ChangeVisibleChildHanle = reinterpret_cast<HWND>(M.WParam);
            auto Done = ScopeExit([&] { C.ChangeVisibleChildHanle = nullptr; });
            C.UpdateMDIScrollBars(true);
        }
        return false;
    }
    static TAnswer RestoreAll(TsfFormMdi& C, TMessage& M)
    {
        if (Parent(C) && C.FMDIChildMaximized && !C.FInRestoreAll) {
            {
                C.FInRestoreAll = true;
                auto Done = ScopeExit([&] { C.FInRestoreAll = false; });
                if (M.Msg == WM_MDIRESTOREALL) C.RestoreAll();
                else C.RestoreAllExcept(reinterpret_cast<HWND>(M.WParam));
            }
            C.FMDIChildMaximized = false;
            C.ChildButtonsChanged();
        }
        return false;
    }
    static TAnswer IsChildMaximized(TsfFormMdi& C, TMessage& M)
    {
        M.Result = Parent(C) && (C.FMDIChildMaximized || C.GetMaximizedMDIChild()) ? 1 : 0;
        return false;
    }

    // ---- After the form's own procedure.
    static void ShowWindow(TsfFormMdi& C, TMessage& M)
    {
        TsfSkinForm& F = C.FOwner;
        if (!Child(C)) {
            if (M.WParam && F.FForm->ClientHandle() && !C.FClientWnd) {
                C.InstallClientProc();
                F.NudgeWidth();
            }
            return;
        }
        if (!M.WParam) {
            C.DeleteChildFromMenu(F.FForm);
            C.DeleteChildFromBar(F.FForm);
            return;
        }
        C.AddChildToMenu(F.FForm);
        C.AddChildToBar(F.FForm);
        if (TCustomForm* Main = MainForm(); Main && Main->HandleAllocated() &&
                                            SendMessageW(Main->Handle(), WM_MDIISCHILDMAXIMIZED, 0, 0) == 1 &&
                                            (F.FBorderIcons & sfbiMaximize))
            F.SetWindowState(wsMaximized);
        SendToMain(WM_MDICHILDMOVED, 0);
    }
    static void SetText(TsfFormMdi& C, TMessage&)
    {
        if (!Child(C)) return;
        C.UpDateChildCaptionInMenu(C.FOwner.FForm);
        C.RefreshMDIBarTab(C.FOwner.FForm);
        if (TsfSkinForm* Main = MainSkinForm(); Main && C.FOwner.FWindowStateInit == wsMaximized) Main->UpDateFormNC();
    }
    static void NCActivate(TsfFormMdi& C, TMessage&)
    {
        if (!Child(C)) return;
        C.UpDateChildActiveInMenu();
        UpdateActiveTabOfMain();
    }
    static void MoveOrSize(TsfFormMdi& C, TMessage&)
    {
        if (Child(C)) SendToMain(WM_MDICHILDMOVED, 0);
    }

    static constexpr TsfMessageRow<TsfFormMdi, TAnswer> BeforeRows[] = {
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
    static constexpr TsfMessageRow<TsfFormMdi, void> AfterRows[] = {
        {WM_SHOWWINDOW, ShowWindow},
        {WM_SETTEXT, SetText},
        {WM_NCACTIVATE, NCActivate},
        {WM_MOVE, MoveOrSize},
        {WM_SIZE, MoveOrSize},
    };
};

void TsfFormMdi::ChildButtonsChanged()
{
    FOwner.UpDateFormNC();
    if (auto* Bar = dynamic_cast<TsfSkinMainMenuBar*>(FOwner.FMenus->MainMenuBar())) Bar->CheckChildButtons();
    UpdateMDIScrollBars(true);
}

std::optional<bool> TsfFormMdi::BeforeForm(TMessage& Message)
{
    if (const auto Handler = FindMessageHandler(TsfFormMdiMessages::BeforeRows, Message.Msg))
        return Handler(*this, Message);
    return {};
}

void TsfFormMdi::AfterForm(TMessage& Message)
{
    if (const auto Handler = FindMessageHandler(TsfFormMdiMessages::AfterRows, Message.Msg)) Handler(*this, Message);
}

bool TsfFormMdi::Forget(TComponent* AComponent)
{
    if (AComponent != static_cast<TComponent*>(FMDITabsBar)) return false;
    FMDITabsBar = nullptr;
    return true;
}
