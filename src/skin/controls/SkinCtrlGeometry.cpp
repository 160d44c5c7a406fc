/*
 * Skin geometry is handled in two steps. LoadDescription copies a description and derives
 * ResizeMode from its corner points; CalcGeometrySize then fills the New... members for a given
 * size and may correct that size. ClientPieceRects, and CreateSkinControlImage in mode 1, read the
 * New... members, so CalcGeometrySize has to run for the same size before them. CalcRect needs
 * only the loaded description, because it works out the size difference itself.
 * CreateDescriptionImage does the nine-slice arithmetic straight from a description, without an
 * object.
 */
#include "skin/controls/SkinCtrlGeometry.h"

#include "skin/model/SFUtils.h"

Integer TsfSkinCtrlGeometry::GetResizeMode() const
{
    if (IsNullRect(SkinRect)) return -1;
    // Asked before the other corners: a nine-slice whose right-top point is set as well would
    // otherwise pass for mode 2. Here both coordinates must be nonzero, while one is enough in the
    // tests below.
    if (RBPt.X != 0 && RBPt.Y != 0) return 1;
    if (RTPt.X != 0 || RTPt.Y != 0) return 2;
    if (LBPt.X != 0 || LBPt.Y != 0) return 3;
    return 0;
}

void TsfSkinCtrlGeometry::LoadDescription(const TsfSkinData* SD, Integer Index, Integer& CursorIndex, bool UseMask)
{
    // A null entry fails the cast like an entry of another class. CursorIndex is written only
    // after a successful cast, so the caller's number survives a failure.
    const auto* data = dynamic_cast<const TsfDataSkinCustomControl*>(SD->CtrlList[size_t(Index)].get());
    if (!data) {
        // No geometry to take: nothing from an earlier description stays.
        ResizeMode = 0;
        // The empty rectangle is what CalcGeometrySize looks at in mode 0 to leave the control's
        // size alone.
        SkinRect = {};
        ClRect = {};
        NewClRect = {};
        Picture = nullptr;
        MaskPicture = nullptr;
        return;
    }
    LTPt = data->LTPoint;
    RTPt = data->RTPoint;
    LBPt = data->LBPoint;
    RBPt = data->RBPoint;
    SkinRect = data->SkinRect;
    ClRect = data->ClRect;
    CursorIndex = data->CursorIndex;
    StretchEffect = data->StretchEffect;
    LeftStretch = data->LeftStretch;
    TopStretch = data->TopStretch;
    RightStretch = data->RightStretch;
    BottomStretch = data->BottomStretch;
    StretchType = data->StretchType;
    Picture = SD->ActiveBitmap(data->PictureIndex);
    MaskPicture = UseMask ? SD->ActiveBitmap(data->MaskPictureIndex) : nullptr;
    // Has to follow the copies above, since it reads SkinRect and the corner points from the
    // members.
    ResizeMode = GetResizeMode();
}

void TsfSkinCtrlGeometry::CalcGeometrySize(bool InUse, Integer& W, Integer& H)
{
    if (!InUse) return;
    // Negative when the control is smaller than its skin. With a skin 100 wide and W = 150, dW is
    // 50 and a right corner point at 80 moves to 130.
    const Integer dW = W - RectWidth(SkinRect);
    const Integer dH = H - RectHeight(SkinRect);
    switch (ResizeMode) {
    case 1:
        NewLTPoint = LTPt;
        NewRTPoint = {RTPt.X + dW, RTPt.Y};
        NewLBPoint = {LBPt.X, LBPt.Y + dH};
        NewRBPoint = {RBPt.X + dW, RBPt.Y + dH};
        NewClRect = {ClRect.Left, ClRect.Top, ClRect.Right + dW, ClRect.Bottom + dH};
        break;
    case 2:
        // The height goes back to the caller through the reference: a horizontal skin stretches in
        // width only. The two bottom points are not used in this mode and keep their old values.
        H = RectHeight(SkinRect);
        NewLTPoint = LTPt;
        NewRTPoint = {RTPt.X + dW, RTPt.Y};
        NewClRect = {ClRect.Left, ClRect.Top, ClRect.Right + dW, ClRect.Bottom};
        break;
    case 3:
        W = RectWidth(SkinRect);
        NewLTPoint = LTPt;
        NewLBPoint = {LBPt.X, LBPt.Y + dH};
        NewClRect = {ClRect.Left, ClRect.Top, ClRect.Right, ClRect.Bottom + dH};
        break;
    case 0:
        // A description of another kind has no skin rectangle to force.
        if (IsNullRect(SkinRect)) break;
        // Without corner points nothing can stretch, so the control takes the skin's size and the
        // client rectangle is used unmoved.
        W = RectWidth(SkinRect);
        H = RectHeight(SkinRect);
        NewClRect = ClRect;
        break;
    default:
        break;
    }
}

namespace {

// Right and bottom edges of the zone excluded.
bool InZone(const TPoint& P, const TRect& Z) { return P.X >= Z.Left && P.Y >= Z.Top && P.X < Z.Right && P.Y < Z.Bottom; }
// Edges included.
bool InZoneEdges(const TPoint& P, const TRect& Z)
{
    // The spanning tests need the edges: a rectangle that starts exactly at a corner point, such
    // as Left = LTPt.X, still counts as reaching from that zone.
    return P.X >= Z.Left && P.Y >= Z.Top && P.X <= Z.Right && P.Y <= Z.Bottom;
}

// Resize mode 1: a rectangle inside one corner zone of the skin rectangle
// (sw x sh) moves with that corner; one that reaches from a zone's edges to
// another's stretches with the control (dW, dH wider and taller).
void FitToCornerZones(const TRect& R, TRect& NR, const TPoint (&Pt)[4], Integer sw, Integer sh, Integer dW,
                      Integer dH)
{
    // Pt comes in the order left-top, right-top, left-bottom, right-bottom. NR must already hold
    // R, because the steps below only add to it; a rectangle that fits no case stays where it is.
    const TPoint LTPt = Pt[0], RTPt = Pt[1], LBPt = Pt[2], RBPt = Pt[3];
    const TPoint tl{R.Left, R.Top}, br{R.Right, R.Bottom};
    const TRect lt{0, 0, LTPt.X, LTPt.Y}, lb{0, LBPt.Y, LBPt.X, sh}, rt{RTPt.X, 0, sw, RTPt.Y},
        rb{RBPt.X, RBPt.Y, sw, sh};
    auto move = [&](Integer X, Integer Y) {
        NR.Left += X;
        NR.Right += X;
        NR.Top += Y;
        NR.Bottom += Y;
    };
    // Both corners in one zone means the rectangle keeps its size. These tests come before the
    // spanning ones, which only look at pairs of different zones.
    if (InZone(tl, lt) && InZone(br, lt)) return;
    if (InZone(tl, rt) && InZone(br, rt)) return move(dW, 0);
    if (InZone(tl, lb) && InZone(br, lb)) return move(0, dH);
    if (InZone(tl, rb) && InZone(br, rb)) return move(dW, dH);
    // From here each pair of zones tells which sides follow: left-top to right-bottom grows both
    // ways, two top zones grow in width, two left zones in height. Along the bottom or the right
    // side the rectangle also shifts with that side.
    if (InZoneEdges(tl, lt) && InZoneEdges(br, rb)) {
        NR.Right += dW;
        NR.Bottom += dH;
    } else if (InZoneEdges(tl, lt) && InZoneEdges(br, rt)) {
        NR.Right += dW;
    } else if (InZoneEdges(tl, lb) && InZoneEdges(br, rb)) {
        NR.Right += dW;
        NR.Top += dH;
        NR.Bottom += dH;
    } else if (InZoneEdges(tl, lt) && InZoneEdges(br, lb)) {
        NR.Bottom += dH;
    } else if (InZoneEdges(tl, rt) && InZoneEdges(br, rb)) {
        NR.Left += dW;
        NR.Right += dW;
        NR.Bottom += dH;
    }
}

}  // namespace

void TsfSkinCtrlGeometry::CalcRect(const TRect& R, TRect& NR, Integer W, Integer H) const
{
    NR = R;
    const Integer sw = RectWidth(SkinRect), sh = RectHeight(SkinRect);
    const Integer dW = W - sw, dH = H - sh;
    switch (ResizeMode) {
    case 1:
        FitToCornerZones(R, NR, {LTPt, RTPt, LBPt, RBPt}, sw, sh, dW, dH);
        return;
    case 2:
        // A rectangle across the whole middle band stretches, one in the right part moves, and
        // others stay. With LTPt.X = 10, RTPt.X = 90, a skin 100 wide and W = 150, 5..95 becomes
        // 5..145 and 92..98 becomes 142..148.
        if (R.Left <= LTPt.X && R.Right >= RTPt.X)
            NR.Right += dW;
        else if (R.Left >= RTPt.X && R.Right > RTPt.X)
            NR = Rect(NR.Left + dW, NR.Top, NR.Right + dW, NR.Bottom);
        return;
    case 3:
        if (R.Top <= LTPt.Y && R.Bottom >= LBPt.Y)
            NR.Bottom += dH;
        else if (R.Top >= LBPt.Y && R.Bottom > LBPt.Y)
            NR = Rect(NR.Left, NR.Top + dH, NR.Right, NR.Bottom + dH);
        return;
    default:
        return;
    }
}

void TsfSkinCtrlGeometry::CreateSkinControlImage(TsfBitmap* B, const TsfBitmap* SkinPicture, const TRect& SkinR,
                                                 Integer W, Integer H, bool ForceBackground) const
{
    if (!B || !SkinPicture || IsNullRect(SkinR)) return;
    switch (ResizeMode) {
    case 0:
        // W and H play no part in this mode: B gets the size of the source piece, copied one to
        // one.
        B->SetSize(RectWidth(SkinR), RectHeight(SkinR));
        SkinCopyRect(B, {0, 0, RectWidth(SkinR), RectHeight(SkinR)}, SkinPicture, SkinR);
        break;
    case 1:
        if (!ForceBackground)
            CreateSkinImage(LTPt, RTPt, LBPt, RBPt, ClRect, NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint,
                            NewClRect, B, SkinPicture, SkinR, W, H, true, LeftStretch, TopStretch, RightStretch,
                            BottomStretch, StretchEffect, StretchType);
        break;
    case 2:
        // The fixed end parts are passed as widths, not positions: in a skin 100 wide with RTPt.X
        // = 80 the right part is 20. Mode 3 does the same with heights.
        CreateHSkinImage(LTPt.X, RectWidth(SkinRect) - RTPt.X, B, SkinPicture, SkinR, W, H, StretchEffect);
        break;
    case 3:
        CreateVSkinImage(LTPt.Y, RectHeight(SkinRect) - LBPt.Y, B, SkinPicture, SkinR, W, H, StretchEffect);
        break;
    default:
        break;
    }
}

std::vector<TRect> TsfSkinCtrlGeometry::ClientPieceRects() const
{
    std::vector<TRect> rects;
    const Integer pw = RectWidth(ClRect), ph = RectHeight(ClRect);
    const Integer nw = RectWidth(NewClRect), nh = RectHeight(NewClRect);
    // Also keeps the divisions by pw and ph below from dividing by zero.
    if (pw <= 0 || ph <= 0 || nw <= 0 || nh <= 0) return rects;
    const TRect& n = NewClRect;
    if (StretchEffect) {
        switch (StretchType) {
        case sfstFull:
            rects.push_back(n);
            break;
        case sfstHorz:
            // The bound is inclusive so that a remainder is covered too. With nw = 100 and pw =
            // 30, i runs 0..3 and the last tile ends at 120, so tiles can reach past NewClRect and
            // the painting has to be clipped to it.
            for (Integer i = 0; i <= nw / pw; ++i)
                rects.push_back({n.Left + i * pw, n.Top, n.Left + (i + 1) * pw, n.Bottom});
            break;
        case sfstVert:
            for (Integer i = 0; i <= nh / ph; ++i)
                rects.push_back({n.Left, n.Top + i * ph, n.Right, n.Top + (i + 1) * ph});
            break;
        }
        return rects;
    }
    // Tiles come row by row from the top left, with the same overhang at the right and bottom.
    for (Integer j = 0; j <= nh / ph; ++j)
        for (Integer i = 0; i <= nw / pw; ++i)
            rects.push_back({n.Left + i * pw, n.Top + j * ph, n.Left + (i + 1) * pw, n.Top + (j + 1) * ph});
    return rects;
}

void CreateDescriptionImage(TsfBitmap* B, const TsfBitmap* Picture, const TsfDataSkinCustomControl& D,
                            const TRect& Src)
{
    // B must be given and already sized: its own size is the target, and nothing here resizes it
    // beforehand.
    const Integer W = B->Width(), H = B->Height();
    if (!Picture || W <= 0 || H <= 0) return;
    const Integer DW = W - RectWidth(D.SkinRect), DH = H - RectHeight(D.SkinRect);
    const TRect NCl{D.ClRect.Left, D.ClRect.Top, D.ClRect.Right + DW, D.ClRect.Bottom + DH};
    // The left-top point stays, the right-top moves across, the left-bottom down and the
    // right-bottom both ways, as in mode 1 of CalcGeometrySize.
    CreateSkinImage(D.LTPoint, D.RTPoint, D.LBPoint, D.RBPoint, D.ClRect, D.LTPoint, {D.RTPoint.X + DW, D.RTPoint.Y},
                    {D.LBPoint.X, D.LBPoint.Y + DH}, {D.RBPoint.X + DW, D.RBPoint.Y + DH}, NCl, B, Picture, Src, W, H,
                    true, D.LeftStretch, D.TopStretch, D.RightStretch, D.BottomStretch, D.StretchEffect,
                    D.StretchType);
}
