/*
 * Implements the timer, tray icon, panel, bevel, shape, image, splitter and paint box components
 * on top of Win32 messages and GDI. Property setters mostly return early when nothing changes,
 * store the value and then trigger the cheapest sufficient follow-up: a repaint, a realignment, a
 * new window or a message to the shell. The timer and the tray icon receive their events through a
 * window procedure of their own, while the visual controls work out their geometry from the
 * current size and properties each time they paint. The splitter is the one with state that spans
 * several messages: a mouse press fills it, moves update it, and StopSizing must run to give it
 * back.
 */
#include "framework/controls/win/ExtCtrls.h"

#include <algorithm>

#include "framework/controls/win/Menus.h"
#include "framework/controls/win/UserInput.h"
#include "framework/runtime/ComponentLinks.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    UpdateTimer();
}

TTimer::~TTimer()
{
    // A tick that came after destruction would call a dead object, so the timers of this target
    // end here.
    StopTimers(this);
}

void TTimer::SetEnabled(bool Value)
{
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value)
{
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

// The constructor and both setters come here. After 900 ms of a 1000 ms interval, a change to 500
// brings the next tick 500 ms later, not at once.
void TTimer::UpdateTimer()
{
    // Starting the timer again restarts its count.
    TWndMethod target = TWndMethod::Of<&TTimer::WndProc>(this);
    // The stop comes first and without a condition, so disabling the timer or setting an interval
    // of 0 leaves nothing running.
    StopTimer(target, 1);
    if (FEnabled && FInterval > 0) StartTimer(target, 1, FInterval);
}

// A tick that was already on its way when the timer was disabled is dropped by the FEnabled test.
void TTimer::WndProc(TMessage& Message)
{
    // Exceptions of the handler reach the application's handler, and the timer goes on.
    if (Message.Msg == WM_TIMER && FEnabled) Timer();
}

void TTimer::Timer()
{
    if (OnTimer) OnTimer(this);
}

// ---------------------------------------------------------------------------
// TTrayIcon

namespace {

// Copies Text into a fixed field of the shell's record, cut to fit and ended.
template <size_t N>
void CopyField(wchar_t (&Field)[N], const String& Text)
{
    // One place is kept for the closing zero: a field of 128 characters takes at most 127 of the
    // text.
    const size_t Count = std::min(Text.size(), N - 1);
    // The cast relies on wchar_t being 16 bits wide on Windows, the same as the characters of
    // String.
    std::copy(Text.begin(), Text.begin() + Count, reinterpret_cast<char16_t*>(Field));
    Field[Count] = 0;
}

// Ids start at 1 and rise with each icon created. The shell sends the id back in WParam, where
// WndProc compares it.
UINT NextTrayId()
{
    static UINT Id = 0;
    return ++Id;
}

// Whatever is not a right or middle message counts as left, so callers should pass only button
// messages.
TMouseButton ButtonOf(UINT MouseMessage)
{
    switch (MouseMessage) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return mbMiddle;
    default: return mbLeft;
    }
}

// GetKeyState returns a negative value while a key is held down. The mouse buttons are not part of
// this result.
TShiftState MouseShift()
{
    TShiftState Shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) Shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) Shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) Shift |= ssAlt;
    return Shift;
}

} // namespace

TTrayIcon::TTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), FID(NextTrayId()), FIcon(std::make_unique<TIcon>())
{
    // The shell reports mouse events to a window, so the icon needs one of its own before it can
    // be shown.
    FHandle = AllocateHWnd(TWndMethod::Of<&TTrayIcon::WndProc>(this));
    FTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    // Changing the image inside FIcon is enough to update a visible icon; SetIcon relies on this
    // hook and makes no call of its own.
    FIcon->OnChange = [this](TObject*) { Changed(); };
}

TTrayIcon::~TTrayIcon()
{
    // The shell finds the icon by window and id, so it is removed while the window still exists.
    if (FVisible) Notify(NIM_DELETE, 0);
    // With the flag cleared, a late call of Changed sends nothing more to the shell.
    FVisible = false;
    DeallocateHWnd(FHandle);
}

// Fills the record from the current fields whatever the command is; the shell reads only those
// that Flags names. The window and the id together identify the icon, so they must be the same for
// adding, changing and deleting.
NOTIFYICONDATAW TTrayIcon::IconData(UINT Flags) const
{
    NOTIFYICONDATAW Data = {};
    Data.cbSize = sizeof(Data);
    Data.hWnd = FHandle;
    Data.uID = FID;
    Data.uFlags = Flags;
    Data.uCallbackMessage = WM_TRAYNOTIFY;
    HICON Icon = FIcon->Handle();
    // An empty icon falls back to the program's icon, then to the system's stock one, so that the
    // entry does not become an invisible gap.
    if (!Icon && ControlsApplication()) Icon = ControlsApplication()->ProgramIcon();
    if (!Icon) Icon = LoadIconW(nullptr, IDI_APPLICATION);
    Data.hIcon = Icon;
    CopyField(Data.szTip, FHint);
    return Data;
}

bool TTrayIcon::Notify(DWORD Command, UINT Flags)
{
    NOTIFYICONDATAW Data = IconData(Flags);
    return Shell_NotifyIconW(Command, &Data) != FALSE;
}

void TTrayIcon::SetVisible(bool Value)
{
    if (FVisible == Value) return;
    if (Value) {
        // The exception leaves FVisible false, so a later SetVisible(true) tries again instead of
        // returning early.
        if (!Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP)) throw EOSError(u"The notification area refused the icon");
    } else {
        Notify(NIM_DELETE, 0);
    }
    FVisible = Value;
}

// A hidden icon needs no message, because SetVisible builds a full record from the fields when it
// is shown.
void TTrayIcon::Changed()
{
    if (FVisible) Notify(NIM_MODIFY, NIF_ICON | NIF_TIP);
}

void TTrayIcon::SetHint(const String& Value)
{
    if (FHint == Value) return;
    FHint = Value;
    Changed();
}

void TTrayIcon::SetIcon(TIcon* Value)
{
    FIcon->Assign(Value);
}

void TTrayIcon::SetPopupMenu(TPopupMenu* Value)
{
    ReferTo(*this, FPopupMenu, Value);
}

// Drops the reference when the menu goes away, so that a right click cannot open a menu that no
// longer exists.
void TTrayIcon::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// Returns false for a hidden icon, since a balloon is a change to an entry the shell must already
// have.
bool TTrayIcon::ShowBalloonHint()
{
    if (!FVisible) return false;
    NOTIFYICONDATAW Data = IconData(NIF_INFO);
    CopyField(Data.szInfo, FBalloonHint);
    CopyField(Data.szInfoTitle, FBalloonTitle);
    // A negative timeout would turn into a huge unsigned number, so it is raised to 0.
    Data.uTimeout = static_cast<UINT>(std::max<Integer>(FBalloonTimeout, 0));
    const DWORD Kinds[] = {NIIF_NONE, NIIF_INFO, NIIF_WARNING, NIIF_ERROR};
    // FBalloonFlags is used as an index, so its values must stay in the order none, info, warning,
    // error and within 0 to 3.
    Data.dwInfoFlags = Kinds[FBalloonFlags];
    return Shell_NotifyIconW(NIM_MODIFY, &Data) != FALSE;
}

void TTrayIcon::WndProc(TMessage& Message)
{
    // A failed registration yields 0, which equals WM_NULL. The second test keeps the WM_NULL
    // posted after the popup menu from passing for a restart of the shell.
    if (Message.Msg == FTaskbarCreated && FTaskbarCreated) {
        // The shell started again and forgot every icon.
        if (FVisible) Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
        return;
    }
    // Nothing returns from this block: the activation message still goes on to the default
    // handling below.
    if (Message.Msg == WM_ACTIVATE && LOWORD(Message.WParam) == WA_INACTIVE && FMenuInFront) {
        // The user went to another window, of another program or of this one,
        // while the menu may still be open: a menu that does not run a modal
        // loop of its own (a skinned one) is closed through its form, as the
        // platform closes its own menus then.
        FMenuInFront = false;
        auto* Owner = FPopupMenu ? dynamic_cast<TWinControl*>(FPopupMenu->Owner()) : nullptr;
        if (Owner && Owner->HandleAllocated()) SendMessageW(Owner->Handle(), WM_CANCELMODE, 0, 0);
    }
    // For the icon's own message WParam carries the icon id and LParam the mouse message;
    // everything else takes the default path.
    if (Message.Msg != WM_TRAYNOTIFY || Message.WParam != FID) {
        Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // The handlers are program code, and an exception must not travel through the system's window
    // procedure frames, so it is caught and handed on here.
    try {
        POINT P;
        // The message carries no position, so the handlers get the cursor's current place in
        // screen coordinates.
        GetCursorPos(&P);
        const TShiftState Shift = MouseShift();
        switch (Message.LParam) {
        case WM_MOUSEMOVE:
            if (OnMouseMove) OnMouseMove(this, Shift, P.x, P.y);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            NoteUserInput(TUserInput::Pointer);
            if (OnMouseDown) OnMouseDown(this, ButtonOf(UINT(Message.LParam)), Shift, P.x, P.y);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const TMouseButton Button = ButtonOf(UINT(Message.LParam));
            if (OnMouseUp) OnMouseUp(this, Button, Shift, P.x, P.y);
            // The click is raised on release, after OnMouseUp. The menu also waits for the release
            // of the right button.
            if (Button == mbLeft) {
                if (OnClick) OnClick(this);
            } else if (Button == mbRight && FPopupMenu && FPopupMenu->AutoPopup()) {
                // The menu closes when the user clicks elsewhere only if the
                // program is in front; the posted message ends its loop cleanly.
                FMenuInFront = SetForegroundWindow(FHandle) != FALSE;
                FPopupMenu->SetPopupComponent(this);
                // The handle is copied before the menu runs, because a menu command may destroy
                // this object and FHandle with it.
                HWND Wnd = FHandle;
                FPopupMenu->Popup(P.x, P.y);
                PostMessageW(Wnd, WM_NULL, 0, 0);
            }
            break;
        }
        // A double click arrives as press, release, double click, release, so OnClick runs both
        // before and after OnDblClick.
        case WM_LBUTTONDBLCLK:
            if (OnDblClick) OnDblClick(this);
            break;
        case NIN_BALLOONUSERCLICK:
            if (OnBalloonClick) OnBalloonClick(this);
            break;
        }
    } catch (...) {
        HandleWindowProcException(this);
    }
}

// ---------------------------------------------------------------------------
// TCustomPanel

namespace {

// The 3-D colours of a bevel cut: the top-left and the bottom-right.
void BevelColors(TBevelCut Cut, TColor Face, TColor& TopLeft, TColor& BottomRight)
{
    // The light falls from the top left: a raised edge is bright there and dark at the bottom
    // right, a lowered one the reverse. With neither, both sides take the face colour and the edge
    // vanishes.
    TopLeft = Cut == bvLowered ? clBtnShadow : Cut == bvRaised ? clBtnHighlight : Face;
    BottomRight = Cut == bvLowered ? clBtnHighlight : Cut == bvRaised ? clBtnShadow : Face;
}

} // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    // The style starts with csOpaque; SetParentBackground takes it away and puts it back.
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks |
                    csReplicatable);
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

// The total inset on each side. A border of 2 with a bevel width of 1 gives 3 with one bevel and 4
// with both.
Integer TCustomPanel::FrameWidth() const
{
    return FBorderWidth + (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
}

// For properties that alter the frame width: aligned children must move with the inner area. The
// text alignment setters only need a repaint.
void TCustomPanel::Changed()
{
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value)
{
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Changed();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value)
{
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Changed();
}

void TCustomPanel::SetBevelWidth(Integer Value)
{
    // The limit is applied before the comparison, so setting 0 when the width is already 1 causes
    // no work.
    Value = std::max<Integer>(Value, 1);
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Changed();
}

void TCustomPanel::SetBorderWidth(Integer Value)
{
    Value = std::max<Integer>(Value, 0);
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value)
{
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is a window style read in CreateParams, so an existing window is made anew;
    // without one, the value is picked up at creation.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment Value)
{
    if (FVerticalAlignment == Value) return;
    FVerticalAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetParentBackground(bool Value)
{
    if (FParentBackground == Value) return;
    FParentBackground = Value;
    // An opaque control vouches for covering its whole area, which does not hold while the
    // parent's background shows through.
    if (Value) SetControlStyle(ControlStyle() & ~csOpaque);
    else SetControlStyle(ControlStyle() | csOpaque);
    Invalidate();
}

void TCustomPanel::SetFullRepaint(bool Value)
{
    if (FFullRepaint == Value) return;
    FFullRepaint = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.Style |= WS_BORDER;
    // With these class styles the system repaints the whole window on a size change. Without them,
    // WMWindowPosChanged must invalidate what moved.
    if (!FFullRepaint) Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
    // Its own class, so that the redraw styles of both kinds do not mix.
    if (!FFullRepaint) Params.WinClassName += u"NoFullRepaint";
}

TRect TCustomPanel::InnerRect()
{
    TRect R = ClientRect();
    AdjustClientRect(R);
    return R;
}

void TCustomPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Inside the frame; an area too small for it is left empty, never inverted.
    const Integer F = FrameWidth();
    // With F = 3, a width of 5 gives left 3 and right max(3, 2) = 3, which is a width of 0.
    Rect = ::Rect(Rect.Left + F, Rect.Top + F, std::max(Rect.Left + F, Rect.Right - F),
                  std::max(Rect.Top + F, Rect.Bottom - F));
}

void TCustomPanel::WMEraseBkgnd(TMessage& Message)
{
    // Without a parent window there is no background to fetch, so the panel erases itself in the
    // ordinary way.
    if (!FParentBackground || !Parent() || !Parent()->HandleAllocated()) {
        TCustomControl::WMEraseBkgnd(Message);
        return;
    }
    // What the parent shows where the panel covers it.
    PaintParentBackground(reinterpret_cast<HDC>(Message.WParam));
    // A nonzero result tells the system that the background is done, so it will not be erased
    // over.
    Message.Result = 1;
}

void TCustomPanel::WMWindowPosChanged(TMessage& Message)
{
    // The old size has to be read before the inherited handler runs, since the comparison below
    // needs both sizes.
    const Integer OldWidth = Width(), OldHeight = Height();
    TCustomControl::WMWindowPosChanged(Message);
    if (FFullRepaint || !HandleAllocated() || (OldWidth == Width() && OldHeight == Height())) return;
    // Only the uncovered parts repaint by themselves: the frame moves with the
    // right and bottom edges, and the caption moves with the size.
    const Integer F = FrameWidth();
    auto invalidate = [&](const TRect& R) {
        RECT W{R.Left, R.Top, R.Right, R.Bottom};
        InvalidateRect(Handle(), &W, TRUE);
    };
    // Both the old and the new edge are invalidated. Growing from 100 to 120 with F = 3 clears the
    // stale strip 97 to 100 and draws the new one at 117 to 120. When shrinking, the old strip
    // lies outside the window and costs nothing.
    for (Integer w : {OldWidth, Width()}) invalidate(Rect(w - F, 0, w, Height()));
    for (Integer h : {OldHeight, Height()}) invalidate(Rect(0, h - F, Width(), h));
    if (!Caption().empty()) invalidate(InnerRect());
}

void TCustomPanel::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

// Works from the outside in: background, outer bevel, border, inner bevel, then the caption in
// what is left of R. Each step depends on the one before it having narrowed R.
void TCustomPanel::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    // With the parent's background the area was already painted in WMEraseBkgnd, and a fill would
    // cover it.
    if (!FParentBackground) {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(R);
    }
    TColor TopLeft, BottomRight;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, Color(), TopLeft, BottomRight);
        Frame3D(C, R, TopLeft, BottomRight, FBevelWidth);
    }
    // The border is drawn in the panel's own colour. When the parent shows through, that would
    // paint over it, so R is only narrowed by hand.
    if (FBorderWidth > 0 && !FParentBackground) Frame3D(C, R, Color(), Color(), FBorderWidth);
    else R = Rect(R.Left + FBorderWidth, R.Top + FBorderWidth, R.Right - FBorderWidth, R.Bottom - FBorderWidth);
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, Color(), TopLeft, BottomRight);
        Frame3D(C, R, TopLeft, BottomRight, FBevelWidth);
    }
    const String Text = Caption();
    if (Text.empty()) return;
    // Both tables are indexed by the property values, so their order must match the enumerations:
    // left, right, centre and top, bottom, middle.
    static const UINT Horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    static const UINT Vertical[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
    C->SetFont(Font());
    // A clear brush keeps the text from filling a box behind itself; the solid style is set again
    // afterwards for later drawing.
    C->Brush()->SetStyle(bsClear);
    RECT T{R.Left, R.Top, R.Right, R.Bottom};
    // DT_SINGLELINE is needed here, because DT_VCENTER and DT_BOTTOM have an effect only with it.
    DrawTextW(C->Handle(), WStr(Text), -1, &T,
              DT_EXPANDTABS | DT_SINGLELINE | Horizontal[FAlignment] | Vertical[FVerticalAlignment]);
    C->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetControlStyle(ControlStyle() | csReplicatable);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value)
{
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas* C = TGraphicControl::Canvas();
    // The shadow side first: top-left when lowered, bottom-right when raised.
    const TColor Color1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor Color2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    // (L, B) up to (L, T) and across to (R, T) in the first colour, then (R, T)
    // down to (R, B) and back to (L, B) in the second.
    auto bevelRect = [&](const TRect& R, TColor First, TColor Second) {
        // GDI leaves out the last point of a polyline, so the shared corners do not clash: (R, T)
        // gets the second colour and (L, B) keeps the first.
        C->Pen()->SetColor(First);
        const TPoint TopLeft[3] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
        C->Polyline(TopLeft, 3);
        C->Pen()->SetColor(Second);
        const TPoint BottomRight[3] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
        C->Polyline(BottomRight, 3);
    };
    auto bevelLine = [&](TColor Color, Integer X1, Integer Y1, Integer X2, Integer Y2) {
        C->Pen()->SetColor(Color);
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    const Integer W = Width(), H = Height();
    switch (FShape) {
    // The edges are pixel positions, so a width of 50 draws its right side at 49.
    case bsBox: bevelRect(Rect(0, 0, W - 1, H - 1), Color1, Color2); break;
    case bsFrame:
        // Two outlines shifted by one pixel make a groove or a ridge. The one at (0, 0) is drawn
        // second and wins where they cross.
        bevelRect(Rect(1, 1, W - 1, H - 1), Color2, Color2);
        bevelRect(Rect(0, 0, W - 2, H - 2), Color1, Color1);
        break;
    case bsTopLine:
        // LineTo stops before its end point, so a line to W fills the pixels 0 to W - 1.
        bevelLine(Color1, 0, 0, W, 0);
        bevelLine(Color2, 0, 1, W, 1);
        break;
    case bsBottomLine:
        bevelLine(Color1, 0, H - 2, W, H - 2);
        bevelLine(Color2, 0, H - 1, W, H - 1);
        break;
    case bsLeftLine:
        bevelLine(Color1, 0, 0, 0, H);
        bevelLine(Color2, 1, 0, 1, H);
        break;
    case bsRightLine:
        bevelLine(Color1, W - 2, 0, W - 2, H);
        bevelLine(Color2, W - 1, 0, W - 1, H);
        break;
    // A spacer draws nothing and only takes up room in the layout.
    case bsSpacer: break;
    }
}

// ---------------------------------------------------------------------------
// TShape

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
    SetControlStyle(ControlStyle() | csReplicatable);
    SetBounds(0, 0, 65, 65);
    // Pen and brush can be changed directly by the program, so they report back here to get the
    // shape repainted.
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeKind Value)
{
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas* C = Canvas();
    C->SetPen(FPen.get());
    C->SetBrush(FBrush.get());
    // The pen's middle runs half its width inside the control's edge.
    const Integer PW = FPen->Width();
    Integer X = PW / 2, Y = PW / 2;
    Integer W = Width() - PW + 1, H = Height() - PW + 1;
    // GDI draws a pen of width 0 one pixel wide, so the extra 1 added above is taken back and the
    // result equals that of a pen of 1.
    if (PW == 0) {
        --W;
        --H;
    }
    const Integer S = std::min(W, H);
    // The equal-sided kinds take the shorter side and centre it: 65 by 41 with a pen of 1 gives S
    // = 41 and X = 12.
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        X += (W - S) / 2;
        Y += (H - S) / 2;
        W = H = S;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare: C->Rectangle(X, Y, X + W, Y + H); break;
    case stRoundRect:
    case stRoundSquare: C->RoundRect(X, Y, X + W, Y + H, S / 4, S / 4); break;
    case stEllipse:
    case stCircle: C->Ellipse(X, Y, X + W, Y + H); break;
    }
}

// ---------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    SetControlStyle(ControlStyle() | csReplicatable);
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

// Gives access to the picture's own pixels, not to the screen; it hides the inherited Canvas,
// which Paint therefore names in full. A graphic that is not a bitmap cannot be drawn on and
// raises an exception.
TCanvas* TImage::Canvas()
{
    TGraphic* G = FPicture->Graphic();
    if (!G) {
        // Drawing on an image without a picture starts a bitmap as large as the control is now.
        TBitmap* B = FPicture->Bitmap();
        B->SetSize(Width(), Height());
        G = B;
    }
    auto* B = dynamic_cast<TBitmap*>(G);
    if (!B) throw EInvalidOperation(u"Can only modify an image if it contains a bitmap");
    return B->Canvas();
}

void TImage::SetStretch(bool Value)
{
    if (FStretch == Value) return;
    FStretch = Value;
    PictureChanged(this);
}

void TImage::SetCenter(bool Value)
{
    if (FCenter == Value) return;
    FCenter = Value;
    PictureChanged(this);
}

void TImage::SetProportional(bool Value)
{
    if (FProportional == Value) return;
    FProportional = Value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool Value)
{
    if (FTransparent == Value) return;
    FTransparent = Value;
    PictureChanged(this);
}

void TImage::SetAutoSize(bool Value)
{
    TGraphicControl::SetAutoSize(Value);
}

bool TImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight)
{
    // Without a picture the control keeps its size instead of collapsing to nothing.
    if (!FPicture->Graphic() || FPicture->Graphic()->Empty()) return false;
    NewWidth = FPicture->Width();
    NewHeight = FPicture->Height();
    return true;
}

TRect TImage::DestRect() const
{
    Integer W = FPicture->Width(), H = FPicture->Height();
    const Integer CW = Width(), CH = Height();
    // Proportional alone only shrinks a picture that is too large; together with Stretch it also
    // enlarges a small one.
    if (FStretch || (FProportional && (W > CW || H > CH))) {
        // The test for positive sizes also guards the divisions below against zero.
        if (FProportional && W > 0 && H > 0) {
            // The longer side of the picture fills its side of the control.
            const int64_t PW = W, PH = H;
            // A 200 by 100 picture in a 105 by 105 control becomes 105 by 52. If the other side
            // then overflows, the fit is redone from it: 100 by 90 in 200 by 50 first gives 200 by
            // 180, then 55 by 50. The 64-bit copies keep the products from overflowing.
            if (W > H) {
                W = CW;
                H = static_cast<Integer>(CW * PH / PW);
                if (H > CH) {
                    H = CH;
                    W = static_cast<Integer>(CH * PW / PH);
                }
            } else {
                H = CH;
                W = static_cast<Integer>(CH * PW / PH);
                if (W > CW) {
                    W = CW;
                    H = static_cast<Integer>(CW * PH / PW);
                }
            }
        } else {
            W = CW;
            H = CH;
        }
    }
    TRect R = Rect(0, 0, W, H);
    // A picture larger than the control gets a negative origin and is cut on both sides: 200 in
    // 105 runs from -47 to 153. The right edge is taken from the left one, so rounding never
    // changes the size.
    if (FCenter) R = Rect((CW - W) / 2, (CH - H) / 2, (CW - W) / 2 + W, (CH - H) / 2 + H);
    return R;
}

void TImage::PictureChanged(TObject*)
{
    // A graphic may report a change while it is being drawn; answering with Invalidate would make
    // painting cause more painting.
    if (FDrawing) return;
    TGraphic* G = FPicture->Graphic();
    if (G && !G->Empty()) {
        // Set only when it differs, so that a change report caused by this call finds both values
        // equal and does not repeat it. Icons keep their own setting.
        if (G->Transparent() != FTransparent && !dynamic_cast<TIcon*>(G)) G->SetTransparent(FTransparent);
        // The size is adjusted before DestRect is called, because the opacity test below compares
        // against the control's bounds.
        if (AutoSize()) AdjustSize();
    }
    // Opaque only when the picture covers the whole control.
    const TRect D = DestRect();
    const bool covers = G && !G->Empty() && !G->Transparent() && D.Left <= 0 && D.Top <= 0 && D.Right >= Width() &&
                        D.Bottom >= Height();
    SetControlStyle(covers ? ControlStyle() | csOpaque : ControlStyle() & ~csOpaque);
    Invalidate();
}

void TImage::Paint()
{
    TGraphic* G = FPicture->Graphic();
    if (!G || G->Empty()) return;
    FDrawing = true;
    // The flag is cleared even if drawing throws; otherwise later changes of the picture would be
    // ignored.
    auto Restore = ScopeExit([&] { FDrawing = false; });
    TGraphicControl::Canvas()->StretchDraw(DestRect(), G);
}

// ---------------------------------------------------------------------------
// TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetAlign(alLeft);
    SetBounds(0, 0, 3, 100);
    SetCursor(crHSplit);
}

TSplitter::~TSplitter()
{
    StopSizing();
}

void TSplitter::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Only the two split cursors are exchanged for one another; a different cursor chosen by the
    // program stays.
    if (Cursor() == crHSplit && !Vertical() && Align() != alNone) SetCursor(crVSplit);
    else if (Cursor() == crVSplit && Vertical()) SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool Value)
{
    if (FBeveled == Value) return;
    FBeveled = Value;
    Invalidate();
}

void TSplitter::SetMinSize(Integer Value)
{
    FMinSize = std::max<Integer>(Value, 1);
}

void TSplitter::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The focused control may also be the neighbour. Clearing it first keeps StopSizing from
    // touching the key handler of a control that is going away.
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FControl) StopSizing();
}

// Finds the control to be resized by probing one pixel beyond the bar, on the side it is aligned
// to. A bar with alLeft at 100 probes x = 99, which lies in a neighbour spanning 0 to 100, as
// right edges are exclusive. Hidden and disabled controls are passed over.
TControl* TSplitter::FindControl() const
{
    TWinControl* P = Parent();
    if (!P) return nullptr;
    TPoint Pt;
    switch (Align()) {
    case alLeft: Pt = Point(Left() - 1, Top()); break;
    case alRight: Pt = Point(Left() + Width(), Top()); break;
    case alTop: Pt = Point(Left(), Top() - 1); break;
    case alBottom: Pt = Point(Left(), Top() + Height()); break;
    default: return nullptr;
    }
    for (Integer i = 0; i < P->ControlCount(); ++i) {
        TControl* C = P->Controls(i);
        if (C == this || !C->Visible() || !C->Enabled()) continue;
        TRect R = C->BoundsRect();
        // A collapsed neighbour still counts: one pixel towards the splitter.
        if (R.Width() == 0) (Align() == alLeft ? R.Left : R.Right) += Align() == alLeft ? -1 : 1;
        if (R.Height() == 0) (Align() == alTop ? R.Top : R.Bottom) += Align() == alTop ? -1 : 1;
        if (Pt.X >= R.Left && Pt.X < R.Right && Pt.Y >= R.Top && Pt.Y < R.Bottom) return C;
    }
    return nullptr;
}

// Turns a mouse position into the neighbour's new size and the bar's offset. Positions are
// relative to the bar, so in rsUpdate mode, where the bar moves along, each step adds to the
// neighbour's current size. FControl must be set.
void TSplitter::CalcSplitSize(Integer X, Integer Y, Integer& NewSize, Integer& Split)
{
    Split = Vertical() ? X - FDownPos.X : Y - FDownPos.Y;
    Integer S = 0;
    switch (Align()) {
    case alLeft: S = FControl->Width() + Split; break;
    case alRight: S = FControl->Width() - Split; break;
    case alTop: S = FControl->Height() + Split; break;
    case alBottom: S = FControl->Height() - Split; break;
    default: break;
    }
    NewSize = S;
    if (S < FMinSize) NewSize = FMinSize;
    else if (S > FMaxSize) NewSize = FMaxSize;
    if (S != NewSize) {
        // The split moves only as far as the size could.
        S = (Align() == alRight || Align() == alBottom) ? S - NewSize : NewSize - S;
        Split += S;
    }
}

void TSplitter::UpdateSize(Integer X, Integer Y)
{
    CalcSplitSize(X, Y, FNewSize, FSplit);
}

bool TSplitter::CanResize(Integer& NewSize)
{
    bool Accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, Accept);
    return Accept;
}

bool TSplitter::DoCanResize(Integer& NewSize)
{
    const bool Result = CanResize(NewSize);
    // Sizes below the minimum were already raised to it, so dragging past the limit arrives here
    // as exactly FMinSize and snaps to 0, which hides the neighbour. OnCanResize runs before this
    // and may change the size or refuse it.
    if (Result && NewSize <= FMinSize && FAutoSnap) NewSize = 0;
    return Result;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // A set FControl means a drag is already running, and a second press must not overwrite its
    // state.
    if (Button != mbLeft || FControl) return;
    FControl = FindControl();
    if (!FControl) return;
    // If the neighbour is freed during the drag, Notification hears of it and ends the drag.
    FControl->FreeNotification(this);
    FDownPos = Point(X, Y);
    // The room the neighbour may take: the parent less the other controls
    // aligned on the same axis, less MinSize for the rest.
    TWinControl* P = Parent();
    if (Vertical()) {
        // In a parent 400 wide with MinSize 30, a neighbour of 100, this bar of 3 and an alRight
        // control of 80 leave 187. Adding the neighbour back gives 287, since its own width is
        // room it may use.
        FMaxSize = P->ClientWidth() - FMinSize;
        for (Integer i = 0; i < P->ControlCount(); ++i) {
            TControl* C = P->Controls(i);
            if (C->Visible() && (C->Align() == alLeft || C->Align() == alRight)) FMaxSize -= C->Width();
        }
        FMaxSize += FControl->Width();
        FStartSize = FControl->Width();
    } else {
        FMaxSize = P->ClientHeight() - FMinSize;
        for (Integer i = 0; i < P->ControlCount(); ++i) {
            TControl* C = P->Controls(i);
            if (C->Visible() && (C->Align() == alTop || C->Align() == alBottom)) FMaxSize -= C->Height();
        }
        FMaxSize += FControl->Height();
        FStartSize = FControl->Height();
    }
    FOldSize = FStartSize;
    // At the starting point the split is 0, so a click without a move leaves a size within the
    // limits as it was.
    UpdateSize(X, Y);
    // Escape on the focused control ends the drag.
    if (TParentFormHost* Form = ParentFormOf(this)) {
        if ((FActiveControl = Form->ActiveControl())) {
            FActiveControl->FreeNotification(this);
            // The handler is borrowed for the length of the drag; StopSizing puts it back.
            FOldKeyDown = FActiveControl->OnKeyDown;
            FActiveControl->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState KeyShift) {
                FocusKeyDown(Sender, Key, KeyShift);
            };
        }
    }
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) DrawLine();
}

void TSplitter::FocusKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    // Escape is kept from the borrowed handler. The pending size is not applied, though in
    // rsUpdate mode sizes already set stay.
    if (Key == VK_ESCAPE) {
        StopSizing();
        return;
    }
    if (FOldKeyDown) FOldKeyDown(Sender, Key, Shift);
}

void TSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!(Shift & ssLeft) || !FControl) return;
    Integer NewSize, Split;
    CalcSplitSize(X, Y, NewSize, Split);
    if (!DoCanResize(NewSize)) return;
    const bool Line = FResizeStyle == rsLine || FResizeStyle == rsPattern;
    // The line is inverted onto the screen, so it is erased by drawing it again with the old
    // FSplit. The fields may change only between the two calls. A refused size returns earlier and
    // leaves the line where it is.
    if (Line) DrawLine();
    FNewSize = NewSize;
    FSplit = Split;
    if (FResizeStyle == rsUpdate) UpdateControlSize();
    if (Line) DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FControl) return;
    // The line goes before the neighbour is resized, while the pixels beneath it are still the
    // ones it inverted.
    if (FLineVisible) DrawLine();
    UpdateControlSize();
    StopSizing();
}

void TSplitter::UpdateControlSize()
{
    // The comparison keeps repeated moves at the same size from realigning and from raising
    // OnMoved.
    if (FNewSize == FOldSize || !FControl) return;
    TWinControl* P = Parent();
    switch (Align()) {
    case alLeft: FControl->SetWidth(FNewSize); break;
    case alTop: FControl->SetHeight(FNewSize); break;
    case alRight: {
        // The neighbour grows to the left: its left edge moves with the size.
        P->DisableAlign();
        auto Enable = ScopeExit([&] { P->EnableAlign(); });
        // A neighbour at 300 with width 100 that grows to 120 moves to 280, so its right edge
        // stays at 400. Alignment waits until position and size are both set, and resumes even
        // after an exception.
        FControl->SetBounds(FControl->Left() + FControl->Width() - FNewSize, FControl->Top(), FNewSize,
                            FControl->Height());
        break;
    }
    case alBottom: {
        P->DisableAlign();
        auto Enable = ScopeExit([&] { P->EnableAlign(); });
        FControl->SetBounds(FControl->Left(), FControl->Top() + FControl->Height() - FNewSize, FControl->Width(),
                            FNewSize);
        break;
    }
    default: break;
    }
    // Repaints at once instead of waiting for the queue, so that the bar keeps up with the mouse.
    Update();
    FOldSize = FNewSize;
    if (OnMoved) OnMoved(this);
}

// Each call inverts the same pixels, so a second one at the same place restores them, and
// FLineVisible records which of the two states holds. The early return comes before the flag
// changes, so flag and screen stay in step.
void TSplitter::DrawLine()
{
    TWinControl* P = Parent();
    if (!P || !P->HandleAllocated()) return;
    FLineVisible = !FLineVisible;
    TRect R = BoundsRect();
    if (Vertical()) R = Rect(R.Left + FSplit, R.Top, R.Right + FSplit, R.Bottom);
    else R = Rect(R.Left, R.Top + FSplit, R.Right, R.Bottom + FSplit);
    FLineRect = R;
    // Child windows are not clipped out, so the line also shows across the controls in the parent.
    TClientDC DC(P->Handle(), DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (FResizeStyle != rsPattern) {
        PatBlt(DC, R.Left, R.Top, R.Width(), R.Height(), DSTINVERT);
        return;
    }
    // A checked pattern of black and white, inverted onto the parent.
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[2];
        uint32_t Rows[8];
    } Dib = {};
    Dib.Header.biSize = sizeof(BITMAPINFOHEADER);
    Dib.Header.biWidth = 8;
    Dib.Header.biHeight = 8;
    Dib.Header.biPlanes = 1;
    Dib.Header.biBitCount = 1;
    Dib.Colors[1] = RGBQUAD{255, 255, 255, 0};
    // The rows alternate between 10101010 and 01010101. A row of a bitmap is padded to four bytes,
    // hence the 32-bit entries of which only the first byte holds pixels.
    for (int y = 0; y < 8; ++y) Dib.Rows[y] = (y & 1) ? 0x55 : 0xAA;
    TPatternBrush Pattern(&Dib);
    TSelectedObject UseBrush(DC, Pattern);
    // White pixels of the pattern invert the screen and black ones leave it alone, so this too is
    // undone by a second call.
    PatBlt(DC, R.Left, R.Top, R.Width(), R.Height(), PATINVERT);
}

// The common end of a drag, reached from release, Escape, loss of the neighbour and the
// destructor. With no drag running it returns at once, so a release after Escape does no harm.
void TSplitter::StopSizing()
{
    if (!FControl && !FActiveControl) return;
    // This comes first, because erasing needs the FSplit and the parent the line was drawn with.
    if (FLineVisible) DrawLine();
    if (FControl) FControl->RemoveFreeNotification(this);
    FControl = nullptr;
    if (FActiveControl) {
        FActiveControl->OnKeyDown = FOldKeyDown;
        FActiveControl->RemoveFreeNotification(this);
        FActiveControl = nullptr;
    }
    FOldKeyDown = nullptr;
    // Raised at the end of a drag even if the size did not change, and in addition to the call in
    // UpdateControlSize; no handler runs while the splitter is being destroyed.
    if (OnMoved && !(ComponentState() & csDestroying)) OnMoved(this);
}

void TSplitter::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
    if (FBeveled) {
        // A raised ridge along the bar.
        R = Vertical() ? Rect(R.Left, R.Top + 2, R.Right, R.Bottom - 2) : Rect(R.Left + 2, R.Top, R.Right - 2, R.Bottom);
        Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
    }
    // The handler runs last and can draw over the bar and its ridge.
    if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------
// TPaintBox

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetControlStyle(ControlStyle() | csReplicatable);
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint()
{
    // Font and brush are set anew before each call, so the handler starts with the control's own
    // values whatever it left behind last time. Nothing is filled here; the background is up to
    // the handler.
    Canvas()->SetFont(Font());
    Canvas()->Brush()->SetColor(Color());
    if (OnPaint) OnPaint(this);
}
