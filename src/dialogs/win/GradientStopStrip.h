// GradientStopStrip: the window part of the stop editor both gradient
// dialogs carry (the stops themselves are dialogs/GradientStops): the
// gradient bar on the editor's group, a marker under it for every stop, a
// filled caret over the selected stop's marker (and, where asked, an
// outlined one over every stop's), and the selected stop's position under
// the strip. A press on the group adds a stop and drags it; a press on a
// marker selects its stop and drags it. What a change means for the rest of
// the dialog is the dialog's, through the events.
#pragma once

#include <functional>

#include "dialogs/GradientStops.h"
#include "framework/runtime/Types.h"
#include "framework/runtime/UITypes.h"

class TComponent;
class TImage32;
class TLabel;
class TPaintBox;
class TShape;
class TWinControl;

class TGradientStopStrip {
public:
    // The controls are Owner's, on Group; Bar: the gradient bar's place on
    // the group (its picture takes that size).
    TGradientStopStrip(TComponent* Owner, TWinControl* Group, TGradientStops& Stops, const TRect& Bar,
                       bool CaretPerStop);
    TGradientStopStrip(const TGradientStopStrip&) = delete;
    TGradientStopStrip& operator=(const TGradientStopStrip&) = delete;

    TImage32* Bar() const { return FBar; }
    TShape* Marker(Integer i) const { return FMarkers[static_cast<size_t>(i)]; }

    // The colour a stop added by a press takes.
    std::function<TColor()> NewStopColor;
    // A marker was pressed: its stop is selected.
    std::function<void()> OnSelect;
    // A press added a stop (selected), or the dragged stop moved.
    std::function<void()> OnAdd;
    std::function<void()> OnMove;

    // The markers (and carets) where the stops are, in their colours.
    void PlaceMarkers();
    // The selected stop's caret and position.
    void ShowSelected();
    // The bar: the gradient over a checkerboard.
    void PaintBar();

    // A press, a move and a release on the group at (X, Y), its client
    // coordinates.
    void MouseDown(Integer X, Integer Y);
    void MouseMove(Integer X);
    void MouseUp() { FMoving = false; }

private:
    TGradientStops& FStops;
    TImage32* FBar = nullptr;
    TShape* FMarkers[TGradientStops::MaxStops] = {};
    TPaintBox* FCarets[TGradientStops::MaxStops] = {};  // null without a caret per stop
    TPaintBox* FCaret = nullptr;
    TLabel* FPosition = nullptr;
    bool FMoving = false;
    bool FMovingMarker = false;
    Integer FMoveX = 0;
};
