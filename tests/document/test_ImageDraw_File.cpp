// The document file beside a saved image and the document stream: a saved
// document reopens equal, the bytes lie where the layout puts them, older
// files read with their migrations, damaged files open the image alone, and
// a save that fails leaves the previous files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include <libdeflate.h>

#include "AnsiCodePage.h"
#include "ChineseText.h"
#include "DocumentFileHooks.h"
#include "HeapPeak.h"
#include "RectangleRows.h"
#include "TallRleBmp.h"
#include "DocumentTestView.h"
#include "EnglishTexts.h"
#include "SaveFaults.h"
#include "StoredDocument.h"
#include "document/ImageEllipse.h"
#include "document/ImageLine.h"
#include "document/ImagePolygon.h"
#include "document/ImageRectangle.h"
#include "document/ImageSmall.h"
#include "document/ImageText.h"
#include "document/ObjectCounts.h"
#include "foundation/Global.h"
#include "foundation/HyCrypUtils.h"
#include "foundation/PictureFault.h"
#include "foundation/SaveFault.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/graphics/PictureLimit.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/ZLibStreams.h"

#ifdef _WIN32
#include "framework/runtime/win/SystemErrorText.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// ---- Files and bytes

RawByteString FileBytes(const String& Name)
{
    TMemoryStream M;
    M.LoadFromFile(Name);
    return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

RawByteString Inflate(const RawByteString& Z)
{
    TMemoryStream In, Out;
    In.WriteBuffer(Z.data(), static_cast<Integer>(Z.size()));
    ZDecompressStream(&Out, &In);
    return RawByteString(static_cast<const char*>(Out.Memory()), static_cast<size_t>(Out.Size()));
}

std::unique_ptr<TCustomBitmap32> Picture(Integer W, Integer H, uint32_t Seed)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetSize(W, H);
    std::mt19937 Random(Seed);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) B->SetPixel(x, y, 0xFF000000u | (Random() & 0xFFFFFF));
    return B;
}

bool SamePixels(TCustomBitmap32* A, TCustomBitmap32* B) { return A->SameContent(B); }

// ---- The image side, as the platform gives it: every format is written as
// a BMP here, and kept original files are decoded as BMP.

struct TSaveCall {
    TImageFormat Format;
    Integer Param;
    TColor32 FirstPixel;
};
std::vector<TSaveCall> SaveCalls;
bool FailImageWrite = false;

void SaveImageFile(TCustomBitmap32* Bitmap, const String& FileName, TImageFormat Format, Integer Param)
{
    SaveCalls.push_back({Format, Param, Bitmap->Empty() ? 0 : Bitmap->Pixel(0, 0)});
    if (FailImageWrite) throw EWriteError(u"Cannot write file \"" + FileName + u"\".");
    // Straight to the file: a failing disk in a test is the document file's.
    TFileStream File(FileName, fmCreate);
    Bitmap->SaveToStream(&File, true);
}

Int64 LastJpegQuality = -1;
Int64 JpegSize(TCustomBitmap32* Bitmap, Integer Quality)
{
    LastJpegQuality = Quality;
    return Bitmap->Pixel(0, 0) == 0xFFFFFFFF ? 1000 + Quality : -1;  // white: flattened as it should be
}

class DocumentFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ImageDrawHooks;
        ImageDrawHooks.SaveImageFile = &SaveImageFile;
        ImageDrawHooks.DecodePicture = &DecodeBmpPicture;
        ImageDrawHooks.JpegSize = &JpegSize;
        // Refusals are worded from the language table.
        LoadEnglishTexts();
        SaveCalls.clear();
        FailImageWrite = false;
        std::random_device Device;
        Folder = GetTempDirectory() + u"lm_docfile_" + IntToStr(static_cast<Integer>(Device() % 100000000)) + u"\\";
        ForceDirectories(Folder);
        Defaults = std::make_unique<TDataTable>();
        for (Integer k = 0; k < ShapeTypeCount; ++k) {
            TRow* R = Defaults->AddItem(String(99, u','));
            for (auto [Col, Value] : {std::pair{14, 0xFF0000}, {15, 0x00FF00}, {16, 255}, {18, 2}, {20, -1},
                                      {21, -1}, {27, -1}, {28, -1}, {29, -1}, {98, 15}})
                R->GetItem(Col)->SetValue(Value);
        }
    }
    void TearDown() override
    {
        ImageDrawHooks = Saved;
        for (const String& F : FilesIn()) DeleteFile(Folder + F);
        RemoveDir(ExcludeTrailingPathDelimiter(Folder));
    }

    std::vector<String> FilesIn()
    {
        std::vector<String> Names;
        TSearchRec R;
        if (FindFirst(Folder + u"*", faAnyFile, R) == 0) {
            do
                if (R.Name != u"." && R.Name != u"..") Names.push_back(R.Name);
            while (FindNext(R) == 0);
            FindClose(R);
        }
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    // Opens the image file Name as the program does: decoded, then its document file read.
    std::unique_ptr<TImageDraw> Open(const String& Name)
    {
        TCustomBitmap32 Decoded;
        Decoded.LoadFromFile(Name);
        auto Doc = std::make_unique<TImageDraw>(
            &View, TImageDrawOptions{.ImageFile = Name, .Decoded = &Decoded, .BitsPerPixel = -1});
        Doc->InitBitmap();
        Doc->Draw();
        return Doc;
    }

    // A document opened from a new image file Name (W x H, no document file).
    std::unique_ptr<TImageDraw> OpenNew(const String& Name, Integer W, Integer H, uint32_t Seed)
    {
        Picture(W, H, Seed)->SaveToFile(Name, true);
        auto Doc = Open(Name);
        Doc->NewObjects().Styles.PropDT = Defaults.get();
        return Doc;
    }

    TImgShape* Draw(TImageDraw& Doc, TShapeType Kind, Integer X1, Integer Y1, Integer X2, Integer Y2,
                    Integer Style = 0)
    {
        Defaults->GetItem(Kind)->GetItem(24)->SetValue(Style);
        Doc.CreateShape(Kind);
        Doc.DrawShape(X1, Y1, X2, Y2);
        if (auto* P = dynamic_cast<TImgPolygon*>(Doc.Shape()))
            for (TPoint N : {TPoint{X1, Y1}, TPoint{X2, Y1 + 5}, TPoint{X1 + 9, Y2}}) P->AddNewPoint(N.X, N.Y);
        Doc.CreateShapeOver(false);
        return Doc.Shape();
    }

    // One object of every kind that has an object class, saved selections
    // with Chinese names, guides, a ruler, a changed raster.
    void Populate(TImageDraw& Doc);

    TImageDrawHooks Saved;
    TAnsiCodePageScope CodePage{1252};
    TTestView View;
    String Folder;
    std::unique_ptr<TDataTable> Defaults;
};

// A picture as text to compare: its size and the CRC-32 of all its pixels
// (none read from a picture without any).
String PictureText(TCustomBitmap32& B)
{
    const uint32_t Crc = B.Empty() || !B.Bits() ? 0 : libdeflate_crc32(0, B.Bits(), size_t(B.Width()) * B.Height() * 4);
    return Format(u"picture %d x %d %x", {B.Width(), B.Height(), static_cast<Integer>(Crc)});
}

// The pictures of a document's picture objects, in table order.
std::vector<String> PictureObjects(TImageDraw& Doc)
{
    std::vector<String> C;
    for (Integer i = 0; i < Doc.DT()->ItemCount(); ++i)
        if (auto* S = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc.DT()->GetItem(i))))
            C.push_back(PictureText(*S->SrcBmp()));
    return C;
}

// Everything the document keeps, as texts to compare.
std::vector<String> Contents(TImageDraw& Doc)
{
    Doc.StoreShapeGeometry();
    std::vector<String> C;
    for (Integer i = 0; i < Doc.DT()->ItemCount(); ++i) {
        TRow* Row = Doc.DT()->GetItem(i);
        C.push_back(Row->ToString(true));
        if (auto* S = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Row))) C.push_back(PictureText(*S->SrcBmp()));
    }
    C.push_back(Doc.SelectionDT()->ToString(true));
    C.push_back(Doc.DT()->PropertyRow()->ToString(true));
    return C;
}

void DocumentFile::Populate(TImageDraw& Doc)
{
    auto Draw = [&](TShapeType K, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Style) {
        return this->Draw(Doc, K, X1, Y1, X2, Y2, Style);
    };
    Draw(shArrow, 10, 10, 60, 40, 3);
    Draw(shLine, 15, 50, 70, 20, 0);
    Draw(shRectangle, 20, 20, 80, 60, 4)->SetAngle(12.5f);
    Draw(shEllipse, 5, 30, 40, 70, 2);
    Draw(shPolygon, 30, 10, 90, 50, 0);
    Draw(shHLRect, 40, 40, 90, 70, 0);
    auto Small = Picture(9, 7, 5);
    TRow Row;
    Row.Init(String(99, u','), u',');
    for (auto [Col, Value] : {std::pair{1, Integer(shSmall)}, {10, 3}, {11, 4}, {12, 30}, {13, 24}, {16, 200}})
        Row.GetItem(Col)->SetValue(Value);
    ASSERT_TRUE(Doc.CreateShapeAuto(Row.ToString(true), Small.get(), 0, 0));
    Draw(shCrop, 2, 2, 50, 50, 0);
    TRow* Sel = Doc.SelectionDT()->AddItem(u"x");
    Sel->Init(std::vector<String>{u"选区一", u"1.1.5.5", u"-1", u"0", u"", u"", u"", u""});
    Doc.SelectionDT()->AddItem(u"second,2.2.4.4,0,3,,,,");
    Doc.Guides().CreateGuides(0, 33, true);
    Doc.Guides().CreateGuides(44, 0, false);
    Doc.Guides().CreateRuler(1, 2, 30, 40);
    Doc.SrcBmp()->FillRectS(0, 0, 8, 8, 0xFF123456);
    Doc.SetSrcBmpChanged(true);
    Doc.Draw();
}

// ---------------------------------------------------------------------------

TEST_F(DocumentFile, ASavedDocumentReopensEqual)
{
    const String Image = Folder + u"picture.png";
    auto Doc = OpenNew(Image, 96, 80, 1);
    const RawByteString Original = FileBytes(Image);
    Populate(*Doc);
    Integer ChangedEvents = 0;
    Doc->Events().OnChanged = [&](TObject*) { ++ChangedEvents; };
    ASSERT_TRUE(Doc->Changed());
    ASSERT_TRUE(Doc->File().Save());
    EXPECT_FALSE(Doc->Changed());
    EXPECT_EQ(ChangedEvents, 1);
    EXPECT_EQ(FilesIn(), (std::vector<String>{u"picture.png", u"picture.png.vuxa"}));  // no temporaries left
    const std::vector<String> Before = Contents(*Doc);

    auto Again = Open(Image);
    EXPECT_FALSE(Again->Changed());
    EXPECT_EQ(Again->MsgString(), String());
    EXPECT_EQ(Contents(*Again), Before);
    EXPECT_EQ(Again->SelectionDT()->GetItem(0)->GetItem(0)->Text(), u"选区一");
    EXPECT_EQ(Again->DT()->ItemCount(), 8);
    EXPECT_TRUE(Again->CropExists());
    EXPECT_TRUE(SamePixels(Again->SrcBmp(), Doc->SrcBmp()));
    EXPECT_TRUE(SamePixels(Again->OriBmp(), Doc->OriBmp()));
    // The original file's bytes are kept as they were read.
    ASSERT_NE(Again->OriBmpFileMS(), nullptr);
    EXPECT_EQ(RawByteString(static_cast<const char*>(Again->OriBmpFileMS()->Memory()),
                            static_cast<size_t>(Again->OriBmpFileMS()->Size())),
              Original);
    EXPECT_EQ(Again->Guides().HorzGuidesRow()->ToString(true), u"33");
    EXPECT_EQ(Again->Guides().RulerP2(), (TPoint{30, 40}));
    EXPECT_EQ(Again->SrcBmpBitsPixelPer(), 24);  // PNG from an opaque canvas
    // Saved again unchanged, the document file describes the same document.
    ASSERT_TRUE(Again->File().Save());
    EXPECT_EQ(Contents(*Open(Image)), Before);
}

TEST_F(DocumentFile, TheStreamRoundTrips)
{
    struct Case {
        const char* Name;
        bool FromFile;  // else a blank canvas that was never saved
    };
    for (const Case& C : {Case{"opened from a file", true}, Case{"never saved", false}}) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TImageDraw> Doc;
        if (C.FromFile) {
            Doc = OpenNew(Folder + u"s.bmp", 64, 48, 2);
        } else {
            Doc = NewBlankDocument(View, 64, 48, true);
            Doc->NewObjects().Styles.PropDT = Defaults.get();
            Doc->InitBitmap();
        }
        Populate(*Doc);
        std::unique_ptr<TMemoryStream> Stream = std::make_unique<TMemoryStream>();
        Doc->File().SaveToStream(Stream);
        ASSERT_NE(Stream, nullptr);
        EXPECT_TRUE(Doc->Changed());  // a stream is no save
        const std::vector<String> Before = Contents(*Doc);
        TImageDraw Back(&View, TImageDrawOptions{.Stream = Stream.get(),
                                                 .ImageFile = C.FromFile ? Folder + u"s.bmp" : String(),
                                                 .BitsPerPixel = -1});
        EXPECT_TRUE(Back.Changed());
        EXPECT_EQ(Contents(Back), Before);
        EXPECT_TRUE(SamePixels(Back.SrcBmp(), Doc->SrcBmp()));
        EXPECT_TRUE(SamePixels(Back.OriBmp(), Doc->OriBmp()));
        EXPECT_EQ(Back.FileDT()->GetItem(0)->GetItem(0)->Text(), String());  // version 0 stays: never saved
        EXPECT_EQ(Back.OriBmpFileMS() != nullptr, C.FromFile);
        DeleteFile(Folder + u"s.bmp");
    }
}

TEST_F(DocumentFile, TheFileLiesWhereTheLayoutSays)
{
    const String Image = Folder + u"l.jpg";
    auto Doc = OpenNew(Image, 40, 30, 3);
    const RawByteString Original = FileBytes(Image);
    Populate(*Doc);
    ASSERT_TRUE(Doc->File().Save());
    const RawByteString F = FileBytes(Image + u".vuxa");
    auto Int = [&](size_t At) {
        int32_t V;
        std::memcpy(&V, F.data() + At, 4);
        return static_cast<Int64>(V);
    };
    const size_t N = F.size();
    ASSERT_GT(N, 12u);
    EXPECT_EQ(Int(N - 4), 999999999);
    const Int64 L1 = Int(N - 8);
    TDataTable Info;
    Info.Init(PwdDecryptStr(AnsiToString(F.substr(N - 8 - L1, L1)), String()));
    ASSERT_GT(Info.ItemCount(), 0);
    // The version that says the picture record below is the writer's own.
    EXPECT_EQ(Info.GetItem(0)->GetItem(0)->Text(), u"19");
    EXPECT_EQ(Info.GetItem(0)->GetItem(9)->Text(), u"24");
    const Int64 L2 = Int(N - 12 - L1);
    // The picture it goes with, recorded within the table's five rows of
    // twenty cells that earlier versions read (and carry over unread): the
    // image file's size and CRC-32.
    ASSERT_EQ(Info.ItemCount(), 5);
    for (Integer i = 0; i < 5; ++i) EXPECT_EQ(Info.GetItem(i)->ItemCount(), 20);
    const RawByteString ImageBytes = FileBytes(Image);
    EXPECT_EQ(Info.GetItem(0)->GetItem(13)->Text(), IntToStr(static_cast<Int64>(ImageBytes.size())));
    EXPECT_EQ(Info.GetItem(0)->GetItem(14)->Text(), UIntToStr(libdeflate_crc32(0, ImageBytes.data(), ImageBytes.size())));
    // The record's own check: the CRC-32 of its two texts.
    const UTF8String Record =
        UTF8Encode(Info.GetItem(0)->GetItem(13)->Text() + u"/" + Info.GetItem(0)->GetItem(14)->Text());
    EXPECT_EQ(Info.GetItem(0)->GetItem(16)->Text(), UIntToStr(libdeflate_crc32(0, Record.data(), Record.size())));
    for (Integer i : {1, 2, 3, 4, 5, 6, 7, 8, 15, 17, 18, 19})
        EXPECT_EQ(Info.GetItem(0)->GetItem(i)->Text(), String());
    TDataTable Table;
    Table.Init(UTF8ToString(F.substr(N - 12 - L1 - L2, L2)));
    const TRow& P = *Table.PropertyRow();
    const Int64 OriSize = StrToInt(P.GetItem(3)->Text()), SrcSize = StrToInt(P.GetItem(2)->Text());
    const Int64 SelSize = StrToInt(P.GetItem(47)->Text());
    Int64 Pictures = 0;
    std::vector<std::pair<Int64, Int64>> PictureBlocks;
    for (Integer i = 0; i < Table.ItemCount(); ++i)
        if (Table.GetItem(i)->GetItem(1)->Value() == shSmall) {
            const Int64 Size = StrToInt(Table.GetItem(i)->GetItem(44)->Text());
            PictureBlocks.push_back({OriSize + SrcSize + Pictures, Size});
            Pictures += Size;
        }
    ASSERT_EQ(PictureBlocks.size(), 1u);
    // The blocks fill the file from offset 0 up to the texts.
    EXPECT_EQ(OriSize + SrcSize + Pictures + SelSize + L2 + 4 + L1 + 4 + 4, static_cast<Int64>(N));
    EXPECT_EQ(F.substr(0, static_cast<size_t>(OriSize)), Original);
    EXPECT_EQ(Inflate(F.substr(OriSize, SrcSize)), BitmapStream(*Doc->SrcBmp()));
    for (Integer i = 0; i < Doc->DT()->ItemCount(); ++i)
        if (auto* S = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc->DT()->GetItem(i))))
            EXPECT_EQ(Inflate(F.substr(PictureBlocks[0].first, PictureBlocks[0].second)), BitmapStream(*S->SrcBmp()));
    const RawByteString Sel = F.substr(OriSize + SrcSize + Pictures, SelSize);
    EXPECT_EQ(Sel.rfind("<Selection>", 0), 0u);
    EXPECT_EQ(Sel.substr(Sel.size() - 12), "</Selection>");
}

// ---- Older files

// A row of Count cells with the listed ones set.
String RowText(Integer Count, std::initializer_list<std::pair<Integer, const char16_t*>> Cells)
{
    TRow Row;
    Row.Init(String(static_cast<size_t>(Count - 1), u','), u',');
    for (auto [Index, Text] : Cells) Row.GetItem(Index)->SetText(Text);
    return Row.ToString(true);
}

String FileInfoText(const char16_t* Version)
{
    TDataTable T;
    T.Init(5, 20);
    T.GetItem(0)->GetItem(0)->SetText(Version);
    T.GetItem(0)->GetItem(9)->SetText(u"8");
    return T.ToString(true);
}

TEST_F(DocumentFile, OlderFilesReadWithTheirMigrations)
{
    auto Raster = Picture(20, 10, 7), Ori = Picture(20, 10, 8), Small = Picture(3, 2, 9);
    // The rows: a line (pen 2, arrow 4; its old colour in cell 9), a
    // picture (its block size in the old cell 29), a text.
    auto Rows = [&](TStoredDocument& F, bool Old) {
        F.Table.AddItem(RowText(60, {{0, u"1"}, {1, u"5"}, {9, u"255"}, {10, u"2"}, {11, u"4"}, {12, u"12"},
                                     {13, u"9"}, {24, u"0"}, {35, u"2"}, {30, u"4"}}));
        const RawByteString Z = Zlib(BitmapStream(*Small));
        F.Table.AddItem(RowText(Old ? 60 : 100, {{0, u"2"}, {1, u"8"}, {10, u"1"}, {11, u"1"}, {12, u"4"}, {13, u"3"},
                                                 {Old ? 29 : 44, IntToStr(static_cast<Integer>(Z.size())).c_str()}}));
        F.Pictures = Z;
        F.Table.AddItem(RowText(Old ? 60 : 100, {{0, u"3"}, {1, u"9"}, {10, u"0"}, {12, u"10"}}));
        F.Src = Zlib(BitmapStream(*Raster));
    };
    struct Case {
        const char* Name;
        const char16_t* Version;  // file-information version; null: the older layout
        const char16_t* OldVersion;  // property 0 of the older layout
        bool Migrated, TextDefaults, HasOri;
    };
    const Case Cases[] = {
        {"older layout, version 10", nullptr, u"10", true, true, false},
        {"older layout, version 12", nullptr, u"12", true, true, true},
        {"version 14", u"14", nullptr, true, true, true},
        {"version 15", u"15", nullptr, false, true, true},
        {"version 17", u"17", nullptr, false, false, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStoredDocument F;
        Rows(F, C.Migrated);
        if (C.HasOri) F.Ori = Zlib(BitmapStream(*Ori));
        if (C.Version) {
            F.FileInfo = FileInfoText(C.Version);
        } else {
            F.Table.SetPropCount(50);
            for (auto [Prop, Value] : {std::pair{0, C.OldVersion}, {20, u"9"}, {21, u"-1"}, {22, u"24"}, {5, u"32"}})
                F.Table.GetProp(Prop)->SetText(Value);
        }
        const String Image = Folder + u"old.bmp";
        Raster->SaveToFile(Image, true);
        WriteFileBytes(Image + u".vuxa", StoredDocumentBytes(F));
        auto Doc = Open(Image);
        ASSERT_EQ(Doc->MsgString(), String());
        ASSERT_EQ(Doc->DT()->ItemCount(), 3);
        const TRow& Line = *Doc->DT()->GetItem(0);
        const TRow& Text = *Doc->DT()->GetItem(2);
        const TRow& Info = *Doc->FileDT()->GetItem(0);
        EXPECT_TRUE(SamePixels(Doc->SrcBmp(), Raster.get()));
        EXPECT_EQ(SamePixels(Doc->OriBmp(), Ori.get()), C.HasOri);
        EXPECT_EQ(Doc->OriBmp()->Empty(), !C.HasOri);
        auto* Pic = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc->DT()->GetItem(1)));
        ASSERT_NE(Pic, nullptr);
        EXPECT_TRUE(SamePixels(Pic->SrcBmp(), Small.get()));
        if (C.Migrated) {
            EXPECT_EQ(Line.GetItem(24)->Text(), u"10");  // pen 2 with arrow 4
            EXPECT_EQ(Line.GetItem(50)->Text(), u"255");  // the colour moved
            EXPECT_EQ(Line.GetItem(9)->Text(), String());
            EXPECT_EQ(Line.GetItem(45)->Text(), String());
            EXPECT_EQ(Line.GetItem(25)->Text(), u"7");  // the centre
            EXPECT_EQ(Line.GetItem(26)->Text(), u"6.5");
            EXPECT_EQ(Line.ItemCount(), 100);
            EXPECT_EQ(Line.GetItem(27)->Text(), u"-1");
            EXPECT_EQ(Line.GetItem(90)->Text(), u"26367/65535/26367");
            EXPECT_EQ(Text.GetItem(55)->Text(), u"0");
            EXPECT_EQ(Text.GetItem(56)->Text(), u"1");
        } else {
            EXPECT_EQ(Line.GetItem(24)->Text(), u"0");
        }
        EXPECT_EQ(Text.GetItem(60)->Text(), C.TextDefaults ? u"26367/65535/26367" : u"");
        EXPECT_EQ(Text.GetItem(65)->Text(), C.TextDefaults ? u"15" : u"");
        EXPECT_EQ(Info.GetItem(0)->Text(), C.Version && !C.TextDefaults ? C.Version : u"16");
        if (!C.Version) {
            // The file information is rebuilt from the table's properties.
            EXPECT_EQ(Info.GetItem(10)->Text(), u"9");
            EXPECT_TRUE(Info.GetItem(11)->AsBool());
            EXPECT_EQ(Info.GetItem(12)->Text(), u"24");
            EXPECT_EQ(Doc->SrcBmpBitsPixelPer(), 32);
        } else {
            EXPECT_EQ(Doc->SrcBmpBitsPixelPer(), 8);
        }
        Doc.reset();
        DeleteFile(Image);
        DeleteFile(Image + u".vuxa");
    }
}

TEST_F(DocumentFile, CalloutPointsOfEarlyVersionsMoveWithTheirFrame)
{
    // A thought bubble on the frame (100, 200)-(300, 300) whose trail end is
    // stored as (5, 5): relative to the frame before version 13.
    auto Raster = Picture(8, 6, 13);
    struct Case {
        const char* Name;
        const char16_t* Version;
        Integer Cells, PointsCol;  // rows before version 15 have 60 cells, their points in 38
        TPoint Point;
    };
    const Case Cases[] = {
        {"version 1", u"1", 60, 38, {105, 205}},
        {"version 12", u"12", 60, 38, {105, 205}},
        {"version 13", u"13", 60, 38, {5, 5}},
        {"version 17", u"17", 100, 53, {5, 5}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStoredDocument F;
        F.Src = Zlib(BitmapStream(*Raster));
        F.FileInfo = FileInfoText(C.Version);
        const String Row = RowText(C.Cells, {{0, u"1"}, {1, u"13"}, {10, u"100"}, {11, u"200"}, {12, u"300"},
                                             {13, u"300"}, {24, u"8"}});
        F.Table.AddItem(Row)->GetItem(C.PointsCol)->SetText(u"5.5");
        const String Image = Folder + u"c.bmp";
        Raster->SaveToFile(Image, true);
        WriteFileBytes(Image + u".vuxa", StoredDocumentBytes(F));
        auto Doc = Open(Image);
        auto* T = dynamic_cast<TImgText*>(ImageDrawRows::RowShape(Doc->DT()->GetItem(0)));
        ASSERT_NE(T, nullptr);
        ASSERT_EQ(T->PointsCount(), 1);
        EXPECT_EQ(T->Callout().FPoints[0], C.Point);
        Doc.reset();
        DeleteFile(Image + u".vuxa");
    }
    // A stream of a document never saved (version 0) restores its points as they are.
    auto Doc = NewBlankDocument(View, 64, 48, true);
    Doc->NewObjects().Styles.PropDT = Defaults.get();
    Doc->InitBitmap();
    Doc->DT()->AddItem(RowText(100, {{0, u"1"}, {1, u"13"}, {10, u"10"}, {11, u"20"}, {12, u"50"}, {13, u"40"},
                                     {24, u"8"}, {53, u"5.5"}}));
    Doc->CreateShapeObjects(-1);
    std::unique_ptr<TMemoryStream> Stream = std::make_unique<TMemoryStream>();
    Doc->File().SaveToStream(Stream);
    ASSERT_NE(Stream, nullptr);
    TImageDraw Back(&View, TImageDrawOptions{.Stream = Stream.get(), .BitsPerPixel = -1});
    auto* T = dynamic_cast<TImgText*>(ImageDrawRows::RowShape(Back.DT()->GetItem(0)));
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->Callout().FPoints[0], (TPoint{5, 5}));
}

TEST_F(DocumentFile, DocumentFilesOfTheOlderNamesMoveIntoPlace)
{
    auto Raster = Picture(6, 5, 11);
    TStoredDocument F;
    F.Src = Zlib(BitmapStream(*Raster));
    F.FileInfo = FileInfoText(u"17");
    F.Table.AddItem(RowText(100, {{0, u"4"}, {1, u"3"}, {10, u"1"}, {12, u"3"}}));
    const RawByteString Bytes = StoredDocumentBytes(F);
    struct Case {
        const char* Name;
        const char16_t* Older;  // the name the file has, after the folder
    };
    for (const Case& C : {Case{"name without extension", u"m.qelm"}, Case{"full name", u"m.png.qelm"}}) {
        SCOPED_TRACE(C.Name);
        const String Image = Folder + u"m.png";
        Raster->SaveToFile(Image, true);
        WriteFileBytes(Folder + C.Older, Bytes);
        auto Doc = Open(Image);
        EXPECT_EQ(Doc->DT()->ItemCount(), 1);
        EXPECT_EQ(FilesIn(), (std::vector<String>{u"m.png", u"m.png.vuxa"}));
        Doc.reset();
        DeleteFile(Image + u".vuxa");
    }
    // A move whose target exists is left alone: the current file is read.
    const String Image = Folder + u"m.png";
    WriteFileBytes(Image + u".qelm", "old");
    WriteFileBytes(Image + u".vuxa", Bytes);
    EXPECT_EQ(Open(Image)->DT()->ItemCount(), 1);
    EXPECT_EQ(FileBytes(Image + u".qelm"), "old");
}

// ---- The picture a document file goes with

// The file information and table of a document file, to change and write back.
struct TTrailer {
    RawByteString Blocks;  // everything before the object table
    TDataTable Table, Info;
};
void ReadTrailer(const RawByteString& F, TTrailer& T)
{
    const size_t N = F.size();
    int32_t L1, L2;
    std::memcpy(&L1, F.data() + N - 8, 4);
    std::memcpy(&L2, F.data() + N - 12 - L1, 4);
    T.Info.Init(PwdDecryptStr(AnsiToString(F.substr(N - 8 - L1, static_cast<size_t>(L1))), String()));
    T.Table.Init(UTF8ToString(F.substr(N - 12 - L1 - L2, static_cast<size_t>(L2))));
    T.Blocks = F.substr(0, N - 12 - L1 - L2);
}
RawByteString TrailerBytes(TTrailer& T)
{
    const RawByteString Table = UTF8Encode(T.Table.ToString(true));
    const RawByteString Info = StringToAnsi(PwdEncryptStrRandom(T.Info.ToString(true), String()));
    return T.Blocks + Table + Int32Bytes(static_cast<int32_t>(Table.size())) + Info +
           Int32Bytes(static_cast<int32_t>(Info.size())) + Int32Bytes(999999999);
}

// A document file opens with the picture it was saved with, or a copy of the
// two: a picture replaced since by another (same name, other content) opens
// as it is on disk, without the objects, and its document file goes aside
// (kept, never deleted) with a word to the user; saving then writes the
// picture as the user sees it. Document files that record no picture of
// their own open as they always did.
TEST_F(DocumentFile, ADocumentFileOpensOnlyWithThePictureItWasSavedWith)
{
    struct Case {
        const char* Name;
        // Done to the saved picture Image and its document file; returns the
        // picture to open.
        std::function<String(const String& Image)> Change;
        bool Aside;  // the picture opens alone, the document file goes aside
    };
    const auto Replace = [](uint32_t Seed, Integer W, Integer H) {
        return [=](const String& Image) {
            Picture(W, H, Seed)->SaveToFile(Image, true);
            return Image;
        };
    };
    // The document file's texts changed as Change says, then the picture replaced.
    const auto Retrailed = [&](std::function<void(TTrailer&)> Change, uint32_t Seed) {
        return [=](const String& Image) {
            TTrailer T;
            ReadTrailer(FileBytes(Image + u".vuxa"), T);
            Change(T);
            WriteFileBytes(Image + u".vuxa", TrailerBytes(T));
            return Replace(Seed, 96, 80)(Image);
        };
    };
    const Case Cases[] = {
        {"opened again", [](const String& Image) { return Image; }, false},
        {"both copied elsewhere",
         [](const String& Image) {
             const String Copy = ExtractFilePath(Image) + u"copy of " + ExtractFileName(Image);
             WriteFileBytes(Copy, FileBytes(Image));
             WriteFileBytes(Copy + u".vuxa", FileBytes(Image + u".vuxa"));
             return Copy;
         },
         false},
        {"its document file under the older name",
         [](const String& Image) {
             RenameFile(Image + u".vuxa", Image + u".qelm");
             return Image;
         },
         false},
        {"replaced by another picture of its size", Replace(77, 96, 80), true},
        {"replaced by a picture of another size", Replace(78, 50, 40), true},
        {"one byte of the picture changed",
         [](const String& Image) {
             RawByteString B = FileBytes(Image);
             B[B.size() - 7] = static_cast<char>(B[B.size() - 7] ^ 1);
             WriteFileBytes(Image, B);
             return Image;
         },
         true},
        {"replaced, its document file under the older name",
         [&](const String& Image) {
             RenameFile(Image + u".vuxa", Image + u".qelm");
             return Replace(79, 96, 80)(Image);
         },
         true},
        // Written again with the same bytes, after its document file: what
        // counts is the picture's content, never when it was written.
        {"the picture written again with the same bytes",
         [](const String& Image) {
             WriteFileBytes(Image, FileBytes(Image));
             return Image;
         },
         false},
        // Saved again by an earlier build, in another format say: it wrote
        // its own version and carried the record's cells over unread, with
        // the same table (the fixtures of an earlier build's own saves are
        // in test_ImageDraw_File_Win).
        {"replaced, the document file saved again by an earlier build",
         Retrailed([](TTrailer& T) { T.Info.GetItem(0)->GetItem(0)->SetText(u"18"); }, 80), false},
        // Written before records were kept.
        {"replaced, the document file recording no picture",
         Retrailed(
             [](TTrailer& T) {
                 for (Integer Cell : {13, 14, 16}) T.Info.GetItem(0)->GetItem(Cell)->SetText(String());
             },
             81),
         false},
    };
    auto Restore = ScopeExit([] { LangColumn = 2; });
    Integer Index = 0;
    for (const Case& C : Cases)
        for (Integer Column : {2, 0}) {
            SCOPED_TRACE(std::string(C.Name) + (Column == 0 ? " (Chinese)" : ""));
            LangColumn = Column;
            for (const String& F : FilesIn()) DeleteFile(Folder + F);
            const String Image = Folder + u"p" + IntToStr(Index++) + u".png";
            auto Doc = OpenNew(Image, 96, 80, 1);
            Populate(*Doc);
            ASSERT_TRUE(Doc->File().Save());
            const std::vector<String> Saved = Contents(*Doc);
            Doc.reset();
            const RawByteString SavedFile = FileBytes(Image + u".vuxa");
            const String Opened = C.Change(Image);
            TCustomBitmap32 Picture;
            Picture.LoadFromFile(Opened);
            auto Again = Open(Opened);
            if (!C.Aside) {
                // Every object and selection (the properties, which one case changed, aside).
                EXPECT_EQ(Again->MsgString(), String());
                std::vector<String> Now = Contents(*Again);
                EXPECT_EQ(std::vector<String>(Now.begin(), Now.end() - 1),
                          std::vector<String>(Saved.begin(), Saved.end() - 1));
                continue;
            }
            // As it is on disk, nothing of the document file.
            EXPECT_TRUE(SamePixels(Again->SrcBmp(), &Picture));
            EXPECT_EQ(Again->DT()->ItemCount(), 0);
            EXPECT_EQ(Again->SelectionDT()->ItemCount(), 0);
            const String Aside = Image + u".vuxa.old";
            EXPECT_EQ(Again->MsgString(), Format(GetLangText(MainText::PictureNotItsDocument), {Image, Aside}));
            if (Column == 0) EXPECT_EQ(chinese_text::PunctuationFaults(Again->MsgString()), "");
            EXPECT_EQ(FilesIn(), (std::vector<String>{ExtractFileName(Image), ExtractFileName(Aside)}));
            EXPECT_EQ(FileBytes(Aside), SavedFile);
            // Saved as it shows, it opens so again; the picture is the one on disk.
            ASSERT_TRUE(Again->File().Save());
            EXPECT_EQ(Open(Image)->MsgString(), String());
            // Replaced once more: the first name aside is taken, the next is free.
            Replace(90, 96, 80)(Image);
            EXPECT_EQ(Open(Image)->MsgString(),
                      Format(GetLangText(MainText::PictureNotItsDocument), {Image, Image + u".vuxa.old2"}));
            EXPECT_EQ(FileBytes(Aside), SavedFile);
        }
}

#ifndef _WIN32
// A document file that cannot be set aside (its folder is read-only: a real
// file system mounted so, which binds root too; the host's run) stays where it is and is not read: the picture
// opens as it is on disk, and the user is told that the document file could
// not be moved, naming it where it still is, never a rename that did not
// happen. At every opening, for the objects are hidden at every one; once
// the folder can be written again, the next opening sets it aside.
TEST_F(DocumentFile, ADocumentFileThatCannotBeSetAsideIsLeftUnreadAndSaidSo)
{
    TSmallDisk Disk(1024);
    if (!Disk.Mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    auto Restore = ScopeExit([] { LangColumn = 2; });
    for (Integer Column : {2, 0}) {
        SCOPED_TRACE(Column == 0 ? "Chinese" : "English");
        LangColumn = Column;
        const String Image = Disk.Path() + u"m" + IntToStr(Column) + u".png", Sidecar = Image + u".vuxa";
        auto Doc = OpenNew(Image, 96, 80, 1);
        Populate(*Doc);
        ASSERT_TRUE(Doc->File().Save());
        Doc.reset();
        const RawByteString SavedFile = FileBytes(Sidecar);
        Picture(96, 80, 77)->SaveToFile(Image, true);  // replaced by another program
        TCustomBitmap32 OnDisk;
        OnDisk.LoadFromFile(Image);
        ASSERT_TRUE(Disk.SetReadOnly(true));
        for (Integer Opening = 1; Opening <= 2; ++Opening) {
            SCOPED_TRACE(Opening);
            auto Again = Open(Image);
            EXPECT_TRUE(SamePixels(Again->SrcBmp(), &OnDisk));
            EXPECT_EQ(Again->DT()->ItemCount(), 0);
            EXPECT_EQ(Again->MsgString(), Format(GetLangText(MainText::PictureNotItsDocumentLeft), {Image, Sidecar}));
            if (Column == 0) EXPECT_EQ(chinese_text::PunctuationFaults(Again->MsgString()), "");
            EXPECT_EQ(FileBytes(Sidecar), SavedFile);
            EXPECT_FALSE(FileExists(Sidecar + u".old"));
        }
        ASSERT_TRUE(Disk.SetReadOnly(false));
        EXPECT_EQ(Open(Image)->MsgString(),
                  Format(GetLangText(MainText::PictureNotItsDocument), {Image, Sidecar + u".old"}));
        EXPECT_EQ(FileBytes(Sidecar + u".old"), SavedFile);
        EXPECT_FALSE(FileExists(Sidecar));
    }
}
#endif

// A save that writes the picture alone (no document file) leaves no
// document file beside it to be read with the new picture, under any of its
// names: each is kept aside.
TEST_F(DocumentFile, ASaveWithoutTheDocumentFileSetsTheOldOneAside)
{
    const String Image = Folder + u"n.png";
    auto Doc = OpenNew(Image, 40, 30, 3);
    Populate(*Doc);
    ASSERT_TRUE(Doc->File().Save());
    const RawByteString SavedFile = FileBytes(Image + u".vuxa");
    WriteFileBytes(Image + u".qelm", "older");
    WriteFileBytes(Folder + u"n.qelm", "oldest");
    Doc->File().SetNotSaveDataFile(true);
    Doc->SrcBmp()->Clear(0xFF00FF00);
    Doc->Draw();
    ASSERT_TRUE(Doc->File().Save());
    EXPECT_EQ(FilesIn(), (std::vector<String>{u"n.png", u"n.png.qelm.old", u"n.png.vuxa.old", u"n.qelm.old"}));
    EXPECT_EQ(FileBytes(Image + u".vuxa.old"), SavedFile);
    EXPECT_EQ(FileBytes(Image + u".qelm.old"), "older");
    EXPECT_EQ(FileBytes(Folder + u"n.qelm.old"), "oldest");
    auto Again = Open(Image);
    EXPECT_EQ(Again->MsgString(), String());
    EXPECT_EQ(Again->DT()->ItemCount(), 0);
}

TEST_F(DocumentFile, ChineseNamesSurviveOnEveryCodePage)
{
    // Saved now: UTF-8, whatever the code page that reads it.
    CodePage.Set(936);
    const String Image = Folder + u"c.bmp";
    auto Doc = OpenNew(Image, 8, 8, 12);
    Doc->SelectionDT()->AddItem(u"x")->Init(std::vector<String>{u"选区", u"1.1.2.2", u"-1", u"0"});
    ASSERT_TRUE(Doc->File().Save());
    CodePage.Set(1252);
    EXPECT_EQ(Open(Image)->SelectionDT()->GetItem(0)->GetItem(0)->Text(), u"选区");
    // Saved by version 17 on a Chinese system: read in the system's code page
    // (the host's can be chosen).
    CodePage.Set(936);
    if (AnsiCodePage() != 936) return;
    TStoredDocument F;
    F.CodePage = 936;
    F.Src = Zlib(BitmapStream(*Picture(8, 8, 12)));
    F.FileInfo = FileInfoText(u"17");
    F.Selections = u"#0#选区,1.1.2.2,-1,0,,,,";
    const String Old = Folder + u"o.bmp";
    Picture(8, 8, 12)->SaveToFile(Old, true);
    WriteFileBytes(Old + u".vuxa", StoredDocumentBytes(F));
    auto Read = Open(Old);
    ASSERT_EQ(Read->SelectionDT()->ItemCount(), 1);
    EXPECT_EQ(Read->SelectionDT()->GetItem(0)->GetItem(0)->Text(), u"选区");
}

TEST_F(DocumentFile, StreamsReadTheirTextsInTheCodingOfTheirWriter)
{
    // An older writer's stream of version 17 (or of a document never saved)
    // is in the ANSI code page; this writer's streams are UTF-8 whatever
    // their version.
    CodePage.Set(1252);
    if (AnsiCodePage() != 1252) return;
    const String Name = u"Grüße";
    struct Case {
        const char* Name;
        const char16_t* Version;
        bool Ansi;
    };
    const Case Cases[] = {
        {"older writer, version 17", u"17", true},
        {"older writer, never saved", u"", true},
        {"this writer, version 17", u"17", false},
        {"this writer, never saved", u"", false},
        {"this writer, version 18", u"18", false},
        {"this writer, version 19", u"19", false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStoredDocument F;
        F.Ori = BitmapStream(*Picture(6, 4, 3));
        F.Src = BitmapStream(*Picture(6, 4, 5));
        F.FileInfo = FileInfoText(C.Version);
        F.Selections = u"#0#" + Name + u",1.1.2.2,-1,0,,,,";
        F.Table.AddItem(RowText(100, {{0, u"1"}, {1, u"3"}, {10, u"1"}, {11, u"1"}, {12, u"3"}, {13, u"3"}}));
        F.Table.GetItem(0)->GetItem(60)->SetText(Name);
        F.CodePage = C.Ansi ? 1252 : 65001;
        const RawByteString Bytes = StoredDocumentBytes(F, true);
        TMemoryStream Stream;
        Stream.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        TImageDraw Back(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = -1});
        ASSERT_EQ(Back.SelectionDT()->ItemCount(), 1);
        EXPECT_EQ(Back.SelectionDT()->GetItem(0)->GetItem(0)->Text(), Name);
        ASSERT_EQ(Back.DT()->ItemCount(), 1);
        EXPECT_EQ(Back.DT()->GetItem(0)->GetItem(60)->Text(), Name);
    }
}

TEST_F(DocumentFile, AnImageFileWithoutItsPictureIsReadOnceAndDecodedFromMemory)
{
    static Integer Decodes;
    static RawByteString Seen;
    Decodes = 0;
    ImageDrawHooks.DecodePicture = [](TMemoryStream& Bytes, TImageLoadStatus*) {
        ++Decodes;
        Seen.assign(static_cast<const char*>(Bytes.Memory()), static_cast<size_t>(Bytes.Size()));
        return DecodeBmpPicture(Bytes);
    };
    const String Image = Folder + u"once.bmp";
    auto Raster = Picture(7, 5, 21);
    Raster->SaveToFile(Image, true);
    const RawByteString Bytes = FileBytes(Image);
    {
        TImageDraw Doc(&View, TImageDrawOptions{.ImageFile = Image, .BitsPerPixel = -1});
        EXPECT_EQ(Decodes, 1);
        EXPECT_EQ(Seen, Bytes);
        EXPECT_TRUE(SamePixels(Doc.SrcBmp(), Raster.get()));
        EXPECT_TRUE(SamePixels(Doc.OriBmp(), Raster.get()));
        ASSERT_NE(Doc.OriBmpFileMS(), nullptr);
        EXPECT_EQ(RawByteString(static_cast<const char*>(Doc.OriBmpFileMS()->Memory()),
                                static_cast<size_t>(Doc.OriBmpFileMS()->Size())),
                  Bytes);
        // Saved with its document file: reopening reads that, not the image.
        ASSERT_TRUE(Doc.File().SaveAs(Folder + u"once.png"));
    }
    Decodes = 0;
    TImageDraw Again(&View, TImageDrawOptions{.ImageFile = Folder + u"once.png", .BitsPerPixel = -1});
    EXPECT_TRUE(SamePixels(Again.SrcBmp(), Raster.get()));
    EXPECT_EQ(Decodes, 1);  // only the kept original, from the document file's bytes
    EXPECT_EQ(Seen, Bytes);

    // A file that decodes to nothing: a clear error in the user's language,
    // and no layer of the document left in the view.
    const String Junk = Folder + u"junk.bmp";
    WriteFileBytes(Junk, "not a picture");
    const Integer Layers = View.Layers()->Count();
    EXPECT_THROW(TImageDraw(&View, TImageDrawOptions{.ImageFile = Junk, .BitsPerPixel = -1}), EImageDraw);
    EXPECT_EQ(View.Layers()->Count(), Layers);
}

TEST_F(DocumentFile, ALargeEditedRasterComesBackFromTheDocumentFile)
{
    // A raster of several compression slices, edited, so that the document
    // file holds it besides the original.
    const String Image = Folder + u"large.bmp";
    auto Doc = OpenNew(Image, 1100, 700, 5);
    Doc->SrcBmp()->FillRectS(100, 100, 900, 300, 0xFF20A040);
    Doc->SetSrcBmpChanged(true);
    auto Expected = Picture(1100, 700, 5);
    Expected->FillRectS(100, 100, 900, 300, 0xFF20A040);
    ASSERT_TRUE(Doc->File().SaveAs(Folder + u"large.png"));
    Doc.reset();
    auto Again = Open(Folder + u"large.png");
    EXPECT_TRUE(SamePixels(Again->SrcBmp(), Expected.get()));
    EXPECT_TRUE(SamePixels(Again->OriBmp(), Picture(1100, 700, 5).get()));
}

TEST_F(DocumentFile, AnOpenedPictureIsTakenOverAndKeepsItsOriginal)
{
    static Integer Decodes;
    Decodes = 0;
    ImageDrawHooks.DecodePicture = [](TMemoryStream& Bytes, TImageLoadStatus*) {
        ++Decodes;
        return DecodeBmpPicture(Bytes);
    };
    const String Image = Folder + u"opened.bmp";
    auto Raster = Picture(9, 6, 33);
    Raster->SaveToFile(Image, true);
    const RawByteString Bytes = FileBytes(Image);
    // What the opener read and decoded, the bytes left read to the end.
    TOpenedPicture Opened;
    Opened.Bytes = std::make_unique<TMemoryStream>();
    Opened.Bytes->LoadFromFile(Image);
    Opened.Bytes->Seek(0, soEnd);
    Opened.Picture = Picture(9, 6, 33);
    const TMemoryStream* GivenBytes = Opened.Bytes.get();
    const TCustomBitmap32* GivenPicture = Opened.Picture.get();
    TDataTable UndoDT;
    {
        TImageDraw Doc(&View, TImageDrawOptions{.ImageFile = Image, .Opened = std::move(Opened), .Transparent = true});
        EXPECT_EQ(Decodes, 0);
        EXPECT_EQ(Doc.SrcBmp(), GivenPicture);
        EXPECT_EQ(Doc.SrcBmp()->DrawMode(), dmOpaque);
        EXPECT_EQ(Doc.OriBmpFileMS(), GivenBytes);
        EXPECT_EQ(Doc.OriBmpFileMS()->Position(), 0);
        EXPECT_TRUE(SamePixels(Doc.OriBmp(), Raster.get()));
        EXPECT_EQ(Doc.SrcBmpBitsPixelPer(), 24);
        EXPECT_TRUE(Doc.DT()->GetProp(ObjProp::CanvasTransparent)->AsBool());
        EXPECT_EQ(Doc.DT()->GetProp(ObjProp::OriFileName)->Text(), u"opened.bmp");
        EXPECT_FALSE(Doc.Changed());

        // Edits reach the raster only: undo and restoring the original both
        // bring back the picture as it was opened.
        Doc.UndoHistory().SetUndoDT(&UndoDT);
        Doc.InitBitmap();
        Doc.UndoHistory().SaveUndoFirst();
        Doc.SrcBmp()->Clear(0xFF00FF00);
        Doc.SetSrcBmpChanged(true);
        Doc.SetChanged(true);
        Doc.SaveUndo();
        EXPECT_TRUE(SamePixels(Doc.OriBmp(), Raster.get()));
        Doc.UndoHistory().Undo();
        EXPECT_TRUE(SamePixels(Doc.SrcBmp(), Raster.get()));
        Doc.UndoHistory().Redo();
        EXPECT_EQ(Doc.SrcBmp()->Pixel(4, 3), 0xFF00FF00u);
        ASSERT_TRUE(Doc.ImageRestore());
        EXPECT_TRUE(SamePixels(Doc.SrcBmp(), Raster.get()));

        // Saved with its document file, the kept original is the file's bytes.
        ASSERT_TRUE(Doc.File().SaveAs(Folder + u"opened.png"));
    }
    Decodes = 0;
    TImageDraw Again(&View, TImageDrawOptions{.ImageFile = Folder + u"opened.png", .BitsPerPixel = -1});
    EXPECT_EQ(Decodes, 1);
    EXPECT_TRUE(SamePixels(Again.OriBmp(), Raster.get()));
    ASSERT_NE(Again.OriBmpFileMS(), nullptr);
    EXPECT_EQ(RawByteString(static_cast<const char*>(Again.OriBmpFileMS()->Memory()),
                            static_cast<size_t>(Again.OriBmpFileMS()->Size())),
              Bytes);

    // A part left empty is read or decoded as without one.
    TOpenedPicture Half;
    Half.Picture = Picture(9, 6, 33);
    TImageDraw FromPicture(&View, TImageDrawOptions{.ImageFile = Image, .Opened = std::move(Half), .BitsPerPixel = -1});
    EXPECT_EQ(Decodes, 1);
    ASSERT_NE(FromPicture.OriBmpFileMS(), nullptr);
    EXPECT_EQ(FromPicture.OriBmpFileMS()->Size(), static_cast<Int64>(Bytes.size()));
    TImageDraw FromNothing(&View, TImageDrawOptions{.ImageFile = Image, .BitsPerPixel = -1});
    EXPECT_EQ(Decodes, 2);
    EXPECT_TRUE(SamePixels(FromNothing.SrcBmp(), Raster.get()));
}

// ---- Damage

TEST_F(DocumentFile, DamagedDocumentFilesOpenTheImageAlone)
{
    const String Image = Folder + u"d.png";
    auto Doc = OpenNew(Image, 30, 20, 13);
    Populate(*Doc);
    const size_t OriSize = FileBytes(Image).size();
    ASSERT_TRUE(Doc->File().Save());
    Doc.reset();
    const RawByteString Good = FileBytes(Image + u".vuxa");
    const size_t N = Good.size();
    int32_t L1;
    std::memcpy(&L1, Good.data() + N - 8, 4);
    auto Patched = [&](size_t At, int32_t V) {
        RawByteString B = Good;
        std::memcpy(B.data() + At, &V, 4);
        return B;
    };
    // A table text whose lengths are replaced: the picture sizes lie.
    auto WithTable = [&](const std::function<void(TDataTable&)>& Change) {
        int32_t L2;
        std::memcpy(&L2, Good.data() + N - 12 - L1, 4);
        TDataTable T;
        T.Init(UTF8ToString(Good.substr(N - 12 - L1 - L2, L2)));
        Change(T);
        const RawByteString Text = UTF8Encode(T.ToString(true));
        return Good.substr(0, N - 12 - L1 - L2) + Text + Int32Bytes(static_cast<int32_t>(Text.size())) +
               Good.substr(N - 8 - L1);
    };
    auto Flip = [&](size_t At) {
        RawByteString B = Good;
        B[At] = static_cast<char>(B[At] ^ 0x5A);
        return B;
    };
    struct Case {
        std::string Name;
        RawByteString Bytes;
    };
    std::vector<Case> Cases = {
        {"empty", ""},
        {"three bytes", Good.substr(0, 3)},
        {"truncated at the end", Good.substr(0, N - 1)},
        {"truncated at the start", Good.substr(N / 2)},
        {"file information longer than the file", Patched(N - 8, static_cast<int32_t>(N))},
        {"negative file-information length", Patched(N - 8, -5)},
        {"table longer than the file", Patched(N - 12 - L1, static_cast<int32_t>(N))},
        {"raster size beyond the texts", WithTable([&](TDataTable& T) { T.GetProp(2)->SetValue(static_cast<Integer>(N)); })},
        {"negative raster size", WithTable([](TDataTable& T) { T.GetProp(2)->SetValue(-1); })},
        {"raster size that is no number", WithTable([](TDataTable& T) { T.GetProp(2)->SetText(u"x"); })},
        {"selections larger than the file", WithTable([&](TDataTable& T) { T.GetProp(47)->SetValue(0x7FFFFFFF); })},
        {"picture size too large", WithTable([](TDataTable& T) {
             for (Integer i = 0; i < T.ItemCount(); ++i)
                 if (T.GetItem(i)->GetItem(1)->Value() == shSmall) T.GetItem(i)->GetItem(44)->SetValue(1 << 30);
         })},
        {"raster block damaged", Flip(OriSize + 20)},
    };
    // The picture record changed, its check not: damage, not another picture
    // (the enciphered text has no check of its own, so a changed character
    // reads as other digits).
    for (const auto& [Name, Cell] : {std::pair{"picture record's size changed", 13}, {"picture record's CRC changed", 14},
                                      {"picture record's check changed", 16}}) {
        TTrailer T;
        ReadTrailer(Good, T);
        TCell& C = *T.Info.GetItem(0)->GetItem(Cell);
        C.SetText(C.Text() + u"1");
        Cases.push_back({Name, TrailerBytes(T)});
    }
    // A raster whose header claims more pixels than a document takes.
    {
        TStoredDocument F;
        RawByteString Header = BitmapStream(*Picture(2, 2, 1));
        const int32_t Huge = 40000;
        std::memcpy(Header.data() + 18, &Huge, 4);
        std::memcpy(Header.data() + 22, &Huge, 4);
        F.Src = Zlib(Header);
        F.FileInfo = FileInfoText(u"17");
        Cases.push_back({"raster claiming 40000 x 40000 pixels", StoredDocumentBytes(F)});
    }
    // No raster at all (a block of size 0), in either layout.
    for (const char16_t* Version : {u"", u"17"}) {
        TStoredDocument F;
        F.FileInfo = Version[0] ? FileInfoText(Version) : String();
        Cases.push_back({Version[0] ? "empty raster block" : "empty raster block (older layout)", StoredDocumentBytes(F)});
    }
    std::mt19937 Random(27);
    for (Integer i = 0; i < 40; ++i) {
        RawByteString B = Good;
        for (Integer k = 0; k < 1 + i % 4; ++k) B[Random() % N] = static_cast<char>(Random());
        Cases.push_back({"random damage " + std::to_string(i), B});
    }
    // The enciphered text has no check of its own: a changed character
    // deciphers to other text, read as far as it makes sense.
    Cases.push_back({"random: a changed file-information character", Flip(N - 20)});
    TCustomBitmap32 Image0;
    Image0.LoadFromFile(Image);
    const RawByteString ImageBytes = FileBytes(Image);
    const String Sidecar = Image + u".vuxa", Kept = Sidecar + u".old";
    // What the message says is in the user's language, whatever failed: in
    // the Chinese interface no word of it is English but the file's name.
    auto Restore = ScopeExit([] { LangColumn = 2; });
    for (const Case& C : Cases)
        for (Integer Column : {2, 0}) {
            SCOPED_TRACE(C.Name + (Column == 0 ? " (Chinese)" : ""));
            LangColumn = Column;
            // The picture as the damaged file was made beside (each case's save replaces it).
            WriteFileBytes(Image, ImageBytes);
            WriteFileBytes(Sidecar, C.Bytes);
            std::unique_ptr<TImageDraw> Opened;
            ASSERT_NO_THROW(Opened = Open(Image));
            const String Said = Opened->MsgString();
            // Saved after an object was drawn (once a case: the words are
            // the table's): a file the opening did not read is kept, byte for
            // byte, beside the one the save wrote.
            const bool Saves = Column == 2;
            const auto SaveAnObject = [&] {
                Opened->NewObjects().Styles.PropDT = Defaults.get();
                Draw(*Opened, shRectangle, 3, 3, 17, 12);
                EXPECT_TRUE(Opened->File().Save());
                auto Again = Open(Image);
                EXPECT_EQ(Again->MsgString(), String());
                EXPECT_GE(Again->DT()->ItemCount(), 1);
            };
            if (!Said.empty()) {
                // Nothing of the file: the image alone.
                EXPECT_TRUE(SamePixels(Opened->SrcBmp(), &Image0));
                EXPECT_EQ(Opened->DT()->ItemCount(), 0);
                EXPECT_EQ(Opened->SelectionDT()->ItemCount(), 0);
                EXPECT_EQ(Opened->DT()->PropCount(), 50);
                EXPECT_NE(Said.find(u"d.png.vuxa"), String::npos);
                // Damage is never taken for a picture replaced: the document file stays where it is.
                EXPECT_FALSE(FileExists(Image + u".vuxa.old"));
                const String Opening = GetLangText(MainText::DocumentNotRead);
                EXPECT_EQ(Said.rfind(Format(Opening.substr(0, Opening.find(u"%s") + 2), {Image + u".vuxa"}), 0), 0u)
                    << UTF8Encode(Said);
                if (Column == 0) {
                    EXPECT_TRUE(chinese_text::HasNoEnglish(Said, Image + u".vuxa")) << UTF8Encode(Said);
                    EXPECT_EQ(chinese_text::PunctuationFaults(Said), "") << UTF8Encode(Said);
                } else {
                    EXPECT_EQ(Said.find(u"error"), String::npos) << UTF8Encode(Said);
                }
                if (!Saves) continue;
                SaveAnObject();
                ASSERT_TRUE(FileExists(Kept));
                EXPECT_EQ(FileBytes(Kept), C.Bytes);
                EXPECT_EQ(Opened->File().SaveNotice(),
                          Format(GetLangText(MainText::UnreadDocumentFileKept), {Sidecar, Kept}));
                DeleteFile(Kept);
            } else {
                // Damage the checks cannot see (inside a text or a stored file) reads as data.
                EXPECT_TRUE(C.Name.rfind("random", 0) == 0) << "read without complaint";
                if (!Saves) continue;
                // Read: the save writes over it.
                SaveAnObject();
                EXPECT_FALSE(FileExists(Kept));
                EXPECT_EQ(Opened->File().SaveNotice(), String());
            }
        }
}

// Every save that would put a document file where one lies that the
// document did not read keeps that one aside first, and says where: after a
// damaged one was opened (kept through a document stream, and when the save
// writes no document file), and a document file left at a name saved to,
// which the save says went with the picture that was there (never that it
// had not been read). One the document read or wrote is written over, as
// always, a save under another name that failed in between too.
TEST_F(DocumentFile, EverySaveKeepsADocumentFileItDidNotRead)
{
    const RawByteString Damaged = "no document file at all";
    struct Case {
        const char* Name;
        // The document to save, made from the picture Image (with a damaged
        // document file beside it); returns the picture it saves to.
        std::function<String(const String& Image, std::unique_ptr<TImageDraw>& Doc)> Prepare;
        bool Kept;
        // What the save says of the file it kept.
        MainText Said = MainText::UnreadDocumentFileKept;
    };
    // The bytes of the file kept (another picture's sound document file where a case sets them).
    RawByteString KeptBytes;
    const auto OtherPicture = [&] {
        const String Other = Folder + u"other.png";
        auto Doc = OpenNew(Other, 20, 10, 4);
        Draw(*Doc, shEllipse, 2, 2, 9, 9);
        EXPECT_TRUE(Doc->File().Save());
        KeptBytes = FileBytes(Other + u".vuxa");
        return Other;
    };
    const auto OpenDamaged = [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
        WriteFileBytes(Image + u".vuxa", Damaged);
        Doc = Open(Image);
        EXPECT_NE(Doc->MsgString(), String());
    };
    const Case Cases[] = {
        {"damaged, saved", [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
             OpenDamaged(Image, Doc);
             return Image;
         }, true},
        {"damaged, then stashed as a stream and built again",
         [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
             OpenDamaged(Image, Doc);
             Doc->NewObjects().Styles.PropDT = Defaults.get();
             Draw(*Doc, shEllipse, 2, 2, 9, 9);
             std::unique_ptr<TMemoryStream> Stream;
             Doc->File().SaveToStream(Stream);
             Doc = std::make_unique<TImageDraw>(
                 &View, TImageDrawOptions{.Stream = Stream.get(), .ImageFile = Image, .BitsPerPixel = -1});
             Doc->InitBitmap();
             return Image;
         }, true},
        {"damaged, saved without a document file",
         [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
             OpenDamaged(Image, Doc);
             Doc->File().SetNotSaveDataFile(true);
             return Image;
         }, true},
        {"saved under a name whose document file lost its picture",
         [&](const String&, std::unique_ptr<TImageDraw>&) {
             const String Other = Folder + u"other.png";
             WriteFileBytes(Other + u".vuxa", Damaged);
             return Other;
         }, true, MainText::OtherPicturesDocumentFileKept},
        {"saved as another picture, whose document file is sound",
         [&](const String&, std::unique_ptr<TImageDraw>&) { return OtherPicture(); }, true,
         MainText::OtherPicturesDocumentFileKept},
        {"saved as another picture without a document file",
         [&](const String&, std::unique_ptr<TImageDraw>& Doc) {
             Doc->File().SetNotSaveDataFile(true);
             return OtherPicture();
         }, true, MainText::OtherPicturesDocumentFileKept},
        {"saved as another picture, from a document that had not read its own",
         [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
             OpenDamaged(Image, Doc);
             return OtherPicture();
         }, true, MainText::OtherPicturesDocumentFileKept},
        {"its own document file, read", [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
             EXPECT_EQ(Doc->MsgString(), String());
             return Image;
         }, false},
        {"its own document file, read, after a save under another name failed",
         [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
             FailImageWrite = true;
             EXPECT_THROW(Doc->File().SaveAs(Folder + u"other.png"), Exception);
             FailImageWrite = false;
             return Image;
         }, false},
        {"its own document file, written by the save before",
         [&](const String& Image, std::unique_ptr<TImageDraw>& Doc) {
             WriteFileBytes(Image + u".vuxa", Damaged);
             Doc = Open(Image);
             EXPECT_TRUE(Doc->File().Save());
             DeleteFile(Image + u".vuxa.old");
             return Image;
         }, false},
    };
    auto Restore = ScopeExit([] { LangColumn = 2; });
    for (const Case& C : Cases)
        for (Integer Column : {2, 0}) {
            SCOPED_TRACE(std::string(C.Name) + (Column == 0 ? " (Chinese)" : ""));
            LangColumn = Column;
            for (const String& F : FilesIn()) DeleteFile(Folder + F);
            const String Image = Folder + u"u.png";
            auto Doc = OpenNew(Image, 30, 20, 6);
            Populate(*Doc);
            ASSERT_TRUE(Doc->File().Save());
            Doc = Open(Image);
            KeptBytes = Damaged;
            const String Target = C.Prepare(Image, Doc);
            const bool AsIs = Target == Image;
            const String Sidecar = Target + u".vuxa", Kept = Sidecar + u".old";
            const bool WithFile = !Doc->File().NotSaveDataFile();
            Doc->NewObjects().Styles.PropDT = Defaults.get();
            Draw(*Doc, shRectangle, 3, 3, 17, 12);
            ASSERT_TRUE(AsIs ? Doc->File().Save() : Doc->File().SaveAs(Target));
            if (!C.Kept) {
                EXPECT_FALSE(FileExists(Kept));
                EXPECT_EQ(Doc->File().SaveNotice(), String());
                continue;
            }
            ASSERT_TRUE(FileExists(Kept));
            EXPECT_EQ(FileBytes(Kept), KeptBytes);
            EXPECT_EQ(Doc->File().SaveNotice(), Format(GetLangText(C.Said), {Sidecar, Kept}));
            if (Column == 0) EXPECT_EQ(chinese_text::PunctuationFaults(Doc->File().SaveNotice()), "");
            EXPECT_EQ(FileExists(Sidecar), WithFile);
            // Saved again, the document file is its own.
            ASSERT_TRUE(Doc->File().Save());
            EXPECT_EQ(Doc->File().SaveNotice(), String());
            EXPECT_FALSE(FileExists(Sidecar + u".old2"));
            EXPECT_EQ(FileBytes(Kept), KeptBytes);
        }
}

#ifdef _WIN32
// A document file that was not read and cannot be moved (another program
// holds it open) is not written over: the save writes nothing, and says why.
TEST_F(DocumentFile, AnUnreadDocumentFileThatCannotBeMovedRefusesTheSave)
{
    const String Image = Folder + u"held.png", Sidecar = Image + u".vuxa";
    Picture(30, 20, 8)->SaveToFile(Image, true);
    const RawByteString Damaged = "no document file at all", ImageBytes = FileBytes(Image);
    WriteFileBytes(Sidecar, Damaged);
    auto Doc = Open(Image);
    Doc->NewObjects().Styles.PropDT = Defaults.get();
    Draw(*Doc, shRectangle, 3, 3, 17, 12);
    {
        TFileStream Held(Sidecar, fmOpenRead | fmShareDenyNone);
        try {
            Doc->File().Save();
            ADD_FAILURE() << "saved over the held document file";
        } catch (const EImageDraw& E) {
            // Saying why: the system's word on the rename (a sharing violation, 32).
            EXPECT_EQ(E.Message(),
                      Format(GetLangText(MainText::UnreadDocumentFileNotAside), {Sidecar, SystemErrorText(32)}));
        }
    }
    EXPECT_EQ(FilesIn(), (std::vector<String>{u"held.png", u"held.png.vuxa"}));
    EXPECT_EQ(FileBytes(Sidecar), Damaged);
    EXPECT_EQ(FileBytes(Image), ImageBytes);
    EXPECT_TRUE(Doc->Changed());
    // Let go, it is kept aside at the next save.
    ASSERT_TRUE(Doc->File().Save());
    EXPECT_EQ(FileBytes(Sidecar + u".old"), Damaged);
}
#endif

// An unread document file goes to the first name beside it that nothing
// holds: a folder or a link in the way is passed over as a file is (a folder
// named so stopped every save, which said no more than that the file could
// not be renamed). What was in the way stays as it was.
TEST_F(DocumentFile, AnUnreadDocumentFileGoesToTheFirstFreeName)
{
    const RawByteString Damaged = "no document file at all";
    enum class TThing { File, Folder, Link };
    struct Case {
        const char* Name;
        std::vector<std::pair<const char16_t*, TThing>> InTheWay;  // suffixes of the document file's name
        const char16_t* Kept;
    };
    std::vector<Case> Cases = {
        {"a folder", {{u".old", TThing::Folder}}, u".old2"},
        {"a folder and a file", {{u".old", TThing::Folder}, {u".old2", TThing::File}}, u".old3"},
        {"a file and a folder", {{u".old", TThing::File}, {u".old2", TThing::Folder}}, u".old3"},
        {"two folders", {{u".old", TThing::Folder}, {u".old2", TThing::Folder}}, u".old3"},
        // Names like the search's that it never makes hold none of its names.
        {"a gap, and names like the free one",
         {{u".old", TThing::File}, {u".old02", TThing::File}, {u".old2x", TThing::File}, {u".old3", TThing::File},
          {u".old1001", TThing::File}},
         u".old2"},
    };
#ifndef _WIN32
    Cases.push_back({"a link to nothing", {{u".old", TThing::Link}}, u".old2"});
#endif
    const String Image = Folder + u"way.png", Sidecar = Image + u".vuxa";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Picture(30, 20, 8)->SaveToFile(Image, true);
        WriteFileBytes(Sidecar, Damaged);
        for (const auto& [Suffix, Thing] : C.InTheWay) {
            const String Name = Sidecar + Suffix;
            switch (Thing) {
            case TThing::File: WriteFileBytes(Name, "someone's file"); break;
            case TThing::Folder: ASSERT_TRUE(CreateDir(Name)); break;
            case TThing::Link:
#ifndef _WIN32
                ASSERT_EQ(symlink("nowhere", HostPath(Name).c_str()), 0);
#endif
                break;
            }
        }
        auto Doc = Open(Image);
        EXPECT_NE(Doc->MsgString(), String());
        Doc->NewObjects().Styles.PropDT = Defaults.get();
        Draw(*Doc, shRectangle, 3, 3, 17, 12);
        try {
            ASSERT_TRUE(Doc->File().Save());
        } catch (const EImageDraw& E) {
            FAIL() << "the save was refused: " << UTF8Encode(E.Message());
        }
        const String Kept = Sidecar + C.Kept;
        EXPECT_EQ(FileBytes(Kept), Damaged);
        EXPECT_EQ(Doc->File().SaveNotice(), Format(GetLangText(MainText::UnreadDocumentFileKept), {Sidecar, Kept}));
        EXPECT_EQ(Open(Image)->MsgString(), String());
        for (const auto& [Suffix, Thing] : C.InTheWay) {
            const String Name = Sidecar + Suffix;
            if (Thing == TThing::File) EXPECT_EQ(FileBytes(Name), "someone's file");
            if (Thing == TThing::Folder) EXPECT_TRUE(DirectoryExists(Name)) << UTF8Encode(Name);
            if (Thing == TThing::Folder) RemoveDir(Name);
        }
        for (const String& F : FilesIn()) DeleteFile(Folder + F);
    }
}

// A picture or its document file saved through a link: the file the link
// leads to is written (beside it: on a disk of its own here) and the link
// stays. A link leading nowhere, or a read-only picture or document file,
// refuses Save and Save As with the reason, and nothing on the disk changes.
TEST_F(DocumentFile, ASaveThroughALinkWritesItsFileAndARefusedSaveChangesNothing)
{
    enum class TThing { File, ReadOnly, Link, LinkNowhere };
    struct Case {
        const char* What;
        TThing Picture, Side;
        bool Saved;
        MainText Says;
    };
    std::vector<Case> Cases = {
        {"a read-only picture", TThing::ReadOnly, TThing::File, false, MainText::FileReadOnly},
        {"a read-only document file", TThing::File, TThing::ReadOnly, false, MainText::FileReadOnly},
    };
#ifndef _WIN32
    // Under Wine links are made by the host: the main window's save tests.
    Cases.push_back({"the picture a link", TThing::Link, TThing::File, true, MainText::FileReadOnly});
    Cases.push_back({"the document file a link", TThing::File, TThing::Link, true, MainText::FileReadOnly});
    Cases.push_back({"both links", TThing::Link, TThing::Link, true, MainText::FileReadOnly});
    Cases.push_back({"the picture a link to nothing", TThing::LinkNowhere, TThing::File, false,
                     MainText::LinkLeadsNowhere});
    Cases.push_back({"the document file a link to nothing", TThing::File, TThing::LinkNowhere, false,
                     MainText::LinkLeadsNowhere});
    TSmallDisk Disk(512);
    const String Away = Disk.Mounted() ? Disk.Path() : Folder + u"away\\";
    ForceDirectories(Away);
    auto RemoveAway = ScopeExit([&] {
        for (const String& F : {u"real.png", u"real.png.vuxa"}) DeleteFile(Away + F);
        if (!Disk.Mounted()) RemoveDir(ExcludeTrailingPathDelimiter(Away));
    });
#endif
    const String Image = Folder + u"pic.png", Sidecar = Image + u".vuxa", Other = Folder + u"other.png";
    for (const bool As : {false, true})
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.What) + (As ? ", Save As" : ", Save"));
            // The picture and its document file, saved once; then, the
            // document open, each put where the case has it (a drive taken
            // away leaves a link leading nowhere).
            {
                auto First = OpenNew(Image, 30, 20, 5);
                Draw(*First, shRectangle, 2, 2, 10, 10);
                ASSERT_TRUE(First->File().Save());
            }
            // Saved again by its own name, or another picture saved as it.
            std::unique_ptr<TImageDraw> Doc = As ? OpenNew(Other, 30, 20, 9) : Open(Image);
            Doc->NewObjects().Styles.PropDT = Defaults.get();
            String ImageAt = Image, SideAt = Sidecar;
#ifndef _WIN32
            const auto Place = [&](const String& Name, TThing Thing, const String& To) {
                if (Thing != TThing::Link && Thing != TThing::LinkNowhere) return Name;
                // Moved to the other disk.
                if (Thing == TThing::Link) WriteFileBytes(To, FileBytes(Name));
                DeleteFile(Name);
                EXPECT_EQ(symlink(HostPath(To).c_str(), HostPath(Name).c_str()), 0);
                return Thing == TThing::Link ? To : String();
            };
            ImageAt = Place(Image, C.Picture, Away + u"real.png");
            SideAt = Place(Sidecar, C.Side, Away + u"real.png.vuxa");
#endif
            if (C.Picture == TThing::ReadOnly) EXPECT_TRUE(MarkReadOnly(Image, true));
            if (C.Side == TThing::ReadOnly) EXPECT_TRUE(MarkReadOnly(Sidecar, true));
            // A file put in place by a save is another file: its key changes.
            const String ImageKey = ImageAt.empty() ? String() : FileKey(ImageAt);
            const String SideKey = SideAt.empty() ? String() : FileKey(SideAt);
            const RawByteString SideBefore = SideAt.empty() ? RawByteString() : FileBytes(SideAt);
            const std::vector<String> Before = FilesIn();
            Draw(*Doc, shEllipse, 4, 4, 20, 15);
            String Said = u"(saved)";
            try {
                if (As) EXPECT_TRUE(Doc->File().SaveAs(Image));
                else EXPECT_TRUE(Doc->File().Save());
            } catch (const std::exception& E) {
                Said = SaveFailureCause(E);
            }
            if (C.Saved) {
                EXPECT_EQ(Said, u"(saved)");
                EXPECT_NE(FileKey(ImageAt), ImageKey) << "the picture's file was not written";
                EXPECT_NE(FileKey(SideAt), SideKey) << "the document file was not written";
                EXPECT_TRUE(FileBytes(SideAt) != SideBefore) << "the document file was not written";
                // Read again through the links: the ellipse is there.
                EXPECT_EQ(Open(Image)->MsgString(), String());
                // Another picture's document file, never read by this one, is
                // kept aside beside the file it was.
                if (As) {
                    EXPECT_TRUE(FileBytes(SideAt + u".old") == SideBefore);
                    DeleteFile(SideAt + u".old");
                }
            } else {
                EXPECT_EQ(Said, GetLangText(C.Says));
                EXPECT_TRUE(Doc->Changed());
                if (!ImageAt.empty()) EXPECT_EQ(FileKey(ImageAt), ImageKey) << "the picture was replaced";
                if (!SideAt.empty()) EXPECT_EQ(FileKey(SideAt), SideKey) << "the document file was replaced";
                if (!SideAt.empty()) EXPECT_TRUE(FileBytes(SideAt) == SideBefore) << "the document file changed";
            }
            EXPECT_EQ(FilesIn(), Before) << "a file was made, moved or left in the picture's folder";
#ifndef _WIN32
            for (const String& Name : {Image, Sidecar}) {
                struct stat St;
                const bool WasLink = (Name == Image ? C.Picture : C.Side) >= TThing::Link;
                EXPECT_EQ(lstat(HostPath(Name).c_str(), &St) == 0 && S_ISLNK(St.st_mode), WasLink)
                    << UTF8Encode(Name);
            }
            // A link leading nowhere is missing from the folder's listing.
            DeleteFile(Image);
            DeleteFile(Sidecar);
            for (const String& F : {u"real.png", u"real.png.vuxa"}) DeleteFile(Away + F);
#endif
            MarkReadOnly(Image, false);
            MarkReadOnly(Sidecar, false);
            for (const String& F : FilesIn()) DeleteFile(Folder + F);
        }
}

// A document file that lost its end, at any length: the reason says it is
// cut short or damaged, never that a part of it passes a limit (the last 12
// bytes cut once read as an object table of more than 32 MB).
TEST_F(DocumentFile, ADocumentFileCutShortSaysSo)
{
    const String Image = Folder + u"cut.png";
    auto Doc = OpenNew(Image, 30, 20, 14);
    Populate(*Doc);
    ASSERT_TRUE(Doc->File().Save());
    Doc.reset();
    const RawByteString Good = FileBytes(Image + u".vuxa");
    const size_t N = Good.size();
    // Every length near the end (the trailer, the file information, the
    // table), then a sample through the picture blocks.
    std::vector<size_t> Lengths;
    for (size_t Cut = 1; Cut <= std::min<size_t>(N, 700); ++Cut) Lengths.push_back(N - Cut);
    for (size_t At = 0; At + 700 < N; At += std::max<size_t>(1, N / 97)) Lengths.push_back(At);
    const MainText Damage[] = {MainText::DocumentShorter, MainText::DocumentCutShort, MainText::DocumentPictureDamaged,
                               MainText::DocumentLengthDamaged, MainText::DocumentFileNotDeciphered};
    auto Restore = ScopeExit([] { LangColumn = 2; });
    for (Integer Column : {2, 0}) {
        LangColumn = Column;
        for (size_t Length : Lengths) {
            // In Chinese, the trailer's cuts.
            if (Column == 0 && Length + 16 < N) continue;
            SCOPED_TRACE("cut to " + std::to_string(Length) + " of " + std::to_string(N) +
                         (Column == 0 ? " (Chinese)" : ""));
            WriteFileBytes(Image + u".vuxa", Good.substr(0, Length));
            const String Said = Open(Image)->MsgString();
            bool Damaged = false;
            for (MainText T : Damage) Damaged = Damaged || Said.find(GetLangText(T)) != String::npos;
            EXPECT_TRUE(Damaged) << UTF8Encode(Said);
        }
    }
}

// Every byte of a saved document file changed three ways, and the file cut
// at every length. A changed byte of a compressed picture block never opens
// as other pixels: the document opens with the pictures it was saved with,
// or the file is refused as damaged and stays as it is. No picture object
// opens without a picture (a changed character of the object table can shift
// a row's cells, and with them its picture's size), and every cut is
// refused. Texts carry no check: what they say is read as data.
TEST_F(DocumentFile, NoChangedByteOfAPictureOrCutFileReadsAsData)
{
    const String Image = Folder + u"sweep.png";
    auto Doc = OpenNew(Image, 12, 9, 13);
    Populate(*Doc);
    ASSERT_TRUE(Doc->File().Save());
    Doc.reset();
    const String Sidecar = Image + u".vuxa";
    const RawByteString Good = FileBytes(Sidecar);
    const size_t N = Good.size();
    // The compressed blocks: from the original file's bytes to the saved selections.
    TTrailer T;
    ReadTrailer(Good, T);
    const TRow& P = *T.Table.PropertyRow();
    const size_t CompressedFrom = static_cast<size_t>(StrToInt(P.GetItem(3)->Text()));
    size_t CompressedTo = CompressedFrom + static_cast<size_t>(StrToInt(P.GetItem(2)->Text()));
    Integer PictureObjectCount = 0;
    for (Integer i = 0; i < T.Table.ItemCount(); ++i)
        if (T.Table.GetItem(i)->GetItem(1)->Value() == shSmall) {
            CompressedTo += static_cast<size_t>(StrToInt(T.Table.GetItem(i)->GetItem(44)->Text()));
            ++PictureObjectCount;
        }
    ASSERT_EQ(PictureObjectCount, 1);
    ASSERT_LT(CompressedTo, N);
    // Opened as the program opens it, reading no more than the document file.
    TCustomBitmap32 Decoded;
    Decoded.LoadFromFile(Image);
    const auto OpenWith = [&](const RawByteString& Bytes) {
        WriteFileBytes(Sidecar, Bytes);
        return std::make_unique<TImageDraw>(
            &View, TImageDrawOptions{.ImageFile = Image, .Decoded = &Decoded, .BitsPerPixel = -1});
    };
    std::unique_ptr<TImageDraw> Saved = OpenWith(Good);
    ASSERT_EQ(Saved->MsgString(), String());
    const std::vector<String> SavedPictures = PictureObjects(*Saved);
    ASSERT_EQ(SavedPictures.size(), 1u);
    const String NotRead = GetLangText(MainText::DocumentNotRead);
    const String Opening = Format(NotRead.substr(0, NotRead.find(u"%s") + 2), {Sidecar});
    // Each kind of fault counted over the sweep, with the first few named.
    struct TFault {
        explicit TFault(const char* W) : What(W) {}
        const char* What;
        size_t Count = 0;
        std::string Examples;
        void Add(const std::string& Where)
        {
            if (Count++ < 5) Examples += " " + Where;
        }
    };
    TFault OtherPixels{"changed bytes of a compressed block opened as other pixels"},
        NoPicture{"files opened with a picture object of no picture"},
        CutRead{"cut files opened"},
        NotSaid{"refusals that did not say the document file was not read, or did not leave it"};
    const auto Check = [&](const RawByteString& Bytes, const std::string& Where, bool Cut, bool InBlock) {
        std::unique_ptr<TImageDraw> Opened = OpenWith(Bytes);
        if (!Opened->MsgString().empty()) {
            if (Opened->MsgString().rfind(Opening, 0) != 0 || FileBytes(Sidecar) != Bytes ||
                FileExists(Sidecar + u".old") || Opened->DT()->ItemCount() != 0)
                NotSaid.Add(Where);
            return;
        }
        if (Cut) CutRead.Add(Where);
        const std::vector<String> Pictures = PictureObjects(*Opened);
        for (const String& Text : Pictures)
            if (Text.rfind(u"picture 0 x", 0) == 0 || Text.find(u" x 0 ") != String::npos) NoPicture.Add(Where);
        if (InBlock && (!Opened->SrcBmp()->SameContent(Saved->SrcBmp()) || Pictures != SavedPictures))
            OtherPixels.Add(Where);
    };
    for (size_t At = 0; At < N; ++At) {
        const uint8_t Byte = static_cast<uint8_t>(Good[At]);
        // Flipped low and high bits, and another value altogether.
        for (uint8_t Changed : {uint8_t(Byte ^ 0x01), uint8_t(Byte ^ 0x80), uint8_t(Byte + 0x2B)}) {
            RawByteString B = Good;
            B[At] = static_cast<char>(Changed);
            Check(B, std::to_string(At) + "=" + std::to_string(Changed), false,
                  At >= CompressedFrom && At < CompressedTo);
        }
    }
    for (size_t Length = 0; Length < N; ++Length)
        Check(Good.substr(0, Length), "cut " + std::to_string(Length), true, false);
    for (const TFault* F : {&OtherPixels, &NoPicture, &CutRead, &NotSaid})
        EXPECT_EQ(F->Count, 0u) << F->What << " (of " << N << " bytes), among them" << F->Examples;
}

// A picture block holds its picture and nothing more, read to its end: a
// compressed block's zlib stream ends with the block and its check holds;
// a picture object's block is never empty; the blocks meet the saved
// selections. So in document files and in document streams (whose working
// raster is not compressed) alike.
TEST_F(DocumentFile, PictureBlocksAreReadToTheirEndAndMeet)
{
    const String Image = Folder + u"blocks.png";
    Picture(4, 3, 5)->SaveToFile(Image, true);
    const RawByteString Raster = BitmapStream(*Picture(4, 3, 5)), Small = BitmapStream(*Picture(3, 2, 8));
    const auto CheckChanged = [](RawByteString Z) {
        Z.back() = static_cast<char>(Z.back() ^ 0x01);
        return Z;
    };
    struct TBlocks {
        RawByteString Src, Picture;
        Integer PictureSize;  // the size the object's row gives
    };
    struct Case {
        const char* Name;
        // The blocks, given whether the raster is compressed (in a file, not in a stream).
        std::function<TBlocks(bool Compressed)> Make;
        MainText Said;  // DocumentNotRead: read without a word
    };
    const auto Raw = [&](bool Compressed, const RawByteString& B) { return Compressed ? Zlib(B) : B; };
    const auto Plain = [&](bool Compressed, RawByteString SrcTail, RawByteString Pic) {
        return TBlocks{Raw(Compressed, Raster) + SrcTail, Pic, static_cast<Integer>(Pic.size())};
    };
    const Case Cases[] = {
        {"as written", [&](bool C) { return Plain(C, "", Zlib(Small)); }, MainText::DocumentNotRead},
        {"a byte after the raster", [&](bool C) { return Plain(C, "x", Zlib(Small)); },
         MainText::DocumentPictureDamaged},
        {"a raster holding more than its pixels",
         [&](bool C) {
             const RawByteString Pic = Zlib(Small);
             return TBlocks{Raw(C, Raster + "more"), Pic, static_cast<Integer>(Pic.size())};
         },
         MainText::DocumentPictureDamaged},
        {"a byte after a picture object's zlib stream", [&](bool C) { return Plain(C, "", Zlib(Small) + "x"); },
         MainText::DocumentPictureDamaged},
        {"a picture object holding more than its pixels", [&](bool C) { return Plain(C, "", Zlib(Small + "more")); },
         MainText::DocumentPictureDamaged},
        {"a picture object's check changed", [&](bool C) { return Plain(C, "", CheckChanged(Zlib(Small))); },
         MainText::DocumentPictureDamaged},
        {"an empty picture object block", [&](bool C) { return Plain(C, "", ""); }, MainText::DocumentPictureDamaged},
        {"a byte between the blocks and the selections",
         [&](bool C) {
             TBlocks B = Plain(C, "", Zlib(Small));
             B.Picture += "x";
             return B;
         },
         MainText::DocumentLengthDamaged},
    };
    for (const Case& C : Cases)
        for (bool AsFile : {true, false}) {
            SCOPED_TRACE(std::string(C.Name) + (AsFile ? " (file)" : " (stream)"));
            const TBlocks B = C.Make(AsFile);
            TStoredDocument F;
            F.Table.AddItem(RowText(100, {{0, u"1"}, {1, u"8"}, {10, u"0"}, {11, u"0"}, {12, u"3"}, {13, u"2"},
                                          {44, IntToStr(B.PictureSize).c_str()}}));
            F.Src = B.Src;
            F.Pictures = B.Picture;
            F.Selections = u"x";
            F.FileInfo = FileInfoText(u"17");
            const RawByteString Bytes = StoredDocumentBytes(F, !AsFile);
            String Said;
            if (AsFile) {
                WriteFileBytes(Image + u".vuxa", Bytes);
                std::unique_ptr<TImageDraw> Opened = Open(Image);
                Said = Opened->MsgString();
                EXPECT_EQ(Opened->DT()->ItemCount(), Said.empty() ? 1 : 0);
                EXPECT_EQ(FileBytes(Image + u".vuxa"), Bytes);  // left as it was
            } else {
                TMemoryStream Stream;
                FillStream(Stream, Bytes);
                try {
                    TImageDraw Read(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = -1});
                    EXPECT_EQ(Read.DT()->ItemCount(), 1);
                } catch (const EImageDraw& E) {
                    Said = E.Message();
                }
            }
            if (C.Said == MainText::DocumentNotRead)
                EXPECT_EQ(Said, String());
            else
                EXPECT_NE(Said.find(GetLangText(C.Said)), String::npos) << UTF8Encode(Said);
        }
}

// W x H pixels of Seed's colours as a 24-bit BMP file, the form most
// pictures a user opens as BMP have (rows bottom up, each padded to 4 bytes).
RawByteString Bmp24File(Integer W, Integer H, uint32_t Seed)
{
    const Integer Row = (W * 3 + 3) / 4 * 4;
    RawByteString B(static_cast<size_t>(54 + Row * H), '\0');
    const auto Put = [&](size_t At, uint32_t V, Integer Bytes) {
        for (Integer K = 0; K < Bytes; ++K) B[At + K] = static_cast<char>(V >> (8 * K));
    };
    Put(0, 0x4D42, 2);
    Put(2, static_cast<uint32_t>(B.size()), 4);
    Put(10, 54, 4);
    Put(14, 40, 4);
    Put(18, static_cast<uint32_t>(W), 4);
    Put(22, static_cast<uint32_t>(H), 4);
    Put(26, 1, 2);
    Put(28, 24, 2);
    Put(34, static_cast<uint32_t>(Row * H), 4);
    std::mt19937 Random(Seed);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) Put(size_t(54 + y * Row + x * 3), Random() & 0xFFFFFF, 3);
    return B;
}

// Every picture a document stores as a BMP (the original picture as its file
// was first opened, or as a block; the working raster; a picture object)
// whose header no longer reads as the picture it holds, its block inflating
// as it should: the document file is refused as a picture of it damaged and
// stays as it was, kept aside at the next save; a document stream raises,
// saying the same. The original's file once opened with no word and no
// original, which Restore and the next save then lost.
TEST_F(DocumentFile, APictureWhoseBmpNoLongerReadsIsDamage)
{
    const String Image = Folder + u"bmp.png", Sidecar = Image + u".vuxa";
    const RawByteString ImageBytes = BitmapStream(*Picture(4, 3, 5));
    const RawByteString OriFile = Bmp24File(5, 4, 9), Raster = BitmapStream(*Picture(4, 3, 5)),
                        Small = BitmapStream(*Picture(3, 2, 8));
    // Header changes: offset and value (a 2- or 4-byte field).
    struct THeaderChange {
        const char* Name;
        size_t At;
        uint32_t Value;
        Integer Bytes;
    };
    const THeaderChange Changes[] = {
        {"as written", 0, 0x4D42, 2},
        {"its \"BM\" changed", 0, 0x5842, 2},
        {"its width doubled", 18, 0, 4},  // 0: twice what it was
        {"its bit count changed", 28, 0, 2},  // 0: 32 for 24, 24 for 32
    };
    const auto Changed = [](RawByteString B, const THeaderChange& C) {
        uint32_t V = C.Value;
        if (C.At == 18 && V == 0) V = 2 * static_cast<uint32_t>(static_cast<uint8_t>(B[18]));
        if (C.At == 28 && V == 0) V = static_cast<uint8_t>(B[28]) == 24 ? 32 : 24;
        for (Integer K = 0; K < C.Bytes; ++K) B[C.At + K] = static_cast<char>(V >> (8 * K));
        return B;
    };
    enum class TWhich { OriginalFile, OriginalBlock, Raster, PictureObject };
    const std::pair<TWhich, const char*> Pictures[] = {{TWhich::OriginalFile, "the original's file"},
                                                       {TWhich::OriginalBlock, "the original's block"},
                                                       {TWhich::Raster, "the working raster"},
                                                       {TWhich::PictureObject, "a picture object"}};
    auto Restore = ScopeExit([] { LangColumn = 2; });
    for (const auto& [Which, What] : Pictures)
        for (const THeaderChange& C : Changes)
            for (bool AsFile : {true, false})
                for (Integer Column : {2, 0}) {
                    SCOPED_TRACE(std::string(What) + ", " + C.Name + (AsFile ? " (file)" : " (stream)") +
                                 (Column == 0 ? " (Chinese)" : ""));
                    LangColumn = Column;
                    const bool Sound = C.At == 0 && C.Value == 0x4D42;
                    // Blocks are compressed in a file, the working raster and
                    // the original's block not in a stream; a picture object's always.
                    const auto Block = [&](const RawByteString& B, bool Compressed) { return Compressed ? Zlib(B) : B; };
                    TStoredDocument F;
                    F.Table.PropertyRow()->Init(String(49, u','), u',');
                    F.Src = Block(Which == TWhich::Raster ? Changed(Raster, C) : Raster, AsFile);
                    if (Which == TWhich::OriginalFile) {
                        F.Ori = Changed(OriFile, C);
                        F.Table.GetProp(ObjProp::OriFileName)->SetText(u"first.bmp");
                    } else if (Which == TWhich::OriginalBlock) {
                        F.Ori = Block(Changed(Raster, C), AsFile);
                    }
                    if (Which == TWhich::PictureObject) {
                        F.Pictures = Zlib(Changed(Small, C));
                        F.Table.AddItem(RowText(100, {{0, u"1"}, {1, u"8"}, {10, u"0"}, {11, u"0"}, {12, u"3"},
                                                      {13, u"2"},
                                                      {44, IntToStr(static_cast<Integer>(F.Pictures.size())).c_str()}}));
                    }
                    F.FileInfo = FileInfoText(u"17");
                    const RawByteString Bytes = StoredDocumentBytes(F, !AsFile);
                    const String Damage = GetLangText(MainText::DocumentPictureDamaged);
                    if (!AsFile) {
                        TMemoryStream Stream;
                        FillStream(Stream, Bytes);
                        String Said;
                        try {
                            TImageDraw Read(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = -1});
                            if (Which == TWhich::OriginalFile) EXPECT_EQ(Read.OriBmp()->Width(), 5);
                        } catch (const EImageDraw& E) {
                            Said = E.Message();
                        }
                        EXPECT_EQ(Said, Sound ? String() : Format(GetLangText(MainText::DocumentNotRestored), {Damage}));
                        continue;
                    }
                    WriteFileBytes(Image, ImageBytes);
                    WriteFileBytes(Sidecar, Bytes);
                    std::unique_ptr<TImageDraw> Opened = Open(Image);
                    if (Sound) {
                        EXPECT_EQ(Opened->MsgString(), String());
                        if (Which == TWhich::OriginalFile) {
                            TCustomBitmap32 First;
                            TMemoryStream M;
                            FillStream(M, OriFile);
                            First.LoadFromStream(&M);
                            EXPECT_TRUE(SamePixels(Opened->OriBmp(), &First));
                        }
                        continue;
                    }
                    EXPECT_EQ(Opened->MsgString(), Format(GetLangText(MainText::DocumentNotRead), {Sidecar, Damage}));
                    if (Column == 0) EXPECT_EQ(chinese_text::PunctuationFaults(Opened->MsgString()), "");
                    EXPECT_EQ(Opened->DT()->ItemCount(), 0);
                    EXPECT_EQ(FileBytes(Sidecar), Bytes);
                    // The picture as it is on disk, its own original.
                    EXPECT_TRUE(SamePixels(Opened->OriBmp(), Opened->SrcBmp()));
                    if (Column == 0) continue;
                    Opened->NewObjects().Styles.PropDT = Defaults.get();
                    Draw(*Opened, shRectangle, 1, 1, 3, 2);
                    ASSERT_TRUE(Opened->File().Save());
                    EXPECT_EQ(FileBytes(Sidecar + u".old"), Bytes);
                    EXPECT_EQ(Opened->File().SaveNotice(),
                              Format(GetLangText(MainText::UnreadDocumentFileKept), {Sidecar, Sidecar + u".old"}));
                    EXPECT_EQ(Open(Image)->MsgString(), String());
                    for (const String& Name : FilesIn()) DeleteFile(Folder + Name);
                }
}

// An original file stored with no bytes at all is damage, as one whose
// header no longer reads is: the writer names an original file only with its
// bytes (a named original once opened silently with none, and Restore and the
// next save lost it). An unnamed original's block of no bytes is how earlier
// documents hold no original: it still opens, with no word; and an original
// the writer stores with no pixels opens again.
TEST_F(DocumentFile, AnEmptyStoredOriginalIsDamage)
{
    const String Image = Folder + u"empty.png", Sidecar = Image + u".vuxa";
    const RawByteString ImageBytes = BitmapStream(*Picture(4, 3, 5));
    const RawByteString Raster = BitmapStream(*Picture(4, 3, 5));
    const String Damage = GetLangText(MainText::DocumentPictureDamaged);
    for (const bool AsFile : {true, false})
        for (const bool Named : {true, false}) {
            SCOPED_TRACE(std::string(Named ? "the original's file" : "the original's block") +
                         (AsFile ? " (file)" : " (stream)"));
            String Said;
            if (Named && AsFile) Said = Format(GetLangText(MainText::DocumentNotRead), {Sidecar, Damage});
            if (Named && !AsFile) Said = Format(GetLangText(MainText::DocumentNotRestored), {Damage});
            TStoredDocument F;
            F.Table.PropertyRow()->Init(String(49, u','), u',');
            F.Src = AsFile ? Zlib(Raster) : Raster;
            if (Named) F.Table.GetProp(ObjProp::OriFileName)->SetText(u"first.bmp");
            F.FileInfo = FileInfoText(u"17");
            const RawByteString Bytes = StoredDocumentBytes(F, !AsFile);
            if (!AsFile) {
                TMemoryStream Stream;
                FillStream(Stream, Bytes);
                String Raised;
                try {
                    TImageDraw Read(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = -1});
                } catch (const EImageDraw& E) {
                    Raised = E.Message();
                }
                EXPECT_EQ(Raised, Said);
                continue;
            }
            WriteFileBytes(Image, ImageBytes);
            WriteFileBytes(Sidecar, Bytes);
            std::unique_ptr<TImageDraw> Opened = Open(Image);
            EXPECT_EQ(Opened->MsgString(), Said);
            EXPECT_EQ(FileBytes(Sidecar), Bytes);
            if (!Named) {
                EXPECT_TRUE(Opened->OriBmp()->Empty());
                for (const String& Name : FilesIn()) DeleteFile(Folder + Name);
                continue;
            }
            Opened->NewObjects().Styles.PropDT = Defaults.get();
            Draw(*Opened, shRectangle, 1, 1, 3, 2);
            ASSERT_TRUE(Opened->File().Save());
            EXPECT_EQ(FileBytes(Sidecar + u".old"), Bytes);
            EXPECT_EQ(Open(Image)->MsgString(), String());
            for (const String& Name : FilesIn()) DeleteFile(Folder + Name);
        }
    // What the writer makes of an original with no pixels opens again, as
    // a file and as a stream.
    for (const bool AsFile : {true, false}) {
        SCOPED_TRACE(AsFile ? "written empty (file)" : "written empty (stream)");
        auto Doc = OpenNew(Image, 4, 3, 5);
        // No original file: the original's block is written.
        Doc->DT()->GetProp(ObjProp::OriFileName)->SetText(String());
        Doc->OriBmp()->SetSize(0, 0);
        Draw(*Doc, shRectangle, 1, 1, 3, 2);
        if (AsFile) {
            ASSERT_TRUE(Doc->File().Save());
            Doc.reset();
            auto Again = Open(Image);
            EXPECT_EQ(Again->MsgString(), String());
            EXPECT_EQ(Again->DT()->ItemCount(), 1);
        } else {
            std::unique_ptr<TMemoryStream> Stream;
            Doc->File().SaveToStream(Stream);
            Stream->SetPosition(0);
            String Said;
            try {
                TImageDraw Read(&View, TImageDrawOptions{.Stream = Stream.get(), .BitsPerPixel = -1});
                EXPECT_TRUE(Read.OriBmp()->Empty());
            } catch (const EImageDraw& E) {
                Said = E.Message();
            }
            EXPECT_EQ(Said, String());
        }
        for (const String& Name : FilesIn()) DeleteFile(Folder + Name);
    }
}

// Picture objects each within the largest picture but together beyond what
// a document takes: refused from their headers, before any is inflated (the
// blocks hold the headers alone, so reading one would fail otherwise).
TEST_F(DocumentFile, PictureObjectsBeyondTheSumAreRefusedBeforeReading)
{
    const String Image = Folder + u"sum.png";
    Picture(4, 3, 5)->SaveToFile(Image, true);
    struct Case {
        Integer Count, W, H;
        bool Refused;
    };
    for (const Case& C : {Case{6, 5000, 6000, true}, Case{2, 5000, 3001, true}, Case{2, 5000, 3000, false}}) {
        SCOPED_TRACE(std::to_string(C.Count) + " of " + std::to_string(C.W) + " x " + std::to_string(C.H));
        TStoredDocument F;
        RawByteString Header = BitmapStream(*Picture(2, 2, 1)).substr(0, 54);
        std::memcpy(Header.data() + 18, &C.W, 4);
        std::memcpy(Header.data() + 22, &C.H, 4);
        const RawByteString Z = Zlib(Header);
        for (Integer i = 0; i < C.Count; ++i) {
            F.Table.AddItem(RowText(100, {{0, IntToStr(i + 1).c_str()}, {1, u"8"}, {10, u"0"}, {11, u"0"},
                                          {12, u"4"}, {13, u"3"}, {44, IntToStr(static_cast<Integer>(Z.size())).c_str()}}));
            F.Pictures += Z;
        }
        F.Src = Zlib(BitmapStream(*Picture(4, 3, 5)));
        F.FileInfo = FileInfoText(u"17");
        WriteFileBytes(Image + u".vuxa", StoredDocumentBytes(F));
        std::unique_ptr<TImageDraw> Opened;
        ASSERT_NO_THROW(Opened = Open(Image));
        EXPECT_EQ(Opened->DT()->ItemCount(), 0);
        // Within the sum the truncated blocks are read, and found damaged.
        EXPECT_EQ(Opened->MsgString().find(u"more than 30,000,000 pixels") != String::npos, C.Refused)
            << UTF8Encode(Opened->MsgString());
    }
}

// A small file can hold or claim more rows, cells or text than any document
// has: refused at once (no object is built for any row), naming the limit,
// with the image opened alone. Within the limits the rows are read.
TEST_F(DocumentFile, TablesBeyondTheLimitsAreRefusedNamingTheLimit)
{
    const String Image = Folder + u"rows.png";
    Picture(4, 3, 5)->SaveToFile(Image, true);
    auto Rows = [](Integer Count, const String& Row) {
        String S;
        for (Integer i = 0; i < Count; ++i) S += (i ? u"|" : u"") + Row;
        return S;
    };
    const String Object = RowText(100, {{0, u"1"}, {1, u"4"}, {10, u"0"}, {11, u"0"}, {12, u"2"}, {13, u"2"}});
    static_assert(shSelection == 14);
    const String Selection = RowText(100, {{0, u"2"}, {1, u"14"}, {10, u"0"}, {11, u"0"}, {12, u"2"}, {13, u"2"}});
    struct Case {
        const char* Name;
        String Table, Selections;
        Int64 ClaimedTable;  // a table length field beyond the file, or 0
        const char16_t* Says;  // empty: read
    };
    const Case Cases[] = {
        {"10000 objects", Rows(10000, Object), String(), 0, u""},
        {"10001 objects", Rows(10001, Object), String(), 0, u"more than 10000 objects"},
        // A selection open when the document was saved is no object (it is not read back).
        {"10000 objects and a selection", Rows(10000, Object) + u"|" + Selection, String(), 0, u""},
        {"10001 objects and a selection", Rows(10001, Object) + u"|" + Selection, String(), 0,
         u"more than 10000 objects"},
        {"100000 one-cell rows", Rows(100000, u"0"), String(), 0, u"more than 10000 objects"},
        {"100000 empty rows", String(99999, u'|'), String(), 0, u"more than 10000 objects"},
        {"a row of three million cells", String(3000000, u','), String(), 0, u"cells"},
        {"10001 saved selections", String(), Rows(10001, u"s,1.1.2.2,0,0"), 0, u"more than 10000 saved selections"},
        // A length beyond the file is the file's fault, whatever it claims.
        {"a table claiming 2 GB", Rows(1, Object), String(), 0x7FFFFFF0, u"shorter than its lengths say"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStoredDocument F;
        F.Src = Zlib(BitmapStream(*Picture(4, 3, 5)));
        F.FileInfo = FileInfoText(u"17");
        F.Selections = C.Selections;
        if (!C.Table.empty()) F.Table.Init(C.Table);
        RawByteString B = StoredDocumentBytes(F);
        if (C.ClaimedTable) {
            // The table length sits before the enciphered file information.
            int32_t L1;
            std::memcpy(&L1, B.data() + B.size() - 8, 4);
            const int32_t Claim = static_cast<int32_t>(C.ClaimedTable);
            std::memcpy(B.data() + B.size() - 12 - L1, &Claim, 4);
        }
        WriteFileBytes(Image + u".vuxa", B);
        std::unique_ptr<TImageDraw> Opened;
        ASSERT_NO_THROW(Opened = Open(Image));
        if (String(C.Says).empty()) {
            EXPECT_EQ(Opened->MsgString(), String());
            EXPECT_EQ(Opened->DT()->ItemCount(), 10000);
        } else {
            EXPECT_NE(Opened->MsgString().find(C.Says), String::npos) << UTF8Encode(Opened->MsgString());
            EXPECT_EQ(Opened->DT()->ItemCount(), 0);
            EXPECT_EQ(Opened->SelectionDT()->ItemCount(), 0);
        }
    }
    // A table that is there, past the limit, is refused naming it before it is read.
    {
        const Int64 Over = (Int64(32) << 20) + 1;
        TStoredDocument F;
        F.Src = Zlib(BitmapStream(*Picture(4, 3, 5)));
        F.FileInfo = FileInfoText(u"17");
        const RawByteString Small = StoredDocumentBytes(F);
        int32_t L1, L2;
        std::memcpy(&L1, Small.data() + Small.size() - 8, 4);
        std::memcpy(&L2, Small.data() + Small.size() - 12 - L1, 4);
        const size_t TableAt = Small.size() - 12 - L1 - L2;
        WriteFileBytes(Image + u".vuxa", Small.substr(0, TableAt) + RawByteString(static_cast<size_t>(Over), '#') +
                                             Int32Bytes(static_cast<int32_t>(Over)) + Small.substr(Small.size() - 8 - L1));
        EXPECT_NE(Open(Image)->MsgString().find(u"larger than 33554432 bytes"), String::npos);
    }
}

// A document file keeping an original picture file whose header claims more
// pixels than a document takes: refused from the header, naming the limit,
// and never decoded (the file above took 13 s and 366 MB to decode).
TEST_F(DocumentFile, AKeptOriginalClaimingMoreThanTheLimitIsNotDecoded)
{
    static Integer Decodes;
    Decodes = 0;
    ImageDrawHooks.DecodePicture = [](TMemoryStream& Bytes, TImageLoadStatus*) {
        ++Decodes;
        return DecodeBmpPicture(Bytes);
    };
    const String Image = Folder + u"tall.png";
    Picture(4, 3, 5)->SaveToFile(Image, true);
    TStoredDocument F;
    F.Ori = TallRleBmp();
    ASSERT_EQ(F.Ori.size(), 88u);
    F.Src = Zlib(BitmapStream(*Picture(4, 3, 5)));
    F.FileInfo = FileInfoText(u"17");
    F.Table.PropertyRow()->Init(String(49, u','), u',');
    F.Table.GetProp(ObjProp::OriFileName)->SetText(u"tall.bmp");
    WriteFileBytes(Image + u".vuxa", StoredDocumentBytes(F));
    std::unique_ptr<TImageDraw> Opened;
    ASSERT_NO_THROW(Opened = Open(Image));
    EXPECT_EQ(Decodes, 0);
    EXPECT_NE(Opened->MsgString().find(u"more than 30,000,000 pixels"), String::npos) << UTF8Encode(Opened->MsgString());
    EXPECT_EQ(Opened->SrcBmp()->Width(), 4);
}

// The largest document the program opens: 10,000 rectangles of 301 x 201
// over a picture of 1200 x 900 (or Count of them), as a document file beside Image.
void WriteRectangles(const String& Image, Integer Count)
{
    Picture(1200, 900, 3)->SaveToFile(Image, true);
    TStoredDocument F;
    F.Src = Zlib(BitmapStream(*Picture(1200, 900, 3)));
    F.FileInfo = FileInfoText(u"17");
    F.Table.Init(RectangleRows(Count));
    WriteFileBytes(Image + u".vuxa", StoredDocumentBytes(F));
}

// A document of as many objects as the program opens takes memory fitting a
// 32-bit process: the objects share one allowance for the pictures kept of
// them (each kept a surface of its own: 2.5 GB and a minute here). One more
// object is refused before any row is parsed into cells: fewer blocks are
// taken from the heap than the file has rows.
TEST_F(DocumentFile, ADocumentAtTheObjectLimitOpensWithinItsMemory)
{
    const String Image = Folder + u"many.png";
    WriteRectangles(Image, 10000);
    size_t Base = HeapPeak::Mark();
    std::unique_ptr<TImageDraw> Opened = Open(Image);
    EXPECT_EQ(Opened->MsgString(), String());
    EXPECT_EQ(Opened->DT()->ItemCount(), 10000);
    EXPECT_LT(HeapPeak::Peak - Base, size_t(256) << 20);
    Opened.reset();

    WriteRectangles(Image, 10001);
    Base = HeapPeak::Mark();
    const size_t Blocks = HeapPeak::Blocks;
    Opened = Open(Image);
    EXPECT_NE(Opened->MsgString().find(u"more than 10000 objects"), String::npos) << UTF8Encode(Opened->MsgString());
    EXPECT_EQ(Opened->DT()->ItemCount(), 0);
    EXPECT_LT(HeapPeak::Blocks - Blocks, size_t(10001));
}

// Nothing takes a document past the number of objects its file can be read
// back with: a paste or a new object beyond it is refused, naming the limit,
// and the document keeps what it had. A selection is no object: a document
// at the limit saved while one is open reads back whole (the file holds one
// row more). Before, the paste made 10,001 objects, and the file saved then
// was refused as damaged, its objects dropped from the opened picture.
TEST_F(DocumentFile, NothingTakesADocumentPastTheObjectsItsFileIsReadWith)
{
    const String Image = Folder + u"full.png";
    WriteRectangles(Image, 10000);
    std::unique_ptr<TImageDraw> Doc = Open(Image);
    ASSERT_EQ(StoredObjectCount(*Doc->DT()), 10000);
    Doc->SelectShape(selNone, -1);
    ImageDrawRows::RowShape(Doc->DT()->GetItem(0))->Select();
    Doc->Clipboard().CopyShape();
    auto Refused = [&](const std::function<void()>& Add, const char* What) {
        try {
            Add();
            ADD_FAILURE() << What << " was taken";
        } catch (const EImageDraw& E) {
            EXPECT_EQ(E.Message(), u"A document holds at most 10000 objects: no more can be added.") << What;
        }
        EXPECT_EQ(Doc->DT()->ItemCount(), 10000) << What;
    };
    Refused([&] { Doc->Clipboard().Paste(5, 5, nullptr, false, false); }, "a pasted object");
    auto Pixels = Picture(3, 2, 9);
    Refused([&] { Doc->Clipboard().Paste(5, 5, Pixels.get(), false, false); }, "a pasted picture");
    Refused([&] { Doc->CreateShape(shRectangle); }, "a new rectangle");
    Refused([&] { Doc->CreateShape(shText); }, "a new text");

    // One object less leaves room for exactly one.
    Doc->SelectShape(selNone, -1);
    ImageDrawRows::RowShape(Doc->DT()->GetItem(0))->Select();
    Doc->DeleteShapes();
    ASSERT_EQ(StoredObjectCount(*Doc->DT()), 9999);
    Doc->Clipboard().Paste(5, 5, nullptr, false, false);
    EXPECT_EQ(StoredObjectCount(*Doc->DT()), 10000);
    Refused([&] { Doc->Clipboard().Paste(5, 5, nullptr, false, false); }, "a second paste");

    Doc->CreateShape(shSelection);
    EXPECT_EQ(Doc->DT()->ItemCount(), 10001);
    EXPECT_EQ(StoredObjectCount(*Doc->DT()), 10000);

    ASSERT_TRUE(Doc->File().Save());
    Doc.reset();
    std::unique_ptr<TImageDraw> Again = Open(Image);
    EXPECT_EQ(Again->MsgString(), String());
    EXPECT_EQ(StoredObjectCount(*Again->DT()), 10000);

    // An object pasted over a selection would leave the frame below it,
    // where the reader counts it as one: one object short, it is refused.
    Doc = std::move(Again);
    Doc->SelectShape(selNone, -1);
    ImageDrawRows::RowShape(Doc->DT()->GetItem(0))->Select();
    Doc->DeleteShapes();
    Doc->CreateShape(shSelection);
    ASSERT_EQ(StoredObjectCount(*Doc->DT()), 9999);
    ASSERT_EQ(Doc->DT()->ItemCount(), 10000);
    Refused([&] { Doc->Clipboard().Paste(5, 5, Pixels.get(), false, false); }, "a picture over a selection");
}

// The selections kept by name stop at the number a document file is read
// back with: a new name beyond it is refused, naming the limit; a kept name
// is still replaced.
TEST_F(DocumentFile, NoMoreSelectionsAreKeptThanTheFileIsReadWith)
{
    auto Doc = NewBlankDocument(View, 40, 30, false);
    for (Integer I = 0; I < MaxSavedSelections; ++I) Doc->SelectionDT()->AddItem(u"s" + IntToStr(I) + u",1.1.2.2,0,0");
    Doc->Selection().SelectImage(true);
    ASSERT_NE(Doc->SelectionShape(), nullptr);
    try {
        Doc->Selection().SaveSelection(u"one more");
        ADD_FAILURE() << "a selection beyond the limit was kept";
    } catch (const EImageDraw& E) {
        EXPECT_EQ(E.Message(), u"A document keeps at most 10000 saved selections: this one was not saved.");
    }
    EXPECT_EQ(Doc->SelectionDT()->ItemCount(), MaxSavedSelections);
    Doc->Selection().SaveSelection(u"s7");
    EXPECT_EQ(Doc->SelectionDT()->ItemCount(), MaxSavedSelections);
    EXPECT_NE(Doc->SelectionDT()->GetItem(7)->GetItem(1)->Text(), u"1.1.2.2");
}

// The pictures of picture objects stop at the pixels a document file is read
// back with (those of the largest picture): a pasted picture or a copied
// picture object beyond them is refused, naming the limit. Before, two large
// photos pasted made a document whose file was refused at the next opening,
// its objects dropped. A picture object grown past them another way is not
// saved over the files.
TEST_F(DocumentFile, PicturesPastedStopAtThePixelsTheFileIsReadWith)
{
    const String Image = Folder + u"pictures.png";
    auto Doc = NewBlankDocument(View, 40, 30, false);
    ASSERT_TRUE(Doc->File().SaveAs(Image));
    auto Plain = [](Integer W, Integer H) {
        auto B = std::make_unique<TCustomBitmap32>();
        B->SetSize(W, H);
        B->Clear(0xFF336699);
        return B;
    };
    const String Refusal = u"The picture objects of a document hold at most 30,000,000 pixels together: this picture was not added.";
    auto Refused = [&](const std::function<void()>& Add, const char* What) {
        const Integer Rows = Doc->DT()->ItemCount();
        try {
            Add();
            ADD_FAILURE() << What << " was taken";
        } catch (const EImageDraw& E) {
            EXPECT_EQ(E.Message(), Refusal) << What;
        }
        EXPECT_EQ(Doc->DT()->ItemCount(), Rows) << What;
    };
    Doc->Clipboard().Paste(0, 0, Plain(5000, 5000).get(), false, false);
    Doc->Clipboard().Paste(0, 0, Plain(2500, 2000).get(), false, false);
    ASSERT_EQ(ObjectPicturePixels(*Doc->DT()), 30000000);
    Refused([&] { Doc->Clipboard().Paste(0, 0, Plain(1, 1).get(), false, false); }, "one pixel more");
    // The smaller picture object, copied and pasted.
    Doc->SelectShape(selNone, -1);
    ImageDrawRows::RowShape(Doc->DT()->GetItem(1))->Select();
    Doc->Clipboard().CopyShape();
    Refused([&] { Doc->Clipboard().Paste(5, 5, nullptr, false, false); }, "a copied picture object");
    ASSERT_TRUE(Doc->File().Save());
    {
        std::unique_ptr<TImageDraw> Again = Open(Image);
        EXPECT_EQ(Again->MsgString(), String());
        EXPECT_EQ(ObjectPicturePixels(*Again->DT()), 30000000);
    }

    const RawByteString Before = FileBytes(Image + u".vuxa");
    auto* Small = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc->DT()->GetItem(1)));
    ASSERT_NE(Small, nullptr);
    Small->SrcBmp()->SetSize(2500, 2001);
    try {
        Doc->File().Save();
        ADD_FAILURE() << "the document was saved";
    } catch (const EImageDraw& E) {
        EXPECT_NE(E.Message().find(u"more than 30,000,000 pixels"), String::npos) << UTF8Encode(E.Message());
    }
    EXPECT_EQ(FileBytes(Image + u".vuxa"), Before);
}

// Every command that makes the raster larger holds it to the picture limit:
// up to the limit it is made; past it it is refused, with the picture, its
// history and its change mark as they were. Whatever is saved after it opens
// again, the picture as the open checks it and the document file with it.
// Before, the canvas commands grew a 6000 x 5000 picture past the limit and
// the files saved were refused when opened; a frame past it changed nothing
// yet left an undo state and the picture marked changed; a new picture of
// any size was made.
TEST_F(DocumentFile, CommandsThatGrowThePictureStopAtTheLimitAndWhatIsSavedOpens)
{
    constexpr TSize AtLimit{6000, 5000}, Under{5999, 5000};
    static_assert(Int64(AtLimit.cx) * AtLimit.cy == MaxPicturePixels);
    TDataTable Layers;
    TRow* Layer = Layers.AddItem(u",,,,,,,,,,,,,");
    Layer->GetItem(0)->SetAsBool(true);
    Layer->GetItem(1)->SetAsBool(true);
    for (Integer Side = 10; Side <= 13; ++Side) Layer->GetItem(Side)->SetValue(1);
    // Each command answers whether it said it was refused.
    using TCommand = std::function<bool(TImageDraw&)>;
    auto Framed = [](Integer Type, Integer Mode, const std::function<void(TFrameRun&)>& Do) {
        return [=](TImageDraw& D) {
            D.FrameRun().SetFrameType(Type);
            D.FrameRun().SetFrameMode(Mode);
            D.FrameRun().FrameBegin();
            Do(D.FrameRun());
            D.FrameRun().FrameEnd(true);
            return D.FrameRun().FrameRefused();
        };
    };
    auto Transformed = [](TEffectMode Mode, const std::function<void(TEffectRun&)>& Do) {
        return [=](TImageDraw& D) {
            D.SetEffectMode(Mode);
            D.EffectRun().EffectBegin();
            Do(D.EffectRun());
            D.EffectRun().EffectEnd(true);
            D.SetEffectMode(emNone);
            return D.EffectRun().TransformRefused();
        };
    };
    const auto Pad = [](Integer Outer) {
        return [=](TFrameRun& F) { F.FrameDo0(Outer, 0x0000FF, 0, 0, 0, 0, false); };
    };
    struct TGrowth {
        const char* What;
        TSize From;
        TCommand Run;
        TSize Made;  // From: refused
    };
    const TGrowth Growths[] = {
        {"canvas dragged one column wider", Under, [](TImageDraw& D) { return !D.Canvas().ExtendCanvas(0, 1, 0, 0); },
         AtLimit},
        {"canvas dragged 40 columns wider", AtLimit,
         [](TImageDraw& D) { return !D.Canvas().ExtendCanvas(0, 40, 0, 0); }, AtLimit},
        {"canvas dragged at a corner", AtLimit, [](TImageDraw& D) { return !D.Canvas().ExtendCanvas(3, 0, 2, 0); },
         AtLimit},
        {"canvas size past the limit", AtLimit, [](TImageDraw& D) { return !D.Canvas().ResizeCanvas(6001, 5000); },
         AtLimit},
        {"picture size past the limit", AtLimit, [](TImageDraw& D) { return !D.Canvas().ResizeImage(6000, 5001); },
         AtLimit},
        {"padded frame to the limit", {5998, 4998}, Framed(0, 1, Pad(1)), AtLimit},
        {"padded frame, outer 10", AtLimit, Framed(0, 1, Pad(10)), AtLimit},
        {"banded frame", AtLimit, Framed(0, 2, [](TFrameRun& F) { F.FrameDo0(2, 0, 2, 0xFF, 2, 0xFF00, false); }),
         AtLimit},
        {"shaped frame", AtLimit, Framed(1, 1, [](TFrameRun& F) { F.FrameDo1(4, 0xFF, 10, String()); }), AtLimit},
        {"frame of layers", AtLimit, Framed(2, 0, [&](TFrameRun& F) { F.FrameDo2(&Layers); }), AtLimit},
        // A smaller frame seen first, then the one past the limit: nothing of either is kept.
        {"frame grown past the limit in the dialog", {5990, 4990},
         Framed(0, 1, [](TFrameRun& F) { F.FrameDo0(2, 0xFF, 0, 0, 0, 0, false); F.FrameDo0(10, 0xFF, 0, 0, 0, 0, false); }),
         {5990, 4990}},
        {"turn", AtLimit, Transformed(emRotate, [](TEffectRun& E) { E.EffectDoRotate(1); }), AtLimit},
        {"skew", AtLimit, Transformed(emSkew, [](TEffectRun& E) { E.EffectDoSkew(1, 0); }), AtLimit},
        {"perspective", AtLimit,
         Transformed(emTransform, [](TEffectRun& E) { E.EffectDoTransform(0, 0, 1, 0, 1, 1, 0, 1, 101, 100); }),
         AtLimit},
    };
    // Saved, then opened as the program opens it: the picture decoded and
    // its size checked, its document file read.
    const String Image = Folder + u"grown.png";
    auto SavedOpens = [&](TImageDraw& Doc, TSize Size) {
        ASSERT_TRUE(Doc.File().SaveAs(Image));
        std::unique_ptr<TImageDraw> Again = Open(Image);
        TImageLoadStatus Decoded;
        Decoded.Result = ilrLoaded;
        EXPECT_EQ(PictureFault(Image, Decoded, Again->OriBmp()), TPictureFault::None);
        EXPECT_EQ(Again->MsgString(), String());
        EXPECT_EQ(Again->Width(), Size.cx);
        EXPECT_EQ(Again->Height(), Size.cy);
    };
    TDataTable UndoDT, ActionDT;
    auto New = [&](TSize Size) {
        UndoDT.Clear();
        ActionDT.Clear();
        auto Doc = NewBlankDocument(View, Size.cx, Size.cy, false);
        Doc->UndoHistory().SetUndoDT(&UndoDT);
        Doc->SetActionDT(&ActionDT);
        Doc->InitBitmap();
        Doc->UndoHistory().SaveUndoFirst();
        return Doc;
    };
    // The refused commands all meet one picture at the limit, which each
    // leaves as it was: what is saved after any of them is what is saved
    // after the last.
    std::unique_ptr<TImageDraw> AtTheLimit;
    for (const TGrowth& G : Growths) {
        SCOPED_TRACE(G.What);
        const bool Refused = G.Made.cx == G.From.cx && G.Made.cy == G.From.cy;
        std::unique_ptr<TImageDraw> Own;
        const bool Shared = Refused && G.From.cx == AtLimit.cx && G.From.cy == AtLimit.cy;
        if (Shared && !AtTheLimit) AtTheLimit = New(AtLimit);
        if (!Shared) Own = New(G.From);
        TImageDraw& Doc = Shared ? *AtTheLimit : *Own;
        const bool RasterChanged = Doc.SrcBmpChanged();
        const Integer UndoStates = Doc.UndoHistory().UndoCount();
        EXPECT_EQ(G.Run(Doc), Refused);
        EXPECT_EQ(Doc.SrcBmp()->Width(), G.Made.cx);
        EXPECT_EQ(Doc.SrcBmp()->Height(), G.Made.cy);
        if (Refused) {
            EXPECT_EQ(Doc.SrcBmpChanged(), RasterChanged) << "the picture is marked changed";
            EXPECT_EQ(Doc.UndoHistory().UndoCount(), UndoStates) << "an undo state was kept";
        } else {
            SavedOpens(Doc, G.Made);
        }
    }
    ASSERT_NE(AtTheLimit, nullptr);
    SavedOpens(*AtTheLimit, AtLimit);
    AtTheLimit.reset();

    // A new picture, blank or from the clipboard (or a capture), is held to the limit too.
    EXPECT_NO_THROW(NewBlankDocument(View, AtLimit.cx, AtLimit.cy, false));
    EXPECT_THROW(NewBlankDocument(View, 6001, 5000, false), EPictureSizeRefused);
    TCustomBitmap32 Pasted;
    Pasted.SetSize(5000, 6001);
    EXPECT_THROW(TImageDraw(&View, TImageDrawOptions{.ClipboardPicture = &Pasted, .FromClipboard = true}),
                 EPictureSizeRefused);
}

// The pictures of the picture objects share one room, the pixels the
// document file is read back with: every command that adds a picture object
// or makes one's picture larger holds to it when it is given. Up to the room
// it is made; past it it is refused, with the pictures, the history and the
// change mark as they were, and what is saved after it opens again with its
// objects. Undo and redo only go back to states the document held (a new
// change drops the states ahead of it), so they stay within the room too.
// Before, a frame on a picture object or a replaced picture passed the room
// unseen, and Save then refused the whole document.
TEST_F(DocumentFile, CommandsThatGrowAPictureObjectHoldTheRoomAndWhatIsSavedOpens)
{
    constexpr TSize Big{5000, 5000}, Room{2500, 2000};  // 25,000,000 + 5,000,000
    static_assert(Int64(Big.cx) * Big.cy + Int64(Room.cx) * Room.cy == MaxPicturePixels);
    auto Plain = [](TSize S) {
        auto B = std::make_unique<TCustomBitmap32>();
        B->SetSize(S.cx, S.cy);
        B->Clear(0xFF336699);
        return B;
    };
    TDataTable Layers;
    TRow* Layer = Layers.AddItem(u",,,,,,,,,,,,,");
    Layer->GetItem(0)->SetAsBool(true);
    Layer->GetItem(1)->SetAsBool(true);
    for (Integer Side = 10; Side <= 13; ++Side) Layer->GetItem(Side)->SetValue(1);
    // The picture object a command works on: the second, the current one.
    auto Worked = [](TImageDraw& D) {
        return dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(D.DT()->GetItem(1)));
    };
    // Each command answers whether it was refused.
    using TCommand = std::function<bool(TImageDraw&)>;
    auto Framed = [&](Integer Type, Integer Mode, const std::function<void(TFrameRun&)>& Do) {
        return [=](TImageDraw& D) {
            D.FrameRun().SetFrameSmall(true);
            D.FrameRun().SetFrameType(Type);
            D.FrameRun().SetFrameMode(Mode);
            D.FrameRun().FrameBegin();
            Do(D.FrameRun());
            D.FrameRun().FrameEnd(true);
            D.FrameRun().SetFrameSmall(false);
            return D.FrameRun().FrameRefused();
        };
    };
    const auto Pad = [](Integer Outer) {
        return [=](TFrameRun& F) { F.FrameDo0(Outer, 0x0000FF, 0, 0, 0, 0, false); };
    };
    // Replacing the picture: the one check the command asks, then the picture.
    auto Replaced = [&](TSize S) {
        return [=](TImageDraw& D) {
            TImgSmall& Small = *Worked(D);
            if (!PictureObjectsFit(*D.DT(), &Small, Int64(S.cx) * S.cy)) return true;
            Small.ReplacePicture(Plain(S).get());
            D.Draw();
            D.SaveUndo();
            return false;
        };
    };
    // Pasting raises its refusal, which names the limit.
    auto Pasted = [](const std::function<void(TImageDraw&)>& Paste) {
        return [=](TImageDraw& D) {
            try {
                Paste(D);
            } catch (const EImageDraw& E) {
                EXPECT_EQ(E.Message(), u"The picture objects of a document hold at most 30,000,000 pixels together: "
                                       u"this picture was not added.");
                return true;
            }
            D.Draw();
            D.SaveUndo();
            return false;
        };
    };
    struct TRoad {
        const char* What;
        TSize From;  // the worked picture object's picture
        TCommand Run;
        TSize Made;  // From: refused, unless the command keeps the size
        bool KeepsSize = false;
    };
    // In this order: a road finds the document its picture object has the
    // size for, or a new one.
    const TRoad Roads[] = {
        // A frame that fits seen first, then one past the room: nothing of either is kept.
        {"frame grown past the room in the dialog", {2498, 1998},
         Framed(0, 1, [](TFrameRun& F) { F.FrameDo0(1, 0xFF, 0, 0, 0, 0, false); F.FrameDo0(2, 0xFF, 0, 0, 0, 0, false); }),
         {2498, 1998}},
        {"padded frame one column past the room", {2499, 1998}, Framed(0, 1, Pad(1)), {2499, 1998}},
        {"padded frame to the room", {2498, 1998}, Framed(0, 1, Pad(1)), Room},
        {"padded frame, outer 10", Room, Framed(0, 1, Pad(10)), Room},
        {"banded frame", Room, Framed(0, 2, [](TFrameRun& F) { F.FrameDo0(2, 0, 2, 0xFF, 2, 0xFF00, false); }), Room},
        {"shaped frame", Room, Framed(1, 1, [](TFrameRun& F) { F.FrameDo1(4, 0xFF, 10, String()); }), Room},
        {"frame of layers", Room, Framed(2, 0, [&](TFrameRun& F) { F.FrameDo2(&Layers); }), Room},
        {"replaced by one row more than the room", Room, Replaced({2500, 2001}), Room},
        {"a picture pasted", Room, Pasted([&](TImageDraw& D) { D.Clipboard().Paste(0, 0, Plain({1, 1}).get(), false, false); }),
         Room},
        {"the picture object copied and pasted", Room, Pasted([](TImageDraw& D) {
             D.Clipboard().CopyShape();
             D.Clipboard().Paste(5, 5, nullptr, false, false);
         }),
         Room},
        {"replaced by a picture of the room", Room, Replaced({2000, 2500}), {2000, 2500}},
        // Effects and flips keep the picture's size: the room full, they are made.
        {"an effect on the picture object", {2000, 2500},
         [](TImageDraw& D) {
             D.SetEffectMode(emBlur);
             D.EffectRun().SetEffectSmall(true);
             D.EffectRun().EffectBegin();
             D.EffectRun().EffectDo(2, false);
             D.EffectRun().EffectEnd(true);
             D.EffectRun().SetEffectSmall(false);
             D.SetEffectMode(emNone);
             return false;
         },
         {2000, 2500}, true},
        {"the picture object flipped", {2000, 2500},
         [&](TImageDraw& D) {
             Worked(D)->FlipPicture(0);
             D.Draw();
             D.SaveUndo();
             return false;
         },
         {2000, 2500}, true},
    };
    const String Image = Folder + u"objects.png";
    // Saved, then opened as the program opens it: its document file read
    // with both objects and their pictures.
    auto SavedOpens = [&](TImageDraw& Doc, TSize Size) {
        ASSERT_TRUE(Doc.File().SaveAs(Image));
        std::unique_ptr<TImageDraw> Again = Open(Image);
        EXPECT_EQ(Again->MsgString(), String());
        ASSERT_EQ(Again->DT()->ItemCount(), 2);
        EXPECT_EQ(ObjectPicturePixels(*Again->DT()), Int64(Big.cx) * Big.cy + Int64(Size.cx) * Size.cy);
        EXPECT_EQ(Worked(*Again)->SrcBmp()->Width(), Size.cx);
        EXPECT_EQ(Worked(*Again)->SrcBmp()->Height(), Size.cy);
    };
    // A document of the two picture objects, its history begun, as saved
    // (a refused command must not offer Save).
    struct TOpen {
        TDataTable UndoDT, ActionDT;
        std::unique_ptr<TImageDraw> Doc;
    };
    std::vector<std::unique_ptr<TOpen>> Opened;
    auto New = [&](TSize Size) {
        auto O = std::make_unique<TOpen>();
        O->Doc = NewBlankDocument(View, 40, 30, false);
        TImageDraw& Doc = *O->Doc;
        Doc.UndoHistory().SetUndoDT(&O->UndoDT);
        Doc.SetActionDT(&O->ActionDT);
        Doc.Clipboard().Paste(0, 0, Plain(Big).get(), false, false);
        Doc.Clipboard().Paste(0, 0, Plain(Size).get(), false, false);
        Doc.SetCurrentShape(ImageDrawRows::IdOf(*Doc.DT()->GetItem(1)));
        Doc.InitBitmap();
        Doc.Draw();
        Doc.UndoHistory().SaveUndoFirst();
        Doc.MarkSaved();
        Opened.push_back(std::move(O));
        return &Doc;
    };
    auto Sized = [&](TImageDraw& D, TSize S) {
        return Worked(D)->SrcBmp()->Width() == S.cx && Worked(D)->SrcBmp()->Height() == S.cy;
    };
    for (const TRoad& R : Roads) {
        SCOPED_TRACE(R.What);
        const bool Refused = R.Made.cx == R.From.cx && R.Made.cy == R.From.cy && !R.KeepsSize;
        TImageDraw* Found = nullptr;
        for (auto& O : Opened)
            if (Sized(*O->Doc, R.From)) Found = O->Doc.get();
        TImageDraw& Doc = Found ? *Found : *New(R.From);
        const std::vector<String> Before = Contents(Doc);
        const Integer UndoStates = Doc.UndoHistory().UndoCount();
        EXPECT_EQ(R.Run(Doc), Refused);
        EXPECT_EQ(Doc.DT()->ItemCount(), 2);
        EXPECT_TRUE(Sized(Doc, R.Made));
        EXPECT_LE(ObjectPicturePixels(*Doc.DT()), MaxPicturePixels);
        if (Refused) {
            EXPECT_EQ(Contents(Doc), Before) << "the objects changed";
            EXPECT_FALSE(Doc.Changed()) << "Save is offered";
            EXPECT_EQ(Doc.UndoHistory().UndoCount(), UndoStates) << "an undo state was kept";
        } else {
            EXPECT_EQ(Doc.UndoHistory().UndoCount(), UndoStates + 1);
            Doc.MarkSaved();
        }
    }
    ASSERT_EQ(Opened.size(), 2u);
    for (auto& O : Opened) {
        const TCustomBitmap32& P = *Worked(*O->Doc)->SrcBmp();
        SavedOpens(*O->Doc, TSize{P.Width(), P.Height()});
    }
    Opened.clear();

    // Undo and redo: the room full, a smaller picture (26,000,000 in all),
    // then a picture pasted into the room it left. Undone twice, the room is
    // full again; a new change then drops the states ahead, and redo has
    // nothing to bring back (the pasted picture over the full room would
    // pass it).
    auto Doc = New(Room);
    EXPECT_FALSE(Replaced({1000, 1000})(*Doc));
    EXPECT_FALSE(Pasted([&](TImageDraw& D) { D.Clipboard().Paste(0, 0, Plain({2000, 2000}).get(), false, false); })(*Doc));
    EXPECT_EQ(ObjectPicturePixels(*Doc->DT()), MaxPicturePixels);
    Doc->UndoHistory().Undo();
    EXPECT_EQ(ObjectPicturePixels(*Doc->DT()), 26000000);
    Doc->UndoHistory().Undo();
    EXPECT_EQ(ObjectPicturePixels(*Doc->DT()), MaxPicturePixels);
    Doc->SetCurrentShape(ImageDrawRows::IdOf(*Doc->DT()->GetItem(1)));
    Worked(*Doc)->FlipPicture(1);
    Doc->Draw();
    Doc->SaveUndo();
    Doc->UndoHistory().Redo();
    EXPECT_EQ(Doc->DT()->ItemCount(), 2);
    EXPECT_EQ(ObjectPicturePixels(*Doc->DT()), MaxPicturePixels);
    Doc->UndoHistory().Undo();
    Doc->UndoHistory().Redo();
    EXPECT_EQ(ObjectPicturePixels(*Doc->DT()), MaxPicturePixels);
    SavedOpens(*Doc, Room);
}

// A document whose file its reader would refuse is not saved: the save fails
// naming the bound, and the files on the disk stay as they were. Before, the
// file was written, and at the next opening it was refused and its objects
// and selections dropped.
TEST_F(DocumentFile, ADocumentItsReaderWouldRefuseIsNotSaved)
{
    const String Image = Folder + u"big.png";
    auto Doc = NewBlankDocument(View, 40, 30, false);
    ASSERT_TRUE(Doc->File().SaveAs(Image));
    const RawByteString Before = FileBytes(Image + u".vuxa");
    // One saved selection whose region text is over the bound of the block.
    auto Huge = std::make_unique<TRow>(Doc->SelectionDT());
    Huge->Init(std::vector<String>{u"huge", String(size_t(33) << 20, u'1'), u"0", u"0"});
    Doc->SelectionDT()->AddItem(std::move(Huge));
    try {
        Doc->File().Save();
        ADD_FAILURE() << "the document was saved";
    } catch (const EImageDraw& E) {
        EXPECT_NE(E.Message().find(u"larger than 33554432 bytes"), String::npos) << UTF8Encode(E.Message());
    }
    EXPECT_EQ(FileBytes(Image + u".vuxa"), Before);
}

TEST_F(DocumentFile, DamagedStreamsRaise)
{
    auto Doc = NewBlankDocument(View, 10, 10, false);
    std::unique_ptr<TMemoryStream> Stream;
    Doc->File().SaveToStream(Stream);
    Stream->SetSize(Stream->Size() - 3);
    EXPECT_THROW(TImageDraw(&View, TImageDrawOptions{.Stream = Stream.get(), .BitsPerPixel = -1}), EImageDraw);
}

// ---- Streams with odd cells

// The bytes of a stream.
RawByteString StreamBytes(TMemoryStream& M)
{
    return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

// Stream with its object rows replaced by Rows (the property row kept unless
// Props is given) and its file information by Info (when given); Pictures,
// the blocks of the picture objects of Rows, go before the saved selections.
RawByteString WithTexts(const RawByteString& Stream, const RawByteString& Rows, const RawByteString* Props,
                        const RawByteString* Info, const RawByteString& Pictures = RawByteString())
{
    auto Int = [&](size_t At) {
        int32_t V;
        std::memcpy(&V, Stream.data() + At, 4);
        return static_cast<size_t>(V);
    };
    const size_t N = Stream.size(), L1 = Int(N - 4), L2 = Int(N - 8 - L1);
    const RawByteString Table = Stream.substr(N - 8 - L1 - L2, L2);
    const RawByteString Text = (Props ? "#" + *Props + "#" : Table.substr(0, Table.find('#', 1) + 1)) + Rows;
    const RawByteString InfoText = Info ? *Info : Stream.substr(N - 4 - L1, L1);
    RawByteString Out = Stream.substr(0, N - 8 - L1 - L2);
    if (!Pictures.empty()) Out.insert(Out.rfind("<Selection>"), Pictures);
    for (const RawByteString* Part : {&Text, &InfoText}) {
        const int32_t L = static_cast<int32_t>(Part->size());
        Out += *Part;
        Out.append(reinterpret_cast<const char*>(&L), 4);
    }
    return Out;
}

// The cells joined as a row text.
RawByteString RowText(const std::vector<RawByteString>& Cells)
{
    RawByteString S;
    for (size_t i = 0; i < Cells.size(); ++i) S += (i ? "," : "") + Cells[i];
    return S;
}

// Values a damaged, hand-edited or foreign document may hold in any cell.
const char* const OddCells[] = {"", "0", "-1", "1", "255", "2147483647", "-2147483648", "99999999999", "0.5",
                                "-0.0000001", "1e30", "nan", "inf", " 7 ", "$FF", "True", "x", "\x1a\x1b", "#",
                                "\xc3\xa9", "\xe9", "1.2.3", "10.10.50.10.50.40",
                                "-2147483648.2147483647.-2147483648.2147483647", "0/0.5/1"};

// Whatever cells a stream holds, what the document read from it writes a
// stream that reads back to the same stream: every column of a row of every
// kind (and a kind without an object), rows of the lengths the effect
// columns turn on, the property row's cells and the file information's.
TEST_F(DocumentFile, AStreamReadWithOddCellsWritesAStreamThatReadsBackTheSame)
{
    std::unique_ptr<TMemoryStream> Base;
    NewBlankDocument(View, 4, 3, false)->File().SaveToStream(Base);
    const RawByteString Blank = StreamBytes(*Base);
    std::vector<std::string> Failures;
    Integer Read = 0, Tried = 0;
    auto Check = [&](const std::string& What, const RawByteString& Input) {
        ++Tried;
        TMemoryStream In;
        In.WriteBuffer(Input.data(), static_cast<Integer>(Input.size()));
        In.SetPosition(0);
        std::unique_ptr<TImageDraw> Doc;
        try {
            Doc = std::make_unique<TImageDraw>(&View, TImageDrawOptions{.Stream = &In, .BitsPerPixel = -1});
        } catch (const EImageDraw&) {
            return;  // refused: nothing to write
        }
        ++Read;
        std::unique_ptr<TMemoryStream> First, Second;
        Doc->File().SaveToStream(First);
        TImageDraw Back(&View, TImageDrawOptions{.Stream = First.get(), .BitsPerPixel = -1});
        Back.File().SaveToStream(Second);
        const RawByteString A = StreamBytes(*First), B = StreamBytes(*Second);
        if (A == B) return;
        size_t At = 0;
        while (At < A.size() && At < B.size() && A[At] == B[At]) ++At;
        const size_t From = At > 40 ? At - 40 : 0;
        Failures.push_back(What + ": " + std::to_string(A.size()) + " and " + std::to_string(B.size()) +
                           " bytes part at " + std::to_string(At) + ": [" + A.substr(From, 80) + "] [" +
                           B.substr(From, 80) + "]");
    };

    // One row of each kind per stream, the value in every thirteenth column
    // of every row (each column once over the streams); the rows come in
    // turn last (a crop frame or selection last is selected) and take in
    // turn the lengths around the effect columns.
    const TShapeType Kinds[] = {shNone,   shCrop,   shArrow,     shRectangle, shLines,     shLine,
                                shSmall,  shText,   shPolygon,   shHLRect,    shCallout,   shSelection,
                                shEllipse, shFreeShape, shCustomStyle};
    const size_t KindCount = std::size(Kinds);
    const size_t Lengths[] = {100, 71, 70, 68, 30};
    constexpr size_t Columns = 104, Spread = 13;
    // The picture object's block (an empty one is damage).
    const RawByteString Small = Zlib(BitmapStream(*Picture(3, 2, 4)));
    for (size_t Col = 0; Col < Spread; ++Col)
        for (size_t v = 0; v < std::size(OddCells); ++v) {
            RawByteString Rows;
            for (size_t r = 0; r < KindCount; ++r) {
                const TShapeType Kind = Kinds[(r + v + Col) % KindCount];
                std::vector<RawByteString> Cells(Lengths[(r + v) % std::size(Lengths)]);
                const std::pair<size_t, RawByteString> Set[] = {
                    {0, std::to_string(r + 1)}, {1, std::to_string(Kind)}, {10, "-10"}, {11, "10"}, {12, "50"},
                    {13, "40"}, {14, "255"}, {15, "65280"}, {16, "255"}, {18, "2"}, {20, "-1"}, {21, "-1"},
                    {24, "3"}, {27, "-1"}, {28, "-1"}, {29, "-1"}, {40, "Arial"}};
                for (const auto& [At, Text] : Set)
                    if (At < Cells.size()) Cells[At] = Text;
                if (Cells.size() > 98) Cells[98] = "15";
                if (Kind == shSmall) {
                    if (Cells.size() <= 44) Cells.resize(45);
                    Cells[44] = std::to_string(Small.size());
                }
                for (size_t At = Col; At < Columns; At += Spread) {
                    // A picture object's block size must stay the block's.
                    if (Kind == shSmall && At == 44) continue;
                    if (Cells.size() <= At) Cells.resize(At + 1);
                    Cells[At] = OddCells[v];
                }
                Rows += (r ? "|" : "") + RowText(Cells);
            }
            Check("columns " + std::to_string(Col) + "+" + std::to_string(Spread) + "k [" + OddCells[v] + "]",
                  WithTexts(Blank, Rows, nullptr, nullptr, Small));
        }

    const RawByteString Rectangle = "1,3,,0,0,,,,,,10,10,50,40,255,65280,255,,2,0,-1,-1,0,,0,,,-1,-1,-1" +
                                    RawByteString(70, ',') + "15,0";
    // The property row's cells that are read (the block sizes are the writer's).
    for (Integer Col : {0, 1, 4, 5, 10, 14, 17, 18, 19, 20, 21, 22, 50}) {
        for (const char* Value : OddCells) {
            std::vector<RawByteString> Cells(50);
            Cells[2] = "102", Cells[3] = "102", Cells[10] = "16777215", Cells[14] = "0", Cells[47] = "34";
            if (Cells.size() <= static_cast<size_t>(Col)) Cells.resize(static_cast<size_t>(Col) + 1);
            Cells[static_cast<size_t>(Col)] = Value;
            const RawByteString Props = RowText(Cells);
            Check("property " + std::to_string(Col) + " [" + Value + "]",
                  WithTexts(Blank, Rectangle, &Props, nullptr));
        }
    }
    // The file information: the cells of its first row that are read (and
    // two past its twenty), then whole texts (no rows, a short first row,
    // the coding of older versions).
    for (Integer Col : {0, 5, 9, 10, 11, 12, 19, 20, 21})
        for (const char* Value : OddCells) {
            std::vector<std::vector<RawByteString>> Rows(5, std::vector<RawByteString>(20));
            std::vector<RawByteString>& R = Rows[0];
            if (R.size() <= static_cast<size_t>(Col)) R.resize(static_cast<size_t>(Col) + 1);
            R[static_cast<size_t>(Col)] = Value;
            RawByteString Info = "#,,,,,,,,,#";
            for (size_t r = 0; r < Rows.size(); ++r) Info += (r ? "|" : "") + RowText(Rows[r]);
            Check("information " + std::to_string(Col) + " [" + Value + "]",
                  WithTexts(Blank, Rectangle, nullptr, &Info));
        }
    const RawByteString Text = "2,9,,0,0,,,,,,10,10,50,40,255,65280,255,,2,0,-1,-1,0,,0,,,-1,-1,-1" +
                               RawByteString(10, ',') + "Arial,12" + RawByteString(12, ',') + "\xe9t\xc3\xa9";
    for (const char* Info : {"", "#", "##", "x", "#x#", "18", "##18", "|", "##|", "##,,,,,,,,,", "##,,,,,,,,,|,,,,",
                             "#,,,,,,,,,#,,,,,,,,,|,,,,,,,,,,,,,,,,,,,", "##17,\xe9", "##18,\xe9", "##5", "##15"}) {
        const RawByteString I = Info;
        Check(std::string("information [") + Info + "]", WithTexts(Blank, Rectangle + "|" + Text, nullptr, &I));
    }
    EXPECT_EQ(Failures, std::vector<std::string>{});
    // Most of the streams are documents, not refusals.
    EXPECT_GT(Read, Tried * 9 / 10);
}

// ---- Writing

TEST_F(DocumentFile, FormatsFlattenAndRecordTheirDepth)
{
    struct Case {
        const char16_t* Ext;
        bool Transparent;
        TImageFormat Format;
        Integer Param, Bits;
        TColor32 FirstPixel;  // the canvas under a transparent corner
    };
    const Case Cases[] = {
        {u"png", true, ifPng, -1, 32, 0x00FFFFFF}, {u"png", false, ifPng, 0, 24, 0xFF0000FF},
        {u"jpg", true, ifJpg, 7, 24, 0xFFFFFFFF},  {u"bmp", true, ifBmp, 16, 16, 0xFFFFFFFF},
        {u"gif", false, ifGif, 0, 8, 0xFF0000FF},  {u"gif", true, ifGif, 0, 8, 0x00FFFFFF},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << UTF8Encode(C.Ext) << (C.Transparent ? " transparent" : " opaque"));
        SaveCalls.clear();
        auto Doc = NewBlankDocument(View, 4, 4, C.Transparent, 0xFF0000);
        Doc->FileDT()->GetItem(0)->GetItem(10)->SetValue(7);
        Doc->FileDT()->GetItem(0)->GetItem(12)->SetValue(16);
        Doc->InitBitmap();
        Doc->Draw();
        ASSERT_TRUE(Doc->File().SaveAs(Folder + u"f." + C.Ext));
        ASSERT_EQ(SaveCalls.size(), 1u);
        EXPECT_EQ(SaveCalls[0].Format, C.Format);
        EXPECT_EQ(SaveCalls[0].Param, C.Param);
        EXPECT_EQ(SaveCalls[0].FirstPixel, C.FirstPixel);
        EXPECT_EQ(Doc->FileDT()->GetItem(0)->GetItem(9)->Value(), C.Bits);
        EXPECT_EQ(Doc->SrcBmpBitsPixelPer(), C.Bits);
        EXPECT_EQ(Doc->File().FileName(), Folder + u"f." + C.Ext);
        EXPECT_EQ(Doc->File().Profile(), Folder + u"f." + C.Ext + u".vuxa");
        EXPECT_TRUE(FileExists(Doc->File().Profile()));
    }
}

TEST_F(DocumentFile, AnEmptyJpegQualityCellSavesTheDefaultQuality)
{
    struct Case {
        const char16_t* Cell;
        Integer Param;
    };
    const Case Cases[] = {{u"", 9}, {u"0", 9}, {u"-3", 9}, {u"1", 1}, {u"7", 7}, {u"10", 10}, {u"25", 10}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Cell));
        SaveCalls.clear();
        auto Doc = NewBlankDocument(View, 4, 4, false);
        Doc->FileDT()->GetItem(0)->GetItem(10)->SetText(C.Cell);
        Doc->InitBitmap();
        Doc->Draw();
        ASSERT_TRUE(Doc->File().SaveAs(Folder + u"q.jpg"));
        ASSERT_EQ(SaveCalls.size(), 1u);
        EXPECT_EQ(SaveCalls[0].Param, C.Param);
    }
}

TEST_F(DocumentFile, WhatCannotBeWrittenAsksForANewName)
{
    auto Doc = NewBlankDocument(View, 4, 4, false);
    Doc->InitBitmap();
    EXPECT_FALSE(Doc->File().Save());  // never saved: no name
    const String Tiff = Folder + u"t.tif";
    Picture(4, 4, 1)->SaveToFile(Tiff, true);
    auto Opened = Open(Tiff);
    Opened->SetChangedFlag(true);
    EXPECT_FALSE(Opened->File().Save());
    EXPECT_TRUE(Opened->Changed());
    EXPECT_FALSE(Opened->File().SaveAs(Folder + u"u.xyz"));
    EXPECT_EQ(Opened->File().FileName(), Tiff);  // the former name stays
    EXPECT_EQ(Opened->File().Profile(), Tiff + u".vuxa");
    EXPECT_EQ(FilesIn(), (std::vector<String>{u"t.tif"}));
    EXPECT_TRUE(SaveCalls.empty());
    // Without the document file only the image is written.
    Opened->File().SetNotSaveDataFile(true);
    ASSERT_TRUE(Opened->File().SaveAs(Folder + u"t.png"));
    EXPECT_EQ(FilesIn(), (std::vector<String>{u"t.png", u"t.tif"}));
}

TEST_F(DocumentFile, AFailedSaveLeavesThePreviousFiles)
{
    const String Image = Folder + u"k.png";
    auto Doc = OpenNew(Image, 50, 40, 21);
    Populate(*Doc);
    ASSERT_TRUE(Doc->File().Save());
    const RawByteString OldImage = FileBytes(Image), OldFile = FileBytes(Image + u".vuxa");
    Doc->SrcBmp()->Clear(0xFF00FF00);
    Doc->Draw();
    Doc->SetChanged(true);
    struct Case {
        const char* Name;
        Int64 DiskBytes;  // the sidecar's disk takes this much (-1: no limit)
        bool FailClose, FailImage;
    };
    const Case Cases[] = {
        {"the image writer fails", -1, false, true},
        {"the disk is full", 0, false, false},
        {"the disk fills while the document file is written", 100, false, false},
        {"the document file's close fails", std::numeric_limits<Int64>::max(), true, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        FailImageWrite = C.FailImage;
        std::unique_ptr<TScopedSaveFault> Fault;
        if (C.DiskBytes >= 0) Fault = std::make_unique<TScopedSaveFault>(C.DiskBytes, C.FailClose);
        EXPECT_THROW(Doc->File().Save(), Exception);
        Fault.reset();
        EXPECT_TRUE(Doc->Changed());
        EXPECT_EQ(FileBytes(Image), OldImage);
        EXPECT_EQ(FileBytes(Image + u".vuxa"), OldFile);
        EXPECT_EQ(FilesIn(), (std::vector<String>{u"k.png", u"k.png.vuxa"}));
    }
    FailImageWrite = false;
    ASSERT_TRUE(Doc->File().Save());
    EXPECT_EQ(Open(Image)->SrcBmp()->Pixel(3, 3), 0xFF00FF00);
}

#ifndef _WIN32
TEST_F(DocumentFile, AFullDiskLeavesThePreviousFiles)
{
    TSmallDisk Disk(64);
    if (!Disk.Mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    const String Image = Disk.Path() + u"full.bmp";
    auto Doc = OpenNew(Image, 20, 20, 31);
    ASSERT_TRUE(Doc->File().Save());
    const RawByteString OldImage = FileBytes(Image), OldFile = FileBytes(Image + u".vuxa");
    // A raster that does not compress: more than the disk holds.
    Doc->SrcBmp()->Assign(Picture(120, 120, 32).get());
    Doc->InitBitmap();
    Doc->Draw();
    EXPECT_THROW(Doc->File().Save(), Exception);
    EXPECT_EQ(FileBytes(Image), OldImage);
    EXPECT_EQ(FileBytes(Image + u".vuxa"), OldFile);
    DeleteFile(Image);
    DeleteFile(Image + u".vuxa");
}
#endif

TEST_F(DocumentFile, ExportingTheOriginalImage)
{
    struct FilterCase {
        const char16_t* Original;  // property 4
        Integer Index;
    };
    auto Doc = NewBlankDocument(View, 4, 4, false);
    for (const FilterCase& C : {FilterCase{u"", 1}, FilterCase{u"a.BMP", 4}, FilterCase{u"a.png", 2},
                                FilterCase{u"a.gif", 3}, FilterCase{u"a.jpeg", 1}, FilterCase{u"a.tif", 1}}) {
        Doc->DT()->GetProp(ObjProp::OriFileName)->SetText(C.Original);
        EXPECT_EQ(Doc->File().ExportGetFilterIndex(), C.Index) << UTF8Encode(C.Original);
    }
    const String Image = Folder + u"e.png";
    auto Opened = OpenNew(Image, 6, 6, 41);
    const RawByteString Bytes = FileBytes(Image);
    Opened->File().ExportOriBmpAs(Folder + u"copy.png");  // the same type: the bytes as read
    EXPECT_EQ(FileBytes(Folder + u"copy.png"), Bytes);
    EXPECT_TRUE(SaveCalls.empty());
    struct WriteCase {
        const char16_t* Name;
        TImageFormat Format;
        Integer Param;
    };
    for (const WriteCase& C : {WriteCase{u"x.jpg", ifJpg, 10}, WriteCase{u"x.bmp", ifBmp, 24},
                               WriteCase{u"x.gif", ifGif, 0}, WriteCase{u"x.tif", ifGif, 0}}) {
        SaveCalls.clear();
        Opened->File().ExportOriBmpAs(Folder + C.Name);
        ASSERT_EQ(SaveCalls.size(), 1u) << UTF8Encode(C.Name);
        EXPECT_EQ(SaveCalls[0].Format, C.Format);
        EXPECT_EQ(SaveCalls[0].Param, C.Param);
    }
    // A document without an original file encodes even a PNG.
    SaveCalls.clear();
    auto Blank = NewBlankDocument(View, 4, 4, false);
    Blank->File().ExportOriBmpAs(Folder + u"b.png");
    ASSERT_EQ(SaveCalls.size(), 1u);
    EXPECT_EQ(SaveCalls[0].Format, ifPng);
    EXPECT_EQ(SaveCalls[0].Param, 0);
}

TEST_F(DocumentFile, TheJpegSizeIsMeasuredOverWhite)
{
    auto Doc = NewBlankDocument(View, 5, 5, true);
    Doc->InitBitmap();
    Doc->Draw();
    EXPECT_EQ(Doc->File().CalcJpgFileSize(75), 1075);
    EXPECT_EQ(LastJpegQuality, 75);
}
}  // namespace
