// The document's clipboard commands on documents without a window, the
// system clipboard played by a recording stand-in: copying and pasting
// objects (between documents too), pictures and selected pixels, the two
// program-wide clipboards excluding each other, the property template, and
// the raster made the original.
#include <gtest/gtest.h>

#include <algorithm>

#include "DocumentTestView.h"
#include "GoldenPicture.h"
#include "document/ImageClipboard.h"
#include "document/ImageSelection.h"
#include "document/ImageSmall.h"
#include "document/ImageText.h"
#include "framework/runtime/SysUtils.h"

namespace {

// A system clipboard in memory: what was put, and a bitmap to hand out.
class TMemoryClipboard : public TSystemClipboard {
public:
    bool HasBitmap() override { return Bitmap != nullptr; }
    // Hands out a copy that the caller owns, so the same content can be pasted again; null when no
    // bitmap was put.
    std::unique_ptr<TCustomBitmap32> GetBitmap() override
    {
        if (!Bitmap) return nullptr;
        auto B = std::make_unique<TCustomBitmap32>();
        B->Assign(Bitmap.get());
        return B;
    }
    void Clear() override
    {
        Bitmap.reset();
        Text.clear();
        ++Clears;
    }
    // The caller keeps its bitmap, so the content is copied.
    void SetBitmap(TCustomBitmap32& B) override
    {
        Bitmap = std::make_unique<TCustomBitmap32>();
        Bitmap->Assign(&B);
    }
    void SetText(const String& T) override { Text = T; }

    // Null stands for a clipboard without a picture. Tests also set it directly, to play content
    // from another program.
    std::unique_ptr<TCustomBitmap32> Bitmap;
    String Text;
    // Counts the calls of Clear, so a test can tell that a copy empties the clipboard exactly
    // once.
    Integer Clears = 0;
};

std::unique_ptr<TCustomBitmap32> Solid(Integer W, Integer H, TColor32 C)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetSize(W, H);
    B->Clear(C);
    return B;
}

// New and pasted objects are appended, so the last row is the newest object. The table must not be
// empty.
TRow& LastRow(TImageDraw& Doc) { return *Doc.DT()->GetItem(Doc.DT()->ItemCount() - 1); }
TImgShape& LastShape(TImageDraw& Doc) { return *ImageDrawRows::RowShape(&LastRow(Doc)); }

// Each test gets a fresh document and three empty clipboards: the system's, played by
// TMemoryClipboard, and the program's own for objects and for a picture. Tests draw or paste
// objects, run a clipboard command and then inspect the clipboards or the last rows of the table.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto Board = std::make_unique<TMemoryClipboard>();
        // The raw pointer has to be taken before ownership moves away. It is for looking into the
        // clipboard only, and holds until another one is set.
        System = Board.get();
        SetSystemClipboard(std::move(Board));
        // These two belong to the program and not to a document, so content of an earlier test
        // would still be there.
        ObjectClipboard().Clear();
        SetImageClipboard(nullptr);
        Doc = NewDoc(View);
    }
    void TearDown() override
    {
        SetSystemClipboard(nullptr);
        ObjectClipboard().Clear();
        SetImageClipboard(nullptr);
    }
    // An 800 x 600 document, its raster pixel (x, y) opaque with blue x mod
    // 256 and green y mod 256, canvas colour 0x123456.
    std::unique_ptr<TImageDraw> NewDoc(TTestView& V)
    {
        auto D = NewBlankDocument(V, 800, 600, false, 0x563412);
        D->InitBitmap();
        // The colour tells where a pixel came from, so a copy shifted by even one pixel is
        // noticed.
        for (Integer y = 0; y < 600; ++y)
            for (Integer x = 0; x < 800; ++x) D->SrcBmp()->SetPixel(x, y, RasterPixel(x, y));
        // The document gets a plain pointer; the fixture keeps the table and must outlive the
        // document.
        D->NewObjects().Styles.PropDT = Defaults.get();
        return D;
    }
    static TColor32 RasterPixel(Integer x, Integer y)
    {
        // Coordinates wrap at 256: pixel (300, 5) has blue 300 - 256 = 44 and green 5.
        return 0xFF000000 | (static_cast<TColor32>(y & 255) << 8) | static_cast<TColor32>(x & 255);
    }
    // A new object of Kind over (X1, Y1) - (X2, Y2).
    TImgShape* Draw(TShapeType Kind, Integer X1, Integer Y1, Integer X2, Integer Y2)
    {
        // Plays a mouse drawing: create the object, stretch it, finish it. The finished object is
        // then the current one, which is what is returned.
        Doc->CreateShape(Kind);
        // The end point belongs to the object: drawn from 100 to 149, it has a right edge of 150
        // and a width of 50.
        Doc->DrawShape(X1, Y1, X2, Y2);
        Doc->CreateShapeOver(false);
        return Doc->Shape();
    }
    TImgSelection* Select(const TRect& R) { return SelectRegion(*Doc, R); }

    static std::unique_ptr<TDataTable> MakeDefaults()
    {
        auto T = std::make_unique<TDataTable>();
        for (Integer k = 0; k < ShapeTypeCount; ++k) {
            // 99 commas separate 100 empty cells, so columns 0 to 99 exist and can be set; those
            // not listed stay empty.
            TRow* R = T->AddItem(String(99, u','));
            for (auto [Col, Value] : {std::pair{14, 0xFF0000}, {15, 0x00FF00}, {16, 255}, {18, 2}, {20, -1},
                                      {21, -1}, {27, -1}, {28, -1}, {29, -1}, {98, 15}})
                R->GetItem(Col)->SetValue(Value);
        }
        return T;
    }

    // Declared before the document, which points to it, and therefore destroyed after it.
    std::unique_ptr<TDataTable> Defaults = MakeDefaults();
    // Not owned; see SetUp.
    TMemoryClipboard* System = nullptr;
    TTestView View;
    std::unique_ptr<TImageDraw> Doc;
};

TEST_F(Clipboard, CopiedObjectsPasteAsAGroupAtThePoint)
{
    TImgShape* A = Draw(shRectangle, 100, 50, 149, 89);
    TImgShape* B = Draw(shEllipse, 300, 200, 339, 229);
    A->SetColor(0x0000FF);  // changed on the object, not yet in its row
    // The first click selects A alone, the second adds B to it.
    Doc->ClickShape(selOne, A->Id());
    Doc->ClickShape(selMulti, B->Id());
    Doc->Clipboard().CopyShape();
    ASSERT_EQ(ObjectClipboard().ItemCount(), 2);
    EXPECT_TRUE(Doc->Clipboard().GetPasteEnabled());

    Doc->SetChangedFlag(false);
    // The group's top-left corner, (100, 50), goes to (10, 10), so everything shifts by (-90,
    // -40): B goes from (300, 200) to (210, 160).
    Doc->Clipboard().Paste(10, 10, nullptr, false, false);
    // The copies follow the two originals, in the same order.
    ASSERT_EQ(Doc->DT()->ItemCount(), 4);
    TImgShape* A2 = ImageDrawRows::RowShape(Doc->DT()->GetItem(2));
    TImgShape* B2 = ImageDrawRows::RowShape(Doc->DT()->GetItem(3));
    EXPECT_EQ(A2->ShapeType(), shRectangle);
    EXPECT_EQ(A2->SRect(), (TRect{10, 10, 60, 50}));
    EXPECT_EQ(B2->ShapeType(), shEllipse);
    EXPECT_EQ(B2->SRect(), (TRect{210, 160, 250, 190}));
    // The copy took the colour from the live object, although its row did not have it yet.
    EXPECT_EQ(A2->Color(), 0x0000FF);
    // A pasted object needs an id of its own, because rows are found by id.
    EXPECT_NE(A2->Id(), A->Id());
    EXPECT_TRUE(A2->Selected());
    EXPECT_TRUE(B2->Selected());
    // The pasted group alone is selected now.
    EXPECT_FALSE(A->Selected());
    EXPECT_FALSE(B->Selected());
    EXPECT_EQ(Doc->SelectedIds()->ItemCount(), 2);
    EXPECT_TRUE(Doc->Changed());

    // The clipboard is the program's: another document pastes the same
    // group, even after the first is gone.
    Doc.reset();
    TTestView View2;
    auto Other = NewDoc(View2);
    // The distance between the objects is kept: B lies 200 to the right of A and 150 below it.
    Other->Clipboard().Paste(500, 400, nullptr, false, false);
    ASSERT_EQ(Other->DT()->ItemCount(), 2);
    EXPECT_EQ(ImageDrawRows::RowShape(Other->DT()->GetItem(0))->SRect(), (TRect{500, 400, 550, 440}));
    EXPECT_EQ(ImageDrawRows::RowShape(Other->DT()->GetItem(1))->SRect(), (TRect{700, 550, 740, 580}));
}

TEST_F(Clipboard, CutDeletesAndPicturesTravelWithTheirRows)
{
    // Half-transparent red with one opaque green pixel in the last corner, so that both the alpha
    // and the full extent of the picture are checked after the round trip.
    auto Picture = Solid(30, 20, 0x80FF0000);
    Picture->SetPixel(29, 19, 0xFF00FF00);
    Doc->Clipboard().Paste(40, 30, Picture.get(), false, false);
    ASSERT_EQ(LastShape(*Doc).ShapeType(), shSmall);
    const Integer SmallId = LastShape(*Doc).Id();
    // A crop frame or selection is never copied with the objects.
    Draw(shCrop, 0, 0, 399, 299);
    Select({0, 0, 50, 50});
    // The picture, the crop frame and the selection.
    ASSERT_EQ(Doc->DT()->ItemCount(), 3);
    // Adds the picture to what is selected, instead of replacing it.
    Doc->ClickShape(selMulti, SmallId);

    Doc->Clipboard().CutShape();
    ASSERT_EQ(ObjectClipboard().ItemCount(), 1);
    // The row on the clipboard carries the pixels with it, which it must, since the object itself
    // is deleted by the cut.
    ASSERT_NE(ClipboardRowPicture(*ObjectClipboard().GetItem(0)), nullptr);
    EXPECT_EQ(Doc->IndexOfShapeId(SmallId), -1);

    Doc->Clipboard().Paste(0, 0, nullptr, false, false);
    auto* Pasted = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc->DT()->GetItem(Doc->DT()->ItemCount() - 1)));
    ASSERT_NE(Pasted, nullptr);
    EXPECT_EQ(Pasted->SRect(), (TRect{0, 0, 30, 20}));
    EXPECT_EQ(Pasted->SrcBmp()->Pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(Pasted->SrcBmp()->Pixel(29, 19), 0xFF00FF00u);
}

TEST_F(Clipboard, ThePastedPictureRow)
{
    // A 101 x 51 picture centred on (200, 200); the rectangle selected
    // before leaves the selection.
    TImgShape* Before = Draw(shRectangle, 10, 10, 40, 40);
    ASSERT_TRUE(Before->Selected());
    auto Picture = Solid(101, 51, 0xFF0000FF);
    // The last argument centres the picture on the point: left is 200 - 101 / 2 = 150 in whole
    // numbers, right 150 + 101 = 251; top is 200 - 51 / 2 = 175, bottom 226.
    Doc->Clipboard().Paste(200, 200, Picture.get(), false, true);
    EXPECT_FALSE(Before->Selected());
    EXPECT_TRUE(LastShape(*Doc).Selected());
    TRow& Row = LastRow(*Doc);
    EXPECT_EQ(LastShape(*Doc).SRect(), (TRect{150, 175, 251, 226}));
    // The row is complete, even where cells are empty.
    EXPECT_EQ(Row.ItemCount(), 100);
    // The exact text of selected cells. 10 to 13 hold the rectangle, and 25 and 26 its centre,
    // (150 + 251) / 2 = 200.5, which keeps its half.
    const std::pair<Integer, const char16_t*> Cells[] = {
        {1, u"8"},    {10, u"150"},  {11, u"175"}, {12, u"251"}, {13, u"226"}, {16, u"255"},
        {25, u"200.5"}, {26, u"200.5"}, {27, u"-1"}, {31, u"-1"}, {70, u"45"},  {75, u"175"},
        {85, u"175"}, {86, u"66"},   {90, u"26367/65535/26367"}, {91, u"100/100/100"},
        {92, u"0/0.5/1"}, {96, u"45"}, {99, u"0"},  {2, u""},     {97, u""},
    };
    for (auto [Index, Text] : Cells) EXPECT_EQ(Row.GetItem(Index)->Text(), Text) << "cell " << Index;
    EXPECT_TRUE(LastShape(*Doc).Selected());
}

TEST_F(Clipboard, TheTwoClipboardsExcludeEachOther)
{
    TImgShape* A = Draw(shRectangle, 10, 10, 59, 59);
    Doc->ClickShape(selOne, A->Id());
    Doc->Clipboard().CopyShape();
    // Composes the view bitmap first, as CopyImage takes the picture from there.
    Doc->Draw();
    Doc->Clipboard().CopyImage();
    ASSERT_NE(ImageClipboard(), nullptr);
    // Copying a picture has emptied the object clipboard.
    EXPECT_EQ(ObjectClipboard().ItemCount(), 0);
    EXPECT_EQ(ImageClipboard()->Width(), 800);

    // The steps build on each other: the first pastes the picture copied above, the second copies
    // objects, which drops that picture, and pastes them.
    struct Step {
        bool CopyObjects;
        TShapeType Pasted;
    } Steps[] = {{false, shSmall}, {true, shRectangle}};
    for (const Step& S : Steps) {
        if (S.CopyObjects) {
            // The paste before has moved the selection to the new picture, so A must be selected
            // again.
            Doc->ClickShape(selOne, A->Id());
            Doc->Clipboard().CopyShape();
            EXPECT_EQ(ImageClipboard(), nullptr);
        }
        // The same call both times: what is pasted depends only on which clipboard is filled.
        Doc->Clipboard().Paste(5, 5, nullptr, false, false);
        EXPECT_EQ(LastShape(*Doc).ShapeType(), S.Pasted);
    }
    // The view bitmap as composed: the rectangle's outline is in the picture.
    Doc->Clipboard().CopyImage();
    Doc->Clipboard().Paste(0, 0, nullptr, false, false);
    auto& Picture = dynamic_cast<TImgSmall&>(LastShape(*Doc));
    // Compared with the view and not with the raster, which has no outline.
    EXPECT_EQ(Picture.SrcBmp()->Pixel(10, 10), Doc->Bitmap()->Pixel(10, 10));
    EXPECT_EQ(Picture.SRect(), (TRect{0, 0, 800, 600}));
}

TEST_F(Clipboard, PasteFromTheSystemClipboard)
{
    struct Case {
        // Which clipboards hold a picture, and whether the system's is asked for expressly.
        bool SystemBitmap, ImageBitmap, FromClipboard;
        TColor32 Pasted;  // 0: nothing pasted
    } Cases[] = {
        {true, false, false, 0xFF111111},  // no image clipboard: the system's
        {true, true, false, 0xFF222222},   // the image clipboard first
        {true, true, true, 0xFF111111},    // unless asked for the system's
        {false, false, true, 0},           // an empty clipboard pastes nothing
        {false, false, false, 0},
    };
    for (const Case& C : Cases) {
        // The two sources differ only in colour, so the pasted pixel tells which one was used.
        System->Bitmap = C.SystemBitmap ? Solid(7, 5, 0xFF111111) : nullptr;
        SetImageClipboard(C.ImageBitmap ? Solid(7, 5, 0xFF222222) : nullptr);
        // Either picture is enough to enable pasting; the object clipboard is empty throughout.
        EXPECT_EQ(Doc->Clipboard().GetPasteEnabled(), C.SystemBitmap || C.ImageBitmap);
        const Integer Before = Doc->DT()->ItemCount();
        Doc->SetChangedFlag(false);
        Doc->Clipboard().Paste(3, 4, nullptr, C.FromClipboard, false);
        // A paste without content adds no row and leaves the document unchanged.
        if (!C.Pasted) {
            EXPECT_EQ(Doc->DT()->ItemCount(), Before);
            EXPECT_FALSE(Doc->Changed());
            continue;
        }
        auto& Picture = dynamic_cast<TImgSmall&>(LastShape(*Doc));
        // At its own size of 7 x 5 from the point: 3 + 7 = 10, 4 + 5 = 9.
        EXPECT_EQ(Picture.SRect(), (TRect{3, 4, 10, 9}));
        EXPECT_EQ(Picture.SrcBmp()->Pixel(6, 4), C.Pasted);
    }
}

TEST_F(Clipboard, CopyingSelectedPixels)
{
    // The region's edge must be hard, because corner pixels are compared exactly below.
    Doc->NewObjects().Antialiasing = false;
    // An opaque red picture over (20, 20) - (30, 30).
    auto Red = Solid(10, 10, 0xFFFF0000);
    Doc->Clipboard().Paste(20, 20, Red.get(), false, false);
    struct Case {
        // True copies the raster with the objects over it, false the raster alone; only the first
        // sees the red picture.
        bool Merged;
        Integer Feather;
        TColor32 At25;  // pixel (25, 25) of the copy
    } Cases[] = {{false, 0, RasterPixel(25, 25)}, {true, 0, 0xFFFF0000}, {false, 2, RasterPixel(25, 25)},
                 {true, 2, 0xFFFF0000}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "merged " << C.Merged << " feather " << C.Feather);
        // Puts something on the object clipboard, so that its being empty later is due to the
        // copy.
        ObjectClipboard().AddItem(u"1,3");
        TImgSelection* Sel = Select({10, 10, 40, 30});
        Sel->SetFeatherAmount(C.Feather);
        const TRect From = Doc->Clipboard().CopySelection(C.Merged);
        // The work area: a pixel around the region, or three times the feather.
        const Integer M = C.Feather ? 3 * C.Feather : 1, Margin = C.Feather ? M : 0;
        EXPECT_EQ(From, (TRect{10 - M, 10 - M, 40 + M, 30 + M}));
        // A feathered copy keeps its soft margin.
        ASSERT_NE(ImageClipboard(), nullptr);
        EXPECT_EQ(ImageClipboard()->Width(), 30 + 2 * Margin);
        EXPECT_EQ(ImageClipboard()->Height(), 20 + 2 * Margin);
        // The colours (a feathered copy's alpha fades toward the edge).
        auto Opaque = [](TColor32 P) { return P | 0xFF000000; };
        // Margin + 15 is document pixel (25, 25), under the red picture.
        EXPECT_TRUE(NearColour(Opaque(ImageClipboard()->Pixel(Margin + 15, Margin + 15)), C.At25, 1));
        // Document pixel (15, 15) lies outside the red picture, so merged or not it shows the
        // raster.
        EXPECT_TRUE(NearColour(Opaque(ImageClipboard()->Pixel(Margin + 5, Margin + 5)), RasterPixel(15, 15), 1));
        // A hard copy starts exactly at the region's corner; a feathered one is almost transparent
        // there.
        if (!C.Feather) EXPECT_EQ(ImageClipboard()->Pixel(0, 0), RasterPixel(10, 10));
        else EXPECT_LT(ImageClipboard()->Pixel(0, 0) >> 24, 8u);
        EXPECT_EQ(ObjectClipboard().ItemCount(), 0);
        ASSERT_NE(System->Bitmap, nullptr);
        // The system clipboard gets the picture as well. It is laid over an opaque colour there,
        // hence the wider tolerance.
        EXPECT_TRUE(NearColour(System->Bitmap->Pixel(Margin + 15, Margin + 15), C.At25, 2));
        // Copying touches neither the raster nor the selection.
        EXPECT_EQ(Doc->SrcBmp()->Pixel(25, 25), RasterPixel(25, 25));
        // The pixels were copied without being lifted off the raster.
        EXPECT_EQ(Sel->SelBitmap(), nullptr);
    }
}

TEST_F(Clipboard, TransparentPixelsGoToTheSystemClipboardOverTheCanvasColour)
{
    Doc->NewObjects().Antialiasing = false;
    // A 2 x 2 block without any opacity in the corner of the region, then one half-transparent
    // pixel beside it.
    Doc->SrcBmp()->FillRect(10, 10, 12, 12, 0x00000000);
    Doc->SrcBmp()->SetPixel(12, 10, 0x80FFFFFF);
    Select({10, 10, 14, 12});
    Doc->Clipboard().CopySelection(false);
    ASSERT_NE(System->Bitmap, nullptr);
    // Nothing of the pixel itself is visible, so the canvas colour stands there, made opaque.
    EXPECT_EQ(System->Bitmap->Pixel(0, 0), 0xFF123456u);
    // Half white over the canvas colour.
    const TColor32 Half = System->Bitmap->Pixel(2, 0);
    EXPECT_EQ(Half >> 24, 0xFFu);
    // The red channel: (18 + 255) / 2 is 136, give or take one for rounding.
    EXPECT_NEAR(static_cast<int>((Half >> 16) & 0xFF), (0x12 + 0xFF) / 2, 1);
    // The image clipboard keeps the alpha.
    EXPECT_EQ(ImageClipboard()->Pixel(0, 0), 0x00000000u);
}

TEST_F(Clipboard, CuttingAndDeletingSelectedPixels)
{
    Doc->NewObjects().Antialiasing = false;
    struct Case {
        bool Cut;
        // The selected pixels have already been taken off the raster and float in the selection.
        bool Lifted;
        TRect Region;
        bool Cleared;  // raster pixel (12, 12) becomes transparent white
        bool Copied;
    } Cases[] = {
        {true, false, {10, 10, 20, 20}, true, true},
        {false, false, {10, 10, 20, 20}, true, false},
        // Lifted: the floating pixels go (copied when cut), the raster under
        // them is not touched again.
        {true, true, {10, 10, 20, 20}, false, true},
        {false, true, {10, 10, 20, 20}, false, false},
        {true, false, {900, 700, 950, 750}, false, false},  // wholly off the raster
        {false, false, {900, 700, 950, 750}, false, false},
    };
    for (const Case& C : Cases) {
        // Starts over with a new document and empty clipboards, since Copied asks whether this
        // very case filled the image clipboard.
        SetUp();
        Doc->NewObjects().Antialiasing = false;
        TImgSelection* Sel = Select(C.Region);
        if (C.Lifted) {
            TRect D;
            // Lifts the pixels as moving a selection would: the selection takes over its own copy
            // of them.
            Sel->SetSelBitmap(Sel->GetSelectionBitmap(D));
            Doc->SrcBmp()->SetPixel(12, 12, 0xFF445566);  // what lies under the lifted pixels
        }
        // Read after the mark was set, so in the lifted cases this is the mark's colour.
        const TColor32 Before = Doc->SrcBmp()->Pixel(12, 12);
        Doc->SetChangedFlag(false);
        if (C.Cut) Doc->Clipboard().CutSelection();
        else Doc->Clipboard().DeleteSelection();
        // The streamed flags name the failing case: cut, then lifted.
        EXPECT_EQ(Doc->SrcBmp()->Pixel(12, 12), C.Cleared ? 0x00FFFFFFu : Before) << C.Cut << C.Lifted;
        // The right and bottom edges are exclusive, so this pixel just outside the region keeps
        // its colour.
        EXPECT_EQ(Doc->SrcBmp()->Pixel(20, 20), RasterPixel(20, 20));
        // Losing floating pixels is a change too, even though the raster is not touched. A region
        // off the raster changes nothing.
        EXPECT_EQ(Doc->Changed(), C.Cleared || C.Lifted);
        EXPECT_EQ(Sel->SelBitmap(), nullptr);
        EXPECT_EQ(ImageClipboard() != nullptr, C.Copied);
        // Pixel (2, 2) of the copy is document pixel (12, 12). In the lifted case it must be the
        // floating pixel, not the mark beneath it.
        if (C.Copied) EXPECT_EQ(ImageClipboard()->Pixel(2, 2), RasterPixel(12, 12));
    }
}

TEST_F(Clipboard, PicturesAndTextToTheSystemClipboard)
{
    Doc->SrcBmp()->SetPixel(0, 0, 0x00FFFFFF);
    Doc->Draw();
    // Tells the two sources apart: false copies the raster, true the composed view with this blue
    // pixel.
    Doc->Bitmap()->SetPixel(1, 0, 0xFF0000FF);  // only in the composed view

    Doc->Clipboard().CopyImageToClipboard(false);
    ASSERT_NE(System->Bitmap, nullptr);
    EXPECT_EQ(System->Clears, 1);
    EXPECT_EQ(System->Bitmap->Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(System->Bitmap->Pixel(1, 0), RasterPixel(1, 0));
    // The raster's drawing modes must be the same after the copy as before, since the document
    // goes on using this bitmap.
    EXPECT_EQ(Doc->SrcBmp()->DrawMode(), dmOpaque);
    EXPECT_EQ(Doc->SrcBmp()->CombineMode(), cmBlend);

    Doc->Clipboard().CopyImageToClipboard(true);
    EXPECT_TRUE(NearColour(System->Bitmap->Pixel(1, 0), 0xFF0000FF, 1));
    EXPECT_EQ(Doc->Bitmap()->CombineMode(), cmBlend);

    // The current picture object as prepared, over opaque white.
    auto Picture = Solid(4, 4, 0x00000000);
    Doc->Clipboard().Paste(0, 0, Picture.get(), false, false);
    // CopySmallToClipboard works on the current object, not on the selection.
    Doc->SetCurrentShape(LastShape(*Doc).Id());
    Doc->Clipboard().CopySmallToClipboard();
    EXPECT_EQ(System->Bitmap->Width(), 4);
    // A wholly transparent picture comes out white, not in the canvas colour used for the raster
    // above.
    EXPECT_EQ(System->Bitmap->Pixel(1, 1), 0xFFFFFFFFu);

    // Text with a comma, quotes and a character outside ASCII must arrive unaltered.
    Doc->Clipboard().CopyText(u"图 1, \"a\"");
    EXPECT_EQ(System->Text, u"图 1, \"a\"");
}

TEST_F(Clipboard, PastingPropertiesGroupByGroup)
{
    // Every property read below gets a value that a newly drawn rectangle does not have; otherwise
    // a paste could not be told from no paste.
    TImgShape* From = Draw(shRectangle, 0, 0, 9, 9);
    From->SetColor(0x010203);
    From->SetIsOutline(false);
    From->SetOutWidth(7);
    From->SetPenStyle(2);
    From->SetFillColor(0x040506);
    From->SetIsFill(false);
    From->SetOpacity(99);
    From->Effects().SetShadowMode(3);
    From->Effects().SetShadowDistance(12);
    From->Effects().SetShadowInner(true);
    From->Effects().SetReflectMode(2);
    From->Effects().SetReflectHeight(44);
    From->Gradient().SetGradientMode(0);
    From->Gradient().SetGradientColor(u"1/2/3");
    // The comma and the bar could be taken for separators when properties are written as a row of
    // text, so the name must survive them.
    From->Gradient().SetGradientTextureFileName(u"c:\\a,b|c.png");
    Doc->SetCurrentShape(From->Id());
    Doc->Clipboard().CopyProperty();
    // The template remembers the type of its object, which decides where it may be pasted.
    EXPECT_EQ(Doc->Clipboard().CopyProp()->Tag(), shRectangle);

    using Reader = Integer (*)(TImgShape&);
    // Changed lists the properties that a mode must carry over; the loop expects all others to
    // stay different.
    struct Case {
        Integer Mode;
        std::vector<Reader> Changed;
    };
    // Lambdas without captures convert to plain function pointers, which can be compared; the
    // search in the loop below needs that.
    const Reader Color = [](TImgShape& S) { return S.Color(); };
    const Reader Outline = [](TImgShape& S) { return Integer(S.IsOutline()); };
    const Reader Width = [](TImgShape& S) { return S.OutWidth(); };
    const Reader Pen = [](TImgShape& S) { return S.PenStyle(); };
    const Reader Fill = [](TImgShape& S) { return S.FillColor(); };
    const Reader IsFill = [](TImgShape& S) { return Integer(S.IsFill()); };
    const Reader Opacity = [](TImgShape& S) { return S.Opacity(); };
    const Reader Shadow = [](TImgShape& S) { return S.Effects().ShadowMode(); };
    const Reader ShadowDistance = [](TImgShape& S) { return S.Effects().ShadowDistance(); };
    const Reader ShadowInner = [](TImgShape& S) { return Integer(S.Effects().ShadowInner()); };
    const Reader Reflect = [](TImgShape& S) { return S.Effects().ReflectMode(); };
    const Reader ReflectHeight = [](TImgShape& S) { return S.Effects().ReflectHeight(); };
    const Reader Gradient = [](TImgShape& S) { return S.Gradient().GradientMode(); };
    // A reader returns a number, so a text is reduced to whether it is the source's: 1 for From, 0
    // for an untouched rectangle.
    const Reader GradientColor = [](TImgShape& S) { return Integer(S.Gradient().GradientColor() == u"1/2/3"); };
    const Reader Texture = [](TImgShape& S) { return Integer(S.Gradient().GradientTextureFileName() == u"c:\\a,b|c.png"); };
    const std::vector<Reader> All = {Color,          Outline,     Width,   Pen,           Fill,
                                     IsFill,         Opacity,     Shadow,  ShadowDistance, ShadowInner,
                                     Reflect,        ReflectHeight, Gradient, GradientColor, Texture};
    // Modes 1 to 8 each paste one group of properties, mode 0 all of them.
    const Case Cases[] = {
        {1, {Color, Outline}}, {2, {Width}},   {3, {Pen}},
        {4, {Fill, IsFill}},   {5, {Opacity}}, {6, {Shadow, ShadowDistance, ShadowInner}},
        {7, {Reflect, ReflectHeight}}, {8, {Gradient, GradientColor, Texture}}, {0, All},
    };
    for (const Case& C : Cases) {
        // Two new rectangles for each mode, so nothing pasted earlier can hide a missing property.
        TImgShape* To = Draw(shRectangle, 50, 50, 59, 59);
        TImgShape* Other = Draw(shRectangle, 70, 70, 79, 79);
        // Only To is selected; Other shows that unselected objects are left alone.
        Doc->ClickShape(selOne, To->Id());
        To->SetChanged2(false);
        Doc->SetChangedFlag(false);
        ASSERT_TRUE(Doc->Clipboard().GetPastePropEnabled());
        Doc->Clipboard().PasteProperty(C.Mode);
        for (Reader R : All) {
            const bool Expected = std::find(C.Changed.begin(), C.Changed.end(), R) != C.Changed.end();
            // Checks both directions: what belongs to the group was copied, and nothing else was.
            EXPECT_EQ(R(*To) == R(*From), Expected) << "mode " << C.Mode;
            EXPECT_EQ(R(*Other) == R(*From), false) << "unselected, mode " << C.Mode;
        }
        EXPECT_TRUE(To->Changed2());
        EXPECT_TRUE(Doc->Changed());
    }
}

TEST_F(Clipboard, PastingEverythingOntoATextCopiesTheFontButNotTheText)
{
    auto* From = dynamic_cast<TImgText*>(Draw(shText, 0, 0, 99, 49));
    auto* To = dynamic_cast<TImgText*>(Draw(shText, 200, 0, 299, 49));
    ASSERT_NE(From, nullptr);
    ASSERT_NE(To, nullptr);
    // The comma checks that the text does not upset the cells of the copied properties.
    From->SetText(u"From, with a comma");
    To->SetText(u"To");
    From->SetFontName(u"Courier New");
    From->SetFontSize(31);
    From->SetFontBold(true);
    From->SetOpacity(77);
    Doc->SetCurrentShape(From->Id());
    Doc->Clipboard().CopyProperty();
    Doc->ClickShape(selOne, To->Id());
    ASSERT_TRUE(Doc->Clipboard().GetPastePropEnabled());
    // One group alone leaves the font.
    Doc->Clipboard().PasteProperty(5);
    // Mode 5 carries the opacity and nothing of the font.
    EXPECT_EQ(To->Opacity(), 77);
    EXPECT_NE(To->FontName(), u"Courier New");
    Doc->Clipboard().PasteProperty(0);
    EXPECT_EQ(To->FontName(), u"Courier New");
    EXPECT_EQ(To->FontSize(), 31);
    EXPECT_TRUE(To->FontBold());
    // The text is content and not a property, so even mode 0 leaves it.
    EXPECT_EQ(To->Text(), u"To");
}

TEST_F(Clipboard, WhenPropertiesCanBePasted)
{
    TImgShape* Rect = Draw(shRectangle, 0, 0, 9, 9);
    TImgShape* Rect2 = Draw(shRectangle, 20, 0, 29, 9);
    TImgShape* Ellipse = Draw(shEllipse, 40, 0, 49, 9);
    // Drawing has left an object selected; this clears the selection.
    Doc->SelectShape(selNone, 0);
    EXPECT_FALSE(Doc->Clipboard().GetPastePropEnabled());  // no template
    Doc->SetCurrentShape(Rect->Id());
    Doc->Clipboard().CopyProperty();
    struct Case {
        // Pasting needs at least one selected object, and each must be of the template's type: an
        // ellipse among rectangles is enough to disable it.
        std::vector<TImgShape*> Selected;
        bool Enabled;
    } Cases[] = {
        {{}, false}, {{Rect2}, true}, {{Rect, Rect2}, true}, {{Ellipse}, false}, {{Rect2, Ellipse}, false},
    };
    for (const Case& C : Cases) {
        Doc->SelectShape(selNone, 0);
        // Clicks add up after the selection was cleared, so exactly the listed objects are
        // selected.
        for (TImgShape* S : C.Selected) Doc->ClickShape(selMulti, S->Id());
        EXPECT_EQ(Doc->Clipboard().GetPastePropEnabled(), C.Enabled) << C.Selected.size();
    }
    // Nothing is copied without a current object in the table.
    Doc->SetCurrentShape(Ellipse->Id());
    TRow Ids;
    Ids.AddItem(Ellipse->Id());
    Doc->DeleteShapes(Ids);
    Doc->Clipboard().CopyProperty();
    // The failed copy has left the earlier template in place instead of emptying it.
    EXPECT_EQ(Doc->Clipboard().CopyProp()->Tag(), shRectangle);
}

TEST_F(Clipboard, AShortTemplatePastesOnlyTheModes)
{
    TImgShape* To = Draw(shRectangle, 0, 0, 9, 9);
    // Values that must survive, as the template has no cells for them.
    To->Effects().SetShadowDistance(5);
    To->Effects().SetReflectHeight(6);
    To->Gradient().SetGradientColor(u"9");
    // A template of 70 cells (from an old document): the modes only.
    Doc->Clipboard().CopyProp()->Init(String(69, u','), u',');
    // Columns 27, 28 and 29 hold the shadow, reflection and gradient modes, and all lie within the
    // 70 cells.
    for (auto [Col, Value] : {std::pair{27, 4}, {28, 3}, {29, 2}})
        Doc->Clipboard().CopyProp()->GetItem(Col)->SetValue(Value);
    // CopyProperty was not called, so the type has to be set by hand.
    Doc->Clipboard().CopyProp()->SetTag(shRectangle);
    Doc->ClickShape(selOne, To->Id());
    // Asks for everything, but only what the template has cells for is pasted: the modes change,
    // the distance, height and colour stay.
    Doc->Clipboard().PasteProperty(0);
    EXPECT_EQ(To->Effects().ShadowMode(), 4);
    EXPECT_EQ(To->Effects().ShadowDistance(), 5);
    EXPECT_EQ(To->Effects().ReflectMode(), 3);
    EXPECT_EQ(To->Effects().ReflectHeight(), 6);
    EXPECT_EQ(To->Gradient().GradientMode(), 2);
    EXPECT_EQ(To->Gradient().GradientColor(), u"9");
}

TEST_F(Clipboard, TheRasterBecomesTheOriginal)
{
    // The name of the file the old original came from; it no longer applies once the raster
    // replaces that picture.
    Doc->DT()->GetProp(ObjProp::OriFileName)->SetText(u"c:\\photo.jpg");
    // Marks the raster, to show that the original is taken from its present pixels.
    Doc->SrcBmp()->SetPixel(3, 3, 0xFF0000FF);
    // Both flags are cleared so that the checks below see only what the command sets.
    Doc->Thumbnail().SetOriBmpThumbChanged(false);
    Doc->SetModified(false);
    Integer Fired = 0;
    Doc->Events().OnOriBmpChanged = [&](TObject* Sender) {
        // The event must name the document itself as its sender.
        EXPECT_EQ(Sender, Doc.get());
        ++Fired;
    };
    Doc->SrcBmpToOriBmp();
    EXPECT_EQ(Doc->OriBmp()->Width(), 800);
    EXPECT_EQ(Doc->OriBmp()->Pixel(3, 3), 0xFF0000FFu);
    EXPECT_TRUE(Doc->Thumbnail().OriBmpThumbChanged());
    EXPECT_TRUE(Doc->Changed());
    // The two flags are separate: the command sets Changed but leaves Modified alone.
    EXPECT_FALSE(Doc->Modified());
    EXPECT_EQ(Doc->DT()->GetProp(ObjProp::OriFileName)->Text(), u"");
    EXPECT_EQ(Fired, 1);
}

}  // namespace
