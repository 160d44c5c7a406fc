// The text object painted through GDI+ under Wine: pixels read back from the
// bitmaps it draws on, a golden picture of texts whose pixels Wine draws the
// same every time, and a text drawn with the real mouse on a real image view.
// Wine draws geometry without anti-aliasing and text always with grey
// anti-aliasing whatever the hint, so the smoothing and hint rules are the
// host test's; here the samples keep to what Wine draws.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DocumentOnView.h"
#include "../DocumentTestView.h"
#include "../GoldenPicture.h"
#include "../../foundation/win/ChildProcess.h"
#include "UnusableFont.h"
#include "Component/Raster32/win/Ras32_GDI.h"
#include "document/ImageText.h"
#include "document/win/ImageDraw_Win.h"
#include "document/win/ImageEffects_Win.h"
#include "document/win/TextFonts_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/SysUtils.h"

namespace {
constexpr TColor32 White = 0xFFFFFFFF;
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00;  // 0xBBGGRR

Integer R8(TColor32 C) { return (C >> 16) & 0xFF; }
Integer G8(TColor32 C) { return (C >> 8) & 0xFF; }
Integer B8(TColor32 C) { return C & 0xFF; }

// Where a bitmap differs from Background, and how.
struct TInk {
    TRect Box{1 << 30, 1 << 30, -1, -1};
    Integer Count = 0;
    bool Empty() const { return Count == 0; }
    Integer CentreX() const { return (Box.Left + Box.Right) / 2; }
    Integer CentreY() const { return (Box.Top + Box.Bottom) / 2; }
};
template <class F>
TInk InkWhere(const TCustomBitmap32& B, F Pred)
{
    TInk I;
    for (Integer y = 0; y < B.Height(); ++y)
        for (Integer x = 0; x < B.Width(); ++x)
            if (Pred(B.Pixel(x, y))) {
                ++I.Count;
                I.Box = TRect{std::min(I.Box.Left, x), std::min(I.Box.Top, y), std::max(I.Box.Right, x + 1),
                              std::max(I.Box.Bottom, y + 1)};
            }
    return I;
}
TInk Ink(const TCustomBitmap32& B, TColor32 Background = White)
{
    return InkWhere(B, [&](TColor32 C) { return C != Background; });
}

// A 4 x 4 green picture in a folder of its own, for texture-filled letters;
// gone, with the texture table's copy of it, when this is.
class TGreenTexture {
public:
    explicit TGreenTexture(const std::string& Tag)
        : Dir(std::filesystem::temp_directory_path() / (Tag + std::to_string(GetCurrentProcessId())))
    {
        std::filesystem::create_directories(Dir);
        TCustomBitmap32 Tile;
        Tile.SetSize(4, 4);
        Tile.Clear(Color);
        Tile.SaveToFile(File, false);
    }
    ~TGreenTexture()
    {
        ClearTextureTable();
        std::error_code Ignored;
        std::filesystem::remove_all(Dir, Ignored);
    }
    TGreenTexture(const TGreenTexture&) = delete;
    TGreenTexture& operator=(const TGreenTexture&) = delete;
    // A file of the same folder that does not exist.
    String Missing() const { return UTF8ToString((Dir / "missing.bmp").string()); }

    static constexpr TColor32 Color = 0xFF00C000;
    const std::filesystem::path Dir;
    const String File = UTF8ToString((Dir / "green.bmp").string());
};

// Whether the drawing takes the font Name by that name itself.
bool TakenByName(const String& Name)
{
    TGPPtr<IGPFontFamily> Family(new TGPFontFamily(Name));
    return Family->GetNativeHandle() != nullptr;
}

class TextWin : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallImageDrawHooks();
        Bitmap.SetSize(240, 120);
        Bitmap.Clear(White);
        T.SetBackend(&Backend);
        T.SetSRect({20, 20, 220, 100});
        T.CalcCenterPoint();
        T.SetText(u"Hello");
        T.SetFontName(u"Arial");
        T.SetFontSize(30);
        T.SetFontColor(Red);
        T.SetOpacity(255);
        T.SetIsOutline(false);
        T.SetIsFill(false);
        T.SetColor(Blue);
        T.SetFillColor(Green);
        T.SetOutWidth(1);
        T.SetCreating(false);
    }
    void Redraw()
    {
        Bitmap.Clear(White);
        T.SetChanged2(true);
        T.Draw(nullptr);
    }

    TCustomBitmap32 Bitmap;
    TGdiDocumentBackend Backend;
    TImgText T{nullptr, 1, &Bitmap};
};
}  // namespace

TEST_F(TextWin, AlignmentAndLayoutPlaceTheText)
{
    struct Case {
        Integer Alignment, Layout;
        // Where the ink lies: -1 near the start, 0 centred, 1 near the end.
        Integer Horizontal, Vertical;
    } Cases[] = {{0, 0, -1, -1}, {1, 1, 0, 0}, {2, 2, 1, 1}, {1, 0, 0, -1}, {0, 2, -1, 1}};
    for (const Case& C : Cases) {
        T.SetAlignment(C.Alignment);
        T.SetLayout(C.Layout);
        Redraw();
        const TInk I = Ink(Bitmap);
        ASSERT_FALSE(I.Empty());
        SCOPED_TRACE(testing::Message() << C.Alignment << " " << C.Layout << " ink " << I.Box.Left << ","
                                        << I.Box.Top << "-" << I.Box.Right << "," << I.Box.Bottom);
        // Never outside the frame.
        EXPECT_GE(I.Box.Left, 20);
        EXPECT_LE(I.Box.Right, 220);
        EXPECT_GE(I.Box.Top, 20);
        EXPECT_LE(I.Box.Bottom, 100);
        auto Where = [](Integer Lo, Integer Hi, Integer InkLo, Integer InkHi) {
            const Integer Mid = (Lo + Hi) / 2, InkMid = (InkLo + InkHi) / 2;
            if (std::abs(InkMid - Mid) <= 6) return 0;
            return InkMid < Mid ? -1 : 1;
        };
        EXPECT_EQ(Where(20, 220, I.Box.Left, I.Box.Right), C.Horizontal);
        EXPECT_EQ(Where(20, 100, I.Box.Top, I.Box.Bottom), C.Vertical);
        // The letters are red: their darkest pixel is pure red.
        EXPECT_TRUE(InkWhere(Bitmap, [](TColor32 P) { return P == 0xFFFF0000; }).Count > 20);
    }
}

TEST_F(TextWin, StandingAloneTheTextFollowsTheOpacity)
{
    struct Case {
        bool Outline;
        Integer Opacity;
        Integer Green;  // of the inkiest pixel, over white
    } Cases[] = {{false, 255, 0}, {false, 128, 127}, {true, 128, 0}};
    for (const Case& C : Cases) {
        T.SetIsOutline(C.Outline);
        T.SetColor(0xFFFFFF);  // a white outline, out of the way on white
        T.SetOpacity(C.Opacity);
        Redraw();
        Integer Least = 255;
        for (Integer y = 30; y < 90; ++y)
            for (Integer x = 30; x < 210; ++x) Least = std::min(Least, G8(Bitmap.Pixel(x, y)));
        EXPECT_NEAR(Least, C.Green, 2) << C.Outline << " " << C.Opacity;
    }
}

TEST_F(TextWin, OutlinedLetters)
{
    T.SetFontSize(60);
    T.SetFontStrokeColor(Blue);
    auto Blues = [&] { return InkWhere(Bitmap, [](TColor32 P) { return B8(P) > 200 && R8(P) < 60; }).Count; };
    auto Reds = [&] { return InkWhere(Bitmap, [](TColor32 P) { return R8(P) > 200 && B8(P) < 60 && G8(P) < 60; }).Count; };
    // Filled in the text colour, outlined 1 pixel wide (a width of 0 is 1).
    T.SetFontStroke(true);
    T.SetFontStrokeWidth(0);
    Redraw();
    EXPECT_EQ(T.FontStrokeWidth(), 1);
    const Integer ThinBlue = Blues();
    EXPECT_GT(ThinBlue, 50);
    EXPECT_GT(Reds(), 50);
    // A wider outline covers more.
    T.SetFontStrokeWidth(4);
    Redraw();
    EXPECT_GT(Blues(), ThinBlue * 2);
    // The outline alone, even with a letter gradient set.
    T.SetFontStroke(false);
    T.SetFontStrokeEmpty(true);
    T.SetFontStrokeWidth(1);
    T.SetTextGradientMode(0);
    T.SetTextGradientFillMode(0);
    T.SetTextGradientColor(u"255/65280");
    T.SetTextGradientOpacity(u"100/100");
    T.SetTextGradientPosition(u"0/1");
    Redraw();
    EXPECT_GT(Blues(), 50);
    EXPECT_EQ(Reds(), 0);
    EXPECT_EQ(InkWhere(Bitmap, [](TColor32 P) { return G8(P) > 200 && R8(P) < 100 && B8(P) < 100; }).Count, 0);
}

TEST_F(TextWin, GradientAndTextureLetters)
{
    T.SetFontSize(60);
    T.SetText(u"MMM");
    T.SetTextGradientMode(0);
    T.SetTextGradientColor(u"255/16711680");  // red to blue
    T.SetTextGradientOpacity(u"100/100");
    T.SetTextGradientPosition(u"0/1");
    T.SetTextGradientLinearAngle(0);
    T.SetTextGradientFillMode(0);
    Redraw();
    const TInk I = Ink(Bitmap);
    ASSERT_FALSE(I.Empty());
    // Left letters red, right letters blue: the ink of the first and last 15 columns.
    auto Sum = [&](Integer X0, Integer X1) {
        Integer R = 0, B = 0;
        for (Integer y = I.Box.Top; y < I.Box.Bottom; ++y)
            for (Integer x = X0; x < X1; ++x)
                if (Bitmap.Pixel(x, y) != White) {
                    R += R8(Bitmap.Pixel(x, y));
                    B += B8(Bitmap.Pixel(x, y));
                }
        return std::pair{R, B};
    };
    const auto [LeftR, LeftB] = Sum(I.Box.Left, I.Box.Left + 15);
    const auto [RightR, RightB] = Sum(I.Box.Right - 15, I.Box.Right);
    EXPECT_GT(LeftR, 2 * LeftB);
    EXPECT_GT(RightB, 2 * RightR);

    // Elliptic: filled, centre and rim of different colours.
    T.SetTextGradientFillMode(2);
    Redraw();
    EXPECT_GT(Ink(Bitmap).Count, 200);

    // Kinds 1, 3 and 4 draw nothing without a letter outline.
    for (Integer Kind : {1, 3, 4}) {
        T.SetTextGradientFillMode(Kind);
        Redraw();
        EXPECT_TRUE(Ink(Bitmap).Empty()) << Kind;
    }

    // A texture: the letters show the picture's green; a missing file fills nothing.
    const TGreenTexture Texture("lm_text_");
    T.SetTextGradientFillMode(5);
    T.SetTextGradientTextureFileName(Texture.File);
    Redraw();
    const TInk Greens = InkWhere(Bitmap, [](TColor32 P) { return P == TGreenTexture::Color; });
    EXPECT_GT(Greens.Count, 200);
    EXPECT_EQ(InkWhere(Bitmap, [](TColor32 P) { return P != White && P != TGreenTexture::Color; }).Count, 0);
    T.SetTextGradientTextureFileName(Texture.Missing());
    Redraw();
    EXPECT_TRUE(Ink(Bitmap).Empty());
}

TEST_F(TextWin, FramesAndDrawModes)
{
    T.SetIsFill(true);
    T.SetIsOutline(true);
    T.SetAlignment(1);
    T.SetLayout(1);
    // The ellipse frame: filled inside, not at the rectangle's corner.
    T.SetStyleId(2);
    Redraw();
    EXPECT_EQ(Bitmap.Pixel(22, 22), White);
    EXPECT_EQ(Bitmap.Pixel(40, 60), 0xFF00FF00u);
    EXPECT_TRUE(InkWhere(Bitmap, [](TColor32 P) { return P == 0xFFFF0000; }).Count > 20);  // the text on it
    // No frame for an unknown style; the text is still drawn.
    T.SetStyleId(9);
    Redraw();
    EXPECT_EQ(Bitmap.Pixel(40, 60), White);
    EXPECT_FALSE(Ink(Bitmap).Empty());
    // Draw mode 3: the frame's inside in the outline colour, no text.
    T.SetStyleId(0);
    T.SetDrawMode2(3);
    Redraw();
    EXPECT_EQ(Bitmap.Pixel(120, 60), 0xFF0000FFu);
    EXPECT_EQ(InkWhere(Bitmap, [](TColor32 P) { return P != 0xFF0000FF && P != White; }).Count, 0);
    T.SetDrawMode2(0);
    // A font the system does not know: the frame, and the text in the fallback.
    T.SetFontName(u"No Such Font Family");
    Redraw();
    EXPECT_EQ(Bitmap.Pixel(30, 60), 0xFF00FF00u);
    EXPECT_GT(InkWhere(Bitmap, [](TColor32 P) { return R8(P) > 100 && G8(P) < 100; }).Count, 20);
}

// A text in a font the drawing cannot use draws its letters in the fallback
// family, in every look, as a text in that family does: a font not
// installed (a document from another computer) and, where this machine has
// one, a family the system lists that the drawing can make no family of (a
// Type 1 font, a vertical "@" face). Each such font is noted once a run,
// whatever its letter case, with the family drawn in; the signal tells of
// each as it is noted.
TEST_F(TextWin, AFontTheDrawingCannotUseDrawsInTheFallbackAndIsNotedOnce)
{
    TakeReplacedFonts();  // what other tests left
    Integer Signals = 0;
    SetReplacedFontSignal([&] { ++Signals; });
    auto Quiet = ScopeExit([] { SetReplacedFontSignal(nullptr); });
    std::vector<String> Names{u"No Such Font Family Either"};
    // A family the system lists that the drawing cannot make, where this
    // machine has one.
    if (const String Unusable = ListedFontTheDrawingCannotUse(); !Unusable.empty()) Names.push_back(Unusable);
    enum TLook { Plain, Outlined, Hollow, Gradient, Texture, Vertical };
    const char* LookNames[] = {"plain", "outlined", "hollow", "gradient", "texture", "vertical"};
    const TGreenTexture GreenTile("lm_fallback_");
    T.SetTextGradientColor(u"255/16711680");
    T.SetTextGradientOpacity(u"100/100");
    T.SetTextGradientPosition(u"0/1");
    T.SetTextGradientTextureFileName(GreenTile.File);
    auto SetLook = [&](TLook Look) {
        T.SetFontStroke(Look == Outlined);
        T.SetFontStrokeEmpty(Look == Hollow);
        T.SetFontStrokeWidth(1);
        T.SetTextGradientMode(Look == Gradient || Look == Texture ? 0 : -1);
        T.SetTextGradientFillMode(Look == Texture ? 5 : 0);
        T.SetDirectionVertical(Look == Vertical);
    };
    for (size_t K = 0; K < Names.size(); ++K) {
        const String& Name = Names[K];
        SCOPED_TRACE(UTF8Encode(Name));
        SetLook(Plain);
        T.SetFontName(Name);
        Redraw();
        const std::vector<TReplacedFont> Noted = TakeReplacedFonts();
        ASSERT_EQ(Noted.size(), 1u);
        EXPECT_EQ(Noted[0].Name, Name);
        EXPECT_EQ(Signals, static_cast<Integer>(K) + 1);
        const String DrawnIn = Noted[0].DrawnIn;
        ASSERT_TRUE(TextFontUsable(DrawnIn)) << UTF8Encode(DrawnIn);
        for (TLook Look : {Plain, Outlined, Hollow, Gradient, Texture, Vertical}) {
            SCOPED_TRACE(LookNames[Look]);
            SetLook(Look);
            T.SetFontName(DrawnIn);
            Redraw();
            TCustomBitmap32 InFallback;
            InFallback.Assign(&Bitmap);
            ASSERT_GT(Ink(InFallback).Count, 50) << "no letters in the fallback";
            T.SetFontName(Name);
            Redraw();
            Integer Differ = 0;
            for (Integer y = 0; y < Bitmap.Height(); ++y)
                for (Integer x = 0; x < Bitmap.Width(); ++x) Differ += Bitmap.Pixel(x, y) != InFallback.Pixel(x, y);
            EXPECT_EQ(Differ, 0) << "pixels other than the fallback's";
        }
        // Drawn again, and by another spelling: noted already.
        T.SetFontName(AnsiLowerCase(Name));
        Redraw();
        EXPECT_TRUE(TakeReplacedFonts().empty());
        EXPECT_EQ(Signals, static_cast<Integer>(K) + 1);
    }
    // A font the drawing can use replaces nothing.
    SetLook(Plain);
    T.SetFontName(u"Arial");
    Redraw();
    EXPECT_TRUE(TextFontUsable(u"Arial"));
    EXPECT_TRUE(TakeReplacedFonts().empty());
}

// A text whose font is stored by another of the installed font's names (a
// document from a session in another language stores the name that
// session lists) draws in that font: the same pixels as the text in the
// name listed here, laid out and drawn as a string and as shapes, with no
// font noted as replaced; the text keeps the name it has, and the text
// tool's box gets that name where the drawing takes it, else a name the
// system lists. The program runs it in an
// English and in a Chinese session, which list and take different names of
// this font. (A name the session did not take drew in the fallback.)
TEST_F(TextWin, AFontStoredByAnotherOfItsNamesDrawsInThatFont)
{
    TakeReplacedFonts();  // what other tests left
    // The names the font's file gives its family: English, simplified and
    // traditional Chinese, and one in another letter case.
    const std::vector<String> Names{u"WenQuanYi Micro Hei", u"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1",
                                    u"\u6587\u6CC9\u9A5B\u5FAE\u7C73\u9ED1", u"wenquanyi MICRO hei"};
    const std::vector<String> Listed = ListedFontFamilies();
    auto IsListed = [&](const String& Name) { return std::find(Listed.begin(), Listed.end(), Name) != Listed.end(); };
    // The name this session lists the font by.
    const auto Reference = std::find_if(Names.begin(), Names.end(), IsListed);
    ASSERT_NE(Reference, Names.end()) << "the font is not installed";
    T.SetText(u"\u6587\u5B57 Abg");
    // The pixels of the text drawn in the font Font.
    auto Drawn = [&](const String& Font, bool Shapes) {
        T.SetFontName(Font);
        T.SetFontStroke(Shapes);
        Redraw();
        std::vector<TColor32> Pixels;
        for (Integer y = 0; y < Bitmap.Height(); ++y)
            for (Integer x = 0; x < Bitmap.Width(); ++x) Pixels.push_back(Bitmap.Pixel(x, y));
        return Pixels;
    };
    auto Differ = [](const std::vector<TColor32>& A, const std::vector<TColor32>& B) {
        Integer N = 0;
        for (size_t I = 0; I < A.size() && I < B.size(); ++I) N += A[I] != B[I];
        return N;
    };
    for (bool Shapes : {false, true}) {
        SCOPED_TRACE(Shapes ? "as shapes" : "as a string");
        const std::vector<TColor32> InListed = Drawn(*Reference, Shapes);
        ASSERT_GT(Ink(Bitmap).Count, 50) << "no letters";
        // The comparison tells the font from the fallback.
        ASSERT_GT(Differ(Drawn(u"No Such Font Family Here", Shapes), InListed), 50);
        TakeReplacedFonts();
        for (const String& Name : Names) {
            SCOPED_TRACE(UTF8Encode(Name));
            EXPECT_EQ(Differ(Drawn(Name, Shapes), InListed), 0) << "not the font's letters";
            EXPECT_EQ(T.FontName(), Name);
            EXPECT_TRUE(TakeReplacedFonts().empty()) << "noted as replaced";
            EXPECT_TRUE(TextFontUsable(Name));
            // The box shows the name itself where the drawing takes it, else
            // the name the system lists the font under.
            const String Shown = TextFontShownName(Name);
            if (TakenByName(Name)) EXPECT_EQ(UTF8Encode(Shown), UTF8Encode(Name));
            else EXPECT_TRUE(IsListed(Shown)) << "the box's name is not listed: " << UTF8Encode(Shown);
            EXPECT_EQ(Differ(Drawn(Shown, Shapes), InListed), 0) << "the box's name is another font";
        }
    }
    // A name of no installed font stays one the drawing cannot use.
    EXPECT_FALSE(TextFontUsable(u"No Such Font Family Here"));
    EXPECT_EQ(TextFontShownName(u"No Such Font Family Here"), String());
}

// What the drawing answers for a font name it refuses is kept until the
// list of installed families changes: asked again (primed, in any order)
// the answers and the letters are those of the first asking after a change
// of the list (fresh), for a name of no font, the names of a font in
// other languages, a listed font the drawing cannot make and names it
// takes, and the drawing is asked for no family it refused (a listed Type 1
// font was asked again at every draw); a change of the list is a new stamp
// (the names asked anew).
TEST_F(TextWin, ARefusedFontsAnswerIsKeptUntilTheListOfFontsChanges)
{
    std::vector<String> Names{u"No Such Font Family Here",
                              u"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1",
                              u"\u6587\u6CC9\u9A5B\u5FAE\u7C73\u9ED1",
                              u"WenQuanYi Micro Hei",
                              u"wenquanyi MICRO hei",
                              u"Arial",
                              u"Liberation Sans"};
    if (const String Unusable = ListedFontTheDrawingCannotUse(); !Unusable.empty()) Names.push_back(Unusable);
    struct TAnswer {
        bool Usable;
        String Shown;
        std::vector<TColor32> Pixels;
        bool operator==(const TAnswer&) const = default;
    };
    T.SetText(u"\u6587\u5B57 Abg");
    auto Ask = [&](const String& Name) {
        TAnswer A{TextFontUsable(Name), TextFontShownName(Name), {}};
        T.SetFontName(Name);
        Redraw();
        for (Integer y = 0; y < Bitmap.Height(); ++y)
            for (Integer x = 0; x < Bitmap.Width(); ++x) A.Pixels.push_back(Bitmap.Pixel(x, y));
        return A;
    };
    auto FreshAnswers = [&] {
        std::vector<TAnswer> Fresh;
        for (const String& Name : Names) {
            const TFontListStamp Before = TextFontListStamp();
            TextFontListChanged();
            EXPECT_FALSE(TextFontListStamp() == Before) << "the same stamp after a change of the list";
            Fresh.push_back(Ask(Name));
        }
        return Fresh;
    };
    const std::vector<TAnswer> Fresh = FreshAnswers();
    // The test tells the answers apart: some fonts are used, some not.
    EXPECT_FALSE(Fresh.front().Usable);
    EXPECT_TRUE(Fresh[1].Usable);
    for (Integer Round = 0; Round < 3; ++Round)
        for (size_t K = 0; K < Names.size(); ++K) {
            const size_t I = Round == 1 ? Names.size() - 1 - K : K;
            SCOPED_TRACE(UTF8Encode(Names[I]) + " round " + std::to_string(Round));
            const Cardinal Refused = TextFontRefusals();
            const TAnswer Primed = Ask(Names[I]);
            // Only the last name was asked under this list yet: each other
            // is refused once in the first round, then never.
            EXPECT_LE(TextFontRefusals() - Refused, Round == 0 ? 1u : 0u)
                << "a family the drawing refused asked of it again";
            EXPECT_EQ(Primed.Usable, Fresh[I].Usable);
            EXPECT_EQ(UTF8Encode(Primed.Shown), UTF8Encode(Fresh[I].Shown));
            EXPECT_TRUE(Primed.Pixels == Fresh[I].Pixels) << "other letters";
        }
    // After a change of the list, asked fresh again: the same.
    EXPECT_TRUE(FreshAnswers() == Fresh);
    TakeReplacedFonts();
}

// A damaged row's letters millions of pixels high (which overflowed the
// platform's stack) draw nothing visible and return.
TEST_F(TextWin, LettersOfAnyHeight)
{
    for (bool Stroke : {false, true}) {
        T.SetFontStroke(Stroke);
        T.SetFontSize(2000000);
        T.SetFontStrokeWidth(1000000);
        Redraw();
        EXPECT_TRUE(Ink(Bitmap).Empty()) << Stroke;
    }
}

TEST_F(TextWin, TurnedText)
{
    T.SetAlignment(1);
    T.SetLayout(1);
    Redraw();
    const TInk Upright = Ink(Bitmap);
    T.SetAngle(90);
    Redraw();
    const TInk Turned = Ink(Bitmap);
    ASSERT_FALSE(Turned.Empty());
    // Wider than high upright, higher than wide turned, about the same centre.
    EXPECT_GT(Upright.Box.Right - Upright.Box.Left, Upright.Box.Bottom - Upright.Box.Top);
    EXPECT_GT(Turned.Box.Bottom - Turned.Box.Top, Turned.Box.Right - Turned.Box.Left);
    EXPECT_NEAR(Turned.CentreX(), 120, 4);
    EXPECT_NEAR(Turned.CentreY(), 60, 4);
}

// A turned text is the same text wherever it stands: placed a few pixels or
// thousands of pixels from where it was, in every look, it draws the same
// pixels moved by as much (the platform's turned layout rounds the numbers
// it is given, and a layout box grown by the distance from the picture's
// corner moved the letters by a pixel or two).
TEST_F(TextWin, ATurnedTextLooksTheSameWhereverItStands)
{
    enum TLook { Plain, Outlined, Hollow, Gradient, Texture };
    const char* Names[] = {"plain", "outlined", "hollow", "gradient", "texture"};
    const TGreenTexture GreenTile("lm_turned_");
    struct Case {
        const char16_t* Text;
        Integer FontSize, Angle, Alignment, Layout;
        TRect Frame;
    } Cases[] = {
        {u"Hello", 24, 30, 1, 1, {150, 120, 270, 200}},
        {u"Hello", 48, 89, 1, 1, {300, 260, 340, 272}},   // a frame smaller than its text
        {u"Hello", 48, 91, 0, 0, {300, 260, 340, 272}},
        {u"Hello", 48, 1, 2, 2, {300, 260, 340, 272}},
        {u"Hello\r\nworld", 12, 45, 0, 1, {150, 120, 230, 170}},
        {u"ooo ooo wraps", 17, 200, 2, 0, {150, 120, 211, 190}},
        {u"Hello world", 30, 45, 1, 1, {300, 260, 480, 310}},
        {u"Hi there", 24, 135, 1, 2, {300, 260, 400, 290}},
        {u"Wide", 60, 300, 0, 2, {300, 260, 420, 300}},
    };
    const TPoint Offsets[] = {{1, 0}, {0, 1}, {2, 0}, {3, 3},    {5, 7},     {7, 5},
                              {10, 10}, {37, 0}, {0, 37}, {600, 600}, {5300, 4300}};
    Bitmap.SetSize(5800, 4800);
    Bitmap.Clear(White);
    T.SetFontStrokeColor(Blue);
    T.SetFontStrokeWidth(1);
    T.SetTextGradientColor(u"255/16711680");
    T.SetTextGradientOpacity(u"100/100");
    T.SetTextGradientPosition(u"0/1");
    T.SetTextGradientTextureFileName(GreenTile.File);
    // The pixels of Area, then Area cleared.
    auto Take = [&](const TRect& Area) {
        std::vector<TColor32> Pixels;
        for (Integer y = Area.Top; y < Area.Bottom; ++y)
            for (Integer x = Area.Left; x < Area.Right; ++x) {
                Pixels.push_back(Bitmap.Pixel(x, y));
                Bitmap.SetPixel(x, y, White);
            }
        return Pixels;
    };
    auto DrawAt = [&](const Case& C, TPoint Offset) {
        T.SetSRect({C.Frame.Left + Offset.X, C.Frame.Top + Offset.Y, C.Frame.Right + Offset.X, C.Frame.Bottom + Offset.Y});
        T.CalcCenterPoint();
        T.SetAngle(C.Angle);
        T.SetChanged2(true);
        T.Draw(nullptr);
    };
    for (const Case& C : Cases)
        for (TLook Look : {Plain, Outlined, Hollow, Gradient, Texture}) {
            T.SetText(C.Text);
            T.SetFontSize(C.FontSize);
            T.SetAlignment(C.Alignment);
            T.SetLayout(C.Layout);
            T.SetFontStroke(Look == Outlined);
            T.SetFontStrokeEmpty(Look == Hollow);
            T.SetTextGradientMode(Look == Gradient || Look == Texture ? 0 : -1);
            T.SetTextGradientFillMode(Look == Texture ? 5 : 0);
            DrawAt(C, {0, 0});
            const TRect Area = T.PictureBounds();
            ASSERT_TRUE(Area.Left >= 0 && Area.Top >= 0) << UTF8Encode(C.Text);
            const std::vector<TColor32> Base = Take(Area);
            ASSERT_TRUE(std::any_of(Base.begin(), Base.end(), [](TColor32 P) { return P != White; }))
                << UTF8Encode(C.Text) << " as " << Names[Look];
            for (const TPoint& D : Offsets) {
                DrawAt(C, D);
                const std::vector<TColor32> Moved =
                    Take({Area.Left + D.X, Area.Top + D.Y, Area.Right + D.X, Area.Bottom + D.Y});
                size_t Differ = 0;
                for (size_t i = 0; i < Base.size(); ++i) Differ += Base[i] != Moved[i];
                EXPECT_EQ(Differ, 0u) << UTF8Encode(C.Text) << " " << C.FontSize << " px turned " << C.Angle
                                      << " as " << Names[Look] << ", moved by " << D.X << "," << D.Y;
            }
        }
}

// A line break typed in the text box ("\r\n"), or stored alone by an older
// document ("\r", "\n"), breaks the line and draws nothing of its own: the
// same pixels as the text broken with "\n", as a plain string and as letter
// shapes, and none of the platform's box for a carriage return.
TEST_F(TextWin, ALineBreakOfAnyFormBreaksTheLineAndDrawsNothing)
{
    Bitmap.SetSize(300, 200);
    T.SetSRect({10, 10, 290, 190});
    T.CalcCenterPoint();
    const char16_t* Broken[] = {u"Hello\r\nworld", u"Hello\rworld", u"Hello\r\n\r\nworld"};
    const char16_t* Plain[] = {u"Hello\nworld", u"Hello\nworld", u"Hello\n\nworld"};
    for (bool Shapes : {false, true}) {
        T.SetFontStroke(Shapes);
        for (size_t I = 0; I < std::size(Broken); ++I) {
            SCOPED_TRACE(testing::Message() << "case " << I << (Shapes ? " as shapes" : " as a string"));
            T.SetText(Plain[I]);
            Redraw();
            TCustomBitmap32 Expected;
            Expected.Assign(&Bitmap);
            const TInk Lines = Ink(Bitmap);
            ASSERT_GT(Lines.Box.Bottom - Lines.Box.Top, 50) << "two lines of 30-pixel letters";
            T.SetText(Broken[I]);
            Redraw();
            Integer Differ = 0;
            for (Integer y = 0; y < Bitmap.Height(); ++y)
                for (Integer x = 0; x < Bitmap.Width(); ++x) Differ += Bitmap.Pixel(x, y) != Expected.Pixel(x, y);
            EXPECT_EQ(Differ, 0);
            EXPECT_EQ(T.Text(), Broken[I]) << "the text keeps its breaks as typed";
        }
    }
}

namespace {
// The ink of each line of a text: the runs of rows with ink, apart by rows
// without (the lines' letters have no descenders).
std::vector<TInk> LineInk(const TCustomBitmap32& B)
{
    std::vector<TInk> Lines;
    bool InLine = false;
    for (Integer y = 0; y < B.Height(); ++y) {
        bool Row = false;
        for (Integer x = 0; x < B.Width(); ++x) {
            if (B.Pixel(x, y) == White) continue;
            if (!InLine) Lines.emplace_back();
            InLine = Row = true;
            TInk& I = Lines.back();
            ++I.Count;
            I.Box = TRect{std::min(I.Box.Left, x), std::min(I.Box.Top, y), std::max(I.Box.Right, x + 1),
                          std::max(I.Box.Bottom, y + 1)};
        }
        InLine = Row;
    }
    return Lines;
}
}  // namespace

// Every look of a text draws every line where the plain string draws it:
// letters drawn as shapes (outlined, hollow, gradient or texture filled)
// break their lines, typed or wrapped, as the plain string does, with its
// alignment, line alignment and line spacing, upright and turned.
TEST_F(TextWin, EveryLookOfATextDrawsEveryLine)
{
    enum TLook { Plain, Outlined, Hollow, Gradient, Texture };
    const char* Names[] = {"plain", "outlined", "hollow", "gradient", "texture"};
    const TGreenTexture GreenTile("lm_lines_");
    auto SetLook = [&](TLook Look) {
        T.SetFontStroke(Look == Outlined);
        T.SetFontStrokeEmpty(Look == Hollow);
        T.SetFontStrokeWidth(1);
        T.SetTextGradientMode(Look == Gradient || Look == Texture ? 0 : -1);
        T.SetTextGradientColor(u"255/16711680");
        T.SetTextGradientOpacity(u"100/100");
        T.SetTextGradientPosition(u"0/1");
        T.SetTextGradientFillMode(Look == Texture ? 5 : 0);
        T.SetTextGradientTextureFileName(GreenTile.File);
    };
    struct Case {
        const char16_t* Text;
        Integer Alignment, Layout, Angle = 0;
        TRect Frame{10, 10, 290, 190};
        size_t Lines = 3;
        // The least distance from the first line's top to the second's.
        Integer Gap = 25;
    } Cases[] = {
        {u"Hello\r\nwide world\r\nMM", 0, 0},
        {u"Hello\r\nwide world\r\nMM", 1, 1},
        {u"Hello\r\nwide world\r\nMM", 2, 2},
        {u"Hello\r\n\r\nMM", 1, 0, 0, {10, 10, 290, 190}, 2, 55},      // an empty line keeps its place
        {u"Hello wide world", 1, 2, 0, {60, 10, 240, 190}, 2},          // wrapped to the frame
        {u"Hello wide world MM", 2, 1, 0, {60, 10, 200, 190}, 4},
        {u"Hello wide world\r\nMM", 0, 0, 0, {60, 10, 240, 190}, 3},    // one of two lines wrapped
        {u"Hello\r\nwide world\r\nMM", 1, 1, 180},                      // turned half round
    };
    Bitmap.SetSize(300, 200);
    T.SetFontSize(30);
    T.SetFontStrokeColor(Blue);
    for (const Case& C : Cases) {
        T.SetText(C.Text);
        T.SetAlignment(C.Alignment);
        T.SetLayout(C.Layout);
        T.SetAngle(C.Angle);
        T.SetSRect(C.Frame);
        T.CalcCenterPoint();
        SetLook(Plain);
        Redraw();
        const std::vector<TInk> Expected = LineInk(Bitmap);
        for (TLook Look : {Plain, Outlined, Hollow, Gradient, Texture}) {
            SetLook(Look);
            Redraw();
            const std::vector<TInk> Got = LineInk(Bitmap);
            testing::Message Where;
            Where << UTF8Encode(C.Text) << " placed " << C.Alignment << C.Layout << " turned " << C.Angle << " as "
                  << Names[Look] << ":";
            for (size_t i = 0; i < std::max(Got.size(), Expected.size()); ++i) {
                auto Box = [](const std::vector<TInk>& L, size_t i) {
                    if (i >= L.size()) return std::string(" none");
                    const TRect& B = L[i].Box;
                    return " " + std::to_string(B.Left) + "," + std::to_string(B.Top) + "-" +
                           std::to_string(B.Right) + "," + std::to_string(B.Bottom);
                };
                Where << " line " << i << Box(Got, i) << " (plain" << Box(Expected, i) << ")";
            }
            SCOPED_TRACE(Where);
            ASSERT_EQ(Expected.size(), C.Lines);
            ASSERT_EQ(Got.size(), C.Lines);
            EXPECT_GE(Expected[1].Box.Top - Expected[0].Box.Top, C.Gap);
            // Each line's ink where the plain string's is (an outline of a
            // pixel, and the letter shapes' own rasterising, a little wider).
            for (size_t i = 0; i < C.Lines; ++i) {
                EXPECT_NEAR(Got[i].Box.Left, Expected[i].Box.Left, 3) << "line " << i;
                EXPECT_NEAR(Got[i].Box.Right, Expected[i].Box.Right, 3) << "line " << i;
                EXPECT_NEAR(Got[i].Box.Top, Expected[i].Box.Top, 3) << "line " << i;
                EXPECT_NEAR(Got[i].Box.Bottom, Expected[i].Box.Bottom, 3) << "line " << i;
            }
        }
    }
}

// A frame smaller than its text shows the text whole: as a frame of the
// same width (height for vertical text) tall enough for it shows it, grown
// the way the line alignment leaves free (down from the top, about the
// middle, up from the bottom), whatever the letters, the lines, the
// placing and the turn; composition's picture area holds every letter.
TEST_F(TextWin, ASmallFrameShowsItsTextWhole)
{
    struct Case {
        const char16_t* Text;
        Integer FontSize;
        TRect Frame;
        Integer Alignment, Layout, Angle;
        bool Stroke, Vertical;
        // A frame narrower than a letter: the lines as typed.
        bool Narrow = false;
    } Cases[] = {
        {u"Hello", 24, {180, 150, 220, 162}, 1, 1, 0, false, false},  // the frame of the report
        {u"Hello", 24, {180, 150, 220, 162}, 0, 0, 0, false, false},
        {u"Hello", 24, {180, 150, 220, 162}, 2, 2, 0, false, false},
        {u"Hello", 24, {180, 150, 220, 162}, 1, 1, 0, true, false},
        {u"Hello", 60, {180, 150, 190, 160}, 0, 1, 0, false, false, true},
        {u"Hello", 60, {180, 150, 190, 160}, 2, 0, 0, true, false, true},
        {u"Hello", 60, {180, 150, 190, 160}, 1, 2, 0, false, false, true},
        {u"Hello\r\nworld, two lines", 30, {120, 140, 280, 170}, 0, 2, 0, false, false},
        {u"Hello", 24, {180, 150, 220, 162}, 1, 1, 30, false, false},  // turned
        {u"Hello", 24, {180, 150, 220, 162}, 0, 1, 180, true, false},
        // The report's frame and size turned about a quarter, and a little:
        // the platform's turned layout cut a pixel off the grown box ("Hell").
        {u"Hello", 48, {180, 150, 220, 162}, 1, 1, 89, false, false},
        {u"Hello", 48, {180, 150, 220, 162}, 0, 0, 91, false, false},
        {u"Hello", 48, {180, 150, 220, 162}, 2, 2, 1, false, false},
        {u"Hello", 48, {180, 150, 220, 162}, 1, 1, 45, false, false},
        {u"Hello", 24, {180, 140, 192, 180}, 1, 1, 0, false, true},    // vertical
        {u"Hello", 24, {180, 140, 192, 180}, 0, 0, 0, false, true},
        {u"Hello", 24, {180, 140, 192, 180}, 2, 2, 0, false, true},
    };
    Bitmap.SetSize(400, 320);
    // Grows a span by 240 pixels on the side its alignment leaves free.
    auto Grow = [](Integer& Near, Integer& Far, Integer Align) {
        if (Align == 1) Near -= 120, Far += 120;
        else if (Align == 2) Near -= 240;
        else Far += 240;
    };
    for (const Case& C : Cases) {
        T.SetText(C.Text);
        T.SetFontSize(C.FontSize);
        T.SetAlignment(C.Alignment);
        T.SetLayout(C.Layout);
        T.SetAngle(C.Angle);
        T.SetFontStroke(C.Stroke);
        T.SetDirectionVertical(C.Vertical);
        // The frame tall enough across the lines (and long enough along them
        // where it is narrower than a letter).
        TRect Tall = C.Frame;
        if (C.Vertical) Grow(Tall.Left, Tall.Right, C.Layout);
        else Grow(Tall.Top, Tall.Bottom, C.Layout);
        if (C.Narrow && C.Vertical) Grow(Tall.Top, Tall.Bottom, C.Alignment);
        else if (C.Narrow) Grow(Tall.Left, Tall.Right, C.Alignment);
        T.SetSRect(Tall);
        T.CalcCenterPoint();
        // Turned, the tall frame's letters are the upright ones: a turn
        // smooths them over more pixels, never a tenth fewer.
        T.SetAngle(0);
        Redraw();
        const TInk Upright = Ink(Bitmap);
        T.SetAngle(C.Angle);
        Redraw();
        const TInk Whole = Ink(Bitmap);
        T.SetSRect(C.Frame);
        T.CalcCenterPoint();
        Redraw();
        const TInk I = Ink(Bitmap);
        const TRect Area = T.PictureBounds();
        SCOPED_TRACE(testing::Message() << UTF8Encode(C.Text) << " " << C.FontSize << " in " << C.Frame.Left << ","
                                        << C.Frame.Top << "-" << C.Frame.Right << "," << C.Frame.Bottom << " placed "
                                        << C.Alignment << C.Layout << " turned " << C.Angle << " stroke " << C.Stroke
                                        << " vertical " << C.Vertical << ": ink " << I.Count << " at " << I.Box.Left
                                        << "," << I.Box.Top << "-" << I.Box.Right << "," << I.Box.Bottom
                                        << ", in the tall frame " << Whole.Count << " at " << Whole.Box.Left << ","
                                        << Whole.Box.Top << "-" << Whole.Box.Right << "," << Whole.Box.Bottom);
        ASSERT_FALSE(Whole.Empty());
        EXPECT_GT(Whole.Count, Upright.Count * 9 / 10) << "upright " << Upright.Count;
        // The same letters: as many inked pixels, as wide and as high.
        EXPECT_NEAR(I.Count, Whole.Count, Whole.Count / 20 + 2);
        EXPECT_NEAR(I.Box.Right - I.Box.Left, Whole.Box.Right - Whole.Box.Left, 1);
        EXPECT_NEAR(I.Box.Bottom - I.Box.Top, Whole.Box.Bottom - Whole.Box.Top, 1);
        // In the same place, where the turn is about the same centre.
        if (C.Angle == 0 || C.Layout == 1) {
            EXPECT_NEAR(I.Box.Left, Whole.Box.Left, 1);
            EXPECT_NEAR(I.Box.Top, Whole.Box.Top, 1);
        }
        EXPECT_LE(Area.Left, I.Box.Left);
        EXPECT_LE(Area.Top, I.Box.Top);
        EXPECT_GE(Area.Right, I.Box.Right);
        EXPECT_GE(Area.Bottom, I.Box.Bottom);
    }
}

// The shadow of a text its frame is too small for holds every letter, as
// the text shows them.
TEST_F(TextWin, TheShadowOfASmallFramesTextIsWhole)
{
    Bitmap.SetSize(400, 320);
    T.SetFontSize(24);
    T.SetAlignment(1);
    T.SetLayout(1);
    T.SetSRect({180, 150, 220, 162});
    T.CalcCenterPoint();
    Redraw();
    const TInk Letters = Ink(Bitmap);
    TShapeEffects& E = T.Effects();
    E.SetShadowMode(0);
    E.SetShadowDistance(0);
    E.SetShadowBlurSize(0);
    E.SetShadowZoomValue(0);
    E.SetShadowOpacity(255);
    E.SetShadowColor(Blue);
    T.SetChanged2(true);
    E.PrepareShadow();
    Bitmap.Clear(White);
    E.DrawShadow(&Bitmap);
    const TInk Shadow = Ink(Bitmap);
    SCOPED_TRACE(testing::Message() << "letters at " << Letters.Box.Left << "," << Letters.Box.Top << "-"
                                    << Letters.Box.Right << "," << Letters.Box.Bottom << ", shadow at "
                                    << Shadow.Box.Left << "," << Shadow.Box.Top << "-" << Shadow.Box.Right << ","
                                    << Shadow.Box.Bottom);
    ASSERT_GT(Letters.Box.Bottom - Letters.Box.Top, 30);  // two lines of 24-pixel letters
    EXPECT_NEAR(Shadow.Box.Top, Letters.Box.Top, 1);
    EXPECT_NEAR(Shadow.Box.Bottom, Letters.Box.Bottom, 1);
    EXPECT_NEAR(Shadow.Box.Left, Letters.Box.Left, 1);
    EXPECT_NEAR(Shadow.Box.Right, Letters.Box.Right, 1);
}

TEST_F(TextWin, DashedFrameWhileDraggedOut)
{
    T.SetText(u"");
    T.SetCreating(true);
    Redraw();
    Integer Red = 0, Other = 0;
    for (Integer x = 20; x <= 220; ++x) (Bitmap.Pixel(x, 20) == 0xFFFF0000 ? Red : Other)++;
    EXPECT_GT(Red, 60);    // dashes
    EXPECT_GT(Other, 20);  // and gaps
    EXPECT_EQ(Bitmap.Pixel(120, 60), White);
    Integer RightSide = 0;
    for (Integer y = 20; y <= 100; ++y) RightSide += Bitmap.Pixel(220, y) == 0xFFFF0000;
    EXPECT_GT(RightSide, 20);  // the frame's own right edge, on its last pixel
}

TEST_F(TextWin, StringTextSetsTheBitmapsCharacterSpacing)
{
    TBitmap32 Native;
    Native.SetSize(240, 120);
    Native.Clear(White);
    EXPECT_EQ(GetTextCharacterExtra(Native.Handle()), 0);
    T.Draw(&Native);
    EXPECT_EQ(GetTextCharacterExtra(Native.Handle()), 5);
    EXPECT_FALSE(Ink(Native).Empty());
}

// Texts of every kind of letter on one picture: Wine lays text out and
// rasterises it the same way every run, so the picture is compared whole.
TEST_F(TextWin, OutlinedLettersFarFromThePicturesCornerDraw)
{
    // Wine's GDI+ overflowed its stack flattening these letters' curves.
    TCustomBitmap32 Large;
    Large.SetSize(2000, 1500);
    Large.Clear(White);
    TImgText Far(nullptr, 1, &Large);
    Far.SetBackend(&Backend);
    Far.SetSRect({1300, 812, 1396, 918});
    Far.CalcCenterPoint();
    Far.SetText(u"Wg");
    Far.SetFontName(u"Arial");
    Far.SetFontSize(6);
    Far.SetFontStroke(true);
    Far.SetFontStrokeWidth(3);
    Far.SetFontStrokeColor(Blue);
    Far.SetIsFill(false);
    Far.SetIsOutline(false);
    Far.SetOpacity(255);
    Far.SetCreating(false);
    Far.Draw(nullptr);
    const TInk I = Ink(Large);
    ASSERT_FALSE(I.Empty());
    EXPECT_GE(I.Box.Left, 1295);
    EXPECT_GE(I.Box.Top, 807);
    EXPECT_LE(I.Box.Right, 1401);
    EXPECT_LE(I.Box.Bottom, 923);
}

TEST_F(TextWin, GoldenPicture)
{
    Bitmap.Clear(White);
    struct Item {
        TRect R;
        Integer Style;
        bool Fill, Outline, Stroke, Empty;
        Integer GradientFill;  // -1 none
        const char16_t* Text;
    } Items[] = {
        {{4, 4, 116, 56}, 0, true, true, false, false, -1, u"Plain\nlines"},
        {{124, 4, 236, 56}, 1, true, true, true, false, -1, u"Stroke"},
        {{4, 64, 116, 116}, 3, false, true, false, true, -1, u"Empty"},
        {{124, 64, 236, 116}, 5, false, false, false, false, 0, u"Grad"},
    };
    for (const Item& I : Items) {
        TImgText X(nullptr, 1, &Bitmap);
        X.SetBackend(&Backend);
        X.SetSRect(I.R);
        X.CalcCenterPoint();
        X.SetStyleId(I.Style);
        X.SetIsFill(I.Fill);
        X.SetIsOutline(I.Outline);
        X.SetColor(Blue);
        X.SetFillColor(0xE0E0E0);
        X.SetOutWidth(2);
        X.SetOpacity(255);
        X.SetFontName(u"Arial");
        X.SetFontSize(20);
        X.SetFontColor(Red);
        X.SetFontBold(true);
        X.SetAlignment(1);
        X.SetLayout(1);
        X.SetFontStroke(I.Stroke);
        X.SetFontStrokeEmpty(I.Empty);
        X.SetFontStrokeColor(Blue);
        X.SetTextGradientMode(I.GradientFill);
        X.SetTextGradientFillMode(0);
        X.SetTextGradientColor(u"255/32768/16711680");
        X.SetTextGradientOpacity(u"100/100/100");
        X.SetTextGradientPosition(u"0/0.5/1");
        X.SetText(I.Text);
        X.SetCreating(false);
        X.Draw(nullptr);
    }
    ExpectGoldenPicture(Bitmap, "text_golden.bmp");
}

// ---------------------------------------------------------------------------
// A text drawn with the real mouse on a real image view

namespace {
class TextOnView : public DocumentOnView {
protected:
    void SetUp() override
    {
        DocumentOnView::SetUp();
        TRow* R = DefaultsFor(shText);
        const std::pair<Integer, const char16_t*> Cells[] = {
            {16, u"255"}, {20, u"0"},  {21, u"0"},  {27, u"-1"}, {28, u"-1"}, {29, u"-1"}, {40, u"Arial"},
            {41, u"20"},  {42, u"0"},  {46, u"1"},  {47, u"1"},  {59, u"-1"}, {98, u"15"}};
        for (auto [Col, Text] : Cells) R->GetItem(Col)->SetText(Text);
        View->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y, TCustomLayer*) {
            Press = View->ControlToBitmap(TPoint{X, Y});
            Doc->SelectShape(selNone, 0);
            Doc->CreateShape(shText);
            Down = true;
        };
        View->OnMouseMove = [this](TObject*, TShiftState, Integer X, Integer Y, TCustomLayer*) {
            if (!Down) return;
            const TPoint P = View->ControlToBitmap(TPoint{X, Y});
            Doc->DrawShape(Press.X, Press.Y, P.X, P.Y);
            View->Bitmap()->Changed();
            ++Moves;
        };
        View->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer, TCustomLayer*) {
            Down = false;
            Doc->CreateShapeOver(false);
            Doc->Draw();
            View->Bitmap()->Changed();
        };
    }
    TPoint ToScreen(TPoint P) { return View->ClientToScreen(View->BitmapToControl(P)); }
    Integer Moves = 0;
};
}  // namespace

TEST_F(TextOnView, DragOutATextThenTypeIt)
{
    using namespace guitest;
    // No default text: while the frame is dragged out it shows red dashes.
    Doc->NewObjects().DefaultText = u"";
    MovePointer(ToScreen({20, 20}));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return Down; }));
    MovePointer(ToScreen({100, 60}));
    MovePointer(ToScreen({180, 80}));
    ASSERT_TRUE(PumpUntil([&] { return Moves >= 1 && Doc->Shape() && Doc->Shape()->SRect().Right == 181; }));
    TDib Dib(317, 217);
    Paint(Dib);
    Integer Dashes = 0;
    for (Integer x = 20; x <= 180; ++x) Dashes += PaintedAt(Dib, {x, 20}) == 0xFF0000;
    EXPECT_GT(Dashes, 40);
    LeftButton(false);
    ASSERT_TRUE(PumpUntil([&] { return !Down; }));

    auto* T = dynamic_cast<TImgText*>(Doc->Shape());
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->SRect(), (TRect{20, 20, 181, 81}));
    EXPECT_TRUE(T->Selected());
    // Finished, an empty text shows nothing; typed text shows in the frame's
    // middle (looked at without the selection's handles).
    Doc->SetPropertyStr(u"Text", u"Typed", false);
    EXPECT_EQ(T->Text(), u"Typed");
    Doc->SelectShape(selNone, 0);
    T->SetText(u"");
    Doc->Draw();
    Paint(Dib);
    EXPECT_EQ(PaintedAt(Dib, {60, 20}), 0x808080u);
    T->SetText(u"Typed");
    Doc->Draw();
    Paint(Dib);
    Integer Dark = 0;
    TRect Box{1000, 1000, -1, -1};
    for (Integer y = 10; y < 95; ++y)
        for (Integer x = 10; x < 195; ++x)
            if ((PaintedAt(Dib, {x, y}) & 0xFF) < 0x40) {
                ++Dark;
                Box = TRect{std::min(Box.Left, x), std::min(Box.Top, y), std::max(Box.Right, x), std::max(Box.Bottom, y)};
            }
    EXPECT_GT(Dark, 30);
    EXPECT_NEAR((Box.Left + Box.Right) / 2, 100, 6);
    EXPECT_NEAR((Box.Top + Box.Bottom) / 2, 50, 6);
}


// ---------------------------------------------------------------------------
// Texts drawn after other texts primed what the painter keeps (a font's line
// step and lead, an object's letter outline and its fitted layout box, a
// document's pictures), against the same texts drawn in a process of their
// own, where nothing is kept yet. The test program starts itself again
// (ChildProcess.h) for each fresh drawing and for each priming, so that the
// primer is the first to measure whatever it measures.

namespace {
enum TLook { Plain, Outlined, Hollow, Gradient, Elliptic, Texture };
constexpr TLook Looks[] = {Plain, Outlined, Hollow, Gradient, Elliptic, Texture};
const char* const LookNames[] = {"plain", "outlined", "hollow", "gradient", "elliptic gradient", "texture"};

struct TTextCase {
    const char16_t* Text;
    TRect Frame;
    Integer Alignment = 0, Layout = 0, Angle = 0;
    bool Vertical = false;
    const char16_t* Font = u"Arial";
    Integer Size = 40;
    bool Bold = false, Italic = false;
};

// The texts compared, each of Arial 40 upright letters but for its turn and
// direction: the report's caption, wrapped lines, turned, vertical.
const TTextCase Targets[] = {
    {u"Caption line one\r\nline two", {100, 100, 650, 330}},
    {u"Hello wide world MM", {200, 40, 420, 320}, 2, 1},
    {u"Turned\r\nlines", {120, 60, 420, 300}, 1, 2, 30},
    {u"Up\r\ndown", {520, 20, 660, 340}, 1, 1, 0, true},
};
// What draws first. The last primer is the compared object itself, drawn
// first as each of the others (its text, frame, turn, direction, font,
// size and style) and then set as the compared text.
const struct TPrimer {
    const char* Name;
    TTextCase Text;
} Primers[] = {
    {"a step number in a frame narrower than its letter", {u"1", {20, 20, 40, 70}}},
    {"a frame typed into while it is smaller than a letter", {u"Cap", {20, 20, 24, 30}}},
    {"a frame wider than the picture", {u"Wide text", {0, 0, 1600, 100}}},
    {"a turned text", {u"Turned\r\nprimer", {20, 20, 300, 200}, 1, 1, 45}},
    {"a vertical text", {u"Vertical", {20, 20, 80, 400}, 0, 0, 0, true}},
    {"a vertical step number in a frame shorter than its letter", {u"1", {20, 20, 70, 40}, 0, 0, 0, true}},
    {"another font", {u"Other\r\nfont", {20, 20, 300, 200}, 0, 0, 0, false, u"Times New Roman"}},
    {"another font in a narrow frame", {u"1", {20, 20, 30, 70}, 0, 0, 0, false, u"Times New Roman"}},
    {"the same font bold and italic", {u"Bold\r\nitalic", {20, 20, 300, 200}, 0, 0, 0, false, u"Arial", 40, true, true}},
    {"the same font bold in a narrow frame", {u"I", {20, 20, 25, 70}, 0, 0, 0, false, u"Arial", 40, true}},
    {"the same font smaller", {u"Small\r\ntext", {20, 20, 300, 200}, 0, 0, 0, false, u"Arial", 20}},
};
constexpr Integer SameObject = static_cast<Integer>(std::size(Primers));
constexpr Integer PictureWidth = 680, PictureHeight = 360;

void SetUpText(TImgText& X, TGdiDocumentBackend& Backend, const TTextCase& C, TLook Look, const String& TextureFile)
{
    X.SetBackend(&Backend);
    X.SetText(C.Text);
    X.SetFontName(C.Font);
    X.SetFontSize(C.Size);
    X.SetFontBold(C.Bold);
    X.SetFontItalic(C.Italic);
    X.SetFontColor(Red);
    X.SetOpacity(255);
    X.SetIsOutline(false);
    X.SetIsFill(false);
    X.SetAlignment(C.Alignment);
    X.SetLayout(C.Layout);
    X.SetDirectionVertical(C.Vertical);
    X.SetAngle(static_cast<Single>(C.Angle));
    X.SetSRect(C.Frame);
    X.CalcCenterPoint();
    X.SetCreating(false);
    X.SetFontStroke(Look == Outlined);
    X.SetFontStrokeEmpty(Look == Hollow);
    X.SetFontStrokeWidth(1);
    X.SetFontStrokeColor(Blue);
    X.SetTextGradientMode(Look == Gradient || Look == Elliptic || Look == Texture ? 0 : -1);
    X.SetTextGradientColor(u"255/16711680");
    X.SetTextGradientOpacity(u"100/100");
    X.SetTextGradientPosition(u"0/1");
    X.SetTextGradientFillMode(Look == Texture ? 5 : Look == Elliptic ? 2 : 0);
    X.SetTextGradientTextureFileName(TextureFile);
    X.SetChanged2(true);
}

std::string TempFile(const std::string& Name)
{
    return (std::filesystem::temp_directory_path() /
            ("lm_textkept_" + std::to_string(GetCurrentProcessId()) + "_" + Name))
        .string();
}

void AppendPixels(const std::string& File, const TCustomBitmap32& B)
{
    std::ofstream Out(File, std::ios::binary | std::ios::app);
    const int32_t Size[2] = {B.Width(), B.Height()};
    Out.write(reinterpret_cast<const char*>(Size), sizeof Size);
    for (Integer y = 0; y < B.Height(); ++y)
        for (Integer x = 0; x < B.Width(); ++x) {
            const TColor32 C = B.Pixel(x, y);
            Out.write(reinterpret_cast<const char*>(&C), sizeof C);
        }
}

std::vector<std::unique_ptr<TCustomBitmap32>> ReadPictures(const std::string& File)
{
    std::vector<std::unique_ptr<TCustomBitmap32>> Pictures;
    std::ifstream In(File, std::ios::binary);
    int32_t Size[2];
    while (In.read(reinterpret_cast<char*>(Size), sizeof Size)) {
        auto B = std::make_unique<TCustomBitmap32>();
        B->SetSize(Size[0], Size[1]);
        for (Integer y = 0; y < Size[1]; ++y)
            for (Integer x = 0; x < Size[0]; ++x) {
                TColor32 C = 0;
                In.read(reinterpret_cast<char*>(&C), sizeof C);
                B->SetPixel(x, y, C);
            }
        if (!In) break;
        Pictures.push_back(std::move(B));
    }
    return Pictures;
}

// The pixels of A and B that differ, with the first of them; -1 for
// pictures of different sizes.
Integer PixelsDiffer(const TCustomBitmap32& A, const TCustomBitmap32& B, TPoint& First, Integer FromX = 0)
{
    if (A.Width() != B.Width() || A.Height() != B.Height()) return -1;
    Integer N = 0;
    for (Integer y = 0; y < A.Height(); ++y)
        for (Integer x = FromX; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y) && N++ == 0) First = TPoint{x, y};
    return N;
}

// The words of a child's mode after its name; empty when the mode is not Name's.
std::vector<std::string> ChildWords(const char* Name)
{
    std::istringstream Words(UTF8Encode(ChildMode()));
    std::string Word;
    if (!(Words >> Word) || Word != Name) return {};
    std::vector<std::string> Rest;
    while (Words >> Word) Rest.push_back(Word);
    return Rest;
}

// The children of one test, started together and waited for; each says
// whether it did its part by its exit code.
struct TChildren {
    std::vector<std::pair<std::string, HANDLE>> Started;
    void Start(const std::string& Mode) { Started.emplace_back(Mode, StartChild(UTF8ToString(Mode))); }
    bool WaitAll()
    {
        bool Ok = true;
        for (auto& [Mode, Process] : Started) {
            const Integer Code = WaitForChild(Process, 180000);
            EXPECT_EQ(Code, 0) << "the child process \"" << Mode << "\"";
            Ok = Ok && Code == 0;
        }
        Started.clear();
        return Ok;
    }
};
}  // namespace

// A fresh process: one text in one look, its picture appended to a file.
TEST(Child, DrawOneText)
{
    const std::vector<std::string> W = ChildWords("text-fresh");
    if (W.size() != 3) GTEST_SKIP();
    InstallImageDrawHooks();
    const TGreenTexture Tile("lm_textkept_");
    TGdiDocumentBackend Backend;
    TCustomBitmap32 Picture;
    Picture.SetSize(PictureWidth, PictureHeight);
    Picture.Clear(White);
    TImgText X(nullptr, 1, &Picture);
    SetUpText(X, Backend, Targets[std::stoi(W[0])], Looks[std::stoi(W[1])], Tile.File);
    X.Draw(nullptr);
    AppendPixels(W[2], Picture);
    ExitProcess(HasFailure() ? 3 : 0);
}

// A primed process: a primer drawn first, then each text in each look, its
// picture appended to a file.
TEST(Child, DrawTextsAfterAPrimer)
{
    const std::vector<std::string> W = ChildWords("text-primed");
    if (W.size() != 2) GTEST_SKIP();
    InstallImageDrawHooks();
    const TGreenTexture Tile("lm_textkept_");
    TGdiDocumentBackend Backend;
    TCustomBitmap32 Picture, Scratch;
    Picture.SetSize(PictureWidth, PictureHeight);
    Scratch.SetSize(PictureWidth, PictureHeight);
    const Integer Primer = std::stoi(W[0]);
    for (const TTextCase& Target : Targets)
        for (TLook Look : Looks) {
            TImgText X(nullptr, 1, &Picture);
            if (Primer == SameObject) {
                for (const TPrimer& P : Primers) {
                    SetUpText(X, Backend, P.Text, Look, Tile.File);
                    X.Draw(&Scratch);
                }
            } else {
                TImgText First(nullptr, 2, &Scratch);
                SetUpText(First, Backend, Primers[Primer].Text, Look, Tile.File);
                First.Draw(nullptr);
            }
            Picture.Clear(White);
            SetUpText(X, Backend, Target, Look, Tile.File);
            X.Draw(nullptr);
            AppendPixels(W[1], Picture);
        }
    ExitProcess(HasFailure() ? 3 : 0);
}

// Every look of a text draws the same pixels however other texts, and the
// object itself in another state, were drawn before it: as the same text
// drawn in a process of its own.
TEST(TextKept, EveryLookAfterOtherTextsDrawsAsInAFreshProcess)
{
    TChildren Children;
    const size_t TargetCount = std::size(Targets), LookCount = std::size(Looks);
    for (size_t t = 0; t < TargetCount; ++t)
        for (size_t l = 0; l < LookCount; ++l) {
            const std::string File = TempFile("fresh_" + std::to_string(t) + "_" + std::to_string(l));
            std::filesystem::remove(File);
            Children.Start("text-fresh " + std::to_string(t) + " " + std::to_string(l) + " " + File);
        }
    for (Integer p = 0; p <= SameObject; ++p) {
        const std::string File = TempFile("primed_" + std::to_string(p));
        std::filesystem::remove(File);
        Children.Start("text-primed " + std::to_string(p) + " " + File);
    }
    ASSERT_TRUE(Children.WaitAll());
    std::vector<std::unique_ptr<TCustomBitmap32>> Fresh;
    for (size_t t = 0; t < TargetCount; ++t)
        for (size_t l = 0; l < LookCount; ++l) {
            const std::string File = TempFile("fresh_" + std::to_string(t) + "_" + std::to_string(l));
            auto Pictures = ReadPictures(File);
            std::filesystem::remove(File);
            ASSERT_EQ(Pictures.size(), 1u) << File;
            Fresh.push_back(std::move(Pictures[0]));
        }
    // Drawn fresh, the report's caption shows both its lines in every look.
    for (size_t l = 0; l < LookCount; ++l)
        EXPECT_EQ(LineInk(*Fresh[l]).size(), 2u) << "the caption drawn fresh as " << LookNames[l];
    for (Integer p = 0; p <= SameObject; ++p) {
        const std::string File = TempFile("primed_" + std::to_string(p));
        const auto Primed = ReadPictures(File);
        std::filesystem::remove(File);
        SCOPED_TRACE(p == SameObject ? "the object itself drawn first as every primer" : Primers[p].Name);
        ASSERT_EQ(Primed.size(), Fresh.size());
        for (size_t t = 0; t < TargetCount; ++t)
            for (size_t l = 0; l < LookCount; ++l) {
                const size_t i = t * LookCount + l;
                TPoint First;
                const Integer Differ = PixelsDiffer(*Primed[i], *Fresh[i], First);
                EXPECT_EQ(Differ, 0) << UTF8Encode(Targets[t].Text) << " as " << LookNames[l] << ": lines "
                                     << LineInk(*Primed[i]).size() << " (fresh " << LineInk(*Fresh[i]).size()
                                     << "), first at " << First.X << "," << First.Y;
            }
    }
}

// ---------------------------------------------------------------------------
// The report's document: a step number "1" in its own small frame, then a
// caption of two lines, each of Arial 40 gradient letters, composed and
// saved as PNG, and opened again, each in a process of its own.

namespace {
void AddCaptionText(TImageDraw& Doc, TGdiDocumentBackend& Backend, Integer Id, const TTextCase& C)
{
    TImgText* X = AddObject<TImgText>(Doc, Id, shText);
    SetUpText(*X, Backend, C, Gradient, String());
}
constexpr TTextCase StepNumber{u"1", {20, 20, 40, 70}};
constexpr TTextCase Caption{u"Caption line one\r\nline two", {100, 100, 650, 330}};
constexpr Integer CaptionFromX = 80;  // right of the step number's letters
}  // namespace

// A fresh process: the document with the step number and the caption, or the
// caption alone, saved as PNG; or that PNG opened again (its document file
// beside it) and composed, the composed picture appended to a file.
TEST(Child, SaveOrOpenTheCaptionDocument)
{
    const std::vector<std::string> W = ChildWords("text-document");
    if (W.size() < 2) GTEST_SKIP();
    InstallImageDrawHooks();
    TGdiDocumentBackend Backend;
    TTestView View;
    View.GivenBackend = &Backend;
    if (W[0] == "open" && W.size() == 3) {
        TImageDraw Doc(&View, TImageDrawOptions{.ImageFile = UTF8ToString(W[1]), .BitsPerPixel = -1});
        Doc.InitBitmap();
        Doc.Draw();
        ASSERT_EQ(Doc.DT()->ItemCount(), 2);
        AppendPixels(W[2], *Doc.Bitmap());
    } else {
        auto Doc = NewBlankDocument(View, 700, 360, false, 0xFFFFFF);
        Doc->InitBitmap();
        if (W[0] == "both") AddCaptionText(*Doc, Backend, 1, StepNumber);
        AddCaptionText(*Doc, Backend, 2, Caption);
        Doc->Draw();
        ASSERT_TRUE(Doc->File().SaveAs(UTF8ToString(W[1])));
    }
    ExitProcess(HasFailure() ? 3 : 0);
}

TEST(TextKept, TheReportsCaptionAfterAStepNumberIsSavedAndOpenedWithEveryLine)
{
    const std::string Both = TempFile("both.png"), Alone = TempFile("alone.png"), Opened = TempFile("opened");
    for (const std::string& F : {Both, Alone, Opened, Both + ".vuxa", Alone + ".vuxa"}) std::filesystem::remove(F);
    TChildren Children;
    Children.Start("text-document both " + Both);
    Children.Start("text-document alone " + Alone);
    ASSERT_TRUE(Children.WaitAll());
    Children.Start("text-document open " + Both + " " + Opened);
    ASSERT_TRUE(Children.WaitAll());
    bool HasAlpha = false;
    Integer Depth = -1;
    const std::unique_ptr<TBitmap32> Saved = LoadImageToBitmap32(UTF8ToString(Both), HasAlpha, Depth);
    const std::unique_ptr<TBitmap32> SavedAlone = LoadImageToBitmap32(UTF8ToString(Alone), HasAlpha, Depth);
    const auto Reopened = ReadPictures(Opened);
    for (const std::string& F : {Both, Alone, Opened, Both + ".vuxa", Alone + ".vuxa"}) std::filesystem::remove(F);
    ASSERT_FALSE(Saved->Empty());
    ASSERT_FALSE(SavedAlone->Empty());
    ASSERT_EQ(Reopened.size(), 1u);
    // The caption alone shows both its lines; after the step number, the
    // saved picture is the same right of the number, and so is the document
    // opened again, whole.
    EXPECT_EQ(LineInk(*SavedAlone).size(), 2u);
    TPoint First;
    EXPECT_EQ(PixelsDiffer(*Saved, *SavedAlone, First, CaptionFromX), 0) << "first at " << First.X << "," << First.Y;
    EXPECT_EQ(PixelsDiffer(*Reopened[0], *Saved, First), 0) << "first at " << First.X << "," << First.Y;
}
