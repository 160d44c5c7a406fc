// Part of the GDI+ object layer (gdiplus/win/GdiPlus.h).
#include "gdiplus/win/GdiPlus_Private.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/runtime/SysUtils.h"

// ---------------------------------------------------------------------------
// Blends

TGPBlend::TGPBlend(std::span<const Single> Factors, std::span<const Single> Positions)
{
    // Both arrays must be non-empty and of one length, because SetLineBlend and
    // SetPathGradientBlend hand GDI+ two pointers and a single count. Three factors with two
    // positions would let GDI+ read past the second array, so that pair raises the assertion here.
    NotEmpty(Factors);
    GPAssert(Factors.size() == Positions.size());
    // The values are copied, so the caller's spans need to live just for the length of this call.
    FFactors.assign(Factors.begin(), Factors.end());
    FPositions.assign(Positions.begin(), Positions.end());
}

// Makes a blend of zeros for ReadBlend to have filled. A negative count is clamped before the
// cast: -1 turned straight into size_t would be a huge length and the vector would throw, while
// here it gives an empty blend.
TGPBlend::TGPBlend(Integer Count)
    : FFactors(static_cast<size_t>(std::max(Count, 0))), FPositions(static_cast<size_t>(std::max(Count, 0)))
{
}

// Tries the blend's own interface first and goes to the base class when that does not match. The
// other GetInterface methods here follow the same order, each passing on what it does not know to
// its direct base.
bool TGPBlend::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPBlend>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}

// The colour counterpart of TGPBlend: colour i belongs to position i, so unequal lengths are
// refused before anything is copied.
TGPColorBlend::TGPColorBlend(std::span<const TGPColor> Colors, std::span<const Single> Positions)
{
    NotEmpty(Colors);
    GPAssert(Colors.size() == Positions.size());
    FColors.assign(Colors.begin(), Colors.end());
    FPositions.assign(Positions.begin(), Positions.end());
}

// Each colour starts as 0, fully transparent black, and each position as 0, until GDI+ writes over
// them. A negative count gives an empty blend.
TGPColorBlend::TGPColorBlend(Integer Count)
    : FColors(static_cast<size_t>(std::max(Count, 0))), FPositions(static_cast<size_t>(std::max(Count, 0)))
{
}

bool TGPColorBlend::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPColorBlend>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}

namespace {

// The blend a brush reports: GDI+ gives the count, then fills both arrays.
template <class TGetCount, class TGet>
TGPPtr<IGPBlend> ReadBlend(TGetCount GetCount, TGet Get)
{
    // Count starts at 0 and the status of GetCount is not looked at, so a count call that fails
    // without writing yields an empty blend rather than an error.
    INT Count = 0;
    GetCount(&Count);
    auto* Blend = new TGPBlend(Count);
    // The counted pointer takes the object before GDI+ is called again, so the blend has an owner
    // from here on. Blend stays usable as a plain pointer as long as Result lives.
    TGPPtr<IGPBlend> Result(Blend);
    // Both arrays were sized by the same Count, so with a count of 3 GDI+ writes three factors and
    // three positions. At 0 the call is skipped, as there is no element to point at.
    if (Count >= 1) Get(Blend->GetFactors(), Blend->GetPositions(), Count);
    return Result;
}

// Works as ReadBlend does, with colours in place of factors. TGPColor has the size of GDI+'s ARGB,
// so GDI+ writes straight into the colour array without a copy in between.
template <class TGetCount, class TGet>
TGPPtr<IGPColorBlend> ReadColorBlend(TGetCount GetCount, TGet Get)
{
    INT Count = 0;
    GetCount(&Count);
    auto* Blend = new TGPColorBlend(Count);
    TGPPtr<IGPColorBlend> Result(Blend);
    if (Count >= 1) Get(AC(Blend->GetColors()), Blend->GetPositions(), Count);
    return Result;
}


}  // namespace

// ---------------------------------------------------------------------------
// Brushes

TGPBrush::~TGPBrush() { GdipDeleteBrush(Nat<gp::GpBrush>(this)); }

// A derived brush reaches this method after its own interface failed to match, which is how a
// solid brush also answers for IGPBrush.
bool TGPBrush::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPBrush>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

Integer IGPBrush::GetBrushType()
{
    // The start value is -1 because 0 is a real brush type, the solid one. A caller can therefore
    // tell a failed call from a solid brush.
    gp::BrushType R = static_cast<gp::BrushType>(-1);
    GdipGetBrushType(Nat<gp::GpBrush>(this), &R);
    return R;
}

// The copy is wrapped in a plain TGPBrush whatever the kind of the source. GetBrushType still
// tells the native kind, but the wrapper's own class adds no interface of a particular kind, such
// as IGPSolidBrush.
TGPPtr<IGPBrush> IGPBrush::Clone()
{
    gp::GpBrush* B = nullptr;
    GdipCloneBrush(Nat<gp::GpBrush>(this), &B);
    // The new wrapper owns the cloned native brush and deletes it in its destructor, apart from
    // the source brush.
    return TGPPtr<IGPBrush>(new TGPBrush(B));
}

TGPSolidBrush::TGPSolidBrush(TGPColor Color)
{
    // GDI+ returns the new brush through a pointer to its own class. The status is not kept: a
    // creation that fails leaves B null, and the object then carries a null handle. The other
    // constructors here work the same way.
    gp::GpSolidFill* B = nullptr;
    GdipCreateSolidFill(Color.FArgb, &B);
    // The pointer is turned into a GpBrush pointer before it is stored, because the destructor and
    // BrushOf read the handle back as that base type.
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

bool TGPSolidBrush::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPSolidBrush>(this, IID, Obj) || TGPBrush::GetInterface(IID, Obj);
}

namespace {
// The native brush of a kind (GDI+'s brush classes all derive from GpBrush).
template <class T>
T* BrushOf(IGPBrush* Brush)
{
    // The downcast is not checked at run time. It relies on the wrapper holding the native kind
    // its interface stands for, which the constructors keep by creating the matching brush, and
    // GetPenBrushFill by choosing the wrapper from the pen's fill type.
    return static_cast<T*>(Nat<gp::GpBrush>(Brush));
}
}  // namespace

TGPColor IGPSolidBrush::GetSolidFillColor()
{
    // TGPColor starts at 0, so a call that fails without writing reports transparent black. That
    // value is also a legal fill colour and does not prove an error.
    TGPColor R;
    GdipGetSolidFillColor(BrushOf<gp::GpSolidFill>(this), AC(&R));
    return R;
}

TGPStatus IGPSolidBrush::SetSolidFillColor(TGPColor Color)
{
    return GdipSetSolidFillColor(BrushOf<gp::GpSolidFill>(this), Color.FArgb);
}

// Tiles the whole image. The forms below that take a rectangle use just that part of the image as
// the tile.
TGPTextureBrush::TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode)
{
    gp::GpTexture* B = nullptr;
    GdipCreateTexture(Nat<gp::GpImage>(Image), WrapMode, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

// The four members are Single, so overload resolution picks the floating-point constructor, which
// does the work.
TGPTextureBrush::TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, const TGPRectF& DstRect)
    : TGPTextureBrush(Image, WrapMode, DstRect.X, DstRect.Y, DstRect.Width, DstRect.Height)
{
}

// The same delegation with Integer members, which selects the integer constructor and so GDI+'s
// integer entry point.
TGPTextureBrush::TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, const TGPRect& DstRect)
    : TGPTextureBrush(Image, WrapMode, DstRect.X, DstRect.Y, DstRect.Width, DstRect.Height)
{
}

TGPTextureBrush::TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, Single DstX, Single DstY,
                                 Single DstWidth, Single DstHeight)
{
    gp::GpTexture* B = nullptr;
    GdipCreateTexture2(Nat<gp::GpImage>(Image), WrapMode, DstX, DstY, DstWidth, DstHeight, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

TGPTextureBrush::TGPTextureBrush(const TGPPtr<IGPImage>& Image, TGPWrapMode WrapMode, Integer DstX, Integer DstY,
                                 Integer DstWidth, Integer DstHeight)
{
    gp::GpTexture* B = nullptr;
    GdipCreateTexture2I(Nat<gp::GpImage>(Image), WrapMode, DstX, DstY, DstWidth, DstHeight, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

// The wrap mode is not a parameter of this form, as the native call takes it from the image
// attributes. SetTextureWrapMode can change it afterwards.
TGPTextureBrush::TGPTextureBrush(const TGPPtr<IGPImage>& Image, const TGPRectF& DstRect,
                                 const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    gp::GpTexture* B = nullptr;
    GdipCreateTextureIA(Nat<gp::GpImage>(Image), Nat<gp::GpImageAttributes>(ImageAttributes), DstRect.X, DstRect.Y,
                        DstRect.Width, DstRect.Height, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

TGPTextureBrush::TGPTextureBrush(const TGPPtr<IGPImage>& Image, const TGPRect& DstRect,
                                 const TGPPtr<IGPImageAttributes>& ImageAttributes)
{
    gp::GpTexture* B = nullptr;
    GdipCreateTextureIAI(Nat<gp::GpImage>(Image), Nat<gp::GpImageAttributes>(ImageAttributes), DstRect.X, DstRect.Y,
                         DstRect.Width, DstRect.Height, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

bool TGPTextureBrush::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPTextureBrush>(this, IID, Obj) || TGPBrush::GetInterface(IID, Obj);
}

// GDI+ writes the transform into a matrix that already exists instead of creating one, so the call
// is passed as a lambda that receives the native matrix to fill. The line gradient, path gradient
// and pen forms do the same.
TGPStatus IGPTextureBrush::GetTextureTransform(TGPPtr<IGPMatrix>& Matrix)
{
    return ReadTransform(Matrix, [this](gp::GpMatrix* M) { return GdipGetTextureTransform(BrushOf<gp::GpTexture>(this), M); });
}

TGPStatus IGPTextureBrush::SetTextureTransform(const TGPPtr<IGPMatrix>& Matrix)
{
    return GdipSetTextureTransform(BrushOf<gp::GpTexture>(this), Nat<gp::GpMatrix>(Matrix));
}

// Tile is the value returned when the call fails, so a caller cannot tell that case from a brush
// that really tiles.
TGPWrapMode IGPTextureBrush::GetTextureWrapMode()
{
    gp::WrapMode R = WrapModeTile;
    GdipGetTextureWrapMode(BrushOf<gp::GpTexture>(this), &R);
    return R;
}

TGPStatus IGPTextureBrush::SetTextureWrapMode(TGPWrapMode WrapMode)
{
    return GdipSetTextureWrapMode(BrushOf<gp::GpTexture>(this), WrapMode);
}

// The wrapper is created even when GDI+ supplies no image. The result itself is then not null, but
// it is built around a null native image.
TGPPtr<IGPImage> IGPTextureBrush::GetTextureImage()
{
    gp::GpImage* I = nullptr;
    GdipGetTextureImage(BrushOf<gp::GpTexture>(this), &I);
    return TGPPtr<IGPImage>(new TGPImage(I));
}

// Puts the identity matrix back, dropping what the multiply, translate, scale and rotate calls had
// built up.
TGPStatus IGPTextureBrush::ResetTextureTransform() { return GdipResetTextureTransform(BrushOf<gp::GpTexture>(this)); }

// Order decides on which side the new matrix is joined, and the results differ. Take a brush
// already moved by 10 and a scale of 2: prepended, the scale acts first and x = 1 goes to 1 * 2 +
// 10 = 12; appended, it acts last and gives (1 + 10) * 2 = 22. The other transform methods with an
// Order follow the same rule.
TGPStatus IGPTextureBrush::MultiplyTextureTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order)
{
    return GdipMultiplyTextureTransform(BrushOf<gp::GpTexture>(this), Nat<gp::GpMatrix>(Matrix), MO(Order));
}

TGPStatus IGPTextureBrush::TranslateTextureTransform(Single DX, Single DY, Integer Order)
{
    return GdipTranslateTextureTransform(BrushOf<gp::GpTexture>(this), DX, DY, MO(Order));
}

TGPStatus IGPTextureBrush::ScaleTextureTransform(Single SX, Single SY, Integer Order)
{
    return GdipScaleTextureTransform(BrushOf<gp::GpTexture>(this), SX, SY, MO(Order));
}

// The angle is in degrees, not radians, and turns clockwise in GDI+'s default coordinates, where y
// grows downwards.
TGPStatus IGPTextureBrush::RotateTextureTransform(Single Angle, Integer Order)
{
    return GdipRotateTextureTransform(BrushOf<gp::GpTexture>(this), Angle, MO(Order));
}

// The gradient runs along the line from Point1, which has Color1, to Point2, which has Color2. The
// wrap mode is fixed to tiling at creation, so beyond the two points the pattern repeats until
// SetLineWrapMode chooses another mode.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& Point1, const TGPPointF& Point2, TGPColor Color1,
                                               TGPColor Color2)
{
    gp::GpLineGradient* B = nullptr;
    GdipCreateLineBrush(PF(&Point1), PF(&Point2), Color1.FArgb, Color2.FArgb, WrapModeTile, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& Point1, const TGPPoint& Point2, TGPColor Color1,
                                               TGPColor Color2)
{
    gp::GpLineGradient* B = nullptr;
    GdipCreateLineBrushI(PI(&Point1), PI(&Point2), Color1.FArgb, Color2.FArgb, WrapModeTile, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

// The direction comes from Mode, horizontal, vertical or one of the diagonals, and the rectangle
// sets where the two colours begin and end.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& Rect, TGPColor Color1, TGPColor Color2,
                                               TGPLinearGradientMode Mode)
{
    gp::GpLineGradient* B = nullptr;
    GdipCreateLineBrushFromRect(RF(&Rect), Color1.FArgb, Color2.FArgb, Mode, WrapModeTile, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& Rect, TGPColor Color1, TGPColor Color2,
                                               TGPLinearGradientMode Mode)
{
    gp::GpLineGradient* B = nullptr;
    GdipCreateLineBrushFromRectI(RI(&Rect), Color1.FArgb, Color2.FArgb, Mode, WrapModeTile, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

// The direction is an angle in degrees, clockwise from the x axis. With IsAngleScalable set, GDI+
// adapts the angle to the proportions of the rectangle instead of using it as given.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& Rect, TGPColor Color1, TGPColor Color2, Single Angle,
                                               bool IsAngleScalable)
{
    // The out pointer is named L here, unlike in the constructors above, because the name B is
    // called in the argument list below.
    gp::GpLineGradient* L = nullptr;
    GdipCreateLineBrushFromRectWithAngle(RF(&Rect), Color1.FArgb, Color2.FArgb, Angle, B(IsAngleScalable),
                                         WrapModeTile, &L);
    FNativeHandle = static_cast<gp::GpBrush*>(L);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& Rect, TGPColor Color1, TGPColor Color2, Single Angle,
                                               bool IsAngleScalable)
{
    gp::GpLineGradient* L = nullptr;
    GdipCreateLineBrushFromRectWithAngleI(RI(&Rect), Color1.FArgb, Color2.FArgb, Angle, B(IsAngleScalable),
                                          WrapModeTile, &L);
    FNativeHandle = static_cast<gp::GpBrush*>(L);
}

bool TGPLinearGradientBrush::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPLinearGradientBrush>(this, IID, Obj) || TGPBrush::GetInterface(IID, Obj);
}

namespace {
// Shortens the downcast for the methods below. It is as unchecked as BrushOf, and the pointer it
// returns is borrowed from the wrapper, so it must not be deleted or kept beyond the brush.
gp::GpLineGradient* LineOf(IGPLinearGradientBrush* Brush) { return BrushOf<gp::GpLineGradient>(Brush); }
}  // namespace

// GDI+ writes exactly two colours, start then end. The fixed array of two makes the room certain
// at compile time.
TGPStatus IGPLinearGradientBrush::GetLineColors(std::array<TGPColor, 2>& Colors)
{
    return GdipGetLineColors(LineOf(this), AC(Colors.data()));
}

TGPStatus IGPLinearGradientBrush::SetLineColors(const std::array<TGPColor, 2>& Colors)
{
    return GdipSetLineColors(LineOf(this), Colors[0].FArgb, Colors[1].FArgb);
}

TGPStatus IGPLinearGradientBrush::GetLineRect(TGPRectF& Rect) { return GdipGetLineRect(LineOf(this), RF(&Rect)); }
// The overload for an integer rectangle makes the same native call as GetLineRectI below, so the
// two give the same result.
TGPStatus IGPLinearGradientBrush::GetLineRect(TGPRect& Rect) { return GdipGetLineRectI(LineOf(this), RI(&Rect)); }
TGPStatus IGPLinearGradientBrush::GetLineRectI(TGPRect& Rect) { return GdipGetLineRectI(LineOf(this), RI(&Rect)); }

bool IGPLinearGradientBrush::GetLineGammaCorrection()
{
    BOOL R = FALSE;
    GdipGetLineGammaCorrection(LineOf(this), &R);
    // BOOL is an integer, and any nonzero value counts as true. Comparing with FALSE rather than
    // TRUE also accepts the -1 that the setter passes.
    return R != FALSE;
}

TGPStatus IGPLinearGradientBrush::SetLineGammaCorrection(bool UseGammaCorrection)
{
    return GdipSetLineGammaCorrection(LineOf(this), UseGammaCorrection ? -1 : 0);
}

TGPPtr<IGPBlend> IGPLinearGradientBrush::GetLineBlend()
{
    // The lambdas capture the native pointer, not the wrapper. That holds because ReadBlend runs
    // both before it returns and keeps neither.
    gp::GpLineGradient* L = LineOf(this);
    return ReadBlend([L](INT* N) { return GdipGetLineBlendCount(L, N); },
                     [L](Single* F, Single* P, INT N) { return GdipGetLineBlend(L, F, P, N); });
}

TGPStatus IGPLinearGradientBrush::SetLineBlend(const TGPPtr<IGPBlend>& Blend)
{
    // The check has to come first, since the next statement calls through the pointer. Factors and
    // positions share the one count, which the constructors of TGPBlend guarantee.
    GPAssert(Blend != nullptr);
    return GdipSetLineBlend(LineOf(this), Blend->GetFactors(), Blend->GetPositions(), Blend->GetCount());
}

TGPPtr<IGPColorBlend> IGPLinearGradientBrush::GetLinePresetBlend()
{
    gp::GpLineGradient* L = LineOf(this);
    return ReadColorBlend([L](INT* N) { return GdipGetLinePresetBlendCount(L, N); },
                          [L](gp::ARGB* C, Single* P, INT N) { return GdipGetLinePresetBlend(L, C, P, N); });
}

// Preset colours come with their own positions and take the place of the two end colours along the
// line. As with the plain blend, a null pointer raises before it is used.
TGPStatus IGPLinearGradientBrush::SetLinePresetBlend(const TGPPtr<IGPColorBlend>& Blend)
{
    GPAssert(Blend != nullptr);
    return GdipSetLinePresetBlend(LineOf(this), AC(Blend->GetColors()), Blend->GetPositions(), Blend->GetCount());
}

TGPStatus IGPLinearGradientBrush::GetLineTransform(TGPPtr<IGPMatrix>& Matrix)
{
    return ReadTransform(Matrix, [this](gp::GpMatrix* M) { return GdipGetLineTransform(LineOf(this), M); });
}

TGPStatus IGPLinearGradientBrush::SetLineTransform(const TGPPtr<IGPMatrix>& Matrix)
{
    return GdipSetLineTransform(LineOf(this), Nat<gp::GpMatrix>(Matrix));
}

TGPWrapMode IGPLinearGradientBrush::GetLineWrapMode()
{
    gp::WrapMode R = WrapModeTile;
    GdipGetLineWrapMode(LineOf(this), &R);
    return R;
}

TGPStatus IGPLinearGradientBrush::SetLineWrapMode(TGPWrapMode WrapMode)
{
    return GdipSetLineWrapMode(LineOf(this), WrapMode);
}

// Shapes the blend as a bell curve: the share of the end colour rises to Scale at Focus and falls
// off again towards the far end. Focus and Scale are fractions from 0 to 1.
TGPStatus IGPLinearGradientBrush::SetLineSigmaBlend(Single Focus, Single Scale)
{
    return GdipSetLineSigmaBlend(LineOf(this), Focus, Scale);
}

// The same with straight slopes. With Focus 0.25 and Scale 1 the share of the end colour climbs
// from 0 to 1 at a quarter of the way, then falls back to 0 at the end; at 0.625 it is (1 - 0.625)
// / 0.75 = 0.5.
TGPStatus IGPLinearGradientBrush::SetLineLinearBlend(Single Focus, Single Scale)
{
    return GdipSetLineLinearBlend(LineOf(this), Focus, Scale);
}

TGPStatus IGPLinearGradientBrush::ResetLineTransform() { return GdipResetLineTransform(LineOf(this)); }

// Changes the brush's present transform, while SetLineTransform replaces it. The matrix passed in
// is the operand and Order gives its side.
TGPStatus IGPLinearGradientBrush::MultiplyLineTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order)
{
    return GdipMultiplyLineTransform(LineOf(this), Nat<gp::GpMatrix>(Matrix), MO(Order));
}

TGPStatus IGPLinearGradientBrush::TranslateLineTransform(Single DX, Single DY, Integer Order)
{
    return GdipTranslateLineTransform(LineOf(this), DX, DY, MO(Order));
}

TGPStatus IGPLinearGradientBrush::ScaleLineTransform(Single SX, Single SY, Integer Order)
{
    return GdipScaleLineTransform(LineOf(this), SX, SY, MO(Order));
}

TGPStatus IGPLinearGradientBrush::RotateLineTransform(Single Angle, Integer Order)
{
    return GdipRotateLineTransform(LineOf(this), Angle, MO(Order));
}

// The style travels through the layer as a plain Integer and is cast without a range test here, so
// judging an unknown value is left to GDI+.
TGPHatchBrush::TGPHatchBrush(Integer HatchStyle, TGPColor ForeColor, TGPColor BackColor)
{
    gp::GpHatch* B = nullptr;
    GdipCreateHatchBrush(static_cast<gp::HatchStyle>(HatchStyle), ForeColor.FArgb, BackColor.FArgb, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

bool TGPHatchBrush::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPHatchBrush>(this, IID, Obj) || TGPBrush::GetInterface(IID, Obj);
}

// The fallback 0 is also the number of the horizontal hatch, so that result does not show whether
// the call worked.
Integer IGPHatchBrush::GetHatchStyle()
{
    gp::HatchStyle R = static_cast<gp::HatchStyle>(0);
    GdipGetHatchStyle(BrushOf<gp::GpHatch>(this), &R);
    return R;
}

TGPColor IGPHatchBrush::GetHatchForegroundColor()
{
    TGPColor R;
    GdipGetHatchForegroundColor(BrushOf<gp::GpHatch>(this), AC(&R));
    return R;
}

TGPColor IGPHatchBrush::GetHatchBackgroundColor()
{
    TGPColor R;
    GdipGetHatchBackgroundColor(BrushOf<gp::GpHatch>(this), AC(&R));
    return R;
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPPtr<IGPGraphicsPath>& Path)
{
    // GDI+ flattens the brush's outline where it fills: its curves are
    // flattened here (GdiPlus_Private.h), within the half unit GDI+ uses.
    gp::GpPath* Flat = FlatCopyFor(nullptr, Nat<gp::GpPath>(Path), 0.5);
    // A null Flat means there is no flattened copy to use, and the caller's own path goes to GDI+
    // as it is. That path is not changed in either case.
    gp::GpPathGradient* B = nullptr;
    GdipCreatePathGradientFromPath(Flat ? Flat : Nat<gp::GpPath>(Path), &B);
    if (Flat) {
        // The copy belongs to this constructor and can go as soon as the brush exists, because
        // GDI+ keeps its own copy of the outline.
        GdipDeletePath(Flat);
        // The centre GDI+ gives the curves, not their lines (it averages the
        // path's points).
        gp::GpPathGradient* Curved = nullptr;
        // Curved is a second, short-lived brush on the unflattened path, made just to ask for its
        // centre. The extra points of flattening shift the average: a curve with x values 0, 0, 0,
        // 30 averages 7.5, but flattened through its middle to 0, 3.75, 30 it averages 11.25. If
        // any step of the chain fails, B keeps the centre of the flattened outline.
        gp::PointF Centre;
        if (B && GdipCreatePathGradientFromPath(Nat<gp::GpPath>(Path), &Curved) == gp::Ok &&
            GdipGetPathGradientCenterPoint(Curved, &Centre) == gp::Ok)
            GdipSetPathGradientCenterPoint(B, &Centre);
        // Freed outside the chain above, as the brush may have been created even though reading
        // its centre failed.
        if (Curved) GdipDeleteBrush(Curved);
    }
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

// The outline is given as corner points, so there are no curves to flatten, and the wrap mode is
// the caller's choice. The points are checked before their address and length go to GDI+.
TGPPathGradientBrush::TGPPathGradientBrush(std::span<const TGPPointF> Points, TGPWrapMode WrapMode)
{
    NotEmpty(Points);
    gp::GpPathGradient* B = nullptr;
    GdipCreatePathGradient(PF(Points.data()), Len(Points), WrapMode, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

TGPPathGradientBrush::TGPPathGradientBrush(std::span<const TGPPoint> Points, TGPWrapMode WrapMode)
{
    NotEmpty(Points);
    gp::GpPathGradient* B = nullptr;
    GdipCreatePathGradientI(PI(Points.data()), Len(Points), WrapMode, &B);
    FNativeHandle = static_cast<gp::GpBrush*>(B);
}

bool TGPPathGradientBrush::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPPathGradientBrush>(this, IID, Obj) || TGPBrush::GetInterface(IID, Obj);
}

namespace {
// The path gradient's counterpart of LineOf: borrowed, unchecked, and valid as long as the wrapper
// holds its handle.
gp::GpPathGradient* PathGradientOf(IGPPathGradientBrush* Brush) { return BrushOf<gp::GpPathGradient>(Brush); }
}  // namespace

TGPColor IGPPathGradientBrush::GetPathGradientCenterColor()
{
    TGPColor R;
    GdipGetPathGradientCenterColor(PathGradientOf(this), AC(&R));
    return R;
}

TGPStatus IGPPathGradientBrush::SetPathGradientCenterColor(TGPColor Color)
{
    return GdipSetPathGradientCenterColor(PathGradientOf(this), Color.FArgb);
}

Integer IGPPathGradientBrush::GetPathGradientPointCount()
{
    INT R = 0;
    GdipGetPathGradientPointCount(PathGradientOf(this), &R);
    return R;
}

// Returns the colours around the outline in an array sized to what GDI+ really delivered. A failed
// or zero count gives an empty array, not null.
TGPPtr<IGPArray<TGPColor>> IGPPathGradientBrush::GetPathGradientSurroundColorsWithCount()
{
    INT Count = 0;
    GdipGetPathGradientSurroundColorCount(PathGradientOf(this), &Count);
    auto Result = NewGPArray<TGPColor>(Count);
    if (Count >= 1) {
        // Count works both ways: going in it is the room in the array, coming out the number of
        // colours written. Room for 5 with 1 reported back leaves, after SetCount, an array of one
        // colour and no unused zeros behind it.
        GdipGetPathGradientSurroundColorsWithCount(PathGradientOf(this), AC(Result->GetItems()), &Count);
        Result->SetCount(Count);
    }
    return Result;
}

// Besides setting the colours, this resizes the caller's array to the count GDI+ hands back. If 5
// colours go in and GDI+ reports 3, the array holds 3 afterwards, so code that reuses it must read
// its count again. The resize is done whatever the status says.
TGPStatus IGPPathGradientBrush::SetPathGradientSurroundColorsWithCount(const TGPPtr<IGPArray<TGPColor>>& Colors)
{
    GPAssert(Colors != nullptr);
    INT Count = Colors->GetCount();
    TGPStatus Status = GdipSetPathGradientSurroundColorsWithCount(PathGradientOf(this), AC(Colors->GetItems()), &Count);
    Colors->SetCount(Count);
    return Status;
}

// The span form cannot resize the caller's storage, so the count GDI+ reports is handed back in
// Count. That parameter is output: its value on entry is never read, the number of colours comes
// from the span.
TGPStatus IGPPathGradientBrush::SetPathGradientSurroundColorsWithCount(std::span<const TGPColor> Colors,
                                                                      Integer& Count)
{
    NotEmpty(Colors);
    INT N = Len(Colors);
    TGPStatus Status = GdipSetPathGradientSurroundColorsWithCount(PathGradientOf(this), AC(Colors.data()), &N);
    Count = N;
    return Status;
}

TGPPtr<IGPGraphicsPath> IGPPathGradientBrush::GetPathGradientPath()
{
    // GDI+ wants a path to fill; the layer hands it none, as its callers never ask.
    GdipGetPathGradientPath(PathGradientOf(this), nullptr);
    return TGPPtr<IGPGraphicsPath>(new TGPGraphicsPath(static_cast<gp::GpPath*>(nullptr)));
}

TGPStatus IGPPathGradientBrush::SetPathGradientPath(const TGPPtr<IGPGraphicsPath>& Path)
{
    // A null path counts as nothing to do: the brush stays as it is and the result is Ok. This
    // differs from the blend setters, where null raises an assertion.
    if (!Path) return gp::Ok;
    return GdipSetPathGradientPath(PathGradientOf(this), Nat<gp::GpPath>(Path));
}

TGPStatus IGPPathGradientBrush::GetPathGradientCenterPoint(TGPPointF& Point)
{
    return GdipGetPathGradientCenterPoint(PathGradientOf(this), PF(&Point));
}

TGPStatus IGPPathGradientBrush::SetPathGradientCenterPoint(const TGPPointF& Point)
{
    return GdipSetPathGradientCenterPoint(PathGradientOf(this), PF(&Point));
}

// The integer form goes through GDI+'s own integer call, so any conversion of a fractional centre
// is GDI+'s and not done here.
TGPStatus IGPPathGradientBrush::GetPathGradientCenterPointI(TGPPoint& Point)
{
    return GdipGetPathGradientCenterPointI(PathGradientOf(this), PI(&Point));
}

TGPStatus IGPPathGradientBrush::SetPathGradientCenterPointI(const TGPPoint& Point)
{
    return GdipSetPathGradientCenterPointI(PathGradientOf(this), PI(&Point));
}

TGPStatus IGPPathGradientBrush::GetPathGradientRect(TGPRectF& Rect)
{
    return GdipGetPathGradientRect(PathGradientOf(this), RF(&Rect));
}

TGPStatus IGPPathGradientBrush::GetPathGradientRectI(TGPRect& Rect)
{
    return GdipGetPathGradientRectI(PathGradientOf(this), RI(&Rect));
}

// Reads the flag like the line gradient does: any nonzero BOOL is true, and a failed call reports
// false.
bool IGPPathGradientBrush::GetPathGradientGammaCorrection()
{
    BOOL R = FALSE;
    GdipGetPathGradientGammaCorrection(PathGradientOf(this), &R);
    return R != FALSE;
}

TGPStatus IGPPathGradientBrush::SetPathGradientGammaCorrection(bool UseGammaCorrection)
{
    return GdipSetPathGradientGammaCorrection(PathGradientOf(this), UseGammaCorrection ? -1 : 0);
}

// Uses the shared reader, so the result is never null: a brush for which GDI+ reports no factors
// gives an empty blend.
TGPPtr<IGPBlend> IGPPathGradientBrush::GetPathGradientBlend()
{
    gp::GpPathGradient* G = PathGradientOf(this);
    return ReadBlend([G](INT* N) { return GdipGetPathGradientBlendCount(G, N); },
                     [G](Single* F, Single* P, INT N) { return GdipGetPathGradientBlend(G, F, P, N); });
}

// Here position 0 lies on the outline and position 1 at the centre point, so the factors run from
// the edge inwards.
TGPStatus IGPPathGradientBrush::SetPathGradientBlend(const TGPPtr<IGPBlend>& Blend)
{
    GPAssert(Blend != nullptr);
    return GdipSetPathGradientBlend(PathGradientOf(this), Blend->GetFactors(), Blend->GetPositions(),
                                    Blend->GetCount());
}

TGPPtr<IGPColorBlend> IGPPathGradientBrush::GetPathGradientPresetBlend()
{
    gp::GpPathGradient* G = PathGradientOf(this);
    return ReadColorBlend([G](INT* N) { return GdipGetPathGradientPresetBlendCount(G, N); },
                          [G](gp::ARGB* C, Single* P, INT N) { return GdipGetPathGradientPresetBlend(G, C, P, N); });
}

TGPStatus IGPPathGradientBrush::SetPathGradientPresetBlend(const TGPPtr<IGPColorBlend>& Blend)
{
    // Checked like the linear form: a nil blend would otherwise be read.
    GPAssert(Blend != nullptr);
    return GdipSetPathGradientPresetBlend(PathGradientOf(this), AC(Blend->GetColors()), Blend->GetPositions(),
                                          Blend->GetCount());
}

TGPStatus IGPPathGradientBrush::GetPathGradientTransform(TGPPtr<IGPMatrix>& Matrix)
{
    return ReadTransform(Matrix,
                         [this](gp::GpMatrix* M) { return GdipGetPathGradientTransform(PathGradientOf(this), M); });
}

TGPStatus IGPPathGradientBrush::SetPathGradientTransform(const TGPPtr<IGPMatrix>& Matrix)
{
    return GdipSetPathGradientTransform(PathGradientOf(this), Nat<gp::GpMatrix>(Matrix));
}

TGPWrapMode IGPPathGradientBrush::GetPathGradientWrapMode()
{
    gp::WrapMode R = WrapModeTile;
    GdipGetPathGradientWrapMode(PathGradientOf(this), &R);
    return R;
}

TGPStatus IGPPathGradientBrush::SetPathGradientWrapMode(TGPWrapMode WrapMode)
{
    return GdipSetPathGradientWrapMode(PathGradientOf(this), WrapMode);
}

// The bell shape is laid from the outline towards the centre. Focus says where along that way the
// centre colour is strongest, Scale how strong it gets there, both from 0 to 1.
TGPStatus IGPPathGradientBrush::SetPathGradientSigmaBlend(Single Focus, Single Scale)
{
    return GdipSetPathGradientSigmaBlend(PathGradientOf(this), Focus, Scale);
}

TGPStatus IGPPathGradientBrush::SetPathGradientLinearBlend(Single Focus, Single Scale)
{
    return GdipSetPathGradientLinearBlend(PathGradientOf(this), Focus, Scale);
}

// Clears the transform alone; colours, blend and centre point are kept.
TGPStatus IGPPathGradientBrush::ResetPathGradientTransform()
{
    return GdipResetPathGradientTransform(PathGradientOf(this));
}

TGPStatus IGPPathGradientBrush::MultiplyPathGradientTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order)
{
    return GdipMultiplyPathGradientTransform(PathGradientOf(this), Nat<gp::GpMatrix>(Matrix), MO(Order));
}

TGPStatus IGPPathGradientBrush::TranslatePathGradientTransform(Single DX, Single DY, Integer Order)
{
    return GdipTranslatePathGradientTransform(PathGradientOf(this), DX, DY, MO(Order));
}

TGPStatus IGPPathGradientBrush::ScalePathGradientTransform(Single SX, Single SY, Integer Order)
{
    return GdipScalePathGradientTransform(PathGradientOf(this), SX, SY, MO(Order));
}

TGPStatus IGPPathGradientBrush::RotatePathGradientTransform(Single Angle, Integer Order)
{
    return GdipRotatePathGradientTransform(PathGradientOf(this), Angle, MO(Order));
}

// The two values are written by GDI+ straight into the caller's variables, so the returned status
// has to be checked before they are trusted.
TGPStatus IGPPathGradientBrush::GetPathGradientFocusScales(Single& XScale, Single& YScale)
{
    return GdipGetPathGradientFocusScales(PathGradientOf(this), &XScale, &YScale);
}

// Widens the centre from a point to an area. With 0.5 and 0.5 the centre colour fills the outline
// shrunk to half its size around the centre point, and the gradient runs from there to the edge; 0
// and 0 give a single point again.
TGPStatus IGPPathGradientBrush::SetPathGradientFocusScales(Single XScale, Single YScale)
{
    return GdipSetPathGradientFocusScales(PathGradientOf(this), XScale, YScale);
}

// ---------------------------------------------------------------------------
// TGPCustomLineCap

TGPCustomLineCap::TGPCustomLineCap(const TGPPtr<IGPGraphicsPath>& FillPath, const TGPPtr<IGPGraphicsPath>& StrokePath,
                                   Integer BaseCap, Single BaseInset)
{
    // The cap is described by two outlines, one to fill and one to stroke, and BaseInset is the
    // gap between the base cap and the line. BaseCap is cast without a range test.
    gp::GpCustomLineCap* C = nullptr;
    GdipCreateCustomLineCap(Nat<gp::GpPath>(FillPath), Nat<gp::GpPath>(StrokePath), static_cast<gp::LineCap>(BaseCap),
                            BaseInset, &C);
    FNativeHandle = C;
}

// A line cap is not a brush or a pen in GDI+ and has its own delete call, so the handle is read
// back as the type the constructor stored.
TGPCustomLineCap::~TGPCustomLineCap() { GdipDeleteCustomLineCap(Nat<gp::GpCustomLineCap>(this)); }

bool TGPCustomLineCap::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPCustomLineCap>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
gp::GpCustomLineCap* CapOf(IGPCustomLineCap* Cap) { return Nat<gp::GpCustomLineCap>(Cap); }
}  // namespace

// Returns the join as a plain Integer. The fallback 0 is also the miter join, so it can stand for
// a failed call or a real setting.
Integer IGPCustomLineCap::GetCustomLineCapStrokeJoin()
{
    gp::LineJoin R = static_cast<gp::LineJoin>(0);
    GdipGetCustomLineCapStrokeJoin(CapOf(this), &R);
    return R;
}

TGPStatus IGPCustomLineCap::SetCustomLineCapStrokeJoin(Integer LineJoin)
{
    return GdipSetCustomLineCapStrokeJoin(CapOf(this), static_cast<gp::LineJoin>(LineJoin));
}

Integer IGPCustomLineCap::GetCustomLineCapBaseCap()
{
    gp::LineCap R = static_cast<gp::LineCap>(0);
    GdipGetCustomLineCapBaseCap(CapOf(this), &R);
    return R;
}

TGPStatus IGPCustomLineCap::SetCustomLineCapBaseCap(Integer BaseCap)
{
    return GdipSetCustomLineCapBaseCap(CapOf(this), static_cast<gp::LineCap>(BaseCap));
}

Single IGPCustomLineCap::GetCustomLineCapBaseInset()
{
    Single R = 0;
    GdipGetCustomLineCapBaseInset(CapOf(this), &R);
    return R;
}

TGPStatus IGPCustomLineCap::SetCustomLineCapBaseInset(Single Inset)
{
    return GdipSetCustomLineCapBaseInset(CapOf(this), Inset);
}

// The factor by which the cap is scaled relative to the pen's width. Zero is returned when the
// call fails.
Single IGPCustomLineCap::GetCustomLineCapWidthScale()
{
    Single R = 0;
    GdipGetCustomLineCapWidthScale(CapOf(this), &R);
    return R;
}

TGPStatus IGPCustomLineCap::SetCustomLineCapWidthScale(Single WidthScale)
{
    return GdipSetCustomLineCapWidthScale(CapOf(this), WidthScale);
}

// The copy has its own native cap and its own wrapper, so changes to one do not reach the other
// and each frees its own handle.
TGPPtr<IGPCustomLineCap> IGPCustomLineCap::Clone()
{
    gp::GpCustomLineCap* C = nullptr;
    GdipCloneCustomLineCap(CapOf(this), &C);
    return TGPPtr<IGPCustomLineCap>(new TGPCustomLineCap(C));
}

// Shorthand that gives both ends of the cap's strokes the same cap.
TGPStatus IGPCustomLineCap::SetStrokeCap(Integer Cap) { return SetCustomLineCapStrokeCaps(Cap, Cap); }

TGPStatus IGPCustomLineCap::SetCustomLineCapStrokeCaps(Integer StartCap, Integer EndCap)
{
    return GdipSetCustomLineCapStrokeCaps(CapOf(this), static_cast<gp::LineCap>(StartCap),
                                          static_cast<gp::LineCap>(EndCap));
}

TGPStatus IGPCustomLineCap::GetCustomLineCapStrokeCaps(Integer& StartCap, Integer& EndCap)
{
    // Locals of GDI+'s enumeration type are needed because the caller's variables are Integers and
    // cannot be passed by address. They start at 0, the flat cap, and are copied out even when the
    // call fails, so the outputs are set on either path.
    gp::LineCap S = static_cast<gp::LineCap>(0), E = static_cast<gp::LineCap>(0);
    TGPStatus Status = GdipGetCustomLineCapStrokeCaps(CapOf(this), &S, &E);
    StartCap = S;
    EndCap = E;
    return Status;
}

// ---------------------------------------------------------------------------
// TGPPen

TGPPen::TGPPen(TGPColor Color, Single Width)
{
    gp::GpPen* P = nullptr;
    GdipCreatePen1(Color.FArgb, Width, UnitWorld, &P);
    FNativeHandle = P;
}

// The pen takes its colour or pattern from a brush, while the width has the same world units as in
// the colour form.
TGPPen::TGPPen(const TGPPtr<IGPBrush>& Brush, Single Width)
{
    gp::GpPen* P = nullptr;
    GdipCreatePen2(Nat<gp::GpBrush>(Brush), Width, UnitWorld, &P);
    FNativeHandle = P;
}

TGPPen::~TGPPen() { GdipDeletePen(Nat<gp::GpPen>(this)); }

bool TGPPen::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPPen>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
gp::GpPen* PenOf(IGPPen* Pen) { return Nat<gp::GpPen>(Pen); }

}  // namespace

Single IGPPen::GetPenWidth()
{
    Single R = 0;
    GdipGetPenWidth(PenOf(this), &R);
    return R;
}

TGPStatus IGPPen::SetPenWidth(Single Width) { return GdipSetPenWidth(PenOf(this), Width); }

Integer IGPPen::GetPenStartCap()
{
    // The template argument names the GDI+ enumeration the call writes, and the method hands it on
    // as an Integer. The other enumeration getters of the pen are built the same way.
    return ReadEnum<gp::LineCap>([this](gp::LineCap* R) { return GdipGetPenStartCap(PenOf(this), R); });
}

TGPStatus IGPPen::SetPenStartCap(Integer StartCap)
{
    return GdipSetPenStartCap(PenOf(this), static_cast<gp::LineCap>(StartCap));
}

Integer IGPPen::GetPenEndCap()
{
    return ReadEnum<gp::LineCap>([this](gp::LineCap* R) { return GdipGetPenEndCap(PenOf(this), R); });
}

TGPStatus IGPPen::SetPenEndCap(Integer EndCap) { return GdipSetPenEndCap(PenOf(this), static_cast<gp::LineCap>(EndCap)); }

Integer IGPPen::GetPenDashCap197819()
{
    return ReadEnum<gp::DashCap>([this](gp::DashCap* R) { return GdipGetPenDashCap197819(PenOf(this), R); });
}

TGPStatus IGPPen::SetPenDashCap197819(Integer DashCap)
{
    return GdipSetPenDashCap197819(PenOf(this), static_cast<gp::DashCap>(DashCap));
}

Integer IGPPen::GetPenLineJoin()
{
    return ReadEnum<gp::LineJoin>([this](gp::LineJoin* R) { return GdipGetPenLineJoin(PenOf(this), R); });
}

TGPStatus IGPPen::SetPenLineJoin(Integer LineJoin)
{
    return GdipSetPenLineJoin(PenOf(this), static_cast<gp::LineJoin>(LineJoin));
}

// The wrapper is returned even if the pen gives no custom cap, then around a null handle. A cap
// that is returned belongs to the wrapper, whose destructor deletes it.
TGPPtr<IGPCustomLineCap> IGPPen::GetPenCustomStartCap()
{
    gp::GpCustomLineCap* C = nullptr;
    GdipGetPenCustomStartCap(PenOf(this), &C);
    return TGPPtr<IGPCustomLineCap>(new TGPCustomLineCap(C));
}

TGPStatus IGPPen::SetPenCustomStartCap(const TGPPtr<IGPCustomLineCap>& CustomCap)
{
    return GdipSetPenCustomStartCap(PenOf(this), Nat<gp::GpCustomLineCap>(CustomCap));
}

TGPPtr<IGPCustomLineCap> IGPPen::GetPenCustomEndCap()
{
    gp::GpCustomLineCap* C = nullptr;
    GdipGetPenCustomEndCap(PenOf(this), &C);
    return TGPPtr<IGPCustomLineCap>(new TGPCustomLineCap(C));
}

TGPStatus IGPPen::SetPenCustomEndCap(const TGPPtr<IGPCustomLineCap>& CustomCap)
{
    return GdipSetPenCustomEndCap(PenOf(this), Nat<gp::GpCustomLineCap>(CustomCap));
}

Single IGPPen::GetPenMiterLimit()
{
    Single R = 0;
    GdipGetPenMiterLimit(PenOf(this), &R);
    return R;
}

// The limit is a ratio of miter length to pen width: with a limit of 4, a pen 5 wide may have
// miters up to 20 long before GDI+ cuts them short.
TGPStatus IGPPen::SetPenMiterLimit(Single MiterLimit) { return GdipSetPenMiterLimit(PenOf(this), MiterLimit); }

Integer IGPPen::GetPenMode()
{
    return ReadEnum<gp::PenAlignment>([this](gp::PenAlignment* R) { return GdipGetPenMode(PenOf(this), R); });
}

TGPStatus IGPPen::SetPenMode(Integer PenMode)
{
    return GdipSetPenMode(PenOf(this), static_cast<gp::PenAlignment>(PenMode));
}

TGPStatus IGPPen::GetPenTransform(TGPPtr<IGPMatrix>& Matrix)
{
    return ReadTransform(Matrix, [this](gp::GpMatrix* M) { return GdipGetPenTransform(PenOf(this), M); });
}

TGPStatus IGPPen::SetPenTransform(const TGPPtr<IGPMatrix>& Matrix)
{
    return GdipSetPenTransform(PenOf(this), Nat<gp::GpMatrix>(Matrix));
}

Integer IGPPen::GetPenFillType()
{
    return ReadEnum<gp::PenType>([this](gp::PenType* R) { return GdipGetPenFillType(PenOf(this), R); });
}

// Useful for a pen with a solid fill. GetPenFillType tells whether that is the case, and a failed
// call leaves the result at 0, transparent black.
TGPColor IGPPen::GetPenColor()
{
    TGPColor R;
    GdipGetPenColor(PenOf(this), AC(&R));
    return R;
}

TGPStatus IGPPen::SetPenColor(TGPColor Color) { return GdipSetPenColor(PenOf(this), Color.FArgb); }

// Works in two steps: the fill type chooses which wrapper class to create, still without a handle,
// and then the native brush is fetched and put into it. The type must come first, as the class of
// a wrapper cannot be changed later.
TGPPtr<IGPBrush> IGPPen::GetPenBrushFill()
{
    TGPBrush* Brush = nullptr;
    switch (GetPenFillType()) {
    case gp::PenTypeSolidColor: Brush = new TGPSolidBrush(); break;
    case gp::PenTypeHatchFill: Brush = new TGPHatchBrush(); break;
    case gp::PenTypeTextureFill: Brush = new TGPTextureBrush(); break;
    case gp::PenTypePathGradient: Brush = new TGPBrush(); break;
    case gp::PenTypeLinearGradient: Brush = new TGPLinearGradientBrush(); break;
    // An unknown fill type ends here with null, before any native brush is fetched, so nothing is
    // left to free. Callers have to expect null.
    default: return nullptr;
    }
    // The counted pointer owns the wrapper before the native brush is asked for. Once the handle
    // is set, releasing Result frees both.
    TGPPtr<IGPBrush> Result(Brush);
    gp::GpBrush* Native = nullptr;
    GdipGetPenBrushFill(PenOf(this), &Native);
    Result->SetNativeHandle(Native);
    return Result;
}

TGPStatus IGPPen::SetPenBrushFill(const TGPPtr<IGPBrush>& Brush)
{
    return GdipSetPenBrushFill(PenOf(this), Nat<gp::GpBrush>(Brush));
}

Integer IGPPen::GetPenDashStyle()
{
    return ReadEnum<gp::DashStyle>([this](gp::DashStyle* R) { return GdipGetPenDashStyle(PenOf(this), R); });
}

TGPStatus IGPPen::SetPenDashStyle(Integer DashStyle)
{
    return GdipSetPenDashStyle(PenOf(this), static_cast<gp::DashStyle>(DashStyle));
}

Single IGPPen::GetPenDashOffset()
{
    Single R = 0;
    GdipGetPenDashOffset(PenOf(this), &R);
    return R;
}

TGPStatus IGPPen::SetPenDashOffset(Single DashOffset) { return GdipSetPenDashOffset(PenOf(this), DashOffset); }

// Asks for the number of dashes first, as GDI+ fills an array of exactly that size. A pen without
// dashes of its own gives an empty array, not null.
TGPPtr<IGPArray<Single>> IGPPen::GetPenDashArray()
{
    INT Count = 0;
    GdipGetPenDashCount(PenOf(this), &Count);
    auto Result = NewGPArray<Single>(Count);
    if (Count >= 1) GdipGetPenDashArray(PenOf(this), Result->GetItems(), Count);
    return Result;
}

// Entries alternate between dash and gap and are measured in pen widths: 3 and 1 on a pen 2 wide
// draw dashes 6 long with gaps of 2.
TGPStatus IGPPen::SetPenDashArray(std::span<const Single> Dashes)
{
    NotEmpty(Dashes);
    return GdipSetPenDashArray(PenOf(this), Dashes.data(), Len(Dashes));
}

// This form tests for null alone. An empty array goes on to GDI+ with a count of 0, and the caller
// sees GDI+'s verdict in the status.
TGPStatus IGPPen::SetPenDashArray(const TGPPtr<IGPArray<Single>>& Dashes)
{
    GPAssert(Dashes != nullptr);
    return GdipSetPenDashArray(PenOf(this), Dashes->GetItems(), Dashes->GetCount());
}

TGPPtr<IGPArray<Single>> IGPPen::GetPenCompoundArray()
{
    INT Count = 0;
    GdipGetPenCompoundCount(PenOf(this), &Count);
    auto Result = NewGPArray<Single>(Count);
    if (Count >= 1) GdipGetPenCompoundArray(PenOf(this), Result->GetItems(), Count);
    return Result;
}

TGPStatus IGPPen::SetPenCompoundArray(const TGPPtr<IGPArray<Single>>& CompoundArray)
{
    GPAssert(CompoundArray != nullptr);
    return GdipSetPenCompoundArray(PenOf(this), CompoundArray->GetItems(), CompoundArray->GetCount());
}

// Copies the native pen with its settings and gives the copy to a wrapper of its own, which
// deletes it independently of this pen.
TGPPtr<IGPPen> IGPPen::Clone()
{
    gp::GpPen* P = nullptr;
    GdipClonePen(PenOf(this), &P);
    return TGPPtr<IGPPen>(new TGPPen(P));
}

// Sets the start, end and dash caps in one native call, with one status for the three. The values
// are cast without a range test.
TGPStatus IGPPen::SetPenLineCap197819(Integer StartCap, Integer EndCap, Integer DashCap)
{
    return GdipSetPenLineCap197819(PenOf(this), static_cast<gp::LineCap>(StartCap), static_cast<gp::LineCap>(EndCap),
                                   static_cast<gp::DashCap>(DashCap));
}

// Brings back the identity, so the pen's tip is round to its width again.
TGPStatus IGPPen::ResetPenTransform() { return GdipResetPenTransform(PenOf(this)); }

TGPStatus IGPPen::MultiplyPenTransform(const TGPPtr<IGPMatrix>& Matrix, Integer Order)
{
    return GdipMultiplyPenTransform(PenOf(this), Nat<gp::GpMatrix>(Matrix), MO(Order));
}

TGPStatus IGPPen::TranslatePenTransform(Single DX, Single DY, Integer Order)
{
    return GdipTranslatePenTransform(PenOf(this), DX, DY, MO(Order));
}

TGPStatus IGPPen::ScalePenTransform(Single SX, Single SY, Integer Order)
{
    return GdipScalePenTransform(PenOf(this), SX, SY, MO(Order));
}

// Turning matters once the tip has been scaled unequally; a pen with equal scales looks the same
// at any angle. The angle is in degrees.
TGPStatus IGPPen::RotatePenTransform(Single Angle, Integer Order)
{
    return GdipRotatePenTransform(PenOf(this), Angle, MO(Order));
}
