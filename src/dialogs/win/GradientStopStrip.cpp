/*
 * Builds the controls of a gradient stop editor and turns mouse input into changes of the shared
 * TGradientStops. A press on the group adds a stop and a press on a marker selects one; both start
 * a drag that MouseMove carries on until MouseUp. The stops hold the state, and the controls only
 * mirror it. Mouse handling here repaints nothing: PlaceMarkers, ShowSelected and PaintBar have to
 * be called after a change, for which the events give the occasion.
 */
#include "dialogs/win/GradientStopStrip.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/GradientPaint.h"
#include "dialogs/win/Placed.h"
#include "foundation/Global.h"
#include "foundation/Global_Helpers.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"

namespace {

// A caret over a marker: filled for the selected stop, outlined for the others.
void PaintCaret(TCanvas* C, bool Filled)
{
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetColor(Filled ? clBlack : clWhite);
    // A triangle with its tip at the top, just filling the 11 x 6 paint box.
    const TPoint P[3] = {{5, 0}, {10, 5}, {0, 5}};
    C->Polygon(P, 3);
}

}  // namespace

TGradientStopStrip::TGradientStopStrip(TComponent* Owner, TWinControl* Group, TGradientStops& Stops, const TRect& Bar,
                                       bool CaretPerStop)
    : FStops(Stops)
{
    FBar = Placed(new TImage32(Owner), Group, Bar.Left, Bar.Top, Bar.Width(), Bar.Height());
    FBar->Bitmap()->SetSize(Bar.Width(), Bar.Height());
    // Controls for MaxStops stops are made once and stay hidden; PlaceMarkers shows as many as
    // there are stops, so none is created or freed while editing.
    for (Integer i = 0; i < TGradientStops::MaxStops; ++i) {
        if (CaretPerStop) {
            auto* Caret = Placed(new TPaintBox(Owner), Group, 0, FStops.Strip().Top, 11, 6);
            Caret->OnPaint = [Caret](TObject*) { PaintCaret(Caret->Canvas(), false); };
            Caret->SetVisible(false);
            FCarets[i] = Caret;
        }
        auto* M = Placed(new TShape(Owner), Group, 0, FStops.MarkerTop(), 9, 9);
        M->SetTag(i);
        M->SetVisible(false);
        M->OnMouseDown = [this, M](TObject*, TMouseButton, TShiftState, Integer X, Integer) {
            // X is relative to the marker here, so FMoveX keeps the point at which it was grabbed.
            FMoving = true;
            FMovingMarker = true;
            FMoveX = X;
            FStops.Select(M->Tag());
            if (OnSelect) OnSelect();
        };
        M->OnMouseMove = [this, M](TObject*, TShiftState, Integer X, Integer) {
            // Marker coordinates become group coordinates, which MouseMove expects.
            if (FMoving) MouseMove(X + M->Left());
        };
        M->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { MouseUp(); };
        FMarkers[i] = M;
    }
    FCaret = Placed(new TPaintBox(Owner), Group, 0, FStops.Strip().Top, 11, 6);
    FCaret->OnPaint = [this](TObject*) { PaintCaret(FCaret->Canvas(), true); };
    FPosition = Placed(new TLabel(Owner), Group, 0, FStops.Strip().Bottom + 2, 33, 16);
    FPosition->SetAutoSize(false);
    FPosition->SetAlignment(taCenter);
    FPosition->SetHint(GetLangText(MainText::Position));
    Group->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { MouseDown(X, Y); };
    Group->OnMouseMove = [this](TObject*, TShiftState, Integer X, Integer) { MouseMove(X); };
    Group->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { MouseUp(); };
}

void TGradientStopStrip::PlaceMarkers()
{
    for (Integer i = 0; i < TGradientStops::MaxStops; ++i) {
        const bool Shown = i < FStops.Count();
        TShape* M = FMarkers[i];
        TPaintBox* Caret = FCarets[i];
        if (Shown) {
            M->SetBounds(FStops.MarkerLeft(i), FStops.MarkerTop(), 9, 9);
            M->Brush()->SetColor(FStops.ColorOf(i));
            M->SetTag(i);
            if (Caret) Caret->SetLeft(FStops.MarkerLeft(i) - 1);
        }
        M->SetVisible(Shown);
        if (Caret) Caret->SetVisible(Shown);
    }
}

void TGradientStopStrip::ShowSelected()
{
    const Integer I = FStops.Index();
    FPosition->SetCaption(GradientPercentText(FStops.PositionOf(I)));
    // Centres the 33 pixel label on the 9 pixel marker: (33 - 9) / 2 = 12. The 11 pixel caret
    // needs 1 in the same way.
    FPosition->SetLeft(FStops.MarkerLeft(I) - 12);
    FCaret->SetLeft(FStops.MarkerLeft(I) - 1);
    // With a caret per stop an outlined one lies at the same place and would otherwise cover the
    // filled one.
    FCaret->BringToFront();
}

void TGradientStopStrip::PaintBar()
{
    TBitmap32* B = FBar->Bitmap();
    B->Clear(0xFFFFFFFF);
    DrawCheckerboard(B, TRect{0, 0, B->Width(), B->Height()}, 8);
    PaintGradient(*B, TRect{0, 0, B->Width(), B->Height()},
                  GradientBlendOf(FStops.ColorRow(), FStops.OpacityRow(), FStops.PositionRow(), 255, FStops.ForeColor,
                                  FStops.BackColor),
                  false);
    FBar->Invalidate();
}

void TGradientStopStrip::MouseDown(Integer X, Integer Y)
{
    // A press that adds no stop starts no drag either. Without a NewStopColor function the new
    // stop gets colour 0.
    if (!FStops.AddStopAt(X, Y, NewStopColor ? NewStopColor() : TColor(0))) return;
    if (OnAdd) OnAdd();
    FMoving = true;
    FMovingMarker = false;
    FMoveX = X;
}

void TGradientStopStrip::MouseMove(Integer X)
{
    if (!FMoving) return;
    // A marker drag turns X back into an offset within the marker, to be set against the grab
    // point: with the marker at 100 and X at 108, DragLeftFromMarker gets 8 and FMoveX. A drag
    // begun on the strip passes X as it is.
    FStops.DragTo(FMovingMarker ? FStops.DragLeftFromMarker(X - FStops.MarkerLeft(FStops.Index()), FMoveX)
                                : FStops.DragLeftFromStrip(X));
    if (OnMove) OnMove();
}
