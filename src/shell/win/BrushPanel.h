// BrushPanel: the brush and clone-stamp tools' panel of the main window: the
// diameter, the flow, the current tip's picture and the drop-down list of the
// brush pack's tips that closes by itself once the pointer has left it and
// the panel.
// A group of the main window, owned by TfrmZezavEzazer.
#pragma once

#include <memory>

#include "shell/ToolPanelsCore.h"

class TfrmZezavEzazer;
class TImage32;
class TLabel;
class TThumbDropDown;
class TsfSkinPanel;
class TsfSkinSpeedButton;
class TsfSkinSpinEdit;

class TBrushPanel {
public:
    explicit TBrushPanel(TfrmZezavEzazer& AForm);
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
    void editBrushDiameterChange();
    void editBrushFlowChange();
    Integer TipCount() const;

    TfrmZezavEzazer& FForm;
    std::unique_ptr<TThumbDropDown> FList;
    bool FPending = false;
};
