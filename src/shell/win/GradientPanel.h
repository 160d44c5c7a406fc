// GradientPanel: the gradient fill tool's panel of the main window: the
// current preset as a strip, the two colours its words stand for, the
// gradient shape buttons, the preset editor and the drop-down list of
// presets that closes by itself once the pointer has left it and the panel;
// and the fill itself when a drag on the canvas ends.
// A group of the main window, owned by TfrmZezavEzazer; it asks the window
// through TGradientPanelHost.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shell/ToolPanelsCore.h"
#include "shell/win/MainGroupHost.h"

class TForm;
class TImage32;
class TObject;
class TThumbDropDown;
class TsfSkinColorButton;
class TsfSkinPanel;
class TsfSkinSpeedButton;

// The colours the words "ForeColor" and "BackColor" stand for (settings row
// 1, cells 23 and 24).
TColor GradientForeColor();
TColor GradientBackColor();

// What the gradient panel asks of the main window.
class TGradientPanelHost : public TMainGroupHost {
public:
    // Fully made: the preview follows the colours from then on.
    virtual bool MainWindowCreated() const = 0;
    virtual TsfSkinPanel* pnlProp() const = 0;
    virtual TsfSkinPanel* pnlStyles() const = 0;

protected:
    ~TGradientPanelHost() = default;
};

class TGradientPanel {
public:
    // Window: owns the controls made here.
    TGradientPanel(TForm& Window, TGradientPanelHost& Host);
    ~TGradientPanel();
    TGradientPanel(const TGradientPanel&) = delete;
    TGradientPanel& operator=(const TGradientPanel&) = delete;

    void CreateControls();

    TsfSkinPanel* pnlPropGradient = nullptr;
    TsfSkinColorButton* clGradientForeColor = nullptr;
    TsfSkinColorButton* clGradientBackColor = nullptr;
    TImage32* imgGradient = nullptr;
    TsfSkinSpeedButton* sbGradientMode[5] = {};
    TsfSkinSpeedButton* sbGradientEdit = nullptr;
    TsfSkinSpeedButton* sbGradientList = nullptr;
    // The drop-down list of presets (sbGradientList opens it); its chosen
    // tile is the tool's preset.
    TThumbDropDown& GradientList() { return *FList; }

    Integer GradientIndex() const;
    // The blend the fill paints with (the current preset at the bar's opacity).
    const std::vector<TColor32>& GradientColors() const { return FGradientColors; }
    const std::vector<Single>& GradientPositions() const { return FGradientPositions; }

    void DrawGradientPreview(Integer Opacity);
    void imgGradientClick();
    // The fill of the drag that just ended.
    void GradientDo();

    // Called with the preset editor just before it shows (tests drive it from here).
    std::function<void(TForm&)> OnDialogShown;

    // The panel between the tool's panel and the styles, the switch after them (when it shows).
    void ArrangeBar();

private:
    void Fill(const TPropertyVisibility& V);
    void sbGradientModeClick(Integer Tag);

    TForm& FWindow;
    TGradientPanelHost& FHost;
    std::unique_ptr<TThumbDropDown> FList;
    std::vector<TColor32> FGradientColors;
    std::vector<Single> FGradientPositions;
};
