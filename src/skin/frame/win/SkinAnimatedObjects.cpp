/*
 * Draws four kinds of skin object on a form's frame and, for three of them, turns mouse events
 * into animation, menus and commands. The constructors copy what they need from the skin's data
 * record; afterwards flags such as Active, FMouseIn and FDown choose the look that Draw shows. An
 * animation advances by an event setting its direction and starting the host's timer, whose ticks
 * reach ChangeFrame. Main-menu items also depend on their neighbours: placing one reads the
 * rectangle of the item before it, and opening one by moving the mouse first releases the item
 * that is down.
 */
#include "skin/frame/win/SkinAnimatedObjects.h"

#include <algorithm>

#include "skin/model/SFUtils.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/win/SFUtils_Win.h"

// ---------------------------------------------------------------------------
// Animation

TsfSkinAnimateObject::TsfSkinAnimateObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfActiveSkinObject(AParent, AData)
{
    Kind = TsfFrameObjectKind::Animate;
    // Keeps the ordinary hint, because MouseEnter overwrites Hint with RestoreHint while the
    // command means restore, and must be able to put this one back.
    FTempHint = Hint;
    const auto* D = dynamic_cast<const TsfDataSkinAnimate*>(AData);
    // Data of another type leaves the header's defaults in place: no frames, no button behaviour.
    if (!D) return;
    CountFrames = D->CountFrames;
    Cycle = D->Cycle;
    ButtonStyle = D->ButtonStyle;
    // The interval is held at 25 ms or more, the period of the timer that calls ChangeFrame: a
    // skin asking for 10 gets 25, one asking for 100 keeps 100.
    TimerInterval = std::max(D->TimerInterval, 25);
    Command = D->Command;
    DownSkinRect = D->DownSkinRect;
    RestoreRect = D->RestoreRect;
    RestoreActiveRect = D->RestoreActiveRect;
    RestoreDownRect = D->RestoreDownRect;
    RestoreInActiveRect = D->RestoreInActiveRect;
    RestoreHint = D->RestoreHint;
}

bool TsfSkinAnimateObject::MeansRestore() const { return Parent->SysMenu().CaptionCommandMeansRestore(Command); }

void TsfSkinAnimateObject::SetFrame(Integer Value)
{
    AnimateSetFrame(FAnim, Value, CountFrames);
    Parent->Painter().DrawSkinObject(this);
}

void TsfSkinAnimateObject::ChangeFrame()
{
    // Active lives in the base object while the stepping helper works on FAnim, so the flag is
    // copied in before the step and out again after it. Without the second copy a change the
    // helper makes to it would be lost.
    FAnim.Active = Active;
    const bool Changed = AnimateChangeFrame(FAnim, TimerInterval, CountFrames, Cycle);
    Active = FAnim.Active;
    if (Changed) Parent->Painter().DrawSkinObject(this);
}

void TsfSkinAnimateObject::Start()
{
    AnimateStart(FAnim);
    Active = true;
    Parent->Objects().StartAnimateTimer();
}

void TsfSkinAnimateObject::Stop()
{
    SetFrame(1);
    Active = false;
    FAnim.Inc = 25;
}

void TsfSkinAnimateObject::MenuClosed()
{
    // Ends the state OpenAnimateMenu began. While FMenuTracking is set, MouseEnter and MouseLeave
    // skip their glow and events and MouseUp runs no command, so a menu that closes without this
    // call would leave the object deaf to clicks.
    Active = true;
    FAnim.Frame = CountFrames;
    FDown = FMenuTracking = FAnim.Increment = false;
    Parent->Objects().StartAnimateTimer();
}

void TsfSkinAnimateObject::Draw(TCanvas* Cnvs, bool)
{
    if (!SkinLoaded()) return;
    TRect Normal = SkinRect, Strip = ActiveSkinRect, Down = DownSkinRect, InActive = InActiveSkinRect;
    // The restore look replaces the four rectangles together. A skin that gives RestoreRect but
    // leaves RestoreDownRect empty therefore has no pressed picture in this state, and the frame
    // strip is drawn instead.
    if (MeansRestore() && !IsNullRect(RestoreRect)) {
        Normal = RestoreRect;
        Strip = RestoreActiveRect;
        Down = RestoreDownRect;
        InActive = RestoreInActiveRect;
    }
    auto FrameLook = [&](Integer F) { return AnimateFrameRect({Strip.Left, Strip.Top}, Normal.Width(), Normal.Height(), F); };
    TRect Look;
    // The order of the tests decides which look wins. An open menu keeps the pressed picture or
    // the last frame even when the form has become inactive; after that the inactive picture beats
    // a press, and a press shows just while the mouse is over the object.
    if (FMenuTracking) {
        if (!IsNullRect(Down)) {
            Look = Down;
        } else {
            FAnim.Frame = CountFrames;
            Look = FrameLook(CountFrames);
        }
    } else if (!Parent->GetFormActive() && !IsNullRect(InActive)) {
        Look = InActive;
    } else if (FDown && FMouseIn && !IsNullRect(Down)) {
        Look = Down;
    } else {
        Look = FrameLook(FAnim.Frame);
    }
    CopyLook(Cnvs, ActivePicture, Look);
}

void TsfSkinAnimateObject::ShowLayer()
{
    // Its glow stays at the form's frame even while a full layered border carries the caption.
    ShowGlowOn(HasMenu() ? Parent->Menus().MenuLayerManager() : Parent->LayerManager(), false);
}

void TsfSkinAnimateObject::HideLayer() { HideGlowOn(HasMenu() ? Parent->Menus().MenuLayerManager() : Parent->LayerManager()); }

void TsfSkinAnimateObject::MouseEnter()
{
    if (ButtonStyle && Command != cmDefault) Hint = MeansRestore() && !RestoreHint.empty() ? RestoreHint : FTempHint;
    FMouseIn = true;
    // During menu tracking the hint and FMouseIn are still brought up to date, but the glow, the
    // timer and the enter event are skipped.
    if (FMenuTracking) return;
    if (ButtonStyle) {
        Active = true;
        if (FDown && !IsNullRect(DownSkinRect)) {
            Parent->Painter().DrawSkinObject(this);
        } else {
            FAnim.Increment = true;
            Parent->Objects().StartAnimateTimer();
        }
    }
    Parent->Objects().DoMouseEnterEvent(IDName);
    if (ButtonStyle) ShowLayer();
}

void TsfSkinAnimateObject::MouseLeave()
{
    const bool WasIn = FMouseIn;
    FMouseIn = false;
    // A leave without an earlier enter is dropped, so the event handler does not hear of it.
    // FMouseIn has been cleared by now in either case, which is how MouseUp tells a release
    // outside from a click.
    if (FMenuTracking || !WasIn) return;
    if (ButtonStyle) {
        Active = true;
        FAnim.Increment = false;
        Parent->Objects().StartAnimateTimer();
    }
    Parent->Objects().DoMouseLeaveEvent(IDName);
    if (ButtonStyle) HideLayer();
}

void TsfSkinAnimateObject::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    TsfActiveSkinObject::MouseDown(X, Y, Button);
    if (Button != mbLeft) return;
    // FDown is set just for objects with a pressed picture. The others keep their frame animation
    // through the press and still run their command in MouseUp.
    if (!IsNullRect(DownSkinRect)) {
        FAnim.Frame = CountFrames;
        FDown = true;
        Parent->Painter().DrawSkinObject(this);
    }
    // The system menu opens on the press.
    if (Command == cmSysMenu && ButtonStyle && FMouseIn) ExecuteCommand();
}

void TsfSkinAnimateObject::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    TsfActiveSkinObject::MouseUp(X, Y, Button);
    if (FMenuTracking || Button != mbLeft) return;
    if (!IsNullRect(DownSkinRect)) {
        FDown = false;
        Parent->Painter().DrawSkinObject(this);
        Parent->Objects().StartAnimateTimer();
    }
    // The command runs on a release over the object, so moving off before letting go cancels it.
    // cmSysMenu is left out because MouseDown has already run it; running it here too would open
    // the menu a second time.
    if (FMouseIn && ButtonStyle && Command != cmSysMenu) ExecuteCommand();
}

void TsfSkinAnimateObject::DblClick()
{
    if (Command == cmSysMenu) Parent->Form()->Close();
}

void TsfSkinAnimateObject::ExecuteCommand()
{
    // Maximising and minimising leave the glow alone here.
    if (Parent->SysMenu().RunCaptionCommand(Command, nullptr)) return;
    // The system menu is rebuilt for the window state at every opening.
    if (Command == cmSysMenu) MenuItem = Parent->SysMenu().GetSysMenuItems();
    // Reached when RunCaptionCommand did not take the command. MenuItem is then either the fresh
    // system menu or the one assigned to the object, and a null one leaves the click without a
    // menu.
    if (MenuItem) OpenAnimateMenu();
}

void TsfSkinAnimateObject::OpenAnimateMenu()
{
    // An item without sub-items has to leave before FMenuTracking is set: no menu would open, so
    // no closing would clear the flag again.
    if (!HasMenu()) return;
    FMenuTracking = true;
    PopupItemMenu(MenuItem, FPopupUp);
}

// ---------------------------------------------------------------------------
// Label

TsfSkinLabelObject::TsfSkinLabelObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfActiveSkinObject(AParent, AData)
{
    const auto* D = dynamic_cast<const TsfDataSkinLabel*>(AData);
    if (!D) return;
    FTextValue = D->TextValue;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    ActiveFontColor = D->ActiveFontColor;
    Alignment = D->Alignment;
}

void TsfSkinLabelObject::SetTextValue(const String& AValue, bool AUpDate)
{
    FTextValue = AValue;
    if (AUpDate) Parent->Painter().DrawSkinObject(this);
}

void TsfSkinLabelObject::MakeLabelImage(TsfBitmap& B, bool ActiveBackground, TColor Colour)
{
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    B.SetSize(W, H);
    const TsfBitmap* NormalPic = SkinRectInAPicture ? ActivePicture : Picture;
    if (ActiveBackground) CopySkinPart(B.DC(), {0, 0, W, H}, ActivePicture, ActiveSkinRect);
    else CopySkinPart(B.DC(), {0, 0, W, H}, NormalPic, SkinRect);
    TCanvas* C = B.Canvas();
    C->Font()->SetName(FontName);
    C->Font()->SetStyle(FontStyle);
    C->Font()->SetHeight(FontHeight);
    C->Font()->SetColor(Colour);
    if (SD && SD->ResourceStrData()) C->Font()->SetCharset(SD->ResourceStrData()->CharSet());
    // The clear brush lets the skin background show between the letters; the solid style is put
    // back once the text is drawn.
    C->Brush()->SetStyle(bsClear);
    // The text is measured with the font set above, so name, style, height and charset must be in
    // place before TextWidth and TextHeight are asked, or the alignment would be worked out for
    // another font.
    const TPoint P = LabelTextPos({0, 0, W, H}, Alignment, C->TextWidth(FTextValue), C->TextHeight(FTextValue));
    C->TextRect({0, 0, W, H}, P.X, P.Y, FTextValue);
    C->Brush()->SetStyle(bsSolid);
}

void TsfSkinLabelObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    if (!SkinLoaded() || ObjectRect.Width() <= 0 || ObjectRect.Height() <= 0) return;
    const bool HasActiveBackground = !IsNullRect(ActiveSkinRect);
    TsfBitmap B;
    // A running morph needs both looks at once. The hot one falls back to the normal background
    // when the skin has no active rectangle, so that the text colour alone changes.
    if (MorphInProgress()) {
        TsfBitmap Hot;
        MakeLabelImage(B, false, FontColor);
        MakeLabelImage(Hot, HasActiveBackground, ActiveFontColor);
        DrawMorphOf(Cnvs, B, Hot);
        return;
    }
    if (!Active) {
        MakeLabelImage(B, false, FontColor);
    } else if (HasActiveBackground) {
        MakeLabelImage(B, true, ActiveFontColor);
    } else {
        // The hot look would be the same picture: the drawing on the screen stays.
        // A full painting still needs the text.
        if (FontColor == ActiveFontColor && UpDate) return;
        MakeLabelImage(B, false, ActiveFontColor);
    }
    B.Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
}

void TsfSkinLabelObject::MouseEnter()
{
    FMouseIn = Active = true;
    // Without an active background and with equal font colours, entering changes nothing visible,
    // so no redraw is asked for. The enter event is still raised.
    if (!IsNullRect(ActiveSkinRect) || FontColor != ActiveFontColor) Redraw();
    Parent->Objects().DoMouseEnterEvent(IDName);
}

void TsfSkinLabelObject::MouseLeave()
{
    FMouseIn = Active = false;
    if (!IsNullRect(ActiveSkinRect) || FontColor != ActiveFontColor) Redraw();
    Parent->Objects().DoMouseLeaveEvent(IDName);
}

// ---------------------------------------------------------------------------
// Bit label

TsfSkinBitLabelObject::TsfSkinBitLabelObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfActiveSkinObject(AParent, AData)
{
    const auto* D = dynamic_cast<const TsfDataSkinBitLabel*>(AData);
    if (!D) return;
    FTextValue = D->TextValue;
    SymbolWidth = D->SymbolWidth;
    SymbolHeight = D->SymbolHeight;
    for (Integer i = 0; i < D->Symbols.Count(); ++i) Symbols.push_back(D->Symbols.Strings(i));
    Transparent = D->Transparent;
    TransparentColor = D->TransparentColor;
}

void TsfSkinBitLabelObject::SetTextValue(const String& AValue, bool AUpDate)
{
    FTextValue = AValue;
    if (AUpDate) Parent->Painter().DrawSkinObject(this);
}

void TsfSkinBitLabelObject::Draw(TCanvas* Cnvs, bool)
{
    if (!SkinLoaded()) return;
    const Integer W = SkinRect.Width(), H = SkinRect.Height();
    if (W <= 0 || H <= 0) return;
    const TsfBitmap* NormalPic = SkinRectInAPicture ? ActivePicture : Picture;
    TsfBitmap B;
    B.SetSize(W, H);
    CopySkinPart(B.DC(), {0, 0, W, H}, NormalPic, SkinRect);
    // For this object ActiveSkinRect is no hot look: its top-left corner is the origin of the
    // symbol sheet in the active picture. Each cell pairs a symbol's rectangle there with an x
    // position in the label, and the symbols are laid over the background copied above.
    for (const TsfBitLabelCell& Cell :
         BitLabelCells(FTextValue, Symbols, {ActiveSkinRect.Left, ActiveSkinRect.Top}, SymbolWidth, SymbolHeight, W))
        CopySkinPart(B.DC(), {Cell.DestX, 0, Cell.DestX + Cell.Source.Width(), Cell.Source.Height()}, ActivePicture,
                     Cell.Source);
    if (!Transparent) {
        B.Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
        return;
    }
    // The cells' key colour shows the frame picture behind the label.
    TsfBitmap Back;
    Back.SetSize(W, H);
    CopySkinPart(Back.DC(), {0, 0, W, H}, Parent->Objects().ObjectPicture(false), SkinRect);
    // GDI may still hold batched drawing calls. They have to be finished before the pixels are
    // read and written directly below.
    GdiFlush();
    const Cardinal K = static_cast<Cardinal>(TransparentColor);
    // A TColor has red in its low byte and the bitmap's pixels have blue there, so the outer bytes
    // change places: 0x0080FF (red FF, green 80, blue 0) becomes 0xFF8000.
    const TsfColor Key = ((K & 0xFF) << 16) | (K & 0xFF00) | ((K >> 16) & 0xFF);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            const TsfColor P = B.GetPixel(x, y);
            // The top byte is masked off, so a pixel's alpha has no say in whether it counts as
            // the key colour. Pixels that differ from the key replace the frame picture in Back.
            if ((P & 0xFFFFFF) != Key) Back.SetPixel(x, y, P);
        }
    Back.Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
}

// ---------------------------------------------------------------------------
// Caption main-menu item

TsfSkinMainMenuItem::TsfSkinMainMenuItem(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData, TMenuItem* AMenuItem)
    : TsfActiveSkinObject(AParent, AData), MenuItem(AMenuItem)
{
    Kind = TsfFrameObjectKind::MainMenuItem;
    if (const auto* D = dynamic_cast<const TsfDataSkinMainMenuItem*>(AData)) {
        FontName = D->FontName;
        FontHeight = D->FontHeight;
        FontStyle = D->FontStyle;
        UnEnabledFontColor = D->UnEnabledFontColor;
        FontColor = D->FontColor;
        ActiveFontColor = D->ActiveFontColor;
        DownFontColor = D->DownFontColor;
        TextRct = D->TextRct;
        DownRect = D->DownRect;
        LO = D->ItemLO;
        RO = D->ItemRO;
    }
    // A missing pressed picture is replaced by the active one, and failing that by the normal one,
    // so MakeItemImage has a source when the item is down. A morph needs two looks, so it is
    // switched off when there is no active one.
    if (IsNullRect(DownRect)) DownRect = IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    if (IsNullRect(ActiveSkinRect)) Morphing = false;
    if (MenuItem) {
        IDName = MenuItem->Name();
        Enabled = MenuItem->Enabled();
    }
    // Must follow the reading of Enabled from the menu item, because Fit takes its starting values
    // from it.
    Fit = {Enabled, Enabled, true};
}

void TsfSkinMainMenuItem::SetItemFont(TCanvas* C) const
{
    C->Font()->SetName(FontName);
    C->Font()->SetHeight(FontHeight);
    C->Font()->SetStyle(FontStyle);
    if (SD && SD->ResourceStrData()) C->Font()->SetCharset(SD->ResourceStrData()->CharSet());
}

Integer TsfSkinMainMenuItem::CaptionWidth()
{
    if (!MenuItem) return 0;
    TsfBitmap B;
    // One pixel is enough, since the bitmap just provides a canvas to measure on: with DT_CALCRECT
    // the text call sizes R and draws nothing.
    B.SetSize(1, 1);
    SetItemFont(B.Canvas());
    TRect R{0, 0, 0, 0};
    DrawWideText(B.Canvas(), MenuItem->Caption(), R, DT_CALCRECT | DT_SINGLELINE);
    return R.Width();
}

void TsfSkinMainMenuItem::CalcItemRect()
{
    const TRect& Area = Parent->Geometry().NewMainMenuRect;
    // Takes the right edge of the nearest main-menu item before this one in the object list; the
    // first item starts from 0. Items must therefore be placed in list order, or one would line up
    // with its neighbour's outdated edge.
    Integer PreviousRight = 0;
    for (const auto& O : Parent->Objects().FrameObjects()) {
        if (O.get() == this) break;
        if (O->Kind == TsfFrameObjectKind::MainMenuItem) PreviousRight = O->ObjectRect.Right;
    }
    const Integer Left = MainMenuItemLeft(PreviousRight, Area);
    const Integer W = MainMenuItemWidth(SkinRect.Width(), TextRct.Width(), CaptionWidth());
    ObjectRect = {Left, Area.Top, Left + W, Area.Top + SkinRect.Height()};
    Fit.Enabled = Enabled;
    // Ending exactly on the area's edge still fits: with Area.Right 300 a right edge of 300 passes
    // and 301 does not. Enabled and Visible are then taken from Fit, so a drawing can change them.
    MainMenuItemFitTo(Fit, ObjectRect.Right <= Area.Right);
    Enabled = Fit.Enabled;
    Visible = Fit.Visible;
}

void TsfSkinMainMenuItem::MakeItemImage(TsfBitmap& B, const TRect& R, bool AActive)
{
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    B.SetSize(W, H);
    // The source and target of a span have the same width and height, so the picture is built up
    // to the item's width out of unscaled pieces.
    for (const TsfColumnSpan& S : StretchWithFixedEnds(R.Width(), W, LO, RO))
        CopySkinPart(B.DC(), {S.DestX, 0, S.DestX + S.Width, H}, ActivePicture,
                     {R.Left + S.SourceX, R.Top, R.Left + S.SourceX + S.Width, R.Top + H});
    if (!MenuItem) return;
    TCanvas* C = B.Canvas();
    SetItemFont(C);
    // Down wins over hot. For the rest the menu item's own enabled state is asked and not the
    // object's Enabled, which CalcItemRect may have changed.
    C->Font()->SetColor(FDown               ? DownFontColor
                        : AActive           ? ActiveFontColor
                        : MenuItem->Enabled() ? FontColor
                                              : UnEnabledFontColor);
    C->Brush()->SetStyle(bsClear);
    const String Text = MenuItem->Caption();
    TRect Measured{0, 0, 0, 0};
    DrawWideText(C, Text, Measured, DT_CALCRECT | DT_SINGLELINE);
    TRect TR{TextRct.Left, TextRct.Top, TextRct.Left + Measured.Width() + 2, TextRct.Bottom};
    DrawWideText(C, Text, TR, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    C->Brush()->SetStyle(bsSolid);
}

void TsfSkinMainMenuItem::Draw(TCanvas* Cnvs, bool UpDate)
{
    if (IsNullRect(SkinRect) || IsNullRect(TextRct) || !ActivePicture) return;
    // Placed again at each drawing, because the menu area or the items before this one may have
    // changed. The result also decides whether the item is visible at all.
    CalcItemRect();
    if (!Visible) return;
    const TRect& Cl = Parent->Geometry().NewClRect;
    // A full painting of an item below the client area goes into the bottom strip.
    const bool IntoBottom = Parent->SupportNCArea() && !UpDate && ObjectRect.Top >= Cl.Bottom;
    // ObjectRect is moved into the strip's coordinates for the drawing and has to be put back on
    // both ways out below, or the item would keep the shifted place. With Cl.Bottom at 400, an
    // item at Top 405 is drawn at 5.
    TempObjectRect = ObjectRect;
    if (IntoBottom) {
        ObjectRect.Top -= Cl.Bottom;
        ObjectRect.Bottom -= Cl.Bottom;
    }
    TsfBitmap B;
    if (FDown) {
        MakeItemImage(B, DownRect, true);
    } else if (MorphInProgress()) {
        TsfBitmap Hot;
        MakeItemImage(B, SkinRect, false);
        MakeItemImage(Hot, ActiveSkinRect, true);
        DrawMorphOf(Cnvs, B, Hot);
        ObjectRect = TempObjectRect;
        return;
    } else if (Active) {
        MakeItemImage(B, IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect, true);
    } else {
        MakeItemImage(B, SkinRect, false);
    }
    B.Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
    ObjectRect = TempObjectRect;
}

void TsfSkinMainMenuItem::SetItemDown(bool Value)
{
    // FDown is set first because the drawing takes the pressed look from it, and the item is drawn
    // pressed before its menu opens.
    FDown = Value;
    if (Value) {
        Parent->Painter().DrawSkinObject(this);
        OpenItemMenu();
        Parent->Menus().MainMenuEntered();
        return;
    }
    Active = false;
    if (EnableMorphing()) SetMorphKf(1);
    Redraw();
}

void TsfSkinMainMenuItem::OpenItemMenu()
{
    // Also for an item without sub-items: the engine closes the menu of the
    // item left before it shows nothing for this one.
    Parent->Menus().SkinMenuOpen();
    // A separate menu skin wins for the menu's look, but the direction it opens in still comes
    // from the form's own skin.
    TsfSkinData* Skin = Parent->MenusSkinData() ? Parent->MenusSkinData() : Parent->SkinData();
    const bool Up = Parent->SkinData() && Parent->SkinData()->MainMenuPopupUp;
    Parent->Menus().SkinMenu()->Popup(nullptr, Skin, 0, ScreenRect(false), MenuItem, Up, false);
}

bool TsfSkinMainMenuItem::ReleaseOtherDownItem()
{
    for (const auto& O : Parent->Objects().FrameObjects()) {
        auto* I = dynamic_cast<TsfSkinMainMenuItem*>(O.get());
        if (I && I != this && I->FDown) {
            I->SetItemDown(false);
            return true;
        }
    }
    return false;
}

void TsfSkinMainMenuItem::LeaveOtherHotItem()
{
    for (const auto& O : Parent->Objects().FrameObjects()) {
        auto* I = dynamic_cast<TsfSkinMainMenuItem*>(O.get());
        if (I && I != this && I->Active) {
            I->MouseLeave();
            return;
        }
    }
}

void TsfSkinMainMenuItem::MouseEnter()
{
    // A neighbour that was down means a menu is open, so this item goes down without a click.
    // Otherwise it just turns hot, after the item that was hot before has been told to leave.
    if (ReleaseOtherDownItem()) {
        // The open menu follows the mouse from item to item.
        Active = FMouseIn = true;
        if (EnableMorphing()) SetMorphKf(1);
        SetItemDown(true);
        return;
    }
    LeaveOtherHotItem();
    Active = FMouseIn = true;
    Redraw();
}

void TsfSkinMainMenuItem::MouseLeave()
{
    Active = FMouseIn = false;
    if (EnableMorphing() && FDown) SetMorphKf(0);
    Redraw();
    Parent->Objects().DoMouseLeaveEvent(IDName);
}

void TsfSkinMainMenuItem::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    if (!Enabled) return;
    if (Button == mbLeft) {
        // An item with sub-items opens on the press. One without acts as a command at once: it is
        // released if down, the menus are told of the choice, and the command goes out through the
        // menu that holds the item; without such a menu nothing is dispatched.
        if (HasSubItems()) {
            SetItemDown(true);
        } else if (MenuItem) {
            if (FDown) SetItemDown(false);
            Parent->Menus().MenuItemChosen();
            if (TMenu* M = MenuItem->GetParentMenu()) M->DispatchCommand(MenuItem->Command());
        }
    }
    TsfActiveSkinObject::MouseDown(X, Y, Button);
}
