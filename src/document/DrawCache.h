// DrawCache: what a document's last composition drew (TDrawCache, owned by
// TImageDraw), from which the next composition works out the area that
// changed, so that only that area is composed again.
#pragma once

#include <vector>

#include "Component/Raster32/Ras32.h"
#include "foundation/HyDataTable.h"

class TImgShape;

// Rectangles as composition combines them; an empty one (no width or no
// height) is no area.
namespace DrawArea {
bool Empty(const TRect& R);
// The smallest rectangle holding both; an empty one adds nothing.
TRect Union(const TRect& A, const TRect& B);
// The part both cover, an empty rectangle when none.
TRect Intersection(const TRect& A, const TRect& B);
}  // namespace DrawArea

// One object as a composition drew it, with the area it touched.
struct TDrawnObject {
    TImgShape* Shape;
    TRect Bounds;
    // Drawn directly while created or adjusted, through its picture
    // otherwise: the two may differ in the last bit.
    bool Editing;
    // Its look changed since it was last composed (Changed2 or Rotated2).
    bool Changed = false;
};

class TDrawCache {
public:
    // The objects of Table as composition draws them now, in table order,
    // with their areas: not hidden objects nor crop frames. Prepare: where
    // the effects of those not being edited go is worked out first. False when one
    // names no area (Out then holds those before it).
    static bool Collect(TDataTable& Table, std::vector<TDrawnObject>& Out, bool Prepare);
    // After a whole composition from Base: Drawn is what it drew (Valid
    // false: nothing can be compared with it); nothing is stale.
    void Remember(std::vector<TDrawnObject> Drawn, bool Valid, const TCustomBitmap32& Base);
    // What was drawn can be compared with a composition from Base into
    // View: it is valid, was composed from Base at its present size, and
    // View is Base's size.
    bool Holds(const TCustomBitmap32& Base, const TCustomBitmap32& View) const;
    // The area to compose again from Now: the union of the areas of objects
    // gone, new, changed, being edited, moved or changed in order (both
    // places), and of what an earlier call left stale, within Whole, limited
    // to Seen. Now becomes what was drawn; what changed outside Seen stays
    // stale for a later call.
    TRect Update(std::vector<TDrawnObject> Now, const TRect& Whole, const TRect& Seen);
    const std::vector<TDrawnObject>& Drawn() const { return FDrawn; }

private:
    std::vector<TDrawnObject> FDrawn;
    bool FValid = false;
    // The raster composed from and its size then.
    const TCustomBitmap32* FBase = nullptr;
    TSize FBaseSize{};
    TRect FStale{};
};
