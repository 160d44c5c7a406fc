// Reading a picture ahead on a worker thread: what is taken is what opening
// the file would have given, and only for the file that was started.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "../TallRleBmp.h"
#include "document/win/PictureReadAhead.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/win/OtherFileNames.h"

namespace {
String TempName(const char* Name) { return UTF8ToString((std::filesystem::temp_directory_path() / Name).string()); }

void WritePattern(const String& Name, Integer W, Integer H)
{
    TBitmap32 B;
    B.SetSize(W, H);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) B.SetPixel(x, y, 0xFF000000u | static_cast<TColor32>(x * 0x0A0305 + y * 0x030907));
    SaveBitmap32ToFile(&B, Name, ifPng, 0);
}

class ReadAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        A = TempName("lm_ahead_a.png");
        B = TempName("lm_ahead_b.png");
        WritePattern(A, 64, 48);
        WritePattern(B, 30, 20);
    }
    void TearDown() override
    {
        DropPictureReadAhead();
        for (const String& N : {A, B, A + u".vuxa", Junk}) DeleteFile(N);
    }
    String A, B, Junk = TempName("lm_ahead_junk.png");
};
}  // namespace

TEST_F(ReadAhead, TakesWhatOpeningTheFileGives)
{
    const TReadPicture Direct = ReadPicture(A);
    ASSERT_TRUE(Direct.Picture && !Direct.Picture->Empty());
    ASSERT_TRUE(Direct.Bytes);
    StartPictureReadAhead(A);
    TReadPicture Taken;
    // The same file by another spelling of its name.
    ASSERT_TRUE(TakePictureReadAhead(UpperCase(A), Taken));
    ASSERT_TRUE(Taken.Picture);
    EXPECT_TRUE(Taken.Picture->SameContent(Direct.Picture.get()));
    EXPECT_EQ(Taken.HasAlpha, Direct.HasAlpha);
    EXPECT_EQ(Taken.BitDepth, Direct.BitDepth);
    EXPECT_EQ(Taken.Status.Result, ilrLoaded);
    ASSERT_TRUE(Taken.Bytes);
    ASSERT_EQ(Taken.Bytes->Size(), Direct.Bytes->Size());
    EXPECT_EQ(std::memcmp(Taken.Bytes->Memory(), Direct.Bytes->Memory(), static_cast<size_t>(Direct.Bytes->Size())),
              0);
    // Taken once only.
    TReadPicture Again;
    EXPECT_FALSE(TakePictureReadAhead(A, Again));
    EXPECT_FALSE(Again.Picture);
}

TEST_F(ReadAhead, ALargePictureIsTakenWholeBesideTheSurfacesMadeAhead)
{
    // Large enough for the raster backend to keep its surfaces as spares.
    const String Big = TempName("lm_ahead_big.png");
    WritePattern(Big, 2100, 1100);
    const TReadPicture Direct = ReadPicture(Big);
    ASSERT_TRUE(Direct.Picture && Direct.Picture->Width() == 2100);
    TCustomBitmap32 Expected;  // compared with bitmaps of its own class
    Expected.Assign(Direct.Picture.get());
    StartPictureReadAhead(Big);
    TReadPicture Taken;
    ASSERT_TRUE(TakePictureReadAhead(Big, Taken));
    ASSERT_TRUE(Taken.Picture);
    EXPECT_TRUE(Taken.Picture->SameContent(Direct.Picture.get()));
    // The copies a document makes of it (into the spares made ahead) hold it too.
    TCustomBitmap32 Original, Undo;
    Original.Assign(Taken.Picture.get());
    Undo.Assign(Taken.Picture.get());
    EXPECT_TRUE(Original.SameContent(&Expected));
    EXPECT_TRUE(Undo.SameContent(&Expected));
    DeleteFile(Big);
}

TEST_F(ReadAhead, OnlyTheFileStartedIsTaken)
{
    TReadPicture Out;
    EXPECT_FALSE(TakePictureReadAhead(A, Out));  // nothing started
    StartPictureReadAhead(A);
    EXPECT_FALSE(TakePictureReadAhead(B, Out));
    EXPECT_FALSE(TakePictureReadAhead(String(), Out));
    EXPECT_FALSE(Out.Picture);
    ASSERT_TRUE(TakePictureReadAhead(A, Out));  // kept through the other names
    EXPECT_EQ(Out.Picture->Width(), 64);

    // The file by another of its names: its short one.
    const String Short = ShortFileName(A);
    ASSERT_NE(AnsiUpperCase(Short), AnsiUpperCase(A)) << "the system gave no short name";
    StartPictureReadAhead(A);
    ASSERT_TRUE(TakePictureReadAhead(Short, Out));
    EXPECT_EQ(Out.Picture->Width(), 64);

    // A later start replaces an earlier one.
    StartPictureReadAhead(A);
    StartPictureReadAhead(B);
    EXPECT_FALSE(TakePictureReadAhead(A, Out));
    ASSERT_TRUE(TakePictureReadAhead(B, Out));
    EXPECT_EQ(Out.Picture->Width(), 30);
}

TEST_F(ReadAhead, FilesNotToReadAndDamagedFiles)
{
    TReadPicture Out;
    // Missing, or with a document file beside it: nothing is read.
    StartPictureReadAhead(TempName("lm_ahead_missing.png"));
    EXPECT_FALSE(TakePictureReadAhead(TempName("lm_ahead_missing.png"), Out));
    { std::ofstream(UTF8Encode(A + u".vuxa"), std::ios::binary) << "x"; }
    StartPictureReadAhead(A);
    EXPECT_FALSE(TakePictureReadAhead(A, Out));

    // A damaged file is read and reported as opening it would report it.
    { std::ofstream(UTF8Encode(Junk), std::ios::binary) << "\x89PNG\r\n\x1a\n broken"; }
    StartPictureReadAhead(Junk);
    ASSERT_TRUE(TakePictureReadAhead(Junk, Out));
    EXPECT_TRUE(!Out.Picture || Out.Picture->Empty());
    EXPECT_EQ(Out.Status.Result, ReadPicture(Junk).Status.Result);
    EXPECT_NE(Out.Status.Result, ilrLoaded);
    ASSERT_TRUE(Out.Bytes);
    EXPECT_GT(Out.Bytes->Size(), 0);
}

// A picture claiming more pixels than a document takes is refused from its
// header with its size, as the opener says it, and never decoded, here and
// ahead.
TEST_F(ReadAhead, APictureClaimingMoreThanADocumentTakesIsNotDecoded)
{
    const std::string Bmp = TallRleBmp();
    { std::ofstream(UTF8Encode(Junk), std::ios::binary) << Bmp; }
    const TReadPicture Direct = ReadPicture(Junk);
    StartPictureReadAhead(Junk);
    TReadPicture Ahead;
    ASSERT_TRUE(TakePictureReadAhead(Junk, Ahead));
    for (const TReadPicture* R : {&Direct, static_cast<const TReadPicture*>(&Ahead)}) {
        EXPECT_EQ(R->Status.Result, ilrTooLarge);
        EXPECT_EQ(R->Status.Width, 243);
        EXPECT_EQ(R->Status.Height, 262149);
        EXPECT_TRUE(!R->Picture || R->Picture->Empty());
    }
}
