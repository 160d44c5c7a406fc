/*
 * Splits hint texts into their short and long parts and shows them in two kinds of window.
 * THintWindow is a popup that draws itself: CalcHintRect measures the text, ActivateHintData
 * places and shows the window, and Paint draws with the same font and wrapping, so these must
 * change together. ReleaseHandle destroys only the system window, and the object can be activated
 * again. TBalloonHint instead drives a system tool tip, created at the first ShowHint and kept
 * through HideHint until the destructor.
 */
#include "framework/controls/win/Hints.h"

#include <commctrl.h>

#include <algorithm>

// Read afresh for each hint by the application, so a new class takes effect with the next hint
// shown.
THintWindowClass HintWindowClass = HintWindowClassOf<THintWindow>();

// "Open|Opens a file" gives "Open". A text that starts with the bar gives an empty string, for
// which the application shows no window.
String GetShortHint(const String& Hint)
{
    const size_t bar = Hint.find(u'|');
    return bar == String::npos ? Hint : Hint.substr(0, bar);
}

// Splits at the first bar, so "Open|Opens a file" gives "Opens a file" and further bars stay in
// the text. Without a bar, both functions return the whole hint.
String GetLongHint(const String& Hint)
{
    const size_t bar = Hint.find(u'|');
    return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

// ---------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(ControlStyle() | csOpaque);
    SetVisible(false);  // shown by ActivateHint only
    SetColor(clInfoBk);
    // The system's status font, in the hint colours.
    NONCLIENTMETRICSW Metrics = {};
    // The size must be filled in before the call. If the call fails, the control's own font stays
    // and only its colour is set.
    Metrics.cbSize = sizeof(Metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0)) {
        Font()->SetName(FromWStr(Metrics.lfStatusFont.lfFaceName));
        Font()->SetHeight(Metrics.lfStatusFont.lfHeight);
    }
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The base class's styles are replaced, not extended: a top-level popup without a parent,
    // which does not take the activation from the window being used.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS;
}

// Windows passes a transparent hit on only to windows of the same thread.
void THintWindow::WMNCHitTest(TMessage& Message)
{
    // The pointer goes through to the control below.
    Message.Result = HTTRANSPARENT;
}

void THintWindow::WMNCPaint(TMessage& Message)
{
    TCustomControl::WMNCPaint(Message);
    // The border in the shadow colour, as the platform's tool tips have it.
    TNonClientCanvas Frame(Handle());
    TRect R = Frame.WindowRect();
    Frame.Brush()->SetColor(clBtnShadow);
    // WindowRect is in screen coordinates while this canvas starts at the window's corner, so only
    // the size is used.
    Frame.FrameRect(Rect(0, 0, R.Width(), R.Height()));
}

TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void*)
{
    RECT R{0, 0, MaxWidth, 0};
    TClientDC Screen(nullptr);
    // Measuring needs the font that Paint uses, otherwise lines would break at other places than
    // in the measured box.
    TSelectedObject UseFont(Screen, Font()->Handle());
    DrawTextW(Screen, WStr(AHint), -1, &R, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Two pixels of margin inside the one-pixel border on every side.
    return Rect(0, 0, R.right + 6, R.bottom + 4);
}

void THintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    ActivateHintData(Rect, AHint, nullptr);
}

void THintWindow::ActivateHintData(const TRect& ARect, const String& AHint, void*)
{
    FActive = true;
    SetCaption(AHint);
    // Kept on the monitor it starts on.
    TRect R = ARect;
    const POINT Corner{R.Left, R.Top};
    MONITORINFO Info = {};
    Info.cbSize = sizeof(Info);
    GetMonitorInfoW(MonitorFromPoint(Corner, MONITOR_DEFAULTTONEAREST), &Info);
    const RECT& M = Info.rcMonitor;
    // The right edge is corrected before the left, and the bottom before the top, so a hint larger
    // than the monitor keeps its top left corner visible. On a monitor ending at 1920, a hint from
    // 1900 to 2000 moves to 1820 to 1920.
    if (R.Right > M.right) R = Rect(M.right - R.Width(), R.Top, M.right, R.Bottom);
    if (R.Left < M.left) R = Rect(M.left, R.Top, M.left + R.Width(), R.Bottom);
    if (R.Bottom > M.bottom) R = Rect(R.Left, M.bottom - R.Height(), R.Right, M.bottom);
    if (R.Top < M.top) R = Rect(R.Left, M.top, R.Right, M.top + R.Height());
    SetBoundsRect(R);
    SetWindowPos(Handle(), HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Repaints at once, also when the window was already up at the same place and only the text
    // changed.
    Invalidate();
    Update();
}

void THintWindow::Paint()
{
    TRect R = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(R);
    // Undoes the allowance of CalcHintRect: text of 80 by 15 gives a window of 86 by 19, a client
    // area of 84 by 17 inside the border, and 80 by 15 again here.
    R = Rect(R.Left + 2, R.Top + 1, R.Right - 2, R.Bottom - 1);
    Canvas()->SetFont(Font());
    Canvas()->Brush()->SetStyle(bsClear);
    RECT T{R.Left, R.Top, R.Right, R.Bottom};
    DrawTextW(Canvas()->Handle(), WStr(Caption()), -1, &T, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // The brush was cleared so that the text leaves the background alone; it is set back to solid
    // for later fills.
    Canvas()->Brush()->SetStyle(bsSolid);
}

// True for messages that should end the hint: keys, mouse buttons, the wheel and a switch of
// application. Plain mouse moves are not among them.
bool THintWindow::IsHintMsg(const MSG& Msg)
{
    switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_ACTIVATEAPP:
        return true;
    case WM_MOUSELEAVE: {
        // Leaving one control for another of the program moves the hint on instead.
        POINT P;
        GetCursorPos(&P);
        return FindControl(WindowFromPoint(P)) == nullptr;
    }
    default:
        return false;
    }
}

void THintWindow::ReleaseHandle()
{
    FActive = false;
    DestroyHandle();
}

// ---------------------------------------------------------------------------
// TBalloonHint

TBalloonHint::TBalloonHint(TComponent* AOwner) : TComponent(AOwner) {}

TBalloonHint::~TBalloonHint()
{
    // The tool tip was created without an owner window, so this object has to destroy it.
    if (FHandle) DestroyWindow(FHandle);
}

void TBalloonHint::ShowHint(const TPoint& Point)
{
    if (!FHandle) {
        FHandle = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        if (!FHandle) throw EOSError(u"Cannot create the balloon hint");
        TTTOOLINFOW Tool = {};
        Tool.cbSize = sizeof(Tool);
        // Tracking puts the balloon where TTM_TRACKPOSITION says, not where the mouse is.
        Tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        // The id, together with the null window, identifies the tool; the later messages here and
        // in HideHint must use the same pair.
        Tool.uId = 1;
        Tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(FHandle, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
        // Setting a maximum width also lets the tool tip break text into several lines.
        SendMessageW(FHandle, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    // A tool tip without text is never shown: a balloon with only a title
    // shows the title as its text.
    const bool TitleOnly = FDescription.empty() && !FTitle.empty();
    const String& Text = TitleOnly ? FTitle : FDescription;
    TTTOOLINFOW Tool = {};
    Tool.cbSize = sizeof(Tool);
    Tool.uId = 1;
    Tool.lpszText = const_cast<wchar_t*>(WStr(Text));
    SendMessageW(FHandle, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&Tool));
    static const WPARAM Icons[] = {TTI_NONE, TTI_INFO, TTI_WARNING, TTI_ERROR};
    // FIcon indexes the table and must be 0 to 3. The title is emptied when it already serves as
    // the text, so it does not appear twice.
    SendMessageW(FHandle, TTM_SETTITLEW, Icons[FIcon], reinterpret_cast<LPARAM>(WStr(TitleOnly ? String() : FTitle)));
    SendMessageW(FHandle, TTM_TRACKPOSITION, 0, MAKELPARAM(Point.X, Point.Y));
    // Activated last, so the balloon comes up with its text, title and position already set.
    SendMessageW(FHandle, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&Tool));
    FShowing = true;
}

void TBalloonHint::ShowHint(TControl* Control)
{
    // Points at the middle of the bottom edge: for a control of 80 by 24, client point (40, 24).
    ShowHint(Control->ClientToScreen(Point(Control->Width() / 2, Control->Height())));
}

void TBalloonHint::HideHint()
{
    if (!FHandle || !FShowing) return;
    TTTOOLINFOW Tool = {};
    Tool.cbSize = sizeof(Tool);
    Tool.uId = 1;
    // Only deactivates the tool, so the next ShowHint reuses the window.
    SendMessageW(FHandle, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&Tool));
    FShowing = false;
}
