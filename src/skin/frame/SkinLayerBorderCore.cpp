/*
 * Computes where the pieces of a border picture lie around a form and how a mouse drag on them
 * resizes it. Init takes the measurements from the skin description and picture size, and the
 * other geometry methods read those fields, so it has to run first. FrameRect turns the form's
 * rectangle into the frame, and PieceRect cuts that frame into windows. HitTest names the zone
 * under a point, and LayerResizeStep turns such a zone and a mouse move into new bounds. The blur,
 * caption and fade functions keep no state and return plain lists or rectangles.
 */
#include "skin/frame/SkinLayerBorderCore.h"

#include <algorithm>

#include "framework/runtime/System.h"
#include "skin/model/SFBitmap.h"
#include "skin/model/SFWindowData.h"

namespace {

// An inverted rectangle counts as empty too, so a negative width or height needs no separate
// check.
bool EmptyRect(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }

// Right and bottom edges are exclusive, so neighbouring zones share no point and a zone of zero
// width matches nothing.
bool In(const TRect& R, const TPoint& P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

} // namespace

// Starts from a full reset, so a second call with another skin leaves no old sizes behind. With an
// empty BorderRect the band and corner sizes stay 0, and the band then coincides with the form's
// own edges.
void TsfLayerBorderGeometry::Init(const TsfDataSkinLayerFrame& D, Integer APicW, Integer APicH)
{
    *this = {};
    PicW = APicW;
    PicH = APicH;
    Sliced = !(D.RBPoint.X == 0 && D.RBPoint.Y == 0);
    // The deeper of the two corners sets the thickness, so both fit in the piece. The bottom works
    // the same way: PicH 100 with corner points at 80 and 85 gives 100 - 80 = 20.
    TopH = std::max(D.LTPoint.Y, D.RTPoint.Y);
    BottomH = PicH - std::min(D.LBPoint.Y, D.RBPoint.Y);
    LeftW = D.ClRect.Left;
    RightW = PicW - D.ClRect.Right;
    HitTestSize = D.HitTestSize;
    if (EmptyRect(D.BorderRect)) return;
    const TRect& B = D.BorderRect;
    LeftSize = D.ClRect.Left - B.Left;
    TopSize = D.ClRect.Top - B.Top;
    RightSize = B.Right - D.ClRect.Right;
    BottomSize = B.Bottom - D.ClRect.Bottom;
    HitTopLeftX = D.HitTestLTPoint.X - B.Left;
    HitTopLeftY = D.HitTestLTPoint.Y - B.Top;
    HitTopRightX = B.Right - D.HitTestRTPoint.X;
    HitTopRightY = D.HitTestRTPoint.Y - B.Top;
    HitBottomLeftX = D.HitTestLBPoint.X - B.Left;
    HitBottomLeftY = B.Bottom - D.HitTestLBPoint.Y;
    HitBottomRightX = B.Right - D.HitTestRBPoint.X;
    HitBottomRightY = B.Bottom - D.HitTestRBPoint.Y;
}

// Lays the picture's client rectangle over the form, moved by the skin's offsets, and adds the
// picture's margins around it. With a picture 100 wide, a client part 80 wide and no offset, a
// form 300 wide gets a frame of 300 + 100 - 80 = 320. A rolled-up height replaces the form's
// height together with HeightOffset.
TRect TsfLayerBorderGeometry::FrameRect(const TsfDataSkinLayerFrame& D, const TRect& FormRect,
                                        Integer RolledUpHeight) const
{
    const Integer X = FormRect.Left + D.LeftOffset - D.ClRect.Left;
    const Integer Y = FormRect.Top + D.TopOffset - D.ClRect.Top;
    const Integer W = FormRect.Width() + D.WidthOffset + PicW - D.ClRect.Width();
    const Integer FH = RolledUpHeight > 0 ? RolledUpHeight : FormRect.Height() + D.HeightOffset;
    const Integer H = FH + PicH - D.ClRect.Height();
    return {X, Y, X + W, Y + H};
}

Integer TsfLayerBorderGeometry::TopHeight(Integer H) const { return std::min(TopH, H); }

Integer TsfLayerBorderGeometry::BottomHeight(Integer H) const
{
    // The top piece takes its height first and the bottom gets what is left: with TopH and BottomH
    // both 20, a frame 30 high gives 20 and 10.
    return std::max<Integer>(std::min(BottomH, H - TopHeight(H)), 0);
}

TRect TsfLayerBorderGeometry::PieceRect(TsfFormLayerBorderType T, const TRect& F) const
{
    const Integer W = F.Width(), H = F.Height();
    // Unsliced: the whole picture at the frame's corner, whatever the frame's size.
    if (!Sliced) return T == sfflTop ? TRect{F.Left, F.Top, F.Left + PicW, F.Top + PicH} : TRect{};
    // Top and bottom span the full width, corners included, and the sides fill only the height
    // between them. That way the pieces don't overlap vertically, and a low frame has no side
    // pieces at all.
    const Integer TH = TopHeight(H), BH = BottomHeight(H), SideH = H - TH - BH;
    switch (T) {
    case sfflTop: return {F.Left, F.Top, F.Right, F.Top + TH};
    case sfflBottom: return {F.Left, F.Bottom - BH, F.Right, F.Bottom};
    case sfflLeft: return SideH > 0 ? TRect{F.Left, F.Top + TH, F.Left + LeftW, F.Top + TH + SideH} : TRect{};
    case sfflRight:
        return SideH > 0 ? TRect{F.Left + W - RightW, F.Top + TH, F.Right, F.Top + TH + SideH} : TRect{};
    }
    return {};
}

TsfLayerHit TsfLayerBorderGeometry::HitTest(TsfFormLayerBorderType T, const TRect& F, const TRect& FormRect,
                                            const TPoint& P, bool Sizeable) const
{
    if (!Sizeable) return lhNone;
    // The sizing band: the frame's outer edges less the part outside the band.
    const TRect Band{FormRect.Left - LeftSize, FormRect.Top - TopSize, FormRect.Right + RightSize,
                     FormRect.Bottom + BottomSize};
    switch (T) {
    // A side window needs only its outer limit checked here; points further out than the band
    // belong to the part of the picture that does not size.
    case sfflLeft: return P.X >= Band.Left ? lhLeft : lhNone;
    case sfflRight: return P.X <= Band.Right ? lhRight : lhNone;
    case sfflTop:
        // The corners come before the edges because their zones overlap the edge strips; tested
        // later, a point in a corner would be reported as a plain edge. The left and right strips
        // run down to F.Bottom, so the ends of the top window still size sideways.
        if (In({Band.Left, Band.Top, Band.Left + HitTopLeftX, Band.Top + HitTopLeftY}, P)) return lhTopLeft;
        if (In({Band.Right - HitTopRightX, Band.Top, Band.Right, Band.Top + HitTopRightY}, P)) return lhTopRight;
        if (In({Band.Left, Band.Top, Band.Right, Band.Top + HitTestSize}, P)) return lhTop;
        if (In({Band.Left, Band.Top, Band.Left + HitTestSize, F.Bottom}, P)) return lhLeft;
        if (In({Band.Right - HitTestSize, Band.Top, Band.Right, F.Bottom}, P)) return lhRight;
        return lhNone;
    case sfflBottom:
        // Mirrors the top window: corner heights are measured up from the band's bottom, and the
        // side strips start at the frame's top.
        if (In({Band.Left, Band.Bottom - HitBottomLeftY, Band.Left + HitBottomLeftX, Band.Bottom}, P))
            return lhBottomLeft;
        if (In({Band.Right - HitBottomRightX, Band.Bottom - HitBottomRightY, Band.Right, Band.Bottom}, P))
            return lhBottomRight;
        if (In({Band.Left, Band.Bottom - HitTestSize, Band.Right, Band.Bottom}, P)) return lhBottom;
        if (In({Band.Left, F.Top, Band.Left + HitTestSize, Band.Bottom}, P)) return lhLeft;
        if (In({Band.Right - HitTestSize, F.Top, Band.Right, Band.Bottom}, P)) return lhRight;
        return lhNone;
    }
    return lhNone;
}

// Handles the two axes separately, so a corner drag can be stopped in one direction and still move
// in the other. The edge opposite the dragged one stays fixed: dragging the left edge of a form
// 200 wide by DX = -10 gives 210 and sets Left to Right - 210.
TRect LayerResizeStep(TsfLayerHit Hit, const TRect& B, Integer DX, Integer DY, Integer MinW, Integer MinH,
                      Integer MaxW, Integer MaxH, const TRect& F, const TPoint& Cursor, Integer HitTestSize)
{
    const bool L = Hit == lhLeft || Hit == lhTopLeft || Hit == lhBottomLeft;
    const bool R = Hit == lhRight || Hit == lhTopRight || Hit == lhBottomRight;
    const bool T = Hit == lhTop || Hit == lhTopLeft || Hit == lhTopRight;
    const bool Bo = Hit == lhBottom || Hit == lhBottomLeft || Hit == lhBottomRight;
    // The maximum is applied last, so it wins if it is below the minimum.
    auto Clamp = [](Integer V, Integer Min, Integer Max) {
        V = std::max(V, Min);
        return Max > 0 ? std::min(V, Max) : V;
    };
    TRect N = B;
    // Without the DX test, a purely vertical corner drag could still change a width that lies
    // outside the limits, since Clamp would correct it.
    if ((L || R) && DX != 0) {
        const Integer W = Clamp(B.Width() + (L ? -DX : DX), MinW, MaxW);
        const bool Outward = L ? DX < 0 : DX > 0;
        // Inward moves apply at once. An outward move waits until the cursor is back at the
        // frame's edge, so after a limit has held the form the edge does not run ahead of the
        // cursor.
        const bool Reached = !Outward || (L ? Cursor.X <= F.Left + HitTestSize : Cursor.X >= F.Right - HitTestSize);
        if (W != B.Width() && Reached) {
            if (L) N.Left = B.Right - W;
            else N.Right = B.Left + W;
        }
    }
    if ((T || Bo) && DY != 0) {
        const Integer H = Clamp(B.Height() + (T ? -DY : DY), MinH, MaxH);
        const bool Outward = T ? DY < 0 : DY > 0;
        const bool Reached = !Outward || (T ? Cursor.Y <= F.Top + HitTestSize : Cursor.Y >= F.Bottom - HitTestSize);
        if (H != B.Height() && Reached) {
            if (T) N.Top = B.Bottom - H;
            else N.Bottom = B.Top + H;
        }
    }
    return N;
}

// The list always ends with the target and is never empty. Target 100 has step 6 and gives 6, 12,
// ... 96, 100; target 0 gives just 0.
std::vector<Integer> LayerFadeSteps(Integer Target)
{
    std::vector<Integer> S;
    Target = std::clamp<Integer>(Target, 0, 255);
    const Integer Step = std::max<Integer>(1, Target / 15);
    for (Integer A = Step; A < Target; A += Step) S.push_back(A);
    S.push_back(Target);
    return S;
}

Integer LayerAlphaFor(Integer Value, Integer FormAlpha) { return Integer(Round(Value * FormAlpha / 255.0)); }

// Tests the piece pixel by pixel in frame coordinates, joins blurred pixels into runs per row,
// then merges equal rows into taller rectangles. The cost therefore grows with the piece's area.
std::vector<TRect> LayerBlurRects(const TsfDataSkinLayerFrame& D, const TsfLayerBorderGeometry& G,
                                  const TsfBitmap* BlurMask, TsfFormLayerBorderType T, Integer W, Integer H)
{
    std::vector<TRect> Out;
    const TRect Piece = G.PieceRect(T, {0, 0, W, H});
    if (EmptyRect(Piece)) return Out;
    const Integer DX = W - G.PicW, DY = H - G.PicH;
    auto Stretch = [&](const TRect& R) { return TRect{R.Left, R.Top, R.Right + DX, R.Bottom + DY}; };
    const TRect Outer = EmptyRect(D.IntersectBlurMaskRect) ? TRect{0, 0, W, H} : Stretch(D.IntersectBlurMaskRect);
    const bool HasInner = !EmptyRect(D.ExcludeBlurMaskRect);
    const TRect Inner = HasInner ? Stretch(D.ExcludeBlurMaskRect) : TRect{};
    // The corner pieces: their part of the mask and their place in the frame.
    struct TCorner {
        TRect Pic;
        TPoint At;
    };
    std::vector<TCorner> Corners;
    // A mask of another size leaves Corners empty, so only the outer and inner rectangles decide
    // and BlurMask is not read below.
    if (BlurMask && !BlurMask->Empty() && BlurMask->Width() == G.PicW && BlurMask->Height() == G.PicH) {
        const Integer PW = G.PicW, PH = G.PicH;
        Corners = {{{0, 0, D.LTPoint.X, D.LTPoint.Y}, {0, 0}},
                   {{D.RTPoint.X, 0, PW, D.RTPoint.Y}, {D.RTPoint.X + DX, 0}},
                   {{0, D.LBPoint.Y, D.LBPoint.X, PH}, {0, D.LBPoint.Y + DY}},
                   {{D.RBPoint.X, D.RBPoint.Y, PW, PH}, {D.RBPoint.X + DX, D.RBPoint.Y + DY}}};
    }
    auto Blurred = [&](Integer X, Integer Y) {
        const TPoint P{X, Y};
        if (!In(Outer, P) || (HasInner && In(Inner, P))) return false;
        for (const TCorner& C : Corners) {
            // Maps the frame pixel back into the unstretched picture. With DX = 50, a right corner
            // at 90 in the picture starts at 140 in the frame, so X = 145 reads mask column 95.
            const Integer MX = C.Pic.Left + X - C.At.X, MY = C.Pic.Top + Y - C.At.Y;
            if (MX < C.Pic.Left || MY < C.Pic.Top || MX >= C.Pic.Right || MY >= C.Pic.Bottom) continue;
            if ((BlurMask->GetPixel(MX, MY) & 0xFFFFFF) == 0) return false;
        }
        return true;
    };
    std::vector<std::pair<Integer, Integer>> Prev;
    size_t BandStart = 0;
    for (Integer Y = Piece.Top; Y < Piece.Bottom; ++Y) {
        std::vector<std::pair<Integer, Integer>> Runs;
        for (Integer X = Piece.Left; X < Piece.Right;) {
            if (!Blurred(X, Y)) {
                ++X;
                continue;
            }
            const Integer X0 = X;
            while (X < Piece.Right && Blurred(X, Y)) ++X;
            Runs.emplace_back(X0 - Piece.Left, X - Piece.Left);
        }
        const Integer Row = Y - Piece.Top;
        // Out from BandStart on holds the rectangles of the current band. Five rows with the
        // single run 3 to 10 become one rectangle {3, 0, 10, 5}; a row with different runs starts
        // a new band.
        if (Y > Piece.Top && Runs == Prev) {
            for (size_t I = BandStart; I < Out.size(); ++I) Out[I].Bottom = Row + 1;  // the band grows
            continue;
        }
        BandStart = Out.size();
        for (const auto& [A, B] : Runs) Out.push_back({A, Row, B, Row + 1});
        Prev = std::move(Runs);
    }
    return Out;
}

// Places the buttons first, since the caption gets the room they leave. With Area.Right 290, two
// buttons 20 wide and an offset of 2, they take 270 to 290 and 248 to 268, and the caption ends at
// 246.
TsfFullBorderCaption LayoutFullBorderCaption(const TsfDataSkinLayerFrame& D, Integer PicW, Integer TopW,
                                             const std::vector<TPoint>& Buttons, Integer ButtonsOffset,
                                             TPoint SysMenu, bool IconHidden)
{
    TsfFullBorderCaption L;
    const Integer Extra = TopW - PicW;
    const TRect Area{D.CaptionRect.Left, D.CaptionRect.Top, D.CaptionRect.Right + Extra, D.CaptionRect.Bottom};
    Integer X = Area.Right, Y = D.ButtonsTopOffset != 0 ? D.ButtonsTopOffset : Area.Top;
    if (!EmptyRect(D.ButtonsRect)) {
        X = D.ButtonsRect.Right + Extra;
        Y = D.ButtonsRect.Top;
    }
    for (const TPoint& B : Buttons) {
        const TRect R{X - B.X, Y, X, Y + B.Y};
        L.Buttons.push_back(R);
        X = R.Left - ButtonsOffset;
    }
    const Integer CaptionRight = L.Buttons.empty() ? X : L.Buttons.back().Left - ButtonsOffset;
    Integer CaptionLeft = Area.Left;
    if (SysMenu.X > 0 && SysMenu.Y > 0) {
        const bool Own = !EmptyRect(D.SysMenuButtonRect);
        const TRect Place = Own ? D.SysMenuButtonRect : Area;
        const Integer Top = IconHidden && D.SysButtonTopOffset != 0
                                ? D.SysButtonTopOffset
                                : Place.Top + (Place.Height() - SysMenu.Y) / 2;
        L.SysMenu = {Place.Left, Top, Place.Left + SysMenu.X, Top + SysMenu.Y};
        // Only a system button placed inside the caption area pushes the text right; one with its
        // own rectangle leaves the caption's left edge alone.
        if (!Own) CaptionLeft = L.SysMenu.Right;
    }
    // The max keeps the caption's width at 0 rather than negative when the buttons reach past its
    // left edge.
    L.Caption = {CaptionLeft, Area.Top, std::max(CaptionLeft, CaptionRight), Area.Bottom};
    return L;
}

// Shrunk undoes this exactly, as both use the same four sizes.
TRect TsfLayerBorderGeometry::Grown(const TRect& R) const
{
    return {R.Left - LeftSize, R.Top - TopSize, R.Right + RightSize, R.Bottom + BottomSize};
}

TRect TsfLayerBorderGeometry::Shrunk(const TRect& R) const
{
    return {R.Left + LeftSize, R.Top + TopSize, R.Right - RightSize, R.Bottom - BottomSize};
}
