// ImageMosaic: the one-slider effect dialog: one numeric parameter of the
// effect mode the document runs (blur, sharpen, noise, the tints, mosaic,
// the custom rotation and skew ...), previewed on the live document as every
// effect dialog does (dialogs/win/EffectDialog). The caller opens and ends
// the document's effect run around the modal dialog.
#pragma once

#include "dialogs/EffectPreview.h"
#include "dialogs/win/EffectDialog.h"

class TLabel;
class TPaintBox;
class TRow;
class TsfSkinPanel;
class TsfSkinSlider;

class TfrmImageMosaic : public TEffectDialog {
public:
    // Settings: row 2 of the settings table (the effects' kept values).
    TfrmImageMosaic(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TRow& Settings);
    ~TfrmImageMosaic() override;
    String ClassName() const override { return u"TfrmImageMosaic"; }

    TsfSkinPanel* Bevel16 = nullptr;
    TLabel* lblCaption = nullptr;
    TsfSkinSlider* sliderSize = nullptr;
    TsfSkinCheckRadioBox* chkOption1 = nullptr;
    TPaintBox* imgAttemper = nullptr;

    void sliderSizeChange(TObject* Sender);
    void sliderSizeChanged(TObject* Sender);
    void chkOption1Click(TObject* Sender);

private:
    void ShowValues() override;
    void StoreValues() override;
    void PreviewOnce() override;
    void ShowCaption();
    void imgAttemperPaint(TObject* Sender);

    TRow& FSettings;
    TMosaicSetup FSetup;
};
