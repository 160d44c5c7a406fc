/*
 * Draws bitmaps at other positions and sizes, one sample or one rectangle at a time. For samples,
 * PrepareSampling fixes the access mode, as a function pointer or as limits and weight tables, the
 * GetSample calls follow, and FinalizeSampling ends the run; nested samplers pass the calls
 * inwards. For rectangles, TransferBlock and TransferStretched clip, then hand over to a row copy
 * or to the nearest, bilinear, draft or kernel stretch, which builds maps per axis and stores
 * finished rows by draw mode. StartResamplers must run first: it fills the routine bindings, class
 * lists and hooks that the rest goes through.
 */
#include "Component/Raster32/Ras32_Resamplers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "Component/Raster32/Ras32_Bindings.h"
#include "Component/Raster32/Ras32_LowLevel.h"
#include "Component/Raster32/Ras32_Math.h"
#include "Component/Raster32/Ras32_Resamplers_Variants.h"
#include "Component/Raster32/Ras32_System.h"
#include "framework/runtime/Maths.h"
#include "framework/runtime/SysUtils.h"

namespace {

constexpr Single Pi = 3.14159265358979323846f;

// Rounded half to even, NaN as 0, saturated to the Integer range.
inline Integer RoundInt(Single V)
{
    // NaN is the one value that differs from itself. It has to be sorted out here because the
    // range tests below are false for it and the final cast would then be undefined.
    if (!(V == V)) return 0;
    // 2147483520 is the largest Single below 2^31, the next one being 2^31 itself, which an
    // Integer cannot hold. Saturating from there on keeps the cast in range.
    if (V >= 2147483520.0f) return std::numeric_limits<Integer>::max();
    if (V <= -2147483648.0f) return std::numeric_limits<Integer>::min();
    return static_cast<Integer>(Round(V));
}

inline Integer FloorInt(Single V)
{
    if (!(V == V)) return 0;
    // The limits are compared in double because 2147483647 has no exact Single form; as a Single
    // it would become 2^31 and the cast could overflow.
    return static_cast<Integer>(std::clamp(std::floor(static_cast<double>(V)), -2147483648.0, 2147483647.0));
}

inline Integer CeilInt(Single V)
{
    // As in FloorInt, NaN gives 0 and the rest saturates, so callers may pass the result of a
    // division without testing it first.
    if (!(V == V)) return 0;
    return static_cast<Integer>(std::clamp(std::ceil(static_cast<double>(V)), -2147483648.0, 2147483647.0));
}

// Coordinates far beyond any bitmap are held here, so that sums of taps and
// coordinates cannot leave the Integer range.
constexpr Single SampleLimit = 1 << 29;
// NaN goes to the lower limit, a point far outside, and not to 0, which would be a real pixel. The
// limit is 536870912, so adding a kernel radius to it stays well inside an Integer.
inline Single LimitCoordinate(Single V) { return V == V ? std::clamp(V, -SampleLimit, SampleLimit) : -SampleLimit; }

}  // namespace

// ---------------------------------------------------------------------------
// Kernels

void TCustomKernel::Changed()
{
    // The observer is optional: TKernelResampler sets itself on the kernel it owns so that a
    // changed parameter reaches its own Changed, while the temporary kernels of the stretch
    // functions are given none.
    if (FObserver) FObserver->Changed();
}

void TCustomKernel::AssignTo(TPersistent* Dest)
{
    // A target of another kernel class is accepted too; what gets copied are published properties,
    // so a kernel's parameters must appear in its ListProperties to take part. Targets that are no
    // kernel are left to the base class.
    if (dynamic_cast<TCustomKernel*>(Dest)) {
        AssignPublishedProperties(this, Dest, PropertyKindsToCopy());
        return;
    }
    TPersistent::AssignTo(Dest);
}

// Both ends count. At a fraction of exactly 0.5 the taps -1 and 0 therefore weigh 256 each, and
// NormalizeWeights lowers the centre tap by the surplus of 256 to 0, so tap -1 alone supplies the
// pixel.
Single TBoxKernel::Filter(Single Value) const { return Value >= -0.5f && Value <= 0.5f ? 1.0f : 0.0f; }

Single TLinearKernel::Filter(Single Value) const
{
    // The two branches share the value 1 at 0, and the weights of two neighbouring taps add up to
    // 1: at a fraction of 0.25 they are 0.75 and 0.25.
    if (Value >= -1 && Value < 0) return 1 + Value;
    if (Value >= 0 && Value < 1) return 1 - Value;
    return 0;
}

Single TCosineKernel::Filter(Single Value) const
{
    // A raised cosine, 1 at the centre and 0 at distance 1. Neighbouring taps sum to 1 because
    // cos(Pi * (1 - T)) is -cos(Pi * T).
    if (std::fabs(Value) < 1) return (std::cos(Pi * Value) + 1) * 0.5f;
    return 0;
}

Single TSplineKernel::Filter(Single Value) const
{
    Single T = std::fabs(Value);
    // The cubic B-spline. At whole distances it gives 2/3 at 0 and 1/6 at 1, so even a sample
    // exactly on a pixel mixes in its neighbours and the picture is smoothed. Both branches meet
    // at 1/6.
    if (T < 1) return 0.5f * T * T * T - T * T + 2.0f / 3;
    if (T < 2) {
        T = 2 - T;
        return T * T * T / 6;
    }
    return 0;
}

void TCubicKernel::SetCoeff(Single Value)
{
    if (FCoeff == Value) return;
    FCoeff = Value;
    Changed();
}

Single TCubicKernel::Filter(Single Value) const
{
    Single T = std::fabs(Value), A = FCoeff;
    // For every A the curve is 1 at 0 and 0 at 1 and 2, so samples on a pixel return that pixel. A
    // only shapes what lies between: with A = -0.5 a distance of 1.5 gives -0.5 * 0.125 = -0.0625,
    // a negative lobe.
    if (T < 1) return (A + 2) * T * T * T - (A + 3) * T * T + 1;
    if (T < 2) return A * (T * T * T - 5 * T * T + 8 * T - 4);
    return 0;
}

void TCubicKernel::ListProperties(TPropList& List) const
{
    List.push_back(FloatProperty(u"Coeff", &TCubicKernel::Coeff, &TCubicKernel::SetCoeff));
}

Single TMitchellKernel::Filter(Single Value) const
{
    Single T = std::fabs(Value);
    // Coefficients of the Mitchell-Netravali filter with B = C = 1/3, over a common 18. At whole
    // distances the weights are 1/18, 16/18 and 1/18, which sum to 1 but blur slightly.
    if (T < 1) return (21 * T * T * T - 36 * T * T + 16) / 18;
    if (T < 2) return (-7 * T * T * T + 36 * T * T - 60 * T + 32) / 18;
    return 0;
}

void THermiteKernel::SetBias(Single Value)
{
    if (FBias == Value) return;
    FBias = Value;
    Changed();
}

void THermiteKernel::SetTension(Single Value)
{
    if (FTension == Value) return;
    FTension = Value;
    Changed();
}

Single THermiteKernel::Filter(Single Value) const
{
    // T halves what tension leaves of the tangents, and bias shares it out between Bp and Bm. With
    // a tension of 1 both are 0 and only the ease curve 2 F3 - 3 F2 + 1 and its mirror image
    // remain.
    Single T = (1 - FTension) * 0.5f;
    Single Bp = (1 + FBias) * T, Bm = (1 - FBias) * T;
    // The curve is defined by cells -2, -1, 0 and 1, with F the position inside the cell. Value
    // keeps its sign here, unlike in the symmetric kernels, because with a bias the two sides
    // differ; swapping the sign convention of the callers would mirror the bias.
    Single I = std::floor(Value);
    Single F = Value - I, F2 = F * F, F3 = F2 * F;
    if (I == -2) return (F3 - F2) * Bm;
    if (I == -1) return (F3 - 2 * F2 + F) * Bm + (-2 * F3 + 3 * F2) + (Bp - Bm) * (F3 - F2);
    if (I == 0) return (Bp - Bm) * (F3 - 2 * F2 + F) + (2 * F3 - 3 * F2 + 1) - (F3 - F2) * Bp;
    if (I == 1) return -(F3 - 2 * F2 + F) * Bp;
    return 0;
}

void THermiteKernel::ListProperties(TPropList& List) const
{
    List.push_back(FloatProperty(u"Bias", &THermiteKernel::Bias, &THermiteKernel::SetBias));
    List.push_back(FloatProperty(u"Tension", &THermiteKernel::Tension, &THermiteKernel::SetTension));
}

Single NormalizedSinc(Single Value)
{
    // The quotient below would be 0/0 here; 1 is its limit.
    if (Value == 0) return 1;
    Single X = Pi * Value;
    return std::sin(X) / X;
}

TWindowedSincKernel::TWindowedSincKernel() = default;

void TWindowedSincKernel::SetWidth(Single Value)
{
    // The cap keeps the taps within the fixed weight arrays of TKernelResampler::GetSampleFloat.
    // It is applied before the comparison, so asking twice for a width above the maximum does not
    // report a second change.
    Value = std::min(Value, static_cast<Single>(MaxKernelRadius));
    if (FWidth == Value) return;
    FWidth = Value;
    // WindowCosine and the Lanczos window use the reciprocal, so it has to be renewed together
    // with FWidth and before Changed tells the observer.
    FWidthReciprocal = 1 / Value;
    Changed();
}

Single TWindowedSincKernel::Filter(Single Value) const
{
    Single T = std::fabs(Value);
    // Cutting off first means that WindowWeight is only called from here with 0 <= T < FWidth,
    // where the window's argument runs from 0 to just below 1.
    if (T >= FWidth) return 0;
    return NormalizedSinc(T) * WindowWeight(T);
}

// Runs from 1 at the centre to -1 at FWidth, so half a cosine wave spans one side of the window.
// The cosine windows below are polynomials in this value.
Single TWindowedSincKernel::WindowCosine(Single Value) const { return std::cos(Pi * Value * FWidthReciprocal); }

void TWindowedSincKernel::ListProperties(TPropList& List) const
{
    List.push_back(FloatProperty(u"Width", &TWindowedSincKernel::Width, &TWindowedSincKernel::SetWidth));
}

namespace {

// The coefficient rows of the Albrecht window by number of terms (2 .. 11);
// each row sums to 1.
const Double AlbrechtCoefficients[10][11] = {
    {0.53835539467072513, 0.46164460532927493},
    {0.34610082201862502, 0.49734063509673798, 0.156558542884637},
    {0.22698241279206899, 0.45725407082842701, 0.27319902795738399, 0.0425644884221201},
    {0.14894260601583001, 0.38600117363917602, 0.34097740321405301, 0.11398796042459999, 0.010090856706341401},
    {0.097167620010742903, 0.308845222524055, 0.36262337143791701, 0.18895332552511601, 0.040209571414875099,
     0.0022008890872941998},
    {0.063964424114390406, 0.23993864599352799, 0.35015956323820502, 0.247741118970808, 0.085438256055858003,
     0.0123202033692932, 0.00043778825791773501},
    {0.0421072107042137, 0.18207622663377601, 0.31771378105994202, 0.284438001373442, 0.136762237777383,
     0.0334038053504025, 0.00341677216705768, 0.000081964933783134803},
    {0.027614373161261099, 0.13538222875884401, 0.27528723447223702, 0.298843335317801, 0.18531933027928399,
     0.064888448254906306, 0.011764191028565499, 0.00088598758010689901, 0.000014871146994340599},
    {0.0179908225352538, 0.098795958606521003, 0.22988381700121099, 0.294113019095183, 0.22433897781432499,
     0.103248806248099, 0.027567410944852301, 0.0038395862294712301, 0.00021897170843010599,
     0.0000026298166534788899},
    {0.011871712779660201, 0.071953365195114194, 0.18788716092258501, 0.27580817409729103, 0.248904243244464,
     0.14172986720071201, 0.050200297622825601, 0.010458964908498399, 0.0011361511274166, 0.0000496285981703436,
     0.00000043430326268572001}};

}  // namespace

TAlbrechtKernel::TAlbrechtKernel()
{
    // The first row of the table has 2 terms, hence the index FTerms - 2. The full 11 entries are
    // copied; those behind the row's own terms are zero and WindowWeight does not read them.
    std::copy(std::begin(AlbrechtCoefficients[FTerms - 2]), std::end(AlbrechtCoefficients[FTerms - 2]),
              FCoefPointer);
}

void TAlbrechtKernel::SetTerms(Integer Value)
{
    // The clamp protects the table index: 2 gives row 0 and 11 gives row 9, the last one.
    Value = std::clamp(Value, 2, 11);
    if (FTerms == Value) return;
    FTerms = Value;
    std::copy(std::begin(AlbrechtCoefficients[Value - 2]), std::end(AlbrechtCoefficients[Value - 2]), FCoefPointer);
    Changed();
}

Single TAlbrechtKernel::WindowWeight(Single Value) const
{
    // The window is a polynomial in powers of C. At the centre C is 1 and the result is the sum of
    // the row, which is 1; with 2 terms it falls towards 0.538 - 0.462, about 0.077, at the edge.
    Double C = WindowCosine(Value);
    // Horner from the highest term, each step rounded to Single.
    Single R = static_cast<Single>(FCoefPointer[FTerms - 1]);
    for (Integer k = FTerms - 2; k >= 0; --k) R = static_cast<Single>(R * C + FCoefPointer[k]);
    return R;
}

void TAlbrechtKernel::ListProperties(TPropList& List) const
{
    TWindowedSincKernel::ListProperties(List);
    List.push_back(IntegerProperty(u"Terms", &TAlbrechtKernel::Terms, &TAlbrechtKernel::SetTerms));
}

// The window is the centre lobe of a sinc stretched to the kernel's width: 1 at the centre and 0
// where Value reaches FWidth.
Single TLanczosKernel::WindowWeight(Single Value) const { return NormalizedSinc(Value * FWidthReciprocal); }

// The stored factor is -ln 2 / 1.33, about -0.521. It multiplies the squared distance, so the
// window falls to one half where that square equals 1.33, at a distance of about 1.15.
TGaussianKernel::TGaussianKernel() : FSigmaReciprocalLn2(static_cast<Single>(-std::log(2.0) / 1.33f)) {}

void TGaussianKernel::SetSigma(Single Value)
{
    if (FSigma == Value || FSigma == 0) return;
    FSigma = Value;
    FSigmaReciprocalLn2 = static_cast<Single>(-std::log(2.0) / Value);
    Changed();
}

Single TGaussianKernel::WindowWeight(Single Value) const
{
    Single R = std::exp(FSigmaReciprocalLn2 * Value * Value);
    return R == R ? R : 0;  // a Sigma of 0 has no window at 0
}

void TGaussianKernel::ListProperties(TPropList& List) const
{
    TWindowedSincKernel::ListProperties(List);
    List.push_back(FloatProperty(u"Sigma", &TGaussianKernel::Sigma, &TGaussianKernel::SetSigma));
}

Single TBlackmanKernel::WindowWeight(Single Value) const
{
    Single C = WindowCosine(Value);
    // The usual 0.42 + 0.5 cos x + 0.08 cos 2x with cos 2x written as 2 C * C - 1, which saves a
    // second cosine. The sum is 1 at the centre, where C is 1, and 0.34 - 0.5 + 0.16 = 0 at the
    // edge.
    return 0.34f + 0.5f * C + 0.16f * C * C;
}

// Falls from 1 at the centre to 0 at the edge.
Single THannKernel::WindowWeight(Single Value) const { return 0.5f + 0.5f * WindowCosine(Value); }

// Falls from 1 at the centre to 0.08, not 0, at the edge, so the kernel ends with a small step.
Single THammingKernel::WindowWeight(Single Value) const { return 0.54f + 0.46f * WindowCosine(Value); }

void TSinshKernel::SetWidth(Single Value)
{
    // No cap is applied to the width here. For single samples KernelRadius cuts it to
    // MaxKernelRadius, while BuildKernelMapping works with the full width, its tap lists having no
    // fixed size.
    if (FWidth == Value) return;
    FWidth = Value;
    Changed();
}

void TSinshKernel::SetCoeff(Single Value)
{
    if (FCoeff == Value || FCoeff == 0) return;
    FCoeff = Value;
    Changed();
}

Single TSinshKernel::Filter(Single Value) const
{
    if (Value == 0) return 1;
    // Near 0 the quotient tends to 1, the value returned above for 0 itself. Far out sinh grows to
    // infinity and the quotient to 0; a quotient of 0/0 is NaN and is turned into 0 below.
    Single R = FCoeff * std::sin(Pi * Value) / std::sinh(Pi * FCoeff * Value);
    return R == R ? R : 0;
}

void TSinshKernel::ListProperties(TPropList& List) const
{
    List.push_back(FloatProperty(u"Width", &TSinshKernel::Width, &TSinshKernel::SetWidth));
    List.push_back(FloatProperty(u"Coeff", &TSinshKernel::Coeff, &TSinshKernel::SetCoeff));
}

// ---------------------------------------------------------------------------
// The linear resampler's own read

namespace {

// The bilinear read that fades out at the clip rectangle's edges: outside
// reads transparent black, and in the one-pixel band around the edge the
// neighbours outside count as transparent.
TColor32 GetPixelFixedTransparentEdge(const TCustomBitmap32* B, const TRect& Clip, TFixed X, TFixed Y)
{
    Integer L = Clip.Left, T = Clip.Top, R = Clip.Right, Bm = Clip.Bottom;
    if (L >= R || T >= Bm) return 0;
    // The shift rounds down for negative values too: X = -0.25 gives ix = -1 with a fraction of
    // 0.75.
    Integer ix = X >> 16, iy = Y >> 16;
    // Inside, the right and lower neighbours also lie within the clip rectangle, so the ordinary
    // bilinear read will do. It takes coordinates with 8 fraction bits, hence the shift of the
    // 16.16 values by 8.
    if (ix >= L && ix < R - 1 && iy >= T && iy < Bm - 1) {
        TColor32 Result = B->SampleSubpixel(X >> 8, Y >> 8);
        EndPixelOps();
        return Result;
    }
    // One pixel beyond the left or top edge still touches the picture with its second neighbour;
    // farther out nothing does. On the right and bottom the last pixel is itself the first
    // neighbour, so the band ends there.
    if (ix < L - 1 || iy < T - 1 || ix > R - 1 || iy > Bm - 1) return 0;
    // The four reads are kept on existing pixels by moving outside ones onto the edge. For a clip
    // starting at 0 and X = -0.25 both x1 and x2 become 0, and the masks below make the left one
    // transparent.
    Integer x1 = ix > R - 1 ? R - 1 : (X < 0 ? 0 : ix);
    Integer x2 = std::clamp(ix + Sign(X), 0, R - 1);
    Integer y1 = iy > Bm - 1 ? Bm - 1 : (Y < 0 ? 0 : iy);
    Integer y2 = std::clamp(iy + Sign(Y), 0, Bm - 1);
    TColor32 P11 = B->Pixel(x1, y1), P21 = B->Pixel(x2, y1), P12 = B->Pixel(x1, y2), P22 = B->Pixel(x2, y2);
    // The alpha of the outside neighbour is cleared but its colour kept, so the mix fades out in
    // alpha without darkening towards black. Left and right exclude each other, and the vertical
    // pair below is handled in the same way and may mask the same pixel again.
    if (X <= L * 65536) {
        P11 &= 0x00FFFFFF;
        P12 &= 0x00FFFFFF;
    } else if (ix == R - 1) {
        P21 &= 0x00FFFFFF;
        P22 &= 0x00FFFFFF;
    }
    if (Y <= T * 65536) {
        P11 &= 0x00FFFFFF;
        P21 &= 0x00FFFFFF;
    } else if (iy == Bm - 1) {
        P12 &= 0x00FFFFFF;
        P22 &= 0x00FFFFFF;
    }
    // The weight belongs to the first pixel of each pair, so the fraction is inverted: 0 gives
    // 255. For X = -0.25 the fraction is 192 and the left pixel gets 63, before the gamma table is
    // applied.
    Cardinal WX = GammaCurve[((X >> 8) & 255) ^ 255], WY = GammaCurve[((Y >> 8) & 255) ^ 255];
    TColor32 Result = CombinePixel(CombinePixel(P11, P21, WX), CombinePixel(P12, P22, WX), WY);
    EndPixelOps();
    return Result;
}

}  // namespace

// ---------------------------------------------------------------------------
// TPublishedResampler

void TPublishedResampler::ListProperties(TPropList& List) const
{
    List.push_back(EnumProperty(u"PixelAccessMode", &TCustomResampler::PixelAccessMode,
                                &TCustomResampler::SetPixelAccessMode,
                                {u"pamUnsafe", u"pamSafe", u"pamWrap", u"pamTransparentEdge"}));
}

void TPublishedResampler::AssignTo(TPersistent* Dest)
{
    // PixelAccessMode is set through TCustomResampler, so a resampler of another class can take it
    // over as well.
    if (dynamic_cast<TCustomResampler*>(Dest)) {
        AssignPublishedProperties(this, Dest, PropertyKindsToCopy());
        return;
    }
    TCustomResampler::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
// TNearestResampler

namespace {
// These two stand in as long as there is no bitmap to read, so the function pointers are never
// null and a sample taken without preparation gives transparent black.
TColor32 NoSampleInt(TNearestResampler*, Integer, Integer) { return 0; }
TColor32 NoSampleFixed(TLinearResampler*, TFixed, TFixed) { return 0; }
}  // namespace

TNearestResampler::TNearestResampler() : FGetSampleInt(NoSampleInt) {}

TColor32 TNearestResampler::GetSampleFixed(TFixed X, TFixed Y)
{
    // The nearest pixel is found by rounding, so pixel 3 serves the coordinates around 3.0 and not
    // those from 3.0 up to 4.0.
    return FGetSampleInt(this, FixedRoundInt(X), FixedRoundInt(Y));
}

TColor32 TNearestResampler::GetSampleFloat(Single X, Single Y)
{
    // Limiting comes first, so that infinite, huge and NaN coordinates arrive as far-off integers
    // that the clipping modes can still calculate with.
    return FGetSampleInt(this, RoundInt(LimitCoordinate(X)), RoundInt(LimitCoordinate(Y)));
}

void TNearestResampler::PrepareSampling()
{
    // The access mode is looked up once here and turned into a function, which spares the choice
    // for each pixel. A mode or bitmap set later is picked up by the next PrepareSampling.
    TCustomResampler::PrepareSampling();
    if (!FBitmap) {
        FGetSampleInt = NoSampleInt;
        return;
    }
    switch (FPixelAccessMode) {
    case pamUnsafe:
        // No range test is made: in this mode the caller has to keep the rounded coordinates
        // inside the bitmap.
        FGetSampleInt = [](TNearestResampler* Self, Integer X, Integer Y) {
            return Self->FBitmap->GetPixelUnchecked(X, Y);
        };
        break;
    case pamSafe:
        FGetSampleInt = [](TNearestResampler* Self, Integer X, Integer Y) {
            return Self->FBitmap->GetPixelClipped(X, Y);
        };
        break;
    case pamWrap:
        FGetSampleInt = [](TNearestResampler* Self, Integer X, Integer Y) {
            return Self->FBitmap->GetPixelWrapped(X, Y);
        };
        break;
    case pamTransparentEdge:
        FGetSampleInt = [](TNearestResampler* Self, Integer X, Integer Y) -> TColor32 {
            const TRect& C = Self->FClipRect;
            if (C.Left >= C.Right || C.Top >= C.Bottom) return 0;
            // Outside the clip the nearest edge pixel is read and its alpha cleared. With columns
            // 0 to 9 and X = 12, CX is 9 and the result is the colour of column 9, fully
            // transparent, so a later mix does not pull in black.
            Integer CX = std::clamp(X, C.Left, C.Right - 1), CY = std::clamp(Y, C.Top, C.Bottom - 1);
            TColor32 Result = Self->FBitmap->Pixel(CX, CY);
            return CX == X && CY == Y ? Result : Result & 0x00FFFFFF;
        };
        break;
    }
}

void TNearestResampler::Resample(TCustomBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                                 TCustomBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                                 const TPixelCombineEvent& CombineCallBack)
{
    // Stretches work from the rectangles alone and do not use the function chosen in
    // PrepareSampling, so no preparation is needed for them.
    StretchNearestNeighbour(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
}

// ---------------------------------------------------------------------------
// TLinearResampler, TDraftResampler

TLinearResampler::TLinearResampler() : FLinearKernel(new TLinearKernel), FGetSampleFixed(NoSampleFixed) {}

// The kernel is made in the constructor and belongs to this object.
TLinearResampler::~TLinearResampler() { delete FLinearKernel; }

TColor32 TLinearResampler::GetSampleFloat(Single X, Single Y)
{
    // Samples go through 16.16 numbers, whose whole part ends at 32767; coordinates of larger
    // bitmaps do not fit in them.
    return FGetSampleFixed(this, FloatToFixed(X), FloatToFixed(Y));
}

void TLinearResampler::PrepareSampling()
{
    // Bound in the same way as in TNearestResampler, but to functions on 16.16 coordinates, which
    // need the fraction for the mix.
    TCustomResampler::PrepareSampling();
    if (!FBitmap) {
        FGetSampleFixed = NoSampleFixed;
        return;
    }
    switch (FPixelAccessMode) {
    case pamUnsafe:
        FGetSampleFixed = [](TLinearResampler* Self, TFixed X, TFixed Y) {
            return Self->FBitmap->GetPixelFixed(X, Y);
        };
        break;
    case pamSafe:
        FGetSampleFixed = [](TLinearResampler* Self, TFixed X, TFixed Y) {
            return Self->FBitmap->GetPixelFixedClipped(X, Y);
        };
        break;
    case pamWrap:
        FGetSampleFixed = [](TLinearResampler* Self, TFixed X, TFixed Y) {
            return Self->FBitmap->GetPixelFixedWrapped(X, Y);
        };
        break;
    case pamTransparentEdge:
        FGetSampleFixed = [](TLinearResampler* Self, TFixed X, TFixed Y) {
            return GetPixelFixedTransparentEdge(Self->FBitmap, Self->FClipRect, X, Y);
        };
        break;
    }
}

void TLinearResampler::Resample(TCustomBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                                TCustomBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                                const TPixelCombineEvent& CombineCallBack)
{
    Integer SrcW = SrcRect.Right - SrcRect.Left, SrcH = SrcRect.Bottom - SrcRect.Top;
    Single DstW = static_cast<Single>(DstRect.Right - DstRect.Left);
    Single DstH = static_cast<Single>(DstRect.Bottom - DstRect.Top);
    // StretchBilinear looks at just 2 by 2 source pixels for each result, which would skip pixels
    // when reducing. So it serves only where both axes grow; 100 by 100 to 200 by 50 takes the
    // kernel, which widens to cover every source row. One-pixel sources have no second neighbour
    // and go there too.
    if (DstW > SrcW && DstH > SrcH && SrcW > 1 && SrcH > 1)
        StretchBilinear(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
    else
        ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, FLinearKernel, CombineOp, CombineCallBack);
}

void TDraftResampler::Resample(TCustomBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                               TCustomBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                               const TPixelCombineEvent& CombineCallBack)
{
    ResampleDraft(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
}

// ---------------------------------------------------------------------------
// TKernelResampler

TKernelResampler::TKernelResampler() : FKernel(new TBoxKernel) { FKernel->SetObserver(this); }

TKernelResampler::~TKernelResampler() { delete FKernel; }

void TKernelResampler::SetKernel(TCustomKernel* Value)
{
    // The resampler takes ownership of Value. Setting the current kernel again must do nothing,
    // because the next line would delete the very object being set; null is ignored, so FKernel
    // stays usable at all times.
    if (!Value || Value == FKernel) return;
    delete FKernel;
    FKernel = Value;
    FKernel->SetObserver(this);
    Changed();
}

void TKernelResampler::SetKernelClassName(const String& Value)
{
    // An unknown name, an empty one or a missing class list leaves the present kernel in place.
    // The current name is skipped as well, as a new object would lose the parameters set on the
    // old one.
    if (Value.empty() || Value == KernelClassName() || !KernelClassList()) return;
    TPersistentClass KernelClass = KernelClassList()->Find(Value);
    if (!KernelClass) return;
    TPersistent* Made = KernelClass->Create();
    auto* NewKernel = dynamic_cast<TCustomKernel*>(Made);
    // The class list takes persistent classes in general, so what was made may turn out not to be
    // a kernel; it is then released here.
    if (!NewKernel) {
        delete Made;
        return;
    }
    SetKernel(NewKernel);
}

void TKernelResampler::SetKernelMode(TKernelMode Value)
{
    if (FKernelMode == Value) return;
    FKernelMode = Value;
    Changed();
}

void TKernelResampler::SetTableSize(Integer Value)
{
    // PrepareSampling divides by the table size less one, which a size of 1 would make zero.
    Value = std::max(Value, 2);
    if (FTableSize == Value) return;
    FTableSize = Value;
    Changed();
}

void TKernelResampler::ListProperties(TPropList& List) const
{
    TPublishedResampler::ListProperties(List);
    // The class name stands before the kernel object because setting it replaces the object. The
    // other way round, parameters already put into the old kernel would be lost with it.
    List.push_back(StringProperty(u"KernelClassName", &TKernelResampler::KernelClassName,
                                  &TKernelResampler::SetKernelClassName));
    List.push_back(ObjectProperty(u"Kernel", &TKernelResampler::Kernel));
    List.push_back(EnumProperty(u"KernelMode", &TKernelResampler::KernelMode, &TKernelResampler::SetKernelMode,
                                {u"kmDynamic", u"kmTableNearest", u"kmTableLinear"}));
    List.push_back(IntegerProperty(u"TableSize", &TKernelResampler::TableSize, &TKernelResampler::SetTableSize));
}

namespace {

// The kernel's support in whole taps, at most MaxKernelRadius (wider
// kernels are cut there, so the weight arrays always hold every tap).
Integer KernelRadius(const TCustomKernel* Kernel)
{
    Single W = Kernel->GetWidth();
    // Written as a negated comparison so that NaN also gives 0. A radius of 0 leaves just the
    // centre tap, which NormalizeWeights then raises to 256.
    if (!(W > 0)) return 0;
    return std::min(CeilInt(W), MaxKernelRadius);
}

// Makes the taps -W .. W sum to 256 by correcting the centre one.
void NormalizeWeights(Integer* Weights, Integer W)
{
    // Weights points at the centre tap, not at the start of the array. For the spline at fraction
    // 0 the rounded taps are 43, 171 and 43, sum 257, so the centre becomes 170. Without this,
    // evenly coloured areas would change their brightness slightly.
    Integer Sum = 0;
    for (Integer i = -W; i <= W; ++i) Sum += Weights[i];
    Weights[0] -= Sum - 256;
}

}  // namespace

void TKernelResampler::PrepareSampling()
{
    TCustomResampler::PrepareSampling();
    FOuterColor = FBitmap ? FBitmap->OuterColor() : 0;
    // The old table goes before the mode is tested, so that a switch to direct evaluation cannot
    // leave it behind: GetSampleFloat takes its radius from the table whenever one exists.
    FWeightTable.reset();
    if (FKernelMode != kmTableNearest && FKernelMode != kmTableLinear) return;
    Integer W = KernelRadius(FKernel);
    // One row per fraction and one column per tap. The row beyond FTableSize - 1 exists for the
    // linear mode, which reads the row after the one it lands on, even at the upper end.
    FWeightTable = std::make_unique<TIntegerMap>(2 * W + 1, FTableSize + 1);
    for (Integer d = 0; d <= FTableSize; ++d) {
        Integer* Row = FWeightTable->ValPtr(W, d);
        // Rows 0 to FTableSize - 1 cover fractions from 0 to 1 with both ends included: with 33
        // rows the step is 1/32, and the extra row stands for 33/32.
        Single Fraction = static_cast<Single>(d) / static_cast<Single>(FTableSize - 1);
        for (Integer i = -W; i <= W; ++i) Row[i] = RoundInt(FKernel->Filter(i + Fraction) * 256);
        NormalizeWeights(Row, W);
    }
}

void TKernelResampler::FinalizeSampling()
{
    // With the table gone, GetWeights evaluates the kernel directly, whatever the mode says.
    FWeightTable.reset();
    TCustomResampler::FinalizeSampling();
}

void TKernelResampler::GetWeights(Single F, Integer W, Integer* Weights) const
{
    // F is the distance from the coordinate up to the centre tap, from 0 to below 1. Weights
    // points at the centre, and W must be the radius the table was built with, since it decides
    // where the copied row starts and ends.
    if (FWeightTable && FKernelMode == kmTableNearest) {
        Integer Row = std::clamp(RoundInt(F * (FTableSize - 1)), 0, FTableSize);
        // Column 0 of the table goes to tap -W. The rows were brought to a sum of 256 when the
        // table was built, so this way out can skip the correction at the end.
        std::memcpy(Weights - W, FWeightTable->ValPtr(0, Row), sizeof(Integer) * (2 * W + 1));
        return;
    }
    if (FWeightTable && FKernelMode == kmTableLinear) {
        // The row position in 16.16. With 33 rows and F = 0.33 it is 10.56: row 10, and a fraction
        // of about 0.56 towards row 11.
        Integer P = RoundInt(F * (FTableSize - 1) * 65536);
        Integer R = std::clamp(P >> 16, 0, FTableSize - 1), Fraction = P & 0xFFFF;
        const Integer* Row0 = FWeightTable->ValPtr(W, R);
        const Integer* Row1 = FWeightTable->ValPtr(W, R + 1);
        // Each tap is rounded for itself, so the sum can drift off 256 although both rows have it;
        // NormalizeWeights below puts that right.
        for (Integer i = -W; i <= W; ++i) Weights[i] = Row0[i] + ((Row1[i] - Row0[i]) * Fraction + 0x7FFF) / 65536;
    } else {
        for (Integer i = -W; i <= W; ++i) Weights[i] = RoundInt(FKernel->Filter(i + F) * 256);
    }
    NormalizeWeights(Weights, W);
}

TColor32 TKernelResampler::GetSampleFloat(Single X, Single Y)
{
    if (!FBitmap || FBitmap->Empty()) return FPixelAccessMode == pamSafe ? FOuterColor : 0;
    // While a table exists its width gives the radius, so that the taps match the rows even if the
    // kernel has been changed since PrepareSampling.
    Integer W = FWeightTable ? (FWeightTable->Width() - 1) / 2 : KernelRadius(FKernel);
    X = LimitCoordinate(X);
    Y = LimitCoordinate(Y);
    // The centre tap is the pixel at or after the coordinate. X = 2.25 gives cx = 3 and fx = 0.75:
    // tap 0, pixel 3, is weighed at distance 0.75 and tap -1, pixel 2, at -0.25.
    Integer cx = CeilInt(X), cy = CeilInt(Y);
    Single fx = static_cast<Single>(cx) - X, fy = static_cast<Single>(cy) - Y;
    const TRect& C = FClipRect;

    // The tap ranges stay whole in the unsafe mode, where the caller has to keep the full kernel
    // inside the bitmap, and in the wrapping mode, where each index is folded back further down.
    Integer ILo = -W, IHi = W, JLo = -W, JHi = W;
    bool Cut = false;
    if (FPixelAccessMode == pamSafe || FPixelAccessMode == pamTransparentEdge) {
        // A centre tap equal to Right or Bottom is still allowed, though no pixel lies there: with
        // columns 0 to 9 and X = 9.5, cx is 10 and tap -1 is column 9.
        if (cx < C.Left || cx > C.Right || cy < C.Top || cy > C.Bottom || RectIsEmpty(C))
            return FPixelAccessMode == pamSafe ? FOuterColor : 0;
        // Cuts the ranges to the pixels that exist. With W = 3, Left = 0 and cx = 1 the taps start
        // at -1; with cx equal to Right they end at -1. Cut remembers that some were dropped, for
        // the outer colour below.
        ILo = std::max(-W, C.Left - cx);
        IHi = std::min(W, C.Right - cx - 1);
        JLo = std::max(-W, C.Top - cy);
        JHi = std::min(W, C.Bottom - cy - 1);
        Cut = ILo != -W || IHi != W || JLo != -W || JHi != W;
    } else if (FPixelAccessMode == pamWrap && RectIsEmpty(C)) {
        return FOuterColor;
    }

    // Room for the widest kernel that KernelRadius lets through. The pointers are moved to the
    // middle so that taps can be indexed from -W to W.
    Integer HwStore[2 * MaxKernelRadius + 1], VwStore[2 * MaxKernelRadius + 1];
    Integer* Hw = HwStore + MaxKernelRadius;
    Integer* Vw = VwStore + MaxKernelRadius;
    GetWeights(fx, W, Hw);
    GetWeights(fy, W, Vw);

    // Each set of weights sums to 256, so the totals carry a factor of 65536. Kernels with
    // negative lobes can go beyond the range of a channel on the way, which the clamps at the end
    // take back.
    Int64 A = 0, R = 0, G = 0, B = 0;
    const bool Wrap = FPixelAccessMode == pamWrap;
    for (Integer j = JLo; j <= JHi; ++j) {
        // A weightless row is skipped before its pointer is formed, which saves a full run over
        // the columns.
        if (Vw[j] == 0) continue;
        Integer RowY = cy + j;
        if (Wrap) RowY = FBitmap->WrapProcVert(RowY, C.Top, C.Bottom - 1);
        const TColor32* Row = FBitmap->GetRowPtr(RowY);
        Int64 RA = 0, RR = 0, RG = 0, RB = 0;
        for (Integer i = ILo; i <= IHi; ++i) {
            Integer Column = cx + i;
            if (Wrap) Column = FBitmap->WrapProcHorz(Column, C.Left, C.Right - 1);
            TColor32 P = Row[Column];
            Integer Alpha = static_cast<Integer>(P >> 24);
            // A transparent pixel adds nothing to alpha, and its colour counts in proportion to
            // alpha, so it can be left out altogether.
            if (Alpha == 0) continue;
            Integer Hi = Hw[i];
            if (Alpha == 255) {
                RA += 255 * Hi;
                RR += RedOf(P) * Hi;
                RG += GreenOf(P) * Hi;
                RB += BlueOf(P) * Hi;
            } else {
                RA += Alpha * Hi;
                // Colours are multiplied by their alpha before they are weighed, so that nearly
                // transparent pixels have little say in the result: red 255 at alpha 128 counts as
                // 128. The opaque case above is the same sum without the divisions.
                RR += RedOf(P) * Alpha / 255 * Hi;
                RG += GreenOf(P) * Alpha / 255 * Hi;
                RB += BlueOf(P) * Alpha / 255 * Hi;
            }
        }
        A += RA * Vw[j];
        R += RR * Vw[j];
        G += RG * Vw[j];
        B += RB * Vw[j];
    }

    // Under pamSafe the taps cut off by the clip rectangle read the outer colour.
    Integer OA = static_cast<Integer>(FOuterColor >> 24);
    // A transparent outer colour would add nothing, so the second pass is spared then. The
    // transparent edge mode never comes in here, and its missing taps simply lower the alpha.
    if (FPixelAccessMode == pamSafe && Cut && OA != 0) {
        Integer OR = RedOf(FOuterColor) * OA / 255, OG = GreenOf(FOuterColor) * OA / 255,
                OB = BlueOf(FOuterColor) * OA / 255;
        // Goes over the full kernel again and adds the outer colour, also multiplied by its alpha,
        // for exactly those taps the first pass left out. Together the two passes apply the full
        // weight of 65536.
        for (Integer j = -W; j <= W; ++j)
            for (Integer i = -W; i <= W; ++i) {
                if (i >= ILo && i <= IHi && j >= JLo && j <= JHi) continue;
                Int64 HV = static_cast<Int64>(Hw[i]) * Vw[j];
                A += OA * HV;
                R += OR * HV;
                G += OG * HV;
                B += OB * HV;
            }
    }

    // Takes the factor 65536 out again, rounding to the nearest value with an exact half going
    // down: 0x8000 plus 0x7FFF is still below 0x10000 and gives 0.
    auto Scaled = [](Int64 V) { return (V + 0x7FFF) >> 16; };
    Int64 RA = std::clamp<Int64>(Scaled(A), 0, 255);
    // Besides saving work this keeps the division by alpha below from dividing by zero.
    if (RA == 0) return 0;
    Int64 Channel[3] = {Scaled(R), Scaled(G), Scaled(B)};
    for (Int64& V : Channel) {
        // Undoes the multiplication by alpha: a red total of 128 at alpha 128 becomes 255 again.
        // Opaque results need no division. The clamp catches rounding and the overshoot of
        // negative lobes.
        if (RA < 255) V = V * 255 / RA;
        V = std::clamp<Int64>(V, 0, 255);
    }
    return static_cast<TColor32>(RA << 24 | Channel[0] << 16 | Channel[1] << 8 | Channel[2]);
}

void TKernelResampler::Resample(TCustomBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                                TCustomBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                                const TPixelCombineEvent& CombineCallBack)
{
    // Stretches build their own tap lists from the kernel, so KernelMode, TableSize and
    // PixelAccessMode have no influence here.
    ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, FKernel, CombineOp, CombineCallBack);
}

// ---------------------------------------------------------------------------
// Class lists

namespace {
// Both lists are null until the first class is registered, which is why the lookups by name test
// them first.
std::unique_ptr<TClassList> GResamplerClassList;
std::unique_ptr<TClassList> GKernelClassList;
}  // namespace

TClassList* ResamplerClassList() { return GResamplerClassList.get(); }
TClassList* KernelClassList() { return GKernelClassList.get(); }

void RegisterResamplerClass(TPersistentClass ResamplerClass)
{
    // Made on first use. The pointer itself is initialised before any code runs, so a class may
    // also be registered from a static constructor elsewhere.
    if (!GResamplerClassList) GResamplerClassList = std::make_unique<TClassList>();
    GResamplerClassList->Add(ResamplerClass);
}

void RegisterKernelClass(TPersistentClass KernelClass)
{
    if (!GKernelClassList) GKernelClassList = std::make_unique<TClassList>();
    GKernelClassList->Add(KernelClass);
}

// ---------------------------------------------------------------------------
// Block and stretch transfers

namespace {

[[noreturn]] void RaiseInvalidSrcRect() { throw Exception(u"Invalid SrcRect"); }

void CheckTransferBitmaps(TCustomBitmap32* Dst, TCustomBitmap32* Src)
{
    // Missing bitmaps are a programming error and raise an exception, whereas empty ones make the
    // transfers return quietly.
    if (!Dst) throw EBitmapException(u"Destination bitmap is nil");
    if (!Src) throw EBitmapException(u"Source bitmap is nil");
}

// How a computed colour goes onto a destination pixel, by the source's draw
// mode: dmBlend through the master in-place routine of its combine mode.
struct TPixelStorer {
    // The mode actually used: a custom mode without a callback has become dmOpaque here, so this
    // field, not the constructor's argument, tells whether a callback will be run.
    TDrawMode Op;
    // Fetched once per stretch from the table of bindings, by the source's combine mode, so that
    // the row loop makes one indirect call per pixel.
    TBlendMemEx* BlendMemEx;
    Cardinal MasterAlpha;
    TColor32 OuterColor;
    // Held by reference, so a storer must not outlive the callback it was given. The stretches
    // keep theirs as a local variable.
    const TPixelCombineEvent& CallBack;

    TPixelStorer(TCustomBitmap32* Src, TDrawMode CombineOp, const TPixelCombineEvent& ACallBack)
        : Op(CombineOp == dmCustom && !ACallBack ? dmOpaque : CombineOp),
          BlendMemEx(*CombineMasterInPlaceOf[Src->CombineMode()]),
          MasterAlpha(Src->MasterAlpha()),
          OuterColor(Src->OuterColor()),
          CallBack(ACallBack)
    {
    }

    // Colors is a finished row in a buffer of its own; it must not overlap Dst, as the opaque case
    // copies with memcpy.
    void StoreRow(const TColor32* Colors, TColor32* Dst, Integer Count) const
    {
        switch (Op) {
        case dmOpaque:
            std::memcpy(Dst, Colors, static_cast<size_t>(Count) * sizeof(TColor32));
            break;
        case dmBlend:
            for (Integer i = 0; i < Count; ++i) BlendMemEx(Colors[i], Dst[i], MasterAlpha);
            break;
        case dmCustom:
            for (Integer i = 0; i < Count; ++i) CallBack(Colors[i], Dst[i], MasterAlpha);
            break;
        case dmTransparent:
            // The key is compared with the computed colour, all 32 bits of it. A pixel mixed from
            // the key colour and a neighbour no longer equals the key and is therefore written.
            for (Integer i = 0; i < Count; ++i)
                if (Colors[i] != OuterColor) Dst[i] = Colors[i];
            break;
        }
    }
};

// Combines a run of source pixels into a destination run as the one-to-one
// copies do: dmBlend through the row routines of the source's combine mode.
void CombineRun(const TColor32* S, TColor32* D, Integer Count, TCustomBitmap32* Src, TDrawMode CombineOp,
                const TPixelCombineEvent& CombineCallBack)
{
    switch (CombineOp) {
    case dmOpaque:
        // memmove, as source and destination runs may overlap when a caller passes runs of one
        // bitmap.
        std::memmove(D, S, static_cast<size_t>(Count) * sizeof(TColor32));
        break;
    case dmBlend:
        // A full master alpha changes nothing, so the row routine without that factor serves.
        if (Src->MasterAlpha() >= 255)
            (*CombineRowOf[Src->CombineMode()])(S, D, Count);
        else
            (*CombineRowMasterOf[Src->CombineMode()])(S, D, Count, Src->MasterAlpha());
        break;
    case dmTransparent: {
        TColor32 Key = Src->OuterColor();
        for (Integer i = 0; i < Count; ++i)
            if (S[i] != Key) D[i] = S[i];
        break;
    }
    case dmCustom:
        if (!CombineCallBack) {
            std::memmove(D, S, static_cast<size_t>(Count) * sizeof(TColor32));
            break;
        }
        for (Integer i = 0; i < Count; ++i) CombineCallBack(S[i], D[i], Src->MasterAlpha());
        break;
    }
}

struct TEndPixelOpsGuard {
    // As a destructor it runs on early returns and when a custom callback throws, so EndPixelOps
    // is not missed on those ways out.
    ~TEndPixelOpsGuard() { EndPixelOps(); }
};

}  // namespace

void KernelVerticalPass_Pas(const TCustomBitmap32* Src, const TCluster& Cluster, Integer XLo, Integer Count,
                            TBufferEntry* Buffer)
{
    // Buffer[x] stands for source column XLo + x. It starts at zero because each tap adds a whole
    // weighted source row to it, which keeps the reads running along the rows in memory.
    std::memset(Buffer, 0, static_cast<size_t>(Count) * sizeof(TBufferEntry));
    for (const TPointRec& Tap : Cluster) {
        const TColor32* S = Src->GetPixelPtr(XLo, Tap.Pos);
        Integer W = Tap.Weight;
        for (Integer x = 0; x < Count; ++x) {
            TColor32 C = S[x];
            // Entries are signed because weights can be negative. With weights summing to 256 a
            // white channel ends at 255 * 256 = 65280, and the remaining factor of 256 comes off
            // after the horizontal pass.
            Buffer[x].B += static_cast<Integer>(C & 0xFF) * W;
            Buffer[x].G += static_cast<Integer>((C >> 8) & 0xFF) * W;
            Buffer[x].R += static_cast<Integer>((C >> 16) & 0xFF) * W;
            Buffer[x].A += static_cast<Integer>(C >> 24) * W;
        }
    }
}

void KernelHorizontalPass_Pas(const TBufferEntry* Buffer, Integer XLo, const TMappingTable& Map, TColor32* Colors)
{
    // Both passes together multiply by 65536, so full white is 0xFF0000, the upper limit. Clamping
    // before the shift keeps overshoot and negative sums from spilling into the neighbouring
    // channel when the colour is put together.
    auto Channel = [](Integer V) { return static_cast<Cardinal>(std::clamp(V, 0, 0xFF0000)) >> 16; };
    for (size_t k = 0; k < Map.size(); ++k) {
        Integer B = 0, G = 0, R = 0, A = 0;
        for (const TPointRec& Tap : Map[k]) {
            // XLo must be the smallest position in the map and the buffer must reach to the
            // largest one, as ResampleWithKernel works them out.
            const TBufferEntry& E = Buffer[Tap.Pos - XLo];
            B += E.B * Tap.Weight;
            G += E.G * Tap.Weight;
            R += E.R * Tap.Weight;
            A += E.A * Tap.Weight;
        }
        // The four channels are weighed alike, alpha included; colours are not multiplied by alpha
        // as in TKernelResampler::GetSampleFloat.
        Colors[k] = Channel(A) << 24 | Channel(R) << 16 | Channel(G) << 8 | Channel(B);
    }
}

namespace {
#if defined(LM_RAS32_RESAMPLERS_SSE2)
inline void KernelVerticalPass(const TCustomBitmap32* Src, const TCluster& Cluster, Integer XLo, Integer Count,
                               TBufferEntry* Buffer)
{
    // The processor is asked once. Initialising a function's static variable is thread-safe, which
    // matters because rows are handled in bands on several threads.
    static const bool Avx2 = CpuSupports(ciAVX2);
    if (Avx2)
        KernelVerticalPass_AVX2(Src, Cluster, XLo, Count, Buffer);
    else
        KernelVerticalPass_SSE2(Src, Cluster, XLo, Count, Buffer);
}
inline void KernelHorizontalPass(const TBufferEntry* Buffer, Integer XLo, const TMappingTable& Map, TColor32* Colors)
{
    static const bool Avx2 = CpuSupports(ciAVX2);
    if (Avx2)
        KernelHorizontalPass_AVX2(Buffer, XLo, Map, Colors);
    else
        KernelHorizontalPass_SSE2(Buffer, XLo, Map, Colors);
}
#else
inline void KernelVerticalPass(const TCustomBitmap32* Src, const TCluster& Cluster, Integer XLo, Integer Count,
                               TBufferEntry* Buffer)
{
    KernelVerticalPass_Pas(Src, Cluster, XLo, Count, Buffer);
}
inline void KernelHorizontalPass(const TBufferEntry* Buffer, Integer XLo, const TMappingTable& Map, TColor32* Colors)
{
    KernelHorizontalPass_Pas(Buffer, XLo, Map, Colors);
}
#endif
}  // namespace

void CopyBlockRows(TCustomBitmap32* Dst, const TRect& DstRect, TCustomBitmap32* Src, Integer SrcX, Integer SrcY,
                   TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack)
{
    // Callers have already clipped: DstRect lies inside Dst, and the block of the same size at
    // SrcX, SrcY lies inside Src. Nothing is checked here beyond an empty size.
    Integer W = DstRect.Right - DstRect.Left, H = DstRect.Bottom - DstRect.Top;
    if (W <= 0 || H <= 0) return;
    // A bitmap drawn onto itself: each source row is taken before it can be
    // overwritten (rows from the bottom when moving down, through a copy).
    bool Self = Src == Dst;
    // Large blocks between two bitmaps: rows split among the processors (the
    // row routines keep no state; a custom callback may, so it stays here).
    if (!Self && CombineOp != dmCustom && Int64(W) * H >= WideDwords) {
        // The second argument asks for enough rows per part to make up about WideDwords pixels, so
        // that starting a thread pays.
        ParallelParts(static_cast<size_t>(H), static_cast<size_t>(WideDwords / W + 1), 1,
                      [&](size_t From, size_t To) {
                          // Each part ends its own pixel operations, since the guard of the
                          // calling function covers only its own thread.
                          TEndPixelOpsGuard Guard;
                          for (size_t i = From; i < To; ++i)
                              CombineRun(Src->GetPixelPtr(SrcX, SrcY + Integer(i)),
                                         Dst->GetPixelPtr(DstRect.Left, DstRect.Top + Integer(i)), W, Src, CombineOp,
                                         CombineCallBack);
                      });
        return;
    }
    // Moving a block from row 0 to row 1 from the top down would overwrite row 1 before it was
    // read; starting at the bottom avoids that. Within a row the copy in Row does the same job for
    // a sideways shift.
    bool BottomUp = Self && SrcY < DstRect.Top;
    std::vector<TColor32> Row(Self ? static_cast<size_t>(W) : 0);
    for (Integer r = 0; r < H; ++r) {
        Integer i = BottomUp ? H - 1 - r : r;
        const TColor32* S = Src->GetPixelPtr(SrcX, SrcY + i);
        if (Self) {
            std::memcpy(Row.data(), S, static_cast<size_t>(W) * sizeof(TColor32));
            S = Row.data();
        }
        CombineRun(S, Dst->GetPixelPtr(DstRect.Left, DstRect.Top + i), W, Src, CombineOp, CombineCallBack);
    }
}

void TransferBlock(TCustomBitmap32* Dst, Integer DstX, Integer DstY, const TRect& DstClip, TCustomBitmap32* Src,
                   const TRect& SrcRect, TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack)
{
    CheckTransferBitmaps(Dst, Src);
    // Blending at master alpha 0 cannot change a pixel, so nothing is drawn and no change is
    // reported either.
    if (Dst->Empty() || Src->Empty() || (CombineOp == dmBlend && Src->MasterAlpha() == 0)) return;
    TRect Clip, S;
    IntersectRects(Clip, DstClip, Dst->BoundsRect());
    IntersectRects(S, SrcRect, Src->BoundsRect());
    // The cut source rectangle is moved to where it lands. The shift uses the uncut SrcRect: with
    // Left = -5 and DstX = 10, source column 0 lands on 15 and columns 10 to 14 stay untouched.
    ShiftRect(S, DstX - SrcRect.Left, DstY - SrcRect.Top);
    IntersectRects(Clip, S, Clip);
    if (RectIsEmpty(Clip)) return;
    // Applies the same shift backwards to find the source pixel that belongs to the clip's upper
    // left corner.
    Integer SrcX = Clip.Left - (DstX - SrcRect.Left), SrcY = Clip.Top - (DstY - SrcRect.Top);
    // In measuring mode no pixel is touched; the call below merely reports the area that drawing
    // would have covered.
    if (!Dst->MeasuringMode()) {
        TEndPixelOpsGuard Guard;
        CopyBlockRows(Dst, Clip, Src, SrcX, SrcY, CombineOp == dmCustom && !CombineCallBack ? dmOpaque : CombineOp,
                      CombineCallBack);
    }
    Dst->Changed(Clip, AreaInfoRect);
}

void TransferStretched(TCustomBitmap32* Dst, TRect DstRect, const TRect& DstClip, TCustomBitmap32* Src,
                       TRect SrcRect, TCustomResampler* Resampler, TDrawMode CombineOp,
                       const TPixelCombineEvent& CombineCallBack)
{
    CheckTransferBitmaps(Dst, Src);
    Integer SrcW = SrcRect.Right - SrcRect.Left, SrcH = SrcRect.Bottom - SrcRect.Top;
    if (SrcW > 0 && SrcH > 0) {
        // A source rectangle reaching outside Src is cut, and the destination
        // rectangle with it in proportion.
        Single Sx = static_cast<Single>(DstRect.Right - DstRect.Left) / SrcW;
        Single Sy = static_cast<Single>(DstRect.Bottom - DstRect.Top) / SrcH;
        // Both factors were taken from the uncut rectangles, so later cuts do not disturb them.
        // Example: Left = -10 at a factor of 2 moves the destination's left edge 20 pixels to the
        // right.
        if (SrcRect.Left < 0) {
            DstRect.Left += CeilInt(-SrcRect.Left * Sx);
            SrcRect.Left = 0;
        }
        // At the left and top the share is rounded up, at the right and bottom down. A cut of 3
        // source pixels at factor 0.5 is 1.5, which moves the top edge by 2 and the bottom edge by
        // 1.
        if (SrcRect.Top < 0) {
            DstRect.Top += CeilInt(-SrcRect.Top * Sy);
            SrcRect.Top = 0;
        }
        if (SrcRect.Right > Src->Width()) {
            DstRect.Right -= FloorInt((SrcRect.Right - Src->Width()) * Sx);
            SrcRect.Right = Src->Width();
        }
        if (SrcRect.Bottom > Src->Height()) {
            DstRect.Bottom -= FloorInt((SrcRect.Bottom - Src->Height()) * Sy);
            SrcRect.Bottom = Src->Height();
        }
    }
    if (Src->Empty() || Dst->Empty() || (CombineOp == dmBlend && Src->MasterAlpha() == 0) || RectIsEmpty(SrcRect))
        return;
    // The area is reported after the cut to the source but before any clipping, the same rectangle
    // that is reported after a real stretch.
    if (Dst->MeasuringMode()) {
        Dst->Changed(DstRect, AreaInfoRect);
        return;
    }
    TRect Clip;
    IntersectRects(Clip, DstClip, Dst->BoundsRect());
    // The resamplers receive a clip that already lies inside both the bitmap and DstRect, together
    // with the full DstRect, from which they work out the scale and the phase.
    IntersectRects(Clip, Clip, DstRect);
    if (RectIsEmpty(Clip)) return;
    if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
    {
        TEndPixelOpsGuard Guard;
        // Stretching a bitmap onto itself reads from a copy of it.
        std::unique_ptr<TCustomBitmap32> Copy;
        if (Src == Dst) {
            Copy = std::make_unique<TCustomBitmap32>();
            Copy->Assign(Src);
            Src = Copy.get();
        }
        // Equal sizes need no filter, so the pixels are copied exactly whichever resampler is set.
        // The offsets find the source pixel under the clip's corner.
        if (DstRect.Right - DstRect.Left == SrcRect.Right - SrcRect.Left &&
            DstRect.Bottom - DstRect.Top == SrcRect.Bottom - SrcRect.Top)
            CopyBlockRows(Dst, Clip, Src, SrcRect.Left + Clip.Left - DstRect.Left,
                          SrcRect.Top + Clip.Top - DstRect.Top, CombineOp, CombineCallBack);
        else if (Resampler)
            Resampler->Resample(Dst, DstRect, Clip, Src, SrcRect, CombineOp, CombineCallBack);
        else
            StretchNearestNeighbour(Dst, DstRect, Clip, Src, SrcRect, CombineOp, CombineCallBack);
    }
    // Reported after the block above has closed, so that the guard has ended the pixel operations
    // before any handler of the change runs.
    Dst->Changed(DstRect, AreaInfoRect);
}

namespace {

// A pixel of the next source row to ask for before the copy of this row
// reaches destination pixel At.
struct TAskAhead {
    Integer At, Column;
};

// One destination row of the nearest map, D[k] = S[Map[k]], eight loads
// before their stores, asking for the pixels Ahead names in the next source
// row as the copy reaches them. Its own function with everything in
// arguments, so that the loop holds nothing but the loads, the stores and one
// comparison: the fewer instructions a pixel takes, the more of the row's
// loads are in flight at once while each waits on memory.
void GatherRow(const TColor32* S, TColor32* D, const Integer* Map, Integer Count, const TColor32* Next,
               const TAskAhead* Ahead, const TAskAhead* AheadEnd)
{
    Integer k = 0;
    // Only full groups of eight are handled here; the loop at the end takes the remaining 0 to 7
    // pixels.
    for (; k + 8 <= Count; k += 8) {
        const TColor32 P0 = S[Map[k]], P1 = S[Map[k + 1]], P2 = S[Map[k + 2]], P3 = S[Map[k + 3]];
        const TColor32 P4 = S[Map[k + 4]], P5 = S[Map[k + 5]], P6 = S[Map[k + 6]], P7 = S[Map[k + 7]];
        D[k] = P0;
        D[k + 1] = P1;
        D[k + 2] = P2;
        D[k + 3] = P3;
        D[k + 4] = P4;
        D[k + 5] = P5;
        D[k + 6] = P6;
        D[k + 7] = P7;
        // Ahead is sorted by At, so a single pointer moving forward is enough, and an empty range
        // switches the requests off. They are hints to the cache and do not affect the pixels;
        // those that fall to the leftover pixels are simply not made.
        for (; Ahead != AheadEnd && Ahead->At <= k + 7; ++Ahead) __builtin_prefetch(Next + Ahead->Column);
    }
    for (; k < Count; ++k) D[k] = S[Map[k]];
}

}  // namespace

void StretchNearestNeighbour(TCustomBitmap32* Dst, TRect DstRect, TRect DstClip, TCustomBitmap32* Src, TRect SrcRect,
                             TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack)
{
    IntersectRects(DstClip, DstClip, Dst->BoundsRect());
    IntersectRects(DstClip, DstClip, DstRect);
    if (RectIsEmpty(DstClip)) return;
    // Checked after the clip, so a stretch with nothing to draw returns without an exception even
    // when its source rectangle is invalid.
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height())
        RaiseInvalidSrcRect();
    Integer SrcW = SrcRect.Right - SrcRect.Left, SrcH = SrcRect.Bottom - SrcRect.Top;
    Integer DstW = DstRect.Right - DstRect.Left, DstH = DstRect.Bottom - DstRect.Top;
    if (SrcW <= 0 || SrcH <= 0) return;
    if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
    TEndPixelOpsGuard Guard;
    if (DstW == SrcW && DstH == SrcH) {
        CopyBlockRows(Dst, DstClip, Src, SrcRect.Left + DstClip.Left - DstRect.Left,
                      SrcRect.Top + DstClip.Top - DstRect.Top, CombineOp, CombineCallBack);
        return;
    }
    Integer ClipW = DstClip.Right - DstClip.Left;
    std::vector<Integer> Columns(static_cast<size_t>(ClipW));
    double ScaleX = static_cast<double>(SrcW) / DstW, ScaleY = static_cast<double>(SrcH) / DstH;
    // The column map is worked out once and used for all rows. From 100 to 25 pixels the step is
    // 4, giving columns 0, 4, 8 and so on; from 2 to 4 it gives 0, 0, 1, 1. A destination one
    // pixel wide takes the middle column, 49 of 100.
    for (Integer k = 0; k < ClipW; ++k) {
        Integer C = DstW < 2 ? (SrcRect.Left + SrcRect.Right - 1) / 2
                             : static_cast<Integer>((k + DstClip.Left - DstRect.Left) * ScaleX + SrcRect.Left);
        // The product is a rounded double, so the last column is held inside the source rectangle.
        Columns[static_cast<size_t>(k)] = std::clamp(C, SrcRect.Left, SrcRect.Right - 1);
    }
    // The same rule for rows. It depends on Y alone, so a band of rows can begin anywhere and
    // still pick the same source rows.
    auto SourceRow = [&](Integer Y) {
        Integer R = DstH < 2 ? (SrcRect.Top + SrcRect.Bottom - 1) / 2
                             : static_cast<Integer>((Y - DstRect.Top) * ScaleY + SrcRect.Top);
        return std::clamp(R, SrcRect.Top, SrcRect.Bottom - 1);
    };
    // Where the gather asks for the next source row while it copies one: the
    // rows lie far apart, and a gather waiting on each line in turn is what
    // made a large reduction slow. Where a cache line serves several pixels,
    // the first pixel of each line. Where every pixel has a line of its own
    // (a thumbnail) the gather's own loads overlap, and asking for every line
    // twice made it slower; there the first pixel of each 4 KB stretch of the
    // row, so that the next row's pages (a row of a large picture spans
    // several, each a miss of the address translation) are looked up before
    // its loads wait on them. Each is asked for as the copy of this row
    // reaches the same place, so that the requests spread over the row.
    auto Starts = [&](Integer k, Integer Words) {
        // Tells whether pixel k is the first to read from a new group of Words source pixels.
        // Groups are counted from the start of the row and not from a memory address, which is
        // near enough for a hint.
        return k == 0 || Columns[static_cast<size_t>(k)] / Words != Columns[static_cast<size_t>(k - 1)] / Words;
    };
    auto CountStarts = [&](Integer Words) {
        size_t Count = 0;
        for (Integer k = 0; k < ClipW; ++k) Count += Starts(k, Words);
        return Count;
    };
    constexpr Integer LineWords = 64 / static_cast<Integer>(sizeof(TColor32));
    constexpr Integer PageWords = 4096 / static_cast<Integer>(sizeof(TColor32));
    Integer Words = LineWords;
    size_t Count = CountStarts(Words);
    // For 200 pixels at a step of 4 a line of 16 serves four of them: 50 starts, few enough. At a
    // step of 16 there are 200 starts, so pages of 1024 are counted instead, giving 4. If more
    // than half the pixels would still need a request, none are made.
    if (Count * 2 > static_cast<size_t>(ClipW)) Count = CountStarts(Words = PageWords);
    const bool AskAhead = Count * 2 <= static_cast<size_t>(ClipW);
    std::vector<TAskAhead> Ahead;
    if (AskAhead) {
        Ahead.reserve(Count);
        for (Integer k = 0; k < ClipW; ++k)
            if (Starts(k, Words)) Ahead.push_back({k, Columns[static_cast<size_t>(k)]});
    }
    const Integer* Map = Columns.data();
    auto Gather = [&](const TColor32* S, TColor32* D, const TColor32* Next) {
        const TAskAhead* First = Ahead.data();
        // Without a next row the list is handed over as empty, so Next is not used.
        GatherRow(S, D, Map, ClipW, Next, First, Next ? First + Ahead.size() : First);
    };
    if (CombineOp == dmOpaque) {
        // Each row depends on the source alone (a row repeating the one above
        // is a copy of it within a band), so bands of rows may run on other
        // processors.
        auto Rows = [&](size_t From, size_t To) {
            // No source row has this number, so the first row of a band is gathered from the
            // source and never copied from the row above, which may belong to another band still
            // being written.
            Integer LastRow = -1;
            for (Integer Y = DstClip.Top + Integer(From); Y < DstClip.Top + Integer(To); ++Y) {
                const Integer R = SourceRow(Y);
                TColor32* D = Dst->GetPixelPtr(DstClip.Left, Y);
                if (R == LastRow) {
                    // The row above in the destination already holds the same source row. This
                    // works only in opaque mode, where the destination has exactly the gathered
                    // colours.
                    std::memcpy(D, D - Dst->Width(), static_cast<size_t>(ClipW) * sizeof(TColor32));
                } else {
                    // Looks ahead only within the band. On its last row N equals R, which switches
                    // the requests off.
                    const Integer N = Y + 1 < DstClip.Top + Integer(To) ? SourceRow(Y + 1) : R;
                    Gather(Src->GetRowPtr(R), D, N != R && AskAhead ? Src->GetRowPtr(N) : nullptr);
                }
                LastRow = R;
            }
        };
        const size_t RowCount = static_cast<size_t>(DstClip.Bottom - DstClip.Top);
        // A band gets at least 262144 pixels, for example 256 rows at a width of 1024. With one
        // bitmap as source and target the rows run in order on this thread, as a row written may
        // be read again later.
        if (Src != Dst)
            ParallelParts(RowCount, static_cast<size_t>(std::max<Integer>(1, (Integer(1) << 18) / ClipW)), 1, Rows);
        else
            Rows(0, RowCount);
        return;
    }
    Integer LastRow = -1;
    // In the combining modes the destination differs from the gathered colours, so these are kept
    // here, and a source row that repeats is gathered only once and combined again.
    std::vector<TColor32> Buffer(static_cast<size_t>(ClipW));
    for (Integer Y = DstClip.Top; Y < DstClip.Bottom; ++Y) {
        Integer R = SourceRow(Y);
        if (R != LastRow) Gather(Src->GetRowPtr(R), Buffer.data(), nullptr);
        LastRow = R;
        CombineRun(Buffer.data(), Dst->GetPixelPtr(DstClip.Left, Y), ClipW, Src, CombineOp, CombineCallBack);
    }
}

namespace {

// The bilinear map of one axis: for each clipped destination coordinate the
// first of the two source coordinates and its weight (the second one gets
// 256 - weight). The last entries never reach past the source rectangle.
std::vector<TPointRec> BuildBilinearMap(Integer DstLo, Integer DstHi, Integer ClipLo, Integer ClipHi, Integer SrcLo,
                                        Integer SrcHi, Integer SrcSize)
{
    std::vector<TPointRec> Map(static_cast<size_t>(ClipHi - ClipLo));
    Single Scale = static_cast<Single>(SrcHi - SrcLo) / static_cast<Single>(DstHi - DstLo);
    for (Integer k = 0; k < ClipHi - ClipLo; ++k) {
        // Pixel centres are mapped onto each other, hence the halves. From 2 to 4 pixels V is
        // -0.25, 0.25, 0.75 and 1.25, limited to 0, 0.25, 0.75 and 1; the weights of the first
        // neighbour become 256, 192, 64 and 256.
        Single V = Scale * (static_cast<Single>(k + ClipLo - DstLo) + 0.5f) + SrcLo - 0.5f;
        V = std::clamp(V, 0.0f, static_cast<Single>(SrcSize - 1));
        Integer Pos = FloorInt(V);
        Map[static_cast<size_t>(k)] = TPointRec{Pos, 256 - RoundInt((V - Pos) * 256)};
    }
    // The mix also reads the pixel at Pos + 1, so an entry on the last source pixel steps back by
    // one and gives all its weight to the second: in the example Pos 1 with weight 256 becomes Pos
    // 0 with weight 0, the same pixel. Positions ascend, so the loop can stop at the first other
    // entry.
    for (auto It = Map.rbegin(); It != Map.rend() && It->Pos + 1 == SrcHi; ++It) {
        --It->Pos;
        It->Weight = 0;
    }
    return Map;
}

}  // namespace

void StretchBilinear(TCustomBitmap32* Dst, TRect DstRect, TRect DstClip, TCustomBitmap32* Src, TRect SrcRect,
                     TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack)
{
    Integer SrcW = SrcRect.Right - SrcRect.Left, SrcH = SrcRect.Bottom - SrcRect.Top;
    if (SrcW < 2 || SrcH < 2) {
        // The pair of neighbours needs two pixels on each axis.
        TLinearKernel Kernel;
        ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, &Kernel, CombineOp, CombineCallBack);
        return;
    }
    IntersectRects(DstClip, DstClip, Dst->BoundsRect());
    IntersectRects(DstClip, DstClip, DstRect);
    if (RectIsEmpty(DstClip)) return;
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height())
        RaiseInvalidSrcRect();
    TEndPixelOpsGuard Guard;
    // The maps hold positions in the whole bitmap, not relative to SrcRect, so the row pointers
    // below need no further offset.
    std::vector<TPointRec> Columns = BuildBilinearMap(DstRect.Left, DstRect.Right, DstClip.Left, DstClip.Right,
                                                      SrcRect.Left, SrcRect.Right, Src->Width());
    std::vector<TPointRec> Rows = BuildBilinearMap(DstRect.Top, DstRect.Bottom, DstClip.Top, DstClip.Bottom,
                                                   SrcRect.Top, SrcRect.Bottom, Src->Height());
    TPixelStorer Storer(Src, CombineOp, CombineCallBack);
    Integer ClipW = DstClip.Right - DstClip.Left;
    std::vector<TColor32> Buffer(static_cast<size_t>(ClipW));
    // Counted in pixels. The row after Row.Pos exists for every entry, because BuildBilinearMap
    // moved those on the last row back by one.
    Integer Stride = Src->Width();
    for (Integer r = 0; r < DstClip.Bottom - DstClip.Top; ++r) {
        const TPointRec& Row = Rows[static_cast<size_t>(r)];
        const TColor32* S = Src->GetRowPtr(Row.Pos);
        for (Integer k = 0; k < ClipW; ++k) {
            const TPointRec& Column = Columns[static_cast<size_t>(k)];
            const TColor32* P = S + Column.Pos;
            // Mixes the four pixels P[0], P[1] and the two below them; both weights belong to the
            // first of each pair.
            Buffer[static_cast<size_t>(k)] = InterpolatePair(Column.Weight, Row.Weight, P, P + Stride);
        }
        Storer.StoreRow(Buffer.data(), Dst->GetPixelPtr(DstClip.Left, DstClip.Top + r), ClipW);
    }
}

TMappingTable BuildKernelMapping(Integer DstLo, Integer DstHi, Integer ClipLo, Integer ClipHi, Integer SrcLo,
                                 Integer SrcHi, TCustomKernel* Kernel)
{
    TMappingTable Result;
    Integer SrcW = SrcHi - SrcLo, DstW = DstHi - DstLo, ClipW = ClipHi - ClipLo;
    // An empty table tells ResampleWithKernel that there is nothing to draw.
    if (SrcW <= 0 || DstW < 0 || ClipW <= 0) return Result;
    Result.resize(static_cast<size_t>(ClipW));
    // With one source pixel there is nothing to filter, so it supplies the full weight everywhere.
    if (SrcW == 1) {
        for (TCluster& Cluster : Result) Cluster.assign(1, TPointRec{SrcLo, 256});
        return Result;
    }
    Single Scale = static_cast<Single>(DstW) / static_cast<Single>(SrcW);
    // A destination of no width would make the reciprocal below infinite; the middle source pixel
    // is taken instead.
    if (Scale == 0) {
        for (TCluster& Cluster : Result) Cluster.assign(1, TPointRec{(SrcLo + SrcHi) / 2, 256});
        return Result;
    }
    Single FilterWidth = Kernel->GetWidth();
    Single InvScale = 1 / Scale;
    // Reducing, the kernel is widened to the source's step and its weights lowered alike.
    bool Reducing = Scale < 1;
    // At a scale of 0.25 a linear kernel of width 1 reaches 4 source pixels to each side, so no
    // source pixel is passed over.
    if (Reducing) FilterWidth *= InvScale;
    for (Integer k = 0; k < ClipW; ++k) {
        TCluster& Cluster = Result[static_cast<size_t>(k)];
        Single Center = (static_cast<Single>(k + ClipLo - DstLo) + 0.5f) * InvScale + SrcLo - 0.5f;
        Integer Left = FloorInt(Center - FilterWidth), Right = CeilInt(Center + FilterWidth);
        Integer Sum = 0;
        for (Integer j = Left; j <= Right; ++j) {
            Single D = Center - static_cast<Single>(j);
            // Linear kernel at scale 0.5, first pixel: Center is 0.5, and source positions -1, 0,
            // 1 and 2 lie at scaled distances 0.75, 0.25, 0.25 and 0.75. Their weights are 32, 96,
            // 96 and 32, which is 256 in all.
            Integer W = Reducing ? RoundInt(Kernel->Filter(D * Scale) * Scale * 256) : RoundInt(Kernel->Filter(D) * 256);
            if (W == 0) continue;
            // Positions outside the source rectangle fall on its edge pixel, which is thereby
            // repeated. A cluster can hold the same position more than once; the passes just add
            // up the taps.
            Cluster.push_back(TPointRec{std::clamp(j, SrcLo, SrcHi - 1), W});
            Sum += W;
        }
        // In an extreme reduction, beyond about 512 to 1 for a kernel with peak 1, each weight
        // rounds to 0 and the nearest pixel is taken. Otherwise the middle tap absorbs the
        // rounding error, so that the sum is 256 and even areas keep their colour.
        if (Cluster.empty())
            Cluster.assign(1, TPointRec{std::clamp(FloorInt(Center), SrcLo, SrcHi - 1), 256});
        else
            Cluster[(Cluster.size() - 1) / 2].Weight -= Sum - 256;
    }
    return Result;
}

void ResampleWithKernel(TCustomBitmap32* Dst, const TRect& DstRect, TRect DstClip, TCustomBitmap32* Src,
                        const TRect& SrcRect, TCustomKernel* Kernel, TDrawMode CombineOp,
                        const TPixelCombineEvent& CombineCallBack)
{
    if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
    if (CombineOp == dmBlend && Src->MasterAlpha() == 0) return;
    // Only the bitmap's bounds are applied here; TransferStretched has already cut the clip to
    // DstRect.
    IntersectRects(DstClip, DstClip, Dst->BoundsRect());
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height())
        RaiseInvalidSrcRect();
    // The kernel is applied to each axis on its own, which takes the sum of the two tap counts per
    // pixel and not their product.
    TMappingTable HorzMap = BuildKernelMapping(DstRect.Left, DstRect.Right, DstClip.Left, DstClip.Right,
                                               SrcRect.Left, SrcRect.Right, Kernel);
    TMappingTable VertMap = BuildKernelMapping(DstRect.Top, DstRect.Bottom, DstClip.Top, DstClip.Bottom,
                                               SrcRect.Top, SrcRect.Bottom, Kernel);
    if (HorzMap.empty() || VertMap.empty()) return;
    TEndPixelOpsGuard Guard;
    // Finds the range of source columns that some tap uses. The vertical pass then covers just
    // that stretch and not the whole source row, which matters when a small clip of a large
    // stretch is redrawn.
    Integer XLo = std::numeric_limits<Integer>::max(), XHi = std::numeric_limits<Integer>::min();
    for (const TCluster& Cluster : HorzMap)
        for (const TPointRec& Tap : Cluster) {
            XLo = std::min(XLo, Tap.Pos);
            XHi = std::max(XHi, Tap.Pos);
        }
    Integer BufferW = XHi - XLo + 1, ClipW = DstClip.Right - DstClip.Left;
    bool Overshoot = Kernel->MayOvershoot();
    (void)Overshoot;  // the totals are limited to 0 .. 255 either way
    const TPixelStorer Storer(Src, CombineOp, CombineCallBack);
    // Destination rows From .. To - 1 (counted from the clip's top), each
    // from the source alone, with buffers of their own.
    auto Rows = [&](size_t From, size_t To) {
        // A band may run on another thread, which the guard above does not cover.
        TEndPixelOpsGuard PartGuard;
        std::vector<TBufferEntry> Buffer(static_cast<size_t>(BufferW));
        std::vector<TColor32> Colors(static_cast<size_t>(ClipW));
        for (size_t r = From; r < To; ++r) {
            // The vertical pass folds the source rows of this destination row into one row of
            // sums, and the horizontal pass turns those into finished colours. The sums cannot be
            // reused, as the next row has other weights.
            KernelVerticalPass(Src, VertMap[r], XLo, BufferW, Buffer.data());
            KernelHorizontalPass(Buffer.data(), XLo, HorzMap, Colors.data());
            Storer.StoreRow(Colors.data(), Dst->GetPixelPtr(DstClip.Left, DstClip.Top + Integer(r)), ClipW);
        }
    };
    // Bands of rows on every processor, unless the rows may depend on each
    // other: a bitmap stretched onto itself, or a custom callback (which may
    // keep state) stays on this thread. The work of a row grows with its taps.
    const size_t RowCount = VertMap.size();
    const bool Split = Src != Dst && Storer.Op != dmCustom;
    if (Split) {
        // Estimates the work of a row as columns times taps, with the middle entry as typical.
        // With 1000 source columns, 500 destination columns and 4 taps on each axis it is 6000, so
        // a band gets at least 524288 / 6000 = 87 rows.
        const Int64 RowWork = Int64(BufferW) * std::max<Int64>(Int64(VertMap[RowCount / 2].size()), 1) +
                              Int64(ClipW) * std::max<Int64>(Int64(HorzMap[HorzMap.size() / 2].size()), 1);
        const size_t MinRows = static_cast<size_t>(std::max<Int64>(1, (Int64(1) << 19) / std::max<Int64>(RowWork, 1)));
        ParallelParts(RowCount, MinRows, 1, Rows);
    } else {
        Rows(0, RowCount);
    }
}

void ResampleDraft(TCustomBitmap32* Dst, const TRect& DstRect, TRect DstClip, TCustomBitmap32* Src,
                   const TRect& SrcRect, TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack)
{
    Integer SrcW = SrcRect.Right - SrcRect.Left, SrcH = SrcRect.Bottom - SrcRect.Top;
    Integer DstW = DstRect.Right - DstRect.Left, DstH = DstRect.Bottom - DstRect.Top;
    // Averaging blocks needs at least one source pixel per destination pixel on both axes; if
    // either axis grows, the bilinear stretch takes over, or the linear kernel when there are
    // fewer than two pixels to pair.
    if (SrcW < DstW || SrcH < DstH) {
        if (SrcW < 2 || SrcH < 2) {
            TLinearKernel Kernel;
            ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, &Kernel, CombineOp, CombineCallBack);
        } else {
            StretchBilinear(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
        }
        return;
    }
    IntersectRects(DstClip, DstClip, Dst->BoundsRect());
    IntersectRects(DstClip, DstClip, DstRect);
    if (RectIsEmpty(DstClip) || DstW <= 0 || DstH <= 0) return;
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height())
        RaiseInvalidSrcRect();
    TEndPixelOpsGuard Guard;
    Single Dx = static_cast<Single>(SrcW) / DstW, Dy = static_cast<Single>(SrcH) / DstH;
    // The source pixel where the first visible block begins. Block boundaries are counted from
    // here, so the clip's left edge also sets their phase.
    Integer StartX = SrcRect.Left + static_cast<Integer>((DstClip.Left - DstRect.Left) * Dx);
    Integer StartY = SrcRect.Top + static_cast<Integer>((DstClip.Top - DstRect.Top) * Dy);
    TFixed Fx = static_cast<TFixed>(Dx * 65536), Fy = static_cast<TFixed>(Dy * 65536);
    Integer ClipW = DstClip.Right - DstClip.Left, ClipH = DstClip.Bottom - DstClip.Top;
    // Block boundaries relative to the start: b(0) = 0, b(k) = trunc(k d) in
    // 16.16. A Single step slightly above the true one never takes a block
    // past the source rectangle.
    auto Bounds = [](Integer Count, TFixed Step, Integer Start, Integer Limit) {
        // One more boundary than there are blocks, with B[0] = 0 from the initialisation. From 10
        // to 4 pixels the step is 2.5 and the boundaries are 0, 2, 5, 7 and 10: blocks of 2, 3, 2
        // and 3 pixels without gap or overlap.
        std::vector<Integer> B(static_cast<size_t>(Count) + 1);
        for (Integer k = 1; k <= Count; ++k)
            B[static_cast<size_t>(k)] = std::min(FixedMultiply(k, Step), Limit - Start);
        for (Integer k = 1; k <= Count; ++k)  // every block at least one pixel
            B[static_cast<size_t>(k)] = std::max(B[static_cast<size_t>(k)], B[static_cast<size_t>(k) - 1] + 1);
        return B;
    };
    std::vector<Integer> ColumnBounds = Bounds(ClipW, Fx, StartX, SrcRect.Right);
    std::vector<Integer> RowBounds = Bounds(ClipH, Fy, StartY, SrcRect.Bottom);
    if (StartX + ColumnBounds.back() > SrcRect.Right || StartY + RowBounds.back() > SrcRect.Bottom) {
        // Only a clip rectangle at the very edge of an extreme reduction can
        // get here; the last blocks are moved back inside.
        StartX = std::min(StartX, SrcRect.Right - ColumnBounds.back());
        StartY = std::min(StartY, SrcRect.Bottom - RowBounds.back());
    }
    TPixelStorer Storer(Src, CombineOp, CombineCallBack);
    std::vector<TColor32> Colors(static_cast<size_t>(ClipW));
    // Counted in bytes, as AverageBlock takes it, unlike the pixel stride in StretchBilinear.
    Integer Stride = Src->Width() * static_cast<Integer>(sizeof(TColor32));
    for (Integer r = 0; r < ClipH; ++r) {
        Integer Y0 = RowBounds[static_cast<size_t>(r)], Y1 = RowBounds[static_cast<size_t>(r) + 1];
        const TColor32* S = Src->GetPixelPtr(StartX, StartY + Y0);
        for (Integer k = 0; k < ClipW; ++k) {
            Integer X0 = ColumnBounds[static_cast<size_t>(k)], X1 = ColumnBounds[static_cast<size_t>(k) + 1];
            // Each block is read directly from the source with equal weight for its pixels, and
            // each source pixel belongs to at most one block, which makes this cheaper than the
            // kernel.
            Colors[static_cast<size_t>(k)] = AverageBlock(X1 - X0, Y1 - Y0, S + X0, Stride);
        }
        Storer.StoreRow(Colors.data(), Dst->GetPixelPtr(DstClip.Left, DstClip.Top + r), ClipW);
    }
}

// ---------------------------------------------------------------------------
// Nested samplers

void TNestedSampler::CheckSampler() const
{
    // The methods below that forward to the inner sampler call this first, so a missing one ends
    // in an exception and not in a null access.
    if (!FSampler) throw ENestedException(u"Nested sampler is nil");
}

void TNestedSampler::PrepareSampling()
{
    CheckSampler();
    // Passed on inwards, so preparing the outermost sampler prepares a whole chain of nested ones;
    // FinalizeSampling undoes it along the same way.
    FSampler->PrepareSampling();
}

void TNestedSampler::FinalizeSampling()
{
    CheckSampler();
    FSampler->FinalizeSampling();
}

bool TNestedSampler::HasBounds() const
{
    CheckSampler();
    return FSampler->HasBounds();
}

TFloatRect TNestedSampler::GetSampleBounds() const
{
    CheckSampler();
    return FSampler->GetSampleBounds();
}

void TNestedSampler::ListProperties(TPropList& List) const
{
    List.push_back(ObjectProperty(u"Sampler", &TNestedSampler::Sampler));
}

void TNestedSampler::AssignTo(TPersistent* Dest)
{
    if (dynamic_cast<TNestedSampler*>(Dest)) {
        AssignPublishedProperties(this, Dest, PropertyKindsToCopy());
        return;
    }
    TCustomSampler::AssignTo(Dest);
}

// False means that no row was produced and Buffer is untouched, so the caller has to take the
// pixels one by one. Subclasses that can do better override it.
bool TNestedSampler::GetSampleRow(Integer, Integer, Integer, TColor32*) { return false; }

TTransformer::TTransformer(TCustomSampler* ASampler, TTransformation* ATransformation)
    : TNestedSampler(ASampler), FTransformation(ATransformation)
{
}

namespace {
// Half a pixel less one 16.16 step: the offset between a pixel's corner and its centre.
constexpr TFixed HalfPixel = 0x7FFF;
// Adds as unsigned numbers, because an overflow of signed ones is undefined; far-off coordinates
// wrap around instead.
inline TFixed Shifted(TFixed V, TFixed By) { return static_cast<TFixed>(static_cast<Cardinal>(V) + static_cast<Cardinal>(By)); }
}  // namespace

TColor32 TTransformer::GetSampleInt(Integer X, Integer Y)
{
    TFixed U, V;
    // The transformation works on pixel centres, the sampler on pixel numbers, so the offset goes
    // on before and comes off after. With the identity, pixel 10 becomes 10.0 + 0x7FFF / 65536 and
    // returns as exactly 10.0.
    FTransformation->ReverseTransformFixed(Shifted(IntToFixed(X), HalfPixel), Shifted(IntToFixed(Y), HalfPixel), U, V);
    return FSampler->GetSampleFixed(Shifted(U, -HalfPixel), Shifted(V, -HalfPixel));
}

TColor32 TTransformer::GetSampleFixed(TFixed X, TFixed Y)
{
    TFixed U, V;
    FTransformation->ReverseTransformFixed(Shifted(X, HalfPixel), Shifted(Y, HalfPixel), U, V);
    return FSampler->GetSampleFixed(Shifted(U, -HalfPixel), Shifted(V, -HalfPixel));
}

TColor32 TTransformer::GetSampleFloat(Single X, Single Y)
{
    Single U, V;
    // The same move to the centre and back, here with a true half, as floating point has no need
    // for the value one step smaller.
    FTransformation->ReverseTransformFloat(X + 0.5f, Y + 0.5f, U, V);
    return FSampler->GetSampleFloat(U - 0.5f, V - 0.5f);
}

void TTransformer::PrepareSampling()
{
    TNestedSampler::PrepareSampling();
    // The inverse matrix has to be up to date before the first sample, since GetSampleRow reads it
    // directly and the sampling calls do not check it. The base class comes first and throws if
    // there is no sampler.
    if (FTransformation && !FTransformation->TransformValid()) FTransformation->ValidateTransform();
}

bool TTransformer::HasBounds() const
{
    // Both the transformation and the inner sampler must know their limits. GetSampleBounds uses
    // FTransformation without a test, so it should be called only when this returns true.
    return FTransformation && FTransformation->HasTransformedBounds() && TNestedSampler::HasBounds();
}

TFloatRect TTransformer::GetSampleBounds() const
{
    TFloatRect Bounds;
    // The inner sampler may reach farther than the rectangle being transformed, so the smaller of
    // the two areas is what gets mapped to the outside.
    IntersectFloatRects(Bounds, TNestedSampler::GetSampleBounds(), FTransformation->SrcRect());
    return FTransformation->GetTransformedBounds(Bounds);
}

bool TTransformer::GetSampleRow(Integer X, Integer Y, Integer Count, TColor32* Buffer)
{
    // Only the exact classes whose per-pixel arithmetic is repeated here; and
    // only where the 16.16 coordinates of the row do not wrap, so that
    // stepping by the matrix column gives exactly the products of each pixel.
    if (!FTransformation || !FSampler || typeid(*FTransformation) != typeid(TAffineTransformation)) return false;
    // A 16.16 number holds whole parts up to 32767. The limit of 32000 covers the row's last pixel
    // too, as X + Count may not exceed it, and leaves room for the half-pixel offset.
    if (X < -32000 || X > 32000 - Count || Y < -32000 || Y > 32000) return false;
    const TFixedMatrix& M = static_cast<TAffineTransformation*>(FTransformation)->InverseFixedMatrix();
    TFixed Xf = Shifted(IntToFixed(X), HalfPixel), Yf = Shifted(IntToFixed(Y), HalfPixel);
    // The first index of the matrix is the column, so M[2] holds the translation. This is the
    // position of the row's first pixel.
    TFixed U = Shifted(Shifted(FixedMultiply(M[0][0], Xf), FixedMultiply(M[1][0], Yf)), M[2][0]);
    TFixed V = Shifted(Shifted(FixedMultiply(M[0][1], Xf), FixedMultiply(M[1][1], Yf)), M[2][1]);
    // One pixel to the right adds exactly 1.0 to Xf, and that adds exactly M[0][0] to the rounded
    // product. Repeated adding therefore builds up no error against the call per pixel.
    const TFixed StepU = M[0][0], StepV = M[0][1];
    // The exact type is compared, because a subclass might override the sampling method that is
    // bypassed here; it gets false and is asked for each pixel.
    const std::type_info& SamplerType = typeid(*FSampler);
    if (SamplerType == typeid(TNearestResampler)) {
        auto* R = static_cast<TNearestResampler*>(FSampler);
        // Calls the function bound by PrepareSampling directly, with the same shift back as in
        // GetSampleInt, so row and single samples agree in every access mode.
        for (Integer i = 0; i < Count; ++i, U = Shifted(U, StepU), V = Shifted(V, StepV))
            Buffer[i] = R->FGetSampleInt(R, FixedRoundInt(Shifted(U, -HalfPixel)), FixedRoundInt(Shifted(V, -HalfPixel)));
        return true;
    }
    if (SamplerType == typeid(TLinearResampler) || SamplerType == typeid(TDraftResampler)) {
        auto* R = static_cast<TLinearResampler*>(FSampler);
#if defined(LM_RAS32_RESAMPLERS_SSE2)
        // The usual modes with the SSE2 mix bound: the row in one loop, no call per pixel.
        const TPixelAccessMode Mode = R->PixelAccessMode();
        // The test of InterpolatePair makes sure that the row loop mixes just like the single
        // samples would. Other access modes, and a missing or empty bitmap, go through the general
        // loop below.
        if (R->Bitmap() && !R->Bitmap()->Empty() && InterpolatePair == InterpolatePair_SSE2 &&
            (Mode == pamSafe || Mode == pamUnsafe)) {
            SampleLinearRow_SSE2(R->Bitmap(), Mode == pamSafe, Shifted(U, -HalfPixel), Shifted(V, -HalfPixel), StepU,
                                 StepV, Count, Buffer);
            return true;
        }
#endif
        for (Integer i = 0; i < Count; ++i, U = Shifted(U, StepU), V = Shifted(V, StepV))
            Buffer[i] = R->FGetSampleFixed(R, Shifted(U, -HalfPixel), Shifted(V, -HalfPixel));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Start-up: bindings, class lists, and the bitmap's resampler factories

namespace {

void RegisterResamplersBindings()
{
    TFunctionRegistry* Registry = NewFunctionRegistry(u"Ras32_Resamplers bindings");
    // Ties the identifier to the function pointer that the stretches call. The lines that follow
    // list the candidates for it, each with the processor features it needs.
    Registry->RegisterBinding(FID_AverageBlock, &AverageBlock);
    Registry->Add(FID_AverageBlock, AverageBlock_Pas);
    // The block average has no separate MMX arithmetic: the portable form serves there.
    Registry->Add(FID_AverageBlock, AverageBlock_Pas, CpuFeature(ciMMX));
#if defined(LM_RAS32_RESAMPLERS_SSE2)
    Registry->Add(FID_AverageBlock, AverageBlock_SSE2, CpuFeature(ciSSE2));
#endif
    Registry->RegisterBinding(FID_InterpolatePair, &InterpolatePair);
    Registry->Add(FID_InterpolatePair, InterpolatePair_Pas);
    // This form is registered as needing both MMX and SSE, so a processor with MMX alone stays
    // with the portable one.
    Registry->Add(FID_InterpolatePair, InterpolatePair_MMX, static_cast<TCPUFeatures>(CpuFeature(ciMMX) | CpuFeature(ciSSE)));
#if defined(LM_RAS32_RESAMPLERS_SSE2)
    Registry->Add(FID_InterpolatePair, InterpolatePair_SSE2, CpuFeature(ciSSE2));
#endif
    // Comes last because it chooses among the candidates registered up to this point and sets the
    // pointers.
    Registry->RebindAll();
}

void RegisterClasses()
{
    // Classes are found by name through these lists, so a resampler or kernel that is not
    // registered can be used in code but not chosen by its class name.
    RegisterResamplerClass(PersistentClassOf<TNearestResampler>());
    RegisterResamplerClass(PersistentClassOf<TLinearResampler>());
    RegisterResamplerClass(PersistentClassOf<TDraftResampler>());
    RegisterResamplerClass(PersistentClassOf<TKernelResampler>());

    RegisterKernelClass(PersistentClassOf<TBoxKernel>());
    RegisterKernelClass(PersistentClassOf<TLinearKernel>());
    RegisterKernelClass(PersistentClassOf<TCosineKernel>());
    RegisterKernelClass(PersistentClassOf<TSplineKernel>());
    RegisterKernelClass(PersistentClassOf<TCubicKernel>());
    RegisterKernelClass(PersistentClassOf<TMitchellKernel>());
    RegisterKernelClass(PersistentClassOf<TAlbrechtKernel>());
    RegisterKernelClass(PersistentClassOf<TLanczosKernel>());
    RegisterKernelClass(PersistentClassOf<TGaussianKernel>());
    RegisterKernelClass(PersistentClassOf<TBlackmanKernel>());
    RegisterKernelClass(PersistentClassOf<THannKernel>());
    RegisterKernelClass(PersistentClassOf<THammingKernel>());
    RegisterKernelClass(PersistentClassOf<TSinshKernel>());
    RegisterKernelClass(PersistentClassOf<THermiteKernel>());
}

TCustomResampler* MakeDefaultResampler(TCustomBitmap32*) { return new TNearestResampler; }

TCustomResampler* MakeResamplerByName(const String& ClassName, TCustomBitmap32*)
{
    // A null result covers each failure: no list yet, an unknown name, or a registered class that
    // is not a resampler, whose object is released again before returning.
    if (!ResamplerClassList()) return nullptr;
    TPersistentClass ResamplerClass = ResamplerClassList()->Find(ClassName);
    if (!ResamplerClass) return nullptr;
    TPersistent* Made = ResamplerClass->Create();
    auto* Resampler = dynamic_cast<TCustomResampler*>(Made);
    if (!Resampler) delete Made;
    return Resampler;
}

}  // namespace

void StartResamplers()
{
    // Has to run before bitmaps are drawn or ask for a resampler: the pointers set here are how
    // code elsewhere reaches the stretches, and the stretches in turn call the routines bound in
    // this first step.
    RegisterResamplersBindings();
    RegisterClasses();
    DefaultResamplerFactory = MakeDefaultResampler;
    ResamplerByNameFactory = MakeResamplerByName;
    BlockTransfer = TransferBlock;
    StretchTransfer = TransferStretched;
}
