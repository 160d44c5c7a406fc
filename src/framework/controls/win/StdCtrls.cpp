/*
 * Wraps the platform's edit, list box, combo box, button, group box and scroll bar windows as
 * framework controls, and draws labels itself. Property values stay in fields so that a window can
 * be made, destroyed and made again: CreateParams turns them into style bits, CreateWnd sends the
 * rest as messages, and DestroyWnd reads back what the user changed. Setters send a message where
 * the platform has one, and go through SetRecreating or RecreateWnd where the value is a creation
 * style. Platform notifications come back through the CN handlers, which call the overridable
 * event methods.
 */
#include "framework/controls/win/StdCtrls.h"

#include <algorithm>

#include "framework/controls/RadioGroups.h"
#include "framework/controls/win/Forms.h"
#include "framework/runtime/ComponentLinks.h"
#include "framework/runtime/SysUtils.h"

#include <commctrl.h>

// The static's initializer runs on the first call alone, so CreateNative can call this before each
// window without registering the classes again.
void InitStdControls()
{
    static const bool Started = [] {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)Started;
}

namespace {

// Converts in place through a buffer of one character; the counted form of the call needs no
// terminator.
Char UpperChar(Char C)
{
    wchar_t c = static_cast<wchar_t>(C);
    CharUpperBuffW(&c, 1);
    return static_cast<Char>(c);
}

// Works on a copy and returns it; an empty string leaves early, so the platform is not handed a
// zero-length buffer. The cast holds because wchar_t is 16 bits wide on Windows, like Char.
String CaseOf(const String& S, TEditCharCase Case)
{
    if (Case == ecNormal || S.empty()) return S;
    String r = S;
    auto* p = reinterpret_cast<wchar_t*>(r.data());
    if (Case == ecUpperCase) CharUpperBuffW(p, static_cast<DWORD>(r.size()));
    else CharLowerBuffW(p, static_cast<DWORD>(r.size()));
    return r;
}

// The right and bottom edges are outside, so a point on the border between two neighbouring items
// belongs to one of them, and an empty rectangle holds no point.
bool Inside(const TRect& R, const TPoint& P)
{
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// Marked noreturn so that callers can use it as a guard and carry on below with a valid index.
[[noreturn]] void ListIndexError(Integer Index)
{
    throw EListError(Format(u"List index out of bounds (%d)", {Index}));
}

} // namespace

// The first single ampersand decides, compared without case. A doubled one stands for a literal
// ampersand and is skipped as a pair: in "A&&B&c" the pair at 1 is passed over and the one at 4
// gives C.
bool IsAccel(Char Key, const String& Text)
{
    // Comparing i + 1 with the size keeps an empty text from wrapping below zero, and leaves an
    // ampersand at the very end without meaning.
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != u'&') continue;
        if (Text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return UpperChar(Text[i + 1]) == UpperChar(Key);
    }
    return false;
}

// ---------------------------------------------------------------------------
// TNativeControl

TNativeControl::TNativeControl(TComponent* AOwner) : TWinControl(AOwner)
{
    // The platform's control tracks the mouse and reports its own clicks.
    FControlStyle = csSetCaption | csDoubleClicks;
}

// The common control classes have to be registered before CreateSubClass refers to one by name,
// hence the order.
void TNativeControl::CreateNative(TCreateParams& Params, const wchar_t* ControlClassName)
{
    InitStdControls();
    CreateSubClass(Params, ControlClassName);
}

// ---------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TNativeControl(AOwner)
{
    // Added to the set the base constructor assigned as a whole; a plain assignment here would
    // lose csSetCaption and csDoubleClicks.
    FControlStyle |= csClickEvents;
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TNativeControl::CreateParams(Params);
    CreateNative(Params, L"EDIT");
    // Both tables are indexed by the enum's number, so their order has to follow the declarations
    // of TAlignment and TEditCharCase.
    static const DWORD Alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    static const DWORD Cases[] = {0, ES_UPPERCASE, ES_LOWERCASE};
    Params.Style |= ES_AUTOHSCROLL | Alignments[FAlignment] | Cases[FCharCase];
    if (FBorderStyle != bsNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
    if (FReadOnly) Params.Style |= ES_READONLY;
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FPasswordChar) Params.Style |= ES_PASSWORD;
}

// FCreating covers the whole set-up, because putting the text into a new window may send
// EN_CHANGE, which CNCommand would otherwise pass on as an edit by the user. ScopeExit lowers the
// flag even when creation throws.
void TCustomEdit::CreateWnd()
{
    FCreating = true;
    auto Restore = ScopeExit([&] { FCreating = false; });
    TNativeControl::CreateWnd();
    // A limit of zero asks the platform for its largest one, so FMaxLength 0 means no limit of the
    // control's own.
    SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    // Gives the new window the flag DestroyWnd saved from the old one, after the text is in place,
    // since setting the text resets it.
    SendMessageW(FHandle, EM_SETMODIFY, FModified, 0);
    if (FPasswordChar) SendMessageW(FHandle, EM_SETPASSWORDCHAR, FPasswordChar, 0);
}

// The flag lives in the window while there is one, so it is read before the base class destroys
// it; CreateWnd puts it back.
void TCustomEdit::DestroyWnd()
{
    FModified = Modified();
    TNativeControl::DestroyWnd();
}

void TCustomEdit::SetMaxLength(Integer Value)
{
    FMaxLength = std::max(Value, 0);
    if (FHandle) SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

// The style bit affects what is typed from now on, so the text already there is converted
// separately. Going back to ecNormal does not bring the old letters back: "Ab" made "AB" stays
// "AB".
void TCustomEdit::SetCharCase(TEditCharCase Value)
{
    if (FCharCase == Value) return;
    FCharCase = Value;
    RecreateWnd();
    SetText(CaseOf(Text(), Value));
}

void TCustomEdit::SetHideSelection(bool Value)
{
    SetRecreating(FHideSelection, Value);
}

// The platform can switch this on a live window, so no recreation is needed; the field still has
// to be kept for the next CreateParams.
void TCustomEdit::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    if (FHandle) SendMessageW(FHandle, EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetPasswordChar(Char Value)
{
    SetRecreating(FPasswordChar, Value);
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    SetRecreating(FBorderStyle, Value);
}

void TCustomEdit::SetAlignment(TAlignment Value)
{
    SetRecreating(FAlignment, Value);
}

// With a window its own flag counts, since typing changes it without the field hearing of it;
// FModified is the answer for the time without one.
bool TCustomEdit::Modified()
{
    return FHandle ? SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0 : FModified;
}

void TCustomEdit::SetModified(bool Value)
{
    FModified = Value;
    if (FHandle) SendMessageW(FHandle, EM_SETMODIFY, Value, 0);
}

// The bounds are taken through the two 32-bit pointers, because the message's return value packs
// them into 16 bits each.
Integer TCustomEdit::SelStart()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<Integer>(start);
}

// Start and end are the same, so this drops any selection and places the caret. To select a range,
// set SelStart first and SelLength after it.
void TCustomEdit::SetSelStart(Integer Value)
{
    SendMessageW(Handle(), EM_SETSEL, Value, Value);
}

Integer TCustomEdit::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<Integer>(end - start);
}

// Keeps the start and moves the end: start 3 with Value 4 selects positions 3 up to 7.
void TCustomEdit::SetSelLength(Integer Value)
{
    Integer start = SelStart();
    SendMessageW(Handle(), EM_SETSEL, start, start + Value);
}

String TCustomEdit::SelText()
{
    Integer start = SelStart(), length = SelLength();
    String text = Text();
    // A caret behind the last character has start equal to the size, which yields an empty string
    // here rather than reaching substr.
    if (start < 0 || static_cast<size_t>(start) >= text.size()) return String();
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

void TCustomEdit::SetSelText(const String& Value)
{
    // TRUE makes the replacement undoable. With nothing selected the text is inserted at the
    // caret.
    SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(WStr(Value)));
}

void TCustomEdit::SelectAll()
{
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::ClearSelection()
{
    SendMessageW(Handle(), WM_CLEAR, 0, 0);
}

// Without a window there is no undo buffer, so the answer is false and no window is asked for;
// Undo and ClearUndo likewise do nothing then.
bool TCustomEdit::CanUndo()
{
    return FHandle && SendMessageW(FHandle, EM_CANUNDO, 0, 0) != 0;
}

void TCustomEdit::Undo()
{
    if (FHandle) SendMessageW(FHandle, WM_UNDO, 0, 0);
}

void TCustomEdit::ClearUndo()
{
    if (FHandle) SendMessageW(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

void TCustomEdit::CutToClipboard()
{
    SendMessageW(Handle(), WM_CUT, 0, 0);
}

void TCustomEdit::CopyToClipboard()
{
    SendMessageW(Handle(), WM_COPY, 0, 0);
}

void TCustomEdit::PasteFromClipboard()
{
    SendMessageW(Handle(), WM_PASTE, 0, 0);
}

void TCustomEdit::Change()
{
    if (OnChange) OnChange(this);
}

// The notification code is in the high word of WParam. Changes reported while CreateWnd is still
// filling the window are dropped.
void TCustomEdit::CNCommand(TMessage& Message)
{
    if (HIWORD(Message.WParam) == EN_CHANGE && !FCreating) Change();
}

// Selects the text when the focus arrives by keyboard or code. With the left button down the click
// is about to place the caret, so the selection is left alone, as it is in a multi-line edit.
void TCustomEdit::CMEnter(TMessage& Message)
{
    if (FAutoSelect && !(FControlState & csLButtonDown) && FHandle &&
        !(GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    TNativeControl::CMEnter(Message);
}

// For a single-line edit with a window Change comes from EN_CHANGE in CNCommand instead; calling
// it here as well would raise OnChange twice for one change.
void TCustomEdit::CMTextChanged(TMessage& Message)
{
    TNativeControl::CMTextChanged(Message);
    // The platform reports no change of a multi-line edit's text set by code,
    // and none at all without a window.
    if (!FHandle || (GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_MULTILINE)) Change();
}

// ---------------------------------------------------------------------------
// TMemoStrings: the memo's text is the one place the lines live.

namespace {

// Each call parses the whole text into a new list, so a loop over Strings(i) does it once per
// line. The changing methods edit this list and write all its text back through SetText.
std::unique_ptr<TStringList> SplitLines(const String& Text)
{
    auto list = std::make_unique<TStringList>();
    list->SetText(Text);
    return list;
}

} // namespace

Integer TMemoStrings::Count() const
{
    return SplitLines(FMemo->Text())->Count();
}

String TMemoStrings::Strings(Integer Index) const
{
    auto lines = SplitLines(FMemo->Text());
    if (Index < 0 || Index >= lines->Count()) ListIndexError(Index);
    return lines->Strings(Index);
}

void TMemoStrings::SetStrings(Integer Index, const String& S)
{
    auto lines = SplitLines(FMemo->Text());
    if (Index < 0 || Index >= lines->Count()) ListIndexError(Index);
    lines->SetStrings(Index, S);
    FMemo->SetText(lines->Text());
}

// Index may equal Count, which appends; the other methods that take an index need an existing
// line.
void TMemoStrings::Insert(Integer Index, const String& S)
{
    auto lines = SplitLines(FMemo->Text());
    if (Index < 0 || Index > lines->Count()) ListIndexError(Index);
    lines->Insert(Index, S);
    FMemo->SetText(lines->Text());
}

void TMemoStrings::Delete(Integer Index)
{
    auto lines = SplitLines(FMemo->Text());
    if (Index < 0 || Index >= lines->Count()) ListIndexError(Index);
    lines->Delete(Index);
    FMemo->SetText(lines->Text());
}

void TMemoStrings::Clear()
{
    FMemo->SetText(String());
}

String TMemoStrings::Text() const
{
    return FMemo->Text();
}

void TMemoStrings::SetText(const String& Value)
{
    FMemo->SetText(Value);
}

// ---------------------------------------------------------------------------
// TCustomMemo

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this))
{
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

// The base adds ES_AUTOHSCROLL to each edit, and a multi-line edit with that style does not wrap,
// so word wrap has to take the bit out again after the inherited call.
void TCustomMemo::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (FWantReturns) Params.Style |= ES_WANTRETURN;
    if (FWordWrap) Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle Value)
{
    SetRecreating(FScrollBars, Value);
}

void TCustomMemo::SetWordWrap(bool Value)
{
    SetRecreating(FWordWrap, Value);
}

// The column is the caret's position less that of its line's first character. In "ab\r\ncd" with
// the caret at 5, the line is 1, it starts at 4, and the result is X 1, Y 1.
TPoint TCustomMemo::CaretPos()
{
    // Comes first because SelStart goes through Handle(), while the two messages after it use
    // FHandle directly.
    Integer start = SelStart();
    auto line = static_cast<Integer>(SendMessageW(FHandle, EM_LINEFROMCHAR, start, 0));
    auto first = static_cast<Integer>(SendMessageW(FHandle, EM_LINEINDEX, line, 0));
    return TPoint{start - first, line};
}

void TCustomMemo::SetCaretPos(const TPoint& Value)
{
    auto first = static_cast<Integer>(SendMessageW(Handle(), EM_LINEINDEX, Value.Y, 0));
    // The platform answers -1 for a line beyond the last one; the caret then stays where it is.
    if (first < 0) return;
    SendMessageW(FHandle, EM_SETSEL, first + Value.X, first + Value.X);
}

// A multi-line edit claims all keys by itself. Without FWantReturns that claim is withdrawn so
// Enter can reach the form's default button; Tab is claimed or released according to FWantTabs.
void TCustomMemo::WMGetDlgCode(TMessage& Message)
{
    TCustomEdit::WMGetDlgCode(Message);
    if (FWantTabs) Message.Result |= DLGC_WANTTAB;
    else Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
    if (!FWantReturns) Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
}

// The counterpart of WMGetDlgCode: a Return or Tab character that still arrives is swallowed when
// the memo does not want it, so it cannot get into the text.
void TCustomMemo::WMChar(TWMKey& Message)
{
    Char key = static_cast<Char>(Message.CharCode());
    if ((key == u'\r' && !FWantReturns) || (key == u'\t' && !FWantTabs)) return;
    TCustomEdit::WMChar(Message);
}

// ---------------------------------------------------------------------------
// TListControlItems

Integer TListControlItems::Count() const
{
    // The items are kept in FSaved while there is no window and in the control itself while there
    // is one; CreateWnd and DestroyWnd move them across. Code that touches them has to make this
    // choice first.
    if (!FControl->HandleAllocated()) return FControl->FSaved->Count();
    return static_cast<Integer>(SendMessageW(FControl->Handle(), FControl->Messages().GetCount, 0, 0));
}

void TListControlItems::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
}

// Asks for the length, then for the text. The buffer has one character more for the terminator the
// platform writes, and is cut to the length actually copied: 3 characters need a buffer of 4,
// resized to 3.
String TListControlItems::Strings(Integer Index) const
{
    CheckIndex(Index);
    if (!FControl->HandleAllocated()) return FControl->FSaved->Strings(Index);
    HWND h = FControl->Handle();
    const auto& m = FControl->Messages();
    LRESULT n = SendMessageW(h, m.GetTextLen, static_cast<WPARAM>(Index), 0);
    if (n < 0) return String();
    String s(static_cast<size_t>(n) + 1, u'\0');
    n = SendMessageW(h, m.GetText, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
    return s;
}

// There is no message to replace a text, so the item is deleted and inserted again at the same
// place with its object. Deleting the selected item loses the selection, which is why it is noted
// before and set again after.
void TListControlItems::SetStrings(Integer Index, const String& S)
{
    TObject* obj = Objects(Index);
    Integer selected = FControl->ItemIndex();
    Delete(Index);
    InsertObject(Index, S, obj);
    if (selected == Index) FControl->SetItemIndex(Index);
}

TObject* TListControlItems::Objects(Integer Index) const
{
    CheckIndex(Index);
    if (!FControl->HandleAllocated()) return FControl->FSaved->Objects(Index);
    LRESULT data = SendMessageW(FControl->Handle(), FControl->Messages().GetItemData, static_cast<WPARAM>(Index), 0);
    return reinterpret_cast<TObject*>(data);
}

void TListControlItems::SetObjects(Integer Index, TObject* Obj)
{
    CheckIndex(Index);
    if (!FControl->HandleAllocated()) {
        FControl->FSaved->SetObjects(Index, Obj);
        return;
    }
    SendMessageW(FControl->Handle(), FControl->Messages().SetItemData, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(Obj));
}

Integer TListControlItems::Add(const String& S)
{
    return AddObject(S, nullptr);
}

// Returns where the item landed, which in a sorted list need not be the end.
Integer TListControlItems::AddObject(const String& S, TObject* Obj)
{
    if (!FControl->HandleAllocated()) {
        TStringList* saved = FControl->FSaved.get();
        Integer index = saved->Count();
        // Without a window the sorted place is searched here. Equal texts are passed over, so a
        // new one goes behind them: adding "b" to "a", "B", "c" gives index 2.
        if (FControl->FSorted) {
            // The platform sorts without case; this order lasts until it does.
            index = 0;
            while (index < saved->Count() && lstrcmpiW(WStr(saved->Strings(index)), WStr(S)) <= 0) ++index;
        }
        saved->InsertObject(index, S, Obj);
        return index;
    }
    HWND h = FControl->Handle();
    const auto& m = FControl->Messages();
    LRESULT index = SendMessageW(h, m.AddString, 0, reinterpret_cast<LPARAM>(WStr(S)));
    // A negative answer is the platform's error or its lack of room, not a position.
    if (index < 0) throw EListError(u"Unable to insert a line");
    // A new item's data starts as zero, so a null object needs no message.
    if (Obj) SendMessageW(h, m.SetItemData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(Obj));
    return static_cast<Integer>(index);
}

void TListControlItems::Insert(Integer Index, const String& S)
{
    InsertObject(Index, S, nullptr);
}

void TListControlItems::InsertObject(Integer Index, const String& S, TObject* Obj)
{
    // Index equal to Count is allowed and appends, unlike in CheckIndex, which needs an existing
    // item.
    if (Index < 0 || Index > Count()) ListIndexError(Index);
    if (!FControl->HandleAllocated()) {
        FControl->FSaved->InsertObject(Index, S, Obj);
        return;
    }
    HWND h = FControl->Handle();
    const auto& m = FControl->Messages();
    // InsertString keeps the place it is given even in a sorted list; AddString is the one that
    // sorts.
    LRESULT index = SendMessageW(h, m.InsertString, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(WStr(S)));
    if (index < 0) throw EListError(u"Unable to insert a line");
    if (Obj) SendMessageW(h, m.SetItemData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(Obj));
}

void TListControlItems::Delete(Integer Index)
{
    CheckIndex(Index);
    if (!FControl->HandleAllocated()) {
        FControl->FSaved->Delete(Index);
        return;
    }
    SendMessageW(FControl->Handle(), FControl->Messages().DeleteString, static_cast<WPARAM>(Index), 0);
}

void TListControlItems::Clear()
{
    if (!FControl->HandleAllocated()) {
        FControl->FSaved->Clear();
        return;
    }
    SendMessageW(FControl->Handle(), FControl->Messages().ResetContent, 0, 0);
}

Integer TListControlItems::IndexOf(const String& S) const
{
    if (!FControl->HandleAllocated()) return FControl->FSaved->IndexOf(S);
    // A start of -1 makes the search begin at the first item. The platform compares whole texts
    // without case.
    LRESULT index = SendMessageW(FControl->Handle(), FControl->Messages().FindStringExact, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(WStr(S)));
    return index < 0 ? -1 : static_cast<Integer>(index);
}

// Nothing is drawn while redrawing is off, so the changes made meanwhile need the Invalidate once
// it is on again.
void TListControlItems::SetUpdateState(bool Updating)
{
    if (!FControl->HandleAllocated()) return;
    SendMessageW(FControl->Handle(), WM_SETREDRAW, !Updating, 0);
    if (!Updating) FControl->Invalidate();
}

// ---------------------------------------------------------------------------
// TCustomListControl

TCustomListControl::TCustomListControl(TComponent* AOwner)
    : TNativeControl(AOwner), FItems(std::make_unique<TListControlItems>(this)),
      FSaved(std::make_unique<TStringList>()), FCanvas(std::make_unique<TControlCanvas>())
{
    FCanvas->SetControl(this);
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomListControl::~TCustomListControl() = default;

// Sorting is a creation style, so a live window is recreated and CreateWnd adds the items again in
// order. Turning it off leaves the items in the order they have.
void TCustomListControl::SetSorted(bool Value)
{
    if (FSorted == Value) return;
    FSorted = Value;
    if (FHandle) {
        RecreateWnd();
    } else if (Value) {
        // The same order the window will give them.
        std::vector<std::pair<String, TObject*>> items;
        // Text and object are sorted as pairs so that each object stays with its item; the stable
        // sort keeps equal texts in their former order.
        for (Integer i = 0; i < FSaved->Count(); ++i) items.emplace_back(FSaved->Strings(i), FSaved->Objects(i));
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return lstrcmpiW(WStr(a.first), WStr(b.first)) < 0; });
        FSaved->Clear();
        for (auto& item : items) FSaved->AddObject(item.first, item.second);
    }
}

// A list the platform draws gets its height from the font, so the window is asked; for an
// owner-drawn one the property itself is the height.
Integer TCustomListControl::ItemHeight()
{
    if (FHandle && !IsOwnerDraw()) return static_cast<Integer>(SendMessageW(FHandle, Messages().GetItemHeight, 0, 0));
    return FItemHeight;
}

void TCustomListControl::SetItemHeight(Integer Value)
{
    if (Value <= 0 || FItemHeight == Value) return;
    FItemHeight = Value;
    // One message sets the height for a fixed owner-drawn list. With variable heights each item is
    // asked for through CNMeasureItem instead.
    if (FHandle && IsOwnerDraw() && !IsOwnerDrawVariable()) {
        SendMessageW(FHandle, Messages().SetItemHeight, 0, Value);
        Invalidate();
    }
}

// Moves the items from FSaved into the new window. A sorted list places them itself through
// AddString; otherwise InsertString with -1 appends, which keeps the saved order.
void TCustomListControl::CreateWnd()
{
    TNativeControl::CreateWnd();
    const auto& m = Messages();
    for (Integer i = 0; i < FSaved->Count(); ++i) {
        LRESULT index = SendMessageW(FHandle, FSorted ? m.AddString : m.InsertString, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(WStr(FSaved->Strings(i))));
        if (index >= 0 && FSaved->Objects(i))
            SendMessageW(FHandle, m.SetItemData, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(FSaved->Objects(i)));
    }
    // From here the window holds the items. RestoreState comes last because its indexes mean
    // nothing until they are there.
    FSaved->Clear();
    RestoreState();
}

// The reverse of CreateWnd. SaveState runs first, and all of it before the inherited call, since
// selection, texts and objects can be read only from the living window.
void TCustomListControl::DestroyWnd()
{
    SaveState();
    FSaved->Clear();
    const auto& m = Messages();
    auto n = static_cast<Integer>(SendMessageW(FHandle, m.GetCount, 0, 0));
    for (Integer i = 0; i < n; ++i) {
        LRESULT len = SendMessageW(FHandle, m.GetTextLen, static_cast<WPARAM>(i), 0);
        String s(static_cast<size_t>(std::max<LRESULT>(len, 0)) + 1, u'\0');
        len = SendMessageW(FHandle, m.GetText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(std::max<LRESULT>(len, 0)));
        LRESULT data = SendMessageW(FHandle, m.GetItemData, static_cast<WPARAM>(i), 0);
        // Err is unsigned, so it goes through int to become -1 at the width of LRESULT; widened
        // directly it would be 4294967295 on 64-bit and not match. An item whose data reads as the
        // error is saved without an object.
        FSaved->AddObject(s, data == static_cast<LRESULT>(static_cast<int>(m.Err)) ? nullptr : reinterpret_cast<TObject*>(data));
    }
    TNativeControl::DestroyWnd();
}

// A handler replaces the drawing completely; without one the background is filled and the text put
// two pixels in from the left.
void TCustomListControl::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index < FItems->Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TCustomListControl::MeasureItem(Integer Index, Integer& Height)
{
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// Lends the platform's device context to the canvas for one item, and takes it back on the way out
// even if a handler throws, because the context is valid for this message only.
void TCustomListControl::CNDrawItem(TMessage& Message)
{
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    auto state = static_cast<TOwnerDrawState>(LOWORD(item->itemState));
    // The platform sends an itemID of all ones when there is no item, as for an empty list; it
    // becomes -1 here, and just the background is filled.
    auto index = static_cast<Integer>(item->itemID);
    TRect rect{item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom};
    FCanvas->SetHandle(item->hDC);
    auto Release = ScopeExit([&] { FCanvas->SetHandle(nullptr); });
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->Assign(Brush());
    // The highlight colours must follow the two Assign calls, which would overwrite them.
    if (index >= 0 && (state & odSelected)) {
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->Font()->SetColor(clHighlightText);
    }
    if (index >= 0) DrawItem(index, rect, state);
    else FCanvas->FillRect(rect);
    // DrawFocusRect inverts what is beneath it, so it comes after the item is painted.
    if ((state & odFocused) && !(state & odNoFocusRect)) DrawFocusRect(item->hDC, &item->rcItem);
    Message.Result = 1;
}

// FItemHeight is the starting value a handler may change. A negative itemID, the combo box's own
// field, keeps it, and the result is at least one pixel.
void TCustomListControl::CNMeasureItem(TMessage& Message)
{
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    Integer height = FItemHeight;
    if (IsOwnerDrawVariable() && static_cast<Integer>(item->itemID) >= 0)
        MeasureItem(static_cast<Integer>(item->itemID), height);
    item->itemHeight = static_cast<UINT>(std::max(height, 1));
    Message.Result = 1;
}

// ---------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomListControl(AOwner)
{
    SetBounds(0, 0, 121, 97);
}

const TCustomListControl::TItemMessages& TCustomListBox::Messages() const
{
    // Filled by position, so the order must match the fields of TItemMessages. The table lets
    // TCustomListControl and TListControlItems serve list and combo boxes with the same code.
    static const TItemMessages m{LB_GETCOUNT,      LB_GETTEXT,      LB_GETTEXTLEN,    LB_ADDSTRING, LB_INSERTSTRING,
                                 LB_DELETESTRING,  LB_RESETCONTENT, LB_GETITEMDATA,   LB_SETITEMDATA,
                                 LB_FINDSTRINGEXACT, LB_GETITEMHEIGHT, LB_SETITEMHEIGHT, static_cast<UINT>(LB_ERR)};
    return m;
}

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TCustomListControl::CreateParams(Params);
    CreateNative(Params, L"LISTBOX");
    static const DWORD Styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE};
    // LBS_HASSTRINGS keeps the texts in the control even when it is owner-drawn, which reading and
    // saving items relies on; LBS_NOTIFY is what makes it send the notifications CNCommand
    // handles.
    Params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | Styles[FStyle];
    if (FSorted) Params.Style |= LBS_SORT;
    if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (FColumns > 0) Params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
    if (FBorderStyle != bsNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWnd()
{
    TCustomListControl::CreateWnd();
    // The width is shared equally and is at least one pixel: 121 pixels in 3 columns gives 40
    // each.
    if (FColumns > 0) SendMessageW(FHandle, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(Width() / FColumns, 1)), 0);
}

// Called from DestroyWnd while the window still answers. Only a multi-select list needs the
// indexes of its selected items; otherwise ItemIndex says it all.
void TCustomListBox::SaveState()
{
    FSavedIndex = ItemIndex();
    FSavedTop = TopIndex();
    FSavedSelection.clear();
    if (FMultiSelect)
        for (Integer i = 0, n = Count(); i < n; ++i)
            if (Selected(i)) FSavedSelection.push_back(i);
}

// The order matters: the selection first, then the current item, then the top index, because
// setting the current item can scroll the list.
void TCustomListBox::RestoreState()
{
    if (FMultiSelect)
        for (Integer i : FSavedSelection)
            if (i < Count()) SendMessageW(FHandle, LB_SETSEL, TRUE, i);
    FSavedSelection.clear();
    SetItemIndex(FSavedIndex);
    SendMessageW(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(FSavedTop, 0)), 0);
}

Integer TCustomListBox::ItemIndex()
{
    if (!FHandle) return FSavedIndex;
    // In a multi-select list the current item is the one with the caret, whether selected or not.
    // An error from either message becomes -1.
    LRESULT r = SendMessageW(FHandle, FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
    return r < 0 ? -1 : static_cast<Integer>(r);
}

void TCustomListBox::SetItemIndex(Integer Value)
{
    if (!FHandle) {
        FSavedIndex = Value;
        return;
    }
    if (FMultiSelect) SendMessageW(FHandle, LB_SETCARETINDEX, static_cast<WPARAM>(Value), FALSE);
    else SendMessageW(FHandle, LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

Integer TCustomListBox::TopIndex()
{
    if (!FHandle) return FSavedTop;
    return static_cast<Integer>(SendMessageW(FHandle, LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(Integer Value)
{
    if (!FHandle) FSavedTop = Value;
    else SendMessageW(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    SetRecreating(FStyle, Value);
}

void TCustomListBox::SetColumns(Integer Value)
{
    Value = std::max(Value, 0);
    if (FColumns == Value) return;
    // Multi-column is a creation style, so the window is remade only when the count goes to or
    // from zero; 2 to 3 just changes the width. That also keeps zero out of the division below: it
    // either recreates or has already returned.
    bool recreate = (FColumns == 0) != (Value == 0);
    FColumns = Value;
    if (recreate) RecreateWnd();
    else if (FHandle) SendMessageW(FHandle, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(Width() / Value, 1)), 0);
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    SetRecreating(FMultiSelect, Value);
}

void TCustomListBox::SetExtendedSelect(bool Value)
{
    SetRecreating(FExtendedSelect, Value);
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value)
{
    SetRecreating(FBorderStyle, Value);
}

Integer TCustomListBox::SelCount()
{
    if (!FMultiSelect) return -1;
    return static_cast<Integer>(SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0));
}

bool TCustomListBox::Selected(Integer Index)
{
    LRESULT r = SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(Index), 0);
    if (r == LB_ERR) ListIndexError(Index);
    return r != 0;
}

// In a single-select list, setting false clears the selection only if this very item has it, so
// deselecting another item does not disturb the current one.
void TCustomListBox::SetSelected(Integer Index, bool Value)
{
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    if (FMultiSelect) SendMessageW(Handle(), LB_SETSEL, Value, Index);
    else if (Value) SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(Index), 0);
    else if (ItemIndex() == Index) SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void TCustomListBox::SelectAll()
{
    if (FMultiSelect) SendMessageW(Handle(), LB_SETSEL, TRUE, -1);
}

void TCustomListBox::ClearSelection()
{
    if (FMultiSelect) SendMessageW(Handle(), LB_SETSEL, FALSE, -1);
    else SetItemIndex(-1);
}

void TCustomListBox::DeleteSelected()
{
    if (!FMultiSelect) {
        Integer index = ItemIndex();
        if (index >= 0) FItems->Delete(index);
        return;
    }
    // Runs from the end, so a deletion does not shift the items still to be looked at.
    for (Integer i = Count() - 1; i >= 0; --i)
        if (Selected(i)) FItems->Delete(i);
}

TRect TCustomListBox::ItemRect(Integer Index)
{
    RECT r{};
    // For an index the platform refuses the result is an empty rectangle, which no point is inside
    // of.
    if (SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return TRect{0, 0, 0, 0};
    return TRect{r.left, r.top, r.right, r.bottom};
}

// Walks the items from the first visible one. Where none is hit, Existing chooses between -1 and
// the count, the latter being the index at which an insertion would append.
Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing)
{
    Integer count = Count();
    TRect client = ClientRect();
    if (FHandle && Inside(client, Pos)) {
        // Only the items in view can be under the point.
        for (Integer i = std::max(TopIndex(), 0); i < count; ++i) {
            TRect r = ItemRect(i);
            if (Inside(r, Pos)) return i;
            // Items further on lie beyond the right edge, or in a single column below the bottom
            // edge, so the search can end here.
            if (r.Left >= client.Right || (FColumns == 0 && r.Top >= client.Bottom)) break;
        }
    }
    return Existing ? -1 : count;
}

void TCustomListBox::CNCommand(TMessage& Message)
{
    switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    }
}

// ---------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomListControl(AOwner)
{
    SetBounds(0, 0, 145, 21);
}

const TCustomListControl::TItemMessages& TCustomComboBox::Messages() const
{
    // The combo box's numbers in the same field order as the list box's table.
    static const TItemMessages m{CB_GETCOUNT,      CB_GETLBTEXT,    CB_GETLBTEXTLEN,  CB_ADDSTRING, CB_INSERTSTRING,
                                 CB_DELETESTRING,  CB_RESETCONTENT, CB_GETITEMDATA,   CB_SETITEMDATA,
                                 CB_FINDSTRINGEXACT, CB_GETITEMHEIGHT, CB_SETITEMHEIGHT, static_cast<UINT>(CB_ERR)};
    return m;
}

// For the styles that drop down, the created height has room for the list too: a box 21 high with
// 8 rows of 16 pixels asks for 21 + 8 * 16 + 2 = 151.
void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TCustomListControl::CreateParams(Params);
    CreateNative(Params, L"COMBOBOX");
    static const DWORD Styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS | Styles[FStyle];
    if (FSorted) Params.Style |= CBS_SORT;
    // The window's height includes the dropped list's.
    if (FStyle != csSimple) Params.Height = Height() + FDropDownCount * FItemHeight + 2;
}

// FFilling keeps Change quiet while the items and the selection are put back, since nothing was
// chosen by the user.
void TCustomComboBox::CreateWnd()
{
    FFilling = true;
    auto Restore = ScopeExit([&] { FFilling = false; });
    TCustomListControl::CreateWnd();
    SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    SendMessageW(FHandle, CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount), 0);
}

void TCustomComboBox::SaveState()
{
    FSavedIndex = ItemIndex();
}

void TCustomComboBox::RestoreState()
{
    // With no item selected nothing is sent: CB_SETCURSEL with -1 would clear the text in the edit
    // part.
    if (FSavedIndex >= 0) SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(FSavedIndex), 0);
}

Integer TCustomComboBox::ItemIndex()
{
    if (!FHandle) return FSavedIndex;
    LRESULT r = SendMessageW(FHandle, CB_GETCURSEL, 0, 0);
    return r < 0 ? -1 : static_cast<Integer>(r);
}

void TCustomComboBox::SetItemIndex(Integer Value)
{
    if (!FHandle) FSavedIndex = Value;
    else SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    SetRecreating(FStyle, Value);
}

void TCustomComboBox::SetDropDownCount(Integer Value)
{
    // At least one row, which AdjustDropDown also depends on: its clamp needs an upper bound no
    // lower than 1.
    FDropDownCount = std::max(Value, 1);
    if (FHandle) SendMessageW(FHandle, CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount), 0);
}

bool TCustomComboBox::DroppedDown()
{
    return FHandle && SendMessageW(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    SendMessageW(Handle(), CB_SHOWDROPDOWN, Value, 0);
}

void TCustomComboBox::SetMaxLength(Integer Value)
{
    FMaxLength = std::max(Value, 0);
    if (FHandle) SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

Integer TCustomComboBox::SelStart()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<Integer>(start);
}

// The message takes both ends in one parameter, 16 bits each, start in the low word and end in the
// high word.
void TCustomComboBox::SetSelStart(Integer Value)
{
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(Value, Value));
}

Integer TCustomComboBox::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<Integer>(end - start);
}

void TCustomComboBox::SetSelLength(Integer Value)
{
    Integer start = SelStart();
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + Value));
}

void TCustomComboBox::SelectAll()
{
    // An end of -1 reaches to the end of the text.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

// Fits the list to its items, between one row and FDropDownCount. A closed box 21 high with 3
// items of 16 pixels becomes 21 + 48 + 2 = 71; an empty list still gets one row.
void TCustomComboBox::AdjustDropDown()
{
    // Older common controls size the list from the window's height.
    Integer items = std::clamp(Count(), 1, FDropDownCount);
    auto itemHeight = static_cast<Integer>(SendMessageW(FHandle, CB_GETITEMHEIGHT, 0, 0));
    RECT r;
    GetWindowRect(FHandle, &r);
    SetWindowPos(FHandle, nullptr, 0, 0, r.right - r.left, (r.bottom - r.top) + items * itemHeight + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TCustomComboBox::Change()
{
    if (!FFilling && OnChange) OnChange(this);
}

void TCustomComboBox::Select()
{
    if (OnSelect) OnSelect(this);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::CNCommand(TMessage& Message)
{
    switch (HIWORD(Message.WParam)) {
    case CBN_SELCHANGE: {
        // The edit part takes the item's text only after this notification.
        Integer index = ItemIndex();
        // The item's text is written into the edit part now so that the handlers below already
        // read the new text. The other styles have no edit part.
        if (index >= 0 && (FStyle == csDropDown || FStyle == csSimple)) {
            // FFilling mutes any change notification caused by setting the text, so OnChange comes
            // once, from the call below. The former value is put back rather than false, as it may
            // already have been raised.
            bool filling = FFilling;
            FFilling = true;
            SetWindowTextW(FHandle, WStr(FItems->Strings(index)));
            FFilling = filling;
        }
        Click();
        Select();
        Change();
        break;
    }
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN:
        // The handler goes first because it may fill the list, and AdjustDropDown measures by the
        // number of items.
        DropDown();
        AdjustDropDown();
        break;
    case CBN_CLOSEUP: CloseUp(); break;
    case CBN_DBLCLK: DblClick(); break;
    }
}

// ---------------------------------------------------------------------------
// Buttons

TButtonControl::TButtonControl(TComponent* AOwner) : TNativeControl(AOwner)
{
    SetTabStop(true);
}

void TButtonControl::CreateParams(TCreateParams& Params)
{
    TNativeControl::CreateParams(Params);
    CreateNative(Params, L"BUTTON");
    if (FWordWrap) Params.Style |= BS_MULTILINE;
}

void TButtonControl::SetWordWrap(bool Value)
{
    SetRecreating(FWordWrap, Value);
}

// Takes the character if it is the caption's accelerator and the button can have the focus, then
// goes through Clicked, just as a mouse click does in CNCommand. A Result of 1 reports it as
// handled.
void TButtonControl::CMDialogChar(TMessage& Message)
{
    if (IsAccel(static_cast<Char>(Message.WParam), Caption()) && CanFocus()) {
        if (FFocusOnAccel) SetFocus();
        Message.Result = 1;
        Clicked();
        return;
    }
    TNativeControl::CMDialogChar(Message);
}

void TButtonControl::CNCommand(TMessage& Message)
{
    switch (HIWORD(Message.WParam)) {
    case BN_CLICKED: Clicked(); break;
    case BN_DOUBLECLICKED: DblClick(); break;
    }
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    // An accelerator presses a push button without taking the focus from the control being used.
    FFocusOnAccel = false;
    SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    Params.Style |= FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::Click()
{
    // Set before the inherited Click, so that what runs there can still change the form's result.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// On a form the focus message is sent again with the unchanged active control, so the buttons work
// out anew in CMFocusChanged which one is active. Without a window or form this button decides
// alone.
void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    TCustomForm* form = FHandle ? GetParentForm(this) : nullptr;
    if (form) {
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
    } else {
        FActive = Value;
        SetButtonStyle(Value);
    }
}

void TButton::SetButtonStyle(bool ADefault)
{
    if (!FHandle) return;
    DWORD style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // The style is sent only when it differs, as the message repaints the button.
    if ((GetWindowLongPtrW(FHandle, GWL_STYLE) & BS_TYPEMASK) != style) SendMessageW(FHandle, BM_SETSTYLE, style, TRUE);
}

// Enter presses the active button and Escape the cancel button, both without Shift, Alt or Ctrl;
// anything else goes on to the inherited handler.
void TButton::CMDialogKey(TMessage& Message)
{
    bool plain = (KeyDataToShiftState(static_cast<Integer>(Message.LParam)) & (ssShift | ssAlt | ssCtrl)) == 0;
    if (plain && ((Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel)) &&
        CanFocus()) {
        Message.Result = 1;
        Click();
        return;
    }
    TButtonControl::CMDialogKey(Message);
}

void TButton::CMFocusChanged(TMessage& Message)
{
    auto* focused = reinterpret_cast<TControl*>(Message.LParam);
    // A focused button takes over the default role; otherwise it returns to the one marked
    // FDefault. With OK as default, focus on Cancel makes Cancel answer Enter, and focus on an
    // edit gives it back to OK.
    FActive = dynamic_cast<TButton*>(focused) ? focused == this : FDefault;
    SetButtonStyle(FActive);
    TButtonControl::CMFocusChanged(Message);
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    // The box follows State: the platform's button does not check itself.
    Params.Style |= BS_3STATE;
    if (FAlignment == lrLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd()
{
    TButtonControl::CreateWnd();
    // The state is sent as its number, so the enum's values have to agree with the platform's
    // unchecked 0, checked 1 and indeterminate 2.
    SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

// Click follows every real change, including one made by code; setting the same state again is
// silent.
void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (FState == Value) return;
    FState = Value;
    if (FHandle) SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
    Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight Value)
{
    SetRecreating(FAlignment, Value);
}

// Goes from unchecked to checked, then to grayed if that is allowed, and back to unchecked. A
// grayed box can still be left when FAllowGrayed is off.
void TCustomCheckBox::Toggle()
{
    switch (FState) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
    // Tab reaches the checked button of a group; the arrows move within it.
    SetTabStop(false);
}

void TRadioButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    // Not the automatic kind: SetChecked unchecks the others itself, so the platform must not do
    // so as well.
    Params.Style |= BS_RADIOBUTTON;
    if (FAlignment == lrLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    SendMessageW(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Focus that comes from the keyboard checks the button. GetKeyState is negative while the mouse
// button is held, and that case is left to the click.
void TRadioButton::WMSetFocus(TMessage& Message)
{
    TButtonControl::WMSetFocus(Message);
    // A click sets the capture first and checks the button itself.
    if (FHandle && GetCapture() != FHandle && GetKeyState(VK_LBUTTON) >= 0) SetChecked(true);
}

// An unchecked button has no tab stop of its own, so the group is looked at: the focusable radio
// buttons of the same parent in tab order, each with its state. IsRadioGroupTabStop then decides
// for this one.
bool TRadioButton::TabStopNow()
{
    if (TabStop() || !Parent()) return TabStop();
    std::vector<TWinControl*> Order;
    Parent()->GetTabOrderList(Order);
    std::vector<TRadioGroupMember> Group;
    for (TWinControl* C : Order)
        if (auto* R = dynamic_cast<TRadioButton*>(C); R && R->Parent() == Parent() && R->CanFocus())
            Group.push_back({R, R->Checked()});
    return IsRadioGroupTabStop(this, Checked(), Group);
}

void TRadioButton::SetAlignment(TLeftRight Value)
{
    SetRecreating(FAlignment, Value);
}

// The radio buttons directly on the same parent form the group. The field is set before the
// siblings are visited; their SetChecked(false) returns before this loop, so there is no recursion
// back and only the newly checked button gets a Click.
void TRadioButton::SetChecked(bool Value)
{
    if (FChecked == Value) return;
    FChecked = Value;
    SetTabStop(Value);
    if (FHandle) SendMessageW(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!Value) return;
    if (TWinControl* parent = Parent())
        for (Integer i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    Click();
}

// ---------------------------------------------------------------------------
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TNativeControl(AOwner)
{
    FControlStyle |= csAcceptsControls;
    SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::CreateParams(TCreateParams& Params)
{
    TNativeControl::CreateParams(Params);
    CreateNative(Params, L"BUTTON");
    // The children's areas are clipped out so that painting the frame does not draw over them.
    Params.Style |= BS_GROUPBOX | WS_CLIPCHILDREN;
}

// Leaves room for the caption line and a two-pixel frame. With a font 13 high, a rectangle of 185
// x 105 at the origin becomes (2, 13) to (183, 103).
void TCustomGroupBox::AdjustClientRect(TRect& Rect)
{
    TNativeControl::AdjustClientRect(Rect);
    TEXTMETRICW tm{};
    {
        // The screen's context serves for measuring, so the box needs no window yet. The font is
        // declared after it and is therefore deselected before the context is released.
        TClientDC dc(nullptr);
        TSelectedObject font(dc, Font()->Handle());
        GetTextMetricsW(dc, &tm);
    }
    Rect.Top += tm.tmHeight;
    Rect.Left += 2;
    Rect.Right -= 2;
    Rect.Bottom -= 2;
}

void TCustomGroupBox::WMNCHitTest(TMessage& Message)
{
    TNativeControl::WMNCHitTest(Message);
    // The platform's group box declares itself transparent to the mouse, which would send clicks
    // to whatever lies behind it.
    if (Message.Result == HTTRANSPARENT) Message.Result = HTCLIENT;
}

void TCustomGroupBox::CMDialogChar(TMessage& Message)
{
    if (IsAccel(static_cast<Char>(Message.WParam), Caption()) && CanFocus()) {
        // A group box has nothing to press, so its accelerator passes the focus on instead.
        SelectNext(nullptr, true, true);
        Message.Result = 1;
        return;
    }
    TNativeControl::CMDialogChar(Message);
}

// ---------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle |= csOpaque | csReplicatable;
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

UINT TCustomLabel::DrawFlags() const
{
    static const UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | Alignments[FAlignment];
}

// Measures or draws, depending on DT_CALCRECT: when measuring, Rect receives the size and nothing
// is painted.
void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags)
{
    String text = GetLabelText();
    // A blank text, or a lone ampersand that would be taken as a prefix, is measured as a space so
    // that the label keeps the height of a line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == u"&"))) text += u' ';
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    // Ellipses apply to drawing one line only; the measured size has to be that of the full text.
    if (!FWordWrap && !(Flags & DT_CALCRECT)) {
        static const UINT Ellipses[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
        Flags |= Ellipses[FEllipsisPosition];
    }
    HDC dc = Canvas()->Handle();
    TSelectedObject font(dc, Font()->Handle());
    int mode = SetBkMode(dc, TRANSPARENT);
    auto draw = [&](const TRect& R, TColor Color) {
        RECT r{R.Left, R.Top, R.Right, R.Bottom};
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Color)));
        DrawTextW(dc, WStr(text), static_cast<int>(text.size()), &r, Flags);
        return TRect{r.left, r.top, r.right, r.bottom};
    };
    if (Flags & DT_CALCRECT) {
        Rect = draw(Rect, Font()->Color());
    } else if (Enabled()) {
        draw(Rect, Font()->Color());
    } else {
        // Disabled: a light copy one pixel down and right under the shadow.
        draw(TRect{Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1}, clBtnHighlight);
        draw(Rect, clBtnShadow);
    }
    SetBkMode(dc, mode);
}

void TCustomLabel::Paint()
{
    TRect rect = ClientRect();
    if (!Transparent()) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(rect);
    }
    if (FLayout != tlTop) {
        // A copy is measured, so the drawing rectangle keeps its full width for the alignment.
        TRect calc = rect;
        DoDrawText(calc, DrawFlags() | DT_CALCRECT);
        // Text 13 high in a label of 40 leaves 27: at the bottom it starts at 27, centred at 13.
        Integer offset = rect.Height() - calc.Height();
        rect.Top += FLayout == tlBottom ? offset : offset / 2;
    }
    DoDrawText(rect, DrawFlags());
}

void TCustomLabel::AdjustBounds()
{
    // While loading, the bounds are still being set, and while being destroyed there is no point
    // in measuring.
    if ((ComponentState() & (csLoading | csDestroying)) || !AutoSize()) return;
    // The present width goes in with the rectangle, which is what a wrapped text is broken at.
    TRect rect = ClientRect();
    {
        // Measured on the screen: the label may have no window to draw on yet.
        TClientDC dc(nullptr);
        // The release is declared after the context, so the canvas lets go of it before it is
        // freed.
        Canvas()->SetHandle(dc);
        auto Release = ScopeExit([&] { Canvas()->SetHandle(nullptr); });
        DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
    }
    // Keeps the aligned edge in place when the width changes. A label at 10, 65 wide, shrinking to
    // 45 moves to 30 if right-aligned, so its right edge stays at 75, and to 20 if centred.
    Integer x = Left();
    if (FAlignment == taRightJustify) x += Width() - rect.Right;
    else if (FAlignment == taCenter) x += (Width() - rect.Right) / 2;
    SetBounds(x, Top(), rect.Right, rect.Bottom);
}

void TCustomLabel::SetAutoSize(bool Value)
{
    TGraphicControl::SetAutoSize(Value);
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition Value)
{
    if (FEllipsisPosition == Value) return;
    FEllipsisPosition = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value)
{
    if (Transparent() == Value) return;
    // Transparency has no field of its own here: it is the absence of csOpaque.
    if (Value) FControlStyle &= ~csOpaque;
    else FControlStyle |= csOpaque;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value)
{
    ReferTo(*this, FFocusControl, Value);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // Drops the pointer when the linked control goes away; CMDialogChar would otherwise use a
    // destroyed object.
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::CMTextChanged(TMessage& Message)
{
    TGraphicControl::CMTextChanged(Message);
    // The new text may have the same size as the old one, so the repaint is asked for apart from
    // AdjustBounds.
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message)
{
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& Message)
{
    // A label cannot take the focus, so its accelerator hands it to the linked control, provided
    // that one can have it now.
    if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<Char>(Message.WParam), Caption()) &&
        FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
        return;
    }
    TGraphicControl::CMDialogChar(Message);
}

// ---------------------------------------------------------------------------
// TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TNativeControl(AOwner)
{
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
}

void TScrollBar::CreateParams(TCreateParams& Params)
{
    TNativeControl::CreateParams(Params);
    CreateNative(Params, L"SCROLLBAR");
    Params.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd()
{
    TNativeControl::CreateWnd();
    // Range, page and position cannot be given as creation styles, so they are sent once the
    // window exists.
    UpdateScrollInfo();
}

void TScrollBar::UpdateScrollInfo()
{
    if (!FHandle) return;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, FMin, FMax, static_cast<UINT>(FPageSize),
                  FPosition, 0};
    SetScrollInfo(FHandle, SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (FKind == Value) return;
    FKind = Value;
    // Width and height change places, turning a bar of 121 x 17 into one of 17 x 121. While
    // loading, the bounds are left as they are.
    if (!(ComponentState() & csLoading)) SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax)
{
    if (AMax < AMin || AMax < FPageSize) throw EInvalidOperation(u"Scroll bar property out of range");
    FMin = AMin;
    FMax = AMax;
    // The lower bound is applied last, so it wins if the highest allowed position falls below it.
    // Change is called only if the position really moved.
    APosition = std::max(std::min(APosition, Highest()), AMin);
    bool changed = APosition != FPosition;
    FPosition = APosition;
    UpdateScrollInfo();
    if (changed) Change();
}

void TScrollBar::SetPageSize(Integer Value)
{
    if (FPageSize == Value || Value < 0 || Value > FMax - FMin + 1) return;
    FPageSize = Value;
    SetParams(FPosition, FMin, FMax);
    UpdateScrollInfo();
}

void TScrollBar::Change()
{
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, Integer& ScrollPos)
{
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TMessage& Message)
{
    // The cast requires the values of TScrollCode to match the platform's scroll codes.
    auto code = static_cast<TScrollCode>(LOWORD(Message.WParam));
    Integer pos = FPosition;
    switch (code) {
    case scLineUp: pos -= FSmallChange; break;
    case scLineDown: pos += FSmallChange; break;
    case scPageUp: pos -= FLargeChange; break;
    case scPageDown: pos += FLargeChange; break;
    case scPosition:
    case scTrack: {
        // The 32-bit place of the thumb (the message carries 16 bits).
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(FHandle, SB_CTL, &si);
        pos = si.nTrackPos;
        break;
    }
    case scTop: pos = FMin; break;
    case scBottom: pos = FMax; break;
    case scEndScroll: break;
    }
    // Limited before the handler sees it: from 95 with a large change of 10 and a highest position
    // of 100, page down offers 100. Scroll takes the position by reference, so a handler may alter
    // it before SetPosition.
    pos = std::max(std::min(pos, Highest()), FMin);
    Scroll(code, pos);
    SetPosition(pos);
    Message.Result = 0;
}

void TScrollBar::CNHScroll(TMessage& Message)
{
    DoScroll(Message);
}

void TScrollBar::CNVScroll(TMessage& Message)
{
    DoScroll(Message);
}
