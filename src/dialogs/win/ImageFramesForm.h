// ImageFramesForm: the frame dialog: the parameters of the frame preset chosen
// in the preset panel (bands, a band or texture, a pattern's three layers,
// an edge colour), previewed on the live document whenever a change ends, as
// every effect dialog previews (dialogs/win/EffectDialog). The caller sets the document's frame type and mode and opens and ends the
// document's frame run around the modal dialog. A pattern frame's table is
// edited on a copy and reaches the preset only on OK; so does the texture
// folder.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/ImageFramesCore.h"
#include "dialogs/win/EffectDialog.h"

class TDataTable;
class TLabel;
class TMainWindowServices;
class TsfSkinBevel;
class TsfSkinColorButton;
class TsfSkinComboBox;
class TsfSkinEdit;
class TsfSkinPanel;
class TsfSkinSlider;

class TfrmImageFrames : public TEffectDialog {
public:
    // Config: the settings table (row 5 the frames, row 1 cell 42 the
    // texture folder); FrameDT: a pattern preset's own table (type 2), not
    // owned; Services: the main window's colour handlers (may be null);
    // BackColor: the style panel's colour.
    TfrmImageFrames(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TDataTable& Config,
                    TDataTable* FrameDT, TMainWindowServices* Services, TColor BackColor);
    ~TfrmImageFrames() override;
    String ClassName() const override { return u"TfrmImageFrames"; }

    TsfSkinBevel* bvBox = nullptr;
    TsfSkinPanel* pnlParam = nullptr;
    TsfSkinPanel* pnlParamRow[3] = {};
    TLabel* lblParam[3] = {};
    TsfSkinSlider* sliderValue[3] = {};
    TLabel* lblValue[3] = {};
    TsfSkinColorButton* cbColor[3] = {};
    TsfSkinCheckRadioBox* chkStereo[3] = {};
    TsfSkinComboBox* cbStereoWidth[3] = {};
    TsfSkinPanel* pnlCheck = nullptr;
    TsfSkinCheckRadioBox* chkOption1 = nullptr;
    TsfSkinEdit* editFile = nullptr;
    TsfSkinButton* btnFile = nullptr;
    TLabel* lblTextureMissing = nullptr;

    const FrameDialog::TFrameSetup& Setup() const { return FSetup; }
    // The table the previews draw (the copy of the preset's), null unless type 2.
    TDataTable* PreviewTable() const { return FTable ? FTable->Table() : nullptr; }
    // The folder the next texture choice starts in (kept on OK).
    const String& TextureFolder() const { return FFolder; }

    // Chooses a picture file starting in Folder (empty: none chosen); the
    // program's open dialog unless set.
    std::function<String(const String& Folder)> OnChooseFile;
    // Shows a message (MB_ flags) and gives the answer; the program's
    // message box unless set.
    std::function<Integer(const String& Text, Cardinal Flags)> OnMessage;

    void sliderValueChange(Integer Row);
    void sliderValueChanged(Integer Row);
    void cbColorChangeColor(Integer Row);
    void chkStereoClick(Integer Row);
    void cbStereoWidthChange(Integer Row);
    void chkOption1Click(TObject* Sender);
    void btnFileClick(TObject* Sender);

private:
    void ShowValues() override;
    bool MayConfirm() override;
    void StoreValues() override;
    void SetupFrame();
    void LayoutPanels();
    void ShowValue(Integer Row);
    void ShowOptionRow();
    void Recompute();
    Integer Ask(const String& Text, Cardinal Flags);
    TCell* ConfigCell(Integer Row, Integer Index) const;

    // TEffectPreviewTarget: the frame run (opened and ended by the caller).
    void EffectBegin() override;
    void EffectEnd(bool IsApply) override;
    void PreviewOnce() override;

    TDataTable& FConfig;
    TMainWindowServices* FServices;
    Integer FType, FMode;
    FrameDialog::TFrameSetup FSetup;
    std::unique_ptr<FrameDialog::TFrameTableCopy> FTable;
    String FFolder;
};
