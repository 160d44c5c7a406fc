// The glue between a skinned form and its menus: the popups through the
// component's menu engine, the application's messages routed to an open
// menu, and the main menu (a linked bar or the caption's items) driven by the
// keyboard.
#include "skin/frame/win/SkinFormMenus.h"

#include "framework/controls/win/StdCtrls.h"
#include "skin/frame/SkinFrameGeometry.h"
#include "skin/frame/SkinMenuCore.h"
#include "skin/frame/win/SkinAnimatedObjects.h"
#include "skin/frame/win/SkinFormObjects.h"
#include "skin/frame/win/SkinFormPainter.h"
#include "skin/frame/win/SkinHint.h"
#include "skin/frame/win/SkinQuickButtons.h"
#include "skin/model/win/SFLayerManager.h"

namespace {

// The caption's main-menu items that take part in the keyboard walk.
std::vector<TsfSkinMainMenuItem*> WalkableItems(const std::vector<std::unique_ptr<TsfActiveSkinObject>>& List)
{
    // Items come in list order, which is the order CreateMainMenuItems appended them in. The
    // pointers are borrowed from the object list and dangle once UpdateMainMenu has erased the
    // items, so the result is for use at once and not for keeping.
    std::vector<TsfSkinMainMenuItem*> Items;
    for (const auto& O : List)
        if (auto* I = dynamic_cast<TsfSkinMainMenuItem*>(O.get()); I && I->Enabled && I->Visible) Items.push_back(I);
    return Items;
}

// Unlike WalkableItems this ignores Enabled and Visible, so an item disabled or hidden while it
// was active or down is still found and can be released.
template <class Pred>
TsfSkinMainMenuItem* FirstItem(const std::vector<std::unique_ptr<TsfActiveSkinObject>>& List, Pred P)
{
    for (const auto& O : List)
        if (auto* I = dynamic_cast<TsfSkinMainMenuItem*>(O.get()); I && P(I)) return I;
    return nullptr;
}

}  // namespace

// Has to run before a menu is opened or closed here: SyncSkinMenu and SkinMenuClose use both
// objects without a null check.
void TsfFormMenus::CreateEngine()
{
    FSkinMenu = new TsfSkinMenu(&FHost.Component(), FHost.Form());
    FMenuLayerManager = new TsfLayerManager(&FHost.Component());
}

// Runs at each SkinMenuOpen, so a property changed while a menu is open reaches the engine at the
// next opening.
void TsfFormMenus::SyncSkinMenu()
{
    FSkinMenu->SetUseSkinFont(UseSkinFontInMenu);
    FSkinMenu->SetUseSkinSize(UseSkinSizeInMenu);
    FSkinMenu->SetDefaultMenuItemHeight(FDefMenuItemHeight);
    FSkinMenu->SetDefaultMenuItemFont(FHost.DefMenuItemFont());
    FSkinMenu->MaxMenuItemsInWindow = MaxMenuItemsInWindow < 0 ? 0 : MaxMenuItemsInWindow;
    FSkinMenu->AlphaBlend = AlphaBlend;
    FSkinMenu->AlphaBlendValue = AlphaBlendValue;
    FSkinMenu->AlphaBlendAnimation = AlphaBlendAnimation;
}

void TsfFormMenus::SetDefMenuItemHeight(Integer Value)
{
    if (Value > 0) FDefMenuItemHeight = Value;
}

// The hook is skipped in main-menu mode because EnterMainMenu and MainMenuBarEntered have already
// taken it. InMenu keeps OnSkinMenuOpen to one call when a further menu opens before the mode has
// ended.
void TsfFormMenus::SkinMenuOpen()
{
    SyncSkinMenu();
    if (!InMainMenu) HookApp();
    if (!InMenu) {
        InMenu = true;
        if (OnSkinMenuOpen) OnSkinMenuOpen(&FHost.Component());
    }
}

// The order matters to handlers: OnSkinMenuClose runs with InMenu already false but InMainMenu
// still as it was, and only then is the main menu left and OnMainMenuExit told.
void TsfFormMenus::SkinMenuClose()
{
    if (FMenuLayerManager->IsVisible()) FMenuLayerManager->Hide();
    InMenu = false;
    // The objects let go of their menu look; the first that held a menu ends the scan.
    const auto& List = FHost.Objects().ObjectList;
    // PopupMenuQuickButton is an index into the quick buttons, -1 for none. The count is checked
    // because the buttons may have become fewer since the menu opened; the index is reset either
    // way.
    for (const auto& O : List)
        if (auto* C = dynamic_cast<TsfSkinCaptionObject*>(O.get()); C && C->PopupMenuQuickButton != -1) {
            TsfQuickButtonItems* Q = FHost.QuickButtons().Items();
            if (C->PopupMenuQuickButton < Q->Count()) {
                TsfQuickButtonItem* B = Q->Items(C->PopupMenuQuickButton);
                B->Active = B->Down = false;
            }
            C->PopupMenuQuickButton = -1;
            FHost.Painter().DrawSkinObject(C);
        }
    for (size_t i = 0; i < List.size(); ++i) {
        TsfActiveSkinObject* O = List[i].get();
        if (auto* I = dynamic_cast<TsfSkinMainMenuItem*>(O)) {
            if (!I->FDown) continue;
            I->Active = false;
            I->SetItemDown(false);
            break;
        }
        if (auto* B = dynamic_cast<TsfSkinButtonObject*>(O)) {
            // A button that is down without a menu, or with an empty one, is not held by the menu,
            // so it keeps its state and the scan goes on.
            if (!B->FDown || !B->MenuItem || B->MenuItem->Count() == 0) continue;
            B->SetDown(false);
            break;
        }
        if (auto* A = dynamic_cast<TsfSkinAnimateObject*>(O); A && A->FMenuTracking) {
            A->MenuClosed();
            break;
        }
    }
    UnHookApp();
    if (OnSkinMenuClose) OnSkinMenuClose(&FHost.Component());
    if (InMainMenu) {
        InMainMenu = false;
        if (FMainMenuBar) FMainMenuBar->LeaveMenuBar();
        if (OnMainMenuExit) OnMainMenuExit(&FHost.Component());
    }
}

void TsfFormMenus::HookApp()
{
    // A second hook would save this part's own handler as OldAppMessage, and UnHookApp would then
    // put that back instead of the application's. The hook does not count its callers: one
    // UnHookApp ends it however often HookApp was called.
    if (FInAppHook) return;
    OldAppMessage = Application->OnMessage;
    Application->OnMessage = [this](MSG& Msg, bool& Handled) { OnAppMessage(Msg, Handled); };
    FInAppHook = true;
}

void TsfFormMenus::UnHookApp()
{
    if (!FInAppHook) return;
    FInAppHook = false;
    Application->OnMessage = OldAppMessage;
    OldAppMessage = nullptr;
}

void TsfFormMenus::OnAppMessage(MSG& Msg, bool& Handled)
{
    // A new Alt press (not a repeat): its release alone leaves the main menu.
    if ((Msg.message == WM_SYSKEYDOWN || Msg.message == WM_KEYDOWN) && Msg.wParam == VK_MENU &&
        !(Msg.lParam & (1 << 30)))
        FAltAccelTaken = false;
    // The key is routed before the message is blanked, since MenuKeyDown reads wParam. Key presses
    // and wheel turns then go no further, whether or not the menu used them. WM_SYSKEYDOWN is left
    // alone, so Alt+letter still travels on to the form.
    if (Msg.message == WM_KEYDOWN) MenuKeyDown(Msg);
    if (Msg.message == WM_KEYDOWN || Msg.message == WM_MOUSEWHEEL) {
        Handled = true;
        Msg.message = WM_NULL;
    }
}

// The tests run from the main menu inwards, and the deepest popup gets only what the main menu did
// not take. Left with two levels open, for instance, fails CanMoveToPrevMainMenuItem and reaches
// the popup.
void TsfFormMenus::MenuKeyDown(MSG& Msg)
{
    // An MDI child hands the key to its main form's open menu.
    if (FHost.Form()->FormStyle() == fsMDIChild && Application->MainForm()) {
        TsfFormMenus* M = FHost.MainFormMenus();
        if (M && (M->InMenu || M->InMainMenu || M->SkinMenu()->Visible())) {
            M->MenuKeyDown(Msg);
            return;
        }
    }
    const Integer Key = Integer(Msg.wParam);
    if (InMainMenu && MainMenuAccelKey(Key)) return;
    // With a popup showing, Escape belongs to the popup first; this branch leaves the main menu
    // only when none is open.
    if (Key == VK_ESCAPE && InMainMenu && !FSkinMenu->Visible()) {
        LeaveMainMenu();
        return;
    }
    if (InMainMenu && Key == VK_LEFT && CanMoveToPrevMainMenuItem()) {
        SelectPrevMainMenuItem();
        return;
    }
    if (InMainMenu && Key == VK_RIGHT && CanMoveToNextMainMenuItem()) {
        SelectNextMainMenuItem();
        return;
    }
    if ((Key == VK_RETURN || Key == VK_DOWN) && OpenMainMenuItem()) return;
    if (TsfSkinPopupWindow* Level = FSkinMenu->Visible() ? FSkinMenu->DeepestLevel() : nullptr)
        Level->PopupKeyDown(Key);
    // Tested after the popup had the key: a count of 0 means no level is left. From the main menu,
    // that Escape ends just the item's menu, and the next one takes the branch above and leaves
    // the main menu.
    if (Key == VK_ESCAPE && FSkinMenu->LevelCount() == 0) {
        if (InMainMenu) CloseMainMenuItemMenu();
        else SkinMenuClose();
    }
}

void TsfFormMenus::LeaveMainMenu()
{
    // Cleared before the engine is hidden: if hiding leads to SkinMenuClose, its main-menu branch
    // is skipped and OnMainMenuExit is told once, at the end of this method.
    InMainMenu = false;
    if (FSkinMenu->Visible()) FSkinMenu->Hide();
    if (FMainMenuBar) FMainMenuBar->LeaveMenuBar();
    else if (TsfSkinMainMenuItem* I = FirstItem(FHost.Objects().ObjectList, [](TsfSkinMainMenuItem* I) { return I->Active; }))
        I->MouseLeave();
    UnHookApp();
    if (OnMainMenuExit) OnMainMenuExit(&FHost.Component());
}

void TsfFormMenus::CloseMainMenuItemMenu()
{
    // Only the popup's mode ends. InMainMenu and the application hook stay, so Left, Right and
    // Escape keep working on the main menu.
    InMenu = false;
    if (FMainMenuBar) {
        FMainMenuBar->ReleaseDownItem();
    } else if (TsfSkinMainMenuItem* I = FirstItem(FHost.Objects().ObjectList, [](TsfSkinMainMenuItem* I) { return I->FDown; })) {
        // It stays highlighted: the main menu is still active.
        I->SetItemDown(false);
        I->MouseEnter();
    }
    if (OnSkinMenuClose) OnSkinMenuClose(&FHost.Component());
}

void TsfFormMenus::SetMainMenu(TMainMenu* Value)
{
    if (FMainMenu == Value) return;
    // The free notification is how the component hears that the menu is being destroyed, so that
    // Forget can drop the pointer. It must move along with FMainMenu.
    if (FMainMenu) FMainMenu->RemoveFreeNotification(&FHost.Component());
    FMainMenu = Value;
    if (FMainMenu) FMainMenu->FreeNotification(&FHost.Component());
    if (FHost.SkinData() && !FHost.SkinData()->Empty && !(FHost.Component().ComponentState() & csDesigning)) UpdateMainMenu(true);
}

void TsfFormMenus::UpdateMainMenu(bool ARedraw)
{
    // Indexes into the list may point at the items that go.
    FHost.Objects().ActiveObject = FHost.Objects().OldActiveObject = FHost.Objects().MouseCaptureObject = -1;
    auto& List = FHost.Objects().ObjectList;
    // Going backwards, an erase shifts only entries already looked at. With menu items at 2 and 3,
    // erasing 3 leaves 2 in place; a forward walk would erase 2 and step over the one that moved
    // into its place.
    for (size_t i = List.size(); i-- > 0;)
        if (List[i]->Kind == TsfFrameObjectKind::MainMenuItem) List.erase(List.begin() + i);
    CreateMainMenuItems();
    if (!ARedraw || !FHost.Form()->HandleAllocated()) return;
    if (FHost.SupportNCArea()) {
        // A wParam of 1 stands for the whole window frame. The frame is painted before this call
        // returns, while the branch below only marks the menu area for the next paint.
        SendMessageW(FHost.Form()->Handle(), WM_NCPAINT, 1, 0);
    } else {
        const TRect& R = FHost.Geometry().NewMainMenuRect;
        RECT Q{R.Left, R.Top, R.Right, R.Bottom};
        InvalidateRect(FHost.Form()->Handle(), &Q, FALSE);
    }
}

// Appends without removing earlier items, so a second call alone would double them; UpdateMainMenu
// erases first. With no menu, no skin data or no fitting description the caption simply gets no
// items.
void TsfFormMenus::CreateMainMenuItems()
{
    if (!FMainMenu || !FHost.SkinData()) return;
    const Integer Index = FHost.SkinData()->GetIndex(u"MAINMENUITEM");
    if (Index < 0) return;
    const TsfDataSkinObject* Data = FHost.SkinData()->ObjectList[static_cast<size_t>(Index)].get();
    if (!dynamic_cast<const TsfDataSkinMainMenuItem*>(Data)) return;
    TMenuItem* Items = FMainMenu->Items();
    for (Integer i = 0; i < Items->Count(); ++i) {
        TMenuItem* Item = Items->Items(i);
        // A hidden menu item gets no object at all, so showing it later needs another
        // UpdateMainMenu.
        if (Item->Visible()) FHost.Objects().ObjectList.push_back(std::make_unique<TsfSkinMainMenuItem>(&FHost.ObjectHost(), Data, Item));
    }
}

bool TsfFormMenus::MainMenuAccelKey(Integer Key)
{
    if (FMainMenuBar) return FMainMenuBar->MenuBarAccelKey(Key);
    if (!FHost.Form()->Visible()) return false;
    for (TsfSkinMainMenuItem* I : WalkableItems(FHost.Objects().ObjectList)) {
        if (!I->MenuItem || !IsAccel(static_cast<Char>(Key), I->MenuItem->Caption())) continue;
        I->MouseEnter();
        // The press at the item's corner takes the same path as a mouse click. It is left out when
        // a menu is already open and this item has sub-items; there MouseEnter is all the item
        // gets.
        if (!InMenu || !I->HasSubItems()) I->MouseDown(I->ObjectRect.Left, I->ObjectRect.Top, mbLeft);
        return true;
    }
    return false;
}

// Right stays with the popup only when its active item has sub-items. With no popup, no active
// item or an item without sub-items, the main menu moves on.
bool TsfFormMenus::CanMoveToNextMainMenuItem() const
{
    const TsfSkinPopupWindow* Level = FSkinMenu->Visible() ? FSkinMenu->DeepestLevel() : nullptr;
    if (!Level) return true;
    const Integer A = Level->ActiveItem;
    if (A < 0 || A >= static_cast<Integer>(Level->ItemList.size())) return true;
    const TMenuItem* M = Level->ItemList[static_cast<size_t>(A)]->MenuItem;
    return !M || M->Count() == 0;
}

bool TsfFormMenus::CanMoveToPrevMainMenuItem() const { return FSkinMenu->LevelCount() <= 1; }

void TsfFormMenus::SelectNextMainMenuItem() { StepMainMenuItem(true); }

void TsfFormMenus::SelectPrevMainMenuItem() { StepMainMenuItem(false); }

void TsfFormMenus::StepMainMenuItem(bool Forward)
{
    if (FMainMenuBar) {
        if (Forward) FMainMenuBar->SelectNextItem();
        else FMainMenuBar->SelectPrevItem();
        return;
    }
    const auto Items = WalkableItems(FHost.Objects().ObjectList);
    if (Items.empty()) return;
    // Going back is a step of size minus one, which keeps the unsigned index from passing below
    // zero. With 4 items, back from 0 gives (0 + 3) % 4 = 3, and back from 2 gives 5 % 4 = 1.
    const size_t Step = Forward ? 1 : Items.size() - 1;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->Active || Items[i]->FDown) {
            Items[i]->MouseLeave();
            Items[(i + Step) % Items.size()]->MouseEnter();
            return;
        }
    (Forward ? Items.front() : Items.back())->MouseEnter();
}

// The mode and the hook are switched on even when the result is false, so a caller should first
// make sure there is something to walk, as KeyMenuCommand does.
bool TsfFormMenus::EnterMainMenu()
{
    bool Found = false;
    if (FMainMenuBar) {
        FMainMenuBar->EnterMenuBar();
        Found = true;
    } else {
        const auto Items = WalkableItems(FHost.Objects().ObjectList);
        TsfSkinMainMenuItem* Hot = nullptr;
        for (TsfSkinMainMenuItem* I : Items)
            if (I->Active) Hot = I;
        if (!Hot && !Items.empty()) Hot = Items.front();
        if (Hot) {
            Hot->MouseEnter();
            Found = true;
        }
    }
    InMainMenu = true;
    HookApp();
    if (OnMainMenuEnter) OnMainMenuEnter(&FHost.Component());
    return Found;
}

// A highlighted caption item counts only outside menu mode. With its menu open this returns false,
// and MenuKeyDown passes Return or Down to the popup. An item that is down but has no sub-items is
// run in either mode.
bool TsfFormMenus::OpenMainMenuItem()
{
    if (FMainMenuBar) return FMainMenuBar->OpenActiveItem();
    for (TsfSkinMainMenuItem* I : WalkableItems(FHost.Objects().ObjectList))
        if ((I->FDown && !I->HasSubItems()) || (I->Active && !InMenu)) {
            I->Active = false;
            I->MouseDown(I->ObjectRect.Left, I->ObjectRect.Top, mbLeft);
            return true;
        }
    return false;
}

void TsfFormMenus::PopupSkinMenu(TMenu* Menu, const TPoint& P)
{
    PopupSkinMenu1(Menu, {P.X, P.Y, P.X, P.Y}, false);
}

void TsfFormMenus::MainMenuEntered()
{
    if (InMainMenu) return;
    InMainMenu = true;
    if (OnMainMenuEnter) OnMainMenuEnter(&FHost.Component());
}

void TsfFormMenus::MainMenuBarEntered(TObject* Sender)
{
    HookApp();
    InMainMenu = true;
    if (OnMainMenuEnter) OnMainMenuEnter(Sender);
}

void TsfFormMenus::MainMenuBarItemOpening(TObject* Sender)
{
    if (!InMainMenu && OnMainMenuEnter) OnMainMenuEnter(Sender);
    // Also for an item without sub-items: the engine closes the menu of the
    // item left before it shows nothing for this one.
    SkinMenuOpen();
    // Set after SkinMenuOpen, which hooks the application only while InMainMenu is false. Set
    // earlier, a first opening by mouse would get no hook and the keys would not reach the menu.
    InMainMenu = true;
}

void TsfFormMenus::MainMenuBarItemRun()
{
    if (InMainMenu) LeaveMainMenu();
    // LeaveMainMenu does not touch InMenu, so it is cleared here.
    InMenu = false;
}

void TsfFormMenus::PopupSkinMenu1(TMenu* Menu, const TRect& R, bool PopupUp)
{
    // Checked before menu mode starts; otherwise the keys would be swallowed with no menu to show
    // for it.
    if (!Menu) return;
    SkinMenuOpen();
    FSkinMenu->Popup(nullptr, FHost.MenusSkinData() ? FHost.MenusSkinData() : FHost.SkinData(), 0, R, Menu->Items(), PopupUp, false);
}

void TsfFormMenus::DoPopupMenu(TPopupMenu* Menu, Integer X, Integer Y)
{
    if (!Menu) return;
    // Runs before the items are handed to the engine, so the handler can still fill or change the
    // menu.
    if (Menu->OnPopup) Menu->OnPopup(&FHost.Component());
    // The open menu's levels go with the new popup; menu mode ends once first.
    if (InMenu || FSkinMenu->Visible()) SkinMenuClose();
    SkinMenuOpen();
    FSkinMenu->Popup(nullptr, FHost.SkinData(), 0, {X, Y, X, Y}, Menu->Items(), false, false);
}

void TsfFormMenus::CheckMenuCloseMessage(const TMessage& Message)
{
    // One branch at most runs per message. The engine is tested for null because messages can
    // arrive before CreateEngine.
    if (!IsMenuCloseMessage(Message.Msg)) return;
    if (FSkinMenu && FSkinMenu->Visible()) FSkinMenu->Hide();
    else if (InMenu) SkinMenuClose();
    // The main menu entered with no menu open (Alt alone) would keep the keys.
    else if (InMainMenu) LeaveMainMenu();
}

bool TsfFormMenus::KeyMenuCommand(bool WithChar)
{
    // The release of the Alt that typed an accelerator: the platform saw no
    // other key (the form took it), but this is no Alt alone. The menu the
    // accelerator opened stays, and no menu mode follows a command it ran.
    if (!WithChar && FAltAccelTaken) {
        FAltAccelTaken = false;
        return true;
    }
    if (InMainMenu) {
        LeaveMainMenu();
        return true;
    }
    // Alt with a key no accelerator took: nothing to enter, and no platform menu to beep for.
    if (WithChar) return true;
    // A linked bar counts only when it has a main menu of its own; otherwise the caption's items
    // decide.
    const bool Bar = FMainMenuBar && FMainMenuBar->BarMainMenu();
    bool Caption = false;
    for (const auto& O : FHost.Objects().ObjectList)
        if (O->Kind == TsfFrameObjectKind::MainMenuItem && O->Enabled && O->Visible) Caption = true;
    // Without items the platform keeps the key (a main-menu mode with nothing
    // to walk would swallow every key until Escape).
    if (!Bar && !Caption) return false;
    // The open menu goes with its levels (its close message leaves the menu mode).
    if (FSkinMenu && FSkinMenu->Visible()) FSkinMenu->Hide();
    // Covers menu mode still being on after the hide, or on with no popup visible, so that the
    // main menu is entered from a clean state.
    if (InMenu) SkinMenuClose();
    if (Bar) FMainMenuBar->EnterMenuBar();
    else EnterMainMenu();
    return true;
}

bool TsfFormMenus::Forget(TComponent* AComponent)
{
    // The null test comes first, as a null AComponent would otherwise match an unset FMainMenu.
    if (!AComponent || AComponent != FMainMenu) return false;
    FMainMenu = nullptr;
    // FMainMenu is already null here, so the update removes the caption's items, which refer to
    // the dying menu, and creates none.
    if (!(FHost.Component().ComponentState() & csDestroying)) UpdateMainMenu(true);
    return true;
}

bool TsfFormMenus::ShortCut(TWMKey& Msg, TShiftState Shift, Integer Key)
{
    bool Handled = false;
    // The bar's own menu goes before the form's MainMenu, matching what the user sees.
    TMainMenu* Menu = FMainMenuBar && FMainMenuBar->BarMainMenu() ? FMainMenuBar->BarMainMenu() : FMainMenu;
    if (Menu) {
        // Alt+F4 stays the platform's close.
        if (Shift == ssAlt && Key != VK_F4 && MainMenuAccelKey(Key)) Handled = FAltAccelTaken = true;
        else Handled = Menu->IsShortCut(Msg);
    }
    if (Handled || !FMainMenuBar) return Handled;
    // An MDI child's menu shown on the bar answers its own short cuts.
    if (TMainMenu* Child = FMainMenuBar->ShownChildMainMenu()) {
        // Shift must be Alt alone, so Ctrl+Alt+F goes straight to IsShortCut. An Alt+letter that
        // no item claims is tried there as well, and leaves FAltAccelTaken unset.
        if (Shift == ssAlt && Key != VK_F4 && MainMenuAccelKey(Key)) Handled = FAltAccelTaken = true;
        else Handled = Child->IsShortCut(Msg);
    }
    return Handled;
}
