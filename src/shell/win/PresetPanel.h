// PresetPanel: the right-hand panel's effect and frame presets: two type
// buttons, the sub type tabs and a two-column grid of thumbnails. Effect
// thumbnails are previews of the effect on a small copy of the picture as
// first loaded, made by the preset worker; frame thumbnails are the packs'
// pictures. A click on an effect tile runs that effect on the live document;
// a click on a frame tile opens the frame dialog over a frame run.
// A group of the main window: owned by TfrmZezavEzazer, which keeps the
// named operations other parts call as short forwards to it and answers what
// the panel asks through TPresetPanelHost.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "shell/DialogPlaces.h"
#include "framework/runtime/UITypes.h"
#include "shell/PresetPanelCore.h"

class TComponent;
class TImageDraw;
class TMainWindowServices;
class TMakeThumbThread;
class TObject;
class TPaintBox32;
class TsfSkinData;
class TsfSkinPanel;
class TWinControl;
class TsfSkinScrollBar;
class TsfSkinSpeedButton;
class TsfSkinTabControl;
class TBitmap32;

class TMainControlSlots;

// What the preset panel asks of the main window.
class TPresetPanelHost {
public:
    // Where the controls it makes are kept, named.
    virtual TMainControlSlots& Controls() = 0;
    // The part of the window the panel's buttons, tabs and tiles go on.
    virtual TWinControl* PresetArea() = 0;
    virtual TsfSkinData* SkinData() const = 0;
    // The document the tiles preview and a click changes (null: none).
    virtual TImageDraw* LiveDocument() = 0;
    // Ends any effect-brush drawing before a preset runs.
    virtual void EndEffectDrawing() = 0;
    // The effect dialog of the live document's effect mode, under Caption.
    virtual bool ShowEffectDialog(const String& Caption) = 0;
    // What the frame dialog may ask of the window, and its panels' colour.
    virtual TMainWindowServices& Services() = 0;
    virtual TColor PanelBackColor() const = 0;
    virtual TDialogPlaces& DialogPlaces() = 0;
    virtual void AfterModalDialog() = 0;
    // Tells the user Text, as the documents' messages are told.
    virtual void ShowDocumentMessage(const String& Text) = 0;

protected:
    ~TPresetPanelHost() = default;
};

class TPresetPanel {
public:
    // Owner owns the panel's controls.
    TPresetPanel(TComponent& Owner, TPresetPanelHost& Host);
    ~TPresetPanel();
    TPresetPanel(const TPresetPanel&) = delete;
    TPresetPanel& operator=(const TPresetPanel&) = delete;

    // Makes the buttons, the tabs, the scroll box and the worker.
    void CreateControls();
    // Stops the worker (before the document or the tables go).
    void StopWorker();

    void sbEffectsClick(TObject* Sender);
    void tabThumbChange(TObject* Sender);
    void ShowPresetPage();
    void FillPresetTabs();
    void DrawPresetThumbs(Integer Index);
    void ScrollPresetThumbs(bool ResetPosition);
    // Drops the effect thumbnails (Clear) and wakes the worker.
    void ClearPresetThumbCache(bool Clear);
    bool LoadFramePack(Integer Position);
    // A click on tile Index.
    void ApplyThumbnailPreset(Integer Index);
    // Whether a click on an effect preset should go on (the size question;
    // null: the program's message box).
    std::function<bool(const String& Text)> OnAskLarge;

    Integer TypeIndex() const { return FThumbTypeIndex; }
    Integer SubTypeIndex() const { return FThumbSubTypeIndex; }
    const std::vector<TRow*>& PageRows() const { return FThumbDT; }
    TPaintBox32* Tile(Integer Index) const { return FThumbBox[size_t(Index)]; }
    Integer TileCount() const { return Integer(FThumbBox.size()); }
    const TPresetThumbSize& ThumbSize() const { return FSize; }
    TMakeThumbThread* Worker() const { return FMakeThumbThread.get(); }

    TsfSkinSpeedButton* sbEffects = nullptr;
    TsfSkinSpeedButton* sbFrames = nullptr;
    TsfSkinTabControl* tabThumb = nullptr;
    TsfSkinPanel* boxScroll = nullptr;
    TsfSkinScrollBar* ScrollBar1 = nullptr;

private:
    TDataTable* TypeTable(Integer Type) const;
    void CreatePresetThumbBoxes();
    void GetThumbInfo(Integer& ThumbType, Integer& ThumbSubType, String& FileName, TBitmap32*& ThumbBmp,
                      TBitmap32*& MaskBmp, TRow*& ThumbRow, Integer& ThumbWidth, Integer& ThumbHeight, bool& OK);
    void SetThumbInfo(Integer ThumbWidth, Integer ThumbHeight, TBitmap32* D);
    Integer TileIndexOf(TObject* Sender) const;
    void ApplyFramePreset(TRow& Row, bool OnBitmap);
    void SetMouseOver(TObject* Sender, bool Over);

    TComponent& FOwner;
    TPresetPanelHost& FHost;
    Integer FThumbTypeIndex = 0;
    Integer FThumbSubTypeIndex = 0;
    std::vector<TRow*> FThumbDT;
    std::vector<TPaintBox32*> FThumbBox;
    TPresetThumbSize FSize;
    Integer FThumbCaptionIndex = 4;
    std::unique_ptr<TMakeThumbThread> FMakeThumbThread;
    TRow* FMakeThumbRow = nullptr;  // the row of the job the worker renders
    Integer FMakeThumbTypeIndex = 0;
    bool FPresetPackLoaded[4] = {};
    bool FFillingTabs = false;
    std::unique_ptr<TBitmap32> FThumbSource;  // the job's picture, kept until the next job
    // The live document's worker is making its original's thumbnail.
    std::atomic<bool> FOriThumbPending{false};
};
