/*
 * Runs a folder of pictures through one set of options taken from the live document. The
 * constructor restores the stored choices and lists the source folder into FDT; the click handlers
 * keep the list, the settings and the Start button in step. Start copies the names and options,
 * then hands them to a TBatchRun with two callbacks, one for progress and one that asks whether to
 * stop. The run stays on the calling thread and pumps messages between files, so handlers can be
 * entered while it works; FRunning and FStoped are how they and the run communicate.
 */
#include "dialogs/win/BatchProcessForm.h"

#include <algorithm>

#include "dialogs/DialogTexts.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/HyStdCtrls.h"
#include "dialogs/win/OptionDialogs.h"
#include "dialogs/win/Placed.h"
#include "document/ImageDraw.h"
#include "document/ObjectRows.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"

using namespace BatchProcess;

namespace {

// Returns the stored cell itself, not a copy, so the same call serves for reading a choice and for
// writing it. The row is grown first, since one stored earlier may be too short for the cell.
TCell& Setting(Integer Cell) { return *ImageDrawRows::GrowTo(*Settings::PrintRow(), Cell); }
// A template because the texts come from more than one enumeration, BatchText and CommonText.
template <class TText>
String Colon(TText Text)
{
    return GetLangText(Text, true);
}

TsfSkinPanel* Group(TForm* Owner, Integer Y, Integer H, const String& Caption)
{
    return CaptionedGroup(Owner, 8, Y, 480, H, Caption);
}

TsfSkinCheckRadioBox* Box(TComponent* Owner, TWinControl* Parent, Integer X, Integer Y, Integer W, const String& Caption)
{
    auto* B = Placed(new TsfSkinCheckRadioBox(Owner), Parent, X, Y, W, 20);
    B->SetCaption(Caption);
    return B;
}

// Read-only, so a path changes only through the folder chooser, whose handlers also store it.
TsfSkinEdit* PathEdit(TComponent* Owner, TWinControl* Parent, Integer Y)
{
    auto* E = Placed(new TsfSkinEdit(Owner), Parent, 86, Y, 330, 22);
    E->SetReadOnly(true);
    return E;
}

TsfSkinSpeedButton* BrowseButton(TComponent* Owner, TWinControl* Parent, Integer Y)
{
    auto* B = Placed(new TsfSkinSpeedButton(Owner), Parent, 420, Y, 48, 22);
    B->SetCaption(u"...");
    return B;
}

}  // namespace

// The three functions capture nothing, so the returned structure can be copied and kept for as
// long as a caller likes.
TBatchIO PlatformBatchIO()
{
    TBatchIO IO;
    IO.Decode = [](const String& FileName, bool& HasAlpha, String& Cause) -> std::unique_ptr<TCustomBitmap32> {
        // LoadImageToBitmap32 requires this argument, but the depth is not used afterwards.
        Integer BitDepth = -1;
        TImageLoadStatus Status;
        std::unique_ptr<TBitmap32> B = LoadImageToBitmap32(FileName, HasAlpha, BitDepth, &Status);
        Cause = SourceUnreadCause(FileName, Status, B.get());
        // A file that ends before its picture does is damaged: it fails like
        // any unreadable file instead of being written with grey rows.
        if (!Cause.empty()) return nullptr;
        return B;
    };
    IO.NewBitmap = [] { return std::unique_ptr<TCustomBitmap32>(std::make_unique<TBitmap32>()); };
    IO.Write = [](TCustomBitmap32& Bitmap, const String& FileName, TOutputFormat Format, bool Alpha, Integer Quality) {
        // A bitmap from NewBitmap passes this cast and is written directly. Another kind of
        // TCustomBitmap32 is first copied into Copy, which must live until the switch is done
        // because B then points into it.
        TBitmap32* B = dynamic_cast<TBitmap32*>(&Bitmap);
        std::unique_ptr<TBitmap32> Copy;
        if (!B) {
            Copy = std::make_unique<TBitmap32>();
            Copy->Assign(&Bitmap);
            B = Copy.get();
        }
        switch (Format) {
        // The last argument changes its meaning with the format: a bit depth for BMP, a value
        // chosen by Alpha for PNG and the quality for JPG.
        case TOutputFormat::Bmp: SaveBitmap32ToFile(B, FileName, ifBmp, 24); break;
        case TOutputFormat::Png: SaveBitmap32ToFile(B, FileName, ifPng, Alpha ? -1 : 0); break;
        default: SaveBitmap32ToFile(B, FileName, ifJpg, Quality); break;
        }
    };
    return IO;
}

// The order matters here: frame first, then the window handle, the controls, their handlers and
// last the stored values, which need the controls to exist.
TfrmBatchProcess::TfrmBatchProcess(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document,
                                   TMainWindowServices* Services)
    : TForm(AOwner), InfoMessage(DefaultInfoMessage()), IO(PlatformBatchIO()), FDocument(Document)
{
    // The dialog's frame: fixed size, centred, no caption buttons.
    SetName(u"frmBatchProcess");
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    SetPosition(poDesktopCenter);
    SetClientWidth(496);
    SetClientHeight(403);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->SetSkinData(SkinData);
    // No caption buttons: the dialog closes by its own button, never during a run.
    sfSkinForm1->SetBorderIcons(0);
    // Named once its frame is set: a new border style makes a new window.
    ActiveFormWindow = Handle();
    AskYesNo = [](const String& Text) {
        return Application->MessageBox(Text, EditionTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    // Handle() is read when the chooser opens, not when this function is made, so the chooser gets
    // the window the form has at that time.
    ChooseFolder = [this](const String& Title) {
        String Folder;
        return SelectDirectory(Title, String(), Folder, Handle()) ? Folder : String();
    };

    // The controls, each with its caption.
    SetCaption(WindowCaption(GetLangText(MainText::BatchProcessing)));
    gbSource = Group(this, 8, 84, GetLangText(BatchText::SourceImages));
    lblSourcePath = PlacedLabel(this, gbSource, 12, 31, Colon(BatchText::Folder));
    editSourcePath = PathEdit(this, gbSource, 28);
    btnSelectSourcePath = BrowseButton(this, gbSource, 28);
    lblTotalImages = PlacedLabel(this, gbSource, 86, 58, String());
    sbRefresh = Placed(new THySpeedButton(this), gbSource, 368, 54, 100, 22);
    sbRefresh->SetCaption(GetLangText(BatchText::Refresh));

    gbOutput = Group(this, 100, 116, GetLangText(BatchText::Output));
    lblOutputPath = PlacedLabel(this, gbOutput, 12, 31, Colon(BatchText::Folder));
    editOutputPath = PathEdit(this, gbOutput, 28);
    sbSelectOutputPath = BrowseButton(this, gbOutput, 28);
    lblOutputFormat = PlacedLabel(this, gbOutput, 12, 59, Colon(BatchText::Format));
    rbFormatJPG = Box(this, gbOutput, 86, 57, 70, u"JPG");
    rbFormatPNG = Box(this, gbOutput, 160, 57, 70, u"PNG");
    rbFormatBMP = Box(this, gbOutput, 234, 57, 70, u"BMP");
    for (TsfSkinCheckRadioBox* R : {rbFormatJPG, rbFormatPNG, rbFormatBMP}) {
        MakeRadio(R, 1);
        // RefreshIdle uses cbQuality and btnStartProcess, which are made further down. No radio
        // button may be checked before they exist.
        R->OnClick = [this](TObject*) { RefreshIdle(); };
    }
    lblOutputQuality = PlacedLabel(this, gbOutput, 12, 87, Colon(BatchText::Quality));
    cbQuality = Placed(new TsfSkinComboBox(this), gbOutput, 86, 84, 70, 22);
    // The entries are the numbers themselves, so index 8 holds "9". Settings keep the text and not
    // the index.
    for (Integer Q = 1; Q <= 10; ++Q) cbQuality->Items()->Add(IntToStr(Q));
    // Never used: the output names are always the sources'.
    chkRename = Box(this, gbOutput, 320, 57, 100, String());
    chkRename->SetVisible(false);

    gbApply = Group(this, 224, 132, GetLangText(BatchText::ApplyEveryImage));
    // Counted once, when the dialog is built. The captions and the enabled state of the boxes both
    // come from these numbers and so agree with each other.
    const TActionCounts Counts = CountActions(Document);
    const Integer Objects = ObjectCount(Document);
    chkApplyImageSize = Box(this, gbApply, 16, 28, 220, GetLangText(BatchText::ApplyImageSize));
    chkApplyWatermark = Box(this, gbApply, 16, 52, 220, GetLangText(BatchText::ApplyWatermark));
    chkApplyObjects = Box(this, gbApply, 16, 76, 220, Counted(GetLangText(BatchText::Objects), Objects));
    chkApplyEffects = Box(this, gbApply, 248, 28, 220, Counted(GetLangText(BatchText::Effects), Counts.Effects));
    chkApplyFrames = Box(this, gbApply, 248, 52, 220, Counted(GetLangText(BatchText::Frames), Counts.Frames));
    for (Integer i = 0; i < 5; ++i) {
        // The tag carries the option's bit, which lets the one handler serve five boxes:
        // chkApplyClick reads it back from the sender.
        ApplyBox(i)->SetTag(ApplyBits[i]);
        ApplyBox(i)->OnClick = [this](TObject* S) { chkApplyClick(S); };
    }
    lblApplyMemo = Placed(new TLabel(this), gbApply, 16, 102, 452, 28);
    lblApplyMemo->SetAutoSize(false);
    lblApplyMemo->SetWordWrap(true);
    lblApplyMemo->SetCaption(GetLangText(BatchText::ApplyEveryImageNote));

    lblProcessingInfo = PlacedLabel(this, this, 12, 374, String());
    btnStartProcess = Placed(new TsfSkinButton(this), this, 236, 368, 80, 25);
    btnStartProcess->SetCaption(GetLangText(BatchText::Start));
    btnStopProcess = Placed(new TsfSkinButton(this), this, 322, 368, 80, 25);
    btnStopProcess->SetCaption(GetLangText(BatchText::Stop));
    btnStopProcess->SetEnabled(false);
    btnCancel = Placed(new TsfSkinButton(this), this, 408, 368, 80, 25);
    btnCancel->SetCaption(GetLangText(BatchText::Close));
    btnCancel->SetCancel(true);

    // The groups in the dialog colour of the skin.
    if (Services)
        for (TsfSkinPanel* G : {gbSource, gbOutput, gbApply}) G->SetColor(Services->PanelBackColor());
    // Every control wears the dialog's skin; Chinese texts get their font.
    SetMissingSkinData(this, SkinData);
    ApplyChineseDialogFont(*this, *sfSkinForm1);

    btnSelectSourcePath->OnClick = [this](TObject* S) { btnSelectSourcePathClick(S); };
    sbSelectOutputPath->OnClick = [this](TObject* S) { sbSelectOutputPathClick(S); };
    sbRefresh->OnClick = [this](TObject* S) { sbRefreshClick(S); };
    btnStartProcess->OnClick = [this](TObject* S) { btnStartProcessClick(S); };
    btnStopProcess->OnClick = [this](TObject* S) { btnStopProcessClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    // The run pumps messages, so a request to close can arrive in the middle of it. Refusing it
    // keeps the form alive for the callbacks that still use it.
    OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = !FRunning; };

    // The stored choices.
    FPending = true;
    // FPending is set around this block so that a click event raised by setting a box does not
    // write the stored bits again. Paths are kept escaped in their cells and must be unescaped
    // before they are shown.
    editSourcePath->SetText(UnescapeCellText(Setting(SourceCell).Text()));
    editOutputPath->SetText(UnescapeCellText(Setting(OutputCell).Text()));
    // Anything other than PNG or BMP selects JPG, so exactly one of the three is chosen here.
    const TOutputFormat Format = FormatFromCell(Setting(FormatCell).Value());
    (Format == TOutputFormat::Png ? rbFormatPNG : Format == TOutputFormat::Bmp ? rbFormatBMP : rbFormatJPG)
        ->SetChecked(true);
    const String& Stored = Setting(ApplyCell).Text();
    // A blank cell means that nothing was ever stored and takes the default. A stored 0 is a real
    // choice and is kept.
    const Integer Bits = Trim(Stored).empty() ? DefaultApply : Setting(ApplyCell).Value();
    const auto Boxes = ApplyBoxes(Bits, Settings::Watermark().Enabled.Get(), Objects, Counts);
    for (Integer i = 0; i < 5; ++i) {
        ApplyBox(i)->SetEnabled(Boxes[i].Enabled);
        ApplyBox(i)->SetChecked(Boxes[i].Checked);
    }
    // The entry is looked up by its text. If none is selected, ChosenQuality falls back on 9.
    cbQuality->SetItemIndex(cbQuality->Items()->IndexOf(QualityItem(Setting(QualityCell).Text())));
    FPending = false;

    // The source folder's images counted, no run shown yet.
    lblProcessingInfo->SetCaption(String());
    ListSourceFiles();
}

TfrmBatchProcess::~TfrmBatchProcess()
{
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

TsfSkinCheckRadioBox* TfrmBatchProcess::ApplyBox(Integer Index) const
{
    // This order must match that of ApplyBits and of the states returned by ApplyBoxes, as all
    // three are read with the same index. Index must be 0 to 4.
    TsfSkinCheckRadioBox* const Boxes[5] = {chkApplyImageSize, chkApplyWatermark, chkApplyObjects, chkApplyEffects,
                                            chkApplyFrames};
    return Boxes[Index];
}

TOutputFormat TfrmBatchProcess::ChosenFormat() const
{
    return rbFormatPNG->Checked() ? TOutputFormat::Png : rbFormatBMP->Checked() ? TOutputFormat::Bmp : TOutputFormat::Jpg;
}

Integer TfrmBatchProcess::ChosenQuality() const
{
    const Integer I = cbQuality->ItemIndex();
    // Reads the number from the entry's text: index 0 gives 1, index 9 gives 10. No selection, or
    // a text that is not a number, gives 9.
    return I >= 0 ? StrToIntDef(cbQuality->Items()->Strings(I), 9) : 9;
}

Integer TfrmBatchProcess::FileCount() const { return FDT.ItemCount(); }

void TfrmBatchProcess::RefreshIdle()
{
    // Quality has a meaning for JPG alone, so its list and label are hidden for the other formats.
    const bool Jpg = rbFormatJPG->Checked();
    cbQuality->SetVisible(Jpg);
    lblOutputQuality->SetVisible(Jpg);
    // Start needs both folders and at least one listed picture. FRunning is part of the test
    // because a format click or a refresh can land here during a run and must not enable Start
    // again.
    btnStartProcess->SetEnabled(!FRunning && !editSourcePath->Text().empty() && !editOutputPath->Text().empty() &&
                                FDT.ItemCount() > 0);
}

void TfrmBatchProcess::ListSourceFiles()
{
    // The qualified name reaches the namespace's function, which fills FDT; the bare name would
    // find this method instead.
    BatchProcess::ListSourceFiles(editSourcePath->Text(), FDT);
    lblTotalImages->SetCaption(Colon(BatchText::ImagesFound) + u" " + IntToStr(FDT.ItemCount()));
    RefreshIdle();
}

void TfrmBatchProcess::btnSelectSourcePathClick(TObject*)
{
    // A chooser that is not set counts as cancelled.
    String Folder = ChooseFolder ? ChooseFolder(Colon(CommonText::ChooseSourceFolder)) : String();
    if (!Folder.empty()) {
        Folder = IncludeTrailingPathDelimiter(Folder);
        editSourcePath->SetText(Folder);
        // Stored at once and not on closing, unlike the format and the quality.
        Setting(SourceCell).SetText(EscapeCellText(Folder));
    }
    // Also after a cancel: the folder's files may have changed meanwhile.
    ListSourceFiles();
}

void TfrmBatchProcess::sbSelectOutputPathClick(TObject*)
{
    String Folder = ChooseFolder ? ChooseFolder(Colon(CommonText::ChooseFolder)) : String();
    // A cancel keeps the old folder. Nothing is listed again, as the output folder has no part in
    // the image count.
    if (Folder.empty()) return;
    Folder = IncludeTrailingPathDelimiter(Folder);
    editOutputPath->SetText(Folder);
    Setting(OutputCell).SetText(EscapeCellText(Folder));
    RefreshIdle();
}

void TfrmBatchProcess::sbRefreshClick(TObject*) { ListSourceFiles(); }

void TfrmBatchProcess::chkApplyClick(TObject* Sender)
{
    if (FPending) return;
    auto* Box = static_cast<TsfSkinCheckRadioBox*>(Sender);
    if (chkApplyImageSize->Checked()) {
        // Starts from the stored bits and not from the boxes, so a box cleared only because this
        // document lacks such content does not lose its stored choice.
        Integer Bits = Trim(Setting(ApplyCell).Text()).empty() ? DefaultApply : Setting(ApplyCell).Value();
        const Integer Bit = static_cast<Integer>(Box->Tag());
        // Only the sender's bit changes: with bits 5, clearing bit 4 gives 1, while setting bit 2
        // gives 7.
        Bits = Box->Checked() ? (Bits | Bit) : (Bits & ~Bit);
        Setting(ApplyCell).SetValue(Bits);
    } else if (Box == chkApplyImageSize) {
        // The size is always applied: checking it again records its bit.
        chkApplyImageSize->SetChecked(true);
    }
}

void TfrmBatchProcess::btnStartProcessClick(TObject*)
{
    // The images listed afresh and the options read from the boxes.
    ListSourceFiles();
    // N is fixed for the whole run and serves the progress text even if the table is listed again
    // meanwhile. An empty folder ends here, before any state has changed.
    const Integer N = FDT.ItemCount();
    if (N == 0) return;
    const String Source = editSourcePath->Text(), Output = editOutputPath->Text();
    TBatchOptions Options;
    // Built from the boxes as they stand and not from the stored bits, which may name options this
    // document cannot offer.
    Options.Apply = 0;
    for (Integer i = 0; i < 5; ++i)
        if (ApplyBox(i)->Checked()) Options.Apply |= ApplyBits[i];
    Options.Format = ChosenFormat();
    Options.Quality = ChosenQuality();
    // Recorded frames wider than the current image leave no picture to frame.
    const TSize Target = TargetSize(FDocument, (Options.Apply & baFrames) != 0);
    // An empty target size is caught before the folder question and before any button changes, so
    // returning here needs no clean-up.
    if (Target.cx <= 0 || Target.cy <= 0) {
        if (InfoMessage) InfoMessage(GetLangText(BatchText::FramesLargerThanImage));
        return;
    }
    // Writing into the source folder replaces the originals: the user confirms it.
    if (SameFolder(Source, Output) && !(AskYesNo && AskYesNo(GetLangText(BatchText::OutputIsSource)))) return;
    std::vector<String> Names;
    // The names are copied out because a Refresh click handled during the run refills FDT.
    for (Integer i = 0; i < N; ++i) Names.push_back(ListedName(FDT, i));

    // Running: the stop button is the only way out until the run ends.
    Screen->SetCursor(crHourGlass);
    lblProcessingInfo->SetCaption(ProgressText(0, N));
    // Must be set before the first ProcessMessages, or a close request waiting in the queue would
    // be granted.
    FRunning = true;
    btnStopProcess->SetEnabled(true);
    btnStartProcess->SetEnabled(false);
    btnCancel->SetEnabled(false);
    Application->ProcessMessages();
    // Nothing else clears this flag, so without this line a stop from an earlier run would end the
    // new one.
    FStoped = false;
    {
        // The buttons and the cursor come back however the run ends.
        auto Finish = ScopeExit([this] {
            // Cleared before RefreshIdle, which keeps Start disabled for as long as FRunning is
            // set.
            FRunning = false;
            btnStopProcess->SetEnabled(false);
            btnCancel->SetEnabled(true);
            RefreshIdle();
            Screen->SetCursor(crDefault);
        });
        TBatchRun Run(FDocument, IO, Options);
        // Assigned only when Run returns. If it throws, the guard above still restores the
        // buttons, and LastResult keeps the earlier run's values.
        FLastResult = Run.Run(
            Source, Output, Names,
            [this, N](Integer Done) {
                lblProcessingInfo->SetCaption(ProgressText(Done, N));
                // A click on Stop is handled inside this call and sets FStoped, which the second
                // callback then reports to the run.
                Application->ProcessMessages();
                // With the default of 200 ms, 50 files spend 10 seconds here. Zero skips the wait.
                if (PauseMs) ::Sleep(PauseMs);
            },
            [this] { return FStoped; });
    }
    // A finished run (not a stopped one) reports what it did.
    if (FLastResult.Stopped) return;
    // A stopped run has already returned and leaves its last progress text in view.
    lblProcessingInfo->SetCaption(String());
    if (InfoMessage) InfoMessage(SummaryText(FLastResult));
}

// Only raises the flag; the run ends when it next asks for it, not inside this click.
void TfrmBatchProcess::btnStopProcessClick(TObject*) { FStoped = true; }

void TfrmBatchProcess::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void TfrmBatchProcess::FormClose(TObject*, TCloseAction&)
{
    // The folders and the apply bits were stored as they were clicked, so only the format and the
    // quality remain. The quality is stored whatever the format is, so a choice made for JPG
    // survives a close with PNG selected.
    ActiveFormWindow = nullptr;
    Setting(FormatCell).SetValue(static_cast<Integer>(ChosenFormat()));
    const Integer I = cbQuality->ItemIndex();
    Setting(QualityCell).SetText(I >= 0 ? cbQuality->Items()->Strings(I) : String(u"9"));
}
