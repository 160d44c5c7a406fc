/*
 * Blends, filters and turns 24-bit pictures held as rows of B, G, R bytes. Pixel memory comes from
 * a replaceable factory, and a bitmap without a positive size keeps null Bits and zero dimensions,
 * which the operations treat as nothing to do. The transitions mix pixels of a second picture into
 * this one through MixPixel, the effects rewrite pixels in place, and the geometry methods write
 * to a separate destination. Since a transition overwrites its own starting picture, each frame of
 * an animation needs a fresh copy of that picture; otherwise the blends add up.
 */
#include "skin/model/sfeffbmp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Component/Raster32/Ras32_Types.h"

namespace {

std::unique_ptr<TsfEffectSurface> MakeMemoryEffectSurface(Integer Width, Integer Height)
{
    // Must match TsfEffectBmp::Stride(). Adding Width % 4 completes a multiple of 4: width 5 gives
    // 15 + 1 = 16 bytes, width 6 gives 18 + 2 = 20.
    const size_t Stride = static_cast<size_t>(Width) * 3 + Width % 4;
    return std::make_unique<TsfMemorySurface<TsfEffectSurface, uint8_t>>(Stride * static_cast<size_t>(Height));
}

// Channel values are computed in extended precision, rounded to nearest
// (halves to even) and clamped to a byte.
uint8_t ToByte(long double V)
{
    if (!(V > 0)) return 0;  // negative and not-a-number
    // Large values and infinity are caught before the cast, which therefore only sees 0 to 255.
    if (V >= 255) return 255;
    return static_cast<uint8_t>(Round(V));
}

// A morph factor clamped to 0..1; not-a-number counts as 0.
double Clamp01(double Kf) { return Kf > 0 ? std::min(Kf, 1.0) : 0.0; }

// The factors the gradient and slide forms do not clamp: beyond -2..2 they
// change nothing any more but the size of the numbers.
double Bounded(double Kf) { return Kf > -2 ? std::min(Kf, 2.0) : -2.0; }

// own x t + other x (1 - t), per channel.
void MixPixel(uint8_t* Own, const uint8_t* Other, long double T)
{
    // T is the weight of the own pixel: 1 keeps it and 0 takes the other. Own 100 and other 200
    // with T 0.25 give 25 + 150 = 175.
    for (int c = 0; c < 3; ++c) Own[c] = ToByte(Own[c] * T + Other[c] * (1 - T));
}

// White in a mask means "leave this pixel alone" for the masked blurs and the fill.
bool IsWhite(const uint8_t* P) { return P[0] == 255 && P[1] == 255 && P[2] == 255; }

}  // namespace

// Read at each allocation, so a replacement affects only bitmaps created afterwards. Its surfaces
// must use the row length of Stride().
TsfEffectSurfaceFactory SfEffectSurfaceFactory = MakeMemoryEffectSurface;

TsfEffectBmp::TsfEffectBmp(Integer cx, Integer cy) { Allocate(cx, cy); }

// The copy gets a surface of its own, so the two bitmaps never share pixels. Both sizes come from
// the same formula, which lets the whole block, row padding included, be copied at once.
TsfEffectBmp::TsfEffectBmp(const TsfEffectBmp& hBmp) : TObject()
{
    Allocate(hBmp.Width, hBmp.Height);
    if (Size > 0) std::memcpy(Bits, hBmp.Bits, static_cast<size_t>(Size));
}

void TsfEffectBmp::Allocate(Integer cx, Integer cy)
{
    if (cx <= 0 || cy <= 0) return;  // no pixels: nothing may be drawn
    FSurface = SfEffectSurfaceFactory(cx, cy);
    // Bits and Handle are only borrowed from FSurface, which owns the memory and releases it with
    // the bitmap.
    Bits = FSurface->Bits();
    Handle = FSurface->Handle();
    Width = cx;
    Height = cy;
    // Stride() reads Width, so this has to follow the assignment of Width.
    Size = Stride() * cy;
}

bool TsfEffectBmp::SameSize(const TsfEffectBmp* BMP) const
{
    // Non-null Bits also imply a width and height of at least 1, which the clamps to 0..W - 1 in
    // the transitions depend on.
    return BMP && Bits && BMP->Bits && BMP->Width == Width && BMP->Height == Height;
}

void TsfEffectBmp::GetScanLine(Integer y, uint8_t* Line) const
{
    // Line needs room for Width * 3 bytes; the row padding is not copied.
    std::memcpy(Line, ScanLineAddress(y), static_cast<size_t>(Width) * 3);
}

void TsfEffectBmp::SetScanLine(Integer y, const uint8_t* Line)
{
    std::memcpy(ScanLineAddress(y), Line, static_cast<size_t>(Width) * 3);
}

uint32_t TsfEffectBmp::GetPixel(Integer x, Integer y) const
{
    const uint8_t* P = ScanLineAddress(y) + x * 3;
    // Blue lands in the lowest byte: B 1, G 2, R 3 become 0x030201. SetPixel unpacks the same
    // layout and ignores the top byte.
    return P[0] | (P[1] << 8) | (P[2] << 16);
}

void TsfEffectBmp::SetPixel(Integer x, Integer y, uint32_t Value)
{
    uint8_t* P = ScanLineAddress(y) + x * 3;
    P[0] = Value & 0xFF;
    P[1] = (Value >> 8) & 0xFF;
    P[2] = (Value >> 16) & 0xFF;
}

// ---------------------------------------------------------------------------
// Transitions

void TsfEffectBmp::Morph(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    Kf = Clamp01(Kf);
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* Own = ScanLineAddress(y);
        const uint8_t* Other = BMP->ScanLineAddress(y);
        // MixPixel expects the weight of the own pixel, hence 1 - Kf: factor 0 changes nothing and
        // 1 copies BMP.
        for (Integer i = 0; i < Width * 3; i += 3) MixPixel(Own + i, Other + i, 1 - Kf);
    }
}

void TsfEffectBmp::MorphRect(TsfEffectBmp* BMP, double Kf, const TRect& Rct, Integer StartX, Integer StartY)
{
    if (!BMP || !Bits || !BMP->Bits) return;
    Kf = Clamp01(Kf);
    // Only where both pixels exist: the rectangle clipped to this bitmap and,
    // moved to the start point, to the other one.
    const Integer Dx = StartX - Rct.Left, Dy = StartY - Rct.Top;
    // Dx and Dy lead from a target point to its source point. With Rct.Left 10 and StartX 4, Dx is
    // -6 and column 10 reads source column 4. The -Dx and -Dy bounds keep source coordinates from
    // going negative. A clip with nothing left makes the loops below empty.
    const Integer L = std::max({Rct.Left, 0, -Dx}), T = std::max({Rct.Top, 0, -Dy});
    const Integer R = std::min({Rct.Right, Width, BMP->Width - Dx}), B = std::min({Rct.Bottom, Height, BMP->Height - Dy});
    for (Integer y = T; y < B; ++y)
        for (Integer x = L; x < R; ++x)
            MixPixel(ScanLineAddress(y) + x * 3, BMP->ScanLineAddress(y + Dy) + (x + Dx) * 3, 1 - Kf);
}

void TsfEffectBmp::CopyRect(TsfEffectBmp* BMP, const TRect& Rct, Integer StartX, Integer StartY)
{
    if (!BMP || !Bits || !BMP->Bits) return;
    // Right and bottom are inclusive here; source points outside BMP are skipped.
    const Integer Dx = StartX - Rct.Left, Dy = StartY - Rct.Top;
    const Integer L = std::max({Rct.Left, 0, -Dx}), T = std::max({Rct.Top, 0, -Dy});
    // The limits are last columns and rows, hence the - 1. A rectangle 0, 0, 2, 2 copies 3 x 3
    // pixels here, while MorphRect mixes 2 x 2.
    const Integer R = std::min({Rct.Right, Width - 1, BMP->Width - 1 - Dx});
    const Integer B = std::min({Rct.Bottom, Height - 1, BMP->Height - 1 - Dy});
    for (Integer y = T; y <= B; ++y)
        for (Integer x = L; x <= R; ++x)
            std::memcpy(ScanLineAddress(y) + x * 3, BMP->ScanLineAddress(y + Dy) + (x + Dx) * 3, 3);
}

void TsfEffectBmp::MorphGrad(TsfEffectBmp* BMP, double Kf)
{
    // The gradient runs along the longer side; a square picture takes the horizontal form.
    if (Width < Height) MorphVGrad(BMP, Kf);
    else MorphHGrad(BMP, Kf);
}

// Opens a band of BMP from the middle and fades to the own picture on both sides. Width 100 and Kf
// 0.5 give b 50, Fade 25, Step 0.04, L 25 and R 75: columns 25 to 75 are BMP's, and the own weight
// climbs to 1 at column 0.
void TsfEffectBmp::MorphHGrad(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    const Integer W = Width;
    const Integer b = static_cast<Integer>(Round(W * Bounded(Kf)));
    const Integer Fade = (W - b) / 2;
    const long double Step = Fade == 0 ? 1.0L : 1.0L / Fade;
    const Integer L = std::clamp(W / 2 - b / 2, 0, W - 1), R = std::clamp(W / 2 + b / 2, 0, W - 1);
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* Own = ScanLineAddress(y);
        const uint8_t* Other = BMP->ScanLineAddress(y);
        // A negative factor can put L to the right of R; without the test the negative length
        // would turn into a huge unsigned count.
        if (L <= R) std::memcpy(Own + L * 3, Other + L * 3, static_cast<size_t>(R - L + 1) * 3);
        long double T = 0;
        // T starts at 0 on the edge of the band, so the fade joins it without a jump, and stops at
        // 1, where the own pixel stays as it was.
        for (Integer x = L; x >= 0; --x, T = std::min<long double>(1, T + Step)) MixPixel(Own + x * 3, Other + x * 3, T);
        T = 0;
        for (Integer x = R; x < W; ++x, T = std::min<long double>(1, T + Step)) MixPixel(Own + x * 3, Other + x * 3, T);
    }
}

void TsfEffectBmp::MorphVGrad(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    const Integer H = Height;
    const Integer b = static_cast<Integer>(Round(H * Bounded(Kf)));
    // Counted from H - 1, unlike the horizontal form. Height 101 and Kf 0.5 give b 50 (50.5 rounds
    // to even), Fade 25, T0 25 and B0 75, so row 0 and row 100 both reach own weight 1.
    const Integer Fade = (H - 1 - b) / 2;
    // With no room to fade, T stays 0 and a row left outside the band takes BMP's pixels too.
    const long double Step = Fade == 0 ? 0.0L : 1.0L / Fade;
    const Integer T0 = std::clamp(H / 2 - b / 2, 0, H - 1), B0 = std::clamp(H / 2 + b / 2, 0, H - 1);
    for (Integer y = T0; y <= B0; ++y) std::memcpy(ScanLineAddress(y), BMP->ScanLineAddress(y), Width * 3);
    auto MixRow = [&](Integer y, long double T) {
        uint8_t* Own = ScanLineAddress(y);
        const uint8_t* Other = BMP->ScanLineAddress(y);
        for (Integer i = 0; i < Width * 3; i += 3) MixPixel(Own + i, Other + i, T);
    };
    long double T = 0;
    for (Integer y = T0; y >= 0; --y, T = std::min<long double>(1, T + Step)) MixRow(y, T);
    T = 0;
    for (Integer y = B0; y < H; ++y, T = std::min<long double>(1, T + Step)) MixRow(y, T);
}

void TsfEffectBmp::MorphLeftGrad(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    const Integer W = Width;
    // Min is applied last, so a picture one column wide gets b 0. std::clamp would not do, as its
    // lower bound 1 would then exceed the upper bound 0.
    const Integer b = std::min(std::max(static_cast<Integer>(Round(W * Bounded(Kf))), 1), W - 1);
    const long double Step = b > 0 ? 1.0L / b : 1.0L;
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* Own = ScanLineAddress(y);
        const uint8_t* Other = BMP->ScanLineAddress(y);
        long double T = 0;
        // Column 0 is BMP's and column b is fully the own picture again: width 100 and Kf 0.5 give
        // b 50 and an even mix at column 25. Columns beyond b are untouched.
        for (Integer x = 0; x <= b; ++x, T = std::min<long double>(1, T + Step)) MixPixel(Own + x * 3, Other + x * 3, T);
    }
}

void TsfEffectBmp::MorphRightGrad(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    const Integer W = Width;
    // c is the leftmost column touched. Width 100 and Kf 0.25 give c 75 and Step 0.04: column 99
    // is BMP's and column 75 keeps 0.96 of its own value.
    const Integer c = std::clamp(W - static_cast<Integer>(Round(W * Bounded(Kf))), 0, W - 1);
    const long double Step = W - c <= 0 ? 1.0L : 1.0L / (W - c);
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* Own = ScanLineAddress(y);
        const uint8_t* Other = BMP->ScanLineAddress(y);
        long double T = 0;
        for (Integer x = W - 1; x >= c; --x, T = std::min<long double>(1, T + Step)) MixPixel(Own + x * 3, Other + x * 3, T);
    }
}

void TsfEffectBmp::MorphPush(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    const Integer W = Width;
    const Integer b = std::clamp(static_cast<Integer>(Round(W * Bounded(Kf))), 0, W - 1);
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* Own = ScanLineAddress(y);
        // Shifts the row right by b + 1 columns, going from right to left so that each source
        // pixel is read before it is overwritten. Source and target can be the same pixel at
        // column 0, which memmove permits.
        for (Integer x = W - 1; x >= b; --x) std::memmove(Own + x * 3, Own + std::max(x - b - 1, 0) * 3, 3);
        // The last b + 1 columns of BMP fill the space on the left. Width 100 and Kf 0.5 give b
        // 50: BMP's columns 49 to 99 land in 0 to 50, and own column 0 has moved to 51.
        std::memcpy(Own, BMP->ScanLineAddress(y) + (W - b - 1) * 3, static_cast<size_t>(b + 1) * 3);
    }
}

void TsfEffectBmp::MorphLeftSlide(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    const Integer W = Width;
    const Integer b = std::min(std::max(static_cast<Integer>(Round(W * Bounded(Kf))), 1), W - 1);
    // BMP's right end appears at the left edge while the remaining own pixels stay put: with width
    // 100 and b 30, columns 70 to 99 go to 0 to 29. A width of 1 gives b 0 and draws nothing.
    for (Integer y = 0; y < Height && b > 0; ++y)
        std::memcpy(ScanLineAddress(y), BMP->ScanLineAddress(y) + (W - b) * 3, static_cast<size_t>(b) * 3);
}

void TsfEffectBmp::MorphRightSlide(TsfEffectBmp* BMP, double Kf)
{
    if (!SameSize(BMP)) return;
    const Integer W = Width;
    const Integer b = std::min(std::max(static_cast<Integer>(Round(W * Bounded(Kf))), 1), W - 1);
    // The mirror case: BMP's first b columns cover the right end of the row.
    for (Integer y = 0; y < Height && b > 0; ++y)
        std::memcpy(ScanLineAddress(y) + (W - b) * 3, BMP->ScanLineAddress(y), static_cast<size_t>(b) * 3);
}

void TsfEffectBmp::MorphBy(TMorphKind Kind, TsfEffectBmp* BMP, double Kf)
{
    // Size checks and factor limits are left to the chosen transition, as they differ between
    // them.
    switch (Kind) {
    case mkDefault: Morph(BMP, Kf); break;
    case mkGradient: MorphGrad(BMP, Kf); break;
    case mkLeftGradient: MorphLeftGrad(BMP, Kf); break;
    case mkRightGradient: MorphRightGrad(BMP, Kf); break;
    case mkLeftSlide: MorphLeftSlide(BMP, Kf); break;
    case mkRightSlide: MorphRightSlide(BMP, Kf); break;
    case mkPush: MorphPush(BMP, Kf); break;
    }
}

// ---------------------------------------------------------------------------
// Effects

namespace {

template <class F>
void ForEachChannel(TsfEffectBmp& B, F Op)
{
    // Only Width * 3 bytes of a row are visited, so padding is left alone; a bitmap without pixels
    // has Height 0 and is skipped.
    for (Integer y = 0; y < B.Height; ++y) {
        uint8_t* Row = B.ScanLineAddress(y);
        for (Integer i = 0; i < B.Width * 3; ++i) Row[i] = Op(Row[i]);
    }
}

}  // namespace

void TsfEffectBmp::ChangeBrightness(double Kf)
{
    const long double K = Clamp01(Kf);
    // Mixes towards white: with K 0.5 a channel of 100 becomes 177.5, rounded to 178.
    ForEachChannel(*this, [K](uint8_t c) { return ToByte((1 - K) * c + K * 255); });
}

void TsfEffectBmp::ChangeDarkness(double Kf)
{
    const long double K = Clamp01(Kf);
    // Mixes towards black: with K 0.5 a channel of 101 becomes 50.5, rounded to 50.
    ForEachChannel(*this, [K](uint8_t c) { return ToByte((1 - K) * c); });
}

void TsfEffectBmp::Invert()
{
    ForEachChannel(*this, [](uint8_t c) { return static_cast<uint8_t>(255 - c); });
}

void TsfEffectBmp::GrayScale()
{
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* P = ScanLineAddress(y);
        for (Integer x = 0; x < Width; ++x, P += 3) {
            // P[2] is red and P[0] blue. The weights add up to 1, so greys keep their level; pure
            // green 255 gives 150.
            const uint8_t V = ToByte(0.3L * P[2] + 0.59L * P[1] + 0.11L * P[0]);
            P[0] = P[1] = P[2] = V;
        }
    }
}

// Averages four diagonal neighbours at distance Amount. It works in place, so samples above and to
// the left may already be blurred; another scan order would give another picture.
void TsfEffectBmp::BlurPass(Integer Amount, const TsfEffectBmp* Msk, bool Antialias)
{
    const Integer W = Width, H = Height;
    // The sample points, as the blur has always taken them, kept inside the
    // picture whatever the amount.
    auto Lower = [](Integer V, Integer A, Integer N) { return std::clamp(V - A < 0 ? V : V - A, 0, N - 1); };
    // With N 10 and amount 3, position 5 samples 8, while position 8 samples 10 - 8 = 2. The clamp
    // matters for position 0 with an amount of N or more, where N - V is one past the end.
    auto Upper = [](Integer V, Integer A, Integer N) { return std::clamp(V + A >= N ? N - V : V + A, 0, N - 1); };
    for (Integer y = 0; y < H; ++y) {
        const Integer U = Lower(y, Amount, H), D = Upper(y, Amount, H);
        for (Integer x = 0; x < W; ++x) {
            if (Msk && IsWhite(Msk->ScanLineAddress(y) + x * 3)) continue;
            const Integer L = Lower(x, Amount, W), R = Upper(x, Amount, W);
            // Antialias needs a mask. When none of the four mask samples is white the pixel counts
            // as interior and stays sharp, so only pixels near a white area are smoothed.
            if (Antialias && !IsWhite(Msk->ScanLineAddress(U) + L * 3) && !IsWhite(Msk->ScanLineAddress(D) + L * 3) &&
                !IsWhite(Msk->ScanLineAddress(U) + R * 3) && !IsWhite(Msk->ScanLineAddress(D) + R * 3))
                continue;
            uint8_t* P = ScanLineAddress(y) + x * 3;
            // The sum is at most 1020 and is held in an int; the shift divides by 4 and rounds
            // down.
            for (int c = 0; c < 3; ++c)
                P[c] = static_cast<uint8_t>((ScanLineAddress(U)[L * 3 + c] + ScanLineAddress(D)[L * 3 + c] +
                                             ScanLineAddress(U)[R * 3 + c] + ScanLineAddress(D)[R * 3 + c]) >> 2);
        }
    }
}

void TsfEffectBmp::SplitBlur(Integer Amount)
{
    if (Amount == 0 || !Bits) return;
    BlurPass(Amount, nullptr, false);
}

void TsfEffectBmp::MaskBlur(TsfEffectBmp* Msk, Integer Amount)
{
    // The mask is read at the same coordinates as the picture, so it needs the same width and at
    // least as many rows.
    if (Amount == 0 || !Bits || !Msk || !Msk->Bits || Msk->Width != Width || Msk->Height < Height) return;
    BlurPass(Amount, Msk, false);
}

void TsfEffectBmp::MaskAntialiasing(TsfEffectBmp* Msk, Integer Amount)
{
    if (Amount == 0 || !Bits || !Msk || !Msk->Bits || Msk->Width != Width || Msk->Height < Height) return;
    BlurPass(Amount, Msk, true);
}

void TsfEffectBmp::AddMonoNoise(Integer Amount)
{
    if (Amount <= 0) return;
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* P = ScanLineAddress(y);
        for (Integer x = 0; x < Width; ++x, P += 3) {
            // One draw serves all three channels, so the pixel gets lighter or darker without a
            // deliberate colour shift. Subtracting half the amount lets the noise go both ways.
            const Integer N = Random(Amount) - Amount / 2;
            for (int c = 0; c < 3; ++c) P[c] = static_cast<uint8_t>(std::clamp(P[c] + N, 0, 255));
        }
    }
}

void TsfEffectBmp::AddColorNoise(Integer Amount)
{
    if (Amount <= 0) return;
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* P = ScanLineAddress(y);
        for (Integer x = 0; x < Width; ++x, P += 3)
            for (int c = 2; c >= 0; --c)  // drawn for red, green, blue in that order
                P[c] = static_cast<uint8_t>(std::clamp(P[c] + Random(Amount) - Amount / 2, 0, 255));
    }
}

void TsfEffectBmp::Mosaic(Integer ASize)
{
    // A size of 0 would keep the loops below from ever advancing, and a size of 1 would change
    // nothing.
    if (ASize <= 1) return;
    for (Integer by = 0; by < Height; by += ASize)
        for (Integer bx = 0; bx < Width; bx += ASize) {
            // The block takes the colour of its first pixel, not an average. Blocks at the right
            // and bottom are cut off: width 5 with size 2 leaves a last block one column wide.
            const uint32_t C = GetPixel(bx, by);
            for (Integer y = by; y < std::min(by + ASize, Height); ++y)
                for (Integer x = bx; x < std::min(bx + ASize, Width); ++x) SetPixel(x, y, C);
        }
}

void TsfEffectBmp::Wave(Integer XDIV, Integer YDIV, Integer RatioVal)
{
    if (XDIV == 0 || YDIV == 0 || !Bits) return;
    // Displaced pixels are read from a copy, because the picture itself is being overwritten.
    const TsfEffectBmp Copy(*this);
    for (Integer y = 0; y < Height; ++y)
        for (Integer x = 0; x < Width; ++x) {
            // RatioVal is the largest shift in pixels and YDIV stretches the wave. With 10 and 20,
            // row 31 reads about 10 columns further right, while row 0 has no sideways shift.
            const long double SX = x + RatioVal * std::sin(static_cast<long double>(y) / YDIV);
            const long double SY = y + RatioVal * std::sin(static_cast<long double>(x) / XDIV);
            SetPixel(x, y,
                     Copy.GetPixel(static_cast<Integer>(std::clamp<Int64>(Round(SX), 0, Width - 1)),
                                   static_cast<Integer>(std::clamp<Int64>(Round(SY), 0, Height - 1))));
        }
}

void TsfEffectBmp::MaskFillColor(TsfEffectBmp* Msk, Integer C, double kf)
{
    if (!Bits || !Msk || !Msk->Bits || Msk->Width != Width || Msk->Height < Height) return;
    const TsfColor RGB = ColorToColor32(C);
    const uint8_t Fill[3] = {static_cast<uint8_t>(RGB & 0xFF), static_cast<uint8_t>((RGB >> 8) & 0xFF),
                             static_cast<uint8_t>((RGB >> 16) & 0xFF)};
    // Only not-a-number is replaced. Factors outside 0..1 push past the fill colour, and ToByte
    // limits the result: own 100, fill 200 and kf 2 give 300, stored as 255.
    const long double K = std::isnan(kf) ? 0 : kf;
    for (Integer y = 0; y < Height; ++y) {
        uint8_t* P = ScanLineAddress(y);
        const uint8_t* M = Msk->ScanLineAddress(y);
        for (Integer x = 0; x < Width; ++x, P += 3, M += 3)
            if (!IsWhite(M)) MixPixel(P, Fill, 1 - K);
    }
}

// ---------------------------------------------------------------------------
// Geometry

void TsfEffectBmp::Rotate90_1(TsfEffectBmp* Dst)
{
    // Dst has the sides swapped and must be another bitmap, as a square one would otherwise lose
    // pixels still to be read. In a 3 x 2 picture (2, 0) goes to (0, 0) and (0, 0) to (0, 2).
    if (!Bits || !Dst || !Dst->Bits || Dst->Width != Height || Dst->Height != Width) return;
    for (Integer y = 0; y < Height; ++y)
        for (Integer x = 0; x < Width; ++x) Dst->SetPixel(y, Width - 1 - x, GetPixel(x, y));
}

void TsfEffectBmp::Rotate90_2(TsfEffectBmp* Dst)
{
    if (!Bits || !Dst || !Dst->Bits || Dst->Width != Height || Dst->Height != Width) return;
    // Undoes Rotate90_1: in a 3 x 2 picture (0, 1) goes to (0, 0) and (0, 0) to (1, 0).
    for (Integer y = 0; y < Height; ++y)
        for (Integer x = 0; x < Width; ++x) Dst->SetPixel(Height - 1 - y, x, GetPixel(x, y));
}

void TsfEffectBmp::FlipVert(TsfEffectBmp* Dst)
{
    if (!SameSize(Dst)) return;
    // Dst must be a different bitmap, or the second half would copy rows already replaced.
    for (Integer y = 0; y < Height; ++y) Dst->SetScanLine(Height - 1 - y, ScanLineAddress(y));
}

void TsfEffectBmp::Resize(TsfEffectBmp* Dst)
{
    if (!Bits || !Dst || !Dst->Bits) return;
    const double Kx = double(Dst->Width - 1) / Width, Ky = double(Dst->Height - 1) / Height;
    // Each source pixel paints a block in Dst. The extra pixel closes gaps that rounding can leave
    // between block starts. From width 10 to 31, Kx is 3 and BW 4: column 2 paints 6 to 9, then
    // column 3 repaints 9.
    const Integer BW = static_cast<Integer>(Round(Kx)) + 1, BH = static_cast<Integer>(Round(Ky)) + 1;
    for (Integer y = 0; y < Height; ++y)
        for (Integer x = 0; x < Width; ++x) {
            const uint32_t C = GetPixel(x, y);
            const Integer X0 = static_cast<Integer>(Round(Kx * x)), Y0 = static_cast<Integer>(Round(Ky * y));
            // The blocks of the last columns and rows can reach past Dst, so they are cut to its
            // size.
            for (Integer j = std::max(Y0, 0); j < std::min(Y0 + BH, Dst->Height); ++j)
                for (Integer i = std::max(X0, 0); i < std::min(X0 + BW, Dst->Width); ++i) Dst->SetPixel(i, j, C);
        }
}
