// Why a picture file gives no picture: each cause told apart by the file
// itself and the decoder's status, and the size check of the open.
#include <gtest/gtest.h>

#include "TempFolder.h"

#include "Component/Raster32/Ras32.h"
#include "foundation/PictureFault.h"

namespace {

// The stream closes on return, so the file is complete before its name is used. Empty Bytes skip
// the write but still leave a file of zero length.
String MakeFile(const String& Name, const std::string& Bytes)
{
    TFileStream F(Name, fmCreate);
    if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    return Name;
}

// A width and height of 0 stand for a size the decoder never learned, as in the "size unknown"
// row.
TImageLoadStatus StatusOf(TImageLoadResult Result, Int64 W = 0, Int64 H = 0, bool Incomplete = false)
{
    TImageLoadStatus S;
    S.Result = Result;
    S.Width = W;
    S.Height = H;
    S.Incomplete = Incomplete;
    return S;
}

}  // namespace

TEST(PictureFault, EachCauseIsToldApart)
{
    TTempFolder Dir;
    const String Folder = Dir / u"x.jpg";
    ForceDirectories(Folder);
    const String Empty = MakeFile(Dir / u"empty.png", "");
    const String Text = MakeFile(Dir / u"text.jpg", "not a picture at all\r\n");
    const String Cut = MakeFile(Dir / u"cut.png", "\x89PNG\r\n\x1A\n\0\0");
    TCustomBitmap32 Picture;
    Picture.SetSize(30, 20);
    // The statuses are made by hand and no decoder runs, so the rows show what is decided from the
    // path and what from the status. ilrMissing splits three ways by what is at the path: nothing,
    // a folder or a file. ilrTooLarge splits by size: 6001 × 5000 = 30005000 is over the limit,
    // while 4000 × 3000 = 12000000 is within it and so means memory ran out. An excessive size
    // also outranks damage.
    const struct {
        const char* Name;
        String File;
        TImageLoadStatus Status;
        const TCustomBitmap32* Picture;
        TPictureFault Fault;
    } Cases[] = {
        {"no such file", Dir / u"gone.jpg", StatusOf(ilrMissing), nullptr, TPictureFault::NotFound},
        {"a folder named like a picture", Folder, StatusOf(ilrMissing), nullptr, TPictureFault::Folder},
        {"a file there that could not be read", Text, StatusOf(ilrMissing), nullptr, TPictureFault::NotOpened},
        {"an empty file", Empty, StatusOf(ilrUnsupported), nullptr, TPictureFault::Empty},
        {"text named .jpg", Text, StatusOf(ilrUnsupported), nullptr, TPictureFault::NotPicture},
        {"a PNG cut inside its header", Cut, StatusOf(ilrDamaged), nullptr, TPictureFault::Damaged},
        {"a 12-bit JPEG", Text, StatusOf(ilrUnreadableKind, 40, 30), nullptr, TPictureFault::UnreadableKind},
        {"too large by its header", Text, StatusOf(ilrTooLarge, 6001, 5000), nullptr, TPictureFault::TooLarge},
        {"damaged, but too large by its header", Text, StatusOf(ilrDamaged, 6001, 5000), nullptr,
         TPictureFault::TooLarge},
        {"a size it opens, no memory for it", Text, StatusOf(ilrTooLarge, 4000, 3000), nullptr,
         TPictureFault::NoMemory},
        {"no memory, size unknown", Text, StatusOf(ilrTooLarge), nullptr, TPictureFault::NoMemory},
        {"decoded", Text, StatusOf(ilrLoaded, 30, 20), &Picture, TPictureFault::None},
        {"decoded, the file damaged", Text, StatusOf(ilrLoaded, 30, 20, true), &Picture,
         TPictureFault::DamagedShown},
        {"decoded with no side", Text, StatusOf(ilrLoaded, 0, 20), nullptr, TPictureFault::NoSize},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(PictureFault(C.File, C.Status, C.Picture), C.Fault);
    }
}

TEST(PictureFault, PicturesTooLargeOrEmptyAreRefused)
{
    // An empty message means the size is accepted. 6000 × 5000 = 30000000 still passes and one
    // more column is refused. In the last row the product less 2^32 is 65536, which would pass as
    // a small picture.
    const struct {
        Int64 W, H;
        const char16_t* Message;
    } Rows[] = {
        {6000, 5000, u""},
        {6001, 5000, u"big\r\nsize 6001 × 5000 = 30005000."},
        {0, 5000, u"empty"},
        {5000, 0, u"empty"},
        // The product is taken in 64 bits: 32 bits would wrap below the limit.
        {65536, 65537, u"big\r\nsize 65536 × 65537 = 4295032832."},
    };
    for (const auto& C : Rows)
        EXPECT_EQ(ImageSizeRefusal(C.W, C.H, u"big", u"size", u"empty"), String(C.Message)) << C.W << "x" << C.H;
}
