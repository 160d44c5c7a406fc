/*
 * Fills a destination area by asking a sampler for each colour and handing it to a store function
 * chosen beforehand from the draw mode. SetCombineInfo makes that choice once, so the pixel loops
 * only call through a pointer. Rasterize prepares the sampler, clips the area, runs RasterizeArea
 * and finishes the sampler in that order. TransformBitmap lends a rasterizer a temporary
 * transformer as its sampler for one such run. The regular rasterizer copies whole rows or splits
 * them among threads where sampler and store function allow it.
 */
#include "Component/Raster32/Ras32_Rasterizers.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <memory>
#include <vector>

#include "Component/Raster32/Ras32_System.h"
#include "framework/runtime/SysUtils.h"

// ---------------------------------------------------------------------------
// TRasterizer

namespace {

// A named function rather than a lambda because RasterizeArea compares FAssignColor with its
// address to recognise a plain copy. Another opaque store function would lose the row copy.
void StoreOpaque(TRasterizer*, TColor32& Dst, TColor32 Src) { Dst = Src; }

}  // namespace

// Sets the store and blend pointers from the defaults, so a rasterizer can run before any combine
// settings are given.
TRasterizer::TRasterizer() { SetCombineInfo(TCombineInfo{}); }

void TRasterizer::SetSampler(TCustomSampler* Value)
{
    if (FSampler == Value) return;
    FSampler = Value;
    Changed();
}

// Settings are copied into fields and read through Self for each pixel, since a plain function
// pointer cannot capture them. FBlendMemEx is set for every draw mode, because dmCustom can fall
// back to blending.
void TRasterizer::SetCombineInfo(const TCombineInfo& CombineInfo)
{
    FTransparentColor = CombineInfo.TransparentColor;
    FSrcAlpha = CombineInfo.SrcAlpha;
    FCombineCallBack = CombineInfo.CombineCallBack;
    FBlendMemEx = *CombineMasterInPlaceOf[CombineInfo.CombineMode];
    auto StoreBlended = [](TRasterizer* Self, TColor32& Dst, TColor32 Src) {
        Self->FBlendMemEx(Src, Dst, static_cast<Cardinal>(Self->FSrcAlpha));
        EndPixelOps();
    };
    switch (CombineInfo.DrawMode) {
    case dmOpaque:
        FAssignColor = StoreOpaque;
        break;
    case dmBlend:
        FAssignColor = StoreBlended;
        break;
    case dmTransparent:
        FAssignColor = [](TRasterizer* Self, TColor32& Dst, TColor32 Src) {
            // The whole 32-bit value is compared, so a colour that differs only in alpha is still
            // stored.
            if (Src != Self->FTransparentColor) Dst = Src;
        };
        break;
    case dmCustom:
        // Only settings passed in directly can arrive here without a callback, and they blend.
        // CombineInfoOf has already turned that case into dmOpaque for a bitmap.
        if (FCombineCallBack)
            FAssignColor = [](TRasterizer* Self, TColor32& Dst, TColor32 Src) {
                Self->FCombineCallBack(Src, Dst, static_cast<Cardinal>(Self->FSrcAlpha));
            };
        else
            FAssignColor = StoreBlended;
        break;
    }
}

TCombineInfo TRasterizer::CombineInfoOf(TCustomBitmap32* Bitmap)
{
    TCombineInfo Info;
    Info.SrcAlpha = static_cast<Integer>(Bitmap->MasterAlpha());
    Info.DrawMode = Bitmap->DrawMode();
    Info.CombineMode = Bitmap->CombineMode();
    Info.CombineCallBack = Bitmap->OnPixelCombine;
    Info.TransparentColor = Bitmap->OuterColor();
    if (Info.DrawMode == dmCustom && !Info.CombineCallBack) Info.DrawMode = dmOpaque;
    return Info;
}

void TRasterizer::Rasterize(TCustomBitmap32* Dst) { Rasterize(Dst, Dst->BoundsRect()); }

void TRasterizer::Rasterize(TCustomBitmap32* Dst, const TRect& DstRect)
{
    // The count on entry marks which update brackets belong to the caller; Finish closes only
    // those opened after this point.
    Integer UpdateCount = Dst->UpdateCount();
    if (!FSampler) return;
    FSampler->PrepareSampling();
    auto Finish = [&] {
        while (Dst->UpdateCount() > UpdateCount) Dst->EndUpdate();
        FSampler->FinalizeSampling();
    };
    // Set up after PrepareSampling and run on every way out, so an exception in the visit still
    // closes the brackets and finishes the sampler.
    auto Finished = ScopeExit(Finish);
    TRect R;
    IntersectRects(R, DstRect, Dst->BoundsRect());
    // Bounds are asked for only after PrepareSampling. Rounding outward keeps destination pixels
    // that the sampled area covers only in part.
    if (FSampler->HasBounds()) IntersectRects(R, R, FloatRectToRect(FSampler->GetSampleBounds(), rrOutside));
    RasterizeArea(Dst, R);
}

void TRasterizer::Rasterize(TCustomBitmap32* Dst, const TRect& DstRect, const TCombineInfo& CombineInfo)
{
    SetCombineInfo(CombineInfo);
    Rasterize(Dst, DstRect);
}

void TRasterizer::Rasterize(TCustomBitmap32* Dst, const TRect& DstRect, TCustomBitmap32* Src)
{
    Rasterize(Dst, DstRect, CombineInfoOf(Src));
}

void TRasterizer::Assign(TPersistent* Source)
{
    {
        // The inner block ends the update scope before Changed is called below.
        auto Update = UpdateScope(*this);
        if (auto* Bitmap = dynamic_cast<TCustomBitmap32*>(Source))
            SetCombineInfo(CombineInfoOf(Bitmap));
        else
            TThreadPersistent::Assign(Source);
    }
    Changed();
}

void TRasterizer::AssignTo(TPersistent* Dest)
{
    // ListProperties adds no combine setting, so draw mode, alpha and callback do not travel by
    // this route; Assign takes them only from a bitmap.
    if (dynamic_cast<TRasterizer*>(Dest)) {
        AssignPublishedProperties(this, Dest, PropertyKindsToCopy());
        return;
    }
    TThreadPersistent::AssignTo(Dest);
}

void TRasterizer::ListProperties(TPropList& List) const
{
    List.push_back(ObjectProperty(u"Sampler", &TRasterizer::Sampler));
}

// ---------------------------------------------------------------------------
// TRegularRasterizer

void TRegularRasterizer::ListProperties(TPropList& List) const
{
    TRasterizer::ListProperties(List);
    List.push_back(IntegerProperty(u"UpdateRowCount", &TRegularRasterizer::UpdateRowCount,
                                   &TRegularRasterizer::SetUpdateRowCount));
}

namespace {

// Whether Sampler's GetSampleInt and GetSampleRow only read: a transformer of
// an affine or projective mapping (valid once sampling is prepared) over a
// nearest, linear or draft resampler. Such rows may be sampled on several
// threads at once and give the same colours.
bool SamplesOnlyRead(TCustomSampler* Sampler)
{
    auto* T = dynamic_cast<TTransformer*>(Sampler);
    // The exact type is required because a descendant of TTransformer may override sampling with
    // code that writes to its own state. The same holds for the mapping and the inner sampler
    // below.
    if (!T || typeid(*T) != typeid(TTransformer) || !T->Transformation() || !T->Sampler()) return false;
    // Named objects first: a call inside typeid is evaluated, which clang
    // warns of.
    const TTransformation& Transformation = *T->Transformation();
    const TCustomSampler& Inner = *T->Sampler();
    const std::type_info& X = typeid(Transformation);
    if (X != typeid(TAffineTransformation) && X != typeid(TProjectiveTransformation)) return false;
    const std::type_info& R = typeid(Inner);
    return R == typeid(TNearestResampler) || R == typeid(TLinearResampler) || R == typeid(TDraftResampler);
}

}  // namespace

void TRegularRasterizer::RasterizeArea(TCustomBitmap32* Dst, const TRect& DstRect)
{
    if (RectIsEmpty(DstRect)) return;
    const Integer W = DstRect.Right - DstRect.Left;
    // Rows From .. To - 1 of the area. A nested sampler may give whole rows
    // (the same colours as pixel by pixel).
    auto Rows = [&](Integer From, Integer To, bool Report) {
        // Sampler cast, row buffer and counters are local to each call, so parts running on
        // different threads share none of them.
        auto* Nested = dynamic_cast<TNestedSampler*>(FSampler);
        std::vector<TColor32> Row(Nested ? static_cast<size_t>(W) : 0);
        Integer RowCount = 0, FirstUnreported = From;
        for (Integer Y = From; Y < To; ++Y) {
            TColor32* P = Dst->GetPixelPtr(DstRect.Left, Y);
            if (Nested && Nested->GetSampleRow(DstRect.Left, Y, W, Row.data())) {
                if (FAssignColor == StoreOpaque)
                    std::memcpy(P, Row.data(), static_cast<size_t>(W) * sizeof(TColor32));
                else
                    for (Integer i = 0; i < W; ++i) FAssignColor(this, P[i], Row[static_cast<size_t>(i)]);
            } else {
                Nested = nullptr;  // no row form: pixel by pixel from here on
                for (Integer X = DstRect.Left; X < DstRect.Right; ++X, ++P)
                    FAssignColor(this, *P, FSampler->GetSampleInt(X, Y));
            }
            if (Report && FUpdateRowCount != 0 && ++RowCount == FUpdateRowCount) {
                // With 10 rows and UpdateRowCount 4, this reports rows 0 to 3 and 4 to 7; the
                // remaining two are reported after the loop by the caller of Rows.
                Dst->Changed(TRect{DstRect.Left, FirstUnreported, DstRect.Right, Y + 1}, AreaInfoRect);
                FirstUnreported = Y + 1;
                RowCount = 0;
            }
        }
        EndPixelOps();
        return FirstUnreported;
    };
    // Rows split among the processors when nothing but the pixels is
    // touched: no reports of rows on the way, a sampler that only reads and
    // a store that depends on the two colours alone (a custom combination
    // stays on this thread).
    const bool Split = FUpdateRowCount == 0 && !(FCombineCallBack && FAssignColor != StoreOpaque) &&
                       SamplesOnlyRead(FSampler);
    Integer FirstUnreported = DstRect.Top;
    if (Split) {
        constexpr size_t PixelsPerPart = 1 << 16;
        // A part holds about 65536 pixels, so small areas are not cut up: a width of 1024 gives at
        // least 64 rows. Wider than 65536, the division gives 0 and the maximum restores one row.
        const size_t MinRows = std::max<size_t>(1, PixelsPerPart / static_cast<size_t>(W));
        // From and To count from the top of the area, so DstRect.Top is added back. The parts
        // report nothing, and FirstUnreported stays at the top, which leaves one report for the
        // whole area on the calling thread.
        ParallelParts(static_cast<size_t>(DstRect.Bottom - DstRect.Top), MinRows, 1, [&](size_t From, size_t To) {
            Rows(DstRect.Top + static_cast<Integer>(From), DstRect.Top + static_cast<Integer>(To), false);
        });
    } else
        FirstUnreported = Rows(DstRect.Top, DstRect.Bottom, true);
    // Nothing is left to report when the last progress report ended at the bottom row.
    if (FirstUnreported < DstRect.Bottom)
        Dst->Changed(TRect{DstRect.Left, FirstUnreported, DstRect.Right, DstRect.Bottom}, AreaInfoRect);
}

// Must name a descendant of TRasterizer: TransformBitmap casts the object it creates without a
// check.
TPersistentClass DefaultRasterizerClass = PersistentClassOf<TRegularRasterizer>();

// ---------------------------------------------------------------------------
// TransformBitmap

void TransformBitmap(TCustomBitmap32* Dst, TCustomBitmap32* Src, TTransformation* Transformation)
{
    std::unique_ptr<TPersistent> Made(DefaultRasterizerClass->Create());
    TransformBitmap(Dst, Src, Transformation, static_cast<TRasterizer*>(Made.get()));
}

void TransformBitmap(TCustomBitmap32* Dst, TCustomBitmap32* Src, TTransformation* Transformation,
                     const TRect& DstClip)
{
    std::unique_ptr<TPersistent> Made(DefaultRasterizerClass->Create());
    TransformBitmap(Dst, Src, Transformation, DstClip, static_cast<TRasterizer*>(Made.get()));
}

void TransformBitmap(TCustomBitmap32* Dst, TCustomBitmap32* Src, TTransformation* Transformation,
                     TRasterizer* Rasterizer)
{
    // Checked here as well because Dst is used for its bounds before the full overload can test
    // it.
    if (!Dst) throw EBitmapException(u"Destination bitmap is nil");
    TransformBitmap(Dst, Src, Transformation, Dst->BoundsRect(), Rasterizer);
}

void TransformBitmap(TCustomBitmap32* Dst, TCustomBitmap32* Src, TTransformation* Transformation,
                     const TRect& DstClip, TRasterizer* Rasterizer)
{
    if (!Dst) throw EBitmapException(u"Destination bitmap is nil");
    if (!Src) throw EBitmapException(u"Source bitmap is nil");
    Assert(Transformation && Rasterizer && Src->Resampler());
    TRect R;
    IntersectRects(R, DstClip, Dst->ClipRect());
    // In measuring mode nothing is sampled or stored; only the report at the end is made.
    if (!Dst->MeasuringMode()) {
        TTransformer Transformer(Src->Resampler(), Transformation);
        // The rasterizer is handed back with the sampler it came with: the
        // transformer does not outlive this call.
        TCustomSampler* OldSampler = Rasterizer->Sampler();
        Rasterizer->SetSampler(&Transformer);
        // Declared after Transformer, so it runs first and the rasterizer never keeps a pointer to
        // a destroyed sampler, even after an exception. Only the sampler is put back; the combine
        // settings taken from Src stay in the rasterizer.
        auto Restore = ScopeExit([&] {
            EndPixelOps();
            Rasterizer->SetSampler(OldSampler);
        });
        Rasterizer->Rasterize(Dst, R, Src);
    }
    Dst->Changed(R, AreaInfoRect);
}
