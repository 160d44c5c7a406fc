// TSelectionCommands: select all and invert, saved selections, the work
// bitmaps of lifted pixels, and the end of drawing a new selection.
#include "document/SelectionCommands.h"

#include "document/ImageSelection.h"
#include "document/NewObjectSettings.h"
#include "document/DocumentFile.h"
#include "document/ObjectRows.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

using ImageDrawRows::RowShape;

namespace {
// The cells of a saved-selection row.
namespace SelCol {
// Count is the cells a row is saved with; the four after Feather are written empty.
constexpr Integer Name = 0, Region = 1, Antialiasing = 2, Feather = 3, Count = 8;
}

String CellText(TRow* Row, Integer Index)
{
    // A missing row or a row with too few cells reads as empty text, so callers need no check of
    // their own.
    return Row && Index < Row->ItemCount() ? Row->GetItem(Index)->Text() : String();
}

// The first row whose name matches, ignoring case. SaveSelection and LoadSelection both look up
// through it, so they agree on which row a name means.
TRow* RowNamed(TDataTable* Table, const String& Name)
{
    for (Integer i = 0; i < Table->ItemCount(); ++i)
        if (SameText(CellText(Table->GetItem(i), SelCol::Name), Name)) return Table->GetItem(i);
    return nullptr;
}

// LoadSelection tests for this same "-1", so the two must change together; it takes "true" in any
// case as well.
String BoolText(bool Value) { return Value ? u"-1" : u"0"; }
}  // namespace

void TSelectionCommands::RemoveSelectionObject(TImgSelection* S)
{
    TRow Ids;
    Ids.AddItem(S->Id());
    FDoc.DeleteShapes(Ids);
}

// The region must be built before this call, since the rectangle is taken from it; both callers
// create the region first.
void TSelectionCommands::FinishNewSelection(TImgSelection* S)
{
    S->CalcRect();
    S->CalcCenterPoint();
    S->SetCreating(false);
    FDoc.SetShapeCreating(false);
    S->Select();
    FDoc.ShapeSelected();
}

// A new selection object on top of the object table, current and being
// created; the one before it (at most one exists) is dropped, its lifted
// pixels put down first.
TImgSelection* TSelectionCommands::NewSelectionShape()
{
    if (TImgSelection* Old = FDoc.SelectionShape()) {
        Old->FlattenBitmap(true);
        RemoveSelectionObject(Old);
    }
    FDoc.CreateShape(shSelection);
    // The cast is unchecked: it relies on CreateShape having made the new selection the current
    // object.
    return static_cast<TImgSelection*>(FDoc.Shape());
}

void TSelectionCommands::SelectImage(bool bAll)
{
    const bool Smooth = FDoc.NewObjects().Antialiasing;
    if (TImgSelection* Sel = FDoc.SelectionExists() ? FDoc.SelectionShape() : nullptr) {
        const TRect Box = Sel->RegionRect();
        const TRect Raster = FDoc.SrcBmp()->BoundsRect();
        // True when the box and the raster share no pixel. With a raster 0 to 100 wide and a box
        // from 100 to 150, the larger left edge 100 is not below the smaller right edge 100, so
        // they only touch. The inverse is then the whole raster, the same as selecting all.
        const bool Outside = Max(Box.Left, Raster.Left) >= Min(Box.Right, Raster.Right) ||
                             Max(Box.Top, Raster.Top) >= Min(Box.Bottom, Raster.Bottom);
        if (!bAll && Outside) bAll = true;
        if (Sel->CombineRegionAuto(Smooth, bAll)) {
            // An existing selection keeps its object and place in the table; only its region
            // changes, so its rectangle and centre are worked out again.
            Sel->SetChanged2(true);
            Sel->CalcRect();
            Sel->CalcCenterPoint();
            FDoc.ShapeModified();
        } else {
            // Inverting a selection of the whole raster leaves nothing.
            RemoveSelectionObject(Sel);
        }
    } else {
        TImgSelection* S = NewSelectionShape();
        std::vector<TRect> Rects{FDoc.SrcBmp()->BoundsRect()};
        S->CreateRegionFromRects(false, Rects);
        FinishNewSelection(S);
    }
    FDoc.SetChanged(true);
}

void TSelectionCommands::SaveSelection(const String& sName)
{
    TImgSelection* Sel = FDoc.SelectionShape();
    if (!Sel) return;
    const String Region = Sel->GetRegionString();
    const bool Smooth = FDoc.NewObjects().Antialiasing;
    TDataTable* Saved = FDoc.SelectionDT();
    // A name already there is overwritten before the limit is tested, so a full table still lets
    // its existing selections be saved again.
    if (TRow* Row = RowNamed(Saved, sName)) {
        while (Row->ItemCount() < SelCol::Count) Row->AddItem(String());
        Row->GetItem(SelCol::Region)->SetText(Region);
        Row->GetItem(SelCol::Antialiasing)->SetText(BoolText(Smooth));
        Row->GetItem(SelCol::Feather)->SetText(IntToStr(Sel->FeatherAmount()));
        return;
    }
    // Its document file could not be read back with one more.
    if (Saved->ItemCount() >= MaxSavedSelections)
        throw EImageDraw(Format(GetLangText(MainText::SavedSelectionsFull), {MaxSavedSelections}));
    auto Row = std::make_unique<TRow>(Saved);
    Row->Init(std::vector<String>{sName, Region, BoolText(Smooth), IntToStr(Sel->FeatherAmount()), String(),
                                  String(), String(), String()});
    Saved->AddItem(std::move(Row));
}

bool TSelectionCommands::LoadSelection(const String& sName)
{
    TRow* Row = RowNamed(FDoc.SelectionDT(), sName);
    if (!Row) return false;
    // Saved selections come with documents from elsewhere: a damaged text
    // makes no selection rather than a wrong one.
    std::vector<TRect> Rects;
    String Message;
    // Parsed before NewSelectionShape, which drops the present selection: a missing row or damaged
    // text leaves that selection as it was.
    if (!TextToRegionRects(CellText(Row, SelCol::Region), Rects, &Message)) {
        FDoc.SetMsgString(Message);
        return false;
    }
    const bool Smooth = CellText(Row, SelCol::Antialiasing) == u"-1" ||
                        SameText(CellText(Row, SelCol::Antialiasing), u"true");
    Integer Feather = 0;
    // Text that is no number counts as no feather; a number out of range is clamped below, so -5
    // becomes 0.
    if (!TryStrToInt(CellText(Row, SelCol::Feather), Feather)) Feather = 0;
    // From here the former selection is gone, its lifted pixels put down, even if the region
    // cannot be built and the new object is removed again.
    TImgSelection* S = NewSelectionShape();
    if (!S->CreateRegionFromRects(Smooth, Rects)) {
        RemoveSelectionObject(S);
        return false;
    }
    S->SetFeatherAmount(EnsureRange(Feather, 0, MaxFeatherAmount));
    // Set only once the region stands, so that a failed load leaves the smoothing of new
    // selections alone.
    FDoc.NewObjects().Antialiasing = Smooth;
    FinishNewSelection(S);
    FDoc.SetChanged(true);
    return true;
}

void TSelectionCommands::MakeBitmapOfSelection(TRect& DestRect)
{
    // Emptied first, so that the caller gets an empty rectangle when there is no selection.
    DestRect = TRect{};
    if (TImgSelection* Sel = FDoc.SelectionShape()) Sel->MakeWorkBitmaps(DestRect);
}

void TSelectionCommands::FlattenSelection()
{
    TDataTable* DT = FDoc.DT();
    for (Integer i = 0; i < DT->ItemCount(); ++i) {
        TRow* Row = DT->GetItem(i);
        // Found by the row's kind, and the first such row ends the search. The object stays in the
        // table after it is drawn into the raster.
        if (ImageDrawRows::KindOf(*Row) != shSelection) continue;
        if (TImgShape* Shape = RowShape(Row)) Shape->Draw(FDoc.SrcBmp());
        FDoc.SetSrcBmpChanged(true);
        FDoc.SetChanged(true);
        return;
    }
}

Integer TSelectionCommands::SelectionSize() const
{
    TImgShape* S = FDoc.Shape();
    // Taken from the current object whatever its kind, and 0 when there is none.
    return S ? S->Width() * S->Height() : 0;
}

bool TSelectionCommands::FinishNewSelectionShape()
{
    auto* New = dynamic_cast<TImgSelection*>(FDoc.Shape());
    // A current object of another kind, or none, leaves nothing to finish, which counts as
    // success.
    if (!New) return true;
    const bool Smooth = FDoc.NewObjects().Antialiasing;
    TDataTable* DT = FDoc.DT();
    // A selection below takes the new shape in; the new object goes.
    for (Integer i = 0; i + 1 < DT->ItemCount(); ++i) {
        // The loop leaves out the last row, where the new selection lies, so that it is never
        // combined with itself. Rows of other kinds give null here and are passed over.
        auto* Old = dynamic_cast<TImgSelection*>(RowShape(DT->GetItem(i)));
        if (!Old) continue;
        // A reference into the new object: it must be used up by CombineRegion before that object
        // is deleted below.
        const TArrayOfPoint& Pts = New->Points();
        Old->CombineRegion(Smooth, New->StyleId(), New->SRect(), Pts.empty() ? nullptr : Pts.data(),
                           New->PointsCount(), New->PointMoved());
        FDoc.DeleteShapeById(New->Id());
        // The deleted object was the current one, so the selection that took its shape in becomes
        // current in its place.
        FDoc.SetCurrentShape(Old->Id());
        return true;
    }
    // Reached only when no selection lies below: the new object then keeps its own region and
    // stays.
    if (New->CreateRegion(Smooth)) return true;
    FDoc.DeleteShapeById(New->Id());
    FDoc.SetModified(false);
    FDoc.ShapeModified();
    return false;
}
