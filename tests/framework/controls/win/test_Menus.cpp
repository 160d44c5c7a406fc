// Menus through real native menus on the test display: keyboard choices,
// short cuts, owner drawing, items freed by their own clicks, handle counts.
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "GuiTest.h"
#include "ModalDriver.h"

using namespace guitest;

namespace {

// The owner frees the item, so callers keep no pointer for cleanup. Clicks is kept by address and
// must outlive the item; when it is null, OnClick stays unset.
TMenuItem* NewItem(TComponent* Owner, const String& Caption, Integer* Clicks = nullptr, TShortCut Short = 0)
{
    auto* Item = new TMenuItem(Owner);
    Item->SetCaption(Caption);
    Item->SetShortCut(Short);
    if (Clicks) Item->OnClick = [Clicks](TObject*) { ++*Clicks; };
    return Item;
}

// The TRUE passed below makes Position an index and not a command number. With no Text buffer the
// call returns the text's length only, which suits callers that want just the state or the
// sub-menu.
MENUITEMINFOW NativeInfo(HMENU Menu, UINT Position, wchar_t* Text = nullptr, UINT TextSize = 0)
{
    MENUITEMINFOW Info = {};
    Info.cbSize = sizeof(Info);
    Info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    Info.dwTypeData = Text;
    Info.cch = TextSize;
    EXPECT_TRUE(GetMenuItemInfoW(Menu, Position, TRUE, &Info));
    return Info;
}

class Menus : public FormTest {};

} // namespace

TEST_F(Menus, PopupChosenByKeyboardClicksOnce)
{
    TForm* Form = NewForm();
    ShowAndWait(Form);
    // Typed keys go to the foreground window, so the form has to be in front before a driver sends
    // any.
    SetForegroundWindow(Form->Handle());
    TPopupMenu Popup(nullptr);
    Integer Clicks[3] = {};
    std::vector<String> Events;
    for (Integer i = 0; i < 3; ++i) Popup.Items()->Add(NewItem(&Popup, u"Item " + IntToStr(i), &Clicks[i]));
    // This replaces the handler NewItem installed, so it has to count the click itself as well as
    // record the event.
    Popup.Items()->Items(1)->OnClick = [&](TObject*) {
        ++Clicks[1];
        Events.push_back(u"click");
    };
    Popup.OnPopup = [&](TObject*) { Events.push_back(u"popup"); };
    Popup.OnClose = [&](TObject*) { Events.push_back(u"close"); };
    {
        // The driver must exist before Popup is called, because the menu runs its own loop inside
        // that call. The first Down selects item 0 and the second item 1, which Return chooses.
        TModalDriver Driver(TKeys{{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
        Popup.Popup(150, 150);
    }
    // Lets whatever is still queued be handled before the counts are read. The recorded order
    // requires the menu to be closed before the click runs.
    Pump();
    EXPECT_EQ(Clicks[0], 0);
    EXPECT_EQ(Clicks[1], 1);
    EXPECT_EQ(Clicks[2], 0);
    EXPECT_EQ(Events, (std::vector<String>{u"popup", u"close", u"click"}));
    EXPECT_EQ(Popup.PopupPoint(), Point(150, 150));

    // The hotkey of a caption chooses its item; Escape chooses nothing.
    Popup.Items()->Items(2)->SetCaption(u"&Save");
    {
        TModalDriver Driver(TKeys{{u'S'}});
        Popup.Popup(150, 150);
    }
    {
        TModalDriver Driver(TKeys{{VK_ESCAPE}});
        Popup.Popup(150, 150);
    }
    Pump();
    // Still 1 from the first round: neither the hotkey nor Escape may click the item chosen
    // earlier.
    EXPECT_EQ(Clicks[1], 1);
    EXPECT_EQ(Clicks[2], 1);
}

TEST_F(Menus, ItemFreedInItsOwnClick)
{
    TForm* Form = NewForm();
    ShowAndWait(Form);
    SetForegroundWindow(Form->Handle());
    // The form owns both the menu and its items, so deleting an item has to remove it from its
    // menu and from its owner, or the form would later free it again.
    auto* Popup = new TPopupMenu(Form);
    TMenuItem* Doomed = NewItem(Form, u"Doomed");
    Popup->Items()->Add(NewItem(Form, u"Stays"));
    Popup->Items()->Add(Doomed);
    bool Ran = false;
    // The handler captures enough that using its own storage after the free would show.
    std::vector<int> Payload(64, 7);
    // Payload is captured by value and so lives in the handler itself. The handler reads it after
    // deleting its item, which works only if the handler is kept alive until it returns.
    Doomed->OnClick = [&Ran, Payload](TObject* Sender) {
        delete Sender;
        Ran = Payload[63] == 7;
    };
    {
        // With nothing selected yet, Up wraps round to the last item, which is the doomed one.
        TModalDriver Driver(TKeys{{VK_UP}, {VK_RETURN}});
        Popup->Popup(120, 120);
    }
    Pump();
    EXPECT_TRUE(Ran);
    ASSERT_EQ(Popup->Items()->Count(), 1);
    // The native menu has to agree with the item tree after the deletion, not only the tree.
    EXPECT_EQ(GetMenuItemCount(Popup->Handle()), 1);

    // A popup menu freed by its own item's click.
    auto* Gone = new TPopupMenu(nullptr);
    Gone->Items()->Add(NewItem(Gone, u"Free the menu"));
    Gone->Items()->Items(0)->OnClick = [Gone](TObject*) { delete Gone; };
    bool Closed = false;
    Gone->OnClose = [&](TObject*) { Closed = true; };
    {
        TModalDriver Driver(TKeys{{VK_DOWN}, {VK_RETURN}});
        Gone->Popup(120, 120);
    }
    EXPECT_TRUE(Closed);
}

TEST_F(Menus, MainMenuCommandsAndShortCuts)
{
    TForm* Form = NewForm();
    auto* Menu = new TMainMenu(Form);
    TMenuItem* File = NewItem(Form, u"&File");
    Menu->Items()->Add(File);
    Integer Opened = 0, Saved = 0, Exited = 0, Hidden = 0, Freed = 0;
    File->Add(NewItem(Form, u"&Open", &Opened, TShortCut(u'O') | scCtrl));
    File->Add(NewItem(Form, u"Save &as", &Saved, TShortCut(u'S') | scCtrl | scShift));
    File->Add(NewItem(Form, u"E&xit", &Exited, TShortCut(u'X') | scAlt));
    TMenuItem* Invisible = NewItem(Form, u"Hidden", &Hidden, TShortCut(u'H') | scCtrl);
    Invisible->SetVisible(false);
    File->Add(Invisible);
    TMenuItem* Doomed = NewItem(Form, u"&Doomed");
    // The increment after the delete goes through a captured reference, so this handler too must
    // outlive its own item.
    Doomed->OnClick = [&](TObject* Sender) {
        delete Sender;
        ++Freed;
    };
    File->Add(Doomed);
    Form->SetMenu(Menu);
    ShowAndWait(Form);
    SetForegroundWindow(Form->Handle());
    ASSERT_EQ(GetMenu(Form->Handle()), Menu->Handle());

    // Short cuts, the Alt one arriving as WM_SYSKEYDOWN; an invisible item's never.
    Chord({VK_CONTROL, VK_SHIFT, u'S'});
    // Alt+X must reach the item as a short cut and not be taken by the menu bar as a hotkey.
    Chord({VK_MENU, u'X'});
    Chord({VK_CONTROL, u'H'});
    EXPECT_TRUE(PumpUntil([&] { return Saved && Exited; }))
        << "timed out waiting for the saved and exited items to run";
    // The wait above can end before Ctrl+H has been handled. This pump gives it its chance, so
    // that the zero in Hidden means something.
    Pump();
    EXPECT_EQ(Saved, 1);
    EXPECT_EQ(Exited, 1);
    EXPECT_EQ(Hidden, 0);
    EXPECT_EQ(Opened, 0);

    // The menu bar by its hotkeys: WM_COMMAND reaches the item.
    {
        // The driver stands ready before Alt+F opens the File level, then types the letter marked
        // in "&Open". The menu opens from the pumped messages, so the test waits for both the menu
        // and the click.
        TModalDriver Driver(TKeys{{u'O'}});
        Chord({VK_MENU, u'F'});
        EXPECT_TRUE(PumpUntil([&] { return Driver.Found() && Opened; }))
            << "timed out waiting for the menu and the opened item";
    }
    EXPECT_EQ(Opened, 1);
    {
        TModalDriver Driver(TKeys{{u'D'}});
        Chord({VK_MENU, u'F'});
        EXPECT_TRUE(PumpUntil([&] { return Driver.Found() && Freed; }))
            << "timed out waiting for the menu and the freed item";
    }
    Pump();
    EXPECT_EQ(Freed, 1);
    // Five items were added and one freed itself, so four remain in the tree, the hidden one among
    // them.
    EXPECT_EQ(File->Count(), 4);
    EXPECT_EQ(GetMenuItemCount(File->Handle()), 3);  // the invisible one is not there

    // Freeing the menu takes it off the form first.
    delete Menu;
    EXPECT_EQ(Form->Menu(), nullptr);
    EXPECT_EQ(GetMenu(Form->Handle()), nullptr);
}

TEST_F(Menus, ControlsOpenTheirPopupMenus)
{
    TForm* Form = NewForm();
    auto* Button = new TTestButton(Form);
    Button->SetParent(Form);
    Button->SetBounds(20, 20, 120, 40);
    auto* Popup = new TPopupMenu(Form);
    Integer Chosen = 0, Short = 0;
    Popup->Items()->Add(NewItem(Form, u"Choose", &Chosen));
    Popup->Items()->Add(NewItem(Form, u"By key", &Short, TShortCut(u'K') | scCtrl));
    Button->SetPopupMenu(Popup);
    std::vector<TPoint> Asked;
    bool Refuse = false;
    // The handler reads Refuse by reference, so changing the variable later changes the answer.
    // Setting Handled to true keeps the menu from opening.
    Button->OnContextPopup = [&](TObject*, TPoint P, bool& Handled) {
        Asked.push_back(P);
        Handled = Refuse;
    };
    ShowAndWait(Form);
    SetForegroundWindow(Form->Handle());
    // The button needs the focus for the Ctrl+K check further down, where no menu is open to
    // receive the key.
    Form->FocusControl(Button);
    Pump();

    // A right click on the control: the platform's WM_CONTEXTMENU at the point.
    const TPoint At = Button->ClientToScreen(Point(30, 10));
    {
        TModalDriver Driver(TKeys{{VK_DOWN}, {VK_RETURN}});
        // The message carries screen coordinates, while OnContextPopup is expected to get the
        // point relative to the button. That is why At is sent and (30, 10) is compared.
        PostMessageW(Button->Handle(), WM_CONTEXTMENU, WPARAM(Button->Handle()), Pos(At.X, At.Y));
        EXPECT_TRUE(PumpUntil([&] { return Chosen == 1; })) << "timed out waiting for the first choice";
    }
    EXPECT_EQ(Chosen, 1);
    EXPECT_EQ(Popup->PopupComponent(), Button);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], Point(30, 10));
    EXPECT_EQ(Popup->PopupPoint(), At);

    // The menu key: the menu opens at the control's corner.
    {
        TModalDriver Driver(TKeys{{VK_DOWN}, {VK_RETURN}});
        // Windows sends -1 in place of a point when the menu is asked for by keyboard. The handler
        // sees it as (-1, -1), and the menu opens at the button's client origin.
        PostMessageW(Button->Handle(), WM_CONTEXTMENU, WPARAM(Button->Handle()), -1);
        EXPECT_TRUE(PumpUntil([&] { return Chosen == 2; })) << "timed out waiting for the second choice";
    }
    EXPECT_EQ(Chosen, 2);
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1], Point(-1, -1));
    EXPECT_EQ(Popup->PopupPoint(), Button->ClientToScreen(Point(0, 0)));

    // The popup menu's short cuts work while the control has the focus.
    Chord({VK_CONTROL, u'K'});
    EXPECT_TRUE(PumpUntil([&] { return Short == 1; })) << "timed out waiting for the short cut's item";
    EXPECT_EQ(Short, 1);

    // OnContextPopup may keep the menu shut; a freed menu is forgotten.
    Refuse = true;
    PostMessageW(Button->Handle(), WM_CONTEXTMENU, WPARAM(Button->Handle()), -1);
    // No menu should appear, so there is no event to wait for and a plain pump has to do.
    Pump();
    EXPECT_EQ(Asked.size(), 3u);
    // L"#32768" is the window class Windows gives its menus, so finding none means none is open.
    EXPECT_EQ(FindProcessWindow(L"#32768"), nullptr);
    delete Popup;
    EXPECT_EQ(Button->PopupMenu(), nullptr);
}

TEST_F(Menus, ItemsFollowTheirActions)
{
    TForm* Form = NewForm();
    TAction Save(nullptr);
    Save.SetCaption(u"&Save");
    Save.SetShortCut(0x74);  // F5
    bool Allowed = false;
    Integer Executed = 0, Updates = 0;
    // The action copies Allowed whenever it is asked to update, so the test turns the item on or
    // off without touching the item itself.
    Save.OnUpdate = [&](TObject*) {
        ++Updates;
        Save.SetEnabled(Allowed);
    };
    Save.OnExecute = [&](TObject*) { ++Executed; };

    auto* Menu = new TMainMenu(Form);
    TMenuItem* File = NewItem(Form, u"&File");
    Menu->Items()->Add(File);
    File->Add(NewItem(Form, u"&New"));
    TMenuItem* Item = NewItem(Form, u"");
    File->Add(Item);
    // The item was made with an empty caption and no short cut, so the values checked next can
    // only come from the action.
    Item->SetAction(&Save);
    EXPECT_EQ(Item->Caption(), u"&Save");
    EXPECT_EQ(Item->ShortCut(), 0x74);
    Form->SetMenu(Menu);
    ShowAndWait(Form);
    SetForegroundWindow(Form->Handle());
    // The native handle is remembered so that a later comparison can tell a change in place from a
    // rebuilt menu.
    const HMENU Level = File->Handle();

    // Changes of the action reach the open native menu in place.
    Save.SetEnabled(false);
    EXPECT_EQ(File->Handle(), Level);
    // Position 1 is the action's item, as "&New" holds position 0.
    EXPECT_TRUE(GetMenuState(Level, 1, MF_BYPOSITION) & MF_GRAYED);
    wchar_t Text[32] = {};
    GetMenuStringW(Level, 1, Text, 32, MF_BYPOSITION);
    EXPECT_EQ(FromWStr(Text), u"&Save\tF5");

    // A short cut asks the action first: refused while it says no.
    TWMKey Key;
    Key.Msg = WM_KEYDOWN;
    Key.WParam = 0x74;
    // The message is built by hand and no key is pressed. IsShortCut does more than answer: when
    // it finds an enabled item it runs it, which is why Executed reaches 1 after the second call.
    EXPECT_FALSE(Menu->IsShortCut(Key));
    Allowed = true;
    EXPECT_TRUE(Menu->IsShortCut(Key));
    EXPECT_EQ(Executed, 1);

    // Opening the level updates the actions; choosing the item executes it.
    Allowed = false;
    Save.Update();
    Allowed = true;
    const Integer Before = Updates;
    {
        TModalDriver Driver(TKeys{{u'S'}});
        Chord({VK_MENU, u'F'});
        EXPECT_TRUE(PumpUntil([&] { return Driver.Found() && Executed == 2; }))
            << "timed out waiting for the menu and the second run of the item";
    }
    // Only an increase is required, since how often the action is asked while a menu opens is not
    // fixed.
    EXPECT_GT(Updates, Before);
    EXPECT_EQ(Executed, 2);

    // The action goes: the item keeps what it showed.
    {
        // The action is destroyed at the end of this block while the item is still linked to it,
        // so the item must be told and drop its pointer.
        TAction Gone(nullptr);
        Gone.SetCaption(u"Temporary");
        Item->SetAction(&Gone);
    }
    EXPECT_EQ(Item->Action(), nullptr);
    EXPECT_EQ(Item->Caption(), u"Temporary");
    Item->Click();  // nothing to execute, nothing happens
}

TEST_F(Menus, NativeMenuFollowsTheItems)
{
    TPopupMenu Popup(nullptr);
    TMenuItem* Root = Popup.Items();
    // Nine items become five native ones. Invisible is dropped, which makes the lines on both
    // sides of it neighbours, so one of those goes too, along with the leading and the trailing
    // line.
    const struct {
        const char16_t* Caption;
        bool Visible, Enabled, Checked, Radio, Default;
        TShortCut Short;
    } Items[] = {
        {u"-", true, true, false, false, false, 0},          // leading line: left out
        {u"&Plain", true, true, false, false, false, 0},
        {u"Off", true, false, false, false, false, 0},
        {u"-", true, true, false, false, false, 0},
        {u"Invisible", false, true, false, false, false, 0},
        {u"-", true, true, false, false, false, 0},          // doubled line: left out
        {u"Ticked", true, true, true, false, true, u'T' | scCtrl},
        {u"Dot", true, true, true, true, false, 0},
        {u"-", true, true, false, false, false, 0},          // trailing line: left out
    };
    for (const auto& I : Items) {
        TMenuItem* Item = NewItem(&Popup, I.Caption, nullptr, I.Short);
        Item->SetVisible(I.Visible);
        Item->SetEnabled(I.Enabled);
        Item->SetRadioItem(I.Radio);
        Item->SetChecked(I.Checked);
        Item->SetDefault(I.Default);
        Root->Add(Item);
    }
    const struct {
        const char16_t* Text;
        UINT Type, State;
    } Native[] = {
        {u"&Plain", MFT_STRING, 0},
        {u"Off", MFT_STRING, MFS_DISABLED},
        {u"", MFT_SEPARATOR, 0},
        {u"Ticked\tCtrl+T", MFT_STRING, MFS_CHECKED | MFS_DEFAULT},
        {u"Dot", MFT_RADIOCHECK, MFS_CHECKED},
    };
    HMENU Menu = Popup.Handle();
    ASSERT_EQ(GetMenuItemCount(Menu), Integer(std::size(Native)));
    for (UINT i = 0; i < std::size(Native); ++i) {
        // A fresh zeroed buffer each round makes a separator compare as an empty text.
        wchar_t Text[64] = {};
        MENUITEMINFOW Info = NativeInfo(Menu, i, Text, 64);
        EXPECT_EQ(FromWStr(Text), Native[i].Text) << i;
        EXPECT_EQ(Info.fType, Native[i].Type) << i;
        // Other state bits are masked off, so only the three that the table describes can fail the
        // check.
        EXPECT_EQ(Info.fState & (MFS_CHECKED | MFS_DISABLED | MFS_DEFAULT), Native[i].State) << i;
    }
    // Manual line reduction shows every line of the visible items; automatic again leaves them out.
    Popup.SetAutoLineReduction(maManual);
    // All nine items except Invisible.
    EXPECT_EQ(GetMenuItemCount(Popup.Handle()), 8);
    EXPECT_FALSE(Root->Items(0)->IsHiddenLine());
    Popup.SetAutoLineReduction(maAutomatic);
    // The handle is fetched again after the switch of mode, and the checks below expect this one
    // to stay valid through the later changes.
    Menu = Popup.Handle();
    EXPECT_EQ(GetMenuItemCount(Menu), Integer(std::size(Native)));

    // Radio items of one group: checking one unchecks the others, in place.
    TMenuItem* Radio2 = NewItem(&Popup, u"Dot 2");
    Radio2->SetRadioItem(true);
    Root->Add(Radio2);
    Radio2->SetChecked(true);
    // Index 7 is "Dot" in the item tree, while in the native menu it stands at position 4, because
    // the tree also counts the lines and the item left out.
    EXPECT_FALSE(Root->Items(7)->Checked());
    EXPECT_EQ(Popup.Handle(), Menu);
    EXPECT_EQ(GetMenuState(Menu, 4, MF_BYPOSITION) & MF_CHECKED, 0u);

    // AutoCheck toggles before the click; a disabled item does not click.
    Integer Clicks = 0;
    TMenuItem* Toggle = NewItem(&Popup, u"Toggle", &Clicks);
    Toggle->SetAutoCheck(true);
    Root->Add(Toggle);
    Toggle->Click();
    EXPECT_TRUE(Toggle->Checked());
    Toggle->SetEnabled(false);
    Toggle->Click();
    EXPECT_EQ(Clicks, 1);
    // A command number is looked up in the item tree: the item's own number is found and handled,
    // and 0 belongs to no item.
    EXPECT_TRUE(Popup.DispatchCommand(Radio2->Command()));
    EXPECT_FALSE(Popup.DispatchCommand(0));

    // Sub-menus and the item tree.
    TMenuItem* Sub = NewItem(&Popup, u"More");
    // Inserted at the front, so it is native position 0 in the check below. Giving it a child is
    // what turns it into a sub-menu.
    Root->Insert(0, Sub);
    Sub->Add(NewItem(&Popup, u"Inner"));
    EXPECT_NE(Sub->Handle(), nullptr);
    EXPECT_EQ(NativeInfo(Menu, 0).hSubMenu, Sub->Handle());
    EXPECT_EQ(Sub->Items(0)->GetParentMenu(), &Popup);
    // The search ignores case, as the caption is "More".
    EXPECT_EQ(Root->Find(u"more"), Sub);
    // An item that already has a parent cannot be added to a second one. The next line would also
    // put Sub beneath its own child and close a circle in the tree.
    EXPECT_THROW(Sub->Add(Root->Items(1)), EMenuError);
    EXPECT_THROW(Sub->Items(0)->Add(Sub), EMenuError);
    EXPECT_THROW(Root->Items(99), EMenuError);
    Sub->SetMenuIndex(3);
    EXPECT_EQ(Root->IndexOf(Sub), 3);
}

TEST_F(Menus, OwnerDrawnItemsArePaintedByTheirEvents)
{
    TForm* Form = NewForm();
    ShowAndWait(Form);
    SetForegroundWindow(Form->Handle());
    TPopupMenu Popup(nullptr);
    TMenuItem* Red = NewItem(&Popup, u"Red");
    Red->OnMeasureItem = [](TObject*, TCanvas*, Integer& W, Integer& H) {
        W = 120;
        H = 40;
    };
    Red->OnDrawItem = [](TObject*, TCanvas* C, const TRect& R, bool) {
        // Colours are in the order blue, green, red from the high byte down, so 0x0000FF is red,
        // the same value as RGB(255, 0, 0).
        C->Brush()->SetColor(0x0000FF);
        C->FillRect(R);
    };
    Popup.Items()->Add(Red);
    // The default drawing puts the menu's image in the image column.
    TCustomImageList Images(nullptr, 16, 16);
    TBitmap Green;
    Green.SetSize(16, 16);
    Green.Canvas()->Brush()->SetColor(0x00FF00);
    Green.Canvas()->FillRect(Rect(0, 0, 16, 16));
    Images.Add(&Green);
    // This item has no drawing event of its own, so with owner drawing on it takes the default
    // painting path.
    TMenuItem* Pictured = NewItem(&Popup, u"Default drawn");
    Pictured->SetImageIndex(0);
    Popup.Items()->Add(Pictured);
    Popup.SetImages(&Images);
    Popup.SetOwnerDraw(true);
    COLORREF Seen = 0, SeenImage = 0;
    RECT Bounds = {};
    {
        // The callback runs while Popup is still inside the menu's loop, so it has to take its
        // measurements there and leave them in the captured variables.
        TModalDriver Driver(L"#32768", [&](HWND Wnd) {
            GetWindowRect(Wnd, &Bounds);
            // The second item starts below the first one's 40 pixels.
            const int Y = Bounds.top + 40 + (GetSystemMetrics(SM_CYMENU) + 4) / 2;
            // The menu paints itself in its own loop once it shows: look until its pixels come.
            WaitUntil(
                [&] {
                    Seen = ScreenPixelNow(Bounds.left + 30, Bounds.top + 20);
                    // The exact column of the image is not assumed, so the left 30 pixels are
                    // scanned until green turns up. Once found, the loop condition keeps later
                    // rounds from overwriting it.
                    for (int X = Bounds.left; X < Bounds.left + 30 && SeenImage != RGB(0, 255, 0); ++X)
                        SeenImage = ScreenPixelNow(X, Y);
                    return Seen == RGB(255, 0, 0) && SeenImage == RGB(0, 255, 0);
                },
                DisplayBound);
            // Sent whether or not the colours came, since without it the menu would stay open and
            // Popup would not return.
            Chord({VK_ESCAPE});
        });
        Popup.Popup(200, 200);
    }
    EXPECT_EQ(Seen, RGB(255, 0, 0));
    EXPECT_EQ(SeenImage, RGB(0, 255, 0));
    // Lower bounds only, because borders and the menu's own margins may add to the measured size.
    EXPECT_GE(Bounds.right - Bounds.left, 120);
    EXPECT_GE(Bounds.bottom - Bounds.top, 40 + GetSystemMetrics(SM_CYMENU) - 2);
}

TEST(MenuHandles, ThousandBuildsLeaveUserHandlesFlat)
{
    auto Build = [] {
        TPopupMenu Popup(nullptr);
        for (Integer i = 0; i < 5; ++i) {
            TMenuItem* Item = NewItem(&Popup, u"Item");
            Popup.Items()->Add(Item);
            if (i == 2)
                for (Integer j = 0; j < 3; ++j) Item->Add(NewItem(&Popup, u"Sub"));
        }
        // Asking for the handles makes the native menus exist, so the caption change that follows
        // has something to update.
        HMENU Root = Popup.Handle(), Sub = Popup.Items()->Items(2)->Handle();
        Popup.Items()->Items(0)->SetCaption(u"Changed");  // a rebuild in place
        // Both handles outlive the menu only as numbers. The caller uses them to check that the
        // native menus are really gone.
        return std::make_pair(Root, Sub);
    };
    Build();  // whatever is made once per program
    const DWORD Before = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    for (Integer i = 0; i < 1000; ++i) {
        auto [Root, Sub] = Build();
        ASSERT_FALSE(IsMenu(Root)) << i;
        ASSERT_FALSE(IsMenu(Sub)) << i;
    }
    // A slack of 2 allows for unrelated objects, while a single one lost per round would add 1000.
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), Before + 2);
}

// Once a menu of the platform's closes, by Escape or by a choice, the keys
// are where they were: the edit that had them takes the letters typed next.
// The program's popup menu and the edit's own menu opened by the menu key,
// the form's menu bar by its accelerator.
TEST_F(Menus, TheKeysAreWhereTheyWereOnceAPlatformMenuCloses)
{
    TForm* Form = NewForm(100, 100, 400, 200);
    auto* Bar = new TMainMenu(Form);
    TMenuItem* File = NewItem(Form, u"&File");
    Bar->Items()->Add(File);
    File->Add(NewItem(Form, u"&Open"));
    File->Add(NewItem(Form, u"&Close"));
    Form->SetMenu(Bar);
    auto* Popup = new TPopupMenu(Form);
    Popup->Items()->Add(NewItem(Form, u"One"));
    Popup->Items()->Add(NewItem(Form, u"Two"));
    // This edit has no popup menu of its own, which leaves the three edits with different menu
    // setups for the cases below.
    auto* First = new TEdit(Form);
    First->SetParent(Form);
    First->SetBounds(10, 10, 150, 22);
    auto* WithMenu = new TEdit(Form);
    WithMenu->SetParent(Form);
    WithMenu->SetBounds(10, 40, 150, 22);
    WithMenu->SetPopupMenu(Popup);
    auto* Plain = new TEdit(Form);  // the platform's own edit menu
    Plain->SetParent(Form);
    Plain->SetBounds(10, 70, 150, 22);
    ShowAndWait(Form);
    SetForegroundWindow(Form->Handle());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Form->Handle(); }));
    // Opens is one chord pressed together and Closes is a sequence typed into the open menu.
    // Leaving the menu bar takes two Escapes: the first shuts the drop-down and the second leaves
    // the bar itself.
    const struct {
        const char* Name;
        TEdit* Edit;
        std::vector<WORD> Opens;
        TKeys Closes;
    } Cases[] = {
        {"the program's popup menu, Escape", WithMenu, {VK_APPS}, {{VK_ESCAPE}}},
        {"the program's popup menu, a choice", WithMenu, {VK_APPS}, {{VK_DOWN}, {VK_RETURN}}},
        {"the edit's own menu, Escape", Plain, {VK_APPS}, {{VK_ESCAPE}}},
        {"the menu bar, Escape", WithMenu, {VK_MENU, u'F'}, {{VK_ESCAPE}, {VK_ESCAPE}}},
        {"the menu bar, a choice", First, {VK_MENU, u'F'}, {{VK_DOWN}, {VK_RETURN}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Emptied first because the cases reuse the edits, and the final check wants exactly "ab".
        C.Edit->SetText(String());
        Form->FocusControl(C.Edit);
        // Both conditions matter: an edit can hold the focus in a window that is not in front, and
        // the typed keys would then go elsewhere.
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Form->Handle() && C.Edit->Focused(); }))
            << "the edit did not take the keys";
        {
            TModalDriver Driver(C.Closes);
            Chord(C.Opens);
            EXPECT_TRUE(PumpUntil([&] { return Driver.Found(); })) << "no menu opened";
            // The letters may be typed only once the menu window is gone, or the menu would take
            // them as hotkeys.
            EXPECT_TRUE(PumpUntil([&] { return FindProcessWindow(L"#32768") == nullptr; }))
                << "the menu stayed open";
        }
        TypeUnicode(u"ab");
        // The text must be complete: if a lingering menu mode swallowed the first letter, only "b"
        // would arrive.
        EXPECT_TRUE(PumpUntil([&] { return C.Edit->Text() == u"ab"; }))
            << "the letters went elsewhere: \"" << UTF8Encode(C.Edit->Text()) << "\"";
        EXPECT_TRUE(C.Edit->Focused());
    }
}
