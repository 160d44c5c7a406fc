// GuidesAndRuler: the document's guides and measuring ruler, in image
// pixels: made, dragged and cleared by the main window, kept in the object
// table's properties 17 to 19 (what the document reads back when opened).
#pragma once

#include <functional>
#include <memory>

#include "document/CanvasPointer.h"
#include "foundation/HyDataTable.h"

class TGuidesAndRuler {
public:
    // Changed: the document changed (no undo step); RulerMoved: the ruler was
    // made, moved or cleared, to be announced with its ends.
    TGuidesAndRuler(std::function<void()> Changed, std::function<void()> RulerMoved);

    // Reads and writes them from and into the object table's properties.
    // A damaged document's value that is no number is left out (a guide) or
    // read as 0 (a ruler end).
    void Read(const TRow& Props);
    void Store(TRow& Props) const;

    // A guide at Y (horizontal) or X; a position already listed is not added twice.
    void CreateGuides(Integer X, Integer Y, bool IsHorzGuides);
    // Moves the guide Hit picked to Y (horizontal) or X; nothing for any
    // other hit or a guide no longer there.
    void SetGuidesPosition(const TCanvasHit& Hit, Integer X, Integer Y);
    void ClearGuides();
    // Every guide moved with the picture by (DX, DY).
    void Offset(Integer DX, Integer DY);
    void CreateRuler(Integer X, Integer Y, Integer X2, Integer Y2);
    // A drag of the ruler part Hit picked by (DX, DY) from the ends From1
    // and From2 it had where the drag began.
    void SetRulerPosition(const TCanvasHit& Hit, const TPoint& From1, const TPoint& From2, Integer DX, Integer DY);
    void ClearRuler();

    TRow* HorzGuidesRow() const { return FHorzGuidesRow.get(); }
    TRow* VertGuidesRow() const { return FVertGuidesRow.get(); }
    bool RulerEnabled() const { return FRulerEnabled; }
    void SetRulerEnabled(bool Value) { FRulerEnabled = Value; }
    const TPoint& RulerP1() const { return FRulerP1; }
    const TPoint& RulerP2() const { return FRulerP2; }
    // Locked guides are not picked by the hit test.
    bool LockGuides() const { return FLockGuides; }
    void SetLockGuides(bool Value) { FLockGuides = Value; }
    // A ruler is being drawn by the ruler tool.
    bool RulerCreating() const { return FRulerCreating; }
    void SetRulerCreating(bool Value) { FRulerCreating = Value; }

private:
    std::function<void()> FChanged, FRulerMoved;
    std::unique_ptr<TRow> FHorzGuidesRow = std::make_unique<TRow>(), FVertGuidesRow = std::make_unique<TRow>();
    bool FRulerEnabled = false;
    TPoint FRulerP1{}, FRulerP2{};
    bool FLockGuides = false;
    bool FRulerCreating = false;
};
