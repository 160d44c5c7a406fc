#include "shell/win/OpenDocuments.h"

#include <algorithm>

#include "dialogs/FileOptions.h"
#include "dialogs/win/BmpOptionForm.h"
#include "dialogs/win/JpgOptionForm.h"
#include "document/ImageClipboard.h"
#include "document/base/SidecarNames.h"
#include "document/win/ImageDraw_Win.h"
#include "document/win/PictureReadAhead.h"
#include "foundation/ConfigSettings.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "foundation/FailureCause.h"
#include "foundation/PictureFault.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/StepTimes.h"
#include "Component/Raster32/Ras32_Resamplers.h"
#include "shell/ImageCommandRules.h"
#include "shell/MainLifecycle.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/ZoomSteps.h"
#include "shell/win/BusyCursor.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/MainLayout.h"
#include "shell/win/OpenFileStrip.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SaveFault.h"

namespace C = OpenFileCol;

namespace {

const char16_t* const SaveFilter =
    u"JPEG Image (*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg;|Portable Network Graphics (*.png)|*.png;|"
    u"CompuServ GIF Image (*.gif)|*.gif;|Bitmap Image (*.bmp)|*.bmp;";

String OpenFilter()
{
    return GetLangText(MainText::PictureFiles) +
           u" (*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif";
}

TNewPictureSettings NewPicture() { return Settings::NewPicture(); }
TDocumentChoices Choices() { return Settings::Documents(); }

}  // namespace

// The pixels the switched-away documents may keep in memory together: a
// document holds about three rasters of its size (working, original, first
// undo state), so some 1.5 GB here, less in a 32-bit address space.
constexpr Int64 DefaultKeptPixels = sizeof(void*) >= 8 ? 120'000'000 : 24'000'000;

TOpenDocuments::TOpenDocuments(TForm& Window, TOpenDocumentsHost& Host)
    : FWindow(Window), FHost(Host), FKeptPixelBudget(DefaultKeptPixels)
{
    FWindow.OnDropFiles = [this](TObject*, const std::vector<String>& Names, const TPoint&) { DropFiles(Names); };
}

TOpenDocuments::~TOpenDocuments() = default;

void TOpenDocuments::SetPrompts(TDocumentPrompts* Prompts) { FPrompts = Prompts; }

TDocumentPrompts& TOpenDocuments::Prompts()
{
    if (FPrompts) return *FPrompts;
    if (!FOwnPrompts) FOwnPrompts = std::make_unique<TProgramPrompts>(FHost.SkinData());
    return *FOwnPrompts;
}

void TOpenDocuments::LoadOpenFileTable()
{
    FOpenFileDT = std::make_unique<TDataTable>(String(), ColumnSet({1}));
    FOpenFileDT->SetIsAddVerifyCode(true);
    // Held by another program: an empty list, and the file kept as it is.
    LoadStartTable(*FOpenFileDT, DataFolder + u"OpenFile.db", MainText::HoldsOpenPictures);
    PrepareOpenFileRows(
        *FOpenFileDT, [](const String& F) { return !F.empty() && FileExists(F); }, SystemFileIdentity());
    if (auto* Box = FHost.Layout().PartAs<TWinControl>(MainControl::boxOpenFile)) {
        FStrip = std::make_unique<TOpenFileStrip>(Box, *FOpenFileDT);
        FStrip->OnSwitch = [this](Integer I) { SwitchTo(I); };
        FStrip->OnClose = [this](Integer I) { CloseOpenDocument(0, I); };
        FStrip->OnDelete = [this](Integer I) { CloseOpenDocument(1, I); };
        FStrip->Busy = [this] { return FDocument && FDocument->ShapeCreating(); };
        FStrip->OpenPictureThumb = [this](const TRow& Row, Integer W, Integer H, TBitmap32& Thumb) {
            return FilePictureThumb(Row, W, H, Thumb);
        };
        FStrip->muOpenFileClose->SetCaption(GetLangText(MainText::CloseDocument));
        FStrip->muOpenFileDelete->SetCaption(GetLangText(MainText::DeleteDocument));
        FStrip->CloseHint = GetLangText(MainText::CloseDocumentHint);
        FStrip->SetPanel(FHost.Layout().PartAs<TWinControl>(MainControl::pnlOpenFile));
        if (auto* Side = FHost.Layout().PartAs<TWinControl>(MainControl::pnlOpenFileRight)) FStrip->SetSidePanel(Side);
        FStrip->OnMoved = [this] { FOpenFileIndex = FindOpenFileRow(*FOpenFileDT, FFileName); };
        Box->OnResize = [this](TObject*) {
            // A skin's frame or the window's layout took some of the box's
            // height: the panel grows back around it.
            FStrip->FitPanel();
            if (FHost.FormShown()) FStrip->DrawOpenFileTiles(-1);
        };
        // The last session's files get their thumbnails once the first
        // document is live: not beside the window's building and the decode
        // of the picture the program was started with.
        FStrip->HoldThumbs();
        FStrip->ResetOpenFileThumb(-1);
    }
}

void TOpenDocuments::RowsChanged()
{
    if (FStrip) {
        FStrip->DrawOpenFileTiles(-1);
        FStrip->ScrollOpenFileIntoView(FOpenFileIndex);
    }
    if (OnRowsChanged) OnRowsChanged();
}

void TOpenDocuments::ThumbReset(Integer Index)
{
    if (FStrip) FStrip->ResetOpenFileThumb(Index);
    if (OnThumbReset) OnThumbReset(Index);
}

bool TOpenDocuments::FilePictureThumb(const TRow& Row, Integer BoxW, Integer BoxH, TBitmap32& Thumb)
{
    if (!FDocument || !FLiveFilePicture || &Row != LiveRow()) return false;
    TDateTime Written = 0;
    if (FileSizeOf(FFileName) != FLiveFileSize || !FileAge(FFileName, Written) || Written != FLiveFileWritten)
        return false;
    // The original is the picture as read from the file until it is replaced
    // or the file is saved over; the document's thumbnail worker reads it too.
    auto Lock = FDocument->Thumbnail().LockOriBmp();
    TCustomBitmap32* Original = FDocument->OriBmp();
    if (!Original || Original->Empty()) return false;
    Integer W, H;
    FitSize(Original->Width(), Original->Height(), BoxW, BoxH, W, H);
    if (W == Original->Width() && H == Original->Height()) {
        Thumb.Assign(Original);
        return true;
    }
    // Box averages straight from the original, in bands of rows on the
    // processors: no full-size copy is made, and a flat colour stays exact.
    Thumb.SetSize(W, H);
    TBoxKernel Box;
    ResampleWithKernel(&Thumb, Thumb.BoundsRect(), Thumb.BoundsRect(), Original, Original->BoundsRect(), &Box,
                       dmOpaque, TPixelCombineEvent());
    return true;
}

String TOpenDocuments::RowNameOf(const String& FileName) const
{
    if (FileName.empty() || !FOpenFileDT) return FileName;
    const Integer Row = FindOpenFileRow(*FOpenFileDT, FileName, SystemFileIdentity());
    return Row >= 0 ? FOpenFileDT->GetItem(Row)->GetItem(C::FileName)->Text() : FileName;
}

TRow* TOpenDocuments::LiveRow() const
{
    if (!FOpenFileDT || FOpenFileIndex < 0 || FOpenFileIndex >= FOpenFileDT->ItemCount()) return nullptr;
    return FOpenFileDT->GetItem(FOpenFileIndex);
}

// ---------------------------------------------------------------------------
// Loading

bool TOpenDocuments::LoadDocument(const String& AFileName, bool IsNew, bool FromClipboard,
                                  TCustomBitmap32* CanvasPattern, TBitmap* Bitmap, bool FromScreenCapture)
{
    std::unique_ptr<TBitmap> Given(Bitmap);
    // A file open already goes by its row's name, whichever name reached it
    // now: one file, one row.
    const String FileName = RowNameOf(AFileName);
    if (!FFileName.empty() && FFileName == FileName) return false;
    const TTimedStep Step("LoadDocument");
    const TNewPictureSettings Config = NewPicture();

    // A document kept since it was switched away from comes back as it was
    // left: nothing is read or built again.
    std::unique_ptr<TImageDraw> Kept;
    if (!FileName.empty() && !Given && !FromClipboard && FOpenFileDT) {
        const Integer Existing = FindOpenFileRow(*FOpenFileDT, FileName);
        if (Existing >= 0) Kept = TakeKept(FOpenFileDT->GetItem(Existing));
    }
    if (Kept) {
        FHost.EndEffectDrawing();
        FHost.ClearObjectStatus();
        TRow* Before = LiveRow();
        RegisterOpenDocument(FileName, IsNew);
        FFileName = FileName;
        ShowCaption();
        ReleaseLive(Before);
        FDocument = std::move(Kept);
        FLiveFilePicture = false;
        FLiveSettings = BuildSettings();
        TrimKept();
        ShowLive(false, false);
        return true;
    }

    // The picture: a file with a sidecar is read by the document itself.
    std::unique_ptr<TBitmap32> Decoded;
    std::unique_ptr<TMemoryStream> Bytes;
    bool HasAlpha = false;
    Integer BitDepth = -1;
    TPictureRefusal Damage;  // a damaged picture that was decoded: shown, and named as damaged
    const bool FromFile = !FileName.empty() && !IsNew && FileExists(FileName);
    // A new image from the clipboard: its picture, taken now. Without one (or
    // with one that cannot be read) there is nothing to open.
    std::unique_ptr<TCustomBitmap32> Pasted;
    if (FromClipboard && !Given) {
        try {
            Pasted = SystemClipboard().GetBitmap();
        } catch (const EPictureSizeRefused& E) {
            Prompts().ShowMessage(E.Message());
            return false;
        }
        if (!Pasted || Pasted->Empty()) {
            Prompts().ShowMessage(GetLangText(MainText::PictureHasNoSize));
            return false;
        }
    } else if (FromFile && !HasSidecar(FileName)) {
        // The file is read once (perhaps ahead, while the window was built):
        // its bytes are decoded and then kept by the document.
        TReadPicture Read;
        if (!TakePictureReadAhead(FileName, Read)) Read = ReadPicture(FileName);
        MarkStep("picture read");
        Bytes = std::move(Read.Bytes);
        Decoded = std::move(Read.Picture);
        HasAlpha = Read.HasAlpha;
        BitDepth = Read.BitDepth;
        Damage = PictureRefusal(FileName, Read.Status, Decoded.get());
        if (Damage.Refused()) {
            Prompts().ShowMessage(Damage.Text);
            return false;
        }
    } else if (!FileName.empty() && !IsNew && !FromFile) {
        // No file of that name, or a folder's.
        Prompts().ShowMessage(PictureRefusal(FileName, TImageLoadStatus()).Text);
        return false;
    } else if (Given) {
        Config.Width.Set(Given->Width());
        Config.Height.Set(Given->Height());
    }
    FHost.EndEffectDrawing();
    // The place and angle of the object the other document had selected.
    FHost.ClearObjectStatus();

    // The name the row goes by and its stash, if it has one.
    const bool Untitled = !FromFile;
    const String Name =
        FileName.empty() ? UntitledName(*FOpenFileDT, GetLangText(MainText::UntitledPicture), LangColumn) : FileName;
    const Integer Existing = FindOpenFileRow(*FOpenFileDT, Name);
    TMemoryStream* Stash = Existing >= 0 ? FOpenFileDT->GetItem(Existing)->Data3().As<TMemoryStream>() : nullptr;
    if (Stash) Stash->SetPosition(0);

    // The new document is built before the live one goes, so that a document
    // that cannot be read leaves the live one (and the rows) as they were.
    if (!FView) {
        FView = std::make_unique<TImgViewDrawView>(FHost.Image());
        FView->SetPointer(&FHost.CanvasPointer());
    }
    std::unique_ptr<TImageDraw> Doc;
    // Built from the picture just read from its file (no stash, no document file).
    const bool OpenedDecoded = FromFile && Decoded && !Stash;
    std::unique_ptr<TBitmap32> Clip;
    if (Given || Pasted) {
        Clip = std::make_unique<TBitmap32>();
        if (Given)
            Clip->Assign(Given.get());
        else
            Clip->Assign(Pasted.get());
    }
    // Every new document takes the watermark of the settings.
    const std::unique_ptr<TRow> Watermark =
        Settings::WatermarkRow() ? BuildWatermarkRow(*Settings::WatermarkRow()) : nullptr;
    try {
        TImageDrawOptions Options;
        Options.WatermarkRow = Watermark.get();
        Options.LanguageIndex = FHost.LanguageIndex();
        if (OpenedDecoded) {
            Options.ImageFile = FileName;
            Options.Opened = TOpenedPicture{std::move(Bytes), std::move(Decoded)};
            Options.Transparent = HasAlpha;
            Options.BitsPerPixel = BitDepth;
        } else if (FromFile) {
            Options.ImageFile = FileName;
            Options.Decoded = Decoded.get();
            Options.Stream = Stash;
            Options.Transparent = HasAlpha;
            Options.BitsPerPixel = Decoded ? BitDepth : -1;
        } else {
            Options.ClipboardPicture = Clip.get();
            Options.FromClipboard = FromClipboard;
            Options.CanvasPattern = CanvasPattern;
            Options.Stream = Stash;
            Options.Width = Config.Width.Get();
            Options.Height = Config.Height.Get();
            Options.Color = static_cast<TColor>(Config.Color.Get());
            Options.Transparent = Config.Fill.Get() == 2;
        }
        Doc = std::make_unique<TImageDraw>(FView.get(), std::move(Options));
    } catch (const std::exception& E) {
        // A picture read from its file fails as a damaged picture; a new one
        // (or the clipboard's) only for want of memory or a fault of the program.
        Prompts().ShowMessage(FromFile ? ReadFailureCause(E, GetLangText(CommonText::PictureDamaged)) : FailureCause(E));
        return false;
    }
    MarkStep("document built");
    Decoded.reset();
    Clip.reset();
    Pasted.reset();

    TRow* Before = LiveRow();
    RegisterOpenDocument(Name, Untitled);
    FFileName = Name;
    ShowCaption();
    ReleaseLive(Before);
    FDocument = std::move(Doc);
    FLiveFilePicture = FromFile && OpenedDecoded && !Stash;
    FLiveFileSize = FileSizeOf(Name);
    if (!FileAge(Name, FLiveFileWritten)) FLiveFilePicture = false;
    FLiveSettings = BuildSettings();
    TrimKept();
    ShowLive(true, FromFile);
    // A capture exists nowhere but here: it is a modified document until it
    // is saved, so that closing it or the program asks first.
    if (FromScreenCapture) DocumentChanged();
    // Over the picture it concerns: its grey or garbled part is none of the file's.
    if (!Damage.Text.empty()) Prompts().ShowMessage(Damage.Text);
    return true;
}

// The live document bound to the main window and drawn; Built: made just now
// from its file, stream or settings (else it was kept whole).
void TOpenDocuments::ShowLive(bool Built, bool FromFile)
{
    const TDocumentChoices Config = Choices();
    TImageDraw& D = *FDocument;
    D.NewObjects().Styles.PropDT = PropertyTable.get();
    D.NewObjects().Styles.ShadowDT = ShadowPresetTable.get();
    D.NewObjects().Styles.ReflectDT = ReflectPresetTable.get();
    D.NewObjects().Styles.ObjGradientDT = ObjGradientTable.get();
    D.Guides().SetLockGuides(Config.LockGuides.Get());
    D.File().SetNotSaveDataFile(Config.NoDocumentFile.Get());

    TRow& Row = *LiveRow();
    if (Built) {
        D.SetActionDT(Row.Data5().As<TDataTable>());
        D.UndoHistory().SetUndoDT(Row.Data4().As<TDataTable>());
        if (D.UndoHistory().UndoCount() < 2) {
            const TTimedStep Undo("first undo state");
            D.SaveFirstUndoState();
        } else {
            D.UndoHistory().SetUndoIndex(Row.GetItem(C::UndoIndex)->Value());
            D.UndoHistory().Godo(true);
        }
    } else {
        // Its handles and guides paint over the view again, above what was
        // added to the view since.
        D.ControlLayer()->SetVisible(true);
        D.ControlLayer()->BringToFront();
    }
    D.Events().OnChanged = [this](TObject*) { DocumentChanged(); };
    D.Events().OnOriBmpChanged = [this](TObject*) {
        FLiveFilePicture = false;
        FHost.OriginalChanged();
    };
    if (OnDocumentCreated) OnDocumentCreated(D);
    D.InitBitmap();
    MarkStep("view bitmap sized");
    D.Draw();
    MarkStep("document drawn");
    D.NewObjects().Antialiasing = Row.GetItem(C::AntiAlias)->AsBool();
    ApplyRowView(Row);
    // The row's modified mark follows the document's change events only: a
    // new image starts changed without being touched by the user.
    ShowImageSizeInfo();
    FHost.DocumentLoaded();
    MarkStep("host told");
    if (FStrip) FStrip->ReleaseThumbs();
    // A document file beside the picture that could not be read: the picture
    // opened without its objects, and the user hears why (the file stays).
    if (Built && FromFile && !D.MsgString().empty()) Prompts().ShowMessage(D.MsgString());
}

void TOpenDocuments::ShowImageSizeInfo()
{
    if (!FDocument) return;
    if (auto* L = FHost.Layout().PartAs<TLabel>(MainControl::lblImageSize))
        L->SetCaption(ImageSizeText(FDocument->Width(), FDocument->Height()));
    if (auto* L = FHost.Layout().PartAs<TLabel>(MainControl::lblImageBits))
        L->SetCaption(ImageBitsText(FDocument->SrcBmpBitsPixelPer()));
}

void TOpenDocuments::RegisterOpenDocument(const String& Name, bool IsNew)
{
    if (!IsNew) Choices().LastPicture.Set(EscapeCellText(Name));
    const TRegisteredRow R =
        RegisterOpenFileRow(*FOpenFileDT, Name, IsNew, NewPicture().Width.Get(), NewPicture().Height.Get());
    FOpenFileIndex = R.Index;
    if (R.Added) ThumbReset(R.Index);
    RowsChanged();
}

void TOpenDocuments::ApplyRowView(const TRow& Row)
{
    TImgView32& View = *FHost.Image();
    Single Scale = 1;
    if (StoredScale(Row, Scale)) {
        View.SetScale(Scale);
        FDocument->SetScale(Scale);
        View.ScrollToCenter(Row.GetItem(C::CenterX)->Value(), Row.GetItem(C::CenterY)->Value());
        return;
    }
    // A picture larger than the view fits it as the fit button would fit it
    // (a whole percent), when the settings ask for that; else 100 %.
    const TRect Viewport = View.GetViewportRect();
    const Integer W = Viewport.Width(), H = Viewport.Height();
    if (Choices().FitWhenOpened.Get() && (FDocument->Width() > W || FDocument->Height() > H)) {
        const Single S = FitZoomIn(View, *FDocument) / 100.0f;
        View.SetScale(S);
        FDocument->SetScale(S);
    } else {
        View.SetScale(1);
        FDocument->SetScale(1);
    }
}

Integer FitZoomIn(TImgView32& View, TImageDraw& Document)
{
    // The view's margin beyond the picture grows with the zoom: the picture
    // is fitted with it, as a picture that large.
    const TRect Viewport = View.GetViewportRect();
    const TCustomBitmap32* Handle = Document.HandlePictures().CtrBmpW.get();
    const Integer Over = std::max(View.OverSize(), 0);
    return FitZoom(Viewport.Width(), Viewport.Height(), Document.Width() + 2 * Over, Document.Height() + 2 * Over,
                   Handle ? Handle->Width() : 0);
}

void TOpenDocuments::ShowCaption()
{
    const String Title = ExtractFileName(FFileName) + u" - " + EditionTitle;
    FWindow.SetCaption(Title);
    Application->SetTitle(Title);
}

void TOpenDocuments::DocumentChanged()
{
    TRow* Row = LiveRow();
    if (!Row || !FDocument) return;
    if (Row->GetItem(C::Modified)->AsBool() != FDocument->Changed()) {
        Row->GetItem(C::Modified)->SetAsBool(FDocument->Changed());
        if (FStrip) FStrip->DrawOpenFileTiles(FOpenFileIndex);
    }
}

void TOpenDocuments::LoadFirstDocument(const String& ArgFile, const String& Chosen)
{
    if (!ArgFile.empty() && !FileExists(ArgFile))
        Prompts().ShowMessage(PictureRefusal(ArgFile, TImageLoadStatus()).Text);
    if (Chosen.empty() || !LoadDocument(Chosen)) LoadDocument(String());
    DropPictureReadAhead();
}

bool TOpenDocuments::OpenImageFile(const String& FileName)
{
    SaveToStream();
    return LoadDocument(FileName);
}

Integer TOpenDocuments::GetViewCenterX() const
{
    const TImgView32& V = *FHost.Image();
    const TRect R = const_cast<TImgView32&>(V).GetViewportRect();
    return static_cast<Integer>(Round(((R.Right - R.Left) / 2 - V.OffsetHorz()) / V.Scale()));
}

Integer TOpenDocuments::GetViewCenterY() const
{
    const TImgView32& V = *FHost.Image();
    const TRect R = const_cast<TImgView32&>(V).GetViewportRect();
    return static_cast<Integer>(Round(((R.Bottom - R.Top) / 2 - V.OffsetVert()) / V.Scale()));
}

// ---------------------------------------------------------------------------
// Stash and switching

bool TOpenDocuments::SaveToStream()
{
    TRow* Row = LiveRow();
    if (!Row || !FDocument) return true;
    // The document itself is kept when another becomes live; a stream is
    // written only if it has to leave memory (TrimKept).
    Row->Data3().Clear();
    FKeepLive = FDocument.get();
    StashViewCells(*Row, {FHost.Image()->Scale(), GetViewCenterX(), GetViewCenterY(),
                          FDocument->NewObjects().Antialiasing, FDocument->UndoIndex()});
    return true;
}

void TOpenDocuments::SetKeptPixelBudget(Int64 Pixels)
{
    FKeptPixelBudget = std::max<Int64>(Pixels, 0);
    TrimKept();
}

TImageDraw* TOpenDocuments::KeptDocument(Integer Index) const
{
    if (!FOpenFileDT || Index < 0 || Index >= FOpenFileDT->ItemCount()) return nullptr;
    const TRow* Row = FOpenFileDT->GetItem(Index);
    for (const TKept& K : FKept)
        if (K.Row == Row) return K.Document.get();
    return nullptr;
}

String TOpenDocuments::BuildSettings() const
{
    const std::unique_ptr<TRow> Watermark =
        Settings::WatermarkRow() ? BuildWatermarkRow(*Settings::WatermarkRow()) : nullptr;
    return IntToStr(FHost.LanguageIndex()) + u"|" + (Watermark ? Watermark->ToString(false) : String());
}

void TOpenDocuments::ReleaseLive(TRow* Row)
{
    if (!FDocument) return;
    if (Row && FKeepLive == FDocument.get()) {
        // Kept aside: it hears nothing and paints nothing until it is live again.
        FDocument->Events().OnChanged = nullptr;
        FDocument->ControlLayer()->SetVisible(false);
        FKept.push_back({Row, std::move(FDocument), FLiveSettings});
    }
    FDocument.reset();
    FKeepLive = nullptr;
}

void TOpenDocuments::TrimKept()
{
    Int64 Pixels = 0;
    for (const TKept& K : FKept) Pixels += Int64(K.Document->Width()) * K.Document->Height();
    while (!FKept.empty() && Pixels > FKeptPixelBudget) {
        TKept& Oldest = FKept.front();
        Pixels -= Int64(Oldest.Document->Width()) * Oldest.Document->Height();
        // What it was when kept goes back to its row: a changed document as
        // its stream, an unchanged one is read from its file again.
        if (Oldest.Document->Changed()) {
            std::unique_ptr<TMemoryStream> P;
            Oldest.Document->File().SaveToStream(P);
            Oldest.Row->Data3().Own(std::move(P));
        }
        FKept.erase(FKept.begin());
    }
}

std::unique_ptr<TImageDraw> TOpenDocuments::TakeKept(const TRow* Row)
{
    for (auto It = FKept.begin(); It != FKept.end(); ++It) {
        if (It->Row != Row) continue;
        std::unique_ptr<TImageDraw> D = std::move(It->Document);
        const bool Current = It->Settings == BuildSettings();
        FKept.erase(It);
        if (Current) return D;
        // Built with another watermark or language: built again as a
        // switched-away document always was.
        if (D->Changed()) {
            std::unique_ptr<TMemoryStream> P;
            D->File().SaveToStream(P);
            const_cast<TRow*>(Row)->Data3().Own(std::move(P));
        }
        return nullptr;
    }
    return nullptr;
}

void TOpenDocuments::SwitchTo(Integer Index)
{
    if (Index < 0 || Index >= FOpenFileDT->ItemCount() || Index == FOpenFileIndex) return;
    TBusyCursor Busy;
    SaveToStream();
    const TRow& Row = *FOpenFileDT->GetItem(Index);
    LoadDocument(Row.GetItem(C::FileName)->Text(), Row.GetItem(C::New)->AsBool());
}

bool TOpenDocuments::QuerySaveDocuments(bool All)
{
    auto AskLive = [this]() {
        TRow* Row = LiveRow();
        if (!Row || !FDocument || !Row->GetItem(C::Modified)->AsBool() || !FDocument->Changed()) return true;
        switch (Prompts().Ask(SaveChangesQuestion(FFileName), MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDCANCEL: return false;
            case IDYES: return Save();
            default: return true;
        }
    };
    if (!AskLive()) return false;
    if (!All) return true;
    for (Integer I = 0; I < FOpenFileDT->ItemCount(); ++I) {
        if (I == FOpenFileIndex || !FOpenFileDT->GetItem(I)->GetItem(C::Modified)->AsBool()) continue;
        SwitchTo(I);
        if (!AskLive()) return false;
    }
    return true;
}

void TOpenDocuments::CloseOpenDocument(Integer Mode, Integer Index)
{
    if (Index < 0 || Index >= FOpenFileDT->ItemCount() || FOpenFileDT->ItemCount() < 2) return;
    const String Name = FOpenFileDT->GetItem(Index)->GetItem(C::FileName)->Text();
    const Integer Tag = Index;
    const bool WasModified = FOpenFileDT->GetItem(Index)->GetItem(C::Modified)->AsBool();
    if (Mode == 1) {
        if (Prompts().Ask(DeleteDocumentQuestion(Name), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    } else if (FOpenFileDT->GetItem(Index)->GetItem(C::Modified)->AsBool()) {
        if (Index != FOpenFileIndex) SwitchTo(Index);
        if (!QuerySaveDocuments(false)) return;
        Index = FOpenFileIndex;
    }
    const bool WasLive = Index == FOpenFileIndex;
    // The live or kept document works on its row's undo and action tables:
    // it goes before the row that owns them.
    const TRow* Closing = FOpenFileDT->GetItem(Index);
    FKept.erase(std::remove_if(FKept.begin(), FKept.end(), [&](const TKept& K) { return K.Row == Closing; }),
                FKept.end());
    if (WasLive) {
        FDocument.reset();
        FKeepLive = nullptr;
        FFileName.clear();
    }
    FOpenFileDT->RemoveItemByIndex(Index);
    if (WasLive) {
        FOpenFileIndex = -1;
        const TRow& Next = *FOpenFileDT->GetItem(NextLiveRowAfterClose(Index, FOpenFileDT->ItemCount()));
        if (!LoadDocument(Next.GetItem(C::FileName)->Text(), Next.GetItem(C::New)->AsBool()))
            LoadDocument(String(), true);
    } else
        FOpenFileIndex = FindOpenFileRow(*FOpenFileDT, FFileName);
    if (Mode == 1 && FileExists(Name)) {
        DeleteFile(Name);
        DeleteFile(SidecarName(Name));
    }
    RowsChanged();
    if (FStrip) FStrip->AfterClose(Tag, Mode == 0 && !WasModified);
}

// ---------------------------------------------------------------------------
// Opening by dialog and by drop

void TOpenDocuments::sbOpenClick(TObject*)
{
    TCell& Folder = Settings::Editor().PictureFolder.Cell();
    const String File = Prompts().ChooseOpenFile(OpenFilter(), UnescapeCellText(Folder.Text()));
    if (File.empty()) return;
    Application->ProcessMessages();
    TBusyCursor Busy;
    Folder.SetText(EscapeCellText(ExtractFilePath(File)));
    OpenImageFile(File);
}

void TOpenDocuments::DropFiles(const std::vector<String>& FileNames)
{
    std::vector<String> Names;
    for (const String& N : FileNames) Names.push_back(N.size() > MAX_PATH ? N.substr(0, MAX_PATH) : N);
    const std::vector<String> Accepted = AcceptedDroppedFiles(Names);
    if (Accepted.empty()) {
        Prompts().ShowMessage(GetLangText(MainText::OnlyPictureTypes));
        return;
    }
    TBusyCursor Busy;
    OpenImageFile(Accepted.front());
}

void TOpenDocuments::InsertImageFiles(const String& Folder, const String& Files)
{
    if (!FDocument) return;
    FHost.EndEffectDrawing();
    // A selection or crop frame would sit above the pasted pictures.
    if (FDocument->Canvas().DeleteSelectionCropShape(true)) FDocument->Draw();
    String Said;  // the pictures refused, and the damaged ones inserted, each with its cause
    {
        TBusyCursor Busy;
        for (size_t From = 0; From <= Files.size();) {
            size_t To = Files.find(u'|', From);
            if (To == String::npos) To = Files.size();
            const String Name = Files.substr(From, To - From);
            From = To + 1;
            const String File = IncludeTrailingPathDelimiter(Folder) + Name;
            if (Name.empty() || !FileExists(File)) continue;
            bool HasAlpha = false;
            Integer Depth = 0;
            TImageLoadStatus Status;
            std::unique_ptr<TBitmap32> B = LoadImageToBitmap32(File, HasAlpha, Depth, &Status);
            const TPictureRefusal Fault = PictureRefusal(File, Status, B.get());
            if (!Fault.Text.empty()) Said += (Said.empty() ? u"" : u"\n\n") + Fault.Text;
            if (Fault.Refused()) continue;
            try {
                FDocument->Clipboard().Paste(GetViewCenterX(), GetViewCenterY(), B.get(), false, true);
            } catch (const EImageDraw& E) {
                // The document holds as many objects, or picture pixels, as it may: the rest are not pasted.
                Said += (Said.empty() ? u"" : u"\n\n") + E.Message();
                break;
            }
        }
        FDocument->Draw();
        FDocument->SaveUndo();
    }
    // As opening says it, over the pictures it concerns.
    if (!Said.empty()) Prompts().ShowMessage(Said);
}

// ---------------------------------------------------------------------------
// Saving

// A selection or crop frame is no part of the saved picture: it goes (lifted
// pixels stamped back first) with an undo state of its own.
void TOpenDocuments::DropSelectionForSave()
{
    if (!FDocument->Canvas().DeleteSelectionCropShape(true)) return;
    FDocument->Draw();
    FDocument->SaveUndo();
}

// A save that fails (a full disk, a folder gone, no right to write) says so
// with the file's name; the atomic save has left the file as it was, or
// written none where there was none. A save that kept a document file aside
// says where.
bool TOpenDocuments::SaveReported(const std::function<bool()>& Write, const String& FileName)
{
    // The file holds the document as saved from now on, not its original.
    FLiveFilePicture = false;
    const bool FileWasThere = FileExists(FileName);
    try {
        if (!Write()) return false;
    } catch (const Exception& E) {
        Prompts().ShowMessage(PictureNotSavedText(FileName, SaveFailureCause(E), FileWasThere));
        return false;
    }
    if (!FDocument->File().SaveNotice().empty()) Prompts().ShowMessage(FDocument->File().SaveNotice());
    return true;
}

bool TOpenDocuments::Save()
{
    if (!FDocument) return false;
    TRow* Row = LiveRow();
    if (FDocument->File().FileName().empty() || (Row && Row->GetItem(C::New)->AsBool())) return SaveAs();
    if (FDocument->File().FileType() == ifJpg && !AskJpgOptions()) return false;
    if (FDocument->File().FileType() == ifBmp && !AskBmpOptions(false)) return false;
    {
        TBusyCursor Busy;
        FHost.EndEffectDrawing();
        DropSelectionForSave();
        if (!SaveReported([this] { return FDocument->File().Save(); }, FDocument->File().FileName())) return false;
    }
    Announce();
    return true;
}

bool TOpenDocuments::SaveAs()
{
    if (!FDocument) return false;
    TCell& Folder = Settings::Editor().SaveFolder.Cell();
    Integer FilterIndex = 1;
    String Name = Prompts().ChooseSaveFile(SaveFilter, UnescapeCellText(Folder.Text()),
                                           FDocument->File().ExportGetFilterIndex(), FilterIndex);
    if (Name.empty()) return false;
    Folder.SetText(EscapeCellText(ExtractFilePath(Name)));
    Name = SaveAsFileName(Name, FilterIndex);
    if (FindOpenFileRow(*FOpenFileDT, Name, SystemFileIdentity()) >= 0) {
        Prompts().ShowMessage(
            SaveAsOpenRefusal(Name, GetLangText(MainText::TheFile), GetLangText(MainText::IsOpenChooseAnother)));
        return false;
    }
    if (FileExists(Name) &&
        Prompts().Ask(GetLangText(MainText::ReplaceExistingFile), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    const TImageFormat Format = GetImageTypeByExt(Name);
    if (Format == ifJpg && !AskJpgOptions()) return false;
    if (Format == ifBmp && !AskBmpOptions(true)) return false;
    {
        TBusyCursor Busy;
        FHost.EndEffectDrawing();
        DropSelectionForSave();
        if (!SaveReported([&] { return FDocument->File().SaveAs(Name); }, Name)) return false;
    }
    TRow& Row = *LiveRow();
    Row.GetItem(C::FileName)->SetText(Name);
    Row.GetItem(C::New)->SetAsBool(false);
    FFileName = Name;
    ShowCaption();
    Choices().LastPicture.Set(EscapeCellText(Name));
    Announce();
    return true;
}

bool TOpenDocuments::AskJpgOptions()
{
    TRow& Options = FileOptionsRow(*FDocument->FileDT());
    switch (DecideJpgOptions(Choices().NoJpegOptions.Get(), Options.GetItem(FileOptionCol::SameOnNext)->AsBool())) {
        case TJpgOptionsStep::Quality90: Options.GetItem(FileOptionCol::JpegStep)->SetText(u"9"); return true;
        case TJpgOptionsStep::Stored: return true;
        case TJpgOptionsStep::Ask: break;
    }
    const bool Ok = Prompts().JpgOptions(*FDocument);
    FHost.AfterModalDialog();
    return Ok;
}

bool TOpenDocuments::AskBmpOptions(bool Always)
{
    if (!BmpOptionsAsked(Always, FDocument->SrcBmpBitsPixelPer())) {
        FileOptionsRow(*FDocument->FileDT()).GetItem(FileOptionCol::BmpDepth)->SetValue(FDocument->SrcBmpBitsPixelPer());
        return true;
    }
    const bool Ok = Prompts().BmpOptions(*FDocument);
    FHost.AfterModalDialog();
    return Ok;
}

// The saved file's thumbnail is made again; the gallery or the calling
// program hears of it.
void TOpenDocuments::Announce()
{
    DocumentChanged();
    ShowImageSizeInfo();
    ThumbReset(FOpenFileIndex);
    const String GalleryFolder = ProductShareRow && ProductShareRow->ItemCount() > ShareCell::GalleryFolder
                                     ? ProductShareRow->GetItem(ShareCell::GalleryFolder)->Text()
                                     : String();
    const std::uintptr_t Gallery = GalleryWindow ? GalleryWindow() : 0;
    HWND Target = nullptr;
    switch (DecideSaveNotice(FHost.CalledAppId(), Gallery != 0, GalleryFolder, FFileName)) {
        case TSaveNotice::Gallery: Target = reinterpret_cast<HWND>(Gallery); break;
        case TSaveNotice::Caller: {
            Target = reinterpret_cast<HWND>(
                StoredWindowHandle(GetShareCell(CallerShareRowName(FHost.CalledAppId()), 1)));
            if (Target && !IsWindowEnabled(Target)) Target = nullptr;
            break;
        }
        case TSaveNotice::None: break;
    }
    if (Target) PostMessageW(Target, WM_FILESAVED, static_cast<WPARAM>(-1), 0);
}

// ---------------------------------------------------------------------------
// The end

void TOpenDocuments::SaveTable()
{
    if (FOpenFileDT) FOpenFileDT->Save();
}

void TOpenDocuments::FreeRowObjects()
{
    // The worker reads the rows and the document works on its row's tables.
    if (FStrip) FStrip->StopWorker();
    FKept.clear();
    FDocument.reset();
    FKeepLive = nullptr;
    if (!FOpenFileDT) return;
    for (Integer I = 0; I < FOpenFileDT->ItemCount(); ++I) {
        TRow* R = FOpenFileDT->GetItem(I);
        for (TDataSlot* S : {&R->Data(), &R->Data2(), &R->Data3(), &R->Data4(), &R->Data5()}) S->Clear();
    }
}

void TOpenDocuments::FreeDocument()
{
    FKept.clear();
    FDocument.reset();
    FKeepLive = nullptr;
}

void TOpenDocuments::FreeTable()
{
    FKept.clear();
    FStrip.reset();
    FOpenFileDT.reset();
}

// ---------------------------------------------------------------------------
// The program's prompts

void TProgramPrompts::ShowMessage(const String& Text) { ShowInfoMsg(Text, EditionTitle); }

Integer TProgramPrompts::Ask(const String& Text, Cardinal Flags)
{
    return Application->MessageBox(Text, EditionTitle, Flags);
}

String TProgramPrompts::ChooseOpenFile(const String& Filter, const String& InitialDir)
{
    TOpenDialog D(nullptr);
    D.SetFilter(Filter);
    D.SetFileName(String());
    if (DirectoryExists(InitialDir)) D.SetInitialDir(InitialDir);
    return D.Execute() ? D.FileName() : String();
}

String TProgramPrompts::ChooseSaveFile(const String& Filter, const String& InitialDir, Integer DefaultFilter,
                                       Integer& FilterIndex)
{
    TSaveDialog D(nullptr);
    D.SetFilter(Filter);
    D.SetFileName(String());
    D.SetFilterIndex(DefaultFilter);
    if (DirectoryExists(InitialDir)) D.SetInitialDir(InitialDir);
    if (!D.Execute()) return String();
    FilterIndex = D.FilterIndex();
    return D.FileName();
}

bool TProgramPrompts::JpgOptions(TImageDraw& Document)
{
    TfrmJpgOption D(Application, FSkinData, FileOptionsRow(*Document.FileDT()),
                    [&Document](Integer Quality) { return Document.File().CalcJpgFileSize(Quality); });
    return D.ShowModal() == mrOk;
}

bool TProgramPrompts::BmpOptions(TImageDraw& Document)
{
    TfrmBmpOption D(Application, FSkinData, FileOptionsRow(*Document.FileDT()));
    return D.ShowModal() == mrOk;
}
