#include <gtest/gtest.h>

#include "framework/controls/win/Menus.h"
#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinMenuHooks.h"
#include "skin/model/SFResStrData.h"

using namespace skintest;

namespace {

// Real key strokes: a virtual key, or a character typed as such.
void Tap(WORD VK, bool Ctrl = false, bool Shift = false)
{
    std::vector<INPUT> In;
    auto Key = [&](WORD K, bool Up) {
        INPUT I = {};
        I.type = INPUT_KEYBOARD;
        I.ki.wVk = K;
        I.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
        In.push_back(I);
    };
    if (Ctrl) Key(VK_CONTROL, false);
    if (Shift) Key(VK_SHIFT, false);
    Key(VK, false);
    Key(VK, true);
    if (Shift) Key(VK_SHIFT, true);
    if (Ctrl) Key(VK_CONTROL, true);
    SendInput(UINT(In.size()), In.data(), sizeof(INPUT));
    guitest::Pump();
}

void Wheel(Integer Delta)
{
    guitest::WheelNotch(Delta);
    guitest::Pump();
}

void Click(TControl* C, TPoint At)
{
    guitest::MovePointer(C->ClientToScreen(At));
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::LeftButton(false);
    guitest::Pump();
}

// The pixels of a window with its frame.
std::unique_ptr<guitest::TDib> CaptureWindow(TWinControl* C)
{
    CaptureControl(C);
    RECT R;
    GetWindowRect(C->Handle(), &R);
    return CaptureScreen({R.left, R.top, R.right, R.bottom});
}

void SetClipboardText(const String& S)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, (S.size() + 1) * sizeof(Char));
    auto* P = static_cast<Char*>(GlobalLock(H));
    std::copy(S.begin(), S.end(), P);
    P[S.size()] = 0;
    GlobalUnlock(H);
    SetClipboardData(CF_UNICODETEXT, H);
    CloseClipboard();
}

String ClipboardText()
{
    String S;
    if (!OpenClipboard(nullptr)) return S;
    if (HANDLE H = GetClipboardData(CF_UNICODETEXT)) {
        S = static_cast<const Char*>(GlobalLock(H));
        GlobalUnlock(H);
    }
    CloseClipboard();
    return S;
}

// The menu services as the frame gives them, recording where a menu opens;
// the form's skin (with its interface texts) chosen by the test.
class TRecordingMenu : public TPopupMenu, public TsfSkinPopupMenuLink {
public:
    using TPopupMenu::TPopupMenu;
    TPopupMenu* Menu() override { return this; }
    void SetComponentForm(TCustomForm* Form) override { ComponentForm = Form; }
    void Popup2(TControl*, Integer X, Integer Y) override { OpenedAt = {X, Y}; }
    void PopupFromRect2(TControl*, const TRect&, bool) override {}
    TCustomForm* ComponentForm = nullptr;
    TPoint OpenedAt{-1, -1};
};

class TTestSkinForm : public TsfSkinFormLink {
public:
    TsfSkinData* SkinData() const override { return SD; }
    TsfSkinData* MenusSkinData() const override { return SD; }
    void HideSkinHint() override {}
    TsfSkinData* SD = nullptr;
};

class TTestServices : public TsfSkinMenuServices {
public:
    TsfSkinPopupMenuLink* CreateSkinPopupMenu(TComponent* AOwner) override { return Last = new TRecordingMenu(AOwner); }
    TsfSkinImagesMenuLink* CreateSkinImagesMenu(TComponent*) override { return nullptr; }
    TsfSkinPopupMenuLink* AsSkinPopupMenu(TPopupMenu*) override { return nullptr; }
    TsfSkinImagesMenuLink* AsSkinImagesMenu(TComponent*) override { return nullptr; }
    TsfSkinFormLink* GetSkinForm(TCustomForm*) override { return SkinForm.SD ? &SkinForm : nullptr; }
    TRecordingMenu* Last = nullptr;
    TTestSkinForm SkinForm;
};

class SkinEditsTest : public SkinFormTest {
protected:
    void SetUp() override { FPrevious = InstallSkinMenuServices(&Services); }
    void TearDown() override
    {
        SkinFormTest::TearDown();
        InstallSkinMenuServices(FPrevious);
    }
    template <class T>
    T* NewEdit(TForm* Form, Integer X, Integer Y)
    {
        auto* E = new T(Form);
        E->SetParent(Form);
        E->SetBounds(X, Y, 120, 20);
        return E;
    }
    TTestServices Services;

private:
    TsfSkinMenuServices* FPrevious = nullptr;
};

}  // namespace

TEST_F(SkinEditsTest, EnterAndEscapeReachTheFormsButtonsAndAreNeverTyped)
{
    TForm* Form = NewForm(100, 100, 300, 100);
    auto* E = NewEdit<TsfSkinEdit>(Form, 10, 10);
    E->SetText(u"abc");
    auto* Ok = new guitest::TTestButton(Form);
    Ok->SetParent(Form);
    Ok->SetBounds(10, 50, 75, 25);
    Ok->Default = true;
    auto* Cancel = new guitest::TTestButton(Form);
    Cancel->SetParent(Form);
    Cancel->SetBounds(100, 50, 75, 25);
    Cancel->Cancel = true;
    int Oks = 0, Cancels = 0;
    Ok->OnClick = [&](TObject*) { ++Oks; };
    Cancel->OnClick = [&](TObject*) { ++Cancels; };
    std::vector<Char> Seen;
    E->OnKeyPress = [&](TObject*, Char& K) { Seen.push_back(K); };
    ShowAndWait(Form);
    E->SetFocus();
    E->SetSelStart(3);
    Tap(VK_RETURN);
    EXPECT_EQ(Oks, 1);
    Tap(VK_ESCAPE);
    EXPECT_EQ(Cancels, 1);
    EXPECT_EQ(Seen, (std::vector<Char>{13, 27}));
    EXPECT_EQ(E->Text(), u"abc");
    // Tab still moves on (the window is a multi-line one underneath).
    Tap(VK_TAB);
    EXPECT_FALSE(E->Focused());
}

TEST_F(SkinEditsTest, ReadOnlyBlocksTypingDeletePasteAndUndoButCopies)
{
    TForm* Form = NewForm(100, 100, 300, 60);
    auto* E = NewEdit<TsfSkinEdit>(Form, 10, 10);
    E->SetText(u"hello");
    ShowAndWait(Form);
    E->SetFocus();
    E->SetSelStart(5);
    guitest::TypeUnicode(u"x");
    EXPECT_EQ(E->Text(), u"hellox");  // writable: typed, and undoable
    E->SetReadOnly(true);
    SetClipboardText(u"zz");
    E->SelectAll();
    guitest::TypeUnicode(u"y");
    Tap(VK_DELETE);
    Tap(VK_BACK);
    Tap('V', true);
    Tap('X', true);
    Tap('Z', true);
    EXPECT_EQ(E->Text(), u"hellox");
    E->SetSelStart(0);
    E->SetSelLength(4);
    Tap('C', true);
    EXPECT_EQ(ClipboardText(), u"hell");
    E->SetReadOnly(false);
    E->SetSelStart(4);
    E->SetSelLength(2);
    Tap('V', true);
    EXPECT_EQ(E->Text(), u"hellhell");
}

TEST_F(SkinEditsTest, ContextMenuItemsFollowTheSelectionAndReadOnly)
{
    TForm* Form = NewForm(100, 100, 300, 60);
    auto* E = NewEdit<TsfSkinEdit>(Form, 10, 10);
    E->SetText(u"hello");
    ShowAndWait(Form);
    E->SetFocus();
    SetClipboardText(u"zz");
    auto Open = [&](bool Keyboard) -> std::vector<String> {
        // A request from the keyboard comes without a point.
        SendMessageW(E->Handle(), WM_CONTEXTMENU, WPARAM(E->Handle()), Keyboard ? LPARAM(-1) : guitest::Pos(150, 25));
        std::vector<String> Items;
        TPopupMenu* M = E->SysPopupMenu();
        if (!M) return Items;
        for (Integer I = 0; I < M->Items()->Count(); ++I) {
            TMenuItem* It = M->Items()->Items(I);
            Items.push_back(It->Caption() + (It->IsLine() || It->Enabled() ? u"" : u" (off)"));
        }
        return Items;
    };
    struct Case {
        bool ReadOnly;
        Integer SelStart, SelLength;
        std::vector<String> Expected;
    };
    const Case Cases[] = {
        {false, 2, 0, {u"Undo (off)", u"-", u"Cut (off)", u"Copy (off)", u"Paste", u"Delete (off)", u"-", u"Select All"}},
        {false, 0, 5, {u"Undo (off)", u"-", u"Cut", u"Copy", u"Paste", u"Delete", u"-", u"Select All (off)"}},
        {true, 1, 2, {u"Undo (off)", u"-", u"Cut (off)", u"Copy", u"Paste (off)", u"Delete (off)", u"-", u"Select All"}},
    };
    for (const Case& C : Cases) {
        E->SetReadOnly(C.ReadOnly);
        E->SetSelStart(C.SelStart);
        E->SetSelLength(C.SelLength);
        EXPECT_EQ(Open(false), C.Expected);
        EXPECT_EQ(Services.Last->OpenedAt, (TPoint{150, 25}));
        EXPECT_EQ(Services.Last->ComponentForm, Form);
    }
    // From the keyboard: at the control's centre. The command's end frees the menu.
    Open(true);
    ASSERT_NE(E->SysPopupMenu(), nullptr);
    const TPoint Centre = E->ClientToScreen({0, 0});
    EXPECT_EQ(Services.Last->OpenedAt, (TPoint{Centre.X + E->Width() / 2, Centre.Y + E->Height() / 2}));
    Services.Last->Items()->Items(7)->Click();
    SendMessageW(E->Handle(), WM_SKINMENUCOMMAND, 0, 0);
    EXPECT_EQ(E->SysPopupMenu(), nullptr);
    EXPECT_EQ(E->SelLength(), 5);
    // The texts of the form's skin: a missing key gives an empty caption.
    TsfSkinData SD(nullptr);
    TsfResourceStrData Texts(nullptr);
    TStringList Lines;
    Lines.SetText(u"EDIT_UNDO=Rückgängig\r\nEDIT_COPY=Kopieren\r\n");
    Texts.SetResStrings(&Lines);
    SD.SetResourceStrData(&Texts);
    Services.SkinForm.SD = &SD;
    const std::vector<String> Items = Open(false);
    ASSERT_EQ(Items.size(), 8u);
    EXPECT_EQ(Items[0], u"Rückgängig (off)");
    EXPECT_EQ(Items[3], u"Kopieren");  // all is selected now
    EXPECT_EQ(Items[7], u" (off)");
    SD.SetResourceStrData(nullptr);
    Services.SkinForm.SD = nullptr;
}

TEST_F(SkinEditsTest, NumericEditFiltersHoldsWhatItShowsAndFormats)
{
    struct Case {
        TsfValueType Type;
        double Min, Max;
        const char16_t* Typed;
        const char16_t* Shown;   // while typing
        double Value;
        const char16_t* Left;    // after leaving the field
        double LeftValue;
        bool InRange;
    };
    const Case Cases[] = {
        // Beyond the limits, too large or too small: held as shown, never
        // rewritten to a limit, so that the caller can refuse it.
        {vtInteger, 1, 100, u"500", u"500", 500, u"500", 500, false},
        {vtInteger, 1, 100, u"150", u"150", 150, u"150", 150, false},
        {vtInteger, 1, 100, u"0", u"0", 0, u"0", 0, false},
        {vtInteger, 1, 100, u"100", u"100", 100, u"100", 100, true},
        {vtInteger, 0, 0, u"12345", u"12345", 12345, u"12345", 12345, true},
        {vtInteger, -50, 50, u"-80", u"-80", -80, u"-80", -80, false},
        {vtFloat, 0.014, 416.666, u"500.5", u"500.5", 500.5, u"500.50", 500.5, false},
        {vtInteger, 0, 0, u"99999999999", u"99999999999", 2147483647, u"2147483647", 2147483647, true},
        // A key the field cannot take stays in the text instead of letting
        // the digits around it join ("12.5" never makes 125): the text then
        // holds no number and stays as typed when the field is left, out of
        // range for the caller to refuse, and the value keeps the last number.
        {vtInteger, 0, 0, u"1a2.-3", u"1a2.-3", 1, u"1a2.-3", 1, false},
        {vtInteger, 1, 30000, u"12.5", u"12.5", 12, u"12.5", 12, false},
        {vtFloat, 0, 0, u"-.", u"-.", 7, u"-.", 7, false},
        {vtFloat, 0, 0, u"2.468", u"2.468", 2.468, u"2.47", 2.47, true},
        {vtFloat, 0, 0, u"1..5", u"1..5", 1, u"1..5", 1, false},
        // Emptied: it stays empty, never silently the number it held.
        {vtInteger, 1, 100, u"", u"", 7, u"", 7, false},
    };
    TForm* Form = NewForm(100, 100, 300, 80);
    auto* N = NewEdit<TsfSkinNumericEdit>(Form, 10, 10);
    auto* Other = NewEdit<TsfSkinEdit>(Form, 10, 40);
    ShowAndWait(Form);
    for (const Case& C : Cases) {
        N->SetValueType(C.Type);
        N->SetMinValue(C.Min);
        N->SetMaxValue(C.Max);
        N->SetValue(7);
        N->SetFocus();
        N->SelectAll();
        Tap(VK_BACK);
        guitest::TypeUnicode(C.Typed);
        EXPECT_EQ(N->Text(), C.Shown) << UTF8Encode(C.Typed);
        EXPECT_DOUBLE_EQ(N->Value(), C.Value) << UTF8Encode(C.Typed);
        Other->SetFocus();
        EXPECT_EQ(N->Text(), C.Left) << UTF8Encode(C.Typed);
        EXPECT_DOUBLE_EQ(N->Value(), C.LeftValue) << UTF8Encode(C.Typed);
        EXPECT_EQ(N->ValueInRange(), C.InRange) << UTF8Encode(C.Typed);
    }
    N->SetValueType(vtInteger);
    N->SetValue(2.5);
    EXPECT_EQ(N->Text(), u"2");
    EXPECT_EQ(N->Value(), 2.5);
    // Set in code or stepped, a value is held within the limits.
    N->SetMinValue(1);
    N->SetMaxValue(100);
    N->SetValue(500);
    EXPECT_EQ(N->Text(), u"100");
    N->SetSupportUpDownKeys(true);
    N->SetFocus();
    N->SelectAll();
    guitest::TypeUnicode(u"150");
    EXPECT_FALSE(N->ValueInRange());
    Tap(VK_UP);
    EXPECT_EQ(N->Text(), u"100");
    EXPECT_TRUE(N->ValueInRange());
    Other->SetFocus();
}

// The track edit holds a typed number as the numeric edit does; a step
// from beyond the limits lands within them, the popup too.
TEST_F(SkinEditsTest, TrackEditHoldsWhatItShowsAndStepsBackWithinTheLimits)
{
    TForm* Form = NewForm(100, 100, 300, 80);
    auto* T = NewEdit<TsfSkinTrackEdit>(Form, 10, 10);
    auto* Other = NewEdit<TsfSkinEdit>(Form, 10, 40);
    T->SetMaxValue(255);
    ShowAndWait(Form);
    struct Case {
        const char16_t* Typed;
        Integer Value;
        bool InRange;
        WORD Key;  // then pressed (0: none)
        const char16_t* Stepped;
    };
    const Case Cases[] = {
        {u"250", 250, true, 0, u"250"},
        {u"300", 300, false, 0, u"300"},
        {u"999", 999, false, VK_UP, u"255"},
        {u"-5", -5, false, VK_DOWN, u"0"},
    };
    for (const Case& C : Cases) {
        const std::string Name = UTF8Encode(C.Typed);
        T->SetValue(7);
        T->SetFocus();
        T->SelectAll();
        Tap(VK_BACK);
        guitest::TypeUnicode(C.Typed);
        EXPECT_EQ(T->Text(), C.Typed) << Name;
        EXPECT_EQ(T->Value(), C.Value) << Name;
        EXPECT_EQ(T->ValueInRange(), C.InRange) << Name;
        if (C.Key) Tap(C.Key);
        Other->SetFocus();
        EXPECT_EQ(T->Text(), C.Stepped) << Name;
    }
    // The popup opened over a value beyond the limits shows its end, and
    // a step from there is taken from the track bar.
    T->SetFocus();
    T->SelectAll();
    guitest::TypeUnicode(u"300");
    T->ShowPopup();
    EXPECT_EQ(T->PopupTrackBar()->Value(), 255);
    Tap(VK_DOWN);
    EXPECT_EQ(T->Value(), 254);
    EXPECT_TRUE(T->ValueInRange());
    T->ClosePopup();
    Other->SetFocus();
}

// Typing over a selection: the keys are judged on the text they make, and
// the field shows the value that will be used when Enter reaches the form.
TEST_F(SkinEditsTest, NumericEditTypedOverASelectionKeepsSignAndSeparator)
{
    struct Case {
        TsfValueType Type;
        double Min, Max, Start;
        Integer SelStart, SelLength;  // -1: all
        const char16_t* Typed;
        const char16_t* Shown;
        double Value;
    };
    const Case Cases[] = {
        {vtInteger, -1000, 1000, -1000, 0, -1, u"-20", u"-20", -20},
        {vtFloat, 0.014, 416.666, 8.333, 1, 4, u".5", u"8.5", 8.5},  // the decimals retyped
        {vtFloat, 0.014, 416.666, 8.333, 0, -1, u"5.5", u"5.5", 5.5},
        {vtInteger, 1, 30000, 600, 0, -1, u"0", u"0", 0},
        {vtInteger, 1, 30000, 600, 0, -1, u"45000", u"45000", 45000},
    };
    TForm* Form = NewForm(100, 100, 300, 80);
    auto* N = NewEdit<TsfSkinNumericEdit>(Form, 10, 10);
    auto* Other = NewEdit<TsfSkinEdit>(Form, 10, 40);
    ShowAndWait(Form);
    for (const Case& C : Cases) {
        N->SetValueType(C.Type);
        N->SetDecimal(3);
        N->SetMinValue(C.Min);
        N->SetMaxValue(C.Max);
        N->SetValue(C.Start);
        N->SetFocus();
        N->SetSelStart(C.SelStart);
        N->SetSelLength(C.SelLength < 0 ? Integer(N->Text().size()) : C.SelLength);
        guitest::TypeUnicode(C.Typed);
        EXPECT_EQ(N->Text(), C.Shown) << UTF8Encode(C.Typed);
        EXPECT_DOUBLE_EQ(N->Value(), C.Value) << UTF8Encode(C.Typed);
    }
    // An emptied field stays empty as Enter reaches the form, never silently
    // the number it held: it holds none, for the caller to refuse.
    N->SetValueType(vtInteger);
    N->SetMinValue(1);
    N->SetMaxValue(30000);
    N->SetValue(600);
    N->SetFocus();
    N->SelectAll();
    Tap(VK_BACK);
    EXPECT_EQ(N->Text(), u"");
    Tap(VK_RETURN);
    EXPECT_EQ(N->Text(), u"");
    EXPECT_EQ(N->Value(), 600);
    EXPECT_FALSE(N->HoldsNumber());
    EXPECT_FALSE(N->ValueInRange());
    Other->SetFocus();
}

TEST_F(SkinEditsTest, WheelAwayFromTheUserDecreasesTowardsIncreases)
{
    TForm* Form = NewForm(100, 100, 300, 80);
    auto* S = new TsfSkinSpinEdit(Form);
    S->SetParent(Form);
    S->SetBounds(10, 10, 120, 20);
    auto* T = NewEdit<TsfSkinTrackEdit>(Form, 10, 40);
    ShowAndWait(Form);
    S->SetValue(10);
    T->SetValue(10);
    int Ups = 0, Downs = 0;
    S->OnUpButtonClick = [&](TObject*) { ++Ups; };
    S->OnDownButtonClick = [&](TObject*) { ++Downs; };
    S->Edit()->SetFocus();
    guitest::MovePointer(S->ClientToScreen({20, 10}));
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(S->Value(), 9);
    Wheel(-WHEEL_DELTA);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(S->Value(), 11);
    EXPECT_EQ(Downs, 1);
    EXPECT_EQ(Ups, 2);
    T->SetFocus();
    guitest::MovePointer(T->ClientToScreen({20, 10}));
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(T->Value(), 9);
    EXPECT_EQ(T->Text(), u"9");
    Wheel(-WHEEL_DELTA);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(T->Value(), 11);
}

TEST_F(SkinEditsTest, SpinEditButtonsStepOnReleaseOverThemAndRepeatWhileHeld)
{
    TForm* Form = NewForm(100, 100, 300, 60);
    auto* S = new TsfSkinSpinEdit(Form);
    S->SetParent(Form);
    S->SetBounds(10, 10, 120, 20);
    S->SetValueType(vtFloat);
    S->SetMaxValue(999);
    S->SetIncrement(0.01);
    S->SetValue(0.01);
    int Changes = 0, Ups = 0;
    S->OnChange = [&](TObject*) { ++Changes; };
    S->OnUpButtonClick = [&](TObject*) { ++Ups; };
    ShowAndWait(Form);
    const TRect Up = S->Core().Button(udUpButton).R;
    Click(S, {Up.Left + 5, Up.Top + 3});
    EXPECT_EQ(S->Edit()->Text(), u"0.02");
    EXPECT_EQ(Ups, 1);
    EXPECT_EQ(Changes, 1);
    // Released outside: no step.
    guitest::MovePointer(S->ClientToScreen({Up.Left + 5, Up.Top + 3}));
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::MovePointer(S->ClientToScreen({200, 40}));
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_EQ(S->Edit()->Text(), u"0.02");
    EXPECT_EQ(Ups, 1);
    // Held on the down button: a step every 100 ms after 500 ms.
    S->SetValue(5);
    Changes = 0;
    const TRect Down = S->Core().Button(udDownButton).R;
    guitest::MovePointer(S->ClientToScreen({Down.Left + 5, Down.Top + 3}));
    guitest::LeftButton(true);
    guitest::Pump();
    FClock.Clock.Advance(750);
    EXPECT_EQ(Changes, 2);
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_EQ(Changes, 3);
    EXPECT_EQ(S->Edit()->Text(), u"4.97");
    // At the limit the step keeps the value and still reports.
    S->SetValue(999);
    Changes = Ups = 0;
    Click(S, {Up.Left + 5, Up.Top + 3});
    EXPECT_EQ(S->Edit()->Text(), u"999.00");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Ups, 1);
}

// In a skin the spin edit's field is see-through: what lies behind its text
// is the control's own look, drawn for the field and kept for the control's
// paint. The look must follow a real press of a button while it is held, and
// once stepped and left the control must look as one that never was; typing
// keeps what was typed.
TEST_F(SkinEditsTest, SpinEditLookFollowsAPressAndLooksAsNewAfterIt)
{
    TForm* Form = NewForm(100, 100, 300, 110);
    TsfSkinData* SD = Skin(u"Rire");
    auto NewSpin = [&](Integer Y) {
        auto* S = new TsfSkinSpinEdit(Form);
        S->SetParent(Form);
        S->SetBounds(10, Y, 120, 20);
        S->SetValue(1);
        S->SetSkinData(SD);
        return S;
    };
    auto* A = NewSpin(10);
    auto* B = NewSpin(45);
    auto* Other = NewEdit<TsfSkinEdit>(Form, 160, 10);
    Other->SetSkinData(SD);
    ShowAndWait(Form);
    const TRect Up = A->Core().Button(udUpButton).R;
    ASSERT_GT(Up.Width(), 0);
    // The pixels of a part of the control, or of the whole.
    auto Pixels = [](TsfSkinSpinEdit* S, const TRect& R) {
        const auto Pix = CaptureWindow(S);
        std::vector<DWORD> All;
        for (Integer Y = R.Top; Y < R.Bottom; ++Y)
            for (Integer X = R.Left; X < R.Right; ++X) All.push_back(Pix->Pixel(X, Y));
        return All;
    };
    auto Whole = [&](TsfSkinSpinEdit* S) { return Pixels(S, {0, 0, S->Width(), S->Height()}); };
    guitest::MovePointer(A->ClientToScreen({Up.Left + 5, Up.Top + 3}));
    guitest::LeftButton(true);
    guitest::Pump();
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return Pixels(A, Up) != Pixels(B, Up); }))
        << "the held button does not show pressed";
    guitest::LeftButton(false);
    guitest::Pump();
    EXPECT_EQ(A->Edit()->Text(), u"2");
    Click(Other, {10, 10});
    guitest::MovePointer(Form->ClientToScreen({250, 90}));
    guitest::Pump();
    FClock.Clock.Advance(200);
    B->SetValue(2);
    EXPECT_TRUE(guitest::PumpUntil([&] { return Whole(A) == Whole(B); }))
        << "the stepped spin edit keeps a look it no longer has";
    // Typed digits are kept as typed while the field has the focus.
    Click(A, {20, A->Height() / 2});
    Tap(VK_END);
    Tap('5');
    EXPECT_EQ(A->Edit()->Text(), u"25");
    EXPECT_EQ(A->Value(), 25);
}

// A typed number is held as typed, beyond the limits too, and the field
// shows it until it is left, then the number it holds (rounded to the shown
// digits): what the caller reads is what the user sees, so that the caller
// can refuse it. Equal limits mean none.
TEST_F(SkinEditsTest, SpinEditHoldsTheTypedNumberAndLimitsMeanNoneWhenEqual)
{
    TForm* Form = NewForm(100, 100, 300, 60);
    auto* S = new TsfSkinSpinEdit(Form);
    S->SetParent(Form);
    S->SetBounds(10, 10, 120, 20);
    auto* Other = NewEdit<TsfSkinEdit>(Form, 150, 10);
    ShowAndWait(Form);
    struct Case {
        TsfValueType Type;
        double Min, Max;
        const char16_t* Typed;
        const char16_t* Left;  // shown once the field is left
        double Value;
        bool InRange;
    };
    const Case Cases[] = {
        {vtInteger, 1, 100, u"150", u"150", 150, false},
        {vtInteger, 10, 100, u"5", u"5", 5, false},
        {vtInteger, 10, 100, u"50", u"50", 50, true},
        {vtInteger, -50, 50, u"-80", u"-80", -80, false},
        {vtInteger, 0, 0, u"-7", u"-7", -7, true},
        {vtInteger, 5, 5, u"300", u"300", 300, true},
        {vtInteger, 0, 0, u"99999999999", u"2147483647", 2147483647, true},
        {vtFloat, 0, 999, u"12.3456", u"12.35", 12.35, true},
        {vtFloat, 0, 999, u"1000", u"1000.00", 1000, false},
        // A key the field cannot take stays: no number, kept as typed.
        {vtInteger, 1, 100, u"12.5", u"12.5", 12, false},
        {vtFloat, 0, 999, u"1..5", u"1..5", 1, false},
    };
    Integer Changes = 0;
    S->OnChange = [&](TObject*) { ++Changes; };
    for (const Case& C : Cases) {
        const std::string Name = UTF8Encode(C.Typed);
        S->SetValueType(C.Type);
        S->SetMinValue(0);
        S->SetMaxValue(0);
        S->SetValue(0);
        S->SetMinValue(C.Min);
        S->SetMaxValue(C.Max);
        S->Edit()->SetFocus();
        S->Edit()->SelectAll();
        Tap(VK_BACK);
        Changes = 0;
        guitest::TypeUnicode(C.Typed);
        EXPECT_EQ(S->Edit()->Text(), C.Typed) << Name;
        EXPECT_GT(Changes, 0) << Name;
        Other->SetFocus();
        guitest::Pump();
        EXPECT_EQ(S->Edit()->Text(), C.Left) << Name;
        EXPECT_DOUBLE_EQ(S->Value(), C.Value) << Name;
        EXPECT_EQ(S->ValueInRange(), C.InRange) << Name;
    }
    // Set in code or stepped, a value is held within the limits.
    S->SetValueType(vtInteger);
    S->SetMaxValue(100);
    S->SetValue(500);
    EXPECT_EQ(S->Edit()->Text(), u"100");
    EXPECT_TRUE(S->ValueInRange());
    S->SetValueType(vtFloat);
    S->SetValue(3);
    S->Edit()->SetFocus();
    S->Edit()->SelectAll();
    Tap(VK_BACK);
    guitest::TypeUnicode(u"-.");
    EXPECT_EQ(S->Value(), 3);
    EXPECT_FALSE(S->ValueInRange());
    // Emptied and left, the field stays empty and holds no number in range.
    S->SetValueType(vtInteger);
    S->SetMinValue(1);
    S->SetMaxValue(100);
    S->SetValue(50);
    S->Edit()->SetFocus();
    S->Edit()->SelectAll();
    Tap(VK_BACK);
    Other->SetFocus();
    guitest::Pump();
    EXPECT_EQ(S->Edit()->Text(), u"");
    EXPECT_EQ(S->Value(), 50);
    EXPECT_FALSE(S->ValueInRange());
}

TEST_F(SkinEditsTest, TrackEditPopupOpensBelowAboveOrShiftedLeft)
{
    RECT Work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
    struct Case {
        Integer FormX, FormY;  // the form's client origin, from the work area's right/bottom when negative
        const char* Where;
    };
    const Case Cases[] = {{100, 100, "below"}, {100, -30, "above"}, {-130, 100, "shifted"}};
    for (const Case& C : Cases) {
        const Integer X = C.FormX < 0 ? Work.right + C.FormX : C.FormX;
        const Integer Y = C.FormY < 0 ? Work.bottom + C.FormY : C.FormY;
        TForm* Form = NewForm(X, Y, 400, 50);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(X, Y, 400, 50);
        auto* T = NewEdit<TsfSkinTrackEdit>(Form, 0, 5);
        T->SetWidth(120);
        T->SetTrackBarWidth(200);
        T->SetMaxValue(255);
        ShowAndWait(Form);
        // A click on the edit's button (its square at the right).
        Click(T, {T->ClientWidth() + T->Height() / 2, T->Height() / 2 - 2});
        ASSERT_TRUE(T->PopupShowing()) << C.Where;
        RECT P, E;
        GetWindowRect(T->PopupTrackBar()->Handle(), &P);
        GetWindowRect(T->Handle(), &E);
        EXPECT_EQ(P.right - P.left, 200) << C.Where;
        if (std::string(C.Where) == "below") {
            EXPECT_EQ(P.top, E.bottom);
            EXPECT_EQ(P.left, E.left);
        } else if (std::string(C.Where) == "above") {
            EXPECT_EQ(P.bottom, E.top);
        } else {
            EXPECT_EQ(P.right, Work.right);
        }
        // The popup never takes the activation; Up moves it and the edit follows.
        EXPECT_EQ(GetActiveWindow(), Form->Handle());
        Tap(VK_UP);
        EXPECT_EQ(T->PopupTrackBar()->Value(), 1);
        EXPECT_EQ(T->Text(), u"1");
        Tap(VK_ESCAPE);
        EXPECT_FALSE(T->PopupShowing());
        // Typed beyond the limits: held as typed, for the caller to refuse.
        T->SelectAll();
        guitest::TypeUnicode(u"300");
        EXPECT_EQ(T->Text(), u"300");
        EXPECT_EQ(T->Value(), 300);
        EXPECT_FALSE(T->ValueInRange());
    }
}

// Setting the value from code shows it (clamped) and notifies, as typing does.
TEST_F(SkinEditsTest, TrackEditValueSetInCodeShowsAndNotifies)
{
    TForm* Form = NewForm(100, 100, 200, 50);
    auto* T = NewEdit<TsfSkinTrackEdit>(Form, 10, 10);
    T->SetMaxValue(255);
    int Changes = 0;
    T->OnChange = [&](TObject*) { ++Changes; };
    T->SetValue(64);
    EXPECT_EQ(T->Text(), u"64");
    EXPECT_EQ(Changes, 1);
    T->SetValue(300);
    EXPECT_EQ(T->Text(), u"255");
    EXPECT_EQ(T->Value(), 255);
    EXPECT_EQ(Changes, 2);
}

TEST_F(SkinEditsTest, BuiltInLookAndScreenshotsInTheFourSkins)
{
    for (const String& Name : {String(u"none"), String(u"Rire"), String(u"Charm"), String(u"Laconic"), String(u"Cool")}) {
        TForm* Form = NewForm(100, 100, 300, 150);
        Form->SetColor(clBtnFace);
        TsfSkinData* SD = Name == u"none" ? nullptr : Skin(Name);
        auto* E = NewEdit<TsfSkinEdit>(Form, 10, 10);
        E->SetText(u"Edit text");
        auto* B = NewEdit<TsfSkinEdit>(Form, 150, 10);
        B->SetButtonMode(true);
        B->SetSkinDataName(u"buttonedit");
        B->SetText(u"Button edit");
        auto* N = NewEdit<TsfSkinNumericEdit>(Form, 10, 45);
        N->SetValueType(vtFloat);
        N->SetValue(12.5);
        auto* S = new TsfSkinSpinEdit(Form);
        S->SetParent(Form);
        S->SetBounds(150, 45, 120, 20);
        S->SetValue(42);
        auto* T = NewEdit<TsfSkinTrackEdit>(Form, 10, 80);
        T->SetValue(64);
        auto* D = NewEdit<TsfSkinEdit>(Form, 150, 80);
        D->SetText(u"Disabled");
        D->SetEnabled(false);
        for (TControl* C : std::vector<TControl*>{E, B, N, T, D}) static_cast<TsfSkinCustomEdit*>(C)->SetSkinData(SD);
        S->SetSkinData(SD);
        ShowAndWait(Form);
        if (!SD) {
            auto Pix = CaptureWindow(E);
            EXPECT_EQ(Pix->Pixel(0, 0), ScreenRGB(clBtnShadow));
            EXPECT_EQ(Pix->Pixel(1, 1), ScreenRGB(clBtnFace));
            EXPECT_EQ(Pix->Pixel(E->Width() - 4, E->Height() / 2), ScreenRGB(clWindow));
            // The button edit's square at the right.
            auto BP = CaptureWindow(B);
            EXPECT_EQ(BP->Pixel(B->Width() - 1, 0), ScreenRGB(clBtnShadow));
            EXPECT_EQ(BP->Pixel(B->Width() - B->Height() / 2, 3), ScreenRGB(clBtnFace));
            // Without a skin the font decides the height, whatever is asked.
            const Integer H = E->Height();
            E->SetHeight(50);
            EXPECT_EQ(E->Height(), H);
        } else {
            // The description's height with the skin's font.
            const Integer I = SD->GetControlIndex(u"edit");
            if (I != -1) EXPECT_EQ(E->Height(), SD->CtrlList[I]->SkinRect.Height()) << UTF8Encode(Name);
        }
        guitest::Pump();
        const TPoint O = Form->ClientToScreen({0, 0});
        SaveScreenshot(TRect{O.X, O.Y, O.X + Form->ClientWidth(), O.Y + Form->ClientHeight()}, u"edits_" + Name);
        delete Form;
        Forget(Form);
    }
}

TEST_F(SkinEditsTest, ImagesAtTheEndsKeepTheTextClearAndClick)
{
    TForm* Form = NewForm(100, 100, 300, 60);
    TCustomImageList Images(nullptr, 16, 16);
    TBitmap Red;
    Red.SetSize(16, 16);
    Red.Canvas()->Brush()->SetColor(clRed);
    Red.Canvas()->FillRect({0, 0, 16, 16});
    Images.Add(&Red);
    auto* E = NewEdit<TsfSkinEdit>(Form, 10, 10);
    E->SetImages(&Images);
    E->SetLeftImageIndex(0);
    E->SetRightImageIndex(0);
    int Lefts = 0, Rights = 0;
    E->OnLeftButtonClick = [&](TObject*) { ++Lefts; };
    E->OnRightButtonClick = [&](TObject*) { ++Rights; };
    ShowAndWait(Form);
    E->Invalidate();
    auto Pix = CaptureControl(E);
    EXPECT_EQ(Pix->Pixel(4, E->ClientHeight() / 2), ScreenRGB(clRed));
    EXPECT_EQ(Pix->Pixel(E->ClientWidth() - 4, E->ClientHeight() / 2), ScreenRGB(clRed));
    // The text's formatting rectangle leaves both images free.
    RECT R;
    SendMessageW(E->Handle(), EM_GETRECT, 0, LPARAM(&R));
    EXPECT_GE(R.left, 18);
    EXPECT_LE(R.right, E->ClientWidth() - 18);
    Click(E, {4, E->ClientHeight() / 2});
    EXPECT_EQ(Lefts, 1);
    Click(E, {E->ClientWidth() - 4, E->ClientHeight() / 2});
    EXPECT_EQ(Rights, 1);
    EXPECT_EQ(Lefts, 1);
}

// The built-in look marks an edit's button that has no image: three dots on
// the button edit, a drop arrow on the track edit; greyed while disabled.
TEST_F(SkinEditsTest, BuiltInButtonsWithoutAnImageShowTheirMark)
{
    TForm* Form = NewForm(100, 100, 300, 80);
    auto* B = NewEdit<TsfSkinEdit>(Form, 10, 10);
    B->SetButtonMode(true);
    auto* T = NewEdit<TsfSkinTrackEdit>(Form, 10, 40);
    ShowAndWait(Form);
    for (TsfSkinCustomEdit* E : {static_cast<TsfSkinCustomEdit*>(B), static_cast<TsfSkinCustomEdit*>(T)}) {
        SCOPED_TRACE(UTF8Encode(E->ClassName()));
        // The button: the square of the window's height at its right.
        auto Marks = [&](TColor C) {
            auto Pix = CaptureWindow(E);
            Integer N = 0;
            for (Integer Y = 2; Y < E->Height() - 2; ++Y)
                for (Integer X = E->Width() - E->Height() + 2; X < E->Width() - 2; ++X)
                    N += Pix->Pixel(X, Y) == ScreenRGB(C);
            return N;
        };
        EXPECT_GE(Marks(clBtnText), 6);
        E->SetEnabled(false);
        guitest::Pump();
        EXPECT_GE(Marks(clBtnShadow), 6);
        EXPECT_EQ(Marks(clBtnText), 0);
    }
}

TEST_F(SkinEditsTest, FocusLookFollowsClicksAndTabBetweenTwoEdits)
{
    // The edit that has the focus wears the skin's active frame. Two edits
    // alike: a click and Tab move that look from one to the other on the
    // screen, with the pointer away from both.
    TForm* Form = NewForm(100, 100, 300, 130);
    TsfSkinData* SD = Skin(u"Rire");
    auto* A = NewEdit<TsfSkinEdit>(Form, 10, 10);
    auto* B = NewEdit<TsfSkinEdit>(Form, 10, 50);
    for (TsfSkinEdit* E : {A, B}) {
        E->SetText(u"Same");
        E->SetSkinData(SD);
    }
    ShowAndWait(Form);
    // The frame's top rows: the caret, which blinks, never reaches them.
    auto Frame = [](TsfSkinEdit* E) {
        const auto Pix = CaptureWindow(E);
        std::vector<DWORD> Rows;
        for (Integer Y = 0; Y < 2; ++Y)
            for (Integer X = 0; X < E->Width(); ++X) Rows.push_back(Pix->Pixel(X, Y));
        return Rows;
    };
    auto PointerAway = [&] {
        guitest::MovePointer(Form->ClientToScreen({250, 110}));
        guitest::Pump();
        FClock.Clock.Advance(200);  // the hover timer sees the pointer gone
        guitest::Pump();
    };
    Click(A, {A->Width() / 2, A->Height() / 2});
    PointerAway();
    ASSERT_TRUE(guitest::PumpUntil([&] { return Frame(A) != Frame(B); })) << "the focused edit looks like the other";
    const auto Focused = Frame(A), Plain = Frame(B);

    Tap(VK_TAB);
    EXPECT_TRUE(guitest::PumpUntil([&] { return Frame(B) == Focused && Frame(A) == Plain; }))
        << "Tab left the focus look where it was";
    EXPECT_TRUE(B->Focused());

    // Elsewhere than the first click, which would make a double click of the two.
    Click(A, {A->Width() / 4, A->Height() / 2});
    PointerAway();
    EXPECT_TRUE(guitest::PumpUntil([&] { return Frame(A) == Focused && Frame(B) == Plain; }))
        << "a click left the focus look where it was";
    EXPECT_TRUE(A->Focused());
}
