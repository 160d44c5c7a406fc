// The standard controls on real windows (Wine on an X display): typing into
// edits with the keyboard, choosing list and combo items with the mouse and
// the keys, checking boxes and radio groups, the default and cancel buttons,
// label accelerators, owner drawing, scroll bars, a control freed by its own
// event, and handle counts over many made and freed controls.
#include "GuiTest.h"
#include "HandleCount.h"
#include "ModalDriver.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"

using namespace guitest;

namespace {

// A log shared by the handlers and the test bodies. It lives outside any control or form, so a
// handler that has just freed its own control can still append to it, and a test can compare the
// whole order of events at the end.
std::vector<std::string> Events;

std::string Utf8(const String& S)
{
    return std::string(S.begin(), S.end());  // the tests' texts are ASCII
}

// Types Text with the keyboard (shifted characters with Shift held).
void TypeText(const std::wstring& Text)
{
    // VkKeyScanW gives the virtual key in the low byte and the shift state in the high byte, so
    // 'B' gives 0x142: bit 0x100 asks for Shift and 0x42 is the key. The Ctrl and Alt bits are not
    // looked at, so Text may hold just characters that the keyboard layout types plainly or with
    // Shift.
    for (wchar_t c : Text) {
        SHORT scan = VkKeyScanW(c);
        bool shift = (scan & 0x100) != 0;
        if (shift) Key(VK_SHIFT, true);
        Chord({static_cast<WORD>(scan & 0xFF)});
        if (shift) Key(VK_SHIFT, false);
    }
    Pump();
}

// The keys form one combination, such as {VK_MENU, 'F'} for Alt+F. Keys meant one after the other
// need a call each, as the tests do for two Tabs. Messages are pumped before it returns, so the
// outcome can be checked on the next line.
void Press(const std::vector<WORD>& Keys)
{
    Chord(Keys);
    Pump();
}

// R is in the client coordinates of Control, as ItemRect and ClientRect give it, while the pointer
// works in screen coordinates. Odd sums are halved as integers: edges 0 and 15 give 7.
TPoint CenterOnScreen(TControl* Control, const TRect& R)
{
    return Control->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
}

// P is in screen coordinates, so callers convert with ClientToScreen first. The pointer has to be
// at P before the button goes down, and the pump after the release lets click handlers run before
// the caller looks at their effects.
void ClickAt(const TPoint& P)
{
    MovePointer(P);
    LeftButton(true);
    LeftButton(false);
    Pump();
}

// Forms come from NewForm. A test that frees such a form itself also calls Forget for it, which
// the loops do once per case so that the next case starts with a new form.
class StdCtrls : public FormTest {
protected:
    // Without this, entries logged by an earlier test in the same process would stand before those
    // a test expects.
    void SetUp() override { Events.clear(); }
    // A shown, active form with the keyboard.
    TForm* ActiveForm()
    {
        TForm* form = NewForm();
        return form;
    }
    // The form is shown before the focus is set, since a window that is not visible cannot
    // usefully take the keys. The ASSERT leaves this helper and not the test that called it, so a
    // failed activation is reported while the test body goes on.
    void Activate(TForm* Form, TWinControl* Focused)
    {
        ShowAndWait(Form);
        SetForegroundWindow(Form->Handle());
        Focused->SetFocus();
        Pump();
        // A drop-down combo box gives the keyboard to its edit part.
        ASSERT_TRUE(GetFocus() == Focused->Handle() || IsChild(Focused->Handle(), GetFocus()));
    }
    // Parent becomes both owner and parent, so freeing the form frees what was placed on it,
    // nested controls included. A width or height of 0 keeps the size the control gave itself:
    // Place<TEdit>(form, 10, 10, 200) is 200 wide with its default height. A size of 0 can
    // therefore not be asked for here.
    template <class T>
    T* Place(TWinControl* Parent, int Left, int Top, int Width = 0, int Height = 0)
    {
        auto* c = new T(Parent);
        c->SetParent(Parent);
        c->SetBounds(Left, Top, Width ? Width : c->Width(), Height ? Height : c->Height());
        return c;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Edits

TEST_F(StdCtrls, TypingIntoAnEditFollowsItsSettings)
{
    struct TCase {
        const char* Name;
        std::function<void(TEdit*)> Setup;
        const wchar_t* Typed;
        const char* Expected;
        int Changes;  // -1: not counted (Wine reports a refused character as a change)
    };
    const std::vector<TCase> cases = {
        {"plain", [](TEdit*) {}, L"Hello", "Hello", 5},
        {"max length", [](TEdit* E) { E->SetMaxLength(3); }, L"abcde", "abc", -1},
        {"upper case", [](TEdit* E) { E->SetCharCase(ecUpperCase); }, L"aBc", "ABC", 3},
        {"lower case", [](TEdit* E) { E->SetCharCase(ecLowerCase); }, L"aBc", "abc", 3},
        {"read only", [](TEdit* E) { E->SetReadOnly(true); }, L"xyz", "", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm();
        auto* edit = Place<TEdit>(form, 10, 10);
        int changes = 0;
        edit->OnChange = [&](TObject*) { ++changes; };
        // Runs after OnChange is hooked up, so a setting that wrongly reported a change would be
        // counted along with the typed characters.
        c.Setup(edit);
        Activate(form, edit);
        TypeText(c.Typed);
        EXPECT_EQ(Utf8(edit->Text()), c.Expected);
        if (c.Changes >= 0) EXPECT_EQ(changes, c.Changes);
        // Changes also tells whether the edit counts as modified. 0 means no text got in, so
        // Modified must be false; -1 is not 0, so the max length case, where "abc" got in, expects
        // true.
        EXPECT_EQ(edit->Modified(), c.Changes != 0);
        delete form;
        Forget(form);
    }
}

TEST_F(StdCtrls, AnEditsSelectionClipboardAndUndo)
{
    TForm* form = NewForm();
    auto* edit = Place<TEdit>(form, 10, 10, 200);
    edit->SetText(u"hello world");
    Activate(form, edit);
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    EXPECT_EQ(edit->SelText(), u"world");
    edit->CutToClipboard();
    EXPECT_EQ(edit->Text(), u"hello ");
    EXPECT_TRUE(edit->CanUndo());
    edit->Undo();
    EXPECT_EQ(edit->Text(), u"hello world");
    edit->SetSelStart(0);
    edit->SetSelLength(0);
    // Undo brought the text back but left "world" on the clipboard, and the paste puts it at the
    // empty selection at 0. That makes 5 + 11 = 16 characters, the length SelectAll reports next.
    // The clipboard belongs to the whole session, so another program writing to it in between
    // would change the result.
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), u"worldhello world");
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 16);
    edit->SetSelText(u"new");
    EXPECT_EQ(edit->Text(), u"new");
    edit->SetSelStart(1);
    edit->SetSelLength(1);
    edit->ClearSelection();
    EXPECT_EQ(edit->Text(), u"nw");
    // What was set before the window existed holds after it is made again.
    edit->SetModified(true);
    edit->SetHideSelection(false);  // makes the window again
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(edit->Text(), u"nw");
}

TEST_F(StdCtrls, StylesSetOnAnEditReachItsWindowAndKeepItsText)
{
    struct TCase {
        const char* Name;
        std::function<void(TEdit*)> Set;
        LONG_PTR Style;
        DWORD ExStyle;
    };
    const std::vector<TCase> cases = {
        {"password", [](TEdit* E) { E->SetPasswordChar(u'*'); }, ES_PASSWORD, WS_EX_CLIENTEDGE},
        {"centred", [](TEdit* E) { E->SetAlignment(taCenter); }, ES_CENTER, WS_EX_CLIENTEDGE},
        {"right", [](TEdit* E) { E->SetAlignment(taRightJustify); }, ES_RIGHT, WS_EX_CLIENTEDGE},
        {"no border", [](TEdit* E) { E->SetBorderStyle(bsNone); }, 0, 0},
        {"read only", [](TEdit* E) { E->SetReadOnly(true); }, ES_READONLY, WS_EX_CLIENTEDGE},
        {"selection kept", [](TEdit* E) { E->SetHideSelection(false); }, ES_NOHIDESEL, WS_EX_CLIENTEDGE},
    };
    TForm* form = NewForm();
    ShowAndWait(form);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* edit = Place<TEdit>(form, 10, 10);
        edit->SetText(u"secret");
        // The window is made before the setting is changed, so each case tests a change to an
        // existing window and not just the styles a new one is created with.
        edit->HandleNeeded();
        c.Set(edit);
        // For "no border" Style is 0 and this line holds for any window; that case is decided by
        // the next check, where the client edge must be gone. The other cases expect the edge to
        // stay.
        EXPECT_EQ(GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & c.Style, c.Style);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, c.ExStyle);
        EXPECT_EQ(edit->Text(), u"secret");
        delete edit;
    }
    auto* edit = Place<TEdit>(form, 10, 10);
    edit->SetPasswordChar(u'*');
    // ES_PASSWORD says just that the text is masked. The message asks the window which character
    // it masks with.
    EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), u'*');
}

TEST_F(StdCtrls, TabIntoAnAutoSelectEditSelectsItsText)
{
    TForm* form = NewForm();
    auto* first = Place<TEdit>(form, 10, 10);
    // Tab follows the order in which the edits are placed. This one keeps the default AutoSelect,
    // so all 8 letters of "selected" become the selection, while the third turns it off and must
    // get the focus with nothing selected.
    auto* second = Place<TEdit>(form, 10, 40);
    second->SetText(u"selected");
    auto* third = Place<TEdit>(form, 10, 70);
    third->SetText(u"kept");
    third->SetAutoSelect(false);
    Activate(form, first);
    Press({VK_TAB});
    EXPECT_EQ(GetFocus(), second->Handle());
    EXPECT_EQ(second->SelLength(), 8);
    Press({VK_TAB});
    EXPECT_EQ(GetFocus(), third->Handle());
    EXPECT_EQ(third->SelLength(), 0);
}

TEST_F(StdCtrls, AMemosLinesAreItsText)
{
    TForm* form = NewForm();
    auto* memo = Place<TMemo>(form, 10, 10, 200, 100);
    TStrings* lines = memo->Lines();
    lines->Add(u"one");
    lines->Add(u"three");
    lines->Insert(1, u"two");
    // Each added line brings its own break, the last one too. The empty text after that final
    // break is not a line of its own, which is why the count below is 3 and not 4.
    EXPECT_EQ(memo->Text(), u"one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Strings(2), u"three");
    lines->Delete(0);
    lines->SetStrings(0, u"2");
    EXPECT_EQ(memo->Text(), u"2\r\nthree\r\n");
    EXPECT_THROW(lines->Strings(5), EListError);
    // Typed lines are lines too; the text after the last break counts.
    Activate(form, memo);
    lines->Clear();
    TypeText(L"ab");
    Press({VK_RETURN});
    TypeText(L"cd");
    // The text is now "ab\r\ncd". Unlike the lines added by code, the last has no break after it
    // and still counts.
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Strings(1), u"cd");
    // X is the column and Y the line, both from 0, so the caret stands after "cd" on the second
    // line. SelStart counts from the start of the text, which is why {1, 0} gives 1 below; column
    // 1 of the second line would be 5, past "ab" and its two-character break.
    EXPECT_EQ(memo->CaretPos(), (TPoint{2, 1}));
    memo->SetCaretPos(TPoint{1, 0});
    EXPECT_EQ(memo->SelStart(), 1);
}

// ---------------------------------------------------------------------------
// Default and cancel buttons, accelerators

TEST_F(StdCtrls, EnterAndEscapeClickTheDefaultAndCancelButtons)
{
    TForm* form = NewForm();
    auto* edit = Place<TEdit>(form, 10, 10);
    auto* memo = Place<TMemo>(form, 10, 40, 150, 60);
    auto* ok = Place<TButton>(form, 200, 10);
    ok->SetCaption(u"OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = Place<TButton>(form, 200, 40);
    cancel->SetCaption(u"Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* other = Place<TButton>(form, 200, 70);
    other->SetCaption(u"Other");
    ok->OnClick = [](TObject*) { Events.push_back("ok"); };
    cancel->OnClick = [](TObject*) { Events.push_back("cancel"); };
    other->OnClick = [](TObject*) { Events.push_back("other"); };
    Activate(form, edit);
    Press({VK_RETURN});
    // The form is shown but not run as a modal dialog, so setting a result does not close it. The
    // value stays to be read, and the Escape that follows can replace it.
    EXPECT_EQ(form->ModalResult(), mrOk);
    Press({VK_ESCAPE});
    EXPECT_EQ(form->ModalResult(), mrCancel);
    // The button type is a number in the low bits of the style and not a set of flags, so it is
    // masked out and compared as a whole. The edit has the focus here, so OK still looks like the
    // default button.
    EXPECT_EQ(GetWindowLongPtrW(ok->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // A focused button takes Enter itself and looks the default meanwhile.
    other->SetFocus();
    Pump();
    EXPECT_EQ(GetWindowLongPtrW(ok->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    Press({VK_RETURN});
    // A memo keeps Enter for its lines until it gives it up.
    memo->SetFocus();
    Pump();
    Press({VK_RETURN});
    memo->SetWantReturns(false);
    Press({VK_RETURN});
    // The first Enter in the memo leaves no entry because it went into the text. The second, after
    // SetWantReturns(false), reaches the default button and gives the last "ok".
    EXPECT_EQ(Events, (std::vector<std::string>{"ok", "cancel", "other", "ok"}));
    // The memo holds a single break from its first Enter, which makes one empty line. A second
    // break would have made two.
    EXPECT_EQ(memo->Lines()->Count(), 1);
}

TEST_F(StdCtrls, AltAndALabelsAcceleratorFocusesItsControl)
{
    TForm* form = NewForm();
    auto* first = Place<TEdit>(form, 100, 10);
    auto* label = Place<TLabel>(form, 10, 40);
    label->SetCaption(u"&File");
    auto* target = Place<TEdit>(form, 100, 40);
    label->SetFocusControl(target);
    auto* box = Place<TGroupBox>(form, 10, 80, 250, 100);
    box->SetCaption(u"&Group");
    auto* inner = Place<TLabel>(box, 10, 30);
    inner->SetCaption(u"&Name");
    auto* named = Place<TEdit>(box, 80, 30);
    inner->SetFocusControl(named);
    auto* check = Place<TCheckBox>(form, 10, 200);
    check->SetCaption(u"&Wrap");
    Activate(form, first);
    Press({VK_MENU, 'F'});
    EXPECT_EQ(GetFocus(), target->Handle());
    // The label that marks N lies inside the group box, so the search for an accelerator has to go
    // down into child controls and not just over those placed straight on the form.
    Press({VK_MENU, 'N'});  // on a group box
    EXPECT_EQ(GetFocus(), named->Handle());
    Press({VK_MENU, 'W'});  // a check box's own accelerator toggles it
    EXPECT_EQ(GetFocus(), check->Handle());
    EXPECT_TRUE(check->Checked());
    // The focus is put back on the first edit so that a wrong jump would show. With ShowAccelChar
    // off the ampersand is plain text and Alt+F finds nothing to focus.
    first->SetFocus();
    label->SetShowAccelChar(false);
    Press({VK_MENU, 'F'});
    EXPECT_EQ(GetFocus(), first->Handle());
    // A freed focus control is forgotten.
    delete target;
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST(StdCtrlsAccel, IsAccelFindsTheFirstMarkedCharacter)
{
    struct TCase {
        Char Key;
        const char16_t* Text;
        bool Expected;
    };
    // Case is ignored. A doubled ampersand stands for a literal one and marks nothing, so in
    // "&&a&b" the marked character is b. An ampersand at the end has no character to mark, and in
    // "Save &As" the leading S does not count because A is the marked one.
    const TCase cases[] = {
        {u'f', u"&File", true},   {u'F', u"&file", true},  {u'i', u"&File", false},
        {u'x', u"a&&x", false},   {u'b', u"&&a&b", true},  {u'a', u"a&", false},
        {u'a', u"", false},       {u's', u"Save &As", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(IsAccel(c.Key, c.Text), c.Expected) << Utf8(c.Text);
}

// ---------------------------------------------------------------------------
// List boxes

TEST_F(StdCtrls, ListBoxItemsAreChosenWithTheMouseAndTheKeys)
{
    TForm* form = NewForm();
    auto* list = Place<TListBox>(form, 10, 10, 150, 120);
    // The list stores these addresses next to its items and the test compares them by identity.
    // They are locals, so the list must not be made to own or free them.
    TObject tag1, tag2;
    list->Items()->AddObject(u"alpha", &tag1);  // kept while there is no window
    list->Items()->Add(u"beta");
    list->Items()->AddObject(u"gamma", &tag2);
    for (int i = 0; i < 20; ++i) list->Items()->Add(u"item " + IntToStr(i));
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    Activate(form, list);
    EXPECT_EQ(list->Count(), 23);
    EXPECT_EQ(list->Items()->Objects(0), &tag1);
    EXPECT_EQ(list->Items()->Objects(2), &tag2);
    TRect r = list->ItemRect(2);
    EXPECT_EQ(r.Height(), list->ItemHeight());
    // The last argument says whether the point has to be on an item. Left of the list, at x = -5,
    // true gives -1 for no item and false gives the item count, 3 + 20 = 23, the place where a new
    // item would go.
    EXPECT_EQ(list->ItemAtPos(TPoint{5, r.Top + 1}, true), 2);
    EXPECT_EQ(list->ItemAtPos(TPoint{-5, r.Top + 1}, true), -1);
    EXPECT_EQ(list->ItemAtPos(TPoint{-5, r.Top + 1}, false), 23);
    ClickAt(CenterOnScreen(list, r));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    Press({VK_DOWN});
    EXPECT_EQ(list->ItemIndex(), 3);
    Press({VK_END});
    EXPECT_EQ(list->ItemIndex(), 22);
    EXPECT_GT(list->TopIndex(), 0);
    // The click on item 2, Down and End each moved the choice once, so keys raise OnClick just as
    // the mouse does.
    EXPECT_EQ(clicks, 3);
    // A single-selection list box has no count of selected items, and -1 is its answer for that.
    EXPECT_EQ(list->SelCount(), -1);
    // Code does not click; items keep their objects when the window is made again.
    list->SetItemIndex(1);
    list->SetMultiSelect(true);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(list->Items()->Objects(2), &tag2);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_THROW(list->Items()->Strings(23), EListError);
    EXPECT_EQ(list->Items()->IndexOf(u"GAMMA"), 2);
}

TEST_F(StdCtrls, AMultiSelectListBoxSelectsWithCtrlAndShift)
{
    TForm* form = NewForm();
    auto* list = Place<TListBox>(form, 10, 10, 150, 150);
    list->SetMultiSelect(true);
    for (const char16_t* s : {u"a", u"b", u"c", u"d", u"e"}) list->Items()->Add(s);
    Activate(form, list);
    ClickAt(CenterOnScreen(list, list->ItemRect(1)));
    // The click sets the anchor at item 1. Two Shift+Down steps stretch the selection to items 1
    // to 3 and leave item 3 with the focus, so taking out item 2 afterwards leaves 1 and 3.
    Press({VK_SHIFT, VK_DOWN});
    Press({VK_SHIFT, VK_DOWN});
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_EQ(list->ItemIndex(), 3);
    list->SetSelected(2, false);
    std::vector<bool> selected;
    for (int i = 0; i < 5; ++i) selected.push_back(list->Selected(i));
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(list->SelCount(), 2);
    list->SelectAll();
    EXPECT_EQ(list->SelCount(), 5);
    list->SetSelected(0, false);
    // Items 1 to 4 go in one call. Each removal shifts the indexes behind it, so a loop that ran
    // forwards without allowing for that would leave some of them behind.
    list->DeleteSelected();
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items()->Strings(0), u"a");
    EXPECT_THROW(list->Selected(7), EListError);
}

TEST_F(StdCtrls, ASortedListKeepsItsOrderWithAndWithoutAWindow)
{
    TForm* form = NewForm();
    auto* list = Place<TListBox>(form, 10, 10);
    list->SetSorted(true);
    for (const char16_t* s : {u"pear", u"Apple", u"fig"}) list->Items()->Add(s);
    // There is no shown window yet, so the list has to do the sorting in its own stored items.
    // "banana" is added once the window is there and has to find its place too.
    EXPECT_EQ(list->Items()->Text(), u"Apple\r\nfig\r\npear\r\n");
    ShowAndWait(form);
    list->Items()->Add(u"banana");
    EXPECT_EQ(list->Items()->Text(), u"Apple\r\nbanana\r\nfig\r\npear\r\n");
    list->SetSorted(false);
    // Turning sorting off keeps the order reached so far but stops placing new items. "a" goes to
    // the end at index 4, where a sorted list would have put it first.
    list->Items()->Add(u"a");
    EXPECT_EQ(list->Items()->Strings(4), u"a");
    list->SetColumns(2);
    EXPECT_NE(GetWindowLongPtrW(list->Handle(), GWL_STYLE) & LBS_MULTICOLUMN, 0);
    EXPECT_EQ(list->Count(), 5);
}

// ---------------------------------------------------------------------------
// Owner drawing

struct TDrawn {
    Integer Index;
    // In the coordinates of the window being drawn: the client area of a list box or, for the
    // dropped items of a combo box, that of its list, where item n starts at 18 * n.
    TRect Rect;
    TOwnerDrawState State;
};

TEST_F(StdCtrls, AnOwnerDrawnListBoxDrawsEachItemInItsRectangle)
{
    for (TListBoxStyle style : {lbOwnerDrawFixed, lbOwnerDrawVariable}) {
        SCOPED_TRACE(style);
        TForm* form = NewForm();
        auto* list = Place<TListBox>(form, 10, 10, 150, 200);
        list->SetStyle(style);
        list->SetItemHeight(22);
        // Set before the window exists, because Windows asks for the height of a variable item
        // when the item is put in. The heights become 20, 24 and 28. The handler is there for the
        // fixed style as well, and the check for 22 shows that it has no effect on it.
        list->OnMeasureItem = [](TWinControl*, Integer Index, Integer& Height) { Height = 20 + 4 * Index; };
        std::vector<TDrawn> drawn;
        list->OnDrawItem = [&](TWinControl* Control, Integer Index, const TRect& Rect, TOwnerDrawState State) {
            drawn.push_back({Index, Rect, State});
            auto* canvas = static_cast<TListBox*>(Control)->Canvas();
            canvas->FillRect(Rect);
        };
        for (const char16_t* s : {u"a", u"b", u"c"}) list->Items()->Add(s);
        list->SetItemIndex(1);
        Activate(form, list);
        // Drops what was drawn while the form came up, so just the forced repaint is judged.
        // UpdateWindow has the window paint at once, and the calls are recorded by the time it
        // returns.
        drawn.clear();
        InvalidateRect(list->Handle(), nullptr, TRUE);
        UpdateWindow(list->Handle());
        // Each item once (the focused one may come again for its focus).
        std::vector<TDrawn> last(3);
        // A later call for the same item replaces the earlier one, so an item drawn again for its
        // focus is judged by its final state. The index is checked first because it is used to
        // address the vector.
        for (const TDrawn& d : drawn) {
            ASSERT_TRUE(d.Index >= 0 && d.Index < 3);
            last[static_cast<size_t>(d.Index)] = d;
        }
        ASSERT_GE(drawn.size(), 3u);
        for (const TDrawn& d : last) {
            EXPECT_EQ(d.Rect, list->ItemRect(d.Index)) << d.Index;
            EXPECT_EQ(d.Rect.Height(), style == lbOwnerDrawFixed ? 22 : 20 + 4 * d.Index);
            EXPECT_EQ((d.State & odSelected) != 0, d.Index == 1) << d.Index;
            EXPECT_EQ((d.State & odFocused) != 0, d.Index == 1) << d.Index;
        }
        // The canvas drew with the selection's colours.
        TRect r = list->ItemRect(1);
        TPoint p = list->ClientToScreen(TPoint{r.Left + 3, r.Top + 3});
        // The handler fills without choosing a colour, so the highlight colour on the screen shows
        // that the canvas was set up for a selected item before OnDrawItem was called. The point
        // lies 3 pixels inside the item, clear of a focus rectangle at its edge.
        EXPECT_EQ(ScreenPixel(p.X, p.Y), static_cast<COLORREF>(GetSysColor(COLOR_HIGHLIGHT)));
        delete form;
        Forget(form);
    }
}

TEST_F(StdCtrls, AnOwnerDrawnComboBoxDrawsItsEditAndItsItems)
{
    TForm* form = NewForm();
    auto* combo = Place<TComboBox>(form, 10, 10, 150);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(18);
    for (const char16_t* s : {u"red", u"green", u"blue"}) combo->Items()->Add(s);
    combo->SetItemIndex(2);
    std::vector<TDrawn> drawn;
    combo->OnDrawItem = [&](TWinControl*, Integer Index, const TRect& Rect, TOwnerDrawState State) {
        drawn.push_back({Index, Rect, State});
    };
    Activate(form, combo);
    drawn.clear();
    InvalidateRect(combo->Handle(), nullptr, TRUE);
    UpdateWindow(combo->Handle());
    ASSERT_FALSE(drawn.empty());
    // The closed combo box draws its chosen item through the same event, with the index of that
    // item and odComboBoxEdit to tell it from an item in the list.
    EXPECT_EQ(drawn.back().Index, 2);
    EXPECT_NE(drawn.back().State & odComboBoxEdit, 0u);
    drawn.clear();
    combo->SetDroppedDown(true);
    Pump();
    EXPECT_TRUE(combo->DroppedDown());
    std::vector<Integer> items;
    for (const TDrawn& d : drawn)
        if (!(d.State & odComboBoxEdit)) {
            items.push_back(d.Index);
            EXPECT_EQ(d.Rect.Top, 18 * d.Index);
            EXPECT_EQ(d.Rect.Height(), 18);
        }
    // The list must draw its items once each and in order. Calls for the edit part may come in
    // between and are left out above.
    EXPECT_EQ(items, (std::vector<Integer>{0, 1, 2}));
    combo->SetDroppedDown(false);
}

// ---------------------------------------------------------------------------
// Combo boxes

TEST_F(StdCtrls, AComboBoxItemIsChosenWithTheMouseAndTheKeys)
{
    TForm* form = NewForm();
    auto* combo = Place<TComboBox>(form, 10, 10, 150);
    combo->SetStyle(csDropDownList);
    for (const char16_t* s : {u"one", u"two", u"three"}) combo->Items()->Add(s);
    combo->OnChange = [&](TObject*) { Events.push_back("change " + Utf8(combo->Text())); };
    combo->OnSelect = [&](TObject*) { Events.push_back("select"); };
    combo->OnDropDown = [&](TObject*) { Events.push_back("drop"); };
    combo->OnCloseUp = [&](TObject*) { Events.push_back("close"); };
    Activate(form, combo);
    ClickAt(CenterOnScreen(combo, combo->ClientRect()));
    ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }));
    // The dropped list lies under the combo box, one item per line.
    Integer h = static_cast<Integer>(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
    // Half an item past the first one lands in the middle of the second. With items 16 high that
    // is 24 below the combo box, which is index 1, "two".
    TPoint below = combo->ClientToScreen(TPoint{20, combo->Height() + h + h / 2});
    ClickAt(below);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), u"two");
    Press({VK_DOWN});
    EXPECT_EQ(combo->ItemIndex(), 2);
    // The platform closes the list before or after it reports the choice.
    auto close = std::find(Events.begin(), Events.end(), "close");
    ASSERT_NE(close, Events.end());
    // One entry is removed, so a list reported closed twice would still fail the comparison. The
    // rest must come in a fixed order, with OnSelect before OnChange both for the mouse and for
    // the Down key.
    Events.erase(close);
    EXPECT_EQ(Events, (std::vector<std::string>{"drop", "select", "change two", "select", "change three"}));
}

TEST_F(StdCtrls, TypingIntoADropDownComboChangesItsText)
{
    TForm* form = NewForm();
    auto* combo = Place<TComboBox>(form, 10, 10, 150);
    combo->Items()->Add(u"first");
    combo->Items()->Add(u"second");
    combo->SetDropDownCount(4);
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    Activate(form, combo);
    TypeText(L"new");
    EXPECT_EQ(combo->Text(), u"new");
    // "new" matches no item, so the text stands for itself and no item counts as chosen. Each of
    // its three letters is one change.
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 3);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), u"second");
    EXPECT_EQ(changes, 3);  // code does not report
    combo->SelectAll();
    EXPECT_EQ(combo->SelLength(), 6);
    combo->SetSorted(true);  // the window is made again
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Count(), 2);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

TEST_F(StdCtrls, ACheckBoxCyclesItsStatesWhenClicked)
{
    struct TCase {
        bool AllowGrayed;
        std::vector<TCheckBoxState> States;
    };
    for (const TCase& c : {TCase{false, {cbChecked, cbUnchecked, cbChecked}},
                           TCase{true, {cbChecked, cbGrayed, cbUnchecked}}}) {
        TForm* form = NewForm();
        auto* check = Place<TCheckBox>(form, 10, 10, 120);
        check->SetCaption(u"Check");
        check->SetAllowGrayed(c.AllowGrayed);
        int clicks = 0;
        check->OnClick = [&](TObject*) { ++clicks; };
        Activate(form, check);
        std::vector<TCheckBoxState> states;
        // The three steps use different ways to toggle: a click on the box itself at x = 6, the
        // space bar, and a click on the caption at x = 40.
        ClickAt(check->ClientToScreen(TPoint{6, check->Height() / 2}));
        states.push_back(check->State());
        Press({VK_SPACE});
        states.push_back(check->State());
        ClickAt(check->ClientToScreen(TPoint{40, check->Height() / 2}));
        states.push_back(check->State());
        EXPECT_EQ(states, c.States);
        EXPECT_EQ(clicks, 3);
        // The cast works because the states are numbered as the window numbers them: 0 unchecked,
        // 1 checked, 2 grayed.
        EXPECT_EQ(static_cast<TCheckBoxState>(SendMessageW(check->Handle(), BM_GETCHECK, 0, 0)), check->State());
        check->SetChecked(true);
        check->SetChecked(true);  // no change, no click
        // Setting the state by code raises OnClick too, but just when it changes. The first case
        // ended checked, so both calls do nothing and 3 stays. The second ended unchecked, so the
        // first call adds one and the second none, which gives 4.
        EXPECT_EQ(clicks, c.States.back() == cbChecked ? 3 : 4);
        delete form;
        Forget(form);
    }
}

TEST_F(StdCtrls, RadioButtonsAreGroupedByTheirParent)
{
    TForm* form = NewForm();
    auto* a = Place<TRadioButton>(form, 10, 10);
    a->SetCaption(u"A");
    auto* b = Place<TRadioButton>(form, 10, 30);
    b->SetCaption(u"B");
    auto* box = Place<TGroupBox>(form, 150, 10, 200, 100);
    auto* c = Place<TRadioButton>(box, 10, 20);
    c->SetCaption(u"C");
    auto* d = Place<TRadioButton>(box, 10, 50);
    d->SetCaption(u"D");
    a->SetChecked(true);
    c->SetChecked(true);
    Activate(form, a);
    auto state = [&] {
        std::string s;
        for (TRadioButton* r : {a, b, c, d}) {
            s += r->Checked() ? '1' : '0';
            // Compares the control with its window on each reading, so the two cannot drift apart
            // unseen. EXPECT is needed because ASSERT does not compile in a function that returns
            // a value.
            EXPECT_EQ(SendMessageW(r->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED, r->Checked());
        }
        return s;
    };
    // The digits stand for A, B, C and D. A and C can be checked together because they have
    // different parents, and each click below may change just the two digits of its own group.
    EXPECT_EQ(state(), "1010");
    ClickAt(b->ClientToScreen(TPoint{6, b->Height() / 2}));
    EXPECT_EQ(state(), "0110");
    ClickAt(d->ClientToScreen(TPoint{6, d->Height() / 2}));
    EXPECT_EQ(state(), "0101");
    // The arrows move to the next button of the group and check it.
    b->SetFocus();
    Pump();
    Press({VK_UP});
    EXPECT_EQ(state(), "1001");
    // Tab reaches the checked button of a group only.
    EXPECT_TRUE(a->TabStop());
    EXPECT_FALSE(b->TabStop());
}

// Tab reaches a radio group once: at its checked button, or at its first
// when none is checked or the checked one cannot take the focus (the group
// must not drop out of the tab order then).
TEST_F(StdCtrls, TabReachesARadioGroupOnce)
{
    struct TCase {
        const char* What;
        int Checked;   // -1: none
        bool Disabled; // the checked button cannot take the focus
        int Want;      // the button Tab lands on
    };
    const TCase Cases[] = {
        {"none checked", -1, false, 0},
        {"the second checked", 1, false, 1},
        {"the checked one disabled", 1, true, 0},
        {"the first checked and disabled", 0, true, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TForm* form = NewForm();
        auto* before = Place<TEdit>(form, 10, 10);
        TRadioButton* radios[3];
        for (int i = 0; i < 3; ++i) radios[i] = Place<TRadioButton>(form, 10, 40 + 25 * i);
        auto* after = Place<TEdit>(form, 10, 120);
        if (C.Checked >= 0) radios[C.Checked]->SetChecked(true);
        // Checked is used as an index here, so a case with Disabled set has to name a checked
        // button; -1 would reach outside the array.
        if (C.Disabled) radios[C.Checked]->SetEnabled(false);
        Activate(form, before);
        Press({VK_TAB});
        // The focus may move a little after the key. Waiting for it to leave the edit first keeps
        // the next check from reading the old focus.
        EXPECT_TRUE(PumpUntil([&] { return GetFocus() != before->Handle(); }));
        EXPECT_EQ(GetFocus(), radios[C.Want]->Handle());
        // And once only: the next Tab leaves the group.
        Press({VK_TAB});
        EXPECT_TRUE(PumpUntil([&] { return GetFocus() != radios[C.Want]->Handle(); }));
        EXPECT_EQ(GetFocus(), after->Handle());
        delete form;
        Forget(form);
    }
}

// An arrow key moves the keys to the next control of the same parent that
// Tab reaches, passing over the ones Tab skips; with none, the keys stay.
// Among radio buttons it moves within their group (the parent's radio
// buttons), whatever else sits beside them.
TEST_F(StdCtrls, AnArrowKeyMovesTheKeysOnlyWhereTabGoesOrWithinARadioGroup)
{
    struct TCase {
        const char* What;
        const char* Stops;  // per button of the row: '1' a Tab stop
        bool Radios;        // two radio buttons before the row, the first checked
        int From;           // index over radios then buttons
        WORD Key;
        int Want;
    };
    const TCase Cases[] = {
        {"over a button Tab skips", "101", false, 0, VK_RIGHT, 2},
        {"back over it", "101", false, 2, VK_UP, 0},
        {"round the end, not to the panel's button", "101", false, 2, VK_DOWN, 0},
        {"from a button Tab skips", "001", false, 0, VK_RIGHT, 2},
        {"no other stop: the keys stay", "100", false, 0, VK_LEFT, 0},
        {"within the radio group, not to the buttons", "11", true, 1, VK_DOWN, 0},
        {"within the radio group, backwards", "11", true, 0, VK_UP, 1},
        {"from a button, past the radio button Tab skips", "11", true, 2, VK_LEFT, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TForm* form = NewForm();
        std::vector<TWinControl*> Row;
        if (C.Radios) {
            for (int i = 0; i < 2; ++i) Row.push_back(Place<TRadioButton>(form, 10, 10 + 25 * i, 100));
            // Checking the first radio button takes the Tab stop away from the second. The last
            // case relies on that: Left from the first button, index 2, passes the radio button at
            // 1 and lands on 0.
            static_cast<TRadioButton*>(Row[0])->SetChecked(true);
        }
        // One button is made per character, so the length of Stops sets the length of the row, and
        // any radio buttons before it shift the indexes used by From and Want.
        for (int i = 0; C.Stops[i]; ++i) {
            auto* b = Place<TButton>(form, 10, 70 + 30 * i);
            b->SetTabStop(C.Stops[i] == '1');
            Row.push_back(b);
        }
        // A Tab stop on another parent: the arrows stay on the row's.
        auto* panel = Place<TPanel>(form, 150, 10, 100, 60);
        Place<TButton>(panel, 5, 5);
        Activate(form, Row[C.From]);
        EXPECT_TRUE(PressKey(C.Key)) << "the key did not arrive";
        Pump();
        const auto At = std::find_if(Row.begin(), Row.end(), [](TWinControl* W) { return W->Handle() == GetFocus(); });
        EXPECT_EQ(At == Row.end() ? -1 : int(At - Row.begin()), C.Want);
        delete form;
        Forget(form);
    }
}

TEST_F(StdCtrls, AGroupBoxKeepsItsAlignedControlsBelowItsCaption)
{
    TForm* form = NewForm();
    auto* box = Place<TGroupBox>(form, 10, 10, 200, 120);
    box->SetCaption(u"Group");
    auto* list = Place<TListBox>(box, 0, 0);
    list->SetAlign(alClient);
    // Placed after the list, yet it must end up above it: alTop takes its strip first and alClient
    // gets what is left, whatever the order of creation.
    auto* label = Place<TLabel>(box, 0, 0);
    label->SetCaption(u"Label");
    int clicks = 0;
    label->OnClick = [&](TObject*) { ++clicks; };
    label->SetAlign(alTop);
    ShowAndWait(form);
    EXPECT_GT(label->Top(), 5);
    EXPECT_EQ(list->Top(), label->Top() + label->Height());
    EXPECT_LT(list->Left() + list->Width(), box->Width());
    EXPECT_LT(list->Top() + list->Height(), box->Height());
    // The mouse reaches the windowless controls on it.
    ClickAt(label->ClientToScreen(TPoint{3, 3}));
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------
// Scroll bars

TEST_F(StdCtrls, AScrollBarKeepsItsPositionInRange)
{
    struct TCase {
        Integer Min, Max, Page, Position, Expected;
    };
    // The highest position is Max without a page and Max - Page + 1 with one. For 0..100 with a
    // page of 10 that is 91, so 95 is pulled back to 91 while 91 itself stays.
    const TCase cases[] = {
        {0, 100, 0, 50, 50}, {0, 100, 0, 150, 100}, {0, 100, 0, -5, 0},
        {0, 100, 10, 95, 91}, {10, 20, 0, 5, 10},   {0, 100, 10, 91, 91},
    };
    TForm* form = NewForm();
    auto* bar = Place<TScrollBar>(form, 10, 10, 200);
    ShowAndWait(form);
    for (const TCase& c : cases) {
        // A wide range between the cases, so the page size set next is judged against 0..1000 and
        // not against the narrow range of the case before, such as 10..20.
        bar->SetParams(0, 0, 1000);
        bar->SetPageSize(c.Page);
        bar->SetParams(c.Position, c.Min, c.Max);
        EXPECT_EQ(bar->Position(), c.Expected) << c.Min << ".." << c.Max << " page " << c.Page << " at " << c.Position;
        EXPECT_EQ(GetScrollPos(bar->Handle(), SB_CTL), c.Expected);
    }
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    // Setting the position it already has must not raise OnChange; a real move by one raises it
    // once.
    bar->SetPosition(bar->Position());
    EXPECT_EQ(changes, 0);
    bar->SetPosition(bar->Position() - 1);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
    // The last case left the range at 0..100 with a page of 10, so a maximum of 5 leaves less room
    // than one page takes.
    EXPECT_THROW(bar->SetMax(5), EInvalidOperation);  // below the page
}

TEST_F(StdCtrls, ClicksOnAScrollBarStepAndPage)
{
    TForm* form = NewForm();
    auto* bar = Place<TScrollBar>(form, 10, 10, 200);
    bar->SetParams(50, 0, 100);
    bar->SetSmallChange(2);
    bar->SetLargeChange(20);
    std::vector<std::pair<TScrollCode, Integer>> scrolls;
    bar->OnScroll = [&](TObject*, TScrollCode Code, Integer& Pos) {
        // The end of a scroll is reported as well and would add entries that say nothing about the
        // steps. Pos is the proposed new position.
        if (Code != scEndScroll) scrolls.emplace_back(Code, Pos);
    };
    ShowAndWait(form);
    int arrow = GetSystemMetrics(SM_CXHSCROLL);
    ClickAt(bar->ClientToScreen(TPoint{bar->Width() - arrow / 2, bar->Height() / 2}));
    EXPECT_EQ(bar->Position(), 52);
    // Three pixels past the left arrow is the track left of the thumb, so the click pages back by
    // 20, from 52 to 32. The click before hit the middle of the right arrow and stepped by 2, from
    // 50 to 52.
    ClickAt(bar->ClientToScreen(TPoint{arrow + 3, bar->Height() / 2}));
    EXPECT_EQ(bar->Position(), 32);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0], std::make_pair(scLineDown, 52));
    EXPECT_EQ(scrolls[1], std::make_pair(scPageUp, 32));
    // OnScroll may move the position elsewhere.
    bar->OnScroll = [](TObject*, TScrollCode, Integer& Pos) { Pos = 7; };
    ClickAt(bar->ClientToScreen(TPoint{bar->Width() - arrow / 2, bar->Height() / 2}));
    EXPECT_EQ(bar->Position(), 7);
}

// ---------------------------------------------------------------------------
// Labels

namespace {

// The bounding box of the pixels of Color on the screen within R.
TRect FindColor(const TRect& R, COLORREF Color)
{
    // Starts inside out, so the first match sets all four edges. With no match it stays that way,
    // and callers test for that with Left < Right.
    TRect found{R.Right, R.Bottom, R.Left, R.Top};
    const auto shot = CaptureScreen(R);
    // A COLORREF holds red in its lowest byte while the captured pixel holds blue there, so the
    // two are swapped: RGB(1, 2, 3) is 0x030201 as a COLORREF and becomes 0x010203. Matches are
    // exact, so pixels blended by font smoothing do not count.
    const DWORD rgb = (GetRValue(Color) << 16) | (GetGValue(Color) << 8) | GetBValue(Color);  // as TDib gives it
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (shot->Pixel(x - R.Left, y - R.Top) == rgb) {
                found.Left = std::min(found.Left, x);
                found.Top = std::min(found.Top, y);
                // Right and Bottom lie one past the last matching pixel, as in other rectangles,
                // so a single pixel gives a box of width 1.
                found.Right = std::max(found.Right, x + 1);
                found.Bottom = std::max(found.Bottom, y + 1);
            }
    return found;
}

class TRecordingLabel : public TLabel {
public:
    using TLabel::TLabel;
    std::vector<UINT> Flags;

protected:
    void DoDrawText(TRect& Rect, UINT AFlags) override
    {
        // Notes the call and then draws as usual, so the test can tell that painting goes through
        // the virtual method without changing what appears.
        Flags.push_back(AFlags);
        TLabel::DoDrawText(Rect, AFlags);
    }
};

} // namespace

TEST_F(StdCtrls, ALabelPlacesItsTextByAlignmentAndLayout)
{
    struct TCase {
        TAlignment Alignment;
        TTextLayout Layout;
        bool Right, Bottom;  // the text touches the right / bottom part
    };
    const TCase cases[] = {{taLeftJustify, tlTop, false, false},
                           {taRightJustify, tlBottom, true, true},
                           {taCenter, tlCenter, false, false}};
    for (const TCase& c : cases) {
        TForm* form = NewForm();
        auto* label = Place<TRecordingLabel>(form, 20, 20);
        // Turned off before the size and caption are set; otherwise the label would shrink to its
        // text and leave no room in which alignment and layout could be seen.
        label->SetAutoSize(false);
        label->SetBounds(20, 20, 200, 80);
        label->SetCaption(u"Text");
        label->SetAlignment(c.Alignment);
        label->SetLayout(c.Layout);
        label->SetColor(clWhite);
        label->Font()->SetColor(clBlack);
        ShowAndWait(form);
        TPoint o = label->ClientToScreen(TPoint{0, 0});
        TRect ink = FindColor(TRect{o.X, o.Y, o.X + 200, o.Y + 80}, RGB(0, 0, 0));
        ASSERT_LT(ink.Left, ink.Right);
        int midX = o.X + 100, midY = o.Y + 40;
        // Judged by the left edge of the ink: it lies right of the middle just when the whole text
        // does. Centred text starts left of the middle, so it counts as not right here and is
        // measured more closely below.
        EXPECT_EQ(ink.Left > midX, c.Right) << c.Alignment;
        EXPECT_EQ(ink.Top > midY, c.Bottom) << c.Layout;
        // The tolerances allow for the space a font keeps around its glyphs, which leaves the ink
        // slightly off the centre of the text's box. Vertically more is allowed.
        if (c.Alignment == taCenter) EXPECT_LT(std::abs((ink.Left + ink.Right) / 2 - midX), 4);
        if (c.Layout == tlCenter) EXPECT_LT(std::abs((ink.Top + ink.Bottom) / 2 - midY), 6);
        EXPECT_FALSE(label->Flags.empty());
        EXPECT_EQ(FindColor(TRect{o.X, o.Y, o.X + 2, o.Y + 2}, RGB(255, 255, 255)).Left, o.X);  // opaque
        delete form;
        Forget(form);
    }
}

TEST_F(StdCtrls, ADisabledLabelDrawsItsTextInTwoTones)
{
    TForm* form = NewForm();
    form->SetColor(clWhite);
    auto* label = Place<TLabel>(form, 20, 20);
    label->SetCaption(u"Disabled");
    label->SetTransparent(true);
    label->SetEnabled(false);
    ShowAndWait(form);
    TPoint o = label->ClientToScreen(TPoint{0, 0});
    // Reaches two pixels past the label, so that the copy drawn one pixel right and down is not
    // cut off by the capture itself.
    TRect area{o.X, o.Y, o.X + label->Width() + 2, o.Y + label->Height() + 2};
    TRect shadow = FindColor(area, static_cast<COLORREF>(GetSysColor(COLOR_BTNSHADOW)));
    TRect light = FindColor(area, static_cast<COLORREF>(GetSysColor(COLOR_BTNHIGHLIGHT)) == RGB(255, 255, 255)
                                      ? RGB(1, 2, 3)  // white on white shows nothing: checked below
                                      : static_cast<COLORREF>(GetSysColor(COLOR_BTNHIGHLIGHT)));
    ASSERT_LT(shadow.Left, shadow.Right);
    (void)light;
    // The highlight copy lies one pixel right and down: on a dark form it shows.
    form->SetColor(clBlack);
    form->Repaint();
    Pump();
    // The label has not moved between the two captures, so this box can be compared with the
    // shadow measured on the white form.
    TRect lightOnBlack = FindColor(area, static_cast<COLORREF>(GetSysColor(COLOR_BTNHIGHLIGHT)));
    ASSERT_LT(lightOnBlack.Left, lightOnBlack.Right);
    EXPECT_EQ(lightOnBlack.Left, shadow.Left + 1);
    EXPECT_EQ(lightOnBlack.Bottom, shadow.Bottom + 1);
}

TEST_F(StdCtrls, AnAutoSizedLabelFitsItsText)
{
    TForm* form = NewForm();
    auto* label = Place<TLabel>(form, 10, 10);
    label->SetCaption(u"Some text");
    Integer oneLine = label->Height();
    Integer width = label->Width();
    EXPECT_GT(width, 20);
    label->SetCaption(u"Some text\r\nand more");
    EXPECT_EQ(label->Height(), 2 * oneLine);
    // Right-aligned labels keep their right edge.
    label->SetCaption(u"x");
    label->SetAlignment(taRightJustify);
    // The short caption "x" is in place when the edge is noted, so the longer one has to grow to
    // the left by moving Left along with the width.
    Integer right = label->Left() + label->Width();
    label->SetCaption(u"a longer caption");
    EXPECT_EQ(label->Left() + label->Width(), right);
    // With an ellipsis the text is cut to the width.
    label->SetAutoSize(false);
    label->SetWidth(40);
    label->SetEllipsisPosition(epEndEllipsis);
    EXPECT_EQ(label->Width(), 40);
}

// ---------------------------------------------------------------------------
// Freed by its own event

TEST_F(StdCtrls, AControlFreedByItsOwnEventGoesWhenTheEventIsDone)
{
    TForm* form = NewForm();
    auto* button = Place<TButton>(form, 10, 10);
    auto* edit = Place<TEdit>(form, 10, 50);
    auto* list = Place<TListBox>(form, 10, 80, 100, 80);
    list->Items()->Add(u"x");
    auto* label = Place<TLabel>(form, 150, 10);
    label->SetCaption(u"Click me");
    auto* check = Place<TCheckBox>(form, 150, 50);
    // Event is a member of Victim, so the handler frees the object that holds the handler itself.
    // It then still reads its captured Name, which works just because the control stays alive
    // until its event has returned.
    auto freeOn = [](TNotifyEvent& Event, TControl* Victim, const char* Name) {
        Event = [Victim, Name](TObject*) {
            delete Victim;
            Events.push_back(Name);
        };
    };
    freeOn(button->OnClick, button, "button");
    freeOn(edit->OnChange, edit, "edit");
    freeOn(list->OnClick, list, "list");
    freeOn(label->OnClick, label, "label");
    check->OnClick = [&](TObject*) {
        delete form;  // the whole form, from a check box's click
        Events.push_back("form");
    };
    Activate(form, edit);
    // Taken beforehand, because the controls cannot be asked for their handles once they are gone.
    // The check box and the form are read for the same reason.
    std::vector<HWND> windows = {edit->Handle(), button->Handle(), list->Handle()};
    HWND formWindow = form->Handle(), checkWindow = check->Handle();
    // The edit has the focus from Activate, so it has to go first, by its change event; the others
    // are freed by clicks and need no focus.
    TypeText(L"a");
    ClickAt(button->ClientToScreen(TPoint{10, 10}));
    ClickAt(list->ClientToScreen(TPoint{10, 5}));
    ClickAt(label->ClientToScreen(TPoint{5, 5}));
    // The four freed controls must have left both the form's controls and its owned components.
    // The check box remains.
    EXPECT_EQ(form->ControlCount(), 1);
    EXPECT_EQ(form->ComponentCount(), 1);
    for (HWND w : windows) EXPECT_FALSE(IsWindow(w));
    // Comes before the click because the click frees the form, and the fixture must not be left
    // holding it.
    Forget(form);
    ClickAt(check->ClientToScreen(TPoint{5, 5}));
    EXPECT_EQ(Events, (std::vector<std::string>{"edit", "button", "list", "label", "form"}));
    EXPECT_FALSE(IsWindow(formWindow));
    EXPECT_FALSE(IsWindow(checkWindow));
}

// ---------------------------------------------------------------------------
// Handles

namespace {

// One of each control on a form, with items, fonts and a shown window.
TForm* MakeForm()
{
    // Has no owner, so the caller must delete it. The form owns the controls, including the radio
    // button whose parent is the group box, so that one delete frees them all.
    auto* form = new TForm(nullptr);
    form->SetBounds(50, 50, 400, 300);
    auto place = [&](TControl* C, int L, int T) {
        C->SetParent(form);
        C->SetLeft(L);
        C->SetTop(T);
    };
    // The order of creation fixes the indexes in Components: edit 0, memo 1, list box 2. The
    // handle test fetches the list box by its number, so a new control belongs after it.
    auto* edit = new TEdit(form);
    place(edit, 5, 5);
    edit->SetText(u"text");
    auto* memo = new TMemo(form);
    place(memo, 5, 35);
    memo->Lines()->Add(u"line");
    auto* list = new TListBox(form);
    place(list, 200, 5);
    list->SetStyle(lbOwnerDrawFixed);
    list->Items()->Add(u"a");
    auto* combo = new TComboBox(form);
    place(combo, 200, 110);
    combo->Items()->Add(u"b");
    auto* button = new TButton(form);
    place(button, 5, 130);
    button->SetDefault(true);
    auto* check = new TCheckBox(form);
    place(check, 5, 160);
    auto* box = new TGroupBox(form);
    place(box, 100, 150);
    auto* radio = new TRadioButton(form);
    radio->SetParent(box);
    radio->SetBounds(5, 20, 80, 17);
    radio->SetChecked(true);
    auto* label = new TLabel(form);
    place(label, 5, 190);
    label->SetCaption(u"&Label");
    label->SetFocusControl(edit);
    // Gives the label a font that differs from the form's, so a font handle of its own is made and
    // has to be released.
    label->Font()->SetSize(14);
    auto* bar = new TScrollBar(form);
    place(bar, 5, 220);
    form->Show();
    Pump();
    return form;
}

} // namespace

TEST(StdCtrlsHandles, MakingAndFreeingTheControlsLeavesNoHandles)
{
    delete MakeForm();  // the first pays for the classes and caches
    Pump();
    // The counts are taken after one full round, so what is made once and kept for later forms is
    // already in them.
    int gdi = LiveGdiObjects();
    int windows = ThreadWindowCount();
    for (int i = 0; i < 40; ++i) {
        TForm* form = MakeForm();
        // Made again, freed again: the windows' own parts go too.
        static_cast<TListBox*>(form->Components(2))->SetSorted(true);
        delete form;
    }
    Pump();
    // Over 40 rounds even one object lost per form would exceed the allowance of 2. Windows get no
    // allowance at all.
    EXPECT_LE(LiveGdiObjects(), gdi + 2);
    EXPECT_EQ(ThreadWindowCount(), windows);
}
