// EffectPickers: the property bar's shadow and reflection previews, which
// open the shadow and reflection dialogs, and the bar's gradient menus. The
// dialogs edit the selected object live; this group keeps a copy of the
// object's fields to put back on Cancel, and turns an OK into the tool's
// mode and one undo step.
// A group of the main window, owned by TfrmZezavEzazer; it asks the window
// through TEffectPickersHost.
#pragma once

#include <functional>
#include <memory>

#include "framework/runtime/UITypes.h"
#include "shell/ToolPanelsCore.h"
#include "shell/win/MainGroupHost.h"

class TForm;
class TBitmap32;
class TImage32;
class TObject;
class TDataTable;
class TImageList;
class TsfSkinImagesMenu;
class TsfSkinMenuSpeedButton;
struct TDialogPlaces;

// What the shadow, reflection and gradient pickers ask of the main window.
class TEffectPickersHost : public TMainGroupHost {
public:
    virtual TColor PanelBackColor() const = 0;
    virtual TDialogPlaces& DialogPlaces() = 0;

protected:
    ~TEffectPickersHost() = default;
};

class TEffectPickers {
public:
    // Window: owns the previews, menus and picture lists made here.
    TEffectPickers(TForm& Window, TEffectPickersHost& Host);
    ~TEffectPickers();
    TEffectPickers(const TEffectPickers&) = delete;
    TEffectPickers& operator=(const TEffectPickers&) = delete;

    // Makes the previews on the property bar and chains into the bar's refresh.
    void CreateControls();

    TImage32* imgShadow = nullptr;
    TImage32* imgReflect = nullptr;
    // The gradient menus of the bar and of the text panel: no gradient, or
    // the object's own (which opens the object gradient dialog).
    TsfSkinMenuSpeedButton* sbGradient = nullptr;
    TsfSkinImagesMenu* ImagesMenuGradient = nullptr;
    TsfSkinMenuSpeedButton* sbTextGradient = nullptr;
    TsfSkinImagesMenu* ImagesMenuTextGradient = nullptr;

    // The pictures of the shadow and reflection packs (loaded on first use).
    TDataTable* ShadowThumbs();
    TDataTable* ReflectThumbs();

    // Redraw the previews: the pack's picture over the "Charm" skin's
    // background picture, or over the flat panel colour in the other skins.
    void DrawShadowPreview();
    void DrawReflectPreview();
    void imgShadowClick(TObject* Sender);
    void imgReflectClick(TObject* Sender);
    void ImagesMenuGradientItemClick(Integer Item);
    void ImagesMenuTextGradientItemClick(Integer Item);

    // Called with each dialog just before it shows (tests drive it from here).
    std::function<void(TForm&)> OnDialogShown;

private:
    Integer ShowAtShadowPlace(std::unique_ptr<TForm> Dialog);
    void Fill(const TPropertyVisibility& V);
    void MakeGradientMenus();
    TImageList* GradientMenuPictures();
    // Item of a gradient menu: the dialog for the custom item, then the mode.
    void GradientItemClick(Integer Item, bool IsText);
    // The bar's properties again from the object or the tool.
    void SyncProperties();

    TForm& FWindow;
    TEffectPickersHost& FHost;
    // The background picture behind a preview in the "Charm" skin (read from
    // the program's resources on first use); null in the other skins or when
    // the program carries no such picture.
    TBitmap32* CharmBack(std::unique_ptr<TBitmap32>& Slot, bool& Tried, const String& Name);

    std::unique_ptr<TDataTable> FShadowThumbDT, FReflectThumbDT;
    std::unique_ptr<TBitmap32> FBitmap_ShadowBack, FBitmap_ReflectBack;
    bool FShadowBackTried = false, FReflectBackTried = false;
    TImageList* FGradientPictures = nullptr;  // owned by the form
};
