/*
 * Implements the base behaviour of the program's controls on top of Win32: windowless controls
 * painted on their parent, and windowed ones that hold an HWND. A window message enters through
 * one window procedure, which looks up the control and sends the message through its WindowProc
 * chain to WndProc, Dispatch, a handler, and in the end the native procedure. Property changes
 * travel as CM_ messages along the same path. Windows are made late, once a parent can hold them,
 * and their real bounds are read back into the fields. The mouse target, the capture and the
 * window table are shared state.
 */
#include "framework/controls/win/Controls.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "framework/controls/win/ScreenShown.h"
#include "framework/runtime/ComponentLinks.h"
#include "framework/runtime/Maths.h"

// Declared ahead because RegisterWindowClass compares a registered class's procedure with it and
// installs it in new classes.
LRESULT CALLBACK FrameworkWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// ---------------------------------------------------------------------------
// The units above: the application, the popup menus, the form

namespace {

// Null until an application installs itself, so the uses below test it first.
TControlsApplicationHost* TheApplication = nullptr;
// Null until installed. SetPopupMenu stores a menu only while this is set, so code that finds a
// control's menu uses this pointer without a test; it must not go back to null while a control
// holds a menu.
TControlsPopupMenuHost* ThePopupMenus = nullptr;

// The screen's cursor, crDefault without the application.
TCursor ScreenCursor() { return TheApplication ? TheApplication->ScreenCursor() : crDefault; }

}  // namespace

// Without an application the result is the system arrow, whatever Cursor asks for.
HCURSOR ApplicationCursorHandle(TCursor Cursor)
{
    return TheApplication ? TheApplication->CursorHandle(Cursor) : LoadCursorW(nullptr, IDC_ARROW);
}

TControlsApplicationHost* ControlsApplication() { return TheApplication; }
// Keeps the bare pointer and deletes nothing: the caller must keep the object alive, or install
// null before it goes.
void InstallControlsApplication(TControlsApplicationHost* Application) { TheApplication = Application; }
TControlsPopupMenuHost* ControlsPopupMenus() { return ThePopupMenus; }
void InstallControlsPopupMenus(TControlsPopupMenuHost* Menus) { ThePopupMenus = Menus; }

// Climbs to the outermost ancestor and asks that one alone, so for a form placed inside another
// form the answer is the outer form. Null when the top of the chain is not a form.
TParentFormHost* ParentFormOf(TControl* Control)
{
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    // The top may be a windowless control without a parent; the cast then gives null.
    auto* Outermost = dynamic_cast<TWinControl*>(Control);
    return Outermost ? Outermost->AsParentForm() : nullptr;
}

namespace {

// Leads from a window of this process to its control. Not a window
// property: reading one is a round trip to the window server under Wine,
// and every message of every control reads it.
class TControlTable {
public:
    // Gives null for a window that has no entry. The lock covers the lookup, not the life of the
    // control that is returned.
    TWinControl* Find(HWND Wnd)
    {
        std::lock_guard<std::mutex> Lock(FLock);
        auto It = FControls.find(Wnd);
        return It == FControls.end() ? nullptr : It->second;
    }
    // Assigns instead of inserting: the system may hand out an old handle value again, and the
    // newest control must win.
    void Add(HWND Wnd, TWinControl* Control)
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FControls[Wnd] = Control;
    }
    // A handle without an entry is no error, so both WM_NCDESTROY and DestroyWindowHandle may
    // remove the same window.
    void Remove(HWND Wnd)
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FControls.erase(Wnd);
    }

private:
    std::mutex FLock;  // windows of other threads are looked up too
    std::unordered_map<HWND, TWinControl*> FControls;
};

// Built at the first call, so a control made during static initialisation finds the table ready.
TControlTable& ControlTable()
{
    static TControlTable Table;
    return Table;
}

// The control whose window is being made: its window procedure takes the
// window at the first message, before CreateWindowExW returns.
thread_local TWinControl* CreationControl = nullptr;

// A bare pointer that the destructors clear. Change it through ChangeMouseControl where the enter
// and leave messages are wanted.
TControl* TheMouseControl = nullptr;    // under the pointer (had CM_MOUSEENTER)
// Counts only together with the native capture of its parent's window: GetCaptureControl ignores
// it when another window holds the mouse.
TControl* TheCaptureControl = nullptr;  // a windowless control holding the mouse
bool RoutingWheel = false;              // a wheel message is on its way to its target

// Control canvases that hold a context they made.
std::vector<TControlCanvas*> CanvasList;

// The variable changes before the messages go out, so a CM_MOUSELEAVE handler already sees the new
// target.
void ChangeMouseControl(TControl* Target)
{
    if (Target == TheMouseControl) return;
    TControl* old = TheMouseControl;
    TheMouseControl = Target;
    if (old) old->Perform(CM_MOUSELEAVE);
    // The leave handler may have moved the mouse to another control or freed Target, whose
    // destructor clears the variable. The second test keeps CM_MOUSEENTER from reaching a control
    // that is no longer the target.
    if (Target && TheMouseControl == Target) Target->Perform(CM_MOUSEENTER);
}

// Sets the flag for the length of a scope.
class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    // Puts back the value found at the start, not false, so the end of an inner scope leaves the
    // flag set for the outer one.
    ~TFlagScope() { FFlag = FOld; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// Moves the logical origin so that (DX, DY) becomes (0, 0).
void MoveWindowOrg(HDC DC, Integer DX, Integer DY)
{
    POINT org;
    GetWindowOrgEx(DC, &org);
    // With the origin at (0, 0) and a move by (10, 5) the window origin becomes (-10, -5), so
    // logical (0, 0) is drawn at device point (10, 5).
    SetWindowOrgEx(DC, org.x - DX, org.y - DY, nullptr);
}

// Packs signed 16-bit coordinates the way a mouse message carries them. (-3, 5) becomes
// 0x0005FFFD, and a reader that extends the sign gets -3 back; this matters for a captured control
// with the pointer to its left or above it.
LPARAM PointToLParam(Integer X, Integer Y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SmallInt>(X)), static_cast<WORD>(static_cast<SmallInt>(Y)));
}

// Makes sure the class exists with FrameworkWndProc as its procedure. A class that already has it
// is reused; one of the same name with another procedure is dropped and registered anew.
void RegisterWindowClass(TCreateParams& Params)
{
    WNDCLASSW existing = {};
    HINSTANCE inst = Params.WindowClass.hInstance;
    bool registered = GetClassInfoW(inst, WStr(Params.WinClassName), &existing) != 0;
    if (registered && existing.lpfnWndProc == FrameworkWndProc) return;
    // The system refuses this while a window of the class exists; the registration below then
    // fails too and the exception reports it.
    if (registered) UnregisterClassW(WStr(Params.WinClassName), inst);
    // A copy, so Params keeps the native procedure it was filled with; the extra bytes, cursor and
    // other styles carry over.
    WNDCLASSW wc = Params.WindowClass;
    wc.lpfnWndProc = FrameworkWndProc;
    wc.lpszClassName = WStr(Params.WinClassName);
    // The class is registered for this module, so the global flag taken over from a native class
    // must go.
    wc.style &= ~CS_GLOBALCLASS;
    if (!RegisterClassW(&wc)) throw EOSError(u"Cannot register the window class " + Params.WinClassName);
}

// The windows of Parent's visible children that have none, from the last to
// the first: each new window starts at the bottom of its siblings, below those
// made before it, which is its place in the list (no move to put it there).
void CreateChildHandles(TWinControl* Parent)
{
    // Collected before the first window is made: HandleNeeded runs handlers that may change the
    // parent's list while it would be walked.
    std::vector<TWinControl*> children;
    // For a list of first, second, third the windows are made third, second, first. The end of the
    // list is the top of the z-order, so the first child ends up at the bottom.
    for (Integer i = Parent->ControlCount() - 1; i >= 0; --i)
        if (auto* c = dynamic_cast<TWinControl*>(Parent->Controls(i)); c && c->Visible() && !c->HandleAllocated())
            children.push_back(c);
    for (TWinControl* c : children) c->HandleNeeded();
}

} // namespace

// ---------------------------------------------------------------------------
// The one window procedure of every framework window.

LRESULT CALLBACK FrameworkWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The window being made has no entry yet at its first message; the branch below ties it to the
    // control that CreateWnd left in CreationControl.
    auto* control = ControlTable().Find(Wnd);
    if (!control) {
        control = CreationControl;
        if (!control) return DefWindowProcW(Wnd, Msg, WParam, LParam);
        // Cleared at once: a handler of this very message may make another window, which must not
        // be taken for this control's.
        CreationControl = nullptr;
        // Set before the message is handled, so the handlers that run inside CreateWindowExW can
        // already use the window.
        control->FHandle = Wnd;
        ControlTable().Add(Wnd, control);
    }
    TMessage m{Msg, WParam, LParam, 0};
    // Keeps a control freed meanwhile until the bookkeeping below is done.
    TControl::TMessageScope scope(control);
    // A C++ exception must not travel through the system's frames that called this procedure, so
    // it ends here. The result is then whatever the handlers had stored so far.
    try {
        control->HandleMessage(m);
    } catch (...) {
        HandleWindowProcException(control);
    }
    // The last message a window gets. The entry goes now, since the system may give the same
    // handle value to a later window.
    if (Msg == WM_NCDESTROY) {
        ControlTable().Remove(Wnd);
        // The field may name another window by now, which must not be lost.
        if (control->FHandle == Wnd) control->FHandle = nullptr;
    }
    return m.Result;
}

// Control is compared with the table's entry and read only when the two are equal, so a pointer to
// a control that is already gone may be passed in.
bool StillControlOf(const TWinControl* Control, HWND Wnd)
{
    TWinControl* current = FindControl(Wnd);
    return current && current == Control && !current->FFreePending;
}

TWinControl* FindControl(HWND Handle)
{
    // Another process's window is in no table of this one.
    return Handle ? ControlTable().Find(Handle) : nullptr;
}

TControl* MouseControl()
{
    return TheMouseControl;
}

// The native capture decides. A windowless control is the answer only if its own parent's window
// holds the mouse; otherwise it is the control of the window that does, or null.
TControl* GetCaptureControl()
{
    TWinControl* control = FindControl(GetCapture());
    if (control && TheCaptureControl && TheCaptureControl->Parent() == control) return TheCaptureControl;
    return control;
}

// A windowless control cannot hold the native capture, so its parent's window takes it and
// TheCaptureControl remembers for whom. Null just releases the mouse.
void SetCaptureControl(TControl* Control)
{
    // Released first even when the mouse moves between two children of the same window, so the old
    // holder hears of it before the new one is recorded.
    ReleaseCapture();
    TheCaptureControl = nullptr;
    if (!Control) return;
    TWinControl* window = dynamic_cast<TWinControl*>(Control);
    if (!window) {
        // Without a parent there is no window to capture with: the mouse stays released.
        if (!Control->Parent()) return;
        TheCaptureControl = Control;
        window = Control->Parent();
    }
    SetCapture(window->Handle());
}

TShiftState KeysToShiftState(Word Keys)
{
    TShiftState s = 0;
    if (Keys & MK_SHIFT) s |= ssShift;
    if (Keys & MK_CONTROL) s |= ssCtrl;
    if (Keys & MK_LBUTTON) s |= ssLeft;
    if (Keys & MK_RBUTTON) s |= ssRight;
    if (Keys & MK_MBUTTON) s |= ssMiddle;
    // A mouse message has no bit for Alt, so its state is read from the keyboard.
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

// Shift and Ctrl come from the keyboard state; Alt comes from bit 29 of the key message's lParam,
// which the system sets while Alt is held.
TShiftState KeyDataToShiftState(Integer KeyData)
{
    const Integer AltMask = 0x20000000;
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (KeyData & AltMask) s |= ssAlt;
    return s;
}

// ---------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Assign(TPersistent* Source)
{
    // Copies the four fields directly instead of through the setters, so the owner is told once,
    // after the limits fit together again.
    if (auto* c = dynamic_cast<TSizeConstraints*>(Source)) {
        FMinWidth = c->FMinWidth;
        FMinHeight = c->FMinHeight;
        FMaxWidth = c->FMaxWidth;
        FMaxHeight = c->FMaxHeight;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}

// Zero means no limit, and a negative value counts as zero. A minimum raised above a set maximum
// takes the maximum along: with a maximum of 100, a new minimum of 150 makes both 150. A maximum
// of 0 stays 0.
void TSizeConstraints::SetMinWidth(Integer Value)
{
    if (Value < 0) Value = 0;
    if (FMinWidth == Value) return;
    FMinWidth = Value;
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    Change();
}

// Follows the same rule as SetMinWidth, for the height.
void TSizeConstraints::SetMinHeight(Integer Value)
{
    if (Value < 0) Value = 0;
    if (FMinHeight == Value) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
    Change();
}

// The mirror of SetMinWidth: a maximum lowered below the minimum pulls the minimum down, so 80
// becomes 50 when the maximum is set to 50. Setting 0 lifts the limit and leaves the minimum
// alone.
void TSizeConstraints::SetMaxWidth(Integer Value)
{
    if (Value < 0) Value = 0;
    if (FMaxWidth == Value) return;
    FMaxWidth = Value;
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
    Change();
}

// Follows the same rule as SetMaxWidth, for the height.
void TSizeConstraints::SetMaxHeight(Integer Value)
{
    if (Value < 0) Value = 0;
    if (FMaxHeight == Value) return;
    FMaxHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
    Change();
}

// Moves a size into the limits, where a limit of 0 does not act. With 50 and 200 as limits, 30
// becomes 50 and 300 becomes 200. The setters keep a set minimum at or below a set maximum, so the
// two tests of one side agree.
void TSizeConstraints::Apply(Integer& Width, Integer& Height) const
{
    if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
    if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
    if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
    if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
}

// For a control's own constraints this leads to the resize that the TControl constructor installs.
void TSizeConstraints::Change()
{
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::~TControlCanvas()
{
    // Also takes the canvas out of CanvasList, where FreeDeviceContexts would otherwise find a
    // dead pointer.
    FreeHandle();
}

// The context held so far belongs to the old control's window, so it is given back before the
// canvas changes over. Null leaves the canvas without a control.
void TControlCanvas::SetControl(TControl* Value)
{
    if (FControl == Value) return;
    FreeHandle();
    FControl = Value;
}

// Fetches a context at the first need and holds it until FreeHandle. A canvas without a control
// falls back to the base class.
void TControlCanvas::CreateHandle()
{
    if (!FControl) {
        TCanvas::CreateHandle();
        return;
    }
    if (!FDeviceContext.Handle()) {
        HWND wnd = nullptr;
        HDC dc = FControl->GetDeviceContext(wnd);
        // The window is kept with the context, since releasing needs both and FreeDeviceContexts
        // picks canvases by window.
        FDeviceContext = TReleasedDC::Adopt(wnd, dc);
        // Listed while it holds a context, so the context can be taken back before its window is
        // destroyed.
        if (dc) CanvasList.push_back(this);
    }
    SetHandle(FDeviceContext.Handle());
}

// The canvas lets go of the context before it is released, so no drawing object keeps using a
// handle that is no longer valid.
void TControlCanvas::FreeHandle()
{
    if (!FDeviceContext.Handle()) return;
    SetHandle(nullptr);
    FDeviceContext.Reset();
    CanvasList.erase(std::remove(CanvasList.begin(), CanvasList.end(), this), CanvasList.end());
}

// Takes the contexts back from the canvases that draw on Wnd, or from the whole list when Wnd is
// null. Call it before a window is destroyed.
void FreeDeviceContexts(HWND Wnd)
{
    // Works on a copy, as FreeHandle erases the canvas from CanvasList.
    std::vector<TControlCanvas*> list = CanvasList;
    for (TControlCanvas* c : list)
        if (!Wnd || c->FDeviceContext.Window() == Wnd) c->FreeHandle();
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    // WindowProc is the replaceable head of the message chain: hooks put themselves in front, and
    // this WndProc stays at the end.
    WindowProc = TWndMethod::Of<&TControl::WndProc>(this);
    FConstraints = std::make_unique<TSizeConstraints>();
    FConstraints->OnChange = [this](TObject*) {
        // The present size is tried against the new limits, and the control is resized only when
        // it breaks them. At a width of 200, a new maximum of 150 shrinks it, while one of 300
        // changes nothing.
        Integer w = FWidth, h = FHeight;
        FConstraints->Apply(w, h);
        if (w != FWidth || h != FHeight) SetBounds(FLeft, FTop, w, h);
    };
    FFont = std::make_unique<TFont>();
    // Changes made directly on the font object arrive here too, and FontChanged turns them into
    // CM_FONTCHANGED.
    FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
}

TControl::~TControl()
{
    FDrag.ControlGone();
    // A timer still running would call a method of a freed control.
    StopTimers(this);
    // Hooks that outlive the control are out of its chain already.
    for (TWindowHook* hook : FHooks) hook->FControl = nullptr;
    FHooks.clear();
    // Cleared without CM_MOUSELEAVE: the derived parts of this object are gone and must not
    // receive messages.
    if (TheMouseControl == this) TheMouseControl = nullptr;
    if (TheCaptureControl == this) {
        // Cleared before the release, so the parent's WM_CAPTURECHANGED handler no longer finds
        // this control.
        TheCaptureControl = nullptr;
        ReleaseCapture();
    }
    // Null already when the destruction was deferred, since DetachControl has taken the control
    // out. A windowed control has left its parent in its own destructor.
    if (FParent) FParent->RemoveControl(this);
}

void TControl::Loaded()
{
    // The base call comes first: AdjustSize does nothing while csLoading is set, and this is where
    // the size put off during loading is caught up.
    TComponent::Loaded();
    if (FAutoSize) AdjustSize();
}

// Hands the message to the control directly, without the message queue, but through the same hooks
// as one from the platform. The result starts at 0, which callers read as not handled.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    HandleMessage(m);
    return m.Result;
}

void TControl::HandleMessage(TMessage& Message)
{
    // Counts this message in FMessageDepth. While the count is above zero DeferDestruction keeps
    // the object alive, so code after a handler can still read its fields.
    TMessageScope scope(this);
    TWndMethod proc = WindowProc;  // the handler may free this control, and its WindowProc with it
    proc(Message);
}

// The outermost message of a control ends here and carries out a free that was asked for
// meanwhile. With two messages nested, the inner one brings the count to 1 and leaves the control
// alone; the outer one brings it to 0 and deletes it. Nothing may touch the control after that.
TControl::TMessageScope::~TMessageScope()
{
    if (--FControl->FMessageDepth > 0 || !FControl->FFreePending) return;
    FControl->FFreePending = false;  // messages of its own destruction start afresh
    delete FControl;
}

// True means the control is busy with a message and the caller must not delete it now; the last
// TMessageScope does. The first call takes it from its owner and parent at once, so neither frees
// it a second time, and later calls change nothing.
bool TControl::DeferDestruction()
{
    if (FMessageDepth == 0) return false;
    if (!FFreePending) {
        FFreePending = true;
        if (Owner()) Owner()->RemoveComponent(this);
        if (FParent) FParent->DetachControl(this);
    }
    return true;
}

// The end of the WindowProc chain. Drag and hint handling see the message first, then it may be
// rewritten, and Dispatch gets what remains.
void TControl::WndProc(TMessage& Message)
{
    // A drag going on takes the mouse from its source, and Escape from anyone.
    if (ActiveDragObject() && FDrag.DragMessage(Message)) return;
    if (Message.Msg == WM_MOUSEMOVE && TheApplication) TheApplication->HintMouseMessage(this, Message);
    // A control that does not want double clicks gets two presses.
    if (!(FControlStyle & csDoubleClicks)) {
        // The message itself is rewritten, so the drag test and Dispatch below both see an
        // ordinary press.
        switch (Message.Msg) {
        case WM_LBUTTONDBLCLK: Message.Msg = WM_LBUTTONDOWN; break;
        case WM_RBUTTONDBLCLK: Message.Msg = WM_RBUTTONDOWN; break;
        case WM_MBUTTONDBLCLK: Message.Msg = WM_MBUTTONDOWN; break;
        }
    }
    // A press on a dmAutomatic control does what a press does, then begins a drag.
    if (FDrag.Mode() == dmAutomatic && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) &&
        !(ComponentState() & csDesigning)) {
        // The press handlers may free this control. The scope in HandleMessage keeps the object
        // until this method returns, so FDrag can still be used.
        Dispatch(Message);
        FDrag.BeginAutoDrag();
        return;
    }
    Dispatch(Message);
}

// Picks the handler by message number. A derived class handles its own numbers first and passes
// the rest down to here; what nobody knows ends in DefaultHandler.
void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); return;
    case WM_TIMER: WMTimer(Message); return;
    case WM_CONTEXTMENU: WMContextMenu(Message); return;
    case WM_SETTEXT: WMSetText(Message); return;
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
    case WM_LBUTTONUP: WMLButtonUp(Message); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); return;
    case WM_RBUTTONUP: WMRButtonUp(Message); return;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); return;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); return;
    case WM_MBUTTONUP: WMMButtonUp(Message); return;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(Message); return;
    case WM_MOUSEMOVE: WMMouseMove(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
    case CM_COLORCHANGED: CMColorChanged(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); return;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(Message); return;
    case CM_TEXTCHANGED: CMTextChanged(Message); return;
    case CM_CURSORCHANGED: CMCursorChanged(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); return;
    case CM_INVALIDATE: CMInvalidate(Message); return;
    case CM_CANCELMODE: CMCancelMode(Message); return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(Message); return;
    case CM_DRAG: FDrag.CMDrag(Message); return;
    }
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage& Message)
{
    // A windowless control keeps its own text.
    switch (Message.Msg) {
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<Char*>(Message.LParam);
        size_t room = static_cast<size_t>(Message.WParam);
        // No room even for the terminator: nothing is written.
        if (!buffer || room == 0) {
            Message.Result = 0;
            return;
        }
        // One place is kept for the terminator, which the result does not count. A text of 5
        // characters with room for 4 gives 3 characters, a terminator and the result 3.
        size_t n = std::min(FText.size(), room - 1);
        std::copy_n(FText.data(), n, buffer);
        buffer[n] = 0;
        Message.Result = static_cast<LRESULT>(n);
        return;
    }
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FText.size()); return;
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<const Char*>(Message.LParam);
        // A null pointer clears the text.
        FText = text ? String(text) : String();
        Message.Result = 1;
        return;
    }
    }
}

// Leaves the old parent before joining the new one. For a windowed control leaving destroys its
// window, and InsertControl makes a new one if the new parent is showing.
void TControl::SetParent(TWinControl* AParent)
{
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // A plain move skips the size check, so OnCanResize is not asked.
    bool sizing = AWidth != FWidth || AHeight != FHeight;
    // Refused sizes end here; accepted ones may come back changed, as the arguments go in by
    // reference.
    if (sizing && !CheckNewSize(AWidth, AHeight)) return;
    // Compared after the check: a size the limits push back to the present one is no change.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    bool sized = AWidth != FWidth || AHeight != FHeight;
    // Marks the old place while the fields still describe it. The Invalidate below then marks the
    // new one.
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateAnchorRules();
    Invalidate();
    // The siblings may have to move. During the parent's own layout this just leaves a mark that
    // the layout clears.
    RequestAlign();
    if (sized && !(ComponentState() & csLoading)) Resize();
}

TRect TControl::GetClientRect()
{
    return Rect(0, 0, FWidth, FHeight);
}

// Adds up the positions until a windowed parent answers in screen coordinates. At (10, 5) in a
// parent whose client corner is at (100, 100) the result is (110, 105).
TPoint TControl::GetClientOrigin()
{
    if (!FParent) return Point(FLeft, FTop);
    TPoint p = FParent->ClientOrigin();
    return Point(p.X + FLeft, p.Y + FTop);
}

void TControl::SetClientWidth(Integer Value)
{
    // Keeps the frame, which is the difference between the outer and the client width: with 120
    // outside and 112 inside, a client width of 200 gives 208.
    SetWidth(FWidth - ClientWidth() + Value);
}

void TControl::SetClientHeight(Integer Value)
{
    SetHeight(FHeight - ClientHeight() + Value);
}

TPoint TControl::ClientToScreen(const TPoint& Point)
{
    TPoint o = ClientOrigin();
    // The parameter hides the function of the same name, hence the scope operator.
    return ::Point(Point.X + o.X, Point.Y + o.Y);
}

TPoint TControl::ScreenToClient(const TPoint& Point)
{
    TPoint o = ClientOrigin();
    return ::Point(Point.X - o.X, Point.Y - o.Y);
}

// Borrows the parent window's context and limits it to this control, so that drawing starts at (0,
// 0) and cannot leave its bounds. WindowHandle returns the window the context belongs to, which is
// needed to release it.
HDC TControl::GetDeviceContext(HWND& WindowHandle)
{
    if (!FParent) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
    HDC dc = FParent->GetDeviceContext(WindowHandle);
    // Sets the viewport origin outright instead of adding to it: the parent is windowed, and its
    // context starts at its own client corner.
    SetViewportOrgEx(dc, FLeft, FTop, nullptr);
    IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    return dc;
}

void TControl::SetAlign(TAlign Value)
{
    if (FAlign == Value) return;
    TAlign old = FAlign;
    FAlign = Value;
    // The anchor distances matter for unaligned controls, so they are taken afresh when alignment
    // begins or ends, not when one side is swapped for another.
    if (Value == alNone || old == alNone) UpdateAnchorRules();
    RequestAlign();
}

// The present place becomes the new reference, so changing the anchors does not move the control
// by itself.
void TControl::SetAnchors(TAnchors Value)
{
    if (FAnchors == Value) return;
    FAnchors = Value;
    UpdateAnchorRules();
}

// Records the bounds and the parent's client size that AnchorControl measures from. Skipped while
// the parent places the control: if the layout's own moves replaced the reference, rounding would
// add up from one resize to the next.
void TControl::UpdateAnchorRules()
{
    if (FPlacedByParent || !FParent) return;
    FAnchorBounds = BoundsRect();
    TRect client = FParent->GetClientRect();
    FAnchorParentSize = TSize{client.Width(), client.Height()};
}

// Switching it on fits the size at once; switching it off leaves the size as it is.
void TControl::SetAutoSize(bool Value)
{
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    if (Value) AdjustSize();
}

void TControl::AdjustSize()
{
    if (!FAutoSize || (ComponentState() & (csLoading | csDestroying))) return;
    Integer w = FWidth, h = FHeight;
    // SetBounds passes the size through CheckNewSize, so OnCanResize and the constraints still
    // have their say.
    if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

// The handler may refuse the size or change it through the references; without a handler it is
// accepted.
bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight)
{
    bool resize = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

// The base control has no content to measure: it agrees and leaves the size alone.
bool TControl::CanAutoSize(Integer&, Integer&)
{
    return true;
}

void TControl::ConstrainedResize(Integer& Width, Integer& Height)
{
    FConstraints->Apply(Width, Height);
}

// Runs a wanted size past OnCanResize, the automatic size and the constraints, in this order, so a
// later step overrules an earlier one. The caller's values change only when the size is accepted,
// and they never come back negative.
bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight)
{
    Integer w = NewWidth, h = NewHeight;
    if (!CanResize(w, h)) return false;
    if (FAutoSize && !(ComponentState() & csLoading)) {
        // Tried on copies: when CanAutoSize refuses, what it may have written is dropped.
        Integer aw = w, ah = h;
        if (CanAutoSize(aw, ah)) {
            w = aw;
            h = ah;
        }
    }
    ConstrainedResize(w, h);
    NewWidth = std::max(w, 0);
    NewHeight = std::max(h, 0);
    return true;
}

void TControl::RequestAlign()
{
    if (FParent) FParent->AlignControl(this);
}

void TControl::Resize()
{
    if (OnResize) OnResize(this);
}

// The control shows or hides first; then the parent lays out again, as hidden children take up no
// room in an aligned layout.
void TControl::SetVisible(bool Value)
{
    if (FVisible == Value) return;
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value);
    RequestAlign();
}

void TControl::SetEnabled(bool Value)
{
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
}

String TControl::Text()
{
    // With a window the native control holds the current text, which the user may have edited, so
    // it is asked instead of FText.
    if (FIsWinControl && static_cast<TWinControl*>(this)->HandleAllocated()) {
        LRESULT n = Perform(WM_GETTEXTLENGTH);
        // One place more for the terminator. For a text of 3 characters the buffer has 4 places,
        // WM_GETTEXT returns 3, and the string is cut back to 3.
        String s(static_cast<size_t>(n) + 1, u'\0');
        n = Perform(WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
        return s;
    }
    return FText;
}

// An equal text sends nothing, so CM_TEXTCHANGED stands for a real change. WM_SETTEXT stores the
// text first, and a handler of the second message reads the new one.
void TControl::SetText(const String& Value)
{
    if (Text() == Value) return;
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED);
}

void TControl::FontChanged(TObject*)
{
    // A change made by the program ends the tie to the parent's font. FUpdatingFont marks the
    // change that CMParentFontChanged makes itself, which must not end it.
    if (!FUpdatingFont) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

// Switching it on fetches the parent's font at once; switching it off keeps the font the control
// has.
void TControl::SetParentFont(bool Value)
{
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (Value && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetColor(TColor Value)
{
    // An equal colour still goes through while the control follows its parent: setting a colour
    // ends that tie.
    if (FColor == Value && !FParentColor) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (Value && FParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetCursor(TCursor Value)
{
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetShowHint(bool Value)
{
    // As with SetColor, setting the value ends the tie to the parent even when it is the same.
    if (FShowHint == Value && !FParentShowHint) return;
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value)
{
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (Value && FParent) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::Invalidate()
{
    Perform(CM_INVALIDATE);
}

// A windowless control has no surface of its own, so its rectangle is marked on the parent's
// window. An opaque one covers its area and spares the parent the erasing.
void TControl::InvalidateControl(bool IsVisible, bool IsOpaque)
{
    if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
    RECT r{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
    InvalidateRect(FParent->FHandle, &r, !IsOpaque);
}

void TControl::Update()
{
    if (FParent) FParent->Update();
}

void TControl::Repaint()
{
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    // The background under a control that is not opaque comes from the parent, so it takes the
    // ordinary paint cycle.
    if (!(FControlStyle & csOpaque)) {
        Invalidate();
        Update();
        return;
    }
    // Opaque: paint it and what lies above it at once, on the parent's window.
    TClientDC dc(FParent->FHandle);
    TSavedDC saved(dc);
    IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    // Starts at this control instead of the bottom of the list: windowless siblings above it are
    // painted again over it, those below are hidden by it.
    FParent->PaintControls(dc, this);
}

// The end of FControls is the top: painting runs from the front, hit testing from the back.
void TControl::SetZOrder(bool TopMost)
{
    if (!FParent) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost) list.push_back(this);
    else list.insert(list.begin(), this);
    // A windowed control moves its native window in its own override instead.
    if (!FIsWinControl) InvalidateControl(FVisible, (FControlStyle & csOpaque) != 0);
}

bool TControl::MouseCapture() const
{
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value)
{
    // Releasing from a control that does not hold the mouse stops here, so it cannot take the
    // capture away from another one.
    if (MouseCapture() == Value) return;
    SetCaptureControl(Value ? this : nullptr);
}

void TControl::StartTimer(UINT_PTR Id, UINT Interval)
{
    ::StartTimer(TWndMethod::Of<&TControl::TimerMessage>(this), Id, Interval);
}

void TControl::StopTimer(UINT_PTR Id)
{
    ::StopTimer(TWndMethod::Of<&TControl::TimerMessage>(this), Id);
}

void TControl::TimerMessage(TMessage& Message)
{
    // Timer ticks take the same road as window messages, so hooks see them and a handler may free
    // the control.
    HandleMessage(Message);
}

void TControl::Click()
{
    if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    // The general event comes first. The one for the direction follows only when that left the
    // message unhandled: a negative delta means down, and a delta of 0 calls neither.
    if (!handled && WheelDelta != 0)
        handled = WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

// Lets the native procedure see a mouse message and tells whether the caller may go on. On false
// the window or the control is on its way out and no event may follow.
bool TControl::DefaultHandlerSurvived(TMessage& Message)
{
    // Taken before the call, since the field may be cleared or hold another window afterwards.
    HWND wnd = FIsWinControl ? static_cast<TWinControl*>(this)->FHandle : nullptr;
    DefaultHandler(Message);
    // A native control calls back into the program while it handles the
    // message; a handler there may have freed this control (it stays until
    // this message is done) or destroyed its window.
    if (wnd) return StillControlOf(static_cast<TWinControl*>(this), wnd);
    return !FFreePending;
}

// Shift adds what the message cannot tell, such as ssDouble. With csNoStdEvents the event is left
// out.
void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift)
{
    if (!(FControlStyle & csNoStdEvents))
        MouseDown(Button, KeysToShiftState(Message.Keys()) | Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button)
{
    if (!(FControlStyle & csNoStdEvents))
        MouseUp(Button, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
    // Remembers that the press began here; WMLButtonUp makes a click only from such a press.
    if (FControlStyle & csClickEvents) FControlState |= csClicked;
    DoMouseDown(Message, mbLeft, 0);
}

void TControl::WMLButtonUp(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    // Given up before Click, so the handler runs without the mouse being held.
    if (FControlStyle & csCaptureMouse) SetMouseCapture(false);
    if (FControlState & csClicked) {
        // Cleared before the handler runs, so one press gives at most one click.
        FControlState &= ~csClicked;
        TRect r = GetClientRect();
        // A release outside the client area is no click. The right and bottom edges are outside:
        // with a width of 100, x = 99 clicks and x = 100 does not.
        if (Message.XPos() >= r.Left && Message.XPos() < r.Right && Message.YPos() >= r.Top &&
            Message.YPos() < r.Bottom)
            Click();
    }
    // The events come in the order OnClick, then OnMouseUp.
    DoMouseUp(Message, mbLeft);
}

// Does not set csClicked, so the release that follows makes no second click: a double click gives
// one OnClick and one OnDblClick. Without csDoubleClicks this message arrives as a press instead,
// and both releases can click.
void TControl::WMLButtonDblClk(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
    if (FControlStyle & csClickEvents) DblClick();
    DoMouseDown(Message, mbLeft, ssDouble);
}

void TControl::WMRButtonDown(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    DoMouseDown(Message, mbRight, 0);
}

void TControl::WMRButtonUp(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    DoMouseUp(Message, mbRight);
}

void TControl::WMRButtonDblClk(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    DoMouseDown(Message, mbRight, ssDouble);
}

void TControl::WMMButtonDown(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    DoMouseDown(Message, mbMiddle, 0);
}

void TControl::WMMButtonUp(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMMButtonDblClk(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    DoMouseDown(Message, mbMiddle, ssDouble);
}

void TControl::WMMouseMove(TWMMouse& Message)
{
    if (!DefaultHandlerSurvived(Message)) return;
    if (!(FControlStyle & csNoStdEvents)) MouseMove(KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMVisibleChanged(TMessage&)
{
    // Passes true because FVisible may be false by now and the place it leaves must still be
    // repainted. Once hidden, the control no longer covers its area, so the parent must erase it.
    InvalidateControl(true, FVisible && (FControlStyle & csOpaque));
    if (!FVisible) {
        // A hidden control must not remain the mouse target or keep the mouse.
        if (TheMouseControl == this) ChangeMouseControl(nullptr);
        if (TheCaptureControl == this) SetCaptureControl(nullptr);
    }
}

void TControl::CMColorChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMFontChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (!FParentColor || !FParent) return;
    // Written to the field directly: SetColor would end the tie to the parent that this message
    // serves.
    FColor = FParent->FColor;
    Perform(CM_COLORCHANGED);
}

void TControl::CMParentFontChanged(TMessage&)
{
    if (!FParentFont || !FParent) return;
    // Assign reports a change through FontChanged. The flag tells it that the font comes from the
    // parent, so FParentFont stays set.
    TFlagScope updating(FUpdatingFont);
    FFont->Assign(FParent->Font());
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    if (!FParentShowHint || !FParent) return;
    FShowHint = FParent->FShowHint;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::CMShowHintChanged(TMessage&) {}

void TControl::CMTextChanged(TMessage&) {}

void TControl::CMCursorChanged(TMessage&)
{
    // Applied at once only while the pointer is over the control and the screen sets no cursor of
    // its own. Otherwise a later WM_SETCURSOR picks it up.
    if (TheMouseControl == this && ScreenCursor() == crDefault) ::SetCursor(ApplicationCursorHandle(FCursor));
}

void TControl::CMMouseEnter(TMessage&) {}

void TControl::CMMouseLeave(TMessage&) {}

// Offers the wheel to this control and, if unanswered, to its parents one by one. A result of 1
// tells WMMouseWheel that somebody took it.
void TControl::CMMouseWheel(TMessage& Message)
{
    TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
    // The high word is signed: a turn by -120 arrives as 0xFF88 and must have its sign extended.
    Integer delta = static_cast<SmallInt>(HIWORD(Message.WParam));
    // Screen coordinates, which are negative on a display to the left of or above the primary one.
    TPoint pos{static_cast<SmallInt>(LOWORD(Message.LParam)), static_cast<SmallInt>(HIWORD(Message.LParam))};
    if (DoMouseWheel(shift, delta, pos)) Message.Result = 1;
    else if (FParent) Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::CMInvalidate(TMessage&)
{
    InvalidateControl(FVisible, (FControlStyle & csOpaque) != 0);
}

void TControl::CMCancelMode(TMessage&) {}

// The result stays 0, which tells Broadcast to go on to the next control and the sender that the
// key was not taken.
void TControl::CMDialogKey(TMessage&) {}

void TControl::CMDialogChar(TMessage&) {}

void TControl::CMFocusChanged(TMessage&) {}

void TControl::CMWantSpecialKey(TMessage&) {}

void TControl::WMPaint(TWMPaint& Message)
{
    DefaultHandler(Message);
}

void TControl::WMTimer(TMessage& Message)
{
    DefaultHandler(Message);
}

// The menu and its component are set and cleared together. A menu given before the menus host is
// installed is not kept.
void TControl::SetPopupMenu(TPopupMenu* Value)
{
    // A popup menu exists only once the menus unit has installed itself.
    TComponent* Component = Value && ThePopupMenus ? ThePopupMenus->Component(Value) : nullptr;
    ReferTo(*this, FPopupComponent, Component);
    FPopupMenu = Component ? Value : nullptr;
}

// When the menu's component is removed, both pointers go, so a later right click cannot open a
// freed menu.
void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) {
        FPopupComponent = nullptr;
        FPopupMenu = nullptr;
    }
}

// Asks in turn a child window that sent the request, a windowless child under the pointer,
// OnContextPopup and the control's own menu. The first to answer sets the result; an unanswered
// request goes to the platform.
void TControl::WMContextMenu(TMessage& Message)
{
    // A result other than 0 means somebody has answered already.
    if (Message.Result != 0 || (ComponentState() & csDesigning)) return;
    // lParam -1: the keyboard asked; the menu opens at the control's corner.
    const bool ByKeyboard = Message.LParam == -1;
    // A common control may send its request to its parent, naming itself in
    // wParam (the tree view does under Wine): that control answers first.
    // The platform hands an unanswered request back up with the same wParam,
    // which is then not sent down again.
    if (auto* Self = dynamic_cast<TWinControl*>(this)) {
        static thread_local HWND Forwarding = nullptr;
        const HWND From = reinterpret_cast<HWND>(Message.WParam);
        if (From && From != Forwarding && Self->HandleAllocated() && From != Self->Handle() &&
            IsChild(Self->Handle(), From)) {
            if (TWinControl* Sender = FindControl(From)) {
                // Kept because requests can nest: the inner one must put back the window the outer
                // one is asking.
                const HWND Outer = Forwarding;
                Forwarding = From;
                const LRESULT Answer = Sender->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
                Forwarding = Outer;
                // Answered whatever the sender said. If it found nothing, its native procedure has
                // already passed the request up to this control, which handled it inside that
                // Perform.
                Message.Result = 1;
                (void)Answer;
                return;
            }
        }
    }
    const TPoint Screen = ByKeyboard ? ClientToScreen(Point(0, 0)) : Point(Message.XPos(), Message.YPos());
    // (-1, -1) tells the handler that there is no pointer position, because the keyboard asked.
    const TPoint Client = ByKeyboard ? Point(-1, -1) : ScreenToClient(Screen);
    // A windowless child under the pointer answers first.
    if (auto* Self = dynamic_cast<TWinControl*>(this); Self && !ByKeyboard) {
        TControl* Child = Self->ControlAtPos(Client, false);
        // The coordinates go on unchanged: this message carries screen coordinates, unlike the
        // mouse messages that IsControlMouseMsg converts.
        if (Child && Child->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam) != 0) {
            Message.Result = 1;
            return;
        }
    }
    bool Handled = false;
    if (OnContextPopup) OnContextPopup(this, Client, Handled);
    if (Handled) {
        Message.Result = 1;
        return;
    }
    if (FPopupMenu && ThePopupMenus->AutoPopup(FPopupMenu)) {
        Message.Result = 1;
        ThePopupMenus->Popup(FPopupMenu, this, Screen.X, Screen.Y);  // may free this control: nothing after it
        return;
    }
    // Not taken: a windowed control's platform procedure hands it to the parent.
    if (dynamic_cast<TWinControl*>(this)) DefaultHandler(Message);
}

void TControl::WMSetText(TMessage& Message)
{
    DefaultHandler(Message);
}

// ---------------------------------------------------------------------------
// TWindowHook

void TWindowHook::Hook(TControl* Control, const TWndMethod& Method)
{
    // A hook object sits on one control at a time, so an earlier place is given up first.
    Unhook();
    if (!Control || !Method) return;
    FControl = Control;
    FMethod = Method;
    // The method in front until now is kept, and the hook's method passes messages on to it. The
    // newest hook therefore sees a message first.
    FPrevious = Control->WindowProc;
    Control->WindowProc = Method;
    Control->FHooks.push_back(this);
}

// Takes the hook out of the chain, in whatever order the hooks are removed. A second call finds no
// control and does nothing.
void TWindowHook::Unhook()
{
    if (!FControl) return;
    TControl* control = FControl;
    FControl = nullptr;
    auto& hooks = control->FHooks;
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
    // Two hooks make the chain second, first, WndProc. Removing the second puts the first back in
    // front. Removing the first leaves WindowProc alone and makes the second pass on to WndProc.
    if (control->WindowProc == FMethod) {
        control->WindowProc = FPrevious;
    } else {
        // A later hook sits in front: the one whose saved value is this hook
        // passes on to what this hook passed on to.
        for (TWindowHook* later : hooks)
            if (later->FPrevious == FMethod) {
                later->FPrevious = FPrevious;
                break;
            }
    }
    FMethod = nullptr;
    FPrevious = nullptr;
}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    // Lets the code cast to TWinControl without a dynamic_cast. It is still false while the base
    // constructor runs.
    FIsWinControl = true;
    FBrush = std::make_unique<TBrush>();
    FBrush->SetColor(Color());
}

TWinControl::~TWinControl()
{
    Destroying();
    Drag().ControlGone();  // before the window goes, taking the drag's capture
    // The focus moves on while the window and the parent form are still there.
    RemoveFocus(true);
    // Takes the whole tree of windows down in one go, so the children deleted next no longer have
    // windows to destroy one by one.
    DestroyWindowTree();
    // The children go first, each taking itself out of the list.
    while (!FControls.empty()) delete FControls.back();
    // Done here and not left to the base destructor: RemoveControl treats this control as a
    // windowed one and needs that part of it intact.
    SetParent(nullptr);
    // For a window that is still there, such as that of a control without a parent or without
    // child windows.
    DestroyHandle();
    if (TheApplication) TheApplication->WinControlGone(this);
    if (TheMouseControl == this) TheMouseControl = nullptr;
}

// Makes the window when there is none. Use HandleAllocated to ask without making it.
HWND TWinControl::Handle()
{
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    // FWindowGone marks a control whose window went for good with the destruction of its tree: it
    // must not get a new one from a late request.
    if (FHandle || FWindowGone) return;
    // The parent goes first, as a child window needs its handle. Making the parent's window also
    // makes those of its visible children, perhaps this one; CreateHandle then returns at once.
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

// Places the control in a window that is not one of the program's controls. It has no effect under
// a control parent. An existing window moves over; null destroys it.
void TWinControl::SetParentWindow(HWND Value)
{
    if (FParent || FParentWindow == Value) return;
    if (FHandle) {
        if (Value) ::SetParent(FHandle, Value);
        else DestroyHandle();
    }
    FParentWindow = Value;
    UpdateControlState();
}

TControl* TWinControl::Controls(Integer Index) const
{
    if (Index < 0 || Index >= ControlCount()) TList::Error(u"List index out of bounds (%d)", Index);
    return FControls[Index];
}

// Takes over a control, from its old parent if it has one. The parent field and the lists are set
// first, because the messages that follow read colour, font and hint setting from the new parent.
void TWinControl::InsertControl(TControl* AControl)
{
    if (!AControl || AControl->FParent == this) return;
    if (AControl == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
    if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
    AControl->FParent = this;
    // The end of the list: a new child starts on top, and last in the tab order.
    FControls.push_back(AControl);
    if (AControl->FIsWinControl) {
        auto* win = static_cast<TWinControl*>(AControl);
        FTabList.push_back(win);
        // Taken from a parent freed for good onto one that stays: it may have
        // a window again.
        if (win->FWindowGone && !FWindowGone) win->WindowsMayComeBack();
    }
    AControl->Perform(CM_PARENTCOLORCHANGED);
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    // The anchor reference must come from this parent's size, not from the one before.
    AControl->UpdateAnchorRules();
    if (AControl->FIsWinControl) static_cast<TWinControl*>(AControl)->UpdateControlState();
    else if (AControl->FVisible) AControl->Invalidate();
    AlignControl(AControl);
}

// Takes a child out for good or for a move to another parent; a control of another parent is
// ignored. DestroyWnd saves the text first, so a window made later under a new parent shows it
// again.
void TWinControl::RemoveControl(TControl* AControl)
{
    if (!AControl || AControl->FParent != this) return;
    if (AControl->FIsWinControl) {
        auto* win = static_cast<TWinControl*>(AControl);
        win->RemoveFocus(true);
        win->DestroyHandle();
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), win), FTabList.end());
    } else {
        // Done while the parent field is still set, since the rectangle is marked on the parent's
        // window.
        AControl->InvalidateControl(AControl->FVisible, false);
        if (TheCaptureControl == AControl) SetCaptureControl(nullptr);
    }
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    AControl->FParent = nullptr;
    // A parent that is being destroyed has no use for a new layout.
    if (!(ComponentState() & csDestroying)) Realign();
}

// The variant of RemoveControl for a control whose destruction is deferred. Its window is kept,
// because a message of it is still running on the stack.
void TWinControl::DetachControl(TControl* AControl)
{
    if (AControl->FIsWinControl) {
        auto* win = static_cast<TWinControl*>(AControl);
        win->RemoveFocus(true);
        if (win->FHandle) {
            // Hidden and moved under the message-only parent, so it is out of sight and does not
            // go down with the old parent's window.
            ShowWindow(win->FHandle, SW_HIDE);
            ::SetParent(win->FHandle, HWND_MESSAGE);
        }
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), win), FTabList.end());
    } else {
        AControl->InvalidateControl(AControl->FVisible, false);
        if (TheCaptureControl == AControl) SetCaptureControl(nullptr);
    }
    // Dropped without CM_MOUSELEAVE, as the control is on its way out.
    if (TheMouseControl == AControl) TheMouseControl = nullptr;
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    AControl->FParent = nullptr;
    if (!(ComponentState() & csDestroying)) Realign();
}

// A control counts as containing itself; null is contained in nothing.
bool TWinControl::ContainsControl(TControl* Control) const
{
    while (Control && Control != this) Control = Control->FParent;
    return Control == this;
}

// Pos is in client coordinates. The lists are searched from the end, so the topmost of overlapping
// controls is found. Null means that the point belongs to this control itself.
TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const
{
    auto hit = [&](TControl* c) {
        // The right and bottom edges are outside, so two controls side by side never both claim a
        // pixel.
        return c->FVisible && (AllowDisabled || c->FEnabled) && Pos.X >= c->FLeft && Pos.X < c->FLeft + c->FWidth &&
               Pos.Y >= c->FTop && Pos.Y < c->FTop + c->FHeight;
    };
    // Child windows lie above the controls painted on this one.
    if (AllowWinControls)
        for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
            if ((*it)->FIsWinControl && hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (!(*it)->FIsWinControl && hit(*it)) return *it;
    return nullptr;
}

// Passes one message from child to child until one leaves a result other than 0, which stays in
// Message for the caller.
void TWinControl::Broadcast(TMessage& Message)
{
    std::vector<TControl*> list = FControls;  // a handler may change the children
    for (TControl* c : list) {
        c->HandleMessage(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg)
{
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

// The counterpart of DisableAlign. Calls nest, and the last one carries out a layout that was
// asked for meanwhile, once for however many requests.
void TWinControl::EnableAlign()
{
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && (FControlState & csAlignmentNeeded)) Realign();
}

void TWinControl::Realign()
{
    AlignControl(nullptr);
}

void TWinControl::AlignControl(TControl* AControl)
{
    if (ComponentState() & csDestroying) return;
    if (AlignDisabled()) {
        // The request is not lost: EnableAlign looks for this mark when the level is back at 0.
        FControlState |= csAlignmentNeeded;
        return;
    }
    DisableAlign();
    {
        // Requests made while laying out are answered by this layout.
        auto Restore = ScopeExit([&] {
            // Cleared before EnableAlign, which would otherwise find the mark left by the
            // children's SetBounds and start another layout. It also happens when a handler
            // throws.
            FControlState &= ~csAlignmentNeeded;
            EnableAlign();
        });
        TRect r = GetClientRect();
        AdjustClientRect(r);
        AlignControls(AControl, r);
    }
    // After the layout, when the children have their places. A size that comes out the same ends
    // in SetBounds, so this does not go round in circles.
    if (AutoSize()) AdjustSize();
}

void TWinControl::AdjustClientRect(TRect&) {}

// Cuts strips off Rect side by side. In 200 by 100, an alTop child of height 20 gets 200 by 20, an
// alLeft child of width 50 then gets 50 by 80, and an alClient child gets the 150 by 80 left at
// (50, 20). Controls without alignment follow by their anchors.
void TWinControl::AlignControls(TControl*, TRect& Rect)
{
    static const TAlign Order[] = {alTop, alBottom, alLeft, alRight, alClient};
    auto place = [](TControl* c, Integer L, Integer T, Integer W, Integer H) {
        // Marks the move as the parent's, so the child keeps its anchor reference.
        TFlagScope placing(c->FPlacedByParent);
        c->SetBounds(L, T, std::max(W, 0), std::max(H, 0));
    };
    for (TAlign align : Order) {
        // Gathered anew for each side and walked apart from FControls, since handlers run by
        // SetBounds may change the children.
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == align && c->FVisible) list.push_back(c);
        // Nearest to its side first; equal positions keep the z-order.
        std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->FTop < b->FTop;
            case alBottom: return a->FTop + a->FHeight > b->FTop + b->FHeight;
            case alLeft: return a->FLeft < b->FLeft;
            case alRight: return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
            default: return false;
            }
        });
        for (TControl* c : list) {
            switch (align) {
            case alTop:
                place(c, Rect.Left, Rect.Top, Rect.Width(), c->FHeight);
                // Read after the placing: constraints or a handler may have given the child
                // another height than before.
                Rect.Top += c->FHeight;
                break;
            case alBottom:
                place(c, Rect.Left, Rect.Bottom - c->FHeight, Rect.Width(), c->FHeight);
                Rect.Bottom -= c->FHeight;
                break;
            case alLeft:
                place(c, Rect.Left, Rect.Top, c->FWidth, Rect.Height());
                Rect.Left += c->FWidth;
                break;
            case alRight:
                place(c, Rect.Right - c->FWidth, Rect.Top, c->FWidth, Rect.Height());
                Rect.Right -= c->FWidth;
                break;
            // An alClient child does not reduce the rectangle, so several of them lie on top of
            // each other.
            default: place(c, Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            }
        }
    }
    // The whole client area and not the rest of Rect: anchors measure from the parent's edges,
    // whatever the aligned children take.
    TRect client = GetClientRect();
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->FAlign == alNone || c->FAlign == alCustom) AnchorControl(c, client);
}

void TWinControl::AnchorControl(TControl* Control, const TRect& Client)
{
    TAnchors a = Control->FAnchors;
    // Held at the left and top, a control stays where it is when the parent grows.
    if (a == (akLeft | akTop)) return;
    TSize was = Control->FAnchorParentSize;
    if (was.cx <= 0 || was.cy <= 0) {
        // The distances were taken before this parent had a size: take them now.
        Control->UpdateAnchorRules();
        return;
    }
    // Computed from the recorded reference, not from the present bounds, so a parent that shrinks
    // and grows back returns the control to its old place.
    const TRect& b = Control->FAnchorBounds;
    // Works out one direction. With position 20, size 40 and a parent going from 200 to 300: both
    // sides give size 140, the far side alone gives position 120, the near side alone changes
    // nothing, and neither side moves the centre from 40 to 60, so the position becomes 40.
    auto axis = [](bool Near, bool Far, Integer Pos, Integer Size, Integer Was, Integer Now, Integer& NewPos,
                   Integer& NewSize) {
        NewPos = Pos;
        NewSize = Size;
        if (Far) {
            if (Near) NewSize = Size + Now - Was;
            else NewPos = Pos + Now - Was;
        } else if (!Near) {
            // Neither side: the centre keeps its proportion of the parent.
            NewPos = MulDiv(Pos + Size / 2, Now, Was) - Size / 2;
        }
    };
    Integer l, w, t, h;
    axis(a & akLeft, a & akRight, b.Left, b.Width(), was.cx, Client.Width(), l, w);
    axis(a & akTop, a & akBottom, b.Top, b.Height(), was.cy, Client.Height(), t, h);
    TFlagScope placing(Control->FPlacedByParent);
    Control->SetBounds(l, t, std::max(w, 0), std::max(h, 0));
}

bool TWinControl::CanAutoSize(Integer& NewWidth, Integer& NewHeight)
{
    // Just large enough for the children that are not aligned.
    Integer right = 0, bottom = 0;
    bool any = false;
    for (TControl* c : FControls) {
        // Aligned children take their size from the parent, so they cannot decide it.
        if (!c->FVisible || c->FAlign != alNone) continue;
        any = true;
        right = std::max(right, c->FLeft + c->FWidth);
        bottom = std::max(bottom, c->FTop + c->FHeight);
    }
    // With nothing to fit around, the control keeps its size instead of shrinking to nothing.
    if (!any) return false;
    TRect client = GetClientRect();
    // Adds the frame: with 108 outside, 100 inside and children reaching to 150, the new width is
    // 158.
    NewWidth = FWidth - client.Width() + right;
    NewHeight = FHeight - client.Height() + bottom;
    return true;
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    bool sizing = AWidth != FWidth || AHeight != FHeight;
    if (sizing && !CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // With a live window the fields are not written here. SetWindowPos sends WM_WINDOWPOSCHANGED,
    // whose handler reads the result back, so the fields follow what the system granted.
    if (FHandle && !IsIconic(FHandle)) {
        // WM_WINDOWPOSCHANGED reads the bounds the window really took.
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        bool sized = AWidth != FWidth || AHeight != FHeight;
        FLeft = ALeft;
        FTop = ATop;
        FWidth = AWidth;
        FHeight = AHeight;
        if (FHandle) {
            // Minimised: the bounds it comes back to.
            WINDOWPLACEMENT wp{};
            wp.length = sizeof wp;
            GetWindowPlacement(FHandle, &wp);
            wp.rcNormalPosition = RECT{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
            SetWindowPlacement(FHandle, &wp);
        } else if (sized) {
            // Without a window no WM_SIZE will come, so the children are laid out from here.
            Realign();
        }
    }
    UpdateAnchorRules();
    RequestAlign();
}

// Copies the window's real bounds into the fields. A minimised window is left out, as its
// rectangle is not the place it comes back to.
void TWinControl::UpdateBounds()
{
    if (!FHandle || IsIconic(FHandle)) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    // A child's place counts from its parent's client corner, that of a top-level window from the
    // screen.
    if (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetParent(FHandle);
        if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    // Nothing moved: the anchor reference stays as it is.
    if (r.left == FLeft && r.top == FTop && r.right - r.left == FWidth && r.bottom - r.top == FHeight) return;
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
    UpdateAnchorRules();
}

TRect TWinControl::GetClientRect()
{
    // Before the window exists its frame is unknown, so the full size stands in for the client
    // area.
    if (!FHandle) return TControl::GetClientRect();
    RECT r;
    ::GetClientRect(FHandle, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

TPoint TWinControl::GetClientOrigin()
{
    // Makes the window if needed: the position on the screen is known only to the platform.
    POINT p{0, 0};
    ::ClientToScreen(Handle(), &p);
    return Point(p.x, p.y);
}

HDC TWinControl::GetDeviceContext(HWND& WindowHandle)
{
    WindowHandle = Handle();
    // Siblings are clipped but child windows are not, so drawing through this context can go over
    // them.
    HDC dc = GetDCEx(WindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) throw EOSError(u"Cannot get a device context");
    return dc;
}

// The list is reordered first, then the native window follows, so painting order and window order
// agree.
void TWinControl::SetZOrder(bool TopMost)
{
    TControl::SetZOrder(TopMost);
    if (FHandle)
        SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TWinControl::PlaceInZOrder()
{
    // A new child window starts at the bottom; it goes just below the nearest
    // windowed sibling above it in the list (or to the top). With no sibling
    // below it in the list holding a window, the bottom is its place already
    // (each move costs the window manager a round of position messages).
    if (!FParent || !FHandle) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (std::none_of(list.begin(), it, [](TControl* c) {
            return c->FIsWinControl && static_cast<TWinControl*>(c)->FHandle;
        }))
        return;
    HWND above = HWND_TOP;
    // Later in the list means higher, so the first window found from here on is the nearest one
    // above.
    for (++it; it != list.end(); ++it)
        if ((*it)->FIsWinControl && static_cast<TWinControl*>(*it)->FHandle) {
            above = static_cast<TWinControl*>(*it)->FHandle;
            break;
        }
    SetWindowPos(FHandle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params = TCreateParams{};
    // FText holds the text while there is no window; the new one starts with it.
    Params.Caption = FText;
    // WS_VISIBLE is missing on purpose: the window is made hidden, and CMShowingChanged shows it
    // once its children are ready.
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle & csAcceptsControls) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    if (!FEnabled) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Asking the parent for its handle makes its window if there is none yet.
    Params.WndParent = FParent ? FParent->Handle() : FParentWindow;
    // CS_DBLCLKS makes the platform report double clicks; WndProc turns them back into presses for
    // controls that do not want them.
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = DefWindowProcW;
    // The system's arrow is shared: loaded once, not at every window.
    static const HCURSOR Arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Params.WindowClass.hCursor = Arrow;
    // No class brush: the background is painted in WMEraseBkgnd with the control's own colour.
    Params.WindowClass.hbrBackground = nullptr;
    Params.WindowClass.hInstance = GetModuleHandleW(nullptr);
    Params.WinClassName = ClassName();
}

// Bases the class on a native one, looked up among the system's classes first and then among this
// module's. Its procedure stays in Params, from where CreateWnd takes it as the default handler.
void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName)
{
    WNDCLASSW wc = {};
    if (!GetClassInfoW(nullptr, ControlClassName, &wc) &&
        !GetClassInfoW(GetModuleHandleW(nullptr), ControlClassName, &wc))
        throw EOSError(u"Unknown window class " + FromWStr(ControlClassName));
    // Keep what the native class needs (its extra bytes, cursor, styles).
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.style &= ~CS_GLOBALCLASS;
    Params.WindowClass = wc;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    if (!params.WndParent && (params.Style & WS_CHILD))
        throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
    // Stored before the window is made, because its first messages already end in DefaultHandler
    // and need it.
    FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : DefWindowProcW;
    RegisterWindowClass(params);
    FControlState |= csCreating;
    CreationControl = this;
    {
        // Takes the mark back also when the creation fails before a first message, so the next
        // window made on this thread is not tied to this control.
        auto Restore = ScopeExit([&] {
            CreationControl = nullptr;
            FControlState &= ~csCreating;
        });
        CreateWindowHandle(params);
    }
    if (!FHandle) throw EOSError(u"Cannot create the window of " + ClassName());
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    // A child window gets an identifier of its own: the item messages of
    // owner-drawn lists name their sender only by it.
    static UINT NextChildId = 0x100;
    HMENU id = nullptr;
    if (Params.Style & WS_CHILD) {
        // For a child window the menu argument of CreateWindowExW is its identifier. Other windows
        // get none.
        id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(NextChildId));
        // The numbers run from 0x100 to 0xFFF0 and then start over, which keeps them within the 16
        // bits that WM_COMMAND has for an identifier.
        NextChildId = NextChildId >= 0xFFF0 ? 0x100 : NextChildId + 1;
    }
    FHandle = CreateWindowExW(Params.ExStyle, WStr(Params.WinClassName), WStr(Params.Caption), Params.Style, Params.X,
                              Params.Y, Params.Width, Params.Height, Params.WndParent, id,
                              Params.WindowClass.hInstance, Params.Param);
}

void TWinControl::CreateHandle()
{
    if (FHandle) return;
    CreateWnd();
    // After the styles every class computes: a form sets its own.
    if (FAcceptFiles) ::DragAcceptFiles(FHandle, TRUE);
    PlaceInZOrder();
    // Before the children are made, since they are laid out in the size the window really got.
    UpdateBounds();
    // A new native window draws in the system font until it is told otherwise.
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
    // Only visible children get a window now; a hidden one gets its own when it is shown or its
    // handle is asked for.
    CreateChildHandles(this);
}

bool TWinControl::GoUnseen()
{
    // Under a parent already unseen (going with its own children) nothing
    // shows: marking costs two trips to the window server for nothing.
    if (!FHandle || (FParent && FParent->FHandle && !(GetWindowLongPtrW(FParent->FHandle, GWL_STYLE) & WS_VISIBLE)))
        return false;
    const bool quiet = (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VISIBLE) &&
                       std::any_of(FControls.begin(), FControls.end(), [](TControl* c) {
                           return c->FIsWinControl && static_cast<TWinControl*>(c)->FHandle;
                       });
    // WM_SETREDRAW takes the visible style away without hiding the window on screen. It goes
    // straight to the default procedure, past the control's handlers. The result tells the caller
    // whether ShowAgain is due.
    if (quiet) DefWindowProcW(FHandle, WM_SETREDRAW, FALSE, 0);
    return quiet;
}

void TWinControl::ShowAgain()
{
    if (FHandle) DefWindowProcW(FHandle, WM_SETREDRAW, TRUE, 0);
}

void TWinControl::DestroyHandle()
{
    if (!FHandle) return;
    // The children's windows go unseen under this one, which goes right after
    // them: each hidden in a shown window would have it repaint under it. The
    // window is marked shown again before it goes, so that its own hide hands
    // the activation on as before.
    const bool quiet = GoUnseen();
    // Child by child, so that DestroyWnd saves the text of each. These controls may get windows
    // again later.
    for (TControl* c : FControls)
        if (c->FIsWinControl) static_cast<TWinControl*>(c)->DestroyHandle();
    if (quiet) ShowAgain();
    DestroyWnd();
    // The next window starts hidden, and UpdateShowing must see a difference to show it.
    FShowing = false;
}

namespace {

// Lists a window before the windows inside it. A child without a window is skipped together with
// its branch.
void CollectChildWindows(const TWinControl* Parent, std::vector<TWinControl*>& List)
{
    for (Integer i = 0; i < Parent->ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Parent->Controls(i)); c && c->HandleAllocated()) {
            List.push_back(c);
            CollectChildWindows(c, List);
        }
}

} // namespace

// For the destructor: one DestroyWindow takes the children's windows along, where DestroyHandle
// goes one by one. The texts are not saved, as the controls will not have a window again unless
// they are moved to another parent.
void TWinControl::DestroyWindowTree() noexcept
{
    if (!FHandle) return;
    try {
        std::vector<TWinControl*> tree;
        CollectChildWindows(this, tree);
        // Without children the usual road costs no more.
        if (tree.empty()) return;
        for (TWinControl* c : tree) {
            // Set before the first window goes, so a handler that asks for a handle during the
            // teardown does not make a new one.
            c->FWindowGone = true;
            FreeDeviceContexts(c->FHandle);
        }
        FWindowGone = true;
        FreeDeviceContexts(FHandle);
        DestroyWindowHandle();
        FShowing = false;
        // WM_NCDESTROY has let go of each window; one the platform placed
        // under another parent is still there and goes on its own.
        for (TWinControl* c : tree) {
            if (c->FHandle) c->DestroyWindowHandle();
            c->FShowing = false;
        }
    } catch (...) {
        // The destructor goes on: whatever window is left goes on its own.
    }
}

// Clears the mark for the whole branch, as DestroyWindowTree had set it on the windowed controls
// below too.
void TWinControl::WindowsMayComeBack()
{
    FWindowGone = false;
    for (TControl* c : FControls)
        if (c->FIsWinControl) static_cast<TWinControl*>(c)->WindowsMayComeBack();
}

void TWinControl::DestroyWnd()
{
    // Read while the window is there: the user's edits are in the native control, not in FText.
    FText = Text();
    FreeDeviceContexts(FHandle);
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle()
{
    HWND h = FHandle;
    // Tells WMWindowPosChanged not to read the bounds of a window that is going, so the fields
    // keep the size for the next window.
    FControlState |= csDestroyingHandle;
    DestroyWindow(h);
    FControlState &= ~csDestroyingHandle;
    // WM_NCDESTROY has let go of the window; make sure of it.
    if (FHandle == h) {
        ControlTable().Remove(h);
        FHandle = nullptr;
    }
}

// Without a window there is nothing to do: the next one is made with the new settings.
void TWinControl::RecreateWnd()
{
    if (FHandle) Perform(CM_RECREATEWND);
}

void TWinControl::CMRecreateWnd(TMessage&)
{
    // Asked before the window goes, as the focus is lost with it.
    bool wasFocused = Focused();
    DestroyHandle();
    // Makes the window again only if the control and its parents are showing; otherwise it waits
    // until it is needed.
    UpdateControlState();
    if (wasFocused && FHandle) ::SetFocus(FHandle);
}

// Brings the window in line with the visible state, but only when the chain above is showing and
// ends in a form or a foreign parent window. Otherwise the call that shows the parent reaches this
// control later.
void TWinControl::UpdateControlState()
{
    TWinControl* c = this;
    while (c->FParent) {
        c = c->FParent;
        if (!c->FShowing) return;
    }
    if (c->AsParentForm() || c->FParentWindow) UpdateShowing();
}

void TWinControl::UpdateShowing()
{
    bool show = FVisible;
    if (show) {
        if (!FHandle) CreateHandle();
        else CreateChildHandles(this);
        // The children are shown before the control itself, so the window appears complete. The
        // copy allows handlers to change the list.
        for (TControl* c : std::vector<TControl*>(FControls))
            if (c->FIsWinControl) static_cast<TWinControl*>(c)->UpdateShowing();
    }
    if (FHandle && FShowing != show) {
        // Set before the message, because CMShowingChanged reads it; put back if a handler throws,
        // so the next call tries again.
        FShowing = show;
        auto Undo = ScopeExit([&] { FShowing = !show; });
        Perform(CM_SHOWINGCHANGED);
        Undo.Dismiss();
    }
}

void TWinControl::CMShowingChanged(TMessage&)
{
    // A window that already shows as asked needs no move.
    if (((GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VISIBLE) != 0) == FShowing) return;
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::Invalidate()
{
    Perform(CM_INVALIDATE);
}

void TWinControl::CMInvalidate(TMessage&)
{
    if (FHandle) InvalidateRect(FHandle, nullptr, !(FControlStyle & csOpaque));
}

void TWinControl::Update()
{
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    // Without a window the base class answers the text messages from FText.
    if (!FHandle) {
        TControl::DefaultHandler(Message);
        return;
    }
    UINT msg = Message.Msg;
    // The reflected colour request: the native control draws with these colours. The brush
    // returned still belongs to FBrush.
    if (msg >= CN_CTLCOLORMSGBOX && msg <= CN_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
        SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
        Message.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
        return;
    }
    // The framework's own messages mean nothing to the platform.
    if ((msg >= CM_BASE && msg < CM_BASE + 0x400) || (msg >= CN_BASE && msg < CN_BASE + 0x400)) return;
    // Keeps FText in step; the message still goes on to the native control below.
    if (msg == WM_SETTEXT) {
        auto* text = reinterpret_cast<const Char*>(Message.LParam);
        FText = text ? String(text) : String();
    }
    // Kept in a local, because the end of the scope may delete this control.
    LRESULT result;
    {
        // The native procedure calls back into the program, which may free
        // this control: it waits until that procedure is done with the window.
        TMessageScope scope(this);
        result = CallWindowProcW(FDefWndProc, FHandle, msg, Message.WParam, Message.LParam);
    }
    // This control may be gone now (Message is the caller's).
    Message.Result = result;
}

void TWinControl::WndProc(TMessage& Message)
{
    // The wheel messages lie in the same range of numbers but carry screen coordinates and are
    // routed by their own handler.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
        Message.Msg != WM_MOUSEHWHEEL) {
        if (Message.Msg == WM_MOUSEMOVE && FHandle) {
            // The platform reports a leave once per request. WMMouseLeave clears the flag, and the
            // next move asks again.
            if (!FTrackingLeave) {
                TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, FHandle, 0};
                FTrackingLeave = TrackMouseEvent(&tme) != 0;
            }
            UpdateMouseControl(Point(Message.XPos(), Message.YPos()));
        }
        // A message taken by a windowless child stops here. The default procedure still sees it
        // when the child gave no result, but the control's native procedure does not.
        if (IsControlMouseMsg(Message)) {
            // The window may be gone if a handler took the control off its parent.
            if (Message.Result == 0 && FHandle) DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    TControl::WndProc(Message);
}

void TWinControl::UpdateMouseControl(const TPoint& Pos)
{
    RECT client;
    ::GetClientRect(FHandle, &client);
    TControl* target = nullptr;
    // With the mouse captured, moves arrive from outside the window too; the target then stays
    // null.
    if (Pos.X >= client.left && Pos.X < client.right && Pos.Y >= client.top && Pos.Y < client.bottom) {
        // Disabled controls count here, so the pointer can enter one, although IsControlMouseMsg
        // sends them no mouse messages.
        target = ControlAtPos(Pos, true);
        if (!target) target = this;
    }
    // Outside, the mouse target is dropped only if it was this window or a windowless child of it;
    // another window's target is not touched.
    if (target) ChangeMouseControl(target);
    else if (TheMouseControl == this ||
             (TheMouseControl && TheMouseControl->FParent == this && !TheMouseControl->FIsWinControl))
        ChangeMouseControl(nullptr);
}

bool TWinControl::IsControlMouseMsg(TWMMouse& Message)
{
    TControl* control = nullptr;
    TPoint p{Message.XPos(), Message.YPos()};
    // While this window holds the mouse the position does not matter: the captured windowless
    // child gets the message, or this control itself if there is none.
    if (FHandle && GetCapture() == FHandle) {
        if (TheCaptureControl && TheCaptureControl->FParent == this) control = TheCaptureControl;
    } else {
        control = ControlAtPos(p, false);
    }
    if (!control) return false;
    // The child gets the point in its own coordinates. For a child at (30, 10) and the pointer at
    // (25, 12) that is (-5, 2), which a captured child must be able to see.
    Message.Result =
        control->Perform(Message.Msg, Message.WParam, PointToLParam(p.X - control->FLeft, p.Y - control->FTop));
    return true;
}

// Adds the messages that need a window; the others go on to TControl::Dispatch. The CN_ cases are
// notifications about this control that its parent received and sent back through DoControlMsg.
void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND: WMEraseBkgnd(Message); return;
    case WM_PRINTCLIENT: WMPrintClient(Message); return;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); return;
    case WM_NCPAINT: WMNCPaint(Message); return;
    case WM_NCHITTEST: WMNCHitTest(Message); return;
    case WM_NCACTIVATE: WMNCActivate(Message); return;
    case WM_NCMOUSEMOVE: WMNCMouseMove(Message); return;
    case WM_NCMOUSELEAVE: WMNCMouseLeave(Message); return;
    case WM_NCLBUTTONDOWN: WMNCLButtonDown(Message); return;
    case WM_NCLBUTTONUP: WMNCLButtonUp(Message); return;
    case WM_NCLBUTTONDBLCLK: WMNCLButtonDblClk(Message); return;
    case WM_NCRBUTTONDOWN: WMNCRButtonDown(Message); return;
    case WM_NCRBUTTONUP: WMNCRButtonUp(Message); return;
    case WM_NCRBUTTONDBLCLK: WMNCRButtonDblClk(Message); return;
    case WM_NCMBUTTONDOWN: WMNCMButtonDown(Message); return;
    case WM_NCMBUTTONUP: WMNCMButtonUp(Message); return;
    case WM_NCMBUTTONDBLCLK: WMNCMButtonDblClk(Message); return;
    case WM_NCXBUTTONDOWN: WMNCXButtonDown(Message); return;
    case WM_NCXBUTTONUP: WMNCXButtonUp(Message); return;
    case WM_NCXBUTTONDBLCLK: WMNCXButtonDblClk(Message); return;
    case WM_SYSCOMMAND: WMSysCommand(Message); return;
    case WM_WINDOWPOSCHANGING:
        // A drop-down or menu going out of sight leaves its place to the
        // windows under it, which the display shows late: a reader of the
        // screen that its command starts waits for it, by the pixels it showed.
        if (const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
            Pos && (Pos->flags & SWP_HIDEWINDOW) && FHandle && dynamic_cast<const TCommandPopup*>(this))
            NoteWindowHiding(FHandle);
        WMWindowPosChanging(Message);
        return;
    case WM_GETDLGCODE: WMGetDlgCode(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case WM_HSCROLL: WMHScroll(Message); return;
    case WM_VSCROLL: WMVScroll(Message); return;
    case WM_DESTROY: WMDestroy(Message); return;
    case WM_MOUSEACTIVATE: WMMouseActivate(Message); return;
    case WM_DROPFILES: {
        // Released here, once, whatever the handlers do with the control.
        auto Release = ScopeExit([&] { DragFinish(reinterpret_cast<HDROP>(Message.WParam)); });
        WMDropFiles(Message);
        return;
    }
    case CM_TABSTOPCHANGED: CMTabStopChanged(Message); return;
    case WM_SIZE: WMSize(Message); return;
    case WM_MOVE: WMMove(Message); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); return;
    case WM_SETCURSOR: WMSetCursor(Message); return;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); return;
    case WM_MOUSELEAVE: WMMouseLeave(Message); return;
    case WM_CAPTURECHANGED: WMCaptureChanged(Message); return;
    case WM_KEYDOWN: WMKeyDown(Message); return;
    case WM_KEYUP: WMKeyUp(Message); return;
    case WM_CHAR: WMChar(Message); return;
    case WM_SYSKEYDOWN: WMSysKeyDown(Message); return;
    case WM_SYSKEYUP: WMSysKeyUp(Message); return;
    case WM_SYSCHAR: WMSysChar(Message); return;
    case WM_COMMAND: WMCommand(Message); return;
    case WM_NOTIFY: WMNotify(Message); return;
    case WM_DRAWITEM: WMDrawItem(Message); return;
    case WM_MEASUREITEM: WMMeasureItem(Message); return;
    case WM_DELETEITEM: WMDeleteItem(Message); return;
    case WM_COMPAREITEM: WMCompareItem(Message); return;
    case WM_CHARTOITEM: WMCharToItem(Message); return;
    case WM_VKEYTOITEM: WMVKeyToItem(Message); return;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: WMCtlColor(Message); return;
    case CN_COMMAND: CNCommand(Message); return;
    case CN_NOTIFY: CNNotify(Message); return;
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_MEASUREITEM: CNMeasureItem(Message); return;
    case CN_CTLCOLOREDIT: CNCtlColorEdit(Message); return;
    case CN_CTLCOLORSTATIC: CNCtlColorStatic(Message); return;
    case CN_CTLCOLORLISTBOX: CNCtlColorListBox(Message); return;
    case CN_CTLCOLORBTN: CNCtlColorBtn(Message); return;
    case CN_HSCROLL: CNHScroll(Message); return;
    case CN_VSCROLL: CNVScroll(Message); return;
    case CN_KEYDOWN: CNKeyDown(Message); return;
    case CN_KEYUP: CNKeyUp(Message); return;
    case CN_CHAR: CNChar(Message); return;
    case CN_SYSKEYDOWN: CNSysKeyDown(Message); return;
    case CN_SYSCHAR: CNSysChar(Message); return;
    case CM_ENTER: CMEnter(Message); return;
    case CM_EXIT: CMExit(Message); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); return;
    case CM_RECREATEWND: CMRecreateWnd(Message); return;
    }
    TControl::Dispatch(Message);
}

void TWinControl::WMPaint(TWMPaint& Message)
{
    // A native control with nothing painted on it paints itself.
    if (!(FControlState & csCustomPaint) && FControls.empty()) {
        DefaultHandler(Message);
        return;
    }
    // A context handed in means painting into somebody else's surface, so the window's own paint
    // cycle is not started.
    if (Message.WParam) {
        PaintHandler(Message);
        return;
    }
    // Opens the window's paint cycle; the update region must be validated this way, or the
    // platform sends WM_PAINT again and again.
    TPaintDC dc(FHandle);
    if (FDoubleBuffered) {
        PaintBuffered(dc);
        return;
    }
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc.Handle()), 0, 0};
    PaintHandler(paint);
}

void TWinControl::PaintBuffered(HDC DC)
{
    RECT client;
    ::GetClientRect(FHandle, &client);
    Integer w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return;
    // One bitmap for the control's life, grown when the control outgrows it.
    if (!FPaintBuffer.Handle() || FPaintBufferSize.cx < w || FPaintBufferSize.cy < h) {
        // Grows in each direction and never shrinks: a buffer of 100 by 80 becomes 120 by 80 for a
        // control of 120 by 60.
        FPaintBuffer = TCompatibleBitmap(DC, std::max(w, FPaintBufferSize.cx), std::max(h, FPaintBufferSize.cy));
        FPaintBufferSize = TSize{std::max(w, FPaintBufferSize.cx), std::max(h, FPaintBufferSize.cy)};
    }
    TMemoryDC memory(DC);
    TSelectedObject buffer(memory, FPaintBuffer);
    // The buffer is painted whole: what the screen clips away costs a copy only.
    HDC mem = memory.Handle();
    // The same context in both parameters tells WMEraseBkgnd that this is the buffer and must
    // really be erased.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(mem), 0, 0};
    PaintHandler(paint);
    BitBlt(DC, 0, 0, w, h, mem, 0, 0, SRCCOPY);
}

void TWinControl::ScrollBy(Integer DeltaX, Integer DeltaY)
{
    if (DeltaX == 0 && DeltaY == 0) return;
    // The picture moves with the children; what comes into view is painted.
    // Child windows are moved one by one below, so their fields follow.
    if (FHandle) ScrollWindowEx(FHandle, DeltaX, DeltaY, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    for (TControl* c : std::vector<TControl*>(FControls)) {
        if (c->FIsWinControl && static_cast<TWinControl*>(c)->FHandle) {
            // WM_WINDOWPOSCHANGED reads the new place into the fields.
            SetWindowPos(static_cast<TWinControl*>(c)->FHandle, nullptr, c->FLeft + DeltaX, c->FTop + DeltaY, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // Moved in the fields alone, without a repaint: ScrollWindowEx has already shifted the
            // picture on the parent's window.
            c->FLeft += DeltaX;
            c->FTop += DeltaY;
            // The scrolled place becomes the anchor reference; otherwise the next layout would
            // move the control back.
            c->UpdateAnchorRules();
        }
    }
}

void TWinControl::SetDoubleBuffered(bool Value)
{
    if (FDoubleBuffered == Value) return;
    FDoubleBuffered = Value;
    // Switching it off frees the bitmap; after switching it on, the first paint makes one.
    if (!Value) {
        FPaintBuffer.Reset();
        FPaintBufferSize = TSize{0, 0};
    }
}

// Message carries the context to paint into. The window's own picture comes first, then the
// windowless children from the bottom up.
void TWinControl::PaintHandler(TWMPaint& Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    bool windowless = std::any_of(FControls.begin(), FControls.end(),
                                  [](TControl* c) { return !c->FIsWinControl && c->FVisible; });
    if (!windowless) {
        PaintWindow(dc);
        return;
    }
    // Opaque windowless children cover their area: it is left out of the window's own paint.
    {
        // The excluded areas apply to the window's own paint. The clip is restored at the end of
        // the block, before the children themselves are painted.
        TSavedDC saved(dc);
        int clip = SIMPLEREGION;
        for (TControl* c : FControls) {
            if (c->FIsWinControl || !c->FVisible || !(c->FControlStyle & csOpaque)) continue;
            clip = ExcludeClipRect(dc, c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight);
            // Nothing is left to paint for the window itself, so its own paint is skipped.
            if (clip == NULLREGION) break;
        }
        if (clip != NULLREGION) PaintWindow(dc);
    }
    PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC DC)
{
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    // Calls the handler directly: Perform would lead back to WMPaint and from there to this method
    // again.
    DefaultHandler(m);
}

// First names the child to start with; null, or one not in the list, means the whole list. The
// context is moved and clipped for each child and restored after it, so a child draws from (0, 0).
void TWinControl::PaintControls(HDC DC, TControl* First)
{
    std::vector<TControl*> list = FControls;
    auto it = list.begin();
    if (First) {
        it = std::find(list.begin(), list.end(), First);
        if (it == list.end()) it = list.begin();
    }
    for (; it != list.end(); ++it) {
        TControl* c = *it;
        if (c->FIsWinControl || !c->FVisible || c->FWidth <= 0 || c->FHeight <= 0) continue;
        RECT r{c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight};
        if (!RectVisible(DC, &r)) continue;
        TSavedDC saved(DC);
        MoveWindowOrg(DC, c->FLeft, c->FTop);
        IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

void TWinControl::WMEraseBkgnd(TMessage& Message)
{
    // Double buffered: the erase happens in the buffer (wParam == lParam there).
    if (FDoubleBuffered && Message.WParam != static_cast<WPARAM>(Message.LParam)) {
        // Reports the background as erased without touching the screen, which would flicker; the
        // buffer brings it along.
        Message.Result = 1;
        return;
    }
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if ((FControlStyle & csParentBackground) && FParent && FParent->FHandle) {
        PaintParentBackground(dc);
        Message.Result = 1;
        return;
    }
    RECT r;
    ::GetClientRect(FHandle, &r);
    FillRect(dc, &r, FBrush->Handle());
    Message.Result = 1;
}

void TWinControl::PaintParentBackground(HDC DC)
{
    // The parent erases and paints its client area into DC, moved so that
    // this control's place lands at DC's origin.
    POINT origin{0, 0};
    MapWindowPoints(FHandle, FParent->FHandle, &origin, 1);
    TSavedDC saved(DC);
    RECT r;
    ::GetClientRect(FHandle, &r);
    // Clipped before the origin moves, while the coordinates are still this control's own, so the
    // parent cannot paint outside it.
    IntersectClipRect(DC, r.left, r.top, r.right, r.bottom);
    // For a control at (30, 10) in its parent, the parent's point (30, 10) now lands on (0, 0) of
    // DC.
    MoveWindowOrg(DC, -origin.x, -origin.y);
    FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    // PRF_CLIENT alone, without the erase flag: the background has been erased by the line before.
    FParent->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
}

// The fields take the new size before the native procedure runs; the children are laid out after
// it, and OnResize comes last, when they have their places.
void TWinControl::WMSize(TMessage& Message)
{
    UpdateBounds();
    DefaultHandler(Message);
    Realign();
    if (!(ComponentState() & csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& Message)
{
    DefaultHandler(Message);
    UpdateBounds();
}

void TWinControl::WMWindowPosChanged(TMessage& Message)
{
    // The bounds first, so that WM_SIZE sees them.
    if (!(FControlState & csDestroyingHandle)) UpdateBounds();
    DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TMessage& Message)
{
    // Concerns this window's client area; over the frame or a child window the platform chooses
    // the cursor.
    if (reinterpret_cast<HWND>(Message.WParam) == FHandle && LOWORD(Message.LParam) == HTCLIENT) {
        TCursor cursor = ScreenCursor();
        if (cursor == crDefault) {
            POINT p;
            GetCursorPos(&p);
            ::ScreenToClient(FHandle, &p);
            // A windowless child that holds the mouse decides the cursor even when the pointer has
            // left it.
            TControl* c = (TheCaptureControl && TheCaptureControl->FParent == this)
                              ? TheCaptureControl
                              : ControlAtPos(Point(p.x, p.y), false);
            cursor = (c ? c : this)->Cursor();
        }
        if (cursor != crDefault) {
            ::SetCursor(ApplicationCursorHandle(cursor));
            // Tells the platform that the cursor is set. With crDefault the native procedure below
            // sets the one of its class.
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMMouseWheel(TMessage& Message)
{
    // The wheel goes to the control under the pointer (this one when the
    // pointer is outside the program's windows), then up its parents.
    if (RoutingWheel) {
        // The default procedure hands an unused wheel message on to the parent window. While one
        // is being routed, it must not start a second round.
        DefaultHandler(Message);
        return;
    }
    TFlagScope routing(RoutingWheel);
    TPoint p{static_cast<SmallInt>(LOWORD(Message.LParam)), static_cast<SmallInt>(HIWORD(Message.LParam))};
    TControl* target = FindControlAtPos(p);
    if (!target) target = this;
    // Both are messages of the target: a handler may free it meanwhile.
    TMessageScope scope(target);
    Message.Result = target->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    // Nobody answered: the target's native procedure may scroll by itself, unless a handler has
    // freed the target.
    if (Message.Result == 0 && target->FIsWinControl && !target->FFreePending)
        static_cast<TWinControl*>(target)->DefaultHandler(Message);
}

void TWinControl::WMMouseLeave(TMessage& Message)
{
    // The request made in WndProc is used up with this message.
    FTrackingLeave = false;
    if (TheMouseControl == this ||
        (TheMouseControl && TheMouseControl->FParent == this && !TheMouseControl->FIsWinControl))
        ChangeMouseControl(nullptr);
    DefaultHandler(Message);
}

void TWinControl::WMCaptureChanged(TMessage& Message)
{
    // lParam names the window that gets the mouse. If it is this one, the windowless child keeps
    // its capture.
    if (TheCaptureControl && TheCaptureControl->FParent == this && reinterpret_cast<HWND>(Message.LParam) != FHandle)
        TheCaptureControl = nullptr;
    DefaultHandler(Message);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

// True means the key is used up. A form that wants to see keys first is asked before the control.
bool TWinControl::DoKeyDown(TWMKey& Message)
{
    if (TWinControl* form = KeyPreviewForm(); form && form->DoKeyDown(Message)) return true;
    if (FControlStyle & csNoStdEvents) return false;
    Word key = Message.CharCode();
    KeyDown(key, KeyDataToShiftState(Message.KeyData()));
    // The handler may change the key: another code goes on to the native procedure, and 0 means
    // that it was taken.
    Message.SetCharCode(key);
    return key == 0;
}

bool TWinControl::DoKeyUp(TWMKey& Message)
{
    if (TWinControl* form = KeyPreviewForm(); form && form->DoKeyUp(Message)) return true;
    if (FControlStyle & csNoStdEvents) return false;
    Word key = Message.CharCode();
    KeyUp(key, KeyDataToShiftState(Message.KeyData()));
    Message.SetCharCode(key);
    return key == 0;
}

bool TWinControl::DoKeyPress(TWMKey& Message)
{
    if (TWinControl* form = KeyPreviewForm(); form && form->DoKeyPress(Message)) return true;
    if (FControlStyle & csNoStdEvents) return false;
    Char key = static_cast<Char>(Message.CharCode());
    KeyPress(key);
    Message.SetCharCode(key);
    return key == 0;
}

// Gives null for the form itself, which ends the recursion of DoKeyDown and its relatives after
// one step.
TWinControl* TWinControl::KeyPreviewForm()
{
    TParentFormHost* form = ParentFormOf(this);
    return form && form->FormControl() != this && form->KeyPreview() ? form->FormControl() : nullptr;
}

namespace {

// The keyboard's request for a context menu: the menu key's release, or
// Shift+F10. The control answers it as a WM_CONTEXTMENU with lParam -1 (so
// a menu opens where the keyboard's work is), the same on every platform
// version, instead of leaving it to the default procedure.
bool AsksContextMenu(const TWMKey& Message, bool Release)
{
    if (Message.CharCode() == VK_APPS) return Release;
    return !Release && Message.CharCode() == VK_F10 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0 &&
           GetKeyState(VK_MENU) >= 0;
}

}  // namespace

bool TWinControl::ContextMenuKey(TWMKey& Message, bool Release)
{
    // The menu key's press waits for its release.
    if (Message.CharCode() == VK_APPS && !Release) return true;
    if (!AsksContextMenu(Message, Release)) return false;
    // Names its own window in wParam, so WMContextMenu does not take the request for one sent up
    // by a child.
    if (HandleAllocated()) Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Handle()), -1);
    return true;
}

void TWinControl::WMKeyDown(TWMKey& Message)
{
    if (!DoKeyDown(Message) && !ContextMenuKey(Message, false)) DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TWMKey& Message)
{
    if (!DoKeyUp(Message) && !ContextMenuKey(Message, true)) DefaultHandler(Message);
}

void TWinControl::WMChar(TWMKey& Message)
{
    if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TWMKey& Message)
{
    // F10 arrives as a system key, so Shift+F10 is noticed here and not in WMKeyDown.
    if (!DoKeyDown(Message) && !ContextMenuKey(Message, false)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyUp(TWMKey& Message)
{
    if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysChar(TWMKey& Message)
{
    DefaultHandler(Message);
}

bool TWinControl::IsMenuKey(TWMKey& Message)
{
    // The short cuts of the popup menus of the control and its parents, then the form's.
    for (TControl* Control = this; Control; Control = Control->Parent())
        if (Control->PopupMenu() && ThePopupMenus->IsShortCut(Control->PopupMenu(), Message)) return true;
    TParentFormHost* form = ParentFormOf(this);
    return form && form->IsShortCut(Message);
}

void TWinControl::CNKeyDown(TWMKey& Message)
{
    // Stands for taken. The early returns below keep it, and the last line takes it back when
    // nobody wanted the key.
    Message.Result = 1;
    if (IsMenuKey(Message)) return;
    // The dialog code with which a control claims this key for itself. Keys without one are not
    // offered to the form.
    UINT mask = 0;
    switch (Message.CharCode()) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    }
    // The form gets the key only if the control claims it neither by CM_WANTSPECIALKEY nor by its
    // dialog code. So Tab stays with a control that answers DLGC_WANTTAB and goes to the form
    // otherwise.
    if (mask && Perform(CM_WANTSPECIALKEY, Message.CharCode(), Message.LParam) == 0 &&
        (Perform(WM_GETDLGCODE) & mask) == 0) {
        TParentFormHost* form = ParentFormOf(this);
        if (form && form->FormControl()->Perform(CM_DIALOGKEY, Message.CharCode(), Message.LParam) != 0) return;
    }
    Message.Result = 0;
}

void TWinControl::CNCommand(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNNotify(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNDrawItem(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNMeasureItem(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNCtlColorEdit(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNCtlColorStatic(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNCtlColorListBox(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNCtlColorBtn(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::CNKeyUp(TWMKey& Message)
{
    Message.Result = 0;
}

void TWinControl::CNChar(TWMKey& Message)
{
    Message.Result = 1;
    // A control that wants characters, such as an edit field, keeps them; otherwise the form may
    // use them as a dialog character.
    if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0) {
        TParentFormHost* form = ParentFormOf(this);
        if (form && form->FormControl()->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.LParam) != 0) return;
    }
    Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TWMKey& Message)
{
    Message.Result = 1;
    if (IsMenuKey(Message)) return;
    Message.Result = 0;
}

void TWinControl::CNSysChar(TWMKey& Message)
{
    Message.Result = 0;
    // Alt+Space is left to the platform, which opens the window's system menu with it.
    if (Message.CharCode() == VK_SPACE) return;
    TParentFormHost* form = ParentFormOf(this);
    if (form) Message.Result = form->FormControl()->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.LParam);
}

// Passes the key down through the children until one takes it. CM_DIALOGCHAR and CM_FOCUSCHANGED
// travel the same way.
void TWinControl::CMDialogKey(TMessage& Message)
{
    Broadcast(Message);
}

void TWinControl::CMDialogChar(TMessage& Message)
{
    Broadcast(Message);
}

void TWinControl::CMFocusChanged(TMessage& Message)
{
    Broadcast(Message);
}

void TWinControl::CMEnter(TMessage&)
{
    DoEnter();
}

void TWinControl::CMExit(TMessage&)
{
    DoExit();
}

void TWinControl::DoEnter()
{
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit) OnExit(this);
}

// The platform tells the parent about events of a child. This sends such a message back to the
// child, with CN_BASE added to its number, so WM_COMMAND arrives as CN_COMMAND. False leaves it to
// the caller: the window has no control here, or it is this one.
bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message)
{
    TWinControl* control = FindControl(ControlHandle);
    if (!control || control == this) return false;
    Message.Result = control->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
    return true;
}

void TWinControl::WMCommand(TMessage& Message)
{
    // lParam is 0 when the command comes from a menu or an accelerator, not from a control.
    if (Message.LParam == 0 || !DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage& Message)
{
    auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
    if (!hdr || !DoControlMsg(hdr->hwndFrom, Message)) DefaultHandler(Message);
}

void TWinControl::WMDrawItem(TMessage& Message)
{
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    // For a menu item hwndItem holds a menu and not a window, so it is not looked up.
    if (!item || item->CtlType == ODT_MENU || !DoControlMsg(item->hwndItem, Message)) DefaultHandler(Message);
}

// Searches the direct children that have a window, by the identifier CreateWindowHandle gave them.
// WM_MEASUREITEM needs it, as it names the sender by nothing else.
TWinControl* TWinControl::FindChildControlById(UINT Id) const
{
    for (TControl* c : FControls) {
        if (!c->FIsWinControl) continue;
        auto* w = static_cast<TWinControl*>(c);
        if (w->FHandle && static_cast<UINT>(GetWindowLongPtrW(w->FHandle, GWLP_ID)) == Id) return w;
    }
    return nullptr;
}

void TWinControl::WMMeasureItem(TMessage& Message)
{
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    // The child has its window from its first message on, so an owner-drawn
    // list asking while its window is being made is found too.
    TWinControl* control = item && item->CtlType != ODT_MENU ? FindChildControlById(item->CtlID) : nullptr;
    if (control) Message.Result = control->Perform(CN_MEASUREITEM, Message.WParam, Message.LParam);
    else DefaultHandler(Message);
}

void TWinControl::WMDeleteItem(TMessage& Message)
{
    auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
    if (!item || !DoControlMsg(item->hwndItem, Message)) DefaultHandler(Message);
}

void TWinControl::WMCompareItem(TMessage& Message)
{
    auto* item = reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam);
    if (!item || !DoControlMsg(item->hwndItem, Message)) DefaultHandler(Message);
}

void TWinControl::WMCharToItem(TMessage& Message)
{
    if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMVKeyToItem(TMessage& Message)
{
    if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMCtlColor(TMessage& Message)
{
    if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::CNHScroll(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNVScroll(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMHScroll(TMessage& Message)
{
    // lParam is 0 for the window's own scroll bar; otherwise it names the scroll bar control.
    if (Message.LParam == 0 || !DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMVScroll(TMessage& Message)
{
    if (Message.LParam == 0 || !DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMSetFocus(TMessage& Message)
{
    TParentFormHost* form = ParentFormOf(this);
    // When the form does not go along, the native procedure is not told of the focus.
    if (form && !form->SetFocusedControl(this)) return;
    DefaultHandler(Message);
}

void TWinControl::WMKillFocus(TMessage& Message)
{
    if (FControlState & csFocusing) return;
    DefaultHandler(Message);
}

void TWinControl::WMPrintClient(TMessage& Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc || !(Message.LParam & PRF_CLIENT)) {
        DefaultHandler(Message);
        return;
    }
    // The context in both parameters makes the erase happen even when the control is double
    // buffered.
    if (Message.LParam & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, Message.WParam, Message.WParam);
    // A paint into the context handed in: the buffer is not needed.
    TMessage paint{WM_PAINT, Message.WParam, 0, 0};
    WMPaint(paint);
    Message.Result = 0;
}

// The frame and the rest are the platform's unless a control says otherwise.
void TWinControl::WMNCCalcSize(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMNCPaint(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMNCHitTest(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMNCActivate(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMNCMouseMove(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCMouseLeave(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMNCLButtonDown(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCLButtonUp(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCLButtonDblClk(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCRButtonDown(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCRButtonUp(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCRButtonDblClk(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCMButtonDown(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCMButtonUp(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCMButtonDblClk(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCXButtonDown(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCXButtonUp(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMNCXButtonDblClk(TWMMouse& Message) { DefaultHandler(Message); }
void TWinControl::WMSysCommand(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMWindowPosChanging(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMGetDlgCode(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMDestroy(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMMouseActivate(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CMTabStopChanged(TMessage&) {}

void TWinControl::CMEnabledChanged(TMessage& Message)
{
    // The focus goes first, since a disabled window can no longer use the keyboard.
    if (!FEnabled && FParent) RemoveFocus(false);
    if (FHandle) EnableWindow(FHandle, FEnabled);
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage&)
{
    if (!FVisible && FParent) RemoveFocus(false);
    // A control somewhere inside this one may be under the pointer; it disappears too and must get
    // its leave message.
    if (!FVisible && TheMouseControl && ContainsControl(TheMouseControl)) ChangeMouseControl(nullptr);
    UpdateControlState();
}

void TWinControl::CMColorChanged(TMessage& Message)
{
    // Brush first, then the children that follow this colour, then the repaint, which uses both.
    FBrush->SetColor(Color());
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(Message);
}

void TWinControl::CMShowHintChanged(TMessage&)
{
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message)
{
    // Sent without asking for a redraw; the base call at the end invalidates the control anyway.
    if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    NotifyControls(CM_PARENTFONTCHANGED);
    TControl::CMFontChanged(Message);
}

// The control and its parents up to the form must be visible and enabled. The form itself is not
// tested, and without a form the answer is no.
bool TWinControl::CanFocus()
{
    TParentFormHost* form = ParentFormOf(this);
    if (!form) return false;
    for (TWinControl* c = this; c && c != form->FormControl(); c = c->FParent)
        if (!c->FVisible || !c->FEnabled) return false;
    return true;
}

bool TWinControl::Focused() const
{
    return FHandle && GetFocus() == FHandle;
}

// The form decides about the focus and keeps track of it. Without one, the window takes it
// directly if it sits in a foreign parent window.
void TWinControl::SetFocus()
{
    TParentFormHost* form = ParentFormOf(this);
    if (form) form->FocusControl(this);
    else if (FParentWindow && FHandle) ::SetFocus(FHandle);
    else throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
}

// Removing is true when the control leaves its parent or is destroyed, and false when it is just
// hidden or disabled.
void TWinControl::RemoveFocus(bool Removing)
{
    TParentFormHost* form = ParentFormOf(this);
    if (form) form->DefocusControl(this, Removing);
}

void TWinControl::SetTabStop(bool Value)
{
    if (FTabStop == Value) return;
    FTabStop = Value;
    if (FHandle) {
        // Changes the style of the live window, which need not be made anew.
        LONG_PTR style = GetWindowLongPtrW(FHandle, GWL_STYLE);
        SetWindowLongPtrW(FHandle, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
    Perform(CM_TABSTOPCHANGED);
}

Integer TWinControl::TabOrder() const
{
    if (!FParent) return -1;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

// Taken out first, so the positions count the others: the first of three controls moved to 1 ends
// up second. A value that is negative or too large means the end.
void TWinControl::SetTabOrder(Integer Value)
{
    if (!FParent) return;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    Integer count = static_cast<Integer>(list.size());
    if (Value < 0 || Value > count) Value = count;
    list.insert(list.begin() + Value, this);
}

// A control comes before the ones inside it, so the list follows the tab order through the nested
// levels.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List)
{
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    Integer count = static_cast<Integer>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    // Without a current control the search starts at one end.
    Integer start = found != list.end() ? static_cast<Integer>(found - list.begin()) : (GoForward ? count - 1 : 0);
    // The loop steps before it looks. With 4 controls and no current one, going forward starts at
    // 3 and looks at 0 first; going backward starts at 0 and looks at 3 first.
    Integer i = start;
    do {
        // Adding count before the remainder keeps the step back from 0 positive, so it wraps to
        // the last one.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[i];
        if (c != CurControl && (!CheckTabStop || c->TabStopNow()) && (!CheckParent || c->FParent == this) &&
            c->CanFocus())
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // When tab stops count, the search covers the nested controls too; otherwise it stays among
    // the direct children.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next) next->SetFocus();
}

// ---------------------------------------------------------------------------
// TGraphicControl, TCustomControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner)
{
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl()
{
    // Gives back a context still held while the control and its parent can be reached.
    FCanvas->SetControl(nullptr);
}

void TGraphicControl::WMPaint(TWMPaint& Message)
{
    // Without a context from the parent there is nothing to paint into.
    if (!Message.WParam || FWidth <= 0 || FHeight <= 0) return;
    // Lends the parent's context to the canvas for the length of Paint; the origin is already at
    // this control's corner.
    TCanvasPaintScope scope(FCanvas.get(), reinterpret_cast<HDC>(Message.WParam));
    Paint();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner)
{
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl()
{
    FCanvas->SetControl(nullptr);
}

// Replaces the native paint by the control's own. The background was erased earlier by
// WM_ERASEBKGND.
void TCustomControl::PaintWindow(HDC DC)
{
    TCanvasPaintScope scope(FCanvas.get(), DC);
    Paint();
}

void TCustomControl::WMPaint(TWMPaint& Message)
{
    // Makes TWinControl::WMPaint take the full road to PaintWindow even without children, instead
    // of leaving the paint to the native procedure.
    FControlState |= csCustomPaint;
    auto Restore = ScopeExit([&] { FControlState &= ~csCustomPaint; });
    TWinControl::WMPaint(Message);
}

// ---------------------------------------------------------------------------
// TMouse

TPoint TMouse::CursorPos() const
{
    POINT p{0, 0};
    GetCursorPos(&p);
    return Point(p.x, p.y);
}

void TMouse::SetCursorPos(const TPoint& Value)
{
    ::SetCursorPos(Value.X, Value.Y);
}

// Works on the native capture alone: no windowless control is recorded as the holder. Null
// releases the mouse.
void TMouse::SetCapture(HWND Value)
{
    if (Value) ::SetCapture(Value);
    else ReleaseCapture();
}

TMouse* MouseInstance()
{
    static TMouse* mouse = new TMouse;  // lives as long as the program
    return mouse;
}
