/*
 * Shows the effect and frame presets as pages of clickable tiles and applies the clicked one to
 * the live document. A page is FThumbDT, the rows of one table picked for the current tab; tiles,
 * scroll range and thumbnail jobs are worked out from it. ShowPresetPage rebuilds it and wakes the
 * worker, which gets a job from GetThumbInfo and hands the picture to SetThumbInfo, which stores
 * it in the row and redraws the tile. CreateControls must run before a page is shown, since it
 * makes the tabs, the box and the worker.
 */
#include "shell/win/PresetPanel.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/ImageFramesForm.h"
#include "dialogs/win/ThreadMakeThumb.h"
#include "document/ImageDraw.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/HyMediaPack.h"
#include "foundation/HyPresets.h"
#include "foundation/HySysUtils.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/win/Global_Helpers_Win.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HySysUtils_Win.h"
#include "document/ImageSelection.h"
#include "shell/EffectLauncherCore.h"
#include "shell/win/MainControlSlots.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTabs.h"

namespace C = PresetCell;

TPresetPanel::TPresetPanel(TComponent& Owner, TPresetPanelHost& Host) : FOwner(Owner), FHost(Host) {}

// The worker's callbacks capture this panel, so the worker is stopped before the members they use
// are destroyed.
TPresetPanel::~TPresetPanel() { StopWorker(); }

void TPresetPanel::StopWorker()
{
    // The worker is null until CreateControls has run.
    if (FMakeThumbThread) FMakeThumbThread->Stop();
}

TDataTable* TPresetPanel::TypeTable(Integer Type) const
{
    // Type 0 is the effects; any other value gives the frames. The result can be null, so callers
    // test it.
    return Type == 0 ? EffectPresetTable.get() : FramePresetTable.get();
}

void TPresetPanel::CreateControls()
{
    auto* Thumb = FHost.PresetArea();
    auto Type = [&](MainControl Name, Integer Tag, Integer X, const String& Caption) {
        auto* B = FHost.Controls().Put(Name, new TsfSkinSpeedButton(&FOwner));
        B->SetSkinData(FHost.SkinData());
        B->SetUseSkinSize(false);
        B->SetFlat(true);
        B->SetCaption(Caption);
        // The tag is the type index: sbEffectsClick compares it with the page type in use and
        // passes it to TypeTable.
        B->SetTag(Tag);
        B->SetGroupIndex(31);
        B->SetBounds(X, 2, 100, 24);
        B->SetParent(Thumb);
        B->OnClick = [this](TObject* S) { sbEffectsClick(S); };
        return B;
    };
    sbEffects = Type(MainControl::sbEffects, 0, 8, GetLangText(EffectText::Effects));
    sbFrames = Type(MainControl::sbFrames, 1, 112, GetLangText(EffectText::Frames));
    sbEffects->SetDown(true);

    tabThumb = FHost.Controls().Put(MainControl::tabThumb, new TsfSkinTabControl(&FOwner));
    tabThumb->SetSkinData(FHost.SkinData());
    tabThumb->SetBounds(2, 30, Thumb->Width() - 4, 24);
    tabThumb->SetParent(Thumb);
    tabThumb->OnChange = [this](TObject* S) { tabThumbChange(S); };

    boxScroll = FHost.Controls().Put(MainControl::boxScroll, new TsfSkinPanel(&FOwner));
    boxScroll->SetSkinData(FHost.SkinData());
    boxScroll->SetCaption(String());
    // The box is 2 * 86 + 8 = 180 wide, so the scroll bar placed at its right edge starts at 182.
    boxScroll->SetBounds(2, 56, 2 * 86 + 8, 400);
    boxScroll->SetParent(Thumb);
    ScrollBar1 = FHost.Controls().Put(MainControl::ScrollBar1, new TsfSkinScrollBar(&FOwner));
    ScrollBar1->SetSkinData(FHost.SkinData());
    ScrollBar1->SetKind(sbVertical);
    ScrollBar1->SetBounds(boxScroll->Left() + boxScroll->Width(), 56, 17, 400);
    ScrollBar1->SetParent(Thumb);
    ScrollBar1->OnChange = [this](TObject*) { DrawPresetThumbs(-1); };
    Thumb->OnResize = [this, Thumb](TObject*) {
        // The box starts at 56 and leaves 2 below it: an area 500 high gives 442, ending at 498. A
        // very low area still gets 40.
        const Integer H = std::max(Thumb->Height() - 58, 40);
        boxScroll->SetHeight(H);
        ScrollBar1->SetHeight(H);
        // False keeps the scroll position, pulled back if the taller box no longer lets the page
        // scroll that far.
        ScrollPresetThumbs(false);
    };

    FMakeThumbThread = std::make_unique<TMakeThumbThread>();
    FMakeThumbThread->FGetThumbInfo = [this](Integer& Type, Integer& Sub, String& File, TBitmap32*& Bmp,
                                             TBitmap32*& Mask, TRow*& Row, Integer& W, Integer& H, bool& OK) {
        GetThumbInfo(Type, Sub, File, Bmp, Mask, Row, W, H, OK);
    };
    FMakeThumbThread->FSetThumbInfo = [this](Integer W, Integer H, TBitmap32* D) { SetThumbInfo(W, H, D); };
    FMakeThumbThread->FApplyPresetEffect = [](TBitmap32& B, const TRow& Preset, TBitmap32* Mask) {
        // A row too short to hold the kind or value cell counts as 0 for it.
        const Integer Kind = Preset.ItemCount() > C::Kind ? Preset.GetItem(C::Kind)->Value() : 0;
        const Integer Value = Preset.ItemCount() > C::Value ? Preset.GetItem(C::Value)->Value() : 0;
        ApplyPresetPreview(B, Kind, Value, Mask);
    };
    // Started last, when all three callbacks are in place for it to call.
    FMakeThumbThread->Start();
}

// ---------------------------------------------------------------------------
// Pages

void TPresetPanel::FillPresetTabs()
{
    TDataTable* T = TypeTable(FThumbTypeIndex);
    if (!T) return;
    // While this is set tabThumbChange returns at once, so refilling the tabs neither overwrites
    // the page remembered in the table nor shows a page halfway through.
    FFillingTabs = true;
    TStrings* Tabs = tabThumb->Tabs();
    Tabs->Clear();
    for (const String& S : PresetTabCaptions(T->GetProp(LangColumn == 0 ? 0 : 2)->Text())) Tabs->Add(S);
    // A remembered page outside the new tabs is not selected.
    if (FThumbSubTypeIndex >= 0 && FThumbSubTypeIndex < Tabs->Count()) tabThumb->SetTabIndex(FThumbSubTypeIndex);
    FFillingTabs = false;
}

bool TPresetPanel::LoadFramePack(Integer Position)
{
    // Positions count four pages to a type, so the frame pages are 4 to 7 and read frame0.dat to
    // frame3.dat. Frame page 2 is position 6, file frame2.dat, which holds a nested pack.
    if (Position < 4 || Position > 7) return false;
    const String File = ProgramFolder + u"Media\\frame" + IntToStr(Position - 4) + u".dat";
    if (!FileExists(File)) return false;
    // Read into a table of its own, so a pack that fails halfway adds none of its rows to
    // FramePresetTable.
    auto Pack = std::make_unique<TDataTable>();
    bool Ok = false;
    // A damaged pack leaves an empty page, never an error out of a click.
    try {
        switch (Position) {
            case 4:
            case 5: Ok = LoadMediaPack(Pack.get(), File); break;
            case 6: Ok = LoadNestedMediaPack(Pack.get(), File); break;
            default: Ok = LoadGPImageMediaPack(Pack.get(), File); break;
        }
    } catch (const Exception& E) {
        LogStockError(File + u": " + E.Message());
        Ok = false;
    }
    if (!Ok || !FramePresetTable) return false;
    // The rows move over with their pictures.
    while (Pack->ItemCount() > 0) FramePresetTable->AddItem(Pack->ExtractItem(0));
    FPresetPackLoaded[Position - 4] = true;
    return true;
}

void TPresetPanel::ShowPresetPage()
{
    // The first page shown: the tables exist by now.
    if (tabThumb->Tabs()->Count() == 0 && TypeTable(FThumbTypeIndex)) {
        FThumbCaptionIndex = LangColumn + 2;
        // Property 8 of each table remembers its last page; tabThumbChange writes it.
        FThumbSubTypeIndex = TypeTable(FThumbTypeIndex)->GetProp(8)->Value();
        FillPresetTabs();
    }
    if (!FPresetPackLoaded[0]) FPresetPackLoaded[0] = LoadFramePack(4) || true;
    // Effect pages fall at 0 to 3 and need no pack; position 4 was dealt with just above, so the
    // test below starts past it.
    const Integer Position = FThumbTypeIndex * 4 + FThumbSubTypeIndex;
    if (Position > 4 && Position <= 7 && !FPresetPackLoaded[Position - 4]) {
        // A missing or damaged pack leaves its page empty; it is not read again.
        LoadFramePack(Position);
        FPresetPackLoaded[Position - 4] = true;
    }
    TDataTable* T = TypeTable(FThumbTypeIndex);
    // The page holds pointers to rows that stay in the table. Taking such a row out of the table
    // would leave FThumbDT, and a job under way, pointing at it.
    FThumbDT = T ? FilterPresetRows(*T, FThumbSubTypeIndex) : std::vector<TRow*>();
    CreatePresetThumbBoxes();
    FSize = PresetThumbSizeFor(FThumbTypeIndex, FThumbSubTypeIndex, T && T->GetProp(9)->AsBool());
    ScrollBar1->SetSmallChange(FSize.SmallChange);
    ScrollBar1->SetLargeChange(FSize.LargeChange);
    // A new page starts at the top. This also draws every tile, so it comes after the new rows,
    // boxes and sizes are set.
    ScrollPresetThumbs(true);
    // False keeps the pictures already made and just wakes the worker for this page.
    ClearPresetThumbCache(false);
}

// Boxes are added when a page has more rows than any before and are kept for later pages;
// DrawPresetThumbs hides the spare ones. boxScroll owns them, so FThumbBox only points at them.
void TPresetPanel::CreatePresetThumbBoxes()
{
    // The Chinese font comes with Windows from major version 6 (Vista); older systems fall back to
    // Tahoma.
    const bool Chinese = LangColumn == 0 && Win32MajorVersion >= 6;
    while (FThumbBox.size() < FThumbDT.size()) {
        auto* T = new TPaintBox32(boxScroll);
        T->SetBufferOversize(0);
        T->Font()->SetName(Chinese ? u"微软雅黑" : u"Tahoma");
        T->Font()->SetSize(Chinese ? 9 : 8);
        T->SetTag(TileCount());
        T->SetVisible(false);
        // FSize may still be that of the previous page here; DrawPresetThumbs sets the bounds
        // again before the tile is shown.
        T->SetBounds(0, 0, FSize.TileWidth, FSize.TileHeight);
        T->SetParent(boxScroll);
        T->OnClick = [this](TObject* S) { ApplyThumbnailPreset(TileIndexOf(S)); };
        T->OnMouseEnter = [this](TObject* S) { SetMouseOver(S, true); };
        T->OnMouseLeave = [this](TObject* S) { SetMouseOver(S, false); };
        T->OnPaintBuffer = [this](TObject* S) { DrawPresetThumbs(TileIndexOf(S)); };
        FThumbBox.push_back(T);
    }
}

Integer TPresetPanel::TileIndexOf(TObject* Sender) const
{
    for (Integer i = 0; i < TileCount(); ++i)
        if (FThumbBox[size_t(i)] == Sender) return i;
    return -1;
}

void TPresetPanel::SetMouseOver(TObject* Sender, bool Over)
{
    const Integer i = TileIndexOf(Sender);
    // The index must lie within the rows too, as there can be more boxes than rows.
    if (i < 0 || i >= Integer(FThumbDT.size())) return;
    FThumbDT[size_t(i)]->GetItem(C::MouseOver)->SetAsBool(Over);
    DrawPresetThumbs(i);
}

void TPresetPanel::ScrollPresetThumbs(bool ResetPosition)
{
    const Integer Page = PresetPageHeight(Integer(FThumbDT.size()), FSize);
    const Integer View = std::max(boxScroll->Height(), 1);
    // The range is 0 to Page - 1. A page of 1000 in a view of 400 gives 0 to 999 and a last
    // position of 600. A page of 300 gives 0 to 299, a bar page of 300 and position 0, with the
    // bar hidden.
    const Integer Max = std::max(Page - 1, 0);
    // The bar's page is at most the range: a larger one would put the
    // position below 0 and a short page's tiles down the box.
    ScrollBar1->SetRange(0, Max, ResetPosition ? 0 : std::min(ScrollBar1->Position(), std::max(Page - View, 0)),
                         std::min(View, Max + 1));
    ScrollBar1->SetVisible(Page > View);
    DrawPresetThumbs(-1);
}

void TPresetPanel::DrawPresetThumbs(Integer Index)
{
    // A negative index draws every box, spare ones included, so that those left from a longer page
    // get hidden.
    if (Index < 0) {
        for (Integer i = 0; i < TileCount(); ++i) DrawPresetThumbs(i);
        return;
    }
    if (Index >= TileCount()) return;
    TPaintBox32& Tile = *FThumbBox[size_t(Index)];
    const bool Shown = Index < Integer(FThumbDT.size());
    Tile.SetVisible(Shown);
    if (!Shown) return;
    // Scrolling moves the tiles themselves: the bounds are worked out from the bar's position at
    // each draw.
    const TRect R = PresetTileBounds(Index, FSize, ScrollBar1->Position());
    Tile.SetBounds(R.Left, R.Top, FSize.TileWidth, FSize.TileHeight);
    TBitmap32& B = *Tile.Buffer();
    B.SetSize(FSize.TileWidth, FSize.TileHeight);
    B.Clear(ColorToColor32(boxScroll->Color()));
    TRow& Row = *FThumbDT[size_t(Index)];
    // Until the worker has delivered a picture the tile is plain background, without caption or
    // highlight.
    if (auto* Thumb = Row.Data().As<TBitmap32>()) {
        if (Row.GetItem(C::Highlight)->AsBool())
            DrawItemHighlight(&B, 0, 0, FSize.TileWidth, FSize.TileHeight, 1);
        else if (Row.GetItem(C::MouseOver)->AsBool())
            DrawItemHighlight(&B, 0, 0, FSize.TileWidth, FSize.TileHeight, 2);
        Thumb->SetDrawMode(dmBlend);
        // Centred above the caption by the size stored in the row: a picture 60 wide in a tile 86
        // wide starts at 13.
        B.Draw((FSize.TileWidth - Row.GetItem(C::ThumbWidth)->Value()) / 2,
               (FSize.TileHeight - FSize.CaptionHeight - Row.GetItem(C::ThumbHeight)->Value()) / 2, Thumb);
        const String Caption = Row.GetItem(FThumbCaptionIndex)->Text();
        if (FSize.CaptionHeight > 0 && !Caption.empty()) {
            B.Font()->Assign(Tile.Font());
            const TRect CR{0, FSize.TileHeight - FSize.CaptionHeight, FSize.TileWidth, FSize.TileHeight};
            // A caption that fits is centred; a longer one is aligned left so that its beginning
            // stays readable.
            const bool Narrow = B.TextWidth(Caption) < FSize.TileWidth;
            B.TextoutW(CR, DT_SINGLELINE | DT_VCENTER | (Narrow ? DT_CENTER : DT_LEFT), Caption);
        }
    }
    Tile.Invalidate();
}

void TPresetPanel::ClearPresetThumbCache(bool Clear)
{
    // Effect previews are made from the live picture and go stale with it. Frame previews are made
    // without it, so their rows keep their pictures.
    if (Clear && EffectPresetTable)
        for (Integer i = 0; i < EffectPresetTable->ItemCount(); ++i) EffectPresetTable->GetItem(i)->Data().Clear();
    // A preview the worker is making from the picture before goes to no row:
    // its row is asked for again.
    if (Clear && FMakeThumbTypeIndex == 0) FMakeThumbRow = nullptr;
    if (Clear) DrawPresetThumbs(-1);
    if (FMakeThumbThread) FMakeThumbThread->Wake();
}

void TPresetPanel::sbEffectsClick(TObject* Sender)
{
    const Integer Tag = dynamic_cast<TComponent*>(Sender)->Tag();
    // A click on the type already shown changes nothing, so the page keeps its scroll position.
    if (Tag == FThumbTypeIndex) return;
    TDataTable* T = TypeTable(Tag);
    if (!T) return;
    FThumbTypeIndex = Tag;
    FThumbSubTypeIndex = T->GetProp(8)->Value();
    FillPresetTabs();
    ShowPresetPage();
}

void TPresetPanel::tabThumbChange(TObject*)
{
    if (FFillingTabs) return;
    FThumbSubTypeIndex = tabThumb->TabIndex();
    if (TDataTable* T = TypeTable(FThumbTypeIndex)) T->GetProp(8)->SetValue(FThumbSubTypeIndex);
    ShowPresetPage();
}

// ---------------------------------------------------------------------------
// The worker's jobs

void TPresetPanel::GetThumbInfo(Integer& ThumbType, Integer& ThumbSubType, String& FileName, TBitmap32*& ThumbBmp,
                                TBitmap32*& MaskBmp, TRow*& ThumbRow, Integer& ThumbWidth, Integer& ThumbHeight,
                                bool& OK)
{
    // Stays false through the early returns below, which tells the worker there is no job for now.
    OK = false;
    TRow* Job = NextPresetJob(FThumbDT);
    if (!Job) return;
    // SetThumbInfo is not told which row its picture belongs to, so the row and its type are kept
    // here until the result comes.
    FMakeThumbRow = Job;
    FMakeThumbTypeIndex = FThumbTypeIndex;
    ThumbType = FThumbTypeIndex;
    ThumbSubType = FThumbSubTypeIndex;
    ThumbWidth = FSize.ThumbWidth;
    ThumbHeight = FSize.ThumbHeight;
    ThumbRow = Job;
    FileName.clear();
    ThumbBmp = nullptr;
    MaskBmp = nullptr;
    // Frame jobs need no source picture or mask and go out with both null.
    if (FThumbTypeIndex == 0) {
        TImageDraw* Doc = FHost.LiveDocument();
        // While the document's own worker is making the source, no job goes out; its callback
        // wakes this worker again.
        if (!Doc || FOriThumbPending) return;
        if (Doc->Thumbnail().OriBmpThumbChanged()) {
            // Fitting a photo into the thumbnail takes long: on this thread it
            // came before the window's paint of a picture just opened. The
            // document's worker makes it and wakes this one when it is done
            // (the panel outlives the documents, whose destruction waits for
            // their worker).
            FOriThumbPending = true;
            Doc->Thumbnail().MakeThumbOfOriBmpAsync(ThumbWidth, ThumbHeight, [this] {
                // Cleared before the wake, or the next GetThumbInfo would still find it set and
                // give no job.
                FOriThumbPending = false;
                FMakeThumbThread->Wake();
            });
            return;
        }
        TCustomBitmap32* Thumb = Doc->Thumbnail().OriBmpThumb();
        // The source is made again unless it fits the box and touches it on at least one side. For
        // a box of 80 x 60, 80 x 45 is kept, while 90 x 60 and 70 x 50 are made again.
        if (!Thumb || Doc->Thumbnail().OriBmpThumbChanged() || Thumb->Width() > ThumbWidth ||
            Thumb->Height() > ThumbHeight ||
            (Thumb->Width() != ThumbWidth && Thumb->Height() != ThumbHeight))
            Doc->Thumbnail().MakeThumbOfOriBmp(ThumbWidth, ThumbHeight);
        {
            // Copied under the lock, so the worker reads a bitmap of the panel's own and the
            // document may replace its thumbnail meanwhile.
            auto Lock = Doc->Thumbnail().LockOriBmp();
            if (!FThumbSource) FThumbSource = std::make_unique<TBitmap32>();
            FThumbSource->Assign(Doc->Thumbnail().OriBmpThumb());
        }
        ThumbBmp = FThumbSource.get();
        // A mask in Data3 is preferred for the preview; Data2, which the effect itself uses,
        // serves when there is none.
        auto* Mask = Job->Data3().As<TBitmap32>();
        MaskBmp = Mask ? Mask : Job->Data2().As<TBitmap32>();
    }
    OK = true;
}

void TPresetPanel::SetThumbInfo(Integer ThumbWidth, Integer ThumbHeight, TBitmap32* D)
{
    // Takes ownership of D at once, so the early return below frees it.
    std::unique_ptr<TBitmap32> Result(D);
    // Null here when ClearPresetThumbCache dropped the job after the picture had changed.
    TRow* Row = FMakeThumbRow;
    FMakeThumbRow = nullptr;
    // The page changed meanwhile: the result has no row to go to.
    if (!PresetRowOnPage(FThumbDT, Row)) {
        // An empty result would be asked for again and again: the row keeps
        // an empty picture instead.
        return;
    }
    if (FMakeThumbTypeIndex == 1 && FThumbSubTypeIndex <= 1) ClearFrameGround(*Result);
    // DrawPresetThumbs centres the picture by these two cells, so they are set before the tile is
    // redrawn.
    Row->GetItem(C::ThumbWidth)->SetValue(ThumbWidth);
    Row->GetItem(C::ThumbHeight)->SetValue(ThumbHeight);
    Row->Data().Own(std::move(Result));
    if (FThumbTypeIndex == FMakeThumbTypeIndex)
        for (size_t i = 0; i < FThumbDT.size(); ++i)
            if (FThumbDT[i] == Row) DrawPresetThumbs(Integer(i));
}

// ---------------------------------------------------------------------------
// A click on a tile

void TPresetPanel::ApplyThumbnailPreset(Integer Index)
{
    if (Index < 0 || Index >= Integer(FThumbDT.size())) return;
    TImageDraw* Doc = FHost.LiveDocument();
    if (!Doc) return;
    TRow& Row = *FThumbDT[size_t(Index)];
    FHost.EndEffectDrawing();
    if (Doc->Canvas().DeleteCropShape()) Doc->SaveUndo();
    // True when the single selected object is a picture object; the preset then works on that
    // object instead of the whole picture.
    const bool OnBitmap = Doc->ObjectSelectedCount() == 1 && Doc->Shape() && Doc->Shape()->ShapeType() == shSmall;
    if (FThumbTypeIndex != 0) {
        ApplyFramePreset(Row, OnBitmap);
        return;
    }

    const Integer Kind = Row.GetItem(C::Kind)->Value();
    Doc->EffectRun().SetEffectSmall(OnBitmap);
    if (!OnBitmap && Kind >= 1 && Kind <= 33 && Doc->SelectionExists() && !Doc->Canvas().CropEnabled()) {
        Application->MessageBox(GetLangText(MainText::SelectionOutsidePicture), EditionTitle,
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    Doc->SetEffectMode(static_cast<TEffectMode>(Kind));
    // These two have no settings, so they run at once without a dialog, are kept, and the mode
    // goes back to none.
    if (Kind == emGrayscale || Kind == emInvert) {
        Doc->EffectRun().EffectBegin();
        Doc->EffectRun().EffectDo(0, false);
        Doc->EffectRun().EffectEnd(true);
        Doc->Draw();
        Doc->SetEffectMode(emNone);
        return;
    }
    // Multiplied as 64-bit: 50000 x 50000 is 2500000000, past what a 32-bit Integer holds.
    Int64 Pixels = Int64(Doc->Width()) * Doc->Height();
    if (Doc->SelectionExists()) {
        // With a selection the question depends on its bounding rectangle: 300 x 200 counts as
        // 60000 pixels, however large the picture is.
        const TRect R = Doc->SelectionShape()->RegionRect();
        Pixels = Int64(R.Right - R.Left) * (R.Bottom - R.Top);
    }
    if (PresetAsksSize(static_cast<TEffectMode>(Kind), OnBitmap, Pixels)) {
        const String Text = GetLangText(EffectText::LargePictureEffectQuestion);
        // OnAskLarge, when set, answers in place of the message box.
        const bool Go = OnAskLarge ? OnAskLarge(Text)
                                   : Application->MessageBox(Text, EditionTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (!Go) {
            Doc->SetEffectMode(emNone);
            return;
        }
    }
    // The mask still belongs to the row. It is lent for the dialog and taken back after it, so a
    // later effect does not pick it up.
    Doc->EffectRun().SetEffectMaskBmp(Row.Data2().As<TCustomBitmap32>());
    FHost.ShowEffectDialog(Row.GetItem(FThumbCaptionIndex)->Text());
    Doc->EffectRun().SetEffectMaskBmp(nullptr);
}

// A frame tile: the frame dialog over the document's frame run.
void TPresetPanel::ApplyFramePreset(TRow& Row, bool OnBitmap)
{
    TImageDraw* Doc = FHost.LiveDocument();
    // The settings table is dereferenced for the dialog below, so nothing is started before it is
    // loaded.
    if (!Doc || !Settings::Loaded()) return;
    Doc->FrameRun().SetFrameSmall(OnBitmap);
    Doc->FrameRun().SetFrameType(FThumbSubTypeIndex);
    Doc->FrameRun().SetFrameMode(Row.GetItem(C::Kind)->Value());
    // Page 2 rows carry a table of their own in Data3, handed to the dialog; page 3 rows carry a
    // mask in Data2. The other pages pass neither.
    TDataTable* Table = FThumbSubTypeIndex == 2 ? Row.Data3().As<TDataTable>() : nullptr;
    if (FThumbSubTypeIndex == 3) Doc->FrameRun().SetFrameMaskBmp(Row.Data2().As<TCustomBitmap32>());
    auto Dialog = std::make_unique<TfrmImageFrames>(Application, FHost.SkinData(), *Doc, *Settings::Table(), Table,
                                                    &FHost.Services(), FHost.PanelBackColor());
    Dialog->SetLeft(FHost.DialogPlaces().Frames.X);
    Dialog->SetTop(FHost.DialogPlaces().Frames.Y);
    // The run is opened before the dialog shows and closed with its answer, so Cancel ends it too.
    Doc->FrameRun().FrameBegin();
    const bool Ok = Dialog->ShowModal() == mrOk;
    Doc->FrameRun().FrameEnd(Ok);
    FHost.DialogPlaces().Frames = {Dialog->Left(), Dialog->Top()};
    // The dialog goes before the mask is taken back and the host is told, but after its position
    // has been read.
    Dialog.reset();
    Doc->FrameRun().SetFrameMaskBmp(nullptr);
    FHost.AfterModalDialog();
    // A frame over the picture limit, or past the room the picture objects
    // share, was not kept: say why.
    if (Ok && Doc->FrameRun().FrameRefused())
        FHost.ShowDocumentMessage(PictureLimitRow(OnBitmap ? MainText::PictureObjectsFull : MainText::PictureWouldPassLimit));
}
