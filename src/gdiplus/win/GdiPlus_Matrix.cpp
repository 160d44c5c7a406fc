// Part of the GDI+ object layer (gdiplus/win/GdiPlus.h).
#include "gdiplus/win/GdiPlus_Private.h"

// ---------------------------------------------------------------------------
// TGPMatrix

TGPMatrix::TGPMatrix()
{
    // M starts as null so that FNativeHandle holds null when GDI+ makes no matrix. The other
    // constructors in this file follow the same pattern.
    gp::GpMatrix* M = nullptr;
    GdipCreateMatrix(&M);
    FNativeHandle = M;
}

// The numbers apply to row vectors: x' = M11*x + M21*y + DX and y' = M12*x + M22*y + DY. With (2,
// 0, 0, 3, 10, 20) the point (1, 1) goes to (12, 23).
TGPMatrix::TGPMatrix(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY)
{
    gp::GpMatrix* M = nullptr;
    GdipCreateMatrix2(M11, M12, M21, M22, DX, DY, &M);
    FNativeHandle = M;
}

// Builds the affine map that carries Rect onto a parallelogram. The points are the images of its
// upper left, upper right and lower left corners, and the fourth corner follows from them.
TGPMatrix::TGPMatrix(const TGPRectF& Rect, const TGPPlgPointsF& DstPlg)
{
    gp::GpMatrix* M = nullptr;
    GdipCreateMatrix3(RF(&Rect), PF(DstPlg), &M);
    FNativeHandle = M;
}

TGPMatrix::TGPMatrix(const TGPRect& Rect, const TGPPlgPoints& DstPlg)
{
    gp::GpMatrix* M = nullptr;
    GdipCreateMatrix3I(RI(&Rect), PI(DstPlg), &M);
    FNativeHandle = M;
}

// Each wrapper frees its own native matrix, so two wrappers must not share one handle.
TGPMatrix::~TGPMatrix() { GdipDeleteMatrix(Nat<gp::GpMatrix>(this)); }

bool TGPMatrix::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPMatrix>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

TGPStatus IGPMatrix::GetMatrixElements(TGPMatrixElements& Elements)
{
    // GDI+ writes six floats from this address on, so M11, M12, M21, M22, DX and DY must stay
    // adjacent and in this order in TGPMatrixElements.
    return GdipGetMatrixElements(Nat<gp::GpMatrix>(this), &Elements.M11);
}

TGPStatus IGPMatrix::SetMatrixElements(const TGPMatrixElements& E)
{
    return SetMatrixElements(E.M11, E.M12, E.M21, E.M22, E.DX, E.DY);
}

Single IGPMatrix::GetOffsetX()
{
    TGPMatrixElements E;
    GetMatrixElements(E);
    return E.DX;
}

Single IGPMatrix::GetOffsetY()
{
    TGPMatrixElements E;
    GetMatrixElements(E);
    return E.DY;
}

bool IGPMatrix::IsMatrixInvertible()
{
    // Preset to FALSE, so a failed call reads as "not invertible".
    BOOL R = FALSE;
    GdipIsMatrixInvertible(Nat<gp::GpMatrix>(this), &R);
    return R != FALSE;
}

bool IGPMatrix::IsMatrixIdentity()
{
    BOOL R = FALSE;
    GdipIsMatrixIdentity(Nat<gp::GpMatrix>(this), &R);
    return R != FALSE;
}

// The native matrix is copied, not shared: the new wrapper's destructor deletes its own copy, and
// later changes to either leave the other alone.
TGPPtr<IGPMatrix> IGPMatrix::Clone()
{
    gp::GpMatrix* M = nullptr;
    GdipCloneMatrix(Nat<gp::GpMatrix>(this), &M);
    return TGPPtr<IGPMatrix>(new TGPMatrix(M));
}

// Writes the identity, which maps each point to itself.
TGPStatus IGPMatrix::Reset() { return SetMatrixElements(1, 0, 0, 1, 0, 0); }

TGPStatus IGPMatrix::SetMatrixElements(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY)
{
    return GdipSetMatrixElements(Nat<gp::GpMatrix>(this), M11, M12, M21, M22, DX, DY);
}

// Order matters because matrix products do not commute: prepended, Matrix acts on a point before
// what is already held; appended, it acts after.
TGPStatus IGPMatrix::MultiplyMatrix(const TGPPtr<IGPMatrix>& Matrix, Integer Order)
{
    return GdipMultiplyMatrix(Nat<gp::GpMatrix>(this), Nat<gp::GpMatrix>(Matrix), MO(Order));
}

TGPStatus IGPMatrix::TranslateMatrix(Single OffsetX, Single OffsetY, Integer Order)
{
    return GdipTranslateMatrix(Nat<gp::GpMatrix>(this), OffsetX, OffsetY, MO(Order));
}

TGPStatus IGPMatrix::ScaleMatrix(Single ScaleX, Single ScaleY, Integer Order)
{
    return GdipScaleMatrix(Nat<gp::GpMatrix>(this), ScaleX, ScaleY, MO(Order));
}

TGPStatus IGPMatrix::RotateMatrix(Single Angle, Integer Order)
{
    return GdipRotateMatrix(Nat<gp::GpMatrix>(this), Angle, MO(Order));
}

// Moves Center to the origin, rotates there and moves back. With an identity matrix, Angle 90 and
// Center (10, 0), the point (11, 0) goes to (1, 0), then (0, 1), then (10, 1), while Center itself
// stays put.
TGPStatus IGPMatrix::RotateAt(Single Angle, const TGPPointF& Center, Integer Order)
{
    gp::GpMatrix* M = Nat<gp::GpMatrix>(this);
    // Appended steps act in the order of the calls. Any other Order takes the prepend branch
    // below, where the last call acts first on a point, so the two translations are swapped there.
    if (Order == gp::MatrixOrderAppend) {
        GdipTranslateMatrix(M, -Center.X, -Center.Y, gp::MatrixOrderAppend);
        GdipRotateMatrix(M, Angle, gp::MatrixOrderAppend);
        return GdipTranslateMatrix(M, Center.X, Center.Y, gp::MatrixOrderAppend);
    }
    GdipTranslateMatrix(M, Center.X, Center.Y, gp::MatrixOrderPrepend);
    GdipRotateMatrix(M, Angle, gp::MatrixOrderPrepend);
    return GdipTranslateMatrix(M, -Center.X, -Center.Y, gp::MatrixOrderPrepend);
}

TGPStatus IGPMatrix::ShearMatrix(Single ShearX, Single ShearY, Integer Order)
{
    return GdipShearMatrix(Nat<gp::GpMatrix>(this), ShearX, ShearY, MO(Order));
}

// A singular matrix has no inverse and gives an error status; IsMatrixInvertible tells beforehand.
TGPStatus IGPMatrix::InvertMatrix() { return GdipInvertMatrix(Nat<gp::GpMatrix>(this)); }

TGPStatus IGPMatrix::TransformPoint(TGPPointF& Point)
{
    return GdipTransformMatrixPoints(Nat<gp::GpMatrix>(this), PF(&Point), 1);
}

TGPStatus IGPMatrix::TransformPointI(TGPPoint& Point)
{
    return GdipTransformMatrixPointsI(Nat<gp::GpMatrix>(this), PI(&Point), 1);
}

TGPStatus IGPMatrix::TransformPoints(std::span<TGPPointF> Points)
{
    // The check comes before the span's pointer and length go to GDI+. The points are then
    // overwritten in place.
    NotEmpty(Points);
    return GdipTransformMatrixPoints(Nat<gp::GpMatrix>(this), PF(Points.data()), Len(Points));
}

TGPStatus IGPMatrix::TransformPointsI(std::span<TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipTransformMatrixPointsI(Nat<gp::GpMatrix>(this), PI(Points.data()), Len(Points));
}

// Transforms a direction, not a position: DX and DY are left out. With (1, 0, 0, 1, 10, 20) the
// vector (3, 4) stays (3, 4), where TransformPoint gives (13, 24).
TGPStatus IGPMatrix::VectorTransformPoint(TGPPointF& Point)
{
    return GdipVectorTransformMatrixPoints(Nat<gp::GpMatrix>(this), PF(&Point), 1);
}

TGPStatus IGPMatrix::VectorTransformPointI(TGPPoint& Point)
{
    return GdipVectorTransformMatrixPointsI(Nat<gp::GpMatrix>(this), PI(&Point), 1);
}

TGPStatus IGPMatrix::VectorTransformPoints(std::span<TGPPointF> Points)
{
    NotEmpty(Points);
    return GdipVectorTransformMatrixPoints(Nat<gp::GpMatrix>(this), PF(Points.data()), Len(Points));
}

TGPStatus IGPMatrix::VectorTransformPointsI(std::span<TGPPoint> Points)
{
    NotEmpty(Points);
    return GdipVectorTransformMatrixPointsI(Nat<gp::GpMatrix>(this), PI(Points.data()), Len(Points));
}

bool IGPMatrix::Equals(const TGPPtr<IGPMatrix>& Matrix)
{
    BOOL R = FALSE;
    GdipIsMatrixEqual(Nat<gp::GpMatrix>(this), Nat<gp::GpMatrix>(Matrix), &R);
    return R != FALSE;
}
