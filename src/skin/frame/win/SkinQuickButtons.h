// SkinQuickButtons: the row of small image buttons a skinned form can carry
// in its caption, left of the caption text (the form component's
// QuickButtons part with its image list). The caption object lays them out,
// paints them and hands them the mouse through the part.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/win/Controls.h"
#include "framework/controls/win/ImgList.h"
#include "framework/controls/win/Menus.h"
#include "framework/runtime/Classes.h"
#include "skin/frame/win/SkinFormPart.h"
#include "skin/frame/win/SkinObjectHost.h"

class TsfSkinHint;
class TsfQuickButtonItems;
class TsfFormQuickButtonsHost;

class TsfQuickButtonItem : public TCollectionItem {
public:
    explicit TsfQuickButtonItem(TCollection* Collection) : TCollectionItem(Collection) {}
    String ClassName() const override { return u"TsfQuickButtonItem"; }
    // ImageIndex, Hint, Enabled and Visible of another quick button.
    void Assign(TPersistent* Source) override;

    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    String Hint;
    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TPopupMenu* PopupMenu = nullptr;  // opened under the button on a left press instead of a click

    // Runtime state.
    TRect ItemRect{};  // window coordinates of the caption drawing
    bool Active = false;
    bool Down = false;

private:
    Integer FImageIndex = -1;
    bool FEnabled = true;
    bool FVisible = true;
};

class TsfQuickButtonItems : public TOwnedCollectionOf<TsfQuickButtonItem> {
public:
    explicit TsfQuickButtonItems(TsfFormQuickButtonsHost& AHost);
    String ClassName() const override { return u"TsfQuickButtonItems"; }

protected:
    // Any change repaints the owner's frame, except while it loads or is designed.
    void Update(TCollectionItem* Item) override;

private:
    TsfFormQuickButtonsHost& FHost;
};

// What the quick buttons ask of the component.
class TsfFormQuickButtonsHost : public virtual TsfFormPartHost {
public:
    virtual TsfObjectLayerBorderHost& LayerBorder() = 0;
    virtual TsfObjectMenusHost& Menus() = 0;
    virtual TsfSkinHint* SkinHint() const = 0;
    virtual void UpDateFormNC() = 0;

protected:
    ~TsfFormQuickButtonsHost() = default;
};

// The quick buttons of a form, a part its component owns (QuickButtons()):
// the items, the image list they show (not owned) and the caption object's
// routines over them. Without an image list or items no button shows.
class TsfFormQuickButtons : public TsfFormPart<TsfFormQuickButtonsHost> {
public:
    using TsfFormPart::TsfFormPart;

    // The items, made with the first use.
    TsfQuickButtonItems* Items();
    TCustomImageList* ImageList() const { return FImageList; }
    // Repaints the frame with the new images.
    void SetImageList(TCustomImageList* Value);
    bool ShowHint = false;
    // The visible buttons the caption shows (0 without an image list).
    Integer VisibleCount() const;
    // The image list going away is let go of; false: AComponent is not it.
    bool Forget(TComponent* AComponent);

    // The caption object's part (Caption: the caption area in window coordinates;
    // IconRight: the icon's right edge, -1 without an icon).
    // Lays the buttons out; false when none is shown (no items or no image list).
    bool LayoutInCaption(const TRect& Caption, Integer IconRight);
    // Paints them on the frame's canvas (window coordinates).
    void Draw(TCanvas* Canvas);
    // The mouse over the caption: true when a button's state changed (repaint).
    bool MouseMove(Integer X, Integer Y);
    // A press: true when it fell on a button.
    bool MouseDown(TMouseButton Button, Integer X, Integer Y);
    // A release: the pressed button fires OnClick when the release is on it.
    bool MouseUp(TMouseButton Button, Integer X, Integer Y);
    // The form deactivated or the mouse left the caption: no button is hot or down.
    bool Clear();

private:
    bool Showing();
    bool HintsShown() const;

    std::unique_ptr<TsfQuickButtonItems> FItems;
    TCustomImageList* FImageList = nullptr;
};
