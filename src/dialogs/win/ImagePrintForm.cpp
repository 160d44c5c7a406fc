#include "dialogs/win/ImagePrintForm.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Component/Raster32/Ras32_Resamplers.h"
#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/HyStdCtrls.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "foundation/ConfigSettings.h"
#include "foundation/FailureCause.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/Printers.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

using namespace PrintLayout;

namespace {

TCell& Cell(Integer Index) { return *Settings::PrintRow()->GetItem(Index); }
String Colon(PrintText Text) { return GetLangText(Text, true); }

constexpr TColor Aqua = 0xFFFF00, Yellow = 0x00FFFF, White = 0xFFFFFF;
// A strip sent to the printer holds at most this many picture pixels, so a
// huge picture never needs a second copy of itself in memory.
constexpr Integer StripPixels = 4 << 20;

bool HasPrinter()
{
    try {
        return Printer->Printers()->Count() > 0 && Printer->PrinterIndex() >= 0;
    } catch (const Exception&) {
        return false;
    }
}

// With none offered (every one refused a job), a setting the user makes in
// the dialog (Set) waits in the printer object for the printer offered again.
void KeepForPrinterOffered(const std::function<void()>& Set)
{
    try {
        Set();
    } catch (const std::exception&) {
        // None is installed at all: Print says so.
    }
}

TPrinterMetrics DeviceMetrics()
{
    TPrinterMetrics M;
    const auto Measure = [&M](HDC DC) {
        M.DpiX = GetDeviceCaps(DC, LOGPIXELSX);
        M.DpiY = GetDeviceCaps(DC, LOGPIXELSY);
        M.PhysWidth = GetDeviceCaps(DC, PHYSICALWIDTH);
        M.PhysHeight = GetDeviceCaps(DC, PHYSICALHEIGHT);
        M.OffsetX = GetDeviceCaps(DC, PHYSICALOFFSETX);
        M.OffsetY = GetDeviceCaps(DC, PHYSICALOFFSETY);
    };
    if (HasPrinter()) {
        Measure(Printer->Handle());
        return M;
    }
    // None offered: the page that prints once one is.
    try {
        Printer->MeasurePending(Measure);
    } catch (const std::exception&) {
        // None is installed, or that printer cannot be read: a letter page.
        M = TPrinterMetrics();
    }
    return M;
}

TsfSkinPanel* Group(TForm* Owner, Integer X, Integer Y, Integer W, Integer H)
{
    auto* G = Placed(new TsfSkinPanel(Owner), Owner, X, Y, W, H);
    G->SetSkinDataName(u"groupbox");
    G->SetCaptionMode(true);
    return G;
}

TsfSkinCheckRadioBox* Radio(TForm* Owner, TWinControl* Parent, Integer X, Integer Y, Integer W, Integer Group,
                            Integer Tag)
{
    auto* R = Placed(new TsfSkinCheckRadioBox(Owner), Parent, X, Y, W, 20);
    MakeRadio(R, Group);
    R->SetTag(Tag);
    return R;
}

TsfSkinSpinEdit* CmEdit(TForm* Owner, TWinControl* Parent, Integer X, Integer Y, double Min)
{
    auto* E = Placed(new TsfSkinSpinEdit(Owner), Parent, X, Y, 70, 22);
    E->SetUseSkinSize(false);
    E->SetValueType(vtFloat);
    E->SetDecimal(2);
    E->SetIncrement(0.01);
    E->SetMinValue(Min);
    E->SetMaxValue(MaxCm);
    return E;
}

// Channel C of a pixel over white paper: the clipboard and the printer
// know no alpha. Rounded to nearest.
uint8_t OverWhite(TColor32 C, Integer Shift)
{
    const Integer A = C >> 24, V = (C >> Shift) & 0xFF;
    return static_cast<uint8_t>((V * A + 255 * (255 - A) + 127) / 255);
}

}  // namespace

void TPositionSquare::CMMouseEnter(TMessage& Message)
{
    TShape::CMMouseEnter(Message);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TPositionSquare::CMMouseLeave(TMessage& Message)
{
    TShape::CMMouseLeave(Message);
    if (OnMouseLeave) OnMouseLeave(this);
}

TfrmImagePrint::TfrmImagePrint(TComponent* AOwner, TsfSkinData* SkinData, TMainWindowServices* Services,
                               std::unique_ptr<TBitmap32> Picture)
    : TForm(AOwner), MeasurePrinter(DeviceMetrics), DocumentTitle(EditionTitle), InfoMessage(DefaultInfoMessage()),
      FServices(Services), FBitmap(std::move(Picture))
{
    if (!FBitmap) FBitmap = std::make_unique<TBitmap32>();
    if (DocumentTitle.empty()) DocumentTitle = Application->Title();
    SetName(u"frmImagePrint");
    SetBorderStyle(bsDialog);
    SetBorderIcons({});
    SetPosition(poScreenCenter);
    SetClientWidth(701);
    SetClientHeight(489);
    sfSkinForm1 = new TsfSkinForm(this);
    // No border icons: the frame shows only its dialog close button.
    sfSkinForm1->SetBorderIcons(0);
    sfSkinForm1->SetSkinData(SkinData);

    gbPrinter = Group(this, 8, 8, 400, 58);
    cbPrinter = Placed(new TsfSkinComboBox(this), gbPrinter, 12, 24, 270, 22);
    btnPrinterSetup = Placed(new TsfSkinButton(this), gbPrinter, 290, 22, 98, 25);

    gbImageSize = Group(this, 8, 72, 400, 150);
    rdoSizeOriginal = Radio(this, gbImageSize, 12, 22, 180, 1, PrintLayout::smActual);
    rdoSizeAuto = Radio(this, gbImageSize, 12, 46, 180, 1, PrintLayout::smAuto);
    rdoSizeFitToPage = Radio(this, gbImageSize, 32, 70, 116, 2, fmPage);
    rdoSizeFitToWidth = Radio(this, gbImageSize, 150, 70, 116, 2, fmWidth);
    rdoSizeFitToHeight = Radio(this, gbImageSize, 268, 70, 116, 2, fmHeight);
    rdoSizeCustom = Radio(this, gbImageSize, 12, 94, 180, 1, PrintLayout::smCustom);
    lblCustomWidth = PlacedLabel(this, gbImageSize, 32, 123, String());
    seCustomWidth = CmEdit(this, gbImageSize, 80, 120, MinCustomCm);
    lblCustomHeight = PlacedLabel(this, gbImageSize, 150, 123, String());
    seCustomHeight = CmEdit(this, gbImageSize, 194, 120, MinCustomCm);
    chkPreserveRatio = Placed(new TsfSkinCheckRadioBox(this), gbImageSize, 272, 121, 124, 20);
    chkPreserveRatio->SetChecked(true);

    gbOrientation = Group(this, 8, 228, 196, 92);
    rdoPortrait = Radio(this, gbOrientation, 12, 28, 170, 3, 0);
    rdoLandscape = Radio(this, gbOrientation, 12, 58, 170, 3, 1);

    gbImagePosition = Group(this, 212, 228, 196, 92);
    for (Integer I = 0; I < 9; ++I) {
        auto* S = Placed(new TPositionSquare(this), gbImagePosition, 66 + (I % 3) * 22, 24 + (I / 3) * 22, 20, 20);
        S->SetName(u"Shape" + IntToStr(I + 1));
        S->SetTag(I);
        S->Brush()->SetColor(White);
        S->OnMouseDown = [this, I](TObject*, TMouseButton, TShiftState, Integer, Integer) { ShapeMouseDown(I); };
        S->OnMouseEnter = [this, I](TObject*) { ShapeMouseEnter(I); };
        S->OnMouseLeave = [this, I](TObject*) { ShapeMouseLeave(I); };
        Shapes[I] = S;
    }

    gbPageMargin = Group(this, 8, 326, 400, 86);
    lblMarginTop = PlacedLabel(this, gbPageMargin, 12, 27, String());
    seMarginTop = CmEdit(this, gbPageMargin, 100, 24, 0);
    lblMarginBottom = PlacedLabel(this, gbPageMargin, 204, 27, String());
    seMarginBottom = CmEdit(this, gbPageMargin, 292, 24, 0);
    lblMarginLeft = PlacedLabel(this, gbPageMargin, 12, 55, String());
    seMarginLeft = CmEdit(this, gbPageMargin, 100, 52, 0);
    lblMarginRight = PlacedLabel(this, gbPageMargin, 204, 55, String());
    seMarginRight = CmEdit(this, gbPageMargin, 292, 52, 0);

    gbCopies = Group(this, 8, 418, 196, 62);
    lblCopies = PlacedLabel(this, gbCopies, 12, 31, String());
    seCopies = Placed(new TsfSkinSpinEdit(this), gbCopies, 100, 28, 70, 22);
    seCopies->SetUseSkinSize(false);
    seCopies->SetValueType(vtInteger);
    seCopies->SetMinValue(1);
    seCopies->SetMaxValue(999);
    seCopies->SimpleSetValue(1);

    // The shadow first, so the page covers all of it but its offset strip.
    Panel1 = new TPanel(this);
    Panel1->SetParent(this);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetCaption(String());
    Panel1->SetColor(0x808080);
    Image = new TImage32(this);
    Image->SetName(u"Image");
    Image->SetParent(this);
    Image->SetBitmapAlign(baTopLeft);
    Image->BringToFront();

    lblPage = PlacedLabel(this, this, 420, 404, String());
    lblPageInfo = PlacedLabel(this, this, 470, 404, String());
    sbPageLeft = Placed(new THySpeedButton(this), this, 620, 400, 28, 22);
    sbPageLeft->SetCaption(u"<");
    sbPageRight = Placed(new THySpeedButton(this), this, 652, 400, 28, 22);
    sbPageRight->SetCaption(u">");
    lblMsg = PlacedLabel(this, this, 212, 430, String());
    lblMsg->SetVisible(false);
    btnOk = Placed(new TsfSkinButton(this), this, 520, 456, 78, 25);
    btnOk->SetDefault(true);
    btnCancel = Placed(new TsfSkinButton(this), this, 606, 456, 78, 25);

    for (TsfSkinPanel* G : {gbPrinter, gbImageSize, gbOrientation, gbImagePosition, gbPageMargin, gbCopies}) {
        G->SetCaption(String());
        if (Services) G->SetColor(Services->PanelBackColor());
    }
    SetMissingSkinData(this, SkinData);
    LocalizeForm();
    ApplyChineseDialogFont(*this, *sfSkinForm1);
    PlaceCustomSizeRow();
    seCopies->SetLeft(std::max<Integer>(seCopies->Left(), lblCopies->Left() + lblCopies->Width() + 6));

    rdoSizeOriginal->OnClick = [this](TObject* S) { rdoSizeClick(S); };
    rdoSizeAuto->OnClick = [this](TObject* S) { rdoSizeClick(S); };
    rdoSizeCustom->OnClick = [this](TObject* S) { rdoSizeClick(S); };
    rdoSizeFitToPage->OnClick = [this](TObject* S) { rdoFitClick(S); };
    rdoSizeFitToWidth->OnClick = [this](TObject* S) { rdoFitClick(S); };
    rdoSizeFitToHeight->OnClick = [this](TObject* S) { rdoFitClick(S); };
    seCustomWidth->OnChange = [this](TObject* S) { seCustomWidthChange(S); };
    seCustomHeight->OnChange = [this](TObject* S) { seCustomHeightChange(S); };
    for (TsfSkinSpinEdit* E : {seMarginTop, seMarginBottom, seMarginLeft, seMarginRight})
        E->OnChange = [this](TObject* S) { seMarginChange(S); };
    seCopies->OnChange = [this](TObject* S) { seCopiesChange(S); };
    rdoPortrait->OnClick = [this](TObject* S) { rdoOrientationClick(S); };
    rdoLandscape->OnClick = [this](TObject* S) { rdoOrientationClick(S); };
    rdoPortrait->OnChosenAgain = [this](TObject* S) { rdoOrientationChosenAgain(S); };
    rdoLandscape->OnChosenAgain = [this](TObject* S) { rdoOrientationChosenAgain(S); };
    cbPrinter->OnChange = [this](TObject* S) { cbPrinterChange(S); };
    btnPrinterSetup->OnClick = [this](TObject* S) { btnPrinterSetupClick(S); };
    sbPageLeft->OnClick = [this](TObject* S) { sbPageLeftClick(S); };
    sbPageRight->OnClick = [this](TObject* S) { sbPageRightClick(S); };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };

    // The printer, then the stored settings, then the picture. A printer
    // that fails leaves the dialog open on a letter page, the user told why.
    String PrinterFailure;
    const auto Opening = [&](const std::function<void()>& Work) {
        if (!PrinterFailure.empty()) return;
        try {
            Work();
        } catch (const std::exception& E) {
            PrinterFailure = PrinterFailureText(PrintText::PrinterNotShown, E);
        }
    };
    Opening([this] {
        ShowPrinter();
        if (HasPrinter()) seCopies->SimpleSetValue(Printer->Copies());
    });
    const TMarginsCm Defaults = DefaultMargins();
    seMarginTop->SimpleSetValue(ParseCm(Cell(PrintCell::MarginTop).Text(), Defaults.Top));
    seMarginBottom->SimpleSetValue(ParseCm(Cell(PrintCell::MarginBottom).Text(), Defaults.Bottom));
    seMarginLeft->SimpleSetValue(ParseCm(Cell(PrintCell::MarginLeft).Text(), Defaults.Left));
    seMarginRight->SimpleSetValue(ParseCm(Cell(PrintCell::MarginRight).Text(), Defaults.Right));
    const Integer Size = Cell(PrintCell::SizeMode).Value(), Fit = Cell(PrintCell::FitMode).Value();
    (Size == PrintLayout::smActual ? rdoSizeOriginal : Size == PrintLayout::smCustom ? rdoSizeCustom : rdoSizeAuto)->SetChecked(true);
    (Fit == fmWidth ? rdoSizeFitToWidth : Fit == fmHeight ? rdoSizeFitToHeight : rdoSizeFitToPage)->SetChecked(true);
    if (Cell(PrintCell::Position).Value() < 0 || Cell(PrintCell::Position).Value() > 8)
        Cell(PrintCell::Position).SetValue(0);
    UpdateSizeControls();
    MarkAnchorShape();

    FBitmap->SetResampler(new TLinearResampler());
    FBitmap->SetDrawMode(dmBlend);
    FBitmap->SetCombineMode(cmMerge);
    FImageWidth = FBitmap->Width();
    FImageHeight = FBitmap->Height();
    const Integer ScreenDpi = Screen->PixelsPerInch();
    seCustomWidth->SimpleSetValue(PixelsToCm(FImageWidth, ScreenDpi));
    seCustomHeight->SimpleSetValue(PixelsToCm(FImageHeight, ScreenDpi));
    // The picture's own shape, not that of the rounded centimetres.
    FOriginalRatio = FImageHeight > 0 ? static_cast<double>(FImageWidth) / FImageHeight : 1.0;

    PlacePreview(TPrinterMetrics());
    Opening([this] { ReadPrinterMetrics(); });
    ShowFirstPage();
    FLoaded = true;
    ActiveFormWindow = Handle();
    if (!PrinterFailure.empty() && InfoMessage) InfoMessage(PrinterFailure);
}

TfrmImagePrint::~TfrmImagePrint() = default;

void TfrmImagePrint::LocalizeForm()
{
    SetCaption(GetLangText(PrintText::PrintCaption));
    gbPrinter->SetCaption(GetLangText(PrintText::Printer));
    btnPrinterSetup->SetCaption(GetLangText(PrintText::PrinterSetup));
    gbImageSize->SetCaption(GetLangText(PrintText::PrintedSize));
    rdoSizeOriginal->SetCaption(GetLangText(PrintText::ActualSize));
    rdoSizeAuto->SetCaption(GetLangText(PrintText::Automatic));
    rdoSizeFitToPage->SetCaption(GetLangText(PrintText::FitPage));
    rdoSizeFitToWidth->SetCaption(GetLangText(PrintText::FitWidth));
    rdoSizeFitToHeight->SetCaption(GetLangText(PrintText::FitHeight));
    rdoSizeCustom->SetCaption(GetLangText(PrintText::CustomCm));
    lblCustomWidth->SetCaption(Colon(PrintText::Width));
    lblCustomHeight->SetCaption(Colon(PrintText::Height));
    chkPreserveRatio->SetCaption(GetLangText(PrintText::KeepProportions));
    gbOrientation->SetCaption(GetLangText(PrintText::Orientation));
    rdoPortrait->SetCaption(GetLangText(PrintText::Portrait));
    rdoLandscape->SetCaption(GetLangText(PrintText::Landscape));
    gbImagePosition->SetCaption(GetLangText(PrintText::PlacePage));
    gbPageMargin->SetCaption(GetLangText(PrintText::PageMarginsCm));
    lblMarginTop->SetCaption(Colon(PrintText::Top));
    lblMarginBottom->SetCaption(Colon(PrintText::Bottom));
    lblMarginLeft->SetCaption(Colon(PrintText::Left));
    lblMarginRight->SetCaption(Colon(PrintText::Right));
    gbCopies->SetCaption(GetLangText(PrintText::Copies));
    lblCopies->SetCaption(Colon(PrintText::NumberCopies));
    lblPage->SetCaption(Colon(PrintText::Page));
    btnOk->SetCaption(GetLangText(PrintText::PrintButton));
    btnOk->SetHint(btnOk->Caption());
    btnCancel->SetCaption(GetLangText(PrintText::Cancel));
    // Escape closes the dialog; while a page prints this button is hidden and
    // the print button, captioned Cancel, stops the job instead.
    btnCancel->SetCancel(true);
}

void TfrmImagePrint::PlaceCustomSizeRow()
{
    // The row follows its texts, whose widths the language and font decide:
    // each label, a gap, its edit, a wider gap; the ratio box takes the rest.
    constexpr Integer LabelGap = 4, Gap = 10, EditWidth = 62;
    Integer X = lblCustomWidth->Left() + lblCustomWidth->Width() + LabelGap;
    seCustomWidth->SetBounds(X, seCustomWidth->Top(), EditWidth, seCustomWidth->Height());
    X += EditWidth + Gap;
    lblCustomHeight->SetLeft(X);
    X += lblCustomHeight->Width() + LabelGap;
    seCustomHeight->SetBounds(X, seCustomHeight->Top(), EditWidth, seCustomHeight->Height());
    X += EditWidth + Gap;
    chkPreserveRatio->SetBounds(X, chkPreserveRatio->Top(), gbImageSize->Width() - X - 4, chkPreserveRatio->Height());
}

void TfrmImagePrint::FormClose(TObject*, TCloseAction&)
{
    ActiveFormWindow = nullptr;
    // A margin typed beyond its limits (or no number) was never taken: the
    // one stored stays, rather than the typed one held to the limits.
    const std::pair<TsfSkinSpinEdit*, Integer> Margins[] = {{seMarginTop, PrintCell::MarginTop},
                                                            {seMarginBottom, PrintCell::MarginBottom},
                                                            {seMarginLeft, PrintCell::MarginLeft},
                                                            {seMarginRight, PrintCell::MarginRight}};
    for (const auto& [Edit, At] : Margins)
        if (Edit->ValueInRange()) Cell(At).SetText(FormatCm(Edit->Value()));
}

void TfrmImagePrint::ShowPrinter()
{
    const bool Was = FPending;
    FPending = true;
    auto Restore = ScopeExit([this, Was] { FPending = Was; });
    cbPrinter->Items()->Clear();
    if (!HasPrinter()) {
        // None is offered (every one refused a job): none is named, and the
        // radio and the copies show what prints once one is: the settings of
        // the printer then in use with what the user set meanwhile, not the
        // last stand-in's own.
        cbPrinter->SetItemIndex(-1);
        cbPrinter->SetText(String());
        try {
            (Printer->PendingOrientation() == poLandscape ? rdoLandscape : rdoPortrait)->SetChecked(true);
            // Copies typed beyond their limits stay for Print to refuse.
            if (seCopies->ValueInRange()) seCopies->SimpleSetValue(Printer->PendingCopies());
        } catch (const std::exception&) {
            // None is installed, or that printer cannot be read: the controls
            // keep what they show.
        }
        return;
    }
    cbPrinter->Items()->Assign(Printer->Printers());
    cbPrinter->SetItemIndex(Printer->PrinterIndex());
    (Printer->Orientation() == poLandscape ? rdoLandscape : rdoPortrait)->SetChecked(true);
}

void TfrmImagePrint::ShowPrinterAsItIs()
{
    try {
        ShowPrinter();
    } catch (const std::exception&) {
        // Its settings cannot be read: the radio keeps what it showed.
    }
}

void TfrmImagePrint::ShowListedPrinters()
{
    try {
        Printer->Refresh();
        // The printer printed on now (one standing in, when the chosen one
        // went) prints the copies the dialog shows, on the page it measures.
        KeepCopiesShown();
        ShowPrinter();
        ReadPrinterMetrics();
    } catch (const std::exception&) {
        // The printer chosen now cannot be read either: the controls show
        // what they can (the printing that follows says why).
        ShowPrinterAsItIs();
    }
    ShowFirstPage();
}

bool TfrmImagePrint::OfferPrintersAgain(PrintText Headline)
{
    // The printer offered now has the settings the user gave it, and what the
    // user set here while none was offered (the printer object kept it): not
    // the radio as it stands, which may show a stand-in's own orientation.
    try {
        Printer->Relist();
    } catch (const std::exception&) {
        // The list stays empty: said below.
    }
    ShowListedPrinters();
    if (HasPrinter()) return true;
    if (InfoMessage)
        InfoMessage(PrinterFailureText(Headline, EPrinter(u"No printer is installed", TPrinterFault::NoPrinter)));
    return false;
}

void TfrmImagePrint::KeepCopiesShown()
{
    if (!HasPrinter() || !seCopies->ValueInRange()) return;
    const Integer Copies = static_cast<Integer>(Round(seCopies->Value()));
    if (Printer->Copies() != Copies) Printer->SetCopies(Copies, TSettingBy::Program);
}

bool TfrmImagePrint::PrinterStep(PrintText Headline, const std::function<void()>& Work,
                                 const std::function<void()>& PutBack)
{
    try {
        Work();
        return true;
    } catch (const std::exception& E) {
        const String Text = PrinterFailureText(Headline, E);
        // Put right before the message box lets other input in.
        if (PutBack) {
            try {
                PutBack();
            } catch (const std::exception&) {
                // The printer cannot take it back either: the controls show what it has.
            }
        }
        // A printer the system no longer lists is offered no more.
        ShowListedPrinters();
        if (InfoMessage) InfoMessage(Text);
        return false;
    }
}

TPlan TfrmImagePrint::Plan() const
{
    TPrintSettings S;
    S.Position = Cell(PrintCell::Position).Value();
    S.SizeMode = rdoSizeOriginal->Checked() ? PrintLayout::smActual : rdoSizeCustom->Checked() ? PrintLayout::smCustom : PrintLayout::smAuto;
    S.FitMode = rdoSizeFitToWidth->Checked() ? fmWidth : rdoSizeFitToHeight->Checked() ? fmHeight : fmPage;
    S.Margins.Top = seMarginTop->Value();
    S.Margins.Bottom = seMarginBottom->Value();
    S.Margins.Left = seMarginLeft->Value();
    S.Margins.Right = seMarginRight->Value();
    S.CustomWidthCm = seCustomWidth->Value();
    S.CustomHeightCm = seCustomHeight->Value();
    S.ScreenDpi = Screen->PixelsPerInch();
    return MakePlan(S, FMetrics, FImageWidth, FImageHeight);
}

void TfrmImagePrint::ReadPrinterMetrics()
{
    PlacePreview(MeasurePrinter ? MeasurePrinter() : TPrinterMetrics());
}

void TfrmImagePrint::PlacePreview(const TPrinterMetrics& Metrics)
{
    FMetrics = Sanitized(Metrics);
    const TRect R = PreviewRect(FMetrics);
    Image->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    Panel1->SetBounds(R.Left + 5, R.Top + 5, R.Width(), R.Height());
    Image->Bitmap()->SetSize(R.Width(), R.Height());
}

void TfrmImagePrint::CalcPlacement()
{
    const TPlan P = Plan();
    FPageCount = P.PageCount();
    FPageIndex = std::min(std::max(FPageIndex, 0), FPageCount - 1);
    if (P.Position != Cell(PrintCell::Position).Value()) {
        // Several pages hang from the top row.
        Cell(PrintCell::Position).SetValue(P.Position);
        MarkAnchorShape();
    }
    for (Integer I = 3; I < 9; ++I) Shapes[I]->SetVisible(P.AllPositions());
}

void TfrmImagePrint::DrawPreview()
{
    CalcPlacement();
    const TPlan P = Plan();
    const TPreview V = PreviewOf(P);
    TBitmap32* B = Image->Bitmap();
    B->SetSize(V.Width, V.Height);
    B->Clear(0xFFFFFFFF);
    B->SetStipple({0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    B->SetStippleStep(1);
    B->HorzLineTSP(0, V.MarginTop, V.Width);
    B->HorzLineTSP(0, V.Height - V.MarginBottom, V.Width);
    B->VertLineTSP(V.MarginLeft, 0, V.Height);
    B->VertLineTSP(V.Width - V.MarginRight, 0, V.Height);
    if (!FBitmap->Empty()) {
        const TPiece Piece = PageAt(P, FPageIndex, FImageWidth, FImageHeight);
        B->Draw(PreviewDest(P, Piece), Piece.Source, FBitmap.get());
    }
    B->Changed();
    Image->Invalidate();
    lblPageInfo->SetCaption(PageInfo(FPageIndex, FPageCount));
    sbPageLeft->SetEnabled(FPageIndex > 0);
    sbPageRight->SetEnabled(FPageIndex < FPageCount - 1);
}

void TfrmImagePrint::ShowFirstPage()
{
    FPageIndex = 0;
    DrawPreview();
}

void TfrmImagePrint::MarkAnchorShape()
{
    const Integer Position = Cell(PrintCell::Position).Value();
    for (Integer I = 0; I < 9; ++I) Shapes[I]->Brush()->SetColor(I == Position ? Aqua : White);
}

void TfrmImagePrint::UpdateSizeControls()
{
    const bool Auto = rdoSizeAuto->Checked(), Custom = rdoSizeCustom->Checked();
    for (TControl* C : std::initializer_list<TControl*>{rdoSizeFitToPage, rdoSizeFitToWidth, rdoSizeFitToHeight})
        C->SetEnabled(Auto);
    for (TControl* C : std::initializer_list<TControl*>{seCustomWidth, seCustomHeight, chkPreserveRatio})
        C->SetEnabled(Custom);
    for (TLabel* L : {lblCustomWidth, lblCustomHeight}) L->Font()->SetColor(Custom ? 0x000000 : 0x808080);
}

void TfrmImagePrint::rdoSizeClick(TObject* Sender)
{
    auto* R = static_cast<TsfSkinCheckRadioBox*>(Sender);
    if (!R->Checked()) return;
    UpdateSizeControls();
    Cell(PrintCell::SizeMode).SetValue(static_cast<Integer>(R->Tag()));
    if (FLoaded) ShowFirstPage();
}

void TfrmImagePrint::rdoFitClick(TObject* Sender)
{
    auto* R = static_cast<TsfSkinCheckRadioBox*>(Sender);
    if (!R->Checked()) return;
    Cell(PrintCell::FitMode).SetValue(static_cast<Integer>(R->Tag()));
    if (FLoaded) ShowFirstPage();
}

void TfrmImagePrint::seCustomWidthChange(TObject*)
{
    if (!FLoaded || FPending || !seCustomWidth->ValueInRange()) return;
    if (chkPreserveRatio->Checked()) {
        FPending = true;
        ShowFollowingSize(seCustomHeight, HeightForWidth(seCustomWidth->Value(), FOriginalRatio));
        FPending = false;
    }
    if (seCustomHeight->ValueInRange()) ShowFirstPage();
}

void TfrmImagePrint::seCustomHeightChange(TObject*)
{
    if (!FLoaded || FPending || !seCustomHeight->ValueInRange()) return;
    if (chkPreserveRatio->Checked()) {
        FPending = true;
        ShowFollowingSize(seCustomWidth, WidthForHeight(seCustomHeight->Value(), FOriginalRatio));
        FPending = false;
    }
    if (seCustomWidth->ValueInRange()) ShowFirstPage();
}

void TfrmImagePrint::seMarginChange(TObject* Sender)
{
    if (FLoaded && static_cast<TsfSkinSpinEdit*>(Sender)->ValueInRange()) DrawPreview();
}

void TfrmImagePrint::seCopiesChange(TObject*)
{
    if (!FLoaded || !seCopies->ValueInRange()) return;
    const Integer Copies = static_cast<Integer>(Round(seCopies->Value()));
    if (!HasPrinter()) {
        KeepForPrinterOffered([Copies] { Printer->SetCopies(Copies); });
        return;
    }
    PrinterStep(PrintText::CopiesNotSet, [Copies] { Printer->SetCopies(Copies); });
}

void TfrmImagePrint::rdoOrientationClick(TObject* Sender)
{
    if (!FLoaded || FPending || !static_cast<TsfSkinCheckRadioBox*>(Sender)->Checked()) return;
    const TPrinterOrientation Wanted = rdoPortrait->Checked() ? poPortrait : poLandscape;
    if (!HasPrinter()) {
        AwaitOrientation(Wanted == poLandscape);
        return;
    }
    const TPrinterOrientation Had = Wanted == poPortrait ? poLandscape : poPortrait;
    const TPrinterChoice::TState Was = Printer->Choice();
    const auto Change = [Wanted, this] {
        Printer->SetOrientation(Wanted);
        ReadPrinterMetrics();
    };
    // The radio and the printer keep the orientation they had, the preview its
    // page; the printer is chosen as it was.
    const auto PutBack = [Had, &Was, this] {
        {
            FPending = true;
            auto Restore = ScopeExit([this] { FPending = false; });
            (Had == poLandscape ? rdoLandscape : rdoPortrait)->SetChecked(true);
        }
        Printer->SetChoice(Was);
    };
    if (PrinterStep(PrintText::OrientationNotChanged, Change, PutBack)) ShowFirstPage();
}

void TfrmImagePrint::rdoOrientationChosenAgain(TObject* Sender)
{
    // With a printer offered the radio shows its orientation already; with
    // none, the orientation shown becomes the user's choice, whatever printer
    // is offered again.
    if (!FLoaded || FPending || HasPrinter()) return;
    AwaitOrientation(Sender == rdoLandscape);
}

void TfrmImagePrint::AwaitOrientation(bool Landscape)
{
    const TPrinterOrientation Wanted = Landscape ? poLandscape : poPortrait;
    KeepForPrinterOffered([Wanted] { Printer->SetOrientation(Wanted); });
    // The page that prints, turned.
    ReadPrinterMetrics();
    ShowFirstPage();
}

void TfrmImagePrint::cbPrinterChange(TObject*)
{
    if (!FLoaded || FPending || cbPrinter->ItemIndex() < 0) return;
    // What to go back to should the printer chosen fail: the printer as it
    // was chosen (the default one for now stays that), with the settings the
    // user gave it.
    const TPrinterChoice::TState Was = Printer->Choice();
    const auto Choose = [this] {
        FPending = true;
        auto Restore = ScopeExit([this] { FPending = false; });
        Printer->SetPrinterIndex(cbPrinter->ItemIndex());
        // The copies the dialog shows go with it.
        if (seCopies->ValueInRange())
            Printer->SetCopies(static_cast<Integer>(Round(seCopies->Value())), TSettingBy::Program);
        (Printer->Orientation() == poLandscape ? rdoLandscape : rdoPortrait)->SetChecked(true);
        ReadPrinterMetrics();
    };
    const auto PutBack = [&Was] { Printer->SetChoice(Was); };
    if (PrinterStep(PrintText::PrinterNotChosen, Choose, PutBack)) ShowFirstPage();
}

void TfrmImagePrint::btnPrinterSetupClick(TObject*)
{
    // With none offered (every one refused a job), the user may come for one
    // that takes jobs again.
    if (!HasPrinter() && !OfferPrintersAgain(PrintText::PrinterNotSetUp)) return;
    bool Chosen = false;
    const auto SetUp = [this, &Chosen] {
        TPrinterSetupDialog Setup(this);
        Chosen = Setup.Execute();
        if (!Chosen) return;
        // The set-up has no copies: a printer picked there starts from its
        // own settings, and prints the number the dialog shows.
        KeepCopiesShown();
        ShowPrinter();
        ReadPrinterMetrics();
    };
    if (PrinterStep(PrintText::PrinterNotSetUp, SetUp) && Chosen) ShowFirstPage();
}

void TfrmImagePrint::sbPageLeftClick(TObject*)
{
    if (FPageIndex <= 0) return;
    --FPageIndex;
    DrawPreview();
}

void TfrmImagePrint::sbPageRightClick(TObject*)
{
    if (FPageIndex >= FPageCount - 1) return;
    ++FPageIndex;
    DrawPreview();
}

void TfrmImagePrint::ShapeMouseDown(Integer Tag)
{
    if (!Shapes[Tag]->Visible()) return;
    Cell(PrintCell::Position).SetValue(Tag);
    MarkAnchorShape();
    DrawPreview();
}

void TfrmImagePrint::ShapeMouseEnter(Integer Tag)
{
    if (Shapes[Tag]->Brush()->Color() == White) Shapes[Tag]->Brush()->SetColor(Yellow);
}

void TfrmImagePrint::ShapeMouseLeave(Integer Tag)
{
    if (Shapes[Tag]->Brush()->Color() == Yellow) Shapes[Tag]->Brush()->SetColor(White);
}

void TfrmImagePrint::btnOkClick(TObject*)
{
    if (FPrinting) {
        // The relabelled button: stop after the page being sent.
        FStopRequested = true;
        if (Printer->Printing()) Printer->Abort();
        EndPrinting();
        return;
    }
    PrintImage();
}

void TfrmImagePrint::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void TfrmImagePrint::EndPrinting()
{
    Screen->SetCursor(crDefault);
    lblMsg->SetVisible(false);
    btnCancel->SetVisible(true);
    btnOk->SetCaption(btnOk->Hint());
}

bool TfrmImagePrint::PrintImage()
{
    if (FPrinting) return false;
    if (RefuseOutOfRange({seCopies, seMarginTop, seMarginBottom, seMarginLeft, seMarginRight}, InfoMessage) ||
        (rdoSizeCustom->Checked() && RefuseOutOfRange({seCustomWidth, seCustomHeight}, InfoMessage)))
        return false;
    // Every printer offered refused a job here: a printer still refusing
    // says so again.
    if (!HasPrinter() && !OfferPrintersAgain(PrintText::PictureNotPrinted)) return false;
    Screen->SetCursor(crHourGlass);
    btnCancel->SetVisible(false);
    btnOk->SetCaption(btnCancel->Caption());
    lblMsg->SetCaption(GetLangText(PrintText::PreparingPrint));
    lblMsg->SetVisible(true);
    FPrinting = true;
    FStopRequested = false;
    auto Done = ScopeExit([this] {
        FPrinting = false;
        EndPrinting();
    });
    Application->ProcessMessages();
    if (FStopRequested) return false;
    CalcPlacement();
    const TPlan P = Plan();
    const Integer Count = P.PageCount();
    try {
        // What the dialog shows is what prints, whichever road set the printer.
        KeepCopiesShown();
        Printer->SetTitle(DocumentTitle);
        Printer->BeginDoc();
        for (Integer I = 0; I < Count; ++I) {
            lblMsg->SetCaption(GetLangText(PrintText::PrintingPage) + u"     " + IntToStr(I + 1) + u" / " +
                               IntToStr(Count));
            lblMsg->Update();
            // Under Wine what a window painted reaches the screen when its
            // messages are read: else "preparing" stays up while the page goes.
            Application->ProcessMessages();
            if (FStopRequested) return false;
            PrintPiece(P, PageAt(P, I, FImageWidth, FImageHeight));
            if (OnPageSent) OnPageSent(I);
            if (I == Count - 1) break;
            if (PagePause > 0) Sleep(static_cast<DWORD>(PagePause));
            Application->ProcessMessages();
            if (FStopRequested || Printer->Aborted() || !Printer->Printing()) return false;
            Printer->NewPage();
        }
        Printer->EndDoc();
        return true;
    } catch (const std::exception& E) {
        // Nothing half-printed reaches the spooler.
        try {
            if (Printer->Printing()) Printer->Abort();
        } catch (const Exception&) {
        }
        const String Text = PrintFailureText(E);
        // A printer gone from the system, or one the spooler could not
        // reach, is offered no more: before the message box lets input in.
        if (dynamic_cast<const EPrinter*>(&E)) ShowListedPrinters();
        if (InfoMessage) InfoMessage(Text);
        return false;
    }
}

String PrintFailureText(const std::exception& E) { return PrinterFailureText(PrintText::PictureNotPrinted, E); }

String PrinterFailureText(PrintText Headline, const std::exception& E)
{
    String Cause, System;
    if (const auto* P = dynamic_cast<const EPrinter*>(&E)) {
        const auto Named = [P](PrintText Text) { return Format(GetLangText(Text), {P->PrinterName()}); };
        switch (P->Fault()) {
            case TPrinterFault::NoPrinter: Cause = GetLangText(MainText::NoPrinterFound); break;
            case TPrinterFault::NotOpened: Cause = Named(PrintText::PrinterNotOpened); break;
            case TPrinterFault::SettingsNotRead: Cause = Named(PrintText::PrinterSettingsNotRead); break;
            case TPrinterFault::NotStarted: Cause = Named(PrintText::PrintNotStarted); break;
            case TPrinterFault::PageNotStarted: Cause = GetLangText(PrintText::PageNotStarted); break;
            case TPrinterFault::PictureNotTaken: Cause = GetLangText(PrintText::PictureNotTaken); break;
            case TPrinterFault::NotPrinted: Cause = GetLangText(PrintText::PrintNotFinished); break;
            case TPrinterFault::Unreachable: Cause = Named(PrintText::PrinterNotReached); break;
            case TPrinterFault::Misused: break;
        }
        System = P->SystemText();
    }
    if (Cause.empty()) Cause = FailureCause(E);
    return GetLangText(Headline) + u"\n" + Cause + (System.empty() ? String() : u"\n" + System);
}

void TfrmImagePrint::PrintPiece(const TPlan& P, const TPiece& Piece)
{
    if (FBitmap->Empty()) return;
    const TPoint At = DrawOrigin(P, Piece);
    const Integer SourceWidth = std::max(Piece.Source.Width(), 1), SourceHeight = std::max(Piece.Source.Height(), 1);
    const int64_t SourceRows = std::max<int64_t>(1, StripPixels / SourceWidth);
    const Integer MaxRows =
        static_cast<Integer>(std::max<int64_t>(1, SourceRows * Piece.Dest.Height() / SourceHeight));
    std::vector<uint8_t> Bits;
    for (const TPiece& Band : Bands(Piece, MaxRows)) {
        const Integer W = Band.Source.Width(), H = Band.Source.Height();
        const size_t Stride = (static_cast<size_t>(W) * 3 + 3) & ~size_t(3);
        Bits.assign(Stride * H, 0);
        // Bottom-up rows of blue, green, red.
        for (Integer Y = 0; Y < H; ++Y) {
            const TColor32* Row = FBitmap->GetPixelPtr(Band.Source.Left, Band.Source.Top + Y);
            uint8_t* D = Bits.data() + Stride * (H - 1 - Y);
            for (Integer X = 0; X < W; ++X, D += 3) {
                D[0] = OverWhite(Row[X], 0);
                D[1] = OverWhite(Row[X], 8);
                D[2] = OverWhite(Row[X], 16);
            }
        }
        BITMAPINFO Info = {};
        Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info.bmiHeader.biWidth = W;
        Info.bmiHeader.biHeight = H;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 24;
        Info.bmiHeader.biCompression = BI_RGB;
        const int Lines = StretchDIBits(Printer->Handle(), At.X + Band.Dest.Left - Piece.Dest.Left,
                                        At.Y + Band.Dest.Top - Piece.Dest.Top, Band.Dest.Width(),
                                        Band.Dest.Height(), 0, 0, W, H, Bits.data(), &Info, DIB_RGB_COLORS, SRCCOPY);
        if (Lines == 0 || Lines == static_cast<int>(GDI_ERROR))
            throw EPrinter(u"The printer did not take the picture", TPrinterFault::PictureNotTaken);
    }
}
