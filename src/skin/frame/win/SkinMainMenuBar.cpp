/*
 * Draws a form's main menu as a skinned bar and passes mouse, timer and keyboard input to the
 * objects on it. CreateMenu fills ObjectList from the menu, merged with an MDI child's menu where
 * there is one, and puts the child window's buttons in front while a child is maximized. Painting
 * lays the objects out and then draws them over the finished background. Hover and press are kept
 * as indices into ObjectList, so they are reset when it is rebuilt or shifted. The objects point
 * into the skin data and the menu, and must be destroyed before either goes.
 */
#include "skin/frame/win/SkinMainMenuBar.h"

#include <windows.h>

#include <algorithm>

#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/SkinCtrlGeometry.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// The ids tell the bar's three timers apart on the shared skin clock. The animation timer has no
// interval here because it comes from the item's skin data.
constexpr Cardinal MouseTimerId = 1;
constexpr Cardinal MouseTimerInterval = 50;
constexpr Cardinal MorphTimerId = 2;
constexpr Cardinal MorphTimerInterval = 25;
constexpr Cardinal AnimateTimerId = 3;
// TColor keeps its bytes as 0x00BBGGRR, so 0x800000 is blue 128 without red or green.
constexpr TColor Navy = 0x800000;
constexpr TColor HotFill = 0xD2BDB6;
constexpr TColor DownFill = 0xB59385;

// Inverted rectangles count as empty too. This is the test for a look the skin does not supply.
bool EmptyRect(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }
// Right and bottom are outside: a rectangle from 0 to 10 takes 0 to 9, so two that share an edge
// never both claim a point.
bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// The default look's face: navy frame and fill for pressed or hot, else the button face.
void DefaultFace(TsfBitmap& B, bool Down, bool Hot)
{
    const Integer W = B.Width(), H = B.Height();
    if (!Down && !Hot) {
        B.FillRect({0, 0, W, H}, SkinColorOf(clBtnFace));
        return;
    }
    // The whole face is filled first and the inner colour laid over it one pixel in, which leaves
    // the frame: a 20 x 20 face keeps an 18 x 18 middle.
    B.FillRect({0, 0, W, H}, SkinColorOf(Navy));
    B.FillRect({1, 1, W - 1, H - 1}, SkinColorOf(Down ? DownFill : HotFill));
}

// The platform's icons of a frame component's caption buttons.
TBorderIcons IconsOf(const TsfSkinFormPeer* C)
{
    TBorderIcons Icons = 0;
    if (C->BorderIcons() & sfbiSystemMenu) Icons |= biSystemMenu;
    if (C->BorderIcons() & sfbiMinimize) Icons |= biMinimize;
    if (C->BorderIcons() & sfbiMaximize) Icons |= biMaximize;
    return Icons;
}

// Normal morphed towards Hot by Kf, drawn into B at (X, Y).
void DrawMorphed(TsfBitmap* B, TsfBitmap& Normal, TsfBitmap& Hot, TMorphKind Kind, double Kf, Integer X, Integer Y)
{
    // GDI may hold back drawing calls in a batch. The flush completes what was drawn into Normal
    // and Hot before their bitmaps are taken up by handle.
    GdiFlush();
    auto From = TsfEffectBmp::CreateFromhWnd(Normal.Handle());
    auto To = TsfEffectBmp::CreateFromhWnd(Hot.Handle());
    // Without both effect bitmaps the morph is dropped and the normal look drawn, so the object
    // does not vanish.
    if (!From || !To) {
        Normal.Draw(B, X, Y);
        return;
    }
    From->MorphBy(Kind, To.get(), Kf);
    From->Draw(B->Canvas()->Handle(), X, Y);
}

// The picture a menu item shows beside its caption: its own bitmap, else its
// image in the menu's image list.
struct TItemGlyph {
    // At most one of Bitmap and List is set, and both are borrowed from the menu. Width and Height
    // are the space the glyph needs, whichever it is.
    TBitmap* Bitmap = nullptr;
    TCustomImageList* List = nullptr;
    Integer Index = -1, Width = 0, Height = 0;
    explicit operator bool() const { return Bitmap || List; }
};

TItemGlyph GlyphOf(TMenuItem* Item)
{
    TItemGlyph G;
    if (!Item) return G;
    if (TBitmap* B = Item->Bitmap(); B && !B->Empty()) {
        G.Bitmap = B;
        G.Width = B->Width();
        G.Height = B->Height();
        return G;
    }
    // The image list belongs to the menu at the root of the item. An index outside the list leaves
    // the glyph empty, so no space is reserved for it.
    TMenu* Menu = Item->GetParentMenu();
    TCustomImageList* L = Menu ? Menu->Images() : nullptr;
    if (L && Item->ImageIndex() >= 0 && Item->ImageIndex() < L->Count()) {
        G.List = L;
        G.Index = Item->ImageIndex();
        G.Width = L->Width();
        G.Height = L->Height();
    }
    return G;
}

// The frame component of the main form's maximized MDI child, looked up afresh on each call since
// the child can change or close. The result can be null and has to be tested.
TsfSkinFormPeer* MaximizedChildComponent()
{
    TsfSkinFormPeer* M = SkinFormPeerOf(Application->MainForm());
    TCustomForm* Child = M ? M->Mdi().GetMaximizedMDIChild() : nullptr;
    return SkinFormPeerOf(Child);
}

} // namespace

// ---------------------------------------------------------------------------
// Bar objects

TsfMenuBarObject::TsfMenuBarObject(TsfSkinMainMenuBar* AParent, const TsfDataSkinObject* AData) : Parent(AParent)
{
    // Without skin data the rectangles and the picture stay unset, and the derived classes draw
    // their default look.
    if (!AData) return;
    IDName = AData->IDName;
    SkinRect = ObjectRect = AData->SkinRect;
    // The hot picture stands in for the pressed one until a derived constructor finds something
    // better.
    ActiveSkinRect = DownRect = AData->ActiveSkinRect;
    Morphing = AData->Morphing;
    MorphKind = AData->MorphKind;
    // The picture is borrowed from the skin data, which is why BeforeChangeSkinData destroys the
    // bar's objects.
    if (TsfSkinData* SD = AParent->SkinData()) Picture = SD->ActiveBitmap(AData->ActivePictureIndex);
}

// Asks for a repaint and, where morphing is allowed, makes sure the timer runs. The timer stops
// itself, so a call with nothing left to morph costs one idle tick.
void TsfMenuBarObject::ReDraw()
{
    Parent->DrawObject(this);
    if (CanMorph()) Parent->StartMorphTimer();
}

// Tells whether the skin and the bar's mode allow morphing at all; CanMorphing tells whether there
// is still some way to go. MorphTimerTick needs both.
bool TsfMenuBarObject::CanMorph() const
{
    const TsfSkinData* SD = Parent->SkinData();
    return Morphing && SD && !SD->Empty && SD->EnableSkinEffects &&
           !(Parent->ToolBarMode && Parent->ToolBarModeItemTransparent);
}

bool TsfMenuBarObject::CanMorphing() const
{
    // A pressed object with a pressed picture is held still. Otherwise a hot object moves until
    // the factor reaches 1 and a cold one until it is back at 0.
    return (!FDown || EmptyRect(DownRect)) && ((Active && FMorphKf < 1) || (!Active && FMorphKf > 0));
}

// Moves a fifth of the way per tick, so a hovered object goes from 0 to 1 in five ticks. Active
// gives the direction, so leaving halfway turns back from the present mix without a jump.
void TsfMenuBarObject::DoMorphing()
{
    SetMorphKf(FMorphKf + (Active ? 0.2 : -0.2));
    Parent->DrawObject(this);
}

void TsfMenuBarObject::MouseEnter()
{
    // The two flags are set together here but can part later: an item's SetDownState(false) clears
    // Active and leaves FMouseIn alone.
    FMouseIn = Active = true;
    ReDraw();
}

void TsfMenuBarObject::MouseLeave()
{
    FMouseIn = Active = false;
    ReDraw();
}

// The command in the skin data wins over ACommand, which counts only for a button the skin does
// not describe.
TsfSkinMainMenuBarButton::TsfSkinMainMenuBarButton(TsfSkinMainMenuBar* AParent,
                                                   const TsfDataSkinMainMenuBarButton* AData, TStdCommand ACommand)
    : TsfMenuBarObject(AParent, AData), FSkinSupport(AData != nullptr), Command(AData ? AData->Command : ACommand)
{
    // A skin without a pressed picture keeps the hot one that the base constructor chose.
    if (AData && !EmptyRect(AData->DownRect)) DownRect = AData->DownRect;
}

void TsfSkinMainMenuBarButton::Draw(TsfBitmap* B)
{
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    if (W <= 0 || H <= 0) return;
    TsfBitmap Face;
    Face.SetSize(W, H);
    // The pressed look needs the mouse on the button as well, so a held button that was left is
    // drawn as not pressed.
    const bool Pressed = FDown && FMouseIn;
    if (FSkinSupport && Picture) {
        const bool DownLook = Pressed && !EmptyRect(DownRect);
        // Mixes the normal and hot pictures only while a morph is under way and a hot picture
        // exists. The pressed look goes before it.
        if (!DownLook && MorphUnderWay() && !EmptyRect(ActiveSkinRect)) {
            TsfBitmap Hot;
            Hot.SetSize(W, H);
            SkinCopyRect(&Face, {0, 0, W, H}, Picture, SkinRect);
            SkinCopyRect(&Hot, {0, 0, W, H}, Picture, ActiveSkinRect);
            DrawMorphed(B, Face, Hot, MorphKind, FMorphKf, ObjectRect.Left, ObjectRect.Top);
            return;
        }
        TRect S = SkinRect;
        if (DownLook) S = DownRect;
        else if (Active && !EmptyRect(ActiveSkinRect)) S = ActiveSkinRect;
        SkinCopyRect(&Face, {0, 0, W, H}, Picture, S);
    } else {
        DefaultFace(Face, Pressed, Active || FMouseIn);
        const TColor C = Enabled ? clBtnText : clBtnShadow;
        // Places the sign near the middle and shifts it by one pixel when pressed. A 20 x 20
        // button draws at (5, 6), or at (6, 7) while pressed.
        const Integer X = W / 2 - 5 + (Pressed ? 1 : 0), Y = H / 2 - 4 + (Pressed ? 1 : 0);
        TCanvas* Cv = Face.Canvas();
        switch (Command) {
        case cmClose: DrawCloseImage(Cv, X, Y, C); break;
        // These buttons belong to a maximized child, so the maximize command shows the restore
        // sign, and DoCommand sets the window back to normal.
        case cmMaximize: DrawRestoreImage(Cv, X, Y, C); break;
        case cmMinimize: DrawMinimizeImage(Cv, X, Y, C); break;
        case cmSysMenu: DrawSysMenuImage(Cv, X, Y, C); break;
        default: break;
        }
    }
    Face.Draw(B, ObjectRect.Left, ObjectRect.Top);
}

void TsfSkinMainMenuBarButton::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    (void)X, (void)Y;
    if (!Enabled || Button != mbLeft) return;
    FDown = true;
    // Puts the morph at its hot end, so that after the press the button fades back from the full
    // hot look.
    if (Morphing && !EmptyRect(DownRect)) SetMorphKf(1);
    ReDraw();
    // The system menu opens on the press, while the other commands wait for the release in
    // MouseUp.
    if (Command == cmSysMenu) DoCommand();
}

void TsfSkinMainMenuBarButton::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    // The system menu button is not let go here: it stays down while its menu is open, until
    // ReleaseSysMenuButton clears it.
    if (Button != mbLeft || Command == cmSysMenu || !FDown) return;
    FDown = false;
    ReDraw();
    // A release outside the button cancels the command. The command runs last because it can
    // change or close the child, and nothing of the button is needed after it.
    if (Inside(ObjectRect, X, Y)) DoCommand();
}

void TsfSkinMainMenuBarButton::MouseEnter()
{
    // A pressed system-menu button keeps its look while its menu is open.
    if (FDown) {
        FMouseIn = Active = true;
        return;
    }
    TsfMenuBarObject::MouseEnter();
}

void TsfSkinMainMenuBarButton::MouseLeave()
{
    // Only the flags change, without a redraw, so the button goes on looking pressed under its
    // open menu.
    if (FDown && Command == cmSysMenu) {
        FMouseIn = Active = false;
        return;
    }
    TsfMenuBarObject::MouseLeave();
}

// Acts on the maximized MDI child, not on the form that carries the bar, and does nothing when
// there is no such child.
void TsfSkinMainMenuBarButton::DoCommand()
{
    TsfSkinFormPeer* C = MaximizedChildComponent();
    if (!C) return;
    switch (Command) {
    case cmClose: C->Form()->Close(); break;
    case cmMaximize: C->SetWindowState(wsNormal); break;
    case cmMinimize: C->SetWindowState(wsMinimized); break;
    case cmSysMenu:
        if (Parent->SkinForm()) {
            // P is the button's bottom left corner on the screen. Taking the height off P.Y gives
            // the top, so the menu receives the button's whole screen rectangle.
            const TPoint P = Parent->ClientToScreen({ObjectRect.Left, ObjectRect.Bottom});
            C->SysMenu().PopupSysMenuAtRect({P.X, P.Y - ObjectRect.Height(), P.X + ObjectRect.Width(), P.Y});
        }
        break;
    default: break;
    }
}

// A double click on the system menu button closes the child. The press that came just before has
// opened the menu, so it is hidden and its mode ended before the form closes.
void TsfSkinMainMenuBarButton::DblClick()
{
    if (Command != cmSysMenu || !Parent->SkinForm()) return;
    TsfSkinFormPeer* C = MaximizedChildComponent();
    if (!C) return;
    Parent->SkinForm()->Menus().SkinMenu()->Hide();
    Parent->SkinForm()->Menus().SkinMenuClose();
    C->Form()->Close();
}

TsfSkinMainMenuBarItem::TsfSkinMainMenuBarItem(TsfSkinMainMenuBar* AParent, const TsfDataSkinMainMenuBarItem* AData)
    : TsfMenuBarObject(AParent, AData), FSkinSupport(AData != nullptr)
{
    if (!AData) return;
    FontName = AData->FontName;
    FontHeight = AData->FontHeight;
    FontStyle = AData->FontStyle;
    UnEnabledFontColor = AData->UnEnabledFontColor;
    FontColor = AData->FontColor;
    ActiveFontColor = AData->ActiveFontColor;
    DownFontColor = AData->DownFontColor;
    TextRct = AData->TextRct;
    LO = AData->ItemLO;
    RO = AData->ItemRO;
    StretchEffect = AData->StretchEffect;
    AnimateSkinRect = AData->AnimateSkinRect;
    FrameCount = AData->FrameCount;
    AnimateInterval = AData->AnimateInterval;
    InActiveAnimation = AData->InActiveAnimation;
    // The pressed look falls back from its own picture to the hot one and then to the normal one,
    // so Draw can use DownRect without testing it.
    DownRect = !EmptyRect(AData->DownRect) ? AData->DownRect : !EmptyRect(ActiveSkinRect) ? ActiveSkinRect : SkinRect;
    // With no hot picture there is nothing to morph towards.
    if (EmptyRect(ActiveSkinRect)) Morphing = false;
}

// Starts from the default item font, so whatever the skin does not set keeps a defined value. The
// colour is not settled here: DrawFace sets it after this call, since the Assign would overwrite
// it.
void TsfSkinMainMenuBarItem::SetFont(TCanvas* C) const
{
    C->Font()->Assign(Parent->DefItemFont());
    if (FSkinSupport && Parent->UseSkinFont) {
        C->Font()->SetName(FontName);
        C->Font()->SetHeight(FontHeight);
        C->Font()->SetStyle(FontStyle);
    }
    SetSkinCharset(C->Font(), Parent->SkinData());
}

// The width the item needs for its caption and glyph, measured with the font it is drawn in.
// LayoutObjects calls it before any rectangle is set.
Integer TsfSkinMainMenuBarItem::CalcWidth(TCanvas* C) const
{
    SetFont(C);
    TRect R{0, 0, 0, 0};
    const String Caption = MenuItem ? MenuItem->Caption() : String();
    DrawWideText(C, Caption, R, DT_CALCRECT | DT_SINGLELINE);
    const Integer TW = R.Width();
    const TItemGlyph G = GlyphOf(MenuItem);
    // The picture's margins stay and its text area is replaced by the real text. With a picture 60
    // wide, a text area of 40 and a caption of 50 the item is 60 - 40 + 50 + 2 = 72 wide; a glyph
    // of 16 adds 21 and makes it 93.
    if (FSkinSupport) return SkinRect.Width() - TextRct.Width() + TW + 2 + (G ? G.Width + 5 : 0);
    // The same caption of 50 takes 62 without a skin, or 83 with a glyph of 16; the extra 17 is
    // the usual 12 plus the gap of 5 after the glyph.
    return G ? TW + G.Width + 17 : TW + 12;
}

// Stricter than FSkinSupport: an item whose skin data lacks the picture or a usable rectangle is
// drawn in the default look.
bool TsfSkinMainMenuBarItem::Skinned() const
{
    return FSkinSupport && Picture && !EmptyRect(SkinRect) && !EmptyRect(TextRct);
}

bool TsfSkinMainMenuBarItem::AnimationEnabled() const
{
    const TsfSkinData* SD = Parent->SkinData();
    // The test for FrameCount above 0 also guards the division in AnimationFrame, which may be
    // called only when this returns true.
    return !EmptyRect(AnimateSkinRect) && FrameCount > 0 && SD && !SD->Empty && SD->EnableSkinEffects &&
           !Parent->ToolBarMode;
}

// Frame N of the strip, counted from 1. A strip taller than the normal picture is cut downwards,
// any other from left to right. With 4 frames in a height of 80, frame 2 covers 20 to 40 below the
// strip's top. A remainder of the division is left unused at the end.
TRect TsfSkinMainMenuBarItem::AnimationFrame(Integer N) const
{
    const TRect& S = AnimateSkinRect;
    if (S.Height() > SkinRect.Height()) {
        const Integer FH = S.Height() / FrameCount;
        return {S.Left, S.Top + (N - 1) * FH, S.Right, S.Top + N * FH};
    }
    const Integer FW = S.Width() / FrameCount;
    return {S.Left + (N - 1) * FW, S.Top, S.Left + N * FW, S.Bottom};
}

// Builds one look of the item in layers: background, glyph, caption. Bar is the bar as painted so
// far, from which a transparent item copies its own background, so the bar must be painted before
// its items.
void TsfSkinMainMenuBarItem::DrawFace(TsfBitmap& Face, const TsfBitmap* Bar, const TRect& Src, bool Hot,
                                      bool Down) const
{
    const Integer W = Face.Width(), H = Face.Height();
    TColor Color = clBtnText;
    TRect T{0, 0, W, H};
    if (Skinned()) {
        const bool Normal = !Hot && !Down;
        bool Made = false;
        if (Parent->ToolBarMode) {
            TColor Unused = 0;
            if (Normal && Parent->ToolBarModeItemTransparent && Bar) {
                SkinCopyRect(&Face, {0, 0, W, H}, Bar, ObjectRect);
                Made = true;
            } else {
                // When this returns false the item's own picture is used below. The colour it
                // hands back is ignored, since the caption's colour is chosen from the item's
                // data.
                Made = DrawSkinButtonPicture(Parent->SkinData(), &Face, u"resizetoolbutton", Down, Hot, Unused);
            }
        }
        if (!Made) {
            if (Normal && Parent->ItemTransparent && Bar)
                SkinCopyRect(&Face, {0, 0, W, H}, Bar, ObjectRect);
            else if (Parent->UseSkinSize)
                CreateHSkinImage(LO, RO, &Face, Picture, Src, W, H, Hot && StretchEffect);
            else
                CreateStretchImage(&Face, Picture, Src, {LO, H / 4, W - RO, H - H / 4}, true);
        }
        // Pressed goes before hot, and hot before enabled, so the disabled colour appears only on
        // an item in its normal look.
        Color = Down ? DownFontColor : Hot ? ActiveFontColor : Enabled ? FontColor : UnEnabledFontColor;
        // Keeps the skin's right margin at the item's real width. With a picture 60 wide, a text
        // area from 10 to 50 and W = 72, the text runs from 10 to 62: the 50 of the caption plus
        // the 2 spare pixels from CalcWidth.
        T = {TextRct.Left, TextRct.Top, W - (SkinRect.Width() - TextRct.Right), TextRct.Bottom};
    } else {
        DefaultFace(Face, Down, Hot);
        Color = Enabled ? clBtnText : clBtnShadow;
    }
    TCanvas* C = Face.Canvas();
    if (const TItemGlyph G = GlyphOf(MenuItem)) {
        const Integer X = T.Left + 2, Y = T.Top + (T.Height() - G.Height) / 2;
        const bool On = MenuItem->Enabled();
        if (G.Bitmap) {
            // This changes the menu item's own bitmap, not a copy of it.
            G.Bitmap->SetTransparent(true);
            C->Draw(X, Y, G.Bitmap);
        } else {
            G.List->Draw(C, X, Y, G.Index, On);
        }
        // The same glyph width plus 5 that CalcWidth reserved; change the two together or the
        // caption loses room.
        T.Left += G.Width + 5;
    }
    SetFont(C);
    C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    // The handler replaces only the caption. The face and glyph are already drawn, and the font
    // and colour are set for it.
    if (MenuItem && MenuItem->OnDrawItem) {
        MenuItem->OnDrawItem(MenuItem, C, T, Hot);
    } else {
        TRect TR = T;
        DrawWideText(C, MenuItem ? MenuItem->Caption() : String(), TR, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// Chooses one look in a fixed order: pressed or unskinned, then an animation frame, then a morph,
// then plain hot or normal.
void TsfSkinMainMenuBarItem::Draw(TsfBitmap* B)
{
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    if (W <= 0 || H <= 0 || !Visible) return;
    TsfBitmap Face;
    Face.SetSize(W, H);
    const TRect HotRect = EmptyRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    if (!Skinned() || FDown) {
        DrawFace(Face, B, DownRect, Active, FDown);
    } else if (AnimationEnabled() && CurrentFrame > 0 && CurrentFrame <= FrameCount) {
        // Frames 1 to FrameCount are pictures. The resting values 0 and FrameCount + 1 fall
        // through to the looks below.
        DrawFace(Face, B, AnimationFrame(CurrentFrame), Active, false);
    } else if (MorphUnderWay()) {
        TsfBitmap Hot;
        Hot.SetSize(W, H);
        DrawFace(Face, B, SkinRect, false, false);
        DrawFace(Hot, B, HotRect, true, false);
        DrawMorphed(B, Face, Hot, MorphKind, FMorphKf, ObjectRect.Left, ObjectRect.Top);
        return;
    } else {
        DrawFace(Face, B, Active ? HotRect : SkinRect, Active, false);
    }
    Face.Draw(B, ObjectRect.Left, ObjectRect.Top);
}

void TsfSkinMainMenuBarItem::MouseEnter()
{
    for (TsfSkinMainMenuBarItem* I : Parent->Items())
        if (I != this && I->FDown) {
            // The open menu follows the mouse from item to item.
            I->SetDownState(false);
            // This path skips the hint and the mouse-enter event, because the item goes straight
            // to its open menu.
            FMouseIn = Active = true;
            SetDownState(true);
            return;
        }
    // Keyboard selection can leave another item hot without the mouse on it. It is left first, so
    // that one item at a time is hot.
    for (TsfSkinMainMenuBarItem* I : Parent->Items())
        if (I != this && I->Active) I->MouseLeave();
    FMouseIn = Active = true;
    ReDraw();
    if (AnimationEnabled()) Parent->StartAnimateTimer(AnimateInterval);
    if (Parent->OnItemMouseEnter) Parent->OnItemMouseEnter(MenuItem);
    if (MenuItem) Parent->SetHint(MenuItem->Hint());
}

void TsfSkinMainMenuBarItem::MouseLeave()
{
    FMouseIn = Active = false;
    if (AnimationEnabled()) {
        // Played back on the timer, or straight back to the normal look.
        if (InActiveAnimation) Parent->StartAnimateTimer(AnimateInterval);
        else CurrentFrame = 0;
    }
    if (FDown && Morphing) SetMorphKf(0);
    ReDraw();
    if (Parent->OnItemMouseLeave) Parent->OnItemMouseLeave(MenuItem);
}

void TsfSkinMainMenuBarItem::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    (void)X, (void)Y;
    TsfSkinFormPeer* F = Parent->SkinForm();
    // Without a form component there is no menu to open, so the press is ignored.
    if (!Enabled || Button != mbLeft || !F) return;
    // Raised for items with a submenu and for plain commands alike, before either is carried out.
    if (Parent->OnMainMenuItemClick) Parent->OnMainMenuItemClick(IDName);
    if (HasSubItems()) {
        Parent->MenuActive = true;
        SetDownState(true);
        return;
    }
    F->Menus().MainMenuBarItemRun();
    ReDraw();
    // The command goes out last. Its handler may rebuild the menu, and CreateMenu destroys the
    // items, so this one must not be touched afterwards.
    if (MenuItem)
        if (TMenu* M = MenuItem->GetParentMenu()) M->DispatchCommand(MenuItem->Command());
}

// Opens the item's submenu or takes the item out of its pressed look. Closing does not hide the
// popup itself; opening reports to the form's menus before the popup is shown.
void TsfSkinMainMenuBarItem::SetDownState(bool Value)
{
    FDown = Value;
    TsfSkinFormPeer* F = Parent->SkinForm();
    if (!Value) {
        Active = false;
        if (AnimationEnabled()) {
            // Starts the animation from its hot end so the timer can play it backwards: with 4
            // frames it begins at 5 and runs through 4 to 1 down to 0. Without playback it returns
            // to normal at once.
            CurrentFrame = InActiveAnimation ? FrameCount + 1 : 0;
            if (InActiveAnimation) Parent->StartAnimateTimer(AnimateInterval);
        }
        // Active is already false, so from the full hot look the morph timer brings the item back
        // to normal.
        if (Morphing) SetMorphKf(1);
        ReDraw();
        return;
    }
    ReDraw();
    if (!F) return;
    F->Menus().MainMenuBarItemOpening(Parent);
    const TPoint P = Parent->ClientToScreen({ObjectRect.Left, ObjectRect.Top});
    // The bar's own skin goes first, and the form's is used when the bar has none.
    TsfSkinData* Skin = Parent->SkinData() ? Parent->SkinData() : F->SkinData();
    F->Menus().SkinMenu()->Popup(nullptr, Skin, 0, {P.X, P.Y, P.X + ObjectRect.Width(), P.Y + ObjectRect.Height()},
                                 MenuItem, Parent->PopupToUp, false);
}

// ---------------------------------------------------------------------------
// The bar

TsfSkinMainMenuBar::TsfSkinMainMenuBar(TComponent* AOwner) : TsfSkinControl(AOwner)
{
    FSkinDataName = u"mainmenubar";
    FDefItemFont = std::make_unique<TFont>();
    FDefItemFont->SetName(u"Arial");
    FDefItemFont->SetHeight(14);
    FDefItemFont->SetColor(clBtnText);
    SetHeight(FDefaultHeight);
    SetAlign(alTop);
}

TsfSkinMainMenuBar::~TsfSkinMainMenuBar()
{
    // The timers' callbacks hold a pointer to this bar, so they are stopped before anything they
    // use is taken down.
    SkinClock()->StopTimers(this);
    SetSkinForm(nullptr);
    ClearBarObjects();
}

void TsfSkinMainMenuBar::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMainMenu) {
        FMainMenu = nullptr;
        // The items hold pointers to the entries of the menu that is going away.
        ClearBarObjects();
    }
    if (AComponent == FMergeMenu) FMergeMenu = nullptr;
    if (AComponent == FSkinFormObject) {
        // The pointers are cleared directly. SetSkinForm(nullptr) would call into the component
        // while it is being destroyed.
        DSF = nullptr;
        FSkinFormObject = nullptr;
    }
}

void TsfSkinMainMenuBar::SetSkinForm(TsfSkinFormPeer* Value)
{
    if (DSF == Value) return;
    if (DSF) {
        // Another bar may have registered with the form since, and its registration must not be
        // cleared.
        if (DSF->Menus().MainMenuBar() == this) DSF->Menus().SetMainMenuBar(nullptr);
        if (FSkinFormObject) FSkinFormObject->RemoveFreeNotification(this);
    }
    DSF = Value;
    // Free notifications need a TComponent, so the peer is kept under that type as well. Should
    // the cast fail, the bar still works with the form but gets no notice of its end.
    FSkinFormObject = dynamic_cast<TComponent*>(Value);
    if (DSF) {
        if (FSkinFormObject) FSkinFormObject->FreeNotification(this);
        DSF->Menus().SetMainMenuBar(this);
    }
}

// Takes the menu without owning it. Null empties the bar, since CreateMenu clears the objects
// before it looks for a menu.
void TsfSkinMainMenuBar::SetMainMenu(TMainMenu* Value)
{
    if (FMainMenu) FMainMenu->RemoveFreeNotification(this);
    FMainMenu = Value;
    if (FMainMenu) FMainMenu->FreeNotification(this);
    CreateMenu();
    Invalidate();
}

// The merged menu takes the place of a menu looked up in the active MDI child, until UnMerge.
void TsfSkinMainMenuBar::Merge(TMainMenu* Menu)
{
    FMergeMenu = Menu;
    UpDateItems();
}

void TsfSkinMainMenuBar::UnMerge()
{
    FMergeMenu = nullptr;
    UpDateItems();
}

void TsfSkinMainMenuBar::UpDateItems()
{
    CreateMenu();
    Invalidate();
    ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    // The mouse may already rest on the bar and send no move message, so the timer finds the new
    // object beneath it.
    SkinClock()->StartTimer(this, MouseTimerId, MouseTimerInterval, [this] { MouseTimerTick(); });
}

void TsfSkinMainMenuBar::UpDateEnabledItems()
{
    for (TsfSkinMainMenuBarItem* I : Items())
        if (I->MenuItem) I->Enabled = I->MenuItem->Enabled();
    Invalidate();
}

TMainMenu* TsfSkinMainMenuBar::GetChildMainMenu()
{
    if (FMergeMenu) return FMergeMenu;
    TCustomForm* Main = Application->MainForm();
    TCustomForm* Child = Main ? Main->ActiveMDIChild() : nullptr;
    if (!Child) return nullptr;
    // The first main menu among the child's components is taken, in the order in which the child
    // holds them.
    for (Integer I = 0; I < Child->ComponentCount(); ++I)
        if (auto* M = dynamic_cast<TMainMenu*>(Child->Components(I))) return M;
    return nullptr;
}

void TsfSkinMainMenuBar::SetDefItemFont(TFont* Value)
{
    FDefItemFont->Assign(Value);
    if (!FSkinSupport) Invalidate();
}

void TsfSkinMainMenuBar::SetDefaultWidth(Integer Value)
{
    FDefaultWidth = Value;
    if (!FSkinSupport && Value > 0) SetWidth(Value);
}

void TsfSkinMainMenuBar::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // The skin data is read first, so that BarSkinRect is current when it decides the height. With
    // a skin at its own size a requested height is ignored.
    GetSkinData();
    if (FSkinSupport && UseSkinSize) AHeight = BarSkinRect.Height();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    Invalidate();
}

void TsfSkinMainMenuBar::SetDefaultHeight(Integer Value)
{
    FDefaultHeight = Value;
    if (!FSkinSupport && Value > 0) SetHeight(Value);
}

// The menu items without the child window buttons, as borrowed pointers. They become invalid when
// the bar is rebuilt, so the list must not be kept across a call that does so.
std::vector<TsfSkinMainMenuBarItem*> TsfSkinMainMenuBar::Items() const
{
    std::vector<TsfSkinMainMenuBarItem*> L;
    for (const auto& O : ObjectList)
        if (auto* I = dynamic_cast<TsfSkinMainMenuBarItem*>(O.get())) L.push_back(I);
    return L;
}

void TsfSkinMainMenuBar::StartMorphTimer()
{
    // A running timer is left alone, since one timer moves all the objects that are morphing.
    if (!SkinClock()->TimerRunning(this, MorphTimerId))
        SkinClock()->StartTimer(this, MorphTimerId, MorphTimerInterval, [this] { MorphTimerTick(); });
}

void TsfSkinMainMenuBar::StartAnimateTimer(Integer Interval)
{
    // Skin data may give an interval of 0 or less, which is raised to 1.
    SkinClock()->StartTimer(this, AnimateTimerId, Cardinal(std::max<Integer>(Interval, 1)),
                            [this] { ItemAnimateTimerTick(); });
}

bool TsfSkinMainMenuBar::MorphTimerRunning() const { return SkinClock()->TimerRunning(this, MorphTimerId); }
bool TsfSkinMainMenuBar::AnimateTimerRunning() const { return SkinClock()->TimerRunning(this, AnimateTimerId); }

void TsfSkinMainMenuBar::MorphTimerTick()
{
    bool Any = false;
    for (const auto& O : ObjectList)
        if (O->CanMorph() && O->CanMorphing()) {
            O->DoMorphing();
            Any = true;
        }
    // Stops on the first tick that finds nothing to move. ReDraw starts it again at the next
    // change.
    if (!Any) SkinClock()->StopTimer(this, MorphTimerId);
}

// Moves each animated item one frame towards its resting value: FrameCount + 1 when hot, 0 when
// not. With 4 frames a hovered item goes from 0 to 5 in five ticks, and the sixth changes nothing,
// so the timer stops if no other item is moving.
void TsfSkinMainMenuBar::ItemAnimateTimerTick()
{
    bool Any = false;
    for (TsfSkinMainMenuBarItem* I : Items()) {
        if (!I->AnimationEnabled()) continue;
        const Integer Was = I->CurrentFrame;
        if (I->Active) I->CurrentFrame = std::min(I->CurrentFrame + 1, I->FrameCount + 1);
        else I->CurrentFrame = std::max<Integer>(I->CurrentFrame - 1, 0);
        if (I->CurrentFrame != Was) {
            Any = true;
            DrawObject(I);
        }
    }
    if (!Any) SkinClock()->StopTimer(this, AnimateTimerId);
}

void TsfSkinMainMenuBar::ClearBarObjects()
{
    ObjectList.clear();
    ButtonsCount = 0;
    // The indices point into the list just emptied.
    ActiveObject = OldActiveObject = MouseCaptureObject = -1;
}

void TsfSkinMainMenuBar::GetSkinData()
{
    inherited::GetSkinData();
    // Support is proved anew on each call, so a skin without a matching entry leaves the bar in
    // its default look and not with the old skin's pictures.
    FSkinSupport = false;
    BarPicture = nullptr;
    if (FIndex < 0 || FIndex >= Integer(FSD->CtrlList.size())) return;
    auto* D = dynamic_cast<TsfDataSkinMainMenuBar*>(FSD->CtrlList[size_t(FIndex)].get());
    if (!D) {
        // An entry of another kind under this name is treated as no entry at all.
        FIndex = -1;
        return;
    }
    FSkinSupport = true;
    BarSkinRect = D->SkinRect;
    ItemsRect = D->ItemsRect;
    // The item and buttons are kept by name here. CreateMenu and CreateChildButtons look the names
    // up when they make the objects.
    MenuBarItem = D->MenuBarItem;
    MaxButton = D->MaxButton;
    MinButton = D->MinButton;
    SysMenuButton = D->SysMenuButton;
    CloseButton = D->CloseButton;
    TrackMarkColor = D->TrackMarkColor;
    TrackMarkActiveColor = D->TrackMarkActiveColor;
    StretchEffect = D->StretchEffect;
    ItemTransparent = D->ItemTransparent;
    BarPicture = FSD->ActiveBitmap(D->PictureIndex);
}

void TsfSkinMainMenuBar::BeforeChangeSkinData()
{
    inherited::BeforeChangeSkinData();
    FSkinSupport = false;
    // The objects borrow pictures from the skin data, so they go before it changes. ChangeSkinData
    // makes them again.
    ClearBarObjects();
}

void TsfSkinMainMenuBar::ChangeSkinData()
{
    GetSkinData();
    CreateMenu();
    if (FSkinSupport && UseSkinSize) SetHeight(BarSkinRect.Height());
    else if (FDefaultHeight > 0) SetHeight(FDefaultHeight);
    Invalidate();
}

void TsfSkinMainMenuBar::CreateMenu()
{
    ClearBarObjects();
    GetSkinData();
    TMainMenu* Child = nullptr;
    // A child menu is merged in on an MDI main form, or on another form once Merge has supplied
    // one.
    if (DSF && (DSF->Form()->FormStyle() == fsMDIForm || FMergeMenu)) Child = GetChildMainMenu();
    ChildMenuIn = Child != nullptr;
    if (ChildMenuIn) ScrollMenu = false;  // for good
    if (!FMainMenu) return;
    // Stays null when the skin lacks the named item or it is of another type; the items are then
    // built without skin data.
    const TsfDataSkinMainMenuBarItem* D = nullptr;
    if (FSkinSupport && FSD) {
        const Integer I = FSD->GetIndex(MenuBarItem);
        if (I >= 0 && I < Integer(FSD->ObjectList.size()))
            D = dynamic_cast<const TsfDataSkinMainMenuBarItem*>(FSD->ObjectList[size_t(I)].get());
    }
    std::vector<TMenuItem*> Entries;
    TMenuItem* Main = FMainMenu->Items();
    if (Child) {
        std::vector<Integer> MG, CG;
        for (Integer I = 0; I < Main->Count(); ++I) MG.push_back(Main->Items(I)->GroupIndex());
        for (Integer I = 0; I < Child->Items()->Count(); ++I) CG.push_back(Child->Items()->Items(I)->GroupIndex());
        // The merge codes both menus in one number: E from 0 up is an entry of the main menu, a
        // negative E is entry -1 - E of the child's. So -1 is the child's first entry and -3 its
        // third.
        for (Integer E : MergeMenuGroups(MG, CG)) Entries.push_back(E >= 0 ? Main->Items(E) : Child->Items()->Items(-1 - E));
    } else {
        for (Integer I = 0; I < Main->Count(); ++I) Entries.push_back(Main->Items(I));
    }
    for (TMenuItem* M : Entries) {
        if (!M->Visible()) continue;
        auto Item = std::make_unique<TsfSkinMainMenuBarItem>(this, D);
        Item->IDName = M->Name();
        Item->Enabled = Item->OldEnabled = M->Enabled();
        Item->MenuItem = M;
        ObjectList.push_back(std::move(Item));
    }
    // ClearBarObjects removed the buttons as well, so they are made again while a child is
    // maximized.
    if (FMDIChildMax) {
        CreateChildButtons();
        if (TsfSkinFormPeer* C = MaximizedChildComponent()) UpdateChildButtonsEnabled(IconsOf(C));
    }
}

// Makes the four child window buttons at the front of the list, where ButtonsCount marks them off
// from the items. The other button methods rely on that place.
void TsfSkinMainMenuBar::CreateChildButtons()
{
    // Each button is inserted at the front, so the list ends up in reverse: system menu, close,
    // maximize, minimize. CalcItemsRect passes the sizes on in that order.
    const std::pair<TStdCommand, String> Made[] = {
        {cmMinimize, MinButton}, {cmMaximize, MaxButton}, {cmClose, CloseButton}, {cmSysMenu, SysMenuButton}};
    for (const auto& [Cmd, Name] : Made) {
        const TsfDataSkinMainMenuBarButton* D = nullptr;
        if (FSkinSupport && FSD) {
            const Integer I = FSD->GetIndex(Name);
            if (I >= 0 && I < Integer(FSD->ObjectList.size()))
                D = dynamic_cast<const TsfDataSkinMainMenuBarButton*>(FSD->ObjectList[size_t(I)].get());
        }
        auto B = std::make_unique<TsfSkinMainMenuBarButton>(this, D, Cmd);
        if (!D) B->IDName = Cmd == cmMinimize ? u"MinButton" : Cmd == cmMaximize ? u"MaxButton"
                                          : Cmd == cmClose  ? u"CloseButton" : u"SysMenuButton";
        ObjectList.insert(ObjectList.begin(), std::move(B));
        ++ButtonsCount;
    }
}

void TsfSkinMainMenuBar::DeleteChildButtons()
{
    ObjectList.erase(ObjectList.begin(), ObjectList.begin() + std::min<Integer>(ButtonsCount, Integer(ObjectList.size())));
    ButtonsCount = 0;
}

// Greys out minimize and the system menu when the child's border lacks them. Close and maximize
// stay enabled, whatever the icons say.
void TsfSkinMainMenuBar::UpdateChildButtonsEnabled(TBorderIcons Icons)
{
    for (Integer I = 0; I < ButtonsCount && I < Integer(ObjectList.size()); ++I)
        if (auto* B = dynamic_cast<TsfSkinMainMenuBarButton*>(ObjectList[size_t(I)].get()))
            B->Enabled = !((B->Command == cmMinimize && !(Icons & biMinimize)) ||
                           (B->Command == cmSysMenu && !(Icons & biSystemMenu)));
}

void TsfSkinMainMenuBar::ShowChildButtons()
{
    if (FMDIChildMax) return;
    FMDIChildMax = true;
    // Four new entries at the front shift the items, so that the old index 0 becomes 4. Hover and
    // press therefore start afresh.
    ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    CreateChildButtons();
    if (TsfSkinFormPeer* C = MaximizedChildComponent()) UpdateChildButtonsEnabled(IconsOf(C));
    Invalidate();
}

// Takes the buttons away once no maximized child with a frame component is left. ShowChildButtons
// can then add them again.
void TsfSkinMainMenuBar::CheckChildButtons()
{
    if (!FMDIChildMax) return;
    if (!MaximizedChildComponent()) {
        FMDIChildMax = false;
        ActiveObject = OldActiveObject = MouseCaptureObject = -1;
        DeleteChildButtons();
        Invalidate();
    }
}

// Lets the system menu button go when the skin menu reports that it has closed. The button stays
// hot if it is still the active object.
void TsfSkinMainMenuBar::ReleaseSysMenuButton()
{
    for (Integer I = 0; I < ButtonsCount && I < Integer(ObjectList.size()); ++I)
        if (auto* B = dynamic_cast<TsfSkinMainMenuBarButton*>(ObjectList[size_t(I)].get());
            B && B->Command == cmSysMenu && B->FDown) {
            B->FDown = false;
            if (ActiveObject != I) B->FMouseIn = B->Active = false;
            DrawObject(B);
        }
}

// ---------------------------------------------------------------------------
// Layout and painting

void TsfSkinMainMenuBar::CalcItemsRect()
{
    NewItemsRect = MenuBarItemsRect(FSkinSupport, ItemsRect, BarSkinRect, UseSkinSize, Width(), Height());
    // The cast below holds because the first ButtonsCount entries are buttons.
    if (!FMDIChildMax || ButtonsCount != 4) return;
    std::vector<Integer> W, H;
    for (Integer I = 0; I < 4; ++I) {
        const TsfMenuBarObject* O = ObjectList[size_t(I)].get();
        const bool Skinned = static_cast<const TsfSkinMainMenuBarButton*>(O)->FSkinSupport;
        const Integer S = NewItemsRect.Height();
        // A button without a skin is a square as high as the items' area: at a height of 20 it
        // takes 20 x 20.
        W.push_back(Skinned ? O->SkinRect.Width() : S);
        H.push_back(Skinned ? O->SkinRect.Height() : S);
    }
    const std::vector<TRect> R = PlaceMenuBarChildButtons(NewItemsRect, W, H);
    for (Integer I = 0; I < 4; ++I) ObjectList[size_t(I)]->ObjectRect = R[size_t(I)];
}

// Gives the objects their rectangles and hides the items that have no room. It needs a canvas to
// measure the captions, so PaintBar runs it at each paint.
void TsfSkinMainMenuBar::LayoutObjects(TCanvas* Measure)
{
    CalcItemsRect();
    std::vector<TsfSkinMainMenuBarItem*> L = Items();
    std::vector<Integer> Widths;
    for (TsfSkinMainMenuBarItem* I : L) Widths.push_back(I->CalcWidth(Measure));
    const Integer ItemH = FSkinSupport && UseSkinSize && !L.empty() && L[0]->FSkinSupport ? L[0]->SkinRect.Height() : 0;
    const TsfMenuBarLayout Lay = LayoutMenuBarItems(Widths, NewItemsRect, ItemH, ScrollMenu);
    Scroll = Lay.Scroll;
    for (size_t K = 0; K < L.size(); ++K) {
        TsfSkinMainMenuBarItem* I = L[K];
        I->ObjectRect = Lay.Rects[K];
        // OldEnabled is saved only on the change from fitting to not fitting. On a second layout
        // Enabled is already false, and saving it again would leave the item disabled once there
        // is room.
        if (!Lay.Fits[K]) {
            // Out of room: hidden and disabled, its own state kept for later.
            if (I->Fits) I->OldEnabled = I->Enabled;
            I->Fits = I->Visible = I->Enabled = false;
        } else if (!I->Fits) {
            I->Fits = I->Visible = true;
            I->Enabled = I->OldEnabled;
        }
    }
}

namespace {

// The bar as a tool panel: the skin's "resizetoolpanel" (else "panel") built to B.
bool PaintToolPanel(TsfSkinData* SD, TsfBitmap* B)
{
    // The names are tried in order, and one without a usable picture is passed over. On false
    // nothing has been drawn, and PaintBar uses the bar's own picture.
    for (const char16_t* Name : {u"resizetoolpanel", u"panel"}) {
        const Integer I = SD->GetControlIndex(Name);
        if (I < 0 || I >= Integer(SD->CtrlList.size())) continue;
        auto* D = dynamic_cast<const TsfDataSkinCustomControl*>(SD->CtrlList[size_t(I)].get());
        const TsfBitmap* P = D ? SD->ActiveBitmap(D->PictureIndex) : nullptr;
        if (!P) continue;
        CreateDescriptionImage(B, P, *D, D->SkinRect);
        return true;
    }
    return false;
}

} // namespace

void TsfSkinMainMenuBar::PaintBar(TsfBitmap* B)
{
    const Integer W = B->Width(), H = B->Height();
    if (!FSkinSupport || !BarPicture) {
        B->FillRect({0, 0, W, H}, SkinColorOf(clBtnFace));
    } else if (FSD->MainMenuBarTransparent) {
        DrawParentBackground(this, B->Canvas());
    } else if (UseSkinSize) {
        CreateHSkinImage(ItemsRect.Left, BarSkinRect.Width() - ItemsRect.Right, B, BarPicture, BarSkinRect, W, H,
                         StretchEffect);
    } else if (ToolBarMode && PaintToolPanel(FSD, B)) {
    } else {
        // The branch above paints inside its condition, so this is reached in tool bar mode too
        // when the skin has no usable panel.
        CreateStretchImage(B, BarPicture, BarSkinRect, {ItemsRect.Left, H / 4, ItemsRect.Right, H - H / 4}, true);
    }
    // Comes after the background, which transparent items copy, and before drawing, which needs
    // the rectangles.
    LayoutObjects(B->Canvas());
    for (const auto& O : ObjectList)
        if (O->Visible) O->Draw(B);
    if (Scroll && ScrollMenu) {
        const TRect M = MenuBarScrollMarker(NewItemsRect);
        DrawArrowImage(B->Canvas(), M, MarkerActive ? TrackMarkActiveColor : TrackMarkColor, 2);
    }
}

void TsfSkinMainMenuBar::CreateControlDefaultImage(TsfBitmap* B) { PaintBar(B); }
void TsfSkinMainMenuBar::CreateControlSkinImage(TsfBitmap* B) { PaintBar(B); }

// Repaints the whole bar whichever object is passed, so the layout is done again and transparent
// items get a fresh background.
void TsfSkinMainMenuBar::DrawObject(TsfMenuBarObject*) { Invalidate(); }

void TsfSkinMainMenuBar::Resize()
{
    inherited::Resize();
    CalcItemsRect();
}

void TsfSkinMainMenuBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_SKINMENUCLOSE) ReleaseSysMenuButton();
    // A transparent bar shows its parent's background, so it must be repainted when that changes
    // or when the bar moves over it.
    if ((Message.Msg == WM_PARENTBGCHANGED || (Message.Msg == WM_MOVE && Align() == alNone)) && FSD &&
        FSD->MainMenuBarTransparent)
        Invalidate();
    inherited::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Mouse

Integer TsfSkinMainMenuBar::ItemIndexInList(const TsfMenuBarObject* O) const
{
    // The index counts the child window buttons too: with four of them the first menu item is 4,
    // not 0. ActiveObject needs this index and not a position in Items().
    for (size_t I = 0; I < ObjectList.size(); ++I)
        if (ObjectList[I].get() == O) return Integer(I);
    return -1;
}

// Finds the object under the point and moves the hover to it, leaving the old object before
// entering the new one. A point such as (-1, -1) stands for the mouse being off the bar.
void TsfSkinMainMenuBar::UpdateActiveObject(Integer X, Integer Y)
{
    Integer Now = -1;
    for (size_t I = 0; I < ObjectList.size(); ++I) {
        const TsfMenuBarObject* O = ObjectList[I].get();
        if (O->Enabled && O->Visible && Inside(O->ObjectRect, X, Y)) {
            Now = Integer(I);
            break;
        }
    }
    // While a menu is open the last item stays active off the items.
    if (Now < 0 && MenuActive && ActiveObject >= 0 && ActiveObject < Integer(ObjectList.size()) &&
        dynamic_cast<TsfSkinMainMenuBarItem*>(ObjectList[size_t(ActiveObject)].get()))
        Now = ActiveObject;
    // While an object holds the press nothing else may turn hot. The held object is left as well,
    // and hovering resumes once MouseUp ends the capture.
    if (MouseCaptureObject >= 0) Now = -1;
    if (Now != ActiveObject) {
        OldActiveObject = ActiveObject;
        ActiveObject = Now;
        if (OldActiveObject >= 0 && OldActiveObject < Integer(ObjectList.size()))
            ObjectList[size_t(OldActiveObject)]->MouseLeave();
        if (Now >= 0) ObjectList[size_t(Now)]->MouseEnter();
    }
    const bool OnMarker = Scroll && ScrollMenu && Inside(MenuBarScrollMarker(NewItemsRect), X, Y);
    if (OnMarker != MarkerActive) {
        MarkerActive = OnMarker;
        Invalidate();
    }
}

// Checks the real cursor position, so the hover is also cleared when the mouse went off the bar
// without a message. Once the cursor is outside, the timer ends until the next move or enter.
void TsfSkinMainMenuBar::MouseTimerTick()
{
    if (!HandleAllocated()) return;
    POINT P{};
    GetCursorPos(&P);
    ::ScreenToClient(Handle(), &P);
    if (P.x < 0 || P.y < 0 || P.x >= Width() || P.y >= Height()) {
        UpdateActiveObject(-1, -1);
        SkinClock()->StopTimer(this, MouseTimerId);
        return;
    }
    UpdateActiveObject(P.x, P.y);
}

void TsfSkinMainMenuBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    UpdateActiveObject(X, Y);
    SkinClock()->StartTimer(this, MouseTimerId, MouseTimerInterval, [this] { MouseTimerTick(); });
}

void TsfSkinMainMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    // Brings ActiveObject up to date for this very point, since the last move or tick may lie
    // elsewhere.
    UpdateActiveObject(X, Y);
    if (ActiveObject >= 0) {
        MouseCaptureObject = ActiveObject;
        TsfMenuBarObject* O = ObjectList[size_t(ActiveObject)].get();
        O->MouseDown(X, Y, Button);
        if (Shift & ssDouble) O->DblClick();
        return;
    }
    if (Scroll && ScrollMenu && Inside(MenuBarScrollMarker(NewItemsRect), X, Y)) PopupHiddenItems();
}

void TsfSkinMainMenuBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    const Integer C = MouseCaptureObject;
    // The capture ends before the object is told, because its command may rebuild the list. The
    // index is checked again since the list may have shrunk since the press.
    MouseCaptureObject = -1;
    if (C >= 0 && C < Integer(ObjectList.size())) ObjectList[size_t(C)]->MouseUp(X, Y, Button);
}

void TsfSkinMainMenuBar::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    SkinClock()->StartTimer(this, MouseTimerId, MouseTimerInterval, [this] { MouseTimerTick(); });
}

void TsfSkinMainMenuBar::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    SkinClock()->StopTimer(this, MouseTimerId);
    UpdateActiveObject(-1, -1);
}

void TsfSkinMainMenuBar::PopupHiddenItems()
{
    if (!DSF || !FMainMenu) return;
    Integer Shown = 0;
    // Counts the items that have room. The popup receives the count where an item's own submenu
    // passes 0.
    for (TsfSkinMainMenuBarItem* I : Items()) Shown += I->Fits ? 1 : 0;
    const TRect M = MenuBarScrollMarker(NewItemsRect);
    const TPoint P = ClientToScreen({M.Left, M.Top});
    const TRect R{P.X, P.Y, P.X + M.Width(), P.Y + M.Height()};
    TsfSkinData* Skin = FSD ? FSD : DSF->SkinData();
    DSF->Menus().SkinMenuOpen();
    if (TMainMenu* Child = ChildMenuIn ? GetChildMainMenu() : nullptr)
        DSF->Menus().SkinMenu()->Popup2(nullptr, Skin, Shown, R, FMainMenu->Items(), Child->Items(), PopupToUp, false);
    else
        DSF->Menus().SkinMenu()->Popup(nullptr, Skin, Shown, R, FMainMenu->Items(), PopupToUp, false);
}

// ---------------------------------------------------------------------------
// Keyboard

bool TsfSkinMainMenuBar::MenuBarAccelKey(Integer Key)
{
    if (!DSF || !DSF->Form()->Visible()) return false;
    for (TsfSkinMainMenuBarItem* I : Items()) {
        // Items that are disabled, out of room or without a matching accelerator are passed over,
        // so the first usable match takes the key.
        if (!I->Enabled || !I->Visible || !I->MenuItem || !IsAccel(Char(Key), I->MenuItem->Caption())) continue;
        I->MouseEnter();
        // With another item's menu open, MouseEnter has already opened this item's submenu, and a
        // press would open it a second time.
        if (!DSF->Menus().InMenuMode() || !I->HasSubItems()) I->MouseDown(0, 0, mbLeft);
        return true;
    }
    return false;
}

namespace {

std::vector<bool> Selectable(const std::vector<TsfSkinMainMenuBarItem*>& L)
{
    std::vector<bool> S;
    for (TsfSkinMainMenuBarItem* I : L) S.push_back(I->Enabled && I->Visible);
    return S;
}

// The position in Items() of the first item that is hot or pressed, or -1 when none is.
Integer HotOrDown(const std::vector<TsfSkinMainMenuBarItem*>& L)
{
    for (size_t I = 0; I < L.size(); ++I)
        if (L[I]->Active || L[I]->FDown) return Integer(I);
    return -1;
}

} // namespace

void TsfSkinMainMenuBar::SelectNextItem()
{
    const std::vector<TsfSkinMainMenuBarItem*> L = Items();
    const Integer Cur = HotOrDown(L);
    const Integer Next = MenuBarNextItem(Selectable(L), Cur);
    if (Next < 0 || Next == Cur) return;
    // A pressed item is not left here: MouseEnter of the next one finds it down, closes it and
    // opens its own menu.
    if (Cur >= 0 && !L[size_t(Cur)]->FDown) L[size_t(Cur)]->MouseLeave();
    L[size_t(Next)]->MouseEnter();
    ActiveObject = ItemIndexInList(L[size_t(Next)]);
}

// Works as SelectNextItem does, in the other direction.
void TsfSkinMainMenuBar::SelectPrevItem()
{
    const std::vector<TsfSkinMainMenuBarItem*> L = Items();
    const Integer Cur = HotOrDown(L);
    const Integer Prev = MenuBarPrevItem(Selectable(L), Cur);
    if (Prev < 0 || Prev == Cur) return;
    if (Cur >= 0 && !L[size_t(Cur)]->FDown) L[size_t(Cur)]->MouseLeave();
    L[size_t(Prev)]->MouseEnter();
    ActiveObject = ItemIndexInList(L[size_t(Prev)]);
}

bool TsfSkinMainMenuBar::OpenActiveItem()
{
    for (TsfSkinMainMenuBarItem* I : Items())
        if ((I->FDown && !I->HasSubItems()) || (I->Active && !(DSF && DSF->Menus().InMenuMode()))) {
            // Cleared before the press, so that an item without a submenu is redrawn in its normal
            // look while its command runs.
            I->Active = false;
            I->MouseDown(0, 0, mbLeft);
            return true;
        }
    return false;
}

void TsfSkinMainMenuBar::EnterMenuBar()
{
    // Keeps the selected item active while the mouse is elsewhere; UpdateActiveObject tests this
    // flag.
    MenuActive = true;
    std::vector<TsfSkinMainMenuBarItem*> L = Items();
    TsfSkinMainMenuBarItem* Hot = nullptr;
    for (TsfSkinMainMenuBarItem* I : L)
        if (I->Active) Hot = I;
    if (!Hot && !L.empty()) Hot = L[0];
    if (Hot) {
        Hot->MouseEnter();
        ActiveObject = ItemIndexInList(Hot);
    }
    if (!DSF) return;
    DSF->Menus().MainMenuBarEntered(this);
}

// Turns the pressed item back into a hot one, so the selection stays on the bar.
// SetDownState(false) would leave it cold.
void TsfSkinMainMenuBar::ReleaseDownItem()
{
    for (TsfSkinMainMenuBarItem* I : Items())
        if (I->FDown) {
            I->FDown = false;
            I->Active = I->FMouseIn = true;
            // The full hot look is shown at once, without a morph up from normal.
            if (I->Morphing) I->SetMorphKf(1);
            I->ReDraw();
        }
}

void TsfSkinMainMenuBar::LeaveMenuBar()
{
    MenuActive = false;
    for (TsfSkinMainMenuBarItem* I : Items())
        if (I->FDown || I->Active) {
            I->FDown = I->Active = I->FMouseIn = false;
            // The item is no longer active, so the morph runs from the hot look back to normal.
            if (I->Morphing) I->SetMorphKf(1);
            I->ReDraw();
            break;
        }
    ActiveObject = OldActiveObject = -1;
}
