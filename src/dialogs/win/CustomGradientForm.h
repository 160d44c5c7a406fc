// CustomGradientForm: TfrmCustomGradient, the dialog that sets how a drawn
// object is filled when its fill is its own gradient: linear at an angle,
// radial, elliptic, along the outline, a two-colour hatch or a tiled
// texture, with the stop editor and the object gradient presets. With
// exactly one object selected every change shows on it at once; OK also
// stores the values as the current tool's defaults. The caller keeps the
// object's fields and puts them back on Cancel. With IsTextGradient the
// dialog edits a text object's glyph gradient instead.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/GradientStops.h"
#include "dialogs/ObjectGradient.h"
#include "framework/controls/win/Forms.h"

class TDataTable;
class TImage32;
class TImageDraw;
class TImageList;
class TImgShape;
class TLabel;
class TMainWindowServices;
class TMenuItem;
class TPaintBox;
class TGradientStopStrip;
class TThumbGrid;
class TTimer;
class TsfSkinButton;
class TsfSkinCheckRadioBox;
class TsfSkinColorButton;
class TsfSkinData;
class TsfSkinEdit;
class TsfSkinForm;
class TsfSkinImagesMenu;
class TsfSkinMenuSpeedButton;
class TsfSkinPanel;
class TsfSkinPopupMenu;
class TsfSkinScrollBar;
class TsfSkinSlider;
class TsfSkinSpinEdit;

class TfrmCustomGradient : public TForm {
public:
    // Doc may be null; ToolRow is the current tool's row; Presets the object
    // gradient presets; LineTool: the current tool draws lines or arrows.
    // Main may be null.
    TfrmCustomGradient(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Main, TImageDraw* Doc,
                       TRow& ToolRow, TDataTable& Presets, bool LineTool, bool IsTextGradient);
    ~TfrmCustomGradient() override;
    String ClassName() const override { return u"TfrmCustomGradient"; }

    const bool IsTextGradient;

    TsfSkinForm* sfSkinForm1 = nullptr;
    TsfSkinPanel* gbMode = nullptr;
    TsfSkinCheckRadioBox* rbMode[GradientKind::Count] = {};
    TPaintBox* imgAngle = nullptr;
    TsfSkinSpinEdit* editAngle = nullptr;
    TLabel* lblAngleUnit = nullptr;
    TsfSkinSlider* sliderEdgingWidth = nullptr;
    TLabel* lblEdgingWidthValue = nullptr;
    TsfSkinMenuSpeedButton* mbHatchMode = nullptr;
    TsfSkinImagesMenu* IMHatchMode = nullptr;
    TImageList* ImageList1 = nullptr;
    TsfSkinColorButton* clHatchForeColor = nullptr;
    TsfSkinColorButton* clHatchBackColor = nullptr;
    TsfSkinEdit* editFile = nullptr;
    TsfSkinButton* btnFile = nullptr;
    TLabel* lblTextureMissing = nullptr;
    TsfSkinPanel* gbEditor = nullptr;
    TsfSkinColorButton* clPointColor = nullptr;
    TsfSkinSlider* sliderPointOpacity = nullptr;
    TLabel* lblPointOpacityValue = nullptr;
    TsfSkinButton* btnDeletePoint = nullptr;
    TsfSkinCheckRadioBox* chkGammaCorrection = nullptr;
    TsfSkinPanel* gbPresets = nullptr;
    TsfSkinPanel* pnlThumb = nullptr;
    TsfSkinScrollBar* ScrollBar2 = nullptr;
    TsfSkinButton* btnNew = nullptr;
    TsfSkinPopupMenu* pmThumb = nullptr;
    TMenuItem* muDelete = nullptr;
    TsfSkinButton* btnOk = nullptr;
    TsfSkinButton* btnCancel = nullptr;
    TTimer* Timer1 = nullptr;
    // The preset tiles.
    TThumbGrid& Thumbs() { return *FThumbs; }

    // Tests answer the messages and choose the texture file here; unset,
    // the message boxes and the open dialog ask the user.
    std::function<Integer(const String& Text, Cardinal Flags)> OnMessage;
    std::function<String(const String& Folder)> OnChooseFile;
    // The edging notice; unset, the notice dialog asks.
    std::function<bool()> OnEdgingNotice;

    TGradientStops& Stops() { return FStops; }
    Integer ThumbIndex() const { return FThumbIndex; }
    // The kind whose radio button is checked (texture when none of the first five).
    Integer CheckedKind() const;
    // The values the controls show.
    TObjectGradientValues Values() const;
    // The one selected object, or null.
    TImgShape* Target() const;
    void ApplyGradient();
    void DrawGradientBar();
    // A texture file chosen by the user: checked and taken, or refused.
    bool TakeTextureFile(const String& FileName);
    void ThumbMouseDown(Integer Index, bool Right);
    void btnNewClick();
    void muDeleteClick();
    void HatchPatternChosen(Integer Index);

protected:
    void Dispatch(TMessage& Message) override;

private:
    void FormShow(TObject*);
    // A click on the dialog's background (the developer's preset copy).
    void FormClick();
    void ModeClick();
    void ShowKindControls();
    void LoadStops();
    void PlaceMarkers();
    void ShowStopValues();
    void SavePreset();
    void DrawAngleDial();
    void DrawHatchButton();
    void PreviewColor(TColor Color);
    void btnFileClick();
    void btnOkClick();
    Integer Ask(const String& Text, Cardinal Flags);

    TMainWindowServices* FMain;
    TImageDraw* FDoc;
    TRow& FToolRow;
    TDataTable& FPresets;
    TGradientKinds FKinds;
    TGradientStops FStops;
    std::unique_ptr<TThumbGrid> FThumbs;
    std::unique_ptr<TGradientStopStrip> FStrip;
    Integer FThumbIndex = -1, FThumbIndex_B = -1;
    TColor FHatchForeColor = 0, FHatchBackColor = 0xFFFFFF;
    Integer FHatchMode = 0;
    bool FPending = false;
    bool FMouseDown = false;
    bool FTextureMissing = false;
    String FColorButtonName;
    TColor FColorButtonColor = 0;
};
