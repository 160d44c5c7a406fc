// ColorHandlers: the handlers every colour button of the program shares, the
// dialogs' buttons included. They hand the shared custom colours and the
// colour dialog's place to a button as its drop-down opens and keep them in
// the settings, remember the main-window button whose drop-down is open,
// preview the colour under the pointer (grid or colour dialog) on the
// selected objects and put the old colour back when the drop-down closes
// without a choice. None of them records an undo step: the choice does.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/controls/win/Messages.h"
#include "shell/ColorButtonCore.h"

class TForm;
class TImageDraw;
class TMainControlSlots;
class TScreenColorPick;
class TsfSkinColorButton;
class TsfSkinData;

// What the colour handlers ask of the main window.
class TColorHandlersHost {
public:
    // The window whose colour buttons receive the preview messages (a
    // picked colour's button is found again by name in it).
    virtual TForm& ColorButtonWindow() = 0;
    // The window's own colour buttons, each made by its group.
    virtual std::vector<TsfSkinColorButton*> ColorButtons() const = 0;
    // Where the window's controls are kept: a preview is the window's own
    // button's, whatever a dialog's button is named.
    virtual TMainControlSlots& Controls() = 0;
    virtual TsfSkinData* SkinData() const = 0;
    // The document the previews change (null: none).
    virtual TImageDraw* LiveDocument() = 0;
    // The step after every modal dialog of the main window.
    virtual void AfterModalDialog() = 0;

protected:
    ~TColorHandlersHost() = default;
};

class TColorHandlers {
public:
    explicit TColorHandlers(TColorHandlersHost& AHost);
    ~TColorHandlers();
    TColorHandlers(const TColorHandlers&) = delete;
    TColorHandlers& operator=(const TColorHandlers&) = delete;

    void ShowTrackMenu(TObject* Sender);
    void HideTrackMenu(TObject* Sender);
    void ColorDialogClose(TObject* Sender);
    // Messages 0x40B (grid hover) and 0x40C (colour dialog).
    void WMColorButtonHover(TMessage& Message);
    void WMColorButtonTrack(TMessage& Message);
    // A colour was chosen: the drop-down's close keeps it.
    void ColorChosen()
    {
        FColorButtonName.clear();
        FPreviewButton.reset();
    }
    // Binds the main window's colour buttons (by name) to these handlers and
    // gives them the window's handle for the preview messages; a choice on
    // the four previewing buttons clears the remembered name before the
    // button's own handler runs.
    void BindButtons();

    const String& ColorButtonName() const { return FColorButtonName; }
    // A colour button's "pick from the screen": the pick's colour goes to
    // that button when the left button is released.
    void StartPickColor(TObject* Sender);
    TScreenColorPick* ScreenPick() const { return FScreenPick.get(); }

private:
    void Apply(const ColorButtons::TChanges& Changes);

    TColorHandlersHost& FHost;
    String FColorButtonName;
    // The listed button whose drop-down is open, none for another window's.
    std::optional<MainControl> FPreviewButton;
    TColor FColorButtonColor = 0;
    bool FColorButtonDrawColorMaker = false;
    std::unique_ptr<TScreenColorPick> FScreenPick;
};
