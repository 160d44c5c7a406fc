#include "document/ImageDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Component/Raster32/Ras32_Types.h"
#include "document/CoveredArea.h"
#include "document/ImageCrop.h"
#include "document/ImageSelection.h"
#include "document/ObjectRows.h"
#include "document/ImageSmall.h"
#include "document/WatermarkLayer.h"
#include "document/base/SidecarNames.h"
#include "filters/HyRas32Filters.h"
#include "filters/ImageWarping.h"
#include "filters/Ras32_Filters.h"
#include "foundation/HyFileUtils.h"
#include "foundation/PictureFault.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/SysUtils.h"

// Defined once here rather than inline in its header: GCC for 32-bit Windows
// gave the inline copies different alignments and sizes from unit to unit.
TImageDrawHooks ImageDrawHooks;

// ---------------------------------------------------------------------------
// TImageDraw

using ImageDrawRows::RowShape;

namespace {
// Rows and properties that a reader brought in may be shorter than the
// layout says: a missing cell reads as an empty one.
TCell* CellAt(const TRow* Row, Integer Index)
{
    return Row && Index >= 0 && Index < Row->ItemCount() ? Row->GetItem(Index) : nullptr;
}
TCell* PropAt(const TDataTable* Table, Integer Index) { return CellAt(Table->PropertyRow(), Index); }
String TextAt(const TCell* Cell) { return Cell ? Cell->Text() : String(); }
// A cell that is no number (a damaged document's) reads as 0.
Integer ValueAt(const TCell* Cell) { return Cell ? StrToIntDef(Trim(Cell->Text()), 0) : 0; }
bool BoolAt(const TCell* Cell) { return Cell && StrToBoolDef(Trim(Cell->Text()), false); }

std::unique_ptr<TCustomBitmap32> NewBitmap(Integer W = 0, Integer H = 0)
{
    auto B = std::make_unique<TCustomBitmap32>();
    if (W > 0 && H > 0) B->SetSize(W, H);
    return B;
}

// Some pixel is not fully opaque.
bool HasTransparentPixels(const TCustomBitmap32& B)
{
    const TColor32* P = B.Bits();
    const size_t N = static_cast<size_t>(B.Width()) * static_cast<size_t>(B.Height());
    return P && std::any_of(P, P + N, [](TColor32 C) { return (C >> 24) != 0xFF; });
}

std::unique_ptr<TCustomBitmap32> CopyOf(TCustomBitmap32* Src)
{
    auto B = NewBitmap();
    if (Src) B->Assign(Src);
    return B;
}

// A square of Size with a one-pixel black border.
std::unique_ptr<TCustomBitmap32> BorderedSquare(Integer Size, TColor32 Fill)
{
    auto B = NewBitmap(Size, Size);
    B->Clear(Fill);
    B->FrameRectS(0, 0, Size, Size, 0xFF000000);
    return B;
}

// Anti-aliased shape pictures: each pixel's coverage of the shape, sampled
// 4 x 4 per pixel, as the alpha of Fill; pixels within the outline band are
// black. Inside(x, y, Inset) tells whether a point lies inside the shape
// shrunk by Inset.
template <class F>
std::unique_ptr<TCustomBitmap32> AntialiasedShape(Integer W, Integer H, TColor32 Fill, F Inside)
{
    auto B = NewBitmap(W, H);
    B->Clear(0x00FFFFFF);
    B->SetDrawMode(dmBlend);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            Integer Outer = 0, Inner = 0;
            for (Integer sy = 0; sy < 4; ++sy)
                for (Integer sx = 0; sx < 4; ++sx) {
                    Single px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
                    if (Inside(px, py, 0.0f)) ++Outer;
                    if (Inside(px, py, 1.0f)) ++Inner;
                }
            if (Outer == 0) continue;
            // The outline is what lies within one pixel of the edge.
            TColor32 C = Inner * 2 >= Outer ? Fill : 0xFF000000;
            B->SetPixel(x, y, (C & 0x00FFFFFF) | (static_cast<TColor32>(Outer * 255 / 16) << 24));
        }
    return B;
}

std::unique_ptr<TCustomBitmap32> Disc(TColor32 Fill)
{
    // The ellipse (0, 0, 6, 6) through the pixel centres: centre pixel
    // (3, 3), whose middle is at 3.5 in the coordinates of the pixel edges
    // the samples use, radius 3, and the pen half a pixel on either side.
    return AntialiasedShape(7, 7, Fill, [](Single x, Single y, Single Inset) {
        Single dx = x - 3.5f, dy = y - 3.5f, R = 3.0f + 0.5f - Inset;
        return dx * dx + dy * dy <= R * R;
    });
}

// The handle pictures the objects draw.
THandlePictures BuildHandlePictures()
{
    THandlePictures H;
    H.CtrBmpY = BorderedSquare(7, 0xFFFFFF00);
    H.CtrBmpG = BorderedSquare(7, 0xFF00FF00);
    H.CtrBmpB = BorderedSquare(7, 0xFF87CEEB);
    H.CtrBmpW = BorderedSquare(6, 0xFFFFFFFF);
    H.CtrBmpW2 = Disc(0xFFFFFFFF);
    H.CtrBmpY2 = Disc(0xFFFFFF00);
    H.CtrBmpG2 = Disc(0xFF00FF00);
    H.CtrBmpY3 = AntialiasedShape(9, 9, 0xFFFFFF00, [](Single x, Single y, Single Inset) {
        // The diamond (4, 0), (8, 4), (4, 8), (0, 4), through the pixel centres.
        // The pen, half a pixel either side of the edges, reaches 0.5 x the
        // square root of 2 further in this distance.
        return std::fabs(x - 4.5f) + std::fabs(y - 4.5f) <= 4.0f + 0.7071f - Inset * 1.4142f;
    });
    H.CtrBmpAH = NewBitmap(15, 7);
    H.CtrBmpAH->Clear(0x00FFFFFF);
    H.CtrBmpAH->SetDrawMode(dmBlend);
    const TColor32 Blue = 0xFF0000FF;
    H.CtrBmpAH->HorzLine(0, 3, 14, Blue);
    H.CtrBmpAH->HorzLine(1, 2, 13, Blue);
    H.CtrBmpAH->HorzLine(1, 4, 13, Blue);
    static const TPoint Head[] = {{3, 0}, {2, 1}, {3, 1}, {2, 5}, {3, 5}, {3, 6},
                                  {11, 0}, {11, 1}, {12, 1}, {11, 5}, {12, 5}, {11, 6}};
    for (const TPoint& P : Head) H.CtrBmpAH->SetPixel(P.X, P.Y, Blue);
    H.CtrBmpAV = NewBitmap(7, 15);
    H.CtrBmpAV->SetDrawMode(dmBlend);
    for (Integer y = 0; y < 15; ++y)
        for (Integer x = 0; x < 7; ++x) H.CtrBmpAV->SetPixel(x, y, H.CtrBmpAH->Pixel(y, 6 - x));
    // The selection outline's stripes: black where (x + y) mod 8 < 4.
    H.BrushBitmap = NewBitmap(8, 8);
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) H.BrushBitmap->SetPixel(x, y, (x + y) % 8 < 4 ? 0xFF000000 : 0xFFFFFFFF);
    return H;
}

}  // namespace

TImageDraw::TImageDraw(TImageDrawView* AOwner, TImageDrawOptions Options)
    : FOwner(AOwner), FLanguageIndex(Options.LanguageIndex),
      FSkipCoveredObjects(Options.SkipCoveredObjects),
      FKeptPictures(Options.KeptPictures ? *Options.KeptPictures : TKeptPictures::Program()),
      FSrcBmpBitsPixelPer(Options.BitsPerPixel)
{
    // The document's helpers: selection, paint tools, effects, frames, undo, guides.
    FSelectedIds = std::make_unique<TRow>();
    FPaintTools = std::make_unique<TPaintTools>(*this);
    FEffectRun = std::make_unique<TEffectRun>(*this);
    FEffectBrush = std::make_unique<TEffectBrush>(*this);
    FFrameRun = std::make_unique<TFrameRun>(*this);
    FUndo = std::make_unique<TUndoHistory>(*this);

    FGuides = std::make_unique<TGuidesAndRuler>([this] { SetChanged(false); }, [this] {
        const TPoint P1 = FGuides->RulerP1(), P2 = FGuides->RulerP2();
        if (FEvents.OnRulerChanged) FEvents.OnRulerChanged(this, P1.X, P1.Y, P2.X, P2.Y);
    });
    // The layer that draws the handles and frames over the picture.
    FControlLayer = FOwner->Layers()->Add<TPositionedLayer>();
    FControlLayer->SetLayerOptions(LOB_VISIBLE);
    FControlLayer->OnPaint = [this](TObject* Sender, TCustomBitmap32* Buffer) {
        FOverlay->PaintControlLayer(Sender, Buffer);
    };
    // A document that cannot be built leaves no layer painting through it.
    auto DropLayer = ScopeExit([this] {
        FControlLayer->OnPaint = nullptr;
        delete FControlLayer;
        FControlLayer = nullptr;
    });
    FBitmap = FOwner->Bitmap();
    // Empty tables and pictures.
    FDT = std::make_unique<TDataTable>();
    FFileDT = std::make_unique<TDataTable>();
    FSelectionDT = std::make_unique<TDataTable>();
    FOriBmp = NewBitmap();
    FSrcBmp = NewBitmap();
    FWatermark = std::make_unique<TWatermarkLayer>(*this);
    const String& ImageFile = Options.ImageFile;
    TStream* P = Options.Stream;
    const bool T = Options.Transparent;
    FFile->SetFileNames(ImageFile, ifUnknown, String());
    // The picture and the tables: from a document stream, an image file (with its
    // sidecar when there is one), the clipboard, or a new blank canvas.
    bool FromStream = P != nullptr;
    bool IsNew = false;
    bool HasFile = !ImageFile.empty() && FileExists(ImageFile);
    if (FromStream) {
        if (HasFile) FFile->SetFileNames(ImageFile, GetImageTypeByExt(ImageFile), SidecarName(ImageFile));
        FFile->LoadDocumentStream(*P);
    } else if (HasFile) {
        FFile->SetFileNames(ImageFile, GetImageTypeByExt(ImageFile), SidecarName(ImageFile));
        const bool Sidecar = FFile->LoadSidecar();
        if (!Sidecar) {
            InitNewTables(0xFFFFFF, T);
            if (Options.Opened.Bytes) {
                FOriBmpFileMS = std::move(Options.Opened.Bytes);
                FOriBmpFileMS->SetPosition(0);
            } else {
                FOriBmpFileMS = std::make_unique<TMemoryStream>();
                FOriBmpFileMS->LoadFromFile(ImageFile);
            }
            FDT->GetProp(ObjProp::OriFileName)->SetText(EscapeCellText(ExtractFileName(ImageFile)));
            if (Options.Opened.Picture && !Options.Opened.Picture->Empty()) {
                FSrcBmp = std::move(Options.Opened.Picture);
            } else if (Options.Decoded) {
                FSrcBmp = CopyOf(Options.Decoded);
            } else {
                // The bytes just read are the picture: no second read.
                std::unique_ptr<TCustomBitmap32> Decoded;
                TImageLoadStatus Status;
                if (ImageDrawHooks.DecodePicture) Decoded = ImageDrawHooks.DecodePicture(*FOriBmpFileMS, &Status);
                FOriBmpFileMS->SetPosition(0);
                if (!Decoded || Decoded->Empty()) {
                    // Said as opening says it, by what the decoder found (a kind
                    // of JPEG it does not read is no damaged file); without its
                    // word, damaged when the bytes begin as a picture's.
                    if (Status.Result == ilrMissing || Status.Result == ilrLoaded)
                        Status.Result = ReadImageSignature(FOriBmpFileMS.get()) != ifUnknown ? ilrDamaged : ilrUnsupported;
                    throw EImageDraw(PictureRefusal(ImageFile, Status).Text);
                }
                FSrcBmp = std::move(Decoded);
            }
            // A picture whose format keeps transparency in a palette (GIF, or
            // PNG with a transparent palette entry) has no alpha channel, yet
            // transparent pixels: they open on a transparent canvas, as a
            // picture with alpha does, so that editing and saving keep them.
            if (!T && HasTransparentPixels(*FSrcBmp)) FDT->GetProp(ObjProp::CanvasTransparent)->SetAsBool(true);
            FOriBmp = CopyOf(FSrcBmp.get());
            FRasterIsOriginal = true;
            // Opened as it is on disk: a document file saved with another
            // picture goes aside, and the user hears of it.
            FFile->SetStaleSidecarAside();
        }
    } else if (Options.FromClipboard) {
        // A new picture is held to the picture limit on every road (the
        // clipboard, a capture, the settings' size): a larger one could not
        // be opened again once saved.
        if (Options.ClipboardPicture)
            CheckPicturePixels(Options.ClipboardPicture->Width(), Options.ClipboardPicture->Height());
        FSrcBmp = CopyOf(Options.ClipboardPicture);
        FOriBmp = CopyOf(FSrcBmp.get());
        FRasterIsOriginal = true;
        InitNewTables(0xFFFFFF, false);
        IsNew = true;
    } else {
        CheckPicturePixels(Options.Width, Options.Height);
        FSrcBmp->SetSize(Max(Options.Width, 0), Max(Options.Height, 0));
        TCustomBitmap32* Pattern = Options.CanvasPattern;
        if (Pattern && !Pattern->Empty())
            DrawTiledFrame(Pattern, FSrcBmp.get(), FSrcBmp->BoundsRect(), false);
        else
            FSrcBmp->Clear(T ? 0x00FFFFFF : ColorToColor32(Options.Color));
        FOriBmp = CopyOf(FSrcBmp.get());
        FRasterIsOriginal = true;
        InitNewTables(Options.Color, T);
        IsNew = true;
    }
    // The working raster and the original image draw opaque whatever they were copied from.
    FSrcBmp->SetDrawMode(dmOpaque);
    // The bit depth the caller did not know comes from the file information.
    if (FSrcBmpBitsPixelPer == -1)
        FSrcBmpBitsPixelPer =
            FFileDT->ItemCount() > 0 ? ValueAt(CellAt(FFileDT->GetItem(0), FileCell::BitsPerPixel)) : 0;
    FHandles = BuildHandlePictures();
    // Selections are not restored from a sidecar file.
    if (!FromStream && SelectionExists()) FDT->RemoveItemByIndex(FDT->ItemCount() - 1);
    // The readers migrate old layouts and build the objects of the rows they read.
    // A stored watermark row is dropped: the watermark is a layer of its own now.
    for (Integer i = FDT->ItemCount() - 1; i >= 0; --i)
        if (TextAt(CellAt(FDT->GetItem(i), ObjCol::Name)) == u"Watermark")
            FDT->RemoveItemByIndex(i);
    // The watermark the settings switch on.
    if (const TRow* WatermarkRow = Options.WatermarkRow; WatermarkRow && BoolAt(CellAt(WatermarkRow, 0))) {
        auto Cell = [&](Integer i) { return ValueAt(CellAt(WatermarkRow, i)); };
        TWatermarkSettings W;
        W.Enabled = true;
        W.FileName = UnescapeCellText(TextAt(CellAt(WatermarkRow, 1)));
        W.LocationType = Cell(2), W.Location = Cell(3), W.LocationED1 = Cell(4), W.LocationED2 = Cell(5);
        W.LocationSD1 = Cell(6), W.LocationSD2 = Cell(7), W.Angle = Cell(8), W.Opacity = Cell(9);
        W.UseTC = BoolAt(CellAt(WatermarkRow, 10)), W.TC = Cell(11);
        FWatermark->AddWatermark(W);
    }
    // The guides and the ruler stored with the document.
    FGuides->Read(*FDT->PropertyRow());
    // A new picture, a stream or an added watermark is not yet saved.
    FChanged = FWatermark->Enabled() || FromStream || IsNew;
    // The top selection or crop frame of a document stream becomes current.
    if (SelectionExists() || CropExists()) {
        TRow* Top = FDT->GetItem(FDT->ItemCount() - 1);
        if (TImgShape* S = RowShape(Top)) {
            S->Select();
            SetCurrentShape(S->Id());
        }
    }
    DropLayer.Dismiss();
}

TImageDraw::~TImageDraw()
{
    // The thumbnail worker reads FOriBmp and writes the thumbnail: it ends first.
    FThumbnail->WaitThumbWorker();
    FCurrentShape = nullptr;
    FDT.reset();  // the rows own their objects
    FWatermark.reset();
    if (FControlLayer) {
        FControlLayer->OnPaint = nullptr;
        delete FControlLayer;  // removes itself from the view
    }
}

void TImageDraw::InitNewTables(TColor CanvasColor, bool Transparent)
{
    FFileDT->Init(5, 20);
    FDT->SetPropCount(50);
    FDT->GetProp(ObjProp::CanvasColor)->SetValue(CanvasColor);
    FDT->GetProp(ObjProp::CanvasTransparent)->SetAsBool(Transparent);
}

void TImageDraw::SetChanged(bool UndoStateDue)
{
    FChanged = true;
    if (UndoStateDue) FModified = true;
    if (FEvents.OnChanged) FEvents.OnChanged(this);
}

void TImageDraw::ShapeStateChanged()
{
    if (FEvents.OnShapeStateChanged) FEvents.OnShapeStateChanged(this);
    SetChanged(true);
}

void TImageDraw::TakeContent(TDocumentContent Content)
{
    FFileDT = std::move(Content.FileDT);
    FDT = std::move(Content.DT);
    FSelectionDT = std::move(Content.SelectionDT);
    FOriBmpFileMS = std::move(Content.OriFile);
    FOriBmp = std::move(Content.OriBmp);
    FSrcBmp = std::move(Content.SrcBmp);
}

void TImageDraw::MarkSaved()
{
    FChanged = false;
    if (FEvents.OnChanged) FEvents.OnChanged(this);
}

TImgShape* TImageDraw::GetShapeByName(const String& ShapeName) const
{
    for (Integer i = 0; i < FDT->ItemCount(); ++i) {
        if (TextAt(CellAt(FDT->GetItem(i), ObjCol::Name)) == ShapeName) return RowShape(FDT->GetItem(i));
    }
    return nullptr;
}

Integer TImageDraw::IndexOfShapeId(Integer Id) const
{
    // A damaged document's row whose id is no number matches no id.
    for (Integer i = 0; i < FDT->ItemCount(); ++i) {
        Integer Value;
        if (TryStrToInt(Trim(TextAt(CellAt(FDT->GetItem(i), ObjCol::Id))), Value) && Value == Id) return i;
    }
    return -1;
}

TImgShape* TImageDraw::FindCurrentShape() const
{
    Integer i = IndexOfShapeId(FShapeId);
    return i >= 0 ? RowShape(FDT->GetItem(i)) : nullptr;
}

void TImageDraw::SetCurrentShape(Integer Id)
{
    FShapeId = Id;
    if (Id == -1) {
        FCurrentShape = nullptr;
        FObjectType = shNone;
        return;
    }
    FCurrentShape = FindCurrentShape();
    FObjectType = FCurrentShape ? FCurrentShape->ShapeType() : shNone;
}

void TImageDraw::SetControlMode(TControlMode Value)
{
    if (FControlMode == Value) return;
    FControlMode = Value;
    FControlLayer->Update(FOwner->GetViewportRect());
}

void TImageDraw::SetScale(Single Value)
{
    // The selection's outline follows the zoom (selection object).
    FScale = Value;
}

Integer TImageDraw::OffsetHorz() const { return static_cast<Integer>(Round(FOwner->OffsetHorz())); }
Integer TImageDraw::OffsetVert() const { return static_cast<Integer>(Round(FOwner->OffsetVert())); }

void TImageDraw::SetTimeString(const String& Value)
{
    FTimeString = Value;
    if (FEvents.OnTimeStringChanged) FEvents.OnTimeStringChanged(this);
}

TImgSelection* TImageDraw::SelectionShape() const
{
    if (auto* S = dynamic_cast<TImgSelection*>(FCurrentShape)) return S;
    if (!SelectionExists()) return nullptr;
    return dynamic_cast<TImgSelection*>(RowShape(FDT->GetItem(FDT->ItemCount() - 1)));
}

// ---------------------------------------------------------------------------
// View bitmap and watermark layer

void TImageDraw::InitBitmap()
{
    FBitmap->SetSize(FSrcBmp->Width(), FSrcBmp->Height());
    if (BoolAt(PropAt(FDT.get(), ObjProp::CanvasTransparent))) {
        FCanvasTransparent = true;
        FCanvasColor = 0xFFFFFFFF;
    } else {
        FCanvasTransparent = false;
        TCell* Color = PropAt(FDT.get(), ObjProp::CanvasColor);
        FCanvasColor = ColorToColor32(Color ? ValueAt(Color) : 0xFFFFFF);
    }
    FSrcBmpRect = FSrcBmp->BoundsRect();
    FWatermark->Render(FBitmap->Width(), FBitmap->Height(), FSrcBmpRect);
}

bool TImageDraw::ImageRestore()
{
    {
        auto Lock = FThumbnail->LockOriBmp();
        if (!ImageRestoreEnabled()) return false;
        FSrcBmp = CopyOf(FOriBmp.get());
    }
    FSrcBmp->SetDrawMode(dmOpaque);
    FSrcBmpChanged = true;
    InitBitmap();
    SetChanged(true);
    return true;
}

void TImageDraw::SaveFirstUndoState()
{
    if (FRasterIsOriginal)
        FUndo->SaveUndoFirstOfOriginal();
    else
        FUndo->SaveUndoFirst();
    FRasterIsOriginal = false;
}

void TImageDraw::SrcBmpToOriBmp()
{
    FUndo->KeepOriginalInFirst();
    {
        auto Lock = FThumbnail->LockOriBmp();
        FOriBmp->Assign(FSrcBmp.get());
        FThumbnail->SetOriBmpThumbChanged(true);
    }
    SetChanged(false);
    ImageDrawRows::SetText(*FDT->PropertyRow(), ObjProp::OriFileName, String());
    if (FEvents.OnOriBmpChanged) FEvents.OnOriBmpChanged(this);
}

// ---------------------------------------------------------------------------
// Composition

void TImageDraw::DrawEffects(TImgShape* Shape, TCustomBitmap32* Target)
{
    Shape->Effects().PrepareEffects();
    Shape->Effects().DrawEffectBitmaps(Target);
}

void TImageDraw::Draw()
{
    // The view's bitmap tells its window once, when the composition is done:
    // each notice repaints the window and its control layer, which walks
    // every object, so a notice for each object drawn made it quadratic.
    FBitmap->BeginUpdate();
    auto Unbracket = ScopeExit([this] { FBitmap->EndUpdate(); });  // a drawing that throws
    FBitmap->SetDrawMode(dmBlend);
    FSrcBmp->SetDrawMode(dmOpaque);
    TImgShape* Crop = CropExists() ? RowShape(FDT->GetItem(FDT->ItemCount() - 1)) : nullptr;
    auto* CropPicture = dynamic_cast<TCropPicture*>(Crop);
    TCustomBitmap32* Dimmed = CropPicture ? CropPicture->AdjustSrcBmp() : nullptr;
    const bool DimOutside = Dimmed && FCurrentShape && FCurrentShape->StyleId() == 0;
    TCustomBitmap32* Base = DimOutside ? Dimmed : FSrcBmp.get();
    // The base, drawn opaque over the whole view bitmap, replaces every pixel
    // of the clear: with one of the same size the clear is skipped (a
    // whole-picture pass on every mouse step).
    if (Base->Width() != FBitmap->Width() || Base->Height() != FBitmap->Height()) FBitmap->Clear(0x00FFFFFF);
    if (DimOutside) {
        Dimmed->SetDrawMode(dmOpaque);
        FBitmap->Draw(0, 0, Dimmed);
        const TRect R = Crop->SRect();
        FBitmap->Draw(R.Left, R.Top, R, FSrcBmp.get());
    } else {
        FBitmap->Draw(0, 0, FSrcBmp.get());
    }
    FWatermark->DrawOnto(*FBitmap);
    const std::vector<bool> Covered = CoveredObjects();
    // Covered objects are drawn here, where nothing shows.
    TCustomBitmap32 Unseen;
    if (std::find(Covered.begin(), Covered.end(), true) != Covered.end()) Unseen.SetSize(1, 1);
    for (Integer i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* Shape = RowShape(FDT->GetItem(i));
        if (!Shape || Shape->Hided() || Shape->ShapeType() == shCrop) continue;
        const bool Editing = Shape->Creating() || Shape->Adjusting();
        if (Covered[static_cast<size_t>(i)]) {
            if (!Shape->DrawPicture(Shape->Bitmap32(), &Unseen) && Shape->DrawKeepsWork()) Shape->Draw(&Unseen);
        } else {
            if (!Editing) Shape->Effects().DrawEffectBitmaps(nullptr);
            // An object being edited changes on every step: no picture for it.
            if (Editing) Shape->FreePicture();
            if (Editing || !Shape->DrawPicture(Shape->Bitmap32())) Shape->Draw(nullptr);
        }
        if (!Editing) {
            Shape->SetChanged2(false);
            Shape->SetRotated2(false);
        }
    }
    std::vector<TDrawnObject> Drawn;
    const bool Valid = !CropExists() && TDrawCache::Collect(*FDT, Drawn, false);
    FDrawCache.Remember(std::move(Drawn), Valid, *FSrcBmp);
    Unbracket.Dismiss();
    FBitmap->EndUpdate();
    FBitmap->Changed();
    if (FControlLayer) FControlLayer->Changed();
}

std::vector<bool> TImageDraw::CoveredObjects()
{
    const Integer Count = FDT->ItemCount();
    std::vector<bool> Covered(static_cast<size_t>(Count), false);
    TCoveredArea Cover(FBitmap->Width(), FBitmap->Height());
    // From the topmost object down, so that what covers an object is known
    // when it is reached. Where the effects go is worked out here: they are
    // part of an object's reach (they are made when drawn).
    for (Integer i = Count - 1; i >= 0; --i) {
        TImgShape* Shape = RowShape(FDT->GetItem(i));
        if (!Shape || Shape->Hided() || Shape->ShapeType() == shCrop) continue;
        const bool Editing = Shape->Creating() || Shape->Adjusting();
        if (!Editing) Shape->Effects().MeasureEffects();
        if (!FSkipCoveredObjects) continue;
        TRect Reach;
        const bool Known = Shape->DrawnBounds(!Editing, Reach);
        const bool Under = Known && Cover.Covers(Reach);
        // Only an object whose drawing blends over what lies below and reads
        // nothing else of it is left out.
        if (Under && !Editing && Shape->CachesPicture()) {
            Covered[static_cast<size_t>(i)] = true;
            continue;
        }
        // Another kind may read the pixels below it beyond those it paints:
        // what lies under it must then be drawn, unless nothing it paints shows.
        if (!Under && !Shape->CachesPicture()) Cover.Clear();
        TRect Opaque;
        if (!Editing && Shape->OpaqueArea(Opaque)) Cover.Add(Opaque);
    }
    return Covered;
}

namespace {
using namespace DrawArea;

// Copies the pixels of Src inside R (which lies inside both) into Dst.
void CopyArea(TCustomBitmap32& Dst, const TCustomBitmap32& Src, const TRect& R, Integer SrcX, Integer SrcY,
              Integer DstX, Integer DstY)
{
    const size_t N = static_cast<size_t>(R.Right - R.Left) * sizeof(TColor32);
    for (Integer y = 0; y < R.Bottom - R.Top; ++y)
        std::memcpy(Dst.GetPixelPtr(DstX, DstY + y), Src.GetPixelPtr(SrcX, SrcY + y), N);
}
}  // namespace

TRect TImageDraw::VisibleImageRect() const
{
    const TRect V = FOwner->GetViewportRect();
    const Single S = FScale > 0 ? FScale : 1;
    const Single OX = FOwner->OffsetHorz(), OY = FOwner->OffsetVert();
    // Whole pixels that any part of the viewport shows.
    return TRect{static_cast<Integer>(std::floor((V.Left - OX) / S)), static_cast<Integer>(std::floor((V.Top - OY) / S)),
                 static_cast<Integer>(std::ceil((V.Right - OX) / S)), static_cast<Integer>(std::ceil((V.Bottom - OY) / S))};
}

TRect TImageDraw::DrawChanged(const TRect& Visible)
{
    const TRect Whole = FBitmap->BoundsRect();
    std::vector<TDrawnObject> Now;
    if (!FDrawCache.Holds(*FSrcBmp, *FBitmap) || CropExists() || !TDrawCache::Collect(*FDT, Now, true)) {
        Draw();
        return Whole;
    }
    const TRect Seen = Empty(Visible) ? Whole : Intersection(Visible, Whole);
    const TRect Area = FDrawCache.Update(std::move(Now), Whole, Seen);
    if (Empty(Area)) return TRect{};

    // Every object drawn over the area paints its whole extent: the pixels it
    // reaches outside the area are kept aside and put back.
    TRect Reach = Area;
    for (const TDrawnObject& D : FDrawCache.Drawn())
        if (!Empty(Intersection(D.Bounds, Area))) Reach = Union(Reach, D.Bounds);
    Reach = Intersection(Reach, Whole);
    TCustomBitmap32 Kept;
    Kept.SetSize(Reach.Right - Reach.Left, Reach.Bottom - Reach.Top);
    CopyArea(Kept, *FBitmap, Reach, Reach.Left, Reach.Top, 0, 0);

    // As in Draw, one notice when the area is composed (the reach outside
    // it is put back as it was, so the window shows no half-drawn step).
    FBitmap->BeginUpdate();
    auto Unbracket = ScopeExit([this] { FBitmap->EndUpdate(); });
    FBitmap->SetDrawMode(dmBlend);
    FSrcBmp->SetDrawMode(dmOpaque);
    FBitmap->Draw(Area.Left, Area.Top, Area, FSrcBmp.get());
    FWatermark->DrawOnto(*FBitmap, Area);
    for (const TDrawnObject& D : FDrawCache.Drawn()) {
        if (Empty(Intersection(D.Bounds, Area))) continue;
        TImgShape* Shape = D.Shape;
        const bool Editing = Shape->Creating() || Shape->Adjusting();
        if (!Editing) Shape->Effects().DrawEffectBitmaps(nullptr);
        if (Editing) Shape->FreePicture();
        if (Editing || !Shape->DrawPicture(Shape->Bitmap32())) Shape->Draw(nullptr);
        if (!Editing) {
            Shape->SetChanged2(false);
            Shape->SetRotated2(false);
        }
    }
    // The reach outside the area as it was: above, below, left and right.
    const Integer KX = Reach.Left, KY = Reach.Top;
    for (const TRect& Band : {TRect{Reach.Left, Reach.Top, Reach.Right, Area.Top},
                              TRect{Reach.Left, Area.Bottom, Reach.Right, Reach.Bottom},
                              TRect{Reach.Left, Area.Top, Area.Left, Area.Bottom},
                              TRect{Area.Right, Area.Top, Reach.Right, Area.Bottom}})
        if (!Empty(Band)) CopyArea(*FBitmap, Kept, Band, Band.Left - KX, Band.Top - KY, Band.Left, Band.Top);
    Unbracket.Dismiss();
    FBitmap->EndUpdate();
    FBitmap->Changed(Area);
    if (FControlLayer) FControlLayer->Changed();
    return Area;
}

void TImageDraw::DrawTo(TCustomBitmap32* ABitmap, Integer Mode)
{
    if (!ABitmap) return;
    for (Integer i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* Shape = RowShape(FDT->GetItem(i));
        if (!Shape || Shape->Hided()) continue;
        const TShapeType Kind = Shape->ShapeType();
        if (IsFrameKind(Kind)) continue;
        if ((Mode == 1 && Kind != shSmall) || (Mode == 2 && Kind == shSmall)) continue;
        DrawEffects(Shape, ABitmap);
        Shape->Draw(ABitmap);
    }
}

void TImageDraw::Flatten(bool bAll)
{
    TRow Ids;
    for (Integer i = 0; i < FDT->ItemCount(); ++i) {
        TRow* Row = FDT->GetItem(i);
        TImgShape* Shape = RowShape(Row);
        if (!Shape || !(bAll || Shape->Selected())) continue;
        DrawEffects(Shape, FSrcBmp.get());
        Shape->Draw(FSrcBmp.get());
        Ids.AddItem(Shape->Id());
    }
    DeleteShapes(Ids);
    FSrcBmpChanged = true;
    SetChanged(true);
}
