// The documents the document reader's fuzz corpus (fuzz_DocumentFile) is
// seeded with, written by the document's own writer: every kind of object in
// its styles and looks (shadows, reflections, gradients), pictures, saved
// selections, lifted pixels, a crop frame, guides and a ruler, a kept
// original, a stored watermark row, and objects holding fewer nodes than
// their style lays out (as a damaged or older row reads), each as a document
// file and as a document stream. Each must read back with its objects on the
// road the fuzz target takes: a stricter reader that refuses what the writer
// writes would leave the corpus reaching nothing past the refusal.
//
// LM_WRITE_SEEDS=<folder> writes every document there as the target's input
// (byte 0: 0 a document file, 1 a stream), to fuzz from and then merge into
// the corpus (docs/CONVENTIONS.md, "Fuzzing"):
//   LM_WRITE_SEEDS=/tmp/seeds build/host/tests/document/test_DocumentFileSeeds
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

#include <libdeflate.h>

#include "DocumentFileHooks.h"
#include "EnglishTexts.h"
#include "ObjectKinds.h"
#include "StoredDocument.h"
#include "document/DocumentFile.h"
#include "document/ImageCrop.h"
#include "foundation/LangTexts.h"
#include "foundation/TempFolder.h"

namespace {
using namespace objectkinds;

// The image file beside the document file, as the fuzz target writes it, and
// the picture the target hands over as its decoding.
const RawByteString ImageBytes = "x";
TCustomBitmap32& TargetPicture()
{
    static TCustomBitmap32 B;
    if (B.Empty()) {
        B.SetSize(4, 3);
        B.Clear(0xFF336699);
    }
    return B;
}

// Every image is written as the fuzz target's (its record then matches),
// unless a case saves another picture.
RawByteString SavedImageBytes = ImageBytes;
void SaveTargetImage(TCustomBitmap32*, const String& FileName, TImageFormat, Integer)
{
    WriteFileBytes(FileName, SavedImageBytes);
}

// A small picture of distinct pixels (pictures of objects and originals).
std::unique_ptr<TCustomBitmap32> SmallPicture(Integer W, Integer H)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetSize(W, H);
    PaintDistinctPixels(*B);
    return B;
}

RawByteString StreamBytes(TMemoryStream& M)
{
    return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

RawByteString FileBytesOf(const String& Name)
{
    TMemoryStream M;
    M.LoadFromFile(Name);
    return StreamBytes(M);
}

// The document file F with Change made to the first row of its enciphered
// file information.
RawByteString WithFileInfo(const RawByteString& F, const std::function<void(TRow&)>& Change)
{
    const size_t N = F.size();
    int32_t Length;
    std::memcpy(&Length, F.data() + N - 8, 4);
    const size_t L = static_cast<size_t>(Length);
    TDataTable Info;
    Info.Init(PwdDecryptStr(AnsiToString(F.substr(N - 8 - L, L)), String()));
    Change(*Info.GetItem(0));
    const RawByteString Text = StringToAnsi(PwdEncryptStrRandom(Info.ToString(true), String()));
    return F.substr(0, N - 8 - L) + Text + Int32Bytes(static_cast<int32_t>(Text.size())) + Int32Bytes(999999999);
}

// The check the record carries: the CRC-32 of its two cells' texts.
String RecordCheck(const String& Bytes, const String& Crc)
{
    const UTF8String Text = UTF8Encode(Bytes + u"/" + Crc);
    return UIntToStr(libdeflate_crc32(0, Text.data(), Text.size()));
}

// Writes Bytes as the fuzz target's input Name into the folder LM_WRITE_SEEDS
// names, if it names one.
void WriteSeed(const char* Name, char Road, const RawByteString& Bytes)
{
    const char* Folder = std::getenv("LM_WRITE_SEEDS");
    if (!Folder) return;
    WriteFileBytes(IncludeTrailingPathDelimiter(UTF8ToString(Folder)) + u"seed_" + UTF8ToString(Name),
                   RawByteString(1, Road) + Bytes);
}

// ---- Objects. Each maker adds its objects on top, ids from Next.

struct TMaker {
    TImageDraw& Doc;
    std::mt19937 R;
    Integer Next = 1;

    template <class T>
    T* Add(TShapeType Kind)
    {
        T* S = AddObject<T>(Doc, Next++, Kind);
        Look(*S, R);
        return S;
    }
    TRect Box(Integer I) { return TRect{2 + I * 3, 1 + I * 2, 30 + I * 5, 22 + I * 3}; }

    void Rectangles()
    {
        for (Integer Style = 0; Style < 12; ++Style) {
            auto* S = Add<TImgRectangle>(shRectangle);
            S->SetStyleId(Style);
            Boxed(*S, Box(Style), Style % 3 == 0 ? 0 : 15.0f * Style);
        }
    }
    void Ellipses()
    {
        for (Integer Style = 0; Style < 4; ++Style) {
            auto* S = Add<TImgEllipse>(shEllipse);
            S->SetStyleId(Style);
            Boxed(*S, Box(Style), Style == 2 ? 30.0f : 0);
        }
    }
    void Polygons()
    {
        // The free polygon of its nodes, then every laid-out style.
        auto* Free = Add<TImgPolygon>(shPolygon);
        Free->SetStyleId(0);
        for (TPoint P : {TPoint{3, 4}, TPoint{40, 9}, TPoint{22, 35}, TPoint{9, 20}}) Free->AddNewPoint(P.X, P.Y);
        Free->SetCreating(false);
        Free->CalcRect();
        Free->CalcCenterPoint();
        for (Integer Style = 1; Style < 15; ++Style) {
            if (Style == 5) continue;
            auto* S = Add<TImgPolygon>(shPolygon);
            S->SetStyleId(Style);
            Boxed(*S, Box(Style % 6), Style % 4 == 0 ? 45.0f : 0);
            S->CalcRect();
        }
    }
    void Lines()
    {
        for (Integer Style = 0; Style < 15; ++Style)
            for (TShapeType Kind : {shLine, shArrow}) {
                auto* S = Add<TImgLine>(Kind);
                S->SetShapeType(Kind);
                S->SetStyleId(Style);
                S->SetArrowType(Style % 4);
                S->SetPoint(1, TPoint{2 + Style, 3});
                S->SetPoint(4, TPoint{40 - Style, 20 + Style});
                S->CalcPoints(true);
                S->CalcRect();
                S->SetCreating(false);
            }
    }
    void PencilStrokes()
    {
        for (Integer Style = 0; Style < 12; ++Style) {
            auto* S = Add<TImgLines>(shLines);
            // One dot, then zigzags of more and more points.
            for (Integer I = 0; I < 1 + Style % 5; ++I) S->AddNewPoint(3 + I * 9, 4 + (I % 2) * (6 + Style));
            S->SetStyleId(Style);
            S->SetDebounce(Style % 2 == 1);
            S->CalcRect();
            S->CalcPointsRatio();
            S->SetCreating(false);
        }
    }
    void Texts(TShapeType Kind, Integer Styles)
    {
        for (Integer Style = 0; Style < Styles; ++Style) {
            auto* S = Add<TImgText>(Kind);
            S->SetShapeType(Kind);
            S->SetStyleId(Style);
            S->SetText(Style % 2 ? u"Wg" : u"Two\nlines, \u6587\u5B57");
            S->SetFontName(Style % 3 ? u"Arial" : u"\u5B8B\u4F53");
            S->SetFontSize(8 + Style);
            S->SetFontColor(Integer(R() & 0xFFFFFF));
            S->SetFontBold(Style % 2 == 0);
            S->SetFontItalic(Style % 3 == 0);
            S->SetFontUnderline(Style % 4 == 0);
            S->SetFontStroke(Style % 3 == 1);
            S->SetFontStrokeWidth(1 + Style % 4);
            Boxed(*S, Box(Style % 5), Style % 4 == 1 ? 20.0f : 0);
        }
    }
    void FreeShapes()
    {
        for (Integer I = 0; I < 3; ++I) AddFreeShape(Doc, Next++, R);
    }
    void Pictures()
    {
        for (Integer I = 0; I < 2; ++I) {
            auto* S = Add<TImgSmall>(shSmall);
            S->SrcBmp()->Assign(SmallPicture(5 + I, 4).get());
            Boxed(*S, Box(I), I ? 30.0f : 0);
            S->SetChanged2(true);
        }
    }
    void Highlighters()
    {
        for (Integer I = 0; I < 2; ++I) AddHighlighter(Doc, Next++, R);
    }
    // Shadows, reflections and gradients of every kind on rectangles.
    void Effects()
    {
        for (Integer I = 0; I < 6; ++I) {
            auto* S = Add<TImgRectangle>(shRectangle);
            Boxed(*S, Box(I), 0);
            S->Effects().SetShadowMode(I % 3 == 2 ? -1 : I % 3);
            S->Effects().SetShadowColor(0x102030 * I);
            S->Effects().SetShadowInner(I % 2 == 1);
            S->Effects().SetShadowZoomValue(90 + I * 5);
            S->Effects().SetReflectMode(I % 2 == 0 ? I / 2 : -1);
            S->Effects().SetReflectOpacity(100 + I * 20);
            S->Effects().SetReflectHeight(30 + I * 10);
            S->Effects().SetReflectDistance(I);
            S->Effects().SetReflectBlurSize(I % 3);
            S->Gradient().SetGradientMode(I);
            S->Gradient().SetGradientFillMode(I % 5);
            S->Gradient().SetGradientColor(I % 2 ? u"255/16711680" : u"65280/255/16776960");
            S->Gradient().SetGradientOpacity(I % 2 ? u"255/128" : u"255/200/90");
            S->Gradient().SetGradientPosition(I % 2 ? u"0/100" : u"0/40/100");
            S->Gradient().SetGradientLinearAngle(I * 45);
            S->Gradient().SetGradientEdgingWidth(I * 3);
            S->Gradient().SetGradientHatchMode(I % 4);
            S->Gradient().SetGradientHatchForeColor(0xFF00FF);
            S->Gradient().SetGradientHatchBackColor(0x00FFFF);
            S->Gradient().SetGradientGammaCorrected(I % 2 == 0);
            if (I == 5) S->Gradient().SetGradientTextureFileName(u"texture.png");
        }
    }
    // Rows holding fewer nodes than their style lays out, as a damaged or an
    // older file holds them (the document is not drawn before it is saved,
    // which would lay them out): their objects lay the style's own out when read.
    void FewerNodes()
    {
        for (Integer Style : {1, 3, 8}) {
            auto* S = Add<TImgRectangle>(shRectangle);
            S->SetSRect(Box(Style % 4));
            S->CalcCenterPoint();
            S->SetStyleId(Style);
            S->SetCreating(false);
        }
        auto* E = Add<TImgEllipse>(shEllipse);
        E->SetSRect(Box(1));
        E->CalcCenterPoint();
        E->SetStyleId(2);
        E->SetCreating(false);
        for (Integer Style : {1, 2, 4, 9}) {
            auto* P = Add<TImgPolygon>(shPolygon);
            P->SetStyleId(0);
            for (TPoint Q : {TPoint{3, 4}, TPoint{30, 6}, TPoint{12, 25}}) P->AddNewPoint(Q.X, Q.Y);
            P->SetCreating(false);
            P->CalcRect();
            P->CalcCenterPoint();
            P->SetStyleId(Style);
        }
    }
    // A selection of lifted pixels on top, and selections saved by name.
    void Selections()
    {
        Rectangles();
        Doc.SelectionDT()->AddItem(u"x")->Init(std::vector<String>{u"\u9009\u533A", u"1.1.5.5", u"-1", u"0", u"", u"", u"", u""});
        Doc.SelectionDT()->AddItem(u"second,0.0.3.2,0,3,,,,");
        if (TImgSelection* S = SelectRegion(Doc, TRect{1, 0, 4, 3})) {
            S->SetSelBitmap(SmallPicture(3, 3));
            S->SetCreating(false);
        }
    }
    void Guides()
    {
        Doc.Guides().CreateGuides(0, 2, true);
        Doc.Guides().CreateGuides(3, 0, false);
        Doc.Guides().CreateRuler(1, 1, 30, 20);
    }
    // Rows of older files: a watermark picture row, which the reader drops.
    void Watermark()
    {
        auto* S = AddObject<TImgSmall>(Doc, Next++, shSmall, false, false, u"Watermark");
        S->SrcBmp()->Assign(SmallPicture(3, 2).get());
        Boxed(*S, Box(0), 0);
        Ellipses();
    }
    // One object of every kind, a crop frame open on top.
    void EveryKind()
    {
        AddRectangle(Doc, Next++, R);
        AddEllipse(Doc, Next++, R);
        AddPolygon(Doc, Next++, R);
        AddLine(Doc, Next++, R);
        AddPencil(Doc, Next++, R);
        AddText(Doc, Next++, R, shText);
        AddText(Doc, Next++, R, shCallout);
        AddFreeShape(Doc, Next++, R);
        auto* P = Add<TImgSmall>(shSmall);
        P->SrcBmp()->Assign(SmallPicture(4, 4).get());
        Boxed(*P, Box(2), 0);
        AddHighlighter(Doc, Next++, R);
        Guides();
        auto* Crop = AddObject<TImgCrop>(Doc, Next++, shCrop);
        Crop->MakeAdjustSrcBmp(Doc.SrcBmp());
        Boxed(*Crop, TRect{0, 0, 3, 2}, 0);
    }
};

// Where a document comes from: a picture file whose bytes it keeps as its
// original (a BMP, the picture the target decodes), or a new blank canvas
// saved under the image's name (its original kept as pixels).
enum class TOrigin { PictureFile, Blank };

struct TSeedDocument {
    const char* Name;
    std::function<void(TMaker&)> Make;
    TOrigin Origin = TOrigin::PictureFile;
    // The raster was edited: the working raster is no longer the original.
    bool Edited = false;
    // Drawn before it is saved (drawing lays out the nodes an object lacks).
    bool Drawn = true;
};

class DocumentFileSeeds : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ImageDrawHooks;
        ImageDrawHooks.SaveImageFile = &SaveTargetImage;
        ImageDrawHooks.DecodePicture = &DecodeBmpPicture;
        LoadEnglishTexts();
    }
    void TearDown() override
    {
        ImageDrawHooks = Saved;
        SavedImageBytes = ImageBytes;
    }

    // A new document of Origin, its picture the one the fuzz target hands
    // over. One opened from the image file keeps the file's bytes as its
    // original: those of a BMP of the picture, which the target decodes
    // (the image file's own byte is no picture).
    std::unique_ptr<TImageDraw> NewDocument(TOrigin Origin)
    {
        DeleteFile(Image + u".vuxa");
        DeleteFile(Image);
        if (Origin == TOrigin::Blank) {
            auto Doc = NewBlankDocument(View, 4, 3, false);
            Doc->SrcBmp()->Assign(&TargetPicture());
            return Doc;
        }
        WriteFileBytes(Image, ImageBytes);
        TOpenedPicture Opened;
        Opened.Bytes = std::make_unique<TMemoryStream>();
        TargetPicture().SaveToStream(Opened.Bytes.get(), true);
        Opened.Bytes->SetPosition(0);
        Opened.Picture = std::make_unique<TCustomBitmap32>();
        Opened.Picture->Assign(&TargetPicture());
        return std::make_unique<TImageDraw>(
            &View, TImageDrawOptions{.ImageFile = Image, .Opened = std::move(Opened), .BitsPerPixel = -1});
    }

    // The kinds of a document's object rows in table order, leaving out
    // what a reader drops: a watermark row, and in a document file the
    // selection on top.
    static std::vector<Integer> Kinds(TImageDraw& Doc, bool AsRead = false, bool AsFile = false)
    {
        std::vector<Integer> K;
        for (Integer i = 0; i < Doc.DT()->ItemCount(); ++i) {
            const TRow& Row = *Doc.DT()->GetItem(i);
            if (AsRead && Row.GetItem(ObjCol::Name)->Text() == u"Watermark") continue;
            K.push_back(StrToIntDef(Row.GetItem(ObjCol::Kind)->Text(), -1));
        }
        if (AsRead && AsFile && !K.empty() && K.back() == shSelection) K.pop_back();
        return K;
    }

    TImageDrawHooks Saved;
    TTestView View;
    TTempFolder Folder{u"lm_seeds_"};
    const String Image = Folder / u"image.png";
};

TEST_F(DocumentFileSeeds, EveryDocumentTheWriterWritesReadsBackOnTheFuzzTargetsRoad)
{
    const TSeedDocument Documents[] = {
        {"every_kind", &TMaker::EveryKind},
        {"rectangles", &TMaker::Rectangles},
        {"ellipses", &TMaker::Ellipses, TOrigin::Blank},
        {"polygons", &TMaker::Polygons, TOrigin::Blank},
        {"lines_and_arrows", &TMaker::Lines},
        {"pencil_strokes", &TMaker::PencilStrokes, TOrigin::PictureFile, true},
        {"texts", [](TMaker& M) { M.Texts(shText, 3); }},
        {"callouts", [](TMaker& M) { M.Texts(shCallout, 12); }},
        {"free_shapes", &TMaker::FreeShapes},
        {"pictures", &TMaker::Pictures, TOrigin::Blank, true},
        {"highlighters", &TMaker::Highlighters},
        {"effects", &TMaker::Effects},
        {"fewer_nodes_than_the_style", &TMaker::FewerNodes, TOrigin::PictureFile, false, false},
        {"selections", &TMaker::Selections, TOrigin::PictureFile, true},
        {"watermark_row", &TMaker::Watermark},
    };
    unsigned Seed = 1;
    for (const TSeedDocument& D : Documents) {
        SCOPED_TRACE(D.Name);
        auto Doc = NewDocument(D.Origin);
        ASSERT_EQ(UTF8Encode(Doc->MsgString()), "");
        TMaker Maker{*Doc, std::mt19937(Seed++)};
        D.Make(Maker);
        if (D.Edited) {
            Doc->SrcBmp()->FillRectS(0, 0, 2, 2, 0xFF123456);
            Doc->SetSrcBmpChanged(true);
        }
        if (D.Drawn) {
            Doc->InitBitmap();
            Doc->Draw();
        }
        std::unique_ptr<TMemoryStream> Stream;
        Doc->File().SaveToStream(Stream);
        ASSERT_TRUE(D.Origin == TOrigin::Blank ? Doc->File().SaveAs(Image) : Doc->File().Save());
        TMemoryStream File;
        File.LoadFromFile(Image + u".vuxa");
        const std::vector<Integer> InFile = Kinds(*Doc, true, true), InStream = Kinds(*Doc, true);
        EXPECT_GT(InFile.size(), 0u);

        // As the fuzz target reads them: the document file beside the
        // one-byte image decoded as its picture, and the stream.
        ASSERT_EQ(FileBytesOf(Image), ImageBytes);
        TImageDraw FromFile(&View,
                            TImageDrawOptions{.ImageFile = Image, .Decoded = &TargetPicture(), .BitsPerPixel = -1});
        EXPECT_EQ(UTF8Encode(FromFile.MsgString()), "");
        EXPECT_EQ(Kinds(FromFile), InFile);
        std::unique_ptr<TImageDraw> FromStream;
        try {
            FromStream = std::make_unique<TImageDraw>(&View, TImageDrawOptions{.Stream = Stream.get(), .BitsPerPixel = -1});
        } catch (const EImageDraw& E) {
            ADD_FAILURE() << "the stream was refused: " << UTF8Encode(E.Message());
            continue;
        }
        EXPECT_EQ(Kinds(*FromStream), InStream);

        WriteSeed((D.Name + std::string("_file")).c_str(), 0, StreamBytes(File));
        WriteSeed((D.Name + std::string("_stream")).c_str(), 1, StreamBytes(*Stream));
    }
}

// The record of the picture a document file keeps, in every form its reader
// tells apart, on the fuzz target's road: the picture it was saved with
// reads; another size, or the same size and another CRC, is another picture
// (the file goes aside); a failed check is damage; a size that is no number,
// or no record, reads as a file from before records were kept.
TEST_F(DocumentFileSeeds, ThePicturesRecordInEveryFormItsReaderTellsApart)
{
    enum class TRead { Read, Aside, Damaged };
    struct TCase {
        const char* Name;
        RawByteString Saved;  // the image file the document file was saved with
        std::function<void(TRow&)> Change;
        TRead Read;
    };
    const auto Cells = [](const String& Bytes, const String& Crc, const String& Check) {
        return [=](TRow& Info) {
            Info.GetItem(FileCell::PictureBytes)->SetText(Bytes);
            Info.GetItem(FileCell::PictureCrc)->SetText(Crc);
            Info.GetItem(FileCell::PictureRecordCheck)->SetText(Check);
        };
    };
    const TCase Cases[] = {
        {"record_matching", ImageBytes, nullptr, TRead::Read},
        {"record_of_another_size", "xy", nullptr, TRead::Aside},
        {"record_of_another_crc", "y", nullptr, TRead::Aside},
        {"record_failing_its_check", ImageBytes, [](TRow& Info) { Info.GetItem(FileCell::PictureRecordCheck)->SetText(u"12345"); }, TRead::Damaged},
        {"record_size_no_number", ImageBytes, Cells(u"one", u"7", RecordCheck(u"one", u"7")), TRead::Read},
        {"record_none", ImageBytes, Cells(String(), String(), String()), TRead::Read},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Doc = NewDocument(TOrigin::PictureFile);
        TMaker Maker{*Doc, std::mt19937(7)};
        Maker.Highlighters();
        SavedImageBytes = C.Saved;
        ASSERT_TRUE(Doc->File().Save());
        SavedImageBytes = ImageBytes;
        RawByteString Bytes = FileBytesOf(Image + u".vuxa");
        if (C.Change) Bytes = WithFileInfo(Bytes, C.Change);
        WriteFileBytes(Image, ImageBytes);
        WriteFileBytes(Image + u".vuxa", Bytes);
        TImageDraw FromFile(&View,
                            TImageDrawOptions{.ImageFile = Image, .Decoded = &TargetPicture(), .BitsPerPixel = -1});
        const std::string Said = UTF8Encode(FromFile.MsgString());
        switch (C.Read) {
        case TRead::Read:
            EXPECT_EQ(Said, "");
            EXPECT_EQ(FromFile.DT()->ItemCount(), 2);
            break;
        case TRead::Aside:
            EXPECT_EQ(FromFile.DT()->ItemCount(), 0);
            EXPECT_TRUE(FileExists(Image + u".vuxa.old")) << Said;
            break;
        case TRead::Damaged:
            EXPECT_EQ(FromFile.DT()->ItemCount(), 0);
            EXPECT_NE(Said.find(UTF8Encode(GetLangText(MainText::DocumentRecordDamaged))), std::string::npos) << Said;
            break;
        }
        DeleteFile(Image + u".vuxa.old");
        WriteSeed(C.Name, 0, Bytes);
    }
}

}  // namespace
