// TsfFormWindowStates: the window states of a skinned form, a part its
// component owns. The component maximises, minimises, restores and rolls up
// the form itself (the platform's own states would draw the platform's
// frame), and snaps a dragged form to its area's edges. The places and areas
// come from the portable skin/frame/SkinWindowState.
#pragma once

#include "framework/controls/win/Forms.h"
#include "skin/frame/SkinWindowState.h"
#include "skin/frame/win/SkinFormPart.h"

class TsfSkinForm;

class TsfFormWindowStates : public TsfFormPart {
    friend class TsfSkinForm;
    friend class TsfFormClientMode;
    friend struct TsfSkinFormMessages;

public:
    using TsfFormPart::TsfFormPart;

    // The requested state applied (the component's WindowState is the request).
    void ApplyWindowState(TWindowState Value);
    void DoMinimize();
    void DoMaximize();
    void DoRestore();
    TPoint GetMinimizedPosition();

    // ---- Roll-up: only the caption stays (in client mode, the skin's roll-up picture).
    bool RollUpState() const { return FRollUpState; }
    void SetRollUpState(bool Value);
    void RollUpNC();
    void RollDownNC();
    // The form's height when not rolled up.
    Integer GetUnrolledHeight() const;

    // Left double-click on the caption object.
    void CaptionDblClick();
    // Left double-click on the frame's caption area (the non-client caption,
    // or the caption a full layered border carries).
    void NCCaptionDblClick();
    // Snaps a dragged form of AWidth x AHeight at (ALeft, ATop) to its area's edges.
    void MagneticMove(Integer& ALeft, Integer& ATop, Integer AHeight, Integer AWidth);

    // The bounds to come back to from a maximised or minimised state (empty: none).
    TRect OldBoundsRect{};
    // Rolled up while maximised.
    bool MaxRollUpState = false;

private:
    bool FRollUpState = false;
    bool FRollUpBeforeMaximize = false;
    Integer OldHeight = 0;
    // The screen point of the press that started a client-mode drag, where the magnet snaps from.
    TPoint FOnMouseDownCoord{-1, -1};
    TsfMagnetState FMagnet;
    // The form was minimised when the double click on its caption came (the
    // platform restores it before the component sees the click).
    bool FDblClickOnIconic = false;
};
