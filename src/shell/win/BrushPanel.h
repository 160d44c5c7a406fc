// BrushPanel: the brush and clone-stamp tools' panel of the main window: the
// diameter, the flow, the current tip's picture and the drop-down list of the
// brush pack's tips that closes by itself once the pointer has left it and
// the panel.
// A group of the main window, owned by TfrmZezavEzazer.
#pragma once

#include <vector>

#include "shell/ToolPanelsCore.h"

class TfrmZezavEzazer;
class TImage32;
class TLabel;
class TTimer;
class TsfSkinPanel;
class TsfSkinScrollBar;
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
    TsfSkinPanel* pnlBrushList = nullptr;
    TsfSkinPanel* pnlBrushThumb = nullptr;
    TsfSkinScrollBar* ScrollBarBrush = nullptr;
    TTimer* TimerBrush = nullptr;
    std::vector<TImage32*> FBrushThumbBox;

    Integer BrushIndex() const { return FBrushIndex; }

    void DrawBrushPreview();
    void sbBrushListClick();
    void BrushListClick(Integer Index);
    void ScrollBrushList(bool Reset);
    void DrawBrushList(Integer Index);
    void TimerBrushTimer();

    // The panel between the tool's panel and the styles, the switch after them (when it shows).
    void ArrangeBar();

private:
    void Fill(const TPropertyVisibility& V);
    void CreateBrushListImages();
    void editBrushDiameterChange();
    void editBrushFlowChange();
    Integer TipCount() const;

    TfrmZezavEzazer& FForm;
    Integer FBrushIndex = 0, FBrushIndex_B = 0;
    Integer FBrushThumbColCount = 7;
    bool FPending = false;
};
