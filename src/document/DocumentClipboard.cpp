// The document's clipboard commands: copying, cutting and pasting objects,
// selected pixels and pictures through the program-wide clipboards and the
// system clipboard; the property template.
#include "document/DocumentClipboard.h"

#include "document/DocumentFile.h"
#include "document/ImageClipboard.h"
#include "document/ObjectCounts.h"
#include "document/ObjectRows.h"
#include "document/ImageSelection.h"
#include "document/ImageSmall.h"
#include "document/ImageText.h"
#include "document/ShapeRows.h"

using namespace ImageDrawRows;

namespace {
namespace Col {
constexpr Integer Left = 10, Top = 11;
}

// The picture object a pasted picture becomes: its row with the picture's
// rectangle and centre filled in.
String PastedPictureRow(Integer X, Integer Y, Integer W, Integer H)
{
    const String CX = FloatToCellText(X + W / 2.0, 6), CY = FloatToCellText(Y + H / 2.0, 6);
    return u"0,8,,,,,,,,," + IntToStr(X) + u"," + IntToStr(Y) + u"," + IntToStr(X + W) + u"," + IntToStr(Y + H) +
           u",,,255,,,0,,,,,0," + CX + u"," + CY +
           u",-1,-1,-1,-1,-1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,45,3,0,3,0,175,,,,,0,0,0,0,0,175,66,,,,"
           u"26367/65535/26367,100/100/100,0/0.5/1,,,0,45,,,0";
}

std::unique_ptr<TCustomBitmap32> CopyOf(TCustomBitmap32& Src)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->Assign(&Src);
    return B;
}

// Src blended over Background (made opaque): what the system clipboard
// gets, since its readers ignore alpha.
void PutOverBackground(TCustomBitmap32& Src, TColor32 Background)
{
    TCustomBitmap32 B;
    B.SetSize(Src.Width(), Src.Height());
    B.Clear(Background | 0xFF000000);
    const TDrawMode Mode = Src.DrawMode();
    const TCombineMode Combine = Src.CombineMode();
    Src.SetDrawMode(dmBlend);
    Src.SetCombineMode(cmMerge);
    B.Draw(0, 0, &Src);
    Src.SetDrawMode(Mode);
    Src.SetCombineMode(Combine);
    SystemClipboard().SetBitmap(B);
}
}  // namespace

void TDocumentClipboard::CopyShape()
{
    FDoc.StoreShapeGeometry();
    TDataTable& Board = ObjectClipboard();
    Board.Clear();
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
        TRow* Row = FDoc.DT()->GetItem(i);
        TImgShape* S = RowShape(Row);
        // A crop frame or selection pasted elsewhere would no longer be the
        // top row, where the document looks for it.
        if (!S || !S->Selected() || IsFrameKind(S->ShapeType())) continue;
        auto Copy = std::make_unique<TRow>();
        Copy->CopyFrom(Row);
        if (auto* Picture = dynamic_cast<TImgSmall*>(S)) Copy->Data2().Own(CopyOf(*Picture->SrcBmp()));
        Board.AddItem(std::move(Copy));
    }
    SetImageClipboard(nullptr);
}

void TDocumentClipboard::CutShape()
{
    CopyShape();
    FDoc.DeleteShapes();
}

bool TDocumentClipboard::GetPasteEnabled() const
{
    return ObjectClipboard().ItemCount() > 0 || SystemClipboard().HasBitmap() || ImageClipboard();
}

void TDocumentClipboard::Paste(Integer X, Integer Y, TCustomBitmap32* ABmp, bool IsFromClipboard, bool IsCenterXY)
{
    TDataTable& Board = ObjectClipboard();
    // What is pasted becomes the selection: the objects selected before
    // would otherwise move, change or be deleted with it.
    auto UnselectObjects = [this] {
        for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
            TImgShape* S = RowShape(FDoc.DT()->GetItem(i));
            if (S && S->Selected() && !IsFrameKind(S->ShapeType())) S->UnSelect();
        }
    };
    if (Board.ItemCount() > 0 && !ABmp && !IsFromClipboard) {
        // All of them or none.
        CheckRoomForObjects(*FDoc.DT(), Board.ItemCount());
        Int64 Pixels = 0;
        for (Integer i = 0; i < Board.ItemCount(); ++i)
            if (const TCustomBitmap32* P = ClipboardRowPicture(*Board.GetItem(i)); P && KindOf(*Board.GetItem(i)) == shSmall)
                Pixels += Int64(P->Width()) * P->Height();
        CheckRoomForPictures(*FDoc.DT(), Pixels);
        UnselectObjects();
        Integer MinL = IntOf(*Board.GetItem(0), Col::Left), MinT = IntOf(*Board.GetItem(0), Col::Top);
        for (Integer i = 1; i < Board.ItemCount(); ++i) {
            MinL = Min(MinL, IntOf(*Board.GetItem(i), Col::Left));
            MinT = Min(MinT, IntOf(*Board.GetItem(i), Col::Top));
        }
        for (Integer i = 0; i < Board.ItemCount(); ++i) {
            TRow* Row = Board.GetItem(i);
            auto Copy = std::make_unique<TRow>();
            Copy->CopyFrom(Row);
            FDoc.CreateShapeFromRow(std::move(Copy), ClipboardRowPicture(*Row), X - MinL, Y - MinT);
        }
    } else {
        std::unique_ptr<TCustomBitmap32> Picture;
        if (ABmp) Picture = CopyOf(*ABmp);
        else if (IsFromClipboard || !ImageClipboard()) Picture = SystemClipboard().GetBitmap();
        else Picture = CopyOf(*ImageClipboard());
        if (!Picture || Picture->Empty()) return;
        CheckRoomForObjects(*FDoc.DT(), 1);
        CheckRoomForPictures(*FDoc.DT(), Int64(Picture->Width()) * Picture->Height());
        UnselectObjects();
        // The picture object takes the pixels as they are.
        Picture->SetDrawMode(dmOpaque);
        const Integer W = Picture->Width(), H = Picture->Height();
        if (IsCenterXY) {
            X -= W / 2;
            Y -= H / 2;
        }
        FDoc.CreateShapeAuto(PastedPictureRow(X, Y, W, H), Picture.get(), 0, 0);
    }
    FDoc.SetChanged(true);
    FDoc.ShapeSelectStateChanged(true);
}

TRect TDocumentClipboard::CopySelection(bool bMerged)
{
    TImgSelection* Sel = FDoc.SelectionShape();
    if (!Sel) return TRect{};
    TRect Result{};
    std::unique_ptr<TCustomBitmap32> Made;
    TCustomBitmap32* Source = Sel->SelBitmap();
    if (!Source) {
        // Nothing for a selection wholly off the raster.
        Made = Sel->GetSelectionBitmap(Result);
        if (!Made) return TRect{};
        Source = Made.get();
        if (bMerged) {
            TCustomBitmap32 All;
            All.SetSize(FDoc.Bitmap()->Width(), FDoc.Bitmap()->Height());
            All.Clear(0x00FFFFFF);
            FDoc.DrawTo(&All, 0);
            All.SetDrawMode(dmBlend);
            All.SetCombineMode(cmMerge);
            // The region box lies where the lifted pixels start plus their margin.
            const TRect Box = Sel->RegionRect();
            Source->Draw(Sel->SelBitmapOX(), Sel->SelBitmapOY(), Box, &All);
        }
    }
    auto Copy = CopyOf(*Source);
    Copy->SetDrawMode(dmOpaque);
    Copy->SetCombineMode(cmBlend);
    SetImageClipboard(std::move(Copy));
    PutOverBackground(*Source, FDoc.CanvasColor());
    ObjectClipboard().Clear();
    return Result;
}

void TDocumentClipboard::CutSelection()
{
    const TRect R = CopySelection(false);
    TImgSelection* Sel = FDoc.SelectionShape();
    if (!Sel) return;
    if (R.Right > R.Left && R.Bottom > R.Top) Sel->TempBmpZ_To_SrcBmp(R);
    // Lifted pixels were copied: they go, the raster under them stays.
    else Sel->DiscardBitmap();
}

void TDocumentClipboard::DeleteSelection()
{
    TImgSelection* Sel = FDoc.SelectionShape();
    if (!Sel) return;
    // Lifted pixels float above the raster, their hole already made: they
    // are what is deleted, and the raster under them is left alone.
    if (Sel->DiscardBitmap()) return;
    TRect R;
    // Only its work bitmaps are wanted: the remainder goes into the raster
    // (nothing for a selection wholly off it).
    if (Sel->GetSelectionBitmap(R)) Sel->TempBmpZ_To_SrcBmp(R);
}

void TDocumentClipboard::CopyImage()
{
    auto Copy = CopyOf(*FDoc.Bitmap());
    Copy->SetDrawMode(dmOpaque);
    SetImageClipboard(std::move(Copy));
    ObjectClipboard().Clear();
}

void TDocumentClipboard::CopyImageToClipboard(bool bMerged)
{
    SystemClipboard().Clear();
    if (bMerged) {
        PutOverBackground(*FDoc.Bitmap(), FDoc.CanvasColor());
        FDoc.Bitmap()->SetCombineMode(cmBlend);
    } else {
        PutOverBackground(*FDoc.SrcBmp(), FDoc.CanvasColor());
        FDoc.SrcBmp()->SetDrawMode(dmOpaque);
        FDoc.SrcBmp()->SetCombineMode(cmBlend);
    }
}

void TDocumentClipboard::CopySmallToClipboard()
{
    auto* Picture = dynamic_cast<TImgSmall*>(FDoc.Shape());
    if (!Picture) return;
    Picture->DrawPrepare();
    if (Picture->TmpBmp()->Empty()) return;
    PutOverBackground(*Picture->TmpBmp(), 0xFFFFFFFF);
}

void TDocumentClipboard::CopyText(const String& S) { SystemClipboard().SetText(S); }

void TDocumentClipboard::CopyProperty()
{
    const Integer Index = FDoc.IndexOfShapeId(FDoc.ShapeId());
    if (FDoc.ShapeId() < 0 || Index < 0) return;
    const TRow& Row = *FDoc.DT()->GetItem(Index);
    // The style panels change the objects, not their rows.
    FDoc.StoreShapeGeometry();
    FCopyProp->CopyFrom(&Row);
    FCopyProp->SetTag(KindOf(Row));
}

bool TDocumentClipboard::GetPastePropEnabled() const
{
    if (FCopyProp->ItemCount() == 0) return false;
    bool Any = false;
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
        TImgShape* S = RowShape(FDoc.DT()->GetItem(i));
        if (!S || !S->Selected()) continue;
        if (S->ShapeType() != FCopyProp->Tag()) return false;
        Any = true;
    }
    return Any;
}

namespace {
// The groups of the property template, as PasteProperty's modes number them.
void PasteGroup(TImgShape& S, const TRow& T, Integer Group)
{
    namespace C = ShapeCol;
    const Integer Cells = T.ItemCount();
    switch (Group) {
    case 1:
        S.SetColor(IntOf(T, C::Color));
        S.SetIsOutline(BoolOf(T, C::IsOutline));
        break;
    case 2: S.SetOutWidth(IntOf(T, C::OutWidth)); break;
    case 3: S.SetPenStyle(IntOf(T, C::PenStyle)); break;
    case 4:
        S.SetFillColor(IntOf(T, C::FillColor));
        S.SetIsFill(BoolOf(T, C::IsFill));
        break;
    case 5: S.SetOpacity(IntOf(T, C::Opacity)); break;
    case 6:
        S.Effects().SetShadowMode(IntOf(T, C::ShadowMode));
        if (Cells <= C::Shadow) break;
        S.Effects().SetShadowAngle(IntOf(T, C::ShadowAngle));
        S.Effects().SetShadowDistance(IntOf(T, C::ShadowDistance));
        S.Effects().SetShadowZoomValue(IntOf(T, C::ShadowZoom));
        S.Effects().SetShadowBlurSize(IntOf(T, C::ShadowBlur));
        S.Effects().SetShadowColor(IntOf(T, C::ShadowColor));
        S.Effects().SetShadowOpacity(IntOf(T, C::ShadowOpacity));
        S.Effects().SetShadowInner(BoolOf(T, C::ShadowInner));
        break;
    case 7:
        S.Effects().SetReflectMode(IntOf(T, C::ReflectMode));
        if (Cells <= C::Reflect) break;
        S.Effects().SetReflectDistance(IntOf(T, C::ReflectDistance));
        S.Effects().SetReflectBlurSize(IntOf(T, C::ReflectBlur));
        S.Effects().SetReflectOpacity(IntOf(T, C::ReflectOpacity));
        S.Effects().SetReflectHeight(IntOf(T, C::ReflectHeight));
        break;
    case 8:
        S.Gradient().SetGradientMode(IntOf(T, C::GradientMode));
        if (Cells <= C::GradientColors) break;
        S.Gradient().SetGradientColor(TextOf(T, C::GradientColors));
        S.Gradient().SetGradientOpacity(TextOf(T, C::GradientOpacities));
        S.Gradient().SetGradientPosition(TextOf(T, C::GradientPositions));
        S.Gradient().SetGradientFillMode(IntOf(T, C::GradientFill));
        S.Gradient().SetGradientLinearAngle(IntOf(T, C::GradientAngle));
        S.Gradient().SetGradientEdgingWidth(IntOf(T, C::GradientEdging));
        S.Gradient().SetGradientHatchMode(IntOf(T, C::HatchMode));
        S.Gradient().SetGradientHatchForeColor(IntOf(T, C::HatchFore));
        S.Gradient().SetGradientHatchBackColor(IntOf(T, C::HatchBack));
        S.Gradient().SetGradientTextureFileName(UnescapeCellText(TextOf(T, C::GradientTexture)));
        S.Gradient().SetGradientGammaCorrected(BoolOf(T, C::GradientGamma));
        break;
    default: break;
    }
}
}  // namespace

void TDocumentClipboard::PasteProperty(Integer Mode)
{
    if (FCopyProp->ItemCount() == 0) return;
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
        TImgShape* S = RowShape(FDoc.DT()->GetItem(i));
        if (!S || !S->Selected()) continue;
        if (Mode == 0)
            for (Integer Group = 1; Group <= 8; ++Group) PasteGroup(*S, *FCopyProp, Group);
        else PasteGroup(*S, *FCopyProp, Mode);
        // All of it on a text or callout also carries the font and text
        // style, never the text itself.
        if (auto* T = dynamic_cast<TImgText*>(S); T && Mode == 0) T->ReadTextColumns(*FCopyProp);
        S->SetChanged2(true);
    }
    FDoc.SetChanged(true);
}
