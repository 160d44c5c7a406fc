// The picture limit: the sizes it admits, and every portable road by which
// the program reads a picture it did not make refusing a few bytes that claim
// more than it, before allocating anything (the heap's peak is measured).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "../../HeapPeak.h"
#include "../../PictureClaims.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/HyMediaPack.h"
#include "framework/graphics/BmpFormat.h"
#include "framework/graphics/PictureLimit.h"

using namespace PictureClaims;

namespace {

void Fill(TMemoryStream& S, const std::vector<uint8_t>& Bytes)
{
    S.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    S.SetPosition(0);
}

// Far below any of these pictures (the smallest is 50 million pixels).
constexpr size_t SmallPeak = 2u << 20;

}  // namespace

TEST(PictureLimit, SizesAdmitted)
{
    struct Case {
        Int64 W, H;
        bool Allowed;
    };
    const Case Cases[] = {
        {6000, 5000, true},       {6001, 5000, false},        {1, 30000000, true},  {30000001, 1, false},
        {0, 100, false},          {100, 0, false},            {-1, -1, false},      {Int64(1) << 32, Int64(1) << 32, false},
        {243, 262149, false},     {31389, 1593, false},       {1, 1, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.W << " x " << C.H);
        EXPECT_EQ(PictureSizeAllowed(C.W, C.H), C.Allowed);
        if (C.Allowed) {
            EXPECT_NO_THROW(CheckPictureSize(C.W, C.H));
            EXPECT_NO_THROW(CheckPicturePixels(C.W, C.H));
            continue;
        }
        try {
            CheckPictureSize(C.W, C.H);
            ADD_FAILURE() << "admitted";
        } catch (const EPictureSizeRefused& E) {
            EXPECT_EQ(E.Width(), C.W);
            EXPECT_EQ(E.Height(), C.H);
        }
        // A side of 0 allocates nothing: left to the reader.
        if (C.W > 0 && C.H > 0) EXPECT_THROW(CheckPicturePixels(C.W, C.H), EPictureSizeRefused);
        else EXPECT_NO_THROW(CheckPicturePixels(C.W, C.H));
    }
}

// Every road raises the refusal that names the limit and the size the data
// claims, having taken no memory for the picture.
TEST(PictureLimit, EveryReaderRefusesAHugeClaimBeforeAllocating)
{
    const std::vector<uint8_t> Bmp = HugeRle8Bmp();
    ASSERT_EQ(Bmp.size(), 88u);
    struct Road {
        const char* Name;
        std::function<void()> Read;
    };
    const Road Roads[] = {
        {"BMP file (the picture classes, skins)",
         [&] {
             TMemoryStream S;
             Fill(S, Bmp);
             TDibImage Image;
             ReadBmp(&S, Image);
         }},
        {"packed DIB (the clipboard)",
         [&] {
             TDibImage Image;
             ReadPackedDib(Bmp.data() + 14, Bmp.size() - 14, Image);
         }},
        {"BMP picture of a media pack",
         [&] { MediaPictureDecoder().Decode(mpBmp, Bmp.data(), Bmp.size()); }},
    };
    for (const Road& R : Roads) {
        SCOPED_TRACE(R.Name);
        const size_t Before = HeapPeak::Mark();
        try {
            R.Read();
            ADD_FAILURE() << "read";
        } catch (const EPictureSizeRefused& E) {
            EXPECT_EQ(E.Width(), 243);
            EXPECT_EQ(E.Height(), 262149);
            EXPECT_NE(E.Message().find(u"30,000,000"), String::npos) << UTF8Encode(E.Message());
        } catch (const Exception& E) {
            ADD_FAILURE() << UTF8Encode(E.ClassName() + u": " + E.Message());
        }
        EXPECT_LT(HeapPeak::Peak - Before, SmallPeak);
    }
}

// The image-file decoders say "too large" (their callers word it, naming the
// limit and the size) without taking the picture's memory.
TEST(PictureLimit, ImageFileDecodersRefuseAHugeClaimBeforeAllocating)
{
    const std::vector<uint8_t> Gif = FarFrameGif();
    ASSERT_EQ(Gif.size(), 77u);
    struct Road {
        const char* Name;
        std::vector<uint8_t> Bytes;
        TImageLoadResult (*Decode)(TStream*, TCustomBitmap32*, bool&, Integer&);
    };
    const Road Roads[] = {
        {"BMP", HugeRle8Bmp(), DecodeBmp},
        {"GIF, a frame far outside its screen", Gif, DecodeGif},
        {"GIF by giflib", Gif, DecodeGifByGiflib},
    };
    for (const Road& R : Roads) {
        SCOPED_TRACE(R.Name);
        TMemoryStream S;
        Fill(S, R.Bytes);
        TCustomBitmap32 Bitmap;
        bool HasAlpha = false;
        Integer BitDepth = 0;
        const size_t Before = HeapPeak::Mark();
        EXPECT_EQ(R.Decode(&S, &Bitmap, HasAlpha, BitDepth), ilrTooLarge);
        EXPECT_LT(HeapPeak::Peak - Before, SmallPeak);
        EXPECT_TRUE(Bitmap.Empty());
    }
}
