/*
 * Draws the parts of a skinned window frame (plain hot areas, buttons, caption buttons, the
 * caption) and turns mouse input into looks, glow windows, menus, commands and application events.
 * A constructor copies the skin data into the object, so later drawing works from its own
 * rectangles and from pictures owned by the skin. Mouse methods change the shared state Active,
 * FMouseIn and FDown first and then ask for a repaint, because Draw picks the look from that
 * state. A repaint goes either straight to the host's painter or, when morphing is enabled, to the
 * morph timer, with FMorphKf as the blend position between normal (0) and hot (1). Derived classes
 * handle their special looks first and hand the rest to the Draw of their base.
 */
#include "skin/frame/win/SkinObjects.h"

#include "skin/frame/win/SkinQuickButtons.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/SFUtils.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFGlowText_Win.h"
#include "skin/model/win/SFLayerManager.h"
#include "skin/model/win/SFUtils_Win.h"

// Copies part R of the picture into D, unscaled when the sizes match and stretched otherwise. A
// missing DC, a missing picture or an empty rectangle on either side makes it a silent no-op, so
// callers may pass looks the skin doesn't define.
void CopySkinPart(HDC DC, const TRect& D, const TsfBitmap* P, const TRect& R)
{
    if (!DC || !P || !P->DC() || IsNullRect(R) || IsNullRect(D)) return;
    // Batched GDI calls of this thread have to finish before the pixels of the source are read.
    GdiFlush();
    if (D.Width() == R.Width() && D.Height() == R.Height()) {
        BitBlt(DC, D.Left, D.Top, D.Width(), D.Height(), P->DC(), R.Left, R.Top, SRCCOPY);
        return;
    }
    // COLORONCOLOR drops or repeats pixels instead of averaging them, so no colours appear that
    // the skin picture doesn't contain.
    SetStretchBltMode(DC, COLORONCOLOR);
    StretchBlt(DC, D.Left, D.Top, D.Width(), D.Height(), P->DC(), R.Left, R.Top, R.Width(), R.Height(), SRCCOPY);
}

// ---------------------------------------------------------------------------
// Base

TsfActiveSkinObject::TsfActiveSkinObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData) : Parent(AParent)
{
    SD = AParent ? AParent->SkinData() : nullptr;
    if (!AData) return;
    IDName = AData->IDName;
    Hint = AData->Hint;
    SkinRectInAPicture = AData->SkinRectInAPicture;
    SkinRect = AData->SkinRect;
    ActiveSkinRect = AData->ActiveSkinRect;
    InActiveSkinRect = AData->InActiveSkinRect;
    Morphing = AData->Morphing;
    MorphKind = AData->MorphKind;
    CursorIndex = AData->CursorIndex;
    RollUp = AData->RollUp;
    GlowLayerPictureIndex = AData->GlowLayerPictureIndex;
    GlowLayerMaskPictureIndex = AData->GlowLayerMaskPictureIndex;
    GlowLayerOffsetX = AData->GlowLayerOffsetX;
    GlowLayerOffsetY = AData->GlowLayerOffsetY;
    GlowLayerAlphaBlendValue = AData->GlowLayerAlphaBlendValue;
    if (SD) {
        // ActiveBitmap answers null for an index outside the picture list.
        ActivePicture = SD->ActiveBitmap(AData->ActivePictureIndex);
        ActiveMaskPicture = SD->ActiveBitmap(AData->ActiveMaskPictureIndex);
    }
    // Without an active picture there is no hot look.
    if (!ActivePicture) ActiveSkinRect = {};
    // The object starts at its place in the skin, where CopyLook copies 1:1. Once ObjectRect gets
    // another size, the same call stretches.
    ObjectRect = SkinRect;
    Picture = AParent->Objects().ObjectPicture(RollUp);
}

bool TsfActiveSkinObject::SkinLoaded() const { return SD && !SD->Empty; }

void TsfActiveSkinObject::SetMorphKf(double Value) { FMorphKf = Value < 0 ? 0 : Value > 1 ? 1 : Value; }

// X and Y are pixel positions in the mask picture itself. Without a mask the whole object reacts
// to the mouse.
bool TsfActiveSkinObject::InMask(Integer X, Integer Y)
{
    if (!SkinLoaded() || !ActiveMaskPicture) return true;
    const TsfBitmap* M = ActiveMaskPicture;
    // The mask's far edges count (the point test of the skin format); outside them nothing.
    if (X < 0 || Y < 0 || X > M->Width() || Y > M->Height()) return false;
    if (X >= M->Width() || Y >= M->Height()) return false;
    // Black mask pixels belong to the object. The AND drops the top byte, so a pixel value of
    // 0xFF000000 still counts as black.
    return (M->GetPixel(X, Y) & 0xFFFFFF) == 0;
}

// Morphing needs a hot look to blend to, the skin's effects switched on, and a layered border that
// isn't in full use. The result can change at run time, so callers ask again each time instead of
// storing it.
bool TsfActiveSkinObject::EnableMorphing()
{
    return Morphing && SD && !IsNullRect(ActiveSkinRect) && SD->EnableSkinEffects &&
           !Parent->LayerBorder().IsFullUsed();
}

bool TsfActiveSkinObject::CanMorphing() { return SkinObjectMorphDue(FMorphKf, Active); }

// Takes one step towards the look that Active calls for and paints it at once. FMorphKf has to
// move first, since Draw reads it.
void TsfActiveSkinObject::DoMorphing()
{
    FMorphKf = SkinObjectMorphStepped(FMorphKf, Active);
    Parent->Painter().DrawSkinObject(this);
}

// With morphing enabled this paints nothing itself, it just starts the timer. Code that needs the
// new look on screen immediately calls DrawSkinObject directly, as SetDown does.
void TsfActiveSkinObject::Redraw()
{
    if (EnableMorphing()) Parent->Objects().StartMorphTimer();
    else Parent->Painter().DrawSkinObject(this);
}

bool TsfActiveSkinObject::MorphInProgress() { return EnableMorphing() && !SkinObjectMorphSettled(FMorphKf, Active); }

void TsfActiveSkinObject::CopyLook(TCanvas* Cnvs, const TsfBitmap* P, const TRect& R) const
{
    CopySkinPart(Cnvs->Handle(), ObjectRect, P, R);
}

// Brings both looks to the size of ObjectRect first, because the blend needs two bitmaps of equal
// size. The hot one is always taken from ActivePicture, while the caller chooses the source of the
// normal one.
void TsfActiveSkinObject::DrawMorph(TCanvas* Cnvs, const TsfBitmap* NormalPic, const TRect& NormalRect,
                                    const TRect& HotRect) const
{
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    if (W <= 0 || H <= 0) return;
    TsfBitmap Normal, Hot;
    Normal.SetSize(W, H);
    Hot.SetSize(W, H);
    CopySkinPart(Normal.DC(), {0, 0, W, H}, NormalPic, NormalRect);
    CopySkinPart(Hot.DC(), {0, 0, W, H}, ActivePicture, HotRect);
    DrawMorphOf(Cnvs, Normal, Hot);
}

void TsfActiveSkinObject::DrawMorphOf(TCanvas* Cnvs, TsfBitmap& Normal, TsfBitmap& Hot) const
{
    // The effect bitmaps work on the pixels directly, so GDI drawing into Normal and Hot has to be
    // complete by then.
    GdiFlush();
    auto From = TsfEffectBmp::CreateFromhWnd(Normal.Handle());
    auto To = TsfEffectBmp::CreateFromhWnd(Hot.Handle());
    if (!From || !To) return;
    // Changes From in place, which means the Normal bitmap of the caller is used up by the blend.
    // If either wrapper could not be made, nothing is drawn.
    From->MorphBy(MorphKind, To.get(), FMorphKf);
    From->Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
}

// The first look that applies wins: inactive form, running morph, hot, normal. The inactive look
// comes before the morph, so an object that has one shows no blend while its form is inactive.
void TsfActiveSkinObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    if (!SkinLoaded()) return;
    if (Enabled && !Parent->GetFormActive() && !IsNullRect(InActiveSkinRect)) {
        CopyLook(Cnvs, ActivePicture, InActiveSkinRect);
        return;
    }
    // The normal look lies either in the active picture or in the frame picture chosen by RollUp.
    // SkinRect is read in whichever of the two applies.
    const TsfBitmap* NormalPic = SkinRectInAPicture ? ActivePicture : Picture;
    if (MorphInProgress()) {
        DrawMorph(Cnvs, NormalPic, SkinRect, ActiveSkinRect);
        return;
    }
    if (Active && !IsNullRect(ActiveSkinRect)) {
        CopyLook(Cnvs, ActivePicture, ActiveSkinRect);
        return;
    }
    // During a full painting the frame picture already shows the normal look.
    if (!UpDate && !SkinRectInAPicture) return;
    CopyLook(Cnvs, NormalPic, SkinRect);
}

// Moves ObjectRect from frame coordinates to the screen by finding the screen position of the
// frame's top left corner. The source of that corner depends on the kind of window, and a form
// without a handle falls back to its Left and Top.
TRect TsfActiveSkinObject::ScreenRect(bool OnLayerBorder) const
{
    TPoint P{0, 0};
    TCustomForm* F = Parent->Form();
    const TWinControl* Top = OnLayerBorder ? Parent->LayerBorder().FullTopWindow() : nullptr;
    if (Top && Top->HandleAllocated()) {
        // The full layered border carries the frame objects on its top window.
        P = {Top->Left(), Top->Top()};
    } else if (F->FormStyle() == fsMDIChild && F->HandleAllocated()) {
        const TRect& Cl = Parent->Geometry().NewClRect;
        const bool Skin = Parent->SkinSupport();
        // The frame corner lies up and left of the client area, hence the negative client point.
        // Without skin support and with a caption height of 20 it is (-3, -23), which
        // ClientToScreen then turns into screen coordinates.
        POINT Q{Skin ? -Cl.Left : -3, Skin ? -Cl.Top : -(Parent->GetDefCaptionHeight() + 3)};
        ClientToScreen(F->Handle(), &Q);
        P = {Q.x, Q.y};
    } else if (F->HandleAllocated()) {
        RECT W{};
        GetWindowRect(F->Handle(), &W);
        P = {W.left, W.top};
    } else {
        P = {F->Left(), F->Top()};
    }
    return {ObjectRect.Left + P.X, ObjectRect.Top + P.Y, ObjectRect.Right + P.X, ObjectRect.Bottom + P.Y};
}

void TsfActiveSkinObject::PopupItemMenu(TMenuItem* Item, bool Up)
{
    // The glow may be showing on either layer manager, so both are hidden before the virtual
    // ShowLayer puts it back on the one that fits this object.
    if (Parent->LayerManager()->IsVisible()) Parent->LayerManager()->Hide();
    if (Parent->Menus().MenuLayerManager()->IsVisible()) Parent->Menus().MenuLayerManager()->Hide();
    if (FMouseIn) ShowLayer();
    const TRect R = ScreenRect();
    // An item that belongs to a skin popup menu is opened by that menu. Other items go through the
    // host's own skin menu, using the menu skin if one is set and the form's skin otherwise.
    if (auto* P = dynamic_cast<TsfSkinPopupMenu*>(Item->GetParentMenu())) {
        P->PopupFromRect(R, Up);
        return;
    }
    TsfSkinData* Skin = Parent->MenusSkinData() ? Parent->MenusSkinData() : Parent->SkinData();
    Parent->Menus().SkinMenuOpen();
    Parent->Menus().SkinMenu()->Popup(nullptr, Skin, 0, R, Item, Up, false);
}

// Places the glow picture around the object in the layer window of M. A picture index of -1 means
// the object has no glow, and the skin can switch off glow frames as a whole.
void TsfActiveSkinObject::ShowGlowOn(TsfLayerManager* M, bool OnLayerBorder)
{
    if (!M || !SkinLoaded() || GlowLayerPictureIndex == -1 || !IsWindows2000OrLater() ||
        !SD->ShowCaptionButtonGlowFrames)
        return;
    const TsfBitmap* G = SD->ActiveBitmap(GlowLayerPictureIndex);
    if (!G || !G->DC()) return;
    auto ToBitmap = [](const TsfBitmap* S, TBitmap& Out) {
        Out.SetPixelFormat(pf32bit);
        Out.SetSize(S->Width(), S->Height());
        GdiFlush();
        BitBlt(Out.Canvas()->Handle(), 0, 0, S->Width(), S->Height(), S->DC(), 0, 0, SRCCOPY);
    };
    // Both bitmaps are destroyed when this method returns, so Show may use the pointers only
    // during the call. Mask stays empty when the skin has no mask picture, and Show then gets
    // null.
    TBitmap Image, Mask;
    ToBitmap(G, Image);
    const TsfBitmap* GM = SD->ActiveBitmap(GlowLayerMaskPictureIndex);
    if (GM && GM->DC()) ToBitmap(GM, Mask);
    const TRect R = ScreenRect(OnLayerBorder);
    // The offsets say how far the glow reaches beyond the object to the left and top: with the
    // object at 100 and an offset of 8 the layer starts at 92.
    M->Show(R.Left - GlowLayerOffsetX, R.Top - GlowLayerOffsetY, &Image, Mask.Empty() ? nullptr : &Mask,
            GlowLayerAlphaBlendValue);
}

void TsfActiveSkinObject::HideGlowOn(TsfLayerManager* M)
{
    if (!M || !SkinLoaded() || GlowLayerPictureIndex == -1 || !IsWindows2000OrLater() ||
        !SD->ShowCaptionButtonGlowFrames)
        return;
    M->Hide();
}

void TsfActiveSkinObject::ShowLayer() { ShowGlowOn(Parent->LayerManager()); }

void TsfActiveSkinObject::HideLayer() { HideGlowOn(Parent->LayerManager()); }

// The flags are set before Redraw because the direction of the morph and the chosen look depend on
// Active. The event is sent even for an object without a hot look.
void TsfActiveSkinObject::MouseEnter()
{
    FMouseIn = true;
    Active = true;
    if (!IsNullRect(ActiveSkinRect)) Redraw();
    Parent->Objects().DoMouseEnterEvent(IDName);
    ShowLayer();
}

void TsfActiveSkinObject::MouseLeave()
{
    FMouseIn = false;
    Active = false;
    if (!IsNullRect(ActiveSkinRect)) Redraw();
    Parent->Objects().DoMouseLeaveEvent(IDName);
    HideLayer();
}

void TsfActiveSkinObject::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    Parent->Objects().DoMouseDownEvent(IDName, X, Y, ObjectRect, Button);
}

// The application hears of a release only while the mouse is still over the object, so pressing
// and dragging off sends no mouse-up event.
void TsfActiveSkinObject::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    if (FMouseIn) Parent->Objects().DoMouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TsfActiveSkinObject::MouseMove(Integer X, Integer Y) { Parent->Objects().DoMouseMoveEvent(IDName, X, Y, ObjectRect); }

// Has no skin look of its own: the application paints the area in its paint event, on a full
// painting as well as on an update.
void TsfUserObject::Draw(TCanvas* Cnvs, bool) { Parent->Objects().DoPaintEvent(IDName, Cnvs, ObjectRect); }

// ---------------------------------------------------------------------------
// Skin button

TsfSkinButtonObject::TsfSkinButtonObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfActiveSkinObject(AParent, AData)
{
    // Data of another type leaves the button fields at their defaults.
    if (const auto* B = dynamic_cast<const TsfDataSkinButton*>(AData)) {
        DownRect = B->DownRect;
        DisableSkinRect = B->DisableSkinRect;
        GroupIndex = B->GroupIndex;
    }
}

// Buttons with a menu glow on the layer manager of the menus, others on the one of the form.
// HideLayer has to choose the same way, or the glow would stay up.
void TsfSkinButtonObject::ShowLayer()
{
    ShowGlowOn(HasMenu() ? Parent->Menus().MenuLayerManager() : Parent->LayerManager());
}

void TsfSkinButtonObject::HideLayer()
{
    HideGlowOn(HasMenu() ? Parent->Menus().MenuLayerManager() : Parent->LayerManager());
}

void TsfSkinButtonObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    if (!SkinLoaded()) return;
    if (!Enabled && !IsNullRect(DisableSkinRect)) {
        CopyLook(Cnvs, ActivePicture, DisableSkinRect);
        return;
    }
    // A pressed button shows its down look only under the mouse, so dragging off shows that a
    // release would not count. A button in a group stays down without the mouse and therefore
    // keeps the look.
    if (FDown && !IsNullRect(DownRect) && (FMouseIn || GroupIndex != -1)) {
        CopyLook(Cnvs, ActivePicture, DownRect);
        return;
    }
    TsfActiveSkinObject::Draw(Cnvs, UpDate);
}

// While a menu button is down its blend stays where SetDown left it.
bool TsfSkinButtonObject::CanMorphing()
{
    if (HasMenu() && FDown) return false;
    return TsfActiveSkinObject::CanMorphing();
}

// Stores the state and repaints it according to which looks exist. Buttons with a menu but no down
// look use the hot look as their pressed one. A release without a down look and without a menu
// paints nothing here.
void TsfSkinButtonObject::SetDown(bool Value)
{
    FDown = Value;
    const bool NoDownRect = IsNullRect(DownRect);
    if (HasMenu() && NoDownRect) {
        if (Value) {
            FMouseIn = Active = true;
            // Jumps to the end of the blend, so the button shows the full hot look at once instead
            // of fading in while its menu opens.
            if (EnableMorphing()) FMorphKf = 1;
            Parent->Painter().DrawSkinObject(this);
        } else {
            Parent->Painter().DrawSkinObject(this);
            // The direct draw above shows the current state at once, and Redraw then starts the
            // timer for the fade. Without morphing that one draw is enough, and Redraw would only
            // repeat it.
            if (EnableMorphing()) Redraw();
        }
    } else if (!Value) {
        if (!NoDownRect) {
            // Grouped buttons and menu buttons are usually released by something other than the
            // mouse over them, so they drop the hot state too. A plain button keeps Active, which
            // TsfSkinStdButtonObject::MouseUp relies on for the close command.
            if (GroupIndex != -1 || HasMenu()) Active = false;
            if (EnableMorphing()) Parent->Painter().DrawSkinObject(this);
            Redraw();
        }
    } else {
        // The down look hides the blend, so it is set to its end here. After the release the fade
        // then starts from the full hot look.
        if (!NoDownRect && EnableMorphing()) FMorphKf = 1;
        Parent->Painter().DrawSkinObject(this);
    }
    if (Value) ReleaseGroupObjects();
}

// Keeps a group to one pressed button. It stops at the first one found, which is enough because
// each press through SetDown releases the previous button. SetDown(false) doesn't come back here,
// so there is no recursion. Buttons are told apart by IDName, so names within a group have to
// differ.
void TsfSkinButtonObject::ReleaseGroupObjects()
{
    if (GroupIndex == -1) return;
    for (const auto& O : Parent->Objects().FrameObjects()) {
        auto* B = dynamic_cast<TsfSkinButtonObject*>(O.get());
        if (B && B->IDName != IDName && B->GroupIndex == GroupIndex && B->FDown) {
            B->SetDown(false);
            return;
        }
    }
}

void TsfSkinButtonObject::ShowButtonMenu()
{
    if (HasMenu()) PopupItemMenu(MenuItem, FPopupUp);
}

void TsfSkinButtonObject::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    if (!Enabled) return;
    // A button that is already down is not pressed again and its menu is not reopened, but the
    // application still gets the event. That event comes after the call that opens the menu.
    if (Button == mbLeft && !FDown) {
        SetDown(true);
        ShowButtonMenu();
    }
    TsfActiveSkinObject::MouseDown(X, Y, Button);
}

void TsfSkinButtonObject::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    if (!Enabled) return;
    // Menu buttons and grouped buttons stay down when the mouse is released. A plain button pops
    // up before the event, so a handler already sees it released.
    if (Button == mbLeft && FDown && !HasMenu() && GroupIndex == -1) SetDown(false);
    TsfActiveSkinObject::MouseUp(X, Y, Button);
}

// A button that is down with its own down look is treated apart. Ungrouped, it is drawn directly,
// because its look depends on FMouseIn. Grouped, it needs no repaint, since it looks the same with
// and without the mouse.
void TsfSkinButtonObject::MouseEnter()
{
    FMouseIn = Active = true;
    const bool NoDownRect = IsNullRect(DownRect);
    if (!FDown || NoDownRect) {
        if (!IsNullRect(ActiveSkinRect)) Redraw();
        if (HasMenu()) ShowLayer();
    } else if (GroupIndex == -1) {
        Parent->Painter().DrawSkinObject(this);
    }
    Parent->Objects().DoMouseEnterEvent(IDName);
    if (!HasMenu()) ShowLayer();
}

void TsfSkinButtonObject::MouseLeave()
{
    FMouseIn = false;
    const bool NoDownRect = IsNullRect(DownRect);
    // The menu is open and the hot look stands in for the pressed one: the state changes, but
    // there is no repaint and the glow stays.
    if (FDown && HasMenu() && NoDownRect) {
        Active = false;
    } else if (!FDown || NoDownRect || (GroupIndex == -1 && !HasMenu())) {
        Active = false;
        // The mouse leaves a pressed button, so the fade to normal starts from the full hot look.
        if (FDown && EnableMorphing()) FMorphKf = 1;
        if (!IsNullRect(ActiveSkinRect) || (!NoDownRect && GroupIndex == -1)) Redraw();
        if (HasMenu()) HideLayer();
    }
    Parent->Objects().DoMouseLeaveEvent(IDName);
    if (!HasMenu()) HideLayer();
}

// ---------------------------------------------------------------------------
// Caption button

TsfSkinStdButtonObject::TsfSkinStdButtonObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfSkinButtonObject(AParent, AData)
{
    Kind = TsfFrameObjectKind::StdButton;
    const auto* B = dynamic_cast<const TsfDataSkinStdButton*>(AData);
    if (!B) return;
    Command = B->Command;
    RestoreRect = B->RestoreRect;
    RestoreActiveRect = B->RestoreActiveRect;
    RestoreDownRect = B->RestoreDownRect;
    RestoreInActiveRect = B->RestoreInActiveRect;
    RestoreHint = B->RestoreHint;
    // MouseEnter overwrites Hint with the restore hint when needed, so the normal text is kept
    // here to switch back to.
    FTempHint = Hint;
    AlphaMaskPictureIndex = B->AlphaMaskPictureIndex;
    AlphaMaskActivePictureIndex = B->AlphaMaskActivePictureIndex;
    AlphaMaskInActivePictureIndex = B->AlphaMaskInActivePictureIndex;
    FSkinSupport = true;
}

bool TsfSkinStdButtonObject::MeansRestore() const { return Parent->SysMenu().CaptionCommandMeansRestore(Command); }

// True when the system menu button is shown as the form's icon. Such a button has no hot, pressed
// or glow look, which is why the other methods test for it before they call the base class.
bool TsfSkinStdButtonObject::IsIconButton() const
{
    return Command == cmSysMenu && SkinRectInAPicture && Parent->ShowIcon();
}

bool TsfSkinStdButtonObject::InMask(Integer X, Integer Y)
{
    if (FSkinSupport && IsIconButton()) return true;
    return TsfActiveSkinObject::InMask(X, Y);
}

// No glow for an icon button, nor on an inactive form when the skin has an inactive look for the
// button.
void TsfSkinStdButtonObject::ShowLayer()
{
    if (FSkinSupport && IsIconButton()) return;
    if (FSkinSupport && !Parent->FormActiveFlag() && !IsNullRect(InActiveSkinRect)) return;
    TsfSkinButtonObject::ShowLayer();
}

void TsfSkinStdButtonObject::HideLayer()
{
    if (FSkinSupport && IsIconButton()) return;
    if (FSkinSupport && !Parent->FormActiveFlag() && !IsNullRect(InActiveSkinRect)) return;
    TsfSkinButtonObject::HideLayer();
}

bool TsfSkinStdButtonObject::CanMorphing() { return !IsIconButton() && TsfSkinButtonObject::CanMorphing(); }

// Chooses between the host-drawn icon, the ordinary looks of the base class and the restore looks.
// The restore set is used only when the command currently means restore and the skin defines
// RestoreRect.
void TsfSkinStdButtonObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    if (!FSkinSupport) {
        DefaultDraw(Cnvs);
        return;
    }
    if (!SkinLoaded()) return;
    if (IsIconButton()) {
        Parent->Painter().DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        FMorphKf = 0;
        return;
    }
    const bool Restore = MeansRestore();
    if (!(Enabled && (Parent->GetFormActive() || IsNullRect(InActiveSkinRect) || Restore))) {
        TsfSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
    if (!Restore || IsNullRect(RestoreRect)) {
        // The base class shows the down look of an ungrouped button only under the mouse. The
        // system menu button has to keep it while the mouse is over its open menu.
        if (Command == cmSysMenu && FDown && !IsNullRect(DownRect)) CopyLook(Cnvs, ActivePicture, DownRect);
        else TsfSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
    // UpDate plays no part from here on: the restore looks come from ActivePicture, so the button
    // has to be painted even during a full painting.
    if (!Parent->FormActiveFlag() && !IsNullRect(RestoreInActiveRect)) {
        CopyLook(Cnvs, ActivePicture, RestoreInActiveRect);
    } else if (FDown && !IsNullRect(RestoreDownRect) && FMouseIn) {
        CopyLook(Cnvs, ActivePicture, RestoreDownRect);
    } else if (EnableMorphing() && !IsNullRect(RestoreActiveRect) && !SkinObjectMorphSettled(FMorphKf, Active)) {
        DrawMorph(Cnvs, ActivePicture, RestoreRect, RestoreActiveRect);
    } else {
        CopyLook(Cnvs, ActivePicture, Active && !IsNullRect(RestoreActiveRect) ? RestoreActiveRect : RestoreRect);
    }
}

// Paints the button without skin pictures. It is composed in a bitmap and copied in one go, so the
// background never shows without its glyph.
void TsfSkinStdButtonObject::DefaultDraw(TCanvas* Cnvs)
{
    if (Command == cmSysMenu && Parent->ShowIcon()) {
        Parent->Painter().DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        return;
    }
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    if (W <= 0 || H <= 0) return;
    TBitmap B(W, H);
    TCanvas* C = B.Canvas();
    const bool Pressed = FDown && FMouseIn;
    if (FMouseIn) {
        C->Brush()->SetColor(Pressed ? TColor(0xB59385) : TColor(0xD2BDB6));
        C->FillRect({0, 0, W, H});
        C->Brush()->SetColor(TColor(0x800000));
        C->FrameRect({0, 0, W, H});
    } else {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect({0, 0, W, H});
    }
    const TColor Glyph = Enabled ? clBtnText : clBtnShadow;
    // Centres the glyph roughly and moves it one pixel right and down when pressed: a 20 by 18
    // button gives (5, 5), or (6, 6) when pressed.
    const Integer X = W / 2 - 5 + (Pressed ? 1 : 0), Y = H / 2 - 4 + (Pressed ? 1 : 0);
    const TWindowState State = Parent->WindowState();
    switch (Command) {
    case cmClose: DrawCloseImage(C, X, Y, Glyph); break;
    case cmMaximize:
        if (State == wsMaximized) DrawRestoreImage(C, X, Y, Glyph);
        else DrawMaximizeImage(C, X, Y, Glyph);
        break;
    case cmMinimize:
        if (State == wsMinimized) DrawRestoreImage(C, X, Y, Glyph);
        else DrawMinimizeImage(C, X, Y, Glyph);
        break;
    case cmSysMenu: DrawSysMenuImage(C, X, Y, Glyph); break;
    case cmRollUp:
        if (Parent->WindowStates().RollUpState()) DrawRollDownImage(C, X, Y, Glyph);
        else DrawRollUpImage(C, X, Y, Glyph);
        break;
    case cmMinimizeToTray: DrawTrayImage(C, X, Y, Glyph); break;
    case cmDefault: break;
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &B);
}

void TsfSkinStdButtonObject::MouseEnter()
{
    // The hint is chosen on entering because the window state may have changed since the last
    // time.
    if (Command != cmDefault) Hint = !RestoreHint.empty() && MeansRestore() ? RestoreHint : FTempHint;
    if (IsIconButton()) return;
    TsfSkinButtonObject::MouseEnter();
}

void TsfSkinStdButtonObject::MouseLeave()
{
    if (IsIconButton()) return;
    TsfSkinButtonObject::MouseLeave();
}

// Doesn't call the inherited method, so caption buttons send no mouse-down event to the
// application. An icon button opens the menu without being set down.
void TsfSkinStdButtonObject::MouseDown(Integer, Integer, TMouseButton Button)
{
    if (!Enabled || Button != mbLeft || FDown) return;
    if (!IsIconButton()) SetDown(true);
    if (Command != cmSysMenu) return;
    // The system menu is rebuilt for the window state at every opening.
    MenuItem = Parent->SysMenu().GetSysMenuItems();
    ShowButtonMenu();
}

void TsfSkinStdButtonObject::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    // Closing may take the form and its objects with it, so the close command runs last and no
    // member is touched after it. Other commands run before the button is released. In both cases
    // Active must still be set, so releasing away from the button cancels the command.
    if (Command == cmClose) {
        TsfSkinButtonObject::MouseUp(X, Y, Button);
        if (Active && Button == mbLeft) ExecuteCommand();
        return;
    }
    if (Active && Button == mbLeft) ExecuteCommand();
    if (!IsIconButton()) TsfSkinButtonObject::MouseUp(X, Y, Button);
}

void TsfSkinStdButtonObject::DblClick()
{
    if (Command == cmSysMenu) Parent->Form()->Close();
}

void TsfSkinStdButtonObject::ExecuteCommand() { Parent->SysMenu().RunCaptionCommand(Command, this); }

// ---------------------------------------------------------------------------
// Caption

TsfSkinCaptionObject::TsfSkinCaptionObject(TsfSkinObjectHost* AParent, const TsfDataSkinObject* AData)
    : TsfActiveSkinObject(AParent, AData)
{
    Kind = TsfFrameObjectKind::Caption;
    const auto* D = dynamic_cast<const TsfDataSkinCaption*>(AData);
    if (!D) return;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    ActiveFontColor = D->ActiveFontColor;
    ShadowColor = D->ShadowColor;
    ActiveShadowColor = D->ActiveShadowColor;
    Shadow = D->Shadow;
    Alignment = D->Alignment;
    TextRct = D->TextRct;
    // Without non-client support the text area is shifted right by 17 pixels. Both edges move, so
    // its width stays the same.
    if (!AParent->SupportNCArea() && !IsNullRect(TextRct)) {
        TextRct.Left += 17;
        TextRct.Right += 17;
    }
    DefaultCaption = D->DefaultCaption;
    FrameRect = D->FrameRect;
    ActiveFrameRect = D->ActiveFrameRect;
    FrameLeftOffset = D->FrameLeftOffset;
    FrameRightOffset = D->FrameRightOffset;
    FrameTextRect = D->FrameTextRect;
    Light = D->Light;
    LightColor = D->LightColor;
    ActiveLightColor = D->ActiveLightColor;
    StretchEffect = D->StretchEffect;
    AnimateSkinRect = D->AnimateSkinRect;
    FrameCount = D->FrameCount;
    AnimateInterval = D->AnimateInterval;
    InActiveAnimation = D->InActiveAnimation;
    FullFrame = D->FullFrame;
    VistaGlowEffect = D->VistaGlowEffect;
    VistaGlowInActiveEffect = D->VistaGlowInActiveEffect;
    GlowEffect = D->GlowEffect;
    GlowInActiveEffect = D->GlowInActiveEffect;
    GlowSize = D->GlowSize;
    GlowColor = D->GlowColor;
    GlowActiveColor = D->GlowActiveColor;
    GlowOffset = D->GlowOffset;
    ReflectionEffect = D->ReflectionEffect;
    ReflectionColor = D->ReflectionColor;
    ReflectionActiveColor = D->ReflectionActiveColor;
    ReflectionOffset = D->ReflectionOffset;
    DividerRect = D->DividerRect;
    InActiveDividerRect = D->InActiveDividerRect;
    DividerTransparent = D->DividerTransparent;
    DividerTransparentColor = D->DividerTransparentColor;
    QuickButtonAlphaMaskPictureIndex = D->QuickButtonAlphaMaskPictureIndex;
}

bool TsfSkinCaptionObject::EnableAnimation() const
{
    return SD && !SD->Empty && SD->EnableSkinEffects && !IsNullRect(AnimateSkinRect);
}

// Repaints at once, but the text is shown only when the host has no non-client support and
// DefaultCaption is off. Otherwise the form's caption is used.
void TsfSkinCaptionObject::SetTextValue(const String& Value)
{
    FTextValue = Value;
    Parent->Painter().DrawSkinObject(this);
}

// The result is relative to the caption object, as the text is usually drawn into a bitmap of its
// own. The leading :: is needed because this method hides the free function of the same name.
TRect TsfSkinCaptionObject::CaptionTextRect() const
{
    TsfCaptionLayoutInput In;
    In.ObjectRect = ObjectRect;
    In.SkinRect = SkinRect;
    In.TextRct = TextRct;
    In.FrameRect = FrameRect;
    In.FrameTextRect = FrameTextRect;
    In.QuickButtonCount = Parent->QuickButtons().VisibleCount();
    In.QuickImageWidth = Parent->QuickButtons().ImageList() ? Parent->QuickButtons().ImageList()->Width() : 0;
    return ::CaptionTextRect(In);
}

TRect TsfSkinCaptionObject::TextRectOnForm() const
{
    TRect TR = CaptionTextRect();
    if (IsNullRect(TextRct)) return {};
    return {TR.Left + ObjectRect.Left, TR.Top + ObjectRect.Top, TR.Right + ObjectRect.Left,
            TR.Bottom + ObjectRect.Top};
}

// Fills B with the caption background from part S, keeping the ends next to the frame corners
// apart from the stretched middle. B is at least 1 by 1 and always gets its size, even when there
// is no picture to copy.
void TsfSkinCaptionObject::MakeBackground(TsfBitmap& B, const TRect& S, const TsfBitmap* P, bool Horizontal) const
{
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    B.SetSize(IntMax(W, 1), IntMax(H, 1));
    if (!P || IsNullRect(S)) return;
    const TsfSkinContent& C = *SD;
    if (Parent->Geometry().HasSkinFrameGeometry()) {
        const Integer Kind = CaptionPieceKind(SkinRect, ObjectRect, C.LTPoint, C.RTPoint, C.LBPoint, C.RBPoint);
        if (Horizontal || Kind <= 2) {
            Integer L = 0, R = 0;
            if (Kind == 1) {
                // The ends run from the caption's edge to the corner points: SkinRect from 10 to
                // 210 with corners at 40 and 180 gives L = 30 and R = 30. Corners outside the
                // caption would give negative widths, which become 0 below, and two zeros lead to
                // the plain copy at the end.
                L = C.LTPoint.X - SkinRect.Left;
                R = SkinRect.Right - C.RTPoint.X;
            } else if (Kind == 2) {
                L = C.LBPoint.X - SkinRect.Left;
                R = SkinRect.Right - C.RBPoint.X;
            }
            L = IntMax(L, 0);
            R = IntMax(R, 0);
            if (L > 0 || R > 0) {
                CreateHSkinImage(L, R, &B, P, S, W, H, StretchEffect);
                return;
            }
        } else {
            // A caption on the left or right side of the frame is divided from top to bottom in
            // the same way.
            const bool Left = Kind == 3;
            const Integer T = IntMax((Left ? C.LTPoint.Y : C.RTPoint.Y) - SkinRect.Top, 0);
            const Integer Bo = IntMax(SkinRect.Bottom - (Left ? C.LBPoint.Y : C.RBPoint.Y), 0);
            CreateVSkinImage(T, Bo, &B, P, S, W, H, StretchEffect);
            return;
        }
    }
    CopySkinPart(B.DC(), {0, 0, W, H}, P, S);
}

void TsfSkinCaptionObject::SetCaptionFont(TCanvas* Cnvs, bool AActive)
{
    TFont* F = Cnvs->Font();
    if (Parent->UseSkinFontInCaption()) {
        F->SetName(FontName);
        F->SetStyle(FontStyle);
        F->SetHeight(FontHeight);
    } else {
        F->Assign(Parent->DefCaptionFont());
    }
    // Name, style and size come first because Assign replaces the whole font, colour and character
    // set included.
    F->SetColor(FWhiteText ? clWhite : AActive ? ActiveFontColor : FontColor);
    if (SD && SD->ResourceStrData()) F->SetCharset(SD->ResourceStrData()->CharSet());
    else F->SetCharset(Parent->DefCaptionFont()->Charset());
}

// Draws the frame behind the text, the text and its effects. With OnTop the canvas is the form's
// and positions are moved by ObjectRect; otherwise it is a bitmap that starts at (0, 0). With
// FWhiteText set, the same shapes come out in white. An OnCaptionPaint handler replaces all of
// this.
void TsfSkinCaptionObject::DrawCaptionText(TCanvas* Cnvs, const TRect& TR, bool AActive, bool OnTop)
{
    TCustomForm* Form = Parent->Form();
    String Text = Form->Caption();
    if (!Parent->SupportNCArea() && !DefaultCaption) Text = FTextValue;
    if (Parent->OnCaptionPaint()) {
        // The alpha pass finds the application's painting by the pixels it changed.
        if (!FWhiteText) Parent->OnCaptionPaint()(Cnvs, ObjectRect, AActive);
        return;
    }
    if (Text.empty() || IsNullRect(TextRct)) return;
    SetCaptionFont(Cnvs, AActive);
    // Font, fallback and cutting have to come in this order before measuring, since each can
    // change the width of the text.
    FallBackToGlyphsOf(Cnvs, Text);
    CutTextToWidth(Cnvs, Text, TR.Width());
    const Integer TW = GetWideTextWidth(Cnvs, Text), TH = GetWideTextHeight(Cnvs, Text);
    TPoint P = CaptionTextPos(TR, Alignment, false, TW, TH, (FontHeight & 1) != 0 && Parent->UseSkinFontInCaption());
    if (OnTop) {
        P.X += ObjectRect.Left;
        P.Y += ObjectRect.Top;
    }
    Cnvs->Brush()->SetStyle(bsClear);
    // The picture behind the text.
    if (!IsNullRect(FrameRect) && ActivePicture) {
        const TRect FR = AActive && !IsNullRect(ActiveFrameRect) ? ActiveFrameRect : FrameRect;
        TsfBitmap B;
        // Needed only for the full frame, whose left edge comes from the object. P already
        // contains the shift.
        const Integer Base = OnTop ? ObjectRect.Left : 0;
        auto Put = [&](Integer X, Integer Y) {
            if (!FWhiteText) {
                B.Draw(Cnvs, X, Y);
                return;
            }
            Cnvs->Brush()->SetStyle(bsSolid);
            Cnvs->Brush()->SetColor(clWhite);
            Cnvs->FillRect({X, Y, X + B.Width(), Y + B.Height()});
            Cnvs->Brush()->SetStyle(bsClear);
        };
        if (FullFrame) {
            const Integer W = ObjectRect.Width() - 2 * SD->ButtonsOffset;
            if (W > 0) {
                CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &B, ActivePicture, FR, W, FR.Height(), false);
                Put(Base + SD->ButtonsOffset, P.Y - FrameTextRect.Top);
            }
        } else {
            // The frame grows with the text and keeps its margins: a frame of 60 with a text area
            // of 20 gives 140 for a text 100 wide, so 40 remain around it.
            const Integer W = FrameRect.Width() + TW - FrameTextRect.Width();
            if (W > 0) {
                CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &B, ActivePicture, FR, W, FR.Height(), false);
                Put(P.X - FrameTextRect.Left, P.Y - FrameTextRect.Top);
            }
        }
    }
    // Measured without DT_VCENTER: with it the measured rectangle moves up by half the text.
    const UINT Measure = DT_SINGLELINE | DT_NOCLIP;
    const UINT Flags = DT_VCENTER | Measure;
    auto Copy = [&](Integer X, Integer Y, TColor Colour) {
        TRect R{X, Y, X, Y};
        DrawWideText(Cnvs, Text, R, DT_CALCRECT | Measure);
        const TColor Was = Cnvs->Font()->Color();
        Cnvs->Font()->SetColor(FWhiteText ? clWhite : Colour);
        DrawWideText(Cnvs, Text, R, Flags);
        Cnvs->Font()->SetColor(Was);
    };
    // Light and shadow are drawn before the text, which then covers them except for one pixel at
    // the edges. Copy restores the font colour because the text itself is drawn with it.
    if (Light) Copy(P.X - 1, P.Y - 1, AActive ? ActiveLightColor : LightColor);
    if (Shadow) Copy(P.X + 1, P.Y + 1, AActive ? ActiveShadowColor : ShadowColor);
    TRect R{P.X, P.Y, P.X, P.Y};
    DrawWideText(Cnvs, Text, R, DT_CALCRECT | Measure);
    auto Effect = [&](TColor C) { return FWhiteText ? clWhite : C; };
    // Only one effect is used: reflection comes before the Vista glow, and that before the plain
    // glow. On an inactive form the glows need their own switch.
    if (ReflectionEffect) {
        DrawReflectionText(Cnvs, R, Text, Flags, ReflectionOffset,
                           Effect(AActive ? ReflectionActiveColor : ReflectionColor));
    } else if (VistaGlowEffect && (AActive || VistaGlowInActiveEffect)) {
        DrawVistaGlowText(Cnvs, R, Text, Flags, Effect(AActive ? GlowActiveColor : GlowColor));
    } else if (GlowEffect && (AActive || GlowInActiveEffect)) {
        DrawGlowText(Cnvs, R, Text, Flags, GlowOffset, Effect(AActive ? GlowActiveColor : GlowColor), GlowSize);
    } else {
        DrawWideText(Cnvs, Text, R, Flags);
    }
    Cnvs->Brush()->SetStyle(bsSolid);
}

// Active follows the form here, not the mouse. Tried in order are a running animation, the hot
// look or its blend, the normal look in a bitmap, and finally text straight on the canvas over
// what is already there.
void TsfSkinCaptionObject::Draw(TCanvas* Cnvs, bool UpDate)
{
    if (!SkinLoaded()) return;
    Active = Parent->GetFormActive();
    const bool Anim = EnableAnimation();
    // Frame 0 means the animation hasn't started. An active form starts it at 1, and a value above
    // FrameCount means it has run through, so the static looks below apply.
    if (!Active && !InActiveAnimation && Anim) Animation.CurrentFrame = 0;
    if (Active && Anim && Animation.CurrentFrame == 0) Animation.CurrentFrame = 1;
    const TRect TR = CaptionTextRect();
    const bool NC = Parent->SupportNCArea();
    const Integer W = ObjectRect.Width(), H = ObjectRect.Height();
    // The quick buttons go over the caption, left of its text.
    const TRect& Icon = Parent->Geometry().NewIconRect;
    const bool HasIcon = Parent->ShowIcon() && Icon.Width() > 0 && Icon.Left >= ObjectRect.Left &&
                         Icon.Right <= ObjectRect.Right;
    // An icon counts only if it lies within the caption horizontally. Without one, -1 is passed
    // instead of its right edge.
    const bool Quick = Parent->QuickButtons().LayoutInCaption(ObjectRect, HasIcon ? Icon.Right : -1);
    auto DrawBitmap = [&](TsfBitmap& B) {
        B.Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
        // The buttons have to follow the bitmap, which would otherwise cover them.
        if (Quick) Parent->QuickButtons().Draw(Cnvs);
    };
    if (W <= 0 || H <= 0) return;
    if (Anim && Animation.CurrentFrame > 0 && Animation.CurrentFrame <= FrameCount) {
        const TRect FrameR = CaptionAnimationFrame(AnimateSkinRect, SkinRect.Height(), FrameCount, Animation.CurrentFrame);
        TsfBitmap B;
        MakeBackground(B, FrameR, ActivePicture, NC);
        // Until the last frame the text keeps the look of the state it leaves.
        DrawCaptionText(B.Canvas(), TR, !Active, false);
        DrawBitmap(B);
        return;
    }
    const TRect& RA = ActiveSkinRect;
    if (!IsNullRect(RA) || !NC) {
        // An inactive caption also comes here while its blend is above 0, so the hot look fades
        // out instead of vanishing.
        if (!IsNullRect(RA) && (Active || (FMorphKf > 0 && EnableMorphing()))) {
            TsfBitmap Hot;
            MakeBackground(Hot, RA, ActivePicture, false);
            DrawCaptionText(Hot.Canvas(), TR, true, false);
            // The hot look stands alone at the end of the blend, or at 0 when morphing is off. An
            // active caption at 0.4 goes on to be mixed with the normal look.
            const bool Settled = FMorphKf >= 1 || (FMorphKf <= 0 && !EnableMorphing());
            if (Active && Settled) {
                DrawBitmap(Hot);
                return;
            }
            TsfBitmap Normal;
            MakeBackground(Normal, SkinRect, Picture, false);
            DrawCaptionText(Normal.Canvas(), TR, false, false);
            GdiFlush();
            auto From = TsfEffectBmp::CreateFromhWnd(Normal.Handle());
            auto To = TsfEffectBmp::CreateFromhWnd(Hot.Handle());
            if (From && To) {
                From->MorphBy(MorphKind, To.get(), FMorphKf);
                // The blend goes back into Normal, so the inactive effect and the quick buttons
                // apply to the finished picture. If a wrapper is missing, Normal still holds the
                // plain look and is shown as it is.
                From->Draw(Normal.DC(), 0, 0);
            }
            if (SD->AutoRenderingInActiveImage && !Active) Parent->Painter().ApplyInActiveEffect(Normal);
            DrawBitmap(Normal);
            return;
        }
        if (UpDate) {
            TsfBitmap B;
            MakeBackground(B, SkinRect, Picture, false);
            DrawCaptionText(B.Canvas(), TR, Active, false);
            if (!Active && SD->AutoRenderingInActiveImage) Parent->Painter().ApplyInActiveEffect(B);
            DrawBitmap(B);
            return;
        }
    }
    DrawCaptionText(Cnvs, TR, Active, true);
    if (Quick) Parent->QuickButtons().Draw(Cnvs);
}

// Leaves Active alone, since for the caption it tells whether the form is active.
void TsfSkinCaptionObject::MouseEnter()
{
    FMouseIn = true;
    Parent->Objects().DoMouseEnterEvent(IDName);
}

void TsfSkinCaptionObject::MouseLeave()
{
    FMouseIn = false;
    Parent->Objects().DoMouseLeaveEvent(IDName);
    ActiveQuickButton = OldActiveQuickButton = -1;
    // Clear reports whether a button was affected, so the caption is repainted only when there is
    // something to take back.
    if (Parent->QuickButtons().Clear()) Parent->Painter().DrawSkinObject(this);
}

void TsfSkinCaptionObject::MouseDown(Integer X, Integer Y, TMouseButton Button)
{
    Parent->QuickButtons().MouseDown(Button, X, Y);
    Parent->Objects().DoMouseDownEvent(IDName, X, Y, ObjectRect, Button);
}

// Unlike the base class, this reports the release even when the mouse is no longer over the
// caption.
void TsfSkinCaptionObject::MouseUp(Integer X, Integer Y, TMouseButton Button)
{
    Parent->QuickButtons().MouseUp(Button, X, Y);
    Parent->Objects().DoMouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TsfSkinCaptionObject::MouseMove(Integer X, Integer Y)
{
    // Mouse moves come often, so the caption is repainted only when the quick buttons report a
    // change.
    if (Parent->QuickButtons().MouseMove(X, Y)) Parent->Painter().DrawSkinObject(this);
    Parent->Objects().DoMouseMoveEvent(IDName, X, Y, ObjectRect);
}
