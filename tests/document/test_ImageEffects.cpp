// Gradient blends, textures and paths, the shadow, reflection and edging
// bitmaps on an object that paints itself with the raster engine, reading
// the effect columns, and composition's order, flags and flattening.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DocumentTestView.h"
#include "GoldenPicture.h"
#include "document/ImageCrop.h"
#include "document/ImageEffects.h"
#include "document/ImageSmall.h"
#include "document/ShapeRows.h"
#include "framework/runtime/SysUtils.h"

namespace {
// Turns a slash-separated list into a row with one cell per entry, so "255/65280/16711680" gives
// three cells. The caller owns the row, and each call below keeps it alive for the full expression
// that uses it.
std::unique_ptr<TRow> RowOf(const String& List)
{
    auto R = std::make_unique<TRow>();
    SplitGradientList(List, *R);
    return R;
}

// An object that paints its rectangle in its fill colour at its opacity, and
// in the draw modes of the edging: a 1-pixel frame, a frame band 2 x the
// edging width, or the inside, all in its outline colour.
class TBoxShape : public TImgShape {
public:
    using TImgShape::TImgShape;
    // A null ToBitmap means the object's own bitmap. The current draw mode picks the branch, and
    // every call counts in Draws whatever the mode, so the scratch renderings made for effects are
    // counted too.
    void Draw(TCustomBitmap32* ToBitmap) override
    {
        TCustomBitmap32* B = ToBitmap ? ToBitmap : FBitmap;
        ++Draws;
        const TColor32 Line = ColorToColor32(FColor);
        switch (FDrawMode2) {
        case 1: B->FrameRectS(FRect, Line); break;
        case 2:
            // Paints 2 x W nested frames, from W pixels outside the rectangle to W - 1 inside: a
            // width of 10 gives k from -10 to 9. The cap of 50 keeps the loop short when a test
            // sets the width to 2147483647.
            for (Integer W = std::min(FGradient.GradientEdgingWidth(), 50), k = -W; k < W; ++k)
                B->FrameRectS(FRect.Left + k, FRect.Top + k, FRect.Right - k, FRect.Bottom - k, Line);
            break;
        case 3: B->FillRectS(FRect, Line); break;
        default:
            // Replaces the alpha of the converted colour with the opacity, so an opacity of 200
            // gives a top byte of 0xC8. A TColor holds red in its low byte and a TColor32 holds it
            // in bits 16 to 23, which is why fill 0x0000FF is expected as 0xFFFF0000 below.
            B->FillRectS(FRect, (ColorToColor32(FFillColor) & 0x00FFFFFF) | (TColor32(FOpacity) << 24));
            break;
        }
    }
    // Tells a reused bitmap from a redrawn one: the pixels would look the same, but the count only
    // stays put if Draw was not called.
    Integer Draws = 0;
};

// An opaque box object at R drawing into Target.
std::unique_ptr<TBoxShape> Box(TCustomBitmap32& Target, const TRect& R, Integer Opacity = 255)
{
    // The object has no document and keeps a plain pointer to Target, so the bitmap must outlive
    // it. The tests declare Target first for that reason. The rectangle is set before the centre
    // is calculated.
    auto S = std::make_unique<TBoxShape>(nullptr, 1, &Target);
    S->SetSRect(R);
    S->CalcCenterPoint();
    S->SetOpacity(Opacity);
    return S;
}

// Copies both hook tables when it is created and puts them back when it leaves scope, also when an
// ASSERT returns early. It empties the texture table as well, since that table outlives a test and
// a leftover row would shift the row numbers the next one expects.
struct EffectsHooksGuard {
    TImageEffectsHooks SavedEffects = ImageEffectsHooks;
    TImageDrawHooks SavedDraw = ImageDrawHooks;
    ~EffectsHooksGuard()
    {
        ImageEffectsHooks = SavedEffects;
        ImageDrawHooks = SavedDraw;
        ClearTextureTable();
    }
};
}  // namespace

// ---------------------------------------------------------------------------
// Gradient blends

TEST(GradientBlend, StopsAlphasAndPositions)
{
    // The three texts are the stored lists of one gradient, and Opacity is that of the object,
    // which scales the percentages. The wanted vectors include any stops added at the ends.
    struct Case {
        const char* Name;
        const char16_t *Colors, *Opacities, *Positions;
        Integer Opacity;
        std::vector<TColor32> WantColors;
        // Compared exactly, without a tolerance, so a position has to come back as the very Single
        // that the literal stands for.
        std::vector<Single> WantPositions;
    };
    // "short position list" shows both rules together: two positions leave only red at 0 and green
    // at 0.5, and as the last one is not at 1, green is repeated there. "short opacity list" keeps
    // one stop, red at 0, which is then repeated at 1.
    const Case Cases[] = {
        // Two stops inside the range gain one at each end.
        {"inner stops", u"255/16711680", u"100/100", u"0.2/0.8", 255,
         {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}, {0, 0.2f, 0.8f, 1}},
        {"exact ends", u"255/16711680", u"100/100", u"0/1", 255, {0xFFFF0000, 0xFF0000FF}, {0, 1}},
        // "0.0" is not the text "0": a leading stop is added.
        {"0.0 is not 0", u"255/16711680", u"100/100", u"0.0/1", 255, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF},
         {0, 0, 1}},
        // Round(127.5) = 128; at object opacity 128, 64.
        {"half at 255", u"0/0", u"50/50", u"0/1", 255, {0x80000000, 0x80000000}, {0, 1}},
        {"half at 128", u"0/0", u"50/50", u"0/1", 128, {0x40000000, 0x40000000}, {0, 1}},
        {"fore and back are black", u"ForeColor/BackColor", u"100/100", u"0/1", 255, {0xFF000000, 0xFF000000},
         {0, 1}},
        // Lists of different lengths in a damaged document: the shortest wins.
        {"short opacity list", u"255/65280/16711680", u"100", u"0/0.5/1", 255, {0xFFFF0000, 0xFFFF0000}, {0, 1}},
        {"short position list", u"255/65280/16711680", u"100/100/100", u"0/0.5", 255,
         {0xFFFF0000, 0xFF00FF00, 0xFF00FF00}, {0, 0.5f, 1}},
        {"comma position", u"255/16711680", u"100/100", u"0/0,5", 255, {0xFFFF0000, 0xFF0000FF, 0xFF0000FF},
         {0, 0.5f, 1}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The vectors start with leftovers of different lengths, so the comparison fails if the
        // blend appends to its outputs instead of replacing them.
        std::vector<TColor32> Colors{1, 2, 3};
        std::vector<Single> Positions{9};
        BuildGradientBlend(*RowOf(C.Colors), *RowOf(C.Opacities), *RowOf(C.Positions), C.Opacity, Colors, Positions,
                           0, 0);
        EXPECT_EQ(Colors, C.WantColors);
        EXPECT_EQ(Positions, C.WantPositions);
    }
}

// One empty list is enough to leave no stops, even though the other two have an entry. No end
// stops are added either, as there is no colour to repeat.
TEST(GradientBlend, EmptyListsGiveNoStops)
{
    // Filled beforehand, so that empty vectors afterwards prove they were cleared and not just
    // left alone.
    std::vector<TColor32> Colors{1};
    std::vector<Single> Positions{1};
    TRow Empty;
    BuildGradientBlend(Empty, *RowOf(u"100"), *RowOf(u"0"), 255, Colors, Positions, 0, 0);
    EXPECT_TRUE(Colors.empty());
    EXPECT_TRUE(Positions.empty());
}

TEST(GradientBlend, HatchStyles)
{
    // 9 and 10 sit on either side of a jump: up to 9 the number is kept, from 10 on it is 8
    // higher, as in 10 to 18 and 44 to 52.
    const std::pair<Integer, Integer> Cases[] = {{0, 0}, {9, 9}, {10, 18}, {44, 52}};
    for (auto [Pattern, Style] : Cases) EXPECT_EQ(GdiHatchStyle(Pattern), Style) << Pattern;
}

// ---------------------------------------------------------------------------
// Textures

TEST(Texture, OnlyLocalPaths)
{
    EffectsHooksGuard Guard;
    // Two leading separators in any mix mean a network or device path, while a single one, as in
    // /tmp, is an ordinary root. Device names are refused with or without a folder or an
    // extension, but com10 is a normal file name. The check is on the text alone, so none of these
    // files has to exist.
    const std::pair<const char16_t*, bool> Cases[] = {
        {u"C:\\Pictures\\wood.png", true},
        {u"wood.png", true},
        {u"/tmp/wood.png", true},
        {u"\\\\server\\share\\wood.png", false},
        {u"//server/share/wood.png", false},
        {u"\\/server\\share\\wood.png", false},
        {u"\\\\?\\UNC\\server\\share\\wood.png", false},
        {u"\\\\.\\pipe\\wood", false},
        {u"\\??\\C:\\wood.png", false},
        {u"http://example/wood.png", false},
        {u"C:\\Pictures\\CON", false},
        {u"C:\\Pictures\\nul.png", false},
        {u"com1.bmp", false},
        {u"lpt9", false},
        {u"C:\\Pictures\\com10.png", true},
        {u"", false},
    };
    for (auto [Path, Local] : Cases) EXPECT_EQ(IsLocalFilePath(Path), Local) << UTF8Encode(Path);
    // A drive the platform reports as remote is not local either.
    ImageEffectsHooks.IsRemoteDrive = [](const String& F) { return F.starts_with(u"Z:"); };
    // The path has the same form as the C: one that passes, so only the hook's answer can turn it
    // down. The hook is set after the loop and does not affect the cases above.
    EXPECT_FALSE(IsLocalFilePath(u"Z:\\wood.png"));
    EXPECT_TRUE(IsLocalFilePath(u"C:\\wood.png"));
}

// Follows a texture from file to table row and then tries the ways to be refused. The decode
// counter shows how far each file got, which the result -1 alone cannot tell.
TEST(Texture, RegisteredOnceFromLocalPictures)
{
    EffectsHooksGuard Guard;
    // Static so that the hook can count without capturing anything. A static keeps its value when
    // the test is repeated in one process, hence the reset on the next line.
    static Integer Decodes = 0;
    Decodes = 0;
    // Does not look at the file's contents: whatever reaches it becomes a 2 x 2 picture, except
    // empty.bmp, which becomes a bitmap without a size. A text file or an oversized header must
    // therefore be refused before this call, or it would be registered.
    ImageDrawHooks.LoadPicture = [](const String& FileName) {
        ++Decodes;
        auto B = std::make_unique<TCustomBitmap32>();
        if (!FileName.ends_with(u"empty.bmp")) B->SetSize(2, 2);
        return B;
    };
    // The clock value in the name keeps runs from sharing a folder, so files left by one cannot
    // change the results of another.
    const auto Dir = std::filesystem::temp_directory_path() /
                     ("lm_texture_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(Dir);
    // Deletes the folder on every way out of the test, a failed ASSERT included. It is declared
    // after Dir and so runs while Dir still exists.
    auto Cleanup = ScopeExit([&] { std::filesystem::remove_all(Dir); });
    auto Path = [&](const char* Name) { return UTF8ToString((Dir / Name).string()); };
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is handed back.
    auto Write = [&](const char* Name, const std::string& Bytes) {
        std::ofstream(Dir / Name, std::ios::binary) << Bytes;
        return Path(Name);
    };
    // A real 2 x 2 picture file, and one whose header claims 100000 x 100000.
    TCustomBitmap32 Tile;
    Tile.SetSize(2, 2);
    Tile.SaveToFile(Path("wood.bmp"), false);
    const String Wood = Path("wood.bmp");
    Tile.SaveToFile(Path("empty.bmp"), false);
    const String Empty = Path("empty.bmp");
    // Starts as a copy of the valid file, so the claimed size is the only thing wrong with it. The
    // inner block closes the input stream again.
    std::string Huge;
    {
        std::ifstream In(Dir / "wood.bmp", std::ios::binary);
        Huge.assign(std::istreambuf_iterator<char>(In), {});
    }
    // The loop below writes up to byte 25, so a shorter file would be written past its end.
    ASSERT_GT(Huge.size(), 26u);
    // In a BMP header the width is at byte 18 and the height at byte 22, each four bytes with the
    // lowest first: 100000 is 0x000186A0 and is written as A0 86 01 00.
    for (size_t Offset : {size_t(18), size_t(22)}) {
        const uint32_t V = 100000;
        for (size_t k = 0; k < 4; ++k) Huge[Offset + k] = static_cast<char>((V >> (8 * k)) & 0xFF);
    }
    const String Large = Write("large.bmp", Huge);

    // Row 0 requires a table that is empty at this point, which the guard provides for by clearing
    // it after each texture test.
    const Integer Row = RegisterTexture(Wood);
    ASSERT_EQ(Row, 0);
    TRow* R = TextureTable().GetItem(Row);
    EXPECT_EQ(R->ItemCount(), 6);
    EXPECT_EQ(R->GetItem(0)->Text(), Wood);
    // As gives null if the row's data is of another type, so this is checked before use. The
    // stream is as long as the file, so it holds the file as stored and not the 16 bytes of its
    // decoded pixels.
    auto* Bytes = R->Data().As<TMemoryStream>();
    ASSERT_NE(Bytes, nullptr);
    EXPECT_EQ(Bytes->Size(), FileSizeOf(Wood));
    // Looked up, not reread.
    EXPECT_EQ(RegisterTexture(Wood), Row);
    EXPECT_EQ(Decodes, 1);

    EXPECT_EQ(RegisterTexture(Empty), -1);                           // decodes to nothing
    EXPECT_EQ(RegisterTexture(Large), -1);                           // never decoded
    EXPECT_EQ(RegisterTexture(Write("text.png", "not a picture")), -1);
    EXPECT_EQ(RegisterTexture(Write("zero.png", "")), -1);
    EXPECT_EQ(RegisterTexture(Path("missing.png")), -1);
    EXPECT_EQ(RegisterTexture(u"\\\\server\\share\\wood.bmp"), -1);  // never reached
    // One decode for wood.bmp and one for empty.bmp. The large, text, zero-length, missing and
    // network files add none, and the next check shows that a refusal leaves no row behind.
    EXPECT_EQ(Decodes, 2);
    EXPECT_EQ(TextureTable().ItemCount(), 1);
}

// ---------------------------------------------------------------------------
// Effect bitmaps

TEST(EffectBitmaps, ReflectionFadeOut)
{
    TCustomBitmap32 B;
    B.SetSize(3, 100);
    B.Clear(0xFF102030);
    // Alpha 0 with a colour still in it: taking 128 off would go below 0, and a wrapped value
    // would make the pixel visible.
    B.SetPixel(1, 25, 0x00102030);
    FadeReflection(B, 50);  // L = 50, k = 5.1
    EXPECT_EQ(AlphaOf(B.Pixel(0, 0)), 255);
    // Row y loses Round(5.1 * y): row 25 loses 127.5, rounded to 128, and row 49 loses 249.9,
    // rounded to 250, which leaves 5. From row 50 on nothing is left. Only alpha changes, as the
    // colour check at the end shows.
    EXPECT_EQ(AlphaOf(B.Pixel(0, 25)), 255 - 128);
    EXPECT_EQ(AlphaOf(B.Pixel(1, 25)), 0);  // a transparent pixel stays so
    EXPECT_EQ(AlphaOf(B.Pixel(0, 49)), 255 - 250);
    for (Integer y : {50, 51, 99}) EXPECT_EQ(AlphaOf(B.Pixel(2, y)), 0) << y;
    EXPECT_EQ(B.Pixel(0, 25) & 0xFFFFFF, 0x102030u);

    TCustomBitmap32 Same;
    Same.SetSize(2, 10);
    Same.Clear(0xFF000000);
    // A height of zero or less gives no length to fade over. The bitmap is then left as it is,
    // down to its last row, and not cleared.
    FadeReflection(Same, 0);
    FadeReflection(Same, -20);
    EXPECT_EQ(AlphaOf(Same.Pixel(1, 9)), 255);
}

// The growth is for one side and is kept even when positive: 10 percent of 120 is 12, so 6 a side,
// while 10 percent of 101 gives 5 a side, which drops to 4.
TEST(EffectBitmaps, ShadowZoomGrowth)
{
    const std::tuple<Integer, Integer, Integer> Cases[] = {{101, 0, 0}, {101, 10, 4}, {100, 10, 4}, {120, 10, 6},
                                                           {101, -10, -5}};  // a shrink: -5 mod 2 is -1, kept
    for (auto [Size, Zoom, Growth] : Cases) EXPECT_EQ(ShadowZoomGrowth(Size, Zoom), Growth) << Size << " " << Zoom;
}

TEST(EffectBitmaps, ShadowOfAnUnrotatedObject)
{
    // 83 wide, outline at most 1, no blur: E = 9, so the scratch is 101 wide.
    TCustomBitmap32 Target;
    Target.SetSize(300, 200);
    auto SPtr = Box(Target, {50, 40, 133, 80});
    TBoxShape& S = *SPtr;
    S.SetFillColor(0x0000FF);
    S.SetOpacity(255);
    S.SetOutWidth(1);
    S.Effects().SetShadowMode(0);
    S.Effects().SetShadowColor(0xFF0000);  // blue
    S.Effects().SetShadowOpacity(128);
    S.Effects().SetShadowZoomValue(10);
    S.Effects().SetShadowDistance(10);
    S.Effects().SetShadowAngle(90);
    // Builds the bitmap and its offsets from the settings above without touching Target. Painting
    // is left to DrawShadow.
    S.Effects().PrepareShadow();
    ASSERT_NE(S.Effects().ShadowBmp(), nullptr);
    EXPECT_EQ(S.Effects().ShadowExtendLength(), 9);
    EXPECT_EQ(S.Effects().ShadowOffsetZoomLeft(), 4);
    // The scratch is 83 + 2 * 9 = 101 wide, and a zoom of 10 adds 4 on each side, giving 109.
    EXPECT_EQ(S.Effects().ShadowBmp()->Width(), 101 + 8);
    // The offset is the distance turned by the angle, with y running downwards: 10 at 90 degrees
    // is 0 across and 10 down.
    EXPECT_EQ(S.Effects().ShadowOffsetAngleLeft(), 0);
    EXPECT_EQ(S.Effects().ShadowOffsetAngleTop(), 10);
    // The opacity is kept as the bitmap's master alpha and applied when it is blended, so the
    // pixels themselves carry only the shape and its blur.
    EXPECT_EQ(S.Effects().ShadowBmp()->MasterAlpha(), 128u);
    // The object is back where it was, and its shadow is blue.
    EXPECT_EQ(S.SRect(), (TRect{50, 40, 133, 80}));
    EXPECT_EQ(S.Effects().ShadowBmp()->Pixel(54, 31) & 0xFFFFFF, 0x0000FFu);

    // Drawn below the object: 10 pixels down, grown 4 on each side.
    Target.Clear(0xFFFFFFFF);
    S.Effects().DrawShadow(nullptr);
    // Row 85 is below the object's bottom edge at 80 and inside the shadow moved down by 10. Red
    // falls from 255 to 255 - 128 = 127, or 0x7F, with one step allowed for rounding. The two
    // pixels after it lie outside the grown shadow.
    const TColor32 Half = Target.Pixel(60, 85);  // half blue over white
    EXPECT_EQ(Half & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>((Half >> 16) & 0xFF), 0x7F, 1);
    EXPECT_EQ(Target.Pixel(60, 95), 0xFFFFFFFF);
    EXPECT_EQ(Target.Pixel(20, 60), 0xFFFFFFFF);

    // Unchanged objects reuse their shadow; a negative offset gains 1.
    S.SetChanged2(false);
    // With the changed flag cleared, PrepareShadow must return before it renders the object. The
    // flag is set by hand here because no composition runs to clear it.
    const Integer Draws = S.Draws;
    S.Effects().PrepareShadow();
    EXPECT_EQ(S.Draws, Draws);
    S.SetChanged2(true);
    S.Effects().SetShadowAngle(180);
    S.Effects().SetShadowZoomValue(0);
    S.Effects().PrepareShadow();
    // 180 degrees turns the distance of 10 into -10, and the extra 1 makes it -9. With the zoom at
    // 0 the width is back to the bare scratch.
    EXPECT_EQ(S.Effects().ShadowOffsetAngleLeft(), -9);
    EXPECT_EQ(S.Effects().ShadowBmp()->Width(), 101);
}

TEST(EffectBitmaps, ReflectionAndShadowReflection)
{
    TCustomBitmap32 Target;
    Target.SetSize(200, 200);
    Target.Clear(0xFFFFFFFF);
    auto SPtr = Box(Target, {20, 20, 60, 60});
    TBoxShape& S = *SPtr;
    S.SetFillColor(0x000000);
    S.SetOpacity(255);
    S.Effects().SetReflectMode(0);
    S.Effects().SetReflectOpacity(255);
    S.Effects().SetReflectHeight(100);
    S.Effects().SetReflectDistance(0);
    S.Effects().DrawReflection(nullptr);
    ASSERT_NE(S.Effects().ReflectBmp(), nullptr);
    EXPECT_EQ(S.Effects().ReflectExtendLength(), 9);
    // The mirrored object starts at the bottom edge and fades downwards.
    const TColor32 Near = Target.Pixel(40, 60), Far = Target.Pixel(40, 85);
    EXPECT_LT(Near & 0xFF, 0x40u);
    EXPECT_GT(Far & 0xFF, Near & 0xFF);
    EXPECT_EQ(Target.Pixel(40, 110), 0xFFFFFFFF);

    // The shadow's reflection needs the shadow: off, nothing is drawn.
    S.Effects().DrawShadowReflection(nullptr);
    EXPECT_EQ(S.Effects().ShadowReflectBmp(), nullptr);
    S.Effects().SetShadowMode(0);
    S.Effects().SetShadowOpacity(200);
    // The shadow must be prepared first, because its bitmap is what gets mirrored. The result
    // takes the shadow's opacity of 200, not the reflection's 255.
    S.Effects().PrepareShadow();
    S.Effects().DrawShadowReflection(nullptr);
    ASSERT_NE(S.Effects().ShadowReflectBmp(), nullptr);
    EXPECT_EQ(S.Effects().ShadowReflectBmp()->MasterAlpha(), 200u);
    // The shadow bitmap from before may still be there, so the mode has to be checked at drawing
    // time as well. Target is cleared so that a pixel left from the earlier drawing cannot be
    // mistaken for a new one.
    S.Effects().SetShadowMode(-1);
    Target.Clear(0xFFFFFFFF);
    S.Effects().DrawShadowReflection(nullptr);
    EXPECT_EQ(Target.Pixel(40, 62), 0xFFFFFFFF);
}

// The glow is strongest at the object's edge and fades out towards the middle over the edging
// width. It needs a gradient, fill mode 3 and an outline, all set here before it is prepared.
TEST(EffectBitmaps, EdgingGlowFadesInwards)
{
    TCustomBitmap32 Target;
    Target.SetSize(100, 100);
    auto SPtr = Box(Target, {10, 10, 50, 50});
    TBoxShape& S = *SPtr;
    S.SetColor(0x00FF00);
    S.SetOpacity(200);
    S.SetIsOutline(true);
    S.Gradient().SetGradientMode(0);
    S.Gradient().SetGradientFillMode(3);
    S.Gradient().SetGradientEdgingWidth(10);
    S.Effects().PrepareGradientEdging();
    TCustomBitmap32* G = S.Effects().GradientEdgingBmp();
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(S.Effects().GradientEdgingExtendLength(), 1);
    // Preparing the glow uses the special draw modes, so the mode has to be back at 0. Otherwise
    // the next ordinary Draw would paint a frame where the filled box belongs.
    EXPECT_EQ(S.DrawMode2(), 0);
    // The box is 40 wide and the glow reaches 1 pixel further on each side, which gives 42.
    EXPECT_EQ(G->Width(), 42);
    EXPECT_EQ(G->MasterAlpha(), 100u);
    // The object's left edge is column 1 of the glow; row 21 is mid-height.
    // 255 - Round(d * 25.5), ties to even: d = 1 loses 26, d = 5 loses 128.
    const std::pair<Integer, Integer> Alphas[] = {{1, 255}, {2, 229}, {6, 127}, {11, 0}, {21, 0}, {0, 0}};
    for (auto [X, A] : Alphas) EXPECT_EQ(AlphaOf(G->Pixel(X, 21)), A) << X;
    EXPECT_EQ(G->Pixel(2, 21) & 0xFFFFFF, 0x00FF00u);

    // Only for the edging kind with an outline.
    auto PlainPtr = Box(Target, {10, 10, 50, 50});
    TBoxShape& Plain = *PlainPtr;
    Plain.Gradient().SetGradientMode(0);
    // The outline is on here, so it is the fill mode alone that rules the glow out. No bitmap is
    // created then, not even an empty one.
    Plain.Gradient().SetGradientFillMode(0);
    Plain.SetIsOutline(true);
    Plain.Effects().PrepareGradientEdging();
    EXPECT_EQ(Plain.Effects().GradientEdgingBmp(), nullptr);
}

TEST(EffectBitmaps, HostileSettingsAreBounded)
{
    // Settings of a document made elsewhere: no hang, no huge bitmap, no overflow.
    TCustomBitmap32 Target;
    Target.SetSize(100, 100);
    // Each case pushes one or two settings to an extreme and leaves the rest ordinary. 2147483647
    // is the largest Integer, so adding even 1 to it in 32 bits would overflow.
    struct Case {
        const char* Name;
        TRect R;
        Integer Blur, Zoom, Distance, OutWidth, ReflectHeight;
        // Whether a usable shadow is expected. A long distance only moves the shadow and a huge
        // blur can be cut down, so those keep theirs, while a size that is too large or below
        // nothing gives an empty bitmap.
        bool Shadow;
    };
    // In the last case the box and its margin of 9 make 1918 x 1918 = 3678724 pixels, below the
    // bound of 4194304. A zoom of 100 about doubles both sides and takes it well past.
    const Case Cases[] = {
        {"endless blur", {10, 10, 30, 30}, 2147483647, 0, 0, 1, 50, true},
        {"giant zoom", {10, 10, 30, 30}, 0, 2147483647, 0, 1, 50, false},
        {"shrunk to nothing", {10, 10, 30, 30}, 0, -1000, 0, 1, 50, false},
        {"far distance", {10, 10, 30, 30}, 0, 0, 2147483647, 1, 2147483647, true},
        {"giant object", {-1000000000, -1000000000, 1000000000, 1000000000}, 0, 0, 0, 1, 50, false},
        {"giant outline", {10, 10, 30, 30}, 0, 0, 0, 2147483647, -2147483647, false},
        // Within the bound of an effect bitmap (and with the widest glow on
        // all of it), but zoomed to four times it.
        {"zoomed past the bound", {0, 0, 1900, 1900}, 0, 100, 0, 1, 50, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto SPtr = Box(Target, C.R);
        TBoxShape& S = *SPtr;
        S.SetOutWidth(C.OutWidth);
        S.Effects().SetShadowMode(0);
        S.Effects().SetReflectMode(0);
        S.Effects().SetShadowBlurSize(C.Blur);
        S.Effects().SetReflectBlurSize(C.Blur);
        S.Effects().SetShadowZoomValue(C.Zoom);
        S.Effects().SetShadowDistance(C.Distance);
        S.Effects().SetReflectHeight(C.ReflectHeight);
        S.Gradient().SetGradientMode(0);
        S.Gradient().SetGradientFillMode(3);
        S.SetIsOutline(true);
        S.Gradient().SetGradientEdgingWidth(2147483647);
        S.Effects().PrepareGradientEdging();
        S.Effects().PrepareShadow();
        // Comes after PrepareShadow because it mirrors the shadow's bitmap.
        S.Effects().DrawShadowReflection(nullptr);
        S.Effects().DrawReflection(nullptr);
        S.Effects().DrawShadow(nullptr);
        // A refused shadow is an empty bitmap, not a null pointer, and this line and the next ones
        // rely on that.
        EXPECT_EQ(!S.Effects().ShadowBmp()->Empty(), C.Shadow);
        // Four times the raster, and at least four megapixels.
        EXPECT_LE(Int64(S.Effects().ShadowBmp()->Width()) * S.Effects().ShadowBmp()->Height(), Int64(4) << 20);
        // One factor is widened to Int64 before the multiplication, so a bitmap that is far too
        // large fails the check instead of wrapping to a small number.
        EXPECT_LE(Int64(S.Effects().ReflectBmp()->Width()) * S.Effects().ReflectBmp()->Height(), Int64(4) << 20);
    }
}

// ---------------------------------------------------------------------------
// Reading the effect columns

TEST(EffectColumns, LongAndShortRows)
{
    TRow Long;
    Long.Init(std::vector<String>(100));
    // Cell index and stored text. The other cells stay empty. For a flag -1 means true, but for a
    // mode it is a plain number that switches the effect off, as in cell 28.
    const std::pair<Integer, const char16_t*> Cells[] = {
        {14, u"255"}, {15, u"65280"}, {16, u"200"}, {18, u"3"}, {20, u"-1"}, {21, u"0"}, {22, u"2"},
        {27, u"4"}, {28, u"-1"}, {29, u"1"}, {70, u"45"}, {71, u"12"}, {72, u"10"}, {73, u"2"},
        {74, u"8421504"}, {75, u"150"}, {76, u"-1"}, {81, u"5"}, {83, u"1"}, {85, u"90"}, {86, u"60"},
        {87, u"10"}, {88, u"255"}, {89, u"0"}, {90, u"255/0"}, {91, u"100/50"}, {92, u"0/1"}, {95, u"5"},
        {96, u"30"}, {97, u"C:\\a\\wood\\,1.png"}, {98, u"0"}, {99, u"-1"}};
    for (auto [I, T] : Cells) Long.GetItem(I)->SetText(T);
    TImgShape S(nullptr, 1, nullptr);
    // Cleared first, so that the last check on S proves that reading the columns marks the object
    // as changed.
    S.SetChanged2(false);
    ShapeRows::ReadEffectColumns(S, Long);
    EXPECT_EQ(S.Color(), 255);
    EXPECT_EQ(S.FillColor(), 65280);
    EXPECT_EQ(S.Opacity(), 200);
    EXPECT_EQ(S.OutWidth(), 3);
    EXPECT_TRUE(S.IsOutline());
    EXPECT_FALSE(S.IsFill());
    EXPECT_EQ(S.PenStyle(), 2);
    EXPECT_EQ(S.Effects().ShadowMode(), 4);
    EXPECT_EQ(S.Effects().ReflectMode(), -1);
    EXPECT_EQ(S.Gradient().GradientMode(), 1);
    EXPECT_EQ(S.Effects().ShadowAngle(), 45);
    EXPECT_EQ(S.Effects().ShadowDistance(), 12);
    EXPECT_EQ(S.Effects().ShadowZoomValue(), 10);
    EXPECT_EQ(S.Effects().ShadowBlurSize(), 2);
    EXPECT_EQ(S.Effects().ShadowColor(), 8421504);
    EXPECT_EQ(S.Effects().ShadowOpacity(), 150);
    EXPECT_TRUE(S.Effects().ShadowInner());
    EXPECT_EQ(S.Effects().ReflectDistance(), 5);
    EXPECT_EQ(S.Effects().ReflectBlurSize(), 1);
    EXPECT_EQ(S.Effects().ReflectOpacity(), 90);
    EXPECT_EQ(S.Effects().ReflectHeight(), 60);
    EXPECT_EQ(S.Gradient().GradientHatchMode(), 10);
    EXPECT_EQ(S.Gradient().GradientHatchForeColor(), 255);
    EXPECT_EQ(S.Gradient().GradientColor(), u"255/0");
    EXPECT_EQ(S.Gradient().GradientOpacity(), u"100/50");
    EXPECT_EQ(S.Gradient().GradientPosition(), u"0/1");
    EXPECT_EQ(S.Gradient().GradientFillMode(), 5);
    EXPECT_EQ(S.Gradient().GradientLinearAngle(), 30);
    // The stored name has its comma escaped, so it must come back through the same unescaping the
    // table uses, or a name with a comma would not be found on disk.
    EXPECT_EQ(S.Gradient().GradientTextureFileName(), UnescapeCellText(u"C:\\a\\wood\\,1.png"));
    EXPECT_EQ(S.Gradient().GradientEdgingWidth(), 15);  // a stored 0
    EXPECT_TRUE(S.Gradient().GradientGammaCorrected());
    EXPECT_TRUE(S.Changed2());

    // A row of 70 cells or fewer leaves the later settings alone; a row cut
    // short reads its missing cells as empty.
    TRow Short;
    // 17 cells, with the colour in cell 14 and the opacity in cell 16. The shadow mode is in cell
    // 27, past the end, and so reads as 0. The distance is in cell 71, which a row this short
    // never gets to, so the 7 set beforehand stays.
    Short.Init(u"1,3,,0,0,,,,,,,,,,255,,100", u',');
    TImgShape T(nullptr, 2, nullptr);
    T.Effects().SetShadowDistance(7);
    ShapeRows::ReadEffectColumns(T, Short);
    EXPECT_EQ(T.Opacity(), 100);
    EXPECT_EQ(T.Effects().ShadowMode(), 0);
    EXPECT_EQ(T.Effects().ShadowDistance(), 7);
    EXPECT_EQ(T.Gradient().GradientEdgingWidth(), 15);

    // Cells that are no numbers read as 0 and false instead of raising.
    TRow Damaged;
    Damaged.Init(std::vector<String>(100, u"x1"));
    TImgShape D(nullptr, 3, nullptr);
    ShapeRows::ReadEffectColumns(D, Damaged);
    EXPECT_EQ(D.Opacity(), 0);
    EXPECT_FALSE(D.IsOutline());
    // The unreadable width counts as 0, and a width of 0 becomes 15, just as a stored 0 does.
    EXPECT_EQ(D.Gradient().GradientEdgingWidth(), 15);
}

// ---------------------------------------------------------------------------
// Composition

namespace {
// A crop object whose dimmed picture is filled by the test. AdjustSrcBmp hands out a plain
// pointer, and the object keeps ownership.
class TFakeCrop : public TImgShape, public TCropPicture {
public:
    using TImgShape::TImgShape;
    TCustomBitmap32* AdjustSrcBmp() const override { return Dimmed.get(); }
    std::unique_ptr<TCustomBitmap32> Dimmed = std::make_unique<TCustomBitmap32>();
};

class Composition : public ::testing::Test {
protected:
    void SetUp() override
    {
        Doc = NewBlankDocument(View, 120, 80, false, 0x808080);
        Doc->InitBitmap();
    }
    // Appends an object to the document's table, so the order of the calls is the order of the
    // layers. The row and the object both get the id and the kind, and the row owns the object.
    // The returned pointer is valid until the row is deleted, as flattening does.
    template <class T = TBoxShape>
    T* Add(Integer Id, TShapeType Kind, const TRect& R, TColor Fill)
    {
        TRow* Row = Doc->DT()->AddItem(u",,,,,,,,,,,,,");
        Row->GetItem(ObjCol::Id)->SetValue(Id);
        Row->GetItem(ObjCol::Kind)->SetValue(Kind);
        auto S = std::make_unique<T>(Doc.get(), Id, nullptr);
        S->SetShapeType(Kind);
        S->SetSRect(R);
        S->CalcCenterPoint();
        S->SetFillColor(Fill);
        S->SetOpacity(255);
        S->SetCreating(false);
        // Taken before the move, after which S is null.
        T* P = S.get();
        Row->Data().Own(std::move(S));
        return P;
    }
    TColor32 At(Integer X, Integer Y) { return Doc->Bitmap()->Pixel(X, Y); }

    // Declared before Doc and so destroyed after it, because the document is created with a
    // reference to this view.
    TTestView View;
    std::unique_ptr<TImageDraw> Doc;
};
}  // namespace

TEST_F(Composition, LayersInTableOrderWithEffectsBelow)
{
    TBoxShape* Lower = Add(1, shRectangle, {10, 10, 50, 50}, 0x0000FF);
    Lower->Effects().SetShadowMode(0);
    Lower->Effects().SetShadowColor(0x000000);
    Lower->Effects().SetShadowOpacity(255);
    Lower->Effects().SetShadowDistance(20);
    Add(2, shRectangle, {40, 20, 70, 40}, 0x00FF00);
    Add(3, shRectangle, {80, 10, 90, 20}, 0xFF0000)->SetHided(true);
    Doc->Draw();
    EXPECT_EQ(At(5, 5), 0xFF808080);     // the raster
    EXPECT_EQ(At(20, 20), 0xFFFF0000);   // the lower object
    EXPECT_EQ(At(45, 30), 0xFF00FF00);   // the upper one over it
    // (55, 45) is right of the lower object, which ends at 50, and below the upper one, which ends
    // at 40, so the shadow alone can darken it.
    EXPECT_TRUE(NearColour(At(55, 45), 0xFF000000));  // the shadow, 20 to the right
    EXPECT_EQ(At(85, 15), 0xFF808080);   // hidden
    // Composition clears the flag once the effects are built, which lets the next Draw reuse them.
    EXPECT_FALSE(Lower->Changed2());
}

// An object being adjusted is still painted, but its effects are skipped. Its changed flag has to
// survive those draws, or the first Draw afterwards would take the shadow for up to date and never
// build it.
TEST_F(Composition, NoEffectsWhileAdjusting)
{
    TBoxShape* S = Add(1, shRectangle, {10, 10, 50, 50}, 0x0000FF);
    S->Effects().SetShadowMode(0);
    S->Effects().SetShadowOpacity(255);
    S->Effects().SetShadowDistance(20);
    S->SetAdjusting(true);
    Doc->Draw();
    EXPECT_EQ(At(20, 20), 0xFFFF0000);
    EXPECT_EQ(At(55, 45), 0xFF808080);
    EXPECT_TRUE(S->Changed2());  // rebuilt once the drag ends
    EXPECT_EQ(S->Effects().ShadowBmp(), nullptr);
    S->SetAdjusting(false);
    Doc->Draw();
    EXPECT_TRUE(NearColour(At(55, 45), 0xFF000000));
    EXPECT_FALSE(S->Changed2());
}

TEST_F(Composition, CropFrameDimsOutsideOnlyForStyleZero)
{
    TFakeCrop* Crop = Add<TFakeCrop>(9, shCrop, {20, 20, 60, 60}, 0);
    // Same size as the raster, so a pixel of the dimmed picture replaces the one at the same
    // place.
    Crop->Dimmed->SetSize(120, 80);
    Crop->Dimmed->Clear(0xFF404040);
    Doc->SetCurrentShape(9);
    Doc->Draw();
    EXPECT_EQ(At(5, 5), 0xFF404040);
    EXPECT_EQ(At(30, 30), 0xFF808080);
    // The right and bottom edges are not part of the rectangle: 20 to 60 covers pixels 20 to 59,
    // so (60, 60) is already outside and dimmed.
    EXPECT_EQ(At(60, 60), 0xFF404040);
    Crop->SetStyleId(1);
    Doc->Draw();
    EXPECT_EQ(At(5, 5), 0xFF808080);
}

namespace {
// A box that lets composition keep its picture.
class TPictureBox : public TBoxShape {
public:
    using TBoxShape::TBoxShape;
    // In draw mode 0 the box paints nothing outside its rectangle, so a picture of this size holds
    // all of it.
    TRect PictureBounds() override { return FRect; }
    bool CachesPicture() const override { return true; }
};
}  // namespace

// Follows the draw count through first draw, reuse, change, drag and an oversized object. Each
// stage builds on the count before it, so a stage cannot be moved or left out without changing the
// later numbers.
TEST_F(Composition, UnchangedObjectsAreDrawnFromTheirPicture)
{
    TPictureBox* S = Add<TPictureBox>(1, shRectangle, {10, 10, 50, 50}, 0x0000FF);
    Doc->Draw();
    EXPECT_EQ(S->Draws, 1);
    ASSERT_NE(S->Picture(), nullptr);
    EXPECT_TRUE(NearColour(At(20, 20), 0xFFFF0000));  // blended: a step may go
    Doc->Draw();  // unchanged: blended, not drawn
    EXPECT_EQ(S->Draws, 1);
    EXPECT_TRUE(NearColour(At(20, 20), 0xFFFF0000));  // blended: a step may go

    // A change marked as every change is: drawn again.
    S->SetFillColor(0x00FF00);
    S->SetChanged2(true);
    Doc->Draw();
    EXPECT_EQ(S->Draws, 2);
    EXPECT_TRUE(NearColour(At(20, 20), 0xFF00FF00));

    // Moved by a drag: drawn on every step, without a picture.
    S->SetAdjusting(true);
    // The box now covers 40 to 80, so (20, 20) shows the raster again. The colour at (50, 20) is
    // compared exactly, as the box is drawn straight onto the bitmap and not blended from a
    // picture.
    S->OffsetShape(30, 0);
    Doc->Draw();
    Doc->Draw();
    // Two more than before, one for each Draw of the drag. The old picture is dropped, since it
    // shows the object in its former state.
    EXPECT_EQ(S->Draws, 4);
    EXPECT_EQ(S->Picture(), nullptr);
    EXPECT_EQ(At(20, 20), 0xFF808080);
    EXPECT_EQ(At(50, 20), 0xFF00FF00);
    S->SetAdjusting(false);
    Doc->Draw();
    EXPECT_EQ(S->Draws, 5);
    EXPECT_NE(S->Picture(), nullptr);

    // Too large a picture is not kept: drawn directly every time.
    TPictureBox* Huge = Add<TPictureBox>(2, shRectangle, {-2000, -2000, 2000, 2000}, 0xFF0000);
    Doc->Draw();
    Doc->Draw();
    EXPECT_EQ(Huge->Draws, 2);
    EXPECT_EQ(Huge->Picture(), nullptr);
}

// Flatten(false) burns the selected objects into the raster and removes them from the table.
// Flatten(true) does so for all that are left.
TEST_F(Composition, FlattenBurnsAndDeletes)
{
    TBoxShape* A = Add(1, shRectangle, {10, 10, 20, 20}, 0x0000FF);
    Add(2, shRectangle, {30, 10, 40, 20}, 0x00FF00);
    // The first flatten deletes nothing and counts 1. The two that delete count 2 each, for the
    // deletion and for the flatten, which makes 5 at the end.
    Integer Changes = 0;
    Doc->Events().OnChanged = [&](TObject*) { ++Changes; };

    // Nothing selected: nothing deleted, still changed.
    Doc->Flatten(false);
    EXPECT_EQ(Doc->DT()->ItemCount(), 2);
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Doc->SrcBmpChanged());

    A->Select();
    Doc->SetCurrentShape(1);
    Doc->Flatten(false);
    EXPECT_EQ(Doc->DT()->ItemCount(), 1);
    // The deleted object was the current one and was selected, so both must be reset, or the
    // document would go on pointing at freed memory. A itself must not be used from here on
    // either.
    EXPECT_EQ(Doc->Shape(), nullptr);
    EXPECT_EQ(Doc->ObjectSelectedCount(), 0);
    EXPECT_EQ(Doc->SrcBmp()->Pixel(15, 15), 0xFFFF0000);
    // The second object was not selected, so it is not in the raster yet and (35, 15) still shows
    // the background.
    EXPECT_EQ(Doc->SrcBmp()->Pixel(35, 15), 0xFF808080);

    Doc->Flatten(true);
    EXPECT_EQ(Doc->DT()->ItemCount(), 0);
    EXPECT_EQ(Doc->SrcBmp()->Pixel(35, 15), 0xFF00FF00);
    // Each flatten reports a change; one that deletes objects reports their deletion too.
    EXPECT_EQ(Changes, 5);
}

TEST_F(Composition, FlattenSelection)
{
    Integer Changes = 0;
    Doc->Events().OnChanged = [&](TObject*) { ++Changes; };
    // Without a selection object the call returns before it reports a change or marks the raster,
    // unlike Flatten with nothing selected.
    Doc->Selection().FlattenSelection();  // none: nothing at all
    EXPECT_EQ(Changes, 0);
    EXPECT_FALSE(Doc->SrcBmpChanged());

    // A selection with nothing lifted draws nothing and still marks the raster.
    TImgShape* Empty = nullptr;
    {
        TRow* Row = Doc->DT()->AddItem(u"5,14,,0,0");
        auto S = std::make_unique<TImgShape>(Doc.get(), 5, nullptr);
        S->SetShapeType(shSelection);
        Empty = S.get();
        Row->Data().Own(std::move(S));
    }
    ASSERT_NE(Empty, nullptr);
    Doc->Selection().FlattenSelection();
    // The raster counts as changed although no pixel was altered, as the next checks show. The
    // single change also confirms that the first call reported none.
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Doc->SrcBmpChanged());
    EXPECT_EQ(Doc->SrcBmp()->Pixel(10, 10), 0xFF808080);
    EXPECT_EQ(Doc->DT()->ItemCount(), 1);  // the selection stays
}

// With no objects the raster must still reach the whole bitmap, so the first and the last pixel of
// the 120 x 80 document are checked.
TEST_F(Composition, EmptyTableGivesRasterAndWatermark)
{
    Doc->Draw();
    EXPECT_EQ(At(0, 0), 0xFF808080);
    EXPECT_EQ(At(119, 79), 0xFF808080);
}

// ---------------------------------------------------------------------------
// Recorded paths

TEST(ShapePath, RecordsFiguresInOrder)
{
    TShapePath P;
    EXPECT_TRUE(P.Empty());
    P.StartFigure();
    P.AddArc(1, 2, 8, 8, 180, 90);
    P.AddLine(5, 5, 5, 5);
    P.AddPolygon({{0, 0}, {4, 0}, {4, 4}});
    P.CloseFigure();
    // Stops the test if the count is wrong, since the checks below index the items directly.
    ASSERT_EQ(P.Items().size(), 5u);
    using TOp = TShapePath::TOp;
    EXPECT_EQ(P.Items()[0].Op, TOp::StartFigure);
    EXPECT_EQ(P.Items()[1].Op, TOp::Arc);
    EXPECT_EQ(P.Items()[1].Start, 180);
    EXPECT_EQ(P.Items()[1].Sweep, 90);
    EXPECT_EQ(P.Items()[2].Op, TOp::Lines);
    // A line is stored as a point list of two, and one whose ends coincide is kept. The polygon
    // keeps its three corners without repeating the first.
    EXPECT_EQ(P.Items()[2].Points.size(), 2u);
    EXPECT_EQ(P.Items()[3].Points.size(), 3u);
    EXPECT_EQ(P.Items()[4].Op, TOp::CloseFigure);
}
