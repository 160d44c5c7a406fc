/*
 * Turns rectangle lists and skin masks into platform regions. CreateRgnFromMask and
 * CreateSkinRegion collect bands of rectangles through MaskToBands and finish in RegionOfRects,
 * which packs them into one data block for ExtCreateRegion.
 */
#include "skin/model/win/SFSkinRegion_Win.h"

TRegion RegionOfRects(const std::vector<TRect>& Rects)
{
    TRect Bounds{0, 0, 0, 0};
    for (const TRect& R : Rects) {
        // Rectangles without area stay out of the bounds, so a stray {0, 0, 0, 0} does not stretch
        // them to the origin.
        if (R.Left >= R.Right || R.Top >= R.Bottom) continue;
        if (Bounds.Left >= Bounds.Right) {
            Bounds = R;
            continue;
        }
        Bounds = {std::min(Bounds.Left, R.Left), std::min(Bounds.Top, R.Top), std::max(Bounds.Right, R.Right),
                  std::max(Bounds.Bottom, R.Bottom)};
    }
    std::vector<uint8_t> Data;
    const size_t Size = RectsToRgnData(Rects, Bounds, Data);
    TRegion Out;
    Out.Reset(ExtCreateRegion(nullptr, static_cast<DWORD>(Size), reinterpret_cast<const RGNDATA*>(Data.data())));
    return Out;
}

TRegion CreateRgnFromMask(const TsfBitmap* Mask, Integer X, Integer Y)
{
    if (!Mask || Mask->Empty() || Mask->Width() <= 0 || Mask->Height() <= 0) return {};
    std::vector<TRect> Rects;
    MaskToBands(Mask, X, Y, Rects);
    return RegionOfRects(Rects);
}

TRegion CreateSkinRegion(TPoint LT, TPoint RT, TPoint LB, TPoint RB, TRect CL, TPoint NLT, TPoint NRT, TPoint NLB,
                         TPoint NRB, TRect NCL, const TsfBitmap* Mask, Integer W, Integer H)
{
    if (NLT.X > NRT.X || NLT.Y > NLB.Y) return {};
    TsfBitmap TopM, LeftM, RightM, BottomM;
    CreateSkinMask(LT, RT, LB, RB, CL, NLT, NRT, NLB, NRB, NCL, Mask, &TopM, &LeftM, &RightM, &BottomM, W, H);
    if (NCL.Width() <= 0 || NCL.Height() <= 0) return {};
    std::vector<TRect> Rects{NCL};
    // The strips are placed around the client rectangle: with NCL {4, 20, 96, 90} the bottom one
    // starts at (0, 90), the left at (0, 20) and the right at (96, 20).
    const struct { const TsfBitmap* M; Integer X, Y; } Strips[] = {
        {&TopM, 0, 0}, {&BottomM, 0, NCL.Bottom}, {&LeftM, 0, NCL.Top}, {&RightM, NCL.Right, NCL.Top}};
    for (const auto& S : Strips) MaskToBands(S.M, S.X, S.Y, Rects);
    return RegionOfRects(Rects);
}
