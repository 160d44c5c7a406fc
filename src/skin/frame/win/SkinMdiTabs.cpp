/*
 * Draws and runs a bar of tabs that stand for MDI child forms, with hover looks, dragging to
 * reorder, close buttons and drop-down lists of the children. The order of ObjectList is the order
 * of the tabs; CalcObjectRects copies the result of Layout into each tab's ObjectRect and Visible,
 * and both painting and hit testing rest on these. GetSkinData reads the skin's tab description
 * and ChangeSkinData applies it to the bar's size. A tab reads that description back while it
 * draws and records where its close button landed, which the mouse code tests later. Two notions
 * of active exist side by side: a tab's Active flag marks the active MDI child, while
 * ActiveTabIndex is the tab under the mouse.
 */
#include "skin/frame/win/SkinMdiTabs.h"

#include <windows.h>

#include <algorithm>
#include <tuple>

#include "framework/controls/win/Menus.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// Both colours serve a bar without a skin description. DrawInto tests Active before MouseIn, so
// the active tab keeps its own colour under the mouse.
constexpr TColor MouseInTabColor = 0xD2BDB6;
constexpr TColor ActiveTabColor = 0xB59385;

// Right and bottom edges are outside here, unlike in GetTabIndex, which counts them as part of a
// tab.
bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Inverts the pixel (X, Y) of B when it lies on it.
void InvertPixel(TsfBitmap* B, Integer X, Integer Y)
{
    if (X < 0 || Y < 0 || X >= B->Width() || Y >= B->Height()) return;
    // The exclusive-or flips the three colour bytes and the or forces full opacity: 0xFF102030
    // becomes 0xFFEFDFCF. Inverting the same pixel twice restores its colour, so callers must not
    // cover a pixel twice.
    B->SetPixel(X, Y, (B->GetPixel(X, Y) ^ 0x00FFFFFFu) | 0xFF000000u);
}

// The child of the main form named Name, or nil.
TCustomForm* MDIChildNamed(const String& Name)
{
    TCustomForm* Main = Application->MainForm();
    if (!Main) return nullptr;
    // MDIChildren returning nil ends the loop. With two children of the same name the first one
    // wins, so the list menus need distinct names.
    for (Integer I = 0; TCustomForm* F = Main->MDIChildren(I); ++I)
        if (F->Name() == Name) return F;
    return nullptr;
}

// Shows Child, restoring it first when its frame component has it minimised.
void ShowChild(TCustomForm* Child)
{
    // The minimised state is asked of the child's frame component; a child without one is simply
    // shown.
    if (TsfSkinFormPeer* C = SkinFormPeerOf(Child); C && C->WindowState() == wsMinimized) C->SetWindowState(wsNormal);
    Child->Show();
}

} // namespace

// ---------------------------------------------------------------------------
// One tab

void TsfMDITab::Draw(TCanvas* Canvas)
{
    if (ObjectRect.Width() <= 0 || ObjectRect.Height() <= 0) return;
    // The tab is drawn in its own bitmap with the origin at its top left corner, so DrawInto and
    // the close button work in tab coordinates and not in those of the bar.
    TsfBitmap B;
    DrawInto(B);
    B.Draw(Canvas, ObjectRect.Left, ObjectRect.Top);
}

void TsfMDITab::Draw(TsfBitmap* Dst)
{
    if (ObjectRect.Width() <= 0 || ObjectRect.Height() <= 0) return;
    TsfBitmap B;
    DrawInto(B);
    B.Draw(Dst, ObjectRect.Left, ObjectRect.Top);
}

// Paints the face in one of three ways (plain fill without a description, the skin's button
// picture for sftkButton, else the skin's tab picture), then the caption and last the close
// button. Each branch leaves its caption area in T and, where the skin supplies one, its text
// colour in TextColor.
void TsfMDITab::DrawInto(TsfBitmap& B)
{
    TsfSkinMDITabsBar* Bar = TabsBar;
    const TsfTabSkin& S = Bar->Skin();
    const TsfBitmap* P = Bar->SkinPicture();
    const Integer W = ObjectRect.Width();
    Integer H = ObjectRect.Height();
    const bool Close = Bar->ShowCloseButtons();
    TColor TextColor = clBtnText;
    bool SkinFont = false;
    TRect T{2, 0, W - 2, H};
    B.SetSize(W, H);
    if (!Bar->Described()) {
        const TColor Fill = Active ? ActiveTabColor : MouseIn ? MouseInTabColor : clBtnFace;
        B.FillRect({0, 0, W, H}, SkinColorOf(Fill));
    } else if (Bar->TabKind() == sftkButton) {
        if (!DrawSkinButtonPicture(Bar->SkinData(), &B, u"resizebutton", Active, MouseIn && !Active, TextColor))
            B.FillRect({0, 0, W, H}, SkinColorOf(clBtnFace));
        T = {2, 0, W - (Close ? Bar->CloseSize() + 3 : 2), H};
    } else {
        TRect R = S.TabRect;
        if (Active) R = S.ActiveTabRect;
        else if (MouseIn) R = S.MouseInTabRect;
        TextColor = Active ? S.ActiveFontColor : MouseIn ? S.MouseInFontColor : S.FontColor;
        SkinFont = Bar->UseSkinFont;
        if (P && !IsEmptyRect(R)) {
            if (Bar->UseSkinSize) {
                CreateHSkinImage(S.TabLeftOffset, S.TabRightOffset, &B, P, R, W, H, S.TabStretchEffect);
            } else {
                // Without the skin's size the active tab is drawn taller than its ObjectRect by
                // the difference between the two skin pictures. With pictures 24 and 21 high the
                // offset is 3, so a 30 high tab gets a 33 high bitmap. The caption area below
                // therefore takes B's height, not that of ObjectRect.
                if (Active) H += Bar->ActiveTabOffset();
                B.SetSize(W, H);
                // A quarter of the normal tab's height is kept as the top and bottom margin of the
                // stretched part: a 20 high TabRect gives 5, so the stretched part runs from 5 to
                // the picture's height less 5.
                const Integer Q = S.TabRect.Height() / 4;
                CreateStretchImage(&B, P, R, {S.TabLeftOffset, Q, R.Width() - S.TabRightOffset, R.Height() - Q}, true);
            }
        }
        T = {S.TabLeftOffset, 0, W - S.TabRightOffset, B.Height()};
    }
    // Makes room for the close button on the right: with a tab 100 wide and a button of 14 the
    // caption ends at 81, and the 19 pixels from there on are the area handed to DrawCloseButton.
    if (Close) T.Right = W - Bar->CloseSize() - 5;
    TCanvas* C = B.Canvas();
    C->Brush()->SetStyle(bsClear);
    C->Font()->Assign(Bar->DefaultFont());
    if (SkinFont) {
        C->Font()->SetName(S.FontName);
        C->Font()->SetStyle(S.FontStyle);
        C->Font()->SetHeight(S.FontHeight);
    }
    // Comes after Assign, which would otherwise overwrite the font settings made here.
    SetSkinCharset(C->Font(), Bar->SkinData());
    // Without a description the colour of DefaultFont stays in force.
    if (Bar->Described()) C->Font()->SetColor(TextColor);
    String Text = Child ? Child->Caption() : String();
    // Needs the final font on the canvas, as the cut depends on the measured width.
    CutTextToWidth(C, Text, T.Width());
    // The handler may still change the canvas before the caption is drawn, but the text has
    // already been cut for the earlier font; a wider font set here does not cut it again.
    if (Bar->OnTabGetDrawParamsEvent) Bar->OnTabGetDrawParamsEvent(this, C);
    TRect TR = T;
    DrawWideText(C, Text, TR, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (Close) DrawCloseButton(B, {T.Right, 0, W, B.Height()});
}

// Area is in tab coordinates. The button is a plain glyph without a skin description, a skinned
// tool button with a glyph when the skin has no close picture, and otherwise the skin's own
// picture for the state.
void TsfMDITab::DrawCloseButton(TsfBitmap& B, const TRect& Area)
{
    TsfSkinMDITabsBar* Bar = TabsBar;
    const TsfTabSkin& S = Bar->Skin();
    const TsfBitmap* P = Bar->SkinPicture();
    TRect Btn;
    if (!Bar->Described()) {
        Btn = PlaceCloseButton(Area, 14, 14);
        DrawCloseImage(B.Canvas(), Btn.Left + 2, Btn.Top + 2, ButtonMouseIn ? TColor(0xFFFFFF) : TColor(0));
    } else if (IsEmptyRect(S.CloseButtonRect) || !P) {
        const Integer CS = Bar->CloseSize();
        TsfBitmap CB;
        CB.SetSize(CS, CS);
        TColor Color = 0;
        // The pressed look needs the pointer on the button as well as the press, so sliding off it
        // shows the button released.
        if (!DrawSkinButtonPicture(Bar->SkinData(), &CB, u"resizetoolbutton", ButtonMouseDown && ButtonMouseIn,
                                   ButtonMouseIn, Color))
            CB.FillRect({0, 0, CS, CS}, SkinColorOf(clBtnFace));
        // Places the glyph relative to the button's middle: a size of 14 gives an offset of 2, the
        // same as on the bar without skin.
        DrawCloseImage(CB.Canvas(), CS / 2 - 5, CS / 2 - 5, Color);
        Btn = PlaceCloseButton(Area, CS, CS);
        CB.Draw(&B, Btn.Left, Btn.Top);
    } else {
        const TRect Src = ButtonMouseDown && ButtonMouseIn ? S.CloseButtonDownRect
                          : ButtonMouseIn                ? S.ClosebuttonActiveRect
                                                         : S.CloseButtonRect;
        Btn = PlaceCloseButton(Area, Src.Width(), Src.Height());
        if (S.ButtonTransparent) DrawKeyed(&B, P, Src, Btn.Left, Btn.Top, S.ButtonTransparentColor);
        else SkinCopyRect(&B, Btn, P, Src);
    }
    // Kept in tab coordinates for InCloseButton. Hit tests thus use the place from the last
    // drawing of the tab.
    ButtonRect = Btn;
}

// ---------------------------------------------------------------------------
// The bar

TsfSkinMDITabsBar::TsfSkinMDITabsBar(TComponent* AOwner) : TsfSkinControl(AOwner)
{
    FSkinDataName = u"tab";
    FDefaultFont = std::make_unique<TFont>();
    FDefaultFont->SetName(u"Arial");
    FDefaultFont->SetHeight(14);
    SetBounds(Left(), Top(), 150, 21);
}

TsfSkinMDITabsBar::~TsfSkinMDITabsBar()
{
    // Unlinks the bar only while it is still the registered one, so that a bar which has since
    // taken its place stays linked.
    if (FSkinForm && FSkinForm->Mdi().MDITabsBar() == this) FSkinForm->Mdi().SetMDITabsBar(nullptr);
    // The tabs point back to the bar through TabsBar, so they go while it still exists.
    ObjectList.clear();
}

void TsfSkinMDITabsBar::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // FSkinForm and FSkinFormObject are two views of one object and have to be cleared together.
    if (AComponent == FSkinFormObject) {
        FSkinForm = nullptr;
        FSkinFormObject = nullptr;
    }
    // These pointers are cleared here when a button or menu is removed; UpdateListButtons deletes
    // them without resetting the pointers itself and relies on this.
    if (AComponent == FListButton) FListButton = nullptr;
    if (AComponent == FHideListButton) FHideListButton = nullptr;
    if (AComponent == FListMenu) FListMenu = nullptr;
    if (AComponent == FHideListMenu) FHideListMenu = nullptr;
}

void TsfSkinMDITabsBar::SetSkinForm(TsfSkinFormPeer* Value)
{
    if (FSkinFormObject) FSkinFormObject->RemoveFreeNotification(this);
    FSkinForm = Value;
    // Removal can be watched only through TComponent. A peer that is not a component leaves this
    // nil, and its owner then has to call SetSkinForm(nullptr) before the peer goes.
    FSkinFormObject = dynamic_cast<TComponent*>(Value);
    if (FSkinFormObject) FSkinFormObject->FreeNotification(this);
}

void TsfSkinMDITabsBar::SetTabKind(TsfSkinMDITabKind Value)
{
    if (FTabKind == Value) return;
    FTabKind = Value;
    ChangeSkinData();
}

void TsfSkinMDITabsBar::SetShowCloseButtons(bool Value)
{
    if (FShowCloseButtons == Value) return;
    FShowCloseButtons = Value;
    Invalidate();
}

void TsfSkinMDITabsBar::SetDefaultHeight(Integer Value)
{
    FDefaultHeight = Value;
    // A bar with a description does not change at once; ChangeSkinData uses the value later if
    // UseSkinSize is off.
    if (!FDescribed && Value > 0) SetHeight(Value);
}

void TsfSkinMDITabsBar::GetSkinData()
{
    inherited::GetSkinData();
    // Everything derived from the skin is reset first, so each early return below leaves the bar
    // undescribed. FSkin itself keeps its old content, which is why readers must check FDescribed.
    FDescribed = false;
    FPicture = nullptr;
    FBottomOffset = 0;
    FActiveTabOffset = 0;
    if (FIndex < 0 || FIndex >= Integer(FSD->CtrlList.size())) return;
    auto* D = dynamic_cast<TsfDataSkinTabControl*>(FSD->CtrlList[size_t(FIndex)].get());
    if (!D) {
        // The entry exists but is not a tab control, so the index is dropped along with the
        // description.
        FIndex = -1;
        return;
    }
    CopyTabDescription(*D, FSkin);
    // A skin without a hover picture shows the normal one under the mouse.
    if (IsEmptyRect(FSkin.MouseInTabRect)) FSkin.MouseInTabRect = FSkin.TabRect;
    FPicture = FSD->ActiveBitmap(D->PictureIndex);
    FDescribed = true;
    // The band under the tabs is as high as the page frame's top border; tabs drawn as buttons
    // have no such band.
    FBottomOffset = FTabKind == sftkTab ? FSkin.ClRect.Top : 0;
    FActiveTabOffset = FSkin.ActiveTabRect.Height() - FSkin.TabRect.Height();
}

Integer TsfSkinMDITabsBar::GetCloseSize()
{
    if (!FDescribed || IsEmptyRect(FSkin.CloseButtonRect)) return 14;
    return FSkin.CloseButtonRect.Width();
}

// GetSkinData must come first, since the close size, the height and the client area all derive
// from what it reads.
void TsfSkinMDITabsBar::ChangeSkinData()
{
    GetSkinData();
    FCloseSize = GetCloseSize();
    // The height is that of the tab picture plus the band: 21 and 4 make 25. Layout takes the band
    // off again and arrives at tabs 21 high.
    if (FDescribed && UseSkinSize)
        SetHeight(FSkin.TabRect.Height() + (FTabKind == sftkTab ? FBottomOffset : 0));
    else if (FDefaultHeight > 0)
        SetHeight(FDefaultHeight);
    // Either button may be nil, as they exist only while there is something to list.
    for (TsfSkinMenuSpeedButton* B : {FListButton, FHideListButton})
        if (B) B->SetSkinData(FSD);
    // The client area depends on FBottomOffset, so the aligned list buttons have to be placed anew
    // even if the height did not change.
    Realign();
    Invalidate();
}

void TsfSkinMDITabsBar::AdjustClientRect(TRect& Rect)
{
    inherited::AdjustClientRect(Rect);
    // Keeps aligned children, such as the list buttons, off the band below the tabs.
    if (FTabKind == sftkTab && FDescribed) Rect.Bottom -= FBottomOffset;
}

void TsfSkinMDITabsBar::Resize()
{
    inherited::Resize();
    CalcObjectRects();
}

void TsfSkinMDITabsBar::Dispatch(TMessage& Message)
{
    // A transparent bar shows its parent's background, so it must repaint when that background
    // changes or when the bar moves over it.
    if ((Message.Msg == WM_PARENTBGCHANGED || (Message.Msg == WM_MOVE && Align() == alNone)) && FSD &&
        FSD->MDITabsTransparent)
        Invalidate();
    inherited::Dispatch(Message);
}

TsfMDITabsLayout TsfSkinMDITabsBar::Layout()
{
    // In the tab kind the band is not part of a tab's height.
    const Integer TabH = FTabKind == sftkButton ? Height() : Height() - FBottomOffset;
    // A drag index of -1 asks for the layout at rest; the index and offset count only once a drag
    // has begun, not on the mere press.
    return CalcMDITabRects(Integer(ObjectList.size()), Width(), TabH, DefaultTabWidth, MinTabWidth,
                           IsDrag ? DragIndex : -1, TabDX);
}

void TsfSkinMDITabsBar::CalcObjectRects()
{
    if (ObjectList.empty()) {
        // Must be reset here, as UpdateListButtons removes the hidden-tabs button only at a count
        // of 0.
        FInVisibleCount = 0;
        return;
    }
    const TsfMDITabsLayout L = Layout();
    for (size_t I = 0; I < ObjectList.size(); ++I) {
        ObjectList[I]->ObjectRect = L.Rects[I];
        ObjectList[I]->Visible = L.Visible[I];
    }
    FInVisibleCount = L.InVisibleCount;
}

// Duplicates are not filtered, so a child should be added once; DeleteTab takes away just the
// first match. The rectangles come before the buttons, which depend on the count of tabs that did
// not fit.
void TsfSkinMDITabsBar::AddTab(TCustomForm* Child)
{
    if (!Child) return;
    ObjectList.push_back(std::make_unique<TsfMDITab>(this, Child));
    CalcObjectRects();
    UpdateListButtons();
    Invalidate();
}

void TsfSkinMDITabsBar::DeleteTab(TCustomForm* Child)
{
    if (ActiveTabIndex >= 0 && ActiveTabIndex < Integer(ObjectList.size()) &&
        ObjectList[size_t(ActiveTabIndex)]->Child == Child) {
        // Raised before the erase, so the handler still receives a living tab.
        if (OnTabMouseLeave) OnTabMouseLeave(ObjectList[size_t(ActiveTabIndex)].get());
        ActiveTabIndex = OldTabIndex = -1;
    }
    auto It = std::find_if(ObjectList.begin(), ObjectList.end(), [&](const auto& T) { return T->Child == Child; });
    if (It == ObjectList.end()) return;
    ObjectList.erase(It);
    // A drag of the gone tab (or past it) ends.
    IsDrag = false;
    DragIndex = -1;
    FDown = false;
    CalcObjectRects();
    UpdateListButtons();
    Invalidate();
}

void TsfSkinMDITabsBar::UpdateActiveTab()
{
    TCustomForm* Main = Application->MainForm();
    TCustomForm* Active = Main ? Main->ActiveMDIChild() : nullptr;
    // With no active child the flags stay as they were.
    if (!Active) return;
    for (const auto& T : ObjectList) T->Active = T->Child == Active;
    Invalidate();
}

Integer TsfSkinMDITabsBar::GetTabIndex(Integer X, Integer Y)
{
    for (size_t I = 0; I < ObjectList.size(); ++I) {
        const TsfMDITab* T = ObjectList[I].get();
        const TRect& R = T->ObjectRect;
        // Edges count on all four sides, so a point on the edge shared by two tabs goes to the one
        // with the lower index: for 0 to 100 and 100 to 200, X = 100 hits the first. Tabs that did
        // not fit are skipped.
        if (T->Visible && X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom) return Integer(I);
    }
    return -1;
}

TsfMDITab* TsfSkinMDITabsBar::GetTab(Integer X, Integer Y)
{
    const Integer I = GetTabIndex(X, Y);
    return I < 0 ? nullptr : ObjectList[size_t(I)].get();
}

// Paints one tab straight onto the canvas without a full repaint, after refreshing the description
// and rectangles it draws from.
void TsfSkinMDITabsBar::RedrawTab(TsfMDITab* Tab)
{
    if (!HandleAllocated() || !Tab) return;
    GetSkinData();
    CalcObjectRects();
    Tab->Draw(Canvas());
}

// ---------------------------------------------------------------------------
// Painting

void TsfSkinMDITabsBar::Paint()
{
    // Drawing needs current rectangles, and the list buttons updated afterwards need the hidden
    // count that this call produces.
    CalcObjectRects();
    inherited::Paint();
    UpdateListButtons();
}

void TsfSkinMDITabsBar::CreateControlDefaultImage(TsfBitmap* B)
{
    B->FillRect({0, 0, B->Width(), B->Height()}, SkinColorOf(clBtnFace));
    DrawTabs(B);
}

void TsfSkinMDITabsBar::CreateControlSkinImage(TsfBitmap* B)
{
    const Integer W = B->Width(), H = B->Height();
    const Integer BarH = FTabKind == sftkTab ? H - FBottomOffset : H;
    B->FillRect({0, 0, W, H}, SkinColorOf(clBtnFace));
    if (FSD->MDITabsTransparent) {
        DrawParentBackground(this, B->Canvas());
    } else if (FPicture && !IsEmptyRect(FSkin.TabsBGRect)) {
        const TRect& S = FSkin.TabsBGRect;
        // Tiles the background across the bar: a 250 wide bar and a 100 wide piece give copies at
        // 0, 100 and 200, the last running over the edge. The check for an empty rectangle also
        // keeps the step above 0, without which the loop would not end.
        for (Integer X = 0; X < W; X += S.Width()) FPicture->Draw(B, TRect{X, 0, X + S.Width(), BarH}, S);
    }
    if (FTabKind == sftkTab && FPicture && !IsEmptyRect(FSkin.SkinRect) && FBottomOffset > 0) {
        // The top band of the page frame, as wide as the bar, under the tabs.
        const TRect& S = FSkin.SkinRect;
        TsfBitmap Strip;
        // The frame's corners keep their width and the middle fills the rest. The right corner is
        // what lies beyond RTPoint: a frame 100 wide with RTPoint.X at 90 has one of 10.
        CreateHSkinImage(FSkin.LTPoint.X, S.Width() - FSkin.RTPoint.X, &Strip, FPicture,
                         {S.Left, S.Top, S.Right, S.Top + FSkin.ClRect.Top}, W, FBottomOffset, false);
        Strip.Draw(B, 0, H - FBottomOffset);
    }
    DrawTabs(B);
}

void TsfSkinMDITabsBar::DrawTabs(TsfBitmap* B)
{
    const bool Dragged = IsDrag && DragIndex >= 0 && DragIndex < Integer(ObjectList.size());
    for (size_t I = 0; I < ObjectList.size(); ++I)
        if (ObjectList[I]->Visible && !(Dragged && Integer(I) == DragIndex)) ObjectList[I]->Draw(B);
    // The dragged tab comes last so that it lies over its neighbours, and the marker after it
    // because it inverts the pixels already drawn.
    if (Dragged) {
        ObjectList[size_t(DragIndex)]->Draw(B);
        DrawDropMarker(B);
    }
}

void TsfSkinMDITabsBar::DrawDropMarker(TsfBitmap* B)
{
    const Integer Drop = MDITabDropIndex(Layout(), DragIndex, TabDX);
    if (Drop < 0) return;
    const TRect& R = ObjectList[size_t(Drop)]->ObjectRect;
    // Dragging left puts the tab before the target and dragging right puts it after, so the marker
    // stands on the matching edge. MouseUp's erase and insert give the same result.
    const Integer X = TabDX < 0 ? R.Left : R.Right;
    for (Integer Y = 0; Y < B->Height(); ++Y)
        for (Integer I = X - 1; I <= X + 1; ++I) InvertPixel(B, I, Y);
    // Two small triangles at mid-height pointing at the lines.
    const Integer M = B->Height() / 2;
    // The columns beside the line are 7 pixels high and shrink by 2 per step to a single pixel at
    // a distance of 5. They start 2 pixels from X, clear of the 3 pixel wide line, so nothing is
    // inverted twice.
    for (Integer D = 0; D <= 3; ++D)
        for (Integer Y = M - (3 - D); Y <= M + (3 - D); ++Y) {
            InvertPixel(B, X + 2 + D, Y);
            InvertPixel(B, X - 2 - D, Y);
        }
}

// ---------------------------------------------------------------------------
// List buttons

void TsfSkinMDITabsBar::UpdateListButtons()
{
    // No children may be created or deleted once the bar is being destroyed.
    if (ComponentState() & csDestroying) return;
    auto Make = [this](bool Hidden) {
        auto* Menu = new TsfSkinPopupMenu(this);
        Menu->SetSkinData(FSD);
        auto* B = new TsfSkinMenuSpeedButton(this);
        B->SetSkinDataName(u"resizetoolbutton");
        B->SetDrawStandardArrow(true, Hidden ? 2 : 4);
        B->SetWidth(MDITabsListButtonWidth);
        B->SetAlign(Hidden ? alRight : alLeft);
        B->SetSkinPopupMenu(Menu);
        B->SetSkinData(FSD);
        // The menu is filled anew whenever it is about to show, so adding, renaming or hiding a
        // tab needs no upkeep of its items.
        B->OnShowTrackMenu = [this, Hidden](TObject*) { RebuildListMenu(Hidden); };
        // The parent is set last, so the button joins the bar fully set up.
        B->SetParent(this);
        return std::make_pair(B, Menu);
    };
    if (!ObjectList.empty() && !FListButton) std::tie(FListButton, FListMenu) = Make(false);
    if (ObjectList.empty() && FListButton) {
        // The button goes before the menu it refers to.
        delete FListButton;
        delete FListMenu;
    }
    if (FInVisibleCount > 0 && !FHideListButton) std::tie(FHideListButton, FHideListMenu) = Make(true);
    if (FInVisibleCount == 0 && FHideListButton) {
        delete FHideListButton;
        delete FHideListMenu;
    }
}

void TsfSkinMDITabsBar::RebuildListMenu(bool HiddenOnly)
{
    TsfSkinPopupMenu* Menu = HiddenOnly ? FHideListMenu : FListMenu;
    if (!Menu) return;
    Menu->Items()->Clear();
    TCustomForm* Main = Application->MainForm();
    TCustomForm* Active = Main ? Main->ActiveMDIChild() : nullptr;
    const String Suffix = HiddenOnly ? MDITabsHiddenListSuffix : MDITabsListSuffix;
    for (const auto& T : ObjectList) {
        if (HiddenOnly && T->Visible) continue;
        auto* Item = new TMenuItem(Menu);
        // The name carries the link to the child: the click handler removes the suffix and looks
        // the child up by what remains.
        Item->SetName(T->Child->Name() + Suffix);
        Item->SetCaption(T->Child->Caption());
        Item->SetRadioItem(true);
        Item->SetChecked(T->Child == Active);
        Item->OnClick = [Suffix](TObject* Sender) {
            String Name = static_cast<TMenuItem*>(Sender)->Name();
            Name.resize(Name.size() - Suffix.size());
            // Holding a name instead of a pointer means that a child closed in the meantime is
            // just not found, and the click does nothing.
            if (TCustomForm* F = MDIChildNamed(Name)) ShowChild(F);
        };
        Menu->Items()->Add(Item);
    }
}

// ---------------------------------------------------------------------------
// Mouse

bool TsfSkinMDITabsBar::InCloseButton(const TsfMDITab* Tab, Integer X, Integer Y) const
{
    // ButtonRect is relative to the tab, so the bar's coordinates are shifted by the tab's corner
    // first.
    return FShowCloseButtons && Tab &&
           Inside(Tab->ButtonRect, X - Tab->ObjectRect.Left, Y - Tab->ObjectRect.Top);
}

void TsfSkinMDITabsBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    const Integer Index = GetTabIndex(X, Y);
    if (Index < 0) return;
    TsfMDITab* Tab = ObjectList[size_t(Index)].get();
    if (Button == mbLeft) {
        ShowChild(Tab->Child);
        FDown = true;
        if (MoveTabs) {
            // Only prepares a drag; MouseMove starts it once X differs from DX, so a plain click
            // does not move the tab.
            DragIndex = Index;
            DX = X;
            TabDX = 0;
        }
        if ((Shift & ssDouble) && DblClickChildMove) {
            TsfSkinFormPeer* C = SkinFormPeerOf(Tab->Child);
            // A double click moves the child to the top left corner at its present size. Maximised
            // or minimised children are left alone, and one without a frame component counts as
            // normal.
            if (!C || C->WindowState() == wsNormal)
                Tab->Child->SetBounds(0, 0, Tab->Child->Width(), Tab->Child->Height());
        }
        if (InCloseButton(Tab, X, Y)) {
            // Takes back the drag prepared above, so a press on the close button cannot move the
            // tab.
            FDown = false;
            DragIndex = -1;
            Tab->ButtonMouseDown = true;
            Tab->ButtonMouseIn = true;
            Invalidate();
        }
    }
    if (Button == mbRight && SupportChildMenus && FSkinForm)
        if (TsfSkinFormPeer* C = SkinFormPeerOf(Tab->Child)) {
            const TPoint P = ClientToScreen({X, Y});
            C->SysMenu().PopupSysMenuAtPoint(P.X, P.Y);
        }
    if (OnTabMouseDown) OnTabMouseDown(Button, Shift, Tab);
}

void TsfSkinMDITabsBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    // Once begun, a drag goes on even when the pointer returns to its starting X. TabDX is signed:
    // pressed at 120 and now at 90 gives -30. Hover tests pause meanwhile.
    if (FDown && DragIndex >= 0 && (IsDrag || X != DX)) {
        IsDrag = true;
        TabDX = X - DX;
        Invalidate();
        return;
    }
    TestActive(X, Y);
}

void TsfSkinMDITabsBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    if (IsDrag) {
        // Must run while IsDrag is still set, as Layout otherwise returns the positions at rest.
        const Integer Drop = MDITabDropIndex(Layout(), DragIndex, TabDX);
        if (Drop != -1 && Drop != DragIndex) {
            auto Tab = std::move(ObjectList[size_t(DragIndex)]);
            ObjectList.erase(ObjectList.begin() + DragIndex);
            // Drop is the tab's final index, valid after the erase: moving A of A B C D with Drop
            // 2 leaves B C D and then gives B C A D.
            ObjectList.insert(ObjectList.begin() + Drop, std::move(Tab));
            // The positions have shifted, so the remembered hover index no longer names the same
            // tab.
            ActiveTabIndex = OldTabIndex = -1;
        }
        IsDrag = false;
        DragIndex = -1;
        TabDX = 0;
        FDown = false;
        CalcObjectRects();
        Invalidate();
    } else {
        FDown = false;
        DragIndex = -1;
        if (TsfMDITab* Tab = GetTab(X, Y); Tab && OnTabMouseUp) OnTabMouseUp(Button, Shift, Tab);
    }
    for (const auto& T : ObjectList) T->ButtonMouseDown = false;
    if (FShowCloseButtons && Button == mbLeft) {
        // The order may just have changed, so the rectangles are brought up to date before the hit
        // test.
        CalcObjectRects();
        if (TsfMDITab* Tab = GetTab(X, Y); Tab && InCloseButton(Tab, X, Y)) {
            Tab->Child->Close();  // hiding the child takes its tab away
            return;
        }
    }
    Invalidate();
}

void TsfSkinMDITabsBar::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    // The point (-1, -1) stands for no tab, which ends the hover look and clears the state of the
    // close buttons.
    TestActive(-1, -1);
}

void TsfSkinMDITabsBar::TestActive(Integer X, Integer Y)
{
    const Integer Index = GetTabIndex(X, Y);
    bool Repaint = false;
    if (Index != ActiveTabIndex) {
        // The range check covers a list that has become shorter since the index was stored. The
        // old tab's leave event comes before the new tab's enter event.
        if (ActiveTabIndex >= 0 && ActiveTabIndex < Integer(ObjectList.size())) {
            TsfMDITab* Old = ObjectList[size_t(ActiveTabIndex)].get();
            Old->MouseIn = false;
            if (OnTabMouseLeave) OnTabMouseLeave(Old);
        }
        OldTabIndex = ActiveTabIndex;
        ActiveTabIndex = Index;
        if (Index >= 0) {
            ObjectList[size_t(Index)]->MouseIn = true;
            if (OnTabMouseEnter) OnTabMouseEnter(ObjectList[size_t(Index)].get());
        }
        Repaint = true;
        // Also drops a pressed close button on the tabs left behind, so sliding back onto it does
        // not show it pressed again.
        for (size_t I = 0; I < ObjectList.size(); ++I)
            if (Integer(I) != Index) {
                TsfMDITab* T = ObjectList[I].get();
                T->ButtonMouseIn = T->ButtonMouseDown = false;
            }
    }
    // Runs even when the tab is the same as before, since the pointer may enter or leave the close
    // button within one tab.
    if (Index >= 0 && FShowCloseButtons) {
        TsfMDITab* T = ObjectList[size_t(Index)].get();
        const bool In = InCloseButton(T, X, Y);
        if (In != T->ButtonMouseIn) {
            T->ButtonMouseIn = In;
            Repaint = true;
        }
    }
    if (Repaint) Invalidate();
}
