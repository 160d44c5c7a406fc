// ImageTransform: the perspective dialog: four corner handles on a small
// square (or one of seven shapes and two kept slots) distort the picture into
// a quadrilateral, two sliders scale it; previewed on the live document as
// every effect dialog does (dialogs/win/EffectDialog). The caller opens and
// ends the document's effect run around the modal dialog.
#pragma once

#include "dialogs/ImageTransformCore.h"
#include "dialogs/win/EffectDialog.h"

class TImage32;
class TImageList;
class TLabel;
class TRow;
class TsfSkinButton;
class TsfSkinHorzListBox;
class TsfSkinPanel;
class TsfSkinSlider;
class TCustomLayer;

class TfrmImageTransform : public TEffectDialog {
public:
    // Settings: row 2 of the settings table (cells 32 to 34 keep corners);
    // BackColor: the skin's light background of the group boxes.
    TfrmImageTransform(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TRow& Settings,
                       TColor BackColor);
    ~TfrmImageTransform() override;
    String ClassName() const override { return u"TfrmImageTransform"; }

    TsfSkinPanel* gbPresets = nullptr;
    TsfSkinHorzListBox* lstPresets = nullptr;
    TImageList* ImageList3 = nullptr;
    TsfSkinPanel* gbTransform = nullptr;
    TImage32* imgTransform = nullptr;
    TsfSkinPanel* gbScale = nullptr;
    TLabel* lblScaleHorz = nullptr;
    TsfSkinSlider* sliderScaleHorz = nullptr;
    TLabel* lblScaleHorzValue = nullptr;
    TLabel* lblScaleVert = nullptr;
    TsfSkinSlider* sliderScaleVert = nullptr;
    TLabel* lblScaleVertValue = nullptr;
    TsfSkinButton* btnResetScale = nullptr;

    const TransformHandles::TCorners& Points() const { return FPoints; }
    Integer CtrIndex() const { return FCtrIndex; }
    bool Moving() const { return FMoving; }

    void LoadPreset(Integer Index);
    void DrawHandles();
    void lstPresetsItemClick(TObject* Sender);
    void sliderScaleChange(TObject* Sender);
    void sliderScaleChanged(TObject* Sender);
    void btnResetScaleClick(TObject* Sender);

private:
    void ShowValues() override;
    void StoreValues() override;
    void PreviewOnce() override;
    void MakeGlyphs();
    void imgTransformMouseDown(TMouseButton Button, Integer X, Integer Y);
    void imgTransformMouseMove(Integer X, Integer Y);
    void imgTransformMouseUp();

    TRow& FSettings;
    TColor FBackColor;
    TransformHandles::TCorners FPoints;
    TPoint FPointsB;  // the dragged corner where the drag began
    Integer FCtrIndex = -1;
    bool FMoving = false;
    Integer FStartX = 0, FStartY = 0;
    bool FBroughtToFront = false;
};
