// The GDI+ object layer: values, lifetimes, argument checks, caches, codecs and
// drawing through a device context. Wine's GDI+ draws no anti-aliased edges,
// so the pixel checks sample points well inside or outside shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/runtime/SysUtils.h"
#include "gdiplus/win/GdiPlus.h"

namespace {

// A 32-bit top-down DIB section in a memory DC, cleared to transparent black.
class TSurface {
public:
    // Nothing is filled here: the tests count on a new section's memory being zero, as when all
    // 400 pixels of a 20 x 20 surface must still be 0 after a failed draw.
    TSurface(Integer W, Integer H) : Width(W), Height(H)
    {
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info.bmiHeader.biWidth = W;
        // A negative height puts the top row first, so that X + Y * Width finds a pixel.
        Info.bmiHeader.biHeight = -H;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        void* P = nullptr;
        Bitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &P, nullptr, 0);
        Bits = static_cast<Cardinal*>(P);
        DC = CreateCompatibleDC(nullptr);
        Old = SelectObject(DC, Bitmap);
    }
    ~TSurface()
    {
        // The bitmap has to leave the device context before it can be deleted, so the order of
        // these three calls matters.
        SelectObject(DC, Old);
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    // The whole 0xAARRGGBB value, alpha included. GdiFlush ends only GDI's own batch: a graphics
    // still open on the surface has to be flushed by the caller first.
    Cardinal Pixel(Integer X, Integer Y) const
    {
        GdiFlush();
        return Bits[X + Y * Width];
    }
    // Compares all 32 bits, so a black pixel that is opaque does not count as 0.
    Integer Count(Cardinal Value) const
    {
        GdiFlush();
        Integer N = 0;
        for (Integer I = 0; I < Width * Height; ++I) N += Bits[I] == Value;
        return N;
    }

    Integer Width, Height;
    HDC DC;
    HBITMAP Bitmap;
    HGDIOBJ Old;
    Cardinal* Bits = nullptr;
};

// A picture's pixels with a graphics on them, as the document draws its
// objects (GDI+'s own rasteriser, not a device context's).
struct TPicture {
    Integer Width;
    // The bitmap draws straight into this memory, so the vector must not be resized while Image
    // lives. Declared before Image and G, it is destroyed after them.
    std::vector<Cardinal> Bits;
    TGPPtr<IGPImage> Image;
    TGPPtr<IGPGraphics> G;
    TPicture(Integer W, Integer H) : Width(W), Bits(static_cast<size_t>(W) * H)
    {
        // The stride is W * 4, rows without padding, as the index sums in Read and Take expect.
        Image = TGPPtr<IGPImage>(new TGPBitmap(W, H, W * 4, PixelFormat32bppARGB, reinterpret_cast<Byte*>(Bits.data())));
        G = TGPGraphics::FromImage(Image);
    }
    void Clear()
    {
        // Drawing still pending would otherwise land after the clearing and show up in the next
        // picture.
        G->Flush();
        std::fill(Bits.begin(), Bits.end(), 0u);
    }
    // The W x H box at (X, Y), row by row.
    std::vector<Cardinal> Read(Integer X, Integer Y, Integer W, Integer H)
    {
        // The vector is read behind the back of GDI+, so whatever it still holds back has to be
        // written first.
        G->Flush();
        std::vector<Cardinal> Out;
        for (Integer Row = Y; Row < Y + H; ++Row)
            Out.insert(Out.end(), Bits.begin() + Row * Width + X, Bits.begin() + Row * Width + X + W);
        return Out;
    }
    // The same, the box cleared (clearing a large picture whole takes long).
    std::vector<Cardinal> Take(Integer X, Integer Y, Integer W, Integer H)
    {
        std::vector<Cardinal> Out = Read(X, Y, W, H);
        // Only the box is cleared. Whatever a draw left outside it stays in the picture, so a
        // caller must choose a box that holds all it drew.
        for (Integer Row = Y; Row < Y + H; ++Row) std::fill_n(Bits.begin() + Row * Width + X, W, 0u);
        return Out;
    }
};

// Wine's ntdll exports this function and Windows' does not. Tests ask it where the two platforms
// are known to answer differently.
bool RunningOnWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// An IStream over a growing memory block.
struct TMemStream {
    IStream* Stream = nullptr;
    // TRUE makes the stream free its memory block with its last reference, so the destructor's
    // Release is all the cleaning up there is.
    TMemStream() { CreateStreamOnHGlobal(nullptr, TRUE, &Stream); }
    ~TMemStream() { Stream->Release(); }
    UInt64 Size() const
    {
        STATSTG Stat{};
        // STATFLAG_NONAME leaves the name out of the answer; a name would be memory for the caller
        // to free.
        Stream->Stat(&Stat, STATFLAG_NONAME);
        return Stat.cbSize.QuadPart;
    }
    // Saving leaves the position behind the last byte written, so a picture must be rewound before
    // it is read back from the same stream.
    void Rewind() const
    {
        LARGE_INTEGER Zero{};
        Stream->Seek(Zero, STREAM_SEEK_SET, nullptr);
    }
};

// Passes only when Call raises EAssertionFailed with a message that begins with the prefix: find
// must answer 0, not merely find it. An exception of another type is not caught here and fails the
// test in gtest. FAIL returns from this function alone, so the calling test goes on with its next
// check.
template <class F>
void ExpectAssertion(F Call)
{
    try {
        Call();
        FAIL() << "no assertion failure";
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(0u, E.Message().find(u"Assertion failure (GdiPlus")) << UTF8Encode(E.Message());
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Values and containers

TEST(GdiPlusValues, RecordsAndColours)
{
    // A TRect holds edges and a TGPRect a size: 15 - 10 = 5 wide and 22 - 20 = 2 high.
    TGPRect R = GPRectFromRect(TRect{10, 20, 15, 22});
    EXPECT_EQ((TGPRect{10, 20, 5, 2}), R);
    EXPECT_EQ(15, GPRectRight(R));
    EXPECT_EQ(22, GPRectBottom(R));
    // Three parts give an opaque colour, with alpha 0xFF; the two conversions from a whole value
    // keep the alpha they are given.
    EXPECT_EQ(0xFF010203u, GPColorFromRGB(1, 2, 3).FArgb);
    EXPECT_EQ(0x80112233u, GPColorToARGB(GPColorFromColor32(0x80112233)));
    EXPECT_EQ(0x01020304u, GPColorFromARGB(0x01020304).FArgb);
}

TEST(GdiPlusValues, ArrayCountAndEnumerator)
{
    auto A = NewGPArray<Integer>(3);
    for (Integer I = 0; I < 3; ++I) A->SetItem(I, I + 10);
    A->SetCount(3);  // unchanged count keeps the elements
    EXPECT_EQ(11, A->GetItem(1));
    std::vector<Integer> Seen;
    for (auto E = A->GetEnumerator(); E.MoveNext();) Seen.push_back(E.GetCurrent());
    EXPECT_EQ((std::vector<Integer>{10, 11, 12}), Seen);
    // Growing keeps the three elements and sets the new ones to zero.
    A->SetCount(5);
    EXPECT_EQ(12, A->GetItem(2));
    EXPECT_EQ(0, A->GetItem(4));

    auto Empty = NewGPArray<Single>(0);
    auto E = Empty->GetEnumerator();
    // An empty array ends at once, and asking again past the end must go on answering false.
    EXPECT_FALSE(E.MoveNext());
    EXPECT_FALSE(E.MoveNext());
}

// ---------------------------------------------------------------------------
// Lifetimes, fonts and caches

TEST(GdiPlusObjects, NoWrapperOutlivesItsLastReference)
{
    // The counters run for the whole process and other tests have moved them, so only differences
    // are compared.
    TGPObjectCounts Before = GPObjectCounts();
    {
        TSurface S(40, 40);
        TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(S.DC);
        TGPPtr<IGPGraphicsPath> Path(new TGPGraphicsPath());
        Path->AddPathEllipseI(5, 5, 30, 30);
        TGPPtr<IGPPathGradientBrush> Brush(new TGPPathGradientBrush(Path));
        TGPPtr<IGPPen> Pen(new TGPPen(GPColorFromRGB(0, 0, 255), 2));
        TGPPtr<IGPBrush> Fill = Pen->GetPenBrushFill();
        TGPPtr<IGPMatrix> M;
        Pen->GetPenTransform(M);
        G->FillPath(Brush, Path);
        G->DrawPath(Pen, Path);
        TGPPtr<IGPRegion> Clip;
        G->GetClip(Clip);
        TGPPtr<IGPGraphicsPath> Copy;
        Path->Clone(Copy);
        // The eight are G, Path, Brush, Pen, Fill, M, Clip and Copy. A wrapper made unseen inside
        // one of the calls would raise the number, so a change that adds one shows here.
        EXPECT_EQ(8, GPObjectCounts().Created - Before.Created);  // every wrapper made above
    }
    // Every pointer of the block is out of scope by now, so whatever was created since Before must
    // have been freed as well.
    TGPObjectCounts After = GPObjectCounts();
    EXPECT_EQ(After.Created - Before.Created, After.Freed - Before.Freed);
}

TEST(GdiPlusFonts, UnknownFamilyIsNotAvailable)
{
    // An unknown name does not raise: the wrapper exists with a null native handle, and a font
    // built on it, or by the same name, says that it is not available.
    TGPPtr<IGPFontFamily> Family(new TGPFontFamily(u"No Such Family Anywhere"));
    EXPECT_FALSE(Family->IsAvailable());
    EXPECT_EQ(nullptr, Family->GetNativeHandle());
    TGPPtr<IGPFont> Font(new TGPFont(Family, 12, 0, UnitPixel));
    EXPECT_FALSE(Font->IsAvailable());
    TGPPtr<IGPFont> ByName(new TGPFont(u"No Such Family Anywhere", 12));
    EXPECT_FALSE(ByName->IsAvailable());
    // Drawing with it reports an error and draws nothing.
    TSurface S(20, 20);
    TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(S.DC);
    TGPPtr<IGPBrush> Brush(new TGPSolidBrush(GPColorFromRGB(0, 0, 0)));
    EXPECT_NE(Gdiplus::Ok, G->DrawString(u"x", Font, TGPPointF{0, 0}, Brush));
    EXPECT_EQ(400, S.Count(0));
}

TEST(GdiPlusFonts, MappedFamiliesAndGenericCache)
{
    TGPPtr<IGPFontFamily> Arial(new TGPFontFamily(u"Arial"));
    EXPECT_TRUE(Arial->IsAvailable());
    EXPECT_TRUE(Arial->IsStyleAvailable(Gdiplus::FontStyleRegular));
    EXPECT_GT(Arial->GetEmHeight(0), 0);

    // Both calls must hand out the same cached object, so addresses are compared and not names.
    TGPPtr<IGPFontFamily> A = TGPFontFamily::GenericSansSerif();
    TGPPtr<IGPFontFamily> B = TGPFontFamily::GenericSansSerif();
    EXPECT_EQ(A.get(), B.get());
    EXPECT_TRUE(A->IsAvailable());
    String Name = A->GetFamilyName();
    EXPECT_FALSE(Name.empty());
    EXPECT_LE(Name.size(), 32u);
    EXPECT_EQ(TGPStringFormat::GenericDefault().get(), TGPStringFormat::GenericDefault().get());
    EXPECT_NE(TGPStringFormat::GenericDefault().get(), TGPStringFormat::GenericTypographic().get());
}

TEST(GdiPlusFonts, CachesAreFilledOnceAcrossThreads)
{
    // Each thread writes only its own element of vectors that keep their size, so the test needs
    // no lock of its own. Just the addresses are kept, to be compared and not followed: a cache
    // filled twice would show as two different ones.
    std::vector<IGPFontFamily*> Families(8);
    std::vector<IGPImageFormat*> Codecs(8);
    std::vector<std::thread> Threads;
    for (size_t I = 0; I < Families.size(); ++I)
        Threads.emplace_back([&, I] {
            Families[I] = TGPFontFamily::GenericMonospace().get();
            Codecs[I] = GetJpegCodec().get();
        });
    // The results may be read only after all the threads have ended.
    for (auto& T : Threads) T.join();
    for (size_t I = 1; I < Families.size(); ++I) {
        EXPECT_EQ(Families[0], Families[I]);
        EXPECT_EQ(Codecs[0], Codecs[I]);
    }
}

// ---------------------------------------------------------------------------
// Argument checks

TEST(GdiPlusChecks, EmptyAndMismatchedArraysRaise)
{
    TGPColor Colors[3] = {GPColorFromRGB(1, 0, 0), GPColorFromRGB(0, 1, 0), GPColorFromRGB(0, 0, 1)};
    Single Two[2] = {0, 1};
    // Three colours against two positions: a blend needs one position for each colour.
    ExpectAssertion([&] { TGPPtr<IGPColorBlend> B(new TGPColorBlend(Colors, Two)); });
    ExpectAssertion([&] { TGPPtr<IGPBlend> B(new TGPBlend(std::span<const Single>(), std::span<const Single>())); });

    TSurface S(10, 10);
    TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(S.DC);
    TGPPtr<IGPPen> Pen(new TGPPen(GPColorFromRGB(0, 0, 0)));
    TGPPoint Five[5] = {};
    // A count of 0 is refused as an error by the caller, before anything reaches GDI+ that could
    // come back as a status.
    ExpectAssertion([&] { G->DrawLinesI(Pen, std::span<const TGPPoint>(), 0); });
    ExpectAssertion([&] { G->DrawLinesI(Pen, Five, 6); });  // more than the array holds
    ExpectAssertion([&] { TGPPtr<IGPGraphics> Bad(new TGPGraphics(TGPPtr<IGPImage>())); });

    TGPPtr<IGPLinearGradientBrush> Line(new TGPLinearGradientBrush(TGPPoint{0, 0}, TGPPoint{10, 0},
                                                                   GPColorFromRGB(0, 0, 0), GPColorFromRGB(9, 9, 9)));
    // A null blend is refused too; it does not stand for taking the preset colours off the brush.
    ExpectAssertion([&] { Line->SetLinePresetBlend(nullptr); });
    TGPPtr<IGPGraphicsPath> Path(new TGPGraphicsPath());
    Path->AddPathRectangleI(TGPRect{0, 0, 4, 4});
    TGPPtr<IGPPathGradientBrush> Radial(new TGPPathGradientBrush(Path));
    ExpectAssertion([&] { Radial->SetPathGradientPresetBlend(nullptr); });
}

// ---------------------------------------------------------------------------
// Brushes and pens

TEST(GdiPlusBrushes, PenFillHatchAndCloneIndependence)
{
    TGPPtr<IGPPen> Pen(new TGPPen(GPColorFromARGB(0xFF123456), 3));
    TGPPtr<IGPBrush> Fill = Pen->GetPenBrushFill();
    ASSERT_TRUE(Fill);
    EXPECT_EQ(Gdiplus::BrushTypeSolidColor, Fill->GetBrushType());
    TGPPtr<IGPSolidBrush> Solid;
    // The fill comes back as a general brush. Its kind is asked for through Supports, which also
    // sets Solid when the answer is yes.
    ASSERT_TRUE(Supports<IGPSolidBrush>(Fill.get(), Solid));
    EXPECT_EQ(0xFF123456u, Solid->GetSolidFillColor().FArgb);

    // The copy has a native pen of its own: widening it to 7 leaves the first at 3.
    TGPPtr<IGPPen> Copy = Pen->Clone();
    Copy->SetPenWidth(7);
    EXPECT_EQ(3.0f, Pen->GetPenWidth());
    EXPECT_EQ(7.0f, Copy->GetPenWidth());

    TGPPtr<IGPHatchBrush> Hatch(new TGPHatchBrush(Gdiplus::HatchStyleCross, GPColorFromRGB(255, 0, 0)));
    // No background colour was given, and the default is opaque black, not transparent.
    EXPECT_EQ(0xFF000000u, Hatch->GetHatchBackgroundColor().FArgb);
    EXPECT_EQ(0xFFFF0000u, Hatch->GetHatchForegroundColor().FArgb);
    // A cloned brush is a plain brush of the same kind.
    TGPPtr<IGPBrush> HatchCopy = Hatch->Clone();
    EXPECT_EQ(Gdiplus::BrushTypeHatchFill, HatchCopy->GetBrushType());
    EXPECT_FALSE(Supports<IGPHatchBrush>(HatchCopy.get()));
}

TEST(GdiPlusBrushes, SurroundColoursAndBlends)
{
    TGPPoint Square[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    TGPPtr<IGPPathGradientBrush> Brush(new TGPPathGradientBrush(Square, WrapModeClamp));
    EXPECT_EQ(4, Brush->GetPathGradientPointCount());
    auto Colors = NewGPArray<TGPColor>(4);
    // I * 60 gives the reds 0, 60, 120 and 180, so element 2 must come back as 120.
    for (Integer I = 0; I < 4; ++I) Colors->SetItem(I, GPColorFromRGB(Byte(I * 60), 0, 0));
    // GDI+ takes the number of colours by reference and may change it. One colour for each of the
    // four corners leaves it at 4, which the next line checks on the array itself.
    EXPECT_EQ(Gdiplus::Ok, Brush->SetPathGradientSurroundColorsWithCount(Colors));
    EXPECT_EQ(4, Colors->GetCount());
    auto Back = Brush->GetPathGradientSurroundColorsWithCount();
    ASSERT_EQ(4, Back->GetCount());
    EXPECT_EQ(GPColorFromRGB(120, 0, 0), Back->GetItem(2));

    TGPPtr<IGPLinearGradientBrush> Line(new TGPLinearGradientBrush(TGPRect{0, 0, 100, 10}, GPColorFromRGB(255, 0, 0),
                                                                   GPColorFromRGB(0, 0, 255),
                                                                   LinearGradientModeHorizontal));
    TGPColor Stops[3] = {GPColorFromRGB(255, 0, 0), GPColorFromRGB(0, 255, 0), GPColorFromRGB(0, 0, 255)};
    // GDI+ wants the positions to begin at 0 and end at 1, with one for each colour.
    Single Positions[3] = {0, 0.5f, 1};
    EXPECT_EQ(Gdiplus::Ok, Line->SetLinePresetBlend(TGPPtr<IGPColorBlend>(new TGPColorBlend(Stops, Positions))));
    auto Preset = Line->GetLinePresetBlend();
    ASSERT_EQ(3, Preset->GetCount());
    EXPECT_EQ(0.5f, Preset->GetPosition(1));
    EXPECT_EQ(GPColorFromRGB(0, 255, 0), Preset->GetColor(1));
    EXPECT_EQ(Gdiplus::Ok, Line->SetLineGammaCorrection(true));
    EXPECT_TRUE(Line->GetLineGammaCorrection());
}

// ---------------------------------------------------------------------------
// Paths, regions, matrices

TEST(GdiPlusGeometry, RegionCombinations)
{
    TGPPtr<IGPRegion> R(new TGPRegion(TGPRect{0, 0, 10, 10}));
    // The two squares do not touch: 10 to 20 lies between them and stays outside the region.
    R->Union(TGPRect{20, 0, 10, 10});
    EXPECT_TRUE(R->IsVisiblePointI(5, 5));
    EXPECT_TRUE(R->IsVisiblePointI(25, 5));
    EXPECT_FALSE(R->IsVisiblePointI(15, 5));

    // Complement: B minus A.
    TGPPtr<IGPRegion> A(new TGPRegion(TGPRect{0, 0, 10, 10}));
    TGPPtr<IGPRegion> B(new TGPRegion(TGPRect{5, 0, 10, 10}));
    // A spans 0 to 10 and B 5 to 15, so A becomes 10 to 15: 2 was in A alone, 7 in both, and only
    // 12 is left inside.
    A->Complement(B);
    EXPECT_FALSE(A->IsVisiblePointI(2, 5));
    EXPECT_FALSE(A->IsVisiblePointI(7, 5));
    EXPECT_TRUE(A->IsVisiblePointI(12, 5));

    // The region's data must be enough to build an equal one from, so the copy is asked about the
    // same points.
    TGPPtr<IGPBuffer> Data = A->GetRegionData();
    EXPECT_GT(Data->GetSize(), 0u);
    TGPPtr<IGPRegion> Copy(new TGPRegion(Data->GetData(), static_cast<Integer>(Data->GetSize())));
    EXPECT_TRUE(Copy->IsVisiblePointI(12, 5));
    EXPECT_FALSE(Copy->IsVisiblePointI(7, 5));

    // No handle gives no object, rather than a wrapper round nothing.
    EXPECT_EQ(nullptr, TGPRegion::FromHRGN(nullptr).get());
}

TEST(GdiPlusGeometry, MatricesAndPaths)
{
    TGPPtr<IGPMatrix> M(new TGPMatrix());
    // The point (20, 10) lies 10 to the right of the centre. With y running down, a quarter turn
    // puts it 10 below the centre, at (10, 20), apart from rounding.
    M->RotateAt(90, TGPPointF{10, 10}, Gdiplus::MatrixOrderPrepend);
    TGPPointF P{20, 10};
    M->TransformPoint(P);
    EXPECT_NEAR(10, P.X, 1e-4);
    EXPECT_NEAR(20, P.Y, 1e-4);
    M->Reset();
    EXPECT_TRUE(M->IsMatrixIdentity());

    TGPPtr<IGPGraphicsPath> Path(new TGPGraphicsPath());
    Path->AddPathRectangleI(TGPRect{1, 2, 3, 4});
    // A null matrix is allowed and moves nothing: the bounds below are the rectangle as it was
    // added.
    EXPECT_EQ(Gdiplus::Ok, Path->TransformPath(nullptr));
    TGPRect Bounds;
    Path->GetPathWorldBoundsI(Bounds);
    EXPECT_EQ((TGPRect{1, 2, 3, 4}), Bounds);
    auto Types = Path->GetPathTypes();
    ASSERT_EQ(4, Types->GetCount());
    // The low bits, 1, mark a line's point and 0x80 closes the figure. A rectangle is four points:
    // its last side comes from the closing mark and not from a fifth point.
    EXPECT_EQ(0x81, Types->GetItem(3));
    TGPPtr<IGPPathData> Data;
    EXPECT_EQ(Gdiplus::Ok, Path->GetPathData(Data));
    ASSERT_EQ(4, Data->GetCount());
    // The third point is the corner opposite the first: 1 + 3 and 2 + 4.
    EXPECT_EQ((TGPPointF{4, 6}), Data->GetPoint(2));
}

// ---------------------------------------------------------------------------
// Drawing through a device context

TEST(GdiPlusDrawing, LinesPolygonsAndClip)
{
    TSurface S(60, 60);
    TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(S.DC);
    TGPPtr<IGPPen> Pen(new TGPPen(GPColorFromRGB(255, 0, 0), 1));
    // Five points, Count 3: two segments, the third never drawn.
    TGPPoint Pts[5] = {{5, 5}, {50, 5}, {50, 50}, {5, 50}, {5, 6}};
    EXPECT_EQ(Gdiplus::Ok, G->DrawLinesI(Pen, Pts, 3));
    G->Flush();
    EXPECT_EQ(0xFFFF0000u, S.Pixel(27, 5));
    EXPECT_EQ(0xFFFF0000u, S.Pixel(50, 27));
    // The third segment would have run along row 50, so a call that ignored the count would paint
    // this pixel.
    EXPECT_EQ(0u, S.Pixel(27, 50));

    // A self-crossing star under the alternate rule leaves its centre empty.
    TSurface T(100, 100);
    TGPPtr<IGPGraphics> G2 = TGPGraphics::FromHDC(T.DC);
    TGPPtr<IGPBrush> Blue(new TGPSolidBrush(GPColorFromRGB(0, 0, 255)));
    TGPPoint Star[5] = {{50, 2}, {79, 92}, {2, 36}, {98, 36}, {21, 92}};
    EXPECT_EQ(Gdiplus::Ok, G2->FillPolygonI(Blue, Star, 5));
    G2->Flush();
    // A ray to the right from the centre crosses two edges, an even number, and so the centre is
    // outside. From (50, 20), in the top arm, it crosses one.
    EXPECT_EQ(0u, T.Pixel(50, 55));
    EXPECT_EQ(0xFF0000FFu, T.Pixel(50, 20));

    // Clip: replace, intersect, exclude.
    TSurface C(40, 10);
    TGPPtr<IGPGraphics> G3 = TGPGraphics::FromHDC(C.DC);
    TGPPtr<IGPRegion> Left(new TGPRegion(TGPRect{0, 0, 30, 10}));
    TGPPtr<IGPRegion> Right(new TGPRegion(TGPRect{10, 0, 30, 10}));
    TGPPtr<IGPRegion> Middle(new TGPRegion(TGPRect{18, 0, 4, 10}));
    // Left is 0 to 30. Cut with 10 to 40 it becomes 10 to 30, and without 18 to 22 it leaves 10 to
    // 18 and 22 to 30. The five points of the table test each stretch once.
    G3->SetClip(Left);
    G3->IntersectClip(Right);
    G3->ExcludeClip(Middle);
    G3->FillRectangleI(Blue, 0, 0, 40, 10);
    G3->Flush();
    const struct {
        Integer X;
        bool Filled;
    } Cases[] = {{5, false}, {12, true}, {19, false}, {25, true}, {35, false}};
    for (auto& Case : Cases) EXPECT_EQ(Case.Filled, C.Pixel(Case.X, 5) == 0xFF0000FFu) << Case.X;
}

TEST(GdiPlusDrawing, PathGradientAndTextCoverage)
{
    TSurface S(100, 100);
    {
        // The graphics lives in a block of its own, so that it has finished drawing and is gone
        // before the pixels are read.
        TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(S.DC);
        G->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        EXPECT_EQ(Gdiplus::SmoothingModeAntiAlias, G->GetSmoothingMode());
        TGPPtr<IGPGraphicsPath> Path(new TGPGraphicsPath());
        Path->AddPathEllipseI(10, 10, 80, 80);
        TGPPtr<IGPPathGradientBrush> Brush(new TGPPathGradientBrush(Path));
        Brush->SetPathGradientCenterColor(GPColorFromRGB(255, 0, 0));
        // A single surround colour serves the whole rim.
        auto Surround = NewGPArray<TGPColor>(1);
        Surround->SetItem(0, GPColorFromRGB(0, 0, 255));
        Brush->SetPathGradientSurroundColorsWithCount(Surround);
        EXPECT_EQ(Gdiplus::Ok, G->FillPath(Brush, Path));
    }
    // The ellipse runs from 10 to 90, so (50, 50) is its centre and (50, 88) lies 2 pixels inside
    // the rim. That is 38 of 40 on the way from red to blue, about 242 of 255, well above the 150
    // asked for below.
    Cardinal Centre = S.Pixel(50, 50), Edge = S.Pixel(50, 88);
    EXPECT_EQ(0xFFu, Centre >> 24);
    EXPECT_GT((Centre >> 16) & 0xFF, 200u);  // red in the middle
    EXPECT_GT(Edge & 0xFF, 150u);             // blue near the rim
    EXPECT_EQ(0u, S.Pixel(3, 3));             // outside the ellipse: untouched

    TSurface T(120, 40);
    {
        TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(T.DC);
        TGPPtr<IGPFont> Font(new TGPFont(u"Arial", 20, 0, UnitPixel));
        ASSERT_TRUE(Font->IsAvailable());
        TGPPtr<IGPBrush> Black(new TGPSolidBrush(GPColorFromRGB(0, 0, 0)));
        TGPRectF Box;
        EXPECT_EQ(Gdiplus::Ok, G->MeasureString(u"Hello", Font, TGPPointF{0, 0}, Box));
        EXPECT_GT(Box.Width, 20);
        // Drawn from x = 60 on a transparent surface, so that anything to the left of 60 would be
        // ink put in the wrong place.
        EXPECT_EQ(Gdiplus::Ok, G->DrawString(u"Hello", Font, TGPPointF{60, 5}, Black));
    }
    // Unbounded text from the origin: ink right of x = 60 only.
    Integer InkLeft = 0, InkRight = 0;
    // Any alpha at all counts as ink, so that it does not matter how the letters' edges are
    // smoothed.
    for (Integer Y = 0; Y < 40; ++Y)
        for (Integer X = 0; X < 120; ++X)
            if (T.Pixel(X, Y) >> 24) (X < 60 ? InkLeft : InkRight)++;
    EXPECT_EQ(0, InkLeft);
    EXPECT_GT(InkRight, 30);
}

// A path of many curves flattened with one call of GDI+ gets the very lines
// FlattenPath gives it curve by curve: glyph outlines, with a curve long
// enough to be halved first, one far from the origin, lines between and a
// closed figure; marks and fill mode kept.
TEST(GdiPlusPaths, ManyCurvesFlattenedAtOnceAsOneByOne)
{
    TGPPtr<IGPFontFamily> Family(new TGPFontFamily(u"Arial"));
    ASSERT_TRUE(Family->GetNativeHandle());
    // Flattening changes a path in place, so each way of flattening gets a path of its own, built
    // by the same calls.
    auto Make = [&] {
        TGPPtr<IGPGraphicsPath> P(new TGPGraphicsPath(FillModeWinding));
        EXPECT_EQ(Gdiplus::Ok, P->AddPathString(u"Wog@ ooo\n&Sg", Family, 2, 17, TGPRectF{3.3f, 1.7f, 200, 100},
                                                TGPPtr<IGPStringFormat>(new TGPStringFormat(0, 0))));
        P->AddPathBezier(10, 10, 900, -300, -400, 800, 1200, 700);      // halved before GDI+ sees it
        P->AddPathLine(1200, 700, 1300, 720);
        P->AddPathBezier(1300, 720, 1310, 740, 1330, 700, 1350, 725);
        P->ClosePathFigure();
        P->AddPathEllipse(5000.5f, 4000.25f, 30, 20);
        P->AddPathArc(40, 60, 300, 200, 20, 250);
        return P;
    };
    for (Single Flatness : {0.25f, 0.05f}) {
        SCOPED_TRACE(Flatness);
        TGPPtr<IGPGraphicsPath> One = Make(), Many = Make();
        ASSERT_EQ(Gdiplus::Ok, One->FlattenPath(nullptr, Flatness));
        ASSERT_EQ(Gdiplus::Ok, Many->FlattenManyCurves(Flatness));
        const Integer N = One->GetPointCount();
        ASSERT_GT(N, 400);
        // Asserted and not just expected: the loop below reads both paths by the same index and
        // would run past the shorter one.
        ASSERT_EQ(N, Many->GetPointCount());
        const auto PA = One->GetPathPoints(), PB = Many->GetPathPoints();
        const auto TA = One->GetPathTypes(), TB = Many->GetPathTypes();
        Integer Differ = 0;
        // The coordinates are compared exactly, since both ways must give the very same lines.
        // Differences are counted, so that a mismatch is reported in one line and not in hundreds.
        for (Integer i = 0; i < N; ++i)
            Differ += PA->GetItem(i).X != PB->GetItem(i).X || PA->GetItem(i).Y != PB->GetItem(i).Y ||
                      TA->GetItem(i) != TB->GetItem(i);
        EXPECT_EQ(Differ, 0);
        EXPECT_EQ(FillModeWinding, Many->GetPathFillMode());
    }
}

// Curves thousands of pixels from the origin: the calls that have GDI+
// flatten them (a pen along them, widening, flattening, a path gradient's
// outline) are handed lines, and draw where the curve is. Handed the curves,
// Wine's GDI+ halved them until the stack was spent.
TEST(GdiPlusDrawing, CurvesFarFromTheOriginAreDrawn)
{
    // At 4 bytes a pixel this is 120 million bytes, so all the cases share one surface.
    TSurface S(6000, 5000);
    TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(S.DC);
    // A pen 9 wide covers about 4 pixels on either side of the curve, so that the points tested
    // lie well inside the stroke even where a curve is a little off.
    TGPPtr<IGPPen> Pen(new TGPPen(GPColorFromRGB(255, 0, 0), 9));
    constexpr Single X = 5905, Y = 4663, Wd = 66, Ht = 8;
    // The same four points serve as a Bézier curve's ends and controls and as the points a
    // cardinal curve passes through.
    const TGPPointF Wave[] = {{X, Y}, {X + 20, Y + 30}, {X + 40, Y - 10}, {X + 66, Y + 8}};
    auto ArcPath = [&] {
        TGPPtr<IGPGraphicsPath> P(new TGPGraphicsPath());
        P->AddPathArc(X, Y, Wd, Ht, 0, 210);
        return P;
    };
    // Each case draws in red, then the point it must have reached.
    struct Case {
        const char* Name;
        std::function<TGPStatus()> Draw;
        Integer PX, PY;
    };
    // The points follow from the shapes. The ellipse's centre is (5905 + 33, 4663 + 4) = (5938,
    // 4667) and its lowest point (5938, 4671), which an arc from 0 over 210 degrees passes at 90.
    // The Bézier curve's middle is (5905 + 3 * 5925 + 3 * 5945 + 5971) / 8, about 5936, and
    // likewise about 4671 down. The curve is tested at its second point, the closed curve at its
    // third, and the pie at its centre, where its two sides meet.
    const Case Cases[] = {
        {"path with a pen", [&] { return G->DrawPath(Pen, ArcPath()); }, 5938, 4671},
        {"ellipse", [&] { return G->DrawEllipse(Pen, X, Y, Wd, Ht); }, 5905, 4667},
        {"arc", [&] { return G->DrawArc(Pen, X, Y, Wd, Ht, 0, 210); }, 5938, 4671},
        {"pie", [&] { return G->DrawPie(Pen, X, Y, Wd, Ht, 30, 100); }, 5938, 4667},
        {"bezier", [&] { return G->DrawBezier(Pen, Wave[0], Wave[1], Wave[2], Wave[3]); }, 5936, 4671},
        {"beziers", [&] { return G->DrawBeziers(Pen, Wave); }, 5936, 4671},
        {"curve", [&] { return G->DrawCurve(Pen, Wave); }, 5925, 4693},
        {"closed curve", [&] { return G->DrawClosedCurve(Pen, Wave); }, 5945, 4653},
        {"widened, then filled", [&] {
             TGPPtr<IGPGraphicsPath> P = ArcPath();
             // The outline of the stroke becomes the path itself, so it is filled afterwards and
             // not drawn. A failed status is handed back before anything is drawn.
             const TGPStatus Status = P->WidenPath(Pen);
             return Status != Gdiplus::Ok ? Status : G->FillPath(TGPPtr<IGPBrush>(new TGPSolidBrush(GPColorFromRGB(255, 0, 0))), P);
         }, 5938, 4671},
        {"flattened, then drawn", [&] {
             TGPPtr<IGPGraphicsPath> P = ArcPath();
             const TGPStatus Status = P->FlattenPath();
             return Status != Gdiplus::Ok ? Status : G->DrawPath(Pen, P);
         }, 5938, 4671},
        {"finely flattened, then drawn", [&] {
             TGPPtr<IGPGraphicsPath> P = ArcPath();
             const TGPStatus Status = P->FlattenPath(nullptr, 0.01f);
             return Status != Gdiplus::Ok ? Status : G->DrawPath(Pen, P);
         }, 5938, 4671},
        {"path gradient", [&] {
             TGPPtr<IGPGraphicsPath> P(new TGPGraphicsPath());
             P->AddPathEllipse(X, Y, Wd, Ht);
             TGPPtr<IGPPathGradientBrush> Brush(new TGPPathGradientBrush(P));
             // Centre and rim are both red, so the whole ellipse must come out in the exact red
             // that the check compares with.
             Brush->SetPathGradientCenterColor(GPColorFromRGB(255, 0, 0));
             auto Surround = NewGPArray<TGPColor>(1);
             Surround->SetItem(0, GPColorFromRGB(255, 0, 0));
             Brush->SetPathGradientSurroundColorsWithCount(Surround);
             return G->FillPath(Brush, P);
         }, 5938, 4667},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Gdiplus::Ok, C.Draw());
        // The surface is read and cleared directly below, so this case's drawing has to be
        // finished first.
        G->Flush();
        EXPECT_EQ(0xFFFF0000u, S.Pixel(C.PX, C.PY));
        // The corner cleared for the next case (clearing the whole surface takes long).
        for (Integer y = 4600; y < S.Height; ++y) std::fill_n(S.Bits + y * S.Width + 5850, S.Width - 5850, 0u);
    }
    // Flattened here, a curve keeps its figure closed and its fill mode.
    TGPPtr<IGPGraphicsPath> P(new TGPGraphicsPath(FillModeWinding));
    P->AddPathEllipse(X, Y, Wd, Ht);
    ASSERT_EQ(Gdiplus::Ok, P->FlattenPath());
    auto Types = P->GetPathTypes();
    ASSERT_GT(Types->GetCount(), 12);
    // The low three bits give a point's kind: 1 is a line, 3 a curve. After the first point no
    // curve may be left, and the last point still has to carry the closing mark, 0x80.
    for (Integer i = 1; i < Types->GetCount(); ++i) EXPECT_EQ(Types->GetItem(i) & 7, 1) << i;
    EXPECT_EQ(Types->GetItem(Types->GetCount() - 1) & 0x80, 0x80);
    EXPECT_EQ(FillModeWinding, P->GetPathFillMode());
    TGPRectF Bounds;
    P->GetPathWorldBounds(Bounds);
    // The lines cut across the curve's inside, so the box may come out a little narrower than 66;
    // the width is therefore given more room than the left edge.
    EXPECT_NEAR(Bounds.X, X, 0.01);
    EXPECT_NEAR(Bounds.Width, Wd, 0.3);
}

// One curved object looks the same wherever it stands: the outline's lines,
// joins, caps and miter points do not depend on where the object stands.
// Each kind is drawn at (100, 100), then moved by each of a grid of small
// moves (1 to 37 pixels along either axis and both) and large ones, and the
// pictures compared pixel for pixel after the move. Before, a curve beyond
// 512 units was flattened otherwise than one nearer the origin, an ellipse's
// closing joint grew a miter spike on one side only, and a chord or pie
// whose line started where its maker worked the arc's end out (a rounding
// away from where the arc ended) gained or lost its miter point as it moved.
TEST(GdiPlusDrawing, CurvesLookTheSameWhereverTheyStand)
{
    // Each object fits a box of 200, and 50 more on every side take in the pen's width and the
    // miter points. The first picture taken starts at 100 - 50 = 50.
    constexpr Integer Box = 200, Near = 100, Margin = 50;
    const struct {
        Integer X, Y;
    } Moves[] = {{1, 0},  {0, 1},  {1, 1},   {2, 0},   {0, 2},   {2, 2},   {3, 0},   {0, 3},   {3, 3},
                 {5, 0},  {0, 5},  {5, 5},   {7, 0},   {0, 7},   {7, 7},   {10, 0},  {0, 10},  {10, 10},
                 {37, 0}, {0, 37}, {37, 37}, {5, 7},   {600, 0}, {0, 600}, {800, 800}, {5000, 0}, {0, 4000}};
    // Wide and high enough for the largest moves: with X moved by 5000 the box taken ends at 100 +
    // 5000 + 200 + 50, exactly the picture's width.
    TPicture P(Near + 5000 + Box + Margin, Near + 4000 + Box + Margin);
    TGPPtr<IGPPen> Pen(new TGPPen(GPColorFromRGB(255, 0, 0), 9));
    TGPPtr<IGPPen> Thick(new TGPPen(GPColorFromRGB(255, 0, 0), 20));
    TGPPtr<IGPPen> Dashed(new TGPPen(GPColorFromRGB(255, 0, 0), 5));
    // Dashes are counted along the outline, so a piece of it that came out longer or shorter would
    // shift the dashes after it and show in the comparison.
    Dashed->SetPenDashStyle(Gdiplus::DashStyleDash);
    TGPPtr<IGPBrush> Red(new TGPSolidBrush(GPColorFromRGB(255, 0, 0)));
    using TMake = std::function<TGPPtr<IGPGraphicsPath>(Single, Single)>;
    // Makes a maker: the result builds a new path at the place it is given, each time it is
    // called. Add and Close are captured by value because the maker lives on after this call
    // returns.
    auto Path = [](std::function<void(IGPGraphicsPath&, Single, Single)> Add, bool Close = false) -> TMake {
        return [Add, Close](Single X, Single Y) {
            TGPPtr<IGPGraphicsPath> P(new TGPGraphicsPath(FillModeWinding));
            Add(*P, X, Y);
            if (Close) P->ClosePathFigure();
            return P;
        };
    };
    // The chord as the ellipse tool builds it: the arc, then a line back from
    // its end as the tool works it out, a little off the arc's own.
    const TMake Chord = Path([](IGPGraphicsPath& P, Single X, Single Y) {
        P.AddPathArc(X + 10, Y + 20, 150, 110, 20, 230);
        P.AddPathLine(X + 60.4f, Y + 23.3f, X + 155.5f, Y + 94.1f);
    });
    // This chord has no line of its own: closing the figure draws it from the arc's end to its
    // start.
    const TMake ClosedChord =
        Path([](IGPGraphicsPath& P, Single X, Single Y) { P.AddPathArc(X + 10, Y + 20, 150, 110, 200, 120); }, true);
    const TMake Pie =
        Path([](IGPGraphicsPath& P, Single X, Single Y) { P.AddPathPie(X + 10, Y + 10, 160, 120, 30, 100); });
    const TMake Ellipse =
        Path([](IGPGraphicsPath& P, Single X, Single Y) { P.AddPathEllipse(X + 10, Y + 20, 170, 90); });
    const TMake Rounded = Path(
        [](IGPGraphicsPath& P, Single X, Single Y) {
            // Four quarter circles, one for each corner. GDI+ joins each arc to the one before by
            // a line, which gives three sides, and closing the figure gives the fourth.
            P.AddPathArc(X + 10, Y + 10, 40, 40, 180, 90);
            P.AddPathArc(X + 130, Y + 10, 40, 40, 270, 90);
            P.AddPathArc(X + 130, Y + 110, 40, 40, 0, 90);
            P.AddPathArc(X + 10, Y + 110, 40, 40, 90, 90);
        },
        true);
    const TMake Callout = Path(
        [](IGPGraphicsPath& P, Single X, Single Y) {
            // The tail comes first; GDI+ then joins its last point to the start of the arc, and
            // closing leads from the arc's end back to the tail.
            const TGPPointF Tail[] = {{X + 120, Y + 110}, {X + 180, Y + 180}, {X + 80, Y + 118}};
            P.AddPathLine2(Tail);
            P.AddPathArc(X + 10, Y + 10, 150, 110, 80, 313);
        },
        true);
    auto AddFree = [](IGPGraphicsPath& P, Single X, Single Y) {
        // Seven points make two curves, the last ending on the very point where the first began.
        // Free therefore meets itself without being closed, and ClosedFree has the closing mark as
        // well, which turns two caps into a join.
        const TGPPointF B[] = {{X + 20, Y + 100}, {X + 40, Y + 10},   {X + 120, Y + 10}, {X + 170, Y + 60},
                               {X + 120, Y + 90}, {X + 110, Y + 180}, {X + 20, Y + 100}};
        P.AddPathBeziers(B);
    };
    const TMake Free = Path(AddFree), ClosedFree = Path(AddFree, true);
    // A chord and a pie as a maker builds them from the arc's ends worked out
    // on its own, in double precision: a rounding away from where the arc
    // GDI+ adds ends, which its line then starts with.
    auto OnEllipse = [](Single X, Single Y, double Degrees) {
        // GDI+ measures an arc's angle as seen from the centre, which on an ellipse is not the
        // angle that goes into cosine and sine. T is that second angle: tan T = A / B * tan F, so
        // 45 degrees gives about 53.7 with the half axes 75 and 55.
        const double A = 75, B = 55, F = Degrees * 3.14159265358979323846 / 180, T = std::atan2(A * std::sin(F), B * std::cos(F));
        // The centre is (X + 85, Y + 75), that of the 150 x 110 box at (X + 10, Y + 20) that the
        // arcs below use. Only the finished sum is rounded to single precision.
        return TGPPointF{static_cast<Single>(X + 10 + A + A * std::cos(T)), static_cast<Single>(Y + 20 + B + B * std::sin(T))};
    };
    const TMake ChordApart = Path([OnEllipse](IGPGraphicsPath& P, Single X, Single Y) {
        P.AddPathArc(X + 10, Y + 20, 150, 110, 20, 230);
        // The arc starts at 20 and sweeps 230 degrees, so it ends at 250: the line leads from
        // there back to the start.
        const TGPPointF Lines[] = {OnEllipse(X, Y, 250), OnEllipse(X, Y, 20)};
        P.AddPathLine2(Lines);
    });
    const TMake PieApart = Path([OnEllipse](IGPGraphicsPath& P, Single X, Single Y) {
        P.AddPathArc(X + 10, Y + 20, 150, 110, 200, 100);
        // From the arc's end, 200 + 100 = 300 degrees, to the centre and on to its start at 200.
        const TGPPointF Lines[] = {OnEllipse(X, Y, 300), {X + 85, Y + 75}, OnEllipse(X, Y, 200)};
        P.AddPathLine2(Lines);
    });
    struct TCase {
        std::string Name;
        std::function<void(IGPGraphics&, Single, Single)> Draw;
    };
    // Pen and maker are captured by value. The pens made in the loop further down go out of scope
    // there, and this copy of the pointer keeps them alive while the cases are run.
    auto Outline = [](TGPPtr<IGPPen> With, TMake Make) {
        return [With, Make](IGPGraphics& G, Single X, Single Y) { G.DrawPath(With, Make(X, Y)); };
    };
    std::vector<TCase> Cases = {
        {"chord", Outline(Pen, Chord)},
        {"closed chord", Outline(Pen, ClosedChord)},
        {"pie", Outline(Pen, Pie)},
        {"ellipse", Outline(Pen, Ellipse)},
        {"ellipse, thick pen", Outline(Thick, Ellipse)},
        {"rounded rectangle", Outline(Pen, Rounded)},
        {"callout", Outline(Pen, Callout)},
        {"free shape", Outline(Pen, Free)},
        {"closed free shape", Outline(Thick, ClosedFree)},
        {"dashed chord", Outline(Dashed, Chord)},
        {"filled pie", [&](IGPGraphics& G, Single X, Single Y) {
             G.FillPath(TGPPtr<IGPBrush>(new TGPSolidBrush(GPColorFromRGB(0, 160, 0))), Pie(X, Y));
             G.DrawPath(Pen, Pie(X, Y));
         }},
        {"pie drawn by the graphics", [&](IGPGraphics& G, Single X, Single Y) { G.DrawPie(Pen, X + 10, Y + 10, 160, 120, 30, 100); }},
        {"ellipse drawn by the graphics", [&](IGPGraphics& G, Single X, Single Y) { G.DrawEllipse(Thick, X + 10, Y + 20, 170, 90); }},
        {"arc drawn by the graphics", [&](IGPGraphics& G, Single X, Single Y) { G.DrawArc(Pen, X + 10, Y + 10, 170, 120, 40, 250); }},
        {"closed curve drawn by the graphics", [&](IGPGraphics& G, Single X, Single Y) {
             const TGPPointF Points[] = {{X + 20, Y + 30}, {X + 170, Y + 20}, {X + 100, Y + 170}};
             G.DrawClosedCurve(Thick, Points);
         }},
        // A turned object, as the document turns one round its centre.
        {"turned pie", [&](IGPGraphics& G, Single X, Single Y) {
             // Each call is put in front of those before it, so the last acts first: the point (X
             // + 90, Y + 90) goes to the origin, the picture turns by 30 degrees, and the point
             // goes back. The turn is thus round a point that moves with the object.
             G.TranslateWorldTransform(X + 90, Y + 90);
             G.RotateWorldTransform(30);
             G.TranslateWorldTransform(-X - 90, -Y - 90);
             G.DrawPath(Pen, Pie(X, Y));
             // All the cases share one graphics, so a turn left on it would reach every case after
             // this one.
             G.ResetWorldTransform();
         }},
        // A line's shaft is widened, then filled.
        {"widened chord", [&](IGPGraphics& G, Single X, Single Y) {
             TGPPtr<IGPGraphicsPath> A = Chord(X, Y);
             // The path is a fresh one from the maker, so widening it in place does not touch the
             // chords of other cases.
             A->WidenPath(Pen, nullptr, 0.25f);
             G.FillPath(Red, A);
         }},
        {"flattened chord", [&](IGPGraphics& G, Single X, Single Y) {
             TGPPtr<IGPGraphicsPath> A = Chord(X, Y);
             A->FlattenPath(nullptr, 0.25f);
             G.DrawPath(Pen, A);
         }},
        {"path gradient", [&](IGPGraphics& G, Single X, Single Y) {
             TGPPtr<IGPPathGradientBrush> Brush(new TGPPathGradientBrush(Pie(X, Y)));
             Brush->SetPathGradientCenterColor(GPColorFromRGB(255, 0, 0));
             const TGPColor Blue = GPColorFromRGB(0, 0, 255);
             Integer Count = 1;
             // The count is passed by reference and so needs a variable; the single colour is used
             // for the whole rim.
             Brush->SetPathGradientSurroundColorsWithCount(std::span<const TGPColor>(&Blue, 1), Count);
             G.FillPath(Brush, Pie(X, Y));
         }},
    };
    // The chord and the pie built apart, with every pen up to 9 pixels, its
    // joins mitered, and some round.
    const char* const Names[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (Integer Width = 1; Width <= 9; ++Width)
        for (const Integer Join : {Gdiplus::LineJoinMiter, Gdiplus::LineJoinRound}) {
            // Round joins are tried with widths 2, 5 and 8 only. With the nine mitered pens that
            // makes twelve, and two cases for each.
            if (Join == Gdiplus::LineJoinRound && Width % 3 != 2) continue;
            TGPPtr<IGPPen> With(new TGPPen(GPColorFromRGB(255, 0, 0), static_cast<Single>(Width)));
            With->SetPenLineJoin(Join);
            const std::string Of = std::string(" with a pen of ") + Names[Width - 1] + (Join == Gdiplus::LineJoinRound ? ", round" : "");
            Cases.push_back({("chord built apart" + Of), Outline(With, ChordApart)});
            Cases.push_back({("pie built apart" + Of), Outline(With, PieApart)});
        }
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Draw(*P.G, Near, Near);
        // Take clears what it reads, so the shared picture is empty again when the moved copies
        // are drawn.
        const std::vector<Cardinal> Here = P.Take(Near - Margin, Near - Margin, Box + 2 * Margin, Box + 2 * Margin);
        // Without this, a case that drew nothing at all would match itself at every place and
        // pass.
        ASSERT_GT(std::count_if(Here.begin(), Here.end(), [](Cardinal C) { return C != 0; }), 200);
        for (const auto& M : Moves) {
            C.Draw(*P.G, static_cast<Single>(Near + M.X), static_cast<Single>(Near + M.Y));
            // The box moves with the object, so element i of both pictures is the same spot on the
            // object and the two can be compared one by one.
            const std::vector<Cardinal> There =
                P.Take(Near + M.X - Margin, Near + M.Y - Margin, Box + 2 * Margin, Box + 2 * Margin);
            // A path gradient's blend is worked out in single precision from
            // where it stands: thousands of pixels away, a pixel of it may
            // round to the next colour. Its shape may not change.
            const bool ShapeOnly = C.Name == "path gradient" && std::max(M.X, M.Y) >= 1000;
            Integer Differ = 0;
            // For the shape alone, two pixels differ only when one is empty and the other painted;
            // otherwise every bit of the colour counts.
            for (size_t i = 0; i < Here.size(); ++i) Differ += ShapeOnly ? (Here[i] == 0) != (There[i] == 0) : Here[i] != There[i];
            EXPECT_EQ(0, Differ) << "pixels differ, moved by " << M.X << ", " << M.Y;
        }
    }
    // The look is the platform's own near the origin: an outline handed to
    // GDI+ as the curve is drawn as it is drawn here. (A closed figure whose
    // curve ends at its start apart: GDI+ draws the speck that closes it with
    // a spike or a notch, as the rounding falls.)
    for (const auto& [Name, Make] : {std::pair<const char*, TMake>{"chord", Chord}, {"pie", Pie},
                                     {"rounded rectangle", Rounded}, {"callout", Callout}, {"free shape", Free}}) {
        SCOPED_TRACE(Name);
        // Read leaves the picture as it is, so the whole of it is cleared before each of the two
        // drawings.
        P.Clear();
        P.G->DrawPath(Thick, Make(Near, Near));
        const std::vector<Cardinal> Here = P.Read(Near, Near, Box, Box);
        P.Clear();
        // Calls the platform's own function with the bare handles and so passes round the
        // wrapper's DrawPath, which drew the first picture. The path made in the argument list
        // lives until the call has returned, so its handle holds that long.
        Gdiplus::DllExports::GdipDrawPath(static_cast<Gdiplus::GpGraphics*>(P.G->GetNativeHandle()),
                                          static_cast<Gdiplus::GpPen*>(Thick->GetNativeHandle()),
                                          static_cast<Gdiplus::GpPath*>(Make(Near, Near)->GetNativeHandle()));
        EXPECT_TRUE(Here == P.Read(Near, Near, Box, Box));
    }
}

// ---------------------------------------------------------------------------
// Images and codecs

TEST(GdiPlusCodecs, EncoderLookup)
{
    TGPPtr<IGPImageFormat> Jpeg = GetJpegCodec();
    ASSERT_TRUE(Jpeg);
    EXPECT_EQ(GPImageFormatJPEG, Jpeg->GetGuid());
    // A second lookup must give the same cached object.
    EXPECT_EQ(Jpeg.get(), GetJpegCodec().get());

    UINT Count = 0, Size = 0;
    Gdiplus::DllExports::GdipGetImageEncodersSize(&Count, &Size);
    // The size is in bytes and more than Count records, because the strings the records point to
    // lie in the same block. It is therefore allocated as bytes and read through a cast pointer.
    std::vector<Byte> Block(Size);
    auto* Codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(Block.data());
    Gdiplus::DllExports::GdipGetImageEncoders(Count, Size, Codecs);
    // Stays false when the list has no encoder for the format at all, so the check fails both for
    // a missing entry and for one with another class id.
    bool Found = false;
    TGUID CodecId = Jpeg->GetCodecId();
    for (UINT I = 0; I < Count; ++I)
        if (std::memcmp(&Codecs[I].FormatID, &GPImageFormatJPEG, 16) == 0)
            Found = std::memcmp(&Codecs[I].Clsid, &CodecId, 16) == 0;
    EXPECT_TRUE(Found);

    // GDI+ can read metafiles but has no encoder for them, so the search finds nothing and answers
    // null.
    EXPECT_EQ(nullptr, TGPImageFormat::FindByFormatId(GPImageFormatEMF).get());
    ASSERT_TRUE(TGPImageFormat::FindByFormatId(GPImageFormatPNG));
    EXPECT_EQ(GPImageFormatPNG, TGPImageFormat::FindByFormatId(GPImageFormatPNG)->GetGuid());
}

TEST(GdiPlusCodecs, EncoderParameterList)
{
    TGPPtr<IGPEncoderParameters> Params(new TGPEncoderParameters());
    // The cast picks the overload for a single 32-bit integer. GDI+ calls that type long and
    // numbers it 4, as checked below.
    Params->Add(GPEncoderQuality, Integer(75));
    Gdiplus::EncoderParameters* Native = Params->GetNativeParams();
    ASSERT_EQ(1u, Native->Count);
    EXPECT_EQ(1u, Native->Parameter[0].NumberOfValues);
    EXPECT_EQ(4u, Native->Parameter[0].Type);
    EXPECT_EQ(75, *static_cast<Integer*>(Native->Parameter[0].Value));
    // The platform's layout: a 32-bit count padded to the record's alignment.
    EXPECT_EQ(sizeof(void*) == 8 ? 8u : 4u, offsetof(Gdiplus::EncoderParameters, Parameter));
    EXPECT_EQ(sizeof(void*) == 8 ? 32u : 28u, sizeof(Gdiplus::EncoderParameter));

    // Thirty values one at a time move the value block; every entry keeps its own value.
    for (Integer I = 0; I < 30; ++I) Params->Add(GPEncoderQuality, Integer(1000 + I));
    // Asked for again: the pointer from before the thirty additions may lead to memory that has
    // been given up.
    Native = Params->GetNativeParams();
    ASSERT_EQ(31u, Native->Count);
    for (Integer I = 0; I < 30; ++I) EXPECT_EQ(1000 + I, *static_cast<Integer*>(Native->Parameter[I + 1].Value));
    Integer Seen = 0;
    for (auto E = Params->GetEnumerator(); E.MoveNext();) ++Seen;
    EXPECT_EQ(31, Seen);

    const Integer Nums[2] = {1, 2}, Dens[3] = {3, 4, 5};
    // Fractions need one denominator for each numerator; two against three are refused.
    ExpectAssertion([&] { Params->Add(GPEncoderQuality, std::span<const Integer>(Nums), std::span<const Integer>(Dens)); });
    ExpectAssertion([&] { Params->Add(GPEncoderQuality, 1, 9, Nums); });
    // After clearing there is still a native block to hand to GDI+, with a count of 0, rather than
    // a null pointer.
    Params->Clear();
    EXPECT_EQ(0u, Params->GetNativeParams()->Count);
}

TEST(GdiPlusCodecs, JpegQualityAndPngRoundTrip)
{
    TGPPtr<IGPBitmap> Bitmap(new TGPBitmap(64, 64, PixelFormat32bppARGB));
    for (Integer Y = 0; Y < 64; ++Y)
        for (Integer X = 0; X < 64; ++X)
            Bitmap->BitmapSetPixel(X, Y, GPColorFromRGB(Byte(X * 4), Byte(Y * 4), Byte((X * Y) & 0xFF)));

    UInt64 Sizes[2];
    const Integer Qualities[2] = {10, 100};
    for (Integer I = 0; I < 2; ++I) {
        // A new stream for each quality, so that the size is that of one picture.
        TMemStream Out;
        TGPPtr<IGPEncoderParameters> Params(new TGPEncoderParameters());
        Params->Add(GPEncoderQuality, Qualities[I]);
        EXPECT_EQ(Gdiplus::Ok, Bitmap->Save(Out.Stream, GetJpegCodec(), Params));
        Sizes[I] = Out.Size();
        EXPECT_GT(Sizes[I], 100u);
    }
    if (RunningOnWine())
        EXPECT_EQ(Sizes[0], Sizes[1]) << "Wine's JPEG encoder ignores the quality";
    else
        EXPECT_LT(Sizes[0], Sizes[1]);

    TMemStream Png;
    // Set only now, so the JPEG pictures above held no transparent pixel. PNG stores colour and
    // alpha apart, which is why this value must come back to the bit.
    Bitmap->BitmapSetPixel(3, 4, GPColorFromARGB(0x80102030));
    ASSERT_EQ(Gdiplus::Ok, Bitmap->Save(Png.Stream, TGPImageFormat::FindByFormatId(GPImageFormatPNG)));
    // Saving left the stream at its end, where a decoder would find nothing.
    Png.Rewind();
    TGPPtr<IGPBitmap> Back = TGPBitmap::FromStream(Png.Stream);
    ASSERT_EQ(64u, Back->GetImageWidth());
    EXPECT_EQ(0x80102030u, Back->BitmapGetPixel(3, 4).FArgb);
    // The pattern at (10, 5): 10 * 4, 5 * 4 and 10 * 5.
    EXPECT_EQ(GPColorFromRGB(40, 20, 50), Back->BitmapGetPixel(10, 5));
    Gdiplus::BitmapData Locked{};
    ASSERT_EQ(Gdiplus::Ok, Back->BitmapLockBits(TGPRect{0, 0, 64, 64}, Gdiplus::ImageLockModeRead,
                                                PixelFormat32bppARGB, Locked));
    // The stride is in bytes and the pointer steps by pixels of 4 bytes, so row 4 begins at 4 *
    // Stride / 4.
    EXPECT_EQ(0x80102030u, static_cast<Cardinal*>(Locked.Scan0)[3 + 4 * Locked.Stride / 4]);
    // The lock has to be given back with the same record that BitmapLockBits filled in.
    Back->BitmapUnlockBits(Locked);
}

TEST(GdiPlusCodecs, FailuresStayStatuses)
{
    // A null format is an error by the caller and raises, whereas the failures of the platform
    // further down come back as statuses or empty answers.
    ExpectAssertion([] {
        TGPPtr<IGPBitmap> B(new TGPBitmap(4, 4));
        TMemStream Out;
        B->Save(Out.Stream, TGPPtr<IGPImageFormat>());
    });
    // The object is made even though the file cannot be opened. It holds no native image and
    // answers 0 to what it is asked, and drawing it gives an error status.
    TGPPtr<IGPImage> Missing = TGPImage::FromFile(u"C:\\no such folder\\none.png");
    EXPECT_EQ(nullptr, Missing->GetNativeHandle());
    EXPECT_EQ(0u, Missing->GetImageWidth());
    EXPECT_EQ(0, Missing->GetImagePixelFormat());
    TSurface S(4, 4);
    EXPECT_NE(Gdiplus::Ok, TGPGraphics::FromHDC(S.DC)->DrawImageRectI(Missing, 0, 0, 4, 4));

    // An absent property: an item without a block whose accessors answer 0.
    TGPPtr<IGPBitmap> B(new TGPBitmap(4, 4));
    TGPPtr<IGPPropertyItem> Item = B->GetPropertyItem(0x010F);
    EXPECT_EQ(nullptr, Item->GetNativeItem());
    EXPECT_EQ(0u, Item->GetLength());
    // Without a block there is nowhere to keep the id, so setting it is silently ignored and 0
    // comes back.
    Item->SetId(5);
    EXPECT_EQ(0u, Item->GetId());
    EXPECT_EQ(0, B->GetPropertyIdList()->GetCount());
    EXPECT_EQ(0, B->GetImagePalette()->GetCount());
}

// Calls Wine's GDI+ lacks: the status comes back and nothing is raised or lost.
TEST(GdiPlusCodecs, MissingPlatformCallsReturnTheirStatus)
{
    TGPPtr<IGPGraphicsPath> Path(new TGPGraphicsPath(FillModeWinding));
    Path->AddPathEllipseI(0, 0, 20, 20);
    Path->AddPathEllipseI(10, 0, 20, 20);
    // Taken before the call, to show that a failed one leaves the path as it was.
    Integer Points = Path->GetPointCount();
    TGPStatus Outline = Path->WindingModeOutline();
    TGPPtr<IGPBitmap> Bitmap(new TGPBitmap(4, 4));
    // This call returns a list and no status, so under Wine the failure shows only as a list
    // without entries.
    TGPPtr<IGPEncoderParameters> Params = Bitmap->GetEncoderParameterList(GetJpegCodec()->GetCodecId());
    if (RunningOnWine()) {
        EXPECT_EQ(Gdiplus::NotImplemented, Outline);
        EXPECT_EQ(Points, Path->GetPointCount());
        EXPECT_EQ(0, Params->GetCount());
    } else {
        EXPECT_EQ(Gdiplus::Ok, Outline);
        EXPECT_GT(Params->GetCount(), 0);
    }
}

namespace {
// A path's figures: each figure's points and whether it is curved, read
// from its points and types. Curves are walked in fine steps, so that the
// area is the curved figure's.
struct TFigure {
    std::vector<TGPPointF> Outline;  // lines as they are, curves stepped finely
    Integer Points = 0;              // the path's own points
    TGPRectF Box{};
    // Half the sum of the cross products of neighbouring points, with the last joined to the
    // first. The sum's sign depends on the direction the figure runs in, hence the absolute value.
    // A 20 x 10 rectangle gives 200 and a single point 0. The products are taken in double, since
    // far from the origin they are large and nearly cancel.
    double Area() const
    {
        double A = 0;
        for (size_t k = 0; k < Outline.size(); ++k) {
            const TGPPointF& P = Outline[k];
            const TGPPointF& Q = Outline[(k + 1) % Outline.size()];
            A += double(P.X) * Q.Y - double(Q.X) * P.Y;
        }
        return std::fabs(A) / 2;
    }
    // The length all the way round, the closing side included. Times the flatness, it bounds how
    // far flattening may change the area.
    double Perimeter() const
    {
        double L = 0;
        for (size_t k = 0; k < Outline.size(); ++k) {
            const TGPPointF& P = Outline[k];
            const TGPPointF& Q = Outline[(k + 1) % Outline.size()];
            L += std::hypot(double(Q.X) - P.X, double(Q.Y) - P.Y);
        }
        return L;
    }
};
// Splits a path where a point of kind 0 begins a new figure. The inner loop gathers points until
// the next such start, and i then jumps there, so it moves on by at least one point each time. An
// empty path gives an empty list.
std::vector<TFigure> Figures(IGPGraphicsPath& Path)
{
    std::vector<TFigure> Out;
    const Integer N = Path.GetPointCount();
    if (N <= 0) return Out;
    const auto P = Path.GetPathPoints();
    const auto T = Path.GetPathTypes();
    for (Integer i = 0; i < N;) {
        TFigure F;
        F.Outline.push_back(P->GetItem(i));
        F.Points = 1;
        Integer k = i + 1;
        while (k < N && (T->GetItem(k) & 7) != 0) {
            // A curve takes three points at once, two controls and its end. The second condition
            // keeps the reads inside the array should a path stop in the middle of a curve.
            if ((T->GetItem(k) & 7) == 3 && k + 2 < N) {
                const TGPPointF A = F.Outline.back(), B = P->GetItem(k), C = P->GetItem(k + 1), D = P->GetItem(k + 2);
                // The curve starts at the last point already in the outline, so the steps begin at
                // 1 and not at 0. The four weights add up to 1, and at s = 64 only the end point
                // is left.
                for (Integer s = 1; s <= 64; ++s) {
                    const double t = s / 64.0, u = 1 - t;
                    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    F.Outline.push_back(TGPPointF{static_cast<Single>(a * A.X + b * B.X + c * C.X + d * D.X),
                                                  static_cast<Single>(a * A.Y + b * B.Y + c * C.Y + d * D.Y)});
                }
                k += 3;
                // Counts the path's own three points and not the 64 steps, so that a figure of one
                // point can still be told by Points == 1.
                F.Points += 3;
                continue;
            }
            F.Outline.push_back(P->GetItem(k));
            ++k;
            ++F.Points;
        }
        // Starts with a box turned inside out, which the first point already replaces on all four
        // sides.
        Single L = 1e30f, Tp = 1e30f, R = -1e30f, B = -1e30f;
        for (const TGPPointF& Q : F.Outline) L = std::min(L, Q.X), Tp = std::min(Tp, Q.Y), R = std::max(R, Q.X), B = std::max(B, Q.Y);
        F.Box = TGPRectF{L, Tp, R - L, B - Tp};
        Out.push_back(std::move(F));
        i = k;
    }
    return Out;
}

// The "u" of DejaVu Sans 40 pixels high as the platform's path string gives
// it: the letter's one figure, curved, then a figure of one point.
const TGPPointF GlyphU[] = {
    {3.3984375f, 28.4960938f}, {3.3984375f, 15.2539062f}, {6.9921875f, 15.2539062f}, {6.9921875f, 28.359375f},
    {6.9921875f, 30.4296875f}, {7.39614296f, 31.9822674f}, {8.203125f, 33.0174217f}, {9.01041603f, 34.052578f},
    {10.2213535f, 34.5703125f}, {11.8359375f, 34.5703125f}, {13.776041f, 34.5703125f}, {15.3093996f, 33.9518242f},
    {16.4357014f, 32.7148438f}, {17.5620041f, 31.4778652f}, {18.125f, 29.791357f}, {18.125f, 27.65625f},
    {18.125f, 15.2539062f}, {21.71875f, 15.2539062f}, {21.71875f, 37.1289062f}, {18.125f, 37.1289062f},
    {18.125f, 33.7695312f}, {17.2526035f, 35.0976562f}, {16.2403889f, 36.083828f}, {15.0880451f, 36.7283592f},
    {13.9357014f, 37.3728905f}, {12.5976562f, 37.6950035f}, {11.0742188f, 37.6953125f}, {8.56119728f, 37.6950035f},
    {6.65364552f, 36.9140625f}, {5.3515625f, 35.3515625f}, {4.04947901f, 33.7890625f}, {3.3984375f, 31.5039062f},
    {3.3984375f, 28.4960938f}};
// One type for each point above. The two lists are handed over together, so a change to one needs
// the same number of entries in the other.
const Byte GlyphUTypes[] = {0, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1,
                            1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0x83};
const TGPPointF GlyphUStray{12.4414062f, 14.7265625f};

// Adds the "u" moved by (DX, DY).
void AddGlyphU(IGPGraphicsPath& P, Single DX, Single DY)
{
    // Works on a copy, so the table stays unmoved for the next call.
    std::vector<TGPPointF> Pts(std::begin(GlyphU), std::end(GlyphU));
    for (TGPPointF& Q : Pts) Q = TGPPointF{Q.X + DX, Q.Y + DY};
    // The false keeps the letter a figure of its own; connected, it would be joined by a line to
    // whatever the path ended with.
    P.AddPathPath(TGPPtr<IGPGraphicsPath>(new TGPGraphicsPath(std::span<const TGPPointF>(Pts),
                                                                std::span<const Byte>(GlyphUTypes))),
                  false);
}
// Adds a figure of one point.
void AddLonePoint(IGPGraphicsPath& P, TGPPointF At)
{
    // Starting a figure keeps the point from being joined to the one before, and closing it makes
    // the next addition start afresh. Without the two calls the point would become part of a
    // neighbour and the case would test nothing.
    P.StartPathFigure();
    P.AddPathLine2(std::span<const TGPPointF>(&At, 1));
    P.ClosePathFigure();
}
}  // namespace

// Every figure with area keeps its points, and its area within the
// flatness, on each road that flattens curves: many at once (the letters
// drawn as shapes), one by one, and the copy a pen is handed. Glyph outlines
// hold figures of one point (the "u" of DejaVu Sans ends in one): GDI+ made
// an empty path of flattened lines whose last figure was one, so that the
// letters drawn as shapes lost every letter, and filled nothing from such a
// figure on. A figure of one point has nothing to draw, and goes.
TEST(GdiPlusPaths, FiguresWithAreaKeepTheirPointsWhenFlattened)
{
    using TMake = std::function<void(IGPGraphicsPath&)>;
    auto Text = [](const char16_t* Family, const char16_t* S) -> TMake {
        // Copies only the two pointers, which is enough because they are given string literals.
        // The assertions inside return from this lambda alone, not from the test.
        return [=](IGPGraphicsPath& P) {
            TGPPtr<IGPFontFamily> F(new TGPFontFamily(Family));
            ASSERT_TRUE(F->GetNativeHandle()) << UTF8Encode(Family);
            ASSERT_EQ(Gdiplus::Ok, P.AddPathString(S, F, 0, 40, TGPRectF{0, 0, 2000, 100},
                                                   TGPPtr<IGPStringFormat>(new TGPStringFormat(0, 0))));
        };
    };
    const struct {
        const char* Name;
        TMake Make;
        // How many figures of one point the path must hold before flattening, so that a case
        // cannot lose its purpose unnoticed. A value of -1 leaves it unchecked for text, whose
        // outlines depend on the installed font.
        Integer LonePoints;
    } Cases[] = {
        {"the u as the platform gives it", [](IGPGraphicsPath& P) { AddGlyphU(P, 0, 0), AddLonePoint(P, GlyphUStray); }, 1},
        {"a point before the u", [](IGPGraphicsPath& P) { AddLonePoint(P, GlyphUStray), AddGlyphU(P, 0, 0); }, 1},
        {"a point between two", [](IGPGraphicsPath& P) {
             AddGlyphU(P, 0, 0), AddLonePoint(P, GlyphUStray), AddGlyphU(P, 30, 0);
         }, 1},
        {"far from the origin", [](IGPGraphicsPath& P) {
             AddGlyphU(P, 5000, 4000), AddLonePoint(P, {5012, 4014}), AddGlyphU(P, 5030, 4000), AddLonePoint(P, {5042, 4014});
         }, 2},
        {"lines and points alone", [](IGPGraphicsPath& P) {
             P.AddPathRectangle(TGPRectF{2, 2, 20, 10}), AddLonePoint(P, {30, 3}), P.AddPathRectangle(TGPRectF{40, 2, 5, 30});
             AddLonePoint(P, {60, 3});
         }, 2},
        {"a point alone", [](IGPGraphicsPath& P) { AddLonePoint(P, {60, 3}); }, 1},
        {"DejaVu Sans", Text(u"DejaVu Sans", u"Button menu, quite useful"), -1},
        {"DejaVu Sans Condensed", Text(u"DejaVu Sans Condensed", u"u"), -1},
    };
    // Many goes through FlattenManyCurves, OneByOne through FlattenPath, and Pen through DrawPath,
    // which is judged by its pixels because it hands no path back.
    enum TRoad { Many, OneByOne, Pen };
    for (const auto& Case : Cases)
        for (TRoad Road : {Many, OneByOne, Pen})
            for (Single Flatness : {0.25f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << Case.Name << ", road " << Road << ", flatness " << Flatness);
                // The same path twice: one stays as the measure, the other is flattened in place.
                TGPPtr<IGPGraphicsPath> Before(new TGPGraphicsPath(FillModeWinding)), After(new TGPGraphicsPath(FillModeWinding));
                Case.Make(*Before);
                Case.Make(*After);
                const std::vector<TFigure> In = Figures(*Before);
                if (Case.LonePoints >= 0)
                    ASSERT_EQ(Case.LonePoints, std::count_if(In.begin(), In.end(), [](const TFigure& F) { return F.Points == 1; }))
                        << "the case holds its points alone";
                // Points into In, which is not changed after this, so the pointers hold to the end
                // of the pass.
                std::vector<const TFigure*> WithArea;
                for (const TFigure& F : In)
                    if (F.Area() > 0.5) WithArea.push_back(&F);
                if (Road == Pen) {
                    // Drawn with a pen (at its own flatness): each figure with area is drawn.
                    if (Flatness != 0.25f) continue;
                    // Large enough for the far case once it is moved left by 3000: its letters end
                    // near x = 2052 and y = 4038.
                    TSurface S(2200, 4100);
                    TGPPtr<IGPGraphics> G = TGPGraphics::FromHDC(S.DC);
                    ASSERT_EQ(Gdiplus::Ok, G->DrawPath(TGPPtr<IGPPen>(new TGPPen(GPColorFromRGB(255, 0, 0), 1)),
                                                       [&] {
                                                           // Builds the path anew and moves it only if it lies
                                                           // beyond 2000, since at x = 5000 it would miss the
                                                           // surface. The pixel loop below takes off the same
                                                           // 3000 by the same test, and the two have to be
                                                           // changed together.
                                                           TGPPtr<IGPGraphicsPath> Near(new TGPGraphicsPath());
                                                           Case.Make(*Near);
                                                           TGPRectF B;
                                                           Near->GetPathWorldBounds(B);
                                                           if (B.X > 2000)  // onto the surface
                                                               Near->TransformPath(TGPPtr<IGPMatrix>(new TGPMatrix(1, 0, 0, 1, -3000, 0)));
                                                           return Near;
                                                       }()));
                    G->Flush();
                    for (const TFigure* F : WithArea) {
                        const Integer X0 = static_cast<Integer>(F->Box.X) - (F->Box.X > 2000 ? 3000 : 0);
                        Integer Ink = 0;
                        for (Integer y = static_cast<Integer>(F->Box.Y); y <= F->Box.Y + F->Box.Height; ++y)
                            for (Integer x = X0; x <= X0 + F->Box.Width; ++x) Ink += S.Pixel(x, y) != 0;
                        // The outline crosses each row of its box, mostly twice, so a figure that
                        // was drawn leaves more pixels than the box has rows. One that was lost
                        // leaves none of its own.
                        EXPECT_GT(Ink, F->Box.Height) << "a figure at " << F->Box.X << "," << F->Box.Y << " not drawn";
                    }
                    continue;
                }
                ASSERT_EQ(Gdiplus::Ok, Road == Many ? After->FlattenManyCurves(Flatness) : After->FlattenPath(nullptr, Flatness));
                EXPECT_EQ(FillModeWinding, After->GetPathFillMode());
                const std::vector<TFigure> Out = Figures(*After);
                EXPECT_EQ(0, std::count_if(Out.begin(), Out.end(), [](const TFigure& F) { return F.Points == 1; }))
                    << "a figure of one point kept";
                std::vector<const TFigure*> Kept;
                for (const TFigure& F : Out)
                    if (F.Points > 1) Kept.push_back(&F);
                // All the figures but the lone points have to survive, flat ones without area
                // included.
                const size_t Expected =
                    In.size() - std::count_if(In.begin(), In.end(), [](const TFigure& F) { return F.Points == 1; });
                EXPECT_EQ(Kept.size(), Expected) << "figures lost";
                // With a figure missing, the pairs below would be out of step and report wrong
                // areas, so the pass ends here.
                if (Kept.size() != Expected) continue;
                size_t k = 0;
                // Flattening keeps the order of the figures, so after skipping the lone points the
                // two lists are walked side by side.
                for (const TFigure& F : In) {
                    if (F.Points == 1) continue;
                    const TFigure& G = *Kept[k++];
                    EXPECT_GE(G.Points, 2);
                    // Flattening moves the outline by no more than the flatness, so the area can
                    // change by at most a strip that wide all the way round. The 20 x 10 rectangle
                    // at 0.25 is allowed 0.25 * 60 = 15.
                    EXPECT_NEAR(G.Area(), F.Area(), Flatness * F.Perimeter())
                        << "the figure at " << F.Box.X << "," << F.Box.Y;
                }
            }
}
