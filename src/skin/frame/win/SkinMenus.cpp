/*
 * Shows popup menus and a grid menu of pictures in windows of its own, painting them off screen
 * and copying them out. An engine keeps the open menu levels as a stack, the first level at index
 * 0 and the deepest last; a level builds its rows from menu items, measures, places and shows
 * itself, in that order. A clock timer polls the pointer and key codes are handed in; both move
 * the lit row, and the row asks the engine to open a submenu or to close the menu and run a
 * command. Handlers may close a menu while its own input is still being handled, so levels and
 * grids count running handlers and are freed when the last one ends. The grid menu hooks the
 * application's messages while it shows and reports the choice through its component's events.
 */
#include "skin/frame/win/SkinMenus.h"

#include <algorithm>

#include "framework/controls/win/Hints.h"
#include "framework/controls/win/UserInput.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinMenuHooks.h"
#include "skin/frame/win/SkinHint.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFSkinRegion_Win.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// Timers of a level (target: the level) and of the engine (target: the engine).
constexpr Cardinal MouseTimerId = 1;
constexpr Cardinal MorphTimerId = 2;
constexpr Cardinal FadeTimerId = 3;
constexpr Cardinal ScrollTimerId = 4;
constexpr Cardinal ShowTimerId = 5;
constexpr Cardinal ShowDelay = 100;
// The number equals MouseTimerId without a clash, because this timer is started for the engine and
// that one for a level.
constexpr Cardinal WaitTimerId = 1;
constexpr Cardinal MouseInterval = 50;
// A hover transition moves by 0.2 a tick, so lighting a row from 0 to 1 takes five ticks of this
// interval.
constexpr Cardinal MorphInterval = 20;
constexpr Cardinal ScrollInterval = 100;

// Colours of the default look (0x00BBGGRR).
constexpr TColor DefaultFrameColor = 0x800000;
constexpr TColor DefaultHotColor = 0xD2BDB6;
constexpr TColor DefaultDownColor = 0xB59385;

// An inverted rectangle counts as empty too. The drawing code uses this to ask whether the skin
// describes a part at all: a divider, check mark or arrow whose rectangle is empty is left out or
// drawn in the plain way.
bool RectEmpty(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }

TRect OffsetR(const TRect& R, Integer DX, Integer DY) { return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}; }

// A picture of the skin's list, nil for -1 or an index beyond it.
TsfBitmap* SkinPicture(TsfSkinData* SD, Integer Index)
{
    if (!SD || Index < 0 || Index >= Integer(SD->FActivePictures.size())) return nullptr;
    return SD->ActiveBitmap(Index);
}

// The platform's charset of the skin's interface strings, when it has them.
void TakeSkinCharset(TsfSkinData* SD, TFont* Font)
{
    if (SD && SD->ResourceStrData()) Font->SetCharset(SD->ResourceStrData()->CharSet());
}

// The canvas takes Font as SetFont gives it, but keeps its font's handle when
// the handle would come out the same: a level paints row after row in one font.
void TakeFont(TCanvas* Canvas, TFont* Font)
{
    TFont* F = Canvas->Font();
    // The eight properties compared go into the making of a font handle. The colour does not, so
    // when they agree it can be changed alone and the handle lives on.
    if (F->Name() == Font->Name() && F->Height() == Font->Height() && F->Style() == Font->Style() &&
        F->Charset() == Font->Charset() && F->Orientation() == Font->Orientation() && F->Pitch() == Font->Pitch() &&
        F->Quality() == Font->Quality() && F->PixelsPerInch() == Font->PixelsPerInch())
        F->SetColor(Font->Color());
    else
        Canvas->SetFont(Font);
}

// The font of a row's texts: Base's, with the charset of the skin's interface
// strings when it has them (set at once: two changes would make two handles).
void TakeRowFont(TCanvas* Canvas, TFont* Base, TsfSkinData* SD)
{
    TFont Font;
    Font.Assign(Base);
    TakeSkinCharset(SD, &Font);
    TakeFont(Canvas, &Font);
}

// A filled triangle pointing right, 4 pixels wide and 7 high with its corner at X, Y. LineTo
// leaves out its end point, so the first column covers Y to Y + 6 and the last one the single
// pixel Y + 3.
void DrawMenuArrow(TCanvas* C, Integer X, Integer Y, TColor Color)
{
    C->Pen()->SetColor(Color);
    for (Integer i = 0; i <= 3; ++i) {
        C->MoveTo(X + i, Y + i);
        C->LineTo(X + i, Y + 7 - i);
    }
}

void DrawMenuRadio(TCanvas* C, Integer X, Integer Y, TColor Color)
{
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Ellipse(X, Y, X + 6, Y + 6);
    // The brush is left clear, so a text drawn next on this canvas does not fill its background.
    C->Brush()->SetStyle(bsClear);
}

// The caption-button glyph of a system or tray menu item, by its name; false when none.
bool DrawNamedGlyph(TCanvas* C, const String& Name, Integer X, Integer Y, TColor Color)
{
    if (Name == u"DSF_CLOSE" || Name == u"TRAY_DSF_CLOSE") DrawCloseImage(C, X, Y, Color);
    else if (Name == u"DSF_MINITEM") DrawMinimizeImage(C, X, Y, Color);
    else if (Name == u"DSF_MAXITEM") DrawMaximizeImage(C, X, Y, Color);
    else if (Name == u"DSF_RESTORE" || Name == u"TRAY_DSF_RESTORE") DrawRestoreImage(C, X, Y, Color);
    else if (Name == u"DSF_ROLLUP") DrawRollUpImage(C, X, Y, Color);
    else if (Name == u"DSF_MINTOTRAY") DrawTrayImage(C, X, Y, Color);
    else return false;
    return true;
}

// The item's picture: its own bitmap, else an in-range image of the list.
struct TItemImage {
    // At most one of Bitmap and List is set, the bitmap going first. Index has a meaning with List
    // alone, and with neither set the object tests false.
    TBitmap* Bitmap = nullptr;
    TCustomImageList* List = nullptr;
    Integer Index = -1;
    Integer Width = 0, Height = 0;
    explicit operator bool() const { return Bitmap || List; }
};

TItemImage ItemImage(TMenuItem* Item, TCustomImageList* ImgL)
{
    TItemImage I;
    TBitmap* B = Item->Bitmap();
    // An empty bitmap counts as none, so the row falls back to its image index.
    if (B && !B->Empty()) {
        I.Bitmap = B;
        I.Width = B->Width();
        I.Height = B->Height();
    } else if (HasListImage(ImgL, Item->ImageIndex())) {
        I.List = ImgL;
        I.Index = Item->ImageIndex();
        I.Width = ImgL->Width();
        I.Height = ImgL->Height();
    }
    return I;
}

void DrawItemImage(TCanvas* C, const TItemImage& I, Integer X, Integer Y, bool Enabled, bool Checked, TColor Frame)
{
    if (I.Bitmap) {
        I.Bitmap->SetTransparent(true);
        C->Draw(X, Y, I.Bitmap);
    } else {
        I.List->Draw(C, X, Y, I.Index, Enabled);
    }
    if (Checked) {
        // A checked item with a picture gets a frame one pixel outside it instead of a check mark.
        // A 16 x 16 picture at 4, 3 is framed by the rectangle 3, 2, 21, 20, whose right and
        // bottom edges are exclusive, so the frame measures 18 x 18.
        C->Brush()->SetStyle(bsClear);
        C->Pen()->SetColor(Frame);
        C->Rectangle(X - 1, Y - 1, X + I.Width + 1, Y + I.Height + 1);
    }
}

String ShortCutText(TMenuItem* Item) { return Item->ShortCut() ? ShortCutToText(Item->ShortCut()) : String(); }

// Caption measured from Left to Right on one line, centred on R's middle
// (one pixel higher when Up1), then drawn; the shortcut right-aligned at
// ShortRight on the same lines.
void DrawRowTexts(TCanvas* C, TMenuItem* Item, const TRect& R, Integer Left, Integer ShortRight, bool Up1)
{
    TRect T{Left, 0, ShortRight, 0};
    DrawWideText(C, Item->Caption(), T, DT_CALCRECT | DT_SINGLELINE);
    const Integer TH = T.Height();
    // With R from 2 to 20 and a text 14 high, the text runs from 2 + 9 - 7 = 4 to 18. T.Right
    // comes from the measuring call, so the box is as wide as the caption plus 2 and DT_CENTER
    // leaves the caption beside Left rather than in the middle of the row.
    T = {T.Left, R.Top + R.Height() / 2 - TH / 2, T.Right + 2, 0};
    if (Up1) --T.Top;
    T.Bottom = T.Top + TH;
    DrawWideText(C, Item->Caption(), T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const String Short = ShortCutText(Item);
    if (!Short.empty()) {
        TRect S{ShortRight - GetWideTextWidth(C, Short), T.Top, ShortRight, T.Bottom};
        // DT_NOPREFIX makes an ampersand in the shortcut print as it is, while in the caption it
        // marks the accelerator.
        DrawWideText(C, Short, S, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// A picture of the skin (TsfBitmap) cut at Src, keyed transparent, centred in R (never left of or above it).
void DrawCentredPicture(TsfBitmap* B, TsfBitmap* Picture, const TRect& Src, const TRect& R)
{
    if (!Picture || RectEmpty(Src)) return;
    // A picture 10 wide in a rectangle 16 wide starts 3 pixels in. One wider than R starts at
    // R.Left and runs over on the right, since max stops the negative offset.
    const Integer X = std::max(R.Left, R.Left + (R.Width() - Src.Width()) / 2);
    const Integer Y = std::max(R.Top, R.Top + (R.Height() - Src.Height()) / 2);
    // The picture belongs to the skin and is used elsewhere, so its transparency is put back after
    // the drawing.
    const bool Was = Picture->Transparent();
    Picture->SetTransparent(true);
    Picture->Draw(B, X, Y, Src);
    Picture->SetTransparent(Was);
}

// The skin's popup window picture resized to W x H (its corner points moved to F).
void CreatePopupImage(TsfBitmap* B, const TsfDataSkinPopupWindow* PW, TsfBitmap* Picture, const TsfMovedFrame& F,
                      Integer W, Integer H, bool DrawClient)
{
    // The left-top and right-bottom corner points span the client area, in the picture as CL and
    // at the new size as NCL.
    const TRect CL{PW->LTPoint.X, PW->LTPoint.Y, PW->RBPoint.X, PW->RBPoint.Y};
    const TRect NCL{F.LT.X, F.LT.Y, F.RB.X, F.RB.Y};
    CreateSkinImage2(PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, CL, F.LT, F.RT, F.LB, F.RB, NCL, B, Picture,
                     TRect{0, 0, Picture->Width(), Picture->Height()}, W, H, DrawClient, PW->LeftStretch,
                     PW->TopStretch, PW->RightStretch, PW->BottomStretch, PW->StretchEffect, PW->StretchType);
}

// The window region of a popup window of W x H from the skin's mask picture,
// handed to the window (the system owns it from then on and frees the one before).
void SetPopupRegion(HWND Wnd, const TsfDataSkinPopupWindow* PW, TsfBitmap* Mask, const TsfMovedFrame& F, Integer W,
                    Integer H)
{
    // F has to be the frame that CreatePopupImage gets for the same window, or the window's
    // outline and its painted border would not meet.
    const TRect CL{PW->LTPoint.X, PW->LTPoint.Y, PW->RBPoint.X, PW->RBPoint.Y};
    const TRect NCL{F.LT.X, F.LT.Y, F.RB.X, F.RB.Y};
    TRegion Rgn =
        CreateSkinRegion(PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, CL, F.LT, F.RT, F.LB, F.RB, NCL, Mask,
                         W, H);
    SetWindowRgn(Wnd, Rgn.Release(), TRUE);
}

}  // namespace

// The images grid reads this before it makes its window layered. With false the grid appears
// opaque at once, whatever its blend settings say.
bool SkinMenuLayeredWindows = true;

// UpperFirst decides which spelling wins when a skin has both; the other is the fallback. The
// answer is nil without a skin, with an empty one, when neither name exists, or when the object
// found is of another class.
TsfDataSkinMenuItem* FindMenuItemData(TsfSkinData* SD, bool UpperFirst)
{
    if (!SD || SD->Empty) return nullptr;
    Integer i = SD->GetIndex(UpperFirst ? u"MENUITEM" : u"menuitem");
    if (i < 0) i = SD->GetIndex(UpperFirst ? u"menuitem" : u"MENUITEM");
    if (i < 0) return nullptr;
    return dynamic_cast<TsfDataSkinMenuItem*>(SD->ObjectList[size_t(i)].get());
}

// ---------------------------------------------------------------------------
// TsfSkinMenuItem

TsfSkinMenuItem::TsfSkinMenuItem(TsfSkinPopupWindow* AParent, TMenuItem* AMenuItem, TsfDataSkinMenuItem* AData)
    : Parent(AParent), MI(AData), MenuItem(AMenuItem)
{
    if (MI) {
        ActivePicture = SkinPicture(AParent->SD ? AParent->SD : AParent->ParentMenu->LevelSkin(),
                                    MI->ActivePictureIndex);
        if (!ActivePicture) {
            // A row description without its picture draws nothing of it.
            MI->SkinRect = {};
            // PaintSkinRow tests these rectangles before it draws a background, so emptying them
            // is what suppresses it. They lie in the skin's description, which the level's other
            // rows share.
            MI->ActiveSkinRect = {};
        }
    }
}

// A disabled item captioned like "-Files-" is a header line, and PaintHeader takes the two hyphens
// off. The length test makes sure that the first and last characters are two different ones, so a
// single "-" is no header.
bool TsfSkinMenuItem::IsHeader() const
{
    const String& C = MenuItem->Caption();
    return !MenuItem->Enabled() && C.size() >= 2 && C.front() == u'-' && C.back() == u'-';
}

// FrameCount above 0 is part of the condition because PaintSkinRow divides the strip of frames by
// it.
bool TsfSkinMenuItem::EnableAnimation() const
{
    TsfSkinData* SD = Parent->SD;
    return MI && !RectEmpty(MI->AnimateSkinRect) && MI->FrameCount > 0 && SD && !SD->Empty &&
           SD->EnableSkinEffects;
}

bool TsfSkinMenuItem::EnableMorphing() const
{
    TsfSkinData* SD = Parent->SD;
    return MI && MI->Morphing && SD && SD->EnableSkinEffects;
}

bool TsfSkinMenuItem::CanMorphing()
{
    // A row scrolled out of view in the middle of a transition drops its highlight and progress
    // here. It has nothing to draw, and it comes back plain when scrolled in again.
    if (!FVisible) {
        if (FMorphKf != 0) {
            Active = Down = false;
            FMorphKf = 0;
        }
        return false;
    }
    // Only a row that morphs at all has morphing to do (else its animation runs).
    const bool S = Active || Down;
    return EnableMorphing() && ((S && FMorphKf < 1) || (!S && FMorphKf > 0));
}

// One step of the transition, up while the row is lit and down otherwise. The clamp makes both
// ends exactly 0 and 1 despite rounding of the 0.2 steps; CanMorphing stops at those values and
// DrawSkinned compares with them.
void TsfSkinMenuItem::DoMorphing()
{
    FMorphKf = std::clamp(FMorphKf + ((Active || Down) ? 0.2 : -0.2), 0.0, 1.0);
    Parent->DrawItem(this);
}

// Called after Active or Down has changed. A picture animation goes before a colour transition;
// both leave the drawing to the morph timer, and a row with neither is drawn at once.
void TsfSkinMenuItem::StartItemDraw()
{
    if (EnableAnimation()) {
        if (MI->InActiveAnimation || Active || Down) {
            // A skin interval of 0 or less becomes 1, since the clock takes an unsigned interval.
            Parent->StartMorph(Cardinal(std::max(1, MI->AnimateInterval)));
            return;
        }
        // Without an animation for unlit rows the frames are not played backwards: the row returns
        // to its still picture at once.
        CurrentFrame = 0;
    } else if (EnableMorphing()) {
        Parent->StartMorph(MorphInterval);
        return;
    }
    Parent->DrawItem(this);
}

void TsfSkinMenuItem::Draw(TCanvas* Cnvs)
{
    if (!FVisible || RectEmpty(ObjectRect)) return;
    // A row without a skin description takes the plain look. With one, ResizeDraw fits the row
    // picture to the configured row height and SkinSizeDraw keeps the picture's own height.
    if (!MI) DefaultDraw(Cnvs);
    else if (!Parent->ParentMenu->UseSkinSize()) ResizeDraw(Cnvs);
    else SkinSizeDraw(Cnvs);
}

// The row is painted on a shared surface in its own coordinates, from 0, 0. The offset to the
// row's place in the level is applied when it is blended and copied.
void TsfSkinMenuItem::DefaultDraw(TCanvas* Cnvs)
{
    TsfBitmap* B = Parent->RowSurface(ObjectRect.Width(), ObjectRect.Height());
    PaintDefaultRow(B);
    Parent->BlendWithScreen(B, ObjectRect.Left, ObjectRect.Top);
    B->Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
}

void TsfSkinMenuItem::ResizeDraw(TCanvas* Cnvs) { DrawSkinned(Cnvs, true); }

void TsfSkinMenuItem::SkinSizeDraw(TCanvas* Cnvs) { DrawSkinned(Cnvs, false); }

void TsfSkinMenuItem::DrawSkinned(TCanvas* Cnvs, bool Resize)
{
    // A row the program draws itself gets a canvas of its own, whatever it leaves set on it.
    TsfBitmap Own;
    TsfBitmap* B = &Own;
    if (MenuItem->OnDrawItem) Own.SetSize(ObjectRect.Width(), ObjectRect.Height());
    else B = Parent->RowSurface(ObjectRect.Width(), ObjectRect.Height());
    const bool S = Active || Down;
    // At rest the blend would equal one of the two looks, so a single one is painted. Separators
    // and headers have no hover look and take this way too.
    if (IsSeparator() || IsHeader() || !EnableMorphing() || FMorphKf == (S ? 1.0 : 0.0)) {
        PaintSkinRow(B, S, Resize);
    } else {
        // The hover transition: the plain row blended towards the highlighted one.
        TsfBitmap Hot;
        // Hot has a bitmap of its own because RowSurface keeps one picture per size: asking it
        // again for this size would clear and hand out the picture already in use for B.
        Hot.SetSize(B->Width(), B->Height());
        PaintSkinRow(B, false, Resize);
        PaintSkinRow(&Hot, true, Resize);
        auto From = TsfEffectBmp::CreateFromhWnd(B->Handle());
        auto To = TsfEffectBmp::CreateFromhWnd(Hot.Handle());
        // When either wrapper cannot be made, B keeps the plain row and the transition is skipped
        // for this step.
        if (From && To) {
            From->MorphBy(MI->MorphKind, To.get(), FMorphKf);
            From->Draw(B->DC(), 0, 0);
        }
    }
    if (!Resize) Parent->BlendWithScreen(B, ObjectRect.Left, ObjectRect.Top);
    B->Draw(Cnvs, ObjectRect.Left, ObjectRect.Top);
}

void TsfSkinMenuItem::PaintDefaultRow(TsfBitmap* B)
{
    const Integer W = B->Width(), H = B->Height();
    TCanvas* C = B->Canvas();
    TsfSkinMenu* Engine = Parent->ParentMenu;
    TakeRowFont(C, Engine->DefaultMenuItemFont(), Engine->LevelSkin());
    // Width of the glyph column: the image list's width plus 5 when the menu has images (16 gives
    // 21), else 19. The texts start to the right of it.
    const Integer G = Parent->ImgL ? Parent->GlyphWidth : 19;
    // A separator may become the active row of the level, but it is painted without a highlight.
    const bool S = (Active || Down) && !IsSeparator();
    TColor TextColor = clWindowText;
    C->Brush()->SetStyle(bsSolid);
    if (S) {
        C->Brush()->SetColor(DefaultHotColor);
        C->FillRect({0, 0, W, H});
        C->Brush()->SetColor(DefaultFrameColor);
        C->FrameRect({0, 0, W, H});
    } else {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect({0, 0, G, H});
        C->Brush()->SetColor(clWindow);
        C->FillRect({G, 0, W, H});
        if (!MenuItem->Enabled()) TextColor = clBtnShadow;
    }
    if (IsSeparator()) {
        C->Pen()->SetColor(clBtnShadow);
        // The line starts after the glyph column, so that column stays unbroken from row to row.
        C->MoveTo(G, H / 2);
        C->LineTo(W, H / 2);
        return;
    }
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(TextColor);
    const TRect T{2, 2, W - 2, H - 2};
    // The 19 pixels kept free on the right hold the submenu arrow. In a row 150 x 20, T is 2, 2,
    // 148, 18: the texts end at 129 and the arrow starts at 141, 6.
    DrawRowTexts(C, MenuItem, T, T.Left + G, T.Right - 19, false);
    if (MenuItem->Count() > 0) DrawMenuArrow(C, T.Right - 7, T.Top + T.Height() / 2 - 4, TextColor);
    const TItemImage I = ItemImage(MenuItem, Parent->ImgL);
    if (I) {
        DrawItemImage(C, I, T.Left + 2, T.Top + (T.Height() - I.Height) / 2, MenuItem->Enabled(),
                      MenuItem->Checked(), TextColor);
    } else if (!DrawNamedGlyph(C, MenuItem->Name(), T.Left + 2, T.Top + T.Height() / 2 - 4, TextColor) &&
               MenuItem->Checked()) {
        if (MenuItem->RadioItem()) DrawMenuRadio(C, T.Left + 3, T.Top + T.Height() / 2 - 3, TextColor);
        else DrawCheckImage(C, T.Left + 3, T.Top + T.Height() / 2 - 4, TextColor);
    }
}

void TsfSkinMenuItem::PaintHeader(TsfBitmap* B, bool Resize)
{
    TsfSkinData* SD = Parent->SD;
    Integer Index = SD ? SD->GetControlIndex(u"menuheader") : -1;
    // A skin without a header look of its own lends its label look instead.
    if (SD && Index < 0) Index = SD->GetControlIndex(u"label");
    auto* L = Index >= 0 ? dynamic_cast<TsfDataSkinLabelControl*>(SD->CtrlList[size_t(Index)].get()) : nullptr;
    TsfBitmap* Pic = L ? SkinPicture(SD, L->PictureIndex) : nullptr;
    // With no usable look the row keeps the background PaintSkinRow has drawn and shows no text.
    if (!L || !Pic || RectEmpty(L->SkinRect)) return;
    const Integer W = B->Width(), H = B->Height();
    // IsHeader has made sure of at least two characters, so "-Files-" gives "Files" and "--" gives
    // an empty text.
    const String Text = MenuItem->Caption().substr(1, MenuItem->Caption().size() - 2);
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsClear);
    if (Resize) {
        const Integer h = L->SkinRect.Height();
        // The middle band between a quarter and three quarters of the height is the part that
        // stretches. A label 20 high stretches from 5 to 15, and its top and bottom edges keep
        // their form.
        const TRect CL{L->LTPoint.X, h / 4, L->RTPoint.X, h - h / 4};
        CreateStretchImage(B, Pic, L->SkinRect, CL, true);
        TakeRowFont(C, Parent->ParentMenu->DefaultMenuItemFont(), SD);
        C->Font()->SetColor(L->FontColor);
        // The margins right of and below the label's text area stay as wide as in the picture,
        // whatever size the row has.
        TRect R{L->ClRect.Left, L->ClRect.Top, W - (L->SkinRect.Width() - L->ClRect.Right),
                H - (L->SkinRect.Height() - L->ClRect.Bottom)};
        TRect M = R;
        DrawWideText(C, Text, M, DT_CALCRECT | DT_SINGLELINE);
        const Integer TH = M.Height();
        TRect T{R.Left, R.Top + R.Height() / 2 - TH / 2, R.Right, 0};
        if (IsOddFontHeight(C)) --T.Top;
        T.Bottom = T.Top + TH;
        DrawWideText(C, Text, T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    TsfBitmap* Strip = Parent->ScratchSurface(W, L->SkinRect.Height());
    CreateHSkinImage(L->LTPoint.X, L->SkinRect.Width() - L->RTPoint.X, Strip, Pic, L->SkinRect, W,
                     L->SkinRect.Height(), L->StretchEffect);
    const Integer SH = Strip ? Strip->Height() : 0;
    // The label keeps its own height and sits in the middle of the row: 20 high in a row of 26 it
    // starts at 3. The text's top is moved down by the same amount.
    const Integer Y = (H - SH) / 2;
    if (Strip) Strip->Draw(B, 0, Y);
    // The label's face, height and colour; the rest as a new font has it.
    TFont Label;
    Label.SetName(L->FontName);
    Label.SetHeight(L->FontHeight);
    Label.SetColor(L->FontColor);
    TakeFont(C, &Label);
    TRect T{0, Y + L->ClRect.Top, W, Y + SH};
    DrawWideText(C, Text, T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TsfSkinMenuItem::PaintSkinRow(TsfBitmap* B, bool S, bool Resize)
{
    const Integer W = B->Width(), H = B->Height();
    TsfSkinMenu* Engine = Parent->ParentMenu;
    TsfSkinData* SD = Parent->SD;
    TCanvas* C = B->Canvas();
    if (IsSeparator()) {
        // A separator draws its divider strip and nothing else; the normal row background is not
        // put under it.
        if (ActivePicture && !RectEmpty(MI->DividerRect)) {
            TsfBitmap* Strip = Parent->ScratchSurface(W, MI->DividerRect.Height());
            CreateHSkinImage(MI->DividerLO, MI->DividerRO, Strip, ActivePicture, MI->DividerRect, W,
                             MI->DividerRect.Height(), MI->DividerStretchEffect);
            if (Strip) Strip->Draw(B, 0, 0);
        }
        return;
    }
    // Background.
    TRect Src = S ? MI->ActiveSkinRect : MI->SkinRect;
    // Frame 0 stands for the still picture, so the strip is used from frame 1 on.
    const bool Animating = EnableAnimation() && CurrentFrame > 0;
    if (Animating) {
        const TRect& A = MI->AnimateSkinRect;
        // MorphTimerProc lets the counter run one past FrameCount, and min holds the last frame
        // then. With 4 frames the values 4 and 5 both give K = 3.
        const Integer K = std::min(CurrentFrame, MI->FrameCount) - 1;
        // A strip higher than the row has its frames one below the other, otherwise they lie side
        // by side. With 4 frames in a strip 80 high and a row 20 high, frame 3 is cut from 40 to
        // 60.
        if (A.Height() > MI->SkinRect.Height()) {
            const Integer FH = A.Height() / MI->FrameCount;
            Src = {A.Left, A.Top + K * FH, A.Right, A.Top + (K + 1) * FH};
        } else {
            const Integer FW = A.Width() / MI->FrameCount;
            Src = {A.Left + K * FW, A.Top, A.Left + (K + 1) * FW, A.Bottom};
        }
    }
    // A row surface starts with its pixels at 0, so the level's background does not show through
    // by itself. The piece of it at the row's place is copied in from the paint buffer.
    if (!S && MI->InActiveTransparent && Parent->PaintBuffer()) {
        Parent->PaintBuffer()->Draw(B, TRect{0, 0, W, H}, ObjectRect);
    } else if (ActivePicture && !RectEmpty(Src)) {
        if (Resize) {
            const Integer h = Src.Height();
            CreateStretchImage(B, ActivePicture, Src, TRect{MI->ItemLO, h / 4, Src.Width() - MI->ItemRO, h - h / 4},
                               true);
        } else {
            const bool Stretch = S ? MI->StretchEffect
                                   : (MI->InActiveStretchEffect || (Animating && MI->StretchEffect));
            // The strip is made in a second picture and then drawn onto B, because
            // CreateHSkinImage builds a whole picture for its target.
            TsfBitmap* Strip = Parent->ScratchSurface(W, Src.Height());
            CreateHSkinImage(MI->ItemLO, MI->ItemRO, Strip, ActivePicture, Src, W, H, Stretch);
            if (Strip) Strip->Draw(B, 0, 0);
        }
    }
    if (IsHeader()) {
        PaintHeader(B, Resize);
        return;
    }
    // Glyph column, text area and image rectangle.
    const bool HasImageRect = !RectEmpty(MI->ImageRct);
    // A skin with an image rectangle keeps the glyph's place outside the text rectangle, so the
    // text needs no further indent. Otherwise the glyph shares the text rectangle and the text
    // moves right by the column.
    const Integer G = HasImageRect ? 0 : (Parent->ImgL ? Parent->GlyphWidth : 16);
    TRect R = MI->TextRct;
    // The right margin of the skin's row is kept: with a row picture 100 wide whose text ends at
    // 90, a row 160 wide has its text end at 150.
    R.Right = W + MI->TextRct.Right - MI->SkinRect.Width();
    TRect IR = MI->ImageRct;
    if (Resize) {
        R.Bottom = H + MI->TextRct.Bottom - MI->SkinRect.Height();
        if (HasImageRect) {
            // Moving the bottom alone shifts the centre by half the growth. An image rectangle
            // from 2 to 18 in a row picture 20 high becomes 2 to 28 in a row of 30, and its centre
            // goes from 10 to 15.
            const Integer DY = H - MI->SkinRect.Height();
            IR.Bottom += DY;
        }
    }
    // Font and colour.
    if (Engine->UseSkinFont()) {
        TFont Font;
        Font.SetName(MI->FontName);
        Font.SetStyle(MI->FontStyle);
        Font.SetHeight(MI->FontHeight);
        // The skin's description gives no charset here, so the default font's is taken;
        // TakeRowFont replaces it when the skin's interface strings name one.
        Font.SetCharset(Engine->DefaultMenuItemFont()->Charset());
        TakeRowFont(C, &Font, SD);
    } else {
        TakeRowFont(C, Engine->DefaultMenuItemFont(), SD);
    }
    const TColor TextColor = S ? MI->ActiveFontColor : (MenuItem->Enabled() ? MI->FontColor : MI->UnEnabledFontColor);
    C->Font()->SetColor(TextColor);
    C->Brush()->SetStyle(bsClear);
    // The program's handler gets the canvas with the background painted and the font, text colour
    // and clear brush set. It draws the rest: caption, shortcut, arrow and marks are left out
    // after it.
    if (MenuItem->OnDrawItem) {
        MenuItem->OnDrawItem(this, C, R, S);
        return;
    }
    const bool Odd = IsOddFontHeight(C);
    DrawRowTexts(C, MenuItem, R, R.Left + G, R.Right - 16, Odd);
    if (MenuItem->Count() > 0) {
        const TRect& A = S ? MI->ActiveArrowImageRect : MI->ArrowImageRect;
        if (RectEmpty(MI->ArrowImageRect) || !ActivePicture) DrawMenuArrow(C, R.Right - 7, R.Top + R.Height() / 2 - 4, TextColor);
        else DrawCentredPicture(B, ActivePicture, A, {R.Right - A.Width() - 5, R.Top, R.Right, R.Bottom});
    }
    TColor Pen = TextColor;
    if (MI->UseImageColor) Pen = S ? MI->ActiveImageColor : MI->ImageColor;
    const TItemImage I = ItemImage(MenuItem, Parent->ImgL);
    if (I) {
        Integer X, Y;
        if (!HasImageRect) {
            X = R.Left + 2;
            Y = R.Top + (R.Height() - I.Height) / 2;
        } else {
            X = IR.Left + (IR.Width() - I.Width) / 2;
            Y = IR.Top + (IR.Height() - I.Height) / 2;
        }
        DrawItemImage(C, I, X, Y, MenuItem->Enabled(), MenuItem->Checked(), Pen);
        // The picture stands for the check mark as well, its frame showing the checked state, so
        // no glyph follows.
        return;
    }
    // The small glyphs are placed by their left top corner, 4 pixels left of and above the middle
    // of the image rectangle, or at the left edge of the text area when there is none.
    const TPoint Anchor = HasImageRect ? TPoint{IR.Left + IR.Width() / 2 - 4, IR.Top + IR.Height() / 2 - 4}
                                       : TPoint{R.Left + 2, R.Top + R.Height() / 2 - 4};
    if (DrawNamedGlyph(C, MenuItem->Name(), Anchor.X, Anchor.Y, Pen) || !MenuItem->Checked()) return;
    const TRect GlyphRect = HasImageRect ? IR : TRect{MI->TextRct.Left + 2, MI->TextRct.Top, MI->TextRct.Left + 16,
                                                      MI->TextRct.Bottom};
    if (MenuItem->RadioItem()) {
        if (RectEmpty(MI->RadioImageRect) || !ActivePicture) DrawMenuRadio(C, Anchor.X, Anchor.Y + 1, Pen);
        else DrawCentredPicture(B, ActivePicture, S ? MI->ActiveRadioImageRect : MI->RadioImageRect, GlyphRect);
    } else {
        if (RectEmpty(MI->CheckImageRect) || !ActivePicture) DrawCheckImage(C, Anchor.X, Anchor.Y, Pen);
        else DrawCentredPicture(B, ActivePicture, S ? MI->ActiveCheckImageRect : MI->CheckImageRect, GlyphRect);
    }
}

// Lights the row and tells the engine about it. Kb is true when a key or the opening of the level
// chose the row: then a row with children does not start the delay that opens its submenu.
void TsfSkinMenuItem::MouseEnter(bool Kb)
{
    Active = true;
    if (EnableAnimation()) CurrentFrame = 0;
    // One row of a level at most has its submenu open, so a row that was held down for an earlier
    // one is released before this row acts.
    for (auto& Other : Parent->ItemList)
        if (Other.get() != this && Other->Down) {
            Other->Down = false;
            Other->StartItemDraw();
        }
    TsfSkinMenu* Engine = Parent->ParentMenu;
    // The opening of the level chose this row, and it has not been confirmed yet: it is drawn lit,
    // but the engine gets no action.
    if (WaitCommand && !Kb) {
        StartItemDraw();
    } else if (!Down) {
        StartItemDraw();
        Engine->ItemAction(Parent, this, Kb, false);
    } else {
        // Its submenu is open: close what lies below the submenu level.
        const Integer Sub = Engine->IndexOfLevel(Parent) + 1;
        // With this row in level 0 its submenu is level 1. If three levels are open, 3 - 1 = 2, so
        // level 2 closes, level 1 stays, and the row of level 1 that had opened level 2 is
        // released.
        if (Engine->LevelCount() - Sub >= 2) {
            Engine->CloseLevels(Sub + 1);
            for (auto& I : Engine->Level(Sub)->ItemList)
                if (I->Down) {
                    I->Down = false;
                    I->StartItemDraw();
                }
        }
    }
    if (Parent->Hint() != MenuItem->Hint()) Parent->SetHint(MenuItem->Hint());
}

// A row whose submenu is open stays lit when the pointer leaves it for that submenu. If the engine
// was waiting to open this row's submenu, the wait is cancelled, so WItem does not keep pointing
// at a row that was left.
void TsfSkinMenuItem::MouseLeave()
{
    WaitCommand = false;
    Active = false;
    if (!Down) StartItemDraw();
    TsfSkinMenu* Engine = Parent->ParentMenu;
    if (Engine->WItem == this) {
        SkinClock()->StopTimer(Engine, WaitTimerId);
        Engine->WItem = nullptr;
    }
}

// Chooses the row, for a released mouse button as well as for Enter, Right and accelerators; the
// coordinates are not used. A disabled row and one whose submenu is already open ignore it.
void TsfSkinMenuItem::MouseDown(Integer, Integer)
{
    WaitCommand = false;
    if (!Down && MenuItem->Enabled()) Parent->ParentMenu->ItemAction(Parent, this, false, true);
}

// ---------------------------------------------------------------------------
// TsfSkinPopupWindow

// Input handling in progress: a close meanwhile only marks the level, which
// is freed when the outermost handling ends.
class TsfSkinPopupWindow::TInputScope {
public:
    explicit TInputScope(TsfSkinPopupWindow* L) : FLevel(L) { ++FLevel->FInput; }
    ~TInputScope()
    {
        // Scopes nest, as MouseUp calls TrackMouse, and the count lets the outermost one do the
        // delete. Once that scope has ended the level may be gone, so nothing after it may touch
        // the level.
        if (--FLevel->FInput == 0 && FLevel->FClosing) delete FLevel;
    }
    TInputScope(const TInputScope&) = delete;
    TInputScope& operator=(const TInputScope&) = delete;

private:
    TsfSkinPopupWindow* FLevel;
};

TsfSkinPopupWindow::TsfSkinPopupWindow(TComponent* AOwner, TsfSkinMenu* AParentMenu, TsfDataSkinPopupWindow* AData,
                                       bool SupportDirectlyMouseUp)
    : TCustomControl(AOwner), ParentMenu(AParentMenu), FSupportDirectlyMouseUp(SupportDirectlyMouseUp)
{
    SetControlStyle(ControlStyle() | csOpaque);
    SetVisible(false);
    TsfSkinData* Skin = AParentMenu->LevelSkin();
    // The skinned look needs three things: a window picture named by the skin, that picture
    // present, and a row description. PW, SD and WindowPicture are set together, so the other
    // methods test SD alone.
    if (AData && Skin && AData->WindowPictureIndex != -1) {
        WindowPicture = SkinPicture(Skin, AData->WindowPictureIndex);
        // A window picture the skin does not have gives the default look.
        if (WindowPicture && FindMenuItemData(Skin, true)) {
            PW = AData;
            SD = Skin;
            MaskPicture = SkinPicture(Skin, AData->MaskPictureIndex);
        } else {
            WindowPicture = nullptr;
        }
    }
    AlphaBlend = AParentMenu->AlphaBlend;
    AlphaBlendValue = AParentMenu->AlphaBlendValue;
    AlphaBlendAnimation = AParentMenu->AlphaBlendAnimation;
    if (FSupportDirectlyMouseUp) {
        // The capture brings the release of a button pressed before the menu opened to this
        // window, so press, drag and release can choose a row. Asking for Handle creates the
        // window here, before its size is known.
        SetCapture(Handle());
        FCaptured = true;
    }
}

TsfSkinPopupWindow::~TsfSkinPopupWindow()
{
    // The timers' callbacks hold this pointer, so they stop before anything is torn down.
    SkinClock()->StopTimers(this);
    if (FCaptured && GetCapture() == Handle()) ReleaseCapture();
    ItemList.clear();
}

// Ends the level now, or when its running input handling is over. The caller has to drop its own
// pointers first: CloseLevels takes the level off the list and FreeLevel clears WItem before they
// come here.
void TsfSkinPopupWindow::Release()
{
    SkinClock()->StopTimers(this);
    if (FInput > 0) {
        FClosing = true;
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        // Its input handling frees it: the engine (which a command may free) no longer does.
        if (Owner()) Owner()->RemoveComponent(this);
        return;
    }
    delete this;
}

void TsfSkinPopupWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    // WS_EX_NOACTIVATE leaves the keyboard focus where it was while the menu shows. The window has
    // no owner and lies among the topmost ones.
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

// Builds the rows of one item's children, or of two items' children in a row when AItem2 is given.
// It leaves the rows' font on the measuring canvas, which SizeAndPlace then measures with.
void TsfSkinPopupWindow::CreateItems(TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex)
{
    TsfDataSkinMenuItem* Data = FindMenuItemData(SD ? SD : ParentMenu->LevelSkin(), SD != nullptr);
    // The texts are measured off the window, which is made once its size is known.
    TCanvas* C = ParentMenu->MeasureCanvas();
    TFont Font;
    if (SD && Data && ParentMenu->UseSkinFont()) {
        DSMI = Data;
        Font.SetHeight(Data->FontHeight);
        Font.SetStyle(Data->FontStyle);
        Font.SetName(Data->FontName);
        Font.SetCharset(ParentMenu->DefaultMenuItemFont()->Charset());
    } else {
        // A level in the default look gives its rows no description, even if the skin has one, so
        // that they take the plain painting too.
        DSMI = SD ? Data : nullptr;
        Font.Assign(ParentMenu->DefaultMenuItemFont());
    }
    if (AItem2) TakeSkinCharset(SD, &Font);
    TakeFont(C, &Font);
    auto AddRows = [&](TMenuItem* Parent, Integer From) {
        if (!Parent) return;
        TMenu* Menu = Parent->GetParentMenu();
        if (Menu) {
            Menu->ReduceLines(Parent);
            // The first part whose menu has images supplies the list for the whole level.
            if (!ImgL) ImgL = Menu->Images();
        }
        for (Integer i = std::max(0, From); i < Parent->Count(); ++i) {
            TMenuItem* Item = Parent->Items(i);
            if (!Item->Visible() || Item->IsHiddenLine()) continue;
            // The action refreshes the item before the row is made, so that SizeAndPlace measures
            // the current caption.
            if (Item->Action()) Item->Action()->Update();
            ItemList.push_back(std::make_unique<TsfSkinMenuItem>(this, Item, DSMI));
        }
    };
    AddRows(AItem, StartIndex);
    // The start index counts through both parts. With 5 items in the first, a start of 7 skips
    // that part and begins at index 2 of the second; a start of 3 gives -2 here, which AddRows
    // takes as 0.
    if (AItem2) AddRows(AItem2, StartIndex - AItem->Count());
}

// Needs the rows and the font CreateItems has set. The window size comes first, then the skin's
// frame at that size, then the area for the rows and their places in it; the screen position and
// the region come last, as they depend on the final size.
void TsfSkinPopupWindow::SizeAndPlace(const TRect& R, bool PopupByItem, bool PopupUp)
{
    TCanvas* C = ParentMenu->MeasureCanvas();
    Integer M = 0;
    std::vector<Integer> Heights;
    Heights.reserve(ItemList.size());
    const Integer SkinRowHeight = DSMI ? DSMI->SkinRect.Height() : 0;
    const Integer Divider = DSMI ? DSMI->DividerRect.Height() : 0;
    const bool UseSkinSize = ParentMenu->UseSkinSize();
    const Integer DefH = ParentMenu->DefaultMenuItemHeight();
    for (auto& I : ItemList) {
        String Text = I->MenuItem->Caption();
        // The shortcut is measured as if it followed the caption after two spaces. This keeps a
        // gap between the two in the widest row, though they are drawn apart.
        if (I->MenuItem->ShortCut()) Text += u"  " + ShortCutText(I->MenuItem);
        TRect T{0, 0, 0, 0};
        DrawWideText(C, Text, T, DT_CALCRECT | DT_SINGLELINE);
        M = std::max(M, T.Width() + 2);
        Heights.push_back(MenuRowHeight(SD != nullptr, I->IsSeparator(), Divider, UseSkinSize, SkinRowHeight, DefH));
    }
    // Rows read this later as their glyph column; it has to be set before the layout, which counts
    // it into the width.
    GlyphWidth = ImgL ? ImgL->Width() + 5 : 16;
    TsfMenuLevelMetrics Metrics;
    Metrics.Skinned = SD != nullptr;
    if (SD) {
        Metrics.PictureWidth = WindowPicture->Width();
        Metrics.PictureHeight = WindowPicture->Height();
        Metrics.ItemsRect = PW->ItemsRect;
        if (DSMI) {
            Metrics.RowSkinWidth = DSMI->SkinRect.Width();
            Metrics.TextLeft = DSMI->TextRct.Left;
            Metrics.TextRight = DSMI->TextRct.Right;
        }
    }
    Metrics.GlyphWidth = GlyphWidth;
    Metrics.Images = ImgL != nullptr;
    Metrics.MaxMenuItemsInWindow = ParentMenu->MaxMenuItemsInWindow;
    Metrics.WorkAreaHeight = ParentMenu->WorkArea.Height();
    FLayout.Size(Metrics, Heights, M,
                 MenuRowHeight(SD != nullptr, false, Divider, UseSkinSize, SkinRowHeight, DefH));
    const Integer W = FLayout.Width(), H = FLayout.Height();
    if (SD) {
        FFrame = MoveFrameToSize(PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, PW->ItemsRect,
                                 WindowPicture->Width(), WindowPicture->Height(), W, H);
        // The rows' area in the skin picture is replaced by the one moved to the real window size.
        // This has to precede Arrange, which places the rows in it.
        FLayout.SetItemsRect(FFrame.ItemsRect);
    }
    FLayout.Arrange();
    SyncRows();
    const TPoint P = PlaceMenuLevel(R, W, H, ParentMenu->WorkArea, FLayout.Scroll() && !FLayout.Scroll2(),
                                    PopupByItem, PopupUp, FLayout.ItemsRect().Top);
    ShowX = P.X;
    ShowY = P.Y;
    SetBounds(ShowX, ShowY, W, H);
    // Comes after SetBounds, because the region is built from the window's width and height.
    SetRegion();
}

void TsfSkinPopupWindow::SetRegion()
{
    if (!MaskPicture || !SD) return;
    SetPopupRegion(Handle(), PW, MaskPicture, FFrame, Width(), Height());
}

void TsfSkinPopupWindow::Show(const TRect& R, TMenuItem* AItem, Integer StartIndex, bool PopupByItem, bool PopupUp)
{
    Show2(R, AItem, nullptr, StartIndex, PopupByItem, PopupUp);
}

void TsfSkinPopupWindow::Show2(const TRect& R, TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex,
                               bool PopupByItem, bool PopupUp)
{
    CreateItems(AItem, AItem2, StartIndex);
    SizeAndPlace(R, PopupByItem, PopupUp);
    ShowLevel();
}

void TsfSkinPopupWindow::BlendWithScreen(TsfBitmap* B, Integer X, Integer Y) const
{
    // Does nothing unless transparency is emulated and the screen has been copied, so the painting
    // code can call it without asking.
    if (!EmulatesTransparency() || !ESc || ESc->Empty()) return;
    TsfBitmap Behind;
    Behind.SetSize(B->Width(), B->Height());
    // X and Y are the place of B in the level, so a single row is mixed with the piece of screen
    // behind that row and not with the level's corner.
    ESc->Draw(&Behind, TRect{0, 0, B->Width(), B->Height()}, TRect{X, Y, X + B->Width(), Y + B->Height()});
    auto From = TsfEffectBmp::CreateFromhWnd(B->Handle());
    auto To = TsfEffectBmp::CreateFromhWnd(Behind.Handle());
    if (!From || !To) return;
    // The factor is the share of the screen mixed in: an alpha of 200 gives 1 - 200 / 255, about
    // 0.22, and 255 gives 0.
    From->Morph(To.get(), 1.0 - AlphaBlendValue / 255.0);
    From->Draw(B->DC(), 0, 0);
}

void TsfSkinPopupWindow::DelayedShow()
{
    // The timer is meant to fire once, so it stops itself first.
    SkinClock()->StopTimer(this, ShowTimerId);
    Sc = std::make_unique<TsfBitmap>();
    Sc->SetSize(Width() + 1, Height() + 1);
    {
        TClientDC Screen(nullptr);
        // The screen has to be copied before SetWindowPos shows the level, or the level would find
        // its own picture behind it.
        BitBlt(Sc->DC(), 0, 0, Sc->Width(), Sc->Height(), Screen, ShowX, ShowY, SRCCOPY);
    }
    ESc = std::make_unique<TsfBitmap>();
    ESc->Assign(Sc.get());
    if (SD && PW->CursorIndex != -1) SetCursor(TCursor(SD->StartCursorIndex + PW->CursorIndex));
    SetWindowPos(Handle(), HWND_TOPMOST, ShowX, ShowY, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SkinClock()->StartTimer(this, MouseTimerId, MouseInterval, [this] { MouseTimerProc(); });
    if (!ItemList.empty() && !OpensUnchosen()) {
        ActiveItem = 0;
        ItemList[0]->MouseEnter(true);
    }
}

bool TsfSkinPopupWindow::OpensUnchosen() const
{
    // The level must already be in the engine's list for this to recognise the first one.
    // OpenLevel adds it before it calls Show.
    return OpeningRowUnchosen(ParentMenu->IndexOfLevel(this) == 0, ParentMenu->ClickedOpen());
}

// Shows the level and starts its pointer polling. With emulated transparency this is put off to
// DelayedShow; otherwise the window is made layered, gets its first row lit, and appears.
void TsfSkinPopupWindow::ShowLevel()
{
    if (EmulatesTransparency()) {
        // The screen behind is copied once the windows under the level have painted.
        SkinClock()->StartTimer(this, ShowTimerId, ShowDelay, [this] { DelayedShow(); });
        return;
    }
    if (SD && PW->CursorIndex != -1) SetCursor(TCursor(SD->StartCursorIndex + PW->CursorIndex));
    // Submenus do not fade, and neither does a menu opened while another was showing: First is
    // true just for the opening level of a menu that comes up from nothing.
    const bool Fades = AlphaBlend && AlphaBlendAnimation && ParentMenu->First();
    if (AlphaBlend) {
        SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
        // The alpha is set while the window is still hidden. A fading level starts at 0, so it
        // does not flash up at full strength before the first step.
        SetWindowAlpha(Handle(), Fades ? 0 : AlphaBlendValue);
    }
    // The first usable row is highlighted before the window shows, so that its
    // first paint has it and no row is painted twice.
    ActiveItem = -1;
    for (size_t i = 0; i < ItemList.size() && !OpensUnchosen(); ++i) {
        TsfSkinMenuItem* I = ItemList[i].get();
        if (I->MenuItem->Enabled() && !I->IsSeparator()) {
            // Marks the row as chosen by the opening and not by the pointer; MouseLeave,
            // MouseDown, or the pointer coming onto the row take the mark off.
            I->WaitCommand = true;
            ActiveItem = Integer(i);
            I->MouseEnter(true);
            break;
        }
    }
    SetWindowPos(Handle(), HWND_TOPMOST, ShowX, ShowY, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (Fades) {
        // Stepped on the skin clock, a fifteenth of the opacity every 5 ms.
        FFade.Start(AlphaBlendValue);
        SkinClock()->StartTimer(this, FadeTimerId, TsfFormFade::StepInterval, [this] { FadeStep(); });
    }
    SkinClock()->StartTimer(this, MouseTimerId, MouseInterval, [this] { MouseTimerProc(); });
}

void TsfSkinPopupWindow::FadeStep()
{
    const Integer A = FFade.Next();
    SetWindowAlpha(Handle(), Byte(A));
    if (!FFade.Running()) SkinClock()->StopTimer(this, FadeTimerId);
}

void TsfSkinPopupWindow::Hide()
{
    SkinClock()->StopTimer(this, MouseTimerId);
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

// Paints the level without its rows: the skin's window picture or the plain look. DrawClient asks
// for the picture's inner area too; CreateBuffer wants it for the paint buffer and for a level
// that scrolls, where parts are not covered by rows.
void TsfSkinPopupWindow::CreateMenuImage(TsfBitmap* B, bool DrawClient)
{
    const Integer W = Width(), H = Height();
    B->SetSize(W, H);
    if (SD) {
        CreatePopupImage(B, PW, WindowPicture, FFrame, W, H, DrawClient);
        BlendWithScreen(B, 0, 0);
        return;
    }
    TCanvas* C = B->Canvas();
    // This column is counted from the window's edge and is 3 pixels wider than the one a row
    // paints for itself, which is GlyphWidth or 19.
    const Integer Col = ImgL ? GlyphWidth + 3 : 22;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect({0, 0, Col, H});
    C->Brush()->SetColor(clWindow);
    C->FillRect({Col, 0, W, H});
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect({0, 0, W, H});
    C->Brush()->SetColor(clWindow);
    C->FrameRect({1, 1, W - 1, H - 1});
    BlendWithScreen(B, 0, 0);
}

void TsfSkinPopupWindow::DrawScrollMarker(TsfBitmap* B, bool Top)
{
    const TRect A = Top ? FLayout.TopMarker() : FLayout.BottomMarker();
    // ScrollCode is 1 while the level scrolls up, 2 while it scrolls down and 0 at rest. A marker
    // is lit while its own direction runs.
    const bool Lit = ScrollCode == (Top ? 1 : 2);
    TColor Color;
    if (SD) {
        TsfDataSkinMenuItem* Row = FindMenuItemData(SD, false);
        // The background under the marker is drawn again before the arrow, from the level's
        // picture or from the skin's row strip, so the arrow in its new colour does not lie on the
        // old one.
        if (Row && Row->InActiveTransparent && FPaintBuffer) {
            FPaintBuffer->Draw(B, A, A);
        } else if (Row) {
            if (TsfBitmap* Pic = SkinPicture(SD, Row->ActivePictureIndex); Pic && !RectEmpty(Row->SkinRect)) {
                TsfBitmap* Strip = ScratchSurface(A.Width(), Row->SkinRect.Height());
                CreateHSkinImage(Row->ItemLO, Row->ItemRO, Strip, Pic, Row->SkinRect, A.Width(),
                                 Row->SkinRect.Height(), Row->InActiveStretchEffect);
                if (Strip) Strip->Draw(B, A, TRect{0, 0, A.Width(), std::min(A.Height(), Strip->Height())});
            }
        }
        Color = Lit ? TColor(PW->ScrollMarkerActiveColor) : TColor(PW->ScrollMarkerColor);
    } else {
        Color = Lit ? clBtnText : clBtnShadow;
    }
    DrawArrowImage(B->Canvas(), A, Color, Top ? 3 : 4);
}

// The whole level is composed once and kept. Later paints just copy it, and DrawItem,
// RepaintWindow and RepaintMarkers keep it up to date.
void TsfSkinPopupWindow::PaintMenu(HDC DC)
{
    if (!FBuffer) CreateBuffer();
    FBuffer->Draw(DC, 0, 0);
}

void TsfSkinPopupWindow::CreateBuffer()
{
    if (!FBuffer) FBuffer = std::make_unique<TsfBitmap>();
    CreateMenuImage(FBuffer.get(), FLayout.Scroll());
    if (SD && DSMI && DSMI->InActiveTransparent) {
        // Made before the rows are drawn, because unlit transparent rows, the markers and the gap
        // copy their background from it.
        if (!FPaintBuffer) FPaintBuffer = std::make_unique<TsfBitmap>();
        CreateMenuImage(FPaintBuffer.get(), true);
    }
    TCanvas* C = FBuffer->Canvas();
    for (Integer i = FLayout.VisibleStartIndex(); i < FLayout.VisibleStartIndex() + FLayout.VisibleCount(); ++i)
        ItemList[size_t(i)]->Draw(C);
    if (FLayout.Scroll()) {
        DrawScrollMarker(FBuffer.get(), true);
        DrawScrollMarker(FBuffer.get(), false);
        // The gap between the last shown row and the bottom marker.
        const Integer Last = FLayout.LastShown();
        // With no row shown, the gap starts 10 pixels below the top of the rows' area.
        const Integer Top = Last >= 0 ? FLayout.RowRect(Last).Bottom : FLayout.ItemsRect().Top + 10;
        const TRect Gap{FLayout.ItemsRect().Left, Top, FLayout.ItemsRect().Right, FLayout.BottomMarker().Top};
        if (Gap.Height() > 0) {
            if (SD && FPaintBuffer) FPaintBuffer->Draw(FBuffer.get(), Gap, Gap);
            else if (!SD) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(clWindow);
                C->FillRect(Gap);
            }
        }
    }
}

void TsfSkinPopupWindow::DrawItem(TsfSkinMenuItem* Item)
{
    // Before the first paint there is no buffer, and nothing is lost by leaving here: that paint
    // draws the row in the state it has by then. A level marked as closing is not drawn any more.
    if (!HandleAllocated() || !FBuffer || FClosing) return;
    // The row goes into the buffer first and from there to the window, so that a later paint of
    // the window shows the same state.
    Item->Draw(FBuffer->Canvas());
    TClientDC DC(Handle());
    FBuffer->Draw(DC, Item->ObjectRect, Item->ObjectRect);
}

// Composes the level anew and puts it on the window at once, without waiting for a paint message.
// Needed when rows have moved, while DrawItem is enough for a change of one row.
void TsfSkinPopupWindow::RepaintWindow()
{
    if (!HandleAllocated()) return;
    CreateBuffer();
    TClientDC DC(Handle());
    FBuffer->Draw(DC, 0, 0);
}

namespace {

// How many pictures of other sizes a list keeps (menus of other widths).
constexpr size_t MaxKeptSurfaces = 8;

// The picture of W x H in List, all its pixels 0 as a new one's; made and
// kept there when none has that size yet (the oldest going when the list is
// full). True in Reused when it was there.
TsfBitmap* SurfaceOfSize(std::vector<std::unique_ptr<TsfBitmap>>& List, Integer W, Integer H, bool& Reused)
{
    Reused = false;
    if (W <= 0 || H <= 0) return nullptr;
    // The picture stays the caller's until the next request: another one for the same size gets
    // the same picture, cleared, and a new size may push the oldest out of a full list.
    for (auto& S : List)
        if (S->Width() == W && S->Height() == H) {
            GdiFlush();  // the platform may still be drawing into it
            S->Clear(0);
            Reused = true;
            return S.get();
        }
    if (List.size() >= MaxKeptSurfaces) List.erase(List.begin());
    List.push_back(std::make_unique<TsfBitmap>());
    List.back()->SetSize(W, H);
    return List.back().get();
}

}  // namespace

// The surfaces belong to the engine, so the levels of a menu share them. The result is nil for a
// width or height of 0 or less.
TsfBitmap* TsfSkinPopupWindow::RowSurface(Integer W, Integer H)
{
    bool Reused;
    TsfBitmap* B = SurfaceOfSize(ParentMenu->RowSurfaces(), W, H, Reused);
    // The canvas selects its objects and sets their colours again, as a new one would.
    if (Reused) B->Canvas()->ContextRestored();
    return B;
}

TsfBitmap* TsfSkinPopupWindow::ScratchSurface(Integer W, Integer H)
{
    bool Reused;
    // Strips come from a list apart from the rows' one. A strip as large as its row would
    // otherwise be the very picture it is to be drawn onto.
    return SurfaceOfSize(ParentMenu->ScratchSurfaces(), W, H, Reused);
}

void TsfSkinPopupWindow::RepaintMarkers()
{
    if (!FBuffer || !HandleAllocated()) return;
    DrawScrollMarker(FBuffer.get(), true);
    DrawScrollMarker(FBuffer.get(), false);
    TClientDC DC(Handle());
    FBuffer->Draw(DC, FLayout.TopMarker(), FLayout.TopMarker());
    FBuffer->Draw(DC, FLayout.BottomMarker(), FLayout.BottomMarker());
}

// Copies the layout's places into the rows, which draw by them. It has to follow whatever moves
// the layout, before the next painting: sizing, scrolling and stepping by keys all call it.
void TsfSkinPopupWindow::SyncRows()
{
    for (size_t i = 0; i < ItemList.size(); ++i) {
        ItemList[i]->ObjectRect = FLayout.RowRect(Integer(i));
        ItemList[i]->FVisible = FLayout.RowVisible(Integer(i));
    }
}

void TsfSkinPopupWindow::ScrollUp(bool Wrap)
{
    // The layout answers false when nothing moved, for instance at the end of the list, and the
    // repaint is saved.
    if (!FLayout.ScrollUp(Wrap)) return;
    SyncRows();
    RepaintWindow();
}

void TsfSkinPopupWindow::ScrollDown(bool Wrap)
{
    if (!FLayout.ScrollDown(Wrap)) return;
    SyncRows();
    RepaintWindow();
}

// The caller has set ScrollCode to the direction. Levels below this one close first, since the row
// their submenu hangs on is about to move; with this level at index 0 of 2, level 1 closes.
void TsfSkinPopupWindow::StartScroll()
{
    const Integer Index = ParentMenu->IndexOfLevel(this);
    if (Index >= 0 && Index + 1 < ParentMenu->LevelCount()) ParentMenu->CloseLevels(Index + 1);
    RepaintMarkers();
    SkinClock()->StartTimer(this, ScrollTimerId, ScrollInterval, [this] {
        if (ScrollCode == 1 && CanScroll(1)) ScrollUp(false);
        else if (ScrollCode == 2 && CanScroll(2)) ScrollDown(false);
        else if (ScrollCode != 0) StopScroll();
    });
}

void TsfSkinPopupWindow::StopScroll()
{
    // Cleared before the markers are painted, so that they come out unlit.
    ScrollCode = 0;
    RepaintMarkers();
    SkinClock()->StopTimer(this, ScrollTimerId);
}

void TsfSkinPopupWindow::StartMorph(Cardinal Interval)
{
    // One timer serves the transitions and the picture animations of the whole level;
    // MorphTimerProc finds out per row which of them is running.
    SkinClock()->StartTimer(this, MorphTimerId, Interval, [this] { MorphTimerProc(); });
}

// Advances the rows that are on their way to another look by one step, and stops the timer on the
// first tick in which no row changed.
void TsfSkinPopupWindow::MorphTimerProc()
{
    bool Changed = false;
    for (auto& I : ItemList) {
        if (I->CanMorphing()) {
            I->DoMorphing();
            Changed = true;
        } else if (I->EnableAnimation()) {
            const bool S = I->Active || I->Down;
            // With 4 frames a lit row goes through 1, 2, 3 and 4 and then to 5, which is painted
            // as frame 4, and rests there. Unlit, it counts back one by one to 0, the still
            // picture.
            if (S && I->CurrentFrame <= I->MI->FrameCount) {
                ++I->CurrentFrame;
                DrawItem(I.get());
                Changed = true;
            } else if (!S && I->CurrentFrame > 0) {
                --I->CurrentFrame;
                DrawItem(I.get());
                Changed = true;
            }
        }
    }
    if (!Changed) SkinClock()->StopTimer(this, MorphTimerId);
}

TPoint TsfSkinPopupWindow::ClientPoint(const TPoint& Screen) const
{
    POINT P{Screen.X, Screen.Y};
    ::ScreenToClient(const_cast<TsfSkinPopupWindow*>(this)->Handle(), &P);
    return {P.x, P.y};
}

void TsfSkinPopupWindow::MouseTimerProc()
{
    TInputScope Busy(this);
    POINT S;
    if (!GetCursorPos(&S)) return;
    const TPoint P = ClientPoint({S.x, S.y});
    // A pointer that has not moved is ignored. Otherwise a pointer resting over the level would
    // take the highlight back after each step made with the arrow keys.
    if (P.X == OMX && P.Y == OMY) return;
    OMX = P.X;
    OMY = P.Y;
    // The screen is asked which window lies under the pointer, because a submenu may cover part of
    // this level. Off the level, a running scroll ends.
    if (WindowFromPoint(S) == Handle()) {
        TrackMouse(P.X, P.Y);
    } else if (FLayout.Scroll() && ScrollCode != 0) {
        ScrollCode = 0;
        SkinClock()->StopTimer(this, ScrollTimerId);
        RepaintMarkers();
    }
}

// Works out what a pointer at X, Y means for the scroll markers and the lit row. It is called from
// the polling timer and from MouseUp.
void TsfSkinPopupWindow::TrackMouse(Integer X, Integer Y)
{
    TInputScope Busy(this);
    const TPoint P{X, Y};
    auto In = [&](const TRect& R) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; };
    if (FLayout.Scroll()) {
        if (In(FLayout.TopMarker())) {
            // Scrolling starts once on coming to the marker; while it runs, further moves on the
            // marker change nothing.
            if (ScrollCode == 0 && CanScroll(1)) {
                ScrollCode = 1;
                StartScroll();
            }
        } else if (In(FLayout.BottomMarker())) {
            if (ScrollCode == 0 && CanScroll(2)) {
                ScrollCode = 2;
                StartScroll();
            }
        } else if (ScrollCode != 0) {
            StopScroll();
        }
    }
    if (ItemList.empty() || FClosing) return;
    OldActiveItem = ActiveItem;
    const Integer Hit = FLayout.RowAt(P);
    // Off the rows the last one stays active, so the highlight does not go out when the pointer
    // crosses the border or a marker.
    if (Hit != -1) ActiveItem = Hit;
    const Integer N = Integer(ItemList.size());
    if (ActiveItem >= N) ActiveItem = -1;
    if (OldActiveItem >= N) OldActiveItem = -1;
    if (ActiveItem == OldActiveItem && ActiveItem != -1) {
        TsfSkinMenuItem* I = ItemList[size_t(ActiveItem)].get();
        // The row the opening chose waits for the pointer to come onto it: the
        // pointer resting on the level's edge (where a menu opened at the
        // pointer puts it) opens no submenu.
        if (I->WaitCommand && Hit == ActiveItem) {
            I->WaitCommand = false;
            if (I->MenuItem->Count() > 0) I->MouseEnter(false);
        }
        return;
    }
    auto Usable = [&](Integer i) {
        return i != -1 && ItemList[size_t(i)]->MenuItem->Enabled() && !ItemList[size_t(i)]->IsSeparator();
    };
    // The old row is left before the new one is entered, and a disabled row or separator gets
    // neither call. It may still become ActiveItem, so moving on from it leaves nothing to undo.
    if (Usable(OldActiveItem)) ItemList[size_t(OldActiveItem)]->MouseLeave();
    if (!FClosing && Usable(ActiveItem)) ItemList[size_t(ActiveItem)]->MouseEnter(false);
}

void TsfSkinPopupWindow::MouseUp(TMouseButton Button, Integer X, Integer Y)
{
    TInputScope Busy(this);
    // The pointer is polled at intervals, so the active row may lag behind a quick release.
    // Tracking the release point first makes it the row under the pointer.
    TrackMouse(X, Y);
    if (FClosing) return;
    if (FCaptured) {
        // The first release ends the capture, as a standard control's does.
        FCaptured = false;
        if (GetCapture() == Handle()) ReleaseCapture();
    }
    if (ActiveItem == -1 || Button != mbLeft) return;
    // ActiveItem survives the pointer's leaving the rows, so the release has to lie on that very
    // row to choose it.
    if (FLayout.RowAt({X, Y}) != ActiveItem) return;
    TsfSkinMenuItem* I = ItemList[size_t(ActiveItem)].get();
    if (!I->IsSeparator()) I->MouseDown(X, Y);
}

// Takes a key code while the level is visible. Accelerators are tried before the navigation keys,
// and the first row whose caption has the key wins.
void TsfSkinPopupWindow::PopupKeyDown(Integer CharCode)
{
    if (!HandleAllocated() || !IsWindowVisible(Handle()) || FClosing) return;
    TInputScope Busy(this);
    const Integer N = Integer(ItemList.size());
    // Accelerators first.
    for (Integer i = 0; i < N; ++i) {
        TsfSkinMenuItem* I = ItemList[size_t(i)].get();
        if (!IsAccel(Word(CharCode), I->MenuItem->Caption())) continue;
        if (ActiveItem != -1 && ActiveItem != i) ItemList[size_t(ActiveItem)]->MouseLeave();
        ActiveItem = i;
        I->MouseEnter(false);
        // Entering the row can close the menu, so the choice is made just if the level is still
        // open.
        if (!FClosing) I->MouseDown(0, 0);
        return;
    }
    TsfSkinMenuItem* Cur = ActiveItem >= 0 && ActiveItem < N ? ItemList[size_t(ActiveItem)].get() : nullptr;
    switch (CharCode) {
    case VK_RETURN:
        if (Cur) Cur->MouseDown(0, 0);
        break;
    case VK_RIGHT:
        // Right opens a submenu, but does not run the command of a row without children as Enter
        // does.
        if (Cur && Cur->MenuItem->Count() > 0) Cur->MouseDown(0, 0);
        break;
    case VK_DOWN:
    case VK_UP:
        StepToUsable(CharCode == VK_DOWN);
        break;
    case VK_LEFT:
    case VK_ESCAPE:
        CloseLevelByKey(CharCode == VK_ESCAPE);
        break;
    default:
        break;
    }
}

// Down or Up: the next usable row lights, the rows scrolling with it.
void TsfSkinPopupWindow::StepToUsable(bool Down)
{
    const Integer N = Integer(ItemList.size());
    std::vector<bool> Usable(static_cast<size_t>(N), false);
    for (Integer i = 0; i < N; ++i)
        Usable[size_t(i)] = ItemList[size_t(i)]->MenuItem->Enabled() && !ItemList[size_t(i)]->IsSeparator();
    const Integer Start = FLayout.VisibleStartIndex();
    OldActiveItem = ActiveItem;
    ActiveItem = Down ? FLayout.NextUsable(ActiveItem, Usable, ScrollCode != 0)
                      : FLayout.PrevUsable(ActiveItem, Usable, ScrollCode != 0);
    // If the step scrolled the rows, their places are renewed and painted before the new row
    // lights, since the highlight is drawn at the row's ObjectRect.
    if (FLayout.VisibleStartIndex() != Start) {
        SyncRows();
        RepaintWindow();
    }
    if (ActiveItem != OldActiveItem) {
        ItemList[size_t(ActiveItem)]->MouseEnter(true);
        if (OldActiveItem != -1) ItemList[size_t(OldActiveItem)]->MouseLeave();
    }
}

// Left or Escape: a submenu closes back to its parent's row; Escape on the
// first level closes the menu.
void TsfSkinPopupWindow::CloseLevelByKey(bool Escape)
{
    const Integer Index = ParentMenu->IndexOfLevel(this);
    if (ParentMenu->LevelCount() > 1) {
        if (Index > 0) {
            TsfSkinPopupWindow* Up = ParentMenu->Level(Index - 1);
            if (Up->ActiveItem >= 0 && Up->ActiveItem < Integer(Up->ItemList.size())) {
                TsfSkinMenuItem* P = Up->ItemList[size_t(Up->ActiveItem)].get();
                // The parent's row gives up its held state but is still Active, so it is drawn lit
                // and the keys go on from there.
                P->Down = false;
                Up->DrawItem(P);
            }
        }
        // The deepest level is the one that closes: with levels 0, 1 and 2 open, level 2 goes.
        ParentMenu->CloseLevels(ParentMenu->LevelCount() - 1);
    } else if (Escape) {
        ParentMenu->CloseLevels(0);
        // PopupKeyDown's input scope keeps this level from being freed by the line before, so
        // ParentMenu can still be read. Left on a single level does not come here and does
        // nothing.
        ParentMenu->HandKeysBack();
    }
}

// Handles the level's own messages: it refuses activation, paints from the buffer and takes clicks
// on the release of a button. What it does not know goes to the inherited handling.
void TsfSkinPopupWindow::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_ERASEBKGND:
        PaintMenu(reinterpret_cast<HDC>(Message.WParam));
        FErased = true;
        // Everything that was to be painted is: no paint follows to draw it again.
        ValidateRect(Handle(), nullptr);
        Message.Result = 1;
        return;
    case WM_PAINT: {
        // The level paints on erasing; a paint without an erase draws it here.
        FErased = false;
        PAINTSTRUCT PS;
        HDC DC = BeginPaint(Handle(), &PS);
        if (!FErased) PaintMenu(DC);
        EndPaint(Handle(), &PS);
        Message.Result = 0;
        return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // The cast to short keeps the sign of the coordinates, which are negative left of or above
        // the window while it has the mouse captured.
        MouseUp(Message.Msg == WM_LBUTTONUP ? mbLeft : mbRight, static_cast<short>(LOWORD(Message.LParam)),
                static_cast<short>(HIWORD(Message.LParam)));
        Message.Result = 0;
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Presses are swallowed, since rows act on the release.
        Message.Result = 0;
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

// ---------------------------------------------------------------------------
// TsfSkinMenu

TsfSkinMenu::TsfSkinMenu(TComponent* AOwner, TCustomForm* AForm)
    : TComponent(AOwner), FForm(AForm), FDefaultMenuItemFont(std::make_unique<TFont>())
{
    FDefaultMenuItemFont->SetName(u"Arial");
    FDefaultMenuItemFont->SetHeight(14);
    FDefaultMenuItemFont->SetStyle(0);
    // The form tells of its end, and Notification then forgets it.
    if (FForm) FForm->FreeNotification(this);
}

TsfSkinMenu::~TsfSkinMenu()
{
    *FAlive = false;
    // The alive flag is cleared before this line, so a method still running further up, such as
    // ItemAction after a command, can tell that the engine is gone. Closing the levels may also
    // run the close handler.
    CloseLevels(0);
    SkinClock()->StopTimers(this);
}

void TsfSkinMenu::SetDefaultMenuItemHeight(Integer Value)
{
    if (Value > 0) FDefaultMenuItemHeight = Value;
}

void TsfSkinMenu::SetDefaultMenuItemFont(TFont* Value)
{
    if (Value) FDefaultMenuItemFont->Assign(Value);
}

// A bitmap of one pixel is enough, since texts are measured here and not drawn. It is kept for
// later levels, and the font put on it by CreateItems stays for SizeAndPlace.
TCanvas* TsfSkinMenu::MeasureCanvas()
{
    if (!FMeasure) {
        FMeasure = std::make_unique<TsfBitmap>();
        FMeasure->SetSize(1, 1);
    }
    return FMeasure->Canvas();
}

bool TsfSkinMenu::WaitTimerRunning() const { return SkinClock()->TimerRunning(this, WaitTimerId); }

void TsfSkinMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPopupCtrl) FPopupCtrl = nullptr;
    if (AComponent == FDCtrl) FDCtrl = nullptr;
    if (AComponent == FForm) FForm = nullptr;
    // A level freed by other ways than CloseLevels is taken off the list here, so that it is not
    // released a second time.
    auto It = std::find(FPopupList.begin(), FPopupList.end(), AComponent);
    if (It != FPopupList.end()) FPopupList.erase(It);
}

void TsfSkinMenu::SetPopupCtrl(TControl* Value)
{
    if (FPopupCtrl == Value) return;
    // Both control pointers share one registration when they name the same control. It is
    // cancelled just when the other pointer does not need it.
    if (FPopupCtrl && FPopupCtrl != FDCtrl) FPopupCtrl->RemoveFreeNotification(this);
    FPopupCtrl = Value;
    if (FPopupCtrl) FPopupCtrl->FreeNotification(this);
}

void TsfSkinMenu::SetDCtrl(TControl* Value)
{
    if (FDCtrl == Value) return;
    if (FDCtrl && FDCtrl != FPopupCtrl) FDCtrl->RemoveFreeNotification(this);
    FDCtrl = Value;
    if (FDCtrl) FDCtrl->FreeNotification(this);
}

// Gets the engine ready for a new menu, closing one that still shows. FFirst and the focus are
// noted beforehand, because CloseLevels clears FVisible.
void TsfSkinMenu::StartPopup(TControl* APopupCtrl, TsfSkinData* ASkinData, bool SupportDirectlyMouseUp)
{
    FSupportDirectlyMouseUp = SupportDirectlyMouseUp;
    FFirst = !FVisible;
    // When a menu replaces one that is showing, the focus remembered at the first opening is kept.
    if (!FVisible) FKeysBefore = GetFocus();
    FClickedOpen = LastUserInput() == TUserInput::Pointer;
    if (!FPopupList.empty()) CloseLevels(0);
    SetPopupCtrl(APopupCtrl);
    WorkArea = {};
    // Menus stay on the monitor of the form, or on the screen's work area when the form has no
    // window.
    if (FForm && FForm->HandleAllocated()) GetMonitorRect(FForm->Handle(), true, WorkArea);
    else GetScreenRect(true, WorkArea);
    SkinData = ASkinData;
}

void TsfSkinMenu::Popup(TControl* APopupCtrl, TsfSkinData* ASkinData, Integer StartIndex, const TRect& R,
                        TMenuItem* AItem, bool PopupUp, bool SupportDirectlyMouseUp)
{
    StartPopup(APopupCtrl, ASkinData, SupportDirectlyMouseUp);
    // With nothing to show, an earlier menu has been closed by now but no new one opens and
    // FVisible stays false.
    if (AItem && AItem->Count() > 0 && StartIndex < AItem->Count()) {
        FVisible = true;
        FItem2 = nullptr;
        OpenLevel(R, AItem, StartIndex, false, PopupUp);
        // Levels opened from here on are submenus, and ShowLevel does not fade them.
        FFirst = false;
    }
}

void TsfSkinMenu::Popup2(TControl* APopupCtrl, TsfSkinData* ASkinData, Integer StartIndex, const TRect& R,
                         TMenuItem* AItem, TMenuItem* AItem2, bool PopupUp, bool SupportDirectlyMouseUp)
{
    StartPopup(APopupCtrl, ASkinData, SupportDirectlyMouseUp);
    const Integer Total = (AItem ? AItem->Count() : 0) + (AItem2 ? AItem2->Count() : 0);
    // The start index may lie in the second part: with 5 and 3 items, 6 is accepted and 8 is not.
    // The first part must have items in either case.
    if (AItem && AItem->Count() > 0 && StartIndex < Total) {
        FVisible = true;
        FItem2 = AItem2;
        OpenLevel(R, AItem, StartIndex, false, PopupUp);
        // OpenLevel joins the second part to a level while FItem2 is set, so it is cleared before
        // submenus can open.
        FItem2 = nullptr;
        FFirst = false;
    }
}

void TsfSkinMenu::OpenLevel(const TRect& R, TMenuItem* AItem, Integer StartIndex, bool PopupByItem, bool PopupUp)
{
    TsfSkinData* Skin = LevelSkin();
    auto* Level = new TsfSkinPopupWindow(this, this, Skin ? Skin->PopupWindow.get() : nullptr,
                                         FSupportDirectlyMouseUp);
    // The level joins the list before it is shown, because showing asks for its index and lights a
    // row, which calls back into the engine.
    FPopupList.push_back(Level);
    if (FItem2) Level->Show2(R, AItem, FItem2, StartIndex, PopupByItem, PopupUp);
    else Level->Show(R, AItem, StartIndex, PopupByItem, PopupUp);
}

void TsfSkinMenu::FreeLevel(TsfSkinPopupWindow* Level)
{
    // WItem points at a row the level owns, so a pending submenu of that level is called off
    // before the rows go.
    if (WItem && WItem->Parent == Level) {
        SkinClock()->StopTimer(this, WaitTimerId);
        WItem = nullptr;
    }
    Level->Release();
}

// Closes the levels from FromIndex on, the deepest first. With 0 the menu as a whole ends: the
// opener is told and the close handler runs.
void TsfSkinMenu::CloseLevels(Integer FromIndex)
{
    FromIndex = std::max(0, FromIndex);
    while (Integer(FPopupList.size()) > FromIndex) {
        TsfSkinPopupWindow* Level = FPopupList.back();
        // Off the list first, so that what runs during the release no longer finds the level by
        // index.
        FPopupList.pop_back();
        FreeLevel(Level);
    }
    if (FromIndex != 0) return;
    SkinClock()->StopTimer(this, WaitTimerId);
    WItem = nullptr;
    FVisible = false;
    TControl* Opener = FPopupCtrl;
    // The opener is kept in FDCtrl for the command message ItemAction sends after the close. Set
    // in this order, the pointers pass the control on without losing its free notification.
    SetDCtrl(Opener);
    SetPopupCtrl(nullptr);
    if (Opener) DeliverSkinMenuMessage(Opener, WM_SKINMENUCLOSE);
    if (OnMenuClose) {
        // The handler is taken out before it runs, so it is called once per menu and may open
        // another menu with a handler of its own.
        TNotifyEvent Handler = std::move(OnMenuClose);
        OnMenuClose = nullptr;
        Handler(this);
    }
}

void TsfSkinMenu::Hide()
{
    // Read first, because CloseLevels clears FVisible.
    const bool Shown = FVisible;
    CloseLevels(0);
    SkinClock()->StopTimer(this, WaitTimerId);
    WItem = nullptr;
    if (FForm && FForm->HandleAllocated()) SendMessageW(FForm->Handle(), WM_SKINMENUCLOSE, 0, 0);
    // The menu had the keys through the application's messages, never the
    // focus: they go back where they were (a tray menu left the tray icon's
    // hidden window in front).
    if (Shown) HandKeysBack();
}

Integer TsfSkinMenu::IndexOfLevel(const TsfSkinPopupWindow* Level) const
{
    auto It = std::find(FPopupList.begin(), FPopupList.end(), Level);
    return It == FPopupList.end() ? -1 : Integer(It - FPopupList.begin());
}

void TsfSkinMenu::WaitTimerProc()
{
    SkinClock()->StopTimer(this, WaitTimerId);
    TsfSkinMenuItem* Item = WItem;
    if (!Item) return;
    // The action below can run program code that closes the menu, so the level is held until this
    // method is done.
    TsfSkinPopupWindow::TInputScope Busy(Item->Parent);
    ItemAction(Item->Parent, Item, false, true);
}

// Decides what a row does when lit (Click false) or chosen (Click true). Without children,
// lighting closes deeper levels and choosing closes the menu and runs the command. With children,
// lighting by the pointer starts the submenu delay, lighting by a key does nothing more, and
// choosing opens the submenu at once.
void TsfSkinMenu::ItemAction(TsfSkinPopupWindow* Level, TsfSkinMenuItem* Item, bool Kb, bool Click)
{
    SkinClock()->StopTimer(this, WaitTimerId);
    WItem = nullptr;
    const Integer Index = IndexOfLevel(Level);
    if (Index < 0) return;
    if (Item->MenuItem->Count() == 0) {
        if (!Click) {
            if (Index + 1 < LevelCount()) CloseLevels(Index + 1);
            return;
        }
        // The item, its menu and its command are read before Hide, which may free the level and
        // the row with it. The menu item is no part of the level.
        TMenuItem* MenuItem = Item->MenuItem;
        TMenu* Menu = MenuItem->GetParentMenu();
        const Word Command = MenuItem->Command();
        Hide();
        // The menu is closed before the command runs; the command may free
        // the menu, the engine's form or the opener.
        const std::shared_ptr<bool> Alive = FAlive;
        if (Menu) Menu->DispatchCommand(Command);
        else MenuItem->Click();
        // The flag is tested before FDCtrl is read, since the engine itself may be gone.
        // Notification has cleared FDCtrl if just the control was freed.
        if (*Alive && FDCtrl) DeliverSkinMenuMessage(FDCtrl, WM_SKINMENUCOMMAND);
        return;
    }
    if (!Click) {
        if (Kb) return;
        if (Index + 1 < LevelCount()) CloseLevels(Index + 1);
        WItem = Item;
        SkinClock()->StartTimer(this, WaitTimerId, SubmenuDelay, [this] { WaitTimerProc(); });
        return;
    }
    if (Index + 1 < LevelCount()) CloseLevels(Index + 1);
    TMenuItem* MenuItem = Item->MenuItem;
    const std::shared_ptr<bool> Alive = FAlive;
    // The item's own command runs before its submenu opens, so its handler can still change the
    // children to be shown.
    if (TMenu* Menu = MenuItem->GetParentMenu()) Menu->DispatchCommand(MenuItem->Command());
    // The order of the tests matters: the engine must exist before its list is asked, and the
    // level must be in that list before it is touched.
    if (!*Alive || IndexOfLevel(Level) < 0 || Level->Closing()) return;
    Item->Down = true;
    // The row's place on the screen, which the submenu is placed beside. A row 3, 22, 150, 42 in a
    // level at 200, 100 gives 203, 122, 350, 142.
    const TRect R = OffsetR(Item->ObjectRect, Level->Left(), Level->Top());
    OpenLevel(R, MenuItem, 0, true, false);
}

// ---------------------------------------------------------------------------
// TsfSkinPopupMenu

TsfSkinPopupMenu::TsfSkinPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

TsfSkinPopupMenu::~TsfSkinPopupMenu() = default;

void TsfSkinPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSD) FSD = nullptr;
    if (AComponent == FComponentForm) FComponentForm = nullptr;
    if (AComponent == FSkinComponentObject) {
        // The interface pointer and the watched component are the same object, so both are
        // forgotten together.
        FSkinComponent = nullptr;
        FSkinComponentObject = nullptr;
    }
}

void TsfSkinPopupMenu::SetSkinData(TsfSkinData* Value)
{
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) FSD->FreeNotification(this);
}

void TsfSkinPopupMenu::SetComponentForm(TCustomForm* Value)
{
    if (FComponentForm) FComponentForm->RemoveFreeNotification(this);
    FComponentForm = Value;
    if (FComponentForm) FComponentForm->FreeNotification(this);
}

void TsfSkinPopupMenu::SetSkinComponent(TsfSkinMenuOwner* Value)
{
    if (FSkinComponentObject) FSkinComponentObject->RemoveFreeNotification(this);
    FSkinComponent = Value;
    // The free notification needs the component behind the interface. An owner that is no
    // component is used but not watched.
    FSkinComponentObject = dynamic_cast<TComponent*>(Value);
    if (FSkinComponentObject) FSkinComponentObject->FreeNotification(this);
}

TsfSkinMenuOwner* SkinMenuOwnerOf(TCustomForm* Form)
{
    if (!Form) return nullptr;
    for (Integer i = 0; i < Form->ComponentCount(); ++i)
        if (auto* C = dynamic_cast<TsfSkinMenuOwner*>(Form->Components(i))) return C;
    return nullptr;
}

// The thread's GUI state covers the system's own menus. The skin's menus are ordinary popup
// windows to the system, so the thread's visible windows are searched for them, ending at the
// first one found.
bool MenuShowing()
{
    GUITHREADINFO Info = {};
    Info.cbSize = sizeof(Info);
    if (GetGUIThreadInfo(GetCurrentThreadId(), &Info) && (Info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)))
        return true;
    bool Found = false;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Wnd, LPARAM Data) CALLBACK -> BOOL {
            TWinControl* C = IsWindowVisible(Wnd) ? FindControl(Wnd) : nullptr;
            if (!dynamic_cast<TsfSkinPopupWindow*>(C) && !dynamic_cast<TsfSkinImagesMenuPopupWindow*>(C)) return TRUE;
            *reinterpret_cast<bool*>(Data) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

// Looks for the component that runs the menu: the one set explicitly, else one on the set form, on
// the owner when that is a form, or on the owner's owner.
TsfSkinMenuOwner* TsfSkinPopupMenu::FindSkinComponent() const
{
    TsfSkinMenuOwner* C = FSkinComponent;
    if (!C) {
        TCustomForm* F = FComponentForm;
        if (!F) F = dynamic_cast<TCustomForm*>(Owner());
        if (!F && Owner()) F = dynamic_cast<TCustomForm*>(Owner()->Owner());
        C = SkinMenuOwnerOf(F);
    }
    // An MDI child's menus open through the main form's component.
    if (C && C->Form() && C->Form()->FormStyle() == fsMDIChild && Application->MainForm())
        if (TsfSkinMenuOwner* Main = SkinMenuOwnerOf(Application->MainForm())) C = Main;
    return C;
}

// The common way of the popup calls. OnPopup runs first, so its handler can still change the items
// or the skin before they are read; the skin found is then kept for later popups.
void TsfSkinPopupMenu::DoPopupAt(TControl* ACtrl, const TRect& R, bool APopupUp, bool ADirectly, bool ANeedsSkin)
{
    if (OnPopup) OnPopup(this);
    TsfSkinMenuOwner* C = FindSkinComponent();
    if (C && !FSD) SetSkinData(C->MenusSkinData() ? C->MenusSkinData() : C->SkinData());
    // With ANeedsSkin the menu stays closed when no skin data was found; otherwise it opens in the
    // default look.
    if (!C || (ANeedsSkin && !FSD)) return;
    TsfSkinMenuHost& Host = C->Menus();
    TsfSkinMenu* Engine = Host.SkinMenu();
    if (Engine->Visible()) Host.SkinMenuClose();
    Host.SkinMenuOpen();
    FPopupPoint = {R.Left, R.Top};
    Engine->Popup(ACtrl, FSD, 0, R, Items(), APopupUp, ADirectly);
    // Set after Popup, because the engine fires and clears its handler when it closes an earlier
    // menu on the way.
    if (OnMenuClose) Engine->OnMenuClose = OnMenuClose;
}

void TsfSkinPopupMenu::Popup(Integer X, Integer Y)
{
    DoPopupAt(nullptr, {X, Y, X, Y}, false, FSupportDirectlyMouseUp, false);
}

void TsfSkinPopupMenu::PopupFromRect(const TRect& R, bool APopupUp) { DoPopupAt(nullptr, R, APopupUp, false, false); }

void TsfSkinPopupMenu::PopupFromRect2(TControl* ACtrl, const TRect& R, bool APopupUp)
{
    DoPopupAt(ACtrl, R, APopupUp, false, false);
}

void TsfSkinPopupMenu::Popup2(TControl* ACtrl, Integer X, Integer Y)
{
    DoPopupAt(ACtrl, {X, Y, X, Y}, false, false, true);
}

// ---------------------------------------------------------------------------
// The images menu: items and their collection

TsfImagesMenuItem::TsfImagesMenuItem(TCollection* ACollection) : TCollectionItem(ACollection) {}

void TsfImagesMenuItem::Assign(TPersistent* Source)
{
    if (auto* S = dynamic_cast<TsfImagesMenuItem*>(Source)) {
        // The fields are set directly and Changed is called once at the end, so the collection
        // reports one change and not one per property.
        FImageIndex = S->FImageIndex;
        FCaption = S->FCaption;
        Button = S->Button;
        Hint = S->Hint;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TsfImagesMenuItem::SetCaption(const String& Value)
{
    FCaption = Value;
    Changed(false);
}

void TsfImagesMenuItem::SetImageIndex(Integer Value)
{
    FImageIndex = Value;
    Changed(false);
}

TsfImagesMenuItems::TsfImagesMenuItems(TsfSkinImagesMenu* AImagesMenu)
    : TCollection([](TCollection* C) { return new TsfImagesMenuItem(C); }), FImagesMenu(AImagesMenu)
{
}

void TsfImagesMenuItems::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    // The button showing the selection repaints.
    if (FImagesMenu->OnInternalChange) FImagesMenu->OnInternalChange(FImagesMenu);
}

// ---------------------------------------------------------------------------
// TsfSkinImagesMenu

TsfSkinImagesMenu::TsfSkinImagesMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TsfImagesMenuItems>(this)),
      FDefaultFont(std::make_unique<TFont>())
{
    FDefaultFont->SetName(u"Arial");
    FDefaultFont->SetHeight(14);
    FDefaultFont->SetStyle(0);
}

TsfSkinImagesMenu::~TsfSkinImagesMenu()
{
    if (FPopupWindow) {
        // Both pointers are cut before the delete, so neither the window nor the menu reaches back
        // to the other while the window goes.
        TsfSkinImagesMenuPopupWindow* W = FPopupWindow;
        FPopupWindow = nullptr;
        W->ImagesMenu = nullptr;
        delete W;
    }
}

void TsfSkinImagesMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FSkinData) FSkinData = nullptr;
    if (AComponent == static_cast<TComponent*>(FSkinHint)) FSkinHint = nullptr;
    if (AComponent == FPopupWindow) FPopupWindow = nullptr;
}

void TsfSkinImagesMenu::SetImages(TCustomImageList* Value)
{
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

TComponent* TsfSkinImagesMenu::MenuSkinHint() const { return FSkinHint; }

void TsfSkinImagesMenu::SetMenuSkinHint(TComponent* Value) { SetSkinHint(dynamic_cast<TsfSkinHint*>(Value)); }

void TsfSkinImagesMenu::SetSkinHint(TsfSkinHint* Value)
{
    if (FSkinHint) FSkinHint->RemoveFreeNotification(this);
    FSkinHint = Value;
    if (FSkinHint) FSkinHint->FreeNotification(this);
}

void TsfSkinImagesMenu::SetSkinData(TsfSkinData* Value)
{
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) FSkinData->FreeNotification(this);
}

void TsfSkinImagesMenu::SetItemIndex(Integer Value)
{
    // The index is not checked here. SelectedItem answers nil for one outside the items, so it may
    // be set before the items are filled in.
    FItemIndex = Value;
    if (OnInternalChange) OnInternalChange(this);
}

TsfImagesMenuOptions TsfSkinImagesMenu::Options() const
{
    return {UseSkinFont, ShowHints, AlphaBlend, AlphaBlendAnimation, AlphaBlendValue};
}

void TsfSkinImagesMenu::SetOptions(const TsfImagesMenuOptions& Value)
{
    UseSkinFont = Value.UseSkinFont;
    ShowHints = Value.ShowHints;
    AlphaBlend = Value.AlphaBlend;
    AlphaBlendAnimation = Value.AlphaBlendAnimation;
    AlphaBlendValue = Value.AlphaBlendValue;
}

void TsfSkinImagesMenu::SetColumnsCount(Integer Value)
{
    if (Value >= 1 && Value <= 50) FColumnsCount = Value;
}

TsfImagesMenuItem* TsfSkinImagesMenu::SelectedItem() const
{
    if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return nullptr;
    return FItems->GetItem(FItemIndex);
}

void TsfSkinImagesMenu::Popup(Integer X, Integer Y) { PopupFromRect({X, Y, X, Y}); }

void TsfSkinImagesMenu::PopupFromRect(const TRect& R)
{
    // A grid that is still open closes without a choice. The focus is noted just when none was
    // open, so a reopened menu gives the keys back to where they were at first.
    if (FPopupWindow) FPopupWindow->Hide(false);
    else FKeysBefore = GetFocus();
    // Runs before the images are checked, so that its handler can still supply them or change the
    // items.
    if (OnMenuPopup) OnMenuPopup(this);
    if (!FImages || FImages->Count() == 0) return;
    // CloseUp compares with this to tell a new choice from the same one made again.
    FOldItemIndex = FItemIndex;
    FPopupWindow = new TsfSkinImagesMenuPopupWindow(this);
    FPopupWindow->FOnItemChanged = [this](TObject* Sender) { OnItemChanged(Sender); };
    FPopupWindow->Show(R);
}

void TsfSkinImagesMenu::Hide()
{
    if (FPopupWindow) FPopupWindow->Hide(false);
}

void TsfSkinImagesMenu::OnItemChanged(TObject*)
{
    // The index is -1 when the pointer is on no item. The event reports that too, while the main
    // window's message goes out for a real item alone.
    const Integer Index = FPopupWindow ? FPopupWindow->MouseInItem : -1;
    if (OnItemIndexChanged) OnItemIndexChanged(this, Index);
    if (MainWindowHandle && Index >= 0 && Index < FItems->Count())
        SendMessageW(MainWindowHandle, WM_IMAGESMENUHOVER, WPARAM(FItems->GetItem(Index)->Color), LPARAM(Index));
}

// Called by the popup window when it hides. The window is detached before the events run, so a
// handler may open the menu again; AProcessEvents is true when an item was chosen and false when
// the grid was given up.
void TsfSkinImagesMenu::CloseUp(bool AProcessEvents)
{
    TsfSkinImagesMenuPopupWindow* W = FPopupWindow;
    FPopupWindow = nullptr;
    if (W) {
        W->ImagesMenu = nullptr;
        // Out of sight before the chosen row's action, which may read the
        // screen (a colour pick from it).
        W->SetVisible(false);
        // Freed after its own input handling, when that is still running.
        if (W->FInput > 0) W->FFreePending = true;
        else delete W;
        Application->KeyboardBack(FKeysBefore);
    }
    if (AProcessEvents && FItemIndex != -1) {
        if (TsfImagesMenuItem* I = SelectedItem(); I && I->OnClick) I->OnClick(this);
        if (OnItemClick) OnItemClick(this);
        // Choosing the selected item again fires the click events but no change events. The close
        // events below follow in either case.
        if (FItemIndex != FOldItemIndex) {
            if (OnInternalChange) OnInternalChange(this);
            if (OnChange) OnChange(this);
        }
    }
    if (OnInternalMenuClose) OnInternalMenuClose(this);
    if (OnMenuClose) OnMenuClose(this);
}

// ---------------------------------------------------------------------------
// TsfSkinImagesMenuPopupWindow

namespace {

// Marks input handling of the grid as running. Handlers nest, as OnAppMessage calls GridKeyDown
// and that calls Hide; CloseUp sees the count and sets the pending flag, and the outermost scope
// then deletes the window.
class TGridInput {
public:
    explicit TGridInput(Integer& Count, bool& Pending, TsfSkinImagesMenuPopupWindow* W)
        : FCount(Count), FPending(Pending), FWindow(W)
    {
        ++FCount;
    }
    ~TGridInput()
    {
        if (--FCount == 0 && FPending) delete FWindow;
    }
    TGridInput(const TGridInput&) = delete;
    TGridInput& operator=(const TGridInput&) = delete;

private:
    Integer& FCount;
    bool& FPending;
    TsfSkinImagesMenuPopupWindow* FWindow;
};

}  // namespace

TsfSkinImagesMenuPopupWindow::TsfSkinImagesMenuPopupWindow(TsfSkinImagesMenu* AOwner)
    : TCustomControl(AOwner), ImagesMenu(AOwner)
{
    SetControlStyle(ControlStyle() | csOpaque);
    SetVisible(false);
}

TsfSkinImagesMenuPopupWindow::~TsfSkinImagesMenuPopupWindow()
{
    SkinClock()->StopTimers(this);
    if (FHooked) {
        // The hook holds this window's pointer, so it is taken out here if the window goes without
        // Hide.
        Application->OnMessage = OldAppMessage;
        FHooked = false;
    }
    if (GetCapture() == (HandleAllocated() ? Handle() : nullptr)) ReleaseCapture();
}

void TsfSkinImagesMenuPopupWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = Application->Handle();
    Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

// One entry per item in the items' order, so an index into it is also one into the grid's
// rectangles. An item that is both header and button counts as a header.
std::vector<TsfGridItemKind> TsfSkinImagesMenuPopupWindow::Kinds() const
{
    std::vector<TsfGridItemKind> K;
    TsfImagesMenuItems* Items = ImagesMenu->ImagesItems();
    for (Integer i = 0; i < Items->Count(); ++i) {
        TsfImagesMenuItem* I = Items->GetItem(i);
        K.push_back(I->Header ? TsfGridItemKind::Header : I->Button ? TsfGridItemKind::Button : TsfGridItemKind::Cell);
    }
    return K;
}

// Needs an image list, which PopupFromRect has checked. It settles whether the skin's window
// picture is used, computes the grid and stores each item's rectangle in the item for painting.
void TsfSkinImagesMenuPopupWindow::Layout()
{
    TsfSkinData* SD = ImagesMenu->SkinData();
    TsfDataSkinPopupWindow* PW = SD && !SD->Empty ? SD->PopupWindow.get() : nullptr;
    WindowPicture = PW ? SkinPicture(SD, PW->WindowPictureIndex) : nullptr;
    FSkinSupport = PW && WindowPicture;
    MaskPicture = FSkinSupport ? SkinPicture(SD, PW->MaskPictureIndex) : nullptr;
    TCustomImageList* Images = ImagesMenu->Images();
    // Cells leave 5 pixels on each side of a picture, so images of 16 x 16 give cells of 26 x 26.
    // PaintGrid draws at the same offset of 5.
    const Integer CW = Images->Width() + 10, CH = Images->Height() + 10;
    Integer HeaderH = CH;
    if (SD && !SD->Empty) {
        const Integer L = SD->GetControlIndex(u"label");
        if (L >= 0 && !RectEmpty(SD->CtrlList[size_t(L)]->SkinRect)) HeaderH = SD->CtrlList[size_t(L)]->SkinRect.Height();
    }
    const TPoint Origin = FSkinSupport ? TPoint{PW->ItemsRect.Left, PW->ItemsRect.Top} : TPoint{5, 5};
    FGrid = LayoutImagesGrid(Kinds(), CW, CH, ImagesMenu->ColumnsCount(), Origin.X, Origin.Y, HeaderH, FSkinSupport,
                             FSkinSupport ? WindowPicture->Width() : 0, FSkinSupport ? WindowPicture->Height() : 0,
                             FSkinSupport ? PW->ItemsRect : TRect{});
    TsfImagesMenuItems* Items = ImagesMenu->ImagesItems();
    for (Integer i = 0; i < Items->Count(); ++i) Items->GetItem(i)->ItemRect = FGrid.ItemRects[size_t(i)];
    if (FSkinSupport)
        FFrame = MoveFrameToSize(PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, PW->ItemsRect,
                                 WindowPicture->Width(), WindowPicture->Height(), FGrid.Width, FGrid.Height);
}

void TsfSkinImagesMenuPopupWindow::Show(const TRect& R)
{
    Layout();
    TRect A;
    // The grid opens on the monitor of the active form, else of the visible main form, else of the
    // form that owns the menu; without one with a window it uses the screen's work area.
    TCustomForm* Where = Screen->ActiveCustomForm();
    if (!Where && Application->MainForm() && Application->MainForm()->Visible()) Where = Application->MainForm();
    if (!Where && ImagesMenu->Owner()) Where = dynamic_cast<TCustomForm*>(ImagesMenu->Owner());
    if (Where && Where->HandleAllocated()) GetMonitorRect(Where->Handle(), true, A);
    else GetScreenRect(true, A);
    const TPoint P = PlaceImagesGrid(R, FGrid.Width, FGrid.Height, A);
    SetBounds(P.X, P.Y, FGrid.Width, FGrid.Height);
    if (MaskPicture)
        SetPopupRegion(Handle(), ImagesMenu->SkinData()->PopupWindow.get(), MaskPicture, FFrame, FGrid.Width,
                       FGrid.Height);
    const bool Layered = ImagesMenu->AlphaBlend && SkinMenuLayeredWindows;
    const bool Fades = Layered && ImagesMenu->AlphaBlendAnimation;
    if (Layered) {
        SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
        SetWindowAlpha(Handle(), Fades ? 0 : ImagesMenu->AlphaBlendValue);
    }
    SetWindowPos(Handle(), HWND_TOPMOST, P.X, P.Y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (Fades) {
        FFade.Start(ImagesMenu->AlphaBlendValue);
        SkinClock()->StartTimer(this, 1, TsfFormFade::StepInterval, [this] { FadeStep(); });
    }
    // The grid does not take the focus, so it gets keys and outside clicks from the application's
    // messages. The earlier handler is kept and put back when the grid hides.
    OldAppMessage = Application->OnMessage;
    Application->OnMessage = [this](MSG& Msg, bool& Handled) { OnAppMessage(Msg, Handled); };
    FHooked = true;
}

void TsfSkinImagesMenuPopupWindow::FadeStep()
{
    SetWindowAlpha(Handle(), Byte(FFade.Next()));
    if (!FFade.Running()) SkinClock()->StopTimer(this, 1);
}

void TsfSkinImagesMenuPopupWindow::HideHint()
{
    if (ImagesMenu && ImagesMenu->ShowHints && ImagesMenu->SkinHint()) ImagesMenu->SkinHint()->HideHint();
}

// The scope has to open before CloseUp is called: it makes CloseUp leave the window for the scope
// to delete, so this method can end on a living object.
void TsfSkinImagesMenuPopupWindow::Hide(bool AProcessEvents)
{
    TGridInput Busy(FInput, FFreePending, this);
    HideHint();
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    // The hook and the capture are given up before CloseUp runs the program's handlers, which may
    // open windows or menus of their own.
    if (FHooked) {
        FHooked = false;
        Application->OnMessage = OldAppMessage;
    }
    if (GetCapture() == Handle()) ReleaseCapture();
    if (TsfSkinImagesMenu* M = ImagesMenu) M->CloseUp(AProcessEvents);
}

void TsfSkinImagesMenuPopupWindow::OnAppMessage(MSG& Msg, bool& Handled)
{
    if (!ImagesMenu) return;
    TGridInput Busy(FInput, FFreePending, this);
    if (Msg.message == WM_KEYDOWN) {
        GridKeyDown(Integer(Msg.wParam));
        // The key is turned into an empty message and reported as handled, so the control with the
        // focus does not get it as well.
        Msg.message = WM_NULL;
        Handled = true;
        return;
    }
    if (Msg.message == WM_LBUTTONDOWN) {
        // A press outside closes the grid without a choice and still goes on to the window it was
        // meant for. One inside is left to Dispatch.
        if (WindowFromPoint(Msg.pt) != Handle()) Hide(false);
        return;
    }
    if (IsImagesMenuCloseMessage(Msg.message)) Hide(false);
}

void TsfSkinImagesMenuPopupWindow::GridKeyDown(Integer Key)
{
    if (!ImagesMenu) return;
    TGridInput Busy(FInput, FFreePending, this);
    switch (Key) {
    case VK_RETURN:
    case VK_SPACE:
        // With no item hot, Enter and Space confirm the present selection.
        if (MouseInItem != -1) ImagesMenu->FItemIndex = MouseInItem;
        Hide(true);
        return;
    case VK_ESCAPE:
        Hide(false);
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        // The next item is worked out from the rectangles, so Up and Down follow the grid as it is
        // laid out. The repaint is saved when there is nowhere to go.
        const Integer Next = ImagesGridMove(Kinds(), FGrid.ItemRects, MouseInItem, Key);
        if (Next != MouseInItem) {
            OldMouseInItem = MouseInItem;
            MouseInItem = Next;
            Invalidate();
        }
        return;
    }
    default:
        return;
    }
}

void TsfSkinImagesMenuPopupWindow::MouseMoveAt(const TPoint& P)
{
    if (!ImagesMenu) return;
    const Integer Hit = ImagesGridItemAt(Kinds(), FGrid.ItemRects, P);
    MouseInItem = Hit;
    if (Hit == -1) HideHint();
    // Moves within the same item end here, so the grid is not painted again and the hint does not
    // flicker.
    if (MouseInItem == OldMouseInItem) return;
    OldMouseInItem = MouseInItem;
    Invalidate();
    TsfSkinHint* H = ImagesMenu->SkinHint();
    if (ImagesMenu->ShowHints && H && MouseInItem != -1) {
        H->HideHint();
        const String& Text = ImagesMenu->ImagesItems()->GetItem(MouseInItem)->Hint;
        if (!Text.empty()) H->ActivateHint2(Text);
    }
    // The hover change is told at once (the colour previews follow the mouse).
    if (FOnItemChanged) FOnItemChanged(this);
}

void TsfSkinImagesMenuPopupWindow::Dispatch(TMessage& Message)
{
    const TPoint P{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_ERASEBKGND:
        // Nothing is erased because PaintGrid covers the whole window in one copy; erasing first
        // would flicker.
        Message.Result = 1;
        return;
    case WM_MOUSEMOVE:
        GridMouseMove(P);
        break;
    case WM_MOUSELEAVE:
        GridMouseLeave();
        break;
    case WM_LBUTTONDOWN:
        GridPress(P);
        break;
    case WM_LBUTTONUP:
        GridRelease(P);
        break;
    case WM_ACTIVATEAPP:
        // Another program became active: a sent message no hook sees.
        if (!Message.WParam && ImagesMenu) Hide(false);
        break;
    default:
        TCustomControl::Dispatch(Message);
        return;
    }
    Message.Result = 0;
}

void TsfSkinImagesMenuPopupWindow::GridMouseMove(const TPoint& P)
{
    TGridInput Busy(FInput, FFreePending, this);
    if (!FTracking) {
        // The system reports the leaving once per request, so it is asked for again on the first
        // move after each WM_MOUSELEAVE.
        TRACKMOUSEEVENT T{sizeof(T), TME_LEAVE, Handle(), 0};
        FTracking = TrackMouseEvent(&T) != FALSE;
    }
    MouseMoveAt(P);
}

void TsfSkinImagesMenuPopupWindow::GridMouseLeave()
{
    FTracking = false;
    HideHint();
    MouseInItem = OldMouseInItem = -1;
    Invalidate();
}

// A press just records its state for the painting; the choice falls on release. FItemDown tells a
// press on an item from one on the border or a header.
void TsfSkinImagesMenuPopupWindow::GridPress(const TPoint& P)
{
    TGridInput Busy(FInput, FFreePending, this);
    HideHint();
    FDown = true;
    FItemDown = ImagesGridItemAt(Kinds(), FGrid.ItemRects, P) != -1;
    Invalidate();
}

void TsfSkinImagesMenuPopupWindow::GridRelease(const TPoint& P)
{
    TGridInput Busy(FInput, FFreePending, this);
    const Integer Hit = ImagesGridItemAt(Kinds(), FGrid.ItemRects, P);
    // The item under the release counts, even if the press was on another. FDown must be set, so
    // the release of the click that opened the grid chooses nothing.
    if (FDown && Hit != -1 && ImagesMenu) {
        FDown = FItemDown = false;
        ImagesMenu->FItemIndex = Hit;
        Hide(true);
    } else {
        FDown = FItemDown = false;
        // The next press anywhere reaches the grid or its message hook.
        if (GetCapture() == Handle()) ReleaseCapture();
        SetCapture(Handle());
        Invalidate();
    }
}

void TsfSkinImagesMenuPopupWindow::Paint() { PaintGrid(Canvas()->Handle()); }

void TsfSkinImagesMenuPopupWindow::PaintGrid(HDC DC)
{
    if (!ImagesMenu) return;
    const Integer W = Width(), H = Height();
    TsfBitmap B;
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    TsfSkinData* SD = ImagesMenu->SkinData();
    // From here on an empty skin counts as none, so one test of SD covers both.
    if (SD && SD->Empty) SD = nullptr;
    if (FSkinSupport) {
        CreatePopupImage(&B, SD->PopupWindow.get(), WindowPicture, FFrame, W, H, true);
    } else {
        C->Pen()->SetColor(clBtnShadow);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clWindow);
        C->Rectangle(0, 0, W, H);
    }
    const Integer Sel = ImagesMenu->ShowSelectedItem ? ImagesMenu->ItemIndex() : -1;
    // The cell look ("menuitembutton", else "resizebutton") and the label of headers.
    TsfDataSkinButtonControl* Btn = nullptr;
    TsfDataSkinLabelControl* Lbl = nullptr;
    if (SD) {
        Integer i = SD->GetControlIndex(u"menuitembutton");
        if (i < 0) i = SD->GetControlIndex(u"resizebutton");
        if (i >= 0) Btn = dynamic_cast<TsfDataSkinButtonControl*>(SD->CtrlList[size_t(i)].get());
        const Integer l = SD->GetControlIndex(u"label");
        if (l >= 0) Lbl = dynamic_cast<TsfDataSkinLabelControl*>(SD->CtrlList[size_t(l)].get());
    }
    TsfBitmap* BtnPic = Btn ? SkinPicture(SD, Btn->PictureIndex) : nullptr;
    // Button items take their text colour at rest from the skin's menu row, and the other colours
    // from the cell's look.
    TsfDataSkinMenuItem* Row = SD ? FindMenuItemData(SD, false) : nullptr;
    TCustomImageList* Images = ImagesMenu->Images();
    TsfImagesMenuItems* Items = ImagesMenu->ImagesItems();
    for (Integer i = 0; i < Items->Count(); ++i) {
        TsfImagesMenuItem* I = Items->GetItem(i);
        const TRect& R = I->ItemRect;
        C->Brush()->SetStyle(bsClear);
        if (I->Header) {
            TsfBitmap* LPic = Lbl ? SkinPicture(SD, Lbl->PictureIndex) : nullptr;
            if (Lbl && LPic && !RectEmpty(Lbl->SkinRect)) {
                TsfBitmap Strip;
                CreateHSkinImage(Lbl->LTPoint.X, Lbl->SkinRect.Width() - Lbl->RTPoint.X, &Strip, LPic, Lbl->SkinRect,
                                 R.Width(), Lbl->SkinRect.Height(), Lbl->StretchEffect);
                Strip.Draw(&B, R.Left, R.Top);
                if (ImagesMenu->UseSkinFont) {
                    C->Font()->SetName(Lbl->FontName);
                    C->Font()->SetHeight(Lbl->FontHeight);
                    C->Font()->SetStyle(Lbl->FontStyle);
                } else {
                    C->SetFont(ImagesMenu->DefaultFont());
                    TakeSkinCharset(SD, C->Font());
                }
                C->Font()->SetColor(Lbl->FontColor);
                TRect T{R.Left + Lbl->ClRect.Left, R.Top + Lbl->ClRect.Top,
                        R.Right - (Lbl->SkinRect.Width() - Lbl->ClRect.Right), R.Top + Lbl->SkinRect.Height()};
                DrawWideText(C, I->Caption(), T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            } else {
                C->SetFont(ImagesMenu->DefaultFont());
                C->Font()->SetColor(clWindowText);
                TRect T = R;
                DrawWideText(C, I->Caption(), T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
            continue;
        }
        // 0 plain, 1 hot, 2 pressed.
        Integer Look = 0;
        // The selected item looks pressed as long as the mouse button is not held on an item.
        // While it is, the item under the pointer takes that look instead.
        if (i == Sel && !(FDown && FItemDown)) Look = 2;
        else if (i == MouseInItem) Look = (FDown && FItemDown) ? 2 : 1;
        if (Look != 0) {
            if (Btn && BtnPic) {
                TRect Src = Btn->SkinRect;
                // A look the skin lacks falls back: pressed to hot, and hot to the button's plain
                // picture.
                if (Look == 2 && !RectEmpty(Btn->DownSkinRect)) Src = Btn->DownSkinRect;
                else if (!RectEmpty(Btn->ActiveSkinRect)) Src = Btn->ActiveSkinRect;
                // The corner points on the right and at the bottom move by the difference in size.
                // For a picture 20 wide in a cell of 26, a right corner at 16 goes to 22, and the
                // borders keep their width.
                const Integer DW = R.Width() - Src.Width(), DH = R.Height() - Src.Height();
                const TPoint NLT = Btn->LTPoint, NRT{Btn->RTPoint.X + DW, Btn->RTPoint.Y},
                             NLB{Btn->LBPoint.X, Btn->LBPoint.Y + DH}, NRB{Btn->RBPoint.X + DW, Btn->RBPoint.Y + DH};
                const TRect NCL{Btn->ClRect.Left, Btn->ClRect.Top, Btn->ClRect.Right + DW, Btn->ClRect.Bottom + DH};
                TsfBitmap Cell;
                CreateSkinImage(Btn->LTPoint, Btn->RTPoint, Btn->LBPoint, Btn->RBPoint, Btn->ClRect, NLT, NRT, NLB, NRB,
                                NCL, &Cell, BtnPic, Src, R.Width(), R.Height(), true, Btn->LeftStretch,
                                Btn->TopStretch, Btn->RightStretch, Btn->BottomStretch, Btn->StretchEffect,
                                Btn->StretchType);
                Cell.Draw(&B, R.Left, R.Top);
            } else {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(Look == 2 ? DefaultDownColor : DefaultHotColor);
                C->FillRect(R);
                C->Brush()->SetColor(DefaultFrameColor);
                C->FrameRect(R);
            }
        }
        Integer TextLeft = R.Left;
        if (HasListImage(Images, I->ImageIndex())) {
            Images->Draw(C, R.Left + 5, R.Top + 5, I->ImageIndex(), true);
            // The caption starts 5 pixels after the picture, or at the cell's edge when the item
            // has no valid image.
            TextLeft = R.Left + 5 + Images->Width() + 5;
        }
        if (I->Button && !I->Caption().empty()) {
            C->Brush()->SetStyle(bsClear);
            if (SD && Row && Btn) {
                if (ImagesMenu->UseSkinFont) {
                    C->Font()->SetName(Btn->FontName);
                    C->Font()->SetHeight(Btn->FontHeight);
                    C->Font()->SetStyle(Btn->FontStyle);
                } else {
                    C->SetFont(ImagesMenu->DefaultFont());
                }
                TakeSkinCharset(SD, C->Font());
                C->Font()->SetColor(Look == 2 ? Btn->DownFontColor : Look == 1 ? Btn->ActiveFontColor : Row->FontColor);
            } else {
                C->SetFont(ImagesMenu->DefaultFont());
                C->Font()->SetColor(clWindowText);
            }
            TRect T{TextLeft, R.Top, R.Right, R.Bottom};
            // A caption too wide for its place is aligned left, so that its beginning stays
            // readable; centred, it would lose both ends.
            const bool Fits = GetWideTextWidth(C, I->Caption()) <= T.Width();
            DrawWideText(C, I->Caption(), T, (Fits ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
        }
    }
    B.Draw(DC, 0, 0);
}

// The answer is -1 both without a valid selection and for a selected item that has that image
// index itself.
Integer TsfSkinImagesMenu::SelectedImageIndex() const
{
    TsfImagesMenuItem* I = SelectedItem();
    return I ? I->ImageIndex() : -1;
}

String TsfSkinImagesMenu::SelectedCaption() const
{
    TsfImagesMenuItem* I = SelectedItem();
    return I ? I->Caption() : String();
}

TColor TsfSkinImagesMenu::SelectedColor() const
{
    TsfImagesMenuItem* I = SelectedItem();
    return I ? I->Color : clNone;
}

void TsfSkinImagesMenu::AddItem(Integer ImageIndex, const String& Caption, bool Button, TColor Color)
{
    TsfImagesMenuItem* I = FItems->Add();
    I->SetImageIndex(ImageIndex);
    I->SetCaption(Caption);
    I->Button = Button;
    I->Color = Color;
}

void TsfSkinImagesMenu::SetItemCaption(Integer Index, const String& Caption)
{
    if (Index >= 0 && Index < FItems->Count()) FItems->GetItem(Index)->SetCaption(Caption);
}

TColor TsfSkinImagesMenu::ItemColor(Integer Index) const
{
    // An index outside the items answers clNone, so callers can pass on the -1 that
    // OnItemIndexChanged reports for no item.
    return Index >= 0 && Index < FItems->Count() ? FItems->GetItem(Index)->Color : clNone;
}
