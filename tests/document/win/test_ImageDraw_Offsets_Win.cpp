// One object, one look wherever it stands: every kind of object with curves
// in its outline (ellipses, arcs, chords, pies, rounded rectangles and text
// frames, the twelve callouts, free shapes, smoothed pencil strokes), with
// pens of 1 to 9 pixels, upright and turned, painted through GDI+ under Wine
// at one place and again after each move of a grid of small and large ones,
// and compared pixel for pixel after the move. Wine's GDI+ draws without
// anti-aliasing, so the pixels are exact. A pie or a chord once gained or
// lost its pen's miter point as it moved: its closing line started a
// rounding away from where the flattened arc ended.
#include "DocumentOnView.h"
#include "document/ImageEllipse.h"
#include "document/ImageFreeShape.h"
#include "document/ImageLines.h"
#include "document/ImageRectangle.h"
#include "document/ImageText.h"

namespace {
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000;  // 0xBBGGRR
constexpr TColor32 White = 0xFFFFFFFF;
// Beyond what the object paints.
constexpr Integer Margin = 20;

struct TMove {
    Integer DX, DY;
};

// The moves: 1 to 37 pixels along each axis and both, and far ones.
std::vector<TMove> Moves()
{
    std::vector<TMove> M;
    for (const Integer D : {1, 2, 3, 5, 7, 10, 37}) M.insert(M.end(), {{D, 0}, {0, D}, {D, D}});
    M.insert(M.end(), {{5, 7}, {600, 0}, {0, 600}, {600, 600}, {5000, 4000}, {5003, 3997}});
    return M;
}

class OffsetsWin : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallImageDrawHooks();
        Bitmap.SetSize(5500, 4400);
        Bitmap.Clear(White);
    }
    // The pixels of the box R moved by (DX, DY), row by row; the box is
    // cleared for the next drawing.
    std::vector<TColor32> Take(const TRect& R, Integer DX, Integer DY)
    {
        std::vector<TColor32> Out;
        for (Integer y = R.Top + DY; y < R.Bottom + DY; ++y) {
            TColor32* Row = Bitmap.GetRowPtr(y);
            Out.insert(Out.end(), Row + R.Left + DX, Row + R.Right + DX);
            std::fill(Row + R.Left + DX, Row + R.Right + DX, White);
        }
        return Out;
    }
    // Shape, made by Make at its first place, painted there and after each
    // move: the pixels about it are the same. Far from the origin, or turned
    // (GDI+ turns in single precision), a vertex whose coordinate falls a
    // rounding from a pixel's middle may round the other way: an edge may
    // step one pixel aside there, and nothing else may differ.
    void ExpectTheSameLook(const std::function<std::unique_ptr<TImgShape>()>& Make, const std::string& Name)
    {
        SCOPED_TRACE(Name);
        auto First = Make();
        First->SetBackend(&Backend);
        First->Draw(nullptr);
        // All it paints (its pointer, its curves' bulges), and more.
        const TRect F = First->PictureBounds();
        const TRect Box{F.Left - Margin, F.Top - Margin, F.Right + Margin, F.Bottom + Margin};
        const Integer W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
        const std::vector<TColor32> Here = Take(Box, 0, 0);
        ASSERT_GT(std::count_if(Here.begin(), Here.end(), [](TColor32 C) { return C != White; }), 20);
        for (const TMove& M : Moves()) {
            auto Moved = Make();
            Moved->SetBackend(&Backend);
            Moved->OffsetShape(M.DX, M.DY);
            Moved->Draw(nullptr);
            const std::vector<TColor32> There = Take(Box, M.DX, M.DY);
            // Whether A holds Colour at (X, Y) or next to it.
            auto Beside = [&](const std::vector<TColor32>& A, Integer X, Integer Y, TColor32 Colour) {
                for (Integer y = std::max(Y - 1, 0); y <= std::min(Y + 1, H - 1); ++y)
                    for (Integer x = std::max(X - 1, 0); x <= std::min(X + 1, W - 1); ++x)
                        if (A[static_cast<size_t>(y * W + x)] == Colour) return true;
                return false;
            };
            Integer Differ = 0, Stepped = 0;
            for (Integer y = 0; y < H; ++y)
                for (Integer x = 0; x < W; ++x) {
                    const size_t i = static_cast<size_t>(y * W + x);
                    if (Here[i] == There[i]) continue;
                    ++Differ;
                    Stepped += Beside(Here, x, y, There[i]) && Beside(There, x, y, Here[i]);
                }
            const bool Exact = First->Angle() == 0 && std::max(M.DX, M.DY) < 1000;
            EXPECT_EQ(Exact ? 0 : Stepped, Differ)
                << "pixels differ after the move by " << M.DX << ", " << M.DY << " (" << Stepped << " an edge's step)";
        }
    }
    // The settings every object starts from, on the test's bitmap.
    template <class T>
    std::unique_ptr<T> Styled(TShapeType Kind, Integer Style, const TRect& Frame, Integer Pen, bool Fill, Single Turn)
    {
        auto S = std::make_unique<T>(nullptr, 1, &Bitmap);
        S->SetShapeType(Kind);
        S->SetStyleId(Style);
        SetPlainStyle(*S, Blue, Red, Fill, true, Pen, true);
        S->SetSRect(Frame);
        S->CalcCenterPoint();
        S->InitPoints(false);
        S->CalcPoints(true);
        S->SetAngle(Turn);
        S->SetCreating(false);
        S->SetChanged2(true);
        return S;
    }

    TCustomBitmap32 Bitmap;
    TGdiDocumentBackend Backend;
};

std::string Named(const char* Kind, Integer Style, Integer Pen, bool Fill, Single Turn)
{
    return std::string(Kind) + " style " + std::to_string(Style) + ", pen " + std::to_string(Pen) +
           (Fill ? ", filled" : "") + ", turned " + std::to_string(static_cast<Integer>(Turn));
}
}  // namespace

TEST_F(OffsetsWin, EveryCurvedKindLooksTheSameWhereverItStands)
{
    const Single Turns[] = {0, 30};
    // The ellipse, the arc, the chord and the pie, in the frame a user met
    // the fault with and in one of odd sides; the chord and the pie in the
    // user's frame with every pen up to 9 pixels.
    for (const TRect Frame : {TRect{150, 120, 270, 200}, TRect{141, 113, 302, 190}})
        for (Integer Style = 0; Style <= 3; ++Style)
            for (Integer Pen = 1; Pen <= 9; ++Pen)
                for (const Single Turn : Turns)
                    if (Pen % 3 == 1 || (Style >= 2 && Frame.Left == 150))
                        ExpectTheSameLook([&] { return Styled<TImgEllipse>(shEllipse, Style, Frame, Pen, Pen == 4, Turn); },
                                          Named("ellipse", Style, Pen, Pen == 4, Turn));
    // The other kinds, filled with a thin pen and not with a thick one, the
    // thick one turned too: the rectangle family (its rounded corners meet
    // where a side is no longer than them), the text frames, the twelve
    // callouts.
    struct TKind {
        const char* Name;
        TShapeType Kind;
        Integer Styles;
        TRect Frame;
    };
    const TKind Kinds[] = {
        {"rectangle", shRectangle, 12, {150, 120, 270, 200}},
        {"square rectangle", shRectangle, 12, {150, 120, 231, 201}},
        {"text frame", shText, 6, {150, 120, 270, 200}},
        {"narrow text frame", shText, 6, {150, 120, 174, 260}},
        {"callout", shCallout, 12, {150, 120, 270, 200}},
    };
    struct TLook {
        Integer Pen;
        Single Turn;
    };
    const TLook Looks[] = {{2, 0}, {9, 0}, {9, 30}};
    for (const TKind& K : Kinds)
        for (Integer Style = 0; Style < K.Styles; ++Style)
            for (const TLook& L : Looks)
                ExpectTheSameLook(
                    [&]() -> std::unique_ptr<TImgShape> {
                        if (K.Kind == shRectangle)
                            return Styled<TImgRectangle>(K.Kind, Style, K.Frame, L.Pen, L.Pen == 2, L.Turn);
                        return Styled<TImgText>(K.Kind, Style, K.Frame, L.Pen, L.Pen == 2, L.Turn);
                    },
                    Named(K.Name, Style, L.Pen, L.Pen == 2, L.Turn));
    // Free shapes, open and closed: the nodes' handles flung out, a corner
    // node, and a segment that ends where the next starts its curve.
    for (const bool Closed : {false, true})
        for (const TLook& L : Looks)
            ExpectTheSameLook(
                [&]() -> std::unique_ptr<TImgShape> {
                    auto S = std::make_unique<TImgFreeShape>(nullptr, 1, &Bitmap);
                    S->SetPoints(String(u"#3<-1<<<<<<<<") + (Closed ? u"-1" : u"0") +
                                 u"#150<200<130<120<230<100<260<160<<0<<<0<0<<<<<<<<<<<>"
                                 u"260<160<290<220<200<250<190<190<<-1<<<0<0<<<<<<<<<<<>"
                                 u"190<190<190<190<160<230<150<200<<0<<<0<0<<<<<<<<<<<");
                    SetPlainStyle(*S, Blue, Red, L.Pen == 2, true, L.Pen, true);
                    S->SetCreating(false);
                    S->CalcRect();
                    S->CalcCenterPoint();
                    S->CalcPointsRatio();
                    S->SetAngle(L.Turn);
                    S->SetChanged2(true);
                    return S;
                },
                Named(Closed ? "closed free shape" : "free shape", 0, L.Pen, L.Pen == 2, L.Turn));
    // A pencil stroke, smoothed into a curve, with each nib.
    for (Integer Style = 0; Style < 12; ++Style)
        for (const Integer Pen : {2, 9})
            ExpectTheSameLook(
                [&]() -> std::unique_ptr<TImgShape> {
                    auto S = std::make_unique<TImgLines>(nullptr, 1, &Bitmap);
                    SetPlainStyle(*S, Blue, Red, false, true, Pen, true);
                    S->SetStyleId(Style);
                    for (const TPoint P : {TPoint{150, 200}, {170, 130}, {190, 210}, {230, 125}, {260, 190}})
                        S->AddNewPoint(P.X, P.Y);
                    S->CalcRect();
                    S->CalcPointsRatio();
                    S->SetDebounce(true);
                    S->SetCreating(false);
                    return S;
                },
                Named("pencil stroke", Style, Pen, false, 0));
}
