// TsfFormClientMode: the client mode of a skinned form (SupportNCArea off), a
// part its component owns. The whole skin picture is drawn in the client area
// of a borderless form, which is dragged by its body, rolled up to the skin's
// roll-up picture and sized to the picture when the skin cannot stretch;
// controls are bound by name to areas of the picture and placed there at each
// skin change. The sizes come from the portable skin/frame/SkinClientModeCore.
#pragma once

#include <vector>

#include "framework/controls/win/Forms.h"
#include "framework/runtime/Types.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinObjectHost.h"

class TControl;
class TsfFormObjects;
class TsfFormWindowStates;

// What client mode asks of the component.
class TsfFormClientModeHost : public virtual TsfFormPartHost {
public:
    virtual TsfFormObjects& Objects() = 0;
    virtual TsfFormWindowStates& WindowStates() = 0;
    virtual TWindowState AppliedWindowState() const = 0;
    virtual void UpDateFormNC() = 0;
    virtual void UpdateFrameLayout(bool AUpdateObjects) = 0;
    // The form's size limits and behaviour as set on the component.
    virtual Integer MinWidth() const = 0;
    virtual Integer MinHeight() const = 0;
    virtual void SetSizeable(bool Value) = 0;
    virtual bool Magnetic() const = 0;
    virtual bool DraggAble() const = 0;
    // A region was handed to the window (the system owns it).
    virtual bool HasRegion() const = 0;
    virtual void SetHasRegion(bool Value) = 0;

protected:
    ~TsfFormClientModeHost() = default;
};

class TsfFormClientMode : public TsfFormPart<TsfFormClientModeHost>, public TsfClientModeLink {
public:
    using TsfFormPart::TsfFormPart;

    // ---- Controls bound to areas of the skin picture.
    struct TsfAreaBinding {
        TControl* Control;
        TRect AreaRect;  // in the skin picture
        bool UseAnchors, AnchorLeft, AnchorTop, AnchorRight, AnchorBottom;
    };
    std::vector<TsfAreaBinding> AreaList;
    // A name the skin lacks, or an area without size, binds nothing.
    void LinkControlToArea(const String& AreaName, TControl* Control);
    void UnLinkControlFromArea(TControl* Control);
    // Every skinned control of the form that names an area, bound anew.
    void LinkControlsToAreas();
    void PlaceLinkedControls();

    // ---- Size and roll-up.
    void FitClientToSkin();
    void RollUpClient() override;
    void RollDownClient() override;
    void SetRollUpRegion();
    // The controls hidden while rolled up.
    std::vector<TControl*> VisibleControls;
    // The skin changed: roll-up kept when the skin has a roll-up picture.
    void SkinChanged();

    // ---- The body drag: a press on no object moves the form with the mouse.
    bool IsCursorOverForm(const TPoint& P) const;
    void BeginFormDrag(Integer X, Integer Y);
    void EndFormDrag() override;
    // The drag ends without its capture given back (the form lost the activation).
    void ForgetDrag() { FIsDragging = false; }
    bool IsDragging() const override { return FIsDragging; }
    void MouseDown(Integer X, Integer Y) override;
    void DragMove() override;

    // The caption objects that show the form's own text take it again.
    void UpdateCaptionText();

private:
    Integer FOldX = 0, FOldY = 0;
    bool FIsDragging = false;
};
