// BatchProcessForm: the batch processing dialog: a source folder, an output
// folder with a format and a JPEG quality, and what to apply (the image
// size always; the watermark, the objects, the recorded effects and frames
// of the live document when it has them). Start runs every listed picture
// through BatchProcessCore, pumping messages between files so that Stop
// answers; a summary follows unless it was stopped.
#pragma once

#include <functional>

#include "dialogs/BatchProcessCore.h"
#include "dialogs/win/ImageSizeEdits.h"
#include "framework/controls/win/Forms.h"

class TImageDraw;
class TLabel;
class TMainWindowServices;
class THySpeedButton;
class TsfSkinButton;
class TsfSkinCheckRadioBox;
class TsfSkinComboBox;
class TsfSkinData;
class TsfSkinEdit;
class TsfSkinForm;
class TsfSkinPanel;
class TsfSkinSpeedButton;

// The platform's reader and writer of image files, as a run of the dialog uses them.
BatchProcess::TBatchIO PlatformBatchIO();

class TfrmBatchProcess : public TForm {
public:
    // Services: the main window (null: the groups keep the skin's colour).
    TfrmBatchProcess(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TMainWindowServices* Services);
    ~TfrmBatchProcess() override;
    String ClassName() const override { return u"TfrmBatchProcess"; }

    TsfSkinPanel *gbSource = nullptr, *gbOutput = nullptr, *gbApply = nullptr;
    TLabel *lblSourcePath = nullptr, *lblOutputPath = nullptr, *lblTotalImages = nullptr;
    TsfSkinEdit *editSourcePath = nullptr, *editOutputPath = nullptr;
    TsfSkinSpeedButton *btnSelectSourcePath = nullptr, *sbSelectOutputPath = nullptr;
    THySpeedButton* sbRefresh = nullptr;
    TLabel *lblOutputFormat = nullptr, *lblOutputQuality = nullptr;
    TsfSkinCheckRadioBox *rbFormatJPG = nullptr, *rbFormatPNG = nullptr, *rbFormatBMP = nullptr;
    TsfSkinComboBox* cbQuality = nullptr;
    TsfSkinCheckRadioBox* chkRename = nullptr;
    TsfSkinCheckRadioBox *chkApplyImageSize = nullptr, *chkApplyWatermark = nullptr, *chkApplyObjects = nullptr,
                         *chkApplyEffects = nullptr, *chkApplyFrames = nullptr;
    TLabel *lblApplyMemo = nullptr, *lblProcessingInfo = nullptr;
    TsfSkinButton *btnStartProcess = nullptr, *btnStopProcess = nullptr, *btnCancel = nullptr;
    TsfSkinForm* sfSkinForm1 = nullptr;

    // What a test puts in place of the platform's boxes: the information
    // box, the Yes/No question (true: Yes), the folder chooser (empty:
    // cancelled) and the file reader and writer.
    TInfoMessage InfoMessage;
    std::function<bool(const String& Text)> AskYesNo;
    std::function<String(const String& Title)> ChooseFolder;
    BatchProcess::TBatchIO IO;
    // The pause after each file, in milliseconds.
    Cardinal PauseMs = 200;

    // Quality list and Start as the choices allow; called after every change.
    void RefreshIdle();
    void ListSourceFiles();
    Integer FileCount() const;
    bool Running() const { return FRunning; }
    const BatchProcess::TBatchResult& LastResult() const { return FLastResult; }

    void btnSelectSourcePathClick(TObject* Sender);
    void sbSelectOutputPathClick(TObject* Sender);
    void sbRefreshClick(TObject* Sender);
    void chkApplyClick(TObject* Sender);
    void btnStartProcessClick(TObject* Sender);
    void btnStopProcessClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);

private:
    void FormClose(TObject* Sender, TCloseAction& Action);
    BatchProcess::TOutputFormat ChosenFormat() const;
    Integer ChosenQuality() const;
    TsfSkinCheckRadioBox* ApplyBox(Integer Index) const;

    TImageDraw& FDocument;
    TDataTable FDT;
    bool FPending = false, FStoped = false, FRunning = false;
    BatchProcess::TBatchResult FLastResult;
};
