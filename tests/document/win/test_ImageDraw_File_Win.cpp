// The document file with the platform's image files (Wine on an X display):
// saved through the real image writers, reopened through the real decoders,
// the kept original decoded by GDI+, the JPEG size measured by the encoder
// the JPEG writer uses, and document files that an earlier build saved again
// (fixtures it wrote) opened with their objects.
#include "DocumentOnView.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "../../foundation/ImageFixtures.h"
#include "EnglishTexts.h"

#include "document/ImageRectangle.h"
#include "foundation/HyCrypUtils.h"
#include "foundation/LangTexts.h"
#include "foundation/win/HyFileUtils_Image.h"

namespace {
String TempName(const char* Name) { return UTF8ToString((std::filesystem::temp_directory_path() / Name).string()); }

std::unique_ptr<TBitmap32> Pattern(Integer W, Integer H)
{
    auto B = std::make_unique<TBitmap32>();
    B->SetSize(W, H);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) B->SetPixel(x, y, 0xFF000000u | static_cast<TColor32>(x * 0x0A0305 + y * 0x030907));
    return B;
}

class DocumentFileOnView : public DocumentOnView {
protected:
    // Opens an image file as the program does: decoded, then its document file read.
    std::unique_ptr<TImageDraw> Open(const String& Name)
    {
        bool HasAlpha = false;
        Integer Depth = -1;
        std::unique_ptr<TBitmap32> Decoded = LoadImageToBitmap32(Name, HasAlpha, Depth);
        auto D = std::make_unique<TImageDraw>(Adapter.get(),
                                              TImageDrawOptions{.ImageFile = Name,
                                                                .Decoded = Decoded.get(),
                                                                .Transparent = HasAlpha,
                                                                .BitsPerPixel = Decoded->Empty() ? -1 : Depth});
        D->InitBitmap();
        D->Draw();
        return D;
    }
    void Remove(const String& Name)
    {
        DeleteFile(Name);
        DeleteFile(Name + u".vuxa");
    }
};

// A rectangle object over Left..Right x Top..Bottom, drawn into the composition.
void AddRectangle(TImageDraw& D, Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    TRow* Row = D.DT()->AddItem(String(99, u','));
    for (auto [Col, Value] : {std::pair{0, 5}, {1, Integer(shRectangle)}, {10, Left}, {11, Top}, {12, Right},
                              {13, Bottom}, {14, 0xFF}, {15, 0xFF00}, {16, 255}, {18, 2}, {20, -1}, {21, -1}})
        Row->GetItem(Col)->SetValue(Value);
    D.CreateShapeObjects(-1);
    D.InitBitmap();
    D.Draw();
}

// Pictures whose transparency lives in a palette (a GIF's transparent index,
// a palette PNG's transparent entry) carry no alpha channel, yet their
// transparent pixels stay transparent through an object drawn and a save.
TEST_F(DocumentFileOnView, PaletteTransparencyIsKeptThroughAnEditAndASave)
{
    constexpr Integer W = 60, H = 40, Clear = 30;  // the columns left of Clear are transparent
    TBitmap32 Source;
    Source.SetSize(W, H);
    Source.Clear(0xFF3060C0);
    Source.FillRect(0, 0, Clear, H, 0x00000000);
    const String Gif = TempName("lm_docfile_clear.gif");
    SaveBitmap32ToFile(&Source, Gif, ifGif, 0);
    const String Png = TempName("lm_docfile_clear.png");
    {
        ImageFixtures::TPngSpec Spec{W, H, PNG_COLOR_TYPE_PALETTE, 8};
        Spec.Palette = {{0, 0, 0}, {0x30, 0x60, 0xC0}};
        Spec.PaletteAlpha = {0};
        const std::string Bytes = ImageFixtures::MakePng(Spec, [&](int) {
            std::vector<png_byte> Row(W, 1);
            std::fill(Row.begin(), Row.begin() + Clear, png_byte(0));
            return Row;
        });
        TFileStream F(Png, fmCreate);
        F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    }
    for (const String& Name : {Gif, Png}) {
        SCOPED_TRACE(UTF8Encode(Name));
        std::unique_ptr<TImageDraw> D = Open(Name);
        AddRectangle(*D, 35, 5, 55, 35);
        ASSERT_TRUE(D->File().Save());
        D.reset();

        bool HasAlpha = false;
        Integer Depth = -1;
        std::unique_ptr<TBitmap32> Saved = LoadImageToBitmap32(Name, HasAlpha, Depth);
        ASSERT_EQ(Saved->Width(), W);
        Integer Transparent = 0;
        for (Integer y = 0; y < H; ++y)
            for (Integer x = 0; x < Clear; ++x) Transparent += (Saved->Pixel(x, y) >> 24) == 0;
        EXPECT_EQ(Transparent, Clear * H);
        EXPECT_EQ(Saved->Pixel(Clear + 2, 2) >> 24, 0xFFu);  // beside the object: the picture, opaque
        EXPECT_EQ(Saved->Pixel(45, 20) >> 24, 0xFFu);         // the object
        Remove(Name);
    }
}

TEST_F(DocumentFileOnView, SavedAsPngAndJpegAndReopened)
{
    struct Case {
        const char* Name;
        Integer JpegStep;  // file-information quality step (JPEG only)
    };
    for (const Case& C : {Case{"lm_docfile.png", 0}, Case{"lm_docfile.jpg", 9}}) {
        SCOPED_TRACE(C.Name);
        const String Name = TempName(C.Name);
        // The original is a real PNG file: the document keeps its bytes and
        // decodes them again when the document file is read.
        const String Original = TempName("lm_docfile_original.png");
        SaveBitmap32ToFile(Pattern(60, 40).get(), Original, ifPng, 0);
        std::unique_ptr<TImageDraw> First = Open(Original);
        AddRectangle(*First, 10, 8, 40, 30);
        First->FileDT()->GetItem(0)->GetItem(10)->SetValue(C.JpegStep);
        ASSERT_TRUE(First->File().SaveAs(Name));
        const TColor32 Composed = First->Bitmap()->Pixel(20, 15);

        std::unique_ptr<TImageDraw> Again = Open(Name);
        EXPECT_EQ(Again->MsgString(), String());
        ASSERT_EQ(Again->DT()->ItemCount(), 1);
        EXPECT_NE(dynamic_cast<TImgRectangle*>(ImageDrawRows::RowShape(Again->DT()->GetItem(0))), nullptr);
        EXPECT_TRUE(Again->SrcBmp()->SameContent(First->SrcBmp()));
        EXPECT_TRUE(Again->OriBmp()->SameContent(First->OriBmp()));
        EXPECT_EQ(Again->Bitmap()->Pixel(20, 15), Composed);
        EXPECT_EQ(Again->File().ExportGetFilterIndex(), 2);
        // The image file holds the composed picture (a JPEG within its loss).
        bool HasAlpha = false;
        Integer Depth = -1;
        std::unique_ptr<TBitmap32> File = LoadImageToBitmap32(Name, HasAlpha, Depth);
        const TColor32 P = File->Pixel(20, 15);
        for (Integer Shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((P >> Shift) & 0xFF), static_cast<int>((Composed >> Shift) & 0xFF),
                        C.JpegStep ? 24 : 0);
        First.reset();
        Again.reset();
        Remove(Name);
        Remove(Original);
    }
}

TEST_F(DocumentFileOnView, JpegSizeIsTheWrittenFilesSize)
{
    // A white canvas: the image file is flattened onto the canvas colour and
    // the measure onto white, each by a blend that is not exact for opaque pixels.
    Doc =
        std::make_unique<TImageDraw>(Adapter.get(), TImageDrawOptions{.Width = 200, .Height = 100, .Color = 0xFFFFFF});
    Doc->SrcBmp()->Assign(Pattern(200, 100).get());
    Doc->InitBitmap();
    Doc->Draw();
    const String Name = TempName("lm_docfile_size.jpg");
    for (Integer Step : {3, 8, 10}) {
        Doc->FileDT()->GetItem(0)->GetItem(10)->SetValue(Step);
        ASSERT_TRUE(Doc->File().SaveAs(Name));
        EXPECT_EQ(Doc->File().CalcJpgFileSize(Step * 10), FileSizeOf(Name)) << "step " << Step;
    }
    Remove(Name);
}

// Cell Cell of row 0 of the file information of the document file Sidecar.
String StoredFileInfo(const String& Sidecar, Integer Cell)
{
    TMemoryStream M;
    M.LoadFromFile(Sidecar);
    const auto* Bytes = static_cast<const char*>(M.Memory());
    const size_t N = static_cast<size_t>(M.Size());
    int32_t L1 = 0;
    if (N >= 12) std::memcpy(&L1, Bytes + N - 8, 4);
    if (L1 <= 0 || static_cast<size_t>(L1) > N - 12) return u"(no file information)";
    TDataTable Info;
    Info.Init(PwdDecryptStr(AnsiToString(RawByteString(Bytes + N - 8 - L1, static_cast<size_t>(L1))), String()));
    return Info.ItemCount() > 0 ? Info.GetItem(0)->GetItem(Cell)->Text() : String();
}

// Document files that an earlier build of this program (656647b0, from
// before the picture record) saved again. This program saved m.png (24 x 16,
// one rectangle) with its document file, at db31bdad (a record beside the
// object table's CRC-32, version 18) and at 5e9bd1fb (version 19, before
// the record had its own check). The earlier build opened each and saved it
// through its own save path (File().SaveAs with the options' cells set as
// its dialogs set them) as a JPEG at quality 90 and 50, a PNG, a BMP of 24
// and of 8 bits and a GIF: it carried the record's cells over unread, with
// the same object table, beside a picture of its own. Each opens with its
// object, nothing set aside and no word. Saved by this program again, the
// pair opens so too; with its picture replaced by another program's, it goes
// aside.
TEST_F(DocumentFileOnView, DocumentFilesAnEarlierBuildSavedAgainOpenWithTheirObjects)
{
    LoadEnglishTexts();
    const char* Root = std::getenv("LM_TEST_DATA");
    const std::string Data = std::string(Root ? Root : "tests/data") + "/document/saved_again_by_656647b0/";
    // A folder of its own: nothing an earlier run left aside is found there.
    std::random_device Device;
    const String Folder = TempName(("lm_saved_again_" + std::to_string(Device() % 100000000)).c_str()) + u"\\";
    ForceDirectories(Folder);
    const auto Copy = [&](const std::string& Writer, const char* Name) {
        for (const char* Ext : {"", ".vuxa"}) {
            TMemoryStream M;
            M.LoadFromFile(UTF8ToString(Data + Writer + "/" + Name + Ext));
            M.SaveToFile(Folder + UTF8ToString(std::string(Name) + Ext));
        }
        return Folder + UTF8ToString(Name);
    };
    const auto OpensWithItsObject = [&](const String& Name) {
        std::unique_ptr<TImageDraw> D = Open(Name);
        EXPECT_EQ(D->MsgString(), String());
        ASSERT_EQ(D->DT()->ItemCount(), 1);
        EXPECT_NE(dynamic_cast<TImgRectangle*>(ImageDrawRows::RowShape(D->DT()->GetItem(0))), nullptr);
        EXPECT_TRUE(FileExists(Name + u".vuxa"));
        EXPECT_FALSE(FileExists(Name + u".vuxa.old"));
    };
    for (const char* Writer : {"db31bdad", "5e9bd1fb"})
        for (const char* Name : {"jpeg.jpg", "jpeg_q5.jpg", "png.png", "bmp24.bmp", "bmp8.bmp", "gif.gif"}) {
            SCOPED_TRACE(std::string(Writer) + "/" + Name);
            const String Image = Copy(Writer, Name);
            // As the earlier build wrote it: its own version, and the record
            // of m.png's 153 bytes carried over (the PNG writers agree byte
            // for byte, so png.png is m.png again).
            EXPECT_EQ(StoredFileInfo(Image + u".vuxa", 0), u"18");
            EXPECT_EQ(StoredFileInfo(Image + u".vuxa", 13), u"153");
            OpensWithItsObject(Image);
            DeleteFile(Image + u".vuxa.old");
            Remove(Image);
        }
    const String Own = Copy("db31bdad", "png.png");
    {
        std::unique_ptr<TImageDraw> D = Open(Own);
        ASSERT_TRUE(D->File().Save());
    }
    EXPECT_EQ(StoredFileInfo(Own + u".vuxa", 0), u"19");
    OpensWithItsObject(Own);
    SaveBitmap32ToFile(Pattern(30, 20).get(), Own, ifPng, 0);
    std::unique_ptr<TImageDraw> Replaced = Open(Own);
    EXPECT_EQ(Replaced->DT()->ItemCount(), 0);
    EXPECT_EQ(Replaced->MsgString(),
              Format(GetLangText(MainText::PictureNotItsDocument), {Own, Own + u".vuxa.old"}));
    EXPECT_FALSE(FileExists(Own + u".vuxa"));
    Replaced.reset();
    DeleteFile(Own + u".vuxa.old");
    Remove(Own);
    RemoveDir(ExcludeTrailingPathDelimiter(Folder));
}
}  // namespace
