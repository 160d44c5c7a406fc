/*
 * Resizes skin pictures by cutting them into corners, edges and a middle, and turns masks into
 * lists of rectangles for regions. The builders draw through SkinCopyRect, which clips and scales:
 * directly for stretched pieces, and once per tile from SkinTileSpans for repeated ones. Where a
 * tiled edge can run under a corner, the edge is drawn first and the corner covers it, so that
 * order matters. Builders that take R use source coordinates relative to its top-left corner and
 * shift them just before copying, while the mask functions read the whole bitmap.
 */
#include "skin/model/SFSkinImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A is relative to R's top-left corner; R's right and bottom play no part. With R starting at
// (100, 20), {2, 0, 10, 5} becomes {102, 20, 110, 25}.
TRect Offset(const TRect& A, const TRect& R) { return {A.Left + R.Left, A.Top + R.Top, A.Right + R.Left, A.Bottom + R.Top}; }

// Negative sizes, which arise when the target is smaller than its margins, become 0. It also
// serves as the Prepare step of BorderStrips.
void Resize(TsfBitmap* B, Integer W, Integer H)
{
    if (B) B->SetSize(std::max(W, 0), std::max(H, 0));
}

// Tiles a piece along x (Horz) or y: the source piece S (already in the
// picture's coordinates) laid from s to e, each copy cut at the far end.
void TileAlong(TsfBitmap* Dst, const TsfBitmap* Src, const TRect& S, Integer s, Integer e, Integer A0, Integer A1,
               bool Horz)
{
    if (!Dst) return;
    const Integer D = Horz ? S.Width() : S.Height();
    // Source and target are cut to the same T.Len, so the piece is never scaled along its run.
    // Across the run, the source's full extent is fitted to A0..A1 and is scaled if the two
    // differ.
    for (const TsfTileSpan& T : SkinTileSpans(s, e, D, 0, Horz ? Dst->Width() : Dst->Height())) {
        if (Horz)
            SkinCopyRect(Dst, {T.Pos, A0, T.Pos + T.Len, A1}, Src, {S.Left, S.Top, S.Left + T.Len, S.Bottom});
        else
            SkinCopyRect(Dst, {A0, T.Pos, A1, T.Pos + T.Len}, Src, {S.Left, S.Top, S.Right, S.Top + T.Len});
    }
}

} // namespace

// Walks from S in steps of D and shortens the tile that would pass E. For S = 0, E = 25, D = 10
// the spans are (0, 10), (10, 10) and (20, 5).
std::vector<TsfTileSpan> SkinTileSpans(Integer S, Integer E, Integer D, Integer Lo, Integer Hi)
{
    std::vector<TsfTileSpan> Spans;
    if (D <= 0 || E < S) return Spans;
    // Skin geometry is outside data: tiles wholly outside Lo..Hi are skipped
    // without being counted, and the arithmetic is done wide.
    int64_t P = S;
    // Jumps by whole tiles only, so the pattern keeps its phase. With S = -95, D = 10 and Lo = 0
    // the jump is 90 and P starts at -5, the tile that straddles Lo.
    if (Lo > S) P += (static_cast<int64_t>(Lo) - S) / D * D;
    // Hi only stops new tiles from starting. A tile that crosses Hi keeps its length, and the copy
    // that uses it has to clip.
    const int64_t End = std::min<int64_t>(E, Hi);
    for (; P <= E && P < End; P += D) {
        // P + D - E is the overhang past E. A tile starting exactly at E comes out with length 0
        // and is dropped by the next line.
        const int64_t Len = D - std::max<int64_t>(0, P + D - E);
        if (Len > 0) Spans.push_back({static_cast<Integer>(P), static_cast<Integer>(Len)});
    }
    return Spans;
}

// D and S alone set the scale, and Clip only limits which target pixels are written. That lets a
// caller cut off part of a piece without squeezing the rest, which shrinking D would do.
void SkinCopyRect(TsfBitmap* Dst, const TRect& D, const TsfBitmap* Src, const TRect& S, const TRect& Clip)
{
    if (!Dst || !Src || Dst->Empty() || Src->Empty()) return;
    const Integer DW = D.Width(), DH = D.Height(), SW = S.Width(), SH = S.Height();
    // Empty and reversed rectangles draw nothing, which also keeps DW and DH from being zero
    // divisors below. Callers rely on this when a margin or corner has no size.
    if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0) return;
    const Integer X0 = std::max({D.Left, Clip.Left, 0}), X1 = std::min({D.Right, Clip.Right, Dst->Width()});
    const Integer Y0 = std::max({D.Top, Clip.Top, 0}), Y1 = std::min({D.Bottom, Clip.Bottom, Dst->Height()});
    for (Integer Y = Y0; Y < Y1; ++Y) {
        // Nearest row by integer division: with SH = 10 and DH = 5, target row 2 reads source row
        // 4. The product is taken in 64 bits because offset times height can exceed an Integer. A
        // row outside the source is skipped and the target keeps its pixels there.
        const Integer SY = S.Top + static_cast<Integer>(static_cast<int64_t>(Y - D.Top) * SH / DH);
        if (SY < 0 || SY >= Src->Height()) continue;
        const TsfColor* SRow = Src->ScanLineAddress(SY);
        TsfColor* DRow = Dst->ScanLineAddress(Y);
        // D.Left - S.Left is the target column where source column 0 lands. With D.Left = 5,
        // S.Left = -2 and a source 10 wide, copying is limited to columns 7 to 16, which read
        // source columns 0 to 9.
        if (SW == DW) {
            // 1:1 along the row: one block, kept inside the source row.
            const Integer A = std::max(X0, D.Left - S.Left), Z = std::min(X1, D.Left - S.Left + Src->Width());
            // memmove rather than memcpy, since source and target may be the same row when one
            // bitmap is passed as both.
            if (Z > A) std::memmove(DRow + A, SRow + (S.Left + A - D.Left), sizeof(TsfColor) * (Z - A));
            continue;
        }
        for (Integer X = X0; X < X1; ++X) {
            // The same mapping along the row: widening 2 columns to 6 gives source columns 0, 0,
            // 0, 1, 1, 1.
            const Integer SX = S.Left + static_cast<Integer>(static_cast<int64_t>(X - D.Left) * SW / DW);
            if (SX >= 0 && SX < Src->Width()) DRow[X] = SRow[SX];
        }
    }
}

void SkinCopyRect(TsfBitmap* Dst, const TRect& D, const TsfBitmap* Src, const TRect& S)
{
    SkinCopyRect(Dst, D, Src, S, D);
}

// Nine-slice: LT, RT, LB, RB and CL are the corner points and client area in the source picture,
// and the N versions say where each lies in the W x H result. Corner points may lie beyond the
// client edges, so a corner can be an L shape rather than a rectangle.
void CreateSkinImage(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT, TPoint NLB,
                     TPoint NRB, TRect NCL, TsfBitmap* B, const TsfBitmap* SB, TRect R, Integer W, Integer H,
                     bool DrawClient, bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                     bool StretchEffect, TsfStretchType StretchType)
{
    // Comes before the checks, so B has its new size even when there is nothing to draw from.
    Resize(B, W, H);
    if (!B || RB.X == LT.X || RB.Y == LT.Y || !SB || SB->Empty()) return;
    const Integer RW = R.Width(), RH = R.Height();
    auto Copy = [&](const TRect& S, const TRect& D) { SkinCopyRect(B, D, SB, Offset(S, R)); };

    // Edges: stretched, or tiled from the new corner to the next.
    const TRect Top{LT.X, 0, RT.X, CL.Top}, Bottom{LB.X, CL.Bottom, RB.X, RH};
    const TRect Left{0, LT.Y, CL.Left, LB.Y}, Right{CL.Right, RT.Y, RW, RB.Y};
    if (TopStretch) Copy(Top, {NLT.X, 0, NRT.X, NCL.Top});
    else TileAlong(B, SB, Offset(Top, R), NLT.X, NRT.X, 0, NCL.Top, true);
    if (BottomStretch) Copy(Bottom, {NLB.X, NCL.Bottom, NRB.X, H});
    else TileAlong(B, SB, Offset(Bottom, R), NLB.X, NRB.X, NCL.Bottom, H, true);
    if (LeftStretch) Copy(Left, {0, NLT.Y, NCL.Left, NLB.Y});
    else TileAlong(B, SB, Offset({0, LT.Y, NCL.Left, LB.Y}, R), NLT.Y, NLB.Y, 0, NCL.Left, false);
    if (RightStretch) Copy(Right, {NCL.Right, NRT.Y, W, NRB.Y});
    else TileAlong(B, SB, Offset(Right, R), NRT.Y, NRB.Y, NCL.Right, W, false);

    // Corners over the edges, each as its two bands.
    Copy({0, 0, LT.X, CL.Top}, {0, 0, NLT.X, NCL.Top});
    // The L's second band, beside the client area, from its top down to LT.Y. When LT.Y equals
    // CL.Top it has no height and the copy does nothing.
    Copy({0, CL.Top, CL.Left, LT.Y}, {0, NCL.Top, NCL.Left, NLT.Y});
    Copy({RT.X, 0, RW, CL.Top}, {NRT.X, 0, W, NCL.Top});
    Copy({CL.Right, CL.Top, RW, RT.Y}, {NCL.Right, NCL.Top, W, NRT.Y});
    // The lower left corner is split the other way: this column runs down to the picture's bottom,
    // and the next copy adds the part below the client area as far as LB.X.
    Copy({0, LB.Y, CL.Left, RH}, {0, NLB.Y, NCL.Left, H});
    Copy({CL.Left, CL.Bottom, LB.X, RH}, {NCL.Left, NCL.Bottom, NLB.X, H});
    Copy({RB.X, CL.Bottom, RW, RH}, {NRB.X, NCL.Bottom, W, H});
    Copy({CL.Right, RB.Y, RW, CL.Bottom}, {NCL.Right, NRB.Y, W, NCL.Bottom});

    if (!DrawClient) return;
    const Integer w = CL.Width(), h = CL.Height(), NW = NCL.Width(), NH = NCL.Height();
    const TRect Piece = Offset(CL, R);
    if (StretchEffect) {
        if (NW <= 0 || NH <= 0) return;
        if (StretchType == sfstFull) {
            SkinCopyRect(B, NCL, SB, Piece);
        } else if (StretchType == sfstHorz) {
            // Repeats the client piece across at its own width while its height is stretched to
            // the new client area. Each copy is given the full width w and NCL clips the last one,
            // so the source needs no cutting.
            for (const TsfTileSpan& T : SkinTileSpans(NCL.Left, NCL.Right, w, 0, W))
                SkinCopyRect(B, {T.Pos, NCL.Top, T.Pos + w, NCL.Bottom}, SB, Piece, NCL);
        } else {
            // Any stretch type other than full or horizontal lands here: repeated downwards,
            // stretched across.
            for (const TsfTileSpan& T : SkinTileSpans(NCL.Top, NCL.Bottom, h, 0, H))
                SkinCopyRect(B, {NCL.Left, T.Pos, NCL.Right, T.Pos + h}, SB, Piece, NCL);
        }
        return;
    }
    // Without the stretch effect the piece is tiled both ways, unscaled. Source and target are cut
    // to the same lengths, so tiles at the right and bottom edges are cropped. A client area of no
    // width or height in the source gives no spans.
    for (const TsfTileSpan& TY : SkinTileSpans(NCL.Top, NCL.Bottom, h, 0, H))
        for (const TsfTileSpan& TX : SkinTileSpans(NCL.Left, NCL.Right, w, 0, W))
            SkinCopyRect(B, {TX.Pos, TY.Pos, TX.Pos + TX.Len, TY.Pos + TY.Len}, SB,
                         {Piece.Left, Piece.Top, Piece.Left + TX.Len, Piece.Top + TY.Len});
}

void CreateSkinImage2(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT, TPoint NLB,
                      TPoint NRB, TRect NCL, TsfBitmap* B, const TsfBitmap* SB, TRect R, Integer W, Integer H,
                      bool DrawClient, bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                      bool StretchEffect, TsfStretchType StretchType)
{
    CreateSkinImage(LT, RT, LB, RB, CL, NLT, NRT, NLB, NRB, NCL, B, SB, R, W, H, DrawClient, LeftStretch, TopStretch,
                    RightStretch, BottomStretch, StretchEffect, StretchType);
}

void CreateStretchImage(TsfBitmap* B, const TsfBitmap* SB, TRect R, TRect CL, bool DrawClient)
{
    if (!B) return;
    const Integer W = B->Width(), H = B->Height();
    // The right and bottom margins keep their source size. With R 100 wide, CL.Right = 90 and B
    // 250 wide, the margin is 10 and the new right edge is 240.
    const TRect NCL{CL.Left, CL.Top, W - (R.Width() - CL.Right), H - (R.Height() - CL.Bottom)};
    CreateSkinImage({CL.Left, CL.Top}, {CL.Right, CL.Top}, {CL.Left, CL.Bottom}, {CL.Right, CL.Bottom}, CL,
                    {NCL.Left, NCL.Top}, {NCL.Right, NCL.Top}, {NCL.Left, NCL.Bottom}, {NCL.Right, NCL.Bottom}, NCL,
                    B, SB, R, W, H, DrawClient, true, true, true, true, true, sfstFull);
}

void CreateHSkinImage(Integer LO, Integer RO, TsfBitmap* B, const TsfBitmap* SB, TRect R, Integer W, Integer,
                      bool Stretch)
{
    const Integer RW = R.Width(), RH = R.Height();
    Resize(B, W, RH);
    if (!B) return;
    // LO and RO are the widths of the two end pieces, which are copied unscaled.
    if (LO != 0) SkinCopyRect(B, {0, 0, LO, RH}, SB, Offset({0, 0, LO, RH}, R));
    if (RO != 0) SkinCopyRect(B, {W - RO, 0, W, RH}, SB, Offset({RW - RO, 0, RW, RH}, R));
    // The middle fills what the ends leave. If W is less than LO + RO, its target has negative
    // width and both the stretched and the tiled path draw nothing.
    const TRect Mid = Offset({LO, 0, RW - RO, RH}, R);
    if (Stretch) SkinCopyRect(B, {LO, 0, W - RO, RH}, SB, Mid);
    else TileAlong(B, SB, Mid, LO, W - RO, 0, RH, true);
}

// CreateHSkinImage turned on its side: TO and BO are the heights of the end pieces, and the middle
// is stretched or tiled downwards between them.
void CreateVSkinImage(Integer TO, Integer BO, TsfBitmap* B, const TsfBitmap* SB, TRect R, Integer, Integer H,
                      bool Stretch)
{
    const Integer RW = R.Width(), RH = R.Height();
    Resize(B, RW, H);
    if (!B) return;
    if (TO != 0) SkinCopyRect(B, {0, 0, RW, TO}, SB, Offset({0, 0, RW, TO}, R));
    if (BO != 0) SkinCopyRect(B, {0, H - BO, RW, H}, SB, Offset({0, RH - BO, RW, RH}, R));
    const TRect Mid = Offset({0, TO, RW, RH - BO}, R);
    if (Stretch) SkinCopyRect(B, {0, TO, RW, H - BO}, SB, Mid);
    else TileAlong(B, SB, Mid, TO, H - BO, 0, RW, false);
}

namespace {

// The four border strips, each bitmap first readied for its strip's size by
// Prepare (a fresh bitmap of that size, or one kept from an earlier size);
// Sizes gets the strips' sizes (left, top, right, bottom), the sizes of
// strips not drawn left as they came.
template <class F>
void BorderStrips(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT, TPoint NLB, TPoint NRB,
                  TRect NCL, TsfBitmap* LeftB, TsfBitmap* TopB, TsfBitmap* RightB, TsfBitmap* BottomB,
                  const TsfBitmap* SB, TRect R, Integer W, Integer H, bool LeftStretch, bool TopStretch,
                  bool RightStretch, bool BottomStretch, TSize Sizes[4], F Prepare)
{
    const Integer RW = R.Width(), RH = R.Height();
    auto Copy = [&](TsfBitmap* Dst, const TRect& S, const TRect& D) { SkinCopyRect(Dst, D, SB, Offset(S, R)); };
    // The top and bottom strips take the full width W, corners included, and the side strips later
    // fit between them. A strip whose bitmap is null or whose edge has no length is skipped and
    // its Sizes entry stays as it was.
    if (TopB && W > 0 && NCL.Top > 0 && RT.X > LT.X) {
        const Integer t = NCL.Top;
        Prepare(TopB, W, t);
        Sizes[1] = {W, t};
        const TRect Mid{LT.X, 0, RT.X, t};
        // Stretched, the middle goes exactly between the corners. Tiled, it starts at column 0 and
        // runs the whole width, so the two corner copies must follow it.
        if (TopStretch) Copy(TopB, Mid, {NLT.X, 0, NRT.X, t});
        else TileAlong(TopB, SB, Offset(Mid, R), 0, W, 0, t, true);
        Copy(TopB, {0, 0, LT.X, t}, {0, 0, NLT.X, t});
        Copy(TopB, {RT.X, 0, RW, t}, {NRT.X, 0, W, t});
    }
    // The height comes from the new layout and the source rows are counted up from the picture's
    // bottom, RH - b to RH, so the strip is not scaled vertically.
    const Integer b = H - NCL.Bottom;
    if (BottomB && W > 0 && b > 0 && RB.X > LB.X) {
        Prepare(BottomB, W, b);
        Sizes[3] = {W, b};
        const TRect Mid{LB.X, RH - b, RB.X, RH};
        if (BottomStretch) Copy(BottomB, Mid, {NLB.X, 0, NRB.X, b});
        else TileAlong(BottomB, SB, Offset(Mid, R), 0, W, 0, b, true);
        Copy(BottomB, {0, RH - b, LB.X, RH}, {0, 0, NLB.X, b});
        Copy(BottomB, {RB.X, RH - b, RW, RH}, {NRB.X, 0, W, b});
    }
    // Height left for the sides. It must be worked out after the top and bottom strips, which may
    // have just set their sizes: H = 200 with strips of 30 and 10 leaves 160.
    const Integer h = H - (BottomB ? Sizes[3].cy : 0) - (TopB ? Sizes[1].cy : 0);
    if (LeftB && NCL.Left > 0 && h > 0 && LB.Y > LT.Y) {
        const Integer l = NCL.Left;
        Prepare(LeftB, l, h);
        Sizes[0] = {l, h};
        const TRect Mid{0, LT.Y, l, LB.Y};
        // Row 0 of a side strip is the client area's top, so positions are shifted by CL.Top, and
        // those near the lower end are measured back from h. With CL from 30 to 90, LT.Y = 40,
        // LB.Y = 80 and h = 160, the middle covers rows 10 to 150.
        if (LeftStretch) Copy(LeftB, Mid, {0, LT.Y - CL.Top, l, h + LB.Y - CL.Bottom});
        else TileAlong(LeftB, SB, Offset(Mid, R), 0, h, 0, l, false);
        // Only the parts of the corners that reach past the client's top or bottom edge belong to
        // this strip; the rest is in the top and bottom strips.
        if (LT.Y > CL.Top) Copy(LeftB, {0, CL.Top, l, LT.Y}, {0, 0, l, LT.Y - CL.Top});
        if (CL.Bottom > LB.Y) Copy(LeftB, {0, LB.Y, l, CL.Bottom}, {0, h + LB.Y - CL.Bottom, l, h});
    }
    // Unlike the left strip, the source here is the picture's whole right margin, CL.Right to RW,
    // so it is scaled across when that differs from r.
    const Integer r = W - NCL.Right;
    if (RightB && r >= 1 && h >= 1 && RB.Y > RT.Y) {
        Prepare(RightB, r, h);
        Sizes[2] = {r, h};
        const TRect Mid{CL.Right, RT.Y, RW, RB.Y};
        if (RightStretch) Copy(RightB, Mid, {0, RT.Y - CL.Top, r, h + RB.Y - CL.Bottom});
        else TileAlong(RightB, SB, Offset(Mid, R), 0, h, 0, r, false);
        if (RT.Y > CL.Top) Copy(RightB, {CL.Right, CL.Top, RW, RT.Y}, {0, 0, r, RT.Y - CL.Top});
        if (CL.Bottom > RB.Y) Copy(RightB, {CL.Right, RB.Y, RW, CL.Bottom}, {0, h + RB.Y - CL.Bottom, r, h});
    }
}

} // namespace

void CreateSkinBorderImages(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT,
                            TPoint NLB, TPoint NRB, TRect NCL, TsfBitmap* LeftB, TsfBitmap* TopB,
                            TsfBitmap* RightB, TsfBitmap* BottomB, const TsfBitmap* SB, TRect R, Integer W,
                            Integer H, bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch)
{
    TSize Sizes[4];
    // Starts from the heights the bitmaps already have, so a top or bottom strip that is not drawn
    // still takes its bitmap's height away from the sides.
    if (TopB) Sizes[1].cy = TopB->Height();
    if (BottomB) Sizes[3].cy = BottomB->Height();
    BorderStrips(LT, RT, LB, RB, CL, NLT, NRT, NLB, NRB, NCL, LeftB, TopB, RightB, BottomB, SB, R, W, H, LeftStretch,
                 TopStretch, RightStretch, BottomStretch, Sizes, Resize);
}

void CreateSkinBorderImagesInto(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT,
                                TPoint NLB, TPoint NRB, TRect NCL, TsfBitmap* LeftB, TsfBitmap* TopB,
                                TsfBitmap* RightB, TsfBitmap* BottomB, const TsfBitmap* SB, TRect R, Integer W,
                                Integer H, bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                                TSize Sizes[4])
{
    // Here a strip that is not drawn counts as zero height, whatever the size of the bitmap kept
    // for it.
    for (int i = 0; i < 4; ++i) Sizes[i] = {0, 0};
    // A bitmap too small for its strip grows with room to spare, so that the
    // next steps of a live resize find it large enough; the strip's part
    // starts as a fresh bitmap's pixels (0) do.
    auto Prepare = [](TsfBitmap* B, Integer w, Integer h) {
        if (B->Width() < w || B->Height() < h) {
            // Each dimension is judged alone: one that fits keeps its size, one that does not gets
            // a quarter more plus 64. Needing 400 with 300 at hand gives 564.
            const auto Room = [](Integer Need, Integer Have) { return Need <= Have ? Have : Need + Need / 4 + 64; };
            B->SetSize(Room(w, B->Width()), Room(h, B->Height()));
        }
        for (Integer y = 0; y < h; ++y) std::fill_n(B->ScanLineAddress(y), w, TsfColor(0));
    };
    BorderStrips(LT, RT, LB, RB, CL, NLT, NRT, NLB, NRB, NCL, LeftB, TopB, RightB, BottomB, SB, R, W, H, LeftStretch,
                 TopStretch, RightStretch, BottomStretch, Sizes, Prepare);
}

// Works like the border strips, but the edges are always tiled and the mask is read from its own
// origin. Top and bottom strips keep the mask's margin heights, and the side strips are as tall as
// the new client area.
void CreateSkinMask(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT, TPoint NLB,
                    TPoint NRB, TRect NCL, const TsfBitmap* Mask, TsfBitmap* TopM, TsfBitmap* LeftM,
                    TsfBitmap* RightM, TsfBitmap* BottomM, Integer W, Integer)
{
    if (!Mask) return;
    const Integer MW = Mask->Width(), MH = Mask->Height(), NH = NCL.Height();
    // A side strip: the band X0..X1 of the mask, its edge tiled from the top, the
    // corner parts copied over both ends.
    auto Side = [&](TsfBitmap* M, Integer X0, Integer X1, Integer Y0, Integer Y1) {
        // The width comes from the mask, so a side strip is never scaled across.
        const Integer w = X1 - X0;
        Resize(M, w, NH);
        if (Y1 != Y0) TileAlong(M, Mask, {X0, Y0, X1, Y1}, 0, NH, 0, w, false);
        if (Y0 > CL.Top) SkinCopyRect(M, {0, 0, w, Y0 - CL.Top}, Mask, {X0, CL.Top, X1, Y0});
        // Anchored to the strip's lower end: the corner keeps its height of CL.Bottom - Y1 however
        // tall the strip is.
        if (CL.Bottom > Y1) SkinCopyRect(M, {0, NH - (CL.Bottom - Y1), w, NH}, Mask, {X0, Y1, X1, CL.Bottom});
    };
    if (LeftM && CL.Left > 0 && NH > 0) Side(LeftM, 0, CL.Left, LT.Y, LB.Y);
    if (RightM && MW - CL.Right > 0 && NH > 0) Side(RightM, CL.Right, MW, RT.Y, RB.Y);
    if (TopM && W > 0 && CL.Top > 0) {
        Resize(TopM, W, CL.Top);
        // The edge is tiled between the new corner points first, then the corners go over its
        // ends.
        if (RT.X != LT.X) TileAlong(TopM, Mask, {LT.X, 0, RT.X, CL.Top}, NLT.X, NRT.X, 0, CL.Top, true);
        SkinCopyRect(TopM, {0, 0, LT.X, CL.Top}, Mask, {0, 0, LT.X, CL.Top});
        SkinCopyRect(TopM, {NRT.X, 0, W, CL.Top}, Mask, {RT.X, 0, MW, CL.Top});
    }
    const Integer b = MH - CL.Bottom;
    if (BottomM && W >= 1 && b >= 1) {
        Resize(BottomM, W, b);
        if (RB.X != LB.X) TileAlong(BottomM, Mask, {LB.X, CL.Bottom, RB.X, MH}, NLB.X, NRB.X, 0, b, true);
        SkinCopyRect(BottomM, {0, 0, LB.X, b}, Mask, {0, CL.Bottom, LB.X, MH});
        SkinCopyRect(BottomM, {NRB.X, 0, W, b}, Mask, {RB.X, CL.Bottom, MW, MH});
    }
}

size_t MaskToRgnData(const TsfBitmap* Mask, Integer X, Integer Y, std::vector<uint8_t>& Data)
{
    if (!Mask || Mask->Empty() || Mask->Width() <= 0 || Mask->Height() <= 0) return 0;
    const Integer MW = Mask->Width(), MH = Mask->Height();
    // Grows with the mask: a picture with more runs than any fixed bound still
    // gets all of them.
    std::vector<int32_t> Rects;
    for (Integer y = 0; y < MH; ++y) {
        const TsfColor* Row = Mask->ScanLineAddress(y);
        Integer x = 0;
        while (x < MW) {
            // The top byte is ignored, so alpha has no say in what counts as black. Any other
            // colour, however dark, is outside the region.
            if ((Row[x] & 0xFFFFFF) != 0) { ++x; continue; }
            const Integer x0 = x;
            while (x < MW && (Row[x] & 0xFFFFFF) == 0) ++x;
            // Right and bottom are exclusive. With X = 10 and Y = 20, black pixels in columns 1, 2
            // and 4 of row 0 give {11, 20, 13, 21} and {14, 20, 15, 21}.
            Rects.insert(Rects.end(), {X + x0, Y + y, X + x, Y + y + 1});
        }
    }
    const size_t Count = Rects.size() / 4;
    const size_t Size = 32 + 16 * Count;
    Data.assign(Size, 0);
    // Header size, rectangle type, count, a region size left at 0, then the bounds. The bounds are
    // the whole moved mask, not the tight box around its black pixels.
    const int32_t Header[8] = {32, 1, static_cast<int32_t>(Count), 0, X, Y, X + MW, Y + MH};
    std::memcpy(Data.data(), Header, sizeof Header);
    // An all-white mask has no rectangles and yields just the header; the vector's pointer may
    // then be null, so it is not passed to memcpy.
    if (Count) std::memcpy(Data.data() + 32, Rects.data(), Rects.size() * sizeof(int32_t));
    return Size;
}

void MaskToBands(const TsfBitmap* Mask, Integer X, Integer Y, std::vector<TRect>& Out)
{
    if (!Mask || Mask->Empty() || Mask->Width() <= 0 || Mask->Height() <= 0) return;
    const Integer MW = Mask->Width(), MH = Mask->Height();
    // The rectangles of the band now open start at Band in Out.
    size_t Band = Out.size();
    // Prev holds the runs that the open band was built from. Band is an index rather than a
    // pointer because Out may reallocate as it grows, and rectangles already in Out on entry lie
    // before it and stay untouched.
    std::vector<std::pair<Integer, Integer>> Runs, Prev;
    for (Integer y = 0; y < MH; ++y) {
        const TsfColor* Row = Mask->ScanLineAddress(y);
        Runs.clear();
        Integer x = 0;
        while (x < MW) {
            if ((Row[x] & 0xFFFFFF) != 0) { ++x; continue; }
            const Integer x0 = x;
            while (x < MW && (Row[x] & 0xFFFFFF) == 0) ++x;
            Runs.emplace_back(x0, x);
        }
        // The same runs as the row above make the open rectangles one row taller, so three rows
        // black in columns 2 and 3 give one rectangle of height 3. Any difference, even in one
        // run, starts a new band for the whole row.
        if (y > 0 && Runs == Prev) {
            for (size_t i = Band; i < Out.size(); ++i) ++Out[i].Bottom;
            continue;
        }
        // A row with no black pixels opens an empty band, so equal runs above and below a gap are
        // not joined.
        Band = Out.size();
        for (const auto& R : Runs) Out.push_back({X + R.first, Y + y, X + R.second, Y + y + 1});
        // Swapping hands the row's runs to Prev without copying; the old contents are cleared at
        // the next row.
        std::swap(Runs, Prev);
    }
}

// Bounds goes into the header as given and is not checked against the rectangles, so the caller
// must pass one that encloses them. An empty list gives a header of 32 bytes.
size_t RectsToRgnData(const std::vector<TRect>& Rects, const TRect& Bounds, std::vector<uint8_t>& Data)
{
    const size_t Count = Rects.size();
    const size_t Size = 32 + 16 * Count;
    Data.assign(Size, 0);
    const int32_t Header[8] = {32, 1, static_cast<int32_t>(Count), 0, Bounds.Left, Bounds.Top, Bounds.Right,
                               Bounds.Bottom};
    std::memcpy(Data.data(), Header, sizeof Header);
    uint8_t* P = Data.data() + 32;
    for (const TRect& R : Rects) {
        // Written out in the order left, top, right, bottom, so the data does not depend on how
        // TRect is laid out in memory.
        const int32_t V[4] = {R.Left, R.Top, R.Right, R.Bottom};
        std::memcpy(P, V, sizeof V);
        P += sizeof V;
    }
    return Size;
}
