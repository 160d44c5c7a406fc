// SkinObjectHost: what the frame objects (win/SkinObjects, win/SkinValueObjects,
// win/SkinAnimatedObjects) and the caption's quick buttons ask of the form
// component that keeps them: a narrow interface for the component and one for
// each of its parts they reach. The component's hosts adapter and the parts
// implement them, so the objects need neither the component's header nor the
// parts' (which include theirs).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/Menus.h"
#include "skin/frame/SkinFrameGeometry.h"
#include "skin/frame/win/SkinFormTypes.h"

class TsfActiveSkinObject;
class TsfBitmap;
class TsfFormQuickButtons;
class TsfLayerManager;
class TsfSkinData;
class TsfSkinMenu;

// What an object, and a part of the component below the objects part, ask of
// the objects part.
class TsfObjectListHost {
public:
    // Every object of the form, in drawing order.
    virtual const std::vector<std::unique_ptr<TsfActiveSkinObject>>& FrameObjects() const = 0;
    // Their places, for the frame geometry.
    virtual TsfFrameObjectList ObjectPlaces() const = 0;
    // The objects of the default frame (no skin).
    virtual void CreateDefaultObjects() = 0;
    // The picture an object's normal look is cut from (the roll-up picture for RollUp).
    virtual const TsfBitmap* ObjectPicture(bool RollUp) = 0;
    virtual void StartMorphTimer() = 0;
    virtual void StartAnimateTimer() = 0;
    // The objects' events, passed to the component's handlers.
    virtual void DoPaintEvent(const String& IDName, TCanvas* Canvas, const TRect& ObjectRect) = 0;
    virtual void DoMouseUpEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect,
                                TMouseButton Button) = 0;
    virtual void DoMouseDownEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect,
                                  TMouseButton Button) = 0;
    virtual void DoMouseMoveEvent(const String& IDName, Integer X, Integer Y, const TRect& ObjectRect) = 0;
    virtual void DoMouseEnterEvent(const String& IDName) = 0;
    virtual void DoMouseLeaveEvent(const String& IDName) = 0;
    virtual void DoSwitchChangeState(const String& IDName, TSwitchState State) = 0;
    virtual void DoTrackBarChangeValue(const String& IDName, Integer Value) = 0;
    virtual void DoFrameRegulatorChangeValue(const String& IDName, Integer Value) = 0;

protected:
    ~TsfObjectListHost() = default;
};

// What an object asks of the frame's painter.
class TsfObjectPainterHost {
public:
    // The object drawn alone over the frame on the screen.
    virtual void DrawSkinObject(TsfActiveSkinObject* AObject) = 0;
    virtual TSize GetIconSize() const = 0;
    virtual void DrawFormIcon(TCanvas* Canvas, Integer X, Integer Y) = 0;
    virtual bool IconHasAlpha() = 0;
    virtual void ApplyInActiveEffect(TsfBitmap& B) const = 0;

protected:
    ~TsfObjectPainterHost() = default;
};

// What an object, a quick button and the parts below the menus part ask of it.
class TsfObjectMenusHost {
public:
    virtual TsfSkinMenu* SkinMenu() const = 0;
    virtual void SkinMenuOpen() = 0;
    // The glow layer of the open menu.
    virtual TsfLayerManager* MenuLayerManager() const = 0;
    // A main menu item went down: the main menu is entered (OnMainMenuEnter the first time).
    virtual void MainMenuEntered() = 0;
    // An item without a submenu was chosen: menu mode is over.
    virtual void MenuItemChosen() = 0;
    // The caption's main-menu items made anew.
    virtual void CreateMainMenuItems() = 0;
    // The Alt key alone (SC_KEYMENU) enters the main menu, or leaves it; false: the platform's.
    virtual bool KeyMenuCommand(bool WithChar) = 0;
    virtual void PopupSkinMenu1(TMenu* Menu, const TRect& R, bool PopupUp) = 0;

protected:
    ~TsfObjectMenusHost() = default;
};

// What an object, the layered border and the parts below the window states ask of them.
class TsfObjectWindowStatesHost {
public:
    virtual bool RollUpState() const = 0;
    // What a double click on the caption does.
    virtual void NCCaptionDblClick() = 0;
    // A form dragged to (ALeft, ATop) snaps to the screen's and the other forms' edges near it.
    virtual void MagneticMove(Integer& ALeft, Integer& ATop, Integer AHeight, Integer AWidth) = 0;
    // What the objects part hands on of the mouse on the frame: a double click
    // on the caption of the client mode, a press (its point), and whether a
    // press belongs to a move or size loop under way.
    virtual void CaptionDblClick() = 0;
    virtual void NotePressPoint() = 0;
    virtual bool TakeLoopPress() = 0;
    virtual void SetRollUpState(bool Value) = 0;
    // Where the form goes when it is minimised (beside the other minimised forms).
    virtual TPoint GetMinimizedPosition() = 0;

protected:
    ~TsfObjectWindowStatesHost() = default;
};

// What a caption button and another form ask of the window commands.
class TsfObjectCommandsHost {
public:
    // The system menu's items, made for the window state now.
    virtual TMenuItem* GetSysMenuItems() = 0;
    // A caption button's command (close, maximise, minimise, roll up, to the
    // tray); Glow, when given, hides its glow before a state change. False for
    // the commands that open a menu or belong to the application.
    virtual bool RunCaptionCommand(TStdCommand Command, TsfActiveSkinObject* Glow) = 0;
    // A caption button of that command shows its restore look now.
    virtual bool CaptionCommandMeansRestore(TStdCommand Command) const = 0;
    // The system menu opened at a screen point, or beside a screen rectangle.
    virtual void PopupSysMenuAtPoint(Integer X, Integer Y) = 0;
    virtual void PopupSysMenuAtRect(const TRect& R) = 0;
    // A standard item of that name (a "TRAY_" name: the tray menu's), owned by the component.
    virtual TMenuItem* NewSysMenuItem(const std::u16string& Name) = 0;

protected:
    ~TsfObjectCommandsHost() = default;
};

// What the objects part and the window states ask of the client mode.
class TsfClientModeLink {
public:
    // A press on the form's body in client mode (client coordinates), a drag step, the drag's end.
    virtual void MouseDown(Integer X, Integer Y) = 0;
    virtual bool IsDragging() const = 0;
    virtual void DragMove() = 0;
    virtual void EndFormDrag() = 0;
    // The skin's roll-up picture shown for the client, and the client back.
    virtual void RollUpClient() = 0;
    virtual void RollDownClient() = 0;

protected:
    ~TsfClientModeLink() = default;
};

// What an object and a quick button ask of the layered border.
class TsfObjectLayerBorderHost {
public:
    // The border is used and carries the whole caption.
    virtual bool IsFullUsed() const = 0;
    // The top window of a full border shown now (it carries the frame objects); else null.
    virtual const TWinControl* FullTopWindow() const = 0;

protected:
    ~TsfObjectLayerBorderHost() = default;
};

// What a frame object asks of the form component.
class TsfSkinObjectHost {
public:
    // The component, the sender of what the objects report.
    virtual TComponent& Component() = 0;
    virtual TCustomForm* Form() const = 0;
    virtual TsfSkinData* SkinData() const = 0;
    virtual TsfSkinData* MenusSkinData() const = 0;
    virtual bool SkinSupport() const = 0;
    virtual bool SupportNCArea() const = 0;
    virtual TsfFrameGeometry& Geometry() = 0;
    virtual bool GetFormActive() const = 0;
    // The activation last told by WM_NCACTIVATE.
    virtual bool FormActiveFlag() const = 0;
    virtual TWindowState WindowState() const = 0;
    virtual Integer GetDefCaptionHeight() const = 0;
    virtual TFont* DefCaptionFont() const = 0;
    virtual bool ShowIcon() const = 0;
    virtual bool UseSkinFontInCaption() const = 0;
    virtual const TsfCaptionPaintEvent& OnCaptionPaint() const = 0;
    // The glow of the hot frame object.
    virtual TsfLayerManager* LayerManager() const = 0;

    virtual TsfObjectListHost& Objects() = 0;
    virtual TsfObjectPainterHost& Painter() = 0;
    virtual TsfObjectMenusHost& Menus() = 0;
    virtual TsfObjectWindowStatesHost& WindowStates() = 0;
    virtual TsfObjectCommandsHost& SysMenu() = 0;
    virtual TsfObjectLayerBorderHost& LayerBorder() = 0;
    virtual TsfFormQuickButtons& QuickButtons() = 0;

protected:
    ~TsfSkinObjectHost() = default;
};
