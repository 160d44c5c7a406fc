// Whether the screen still shows a closed drop-down: late on the display in
// whole or in part, shown again, covered by another program's window (also
// one whose colours are the drop-down's own, which must not read as late),
// over no window of the program, and translucent.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/controls/ClosedWindowPixels.h"

namespace {

constexpr int W = 48, H = 32;
constexpr uint32_t Face = 0xC0C0C0;       // the dialog under the drop-down
constexpr uint32_t DropBack = 0xFFFFFF;   // the drop-down's background
constexpr uint32_t OtherBack = 0x2080E0;  // another program's window

// The drop-down: white, with 6 x 6 swatches of many colours framed in black.
uint32_t Dropped(int X, int Y)
{
    const int Cx = X % 8, Cy = Y % 8;
    if (Cx == 0 || Cy == 0) return DropBack;
    if (Cx == 1 || Cy == 1 || Cx == 7 || Cy == 7) return 0x000000;
    return uint32_t((X / 8) * 40) << 16 | uint32_t((Y / 8) * 60) << 8 | 0x33;
}

// Another program's window in the drop-down's own colours: its background,
// and black text strokes that fall on the drop-down's frames here and there.
uint32_t OtherLikeDrop(int X, int Y) { return (X % 8 == 1 && Y % 5 < 2) ? 0x000000 : DropBack; }

struct TScreen {
    std::vector<uint32_t> Closed, Under, Seen;
    explicit TScreen(const std::function<uint32_t(int, int)>& Shows)
    {
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                Closed.push_back(Dropped(X, Y));
                Under.push_back(Face);
                Seen.push_back(Shows(X, Y));
            }
    }
    bool ShowsIt(Byte Alpha = 255) const
    {
        TClosedWindowPlace P;
        P.Closed = Closed.data();
        P.Alpha = Alpha;
        P.Under = Under.data();
        P.Seen = Seen.data();
        P.Width = W;
        P.Height = H;
        return ScreenShowsClosedWindow(P);
    }
};

bool InRect(int X, int Y, int L, int T, int R, int B) { return X >= L && X < R && Y >= T && Y < B; }

TEST(ClosedWindowPixels, TheScreenShowsTheClosedWindowOnlyWhereItsEdgesStandInPlace)
{
    const struct {
        const char* Name;
        std::function<uint32_t(int, int)> Shows;
        bool Late;
    } Cases[] = {
        {"shown again", [](int, int) { return Face; }, false},
        {"late, whole", Dropped, true},
        {"late in one row, the rest shown again", [](int X, int Y) { return Y == 20 ? Dropped(X, Y) : Face; }, true},
        {"late in one corner of 8 x 8", [](int X, int Y) { return X < 8 && Y < 8 ? Dropped(X, Y) : Face; }, true},
        {"late where nothing covers it, another program's window over three quarters",
         [](int X, int Y) { return InRect(X, Y, 0, 0, 36, 32) ? OtherBack : Dropped(X, Y); }, true},
        {"another program's window over all of it", [](int, int) { return OtherBack; }, false},
        {"another program's window over half, the rest shown again",
         [](int X, int) { return X < 24 ? OtherBack : Face; }, false},
        {"another program's window in the drop-down's colours",
         [](int X, int Y) { return OtherLikeDrop(X, Y); }, false},
        {"the same over half, the rest shown again",
         [](int X, int Y) { return Y < 16 ? OtherLikeDrop(X, Y) : Face; }, false},
        {"the drop-down's background alone late, its swatches shown again",
         [](int X, int Y) { return Dropped(X, Y) == DropBack ? DropBack : Face; }, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TScreen S(C.Shows);
        EXPECT_EQ(S.ShowsIt(), C.Late);
        // The first look, at the screen alone, never says no where the whole
        // judgement says yes (a reader that asks it first skips the rest).
        if (C.Late) EXPECT_TRUE(ScreenShowsAnEdge(S.Closed.data(), W, S.Seen.data(), W, W, H));
    }
    // The screen alone: no edge where it shows the place again or a plain
    // window; the top byte of a grabbed pixel is not a colour; a picture read
    // bottom up is the same picture.
    EXPECT_FALSE(ScreenShowsAnEdge(TScreen(Dropped).Closed.data(), W, TScreen([](int, int) { return Face; }).Seen.data(),
                                   W, W, H));
    EXPECT_FALSE(ScreenShowsAnEdge(TScreen(Dropped).Closed.data(), W,
                                   TScreen([](int, int) { return OtherBack; }).Seen.data(), W, W, H));
    TScreen Grabbed([](int X, int Y) { return Y == 20 ? (0xFF000000u | Dropped(X, Y)) : Face; });
    EXPECT_TRUE(ScreenShowsAnEdge(Grabbed.Closed.data(), W, Grabbed.Seen.data(), W, W, H));
    std::vector<uint32_t> Flipped(Grabbed.Seen.size());
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) Flipped[size_t(H - 1 - Y) * W + X] = Grabbed.Seen[size_t(Y) * W + X];
    EXPECT_TRUE(ScreenShowsAnEdge(Grabbed.Closed.data(), W, Flipped.data() + size_t(H - 1) * W, -W, W, H));
}

TEST(ClosedWindowPixels, OnlyWhereAWindowOfTheProgramIsOnTopAndTheColoursDifferIsJudged)
{
    // No window of the program under the place: another program's, listed,
    // or none. The screen may show anything there.
    TScreen Nothing(Dropped);
    for (uint32_t& U : Nothing.Under) U = NoScreenColor;
    EXPECT_FALSE(Nothing.ShowsIt());
    // Outside the drop-down's shape (its window region) its pixels are none.
    TScreen Shape(Dropped);
    for (uint32_t& C : Shape.Closed) C = NoScreenColor;
    EXPECT_FALSE(Shape.ShowsIt());
    // Where the window under holds the drop-down's own colours, late and
    // shown look alike: that tells nothing either way.
    TScreen Same(Dropped);
    Same.Under = Same.Closed;
    EXPECT_FALSE(Same.ShowsIt());
}

TEST(ClosedWindowPixels, ATranslucentWindowIsSeenBlendedWithWhatLayUnderIt)
{
    // 0x80 of black over the face is 0x60 a channel; white over it 0xE0.
    TScreen Blended([](int X, int Y) {
        const uint32_t C = Dropped(X, Y);
        uint32_t Out = 0;
        for (int S = 0; S < 24; S += 8) Out |= ((((C >> S) & 0xFF) * 0x80 + 0xC0 * 0x7F + 127) / 255 + (X & 1)) << S;
        return Out;
    });
    EXPECT_TRUE(Blended.ShowsIt(0x80)) << "the blend, rounded within 1 otherwise";
    EXPECT_FALSE(TScreen([](int, int) { return Face; }).ShowsIt(0x80));
    EXPECT_FALSE(Blended.ShowsIt()) << "an opaque window's pixels are its own exactly";
}

}  // namespace
