/*
 * Turns the events of a colour button's drop-down into changes of the live document. Opening
 * stores the button's colour and marker state, the two preview messages apply the pointed colour,
 * and closing writes the stored state back unless ColorChosen has emptied it first. These changes
 * run through Apply, which drops them when no document is open. A screen pick takes a separate
 * path: its callback looks the button up by name and sets the colour there.
 */
#include "shell/win/ColorHandlers.h"

#include "dialogs/win/CaptureForms.h"
#include "dialogs/win/ShowColorForm.h"
#include "document/ImageDraw.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "framework/controls/win/Forms.h"
#include "shell/win/MainControlSlots.h"
#include "skin/controls/win/sfColorCtrls.h"

using namespace ColorButtons;

namespace {

TCell* SettingsCell(Integer Cell) { return Settings::EditorRow()->GetItem(Cell); }

}  // namespace

TColorHandlers::TColorHandlers(TColorHandlersHost& AHost) : FHost(AHost) {}

void TColorHandlers::Apply(const TChanges& Changes)
{
    TImageDraw* Doc = FHost.LiveDocument();
    if (!Doc) return;
    for (const TPropertyChange& C : Changes) Doc->SetProperty(C.Name, C.Value, C.Draw);
}

void TColorHandlers::BindButtons()
{
    // Null entries in the list are passed over, so a button that was not made does not stop the
    // others from being bound.
    for (TsfSkinColorButton* Button : FHost.ColorButtons()) {
        if (!Button) continue;
        Button->SetMainWindowHandle(FHost.ColorButtonWindow().Handle());
        Button->OnShowTrackMenu = [this](TObject* Sender) { ShowTrackMenu(Sender); };
        Button->OnHideTrackMenu = [this](TObject* Sender) { HideTrackMenu(Sender); };
        Button->OnColorDialogClose = [this](TObject* Sender) { ColorDialogClose(Sender); };
        Button->OnStartPickColor = [this](TObject* Sender) { StartPickColor(Sender); };
        // The handler already on the button is copied before it is replaced, so it still runs
        // inside the new one. Calling BindButtons twice would wrap the wrapper.
        const TNotifyEvent Chosen = Button->OnChangeColor;
        Button->OnChangeColor = [this, Chosen](TObject* Sender) {
            ColorChosen();
            if (Chosen) Chosen(Sender);
        };
    }
}

void TColorHandlers::ShowTrackMenu(TObject* Sender)
{
    auto* Button = dynamic_cast<TsfSkinColorButton*>(Sender);
    if (!Button) return;
    const String Custom = SettingsCell(CustomColorsCell)->Text();
    // A cell that is empty or parses to no colours leaves the button's present custom colours
    // alone.
    if (!Custom.empty()) {
        const TsfCustomColors Colors = ParseCustomColors(Custom);
        if (Colors.Count > 0) Button->SetCustomColors(Colors);
    }
    Button->SetDialogFormLeft(SettingsCell(DialogLeftCell)->Value());
    Button->SetDialogFormTop(SettingsCell(DialogTopCell)->Value());
    FColorButtonName = Button->Name();
    // Looked up by pointer, not by name. A button outside the window's slots gives none, and the
    // two message handlers then do nothing.
    FPreviewButton = FHost.Controls().Find(Button);
    FColorButtonColor = Button->ColorValue();
    FColorButtonDrawColorMaker = Button->DrawColorMarker();
}

void TColorHandlers::HideTrackMenu(TObject* Sender)
{
    if (!FColorButtonName.empty() && FPreviewButton)
        Apply(RestoreChanges(*FPreviewButton, FColorButtonColor, FColorButtonDrawColorMaker));
    if (auto* Button = dynamic_cast<TsfSkinColorButton*>(Sender)) {
        // The dialog's place is stored whether or not a colour was chosen.
        SettingsCell(DialogLeftCell)->SetValue(Button->DialogFormLeft());
        SettingsCell(DialogTopCell)->SetValue(Button->DialogFormTop());
    }
}

void TColorHandlers::ColorDialogClose(TObject* Sender)
{
    if (auto* Button = dynamic_cast<TsfSkinColorButton*>(Sender))
        SettingsCell(CustomColorsCell)->SetText(JoinCustomColors(Button->CustomColors()));
}

void TColorHandlers::WMColorButtonHover(TMessage& Message)
{
    if (FPreviewButton)
        Apply(HoverChanges(*FPreviewButton, static_cast<TColor>(Message.WParam), static_cast<Integer>(Message.LParam)));
}

void TColorHandlers::WMColorButtonTrack(TMessage& Message)
{
    if (FPreviewButton) Apply(TrackChanges(*FPreviewButton, static_cast<TColor>(Message.WParam)));
}

// Defined here because the header only declares TScreenColorPick, and unique_ptr needs the full
// type to destroy it.
TColorHandlers::~TColorHandlers() = default;

void TColorHandlers::StartPickColor(TObject* Sender)
{
    auto* Source = dynamic_cast<TComponent*>(Sender);
    if (!Source) return;
    // One pick at a time.
    if (FScreenPick && FScreenPick->Running()) return;
    const String Name = Source->Name();
    // A dialog's button is found again through its form, which may have
    // closed meanwhile.
    const String OwnerName = Source->Owner() ? Source->Owner()->Name() : String();
    // The assignment destroys the pick before this one, which the Running test has shown to be
    // over. The names are captured by value, as the callback runs after this method has returned.
    FScreenPick = std::make_unique<TScreenColorPick>([this, Name, OwnerName](Integer Code, TColor Color,
                                                                             const ScreenCapture::TPickEnd& Action) {
        if (Action.ShowPicker) {
            auto Picker = std::make_unique<TfrmColorPicker>(Application, FHost.SkinData());
            Picker->CV = Color;
            Picker->ShowModal();
            Picker.reset();
            FHost.AfterModalDialog();
            return;
        }
        if (!Action.ApplyColor) return;
        TsfSkinColorButton* Button = nullptr;
        // A form of the right name without that component leaves Button null, so the search goes
        // on to the next form.
        for (Integer I = 0; I < Screen->FormCount() && !Button; ++I)
            if (TCustomForm* F = Screen->Forms(I); F && F->Name() == OwnerName)
                Button = dynamic_cast<TsfSkinColorButton*>(F->FindComponent(Name));
        if (!Button) Button = dynamic_cast<TsfSkinColorButton*>(FHost.ColorButtonWindow().FindComponent(Name));
        if (!Button) return;
        if (ScreenCapture::PickSourceShowsMarker(Code)) Button->SetDrawColorMarker(true);
        Button->SetColorValue(Color);
    });
    FScreenPick->Start(Name);
}
