// StylePanel: the style strip of the main window. Eighteen images, each
// showing one style of the current tool drawn by a real object; a click makes
// that style the tool's (and restyles the selected objects in one undo
// step); the current style is framed, the hovered one highlighted. The strip
// shows one row at a time; the up, down and all buttons page it or expand it
// until the pointer leaves. It asks the window through TStylePanelHost.
#pragma once

#include <array>
#include <memory>

#include "document/win/DocumentBackend_Win.h"
#include "framework/runtime/UITypes.h"
#include "shell/StylePages.h"
#include "shell/StylePreviews.h"
#include "shell/win/MainGroupHost.h"

class TForm;
class TImage32;
class TPropertyPanels;
class TsfSkinPanel;
class TsfSkinSpeedButton;
class TTimer;

// What the style strip asks of the main window.
class TStylePanelHost : public TMainGroupHost {
public:
    virtual TColor PanelBackColor() const = 0;
    virtual TsfSkinPanel* pnlStyles() const = 0;
    // The polygon's node buttons.
    virtual TPropertyPanels& PropertyPanels() = 0;

protected:
    ~TStylePanelHost() = default;
};

class TStylePanel {
public:
    // Window: owns the images, buttons and timer made here.
    TStylePanel(TForm& Window, TStylePanelHost& Host);
    ~TStylePanel();
    TStylePanel(const TStylePanel&) = delete;
    TStylePanel& operator=(const TStylePanel&) = delete;

    // Makes the images in rows of ColCount and the page buttons.
    void CreateStyleImages(Integer ColCount);
    // The images in rows of ColCount now (the window's width changed); the
    // current page is shown again.
    void SetColumnCount(Integer ColCount);
    // The tool or its style changed: previews made and redrawn.
    void BuildStyleImages();
    void DrawStyleImages();
    void ShowStylePage();
    void CollapseStylePanel();

    TImage32* Image(Integer Index) const { return FImages[static_cast<size_t>(Index)]; }
    StylePreviews::TStyleStrip* Strip() const { return FStrip.get(); }
    Integer ColCount() const { return FColCount; }
    TsfSkinSpeedButton* sbStyleUp = nullptr;
    TsfSkinSpeedButton* sbStyleDown = nullptr;
    TsfSkinSpeedButton* sbStyleAll = nullptr;
    TTimer* Timer2 = nullptr;

    void StyleImageMouseEnter(Integer Index);
    void StyleImageMouseLeave(Integer Index);
    void StyleImageClick(Integer Index);
    void sbStyleUpClick();
    void sbStyleDownClick();
    void sbStyleAllClick();
    void Timer2Timer();
    // Places the strip's view in the style area: on every resize of it, and
    // after a skin change, which may frame the area another way.
    void FitStripView();

private:
    TColor Back() const;
    void Repaint(Integer Index);

    TForm& FWindow;
    TStylePanelHost& FHost;
    std::array<TImage32*, StylePreviews::ImageCount> FImages{};
    TGdiDocumentBackend FPreviewBackend;
    std::unique_ptr<StylePreviews::TStyleStrip> FStrip;
    Integer FColCount = 1;
    Integer FPageIndex = 0;
};
