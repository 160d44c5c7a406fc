// ToolPanels: the tool buttons (vector, basic and selection tools, and the
// effect brushes' buttons, whose clicks the effect launcher handles), the
// stacked pairs with their long-press menus, and the property bar of the
// current tool or the one selected object: width, opacity, outline and fill
// colours, arrow kind, the object's place and angle, and the idle pass that
// keeps the save, undo and redo buttons current.
// A group of the main window: owned by TfrmZezavEzazer, which keeps the
// named operations other parts call as short forwards to it; the group asks
// the window through TToolPanelsHost.
#pragma once

#include <functional>

#include "shell/CanvasKeys.h"
#include "shell/ToolPanelsCore.h"
#include "shell/ToolSelection.h"

class TCanvasInput;
class TCanvasRulers;
class TForm;
class TMainLayout;
class TOpenDocuments;
class TPresetPanel;
class TsfSkinData;
class TImageList;
class TLabel;
class TObject;
class TsfSkinColorButton;
class TsfSkinPenStyleButton;
class TsfSkinPanel;
class TsfSkinPopupMenu;
class TsfSkinSlider;
class TsfSkinSpeedButton;
class TMenuItem;

// Gives a button of the main window its glyph (ToolGlyphs) in place of a
// caption, centred in the button's face: the width left of a drop-down part.
void GiveToolGlyph(TsfSkinSpeedButton* Button, MainControl Control);
Integer ToolGlyphFaceWidth(const TsfSkinSpeedButton* Button);

class TMainControlSlots;

// What the tool panels ask of the main window. The effect brushes' buttons
// lie here, but their clicks and runs are the effect launcher's.
class TToolPanelsHost {
public:
    // Where the controls it makes are kept, named.
    virtual TMainControlSlots& Controls() = 0;
    virtual TsfSkinData* SkinData() const = 0;
    virtual TMainLayout& Layout() = 0;
    virtual TOpenDocuments& Documents() = 0;
    virtual TCanvasInput& CanvasInput() = 0;
    virtual TCanvasRulers& Rulers() = 0;
    virtual TPresetPanel& Presets() = 0;
    virtual TsfSkinPanel* pnlProp() const = 0;
    virtual TsfSkinPanel* pnlRight() const = 0;
    virtual TsfSkinPanel* pnlShowRight() const = 0;
    virtual void EndEffectDrawing() = 0;
    // A command the canvas's shortcuts give too (save, undo, redo).
    virtual void CanvasKeyCommand(TCanvasKeyAction Action) = 0;
    // An effect brush's button was clicked (Sender: the button).
    virtual void EffectToolClick(TObject* Sender) = 0;
    // The live document starts an effect run in the given state.
    virtual void EffectRunStarted(const String& State) = 0;

protected:
    ~TToolPanelsHost() = default;
};

class TToolPanels {
public:
    // Window: owns the buttons, menus and bars made here.
    TToolPanels(TForm& Window, TToolPanelsHost& Host);
    ~TToolPanels();
    TToolPanels(const TToolPanels&) = delete;
    TToolPanels& operator=(const TToolPanels&) = delete;

    // Makes the buttons, the pair menus and the property bar (the window's
    // parts exist by then).
    void CreateControls();

    TToolSelection& Tools() { return FTools; }
    const TShapeProps& Props() const { return FProps; }
    // A tool button by name (nullptr for a name that is none).
    TsfSkinSpeedButton* Button(MainControl Name) const;
    TsfSkinPopupMenu* PairMenu(Integer Pair) const { return FPairMenus[Pair - 1]; }
    TMenuItem* PairItem(Integer Pair, bool Second) const { return FPairItems[Pair - 1][Second ? 1 : 0]; }

    // ---- Tool selection.
    void SelectTool(TShapeType Tool);
    void SyncShapeButtons();
    void sbShape1Click(TObject* Sender);
    void sbSelection0Click(TObject* Sender);
    // The document's selected objects changed: the tool follows them.
    void DocumentShapeSelected();
    // A new live document: its events are bound and its tool comes back.
    void DocumentLoaded();

    // ---- Property bar.
    void LoadToolProperties();
    void TakeShapeProperties();
    void RefreshPropertyControls();
    void DocumentShapeModified();
    // Empties the status bar's place, size and angle of the selected object.
    void ClearObjectStatus();
    // The document finished a raster operation: the size labels follow a new
    // size; a crop remembers whether it is worth reminding of replacing the original.
    void DocumentProcessingDone(TProcessingMode Mode, bool Value);
    bool RemindReplaceOriginal() const { return FRemindReplaceOriginal; }
    // The idle pass: the status texts, the measuring panel, the save, undo and
    // redo buttons, the open-documents strip's drag mark.
    void IdleUpdate();
    // The tool (or its style) just changed: the style strip follows.
    std::function<void()> OnToolSelected;
    // The option panels fill themselves in the same pass, while Pending().
    std::function<void(const TPropertyVisibility&)> OnFillPanels;
    // The document's current object changed its place, size or state;
    // Described: it is one whose place and size the status bar shows.
    std::function<void(bool Described)> OnShapeModified;
    // A new live document's events are bound: other groups bind theirs.
    std::function<void(TImageDraw&)> OnDocumentBound;
    bool Pending() const { return FPending; }
    // The text panel edits the text, alignment and layout of the tool.
    TShapeProps& ShapeProps() { return FProps; }

    // Parts of the bar (others may be missing until their panels exist).
    TsfSkinSpeedButton* sbWidth[5] = {};
    // The lines the buttons of the first two pages show beside their widths.
    TImageList* ImageListWidth = nullptr;
    // The width pages: page p shows the widths 5p + 1 to 5p + 5.
    TsfSkinSpeedButton* sbWidthPageUp = nullptr;
    TsfSkinSpeedButton* sbWidthPageDown = nullptr;
    void ShowWidthPage();
    void sbWidthPageUpClick();
    void sbWidthPageDownClick();
    Integer WidthPageIndex() const { return FWidthPageIndex; }
    TsfSkinSlider* sliderOpacity = nullptr;
    TLabel* lblOpacity = nullptr;
    TsfSkinColorButton* clColor = nullptr;
    TsfSkinColorButton* clFillColor = nullptr;
    TsfSkinSpeedButton* sbArrow[3] = {};
    TsfSkinPenStyleButton* btnPenStyle = nullptr;
    TLabel* lblObject = nullptr;
    TLabel* lblAngle = nullptr;
    // Saves; its drop-down part opens pmSave, whose muSaveAs saves under a new name.
    TsfSkinSpeedButton* sbSave = nullptr;
    TsfSkinPopupMenu* pmSave = nullptr;
    TMenuItem* muSaveAs = nullptr;
    TsfSkinSpeedButton* sbUndo = nullptr;
    TsfSkinSpeedButton* sbRedo = nullptr;
    TsfSkinSpeedButton* sbShowRight = nullptr;
    TsfSkinSpeedButton* btnRestore = nullptr;
    // Back to the picture as first loaded; the replayable actions are dropped.
    void btnRestoreClick(TObject* Sender);
    // Shows the preset panel exactly when sbShowRight is down.
    void sbShowRightClick(TObject* Sender);

private:
    void MakeToolButton(const TToolButtonDef& D);
    void MakePairMenu(Integer Pair);
    void MakePropertyBar();
    void StartLongPress(Integer Pair);
    void StopLongPress();
    void LongPressTimer();
    void PairMenuPopup(Integer Pair);
    void PairItemClick(Integer Pair, bool Second);
    void ToolSelected();  // the canvas and the panels learn the tool
    void PlaceRulerPanel();
    TToolTables Tables() const;
    void SetProperty(const String& Name, Integer Value, bool IsDraw);
    TRow* ToolRow() const;

    void sbWidthClick(Integer Tag);
    void sliderOpacityChange();
    void sliderOpacityChanged();
    void clColorChangeColor();
    void clFillColorChangeColor();
    void sbArrowClick(Integer Tag);
    void btnPenStyleHideTrackMenu();
    void muSaveAsClick();

    TForm& FWindow;
    TToolPanelsHost& FHost;
    TToolSelection FTools;
    TShapeProps FProps;
    Integer FWidthPageIndex = 0;
    bool FPending = false;
    bool FRemindReplaceOriginal = false;
    TsfSkinPopupMenu* FPairMenus[4] = {};
    TMenuItem* FPairItems[4][2] = {};
    Integer FLongPressPair = 0;
};
