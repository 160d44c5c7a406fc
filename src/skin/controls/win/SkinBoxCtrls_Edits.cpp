// The skinned edits of SkinBoxCtrls: the plain edit, the skinned edit, the
// numeric edit, the spin edit and the track edit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinClock_Win.h"
#include "skin/controls/win/SkinMenuHooks.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// The skin descriptions leave a rectangle null when the skin has no such picture; callers test
// with this and then fall back to another state's rectangle or copy nothing.
bool HasArea(const TRect& R) { return !IsNullRect(R); }

// The hover poll of the skinned edit (timer 1 of the edit on the skin clock).
constexpr Cardinal EditHoverTimer = 1;
constexpr Cardinal EditHoverInterval = 100;
// The track edit's fade-in steps.
constexpr Cardinal TrackFadeTimer = 2;
constexpr Cardinal TrackFadeInterval = 5;

// The built-in look of a small button by its state (pressed, hot, normal).
void DrawEditButtonFace(TCanvas* C, const TRect& R, bool Pressed, bool Hot, bool Framed)
{
    // Pressed wins over hot, so a caller may pass both for a button held under the cursor.
    C->Brush()->SetColor(Pressed ? TColor(0xB59385) : Hot ? TColor(0xD2BDB6) : clBtnFace);
    C->FillRect(R);
    // An idle face gets a border only when Framed. The skinned edit asks for one, while the spin
    // edit passes false, so its idle buttons stay flat until hot or pressed.
    if (!Framed && !Pressed && !Hot) return;
    C->Brush()->SetColor(Pressed || Hot ? TColor(0x800000) : clBtnShadow);
    C->FrameRect(R);
}

// Dst mixed towards Behind: Kf of Behind's colour.
void MixTowards(TsfBitmap* Dst, const TsfBitmap* Behind, Integer BX, Integer BY, double Kf)
{
    // BX and BY are the place of Dst's top-left corner within Behind. Kf is expected in 0..1: 0
    // leaves Dst as drawn and 1 replaces it with Behind.
    if (!Behind || Dst->Empty()) return;
    for (Integer Y = 0; Y < Dst->Height(); ++Y)
        for (Integer X = 0; X < Dst->Width(); ++X) {
            const Integer SX = X + BX, SY = Y + BY;
            // Pixels of Dst that fall outside Behind keep their own colour, so the two bitmaps
            // need not be the same size.
            if (SX < 0 || SY < 0 || SX >= Behind->Width() || SY >= Behind->Height()) continue;
            auto* D = reinterpret_cast<uint8_t*>(Dst->PixelAddress(X, Y));
            const auto* S = reinterpret_cast<const uint8_t*>(Behind->PixelAddress(SX, SY));
            // The first three bytes of the pixel are mixed and rounded. With D 200, S 100 and Kf
            // 0.25 the result is 200 + (100 - 200) * 0.25 = 175. With Kf in 0..1 the result lies
            // between the two bytes, so the cast cannot wrap.
            for (int I = 0; I < 3; ++I) D[I] = uint8_t(std::lround(D[I] + (S[I] - D[I]) * Kf));
        }
}

// Without a table the built-in English text is used. With a table its answer is taken as it comes,
// and the English text is not consulted.
String ResStr(TsfResourceStrData* Table, const char16_t* Key, const char16_t* English)
{
    return Table ? Table->GetResStr(Key) : String(English);
}

}  // namespace

// Windows is asked at each call, so a changed regional setting counts from the next key or parse
// on. Only the first character of the setting is used, and a failed call or an empty setting gives
// the point.
Char SkinDecimalSeparator()
{
    wchar_t Buf[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Buf, 8) > 0 && Buf[0]) return Char(Buf[0]);
    return u'.';
}

// ---------------------------------------------------------------------------
// The plain edit

TsfCustomEdit::TsfCustomEdit(TComponent* AOwner) : inherited(AOwner)
{
    SetControlStyle(ControlStyle() | csOpaque);
}

TsfCustomEdit::~TsfCustomEdit() { FreeSysPopupMenu(); }

void TsfCustomEdit::SetEditTransparent(bool Value)
{
    // An unchanged value returns early, so setting it again causes no repaint.
    if (FEditTransparent == Value) return;
    FEditTransparent = Value;
    // Without a window the stored flag is enough, because CreateParams reads it when the window is
    // made.
    if (!HandleAllocated()) return;
    // Of the window's styles only the extended transparent one follows the
    // setting: the window takes it as it is, keeping its text, caret and focus.
    TCreateParams Params;
    // CreateParams is called here just to learn the extended style, and no window is made from the
    // result. The call is virtual, so a descendant has the last word: the skinned edit removes
    // WS_EX_TRANSPARENT in its override, and this setter respects that.
    CreateParams(Params);
    const LONG_PTR Old = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
    // One bit is swapped and the others stay as the live window has them, including those set
    // after its creation.
    const LONG_PTR New = (Old & ~LONG_PTR(WS_EX_TRANSPARENT)) | (Params.ExStyle & WS_EX_TRANSPARENT);
    if (New != Old) SetWindowLongPtrW(Handle(), GWL_EXSTYLE, New);
    Invalidate();
}

TPopupMenu* TsfCustomEdit::SysPopupMenu() const { return FSysPopupMenu ? FSysPopupMenu->Menu() : nullptr; }

// The window gets neither border nor client edge, as the descendants draw their own frame. A
// password edit has to stay single-line because Windows masks text only in single-line edits; such
// a window therefore ignores the formatting rectangle that CalcImageRects sends.
void TsfCustomEdit::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    Params.Style &= ~DWORD(WS_BORDER);
    Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
    if (FEditTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
    // A multi-line window takes a formatting rectangle (the images need one).
    if (PasswordChar())
        Params.Style |= ES_PASSWORD;
    else
        Params.Style |= ES_MULTILINE;
}

void TsfCustomEdit::Invalidate()
{
    if (!FEditTransparent || !HandleAllocated()) {
        inherited::Invalidate();
        return;
    }
    // A see-through edit must be erased at each change: its text is drawn without a background, so
    // old characters and selection would otherwise stay visible under the new ones. This is why so
    // many handlers below end in Invalidate.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void TsfCustomEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFONT:
        // A window not shown yet is drawn whole when it shows: no redraw now.
        if (!(GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE)) Message.LParam = 0;
        inherited::Dispatch(Message);
        // Sent after the window has taken the font: 2 pixels on the left, none on the right.
        // DrawDisabledText starts left-aligned text at the same 2 pixels, so enabled and disabled
        // text line up.
        SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 0));
        return;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        // In read-only mode the editing commands end here, whether they come from the menu or from
        // another sender. The Delete key is stopped separately in WMKeyDown.
        if (FEditReadOnly) {
            Message.Result = 0;
            return;
        }
        inherited::Dispatch(Message);
        if (FEditTransparent) Invalidate();
        return;
    case WM_SKINMENUCOMMAND:
        // The built menu outlives its popup call and is freed here, before the next one is built,
        // or with the edit.
        FreeSysPopupMenu();
        return;
    }
    inherited::Dispatch(Message);
}

void TsfCustomEdit::Change()
{
    if (FEditTransparent && !Designing()) Invalidate();
    inherited::Change();
}

void TsfCustomEdit::WMChar(TWMKey& Message)
{
    const Char Key = Char(Message.CharCode());
    if (Key == 27 || Key == 13) {
        // Never typed: the form's default and cancel buttons get them.
        Char Copy = Key;
        // The handler gets a copy, so changing or clearing the key there does not keep it from the
        // form. Returning without the inherited call also keeps the multi-line window from
        // inserting a line break on Enter.
        if (OnKeyPress) OnKeyPress(this, Copy);
        if (TCustomForm* Form = GetParentForm(this)) Form->Perform(CM_DIALOGKEY, Key, Message.LParam);
        return;
    }
    if (!AcceptChar(Key)) return;
    inherited::WMChar(Message);
}

void TsfCustomEdit::WMKeyDown(TWMKey& Message)
{
    if (FEditReadOnly && Message.CharCode() == VK_DELETE) return;
    inherited::WMKeyDown(Message);
    if (FEditTransparent) Invalidate();
}

void TsfCustomEdit::WMGetDlgCode(TMessage& Message)
{
    inherited::WMGetDlgCode(Message);
    // The multi-line window would keep Tab; it moves the focus as in any edit.
    Message.Result &= ~LRESULT(DLGC_WANTTAB);
}

void TsfCustomEdit::WMEraseBkgnd(TMessage& Message)
{
    if (!FEditTransparent || Designing()) {
        inherited::WMEraseBkgnd(Message);
        return;
    }
    // What the parent shows here, so the text is drawn over a fresh background.
    const TRect R = ClientRect();
    // The parent's look is composed in a bitmap and copied in one step. An empty client area skips
    // this, as there is nothing to draw, and the erase is still reported as done.
    if (R.Width() > 0 && R.Height() > 0) {
        TsfBitmap B;
        B.SetSize(R.Width(), R.Height());
        DrawParentBackground(this, B.Canvas());
        B.Draw(reinterpret_cast<HDC>(Message.WParam), 0, 0);
    }
    // A non-zero result tells Windows that the background is done, so it does not fill it again
    // with the class brush.
    Message.Result = 1;
}

void TsfCustomEdit::WMSetFocus(TMessage& Message)
{
    inherited::WMSetFocus(Message);
    // Done after the inherited handler, when the window already has the focus.
    if (AutoSelect()) SelectAll();
    if (FEditTransparent) Invalidate();
}

void TsfCustomEdit::WMKillFocus(TMessage& Message)
{
    inherited::WMKillFocus(Message);
    if (FEditTransparent) Invalidate();
}

void TsfCustomEdit::WMLButtonDown(TWMMouse& Message)
{
    FDown = true;
    inherited::WMLButtonDown(Message);
    if (FEditTransparent) Invalidate();
}

void TsfCustomEdit::WMLButtonUp(TWMMouse& Message)
{
    FDown = false;
    inherited::WMLButtonUp(Message);
}

void TsfCustomEdit::WMMouseMove(TWMMouse& Message)
{
    inherited::WMMouseMove(Message);
    // Dragging with the left button held changes the selection, so the see-through text needs a
    // fresh background at each move. FDown, set and cleared by the two button handlers, limits
    // this to drags.
    if (FDown && FEditTransparent) Invalidate();
}

void TsfCustomEdit::WMMove(TMessage& Message)
{
    inherited::WMMove(Message);
    // A window being made has drawn nothing yet and is invalid whole.
    if (FEditTransparent && !(ControlState() & csCreating)) Invalidate();
}

void TsfCustomEdit::WMSetText(TMessage& Message)
{
    inherited::WMSetText(Message);
    if (FEditTransparent) Invalidate();
}

// Answers the window's colour request for a see-through edit. The null brush makes the window fill
// nothing, so the background from the erase stays. The text colour has to be set here because the
// inherited handler is bypassed.
void TsfCustomEdit::TransparentColor(TMessage& Message)
{
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, ColorToRGB(Font()->Color()));
    Message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

void TsfCustomEdit::CNCtlColorEdit(TMessage& Message)
{
    if (FEditTransparent && !Designing())
        TransparentColor(Message);
    else
        inherited::CNCtlColorEdit(Message);
}

// Windows sends the static variant for a disabled or read-only edit, so both variants need the
// same answer, or the background would turn opaque in those states.
void TsfCustomEdit::CNCtlColorStatic(TMessage& Message)
{
    if (FEditTransparent && !Designing())
        TransparentColor(Message);
    else
        inherited::CNCtlColorStatic(Message);
}

void TsfCustomEdit::CMCancelMode(TMessage& Message)
{
    inherited::CMCancelMode(Message);
    if (OnEditCancelMode) OnEditCancelMode(this, reinterpret_cast<TControl*>(Message.LParam));
}

void TsfCustomEdit::WMContextMenu(TMessage& Message)
{
    // A menu assigned to the edit replaces the built-in one entirely.
    if (PopupMenu()) {
        inherited::WMContextMenu(Message);
        return;
    }
    CreateSysPopupMenu();
    // Without menu services no menu is built, and the request ends quietly here.
    if (!FSysPopupMenu) return;
    // The coordinates are signed 16-bit values packed in one parameter; the casts through short
    // keep the sign.
    Integer X = short(LOWORD(Message.LParam)), Y = short(HIWORD(Message.LParam));
    if (X < 0 || Y < 0) {
        // From the keyboard: at the control's centre.
        const TPoint P = ClientToScreen({0, 0});
        X = P.X + Width() / 2;
        Y = P.Y + Height() / 2;
    }
    FSysPopupMenu->Popup2(this, X, Y);
}

void TsfCustomEdit::FreeSysPopupMenu()
{
    if (!FSysPopupMenu) return;
    TsfSkinPopupMenuLink* M = FSysPopupMenu;
    // The member is cleared before the delete, so code reached while the menu is being destroyed
    // finds no menu instead of a dying one.
    FSysPopupMenu = nullptr;
    delete M->Menu();
}

// Builds the menu anew for each request, so captions follow the current skin and the enabled
// states follow the selection, the undo state and the clipboard of this moment. FSysPopupMenu
// stays null when there are no services or they give no menu.
void TsfCustomEdit::CreateSysPopupMenu()
{
    FreeSysPopupMenu();
    TsfSkinMenuServices* Services = SkinMenuServices();
    if (!Services) return;
    FSysPopupMenu = Services->CreateSkinPopupMenu(this);
    if (!FSysPopupMenu) return;
    TCustomForm* Form = GetParentForm(this);
    // For an MDI child the menu is tied to the application's main form, while the skin table below
    // is still looked up through the edit's own form.
    if (Form && Form->FormStyle() == fsMDIChild && Application) Form = Application->MainForm();
    FSysPopupMenu->SetComponentForm(Form);
    TsfResourceStrData* Table = nullptr;
    if (TsfSkinFormLink* SF = Form ? Services->GetSkinForm(GetParentForm(this)) : nullptr)
        if (TsfSkinData* SD = SF->SkinData()) Table = SD->ResourceStrData();

    const Integer TextLength = Integer(Text().size());
    // The helper decides which commands apply from undo, selection, text length, read-only mode
    // and whether the clipboard holds Unicode text. The items below only copy its answer.
    const TsfEditMenuState S = SkinEditMenuState(CanUndo(), SelStart(), SelLength(), TextLength, FEditReadOnly,
                                                 IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE);
    TPopupMenu* Menu = FSysPopupMenu->Menu();
    // A caption of "-" makes a separator, which gets neither an enabled state nor a handler. The
    // action is copied into the handler, since the reference captures of this lambda end with the
    // function, long before an item is clicked.
    auto Add = [&](const String& Caption, bool Enabled, std::function<void()> Action) {
        auto* Item = new TMenuItem(Menu);
        Item->SetCaption(Caption);
        if (Caption != u"-") {
            Item->SetEnabled(Enabled);
            Item->OnClick = [Action](TObject*) { Action(); };
        }
        Menu->Items()->Add(Item);
    };
    Add(ResStr(Table, u"EDIT_UNDO", u"Undo"), S.Undo, [this] { Undo(); });
    Add(u"-", true, nullptr);
    Add(ResStr(Table, u"EDIT_CUT", u"Cut"), S.Cut, [this] { CutToClipboard(); });
    Add(ResStr(Table, u"EDIT_COPY", u"Copy"), S.Copy, [this] { CopyToClipboard(); });
    Add(ResStr(Table, u"EDIT_PASTE", u"Paste"), S.Paste, [this] { PasteFromClipboard(); });
    Add(ResStr(Table, u"EDIT_DELETE", u"Delete"), S.Delete, [this] { ClearSelection(); });
    Add(u"-", true, nullptr);
    Add(ResStr(Table, u"EDIT_SELECTALL", u"Select All"), S.SelectAll, [this] { SelectAll(); });
}

// ---------------------------------------------------------------------------
// The skinned edit

TsfSkinCustomEdit::TsfSkinCustomEdit(TComponent* AOwner)
    : TsfSkinnedControlOf(AOwner, u"edit"), FDefaultFont(std::make_unique<TFont>())
{
    EnsureSkinWindowClock();
    SetBorderStyle(bsNone);
    // The field is set directly and not through SetEditTransparent, as the window that the setter
    // would restyle comes later.
    FEditTransparent = true;
    Font()->SetName(u"Arial");
    Font()->SetStyle(0);
    Font()->SetHeight(14);
    Font()->SetColor(clBlack);
    FDefaultFont->Assign(Font());
    // Hooked up after the first Assign, so copying the initial font does not run DefaultFontChange
    // in the middle of construction.
    FDefaultFont->OnChange = [this](TObject* Sender) { DefaultFontChange(Sender); };
    SetBounds(Left(), Top(), Width(), 20);
}

// The clock holds a callback that captures this edit, so it must be stopped before the edit goes.
TsfSkinCustomEdit::~TsfSkinCustomEdit() { SkinClock()->StopTimers(this); }

void TsfSkinCustomEdit::DefaultFontChange(TObject*)
{
    // With a skin description in use, the default font is merely stored; ChangeSkinData assigns it
    // when the look falls back.
    if (FIndex == -1) Font()->Assign(FDefaultFont.get());
}

// The free notification lets Notification clear FSD when the skin data is destroyed first. Null or
// empty data is just stored: GetSkinData, which runs before each paint, then sets FIndex to -1 and
// the built-in look appears.
void TsfSkinCustomEdit::SetSkinData(TsfSkinData* Value)
{
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) FSD->FreeNotification(this);
    if (FSD && !FSD->Empty && !Designing()) ChangeSkinData();
}

void TsfSkinCustomEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSD) FSD = nullptr;
    if (AComponent == FImages) FImages = nullptr;
}

void TsfSkinCustomEdit::Loaded()
{
    inherited::Loaded();
    SetSkinCharset(Font(), FSD);
}

void TsfSkinCustomEdit::SetButtonMode(bool Value)
{
    if (FButtonMode == Value) return;
    FButtonMode = Value;
    // In the designer the description name follows the mode. While a form is loading it is left
    // alone, so the stored name is not overwritten.
    if (Designing() && !(ComponentState() & csLoading)) FSkinDataName = Value ? u"buttonedit" : u"edit";
    // The new window's client area is laid out by WMNCCalcSize, which leaves or omits the room for
    // the button according to FButtonMode.
    RecreateWnd();
}

void TsfSkinCustomEdit::SetDefaultColor(TColor Value)
{
    FDefaultColor = Value;
    // Refreshes FIndex before the test below, as the skin data may have been filled or emptied
    // since the last look-up.
    GetSkinData();
    if (FIndex == -1) Invalidate();
}

void TsfSkinCustomEdit::SetDefaultWidth(Integer Value)
{
    FDefaultWidth = Value;
    GetSkinData();
    if (FIndex == -1 && Value > 0) SetWidth(Value);
}

void TsfSkinCustomEdit::SetDefaultHeight(Integer Value)
{
    FDefaultHeight = Value;
    GetSkinData();
    // The height is taken literally only in the built-in look with FUseSkinFont set. In the other
    // cases it is worked out by AdjustHeight from the font, the images and the skin geometry.
    if (FIndex == -1 && Value > 0 && FUseSkinFont)
        SetHeight(Value);
    else
        AdjustHeight();
}

void TsfSkinCustomEdit::SetAlphaBlend(bool Value)
{
    if (FAlphaBlend == Value) return;
    FAlphaBlend = Value;
    RedrawFrame();
    Invalidate();
}

void TsfSkinCustomEdit::SetAlphaBlendValue(Byte Value)
{
    FAlphaBlendValue = Value;
    if (!FAlphaBlend) return;
    RedrawFrame();
    Invalidate();
}

void TsfSkinCustomEdit::SetImages(TCustomImageList* Value)
{
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    // The text rectangle is renewed first, as the images take room from it. The height follows
    // below unless the skin fixes it, which is the case with a description in use and FUseSkinFont
    // set.
    CalcImageRects(true);
    GetSkinData();
    if (!(FIndex != -1 && FUseSkinFont)) AdjustHeight();
}

void TsfSkinCustomEdit::SetButtonImageIndex(Integer Value)
{
    if (FButtonImageIndex == Value) return;
    FButtonImageIndex = Value;
    RedrawFrame();
}

void TsfSkinCustomEdit::SetLeftImageIndex(Integer Value)
{
    FLeftImageIndex = Value;
    CalcImageRects(true);
}

void TsfSkinCustomEdit::SetRightImageIndex(Integer Value)
{
    FRightImageIndex = Value;
    CalcImageRects(true);
}

void TsfSkinCustomEdit::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // The frame paints itself and the background is painted from the erase.
    Params.ExStyle &= ~DWORD(WS_EX_TRANSPARENT);
    Params.Style &= ~DWORD(WS_BORDER);
}

// Copies the description into the members that layout and painting use. It is called at the start
// of nearly every step instead of once, because the skin data can change in between. With no
// description the other members keep their last values, so code must test FIndex before using
// them.
void TsfSkinCustomEdit::GetSkinData()
{
    FIndex = !FSD || FSD->Empty ? -1 : FSD->GetControlIndex(FSkinDataName);
    if (FIndex == -1) return;
    auto* D = dynamic_cast<TsfDataSkinEditControl*>(FSD->CtrlList[FIndex].get());
    if (!D) {
        // Another kind of description under the name: the built-in look.
        FIndex = -1;
        return;
    }
    Picture = FSD->ActiveBitmap(D->PictureIndex);
    FGeometry.SkinRect = D->SkinRect;
    FGeometry.ClRect = D->ClRect;
    FGeometry.ButtonRect = D->ButtonRect;
    FGeometry.RTPoint = D->RTPoint;
    // A skin without a picture for the active state shows the normal one. NeedMouseTimer later
    // compares the two rectangles to see whether hovering changes the look.
    ActiveSkinRect = HasArea(D->ActiveSkinRect) ? D->ActiveSkinRect : D->SkinRect;
    LOffset = D->LTPoint.X;
    // LOffset is measured from the left edge and ROffset from the right one. With a SkinRect 100
    // wide and RTPoint.X at 90, ROffset is 10.
    ROffset = D->SkinRect.Width() - D->RTPoint.X;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    DisabledFontColor = D->DisabledFontColor;
    ActiveFontColor = D->ActiveFontColor;
    ActiveButtonRect = D->ActiveButtonRect;
    // A button without a pressed picture uses the active one.
    DownButtonRect = HasArea(D->DownButtonRect) ? D->DownButtonRect : D->ActiveButtonRect;
    UnEnabledButtonRect = D->UnEnabledButtonRect;
    StretchEffect = D->StretchEffect;
}

// Goes by the flag kept in WMSetFocus and WMKillFocus, not by a question to the system, so
// painting inside those handlers already sees the new state.
bool TsfSkinCustomEdit::Focused_() const { return FHasFocus && const_cast<TsfSkinCustomEdit*>(this)->HandleAllocated(); }

TColor TsfSkinCustomEdit::CurrentFontColor()
{
    if (!Enabled()) return FIndex == -1 ? clGrayText : DisabledFontColor;
    if (FIndex == -1) return FDefaultFont->Color();
    return Focused_() ? ActiveFontColor : FontColor;
}

// Applies a new skin in an order that matters: description first, then font and size, then the
// frame, then charset and colour, which the Assign calls above would overwrite. AdjustHeight comes
// after the font because it measures it, and the repaint closes the sequence.
void TsfSkinCustomEdit::ChangeSkinData()
{
    GetSkinData();
    if (FIndex == -1) {
        Font()->Assign(FDefaultFont.get());
        if (FDefaultWidth > 0) SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) SetHeight(FDefaultHeight);
    } else if (FUseSkinFont) {
        ChangeSkinFont(Font(), [&](TFont* F) {
            F->SetName(FontName);
            F->SetStyle(FontStyle);
            F->SetHeight(FontHeight);
        });
        // With the skin's font the edit also takes the skin's height, so the picture is stretched
        // in width alone.
        SetHeight(FGeometry.SkinRect.Height());
    } else {
        Font()->Assign(FDefaultFont.get());
    }
    // The border is the skin's: the window lays its frame out anew, as a new
    // window of the same styles would.
    RenewSkinFrame(this);
    ChangeSkinFont(Font(), [&](TFont* F) {
        if (FSD && FSD->ResourceStrData())
            SetSkinCharset(F, FSD);
        else
            F->SetCharset(FDefaultFont->Charset());
        F->SetColor(CurrentFontColor());
    });
    if (!FUseSkinFont) AdjustHeight();
    if (FImages) CalcImageRects(true);
    RedrawFrame();
    Invalidate();
}

void TsfSkinCustomEdit::CMEnabledChanged(TMessage& Message)
{
    inherited::CMEnabledChanged(Message);
    GetSkinData();
    Font()->SetColor(!Enabled() ? (FIndex == -1 ? clGrayText : DisabledFontColor)
                     : FIndex == -1 ? FDefaultFont->Color()
                                    : FontColor);
    RedrawFrame();
    Invalidate();
}

// A window not shown yet is painted whole when it shows: its frame and
// client area are left alone until then.
void TsfSkinCustomEdit::RedrawFrame()
{
    // The 1 stands for the whole frame instead of a region. The message is sent, not posted, so
    // the frame is up to date when this returns.
    if (Parent() && HandleAllocated() && Showing()) SendMessageW(Handle(), WM_NCPAINT, 1, 0);
}

// Covers the client area only, which is why callers that change the frame as well pair it with
// RedrawFrame.
void TsfSkinCustomEdit::Invalidate()
{
    if (!Parent() || !HandleAllocated()) return;
    // An erase leaves FStopDraw set until the paint that follows it. If a new invalidation comes
    // first, the flag must be cleared, or the next erase would draw its background without the
    // text.
    FStopDraw = false;
    if (Showing()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Fills FEditRect and FButtonRect in window coordinates, not client ones. The geometry comes from
// the last GetSkinData, so callers refresh that first when the skin may have changed.
void TsfSkinCustomEdit::CalcEditRect()
{
    SkinEditRects(Width(), Height(), FButtonMode, FUseSkinFont, Geometry(), FEditRect, FButtonRect);
}

// The font is measured on a scratch bitmap's canvas, so this also works before the edit has a
// window. Font height, image height and skin geometry together give the result.
Integer TsfSkinCustomEdit::CalcEditHeight()
{
    TBitmap Probe;
    Probe.Canvas()->Font()->Assign(Font());
    TEXTMETRICW TM{};
    GetTextMetricsW(Probe.Canvas()->Handle(), &TM);
    const Integer ImageH = FImages ? FImages->Height() : 0;
    GetSkinData();
    return SkinEditHeight(TM.tmHeight, ImageH, Geometry());
}

void TsfSkinCustomEdit::AdjustHeight() { SetHeight(CalcEditHeight()); }

// Whatever height is asked for, the edit mostly sets its own. In the built-in look it comes from
// the font, unless the alignment is client, left or right. In a skin a size change gives the
// skin's height with FUseSkinFont, or the measured height without it. A pure move in a skin keeps
// the height passed in.
void TsfSkinCustomEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    GetSkinData();
    const bool Sized = AWidth != Width() || AHeight != Height();
    if (FIndex == -1 && Align() != alClient && Align() != alLeft && Align() != alRight)
        AHeight = CalcEditHeight();
    else if (Sized && !(FIndex == -1 && FUseSkinFont))
        AHeight = !FUseSkinFont ? CalcEditHeight() : FGeometry.SkinRect.Height();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    Invalidate();
    RedrawFrame();
}

void TsfSkinCustomEdit::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    CalcImageRects(true);
    RedrawFrame();
}

void TsfSkinCustomEdit::CMFontChanged(TMessage& Message)
{
    inherited::CMFontChanged(Message);
    // With the skin's font the height belongs to the skin, so a font change does not alter it.
    // During loading in the designer the stored size is kept.
    if (FUseSkinFont || (Designing() && (ComponentState() & csLoading))) return;
    AdjustHeight();
    if (FIndex == -1) RecreateWnd();
}

// Works out the two image areas and the text rectangle between them in client coordinates. Without
// a window it does nothing; WMSize calls it once the window has a size.
void TsfSkinCustomEdit::CalcImageRects(bool SetRect)
{
    if (!FImages || !HandleAllocated()) return;
    TRect TextR;
    SkinEditImageRects(ClientRect(), FImages->Width(), FLeftImageIndex >= 0, FRightImageIndex >= 0, LeftButton.R,
                       RightButton.R, TextR);
    if (SetRect) {
        RECT R{TextR.Left, TextR.Top, TextR.Right, TextR.Bottom};
        // EM_SETRECT is honoured by multi-line edits only, one reason why CreateParams chooses
        // that style when there is no password character.
        SendMessageW(Handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&R));
    }
}

void TsfSkinCustomEdit::WMNCCalcSize(TMessage& Message)
{
    GetSkinData();
    // Both forms of this message start with the proposed window rectangle, so the same cast serves
    // for either value of WParam.
    auto* R = reinterpret_cast<RECT*>(Message.LParam);
    const Integer H = R->bottom - R->top;
    const TRect In = SkinEditInsets(H, FButtonMode, Geometry());
    R->left += In.Left;
    R->top += In.Top;
    R->right -= In.Right;
    R->bottom -= In.Bottom;
    // A window smaller than its frame must not give an inverted client area. With edges 0 and 10
    // and insets 2 and 19 the right edge would be -9; it is set to 2, which makes the width zero.
    if (R->right < R->left) R->right = R->left;
    if (R->bottom < R->top) R->bottom = R->top;
    // The inherited handler is not called, so the insets above are the entire frame and the system
    // adds no border of its own.
    Message.Result = 0;
}

void TsfSkinCustomEdit::DrawButtonImage(TsfBitmap* B)
{
    // An index of -1 or one past the list draws nothing, and the face below stays bare.
    if (!FImages || FButtonImageIndex < 0 || FButtonImageIndex >= FImages->Count()) return;
    const Integer X = FButtonRect.Left + (FButtonRect.Width() - FImages->Width()) / 2;
    const Integer Y = FButtonRect.Top + (FButtonRect.Height() - FImages->Height()) / 2;
    FImages->Draw(B->Canvas(), X, Y, FButtonImageIndex, Enabled());
}

void TsfSkinCustomEdit::DrawDefaultButtonGlyph(TCanvas* C, const TRect& R)
{
    // Three 2 x 2 dots, 2 pixels apart, centred.
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Enabled() ? clBtnText : clBtnShadow);
    // The 10 pixels are three dots of 2 and two gaps of 2. In a button 17 wide, X is (17 - 10) / 2
    // = 3, so the dots start at 3, 7 and 11.
    const Integer X = R.Left + (R.Width() - 10) / 2, Y = R.Top + (R.Height() - 2) / 2;
    for (Integer I = 0; I < 3; ++I) C->FillRect({X + 4 * I, Y, X + 4 * I + 2, Y + 2});
}

void TsfSkinCustomEdit::DrawResizeButton(TsfBitmap* B)
{
    const Integer W = FButtonRect.Width(), H = FButtonRect.Height();
    if (W <= 0 || H <= 0) return;
    TsfDataSkinButtonControl* D = nullptr;
    // The first name that exists and really describes a button wins. An entry of another kind
    // makes the cast fail, leaves D null and lets the search go on.
    for (const char16_t* Name : {u"editbutton", u"combobutton", u"resizebutton"}) {
        const Integer I = FSD->GetControlIndex(Name);
        if (I != -1 && (D = dynamic_cast<TsfDataSkinButtonControl*>(FSD->CtrlList[I].get()))) break;
    }
    TsfBitmap* P = D ? FSD->ActiveBitmap(D->PictureIndex) : nullptr;
    // Without a usable description the button area keeps the stretched frame already drawn there.
    // DrawFrame comes here only with a description in use, so FSD is set.
    if (!D || !P) return;
    TsfBitmap Face;
    Face.SetSize(W, H);
    const TRect Active = HasArea(D->ActiveSkinRect) ? D->ActiveSkinRect : D->SkinRect;
    const TRect Down = HasArea(D->DownSkinRect) ? D->DownSkinRect : Active;
    // The pressed face needs both flags: a button held while the cursor has moved off it shows as
    // not pressed.
    CreateDescriptionImage(&Face, P, *D, FButtonDown && FButtonActive ? Down : FButtonActive ? Active : D->SkinRect);
    Face.Draw(B, FButtonRect.Left, FButtonRect.Top);
}

// Draws one of three looks: the built-in one without a description or picture, the skin's strip at
// the skin's own height, or the picture stretched to another height. Hovering and having the focus
// both count as hot.
void TsfSkinCustomEdit::DrawFrame(TsfBitmap* B)
{
    const Integer W = Width(), H = Height();
    const bool Hot = FMouseIn || Focused_();
    if (FIndex == -1 || !Picture) {
        TCanvas* C = B->Canvas();
        // The built-in border ends where the button begins, since the button brings its own frame.
        const Integer BW = FButtonMode ? FButtonRect.Width() : 0;
        C->Brush()->SetColor(FDefaultColor);
        C->FillRect({0, 0, W - BW, H});
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect({0, 0, W - BW, H});
        C->Brush()->SetColor(clBtnFace);
        C->FrameRect({1, 1, W - BW - 1, H - 1});
        if (FButtonMode) {
            DrawEditButtonFace(C, FButtonRect, FButtonDown && FButtonActive, FButtonActive, true);
            if (FImages && FButtonImageIndex >= 0 && FButtonImageIndex < FImages->Count()) DrawButtonImage(B);
            else DrawDefaultButtonGlyph(C, FButtonRect);
        }
        return;
    }
    if (FUseSkinFont) {
        TsfBitmap Strip;
        CreateHSkinImage(LOffset, ROffset, &Strip, Picture, Hot ? ActiveSkinRect : FGeometry.SkinRect, W, H,
                         StretchEffect);
        Strip.Draw(B, 0, 0);
        if (FButtonMode) {
            TRect Src;
            if (!Enabled() && HasArea(UnEnabledButtonRect))
                Src = UnEnabledButtonRect;
            else if (FButtonDown && FButtonActive)
                Src = DownButtonRect;
            else if (FButtonActive)
                Src = ActiveButtonRect;
            // In the normal state Src stays null and nothing is copied, leaving the button as the
            // strip already shows it. Src is also null when the skin has no picture for the state
            // in question.
            if (HasArea(Src)) SkinCopyRect(B, FButtonRect, Picture, Src);
            DrawButtonImage(B);
        }
        return;
    }
    // A height of its own: the frame stretched, the button resized.
    CreateStretchImage(B, Picture, Hot ? ActiveSkinRect : FGeometry.SkinRect, FGeometry.ClRect, false);
    if (FButtonMode) {
        DrawResizeButton(B);
        DrawButtonImage(B);
    }
}

// Composes the whole look, client part included, in a bitmap and copies it in one step. It leaves
// ParentImage filled when alpha blending is on, so callers reset it afterwards.
void TsfSkinCustomEdit::PaintFrame(HDC DC, bool ExcludeEdit)
{
    GetSkinData();
    CalcEditRect();
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TsfBitmap B;
    B.SetSize(W, H);
    if (FAlphaBlend) {
        ParentImage = std::make_unique<TsfBitmap>();
        ParentImage->SetSize(W, H);
        DrawParentBackground(this, ParentImage->Canvas());
    }
    DrawFrame(&B);
    // The share of the parent is the complement of the alpha: 255 gives 0 and leaves the look as
    // drawn, 51 gives 0.8 and lets the parent dominate.
    if (FAlphaBlend) MixTowards(&B, ParentImage.get(), 0, 0, 1.0 - FAlphaBlendValue / 255.0);
    TSavedDC Saved(DC);
    // Window paints leave the client area out, as PaintClient draws it with the text; painting it
    // here would wipe the text until the next erase. The FEditRect of CalcEditRect matches, being
    // in window coordinates.
    if (ExcludeEdit) ExcludeClipRect(DC, FEditRect.Left, FEditRect.Top, FEditRect.Right, FEditRect.Bottom);
    B.Draw(DC, 0, 0);
}

void TsfSkinCustomEdit::WMNCPaint(TMessage& Message)
{
    (void)Message;
    if (!HandleAllocated()) return;
    TWindowDC DC(Handle());
    PaintFrame(DC, true);
    ParentImage.reset();
}

// Draws the part of the look that lies under the text. The DC's origin is the client corner, so
// the bitmap goes to 0,0, while everything taken from the skin or the parent must be shifted to
// match the frame around it.
void TsfSkinCustomEdit::PaintClient(HDC DC)
{
    CalcEditRect();
    const Integer W = FEditRect.Width(), H = FEditRect.Height();
    if (W <= 0 || H <= 0) return;
    TsfBitmap B;
    B.SetSize(W, H);
    if (FIndex == -1 || !Picture) {
        B.Canvas()->Brush()->SetColor(FDefaultColor);
        B.Canvas()->FillRect({0, 0, W, H});
    } else {
        const TRect& Cl = FGeometry.ClRect;
        TRect Src = FMouseIn || Focused_() ? ActiveSkinRect : FGeometry.SkinRect;
        // ClRect is relative to SkinRect, so it is moved into picture coordinates. With
        // SkinRect.Left at 100 and ClRect from 5 to 95, the source runs from 105 to 195.
        Src = {Src.Left + Cl.Left, Src.Top + Cl.Top, Src.Left + Cl.Right, Src.Top + Cl.Bottom};
        TsfBitmap Strip;
        // The end widths are cut down to the part inside the client area. For a skin 100 wide with
        // both offsets 10 and ClRect from 3 to 95, the left end is 10 - 3 = 7 and the right one 95
        // + 10 - 100 = 5. The max covers ends that lie wholly in the border.
        CreateHSkinImage(std::max(0, LOffset - Cl.Left), std::max(0, Cl.Right + ROffset - FGeometry.SkinRect.Width()),
                         &Strip, Picture, Src, W, Cl.Height(), StretchEffect);
        // At the skin's own height the strip is drawn as it is; otherwise it is stretched to the
        // client height.
        if (FUseSkinFont)
            Strip.Draw(&B, 0, 0);
        else
            Strip.Draw(&B, TRect{0, 0, W, H});
    }
    if (FAlphaBlend) {
        TsfBitmap Behind;
        Behind.SetSize(Width(), Height());
        DrawParentBackground(this, Behind.Canvas());
        // The parent's look is rendered for the whole control, so the client part is read at the
        // offset of FEditRect. That keeps the blended background continuous with the frame.
        MixTowards(&B, &Behind, FEditRect.Left, FEditRect.Top, 1.0 - FAlphaBlendValue / 255.0);
    }
    B.Draw(DC, 0, 0);
}

void TsfSkinCustomEdit::DrawImages(HDC DC)
{
    if (!FImages) return;
    TCanvas C;
    C.SetHandle(DC);
    auto Draw = [&](const TsfCBButtonX& Area, Integer Normal, Integer Hot, Integer Down) {
        // The normal index decides whether the image exists at all: a hot or pressed index alone
        // draws nothing.
        if (Normal < 0 || Normal >= FImages->Count() || !HasArea(Area.R)) return;
        Integer I = Normal;
        // A pressed image without a valid index falls back to the hot one, and that to the normal
        // one. As on the button, pressed needs the cursor still over the image.
        if (Area.Down && Area.MouseIn && Down >= 0 && Down < FImages->Count())
            I = Down;
        else if (Area.MouseIn && Hot >= 0 && Hot < FImages->Count())
            I = Hot;
        // An image taller than its area starts at the area's top instead of above it: 16 against
        // 20 would give -2.
        const Integer Y = std::max(Area.R.Top, Area.R.Top + (Area.R.Height() - FImages->Height()) / 2);
        FImages->Draw(&C, Area.R.Left, Y, I, Enabled());
    };
    Draw(LeftButton, FLeftImageIndex, LeftImageHotIndex, LeftImageDownIndex);
    Draw(RightButton, FRightImageIndex, RightImageHotIndex, RightImageDownIndex);
    // The DC belongs to the caller, so it is detached before the canvas is destroyed.
    C.SetHandle(nullptr);
}

// Draws the text of a disabled edit itself, in the skin's disabled colour or the system grey,
// instead of leaving it to the window.
void TsfSkinCustomEdit::DrawDisabledText(HDC DC)
{
    CalcEditRect();
    TCanvas C;
    C.SetHandle(DC);
    C.Font()->Assign(Font());
    C.Font()->SetColor(CurrentFontColor());
    const TRect R{0, 0, FEditRect.Width(), FEditRect.Height()};
    // A password is shown as the mask character repeated once per character, just as the window
    // would show it.
    const String T = PasswordChar() ? String(Text().size(), PasswordChar()) : Text();
    const Integer TW = C.TextWidth(T);
    const TAlignment A = Alignment();
    // In an area 100 wide, text 30 wide starts at 69 when right-aligned and at 35 when centred;
    // left-aligned text starts at the window's margin of 2.
    const Integer X = A == taRightJustify ? R.Right - TW - 1 : A == taCenter ? R.Width() / 2 - TW / 2 : 2;
    C.Brush()->SetStyle(bsClear);
    C.TextRect(R, X, 0, T);
    C.SetHandle(nullptr);
}

// All client drawing happens here: background, images, then text, into the DC that came with the
// message. WMPaint on its own draws nothing outside the designer.
void TsfSkinCustomEdit::WMEraseBkgnd(TMessage& Message)
{
    if (Designing()) {
        inherited::WMEraseBkgnd(Message);
        return;
    }
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    GetSkinData();
    PaintClient(DC);
    DrawImages(DC);
    // The text over the fresh background in the same pass; the paint that
    // follows only validates.
    FFromWMErase = true;
    // The DC travels in WParam so the text lands in the same target as the background.
    // FFromWMErase tells WMPaint that this is the text pass and not a paint from the system.
    SendMessageW(Handle(), WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    FStopDraw = true;
    FFromWMErase = false;
    if (Focused_()) ShowCaret(Handle());
    Message.Result = 1;
}

void TsfSkinCustomEdit::WMPaint(TWMPaint& Message)
{
    if (Designing()) {
        inherited::WMPaint(Message);
        return;
    }
    if (FStopDraw || !FFromWMErase) {
        PAINTSTRUCT PS;
        // BeginPaint sends the pending WM_ERASEBKGND, and that handler draws the whole client
        // area. The DC is then of no further use; the pair just validates the window, without
        // which Windows would keep sending paints.
        BeginPaint(Handle(), &PS);
        EndPaint(Handle(), &PS);
        FStopDraw = false;
        return;
    }
    if (Enabled()) {
        // A paint arriving while the window draws its text takes the branch above and merely
        // validates, instead of drawing a second time.
        FStopDraw = true;
        DefaultHandler(Message);
        FStopDraw = false;
    } else {
        DrawDisabledText(reinterpret_cast<HDC>(Message.WParam));
    }
}

void TsfSkinCustomEdit::DoMouseEnter()
{
    FMouseIn = true;
    if (!Focused_() && FIndex != -1) Font()->SetColor(ActiveFontColor);
    if (FImages) CalcImageRects(true);
    RedrawFrame();
    Invalidate();
    if (OnMouseEnter) OnMouseEnter(this);
    // The poll is started when leaving would change something visible. It runs until HoverTimer
    // finds the cursor elsewhere.
    if (NeedMouseTimer()) SkinClock()->StartTimer(this, EditHoverTimer, EditHoverInterval, [this] { HoverTimer(); });
}

void TsfSkinCustomEdit::DoMouseLeave()
{
    FMouseIn = false;
    if (!Focused_() && FIndex != -1) Font()->SetColor(FontColor);
    if (FImages) CalcImageRects(true);
    RedrawFrame();
    Invalidate();
    // The cursor may leave with the button still held; its pressed and hot states are dropped so
    // it does not stay lit.
    if (FButtonDown || FButtonActive) {
        FButtonDown = FButtonActive = false;
        RedrawFrame();
    }
    LeftButton.MouseIn = RightButton.MouseIn = false;
    if (OnMouseLeave) OnMouseLeave(this);
}

// A button or images can be hot on their own. Without them, hovering matters only if the skin has
// a different picture or font colour for the active state.
bool TsfSkinCustomEdit::NeedMouseTimer() const
{
    if (FButtonMode || FImages) return true;
    return FIndex != -1 && (ActiveSkinRect != FGeometry.SkinRect || ActiveFontColor != FontColor);
}

void TsfSkinCustomEdit::HoverTimer()
{
    POINT P;
    GetCursorPos(&P);
    // Asking for the window under the cursor covers frame and client alike, and also notices
    // another window lying on top, which a test of coordinates would miss.
    if (HandleAllocated() && WindowFromPoint(P) == Handle()) return;
    SkinClock()->StopTimer(this, EditHoverTimer);
    DoMouseLeave();
}

void TsfSkinCustomEdit::WMNCHitTest(TMessage& Message)
{
    if (Designing()) {
        inherited::WMNCHitTest(Message);
        return;
    }
    // The hit test comes before other mouse messages for frame and client alike, so it is the one
    // place to notice the cursor entering.
    if (!FMouseIn) DoMouseEnter();
    GetSkinData();
    CalcEditRect();
    // The casts through short keep negative screen coordinates, which occur on monitors left of or
    // above the primary one.
    POINT P{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
    if (HandleAllocated()) ::ScreenToClient(Handle(), &P);
    if (FImages) {
        const bool InLeft = FLeftImageIndex >= 0 && PtInRectX(LeftButton.R, P.x, P.y);
        const bool InRight = FRightImageIndex >= 0 && PtInRectX(RightButton.R, P.x, P.y);
        if (InLeft != LeftButton.MouseIn || InRight != RightButton.MouseIn) {
            LeftButton.MouseIn = InLeft;
            RightButton.MouseIn = InRight;
            Invalidate();
        }
        if (InLeft || InRight) {
            // 104 and 105 are this class's own hit codes for the left and right image. Windows
            // hands the code back in WParam of the non-client mouse messages, where the handlers
            // below recognise it.
            Message.Result = InLeft ? 104 : 105;
            return;
        }
    }
    if (FButtonMode) {
        // P is in client coordinates, while the rectangles from CalcEditRect are in window
        // coordinates. The offset between them is the client's top-left corner: ClRect's in a
        // skin, 2 and 2 in the built-in look.
        const TPoint Off = FIndex == -1 ? TPoint{2, 2} : TPoint{FGeometry.ClRect.Left, FGeometry.ClRect.Top};
        const Integer X = P.x + Off.X, Y = P.y + Off.Y;
        if (PtInRectX(FButtonRect, X, Y)) {
            Message.Result = HTHSCROLL;
            return;
        }
        if (!PtInRectX(FEditRect, X, Y)) {
            // HTHSCROLL marks the button and HTVSCROLL the rest of the frame. The edit has no
            // scroll bars, so the codes are free for this, but the press handler must keep them
            // from the system.
            Message.Result = HTVSCROLL;
            return;
        }
    }
    inherited::WMNCHitTest(Message);
}

void TsfSkinCustomEdit::WMNCLButtonDown(TWMMouse& Message)
{
    const WPARAM Hit = Message.WParam;
    if (Hit == 104 || Hit == 105) {
        (Hit == 104 ? LeftButton : RightButton).Down = true;
        SetFocus();
        Invalidate();
        return;
    }
    if (Hit == HTHSCROLL) {
        FButtonDown = true;
        RedrawFrame();
        return;
    }
    // A press on the frame ends here; passed on, it would be treated as a press on a scroll bar.
    if (Hit == HTVSCROLL) return;
    inherited::WMNCLButtonDown(Message);
}

// Two quick presses arrive as a press and a double click. Treating the second as a press lets fast
// clicking work the button each time.
void TsfSkinCustomEdit::WMNCLButtonDblClk(TWMMouse& Message) { WMNCLButtonDown(Message); }

void TsfSkinCustomEdit::WMNCLButtonUp(TWMMouse& Message)
{
    const WPARAM Hit = Message.WParam;
    // A click needs the press and the release on the same image, so releasing after a press
    // elsewhere fires nothing.
    if (Hit == 104 && LeftButton.Down) {
        LeftButton.Down = false;
        Invalidate();
        if (OnLeftButtonClick) OnLeftButtonClick(this);
        return;
    }
    if (Hit == 105 && RightButton.Down) {
        RightButton.Down = false;
        Invalidate();
        if (OnRightButtonClick) OnRightButtonClick(this);
        return;
    }
    if (Hit == HTHSCROLL) {
        const bool WasDown = FButtonDown;
        // The button is released and redrawn before the handler runs, so a handler that opens a
        // popup or a dialog does not leave it looking pressed.
        FButtonDown = false;
        RedrawFrame();
        if (!WasDown) return;
        if (CanFocus()) SetFocus();
        if (OnButtonClick) OnButtonClick(this);
        return;
    }
    // A release anywhere else ends all presses without a click.
    LeftButton.Down = RightButton.Down = false;
    FButtonDown = false;
    inherited::WMNCLButtonUp(Message);
}

void TsfSkinCustomEdit::WMNCMouseMove(TWMMouse& Message)
{
    if (FButtonMode && Message.WParam == HTHSCROLL) {
        if (!FButtonActive) {
            FButtonActive = true;
            RedrawFrame();
            Invalidate();
        }
        return;
    }
    if (FButtonActive) {
        FButtonActive = false;
        RedrawFrame();
    }
    inherited::WMNCMouseMove(Message);
}

void TsfSkinCustomEdit::WMMouseMove(TWMMouse& Message)
{
    // The cursor has moved from the button into the text area, where no further non-client move
    // would turn the button off.
    if (FButtonActive) {
        FButtonActive = false;
        RedrawFrame();
    }
    inherited::WMMouseMove(Message);
}

void TsfSkinCustomEdit::WMSetFocus(TMessage& Message)
{
    // Set before the inherited handler, so anything painted from within it already shows the
    // focused look.
    FHasFocus = true;
    inherited::WMSetFocus(Message);
    RedrawFrame();
    Invalidate();
    // With the cursor inside, DoMouseEnter has already set the active colour. WMKillFocus applies
    // the same test in reverse, so the colour stays active while either focus or cursor remains.
    if (!FMouseIn && FIndex != -1) Font()->SetColor(ActiveFontColor);
    if (FImages) CalcImageRects(true);
}

void TsfSkinCustomEdit::WMKillFocus(TMessage& Message)
{
    FHasFocus = false;
    inherited::WMKillFocus(Message);
    RedrawFrame();
    Invalidate();
    if (!FMouseIn && FIndex != -1) Font()->SetColor(FontColor);
    if (FImages) CalcImageRects(true);
}

void TsfSkinCustomEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINTFRAMEINTO:
        // Another party wants a picture of the frame in its own DC. The client area is not left
        // out here, unlike in the second message, which excludes it and must also carry the right
        // key.
        PaintFrame(reinterpret_cast<HDC>(Message.WParam), false);
        ParentImage.reset();
        Message.Result = PaintFrameIntoAnswer;
        return;
    case WM_PAINTFRAMEINTO2:
        if (Message.LParam == PaintIntoKey) {
            PaintFrame(reinterpret_cast<HDC>(Message.WParam), true);
            ParentImage.reset();
            Message.Result = PaintIntoKey;
            return;
        }
        break;
    case WM_DESTROY:
        // The edit can outlive its window, so the poll is stopped and the hover flag cleared, and
        // the next window starts from a clean state.
        SkinClock()->StopTimer(this, EditHoverTimer);
        FMouseIn = false;
        FHasFocus = false;  // a window made again starts without the focus
        break;
    }
    inherited::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// The numeric edit

TsfSkinNumericEdit::TsfSkinNumericEdit(TComponent* AOwner) : inherited(AOwner)
{
    // Keeps Change from parsing the starting text as if the user had typed it.
    StopCheck = true;
    SetText(u"0");
    StopCheck = false;
    SetBounds(Left(), Top(), 120, 20);
}

String TsfSkinNumericEdit::Format(double V) const
{
    return SkinFormatValue(V, FValueType, FDecimal, SkinDecimalSeparator());
}

bool TsfSkinNumericEdit::IsNumText(const String& AText) const
{
    return SkinIsNumText(AText, FValueType == vtFloat, SkinDecimalSeparator());
}

// The value is clamped and then shown, and StopCheck keeps Change from reading the text back.
// FValue therefore keeps digits that the text may not show. The old flag is restored instead of
// cleared, so a call made while it is set leaves it set.
void TsfSkinNumericEdit::SetValue(double X)
{
    FValue = SkinClampValue(X, FMinValue, FMaxValue);
    const bool Was = StopCheck;
    StopCheck = true;
    SetText(Format(FValue));
    StopCheck = Was;
    FNoNumber = false;
}

void TsfSkinNumericEdit::Change()
{
    if (FromEdit) return;
    const String T = Text();
    double V = 0;
    // Held as typed, also beyond the limits: the field never shows one number
    // while it holds another, and the caller refuses it (ValueInRange). A
    // text without a number ("", "-.", "12.5" in whole numbers) keeps the
    // last number here and is refused as it stands.
    const bool Number = IsNumText(T) && SkinTextToValue(T, FValueType == vtFloat, SkinDecimalSeparator(), V);
    if (!StopCheck) {
        FNoNumber = !Number;
        if (Number) FValue = V;
    }
    inherited::Change();
}

void TsfSkinNumericEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // Called first, so an OnKeyDown handler can clear the key before the step is taken.
    inherited::KeyDown(Key, Shift);
    if (!FSupportUpDownKeys) return;
    if (Key == VK_UP)
        SetValue(FValue + FIncrement);
    else if (Key == VK_DOWN)
        SetValue(FValue - FIncrement);
}

void TsfSkinNumericEdit::KeyPress(Char& Key)
{
    // The key replaces the selection: "-" over a selected "-1000" is taken.
    const String Rest = SkinTextOutsideSelection(Text(), SelStart(), SelLength());
    if (!SkinNumCharValid(Key, Rest, FValueType == vtFloat, SkinDecimalSeparator(), FEditReadOnly)) {
        MessageBeep(0);
        // The beep sounds for each refused key, but some are passed on as typed; the helper
        // decides which. A key set to 0 is dropped.
        if (!SkinNumCharKeptAsTyped(Key, FEditReadOnly)) Key = 0;
    }
    inherited::KeyPress(Key);
}

void TsfSkinNumericEdit::WMChar(TWMKey& Message)
{
    // Enter reaches the form's default button with the field still focused:
    // the field first shows the value that button will read.
    if (Message.CharCode() == 13) ShowValue();
    inherited::WMChar(Message);
}

void TsfSkinNumericEdit::WMKillFocus(TMessage& Message)
{
    inherited::WMKillFocus(Message);
    ShowValue();
}

void TsfSkinNumericEdit::ShowValue()
{
    // Kept as typed for the user to mend: rewritten, it would silently take
    // back the last number.
    if (FNoNumber) return;
    // The text is rewritten from FValue, so it must not be parsed as typed input meanwhile.
    StopCheck = true;
    SetText(Format(FValue));
    StopCheck = false;
    if (FValueType != vtFloat) return;
    // The stored value takes the shown rounding.
    double V = FValue;
    // If 1.239 is shown as 1.24, the stored value becomes 1.24 here. The inherited Change is
    // called directly because the event from SetText came while FValue still held 1.239. Whole
    // numbers have returned above.
    if (SkinTextToValue(Text(), true, SkinDecimalSeparator(), V) && V != FValue) {
        FValue = V;
        inherited::Change();
    }
}

// ---------------------------------------------------------------------------
// The spin edit's inner edit

TsfSkinNumEdit::TsfSkinNumEdit(TComponent* AOwner) : inherited(AOwner) {}

bool TsfSkinNumEdit::IsValidChar(Char Key)
{
    return SkinNumCharValid(Key, SkinTextOutsideSelection(Text(), SelStart(), SelLength()), Float,
                            SkinDecimalSeparator(), !FEditorEnabled);
}

void TsfSkinNumEdit::KeyPress(Char& Key)
{
    if (!IsValidChar(Key)) {
        MessageBeep(0);
        if (!SkinNumCharKeptAsTyped(Key, !FEditorEnabled)) Key = 0;
    }
    // A dropped key goes no further, so no key handler sees a 0 from here.
    if (Key != 0) inherited::KeyPress(Key);
}

void TsfSkinNumEdit::WMKeyDown(TWMKey& Message)
{
    // The arrows are taken whether or not a handler is set, so they do not move the caret in the
    // field.
    if (Message.CharCode() == VK_UP) {
        if (OnUpClick) OnUpClick(this);
        return;
    }
    if (Message.CharCode() == VK_DOWN) {
        if (OnDownClick) OnDownClick(this);
        return;
    }
    inherited::WMKeyDown(Message);
}

void TsfSkinNumEdit::WMMouseWheel(TMessage& Message)
{
    // The delta's sign, not the whole wParam's (never negative on 64-bit).
    if (SkinWheelStepsUp(uint64_t(Message.WParam))) {
        if (OnUpClick) OnUpClick(this);
    } else if (OnDownClick) {
        OnDownClick(this);
    }
    Message.Result = 0;
}

void TsfSkinNumEdit::WMNCPaint(TMessage& Message)
{
    // The field of a spin edit or combo box has no border or bars: the
    // platform's non-client paint would take a window context for nothing.
    if (HasNonClientArea(Handle())) inherited::WMNCPaint(Message);
}

void TsfSkinNumEdit::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TsfSkinNumEdit::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    if (OnMouseLeave) OnMouseLeave(this);
}

// ---------------------------------------------------------------------------
// The spin edit

TsfSkinSpinEdit::TsfSkinSpinEdit(TComponent* AOwner)
    : inherited(AOwner), OnUpButtonClick(FCore.OnUpButtonClick), OnDownButtonClick(FCore.OnDownButtonClick)
{
    // Sets up the shared button core and the inner edit, and connects them by callbacks. Buttons
    // report through FCore.OnStep and the field through its events, and both end in SetValue or in
    // CMTextChanged, where the text is parsed.
    SetControlStyle(csAcceptsControls | csCaptureMouse | csOpaque | csDoubleClicks);
    FCore.Sender = this;
    FCore.SpinMode = true;
    FCore.SetVertical(true);
    FCore.OnRepaint = [this] { Invalidate(); };
    // D carries the direction and count of steps from the core; the increment turns it into a
    // change of value.
    FCore.OnStep = [this](Integer D) { Step(D * FIncrement); };
    FEdit = new TsfSkinNumEdit(this);
    FEdit->SetParent(this);
    FEdit->SetColor(FDefaultColor);
    FEdit->Font()->Assign(DefaultFont());
    FEdit->SetVisible(true);
    FEdit->OnChange = [this](TObject* S) { EditChange(S); };
    // The Up key and the wheel in the field reach this handler too, so they raise the button event
    // as a click does. The value is already changed when the event fires.
    FEdit->OnUpClick = [this](TObject*) {
        SetValue(FValue + FIncrement);
        if (OnUpButtonClick) OnUpButtonClick(this);
    };
    FEdit->OnDownClick = [this](TObject*) {
        SetValue(FValue - FIncrement);
        if (OnDownButtonClick) OnDownButtonClick(this);
    };
    FEdit->OnMouseEnter = [this](TObject* S) { EditMouseEnter(S); };
    FEdit->OnMouseLeave = [this](TObject* S) { EditMouseLeave(S); };
    FEdit->OnKeyDown = [this](TObject* S, Word& K, TShiftState Sh) { EditKeyDown(S, K, Sh); };
    FEdit->OnKeyUp = [this](TObject* S, Word& K, TShiftState Sh) { EditKeyUp(S, K, Sh); };
    FEdit->OnKeyPress = [this](TObject* S, Char& K) { EditKeyPress(S, K); };
    FEdit->OnEnter = [this](TObject* S) { EditEnter(S); };
    FEdit->OnExit = [this](TObject* S) { EditExit(S); };
    StopCheck = true;
    SetText(u"0");
    StopCheck = false;
    SetBounds(Left(), Top(), 120, 20);
    SetSkinDataName(u"spinedit");
    CalcRects();
}

TsfSkinSpinEdit::~TsfSkinSpinEdit()
{
    delete FEdit;
    FEdit = nullptr;
}

String TsfSkinSpinEdit::Format(double V) const
{
    return SkinFormatValue(V, FValueType, FDecimal, SkinDecimalSeparator());
}

// A minus may stand once, in front. With decimals a separator may stand once, but not first: with
// a point as separator "1.5" and "-.5" pass here, while ".5", "1-2" and "1.2.3" do not. Passing is
// no proof of a number; the caller still parses the text.
bool TsfSkinSpinEdit::IsNumText(const String& AText) const
{
    const bool F = FValueType == vtFloat;
    const Char Sep = SkinDecimalSeparator();
    // The control's text carries the characters, AText the signs and separators.
    const String T = const_cast<TsfSkinSpinEdit*>(this)->Text();
    if (T.empty() || T == u"-") return false;
    for (Char C : T)
        if (!((C >= u'0' && C <= u'9') || C == u'-' || (F && C == Sep))) return false;
    Integer Minus = 0, Seps = 0;
    for (size_t I = 0; I < AText.size(); ++I) {
        if (AText[I] == u'-' && (I > 0 || ++Minus > 1)) return false;
        if (F && AText[I] == Sep && (I == 0 || ++Seps > 1)) return false;
    }
    return true;
}

// Outside a change the control's text is set under StopCheck and Change runs once, also when
// clamping gives the old value again. A call made while StopCheck is set, as during an OnChange
// handler, writes the field and raises no event, which prevents a loop.
void TsfSkinSpinEdit::SetValue(double V)
{
    FValue = SkinClampValue(V, FMinValue, FMaxValue);
    if (StopCheck) {
        FEdit->SetText(Format(FValue));
    } else {
        StopCheck = true;
        SetText(Format(FValue));
        StopCheck = false;
        Change();
    }
    StopCheck = false;
}

// Sets the value and text without raising OnChange.
void TsfSkinSpinEdit::SimpleSetValue(double V)
{
    FValue = SkinClampValue(V, FMinValue, FMaxValue);
    StopCheck = true;
    SetText(Format(FValue));
    StopCheck = false;
}

void TsfSkinSpinEdit::SetMinValue(double V)
{
    FMinValue = V;
    // The value is moved only when it falls below the new limit; otherwise value and text are left
    // alone. SetMaxValue mirrors this.
    if (FValue < V) SetValue(V);
}

void TsfSkinSpinEdit::SetMaxValue(double V)
{
    FMaxValue = V;
    if (FValue > V) SetValue(V);
}

void TsfSkinSpinEdit::SetValueType(TsfValueType V)
{
    if (FValueType == V) return;
    FValueType = V;
    if (V == vtInteger) {
        // A whole-number edit needs a whole step. An increment of 0.4 rounds to 0 and becomes 1,
        // since a step of 0 would leave the buttons without effect. Going back to decimals does
        // not restore the old increment.
        FIncrement = std::nearbyint(FIncrement);
        if (FIncrement == 0) FIncrement = 1;
    }
    // The field decides by this flag whether to accept a decimal separator as typed.
    FEdit->Float = V == vtFloat;
}

void TsfSkinSpinEdit::SetDefaultColor(TColor V)
{
    FDefaultColor = V;
    if (FIndex == -1) FEdit->SetColor(V);
}

void TsfSkinSpinEdit::Step(double Delta) { SetValue(FValue + Delta); }

void TsfSkinSpinEdit::Change()
{
    // Held while the handler runs, so text set from inside it is not taken for typed input.
    StopCheck = true;
    if (OnChange) OnChange(this);
    StopCheck = false;
}

void TsfSkinSpinEdit::EditChange(TObject*)
{
    // Marks the text as coming from the field, so CMTextChanged does not write it back. Rewriting
    // would reset the caret while the user types.
    FromEdit = true;
    SetText(FEdit->Text());
    FromEdit = false;
}

// Both directions meet here: typed text arrives through EditChange, and text set by code is passed
// on to the field. The number is then parsed, and StopCheck decides whether it is taken over.
void TsfSkinSpinEdit::CMTextChanged(TMessage& Message)
{
    inherited::CMTextChanged(Message);
    if (!FromEdit) FEdit->SetText(Text());
    const String T = FEdit->Text();
    double V = 0;
    // A text without a number ("", "-.", a key the field cannot take) changes
    // nothing here: it stays as typed, and ValueInRange refuses it.
    FNoNumber = !IsNumText(T) || !SkinTextToValue(T, FValueType == vtFloat, SkinDecimalSeparator(), V);
    if (StopCheck) return;
    // Held as typed, also beyond the limits: the field never shows one number
    // while it holds another, and the caller refuses a value out of range.
    if (!FNoNumber && V != FValue) {
        FValue = V;
        Change();
    }
    if (FromEdit && OnTextTyped) OnTextTyped(this);
}

void TsfSkinSpinEdit::EditKeyDown(TObject*, Word& Key, TShiftState Shift)
{
    if (OnEditKeyDown) OnEditKeyDown(this, Key, Shift);
}

void TsfSkinSpinEdit::EditKeyUp(TObject*, Word& Key, TShiftState Shift)
{
    if (OnEditKeyUp) OnEditKeyUp(this, Key, Shift);
}

void TsfSkinSpinEdit::EditKeyPress(TObject*, Char& Key)
{
    if (OnEditKeyPress) OnEditKeyPress(this, Key);
}

bool TsfSkinSpinEdit::HasActivePicture() const { return FIndex != -1 && FHasSkin && HasArea(ActiveSkinRect); }

void TsfSkinSpinEdit::EditEnter(TObject*)
{
    if (OnEditEnter) OnEditEnter(this);
    FEditFocused = true;
    if (HasActivePicture()) Invalidate();
    if (FIndex != -1 && ActiveFontColor != FontColor) FEdit->Font()->SetColor(ActiveFontColor);
}

void TsfSkinSpinEdit::EditExit(TObject*)
{
    if (OnEditExit) OnEditExit(this);
    FEditFocused = false;
    if (HasActivePicture()) Invalidate();
    // While the cursor is still over the control the active colour stays; leaving with the mouse
    // resets it later.
    if (FIndex != -1 && ActiveFontColor != FontColor && !FMouseIn) FEdit->Font()->SetColor(FontColor);
    // A text without a number stays for the user to mend.
    if (!FNoNumber) {
        StopCheck = true;
        FEdit->SetText(Format(FValue));
        StopCheck = false;
        // Rounded to the shown digits, the value follows the text it now shows.
        double Shown = FValue;
        // SetText above ran under StopCheck, so CMTextChanged did not take the rounded number
        // over. It is parsed here, and OnChange fires only if rounding really changed the value.
        if (SkinTextToValue(FEdit->Text(), FValueType == vtFloat, SkinDecimalSeparator(), Shown) &&
            Shown != FValue) {
            FValue = Shown;
            Change();
        }
    }
}

void TsfSkinSpinEdit::EditMouseEnter(TObject*)
{
    FMouseIn = true;
    // With the focus in the field the active look is already showing, so nothing needs repainting.
    if (HasActivePicture() && !FEditFocused) Invalidate();
    if (FIndex != -1 && ActiveFontColor != FontColor && !FEditFocused) FEdit->Font()->SetColor(ActiveFontColor);
}

void TsfSkinSpinEdit::EditMouseLeave(TObject*)
{
    FMouseIn = false;
    if (HasActivePicture() && !FEditFocused) Invalidate();
    if (FIndex != -1 && ActiveFontColor != FontColor && !FEditFocused) FEdit->Font()->SetColor(FontColor);
}

void TsfSkinSpinEdit::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    // Passes a point outside the control, so entering does not make a button hot before the first
    // move tells where the cursor is.
    FCore.TestActive(-1, -1);
    if (FEditFocused || FIndex == -1 || !FHasSkin) return;
    if (HasArea(ActiveSkinRect)) {
        FMouseIn = true;
        Invalidate();
    }
    if (ActiveFontColor != FontColor) FEdit->Font()->SetColor(ActiveFontColor);
}

void TsfSkinSpinEdit::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    FCore.MouseLeave();
    POINT P;
    GetCursorPos(&P);
    // Moving onto the inner edit takes the cursor off this window but not off the control, so the
    // hot look must stay.
    if (FEdit->HandleAllocated() && WindowFromPoint(P) == FEdit->Handle()) return;
    if (FEditFocused || FIndex == -1 || !FHasSkin) return;
    if (HasArea(ActiveSkinRect)) {
        FMouseIn = false;
        Invalidate();
    }
    if (ActiveFontColor != FontColor) FEdit->Font()->SetColor(FontColor);
}

void TsfSkinSpinEdit::CMFocusChanged(TMessage& Message)
{
    inherited::CMFocusChanged(Message);
    // The control itself takes no typing; the focus is handed on to the field as soon as that has
    // a window.
    if (Focused() && FEdit->HandleAllocated()) FEdit->SetFocus();
}

void TsfSkinSpinEdit::CMEnabledChanged(TMessage& Message)
{
    inherited::CMEnabledChanged(Message);
    SetEditFontColor();
    Invalidate();
}

// The one place that weighs all states: disabled first, then the built-in look, then hot or
// normal. It is called after steps that overwrite the field's font.
void TsfSkinSpinEdit::SetEditFontColor()
{
    const bool Skinned = FIndex != -1 && FHasSkin;
    if (!Enabled())
        FEdit->Font()->SetColor(Skinned ? DisabledFontColor : clGrayText);
    else if (!Skinned)
        FEdit->Font()->SetColor(DefaultFont()->Color());
    else
        FEdit->Font()->SetColor(FMouseIn || FEditFocused ? ActiveFontColor : FontColor);
}

void TsfSkinSpinEdit::GetSkinData()
{
    inherited::GetSkinData();
    // The index alone is not enough: the name may belong to a description of another kind. The
    // flag is set after the cast succeeds, and the code below tests both before using the copied
    // members.
    FHasSkin = false;
    if (FIndex == -1) return;
    auto* D = dynamic_cast<TsfDataSkinSpinEditControl*>(SkinData()->CtrlList[FIndex].get());
    if (!D) return;
    FHasSkin = true;
    FGeometry.SkinRect = D->SkinRect;
    FGeometry.ClRect = D->ClRect;
    FGeometry.RTPoint = D->RTPoint;
    FGeometry.UpButtonRect = D->UpButtonRect;
    FGeometry.DownButtonRect = D->DownButtonRect;
    ActiveSkinRect = D->ActiveSkinRect;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    DisabledFontColor = D->DisabledFontColor;
    ActiveFontColor = D->ActiveFontColor;
    ActiveUpButtonRect = D->ActiveUpButtonRect;
    DownUpButtonRect = HasArea(D->DownUpButtonRect) ? D->DownUpButtonRect : D->ActiveUpButtonRect;
    ActiveDownButtonRect = D->ActiveDownButtonRect;
    DownDownButtonRect = HasArea(D->DownDownButtonRect) ? D->DownDownButtonRect : D->ActiveDownButtonRect;
    LOffset = D->LTPoint.X;
    ROffset = D->SkinRect.Width() - D->RTPoint.X;
}

void TsfSkinSpinEdit::AdjustEditHeight()
{
    // The built-in look lays the field out at every paint: a font measured
    // once is not measured again.
    const TFont* F = FEdit->Font();
    TMeasuredFont& M = FMeasured;
    // A negative height means nothing has been measured yet. The colour is not compared, as it
    // does not alter the text height.
    if (M.TextHeight < 0 || M.Name != F->Name() || M.Height != F->Height() || M.Style != F->Style() ||
        M.Charset != F->Charset() || M.Pitch != F->Pitch()) {
        TBitmap Probe;
        Probe.Canvas()->Font()->Assign(FEdit->Font());
        TEXTMETRICW TM{};
        GetTextMetricsW(Probe.Canvas()->Handle(), &TM);
        M = {F->Name(), F->Height(), F->Style(), F->Charset(), F->Pitch(), Integer(TM.tmHeight)};
    }
    FEdit->SetHeight(M.TextHeight);
}

void TsfSkinSpinEdit::CalcRects()
{
    if (!FEdit) return;
    TRect Up, Down, TextR;
    const bool Skinned = FIndex != -1 && FHasSkin;
    SkinSpinRects(Width(), Height(), Skinned ? &FGeometry : nullptr, FUseSkinSize, Up, Down, TextR);
    FCore.CalcRects(Width(), Height(), &Up, &Down);
    // The field's height must be settled first, because SkinSpinEditPlace positions the field by
    // it.
    AdjustEditHeight();
    const TRect E = SkinSpinEditPlace(TextR, FEdit->Height());
    // In the built-in look the field is 19 pixels narrower than the control: 120 gives 101. A
    // control narrower than that gets a width of 0, not a negative one.
    FEdit->SetBounds(E.Left, E.Top, std::max(0, Skinned ? E.Width() : Width() - 19), FEdit->Height());
}

void TsfSkinSpinEdit::ChangeSkinData()
{
    inherited::ChangeSkinData();
    const bool Skinned = FIndex != -1 && FHasSkin;
    // The font is assembled by case. An assigned default font brings its own colour, so the skin's
    // colour is set after it, and the charset last.
    ChangeSkinFont(FEdit->Font(), [&](TFont* F) {
        if (!Skinned) {
            F->Assign(DefaultFont());
        } else if (UseSkinFont()) {
            F->SetStyle(FontStyle);
            F->SetColor(FontColor);
            F->SetHeight(FontHeight);
            F->SetName(FontName);
        } else {
            F->Assign(DefaultFont());
            F->SetColor(FontColor);
        }
        if (SkinData() && SkinData()->ResourceStrData())
            SetSkinCharset(F, SkinData());
        else
            F->SetCharset(DefaultFont()->Charset());
    });
    // Over a skin the field is see-through and shows the control's picture; in the built-in look
    // it fills itself with its own colour.
    FEdit->SetEditTransparent(Skinned);
    if (Skinned && FUseSkinSize) SetHeight(FGeometry.SkinRect.Height());
    CalcRects();
    // Comes after the font work because that sets the normal colour, whatever the enabled, hover
    // or focus state is.
    SetEditFontColor();
    Invalidate();
}

void TsfSkinSpinEdit::OnDefaultFontChange()
{
    if (!FEdit || (FIndex != -1 && FHasSkin && UseSkinFont())) return;
    FEdit->Font()->Assign(DefaultFont());
    AdjustEditHeight();
}

void TsfSkinSpinEdit::CalcSize(Integer& AWidth, Integer& AHeight)
{
    if (FUseSkinSize) {
        inherited::CalcSize(AWidth, AHeight);
        return;
    }
    // At a height of its own the control adjusts only the horizontal layout. At width 150 with a
    // skin 120 wide, DW is 30, and the right point and the client's right edge move by 30 while
    // vertical values stay.
    const Integer DW = AWidth - FGeometry.SkinRect.Width();
    NewLTPoint = LTPt;
    NewRTPoint = {RTPt.X + DW, RTPt.Y};
    NewClRect = {ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
}

void TsfSkinSpinEdit::SetControlRegion()
{
    if (FUseSkinSize) inherited::SetControlRegion();
}

void TsfSkinSpinEdit::Invalidate()
{
    // The kept picture no longer matches the control once something changed, so it is dropped
    // before any repaint can use it.
    FKeptLook.reset();
    inherited::Invalidate();
    // The see-through field shows this control's look behind its text, so it has to be redrawn
    // along with it.
    if (FEdit && FIndex != -1 && FHasSkin) FEdit->Invalidate();
}

void TsfSkinSpinEdit::CreateControlSkinImage(TsfBitmap* B)
{
    const bool Hot = (FEditFocused || FMouseIn) && HasArea(ActiveSkinRect);
    if (!FUseSkinSize) {
        if (Picture) CreateStretchImage(B, Picture, Hot ? ActiveSkinRect : SkinRect, ClRect, true);
        DrawResizeButton(B, udUpButton);
        DrawResizeButton(B, udDownButton);
        return;
    }
    if (Hot && Picture) {
        TsfBitmap Strip;
        CreateHSkinImage(LOffset, ROffset, &Strip, Picture, ActiveSkinRect, Width(), ActiveSkinRect.Height(),
                         StretchEffect);
        Strip.Draw(B, 0, 0);
    } else {
        // The normal picture is drawn by the base class; the strip above covers just the hot
        // state, when the skin has one.
        inherited::CreateControlSkinImage(B);
    }
    DrawButton(B, udUpButton);
    DrawButton(B, udDownButton);
}

void TsfSkinSpinEdit::DrawButton(TsfBitmap* B, Integer I)
{
    const TsfCBButtonX& Btn = FCore.Button(I);
    const TsfPartState S = ButtonPartState(Btn);
    // Nothing is drawn for an idle button, as the control's picture already contains it.
    if (S == psNormal || !Picture) return;
    const TRect Src = I == udUpButton ? (S == psPressed ? DownUpButtonRect : ActiveUpButtonRect)
                                      : (S == psPressed ? DownDownButtonRect : ActiveDownButtonRect);
    if (HasArea(Src)) SkinCopyRect(B, Btn.R, Picture, Src);
}

void TsfSkinSpinEdit::DrawResizeButton(TsfBitmap* B, Integer I)
{
    const TsfCBButtonX& Btn = FCore.Button(I);
    const Integer W = Btn.R.Width(), H = Btn.R.Height();
    if (W <= 0 || H <= 0) return;
    const TsfPartState S = ButtonPartState(Btn);
    TsfDataSkinButtonControl* D = nullptr;
    for (const char16_t* Name : {u"editbutton", u"combobutton", u"resizebutton"}) {
        const Integer Index = SkinData()->GetControlIndex(Name);
        if (Index != -1 && (D = dynamic_cast<TsfDataSkinButtonControl*>(SkinData()->CtrlList[Index].get()))) break;
    }
    TsfBitmap* P = D ? SkinData()->ActiveBitmap(D->PictureIndex) : nullptr;
    TsfBitmap Face;
    Face.SetSize(W, H);
    TColor Arrow = Enabled() ? clBlack : clGray;
    if (D && P) {
        const TRect Active = HasArea(D->ActiveSkinRect) ? D->ActiveSkinRect : D->SkinRect;
        const TRect Down = HasArea(D->DownSkinRect) ? D->DownSkinRect : Active;
        CreateDescriptionImage(&Face, P, *D, S == psPressed ? Down : S == psHot ? Active : D->SkinRect);
        Arrow = S == psPressed ? D->DownFontColor : S == psHot ? D->ActiveFontColor : D->FontColor;
    } else {
        // No button description: the built-in face, so the buttons still show.
        DrawEditButtonFace(Face.Canvas(), {0, 0, W, H}, S == psPressed, S == psHot, false);
    }
    Face.Draw(B, Btn.R.Left, Btn.R.Top);
    TRect AR = Btn.R;
    if (S == psPressed) AR.Left += 2, AR.Top += 2;
    // The arrow is drawn straight onto the control's bitmap, after the face, with its area's left
    // and top edges moved in by 2 while pressed.
    DrawArrowImage(B->Canvas(), AR, Arrow, I == udUpButton ? 3 : 4);
}

void TsfSkinSpinEdit::CreateControlDefaultImage(TsfBitmap* B)
{
    // The built-in look has the layout redone at each paint, which is what makes the kept font
    // measurement worthwhile.
    CalcRects();
    TCanvas* C = B->Canvas();
    const Integer W = Width(), H = Height();
    C->Brush()->SetColor(FDefaultColor);
    C->FillRect({0, 0, W, H});
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect({0, 0, W, H});
    C->Brush()->SetColor(clBtnFace);
    C->FrameRect({1, 1, W - 1, H - 1});
    for (Integer I : {udUpButton, udDownButton}) {
        const TsfCBButtonX& Btn = FCore.Button(I);
        const TsfPartState S = ButtonPartState(Btn);
        DrawEditButtonFace(C, Btn.R, S == psPressed, S == psHot, false);
        DrawArrowImage(C, Btn.R, clBlack, I == udUpButton ? 3 : 4);
    }
}

void TsfSkinSpinEdit::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    CalcRects();
}

void TsfSkinSpinEdit::WMEraseBkgnd(TMessage& Message)
{
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    // The platform's erase of the window itself comes before its paint, which
    // covers every pixel: only another window's request (the inner edit's
    // background) gets the look here.
    if (FromWMPaint || (ControlState() & csPaintCopy) || (HandleAllocated() && WindowFromDC(DC) == Handle())) {
        Message.Result = 1;
        return;
    }
    TsfBitmap B;
    B.SetSize(Width(), Height());
    DrawLook(&B);
    B.Draw(DC, 0, 0);
    Message.Result = 1;
}

void TsfSkinSpinEdit::Paint()
{
    if (FAlphaBlend || Width() <= 0 || Height() <= 0) {
        FKeptLook.reset();
        inherited::Paint();
        return;
    }
    // The see-through inner edit asks for a copy of the look behind it, and
    // when both show it asks first: the control's own paint that follows
    // takes the look that copy drew, unless the control changed since.
    if (!FKeptLook || FKeptLook->Width() != Width() || FKeptLook->Height() != Height()) {
        GetSkinData();
        FKeptLook = std::make_unique<TsfBitmap>();
        FKeptLook->SetSize(Width(), Height());
        DrawLook(FKeptLook.get());
    }
    FKeptLook->Draw(Canvas(), 0, 0);
    // A picture made for the inner edit's background is kept for the paint that follows. The
    // control's own paint uses it up, so the next one starts afresh and the bitmap does not stay
    // in memory.
    if (!(ControlState() & csPaintCopy)) FKeptLook.reset();
}

void TsfSkinSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    FCore.MouseDown(X, Y);
    inherited::MouseDown(Button, Shift, X, Y);
}

void TsfSkinSpinEdit::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    FCore.MouseMove(X, Y);
}

void TsfSkinSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    FCore.MouseUp();
    inherited::MouseUp(Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------
// The track edit

TsfSkinPopupTrackBar::TsfSkinPopupTrackBar(TComponent* AOwner) : inherited(AOwner)
{
    SetControlStyle(ControlStyle() | csNoDesignVisible | csReplicatable);
    SetSkinDataName(u"htrackbar");
}

void TsfSkinPopupTrackBar::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // The inherited styles are replaced, not extended: the bar is a top-level popup although the
    // edit is set as its parent, so it can reach beyond the edit's bounds.
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WindowClass.style = CS_SAVEBITS;
    if (IsWindowsXPOrLater()) Params.WindowClass.style |= CS_DROPSHADOW;
}

// A click on the bar must not activate it. The edit would lose the focus, and its WMKillFocus
// closes the popup in the middle of the drag.
void TsfSkinPopupTrackBar::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

TsfSkinTrackEdit::TsfSkinTrackEdit(TComponent* AOwner) : inherited(AOwner)
{
    SetButtonMode(true);
    StopCheck = true;
    SetText(u"0");
    StopCheck = false;
    SetSkinDataName(u"buttonedit");
    SetBounds(Left(), Top(), 120, 20);
    OnButtonClick = [this](TObject* S) { ButtonClick(S); };
    FPopupTrackBar = new TsfSkinPopupTrackBar(this);
    FPopupTrackBar->SetVisible(false);
    // The edit is both owner and parent of the bar. The bar stays hidden until ShowPopup shows its
    // window.
    FPopupTrackBar->SetParent(this);
    FPopupTrackBar->TrackEdit = this;
    FPopupTrackBar->OnChange = [this](TObject* S) { TrackBarChange(S); };
}

TsfSkinTrackEdit::~TsfSkinTrackEdit()
{
    // The fade callback uses the track bar, so the timers stop before the bar is deleted.
    SkinClock()->StopTimers(this);
    delete FPopupTrackBar;
    FPopupTrackBar = nullptr;
}

void TsfSkinTrackEdit::DrawDefaultButtonGlyph(TCanvas* C, const TRect& R)
{
    DrawArrowImage(C, R, Enabled() ? clBtnText : clBtnShadow, 4);
}

bool TsfSkinTrackEdit::IsNumText(const String& AText) const { return SkinIsNumText(AText, false, u'.'); }

bool TsfSkinTrackEdit::PopupShowing() const
{
    // Asks the window itself, because ShowPopup and ClosePopup show and hide it through
    // SetWindowPos and not through the Visible property.
    return FPopupTrackBar && FPopupTrackBar->HandleAllocated() && IsWindowVisible(FPopupTrackBar->Handle());
}

void TsfSkinTrackEdit::SetValue(Integer V)
{
    FValue = SkinClampInt(V, FMinValue, FMaxValue);
    // The text shows the value (its change is not parsed back, but OnChange fires).
    const bool Was = StopCheck;
    StopCheck = true;
    SetText(IntToStr(FValue));
    StopCheck = Was;
    FNoNumber = false;
    // An open popup follows the edit. Its change event leads back to TrackBarChange, which finds
    // the values equal and stops there.
    if (PopupShowing()) FPopupTrackBar->SetValue(FValue);
}

void TsfSkinTrackEdit::TrackBarChange(TObject*)
{
    if (FPopupTrackBar->Value() == FValue) return;
    StopCheck = true;
    SetValue(FPopupTrackBar->Value());
    StopCheck = false;
}

void TsfSkinTrackEdit::ButtonClick(TObject*)
{
    if (CanFocus()) SetFocus();
    if (PopupShowing())
        ClosePopup();
    else
        ShowPopup();
}

// Settings are copied to the bar at each opening, so changes made to the edit meanwhile take
// effect then. Limits are set before the value, and the window is made before it is placed.
void TsfSkinTrackEdit::ShowPopup()
{
    TsfSkinPopupTrackBar* P = FPopupTrackBar;
    const Integer W = FTrackBarWidth > 0 ? FTrackBarWidth : Width();
    P->SetDefaultHeight(Height());
    P->SetSkinDataName(FTrackBarSkinDataName);
    P->SetSkinData(SkinData());
    P->SetBounds(P->Left(), P->Top(), W, Height());
    P->SetMinValue(FMinValue);
    P->SetMaxValue(FMaxValue);
    P->SetValue(FValue);
    P->HandleNeeded();
    const TPoint O = ClientToScreen({0, 0});
    // The window's own top-left, frame included.
    RECT WR;
    GetWindowRect(Handle(), &WR);
    (void)O;
    const TRect Edit{WR.left, WR.top, WR.right, WR.bottom};
    TRect Work;
    GetMonitorRect(Handle(), true, Work);
    const TPoint At = SkinTrackPopupOrigin(Edit, P->Width(), P->Height(), FPopupKind == tbpLeft, Work);
    const HWND PW = P->Handle();
    if (TrackBarAlphaBlend) {
        // The layered style has to be in place before the alpha can be set. Without the animation
        // the popup starts at its final alpha; with it, it starts at 0 and FadeStep raises it.
        SetWindowLongPtrW(PW, GWL_EXSTYLE, GetWindowLongPtrW(PW, GWL_EXSTYLE) | WS_EX_LAYERED);
        FFadeAlpha = TrackBarAlphaBlendAnimation ? 0 : TrackBarAlphaBlendValue;
        SetLayeredWindowAttributes(PW, 0, BYTE(FFadeAlpha), LWA_ALPHA);
    }
    // Shown without activation, so the focus stays in the edit and the keys still work it.
    SetWindowPos(PW, HWND_TOP, At.X, At.Y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (TrackBarAlphaBlend && TrackBarAlphaBlendAnimation && FFadeAlpha < TrackBarAlphaBlendValue)
        SkinClock()->StartTimer(this, TrackFadeTimer, TrackFadeInterval, [this] { FadeStep(); });
}

void TsfSkinTrackEdit::FadeStep()
{
    // Each tick raises the alpha by a fifteenth of the goal (at least 1).
    FFadeAlpha = PopupFadeAlpha(FFadeAlpha, TrackBarAlphaBlendValue);
    if (PopupShowing()) SetLayeredWindowAttributes(FPopupTrackBar->Handle(), 0, BYTE(FFadeAlpha), LWA_ALPHA);
    // Ends the fade at the goal, or early when the popup has been hidden meanwhile.
    if (FFadeAlpha >= TrackBarAlphaBlendValue || !PopupShowing()) SkinClock()->StopTimer(this, TrackFadeTimer);
}

void TsfSkinTrackEdit::ClosePopup()
{
    // Stopped before the visibility test, so no fade tick is left behind even if the popup is
    // already hidden.
    SkinClock()->StopTimer(this, TrackFadeTimer);
    if (!PopupShowing()) return;
    const HWND PW = FPopupTrackBar->Handle();
    SetWindowPos(PW, nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // Removing the style returns the window to its plain state, so the next opening starts from
    // there, also if blending is switched off by then.
    if (TrackBarAlphaBlend)
        SetWindowLongPtrW(PW, GWL_EXSTYLE, GetWindowLongPtrW(PW, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
}

void TsfSkinTrackEdit::Change()
{
    if (FromEdit) return;
    Integer V = 0;
    // Held as typed, as the numeric edit holds it; the popup is not moved.
    const bool Number = IsNumText(Text()) && SkinTextToInteger(Text(), V);
    if (!StopCheck) {
        FNoNumber = !Number;
        if (Number) FValue = V;
    }
    inherited::Change();
}

void TsfSkinTrackEdit::StepBy(Integer Delta)
{
    if (PopupShowing()) {
        // The edit follows through the track bar's change.
        FPopupTrackBar->SetValue(FPopupTrackBar->Value() + Delta);
        return;
    }
    // A typed value may lie anywhere: the step is taken without overflow
    // and lands within the limits.
    const Int64 To = std::clamp<Int64>(Int64(FValue) + Delta, std::numeric_limits<Integer>::min(),
                                       std::numeric_limits<Integer>::max());
    StopCheck = true;
    SetValue(Integer(To));
    StopCheck = false;
}

void TsfSkinTrackEdit::KeyDown(Word& Key, TShiftState Shift)
{
    inherited::KeyDown(Key, Shift);
    if (!FSupportUpDownKeys) return;
    if (Key == VK_UP)
        StepBy(FIncrement);
    else if (Key == VK_DOWN)
        StepBy(-FIncrement);
}

void TsfSkinTrackEdit::WMChar(TWMKey& Message)
{
    // Enter and Escape close an open popup and go no further: the dialog's
    // default and cancel buttons get them only with the popup closed.
    if ((Message.CharCode() == 27 || Message.CharCode() == 13) && PopupShowing()) {
        ClosePopup();
        return;
    }
    inherited::WMChar(Message);
}

void TsfSkinTrackEdit::KeyPress(Char& Key)
{
    if (!SkinNumCharValid(Key, SkinTextOutsideSelection(Text(), SelStart(), SelLength()), false, u'.',
                          FEditReadOnly)) {
        MessageBeep(0);
        if (!SkinNumCharKeptAsTyped(Key, FEditReadOnly)) Key = 0;
    }
    inherited::KeyPress(Key);
}

void TsfSkinTrackEdit::WMSetFocus(TMessage& Message)
{
    inherited::WMSetFocus(Message);
    // The longer of the two limits sets the room for typing: -100 and 1000 both need 4 characters.
    // Equal limits leave the maximum length as it was.
    if (FMinValue != FMaxValue)
        SetMaxLength(Integer(std::max(IntToStr(FMinValue).size(), IntToStr(FMaxValue).size())));
}

void TsfSkinTrackEdit::WMKillFocus(TMessage& Message)
{
    inherited::WMKillFocus(Message);
    ClosePopup();
    if (FNoNumber) return;  // kept as typed for the user to mend
    // The text is rewritten in plain form, so "007" becomes "7". The number is not clamped here:
    // one typed beyond the limits stays as it is.
    StopCheck = true;
    SetText(IntToStr(FValue));
    StopCheck = false;
}

void TsfSkinTrackEdit::WMMouseWheel(TMessage& Message)
{
    // The delta's sign, not the whole wParam's (never negative on 64-bit).
    StepBy(SkinWheelStepsUp(uint64_t(Message.WParam)) ? FIncrement : -FIncrement);
    Message.Result = 0;
}

void TsfSkinTrackEdit::CMCancelMode(TMessage& Message)
{
    inherited::CMCancelMode(Message);
    // A cancel caused by the track bar itself must leave the popup open, or the first click on the
    // bar would close it. Any other control closes it.
    if (reinterpret_cast<TControl*>(Message.LParam) != FPopupTrackBar) ClosePopup();
}
