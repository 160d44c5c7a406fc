#include "skin/frame/SkinFormPaintCore.h"

#include "skin/model/SFUtils.h"

TsfTileRange TilesToPaint(Integer ClientW, Integer ClientH, Integer TileW, Integer TileH, const TRect* Clip)
{
    if (TileW <= 0 || TileH <= 0) return {};
    TsfTileRange S{0, 0, ClientW / TileW, ClientH / TileH};
    if (!Clip) return S;
    // A small tile over a full-screen client is thousands of copies; a resize
    // step exposes a thin band of them.
    S.FirstX = IntMax(S.FirstX, Clip->Left / TileW);
    S.FirstY = IntMax(S.FirstY, Clip->Top / TileH);
    S.LastX = IntMin(S.LastX, (Clip->Right - 1) / TileW);
    S.LastY = IntMin(S.LastY, (Clip->Bottom - 1) / TileH);
    return S;
}
