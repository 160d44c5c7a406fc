// TsfFormLayerBorderHost: a skinned form and the layered border the skin may
// draw outside it (win/SkinLayerBorder), a part its component owns. It makes
// the border when the skin and the form want one, shows, moves and hides it
// with the form, and keeps the form's bounds across a skin change so that the
// outer frame stays where it was.
#pragma once

#include "framework/controls/win/Controls.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinObjectHost.h"

class TsfFormAlpha;
class TsfFormWindowStates;
class TsfFormLayerBorder;
class TsfLayerBorderOwner;

// What the layered border's keeper asks of the component.
class TsfLayerBorderPartHost : public virtual TsfFormPartHost {
public:
    virtual TsfFormAlpha& Alpha() = 0;
    virtual TsfObjectWindowStatesHost& WindowStates() = 0;
    virtual TWindowState AppliedWindowState() const = 0;
    virtual bool GetSkinnableForm() const = 0;
    virtual bool BorderNone() const = 0;
    virtual Integer GetMinHeight() = 0;
    virtual void ChangeSkinData() = 0;

    // The component as the border's windows know it.
    virtual TsfLayerBorderOwner& BorderOwner() = 0;

protected:
    ~TsfLayerBorderPartHost() = default;
};

class TsfFormLayerBorderHost : public TsfFormPart<TsfLayerBorderPartHost>, public TsfObjectLayerBorderHost {
public:
    using TsfFormPart::TsfFormPart;

    // The border's windows (owned by the component as a component; nullptr until first wanted).
    TsfFormLayerBorder* Border() const { return FBorder; }
    // The skin has a border that shows, and the form takes one (a skinned, bordered form that is no MDI child).
    bool IsUsed() const;
    // It is used and carries the whole caption (a full border).
    bool IsFullUsed() const override;
    // The border is made and visible.
    bool Shown() const;
    // A full border is shown now: the window states size the form within it.
    bool FullShown() const;
    const TWinControl* FullTopWindow() const override;
    // A full border frames the form at the skin's rolled-up height (rolled up or minimised).
    bool UseRollUpHeight() const;
    // The height of the form's region under a full border.
    Integer RegionHeight() const;

    // The skin changed: the border takes the new frame (and shows it anew when shown).
    void SkinChanged();
    // Taken at the start of a skin change for RestoreBounds.
    void SaveBounds();
    // The end of a skin change: bounds saved around a full border are put back
    // so that the outer frame stays where it was.
    void RestoreBounds();
    // Bounds saved for another skin are not put back.
    void ForgetBounds() { FOldFullBorder = -1; }
    // The main form (also on the application's restore): the other plain forms
    // shown again, then this one, so that the border windows stay in order with them.
    void CheckAppBorders();
    // The main form restored from the task bar: its border comes back with it.
    void ShowOnRestore();
    // The form's messages after its own procedure ran: the border follows it.
    void AfterForm(TMessage& Message);

private:
    // The skin's border option switched, or the blur behind windows.
    void SkinMessage(TMessage& Message);
    // The border for the form's skin, made when first wanted.
    TsfFormLayerBorder* Made();

    TsfFormLayerBorder* FBorder = nullptr;
    // The bounds at the start of a skin change and how they were taken: -1
    // never, 0 the form's bounds, 1 the outer bounds around a full border.
    TRect FOldFormBounds{};
    Integer FOldFullBorder = -1;
};
