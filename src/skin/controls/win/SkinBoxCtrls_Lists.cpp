// The skinned list box, combo box and font combos of SkinBoxCtrls.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Messages.h"
#include "framework/controls/win/Printers.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

// The drop-down fades in one step every 5 ms.
constexpr Cardinal PopupFadeTimer = 9;
constexpr Cardinal PopupFadeInterval = 5;

// The usual test for a piece that the skin description has set. Where it fails, the code below
// takes another piece or another way of drawing.
bool HasArea(const TRect& R) { return !IsNullRect(R); }

void OffsetRect(TRect& R, Integer DX, Integer DY)
{
    R.Left += DX;
    R.Right += DX;
    R.Top += DY;
    R.Bottom += DY;
}

// Negative amounts shrink the rectangle: with -1, -1 a rectangle 2, 2, 10, 10 becomes 3, 3, 9, 9.
void InflateRect(TRect& R, Integer DX, Integer DY)
{
    R.Left -= DX;
    R.Right += DX;
    R.Top -= DY;
    R.Bottom += DY;
}

// The look of a caption button of the built-in look by its state.
void DrawDefaultCaptionButtonFace(TCanvas* C, const TRect& R, TsfPartState State)
{
    if (State == psNormal) {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(R);
        return;
    }
    C->Brush()->SetColor(State == psPressed ? TColor(0xB59385) : TColor(0xD2BDB6));
    C->FillRect(R);
    C->Brush()->SetColor(TColor(0x800000));
    C->FrameRect(R);
}

// Item text: tabbed with tab stops, else clipped on one line, centred vertically.
void DrawItemText(TCanvas* C, const String& Text, const TRect& R, Integer Indent, const std::vector<Integer>& Tabs)
{
    if (!Tabs.empty()) {
        std::vector<INT> Stops(Tabs.begin(), Tabs.end());
        const Integer TH = C->TextHeight(u"Wg");
        // Centred by half heights in whole pixels: a row of 20 from 0 and a text height of 14 give
        // 10 - 7 = 3, and one less for a font that IsOddFontHeight picks out.
        Integer Y = R.Top + R.Height() / 2 - TH / 2;
        if (IsOddFontHeight(C)) --Y;
        // The last argument puts the origin of the tab stops at x 0 of the canvas, not at the
        // start of the text. A column therefore stays at the same place whether or not an image
        // indents the text.
        TabbedTextOutW(C->Handle(), R.Left + Indent + 2, Y, reinterpret_cast<LPCWSTR>(Text.c_str()),
                       Integer(Text.size()), Integer(Stops.size()), Stops.data(), 0);
        return;
    }
    DrawClippedTextIndent(C, Text, R, Indent + 2);
}

}  // namespace

// ---------------------------------------------------------------------------
// The inner list

TsfListBox::TsfListBox(TComponent* AOwner) : inherited(AOwner)
{
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks);
    SetBorderStyle(bsNone);
}

// Adjusts what the base class has set up, so the inherited call has to come first. With the frame
// and bar styles gone, the outer control draws the border and owns the scroll bars.
void TsfListBox::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    // The skinned bars stand for the platform's: without their styles the
    // window draws no hidden bars of its own at every show and paint.
    Params.Style = (Params.Style & ~DWORD(WS_BORDER | WS_VSCROLL | WS_HSCROLL)) | WS_TABSTOP;
    // Made without redrawing: the kept items come back without each
    // invalidating its row of a window not shown yet (CreateWnd turns the
    // redrawing on once they are in).
    Params.Style |= LBS_NOREDRAW;
    Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
    // Assigned and not added, so the class styles that repaint the whole window at each size
    // change go too. Double clicks are the one class behaviour kept.
    Params.WindowClass.style = CS_DBLCLKS;
}

// Creates the window with its items in one quiet step. The order matters: the items come in while
// FItemsUpdating holds the bars back, then redrawing is turned on, and last the outer control
// works out its bars from the full list.
void TsfListBox::CreateWnd()
{
    // The items kept while there was no window come back one by one: the
    // bars follow once, after the last.
    FItemsUpdating = true;
    {
        // The flag is cleared at the end of this block even when creating the window throws; left
        // set, it would stop item changes from updating the bars.
        auto Done = ScopeExit([this] { FItemsUpdating = false; });
        inherited::CreateWnd();
    }
    // The platform's list redraws from here on: one invalidation for the rows that came in.
    TMessage Redraw;
    // Handed to DefaultHandler and not sent to the window, so it does not pass the WM_SETREDRAW
    // case of WndProc, which would work out the bars once more.
    Redraw.Msg = WM_SETREDRAW;
    Redraw.WParam = 1;
    DefaultHandler(Redraw);
    if (SkinListBox) SkinListBox->UpDateScrollBar();
    if (SkinListBox) SkinListBox->ListBoxCreateWnd();
}

void TsfListBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    const Integer OldWidth = Width();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The right end of wide items stays in view while narrowing.
    if (OldWidth != AWidth && FHorizontalExtentValue >= 1) {
        // The value is the number of pixels the texts are shifted left. Shifted by 50, a list
        // widened from 100 to 130 goes to 20, and one widened by 60 stops at 0; narrowed from 100
        // to 80 it goes to 70.
        FHorizontalExtentValue = std::max<Integer>(0, FHorizontalExtentValue + (OldWidth - AWidth));
        Invalidate();
    }
}

// Gives PaintWindow the state the platform would pass with a draw request. The current item counts
// as selected and is the one row that can carry the focus; other rows are looked up one by one
// only when the list reports a selection at all.
TOwnerDrawState TsfListBox::GetItemState(Integer Index)
{
    if (Index == ItemIndex()) return odSelected | (Focused() ? odFocused : 0);
    if (SelCount() >= 1 && Selected(Index)) return odSelected;
    return 0;
}

// The outer control sees each message first and can end its handling by clearing Continue.
// Painting, erasing and the wheel are answered here and return; the rest goes to the base class,
// and the second switch then reacts to what that call has changed.
void TsfListBox::WndProc(TMessage& Message)
{
    if (SkinListBox) {
        bool Continue = true;
        SkinListBox->ListBoxWProc(Message, Continue);
        if (!Continue) return;
    }
    if (AnswerFramedClientOnly(Message)) return;
    switch (Message.Msg) {
    case WM_PAINT:
        ListPaint(Message);
        return;
    case WM_ERASEBKGND:
        ListEraseBackground(Message);
        return;
    case WM_PAINTBACKGROUNDINTO:
        if (PaintBackgroundInto(Message)) return;
        break;
    case WM_MOUSEWHEEL:
        ListMouseWheel(Message);
        return;
    // Noted for ListEraseBackground, which must know whether updating the bars has asked for a new
    // paint in the meantime.
    case CM_INVALIDATE:
        FInvalidated = true;
        break;
    // LParam of this message is the redraw flag, so zero sets the font without invalidating the
    // list.
    case WM_SETFONT:
        // A window not shown yet is painted whole when it shows.
        if (!IsWindowVisible(Handle())) Message.LParam = 0;
        break;
    default:
        break;
    }
    inherited::WndProc(Message);
    // After the base class has run, the item count already includes the added or removed row,
    // which is what the bar range is computed from.
    switch (Message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
        if (SkinListBox && !FItemsUpdating) SkinListBox->UpDateScrollBar();
        break;
    case WM_SETREDRAW:
        // The items' BeginUpdate and EndUpdate.
        FItemsUpdating = Message.WParam == 0;
        // Between BeginUpdate and EndUpdate the single item messages leave the bars alone; this
        // one call at the end covers them all.
        if (SkinListBox && !FItemsUpdating) SkinListBox->UpDateScrollBar();
        break;
    default:
        break;
    }
}

// Paints into the device context in WParam when the sender gives one, else between the platform's
// begin and end of a paint. Beginning a paint can send WM_ERASEBKGND from inside; FInPaint tells
// ListEraseBackground then to fill the background only, as the rows follow here.
void TsfListBox::ListPaint(TMessage& Message)
{
    FInPaint = true;
    auto Done = ScopeExit([this] { FInPaint = false; });
    if (Message.WParam) {
        PaintWindow(reinterpret_cast<HDC>(Message.WParam));
    } else {
        TPaintDC DC(Handle());
        PaintWindow(DC);
    }
    Message.Result = 0;
}

// Fills the background and then brings the bars up to date. That update can resize or invalidate
// the list, so the rows are drawn at once only when the size is still the one measured at the top
// and no invalidation came in.
void TsfListBox::ListEraseBackground(TMessage& Message)
{
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    const Integer W = Width(), H = Height();
    if (W > 0 && H > 0) PaintBG(DC, Rect(0, 0, W, H));
    Message.Result = 1;
    // Cleared just before the bars are updated, so that a set flag afterwards can only stem from
    // that update.
    FInvalidated = false;
    if (SkinListBox) SkinListBox->UpDateScrollBar();
    // Erased on the screen outside a paint (a window shown, an area uncovered),
    // the rows go on at once: the paint that would follow would take another
    // device context to draw them. Not when the bars moved or repainted the
    // list meanwhile: that paint is still to come.
    if (!FInPaint && DC && W > 0 && H > 0 && W == Width() && H == Height() && !FInvalidated &&
        WindowFromDC(DC) == Handle()) {
        PaintWindow(DC);
        ValidateRect(Handle(), nullptr);
    }
}

// Answers only requests that carry PaintIntoKey in LParam and returns the same key as the result,
// by which the sender can tell that it was answered. Anything else goes on to the base class.
bool TsfListBox::PaintBackgroundInto(TMessage& Message)
{
    // A request for the list's background only (an empty list's paint).
    if (Message.LParam != PaintIntoKey) return false;
    if (Width() > 0 && Height() > 0) PaintBG(reinterpret_cast<HDC>(Message.WParam), Rect(0, 0, Width(), Height()));
    Message.Result = PaintIntoKey;
    return true;
}

// The base class handles the wheel first, and its handlers may take the window away, so the handle
// is tested again. A wheel message then moves a vertical list by one line, or shifts the texts
// when there is only a horizontal bar.
void TsfListBox::ListMouseWheel(TMessage& Message)
{
    inherited::WndProc(Message);
    if (!SkinListBox || !HandleAllocated()) return;
    // The high word holds a signed distance. Without the cast to short a turn down of 120 would
    // read as 65416 and count as a turn up. Only the sign is used below.
    const short Delta = short(HIWORD(Message.WParam));
    if (SkinListBox->FScrollBar) {
        // The platform's list scrolls itself and knows nothing of the skinned bar, so the bar is
        // brought to the new top item right after.
        SendMessageW(Handle(), WM_VSCROLL, Delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        SkinListBox->UpDateScrollBar();
    } else if (TsfSkinScrollBar* H = SkinListBox->FHScrollBar) {
        H->SetPosition(H->Position() + (Delta < 0 ? H->SmallChange() : -H->SmallChange()));
    }
}

// Fills an area with the list's background: the window colour when there is no list skin or
// picture, else the client piece of the skin repeated from the top left corner of the area.
void TsfListBox::PaintBG(HDC DC, const TRect& R)
{
    if (!SkinListBox || !SkinListBox->HasListSkin() || !SkinListBox->Picture) {
        TSolidBrush Brush(ColorToRGB(clWindow));
        RECT r{R.Left, R.Top, R.Right, R.Bottom};
        FillRect(DC, &r, Brush.Handle());
        return;
    }
    // The skin's client piece tiled over the area.
    TsfSkinCustomListBox* S = SkinListBox;
    TRect Piece = S->ClRect;
    // ClRect is measured from the corner of the control's own picture; adding the position of
    // SkinRect turns it into a place in the whole skin picture.
    OffsetRect(Piece, S->SkinRect.Left, S->SkinRect.Top);
    const Integer PW = Piece.Width(), PH = Piece.Height();
    // An empty piece would leave the loops below without a step, and they would not end.
    if (PW <= 0 || PH <= 0) return;
    TsfBitmap Tile;
    Tile.SetSize(PW, PH);
    SkinCopyRect(&Tile, Rect(0, 0, PW, PH), S->Picture, Piece);
    // Tiles at the right and bottom edges are cut to the area: a width of 50 with a piece of 20 is
    // filled at 0, 20 and 40, the last one 10 wide.
    for (Integer Y = R.Top; Y < R.Bottom; Y += PH)
        for (Integer X = R.Left; X < R.Right; X += PW)
            BitBlt(DC, X, Y, std::min(PW, R.Right - X), std::min(PH, R.Bottom - Y), Tile.DC(), 0, 0, SRCCOPY);
}

// Draws the rows now in view, and below the last of them the background. Each row goes through the
// outer control's PaintItem, the same way as in CNDrawItem, so both routes give the same look. The
// device context is saved first, as it may belong to the caller.
void TsfListBox::PaintWindow(HDC DC)
{
    if (Width() <= 0 || Height() <= 0 || !SkinListBox) return;
    TSavedDC Saved(DC);
    const TsfListRows Rows = ListVisibleRows(TopIndex(), Count(), Height(), ItemHeight(), Columns());
    for (Integer I = Rows.First; I <= Rows.Last; ++I) SkinListBox->PaintItem(DC, I, ItemRect(I), GetItemState(I));
    // Rows.Rest is the height at which the rows end. It is used for a list of one column only;
    // with several columns this call fills nothing.
    if (Columns() <= 0 && Rows.Rest < Height()) PaintBG(DC, Rect(0, Rows.Rest, Width(), Height()));
}

// The platform's own request to draw one row, which an owner-drawn list gets for instance when the
// selection moves. It ends in PaintItem as the whole paint does.
void TsfListBox::CNDrawItem(TMessage& Message)
{
    auto* Item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (SkinListBox)
        SkinListBox->PaintItem(Item->hDC, Integer(Item->itemID),
                               Rect(Item->rcItem.left, Item->rcItem.top, Item->rcItem.right, Item->rcItem.bottom),
                               TOwnerDrawState(LOWORD(Item->itemState)));
    Message.Result = 1;
}

// The outer control's handler sees the key first and may change it. With a horizontal bar, Left
// and Right then shift the texts by one small step; they are used up by setting Key to 0, and the
// base class does not see them.
void TsfListBox::KeyDown(Word& Key, TShiftState Shift)
{
    if (SkinListBox) {
        SkinListBox->ListBoxKeyDown(Key, Shift);
        TsfSkinScrollBar* H = SkinListBox->FHScrollBar;
        if (H && (Key == VK_LEFT || Key == VK_RIGHT)) {
            H->SetPosition(H->Position() + (Key == VK_LEFT ? -H->SmallChange() : H->SmallChange()));
            Key = 0;
            return;
        }
    }
    inherited::KeyDown(Key, Shift);
}

void TsfListBox::KeyUp(Word& Key, TShiftState Shift)
{
    if (SkinListBox) SkinListBox->ListBoxKeyUp(Key, Shift);
    inherited::KeyUp(Key, Shift);
}

// Handlers come first, so a handler that sets Key to 0 keeps the character from the search as
// well.
void TsfListBox::KeyPress(Char& Key)
{
    if (SkinListBox) SkinListBox->ListBoxKeyPress(Key);
    inherited::KeyPress(Key);
    // The own search replaces the platform's one-letter one.
    if (Key != 0 && SkinListBox && SkinListBox->SearchKey(Key)) Key = 0;
}

// In this and the following event methods the outer control's event runs before the base class's
// handling.
void TsfListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (SkinListBox) SkinListBox->ListBoxMouseDown(Button, Shift, X, Y);
    inherited::MouseDown(Button, Shift, X, Y);
}

void TsfListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (SkinListBox) SkinListBox->ListBoxMouseMove(Shift, X, Y);
    inherited::MouseMove(Shift, X, Y);
}

void TsfListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (SkinListBox) SkinListBox->ListBoxMouseUp(Button, Shift, X, Y);
    inherited::MouseUp(Button, Shift, X, Y);
}

void TsfListBox::Click()
{
    if (SkinListBox) SkinListBox->ListBoxClick();
    inherited::Click();
}

void TsfListBox::DblClick()
{
    if (SkinListBox) SkinListBox->ListBoxDblClick();
    inherited::DblClick();
}

void TsfListBox::DoEnter()
{
    if (SkinListBox) SkinListBox->ListBoxEnter();
    inherited::DoEnter();
}

void TsfListBox::DoExit()
{
    if (SkinListBox) SkinListBox->ListBoxExit();
    inherited::DoExit();
}

// ---------------------------------------------------------------------------
// The list box

TsfSkinCustomListBox::TsfSkinCustomListBox(TComponent* AOwner)
    : inherited(AOwner),
      FTabWidths(std::make_unique<TStringList>()),
      FGlyph(std::make_unique<TBitmap>()),
      FDefaultCaptionFont(std::make_unique<TFont>())
{
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks |
                    csReplicatable);
    FForceBackground = true;
    FDrawbackground = false;
    FDefaultCaptionFont->SetName(u"Arial");
    FDefaultCaptionFont->SetHeight(14);
    Font()->SetName(u"Arial");
    Font()->SetHeight(14);
    Font()->SetColor(clWindowText);
    // The list is owned by the outer control, which also is its parent. The back link has to be
    // set before the list is used: painting, keys and bar updates all go through SkinListBox and
    // do nothing of their own without it.
    FListBox = new TsfListBox(this);
    FListBox->SkinListBox = this;
    // With this style the platform leaves the drawing of the rows to the control; its requests
    // arrive in CNDrawItem.
    FListBox->SetStyle(lbOwnerDrawFixed);
    FListBox->SetItemHeight(FDefaultItemHeight);
    FListBox->SetParent(this);
    SetBounds(Left(), Top(), 120, 120);
    SetSkinDataName(u"listbox");
}

TsfSkinCustomListBox::~TsfSkinCustomListBox()
{
    // The button repeat calls back into this object, so no timer may outlive it.
    SkinClock()->StopTimers(this);
    // The inner list must not call back while the outer control goes.
    if (FListBox) FListBox->SkinListBox = nullptr;
}

void TsfSkinCustomListBox::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    Params.WindowClass.style &= ~DWORD(CS_HREDRAW | CS_VREDRAW);
}

// Makes the vertical bar ahead of the inner list's window, so the list can start at its final
// width. It does nothing when a bar is there, when the list already has a window and
// UpDateScrollBar can do the work, or when the list has columns. A list whose height was made for
// just its number of rows needs no bar.
void TsfSkinCustomListBox::CreateWnd()
{
    inherited::CreateWnd();
    if (FScrollBar || !FListBox || FListBox->HandleAllocated() || FListBox->Columns() > 0) return;
    const Integer Count = FListBox->Count();
    if (FRowCount >= 1 && FRowCount == Count) return;
    if (ListVerticalBar(0, Count - 1, FListBox->TopIndex(), FListBox->Height(), ItemHeight(), Count).Show)
        ShowScrollBar();
}

void TsfSkinCustomListBox::SetGlyph(TBitmap* Value)
{
    FGlyph->Assign(Value);
    Invalidate();
}

void TsfSkinCustomListBox::SetNumGlyphs(Integer Value)
{
    // DrawCaption divides the glyph's width by this number, so it must not fall below 1; the
    // second picture is the one for a disabled control.
    FNumGlyphs = std::clamp<Integer>(Value, 1, 2);
    Invalidate();
}

void TsfSkinCustomListBox::SetSpacing(Integer Value)
{
    FSpacing = Value;
    Invalidate();
}

// Moves the selection to the item that the typed letters lead to. True means that the key is used
// up, even when no item fits, so that the caller drops it. Control characters, or a list without
// auto-completion, give false and leave the key alone.
bool TsfSkinCustomListBox::SearchKey(Char Key)
{
    if (!FAutoComplete || Key < u' ') return false;
    const String S = FTypeAhead.Key(Key, SkinClock()->Now(), true);
    const Integer I = FindItemPrefix(*Items(), S, TsfTypeAhead::SearchAfter(S, ItemIndex()));
    if (I != -1 && I != ItemIndex()) {
        FListBox->SetItemIndex(I);
        UpDateScrollBar();
        // Called by hand so that a choice made by typing raises the same click events as one made
        // with the mouse.
        FListBox->Click();
    }
    return true;
}

void TsfSkinCustomListBox::SetItems(TStrings* Value)
{
    FListBox->Items()->Assign(Value);
    UpDateScrollBar();
}

void TsfSkinCustomListBox::Clear()
{
    FListBox->Clear();
    UpDateScrollBar();
}

void TsfSkinCustomListBox::SetSorted(bool Value)
{
    if (FScrollBar && FScrollBar->Visible()) HideScrollBar();
    FListBox->SetSorted(Value);
}

void TsfSkinCustomListBox::SetColumns(Integer Value)
{
    FListBox->SetColumns(Value);
    UpDateScrollBar();
}

// A row count other than 0 sets the control's height to hold that many rows. While it equals the
// number of items, UpDateScrollBar and CreateWnd make no vertical bar for the list.
void TsfSkinCustomListBox::SetRowCount(Integer Value)
{
    FRowCount = Value;
    if (FRowCount != 0) SetBounds(Left(), Top(), Width(), CalcHeight(FRowCount));
    UpDateScrollBar();
}

void TsfSkinCustomListBox::SetHorizontalExtent(bool Value)
{
    FHorizontalExtent = Value;
    UpDateScrollBar();
}

// The value is kept in any case but reaches the list only when no skin is active or the skin's
// item height is not wanted; otherwise ChangeSkinData uses it once the skin is gone.
void TsfSkinCustomListBox::SetDefaultItemHeight(Integer Value)
{
    FDefaultItemHeight = Value;
    if (FIndex == -1 || !FUseSkinItemHeight) FListBox->SetItemHeight(SafeItemHeight(Value));
    UpDateScrollBar();
}

void TsfSkinCustomListBox::SetDefaultCaptionHeight(Integer Value)
{
    FDefaultCaptionHeight = Value;
    if (FIndex == -1) {
        CalcRects();
        Invalidate();
    }
}

void TsfSkinCustomListBox::SetCaptionMode(bool Value)
{
    FCaptionMode = Value;
    CalcRects();
    Invalidate();
}

void TsfSkinCustomListBox::SetShowCaptionButtons(bool Value)
{
    if (FShowCaptionButtons == Value) return;
    FShowCaptionButtons = Value;
    Invalidate();
}

void TsfSkinCustomListBox::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value) return;
    FAlignment = Value;
    if (FCaptionMode) Invalidate();
}

void TsfSkinCustomListBox::SetTabWidths(TStrings* Value)
{
    FTabWidths->Assign(Value);
    if (FTabWidths->Count() > 0) FListBox->Invalidate();
}

// The image list belongs to someone else. The free notification lets Notification clear the
// pointer when the image list is destroyed, and it is withdrawn from the old list before the
// pointer changes.
void TsfSkinCustomListBox::SetImages(TCustomImageList* Value)
{
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    FListBox->Invalidate();
}

void TsfSkinCustomListBox::SetImageIndex(Integer Value)
{
    FImageIndex = Value;
    FListBox->Invalidate();
}

// The parts can be destroyed before the control itself, so each pointer is cleared when its object
// goes. That is why CalcRects, UpDateScrollBar and PaintItem test FListBox first.
void TsfSkinCustomListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FScrollBar) FScrollBar = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr;
    if (AComponent == FListBox) FListBox = nullptr;
}

// The outer height for a number of rows: the item height, the caption or the skin's frame, and the
// horizontal bar when there is one all go into it. The combo box sizes its popup with this.
Integer TsfSkinCustomListBox::CalcHeight(Integer AItemsCount)
{
    const Integer HB = FHScrollBar ? FHScrollBar->Height() : 0;
    return ListCalcHeight(HasListSkin(), AItemsCount, ItemHeight(), FCaptionMode, FDefaultCaptionHeight,
                          SkinRect.Height(), ClRect.Height(), HB);
}

// Copies the skin's description into FSkin. FHasSkin stays false when the skin has no entry or one
// of another kind, and the control then has its built-in look. Pieces and names that are not set
// get a substitute here: a missing focused item picture becomes the plain one, a missing pressed
// button the active one.
void TsfSkinCustomListBox::GetSkinData()
{
    inherited::GetSkinData();
    FHasSkin = false;
    if (FIndex == -1) return;
    auto* D = dynamic_cast<TsfDataSkinListBox*>(SkinData()->CtrlList[FIndex].get());
    if (!D) return;
    FSkin.SItemRect = D->SItemRect;
    FSkin.ActiveItemRect = HasArea(D->ActiveItemRect) ? D->ActiveItemRect : D->SItemRect;
    FSkin.FocusItemRect = HasArea(D->FocusItemRect) ? D->FocusItemRect : D->SItemRect;
    FSkin.ItemLeftOffset = D->ItemLeftOffset;
    FSkin.ItemRightOffset = D->ItemRightOffset;
    FSkin.ItemTextRect = D->ItemTextRect;
    FSkin.FontName = D->FontName;
    FSkin.FontStyle = D->FontStyle;
    FSkin.FontHeight = D->FontHeight;
    FSkin.FontColor = D->FontColor;
    FSkin.ActiveFontColor = D->ActiveFontColor;
    FSkin.FocusFontColor = D->FocusFontColor;
    FSkin.CaptionRect = D->CaptionRect;
    FSkin.CaptionFontName = D->CaptionFontName;
    FSkin.CaptionFontStyle = D->CaptionFontStyle;
    FSkin.CaptionFontHeight = D->CaptionFontHeight;
    FSkin.CaptionFontColor = D->CaptionFontColor;
    FSkin.UpButtonRect = D->UpButtonRect;
    FSkin.ActiveUpButtonRect = D->ActiveUpButtonRect;
    FSkin.DownUpButtonRect = HasArea(D->DownUpButtonRect) ? D->DownUpButtonRect : D->ActiveUpButtonRect;
    FSkin.DownButtonRect = D->DownButtonRect;
    FSkin.ActiveDownButtonRect = D->ActiveDownButtonRect;
    FSkin.DownDownButtonRect = HasArea(D->DownDownButtonRect) ? D->DownDownButtonRect : D->ActiveDownButtonRect;
    FSkin.CheckButtonRect = D->CheckButtonRect;
    FSkin.ActiveCheckButtonRect = D->ActiveCheckButtonRect;
    FSkin.DownCheckButtonRect =
        HasArea(D->DownCheckButtonRect) ? D->DownCheckButtonRect : D->ActiveCheckButtonRect;
    // Descriptions that name no bar of their own use the skin's common ones.
    FSkin.VScrollBarName = D->VScrollBarName.empty() ? String(u"vscrollbar") : D->VScrollBarName;
    FSkin.HScrollBarName = D->HScrollBarName.empty() ? String(u"hscrollbar") : D->HScrollBarName;
    FSkin.BothScrollBarName = D->BothScrollBarName.empty() ? String(u"bothhscrollbar") : D->BothScrollBarName;
    FSkin.ShowFocus = D->ShowFocus;
    FSkin.DisabledButtonsRect = D->DisabledButtonsRect;
    FSkin.ButtonsArea = D->ButtonsArea;
    FHasSkin = true;
}

void TsfSkinCustomListBox::OnDefaultFontChange()
{
    if (FIndex == -1) Font()->Assign(DefaultFont());
}

// Applies a new skin from the inside out: first the row height and font, then the bars, then the
// outer height that depends on both, and last the layout and the bar ranges. With a set row count,
// measuring before the new item height is in place would give the height of the old skin.
void TsfSkinCustomListBox::ChangeSkinData()
{
    inherited::ChangeSkinData();
    // While this is set, UpDateScrollBar does not measure texts and removes a visible horizontal
    // bar. The call at the end, with the flag cleared, makes the bar again if the texts need it in
    // the new font.
    FStopUpDateHScrollBar = true;
    if (!HasListSkin()) {
        FListBox->SetItemHeight(SafeItemHeight(FDefaultItemHeight));
        FListBox->Font()->Assign(DefaultFont());
    } else if (FUseSkinItemHeight) {
        // A skin's empty item picture would give a zero height.
        FListBox->SetItemHeight(SafeItemHeight(FSkin.SItemRect.Height()));
    }
    const bool Cols = FListBox->Columns() > 0;
    if (FScrollBar) {
        FScrollBar->SetSkinDataName(HasListSkin() ? (Cols ? FSkin.HScrollBarName : FSkin.VScrollBarName) : u"");
        FScrollBar->SetSkinData(SkinData());
    }
    if (FHScrollBar) {
        if (!HasListSkin()) {
            FHScrollBar->SetSkinDataName(u"");
            if (FScrollBar) FHScrollBar->SetBothMarkerWidth(19);
        } else {
            FHScrollBar->SetSkinDataName(FScrollBar ? FSkin.BothScrollBarName : FSkin.HScrollBarName);
        }
        FHScrollBar->SetSkinData(SkinData());
    }
    if (FRowCount != 0) SetBounds(Left(), Top(), Width(), CalcHeight(FRowCount));
    CalcRects();
    FStopUpDateHScrollBar = false;
    UpDateScrollBar();
    FListBox->Invalidate();
}

void TsfSkinCustomListBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FIndex == -1) Invalidate();
}

// The layout comes first, because the bar ranges are computed from the inner list's new height.
void TsfSkinCustomListBox::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    CalcRects();
    UpDateScrollBar();
}

void TsfSkinCustomListBox::WMEraseBkgnd(TMessage& Message)
{
    Message.Result = 1;
    // The frame is drawn right here only on the control's own window. During a paint, or for a
    // device context that belongs to another window or to a bitmap, only the message is answered.
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    // The paint that would follow would take another device context to draw
    // the same frame.
    if (FromWMPaint || !DC || Width() <= 0 || Height() <= 0 || WindowFromDC(DC) != Handle()) return;
    PaintWindow(DC);
    ValidateRect(Handle(), nullptr);
}

// Places the bars and the inner list. The sizes are gathered into one input, ListLayout turns it
// into rectangles, and these are applied. The horizontal bar counts only while it is visible, the
// main bar as soon as it exists; ShowScrollBar and ShowHScrollBar depend on that difference.
void TsfSkinCustomListBox::CalcRects()
{
    if (!FListBox) return;
    TsfListLayoutIn In;
    In.Width = Width();
    In.Height = Height();
    In.Skinned = HasListSkin();
    if (In.Skinned) {
        // The client area keeps its margins to the right and bottom: if the skin's picture is 100
        // wide with the area ending at 95, a control 120 wide has it end at 115.
        In.NewClRect = ClRect;
        In.NewClRect.Right += Width() - SkinRect.Width();
        In.NewClRect.Bottom += Height() - SkinRect.Height();
        NewClRect = In.NewClRect;
    }
    In.CaptionHeight = FCaptionMode ? FDefaultCaptionHeight : 0;
    In.Columns = FListBox->Columns() > 0;
    In.MainBar = FScrollBar != nullptr;  // placed before it is first shown
    if (FScrollBar) {
        In.MainBarWidth = FScrollBar->Width();
        In.MainBarHeight = FScrollBar->Height();
    }
    In.HBar = FHScrollBar && FHScrollBar->Visible();
    if (FHScrollBar) In.HBarHeight = FHScrollBar->Height();
    const TsfListLayout L = ListLayout(In);
    if (In.HBar && !In.Columns) FHScrollBar->SetBounds(L.HBar.Left, L.HBar.Top, L.HBar.Width(), L.HBar.Height());
    if (In.MainBar) FScrollBar->SetBounds(L.MainBar.Left, L.MainBar.Top, L.MainBar.Width(), L.MainBar.Height());
    ListRect = L.List;
    // Resizing the list can erase it and so lead to UpDateScrollBar, where FInUpdate stops a
    // second run inside the first.
    FListBox->SetBounds(ListRect.Left, ListRect.Top, ListRect.Width(), ListRect.Height());
}

Integer TsfSkinCustomListBox::GetItemTextWidth(Integer Index, TCanvas* Canvas)
{
    return Canvas->TextWidth(FListBox->Items()->Strings(Index));
}

// Makes, sets or removes both bars after a change of items, size, font or skin. Nothing happens
// before the list has a window. Showing or hiding a bar resizes the list, which calls this method
// again from its erasing, so FInUpdate turns nested calls away.
void TsfSkinCustomListBox::UpDateScrollBar()
{
    if (!FListBox || !FListBox->HandleAllocated() || FInUpdate) return;
    FInUpdate = true;
    auto Done = ScopeExit([this] { FInUpdate = false; });
    const HWND W = FListBox->Handle();
    const Integer Count = FListBox->Count();
    const Integer IH = ItemHeight();
    if (FListBox->Columns() <= 0) {
        // The horizontal bar of wide item texts.
        if (!FHorizontalExtent || FStopUpDateHScrollBar) {
            if (FHScrollBar && FHScrollBar->Visible()) HideHScrollBar();
        } else {
            TCanvas* C = FListBox->Canvas();
            TClientDC DC(W);
            C->SetHandle(DC);
            // Declared after the device context and so run before its release: the canvas lets go
            // of the handle while it is still valid.
            auto Release = ScopeExit([C] { C->SetHandle(nullptr); });
            if (HasListSkin() && UseSkinFont()) {
                C->Font()->SetName(FSkin.FontName);
                C->Font()->SetStyle(FSkin.FontStyle);
                C->Font()->SetHeight(FSkin.FontHeight);
            } else {
                C->Font()->Assign(FListBox->Font());
            }
            // Each item text is measured at every update, so the cost grows with the number of
            // items. Bulk changes belong between BeginUpdate and EndUpdate, which leads to one
            // update.
            Integer AMax = 0;
            for (Integer I = 0; I < Count; ++I) AMax = std::max(AMax, GetItemTextWidth(I, C));
            const Integer Page = ListTextPage(FListBox->Width(), HasListSkin(), FSkin.ItemTextRect.Width(),
                                              FSkin.SItemRect.Width(), FImages ? FImages->Width() : 0);
            // The bar counts in pixels: with a widest text of 300 and room for 200 the range is 0
            // to 300 with a page of 200. A text that just fits needs no bar.
            if (Page < AMax) {
                if (!FHScrollBar) ShowHScrollBar();
                FHScrollBar->SetRange(0, AMax, FHScrollBar->Position(), Page);
                // One step is the width of a zero in the item font, so scrolling keeps pace with
                // the size of the text.
                const Integer Step = C->TextWidth(u"0");
                FHScrollBar->SetSmallChange(Step);
                FHScrollBar->SetLargeChange(Step);
            } else if (FHScrollBar && FHScrollBar->Visible()) {
                HideHScrollBar();
            }
        }
        // Comes after the horizontal part, because that bar can change the height of the list,
        // which decides whether all the rows fit.
        if (FRowCount < 1 || FRowCount != Count) {
            // The range the platform's own bar would have: an item a step.
            const TsfListBarRange R =
                ListVerticalBar(0, Count - 1, FListBox->TopIndex(), FListBox->Height(), IH, Count);
            if (R.Show) {
                if (!FScrollBar) ShowScrollBar();
                FScrollBar->SetRange(R.Min, R.Max, R.Position, R.Page);
                FScrollBar->SetLargeChange(R.Page);
                return;
            }
            if (FScrollBar && FScrollBar->Visible()) HideScrollBar();
        }
        return;
    }
    // A column a step, as the platform's own bar would have it.
    const Integer Rows = std::max<Integer>(1, FListBox->Height() / SafeItemHeight(IH));
    // Counted in columns: at 7 rows to a column, 30 items reach column 29 / 7 = 4, and a top item
    // of 14 stands for position 2. Rows is at least 1, so a very low list does not lead to a
    // division by zero.
    const TsfListBarRange R = ListColumnsBar(0, (Count - 1) / Rows, FListBox->TopIndex() / Rows, FListBox->Columns(),
                                             FListBox->Height(), IH, Count);
    if (R.Show) {
        if (!FScrollBar) ShowScrollBar();
        FScrollBar->SetRange(R.Min, R.Max, R.Position, R.Page);
        return;
    }
    if (FScrollBar && FScrollBar->Visible()) HideScrollBar();
}

// Makes the main bar, lying when the list has columns and upright otherwise. It stays hidden while
// it gets its kind, skin and place, so it does not appear for a moment in the corner with its
// first size. The range is set by the caller, UpDateScrollBar, or by the next update.
void TsfSkinCustomListBox::ShowScrollBar()
{
    const bool Cols = FListBox->Columns() > 0;
    FScrollBar = new TsfSkinScrollBar(this);
    FScrollBar->SetVisible(false);
    FScrollBar->SetParent(this);
    FScrollBar->SetKind(Cols ? sbHorizontal : sbVertical);
    FScrollBar->SetBounds(0, 0, 20, 100);
    FScrollBar->SetPageSize(0);
    FScrollBar->SetMin(0);
    FScrollBar->SetPosition(0);
    FScrollBar->OnChange = [this](TObject* S) { SBChange(S); };
    FScrollBar->SetSkinDataName(HasListSkin() ? (Cols ? FSkin.HScrollBarName : FSkin.VScrollBarName) : u"");
    FScrollBar->SetSkinData(SkinData());
    if (FHScrollBar) {
        // The horizontal bar now shares the corner.
        if (!HasListSkin()) {
            FHScrollBar->SetBoth(true);
            FHScrollBar->SetBothMarkerWidth(19);
        } else {
            FHScrollBar->SetBothSkinDataName(FSkin.BothScrollBarName);
            FHScrollBar->SetSkinDataName(FSkin.BothScrollBarName);
            FHScrollBar->SetBoth(true);
        }
    }
    // A bar that exists counts in the layout even while hidden, so it is placed here first and
    // shown afterwards.
    CalcRects();
    FScrollBar->SetVisible(true);
    // A window not shown yet is painted whole when it shows.
    if (HandleAllocated() && IsWindowVisible(Handle())) Invalidate();
}

// Makes the horizontal bar for wide texts. If the vertical bar exists, the two share a corner, and
// the bar takes the skin's piece for that case; ShowScrollBar does the same when the bars are made
// in the other order.
void TsfSkinCustomListBox::ShowHScrollBar()
{
    FHScrollBar = new TsfSkinScrollBar(this);
    FHScrollBar->SetVisible(false);
    FHScrollBar->SetParent(this);
    FHScrollBar->SetKind(sbHorizontal);
    FHScrollBar->SetBounds(0, 0, 100, 20);
    FHScrollBar->SetPageSize(0);
    FHScrollBar->SetMin(0);
    FHScrollBar->SetPosition(0);
    FHScrollBar->OnChange = [this](TObject* S) { HSBChange(S); };
    if (!HasListSkin()) {
        FHScrollBar->SetSkinDataName(u"");
        if (FScrollBar) {
            FHScrollBar->SetBoth(true);
            FHScrollBar->SetBothMarkerWidth(19);
        }
    } else {
        const String& N = FScrollBar ? FSkin.BothScrollBarName : FSkin.HScrollBarName;
        FHScrollBar->SetSkinDataName(N);
        FHScrollBar->SetBothSkinDataName(N);
        FHScrollBar->SetBoth(FScrollBar != nullptr);
    }
    FHScrollBar->SetSkinData(SkinData());
    // Shown before the layout, unlike the main bar: CalcRects places the horizontal bar only when
    // it is visible.
    FHScrollBar->SetVisible(true);
    CalcRects();
    Invalidate();
}

void TsfSkinCustomListBox::HideScrollBar()
{
    if (!FScrollBar) return;
    FScrollBar->SetVisible(false);
    delete FScrollBar;
    // Cleared before the layout, which then gives the bar's room back to the list.
    FScrollBar = nullptr;
    CalcRects();
}

void TsfSkinCustomListBox::HideHScrollBar()
{
    if (!FHScrollBar) return;
    FHScrollBar->SetVisible(false);
    delete FHScrollBar;
    FHScrollBar = nullptr;
    CalcRects();
    // Without a bar nothing could bring shifted texts back, so they return to the left edge.
    FListBox->FHorizontalExtentValue = 0;
    FListBox->Invalidate();
}

// Passes the bar's position to the platform's list as if its own thumb had been moved. The
// position is the top item for an upright bar and a column for a lying one, matching the ranges
// set in UpDateScrollBar.
void TsfSkinCustomListBox::SBChange(TObject*)
{
    if (!FListBox->HandleAllocated()) return;
    SendMessageW(FListBox->Handle(), FListBox->Columns() > 0 ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(SB_THUMBPOSITION, FScrollBar->Position()), 0);
}

// The platform's list takes no part in this: the rows are drawn again with the new shift, which
// DrawItemContent subtracts.
void TsfSkinCustomListBox::HSBChange(TObject*)
{
    FListBox->FHorizontalExtentValue = FHScrollBar->Position();
    FListBox->Invalidate();
}

// ---------------------------------------------------------------------------
// Items

void TsfSkinCustomListBox::SetItemFont(TCanvas* C)
{
    // Copying a whole font would overwrite single settings, so the font is chosen first, the
    // character set follows, and callers set the colour after this method.
    if (HasListSkin() && UseSkinFont()) {
        C->Font()->SetName(FSkin.FontName);
        C->Font()->SetStyle(FSkin.FontStyle);
        C->Font()->SetHeight(FSkin.FontHeight);
    } else {
        C->Font()->Assign(HasListSkin() ? DefaultFont() : Font());
    }
    if (SkinData()) SetSkinCharset(C->Font(), SkinData());
    else C->Font()->SetCharset(DefaultFont()->Charset());
}

// Draws one row into a bitmap of its own and copies it over in one go, so no half-drawn row is
// seen. Without a list skin the built-in look is used; with one, the item picture is stretched if
// the list keeps its own item height.
void TsfSkinCustomListBox::PaintItem(HDC DC, Integer Index, const TRect& R, TOwnerDrawState State)
{
    // An empty list can be asked to draw item -1, and rows can be gone by the time a request
    // arrives; both end here.
    if (!FListBox || Index < 0 || Index >= FListBox->Count()) return;
    const Integer W = R.Width(), H = R.Height();
    if (W <= 0 || H <= 0) return;
    TsfBitmap B;
    if (!HasListSkin()) {
        B.SetSize(W, H);
        DrawDefaultItem(B.Canvas(), Index, W, H, State);
    } else {
        if (!Picture) return;
        DrawSkinItem(&B, Index, W, H, State, !FUseSkinItemHeight);
        if (B.Empty()) return;
    }
    BitBlt(DC, R.Left, R.Top, B.Width(), B.Height(), B.DC(), 0, 0, SRCCOPY);
}

void TsfSkinCustomListBox::DrawDefaultItem(TCanvas* C, Integer Index, Integer W, Integer H, TOwnerDrawState State)
{
    // Has to come before the colours: copying a font brings its own colour along.
    SetItemFont(C);
    const bool Sel = (State & odSelected) != 0;
    C->Brush()->SetColor(Sel ? clHighlight : clWindow);
    C->Font()->SetColor(Sel ? clHighlightText : Font()->Color());
    C->FillRect(Rect(0, 0, W, H));
    DrawItemContent(C, Index, Rect(2, 0, W - 2, H), State, false, W, H);
    if (State & odFocused) DrawSkinFocusRect(C, Rect(0, 0, W, H));
}

void TsfSkinCustomListBox::DrawSkinItem(TsfBitmap* B, Integer Index, Integer W, Integer H, TOwnerDrawState State,
                                        bool Stretch)
{
    const bool Sel = (State & odSelected) != 0, Foc = (State & odFocused) != 0;
    TRect TextRect = FSkin.ItemTextRect;
    // The text area grows with the row: if the skin's item is 100 wide and its text ends at 95, a
    // row of 150 has it end at 145.
    TextRect.Right += W - FSkin.SItemRect.Width();
    TColor Color = FSkin.FontColor;
    if (Stretch) {
        // The item picture resized to the list's item height.
        B->SetSize(W, H);
        const TRect Src = Foc ? FSkin.FocusItemRect : Sel ? FSkin.ActiveItemRect : FSkin.SItemRect;
        TRect CL = FSkin.ItemTextRect;
        // One pixel less on each side, so that a text area reaching to the edge of the picture
        // leaves a border that is not stretched.
        InflateRect(CL, -1, -1);
        CreateStretchImage(B, Picture, Src, CL, true);
        TextRect.Bottom += H - FSkin.SItemRect.Height();
        Color = Foc ? FSkin.FocusFontColor : Sel ? FSkin.ActiveFontColor : FSkin.FontColor;
    } else {
        // Without stretching, the focused picture is for a row that is both focused and selected.
        // A row with the focus alone keeps the plain picture and gets a focus rectangle further
        // down, which sets it apart in a list with multiple selection.
        const TRect Src = Foc ? (Sel ? FSkin.FocusItemRect : FSkin.SItemRect) : Sel ? FSkin.ActiveItemRect
                                                                                   : FSkin.SItemRect;
        const bool Stretched = Foc || Sel ? StretchEffect : false;
        CreateHSkinImage(FSkin.ItemLeftOffset, FSkin.ItemRightOffset, B, Picture, Src, W, H, Stretched);
        Color = Foc && Sel ? FSkin.FocusFontColor : Sel ? FSkin.ActiveFontColor : FSkin.FontColor;
    }
    if (B->Empty()) return;
    TCanvas* C = B->Canvas();
    SetItemFont(C);
    C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    if (!Stretch && Foc && !Sel) DrawSkinFocusRect(C, Rect(0, 0, B->Width(), B->Height()));
    DrawItemContent(C, Index, TextRect, State, true, B->Width(), B->Height());
}

// Draws what lies on top of a row's background, for both looks. An OnDrawItem handler replaces all
// of it, focus rectangle included. Otherwise the order is focus rectangle, image, text, with the
// text moved right by the image width plus 2.
void TsfSkinCustomListBox::DrawItemContent(TCanvas* C, Integer Index, const TRect& TextRect, TOwnerDrawState State,
                                           bool Skinned, Integer W, Integer H)
{
    if (OnDrawItem) {
        OnDrawItem(C, Index, W, H, TextRect, State);
        return;
    }
    if (Skinned && (State & odFocused) && FSkin.ShowFocus) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(C->Font()->Color());
        DrawSkinFocusRect(C, Rect(0, 0, W, H));
        C->Brush()->SetStyle(bsClear);
    }
    const Integer Offset = FListBox->FHorizontalExtentValue;
    Integer Indent = 0;
    if (FImages) {
        // A set image index gives every row the same image; a negative one gives each row the
        // image of its own number. A number past the end draws nothing, but the indent stays, so
        // the texts remain in line.
        const Integer Img = FImageIndex < 0 ? Index : FImageIndex;
        if (Img < FImages->Count())
            FImages->Draw(C, TextRect.Left - Offset, TextRect.Top + TextRect.Height() / 2 - FImages->Height() / 2,
                          Img, true);
        Indent = FImages->Width() + 2;
    }
    const String Text = FListBox->Items()->Strings(Index);
    if (FTabWidths->Count() > 0 && FListBox->Columns() == 0) {
        DrawItemText(C, Text, TextRect, Indent, ListTabStops(*FTabWidths));
    } else {
        C->Brush()->SetStyle(bsClear);
        // The shift of the horizontal bar goes into the indent, which may become negative: an
        // indent of 18 and a shift of 30 give -12, and the text begins left of its area, where it
        // is clipped.
        DrawItemText(C, Text, TextRect, Indent - Offset, {});
    }
}

// ---------------------------------------------------------------------------
// The frame, the caption and its buttons

void TsfSkinCustomListBox::CreateControlDefaultImage(TsfBitmap* B)
{
    // Draws the built-in frame and also sets the button rectangles that TestActive and DrawButton
    // use, so hit testing follows the last image drawn.
    inherited::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    const Integer W = Width(), H = Height();
    const Integer CH = FCaptionMode ? FDefaultCaptionHeight : 0;
    const bool WithButtons = FCaptionMode && FShowCaptionButtons;
    if (WithButtons) {
        const Integer A = std::min<Integer>(17, FDefaultCaptionHeight - 3);
        // The buttons run from the right edge inwards: up, down, check. For a width of 120 and a
        // side of 17 they span 101 to 118, 84 to 101 and 67 to 84, and the caption text ends at
        // 66.
        Buttons[0].R = Rect(W - A - 2, 2, W - 2, A + 1);
        Buttons[1].R = Rect(Buttons[0].R.Left - A, 2, Buttons[0].R.Left, A + 1);
        Buttons[2].R = Rect(Buttons[1].R.Left - A, 2, Buttons[1].R.Left, A + 1);
    } else {
        for (auto& Btn : Buttons) Btn.R = TRect{};
    }
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Rect(1, CH + (FCaptionMode ? 0 : 0), W - 1, H - 1));
    if (FCaptionMode) {
        const Integer A = std::min<Integer>(17, FDefaultCaptionHeight - 3);
        const TRect TR = Rect(3, 2, WithButtons ? W - 3 * A - 3 : W - 2, FDefaultCaptionHeight - 2);
        DrawCaption(C, TR, false);
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(1, FDefaultCaptionHeight - 1);
        C->LineTo(W - 1, FDefaultCaptionHeight - 1);
        if (WithButtons)
            for (Integer I = 0; I < 3; ++I) DrawButton(B, I);
    }
}

// Draws the glyph and the caption as one unit within R. Font settings come before the measuring,
// since the alignment depends on the text width in that font.
void TsfSkinCustomListBox::DrawCaption(TCanvas* C, const TRect& R, bool Skinned)
{
    if (Skinned) {
        C->Font()->SetName(FSkin.CaptionFontName);
        C->Font()->SetStyle(FSkin.CaptionFontStyle);
        C->Font()->SetHeight(FSkin.CaptionFontHeight);
        C->Font()->SetColor(FSkin.CaptionFontColor);
    } else {
        C->Font()->Assign(FDefaultCaptionFont.get());
    }
    if (SkinData()) SetSkinCharset(C->Font(), SkinData());
    C->Brush()->SetStyle(bsClear);
    const String T = Caption();
    // The glyph goes first and counts in the width that is aligned.
    const Integer GW = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
    const Integer GlyphPart = GW > 0 ? GW + FSpacing : 0;
    const Integer TW = C->TextWidth(T) + GlyphPart, TH = C->TextHeight(T);
    Integer X = R.Left + (Skinned ? 2 : 0);
    // In a caption from 3 to 66 a unit of 40 is centred at 3 + 31 - 20 = 14.
    if (FAlignment == taRightJustify) X = R.Right - TW - (Skinned ? 2 : 0);
    else if (FAlignment == taCenter) X = R.Left + R.Width() / 2 - TW / 2 + (Skinned ? 2 : 0);
    const Integer Y = Skinned ? R.Top + R.Height() / 2 - TH / 2 : (FDefaultCaptionHeight - 2) / 2 - TH / 2;
    if (GW > 0) {
        const Integer GY = R.Top + R.Height() / 2 - FGlyph->Height() / 2 - (Skinned ? 0 : 1);
        // The second picture of the glyph is used for a disabled control that has two; otherwise
        // the first one stands for both states.
        DrawBitmapGlyph(C, X, GY, FGlyph.get(), FNumGlyphs, !Enabled() && FNumGlyphs == 2 ? 2 : 1);
    }
    TRect Clip = R;
    C->TextRect(Clip, X + GlyphPart, Y, T);
}

// Builds on the frame drawn by the base class: hidden buttons are painted over first, then come
// the caption and the buttons in their places for the current size. The rectangles set here serve
// the mouse handling too.
void TsfSkinCustomListBox::CreateControlSkinImage(TsfBitmap* B)
{
    inherited::CreateControlSkinImage(B);
    if (!FHasSkin) return;
    const Integer DW = Width() - SkinRect.Width(), DH = Height() - SkinRect.Height();
    NewClRect = ClRect;
    NewClRect.Right += DW;
    NewClRect.Bottom += DH;
    // The buttons are part of the skin's frame picture. When they are not wanted, the skin's own
    // replacement piece goes over them, or else a strip of the frame is drawn across.
    if (!FShowCaptionButtons && HasArea(FSkin.UpButtonRect)) {
        if (HasArea(FSkin.DisabledButtonsRect) && Picture) {
            TRect A = FSkin.ButtonsArea;
            OffsetRect(A, DW, 0);
            SkinCopyRect(B, A, Picture, FSkin.DisabledButtonsRect);
        } else {
            CoverCaptionButtons(B);
        }
    }
    if (!FCaptionMode) return;
    NewCaptionRect = FSkin.CaptionRect;
    const TRect Src[3] = {FSkin.UpButtonRect, FSkin.DownButtonRect, FSkin.CheckButtonRect};
    if (FShowCaptionButtons) {
        // The caption grows with the control only if it reaches the right corner point of the
        // skin; one that ends earlier keeps its width.
        if (FSkin.CaptionRect.Right >= RTPt.X) NewCaptionRect.Right += DW;
        for (Integer I = 0; I < 3; ++I) {
            TRect R = Src[I];
            bool Down = false;
            // A button below the top left corner point belongs to the lower edge and moves with
            // it: in a skin 200 high, a button at 180 goes to 240 when the control is 260 high.
            // Which corner point decides about the move to the right depends on this as well.
            if (R.Top > LTPt.Y) {
                OffsetRect(R, 0, DH);
                Down = true;
            }
            if (R.Left > (Down ? RBPt.X : RTPt.X)) OffsetRect(R, DW, 0);
            Buttons[I].R = R;
        }
    } else {
        // Without buttons the caption gets the same margin on both sides: starting at 5 in a
        // control 150 wide, it ends at 145.
        NewCaptionRect.Right = Width() - FSkin.CaptionRect.Left;
        for (auto& Btn : Buttons) Btn.R = TRect{};
    }
    if (HasArea(FSkin.CaptionRect)) DrawCaption(B->Canvas(), NewCaptionRect, true);
    if (FShowCaptionButtons)
        for (Integer I = 0; I < 3; ++I) DrawButton(B, I);
}

void TsfSkinCustomListBox::CoverCaptionButtons(TsfBitmap* B)
{
    // The band between the top corner points, above the client area, reaches
    // to the right edge of the rightmost button.
    const Integer DW = Width() - SkinRect.Width();
    const TRect Src = Rect(LTPt.X, 0, RTPt.X + DW, NewClRect.Top);
    const TRect Dst = Rect(LTPt.X, 0, DW + FSkin.UpButtonRect.Right, NewClRect.Top);
    if (Src.Width() <= 0 || Src.Height() <= 0 || Dst.Width() <= 0) return;
    TsfBitmap Band;
    Band.SetSize(Src.Width(), Src.Height());
    // Copied aside first, because the strip is drawn back into the same bitmap over its own
    // source.
    SkinCopyRect(&Band, Rect(0, 0, Src.Width(), Src.Height()), B, Src);
    SkinCopyRect(B, Dst, &Band, Rect(0, 0, Src.Width(), Src.Height()));
}

// Draws button I, where 0 is up, 1 is down and 2 is the check mark, in its current state. The
// arrays in this and other methods keep that order.
void TsfSkinCustomListBox::DrawButton(TsfBitmap* B, Integer I)
{
    const TsfCBButtonX& Btn = Buttons[I];
    const TsfPartState S = ButtonPartState(Btn);
    if (!HasListSkin()) {
        TCanvas* C = B->Canvas();
        DrawDefaultCaptionButtonFace(C, Btn.R, S);
        if (I == 2) DrawCheckImage(C, Btn.R.Left + 4, Btn.R.Top + 4, clBlack);
        else DrawArrowImage(C, Btn.R, clBlack, I == 0 ? 3 : 4);
        return;
    }
    if (!HasArea(Btn.R) || !Picture) return;
    const TRect Normal[3] = {FSkin.UpButtonRect, FSkin.DownButtonRect, FSkin.CheckButtonRect};
    const TRect Active[3] = {FSkin.ActiveUpButtonRect, FSkin.ActiveDownButtonRect, FSkin.ActiveCheckButtonRect};
    const TRect Pressed[3] = {FSkin.DownUpButtonRect, FSkin.DownDownButtonRect, FSkin.DownCheckButtonRect};
    // Active and pressed pieces are given as places in the whole picture, the normal ones relative
    // to the control's own part of it. That is why only the fallback to the normal piece is moved
    // by SkinRect.
    TRect Src = S == psPressed ? Pressed[I] : S == psHot ? Active[I] : TRect{};
    if (!HasArea(Src)) {
        Src = Normal[I];
        OffsetRect(Src, SkinRect.Left, SkinRect.Top);
    }
    SkinCopyRect(B, Btn.R, Picture, Src);
}

// Finds the caption button under a point and updates the hover state, repainting only when the
// button changes. It also pauses the repeat when the pointer slides off a held button and resumes
// it, at a step every 50 ms, when the pointer comes back.
void TsfSkinCustomListBox::TestActive(Integer X, Integer Y)
{
    if (!FCaptionMode || !FShowCaptionButtons) return;
    if (HasListSkin() && !HasArea(FSkin.UpButtonRect) && !HasArea(FSkin.DownButtonRect)) return;
    OldActiveButton = ActiveButton;
    ActiveButton = -1;
    for (Integer I = 0; I < 3; ++I)
        if (PtInRectX(Buttons[I].R, X, Y)) {
            ActiveButton = I;
            break;
        }
    // While one button is held the others do not react, even with the pointer on them.
    if (CaptureButton != -1 && ActiveButton != CaptureButton) ActiveButton = -1;
    if (ActiveButton == OldActiveButton) return;
    if (OldActiveButton != -1) {
        Buttons[OldActiveButton].MouseIn = false;
        if (TimerMode != 0 && Buttons[OldActiveButton].Down) SkinClock()->StopTimer(this, 1);
    }
    if (ActiveButton != -1) {
        Buttons[ActiveButton].MouseIn = true;
        if (TimerMode != 0 && Buttons[ActiveButton].Down)
            SkinClock()->StartTimer(this, 1, 50, [this] { RepeatTimer(); });
    }
    Invalidate();
}

// Moves the selection by one and stops at both ends. With nothing selected the index is -1, so a
// step down picks the first item and a step up does nothing.
void TsfSkinCustomListBox::StepItem(Integer Delta)
{
    const Integer I = ItemIndex();
    if (Delta < 0 && I > 0) SetItemIndex(I - 1);
    if (Delta > 0 && I < FListBox->Count() - 1) SetItemIndex(I + 1);
}

// The first call only ends the waiting time and sets the faster pace: a held button makes its
// first repeated step 500 + 100 ms after the press, and then one every 100 ms.
void TsfSkinCustomListBox::RepeatTimer()
{
    if (WaitMode) {
        WaitMode = false;
        SkinClock()->StartTimer(this, 1, 100, [this] { RepeatTimer(); });
        return;
    }
    if (TimerMode == 1) {
        if (ItemIndex() >= 1) StepItem(-1);
    } else if (TimerMode == 2) {
        StepItem(1);
    }
}

// A press on a caption button captures it until the release. The up and down buttons start
// repeating only when they have no handler of their own, since the handler then takes over what
// the button does.
void TsfSkinCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    TestActive(X, Y);
    if (Button != mbLeft || ActiveButton == -1) return;
    CaptureButton = ActiveButton;
    Buttons[CaptureButton].MouseIn = Buttons[CaptureButton].Down = true;
    Invalidate();
    if ((CaptureButton == 0 && !OnUpButtonClick) || (CaptureButton == 1 && !OnDownButtonClick)) {
        // 1 stands for stepping up and 2 for stepping down, one more than the button's number,
        // which leaves 0 for no repeat.
        TimerMode = CaptureButton + 1;
        WaitMode = true;
        SkinClock()->StartTimer(this, 1, 500, [this] { RepeatTimer(); });
    }
}

void TsfSkinCustomListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    TestActive(X, Y);
}

void TsfSkinCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    if (CaptureButton == -1) return;
    const Integer I = CaptureButton;
    // Released before ButtonUp runs, so an event handler already finds the control without a
    // captured button.
    CaptureButton = -1;
    ButtonUp(I, X, Y);
}

void TsfSkinCustomListBox::ButtonUp(Integer I, Integer X, Integer Y)
{
    TsfCBButtonX& Btn = Buttons[I];
    Btn.Down = false;
    const bool Over = PtInRectX(Btn.R, X, Y);
    Btn.MouseIn = Over;
    Invalidate();
    TNotifyEvent* Events[3] = {&OnUpButtonClick, &OnDownButtonClick, &OnCheckButtonClick};
    // A handler replaces the built-in step. MouseDown starts no repeat for an up or down button
    // with a handler, so this way out has no timer to stop.
    if (Over && *Events[I]) {
        (*Events[I])(this);
        return;
    }
    if (I == 0) StepItem(-1);
    else if (I == 1) StepItem(1);
    else FListBox->Click();
    if (TimerMode != 0) {
        SkinClock()->StopTimer(this, 1);
        TimerMode = 0;
    }
}

void TsfSkinCustomListBox::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    // A point outside all the buttons, so a button left marked as active from the last visit is
    // cleared.
    TestActive(-1, -1);
}

void TsfSkinCustomListBox::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    for (auto& Btn : Buttons)
        if (Btn.MouseIn) {
            Btn.MouseIn = false;
            Invalidate();
        }
}

void TsfSkinCustomListBox::CMTextChanged(TMessage& Message)
{
    inherited::CMTextChanged(Message);
    if (FCaptionMode) Invalidate();
}

// ---------------------------------------------------------------------------
// The inner list's events, with the outer control as the sender

void TsfSkinCustomListBox::ListBoxMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnListBoxMouseDown) OnListBoxMouseDown(this, Button, Shift, X, Y);
}

void TsfSkinCustomListBox::ListBoxMouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (OnListBoxMouseMove) OnListBoxMouseMove(this, Shift, X, Y);
}

void TsfSkinCustomListBox::ListBoxMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnListBoxMouseUp) OnListBoxMouseUp(this, Button, Shift, X, Y);
}

void TsfSkinCustomListBox::ListBoxClick()
{
    if (OnListBoxClick) OnListBoxClick(this);
}

void TsfSkinCustomListBox::ListBoxDblClick()
{
    if (OnListBoxDblClick) OnListBoxDblClick(this);
}

void TsfSkinCustomListBox::ListBoxKeyDown(Word& Key, TShiftState Shift)
{
    if (OnListBoxKeyDown) OnListBoxKeyDown(this, Key, Shift);
}

void TsfSkinCustomListBox::ListBoxKeyUp(Word& Key, TShiftState Shift)
{
    if (OnListBoxKeyUp) OnListBoxKeyUp(this, Key, Shift);
}

void TsfSkinCustomListBox::ListBoxKeyPress(Char& Key)
{
    if (OnListBoxKeyPress) OnListBoxKeyPress(this, Key);
}

// The answer to the call that TsfListBox::WndProc makes ahead of its own handling: here every
// message goes on.
void TsfSkinCustomListBox::ListBoxWProc(TMessage&, bool& Continue) { Continue = true; }

// ---------------------------------------------------------------------------
// The popup list

TsfPopupListBox::TsfPopupListBox(TComponent* AOwner) : inherited(AOwner)
{
    SetControlStyle(ControlStyle() | csAcceptsControls | csNoDesignVisible | csReplicatable);
    SetVisible(false);
}

// Makes the list a window of its own on the desktop instead of a child, so it can reach beyond the
// form. As a tool window it gets no button in the taskbar.
void TsfPopupListBox::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS;
    if (IsWindowsXPOrLater()) Params.WindowClass.style |= CS_DROPSHADOW;
}

// A click on the popup must not activate it: the form would lose the activation and the combo the
// focus, and losing the focus closes the list.
void TsfPopupListBox::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_MOUSEACTIVATE) {
        Message.Result = MA_NOACTIVATE;
        return;
    }
    inherited::WndProc(Message);
}

// Shows the list at a screen position without taking the focus. Transparency settings are read
// from the owning combo each time, so a change there takes effect at the next opening. An owner of
// another kind gives an opaque list.
void TsfPopupListBox::Show(const TPoint& Origin)
{
    const HWND W = Handle();
    auto* Combo = dynamic_cast<TsfSkinCustomComboBox*>(Owner());
    const bool Alpha = Combo && Combo->ListBoxAlphaBlend();
    const bool Fade = Alpha && Combo->ListBoxAlphaBlendAnimation();
    const Byte Target = Combo ? Combo->ListBoxAlphaBlendValue() : 255;
    SkinClock()->StopTimer(this, PopupFadeTimer);
    // The layered style is touched only when the setting has changed since the last time;
    // FOldAlphaBlend remembers what the window has now.
    if (Combo && Alpha != FOldAlphaBlend) {
        const LONG_PTR Ex = GetWindowLongPtrW(W, GWL_EXSTYLE);
        SetWindowLongPtrW(W, GWL_EXSTYLE, Alpha ? (Ex | WS_EX_LAYERED) : (Ex & ~LONG_PTR(WS_EX_LAYERED)));
        FOldAlphaBlend = Alpha;
        if (!Alpha) FAlpha = 255;
    }
    // A fade starts from nothing every time it is shown.
    if (Alpha && (Fade || Target != FOldAlphaBlendValue)) {
        FOldAlphaBlendValue = Fade ? 0 : Target;
        FAlpha = FOldAlphaBlendValue;
        // Set before the window is shown, so a fading list does not flash up at full strength
        // first.
        SetLayeredWindowAttributes(W, 0, BYTE(FAlpha), LWA_ALPHA);
    }
    SetWindowPos(W, HWND_TOPMOST, Origin.X, Origin.Y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // A window without a parent control: its own children are shown here.
    for (Integer I = 0; I < ControlCount(); ++I)
        if (auto* C = dynamic_cast<TWinControl*>(Controls(I)); C && C->Visible())
            SetWindowPos(C->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    if (Fade && FAlpha < Target)
        SkinClock()->StartTimer(this, PopupFadeTimer, PopupFadeInterval, [this, Target] { FadeStep(Target); });
}

// One step of the fade. The value reached is stored as the last one set, so the next Show compares
// with what the window really has. The timer stops at the target, or as soon as the list is no
// longer on the screen.
void TsfPopupListBox::FadeStep(Integer Target)
{
    FAlpha = PopupFadeAlpha(FAlpha, Target);
    FOldAlphaBlendValue = Byte(FAlpha);
    if (IsShown()) SetLayeredWindowAttributes(Handle(), 0, BYTE(FAlpha), LWA_ALPHA);
    if (FAlpha >= Target || !IsShown()) SkinClock()->StopTimer(this, PopupFadeTimer);
}

// The window is only hidden and serves again at the next opening. The fade stops first, so no step
// follows on a hidden list.
void TsfPopupListBox::Hide()
{
    SkinClock()->StopTimer(this, PopupFadeTimer);
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_HIDEWINDOW);
}

// The handle is tested first, because asking for it could create the window. The casts are there
// since neither call is const.
bool TsfPopupListBox::IsShown() const
{
    return const_cast<TsfPopupListBox*>(this)->HandleAllocated() &&
           IsWindowVisible(const_cast<TsfPopupListBox*>(this)->Handle());
}

// ---------------------------------------------------------------------------
// The combo box

TsfSkinCustomComboBox::TsfSkinCustomComboBox(TComponent* AOwner) : inherited(AOwner)
{
    SetTabStop(true);
    SetControlStyle(csAcceptsControls | csCaptureMouse | csOpaque | csDoubleClicks);
    Font()->SetName(u"Arial");
    Font()->SetHeight(14);
    Font()->SetColor(clWindowText);
    SetBounds(Left(), Top(), 120, 20);
    FListBox = new TsfPopupListBox(this);
    FListBox->ListBox()->SetTabStop(false);
    // The list's messages go through the combo first. The old procedure is kept, called for
    // whatever the combo does not use up, and put back in the destructor, after which the list
    // must not reach the combo.
    FListBoxWindowProc = FListBox->ListBox()->WindowProc;
    FListBox->ListBox()->WindowProc = TWndMethod::Of<&TsfSkinCustomComboBox::ListBoxWndProc>(this);
    FListBox->OnListBoxMouseMove = [this](TObject*, TShiftState, Integer X, Integer Y) {
        // Hot tracking: the row under the pointer is selected, without events.
        const Integer I = FListBox->ItemAtPos({X, Y}, true);
        if (I != -1 && I != FListBox->ItemIndex()) FListBox->SetItemIndex(I);
    };
    // The check button in the popup's caption takes the selected row, just like Enter.
    FListBox->OnCheckButtonClick = [this](TObject*) { CloseUp(true); };
    SetSkinDataName(u"combobox");
    CalcRects();
}

TsfSkinCustomComboBox::~TsfSkinCustomComboBox()
{
    SkinClock()->StopTimers(this);
    if (FListBox && FListBox->ListBox()) FListBox->ListBox()->WindowProc = FListBoxWindowProc;
}

void TsfSkinCustomComboBox::SetDefaultColor(TColor Value)
{
    FDefaultColor = Value;
    Invalidate();
}

// Selects an item and takes over its text. The index is read back from the list, and an index
// outside the items leaves the text as it is. OnClick and then the change event fire, except while
// the form is loading or being designed; code that must stay quiet uses FListBox->SetItemIndex.
void TsfSkinCustomComboBox::SetItemIndex(Integer Value)
{
    FListBox->SetItemIndex(Value);
    const Integer I = FListBox->ItemIndex();
    if (I >= 0 && I < Items()->Count()) SetText(Items()->Strings(I));
    // The item to go back to when an open list is cancelled, and the one shown in the box
    // meanwhile.
    FOldItemIndex = I;
    if (!FEdit) Invalidate();
    if (ComponentState() & (csLoading | csDesigning)) return;
    if (OnClick) OnClick(this);
    DoChange();
}

void TsfSkinCustomComboBox::SetStyle(TsfSkinCustomComboBoxStyle Value)
{
    // Setting the current style again would make a second edit.
    if (Value == FStyle) return;
    FStyle = Value;
    if (Value == sfcbEditStyle) ShowEditor();
    else HideEditor();
    CalcRects();
    Invalidate();
}

void TsfSkinCustomComboBox::SetToolButtonStyle(bool Value)
{
    if (Value == FToolButtonStyle) return;
    // Set before the two calls below, because SetUseSkinSize refuses the skin's size while this
    // style is on.
    FToolButtonStyle = Value;
    if (Value) {
        SetStyle(sfcbFixedStyle);
        SetUseSkinSize(false);
    }
    CalcRects();
    Invalidate();
}

void TsfSkinCustomComboBox::SetUseSkinSize(bool Value)
{
    // A tool button has its own size in any case, so the skin's fixed one cannot be turned on for
    // it.
    if (FToolButtonStyle) Value = false;
    if (Value == FUseSkinSize) return;
    FUseSkinSize = Value;
    if (FIndex != -1 && FHasSkin) {
        Integer W = Width(), H = Height();
        CalcSize(W, H);
        if (W != Width() || H != Height()) SetBounds(Left(), Top(), W, H);
    }
    SetControlRegion();
    CalcRects();
    Invalidate();
}

// With the skin's size the base class decides. Otherwise the requested size stays as it is, and
// only the points that depend on the width are moved.
void TsfSkinCustomComboBox::CalcSize(Integer& AWidth, Integer& AHeight)
{
    if (FUseSkinSize) {
        inherited::CalcSize(AWidth, AHeight);
        return;
    }
    if (FIndex == -1) return;
    NewRTPoint = RTPt;
    // The corner point keeps its distance to the right edge: at 90 in a picture 100 wide, it moves
    // to 140 in a control 150 wide.
    NewRTPoint.X = AWidth + RTPt.X - SkinRect.Width();
    NewClRect = ClRect;
    NewClRect.Right = AWidth + ClRect.Right - SkinRect.Width();
}

void TsfSkinCustomComboBox::SetControlRegion()
{
    // A stretched look has no mask of its size.
    if (FUseSkinSize) {
        inherited::SetControlRegion();
    } else {
        ApplyWindowRegion(TRegion());
    }
}

void TsfSkinCustomComboBox::SetHideSelection(bool Value)
{
    FHideSelection = Value;
    if (FEdit) FEdit->SetHideSelection(Value);
}

void TsfSkinCustomComboBox::SetCharCase(TEditCharCase Value)
{
    FCharCase = Value;
    if (FEdit) FEdit->SetCharCase(Value);
}

// Makes the edit of the editable style and links it to the combo. CalcRects has to follow to give
// it a place, which SetStyle does. The existing edit is not looked at here, so the method must run
// only when there is none.
void TsfSkinCustomComboBox::ShowEditor()
{
    // The size box types numbers only.
    if (FNumEdit) FEdit = new TsfSkinNumEdit(this);
    else FEdit = new TsfCustomEdit(this);
    FEdit->SetParent(this);
    FEdit->SetBorderStyle(bsNone);
    FEdit->SetColor(FDefaultColor);
    FEdit->SetAutoSize(false);
    FEdit->SetHideSelection(FHideSelection);
    FEdit->SetCharCase(FCharCase);
    if (FIndex != -1 && FHasSkin) {
        UpdateEditFont();
    } else {
        FEdit->Font()->SetName(Font()->Name());
        FEdit->Font()->SetStyle(Font()->Style());
        FEdit->Font()->SetColor(Font()->Color());
        FEdit->Font()->SetHeight(Font()->Height());
    }
    // The text goes in before OnChange is linked, so filling the new edit does not count as
    // typing.
    FEdit->SetText(Text());
    // Keeps the edit's own procedure; EditWndProc passes on to it what the combo does not use up,
    // and HideEditor puts it back.
    FEditWindowProc = FEdit->WindowProc;
    FEdit->WindowProc = TWndMethod::Of<&TsfSkinCustomComboBox::EditWndProc>(this);
    FEdit->OnChange = [this](TObject*) { EditChange(); };
    FEdit->OnEditCancelMode = [this](TObject*, TControl* C) { CloseUpFrom(C); };
    // The combo's key events, with the combo as the sender.
    FEdit->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
        if (OnKeyDown) OnKeyDown(this, Key, Shift);
    };
    FEdit->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) {
        if (OnKeyUp) OnKeyUp(this, Key, Shift);
    };
    FEdit->OnKeyPress = [this](TObject*, Char& Key) {
        if (OnKeyPress) OnKeyPress(this, Key);
    };
    if (!Designing()) {
        // The tab stop moves to the edit, so Tab does not stop twice in one control. HideEditor
        // returns it.
        FEdit->SetTabStop(TabStop());
        SetTabStop(false);
    }
    if (Focused()) FEdit->SetFocus();
}

void TsfSkinCustomComboBox::HideEditor()
{
    if (!FEdit) return;
    SetTabStop(FEdit->TabStop());
    // Put back before the edit is deleted, so the messages of its destruction no longer reach the
    // combo.
    FEdit->WindowProc = FEditWindowProc;
    delete FEdit;
    FEdit = nullptr;
}

// Works out the button and the item area for the current size and places the edit in that area.
// The image methods call it first, so painting and mouse handling share the same rectangles.
void TsfSkinCustomComboBox::CalcRects()
{
    const Integer W = Width(), H = Height();
    if (FIndex == -1 || !FHasSkin || FToolButtonStyle) {
        // For a control of 120 by 20 the button spans 101 to 118 and the item area 2 to 100, both
        // from 2 to 18 in height.
        Button.R = Rect(W - 19, 2, W - 2, H - 2);
        CBItemR = Rect(2, 2, Button.R.Left - 1, H - 2);
    } else {
        Button.R = FSkin.ButtonRect;
        if (FSkin.ButtonRect.Left >= SkinRect.Width() - RTPt.X) OffsetRect(Button.R, W - SkinRect.Width(), 0);
        CBItemR = ClRect;
        CBItemR.Right += W - SkinRect.Width();
        // With a free height both areas stretch along with the control; at the skin's size the
        // height is that of the picture.
        if (!FUseSkinSize) {
            Button.R.Bottom += H - SkinRect.Height();
            CBItemR.Bottom += H - SkinRect.Height();
        }
    }
    if (FEdit) {
        // Measured on the screen's device context, since the edit may not have a window yet. The
        // canvas is detached again before that context is released.
        TClientDC DC(nullptr);
        TCanvas C;
        C.SetHandle(DC);
        C.Font()->Assign(FEdit->Font());
        const Integer EH = C.TextHeight(u"Wg");
        C.SetHandle(nullptr);
        // The edit is one text line high and centred: in an area from 2 to 18 a line of 14 starts
        // at 2 + 8 - 7 = 3.
        FEdit->SetBounds(CBItemR.Left, CBItemR.Top + CBItemR.Height() / 2 - EH / 2, CBItemR.Width(), EH);
    }
}

// Copies the skin's description of the combo. Only the focused item picture gets a substitute
// here; other missing pieces stay empty, and the drawing code tests for them. FHasSkin tells
// whether the description was found and of the right kind.
void TsfSkinCustomComboBox::GetSkinData()
{
    inherited::GetSkinData();
    FHasSkin = false;
    if (FIndex == -1) return;
    if (auto* D = dynamic_cast<TsfDataSkinComboBox*>(SkinData()->CtrlList[FIndex].get())) {
        FSkin.SItemRect = D->SItemRect;
        FSkin.ActiveItemRect = D->ActiveItemRect;
        FSkin.FocusItemRect = HasArea(D->FocusItemRect) ? D->FocusItemRect : D->SItemRect;
        FSkin.ItemLeftOffset = D->ItemLeftOffset;
        FSkin.ItemRightOffset = D->ItemRightOffset;
        FSkin.ItemTextRect = D->ItemTextRect;
        FSkin.FontName = D->FontName;
        FSkin.FontStyle = D->FontStyle;
        FSkin.FontHeight = D->FontHeight;
        FSkin.FontColor = D->FontColor;
        FSkin.FocusFontColor = D->FocusFontColor;
        FSkin.ActiveFontColor = D->ActiveFontColor;
        FSkin.ButtonRect = D->ButtonRect;
        FSkin.ActiveButtonRect = D->ActiveButtonRect;
        FSkin.DownButtonRect = D->DownButtonRect;
        FSkin.UnEnabledButtonRect = D->UnEnabledButtonRect;
        FSkin.ItemStretchEffect = D->ItemStretchEffect;
        FSkin.FocusItemStretchEffect = D->FocusItemStretchEffect;
        FSkin.ActiveSkinRect = D->ActiveSkinRect;
        FSkin.ShowFocus = D->ShowFocus;
        FSkin.ListBoxName = D->ListBoxName;
        FHasSkin = true;
    }
}

void TsfSkinCustomComboBox::ChangeSkinData()
{
    inherited::ChangeSkinData();
    CalcRects();
    if (FEdit) UpdateEditFont();
    FListBox->SetSkinDataName(FIndex != -1 && FHasSkin ? FSkin.ListBoxName : u"");
    FListBox->SetSkinData(SkinData());
    FListBox->UpDateScrollBar();
    // Done a second time because the new font of the edit may have another line height, by which
    // the edit is placed.
    CalcRects();
    Invalidate();
}

bool TsfSkinCustomComboBox::HasActiveLook() const
{
    return FIndex != -1 && FHasSkin && HasArea(FSkin.ActiveSkinRect);
}

Byte TsfSkinCustomComboBox::ItemCharset() const
{
    if (SkinData() && SkinData()->ResourceStrData()) return Byte(SkinData()->ResourceStrData()->CharSet());
    return Byte(DefaultFont()->Charset());
}

namespace {

// The text colour of a disabled combo: the skin's edit description's, else the system's.
TColor DisabledComboTextColor(TsfSkinData* SD)
{
    if (SD && !SD->Empty) {
        const Integer I = SD->GetControlIndex(u"edit");
        if (I != -1)
            if (auto* D = dynamic_cast<TsfDataSkinEditControl*>(SD->CtrlList[size_t(I)].get()))
                return D->DisabledFontColor;
    }
    return clGrayText;
}

}  // namespace

// Sets the edit's font for the current look. The edit must exist, so callers test it first. The
// colour comes last, as copying the default font would overwrite it.
void TsfSkinCustomComboBox::UpdateEditFont()
{
    const bool Skinned = FIndex != -1 && FHasSkin;
    TFont* F = FEdit->Font();
    if (Skinned && UseSkinFont()) {
        F->SetName(FSkin.FontName);
        F->SetStyle(FSkin.FontStyle);
        F->SetHeight(FSkin.FontHeight);
    } else {
        F->Assign(DefaultFont());
    }
    F->SetCharset(ItemCharset());
    FEdit->SetEditTransparent(Skinned);
    UpdateEditColor();
}

// Chooses the text colour of the edit. Disabled goes before everything else; next comes the active
// colour, for a skin with an active look while the pointer or the focus is there. The font is
// touched only when the colour differs, which spares needless redrawing.
void TsfSkinCustomComboBox::UpdateEditColor()
{
    if (!FEdit) return;
    const bool Skinned = FIndex != -1 && FHasSkin;
    TColor C = Skinned ? FSkin.FontColor : DefaultFont()->Color();
    if (!Enabled()) C = DisabledComboTextColor(SkinData());
    else if (HasActiveLook() && (FMouseIn || FEdit->Focused())) C = FSkin.ActiveFontColor;
    if (FEdit->Font()->Color() != C) FEdit->Font()->SetColor(C);
}

void TsfSkinCustomComboBox::WMSize(TMessage& Message)
{
    inherited::WMSize(Message);
    CalcRects();
}

// False also when the pointer is over the combo's own window, where the press is handled by
// MouseDown and closes the list itself.
bool TsfSkinCustomComboBox::CanCancelDropDown()
{
    if (!IsPopupVisible()) return false;
    POINT P;
    GetCursorPos(&P);
    return WindowFromPoint(P) != Handle();
}

// Opens the list; one without items does not open. The size is set first, because the popup's
// place is chosen from its height and the monitor's work area. The old index is stored before the
// list can move, and the bars are set once the list is on the screen.
void TsfSkinCustomComboBox::DropDown()
{
    const Integer Count = Items()->Count();
    if (Count == 0) return;
    WasInLB = false;
    SkinClock()->StopTimer(this, 1);
    TimerMode = 0;
    if (OnDropDown) OnDropDown(this);
    const Integer W = FListBoxWidth > 0 ? FListBoxWidth : Width();
    FListBox->HandleNeeded();
    const Integer H = FListBox->CalcHeight(ComboPopupRows(FDropDownCount, Count));
    FListBox->SetBounds(FListBox->Left(), FListBox->Top(), W, H);
    const TPoint TL = ClientToScreen({0, 0});
    TRect Work;
    GetMonitorRect(Handle(), true, Work);
    const TPoint Origin = ComboPopupOrigin(Rect(TL.X, TL.Y, TL.X + Width(), TL.Y + Height()), H, Work);
    if (FEdit) FEdit->SetFocus();
    // Escape and a click elsewhere return to this item.
    FOldItemIndex = ItemIndex();
    if (ItemIndex() == 0 && Count >= 2) {
        FListBox->SetItemIndex(1);
        FListBox->SetItemIndex(0);
    }
    FDropDown = true;
    if (FToolButtonStyle) Invalidate();
    // The selected row comes to the top of the list; without a selection, the first one does.
    FListBox->SetTopIndex(std::max<Integer>(ItemIndex(), 0));
    FListBox->Show(Origin);
    FListBox->UpDateScrollBar();
}

// Closes the list and either takes the selected row or returns to the item it was opened with. On
// a closed list it does nothing, so callers need not ask beforehand. With an edit, the text set
// there reaches the combo through EditChange; otherwise it is set directly.
void TsfSkinCustomComboBox::CloseUp(bool AcceptValue)
{
    if (!IsPopupVisible()) return;
    // Hidden before any event fires, so a handler finds the list closed and ShownIndex gives the
    // new item.
    FListBox->Hide();
    const Integer I = FListBox->ItemIndex();
    if (I < 0) {
        FListBox->SetItemIndex(FOldItemIndex);
    } else if (AcceptValue && I < Items()->Count()) {
        if (FEdit) {
            FEdit->SetText(Items()->Strings(I));
            FEdit->SelectAll();
        } else {
            SetText(Items()->Strings(I));
            Invalidate();
        }
        FOldItemIndex = I;
        if (OnClick) OnClick(this);
        DoChange();
    } else if (!AcceptValue) {
        FListBox->SetItemIndex(FOldItemIndex);
    }
    FDropDown = false;
    Invalidate();
    // Only an accepted choice reports the closing; a cancelled one stays silent.
    if (AcceptValue && OnCloseUp) OnCloseUp(this);
}

void TsfSkinCustomComboBox::CMTextChanged(TMessage& Message)
{
    inherited::CMTextChanged(Message);
    // While the text comes from the edit it is not written back, which would disturb the typing.
    if (FEdit && !FromEdit) FEdit->SetText(Text());
    if (OnChange) OnChange(this);
    if (FromEdit) DoChange();
}

// Brings typed text to the list and the combo. The first item that begins with the text is
// selected with auto-completion on, or only scrolled to the top with it off. FromEdit is set
// meanwhile, so that CMTextChanged leaves the edit alone and raises the change event.
void TsfSkinCustomComboBox::EditChange()
{
    FromEdit = true;
    auto Done = ScopeExit([this] { FromEdit = false; });
    const String T = FEdit->Text();
    if (!T.empty()) {
        const Integer I = FindItemPrefix(*Items(), T, -1);
        if (I != -1) {
            if (FAutoComplete) FListBox->SetItemIndex(I);
            else FListBox->SetTopIndex(I);
        }
    }
    SetText(T);
}

// Sees the edit's messages before the edit does. A return here uses the message up, or the called
// method has already passed it on; a break leads to the edit's own procedure at the end.
void TsfSkinCustomComboBox::EditWndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        EditFocusChange(Message);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        CloseUp(false);
        break;
    case WM_KEYDOWN:
        // A new key press makes a character remembered from an earlier Enter or Escape worthless.
        FListKeyChar = 0;
        if (EditKeyDown(Integer(Message.WParam))) return;
        break;
    case WM_CHAR:
        // The character of the Enter or Escape that closed the list: the
        // edit would hand it on to the dialog's buttons.
        if (FListKeyChar != 0 && Message.WParam == WPARAM(FListKeyChar)) {
            FListKeyChar = 0;
            return;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // EditKeyUp calls the edit's procedure itself, between its two steps, so the message must
        // not be passed on again here.
        EditKeyUp(Message, Message.Msg == WM_SYSKEYUP);
        return;
    default:
        break;
    }
    FEditWindowProc(Message);
}

void TsfSkinCustomComboBox::EditFocusChange(TMessage& Message)
{
    // The list closes while the edit still handles its messages as before; the colour is updated
    // only after the edit has its new focus state.
    if (Message.Msg == WM_KILLFOCUS) CloseUp(false);
    FEditWindowProc(Message);
    if (HasActiveLook()) {
        UpdateEditColor();
        Invalidate();
    }
}

// Returns true when the key is used up and the edit must not see it. Enter and Escape are used up
// whether or not the list is open, as are Up and Down even at the ends of the list.
bool TsfSkinCustomComboBox::EditKeyDown(Integer Key)
{
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        // Stored before closing, because afterwards it can no longer be told that the list was
        // open.
        if (IsPopupVisible()) FListKeyChar = Key == VK_RETURN ? u'\r' : Char(27);
        CloseUp(Key == VK_RETURN);
        return true;
    }
    if ((Key == VK_PRIOR || Key == VK_NEXT) && IsPopupVisible()) {
        // Only the open list moves; the text stays until the choice is accepted.
        const TsfComboKey K = ComboKey(Key, false, true, FListBox->ItemIndex(), Items()->Count(), FDropDownCount);
        if (K.Action == ckSelect) {
            FListBox->SetItemIndex(K.Index);
            FListBox->UpDateScrollBar();
        }
        // The edit gets these keys as well.
        return false;
    }
    if (Key != VK_UP && Key != VK_DOWN) return false;
    const Integer I = FListBox->ItemIndex();
    // -1 means that there is no row to go to: on row 0 Up gives -1, on row 3 it gives 2. Without a
    // selection Down goes to row 0, as the index before it is -1.
    const Integer N = Key == VK_UP ? (I > 0 ? I - 1 : -1) : (I < Items()->Count() - 1 ? I + 1 : -1);
    if (N != -1 && IsPopupVisible()) {
        // The open list's row moves alone: Enter takes it, Escape gives back the text it opened with.
        FListBox->SetItemIndex(N);
        FListBox->UpDateScrollBar();
    } else if (N != -1) {
        FListBox->SetItemIndex(N);
        SetText(Items()->Strings(N));
        FEdit->SelectAll();
        if (OnClick) OnClick(this);
    }
    return true;
}

// The order of the steps matters: a selection is cleared before the edit handles the key, and the
// completion follows after, when the edit's text is up to date. The edit is tested again, since a
// handler may have removed it in between.
void TsfSkinCustomComboBox::EditKeyUp(TMessage& Message, bool SysKey)
{
    const TsfComboEditKeyUp K = ComboEditKeyUp(Integer(Message.WParam), ItemCharset(), SysKey, FAutoComplete);
    if (K.ClearSelection) FEdit->ClearSelection();
    FEditWindowProc(Message);
    if (K.Complete && FEdit) EditAutoComplete();
}

void TsfSkinCustomComboBox::EditAutoComplete()
{
    if (!FEditCompletion.Take(SkinClock()->Now())) return;
    const String T = FEdit->Text();
    // From the top: the typed text has already selected its first item, so a
    // search from after it would complete a single letter to the second one.
    const Integer I = FindItemPrefix(*Items(), T, -1);
    if (I == -1) return;
    SetItemIndex(I);
    // SetItemIndex raises events, and a handler may have switched the style and so removed the
    // edit.
    if (!FEdit) return;
    const TsfTextSelection S = CompletionSelection(T, Items()->Strings(I));
    FEdit->SetSelStart(S.Start);
    FEdit->SetSelLength(S.Length);
}

// The combo keeps control of the mouse over the open list. A left press hands the capture to the
// combo, whose MouseMove and MouseUp then follow the pointer and make the choice. The other button
// messages are dropped, so the platform's list neither selects nor takes the focus by itself.
void TsfSkinCustomComboBox::ListBoxWndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        FLBDown = WasInLB = true;
        SetCapture(Handle());
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return;
    case WM_MOUSEACTIVATE:
        Message.Result = MA_NOACTIVATE;
        break;
    default:
        break;
    }
    FListBoxWindowProc(Message);
}

void TsfSkinCustomComboBox::MouseDown(TMouseButton Button_, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseDown(Button_, Shift, X, Y);
    if (!FEdit && CanFocus() && !Focused()) SetFocus();
    if (Button_ != mbLeft) return;
    // A tool button opens anywhere, a combo without an edit on its button or item area, and one
    // with an edit on the button only.
    if (FToolButtonStyle || PtInRectX(Button.R, X, Y) || (!FEdit && PtInRectX(CBItemR, X, Y))) {
        Button.Down = true;
        Invalidate();
        if (!IsPopupVisible()) {
            // Both flags allow choosing with one pull: press, move into the list, release. Until
            // the pointer has been in the list WasInLB stays false, and a plain click leaves the
            // list open when the button comes up.
            WasInLB = false;
            FLBDown = true;
            DropDown();
        } else {
            CloseUp(false);
        }
    } else if (IsPopupVisible()) {
        CloseUp(false);
    }
}

// Follows the pointer while the button is held and the list is open. Inside the height of the list
// the row under the pointer is selected; above or below it a timer scrolls, provided that there is
// a bar and the pointer has been in the list before.
void TsfSkinCustomComboBox::ProcessListBox(Integer X, Integer Y)
{
    TsfListBox* L = FListBox->ListBox();
    const TPoint P = L->ScreenToClient(ClientToScreen({X, Y}));
    Integer Mode = 0;
    if (P.Y < 0 && FListBox->ScrollBar() && WasInLB) Mode = 1;
    else if (P.Y > L->Height() && FListBox->ScrollBar() && WasInLB) Mode = 2;
    if (Mode != 0) {
        // Started only when the direction changes. Restarting at each mouse move would put off the
        // next step for as long as the pointer moves.
        if (Mode != TimerMode) {
            TimerMode = Mode;
            SkinClock()->StartTimer(this, 1, 25, [this] { ScrollTimer(); });
        }
        return;
    }
    if (P.Y >= 0 && P.Y <= L->Height()) {
        SkinClock()->StopTimer(this, 1);
        TimerMode = 0;
        // A fixed x of 1 is used, so the row follows the pointer's height even when it is to the
        // left or right of the list.
        const Integer I = L->ItemAtPos({1, P.Y}, true);
        if (I != -1 && I != L->ItemIndex()) L->SetItemIndex(I);
        WasInLB = true;
    }
}

// Moves the selection by one row every 25 ms, up in mode 1 and down in mode 2, and stays put at
// the ends. The platform's list scrolls with it, so the bar is updated each time.
void TsfSkinCustomComboBox::ScrollTimer()
{
    const Integer I = FListBox->ItemIndex();
    if (TimerMode == 1 && I >= 1) FListBox->SetItemIndex(I - 1);
    if (TimerMode == 2 && I < Items()->Count() - 1) FListBox->SetItemIndex(I + 1);
    FListBox->UpDateScrollBar();
}

void TsfSkinCustomComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    if (FLBDown && IsPopupVisible()) {
        ProcessListBox(X, Y);
        return;
    }
    const bool In = PtInRectX(Button.R, X, Y);
    if (In != Button.MouseIn) {
        Button.MouseIn = In;
        Invalidate();
    }
}

// Ends a pull through the list. The row is taken only when the button comes up over the list
// itself; anywhere else the choice is cancelled. If the pointer was never in the list, the list
// stays open.
void TsfSkinCustomComboBox::MouseUp(TMouseButton Button_, TShiftState Shift, Integer X, Integer Y)
{
    if (FLBDown && WasInLB) {
        SkinClock()->StopTimer(this, 1);
        TimerMode = 0;
        // The capture must go before the list closes, so that later mouse messages find their own
        // window again.
        ReleaseCapture();
        FLBDown = false;
        POINT P;
        GetCursorPos(&P);
        CloseUp(FListBox->ListBox()->HandleAllocated() && WindowFromPoint(P) == FListBox->ListBox()->Handle());
    } else {
        FLBDown = false;
    }
    inherited::MouseUp(Button_, Shift, X, Y);
    if (Button.Down) {
        Button.Down = false;
        Invalidate();
    }
}

// The base class and its handler come first and may change the key. ComboKey then decides from the
// key, the Alt state and the state of the list what to do, and this method only carries it out.
void TsfSkinCustomComboBox::KeyDown(Word& Key, TShiftState Shift)
{
    inherited::KeyDown(Key, Shift);
    const TsfComboKey K = ComboKey(Key, (Shift & ssAlt) != 0, IsPopupVisible(), ItemIndex(), Items()->Count(),
                                   FDropDownCount);
    switch (K.Action) {
    case ckSelect:
        SelectByKey(K.Index);
        break;
    case ckAccept:
        CloseUp(true);
        break;
    case ckCancel:
        CloseUp(false);
        break;
    case ckOpen:
        DropDown();
        break;
    default:
        break;
    }
}

// Selects by typing, with the same search as in the list box. Control characters are left out, and
// letters without a fitting item change nothing.
void TsfSkinCustomComboBox::KeyPress(Char& Key)
{
    inherited::KeyPress(Key);
    if (Key < u' ') return;
    const String S = FTypeAhead.Key(Key, SkinClock()->Now(), FAutoComplete);
    const Integer I = FindItemPrefix(*Items(), S, TsfTypeAhead::SearchAfter(S, ItemIndex()));
    if (I != -1) SelectByKey(I);
}

void TsfSkinCustomComboBox::SelectByKey(Integer Index)
{
    // In the open list only its row moves, as under the pointer, and nothing
    // fires: Enter or a click takes the row, Escape gives back the item the
    // list opened with. A closed list takes the item at once.
    if (IsPopupVisible()) FListBox->SetItemIndex(Index);
    else SetItemIndex(Index);
    FListBox->UpDateScrollBar();
}

void TsfSkinCustomComboBox::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_MOUSEWHEEL) {
        Message.Result = 0;  // the wheel changes nothing here
        return;
    }
    if (Message.Msg == WM_TIMER) {
        inherited::WndProc(Message);
        return;
    }
    inherited::WndProc(Message);
}

void TsfSkinCustomComboBox::WMSetFocus(TMessage& Message)
{
    // With an edit the combo never keeps the focus itself but passes it on.
    if (FEdit) {
        FEdit->SetFocus();
        return;
    }
    inherited::WMSetFocus(Message);
    Invalidate();
}

void TsfSkinCustomComboBox::WMKillFocus(TMessage& Message)
{
    inherited::WMKillFocus(Message);
    // With an edit this message also comes when the combo hands the focus to it, which must not
    // close the list; EditFocusChange closes the list when the edit loses the focus.
    if (!FEdit) CloseUp(false);
    Invalidate();
}

void TsfSkinCustomComboBox::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    FMouseIn = true;
    if (HasActiveLook()) UpdateEditColor();
    if (HasActiveLook() || FToolButtonStyle) Invalidate();
}

void TsfSkinCustomComboBox::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    FMouseIn = false;
    if (Button.MouseIn) {
        Button.MouseIn = false;
        Invalidate();
    }
    if (HasActiveLook()) UpdateEditColor();
    if (HasActiveLook() || FToolButtonStyle) Invalidate();
}

void TsfSkinCustomComboBox::CMCancelMode(TMessage& Message)
{
    inherited::CMCancelMode(Message);
    // The message carries the control that caused the cancel, or null, in LParam.
    CloseUpFrom(reinterpret_cast<TControl*>(Message.LParam));
}

void TsfSkinCustomComboBox::CloseUpFrom(TControl* C)
{
    // The combo's own parts keep the list open. No control (a cancel from
    // outside every control) is none of them, even when a scroll bar is missing.
    if (C && (C == this || C == FListBox || C == FListBox->ListBox() || C == FListBox->ScrollBar() ||
              C == FListBox->HScrollBar()))
        return;
    CloseUp(false);
}

void TsfSkinCustomComboBox::CMEnabledChanged(TMessage& Message)
{
    inherited::CMEnabledChanged(Message);
    UpdateEditColor();
    Invalidate();
}

void TsfSkinCustomComboBox::WMEraseBkgnd(TMessage& Message)
{
    Message.Result = 1;
    // The own paint covers the window; a copy for a child's background is painted by PaintWindow.
    if (FromWMPaint || (ControlState() & csPaintCopy) || Width() <= 0 || Height() <= 0) return;
    // Asked by another window: the control's look, with the edit's text over it.
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    TsfBitmap B;
    B.SetSize(Width(), Height());
    DrawLook(&B);
    B.Draw(DC, 0, 0);
    if (!FEdit || !FEdit->HandleAllocated() || !FEdit->Visible()) return;
    TSavedDC Saved(DC);
    // The edit draws as if its corner were at 0, 0, so the origin is moved to its place and the
    // clipping keeps it within its size. Both are undone when Saved goes out of scope.
    OffsetViewportOrgEx(DC, FEdit->Left(), FEdit->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, FEdit->Width(), FEdit->Height());
    SendMessageW(FEdit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
}

void TsfSkinCustomComboBox::CMWantSpecialKey(TMessage& Message)
{
    inherited::CMWantSpecialKey(Message);
    const Integer Key = Integer(Message.WParam);
    // Enter and Escape in an open list are the list's: they take or drop the
    // row, never the dialog's default or cancel button.
    if (IsArrowKey(Key) || ((Key == VK_RETURN || Key == VK_ESCAPE) && IsPopupVisible())) Message.Result = 1;
}

// ---------------------------------------------------------------------------
// Combo painting

Integer TsfSkinCustomComboBox::ShownIndex() const
{
    // While the list is open the area keeps the item it was opened with.
    const Integer Index = IsPopupVisible() ? FOldItemIndex : ItemIndex();
    // -1 stands for no listed item and leads to DrawUnlistedItem or to an empty area; indexes past
    // the end are treated the same way.
    return Index >= 0 && Index < Items()->Count() ? Index : -1;
}

// Draws the current item into a bitmap and copies that into the item area. With an edit there is
// nothing to do, as the edit covers the area. The background depends on the look and the pieces
// that the skin has; the font, colour, content and focus rectangle then follow for every case.
void TsfSkinCustomComboBox::DrawItemArea(TsfBitmap* B, bool Skinned)
{
    const Integer Index = ShownIndex();
    const Integer W = CBItemR.Width(), H = CBItemR.Height();
    if (FEdit || W <= 0 || H <= 0) return;
    // The open list carries the marked row, so the box drops its focused look meanwhile.
    const bool Foc = Focused() && !IsPopupVisible();
    // Hovered: the active item picture and colour of a skin with an active look.
    const bool Hot = !Foc && FMouseIn && HasActiveLook();
    TsfBitmap Item;
    TRect TR;
    TColor Color;
    if (!Skinned) {
        Item.SetSize(W, H);
        TCanvas* C = Item.Canvas();
        C->Brush()->SetColor(Foc ? clHighlight : FDefaultColor);
        C->FillRect(Rect(0, 0, W, H));
        Color = Foc ? clHighlightText : DefaultFont()->Color();
        TR = Rect(2, 0, W - 2, H);
        C->Font()->Assign(Font());
    } else {
        const TRect& Src = Foc                                     ? FSkin.FocusItemRect
                           : Hot && HasArea(FSkin.ActiveItemRect) ? FSkin.ActiveItemRect
                                                                   : FSkin.SItemRect;
        // A skin without an item picture measures its text area against the client area instead.
        const Integer ItemW = HasArea(FSkin.SItemRect) ? FSkin.SItemRect.Width() : ClRect.Width();
        TR = FSkin.ItemTextRect;
        TR.Right += W - ItemW;
        if (!FUseSkinSize) {
            // The item picture stretched over the whole item area.
            Item.SetSize(W, H);
            if (HasArea(Src) && Picture)
                CreateStretchImage(&Item, Picture, Src,
                                   ComboItemCorners(FSkin.ItemTextRect, Src, FSkin.SItemRect, Foc), true);
            else
                SkinCopyRect(&Item, Rect(0, 0, W, H), B, CBItemR);
            TR.Bottom += Height() - SkinRect.Height();
        } else if (HasArea(Src) && Picture) {
            CreateHSkinImage(FSkin.ItemLeftOffset, FSkin.ItemRightOffset, &Item, Picture, Src, W, H,
                             Foc ? FSkin.FocusItemStretchEffect : FSkin.ItemStretchEffect);
        } else {
            // Without an item picture the frame already drawn in B shows through: its part under
            // the item is copied as the background.
            const Integer IH = HasArea(FSkin.SItemRect)       ? FSkin.SItemRect.Height()
                               : HasArea(FSkin.FocusItemRect) ? FSkin.FocusItemRect.Height()
                                                              : H;
            Item.SetSize(W, IH);
            SkinCopyRect(&Item, Rect(0, 0, W, IH), B, Rect(CBItemR.Left, CBItemR.Top, CBItemR.Right, CBItemR.Top + IH));
        }
        Color = !Enabled() ? DisabledComboTextColor(SkinData())
                : Foc      ? FSkin.FocusFontColor
                : Hot      ? FSkin.ActiveFontColor
                           : FSkin.FontColor;
        TCanvas* C = Item.Canvas();
        if (UseSkinFont()) {
            C->Font()->SetName(FSkin.FontName);
            C->Font()->SetStyle(FSkin.FontStyle);
            C->Font()->SetHeight(FSkin.FontHeight);
        } else {
            C->Font()->Assign(DefaultFont());
        }
    }
    if (Item.Empty()) return;
    TCanvas* C = Item.Canvas();
    // The character set and the colour are set after the font was copied, which would overwrite
    // them.
    C->Font()->SetCharset(ItemCharset());
    C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    CBItemState = Foc ? odFocused : 0;
    if (Index == -1) {
        DrawUnlistedItem(C, TR);
    } else {
        if (OnComboBoxDrawItem) {
            OnComboBoxDrawItem(C, Index, Item.Width(), Item.Height(), TR, CBItemState);
        } else {
            Integer Indent = 0;
            if (TCustomImageList* Imgs = FListBox->Images()) {
                const Integer Img = FListBox->ImageIndex() < 0 ? Index : FListBox->ImageIndex();
                if (Img < Imgs->Count())
                    Imgs->Draw(C, TR.Left, TR.Top + TR.Height() / 2 - Imgs->Height() / 2, Img, true);
                Indent = Imgs->Width() + 2;
            }
            if (FListBox->TabWidths()->Count() > 0)
                DrawItemText(C, Items()->Strings(Index), TR, Indent, ListTabStops(*FListBox->TabWidths()));
            else
                DrawClippedText(C, Items()->Strings(Index), Rect(TR.Left + Indent + 1, TR.Top, TR.Right, TR.Bottom));
        }
    }
    if (Foc && (!Skinned || FSkin.ShowFocus)) DrawSkinFocusRect(C, Rect(0, 0, Item.Width(), Item.Height()));
    SkinCopyRect(B, Rect(CBItemR.Left, CBItemR.Top, CBItemR.Left + Item.Width(), CBItemR.Top + Item.Height()), &Item,
                 Rect(0, 0, Item.Width(), Item.Height()));
}

namespace {

// The first of Names that the skin describes as a button, with its picture.
const TsfDataSkinButtonControl* FindButtonDescription(TsfSkinData* SD, std::initializer_list<const char16_t*> Names,
                                                      TsfBitmap*& Picture)
{
    // The picture is cleared first, so it is null when no description fits. It can also be missing
    // when one does, so callers test both.
    Picture = nullptr;
    if (!SD || SD->Empty) return nullptr;
    for (const char16_t* Name : Names) {
        const Integer I = SD->GetControlIndex(Name);
        if (I == -1) continue;
        if (auto* D = dynamic_cast<TsfDataSkinButtonControl*>(SD->CtrlList[size_t(I)].get())) {
            Picture = SD->ActiveBitmap(D->PictureIndex);
            return D;
        }
    }
    return nullptr;
}

// The description's drop marker picture centred in R (its key colour left
// out): the down or active one when set for the state.
void DrawMarkerPicture(TsfBitmap* B, const TRect& R, const TsfDataSkinButtonControl& D, const TsfBitmap* P, bool Down,
                       bool Hot, Integer DY)
{
    const TRect& M = Down && HasArea(D.MenuMarkerDownRect)    ? D.MenuMarkerDownRect
                     : Hot && HasArea(D.MenuMarkerActiveRect) ? D.MenuMarkerActiveRect
                                                              : D.MenuMarkerRect;
    // Centred by the difference of the sizes: a marker 7 wide in an area of 17 starts 5 from its
    // left edge. DY moves it down for the pressed look.
    DrawSkinPiece(B, R.Left + (R.Width() - M.Width()) / 2, R.Top + (R.Height() - M.Height()) / 2 + DY, P, M, true,
                  D.MenuMarkerTransparentColor);
}

}  // namespace

void TsfSkinCustomComboBox::DrawResizeButton(TsfBitmap* B)
{
    // Draws the button of a combo with free height from a button description, as the combo's own
    // button picture has a fixed size. The names are tried in the order given. Without a
    // description or its picture nothing is drawn over the frame.
    const Integer W = Button.R.Width(), H = Button.R.Height();
    TsfBitmap* P = nullptr;
    const TsfDataSkinButtonControl* D =
        FindButtonDescription(SkinData(), {u"combobutton", u"editbutton", u"resizebutton"}, P);
    if (!D || !P || W <= 0 || H <= 0) return;
    const TsfPartState S = ButtonPartState(Button);
    // A missing pressed picture falls back to the active one, and a missing active one to the
    // normal one.
    const TRect& Active = HasArea(D->ActiveSkinRect) ? D->ActiveSkinRect : D->SkinRect;
    const TRect& Down = HasArea(D->DownSkinRect) ? D->DownSkinRect : Active;
    TsfBitmap Face;
    Face.SetSize(W, H);
    CreateDescriptionImage(&Face, P, *D, S == psPressed ? Down : S == psHot ? Active : D->SkinRect);
    Face.Draw(B, Button.R.Left, Button.R.Top);
    if (HasArea(D->MenuMarkerRect)) {
        DrawMarkerPicture(B, Button.R, *D, P, S == psPressed, S != psNormal, S == psPressed ? 1 : 0);
    } else if (Enabled()) {
        TRect AR = Button.R;
        if (S == psPressed) OffsetRect(AR, 0, 2);
        DrawArrowImage(B->Canvas(), AR,
                       S == psPressed ? D->DownFontColor : S == psHot ? D->ActiveFontColor : D->FontColor, 4);
    }
}

// Draws the whole control as a button with the item's text and a drop marker. The open list keeps
// it in the pressed look, ahead of hover and focus. With a skin that has no fitting button
// description, the base class draws the frame and nothing else is added.
void TsfSkinCustomComboBox::DrawToolButton(TsfBitmap* B, bool Skinned)
{
    const Integer W = Width(), H = Height();
    const bool Hot = FMouseIn || Focused();
    TCanvas* C = B->Canvas();
    TColor TextColor;
    TsfBitmap* P = nullptr;
    const TsfDataSkinButtonControl* D =
        Skinned ? FindButtonDescription(SkinData(), {u"resizetoolbutton", u"resizebutton"}, P) : nullptr;
    if (Skinned && (!D || !P)) {
        inherited::CreateControlSkinImage(B);
        return;
    }
    if (!D) {
        C->Brush()->SetColor(FDropDown ? TColor(0xB59385) : Hot ? TColor(0xD2BDB6) : clBtnFace);
        C->FillRect(Rect(0, 0, W, H));
        C->Brush()->SetColor(FDropDown || Hot ? TColor(0x800000) : clBtnShadow);
        C->FrameRect(Rect(0, 0, W, H));
        C->Font()->Assign(DefaultFont());
        TextColor = DefaultFont()->Color();
    } else {
        TRect Src = FDropDown ? D->DownSkinRect : Hot ? D->ActiveSkinRect : D->SkinRect;
        if (!HasArea(Src)) Src = D->SkinRect;
        CreateDescriptionImage(B, P, *D, Src);
        if (UseSkinFont()) {
            C->Font()->SetName(D->FontName);
            C->Font()->SetStyle(D->FontStyle);
            C->Font()->SetHeight(D->FontHeight);
        } else {
            C->Font()->Assign(DefaultFont());
        }
        TextColor = FDropDown ? D->DownFontColor
                    : Hot     ? D->ActiveFontColor
                    : Enabled() ? D->FontColor
                                : D->DisabledFontColor;
    }
    C->Font()->SetCharset(ItemCharset());
    C->Font()->SetColor(TextColor);
    C->Brush()->SetStyle(bsClear);
    if (const Integer Index = ShownIndex(); Index != -1)
        DrawClippedText(C, Items()->Strings(Index), Rect(2, 2, W - 17, H - 2));
    // The marker has the last 15 pixels: at a width of 120 it spans 105 to 120, and the text ends
    // at 103.
    const TRect MR = Rect(W - 15, 0, W, H);
    if (D && HasArea(D->MenuMarkerRect))
        DrawMarkerPicture(B, MR, *D, P, FDropDown, Hot, FDropDown ? 1 : 0);
    else
        DrawDropArrowImage(C, MR, D && FDropDown ? D->DownFontColor : TextColor);
}

void TsfSkinCustomComboBox::CreateControlDefaultImage(TsfBitmap* B)
{
    // The button and item rectangles used below must fit the size that is being drawn.
    CalcRects();
    if (FToolButtonStyle) {
        DrawToolButton(B, false);
        return;
    }
    TCanvas* C = B->Canvas();
    const Integer W = Width(), H = Height();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, W, H));
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Rect(0, 0, W, H));
    C->Brush()->SetColor(FDefaultColor);
    C->FillRect(Rect(1, 1, W - 1, H - 1));
    const TsfPartState S = ButtonPartState(Button);
    C->Brush()->SetColor(S == psPressed ? TColor(0xB59385) : S == psHot ? TColor(0xD2BDB6) : clBtnFace);
    C->FillRect(Button.R);
    C->Brush()->SetColor(S == psNormal ? clBtnShadow : TColor(0x800000));
    C->FrameRect(Button.R);
    DrawArrowImage(C, Button.R, Enabled() ? clBlack : clBtnShadow, 4);
    DrawItemArea(B, false);
}

// Three ways of drawing: a tool button, a frame of any height with a stretched picture, or the
// skin's own size with its fixed button pieces. In each of the last two the item area comes last,
// since it may copy its background from the finished frame.
void TsfSkinCustomComboBox::CreateControlSkinImage(TsfBitmap* B)
{
    CalcRects();
    if (!FHasSkin) {
        inherited::CreateControlSkinImage(B);
        return;
    }
    if (FToolButtonStyle) {
        DrawToolButton(B, true);
        return;
    }
    const bool Active =
        HasArea(FSkin.ActiveSkinRect) && (FMouseIn || Focused() || (FEdit && FEdit->Focused())) && Picture;
    if (!FUseSkinSize) {
        // Any height: the frame stretched, the button from a button description.
        if (Picture) CreateStretchImage(B, Picture, Active ? FSkin.ActiveSkinRect : SkinRect, ClRect, true);
        DrawResizeButton(B);
        DrawItemArea(B, true);
        return;
    }
    if (Active)
        CreateHSkinImage(LTPt.X, FSkin.ActiveSkinRect.Width() - RTPt.X, B, Picture, FSkin.ActiveSkinRect, Width(),
                         Height(), StretchEffect);
    else
        inherited::CreateControlSkinImage(B);
    // The normal button is already part of the frame, so only the disabled, pressed and active
    // states copy a piece over it. A piece that the skin has not set leaves the normal look.
    const TsfPartState S = ButtonPartState(Button);
    const TRect Src = !Enabled() && HasArea(FSkin.UnEnabledButtonRect) ? FSkin.UnEnabledButtonRect
                      : S == psPressed                                 ? FSkin.DownButtonRect
                      : S == psHot                                     ? FSkin.ActiveButtonRect
                                                                       : TRect{};
    if (HasArea(Src) && Picture) SkinCopyRect(B, Button.R, Picture, Src);
    DrawItemArea(B, true);
}

// ---------------------------------------------------------------------------
// Font combos

namespace {

// What a family enumeration needs, passed through the platform's call as a number. It has to live
// until that call returns. The combo is null when the shared list of screen families is made.
struct TFontEnum {
    TsfSkinFontComboBox* Combo;
    TsfFontListOptions Options;
    TStrings* Items;
};

// Called by the platform for each font found; returning 1 keeps the enumeration going, also for a
// font that is left out.
int CALLBACK FontFamilyProc(const LOGFONTW* LF, const TEXTMETRICW*, DWORD FontType, LPARAM Data)
{
    auto* E = reinterpret_cast<TFontEnum*>(Data);
    const String Name(reinterpret_cast<const Char*>(LF->lfFaceName));
    // With the default character set a family is reported once for each set it supports. The first
    // entry accepted stays, so a name appears once.
    if (E->Items->IndexOf(Name) != -1) return 1;
    if (!IsFontAllowed(E->Options, LF->lfCharSet, LF->lfPitchAndFamily, Integer(FontType))) return 1;
    // The low three bits are the raster, device and TrueType flags. Together with the symbol mark
    // they are kept as a plain number in the item's object pointer, which must not be used as an
    // object. FontType reads it back.
    Integer Value = Integer(FontType) & 7;
    if (LF->lfCharSet != SYMBOL_CHARSET) Value |= sfNotSymbolFlag;
    E->Items->AddObject(Name, reinterpret_cast<TObject*>(intptr_t(Value)));
    return 1;
}

// The screen's families by list options: every font combo of a form would
// enumerate the same families; made once and dropped when the fonts change.
std::map<TsfFontListOptions, std::vector<std::pair<String, Integer>>>& ScreenFamilies()
{
    static std::map<TsfFontListOptions, std::vector<std::pair<String, Integer>>> Families;
    return Families;
}

// Returns the stored list for these options or makes it on first use. The reference holds until
// the cache is cleared at a font change, so callers use it at once and do not keep it.
const std::vector<std::pair<String, Integer>>& ScreenFamiliesFor(TsfFontListOptions Options)
{
    auto& Cache = ScreenFamilies();
    auto It = Cache.find(Options);
    if (It != Cache.end()) return It->second;
    TStringList Found;
    TFontEnum E{nullptr, Options, &Found};
    LOGFONTW LF{};
    LF.lfCharSet = DEFAULT_CHARSET;
    {
        TClientDC DC(nullptr);
        EnumFontFamiliesExW(DC, &LF, FontFamilyProc, reinterpret_cast<LPARAM>(&E), 0);
    }
    std::vector<std::pair<String, Integer>> List;
    List.reserve(size_t(Found.Count()));
    for (Integer I = 0; I < Found.Count(); ++I)
        List.emplace_back(Found.Strings(I), Integer(reinterpret_cast<intptr_t>(Found.Objects(I))));
    return Cache.emplace(Options, std::move(List)).first->second;
}

// Collects the sizes of one font. If the font turns out to be TrueType, the sizes do not count and
// the flag alone matters.
struct TSizeEnum {
    std::vector<Integer> Sizes;
    Integer PixelsPerInch;
    bool TrueType = false;
};

// A TrueType font can be scaled to any size, so the first hit ends the enumeration by returning 0
// and the caller uses a fixed list. Other fonts report each size they have, which is converted to
// points with the screen's resolution.
int CALLBACK FontSizeProc(const LOGFONTW* LF, const TEXTMETRICW* TM, DWORD FontType, LPARAM Data)
{
    auto* E = reinterpret_cast<TSizeEnum*>(Data);
    if (FontType & TRUETYPE_FONTTYPE) {
        E->TrueType = true;
        return 0;
    }
    InsertFontSize(E->Sizes, FontPoints(LF->lfHeight, TM->tmInternalLeading, E->PixelsPerInch));
    return 1;
}

}  // namespace

TsfSkinFontComboBox::TsfSkinFontComboBox(TComponent* AOwner) : inherited(AOwner)
{
    SetSorted(true);
    // In the open list each name is drawn in its own font, with a mark in front for TrueType.
    FListBox->OnDrawItem = [this](TCanvas* C, Integer Index, Integer W, Integer H, const TRect& R, TOwnerDrawState) {
        (void)W;
        (void)H;
        if (FontType(Index) & sfTRUETYPE_FONTTYPE) {
            // The TrueType mark: a "T" in grey and again in black, 4 pixels right and down.
            const Integer Y0 = R.Top + R.Height() / 2 - 7;
            // In a row 20 high from 0 the grey mark starts at 3 and the black one at 7. The black
            // one comes second and so lies on top.
            for (Integer K = 0; K < 2; ++K) {
                const Integer X = R.Left + 4 * K, Y = Y0 + 4 * K;
                C->Pen()->SetColor(K == 0 ? TColor(0x808080) : clBlack);
                auto L = [C](Integer X1, Integer Y1, Integer X2, Integer Y2) {
                    C->MoveTo(X1, Y1);
                    C->LineTo(X2, Y2);
                };
                L(X, Y, X + 7, Y);
                L(X, Y, X, Y + 3);
                L(X + 7, Y, X + 7, Y + 3);
                L(X + 3, Y, X + 3, Y + 8);
                L(X + 4, Y, X + 4, Y + 8);
                L(X + 2, Y + 8, X + 6, Y + 8);
            }
        }
        C->Font()->SetName(Items()->Strings(Index));
        C->Font()->SetStyle(0);
        C->Brush()->SetStyle(bsClear);
        // The two marks reach about 11 pixels from the left; starting each name at 15 keeps them
        // all in line, with or without a mark.
        DrawVCenterText(C, Items()->Strings(Index), Rect(R.Left + 15, R.Top, R.Right, R.Bottom));
    };
    // The closed box shows the name in its own font and not in that of the family, so it stays
    // readable for symbol fonts too.
    OnComboBoxDrawItem = [this](TCanvas* C, Integer Index, Integer, Integer, const TRect& R, TOwnerDrawState) {
        DrawFamilyName(C, Items()->Strings(Index), R);
    };
}

void TsfSkinFontComboBox::DrawFamilyName(TCanvas* C, const String& Name, const TRect& R)
{
    C->Font()->Assign(Font());
    // A family named in letters the box's face lacks (a Chinese name in an
    // English session) in a face that has them, as the list shows it.
    const String Shown = Name.substr(0, 255);
    FallBackToGlyphsOf(C, Shown);
    DrawVCenterText(C, Shown, Rect(R.Left + 2, R.Top, R.Right, R.Bottom));
}

void TsfSkinFontComboBox::DrawUnlistedItem(TCanvas* C, const TRect& R)
{
    if (!Text().empty()) DrawFamilyName(C, Text(), R);
}

// The flags stored by FontFamilyProc; 0 for an index outside the list, which then counts as
// neither TrueType nor anything else.
Integer TsfSkinFontComboBox::FontType(Integer Index) const
{
    if (Index < 0 || Index >= Items()->Count()) return 0;
    return Integer(reinterpret_cast<intptr_t>(Items()->Objects(Index)));
}

// Fills the list from the screen, the printer or both, and needs the window for it. Names go into
// a list on the side first, where doubles between screen and printer are left out. The selection
// is kept by position only, so CreateWnd and RebuildList set it again by name afterwards.
void TsfSkinFontComboBox::PopulateList()
{
    if (!HandleAllocated()) return;
    const Integer Old = ItemIndex();
    TStringList Found;
    TFontEnum E{this, FOptions, &Found};
    LOGFONTW LF{};
    LF.lfCharSet = DEFAULT_CHARSET;
    if (FDevice != fdPrinter)
        for (const auto& [Name, Value] : ScreenFamiliesFor(FOptions))
            Found.AddObject(Name, reinterpret_cast<TObject*>(intptr_t(Value)));
    if (FDevice != fdScreen) {
        // A printer that cannot be reached adds nothing.
        try {
            if (HDC PDC = PrinterInstance()->Handle())
                EnumFontFamiliesExW(PDC, &LF, FontFamilyProc, reinterpret_cast<LPARAM>(&E), 0);
        } catch (const Exception&) {
        }
    }
    // The filter works on this combo's copy, so the shared families stay complete for others.
    // Going backwards keeps a deletion from moving names that are still to be tested.
    if (FFamilyFilter)
        for (Integer I = Found.Count() - 1; I >= 0; --I)
            if (!FFamilyFilter(Found.Strings(I))) Found.Delete(I);
    Items()->BeginUpdate();
    Items()->Clear();
    Items()->Assign(&Found);
    Items()->EndUpdate();
    // Set on the list directly, so refilling raises no click or change event.
    FListBox->SetItemIndex(Old < Items()->Count() ? Old : -1);
    FListBox->UpDateScrollBar();
}

void TsfSkinFontComboBox::FireChange()
{
    if (!(ComponentState() & csReading) && !FUpdate && OnChange) OnChange(this);
}

// Selects a family by name, or shows the name as plain text when it is not listed. The name
// already shown is no change and raises nothing. While the form is loading only the text is
// stored, and CreateWnd looks it up later.
void TsfSkinFontComboBox::SetFontName(const String& Value)
{
    if (Value == Text()) return;
    if (ComponentState() & csLoading) {
        SetText(Value);
        return;
    }
    // The list is filled when the window is created, so the search needs the window first.
    HandleNeeded();
    const Integer I = FindItemText(*Items(), Value);
    if (I != -1) {
        SetItemIndex(I);
        FireChange();
        return;
    }
    // The fixed style shows the name too: a text's font that is not listed
    // (not installed here) is named, and the same name set again later is
    // no change only while it is the one shown.
    if (FStyle == sfcbFixedStyle) {
        FListBox->SetItemIndex(-1);
        FOldItemIndex = -1;
        Invalidate();
    }
    SetText(Value);
    FireChange();
}

// Refills the list and finds the old name again. FUpdate holds back FireChange meanwhile; one
// change is reported at the end, and only if the name could not be kept.
void TsfSkinFontComboBox::RebuildList()
{
    if (!HandleAllocated()) return;
    FUpdate = true;
    const String Name = Text();
    PopulateList();
    SetFontName(Name);
    FUpdate = false;
    if (Text() != Name) FireChange();
}

void TsfSkinFontComboBox::SetDevice(TsfFontDevice Value)
{
    if (FDevice == Value) return;
    FDevice = Value;
    RebuildList();
}

void TsfSkinFontComboBox::SetOptions(TsfFontListOptions Value)
{
    if (FOptions == Value) return;
    FOptions = Value;
    RebuildList();
}

void TsfSkinFontComboBox::SetFamilyFilter(TFamilyFilter Value)
{
    FFamilyFilter = std::move(Value);
    RebuildList();
}

void TsfSkinFontComboBox::SetUseFonts(bool Value)
{
    if (FUseFonts == Value) return;
    FUseFonts = Value;
    Invalidate();
}

void TsfSkinFontComboBox::CreateWnd()
{
    const String Name = Text();
    inherited::CreateWnd();
    // Creating the window is no change made by the user, so FireChange is held back until the name
    // is selected again.
    FUpdate = true;
    PopulateList();
    // SetFontName does nothing for the name already shown; the emptied text makes it look the name
    // up in the new list.
    SetText(u"");
    SetFontName(Name);
    FUpdate = false;
}

void TsfSkinFontComboBox::WndProc(TMessage& Message)
{
    inherited::WndProc(Message);
    if (Message.Msg == WM_FONTCHANGE) {
        // The cache is shared by the font combos, and after fonts were added or removed it is out
        // of date for every set of options. It has to be cleared before the rebuild, which would
        // otherwise read the old families.
        ScreenFamilies().clear();
        RebuildList();
    }
}

// The flag is read when the editable style makes its edit, so it is set here, before a style can
// be chosen.
TsfSkinFontSizeComboBox::TsfSkinFontSizeComboBox(TComponent* AOwner) : inherited(AOwner) { FNumEdit = true; }

void TsfSkinFontSizeComboBox::SetFontName(const String& Value)
{
    FFontName = Value;
    BuildSizeList();
}

// Fills the list with the sizes of the current font: a fixed list for TrueType, else the sizes
// found. Without a font name the list is left empty. The text stays and is looked up again among
// the new sizes.
void TsfSkinFontSizeComboBox::BuildSizeList()
{
    TClientDC DC(nullptr);
    Items()->BeginUpdate();
    Items()->Clear();
    if (!FFontName.empty()) {
        PixelsPerInch = GetDeviceCaps(DC, LOGPIXELSY);
        TSizeEnum E{{}, PixelsPerInch};
        LOGFONTW LF{};
        LF.lfCharSet = DEFAULT_CHARSET;
        // The name field holds 32 characters with the closing zero, so at most 31 are copied. The
        // structure starts out zeroed, which supplies that closing zero.
        const size_t N = std::min<size_t>(FFontName.size(), LF_FACESIZE - 1);
        std::copy_n(FFontName.begin(), N, reinterpret_cast<Char*>(LF.lfFaceName));
        EnumFontFamiliesExW(DC, &LF, FontSizeProc, reinterpret_cast<LPARAM>(&E), 0);
        const std::vector<Integer>& Sizes = E.TrueType ? TrueTypeFontSizes() : E.Sizes;
        for (Integer S : Sizes) Items()->Add(IntToStr(S));
    }
    // The current text selected again with one OnClick at the end.
    TNotifyEvent Click = OnClick;
    OnClick = nullptr;
    // A size not in the new list gives -1, which clears the selection but leaves the text, so an
    // unusual size stays shown.
    SetItemIndex(Items()->IndexOf(Text()));
    OnClick = Click;
    if (OnClick && !(ComponentState() & (csLoading | csDesigning))) OnClick(this);
    Items()->EndUpdate();
    FListBox->UpDateScrollBar();
}

void TsfSkinFontSizeComboBox::DrawUnlistedItem(TCanvas* C, const TRect& R)
{
    if (!Text().empty()) DrawClippedText(C, Text(), Rect(R.Left + 1, R.Top, R.Right, R.Bottom));
}

// The fixed style reads the selected item and gives 0 when there is none; the editable style reads
// whatever text is typed.
Integer TsfSkinFontSizeComboBox::SizeValue() const
{
    if (FStyle == sfcbFixedStyle) {
        const Integer I = ItemIndex();
        return I < 0 ? 0 : FontSizeOfText(Items()->Strings(I));
    }
    return FontSizeOfText(const_cast<TsfSkinFontSizeComboBox*>(this)->Text());
}

// ---------------------------------------------------------------------------
// List helpers of the program's windows

void SelectComboItemByText(TsfSkinCustomComboBox* Combo, const String& Text)
{
    // Without a combo, or without an item of exactly this text, nothing changes and the old
    // selection stays. A match goes through SetItemIndex and so raises its events.
    if (!Combo) return;
    const Integer I = FindItemExact(*Combo->Items(), Text);
    if (I != -1) Combo->SetItemIndex(I);
}

void ScrollBarWheelStep(TsfSkinScrollBar* ScrollBar, bool Down, bool& Handled, const TPoint& MousePos)
{
    (void)MousePos;
    // Marked as handled even when the bar is missing or disabled, so the wheel does not go on to
    // another control.
    Handled = true;
    if (!ScrollBar || !ScrollBar->Enabled()) return;
    ScrollBar->SetPosition(ScrollBar->Position() + (Down ? ScrollBar->SmallChange() : -ScrollBar->SmallChange()));
}
