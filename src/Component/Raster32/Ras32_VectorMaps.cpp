/*
 * Keeps a field of 16.16 vectors in one array, row after row, samples it bilinearly, merges one
 * field into another and moves it to and from a mesh file. The samplers and Merge index FVectors
 * by FWidth and FHeight, so the three must always agree; StoreSize is where they are replaced
 * together, and it discards the old vectors. Vectors are fixed point in memory and Singles in the
 * file, converted on load and save. Merge and Clear write to the vectors without calling Changed,
 * so a caller that needs a notification has to raise it.
 */
#include "Component/Raster32/Ras32_VectorMaps.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_Math.h"
#include "framework/runtime/SysUtils.h"

namespace {

// The format names itself with these eight UTF-16 characters at offset 4.
const String MeshMagic = u"yfqLhseM";
constexpr Integer MeshHeaderSize = 32;
constexpr Integer MeshTrailerSize = 8;

// Moves a large block through a stream in pieces the stream's Integer counts can hold.
void ReadChunked(TStream& Stream, void* Buffer, size_t Bytes)
{
    for (size_t Done = 0; Done < Bytes;) {
        // Pieces are at most 16 MB: a 40 MB body moves as 16, 16 and 8. With zero bytes the loop
        // does not run, so a null buffer is fine then.
        Integer Piece = static_cast<Integer>(std::min<size_t>(Bytes - Done, size_t(1) << 24));
        Stream.ReadBuffer(static_cast<Byte*>(Buffer) + Done, Piece);
        Done += static_cast<size_t>(Piece);
    }
}

void WriteChunked(TStream& Stream, const void* Buffer, size_t Bytes)
{
    for (size_t Done = 0; Done < Bytes;) {
        Integer Piece = static_cast<Integer>(std::min<size_t>(Bytes - Done, size_t(1) << 24));
        Stream.WriteBuffer(static_cast<const Byte*>(Buffer) + Done, Piece);
        Done += static_cast<size_t>(Piece);
    }
}

inline Integer AddWrapped(Integer A, Integer B)
{
    // Added as unsigned because signed overflow is undefined; 0x7FFFFFFF + 1 wraps to the lowest
    // Integer.
    return static_cast<Integer>(static_cast<Cardinal>(A) + static_cast<Cardinal>(B));
}

}  // namespace

TFixedPoint LerpFixedVector(const TFixedPoint& A, const TFixedPoint& B, TFixed W)
{
    // FixedLerp takes the weight first and then the end vector before the start one: W = 0 gives A
    // and W = 0x10000 gives B.
    return TFixedPoint{FixedLerp(W, B.X, A.X), FixedLerp(W, B.Y, A.Y)};
}

TVectorMap::~TVectorMap()
{
    Lock();
    try {
        // Done here because virtual calls still reach TVectorMap's own StoreSize while this
        // destructor runs; in the base destructor they no longer would. An exception leaving a
        // destructor would end the program, hence the catch, and Unlock runs in either case.
        SetSize(0, 0);
    } catch (...) {
        // Releasing cannot fail in a way a destructor could report.
    }
    Unlock();
}

void TVectorMap::StoreSize(Integer& Width, Integer& Height, Integer NewWidth, Integer NewHeight)
{
    // Swapping with an empty vector really frees the memory, which clear() would not, so the old
    // and new fields never exist side by side. The size is zeroed along with it, so a throw below
    // leaves an empty map rather than a size without vectors.
    TArrayOfFixedVector().swap(FVectors);
    Width = 0;
    Height = 0;
    // Multiplied in 64 bits, since 65536 x 65536 does not fit an Integer.
    Int64 Count = static_cast<Int64>(NewWidth) * NewHeight;
    if (NewWidth > 0 && NewHeight > 0) {
        if (Count > MaxAddressablePixels) throw Exception(u"Can't allocate VectorMap!");
        try {
            FVectors.resize(static_cast<size_t>(Count));  // value-initialised: all (0, 0)
        } catch (const std::bad_alloc&) {
            throw Exception(u"Can't allocate VectorMap!");
        }
    }
    // The new size is passed on only once its vectors exist.
    TCustomMap::StoreSize(Width, Height, NewWidth, NewHeight);
}

void TVectorMap::Clear()
{
    // Each vector is two 32-bit values, hence twice the count.
    if (!FVectors.empty())
        FillDwords(reinterpret_cast<Cardinal*>(FVectors.data()), static_cast<Integer>(FVectors.size() * 2), 0);
}

bool TVectorMap::Empty() const { return FWidth == 0 || FHeight == 0 || FVectors.empty(); }

void TVectorMap::SetVectorCombineMode(TVectorCombineMode Value)
{
    // Setting the mode it already has raises no notification.
    if (FVectorCombineMode == Value) return;
    FVectorCombineMode = Value;
    Changed();
}

TFixedPoint TVectorMap::IntVectorSafe(Integer X, Integer Y) const
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return TFixedPoint{};
    return IntVector(X, Y);
}

TFixedPoint TVectorMap::FixedVector(TFixed X, TFixed Y) const
{
    // The shift rounds down, so X = -0.5 gives column -1 and counts as outside.
    Integer ix = X >> 16, iy = Y >> 16;
    if (ix < 0 || iy < 0 || ix > FWidth - 1 || iy > FHeight - 1) return TFixedPoint{};
    // Offsets to the neighbours: one entry to the right and one row down. On the last column or
    // row they are 0, so the vector is blended with itself and nothing past the array is read.
    Integer Right = ix < FWidth - 1 ? 1 : 0;
    Integer Lower = iy < FHeight - 1 ? FWidth : 0;
    const TFixedPoint* P = &FVectors[static_cast<size_t>(iy) * FWidth + ix];
    // The fraction is the blend weight: X = 0x18000 is column 1 with weight 0x8000, halfway to
    // column 2.
    TFixed fx = X & 0xFFFF, fy = Y & 0xFFFF;
    TFixedPoint Top = LerpFixedVector(P[0], P[Right], fx);
    TFixedPoint Bottom = LerpFixedVector(P[Lower], P[Lower + Right], fx);
    return LerpFixedVector(Top, Bottom, fy);
}

TFixedPoint TVectorMap::FixedVectorSafe(TFixed X, TFixed Y) const
{
    Integer ix = X >> 16, iy = Y >> 16;
    TFixed fx = X & 0xFFFF, fy = Y & 0xFFFF;
    // Each corner is checked by itself, so the field fades out across the border: at X = -0.5, Y =
    // 0 the result is half the vector at (0, 0), where FixedVector gives (0, 0).
    TFixedPoint Top = LerpFixedVector(IntVectorSafe(ix, iy), IntVectorSafe(ix + 1, iy), fx);
    TFixedPoint Bottom = LerpFixedVector(IntVectorSafe(ix, iy + 1), IntVectorSafe(ix + 1, iy + 1), fx);
    return LerpFixedVector(Top, Bottom, fy);
}

TFloatPoint TVectorMap::FloatVector(Single X, Single Y) const
{
    return FixedToFloatPoint(FixedVector(FloatToFixed(X), FloatToFixed(Y)));
}

void TVectorMap::Merge(Integer DstLeft, Integer DstTop, TVectorMap* Src, const TRect& SrcRect)
{
    if (!Src || Src->Empty()) throw Exception(u"Src is empty!");
    if (Empty()) throw Exception(u"Base is empty!");
    TRect S, D;
    // The returned flag is not needed: without an overlap S is all zero, Placed then has no size,
    // and the test of D below ends the merge.
    IntersectRects(S, SrcRect, Src->BoundsRect());
    TRect Placed{DstLeft, DstTop, DstLeft + (S.Right - S.Left), DstTop + (S.Bottom - S.Top)};
    IntersectRects(D, Placed, BoundsRect());
    if (RectIsEmpty(D)) return;
    // Where the placed area was cut at its left or top, the source start
    // moves with it, so every vector lands where it was placed.
    Integer SrcLeft = S.Left + (D.Left - Placed.Left);
    // With S.Top = 0 and DstTop = -3, Placed starts at -3 and D at 0, so reading starts at source
    // row 3.
    Integer SrcTop = S.Top + (D.Top - Placed.Top);
    Integer W = D.Right - D.Left, H = D.Bottom - D.Top;

    // The mode and the OnVectorCombine handler both come from Src; this map's own settings play no
    // part.
    switch (Src->VectorCombineMode()) {
    case vcmAdd:
        for (Integer r = 0; r < H; ++r) {
            const TFixedPoint* F = &Src->FVectors[static_cast<size_t>(SrcTop + r) * Src->FWidth + SrcLeft];
            TFixedPoint* B = &FVectors[static_cast<size_t>(D.Top + r) * FWidth + D.Left];
            for (Integer c = 0; c < W; ++c) {
                B[c].X = AddWrapped(B[c].X, F[c].X);
                B[c].Y = AddWrapped(B[c].Y, F[c].Y);
            }
        }
        break;
    case vcmReplace:
        // memcpy requires that the source and target rows do not overlap, which holds for two
        // different maps.
        for (Integer r = 0; r < H; ++r)
            std::memcpy(&FVectors[static_cast<size_t>(D.Top + r) * FWidth + D.Left],
                        &Src->FVectors[static_cast<size_t>(SrcTop + r) * Src->FWidth + SrcLeft],
                        static_cast<size_t>(W) * sizeof(TFixedPoint));
        break;
    case vcmCustom: {
        // The progression runs from -1 to 1 across the area; an area one
        // column wide or one row high has no such progression: nothing to do.
        if (W < 2 || H < 2 || !Src->OnVectorCombine) return;
        // W = 5 gives a step of 0.5 and columns at -1, -0.5, 0, 0.5 and 1. The step is rounded to
        // 16.16, so the end can be slightly off: W = 4 steps by 43691 and ends at 65537 instead of
        // 65536.
        TFixed StepX = FloatToFixed(2.0f / static_cast<Single>(W - 1));
        TFixed StepY = FloatToFixed(2.0f / static_cast<Single>(H - 1));
        TFixedPoint P{0, -FixedOne};
        for (Integer r = 0; r < H; ++r, P.Y += StepY) {
            const TFixedPoint* F = &Src->FVectors[static_cast<size_t>(SrcTop + r) * Src->FWidth + SrcLeft];
            TFixedPoint* B = &FVectors[static_cast<size_t>(D.Top + r) * FWidth + D.Left];
            P.X = -FixedOne;
            // The handler receives the base vector by reference and changes it in place.
            for (Integer c = 0; c < W; ++c, P.X += StepX) Src->OnVectorCombine(F[c], P, B[c]);
        }
        break;
    }
    }
}

TRect TVectorMap::GetTrimmedBounds() const
{
    TRect Result{};
    if (Empty()) return Result;
    auto NonZero = [](const TFixedPoint& V) { return V.X != 0 || V.Y != 0; };
    // Rows lie one after another, so the first and last non-zero entries fix the top and bottom
    // rows. In a map 4 wide with entries 5 and 10 set, rows 1 and 2 are searched and the result is
    // (1, 1, 3, 3).
    auto First = std::find_if(FVectors.begin(), FVectors.end(), NonZero);
    if (First == FVectors.end()) return Result;
    auto Last = std::find_if(FVectors.rbegin(), FVectors.rend(), NonZero);
    Integer Top = static_cast<Integer>((First - FVectors.begin()) / FWidth);
    Integer Bottom = static_cast<Integer>((FVectors.rend() - Last - 1) / FWidth) + 1;
    // Starts inverted; each row then searches only the columns that could still widen the box.
    Integer Left = FWidth, Right = 0;
    for (Integer y = Top; y < Bottom; ++y) {
        const TFixedPoint* Row = &FVectors[static_cast<size_t>(y) * FWidth];
        for (Integer x = 0; x < Left; ++x)
            if (NonZero(Row[x])) {
                Left = x;
                break;
            }
        for (Integer x = FWidth - 1; x >= Right; --x)
            if (NonZero(Row[x])) {
                Right = x + 1;
                break;
            }
    }
    return TRect{Left, Top, Right, Bottom};
}

void TVectorMap::SaveToFile(const String& FileName) const
{
    // Written from a copy: saving leaves the vectors in memory as they are.
    std::vector<Single> Body(FVectors.size() * 2);
    for (size_t i = 0; i < FVectors.size(); ++i) {
        Body[2 * i] = FVectors[i].X / 65536.0f;
        Body[2 * i + 1] = FVectors[i].Y / 65536.0f;
    }
    SaveFileAtomically(FileName, [&](TStream* File) {
        TStream& Stream = *File;
        // Four bytes here, sixteen for the name and three Integers add up to MeshHeaderSize, which
        // LoadFromFile relies on when it checks the length.
        Stream.WriteValue<Cardinal>(0x02000000);
        for (Char C : MeshMagic) Stream.WriteValue<Word>(C);
        Stream.WriteValue<Integer>(2);
        Stream.WriteValue<Integer>(FWidth);
        Stream.WriteValue<Integer>(FHeight);
        WriteChunked(Stream, Body.data(), Body.size() * sizeof(Single));
        const Byte Trailer[MeshTrailerSize] = {};
        Stream.WriteBuffer(Trailer, MeshTrailerSize);
    });
}

void TVectorMap::LoadFromFile(const String& FileName)
{
    if (!FileExists(FileName)) throw Exception(u"File not found!");
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    Int64 FileSize = Stream.Size();
    if (FileSize < MeshHeaderSize) throw EReadError(u"Stream read error");
    // Read only to move past it; its value is not checked, and neither is the Integer after the
    // name.
    Stream.ReadValue<Cardinal>();
    String Magic;
    for (int i = 0; i < 8; ++i) Magic += static_cast<Char>(Stream.ReadValue<Word>());
    if (LowerCase(Magic) != LowerCase(MeshMagic)) throw Exception(u"Bad format - Photoshop .msh expected!");
    Stream.ReadValue<Integer>();
    Integer NewWidth = Stream.ReadValue<Integer>();
    Integer NewHeight = Stream.ReadValue<Integer>();
    if (NewWidth < 0 || NewHeight < 0) throw Exception(u"Bad format - Photoshop .msh expected!");
    // The announced vectors must be in the file before anything is allocated.
    Int64 Count = static_cast<Int64>(NewWidth) * NewHeight;
    // Dividing the file size avoids overflowing Count * 8. The trailing 8 bytes are not demanded,
    // so a file that ends right after its vectors still loads.
    if (Count > (FileSize - MeshHeaderSize) / 8) throw EReadError(u"Stream read error");
    if (Count > MaxAddressablePixels) throw Exception(u"Can't allocate VectorMap!");
    std::vector<Single> Body(static_cast<size_t>(Count) * 2);
    // The whole body is read before SetSize, so a failed read leaves the current vectors
    // untouched.
    ReadChunked(Stream, Body.data(), Body.size() * sizeof(Single));
    SetSize(NewWidth, NewHeight);
    Clear();
    for (size_t i = 0; i < FVectors.size(); ++i) {
        // FloatToFixed saturates: a component of 40000 becomes 0x7FFFFFFF, and NaN becomes 0.
        FVectors[i].X = FloatToFixed(Body[2 * i]);
        FVectors[i].Y = FloatToFixed(Body[2 * i + 1]);
    }
}
