/*
 * Builds image documents from a blank canvas, a clipboard picture, an image file, a stream or a
 * sidecar, then checks the state they start in and how they answer changes. A test makes a view
 * first and then the document on it, because the document puts a layer into that view and takes it
 * out when it is destroyed. Rows are added or read next. InitBitmap has to run before the canvas
 * colour or the watermark's position and pixels are checked, as it works them out. Process-wide
 * state is limited to the picture hook, the loaded texts and a few temporary files, which the
 * tests using the hook or the files put back or delete.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "DocumentTestView.h"
#include "EnglishTexts.h"
#include "StoredDocument.h"
#include "document/ImageSmall.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "framework/runtime/SysUtils.h"

namespace {
// Restores the hooks a test replaced.
struct HooksGuard {
    // The copy is taken when the guard is constructed, so the guard has to be declared before the
    // test assigns a hook.
    TImageDrawHooks Saved = ImageDrawHooks;
    // Runs also when an ASSERT leaves the test early, so a replaced hook cannot leak into the next
    // test.
    ~HooksGuard() { ImageDrawHooks = Saved; }
};

// Returns a W by H picture with one ARGB colour in each pixel. The caller owns it and hands out
// raw pointers with get(), so it must outlive the calls that read it.
std::unique_ptr<TCustomBitmap32> SolidPicture(Integer W, Integer H, TColor32 Color)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetSize(W, H);
    B->Clear(Color);
    return B;
}
}  // namespace

// Checks the starting state of a new document three ways: transparent, filled with one colour, and
// tiled with a pattern.
TEST(ImageDraw, BlankCanvas)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 40, 30, true);
    EXPECT_EQ(Doc->SrcBmp()->Width(), 40);
    EXPECT_EQ(Doc->SrcBmp()->Pixel(0, 0), 0x00FFFFFFu);  // transparent white, not black
    EXPECT_EQ(Doc->SrcBmp()->Pixel(39, 29), 0x00FFFFFFu);
    EXPECT_TRUE(Doc->OriBmp()->SameContent(Doc->SrcBmp()));
    // Changed and Modified are separate flags: a new canvas counts as changed although nobody has
    // edited it yet.
    EXPECT_TRUE(Doc->Changed());  // a new document
    EXPECT_FALSE(Doc->Modified());
    EXPECT_EQ(Doc->FileDT()->ItemCount(), 5);
    EXPECT_EQ(Doc->FileDT()->GetItem(0)->ItemCount(), 20);
    EXPECT_EQ(Doc->DT()->PropCount(), 50);
    EXPECT_TRUE(Doc->DT()->GetProp(ObjProp::CanvasTransparent)->AsBool());
    EXPECT_EQ(Doc->File().FileType(), ifUnknown);
    EXPECT_EQ(Doc->ShapeId(), -1);
    EXPECT_EQ(Doc->NewObjects().CropRateIndex, -2);
    EXPECT_EQ(PointerOf(*Doc).GradientStart.X, NoStartPoint);
    Doc->InitBitmap();
    // The raster is transparent white with alpha 0, yet the canvas colour is reported opaque.
    // Transparency is told by its own property.
    EXPECT_EQ(Doc->CanvasColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(Doc->CanvasTransparent());
    EXPECT_EQ(Doc->Bitmap()->Width(), 40);
    EXPECT_EQ(Doc->SrcBmpRect(), (TRect{0, 0, 40, 30}));

    // The colour argument has red in its low byte while bitmap pixels are ARGB, so 0x0000FF
    // becomes 0xFFFF0000.
    auto Red = NewBlankDocument(View, 4, 4, false, 0x0000FF);
    EXPECT_EQ(Red->SrcBmp()->Pixel(1, 1), 0xFFFF0000u);
    Red->InitBitmap();
    EXPECT_EQ(Red->CanvasColor(), 0xFFFF0000u);
    EXPECT_FALSE(Red->CanvasTransparent());

    // A pattern is tiled from the top-left corner.
    TCustomBitmap32 Pattern;
    Pattern.SetSize(2, 2);
    Pattern.Clear(0xFF00FF00);
    Pattern.SetPixel(0, 0, 0xFF0000FF);
    // The pattern is 2 by 2 with one blue pixel at (0, 0). Canvas pixel (2, 2) maps to (2 % 2, 2 %
    // 2) = (0, 0) and is blue; (3, 2) maps to (1, 0) and is green. The odd size 5 also shows that
    // the last tile is cut off at the edge.
    TImageDraw Tiled(&View, TImageDrawOptions{.Width = 5, .Height = 5, .CanvasPattern = &Pattern});
    EXPECT_EQ(Tiled.SrcBmp()->Pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(Tiled.SrcBmp()->Pixel(3, 2), 0xFF00FF00u);
    EXPECT_EQ(Tiled.SrcBmp()->Pixel(4, 4), 0xFF0000FFu);
}

// Checks the layer a document adds to its view and the small pictures it prepares for drawing
// handles. The inner block ends the document's life while the view still exists, so the layer
// count can be read afterwards.
TEST(ImageDraw, ControlLayerAndHandlePictures)
{
    TTestView View;
    {
        auto Doc = NewBlankDocument(View, 10, 10, false);
        ASSERT_EQ(View.Layers()->Count(), 1);
        EXPECT_EQ(Doc->ControlLayer()->LayerOptions(), LOB_VISIBLE);
        EXPECT_EQ(Doc->ControlMode(), cmObject);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpY.get()->Width(), 7);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpY.get()->Pixel(3, 3), 0xFFFFFF00u);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpY.get()->Pixel(0, 3), 0xFF000000u);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpW.get()->Width(), 6);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpB.get()->Pixel(3, 3), 0xFF87CEEBu);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpW2.get()->Pixel(3, 3), 0xFFFFFFFFu);  // the disc's middle
        EXPECT_LT(Doc->HandlePictures().CtrBmpW2.get()->Pixel(0, 0) >> 24, 128u);    // the corner, mostly outside
        EXPECT_EQ(Doc->HandlePictures().CtrBmpG2.get()->DrawMode(), dmBlend);
        // The discs and the diamond are centred on their middle pixel: each is
        // its own mirror image, and the handles drawn 3 (4) pixels up and left
        // of a point sit on it.
        for (TCustomBitmap32* Round : {Doc->HandlePictures().CtrBmpW2.get(), Doc->HandlePictures().CtrBmpY2.get(), Doc->HandlePictures().CtrBmpG2.get(), Doc->HandlePictures().CtrBmpY3.get()}) {
            // The mirror of x is N - 1 - x, so with an odd width such as 7 the middle column 3
            // maps onto itself.
            const Integer N = Round->Width();
            for (Integer y = 0; y < N; ++y)
                for (Integer x = 0; x < N; ++x) {
                    EXPECT_EQ(Round->Pixel(x, y), Round->Pixel(N - 1 - x, y)) << N << ": " << x << "," << y;
                    EXPECT_EQ(Round->Pixel(x, y), Round->Pixel(x, N - 1 - y)) << N << ": " << x << "," << y;
                }
            // The mask drops alpha, so only the colour is compared and a partly covered rim pixel
            // passes as well.
            EXPECT_EQ(Round->Pixel(0, N / 2) & 0x00FFFFFF, 0u);  // the black rim at the sides
        }
        EXPECT_EQ(Doc->HandlePictures().CtrBmpY2.get()->Pixel(3, 3), 0xFFFFFF00u);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpY3.get()->Pixel(4, 4), 0xFFFFFF00u);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpAH.get()->Pixel(0, 3), 0xFF0000FFu);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpAH.get()->Pixel(12, 1), 0xFF0000FFu);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpAH.get()->Pixel(6, 0) >> 24, 0u);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpAV.get()->Width(), 7);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpAV.get()->Height(), 15);
        EXPECT_EQ(Doc->HandlePictures().CtrBmpAV.get()->Pixel(3, 0), 0xFF0000FFu);
        // The brush is made of diagonal stripes four pixels wide. In row 0 the pixels 0 to 3 are
        // black; in row 1 they are 0 to 2 and 7. The sum repeats after 8, so copies laid side by
        // side join without a seam.
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 8; ++x)
                EXPECT_EQ(Doc->HandlePictures().BrushBitmap.get()->Pixel(x, y), (x + y) % 8 < 4 ? 0xFF000000u : 0xFFFFFFFFu);
    }
    EXPECT_EQ(View.Layers()->Count(), 0);  // the layer leaves with the document
}

TEST(ImageDraw, LastRowDecidesCropAndSelection)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 10, 10, false);
    EXPECT_FALSE(Doc->CropExists());
    AddObject(*Doc, 1, shCrop);
    AddObject(*Doc, 2, shRectangle);
    EXPECT_FALSE(Doc->CropExists());  // a crop below the top row does not count
    AddObject(*Doc, 3, shSelection);
    EXPECT_TRUE(Doc->SelectionExists());
    EXPECT_FALSE(Doc->CropExists());
    // SetCurrentShape and this lookup work with ids, while GetItem wants a row index, hence the
    // step through IndexOfShapeId.
    for (Integer Id : {1, 2, 3})
        ImageDrawRows::RowShape(Doc->DT()->GetItem(Doc->IndexOfShapeId(Id)))->Select();
    // Both counts read the same three selected ids. The document's own count takes each of them,
    // whereas the function below it ends at 2.
    EXPECT_EQ(Doc->ObjectSelectedCount(), 3);
    EXPECT_EQ(ShapeSelectedCount(*Doc->DT(), *Doc->SelectedIds()), 2);  // only the top row counts
}

TEST(ImageDraw, Counts)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 10, 10, false);
    TImgShape* Pencil = AddObject(*Doc, 1, shLines);
    AddObject(*Doc, 2, shSmall);
    AddObject(*Doc, 3, shRectangle, false, true);  // hidden
    AddObject(*Doc, 4, shCrop);
    struct Want {
        Integer Shape, Editable, Vector, Bitmap;
    };
    // Compares the four counts together, so each step also shows which of them must stay as they
    // were.
    auto Check = [&](Want W) {
        EXPECT_EQ(ShapeCount(*Doc->DT()), W.Shape);
        EXPECT_EQ(ShapeEditableCount(*Doc->DT()), W.Editable);
        EXPECT_EQ(VectorObjectCount(*Doc->DT()), W.Vector);
        EXPECT_EQ(BitmapObjectCount(*Doc->DT()), W.Bitmap);
    };
    // Four rows exist, but the hidden rectangle and the crop on top are left out. The pencil
    // stroke is the vector object and the small picture the bitmap object.
    Check({2, 2, 1, 1});
    Pencil->SetFixed(true);  // a fixed pencil stroke counts in ShapeCount only
    Check({2, 1, 0, 1});
    // A row without its object yet is judged by its cells.
    TRow* Row = Doc->DT()->AddItem(u"9,15,,0,0");
    (void)Row;
    // Against the check before, the new row raises the shape, editable and vector counts by one
    // and leaves the bitmap count at 1.
    Check({3, 2, 1, 1});
}

TEST(ImageDraw, ChangeFlagsAndEvents)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 10, 10, false);
    String Log;
    Doc->Events().OnChanged = [&](TObject*) { Log += u"C"; };
    Doc->Events().OnShapeStateChanged = [&](TImageDraw*) { Log += u"S"; };
    Doc->Events().OnTimeStringChanged = [&](TObject*) { Log += u"T"; };
    // A new document starts out changed. The flag is cleared here so that the next call can be
    // seen to set it again.
    Doc->SetChangedFlag(false);
    // The argument decides Modified, not Changed: with false the document still becomes changed,
    // but does not count as modified.
    Doc->SetChanged(false);
    EXPECT_TRUE(Doc->Changed());
    EXPECT_FALSE(Doc->Modified());
    Doc->SetChanged(true);
    EXPECT_TRUE(Doc->Modified());
    Doc->ShapeStateChanged();
    Doc->SetTimeString(u"1 s");
    // The string fixes the order as well as the number of events: two change events, then the
    // shape state event, one more change event, and the time event last.
    EXPECT_EQ(Log, u"CCSCT");
    EXPECT_EQ(Doc->TimeString(), u"1 s");
}

TEST(ImageDraw, CurrentShapeAndLookups)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 10, 10, false);
    TImgShape* A = AddObject(*Doc, 5, shEllipse, false, false, u"Logo");
    EXPECT_EQ(Doc->GetShapeByName(u"Logo"), A);
    EXPECT_EQ(Doc->GetShapeByName(u"None"), nullptr);
    // An id is not a position: the shape with id 5 sits in row 0, and an unknown id gives -1.
    EXPECT_EQ(Doc->IndexOfShapeId(5), 0);
    EXPECT_EQ(Doc->IndexOfShapeId(6), -1);
    Doc->SetCurrentShape(5);
    EXPECT_EQ(Doc->Shape(), A);
    EXPECT_EQ(Doc->ShapeType(), shEllipse);
    A->SetSRect({0, 0, 4, 5});
    // The selection size is the area of the current shape's rectangle, here 4 x 5 = 20.
    EXPECT_EQ(Doc->Selection().SelectionSize(), 20);
    Doc->SetCurrentShape(-1);
    EXPECT_EQ(Doc->Shape(), nullptr);
    EXPECT_EQ(Doc->ShapeType(), shNone);
    // Comma and bar are replaced by the control characters 0x1A and 0x1B and restored on reading.
    // The literals are split because b and c are hex digits and would otherwise be taken into the
    // escape before them.
    EXPECT_EQ(EscapeCellText(u"a,b|c"), u"a\x1A" u"b\x1B" u"c");
    EXPECT_EQ(UnescapeCellText(u"a\x1A" u"b\x1B" u"c"), u"a,b|c");
}

TEST(ImageDraw, FloatCellsUseAPointAndReadBoth)
{
    // The second argument is the largest number of decimals: 12.34567 is rounded to 12.346, and
    // -0.5 gets no trailing zeros.
    EXPECT_EQ(FloatToCellText(12.34567, 3), u"12.346");
    EXPECT_EQ(FloatToCellText(-0.5, 3), u"-0.5");
    EXPECT_FLOAT_EQ(CellTextToFloat(u"1.25"), 1.25f);
    EXPECT_FLOAT_EQ(CellTextToFloat(u"1,25"), 1.25f);  // written under a comma locale
    // Text that is not a number gives the fallback passed as second argument; without one, as for
    // the empty text below, the result is 0.
    EXPECT_FLOAT_EQ(CellTextToFloat(u"x", 7), 7.0f);
    EXPECT_FLOAT_EQ(CellTextToFloat(u""), 0.0f);
}

TEST(ImageDraw, FromClipboardAndFromFile)
{
    TTestView View;
    auto Pic = SolidPicture(6, 4, 0xFF123456);
    TImageDraw Clip(&View,
                    TImageDrawOptions{
                        .ClipboardPicture = Pic.get(), .FromClipboard = true, .Transparent = true, .LanguageIndex = 1});
    EXPECT_TRUE(Clip.SrcBmp()->SameContent(Pic.get()));
    EXPECT_TRUE(Clip.Changed());
    // Transparent was asked for above, but a clipboard picture does not take it over. The file
    // case further down does.
    EXPECT_FALSE(Clip.DT()->GetProp(ObjProp::CanvasTransparent)->AsBool());
    EXPECT_EQ(Clip.DT()->GetProp(ObjProp::CanvasColor)->Value(), 0xFFFFFF);
    EXPECT_EQ(Clip.LanguageIndex(), 1);

    // The comma in the name is deliberate: the stored file name must come back escaped as 0x1A.
    // The braces around the stream below close it, so the bytes are on disk before the document
    // opens the file.
    std::filesystem::path File = std::filesystem::temp_directory_path() / "lm_doc,one.png";
    { std::ofstream(File, std::ios::binary) << "PNGBYTES"; }
    String Name = UTF8ToString(File.string());
    // The eight bytes written are no real picture. The pixels come from Decoded, while the file
    // itself shows up as the 8 bytes of OriBmpFileMS.
    TImageDraw Doc(&View, TImageDrawOptions{.ImageFile = Name, .Decoded = Pic.get(), .Transparent = true});
    EXPECT_FALSE(Doc.Changed());  // opened from a file
    EXPECT_EQ(Doc.File().FileType(), ifPng);
    // The sidecar's name is the whole image name with an ending added, so the image's own
    // extension stays in it.
    EXPECT_EQ(Doc.File().Profile(), Name + u".vuxa");
    EXPECT_EQ(Doc.DT()->GetProp(ObjProp::OriFileName)->Text(), u"lm_doc\x1A" u"one.png");
    ASSERT_NE(Doc.OriBmpFileMS(), nullptr);
    EXPECT_EQ(Doc.OriBmpFileMS()->Size(), 8);
    EXPECT_TRUE(Doc.DT()->GetProp(ObjProp::CanvasTransparent)->AsBool());
    EXPECT_TRUE(Doc.SrcBmp()->SameContent(Pic.get()));
    // The file must be gone before the next document is made, because that one uses the same name
    // to test a missing file.
    std::filesystem::remove(File);

    // A file that does not exist counts as none: a blank canvas.
    TImageDraw Gone(&View, TImageDrawOptions{.ImageFile = Name, .Decoded = Pic.get(), .Width = 3, .Height = 2});
    // Decoded is 6 pixels wide; the width 3 shows that it was ignored and the requested canvas
    // size used.
    EXPECT_EQ(Gone.SrcBmp()->Width(), 3);
    EXPECT_TRUE(Gone.Changed());
}

TEST(ImageDraw, ReadersOfSidecarsAndStreams)
{
    LoadEnglishTexts();  // the refusals' wording
    TTestView View;
    TMemoryStream Stream;
    // The document's own reader: an empty stream is damaged.
    EXPECT_THROW(TImageDraw(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = 24}), EImageDraw);

    // What is stored: file information, rows with their objects (a
    // watermark row of the older layout and a selection on top), guides and a ruler.
    auto Stored = [](TStoredDocument& F, bool Compressed) {
        TDataTable Info;
        Info.Init(5, 20);
        // This cell holds the stored bits per pixel. The stream document passes -1 and reports
        // this 32; the sidecar document passes 24 and reports 24 instead.
        Info.GetItem(0)->GetItem(9)->SetValue(32);
        F.FileInfo = Info.ToString(true);
        F.Table.SetPropCount(50);
        F.Table.GetProp(ObjProp::HorzGuides)->SetText(u"10.20");
        // The parts are separated by points: -1 switches the ruler on, then come the x and y of
        // its first point, (1, 2), and of its second, (3, 4).
        F.Table.GetProp(ObjProp::Ruler)->SetText(u"-1.1.2.3.4");
        TCustomBitmap32 Raster;
        Raster.SetSize(8, 8);
        Raster.Clear(0xFF102030);
        // The raster is packed with zlib for the sidecar and left plain for the stream, as the two
        // readers expect.
        F.Src = Compressed ? Zlib(BitmapStream(Raster)) : BitmapStream(Raster);
        for (auto [Id, Kind, Name] : {std::tuple{1, shSmall, u"Watermark"}, {2, shSelection, u""}}) {
            // The row is added with empty cells first, so that the cells written below exist.
            TRow* Row = F.Table.AddItem(u",,,,,,,,,,,,,");
            Row->GetItem(ObjCol::Id)->SetValue(Id);
            Row->GetItem(ObjCol::Kind)->SetValue(Kind);
            Row->GetItem(ObjCol::Name)->SetText(Name);
        }
    };
    TStoredDocument InStream;
    Stored(InStream, false);
    FillStream(Stream, StoredDocumentBytes(InStream, true));
    TImageDraw FromStream(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = -1});
    EXPECT_EQ(FromStream.SrcBmpBitsPixelPer(), 32);
    EXPECT_TRUE(FromStream.Changed());
    // Two rows were stored. The one left is the selection, which the next lines find under id 2,
    // current and selected.
    ASSERT_EQ(FromStream.DT()->ItemCount(), 1);  // the watermark row is gone
    EXPECT_TRUE(FromStream.SelectionExists());  // kept from a stream, and current
    EXPECT_EQ(FromStream.ShapeId(), 2);
    EXPECT_EQ(FromStream.ObjectSelectedCount(), 1);
    EXPECT_EQ(FromStream.Guides().HorzGuidesRow()->ItemCount(), 2);
    EXPECT_EQ(FromStream.Guides().HorzGuidesRow()->GetItem(1)->Value(), 20);
    EXPECT_EQ(FromStream.Guides().VertGuidesRow()->ItemCount(), 0);
    EXPECT_TRUE(FromStream.Guides().RulerEnabled());
    EXPECT_EQ(FromStream.Guides().RulerP2(), (TPoint{3, 4}));

    // The image file needs only one byte but has to exist, since a missing file would lead to a
    // blank canvas and the sidecar would not be read.
    std::filesystem::path File = std::filesystem::temp_directory_path() / "lm_doc_sidecar.jpg";
    { std::ofstream(File, std::ios::binary) << "x"; }
    const String Image = UTF8ToString(File.string());
    TStoredDocument InFile;
    Stored(InFile, true);
    WriteFileBytes(Image + u".vuxa", StoredDocumentBytes(InFile));
    TImageDraw FromSidecar(&View, TImageDrawOptions{.ImageFile = Image, .BitsPerPixel = 24});
    EXPECT_EQ(FromSidecar.SrcBmpBitsPixelPer(), 24);
    // Neither stored row survives here: the watermark row is dropped as it was from the stream,
    // and the selection as well.
    EXPECT_EQ(FromSidecar.DT()->ItemCount(), 0);  // selections are not restored from a sidecar
    EXPECT_FALSE(FromSidecar.Changed());
    EXPECT_EQ(FromSidecar.OriBmpFileMS(), nullptr);
    std::filesystem::remove(File);
    DeleteFile(Image + u".vuxa");
}

TEST(ImageDraw, ShortRowsFromAReaderReadAsEmpty)
{
    LoadEnglishTexts();  // the refusals' wording
    // A damaged document: rows, properties and file information shorter than
    // their layout, a ruler of two values.
    TStoredDocument Short;
    // The usual layout has 50 properties. With 18, whatever lies beyond must read as empty without
    // reaching past the end.
    Short.PropertyCount = 18;
    Short.Table.SetPropCount(18);
    Short.Table.GetProp(ObjProp::Ruler)->SetText(u"-1.5");
    Short.Table.AddItem(u"1");
    TMemoryStream Stream;
    FillStream(Stream, StoredDocumentBytes(Short, true));
    TTestView View;
    TRow ShortWatermark;
    // The row says the watermark is on but stops after the file name, so its settings are missing.
    ShortWatermark.Init(u"-1,x", u',');
    TImageDraw Doc(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = -1, .WatermarkRow = &ShortWatermark});
    // With -1 the stored value is asked for; the file information is too short to hold one, so the
    // result is 0.
    EXPECT_EQ(Doc.SrcBmpBitsPixelPer(), 0);
    EXPECT_EQ(ShapeCount(*Doc.DT()), 1);
    EXPECT_FALSE(Doc.CropExists());
    EXPECT_EQ(Doc.GetShapeByName(u"Watermark"), nullptr);
    EXPECT_TRUE(Doc.Guides().RulerEnabled());
    // After the switch the ruler's text holds a single number, which becomes x of the first point.
    // The three missing values read as 0.
    EXPECT_EQ(Doc.Guides().RulerP1(), (TPoint{5, 0}));
    EXPECT_EQ(Doc.Guides().RulerP2(), (TPoint{0, 0}));
    EXPECT_FALSE(Doc.Watermark().Enabled());  // no decoder: nothing to show
    Doc.InitBitmap();
    EXPECT_FALSE(Doc.CanvasTransparent());
}

TEST(ImageDraw, WatermarkPlacement)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 1000, 800, false);
    auto Pic = SolidPicture(100, 50, 0xFFFF0000);
    Doc->SetChangedFlag(false);
    // Location 3 is the bottom right corner, and the two fives are margins in percent of the
    // canvas.
    Doc->Watermark().AddWatermarkPicture(Pic.get(), WatermarkSettings(0, 3, 5, 5, 0, 0, 0, 200, false, 0));
    EXPECT_TRUE(Doc->Watermark().Enabled());
    EXPECT_TRUE(Doc->Changed());
    EXPECT_FALSE(Doc->Modified());
    Doc->InitBitmap();
    // The margins are 5% of 1000 and of 800, that is 50 and 40. Right is 1000 - 50 = 950 and left
    // 950 - 100 = 850; bottom is 800 - 40 = 760 and top 760 - 50 = 710.
    EXPECT_EQ(Doc->Watermark().Shape()->SRect(), (TRect{850, 710, 950, 760}));
    // The opacity is kept as the bitmap's master alpha, so the pixels themselves stay fully
    // opaque.
    EXPECT_EQ(Doc->Watermark().Bitmap()->MasterAlpha(), 200u);
    EXPECT_EQ(Doc->Watermark().Bitmap()->Pixel(850, 710), 0xFFFF0000u);
    EXPECT_EQ(Doc->Watermark().Bitmap()->Pixel(849, 710), 0x00FFFFFFu);
    EXPECT_EQ(Doc->Watermark().Bitmap()->Pixel(949, 759), 0xFFFF0000u);

    struct Case {
        Integer Location;
        TPoint Corner;
    };
    // Location 4 centres the picture and uses no margins: (1000 - 100) / 2 = 450 and (800 - 50) /
    // 2 = 375.
    const Case Cases[] = {{0, {50, 40}}, {1, {850, 40}}, {2, {50, 710}}, {4, {450, 375}}};
    for (const Case& C : Cases) {
        Doc->Watermark().AddWatermarkPicture(Pic.get(), WatermarkSettings(0, C.Location, 5, 5, 0, 0, 0, 255, false, 0));
        Doc->InitBitmap();
        EXPECT_EQ(Doc->Watermark().Shape()->SRect().Left, C.Corner.X) << C.Location;
        EXPECT_EQ(Doc->Watermark().Shape()->SRect().Top, C.Corner.Y) << C.Location;
    }

    // A picture of size 0 switches the watermark off.
    TCustomBitmap32 Empty;
    Doc->Watermark().AddWatermarkPicture(&Empty, WatermarkSettings(0, 0, 0, 0, 0, 0, 0, 255, false, 0));
    EXPECT_FALSE(Doc->Watermark().Enabled());
    Doc->InitBitmap();
    EXPECT_TRUE(Doc->Watermark().Bitmap()->Empty());
}

TEST(ImageDraw, WatermarkTiles)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 500, 300, false);
    auto Pic = SolidPicture(100, 60, 0xFF00FF00);
    Pic->SetPixel(0, 0, 0xFF0000FF);  // marks each tile's corner
    // The leading 1 selects tiling, and 20 and 10 are the gaps. Tiles therefore step by 100 + 20 =
    // 120 across and 60 + 10 = 70 down. Corners at x = 480 or y = 280 would still lie on the
    // canvas, but no tile is expected to start there.
    Doc->Watermark().AddWatermarkPicture(Pic.get(), WatermarkSettings(1, 0, 0, 0, 20, 10, 0, 255, false, 0));
    Doc->InitBitmap();
    const TCustomBitmap32* L = Doc->Watermark().Bitmap();
    for (Integer y = 0; y < 300; ++y)
        for (Integer x = 0; x < 500; ++x) {
            bool Corner = L->Pixel(x, y) == 0xFF0000FFu;
            bool Expected = (x == 0 || x == 120 || x == 240 || x == 360) && (y == 0 || y == 70 || y == 140 || y == 210);
            ASSERT_EQ(Corner, Expected) << x << "," << y;
        }
    // Spacing that undoes the tile's width still steps forward (a settings
    // file may hold anything): one tile per pixel column, and it ends.
    auto Small = NewBlankDocument(View, 40, 30, false);
    auto Dot = SolidPicture(4, 4, 0xFF00FF00);
    Dot->SetPixel(0, 0, 0xFF0000FF);
    // Width 4 plus gap -10 would give a step of -6, which could not reach the far edge. The step
    // is held at one pixel instead.
    Small->Watermark().AddWatermarkPicture(Dot.get(), WatermarkSettings(1, 0, 0, 0, -10, -10, 0, 255, false, 0));
    Small->InitBitmap();
    // Tiles overlap here, and merging at full alpha may lose a step: judge by the main channel.
    TColor32 Corner = Small->Watermark().Bitmap()->Pixel(38, 28), Inside = Small->Watermark().Bitmap()->Pixel(39, 29);
    // The last tile starts at (38, 28), so its blue corner shows there, and the pixel one right
    // and one down is that tile's green inside.
    EXPECT_GT(Corner & 0xFF, 0xF0u);
    EXPECT_LT((Corner >> 8) & 0xFF, 0x10u);
    EXPECT_GT((Inside >> 8) & 0xFF, 0xF0u);
    EXPECT_LT(Inside & 0xFF, 0x10u);
    // A transparent colour key.
    Doc->Watermark().AddWatermarkPicture(Pic.get(), WatermarkSettings(0, 0, 0, 0, 0, 0, 0, 255, true, 0x00FF00));
    Doc->InitBitmap();
    // The key colour is removed from the shape's own source picture: green gets alpha 0 and the
    // blue marker stays opaque.
    EXPECT_EQ(Doc->Watermark().Shape()->SrcBmp()->Pixel(5, 5) >> 24, 0u);
    EXPECT_EQ(Doc->Watermark().Shape()->SrcBmp()->Pixel(0, 0), 0xFF0000FFu);
}

TEST(ImageDraw, WatermarkRowAtCreation)
{
    HooksGuard Guard;
    ImageDrawHooks.LoadPicture = [](const String& FileName) {
        return FileName == u"wm,1.png" ? SolidPicture(10, 10, 0xFFFFFFFF) : std::make_unique<TCustomBitmap32>();
    };
    TTestView View;
    TRow Off;
    Off.Init(u"0,wm\x1A" u"1.png,0,3,5,5,0,0,0,255,0,0", u',');
    auto A = NewBlankDocument(View, 100, 100, false, 0xFFFFFF, &Off);
    EXPECT_FALSE(A->Watermark().Enabled());
    TRow On;
    On.Init(u"-1,wm\x1A" u"1.png,0,3,5,5,0,0,0,255,0,0", u',');
    auto B = NewBlankDocument(View, 100, 100, false, 0xFFFFFF, &On);
    EXPECT_TRUE(B->Watermark().Enabled());
    B->InitBitmap();
    // Margins are 5% of 100, so the 10 pixel picture ends at 95 and starts at 85.
    EXPECT_EQ(B->Watermark().Shape()->SRect(), (TRect{85, 85, 95, 95}));
}

TEST(ImageDraw, OriginalThumbnail)
{
    TTestView View;
    auto Doc = NewBlankDocument(View, 400, 200, false, 0x00FF00);
    EXPECT_TRUE(Doc->Thumbnail().OriBmpThumbChanged());
    Doc->Thumbnail().MakeThumbOfOriBmp(100, 100);
    EXPECT_EQ(Doc->Thumbnail().OriBmpThumb()->Width(), 100);
    // The picture is shrunk by one factor for both sides: 400 x 200 into a box of 100 x 100 gives
    // 1/4, hence 100 x 50.
    EXPECT_EQ(Doc->Thumbnail().OriBmpThumb()->Height(), 50);
    EXPECT_FALSE(Doc->Thumbnail().OriBmpThumbChanged());
    Doc->Thumbnail().MakeThumbOfOriBmp(100, 100);  // not stale: kept
    EXPECT_EQ(Doc->Thumbnail().OriBmpThumb()->Width(), 100);
    // Asked for another size, it is made for that size.
    Doc->Thumbnail().MakeThumbOfOriBmp(10, 10);
    EXPECT_EQ(Doc->Thumbnail().OriBmpThumb()->Width(), 10);
    EXPECT_EQ(Doc->Thumbnail().OriBmpThumb()->Height(), 5);

    // Read from the original itself, the thumbnail has the pixels of the
    // shrink through a copy; an original within the box is copied whole.
    TCustomBitmap32& Original = *Doc->OriBmp();
    // Neighbouring pixels differ, so a shifted or wrongly scaled row cannot pass the byte
    // comparison as it could with one flat colour. Alpha is forced to full.
    for (Integer Y = 0; Y < Original.Height(); ++Y)
        for (Integer X = 0; X < Original.Width(); ++X)
            Original.SetPixel(X, Y, 0xFF000000 | Cardinal(X * 0x10307 + Y * 0x3101 + (X ^ Y)));
    for (auto [BoxW, BoxH] : {std::pair{100, 100}, std::pair{77, 33}, std::pair{400, 200}}) {
        SCOPED_TRACE(BoxW);
        // The flag is raised by hand so that the thumbnail is made from the new pixels and not
        // kept from an earlier call.
        Doc->Thumbnail().SetOriBmpThumbChanged(true);
        Doc->Thumbnail().MakeThumbOfOriBmp(BoxW, BoxH);
        TCustomBitmap32 Expected;
        FitBitmap32(&Original, &Expected, BoxW, BoxH);
        const TCustomBitmap32& Thumb = *Doc->Thumbnail().OriBmpThumb();
        ASSERT_EQ(Thumb.Width(), Expected.Width());
        ASSERT_EQ(Thumb.Height(), Expected.Height());
        // Four bytes are compared for each pixel. The sizes are asserted first, because with
        // unequal sizes the comparison could read past the smaller picture.
        EXPECT_EQ(0, std::memcmp(Thumb.Bits(), Expected.Bits(), size_t(Thumb.Width()) * Thumb.Height() * 4));
    }
}

TEST(ImageDraw, ThumbnailWorkerEndsBeforeTheDocument)
{
    // The worker reads the original image while the document is switched
    // away; the document waits for it before it frees anything (the
    // sanitizers see any read after the free).
    TTestView View;
    // Declared outside the loop because the callbacks hold a reference to it, and atomic because
    // the worker may raise it while the test runs on.
    std::atomic<Integer> Done{0};
    for (Integer i = 0; i < 10; ++i) {
        auto Doc = NewBlankDocument(View, 300, 200, false);
        Doc->Thumbnail().MakeThumbOfOriBmpAsync(64, 64, [&] { ++Done; });
        // Even rounds read the thumbnail under the lock; odd rounds go straight to destroying the
        // document, most likely while the worker is still busy.
        if (i % 2 == 0) {
            // The reader takes the lock while the worker may be writing.
            auto Lock = Doc->Thumbnail().LockOriBmp();
            // The width is at most 64 whether or not the worker has finished. The lock is released
            // at the end of this block, before the document's destructor waits for the worker.
            EXPECT_LE(Doc->Thumbnail().OriBmpThumb()->Width(), 64);
        }
    }
    // No sleep or polling is needed: each document waited for its worker as it was destroyed, so
    // the ten callbacks have run by now.
    EXPECT_EQ(Done.load(), 10);
}
