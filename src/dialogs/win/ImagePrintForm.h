// ImagePrintForm: the print dialog: the printer and its set-up, copies,
// orientation, margins in centimetres, the printed size (actual, fitted to
// the page, its width or height, or custom centimetres), one of nine places
// on the page, and a scaled page preview with page buttons. Print sends the
// picture to the program's printer page by page; the dialog stays open.
// The picture is handed over by the caller (never through the clipboard);
// where it goes on paper is dialogs/PrintLayout, so preview and print agree.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "dialogs/PrintLayout.h"
#include "dialogs/win/ImageSizeEdits.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Forms.h"

class TBitmap32;
class TCustomBitmap32;
class TImage32;
class TLabel;
class TMainWindowServices;
class THySpeedButton;
class TsfSkinButton;
class TsfSkinCheckRadioBox;
class TsfSkinComboBox;
class TsfSkinData;
class TsfSkinForm;
class TsfSkinPanel;
class TsfSkinSpinEdit;

// One of the nine position squares: it tells the dialog when the pointer
// comes onto it and leaves it, so the dialog can light it up.
class TPositionSquare : public TShape {
public:
    explicit TPositionSquare(TComponent* AOwner) : TShape(AOwner) {}
    String ClassName() const override { return u"TPositionSquare"; }
    TNotifyEvent OnMouseEnter, OnMouseLeave;

protected:
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
};

class TfrmImagePrint : public TForm {
public:
    // Picture: the composed image to print (the dialog keeps it). Services:
    // the main window, for the panels' colour (may be null).
    TfrmImagePrint(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Services,
                   std::unique_ptr<TBitmap32> Picture);
    ~TfrmImagePrint() override;
    String ClassName() const override { return u"TfrmImagePrint"; }

    TsfSkinPanel* gbPrinter = nullptr;
    TsfSkinComboBox* cbPrinter = nullptr;
    TsfSkinButton* btnPrinterSetup = nullptr;
    TsfSkinPanel* gbImageSize = nullptr;
    TsfSkinCheckRadioBox *rdoSizeOriginal = nullptr, *rdoSizeAuto = nullptr, *rdoSizeCustom = nullptr;
    TsfSkinCheckRadioBox *rdoSizeFitToPage = nullptr, *rdoSizeFitToWidth = nullptr, *rdoSizeFitToHeight = nullptr;
    TLabel *lblCustomWidth = nullptr, *lblCustomHeight = nullptr;
    TsfSkinSpinEdit *seCustomWidth = nullptr, *seCustomHeight = nullptr;
    TsfSkinCheckRadioBox* chkPreserveRatio = nullptr;
    TsfSkinPanel* gbOrientation = nullptr;
    TsfSkinCheckRadioBox *rdoPortrait = nullptr, *rdoLandscape = nullptr;
    TsfSkinPanel* gbImagePosition = nullptr;
    TPositionSquare* Shapes[9] = {};
    TsfSkinPanel* gbPageMargin = nullptr;
    TLabel *lblMarginTop = nullptr, *lblMarginBottom = nullptr, *lblMarginLeft = nullptr, *lblMarginRight = nullptr;
    TsfSkinSpinEdit *seMarginTop = nullptr, *seMarginBottom = nullptr, *seMarginLeft = nullptr,
                    *seMarginRight = nullptr;
    TsfSkinPanel* gbCopies = nullptr;
    TLabel* lblCopies = nullptr;
    TsfSkinSpinEdit* seCopies = nullptr;
    TPanel* Panel1 = nullptr;
    TImage32* Image = nullptr;
    TLabel *lblPage = nullptr, *lblPageInfo = nullptr, *lblMsg = nullptr;
    THySpeedButton *sbPageLeft = nullptr, *sbPageRight = nullptr;
    TsfSkinButton* btnOk = nullptr;
    TsfSkinButton* btnCancel = nullptr;
    TsfSkinForm* sfSkinForm1 = nullptr;

    Integer FImageWidth = 0, FImageHeight = 0;
    double FOriginalRatio = 1;
    Integer FPageCount = 1, FPageIndex = 0;
    PrintLayout::TPrinterMetrics FMetrics;

    // How the printer's page is measured (its device context by default);
    // a test puts a page of its own here.
    std::function<PrintLayout::TPrinterMetrics()> MeasurePrinter;
    // The spooler's name of the document (the program's title by default).
    String DocumentTitle;
    // The pause between pages that lets a click on the relabelled button
    // arrive (milliseconds).
    Integer PagePause = 200;
    // After each page went to the printer (from 0), before the pause.
    std::function<void(Integer Page)> OnPageSent;
    TInfoMessage InfoMessage;

    // The plan of the current settings (what print and preview follow).
    PrintLayout::TPlan Plan() const;
    void ReadPrinterMetrics();
    void CalcPlacement();
    void DrawPreview();
    void ShowFirstPage();
    void MarkAnchorShape();
    void UpdateSizeControls();
    void LocalizeForm();
    void PlaceCustomSizeRow();
    // Prints the picture with the current settings; false when it stopped
    // (cancelled or failed).
    bool PrintImage();

    void rdoSizeClick(TObject* Sender);
    void rdoFitClick(TObject* Sender);
    void seCustomWidthChange(TObject* Sender);
    void seCustomHeightChange(TObject* Sender);
    void seMarginChange(TObject* Sender);
    void seCopiesChange(TObject* Sender);
    void rdoOrientationClick(TObject* Sender);
    // A click on the orientation radio checked already.
    void rdoOrientationChosenAgain(TObject* Sender);
    void cbPrinterChange(TObject* Sender);
    void btnPrinterSetupClick(TObject* Sender);
    void sbPageLeftClick(TObject* Sender);
    void sbPageRightClick(TObject* Sender);
    void ShapeMouseDown(Integer Tag);
    void ShapeMouseEnter(Integer Tag);
    void ShapeMouseLeave(Integer Tag);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);

private:
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The printer list, the chosen printer and its orientation; with none
    // offered, no printer and the orientation and copies that print once one is.
    void ShowPrinter();
    // With none offered, the user's orientation waits for the printer
    // offered again; the preview shows its page so turned.
    void AwaitOrientation(bool Landscape);
    // After a step at the printer failed: the controls show what the printer
    // has (its orientation where its settings can still be read).
    void ShowPrinterAsItIs();
    // After a step at the printer or a print failed: the list as the system has it now,
    // without the printers found unreachable; when the chosen one is gone the
    // default printer, with the dialog's copies, and its page.
    void ShowListedPrinters();
    // With none offered, the user asks for a printer again: every printer the
    // system lists is offered anew, as at the print command. False, the user
    // told why under Headline, when the system lists none.
    bool OfferPrintersAgain(PrintText Headline);
    // The printer in use prints the copies the dialog shows: carried over
    // after a road that handed it settings of its own (the system's set-up,
    // a printer standing in), they choose no printer.
    void KeepCopiesShown();
    // Runs Work, a step that talks to the printer. A failure goes no further
    // than the dialog: PutBack undoes what Work did, the controls show the
    // printers listed now and what the chosen one has, and the user is told
    // why under Headline (what did not happen). False when it failed.
    bool PrinterStep(PrintText Headline, const std::function<void()>& Work,
                     const std::function<void()>& PutBack = nullptr);
    // The preview's page for the printer's measures.
    void PlacePreview(const PrintLayout::TPrinterMetrics& Metrics);
    // Sends one page's piece to the printer in strips.
    void PrintPiece(const PrintLayout::TPlan& P, const PrintLayout::TPiece& Piece);
    void EndPrinting();

    TMainWindowServices* FServices;
    std::unique_ptr<TBitmap32> FBitmap;
    bool FLoaded = false, FPending = false;
    bool FPrinting = false, FStopRequested = false;
};

// What the user reads when the printer failed: Headline (what did not
// happen), then the printer's fault in the user's words (with the printer's
// name, and the system's own reason where it gave one); any other failure as
// FailureCause words it.
String PrinterFailureText(PrintText Headline, const std::exception& E);
// ... of a print that failed.
String PrintFailureText(const std::exception& E);
