// TsfFormPainter: what a skinned form paints, a part its component owns: the
// frame (from the skin's strips, or the default frame with its caption), the
// client background (the skin's client part or picture, the MDI picture, the
// default colours, the logo), the whole client area in client mode, the form's
// icon, and the inactive-client effect (with ClientInActiveEffect on, an
// inactive form's client area shows a blurred or faded snapshot of itself).
// The frame's layout comes from the component's geometry.
#pragma once

#include <memory>

#include "framework/controls/win/Controls.h"
#include "skin/frame/win/SkinFrameStrips.h"
#include "skin/model/SFBitmap.h"
#include "skin/model/SkinData.h"
#include "skin/frame/win/SkinFormPart.h"

class TsfSkinForm;
class TsfActiveSkinObject;
class TsfClientInActivePanel;

class TsfFormPainter : public TsfFormPart {
public:
    explicit TsfFormPainter(TsfSkinForm& Owner);
    ~TsfFormPainter();

    // ---- The frame: into the window's own context, or into ADC (AUseExternalDC).
    void PaintNCSkin(HDC ADC, bool AUseExternalDC);
    void PaintNCDefault(HDC ADC, bool AUseExternalDC);
    // WM_NCPAINT: the frame, unless a full layered border or a pending layout shows it.
    void NCPaint(TMessage& Message);
    // The frame into the context the message brings, answering Answer.
    void PaintFrameInto(TMessage& Message, LRESULT Answer);
    // One object at once, where it is drawn now (the frame, the client area or the layered border).
    void DrawSkinObject(TsfActiveSkinObject* AObject);
    // Set through a skin change: the default frame is not painted meanwhile.
    bool StopPainting = false;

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
    TSize GetIconSize() const;
    void DrawFormIcon(TCanvas* Canvas, Integer X, Integer Y);
    bool IconHasAlpha();
    // The skin's inactive effect on a picture of the frame.
    void ApplyInActiveEffect(TsfBitmap& B) const;

    // ---- The inactive-client effect.
    void ShowClientInActiveEffect();
    void HideClientInActiveEffect();
    TsfClientInActivePanel* InActivePanel() const { return FInActivePanel; }

private:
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
