/*
 * Maps points between source and destination coordinates through a matrix, a perspective
 * quadrilateral or a field of vectors, in integer, 16.16 fixed and Single form. Setters store a
 * value and call Changed, which clears FTransformValid. The public point forms then run
 * ValidateTransform when that flag is clear, and it rebuilds the inverse matrices, fixed copies
 * and scales that the mappings read. The virtual mapping operations do not check the flag
 * themselves, so code that calls them directly must validate first. In the base class integer
 * forms lead to fixed ones and fixed ones to float ones, so a subclass may override just the float
 * form.
 */
#include "Component/Raster32/Ras32_Transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Component/Raster32/Ras32_Bindings.h"
#include "Component/Raster32/Ras32_Math.h"
#include "framework/runtime/SysUtils.h"

namespace {

// 32-bit sums of fixed values wrap as the processor's adds do (a coordinate
// far outside any bitmap is no error).
inline TFixed AddFixed(TFixed A, TFixed B) { return static_cast<TFixed>(static_cast<Cardinal>(A) + static_cast<Cardinal>(B)); }
inline TFixed AddFixed(TFixed A, TFixed B, TFixed C) { return AddFixed(AddFixed(A, B), C); }
// Subtracts as unsigned because overflow of signed integers is undefined in C++, while unsigned
// arithmetic wraps.
inline TFixed SubFixed(TFixed A, TFixed B) { return static_cast<TFixed>(static_cast<Cardinal>(A) - static_cast<Cardinal>(B)); }

// 98304 gives 1.5. A Single holds 24 significant bits, so from 256.0 (2^24 in fixed form) upwards
// the lowest fraction bits can be lost.
inline Single FixedToSingle(TFixed V) { return static_cast<Single>(V) / 65536.0f; }

TFloatMatrix MakeIdentity()
{
    // The matrix starts zeroed by its member initialiser, so setting the diagonal is enough.
    TFloatMatrix M;
    M[0][0] = M[1][1] = M[2][2] = 1;
    return M;
}

}  // namespace

const TFloatMatrix IdentityFloatMatrix = MakeIdentity();

// ---------------------------------------------------------------------------
// Matrices

Single MatrixDeterminant(const TFloatMatrix& M)
{
    // Expands along column 0. For an affine matrix this is the factor by which areas grow: scales
    // of 2 and 3 give 6.
    return M[0][0] * (M[1][1] * M[2][2] - M[2][1] * M[1][2]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
           M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
}

void MatrixAdjoint(TFloatMatrix& M)
{
    // The copy is needed because the elements are overwritten one after another while later ones
    // still need the old values. A matrix times its adjugate is the determinant times the
    // identity, which is why MatrixInvert finishes by scaling with 1 / D.
    const TFloatMatrix T = M;
    M[0][0] = T[1][1] * T[2][2] - T[1][2] * T[2][1];
    M[0][1] = -(T[0][1] * T[2][2] - T[0][2] * T[2][1]);
    M[0][2] = T[0][1] * T[1][2] - T[0][2] * T[1][1];
    M[1][0] = -(T[1][0] * T[2][2] - T[1][2] * T[2][0]);
    M[1][1] = T[0][0] * T[2][2] - T[0][2] * T[2][0];
    M[1][2] = -(T[0][0] * T[1][2] - T[0][2] * T[1][0]);
    M[2][0] = T[1][0] * T[2][1] - T[1][1] * T[2][0];
    M[2][1] = -(T[0][0] * T[2][1] - T[0][1] * T[2][0]);
    M[2][2] = T[0][0] * T[1][1] - T[0][1] * T[1][0];
}

void MatrixScale(TFloatMatrix& M, Single Factor)
{
    for (auto& Column : M.V)
        for (Single& E : Column) E *= Factor;
}

void MatrixInvert(TFloatMatrix& M)
{
    Single D = MatrixDeterminant(M);
    // The limit is absolute, so it also catches strong reductions: a scale of 0.003 on both axes
    // has determinant 0.000009 and yields the identity, while 0.004 gives 0.000016 and is
    // inverted.
    if (std::fabs(D) < 1e-5f) {
        M = IdentityFloatMatrix;
        return;
    }
    // D has to be taken before this call, which replaces the elements the determinant is computed
    // from.
    MatrixAdjoint(M);
    MatrixScale(M, 1 / D);
}

TFloatMatrix MatrixMultiply(const TFloatMatrix& M1, const TFloatMatrix& M2)
{
    TFloatMatrix R;
    // Column c of the result is M1 applied to column c of M2, which is what makes M2 act on a
    // point first. Swapping the arguments changes the mapping.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) R[c][r] = M1[0][r] * M2[c][0] + M1[1][r] * M2[c][1] + M1[2][r] * M2[c][2];
    return R;
}

TVector3f MatrixApply(const TFloatMatrix& M, const TVector3f& V)
{
    TVector3f R;
    // There is no division by the third component. With V[2] = 1 the translation column counts in
    // full; with V[2] = 0 it drops out, as suits a direction.
    for (int r = 0; r < 3; ++r) R[r] = M[0][r] * V[0] + M[1][r] * V[1] + M[2][r] * V[2];
    return R;
}

TFixedMatrix FixedMatrixOf(const TFloatMatrix& M)
{
    TFixedMatrix R;
    // Rounding shifts an element by at most half of 1/65536, an error that grows with the
    // coordinate it multiplies: about 0.008 pixel at coordinate 1000.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) R[c][r] = FloatToFixed(M[c][r]);
    return R;
}

// ---------------------------------------------------------------------------
// TTransformation

void TTransformation::SetSrcRect(const TFloatRect& Value)
{
    FSrcRect = Value;
    Changed();
}

void TTransformation::Changed()
{
    // The flag is cleared before the notification, so a listener that maps a point at once gets
    // freshly computed data.
    FTransformValid = false;
    TNotifiablePersistent::Changed();
}

TPoint TTransformation::Transform(const TPoint& P)
{
    // Validation is put off until a point is mapped, so a run of setter calls costs one
    // recomputation. If ValidateTransform throws, the flag stays clear and the next call tries
    // again.
    if (!FTransformValid) ValidateTransform();
    TPoint R;
    TransformInt(P.X, P.Y, R.X, R.Y);
    return R;
}

TFixedPoint TTransformation::Transform(const TFixedPoint& P)
{
    if (!FTransformValid) ValidateTransform();
    TFixedPoint R;
    TransformFixed(P.X, P.Y, R.X, R.Y);
    return R;
}

TFloatPoint TTransformation::Transform(const TFloatPoint& P)
{
    if (!FTransformValid) ValidateTransform();
    TFloatPoint R;
    TransformFloat(P.X, P.Y, R.X, R.Y);
    return R;
}

TPoint TTransformation::ReverseTransform(const TPoint& P)
{
    if (!FTransformValid) ValidateTransform();
    TPoint R;
    ReverseTransformInt(P.X, P.Y, R.X, R.Y);
    return R;
}

TFixedPoint TTransformation::ReverseTransform(const TFixedPoint& P)
{
    if (!FTransformValid) ValidateTransform();
    TFixedPoint R;
    ReverseTransformFixed(P.X, P.Y, R.X, R.Y);
    return R;
}

TFloatPoint TTransformation::ReverseTransform(const TFloatPoint& P)
{
    if (!FTransformValid) ValidateTransform();
    TFloatPoint R;
    ReverseTransformFloat(P.X, P.Y, R.X, R.Y);
    return R;
}

TFloatRect TTransformation::GetTransformedBounds(const TFloatRect& ASrcRect) { return ASrcRect; }

void TTransformation::ReverseTransformInt(Integer DstX, Integer DstY, Integer& SrcX, Integer& SrcY)
{
    TFixed X, Y;
    // The call is virtual: a subclass with its own fixed form gets used here, otherwise the base
    // form goes on to the float one. Whole coordinates must fit 16.16, that is -32768 to 32767.
    ReverseTransformFixed(IntToFixed(DstX), IntToFixed(DstY), X, Y);
    SrcX = FixedRoundInt(X);
    SrcY = FixedRoundInt(Y);
}

void TTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY)
{
    Single X, Y;
    // Passing through Single costs precision for large coordinates, so the affine, projective and
    // remap classes override this with fixed arithmetic.
    ReverseTransformFloat(FixedToSingle(DstX), FixedToSingle(DstY), X, Y);
    SrcX = FloatToFixed(X);
    SrcY = FloatToFixed(Y);
}

void TTransformation::ReverseTransformFloat(Single, Single, Single&, Single&)
{
    // The end of the chain: integer and fixed calls arrive here too when a subclass overrides none
    // of the three forms. ClassName is virtual, so the message names the actual class.
    throw ETransformNotImplemented(Format(u"Reverse transformation is not implemented in %s.", {ClassName()}));
}

void TTransformation::TransformInt(Integer SrcX, Integer SrcY, Integer& DstX, Integer& DstY)
{
    TFixed X, Y;
    TransformFixed(IntToFixed(SrcX), IntToFixed(SrcY), X, Y);
    DstX = FixedRoundInt(X);
    DstY = FixedRoundInt(Y);
}

void TTransformation::TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY)
{
    Single X, Y;
    TransformFloat(FixedToSingle(SrcX), FixedToSingle(SrcY), X, Y);
    DstX = FloatToFixed(X);
    DstY = FloatToFixed(Y);
}

void TTransformation::TransformFloat(Single, Single, Single&, Single&)
{
    // TRemapTransformation has no forward forms, so its forward mappings end here, once validation
    // has succeeded.
    throw ETransformNotImplemented(Format(u"Forward transformation is not implemented in %s.", {ClassName()}));
}

// ---------------------------------------------------------------------------
// TAffineTransformation

TAffineTransformation::TAffineTransformation() { Clear(); }

void TAffineTransformation::Clear()
{
    // Drops the accumulated steps but leaves the source rectangle as it is.
    Matrix = IdentityFloatMatrix;
    Changed();
}

void TAffineTransformation::ApplyStep(const TFloatMatrix& Step)
{
    // The step goes on the left so that it acts after the earlier ones. Scale(2) followed by
    // Translate(10, 0) sends x = 3 to 16; the opposite order sends it to 26. Matrix is public, and
    // code that writes it directly must call Changed itself, or the inverse and fixed copies stay
    // stale.
    Matrix = MatrixMultiply(Step, Matrix);
    Changed();
}

void TAffineTransformation::Translate(Single Dx, Single Dy)
{
    TFloatMatrix T = IdentityFloatMatrix;
    T[2][0] = Dx;
    T[2][1] = Dy;
    ApplyStep(T);
}

void TAffineTransformation::Scale(Single Sx, Single Sy)
{
    TFloatMatrix T = IdentityFloatMatrix;
    T[0][0] = Sx;
    T[1][1] = Sy;
    ApplyStep(T);
}

void TAffineTransformation::Scale(Single Value) { Scale(Value, Value); }

void TAffineTransformation::Skew(Single Fx, Single Fy)
{
    TFloatMatrix T = IdentityFloatMatrix;
    // The factors are slopes, not angles: x gains Fx times y and y gains Fy times x, both from the
    // unskewed point. With Fx = 0.5 and Fy = 0, (0, 10) goes to (5, 10).
    T[1][0] = Fx;
    T[0][1] = Fy;
    ApplyStep(T);
}

void TAffineTransformation::Rotate(Single Alpha)
{
    // Degrees become radians in double precision, and the sine and cosine are rounded to Single at
    // the end.
    double A = static_cast<double>(Alpha) * 0.017453292519943295;
    Single S = static_cast<Single>(std::sin(A)), C = static_cast<Single>(std::cos(A));
    TFloatMatrix T = IdentityFloatMatrix;
    // This gives x' = C x + S y and y' = -S x + C y. At 90 degrees (1, 0) goes to about (0, -1),
    // which is upwards when y points down.
    T[0][0] = C;
    T[1][0] = S;
    T[0][1] = -S;
    T[1][1] = C;
    ApplyStep(T);
}

void TAffineTransformation::Rotate(Single Cx, Single Cy, Single Alpha)
{
    bool Shifted = Cx != 0 || Cy != 0;
    // Moves the centre to the origin, turns, and moves it back, so (Cx, Cy) stays in place apart
    // from rounding. Both shifts are skipped when the centre already is the origin.
    if (Shifted) Translate(-Cx, -Cy);
    Rotate(Alpha);
    if (Shifted) Translate(Cx, Cy);
    // Each step above has already run Changed, so a shifted rotation runs it four times in total
    // and an unshifted one twice.
    Changed();
}

TFloatRect TAffineTransformation::GetTransformedBounds(const TFloatRect& ASrcRect)
{
    // All four corners are needed because a rotation, skew or mirroring can make any of them the
    // outermost. An affine image of a rectangle lies within the box of its mapped corners.
    const TFloatPoint Corners[4] = {{ASrcRect.Left, ASrcRect.Top},
                                    {ASrcRect.Right, ASrcRect.Top},
                                    {ASrcRect.Left, ASrcRect.Bottom},
                                    {ASrcRect.Right, ASrcRect.Bottom}};
    // Starts inside out, with the minima at the largest Single and the maxima at the lowest, so
    // the first corner replaces all four.
    TFloatRect R{std::numeric_limits<Single>::max(), std::numeric_limits<Single>::max(),
                 std::numeric_limits<Single>::lowest(), std::numeric_limits<Single>::lowest()};
    for (const TFloatPoint& P : Corners) {
        // Reads the forward matrix directly, so the bounds are right even before validation.
        Single X = Matrix[0][0] * P.X + Matrix[1][0] * P.Y + Matrix[2][0];
        Single Y = Matrix[0][1] * P.X + Matrix[1][1] * P.Y + Matrix[2][1];
        R.Left = std::min(R.Left, X);
        R.Right = std::max(R.Right, X);
        R.Top = std::min(R.Top, Y);
        R.Bottom = std::max(R.Bottom, Y);
    }
    return R;
}

void TAffineTransformation::ValidateTransform()
{
    FInverseMatrix = Matrix;
    // The inverse is computed in Single and rounded to fixed afterwards, so rounding errors of the
    // fixed forward matrix do not enter it.
    MatrixInvert(FInverseMatrix);
    FInverseFixedMatrix = FixedMatrixOf(FInverseMatrix);
    FFixedMatrix = FixedMatrixOf(Matrix);
    FTransformValid = true;
}

void TAffineTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY)
{
    const TFixedMatrix& M = FInverseFixedMatrix;
    // The products come back as 16.16 values, so the translation column is added as it is. The
    // third row is ignored, which is correct as long as the matrix is affine.
    SrcX = AddFixed(FixedMultiply(M[0][0], DstX), FixedMultiply(M[1][0], DstY), M[2][0]);
    SrcY = AddFixed(FixedMultiply(M[0][1], DstX), FixedMultiply(M[1][1], DstY), M[2][1]);
}

void TAffineTransformation::ReverseTransformFloat(Single DstX, Single DstY, Single& SrcX, Single& SrcY)
{
    const TFloatMatrix& M = FInverseMatrix;
    SrcX = M[0][0] * DstX + M[1][0] * DstY + M[2][0];
    SrcY = M[0][1] * DstX + M[1][1] * DstY + M[2][1];
}

void TAffineTransformation::TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY)
{
    const TFixedMatrix& M = FFixedMatrix;
    DstX = AddFixed(FixedMultiply(M[0][0], SrcX), FixedMultiply(M[1][0], SrcY), M[2][0]);
    DstY = AddFixed(FixedMultiply(M[0][1], SrcX), FixedMultiply(M[1][1], SrcY), M[2][1]);
}

void TAffineTransformation::TransformFloat(Single SrcX, Single SrcY, Single& DstX, Single& DstY)
{
    // Uses Matrix itself, not derived data, so unlike the fixed form it gives current results even
    // without validation.
    DstX = Matrix[0][0] * SrcX + Matrix[1][0] * SrcY + Matrix[2][0];
    DstY = Matrix[0][1] * SrcX + Matrix[1][1] * SrcY + Matrix[2][1];
}

// ---------------------------------------------------------------------------
// TProjectiveTransformation

void TProjectiveTransformation::SetCorner(Single& Corner, Single Value)
{
    // Corner refers to one of the eight coordinate members. It is stored before Changed so that
    // listeners see the new value; moving a whole quadrilateral notifies once per coordinate.
    Corner = Value;
    Changed();
}

void TProjectiveTransformation::SetX0(Single Value) { SetCorner(Wx0, Value); }
void TProjectiveTransformation::SetX1(Single Value) { SetCorner(Wx1, Value); }
void TProjectiveTransformation::SetX2(Single Value) { SetCorner(Wx2, Value); }
void TProjectiveTransformation::SetX3(Single Value) { SetCorner(Wx3, Value); }
void TProjectiveTransformation::SetY0(Single Value) { SetCorner(Wy0, Value); }
void TProjectiveTransformation::SetY1(Single Value) { SetCorner(Wy1, Value); }
void TProjectiveTransformation::SetY2(Single Value) { SetCorner(Wy2, Value); }
void TProjectiveTransformation::SetY3(Single Value) { SetCorner(Wy3, Value); }

TFloatRect TProjectiveTransformation::GetTransformedBounds(const TFloatRect&)
{
    // Reads the corner members directly, so no validation is needed.
    return TFloatRect{std::min({Wx0, Wx1, Wx2, Wx3}), std::min({Wy0, Wy1, Wy2, Wy3}),
                      std::max({Wx0, Wx1, Wx2, Wx3}), std::max({Wy0, Wy1, Wy2, Wy3})};
}

void TProjectiveTransformation::ValidateTransform()
{
    // M first maps the unit square: (0, 0), (1, 0), (1, 1) and (0, 1) go to corners 0, 1, 2 and 3.
    // It starts as zeros, so elements not set below stay 0.
    TFloatMatrix M;
    // px and py are zero when both diagonals have the same midpoint, which marks a parallelogram.
    // The test is exact, so a slight deviation takes the perspective branch.
    Single px = Wx0 - Wx1 + Wx2 - Wx3;
    Single py = Wy0 - Wy1 + Wy2 - Wy3;
    if (px == 0 && py == 0) {
        // A parallelogram: affine.
        M[0][0] = Wx1 - Wx0;
        M[1][0] = Wx2 - Wx1;
        M[2][0] = Wx0;
        M[0][1] = Wy1 - Wy0;
        M[1][1] = Wy2 - Wy1;
        M[2][1] = Wy0;
        M[2][2] = 1;
    } else {
        // g and h solve g dx1 + h dx2 = px and g dy1 + h dy2 = py by Cramer's rule, with k as the
        // determinant. Corners (0,0), (2,0), (1,1), (0,1) give px = -1, py = 0, k = -1, g = 0 and
        // h = 1. The point (1, 1) then yields (2, 2) with w = 2, which is corner 2.
        Single dx1 = Wx1 - Wx2, dx2 = Wx3 - Wx2, dy1 = Wy1 - Wy2, dy2 = Wy3 - Wy2;
        Single k = dx1 * dy2 - dx2 * dy1;
        // k is 0 when corners 1, 2 and 3 lie on one line. M then stays zero, w is 0 for every
        // point, and the forward mappings send them outside.
        if (k != 0) {
            k = 1 / k;
            Single g = (px * dy2 - py * dx2) * k;
            Single h = (dx1 * py - dy1 * px) * k;
            M[0][0] = Wx1 - Wx0 + g * Wx1;
            M[1][0] = Wx3 - Wx0 + h * Wx3;
            M[2][0] = Wx0;
            M[0][1] = Wy1 - Wy0 + g * Wy1;
            M[1][1] = Wy3 - Wy0 + h * Wy3;
            M[2][1] = Wy0;
            M[0][2] = g;
            M[1][2] = h;
            M[2][2] = 1;
        }  // else a degenerate quadrilateral: the zero matrix
    }
    // The source rectangle onto the unit square first. Of an empty source
    // rectangle there is no such map: every point goes outside.
    Single SrcW = FSrcRect.Right - FSrcRect.Left, SrcH = FSrcRect.Bottom - FSrcRect.Top;
    // Just a width or height of exactly 0 counts as empty here; a negative one passes and mirrors
    // the source.
    FEmptySource = SrcW == 0 || SrcH == 0;
    if (!FEmptySource) {
        TFloatMatrix S = IdentityFloatMatrix;
        S[0][0] = 1 / SrcW;
        S[1][1] = 1 / SrcH;
        M = MatrixMultiply(M, S);
        // Multiplying on the right makes this shift act before S, and both before the
        // quadrilateral. For a source from x = 10 to 30, x = 20 becomes 10 and then 0.5.
        TFloatMatrix T = IdentityFloatMatrix;
        T[2][0] = -FSrcRect.Left;
        T[2][1] = -FSrcRect.Top;
        M = MatrixMultiply(M, T);
    }
    FMatrix = M;
    FInverseMatrix = M;
    MatrixInvert(FInverseMatrix);
    FFixedMatrix = FixedMatrixOf(FMatrix);
    FInverseFixedMatrix = FixedMatrixOf(FInverseMatrix);
    FTransformValid = true;
}

namespace {

// The projective float mapping with M; a point without image (w = 0) goes outside.
void ProjectFloat(const TFloatMatrix& M, Single X, Single Y, Single& OutX, Single& OutY)
{
    EndPixelOps();
    // w is tested before dividing. It is 1 throughout for a parallelogram, which skips the
    // division below; a negative w is divided like other values.
    Single W = X * M[0][2] + Y * M[1][2] + M[2][2];
    if (W == 0) {
        OutX = OutY = OutsideCoordinate;
        return;
    }
    Single PX = X * M[0][0] + Y * M[1][0] + M[2][0];
    Single PY = X * M[0][1] + Y * M[1][1] + M[2][1];
    if (W != 1) {
        W = 1 / W;
        PX *= W;
        PY *= W;
    }
    OutX = PX;
    OutY = PY;
}

void ProjectFixed(const TFixedMatrix& M, TFixed X, TFixed Y, TFixed& OutX, TFixed& OutY)
{
    // w has steps of 1/65536 here, so one too small for that becomes 0 and sends the point
    // outside, where the float form would still divide.
    TFixed W = AddFixed(FixedMultiply(M[0][2], X), FixedMultiply(M[1][2], Y), M[2][2]);
    if (W == 0) {
        OutX = OutY = OutsideFixed;
        return;
    }
    TFixed PX = AddFixed(FixedMultiply(M[0][0], X), FixedMultiply(M[1][0], Y), M[2][0]);
    TFixed PY = AddFixed(FixedMultiply(M[0][1], X), FixedMultiply(M[1][1], Y), M[2][1]);
    if (W != FixedOne) {
        EndPixelOps();
        // F is 1 / w as a real number. With w = 2.0 (131072) F is 0.5; a PX of 3.0 (196608)
        // becomes 98304, and dividing by 65536 gives 1.5 for FloatToFixed.
        Single F = 65536.0f / static_cast<Single>(W);
        // Rounded half to even; a point sent beyond the fixed range stays at its edge.
        PX = FloatToFixed(static_cast<Single>(PX) * F / 65536.0f);
        PY = FloatToFixed(static_cast<Single>(PY) * F / 65536.0f);
    }
    OutX = PX;
    OutY = PY;
}

}  // namespace

void TProjectiveTransformation::ReverseTransformInt(Integer DstX, Integer DstY, Integer& SrcX, Integer& SrcY)
{
    TFixed X, Y;
    // The empty source is handled in the fixed form called here; its outside value rounds to
    // exactly -16384.
    ReverseTransformFixed(IntToFixed(DstX), IntToFixed(DstY), X, Y);
    SrcX = FixedRoundInt(X);
    SrcY = FixedRoundInt(Y);
}

void TProjectiveTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY)
{
    // The test is needed because for an empty source ValidateTransform leaves the matrices of the
    // bare unit square, which would give ordinary-looking coordinates.
    if (FEmptySource) {
        SrcX = SrcY = OutsideFixed;
        return;
    }
    ProjectFixed(FInverseFixedMatrix, DstX, DstY, SrcX, SrcY);
}

void TProjectiveTransformation::ReverseTransformFloat(Single DstX, Single DstY, Single& SrcX, Single& SrcY)
{
    if (FEmptySource) {
        SrcX = SrcY = OutsideCoordinate;
        return;
    }
    ProjectFloat(FInverseMatrix, DstX, DstY, SrcX, SrcY);
}

void TProjectiveTransformation::TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY)
{
    // The forward forms apply the same rule, so an empty source goes outside in both directions.
    if (FEmptySource) {
        DstX = DstY = OutsideFixed;
        return;
    }
    ProjectFixed(FFixedMatrix, SrcX, SrcY, DstX, DstY);
}

void TProjectiveTransformation::TransformFloat(Single SrcX, Single SrcY, Single& DstX, Single& DstY)
{
    if (FEmptySource) {
        DstX = DstY = OutsideCoordinate;
        return;
    }
    ProjectFloat(FMatrix, SrcX, SrcY, DstX, DstY);
}

// ---------------------------------------------------------------------------
// TRemapTransformation

TRemapTransformation::TRemapTransformation() : FVectorMap(std::make_unique<TVectorMap>()) { FVectorMap->SetSize(1, 1); }

void TRemapTransformation::SetVectorMap(std::unique_ptr<TVectorMap> Value)
{
    // A null map is ignored and the present one kept. Other methods use FVectorMap without a null
    // test and rely on this and on the constructor's 1 x 1 map.
    if (!Value) return;
    // The previous map is destroyed here, so pointers obtained earlier from VectorMap() must not
    // be used afterwards.
    FVectorMap = std::move(Value);
    Changed();
}

void TRemapTransformation::SetMappingRect(const TFloatRect& Value)
{
    FMappingRect = Value;
    Changed();
}

void TRemapTransformation::SetOffset(const TFloatPoint& Value)
{
    // The offset is kept in three forms, one per kind of mapping. They can differ: 0.3 is 0 for
    // the integer form but about 0.3 for the fixed and float ones.
    FOffset = Value;
    FOffsetInt = RoundFloatPoint(Value);
    FOffsetFixed = FloatToFixedPoint(Value);
    Changed();
}

void TRemapTransformation::Scale(Single Sx, Single Sy)
{
    // Replaces the former factors instead of multiplying them, unlike the affine Scale: calling
    // Scale(2, 2) twice still leaves 2.
    FScalingFixed = TFixedPoint{FloatToFixed(Sx), FloatToFixed(Sy)};
    FScalingFloat = TFloatPoint{Sx, Sy};
    Changed();
}

TFloatRect TRemapTransformation::GetTransformedBounds(const TFloatRect&)
{
    constexpr Single Inf = std::numeric_limits<Single>::infinity();
    // Vectors can displace points by arbitrary amounts, so no finite box is offered;
    // HasTransformedBounds returns false to match.
    return TFloatRect{-Inf, -Inf, Inf, Inf};
}

void TRemapTransformation::ValidateTransform()
{
    // Both tests come before the divisions by the mapping size. A throw leaves FTransformValid
    // clear, so later mappings through the point forms raise it again.
    if (FloatRectIsEmpty(FSrcRect)) throw Exception(u"SrcRect is empty!");
    if (FloatRectIsEmpty(FMappingRect)) throw Exception(u"MappingRect is empty!");
    // The map's size only scales intermediate values (it cancels out of the
    // mapping); a map one pixel wide or high counts as two, which avoids the
    // division by zero without changing what the mapping means.
    Single W = static_cast<Single>(std::max(FVectorMap->Width() - 1, 1));
    Single H = static_cast<Single>(std::max(FVectorMap->Height() - 1, 1));
    FSrcTranslationFloat = TFloatPoint{FSrcRect.Left, FSrcRect.Top};
    FSrcScaleFloat = TFloatPoint{(FSrcRect.Right - FSrcRect.Left) / W, (FSrcRect.Bottom - FSrcRect.Top) / H};
    FSrcTranslationFixed = FloatToFixedPoint(FSrcTranslationFloat);
    FSrcScaleFixed = FloatToFixedPoint(FSrcScaleFloat);
    FDstTranslationFloat = TFloatPoint{FMappingRect.Left, FMappingRect.Top};
    FDstScaleFloat = TFloatPoint{W / (FMappingRect.Right - FMappingRect.Left), H / (FMappingRect.Bottom - FMappingRect.Top)};
    // Vectors are measured in destination pixels, so they take the same destination scale as the
    // point, times the user's factor.
    FCombinedScalingFloat = TFloatPoint{FDstScaleFloat.X * FScalingFloat.X, FDstScaleFloat.Y * FScalingFloat.Y};
    // Rounded from the float product, which avoids multiplying two factors that were already
    // rounded.
    FCombinedScalingFixed = FloatToFixedPoint(FCombinedScalingFloat);
    FDstTranslationFixed = FloatToFixedPoint(FDstTranslationFloat);
    FDstScaleFixed = FloatToFixedPoint(FDstScaleFloat);
    FTransformValid = true;
}

void TRemapTransformation::ReverseTransformFloat(Single DstX, Single DstY, Single& SrcX, Single& SrcY)
{
    TFloatPoint V = FVectorMap->FloatVector(DstX - FOffset.X, DstY - FOffset.Y);
    // Shifts and scales the point into map units, adds the scaled vector, then goes on to the
    // source. With a source 0 to 200, mapping 0 to 100 and a map 51 wide, the scales are 0.5 and
    // 4: x = 10 with vector 3 gives (5 + 1.5) * 4 = 26, of which 6 comes from the vector.
    SrcX = ((DstX - FDstTranslationFloat.X) * FDstScaleFloat.X + V.X * FCombinedScalingFloat.X) * FSrcScaleFloat.X +
           FSrcTranslationFloat.X;
    SrcY = ((DstY - FDstTranslationFloat.Y) * FDstScaleFloat.Y + V.Y * FCombinedScalingFloat.Y) * FSrcScaleFloat.Y +
           FSrcTranslationFloat.Y;
}

void TRemapTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY)
{
    // The same formula as the float form in 16.16. The vector is looked up at a fractional
    // position, so the offset keeps its fraction.
    TFixedPoint V = FVectorMap->FixedVector(SubFixed(DstX, FOffsetFixed.X), SubFixed(DstY, FOffsetFixed.Y));
    SrcX = AddFixed(FixedMultiply(AddFixed(FixedMultiply(SubFixed(DstX, FDstTranslationFixed.X), FDstScaleFixed.X),
                                           FixedMultiply(V.X, FCombinedScalingFixed.X)),
                                  FSrcScaleFixed.X),
                    FSrcTranslationFixed.X);
    SrcY = AddFixed(FixedMultiply(AddFixed(FixedMultiply(SubFixed(DstY, FDstTranslationFixed.Y), FDstScaleFixed.Y),
                                           FixedMultiply(V.Y, FCombinedScalingFixed.Y)),
                                  FSrcScaleFixed.Y),
                    FSrcTranslationFixed.Y);
}

void TRemapTransformation::ReverseTransformInt(Integer DstX, Integer DstY, Integer& SrcX, Integer& SrcY)
{
    // Uses the rounded offset so that the position is a whole map pixel, which IntVector can read
    // directly after the range test below.
    Integer MX = DstX - FOffsetInt.X, MY = DstY - FOffsetInt.Y;
    TFixedPoint V;
    // The map's own pixel; outside the map there is no displacement (and nothing to read).
    if (MX >= 0 && MY >= 0 && MX < FVectorMap->Width() && MY < FVectorMap->Height()) V = FVectorMap->IntVector(MX, MY);
    TFixed X = IntToFixed(DstX), Y = IntToFixed(DstY);
    // The formula is repeated instead of calling ReverseTransformFixed, which would look the
    // vector up with the fractional offset.
    SrcX = FixedRoundInt(AddFixed(
        FixedMultiply(AddFixed(FixedMultiply(SubFixed(X, FDstTranslationFixed.X), FDstScaleFixed.X),
                               FixedMultiply(V.X, FCombinedScalingFixed.X)),
                      FSrcScaleFixed.X),
        FSrcTranslationFixed.X));
    SrcY = FixedRoundInt(AddFixed(
        FixedMultiply(AddFixed(FixedMultiply(SubFixed(Y, FDstTranslationFixed.Y), FDstScaleFixed.Y),
                               FixedMultiply(V.Y, FCombinedScalingFixed.Y)),
                      FSrcScaleFixed.Y),
        FSrcTranslationFixed.Y));
}

// ---------------------------------------------------------------------------
// "Ras32_Transforms bindings"

namespace {

Single Det2x2Single_Pas(Single a, Single b, Single c, Single d) { return a * d - b * c; }
Double Det2x2Double_Pas(Double a, Double b, Double c, Double d) { return a * d - b * c; }

}  // namespace

void RegisterTransformsBindings()
{
    TFunctionRegistry* Registry = NewFunctionRegistry(u"Ras32_Transforms bindings");
    // The registry gets the address of the pointer, so that binding can redirect later calls made
    // through Det2x2Single.
    Registry->RegisterBinding(0, &Det2x2Single);
    Registry->Add(0, Det2x2Single_Pas);
    // The same routine is entered for the plain and the SSE case, so the result does not depend on
    // which entry is chosen.
    Registry->Add(0, Det2x2Single_Pas, CpuFeature(ciSSE));
    Registry->RegisterBinding(1, &Det2x2Double);
    Registry->Add(1, Det2x2Double_Pas);
    Registry->Add(1, Det2x2Double_Pas, CpuFeature(ciSSE2));
    // Comes last, once both functions have their candidates.
    Registry->RebindAll();
}

// Both pointers start at the plain routines, so they can be called even before
// RegisterTransformsBindings has run.
TDet2x2SingleProc* Det2x2Single = Det2x2Single_Pas;
TDet2x2DoubleProc* Det2x2Double = Det2x2Double_Pas;
