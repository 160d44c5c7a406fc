// ImageColorAdjust: the colour adjustment dialog: hue, saturation,
// lightness, brightness, contrast and colour balance of the picture (or of
// the one selected bitmap object) in one pass, previewed on the live
// document as every effect dialog does (dialogs/win/EffectDialog); on
// pictures up to ColorAdjustLivePixels the preview follows a slider while
// it is dragged. Every slider has a numeric edit that mirrors it. The
// dialog keeps no values. The caller opens and ends the document's effect
// run around the modal dialog.
#pragma once

#include "dialogs/win/EffectDialog.h"
#include "dialogs/win/ImageSizeEdits.h"

class TImage32;
class TLabel;
class TMainWindowServices;
class TsfSkinPanel;
class TsfSkinSlider;
class TsfSkinSpinEdit;

class TfrmImageColorAdjust : public TEffectDialog {
public:
    // Services: the panel colour of the main window (null: the skin's own).
    TfrmImageColorAdjust(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document,
                         TMainWindowServices* Services);
    ~TfrmImageColorAdjust() override;
    String ClassName() const override { return u"TfrmImageColorAdjust"; }

    // The eight adjustments, in the order of their sliders.
    enum TAdjust { adHue, adSaturation, adLightness, adBrightness, adContrast, adRed, adGreen, adBlue, adCount };

    TsfSkinPanel* GroupBox1 = nullptr;
    TsfSkinPanel* GroupBox2 = nullptr;
    TsfSkinPanel* GroupBox3 = nullptr;
    TLabel* lblHue = nullptr;
    TLabel* lblSaturation = nullptr;
    TLabel* lblLightness = nullptr;
    TLabel* lblBrightness = nullptr;
    TLabel* lblContrast = nullptr;
    TLabel* lblCyan = nullptr;
    TLabel* lblRed = nullptr;
    TLabel* lblMagenta = nullptr;
    TLabel* lblGreen = nullptr;
    TLabel* lblYellow = nullptr;
    TLabel* lblBlue = nullptr;
    TsfSkinSlider* Sliders[adCount] = {};  // sliderHue .. sliderBalanceBlue
    TsfSkinSpinEdit* Edits[adCount] = {};  // editHue .. editBalanceBlue
    TImage32* imgHue = nullptr;
    TsfSkinCheckRadioBox* chkPreserveLuminosity = nullptr;
    // Tells why OK is refused; a test puts its own in place.
    TInfoMessage InfoMessage;

    void sliderChange(TAdjust Which);
    void sliderChanged(TAdjust Which);
    void editChange(TAdjust Which);
    void chkPreserveLuminosityClick(TObject* Sender);
    void DrawColorStrips();

private:
    void ShowValues() override;
    bool MayConfirm() override;
    void DefaultValues() override;
    void PreviewOnce() override;
};
