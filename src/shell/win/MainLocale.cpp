/*
 * Gives the main window its skin, texts and fonts, and makes the menu through which the user picks
 * a skin. CreateParts comes first, since the later calls use the stored skin, the string sets, the
 * dialogs and the menu items it makes. A skin name goes through WearSkin, which loads it and
 * records what is worn; LoadSkin also writes it to the settings, so the worn skin and the chosen
 * one can differ. LocalizeMainWindow follows LangColumn, sets the texts and ends with ApplyFonts.
 */
#include "shell/win/MainLocale.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "foundation/ConfigSettings.h"
#include "foundation/FailureCause.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/runtime/win/Classes_Win.h"
#include "shell/MainLayoutTable.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainTray.h"
#include "framework/controls/win/Forms.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/SFCompressedSkin.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SkinData.h"

using namespace SkinChoice;

namespace {

constexpr TFontCharset GB2312Charset = 134;

// A size of 0 or less leaves the font wholly as it was, face included.
void SetFont(TFont* Font, const String& Face, Integer Size)
{
    if (!Font || Size <= 0) return;
    Font->SetName(Face);
    Font->SetSize(Size);
}

// The font a skinned control uses when its skin gives none.
TFont* DefaultFontOf(TComponent* C)
{
    if (auto* S = dynamic_cast<TsfSkinCustomControl*>(C)) return S->DefaultFont();
    if (auto* G = dynamic_cast<TsfGraphicSkinCustomControl*>(C)) return G->DefaultFont();
    if (auto* L = dynamic_cast<TsfSkinStdLabel*>(C)) return L->DefaultFont();
    return nullptr;
}

// The skin library's texts: lines NAME=text in UTF-8, a resource of the program.
void LoadResStrings(TsfResourceStrData* Data, const String& Resource)
{
    try {
        TResourceStream Stream(GetModuleHandleW(nullptr), Resource);
        std::string Bytes(static_cast<size_t>(Stream.Size()), '\0');
        if (!Bytes.empty()) Stream.ReadBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        TStringList Lines;
        Lines.SetText(UTF8ToString(Bytes));
        Data->SetResStrings(&Lines);
    } catch (const Exception&) {
        // Without the resource the library keeps its built-in English texts.
    }
}

}  // namespace

TMainLocale::TMainLocale(TForm& Window, TMainLocaleHost& Host) : FWindow(Window), FHost(Host) {}

TMainLocale::~TMainLocale() = default;

void TMainLocale::CreateParts()
{
    // WearSkin loads from this component when the table gives a skin's source as stored, so it has
    // to be filled before a skin is worn.
    FStoredSkin = FHost.Controls().Put(MainControl::sfCompressedStoredSkin1, new TsfCompressedStoredSkin(&FWindow));
    try {
        TResourceStream Stream(GetModuleHandleW(nullptr), StoredSkinName);
        FStoredSkin->LoadFromCompressStream(&Stream);
    } catch (const Exception&) {
        // A program without the stored skin keeps the built-in look.
    }
    FStringsZh = FHost.Controls().Put(MainControl::sfResourceStrData1, new TsfResourceStrData(&FWindow));
    FStringsZh->SetCharSet(GB2312Charset);
    LoadResStrings(FStringsZh, u"SkinStringsZh");
    FStringsEn = FHost.Controls().Put(MainControl::sfResourceStrDataEn, new TsfResourceStrData(&FWindow));
    LoadResStrings(FStringsEn, u"SkinStringsEn");

    OpenDialog1 = FHost.Controls().Put(MainControl::OpenDialog1, new TOpenDialog(&FWindow));
    SaveDialog1 = FHost.Controls().Put(MainControl::SaveDialog1, new TSaveDialog(&FWindow));

    auto* Menu = new TsfSkinPopupMenu(&FWindow);
    Menu->SetSkinData(FHost.SkinData());
    pmMenu = FHost.Controls().Put(MainControl::pmMenu, Menu);
    // The tag carries the item's index to its click handler: muSkin0Click reads it as a row of
    // SkinTable.
    auto NewItem = [&](TMenuItem* Parent, TMenuItem* Item, Integer Tag) {
        Item->SetTag(Tag);
        Parent->Add(Item);
        return Item;
    };
    muSkin = NewItem(pmMenu->Items(), FHost.Controls().Put(MainControl::muSkin, new TMenuItem(pmMenu)), 0);
    const MainControl SkinItems[] = {MainControl::muSkin0, MainControl::muSkin1, MainControl::muSkin2,
                                     MainControl::muSkin3};
    static_assert(std::size(SkinItems) == SkinCount);
    for (Integer I = 0; I < SkinCount; ++I) {
        TMenuItem* Item = NewItem(muSkin, FHost.Controls().Put(SkinItems[I], new TMenuItem(pmMenu)), I);
        Item->SetRadioItem(true);
        Item->SetGroupIndex(1);
        Item->OnClick = [this](TObject* Sender) { muSkin0Click(Sender); };
        muSkinItems[I] = Item;
    }
    muLanguage = NewItem(pmMenu->Items(), FHost.Controls().Put(MainControl::muLanguage, new TMenuItem(pmMenu)), 0);
    muLanguage->SetVisible(false);
    // The place in this list is the language column, as muLanguageClick compares the two. Column 1
    // has no caption and is hidden below, but it must stay so that English keeps index 2.
    const char16_t* LangCaptions[] = {u"中文简体", u"", u"English"};
    for (Integer I = 0; I < 3; ++I) {
        auto* Item = new TMenuItem(pmMenu);
        Item->SetName(u"muLang" + IntToStr(I));
        NewItem(muLanguage, Item, I);
        Item->SetCaption(LangCaptions[I]);
        Item->SetRadioItem(true);
        Item->SetAutoCheck(true);
        Item->SetVisible(I != 1);
        Item->OnClick = [this](TObject* Sender) { muLang2Click(Sender); };
        muLangItems[I] = Item;
    }
    // The program menu opens under its button on the tool panel.
    auto* Button = new TsfSkinButton(&FWindow);
    Button->SetSkinData(FHost.SkinData());
    // Like the window's tool buttons, a click leaves the keys where they
    // were (the canvas, the text box): the menu hands them back there. Tab
    // still reaches it, and Space or Enter opens the menu.
    Button->SetFocusOnClick(false);
    FHost.Controls().Put(MainControl::btnMenu, Button);
    Button->SetBounds(4, 410, MainLayoutSize::LeftWidth - 8, 24);
    Button->SetParent(FHost.pnlLeft());
    Button->OnClick = [this](TObject*) {
        // The button's lower left corner in screen coordinates: a button 24 high whose top is at
        // 500 opens the menu at 524.
        const TPoint P = btnMenu->ClientToScreen(TPoint{0, btnMenu->Height()});
        pmMenu->Popup(P.X, P.Y);
    };
    btnMenu = Button;
    // The sub-menus are brought up to date as the program menu opens.
    const TNotifyEvent Before = pmMenu->OnPopup;
    // The handler already on the menu is kept and runs first; replacing it outright would lose
    // what it does.
    pmMenu->OnPopup = [this, Before](TObject* Sender) {
        if (Before) Before(Sender);
        muSkinClick(Sender);
        muLanguageClick(Sender);
    };
}

// ---------------------------------------------------------------------------
// Skins

TColor TMainLocale::BackColor() const { return BackColors[FSkinIndex]; }
TColor TMainLocale::LabelColor() const { return LabelColors[FSkinIndex]; }

// Changes what the window wears without touching the settings. False means that nothing was
// recorded: there is no skin table, the name is not in it, or the skin could not be read.
bool TMainLocale::WearSkin(const String& Name)
{
    if (!SkinTable) return false;
    const Integer Row = SkinRowOf(*SkinTable, Name);
    if (Row < 0) return false;
    TsfSkinData* Skin = FHost.SkinData();
    // A skin that cannot be read leaves the current one, and so does the
    // worn name: the menu then ticks the skin the window wears.
    const bool Loaded = SkinSourceOf(*SkinTable, Name) == TSkinSource::Stored
                            ? Skin->LoadCompressedStoredSkin(FStoredSkin)
                            : Skin->LoadFromCompressedFile(SkinFileName(ProgramFolder, Name));
    if (!Loaded) return false;
    FWornName = Name;
    // A row past the menu's skins takes the colours of StoredSkinRow: with SkinCount 4, row 5
    // gives StoredSkinRow while row 2 stays 2.
    FSkinIndex = Row < SkinCount ? Row : StoredSkinRow;
    return true;
}

// The name is written only after the skin has loaded, so a failed choice leaves the settings as
// they were.
bool TMainLocale::LoadSkin(const String& Name)
{
    if (!WearSkin(Name)) return false;
    Settings::Program().SkinName.Set(Name);
    return true;
}

// Returns the text to show when the chosen skin file could not be read, otherwise an empty string.
// The parts are not recoloured here; that takes a call of ApplySkinColors.
String TMainLocale::LoadChosenSkin()
{
    const String Name = Settings::Program().SkinName.Get();
    if (WearSkin(Name)) return String();
    // A name outside the skin table is no skin of the menu: the stored skin
    // takes its place. Only a skin file is a choice that can be damaged (a
    // program without the stored skin keeps the plain look and says nothing).
    if (!SkinTable || SkinSourceOf(*SkinTable, Name) != TSkinSource::File) {
        LoadSkin(StoredSkinName);
        return String();
    }
    // Worded before the stored skin's load replaces the reader's failure.
    const String Text = SkinUnreadableAtStartText(Name, SkinFileName(ProgramFolder, Name), SkinLoadCause());
    // WearSkin, not LoadSkin: the settings keep the user's choice, so the next start tries that
    // file again.
    WearSkin(StoredSkinName);
    return Text;
}

// The skin data keeps a failed load as an exception, and rethrowing it is the way to reach its
// type and message. The result is empty when no failure is kept.
String TMainLocale::SkinLoadCause() const
{
    String Reason;
    if (const std::exception_ptr Failure = FHost.SkinData()->LoadFailure()) {
        try {
            std::rethrow_exception(Failure);
        } catch (const std::exception& E) {
            Reason = ReadFailureCause(E);
        }
    }
    return Reason;
}

void TMainLocale::ApplySkinColors()
{
    // The label colour goes first, so a part in both lists would end with the back colour. A slot
    // that is empty, or holds no TControl, is passed over.
    for (MainControl Part : SkinLabelParts())
        if (auto* C = FHost.Controls().As<TControl>(Part)) C->SetColor(LabelColor());
    for (MainControl Part : SkinBackParts())
        if (auto* C = FHost.Controls().As<TControl>(Part)) C->SetColor(BackColor());
}

// The tick follows FWornName, not the setting, so it shows the skin on the window even when the
// chosen one could not be read. Clearing every tick first leaves none when State.Checked is
// negative.
void TMainLocale::muSkinClick(TObject*)
{
    if (!SkinTable) return;
    const TSkinMenuState State =
        SkinMenuState(*SkinTable, FWornName, ProgramFolder, [](const String& F) { return FileExists(F); });
    for (Integer I = 0; I < SkinCount; ++I) {
        muSkinItems[I]->SetEnabled(State.Enabled[I]);
        muSkinItems[I]->SetChecked(false);
    }
    if (State.Checked >= 0) muSkinItems[State.Checked]->SetChecked(true);
}

void TMainLocale::muSkin0Click(TObject* Sender)
{
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item || !SkinTable) return;
    // The ticked item tells which row is worn, as muSkinClick set it when the menu opened; -1
    // means none is ticked.
    Integer Checked = -1;
    for (Integer I = 0; I < SkinCount; ++I)
        if (muSkinItems[I]->Checked()) Checked = I;
    const Integer Row = Item->Tag();
    if (RecordsWornSkin(*SkinTable, Row, Checked, Settings::Program().SkinName.Get())) {
        // The skin worn since the chosen one could not be read at start is
        // the choice now.
        Settings::Program().SkinName.Set(SkinTable->GetItem(Row)->GetItem(SkinCell::Name)->Text());
        return;
    }
    switch (DecideSkinChoice(*SkinTable, Row, Checked, ProgramFolder, [](const String& F) { return FileExists(F); })) {
        case TSkinChoiceStep::Nothing: return;
        case TSkinChoiceStep::Missing:
            // The file went away after the menu opened: the window stays as it is.
            Item->SetEnabled(false);
            return;
        case TSkinChoiceStep::Switch: break;
    }
    FWindow.Hide();
    // Whatever the load does, the window comes back.
    auto Show = ScopeExit([this] { FWindow.Show(); });
    const String Name = SkinTable->GetItem(Row)->GetItem(SkinCell::Name)->Text();
    if (!LoadSkin(Name)) {
        // Shown now so that the message does not come up over a hidden window; the guard calls
        // Show once more on return.
        FWindow.Show();
        ShowInfoMsg(SkinUnreadableText(SkinFileName(ProgramFolder, Name), SkinLoadCause()), EditionTitle);
        return;
    }
    // The window is still hidden here: the guard brings it back after the colours and
    // OnSkinChanged are done, so the user does not watch a half-changed window.
    ApplySkinColors();
    if (OnSkinChanged) OnSkinChanged(&FWindow);
}

void TMainLocale::muLanguageClick(TObject*)
{
    // Sets the ticks anew from LangColumn, whatever auto-check did on a click: with column 2 only
    // English is ticked.
    for (Integer I = 0; I < 3; ++I) muLangItems[I]->SetChecked(I == LangColumn);
}

// ---------------------------------------------------------------------------
// Localisation

void TMainLocale::SetText(TComponent* C, TMainTextTarget Target, const String& Text)
{
    if (auto* Item = dynamic_cast<TMenuItem*>(C)) {
        if (Target == TMainTextTarget::Caption)
            Item->SetCaption(Text);
        else
            Item->SetHint(Text);
    } else if (auto* Control = dynamic_cast<TControl*>(C)) {
        if (Target == TMainTextTarget::Caption)
            Control->SetCaption(Text);
        else
            Control->SetHint(Text);
    }
}

// The dialogs and the tray icon must be made before this, since they are used without a check.
void TMainLocale::LocalizeMainWindow()
{
    std::vector<TControl*> Labels;
    std::vector<TPropertyLabelPlace> Places;
    std::vector<TWinControl*> Panels;
    for (MainControl Label : PropertyLabels())
        if (auto* C = FHost.Controls().As<TControl>(Label)) {
            // Labels are grouped by parent, numbered in order of first meeting: labels on panels
            // A, B, A get 0, 1, 0. The iterator is taken from insert because growing the vector
            // may move its elements.
            auto At = std::find(Panels.begin(), Panels.end(), C->Parent());
            if (At == Panels.end()) At = Panels.insert(Panels.end(), C->Parent());
            Labels.push_back(C);
            Places.push_back({static_cast<Integer>(At - Panels.begin()), C->Top()});
        }
    const std::vector<Integer> Tops = PropertyLabelTops(Places, LangColumn);
    for (size_t I = 0; I < Labels.size(); ++I) Labels[I]->SetTop(Tops[I]);

    TsfSkinData* Skin = FHost.SkinData();
    // A column other than 0 and 2 keeps the string set the skin already has.
    if (LangColumn == 0)
        Skin->SetResourceStrData(FStringsZh);
    else if (LangColumn == 2)
        Skin->SetResourceStrData(FStringsEn);

    LoadLangTable();

    OpenDialog1->SetFilter(GetLangText(MainText::PictureFiles) +
                           u" (*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif");
    // A dialog's filter index counts these pairs from 1 (JPEG 1, PNG 2, GIF 3, bitmap 4), so
    // moving one changes what an index means.
    SaveDialog1->SetFilter(
        u"JPEG Image (*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg;|Portable Network Graphics (*.png)|*.png;|"
        u"CompuServ GIF Image (*.gif)|*.gif;|Bitmap Image (*.bmp)|*.bmp;");

    const TTextId Title = EditionTitleText(EditionCode);
    EditionTitle = GetLangText(Title.Group, Title.Number);
    FWindow.SetCaption(EditionTitle);
    TMainTray& Tray = FHost.Tray();
    Tray.TrayIcon1->SetHint(EditionTitle);

    for (const TMainText& T : MainWindowTexts())
        if (TComponent* C = FHost.Controls()[T.Component])
            SetText(C, T.Target, GetLangText(T.Text.Group, T.Text.Number, T.Text.Colon));

    ApplyFonts();
}

void TMainLocale::ApplyFonts()
{
    const bool Chinese = UsesChineseFontSet(LangColumn, Win32MajorVersion);
    const String Face = Chinese ? ChineseFontFace : OtherFontFace;

    TsfSkinForm* Frame = FHost.SkinForm();
    const TCaptionFont CaptionFont = MainCaptionFont(Chinese);
    Frame->UseSkinFontInCaption = CaptionFont.UseSkinFont;
    TFont Caption;
    // The frame's font is copied first, so SetFont replaces only face and size and the copy keeps
    // its other attributes.
    Caption.Assign(Frame->DefCaptionFont());
    SetFont(&Caption, CaptionFont.Face, CaptionFont.Size);
    Frame->SetDefCaptionFont(&Caption);
    TFont MenuItem;
    MenuItem.Assign(Frame->DefMenuItemFont());
    SetFont(&MenuItem, Face, 9);
    Frame->SetDefMenuItemFont(&MenuItem);
    SetFont(FWindow.Font(), Face, 9);

    for (const TMainFont& F : MainWindowFonts()) {
        TComponent* C = FHost.Controls()[F.Component];
        const Integer Size = Chinese ? F.ChineseSize : F.OtherSize;
        // A size of 0 leaves the control's font alone, so a row can apply to the Chinese set only,
        // or to the other one only.
        if (!C || Size <= 0) continue;
        switch (F.Target) {
            case TMainFontTarget::Font:
                if (auto* Control = dynamic_cast<TControl*>(C)) SetFont(Control->Font(), Face, Size);
                break;
            case TMainFontTarget::MenuFont:
                if (auto* Button = dynamic_cast<TsfSkinColorButton*>(C)) {
                    TFont Menu;
                    if (TFont* Old = Button->MenuDefaultFont()) Menu.Assign(Old);
                    SetFont(&Menu, Face, Size);
                    Button->SetMenuDefaultFont(&Menu);
                }
                // A colour button's menu has a font of its own, so the button's default font still
                // has to be set; a control of another type gets only that second step.
                [[fallthrough]];
            case TMainFontTarget::DefaultFont:
                SetFont(DefaultFontOf(C), Face, Size);
                break;
        }
    }
}
