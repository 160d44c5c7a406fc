// ImageDirection: the directional effect dialog of fade, torn edge and
// bevel: one numeric parameter and four edge buttons that toggle on their
// own (any set of edges, none included), plus the torn edge's option,
// previewed on the live document as every effect dialog does
// (dialogs/win/EffectDialog). The caller opens and ends the document's effect
// run around the modal dialog.
#pragma once

#include "dialogs/ImageDirectionCore.h"
#include "dialogs/win/EffectDialog.h"

class TLabel;
class TRow;
class TsfSkinPanel;
class TsfSkinSlider;
class TsfSkinSpeedButton;

class TfrmImageDirection : public TEffectDialog {
public:
    // Settings: row 2 of the settings table (the effects' kept values).
    TfrmImageDirection(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TRow& Settings);
    ~TfrmImageDirection() override;
    String ClassName() const override { return u"TfrmImageDirection"; }

    TsfSkinPanel* Bevel1 = nullptr;
    TLabel* lblParam = nullptr;
    TsfSkinSlider* sliderSize = nullptr;
    TLabel* lblParamValue = nullptr;
    TLabel* lblDirection = nullptr;
    TsfSkinSpeedButton* sbTop = nullptr;
    TsfSkinSpeedButton* sbLeft = nullptr;
    TsfSkinSpeedButton* sbRight = nullptr;
    TsfSkinSpeedButton* sbBottom = nullptr;
    TsfSkinCheckRadioBox* chkOption1 = nullptr;

    // The mask of the pressed edge buttons (left 1, top 2, right 4, bottom 8).
    Integer DirectionMask() const;

    void sliderSizeChange(TObject* Sender);
    void sliderSizeChanged(TObject* Sender);
    void sbDirectionClick(TObject* Sender);
    void chkOption1Click(TObject* Sender);

private:
    void ShowValues() override;
    void StoreValues() override;
    void PreviewOnce() override;

    TRow& FSettings;
    TDirectionSetup FSetup;
};
