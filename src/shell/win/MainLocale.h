// MainLocale: the main window's skins and language. It loads a skin (the one
// stored in the program or a skin file), keeps the skin's row, paints the
// program's own labels and panels with the skin's two colours, runs the skin
// and language sub-menus of the program menu, and localises the window:
// captions, hints, file filters, the application title, the skin library's
// texts and the fonts, from the language table. What it needs of the window
// beyond the form itself it asks through TMainLocaleHost.
#pragma once

#include <memory>

#include "framework/controls/win/Menus.h"
#include "shell/MainTexts.h"
#include "shell/SkinChoice.h"
#include "shell/win/MainControlSlots.h"

class TForm;
class TMainTray;
class TsfCompressedStoredSkin;
class TsfResourceStrData;
class TOpenDialog;
class TSaveDialog;

class TsfSkinData;
class TsfSkinForm;
class TsfSkinPanel;

// What the skins and the language ask of the main window.
class TMainLocaleHost {
public:
    // Where the controls it makes are kept, named.
    virtual TMainControlSlots& Controls() = 0;
    virtual TsfSkinData* SkinData() const = 0;
    // The window's skinned frame, whose caption texts follow the language.
    virtual TsfSkinForm* SkinForm() const = 0;
    // The column of the tool buttons, where the program menu button lies.
    virtual TsfSkinPanel* pnlLeft() const = 0;
    // The tray's icon and menu, localised with the window.
    virtual TMainTray& Tray() = 0;

protected:
    ~TMainLocaleHost() = default;
};

class TMainLocale {
public:
    // Window: owns the menus, dialogs and stored skin made here.
    TMainLocale(TForm& Window, TMainLocaleHost& Host);
    ~TMainLocale();
    TMainLocale(const TMainLocale&) = delete;
    TMainLocale& operator=(const TMainLocale&) = delete;

    // Makes the program menu (pmMenu) with its skin and language sub-menus
    // and its button, and reads the stored skin and the
    // skin library's texts from the program's resources.
    void CreateParts();

    // Loads the skin of that name and records it (settings, index, row); a
    // name not in the skin table changes nothing. False when the skin cannot
    // be read: the window and the settings keep the skin they had.
    bool LoadSkin(const String& Name);
    // At start: the skin the settings name. One that cannot be read leaves
    // the stored skin on the window and the settings' name as it is, so that
    // a repaired file is worn at the next start; the words that say so,
    // which skin, why and that the built-in one is worn, are returned (empty
    // when the skin was worn), for the window to show once.
    String LoadChosenSkin();
    // Paints the section labels and the tool panels in the skin's colours.
    void ApplySkinColors();
    // Sets every caption, hint, filter, title and font from the language
    // table in the current language column. Running it again after the
    // column changed gives the window in that language.
    void LocalizeMainWindow();

    Integer SkinIndex() const { return FSkinIndex; }
    // The background of the program's tool and parameter panels in the
    // current skin.
    TColor BackColor() const;
    TColor LabelColor() const;
    // The controls the tables name, each kept where it was made.
    const TMainControlSlots& Controls() const { return FHost.Controls(); }

    // The menus and their handlers (the program menu calls them).
    TPopupMenu* pmMenu = nullptr;
    TControl* btnMenu = nullptr;
    TMenuItem* muSkin = nullptr;
    TMenuItem* muSkinItems[SkinChoice::SkinCount] = {};
    TMenuItem* muLanguage = nullptr;
    TMenuItem* muLangItems[3] = {};
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    void muSkinClick(TObject* Sender);
    void muSkin0Click(TObject* Sender);
    void muLanguageClick(TObject* Sender);
    void muLang2Click(TObject*) {}

    // Called after a skin change, when the window shows again (the style
    // images and the effect previews redraw for the new skin).
    TNotifyEvent OnSkinChanged;

private:
    void ApplyFonts();
    // Loads the skin of that name onto the window (index, worn name) without
    // recording it in the settings.
    bool WearSkin(const String& Name);
    // Why the last skin did not load, in the user's words (the skin reader's
    // own texts are English); empty when it gave no reason.
    String SkinLoadCause() const;
    void SetText(TComponent* C, TMainTextTarget Target, const String& Text);

    TForm& FWindow;
    TMainLocaleHost& FHost;
    TsfCompressedStoredSkin* FStoredSkin = nullptr;
    TsfResourceStrData* FStringsZh = nullptr;
    TsfResourceStrData* FStringsEn = nullptr;
    Integer FSkinIndex = SkinChoice::StoredSkinRow;
    // The skin the window wears (the settings may name one that could not
    // be read at start); the skin menu ticks it.
    String FWornName;
};
