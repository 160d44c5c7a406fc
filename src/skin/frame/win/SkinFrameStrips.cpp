/*
 * Cuts the frame picture into four border strips and blits them onto a device context. Build fills
 * the strip pictures and records in FSizes how much of each was drawn; Has and Draw go by FSizes
 * rather than by the picture's own size. Draw therefore shows what the last Build left, and has to
 * be given the form size that Build worked with.
 */
#include "skin/frame/win/SkinFrameStrips.h"

#include "skin/model/SFSkinImage.h"

void TsfFrameStrips::Build(const TsfSkinContent& S, const TsfFrameGeometry& G, const TsfBitmap& Src, bool Fresh)
{
    // The strips' pixels may still be read by a copy the platform has not done.
    GdiFlush();
    const TRect Whole{0, 0, Src.Width(), Src.Height()};
    for (auto& B : FStrips)
        if (Fresh || !B) B = std::make_unique<TsfBitmap>();
    if (Fresh) {
        CreateSkinBorderImages(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.ClRect, G.NewLTPoint, G.NewRTPoint,
                               G.NewLBPoint, G.NewRBPoint, G.NewClRect, FStrips[Left].get(), FStrips[Top].get(),
                               FStrips[Right].get(), FStrips[Bottom].get(), &Src, Whole, G.FormWidth, G.FormHeight,
                               S.LeftStretch, S.TopStretch, S.RightStretch, S.BottomStretch);
        for (int i = 0; i < 4; ++i)
            FSizes[i] = FStrips[i]->Empty() ? TSize{0, 0} : TSize{FStrips[i]->Width(), FStrips[i]->Height()};
        return;
    }
    // The kept pictures are drawn into again and may be larger than the strip, so the sizes come
    // from the call through FSizes, not from the pictures.
    CreateSkinBorderImagesInto(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.ClRect, G.NewLTPoint, G.NewRTPoint,
                               G.NewLBPoint, G.NewRBPoint, G.NewClRect, FStrips[Left].get(), FStrips[Top].get(),
                               FStrips[Right].get(), FStrips[Bottom].get(), &Src, Whole, G.FormWidth, G.FormHeight,
                               S.LeftStretch, S.TopStretch, S.RightStretch, S.BottomStretch, FSizes);
}

void TsfFrameStrips::Draw(HDC DC, Integer FormWidth, Integer FormHeight) const
{
    GdiFlush();
    // Strips and objects are drawn with the picture's own pixels: no blending.
    auto Copy = [&](TSide Side, Integer X, Integer Y) {
        if (Has(Side) && FStrips[Side]->DC())
            BitBlt(DC, X, Y, FSizes[Side].cx, FSizes[Side].cy, FStrips[Side]->DC(), 0, 0, SRCCOPY);
    };
    // The side strips start below the top one, or at 0 when there is none. Right and bottom are
    // placed from the far edge: a form 400 wide with a right strip 8 wide puts it at 392.
    const Integer TopH = Has(Top) ? FSizes[Top].cy : 0;
    Copy(Top, 0, 0);
    Copy(Left, 0, TopH);
    Copy(Right, FormWidth - FSizes[Right].cx, TopH);
    Copy(Bottom, 0, FormHeight - FSizes[Bottom].cy);
}
