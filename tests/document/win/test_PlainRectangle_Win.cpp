// The plain rectangles the raster engine paints in place of the platform's
// painter: for a table of looks (opacities, pens, fill and outline on or
// off, sizes, places over the picture's edges) over opaque, transparent and
// translucent pixels, the pixels the platform's painter makes, byte for byte;
// a look it does not take is left to that painter. A whole composition and a
// drawing for saving of many objects come out as the painter alone makes
// them.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "../ComposedPair.h"
#include "../ObjectKinds.h"
#include "document/PlainRectangle.h"
#include "document/win/DocumentBackend_Win.h"
#include "document/win/ImageDraw_Win.h"
#include "document/win/ImageEffects_Win.h"

using namespace objectkinds;

namespace {
constexpr Integer W = 96, H = 64;

// Everything drawn by the platform's painter.
struct TPainterOnly : TGdiDocumentBackend {
    void DrawClosedShape(TImgShape& Shape, TCustomBitmap32& Target, const TClosedShapeDraw& Args) override
    {
        PaintClosedShape(Shape, Target, Args);
    }
};

struct TLook {
    String Name;
    std::function<void(TImgRectangle&)> Set;
    bool Plain;  // the raster engine paints it
};

// A translucent rectangle filled and framed 2 pixels wide, then the look.
std::vector<TLook> Looks()
{
    std::vector<TLook> L = {
        {u"as it is", [](TImgRectangle&) {}, true},
        {u"opaque", [](TImgRectangle& S) { S.SetOpacity(255); }, true},
        {u"nearly opaque", [](TImgRectangle& S) { S.SetOpacity(254); }, true},
        {u"half", [](TImgRectangle& S) { S.SetOpacity(128); }, true},
        {u"faint", [](TImgRectangle& S) { S.SetOpacity(1); }, true},
        {u"invisible", [](TImgRectangle& S) { S.SetOpacity(0); }, true},
        {u"fill only", [](TImgRectangle& S) { S.SetIsOutline(false); }, true},
        {u"outline only", [](TImgRectangle& S) { S.SetIsFill(false); }, true},
        {u"neither", [](TImgRectangle& S) { S.SetIsFill(false), S.SetIsOutline(false); }, true},
        {u"smoothing asked", [](TImgRectangle& S) { S.SetAntialias(true); }, true},
        {u"one pixel", [](TImgRectangle& S) { S.SetSRect({30, 30, 31, 31}), S.SetOutWidth(1); }, true},
        {u"two by two, pen 3", [](TImgRectangle& S) { S.SetSRect({30, 30, 32, 32}), S.SetOutWidth(3); }, true},
        {u"a thin bar, pen 1", [](TImgRectangle& S) { S.SetSRect({10, 30, 80, 32}), S.SetOutWidth(1); }, true},
        {u"pen wider than it", [](TImgRectangle& S) { S.SetSRect({30, 20, 40, 26}), S.SetOutWidth(14); }, true},
        {u"over the top left", [](TImgRectangle& S) { S.SetSRect({-10, -6, 30, 20}), S.SetOutWidth(5); }, true},
        {u"over the bottom right", [](TImgRectangle& S) { S.SetSRect({70, 50, 130, 90}), S.SetOutWidth(6); }, true},
        {u"beyond the picture", [](TImgRectangle& S) { S.SetSRect({200, 10, 260, 40}); }, true},
        {u"widest pen taken", [](TImgRectangle& S) { S.SetOutWidth(TPlainRectangle::MaxPlainPen); }, true},
        // Left to the platform's painter.
        {u"turned", [](TImgRectangle& S) { S.SetAngle(30); }, false},
        {u"turned a quarter", [](TImgRectangle& S) { S.SetAngle(90); }, false},
        {u"rounded", [](TImgRectangle& S) { S.SetStyleId(1), S.InitPoints(false), S.CalcPoints(true); }, false},
        {u"ellipse style", [](TImgRectangle& S) { S.SetStyleId(2); }, false},
        {u"dashed", [](TImgRectangle& S) { S.SetPenStyle(1); }, false},
        {u"gradient", [](TImgRectangle& S) { S.Gradient().SetGradientMode(0); }, false},
        {u"hatched", [](TImgRectangle& S) { S.Gradient().SetGradientMode(0), S.Gradient().SetGradientFillMode(4); }, false},
        {u"outline draw mode", [](TImgRectangle& S) { S.SetDrawMode2(1); }, false},
        {u"inside draw mode", [](TImgRectangle& S) { S.SetDrawMode2(3); }, false},
        {u"no pen width", [](TImgRectangle& S) { S.SetOutWidth(0); }, false},
        {u"pen past the widest", [](TImgRectangle& S) { S.SetOutWidth(TPlainRectangle::MaxPlainPen + 1); }, false},
    };
    // Every pen width up to 20, at two opacities, filled and not.
    for (Integer Pen = 1; Pen <= 20; ++Pen)
        for (const Integer Opacity : {255, 170})
            for (const bool Fill : {true, false})
                L.push_back({u"pen " + IntToStr(Pen) + u" at " + IntToStr(Opacity) + (Fill ? u" filled" : u""),
                             [=](TImgRectangle& S) { S.SetOutWidth(Pen), S.SetOpacity(Opacity), S.SetIsFill(Fill); },
                             true});
    return L;
}

// Opaque colour bands, nothing, and translucent noise.
void PaintBackground(TCustomBitmap32& B, Integer Kind)
{
    std::mt19937 R(5);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            const TColor32 C = TColor32(x * 255 / W) << 16 | TColor32(y * 255 / H) << 8 | 0x40;
            B.SetPixel(x, y, Kind == 0 ? 0xFF000000 | C : Kind == 1 ? 0 : (R() & 0xFF000000) | (R() & 0xFFFFFF));
        }
}

class PlainRectangleWin : public ::testing::Test {
protected:
    void SetUp() override { InstallImageDrawHooks(); }
};
}  // namespace

TEST_F(PlainRectangleWin, PaintsWhatThePlatformsPainterPaintsAndLeavesItTheRest)
{
    TGdiDocumentBackend Fast;
    for (const TLook& Look : Looks()) {
        SCOPED_TRACE(UTF8Encode(Look.Name));
        TComposedSide Side(W, H);
        TImgRectangle* S = AddPlainRectangle(*Side.Doc, 1, {20, 12, 70, 50}, 0x3366CC);
        S->SetColor(0x4020C0);
        S->SetOpacity(200);
        S->SetAntialias(false);
        Look.Set(*S);
        S->CalcCenterPoint();
        const TClosedShapeDraw Args = S->BuildOutline();
        TPlainRectangle Plain;
        ASSERT_EQ(TPlainRectangle::Of(*S, Args, Plain), Look.Plain);
        if (!Look.Plain) continue;
        for (const Integer Background : {0, 1, 2}) {
            SCOPED_TRACE(Background);
            TCustomBitmap32 Painted, Raster;
            for (TCustomBitmap32* B : {&Painted, &Raster}) {
                B->SetSize(W, H);
                PaintBackground(*B, Background);
            }
            PaintClosedShape(*S, Painted, Args);
            Fast.DrawClosedShape(*S, Raster, Args);
            Integer Differ = 0;
            for (Integer y = 0; y < H; ++y)
                for (Integer x = 0; x < W; ++x)
                    if (Painted.Pixel(x, y) != Raster.Pixel(x, y) && Differ++ < 4)
                        ADD_FAILURE() << "at " << x << "," << y << ": painter " << std::hex << Painted.Pixel(x, y)
                                      << ", raster " << Raster.Pixel(x, y) << std::dec;
            EXPECT_EQ(Differ, 0);
        }
    }
}

TEST_F(PlainRectangleWin, ACompositionOfManyObjectsEqualsThePaintersOwn)
{
    for (const unsigned Seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(Seed);
        TGdiDocumentBackend Fast;
        TPainterOnly Painter;
        TComposedSide Raster(320, 200), Painted(320, 200);
        Raster.View.GivenBackend = &Fast;
        Painted.View.GivenBackend = &Painter;
        for (TComposedSide* Side : {&Raster, &Painted}) {
            // Translucent rectangles of every style, pen and turn, among
            // objects of every other kind.
            std::mt19937 R(Seed);
            for (Integer Id = 1; Id <= 60; ++Id) {
                if (R() % 4 == 0) {
                    Kinds[Pick(R, Integer(std::size(Kinds)) - 1)].Add(*Side->Doc, Id, R);
                    continue;
                }
                AddRectangle(*Side->Doc, Id, R);
                auto* S = static_cast<TImgRectangle*>(Side->Object(Side->Doc->DT()->ItemCount() - 1));
                if (R() % 2) {
                    S->SetStyleId(0);
                    S->SetAngle(0);
                }
                S->SetPenStyle(R() % 5 == 0 ? 2 : 0);
            }
        }
        Raster.Doc->Draw();
        Painted.Doc->Draw();
        EXPECT_EQ(Differences(Raster, Painted, TRect{0, 0, 320, 200}), 0);
        // Drawn for saving: straight onto the raster, no kept pictures.
        TCustomBitmap32 A, B;
        A.Assign(Raster.Doc->SrcBmp());
        B.Assign(Painted.Doc->SrcBmp());
        Raster.Doc->DrawTo(&A, 0);
        Painted.Doc->DrawTo(&B, 0);
        Integer Differ = 0;
        for (Integer y = 0; y < 200; ++y)
            for (Integer x = 0; x < 320; ++x) Differ += A.Pixel(x, y) != B.Pixel(x, y);
        EXPECT_EQ(Differ, 0);
    }
}

