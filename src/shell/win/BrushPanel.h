// BrushPanel: the brush and clone-stamp tools' panel of the main window: the
// diameter, the flow, the current tip's picture and the drop-down list of the
// brush pack's tips that closes by itself once the pointer has left it and
// the panel.
// A group of the main window, owned by TfrmZezavEzazer; it asks the window
// through TBrushPanelHost.
#pragma once

#include <memory>

#include "framework/runtime/UITypes.h"
#include "shell/ToolPanelsCore.h"
#include "shell/win/MainGroupHost.h"

class TForm;
class TImage32;
class TLabel;
class TThumbDropDown;
class TsfSkinPanel;
class TsfSkinSpeedButton;
class TsfSkinSpinEdit;

// What the brush panel asks of the main window.
class TBrushPanelHost : public TMainGroupHost {
public:
    virtual TColor PanelBackColor() const = 0;
    virtual TsfSkinPanel* pnlProp() const = 0;
    virtual TsfSkinPanel* pnlStyles() const = 0;

protected:
    ~TBrushPanelHost() = default;
};

class TBrushPanel {
public:
    // Window: owns the controls made here.
    TBrushPanel(TForm& Window, TBrushPanelHost& Host);
    ~TBrushPanel();
    TBrushPanel(const TBrushPanel&) = delete;
    TBrushPanel& operator=(const TBrushPanel&) = delete;

    void CreateControls();

    TsfSkinPanel* pnlPropBrush = nullptr;
    TLabel *lblBrushDiameter = nullptr, *lblBrushFlow = nullptr, *lblBrushStyle = nullptr;
    TsfSkinSpinEdit* editBrushDiameter = nullptr;
    TsfSkinSpinEdit* editBrushFlow = nullptr;
    TImage32* imgBrush = nullptr;
    TsfSkinSpeedButton* sbBrushList = nullptr;
    // The drop-down list of tips (sbBrushList opens it); its chosen tile is the current tip.
    TThumbDropDown& BrushList() { return *FList; }

    Integer BrushIndex() const;

    void DrawBrushPreview();

    // The panel between the tool's panel and the styles, the switch after them (when it shows).
    void ArrangeBar();

private:
    void Fill(const TPropertyVisibility& V);
    // The value in force of each field (typed, or given back when a typed one is refused).
    void editBrushDiameterChange(Integer W);
    void editBrushFlowChange(Integer F);
    Integer TipCount() const;

    TForm& FWindow;
    TBrushPanelHost& FHost;
    std::unique_ptr<TThumbDropDown> FList;
    bool FPending = false;
};
