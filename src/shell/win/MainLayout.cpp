/*
 * Builds the main window's parts from the rows of MainLayoutParts and fits them to the window's
 * size. CreateParts must run first: it puts each part in the host's control slots, where Part
 * looks it up. On a resize FormResize fits the top bar, then the side panels, then the rulers, and
 * does nothing until the host says the window is fully made. The ticker part leads back here too:
 * its events change the settings, then the side panels or the link.
 */
#include "shell/win/MainLayout.h"

#include <algorithm>
#include <utility>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/HyStdCtrls.h"
#include "foundation/ConfigSettings.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/MainLifecycle.h"
#include "shell/StylePages.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/HyMsgText.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "shell/win/MainControlSlots.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"

namespace {

TAlign AlignOf(TMainPartAlign A)
{
    switch (A) {
        case TMainPartAlign::Top: return alTop;
        case TMainPartAlign::Bottom: return alBottom;
        case TMainPartAlign::Left: return alLeft;
        case TMainPartAlign::Right: return alRight;
        case TMainPartAlign::Client: return alClient;
        case TMainPartAlign::None: break;
    }
    return alNone;
}

template <class T>
T* Skinned(T* Control, TsfSkinData* SkinData)
{
    Control->SetSkinData(SkinData);
    return Control;
}

}  // namespace

TMainLayout::TMainLayout(TForm& Window, TMainLayoutHost& Host) : FWindow(Window), FHost(Host) {}

// The new part is owned by the window but has no parent, bounds or name yet; CreateParts gives it
// those.
TControl* TMainLayout::MakePart(const TMainPart& P, TsfSkinData* SkinData)
{
    switch (P.Kind) {
        case TMainPartKind::Panel: {
            auto* Panel = Skinned(new TsfSkinPanel(&FWindow), SkinData);
            Panel->SetCaption(String());
            return Panel;
        }
        case TMainPartKind::ScrollBox: return Skinned(new TsfSkinScrollBox(&FWindow), SkinData);
        case TMainPartKind::ImageView: return new TImgView32(&FWindow);
        case TMainPartKind::Label: {
            auto* Label = new TLabel(&FWindow);
            Label->SetAutoSize(false);
            Label->SetCaption(String());
            return Label;
        }
        case TMainPartKind::MsgText: {
            auto* Ticker = new THyMsgText(&FWindow);
            Ticker->SetAutoSize(false);
            Ticker->SetDrawBorder(false);
            Ticker->SetCaption(String());
            BindTicker(*Ticker);
            return Ticker;
        }
        case TMainPartKind::LinkLabel: {
            auto* Label = new THyLabel(&FWindow);
            Label->SetAutoSize(false);
            Label->SetDrawBorder(false);
            Label->SetCaption(String());
            return Label;
        }
        case TMainPartKind::Bevel: return Skinned(new TsfSkinBevel(&FWindow), SkinData);
    }
    // CreateParts uses the result unchecked, so a kind added to the enumeration needs its case
    // above.
    return nullptr;
}

// A row's parent is looked up among the parts already kept, so the table must list a parent before
// its children: Part raises EListError for a slot still empty.
void TMainLayout::CreateParts(TsfSkinData* SkinData)
{
    for (const TMainPart& P : MainLayoutParts()) {
        TControl* C = MakePart(P, SkinData);
        FHost.Controls().Put(P.Name, C);
        C->SetVisible(P.Visible);
        // A width or height of 0 in the table keeps the control's own: a row of 0 by 30 on a
        // control 100 wide gives 100 by 30.
        C->SetBounds(P.Left, P.Top, P.Width > 0 ? P.Width : C->Width(), P.Height > 0 ? P.Height : C->Height());
        C->SetAlign(AlignOf(P.Align));
        TWinControl* Parent = &FWindow;
        if (P.Parent) Parent = PartAs<TWinControl>(*P.Parent);
        C->SetParent(Parent);
    }
    // A click on the status text clears it.
    if (auto* Msg = PartAs<TLabel>(MainControl::lblMsg1)) Msg->OnClick = [Msg](TObject*) { Msg->SetCaption(String()); };
}

// A part of the table that is not made yet raises the same error, so the result is not null.
// PartAs can still give null, when the part is of another type.
TControl* TMainLayout::Part(MainControl Name) const
{
    auto* C = FindMainPart(Name) ? FHost.Controls().As<TControl>(Name) : nullptr;
    if (!C) throw EListError(String(u"No part named ") + MainControlName(Name));
    return C;
}

void TMainLayout::FormResize()
{
    if (!FHost.MainWindowCreated()) return;
    FitTopBar();
    LayoutRightPanel();
    FHost.Rulers().ResizeRulers();
}

namespace {
constexpr Integer CommandsGap = 4;  // between the switch and the command buttons
}

// With a switch 20 wide and commands 60 wide the group takes 20 + 4 + 60 = 84; with no commands
// yet, 20 and no gap.
Integer TMainLayout::SwitchGroupWidth() const
{
    const TsfSkinPanel* Commands = FHost.CommandsPanel();
    return FHost.pnlShowRight()->Width() + (Commands ? CommandsGap + Commands->Width() : 0);
}

void TMainLayout::PlaceSwitch(Integer Left)
{
    FHost.pnlShowRight()->SetLeft(Left);
    if (TsfSkinPanel* Commands = FHost.CommandsPanel())
        Commands->SetLeft(Left + FHost.pnlShowRight()->Width() + CommandsGap);
}

// Taken from the table, not from the live panel, so repeated fits start from the same place.
Integer TMainLayout::StylesBaseLeft() const { return FindMainPart(MainControl::pnlStyles)->Left; }

Integer TMainLayout::StylesBaseWidth() const
{
    return FHost.StyleColumnCount() * MainLayoutSize::StylePitchX + MainLayoutSize::StyleButtonsWidth + 18;
}

Integer TMainLayout::TopBarColumns() const
{
    // A window wider than the screen is cut by the screen.
    const Integer Bar = std::min(Screen->Width(), FHost.pnlProp()->ClientWidth());
    return TopBarStyleColumns(Bar, StylesBaseLeft(), SwitchGroupWidth());
}

void TMainLayout::FitTopBar()
{
    // The count goes first, because StylesBaseWidth reads it back from the host. With a base left
    // of 100 and a width of 300 the switch then lands at 100 + 300 + 3 = 403.
    FHost.SetStyleColumnCount(TopBarColumns());
    FHost.pnlStyles()->SetBounds(StylesBaseLeft(), FHost.pnlStyles()->Top(), StylesBaseWidth(),
                                 FHost.pnlStyles()->Height());
    PlaceSwitch(StylesBaseLeft() + StylesBaseWidth() + 3);
    if (!FHost.MainWindowCreated()) return;
    // A tool's option panel shares the bar with the styles.
    FHost.ArrangeOptionBars();
}

// Gathers the sizes, lets StylePages::LayoutSidePanels work out the places, and moves only the
// menu button, the link and the ruler panel. The button and the ruler panel may be missing; a
// missing ruler panel counts as 0 by 0.
void TMainLayout::LayoutRightPanel()
{
    TControl* Left = Part(MainControl::pnlLeft);
    TControl* Magic = Part(MainControl::pnlMagicTools);
    TControl* Menu = FHost.MenuButton();
    TControl* Ruler = FHost.Rulers().pnlPropRuler;
    StylePages::TSidePanelsIn In{};
    In.RightHeight = FHost.pnlRight()->Height();
    // The restore button lives on the top bar here: the menu button follows
    // the tool buttons in the left column directly.
    In.RestoreTop = Magic->Top() + Magic->Height();
    In.RestoreHeight = 0;
    In.LeftHeight = Left->Height();
    In.MagicToolsBottom = Magic->Top() + Magic->Height();
    In.PropHeight = FHost.pnlProp()->Height();
    In.ImageHeight = FHost.Image()->Height();
    In.ImageWidth = FHost.Image()->Width();
    In.LeftWidth = Left->Width();
    In.RulerPanelWidth = Ruler ? Ruler->Width() : 0;
    In.RulerPanelHeight = Ruler ? Ruler->Height() : 0;
    const StylePages::TSidePanelsOut Out = StylePages::LayoutSidePanels(In, 0);
    if (Menu) Menu->SetTop(Out.MenuTop);
    FHost.lblLink()->SetTop(Out.LinkTop);
    if (Ruler) Ruler->SetBounds(Out.RulerPanelLeft, Out.RulerPanelTop, Ruler->Width(), Ruler->Height());
}

// The first two handlers keep a pointer to this layout, so it must outlive the ticker's events.
void TMainLayout::BindTicker(THyMsgText& Ticker)
{
    // A download's extra text: the settings it carries, today's date, one
    // more access counted; then the layout again.
    Ticker.OnMsgAccessFinished = [this](TObject*, bool Success, const String& Extra) {
        if (!Success || Extra.empty() || !Settings::Loaded()) return;
        Word Year = 0, Month = 0, Day = 0;
        DecodeDate(Date(), Year, Month, Day);
        FAdvertBackId = Notices::ApplyAccessExtra(*Settings::Table(), Extra, Year, Month, Day);
        // What the settings took stays in them for the end's save; a disk
        // that refuses is said once, not at every download.
        try {
            Settings::Save();
        } catch (const std::exception& E) {
            // The exchange returns the old flag and sets it in one step: false the first time, so
            // the box shows, and true from then on.
            if (!std::exchange(FTickerSaveTold, true))
                Application->MessageBox(SettingsNotWrittenText({SettingsFailure(ConfigFileName, E)}), EditionTitle,
                                        MB_OK | MB_ICONWARNING);
        }
        if (FHost.MainWindowCreated()) LayoutRightPanel();
    };
    // A command row: the web address or the feedback link.
    Ticker.OnMsgCommand = [this](TObject*, TRow& Row) {
        if (!Settings::Loaded()) return;
        // Applied before the link is filled in, because its caption, address and colour are read
        // back from the settings. An empty address hides the link.
        Notices::ApplyMsgCommand(*Settings::Table(), Row);
        THyLabel* Link = FHost.lblLink();
        Link->SetCaption(Settings::Program().LinkCaption.Get());
        Link->SetUrl(Settings::Program().LinkUrl.Get());
        Link->Font()->SetColor(static_cast<TColor>(Settings::Program().LinkColor.Get()));
        Link->SetVisible(!Link->Url().empty());
    };
    Ticker.OnMsgUpgrade = [](TObject*, const String& Version, bool& Upgrade) {
        Upgrade = Notices::UpgradeWanted(ProductVersion, Version);
    };
}
