// TDrawCache: what the last composition drew, and the area that changed since.
#include "document/DrawCache.h"

#include <algorithm>

#include "document/ImgShape.h"

namespace DrawArea {
bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

TRect Union(const TRect& A, const TRect& B)
{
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
        if (Prepare && !Editing) Shape->PrepareEffects();
        TRect Bounds;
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
    std::vector<const TDrawnObject*> OldOrder, NowOrder;
    for (const TDrawnObject& Old : FDrawn) {
        auto It = std::find_if(Now.begin(), Now.end(), [&](const TDrawnObject& N) { return N.Shape == Old.Shape; });
        if (It == Now.end()) Dirty = Union(Dirty, Old.Bounds);
        else OldOrder.push_back(&Old);
    }
    for (const TDrawnObject& N : Now) {
        auto It = std::find_if(FDrawn.begin(), FDrawn.end(), [&](const TDrawnObject& O) { return O.Shape == N.Shape; });
        if (It == FDrawn.end()) {
            Dirty = Union(Dirty, N.Bounds);
            continue;
        }
        NowOrder.push_back(&N);
        if (N.Editing || It->Editing || N.Changed || It->Bounds != N.Bounds)
            Dirty = Union(Dirty, Union(It->Bounds, N.Bounds));
    }
    // Objects that changed places in the order, both ways.
    for (size_t k = 0; k < OldOrder.size() && k < NowOrder.size(); ++k)
        if (OldOrder[k]->Shape != NowOrder[k]->Shape)
            Dirty = Union(Dirty, Union(OldOrder[k]->Bounds, NowOrder[k]->Bounds));
    Dirty = Intersection(Dirty, Whole);
    FDrawn = std::move(Now);
    FStale = Contains(Seen, Dirty) ? TRect{} : Dirty;
    return Intersection(Dirty, Seen);
}
