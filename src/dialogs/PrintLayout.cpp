/*
 * Turns page metrics, margins and a size choice into a plan in printer dots, then derives each
 * page and the preview from it. MakePlan comes first: it sanitizes the metrics, fixes the
 * printable area and counts columns and rows. PageAt cuts one page's piece out of the plan and
 * must get the same image size as MakePlan. DrawOrigin and Bands then prepare that piece for the
 * printer, while PreviewOf and PreviewDest scale the same numbers to the preview. Products are
 * formed in 64 bits and divisors kept above zero.
 */
#include "dialogs/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace PrintLayout {

namespace {

constexpr double CmPerInch = 2.54;
// Far past any real page, yet small enough that sums of two stay in range.
constexpr double MaxDots = 1.0e9;

double Held(double V, double Lo, double Hi)
{
    // Comparisons with NaN are false, so min and max would let it through to the rounding.
    if (std::isnan(V)) return Lo;
    return std::min(std::max(V, Lo), Hi);
}

// Clamps before llround, whose result is unspecified when the value does not fit.
Integer RoundDots(double V) { return static_cast<Integer>(std::llround(Held(V, -MaxDots, MaxDots))); }

// Round(A * B / C) in 64 bits, C > 0, A, B >= 0.
Integer MulDivRound(int64_t A, int64_t B, int64_t C) { return static_cast<Integer>((2 * A * B + C) / (2 * C)); }

// Two opposing margins shrunk in proportion so at least Keep dots remain.
void FitPair(Integer& A, Integer& B, Integer Page, Integer Keep)
{
    // With Page 100, Keep 10 and margins 80 and 40, Room is 90 and the margins become 60 and 30. B
    // takes the remainder, so the two add up to exactly Room. Sum is above zero at the division,
    // since it exceeds Room.
    const int64_t Room = std::max<int64_t>(0, static_cast<int64_t>(Page) - Keep);
    const int64_t Sum = static_cast<int64_t>(A) + B;
    if (Sum <= Room) return;
    const int64_t NewA = A * Room / Sum;
    A = static_cast<Integer>(NewA);
    B = static_cast<Integer>(Room - NewA);
}

Integer KeepOf(Integer Page, Integer Dpi)
{
    // At 300 dpi a centimetre is 118 dots, less than a tenth of a 2550-dot page, so 118 are kept.
    // The floor of 1 covers pages under ten dots and keeps MakePlan's divisors above zero.
    return std::max<Integer>(1, std::min<Integer>(CmToDots(1.0, Dpi), Page / 10));
}

// The anchor's offset inside Room for a picture of Size: 0 start, 1 centre, 2 end.
Integer Along(Integer Part, Integer Room, Integer Size)
{
    if (Part == 0) return 0;
    if (Part == 1) return (Room - Size) / 2;
    return Room - Size;
}

}  // namespace

// The order matters: each resolution may borrow from the other, and the page size is then computed
// from the repaired values. With nothing usable the result is 300 dpi and 2550 x 3300. A second
// pass changes nothing, so already sanitized metrics may be passed in again.
TPrinterMetrics Sanitized(const TPrinterMetrics& In)
{
    TPrinterMetrics M = In;
    if (M.DpiX <= 0) M.DpiX = M.DpiY > 0 ? M.DpiY : 300;
    if (M.DpiY <= 0) M.DpiY = M.DpiX;
    if (M.PhysWidth <= 0) M.PhysWidth = RoundDots(8.5 * M.DpiX);
    if (M.PhysHeight <= 0) M.PhysHeight = RoundDots(11.0 * M.DpiY);
    M.OffsetX = std::min(std::max(M.OffsetX, 0), M.PhysWidth / 2);
    M.OffsetY = std::min(std::max(M.OffsetY, 0), M.PhysHeight / 2);
    return M;
}

// 0.76 cm at 300 dpi is 89.76, so 90 dots. Negative and NaN lengths give 0. Dpi is not checked
// here.
Integer CmToDots(double Cm, Integer Dpi) { return RoundDots(Held(Cm, 0, MaxCm) / CmPerInch * Dpi); }

double PixelsToCm(Integer Pixels, Integer ScreenDpi)
{
    if (ScreenDpi <= 0) ScreenDpi = 96;
    return Held(static_cast<double>(Pixels) / ScreenDpi * CmPerInch, MinCustomCm, MaxCm);
}

double ClampCustomCm(double Cm) { return Held(Cm, MinCustomCm, MaxCm); }

double HeightForWidth(double WidthCm, double Ratio)
{
    // Written as a negation so that NaN is caught along with zero and negative ratios.
    if (!(Ratio > 0) || std::isinf(Ratio)) Ratio = 1;
    // Only the input is clamped: width 999 with ratio 0.5 gives 1998.
    return ClampCustomCm(WidthCm) / Ratio;
}

double WidthForHeight(double HeightCm, double Ratio)
{
    if (!(Ratio > 0) || std::isinf(Ratio)) Ratio = 1;
    return ClampCustomCm(HeightCm) * Ratio;
}

UnicodeString FormatCm(double Cm)
{
    // Works in whole hundredths and builds the digits by hand, so no locale can change the
    // separator. 250 becomes "2.5", 1005 becomes "10.05" and 300 becomes "3".
    const int64_t Hundredths = std::llround(Held(Cm, 0, MaxCm) * 100);
    std::string Text = std::to_string(Hundredths / 100);
    const int64_t Frac = Hundredths % 100;
    if (Frac != 0) {
        Text += '.';
        Text += static_cast<char>('0' + Frac / 10);
        if (Frac % 10 != 0) Text += static_cast<char>('0' + Frac % 10);
    }
    return UnicodeString(Text.begin(), Text.end());
}

double ParseCm(const UnicodeString& Text, double Default)
{
    size_t I = 0, N = Text.size();
    while (I < N && Text[I] == u' ') ++I;
    while (N > I && Text[N - 1] == u' ') --N;
    bool Negative = false;
    if (I < N && (Text[I] == u'-' || Text[I] == u'+')) Negative = Text[I++] == u'-';
    double Value = 0, Scale = 0;
    bool Digits = false, Separator = false;
    for (; I < N; ++I) {
        const char16_t C = Text[I];
        if (C >= u'0' && C <= u'9') {
            Digits = true;
            if (Separator) {
                // Scale shrinks tenfold per digit: "1,25" adds 2 x 0.1 and then 5 x 0.01 to 1.
                Scale /= 10;
                Value += (C - u'0') * Scale;
            } else {
                Value = Value * 10 + (C - u'0');
                // Stops a long run of digits from growing without end; the result is held to MaxCm
                // anyway.
                if (Value > 1e6) Value = 1e6;
            }
        } else if ((C == u'.' || C == u',') && !Separator) {
            Separator = true;
            Scale = 1;
        } else {
            // A second separator, an inner space or a unit such as "2cm" rejects the whole text.
            return Default;
        }
    }
    // Catches empty text as well as a lone sign or separator.
    if (!Digits) return Default;
    // A negative number is valid input and becomes 0, not Default.
    return Held(Negative ? -Value : Value, 0, MaxCm);
}

TMarginsCm DefaultMargins() { return TMarginsCm{}; }

TRect PreviewRect(const TPrinterMetrics& In)
{
    const TPrinterMetrics M = Sanitized(In);
    const int64_t W = M.PhysWidth, H = M.PhysHeight;
    // Compares W/H with the box's ratio by cross-multiplying, which avoids rounding. A 2550 x 3300
    // page is relatively wider than the box, so it takes the full 263 pixels, becomes 340 high and
    // starts at 16 + 33 / 2 = 32.
    if (W * PreviewMaxHeight <= H * PreviewMaxWidth) {
        const Integer Width = std::max<Integer>(1, MulDivRound(W, PreviewMaxHeight, H));
        const Integer Left = PreviewLeft + (PreviewMaxWidth - Width) / 2;
        return Rect(Left, PreviewTop, Left + Width, PreviewTop + PreviewMaxHeight);
    }
    const Integer Height = std::max<Integer>(1, MulDivRound(H, PreviewMaxWidth, W));
    const Integer Top = PreviewTop + (PreviewMaxHeight - Height) / 2;
    return Rect(PreviewLeft, Top, PreviewLeft + PreviewMaxWidth, Top + Height);
}

// The TRect holds four distances from the page edges, not two corners, so its Width and Height
// mean nothing.
TRect MarginDots(const TMarginsCm& Cm, const TPrinterMetrics& In)
{
    const TPrinterMetrics M = Sanitized(In);
    TRect R{CmToDots(Cm.Left, M.DpiX), CmToDots(Cm.Top, M.DpiY), CmToDots(Cm.Right, M.DpiX),
            CmToDots(Cm.Bottom, M.DpiY)};
    FitPair(R.Left, R.Right, M.PhysWidth, KeepOf(M.PhysWidth, M.DpiX));
    FitPair(R.Top, R.Bottom, M.PhysHeight, KeepOf(M.PhysHeight, M.DpiY));
    return R;
}

TPlan MakePlan(const TPrintSettings& S, const TPrinterMetrics& In, Integer ImageWidth, Integer ImageHeight)
{
    TPlan P;
    P.Metrics = Sanitized(In);
    const TPrinterMetrics& M = P.Metrics;
    const int64_t IW = std::max(ImageWidth, 1), IH = std::max(ImageHeight, 1);
    const Integer Screen = S.ScreenDpi > 0 ? S.ScreenDpi : 96;
    P.Margins = MarginDots(S.Margins, M);
    P.PrintWidth = M.PhysWidth - P.Margins.Left - P.Margins.Right;
    P.PrintHeight = M.PhysHeight - P.Margins.Top - P.Margins.Bottom;
    const int64_t AW = P.PrintWidth, AH = P.PrintHeight;
    // The picture's shape on paper: screen pixels are square, printer dots
    // need not be.
    const int64_t ShapeW = IW * M.DpiX, ShapeH = IH * M.DpiY;
    int64_t W = 0, H = 0;
    if (S.SizeMode == smActual) {
        // 960 pixels at 96 dpi become 3000 dots on a 300 dpi printer.
        W = MulDivRound(IW, M.DpiX, Screen);
        H = MulDivRound(IH, M.DpiY, Screen);
    } else if (S.SizeMode == smCustom) {
        W = CmToDots(ClampCustomCm(S.CustomWidthCm), M.DpiX);
        H = CmToDots(ClampCustomCm(S.CustomHeightCm), M.DpiY);
    } else {
        bool ByWidth = S.FitMode == fmWidth;
        // For a whole-page fit, the side that fills up first sets the scale. A 400 x 300 picture
        // in a 2370 x 3108 area is relatively wider, so it becomes 2370 x 1778 and stays on one
        // page. A forced width or height may run over several pages on the other axis.
        if (S.FitMode != fmWidth && S.FitMode != fmHeight)
            ByWidth = static_cast<double>(ShapeW) / ShapeH > static_cast<double>(AW) / AH;
        if (ByWidth) {
            W = AW;
            H = std::llround(static_cast<double>(AW) * ShapeH / ShapeW);
        } else {
            H = AH;
            W = std::llround(static_cast<double>(AH) * ShapeW / ShapeH);
        }
    }
    // At least one dot each way, so there is at least one page and PageAt can divide by the
    // picture's size.
    W = std::min<int64_t>(std::max<int64_t>(W, 1), static_cast<int64_t>(MaxDots));
    H = std::min<int64_t>(std::max<int64_t>(H, 1), static_cast<int64_t>(MaxDots));
    P.ImageWidthDots = static_cast<Integer>(W);
    P.ImageHeightDots = static_cast<Integer>(H);
    // Rounds up: 3000 dots over a printable width of 2370 need two columns.
    P.Columns = static_cast<Integer>((W + AW - 1) / AW);
    P.Rows = static_cast<Integer>((H + AH - 1) / AH);
    P.Position = S.Position >= 0 && S.Position <= 8 ? S.Position : 0;
    // Needs Columns and Rows already set, because PageCount multiplies them. With several pages
    // anchor 5 falls back to 0, while 0 to 2 stay.
    if (P.PageCount() > 1 && P.Position > 2) P.Position = 0;
    return P;
}

TPiece PageAt(const TPlan& P, Integer Index, Integer ImageWidth, Integer ImageHeight)
{
    const int64_t IW = std::max(ImageWidth, 1), IH = std::max(ImageHeight, 1);
    const int64_t W = P.ImageWidthDots, H = P.ImageHeightDots;
    Index = std::min(std::max(Index, 0), P.PageCount() - 1);
    // With two columns, page 3 is column 1 of row 1.
    const int64_t Col = Index % P.Columns, Row = Index / P.Columns;
    // The last band ends with the picture: for 3000 dots over 2370, column 1 covers 2370 to 3000
    // and is 630 wide.
    const int64_t X0 = Col * P.PrintWidth, X1 = std::min<int64_t>(W, X0 + P.PrintWidth);
    const int64_t Y0 = Row * P.PrintHeight, Y1 = std::min<int64_t>(H, Y0 + P.PrintHeight);
    const Integer BandW = static_cast<Integer>(X1 - X0), BandH = static_cast<Integer>(Y1 - Y0);
    TPiece Piece;
    Integer X = P.Margins.Left, Y = P.Margins.Top;
    // The anchor acts only along an axis that fits on one page; on a split axis every band starts
    // at the margin. Position 5 means right (5 % 3 = 2) and middle (5 / 3 = 1).
    if (P.Columns == 1) X += Along(P.Position % 3, P.PrintWidth, BandW);
    if (P.Rows == 1) Y += Along(P.Position / 3, P.PrintHeight, BandH);
    Piece.Dest = Rect(X, Y, X + BandW, Y + BandH);
    // Neighbouring pages convert the same dot for their common edge, so they round alike and leave
    // no gap. With 960 pixels over 3000 dots, dot 2370 gives 758: one page ends there and the next
    // begins there.
    auto Src = [](int64_t Dot, int64_t Dots, int64_t Pixels) { return MulDivRound(Dot, Pixels, Dots); };
    Piece.Source = Rect(Src(X0, W, IW), Src(Y0, H, IH), Src(X1, W, IW), Src(Y1, H, IH));
    // A picture blown up past a page per pixel still shows its pixel.
    if (Piece.Source.Right == Piece.Source.Left) {
        if (Piece.Source.Right < IW) ++Piece.Source.Right; else --Piece.Source.Left;
    }
    if (Piece.Source.Bottom == Piece.Source.Top) {
        if (Piece.Source.Bottom < IH) ++Piece.Source.Bottom; else --Piece.Source.Top;
    }
    return Piece;
}

TPoint DrawOrigin(const TPlan& P, const TPiece& Piece)
{
    // Dest counts from the paper's corner but drawing starts at the printable corner, so the
    // offsets come off. With offset 50, a left edge of 90 draws at 40; a left edge of 10 gives
    // -40, which a single page raises to 0.
    TPoint At = Point(Piece.Dest.Left - P.Metrics.OffsetX, Piece.Dest.Top - P.Metrics.OffsetY);
    if (P.PageCount() == 1) {
        At.X = std::max(At.X, 0);
        At.Y = std::max(At.Y, 0);
    }
    return At;
}

std::vector<TPiece> Bands(const TPiece& Piece, Integer MaxRows)
{
    // A step of zero or less would keep the loop from ending.
    MaxRows = std::max(MaxRows, 1);
    std::vector<TPiece> Out;
    const int64_t DH = Piece.Dest.Height(), SH = Piece.Source.Height();
    if (DH <= 0) return Out;
    int64_t PrevSrc = 0;
    for (int64_t Y = 0; Y < DH; Y += MaxRows) {
        const int64_t Y1 = std::min<int64_t>(DH, Y + MaxRows);
        // The last strip takes all remaining source rows, so rounding cannot drop any.
        int64_t S0 = PrevSrc, S1 = Y1 == DH ? SH : MulDivRound(Y1, SH, DH);
        // Every strip keeps at least one source row (even when it shares it).
        if (S1 <= S0) {
            // One source row over ten printer rows in strips of four gives three strips, each
            // showing source row 0 to 1. Capping S0 at SH - 1 keeps the shared row inside the
            // piece.
            S0 = std::min(S0, SH - 1);
            S1 = S0 + 1;
        }
        TPiece Band;
        Band.Dest = Rect(Piece.Dest.Left, Piece.Dest.Top + static_cast<Integer>(Y), Piece.Dest.Right,
                         Piece.Dest.Top + static_cast<Integer>(Y1));
        Band.Source = Rect(Piece.Source.Left, Piece.Source.Top + static_cast<Integer>(S0), Piece.Source.Right,
                           Piece.Source.Top + static_cast<Integer>(S1));
        Out.push_back(Band);
        PrevSrc = std::max(PrevSrc, S1);
    }
    return Out;
}

TPreview PreviewOf(const TPlan& P)
{
    const TRect R = PreviewRect(P.Metrics);
    TPreview V;
    V.Width = R.Width();
    V.Height = R.Height();
    // Uses the preview's own rounded size as the scale: a margin of 90 on a 2550-dot page shown
    // 263 wide becomes 9.
    V.MarginLeft = MulDivRound(P.Margins.Left, V.Width, P.Metrics.PhysWidth);
    V.MarginRight = MulDivRound(P.Margins.Right, V.Width, P.Metrics.PhysWidth);
    V.MarginTop = MulDivRound(P.Margins.Top, V.Height, P.Metrics.PhysHeight);
    V.MarginBottom = MulDivRound(P.Margins.Bottom, V.Height, P.Metrics.PhysHeight);
    return V;
}

// The result is relative to the preview page's corner, not the dialog. Negative dots are raised to
// 0 because MulDivRound expects no negative input.
TRect PreviewDest(const TPlan& P, const TPiece& Piece)
{
    const TPreview V = PreviewOf(P);
    auto X = [&](Integer Dot) { return MulDivRound(std::max(Dot, 0), V.Width, P.Metrics.PhysWidth); };
    auto Y = [&](Integer Dot) { return MulDivRound(std::max(Dot, 0), V.Height, P.Metrics.PhysHeight); };
    TRect R = Rect(X(Piece.Dest.Left), Y(Piece.Dest.Top), X(Piece.Dest.Right), Y(Piece.Dest.Bottom));
    // A sliver of a page still shows.
    if (R.Right == R.Left) ++R.Right;
    if (R.Bottom == R.Top) ++R.Bottom;
    return R;
}

// Index counts from 0: index 0 of 4 gives "1/4".
UnicodeString PageInfo(Integer Index, Integer Count)
{
    const std::string Text = std::to_string(Index + 1) + "/" + std::to_string(Count);
    return UnicodeString(Text.begin(), Text.end());
}

}  // namespace PrintLayout
