// ThumbDropDown: a list of picture tiles that a speed button on a tool's
// panel drops down under the main window's property bar (the gradient
// presets, the brush tips). It opens scrolled to the chosen tile, frames the
// chosen tile and closes by itself once the pointer has left it and the
// tool's panel.
// Part of a group of the main window; it knows the window only as the
// control the list lies on and the bar it drops under.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/win/ThumbGrid.h"

class TControl;
class TsfSkinData;
class TWinControl;
class TTimer;
class TsfSkinPanel;
class TsfSkinSpeedButton;

class TThumbDropDown {
public:
    // The list lies on Window, under Bar. Button opens the list; ToolPanel
    // is the panel it stands on. ListPanel, new and named, owned by Window,
    // becomes the list; its tiles are Side x Side every Pitch pixels on a
    // panel of ThumbWidth x ThumbHeight; LargeChange is the scroll page.
    TThumbDropDown(TWinControl& Window, TsfSkinData* SkinData, const TControl& Bar, TsfSkinSpeedButton* Button,
                   TWinControl* ToolPanel, TsfSkinPanel* ListPanel, Integer ThumbWidth, Integer ThumbHeight,
                   Integer Pitch, Integer Side, Integer LargeChange);
    ~TThumbDropDown();
    TThumbDropDown(const TThumbDropDown&) = delete;
    TThumbDropDown& operator=(const TThumbDropDown&) = delete;

    TsfSkinPanel* List = nullptr;
    TsfSkinPanel* Thumbs = nullptr;
    TTimer* Timer = nullptr;
    // Count, OnPaint and OnHint of the tiles are the owner's.
    TThumbGrid& Grid() { return *FGrid; }

    // The chosen tile.
    Integer Index() const { return FIndex; }
    void SetIndex(Integer Value) { FIndex = Value; }
    // A tile chosen by a click (never the chosen one, never one past Count).
    std::function<void(Integer Index)> OnChoose;

    // The button's click: opens the list when it went down, closes it else.
    void Toggle();
    // Hides the list and raises the button.
    void Close();
    // The timer's check: closes the list when the pointer is outside it and the tool's panel.
    void CheckPointer();
    // A click on tile Value.
    void Choose(Integer Value);

private:
    TWinControl& FWindow;
    const TControl& FBar;
    TsfSkinSpeedButton* FButton;
    TWinControl* FToolPanel;
    Integer FPitch;
    Integer FIndex = 0;
    std::unique_ptr<TThumbGrid> FGrid;
};
