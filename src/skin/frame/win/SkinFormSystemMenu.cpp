// The system menu of a skinned form: the standard items rebuilt from the
// window state at every opening (or merged into a menu of the form's own),
// opened through the form's skinned menu engine, and the commands behind them.
#include "skin/frame/win/SkinFormSystemMenu.h"

#include "framework/controls/MenusCore.h"
#include "framework/controls/win/Menus.h"
#include "skin/frame/SkinSystemMenuCore.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/SFResStrData.h"

namespace {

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

TMenuItem* TsfFormSystemMenu::NewSysMenuItem(const std::u16string& Name)
{
    auto* I = new TMenuItem(&FOwner);
    if (Name == u"-") {
        I->SetCaption(u"-");
        return I;
    }
    I->SetName(String(Name));
    // The tray menu's items read as the system menu's of the same base name.
    const bool Tray = Name.rfind(u"TRAY_", 0) == 0;
    const std::u16string Base = Tray ? Name.substr(5) : Name;
    for (const auto& T : SysItemTexts) {
        if (Base != T.Name) continue;
        String Caption = T.Caption;
        if (FOwner.FSD && FOwner.FSD->ResourceStrData()) {
            const String S = FOwner.FSD->ResourceStrData()->GetResStr(T.Key);
            if (!S.empty()) Caption = S;
        }
        I->SetCaption(Caption);
    }
    if (Base == u"DSF_CLOSE")
        I->SetShortCut(FOwner.FForm->FormStyle() == fsMDIChild ? ShortCut(VK_F4, ssCtrl) : ShortCut(VK_F4, ssAlt));
    if (Tray) {
        if (Base == u"DSF_RESTORE") I->OnClick = [this](TObject* S) { FOwner.FTray->TrayRestoreClick(S); };
        else if (Base == u"DSF_CLOSE") I->OnClick = [this](TObject* S) { FOwner.FTray->TrayCloseClick(S); };
    } else if (Name == u"DSF_MAXITEM") I->OnClick = [this](TObject* S) { SysMenuMaximizeClick(S); };
    else if (Name == u"DSF_MINITEM") I->OnClick = [this](TObject* S) { SysMenuMinimizeClick(S); };
    else if (Name == u"DSF_RESTORE") I->OnClick = [this](TObject* S) { SysMenuRestoreClick(S); };
    else if (Name == u"DSF_ROLLUP") I->OnClick = [this](TObject* S) { SysMenuRollUpClick(S); };
    else if (Name == u"DSF_MINTOTRAY") I->OnClick = [this](TObject* S) { SysMenuMinToTrayClick(S); };
    else if (Name == u"DSF_CLOSE") I->OnClick = [this](TObject* S) { SysMenuCloseClick(S); };
    return I;
}

namespace {

TsfSysMenuState SysState(TsfSkinForm* C, TCustomForm* F)
{
    TsfSysMenuState S;
    S.State = CoreState(C->AppliedWindowState());
    S.RolledUp = C->WindowStates().RollUpState();
    S.MaximizedMDIChild = F->FormStyle() == fsMDIChild && C->WindowState() == wsMaximized;
    const TsfBorderIcons I = C->BorderIcons();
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
    for (Integer I = Items->Count() - 1; I >= 0; --I)
        if (IsStandardSysMenuName(std::u16string(Items->Items(I)->Name()))) delete Items->Items(I);
}

}  // namespace

void TsfFormSystemMenu::CreateSysMenu()
{
    if (!FSysMenu) FSysMenu = std::make_unique<TPopupMenu>(nullptr);
    TMenuItem* Items = FSysMenu->Items();
    while (Items->Count() > 0) delete Items->Items(Items->Count() - 1);
    if (FSystemMenu) FreeStandardItems(FSystemMenu->Items());
    for (const auto& N : SysMenuItemNames(SysState(&FOwner, FOwner.FForm))) Items->Add(NewSysMenuItem(N));
}

void TsfFormSystemMenu::MergeSysMenuItems()
{
    if (!FSystemMenu || !FOwner.UseDefaultSysMenu) return;
    if (FSysMenu) FreeStandardItems(FSysMenu->Items());
    TMenuItem* Items = FSystemMenu->Items();
    FreeStandardItems(Items);
    const auto Top = SysMenuMergedNames(SysState(&FOwner, FOwner.FForm));
    for (size_t I = 0; I < Top.size(); ++I) Items->Insert(static_cast<Integer>(I), NewSysMenuItem(Top[I]));
    Items->Add(NewSysMenuItem(u"DSF_CLOSE"));
}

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
        ForgetSysMenuItems(FSystemMenu->Items());
        FreeStandardItems(FSystemMenu->Items());
        FSystemMenu->RemoveFreeNotification(&FOwner);
    }
    FSystemMenu = Value;
    if (Value) Value->FreeNotification(&FOwner);
}

void TsfFormSystemMenu::ForgetSysMenuItems(TMenuItem* Items)
{
    for (const auto& O : FOwner.FObjects->ObjectList)
        if (auto* B = dynamic_cast<TsfSkinButtonObject*>(O.get()); B && B->MenuItem == Items) B->MenuItem = nullptr;
}

void TsfFormSystemMenu::PopupSysMenuAtRect(const TRect& R)
{
    TsfSkinForm* Owner = &FOwner;
    if (FOwner.FForm->FormStyle() == fsMDIChild) {
        Owner = GetSkinForm(Application->MainForm());
        if (!Owner) return;
    }
    TMenuItem* Items = GetSysMenuItems();
    TsfSkinData* Skin = Owner->MenusSkinData() ? Owner->MenusSkinData() : Owner->SkinData();
    Owner->Menus().SkinMenuOpen();
    Owner->Menus().SkinMenu()->Popup(nullptr, Skin, 0, R, Items, false, false);
}

void TsfFormSystemMenu::PopupSysMenuAtPoint(Integer X, Integer Y) { PopupSysMenuAtRect({X, Y, X, Y}); }

void TsfFormSystemMenu::PopupSysMenuAtButton()
{
    for (const auto& O : FOwner.FObjects->ObjectList) {
        const bool Std = O->Kind == TsfFrameObjectKind::StdButton || O->Kind == TsfFrameObjectKind::Animate;
        if (!Std || O->Command != cmSysMenu || !O->Enabled) continue;
        // The window's origin on the screen: an MDI child's Left and Top are
        // inside its parent's client area, so it goes through its own client origin.
        TPoint Org{FOwner.FForm->Left(), FOwner.FForm->Top()};
        if (FOwner.FForm->FormStyle() == fsMDIChild) {
            Org = FOwner.FForm->ClientOrigin();
            if (FOwner.FSkinSupport) {
                Org.X -= FOwner.FGeometry.NewClRect.Left;
                Org.Y -= FOwner.FGeometry.NewClRect.Top;
            } else {
                Org.X -= 3;
                Org.Y -= FOwner.GetDefCaptionHeight() + 3;
            }
        }
        const TRect& R = O->ObjectRect;
        if (!FOwner.DisableSystemMenu) PopupSysMenuAtRect({R.Left + Org.X, R.Top + Org.Y, R.Right + Org.X, R.Bottom + Org.Y});
    }
}

void TsfFormSystemMenu::SysMenuMaximizeClick(TObject*) { FOwner.SetWindowState(wsMaximized); }

void TsfFormSystemMenu::SysMenuMinimizeClick(TObject*)
{
    if (FOwner.AlwaysMinimizeToTray) FOwner.FTray->MinimizeToTray();
    else FOwner.SetWindowState(wsMinimized);
}

void TsfFormSystemMenu::SysMenuRestoreClick(TObject*)
{
    TsfFormWindowStates& S = *FOwner.FStates;
    if (S.MaxRollUpState || (S.RollUpState() && FOwner.FWindowStateInit == wsNormal)) S.SetRollUpState(false);
    else FOwner.SetWindowState(wsNormal);
}

void TsfFormSystemMenu::SysMenuRollUpClick(TObject*) { FOwner.FStates->SetRollUpState(true); }

void TsfFormSystemMenu::SysMenuMinToTrayClick(TObject*) { FOwner.FTray->MinimizeToTray(); }

void TsfFormSystemMenu::SysMenuCloseClick(TObject*) { FOwner.FForm->Close(); }

bool TsfFormSystemMenu::Forget(TComponent* AComponent)
{
    if (!FSystemMenu || AComponent != FSystemMenu) return false;
    ForgetSysMenuItems(FSystemMenu->Items());
    FSystemMenu = nullptr;
    return true;
}
