// The tools' option panels on the real main window with real input: the
// text panel shows for a text object, filled from the tool's row, its
// stroke buttons exclude each other and its template buttons replace the
// whole text; the selection panel follows the selection style and feathers
// the selection through its dialog; the free shape's node buttons follow
// node editing and show the picture list of their state; the option panel
// takes its place on the bar; the width pages reach every width.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "MainWindowFixture.h"
#include "SaveFaults.h"

#include "../../dialogs/win/DialogTest.h"
#include "../../document/win/UnusableFont.h"
#include "../../framework/controls/win/ModalDriver.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/TextTemplates.h"
#include "dialogs/win/FeatherAmountForm.h"
#include "dialogs/win/HyStdCtrls.h"
#include "document/ImageDraw.h"
#include "document/ImageFreeShape.h"
#include "document/ImageSelection.h"
#include "document/ImageText.h"
#include "document/ObjectCounts.h"
#include "document/ObjectRows.h"
#include "document/ImageEffects.h"
#include "document/win/DocumentBackend_Win.h"
#include "document/win/TextFonts_Win.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "foundation/ProgramSettings.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/PngImage.h"
#include "shell/PropertyPanelsCore.h"
#include "shell/StylePages.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/MainLayout.h"
#include "shell/win/HyMsgText.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/ToolPanels.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinMenus.h"
#include "framework/controls/win/Menus.h"

namespace {

// A part of the screen kept as test output (not compared).
void SaveScreenshot(const TRect& R, const String& Name)
{
    CreateDir(u"screenshots");
    TBitmap Bmp;
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(R.Width(), R.Height());
    guitest::Pump();
    HDC Screen = GetDC(nullptr);
    BitBlt(Bmp.Canvas()->Handle(), 0, 0, R.Width(), R.Height(), Screen, R.Left, R.Top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    TPngImage Png;
    Png.Assign(&Bmp);
    Png.SaveToFile(u"screenshots/" + Name + u".png");
}

// Controls as the screen shows them, side by side, against the golden strip
// tests/data/shell/<Name> (written there with LM_UPDATE_GOLDEN).
void ExpectGoldenControls(const std::vector<TControl*>& Controls, const char* Name)
{
    Integer W = 0, H = 0;
    for (TControl* C : Controls) W += C->Width(), H = std::max(H, C->Height());
    TCustomBitmap32 Strip;
    Strip.SetSize(W, H);
    Strip.Clear(0xFF000000);
    Integer X = 0;
    for (TControl* C : Controls) {
        const TPoint At = C->ClientToScreen(TPoint{0, 0});
        auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + C->Width(), At.Y + C->Height()});
        for (Integer y = 0; y < C->Height(); ++y)
            for (Integer x = 0; x < C->Width(); ++x) Strip.SetPixel(X + x, y, 0xFF000000 | Shot->Pixel(x, y));
        X += C->Width();
    }
    const char* Root = std::getenv("LM_TEST_DATA");
    const String File = UTF8ToString(std::string(Root ? Root : "tests/data") + "/shell/" + Name);
    if (std::getenv("LM_UPDATE_GOLDEN")) Strip.SaveToFile(File, false);
    TCustomBitmap32 Golden;
    ASSERT_NO_THROW(Golden.LoadFromFile(File)) << Name;
    bool Same = Golden.Width() == Strip.Width() && Golden.Height() == Strip.Height();
    for (Integer y = 0; Same && y < H; ++y)
        for (Integer x = 0; Same && x < W; ++x) Same = Golden.Pixel(x, y) == Strip.Pixel(x, y);
    if (!Same) {
        Strip.SaveToFile(UTF8ToString(std::string("actual_") + Name), false);
        ADD_FAILURE() << "the controls differ from tests/data/shell/" << Name;
    }
}

// How many pixels of a control the screen shows in Colour (0xRRGGBB).
Integer PixelsOf(TControl* C, DWORD Colour)
{
    const TPoint At = C->ClientToScreen(TPoint{0, 0});
    auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + C->Width(), At.Y + C->Height()});
    Integer N = 0;
    for (Integer y = 0; y < C->Height(); ++y)
        for (Integer x = 0; x < C->Width(); ++x) N += Shot->Pixel(x, y) == Colour ? 1 : 0;
    return N;
}

// Every visible control of Bar lies within its width, and no two of them
// lie over each other. Returns how many are visible.
size_t ExpectWholeAndApart(TWinControl* Bar, const char* Case)
{
    std::vector<TControl*> Shown;
    for (Integer I = 0; I < Bar->ControlCount(); ++I)
        if (Bar->Controls(I)->Visible()) Shown.push_back(Bar->Controls(I));
    for (size_t I = 0; I < Shown.size(); ++I) {
        const TControl* A = Shown[I];
        EXPECT_LE(A->Left() + A->Width(), Bar->ClientWidth()) << Case << ": " << UTF8Encode(A->Name());
        for (size_t J = 0; J < I; ++J) {
            const TControl* B = Shown[J];
            const bool Apart = A->Left() + A->Width() <= B->Left() || B->Left() + B->Width() <= A->Left() ||
                               A->Top() + A->Height() <= B->Top() || B->Top() + B->Height() <= A->Top();
            EXPECT_TRUE(Apart) << Case << ": " << UTF8Encode(A->Name()) << " over " << UTF8Encode(B->Name());
        }
    }
    return Shown.size();
}

// The first and last columns of a control where the screen shows dark ink
// (a caption's text); -1, -1 when there is none.
std::pair<Integer, Integer> InkColumns(TControl* C)
{
    const TPoint At = C->ClientToScreen(TPoint{0, 0});
    auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + C->Width(), At.Y + C->Height()});
    std::pair<Integer, Integer> Columns{-1, -1};
    for (Integer x = 0; x < C->Width(); ++x)
        for (Integer y = 0; y < C->Height(); ++y)
            if (Shot->Pixel(x, y) != 0x404040 && (Shot->Pixel(x, y) & 0xFF) < 0x50) {
                if (Columns.first < 0) Columns.first = x;
                Columns.second = x;
            }
    return Columns;
}

void RightButton(bool Down)
{
    INPUT In = {};
    In.type = INPUT_MOUSE;
    In.mi.dwFlags = Down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    SendInput(1, &In, sizeof(INPUT));
}

// Where letters of a colour lie on a picture: their box and how many pixels
// are theirs (anti-aliased edges included).
struct TLetterInk {
    TRect Box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    Integer Count = 0;
    Integer Width() const { return Box.Right - Box.Left; }
    Integer Height() const { return Box.Bottom - Box.Top; }
};

class MainWindowPanels : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        ViewAtFullSize();
    }
    TToolPanels& Tools() { return Form->ToolPanels(); }
    TPropertyPanels& Panels() { return Form->PropertyPanels(); }
    TPoint Screen(TPoint Image) { return CanvasScreenPoint(*Form, Image); }
    void ClickButton(TControl* C)
    {
        ASSERT_TRUE(C->Visible()) << UTF8Encode(C->Name());
        Click(ScreenCentre(C));
        guitest::Pump();
    }
    void Drag(TPoint From, TPoint To) { DragOnCanvas(*Form, From, To); }
    TRow* Row(TShapeType T) { return PropertyTable->GetItem(T); }
    // A text object drawn with the text tool from one picture point to
    // another, the panel showing.
    TImgText* DrawText(TPoint From = {30, 30}, TPoint To = {200, 120})
    {
        ClickButton(Tools().Button(MainControl::sbShape8));
        Drag(From, To);
        EXPECT_TRUE(guitest::PumpUntil([&] { return Panels().pnlText->Visible(); }))
            << "timed out waiting for the text panel";
        return dynamic_cast<TImgText*>(Doc()->Shape());
    }
    // The document saved as Dir/Name.png (the save dialog answered with that
    // name and PNG) with its document file beside it; the red letters of the
    // saved picture of 300 x 200 pixels.
    TLetterInk SaveAsPngAndReadLetters(const String& Name);
    // The same, the saved picture of 300 x 200 pixels read back whole (null
    // when there is none).
    std::unique_ptr<TBitmap32> SaveAsPng(const String& Name);
    // Dir/Name.png and its document file copied to Dir/Copy.png (so that it
    // opens anew) and opened at full size; its one text object.
    TImgText* OpenCopy(const String& Name, const String& Copy);
};

// A text box just drawn takes the keys typed next, as a user expects: no
// click into the panel first.
TEST_F(MainWindowPanels, ADrawnTextBoxTakesWhatIsTypedNext)
{
    TImgText* Text = DrawText();
    ASSERT_NE(Text, nullptr);
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
    const String Before = Text->Text();
    guitest::TypeUnicode(u"Road");
    ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == Before + u"Road"; }))
        << UTF8Encode(Text->Text());
}

// Pixel(x, y) gives 0xRRGGBB; the letters are red on white, so a pixel far
// redder than it is green or blue is theirs: the white ground, the black and
// white handles and a grey ruler are not.
template <class TPixel>
TLetterInk RedInk(Integer Width, Integer Height, TPixel Pixel)
{
    TLetterInk I;
    for (Integer y = 0; y < Height; ++y)
        for (Integer x = 0; x < Width; ++x) {
            const DWORD C = Pixel(x, y);
            const Integer R = C >> 16 & 0xFF, G = C >> 8 & 0xFF, B = C & 0xFF;
            if (R - std::max(G, B) < 48) continue;
            ++I.Count;
            I.Box = TRect{std::min(I.Box.Left, x), std::min(I.Box.Top, y), std::max(I.Box.Right, x + 1),
                          std::max(I.Box.Bottom, y + 1)};
        }
    return I;
}

// The red letters of a text drawn as Text is (its font, colour and placing)
// with String for its text in Frame on a white picture of 300 x 400 pixels,
// unturned.
// Draws a text of Text's columns onto Picture, its letters alone (no frame's
// line or fill), once Change made it what the caller compares.
void DrawTextCopy(const TImgText& Text, TBitmap32& Picture, const std::function<void(TImgText&)>& Change)
{
    TGdiDocumentBackend Backend;
    TImgText Same(nullptr, 1, &Picture);
    Same.SetBackend(&Backend);
    TRow Columns;
    Text.WriteTextColumns(Columns);
    Same.ReadTextColumns(Columns);
    Same.SetIsOutline(false);
    Same.SetIsFill(false);
    Same.SetCreating(false);
    Change(Same);
    Same.CalcCenterPoint();
    Same.Draw(nullptr);
}

TLetterInk LettersLike(const TImgText& Text, const String& S, const TRect& Frame)
{
    TBitmap32 Picture;
    Picture.SetSize(300, 400);
    Picture.Clear(0xFFFFFFFF);
    DrawTextCopy(Text, Picture, [&](TImgText& Same) {
        Same.SetText(S);
        Same.SetOpacity(Text.Opacity());
        Same.SetSRect(Frame);
    });
    return RedInk(Picture.Width(), Picture.Height(), [&](Integer x, Integer y) { return Picture.Pixel(x, y) & 0xFFFFFF; });
}

TLetterInk MainWindowPanels::SaveAsPngAndReadLetters(const String& Name)
{
    const auto Picture = SaveAsPng(Name);
    if (!Picture) return {};
    return RedInk(300, 200, [&](Integer x, Integer y) { return Picture->Pixel(x, y) & 0xFFFFFF; });
}

std::unique_ptr<TBitmap32> MainWindowPanels::SaveAsPng(const String& Name)
{
    struct TPrompts : TDocumentPrompts {
        String Name;
        void ShowMessage(const String&) override {}
        Integer Ask(const String&, Cardinal) override { return IDNO; }
        String ChooseOpenFile(const String&, const String&) override { return String(); }
        String ChooseSaveFile(const String&, const String&, Integer, Integer& FilterIndex) override
        {
            FilterIndex = 2;
            return Name;
        }
        bool JpgOptions(TImageDraw&) override { return false; }
        bool BmpOptions(TImageDraw&) override { return false; }
    } Prompts;
    Prompts.Name = Dir / Name;
    Form->Documents().SetPrompts(&Prompts);
    auto Back = ScopeExit([&] { Form->Documents().SetPrompts(nullptr); });
    ConfigTable->GetItem(1)->GetItem(49)->SetAsBool(false);  // the document file is written
    EXPECT_TRUE(Form->Documents().SaveAs());
    const String Saved = Dir / (Name + u".png");
    EXPECT_TRUE(FileExists(Saved + u".vuxa"));
    bool HasAlpha;
    Integer Depth;
    auto Picture = LoadImageToBitmap32(Saved, HasAlpha, Depth);
    if (!Picture || Picture->Width() != 300 || Picture->Height() != 200) {
        ADD_FAILURE() << "no saved picture of 300 x 200 pixels";
        return nullptr;
    }
    return Picture;
}

TImgText* MainWindowPanels::OpenCopy(const String& Name, const String& Copy)
{
    const String From = Dir / (Name + u".png"), To = Dir / (Copy + u".png");
    EXPECT_TRUE(CopyFile(WStr(From), WStr(To), FALSE));
    EXPECT_TRUE(CopyFile(WStr(From + u".vuxa"), WStr(To + u".vuxa"), FALSE));
    EXPECT_TRUE(Form->OpenImageFile(To));
    EXPECT_TRUE(guitest::PumpUntil([&] { return Form->Documents().FileName() == To; }));
    ViewAtFullSize();
    if (ShapeEditableCount(*Doc()->DT()) != 1) {
        ADD_FAILURE() << "read back with " << ShapeEditableCount(*Doc()->DT()) << " objects";
        return nullptr;
    }
    return dynamic_cast<TImgText*>(ImageDrawRows::RowShape(Doc()->DT()->GetItem(0)));
}

// A frame drawn smaller than what is typed into it shows every letter whole:
// while typing, once the edit ends, in the saved picture and in the document
// read back from its file, as the same text shows in a frame of its width
// tall enough for it. The frame stays as dragged.
TEST_F(MainWindowPanels, ASmallTextFrameShowsWhatIsTyped)
{
    Doc()->NewObjects().DefaultText = String();
    ASSERT_EQ(Row(shText)->GetItem(41)->Value(), 24);
    ASSERT_EQ(Row(shText)->GetItem(47)->Value(), 1);
    TImgText* Text = DrawText({100, 80}, {139, 91});
    ASSERT_NE(Text, nullptr);
    ASSERT_EQ(Text->FontColor(), TColor(0x0000FF));  // red letters
    ASSERT_FALSE(Text->IsOutline() || Text->IsFill());
    const TRect F = Text->SRect();
    ASSERT_EQ(F.Width(), 40);
    ASSERT_EQ(F.Height(), 12);
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
    guitest::TypeUnicode(u"Hello");
    ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == u"Hello"; })) << UTF8Encode(Text->Text());

    // The same text in a frame of the same width and middle, 200 pixels high.
    const TLetterInk Whole = LettersLike(*Text, Text->Text(), {F.Left, F.Top - 94, F.Right, F.Bottom + 94});
    ASSERT_GT(Whole.Height(), 20) << "24-pixel letters";
    // Around the frame, as far as the tall frame's letters reach.
    const TRect Around{F.Left - 60, F.Top - 40, F.Right + 60, F.Bottom + 40};
    auto OnScreen = [&] {
        const TPoint At = Screen({Around.Left, Around.Top});
        auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + Around.Width(), At.Y + Around.Height()});
        TLetterInk I = RedInk(Around.Width(), Around.Height(), [&](Integer x, Integer y) { return Shot->Pixel(x, y); });
        I.Box = TRect{I.Box.Left + Around.Left, I.Box.Top + Around.Top, I.Box.Right + Around.Left,
                      I.Box.Bottom + Around.Top};
        return I;
    };
    // Every letter whole: the letters' box as high as in the tall frame and as
    // wide, in the same place, with as many pixels once nothing lies over
    // them (while typing, the frame's handles at its sides lie over letters
    // and tint a few pixels beside them).
    auto Report = [&](const TLetterInk& I) {
        return testing::Message() << "letters at " << I.Box.Left << "," << I.Box.Top << "-" << I.Box.Right << ","
                                  << I.Box.Bottom << " (" << I.Count << " pixels), in a tall frame at "
                                  << Whole.Box.Left << "," << Whole.Box.Top << "-"
                                  << Whole.Box.Right << "," << Whole.Box.Bottom << " (" << Whole.Count << ")";
    };
    auto SameBox = [&](const TLetterInk& I, Integer Across) {
        return std::abs(I.Box.Left - Whole.Box.Left) <= Across && std::abs(I.Box.Right - Whole.Box.Right) <= Across &&
               std::abs(I.Box.Top - Whole.Box.Top) <= 1 && std::abs(I.Box.Bottom - Whole.Box.Bottom) <= 1;
    };
    auto SameLetters = [&](const TLetterInk& I) {
        return SameBox(I, 1) && std::abs(I.Count - Whole.Count) <= Whole.Count / 20;
    };
    TLetterInk Typing;
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameBox(Typing = OnScreen(), 3); }))
        << "while typing: " << Report(Typing);
    const TPoint Corner = Screen({Around.Left, Around.Top});
    SaveScreenshot(TRect{Corner.X, Corner.Y, Corner.X + Around.Width(), Corner.Y + Around.Height()},
                   u"MainWindow_SmallTextFrame");

    // The edit ends with a click on the canvas beside it.
    ASSERT_TRUE(ClickCanvasUntil(*Form, {250, 170}, [&] { return !Text->Selected() && !Doc()->ShapeCreating(); },
                                 "the click that lets the text go"));
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
    TLetterInk Ended;
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameLetters(Ended = OnScreen()); }))
        << "after the edit: " << Report(Ended);

    // Saved: the picture as PNG beside its document file.
    const TLetterInk InPicture = SaveAsPngAndReadLetters(u"small");
    EXPECT_TRUE(SameLetters(InPicture)) << "in the saved picture: " << Report(InPicture);

    // Read back from its document file: the frame as it was stored, the letters whole.
    TImgText* Read = OpenCopy(u"small", u"again");
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->SRect(), F);
    EXPECT_EQ(Read->Text(), u"Hello");
    TLetterInk Reloaded;
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameLetters(Reloaded = OnScreen()); }))
        << "read back: " << Report(Reloaded);
}

// The looks of a text's letters: plain, outlined and hollow (the stroke
// buttons), filled by a gradient or by a texture, and in vertical lines.
enum class TLetterLook { Plain, Outlined, Hollow, Gradient, Texture, Vertical };
constexpr TLetterLook LetterLooks[] = {TLetterLook::Plain,    TLetterLook::Outlined, TLetterLook::Hollow,
                                       TLetterLook::Gradient, TLetterLook::Texture,  TLetterLook::Vertical};
const char* LookName(TLetterLook L)
{
    const char* Names[] = {"plain", "outlined", "hollow", "gradient", "texture", "vertical"};
    return Names[static_cast<int>(L)];
}

// How many pixels a text drawn as Text is (its text, frame and size) in the
// font FontName and the look Look leaves other than white on a white picture
// of 300 x 200 pixels; Texture is the picture textured letters are filled with.
Integer InkInLook(const TImgText& Text, const String& FontName, TLetterLook Look, const String& Texture)
{
    TBitmap32 Picture;
    Picture.SetSize(300, 200);
    Picture.Clear(0xFFFFFFFF);
    DrawTextCopy(Text, Picture, [&](TImgText& Same) {
        Same.SetText(Text.Text());
        Same.SetFontName(FontName);
        Same.SetOpacity(255);
        Same.SetSRect(Text.SRect());
        Same.SetFontStroke(Look == TLetterLook::Outlined);
        Same.SetFontStrokeEmpty(Look == TLetterLook::Hollow);
        Same.SetFontStrokeWidth(1);
        Same.SetTextGradientMode(Look == TLetterLook::Gradient || Look == TLetterLook::Texture ? 0 : -1);
        Same.SetTextGradientColor(u"255/16711680");
        Same.SetTextGradientOpacity(u"100/100");
        Same.SetTextGradientPosition(u"0/1");
        Same.SetTextGradientFillMode(Look == TLetterLook::Texture ? 5 : 0);
        Same.SetTextGradientTextureFileName(Texture);
        Same.SetDirectionVertical(Look == TLetterLook::Vertical);
        Same.SetChanged2(true);
    });
    Integer Count = 0;
    for (Integer y = 0; y < Picture.Height(); ++y)
        for (Integer x = 0; x < Picture.Width(); ++x) Count += (Picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return Count;
}

// The red letters the canvas shows in a part of the picture, in picture points.
TLetterInk CanvasLetters(TfrmZezavEzazer& Form, const TRect& Around)
{
    const TPoint At = CanvasScreenPoint(Form, {Around.Left, Around.Top});
    auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + Around.Width(), At.Y + Around.Height()});
    TLetterInk I = RedInk(Around.Width(), Around.Height(), [&](Integer x, Integer y) { return Shot->Pixel(x, y); });
    I.Box = TRect{I.Box.Left + Around.Left, I.Box.Top + Around.Top, I.Box.Right + Around.Left,
                  I.Box.Bottom + Around.Top};
    return I;
}

// The letters as drawn where Expected says, give or take Across pixels round
// their box and a Share of their pixels.
bool SameLetters(const TLetterInk& I, const TLetterInk& Expected, Integer Across, Integer Share)
{
    return std::abs(I.Box.Left - Expected.Box.Left) <= Across && std::abs(I.Box.Right - Expected.Box.Right) <= Across &&
           std::abs(I.Box.Top - Expected.Box.Top) <= Across &&
           std::abs(I.Box.Bottom - Expected.Box.Bottom) <= Across &&
           std::abs(I.Count - Expected.Count) <= Expected.Count / Share;
}

testing::Message Where(const TLetterInk& I, const TLetterInk& Expected)
{
    return testing::Message() << "letters at " << I.Box.Left << "," << I.Box.Top << "-" << I.Box.Right << ","
                              << I.Box.Bottom << " (" << I.Count << " pixels), drawn alone at " << Expected.Box.Left
                              << "," << Expected.Box.Top << "-" << Expected.Box.Right << "," << Expected.Box.Bottom
                              << " (" << Expected.Count << ")";
}

// Fewer pixels than the letters "Abg" 24 pixels high leave in any font.
constexpr Integer LeastInk = 40;

// Every font the text tool's list offers draws the letters of a text: each
// chosen in the list with the keyboard, as a user steps through it, shows
// the letters on the canvas as that font draws them and in the picture
// saved; and each draws them in every look. (The list offered fonts the
// drawing could make no family of, Type 1 fonts and the vertical "@" faces
// among them: a text in one showed no letter at all, and saved none.)
TEST_F(MainWindowPanels, EveryFontTheTextToolOffersDrawsTheLetters)
{
    Doc()->NewObjects().DefaultText = String();
    TImgText* Text = DrawText({20, 40}, {280, 160});
    ASSERT_NE(Text, nullptr);
    ASSERT_EQ(Text->FontColor(), TColor(0x0000FF));  // red letters
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
    guitest::TypeUnicode(u"Abg");
    ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == u"Abg"; })) << UTF8Encode(Text->Text());
    TsfSkinFontComboBox* Fonts = Panels().cbFontName;
    const Integer Count = Fonts->Items()->Count();
    ASSERT_GT(Count, 1);

    // Every look of every font offered, drawn as the text is.
    const String Texture = Dir / u"green.bmp";
    {
        TCustomBitmap32 Tile;
        Tile.SetSize(4, 4);
        Tile.Clear(0xFF00C000);
        Tile.SaveToFile(Texture, false);
    }
    auto Textures = ScopeExit([] { ClearTextureTable(); });
    for (Integer I = 0; I < Count; ++I)
        for (TLetterLook Look : LetterLooks) {
            const String Name = Fonts->Items()->Strings(I);
            EXPECT_GT(InkInLook(*Text, Name, Look, Texture), LeastInk)
                << "no letters in the font " << UTF8Encode(Name) << " " << LookName(Look);
        }

    // The list focused by a click and closed again, then stepped through
    // from its first font with the keyboard.
    ASSERT_TRUE(ClickUntil(Fonts, [&] { return Fonts->IsPopupVisible(); }, "the click that opens the list"));
    guitest::PressKey(VK_ESCAPE);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Fonts->IsPopupVisible(); })) << "the list did not close";
    for (Integer Presses = 0; Fonts->ItemIndex() != 0 && Presses < Count; ++Presses) {
        const Integer Before = Fonts->ItemIndex();
        guitest::PressKey(VK_PRIOR);
        ASSERT_TRUE(guitest::PumpUntil([&] { return Fonts->ItemIndex() != Before; })) << "page up took no effect";
    }
    ASSERT_EQ(Fonts->ItemIndex(), 0);
    // Inside the frame: the selected text's frame is drawn round it.
    const TRect Around{24, 44, 276, 156};
    for (Integer I = 0; I < Count; ++I) {
        if (I > 0) guitest::PressKey(VK_DOWN);
        const String Name = Fonts->Items()->Strings(I);
        SCOPED_TRACE(UTF8Encode(Name));
        ASSERT_TRUE(guitest::PumpUntil([&] { return Text->FontName() == Name; })) << "the text kept its font";
        const TLetterInk Alone = LettersLike(*Text, Text->Text(), Text->SRect());
        EXPECT_GT(Alone.Count, LeastInk) << "no letters in this font";
        TLetterInk Shown;
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameLetters(Shown = CanvasLetters(*Form, Around), Alone, 2, 10); }))
            << "on the canvas: " << Where(Shown, Alone);
        const TLetterInk Saved = SaveAsPngAndReadLetters(u"font" + IntToStr(I));
        EXPECT_TRUE(SameLetters(Saved, Alone, 1, 20)) << "in the saved picture: " << Where(Saved, Alone);
    }
}

// The letters of a picture one by one: its ink (whatever is not white)
// parted where no ink joins it, each part of a few pixels or more; a letter
// whose parts touch is one, a dotted letter two.
struct TLetterPart {
    std::vector<TPoint> Pixels;
    TRect Box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
};
bool InkAt(const TBitmap32& B, Integer x, Integer y) { return (B.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; }
// Ink of a letter's fill where its edge is stroked green: ink, not green.
bool FillAt(const TBitmap32& B, Integer x, Integer y)
{
    const TColor32 C = B.Pixel(x, y);
    const Integer R = C >> 16 & 0xFF, G = C >> 8 & 0xFF, Bl = C & 0xFF;
    return InkAt(B, x, y) && G - std::max(R, Bl) < 48;
}
std::vector<TLetterPart> LetterParts(const TBitmap32& B)
{
    const Integer W = B.Width(), H = B.Height();
    std::vector<char> Seen(static_cast<size_t>(W * H), 0);
    std::vector<TLetterPart> Parts;
    for (Integer y0 = 0; y0 < H; ++y0)
        for (Integer x0 = 0; x0 < W; ++x0) {
            if (Seen[y0 * W + x0] || !InkAt(B, x0, y0)) continue;
            TLetterPart P;
            std::vector<TPoint> Todo{{x0, y0}};
            Seen[y0 * W + x0] = 1;
            while (!Todo.empty()) {
                const TPoint Q = Todo.back();
                Todo.pop_back();
                P.Pixels.push_back(Q);
                P.Box = TRect{std::min(P.Box.Left, Q.X), std::min(P.Box.Top, Q.Y), std::max(P.Box.Right, Q.X + 1),
                              std::max(P.Box.Bottom, Q.Y + 1)};
                for (Integer dy = -1; dy <= 1; ++dy)
                    for (Integer dx = -1; dx <= 1; ++dx) {
                        const Integer x = Q.X + dx, y = Q.Y + dy;
                        if (x < 0 || y < 0 || x >= W || y >= H || Seen[y * W + x] || !InkAt(B, x, y)) continue;
                        Seen[y * W + x] = 1;
                        Todo.push_back({x, y});
                    }
            }
            if (P.Pixels.size() >= 6) Parts.push_back(std::move(P));
        }
    return Parts;
}

// The columns a picture's ink spans: [first, last + 1); empty when it has none.
std::pair<Integer, Integer> InkSpan(const TBitmap32& B)
{
    std::pair<Integer, Integer> Span{B.Width(), 0};
    for (Integer y = 0; y < B.Height(); ++y)
        for (Integer x = 0; x < B.Width(); ++x)
            if (InkAt(B, x, y)) Span = {std::min(Span.first, x), std::max(Span.second, x + 1)};
    return Span;
}

// The letters of one line the plain look draws on Plain that Look leaves
// out. Letters drawn as shapes take the outline's own advances, the plain
// string the advances fitted to the pixel grid: along the line they part
// by up to a pixel a letter, so each letter is looked for where the line's
// span in Look puts it: its pixels and the two around them hold a Share-th
// of its ink in LookInk at least. Letters of fewer than Smallest pixels are
// not looked for. Each missing letter's box, as text; empty when none is.
std::string MissingLetters(const TBitmap32& Plain, const TBitmap32& Look,
                           bool (*LookInk)(const TBitmap32&, Integer, Integer), Integer Share, size_t Smallest)
{
    const Integer W = Plain.Width(), H = Plain.Height();
    const auto [L0, R0] = InkSpan(Plain);
    const auto [L1, R1] = InkSpan(Look);
    auto Across = [&, L0 = L0, R0 = R0, L1 = L1, R1 = R1](Integer x) {
        return R0 - L0 > 1 ? L1 + (x - L0) * (R1 - L1) / (R0 - L0) : x;
    };
    std::ostringstream Missing;
    std::vector<char> Near(static_cast<size_t>(W * H), 0);
    for (const TLetterPart& P : LetterParts(Plain)) {
        if (P.Pixels.size() < Smallest) continue;
        std::fill(Near.begin(), Near.end(), 0);
        Integer Ink = 0;
        for (const TPoint& Q : P.Pixels) {
            const Integer X = Across(Q.X);
            for (Integer y = std::max(0, Q.Y - 2); y <= std::min(H - 1, Q.Y + 2); ++y)
                for (Integer x = std::max(0, X - 2); x <= std::min(W - 1, X + 2); ++x)
                    if (!Near[y * W + x]) {
                        Near[y * W + x] = 1;
                        Ink += LookInk(Look, x, y) ? 1 : 0;
                    }
        }
        if (Share * Ink < static_cast<Integer>(P.Pixels.size()))
            Missing << " (" << P.Box.Left << "," << P.Box.Top << ")-(" << P.Box.Right << "," << P.Box.Bottom << ") "
                    << Ink << " of " << P.Pixels.size();
    }
    return Missing.str();
}

// Every letter with a sixth of its ink at least (a hollow letter's edge alone).
std::string MissingLetters(const TBitmap32& Plain, const TBitmap32& Look)
{
    return MissingLetters(Plain, Look, InkAt, 6, 0);
}
// Every letter of 60 pixels or more with some fill where a green stroke
// lines its edge (a thinner letter's stroke may cover its fill).
std::string MissingFill(const TBitmap32& Plain, const TBitmap32& Look)
{
    return MissingLetters(Plain, Look, FillAt, 1000, 60);
}

// The looks of letters drawn as shapes, each set on a text whose stroke is
// green; whether the look both fills and strokes the letters.
struct TShapeLook {
    const char* Name;
    std::function<void(TImgText&, const String& Texture)> Set;
    bool FilledAndStroked;
};
const TShapeLook ShapeLooks[] = {
    {"outlined", [](TImgText& T, const String&) { T.SetFontStroke(true); }, true},
    {"hollow", [](TImgText& T, const String&) { T.SetFontStrokeEmpty(true); }, false},
    {"linear gradient", [](TImgText& T, const String&) { T.SetTextGradientMode(0), T.SetTextGradientFillMode(0); },
     false},
    {"elliptic gradient", [](TImgText& T, const String&) { T.SetTextGradientMode(0), T.SetTextGradientFillMode(2); },
     false},
    {"texture", [](TImgText& T, const String& Texture) {
         T.SetTextGradientMode(0), T.SetTextGradientFillMode(5), T.SetTextGradientTextureFileName(Texture);
     }, false},
    {"outlined gradient", [](TImgText& T, const String&) { T.SetFontStroke(true), T.SetTextGradientMode(0); }, true},
};

// Every font the text tool's list offers draws every letter of a pangram
// in every look as the plain look draws it, letter by letter; and a text
// typed with the real keyboard, outlined with the panel's button, keeps
// every letter in the picture saved. (In DejaVu Sans, the "u" outline holds
// a figure of one point: the letters drawn as shapes lost every letter from
// it on, "Button menu, quite useful" showed "Bu", and the picture saved
// kept the loss.)
TEST_F(MainWindowPanels, EveryLookDrawsEveryLetterThePlainLookDraws)
{
    Doc()->NewObjects().DefaultText = String();
    Row(shText)->GetItem(41)->SetText(u"18");     // one line of the frame's width
    Row(shText)->GetItem(50)->SetText(u"65280");  // a green stroke
    TImgText* Text = DrawText({10, 40}, {290, 190});
    ASSERT_NE(Text, nullptr);
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
    ASSERT_FALSE(Text->IsOutline() || Text->IsFill()) << "letters alone, no frame drawn";
    guitest::TypeUnicode(u"Button menu, quite useful");
    ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == u"Button menu, quite useful"; }))
        << UTF8Encode(Text->Text());
    const String Texture = Dir / u"green.bmp";
    {
        TCustomBitmap32 Tile;
        Tile.SetSize(4, 4);
        Tile.Clear(0xFF00C000);
        Tile.SaveToFile(Texture, false);
    }
    auto Textures = ScopeExit([] { ClearTextureTable(); });

    // Through the document's drawing: every font of the list, every look,
    // each line of a pangram on its own, and a text ending in "u" (which
    // lost every letter).
    const String Lines[] = {u"Button menu, quite useful", u"The quick brown fox jumps over the lazy dog",
                            u"PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS 0123456789", u"Button menu"};
    TsfSkinFontComboBox* Fonts = Panels().cbFontName;
    const Integer Count = Fonts->Items()->Count();
    ASSERT_GT(Count, 1);
    bool SawDejaVu = false;
    auto Draw = [&](const String& Line, const String& FontName, const TShapeLook* Look, TBitmap32& Picture) {
        Picture.SetSize(760, 50);
        Picture.Clear(0xFFFFFFFF);
        DrawTextCopy(*Text, Picture, [&](TImgText& Same) {
            Same.SetText(Line);
            Same.SetFontName(FontName);
            Same.SetFontSize(24);
            Same.SetOpacity(255);
            Same.SetSRect({5, 5, 755, 45});
            Same.SetFontStroke(false);
            Same.SetFontStrokeEmpty(false);
            Same.SetFontStrokeWidth(1);
            Same.SetFontStrokeColor(0x00FF00);
            Same.SetTextGradientMode(-1);
            Same.SetTextGradientColor(u"255/16711680");
            Same.SetTextGradientOpacity(u"100/100");
            Same.SetTextGradientPosition(u"0/1");
            if (Look) Look->Set(Same, Texture);
            Same.SetChanged2(true);
        });
    };
    for (Integer I = 0; I < Count; ++I) {
        const String Name = Fonts->Items()->Strings(I);
        SawDejaVu = SawDejaVu || Name == u"DejaVu Sans";
        for (const String& Line : Lines) {
            TBitmap32 Plain;
            Draw(Line, Name, nullptr, Plain);
            if (LetterParts(Plain).empty()) {
                ADD_FAILURE() << "no letters in the font " << UTF8Encode(Name) << ": " << UTF8Encode(Line);
                continue;
            }
            for (const TShapeLook& Look : ShapeLooks) {
                TBitmap32 Shapes;
                Draw(Line, Name, &Look, Shapes);
                const std::string Missing = MissingLetters(Plain, Shapes) +
                                            (Look.FilledAndStroked ? MissingFill(Plain, Shapes) : std::string());
                EXPECT_TRUE(Missing.empty()) << "letters missing in the font " << UTF8Encode(Name) << ", " << Look.Name
                                             << ", \"" << UTF8Encode(Line) << "\":" << Missing;
            }
        }
    }
    EXPECT_TRUE(SawDejaVu) << "the list does not offer DejaVu Sans";

    // Through the program: the text in DejaVu Sans, outlined with the
    // panel's button, saved; its letters' fill against the plain look's.
    Doc()->SetPropertyStr(u"FontName", u"DejaVu Sans", true);
    ASSERT_EQ(Text->FontName(), u"DejaVu Sans");
    ClickButton(Panels().sbFontStroke);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Text->FontStroke(); })) << "the stroke button took no effect";
    ASSERT_EQ(Text->FontStrokeColor(), TColor(0x00FF00));
    TBitmap32 Plain;
    Plain.SetSize(300, 200);
    Plain.Clear(0xFFFFFFFF);
    DrawTextCopy(*Text, Plain, [&](TImgText& Same) {
        Same.SetText(Text->Text());
        Same.SetSRect(Text->SRect());
        Same.SetFontStroke(false);
        Same.SetFontStrokeEmpty(false);
        Same.SetTextGradientMode(-1);
        Same.SetOpacity(255);
        Same.SetChanged2(true);
    });
    ASSERT_GT(LetterParts(Plain).size(), 8u) << "the plain look's letters";
    ASSERT_LT(RedInk(300, 200, [&](Integer x, Integer y) { return Plain.Pixel(x, y) & 0xFFFFFF; }).Height(), 30)
        << "the letters on one line";
    const auto Saved = SaveAsPng(u"outlined");
    ASSERT_NE(Saved, nullptr);
    const std::string Missing = MissingLetters(Plain, *Saved) + MissingFill(Plain, *Saved);
    EXPECT_TRUE(Missing.empty()) << "letters missing in the saved picture:" << Missing;
}

// A text in a font the drawing cannot use, as a document made on another
// computer brings it (one not installed here, or one installed in a kind
// the drawing can make no family of), shows its letters in the text tool's
// own face: on the canvas, in the picture saved and read back from its
// document file. The user is told once of each such font; the text keeps
// its font's name.
TEST_F(MainWindowPanels, ATextInAFontTheDrawingCannotUseShowsItsLettersAndTheUserIsToldOnce)
{
    TQuietPrompts Prompts;
    Form->Documents().SetPrompts(&Prompts);
    auto Back = ScopeExit([&] { Form->Documents().SetPrompts(nullptr); });
    std::vector<String> Names{u"Lumatra Test Font Nowhere"};
    // A family the system lists that the drawing cannot make, where this
    // machine has one.
    if (const String Unusable = ListedFontTheDrawingCannotUse(); !Unusable.empty()) Names.push_back(Unusable);
    Doc()->NewObjects().DefaultText = String();
    TImgText* Text = DrawText({20, 40}, {280, 160});
    ASSERT_NE(Text, nullptr);
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
    guitest::TypeUnicode(u"Abg");
    ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == u"Abg"; })) << UTF8Encode(Text->Text());
    const String Fallback = GetLangText(MainText::TextFontFace);
    // Inside the frame: the selected text's frame is drawn round it.
    const TRect Around{24, 44, 276, 156};
    for (size_t K = 0; K < Names.size(); ++K) {
        const String& Name = Names[K];
        SCOPED_TRACE(UTF8Encode(Name));
        Prompts.Messages.clear();
        Doc()->SetPropertyStr(u"FontName", Name, true);
        ASSERT_EQ(Text->FontName(), Name);
        const TLetterInk Alone = LettersLike(*Text, Text->Text(), Text->SRect());
        EXPECT_GT(Alone.Count, LeastInk) << "no letters";
        Text->SetFontName(Fallback);
        const TLetterInk InFallback = LettersLike(*Text, Text->Text(), Text->SRect());
        Text->SetFontName(Name);
        EXPECT_TRUE(SameLetters(Alone, InFallback, 0, 1000)) << "not the fallback's: " << Where(Alone, InFallback);
        TLetterInk Shown;
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameLetters(Shown = CanvasLetters(*Form, Around), Alone, 2, 10); }))
            << "on the canvas: " << Where(Shown, Alone);
        // Told once, by the window, not by each drawing.
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty(); })) << "the user was not told";
        guitest::Pump();
        ASSERT_EQ(Prompts.Messages.size(), 1u);
        EXPECT_EQ(Prompts.Messages[0], TextPanel::FontReplacedText(Name, Fallback)) << UTF8Encode(Prompts.Messages[0]);

        // Saved, closed and opened again: the letters, the font's name, and no word more.
        Prompts.SaveName = Dir / (u"nowhere" + IntToStr(static_cast<Integer>(K)) + u".png");
        SaveAndOpenAgain(*Form, Prompts);
        bool HasAlpha;
        Integer Depth;
        auto Picture = LoadImageToBitmap32(Prompts.SaveName, HasAlpha, Depth);
        ASSERT_TRUE(Picture && Picture->Width() == 300 && Picture->Height() == 200);
        const TLetterInk Saved = RedInk(300, 200, [&](Integer x, Integer y) { return Picture->Pixel(x, y) & 0xFFFFFF; });
        EXPECT_TRUE(SameLetters(Saved, Alone, 1, 20)) << "in the saved picture: " << Where(Saved, Alone);
        ViewAtFullSize();
        ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
        Text = dynamic_cast<TImgText*>(ImageDrawRows::RowShape(Doc()->DT()->GetItem(0)));
        ASSERT_NE(Text, nullptr);
        EXPECT_EQ(Text->FontName(), Name);
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameLetters(Shown = CanvasLetters(*Form, Around), Alone, 1, 20); }))
            << "read back: " << Where(Shown, Alone);
        guitest::Pump();
        EXPECT_TRUE(Prompts.Messages.empty()) << "told again: " << UTF8Encode(Prompts.Messages.front());
        Doc()->SelectShape(selAll, -1);
        guitest::Pump();
    }
}

// The text tool's font box names the font of a text drawn with it, as the
// tool's row stores it (a row, like a document, from a session in another
// language stores the name that session lists): a font the drawing cannot
// use by the name stored (the box showed nothing), one the drawing takes by
// the name stored by that name, one stored by another of its names the
// drawing refuses as the list names it, selected there. A font installed under
// any of its names draws its own letters, on the canvas and read back from
// the document file, and the user is told of none but the font that cannot
// be used. The text keeps the name stored.
namespace {
// Whether the drawing takes the font Name by that name itself.
bool TakenByItself(const String& Name)
{
    TGPPtr<IGPFontFamily> Family(new TGPFontFamily(Name));
    return Family->GetNativeHandle() != nullptr;
}
}  // namespace

TEST_F(MainWindowPanels, TheFontBoxNamesATextsFontAndAFontOfAnyOfItsNamesDraws)
{
    TQuietPrompts Prompts;
    Form->Documents().SetPrompts(&Prompts);
    auto Back = ScopeExit([&] { Form->Documents().SetPrompts(nullptr); });
    TsfSkinFontComboBox* Fonts = Panels().cbFontName;
    // Dark text in the box's item area, left of its drop button.
    auto NameInk = [&] {
        const TPoint At = Fonts->ClientToScreen(TPoint{0, 0});
        auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + Fonts->Width(), At.Y + Fonts->Height()});
        Integer N = 0;
        for (Integer y = 0; y < Fonts->Height(); ++y)
            for (Integer x = 0; x < Fonts->Width() - 20; ++x) {
                const DWORD P = Shot->Pixel(x, y);
                N += (P >> 16 & 0xFF) < 0x60 && (P >> 8 & 0xFF) < 0x60 && (P & 0xFF) < 0x60;
            }
        return N;
    };
    const String English = u"WenQuanYi Micro Hei";
    struct TCase {
        String Stored;
        bool Usable;
    };
    const std::vector<TCase> Cases{
        {u"Lumatra Test Font Elsewhere", false},
        {u"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1", true},  // the simplified Chinese name
        {u"\u6587\u6CC9\u9A5B\u5FAE\u7C73\u9ED1", true},  // the traditional one
        {English, true},
    };
    Doc()->NewObjects().DefaultText = String();
    // Inside the frame: the selected text's frame is drawn round it.
    const TRect Around{24, 44, 276, 156};
    for (size_t K = 0; K < Cases.size(); ++K) {
        const TCase& C = Cases[K];
        SCOPED_TRACE(UTF8Encode(C.Stored));
        Row(shText)->GetItem(40)->SetText(C.Stored);
        Prompts.Messages.clear();
        TImgText* Text = DrawText({20, 40}, {280, 160});
        ASSERT_NE(Text, nullptr);
        ASSERT_EQ(Text->FontName(), C.Stored);
        // The name stored where the drawing takes it (selected where the
        // list has it); else the family the list names it by, selected.
        const Integer AsStored = FindItemText(*Fonts->Items(), C.Stored);
        if (C.Usable && !TakenByItself(C.Stored)) {
            const Integer Listed = Fonts->ItemIndex();
            ASSERT_NE(Listed, -1) << "no family selected in the box";
            EXPECT_EQ(Fonts->FontName(), Fonts->Items()->Strings(Listed));
        } else if (C.Usable && AsStored != -1) {
            EXPECT_EQ(Fonts->ItemIndex(), AsStored);
        } else {
            EXPECT_EQ(Fonts->ItemIndex(), -1);
            EXPECT_EQ(Fonts->FontName(), C.Stored);
        }
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return NameInk() > 60; })) << "the box shows no name";
        ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
        guitest::TypeUnicode(u"\u6587\u5B57Abg");
        ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == u"\u6587\u5B57Abg"; }))
            << UTF8Encode(Text->Text());
        EXPECT_EQ(Text->FontName(), C.Stored) << "the name stored was changed";
        if (!C.Usable) {
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty(); })) << "the user was not told";
            Doc()->SelectShape(selAll, -1);
            Doc()->DeleteShapes();
            guitest::Pump();
            continue;
        }
        // The font's own letters: as the font's English name draws them.
        const TLetterInk InFont = LettersLike(*Text, Text->Text(), Text->SRect());
        Text->SetFontName(English);
        const TLetterInk AsListed = LettersLike(*Text, Text->Text(), Text->SRect());
        Text->SetFontName(C.Stored);
        EXPECT_TRUE(SameLetters(InFont, AsListed, 0, 1000)) << "not the font's letters: " << Where(InFont, AsListed);
        TLetterInk Shown;
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameLetters(Shown = CanvasLetters(*Form, Around), AsListed, 2, 10); }))
            << "on the canvas: " << Where(Shown, AsListed);
        guitest::Pump();
        EXPECT_TRUE(Prompts.Messages.empty()) << "told: " << UTF8Encode(Prompts.Messages.front());

        // Saved, closed and opened again: the letters and the name, and no word.
        Prompts.SaveName = Dir / (u"anyname" + IntToStr(static_cast<Integer>(K)) + u".png");
        SaveAndOpenAgain(*Form, Prompts);
        ViewAtFullSize();
        ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
        Text = dynamic_cast<TImgText*>(ImageDrawRows::RowShape(Doc()->DT()->GetItem(0)));
        ASSERT_NE(Text, nullptr);
        EXPECT_EQ(Text->FontName(), C.Stored);
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return SameLetters(Shown = CanvasLetters(*Form, Around), AsListed, 1, 20); }))
            << "read back: " << Where(Shown, AsListed);
        guitest::Pump();
        EXPECT_TRUE(Prompts.Messages.empty()) << "told: " << UTF8Encode(Prompts.Messages.front());
        Doc()->SelectShape(selAll, -1);
        Doc()->DeleteShapes();
        guitest::Pump();
    }
}

// Every font the text tool's box offers, picked there with real input (the
// list opened by a click, its row moved by the arrow keys, taken by
// Return), then the text left by a click beside it and clicked again: the
// box shows the font picked, selected in its list, and the text keeps it.
// (The box showed the family the platform draws a name it maps in: Arial
// came back as Liberation Sans, and in a Chinese session a new text's
// default face as the family it stands for.) The program runs it in an
// English and in a Chinese session.
TEST_F(MainWindowPanels, TheFontBoxShowsEachListedFontAsPicked)
{
    TsfSkinFontComboBox* Fonts = Panels().cbFontName;
    Doc()->NewObjects().DefaultText = String();
    TImgText* Text = DrawText({20, 40}, {280, 160});
    ASSERT_NE(Text, nullptr);
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
    guitest::TypeUnicode(u"WWW");
    ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == u"WWW"; })) << UTF8Encode(Text->Text());
    // A new text's font as the box shows it: the name the text stores.
    EXPECT_EQ(UTF8Encode(Fonts->FontName()), UTF8Encode(Text->FontName()));
    const Integer Count = Fonts->Items()->Count();
    ASSERT_GT(Count, 3);
    std::ostringstream Wrong;
    for (Integer I = 0; I < Count; ++I) {
        const String Name = Fonts->Items()->Strings(I);
        SCOPED_TRACE(UTF8Encode(Name));
        ASSERT_TRUE(ClickUntil(Fonts, [&] { return Fonts->IsPopupVisible(); }, "the click that opens the list"));
        for (Integer Step = 0; Step < 2 * Count && Fonts->ItemIndex() != I; ++Step) {
            const Integer Was = Fonts->ItemIndex();
            guitest::PressKey(Was < I ? VK_DOWN : VK_UP);
            guitest::PumpUntil([&] { return Fonts->ItemIndex() != Was; });
        }
        ASSERT_EQ(Fonts->ItemIndex(), I);
        guitest::PressKey(VK_RETURN);
        ASSERT_TRUE(guitest::PumpUntil([&] { return !Fonts->IsPopupVisible() && Text->FontName() == Name; }))
            << "not picked: " << UTF8Encode(Text->FontName());
        // Left, and clicked again.
        ASSERT_TRUE(ClickCanvasUntil(*Form, {150, 185}, [&] { return !Panels().pnlText->Visible(); },
                                     "the click that leaves the text"));
        ASSERT_TRUE(ClickCanvasUntil(
            *Form, {150, 100}, [&] { return Panels().pnlText->Visible() && Doc()->Shape() == Text; },
            "the click that selects the text again"));
        guitest::Pump();
        EXPECT_EQ(UTF8Encode(Text->FontName()), UTF8Encode(Name));
        if (Fonts->FontName() != Name || Fonts->ItemIndex() != I)
            Wrong << UTF8Encode(Name) << " shown as " << UTF8Encode(Fonts->FontName()) << "; ";
    }
    EXPECT_EQ(Wrong.str(), "") << "of " << Count << " fonts listed";
}

// The system's notice that fonts were added or removed, which the program
// that changed them sends to every window, reaches the main window: the
// answers kept for the font names the drawing refused are asked anew under
// a new stamp of the list of families.
TEST_F(MainWindowPanels, ANoticeThatFontsChangedIsAListOfFamiliesAnew)
{
    const TFontListStamp Before = TextFontListStamp();
    PostMessageW(Form->Handle(), WM_FONTCHANGE, 0, 0);
    EXPECT_TRUE(guitest::PumpUntil([&] { return !(TextFontListStamp() == Before); }))
        << "the notice did not change the list's stamp";
}

// The size box shows a text's size whatever its font and size: a font the
// drawing cannot use (no font of that name here, or a listed one it cannot
// make) shows the size as a font it uses does, pixel for pixel, and its list
// offers the sizes of the face the letters are drawn in; a size between the
// list's steps shows as itself. (The box was empty for such a font, and
// showed the size selected before for a size the list lacks.)
TEST_F(MainWindowPanels, TheSizeBoxShowsATextsSizeWhateverItsFont)
{
    TsfSkinFontSizeComboBox* Sizes = Panels().cbFontSize;
    Doc()->NewObjects().DefaultText = String();
    auto BoxPixels = [&] {
        const TPoint At = Sizes->ClientToScreen(TPoint{0, 0});
        auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + Sizes->Width(), At.Y + Sizes->Height()});
        std::vector<DWORD> Pixels;
        for (Integer y = 0; y < Sizes->Height(); ++y)
            for (Integer x = 0; x < Sizes->Width(); ++x) Pixels.push_back(Shot->Pixel(x, y));
        return Pixels;
    };
    std::vector<String> Unusable{u"Lumatra Test Font Nowhere"};
    if (const String Listed = ListedFontTheDrawingCannotUse(); !Listed.empty()) Unusable.push_back(Listed);
    struct TBox {
        std::vector<DWORD> Pixels;
        Integer Ink = 0, Listed = 0;
    };
    // 36 is among the listed sizes, 13 between them.
    for (const String& Size : {String(u"36"), String(u"13")}) {
        SCOPED_TRACE(UTF8Encode(Size));
        // The size box of a new text of that size in the font Font.
        auto Shown = [&](const String& Font) {
            Row(shText)->GetItem(TextPanel::Cell::FontName)->SetText(Font);
            Row(shText)->GetItem(TextPanel::Cell::FontSize)->SetText(Size);
            TImgText* Text = DrawText({20, 40}, {280, 160});
            EXPECT_NE(Text, nullptr);
            EXPECT_EQ(UTF8Encode(Sizes->Text()), UTF8Encode(Size));
            EXPECT_TRUE(guitest::PumpUntil([&] { return Panels().cbFontName->FontName() == Font; }));
            guitest::Pump();
            TBox B{BoxPixels(), 0, Sizes->Items()->Count()};
            // Dark pixels left of the drop button: the size's figures.
            for (Integer y = 0; y < Sizes->Height(); ++y)
                for (Integer x = 0; x < Sizes->Width() - 20; ++x) {
                    const DWORD P = B.Pixels[static_cast<size_t>(y * Sizes->Width() + x)];
                    B.Ink += (P >> 16 & 0xFF) < 0x60 && (P >> 8 & 0xFF) < 0x60 && (P & 0xFF) < 0x60;
                }
            Doc()->SelectShape(selAll, -1);
            Doc()->DeleteShapes();
            guitest::Pump();
            return B;
        };
        const TBox InArial = Shown(u"Arial");
        EXPECT_GT(InArial.Ink, 10) << "the size box is empty for a font the drawing uses";
        EXPECT_EQ(UTF8Encode(Sizes->Text()), UTF8Encode(Size));
        const Integer Selected = Sizes->ItemIndex();
        EXPECT_TRUE(Selected == -1 || Sizes->Items()->Strings(Selected) == Size) << "another size selected";
        for (const String& Font : Unusable) {
            SCOPED_TRACE(UTF8Encode(Font));
            const TBox B = Shown(Font);
            EXPECT_GT(B.Ink, 10) << "the size box is empty";
            size_t Differ = 0;
            for (size_t I = 0; I < B.Pixels.size() && I < InArial.Pixels.size(); ++I)
                Differ += B.Pixels[I] != InArial.Pixels[I];
            EXPECT_EQ(Differ, 0u) << "the size box shows otherwise (ink " << B.Ink << ", in Arial " << InArial.Ink << ")";
            EXPECT_EQ(B.Listed, InArial.Listed) << "not the sizes of the face drawn in";
        }
    }
}

// The rotation handle grabbed right after the last key, with no pause: the
// last letter typed stays, and the turned text shows every letter (the
// report's 40 x 12 frame of 48-pixel letters showed "Hell": the turned layout
// lost a pixel of the box the text was grown to).
TEST_F(MainWindowPanels, ATextTurnedRightAfterTypingKeepsEveryLetter)
{
    Doc()->NewObjects().DefaultText = String();
    Row(shText)->GetItem(41)->SetText(u"48");
    TImgText* Text = DrawText({100, 80}, {139, 91});
    ASSERT_NE(Text, nullptr);
    const TRect F = Text->SRect();
    ASSERT_EQ(F.Width(), 40);
    ASSERT_EQ(F.Height(), 12);
    ASSERT_EQ(Text->FontSize(), 48);
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
    // The letters upright and on one line: how long the word is.
    const TLetterInk Upright = LettersLike(*Text, u"Hello", {20, 100, 280, 200});
    ASSERT_GT(Upright.Width(), 100);

    guitest::TypeUnicode(u"Hello");
    // The rotation handle, 30 pixels above the frame's middle, dragged at
    // once to a little above the line through the frame's centre on its right.
    const TPoint Handle{F.Left + 20, F.Top - 30}, Turned{F.Left + 56, F.Top + 5};
    DragOnCanvas(*Form, Handle, Turned);
    EXPECT_EQ(Text->Text(), u"Hello");
    EXPECT_EQ(Panels().txtText->Text(), u"Hello");
    const Single Angle = Text->Angle();
    const Single Turn = std::fmod(std::fmod(Angle, 360.0f) + 360, 360.0f);
    ASSERT_TRUE(std::abs(Turn - 90) < 5 || std::abs(Turn - 270) < 5) << Angle;
    EXPECT_NE(std::fmod(Angle, 90.0f), 0.0f) << "a turn the platform scales by a factor of rounding";

    // Turned about a quarter, the word runs up or down the screen as long as it is upright.
    const TRect Around{F.Left - 80, F.Top - 90, F.Right + 80, F.Bottom + 90};
    auto OnScreen = [&] {
        const TPoint At = Screen({Around.Left, Around.Top});
        auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + Around.Width(), At.Y + Around.Height()});
        return RedInk(Around.Width(), Around.Height(), [&](Integer x, Integer y) { return Shot->Pixel(x, y); });
    };
    TLetterInk Shown;
    EXPECT_TRUE(guitest::PumpUntilShown([&] {
        Shown = OnScreen();
        return std::abs(Shown.Height() - Upright.Width()) <= 3 && std::abs(Shown.Count - Upright.Count) <= Upright.Count / 8;
    })) << "turned " << Angle << ": letters " << Shown.Width() << " x " << Shown.Height() << " (" << Shown.Count
        << " pixels), upright " << Upright.Width() << " x " << Upright.Height() << " (" << Upright.Count << ")";
}

// A line break typed in the text box breaks the line and draws nothing of
// its own, as the same text broken with "\n" draws: while typing, once the
// edit ends, in the saved picture, in the document read back from its file
// and in a pasted copy of the object, whether the letters are plain or
// drawn as outlined shapes. The text keeps the break as typed.
TEST_F(MainWindowPanels, ALineBreakTypedInTheTextBoxBreaksTheLine)
{
    // Plain letters, and letters drawn as outlined shapes (red inside a red
    // outline), each in a document of its own.
    for (bool Outlined : {false, true}) {
        SCOPED_TRACE(Outlined ? "outlined letters" : "plain letters");
        Row(shText)->GetItem(49)->SetText(Outlined ? u"-1" : u"0");
        Row(shText)->GetItem(50)->SetText(u"255");
        const String Name = Outlined ? u"outlined" : u"lines";
        Doc()->NewObjects().DefaultText = String();
        TImgText* Text = DrawText({40, 40}, {259, 159});
        ASSERT_NE(Text, nullptr);
        const TRect F = Text->SRect();
        ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Panels().txtText->Handle(); }));
        guitest::TypeUnicode(u"Hello");
        guitest::Key(VK_RETURN, true);
        guitest::Key(VK_RETURN, false);
        guitest::TypeUnicode(u"world");
        ASSERT_TRUE(guitest::PumpUntil([&] { return Text->Text() == u"Hello\r\nworld"; }))
            << UTF8Encode(Text->Text());
        const TLetterInk Lines = LettersLike(*Text, u"Hello\nworld", F);
        ASSERT_GT(Lines.Height(), 30) << "two lines of 24-pixel letters";
        ASSERT_TRUE(Lines.Box.Left >= F.Left + 8 && Lines.Box.Right <= F.Right - 8) << "letters inside the frame";
        auto Report = [&](const TLetterInk& I) {
            return testing::Message() << "letters at " << I.Box.Left << "," << I.Box.Top << "-" << I.Box.Right
                                      << "," << I.Box.Bottom << " (" << I.Count << " pixels), broken with \\n at "
                                      << Lines.Box.Left << "," << Lines.Box.Top << "-" << Lines.Box.Right << ","
                                      << Lines.Box.Bottom << " (" << Lines.Count << ")";
        };
        // Exactly where and as many as the lines broken with "\n" (on screen once
        // the edit ended: the handles lie beside the frame, not over the letters).
        auto Same = [&](const TLetterInk& I) { return I.Box == Lines.Box && I.Count == Lines.Count; };
        // Inside the frame, away from its red dashed edge while it is edited.
        const TRect Inside{F.Left + 8, F.Top + 8, F.Right - 8, F.Bottom - 8};
        auto OnScreen = [&] {
            const TPoint At = Screen({Inside.Left, Inside.Top});
            auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + Inside.Width(), At.Y + Inside.Height()});
            TLetterInk I =
                RedInk(Inside.Width(), Inside.Height(), [&](Integer x, Integer y) { return Shot->Pixel(x, y); });
            I.Box = TRect{I.Box.Left + Inside.Left, I.Box.Top + Inside.Top, I.Box.Right + Inside.Left,
                          I.Box.Bottom + Inside.Top};
            return I;
        };
        TLetterInk Typing;
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return Same(Typing = OnScreen()); }))
            << "while typing: " << Report(Typing);

        ASSERT_TRUE(ClickCanvasUntil(*Form, {280, 180}, [&] { return !Text->Selected() && !Doc()->ShapeCreating(); },
                                     "the click that lets the text go"));
        TLetterInk Ended;
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return Same(Ended = OnScreen()); }))
            << "after the edit: " << Report(Ended);

        // Saved as PNG beside its document file, and read back.
        const TLetterInk InPicture = SaveAsPngAndReadLetters(Name);
        EXPECT_TRUE(Same(InPicture)) << "in the saved picture: " << Report(InPicture);
        TImgText* Read = OpenCopy(Name, Name + u" read");
        ASSERT_NE(Read, nullptr);
        EXPECT_EQ(Read->Text(), u"Hello\r\nworld");
        TLetterInk Reloaded;
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return Same(Reloaded = OnScreen()); }))
            << "read back: " << Report(Reloaded);

        // Cut and pasted where it was: the copy keeps the break and draws the same lines.
        Doc()->SelectShape(selAll, -1);
        Doc()->Clipboard().CutShape();
        ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 0);
        Doc()->Clipboard().Paste(F.Left, F.Top, nullptr, false, false);
        ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
        auto* Pasted = dynamic_cast<TImgText*>(ImageDrawRows::RowShape(Doc()->DT()->GetItem(0)));
        ASSERT_NE(Pasted, nullptr);
        EXPECT_EQ(Pasted->Text(), u"Hello\r\nworld");
        EXPECT_EQ(Pasted->SRect(), F);
        Doc()->SelectShape(selNone, -1);
        Doc()->Draw();
        TLetterInk Copy;
        EXPECT_TRUE(guitest::PumpUntilShown([&] { return Same(Copy = OnScreen()); })) << "pasted: " << Report(Copy);
        // Out of the way of the next look.
        Doc()->SelectShape(selAll, -1);
        Doc()->Clipboard().CutShape();
        ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 0);
        Doc()->Draw();
    }
}

TEST_F(MainWindowPanels, TheTextPanelShowsTheRowAndTheHollowStrokeReleasesTheStroke)
{
    // A stored stroke width 0 shows as 1.
    Row(shText)->GetItem(56)->SetText(u"0");
    Row(shText)->GetItem(49)->SetText(u"0");
    Row(shText)->GetItem(55)->SetText(u"0");
    Row(shText)->GetItem(43)->SetText(u"-1");
    TImgText* Text = DrawText();
    ASSERT_NE(Text, nullptr);
    TPropertyPanels& P = Panels();
    ASSERT_TRUE(P.pnlText->Visible());
    EXPECT_EQ(P.sbFontStrokeWidth->Caption(), u"1");
    EXPECT_TRUE(P.sbFontBold->Down());
    EXPECT_FALSE(P.clFontStrokeColor->Visible());
    EXPECT_FALSE(P.sbFontStrokeWidth->Visible());

    const Integer Undo = Doc()->UndoIndex();
    ClickButton(P.sbFontStroke);
    EXPECT_TRUE(P.sbFontStroke->Down());
    EXPECT_EQ(Row(shText)->GetItem(49)->Text(), u"-1");
    EXPECT_TRUE(Text->FontStroke());
    EXPECT_TRUE(P.clFontStrokeColor->Visible());
    EXPECT_TRUE(P.sbFontStrokeWidth->Visible());
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 1);

    // The hollow stroke: the stroke goes up and its cell is cleared; the
    // colour and width stay.
    ClickButton(P.sbFontStrokeEmpty);
    EXPECT_TRUE(P.sbFontStrokeEmpty->Down());
    EXPECT_FALSE(P.sbFontStroke->Down());
    EXPECT_EQ(Row(shText)->GetItem(49)->Text(), u"0");
    EXPECT_EQ(Row(shText)->GetItem(55)->Text(), u"-1");
    EXPECT_TRUE(Text->FontStrokeEmpty());
    EXPECT_FALSE(Text->FontStroke());
    EXPECT_TRUE(P.clFontStrokeColor->Visible());
    EXPECT_TRUE(P.sbFontStrokeWidth->Visible());

    // A width from the menu: the cell, the object and the caption; the menu
    // checks the width shown.
    P.muStrokeWidth[4]->Click();
    EXPECT_EQ(Row(shText)->GetItem(56)->Text(), u"5");
    EXPECT_EQ(Text->FontStrokeWidth(), 5);
    EXPECT_EQ(P.sbFontStrokeWidth->Caption(), u"5");
    P.pmStrokeWidth->OnPopup(P.pmStrokeWidth);
    EXPECT_TRUE(P.muStrokeWidth[4]->Checked());
    EXPECT_FALSE(P.muStrokeWidth[0]->Checked());

    // Italic by a click: the row and the object.
    ClickButton(P.sbFontItalic);
    EXPECT_EQ(Row(shText)->GetItem(44)->Text(), u"-1");
    EXPECT_TRUE(Text->FontItalic());
    // Alignment: the object only, no cell.
    const String Cell46 = Row(shText)->GetItem(46)->Text();
    ClickButton(P.sbAlign[2]);
    EXPECT_EQ(Text->Alignment(), 2);
    EXPECT_EQ(Tools().ShapeProps().TextAlign, 2);
    EXPECT_EQ(Row(shText)->GetItem(46)->Text(), Cell46);
    ClickButton(P.sbAlignLayout[1]);
    EXPECT_EQ(Text->Layout(), P.sbAlignLayout[1]->Down() ? 1 : 0);

    // The window with the text panel, as test output (not compared).
    SaveScreenshot(TRect{Form->Left(), Form->Top(), Form->Left() + Form->Width(), Form->Top() + Form->Height()},
                             u"MainWindow_TextPanel");
    // Leaving the object hides the panel.
    Doc()->SelectShape(selNone, -1);
    guitest::Pump();
    EXPECT_FALSE(P.pnlText->Visible());
}

TEST_F(MainWindowPanels, ATemplateButtonReplacesTheWholeTextNotTheSelection)
{
    SetTextTemplate(*TextTemplateTable, 0, u"Hello, world|x");
    TImgText* Text = DrawText();
    ASSERT_NE(Text, nullptr);
    TPropertyPanels& P = Panels();
    P.txtText->SetText(u"abc def");
    P.txtText->SetSelStart(2);
    P.txtText->SetSelLength(3);
    ClickButton(P.sbTextTemplate[0]);
    EXPECT_EQ(P.txtText->Text(), u"Hello, world|x");
    EXPECT_EQ(Text->Text(), u"Hello, world|x");
    EXPECT_EQ(Tools().ShapeProps().TextStr, u"Hello, world|x");
    EXPECT_EQ(P.txtText->SelStart(), 14);
    // The date: one line, no part of the template left.
    ClickButton(P.sbTextTemplateDate);
    EXPECT_FALSE(P.txtText->Text().empty());
    EXPECT_EQ(Pos(u"Hello", P.txtText->Text()), 0);
    EXPECT_EQ(Text->Text(), P.txtText->Text());
}

TEST_F(MainWindowPanels, TheSelectionPanelFollowsTheStyleWithoutUndoSteps)
{
    TPropertyPanels& P = Panels();
    ClickButton(Tools().Button(MainControl::sbSelection0));
    ASSERT_TRUE(P.pnlPropSelection0->Visible());
    EXPECT_FALSE(P.chkSelectionAntialiasing->Enabled()) << "the rectangle";
    EXPECT_FALSE(P.editSelectionTolerance->Visible());
    EXPECT_EQ(P.pnlPropSelection0->Width(), 188);
    // The panel sits between the tool's panel and the styles.
    auto* Shape = Form->Layout().Part(MainControl::pnlShape);
    EXPECT_EQ(P.pnlPropSelection0->Left(), Shape->Left() + Shape->Width() + 3);
    EXPECT_GE(Form->pnlStyles()->Left(), P.pnlPropSelection0->Left() + P.pnlPropSelection0->Width());
    EXPECT_LE(Form->pnlShowRight()->Left() + Form->pnlShowRight()->Width(), Form->pnlProp()->ClientWidth());

    ClickButton(Tools().Button(MainControl::sbSelection1));
    EXPECT_TRUE(P.chkSelectionAntialiasing->Enabled()) << "the ellipse";
    const bool Was = SelectionTable->GetItem(1)->GetItem(0)->AsBool();
    const Integer Undo = Doc()->UndoIndex();
    ClickButton(P.chkSelectionAntialiasing);
    EXPECT_EQ(SelectionTable->GetItem(1)->GetItem(0)->AsBool(), !Was);
    EXPECT_EQ(Doc()->UndoIndex(), Undo);

    // The wand: wider, with its tolerance from row 5.
    SelectionTable->GetItem(5)->GetItem(1)->SetText(u"48");
    ClickButton(Tools().Button(MainControl::sbSelection5));
    EXPECT_EQ(P.pnlPropSelection0->Width(), 388);
    EXPECT_TRUE(P.editSelectionTolerance->Visible());
    EXPECT_EQ(P.editSelectionTolerance->Value(), 48);
    SaveScreenshot(TRect{Form->Left(), Form->Top(), Form->Left() + Form->Width(), Form->Top() + 160},
                             u"MainWindow_WandOptions");

    // A tool without an option panel gives the styles their place back.
    const Integer StylesLeft = Form->Layout().Part(MainControl::pnlShape)->Left() + Shape->Width() + 3;
    ClickButton(Tools().Button(MainControl::sbShape3));
    EXPECT_FALSE(P.pnlPropSelection0->Visible());
    EXPECT_EQ(Form->pnlStyles()->Left(), StylesLeft);
}

TEST_F(MainWindowPanels, FeatheringProposesTenCancelChangesNothingOkKeepsTheRadius)
{
    TPropertyPanels& P = Panels();
    ClickButton(Tools().Button(MainControl::sbSelection0));
    Drag({40, 40}, {160, 120});
    ASSERT_TRUE(Doc()->SelectionExists());
    guitest::Pump();
    Tools().RefreshPropertyControls();
    EXPECT_TRUE(P.btnSelectionFeather->Enabled());
    EXPECT_EQ(P.btnSelectionFeather->Caption(), GetLangText(1, 237) + u": 0");
    TImgSelection* S = Doc()->SelectionShape();
    const Integer Undo = Doc()->UndoIndex();

    Integer Proposed = -1;
    P.OnDialogShown = [&](TForm& D) {
        auto* F = &dynamic_cast<TfrmFeatherAmount&>(D);
        WhenModal(F, [&, F] {
            Proposed = static_cast<Integer>(F->editFeatherAmount->Value());
            ClickToClose(F, F->btnCancel);
        });
    };
    ClickButton(P.btnSelectionFeather);
    EXPECT_TRUE(guitest::PumpUntil([&] { return Proposed >= 0; })) << "timed out waiting for the proposed feather";
    EXPECT_EQ(Proposed, 10);
    EXPECT_EQ(S->FeatherAmount(), 0);
    EXPECT_EQ(Doc()->UndoIndex(), Undo);

    P.OnDialogShown = [&](TForm& D) {
        auto* F = &dynamic_cast<TfrmFeatherAmount&>(D);
        WhenModal(F, [F] {
            F->editFeatherAmount->SetValue(7);
            ClickToClose(F, F->btnSave);
        });
    };
    ClickButton(P.btnSelectionFeather);
    EXPECT_TRUE(guitest::PumpUntil([&] { return S->FeatherAmount() == 7; }))
        << "timed out waiting for the feather to be applied";
    EXPECT_EQ(S->FeatherAmount(), 7);
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 1);
    EXPECT_EQ(P.btnSelectionFeather->Caption(), GetLangText(1, 237) + u": 7");
}

// A selection just made, picked by the wand or dragged, can be feathered at
// once: the button follows the document's notice, not the next tool choice.
TEST_F(MainWindowPanels, TheFeatherButtonWakesWithTheSelectionJustMade)
{
    TPropertyPanels& P = Panels();
    for (MainControl Tool : {MainControl::sbSelection5, MainControl::sbSelection0}) {
        SCOPED_TRACE(UTF8Encode(MainControlName(Tool)));
        if (Doc()->SelectionExists()) Form->Commands().DropSelectionShape(false);
        ClickButton(Tools().Button(Tool));
        ASSERT_TRUE(P.pnlPropSelection0->Visible());
        EXPECT_FALSE(P.btnSelectionFeather->Enabled());
        if (Tool == MainControl::sbSelection5)
            ASSERT_TRUE(
                ClickCanvasUntil(*Form, {150, 100}, [&] { return Doc()->SelectionExists(); }, "the magic wand's click"));
        else
            Drag({40, 40}, {160, 120});
        ASSERT_TRUE(guitest::PumpUntil([&] { return Doc()->SelectionExists(); }))
            << "timed out waiting for the selection";
        EXPECT_TRUE(guitest::PumpUntil([&] { return P.btnSelectionFeather->Enabled(); }))
            << "timed out waiting for the feather button";
    }
}

TEST_F(MainWindowPanels, FreeShapeNodeButtonsFollowNodeEditing)
{
    TPropertyPanels& P = Panels();
    ClickButton(Tools().Button(MainControl::sbShape16));
    // Three nodes placed by clicks, a right click ends the shape.
    for (TPoint At : {TPoint{40, 40}, TPoint{160, 50}, TPoint{100, 150}}) {
        guitest::MovePointer(Screen(At));
        guitest::LeftButton(true);
        guitest::Pump();
        guitest::LeftButton(false);
        guitest::Pump();
    }
    guitest::MovePointer(Screen({100, 150}));
    RightButton(true);
    guitest::Pump();
    RightButton(false);
    guitest::Pump();
    auto* Free = dynamic_cast<TImgFreeShape*>(Doc()->Shape());
    ASSERT_NE(Free, nullptr);
    EXPECT_TRUE(guitest::PumpUntil([&] { return P.pnlPropFreeShape->Visible(); }))
        << "timed out waiting for the free shape panel";
    ASSERT_TRUE(P.pnlPropFreeShape->Visible());

    // Node editing with a selected node.
    ClickButton(P.sbFreeShapeControlMode[1]);
    EXPECT_EQ(Free->ControlMode(), 2);
    Free->SetSelectPointIndex(0);
    Doc()->ShapeStateChanged();
    EXPECT_TRUE(P.sbFreeShapeAddNode->Enabled());
    EXPECT_TRUE(P.sbFreeShapeDeleteNode->Enabled());
    EXPECT_TRUE(P.sbFreeShapeSetCommonTangent->Enabled());
    EXPECT_TRUE(P.sbFreeShapeSetSingleTangent->Enabled());
    EXPECT_TRUE(P.sbFreeShapeHideTangent->Enabled());
    EXPECT_EQ(P.sbFreeShapeCloseShape->Enabled(), !Free->Closed());
    EXPECT_FALSE(P.sbFreeShapeBreakNode->Enabled()) << "the shape is open";

    // Each button shows its picture from the list of its state.
    const std::vector<TsfSkinSpeedButton*> Nodes = {
        P.sbFreeShapeAddNode,     P.sbFreeShapeDeleteNode, P.sbFreeShapeSetCommonTangent, P.sbFreeShapeSetSingleTangent,
        P.sbFreeShapeHideTangent, P.sbFreeShapeCloseShape, P.sbFreeShapeBreakNode};
    auto ListsFollowState = [&] {
        for (TsfSkinSpeedButton* B : Nodes)
            EXPECT_EQ(B->ImageList(), B->Enabled() ? P.ImageListFreeShape1 : P.ImageListFreeShape2)
                << UTF8Encode(B->Name());
    };
    ListsFollowState();
    guitest::MovePointer(Screen({290, 190}));  // no button is hot
    guitest::Pump();
    // With the mode buttons, which show their glyphs (symbol characters were empty boxes).
    std::vector<TControl*> Shown(Nodes.begin(), Nodes.end());
    for (TsfSkinSpeedButton* B : P.sbFreeShapeControlMode) Shown.push_back(B);
    ExpectGoldenControls(Shown, "node_buttons_editing.bmp");
    {
        const TPoint At = P.pnlPropFreeShape->ClientToScreen(TPoint{0, 0});
        SaveScreenshot(TRect{At.X, At.Y, At.X + P.pnlPropFreeShape->Width(), At.Y + P.pnlPropFreeShape->Height()},
                       u"node_panel");
    }
    // An enabled button's nodes are the enabled list's blue, as it is.
    EXPECT_EQ(PixelsOf(P.sbFreeShapeSetCommonTangent, 0x1E6FD9), 17);

    // Leaving node editing disables them all.
    ClickButton(P.sbFreeShapeControlMode[0]);
    EXPECT_EQ(Free->ControlMode(), 1);
    for (TsfSkinSpeedButton* B : Nodes) EXPECT_FALSE(B->Enabled()) << UTF8Encode(B->Name());
    ListsFollowState();
    guitest::MovePointer(Screen({290, 190}));
    guitest::Pump();
    ExpectGoldenControls(Shown, "node_buttons_disabled.bmp");
    EXPECT_EQ(PixelsOf(P.sbFreeShapeSetCommonTangent, 0x1E6FD9), 0);
}

TEST_F(MainWindowPanels, PencilAndFillSettingsReachTheDocumentAndTheSettings)
{
    TPropertyPanels& P = Panels();
    P.editFillTolerance->SetValue(77);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(14)->Value(), 77);
    EXPECT_EQ(Doc()->FillTools().FillTolerance(), 77);
    const bool Editable = P.chkPencilEditable->Checked();
    P.chkPencilEditable->SetChecked(!Editable);
    P.chkPencilEditable->OnClick(P.chkPencilEditable);
    EXPECT_EQ(Doc()->NewObjects().PencilEditable, !Editable);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(12)->AsBool(), !Editable);
    const bool Debounce = P.chkPencilDebounce->Checked();
    P.chkPencilDebounce->SetChecked(!Debounce);
    P.chkPencilDebounce->OnClick(P.chkPencilDebounce);
    EXPECT_EQ(Doc()->NewObjects().PencilDebounce, !Debounce);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(20)->AsBool(), !Debounce);
    // A new document takes them.
    ASSERT_TRUE(Form->Documents().LoadDocument(String(), true));
    EXPECT_EQ(Doc()->FillTools().FillTolerance(), 77);
    EXPECT_EQ(Doc()->NewObjects().PencilEditable, !Editable);
}

// At the window's designed size the text panel shows whole, over the
// canvas beside the preset panel.
TEST_F(MainWindowPanels, TheTextPanelShowsWholeAtTheDesignedSize)
{
    Form->pnlRight()->SetVisible(true);
    ASSERT_NE(DrawText(), nullptr);
    TPropertyPanels& P = Panels();
    const TRect Text{P.pnlText->Left(), P.pnlText->Top(), P.pnlText->Left() + P.pnlText->Width(),
                     P.pnlText->Top() + P.pnlText->Height()};
    SaveScreenshot(TRect{Form->Left(), Form->Top(), Form->Left() + Form->Width(), Form->Top() + Form->Height()},
                   u"MainWindow_TextPanel");
    // A first start places it 20 pixels left of the preset panel, 25 below the bar.
    EXPECT_EQ(Text.Left, 1180 - Form->pnlRight()->Width() - P.pnlText->Width() - 20);
    EXPECT_EQ(Text.Top, Form->pnlProp()->Height() + 25);
    EXPECT_LE(Text.Right, Form->pnlRight()->Left());
    EXPECT_GE(Text.Left, Form->pnlImage()->Left());
    EXPECT_LE(Text.Bottom, Form->pnlImage()->Top() + Form->pnlImage()->Height());
}

TEST_F(MainWindowPanels, TheTextPanelDraggedByItsTitleStopsAtTheRightPanel)
{
    ASSERT_NE(DrawText(), nullptr);
    TPropertyPanels& P = Panels();
    Form->pnlRight()->SetVisible(true);
    guitest::Pump();
    const Integer Top = P.pnlText->Top();
    const TPoint Grip = ScreenCentre(P.lblText);
    guitest::MovePointer(Grip);
    guitest::LeftButton(true);
    EXPECT_TRUE(guitest::PumpUntil([&] { return P.MovePanel(); }))
        << "timed out waiting for the panel to be held by its grip";
    ASSERT_TRUE(P.MovePanel());
    // Far to the right (to the screen's edge), in steps as a hand moves.
    const Integer Edge = GetSystemMetrics(SM_CXSCREEN) - 1;
    ASSERT_GT(Edge - Grip.X, Form->pnlRight()->Left() - P.pnlText->Left()) << "room to reach the right panel";
    for (Integer X = Grip.X + 40; X < Edge; X += 40) guitest::MovePointer({X, Grip.Y});
    guitest::MovePointer({Edge, Grip.Y});
    guitest::LeftButton(false);
    EXPECT_TRUE(guitest::PumpUntil([&] { return !P.MovePanel(); })) << "timed out waiting for the panel to be let go";
    EXPECT_EQ(P.pnlText->Left(), Form->pnlRight()->Left());
    EXPECT_EQ(P.pnlText->Top(), Top);
    EXPECT_FALSE(P.MovePanel());
    // A move without a press moves nothing.
    P.lblTextMouseMove(-500, 0);
    EXPECT_EQ(P.pnlText->Left(), Form->pnlRight()->Left());
}

TEST_F(MainWindowPanels, AResizePlacesTheMenuButtonTheLinkAndTheMeasuringPanel)
{
    Form->SetBounds(0, 0, 1100, 700);
    guitest::Pump();
    auto* Menu = dynamic_cast<TControl*>(Form->FindComponent(u"btnMenu"));
    auto* Ruler = dynamic_cast<TControl*>(Form->FindComponent(u"pnlPropRuler"));
    ASSERT_NE(Menu, nullptr);
    ASSERT_NE(Ruler, nullptr);
    auto* Left = Form->Layout().Part(MainControl::pnlLeft);
    auto* Magic = Form->Layout().Part(MainControl::pnlMagicTools);
    const Integer Below = Magic->Top() + Magic->Height() + 10;
    EXPECT_EQ(Menu->Top(), Below < Left->Height() - 50 ? Below : Left->Height() - 48);
    EXPECT_EQ(Form->lblLink()->Top(), Menu->Top() + 26);
    EXPECT_EQ(Ruler->Left(), (Form->Image()->Width() - Ruler->Width()) / 2 + Left->Width());
    EXPECT_EQ(Ruler->Top(), Form->pnlProp()->Height() + Form->Image()->Height() - Ruler->Height() - 18);
    // A taller window follows.
    Form->SetBounds(0, 0, 1100, 900);
    guitest::Pump();
    EXPECT_EQ(Ruler->Top(), Form->pnlProp()->Height() + Form->Image()->Height() - Ruler->Height() - 18);
}

TEST_F(MainWindowPanels, TheWidthPagesReachEveryWidth)
{
    TToolPanels& T = Tools();
    Row(shRectangle)->GetItem(18)->SetValue(2);
    ClickButton(T.Button(MainControl::sbShape3));
    auto Captions = [&] {
        String S;
        for (auto* B : T.sbWidth) S += B->Caption() + u"|";
        return S;
    };
    auto DownCount = [&] {
        Integer N = 0;
        for (auto* B : T.sbWidth) N += B->Down() ? 1 : 0;
        return N;
    };
    // What the screen shows of a button: its line's pixels (the list's ink,
    // a line as long as the picture less its clear ends, per pixel of width)
    // and the columns of its caption's ink, right of the line.
    const Integer LineLength = StylePages::WidthPictureWidth - 2;
    auto ShootBar = [&](const String& Name) {  // test output
        auto* Bar = Form->Layout().Part(MainControl::pnlShape);
        const TPoint At = Bar->ClientToScreen(TPoint{0, 0});
        SaveScreenshot(TRect{At.X, At.Y, At.X + Bar->Width(), At.Y + Bar->Height()}, Name);
    };
    auto LinePixels = [&](TControl* B) { return PixelsOf(B, 0x404040); };
    guitest::MovePointer(Screen({290, 190}));  // no button is hot
    guitest::Pump();
    EXPECT_EQ(Captions(), u"  1 px|  2 px|  3 px|  4 px|  5 px|");
    for (Integer I = 0; I < 5; ++I) {
        EXPECT_EQ(T.sbWidth[I]->ImageList(), T.ImageListWidth);
        EXPECT_EQ(T.sbWidth[I]->ImageIndex(), I);
        EXPECT_EQ(LinePixels(T.sbWidth[I]), LineLength * (I + 1)) << I;
        // The caption right of the line, and all of it within the button's
        // face (the second one is down: its frame is dark blue, not ink).
        const auto Caption = InkColumns(T.sbWidth[I]);
        EXPECT_GT(Caption.first, StylePages::WidthPictureWidth) << I;
        EXPECT_LT(Caption.second, T.sbWidth[I]->Width() - 2) << I;
    }
    EXPECT_TRUE(T.sbWidth[1]->Down());
    EXPECT_FALSE(T.sbWidthPageUp->Enabled());
    EXPECT_GE(ExpectWholeAndApart(Form->Layout().PartAs<TWinControl>(MainControl::pnlShape), "the rectangle's bar"),
              20u);
    ShootBar(u"width_buttons");
    ClickButton(T.sbWidthPageDown);
    EXPECT_EQ(Captions(), u"  6 px|  7 px|  8 px|  9 px|10 px|");
    EXPECT_EQ(T.sbWidth[4]->ImageIndex(), 9);
    EXPECT_EQ(DownCount(), 0) << "width 2 is not on this page";
    EXPECT_TRUE(T.sbWidthPageUp->Enabled());
    guitest::MovePointer(Screen({290, 190}));  // no button is hot
    guitest::Pump();
    ShootBar(u"width_buttons_page1");
    for (Integer I = 0; I < 5; ++I) {
        EXPECT_EQ(LinePixels(T.sbWidth[I]), LineLength * (I + 6)) << I;
        EXPECT_LT(InkColumns(T.sbWidth[I]).second, T.sbWidth[I]->Width() - 2) << I;
    }
    // The page buttons show triangles (the symbol characters were empty boxes
    // where the font lacked them): up, widest at the bottom, and down.
    for (TControl* Page : {static_cast<TControl*>(T.sbWidthPageUp), static_cast<TControl*>(T.sbWidthPageDown)}) {
        const TPoint At = Page->ClientToScreen(TPoint{0, 0});
        auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + Page->Width(), At.Y + Page->Height()});
        std::vector<Integer> Ink;  // per row
        for (Integer y = 0; y < Page->Height(); ++y) {
            Integer N = 0;
            for (Integer x = 0; x < Page->Width(); ++x) N += (Shot->Pixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
            if (N) Ink.push_back(N);
        }
        ASSERT_EQ(Ink.size(), 4u) << UTF8Encode(Page->Name());
        const bool Up = Page == T.sbWidthPageUp;
        EXPECT_EQ(Ink.front(), Up ? 1 : 7) << UTF8Encode(Page->Name());
        EXPECT_EQ(Ink.back(), Up ? 7 : 1) << UTF8Encode(Page->Name());
    }
    ClickButton(T.sbWidth[4]);
    EXPECT_EQ(T.Props().OutWidth, 10);
    EXPECT_EQ(Row(shRectangle)->GetItem(18)->Value(), 10);
    EXPECT_TRUE(T.sbWidth[4]->Down());
    // A second click on it keeps it.
    ClickButton(T.sbWidth[4]);
    EXPECT_TRUE(T.sbWidth[4]->Down());
    ClickButton(T.sbWidthPageDown);
    EXPECT_EQ(Captions(), u" 11 px| 12 px| 13 px| 14 px| 15 px|");
    EXPECT_EQ(DownCount(), 0);
    // Past the tenth width there are no lines.
    guitest::MovePointer(Screen({290, 190}));
    guitest::Pump();
    ShootBar(u"width_buttons_page2");
    for (Integer I = 0; I < 5; ++I) {
        EXPECT_EQ(T.sbWidth[I]->ImageIndex(), -1);
        EXPECT_EQ(LinePixels(T.sbWidth[I]), 0) << I;
        const auto Caption = InkColumns(T.sbWidth[I]);
        EXPECT_GE(Caption.first, 0) << "the caption shows";
        EXPECT_LT(Caption.second, T.sbWidth[I]->Width() - 2) << I;
    }
    ClickButton(T.sbWidthPageUp);
    ClickButton(T.sbWidthPageUp);
    EXPECT_EQ(T.WidthPageIndex(), 0);
    EXPECT_FALSE(T.sbWidthPageUp->Enabled());
    // A new tool shows the page of its width.
    ClickButton(T.Button(MainControl::sbShape15));
    Row(shRectangle)->GetItem(18)->SetValue(12);
    ClickButton(T.Button(MainControl::sbShape3));
    EXPECT_EQ(T.WidthPageIndex(), 2);
    EXPECT_TRUE(T.sbWidth[1]->Down());
}

// Each tool's controls on the bar, and the bar's panels, stay whole and
// apart in the window's designed width and in narrower ones; the opacity
// shows all of "100%". A window 1024 wide holds every tool's option panel
// beside the tool's properties; one 900 wide the tools without one.
TEST_F(MainWindowPanels, EveryToolsControlsStayWholeOnTheBarInNarrowerWindows)
{
    TToolPanels& T = Tools();
    auto* Shape = Form->Layout().PartAs<TWinControl>(MainControl::pnlShape);
    struct TTool {
        MainControl Name;
        bool OptionPanel;
    };
    using M = MainControl;
    static const TTool Cases[] = {
        {M::sbShape2, false},     {M::sbShape3, false},     {M::sbShape4, true},          {M::sbShape5, false},
        {M::sbShape8, false},     {M::sbShape10, false},    {M::sbShape12, false},        {M::sbShape13, false},
        {M::sbShape15, false},    {M::sbShape16, false},    {M::sbToolEraser, false},     {M::sbToolFill, true},
        {M::sbToolPencil, false}, {M::sbSelection0, true},  {M::sbSelection6, true},      {M::sbToolCloneStamp, true},
    };
    for (Integer Width : {1180, 1024, 900}) {
        Form->SetBounds(0, 0, Width, 760);
        guitest::Pump();
        for (const TTool& Tool : Cases) {
            const MainControl Name = Tool.Name;
            if (Tool.OptionPanel && Width < 1024) continue;
            ASSERT_NE(T.Button(Name), nullptr) << UTF8Encode(MainControlName(Name));
            ClickButton(T.Button(Name));
            const std::string Case = std::to_string(Width) + " " + UTF8Encode(MainControlName(Name)).c_str();
            ExpectWholeAndApart(Shape, Case.c_str());
            ExpectWholeAndApart(Form->pnlProp(), Case.c_str());
            EXPECT_GE(Form->pnlStyles()->Left(), Shape->Left() + Shape->Width()) << Case;
        }
        ClickButton(T.Button(MainControl::sbShape3));
        T.sliderOpacity->SetValue(255);
        guitest::MovePointer(Screen({290, 190}));
        guitest::Pump();
        ASSERT_EQ(T.lblOpacity->Caption(), u"100%");
        const auto Ink = InkColumns(T.lblOpacity);
        EXPECT_GE(Ink.first, 0) << Width;
        EXPECT_LT(Ink.second, T.lblOpacity->Width() - 1) << Width << ": the label cuts its text";
        // The label lets the bar show through: a shorter text leaves nothing
        // of the longer one behind.
        T.sliderOpacity->SetValue(0);
        guitest::Pump();
        ASSERT_EQ(T.lblOpacity->Caption(), u"0%");
        EXPECT_LT(InkColumns(T.lblOpacity).second, Ink.second - 10) << Width;
    }
}

TEST_F(MainWindowPanels, TheWindowsTickerTakesCommandsUpgradesAndExtraTexts)
{
    auto* Ticker = dynamic_cast<THyMsgText*>(Form->Layout().Part(MainControl::lblMessage));
    ASSERT_NE(Ticker, nullptr);
    EXPECT_EQ(Ticker->Caption(), u"");
    Ticker->PointerOver = [] { return false; };
    const Integer Accesses = ConfigTable->GetProp(47)->Value();
    // Commands set the feedback link; the extra text the settings.
    Ticker->MsgDataReceived(u"Trivane{0,3,5,Feedback|0,3,6,http://feedback.invalid/|0,3,7,255}"
                            u"DSSTART0,-1,a,b,back,c,d,eDSEND");
    EXPECT_EQ(Form->lblLink()->Caption(), u"Feedback");
    EXPECT_EQ(Form->lblLink()->Url(), u"http://feedback.invalid/");
    EXPECT_TRUE(Form->lblLink()->Visible());
    EXPECT_EQ(ConfigTable->GetProp(60)->Text(), u"Feedback");
    EXPECT_EQ(ConfigTable->GetProp(47)->Value(), Accesses + 1);
    EXPECT_EQ(Form->Layout().AdvertBackId(), u"back");
    EXPECT_FALSE(Ticker->Rotating()) << "commands only: nothing left to show";
    // An upgrade row is offered only for a newer version than this program's.
    Ticker->MsgDataReceived(u"Trivane{0,5,,old,,,,,0.0.1|0,5,,new,,,,,999.0}");
    EXPECT_TRUE(Ticker->Rotating());
    EXPECT_EQ(Ticker->Caption(), u"new");
    // The status text clears on a click.
    auto* Msg1 = Form->Layout().PartAs<TLabel>(MainControl::lblMsg1);
    Msg1->SetCaption(u"Busy");
    Msg1->OnClick(Msg1);
    EXPECT_EQ(Msg1->Caption(), u"");
}


// A download's settings on a disk that refuses the settings file (full at
// once, or losing the data at its close): the handler throws nothing, the
// ticker goes on to its next text, the refusal is said once in a box naming
// the file and why however often it comes, and what the downloads set stays
// in the settings, on disk at the next save that the disk takes.
TEST_F(MainWindowPanels, TheTickersSettingsOnARefusingDiskAreSaidOnceAndKept)
{
    const struct {
        const char* Name;
        bool FailClose;
        const char16_t* Texts[2];  // the ticker's texts of the two downloads
    } Cases[] = {
        {"a full disk", false, {u"one", u"two"}},
        {"a disk that loses the data at the close", true, {u"three", u"four"}},
    };
    auto* Ticker = dynamic_cast<THyMsgText*>(Form->Layout().Part(MainControl::lblMessage));
    ASSERT_NE(Ticker, nullptr);
    Ticker->PointerOver = [] { return false; };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const Integer Accesses = ConfigTable->GetProp(47)->Value();
        guitest::TMessageBoxCatcher Boxes;
        {
            TScopedSaveFault Refusing(C.FailClose ? 1 << 30 : 0, C.FailClose);
            for (const char16_t* Text : C.Texts) {
                EXPECT_NO_THROW(Ticker->MsgDataReceived(u"Trivane{0,0,," + String(Text) +
                                                        u",hint,http://example.invalid/}DSSTART0,-1,a,b,back,c,d,eDSEND"));
                EXPECT_EQ(Ticker->Caption(), Text) << "the ticker did not go on";
            }
        }
        EXPECT_EQ(ConfigTable->GetProp(47)->Value(), Accesses + 2);
        if (&C == &Cases[0]) {
            ASSERT_EQ(Boxes.Boxes().size(), 1u);
            EXPECT_NE(Boxes.Boxes()[0].Text.find(L"\"Config.db\""), std::wstring::npos);
            EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(GetLangText(MainText::DiskNotWritten))), std::wstring::npos);
        } else {
            EXPECT_TRUE(Boxes.Boxes().empty()) << "said again";
        }
        ASSERT_TRUE(Settings::Save());
        TDataTable Saved;
        Saved.SetIsAddVerifyCode(true);
        Saved.Load(DataFolder + u"Config.db", 0, 0);
        ASSERT_GT(Saved.PropCount(), 47);
        EXPECT_EQ(Saved.GetProp(47)->Value(), Accesses + 2);
    }
}

}  // namespace

