// TDrawCache: what the last composition drew, and the area that changed since.
#include "document/DrawCache.h"

#include <algorithm>
#include <unordered_map>

#include "document/ImgShape.h"

namespace DrawArea {
// Tests with <= so that an inverted rectangle is empty too: 0..10 against 20..30 gives
// Intersection a Left of 20 and a Right of 10.
bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

TRect Union(const TRect& A, const TRect& B)
{
    // An empty rectangle must not take part in the min and max: a default one at 0 would stretch a
    // 100..200 area to 0..200.
    if (Empty(A)) return B;
    if (Empty(B)) return A;
    return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                 std::max(A.Bottom, B.Bottom)};
}

TRect Intersection(const TRect& A, const TRect& B)
{
    const TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
    return Empty(R) ? TRect{} : R;
}
}  // namespace DrawArea

namespace {
using namespace DrawArea;

bool Contains(const TRect& Outer, const TRect& Inner)
{
    return Empty(Inner) || (Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
                            Inner.Bottom <= Outer.Bottom);
}
}  // namespace

bool TDrawCache::Collect(TDataTable& Table, std::vector<TDrawnObject>& Out, bool Prepare)
{
    Out.clear();
    for (Integer i = 0; i < Table.ItemCount(); ++i) {
        TRow* Row = Table.GetItem(i);
        TImgShape* Shape = Row ? Row->Data().As<TImgShape>() : nullptr;
        if (!Shape || Shape->Hided() || Shape->ShapeType() == shCrop) continue;
        const bool Editing = Shape->Creating() || Shape->Adjusting();
        if (Prepare && !Editing) Shape->Effects().MeasureEffects();
        TRect Bounds;
        // Leaving here also skips the pass that fills Changed, so the partial list carries the
        // default false throughout.
        if (!Shape->DrawnBounds(!Editing, Bounds)) return false;
        Out.push_back({Shape, Bounds, Editing});
    }
    for (TDrawnObject& D : Out) D.Changed = D.Shape->Changed2() || D.Shape->Rotated2();
    return true;
}

void TDrawCache::Remember(std::vector<TDrawnObject> Drawn, bool Valid, const TCustomBitmap32& Base)
{
    FDrawn = std::move(Drawn);
    FValid = Valid;
    // Holds compares this address without dereferencing it; the size is kept apart so that a
    // resize of the same raster is noticed.
    FBase = &Base;
    FBaseSize = TSize{Base.Width(), Base.Height()};
    FStale = TRect{};
}

bool TDrawCache::Holds(const TCustomBitmap32& Base, const TCustomBitmap32& View) const
{
    return FValid && FBase == &Base && FBaseSize.cx == Base.Width() && FBaseSize.cy == Base.Height() &&
           Base.Width() == View.Width() && Base.Height() == View.Height();
}

TRect TDrawCache::Update(std::vector<TDrawnObject> Now, const TRect& Whole, const TRect& Seen)
{
    TRect Dirty = FStale;
    // Each object's place in what was drawn, and in what is drawn now: found
    // by hashing, so that a document of many objects costs in proportion.
    std::unordered_map<const TImgShape*, size_t> OldAt, NowAt;
    OldAt.reserve(FDrawn.size());
    NowAt.reserve(Now.size());
    for (size_t i = 0; i < FDrawn.size(); ++i) OldAt.emplace(FDrawn[i].Shape, i);
    for (size_t i = 0; i < Now.size(); ++i) NowAt.emplace(Now[i].Shape, i);
    std::vector<const TDrawnObject*> OldOrder, NowOrder;
    for (const TDrawnObject& Old : FDrawn) {
        if (!NowAt.contains(Old.Shape)) Dirty = Union(Dirty, Old.Bounds);
        else OldOrder.push_back(&Old);
    }
    for (const TDrawnObject& N : Now) {
        const auto It = OldAt.find(N.Shape);
        if (It == OldAt.end()) {
            Dirty = Union(Dirty, N.Bounds);
            continue;
        }
        // With gone and new objects left out, both lists hold the same shapes, so a deletion
        // shifts nothing: A, B, C becoming A, C dirties B alone, while becoming A, C, B pairs B
        // with C twice and dirties both.
        NowOrder.push_back(&N);
        const TDrawnObject& Old = FDrawn[It->second];
        // The old place has to be composed without the object and the new one with it; Old.Editing
        // counts because the object may now go through its picture.
        if (N.Editing || Old.Editing || N.Changed || Old.Bounds != N.Bounds)
            Dirty = Union(Dirty, Union(Old.Bounds, N.Bounds));
    }
    // Objects that changed places in the order, both ways.
    for (size_t k = 0; k < OldOrder.size() && k < NowOrder.size(); ++k)
        if (OldOrder[k]->Shape != NowOrder[k]->Shape)
            Dirty = Union(Dirty, Union(OldOrder[k]->Bounds, NowOrder[k]->Bounds));
    Dirty = Intersection(Dirty, Whole);
    // Moved in at the end, as OldOrder points into FDrawn and NowOrder into Now.
    FDrawn = std::move(Now);
    // Unless Seen covers all of Dirty, the whole of it stays stale, the part returned now
    // included: Dirty 0..100 with Seen 0..50 returns 0..50 and keeps 0..100.
    FStale = Contains(Seen, Dirty) ? TRect{} : Dirty;
    return Intersection(Dirty, Seen);
}
