#include "dialogs/win/ShowColorForm.h"

#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/ScreenShown.h"

using namespace ScreenCapture;

TfrmShowColor::TfrmShowColor(TComponent* AOwner) : TForm(AOwner)
{
    SetName(u"frmShowColor");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetDoubleBuffered(true);
    SetClientWidth(101);
    SetClientHeight(16);
    OnPaint = [this](TObject* S) { FormPaint(S); };
    OnMouseMove = [this](TObject* S, TShiftState Sh, Integer X, Integer Y) { FormMouseMove(S, Sh, X, Y); };
    OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) { FormMouseUp(S, B, Sh, X, Y); };
}

void TfrmShowColor::FormPaint(TObject*)
{
    TCanvas* C = Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect{0, 0, ClientWidth(), ClientHeight()});
    C->Brush()->SetColor(FColor);
    C->Pen()->SetColor(clBlack);
    C->Rectangle(1, 1, 16, 15);
    C->Brush()->SetStyle(bsClear);
    TRect R{21, 1, 98, 14};
    C->TextRect(R, R.Left + (R.Width() - C->TextWidth(FRgbText)) / 2, R.Top, FRgbText);
    C->Brush()->SetStyle(bsSolid);
}

void TfrmShowColor::FormMouseMove(TObject*, TShiftState, Integer, Integer) { FollowPointer(); }

void TfrmShowColor::FollowPointer()
{
    if (FPickColorSource <= 0 || !FDesktopBitmap) return;
    POINT P;
    ::GetCursorPos(&P);
    const Integer X = P.x - FDesktopOrigin.X, Y = P.y - FDesktopOrigin.Y;
    if (X >= 0 && Y >= 0 && X < FDesktopBitmap->Width() && Y < FDesktopBitmap->Height()) {
        const DWORD Px = static_cast<const DWORD*>(FDesktopBitmap->ScanLine(Y))[X];
        FColor = static_cast<TColor>(RGB((Px >> 16) & 0xFF, (Px >> 8) & 0xFF, Px & 0xFF));
    }
    const TPoint At = ShowColorPlace(P.x, P.y, Width(), Height(), GetSystemMetrics(SM_CXSCREEN),
                                     GetSystemMetrics(SM_CYSCREEN));
    SetBounds(At.X, At.Y, Width(), Height());
    FRgbText = ColorRgbText(static_cast<uint32_t>(FColor));
    Invalidate();
}

void TfrmShowColor::FormMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer)
{
    if (FEnded) return;
    FEnded = true;
    if (FOnPickColorEnd) FOnPickColorEnd(Button == mbLeft ? peLeftUp : peOtherButtonUp);
}

void TfrmShowColor::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    // Owned by the frozen screen, it stays above it.
    if (FOwnerWindow) Params.WndParent = FOwnerWindow;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TfrmShowColor::WndProc(TMessage& Message)
{
    // The release ends the pick before the framework's own release of the
    // capture could read as a loss.
    if ((Message.Msg == WM_LBUTTONUP || Message.Msg == WM_RBUTTONUP || Message.Msg == WM_MBUTTONUP) && !FEnded &&
        FPickColorSource > 0) {
        FEnded = true;
        if (FOnPickColorEnd) FOnPickColorEnd(Message.Msg == WM_LBUTTONUP ? peLeftUp : peOtherButtonUp);
        return;
    }
    // A press that reaches this window (the pointer starts over it) only arms
    // the release: the framework must not take the mouse from the frozen
    // screen for a drag of its own.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_RBUTTONDOWN || Message.Msg == WM_MBUTTONDOWN ||
         Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK || Message.Msg == WM_MBUTTONDBLCLK) &&
        FPickColorSource > 0)
        return;
    // Showing it never takes the front from the frozen screen either.
    if (Message.Msg == WM_WINDOWPOSCHANGING && FPickColorSource > 0) {
        auto* Pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
        if (Pos->flags & SWP_SHOWWINDOW) Pos->flags |= SWP_NOACTIVATE;
    }
    // A click on it never takes the front from the frozen screen.
    if (Message.Msg == WM_MOUSEACTIVATE && FPickColorSource > 0) {
        Message.Result = MA_NOACTIVATE;
        return;
    }
    // The keys may be here when the window took the activation as it showed.
    if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE && !FEnded && FPickColorSource > 0) {
        FEnded = true;
        if (FOnPickColorEnd) FOnPickColorEnd(peEscape);
        return;
    }
    // Another window took the mouse: the pick cannot see its release.
    if (Message.Msg == WM_CAPTURECHANGED && !FEnded && FPickColorSource > 0 &&
        reinterpret_cast<HWND>(Message.LParam) != Handle()) {
        FEnded = true;
        if (FOnPickColorEnd) FOnPickColorEnd(peCaptureLost);
        return;
    }
    TForm::WndProc(Message);
}

// ---------------------------------------------------------------------------
// The frozen screen

TfrmPickScreen::TfrmPickScreen(TComponent* AOwner, const TBitmap& Screen, const TRect& Bounds)
    : TForm(AOwner), FScreen(Screen)
{
    SetName(u"frmPickScreen");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    OnPaint = [this](TObject*) {
        if (!FScreen.Empty()) Canvas()->Draw(0, 0, const_cast<TBitmap*>(&FScreen));
    };
}

void TfrmPickScreen::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    // No taskbar button for the time of a pick.
    Params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TfrmPickScreen::End(TPickEndCause Cause)
{
    if (FEnded) return;
    FEnded = true;
    if (OnPickEnd) OnPickEnd(Cause);
}

void TfrmPickScreen::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The paint covers it all: no flash of the class's background.
        Message.Result = 1;
        return;
    case WM_MOUSEMOVE:
        if (OnPointerMoved && !FEnded) OnPointerMoved();
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // The press only arms the release; the framework must not take the
        // capture for a drag of its own.
        return;
    case WM_LBUTTONUP:
        End(peLeftUp);
        return;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        End(peOtherButtonUp);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Message.WParam == VK_ESCAPE) End(peEscape);
        return;
    case WM_CLOSE:
        // Alt+F4 would hide the screen and leave the pick running unseen.
        End(peEscape);
        return;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the pick cannot see its release.
        if (reinterpret_cast<HWND>(Message.LParam) != Handle()) End(peCaptureLost);
        return;
    default:
        break;
    }
    TForm::WndProc(Message);
}

namespace {
// How long a pick waits for the display to show what a drop-down or menu it
// was chosen from left: the display catches up within it on a busy machine;
// one that never does (a display the program cannot read back as it paints)
// still gets its pick.
constexpr unsigned ClosedPopupWait = 5000;

// The program's windows repaint what a drop-down or menu just closed left
// under it, and the display shows it, before the screen is frozen: the pick
// is often chosen from such a drop-down.
void RepaintBeforeFreezing()
{
    PaintThreadWindows();
    // Under Wine what a window painted reaches the display when its thread
    // next waits for messages: a wait of no time lets it go.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

// Whether the screen Bitmap holds (from Origin) may still show the drop-down
// or menu that the press starting the pick closed.
bool MayShowClosedPopup(TBitmap& Bitmap, const TPoint& Origin)
{
    const Integer Height = Bitmap.Height();
    if (Height <= 0 || Bitmap.Width() <= 0) return false;
    const auto* Top = static_cast<const uint32_t*>(Bitmap.ScanLine(0));
    const std::ptrdiff_t Stride =
        Height > 1 ? static_cast<const uint32_t*>(Bitmap.ScanLine(1)) - Top : std::ptrdiff_t(Bitmap.Width());
    return ShotMayShowClosedWindows(Top, Stride, Bitmap.Width(), Height, Origin);
}

void SendLeft(bool Down)
{
    INPUT In = {};
    In.type = INPUT_MOUSE;
    In.mi.dwFlags = Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    In.mi.time = GetTickCount();
    In.mi.dwExtraInfo = static_cast<ULONG_PTR>(GetMessageExtraInfo());
    SendInput(1, &In, sizeof(INPUT));
}
} // namespace

TScreenColorPick::~TScreenColorPick()
{
    if (Running()) End(peCaptureLost);
}

void TScreenColorPick::Start(const String& SourceName)
{
    const Integer Code = PickSourceCode(SourceName);
    if (Code == 0 || Running()) return;
    // The whole virtual screen: every monitor is frozen and covered.
    const TRect Virtual = VirtualScreenRect();
    RepaintBeforeFreezing();
    FDesktopBitmap = std::make_unique<TBitmap>();
    FDesktopBitmap->SetPixelFormat(pf32bit);
    CaptureScreenRect(*FDesktopBitmap, Virtual, false, nullptr);
    FDesktopBitmap->SetPixelFormat(pf32bit);
    // On a loaded machine the display may still show the drop-down or menu
    // the press starting the pick closed: then the screen is read again once
    // it no longer does. Nothing else is waited for: a window closed before,
    // or a window of another program over the place, is what the user sees
    // there.
    if (MayShowClosedPopup(*FDesktopBitmap, TPoint(Virtual.Left, Virtual.Top))) {
        WaitUntilClosedWindowsGone(ClosedPopupWait, FClock);
        CaptureScreenRect(*FDesktopBitmap, Virtual, false, nullptr);
        FDesktopBitmap->SetPixelFormat(pf32bit);
    }
    FActiveBefore = GetActiveWindow();
    FFocusBefore = GetFocus();
    FPickColorSource = Code;
    FPickScreen = new TfrmPickScreen(nullptr, *FDesktopBitmap, Virtual);
    FPickScreen->OnPointerMoved = [this] {
        if (FFollower) FFollower->FollowPointer();
    };
    FPickScreen->OnPickEnd = [this](TPickEndCause Cause) { End(Cause); };
    FPickScreen->HandleNeeded();
    FFollower = new TfrmShowColor(nullptr);
    FFollower->FPickColorSource = Code;
    FFollower->FDesktopBitmap = FDesktopBitmap.get();
    FFollower->FDesktopOrigin = TPoint(Virtual.Left, Virtual.Top);
    FFollower->FOnPickColorEnd = [this](TPickEndCause Cause) { End(Cause); };
    FFollower->FOwnerWindow = FPickScreen->Handle();
    // It shows the frozen screen's colour under the pointer, beside it, from
    // its first paint on.
    FFollower->FollowPointer();
    FPickScreen->Show();
    // The keys to the frozen screen, for Escape.
    SetForegroundWindow(FPickScreen->Handle());
    ::SetFocus(FPickScreen->Handle());
    SetCapture(FPickScreen->Handle());
    // The follower after the frozen screen, never activated: under Wine only
    // a window shown last is raised on the display (one shown before stays
    // under the full-screen window, unseen), and a focus that left the
    // screen would cancel its hold on the mouse.
    FFollower->Show();
    SendLeft(true);
    Screen->SetCursor(PickColorCursor);
}

void TScreenColorPick::End(TPickEndCause Cause)
{
    if (!Running()) return;
    const Integer Code = FPickColorSource;
    const TColor Color = FFollower->Color();
    const TPickEnd Action = PickEndAction(Code, Cause);
    FPickColorSource = 0;
    FFollower->FPickColorSource = 0;
    FPickScreen->OnPointerMoved = nullptr;
    FPickScreen->OnPickEnd = nullptr;
    const HWND Capture = GetCapture();
    if (Capture == FPickScreen->Handle() || Capture == FFollower->Handle()) ReleaseCapture();
    FFollower->Hide();
    FFollower->Release();
    FFollower = nullptr;
    FPickScreen->Hide();
    FPickScreen->Release();
    FPickScreen = nullptr;
    FDesktopBitmap.reset();
    Screen->SetCursor(crDefault);
    if (Action.ReleaseLeft) SendLeft(false);
    // The keys go back to the window and the control that had them.
    if (FActiveBefore && IsWindow(FActiveBefore) && IsWindowVisible(FActiveBefore) && IsWindowEnabled(FActiveBefore))
        SetForegroundWindow(FActiveBefore);
    Application->KeyboardBack(FFocusBefore && IsWindow(FFocusBefore) ? FFocusBefore : nullptr);
    if (FOnEnd) FOnEnd(Code, Color, Action);
}
