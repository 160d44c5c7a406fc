// The system menu of a skinned form: the standard items rebuilt from the
// window state at every opening (or merged into a menu of the form's own),
// opened through the form's skinned menu engine, and the commands behind them.
#include "skin/frame/win/SkinFormSystemMenu.h"

#include "framework/controls/MenusCore.h"
#include "framework/controls/win/Menus.h"
#include "skin/frame/SkinObjectsCore.h"
#include "skin/frame/SkinSystemMenuCore.h"
#include "framework/controls/win/Messages.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinFormObjects.h"
#include "skin/frame/win/SkinFormPeer.h"
#include "skin/frame/win/SkinFormTray.h"
#include "skin/frame/win/SkinFormWindowStates.h"
#include "skin/frame/win/SkinFormMessageTable.h"
#include "skin/model/SFResStrData.h"

namespace {

// States other than maximised and minimised count as Normal, so a new enumerator would silently
// fall there too. CaptionCommandMeansRestore feeds it the requested window state, not the applied
// one.
TsfRequestedState Requested(TWindowState S)
{
    switch (S) {
    case wsMaximized: return TsfRequestedState::Maximized;
    case wsMinimized: return TsfRequestedState::Minimized;
    default: return TsfRequestedState::Normal;
    }
}

// One row per standard item: the component name it is made under, the key of its text in the
// skin's string resources, and the built-in caption used when the skin gives none.
struct TSysItemText {
    const char16_t* Name;
    const char16_t* Key;
    const char16_t* Caption;
};

constexpr TSysItemText SysItemTexts[] = {
    {u"DSF_MAXITEM", u"MI_MAXCAPTION", u"Ma&ximize"},
    {u"DSF_MINITEM", u"MI_MINCAPTION", u"Mi&nimize"},
    {u"DSF_RESTORE", u"MI_RESTORECAPTION", u"&Restore"},
    {u"DSF_ROLLUP", u"MI_ROLLUPCAPTION", u"Ro&llUp"},
    {u"DSF_MINTOTRAY", u"MI_MINTOTRAYCAPTION", u"Minimize to &Tray"},
    {u"DSF_CLOSE", u"MI_CLOSECAPTION", u"&Close"},
};

TsfFormWindowState CoreState(TWindowState S)
{
    return S == wsMaximized ? sfwsMaximized : S == wsMinimized ? sfwsMinimized : sfwsNormal;
}

}  // namespace

// Builds one item owned by the component. The name alone decides caption, shortcut and click
// handler, so a name that is in no table row gets neither caption nor handler. The caller adds the
// item to a menu, and must first have freed an older item of the same name, since names are unique
// within the owner.
TMenuItem* TsfFormSystemMenu::NewSysMenuItem(const std::u16string& Name)
{
    auto* I = new TMenuItem(&FHost.Component());
    // A separator returns before SetName: several can then exist under the one owner without their
    // names clashing.
    if (Name == u"-") {
        I->SetCaption(u"-");
        return I;
    }
    I->SetName(String(Name));
    // The tray menu's items read as the system menu's of the same base name.
    const bool Tray = Name.rfind(u"TRAY_", 0) == 0;
    // Dropping the five characters of the prefix turns TRAY_DSF_CLOSE into DSF_CLOSE for the
    // caption lookup. The full name stays on the item, which lets the tray's close item live
    // beside the system menu's under the same owner.
    const std::u16string Base = Tray ? Name.substr(5) : Name;
    for (const auto& T : SysItemTexts) {
        if (Base != T.Name) continue;
        String Caption = T.Caption;
        // The tray part makes its items in its constructor, before a skin is assigned, so a null
        // SkinData is a normal case here and leaves the built-in caption.
        if (FHost.SkinData() && FHost.SkinData()->ResourceStrData()) {
            const String S = FHost.SkinData()->ResourceStrData()->GetResStr(T.Key);
            if (!S.empty()) Caption = S;
        }
        I->SetCaption(Caption);
    }
    if (Base == u"DSF_CLOSE")
        I->SetShortCut(FHost.Form()->FormStyle() == fsMDIChild ? ShortCut(VK_F4, ssCtrl) : ShortCut(VK_F4, ssAlt));
    // The handlers ask the host for the tray part at click time. They must not fetch it here,
    // because the tray part's own constructor calls this method while that part is still being
    // built.
    if (Tray) {
        if (Base == u"DSF_RESTORE") I->OnClick = [this](TObject* S) { FHost.Tray().TrayRestoreClick(S); };
        else if (Base == u"DSF_CLOSE") I->OnClick = [this](TObject* S) { FHost.Tray().TrayCloseClick(S); };
    } else if (Name == u"DSF_MAXITEM") I->OnClick = [this](TObject* S) { SysMenuMaximizeClick(S); };
    else if (Name == u"DSF_MINITEM") I->OnClick = [this](TObject* S) { SysMenuMinimizeClick(S); };
    else if (Name == u"DSF_RESTORE") I->OnClick = [this](TObject* S) { SysMenuRestoreClick(S); };
    else if (Name == u"DSF_ROLLUP") I->OnClick = [this](TObject* S) { SysMenuRollUpClick(S); };
    else if (Name == u"DSF_MINTOTRAY") I->OnClick = [this](TObject* S) { SysMenuMinToTrayClick(S); };
    else if (Name == u"DSF_CLOSE") I->OnClick = [this](TObject* S) { SysMenuCloseClick(S); };
    return I;
}

namespace {

// Two window states go in: the applied one gives State, while the MDI child test looks at the
// requested one. During a pending change the two can differ.
TsfSysMenuState SysState(TsfFormSystemMenuHost& C, TCustomForm* F)
{
    TsfSysMenuState S;
    S.State = CoreState(C.AppliedWindowState());
    S.RolledUp = C.WindowStates().RollUpState();
    S.MaximizedMDIChild = F->FormStyle() == fsMDIChild && C.WindowState() == wsMaximized;
    const TsfBorderIcons I = C.BorderIcons();
    S.Minimize = I & sfbiMinimize;
    S.Maximize = I & sfbiMaximize;
    S.RollUp = I & sfbiRollUp;
    S.MinimizeToTray = I & sfbiMinimizeToTray;
    return S;
}

// The standard items are the component's and carry its unique names: one
// menu holds them at a time, so the other menu's are freed first.
void FreeStandardItems(TMenuItem* Items)
{
    // Counts down because a deleted item leaves the list and shifts the later ones; going upwards
    // would skip the neighbour of each deleted item.
    for (Integer I = Items->Count() - 1; I >= 0; --I)
        if (IsStandardSysMenuName(std::u16string(Items->Items(I)->Name()))) delete Items->Items(I);
}

}  // namespace

// Empties the part's own popup completely and refills it from the current state. Standard items
// that an earlier merge left in the form's own menu go first, as the new ones take the same names.
void TsfFormSystemMenu::CreateSysMenu()
{
    if (!FSysMenu) FSysMenu = std::make_unique<TPopupMenu>(nullptr);
    TMenuItem* Items = FSysMenu->Items();
    while (Items->Count() > 0) delete Items->Items(Items->Count() - 1);
    if (FSystemMenu) FreeStandardItems(FSystemMenu->Items());
    for (const auto& N : SysMenuItemNames(SysState(FHost, FHost.Form()))) Items->Add(NewSysMenuItem(N));
}

// Puts the standard items around the form's own: the state-dependent ones at the top, Close at the
// end. Items from the previous merge are removed first, so repeated openings do not pile them up.
void TsfFormSystemMenu::MergeSysMenuItems()
{
    if (!FSystemMenu || !FHost.UseDefaultSysMenu()) return;
    if (FSysMenu) FreeStandardItems(FSysMenu->Items());
    TMenuItem* Items = FSystemMenu->Items();
    FreeStandardItems(Items);
    const auto Top = SysMenuMergedNames(SysState(FHost, FHost.Form()));
    // Inserting at the running index keeps the order of the names: with three names they take
    // positions 0, 1 and 2, and the form's first item moves to 3.
    for (size_t I = 0; I < Top.size(); ++I) Items->Insert(static_cast<Integer>(I), NewSysMenuItem(Top[I]));
    Items->Add(NewSysMenuItem(u"DSF_CLOSE"));
}

// A menu of the form's own takes precedence, even when UseDefaultSysMenu is off and the merge
// leaves it untouched. The items belong to the component and are replaced at the next call, so
// callers should not keep pointers to them.
TMenuItem* TsfFormSystemMenu::GetSysMenuItems()
{
    if (FSystemMenu) {
        MergeSysMenuItems();
        return FSystemMenu->Items();
    }
    CreateSysMenu();
    return FSysMenu->Items();
}

void TsfFormSystemMenu::SetSystemMenu(TPopupMenu* Value)
{
    if (FSystemMenu == Value) return;
    if (FSystemMenu) {
        // The old menu outlives this call, so it is stripped of what was lent to it: button links,
        // standard items and the free notification. This has to happen while FSystemMenu still
        // points to it.
        ForgetSysMenuItems(FSystemMenu->Items());
        FreeStandardItems(FSystemMenu->Items());
        FSystemMenu->RemoveFreeNotification(&FHost.Component());
    }
    FSystemMenu = Value;
    if (Value) Value->FreeNotification(&FHost.Component());
}

void TsfFormSystemMenu::ForgetSysMenuItems(TMenuItem* Items)
{
    for (const auto& O : FHost.Objects().ObjectList)
        if (auto* B = dynamic_cast<TsfSkinButtonObject*>(O.get()); B && B->MenuItem == Items) B->MenuItem = nullptr;
}

void TsfFormSystemMenu::PopupSysMenuAtRect(const TRect& R)
{
    // An MDI child's menu opens through the main form's component.
    TsfSkinMenuOwner* Owner = FHost.SkinComponent();
    if (FHost.Form()->FormStyle() == fsMDIChild) {
        Owner = SkinMenuOwnerOf(Application->MainForm());
        if (!Owner) return;
    }
    // The items are built for this form even when the main form's engine shows them, so an MDI
    // child's commands act on the child. Building comes after the owner check, so a missing owner
    // leaves the menus unchanged.
    TMenuItem* Items = GetSysMenuItems();
    TsfSkinData* Skin = Owner->MenusSkinData() ? Owner->MenusSkinData() : Owner->SkinData();
    Owner->Menus().SkinMenuOpen();
    Owner->Menus().SkinMenu()->Popup(nullptr, Skin, 0, R, Items, false, false);
}

// An empty rectangle at the point stands in for the button the menu would otherwise open beside.
void TsfFormSystemMenu::PopupSysMenuAtPoint(Integer X, Integer Y) { PopupSysMenuAtRect({X, Y, X, Y}); }

void TsfFormSystemMenu::PopupSysMenuAtButton()
{
    for (const auto& O : FHost.Objects().ObjectList) {
        const bool Std = O->Kind == TsfFrameObjectKind::StdButton || O->Kind == TsfFrameObjectKind::Animate;
        if (!Std || O->Command != cmSysMenu || !O->Enabled) continue;
        // The window's origin on the screen: an MDI child's Left and Top are
        // inside its parent's client area, so it goes through its own client origin.
        TPoint Org{FHost.Form()->Left(), FHost.Form()->Top()};
        if (FHost.Form()->FormStyle() == fsMDIChild) {
            Org = FHost.Form()->ClientOrigin();
            if (FHost.SkinSupport()) {
                // Steps back from the client origin to the window's corner. With a client origin
                // of (200, 150) and a client rectangle starting at (4, 30), the corner is (196,
                // 120), and a button at (5, 5) lies at (201, 125).
                Org.X -= FHost.Geometry().NewClRect.Left;
                Org.Y -= FHost.Geometry().NewClRect.Top;
            } else {
                // Without a skin the default frame is 3 pixels wide with its caption above the
                // client area: a caption of 20 puts the corner 23 pixels above the client origin.
                Org.X -= 3;
                Org.Y -= FHost.GetDefCaptionHeight() + 3;
            }
        }
        const TRect& R = O->ObjectRect;
        if (!FHost.DisableSystemMenu()) PopupSysMenuAtRect({R.Left + Org.X, R.Top + Org.Y, R.Right + Org.X, R.Bottom + Org.Y});
    }
}

void TsfFormSystemMenu::SysMenuMaximizeClick(TObject*) { FHost.SetWindowState(wsMaximized); }

void TsfFormSystemMenu::SysMenuMinimizeClick(TObject*)
{
    if (FHost.AlwaysMinimizeToTray()) FHost.Tray().MinimizeToTray();
    else FHost.SetWindowState(wsMinimized);
}

void TsfFormSystemMenu::SysMenuRestoreClick(TObject*)
{
    TsfFormWindowStates& S = FHost.WindowStates();
    // Restore undoes one thing at a time. A form rolled up while maximised, or rolled up with
    // normal state requested, is only unrolled; otherwise the normal state is requested and the
    // roll-up flag is not touched here.
    if (S.MaxRollUpState || (S.RollUpState() && FHost.WindowState() == wsNormal)) S.SetRollUpState(false);
    else FHost.SetWindowState(wsNormal);
}

void TsfFormSystemMenu::SysMenuRollUpClick(TObject*) { FHost.WindowStates().SetRollUpState(true); }

void TsfFormSystemMenu::SysMenuMinToTrayClick(TObject*) { FHost.Tray().MinimizeToTray(); }

void TsfFormSystemMenu::SysMenuCloseClick(TObject*) { FHost.Form()->Close(); }

// Answers the free notification. Unlike SetSystemMenu it neither deletes the standard items nor
// removes the notification, since the menu itself is going away; it only drops the pointers to it.
bool TsfFormSystemMenu::Forget(TComponent* AComponent)
{
    if (!FSystemMenu || AComponent != FSystemMenu) return false;
    ForgetSysMenuItems(FSystemMenu->Items());
    FSystemMenu = nullptr;
    return true;
}

std::optional<bool> TsfFormSystemMenu::BeforeForm(TMessage& Message)
{
    static constexpr TsfMessageRow<std::optional<bool> (TsfFormSystemMenu::*)(TMessage&)> Rows[] = {
        {WM_SYSCOMMAND, &TsfFormSystemMenu::WMSysCommand},
        {WM_NCRBUTTONDOWN, &TsfFormSystemMenu::WMNCRButtonDown},
    };
    return AnswerMessage(*this, Rows, Message);
}

std::optional<bool> TsfFormSystemMenu::WMSysCommand(TMessage& Message)
{
    // The result is inverted: when the menus take the key command, false keeps the form's own
    // procedure from running as well.
    if (Message.WParam == SC_KEYMENU) return !FHost.Menus().KeyMenuCommand(Message.LParam != 0);
    // The low four bits are the platform's own: SC_RESTORE from a caption
    // double-click arrives as 0xF122.
    if ((Message.WParam & 0xFFF0) != SC_RESTORE) return true;
    FHost.NotifyRestore();
    // The main form stands on the task bar itself; its border returns with it.
    if (FHost.SupportNCArea() && FHost.LayerBorder().IsUsed() && FHost.Form() == Application->MainForm()) {
        // The form's procedure has to restore the window before the border is shown, so it is run
        // from here. Returning false then prevents a second run of the same message.
        FHost.CallOld(Message);
        FHost.LayerBorder().ShowOnRestore();
        return false;
    }
    return true;
}

std::optional<bool> TsfFormSystemMenu::WMNCRButtonDown(TMessage& Message)
{
    // The skinned system menu takes the caption's right click: the platform's
    // own handling would hold the mouse until the release and then open its
    // system menu over the skinned one.
    if (!(FHost.SupportNCArea() && FHost.GetSkinnableForm() && Message.WParam == HTCAPTION)) return true;
    Message.Result = 0;
    return false;
}

// ---------------------------------------------------------------------------
// The caption buttons' commands

bool TsfFormSystemMenu::CaptionCommandMeansRestore(TStdCommand Command) const
{
    const bool Main = Application && Application->MainForm() == FHost.Form();
    return StdButtonMeansRestore(Command, Requested(FHost.WindowState()), Main, FHost.WindowStates().RollUpState());
}

// Runs a caption button's command and returns true when it was one handled here. For cmSysMenu and
// cmDefault nothing happens and the result is false, leaving the system menu to the caller. Glow
// may be null.
bool TsfFormSystemMenu::RunCaptionCommand(TStdCommand Command, TsfActiveSkinObject* Glow)
{
    const bool NC = FHost.SupportNCArea();
    switch (Command) {
    case cmClose:
        FHost.Objects().FindActiveObject(-1, -1, false);
        FHost.Form()->Close();
        return true;
    case cmMaximize:
        FHost.Objects().FindActiveObject(-1, -1, false);
        if (NC && Glow) Glow->HideLayer();
        // Toggles on the requested state, so a second press before the first is applied asks for
        // normal again.
        FHost.SetWindowState(FHost.WindowState() == wsMaximized ? wsNormal : wsMaximized);
        return true;
    case cmMinimize:
        FHost.Objects().FindActiveObject(-1, -1, false);
        if (FHost.AlwaysMinimizeToTray()) {
            FHost.Tray().MinimizeToTray();
        } else if (NC) {
            if (Glow) Glow->HideLayer();
            // With the frame in the non-client area the button toggles: pressed on a minimised
            // form it asks for normal. In client mode, below, it only ever minimises.
            FHost.SetWindowState(FHost.WindowState() == wsMinimized ? wsNormal : wsMinimized);
        } else {
            FHost.SetWindowState(wsMinimized);
        }
        return true;
    case cmRollUp:
        FHost.Objects().FindActiveObject(-1, -1, false);
        // The button toggles the roll-up, whereas the menu's roll-up item only switches it on and
        // leaves undoing it to Restore.
        FHost.WindowStates().SetRollUpState(!FHost.WindowStates().RollUpState());
        return true;
    case cmMinimizeToTray:
        FHost.Objects().FindActiveObject(-1, -1, false);
        FHost.Tray().MinimizeToTray();
        return true;
    case cmSysMenu:
    case cmDefault: break;
    }
    return false;
}
