#include "framework/controls/ClosedWindowPixels.h"

#include <cstdlib>
#include <vector>

namespace {

enum class TJudged : uint8_t { NotJudged, Late, Shown, Other };

// The closed window over Under as the screen showed it: (c * a + u * (255 - a) + 127) / 255 a channel.
uint32_t BlendedOver(uint32_t Closed, uint32_t Under, unsigned Alpha)
{
    uint32_t Out = 0;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const unsigned C = (Closed >> Shift) & 0xFF, U = (Under >> Shift) & 0xFF;
        Out |= ((C * Alpha + U * (255 - Alpha) + 127) / 255) << Shift;
    }
    return Out;
}

bool NearColor(uint32_t A, uint32_t B, int Tolerance)
{
    for (int Shift = 0; Shift < 24; Shift += 8)
        if (std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)) > Tolerance) return false;
    return true;
}

}  // namespace

bool ScreenShowsClosedWindow(const TClosedWindowPlace& P)
{
    if (P.Width <= 0 || P.Height <= 0) return false;
    // A blend is rounded by whoever composes it: within 2 a channel.
    const int Tolerance = P.Alpha == 255 ? 0 : 2;
    const size_t Count = size_t(P.Width) * size_t(P.Height);
    std::vector<TJudged> State(Count, TJudged::NotJudged);
    for (size_t I = 0; I < Count; ++I) {
        if (P.Closed[I] == NoScreenColor || P.Under[I] == NoScreenColor) continue;
        const uint32_t Late = P.Alpha == 255 ? P.Closed[I] : BlendedOver(P.Closed[I], P.Under[I], P.Alpha);
        const uint32_t Seen = P.Seen[I] & 0xFFFFFF;
        if (NearColor(Late, P.Under[I], Tolerance)) continue;  // the same either way: tells nothing
        State[I] = NearColor(Seen, Late, Tolerance) ? TJudged::Late
                   : Seen == P.Under[I]             ? TJudged::Shown
                                                    : TJudged::Other;
    }
    // The closed window's edges: two judged neighbours of two of its colours.
    long LateEdges = 0, CoveredEdges = 0;
    const auto Edge = [&](size_t A, size_t B) {
        if (State[A] == TJudged::NotJudged || State[B] == TJudged::NotJudged || P.Closed[A] == P.Closed[B]) return;
        if (State[A] == TJudged::Late && State[B] == TJudged::Late) ++LateEdges;
        else if (State[A] == TJudged::Other || State[B] == TJudged::Other) ++CoveredEdges;
    };
    for (int Y = 0; Y < P.Height; ++Y)
        for (int X = 0; X < P.Width; ++X) {
            const size_t I = size_t(Y) * size_t(P.Width) + size_t(X);
            if (X + 1 < P.Width) Edge(I, I + 1);
            if (Y + 1 < P.Height) Edge(I, I + size_t(P.Width));
        }
    // Another program's window may match an edge here and there by chance; a
    // closed window still on the screen shows its edges wherever nothing
    // covers them.
    return LateEdges > 0 && LateEdges * 8 >= CoveredEdges;
}

bool ScreenShowsAnEdge(const uint32_t* Closed, std::ptrdiff_t ClosedStride, const uint32_t* Seen,
                       std::ptrdiff_t SeenStride, int Width, int Height)
{
    const auto InPlace = [&](int X, int Y) {
        const uint32_t C = Closed[Y * ClosedStride + X];
        return C != NoScreenColor && (Seen[Y * SeenStride + X] & 0xFFFFFF) == C;
    };
    const auto Differ = [&](int X1, int Y1, int X2, int Y2) {
        return Closed[Y1 * ClosedStride + X1] != Closed[Y2 * ClosedStride + X2];
    };
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            if (!InPlace(X, Y)) continue;
            if (X + 1 < Width && Differ(X, Y, X + 1, Y) && InPlace(X + 1, Y)) return true;
            if (Y + 1 < Height && Differ(X, Y, X, Y + 1) && InPlace(X, Y + 1)) return true;
        }
    return false;
}
