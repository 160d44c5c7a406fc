/*
 * Places, paints, hit-tests and drags the handles around an object's frame. LayOut computes the
 * handle points in image coordinates and maps them to the view, Paint draws them there and records
 * the rectangle of each, and HitTest searches those rectangles, so the three must run in that
 * order. HitTest leaves the index it found for Press, which stores where the drag starts, and
 * DragFrame turns each pointer move into a new frame for the host. The frame itself stays unturned
 * throughout; the angle is applied only to the points derived from it.
 */
#include "document/ShapeHandles.h"

#include <algorithm>

#include "framework/runtime/SysUtils.h"

// Divides in floating point, so an odd size keeps its half pixel: edges 0 and 5 give 2.5.
TFloatPoint FrameCenter(const TRect& R)
{
    return TFloatPoint{static_cast<Single>(R.Left + (R.Right - R.Left) / 2.0),
                       static_cast<Single>(R.Top + (R.Bottom - R.Top) / 2.0)};
}

// Does nothing while the object is unselected, so the points then keep their last layout.
void TShapeHandles::LayOut()
{
    if (!FHost.Selected()) return;
    const TRect& R = FHost.SRect();
    Single W2 = (R.Right - R.Left) / 2.0f, H2 = (R.Bottom - R.Top) / 2.0f;
    Integer w = static_cast<Integer>(Round(W2)), h = static_cast<Integer>(Round(H2));
    // For a frame from (100, 100) to (300, 200), w is 100 and h is 50: the rotation handle lands
    // at (200, 70), the top middle at (200, 100) and the right middle at (300, 150). The order of
    // the entries is the handle index that Paint, HitTest and DragFrame rely on.
    FPointsA = {{R.Left + w, R.Top - 30}, {R.Left, R.Top},      {R.Right, R.Top},
                {R.Right, R.Bottom},      {R.Left, R.Bottom},   {R.Left + w, R.Top},
                {R.Left + w, R.Bottom},   {R.Left, R.Top + h},  {R.Right, R.Top + h}};
    // The turn is made in image coordinates before the mapping, about the unrounded centre, which
    // is the one DragFrame turns back around.
    if (const Single Angle = FHost.Angle(); Angle != 0) {
        TFloatPoint C{R.Left + W2, R.Top + H2};
        for (TPoint& P : FPointsA) RotatePoint(C, P, P, Angle);
    }
    PointsToView(FPointsA.data(), FCtrPoints.data(), 9);
}

// An early return leaves the recorded rectangles alone; HitTest checks the selection itself before
// using them.
void TShapeHandles::Paint(TCustomBitmap32* ToBitmap)
{
    const THandlePictures* Pictures = FHost.HandlePictures();
    if (!FHost.Selected() || !Pictures) return;
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FHost.Bitmap32();
    const TShapeType Kind = FHost.ShapeType();
    const TArrayOfPoint& P = FCtrPoints;
    auto DashedFrame = [&] {
        // Three opaque red pixels, then four transparent ones, repeat along the line.
        Dst->SetStipple({0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0, 0, 0, 0});
        Dst->SetStippleStep(1);
        Dst->MoveToF(static_cast<Single>(P[1].X), static_cast<Single>(P[1].Y));
        for (Integer i : {2, 3, 4, 1}) Dst->LineToFSP(static_cast<Single>(P[i].X), static_cast<Single>(P[i].Y));
    };
    // The recorded rectangle, not the picture's size, decides what HitTest accepts, so both have
    // to be kept in step here.
    auto Place = [&](Integer i, const TRect& R, TCustomBitmap32* Picture) {
        FCtrRect[i] = R;
        Dst->Draw(R.Left, R.Top, Picture);
    };
    if (Kind == shFreeShape && FHost.ControlMode() == 4) {
        // Skewing has handles 5 to 8 only: those of another layout drawn
        // before must not stay hot.
        for (Integer i = 0; i <= 4; ++i) FCtrRect[i] = TRect{};
        DashedFrame();
        // The skew handles stand clear of the edges. With the top middle at (200, 100) this one
        // covers 193 to 208 by 87 to 94, which leaves 6 pixels down to the edge.
        Place(5, {P[5].X - 7, P[5].Y - 13, P[5].X + 8, P[5].Y - 6}, Pictures->CtrBmpAH.get());
        Place(6, {P[6].X - 7, P[6].Y + 7, P[6].X + 8, P[6].Y + 14}, Pictures->CtrBmpAH.get());
        Place(7, {P[7].X - 13, P[7].Y - 7, P[7].X - 6, P[7].Y + 8}, Pictures->CtrBmpAV.get());
        Place(8, {P[8].X + 7, P[8].Y - 7, P[8].X + 14, P[8].Y + 8}, Pictures->CtrBmpAV.get());
        return;
    }
    switch (Kind) {
    case shRectangle: case shSmall: case shText: case shCallout: case shEllipse: case shFreeShape: {
        if (IsTextKind(Kind)) {
            Dst->LineAS(P[0].X, P[0].Y, P[5].X, P[5].Y, 0xFF000000);
            DashedFrame();
        }
        // HitTest leaves out the right and bottom edges, so a handle at X = 50 answers from 47 to
        // 52.
        auto Square = [&](Integer i) { return TRect{P[i].X - 3, P[i].Y - 3, P[i].X + 3, P[i].Y + 3}; };
        Place(0, Square(0), Pictures->CtrBmpG2.get());
        for (Integer i = 1; i <= 8; ++i) {
            if (Kind == shSmall && i >= 5)
                FCtrRect[i] = TRect{};  // a picture has corner handles only
            else
                Place(i, Square(i), Kind == shSmall ? Pictures->CtrBmpY2.get() : Pictures->CtrBmpW2.get());
        }
        return;
    }
    default: break;
    }
    // Polyline, highlighter and the rest: square handles outside the corners,
    // the middle ones only where the object is over 20 view pixels long.
    for (Integer i = 1; i <= 8; ++i) FCtrRect[i] = TRect{};
    // The width serves as the height too, so this picture has to be square for the hit area to
    // match it.
    TCustomBitmap32* Pic = Pictures->CtrBmpY.get();
    Integer s = Pic->Width();
    auto Put = [&](Integer i, Integer X, Integer Y) {
        FCtrRect[i] = TRect{X, Y, X + s, Y + s};
        // Blended twice: the half-transparent rim of the picture comes out stronger.
        Dst->Draw(X, Y, Pic);
        Dst->Draw(X, Y, Pic);
    };
    // Each corner handle touches its corner from outside: with s = 8 and the corner at (50, 40),
    // the first covers 42 to 50 by 32 to 40. The rectangles were emptied above, so a middle handle
    // skipped below cannot be hit.
    Put(1, P[1].X - s, P[1].Y - s);
    Put(2, P[2].X, P[2].Y - s);
    Put(3, P[3].X, P[3].Y);
    Put(4, P[4].X - s, P[4].Y);
    if (P[8].X - P[7].X > 20) {
        Put(5, P[5].X - s / 2, P[5].Y - s);
        Put(6, P[5].X - s / 2, P[6].Y);
    }
    if (P[6].Y - P[5].Y > 20) {
        Put(7, P[7].X - s, P[7].Y - s / 2);
        Put(8, P[8].X, P[7].Y - s / 2);
    }
}

// Indexes are tried in rising order and the first match wins, so where handles overlap on a small
// object the rotation handle beats the corners and the corners beat the edges. A miss resets the
// index to -1 but leaves the cursor as it was.
bool TShapeHandles::HitTest(Integer X, Integer Y)
{
    FCurrentCtrIndex = -1;
    if (!FHost.Selected()) return false;
    static const TCursor Base[9] = {crRotate, crSizeNWSE, crSizeNESW, crSizeNWSE, crSizeNESW,
                                    crSizeNS, crSizeNS,   crSizeWE,   crSizeWE};
    const Single Angle = FHost.Angle();
    for (Integer i = 0; i <= 8; ++i) {
        const TRect& R = FCtrRect[i];
        if (!(X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom)) continue;
        if (i == 0) {
            FCurrentCursor = crRotate;
        } else if (Angle != 0) {
            // The cursor follows the turned edge in 22.5-degree sectors.
            Integer c = (i <= 4) ? ((i == 1 || i == 3) ? 135 : 225) : (i <= 6 ? 180 : 90);
            // The top-left corner turned by 90 degrees gives 270 - 90 + 135 = 315, then 135 after
            // the remainder, sector 6 and the NESW cursor, as that corner now lies top right.
            // Opposite directions share a cursor, hence the 180. As c is at least 90, the sum does
            // not go below zero for turns up to 360.
            Int64 a = Round(static_cast<Extended>(270) - Angle + c) % 180;  // sign of the dividend
            Integer k = static_cast<Integer>(Trunc(a / 22.5));
            FCurrentCursor = (k == 1 || k == 2)   ? crSizeNWSE
                             : (k == 3 || k == 4) ? crSizeNS
                             : (k == 5 || k == 6) ? crSizeNESW
                                                  : crSizeWE;
        } else if (FHost.ControlMode() == 4) {
            // Skewing slides the top and bottom edges sideways and the left and right ones up or
            // down, so these cursors run along the edge, unlike those in Base.
            if (i == 5 || i == 6) FCurrentCursor = crSizeWE;
            else if (i == 7 || i == 8) FCurrentCursor = crSizeNS;
        } else {
            FCurrentCursor = Base[i];
        }
        FCurrentCtrIndex = i;
        return true;
    }
    return false;
}

// Uses the index left by HitTest and the points left by LayOut. Mode 4 has bit 0 clear, so at most
// one of the two handle branches runs.
void TShapeHandles::Press()
{
    const Integer i = FCurrentCtrIndex, Mode = FHost.ControlMode();
    if (i == -1) PrepareMove();
    if (i >= 0 && i <= 8 && Mode == 4) {
        FStartX = FPointsA[i].X;
        FStartY = FPointsA[i].Y;
    }
    if ((Mode & 1) != 0 && i >= 1 && i <= 8) {
        const TRect& R = FHost.SRect();
        FStartX = FPointsA[i].X;
        FStartY = FPointsA[i].Y;
        if (i <= 4) {
            FStartX0 = (i == 1 || i == 4) ? R.Left : R.Right;
            FStartY0 = (i == 1 || i == 2) ? R.Top : R.Bottom;
        }
        const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
        // A crop frame with a set ratio uses that one, a negative value included, which DragFrame
        // takes as free. Otherwise the ratio is the frame's own at the press: 400 by 200 gives 2.
        if (FHost.ShapeType() == shCrop && FHost.CropFixedRate() != 0)
            FStartRate = FHost.CropFixedRate();
        else
            // A rectangle without height has no ratio to keep (0: drags stay free).
            FStartRate = H != 0 ? static_cast<Single>(W) / H : 0.0f;
    }
}

// Acts only on handles 1 to 8 while bit 0 of the control mode is set. The start point from Press
// is not advanced here, so each call has to pass the whole way from the press, in image
// coordinates, and not just the last step.
void TShapeHandles::DragFrame(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Integer i = FCurrentCtrIndex;
    if ((FHost.ControlMode() & 1) == 0 || i < 1 || i > 8) return;
    TRect Frame = FHost.SRect();
    const TShapeType Kind = FHost.ShapeType();
    const Single Angle = FHost.Angle();
    TPoint P{X2 - X1 + FStartX, Y2 - Y1 + FStartY};
    Single r = FStartRate;
    // The ratio rule of the corner handles; a ratio of 0 (no height when the
    // drag began) or below (-1, free) leaves the corner free.
    auto KeepRatio = [&] {
        // X leads and Y is derived from the edge opposite the handle, so the pointer's own Y is
        // dropped. For the bottom-right corner with Left and Top at 100, a ratio of 2 and P.X =
        // 500, P.Y becomes 100 + 400 / 2 = 300.
        if (i > 4 || !(r > 0)) return;
        switch (i) {
        case 1: P.Y = Frame.Bottom - static_cast<Integer>(Round((Frame.Right - P.X) / static_cast<Extended>(r))); break;
        case 2: P.Y = Frame.Bottom - static_cast<Integer>(Round((P.X - Frame.Left) / static_cast<Extended>(r))); break;
        case 3: P.Y = Frame.Top + static_cast<Integer>(Round((P.X - Frame.Left) / static_cast<Extended>(r))); break;
        case 4: P.Y = Frame.Top + static_cast<Integer>(Round((Frame.Right - P.X) / static_cast<Extended>(r))); break;
        default: break;
        }
    };
    if (Angle != 0) {
        // The pointer is turned back into the unturned frame's axes, since the edges set below are
        // those of the upright rectangle. The ratio rule has to follow this step for the same
        // reason.
        RotatePoint(FrameCenter(Frame), P, P, -Angle);
        if (Kind == shSmall && FHost.ShiftHeld()) KeepRatio();
    } else if (Kind == shCrop || (Kind == shSmall && FHost.ShiftHeld())) {
        KeepRatio();
    }
    // A corner moves two edges and a middle handle one; the others keep their place.
    switch (i) {
    case 1: Frame.Left = P.X; Frame.Top = P.Y; break;
    case 2: Frame.Right = P.X; Frame.Top = P.Y; break;
    case 3: Frame.Right = P.X; Frame.Bottom = P.Y; break;
    case 4: Frame.Left = P.X; Frame.Bottom = P.Y; break;
    case 5: Frame.Top = P.Y; break;
    case 6: Frame.Bottom = P.Y; break;
    case 7: Frame.Left = P.X; break;
    case 8: Frame.Right = P.X; break;
    default: break;
    }
    EnforceMinSize(Frame, i, FMinSize);
    FHost.SetSRect(Frame);
}

// The start point gets a marker far outside usual coordinates because 0 is a valid position.
void TShapeHandles::PrepareMove()
{
    FStartX = FStartY = NoStartPoint;
    FStartRect = FHost.SRect();
}

// A rectangle wholly outside comes back with crossed edges, not empty ones: 120 to 150 in a bitmap
// 100 wide becomes 120 to 100.
void TShapeHandles::ClipRectToBitmap(TRect& R) const
{
    const TCustomBitmap32* B = FHost.Bitmap32();
    R.Left = Max(R.Left, 0);
    R.Top = Max(R.Top, 0);
    R.Right = Min(R.Right, B->Width());
    R.Bottom = Min(R.Bottom, B->Height());
}

// Rounds before adding the offset, so scrolling shifts all points by the same whole number of
// pixels. At zoom 1.5 and offset 10, X = 150 becomes 225 + 10 = 235.
void TShapeHandles::PointToView(TPoint& P) const
{
    Single S = FHost.ViewScale();
    P.X = static_cast<Integer>(Round(static_cast<Extended>(P.X) * S)) + FHost.ViewOffsetHorz();
    P.Y = static_cast<Integer>(Round(static_cast<Extended>(P.Y) * S)) + FHost.ViewOffsetVert();
}

void TShapeHandles::PointsToView(TPoint* Points, Integer Count) const
{
    for (Integer i = 0; i < Count; ++i) PointToView(Points[i]);
}

// Converts a copy, so the image points in From stay usable for dragging. To must have room for
// Count points.
void TShapeHandles::PointsToView(const TPoint* From, TPoint* To, Integer Count) const
{
    std::copy_n(From, Count, To);
    PointsToView(To, Count);
}

// Ignores the angle: this is the upright frame. Clipping comes before the mapping, so it compares
// image coordinates with the bitmap's size.
void TShapeHandles::GetViewRect(bool Clip, TRect& R) const
{
    R = FHost.SRect();
    if (Clip) ClipRectToBitmap(R);
    TPoint A{R.Left, R.Top}, B{R.Right, R.Bottom};
    PointToView(A);
    PointToView(B);
    R = TRect{A.X, A.Y, B.X, B.Y};
}
