/*
 * Walks an object table to count its objects and add up their pictures' pixels. The counts by
 * state share CountRows, which hands each row's kind, fixed and hidden flags to the caller's test,
 * while the stored and selected counts look only at the kind in the top row's cells. The pixel sum
 * reads the objects that rows own, and the check for room is built on it.
 */
#include "document/ObjectCounts.h"

#include "document/ImageSmall.h"
#include "framework/graphics/PictureLimit.h"
#include "document/ObjectRows.h"

using namespace ImageDrawRows;

namespace {
// The rows for which Fn(kind, fixed, hidden) holds.
template <class F>
Integer CountRows(const TDataTable& Objects, F Fn)
{
    Integer N = 0;
    for (Integer i = 0; i < Objects.ItemCount(); ++i) {
        TRow* Row = Objects.GetItem(i);
        if (const TImgShape* S = RowShape(Row)) N += Fn(S->ShapeType(), S->Fixed(), S->Hided()) ? 1 : 0;
        else N += Fn(KindOf(*Row), BoolOf(*Row, ObjCol::Fixed), BoolOf(*Row, ObjCol::Hidden)) ? 1 : 0;
    }
    return N;
}
}  // namespace

TShapeType TopRowKind(const TDataTable& Objects)
{
    return Objects.ItemCount() == 0 ? shNone : KindOf(*Objects.GetItem(Objects.ItemCount() - 1));
}

Integer StoredObjectCount(const TDataTable& Objects)
{
    // Hidden rows count too, and only the top row is tested: five rows with a frame on top give 4.
    return Objects.ItemCount() - (IsFrameKind(TopRowKind(Objects)) ? 1 : 0);
}

Integer ShapeCount(const TDataTable& Objects)
{
    return CountRows(Objects, [](TShapeType K, bool, bool Hidden) { return !Hidden && !IsFrameKind(K); });
}

Integer ShapeEditableCount(const TDataTable& Objects)
{
    return CountRows(Objects,
                     [](TShapeType K, bool Fixed, bool Hidden) { return !Hidden && !Fixed && !IsFrameKind(K); });
}

Integer VectorObjectCount(const TDataTable& Objects)
{
    return CountRows(Objects, [](TShapeType K, bool Fixed, bool Hidden) {
        return !Hidden && !Fixed && !IsFrameKind(K) && K != shSmall;
    });
}

Integer BitmapObjectCount(const TDataTable& Objects)
{
    return CountRows(Objects, [](TShapeType K, bool Fixed, bool Hidden) { return !Hidden && !Fixed && K == shSmall; });
}

Integer ShapeSelectedCount(const TDataTable& Objects, const TRow& SelectedIds)
{
    return SelectedIds.ItemCount() - (IsFrameKind(TopRowKind(Objects)) ? 1 : 0);
}

namespace {
// The pixels of every picture object's picture but Except's.
Int64 PicturePixelsBut(const TDataTable& Objects, const TImgSmall* Except)
{
    // A row that owns no object, or whose object has no picture, adds nothing, whatever kind its
    // cells name.
    Int64 Pixels = 0;
    for (Integer i = 0; i < Objects.ItemCount(); ++i)
        if (const auto* Small = dynamic_cast<const TImgSmall*>(RowShape(Objects.GetItem(i)));
            Small && Small != Except && Small->SrcBmp())
            Pixels += Int64(Small->SrcBmp()->Width()) * Small->SrcBmp()->Height();
    return Pixels;
}
}  // namespace

Int64 ObjectPicturePixels(const TDataTable& Objects) { return PicturePixelsBut(Objects, nullptr); }

bool PictureObjectsFit(const TDataTable& Objects, const TImgSmall* Object, Int64 Pixels)
{
    // Compared by subtraction, so that a huge Pixels cannot overflow a sum: were the maximum 100
    // and the other pictures at 70, 30 would fit and 31 not.
    return Pixels >= 0 && Pixels <= MaxPicturePixels - PicturePixelsBut(Objects, Object);
}
