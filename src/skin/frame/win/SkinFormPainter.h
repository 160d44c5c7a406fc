// TsfFormPainter: what a skinned form paints, a part its component owns: the
// frame (from the skin's strips, or the default frame with its caption), the
// client background (the skin's client part or picture, the MDI picture, the
// default colours, the logo), the whole client area in client mode, the form's
// icon, and the inactive-client effect (with ClientInActiveEffect on, an
// inactive form's client area shows a blurred or faded snapshot of itself).
// The frame's layout comes from the component's geometry.
#pragma once

#include <memory>
#include <optional>

#include "framework/controls/win/Controls.h"
#include "skin/frame/win/SkinFrameStrips.h"
#include "skin/model/SFBitmap.h"
#include "skin/model/SkinData.h"
#include "skin/frame/win/SkinFormPart.h"
#include "framework/controls/win/Forms.h"
#include "skin/frame/win/SkinClientInActivePanel.h"
#include "skin/frame/win/SkinFormTypes.h"
#include "skin/frame/win/SkinObjectHost.h"

class TsfFormObjects;
class TsfFormWindowStates;
class TsfFormLayerBorderHost;
class TsfActiveSkinObject;
class TsfClientInActivePanel;

// What the painter asks of the component.
class TsfFormPainterHost : public virtual TsfFormPartHost {
public:
    virtual TsfObjectListHost& Objects() = 0;
    virtual TsfObjectWindowStatesHost& WindowStates() = 0;
    virtual TsfFormLayerBorderHost& LayerBorder() = 0;
    virtual TWindowState WindowState() const = 0;
    virtual bool BorderNone() const = 0;
    virtual bool GetSkinnableForm() const = 0;
    // NC mode, a border, not a maximised MDI child.
    virtual bool FrameDrawn() const = 0;
    virtual bool IsMaximizedMDIChild() const = 0;
    virtual bool GetFormActive() const = 0;
    virtual bool HasSkinFrame() const = 0;
    virtual bool UseRibbon() const = 0;
    virtual bool IsAutoRenderingInActiveImage() const = 0;
    virtual bool IsObjectInRollUpState(bool ARollUp) const = 0;
    // A move or size loop with full-window dragging is running.
    virtual bool InFullDragSizeMove() const = 0;
    virtual Integer GetMinWidth() = 0;
    virtual Integer GetMinHeight() = 0;
    virtual Integer GetDefCaptionHeight() const = 0;
    virtual void CalcDefRects() = 0;
    // The geometry takes the form's state now.
    virtual void SyncGeometry() = 0;
    virtual TBitmap* LogoBitMap() const = 0;
    virtual bool LogoBitMapTransparent() const = 0;
    virtual TFont* DefCaptionFont() const = 0;
    virtual TFont* DefInActiveCaptionFont() const = 0;
    virtual TsfClientInActiveEffect ClientInActiveEffectType() const = 0;
    virtual const TsfCaptionPaintEvent& OnCaptionPaint() const = 0;

protected:
    ~TsfFormPainterHost() = default;
};

class TsfFormPainter : public TsfFormPart<TsfFormPainterHost>, public TsfObjectPainterHost {
public:
    explicit TsfFormPainter(TsfFormPainterHost& Host);
    ~TsfFormPainter();

    // ---- The frame: into the window's own context, or into ADC (AUseExternalDC).
    void PaintNCSkin(HDC ADC, bool AUseExternalDC);
    void PaintNCDefault(HDC ADC, bool AUseExternalDC);
    // WM_NCPAINT: the frame, unless a full layered border or a pending layout shows it.
    void NCPaint(TMessage& Message);
    // The frame into the context the message brings, answering Answer.
    void PaintFrameInto(TMessage& Message, LRESULT Answer);
    // One object at once, where it is drawn now (the frame, the client area or the layered border).
    void DrawSkinObject(TsfActiveSkinObject* AObject) override;
    // Set through a skin change: the default frame is not painted meanwhile.
    bool StopPainting = false;

    // ---- The painting messages before the form's own procedure: no answer
    // when the part does not take the message, else whether that still runs.
    std::optional<bool> BeforeForm(TMessage& Message);

    // ---- The client area.
    // WM_ERASEBKGND: the background the form's mode and skin give.
    void EraseBackground(HDC DC);
    // The skin's client part, tiled or stretched; without one the default background.
    void PaintBG(HDC DC);
    // The skin's background picture; without one its client part.
    void PaintBG2(HDC DC);
    // The skin's MDI background picture; without one the default MDI background.
    void PaintBG3(HDC DC);
    void PaintBGDefault(HDC DC);
    void PaintMDIBGDefault(HDC DC);
    // Client mode: the whole skin picture laid out for the client area, its objects and size grip.
    void Paint(HDC DC);

    // ---- The form's icon, at the small icon size of the system.
    TSize GetIconSize() const override;
    void DrawFormIcon(TCanvas* Canvas, Integer X, Integer Y) override;
    bool IconHasAlpha() override;
    // The skin's inactive effect on a picture of the frame.
    void ApplyInActiveEffect(TsfBitmap& B) const override;

    // ---- The inactive-client effect.
    void ShowClientInActiveEffect();
    void HideClientInActiveEffect();
    TsfClientInActivePanel* InActivePanel() const { return FInActivePanel; }

private:
    using TAnswer = std::optional<bool>;
    TAnswer WMEraseBkgnd(TMessage& Message);
    TAnswer WMNCPaint(TMessage& Message);
    TAnswer WMSyncPaint(TMessage& Message);
    TAnswer WMPaintFrameInto(TMessage& Message);
    TAnswer WMPaintFrameInto2(TMessage& Message);
    // The window took a size the frame is not laid out for yet; WM_SIZE will.
    bool FrameAwaitsLayout() const;
    void DrawDefaultCaption(TCanvas* Canvas, Integer CaptionHeight);
    void PaintTiled(HDC DC, const TsfBitmap* Tile, const TRect& TileRect, bool Stretch, TsfStretchType Type);
    // Client mode: the skin's status-bar gripper at the top left of the size-grip area.
    void DrawSizeGrip(TCanvas* C);
    // The skin's picture Index tiled or stretched, with the logo; false: the skin has no such picture.
    bool PaintPicture(HDC DC, Integer Index, bool Stretch, TsfStretchType Type);
    // The client filled with Fill (clNone: as painted), then the logo over its middle.
    void DrawLogo(HDC DC, TColor Fill);
    void CutCaptionText(TCanvas* Canvas, String& S, Integer Width);
    void FormFontCharset(TFont* Font);

    TsfFrameStrips FStrips;  // the frame's strips, kept between paints
    std::unique_ptr<TIcon> FIcon;
    TsfClientInActivePanel* FInActivePanel = nullptr;  // owned as a component
    bool FClientInActiveDraw = false;  // a snapshot is being taken
};
